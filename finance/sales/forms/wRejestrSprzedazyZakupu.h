#pragma once
// The two works over the register month of the invoice form: "Aktualizacja
// danych rejestru VAT" rebuilds every document's VAT data from its lines,
// "Dekretacja dokumentów rejestru" posts every document again (or only
// takes its posting away). Each is opened over the invoice form's sales
// module, whose accounting module names the register, year and month; the
// run is one transaction and leaves a remark per document.
#include "QelForms.h"
#include "PracaRejestruSprzedazy.h"
#include "QelOpenData.h"

#include <functional>
#include <string>

class QCheckBox;
class QTabWidget;

namespace qel {

class TdmDokumentyKsiegowe;
class TdmSprzedazZakupy;
class TdmSystem;
class TQelComboBox;

// The parameter object of both: the invoice form's sales module and, for
// the posting, its whole posting of the current document.
class TObiektSprzedazy : public TQelOpenDataObject {
public:
    explicit TObiektSprzedazy(TdmSprzedazZakupy& modul) : Modul(modul) {}
    TdmSprzedazZakupy& Modul;
    std::function<void()> DekretacjaDokumentu;
};

// The common upper panel: the processed year and month and the register
// (argument 0: the register dictionary, "key=name" lines), read only.
class TwrkRejestrSprzedazyZakupu : public TqelWorkForm {
    Q_OBJECT
public:
    explicit TwrkRejestrSprzedazyZakupu(const QString& tytul, const QString& przycisk, QWidget* parent = nullptr);
    void Install() override;

protected:
    TdmSprzedazZakupy& Sprzedaz() const { return *FdmSprzedazZakupy; }
    TdmDokumentyKsiegowe& Ksiegowe() const { return *FdmDokumentyKsiegowe; }
    TObiektSprzedazy* Obiekt() const { return obiekt_; }
    TdmSystem& System() const;
    QWidget* Panel() const { return panel_; }
    // The remarks as the run reports them.
    TPostepRejestru Postep();

private:
    TObiektSprzedazy* obiekt_ = nullptr;
    TdmSprzedazZakupy* FdmSprzedazZakupy = nullptr;
    TdmDokumentyKsiegowe* FdmDokumentyKsiegowe = nullptr;
    QWidget* panel_ = nullptr;
    TQelComboBox* ORok = nullptr;
    TQelComboBox* OMiesiac = nullptr;
    TQelComboBox* Rejestr = nullptr;
};

class TwrkAktualizacjaVatSprzedazyZakupu : public TwrkRejestrSprzedazyZakupu {
    Q_OBJECT
public:
    explicit TwrkAktualizacjaVatSprzedazyZakupu(QWidget* parent = nullptr);
    void Install() override;

protected:
    void ExecuteDBWork() override;
};

class TwrkDekretacjaSprzedazyZakupu : public TwrkRejestrSprzedazyZakupu {
    Q_OBJECT
public:
    explicit TwrkDekretacjaSprzedazyZakupu(QWidget* parent = nullptr);

protected:
    void ExecuteDBWork() override;

private:
    QCheckBox* TylkoUsun = nullptr;
};

// The openers of the invoice form's actions "Zbiorcza aktualizacja danych
// rejestru VAT" and "Zbiorcza dekretacja dokumentów rejestru": modal over
// master, the register dictionary's lines as argument 0. The run leaves
// the accounting module without a current document: the invoice form
// reads its list and document again afterwards.
void OtworzAktualizacjeVatRejestru(TdmSprzedazZakupy& sprzedaz, const std::string& slownikRejestru,
                                   QWidget* master = nullptr);
void OtworzDekretacjeRejestru(TdmSprzedazZakupy& sprzedaz, const std::string& slownikRejestru,
                              const std::function<void()>& dekretacjaDokumentu, QWidget* master = nullptr);

} // namespace qel
