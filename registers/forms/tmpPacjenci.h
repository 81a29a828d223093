#pragma once
// "Kartoteka pacjentów": the edit template of one patient. It shows the
// patient module's personal data, runs new, search, save, cancel, delete and
// clear, copies or clears the residence address and opens the patient's
// notices. The module is the caller's when the parameter object lends it
// under the name "dmPacjenci" (then the commands that choose another patient
// go and the arguments say what to open), else the form's own. The office's
// patient form derives from it and adds its pages (KonfigurujFormatke) and
// its clearing (WyczyscDane).
#include "sPacjenci.h"
#include "tmpRejestr.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;

namespace qel {

class TQelDBComboBox;
class TdmPacjenci;
class TdmSystem;

// The dialog of the notices sent to and received from a patient (key, the
// patient's name and address); empty until the program sets it, and then
// the command that opens it is not offered.
std::function<void(std::int64_t klucz, const std::string& nazwa)>& OknoPowiadomienPacjenta();

class TfrmPacjenciTemplate : public TfrmRejestrTemplate {
    Q_OBJECT
public:
    explicit TfrmPacjenciTemplate(QWidget* parent = nullptr);
    ~TfrmPacjenciTemplate() override;

    TdmPacjenci* dmPacjenci() const { return FdmPacjenci; }
    // The module belongs to the caller: never cleared nor freed here.
    bool PacjenciZewnetrzni() const { return external_; }
    TQelClientDataSet* GlownyZbior() const override;

    void Install() override;
    void SaveFormMemory() override;

    // The key of the patient the last save of this form inserted, 0 when it
    // saved an existing one; each form keeps its own.
    std::int64_t NowyPacjentFormy() const { return nowyPacjent_; }
    // The program-wide value the openers read after the form closed: set
    // from the form that saved last.
    static std::int64_t& NowyPacjent();

    // Clears the patient; descendants clear what they add.
    virtual void WyczyscDane();
    // Nothing here; descendants set their pages and data by program.
    virtual void KonfigurujFormatke() {}

    TQelAction* actNowy = nullptr;
    TQelAction* actSzukaj = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actUsun = nullptr;
    TQelAction* actWyczysc = nullptr;
    TQelAction* actTelefonyCanEdit = nullptr;
    TQelAction* actZameldowanieDoMieszkania = nullptr;
    TQelAction* actWyczyscZamieszkanie = nullptr;
    TQelAction* actPowiadomieniaPacjenta = nullptr;
    TQelAction* actKontakty = nullptr;
    FormRef<TskPacjenci> skPacjenci;

    // Menu "Pacjent" and the pop-up menu of the data pages.
    QMenuBar* MenuGlowne() const { return menuBar_; }
    QMenu* MenuPacjent() const { return mnPacjent_; }
    QMenu* MenuPodreczne() const { return pmPacjent_; }
    // The editor of a field of the further personal data (null when none).
    QLineEdit* EdytorDodatkowy(const std::string& field) const;

protected:
    void OtworzRekord(std::int64_t klucz) override;
    void ActionListQelTestForm() override;
    bool CanEdit() const override;
    void showEvent(QShowEvent* event) override;
    // The personal-data page.
    QFormLayout* StronaDanych() const { return strona_; }
    // An editor of a field of the further personal data (PacjenciMemo).
    TQelDBEdit* PoleDodatkowe(QFormLayout* page, const char* field, const QString& label);
    // A menu entry that runs the action and follows its state.
    QAction* Pozycja(QMenu* menu, const QString& caption, TQelCustomAction* action);
    // Hides (or shows again) the action's button and menu entries.
    void Ukryj(TQelCustomAction* action, bool hide);

private:
    void WybierzModul();
    void PodlaczDane();
    void ZwolnijModul();
    bool Zadokowana() const;
    bool Edytowany(const TQelClientDataSet& ds) const;
    void UstawFokusNaNazwisku();

    std::unique_ptr<TdmPacjenci> own_;
    TdmPacjenci* FdmPacjenci = nullptr;
    TdmSystem* system_ = nullptr;
    std::int64_t nowyPacjent_ = 0;
    bool wstawiany_ = false;
    QFormLayout* strona_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QMenu* mnPacjent_ = nullptr;
    QAction* sepKontakty_ = nullptr;
    QMenu* pmPacjent_ = nullptr;
    TQelDBEdit* edNazwImieAdres_ = nullptr;
    TQelDBEdit* edKlucz_ = nullptr;
    TQelDBEdit* edPoprawnyPesel_ = nullptr;
    TQelDBComboBox* cbPlec_ = nullptr;
    TQelDBComboBox* cbTypDowodu_ = nullptr;
    std::vector<std::pair<std::string, TQelDBEdit*>> memoEdits_;
    std::vector<std::pair<TQelCustomAction*, QAction*>> pozycje_;
};

} // namespace qel
