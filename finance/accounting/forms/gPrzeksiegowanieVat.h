#pragma once
// "Przeksięgowanie VAT na kolejne miesiące": where and how the VAT of a
// purchase's register item moves on (the first target month, the number of
// months or the net amount a month, the kind). Its arguments are the item's
// VAT year and month; a confirmed dialog leaves its answers in the
// register's re-posting parameters.
#include "QelForms.h"

class QCheckBox;
class QLineEdit;

namespace qel {

class TQelComboBox;
class TQelRadioGroup;

class TdlgPrzeksiegowanieVat : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgPrzeksiegowanieVat(QWidget* parent = nullptr);
    void Install() override;

private:
    void Stany();
    void Zatwierdz();

    int rok_ = 0, miesiac_ = 0;   // the item's own VAT period
    TQelComboBox* Miesiac = nullptr;
    TQelComboBox* Rok = nullptr;
    QLineEdit* IloscMiesiacy = nullptr;
    QLineEdit* Netto = nullptr;
    TQelRadioGroup* Rodzaj = nullptr;
    QCheckBox* WskaznikWyksiegowania = nullptr;
};

// Shows the dialog for an item of that VAT period; true on OK (the
// re-posting parameters are then filled).
bool OknoPrzeksiegowaniaVat(int ARok, int AMiesiac);
// Registers the dialog under its name for the forms that open it by name.
void ZarejestrujPrzeksiegowanieVat();

} // namespace qel
