#pragma once
// "e-Deklaracje": the desk's work on the e-declarations that patients lodged
// on P1. The dialog builds and wires: the exchange is TdmE_deklaracje's, the
// decisions TobjE_deklaracje's. The parameter object is the desk's
// controller; the dialog keeps its own exchange and declarations modules.
#include "P1Ustawienia.h"
#include "QelForms.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QSpinBox;

namespace qel {

class TQelDBAction;
class TQelDBComboBox;
class TQelDBGrid;
class TdmDeklaracjeNFZ;
class TdmE_deklaracje;
class TobjE_deklaracje;

class TdlgE_deklaracje : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgE_deklaracje(QWidget* parent = nullptr);
    ~TdlgE_deklaracje() override;
    void Install() override;

    // What the exchange is made with: the program's P1 settings unless a
    // test installed its own.
    static std::function<p1::UstawieniaWymianyP1()>& UstawieniaWymiany();

    TobjE_deklaracje* Obsluga() const { return obj_.get(); }

private:
    void ZmianaFiltrow();
    void Pokaz();
    void ActionListQelTestForm();
    QLabel* Wartosc(const char* nazwa);

    QCheckBox* cbDataOd = nullptr;
    QCheckBox* cbDataDo = nullptr;
    QDateEdit* edDataOd = nullptr;
    QDateEdit* edDataDo = nullptr;
    QComboBox* cbTyp = nullptr;
    QComboBox* cbStatus = nullptr;
    QSpinBox* edStrona = nullptr;
    QLabel* lblWynik = nullptr;
    TQelDBGrid* grid = nullptr;
    QLabel *lblPacjent = nullptr, *lblPesel = nullptr, *lblAdres = nullptr, *lblTelefon = nullptr,
           *lblOpiekun = nullptr, *lblNumer = nullptr, *lblTypData = nullptr,
           *lblDoKogo = nullptr, *lblPWZ = nullptr, *lblAnulowanie = nullptr, *lblOpisPac = nullptr,
           *lblOpisPrac = nullptr, *lblBrakPac = nullptr, *lblBrakPrac = nullptr, *lblDeklOpiekun = nullptr,
           *lblDeklWazna = nullptr, *lblBrakDekl = nullptr;
    TQelDBComboBox* cbNFZ = nullptr;
    QComboBox* cbPlacowka = nullptr;
    QPlainTextEdit* edPowod = nullptr;

    TQelDBAction* actPobierzWykaz = nullptr;
    TQelDBAction* actPobierzSzczegoly = nullptr;
    TQelDBAction* actWyborPacjenta = nullptr;
    TQelDBAction* actUtworzPacjenta = nullptr;
    TQelDBAction* actDanePacjenta = nullptr;
    TQelDBAction* actAkceptuj = nullptr;
    TQelDBAction* actOdmow = nullptr;

    bool korekta_ = false;
    std::unique_ptr<TdmE_deklaracje> dm_;
    std::unique_ptr<TdmDeklaracjeNFZ> deklaracje_;
    std::unique_ptr<TobjE_deklaracje> obj_;
};

// Registers "TdlgE_deklaracje" where not registered yet.
void ZarejestrujE_deklaracje();

} // namespace qel
