#pragma once
// "Wystawione recepty": the patient's prescriptions registered in P1, found
// by the exchange module page by page (10 a page) under the conditions of
// the dialog, with the dispensings of the current one under the list. The
// parameter object lends the exchange module as "dmE_recepta".
#include "QelClientDataSet.h"
#include "QelForms.h"

#include <string>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace qel {

class TdmE_recepta;
class TQelDBGrid;
class TQelRadioGroup;

class TdlgWystawioneRecepty : public TdlgDialogs {
    Q_OBJECT
public:
    static constexpr int kRozmiarStrony = 10;

    explicit TdlgWystawioneRecepty(QWidget* parent = nullptr);
    void Install() override;

    // Fetches the page the conditions name; its count label and message.
    void PobierzWykaz();

    TQelClientDataSet Wykaz;
    QCheckBox *cbDataOd = nullptr, *cbDataDo = nullptr;
    QDateEdit *edDataOd = nullptr, *edDataDo = nullptr;
    QLineEdit* edNazwaLeku = nullptr;
    TQelRadioGroup* rgStatus = nullptr;
    QSpinBox* seStrona = nullptr;
    QPushButton* btnPobierz = nullptr;
    QLabel* lblIlosc = nullptr;
    TQelDBGrid* grdWykaz = nullptr;
    QPlainTextEdit* memRealizacja = nullptr;
    int NajwyzszaStrona() const { return najwyzszaStrona_; }

private:
    // A change of condition: the label cleared, back to page 1 of 1.
    void ZmianaWarunkow();
    void PokazRealizacje();

    TdmE_recepta* modul_ = nullptr;
    bool pierwszaInstalacja_ = true;
    bool zmienioneWarunki_ = true;
    bool ustawianie_ = false;
    int najwyzszaStrona_ = 1;
};

} // namespace qel
