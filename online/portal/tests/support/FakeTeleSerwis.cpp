/*
 * Plays the portal's service over TLS for tests: it answers the client's calls, keeps login
 * sessions in memory and notes where a request departs from the expected form. A GET passes
 * through Rest, which checks path and headers, decodes and records the envelope, compares its
 * members with the table, then replies from the function's queue of one-time answers or, when that
 * is empty, from the accounts, sessions and stored data. The two POST handlers record the body and
 * reply on their own. Requests arrive on server threads while the test calls the setters and
 * readers, so mutex_ guards the shared state. Broken rules collect in naruszenia_, which a test
 * has to read through Naruszenia() to notice them.
 */
#include "support/FakeTeleSerwis.h"

#include "QelEncoding.h"

#include <algorithm>
#include <chrono>
#include <regex>
#include <thread>

namespace qel::test {

namespace {

// The members the service reads for each function, in order: "#" stands for
// "sesja" and "kluczsesji"; a name ending in "{}" holds an object, "@" a UTC
// date-time, the rest texts. A function with several lines accepts either.
const std::map<std::string, std::vector<std::vector<std::string>>>& Czlonki()
{
    // Sprawdz refuses a function that has no entry here, so a new client call needs a line first.
    // Order counts: {"#", "filia"} stands for sesja, kluczsesji, filia, while
    // RabatPacjentaDlaFirmy wants ident before the session pair. Two lines for one function must
    // differ in their names, because the first line whose names match decides the type checks.
    static const std::map<std::string, std::vector<std::vector<std::string>>> t{
        {"LoginFirma", {{"login", "haslo", "partnermp"}}},
        {"LoginOsoba", {{"login", "haslo", "partnermp", "symbol"}}},
        {"LogoutFirma", {{"#"}}},
        {"LogoutOsoba", {{"#"}}},
        {"RejestracjaFirmy", {{"dane_firmy{}"}}},
        {"WyrejestrowanieFirmy", {{"#", "filia"}}},
        {"PrzywrocenieFilii", {{"#", "filia"}}},
        {"NowaFiliaFirmy", {{"#"}}},
        {"ZmianaHaslaFirmy", {{"#", "stare_haslo", "nowe_haslo"}}},
        {"PobierzDaneFirmy", {{"#", "filia"}}},
        {"ZapiszDaneFirmy", {{"#", "dane_firmy{}", "filia"}}},
        {"PobierzRegulaminFirmy", {{"#", "domyslny", "filia"}}},
        {"ZapiszRegulaminFirmy", {{"#", "regulamin", "filia"}}},
        {"PobierzZaklady", {{"#", "filia"}}},
        {"DolaczZaklad", {{"#", "filia", "nazwa", "ident", "grupa"}}},
        {"AktualizujZaklady", {{"#", "filia", "lista_zakladow{}"}}},
        {"UsunZaklady", {{"#", "filia", "lista_zakladow{}"}}},
        {"PobierzOsoby", {{"#", "filia"}}},
        {"DopiszOsobe", {{"#", "filia", "osoba{}"}}},
        {"AktualizujOsoby", {{"#", "filia", "lista_osob{}"}}},
        {"UsunOsoby", {{"#", "filia", "lista_osob{}"}}},
        {"PobierzWykazUmow", {{"#", "filia"}}},
        {"NowaWersjaUmowy", {{"#", "filia", "poczatekumowy@"}}},
        {"PobierzPozycjeUmowy", {{"#", "filia", "wersjaumowy"}}},
        {"DopiszPozycjeUmowy", {{"#", "filia", "wersjaumowy", "pozycje_umowy{}"}}},
        {"AktualizujPozycjeUmowy", {{"#", "filia", "wersjaumowy", "pozycje_umowy{}"}}},
        {"UsunPozycjeUmowy", {{"#", "filia", "wersjaumowy", "pozycje_umowy"}}},
        {"PobierzDaneStatystyczne", {{"#", "filia", "rok", "miesiac"}}},
        {"PobierzDzialania", {{"#"}}},
        {"WykonaneDzialania", {{"#", "dzialania_wykonane{}"}, {"#", "kluczprzesylki"}}},
        {"OsobaDoPacjenta", {{"#", "komunikat{}"}}},
        {"PobierzKomunikatyDoOsoby", {{"#"}}},
        {"OdebranoKomunikatyDoOsoby", {{"#", "odebrane_komunikaty", "odrzucone_komunikaty{}"}}},
        {"OpinieDlaOsoby", {{"#", "maxklucz"}}},
        {"RejestracjaDyzurow", {{"#", "nowe_dyzury{}"}}},
        {"AktualizacjaDyzurow", {{"#", "aktualizowane_dyzury{}"}}},
        {"UsuniecieDyzurow", {{"#", "usuwane_dyzury{}"}}},
        {"PamietajNieobecnosc", {{"#", "nowa_nieobecnosc{}"}}},
        {"UsunNieobecnosc", {{"#", "usuwana_nieobecnosc{}"}}},
        {"DopisanieRezerwacji", {{"#", "nowe_rezerwacje{}"}}},
        {"UsuniecieRezerwacji", {{"#", "usuwane_rezerwacje{}"}}},
        {"UtworzeniePlatnosciPacjenta", {{"#", "filia", "dane_platnosci{}"}, {"#", "dane_platnosci{}"}}},
        {"CennikiPacjentaDlaFirmy", {{"#", "ident", "filia"}, {"#", "ident"}}},
        {"RabatPacjentaDlaFirmy", {{"ident", "#", "dane_zaplaty{}"}}},
        {"ZlecenieZaplatyPacjentaDlaFirmy", {{"ident", "#", "dane_zaplaty{}"}}},
        {"AnulowanieZaplatyPacjentaDlaFirmy", {{"ident", "klucz", "#"}}},
        {"HarmonogramPacDlaOsoby", {{"#", "ident", "poczatek@", "koniec@"}}},
        {"HarmonogramPacNowy",
         {{"#", "ident", "nakiedy@", "powiadomic@", "rodzaj", "powzmian", "powwykonania", "tytul", "trescl",
           "wycofano"}}},
        {"HarmonogramPacZmianaOsoba",
         {{"#", "ident", "lpharmonogramu", "nakiedy@", "powiadomic@", "rodzaj", "powzmian", "powwykonania", "tytul",
           "trescl", "wycofano"}}},
        {"HarmonogramPacUsunOsoba", {{"#", "ident", "lpharmonogramu"}}},
    };
    return t;
}

// Milliseconds of the steady clock, so a change of the system time can neither expire nor prolong
// a session. The value has meaning only when compared with another from this function.
long long TerazMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Looks at the characters alone: "12" and "-3" pass, "" and "1.5" do not. It guards the std::stoll
// calls on wygasaZa_ and the number fields that travel as texts.
bool LiczbaCalkowita(const std::string& s)
{
    return !s.empty() && s.find_first_not_of("0123456789-") == std::string::npos;
}

// Undoes the percent escapes of one path segment and clears poprawny when a character stands raw
// that should have been escaped. "a%2Bb" gives "a+b" and stays correct; "a+b" gives the same text
// but is reported. Decoding goes on after such a character, so the caller can still read the
// envelope.
std::string Odkoduj(const std::string& segment, bool& poprawny)
{
    std::string out;
    poprawny = true;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        const char c = segment[i];
        // The bound needs both hex digits to be present. A "%" too near the end falls to the other
        // branch, where it is not an allowed character and so clears poprawny.
        if (c == '%' && i + 2 < segment.size()) {
            out += static_cast<char>(std::stoi(segment.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            // What RFC 3986 keeps unescaped; "+", "/", "=" and the rest of
            // the reserved set must come escaped.
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~'))
                poprawny = false;
            out += c;
        }
    }
    return out;
}

// The start of a reply: an object with the one member poprawnosc, "T" for success or "N" for a
// refusal. Callers add the rest.
FakeJson Zbuduj(const std::string& poprawnosc) { return FakeJson{{"poprawnosc", poprawnosc}}; }

// The firm's description as the portal reads it: its fields, "system",
// "info" with the eight notification settings, "telefony" by number; the
// registration's fields then the partner. Values are texts or null.
const std::vector<std::string> kOpisFirmy{
    "nazwa",          "nazwa1",         "nazwa2",          "nazwa3",         "nip",
    "regon",          "adrkraj",        "adrwojewodztwo",  "adrgmina",       "adrpowiat",
    "adrpoczta",      "adrmiejscowosc", "adrkodpocztowy",  "adrulica",       "adrdom",
    "adrlokal",       "strona",         "mail",            "konto",          "bank",
    "pow_wizyt_status", "pow_wizyt_godz", "pow_wizyt_tgodz", "pow_wizyt_przed", "pow_wizyt_rez",
    "system",         "info",           "telefony"};
const std::vector<std::string> kSystemFirmy{"producent", "host", "port", "uzytkownik", "haslo", "ping"};
// The names under info.wskazniki_powiadomien, in order. SprawdzOpisFirmy allows BRAK, SMS, MAIL or
// OBA as their values, and not null, unlike the plain fields.
const std::vector<std::string> kWskazniki{"rejestracja_pacjenta", "zm_hasla_pac_firma", "zm_hasla_pac_pacjent",
                                          "rezerwacja_wizyty",    "anulowanie_wizyty",  "info_o_nieobecnosci",
                                          "wplata_pacjenta",      "zamowienie_recepty"};
const std::vector<std::string> kTelefon{"opis", "smsy", "aktualny", "dlapacjentow"};
// A flat list, compared in order. Unlike kOpisFirmy it has adrtelefon between mail and konto and
// no nested objects, so one pass over the texts covers the whole registration.
const std::vector<std::string> kRejestracja{
    "nazwa",     "nazwa1",   "nazwa2", "nazwa3",     "nip",        "regon",          "adrkraj",
    "adrwojewodztwo", "adrgmina", "adrpowiat", "adrpoczta", "adrmiejscowosc", "adrkodpocztowy", "adrulica",
    "adrdom",    "adrlokal", "strona", "mail",       "adrtelefon", "konto",          "bank",
    "partnermp"};

// The member names in the object's own order, so comparing the result with a list checks presence,
// absence and order at once. Anything but an object gives an empty list, which fails against the
// non-empty lists used here without a separate type test.
std::vector<std::string> Nazwy(const FakeJson& o)
{
    std::vector<std::string> n;
    if (o.is_object())
        for (auto it = o.begin(); it != o.end(); ++it)
            n.push_back(it.key());
    return n;
}

// "" or what breaks the lists above.
// A contract item as the portal reads it: one pair named by the item's
// number; its value names the action, the subscription flag, the action's
// own members, then the price and the two discounts as numbers.
// The records of duties, their blocks and reservations and of absences, as
// the portal reads them: a member list of each record (all texts), or for the
// blocks and removals one text per duty key.
std::string SprawdzRekordy(const std::string& function, const FakeJson& koperta)
{
    // Functions whose member holds several records, keyed by a number. An empty field list marks
    // those where each key carries a bare text instead of a record.
    static const std::map<std::string, std::pair<std::string, std::vector<std::string>>> t{
        {"RejestracjaDyzurow",
         {"nowe_dyzury",
          {"z_ident", "symbol", "blokada", "typ_dyzuru", "poczatek", "koniec", "czas_wizyty", "lp_start",
           "video_livi"}}},
        {"AktualizacjaDyzurow", {"aktualizowane_dyzury", {}}},
        {"UsuniecieDyzurow", {"usuwane_dyzury", {}}},
        {"DopisanieRezerwacji", {"nowe_rezerwacje", {"kluczdyzuru", "ident", "poczatek"}}},
    };
    // Functions whose member is itself the single record, with no numbered keys around it.
    static const std::map<std::string, std::pair<std::string, std::vector<std::string>>> jeden{
        {"PamietajNieobecnosc",
         {"nowa_nieobecnosc", {"nieobecnoscwfirmie", "symbol", "typnieobecnosci", "poczatek", "koniec"}}},
        {"UsunNieobecnosc", {"usuwana_nieobecnosc", {"nieobecnoscwfirmie", "klucznieobecnosci"}}},
    };
    // Seconds are required, the offset must be written +00:00, and neither "Z" nor fractions
    // match.
    static const std::regex utc(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\+00:00)");
    // Checks one record: equal size plus the presence of each listed field means exactly those
    // fields, though in any order, unlike the envelope's own members. The fields poczatek and
    // koniec must also be UTC times.
    auto rekord = [&](const std::string& nazwa, const FakeJson& r, const std::vector<std::string>& pola) {
        if (!r.is_object() || r.size() != pola.size())
            return function + ": " + nazwa + " " + r.dump();
        for (const std::string& p : pola) {
            if (!r.contains(p) || !r[p].is_string())
                return function + ": " + nazwa + "." + p;
            if ((p == "poczatek" || p == "koniec") && !std::regex_match(r[p].get<std::string>(), utc))
                return function + ": " + nazwa + "." + p + " " + r[p].get<std::string>();
        }
        return std::string();
    };
    // The lookups in koperta rely on Sprawdz having passed first: it has confirmed that the member
    // exists and is an object. On a const JSON object, reading an absent key is undefined.
    if (const auto it = jeden.find(function); it != jeden.end())
        return rekord(it->second.first, koperta[it->second.first], it->second.second);
    const auto it = t.find(function);
    // A function in neither table has no record rules and passes.
    if (it == t.end())
        return {};
    const FakeJson& dane = koperta[it->second.first];
    // A call that carries no records counts as a violation, since the client has no reason to send
    // it.
    if (dane.empty())
        return function + ": " + it->second.first + " puste";
    for (const auto& [klucz, r] : dane.items()) {
        if (!LiczbaCalkowita(klucz))
            return function + ": klucz " + klucz;
        // AktualizacjaDyzurow takes "T" or "N" for each duty key, so {"15": "T"} passes;
        // UsuniecieDyzurow takes a whole number written as text, so {"15": "15"} passes and {"15":
        // 15} does not.
        if (it->second.second.empty()) {
            const bool blokada = function == "AktualizacjaDyzurow";
            if (!r.is_string() || (blokada ? (r != "T" && r != "N") : !LiczbaCalkowita(r.get<std::string>())))
                return function + ": " + klucz + " " + r.dump();
            continue;
        }
        if (std::string b = rekord(klucz, r, it->second.second); !b.empty())
            return b;
    }
    return {};
}

// Returns "" or the first rule the item breaks. The size test comes before begin().key(), so an
// empty object is refused without reading a first pair.
std::string SprawdzPozycjeUmowy(const std::string& function, const FakeJson& pozycje)
{
    if (!pozycje.is_object() || pozycje.size() != 1 || !LiczbaCalkowita(pozycje.begin().key()))
        return function + ": pozycje_umowy is not one item named by its number";
    const FakeJson& v = pozycje.begin().value();
    if (!v.is_object() || !v.contains("dzialanie") || !v["dzialanie"].is_string())
        return function + ": the item names no action";
    const std::string kod = v["dzialanie"].get<std::string>();
    // Builds the one member list allowed for this action, in order. For CF_CZT it becomes
    // dzialanie, wabonamencie, symbol, cena, procentrabatu, maxprocrabatu; a code without its own
    // branch gets the same list without symbol. A member too many is refused just like one too
    // few.
    std::vector<std::string> oczekiwane{"dzialanie", "wabonamencie"};
    if (kod == "CF_PWT" || kod == "CF_WDK")
        oczekiwane.insert(oczekiwane.end(), {"z_ident", "symbol"});
    else if (kod == "CF_CZT")
        oczekiwane.push_back("symbol");
    else if (kod == "CF_CNN")
        oczekiwane.insert(oczekiwane.end(), {"id_cennik", "id_cena", "nazwa_ceny", "stawka_vat"});
    oczekiwane.insert(oczekiwane.end(), {"cena", "procentrabatu", "maxprocrabatu"});
    if (Nazwy(v) != oczekiwane)
        return function + ": the item's members " + FakeJson(Nazwy(v)).dump();
    // The three amounts must be JSON numbers and the other members texts, so a price sent as "10"
    // is refused even though the names match.
    for (auto it = v.begin(); it != v.end(); ++it) {
        const bool liczba = it.key() == "cena" || it.key() == "procentrabatu" || it.key() == "maxprocrabatu";
        if (liczba ? !it->is_number() : !it->is_string())
            return function + ": the item's member " + it.key() + " of the wrong type";
    }
    return {};
}

// Checks the dane_firmy object and returns "" or the first part that differs. The order of the
// tests matters: the names are compared first, which proves that system, info and telefony exist
// before they are read.
std::string SprawdzOpisFirmy(const std::string& function, const FakeJson& d)
{
    // True when the members are texts or null, apart from those named in pomin, which hold nested
    // objects and get their own checks.
    auto teksty = [](const FakeJson& o, const std::vector<std::string>& pomin) {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (std::find(pomin.begin(), pomin.end(), it.key()) == pomin.end() && !it->is_string() && !it->is_null())
                return false;
        return true;
    };
    if (function == "RejestracjaFirmy")
        return Nazwy(d) == kRejestracja && teksty(d, {}) ? std::string() : "RejestracjaFirmy: dane_firmy " + d.dump();
    if (Nazwy(d) != kOpisFirmy || !teksty(d, {"system", "info", "telefony"}))
        return "ZapiszDaneFirmy: pola " + FakeJson(Nazwy(d)).dump();
    if (Nazwy(d["system"]) != kSystemFirmy || !teksty(d["system"], {}))
        return "ZapiszDaneFirmy: system " + d["system"].dump();
    // info may hold nothing but wskazniki_powiadomien. The second half of the condition reads that
    // member only after the first half has found it.
    const FakeJson& info = d["info"];
    if (Nazwy(info) != std::vector<std::string>{"wskazniki_powiadomien"} ||
        Nazwy(info["wskazniki_powiadomien"]) != kWskazniki)
        return "ZapiszDaneFirmy: info " + info.dump();
    for (const auto& [k, v] : info["wskazniki_powiadomien"].items())
        if (!v.is_string() || (v != "BRAK" && v != "SMS" && v != "MAIL" && v != "OBA"))
            return "ZapiszDaneFirmy: wskaźnik " + k;
    // An empty telefony object passes; each phone present must have the four fields of kTelefon in
    // order.
    if (!d["telefony"].is_object())
        return "ZapiszDaneFirmy: telefony";
    for (const auto& [numer, t] : d["telefony"].items())
        if (Nazwy(t) != kTelefon || !teksty(t, {}))
            return "ZapiszDaneFirmy: telefon " + numer;
    return {};
}

} // namespace

// Registers the handlers before starting the server, so the first request already finds them. They
// capture this, so the object must stay in place while the server runs.
FakeTeleSerwis::FakeTeleSerwis(const TestCa& ca, bool expiredCertificate) : tls_(ca, false, expiredCertificate)
{
    tls_.Server().Get(R"(/datasnap/rest/TServerMethods/.*)",
                      [this](const httplib::Request& req, httplib::Response& res) { Rest(req, res); });
    tls_.Server().Post("/datasnap/rest/TServerMethods/Przesylka",
                       [this](const httplib::Request& req, httplib::Response& res) { Przesylka(req, res); });
    tls_.Server().Post("/datasnap/rest/TServerMethods/FirmaTarvel",
                       [this](const httplib::Request& req, httplib::Response& res) { FirmaTarvel(req, res); });
    tls_.Start();
}

FakeTeleSerwis::~FakeTeleSerwis() = default;

// Adds a login that LoginFirma and LoginOsoba will accept, or changes its password. Sessions
// already open are not touched.
void FakeTeleSerwis::Konto(const std::string& login, const std::string& haslo)
{
    std::lock_guard lock(mutex_);
    konta_[login] = haslo;
}

// Kept as text because successful replies repeat it as it stands in wygasa_za_sekund. It also sets
// how long a session lives, from its next login or renewal on; a text that is not a whole number
// counts as 0 seconds there.
void FakeTeleSerwis::WygasaZa(const std::string& text)
{
    std::lock_guard lock(mutex_);
    wygasaZa_ = text;
}

// Members merged into each later successful reply of the function, replacing those of the same
// name. They stay until the next Dodaj for that function, which replaces the whole set, while the
// queued answers below serve one call each.
void FakeTeleSerwis::Dodaj(const std::string& function, const FakeJson& members)
{
    std::lock_guard lock(mutex_);
    dodatki_[function] = members;
}

// Queues a refusal for one call. Queued answers of a function are used in the order added,
// whatever their kind; with an empty opis the reply carries no opis_bledu.
void FakeTeleSerwis::Odmowa(const std::string& function, const std::string& opis)
{
    std::lock_guard lock(mutex_);
    jednorazowe_[function].push_back({1, opis, {}, 200});
}

// Queues a whole reply object, sent as given: neither poprawnosc nor the members from Dodaj are
// added.
void FakeTeleSerwis::Odpowiedz(const std::string& function, const FakeJson& reply)
{
    std::lock_guard lock(mutex_);
    jednorazowe_[function].push_back({2, {}, reply, 200});
}

// Queues a text placed in "result" without Base64 encoding, so a test can hand the client
// something it cannot decode.
void FakeTeleSerwis::Wynik(const std::string& function, const std::string& result)
{
    std::lock_guard lock(mutex_);
    jednorazowe_[function].push_back({3, result, {}, 200});
}

// Queues a bare HTTP status and body, with no "result" wrapper around them.
void FakeTeleSerwis::Http(const std::string& function, int status, const std::string& body)
{
    std::lock_guard lock(mutex_);
    jednorazowe_[function].push_back({4, body, {}, status});
}

// Queues a delay; the milliseconds travel in the field that holds the HTTP status for the Http
// kind. After the wait the call gets a refusal without a description.
void FakeTeleSerwis::Zwloka(const std::string& function, int ms)
{
    std::lock_guard lock(mutex_);
    jednorazowe_[function].push_back({5, {}, {}, ms});
}

// Holds for all later parcels until set again, unlike the queued answers; status 0 brings back the
// normal reply.
void FakeTeleSerwis::PrzesylkaOdpowiedz(int status, const std::string& body)
{
    std::lock_guard lock(mutex_);
    przesylkaStatus_ = status;
    przesylkaBody_ = body;
}

void FakeTeleSerwis::FirmaTarvelOdpowiedz(int status, const std::string& body)
{
    std::lock_guard lock(mutex_);
    firmaStatus_ = status;
    firmaBody_ = body;
}

// Returns a copy, so the test can go through it while further calls arrive. A call whose envelope
// could not be decoded is not in it, but a refused one is.
std::vector<FakeTeleSerwis::Wywolanie> FakeTeleSerwis::Wywolania() const
{
    std::lock_guard lock(mutex_);
    return wywolania_;
}

std::vector<FakeTeleSerwis::Post> FakeTeleSerwis::Posty() const
{
    std::lock_guard lock(mutex_);
    return posty_;
}

std::vector<std::string> FakeTeleSerwis::Naruszenia() const
{
    std::lock_guard lock(mutex_);
    return naruszenia_;
}

std::vector<std::string> FakeTeleSerwis::Funkcje() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> f;
    for (const Wywolanie& w : wywolania_)
        f.push_back(w.Funkcja);
    return f;
}

// The envelope of the function's latest call, or a null JSON value when it was not called.
FakeJson FakeTeleSerwis::Ostatnie(const std::string& function) const
{
    std::lock_guard lock(mutex_);
    FakeJson k;
    for (const Wywolanie& w : wywolania_)
        if (w.Funkcja == function)
            k = w.Koperta;
    return k;
}

// Counts the sessions still stored. One past its time stays in the count until a call tries to use
// it, because SesjaWazna removes it only then.
std::size_t FakeTeleSerwis::OtwarteSesje() const
{
    std::lock_guard lock(mutex_);
    return sesje_.size();
}

// Compares an envelope with the table and returns "" or a description of the first difference.
// Names and order are matched before values, so the later lookups read members known to exist.
std::string FakeTeleSerwis::Sprawdz(const std::string& function, const FakeJson& koperta)
{
    const auto t = Czlonki().find(function);
    if (t == Czlonki().end())
        return "funkcja bez wywołującego: " + function;
    std::vector<std::string> nazwy;
    for (auto it = koperta.begin(); it != koperta.end(); ++it)
        nazwy.push_back(it.key());
    for (const std::vector<std::string>& wariant : t->second) {
        std::vector<std::string> oczekiwane;
        for (const std::string& n : wariant) {
            if (n == "#") {
                oczekiwane.push_back("sesja");
                oczekiwane.push_back("kluczsesji");
            } else
                oczekiwane.push_back(n.substr(0, n.find_first_of("{@")));
        }
        // Another order of the same names is no match either; the next line of the function, if
        // there is one, is tried.
        if (oczekiwane != nazwy)
            continue;
        // A chat message to a patient: its text, the conversation and line
        // numbers, the SMS switch and the patient, all texts, in this order.
        if (function == "OsobaDoPacjenta") {
            const FakeJson& k = koperta["komunikat"];
            std::vector<std::string> pola;
            for (auto it = k.begin(); k.is_object() && it != k.end(); ++it) {
                if (!it->is_string())
                    return function + ": \"" + it.key() + "\" nie jest tekstem";
                pola.push_back(it.key());
            }
            if (pola != std::vector<std::string>{"info", "kluczsesji", "lpsesji", "sms", "ident"})
                return function + ": komunikat " + FakeJson(pola).dump() + " nie odpowiada wykazowi";
            for (const char* liczba : {"kluczsesji", "lpsesji", "ident"})
                if (!LiczbaCalkowita(k[liczba].get<std::string>()))
                    return function + ": \"" + liczba + "\" nie jest liczbą";
            if (k["sms"] != "T" && k["sms"] != "N")
                return function + ": \"sms\" nie jest T ani N";
        }
        // The types follow the suffix in the table: "{}" an object, "@" a UTC time, otherwise a
        // text. Numbers travel as texts too, so filia "0" passes and a JSON 0 is refused; the
        // names listed at the end must also read as whole numbers.
        for (const std::string& n : wariant) {
            if (n == "#")
                continue;
            const std::string nazwa = n.substr(0, n.find_first_of("{@"));
            const FakeJson& v = koperta[nazwa];
            if (n.ends_with("{}")) {
                if (!v.is_object())
                    return function + ": \"" + nazwa + "\" nie jest obiektem";
            } else if (!v.is_string())
                return function + ": \"" + nazwa + "\" nie jest tekstem";
            else if (n.ends_with("@") &&
                     !std::regex_match(v.get<std::string>(),
                                       std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\+00:00)")))
                return function + ": \"" + nazwa + "\" nie jest czasem UTC";
            else if ((nazwa == "filia" || nazwa == "wersjaumowy" || nazwa == "rok" || nazwa == "miesiac" ||
                      nazwa == "maxklucz" || nazwa == "klucz" || nazwa == "lpharmonogramu" ||
                      nazwa == "kluczprzesylki") &&
                     !LiczbaCalkowita(v.get<std::string>()))
                return function + ": \"" + nazwa + "\" nie jest liczbą";
        }
        return {};
    }
    return function + ": pola " + FakeJson(nazwy).dump() + " nie odpowiadają wykazowi";
}

// Tells whether the envelope's session exists, has the matching key and has not run out. One that
// has run out is erased here, so later calls with it fail as unknown. The caller must hold mutex_.
bool FakeTeleSerwis::SesjaWazna(const FakeJson& koperta, const std::string& sesjaPole, const std::string& kluczPole)
{
    if (!koperta.contains(sesjaPole) || !koperta.contains(kluczPole) || !koperta[sesjaPole].is_string() ||
        !koperta[kluczPole].is_string())
        return false;
    const auto s = sesje_.find(koperta[sesjaPole].get<std::string>());
    if (s == sesje_.end() || s->second.klucz != koperta[kluczPole].get<std::string>())
        return false;
    if (s->second.wygasa <= TerazMs()) {
        sesje_.erase(s);
        return false;
    }
    return true;
}

// The successful reply: the standard members first, then those from Dodaj, which win over a
// standard one of the same name. Replacing wygasa_za_sekund that way changes what the client is
// told, not when the session ends. The caller must hold mutex_.
FakeJson FakeTeleSerwis::Sukces(const std::string& function)
{
    FakeJson r = Zbuduj("T");
    r["opis_dzialania"] = "Wykonano " + function;
    r["wygasa_za_sekund"] = wygasaZa_;
    const auto d = dodatki_.find(function);
    if (d != dodatki_.end())
        for (auto it = d->second.begin(); it != d->second.end(); ++it)
            r[it.key()] = it.value();
    return r;
}

void FakeTeleSerwis::Rest(const httplib::Request& req, httplib::Response& res)
{
    // A unique_lock rather than a lock_guard, because the delayed answer has to let go of the
    // mutex before it sleeps.
    std::unique_lock lock(mutex_);
    const std::string prefix = "/datasnap/rest/TServerMethods/";
    // The raw target is used since the server library decodes req.path, which would hide whether
    // the client escaped the Base64 text.
    std::string target = req.target;
    if (target.find('?') != std::string::npos)
        target.resize(target.find('?'));
    // The path is the prefix, the function, "/", the envelope and a closing "/". For
    // ".../PobierzZaklady/abc/" the function is PobierzZaklady and the segment abc. A further "/"
    // inside the envelope stays in the segment, where Odkoduj reports it as not escaped.
    const std::size_t slash = target.find('/', prefix.size());
    if (target.rfind(prefix, 0) != 0 || slash == std::string::npos || target.back() != '/') {
        naruszenia_.push_back("ścieżka: " + target);
        res.status = 404;
        return;
    }
    const std::string function = target.substr(prefix.size(), slash - prefix.size());
    const std::string segment = target.substr(slash + 1, target.size() - slash - 2);
    auto header = [&](const char* name) { return req.get_header_value(name); };
    // Wrong headers are noted but do not stop the call, so one test can gather several violations.
    if (header("Accept") != "application/JSON" || header("Content-Type") != "text/plain;charset=UTF-8" ||
        header("If-Modified-Since") != "Mon, 1 Oct 1990 05:00:00 GMT")
        naruszenia_.push_back(function + ": nagłówki żądania");
    const std::string pragma = header("Pragma");
    if (!pragma.empty() && pragma != std::string("dssession=") + kDsSession)
        naruszenia_.push_back(function + ": Pragma " + pragma);
    res.set_header("Pragma", std::string("dssession=") + kDsSession + ",dssessionexpires=1200000");

    bool poprawny = true;
    const std::string adata = Odkoduj(segment, poprawny);
    if (!poprawny)
        naruszenia_.push_back(function + ": AData nie jest zakodowane w ścieżce");
    FakeJson koperta;
    try {
        koperta = FakeJson::parse(DecodeBase64(adata));
    } catch (const std::exception&) {
        naruszenia_.push_back(function + ": AData nie jest Base64 obiektu JSON");
        res.status = 500;
        return;
    }
    // Recorded before the checks, so a test also sees the calls that are refused.
    wywolania_.push_back({function, koperta, pragma});
    std::string blad = Sprawdz(function, koperta);
    // The finer checks run only while their switches are on and only when the earlier ones found
    // nothing, because they read members that Sprawdz has confirmed.
    if (blad.empty() && opisyFirmy_ && (function == "ZapiszDaneFirmy" || function == "RejestracjaFirmy"))
        blad = SprawdzOpisFirmy(function, koperta["dane_firmy"]);
    if (blad.empty() && pozycjeUmowy_ && (function == "DopiszPozycjeUmowy" || function == "AktualizujPozycjeUmowy"))
        blad = SprawdzPozycjeUmowy(function, koperta["pozycje_umowy"]);
    if (blad.empty() && rekordy_)
        blad = SprawdzRekordy(function, koperta);
    if (!blad.empty())
        naruszenia_.push_back(blad);

    // Wraps a reply the way the client expects it: the object as Base64 text, alone in the array
    // "result".
    auto wyslij = [&](const FakeJson& r) {
        res.set_content(FakeJson{{"result", FakeJson::array({EncodeBase64(r.dump())})}}.dump(), "application/json");
    };
    auto& kolejka = jednorazowe_[function];
    // A queued answer comes before the refusal for a wrong envelope, so it is sent even then; the
    // violation has already been noted.
    if (!kolejka.empty()) {
        // Copied because pop_front destroys the queued element, and its fields are needed
        // afterwards.
        const Jednorazowa j = kolejka.front();
        kolejka.pop_front();
        // A logout ends the session even when its answer is a scripted failure, so OtwarteSesje()
        // counts it as closed.
        if (function.rfind("Logout", 0) == 0 && koperta.contains("sesja") && koperta["sesja"].is_string())
            sesje_.erase(koperta["sesja"].get<std::string>());
        switch (j.rodzaj) {
        case 1: {
            FakeJson r = Zbuduj("N");
            if (!j.tekst.empty())
                r["opis_bledu"] = j.tekst;
            return wyslij(r);
        }
        case 2: return wyslij(j.odpowiedz);
        case 3: return res.set_content(FakeJson{{"result", FakeJson::array({j.tekst})}}.dump(), "application/json");
        // Once the lock is released, nothing shared may be touched: the rest uses only the copy j
        // and the local reply.
        case 5:
            // Other calls go on meanwhile.
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(j.status));
            return wyslij(Zbuduj("N"));
        default: res.status = j.status; return res.set_content(j.tekst, "application/json");
        }
    }
    // Stops a malformed envelope here, so the code below can read login, haslo and the other
    // members without testing for them.
    if (!blad.empty()) {
        FakeJson r = Zbuduj("N");
        r["opis_bledu"] = blad;
        return wyslij(r);
    }
    if (function == "LoginFirma" || function == "LoginOsoba") {
        // Only the login and password are compared; symbol and partnermp have to be present but
        // their values do not matter. An unknown login and a wrong password get the same answer.
        const auto k = konta_.find(koperta["login"].get<std::string>());
        if (k == konta_.end() || k->second != koperta["haslo"].get<std::string>()) {
            FakeJson r = Zbuduj("N");
            r["opis_bledu"] = "Nieprawidłowy login lub hasło";
            return wyslij(r);
        }
        // The key is derived from the counter, so runs repeat: for 3 the pair is "S3" and
        // "K23757x".
        const std::string sesja = "S" + std::to_string(nastepnaSesja_);
        const std::string klucz = "K" + std::to_string(nastepnaSesja_ * 7919) + "x";
        ++nastepnaSesja_;
        const long long sekundy = LiczbaCalkowita(wygasaZa_) ? std::stoll(wygasaZa_) : 0;
        // With wygasaZa_ "60" the session ends 60000 ms from now; with "0" it has already run out
        // when the next call checks it.
        sesje_[sesja] = {klucz, TerazMs() + sekundy * 1000};
        FakeJson r = Sukces(function);
        // Set after Sukces, so members from Dodaj cannot replace the real session pair, while the
        // two defaults below give way to them.
        r["sesja"] = sesja;
        r["kluczsesji"] = klucz;
        if (!r.contains("ost_zm_hasla"))
            r["ost_zm_hasla"] = "2026-11-30T10:15:00+00:00";
        if (!r.contains("domyslne_haslo"))
            r["domyslne_haslo"] = "N";
        return wyslij(r);
    }
    // RejestracjaFirmy carries no session and passes; the other functions that reach this point
    // are refused unless theirs is valid.
    const bool zSesja = koperta.contains("sesja");
    if (zSesja && !SesjaWazna(koperta, "sesja", "kluczsesji")) {
        FakeJson r = Zbuduj("N");
        r["opis_bledu"] = "Sesja wygasła";
        return wyslij(r);
    }
    // Logging out, or deregistering branch "0", closes the session; deregistering another branch
    // keeps it. Any other call with a session restarts its time from now, so only an idle session
    // runs out.
    if (function.rfind("Logout", 0) == 0 ||
        (function == "WyrejestrowanieFirmy" && koperta["filia"] == "0"))
        sesje_.erase(koperta["sesja"].get<std::string>());
    else if (zSesja) {
        auto& s = sesje_[koperta["sesja"].get<std::string>()];
        s.wygasa = TerazMs() + (LiczbaCalkowita(wygasaZa_) ? std::stoll(wygasaZa_) : 0) * 1000;
    }
    FakeJson r = Sukces(function);
    if (function == "ZapiszRegulaminFirmy")
        regulamin_ = koperta["regulamin"].get<std::string>();
    // Rules given through Dodaj win. Otherwise the text last saved with ZapiszRegulaminFirmy is
    // returned, and domyslny is "T" while that text is empty.
    if (function == "PobierzRegulaminFirmy" && !r.contains("regulamin")) {
        r["regulamin"] = regulamin_;
        r["domyslny"] = regulamin_.empty() ? "T" : "N";
    }
    // The key joins the texts as sent, such as "2026-3-0", and Statystyka builds its own without
    // leading zeros, so a month sent as "03" finds nothing and gets an empty array.
    if (function == "PobierzDaneStatystyczne" && !r.contains("statystyka")) {
        const auto it = statystyki_.find(koperta["rok"].get<std::string>() + "-" +
                                          koperta["miesiac"].get<std::string>() + "-" +
                                          koperta["filia"].get<std::string>());
        r["statystyka"] = it == statystyki_.end() ? FakeJson::array() : it->second;
    }
    wyslij(r);
}

// Sets the rows for one year, month and branch, replacing earlier ones. A "statystyka" member
// given through Dodaj takes precedence over them.
void FakeTeleSerwis::Statystyka(int rok, int miesiac, int filia, const FakeJson& wiersze)
{
    std::lock_guard lock(mutex_);
    statystyki_[std::to_string(rok) + "-" + std::to_string(miesiac) + "-" + std::to_string(filia)] = wiersze;
}

// Takes a parcel: a JSON body with the session key and the Base64 parcel. Violations are noted
// without changing the reply, and the post is recorded even when its body cannot be read, with
// whatever was parsed by then.
void FakeTeleSerwis::Przesylka(const httplib::Request& req, httplib::Response& res)
{
    std::lock_guard lock(mutex_);
    Post p{"/Przesylka", req.get_header_value("Content-Type"), {}, {}};
    if (p.ContentType != "application/json")
        naruszenia_.push_back("Przesylka: Content-Type " + p.ContentType);
    try {
        p.Tresc = FakeJson::parse(req.body);
        std::vector<std::string> nazwy;
        for (auto it = p.Tresc.begin(); it != p.Tresc.end(); ++it)
            nazwy.push_back(it.key());
        if (nazwy != std::vector<std::string>{"kluczsesji", "przesylka"})
            naruszenia_.push_back("Przesylka: pola " + FakeJson(nazwy).dump());
        bool znany = false;
        // Searches by key because the body names no session. The expiry time is not looked at
        // here, and the session is not renewed.
        for (const auto& [id, s] : sesje_)
            znany = znany || s.klucz == p.Tresc["kluczsesji"];
        if (!znany)
            naruszenia_.push_back("Przesylka: nieznany klucz sesji");
        p.Przesylka = FakeJson::parse(DecodeBase64(p.Tresc["przesylka"].get<std::string>()));
    } catch (const std::exception&) {
        naruszenia_.push_back("Przesylka: treść nie jest przesyłką");
    }
    posty_.push_back(p);
    // The configured answer replaces the normal one and leaves the parcel counter as it was. The
    // normal reply is plain JSON, without the Base64 wrapping that Rest uses.
    if (przesylkaStatus_ != 0) {
        res.status = przesylkaStatus_;
        return res.set_content(przesylkaBody_, "text/plain");
    }
    res.set_content(FakeJson{{"kluczprzesylki", std::to_string(++nastepnaPrzesylka_)}}.dump(), "application/json");
}

// Here the whole body is Base64 of a JSON object, and so is the normal reply. No session is
// involved.
void FakeTeleSerwis::FirmaTarvel(const httplib::Request& req, httplib::Response& res)
{
    std::lock_guard lock(mutex_);
    Post p{"/FirmaTarvel", req.get_header_value("Content-Type"), {}, {}};
    if (p.ContentType != "application/json")
        naruszenia_.push_back("FirmaTarvel: Content-Type " + p.ContentType);
    try {
        p.Tresc = FakeJson::parse(DecodeBase64(req.body));
        // at() throws when dane_firmy is absent, which the catch below turns into a violation. The
        // size and first-name tests come before the lookups by name, and together they require
        // tarvel first, then nip, and nothing else.
        const FakeJson& f = p.Tresc.at("dane_firmy");
        if (p.Tresc.size() != 1 || f.size() != 2 || f.begin().key() != "tarvel" || !f["tarvel"].is_string() ||
            !LiczbaCalkowita(f["tarvel"].get<std::string>()) || !f["nip"].is_string())
            naruszenia_.push_back("FirmaTarvel: pola " + p.Tresc.dump());
    } catch (const std::exception&) {
        naruszenia_.push_back("FirmaTarvel: treść nie jest Base64 obiektu JSON");
    }
    posty_.push_back(p);
    if (firmaStatus_ != 0) {
        res.status = firmaStatus_;
        return res.set_content(firmaBody_, "text/plain");
    }
    res.set_content(EncodeBase64(FakeJson{{"telefirma", std::to_string(FirmaId)}}.dump()), "text/plain");
}

} // namespace qel::test
