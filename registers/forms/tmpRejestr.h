#pragma once
// What the person, firm and unit edit templates share: the data pages whose
// editors follow the module's main dataset and are writable only while the
// record may be edited, the command panel at the side with the register's
// commands (look-up, new, clear, delete, save, cancel), the register states
// (SEEKING, ISDATA, EDIT, CANEDIT) and the module a caller may lend.
#include "QelForms.h"
#include "QelOpenData.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QFormLayout;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace qel {

class TQelClientDataSet;
class TQelDBEdit;
class TdmSystem;
TdmSystem* dmSystem();

class TfrmRejestrTemplate : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmRejestrTemplate(QWidget* parent = nullptr);
    ~TfrmRejestrTemplate() override;

    // The module's main dataset; null while there is no module.
    virtual TQelClientDataSet* GlownyZbior() const = 0;
    // The module is the caller's: never cleared nor freed here.
    bool TrybZewnetrzny() const { return external_; }
    // The key of the record this form saved in modal use.
    std::int64_t WynikKlucz() const { return wynik_; }

    QTabWidget* Strony() const { return pages_; }
    // Makes the data pages editable only while its states hold.
    TQelAction* actCanEdit = nullptr;
    // The look-up this form opened, while it lives.
    QPointer<TqelForm> SeekForm;

    // The editor bound to a field of the main dataset (null when none).
    TQelDBEdit* Edytor(const std::string& field) const;
    // The command panel's button of an action (null when none).
    QPushButton* Przycisk(const TQelCustomAction* action) const;

protected:
    bool HasData() const override;
    bool IsSeeking() const override;
    bool CanEdit() const override;
    void ActionListQelTestForm() override;

    // A new page of the data panel and an editor of a field on it.
    QFormLayout* NowaStrona(const QString& caption);
    TQelDBEdit* Pole(QFormLayout* page, const char* field, const QString& label);
    // A button of the command panel that runs the action.
    QPushButton* Polecenie(TQelCustomAction* action, const char* name);
    // The editors follow the dataset; the form's states follow its changes.
    void PodlaczZbior(TQelClientDataSet* dataSet);
    // The register's commands over its module's operations, their buttons
    // in the panel in this order: look-up, new, clear, delete, save, cancel.
    struct OperacjeRejestru {
        QString nowyTekst;                     // the caption of "new" ("&Nowy", "&Nowa")
        const char* nowyPrzycisk = "btnNowy";  // its button's name
        std::function<void()> nowy;            // the module starts a new record
        QString stronaNowego;                  // the page a new record shows
        std::string poleNowego;                // the field whose editor takes the focus
        std::function<void()> szukaj;          // opens the look-up
        std::function<void()> przedZapisem;    // the module's questions before the transaction (may be empty)
        std::function<void()> zapisz;          // inside the transaction
        std::function<void()> anuluj;
        std::string pytanieUsuniecia;          // asked before the delete's transaction
        std::string stanyUsuniecia = "[FORM]\n!EDIT\nISDATA\n[USER]\nNEW";
        std::function<void()> usun;            // inside the transaction, under the hourglass
        std::function<void()> wyczysc;
        // In modal use a save hands the record's key on as the result
        // (`przedWynikiem` first, when given) and closes the form, a cancel
        // closes it; `konczyModalny` (when given) says whether they do.
        std::int64_t* kluczWyniku = nullptr;
        std::function<void()> przedWynikiem;
        std::function<bool()> konczyModalny;
    };
    struct PoleceniaRejestru {
        TQelAction* nowy = nullptr;
        TQelAction* szukaj = nullptr;
        TQelDBAction* zapisz = nullptr;
        TQelAction* anuluj = nullptr;
        TQelDBAction* usun = nullptr;
        TQelAction* wyczysc = nullptr;
    };
    PoleceniaRejestru UtworzPoleceniaRejestru(const OperacjeRejestru& op);
    // In external or modal use the commands that choose another record go;
    // the others move up into their places.
    void UkryjPoleceniaWyboru(const std::vector<TQelCustomAction*>& actions);
    // Shows the page of that caption.
    void PokazStrone(const QString& caption);
    // Every page put into a vertical scroll area (pages longer than the
    // screen); the first page shown.
    void PrzewijaneStrony();
    // The module the caller lends through the parameter object under that
    // name; null when none is lent.
    template <class M> M* ModulZParametru(const char* name) const
    {
        TQelOpenDataObject* param = ParamObject();
        auto* lent = param ? param->GetQelObjectAs<ModulNazwany<M>>(name) : nullptr;
        return lent ? lent->modul : nullptr;
    }
    // The record as it stands before a save (its key, whether it is new,
    // the values of its data fields), and put back after the save's
    // transaction rolled back: the record is read again and takes them back
    // in edit, so nothing the rollback undid is taken for stored.
    void ZapamietajRekord();
    void PrzywrocRekord();
    // Reads the record of that key into the main dataset (empty when none).
    virtual void OtworzRekord(std::int64_t klucz) = 0;
    // Opens the look-up without blocking (floating, this form its master);
    // the states follow it while it is shown.
    template <class T> void OtworzWybor(FormRef<T>& form, FormOptions options)
    {
        options.masterForm = this;
        options.floating = true;
        ExecuteForm(form, options);
        SledzWybor(form.data());
    }

    // Takes the current record's key as this form's result and the
    // program-wide one the callers read, then tells the caller.
    void ZapiszWynik(std::int64_t& kluczProgramu);
    // Frees a module the form made for itself. One whose system data module
    // is gone (the program logged out) cannot return its providers and is
    // left behind.
    template <class M> static void ZwolnijWlasnyModul(std::unique_ptr<M>& own, const TdmSystem* system)
    {
        if (own && dmSystem() != system)
            (void)own.release();
        own.reset();
    }

    bool external_ = false;
    std::int64_t wynik_ = 0;

private:
    void SledzWybor(TqelForm* form);

    QTabWidget* pages_;
    QVBoxLayout* commands_;
    QWidget* commandPanel_;
    std::vector<std::pair<std::string, TQelDBEdit*>> edits_;
    std::vector<std::pair<const TQelCustomAction*, QPushButton*>> buttons_;
    struct Zapamietany {
        std::int64_t klucz = 0;
        bool nowy = false;
        std::vector<std::pair<std::string, Variant>> pola;
    };
    std::unique_ptr<Zapamietany> zapamietany_;
    TQelClientDataSet* observed_ = nullptr;
    int observer_ = 0;
};

} // namespace qel
