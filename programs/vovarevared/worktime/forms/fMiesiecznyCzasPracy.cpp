/*
 * Extends the template's month page with visit slots, portal marks and the generation or removal
 * of a month. The constructor adds fields and actions while nothing is bound; InstalacjaWariantu
 * later binds the fields to dm_->Dyzur. The services offered for a duty are worked out again from
 * dm_->SpecjalnosciDoktora when the month is opened, another duty becomes current, its unit is
 * picked or the portal link tells of a change. Long work runs through Praca, whose flag praca_
 * becomes the form state PRACA, and actions listing !PRACA are off meanwhile.
 */
#include "fMiesiecznyCzasPracy.h"

#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMenuItems.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dCzasPracy.h"
#include "dPublikacjaPortali.h"
#include "dZlecenia.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

#include <algorithm>

namespace qel {

namespace {

// Asked second, after the question about creating the schedule, when SaSwietaOd returns false for
// the chosen month; a no stops the generation.
constexpr const char* kBrakSwiat =
    "Brak definicji świąt na bieżący miesiąc i następne\n\rMoże to spowodować wygenerowanie harmonogramu w dni "
    "wolne\n\rCzy kontynuować generowanie harmonogramu na podstawie kalendarza ?";

} // namespace

// The template's constructor runs first and adds !PRACA to the states of each action it makes, so
// its commands too are off while this page works. Zbuduj and ZbudujAkcje can then rely on the
// template's menu, editor and actions being there.
TfrmMiesiecznyCzasPracyLekPiel::TfrmMiesiecznyCzasPracyLekPiel(QWidget* parent)
    : TfrmMiesiecznyCzasPracyTemplate(parent, "!PRACA")
{
    setObjectName("frmMiesiecznyCzasPracyLekPiel");
    setWindowTitle(QStringLiteral("Miesięczny czas pracy"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "MEDYCYNA");
    p.WriteAsString("USERRIGHTS", "PRAWO", "GRAFIKI");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "");
    // Without a running program the flag keeps its default false, and the online portal's marks
    // and commands are hidden at Install.
    if (TQelProgram* program = TQelProgram::Current())
        WPortalu = program->WPortalu();
    // Zbuduj has to come first: ZbudujAkcje links usluga_ to an action, so the combo box must
    // exist by then.
    Zbuduj();
    ZbudujAkcje();
}

// This body runs before the template's destructor, so the fields added here let go of dm_->Dyzur
// while dm_ still exists. publikacja_ was built on dm_.get() and is dropped here for the same
// reason.
TfrmMiesiecznyCzasPracyLekPiel::~TfrmMiesiecznyCzasPracyLekPiel()
{
    for (TQelDBComboBox* c : {zaokraglenie_, usluga_})
        c->SetDataSource(nullptr, "");
    for (TQelDBCheckBox* c : {doPortalu_, wideo_})
        c->SetDataSource(nullptr, "");
    dm_->dmZnanyLekarz = nullptr;
    publikacja_.reset();
}

// Adds to the editor columns the template has laid out. PoleEdytora links its fields to actEdycja_
// by itself, because that action exists by now; the boxes made directly need the loop at the end.
void TfrmMiesiecznyCzasPracyLekPiel::Zbuduj()
{
    blokujNowe_ = new QCheckBox(QStringLiteral("Blokuj nowe"), menuBoczne_);
    blokujNowe_->setObjectName("cbBlokujNowe");
    // The group is found by the object name the template gives it, so the two names must change
    // together: findChild returns null for an unknown name.
    menuBoczne_->findChild<QGroupBox*>("gbHarmonogram")->layout()->addWidget(blokujNowe_);

    // The booking portal's service of the duty, from the unit's services.
    usluga_ = new TQelDBComboBox(edytor_);
    usluga_->setObjectName("cbZnanyLekarz");
    etUslugi_ = new QLabel(QStringLiteral("Znany lekarz"), edytor_);
    etUslugi_->setBuddy(usluga_);
    srodekEdytora_->addRow(etUslugi_, usluga_);
    // The visit slots.
    PoleEdytora(prawaEdytora_, "edLimitW", "Czas wizyty [min]", "LIMIT_W");
    PoleEdytora(prawaEdytora_, "edJednorazowo", "Jednorazowo", "JEDNORAZOWO");
    PoleEdytora(prawaEdytora_, "edLpStart", "Pocz.numer", "LP_START");
    zaokraglenie_ = new TQelDBComboBox(edytor_);
    zaokraglenie_->setObjectName("cbZaokraglenie");
    // Each entry is value=caption, so choosing "15 min" stands for the value 15 of
    // ZAOKRAGLENIEMINUT.
    zaokraglenie_->SetLocalDictionary({"10=10 min", "15=15 min", "20=20 min", "30=30 min", "60=60 min"});
    prawaEdytora_->addRow(QStringLiteral("Zaokrąglij do"), zaokraglenie_);
    // The online portal's marks, shown only where the clinic works with it.
    auto* znaczniki = new QHBoxLayout;
    doPortalu_ = new TQelDBCheckBox(edytor_);
    doPortalu_->setObjectName("cbDoPortalu");
    doPortalu_->SetCaption("Do portalu telemedycznego");
    wideo_ = new TQelDBCheckBox(edytor_);
    wideo_->setObjectName("cbVideo");
    wideo_->SetCaption("Wideo konsultacje");
    znaczniki->addWidget(doPortalu_);
    znaczniki->addWidget(wideo_);
    znaczniki->addStretch(1);
    prawaEdytora_->addRow(znaczniki);
    // usluga_ is not in this list: ZbudujAkcje links it to actUsluga, which also asks that
    // BLOKADAZL be off.
    for (QWidget* w : std::initializer_list<QWidget*>{zaokraglenie_, doPortalu_, wideo_})
        actEdycja_->LinkControl(w);
}

// Runs krok with praca_ set, which makes Zajety() true and sets the state PRACA. UpdateFormState
// is needed after each change of the flag, as the flag alone switches no control. An exception
// from krok is passed on after the flag and the cursor are put back, so the caller's transaction
// or message still sees the failure; the method returns true or not at all.
bool TfrmMiesiecznyCzasPracyLekPiel::Praca(const std::function<void()>& krok)
{
    praca_ = true;
    UpdateFormState();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the disabled controls and the wait cursor be painted before krok holds up the event
    // loop. Waiting clicks are handled here as well, so the flag must be set and the states
    // recomputed before this call.
    QApplication::processEvents();
    try {
        krok();
    } catch (...) {
        // Override cursors form a stack, so each path takes off exactly the one set above.
        QApplication::restoreOverrideCursor();
        praca_ = false;
        UpdateFormState();
        throw;
    }
    QApplication::restoreOverrideCursor();
    praca_ = false;
    UpdateFormState();
    return true;
}

// Gives the template's two month actions their work, narrows the states of actDyzurUsun and makes
// the portal actions. ZbudujPublikacje has to run after those are made, since it sets their
// OnExecute, and after the block actions have their InsideTransaction, since it wraps it.
void TfrmMiesiecznyCzasPracyLekPiel::ZbudujAkcje()
{
    TQelActionList* lista = ActionList();
    // Unlike the template's helper of the same name this one adds no condition to the states, so
    // !PRACA must be written out in each text given to it.
    auto zwykla = [&](const char* tytul, const char* nazwa, const char* stany) {
        auto* a = new TQelAction(QString::fromUtf8(tytul), lista);
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        return a;
    };

    // The month's generation and removal.
    actHarmonogramUtworz->setVisible(true);
    actHarmonogramUsun->setVisible(true);
    // A no to either question throws SilentAbort, so the generation in InsideTransaction is not
    // reached. The holidays are looked up only after the first yes.
    actHarmonogramUtworz->BeforeTransaction = [this](TQelDBAction&) {
        if (!AskYesNo("Czy utworzyć miesięczny harmonogram pracy ?"))
            throw SilentAbort();
        if (!dm_->SaSwietaOd(Rok(), Miesiac()) && !AskYesNo(kBrakSwiat))
            throw SilentAbort();
    };
    // The month's slots go to the booking portal once it is stored.
    actHarmonogramUtworz->InsideTransaction = [this](TQelDBAction&) {
        Praca([this] { dm_->DyzurUtworzMiesiac(kluczOsoby_, 0, Rok(), Miesiac(), blokujNowe_->isChecked()); });
    };
    // Joins the portal's errors with the duties that were left out, one line each: a duty of 5
    // March 2024 from 8 to 12 reads "05-03-2024 08:00 - 12:00 -> " and its reason. In these
    // formats nn is the minutes, as mm is the month. With both lists empty no window is shown.
    actHarmonogramUtworz->AfterCommit = [this](TQelDBAction&) {
        std::vector<std::string> linie = dm_->BledyZnanegoLekarza;
        for (const TdmCzasPracy::PominietyDyzur& p : dm_->PominieteDyzury)
            linie.push_back(FormatDateTime("dd-mm-yyyy hh:nn", p.Od) + " - " + FormatDateTime("hh:nn", p.Do) +
                            " -> " + p.Powod);
        if (!linie.empty()) {
            ShowInfoOptions o;
            o.caption = "Błędy zapisu do Znanego Lekarza";
            o.onlyOK = true;
            ShowInfo(JoinStrings(linie, "\n"), o);
        }
        UpdateFormState();
    };
    // The month's check runs only after the yes, and before the removal starts in
    // InsideTransaction.
    actHarmonogramUsun->BeforeTransaction = [this](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć miesięczny harmonogram pracy ?"))
            throw SilentAbort();
        dm_->SprawdzUsuniecieMiesiaca();
    };
    actHarmonogramUsun->InsideTransaction = [this](TQelDBAction&) { Praca([this] { dm_->DyzurUsunMiesiac(); }); };

    // A duty sent to the online portal stays.
    actDyzurUsun->SetActionStates("[FORM]\nJESTOSOBA\nJESTDYZUR\nUSUN\n!EDIT\n!WPORTALU\n!PRACA\n[USER]\nNEW");

    // The publication of the duties to the online portal and the booking
    // portal; their work is wired by ZbudujPublikacje.
    const char* biezacy = "[FORM]\n!PRACA\n!EDIT\nJESTDYZUR\nDOPORTALU";
    actDoPortaluBiezacy = zwykla("Eksport do portalu telemedycznego bieżącej pozycji", "actDoPortaluBiezacy", biezacy);
    // The block and the removal need a duty that is already on the portal, so they ask for
    // WPORTALU beside DOPORTALU; the export asks for the mark alone.
    actBlokadaWPortaluBiezacy = zwykla("Eksport do portalu telemedycznego danych o blokadzie bieżącej pozycji",
                                       "actBlokadaWPortaluBiezacy",
                                       "[FORM]\n!PRACA\n!EDIT\nJESTDYZUR\nDOPORTALU\nWPORTALU");
    actZPortaluBiezacy = zwykla("Usunięcie z portalu telemedycznego bieżącej pozycji", "actZPortaluBiezacy",
                                "[FORM]\n!PRACA\n!EDIT\nJESTDYZUR\nDOPORTALU\nWPORTALU");
    // JESTDYZUR here means that the month has duties. The mark of the current duty is not asked
    // for, because these commands work on the whole month.
    const char* miesiacPortalu = "[FORM]\n!PRACA\n!EDIT\nJESTDYZUR";
    actDoPortaluMiesiac = zwykla("Eksport do portalu telemedycznego harmonogramu miesięcznego", "actDoPortaluMiesiac",
                                 miesiacPortalu);
    actBlokadaWPortaluMiesiac = zwykla("Eksport do portalu telemedycznego danych o blokadzie za miesiąc",
                                       "actBlokadaWPortaluMiesiac", miesiacPortalu);
    actZPortaluMiesiac = zwykla("Usunięcie z portalu telemedycznego harmonogramu miesięcznego", "actZPortaluMiesiac",
                                miesiacPortalu);
    actRezerwacjeDoZL = zwykla("Wyślij rezerwacje dyżuru do ZL", "actRezerwacjeDoZL", "[FORM]\n!PRACA");
    actUsunZNL = zwykla("Usuń ze Znanego Lekarza opis dyżuru", "actUsunZNL",
                        "[FORM]\nJESTDYZUR\nJESTOSOBA\n!EDIT\n!PRACA\nZNANYLEKARZ\n[USER]\nEDIT");
    const char* miesiacZL = "[FORM]\nJESTDYZUR\nJESTOSOBA\n!EDIT\n!PRACA\n[USER]\nEDIT";
    actUsunMiesiacZNL = zwykla("Usuń grafiki w Znanym Lekarzu za miesiac", "actUsunMiesiacZNL", miesiacZL);
    actNieobecnosciZNL = zwykla("Usuń grafiki w Znanym Lekarzu za czas nieobecności", "actNieobecnosciZNL", miesiacZL);
    ZbudujPublikacje();

    menu_->addSeparator();
    AddActionMenuItem(menu_, actDoPortaluBiezacy, actDoPortaluBiezacy->text());
    AddActionMenuItem(menu_, actZPortaluBiezacy, actZPortaluBiezacy->text());
    menu_->addSeparator();
    AddActionMenuItem(menu_, actDoPortaluMiesiac, actDoPortaluMiesiac->text());
    AddActionMenuItem(menu_, actZPortaluMiesiac, actZPortaluMiesiac->text());
    menu_->addSeparator();
    for (TQelAction* a : {actRezerwacjeDoZL, actUsunZNL, actUsunMiesiacZNL, actNieobecnosciZNL})
        AddActionMenuItem(menu_, a, a->text());
    // The service may be changed until the duty was published with it.
    auto* usluga = zwykla("", "actUsluga", "[FORM]\nJESTDYZUR\n!BLOKADAZL\n!PRACA\n[USER]\nEDIT");
    usluga->SetAlterReadOnly(true);
    usluga->LinkControl(usluga_);
}

// Called once, from the template's first Install and before the month is opened, so the fields are
// bound when the first duties arrive. The template binds only rodzaj_ and the fields made by
// PoleEdytora; those made directly in this class are bound here.
void TfrmMiesiecznyCzasPracyLekPiel::InstalacjaWariantu()
{
    zaokraglenie_->SetDataSource(&dm_->Dyzur, "ZAOKRAGLENIEMINUT");
    usluga_->SetDataSource(&dm_->Dyzur, "ZNANYLEKARZ");
    doPortalu_->SetDataSource(&dm_->Dyzur, "DOPORTALU");
    wideo_->SetDataSource(&dm_->Dyzur, "VIDEO_LIVI");
    // WPortalu is turned into visibility here alone, so changing it after the first Install would
    // not show or hide the marks and commands.
    doPortalu_->setVisible(WPortalu);
    wideo_->setVisible(WPortalu);
    for (TQelAction* a : {actDoPortaluBiezacy, actZPortaluBiezacy, actDoPortaluMiesiac, actZPortaluMiesiac})
        a->setVisible(WPortalu);
    // The block commands are run by the block actions, not from the menu.
    actBlokadaWPortaluBiezacy->setVisible(false);
    actBlokadaWPortaluMiesiac->setVisible(false);
    publikacja_->WPortalu = WPortalu;
    praca_ = false;
    // Without a person the page starts with neither the side menu nor the close button.
    // SetKluczOsoby brings the menu back for a key above 0; the button stays hidden.
    if (kluczOsoby_ <= 0) {
        menuBoczne_->hide();
        if (CloseButton())
            CloseButton()->hide();
    }
}

// The parameter is ignored because a new period, a refresh and a change of person all need the
// same full reading. Without a person the duties are cleared, so that those of the previous one do
// not stay on view. The services come after the opening, as they depend on the unit of the duty
// then current.
void TfrmMiesiecznyCzasPracyLekPiel::OtwarcieMiesiaca(bool)
{
    if (kluczOsoby_ > 0)
        dm_->DyzurOtwarcie(kluczOsoby_, 0, Rok(), Miesiac());
    else
        dm_->DyzurWyczysc();
    UslugiZakladu();
    UpdateFormState();
}

// The template stores the key first, since OtwarcieMiesiaca reads kluczOsoby_; in the other order
// the previous person's month would be opened again.
void TfrmMiesiecznyCzasPracyLekPiel::SetKluczOsoby(std::int64_t klucz)
{
    TfrmMiesiecznyCzasPracyTemplate::SetKluczOsoby(klucz);
    menuBoczne_->setVisible(klucz > 0);
    OtwarcieMiesiaca(false);
}

// Reached after a scroll, after a new duty was appended and after a unit was picked: each can
// change ZAKLAD, which decides the services on offer.
void TfrmMiesiecznyCzasPracyLekPiel::PoZmianieDyzuru()
{
    UslugiZakladu();
}

// Hands the lent link to the data module and the publication module as well; null takes it away
// from all three. The notice is withdrawn from the old link first, so that a link no longer in use
// does not call this page.
void TfrmMiesiecznyCzasPracyLekPiel::UstawZnanyLekarz(TdmZnanyLekarz* znl)
{
    if (znl_)
        znl_->WyrejestrujPowiadamianie(this);
    znl_ = znl;
    dm_->dmZnanyLekarz = znl;
    publikacja_->ZnanyLekarz = znl;
    // Reads znl_ when it is called, so one function serves the later notices, the first reading
    // below and the case without a link, where the services become empty and their combo box and
    // column are hidden.
    auto czytaj = [this] {
        dm_->SpecjalnosciDoktora = znl_ ? znl_->SpecjalnosciDoktora : std::string();
        UslugiZakladu();
        UpdateFormState();
    };
    if (znl_)
        znl_->RejestrujPowiadamianie(this, czytaj);
    czytaj();
}

// SpecjalnosciDoktora holds one section for each unit, named by the unit's key, with lines
// service=caption. For ZAKLAD 7 the section "7" is taken, and its line "12=Konsultacja" offers
// service 12. Without services, a duty or a section for the unit the list is empty.
void TfrmMiesiecznyCzasPracyLekPiel::UslugiZakladu()
{
    std::vector<std::string> linie;
    if (!dm_->SpecjalnosciDoktora.empty() && JestDyzur()) {
        const TQelParamList uslugi(dm_->SpecjalnosciDoktora);
        const std::string zaklad = std::to_string(dm_->Dyzur.FieldByName("ZAKLAD").AsInteger());
        if (const ParamSection* s = uslugi.FindSection(zaklad))
            linie = s->Lines();
        // A service the new unit does not offer is cleared.
        if (Editing(dm_->Dyzur)) {
            const std::string usluga = std::to_string(dm_->Dyzur.FieldByName("ZNANYLEKARZ").AsInteger());
            const bool jest = std::any_of(linie.begin(), linie.end(), [&](const std::string& l) {
                return l.substr(0, l.find('=')) == usluga;
            });
            // Clearing happens only in an edit; a duty that is just viewed keeps its stored
            // service even if the unit no longer offers it. The value 0 means no service and needs
            // no clearing.
            if (!jest && dm_->Dyzur.FieldByName("ZNANYLEKARZ").AsInteger() > 0)
                dm_->Dyzur.FieldByName("ZNANYLEKARZ").Clear();
        }
    }
    // Set also when empty, or the services of the previous duty's unit would stay on offer.
    usluga_->SetLocalDictionary(linie);
}

// Called by the template each time it computes the form states; the names set here are the ones
// the state texts in ZbudujAkcje ask for. The test of jest comes first in each condition, so no
// field is read without a duty.
void TfrmMiesiecznyCzasPracyLekPiel::StanyWariantu()
{
    TQelClientDataSet& ds = dm_->Dyzur;
    const bool jest = JestDyzur();
    const bool edycja = ds.Active() && Editing(ds);
    SetFormState("PRACA", praca_);
    SetFormState("DOPORTALU", jest && Trim(ds.FieldByName("DOPORTALU").AsString()) == "T");
    SetFormState("WPORTALU", jest && ds.FieldByName("WPORTALU").AsInteger() > 0);
    SetFormState("ZNANYLEKARZ", jest && ds.FieldByName("ZNANYLEKARZ").AsInteger() > 0);
    // In an edit the lock goes by the service kept in DyzurZnanyLekarzBefore, not by the field. If
    // that is 0 and the user picks 12, the combo box stays open and the choice can still be
    // changed; going by the field would lock it at the first pick.
    SetFormState("BLOKADAZL", edycja ? dm_->DyzurZnanyLekarzBefore > 0
                                     : jest && ds.FieldByName("ZNANYLEKARZ").AsInteger() > 0);
    const bool uslugi = !dm_->SpecjalnosciDoktora.empty();
    const int zl = dyzury_->ColumnByFieldName("OpisDlaZL");
    if (zl >= 0)
        dyzury_->setColumnHidden(zl, !uslugi);
    // isVisibleTo gives the combo box's own setting even while the editor is not on screen;
    // isVisible would then be false and the setters would run at each state update.
    if (usluga_->isVisibleTo(edytor_) != uslugi) {
        usluga_->setVisible(uslugi);
        etUslugi_->setVisible(uslugi);
    }
}

// The test makes a second call harmless to the first registration. The factory returns a form
// without a parent, so its owner is whoever asked for it.
void ZarejestrujMiesiecznyCzasPracyLekPiel()
{
    if (!FormFactoryRegistered("TfrmMiesiecznyCzasPracyLekPiel"))
        RegisterFormFactory("TfrmMiesiecznyCzasPracyLekPiel", [] { return new TfrmMiesiecznyCzasPracyLekPiel(); });
}

} // namespace qel
