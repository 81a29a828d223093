// The office window's menus "Dozodor" and "Drukowanie" and its category
// panels: every screen of the office is reached through an action whose
// states enable it; screens are opened by name, so a screen of a part not
// built yet answers with the stand-in message and its caption, and works as
// soon as its part registers it.
#include "fFarmakoterapiaDozodoru.h"
#include "fWyrobyMed.h"
#include "QelErrors.h"
#include "QelForms.h"
#include "QelMenuItems.h"
#include "QelNazwyKontrolek.h"
#include "QelNiedostepne.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchPrzychodni.h"
#include "dOsoby.h"
#include "dZaklady.h"
#include "oFinanse.h"
#include "oVovarevared.h"
#include "prgDozodor.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace qel {

namespace {

// The state lists of the office's screens: CONNECTED always, then the form
// and user states of the window.
std::string Stany(const char* form, const char* user = "")
{
    // Builds the text that SetActionStates reads. Stany("!EDIT", "DOZODOR") gives the lines
    // [SYSTEM], CONNECTED, [FORM], !EDIT, [USER], DOZODOR. Names are separated by commas and
    // trimmed, so blanks after a comma do no harm.
    std::string text = "[SYSTEM]\nCONNECTED\n";
    auto lista = [&text](const char* sekcja, const char* nazwy) {
        // An empty list writes no heading at all: Stany("") asks for the connection and nothing
        // else.
        if (!*nazwy)
            return;
        text += std::string("[") + sekcja + "]\n";
        for (const std::string& n : SplitString(nazwy, ","))
            text += Trim(n) + "\n";
    };
    lista("FORM", form);
    lista("USER", user);
    return text;
}

// The caption a stand-in message names: the action's, without accelerators.
std::string Tytul(const QAction* a) { return StripAccelerator(a->text().toStdString()); }

// Returns the date as a whole day number without its time, so 45000.75 gives 45000. A closed or
// empty dataset, an unknown field and a null all give 0, which callers pass on as "no date".
int DzienDaty(TQelClientDataSet& ds, const char* pole)
{
    if (!ds.Active() || ds.IsEmpty())
        return 0;
    DataSetField* f = ds.FindField(pole);
    return f && !f->IsNull() ? static_cast<int>(DateOf(f->AsDateTime())) : 0;
}
// Follows the same rule as DzienDaty: whatever cannot be read becomes 0, so a caller cannot tell a
// stored 0 from a missing value.
std::int64_t LiczbaPola(TQelClientDataSet& ds, const char* pole)
{
    if (!ds.Active() || ds.IsEmpty())
        return 0;
    DataSetField* f = ds.FindField(pole);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}
// Reads a setting of the current unit as trimmed text. An unknown name or an unset value gives an
// empty string and no error.
std::string TekstUstawienia(TobjPrzychodni& obj, const char* nazwa)
{
    TdmZaklady* z = obj.dmZaklady();
    if (!z || !z->ZakladyMemo.Active())
        return {};
    DataSetField* f = z->ZakladyMemo.FindField(nazwa);
    return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
}
std::string TekstPola(TQelClientDataSet& ds, const char* pole)
{
    if (!ds.Active() || ds.IsEmpty())
        return {};
    DataSetField* f = ds.FindField(pole);
    return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
}

} // namespace

// Turns the configured service address into the login page's address. A trailing slash is stripped
// first, so a path of "/app/" becomes "/app/clinician/login" without a double slash. An empty or
// unsuitable setting raises an error and nothing is opened.
std::string AdresLogowaniaWideoKonsultacji(const std::string& adresUslugi)
{
    const std::string adres = Trim(adresUslugi);
    if (adres.empty())
        throw Error("Brak adresu usługi wideo konsultacji w ustawieniach instalacji");
    const QUrl url(QString::fromStdString(adres), QUrl::StrictMode);
    // The scheme must be https in any letter case, and a host is required. A query or fragment is
    // refused because the login path is appended as text: after "?x=1" it would become part of the
    // query and not of the path.
    if (!url.isValid() || url.scheme().compare("https", Qt::CaseInsensitive) != 0 || url.host().isEmpty() ||
        !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        throw Error("Adres usługi wideo konsultacji musi być adresem https : " + adres);
    std::string baza = url.toString(QUrl::StripTrailingSlash).toStdString();
    return baza + "/clinician/login";
}

// The order of the tests decides when both flags are set: DlaOddzialu wins and the result is "O".
// With neither flag it is "G".
std::string RodzajJednostkiSesji(const TobjPrzychodni& obj)
{
    if (obj.DlaOddzialu)
        return "O";
    if (obj.DlaZabiegowego)
        return "Z";
    return "G";
}

// Finds an action by its exact object name and returns nullptr if there is none. The plans depend
// on this look-up, so an action needs its name before the menus are built.
TQelCustomAction* TprgDozodor::Akcja(const std::string& nazwa) const
{
    for (TQelCustomAction* a : ActionList()->Actions())
        if (a->objectName().toStdString() == nazwa)
            return a;
    return nullptr;
}

// Looks for the "_menu" name that DodajPozycje assigns. findChild searches recursively, so entries
// inside the submenus are found as well.
QAction* TprgDozodor::PozycjaMenu(const std::string& nazwa) const
{
    for (QMenu* menu : {dozodor_, printing_})
        if (auto* p = menu->findChild<QAction*>(QString::fromStdString(nazwa + "_menu")))
            return p;
    return nullptr;
}

// The property is stored negated, so an action that was never marked reads as offered. Setting a
// dynamic property does not emit QAction::changed, which is why the mirrors are refreshed by hand.
void TprgDozodor::Zaoferuj(QAction* akcja, bool oferowana)
{
    if (!akcja)
        return;
    akcja->setProperty("qelNieoferowana", !oferowana);
    OdswiezLustra(akcja);
}

// A null action counts as not offered, so callers may pass the result of a failed look-up.
bool TprgDozodor::Oferowana(const QAction* akcja)
{
    return akcja && !akcja->property("qelNieoferowana").toBool();
}

// Shows a mirror, that is a menu entry or button standing for the action, only if the action is
// both visible and offered. All pairs are walked because one action can have several mirrors;
// mirrors already destroyed are skipped.
void TprgDozodor::OdswiezLustra(QAction* akcja)
{
    const bool widoczna = akcja->isVisible() && Oferowana(akcja);
    for (auto& [a, lustro] : lustra_) {
        if (a != akcja || !lustro)
            continue;
        // Enabling follows through the entry's or button's own link.
        if (auto* p = qobject_cast<QAction*>(lustro.data()))
            p->setVisible(widoczna);
        else if (auto* w = qobject_cast<QWidget*>(lustro.data()))
            w->setVisible(widoczna);
    }
}

// Registers one more mirror. The signal is connected for the action's first mirror only, since
// OdswiezLustra serves all of them: an action with a menu entry and a button has two pairs but one
// connection. The test must run before the new pair is added.
void TprgDozodor::DodajLustro(QAction* akcja, QObject* lustro)
{
    const bool pierwsze = std::none_of(lustra_.begin(), lustra_.end(), [akcja](const auto& p) { return p.first == akcja; });
    lustra_.emplace_back(akcja, lustro);
    if (pierwsze)
        connect(akcja, &QAction::changed, this, [this, akcja] { OdswiezLustra(akcja); });
    // Sets the starting visibility, because changed() reports later changes only. A mirror created
    // after Zaoferuj(akcja, false) is hidden by this call.
    OdswiezLustra(akcja);
}

// The action must already have its object name, as the entry's name is derived from it:
// "actRecepty" becomes "actRecepty_menu", which PozycjaMenu searches for.
QAction* TprgDozodor::DodajPozycje(QMenu* menu, TQelCustomAction* akcja, const char* tytul)
{
    QAction* p = AddActionMenuItem(menu, akcja, QString::fromUtf8(tytul));
    p->setObjectName(akcja->objectName() + "_menu");
    DodajLustro(akcja, p);
    return p;
}

// The panel must already have a layout, which UtworzPanel sets up first. A null title takes the
// action's text as it is at this moment. A plain QAction gets clicks and visibility but no
// LinkControl, which belongs to TQelCustomAction.
QPushButton* TprgDozodor::DodajPrzycisk(QWidget* panel, QAction* akcja, const char* nazwa, const char* tytul)
{
    auto* b = new QPushButton(tytul ? QString::fromUtf8(tytul) : akcja->text(), panel);
    b->setObjectName(nazwa);
    connect(b, &QPushButton::clicked, akcja, &QAction::trigger);
    if (auto* q = qobject_cast<TQelCustomAction*>(akcja))
        q->LinkControl(b);
    DodajLustro(akcja, b);
    panel->layout()->addWidget(b);
    return b;
}

// A docked form of the office opened by name: the main window its master,
// freed after close, the office its unit; an open one comes forward.
bool TprgDozodor::OtworzDokowana(const std::string& nazwa, const std::string& tytul, Args args,
                                  TQelOpenDataObject* parametry)
{
    TobjPrzychodni* obj = objPrzychodni_.get();
    FormOptions o;
    o.args = std::move(args);
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.paramObject = parametry;
    if (obj) {
        o.unitKey = static_cast<int>(obj->IntOf("Dozodor"));
        o.unitName = obj->TextOf("NazwaDozodoru");
    }
    // The entry is created on first use and found again under the same name, so opening a form
    // that is already open works on the same reference.
    FormRef<TqelForm>& okno = okna_[nazwa];
    ExecuteFormByName(nazwa, okno, o, tytul);
    if (okno && okno->DockSite)
        okno->DockSite->setCurrentWidget(okno.data());
    // True means that a form exists after the call, whether newly opened or open before. Callers
    // such as actWyrobyMed use it to stop when the form could not be created.
    return okno != nullptr;
}

// A floating form opened by name (not docked, not modal); an open one comes
// to the front.
bool TprgDozodor::OtworzOkno(const std::string& nazwa, const std::string& tytul, Args args,
                             TQelOpenDataObject* parametry, bool zMastrem, bool zwolnij)
{
    // Unlike OtworzDokowana it sets no unit key or name; a form that needs them gets them through
    // its arguments. The caller also decides about the master window and about freeing the form on
    // closing.
    FormOptions o;
    o.args = std::move(args);
    o.floating = true;
    o.masterForm = zMastrem ? this : nullptr;
    o.releaseAfterClose = zwolnij;
    o.paramObject = parametry;
    FormRef<TqelForm>& okno = okna_[nazwa];
    ExecuteFormByName(nazwa, okno, o, tytul);
    return okno != nullptr;
}

// Uses find and not operator[], so asking about a form adds no entry. An entry whose form has gone
// counts as closed.
bool TprgDozodor::OknoOtwarte(const std::string& nazwa) const
{
    auto it = okna_.find(nazwa);
    return it != okna_.end() && it->second;
}

// Does nothing for a form that was never opened or is already gone, so callers need not ask first.
void TprgDozodor::ZamknijOkno(const std::string& nazwa)
{
    auto it = okna_.find(nazwa);
    if (it != okna_.end() && it->second)
        ReleaseForm(it->second);
}

// Gives the finance object that belongs to the session, or null without a session. The session
// keeps ownership.
TQelOpenDataObject* TprgDozodor::ObiektFinansow() const
{
    TobjPrzychodni* obj = objPrzychodni_.get();
    return obj ? &obj->objFinanse() : nullptr;
}

// The order is fixed: kind of unit, key, name, for example "G", 12 and the name. Without a session
// the list is empty, so the receiving form then gets no arguments at all.
Args TprgDozodor::ArgumentyJednostki() const
{
    TobjPrzychodni* obj = objPrzychodni_.get();
    if (!obj)
        return {};
    return {Arg(RodzajJednostkiSesji(*obj)), Arg(static_cast<int>(obj->IntOf("Dozodor"))),
            Arg(obj->TextOf("NazwaDozodoru"))};
}

// Runs in a strict order: the standard actions, then the variant's changes and additions, then the
// menus, then the panels. Menus and panels look actions up by name and raise an error for a
// missing one, so nothing may be created after them.
void TprgDozodor::UtworzAkcjeMenu()
{
    TQelActionList* lista = ActionList();
    auto akcja = [&](const char* nazwa, const char* tytul, const std::string& stany, std::function<void()> praca) {
        auto* a = new TQelAction(QString::fromUtf8(tytul), lista);
        a->setObjectName(nazwa);
        a->SetActionStates(stany);
        // The work is moved into the closure because the action outlives this method. For the same
        // reason the lambdas below take local helpers such as dialogSesji by value and not by
        // reference.
        a->OnExecute = [praca = std::move(praca)](TQelAction&) { praca(); };
        return a;
    };
    // The screens of the patient and the visit.
    const std::string naPacjenta = Stany("JESTDOZODOR, JESTPACJENT, !EDIT");
    const std::string naPobyt = Stany("JESTDOZODOR, JESTPACJENT, JESTPOBYT, !EDIT");
    actRecepty = akcja("actRecepty", "&Recepty", Stany("JESTDOZODOR, JESTPACJENT, !EDIT", "RECEPTY"), [this] {
        if (TobjPrzychodni* obj = objPrzychodni_.get()) {
            // The modules receive the session's current data before the form opens, so the form
            // starts with the right unit and person.
            obj->DaneDozodoruDoModulow();
            FormRef<TqelForm>& okno = okna_["TfrmRecepty"];
            // The prescriptions form is known under two references. FRecepty is copied in first,
            // so a form opened through it is recognised as open, and the result is copied back
            // afterwards; without both copies the two would drift apart.
            okno = FRecepty;
            OtworzDokowana("TfrmRecepty", Tytul(actRecepty), ArgumentyJednostki(), obj);
            FRecepty = okno;
        }
    });
    actZwolnienia = akcja("actZwolnienia", "&Zwolnienia", Stany("JESTDOZODOR, JESTPACJENT, !EDIT", "RECEPTY"), [this] {
        if (TobjPrzychodni* obj = objPrzychodni_.get()) {
            obj->DaneDozodoruDoModulow();
            OtworzDokowana("TfrmZwolnienia", Tytul(actZwolnienia), ArgumentyJednostki(), obj);
        }
    });
    // The object name is "actSwiadczenia", not the member's name, and the menu and panel plans
    // refer to it by that object name.
    actSwiadczeniaNFZ = akcja("actSwiadczenia", "Świadczenia NFZ", naPobyt, [this] { SwiadczeniaNFZ(); });
    actDokumenty = akcja("actDokumenty", "Dokumenty", Stany("JESTDOZODOR, JESTPACJENT, JESTPOBYT, !EDIT", "DOKUMENTY"),
                         [this] {
                             TobjPrzychodni* obj = objPrzychodni_.get();
                             if (!obj)
                                 return;
                             TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
                             // Always "G"; the visit's receiving person, NFZ number and day.
                             OtworzDokowana("TfrmDokumentyRozne", Tytul(actDokumenty),
                                            {Arg(std::string("G")), Arg(static_cast<int>(obj->IntOf("Dozodor"))),
                                             Arg(obj->TextOf("NazwaDozodoru")),
                                             Arg(static_cast<int>(LiczbaPola(rp, "PRZ_OSOBA"))),
                                             Arg(static_cast<int>(LiczbaPola(rp, "ID_NFZ"))),
                                             Arg(DzienDaty(rp, "PRZ_DATA"))},
                                            obj);
                         });
    akcja("actFarmakoterapia", "Farmakoterapia", naPobyt, [this] {
        // An open form takes the visit's office as its unit and reads its
        // rights again; either way it opens for the patient and comes forward.
        TobjPrzychodni* obj = objPrzychodni_.get();
        FormRef<TqelForm>& okno = okna_["TfrmFarmakoterapiaDozodoru"];
        if (okno && obj) {
            okno->FZakladOrg = static_cast<int>(obj->IntOf("Dozodor"));
            okno->FNazwaZakladuOrg = obj->TextOf("NazwaDozodoru");
            okno->SetUserRights(UserRightsRequest{});
        } else {
            OtworzDokowana("TfrmFarmakoterapiaDozodoru", "Farmakoterapia", {}, ObiektFinansow());
        }
        // The reference is the same map entry that OtworzDokowana fills, so it is tested again
        // here. If the form could not be created the cast gives null and the rest is skipped.
        if (auto* f = qobject_cast<TfrmFarmakoterapiaDozodoru*>(okno.data()))
            f->OtwarcieDlaPacjenta();
        if (okno && okno->DockSite)
            okno->DockSite->setCurrentWidget(okno.data());
    });
    akcja("actWyrobyMed", "Wyroby medyczne", naPobyt, [this] {
        // Docked once with the session object, then on the visit's patient
        // with its main diagnosis and admission date.
        TobjPrzychodni* obj = objPrzychodni_.get();
        if (!obj || !OtworzDokowana("TfrmWyrobyMed", "Wyroby medyczne", {}, obj))
            return;
        TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
        // A closed or empty dataset, or one without this field, gives an empty diagnosis; the form
        // is still opened for the patient.
        const std::string choroba =
            rp.Active() && !rp.IsEmpty() && rp.FindField("CHOROBAZAS1") ? Trim(rp.FieldByName("CHOROBAZAS1").AsString())
                                                                         : std::string();
        if (auto* f = qobject_cast<TfrmWyrobyMed*>(okna_["TfrmWyrobyMed"].data()))
            f->OtwarcieDlaPacjenta(choroba, DzienDaty(rp, "PRZ_DATA"));
    });
    akcja("actArchiwumBiezacego", "Pobyty archiwalne bieżącego pacjenta", naPacjenta,
          [this] { ArchiwumBiezacego(); });
    akcja("actArchiwumWybranego", "Pobyty archiwalne wskazanego pacjenta", Stany("JESTDOZODOR, !EDIT"),
          [this] { ArchiwumWybranego(); });
    akcja("actArchiwumNFZ", "Dla podanego identyfikatora zestawu NFZ", Stany("JESTDOZODOR, !EDIT"),
          [this] { ArchiwumNFZ(); });
    akcja("actDrukHistoriiChoroby", "Drukuj historię choroby", Stany("JESTDOZODOR, JESTPACJENT, !EDIT", "PRNDOZODOR"),
          [this] { DrukujHistorieChoroby(); });
    akcja("actPodpisHistoriiChoroby", "Podpis historii choroby", naPobyt, [this] { PodpisHistoriiChoroby(); });
    akcja("actZestawieniaDozodoru", "Pacjenci i zestawienia ruchu chorych", Stany("JESTDOZODOR, !EDIT", "ZESTDOZODOR"),
          [this] { ZestawieniaDozodoru(); });
    akcja("actWykazyZlecen", "Zlecenia i grafiki pracy", Stany("!EDIT, JESTDOZODOR", "ZESTREJESTRACJI"),
          [this] { WykazyZlecen(); });
    akcja("actHistoria", "Historia", Stany("JESTPACJENT, !EDIT", "HISTORIACHOROBY"),
          [this] { HistoriaPacjenta(); });
    akcja("actTelemedycyna", "Telemedycyna", Stany("JESTDOZODOR, TELEMEDYCYNA"),
          [this] { OtworzOkno("TfrmTelemedycyna", "Telemedycyna", {}, objPrzychodni_.get(), true, true); });
    akcja("actWideoKonsultacje", "Logowanie do wideo konsultacji", Stany("JESTDOZODOR, TELEMEDYCYNA"), [this] {
        const std::string adres = AdresLogowaniaWideoKonsultacji(
            program_->ProgramVariables(0).ReadAsString("Telemedycyna", "AdresWideoKonsultacji", ""));
        const QUrl url(QString::fromStdString(adres));
        // The OtworzAdres hook, when set, takes the place of the desktop's browser. Either way
        // false means the page did not open, and that is reported as an error.
        if (!(OtworzAdres ? OtworzAdres(url) : QDesktopServices::openUrl(url)))
            throw Error("Nie można otworzyć strony wideo konsultacji : " + adres);
    });
    actRozliczenie = akcja("actRozliczaniaPacjenta", "Rozliczenie",
                           Stany("JESTPACJENT, JESTDOZODOR, JESTPOBYT, !EDIT", "NEW, ROZLICZANIE"),
                           [this] { RozliczeniePacjenta(); });
    akcja("actFakturowanie", "Fakturowanie", Stany("!EDIT", "DOZODOR"), [this] { Fakturowanie(); });
    akcja("actZmianaHaslaEwus", "Zmiana hasła do systemu e-WUŚ", Stany("JESTDOZODOR, !EDIT", "USEREWUS"), [this] {
        if (!ZmianaHaslaEwus)
            FunkcjaNiedostepna("Zmiana hasła do systemu e-WUŚ");
        // The rights are set again only if the change reports success; after a cancel they stay as
        // they were.
        if (ZmianaHaslaEwus(program_->UserKey(), program_->eWUS().instNFZ))
            UstawUprawnieniaEwus();
    });
    akcja("actSMSMail", "Powiadomienia SMS i e-mail", Stany("JESTDOZODOR, !EDIT", "SMSMAIL"),
          [this] { OtworzOkno("TfrmSMSMailMedycyna", "Powiadomienia SMS i e-mail", ArgumentyJednostki(),
                              objPrzychodni_.get(), true, false); });
    actZnanyLekarz = akcja("actZnanyLekarz", "Znany Lekarz", Stany("JESTDOZODOR, JESTLEKARZPIEL, !EDIT"),
                           [this] { ZnanyLekarz(); });
    akcja("actProduktyFarmakologiczne", "Produkty farmakologiczne (receptariusz)", Stany("!EDIT", "RECEPTARIUSZ"),
          [this] {
              TQelOpenDataObject* finanse = ObiektFinansow();
              // The finance object is switched to the office's unit only while the form is closed.
              // An open form is merely brought forward and keeps the unit it works on.
              if (!OknoOtwarte("TfrmProduktyFarmakologiczne") && objPrzychodni_)
                  objPrzychodni_->objFinanse().SetZaklad(objPrzychodni_->IntOf("Dozodor"));
              OtworzDokowana("TfrmProduktyFarmakologiczne", "Produkty farmakologiczne (receptariusz)", {}, finanse);
          });
    akcja("actPharmindex", "Baza leków Pharmindex", Stany(""), [this] {
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.releaseAfterClose = true;
        // A local reference is enough, since the form is modal and freed after closing. It needs
        // no entry in okna_ because it cannot be open when the action runs again.
        FormRef<TqelForm> okno;
        ExecuteFormByName("TskPharmindex", okno, o, "Baza leków Pharmindex");
    });
    akcja("actNumeryRecept", "Numery recept lekarza", Stany("!EDIT, LEKARZ"), [this] {
        OtworzOkno("TfrmNumeryRecept", "Numery recept lekarza",
                   {Arg(program_->UserKey()), Arg(program_->UserLastName() + " " + program_->UserFirstName())},
                   nullptr, true, true);
    });
    akcja("actCertyfikat", "Zapamiętanie/usunięcie certyfikatu", Stany("!EDIT"), [this] {
        DialogOptions o;
        o.masterForm = this;
        o.args = {Arg(program_->UserKey())};
        ExecuteDialogByName("TdlgCertOsoby", o, "Zapamiętanie/usunięcie certyfikatu");
        // The stored certificate is read with the person.
        if (TobjPrzychodni* obj = objPrzychodni_.get()) {
            TQelClientDataSet& osoby = obj->dmOsoby().Osoby;
            // A dataset that was closed stays closed; it is not opened just for the certificate.
            if (osoby.Active()) {
                osoby.Close();
                osoby.Open();
            }
        }
    });
    // Shared by the dialogs that work on the session object. The object is fetched at each call,
    // so an action created now uses the session current when it is triggered.
    auto dialogSesji = [this](const char* nazwa, const char* tytul, Args args) {
        DialogOptions o;
        o.masterForm = this;
        o.paramObject = objPrzychodni_.get();
        o.args = std::move(args);
        ExecuteDialogByName(nazwa, o, tytul);
    };
    akcja("actSkierowanieZP1", "e-Skierowanie", Stany("P1, JESTDOZODOR, !EDIT", "NEW"),
          [dialogSesji] { dialogSesji("TDlgPobranieSkierowaniaZP1", "e-Skierowanie", {}); });
    // The patient's consents: the session object lends its patients module
    // (named "dmPacjenci") to the dialogs.
    const std::string zgody = Stany("JESTDOZODOR, JESTPACJENT, JESTPOBYT, !EDIT", "ZGODYPAC");
    akcja("actAutoryzacjePacjenta", "Autoryzacje pacjenta", zgody,
          [dialogSesji] { dialogSesji("TdlgAutoryzacjePacjenta", "Autoryzacje pacjenta", {}); });
    akcja("actZgodaNaDostepDoDanych", "Zgody pacjenta na dostęp do danych w placówce", zgody, [dialogSesji] {
        dialogSesji("TdlgZgodyPacNaDostepDoDanych", "Zgody pacjenta na dostęp do danych w placówce", {});
    });
    akcja("actZgodaNaDostepDoP1", "Zgody pacjenta na dostęp do danych w systemie P1", zgody, [dialogSesji] {
        dialogSesji("TdlgZgodyPacNaDostepDoDokumP1", "Zgody pacjenta na dostęp do danych w systemie P1", {});
    });
    akcja("actZgodaNaSwiadMed", "Zgody pacjenta na wykonanie zabiegu medycznego", zgody, [this, dialogSesji] {
        TobjPrzychodni* obj = objPrzychodni_.get();
        const std::string choroba = obj ? TekstPola(obj->dmRuchPrzychodni().RuchPrzychodni, "CHOROBAZAS1") : "";
        dialogSesji("TdlgZgodyPacNaSwiadMed", "Zgody pacjenta na wykonanie zabiegu medycznego", {Arg(choroba)});
    });
    auto* covid = akcja("actCovid", "Obsługa Covid-19", naPobyt,
                        [dialogSesji] { dialogSesji("TdlgCovid", "Obsługa Covid-19", {}); });
    // Hides the action's entry before any exists. The plan still lists actCovid, and DodajLustro
    // applies the mark when the entry is made, so Zaoferuj(covid, true) is enough to bring it
    // back.
    Zaoferuj(covid, false);
    akcja("actEDM", "Elektroniczna dokumentacja medyczna", Stany("JESTDOZODOR, !EDIT", "EDM"), [this, dialogSesji] {
        TobjPrzychodni* obj = objPrzychodni_.get();
        // True without a session or when the stay's key is 0 or less, so the dialog learns that it
        // was opened outside a stay.
        const bool bezPobytu = !obj || obj->Pobyt() <= 0;
        dialogSesji("TdlgEDM", "Elektroniczna dokumentacja medyczna", {Arg(std::string("G")), Arg(bezPobytu)});
    });
    akcja("actKomunikaty", "Komunikaty dla rejestracji", Stany("!EDIT"), [this] { KomunikatyDlaRejestracji(); });
    // Applies the variant's table. A name not found among the actions creates a new one from the
    // entry's title, states and work. For a name that is found, each empty field keeps the
    // standard value, so an entry with just a title changes the caption and leaves states and work
    // alone.
    for (const AkcjaWariantu& w : wariant_.akcje) {
        auto* a = dynamic_cast<TQelAction*>(AkcjaNazwana(*lista, w.nazwa));
        if (!a) {
            akcja(w.nazwa.c_str(), w.tytul.c_str(), w.stany, [this, praca = w.praca] { praca(*this); });
            continue;
        }
        if (!w.tytul.empty())
            a->setText(QString::fromStdString(w.tytul));
        if (!w.stany.empty())
            a->SetActionStates(w.stany);
        // The work is copied into the closure, so the action does not depend on the variant's
        // table afterwards.
        if (w.praca)
            a->OnExecute = [this, praca = w.praca](TQelAction&) { praca(*this); };
    }

    // Comes after the variant's changes, since entries and buttons copy the action's text when
    // they are created. UtworzPanele must follow UtworzMenu, because its archive button takes over
    // a submenu made there.
    UtworzMenu();
    UtworzPanele();
}

// The values of an entry are the action's name, the title and the submenu. An empty title means
// that the action's own text is shown.
std::vector<PozycjaMenuOkna> PozycjeWizytWczesniejszych()
{
    return {{"actPoprzedniaWizyta", "Poprzednia wizyta"},
            {"actZRejestracji", "Zlecenia z rejestracji"},
            {"actSkierowanieZP1", "e-Skierowanie"},
            {"actArchiwumBiezacego", "", "menuArchiwum"},
            {"actArchiwumWybranego", "", "menuArchiwum"},
            {"actArchiwumNFZ", "", "menuArchiwum"}};
}

// Describes the standard menus and panels as plain data and creates no controls. UtworzMenu and
// UtworzPanel turn such a plan into widgets, so a name written here must match an action's object
// name exactly.
PlanMenuOkna PlanMenuDozodoru()
{
    PlanMenuOkna p;
    // "Wybierz dozodor" is already the menu's first entry.
    p.dozodor = {{"actZmianaHaslaEwus", "Zmiana hasła do systemu e-WUŚ, ..."}, {}};
    for (PozycjaMenuOkna& w : PozycjeWizytWczesniejszych())
        p.dozodor.push_back(std::move(w));
    // An empty entry is a separator. One with only a submenu name, as in "menuP1", puts the
    // separator inside that submenu. The order of the entries is the order on screen.
    p.dozodor.insert(p.dozodor.end(), {
        {"actPacjentSzpitala"},
        {"actZnanyLekarz"},
        {},
        {"actUtworzWizyte", "Utwórz wizytę"},
        {"actPokazWizyte", "Pokaż dane wizyty"},
        {"actPodpisHistoriiChoroby"},
        {"actWyczyscWizyte", "Wyczyść dane wizyty"},
        {},
        {"actNowyPacjent", "&Nowy pacjent"},
        {"actSzukajPacjenta", "&Szukaj pacjenta"},
        {},
        {"actOsobowe", "Dane osobowe"},
        {"actRecepty"},
        {"actZwolnienia"},
        {"actDokumenty"},
        {"actSwiadczenia"},
        {"actWyrobyMed"},
        {"actFarmakoterapia"},
        {"actAutoryzacjePacjenta", "", "menuP1"},
        {"actZgodaNaDostepDoDanych", "", "menuP1"},
        {"actZgodaNaDostepDoP1", "", "menuP1"},
        {"actZgodaNaSwiadMed", "", "menuP1"},
        {"", "", "menuP1"},
        {"actCovid", "", "menuP1"},
        {"actEDM", "", "menuP1"},
        {},
        {"actRozliczaniaPacjenta", "Rozliczenie pacjenta"},
        {"actFakturowanie"},
        {},
        {"actHistoria", "Historia choroby"},
        {"actTelemedycyna"},
        {"actWideoKonsultacje"},
        {"actDrukHistoriiChoroby"},
        {"actSMSMail"},
        {"actProduktyFarmakologiczne"},
        {"actNumeryRecept"},
        {"actCertyfikat"},
        {"actKomunikaty"},
        {"actPharmindex"}});
    p.drukowanie = {{"actZestawieniaDozodoru"}, {"actWykazyZlecen"}};
    // Maps a submenu's name to its caption. A submenu missing from this table still appears, with
    // its internal name as the caption.
    p.podmenu = {{"menuArchiwum", "Archiwum"}, {"menuP1", "eZdrowie - system P1"}};
    // Panel elements hold the action's name, the control's name and an optional title. With an
    // empty action name the control's name selects a special element, which UtworzPanel must know.
    p.pacjent = {{"actNowyPacjent", "btnNowyPacjent"},
                 {"actSzukajPacjenta", "btnSzukajPacjenta"},
                 {"", "edPesel", "szukaj wg &Pesel"},
                 {"", "edNumer", "szukaj wg n&Umeru"},
                 {"actOsobowe", "btnOsobowe"},
                 {"actRecepty", "btnRecepty"},
                 {"actZwolnienia", "btnZwolnienia"},
                 {"actDokumenty", "btnDokumenty"},
                 {"actSwiadczenia", "btnSwiadczeniaNFZ"},
                 {"actRozliczaniaPacjenta", "btnRozliczenie"},
                 {"actHistoria", "btnHistoria"},
                 {"actTelemedycyna", "btnTelemedycyna"},
                 {"actDrukHistoriiChoroby", "btnDrukuj", "&Drukuj"}};
    // btnArchiwum has no action of its own; it shows the "menuArchiwum" submenu of the main menu.
    p.wizyta = {{"actPoprzedniaWizyta", "btnPoprzedniaWizyta"},
                {"actZRejestracji", "btnZRejestracji"},
                {"actSkierowanieZP1", "btnSkierowanieZP1"},
                {"", "btnArchiwum", "Archiwum"},
                {"actUtworzWizyte", "btnUtworzWizyte"},
                {"actPokazWizyte", "btnPokazWizyte"},
                {"actPodpisHistoriiChoroby", "btnPodpis", "Podpis"},
                {"actEDM", "btnEDM", "EDM"},
                {"actWyczyscWizyte", "btnWyczyscWizyte"}};
    return p;
}

// Fills both menus from the variant's plan. Submenus are created when their first entry turns up,
// so that entry's position decides where the submenu stands; later entries with the same name join
// it.
void TprgDozodor::UtworzMenu()
{
    const PlanMenuOkna& plan = wariant_.menu;
    auto wypelnij = [this, &plan](QMenu* menu, const std::vector<PozycjaMenuOkna>& pozycje) {
        for (const PozycjaMenuOkna& p : pozycje) {
            QMenu* cel = menu;
            if (!p.podmenu.empty()) {
                // Only direct children are searched, so a submenu of the same name deeper down is
                // not taken by mistake.
                cel = menu->findChild<QMenu*>(QString::fromStdString(p.podmenu), Qt::FindDirectChildrenOnly);
                if (!cel) {
                    auto tytul = std::find_if(plan.podmenu.begin(), plan.podmenu.end(),
                                              [&p](const auto& t) { return t.first == p.podmenu; });
                    cel = menu->addMenu(QString::fromStdString(tytul != plan.podmenu.end() ? tytul->second : p.podmenu));
                    cel->setObjectName(QString::fromStdString(p.podmenu));
                }
            }
            if (p.akcja.empty()) {
                cel->addSeparator();
                continue;
            }
            TQelCustomAction* a = Akcja(p.akcja);
            // A wrong name in a plan stops the window's construction with the name in the message,
            // and does not silently leave an entry out.
            if (!a)
                throw Error("Brak akcji " + p.akcja);
            // The pointer from constData() belongs to a temporary that lives until the end of this
            // statement, which covers the call. It must not be stored in a variable first.
            DodajPozycje(cel, a, p.tytul.empty() ? a->text().toUtf8().constData() : p.tytul.c_str());
        }
    };
    wypelnij(dozodor_, plan.dozodor);
    wypelnij(printing_, plan.drukowanie);
}

// Handles three kinds of element: a button for a named action, a search edit with its label, and
// the archive button. Anything else raises an error, so a new special element needs its own branch
// here.
void TprgDozodor::UtworzPanel(QWidget* panel, const std::vector<ElementPanelu>& elementy)
{
    // Constructing the layout with the panel also installs it, and DodajPrzycisk reaches it
    // through panel->layout(). It has to exist before the loop.
    auto* uklad = new QVBoxLayout(panel);
    for (const ElementPanelu& e : elementy) {
        if (!e.akcja.empty()) {
            QAction* a = Akcja(e.akcja);
            if (!a)
                throw Error("Brak akcji " + e.akcja);
            DodajPrzycisk(panel, a, e.nazwa.c_str(), e.tytul.empty() ? nullptr : e.tytul.c_str());
        } else if (e.nazwa == "edPesel" || e.nazwa == "edNumer") {
            const bool pesel = e.nazwa == "edPesel";
            auto* etykieta = new QLabel(QString::fromStdString(e.tytul), panel);
            auto* edycja = new QLineEdit(panel);
            edycja->setObjectName(QString::fromStdString(e.nazwa));
            // The buddy makes the label's accelerator work: the "&P" in "szukaj wg &Pesel" moves
            // the focus to this edit.
            etykieta->setBuddy(edycja);
            uklad->addWidget(etykieta);
            uklad->addWidget(edycja);
            // The flag is captured by value, because the loop's variable is gone when the user
            // searches.
            PodlaczWyszukiwanie(edycja, [this, pesel](const std::string& t) {
                pesel ? SzukajWgPesel(t) : SzukajWgNumeru(t);
            });
            // The edits follow the search action: when it is disabled, for example during editing,
            // they are too. The action must therefore exist before the panels.
            actSzukajPacjenta->LinkControl(edycja);
            (pesel ? edPesel : edNumer) = edycja;
        } else if (e.nazwa == "btnArchiwum") {
            auto* archiwum = new QToolButton(panel);
            archiwum->setObjectName(QString::fromStdString(e.nazwa));
            archiwum->setText(QString::fromStdString(e.tytul));
            archiwum->setPopupMode(QToolButton::InstantPopup);
            // Shares the menu's own submenu, so the button offers the same entries in the same
            // state. UtworzMenu has to run first, or the look-up finds nothing and the button has
            // no menu.
            archiwum->setMenu(dozodor_->findChild<QMenu*>("menuArchiwum"));
            uklad->addWidget(archiwum);
        } else {
            throw Error("Nieznany element panelu " + e.nazwa);
        }
    }
    uklad->addStretch();
}

// A window without category panels gets none of this, and cpPacjent and cpWizyta are not created
// here.
void TprgDozodor::UtworzPanele()
{
    QToolBox* panele = CategoryPanels();
    if (!panele)
        return;
    cpPacjent = new QWidget(panele);
    cpPacjent->setObjectName("cpPacjent");
    UtworzPanel(cpPacjent, wariant_.menu.pacjent);
    cpWizyta = new QWidget(panele);
    cpWizyta->setObjectName("cpWizyta");
    UtworzPanel(cpWizyta, wariant_.menu.wizyta);
    panele->addItem(cpPacjent, QStringLiteral("Pacjent"));
    panele->addItem(cpWizyta, QStringLiteral("Wizyta"));
    // The "Logowanie" panel holds the offices' button too.
    if (QWidget* logowanie = cpPolaczenie(); logowanie && logowanie->layout())
        logowanie->layout()->addWidget(btnDozodor_);
}

// Opens the settlement once; while it is open a second call does nothing. With a stay the date is
// the stay's ZGL_DATA, without one it is today.
void TprgDozodor::RozliczeniePacjenta()
{
    TobjPrzychodni* obj = objPrzychodni_.get();
    if (!obj || OknoOtwarte("TfrmRozliczaniePacjenta"))
        return;
    TQelClientDataSet& pobyty = obj->dmPobyty().Pobyty;
    TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
    const bool jestPobyt = obj->Pobyt() > 0;
    const int data = jestPobyt ? DzienDaty(pobyty, "ZGL_DATA") : static_cast<int>(Today());
    // The settlement is the visit's doctor's; invoicing never stays open
    // beside it.
    obj->FieldByName("LekarzDoRozliczenia").SetAsInteger(jestPobyt ? LiczbaPola(rp, "PRZ_OSOBA") : 0);
    ZamknijOkno("TfrmFaktury");
    OtworzOkno("TfrmRozliczaniePacjenta", "Rozliczenie",
               {Arg(data), Arg(static_cast<int>(obj->Pacjent())), Arg(TekstPola(rp, "SKR_FIRMA")),
                Arg(TekstUstawienia(*obj, "RejestrFaktur"))},
               ObiektFinansow(), false, true);
}

// The counterpart of RozliczeniePacjenta: each closes the other's form before opening its own.
// Here the date is the visit's PRZ_DATA, and the form has the main window as its master. The
// action does not require a patient, so the patient's key may be 0.
void TprgDozodor::Fakturowanie()
{
    TobjPrzychodni* obj = objPrzychodni_.get();
    if (!obj || OknoOtwarte("TfrmFaktury"))
        return;
    TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
    const int data = obj->Pobyt() > 0 ? DzienDaty(rp, "PRZ_DATA") : static_cast<int>(Today());
    ZamknijOkno("TfrmRozliczaniePacjenta");
    OtworzOkno("TfrmFaktury", "Fakturowanie",
               {Arg(data), Arg(static_cast<int>(obj->Pacjent())), Arg(TekstPola(rp, "SKR_FIRMA")),
                Arg(TekstUstawienia(*obj, "RejestrFaktur")), Arg(true)},
               ObiektFinansow(), true, true);
}

void TprgDozodor::ZnanyLekarz()
{
    TobjPrzychodni* obj = objPrzychodni_.get();
    // Without the booking portal configured the action does nothing.
    if (!FJest_ZNL || !obj)
        return;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.args = {Arg(static_cast<int>(obj->IntOf("OsobaPrzyjmujaca"))), Arg(static_cast<int>(obj->IntOf("Dozodor")))};
    // The portal's form hands back the patient, the order and its date.
    WynikZnanegoLekarza wynik;
    // The values are read as Qt properties by name, so the form's class need not be known here. A
    // property that does not exist reads as 0, and ZnanyLekarzWybrany then stops because there is
    // no patient.
    o.onSetResult = [&wynik](TqelForm& form) {
        wynik.pacjent = form.property("Pacjent").toLongLong();
        wynik.zlecenie = form.property("Zlecenie").toLongLong();
        wynik.naKiedy = form.property("DataZlecenia").toDouble();
    };
    FormRef<TqelForm>& okno = okna_["TfrmZNL_DaneLekarza"];
    // A form that was cancelled or could not be opened ends here, before anything happens to the
    // current patient.
    if (!ExecuteFormByName("TfrmZNL_DaneLekarza", okno, o, "Znany Lekarz"))
        return;
    ZnanyLekarzWybrany(wynik);
}

// Makes the portal's patient current in the same way as ZlecenieWybrane, with the order and its
// date in the same places of the call. The patient is already registered at this point, so no
// choice or assignment is needed.
void TprgDozodor::ZnanyLekarzWybrany(const WynikZnanegoLekarza& wynik)
{
    TobjPrzychodni* obj = objPrzychodni_.get();
    if (!obj || wynik.pacjent <= 0)
        return;
    // A No to the end-of-service questions stops here with nothing changed.
    ZakonczObslugeWizyty(false, false);
    obj->dmPacjenci().SetKluczPacjenta(wynik.pacjent);
    obj->PacjentDozodoru(wynik.pacjent, 0, 0, wynik.zlecenie, wynik.naKiedy, false);
    PokazBiezacegoPacjenta();
}

} // namespace qel
