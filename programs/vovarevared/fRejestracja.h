#pragma once
// "Wizyta w rejestracji": the current patient's stay in the chosen
// registration unit, docked in the desk's window. It has no data of its
// own: it shows the datasets of the desk's visit controller, and its save,
// cancel and delete buttons carry the main window's actions.
#include "QelForms.h"

class QLabel;
class QMenu;
class QStatusBar;
class QTabWidget;

namespace qel {

class TobjDaneWizyty;
class TQelDBButtonedEdit;
class TQelDBEdit;
class TrmkPodstawaPrzyjecia;
class TtrSeekICD10;

class TfrmRejestracja : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmRejestracja(QWidget* parent = nullptr);
    ~TfrmRejestracja() override;

    void Install() override;

    // The diagnosis button edit's choose and clear buttons.
    void WyborChZas1LeftButtonClick();
    void WyborChZas1RightButtonClick();

    TobjDaneWizyty* Obiekt() const { return obj_; }
    TrmkPodstawaPrzyjecia* PodstawaPrzyjecia() const { return rmkPodstawaPrzyjecia_; }
    QStatusBar* PasekStanu() const { return statusBar_; }
    QMenu* MenuWizyty() const { return mnWizyta_; }
    QMenu* MenuPodreczne() const { return pmWizyta_; }

protected:
    // The state handler: the template's, then the stay's editability, the
    // diagnosis buttons and the lock line.
    void ActionListQelTestForm() override;

private:
    TQelCustomAction* AkcjaGlowna(const char* nazwa) const;
    void UtworzMenu();

    TobjDaneWizyty* obj_ = nullptr;
    TrmkPodstawaPrzyjecia* rmkPodstawaPrzyjecia_ = nullptr;
    QWidget* pnlPobyt_ = nullptr;
    QTabWidget* strony_ = nullptr;
    TQelDBEdit* edPesel_ = nullptr;
    TQelDBEdit* edNazwImieAdres_ = nullptr;
    TQelDBEdit* edZglZaklad_ = nullptr;
    TQelDBEdit* edNrKsiegi_ = nullptr;
    TQelDBEdit* edZglNumerNFZ_ = nullptr;
    TQelDBEdit* edZglOsoba_ = nullptr;
    TQelDBEdit* edZglData_ = nullptr;
    TQelDBEdit* edChorobaZas1_ = nullptr;
    TQelDBButtonedEdit* WyborChZas1_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QMenu* mnWizyta_ = nullptr;
    QMenu* pmWizyta_ = nullptr;
    TQelAction* actCanEdit_ = nullptr;
    FormRef<TtrSeekICD10> trSeekICD10_;
};

} // namespace qel
