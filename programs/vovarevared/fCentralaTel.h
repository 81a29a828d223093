#pragma once
// "Połączenia telefoniczne": the desk's telephone panel. The workstation
// logs its extension in to the exchange, follows the current call (ringing,
// talking, held, ended) with the patients of the calling number, takes the
// caller as the desk's patient, dials the desk's patient, adds the calling
// number to his phones and keeps a note of each call with its remarks.
// Docked by the desk at the unit choice with the desk's visit controller;
// it owns its exchange link, logged out when the panel goes.
#include "QelForms.h"

#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace qel {

class TdmCentralaTel;
class TobjPrzychodni;
class TQelAction;
class TQelDBEdit;
class TQelDBGrid;
class TQelDBMemo;

class TfrmCentralaTel : public TqelForm {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Połączenia telefoniczne";

    explicit TfrmCentralaTel(QWidget* parent = nullptr);
    ~TfrmCentralaTel() override;

    void Install() override;
    // Written by the desk window: the desk is editing the patient, a stay or
    // the declarations.
    bool EdycjaZewnetrzna = false;
    // The desk's state handler runs it.
    void OdswiezStany();

    TdmCentralaTel* Centrala() const { return FdmCentralaTel.get(); }
    QTimer* Zegar() const { return timer_; }
    // One tick of the timer (skipped while a poll runs).
    void Tik();

    // The panel's action of that name (null when none).
    TQelAction* Akcja(const std::string& nazwa) const;

    // The actions.
    void Logowanie();
    void ZadzwonDoBiezacego();
    void TelefonDoPacjenta();
    void PobierzPacjenta();
    void DoKontaktow(bool APytaj);
    void ZakonczPolaczenie();

protected:
    void ActionListQelTestForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TQelAction* NowaAkcja(const char* nazwa, const char* tytul, const char* stany, std::function<void()> praca);
    void Stany();

    TobjPrzychodni* FobjPrzychodni = nullptr;
    std::unique_ptr<TdmCentralaTel> FdmCentralaTel;
    bool niszczenie_ = false;

    QLabel* lStatus_ = nullptr;
    QPushButton* btnLogowanie_ = nullptr;
    QComboBox* cbNrWewnetrzny_ = nullptr;
    QComboBox* cbGrupa_ = nullptr;
    TQelDBEdit* edPacjent_ = nullptr;
    TQelDBGrid* grdTelefony_ = nullptr;
    QCheckBox* chSmsy_ = nullptr;
    QLineEdit* edNumer_ = nullptr;
    QLabel* lStan_ = nullptr;
    QLabel* lBrakPacjenta_ = nullptr;
    TQelDBGrid* grdDzwoniacy_ = nullptr;
    QCheckBox* chAutomatycznie_ = nullptr;
    TQelDBGrid* grdKontakty_ = nullptr;
    TQelDBMemo* mmUwagi_ = nullptr;
    QTimer* timer_ = nullptr;
    TQelAction* actLogowanie = nullptr;
    TQelAction* actIdentyfikacja = nullptr;
    TQelAction* actCanEditUwagi = nullptr;
};

// Registers the panel and the call history dialog by name (once).
void ZarejestrujCentraleTel();

} // namespace qel
