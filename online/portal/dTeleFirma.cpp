/*
 * Keeps the clinic's account in the telemedicine portal: its login, its description and phones,
 * its branches, the terms shown to patients, and its registration and removal. The field tables
 * drive the translation between the portal's JSON and OpisFirmyPortalu, whose Firma map is keyed
 * by upper-case names. TdmTeleFirma holds the state that its methods share: the login, the client,
 * the branch list and the selected branch, where filia_ 0 means the company itself. Otworz loads
 * the stored login and the branches, Polacz then makes the client, and the methods that talk to
 * the portal refuse to work without a logged-in one. Changes go to the portal first and into the
 * database only after it accepted them.
 */
#include "dTeleFirma.h"

#include "QelContact.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelIdentyfikatory.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelText.h"
#include "dZmienneSystemu.h"

#include <algorithm>
#include <cstdio>

namespace qel {

namespace {

// The section of the ZMIENNE text in which the portal's Login and Haslo are kept.
constexpr const char* kSekcja = "Telemedycyna";

// A field is sent or accepted only if it is listed here; its JSON name is the lower-case form.
// Pairs received under other names are dropped by CzytajOpisFirmy.
const std::vector<PoleOpisuFirmy> kPolaFirmy{
    {"NAZWA", 60},          {"NAZWA1", 60},         {"NAZWA2", 60},          {"NAZWA3", 60},
    {"NIP", 13},            {"REGON", 9},           {"ADRKRAJ", 15},         {"ADRWOJEWODZTWO", 40},
    {"ADRGMINA", 25},       {"ADRPOWIAT", 40},      {"ADRPOCZTA", 40},       {"ADRMIEJSCOWOSC", 40},
    {"ADRKODPOCZTOWY", 6},  {"ADRULICA", 25},       {"ADRDOM", 10},          {"ADRLOKAL", 5},
    {"STRONA", 100},        {"MAIL", 100},          {"KONTO", 40},           {"BANK", 40},
    {"POW_WIZYT_STATUS", 1}, {"POW_WIZYT_GODZ", 0}, {"POW_WIZYT_TGODZ", 5, true}, {"POW_WIZYT_PRZED", 0},
    {"POW_WIZYT_REZ", 0},
};
// These fields travel in the nested "system" object but live in the same Firma map as the
// company's, so a name must not appear in both tables.
const std::vector<PoleOpisuFirmy> kPolaSystemu{{"PRODUCENT", 50}, {"HOST", 50},  {"PORT", 0},
                                               {"UZYTKOWNIK", 30}, {"HASLO", 30}, {"PING", 1}};
// Registration sends one flat object and has its phone for SMS as the field ADRTELEFON, while the
// description keeps phones in a list of their own.
const std::vector<PoleOpisuFirmy> kPolaRejestracji{
    {"NAZWA", 60},         {"NAZWA1", 60},    {"NAZWA2", 60},      {"NAZWA3", 60},          {"NIP", 13},
    {"REGON", 9},          {"ADRKRAJ", 15},   {"ADRWOJEWODZTWO", 40}, {"ADRGMINA", 25},     {"ADRPOWIAT", 40},
    {"ADRPOCZTA", 40},     {"ADRMIEJSCOWOSC", 40}, {"ADRKODPOCZTOWY", 6}, {"ADRULICA", 25}, {"ADRDOM", 10},
    {"ADRLOKAL", 5},       {"STRONA", 100},   {"MAIL", 100},       {"ADRTELEFON", 15},      {"KONTO", 40},
    {"BANK", 40},
};

std::string Male(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
std::string Duze(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// An empty text goes out as null and ZJson turns null back into an empty text, so a blank field
// survives the round trip.
TeleJson Wartosc(const std::string& v) { return v.empty() ? TeleJson(nullptr) : TeleJson(v); }

// A received value as the record holds it: a text, a number's digits, null as "".
std::string ZJson(const TeleJson& v)
{
    // A fraction is cut, not rounded: 16.9 becomes "16". Booleans, objects and arrays end up as an
    // empty text, like null.
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_number_integer())
        return std::to_string(v.get<long long>());
    if (v.is_number())
        return std::to_string(static_cast<long long>(v.get<double>()));
    return {};
}

bool Liczba(const std::string& s)
{
    // Digits only: an empty text, "-5" and " 7" are all refused, so a caller may pass an accepted
    // text to stoi without a format error.
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// At most eight digits are converted, the largest being 99999999, which fits an int, so stoi
// cannot overflow. Anything longer or not made of digits counts as 0.
int Calkowita(const std::string& s) { return Liczba(s) && s.size() < 9 ? std::stoi(s) : 0; }

// The pointer leads into the table it was given and is null for an unknown name.
const PoleOpisuFirmy* Znajdz(const std::vector<PoleOpisuFirmy>& pola, const std::string& nazwa)
{
    for (const PoleOpisuFirmy& p : pola)
        if (nazwa == p.nazwa)
            return &p;
    return nullptr;
}

TQelParamList CzytajZmienne(Transaction& tr)
{
    // Reads inside the caller's transaction, so a caller that writes the text back does both in
    // one unit.
    return TQelParamList(QueryValue(tr, "SELECT ZMIENNE FROM SYSTEMU_DANE").AsString());
}

std::function<SecretKey()> KluczInstalacji(TQelProgram& program)
{
    // The key is loaded only when the returned function is called. It holds a reference to
    // program, which has to outlive it.
    return [&program] { return LoadSecretKey(program.IniFile()); };
}

} // namespace

const std::vector<PoleOpisuFirmy>& PolaFirmyPortalu() { return kPolaFirmy; }
const std::vector<PoleOpisuFirmy>& PolaSystemuPortalu() { return kPolaSystemu; }
const std::vector<PoleOpisuFirmy>& PolaRejestracjiFirmy() { return kPolaRejestracji; }

const std::vector<WskaznikPowiadomien>& WskaznikiPowiadomien()
{
    // The first text of each entry is the pair name used in the portal's JSON; building and
    // reading a description both loop over this list, so an indicator added here takes part in
    // both.
    static const std::vector<WskaznikPowiadomien> w{
        {"rejestracja_pacjenta", "Rejestracja pacjenta w przychodni", "informacja do firmy"},
        {"zm_hasla_pac_firma", "Zmiana hasla pacjenta", "informacja do firmy"},
        {"zm_hasla_pac_pacjent", "Zmiana hasla pacjenta", "informacja do pacjenta"},
        {"rezerwacja_wizyty", "Rezerwacja wizyty", "informacja do firmy"},
        {"anulowanie_wizyty", "Anulowanie wizyty", "informacja do firmy"},
        {"info_o_nieobecnosci", "Nieobecność lekarza", "informacja do pacjenta"},
        {"wplata_pacjenta", "Przedpłata pacjenta", "informacja do firmy"},
        {"zamowienie_recepty", "Zamówienie recepty", "informacja dla lekarza"},
    };
    return w;
}

const std::vector<std::pair<std::string, std::string>>& WartosciPowiadomien()
{
    // BRAK is also the value used when an indicator is missing or empty, in Pusty and in
    // ZbudujOpisFirmy.
    static const std::vector<std::pair<std::string, std::string>> w{{"BRAK", "Bez powiadamiania"},
                                                                    {"SMS", "Powiadamianie SMS-em"},
                                                                    {"MAIL", "Powiadamianie mailem"},
                                                                    {"OBA", "Powiadamianie SMS-em i mailem"}};
    return w;
}

const std::vector<std::pair<std::string, std::string>>& StatusyPrzypomnien()
{
    static const std::vector<std::pair<std::string, std::string>> w{
        {"T", "Powiadamianie pacjentów SMS-em o zbliżającej się wizycie"}, {"N", "Brak powiadamiania"}};
    return w;
}

OpisFirmyPortalu OpisFirmyPortalu::Pusty(const std::string& producent)
{
    // Gives each known field and indicator an entry, so code that walks the maps meets the full
    // set even when the portal sent nothing.
    OpisFirmyPortalu o;
    for (const PoleOpisuFirmy& p : kPolaFirmy)
        o.Firma[p.nazwa] = "";
    for (const PoleOpisuFirmy& p : kPolaSystemu)
        o.Firma[p.nazwa] = "";
    o.Firma["PRODUCENT"] = producent;
    for (const WskaznikPowiadomien& w : WskaznikiPowiadomien())
        o.Wskazniki[w.klucz] = "BRAK";
    return o;
}

std::string OpisFirmyPortalu::Pole(const std::string& nazwa) const
{
    const auto it = Firma.find(nazwa);
    return it == Firma.end() ? std::string() : it->second;
}

TeleJson ZbudujOpisFirmy(const OpisFirmyPortalu& opis)
{
    // All listed fields are sent, blank ones as null, so clearing a field here also reaches the
    // portal. Phones are keyed by their number: of two entries with the same number only the later
    // one goes out.
    TeleJson j = TeleJson::object();
    for (const PoleOpisuFirmy& p : kPolaFirmy)
        j[Male(p.nazwa)] = Wartosc(opis.Pole(p.nazwa));
    TeleJson system = TeleJson::object();
    for (const PoleOpisuFirmy& p : kPolaSystemu)
        system[Male(p.nazwa)] = Wartosc(opis.Pole(p.nazwa));
    j["system"] = std::move(system);
    TeleJson wskazniki = TeleJson::object();
    for (const WskaznikPowiadomien& w : WskaznikiPowiadomien()) {
        const auto it = opis.Wskazniki.find(w.klucz);
        wskazniki[w.klucz] = it == opis.Wskazniki.end() || it->second.empty() ? std::string("BRAK") : it->second;
    }
    j["info"] = TeleJson{{"wskazniki_powiadomien", std::move(wskazniki)}};
    TeleJson telefony = TeleJson::object();
    for (const TelefonFirmy& t : opis.Telefony)
        telefony[t.Telefon] = TeleJson{{"opis", Wartosc(t.Opis)},
                                       {"smsy", t.Smsy},
                                       {"aktualny", t.Aktualny},
                                       {"dlapacjentow", t.DlaPacjentow}};
    j["telefony"] = std::move(telefony);
    return j;
}

OpisFirmyPortalu CzytajOpisFirmy(const TeleJson& dane, const std::string& producent)
{
    // Starting from the empty description means that a pair missing in the answer keeps its
    // default; an answer that is not an object gives that default whole.
    OpisFirmyPortalu o = OpisFirmyPortalu::Pusty(producent);
    if (!dane.is_object())
        return o;
    auto czytaj = [&o](const TeleJson& obiekt, const std::vector<PoleOpisuFirmy>& pola) {
        for (auto it = obiekt.begin(); it != obiekt.end(); ++it) {
            // Names are compared in upper case, so the case in which the portal writes them does
            // not matter.
            const std::string nazwa = Duze(it.key());
            if (const PoleOpisuFirmy* p = Znajdz(pola, nazwa))
                o.Firma[p->nazwa] = ZJson(it.value());
        }
    };
    czytaj(dane, kPolaFirmy);
    // The minutes received give the time shown.
    const std::string minuty = o.Pole("POW_WIZYT_GODZ");
    // The minutes win over a time received as text: "960" gives "16:00". If they are not plain
    // digits, the time stays as it was received.
    if (Liczba(minuty))
        o.Firma["POW_WIZYT_TGODZ"] = GodzinaZMinut(Calkowita(minuty));
    const auto info = dane.find("info");
    if (info != dane.end() && info->is_object()) {
        const auto w = info->find("wskazniki_powiadomien");
        if (w != info->end() && w->is_object())
            for (const WskaznikPowiadomien& k : WskaznikiPowiadomien()) {
                const auto v = w->find(k.klucz);
                // An indicator that is not a text is ignored and keeps BRAK.
                if (v != w->end() && v->is_string())
                    o.Wskazniki[k.klucz] = v->get<std::string>();
            }
    }
    const auto telefony = dane.find("telefony");
    if (telefony != dane.end() && telefony->is_object())
        for (auto it = telefony->begin(); it != telefony->end(); ++it) {
            TelefonFirmy t;
            // The number is the pair's name, so a phone is kept even when its value is not an
            // object; its other data then stays at the defaults.
            t.Telefon = it.key();
            if (it.value().is_object()) {
                const TeleJson& v = it.value();
                auto pole = [&v](const char* n, std::string& out) {
                    const auto m = v.find(n);
                    if (m != v.end())
                        out = ZJson(*m);
                };
                pole("opis", t.Opis);
                pole("smsy", t.Smsy);
                pole("aktualny", t.Aktualny);
                pole("dlapacjentow", t.DlaPacjentow);
            }
            o.Telefony.push_back(std::move(t));
        }
    const auto system = dane.find("system");
    if (system != dane.end() && system->is_object())
        czytaj(*system, kPolaSystemu);
    // Has to follow the reading of "system", because a null received there has just emptied the
    // producer set by Pusty.
    if (o.Pole("PRODUCENT").empty())
        o.Firma["PRODUCENT"] = producent;
    return o;
}

std::string GodzinaZMinut(int minuty)
{
    // Any number gives a valid time of day: a negative one becomes "00:00" and a full day is
    // wrapped, so 1500 minutes leave 60 and show as "01:00".
    if (minuty < 0)
        minuty = 0;
    minuty %= 24 * 60;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minuty / 60, minuty % 60);
    return buf;
}

// Takes an hour of one or two digits and exactly two digits of minutes, and throws for the rest:
// "7:05" gives 425, "16:5" is refused.
int MinutyZGodziny(const std::string& hhmm)
{
    const std::string t = Trim(hhmm);
    const std::size_t colon = t.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 2)
        throw Error("Błędna godzina");
    const std::string h = t.substr(0, colon);
    std::string m = t.substr(colon + 1);
    // Seconds are dropped: of "16:30:00" the part "30:00" is cut to "30" and the result is 990.
    if (m.size() > 2 && m[2] == ':')
        m.resize(2);
    // Checked before the conversion, so that a bad text gives this error and not one thrown by
    // stoi.
    if (!Liczba(h) || !Liczba(m) || m.size() != 2)
        throw Error("Błędna godzina");
    const int hh = std::stoi(h), mm = std::stoi(m);
    if (hh > 23 || mm > 59)
        throw Error("Błędna godzina");
    return hh * 60 + mm;
}

// The hour is held twice, as text for the window and as minutes for the portal, and this function
// sets or clears both together.
void UstawGodzinePrzypomnienia(OpisFirmyPortalu& opis, const std::string& hhmm)
{
    if (Trim(hhmm).empty()) {
        opis.Firma["POW_WIZYT_TGODZ"] = "";
        opis.Firma["POW_WIZYT_GODZ"] = "";
        return;
    }
    // Converted before anything is assigned, so a wrong time throws and leaves the description
    // unchanged. The text is written back in full form: "7:05" is stored as "07:05" with minutes
    // "425".
    const int minuty = MinutyZGodziny(hhmm);
    opis.Firma["POW_WIZYT_TGODZ"] = GodzinaZMinut(minuty);
    opis.Firma["POW_WIZYT_GODZ"] = std::to_string(minuty);
}

void UstawStatusPrzypomnien(OpisFirmyPortalu& opis, const std::string& status)
{
    opis.Firma["POW_WIZYT_STATUS"] = status;
    // Switching reminders on fills in only what is blank or zero: 16:00, one day before the visit,
    // seven days after the booking. Values already entered are kept.
    if (status == "T") {
        if (opis.Pole("POW_WIZYT_TGODZ").empty())
            UstawGodzinePrzypomnienia(opis, "16:00");
        if (Calkowita(opis.Pole("POW_WIZYT_PRZED")) == 0)
            opis.Firma["POW_WIZYT_PRZED"] = "1";
        if (Calkowita(opis.Pole("POW_WIZYT_REZ")) == 0)
            opis.Firma["POW_WIZYT_REZ"] = "7";
    } else {
        UstawGodzinePrzypomnienia(opis, "00:00");
        opis.Firma["POW_WIZYT_PRZED"] = "";
        opis.Firma["POW_WIZYT_REZ"] = "";
    }
}

// Returns the text of the first rule broken, or an empty text when the description may be sent.
// Przekaz and NowaFilia throw that text as their error before sending any description.
std::string SprawdzOpisFirmy(const OpisFirmyPortalu& opis, bool filia)
{
    int sms = 0;
    // The comparison adds 1 for each phone marked T; the two tests after the loop together require
    // exactly one.
    for (const TelefonFirmy& t : opis.Telefony)
        sms += t.Smsy == "T";
    if (sms == 0)
        return "Brak telefonu z SMS";
    if (sms > 1)
        return "Może wystąpić tylko jeden telefon z SMS";
    if (opis.Pole("POW_WIZYT_STATUS") == "T") {
        // A time that cannot be read leaves -1, which falls below the lower limit and so gets the
        // same refusal as a night hour. Accepted are 360 to 1319 minutes, that is 06:00 to 21:59.
        int minuty = -1;
        try {
            minuty = MinutyZGodziny(opis.Pole("POW_WIZYT_TGODZ"));
        } catch (const Error&) {
        }
        if (minuty < 6 * 60 || minuty >= 22 * 60)
            return "W nocy powiadomienia o wizycie nie są przekazywane";
        if (Calkowita(opis.Pole("POW_WIZYT_REZ")) < 1)
            return "Powiadomienia o wizycie minimum dzień po rezerwacji";
        if (Calkowita(opis.Pole("POW_WIZYT_PRZED")) <= 0)
            return "Powiadomienia o wizycie minimum dzień przed wizytą";
    }
    // A branch needs only a name: NowaFilia empties NIP and REGON on purpose before it asks for
    // this check.
    if (!filia) {
        if (Trim(opis.Pole("NAZWA")).empty() || Trim(opis.Pole("NIP")).empty() || Trim(opis.Pole("REGON")).empty())
            return "Brak nazwy/Nip/Regon";
    } else if (Trim(opis.Pole("NAZWA")).empty())
        return "Brak nazwy filii";
    if (!IsEmailAddress(Trim(opis.Pole("MAIL"))))
        return "Brak/błędny mail";
    const std::string konto = Trim(opis.Pole("KONTO"));
    // The account is optional, but one that is entered has to be well formed.
    if (!konto.empty() && !PoprawnyNumerKonta(konto))
        return "Błędna budowa konta bankowego";
    return {};
}

std::string SprawdzTelefonFirmy(const TelefonFirmy& telefon)
{
    return IsPhoneNumber(telefon.Telefon) ? std::string() : std::string("Błędny numer telefonu");
}

// Works on the raw field map of the registration form; a field that is absent is treated as a
// blank one. As in SprawdzOpisFirmy, an empty result means accepted.
std::string SprawdzRejestracjeFirmy(const std::map<std::string, std::string>& dane)
{
    auto pole = [&dane](const char* n) {
        const auto it = dane.find(n);
        return it == dane.end() ? std::string() : Trim(it->second);
    };
    if (pole("NAZWA").empty() || pole("NIP").empty() || pole("REGON").empty())
        return "Brak nazwy/Nip/Regon";
    if (!IsEmailAddress(pole("MAIL")) || !IsPhoneNumber(pole("ADRTELEFON")))
        return "Brak/błędne mail lub telefon dla SMS";
    if (!pole("KONTO").empty() && !PoprawnyNumerKonta(pole("KONTO")))
        return "Błędna budowa konta bankowego";
    return {};
}

TeleJson ZbudujRejestracjeFirmy(const std::map<std::string, std::string>& dane)
{
    TeleJson j = TeleJson::object();
    // Each listed field is sent even if dane lacks it, then as null; names in dane that are not in
    // the table are left out.
    for (const PoleOpisuFirmy& p : kPolaRejestracji) {
        const auto it = dane.find(p.nazwa);
        j[Male(p.nazwa)] = Wartosc(it == dane.end() ? std::string() : it->second);
    }
    return j;
}

// Gives starting values from the clinic's own FIRMY row. Only columns named in pola are taken and
// NULL ones are skipped, so a caller must expect missing entries, and an empty map when there is
// no such row.
std::map<std::string, std::string> FirmaZSystemu(TQelProgram& program, const std::vector<PoleOpisuFirmy>& pola)
{
    std::map<std::string, std::string> out;
    if (!program.Database())
        throw Error("Brak połączenia z bazą danych");
    const int klucz = program.ProgramVariables().ReadAsInteger("Firma", "Klucz", 0);
    Transaction tr(*program.Database(), TransactionOptions{TransactionMode::ReadOnly});
    Statement st(tr, "SELECT * FROM FIRMY WHERE KLUCZ = ?");
    st.SetParam(0u, Variant(klucz));
    ResultSet rs = st.Open();
    if (rs.Next()) {
        const auto& kolumny = rs.Columns();
        for (unsigned i = 0; i < kolumny.size(); ++i) {
            const std::string nazwa = Duze(kolumny[i].name);
            // Because the query takes all columns, this filter is what keeps the rest of the row
            // out of the result; a field of pola that the table does not have is simply absent.
            if (Znajdz(pola, nazwa) && !rs.IsNull(i))
                out[nazwa] = Trim(rs.Value(i).AsString());
        }
    }
    rs.Close();
    tr.Commit();
    return out;
}

std::string FiliaPortalu::NazwaPelna() const { return Nazwa + (Aktywna == "T" ? " - aktywna" : " - nieaktywna"); }

// Hands out a reference to one shared function object, so assigning through it sets how Polacz
// gets its environment. It is empty at first, and Polacz then uses a default SrodowiskoTele.
std::function<SrodowiskoTele(TQelProgram&)>& SrodowiskoPortaluFirmy()
{
    static std::function<SrodowiskoTele(TQelProgram&)> f;
    return f;
}

UstawieniaTele UstawieniaPortaluFirmy(TQelProgram& program)
{
    return UstawieniaTele::Czytaj(&program.ProgramVariables(0));
}

// The variables are already parsed into an object of their own, so the transaction ends before the
// password is dealt with.
LogowaniePortalu CzytajLogowanieFirmy(TQelProgram& program)
{
    if (!program.Database())
        throw Error("Brak połączenia z bazą danych");
    Transaction tr(*program.Database(), TransactionOptions{TransactionMode::ReadOnly});
    const TQelParamList zmienne = CzytajZmienne(tr);
    tr.Commit();
    return CzytajLogowaniePortalu(zmienne, KluczInstalacji(program));
}

const char* EtykietaPolaFirmy(const std::string& pole)
{
    static const std::map<std::string, const char*> e{
        {"NAZWA", "Nazwa firmy"},         {"NAZWA1", "Nazwa urzędowa"},    {"NAZWA2", "Nazwa urzędowa (2)"},
        {"NAZWA3", "Nazwa urzędowa (3)"}, {"NIP", "NIP"},                  {"REGON", "REGON"},
        {"ADRKRAJ", "Kraj"},              {"ADRWOJEWODZTWO", "Województwo"}, {"ADRGMINA", "Gmina"},
        {"ADRPOWIAT", "Powiat"},          {"ADRPOCZTA", "Poczta"},         {"ADRMIEJSCOWOSC", "Miejscowość"},
        {"ADRKODPOCZTOWY", "Kod pocztowy"}, {"ADRULICA", "Ulica"},         {"ADRDOM", "Dom"},
        {"ADRLOKAL", "Lokal"},            {"STRONA", "Strona www"},        {"MAIL", "E-mail"},
        {"ADRTELEFON", "SMS-y"},          {"KONTO", "Konto bankowe"},      {"BANK", "Bank"},
        {"HOST", "Serwer aplikacji"}, {"PORT", "Port"}, {"UZYTKOWNIK", "Użytkownik"}, {"HASLO", "Hasło"},
        {"PRODUCENT", "Producent"}};
    const auto it = e.find(pole);
    // An unknown name gives an empty text, never null, so the result can be shown directly.
    return it == e.end() ? "" : it->second;
}

// --- the window's work

TdmTeleFirma::TdmTeleFirma(TQelProgram& program) : program_(program), ustawienia_(UstawieniaPortaluFirmy(program)) {}

// An exception leaving a destructor would end the program, so whatever dropping the client throws
// is swallowed.
TdmTeleFirma::~TdmTeleFirma()
{
    try {
        klient_.reset();
    } catch (...) {
    }
}

void TdmTeleFirma::Otworz()
{
    // Read before the old login is wiped: if the database fails here, the login in memory is still
    // whole.
    LogowaniePortalu l = CzytajLogowanieFirmy(program_);
    WyczyscLogin();
    login_.Login = std::move(l.Login);
    // Swapping moves the password without another copy; the temporary is left with the emptied
    // one.
    login_.Haslo.swap(l.Haslo);
    filia_ = 0;
    CzytajFilie();
}

void TdmTeleFirma::WyczyscLogin()
{
    login_.Login.clear();
    // Overwritten first because clear() only sets the length and would leave the characters in the
    // buffer.
    std::fill(login_.Haslo.begin(), login_.Haslo.end(), '\0');
    login_.Haslo.clear();
}

bool TdmTeleFirma::Polaczono() { return klient_ && klient_->Zalogowany(); }

std::string TdmTeleFirma::OpisPolaczenia() { return klient_ ? klient_->OpisPolaczenia() : std::string(kTeleNieZalogowany); }

// Always throws, with the client's last error or, failing that, the text for not being logged in.
// Callers rely on this and go on after the call as if the portal had agreed.
void TdmTeleFirma::Blad()
{
    const std::string tekst = klient_ && !klient_->OstatniBlad().empty() ? klient_->OstatniBlad()
                                                                         : std::string(kTeleNieZalogowany);
    throw Error(tekst);
}

// Entry check of the methods that need a session; the reference is valid until klient_ is reset by
// Polacz, Odlacz or the destructor.
TdmTeleClient& TdmTeleFirma::WymaganyKlient()
{
    if (!Polaczono())
        throw Error(kTeleNieZalogowany);
    return *klient_;
}

// Logs in with the stored login if there is one and otherwise with the typed one. The client stays
// in a local variable until the login and any saving succeeded, so a failure at either step leaves
// the window unconnected.
std::string TdmTeleFirma::Polacz(const std::string& wpisanyLogin, const std::string& wpisaneHaslo, bool rodzajBazy)
{
    // A client whose session ran out is dropped: the login starts afresh.
    if (klient_ && !klient_->Zalogowany())
        klient_.reset();
    // With a live session the typed login and password are not looked at; the last result is
    // simply repeated.
    if (klient_)
        return klient_->OstatniWynik();
    const bool wpisany = !JestLogin();
    const std::string login = wpisany ? wpisanyLogin : login_.Login;
    const std::string& haslo = wpisany ? wpisaneHaslo : login_.Haslo;
    SrodowiskoTele s = SrodowiskoPortaluFirmy() ? SrodowiskoPortaluFirmy()(program_) : SrodowiskoTele{};
    auto klient = std::make_unique<TdmTeleClient>(ustawienia_, std::move(s));
    if (!klient->LogowanieFirmy(login, haslo)) {
        const std::string blad = klient->OstatniBlad().empty() ? std::string(kTeleNierozpoznany) : klient->OstatniBlad();
        throw Error(blad);
    }
    // A typed login is saved only now, after the portal accepted it, so a mistyped one never
    // replaces the stored data.
    if (wpisany) {
        // The login and the database kind together.
        ZapiszLogowanie(login, haslo, rodzajBazy);
        login_.Login = login;
        login_.Haslo = haslo;
    } else {
        // A password stored in an older form is stored protected now.
        Transaction tr(*program_.Database(), TransactionOptions{TransactionMode::ReadOnly});
        const TQelParamList zmienne = CzytajZmienne(tr);
        tr.Commit();
        // ZapiszLogowanie opens a transaction of its own, so the reading one is finished first.
        // Passing false leaves the database kind as it is.
        if (SecretNeedsProtection(zmienne.ReadAsString(kSekcja, "Haslo")))
            ZapiszLogowanie(login_.Login, login_.Haslo, false);
    }
    klient_ = std::move(klient);
    std::string wynik = klient_->OstatniWynik();
    if (klient_->DomyslneHaslo())
        wynik += std::string("\n\r") + kDomyslneHaslo;
    return wynik;
}

// The client is dropped even when the portal refuses the logout, so the window always ends up
// disconnected, with the company selected. Without a client there is nothing to do and the result
// is empty.
std::string TdmTeleFirma::Odlacz()
{
    if (!klient_)
        return {};
    const bool ok = klient_->WylogujFirme();
    // Both texts are copied out before the reset, because they belong to the client that it
    // destroys.
    const std::string wynik = klient_->OstatniWynik();
    const std::string blad = klient_->OstatniBlad();
    klient_.reset();
    filia_ = 0;
    if (!ok && !blad.empty())
        throw Error(blad);
    return wynik;
}

std::string TdmTeleFirma::ZmianaHasla(const std::string& nowe)
{
    TdmTeleClient& k = WymaganyKlient();
    // The portal changes first, then the database, then the copy in memory. After a refusal both
    // stored passwords are still the old one, which the portal goes on accepting.
    if (!k.ZmianaHasla(login_.Haslo, nowe))
        Blad();
    ZapiszLogowanie(login_.Login, nowe, false);
    login_.Haslo = nowe;
    return k.OstatniWynik();
}

std::string TdmTeleFirma::PobierzRegulamin(bool domyslny, std::string& komunikat)
{
    TdmTeleClient& k = WymaganyKlient();
    std::string flaga = domyslny ? "T" : "N";
    std::string tekst;
    // The flag goes in as the wish and may come back changed: even when the clinic's own text was
    // asked for, a "T" on return means that the default one was given, and the message says so.
    if (!k.PobierzRegulaminFirmy(flaga, tekst, filia_))
        Blad();
    komunikat = domyslny || flaga == "T" ? "Pobrano regulamin domyślny" : "Pobrano regulamin dla pacjenta";
    return tekst;
}

std::string TdmTeleFirma::PrzekazRegulamin(const std::string& tekst)
{
    TdmTeleClient& k = WymaganyKlient();
    // The text goes to whatever is selected in the window: the branch filia_, or the company when
    // it is 0.
    if (!k.ZapiszRegulaminFirmy(tekst, filia_))
        Blad();
    return "Regulamin przekazano do portalu";
}

// Stores the login and the protected password, and with rodzajBazy also writes the login as the
// database kind. All of it is committed together, so the two never differ halfway.
void TdmTeleFirma::ZapiszLogowanie(const std::string& login, const std::string& haslo, bool rodzajBazy)
{
    // Loaded before the transaction opens, so a failure here leaves the database untouched.
    const SecretKey klucz = LoadSecretKey(program_.IniFile());
    Transaction tr(*program_.Database());
    // The text holds other settings too; it is read again inside the writing transaction and only
    // two entries are replaced, so the rest is written back.
    TQelParamList zmienne = CzytajZmienne(tr);
    zmienne.WriteAsString(kSekcja, "Login", login);
    zmienne.WriteAsString(kSekcja, "Haslo", ProtectSecret(haslo, kKolumnaZmiennych, klucz));
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(zmienne.GetParamText())});
    if (rodzajBazy)
        ExecuteSql(tr, "UPDATE BAZA SET RODZAJ = ?", {Variant(login)});
    tr.Commit();
    // Comes after the commit, because the program's own copy of the system data is to be read with
    // the new values.
    program_.ReloadSystemAndEntityData();
}

void TdmTeleFirma::CzytajFilie()
{
    // The list is rebuilt from nothing, so pointers obtained from BiezacaFilia are no longer valid
    // after this call.
    filie_.clear();
    Transaction tr(*program_.Database(), TransactionOptions{TransactionMode::ReadOnly});
    Statement st(tr, "SELECT KLUCZ, NAZWA, AKTYWNA FROM FILIE_DLA_PORTALU ORDER BY NAZWA");
    ResultSet rs = st.Open();
    while (rs.Next())
        filie_.push_back({static_cast<int>(rs.Value(0u).AsInteger()), Trim(rs.Value(1u).AsString()),
                          Trim(rs.Value(2u).AsString())});
    rs.Close();
    tr.Commit();
}

void TdmTeleFirma::ZapiszFilie(const FiliaPortalu& f)
{
    Transaction tr(*program_.Database());
    // Updates the row with this key or inserts it, so one method serves new and changed branches.
    // The list in memory does not follow by itself; callers run CzytajFilie afterwards.
    ExecuteSql(tr, "UPDATE OR INSERT INTO FILIE_DLA_PORTALU (KLUCZ, NAZWA, AKTYWNA) VALUES (?, ?, ?) MATCHING (KLUCZ)",
               {Variant(f.Klucz), Variant(f.Nazwa), Variant(f.Aktywna)});
    tr.Commit();
}

// The pointer leads into filie_ and lasts until the next CzytajFilie; it is null when the selected
// key is not in the list.
const FiliaPortalu* TdmTeleFirma::BiezacaFilia() const
{
    for (const FiliaPortalu& f : filie_)
        if (f.Klucz == filia_)
            return &f;
    return nullptr;
}

bool TdmTeleFirma::FiliaAktywna() const
{
    const FiliaPortalu* f = BiezacaFilia();
    // The company itself always counts as active, while a selected key that is missing from the
    // list counts as inactive.
    return filia_ == 0 || (f && f->Aktywna == "T");
}

OpisFirmyPortalu TdmTeleFirma::Pobierz(std::string* wynik)
{
    TdmTeleClient& k = WymaganyKlient();
    TeleJson dane;
    if (!k.PobierzDaneFirmy(dane, filia_))
        Blad();
    OpisFirmyPortalu o = CzytajOpisFirmy(dane, ustawienia_.Producent);
    // The caller may pass null when the portal's message is of no interest.
    if (wynik)
        *wynik = k.OstatniWynik();
    return o;
}

std::string TdmTeleFirma::Przekaz(const OpisFirmyPortalu& opis)
{
    // The description is checked before the client is asked for, so its faults are reported even
    // without a session. A branch is held to the lighter rules.
    const std::string odmowa = SprawdzOpisFirmy(opis, filia_ != 0);
    if (!odmowa.empty())
        throw Error(odmowa);
    TdmTeleClient& k = WymaganyKlient();
    TeleJson dane = ZbudujOpisFirmy(opis);
    if (!k.ZapiszDaneFirmy(dane, filia_))
        Blad();
    // The branch's name follows the description the portal took.
    if (const FiliaPortalu* f = BiezacaFilia(); f && f->Nazwa != Trim(opis.Pole("NAZWA"))) {
        // A copy is changed because the list is read-only through the pointer and CzytajFilie is
        // about to rebuild it.
        FiliaPortalu nowa = *f;
        nowa.Nazwa = Trim(opis.Pole("NAZWA"));
        ZapiszFilie(nowa);
        CzytajFilie();
    }
    return k.OstatniWynik();
}

// Makes a branch from the description on screen: name prefixed with "Filia - ", NIP and REGON
// emptied, the rest including phones carried over. The caller's description is replaced only at
// the end, so after an error it is as it was.
int TdmTeleFirma::NowaFilia(OpisFirmyPortalu& opis)
{
    TdmTeleClient& k = WymaganyKlient();
    OpisFirmyPortalu nowy = opis;
    nowy.Firma["NAZWA"] = "Filia - " + opis.Pole("NAZWA");
    nowy.Firma["NIP"] = "";
    nowy.Firma["REGON"] = "";
    // Checked before the portal makes a branch that would stay empty.
    const std::string odmowa = SprawdzOpisFirmy(nowy, true);
    if (!odmowa.empty())
        throw Error(odmowa);
    int numer = 0;
    if (!k.NowaFiliaFirmy(numer))
        Blad();
    // Without a positive number the description below would be sent under key 0, which stands for
    // the company itself.
    if (numer <= 0)
        throw Error("Portal nie podał numeru filii");
    TeleJson dane = ZbudujOpisFirmy(nowy);
    if (!k.ZapiszDaneFirmy(dane, numer))
        Blad();
    // The local row is written after the portal took the description; only then is the new branch
    // selected.
    ZapiszFilie({numer, Trim(nowy.Pole("NAZWA")), "T"});
    CzytajFilie();
    filia_ = numer;
    opis = std::move(nowy);
    return numer;
}

// The branch is only marked as inactive; its row stays, and PrzywrocFilie can bring it back.
std::string TdmTeleFirma::UsunFilie()
{
    ZmienAktywnosc(false);
    return "Filia jest nieaktywna";
}

std::string TdmTeleFirma::PrzywrocFilie()
{
    ZmienAktywnosc(true);
    return "Filia jest ponownie aktywna\nUWAGA\nNależy uzupełnić wykaz telefonów";
}

// Shared by removing and restoring. A branch has to be selected, which matters because
// WyrejestrowanieFirmy with key 0 is the call WyrejestrujFirmeZPortalu uses for the whole company.
void TdmTeleFirma::ZmienAktywnosc(bool aktywna)
{
    TdmTeleClient& k = WymaganyKlient();
    const FiliaPortalu* f = BiezacaFilia();
    if (!f)
        throw Error("Nie wybrano filii");
    FiliaPortalu zmiana = *f;
    if (!(aktywna ? k.PrzywrocenieFilii(zmiana.Klucz) : k.WyrejestrowanieFirmy(zmiana.Klucz)))
        Blad();
    // Changed only after the portal agreed, so a refusal leaves the stored state alone.
    zmiana.Aktywna = aktywna ? "T" : "N";
    ZapiszFilie(zmiana);
    CzytajFilie();
}

// --- registration

std::string RejestrujFirmeWPortalu(TQelProgram& program, TdmTeleClient& klient,
                                   const std::map<std::string, std::string>& dane)
{
    // Bad data is refused before the portal is contacted. WPORTALU is set only once the portal has
    // accepted the registration.
    const std::string odmowa = SprawdzRejestracjeFirmy(dane);
    if (!odmowa.empty())
        throw Error(odmowa);
    TeleJson zadanie = ZbudujRejestracjeFirmy(dane);
    if (!klient.RejestracjaFirmy(zadanie))
        throw Error(klient.OstatniBlad().empty() ? std::string(kTeleNierozpoznany) : klient.OstatniBlad());
    Transaction tr(*program.Database());
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET WPORTALU = 'T'");
    tr.Commit();
    // The program's portal flag is read with the system data.
    program.ReloadSystemAndEntityData();
    return klient.OstatniWynik();
}

// Works with the stored login and a client given by the caller, apart from any open window. It
// logs in, removes the whole company, then clears the local data.
std::string WyrejestrujFirmeZPortalu(TQelProgram& program, TdmTeleClient& klient)
{
    LogowaniePortalu l = CzytajLogowanieFirmy(program);
    if (Trim(l.Login).empty() || l.Haslo.empty())
        throw Error(kBrakLoginu);
    // Builds the error at the moment it is thrown, so each use takes the text of the call that has
    // just failed.
    auto blad = [&klient]() {
        return Error(klient.OstatniBlad().empty() ? std::string(kTeleNierozpoznany) : klient.OstatniBlad());
    };
    if (!klient.LogowanieFirmy(l.Login, l.Haslo))
        throw blad();
    if (!klient.WyrejestrowanieFirmy(0))
        throw blad();
    Transaction tr(*program.Database());
    TQelParamList zmienne = CzytajZmienne(tr);
    zmienne.WriteAsString(kSekcja, "Login", "");
    zmienne.WriteAsString(kSekcja, "Haslo", "");
    // The emptied login and the portal flag change in one statement, so the clinic is never left
    // marked as present in the portal without its login.
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?, WPORTALU = NULL", {Variant(zmienne.GetParamText())});
    tr.Commit();
    program.ReloadSystemAndEntityData();
    return klient.OstatniWynik();
}

} // namespace qel
