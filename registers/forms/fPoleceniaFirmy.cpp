/*
 * Offers the commands for one firm, whose key comes as the first argument, over a firm module that
 * the form owns. The constructor only builds the label and the buttons; Install makes the module
 * and opens the firm, so the commands can work only after it. The ISDATA state, set from HasData,
 * guards this order: every command carries it, and the work then uses dm_ with no test of its own.
 * Results of the checks are shown in messages, and a cancelled date ends a command quietly through
 * SilentAbort.
 */
#include "fPoleceniaFirmy.h"

#include "QelActions.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelIdentyfikatory.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "tXML.h"

#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>

namespace qel {

TfrmPoleceniaFirmy::TfrmPoleceniaFirmy(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmPoleceniaFirmy");
    setWindowTitle(QStringLiteral("Firma"));
    lbFirma = new QLabel(Client());
    lbFirma->setObjectName("lbFirma");
    lbFirma->setWordWrap(true);
    ClientLayout()->addWidget(lbFirma);
    // A 0 from the dialog is a cancelled choice. The throw leaves the whole command, so the
    // callers need not test the date.
    auto chooseDate = [] {
        const TDateTime d = ChooseDate(Today(), Today());
        if (d == 0)
            throw SilentAbort();
        return d;
    };
    actSprawdzenieNip = AddCommand(QStringLiteral("Sprawdzenie statusu VAT"), "btnSprawdzenieNip",
                                   [this] { SprawdzenieNip(); });
    actSprawdzenieNipNaDzien = AddCommand(QStringLiteral("Sprawdzenie statusu VAT na dzień"),
                                          "btnSprawdzenieNipNaDzien", [this] { SprawdzenieNipNaDzien(); });
    actPrzegladarka = AddCommand(QStringLiteral("Sprawdzenie w przeglądarce"), "btnPrzegladarka",
                                 [this] { SprawdzenieNipPrzegladarka(); });
    actPodatnik = AddCommand(QStringLiteral("Konta bankowe z wykazu podatników"), "btnPodatnik",
                             [this, chooseDate] { PodatnikNIP(chooseDate()); });
    // The firm's KONTO is only the starting text. The number is asked for first and the date
    // second; cancelling either one ends the command before the check is made.
    actKonto = AddCommand(QStringLiteral("Sprawdzenie konta bankowego"), "btnKonto", [this, chooseDate] {
        bool ok = false;
        const QString konto = QInputDialog::getText(this, QStringLiteral("Sprawdzenie konta bankowego"),
                                                    QStringLiteral("Numer konta"), QLineEdit::Normal,
                                                    Qs(dm_->Firmy.FieldByName("KONTO").AsString()), &ok);
        if (!ok)
            return;
        PodatnikNIPKonto(konto.toStdString(), chooseDate());
    });
    actHistoriaVat = AddCommand(QStringLiteral("Historia sprawdzeń VAT"), "btnHistoriaVat", [this] {
        FormOptions options;
        options.args = {Arg(static_cast<int>(dm_->KluczFirmy())),
                        Arg(dm_->Firmy.FieldByName("NazwaIAdres").AsString())};
        options.masterForm = this;
        ExecuteForm(skTestyVat, options);
    });
    actHistoriaKont = AddCommand(QStringLiteral("Historia sprawdzeń kont bankowych"), "btnHistoriaKont", [this] {
        // The window is made here because SetFirmy must reach it before ExecuteForm opens it; an
        // existing one is used again with the current module.
        if (!skTestyKont)
            skTestyKont = new TskTestyKont();
        skTestyKont->SetFirmy(dm_.get());
        FormOptions options;
        options.args = {Arg(static_cast<int>(dm_->KluczFirmy())),
                        Arg(dm_->Firmy.FieldByName("NazwaIAdres").AsString())};
        options.masterForm = this;
        ExecuteForm(skTestyKont, options);
    });
    actJednostki = AddCommand(QStringLiteral("Jednostki firmy"), "btnJednostki", [this] {
        FormOptions options;
        options.args = {Arg(static_cast<int>(dm_->KluczFirmy())), Arg(dm_->Firmy.FieldByName("NAZWA").AsString()),
                        Arg(true)};
        options.masterForm = this;
        ExecuteForm(skJednFirm, options);
    });
    actZapisz = AddCommand(QStringLiteral("Zapisz"), "btnZapisz", [this] { Zapisz(); });
    ClientLayout()->addStretch(1);
}

TfrmPoleceniaFirmy::~TfrmPoleceniaFirmy() = default;

// Makes an action and its button together; the name goes to the button, not to the action. The
// work is stored and runs after the constructor has ended, so chooseDate is captured by value.
// Errors other than SilentAbort pass on to the caller.
TQelAction* TfrmPoleceniaFirmy::AddCommand(const QString& caption, const char* name, std::function<void()> work)
{
    auto* action = new TQelAction(caption, ActionList());
    action->SetActionStates("[FORM]\nISDATA");
    action->OnExecute = [work](TQelAction&) {
        try {
            work();
        } catch (const SilentAbort&) {
        }
    };
    auto* button = new QPushButton(caption, Client());
    button->setObjectName(name);
    // Both directions are needed: the link lets the action's states govern the button, and the
    // connection turns a click into a run of the action.
    action->LinkControl(button);
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    ClientLayout()->addWidget(button);
    return action;
}

// Argument 0 is the firm's key. The base step comes last, when the title and the label are already
// filled.
void TfrmPoleceniaFirmy::Install()
{
    // A module from an earlier opening is kept; only the firm in it is opened again.
    if (!dm_)
        dm_ = std::make_unique<TdmFirmy>(LookUpSystem(), ProgramFirmyContext());
    dm_->FirmyOtworz(ArgsAsInteger(0));
    // A key without a firm stops the opening before the title, the label and the base step.
    if (dm_->Firmy.IsEmpty())
        throw Error("Brak firmy o kluczu " + std::to_string(ArgsAsInteger(0)));
    setWindowTitle(Qs("Firma : " + dm_->Firmy.FieldByName("NAZWA").AsString()));
    lbFirma->setText(Qs(dm_->Firmy.FieldByName("NazwaIAdres").AsString() + "\nNIP : " +
                        dm_->Firmy.FieldByName("NIP").AsString()));
    TqelEditForm::Install();
}

// Gives false before Install too, when there is no module yet, so the commands are off until a
// firm is open.
bool TfrmPoleceniaFirmy::HasData() const
{
    return dm_ && dm_->Firmy.Active() && !dm_->Firmy.IsEmpty();
}

void TfrmPoleceniaFirmy::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    SetFormState("ISDATA", HasData());
    // Saving needs more than ISDATA: the record must be in dsEdit. The test for null covers a run
    // before this last command is made.
    if (actZapisz)
        actZapisz->setEnabled(dm_ && (dm_->Firmy.State() == TDataSetState::dsEdit));
}

void TfrmPoleceniaFirmy::SprawdzenieNip()
{
    InfoMessage(dm_->SprawdzenieNIPNaDzis(dm_->Firmy.FieldByName("NIP").AsString()));
}

void TfrmPoleceniaFirmy::SprawdzenieNipNaDzien()
{
    // An empty answer ends the command with no message.
    const std::string answer = dm_->SprawdzenieNIPNaDzien(dm_->Firmy.FieldByName("NIP").AsString());
    if (!answer.empty())
        InfoMessage(answer);
}

void TfrmPoleceniaFirmy::SprawdzenieNipPrzegladarka()
{
    // The test comes after the clean-up, so a NIP that ends up empty is refused before the browser
    // opens.
    const std::string nip = UsunKreskiISpacje(dm_->Firmy.FieldByName("NIP").AsString());
    if (nip.empty())
        throw Error("Nie podano NIP");
    PokazWPrzegladarce(dm_->Uslugi().VatPayerPage + "?link=NIP&;", nip, "");
}

void TfrmPoleceniaFirmy::PodatnikNIP(TDateTime data)
{
    // The prefix is needed: the plain name would find this method, which hides the free function.
    // The states are tested again because the call may change the record.
    qel::PodatnikNIP(*dm_, data, this);
    UpdateFormState();
}

// The answer is left in RP_Dane, so it is read right after the call. Only TAK gives JEST; an empty
// or other value gives NIE JEST.
void TfrmPoleceniaFirmy::PodatnikNIPKonto(const std::string& konto, TDateTime data)
{
    dm_->RP_NIPKonto(dm_->KluczFirmy(), dm_->Firmy.FieldByName("NIP").AsString(), data, konto);
    InfoMessage("Konto bankowe " + FormatujNumerKonta(konto) + "\n\r" +
                (dm_->RP_Dane.ReadAsString("Ogolne", "accountAssigned") == "TAK" ? "JEST przypisane do firmy"
                                                                                   : "NIE JEST przypisane do firmy"));
}

// The states are tested again so that the save button follows the record's new state.
void TfrmPoleceniaFirmy::Zapisz()
{
    dm_->FirmyZapisz();
    UpdateFormState();
}

} // namespace qel
