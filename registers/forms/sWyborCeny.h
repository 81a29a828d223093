#pragma once
// Price choice ("Wybór ceny"): the items of a sales price list with the
// price a buyer pays on a day (the firm's contract price, the promotion and
// the margin), narrowed by list, activity, the words of the name and a
// firm's package. The result is the chosen item's key.
#include "QelForms.h"
#include "QelOpenData.h"
#include "dCennikiSprzedazy.h"

#include <QColor>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace qel {

class TQelDBGrid;

// What the caller hands over as the named object "CennikiSprzedazy" of the
// parameter object: its sales price module (it outlives the form's use).
class CennikiSprzedazyDlaFormy : public QelObject {
public:
    explicit CennikiSprzedazyDlaFormy(TdmCennikiSprzedazy& module) : Module(module) {}
    TdmCennikiSprzedazy& Module;
};

class TSkWyborCeny : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TSkWyborCeny(QWidget* parent = nullptr);
    ~TSkWyborCeny() override;

    // Arguments: 0 dictionary of price lists ("key=name" lines), 1 list to
    // select, 2 VAT year, 3 firm of the call, 4 its description, 5 day of the
    // sale (day number), 6 margin in hundredths of a percent, 7 dictionary of
    // packages ("ident|firm=name" lines), 8 package to select, 9 keep the
    // list box's value, 10 list choice locked.
    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override
    {
        return FdmCennikiSprzedazy ? &FdmCennikiSprzedazy->CenySprzedazy : nullptr;
    }
    TQelDBGrid* DataList() const { return DataList_; }
    TQelOpenDataObject& Warunki() { return FOpenDataObject; }

    // Firm whose prices are shown; below 1 the box and the column go.
    void UstawFirme(std::int64_t AFirma, const std::string& ANazwa);
    void PakietyChange();
    void NazwaChange();

    QComboBox* Cennik = nullptr;
    QLineEdit* Nazwa = nullptr;
    QLabel* LPakiety = nullptr;
    QComboBox* Pakiety = nullptr;
    QComboBox* Aktywnosc = nullptr;
    QCheckBox* DlaFirmy = nullptr;

    std::int64_t Firma() const { return FFirma; }
    bool Zmiany() const { return FZmiany; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Zmiana();   // the template's change handling: the data open anew
    void WypelnijWarunki();
    void PodlaczSiatke();
    void UstawKolumny();

    TdmCennikiSprzedazy* FdmCennikiSprzedazy = nullptr;
    TQelOpenDataObject FOpenDataObject;
    QColor FFontOrygColor;
    std::int64_t FFirma = 0;
    std::int64_t FFirmaWywolania = 0;
    int FData = 0;
    int iMarza = 0;
    double FMarza = 0;
    bool FZmiany = true;
    bool wyciszone_ = false;
    TQelDBGrid* DataList_ = nullptr;
};

} // namespace qel
