/*
 * Sends a person's duties, their bookings and absences to an online portal and to Znany Lekarz,
 * withdraws them again, and records in the local rows what each service holds. The commands share
 * one pattern: check and ask, take a Zasob lock, read the data under it, call the service, then
 * store or clear the returned key. That order matters, because the stored keys decide what may be
 * sent or removed next and are the means of withdrawing it. Reads go through Czytaj and writes
 * through Zapisz, which share a single query object, so rows are collected first and acted on
 * afterwards. Declining the question returns without changes, while most refusals raise an error.
 */
#include "dPublikacjaPortali.h"

#include "ERozliczenia.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelClientDataSet.h"
#include "QelModuleWork.h"
#include "QelProgram.h"
#include "QelSessions.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RekordyPortalu.h"

#include "dCzasPracy.h"
#include "dSystem.h"
#include "dZlecenia.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace qel {

namespace {

constexpr const char* kNierozpoznanyBlad = "Nierozpoznany błąd";
constexpr const char* kNieaktualnaNieobecnosc = "Nieaktualna nieobecność";
constexpr const char* kNieaktualnyDyzur = "To jest nieaktualny dyżur";
constexpr const char* kBezUslugiZL = "Dyżur nie dotyczy Znanego Lekarza";
constexpr const char* kBrakAdresuDyzuru = "Dozodor bieżącego dyżuru nie wystepuje w Znanym lekarzu";
constexpr const char* kBladUsunieciaZL = "Usunięcie dyżuru w Znanym Lekarzu nie powiodło się";
constexpr const char* kNieodwracalna = "Jest to czynność nieodwracalna, automatyczne odtworzenie jest niemożliwe";

// Sets the flag for the scope, back to false on every path.
class Flaga {
public:
    // A null pointer is allowed and makes the object do nothing, which Zapisz relies on when there
    // is no working-time module.
    explicit Flaga(bool* f) : f_(f)
    {
        if (f_)
            *f_ = true;
    }
    ~Flaga()
    {
        if (f_)
            *f_ = false;
    }
    Flaga(const Flaga&) = delete;
    Flaga& operator=(const Flaga&) = delete;

private:
    bool* f_;
};

// These three readers turn null into an empty text, 0 or a zero date. A portal key that is null
// and one that is 0 therefore look alike to the code below, which tests for > 0.
std::string Tekst(const Variant& v) { return v.IsNull() ? std::string() : Trim(v.AsString()); }
std::int64_t Liczba(const Variant& v) { return v.IsNull() ? 0 : v.AsInteger(); }
TDateTime Czas(const Variant& v) { return v.IsNull() ? 0 : v.AsDateTime(); }

// A failure the module reported without raising: its last text, or the
// plain one.
[[noreturn]] void BladModulu(const std::string& tekst)
{
    throw Error(Trim(tekst).empty() ? std::string(kNierozpoznanyBlad) : tekst);
}

// Splits a stored list into trimmed lines and drops blank ones, so an empty text gives an empty
// list. It reads back the break addresses that JoinStrings wrote with "\n".
std::vector<std::string> Linie(const std::string& tekst)
{
    std::vector<std::string> linie;
    std::size_t p = 0;
    while (p <= tekst.size()) {
        std::size_t k = tekst.find('\n', p);
        if (k == std::string::npos)
            k = tekst.size();
        if (std::string l = Trim(tekst.substr(p, k - p)); !l.empty())
            linie.push_back(l);
        p = k + 1;
    }
    return linie;
}

} // namespace

// The session lock of a person's month (or of an absence) for one command;
// another workstation holding it refuses the command with the framework's
// message.
class TdmPublikacjaPortali::Zasob {
public:
    // Takes the lock or raises an error, so a command that gets past this line holds it until the
    // end of its scope. When the constructor throws, the destructor does not run and a lock held
    // by someone else is not released. With no Blokady set, commands run without locking.
    Zasob(TdmPublikacjaPortali& m, std::string nazwa) : m_(m), nazwa_(std::move(nazwa))
    {
        std::string powod;
        if (!m_.Blokady)
            return;
        if (!ResourceAssign(*m_.Blokady, m_.Uzytkownik, m_.IdPolaczenia, {nazwa_ + "=1"}, {}, &powod))
            throw Error(powod.empty() ? "Zasób " + nazwa_ + " jest zarezerwowany przez inne połączenie" : powod);
    }
    ~Zasob()
    {
        if (!m_.Blokady)
            return;
        // An exception leaving a destructor would end the program, so a failed release is
        // swallowed.
        try {
            ResourceRelease(*m_.Blokady, m_.Uzytkownik, m_.IdPolaczenia, {nazwa_});
        } catch (...) {
            // The session's end lets it go.
        }
    }
    Zasob(const Zasob&) = delete;
    Zasob& operator=(const Zasob&) = delete;

private:
    // Kept by reference: the module must outlive the lock, as it does when the lock is a local
    // variable of one of its methods.
    TdmPublikacjaPortali& m_;
    std::string nazwa_;
};

// Settings come from the working-time module when one is given, otherwise from the running
// program. The database, user and connection that identify the locks come from the running
// program; without one they stay unset and Zasob does no locking.
TdmPublikacjaPortali::TdmPublikacjaPortali(TdmSystem& system, TdmCzasPracy* dm)
    : system_(system), dm_(dm), query_(std::make_unique<TQelClientDataSet>())
{
    provider_ = system_.NewProvider();
    query_->Name = "PublikacjaPortali";
    query_->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    query_->SetProvider(provider_);
    if (dm_)
        Parametry = dm_->ProgramParams;
    if (TQelProgram* program = TQelProgram::Current()) {
        Blokady = program->Database();
        Uzytkownik = program->UserKey();
        IdPolaczenia = program->ConnectionId();
        if (!dm_)
            Parametry = program->ProgramParams();
    }
}

TdmPublikacjaPortali::~TdmPublikacjaPortali()
{
    ReleaseModule(system_, {query_.get()}, {&provider_});
}

// The day that the commands treat as today. A Dzis above 0 replaces the system date, and any time
// of day is dropped.
TDateTime TdmPublikacjaPortali::Dzisiaj() const { return DateOf(Dzis > 0 ? Dzis : Today()); }

TdmTeleSerwer& TdmPublikacjaPortali::Portal(std::unique_ptr<TdmTeleSerwer>& wlasny)
{
    if (NowyTeleSerwer)
        wlasny = NowyTeleSerwer();
    else if (UtworzTeleSerwer())
        wlasny = UtworzTeleSerwer()();
    if (!wlasny)
        wlasny = std::make_unique<TdmTeleSerwerNiedostepny>();
    return *wlasny;
}

// Returns the client that was set, or one shared fallback object for an unavailable service. The
// caller does not own either.
TdmZnanyLekarz& TdmPublikacjaPortali::Znl()
{
    static TdmZnanyLekarzNiedostepny niedostepny;
    return ZnanyLekarz ? *ZnanyLekarz : niedostepny;
}

std::string TdmPublikacjaPortali::TekstTypu(const std::string& typ) const
{
    return Parametry.ReadAsString("TypyDyzurow", Trim(typ), "");
}

// Person 15 and March 2024 give "PUBLIKACJA.DYZURY.15.2024-03". The employment is not part of the
// name, so commands for two employments of one person in the same month exclude each other.
std::string TdmPublikacjaPortali::ZasobMiesiaca(std::int64_t osoba, int rok, int miesiac) const
{
    return "PUBLIKACJA.DYZURY." + std::to_string(osoba) + "." + FormatDateTime("yyyy-mm", EncodeDate(rok, miesiac, 1));
}

// Gives the month name for a single duty's day, so that a command for one duty and a command for
// its whole month compete for the same lock.
std::string TdmPublikacjaPortali::ZasobMiesiaca(std::int64_t osoba, TDateTime dzien) const
{
    int r = 0, m = 0, d = 0;
    DecodeDate(dzien, r, m, d);
    return ZasobMiesiaca(osoba, r, m);
}

// Runs one statement in a transaction of its own, so what it stored remains when a later step of
// the command fails. ObslugaPortalu of the working-time module is raised while it runs. It uses
// query_, so it must not be called from a row handler of Czytaj.
void TdmPublikacjaPortali::Zapisz(const std::string& sql, const std::vector<Variant>& wartosci)
{
    Flaga obsluga(dm_ ? &dm_->ObslugaPortalu : nullptr);
    system_.RunTransaction([&] { query_->QuickExecSQL(sql, {}, wartosci); });
    query_->Close();
}

// Runs a query and hands each row to wiersz. The handler must not call Czytaj or Zapisz, since
// both close and reuse the same query_ and the loop would lose its place; the callers copy rows
// into variables and work on them later.
void TdmPublikacjaPortali::Czytaj(const std::string& sql, const std::vector<Variant>& wartosci,
                                  const std::function<void(TQelClientDataSet&)>& wiersz)
{
    TQelClientDataSet& q = *query_;
    q.Close();
    q.CommandText = sql;
    q.Params = wartosci;
    q.Open();
    try {
        for (q.First(); !q.Eof(); q.Next())
            wiersz(q);
    } catch (...) {
        // Closes the query before passing the error on, so a failed handler does not leave it open
        // for the next use.
        q.Close();
        throw;
    }
    q.Close();
}

// Returns false and leaves d untouched when the duty does not exist. The commands call it twice,
// before the question and again under the lock.
bool TdmPublikacjaPortali::CzytajDyzur(std::int64_t klucz, DyzurPublikacji& d)
{
    bool jest = false;
    Czytaj("SELECT * FROM Dyzur WHERE klucz = :klucz", {Variant(klucz)}, [&](TQelClientDataSet& rs) {
        jest = true;
        CzytajWiersz(rs, d);
    });
    return jest;
}

// Reads the columns by name, so the query has to deliver all of them; both callers use SELECT *.
void TdmPublikacjaPortali::CzytajWiersz(TQelClientDataSet& rs, DyzurPublikacji& d)
{
    d.Klucz = Liczba(rs.FieldByName("KLUCZ").Value());
    d.Osoba = Liczba(rs.FieldByName("OSOBA").Value());
    d.Angaz = Liczba(rs.FieldByName("ANGAZ").Value());
    d.Zaklad = Liczba(rs.FieldByName("ZAKLAD").Value());
    d.Od = Czas(rs.FieldByName("DATA_OD").Value());
    d.Do = Czas(rs.FieldByName("DATA_DO").Value());
    d.WPortalu = Liczba(rs.FieldByName("WPORTALU").Value());
    d.ZnanyLekarz = Liczba(rs.FieldByName("ZNANYLEKARZ").Value());
    d.LimitW = Liczba(rs.FieldByName("LIMIT_W").Value());
    d.LpStart = Liczba(rs.FieldByName("LP_START").Value());
    d.DoPortalu = Tekst(rs.FieldByName("DOPORTALU").Value());
    d.BlokujRezerwacje = Tekst(rs.FieldByName("BLOKUJREZERWACJE").Value());
    d.TypDyzuru = Tekst(rs.FieldByName("TYP_DYZURU").Value());
    d.VideoLivi = Tekst(rs.FieldByName("VIDEO_LIVI").Value());
}

// Lists the duties that begin in the month. The upper bound is exclusive: for February 2024 it is
// 1 February + 29 days = 1 March, so a duty starting at 23:00 on the 29th is included. One that
// runs past midnight belongs to the month in which it starts.
std::vector<DyzurPublikacji> TdmPublikacjaPortali::DyzuryMiesiaca(std::int64_t osoba, std::int64_t angaz, int rok,
                                                                  int miesiac)
{
    std::vector<DyzurPublikacji> dyzury;
    const TDateTime od = EncodeDate(rok, miesiac, 1);
    Czytaj("SELECT * FROM Dyzur WHERE Osoba = ? AND Angaz = ? AND Data_od >= ? AND Data_od < ? "
           "ORDER BY Data_od, Klucz",
           {Variant(osoba), Variant(angaz), Variant::FromDateTime(od),
            Variant::FromDateTime(od + DaysInMonth(rok, miesiac))},
           [&](TQelClientDataSet& rs) {
               DyzurPublikacji d;
               CzytajWiersz(rs, d);
               dyzury.push_back(d);
           });
    return dyzury;
}

// Reads by position, so the order of the selected columns matters: 0 is WPortalu, 1 is Symbol.
TdmPublikacjaPortali::Osoba TdmPublikacjaPortali::CzytajOsobe(std::int64_t osoba)
{
    Osoba o;
    Czytaj("SELECT WPortalu, Symbol FROM Osoby WHERE Klucz = :osoba", {Variant(osoba)}, [&](TQelClientDataSet& rs) {
        o.WPortalu = Tekst(rs.Fields(0).Value()) == "T";
        o.Symbol = Tekst(rs.Fields(1).Value());
    });
    return o;
}

// A unit that does not exist counts as not being in the portal.
bool TdmPublikacjaPortali::ZakladWPortalu(std::int64_t zaklad)
{
    bool jest = false;
    Czytaj("SELECT WPortalu FROM Zaklady WHERE Klucz = :zaklad", {Variant(zaklad)},
           [&](TQelClientDataSet& rs) { jest = Tekst(rs.Fields(0).Value()) == "T"; });
    return jest;
}

// ------------------------------------------------------------ online portal

namespace {

// Packs a duty with the settings of its unit and person for the shared rules DyzurDoRejestracji,
// DyzurDoBlokady and DyzurDoUsuniecia. The values are positional and must follow the member order
// of StanDyzuruPortalu.
StanDyzuruPortalu Stan(const DyzurPublikacji& d, bool zakladWPortalu, bool osobaWPortalu, const std::string& symbol)
{
    return {d.Od, d.WPortalu, d.DoPortalu, zakladWPortalu, osobaWPortalu, symbol};
}

} // namespace

// Adds the bookings of one duty to rezerwacje under the key the portal gave that duty. The object
// is added to rather than replaced, so the month command can gather several duties and send them
// in one call.
void TdmPublikacjaPortali::RezerwacjeDyzuru(const DyzurPublikacji& d, std::int64_t kluczWPortalu,
                                            nlohmann::json& rezerwacje)
{
    std::vector<ZlecenieDyzuru> zlecenia;
    Czytaj("SELECT Klucz, Pacjent, Stan, Na_kiedy, WPortalu FROM Zlecenia WHERE Dyzur = :dyzur "
           "ORDER BY Na_kiedy, Klucz",
           {Variant(d.Klucz)}, [&](TQelClientDataSet& rs) {
               // The members are not in the order of the columns: WPortalu, selected last as
               // column 4, comes third here.
               zlecenia.push_back({Liczba(rs.Fields(0).Value()), Liczba(rs.Fields(1).Value()), Liczba(rs.Fields(4).Value()), Tekst(rs.Fields(2).Value()),
                                   Czas(rs.Fields(3).Value())});
           });
    DodajRezerwacje(rezerwacje, zlecenia, kluczWPortalu);
}

// Sends the gathered bookings and stores the portal's key in each accepted order. Portal failures
// come back as text instead of being raised, because the duties themselves are registered by then;
// an error from Zapisz is still raised. With nothing to send the portal is not called.
std::string TdmPublikacjaPortali::WyslijRezerwacje(TdmTeleSerwer& portal, nlohmann::json& rezerwacje)
{
    if (!rezerwacje.is_object() || rezerwacje.empty())
        return {};
    std::string bledy;
    // Gathers the messages with a line break between them, so that one refused booking does not
    // hide the next.
    const auto blad = [&](const std::string& tekst) {
        if (!bledy.empty())
            bledy += kMessageLineBreak;
        bledy += tekst;
    };
    nlohmann::json odpowiedz = nlohmann::json::object();
    try {
        if (!portal.DopisanieRezerwacji(rezerwacje, odpowiedz)) {
            blad(Trim(portal.OstatniBlad).empty() ? std::string(kNierozpoznanyBlad) : portal.OstatniBlad);
            return bledy;
        }
    } catch (const std::exception& e) {
        // The duty is in the portal already; its bookings' failure is told.
        blad(e.what());
        return bledy;
    }
    if (!odpowiedz.is_object())
        return bledy;
    // The answer is an object keyed by the order's key, each entry with its own result. Accepted
    // and refused bookings can be mixed, so they are handled one by one; entries that are not
    // objects are passed over.
    for (auto it = odpowiedz.begin(); it != odpowiedz.end(); ++it) {
        const nlohmann::json& w = it.value();
        if (!w.is_object())
            continue;
        // An object's key is always text in JSON, so it is wrapped as a JSON value for LiczbaJson
        // to turn into a number.
        const std::int64_t zlecenie = LiczbaJson(nlohmann::json(it.key()));
        const std::int64_t rezerwacja = w.contains("rezerwacja") ? LiczbaJson(w["rezerwacja"]) : 0;
        if (w.contains("poprawnosc") && TekstJson(w["poprawnosc"]) == "T" && zlecenie > 0) {
            Zapisz("UPDATE zlecenia SET WPortalu = :wportalu WHERE klucz = :klucz",
                   {Variant(rezerwacja), Variant(zlecenie)});
        } else {
            blad(w.contains("opis_bledu") ? TekstJson(w["opis_bledu"]) : std::string());
        }
    }
    return bledy;
}

// Registers one duty in the portal together with the bookings it already has. False means the user
// declined; a duty that does not qualify, or a failed registration, raises an error.
bool TdmPublikacjaPortali::DoPortaluBiezacy(std::int64_t dyzur)
{
    DyzurPublikacji d;
    if (!CzytajDyzur(dyzur, d))
        throw Error("Dyżur nie podlega wysyłce");
    // Tests a duty against the registration rule and also fills o, whose symbol is needed for the
    // record sent. It reads the person and unit afresh on each call, so the second check sees
    // current settings.
    const auto kwalifikuje = [&](const DyzurPublikacji& x, Osoba& o) {
        o = CzytajOsobe(x.Osoba);
        return DyzurDoRejestracji(Stan(x, ZakladWPortalu(x.Zaklad), o.WPortalu, o.Symbol), Dzisiaj());
    };
    Osoba o;
    if (!kwalifikuje(d, o))
        throw Error("Dyżur nie podlega wysyłce");
    if (!AskYesNo("Czy wysłać bieżący opis dyżuru do portalu ?"))
        return false;
    // Taken after the question, so other workstations are not blocked while the user is deciding.
    Zasob zasob(*this, ZasobMiesiaca(d.Osoba, d.Od));
    // Read again under the lock: another workstation may have sent it.
    if (!CzytajDyzur(dyzur, d) || !kwalifikuje(d, o))
        throw Error("Dyżur nie podlega wysyłce");
    std::unique_ptr<TdmTeleSerwer> wlasny;
    TdmTeleSerwer& portal = Portal(wlasny);
    nlohmann::json dane = nlohmann::json::object();
    // The record is filed under the duty's key, and the same key is looked up in the answer below.
    dane[std::to_string(d.Klucz)] = RekordDyzuruPortalu(
        {d.Klucz, d.Zaklad, o.Symbol, d.BlokujRezerwacje, TekstTypu(d.TypDyzuru), d.Od, d.Do, d.LimitW, d.LpStart,
         d.VideoLivi});
    nlohmann::json odpowiedz = nlohmann::json::object();
    if (!portal.RejestracjaDyzurow(dane, odpowiedz))
        BladModulu(portal.OstatniBlad);
    const std::string k = std::to_string(d.Klucz);
    const std::int64_t klucz = odpowiedz.is_object() && odpowiedz.contains(k) ? LiczbaJson(odpowiedz[k]) : 0;
    // Without a positive key there is nothing to store, and the duty must not be marked as sent.
    if (klucz <= 0)
        throw Error(kNierozpoznanyBlad);
    // Stored before the bookings go out: whatever happens to them, the duty is known to be in the
    // portal and can be withdrawn by ZPortaluBiezacy.
    Zapisz("UPDATE Dyzur SET WPortalu = :wportalu WHERE Klucz = :klucz",
           {Variant(klucz), Variant(d.Klucz)});
    nlohmann::json rezerwacje = nlohmann::json::object();
    RezerwacjeDyzuru(d, klucz, rezerwacje);
    const std::string bledy = WyslijRezerwacje(portal, rezerwacje);
    InfoMessage("Dyżur wpisano do portalu");
    if (!bledy.empty())
        InfoMessage(std::string("Przy wysłaniu wcześniejszych rezerwacji wystąpiły błędy") + kMessageLineBreak + bledy);
    return true;
}

// Registers the qualifying duties of a month in a single request. Duties that fail the rule are
// counted and skipped instead of stopping the command, and the totals are shown at the end.
bool TdmPublikacjaPortali::DoPortaluMiesiac(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac)
{
    if (!AskYesNo("Czy wysłać miesięczny harmonogram do portalu ?"))
        return false;
    Zasob zasob(*this, ZasobMiesiaca(osoba, rok, miesiac));
    const std::vector<DyzurPublikacji> dyzury = DyzuryMiesiaca(osoba, angaz, rok, miesiac);
    const Osoba o = CzytajOsobe(osoba);
    // Remembers each unit's setting, so that a month spent in one unit asks the database for it
    // once.
    std::map<std::int64_t, bool> zaklady;
    nlohmann::json dane = nlohmann::json::object();
    // Each duty of the month raises exactly one of the two counters: with 20 duties of which 5
    // fail the rule, they end at 15 and 5.
    int wyslano = 0, pominieto = 0;
    for (const DyzurPublikacji& d : dyzury) {
        if (!zaklady.count(d.Zaklad))
            zaklady[d.Zaklad] = ZakladWPortalu(d.Zaklad);
        if (!DyzurDoRejestracji(Stan(d, zaklady[d.Zaklad], o.WPortalu, o.Symbol), Dzisiaj())) {
            ++pominieto;
            continue;
        }
        dane[std::to_string(d.Klucz)] = RekordDyzuruPortalu(
            {d.Klucz, d.Zaklad, o.Symbol, d.BlokujRezerwacje, TekstTypu(d.TypDyzuru), d.Od, d.Do, d.LimitW,
             d.LpStart, d.VideoLivi});
        ++wyslano;
    }
    std::string bledy;
    // With no qualifying duty the portal is not contacted, and the message still reports how many
    // were skipped.
    if (wyslano > 0) {
        std::unique_ptr<TdmTeleSerwer> wlasny;
        TdmTeleSerwer& portal = Portal(wlasny);
        nlohmann::json odpowiedz = nlohmann::json::object();
        if (!portal.RejestracjaDyzurow(dane, odpowiedz))
            BladModulu(portal.OstatniBlad);
        nlohmann::json rezerwacje = nlohmann::json::object();
        if (odpowiedz.is_object())
            for (auto it = odpowiedz.begin(); it != odpowiedz.end(); ++it) {
                const std::int64_t dyzur = LiczbaJson(nlohmann::json(it.key()));
                const std::int64_t klucz = LiczbaJson(it.value());
                const auto d = std::find_if(dyzury.begin(), dyzury.end(),
                                            [&](const DyzurPublikacji& x) { return x.Klucz == dyzur; });
                // Accepts an answer entry just when it names a duty of this month that was in the
                // request and carries a positive key; anything else would write a key to the wrong
                // row.
                if (d == dyzury.end() || klucz <= 0 || !dane.contains(it.key()))
                    continue;
                Zapisz("UPDATE Dyzur SET WPortalu = :wportalu WHERE Klucz = :klucz",
                       {Variant(klucz), Variant(dyzur)});
                RezerwacjeDyzuru(*d, klucz, rezerwacje);
            }
        // The bookings go out after all the duty keys are stored, in one call for the whole month.
        bledy = WyslijRezerwacje(portal, rezerwacje);
    }
    InfoMessage("Wysłano : " + std::to_string(wyslano) + kMessageLineBreak + "Pominięto : " +
                std::to_string(pominieto));
    if (!bledy.empty())
        InfoMessage(std::string("Przy wysłaniu wcześniejszych rezerwacji wystąpiły błędy") + kMessageLineBreak + bledy);
    return true;
}

// Sends the booking block of one duty. With pytanie the user is asked and a duty that does not
// qualify raises an error; without it the same case quietly returns false, although a portal
// failure is raised either way. A non-null blokada replaces the value saved in the duty.
bool TdmPublikacjaPortali::BlokadaWPortaluBiezacy(std::int64_t dyzur, bool pytanie, const std::string* blokada)
{
    DyzurPublikacji d;
    if (!CzytajDyzur(dyzur, d))
        return false;
    if (pytanie && !AskYesNo("Czy wysłać dane o blokadzie dla bieżącego dyżuru do portalu ?"))
        return false;
    Zasob zasob(*this, ZasobMiesiaca(d.Osoba, d.Od));
    if (!CzytajDyzur(dyzur, d))
        return false;
    const Osoba o = CzytajOsobe(d.Osoba);
    // Checked on the row read under the lock, since the duty may have changed while the question
    // was open.
    if (!DyzurDoBlokady(Stan(d, ZakladWPortalu(d.Zaklad), o.WPortalu, o.Symbol), Dzisiaj(), WPortalu)) {
        if (pytanie)
            throw Error("Dyżur nie podlega wysyłce");
        return false;
    }
    // An initializer list made of pairs that begin with a text becomes a JSON object, here one
    // entry of duty key and block value.
    nlohmann::json dane = {{std::to_string(d.Klucz), BlokadaDyzuruPortalu(blokada ? *blokada : d.BlokujRezerwacje)}};
    std::unique_ptr<TdmTeleSerwer> wlasny;
    TdmTeleSerwer& portal = Portal(wlasny);
    if (!portal.AktualizacjaDyzurow(dane))
        BladModulu(portal.OstatniBlad);
    return true;
}

// The month's counterpart of BlokadaWPortaluBiezacy, with the same meaning of pytanie and blokada.
// Duties that do not qualify are left out, and when none remain it returns false without calling
// the portal.
bool TdmPublikacjaPortali::BlokadaWPortaluMiesiac(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac,
                                                 bool pytanie, const std::string* blokada)
{
    if (pytanie && !AskYesNo("Czy wysłać do portalu dane o blokadzie za miesiąc ?"))
        return false;
    Zasob zasob(*this, ZasobMiesiaca(osoba, rok, miesiac));
    const Osoba o = CzytajOsobe(osoba);
    std::map<std::int64_t, bool> zaklady;
    nlohmann::json dane = nlohmann::json::object();
    for (const DyzurPublikacji& d : DyzuryMiesiaca(osoba, angaz, rok, miesiac)) {
        if (!zaklady.count(d.Zaklad))
            zaklady[d.Zaklad] = ZakladWPortalu(d.Zaklad);
        if (DyzurDoBlokady(Stan(d, zaklady[d.Zaklad], o.WPortalu, o.Symbol), Dzisiaj(), WPortalu))
            dane[std::to_string(d.Klucz)] = BlokadaDyzuruPortalu(blokada ? *blokada : d.BlokujRezerwacje);
    }
    if (dane.empty())
        return false;
    std::unique_ptr<TdmTeleSerwer> wlasny;
    TdmTeleSerwer& portal = Portal(wlasny);
    // Counted before the call, so the number shown is what was put into the request.
    const std::size_t ile = dane.size();
    if (!portal.AktualizacjaDyzurow(dane))
        BladModulu(portal.OstatniBlad);
    if (pytanie)
        InfoMessage("Wysłano : " + std::to_string(ile));
    return true;
}

// Removes one duty from the portal and then clears the local keys. The removal rule is tested
// before the question and again under the lock, since another workstation may have removed the
// duty meanwhile.
bool TdmPublikacjaPortali::ZPortaluBiezacy(std::int64_t dyzur)
{
    DyzurPublikacji d;
    // The settings of the unit and person are not read here; false and an empty symbol are passed
    // in their place.
    if (!CzytajDyzur(dyzur, d) || !DyzurDoUsuniecia(Stan(d, false, false, {}), Dzisiaj()))
        throw Error("Dyżur nie podlega usuwaniu");
    if (!AskYesNo("Czy usunąć z portalu dane bieżącego dyżuru ?"))
        return false;
    Zasob zasob(*this, ZasobMiesiaca(d.Osoba, d.Od));
    if (!CzytajDyzur(dyzur, d) || !DyzurDoUsuniecia(Stan(d, false, false, {}), Dzisiaj()))
        throw Error("Dyżur nie podlega usuwaniu");
    // The portal is given both keys as texts: the local one as the name and its own as the value.
    nlohmann::json dane = {{std::to_string(d.Klucz), std::to_string(d.WPortalu)}};
    std::unique_ptr<TdmTeleSerwer> wlasny;
    TdmTeleSerwer& portal = Portal(wlasny);
    if (!portal.UsuniecieDyzurow(dane))
        BladModulu(portal.OstatniBlad);
    // The keys are cleared after the portal has confirmed. Doing it earlier would lose the
    // portal's key if the removal failed, and with it the means to try again.
    Zapisz("UPDATE Dyzur SET WPortalu = NULL WHERE Klucz = :klucz", {Variant(d.Klucz)});
    // The bookings of the duty lose their keys as well, as the duty they belonged to in the portal
    // is gone.
    Zapisz("UPDATE zlecenia SET WPortalu = NULL WHERE dyzur = :klucz AND WPortalu IS NOT NULL",
           {Variant(d.Klucz)});
    InfoMessage("Dane w portalu usunięto");
    return true;
}

// Removes the month's published duties in one request. Having none is no error: the command
// reports 0 and returns true.
bool TdmPublikacjaPortali::ZPortaluMiesiac(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac)
{
    if (!AskYesNo("Czy usunąć z portalu harmonogram bieżacego miesiąca ?"))
        return false;
    Zasob zasob(*this, ZasobMiesiaca(osoba, rok, miesiac));
    nlohmann::json dane = nlohmann::json::object();
    // Keeps the keys of the duties put in the request, so that exactly those rows are cleared once
    // the portal agrees.
    std::vector<std::int64_t> usuwane;
    for (const DyzurPublikacji& d : DyzuryMiesiaca(osoba, angaz, rok, miesiac))
        if (DyzurDoUsuniecia(Stan(d, false, false, {}), Dzisiaj())) {
            dane[std::to_string(d.Klucz)] = std::to_string(d.WPortalu);
            usuwane.push_back(d.Klucz);
        }
    if (!usuwane.empty()) {
        std::unique_ptr<TdmTeleSerwer> wlasny;
        TdmTeleSerwer& portal = Portal(wlasny);
        if (!portal.UsuniecieDyzurow(dane))
            BladModulu(portal.OstatniBlad);
        for (std::int64_t k : usuwane) {
            Zapisz("UPDATE Dyzur SET WPortalu = NULL WHERE Klucz = :klucz", {Variant(k)});
            Zapisz("UPDATE zlecenia SET WPortalu = NULL WHERE dyzur = :klucz AND WPortalu IS NOT NULL",
                   {Variant(k)});
        }
    }
    InfoMessage("Usunięto : " + std::to_string(usuwane.size()));
    return true;
}

// ----------------------------------------------------------- booking portal

std::string TdmPublikacjaPortali::AdresZNL(std::int64_t zaklad)
{
    // The services' units are held as text, so the number is converted before comparing. The first
    // address assigned to the unit wins, and an empty result means the unit has none; the callers
    // treat that as an error before they call the service with it.
    const std::string z = std::to_string(zaklad);
    for (const auto& [adres, jednostka] : DozodoryZnanegoLekarza(Znl()))
        if (jednostka == z)
            return adres;
    return {};
}

// Sends the duty's waiting orders as bookings and returns one line of result for each. An empty
// list can mean two things, so ok tells them apart: false when the user declined, true when there
// was nothing to send.
std::vector<std::string> TdmPublikacjaPortali::RezerwacjeDoZL(std::int64_t dyzur, bool& ok)
{
    ok = false;
    DyzurPublikacji d;
    if (!CzytajDyzur(dyzur, d) || DateOf(d.Od) < Dzisiaj())
        throw Error(kNieaktualnyDyzur);
    if (d.ZnanyLekarz <= 0)
        throw Error(kBezUslugiZL);
    if (!AskYesNo("Czy wysłać do Znanego Lekarza rezerwacje dyżuru ?"))
        return {};
    ok = true;
    BledyZnanegoLekarza.clear();
    Zasob zasob(*this, ZasobMiesiaca(d.Osoba, d.Od));
    if (!CzytajDyzur(dyzur, d) || d.ZnanyLekarz <= 0)
        throw Error(kBezUslugiZL);
    struct Zlecenie {
        std::int64_t Klucz;
        TDateTime NaKiedy;
        std::string Nazwisko, Imie;
    };
    std::vector<Zlecenie> zlecenia;
    // Orders that already have a ZnanyLekarz key are left out, so running the command again sends
    // just those that failed before. The LEFT JOIN keeps an order whose patient row is missing,
    // with empty names.
    Czytaj("SELECT Z.Klucz, Z.Na_kiedy, P.Nazwisko, P.Imie FROM Zlecenia Z "
           "LEFT JOIN Pacjenci P ON P.Klucz = Z.Pacjent "
           "WHERE Z.Dyzur = :dyzur AND Z.Stan = 'D' AND (Z.PozaGrafikiem IS NULL OR Z.PozaGrafikiem = '') "
           "AND (Z.ZnanyLekarz IS NULL OR Z.ZnanyLekarz = 0) ORDER BY Z.Na_kiedy, Z.Klucz",
           {Variant(d.Klucz)}, [&](TQelClientDataSet& rs) {
               zlecenia.push_back({Liczba(rs.Fields(0).Value()), Czas(rs.Fields(1).Value()), Tekst(rs.Fields(2).Value()), Tekst(rs.Fields(3).Value())});
           });
    TdmZnanyLekarz& znl = Znl();
    TQelClientDataSet bezPacjenta;
    for (const Zlecenie& z : zlecenia) {
        std::int64_t id = 0;
        std::string blad;
        // Errors are caught for each order separately, so one failed booking does not stop the
        // rest. The response text is cleared first, so that a refusal is not explained with the
        // text of an earlier call.
        try {
            znl.ResponseText.clear();
            id = znl.NewDoctorBook(d.Osoba, d.Zaklad, d.ZnanyLekarz, z.NaKiedy, bezPacjenta, "");
            if (id <= 0)
                blad = znl.ResponseText;
        } catch (const std::exception& e) {
            blad = e.what();
        }
        // A finished line reads like "2024-03-05 09:30 : surname name ---> " followed by the
        // outcome.
        std::string linia = FormatDateTime("yyyy-mm-dd hh:nn", z.NaKiedy) + " : " + z.Nazwisko + " " + z.Imie;
        if (id > 0) {
            // Recorded at once: a later failure leaves this booking known.
            Zapisz("UPDATE Zlecenia SET ZnanyLekarz = :ZL WHERE klucz = :klucz",
                   {Variant(id), Variant(z.Klucz)});
            linia += " ---> WYSŁANO DO ZNANEGO LEKARZA";
        } else {
            linia += " ---> BŁĄD " + blad;
        }
        BledyZnanegoLekarza.push_back(linia);
    }
    if (BledyZnanegoLekarza.empty())
        InfoMessage("Brak danych");
    return BledyZnanegoLekarza;
}

// Withdraws one duty from Znany Lekarz and sends back the other duties that the deletion takes
// with it. Problems in sending them back are gathered in BledyZnanegoLekarza and do not fail the
// command, since the requested duty is already removed.
bool TdmPublikacjaPortali::UsunZNL(std::int64_t dyzur)
{
    DyzurPublikacji d;
    if (!CzytajDyzur(dyzur, d) || DateOf(d.Od) < Dzisiaj())
        throw Error(kNieaktualnyDyzur);
    if (d.ZnanyLekarz <= 0)
        throw Error(kBezUslugiZL);
    if (!AskYesNo("Czy usunąć opis dyżuru ze Znanego Lekarza ?"))
        return false;
    BledyZnanegoLekarza.clear();
    Zasob zasob(*this, ZasobMiesiaca(d.Osoba, d.Od));
    if (!CzytajDyzur(dyzur, d) || d.ZnanyLekarz <= 0)
        throw Error(kBezUslugiZL);
    // The portal deletes a whole day of the address: the other published
    // duties of the person in the unit that day are sent again.
    std::vector<std::int64_t> inne;
    // Selects by person and unit, not by employment, because the deletion works on the address and
    // day. The bounds take the duties starting from midnight up to the next midnight.
    Czytaj("SELECT klucz FROM Dyzur WHERE klucz <> :klucz AND Osoba = :osoba AND Zaklad = :zaklad AND "
           "ZnanyLekarz IS NOT NULL AND ZnanyLekarz > 0 AND Data_od >= :pocz AND Data_od < :kon "
           "ORDER BY Data_od, klucz",
           {Variant(d.Klucz), Variant(d.Osoba), Variant(d.Zaklad), Variant::FromDateTime(DateOf(d.Od)),
            Variant::FromDateTime(DateOf(d.Od) + 1)},
           [&](TQelClientDataSet& rs) { inne.push_back(Liczba(rs.Fields(0).Value())); });
    // Looked up before anything is deleted, so a unit without an address stops the command with
    // nothing changed.
    const std::string adres = AdresZNL(d.Zaklad);
    if (adres.empty())
        throw Error(kBrakAdresuDyzuru);
    TdmZnanyLekarz& znl = Znl();
    if (!znl.DeleteDoctorSlots(adres, DateOf(d.Od)))
        throw Error(kBladUsunieciaZL);
    Zapisz("UPDATE Dyzur SET ZnanyLekarz = NULL WHERE Klucz = :klucz", {Variant(d.Klucz)});
    if (!inne.empty()) {
        // The slots are sent as one batch: created, filled duty by duty, sent, then freed.
        znl.CreateDoctorSlots();
        try {
            for (std::int64_t k : inne)
                if (DyzurPublikacji x; CzytajDyzur(k, x) && x.ZnanyLekarz > 0)
                    znl.AddDoctorSlot(std::to_string(x.ZnanyLekarz), static_cast<int>(x.LimitW), x.Od, x.Do);
            if (!znl.SendDoctorSlots(adres))
                BledyZnanegoLekarza.push_back(znl.ErrorText);
        } catch (const std::exception& e) {
            BledyZnanegoLekarza.push_back(e.what());
        }
        // Reached after a success, a refusal and a caught exception alike, so the batch is not
        // left over for the next command.
        znl.FreeDoctorSlots();
    }
    InfoMessage("Opis dyżuru w Znanym Lekarzu usunięty");
    return true;
}

// Withdraws the month's duties from today onwards from Znany Lekarz. With nieobecnosci it takes
// just those on days covered by an absence of the same employment.
bool TdmPublikacjaPortali::UsunMiesiacZNL(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac,
                                          bool nieobecnosci)
{
    if (!AskYesNoLines({nieobecnosci ? "Czy usunąć ze Znanego Lekarza grafiki za czas nieobecności ?"
                                     : "Czy usunąć ze Znanego Lekarza grafiki za miesiąc ?",
                        "UWAGA", kNieodwracalna}))
        return false;
    Zasob zasob(*this, ZasobMiesiaca(osoba, rok, miesiac));
    // Both ends of the absence count: one from the 4th to the 6th covers the 4th, 5th and 6th. The
    // caller passes a day without time, and the join requires the absence's type to exist.
    const auto maNieobecnosc = [&](TDateTime dzien) {
        bool jest = false;
        Czytaj("SELECT FIRST 1 n.Klucz FROM Nieobecnosci n JOIN Rodzaje_nieobecnosci r ON r.Ident = n.Typ "
               "WHERE n.Osoba = ? AND n.Angaz = ? AND n.Poczatek <= ? AND n.Koniec >= ?",
               {Variant(osoba), Variant(angaz), Variant::FromDateTime(dzien), Variant::FromDateTime(dzien)},
               [&](TQelClientDataSet&) { jest = true; });
        return jest;
    };
    TdmZnanyLekarz& znl = Znl();
    // The service deletes a whole day of an address, so each unit and day is deleted once. Two
    // duties in unit 7 on 5 March 2024 share the entry "7|20240305": the second skips the call but
    // still has its key cleared below.
    std::set<std::string> usunieteDni;
    bool usunieto = false;
    for (const DyzurPublikacji& d : DyzuryMiesiaca(osoba, angaz, rok, miesiac)) {
        if (d.ZnanyLekarz <= 0 || DateOf(d.Od) < Dzisiaj())
            continue;
        if (nieobecnosci && !maNieobecnosc(DateOf(d.Od)))
            continue;
        const std::string para = std::to_string(d.Zaklad) + "|" + FormatDateTime("yyyymmdd", d.Od);
        if (!usunieteDni.count(para)) {
            const std::string adres = AdresZNL(d.Zaklad);
            if (adres.empty())
                throw Error(kBrakAdresuDyzuru);
            if (!znl.DeleteDoctorSlots(adres, DateOf(d.Od)))
                throw Error(kBladUsunieciaZL);
            usunieteDni.insert(para);
        }
        // Cleared duty by duty, right after its day is deleted, so an error on a later day leaves
        // the finished ones correctly marked.
        Zapisz("UPDATE Dyzur SET ZnanyLekarz = NULL WHERE Klucz = :klucz", {Variant(d.Klucz)});
        usunieto = true;
    }
    if (!usunieto)
        InfoMessage("Brak danych do usunięcia");
    else
        InfoMessage(nieobecnosci ? "Opisy dyżurów w Znanym Lekarzu za czas nieobecności usunięto"
                                 : "Opisy dyżurów w Znanym Lekarzu za miesiąc usunięto");
    return true;
}

// ------------------------------------------------------------------ absences

namespace {


} // namespace

// Reads the absence's current state or raises an error when it no longer exists, so callers need
// not test the result.
TdmPublikacjaPortali::Nieobecnosc TdmPublikacjaPortali::CzytajNieobecnosc(std::int64_t klucz)
{
    Nieobecnosc n;
    bool jest = false;
    Czytaj("SELECT Klucz, Osoba, Angaz, Typ, Poczatek, Koniec, WPortalu, ZL_Breaks FROM Nieobecnosci "
           "WHERE Klucz = :klucz",
           {Variant(klucz)}, [&](TQelClientDataSet& rs) {
               jest = true;
               // The members differ from the column order: column 6, WPortalu, comes fourth.
               // ZL_Breaks keeps its line breaks here and is split by Linie where it is needed.
               n = {Liczba(rs.Fields(0).Value()), Liczba(rs.Fields(1).Value()), Liczba(rs.Fields(2).Value()), Liczba(rs.Fields(6).Value()),
                    Tekst(rs.Fields(3).Value()),  rs.Fields(7).Value().IsNull() ? std::string() : rs.Fields(7).Value().AsString(),
                    Czas(rs.Fields(4).Value()),   Czas(rs.Fields(5).Value())};
           });
    if (!jest)
        throw Error(kNieaktualnaNieobecnosc);
    return n;
}

namespace {

// Absence 12 gives "PUBLIKACJA.NIEOBECNOSC.12."; the closing dot keeps the name for 1 from being
// the beginning of the name for 12. These names are separate from the month locks, so absence and
// duty commands do not block each other.
std::string ZasobNieobecnosci(std::int64_t klucz) { return "PUBLIKACJA.NIEOBECNOSC." + std::to_string(klucz) + "."; }

} // namespace

// Sends one absence to the portal and stores the key it returns, which NieobecnoscZPortalu needs
// later. An absence ending today can still be sent; one that ended yesterday is refused.
bool TdmPublikacjaPortali::NieobecnoscDoPortalu(std::int64_t nieobecnosc)
{
    Nieobecnosc n = CzytajNieobecnosc(nieobecnosc);
    if (DateOf(n.Do) < Dzisiaj())
        throw Error(kNieaktualnaNieobecnosc);
    const Osoba o = CzytajOsobe(n.Osoba);
    if (!o.WPortalu || o.Symbol.empty() || n.WPortalu > 0)
        throw Error("Nieobecność nie podlega wysyłce");
    if (!AskYesNo("Czy przekazać dane o nieobecności do portalu ?"))
        return false;
    Zasob zasob(*this, ZasobNieobecnosci(n.Klucz));
    // Read again under the lock, because another workstation may have sent the absence while the
    // question was open, and a second sending would replace the stored key.
    n = CzytajNieobecnosc(nieobecnosc);
    if (n.WPortalu > 0)
        throw Error("Nieobecność nie podlega wysyłce");
    nlohmann::json dane = RekordNieobecnosciPortalu(n.Klucz, o.Symbol, n.Typ, n.Od, n.Do);
    std::unique_ptr<TdmTeleSerwer> wlasny;
    TdmTeleSerwer& portal = Portal(wlasny);
    std::int64_t klucz = 0;
    if (!portal.PamietajNieobecnosc(dane, klucz))
        BladModulu(portal.OstatniBlad);
    if (klucz <= 0)
        throw Error(kNierozpoznanyBlad);
    Zapisz("UPDATE Nieobecnosci SET WPortalu = :wportalu WHERE Klucz = :klucz",
           {Variant(klucz), Variant(n.Klucz)});
    InfoMessage("Nieobecność wpisano do portalu");
    return true;
}

// Withdraws an absence from the portal. Whether it was sent at all is tested under the lock, on
// the freshly read row.
bool TdmPublikacjaPortali::NieobecnoscZPortalu(std::int64_t nieobecnosc)
{
    Nieobecnosc n = CzytajNieobecnosc(nieobecnosc);
    if (DateOf(n.Do) < Dzisiaj())
        throw Error(kNieaktualnaNieobecnosc);
    if (!AskYesNo("Czy usunąć dane o nieobecności z portalu ?"))
        return false;
    Zasob zasob(*this, ZasobNieobecnosci(n.Klucz));
    n = CzytajNieobecnosc(nieobecnosc);
    if (n.WPortalu <= 0)
        throw Error(kNierozpoznanyBlad);
    // The portal gets both the local key and its own, as texts.
    nlohmann::json dane = {{"nieobecnoscwfirmie", std::to_string(n.Klucz)},
                           {"klucznieobecnosci", std::to_string(n.WPortalu)}};
    std::unique_ptr<TdmTeleSerwer> wlasny;
    TdmTeleSerwer& portal = Portal(wlasny);
    if (!portal.UsunNieobecnosc(dane))
        BladModulu(portal.OstatniBlad);
    // Emptied after the portal's consent; from then on the absence can be sent again, and this key
    // no longer keeps NieobecnosciUsun from deleting it.
    Zapisz("UPDATE Nieobecnosci SET WPortalu = NULL WHERE Klucz = :klucz", {Variant(n.Klucz)});
    InfoMessage("Nieobecność usunięto z portalu");
    return true;
}

// Puts a calendar break with the text opisTypu on each remaining day of the absence, at each
// address where the person has published duties that day. If no break was added in this run, an
// error is raised.
bool TdmPublikacjaPortali::NieobecnoscDoZNL(std::int64_t nieobecnosc, const std::string& opisTypu)
{
    Nieobecnosc n = CzytajNieobecnosc(nieobecnosc);
    if (DateOf(n.Do) < Dzisiaj())
        throw Error(kNieaktualnaNieobecnosc);
    if (!AskYesNo("Czy przekazać dane o nieobecności do Znanego Lekarza ?"))
        return false;
    Zasob zasob(*this, ZasobNieobecnosci(n.Klucz));
    n = CzytajNieobecnosc(nieobecnosc);
    TdmZnanyLekarz& znl = Znl();
    // Starts from the breaks already recorded, so that new ones are appended and the earlier ones
    // can still be withdrawn.
    std::vector<std::string> adresy = Linie(n.Przerwy);
    bool dodano = false;
    // Nothing before today goes out: the days already past are left.
    for (TDateTime dzien = std::max(DateOf(n.Od), Dzisiaj()); dzien <= DateOf(n.Do); dzien += 1) {
        std::vector<std::int64_t> zaklady;
        Czytaj("SELECT * FROM Dyzur WHERE Osoba = :osoba AND Angaz = :angaz AND ZnanyLekarz IS NOT NULL "
               "AND ZnanyLekarz > 0 AND Data_od >= :pocz AND Data_od < :kon ORDER BY zaklad",
               {Variant(n.Osoba), Variant(n.Angaz), Variant::FromDateTime(dzien), Variant::FromDateTime(dzien + 1)},
               [&](TQelClientDataSet& rs) {
                   const std::int64_t z = Liczba(rs.FieldByName("ZAKLAD").Value());
                   // Rows come ordered by unit, so comparing with the last entry is enough to list
                   // each unit once. Without that order a unit could appear twice and get two
                   // breaks for one day.
                   if (zaklady.empty() || zaklady.back() != z)
                       zaklady.push_back(z);
               });
        for (std::int64_t z : zaklady) {
            const std::string adres = AdresZNL(z);
            if (adres.empty())
                throw Error("Dozodor dyżuru nie wystepuje w Znanym lekarzu: " + FormatDateTime("yyyy-mm-dd", dzien));
            znl.ErrorText.clear();
            const std::string url = Trim(znl.AddCalendarBreak(adres, opisTypu, dzien));
            // A break without its location could never be withdrawn: the
            // day is not done.
            if (url.empty())
                throw Error(znl.ErrorText.empty() ? kNierozpoznanyBlad : znl.ErrorText);
            // Recorded at once: a later failure leaves this break known, so
            // the absence tells what the portal holds.
            adresy.push_back(url);
            Zapisz("UPDATE Nieobecnosci SET ZL_Breaks = :breaks WHERE Klucz = :klucz",
                   {Variant(JoinStrings(adresy, "\n")), Variant(n.Klucz)});
            dodano = true;
        }
    }
    if (!dodano)
        throw Error("Brak dyżurów w Znanym Lekarzu za czas nieobecności");
    InfoMessage("Dane nieobecności wysłano do Znanego Lekarza");
    return true;
}

// Withdraws the recorded breaks one at a time. An absence with none recorded passes straight
// through and reports success.
bool TdmPublikacjaPortali::NieobecnoscZZNL(std::int64_t nieobecnosc)
{
    Nieobecnosc n = CzytajNieobecnosc(nieobecnosc);
    if (DateOf(n.Do) < Dzisiaj())
        throw Error(kNieaktualnaNieobecnosc);
    if (!AskYesNo("Czy usunąć dane o nieobecności ze Znanego Lekarza ?"))
        return false;
    Zasob zasob(*this, ZasobNieobecnosci(n.Klucz));
    n = CzytajNieobecnosc(nieobecnosc);
    TdmZnanyLekarz& znl = Znl();
    std::vector<std::string> adresy = Linie(n.Przerwy);
    while (!adresy.empty()) {
        // A refusal stops with the portal's text; a failure of the link
        // raises its own.
        znl.ErrorText.clear();
        if (!znl.DeleteCalendarBreak(adresy.front()))
            throw Error("Błąd usuwania nieobecności w Znanym Lekarzu " + znl.ErrorText);
        // Each break deleted leaves the list at once: the rest can be
        // withdrawn by running the command again.
        adresy.erase(adresy.begin());
        // After the last break the column becomes null rather than an empty list, and
        // NieobecnosciUsun then no longer counts the absence as sent to Znany Lekarz.
        Zapisz("UPDATE Nieobecnosci SET ZL_Breaks = :breaks WHERE Klucz = :klucz",
               {adresy.empty() ? Variant() : Variant(JoinStrings(adresy, "\n")), Variant(n.Klucz)});
    }
    InfoMessage("Dane nieobecności usunieto ze Znanego Lekarza");
    return true;
}

} // namespace qel
