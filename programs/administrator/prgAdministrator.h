#pragma once
// The main window of Administrator: after the login the user's states are
// worked out from the rights, the form states keep each work window from
// being opened twice, and the menus "Kartoteki", "Słowniki", "System" (with
// "Telemedycyna") and "Drukowanie" reach every window by name. A window of a
// part not built yet answers with the stand-in message and its caption.
#include "QelProg.h"
#include "QelProgram.h"
#include "QelProgramSession.h"

#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QMenu;

namespace qel {

class ProgramControlSources;

class TdmTeleSerwer;

// The user states of the administration program: the state, the tab and
// right it comes from and the wanted values, in the order they are set.
struct AdministratorUserState {
    const char* state;
    const char* tab;
    const char* right;
    const char* wanted;
};
const std::vector<AdministratorUserState>& AdministratorUserStates();

class TprgAdministrator : public TqelProg {
    Q_OBJECT
public:
    explicit TprgAdministrator(QWidget* parent = nullptr);
    ~TprgAdministrator() override;

    void FormCreate(const std::vector<std::string>& arguments) override;
    void CloseChildForms() override;

    TQelProgram& Program() { return *program_; }
    // An action of the window by its name; null when none.
    TQelCustomAction* Akcja(const std::string& name) const;
    // Whether the action's menu entry (or button) is shown to the user.
    bool Pokazana(const std::string& name) const;

    QMenu* MenuKartoteki() const { return kartoteki_; }
    QMenu* MenuSlowniki() const { return slowniki_; }
    QMenu* MenuSystem() const { return system_; }
    QMenu* MenuTelemedycyna() const { return telemedycyna_; }
    QMenu* MenuDrukowanie() const { return drukowanie_; }

    // The work windows it opens, each created once.
    FormRef<TqelForm> FUzytkownicy, FfrmUprawnienia, FFirmy, FZaklady, FPacjenci, FAparaturaMedyczna, FSzkoly_POZ,
        FInstalacjeNFZ, FrmNumeryRecept, FProcedury, FDefiniowanieFormatek, FICD10, FLozka, FNumeryKsiag,
        FHarmonogramSzczepien, FDefinicjeKartPacjenta, FprnRaportyRozne;
    // The template's switches of the online-service work.
    bool FObslugaTelemedycyny = false;
    bool FUzgadnianieRezerwacji = false;

protected:
    void ActionListQelTestForm() override;

private:
    enum class Sposob { Zadokowane, Plywajace, PlywajaceBezMastera, Modalne };
    TQelAction* Dodaj(const char* name, const char* caption, const std::string& states);
    TQelAction* Okno(const char* name, const char* caption, const std::string& states, const char* window,
                     Sposob sposob, FormRef<TqelForm>* field = nullptr, Args args = {}, bool release = true);
    void Otworz(const std::string& window, const std::string& caption, Sposob sposob, FormRef<TqelForm>& field,
                Args args, bool release);
    QAction* Pozycja(QMenu* menu, const char* action, const char* caption = nullptr);
    void Przycisk(QWidget* panel, const char* action, const char* objectName);
    void Ukryj(const char* action, bool hidden);
    void OdswiezPozycje();
    void UtworzAkcje();
    void UtworzMenu();
    void KrokLogowania();
    void PoWylogowaniu();
    void PrzelaczTelemedycyne(bool& flag, const char* action);
    bool Widoczne(const std::string& window) const;

    std::unique_ptr<TQelProgram> program_;
    std::shared_ptr<ProgramSession> session_;
    // The dictionaries and rights the controls read, while logged in.
    std::unique_ptr<ProgramControlSources> controlSources_;
    std::unique_ptr<TdmTeleSerwer> teleSerwer_;
    QMenu* kartoteki_ = nullptr;
    QMenu* slowniki_ = nullptr;
    QMenu* system_ = nullptr;
    QMenu* telemedycyna_ = nullptr;
    QMenu* drukowanie_ = nullptr;
    QWidget* cpDrukowanie_ = nullptr;
    std::map<std::string, FormRef<TqelForm>> okna_;           // windows without a field of their own
    std::map<std::string, FormRef<TqelForm>*> polaOkien_;     // window name -> its reference
    std::vector<std::pair<TQelCustomAction*, QPointer<QObject>>> pozycje_;   // menu entries and buttons
};

} // namespace qel
