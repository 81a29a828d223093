#pragma once
// Dialogs of a chemotherapy service: "Pobranie produktu leczniczego i listy
// faktur zakupu" (the drug given and its purchase invoices) and "Dane
// zakwaterowania w chemio i radioterapii " (accommodation periods and the
// performance score).
#include "Chemioterapia.h"
#include "QelClientDataSet.h"
#include "QelForms.h"

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace qel {

class TdmSwiadczeniaPacjenta;

class TdlgPobierzFakturyChemioterapii : public TdlgDialogs {
    Q_OBJECT
public:
    TdlgPobierzFakturyChemioterapii(TdmSwiadczeniaPacjenta& modul, QWidget* parent = nullptr);
    void Install() override;
    void WybierzProdukt(int indeks);
    std::int64_t Produkt() const { return produkt_; }

    QComboBox* cbProdukt = nullptr;
    QLabel* lblPodano = nullptr;
    QLabel* lblRozliczono = nullptr;
    QPlainTextEdit* mmUwagi = nullptr;
    QTableWidget* grdFaktury = nullptr;

private:
    void Pokaz();

    TdmSwiadczeniaPacjenta& FdmSwiadczeniaPacjenta;
    std::vector<ProduktChemii> FListaProduktow;
    std::int64_t produkt_ = 0;
};

// The dialog for the patient-services module's current service; true for
// OK, the allocation then in FakturyZakupuWstepnie and the product in
// OstatniProduktChemii.
bool WybierzProduktChemii(TdmSwiadczeniaPacjenta& modul);
// The product chosen last (kept for the program's run).
std::int64_t OstatniProduktChemii();

class TdlgZakwaterowanie : public TdlgDialogs {
    Q_OBJECT
public:
    TdlgZakwaterowanie(std::vector<TDaneZakwaterowania>& lista, TDateTime poczatek, TDateTime koniec,
                       QWidget* parent = nullptr);
    // Argument 0: the score.
    void Install() override;
    // A new period, starting with the service's dates.
    void Dodaj();
    void Usun();
    // Posts the period being edited from the controls; the checks refuse.
    void ZapiszOkres();
    std::string Ocena() const;

    TQelClientDataSet Zakwaterowania;
    QComboBox* cbOcena = nullptr;
    QComboBox* cbKodMiejsca = nullptr;
    QDateEdit* deOd = nullptr;
    QDateEdit* deDo = nullptr;
    QTableWidget* grdOkresy = nullptr;

private:
    void Pokaz();
    void Zatwierdz();

    std::vector<TDaneZakwaterowania>& vLista;
    TDateTime poczatek_, koniec_;
    bool WCzasieImportu = false;
};

// Shows the dialog over the periods; on OK the list is rebuilt and the
// chosen score returned through `ocena`.
bool PodajDaneZakwaterowania(std::vector<TDaneZakwaterowania>& lista, std::string& ocena, TDateTime koniec,
                             TDateTime poczatek);

} // namespace qel
