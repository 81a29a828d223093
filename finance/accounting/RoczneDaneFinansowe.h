#pragma once
// The data of one financial entity and year that the accounting screens and
// routines share: the year's chart of accounts, the cost-circle templates,
// the VAT cost percent and the split-payment amount of the yearly
// parameters, the expression module with its caches, and the account last
// chosen in the account picker. The finance context keeps one per entity
// and year.
#include "OpisWyrazenia.h"
#include "PlanKont.h"
#include "QelDecimal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qel {

class QelObject;
class TdmSystem;
class TdmWyrazenia;
class TobjFinanse;
class TQelProgram;

// The expression module of the year with its expression list and five value
// caches; the yearly data empties them when it goes.
class TWyrazeniaRoczne {
public:
    virtual ~TWyrazeniaRoczne() = default;
    virtual void WyczyscWyrazenia() = 0;
    virtual void WyczyscWykazKontWyrazen() = 0;
    virtual void WyczyscWykazSaldWyrazen() = 0;
    virtual void WyczyscWykazRejestrowWyrazen() = 0;
    virtual void WyczyscWykazFCZ() = 0;
    virtual void WyczyscWykazNCZ() = 0;
    // All six, in that order.
    void WyczyscWszystkieWykazy()
    {
        WyczyscWyrazenia();
        WyczyscWykazKontWyrazen();
        WyczyscWykazSaldWyrazen();
        WyczyscWykazRejestrowWyrazen();
        WyczyscWykazFCZ();
        WyczyscWykazNCZ();
    }
};

class TRoczneDaneFinansowe {
public:
    // Program: where the yearly parameters are read (null: the running
    // program; none: no parameters).
    TRoczneDaneFinansowe(TdmSystem& system, std::int64_t APodmiot, int ARok, TQelProgram* Program = nullptr);
    ~TRoczneDaneFinansowe();
    TRoczneDaneFinansowe(const TRoczneDaneFinansowe&) = delete;
    TRoczneDaneFinansowe& operator=(const TRoczneDaneFinansowe&) = delete;

    int Rok() const { return rok_; }
    std::int64_t Podmiot() const { return podmiot_; }
    TPlanKont& PlanKont() { return *planKont_; }

    // The expression module, made with the yearly data (another one may be
    // put in its place); Wyrazenia is the one made here, null once replaced.
    TWyrazeniaRoczne* dmWyrazenia() const { return wyrazenia_.get(); }
    TdmWyrazenia* Wyrazenia() const;
    void SetdmWyrazenia(std::unique_ptr<TWyrazeniaRoczne> modul) { wyrazenia_ = std::move(modul); }
    int LicznikObliczen = 0;
    // The expression descriptions and value caches the year's expression
    // modules share.
    TWykazyWyrazen WykazyWyrazen;

    // The yearly parameters: [<year>:InneParametry] ProcVatKoszty,
    // SplitPayment; [<year>:KragKosztow] 4ki, 490, 5ki.
    const Decimal& ProcentKosztow() const { return procentKosztow_; }
    const Decimal& SplitPayment() const { return splitPayment_; }
    const std::string& kk4() const { return kk4_; }
    const std::string& kk490() const { return kk490_; }
    const std::string& kk56() const { return kk56_; }

    // Rereads the yearly parameters and refreshes the chart.
    bool OdswiezDaneRoczne(bool Zawsze);
    // The two statements of the cost-circle test of document dok (an SQL
    // expression of the program's own giving its key): debit minus credit
    // of its postings on the class 4 (and 490) accounts and on the class
    // 5/6 (and 490) ones. False, both empty, when the year has neither.
    bool WarunekBleduKosztow(const std::string& dok, std::string& war4, std::string& war56);
    // The condition selecting the documents whose circles do not close.
    std::string WarunekBleduKosztow(const std::string& dok);
    // "key=type/kind : name" lines of the year's VAT register definitions.
    std::string SlownikRejestrowVAT();

    // The account last chosen in the account picker, with its object.
    std::string SymbolKonta, KluczeKonta, NazwaKonta, TypKsiegowy;
    bool Ewidencyjne = false;
    std::string TypObiektu, NazwaObiektu;
    std::int64_t DotyczyObiektu = 0;

    // The owning finance context, set by it, and how it hands out the data
    // of another entity and year (from its cache).
    TobjFinanse* objFinanse = nullptr;
    std::function<TRoczneDaneFinansowe&(std::int64_t APodmiot, int ARok)> DaneRoczneKontekstu;
    // Where the yearly parameters are read (null: none).
    TQelProgram* Program() const { return program_; }
    // The account picker kept for this year, and how the window layer
    // releases it when the yearly data goes.
    QelObject* skWyborKonta = nullptr;
    std::function<void(QelObject*)> ZwolnijWyborKonta;

private:
    void WczytajParametryRoczne();

    TdmSystem& system_;
    TQelProgram* program_;
    std::int64_t podmiot_;
    int rok_;
    Decimal procentKosztow_, splitPayment_;
    std::string kk4_, kk490_, kk56_;
    std::unique_ptr<TPlanKont> planKont_;
    std::unique_ptr<TWyrazeniaRoczne> wyrazenia_;
};

} // namespace qel
