/*
 * Adapts the medicine-giving template to a page inside another form: it hides the template's own
 * header, filter and closing controls, and relabels the item actions. The handlers hold no data
 * logic; they pass the work to the data module behind Dane() through Uruchom. On each state pass
 * the form first lets that module catch up with the operation, then lets the template work out its
 * states, and last decides which choice buttons are shown.
 */
#include "fFarmakoterapiaOperacji.h"

#include "GrupaZakladuFormatki.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace qel {

namespace {

// These pieces are joined into longer state lists, so each must end with a line break. This one
// opens the [FORM] section itself.
const char* const kEdycjaPozycji = "[FORM]\nCANEDIT\n!EDYCJAPOBYTU\n!EDIT\n!EDYCJAMAGAZYNU\n";
// It has no section header, so it must follow [FORM] entries and stand before [USER]; elsewhere
// its conditions would land in another section.
const char* const kApteczka = "APTECZKADOZAPISU\n!APTECZKAZADEKRETOWANA\n";

// Only P, D and Z pass through. Any other group, an empty one or no running program gives "O", so
// callers always get one of four values.
std::string GrupaPrawProgramu()
{
    TQelProgram* program = TQelProgram::Current();
    const std::string g = program ? program->OrgUnitGroup() : std::string();
    return g == "P" || g == "D" || g == "Z" ? g : "O";
}

} // namespace

TfrmFarmakoterapiaOperacji::TfrmFarmakoterapiaOperacji(QWidget* parent) : TfrmFarmakoterapiaTemplate(parent)
{
    setObjectName("TfrmFarmakoterapiaOperacji");
    setWindowTitle(QStringLiteral("Podanie leków"));
    // The form lives in its owner's page.
    actKoniec->setVisible(false);
    CloseButton()->hide();
    grPodania->hide();
    pnlFiltr->hide();
    pnlDaneNaglowka->hide();
    pnlApteczka->show();

    actPONowa->setText(QStringLiteral("Nowa"));
    actPONowa->setToolTip(QStringLiteral("Nowa pozycja podania leków"));
    actPONowa->SetActionStates(std::string("[SYSTEM]\nWIZYTADOSTEPNA\n") + kEdycjaPozycji + kApteczka + "[USER]\nNEW");
    // Dane() is called inside the handler, at the click, so the data module need not exist while
    // the form is being constructed.
    actPONowa->OnExecute = [this](TQelAction&) { Uruchom([this] { Dane()->NowaPozycja(); }); };
    // Saving and deleting an item run their own transaction (the item with
    // its stock movement and the record's cost), before the action's own.
    actPOZapisz->setText(QStringLiteral("Zapisz"));
    actPOZapisz->setToolTip(QStringLiteral("Zapisz zmiany"));
    actPOZapisz->SetActionStates("[FORM]\nEDYCJAPOZYCJAOBROTU\n[USER]\nEDIT");
    actPOZapisz->BeforeTransaction = [this](TQelDBAction&) { Uruchom([this] { Dane()->ZapiszPozycje(); }); };
    actPOAnuluj->setText(QStringLiteral("Anuluj"));
    actPOAnuluj->setToolTip(QStringLiteral("Anuluj zmiany"));
    actPOAnuluj->SetActionStates("[FORM]\nEDYCJAPOZYCJAOBROTU");
    actPOAnuluj->OnExecute = [this](TQelAction&) { Uruchom([this] { Dane()->AnulujPozycje(); }); };
    actPOUsun->setText(QStringLiteral("Usuń"));
    actPOUsun->setToolTip(QStringLiteral("Usuń pozycję podania leków"));
    actPOUsun->SetActionStates(std::string("[SYSTEM]\nWIZYTADOSTEPNA\n") + kEdycjaPozycji + "JESTPOZYCJAOBROTU\n" +
                               kApteczka + "[USER]\nNEW");
    actPOUsun->BeforeTransaction = [this](TQelDBAction&) { Uruchom([this] { Dane()->UsunPozycje(); }); };
    actOMCanEdit->SetActionStates(std::string("[FORM]\nCANEDIT\n!EDYCJAPOZYCJAOBROTU\n!EDYCJAPOBYTU\n") + kApteczka +
                                  "[USER]\nEDIT");
    actPOCanEdit->SetActionStates(std::string("[FORM]\nCANEDIT\n!EDYCJAOBROTMAGAZYNU\nJESTPOZYCJAOBROTU\n"
                                              "!EDYCJAPOBYTU\n!EDYCJAPODANIA\n") +
                                  kApteczka + "[USER]\nEDIT");
    // The item panel is tied to this action by read-only alone, not by visibility or enabling, so
    // an item that may not be edited can still be read.
    actPOCanEdit->SetAlterReadOnly(true);
    actPOCanEdit->SetAlterVisible(false);
    actPOCanEdit->SetAlterEnabled(false);
    actPOCanEdit->LinkControl(pnlPozycja);

    connect(btnApteczka, &QToolButton::clicked, this, [this] {
        Uruchom([this] {
            FormRef<TqelForm> seek;
            FormOptions o;
            o.modal = true;
            o.args = {std::string("B")};
            // A cancelled choice or a key of zero or less leaves the present kit unchanged.
            if (ExecuteFormByName("TskZaklady", seek, o, "Apteczka") && SeekResultKey() > 0)
                ApteczkaWybrana(SeekResultKey());
        });
    });
    connect(btnApteczkaCzysc, &QToolButton::clicked, this, [this] { Uruchom([this] { Dane()->WyczyscApteczke(); }); });
    connect(btnLek, &QToolButton::clicked, this, [this] { Uruchom([this] { Dane()->ZmianaPartii(); }); });
}

void TfrmFarmakoterapiaOperacji::SetUserRights(const UserRightsRequest& request)
{
    // Until the form is installed, the group is stored in the action list first and the request is
    // then adapted with that same list. Later requests go to the template unchanged.
    if (!Installed()) {
        ZapiszGrupeZakladu(*ActionList(), GrupaPrawProgramu());
        TfrmFarmakoterapiaTemplate::SetUserRights(PrawaGrupyZakladu(*ActionList(), request));
        return;
    }
    TfrmFarmakoterapiaTemplate::SetUserRights(request);
}

void TfrmFarmakoterapiaOperacji::Install()
{
    TfrmFarmakoterapiaTemplate::Install();
}

void TfrmFarmakoterapiaOperacji::ApteczkaWybrana(std::int64_t zaklad)
{
    Uruchom([&] { Dane()->WyborApteczki(zaklad); });
}

void TfrmFarmakoterapiaOperacji::ActionListQelTestForm()
{
    // The record may have changed the operation's date or kit meanwhile.
    if (Dane()) {
        // An error here is shown and goes no further, so the states and buttons below are still
        // worked out.
        try {
            Dane()->ZmianaOperacji();
        } catch (const std::exception& e) {
            ErrorMessage(e.what());
        }
    }
    TfrmFarmakoterapiaTemplate::ActionListQelTestForm();
    SetSystemState("WIZYTADOSTEPNA", true);
    SetFormState("CANEDIT", canEdit_);
    if (!Dane())
        return;
    const StanyFarmakoterapii s = Dane()->Stany();
    // The kit can be chosen or cleared only while there is no item. Once one exists, wybor is
    // false and both buttons disappear, whatever canEdit_ says.
    const bool wybor = !s.JESTPOZYCJAOBROTU && canEdit_ && !s.EDYCJAPOBYTU;
    btnApteczka->setVisible(wybor);
    TQelClientDataSet& h = Dane()->dmHistoriaFarmakoterapii().Historia;
    // The open and empty checks must precede the field read; a kit counts as chosen only with a
    // key above zero.
    const bool apteczka = h.Active() && !h.IsEmpty() && h.FieldByName("APTECZKA").AsInteger() > 0;
    btnApteczkaCzysc->setVisible(wybor && apteczka);
    // The medicine button needs a new item as well as an editable panel, so for an existing item
    // it stays hidden.
    btnLek->setVisible(actPOCanEdit->isEnabled() && s.NOWAPOZYCJAOBROTU);
}

} // namespace qel
