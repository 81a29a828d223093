#pragma once
// The look-up of the contract products of the catalogue ("Produkty NFZ")
// an NFZ invoice line takes its product from, over a data module and a
// search object of its own, searched by symbol, name, status and year; the
// search controls it shares with the NFZ services look-up.
#include "QelForms.h"
#include "QelOpenData.h"

#include <memory>

class QEvent;
class QLabel;

namespace qel {

class TdmProduktyUmowy;
class TQelComboBox;
class TQelEdit;

// The four search controls both look-ups place, bound to the search object:
// Symbol, Nazwa, Aktywne ("T=Aktywne", "N=Nieaktywne") and Rok (the years).
class WarunkiWyszukiwaniaNFZ {
public:
    void Utworz(TqelSeekForm& form, QWidget* parent);
    // Binds the controls to the object (once).
    void Powiaz(TQelOpenDataObject& object);
    // Selects the year: argument 1 or more, else the current year.
    void WybierzRok(int rok);
    // A search combo box changed by the user: its key becomes the search
    // text and the data are opened anew (also when it was cleared).
    static void Zmiana(TqelSeekForm& form, TQelComboBox& combo);
    // Leaving a search edit clears it.
    void Zdarzenie(QObject* watched, QEvent* event);

    TQelEdit* Symbol = nullptr;
    TQelEdit* Nazwa = nullptr;
    TQelComboBox* Aktywne = nullptr;
    TQelComboBox* Rok = nullptr;
    QLabel* lblSymbol = nullptr;
    QLabel* lblNazwa = nullptr;
    QLabel* lblAktywne = nullptr;
    QLabel* lblRok = nullptr;
};

class TskProduktyNFZ : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskProduktyNFZ(QWidget* parent = nullptr);
    ~TskProduktyNFZ() override;

    // Argument 0: the year to show, below 1 the current year; followed at
    // every opening.
    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override;
    TdmProduktyUmowy* Module() const { return FdmProduktyUmowy.get(); }
    TQelOpenDataObject& OpenDataObject() { return FOpenDataObject; }

    WarunkiWyszukiwaniaNFZ Warunki;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<TdmProduktyUmowy> FdmProduktyUmowy;
    TQelOpenDataObject FOpenDataObject;
};

// Registers both look-ups by name ("TskProduktyNFZ", "TskSwiadczeniaNFZ").
void ZarejestrujWyszukiwanieNFZ();

} // namespace qel
