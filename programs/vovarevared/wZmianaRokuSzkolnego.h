#pragma once
// "Zmiana roku szkolnego": the open school-medicine declarations follow
// their pupils into the next class (a new version from 1 September) or are
// withdrawn after the last class, in one run; the declarations it cannot
// handle are listed for a change by hand.
#include "QelForms.h"

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace qel {

class TQelButtonedEdit;
class TdmZmianyDeklaracjiNFZ;
struct SzkolaDoWyboru;

class TwrkZmianaRokuSzkolnego : public TqelWorkForm {
    Q_OBJECT
public:
    explicit TwrkZmianaRokuSzkolnego(QWidget* parent = nullptr);
    ~TwrkZmianaRokuSzkolnego() override;
    void Install() override;

protected:
    void ExecuteDBWork() override;
    void ActionListQelTestForm() override;

private:
    // Rok2, NowyRok1 and NowyRok2 from Rok1; false when Rok1 is not a year
    // (with the message when asked).
    bool UstawLata(bool komunikat);
    void PokazOstatniaKlase();
    // The last-class questions before the run; false: the user stopped.
    bool SprawdzOstatniaKlase();

    QLineEdit* Rok1 = nullptr;
    QLineEdit* Rok2 = nullptr;
    QLineEdit* NowyRok1 = nullptr;
    QLineEdit* NowyRok2 = nullptr;
    QDateEdit* DataWycofania = nullptr;
    TQelButtonedEdit* Szkola = nullptr;
    QLineEdit* Szkola_regon = nullptr;
    QComboBox* TypSzkoly = nullptr;
    QLineEdit* Klasa = nullptr;
    QLineEdit* OstatniaKlasa = nullptr;
    QLabel* lblOstatniaKlasa = nullptr;
    QLabel* lblOstatniaKlasaUwaga = nullptr;
    QRadioButton* rgbFluor[3] = {};
    QPlainTextEdit* Reczne = nullptr;
    QCheckBox* Zawijanie = nullptr;
    std::unique_ptr<TdmZmianyDeklaracjiNFZ> dm_;
    bool piszeProgram_ = false;
    std::string komunikat_;
};

} // namespace qel
