/*
 * Carries out work queued by the tele service and keeps the clinic's reservations in step with the
 * portal. A run logs the firm in, passes the queued actions through the handler table obslugi_ and
 * confirms them one by one, then offers new orders and withdraws cancelled ones. Callers can also
 * send duties, absences and reservations through Przekaz, which borrows the run's client when
 * there is one. The patient account requests share one path: WeryfikacjaPacjenta leaves its
 * outcome in KluczPacjenta, DomyslneHaslo and OstatniBlad, and the handlers read it from there.
 * The SQL shares query_, so values must be copied out before the next statement.
 */
#include "TdmTeleSerwer.h"

#include "TeleJsonPola.h"

#include "IdentyfikatoryTele.h"
#include "QelContact.h"
#include "QelDataSetJson.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelModuleWork.h"
#include "QelPasswordHash.h"
#include "QelIdentyfikatory.h"
#include "QelText.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "dZlecenia.h"

#include <cmath>
#include <vector>

namespace qel::portal {

namespace {

// The text sent or thrown when an action, an answer or a refusal brings no usable description of
// its own.
constexpr const char* kNierozpoznany = "Nierozpoznany błąd";

std::string Tekst(const TeleJson& o, const char* nazwa)
{
    return TekstPola(o, nazwa);
}

std::int64_t Calkowita(const TeleJson& o, const char* nazwa)
{
    return CalkowitaPola(o, nazwa);
}

// The first pair's value of a reservation answer (empty object when none).
TeleJson PierwszaPara(const TeleJson& wynik)
{
    // An answer is keyed by the order it concerns: {"17": {"poprawnosc": "T", "rezerwacja": "5"}}
    // gives the inner object. The value is returned as a copy, so it may outlive wynik.
    if (wynik.is_object() && !wynik.empty() && wynik.begin()->is_object())
        return *wynik.begin();
    // An empty object has no "poprawnosc", so the callers' test for "T" fails and a missing answer
    // counts as a refusal.
    return TeleJson::object();
}

struct Zlecenie {
    std::int64_t klucz = 0;
    // Its meaning depends on the query that filled it: the duty's portal key for a new
    // reservation, the reservation's own portal key for a withdrawn one.
    std::int64_t wportalu = 0;
    std::int64_t pacjent = 0;
    TDateTime naKiedy = 0;
};

} // namespace

// Fills the handler table that WykonajDzialania looks up by action code. The lambdas keep this, so
// the object must stay at one address while they are in use.
TdmTeleSerwer::TdmTeleSerwer(TdmSystem& system, std::string login, std::string haslo, SrodowiskoSerwera srodowisko)
    : system_(system), login_(std::move(login)), haslo_(std::move(haslo)), srodowisko_(std::move(srodowisko))
{
    provider_ = system_.NewProvider();
    query_ = std::make_unique<TQelClientDataSet>();
    query_->Name = "TeleSerwer";
    query_->SetProvider(provider_);
    obslugi_["CS_RPP"] = [this](const TeleJson& info) { return Rejestracja(info); };
    obslugi_["CF_PMR"] = [this](const TeleJson& info) { return Pomiary(info); };
    obslugi_["CF_ZDJ"] = [this](const TeleJson& info) { return Zdjecie(info); };
    obslugi_["CF_RCP"] = [this](const TeleJson& info) { return Zamowienie(info); };
    obslugi_["CF_HST"] = [this](const TeleJson& info) {
        // Historia fills the object it is given by reference, so whatever it added before an
        // exception is still returned and sent.
        TeleJson historia = TeleJson::object();
        try {
            Historia(info, historia);
        } catch (const std::exception&) {
            // The service hears only of what was collected.
        }
        return historia;
    };
    obslugi_["CS_ZHP"] = [this](const TeleJson& info) { return ZmianaHasla(info); };
    obslugi_["CF_RWT"] = [this](const TeleJson& info) { return Rezerwuj(info); };
    obslugi_["CF_AWT"] = [this](const TeleJson& info) { return Anuluj(info); };
    obslugi_["CF_ZPL"] = [this](const TeleJson& info) { return Zaplata(info); };
}

// Clears the password from memory before the string is released, then hands the query and its
// provider back to the system.
TdmTeleSerwer::~TdmTeleSerwer()
{
    WipeString(haslo_);
    ReleaseModule(system_, {query_.get()}, {&provider_});
}

// Replaces the handler already registered for the code, or adds a new code. It runs inside the
// action's transaction, so a handler should report failure by throwing.
void TdmTeleSerwer::UstawObsluge(const std::string& kod, Obsluga obsluga)
{
    obslugi_[kod] = std::move(obsluga);
}

TeleJson TdmTeleSerwer::OdpowiedzPoprawna(const std::string& opis)
{
    TeleJson o = TeleJson::object();
    o["poprawnosc"] = "T";
    // The description is left out altogether when empty, so a reader has to treat "opis_dzialania"
    // as optional.
    if (!opis.empty())
        o["opis_dzialania"] = opis;
    return o;
}

TeleJson TdmTeleSerwer::OdpowiedzBledna(const std::string& opis)
{
    TeleJson o = TeleJson::object();
    o["poprawnosc"] = "N";
    o["opis_bledu"] = opis;
    return o;
}

// Time is taken from here throughout, so a clock supplied in srodowisko_ governs both the "today"
// limits and the stored creation times.
TDateTime TdmTeleSerwer::Teraz() const
{
    return srodowisko_.Zegar ? srodowisko_.Zegar() : Now();
}

// Entry point of a run. Standard exceptions stop here: they end up in Blad, OstatniBlad and the
// log. Blad is reset on entry but OstatniBlad is not, and WeryfikacjaPacjenta writes it too, so
// judge a run by Blad and not by the text.
void TdmTeleSerwer::WykonajDzialaniaZSerwera(bool ADzialania, bool ARezerwacje)
{
    Dzialania = ADzialania;
    Rezerwacje = ARezerwacje;
    IloscDzialan = 0;
    Blad = false;
    if (!Dzialania && !Rezerwacje)
        return;
    try {
        RealizacjaDzialan();
    } catch (const std::exception& e) {
        Blad = true;
        OstatniBlad = e.what();
        if (srodowisko_.Log)
            srodowisko_.Log(FormatDateTime("dd-mm-yyyy HH:nn", Teraz()) + " --> " + OstatniBlad);
    }
}

// The client is handed over not logged in and belongs to the caller; dmTeleClient is left alone.
std::unique_ptr<TdmTeleClient> TdmTeleSerwer::NowyKlient() const
{
    return std::make_unique<TdmTeleClient>(srodowisko_.Ustawienia, srodowisko_.Tele);
}

// Logs in the person, unlike the runs and Przekaz, which log in the firm with the same login and
// password.
bool TdmTeleSerwer::ZalogujOsobe(TdmTeleClient& klient) const
{
    return klient.Logowanieosoby(login_, haslo_);
}

// Does nothing without login data. Actions come before reservations, and both share one login: an
// exception from the actions therefore also skips the reservations of this run.
void TdmTeleSerwer::RealizacjaDzialan()
{
    if ((!Dzialania && !Rezerwacje) || !MaDaneLogowania())
        return;
    ZWlasnymKlientem(2500, [this](TdmTeleClient& klient) {
        if (Dzialania)
            WykonajDzialania(klient);
        if (Rezerwacje)
            UzgodnijRezerwacje(klient);
    });
}

// Runs praca with a fresh client logged in as the firm and published in dmTeleClient, so that code
// called from praca and going through Przekaz uses the same session.
void TdmTeleSerwer::ZWlasnymKlientem(int czasOczekiwania, const std::function<void(TdmTeleClient&)>& praca)
{
    auto klient = std::make_unique<TdmTeleClient>(srodowisko_.Ustawienia, srodowisko_.Tele);
    // Zero or a negative value keeps the client's own setting.
    if (czasOczekiwania > 0)
        klient->CzasOczekiwania(czasOczekiwania);
    TdmTeleClient* poprzedni = dmTeleClient;
    dmTeleClient = klient.get();
    // Releases the client on both normal return and exception, including a failed login. The
    // logout comes first and the earlier pointer is put back afterwards, so a nested call leaves
    // the outer client in place. It refers to klient and must be declared after it, to be
    // destroyed before it.
    struct Zwolnienie {
        TdmTeleSerwer& s;
        TdmTeleClient* poprzedni;
        std::unique_ptr<TdmTeleClient>& k;
        ~Zwolnienie()
        {
            k.reset();   // logs the firm out
            s.dmTeleClient = poprzedni;
        }
    } zwolnienie{*this, poprzedni, klient};
    if (!klient->LogowanieFirmy(login_, haslo_))
        throw Error(klient->OstatniBlad());
    praca(*klient);
}

void TdmTeleSerwer::WykonajDzialania(TdmTeleClient& klient)
{
    TeleJson dzialania;
    if (!klient.PobierzDzialaniaZSerwera(dzialania))
        throw Error(klient.OstatniBlad());
    // An answer that is not an object is taken as no actions waiting, not as an error.
    if (!dzialania.is_object())
        return;
    for (const auto& [klucz, dzialanie] : dzialania.items()) {
        // Counted before the checks, so the number includes the action on which a run breaks off.
        ++IloscDzialan;
        // A malformed entry ends the whole run: it is not confirmed, and the entries after it are
        // not reached. The same holds for an unknown code or a missing "info" below.
        if (!dzialanie.is_object() || !dzialanie.contains("dzialanie") || !dzialanie["dzialanie"].is_string())
            throw Error(kNierozpoznany);
        const std::string kod = dzialanie["dzialanie"].get<std::string>();
        const auto info = dzialanie.find("info");
        const auto obsluga = obslugi_.find(kod);
        if (obsluga == obslugi_.end() || info == dzialanie.end() || !info->is_object())
            throw Error(kNierozpoznany);
        // The action's writes are committed before the service hears of
        // them; a failing handler leaves none.
        TeleJson odpowiedz;
        try {
            system_.RunTransaction([&] { odpowiedz = obsluga->second(*info); });
        } catch (const OdpowiedzOdmowna& e) {
            // A handler that throws this brings a complete answer, which goes to the service as it
            // is instead of being rebuilt from an error text.
            odpowiedz = e.odpowiedz;
        } catch (const std::exception& e) {
            // A failed handler is still answered, with "N" and the error text, and the loop goes
            // on to the next action.
            odpowiedz = OdpowiedzBledna(e.what());
        }
        // Covers a handler that returned nothing usable, such as a null value; its writes are
        // already committed by then.
        if (!odpowiedz.is_object())
            odpowiedz = OdpowiedzBledna(kNierozpoznany);
        bool potwierdzone = false;
        if (kod == "CF_HST") {
            // The history goes through its own call, with the action key beside the text; the
            // other answers are wrapped as {key: answer}.
            potwierdzone = klient.DaneHistoriiPacjenta(klucz, odpowiedz.dump());
        } else {
            TeleJson potwierdzenie = TeleJson::object();
            potwierdzenie[klucz] = odpowiedz;
            potwierdzone = klient.WykonaneDzialaniaZSerwera(potwierdzenie);
        }
        // The action's writes stay committed even though the service did not accept the
        // confirmation; the remaining actions are not run.
        if (!potwierdzone)
            throw Error(klient.OstatniBlad());
    }
}

// Brings the portal in line with ZLECENIA in two passes. Z.WPORTALU is the state: null or 0 not
// yet offered, above 0 the portal's reservation key, -1 refused.
void TdmTeleSerwer::UzgodnijRezerwacje(TdmTeleClient& klient)
{
    // Drops the time of day, so orders from earlier today still count: 45000.73 becomes 45000,
    // today at 00:00.
    const TDateTime dzisiaj = std::floor(Teraz());
    // Reads the whole result into memory and closes the query, because zapisz uses the same query_
    // while the list is being walked.
    auto czytaj = [&](const std::string& sql) {
        std::vector<Zlecenie> wynik;
        query_->Close();
        query_->CommandText = sql;
        query_->Params = {Variant::FromDateTime(dzisiaj)};
        query_->Open();
        for (query_->First(); !query_->Eof(); query_->Next()) {
            Zlecenie z;
            z.klucz = query_->FieldByName("KLUCZ").AsInteger();
            z.wportalu = query_->FieldByName("WPORTALU").AsInteger();
            z.pacjent = query_->FieldByName("PACJENT").AsInteger();
            z.naKiedy = query_->FieldByName("NA_KIEDY").AsDateTime();
            wynik.push_back(z);
        }
        query_->Close();
        return wynik;
    };
    // Commits order by order, so results already agreed with the portal stay recorded if a later
    // order throws.
    auto zapisz = [&](std::int64_t zlecenie, const Variant& wartosc) {
        system_.RunTransaction([&] {
            query_->QuickExecSQL("UPDATE ZLECENIA SET WPORTALU = ? WHERE KLUCZ = ?", {}, {wartosc, Variant(zlecenie)});
        });
    };

    // New reservations: orders of patients or of the booking portal on duties
    // published in the portal, from today 00:00, not yet offered.
    const std::vector<Zlecenie> nowe =
        czytaj("SELECT Z.KLUCZ, D.WPORTALU, Z.PACJENT, Z.NA_KIEDY FROM ZLECENIA Z JOIN DYZUR D ON Z.DYZUR = D.KLUCZ "
               "WHERE D.WPORTALU > 0 AND Z.NA_KIEDY >= ? AND Z.STAN IN ('D', 'W') AND Z.KLUCZ > 0 "
               "AND (Z.WPORTALU IS NULL OR Z.WPORTALU = 0) AND (Z.UTWORZYL < 0 OR Z.ZNANYLEKARZ > 0) "
               "ORDER BY Z.NA_KIEDY, Z.KLUCZ");
    for (const Zlecenie& z : nowe) {
        TeleJson dane = TeleJson::object();
        // Sent as {"17": {...}}, the order's key naming the pair; here wportalu is the duty's
        // portal key, read from DYZUR.
        dane[std::to_string(z.klucz)] = {{"kluczdyzuru", std::to_string(z.wportalu)},
                                         {"ident", std::to_string(z.pacjent)},
                                         {"poczatek", DateTimeToIsoUtc("+", ":", z.naKiedy)}};
        TeleJson wynik;
        if (!klient.DopisanieRezerwacji(dane, wynik))
            throw Error(klient.OstatniBlad());
        const TeleJson para = PierwszaPara(wynik);
        // A refusal is stored as -1: being neither null nor 0 the order is not offered again, and
        // not being above 0 it is not picked for withdrawal either.
        zapisz(z.klucz, Tekst(para, "poprawnosc") == "T" ? Variant(Calkowita(para, "rezerwacja")) : Variant(-1));
    }

    // Withdrawn reservations: such orders no longer waiting.
    const std::vector<Zlecenie> usuwane =
        czytaj("SELECT Z.KLUCZ, Z.WPORTALU, Z.PACJENT, Z.NA_KIEDY FROM ZLECENIA Z "
               "WHERE Z.NA_KIEDY >= ? AND Z.STAN NOT IN ('D', 'W') AND Z.WPORTALU > 0 "
               "AND (Z.UTWORZYL < 0 OR Z.ZNANYLEKARZ > 0) ORDER BY Z.NA_KIEDY, Z.KLUCZ");
    for (const Zlecenie& z : usuwane) {
        TeleJson dane = TeleJson::object();
        dane[std::to_string(z.klucz)] = {{"rezerwacja", std::to_string(z.wportalu)},
                                         {"poczatek", DateTimeToIsoUtc("+", ":", z.naKiedy)}};
        TeleJson wynik;
        if (!klient.UsuniecieRezerwacji(dane, wynik))
            throw Error(klient.OstatniBlad());
        const TeleJson para = PierwszaPara(wynik);
        // Unlike a refused booking, a refused withdrawal ends the run. WPORTALU keeps its value,
        // so the order is selected again in a later run as long as its date is not before that
        // day.
        if (Tekst(para, "poprawnosc") != "T")
            throw Error(Tekst(para, "opis_bledu").empty() ? std::string(kNierozpoznany) : Tekst(para, "opis_bledu"));
        // Null puts the order back to "not offered", so it can be booked anew should it return to
        // state D or W.
        zapisz(z.klucz, Variant());
    }
}

// --- duties, absences and reservations ---------------------------------------

bool TdmTeleSerwer::Przekaz(const std::function<bool(TdmTeleClient&)>& operacja)
{
    // False means there is no login data and nothing was sent; every other failure is thrown with
    // the client's error text.
    if (!MaDaneLogowania())
        return false;
    std::unique_ptr<TdmTeleClient> wlasny;
    // A client already published, for instance by a run in progress, is reused. Otherwise one is
    // created for this call alone.
    if (!dmTeleClient) {
        wlasny = std::make_unique<TdmTeleClient>(srodowisko_.Ustawienia, srodowisko_.Tele);
        dmTeleClient = wlasny.get();
    }
    struct Zwolnienie {
        TdmTeleSerwer& s;
        std::unique_ptr<TdmTeleClient>& k;
        ~Zwolnienie()
        {
            // Only a client created here is logged out and withdrawn; a borrowed one stays with
            // its owner, even when the operation throws.
            if (k) {
                k.reset();
                s.dmTeleClient = nullptr;
            }
        }
    } zwolnienie{*this, wlasny};
    TdmTeleClient& klient = *dmTeleClient;
    // A borrowed client may not be logged in yet, so this is checked for both kinds.
    if (!klient.Zalogowany() && !klient.LogowanieFirmy(login_, haslo_))
        throw Error(klient.OstatniBlad());
    if (!operacja(klient))
        throw Error(klient.OstatniBlad());
    return true;
}

bool TdmTeleSerwer::RejestracjaDyzurow(TeleJson& AData, TeleJson& AWynik)
{
    // The arguments are captured by reference, which works because Przekaz calls the lambda before
    // it returns.
    return Przekaz([&](TdmTeleClient& k) { return k.RejestracjaDyzurow(AData, AWynik); });
}

bool TdmTeleSerwer::AktualizacjaDyzurow(TeleJson& AData)
{
    return Przekaz([&](TdmTeleClient& k) { return k.AktualizacjaDyzurow(AData); });
}

bool TdmTeleSerwer::UsuniecieDyzurow(TeleJson& AData)
{
    return Przekaz([&](TdmTeleClient& k) { return k.UsuniecieDyzurow(AData); });
}

bool TdmTeleSerwer::PamietajNieobecnosc(TeleJson& AData, std::int64_t& AKluczNieobecnosci)
{
    return Przekaz([&](TdmTeleClient& k) { return k.PamietajNieobecnosc(AData, AKluczNieobecnosci); });
}

bool TdmTeleSerwer::UsunNieobecnosc(TeleJson& AData)
{
    return Przekaz([&](TdmTeleClient& k) { return k.UsunNieobecnosc(AData); });
}

bool TdmTeleSerwer::DopisanieRezerwacji(TeleJson& AData, TeleJson& AWynik)
{
    return Przekaz([&](TdmTeleClient& k) { return k.DopisanieRezerwacji(AData, AWynik); });
}

bool TdmTeleSerwer::UsuniecieRezerwacji(TeleJson& AData, TeleJson& AWynik)
{
    return Przekaz([&](TdmTeleClient& k) { return k.UsuniecieRezerwacji(AData, AWynik); });
}

// Returns the portal's reservation key, or 0 when there is no login data or the portal refuses; a
// failed call throws from Przekaz. AWPortalu is the duty's portal key. Nothing is written to
// ZLECENIA here, so recording the key is left to the caller.
std::int64_t TdmTeleSerwer::NowaRezerwacja(std::int64_t AZlecenie, std::int64_t APacjent, TDateTime APoczatek,
                                           std::int64_t AWPortalu)
{
    TeleJson dane = TeleJson::object();
    dane[std::to_string(AZlecenie)] = {{"kluczdyzuru", std::to_string(AWPortalu)},
                                       {"ident", std::to_string(APacjent)},
                                       {"poczatek", DateTimeToIsoUtc("+", ":", APoczatek)}};
    TeleJson wynik;
    if (!DopisanieRezerwacji(dane, wynik))
        return 0;
    const TeleJson para = PierwszaPara(wynik);
    return Tekst(para, "poprawnosc") == "T" ? Calkowita(para, "rezerwacja") : 0;
}

// AWPortalu is here the reservation's own key, the one NowaRezerwacja returned, and not the
// duty's. False covers both missing login data and a refusal.
bool TdmTeleSerwer::UsunRezerwacje(std::int64_t AZlecenie, std::int64_t AWPortalu, TDateTime APoczatek)
{
    TeleJson dane = TeleJson::object();
    dane[std::to_string(AZlecenie)] = {{"rezerwacja", std::to_string(AWPortalu)},
                                       {"poczatek", DateTimeToIsoUtc("+", ":", APoczatek)}};
    TeleJson wynik;
    if (!UsuniecieRezerwacji(dane, wynik))
        return false;
    return Tekst(PierwszaPara(wynik), "poprawnosc") == "T";
}

// --- the patients' accounts -------------------------------------------------

std::string TdmTeleSerwer::HasloPoczatkowe(const std::string& kod, std::int64_t klucz) const
{
    // Without the identifier service or a code the result is empty, which callers must read as "no
    // initial password" and not as a password to compare with.
    return srodowisko_.Identyfikatory && !kod.empty() ? srodowisko_.Identyfikatory->HasloPoczatkowePacjenta(kod, klucz)
                                                      : std::string();
}

bool TdmTeleSerwer::HasloPasuje(const std::string& haslo, const std::string& ihaslo, const std::string& kod,
                                std::int64_t klucz) const
{
    if (haslo.empty())
        return false;
    // Once a password hash is stored it alone decides; the initial password no longer opens the
    // account.
    if (!ihaslo.empty())
        return VerifyPassword(haslo, ihaslo);
    // The initial password: the older form from the login code itself, then
    // the current one from the code raised by the database kind.
    const std::string starsze = HasloPoczatkowe(kod, klucz);
    // The emptiness test matters: an empty string here means that no such password could be
    // formed.
    if (!starsze.empty() && haslo == starsze)
        return true;
    const std::string rodzaj = srodowisko_.RodzajBazy ? srodowisko_.RodzajBazy(kod) : AddDatabaseKind(kod);
    const std::string biezace = HasloPoczatkowe(rodzaj, klucz);
    return !biezace.empty() && haslo == biezace;
}

// True means "no objection", not "identified": unless "logowanie" is "T" nothing is checked and
// KluczPacjenta stays 0. On a wrong password the key found is already set, so look at the result
// before using it. Standard exceptions, database errors included, become false with the text in
// OstatniBlad.
bool TdmTeleSerwer::WeryfikacjaPacjenta(const TeleJson& info)
{
    OstatniBlad.clear();
    DomyslneHaslo = false;
    KluczPacjenta = 0;
    try {
        const std::string logowanie = info.contains("logowanie") ? Tekst(info, "logowanie") : "N";
        if (logowanie != "T")
            return true;
        const std::string login = Tekst(info, "login");
        const std::string haslo = Tekst(info, "haslo");
        // The login carries a check digit; the key obtained from it is used only if it is above 0
        // and a patient's row exists.
        KluczPacjenta = srodowisko_.Identyfikatory ? srodowisko_.Identyfikatory->IdentFromCheckDigit(login) : 0;
        query_->Close();
        query_->CommandText = "SELECT IHASLO, NAZWISKO, IMIE FROM PACJENCI WHERE KLUCZ = ?";
        query_->Params = {Variant(KluczPacjenta)};
        query_->Open();
        const bool jest = KluczPacjenta > 0 && !query_->Eof();
        const std::string ihaslo = jest ? Trim(query_->FieldByName("IHASLO").AsString()) : std::string();
        if (jest)
            NazwImiePacjenta =
                Trim(query_->FieldByName("NAZWISKO").AsString()) + " " + Trim(query_->FieldByName("IMIE").AsString());
        query_->Close();
        if (!jest)
            throw Error("Błędny login");
        if (!HasloPasuje(haslo, ihaslo, login, KluczPacjenta))
            throw Error("Błędne hasło");
        // No stored hash means that the initial password was the one accepted.
        DomyslneHaslo = ihaslo.empty();
        return true;
    } catch (const std::exception& e) {
        OstatniBlad = e.what();
        return false;
    }
}

// The creator is the patient's negated key, -120 for patient 120, the same mark Rejestracja puts
// on a new patient's row. It opens no transaction of its own and relies on the caller's.
void TdmTeleSerwer::DopiszTelefon(std::int64_t pacjent, const std::string& telefon)
{
    query_->QuickExecSQL("INSERT INTO TELEFONY (TELEFON, DOTYCZY, TYPDOTYCZY, SMSY, AKTUALNY, UTWORZYL, UTWORZONO) "
                         "VALUES (?, ?, 'C', 'T', 'T', ?, ?)",
                         {}, {Variant(telefon), Variant(pacjent), Variant(-pacjent), Variant::FromDateTime(Teraz())});
}

TeleJson TdmTeleSerwer::Rejestracja(const TeleJson& info)
{
    std::string login = Tekst(info, "login");
    std::string haslo = Tekst(info, "haslo");
    TeleJson odpowiedz;
    // With both login and password the request concerns an existing patient and nothing is
    // inserted; if either is missing, a new patient is registered from the personal data.
    if (!login.empty() && !haslo.empty()) {
        if (!WeryfikacjaPacjenta(info) && !OstatniBlad.empty())
            throw Error(OstatniBlad);
        // Reached with 0 when the request did not ask for a login check, so no patient was
        // identified.
        if (KluczPacjenta == 0)
            throw Error("Błędne dane rejestracyjne");
        odpowiedz = OdpowiedzPoprawna("Zweryfikowano pacjenta w przychodni");
        odpowiedz["domyslne_haslo"] = DomyslneHaslo ? "T" : "N";
    } else {
        KluczPacjenta = 0;
        const std::string pesel = Trim(Tekst(info, "pesel"));
        const std::int64_t teleklucz = Calkowita(info, "kluczpacjenta");
        const std::string nazwisko = Trim(Tekst(info, "nazwisko"));
        const std::string imie = Trim(Tekst(info, "imie"));
        const std::string mail = Trim(Tekst(info, "mail"));
        const std::string telefon = NormalizePhoneNumber(Tekst(info, "adrtelefon"));
        // One identifier is enough, PESEL or the portal's patient key, but names, mail and
        // telephone are all required. The telephone is tested after normalizing.
        if ((pesel.empty() && teleklucz == 0) || nazwisko.empty() || imie.empty() || mail.empty() || telefon.empty())
            throw Error("Brak kompletu danych");
        if (!IsEmailAddress(mail))
            throw Error("Błędny adres mail");
        if (!IsPhoneNumber(telefon))
            throw Error("Błędny numer telefonu");
        if (!PoprawnyPesel(pesel, false))
            throw Error("Błędny Pesel");
        if (!pesel.empty() && RowExists(*query_, "SELECT 1 FROM PACJENCI WHERE PESEL = ?", {Variant(pesel)}))
            throw Error("Pacjent o podanym pesel jest juz pacjentem przychodni");
        if (teleklucz > 0 && RowExists(*query_, "SELECT 1 FROM PACJENCI WHERE TELEKLUCZ = ?", {Variant(teleklucz)}))
            throw Error("Pacjent jest juz zarejestrowany w przychodni");
        // The key is needed before the insert, because the login, the initial password and the
        // creator mark are all derived from it.
        const std::int64_t klucz = FirstValue(*query_, "SELECT KLUCZ FROM DAJ_PACJENTA").AsInteger();
        if (klucz <= 0 || !srodowisko_.Identyfikatory)
            throw Error("Błędne dane rejestracyjne");
        login = srodowisko_.Identyfikatory->IdentWithCheckDigit(klucz);
        // Built from the code raised by the database kind, the current form that HasloPasuje tries
        // second. The insert leaves IHASLO out, so this password stays valid until the patient
        // sets one.
        haslo = HasloPoczatkowe(srodowisko_.RodzajBazy ? srodowisko_.RodzajBazy(login) : AddDatabaseKind(login), klucz);
        if (login.empty() || haslo.empty())
            throw Error("Błędne dane rejestracyjne");
        // Without a PESEL the date stays 0, and PESEL, sex and date of birth are all stored as
        // null.
        const TDateTime urodzony = pesel.empty() ? 0 : DataUrodzeniaZPeselu(pesel);
        query_->QuickExecSQL(
            "INSERT INTO PACJENCI (KLUCZ, TELEKLUCZ, NAZWISKO, IMIE, PESEL, PLEC, DATAURODZENIA, ADRTELEFON, ADRMAIL, "
            "UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {},
            {Variant(klucz), teleklucz != 0 ? Variant(teleklucz) : Variant(), Variant(nazwisko), Variant(imie),
             pesel.empty() ? Variant() : Variant(pesel), pesel.empty() ? Variant() : Variant(PlecZPeselu(pesel)),
             urodzony > 0 ? Variant::FromDateTime(urodzony) : Variant(), Variant(telefon), Variant(mail),
             Variant(-klucz), Variant::FromDateTime(Teraz())});
        // Belongs to the same transaction as the patient's row, so a failure here undoes the
        // registration.
        DopiszTelefon(klucz, telefon);
        KluczPacjenta = klucz;
        odpowiedz = OdpowiedzPoprawna("Zarejestrowano nowego pacjenta w przychodni");
        odpowiedz["domyslne_haslo"] = "T";
    }
    odpowiedz["login"] = login;
    odpowiedz["haslo"] = haslo;
    odpowiedz["ident"] = std::to_string(KluczPacjenta);
    // The answer holds its own copy by now, so the local one can be cleared.
    WipeString(haslo);
    return odpowiedz;
}

// The old password is checked again here whatever WeryfikacjaPacjenta did, since that passes
// without a check when "logowanie" is not "T".
TeleJson TdmTeleSerwer::ZmianaHasla(const TeleJson& info)
{
    if (!WeryfikacjaPacjenta(info))
        throw Error(OstatniBlad);
    const std::string login = Tekst(info, "login");
    const std::string ident = Tekst(info, "ident");
    const std::string stare = Tekst(info, "stare_haslo");
    const std::string nowe = Tekst(info, "nowe_haslo");
    if (login.empty() || stare.empty() || nowe.empty())
        throw Error("Brak kompletu danych");
    if (stare == nowe)
        throw Error("Oba hasła są te same");
    const std::int64_t klucz = srodowisko_.Identyfikatory ? srodowisko_.Identyfikatory->IdentFromCheckDigit(login) : 0;
    // COALESCE turns the missing hash of an existing patient into '', which leaves null to mean
    // that there is no such patient.
    const Variant ihaslo =
        klucz > 0 ? FirstValue(*query_, "SELECT COALESCE(IHASLO, '') FROM PACJENCI WHERE KLUCZ = ?", {Variant(klucz)})
                  : Variant();
    if (ihaslo.IsNull())
        throw Error("Błędny login");
    // The login and "ident" must point to the same patient: a login that gives key 120 needs
    // "ident" equal to "120".
    if (ident != std::to_string(klucz))
        throw Error("Nie rozpoznano pacjenta");
    if (!HasloPasuje(stare, Trim(ihaslo.AsString()), login, klucz))
        throw Error("Błędne stare hasło");
    // From now on HasloPasuje finds a hash and the initial password stops working.
    query_->QuickExecSQL("UPDATE PACJENCI SET IHASLO = ? WHERE KLUCZ = ?", {},
                         {Variant(HashPassword(nowe)), Variant(klucz)});
    TeleJson odpowiedz = OdpowiedzPoprawna("Hasło zostalo zmienione");
    odpowiedz["haslo"] = nowe;
    return odpowiedz;
}

// Verifies an existing patient and completes his record with the contact data sent along. The
// request must carry "logowanie" equal to "T", otherwise KluczPacjenta stays 0 and the login is
// refused.
TeleJson TdmTeleSerwer::Logowanie(const TeleJson& info)
{
    const std::string login = Tekst(info, "login");
    const std::string haslo = Tekst(info, "haslo");
    const std::string mail = Trim(Tekst(info, "mail"));
    const std::string telefon = Trim(Tekst(info, "adrtelefon"));
    const std::int64_t teleklucz = Calkowita(info, "kluczpacjenta");
    if (login.empty() || haslo.empty())
        throw Error("Brak loginu/hasła");
    if (!WeryfikacjaPacjenta(info) && !OstatniBlad.empty())
        throw Error(OstatniBlad);
    if (KluczPacjenta == 0)
        throw Error("Błędne dane rejestracyjne");
    TeleJson odpowiedz = OdpowiedzPoprawna("Zweryfikowano pacjenta w przychodni");
    odpowiedz["domyslne_haslo"] = DomyslneHaslo ? "T" : "N";
    query_->Close();
    query_->CommandText = "SELECT NAZWISKO, IMIE, ADRMAIL, TELEKLUCZ FROM PACJENCI WHERE KLUCZ = ?";
    query_->Params = {Variant(KluczPacjenta)};
    query_->Open();
    // No test for an empty result: WeryfikacjaPacjenta has just found this patient's row.
    odpowiedz["nazwisko"] = Trim(query_->FieldByName("NAZWISKO").AsString());
    odpowiedz["imie"] = Trim(query_->FieldByName("IMIE").AsString());
    const bool bezMaila = Trim(query_->FieldByName("ADRMAIL").AsString()).empty();
    const std::int64_t obecny = query_->FieldByName("TELEKLUCZ").AsInteger();
    // What is needed has been copied out by now, as the updates below run on the same query_.
    query_->Close();
    if (teleklucz != obecny)
        query_->QuickExecSQL("UPDATE PACJENCI SET TELEKLUCZ = ? WHERE KLUCZ = ?", {},
                             {Variant(teleklucz), Variant(KluczPacjenta)});
    // Fills a gap only; an address already on record is not replaced by the one sent.
    if (!mail.empty() && bezMaila)
        query_->QuickExecSQL("UPDATE PACJENCI SET ADRMAIL = ? WHERE KLUCZ = ?", {},
                             {Variant(mail), Variant(KluczPacjenta)});
    // Avoids a second row for the same patient and number on repeated logins; the comparison is of
    // the exact text.
    if (!telefon.empty() &&
        !RowExists(*query_, "SELECT 1 FROM TELEFONY WHERE DOTYCZY = ? AND TYPDOTYCZY = 'C' AND TELEFON = ?",
                   {Variant(KluczPacjenta), Variant(telefon)}))
        DopiszTelefon(KluczPacjenta, telefon);
    odpowiedz["login"] = login;
    odpowiedz["haslo"] = haslo;
    odpowiedz["ident"] = std::to_string(KluczPacjenta);
    return odpowiedz;
}

TeleJson TdmTeleSerwer::Deklaracje(const TeleJson& info)
{
    if (!WeryfikacjaPacjenta(info))
        throw Error(OstatniBlad);
    // The key from the verified login must match the patient asked about, so one patient cannot
    // read another's declarations.
    if (Tekst(info, "ident") != std::to_string(KluczPacjenta))
        throw Error("Błedne dane pacjenta");
    const TDateTime dzisiaj = std::floor(Teraz());
    query_->Close();
    query_->CommandText =
        "SELECT D.NUMER, D.WERSJA, D.LISTA, D.POCZATEK, D.KONIEC, O.NAZWISKO, O.IMIE FROM DEKLARACJENFZ D "
        "JOIN OSOBY O ON O.KLUCZ = D.OPIEKUN WHERE D.PACJENT = ? AND D.POCZATEK <= ? "
        "AND (D.KONIEC IS NULL OR D.KONIEC > ?) ORDER BY D.POCZATEK, D.NUMER";
    query_->Params = {Variant(KluczPacjenta), Variant::FromDateTime(dzisiaj), Variant::FromDateTime(dzisiaj + 1)};
    query_->Open();
    TeleJson deklaracje = TeleJson::object();
    for (query_->First(); !query_->Eof(); query_->Next()) {
        // The row is turned into text and parsed back, which gives a separate TeleJson object that
        // the list's name can be added to.
        TeleJson d = TeleJson::parse(DataSetToJSON(*query_).dump());
        const std::string lista = Trim(query_->FieldByName("LISTA").AsString());
        // L, P and O have their own names; any other value, an empty one included, falls to the
        // last.
        d["nazwa_listy"] = lista == "L" ? "Lekarz" : lista == "P" ? "Pielęgniarka" : lista == "O" ? "Polozna"
                                                                                                  : "Medycyna szkolna";
        // Keyed by number: when two rows share one, the row with the later POCZATEK replaces the
        // earlier, because of the query's order.
        deklaracje[Trim(query_->FieldByName("NUMER").AsString())] = d;
    }
    query_->Close();
    TeleJson odpowiedz = OdpowiedzPoprawna("Deklaracje pobrano");
    odpowiedz["deklaracje"] = deklaracje;
    return odpowiedz;
}

// Runs an account handler outside the action queue, as one unit, and turns its exceptions into
// answers, so the caller gets a reply to pass on. A value assigned before a failure is overwritten
// by the error answer.
TeleJson TdmTeleSerwer::Wykonaj(const std::function<TeleJson(const TeleJson&)>& obsluga, const TeleJson& info)
{
    TeleJson odpowiedz;
    try {
        system_.RunAllOrNothing([&] { odpowiedz = obsluga(info); });
    } catch (const OdpowiedzOdmowna& e) {
        odpowiedz = e.odpowiedz;
    } catch (const std::exception& e) {
        odpowiedz = OdpowiedzBledna(e.what());
    }
    return odpowiedz;
}

// Direct way to the handler that queued actions reach under CS_RPP; ZmianaHaslaPacjenta does the
// same for CS_ZHP.
TeleJson TdmTeleSerwer::PacjentDoPrzychodni(const TeleJson& info)
{
    return Wykonaj([this](const TeleJson& i) { return Rejestracja(i); }, info);
}

TeleJson TdmTeleSerwer::ZmianaHaslaPacjenta(const TeleJson& info)
{
    return Wykonaj([this](const TeleJson& i) { return ZmianaHasla(i); }, info);
}

// The constructor registers no action code for this handler or for Deklaracje; they are reached
// through these direct calls.
TeleJson TdmTeleSerwer::LogowanieDoPrzychodni(const TeleJson& info)
{
    return Wykonaj([this](const TeleJson& i) { return Logowanie(i); }, info);
}

TeleJson TdmTeleSerwer::DeklaracjePacjenta(const TeleJson& info)
{
    return Wykonaj([this](const TeleJson& i) { return Deklaracje(i); }, info);
}

} // namespace qel::portal
