/*
 * Builds the data modules of one visit and keeps them on the same patient, stay, visit, unit and
 * person. Setters store a key, mirror it in the object's field and pass it to the modules; those
 * for patient, stay and visit end in OcenaBlokad, which swaps the resource locks. Pobierz_EWUS
 * loads an insurance answer into the FEwus_ fields and has to run before the methods that copy it
 * out. The patient searches leave the key they found in the "pacjent" field. Short look-ups share
 * query_, so its result must be used up before the next one.
 */
#include "oDaneWizyty.h"

#include "oFinanse.h"
#include "QelNiedostepne.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelIdentyfikatory.h"
#include "QelParamList.h"
#include "QelSessions.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "WczesniejszeSkierowania.h"
#include "dCennikiSprzedazy.h"
#include "dGrafiki.h"
#include "dHistoria.h"
#include "dLaboratorium.h"
#include "dNumeryKsiag.h"
#include "dOsoby.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "dZlecenia.h"

namespace qel {

namespace {


// Whole items are compared: "1" is not on "01;04". An empty value is turned away first, as it
// could otherwise match an empty item of the list.
bool NaLiscie(const std::string& wartosc, const std::string& lista)
{
    if (wartosc.empty())
        return false;
    for (const auto& pozycja : SplitString(lista, ";"))
        if (pozycja == wartosc)
            return true;
    return false;
}

// The value of an attribute in the start tag of the first element of that
// name; empty when either is absent.
std::string AtrybutElementu(const std::string& xml, const std::string& element, const std::string& atrybut)
{
    std::size_t pos = 0;
    while ((pos = xml.find("<" + element, pos)) != std::string::npos) {
        const std::size_t poNazwie = pos + 1 + element.size();
        // The character after the name must end it, so a search for "status" passes over
        // "<status_cwu_odp" and goes on behind it.
        if (poNazwie < xml.size() && (xml[poNazwie] == ' ' || xml[poNazwie] == '>' || xml[poNazwie] == '/' ||
                                      xml[poNazwie] == '\t' || xml[poNazwie] == '\r' || xml[poNazwie] == '\n')) {
            // Only the text up to the first ">" is searched; if the tag is never closed, the rest
            // of the document is taken.
            const std::size_t koniec = xml.find('>', poNazwie);
            const std::string tag = xml.substr(poNazwie, koniec == std::string::npos ? std::string::npos
                                                                                     : koniec - poNazwie);
            for (const char cudzyslow : {'"', '\''}) {
                const std::string wzor = atrybut + "=" + cudzyslow;
                std::size_t a = 0;
                while ((a = tag.find(wzor, a)) != std::string::npos) {
                    // The attribute has to follow white space, so "id=" is not found inside
                    // "nr_id=". Double quotes are tried over the whole tag before single ones.
                    if (a == 0 || tag[a - 1] == ' ' || tag[a - 1] == '\t' || tag[a - 1] == '\n' || tag[a - 1] == '\r') {
                        const std::size_t start = a + wzor.size();
                        const std::size_t stop = tag.find(cudzyslow, start);
                        if (stop != std::string::npos)
                            return tag.substr(start, stop - start);
                    }
                    a += wzor.size();
                }
            }
            // The first element of that name decides; later ones are not consulted even when it
            // lacks the attribute.
            return {};
        }
        pos = poNazwie;
    }
    return {};
}

// Keeps the trimmed text before the first semicolon: " 123 ;ABC" gives "123" and ";ABC" gives an
// empty string.
std::string ObetnijPoSrednik(const std::string& tekst)
{
    std::string t = Trim(tekst);
    const auto p = t.find(';');
    if (p != std::string::npos)
        t = Trim(t.substr(0, p));
    return t;
}

} // namespace

TobjDaneWizyty::TobjDaneWizyty(TdmSystem& system, KontekstWizyty kontekst)
    : system_(system), kontekst_(std::move(kontekst))
{
    UstawSystem(&system_);
    // Both datasets use this one provider. Wartosc reopens and closes query_ at every call, so a
    // result that has to survive such calls belongs in skierowaniaQuery_.
    provider_ = system_.NewProvider();
    query_ = std::make_unique<TQelClientDataSet>();
    query_->Name = "DaneWizytyZapytanie";
    query_->SetProvider(provider_);
    skierowaniaQuery_ = std::make_unique<TQelClientDataSet>();
    skierowaniaQuery_->Name = "DaneWizytySkierowania";
    skierowaniaQuery_->SetProvider(provider_);

    // Units, persons and patients are also registered by name with SetQelObject; the destructor
    // withdraws these names before it frees the modules.
    FdmZaklady = std::make_unique<TdmZaklady>(system_);
    kolejnosc_.push_back("dmZaklady");
    nazwaZaklady_ = std::make_unique<ModulNazwany<TdmZaklady>>(FdmZaklady.get());
    SetQelObject("dmZaklady", nazwaZaklady_.get());

    FdmOsoby = std::make_unique<TdmOsoby>(system_);
    kolejnosc_.push_back("dmOsoby");
    nazwaOsoby_ = std::make_unique<ModulNazwany<TdmOsoby>>(FdmOsoby.get());
    SetQelObject("dmOsoby", nazwaOsoby_.get());

    FdmPacjenci = std::make_unique<TdmPacjenci>(system_, KontekstPacjentow());
    FdmPacjenci->Pacjenci.QelDataSetCustomState().WriteAsBoolean("STAN", "MEDYCZNE", true);
    FdmPacjenci->SynchronizacjaTelefonow = true;
    // The modules get a plain pointer back to this object, which stays valid because the object
    // owns them and frees them in its destructor.
    FdmPacjenci->objDaneWizyty = this;
    // The insurance check is sent for the NFZ installation of the current unit.
    FdmPacjenci->NadawcaSprawdzenia = [this] {
        // Runs when a check is sent, not here, so it sees the unit set at that moment. Without a
        // unit it passes 0, which makes UstawInstalacjeEWUS read the program's settings. That
        // method raises on incomplete settings, and then no sender is returned.
        const std::int64_t instalacja =
            FZaklad > 0 ? Wartosc("SELECT INSTALACJA_NFZ FROM ZAKLADY WHERE KLUCZ = ?", {Variant(FZaklad)}).AsInteger()
                        : 0;
        UstawInstalacjeEWUS(instalacja);
        return NadawcaEWUS{FEwus_NFZ, FEwus_typ, FEwus_ident};
    };
    kolejnosc_.push_back("dmPacjenci");
    nazwaPacjenci_ = std::make_unique<ModulNazwany<TdmPacjenci>>(FdmPacjenci.get());
    SetQelObject("dmPacjenci", nazwaPacjenci_.get());

    PobytyProgramContext pobyty;
    pobyty.Params = kontekst_.Params;
    pobyty.Formats = kontekst_.Formats;
    pobyty.Variables = kontekst_.Variables;
    FdmPobyty = std::make_unique<TdmPobyty>(system_, pobyty);
    FdmPobyty->objDaneWizyty = this;
    kolejnosc_.push_back("dmPobyty");

    HistoriaContext historia;
    historia.Formats = kontekst_.Formats;
    FdmHistoria = std::make_unique<TdmHistoria>(system_, historia);
    FdmHistoria->objDaneWizyty = this;
    kolejnosc_.push_back("dmHistoria");

    ZleceniaProgramContext zlecenia;
    zlecenia.Params = kontekst_.Params;
    zlecenia.Formats = kontekst_.Formats;
    zlecenia.Variables = kontekst_.Variables;
    FdmZlecenia = std::make_unique<TdmZlecenia>(system_, zlecenia);
    FdmZlecenia->objDaneWizyty = this;
    FdmZlecenia->TeleSerwer = kontekst_.TeleSerwer;
    FdmZlecenia->ZnanyLekarz = kontekst_.ZnanyLekarz;
    FdmZlecenia->WPortalu = kontekst_.WPortalu;
    kolejnosc_.push_back("dmZlecenia");

    FdmNumeryKsiag = std::make_unique<TdmNumeryKsiag>(system_);
    kolejnosc_.push_back("dmNumeryKsiag");
    FdmGrafiki = std::make_unique<TdmGrafiki>(system_);
    kolejnosc_.push_back("dmGrafiki");
    LaboratoriumContext laboratorium;
    laboratorium.Params = kontekst_.Params;
    laboratorium.Formats = kontekst_.Formats;
    FdmLaboratorium = std::make_unique<TdmLaboratorium>(system_, laboratorium);
    kolejnosc_.push_back("dmLaboratorium");
    // The laboratory items of card definitions and patient cards are named
    // by this laboratory module (the patients and orders go before it).
    FdmZlecenia->dmLaboratorium = FdmLaboratorium.get();
    // The lambda and the orders module hold the bare address of the laboratory module, so
    // replacing FdmLaboratorium later would mean setting both again.
    FdmPacjenci->OpisLaboratorium = [lab = FdmLaboratorium.get()](const std::string& dane) {
        return lab->OpisWybranychProcedur(dane);
    };
    FdmCennikiSprzedazy = std::make_unique<TdmCennikiSprzedazy>(system_);
    kolejnosc_.push_back("dmCennikiSprzedazy");
}

// Built at the first call and then kept. The unit and the view lock are copied from this object at
// that moment only.
TobjFinanse& TobjDaneWizyty::objFinanse()
{
    if (!FobjFinanse) {
        // The context works on the visit's patients and persons (the unit's
        // drugs and their doctor's own list reach the persons so) and on its
        // units module, which the visit takes back before the context goes.
        FobjFinanse = std::make_unique<TobjFinanse>(system_, FdmPacjenci.get(), FdmOsoby.get());
        FobjFinanse->SetQelObject("objDaneWizyty", this);
        FobjFinanse->dmZaklady = FdmZaklady.get();
        FobjFinanse->BlokadaWidokuDekretacji = BlokadaWidokuDekretacji;
        if (Zaklad() > 0)
            FobjFinanse->SetZaklad(Zaklad());
    }
    return *FobjFinanse;
}

TobjDaneWizyty::~TobjDaneWizyty()
{
    if (FobjFinanse)
        FobjFinanse->dmZaklady = nullptr;
    // The finance context goes before all modules, because it was built on the addresses of the
    // patients and persons modules.
    FobjFinanse.reset();
    // Modules go in the order they came, the borrowed ones after them.
    SetQelObject("dmZaklady", nullptr);
    SetQelObject("dmOsoby", nullptr);
    SetQelObject("dmPacjenci", nullptr);
    // An exception leaving a destructor would end the program, so a failed release is swallowed
    // here. Without a connection no lock was ever taken and there is nothing to give back.
    try {
        if (polaczenie_) {
            for (std::string* zasob : {&FZasobPacjenta, &FZasobPobytu, &FzasobWizyty})
                Zwolnij(*zasob);
        }
    } catch (...) {
        // The framework drops the connection's resources at logout anyway.
    }
    FdmZaklady.reset();
    FdmOsoby.reset();
    FdmPacjenci.reset();
    FdmPobyty.reset();
    FdmHistoria.reset();
    FdmZlecenia.reset();
    FdmBadanie.reset();
    FdmZlecenieBiezace.reset();
    FdmNumeryKsiag.reset();
    FdmGrafiki.reset();
    FdmLaboratorium.reset();
    FdmCennikiSprzedazy.reset();
    // Both datasets still refer to provider_, so they are destroyed before it is freed.
    query_.reset();
    skierowaniaQuery_.reset();
    system_.FreeProvider(provider_);
}

TDateTime TobjDaneWizyty::Teraz() const { return kontekst_.Zegar ? kontekst_.Zegar() : Now(); }

void TobjDaneWizyty::ZapytaniaPrzygotowane(bool zachowaj)
{
    // Applies to query_ and skierowaniaQuery_ alike, as both go through this provider.
    provider_->KeepPrepared(zachowaj);
}

// Returns the first field of the first row, or null when there is no row or no column. The value
// is copied out before the dataset closes. Since it runs on query_, calling it while a caller
// still reads another result from query_ would destroy that result.
Variant TobjDaneWizyty::Wartosc(const std::string& sql, const std::vector<Variant>& params)
{
    query_->QuickExecSQL(sql, {}, params);
    Variant v = query_->IsEmpty() || query_->FieldCount() == 0 ? Variant() : query_->Fields(0).Value();
    query_->Close();
    return v;
}

std::string TobjDaneWizyty::Zmienna(const std::string& sekcja, const std::string& klucz) const
{
    // Missing program variables and a missing entry both give an empty string, so callers need a
    // single test.
    return kontekst_.Variables ? Trim(kontekst_.Variables->ReadAsString(sekcja, klucz, "")) : std::string();
}

std::string TobjDaneWizyty::FormatDaty() const
{
    const std::string f = kontekst_.Formats ? kontekst_.Formats->ReadAsString("Display", "DateFormat", "") : "";
    return f.empty() ? "yyyy-mm-dd" : f;
}

void TobjDaneWizyty::UstawZlecenieBiezace(std::unique_ptr<TdmZlecenia> modul)
{
    // The object takes ownership, and the module held before is destroyed here. A null pointer
    // just removes it, which is why the back pointer is set conditionally.
    FdmZlecenieBiezace = std::move(modul);
    if (FdmZlecenieBiezace)
        FdmZlecenieBiezace->objDaneWizyty = this;
}

void TobjDaneWizyty::UstawBadanie(std::unique_ptr<TdmHistoria> modul)
{
    FdmBadanie = std::move(modul);
    if (FdmBadanie)
        FdmBadanie->objDaneWizyty = this;
}

// --- binding ---------------------------------------------------------------

void TobjDaneWizyty::SetPacjent(std::int64_t Value)
{
    // The key is stored before the locks are evaluated, because OcenaBlokad compares it with the
    // key of its previous run.
    FPacjent = Value;
    FieldByName("Pacjent").SetAsInteger(Value);
    OcenaBlokad();
}

void TobjDaneWizyty::SetPobyt(std::int64_t Value)
{
    FPobyt = Value;
    FieldByName("Pobyt").SetAsInteger(Value);
    OcenaBlokad();
}

void TobjDaneWizyty::SetWizyta(std::int64_t Value)
{
    FWizyta = Value;
    FieldByName("wizyta").SetAsInteger(Value);
    FdmPobyty->Wizyta = Value;
    OcenaBlokad();
}

// Sets the three keys first and evaluates the locks once. Done one by one, a move from stay 10,
// visit 2 to stay 11, visit 1 would on the way ask for the lock of stay 11, visit 2, which may
// belong to someone else.
void TobjDaneWizyty::UstawPacjentaPobytWizyte(std::int64_t pc, std::int64_t pb, std::int64_t wz)
{
    FPacjent = pc;
    FieldByName("Pacjent").SetAsInteger(pc);
    FPobyt = pb;
    FieldByName("Pobyt").SetAsInteger(pb);
    FWizyta = wz;
    FieldByName("wizyta").SetAsInteger(wz);
    FdmPobyty->Wizyta = wz;
    OcenaBlokad();
}

void TobjDaneWizyty::SetZaklad(std::int64_t Value)
{
    FZaklad = Value;
    FieldByName("zaklad").SetAsInteger(Value);
    FdmPobyty->Zaklad = Value;
    FdmPacjenci->Zaklad = Value;
    FdmLaboratorium->UstawZakladUzytkownika(Value);
    // The old unit's row and group are dropped first, so neither remains when the new key is 0 or
    // matches no unit. SzukajPacjenta later reads the group to decide whether to limit its search.
    FdmZaklady->ZakladyWyczysc();
    GrupaZakladow.clear();
    if (Value > 0) {
        FdmZaklady->SetKluczZakladu(Value);
        if (FdmZaklady->Zaklady.Active() && !FdmZaklady->Zaklady.IsEmpty())
            GrupaZakladow = Trim(FdmZaklady->Zaklady.FieldByName("GRUPA").AsString());
    }
}

void TobjDaneWizyty::SetOsoba(std::int64_t Value)
{
    FOsoba = Value;
    FieldByName("osoba").SetAsInteger(Value);
    // Cleared first, so a key of 0 leaves no person loaded. The person takes no part in the locks,
    // hence no evaluation here.
    FdmOsoby->OsobyWyczysc();
    if (Value > 0)
        FdmOsoby->SetKluczOsoby(Value);
}

// --- locks -------------------------------------------------------------------

std::string TobjDaneWizyty::NazwiskoBlokujacego(const std::string& zasob)
{
    // Dereferences the connection without a test, so it may be called only where one exists;
    // Zajmij makes sure of that. When nobody is reported as holder, the name is empty.
    const auto holders = ResourceHolders(*polaczenie_, zasob, ConnectionId);
    if (holders.empty())
        return {};
    query_->QuickExecSQL("SELECT NAZWISKO, IMIE FROM OSOBY WHERE KLUCZ = ?", {}, {Variant(holders.front().personKey)});
    std::string nazwa;
    if (!query_->IsEmpty())
        nazwa = Trim(Trim(query_->Fields(0).AsString()) + " " + Trim(query_->Fields(1).AsString()));
    query_->Close();
    // Only the first holder is named. If the person's row is missing or has no name, the login
    // stands in for it.
    return nazwa.empty() ? holders.front().login : nazwa;
}

// Tries to take a lock and, when refused, fills in who holds it. Without a connection every
// request counts as granted, so the program works without locking. The "=1" added to the name has
// to match the one in Zwolnij.
bool TobjDaneWizyty::Zajmij(const std::string& zasob, std::string& blokujacy)
{
    blokujacy.clear();
    if (!polaczenie_)
        return true;
    if (ResourceAssign(*polaczenie_, UserKey, ConnectionId, {zasob + "=1"}))
        return true;
    blokujacy = NazwiskoBlokujacego(zasob);
    return false;
}

void TobjDaneWizyty::Zwolnij(std::string& zasob)
{
    if (!zasob.empty() && polaczenie_)
        ResourceRelease(*polaczenie_, UserKey, ConnectionId, {zasob + "=1"});
    // The name is cleared through the reference, so a second call finds nothing to release, and an
    // empty name means that no lock is held.
    zasob.clear();
}

// Brings the held locks in line with the current keys. The FZasobow... fields keep the keys of the
// previous evaluation, so an unchanged key costs no server call, while FZasobPacjenta,
// FZasobPobytu and FzasobWizyty keep the names of the locks really held. In each block the old
// lock is released before the new one is requested.
void TobjDaneWizyty::OcenaBlokad()
{
    // 1. Patient, for objects of every kind.
    if (FPacjent != FZasobowPacjent) {
        Zwolnij(FZasobPacjenta);
        FPacjentDostepny = false;
        FBlokujePacjenta.clear();
        // Recorded even if the lock is then refused, so a refused patient is not tried again until
        // the patient key changes.
        FZasobowPacjent = FPacjent;
        if (FPacjent > 0) {
            const std::string zasob = "PACJENT." + std::to_string(FPacjent) + "*";
            if (Zajmij(zasob, FBlokujePacjenta)) {
                FPacjentDostepny = true;
                FZasobPacjenta = zasob;
            }
        }
    }
    // 3. Visit, for objects of every kind: two workstations never edit one
    // visit at once (an office or desk visit as well as a ward's). A refused
    // visit lock is tried again at every evaluation.
    const bool odmowionaWizyta = FZasobowPobyt > 0 && FZasobowWizyta > 0 && FzasobWizyty.empty();
    // This test needs the previous stay key, so it must run before the stay block overwrites it.
    // Otherwise a change from stay 10 to stay 11 with the same visit number 1 would go unnoticed
    // and the lock of the old stay would be kept. A refusal is recognised by both recorded keys
    // being set while no lock name is held.
    if (FWizyta != FZasobowWizyta || FPobyt != FZasobowPobyt || odmowionaWizyta) {
        Zwolnij(FzasobWizyty);
        FWizytaDostepna = false;
        FBlokujeWizyte.clear();
        FZasobowWizyta = FWizyta;
        if (FPobyt > 0 && FWizyta > 0) {
            const std::string zasob = "POBYTWIZYTA." + std::to_string(FPobyt) + "*" + std::to_string(FWizyta) + "*";
            if (Zajmij(zasob, FBlokujeWizyte)) {
                FWizytaDostepna = true;
                FzasobWizyty = zasob;
            }
        }
    }
    // 4. Stay, for the hospital's objects.
    if (FRodzajObiektu != "S") {
        // The stay key is recorded although no stay lock is taken. Without this every evaluation
        // would see a changed stay and would release and request the visit lock again.
        FZasobowPobyt = FPobyt;
        return;
    }
    if (FPobyt != FZasobowPobyt) {
        Zwolnij(FZasobPobytu);
        FPobytDostepny = false;
        FBlokujePobyt.clear();
        // As with the patient, a refused stay is not requested again until its key changes.
        FZasobowPobyt = FPobyt;
        if (FPobyt > 0) {
            const std::string zasob = "POBYT." + std::to_string(FPobyt) + "*";
            if (Zajmij(zasob, FBlokujePobyt)) {
                FPobytDostepny = true;
                FZasobPobytu = zasob;
            }
        }
    }
}

// The patient lock is requested for every kind of object but decides only for "S". Elsewhere the
// answer is true, and BlokujePacjenta can still name the holder. No patient at all also counts as
// available.
bool TobjDaneWizyty::PacjentDostepny() { return FRodzajObiektu != "S" || FPacjent < 1 || FPacjentDostepny; }

bool TobjDaneWizyty::PobytDostepny() { return FRodzajObiektu != "S" || FPobyt < 1 || FPobytDostepny; }

bool TobjDaneWizyty::WizytaDostepna()
{
    // The visit lock exists only for a pair of stay and visit; when either is missing, the stay's
    // answer is used.
    if (FWizyta < 1 || FPobyt < 1)
        return PobytDostepny();
    return FWizytaDostepna;
}

std::string TobjDaneWizyty::BlokujePacjenta() { return FPacjent > 0 && !FPacjentDostepny ? FBlokujePacjenta : ""; }

std::string TobjDaneWizyty::BlokujePobyt() { return FPobyt > 0 && !FPobytDostepny ? FBlokujePobyt : ""; }

std::string TobjDaneWizyty::BlokujeWizyte()
{
    // A visit that is free can still sit in a blocked stay, so the stay's holder is returned. That
    // text is filled only for "S" objects and is otherwise empty.
    if (FWizyta < 1 || FWizytaDostepna)
        return BlokujePobyt();
    return FBlokujeWizyte;
}

// --- eWUŚ ----------------------------------------------------------------

PatientProgramContext TobjDaneWizyty::KontekstPacjentow() const
{
    PatientProgramContext pacjenci;
    pacjenci.Params = kontekst_.Params;
    pacjenci.Variables = kontekst_.Variables;
    pacjenci.Formats = kontekst_.Formats;
    pacjenci.Services = kontekst_.UslugiPacjenta;
    pacjenci.Identifiers = kontekst_.Identyfikatory;
    return pacjenci;
}

// Sets the branch, provider type and identifier under which eWUŚ is asked, either from an
// installation or, for a key of 0 or less, from the program's settings. It raises when the result
// is incomplete, so it must succeed before the three fields are used.
void TobjDaneWizyty::UstawInstalacjeEWUS(std::int64_t AInstalacjaNFZ)
{
    // Only these branches need a provider type and identifier. Branch "07" passes with both empty,
    // "01" must have a type, and "7" is refused further down because codes are compared as
    // two-digit text.
    static const std::string kOddzialySWD = "01;04;05;06;08;09;11;12";
    FEwus_ident.clear();
    FEwus_typ.clear();
    if (AInstalacjaNFZ > 0) {
        query_->QuickExecSQL("SELECT ODDZIAL, KOD_SWIADCZ FROM INSTALACJE_NFZ WHERE KLUCZ = ?", {},
                             {Variant(AInstalacjaNFZ)});
        std::string oddzial, kod;
        if (!query_->IsEmpty()) {
            oddzial = Trim(query_->Fields(0).AsString());
            kod = Trim(query_->Fields(1).AsString());
        }
        query_->Close();
        FEwus_NFZ = oddzial;
        // An installation in a listed branch is set to "SWD" with its own code as identifier; the
        // type "LEK" can come only from the settings.
        if (NaLiscie(oddzial, kOddzialySWD)) {
            FEwus_typ = "SWD";
            FEwus_ident = kod;
        }
    } else {
        FEwus_NFZ = Zmienna("domyslne", "KCh");
    }
    if (!NaLiscie(FEwus_NFZ, "01;02;03;04;05;06;07;08;09;10;11;12;13;14;15;16"))
        throw Error("Brak lub błędny oddział NFZ w danych instalacji");
    if (NaLiscie(FEwus_NFZ, kOddzialySWD)) {
        if (AInstalacjaNFZ <= 0)
            FEwus_typ = UpperCase(Zmienna("Firma", "EWUS_TYP"));
        // Can fail only for values from the settings, since the installation path has already set
        // "SWD". A "LEK" type passes without an identifier.
        if (!NaLiscie(FEwus_typ, "SWD;LEK"))
            throw Error("Brak typu świadczeniodawcy w danych instalacji");
        if (FEwus_typ == "SWD") {
            if (AInstalacjaNFZ <= 0)
                FEwus_ident = Zmienna("Firma", "EWUS_IDENT");
            if (FEwus_ident.empty())
                throw Error("Brak identyfikatora świadczeniodawcy w danych instalacji");
        }
    }
}

std::string TobjDaneWizyty::Ewus_numer_Z_XML(const std::string& AXML)
{
    // AtrybutElementu compares names literally and knows nothing of namespaces, so the prefixed
    // and the plain element name are tried in turn.
    std::string numer = AtrybutElementu(AXML, "ns2:status_cwu_odp", "id_operacji");
    if (numer.empty())
        numer = AtrybutElementu(AXML, "status_cwu_odp", "id_operacji");
    return numer;
}

bool TobjDaneWizyty::Pobierz_EWUS(std::int64_t APacjent, TDateTime AData)
{
    // Finding nothing forgets the previous answer: it may be another
    // patient's and must not be written into this one's record.
    FEwus_wartosc.clear();
    FEwus_numer.clear();
    FEwus_data_wyst = 0;
    FEwus_tytul_ubezp.clear();
    FEwus_osw_podst.clear();
    FEwus_osw_rodzaj.clear();
    FEwus_osw_sp_zlozenia.clear();
    FEwus_osw_potw_tozs.clear();
    FEwus_osw_potw_tozs_op.clear();
    if (APacjent <= 0 || AData <= 0)
        return false;
    // The time is cut off and the query takes dates from this midnight up to, but not including,
    // the next. An answer of 23:59 therefore counts and one of 00:00 the day after does not. Of
    // several answers on the day the latest wins.
    const TDateTime od = DateOf(AData);
    query_->QuickExecSQL(std::vector<std::string>{
                             "SELECT FIRST 1 TEST_CWU, DANE, DATA_CWU, NR_OSW, DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_OSW_PDST,",
                             "DOK_UBEZP_RODZAJ_OSW, DOK_UBEZP_SP_ZLOZENIA, DOK_UBEZP_SP_POTW_TOZSAM,",
                             "DOK_UBEZP_SP_POTW_TOZSAM_OP FROM ODPOWIEDZI_EWUS",
                             "WHERE PACJENT = ? AND DATA_CWU >= ? AND DATA_CWU < ? AND TEST_CWU IN ('11', 'OSW', 'OSO')",
                             "ORDER BY DATA_CWU DESC"},
                         {}, {Variant(APacjent), Variant::FromDateTime(od), Variant::FromDateTime(od + 1)});
    if (query_->IsEmpty()) {
        query_->Close();
        return false;
    }
    FEwus_wartosc = Trim(query_->FieldByName("TEST_CWU").AsString());
    const TDateTime dataCwu = query_->FieldByName("DATA_CWU").AsDateTime();
    // For "11" the number and time are read from the stored XML answer; for the two statement
    // kinds they come from the row's own columns.
    if (FEwus_wartosc == "11") {
        const std::string dane = query_->FieldByName("DANE").AsString();
        FEwus_numer = Ewus_numer_Z_XML(dane);
        std::string czas = AtrybutElementu(dane, "ns2:status_cwu_odp", "data_czas_operacji");
        if (czas.empty())
            czas = AtrybutElementu(dane, "status_cwu_odp", "data_czas_operacji");
        // The row's DATA_CWU stands in when the answer has no operation time, and is handed to the
        // conversion as its default.
        FEwus_data_wyst = czas.empty() ? dataCwu : IsoToDateTime(czas, dataCwu);
    } else {
        const auto& nr = query_->FieldByName("NR_OSW");
        // A null number becomes an empty string, not "0", which would look like a real number in
        // the document.
        FEwus_numer = nr.IsNull() ? std::string() : std::to_string(nr.AsInteger());
        FEwus_data_wyst = dataCwu;
        FEwus_tytul_ubezp = query_->FieldByName("DOK_UBEZP_TYTUL_UBEZP").AsString();
        FEwus_osw_podst = query_->FieldByName("DOK_UBEZP_OSW_PDST").AsString();
        FEwus_osw_rodzaj = query_->FieldByName("DOK_UBEZP_RODZAJ_OSW").AsString();
        FEwus_osw_sp_zlozenia = query_->FieldByName("DOK_UBEZP_SP_ZLOZENIA").AsString();
        FEwus_osw_potw_tozs = query_->FieldByName("DOK_UBEZP_SP_POTW_TOZSAM").AsString();
        FEwus_osw_potw_tozs_op = query_->FieldByName("DOK_UBEZP_SP_POTW_TOZSAM_OP").AsString();
    }
    query_->Close();
    return true;
}

// Writes the answer loaded by Pobierz_EWUS into the insurance fields of a record. With none loaded
// it returns without touching the record, so Pobierz_EWUS has to be called first for the same
// patient and day.
void TobjDaneWizyty::DaneZEwusDoDataSeta(TQelClientDataSet& ds, TDateTime AData)
{
    const bool eWUS = FEwus_wartosc == "11";
    if (!eWUS && FEwus_wartosc != "OSW" && FEwus_wartosc != "OSO")
        return;
    const TDateTime dzien = DateOf(AData);
    ds.FieldByName("DOK_UBEZP_TYP_DOKUM").SetAsString(eWUS ? "W" : "O");
    ds.FieldByName("DOK_UBEZP_NUMER").SetAsString(FEwus_numer);
    ds.FieldByName("DOK_UBEZP_DATA_WYST").SetAsDateTime(FEwus_data_wyst);
    ds.FieldByName("DOK_UBEZP_TYTUL_UBEZP").SetAsString(eWUS ? "EL" : FEwus_tytul_ubezp);
    // For a result of "11" the statement fields are left as they are, not emptied. For a
    // statement, "OSW" is stored as type "P" and "OSO" as "O".
    if (!eWUS) {
        ds.FieldByName("DOK_UBEZP_OSW_TYP").SetAsString(FEwus_wartosc == "OSW" ? "P" : "O");
        ds.FieldByName("DOK_UBEZP_OSW_PDST").SetAsString(FEwus_osw_podst);
    }
    // Start and end are the same day, so the document covers only the day asked about, whatever
    // the time in AData.
    ds.FieldByName("DOK_UBEZP_POCZATEK").SetAsDateTime(dzien);
    ds.FieldByName("DOK_UBEZP_KONIEC").SetAsDateTime(dzien);
    if (!eWUS) {
        ds.FieldByName("DOK_UBEZP_RODZAJ_OSW").SetAsString(FEwus_osw_rodzaj);
        ds.FieldByName("DOK_UBEZP_SP_ZLOZENIA").SetAsString(FEwus_osw_sp_zlozenia);
        ds.FieldByName("DOK_UBEZP_SP_POTW_TOZSAM").SetAsString(FEwus_osw_potw_tozs);
        ds.FieldByName("DOK_UBEZP_SP_POTW_TOZSAM_OP").SetAsString(FEwus_osw_potw_tozs_op);
    }
}

OdpowiedzEWUS TobjDaneWizyty::OdpowiedzUbezpieczenia()
{
    OdpowiedzEWUS o;
    o.Rodzaj = FEwus_wartosc;
    o.Numer = FEwus_numer;
    o.Data = FEwus_data_wyst;
    // Uses the same rule as DaneZEwusDoDataSeta: "11" has the fixed title "EL", a statement its
    // own. The two must stay in step, or the answer shown and the one stored would differ.
    o.TytulUbezpieczenia = FEwus_wartosc == "11" ? "EL" : FEwus_tytul_ubezp;
    o.PodstawaOswiadczenia = FEwus_osw_podst;
    return o;
}

void TobjDaneWizyty::EWUS_WGabinecie() {}

// --- clearing, earlier referrals ------------------------------------------

void TobjDaneWizyty::WyczyscUbezpieczenie(TQelClientDataSet& ds) { qel::WyczyscUbezpieczenie(ds); }

void TobjDaneWizyty::WyczyscSkierowanie(TQelClientDataSet& ds)
{
    // The basis field is required in the dataset, while the referral fields below are looked up
    // and skipped when absent, so one list serves datasets with different columns.
    ds.FieldByName("podstawa").SetAsString("B");
    for (const char* nazwa : {"SKR_FIRMA", "SKR_LEK_NI", "SKR_LEK_NR", "SKR_KONTRAKT", "SKR_JEDN", "SKR_RUM", "SKR_DATA",
                              "SKR_OSOBA", "SKR_ZAKLAD", "SKR_LEK_TP", "SKR_JEDN_VIII", "SKR_NUMERZGL", "SKR_ROOT",
                              "SKR_EXTENSION"})
        if (DataSetField* pole = ds.FindField(nazwa))
            pole->SetValue(Variant());
}

bool TobjDaneWizyty::UtworzSkierowania(std::int64_t Apacjent, TDateTime odDaty, std::int64_t AZaklad, bool AOstatnie,
                                       int ATryb, bool AIgnorujInformacjeDlaKierujacego)
{
    // The qel:: prefix is needed: inside the class the plain name finds this member and hides the
    // free function.
    return qel::UtworzSkierowania(*this, *skierowaniaQuery_, Apacjent, odDaty, AZaklad, AOstatnie, ATryb,
                                  AIgnorujInformacjeDlaKierujacego);
}

bool TobjDaneWizyty::UtworzChoroby(std::int64_t Apacjent, TDateTime odDaty, std::int64_t AZaklad)
{
    return qel::UtworzChoroby(*this, *skierowaniaQuery_, Apacjent, odDaty, AZaklad);
}

// --- patient search ----------------------------------------------------------

void TobjDaneWizyty::ZglosBladWyszukiwania(const std::string& tekst)
{
    ErrorMessage(tekst);
    if (kontekst_.Log)
        kontekst_.Log("Wyszukiwanie pacjenta : " + tekst);
}

std::int64_t TobjDaneWizyty::SzukajPacjenta(bool AwRejestracji)
{
    // The search is limited to the current unit only if its group is "P"; 0 means no limit.
    const std::int64_t zaklad = FZaklad > 0 && GrupaZakladow == "P" ? FZaklad : 0;
    bool potwierdzono = false;
    try {
        if (!skPacjenci)
            FunkcjaNiedostepna("wyszukiwanie pacjenta");
        potwierdzono = skPacjenci->Szukaj("", "", AwRejestracji, "", zaklad);
    } catch (const SilentAbort&) {
        return 0;
    } catch (const std::exception& e) {
        // A failure of the window is shown and logged; the search counts as cancelled.
        ZglosBladWyszukiwania(e.what());
        return 0;
    }
    // A confirmed window is not enough: the key is read from the patients dataset, so it must be
    // open and hold a row.
    if (!potwierdzono || !FdmPacjenci->Pacjenci.Active() || FdmPacjenci->Pacjenci.IsEmpty())
        return 0;
    const std::int64_t klucz = FdmPacjenci->Pacjenci.FieldByName("KLUCZ").AsInteger();
    // Only the object's field is set. FPacjent, and with it the patient lock, changes when
    // SetPacjent or UstawPacjentaPobytWizyte is called.
    FieldByName("pacjent").SetAsInteger(klucz);
    return klucz;
}

std::int64_t TobjDaneWizyty::SzukajWgPrefiksu(const std::string& kolumna, const std::string& tekst, bool nowyGdyBrak,
                                              bool AwRejestracji)
{
    return WybierzWgPrefiksu(FdmPacjenci->PacjenciWgPoczatku(kolumna, tekst), kolumna, tekst, nowyGdyBrak,
                             AwRejestracji);
}

// Turns the keys found for a typed beginning into one patient. A positive result is the patient's
// key, 0 means that the choice was cancelled or failed, and -1 that nobody matched. Callers have
// to keep the last two apart.
std::int64_t TobjDaneWizyty::WybierzWgPrefiksu(const std::vector<std::int64_t>& klucze, const std::string& kolumna,
                                               const std::string& tekst, bool nowyGdyBrak, bool AwRejestracji)
{
    std::int64_t wynik = 0;
    if (klucze.size() == 1) {
        wynik = klucze.front();
        FdmPacjenci->SetKluczPacjenta(wynik);
    } else if (klucze.empty()) {
        wynik = -1;
        if (nowyGdyBrak) {
            FdmPacjenci->SetKluczPacjenta(0);
            // The typed text always goes into PESEL, so nowyGdyBrak suits only a search by that
            // column; the number searches pass false.
            FdmPacjenci->Pacjenci.FieldByName("PESEL").SetAsString(tekst);
        }
    } else {
        const bool pesel = kolumna == "PESEL";
        bool potwierdzono = false;
        try {
            if (!skPacjenci)
                FunkcjaNiedostepna("wyszukiwanie pacjenta");
            // The look-up reads its text as a pattern: the beginning the
            // patients were found by becomes one.
            const std::string wzorzec =
                !tekst.empty() && tekst.find_first_of("%_") == std::string::npos ? tekst + "%" : tekst;
            // The pattern goes into the first argument for PESEL and into the second for other
            // columns. The closing 0 leaves the choice open to patients of all units, unlike
            // SzukajPacjenta.
            potwierdzono = skPacjenci->Szukaj(pesel ? wzorzec : "", pesel ? "" : wzorzec, AwRejestracji, "", 0);
        } catch (const SilentAbort&) {
            potwierdzono = false;
        } catch (const std::exception& e) {
            ZglosBladWyszukiwania(e.what());
            potwierdzono = false;
        }
        if (potwierdzono && FdmPacjenci->Pacjenci.Active() && !FdmPacjenci->Pacjenci.IsEmpty())
            wynik = FdmPacjenci->Pacjenci.FieldByName("KLUCZ").AsInteger();
    }
    // For 0 and -1 the field keeps the patient it had.
    if (wynik > 0)
        FieldByName("pacjent").SetAsInteger(wynik);
    return wynik;
}

std::int64_t TobjDaneWizyty::SzukajPacjentaWgPesel(const std::string& APesel, bool AwRejestracji)
{
    // Anything after a semicolon is cut off before the search, and an empty remainder ends it with
    // 0, so a blank entry opens no new patient. Text shorter than 11 characters is taken as a
    // beginning and not judged as a number.
    const std::string tekst = ObetnijPoSrednik(APesel);
    if (tekst.empty())
        return 0;
    const std::int64_t wynik = SzukajWgPrefiksu("PESEL", tekst, true, AwRejestracji);
    // A whole number that nobody has and nobody can have is told at once
    // (the new patient it opens keeps it for correcting).
    if (wynik < 0 && tekst.size() >= 11)
        if (const std::string powod = PowodNieistniejacegoPeselu(tekst); !powod.empty())
            InfoMessage("Taki numer PESEL nie może istnieć : " + tekst + kMessageLineBreak + powod);
    return wynik;
}

std::int64_t TobjDaneWizyty::SzukajPacjentaWgNumeru(const std::string& ANumer, bool AwRejestracji)
{
    // When nobody has the number the result is -1 and no new patient is opened, unlike the PESEL
    // search.
    return SzukajWgPrefiksu("NUMER", Trim(ANumer), false, AwRejestracji);
}

// First half of a search in two steps: it only lists the keys and changes nothing in this object.
// WybierzPacjentaWgNumeru does the rest and needs the same number, since it builds the pattern of
// the look-up from it.
std::vector<std::int64_t> TobjDaneWizyty::PacjenciWgNumeru(const std::string& ANumer)
{
    return FdmPacjenci->PacjenciWgPoczatku("NUMER", Trim(ANumer));
}

std::int64_t TobjDaneWizyty::WybierzPacjentaWgNumeru(const std::vector<std::int64_t>& AKlucze,
                                                     const std::string& ANumer, bool AwRejestracji)
{
    return WybierzWgPrefiksu(AKlucze, "NUMER", Trim(ANumer), false, AwRejestracji);
}

// --- guard ---------------------------------------------------------------

namespace {

// Raises for a stay already moved to the archive. With no stay loaded, or a null or zero archive
// date, it lets the action pass.
void RegulaArchiwum(TdmPobyty& pobyty, const std::string& format)
{
    TQelClientDataSet& ds = pobyty.Pobyty;
    if (!ds.Active() || ds.IsEmpty())
        return;
    const DataSetField* pole = ds.FindField("W_ARCHIWUM_OD");
    if (pole && !pole->IsNull() && pole->AsDateTime() > 0)
        throw Error("Dane zostały przeniesione do archiwum " + FormatDateTime(format, pole->AsDateTime()));
}

} // namespace

void TobjDaneWizyty::AkcjaBeforeEdit(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AWizyta,
                                     bool ADotyczyNFZ, bool APytanieDlaDopuszczalnych, int ADotyczyPE,
                                     bool ABezPodpisu, bool WykonajAfterPost, bool ARozliczenie,
                                     const std::string& ATypDanychPE, bool ADanePobytu)
{
    // Comes before the inherited guard, so an archived stay is refused before any of the other
    // rules is examined. Deleting follows the same order.
    RegulaArchiwum(*FdmPobyty, FormatDaty());
    TobjTestyNFZiPodpisu::AkcjaBeforeEdit(APacjent, APobyt, AWizyta, ADotyczyNFZ, APytanieDlaDopuszczalnych,
                                          ADotyczyPE, ABezPodpisu, WykonajAfterPost, ARozliczenie, ATypDanychPE,
                                          ADanePobytu);
}

void TobjDaneWizyty::AkcjaBeforeDelete(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AWizyta,
                                       bool ADotyczyNFZ, bool ARozliczenie, int ADotyczyPE, bool ABezPodpisu,
                                       const std::string& ATypDanychPE)
{
    RegulaArchiwum(*FdmPobyty, FormatDaty());
    TobjTestyNFZiPodpisu::AkcjaBeforeDelete(APacjent, APobyt, AWizyta, ADotyczyNFZ, ARozliczenie, ADotyczyPE,
                                            ABezPodpisu, ATypDanychPE);
}

TDateTime TobjDaneWizyty::DomyslnaDataZlecenia()
{
    TQelClientDataSet& ds = FdmPobyty->Pobyty;
    if (ds.Active() && !ds.IsEmpty()) {
        const DataSetField* pole = ds.FindField("ZGL_DATA");
        // A zero date counts as missing, like a null one, and gives way to today's date.
        if (pole && !pole->IsNull() && pole->AsDateTime() != 0)
            return pole->AsDateTime();
    }
    return Dzis();
}

std::string GrupaDlaUprawnien(const std::string& grupaProgramu, const TQelOpenDataObject* obiekt)
{
    if (!grupaProgramu.empty())
        return grupaProgramu;
    // dynamic_cast yields null both for a null pointer and for an object of another kind, so
    // either case ends in an empty group. The program's own group, when set, has already won
    // above.
    const auto* wizyta = dynamic_cast<const TobjDaneWizyty*>(obiekt);
    return wizyta ? wizyta->Kontekst().GrupaUzytkownika : std::string();
}

} // namespace qel
