/*
 * Builds the firm window's commands and keeps the windows they open. The constructor gives each
 * command a state list, which says when it may run, and a closure that does the work; most
 * closures reach the firm module through a helper that asks for it anew at each use. A cancelled
 * date is signalled with SilentAbort, which the common wrapper swallows, so the command ends
 * quietly. The history and unit windows are released both when the form's memory is saved and when
 * the form is destroyed.
 */
#include "fFirmy.h"

#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelIdentyfikatory.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dFirmy.h"
#include "tXML.h"

#include <QInputDialog>
#include <QLineEdit>

namespace qel {

TfrmFirmy::TfrmFirmy(QWidget* parent) : TfrmFirmyTemplate(parent)
{
    setObjectName("frmFirmy");
    setWindowTitle(QStringLiteral("Kartoteka firm"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "KARTOTEKI");
    p.WriteAsString("USERRIGHTS", "PRAWO", "FIRMY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");

    // The two register commands change the firm, so they ask for CANEDIT and the user's EDIT
    // right; the first also waits for JESTNIP, the second for JESTREGON.
    actDaneRegon = Komenda(QStringLiteral("Dane z rejestru REGON"), "btnDaneRegon",
                           "[FORM]\nISDATA\nCANEDIT\nJESTNIP\n[USER]\nEDIT", [this] { PobierzDaneRegon(); });
    actPelneDaneRegon = Komenda(QStringLiteral("Pełne dane z rejestru REGON"), "btnPelneDaneRegon",
                                "[FORM]\nISDATA\nCANEDIT\nJESTREGON\n[USER]\nEDIT",
                                [this] { PobierzDanePelnyRegon(); });
    // Commands with this list run on a record outside editing, so the NIP and the account they
    // read are not half-typed.
    const char* poZapisie = "[FORM]\nISDATA\n!EDIT";
    // A date of 0 means the choice was cancelled; the exception leaves the whole command, so no
    // check is made without a date.
    auto wybierzDate = [] {
        const TDateTime d = ChooseDate(Today(), Today());
        if (d == 0)
            throw SilentAbort();
        return d;
    };
    auto firmy = [this]() -> TdmFirmy& { return *dmFirmy(); };
    actSprawdzenieNip = Komenda(QStringLiteral("Sprawdzenie statusu VAT"), "btnSprawdzenieNip", poZapisie, [firmy] {
        InfoMessage(firmy().SprawdzenieNIPNaDzis(firmy().Firmy.FieldByName("NIP").AsString()));
    });
    actSprawdzenieNipNaDzien =
        Komenda(QStringLiteral("Sprawdzenie statusu VAT na dzień"), "btnSprawdzenieNipNaDzien", poZapisie, [firmy] {
            const std::string answer = firmy().SprawdzenieNIPNaDzien(firmy().Firmy.FieldByName("NIP").AsString());
            if (!answer.empty())
                InfoMessage(answer);
        });
    actPrzegladarka = Komenda(QStringLiteral("Sprawdzenie w przeglądarce"), "btnPrzegladarka", poZapisie, [firmy] {
        // The NIP is tested after the clean-up, so one that ends up empty is refused before the
        // page opens.
        const std::string nip = UsunKreskiISpacje(firmy().Firmy.FieldByName("NIP").AsString());
        if (nip.empty())
            throw Error("Nie podano NIP");
        PokazWPrzegladarce(firmy().Uslugi().VatPayerPage + "?link=NIP&;", nip, "");
    });
    actPodatnik = Komenda(QStringLiteral("Konta bankowe z wykazu podatników"), "btnPodatnik", poZapisie,
                          [this, firmy, wybierzDate] {
                              // The date is evaluated before the call, so cancelling it leaves
                              // both the query and the state update undone.
                              PodatnikNIP(firmy(), wybierzDate(), this);
                              UpdateFormState();
                          });
    actKonto = Komenda(QStringLiteral("Sprawdzenie konta bankowego"), "btnKonto", poZapisie, [this, firmy, wybierzDate] {
        bool ok = false;
        const QString konto = QInputDialog::getText(this, QStringLiteral("Sprawdzenie konta bankowego"),
                                                    QStringLiteral("Numer konta"), QLineEdit::Normal,
                                                    Qs(firmy().Firmy.FieldByName("KONTO").AsString()), &ok);
        // Cancel returns before the date is asked for. The firm's own account is only the text
        // offered; another number may be typed.
        if (!ok)
            return;
        const TDateTime data = wybierzDate();
        TdmFirmy& f = firmy();
        // The call leaves its answer in RP_Dane, so the message is built after it. Only TAK counts
        // as assigned; an empty or different value gives NIE JEST.
        f.RP_NIPKonto(f.KluczFirmy(), f.Firmy.FieldByName("NIP").AsString(), data, konto.toStdString());
        InfoMessage("Konto bankowe " + FormatujNumerKonta(konto.toStdString()) + "\n\r" +
                    (f.RP_Dane.ReadAsString("Ogolne", "accountAssigned") == "TAK" ? "JEST przypisane do firmy"
                                                                                    : "NIE JEST przypisane do firmy"));
    });
    actHistoriaVat = Komenda(QStringLiteral("Historia sprawdzeń VAT"), "btnHistoriaVat", "[FORM]\nISDATA",
                             [this, firmy] {
                                 FormOptions options;
                                 options.args = {Arg(static_cast<int>(firmy().KluczFirmy())),
                                                 Arg(firmy().Firmy.FieldByName("NazwaIAdres").AsString())};
                                 options.masterForm = this;
                                 ExecuteForm(skTestyVat, options);
                             });
    actHistoriaKont = Komenda(QStringLiteral("Historia sprawdzeń kont bankowych"), "btnHistoriaKont",
                              "[FORM]\nISDATA", [this, firmy] {
                                  // Made here and not left to ExecuteForm, because SetFirmy needs
                                  // an existing window before it opens. The module is set again at
                                  // each opening.
                                  if (!skTestyKont)
                                      skTestyKont = new TskTestyKont();
                                  skTestyKont->SetFirmy(&firmy());
                                  FormOptions options;
                                  options.args = {Arg(static_cast<int>(firmy().KluczFirmy())),
                                                  Arg(firmy().Firmy.FieldByName("NazwaIAdres").AsString())};
                                  options.masterForm = this;
                                  ExecuteForm(skTestyKont, options);
                              });
    actJednostki = Komenda(QStringLiteral("Jednostki firmy"), "btnJednostki", poZapisie, [this, firmy] {
        FormOptions options;
        options.args = {Arg(static_cast<int>(firmy().KluczFirmy())), Arg(firmy().Firmy.FieldByName("NAZWA").AsString()),
                        Arg(true)};
        options.masterForm = this;
        ExecuteForm(skJednFirm, options);
    });
}

// An empty reference yields null, and deleting null does nothing, so windows that were never
// opened need no test.
TfrmFirmy::~TfrmFirmy()
{
    // The windows that show this form's module go before it.
    delete skTestyKont.data();
    delete skTestyVat.data();
    delete skJednFirm.data();
}

// The work is copied into the action and runs after the constructor has ended, so it must hold its
// helpers by value, as firmy and wybierzDate are held. Only SilentAbort is caught; other errors
// pass on to the caller.
TQelAction* TfrmFirmy::Komenda(const QString& caption, const char* name, const char* states,
                               std::function<void()> work)
{
    auto* action = new TQelAction(caption, ActionList());
    action->SetActionStates(states);
    action->OnExecute = [work](TQelAction&) {
        try {
            work();
        } catch (const SilentAbort&) {
        }
    };
    Polecenie(action, name);
    return action;
}

// The child windows go first because they show data of this form's module; the template's own step
// comes last.
void TfrmFirmy::SaveFormMemory()
{
    ReleaseForm(skTestyKont);
    ReleaseForm(skTestyVat);
    ReleaseForm(skJednFirm);
    TfrmFirmyTemplate::SaveFormMemory();
}

} // namespace qel
