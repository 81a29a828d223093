// The desk's action table, its side panels and its main menu: every screen
// of the desk is reached through an action whose states enable it. Screens
// are opened by name through one launcher, so a screen of a part not built
// yet answers with the stand-in message and its caption, and works as soon
// as its part registers it.
#include "prgVovarevared.h"

#include "MenuCzasuPracy.h"
#include "ObslugaRejestracji.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelForms.h"
#include "QelMenuItems.h"
#include "QelNiedostepne.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dDeklaracjeNFZ.h"
#include "dlgEWUSdlaPesel.h"
#include "dlgE_deklaracje.h"
#include "wrkAP_KOLCE.h"
#include "wrkGrupowyEWUS.h"
#include "dlgHasloUslugiOsoby.h"
#include "dOsoby.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dZaklady.h"
#include "oFinanse.h"
#include "OknaP1Programu.h"
#include "OknaZlecenPrzyjecia.h"
#include "fKartaPacjenta.h"
#include "oVovarevared.h"
#include "pWykazyZlecen.h"
#include "prnDeklaracjeNFZ.h"
#include "prnZestawieniaDozodoru.h"

#include <QMenu>
#include <QMenuBar>

#include <cmath>

namespace qel {

namespace {

constexpr const char* kStatystykiPrzychodni = "RPR;SRP;HST;SHS;SWD;SSW;WPC;PDS;PD1;BZB;WKN";

// Takes a reference, so the caller has to be sure that the dataset object exists.
bool JestWiersz(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

// The action's caption without its accelerator mark, used as the window title, so that "&Zapisz"
// would read "Zapisz".
std::string Tytul(const QAction* a) { return StripAccelerator(a->text().toStdString()); }

// Puts the window's handler back on every way out of a dialog.
class PrzywrocenieZdarzenia {
public:
    // Keeps a reference to the handler and moves the old one out, so the handler has to outlive
    // this object.
    PrzywrocenieZdarzenia(std::function<void()>& zdarzenie, std::function<void()> nowe)
        : zdarzenie_(zdarzenie), dawne_(std::move(zdarzenie))
    {
        zdarzenie_ = std::move(nowe);
    }
    // Runs during an exception as well and overwrites whatever handler is set by then.
    ~PrzywrocenieZdarzenia() { zdarzenie_ = std::move(dawne_); }
    // A copy would write the handler back a second time.
    PrzywrocenieZdarzenia(const PrzywrocenieZdarzenia&) = delete;
    PrzywrocenieZdarzenia& operator=(const PrzywrocenieZdarzenia&) = delete;

private:
    std::function<void()>& zdarzenie_;
    std::function<void()> dawne_;
};

} // namespace

// One function shared by every window and created on the first call. It is returned by reference,
// so a caller can replace or empty it; ZmienHasloUslugi checks for the empty case.
TprgVovarevared::ZmianaHaslaUslugi& TprgVovarevared::ZmianaHasla()
{
    static ZmianaHaslaUslugi zmiana = [](std::int64_t uzytkownik, int instalacja, const std::string& usluga) {
        if (usluga == "KOLCE")
            return ZmianaHaslaKolce(uzytkownik, instalacja);
        if (usluga == "DILO")
            return ZmianaHaslaDilo(uzytkownik, instalacja);
        // Any name other than "KOLCE" and "DILO" ends here, "EWUS" included.
        return ZmianaHaslaEwus(uzytkownik, instalacja);
    };
    return zmiana;
}

// Looks a form up without adding an entry to the map, which the index operator in Otworz does. A
// non-null result may still be hidden, so callers also test isVisible.
QWidget* TprgVovarevared::OknoFormy(const std::string& klasa) const
{
    auto it = okna_.find(klasa);
    return it == okna_.end() ? nullptr : it->second.data();
}

void TprgVovarevared::ZwolnijFormatke(const std::string& klasa)
{
    // Closed from outside and freed at once: what it holds (an invoice
    // register's reservation) is free for the form opened next.
    if (auto it = okna_.find(klasa); it != okna_.end())
        ReleaseForm(it->second);
}

// The one launcher behind the desk's screens, keeping at most one form for each class name. The
// way of opening decides whether the form is docked, floating or modal and, together with
// zachowaj, whether it is freed on closing.
bool TprgVovarevared::Otworz(const std::string& klasa, const std::string& tytul, Sposob sposob,
                             TQelOpenDataObject* parametry, bool jednostka, Args args, bool zachowaj, FormEvent poOK)
{
    // The first use of a class name creates an empty slot, which ExecuteFormByName then fills.
    FormRef<TqelForm>& okno = okna_[klasa];
    // A form already on screen is only brought forward and counts as success. The arguments, the
    // parameter object and the result handler of this call are dropped, so a caller that needs
    // fresh arguments has to release the form first.
    if (okno && okno->isVisible()) {
        Przywolaj(okno.data());
        return true;
    }
    FormOptions o;
    o.args = std::move(args);
    o.paramObject = parametry;
    o.masterForm = this;
    // A modal form is freed whatever zachowaj says; the flag matters only for docked and floating
    // ones.
    o.releaseAfterClose = sposob == Sposob::Modalna || !zachowaj;
    o.floating = sposob == Sposob::Plywajaca;
    o.modal = sposob == Sposob::Modalna;
    o.onNotModalOK = std::move(poOK);
    // Without a controller there is no registration unit to name, so the form opens without one
    // even when asked for.
    if (jednostka && obj_) {
        o.unitKey = static_cast<int>(obj_->IntOf("Rejestracja"));
        o.unitName = obj_->TextOf("NazwaRejestracji");
    }
    const bool ok = ExecuteFormByName(klasa, okno, o, tytul);
    // The slot may still be empty after a failed launch, and a modal form has already been closed
    // by now.
    if (okno && sposob != Sposob::Modalna)
        Przywolaj(okno.data());
    // Empties the slot so that later look-ups do not find a dialog that has ended.
    if (sposob == Sposob::Modalna)
        okno = nullptr;
    return ok;
}

void TprgVovarevared::KartyPacjenta()
{
    // Raised before anything opens, so the user gets the message instead of an empty card.
    if (!FSaKartyPacjenta)
        throw Error("Brak definicji kart pacjenta");
    // Open cards stay exactly as they are; this returns before Otworz would bring them to the
    // front.
    if (QWidget* karta = OknoFormy("TfrmKartaPacjenta"); karta && karta->isVisible())
        return;
    Otworz("TfrmKartaPacjenta", "Karty pacjenta", Sposob::Plywajaca, obj_.get(), true, {Arg('R')});
}

void TprgVovarevared::cpPacjentExpand()
{
    // The action starts hidden and shows only while there is a connection, a controller and a true
    // POZ(). The order matters: the controller is tested before it is asked.
    Akcja("actDeklaracje")->SetHidden(!(FConnected && obj_ && obj_->POZ()));
}

// The day a settlement belongs to: that of the current stay or, without a stay or its date, today.
int TprgVovarevared::DzienRozliczenia() const
{
    if (obj_) {
        TQelClientDataSet& pobyty = obj_->dmPobyty().Pobyty;
        // floor drops the time, so 45000.75 becomes 45000 and RozliczeniePacjenta compares whole
        // days with Today().
        if (JestWiersz(pobyty) && !pobyty.FieldByName("ZGL_DATA").IsNull())
            return static_cast<int>(std::floor(pobyty.FieldByName("ZGL_DATA").AsDateTime()));
    }
    return static_cast<int>(Today());
}

std::string TprgVovarevared::FirmaRozliczenia() const
{
    if (obj_)
        if (TQelClientDataSet& pobyty = obj_->dmPobyty().Pobyty; JestWiersz(pobyty))
            if (DataSetField* f = pobyty.FindField("SKR_FIRMA"); f && !f->IsNull())
                return Trim(f->AsString());
    return {};
}

// Needs a controller, which both callers check before calling. The order of the values is fixed,
// because the settlement and invoice forms read them by position.
Args TprgVovarevared::ArgumentyRozliczenia() const
{
    TobjPrzychodni* obj = obj_.get();
    std::string firma = FirmaRozliczenia(), rejestr;
    // Without the units module, its row or the field, the register stays empty and the forms still
    // open.
    if (TdmZaklady* z = obj->dmZaklady(); z && JestWiersz(z->ZakladyMemo))
        if (DataSetField* f = z->ZakladyMemo.FindField("RejestrFaktur"); f && !f->IsNull())
            rejestr = Trim(f->AsString());
    return {Arg(DzienRozliczenia()), Arg(static_cast<int>(obj->Pacjent())), Arg(firma), Arg(rejestr), Arg(true)};
}

void TprgVovarevared::RozliczeniePacjenta()
{
    TobjPrzychodni* obj = obj_.get();
    if (!obj)
        return;
    // Tested before the question and before the invoices are released, so a second click on an
    // open settlement disturbs nothing.
    if (QWidget* f = OknoFormy("TfrmRozliczaniePacjenta"); f && f->isVisible())
        return;
    // The question comes last in the condition, so it appears only for a stay from another day;
    // answering No leaves the open forms untouched.
    if (JestWiersz(obj->dmPobyty().Pobyty) && DzienRozliczenia() != static_cast<int>(Today()) &&
        !AskYesNoLines({"UWAGA", "Aktualne dane pacjenta nie pochodzą z dzisiejszego dnia", "Czy kontynuować pracę ?"}))
        return;
    // Settlement and invoices exclude each other: each one releases the other before it opens, so
    // the register is free for the new form.
    ZwolnijFormatke("TfrmFaktury");
    Otworz("TfrmRozliczaniePacjenta", "Rozliczenie pacjenta", Sposob::Dokowana, &obj->objFinanse(), false,
           ArgumentyRozliczenia());
}

void TprgVovarevared::Fakturowanie()
{
    TobjPrzychodni* obj = obj_.get();
    if (!obj)
        return;
    // An open invoice form is left alone; going on would release the settlement for nothing.
    if (QWidget* f = OknoFormy("TfrmFaktury"); f && f->isVisible())
        return;
    ZwolnijFormatke("TfrmRozliczaniePacjenta");
    Otworz("TfrmFaktury", "Fakturowanie", Sposob::Plywajaca, &obj->objFinanse(), false, ArgumentyRozliczenia());
}

void TprgVovarevared::ZmienHasloUslugi(const char* usluga, const std::string& tytul)
{
    if (!ZmianaHasla())
        FunkcjaNiedostepna(tytul);
    // The rights are worked out again only when the change succeeded; a cancelled dialog leaves
    // them as they were.
    if (ZmianaHasla()(program_->UserKey(), 0, usluga))
        UstawPrawaEwus();
}

void TprgVovarevared::DialogCzyszczacy(const std::string& klasa, const std::string& tytul)
{
    // Has to be a named local, so that it lives until Otworz returns. As the dialog is modal, that
    // covers the whole time it is open: a cancel within it clears the patient, and the former
    // handler is back afterwards.
    PrzywrocenieZdarzenia przywrocenie(OnNotModalCancel, [this] { WyczyscPacjenta(); });
    Otworz(klasa, tytul, Sposob::Modalna, obj_.get(), false, {});
}

void TprgVovarevared::UtworzAkcjeFormatek()
{
    // The forms of the menus this program has: the clinic statistics, the
    // order lists and the patient cards.
    if (!FormFactoryRegistered("TprnZestawieniaDozodoru"))
        RegisterFormFactory("TprnZestawieniaDozodoru", [] { return new TprnZestawieniaDozodoru(); });
    // A name registered earlier keeps its own factory, so running this again or registering a
    // different form beforehand is harmless.
    if (!FormFactoryRegistered("TprnWykazyZlecen"))
        RegisterFormFactory("TprnWykazyZlecen", [] { return new TprnWykazyZlecen(); });
    // The e-referral download and the user's signing certificate, as the
    // office has them.
    ZarejestrujOknaP1Programu();
    // The eWUŚ check of one typed PESEL.
    if (!DialogFactoryRegistered("TdlgEWUSdlaPesel"))
        RegisterDialogFactory("TdlgEWUSdlaPesel", [] { return new TdlgEWUSdlaPesel(); });
    // The P1 e-declarations.
    ZarejestrujE_deklaracje();
    // The group eWUŚ checks.
    if (!FormFactoryRegistered("TwrkGrupowyEWUS"))
        RegisterFormFactory("TwrkGrupowyEWUS", [] { return new TwrkGrupowyEWUS(); });
    // The group exchange with the central waiting lists.
    if (!FormFactoryRegistered("TwrkAP_KOLCE"))
        RegisterFormFactory("TwrkAP_KOLCE", [] { return new TwrkAP_KOLCE(); });
    if (!FormFactoryRegistered("TfrmKartaPacjenta"))
        RegisterFormFactory("TfrmKartaPacjenta", [] {
            // The card gets the program's order windows before it is returned, so the launcher
            // never handles one without them.
            auto* karta = new TfrmKartaPacjenta();
            karta->Okna = &OknaZlecenPrzyjeciaProgramu();
            return karta;
        });
    TQelActionList* lista = ActionList();
    // Makes one action owned by the list. Its object name is the key by which Akcja finds it
    // later, so the names here and in UtworzMenuGlowne have to agree; an empty work function
    // leaves OnExecute unset.
    auto akcja = [&](const char* tytul, const char* nazwa, const char* stany, std::function<void(TQelAction&)> praca) {
        auto* a = new TQelAction(QString::fromUtf8(tytul), lista);
        a->setObjectName(nazwa);
        a->SetActionStates(ZPolaczeniem(stany));
        if (praca)
            a->OnExecute = std::move(praca);
        return a;
    };
    // Builds the handler for actions that do nothing but open a form.
    auto otworz = [this](const char* klasa, Sposob sposob, bool zKontrolerem, bool jednostka, Args args,
                         bool zachowaj = false) {
        // Everything is captured by value because the handler runs long after this helper has
        // returned. obj_ is reached through this, so the controller is the one present at the
        // click, not the one at start-up, and args is copied anew for each opening.
        return [=, this](TQelAction& a) {
            Otworz(klasa, Tytul(&a), sposob, zKontrolerem ? obj_.get() : nullptr, jednostka, args, zachowaj);
        };
    };
    akcja("Deklaracje", "actDeklaracje", "[FORM]\nJESTPACJENT\n!EDIT\n[USER]\nPACJENCI\nDEKLARACJE",
          [this](TQelAction& a) { Otworz("TfrmDeklaracjeNFZ", Tytul(&a), Sposob::Dokowana, obj_.get(), false, {}); });
    akcja("e-Deklaracje", "actEDeklaracje", "[FORM]\n!EDIT\nREJESTRACJA\n[USER]\nPACJENCI\nDEKLARACJE",
          otworz("TdlgE_deklaracje", Sposob::Modalna, true, false, {}));
    akcja("Wykazy i zestawienia deklaracji NFZ", "actZestawieniaDeklaracji", "[FORM]\n!EDIT\n[USER]\nPRNDEKLARACJE",
          [this](TQelAction& a) {
              // A patient clicked in the list is bound to the desk.
              Otworz("TprnDeklaracjeNFZ", Tytul(&a), Sposob::Dokowana, nullptr, false, {}, false, [this](TqelForm& f) {
                  // A form of another type, a hidden form or a key of 0 binds nobody.
                  if (auto* p = qobject_cast<TprnDeklaracjeNFZ*>(&f); p && p->isVisible() && p->FPacjent > 0)
                      PacjentZDeklaracji(p->FPacjent);
              });
          });
    akcja("Pacjenci i zestawienia ruchu chorych przychodni", "actZestawieniaDozodoru",
          "[FORM]\n!EDIT\n[USER]\nZESTDOZODOR",
          [this](TQelAction& a) {
              Otworz("TprnZestawieniaDozodoru", Tytul(&a), Sposob::Dokowana, obj_.get(), false,
                     {Arg(std::string(kStatystykiPrzychodni))}, false, [this](TqelForm& f) {
                         // The key is passed on unchecked, since PacjentZFormy copes with 0
                         // itself.
                         if (auto* p = qobject_cast<TprnZestawieniaDozodoru*>(&f))
                             PacjentZZestawien(p->FPacjent);
                     });
          });
    akcja("Zlecenia i grafiki pracy lekarzy", "actWykazyZlecen", "[FORM]\n!EDIT\n[USER]\nZESTREJESTRACJI",
          otworz("TprnWykazyZlecen", Sposob::Dokowana, false, false, {}));
    akcja("Kolejki oczekujących", "actKolejkiOczekujacych", "[USER]\nPRNKOLEJKI",
          otworz("TprnKolejkiOczekujacych", Sposob::Dokowana, false, false, {Arg(std::string("PRZ"))}));
    akcja("Pakiety pacjenta", "actPakiety", "[FORM]\nJESTPACJENT\n[USER]\nPACJENCISEEK",
          otworz("TfrmPakietyPacjenta", Sposob::Plywajaca, true, false, {}));
    akcja("Karty pacjenta", "actKartyPacjenta", "[FORM]\nJESTPACJENT\nREJESTRACJA",
          [this](TQelAction&) { KartyPacjenta(); });
    akcja("Rozliczenie pacjenta", "actRozliczaniePacjenta",
          "[SYSTEM]\nPOBYTDOSTEPNY\n[FORM]\nREJESTRACJA\nJESTPACJENT\n!EDIT\n[USER]\nNEW\nROZLICZANIE",
          [this](TQelAction&) { RozliczeniePacjenta(); });
    akcja("Fakturowanie", "actFakturowanie", "[FORM]\nREJESTRACJA\n!EDIT", [this](TQelAction&) { Fakturowanie(); });
    // The wizard gets the login and password in memory only.
    akcja("Grupowa obsługa systemu e-WUŚ", "actGrupowyEWUS", "[FORM]\n!EDIT\n[USER]\nPRAWODOEWUS",
          [this](TQelAction& a) {
              // The login is read when the action runs, so a password changed during the session
              // is the one handed over.
              Otworz("TwrkGrupowyEWUS", Tytul(&a), Sposob::Modalna, obj_.get(), false,
                     {Arg(program_->eWUS().usr), Arg(program_->eWUS().psw)});
          });
    akcja("Grupowa obsługa systemu AP-KOLCE", "actGrupoweKolce", "[FORM]\n!EDIT\n[USER]\nPRAWODOEWUS",
          otworz("TwrkAP_KOLCE", Sposob::Modalna, true, false, {}));
    // Builds the handlers of the two message forms; zWynikiem tells whether the form hands a
    // patient back.
    auto sms = [this](const char* klasa, bool zWynikiem) {
        return [this, klasa, zWynikiem](TQelAction& a) {
            TobjPrzychodni* obj = obj_.get();
            if (!obj)
                return;
            // Stays empty for the sending form. The receiving one leaves the key in its "pacjent"
            // property, and a property never set reads as 0.
            FormEvent poOK;
            if (zWynikiem)
                poOK = [this](TqelForm& f) { PacjentZSMS(f.property("pacjent").toLongLong()); };
            // The form is kept after closing (the true before the handler), so the next opening
            // can use it again.
            Otworz(klasa, Tytul(&a), Sposob::Plywajaca, obj, false,
                   {Arg('P'), Arg(static_cast<int>(obj->IntOf("Rejestracja"))), Arg(obj->TextOf("NazwaRejestracji"))},
                   true, std::move(poOK));
        };
    };
    akcja("Powiadomienia SMS i e-mail", "actSMSMail", "[FORM]\nREJESTRACJA\n!EDIT\n[USER]\nSMSMAIL",
          sms("TfrmSMSMailMedycyna", false));
    akcja("Odbiór SMS", "actOdbiorSMS", "[FORM]\nREJESTRACJA\n!EDIT\n[USER]\nSMSMAIL",
          sms("TfrmPobranieSMSMedycyna", true));
    // The last true keeps this form after closing, unlike most actions here, where it is freed.
    akcja("Grupowa zmiana opiekuna dla deklaracji", "actZmianaOpiekuna", "[FORM]\n!EDIT\n[USER]\nDEKLARACJE",
          otworz("TwrkZmianaOpiekuna", Sposob::Plywajaca, true, false, {}, true));
    akcja("Zmiana roku szkolnego dla medycyny szkolnej", "actZmianaRokuSzkolnego",
          "[FORM]\n!EDIT\n[USER]\nDEKLARACJE", otworz("TwrkZmianaRokuSzkolnego", Sposob::Plywajaca, true, false, {}, true));
    akcja("Zmiana hasła do systemu e-WUŚ, ...", "actZmianaHaslaEwus", "[FORM]\n!EDIT\n[USER]\nUSEREWUS",
          [this](TQelAction& a) { ZmienHasloUslugi("EWUS", Tytul(&a)); });
    // Hidden but still created, because the password submenu looks it up by name and reads its
    // caption.
    akcja("Zmiana hasła do AP-KOLCE", "actZmianaHaslaKolce", "[FORM]\n!EDIT\n[USER]\nUSERKOLCE",
          [this](TQelAction& a) { ZmienHasloUslugi("KOLCE", Tytul(&a)); })
        ->SetHidden(true);
    akcja("Zmiana hasła do DILO", "actZmianaHaslaDilo", "[FORM]\n!EDIT\n[USER]\nUSERDILO",
          [this](TQelAction& a) { ZmienHasloUslugi("DILO", Tytul(&a)); })
        ->SetHidden(true);
    akcja("e-Skierowanie", "actSkierowanieZP1", "[FORM]\n!EDIT\nP1\n[USER]\nNEW",
          [this](TQelAction& a) { DialogCzyszczacy("TDlgPobranieSkierowaniaZP1", Tytul(&a)); });
    akcja("Sprawdzenie e-WUŚ", "actSprawdzenieEWUS", "[FORM]\n!EDIT\n[USER]\nNEW\nPRAWODOEWUS",
          [this](TQelAction& a) { DialogCzyszczacy("TdlgEWUSdlaPesel", Tytul(&a)); });
    akcja("Zapamiętanie/usunięcie certyfikatu", "actCertyfikat", "[FORM]\n!EDIT", [this](TQelAction& a) {
        Otworz("TdlgCertOsoby", Tytul(&a), Sposob::Modalna, nullptr, false, {Arg(static_cast<int>(program_->UserKey()))});
        // The stored certificate is read with the person.
        if (obj_ && obj_->dmOsoby().Osoby.Active()) {
            // Closing and opening again forces a fresh read; a dataset that is not open is left
            // closed.
            obj_->dmOsoby().Osoby.Close();
            obj_->dmOsoby().Osoby.Open();
        }
    });
    akcja("Wzorcowy harmonogram szczepień", "actHarmonogramSzczepien",
          "[FORM]\n!JESTHARMONOGRAMSZCZEPIEN\n[USER]\nKARTYPACJENTA",
          otworz("TfrmHarmonogramSzczepien", Sposob::Dokowana, false, false, {}));
    akcja("Definicje kart pacjenta", "actDefinicjeKartPac", "[FORM]\n!JESTDEFINICJAKARTPACJENTA\n[USER]\nKARTYPACJENTA",
          otworz("TfrmDefinicjeKartPacjenta", Sposob::Dokowana, false, false, {}));
    // Both can be hidden only now that they exist. cpPacjentExpand decides later whether the
    // declarations are shown.
    Akcja("actDeklaracje")->SetHidden(true);
    Akcja("actRozliczaniePacjenta")->SetHidden(true);
}

// Needs the actions to exist already: each item looks its action up by name and uses it at once,
// so UtworzAkcjeFormatek has to run first.
void TprgVovarevared::UtworzMenuGlowne()
{
    menuRejestracja_->addSeparator();
    // The order of the rows is the order of the menu. A row of two nulls is a separator, a null
    // caption takes the action's own text, and the two names beginning with "mn" become submenus.
    const std::pair<const char*, const char*> pozycje[] = {
        {"actPoprzednia", "poprze&Dnia wizyta"},
        {"actUtworz", "&Utwórz wizytę"},
        {"actWizyta", "Pokaż wizytę"},
        {"actZapisz", "&Zapisz zmiany"},
        {"actAnuluj", "Anuluj zmiany"},
        {"actUsun", "Usuń wizytę"},
        {"actWyczysc", "Wyczyść zawartość formatki"},
        {"actUmowaZFirma", "Umowa z firmą kierującą"},
        {nullptr, nullptr},
        {"actNowyPacjent", "&Nowy pacjent"},
        {"actSzukajPacjenta", "&Szukaj pacjenta"},
        {"actOsobowe", "Dane osobowe"},
        {"actHistoriaPobytow", "Historia pobytów w rejestracji"},
        {"actPakiety", nullptr},
        {"actDokumenty", nullptr},
        {"actKartyPacjenta", nullptr},
        {"actDeklaracje", nullptr},
        {"actEDeklaracje", nullptr},
        {nullptr, nullptr},
        {"actGrafik", nullptr},
        {"actRezerwa", nullptr},
        {"actSprawdzenieEWUS", nullptr},
        {"actSkierowanieZP1", nullptr},
        {"mnDoLaboratorium", "Do laboratorium"},
        {"actRozliczaniePacjenta", nullptr},
        {"actFakturowanie", nullptr},
        {"actDrukuj", nullptr},
        {nullptr, nullptr},
        {"actGrupowyEWUS", nullptr},
        {"actGrupoweKolce", nullptr},
        {"mnZmianaHasla", "Zmiana hasła do e-WUŚ, ..."},
        {"actSMSMail", nullptr},
        {"actOdbiorSMS", nullptr},
        {"actCertyfikat", nullptr}};
    // Adds one item whose object name is the action's with "_menu" added, so "actDrukuj" and its
    // item "actDrukuj_menu" can be told apart in a search by name.
    auto pozycja = [this](QMenu* menu, const char* nazwa, const char* tytul) {
        TQelCustomAction* a = Akcja(nazwa);
        AddActionMenuItem(menu, a, tytul ? QString::fromUtf8(tytul) : a->text())
            ->setObjectName(QString::fromUtf8(nazwa) + "_menu");
    };
    for (const auto& [nazwa, tytul] : pozycje) {
        // Has to be tested first: building a std::string from a null pointer in the branches below
        // is undefined.
        if (!nazwa) {
            menuRejestracja_->addSeparator();
        } else if (std::string(nazwa) == "mnDoLaboratorium") {
            mnDoLaboratorium_ = menuRejestracja_->addMenu(QString::fromUtf8(tytul));
            mnDoLaboratorium_->setObjectName(nazwa);
            TQelCustomAction* lab = Akcja("actDoLaboratorium");
            QAction* p = mnDoLaboratorium_->menuAction();
            // The submenu is usable only when the action is enabled and there is at least one
            // laboratory in it; it is created empty here.
            auto zgodnie = [lab, p] { p->setEnabled(lab->isEnabled() && !p->menu()->isEmpty()); };
            // The submenu's action is the context object, so the connection ends with it and the
            // captured pointer is not used after that.
            connect(lab, &QAction::changed, p, zgodnie);
            // Sets the starting state, since no change has been signalled yet.
            zgodnie();
        } else if (std::string(nazwa) == "mnZmianaHasla") {
            QMenu* hasla = menuRejestracja_->addMenu(QString::fromUtf8(tytul));
            hasla->setObjectName(nazwa);
            // All three get an item; those whose action is hidden are governed by that action.
            for (const char* a : {"actZmianaHaslaEwus", "actZmianaHaslaKolce", "actZmianaHaslaDilo"})
                pozycja(hasla, a, nullptr);
        } else {
            pozycja(menuRejestracja_, nazwa, tytul);
        }
    }

    // The working-time menu comes from a shared helper, and the desk adds its own two screens
    // below a separator.
    QMenu* slowniki = DodajMenuCzasuPracy(*this);
    slowniki->addSeparator();
    pozycja(slowniki, "actHarmonogramSzczepien", nullptr);
    pozycja(slowniki, "actDefinicjeKartPac", nullptr);

    // Menus stand in the bar in the order they are added, so this one and the printouts follow the
    // working-time menu.
    QMenu* system = menuBar()->addMenu(QStringLiteral("System"));
    system->setObjectName("menuSystem");
    pozycja(system, "actZmianaOpiekuna", nullptr);
    pozycja(system, "actZmianaRokuSzkolnego", nullptr);

    QMenu* druki = menuBar()->addMenu(QString::fromUtf8("Drukowanie zestawień"));
    druki->setObjectName("menuDrukowanie");
    // Null captions here mean that each item carries the text given to its action above.
    for (const char* a : {"actZestawieniaDeklaracji", "actZestawieniaDozodoru", "actWykazyZlecen",
                          "actKolejkiOczekujacych"})
        pozycja(druki, a, nullptr);
}

} // namespace qel
