#pragma once
// "Nowy pomiar": a patient's measurement typed by the staff (observation,
// blood pressure, sugar, temperature, weight and height, smoking), checked by
// its kind and handed back as the kind, time, description and JSON data.
#include "PomiaryPacjentow.h"
#include "QelDateTime.h"
#include "QelForms.h"

#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;
class QStackedWidget;
class QTimeEdit;

namespace qel {

class TQelComboBox;
class TQelDate;
class TQelMemo;

struct WynikPomiaru {
    std::string Rodzaj;
    TDateTime Czas = 0;
    std::string Opis;
    std::string Dane;   // the DANE text
};

class TdlgPomiarPacjenta : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgPomiarPacjenta(QWidget* parent = nullptr);
    void Install() override;

    // The measurement as typed so far.
    NowyPomiar Pomiar() const;
    // Checks the measurement (its message raised) and gives the result.
    WynikPomiaru Wynik() const;

    TQelDate* edData = nullptr;
    QTimeEdit* edCzas = nullptr;
    TQelComboBox* cbRodzaj = nullptr;
    QStackedWidget* Strony = nullptr;
    TQelMemo* mmObserwacja = nullptr;
    QLineEdit *edSkurczowe = nullptr, *edRozkurczowe = nullptr, *edPuls = nullptr;
    QCheckBox* chArytmia = nullptr;
    QLineEdit* edCukier = nullptr;
    QLineEdit* edTemperatura = nullptr;
    QLineEdit *edMasa = nullptr, *edWzrost = nullptr, *edObwodPasa = nullptr, *edBMI = nullptr;
    TQelComboBox* cbTyton = nullptr;
    QLineEdit* edOpis = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PokazStrone();
    void PrzeliczBMI();
};

// Shows the dialog; the measurement, or nothing when the user cancelled.
std::optional<WynikPomiaru> PodajPomiarPacjenta();

} // namespace qel
