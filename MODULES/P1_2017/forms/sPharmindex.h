#pragma once
// The Pharmindex look-up ("Wybór produktu z bazy Pharmindex"): drug packages
// found by name, by the names of their active ingredients, by ATC code and
// by three filters, with the drug's data, texts and reimbursement; with a
// result handler "Pobierz" hands the chosen package and a payment level to
// the caller. The ATC tree ("Wybór kodu ATC") returns a chosen code.
#include "QelForms.h"
#include "QelOpenData.h"
#include "dlgPHI_OpisProduktu.h"

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QToolButton;

namespace qel {

class TdmPharmindex;
class TQelClientDataSet;
class TQelComboBox;
class TQelDBGrid;
class TtrSeekPhiATC;

// The payment level of the last pick: the key of the look-up's payment-level
// combo box, refreshed on every state test and kept after the look-up closes.
std::string& OdplatnoscPharmindex();

class TskPharmindex : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskPharmindex(QWidget* parent = nullptr);
    ~TskPharmindex() override;

    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override;

    TdmPharmindex& dm() { return *FdmPharmindex; }
    TQelOpenDataObject& Warunki() { return FOpenDataObject; }
    TQelClientDataSet& Refundacja() { return *refundacja_; }
    TQelDBGrid* DataGrid() const { return dataGrid_; }
    TQelDBGrid* GridRefundacji() const { return gridRefundacji_; }
    TtrSeekPhiATC* DrzewoATC() const { return FtrSeekPhiATC.data(); }
    TdlgPHI_browser* OknoTekstu() const { return FdlgPHI_browser.data(); }
    // The payment level handed with the pick (the combo box's key then).
    const std::string& OdplatnoscWyboru() const { return odplatnoscWyboru_; }
    bool ZWynikiem() const { return zWynikiem_; }

    // The search: Enter in the name edit, in the ATC edit, a tree choice, a
    // double click on an ingredient. Nothing is searched with both edits
    // empty; "Brak danych dla : " and the text when nothing is found.
    void SzukajNazwy();
    void SzukajATC();
    void WybierzATC();
    void SzukajSkladnika(int row);
    void Zamienniki();

    QLineEdit* edNazwa = nullptr;
    QLineEdit* edATC = nullptr;
    QToolButton* btnATC = nullptr;
    QButtonGroup* rgTryb = nullptr;
    std::vector<QRadioButton*> Tryby;
    QCheckBox *cbRefundowane = nullptr, *cbDlaSeniora = nullptr, *cbCiaza = nullptr;
    QPushButton* btnZamienniki = nullptr;
    QLabel* lOdplatnosc = nullptr;
    TQelComboBox* Odplatnosc = nullptr;
    QLabel* lOpisProduktu = nullptr;
    QTabWidget* Strony = nullptr;
    StronyLekuPharmindex Dane;
    TQelAction* actZamienniki = nullptr;
    std::vector<TQelAction*> AkcjeTekstow;   // in the order of SekcjeOpisuLeku

protected:
    void ActionListQelTestForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Szukaj(const std::string& text);
    void PokazWyniki();
    void ZmianaPakietu();
    void ZmianaRefundacji();
    void SynchronizujSiatke();

    std::unique_ptr<TdmPharmindex> FdmPharmindex;
    TQelOpenDataObject FOpenDataObject;
    FormRef<TdlgPHI_browser> FdlgPHI_browser;
    FormRef<TtrSeekPhiATC> FtrSeekPhiATC;
    bool FOdczytProduktu = false;
    bool ukryjDane_ = false;
    bool zWynikiem_ = false;   // opened with a result handler: "Pobierz" offered
    std::unique_ptr<TQelClientDataSet> refundacja_;
    TQelDBGrid* dataGrid_ = nullptr;
    TQelDBGrid* gridRefundacji_ = nullptr;
    std::string odplatnoscWyboru_;
    int refundacjaObserver_ = -1;
};

// The ATC tree of the look-up's module (its parameter object, not owned):
// three levels, filled once and kept; the result is the chosen code.
class TtrSeekPhiATC : public TqelTreeSeekForm {
    Q_OBJECT
public:
    explicit TtrSeekPhiATC(QWidget* parent = nullptr);
    void Install() override;
    void SetPharmindex(TdmPharmindex* dm) { FdmPharmindex = dm; }
    bool Wypelnione() const { return filled_; }

private:
    TdmPharmindex* FdmPharmindex = nullptr;
    bool filled_ = false;
};

// Registers the look-up under its name for the program's menu.
void ZarejestrujPharmindex();

} // namespace qel
