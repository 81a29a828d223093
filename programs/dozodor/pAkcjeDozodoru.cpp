// The office window's patient and visit actions: every choice of a patient or
// visit first ends the service of the current one (its questions may stop
// it), then makes the new one current through the office session object;
// the docked forms follow through the shared datasets.
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "fDozodor.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "sPobytyDozodoru.h"
#include "sZleceniaDozodoru.h"
#include "sPobytyPacjenta.h"
#include "sPobytyStatystyki.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

namespace {

// The office's order list and its look-ups come with the orders subsystem.
constexpr const char* kZleceniaSkierowania = "Zlecenia, skierowania";
// The office's look-up of earlier visits belongs to the stays subsystem.
constexpr const char* kPoprzednieWizyty = "Poprzednie wizyty w gabinecie";

// Leaving the edit empties it; Enter without shift keys searches.
class WyszukiwanieWEdycji : public QObject {
public:
    // The edit is the Qt parent and also the watched object, so the filter lives as long as the
    // edit does and edit_ cannot outlast its target.
    WyszukiwanieWEdycji(QLineEdit* edit, std::function<void(const std::string&)> szukaj)
        : QObject(edit), edit_(edit), szukaj_(std::move(szukaj))
    {
        edit->installEventFilter(this);
    }
    // Returning true swallows the event, returning false hands it on to the edit. Everything but a
    // plain Enter is handed on, so typing and focus changes keep their normal effect.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != edit_)
            return false;
        if (event->type() == QEvent::FocusOut) {
            edit_->clear();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // Masking with Shift, Ctrl and Alt leaves other flags out of the test. Enter on the
            // numeric keypad carries Qt::KeypadModifier, and comparing the whole modifier set with
            // NoModifier would reject it.
            const auto shifts = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            if (enter && shifts == Qt::NoModifier) {
                const std::string tekst = Trim(edit_->text().toStdString());
                if (!tekst.empty()) {
                    // Qt does not support exceptions that leave an event handler. A search that
                    // throws, as SzukajWgNumeru does for an unknown number, must therefore be
                    // caught and reported here.
                    try {
                        szukaj_(tekst);
                    } catch (const std::exception& e) {
                        HandleException(e);
                    }
                }
                // A plain Enter is consumed even when the trimmed text is empty; in that case
                // nothing is searched and the key goes no further.
                return true;
            }
        }
        return false;
    }

private:
    QLineEdit* edit_;
    std::function<void(const std::string&)> szukaj_;
};

} // namespace

void PodlaczWyszukiwanie(QLineEdit* edit, std::function<void(const std::string&)> szukaj)
{
    // No pointer is kept because the constructor makes the edit the owner of the filter. The
    // filter is deleted together with the edit.
    new WyszukiwanieWEdycji(edit, std::move(szukaj));
}

// Creates the actions for choosing patients and visits, then calls UtworzAkcjeMenu. The object
// names given here are keys: the menu and panel plans find actions by them through Akcja(), so
// renaming one means changing the plans as well.
void TprgDozodor::UtworzAkcjeOkna()
{
    TQelActionList* lista = ActionList();
    // The state text holds one name per line under the headings [SYSTEM], [FORM] and [USER]; a
    // leading "!" asks for the state to be absent, so "!EDIT" blocks the action during editing.
    auto akcja = [&](const char* tytul, const char* nazwa, const char* stany, void (TprgDozodor::*praca)()) {
        auto* a = new TQelAction(QString::fromUtf8(tytul), lista);
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        a->OnExecute = [this, praca](TQelAction&) { (this->*praca)(); };
        return a;
    };
    actNowyPacjent = akcja("&Nowy", "actNowyPacjent", "[SYSTEM]\nCONNECTED\n[FORM]\n!EDIT\nJESTDOZODOR\n[USER]\nPACJENCINEW",
                           &TprgDozodor::NowyPacjent);
    actSzukajPacjenta = akcja("&Szukaj", "actSzukajPacjenta",
                              "[SYSTEM]\nCONNECTED\n[FORM]\n!EDIT\nJESTDOZODOR\n[USER]\nPACJENCISEEK",
                              &TprgDozodor::SzukajPacjenta);
    auto* zeSzpitala = new TQelAction(QStringLiteral("Pacjent szpitala"), lista);
    zeSzpitala->setObjectName("actPacjentSzpitala");
    zeSzpitala->SetActionStates("[SYSTEM]\nCONNECTED\n[FORM]\n!EDIT\nJESTDOZODOR\n[USER]\nPACJENCISEEK");
    // The form is released after closing, so the chosen key is copied out in onSetResult and not
    // read from the form afterwards. The local variable can be captured by reference because the
    // form is modal. A key of 0 means nothing was chosen and the current patient stays.
    zeSzpitala->OnExecute = [this](TQelAction&) {
        if (!ObiektPrzychodni())
            return;
        FormRef<TskPobytyStatystyki> wybor;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.releaseAfterClose = true;
        o.paramObject = ObiektPrzychodni();
        std::int64_t pacjent = 0;
        o.onSetResult = [&pacjent](TqelForm& form) {
            if (auto* sk = qobject_cast<TskPobytyStatystyki*>(&form))
                pacjent = sk->WybranyPacjent();
        };
        ExecuteForm(wybor, o);
        if (pacjent > 0)
            PacjentSzpitalaWybrany(pacjent);
    };
    actPacjentSzpitala = zeSzpitala;
    actOsobowe = akcja("Osobowe", "actOsobowe", "[SYSTEM]\nCONNECTED\n[FORM]\nJESTPACJENT\n[USER]\nPACJENCISEEK",
                       &TprgDozodor::DaneOsobowe);
    actOsobaPrzyjmujaca = new TQelAction(QStringLiteral("Lekarz / pielęgniarka / fizjoterapeuta"), lista);
    actOsobaPrzyjmujaca->setObjectName("actOsobaPrzyjmujaca");
    actOsobaPrzyjmujaca->SetActionStates("[SYSTEM]\nCONNECTED\n[FORM]\nJESTDOZODOR");
    // The key comes from SeekResultKey(), while surname and first name are read from the current
    // row of the look-up form, which is not released after closing. If its dataset is closed or
    // empty, both names stay blank and the person is still set by key.
    actOsobaPrzyjmujaca->OnExecute = [this](TQelAction&) {
        TobjPrzychodni* obj = ObiektPrzychodni();
        if (!obj)
            return;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.args = {Arg(false), Arg(true), Arg(std::string("L")), Arg('Z'), Arg(static_cast<int>(obj->Zaklad())),
                  Arg(obj->FieldByName("NazwaDozodoru").AsString())};
        if (!ExecuteForm(skOsobyPrzyjmujace, o) || SeekResultKey() <= 0)
            return;
        TQelClientDataSet* ds = skOsobyPrzyjmujace ? skOsobyPrzyjmujace->DataSet() : nullptr;
        std::string nazwisko, imie;
        if (ds && ds->Active() && !ds->IsEmpty()) {
            nazwisko = Trim(ds->FieldByName("NAZWISKO").AsString());
            imie = Trim(ds->FieldByName("IMIE").AsString());
        }
        OsobaPrzyjmujacaWybrana(SeekResultKey(), nazwisko, imie);
    };
    // A click runs the action, and LinkControl ties the button to the action as well. Both are
    // needed, since the connection alone carries clicks and no state.
    connect(btnOsoba_, &QPushButton::clicked, actOsobaPrzyjmujaca, &QAction::trigger);
    actOsobaPrzyjmujaca->LinkControl(btnOsoba_);

    actUtworzWizyte = new TQelDBAction(QStringLiteral("Utwórz"), lista);
    actUtworzWizyte->setObjectName("actUtworzWizyte");
    actUtworzWizyte->SetActionStates("[SYSTEM]\nCONNECTED\n[FORM]\nJESTLEKARZPIEL\nJESTDOZODOR\nJESTPACJENT\n!JESTPOBYT\n"
                                     "!EDIT\n!TYLKOZREJESTRACJI\n[USER]\nNEW");
    // The answers are filled in BeforeTransaction and read in InsideTransaction. Both lambdas
    // share this one object, which lives as long as the action, and each run overwrites the
    // answers of the run before.
    auto odpowiedzi = std::make_shared<OdpowiedziProtokolu>();
    actUtworzWizyte->BeforeTransaction = [this, odpowiedzi](TQelDBAction&) {
        TobjPrzychodni* obj = ObiektPrzychodni();
        // Throwing, and not returning, ends the whole run. InsideTransaction relies on this test
        // and uses the session object directly.
        if (!obj)
            throw SilentAbort();
        // The visit protocol's questions, before the write transaction.
        *odpowiedzi = obj->PytaniaWizytyDozodoru(obj->Pacjent(), 0, 0);
    };
    actUtworzWizyte->InsideTransaction = [this, odpowiedzi](TQelDBAction&) {
        TobjPrzychodni* obj = ObiektPrzychodni();
        obj->UtworzWizyteDozodoru(obj->Pacjent(), false, 0, 0, false, odpowiedzi.get());
    };
    // States are refreshed after the commit, so the new visit counts as existing once it is really
    // stored. JESTPOBYT then disables this action.
    actUtworzWizyte->AfterCommit = [this](TQelDBAction&) { OdswiezStany(); };
    actPokazWizyte = akcja("Pokaż", "actPokazWizyte", "[SYSTEM]\nCONNECTED\n[FORM]\nJESTDOZODOR",
                           &TprgDozodor::PokazWizyte);
    actPoprzedniaWizyta = new TQelAction(QStringLiteral("Poprzednia"), lista);
    actPoprzedniaWizyta->setObjectName("actPoprzedniaWizyta");
    actPoprzedniaWizyta->SetActionStates("[SYSTEM]\nCONNECTED\n[FORM]\nJESTDOZODOR\n!EDIT");
    // Opens the look-up of visits for the current receiving person, with TylkoWlasniPacjenci
    // passed along as the last argument. The chosen row is turned into a WizytaZListy while the
    // form still exists.
    actPoprzedniaWizyta->OnExecute = [this](TQelAction&) {
        TobjPrzychodni* obj = ObiektPrzychodni();
        if (!obj)
            return;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.paramObject = obj;
        o.args = {Arg(static_cast<int>(obj->FieldByName("OsobaPrzyjmujaca").AsInteger())),
                  Arg(obj->FieldByName("NazwaOsobyPrzyjmujacej").AsString()), Arg(obj->TylkoWlasniPacjenci)};
        WizytaZListy wybrana;
        o.onSetResult = [&wybrana](TqelForm& form) {
            if (auto* sk = qobject_cast<TskPobytyDozodoru*>(&form); sk && sk->Modul())
                wybrana = WizytaBiezacegoWiersza(*sk->Modul());
        };
        ExecuteFormByName("TskPobytyDozodoru", skPobytyDozodoru, o, kPoprzednieWizyty);
        // Runs whatever the look-up returned: if the callback found no suitable form or module,
        // WizytaWybrana receives the structure as it was constructed.
        WizytaWybrana(wybrana);
    };
    actZRejestracji = new TQelAction(QStringLiteral("Zlecenia"), lista);
    actZRejestracji->setObjectName("actZRejestracji");
    actZRejestracji->setToolTip(QStringLiteral("Wykaz zaplanowanych wizyt"));
    actZRejestracji->SetActionStates("[SYSTEM]\nCONNECTED\n[FORM]\nJESTDOZODOR\n!EDIT");
    actZRejestracji->OnExecute = [this](TQelAction&) {
        TobjPrzychodni* obj = ObiektPrzychodni();
        if (!obj)
            return;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        // The admission date is cast to int, which keeps the day and drops the time: 45000.75
        // becomes 45000. The group is sent as an empty string when the units' dataset is closed or
        // has no row.
        o.args = {Arg(static_cast<int>(obj->Zaklad())),
                  Arg(static_cast<int>(obj->FieldByName("DataPrzyjecia").AsDateTime())),
                  Arg(static_cast<int>(obj->FieldByName("OsobaPrzyjmujaca").AsInteger())),
                  Arg(obj->FieldByName("NazwaOsobyPrzyjmujacej").AsString()),
                  Arg(obj->dmZaklady() && obj->dmZaklady()->Zaklady.Active() && !obj->dmZaklady()->Zaklady.IsEmpty()
                          ? Trim(obj->dmZaklady()->Zaklady.FieldByName("GRUPA").AsString())
                          : std::string()),
                  Arg(obj->TylkoWlasniPacjenci)};
        // The chosen order with the look-up's choice for a booking whose
        // patient is not registered yet.
        ZlecenieZListy wybrane;
        // Copies the row while the form is at hand. KLUCZ is read as a required field; the rest go
        // through the IfPresent readers, so a list without the portal's columns can still be used.
        // With a closed or empty dataset nothing is copied.
        o.onSetResult = [&wybrane](TqelForm& form) {
            auto* sk = qobject_cast<TskZleceniaDozodoru*>(&form);
            TQelClientDataSet* ds = sk ? sk->DataSet() : nullptr;
            if (!ds || !ds->Active() || ds->IsEmpty())
                return;
            wybrane.klucz = FieldInt(*ds, "KLUCZ");
            wybrane.pacjent = FieldIntIfPresent(*ds, "PACJENT");
            wybrane.naKiedy = FieldDateIfPresent(*ds, "NA_KIEDY");
            wybrane.ZNL_NazwImie = TrimmedTextIfPresent(*ds, "ZNL_NazwImie");
            wybrane.ZNL_NAZWISKO = TrimmedTextIfPresent(*ds, "ZNL_NAZWISKO");
            wybrane.ZNL_IMIE = TrimmedTextIfPresent(*ds, "ZNL_IMIE");
            wybrane.ZNL_MAIL = TrimmedTextIfPresent(*ds, "ZNL_MAIL");
            wybrane.ZNL_TELEFON = TrimmedTextIfPresent(*ds, "ZNL_TELEFON");
            wybrane.wyborZNL = TekstWyboruPacjentaZnanegoLekarza(WyborPacjentaZnanegoLekarza);
        };
        // Both tests are needed: the form must have been accepted, and a row with a positive key
        // must have been copied. Otherwise the current patient's service goes on untouched.
        if (ExecuteFormByName("TskZleceniaDozodoru", skZleceniaDozodoru, o, kZleceniaSkierowania) &&
            wybrane.klucz > 0)
            ZlecenieWybrane(wybrane);
    };
    actWyczyscWizyte = new TQelAction(QStringLiteral("Wyczyść"), lista);
    actWyczyscWizyte->setObjectName("actWyczyscWizyte");
    actWyczyscWizyte->SetActionStates("[SYSTEM]\nCONNECTED\n[FORM]\nJESTPACJENT\n!EDIT");
    actWyczyscWizyte->OnExecute = [this](TQelAction&) {
        // Only the patient's service ends: the statistics printout stays.
        ZakonczObslugeWizyty(false, false);
        PokazBiezacegoPacjenta();
        OdswiezStany();
    };

    // Must stay last, because it builds the menus and panels from the actions created above and
    // raises an error for a planned name that does not exist yet.
    UtworzAkcjeMenu();
}

// Called after each change of patient to bring the window into line with the session object: first
// the label, then the docked visit form, then the states that enable the actions.
void TprgDozodor::PokazBiezacegoPacjenta()
{
    TobjPrzychodni* obj = ObiektPrzychodni();
    if (!obj)
        return;
    TQelClientDataSet& p = obj->dmPacjenci().Pacjenci;
    // The label is filled only in dsBrowse. While the row is being edited or inserted its fields
    // may hold unsaved input, so the label is cleared instead.
    if (obj->Pacjent() > 0 && p.Active() && !p.IsEmpty() && p.State() == TDataSetState::dsBrowse)
        patientLabel_->setText(QString::fromStdString("Pacjent: " + p.FieldByName("NazwImie").AsString() + ", PESEL " +
                                                      p.FieldByName("PESEL").AsString() + ", klucz " +
                                                      std::to_string(obj->Pacjent())));
    else
        patientLabel_->clear();
    if (FDozodor)
        FDozodor->UpdateFormState();
    ActionList()->UpdateFormState(true, false);
}

// Ends the current service before searching, unlike SzukajWgNumeru, because here a search without
// a match also leaves the old patient: a negative result is still passed to PacjentDozodoru and
// then opens the patient form. If the questions stop the ending, nothing below runs.
void TprgDozodor::SzukajWgPesel(const std::string& tekst)
{
    TobjPrzychodni* obj = ObiektPrzychodni();
    if (!obj || Trim(tekst).empty())
        return;
    ZakonczObslugeWizyty(false, false);
    const std::int64_t wynik = obj->SzukajPacjentaWgPesel(Trim(tekst), false);
    obj->PacjentDozodoru(wynik, 0, 0, 0, 0, false);
    PokazBiezacegoPacjenta();
    // No patient's PESEL starts so: the patient form holds a new one.
    if (wynik < 0)
        DaneOsobowe();
}

// Works in two steps: PacjenciWgNumeru finds the candidate keys, and WybierzPacjentaWgNumeru
// settles on one of them. The service of the current patient ends between the two, once at least
// one candidate is known.
void TprgDozodor::SzukajWgNumeru(const std::string& tekst)
{
    TobjPrzychodni* obj = ObiektPrzychodni();
    if (!obj || Trim(tekst).empty())
        return;
    // An unknown number keeps the current patient: looked up first.
    const std::vector<std::int64_t> klucze = obj->PacjenciWgNumeru(tekst);
    if (klucze.empty())
        throw Error("Brak pacjenta o numerze " + Trim(tekst));
    ZakonczObslugeWizyty(false, false);
    const std::int64_t wynik = obj->WybierzPacjentaWgNumeru(klucze, tekst, false);
    if (wynik < 0)
        throw Error("Brak pacjenta o numerze " + Trim(tekst));
    obj->PacjentDozodoru(wynik, 0, 0, 0, 0, false);
    PokazBiezacegoPacjenta();
}

// The order matters: the old service ends, the patients module gets the key, PacjentSzpitalny is
// set, and then PacjentDozodoru makes the patient current, so the flag is already in place when
// that call runs.
void TprgDozodor::PacjentSzpitalaWybrany(std::int64_t pacjent)
{
    TobjPrzychodni* obj = ObiektPrzychodni();
    if (!obj || pacjent <= 0)
        return;
    ZakonczObslugeWizyty(false, false);
    obj->dmPacjenci().SetKluczPacjenta(pacjent);
    // A visit created now joins the running hospital stay without asking.
    obj->PacjentSzpitalny = true;
    obj->PacjentDozodoru(pacjent, 0, 0, 0, 0, false);
    PokazBiezacegoPacjenta();
}

// Stores the person's key and name in the session object and on the button. The current patient
// and visit are left alone; no service is ended here.
void TprgDozodor::OsobaPrzyjmujacaWybrana(std::int64_t klucz, const std::string& nazwisko, const std::string& imie)
{
    TobjPrzychodni* obj = ObiektPrzychodni();
    if (!obj || klucz <= 0)
        return;
    const std::string nazwa = nazwisko + " " + imie;
    obj->FieldByName("OsobaPrzyjmujaca").SetAsInteger(klucz);
    obj->FieldByName("NazwaOsobyPrzyjmujacej").SetAsString(nazwa);
    btnOsoba_->setText(QString::fromStdString(nazwa));
    // Passes the session's changed data on to the modules. It has to follow the two field
    // assignments above, or the modules would still get the previous person.
    obj->DaneDozodoruDoModulow();
    OdswiezStany();
}

// Returns the key of the patient to use for an unregistered booking. ZlecenieWybrane takes a
// result of 0 or less as a cancel. "Wyszukaj" searches with the portal's name, "Nowy" enters a new
// patient, and any other text gives 0. The caller must have checked that the session object
// exists.
std::int64_t TprgDozodor::WybierzPacjentaRezerwacji(const ZlecenieZListy& wiersz)
{
    TobjPrzychodni* obj = ObiektPrzychodni();
    if (wiersz.wyborZNL == "Wyszukaj") {
        if (!obj->skPacjenci || !obj->skPacjenci->Szukaj("", "", false, wiersz.ZNL_NazwImie, 0))
            return 0;
        return obj->dmPacjenci().KluczPacjenta();
    }
    if (wiersz.wyborZNL != "Nowy")
        return 0;
    return NowyPacjentPortalu(this, wiersz.ZNL_NAZWISKO, wiersz.ZNL_IMIE, wiersz.ZNL_MAIL, wiersz.ZNL_TELEFON);
}

// A negative patient marks a booking whose patient is not registered. For order 500 with PACJENT =
// -1, a choice of patient 42 is first written to order 500, and then 42 becomes current together
// with that order and its date. An order with a registered patient skips the choice.
void TprgDozodor::ZlecenieWybrane(const ZlecenieZListy& wiersz)
{
    TobjPrzychodni* obj = ObiektPrzychodni();
    TdmSystem* system = dmSystem();
    if (!obj || !system || wiersz.klucz <= 0)
        return;
    ZakonczObslugeWizyty(false, false);
    std::int64_t pacjent = wiersz.pacjent;
    if (pacjent < 0) {
        // The PacjentRezerwacji hook, when set, replaces the built-in dialogs. It must follow the
        // same rule: a positive key is a patient, anything else cancels.
        pacjent = PacjentRezerwacji ? PacjentRezerwacji(wiersz) : WybierzPacjentaRezerwacji(wiersz);
        if (pacjent <= 0)
            return;   // cancelled: the order stays without a patient
        // Written before the patient is made current, so the order already has its patient when
        // PacjentDozodoru is called with the order's key.
        TdmZlecenia::PrzypiszPacjentaRezerwacji(*system, wiersz.klucz, pacjent);
    }
    obj->dmPacjenci().SetKluczPacjenta(pacjent);
    obj->PacjentDozodoru(pacjent, 0, 0, wiersz.klucz, wiersz.naKiedy, false);
    PokazBiezacegoPacjenta();
}

// Opens a visit picked from a list: it makes the patient current with the given stay and visit,
// then brings the visit form forward. Without a positive patient key nothing happens and the
// current service goes on.
void TprgDozodor::WizytaZZestawienia(const WizytaZListy& wizyta)
{
    TobjPrzychodni* obj = ObiektPrzychodni();
    if (!obj || wizyta.pacjent <= 0)
        return;
    ZakonczObslugeWizyty(false, false);
    // Compared after the old service has ended, so the test uses the patient the session holds at
    // that moment. The patient's data are opened again only for a different patient.
    if (wizyta.pacjent != obj->Pacjent())
        obj->dmPacjenci().PacjenciOtworz(wizyta.pacjent);
    obj->PacjentDozodoru(wizyta.pacjent, wizyta.pobyt, wizyta.wizyta, 0, 0, false);
    PokazBiezacegoPacjenta();
    PokazWizyte();
}

// Opens the visit form if it is closed, reads the visit again if that is allowed, then brings the
// form to the front on its main page. With the form already open the first step is skipped and its
// options stay as they were.
void TprgDozodor::PokazWizyte()
{
    TobjPrzychodni* obj = ObiektPrzychodni();
    if (!obj)
        return;
    if (!FDozodor) {
        // Opened again after the user closed it: without the hook that
        // closes the prescriptions.
        FormOptions o;
        o.unitKey = static_cast<int>(obj->Zaklad());
        o.unitName = obj->FieldByName("NazwaDozodoru").AsString();
        o.masterForm = this;
        o.releaseAfterClose = true;
        o.paramObject = obj;
        o.onCloseTest = [this](TqelForm&) { DozodorCloseTest(); };
        // The second argument is true here and false in the calls that switch patients: this call
        // comes from the closing of the form itself.
        o.onNotModalCancel = [this](TqelForm&) { ZakonczObslugeWizyty(false, true); };
        ExecuteFormByName("TfrmDozodor", FDozodor, o, "Wizyta");
    }
    // Opening by name can leave the reference empty, for example when no such form is registered.
    // The steps below need a real form.
    if (!FDozodor)
        return;
    // A visit not being edited here is read again: another workstation may
    // have saved it since it was shown.
    if (obj->Pacjent() > 0 && obj->Pobyt() > 0 && obj->Wizyta() > 0 && !obj->EdycjaDozodoru()) {
        // Skipped during editing, since reading the visit again would replace input that is not
        // saved yet.
        obj->PobierzRuchPrzychodniPacjenta(obj->Pacjent(), obj->Pobyt(), obj->Wizyta(), 0);
        FDozodor->UpdateFormState();
    }
    // An index of 0 or more means the form is a page of the dock, so that page is selected.
    // Otherwise it is a window of its own and gets activated.
    if (DockPageControl() && DockPageControl()->indexOf(FDozodor.data()) >= 0)
        DockPageControl()->setCurrentWidget(FDozodor.data());
    else
        FDozodor->activateWindow();
    // The reference has a general form type, so the cast checks that this really is the visit form
    // before asking for its main page.
    if (auto* wizyta = qobject_cast<TfrmDozodor*>(FDozodor.data()))
        wizyta->GlownaStrona();
}

} // namespace qel
