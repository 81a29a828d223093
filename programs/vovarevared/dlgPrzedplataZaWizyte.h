#pragma once
// "Przedpłata za wizytę": how much the patient paid in advance for the
// visit booked on the current order of the desk's visit controller (the
// parameter object). The amount is stored on the order and as the patient's
// settlement entry "CF_PWT", together.
#include "QelDecimal.h"
#include "QelForms.h"

class QLineEdit;

namespace qel {

class TobjPrzychodni;

class TdlgPrzedplataZaWizyte : public TdlgDialogs {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Przedpłata za wizytę";

    explicit TdlgPrzedplataZaWizyte(QWidget* parent = nullptr);
    void Install() override;

private:
    QLineEdit* Pole(const char* etykieta, const char* nazwa, bool tylkoDoOdczytu);
    void Zatwierdz();

    TobjPrzychodni* FobjPrzychodni = nullptr;
    QLineEdit* edPacjent_ = nullptr;
    QLineEdit* edGdzie_ = nullptr;
    QLineEdit* edDoKogo_ = nullptr;
    QLineEdit* edNaKiedy_ = nullptr;
    QLineEdit* Kwota = nullptr;
    Decimal FPoczKwota{0, 2};
    Decimal FKoncowaKwota{0, 2};
};

// Registers the dialog by name (once).
void ZarejestrujPrzedplateZaWizyte();

} // namespace qel
