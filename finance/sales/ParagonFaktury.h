#pragma once
// A sales invoice printed as a fiscal receipt on its register's printer:
// the checks before the printing, the printing itself (header, the lines
// with a gross amount, the footer with the payment) and the receipt number
// kept in the invoice's PARAGON. A receipt is never printed twice for one
// invoice: before the header goes to the printer the invoice is marked -1
// (printed, number unknown) in a transaction of its own, committed at once;
// the printer's number replaces the mark when the footer succeeded. A
// failure before anything reached the printer writes no mark; one after it
// leaves -1, which blocks a second print until the user withdraws it.
// Headless: the invoice form lends its modules and its states, the window
// of the printing shows the progress texts.
#include "QelClientDataSet.h"
#include "QelDateTime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qel {

class QelFiskal;
class TdmSprzedazZakupy;
class TdmSystem;
class TQelParamList;

namespace KomunikatyParagonu {
inline constexpr const char* DataRejestracji = "Data rejestracji różna od bieżącej";
inline constexpr const char* DrukarkaNiedostepna = "Drukarka niedostępna : ";
inline constexpr const char* PozaOkresem1 = "UWAGA";
inline constexpr const char* PozaOkresem2 = "bieżąca data jest spoza bieżącego okresu rozliczeniowego";
inline constexpr const char* PozaOkresem3 = "może spowodować to niezgodność raportów drukarki z raportami systemu";
inline constexpr const char* PozaOkresem4 = "Czy drukować paragon ?";
inline constexpr const char* CzyWydrukowac = "Czy wydrukować paragon ?";
inline constexpr const char* BrakDanych = "Brak danych do drukowania";
inline constexpr const char* WystapilBlad = "Wystąpił błąd";
inline constexpr const char* CzyWycofac = "Czy wycofać informację o wydruku paragonu ?";
inline constexpr const char* Tytul = "Drukowanie paragonu";
inline constexpr const char* Napis = "Drukowanie paragonu ...";
inline constexpr const char* Inicjowanie = "Inicjowanie drukarki";
inline constexpr const char* Naglowek = "Drukowanie nagłówka";
inline constexpr const char* Stopka = "Drukowanie stopki";
inline constexpr const char* Zakonczone = "Drukowanie zakończone";
inline constexpr const char* Nip = ", NIP ";
inline constexpr const char* DrukujParagon = "Drukuj paragon";
inline constexpr const char* Wycofanie = "Wycofanie błędnego paragonu";
} // namespace KomunikatyParagonu

// The receipt number of an invoice printed without a known one.
inline constexpr std::int64_t kParagonBezNumeru = -1;

// The printer a register names in section [Fiskal] of its definition's
// data: its type (empty: the register prints no receipts), port and
// parameters.
struct UstawieniaDrukarki {
    std::string Typ, Port, Param;
};

// The fiscal component as the receipt drives it.
class DrukarkaParagonu {
public:
    virtual ~DrukarkaParagonu() = default;
    virtual bool Otwarcie(const std::string& ATyp, const std::string& APort, const std::string& AParam) = 0;
    virtual bool Otwarta() const = 0;
    virtual std::string TypFiskal() const = 0;
    virtual std::string PortFiskal() const = 0;
    virtual std::string PosnetParam() const = 0;
    virtual std::string OstatniBlad() const = 0;
    virtual void DrukujNaglowek(int AIlPozycji, const std::string& ANaglowek, const std::string& ANIP) = 0;
    virtual void DrukujWiersz(const std::string& AStawka, const std::string& AOpisStawki, const std::string& AOpis,
                              const std::string& AJm, double AIlosc, double ABrutto) = 0;
    virtual void DrukujStopke(const std::string& AOpisFaktury, const std::string& AOpisDodatkowy,
                              const std::string& APlatnosc) = 0;
    virtual void ObslugaBledu() = 0;
    virtual int NumerParagonu() const = 0;
};

// The workstation's fiscal component (the invoice form's "Fiskal"), which
// its owner keeps.
class DrukarkaFiskalna final : public DrukarkaParagonu {
public:
    explicit DrukarkaFiskalna(QelFiskal& fiskal) : fiskal_(fiskal) {}
    QelFiskal& Fiskal() { return fiskal_; }

    bool Otwarcie(const std::string& ATyp, const std::string& APort, const std::string& AParam) override;
    bool Otwarta() const override;
    std::string TypFiskal() const override;
    std::string PortFiskal() const override;
    std::string PosnetParam() const override;
    std::string OstatniBlad() const override;
    void DrukujNaglowek(int AIlPozycji, const std::string& ANaglowek, const std::string& ANIP) override;
    void DrukujWiersz(const std::string& AStawka, const std::string& AOpisStawki, const std::string& AOpis,
                      const std::string& AJm, double AIlosc, double ABrutto) override;
    void DrukujStopke(const std::string& AOpisFaktury, const std::string& AOpisDodatkowy,
                      const std::string& APlatnosc) override;
    void ObslugaBledu() override;
    int NumerParagonu() const override;

private:
    QelFiskal& fiskal_;
};

// The invoice as its receipt reads and marks it.
class FakturaParagonu {
public:
    virtual ~FakturaParagonu() = default;
    // The header (DokumentyKsiegowe) and the lines of the invoice.
    virtual TQelClientDataSet& Naglowek() = 0;
    virtual TQelClientDataSet& Specyfikacja() = 0;
    // The printer of the invoice's register.
    virtual UstawieniaDrukarki DrukarkaRejestru() = 0;
    // The register is a prepayment register (sub-kind "ZAL").
    virtual bool Zaliczkowa() = 0;
    // The buyer's NIP: the firm's with a firm (FIRMA 1 or more), else the
    // patient's; empty without either.
    virtual std::string Nip() = 0;
    // The header's payment type and its description.
    virtual std::string TypPlatnosci() = 0;
    virtual std::string OpisPlatnosci() = 0;
    // PARAGON := numer (0: cleared) and the header saved, in a transaction
    // of its own that is committed before the call returns; a failure
    // leaves the header as the database holds it.
    virtual void ZapiszParagon(std::int64_t numer) = 0;
    // A write transaction is open (the receipt refuses to start in one: its
    // mark must be committed at once).
    virtual bool TransakcjaOtwarta() = 0;
    // The printing begins (true: every action of the form blocked) or ends.
    virtual void Drukowanie(bool /*trwa*/) {}
    // The lines' controls are disabled (true) or enabled again.
    virtual void BlokadaSpecyfikacji(bool /*blokada*/) {}
};

// The invoice of the sales module bound to its accounting module.
class FakturaParagonuModulu : public FakturaParagonu {
public:
    // parametry: the program parameters with the "TypyPlatnosci" texts
    // (null: no description).
    FakturaParagonuModulu(TdmSystem& system, TdmSprzedazZakupy& sprzedaz, const TQelParamList* parametry);
    ~FakturaParagonuModulu() override;

    TQelClientDataSet& Naglowek() override;
    TQelClientDataSet& Specyfikacja() override;
    UstawieniaDrukarki DrukarkaRejestru() override;
    bool Zaliczkowa() override;
    std::string Nip() override;
    std::string TypPlatnosci() override;
    std::string OpisPlatnosci() override;
    void ZapiszParagon(std::int64_t numer) override;
    bool TransakcjaOtwarta() override;
    void Drukowanie(bool trwa) override;
    void BlokadaSpecyfikacji(bool blokada) override;

    // The form's part of the printing: its states and its lines' controls.
    std::function<void(bool)> PrzyDrukowaniu;
    std::function<void(bool)> PrzyBlokadzieSpecyfikacji;

private:
    TdmSystem& system_;
    TdmSprzedazZakupy& sprzedaz_;
    const TQelParamList* parametry_;
    TQelClientDataSet zapytanie_;
};

// What the checks before a receipt look at.
struct KontrolaParagonu {
    TDateTime DataRejestracji = 0;   // the header's DATA_REJ
    TDateTime Dzisiaj = 0;
    int Rok = 0, Miesiac = 0;        // the form's period
    bool DrukarkaOtwarta = false;
    std::string BladDrukarki;
    // The accounting module's sales completeness test (asked whenever the
    // definition asks for it); raises SilentAbort on No. Null: none.
    std::function<void()> TestKompletnosci;
};

// The checks of "Drukuj paragon" before anything is printed, in their
// order: the registration date, the printer, the period question, the
// completeness test, the last question. A failed check raises its message;
// No to a question raises SilentAbort.
void SprawdzPrzedParagonem(const KontrolaParagonu& k);

// Prints the invoice as a receipt; komunikat shows each step (may be
// empty). True when the receipt was completed and its number stored. A
// failure is handled here: the printer is left usable, "Wystąpił błąd" is
// shown with the reason, the receipt number stays as the database holds it
// (-1 once the header went to the printer), and false is returned.
bool DrukParagonu(FakturaParagonu& faktura, DrukarkaParagonu& drukarka,
                  const std::function<void(const std::string&)>& komunikat);

} // namespace qel
