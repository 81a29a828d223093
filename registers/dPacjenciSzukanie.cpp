// Finding patients: the interactive search of the look-up, the patient-list
// printout and the SMS and e-mail recipients, each built as one statement
// whose every typed value is a parameter.
#include "dPacjenci.h"
#include "QelSqlProvider.h"
#include "QelNiedostepne.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelReadOnlySelect.h"
#include "QelText.h"
#include "RegisterChecks.h"
#include "RegisterSupport.h"

#include <cctype>

namespace qel {

namespace {

// The columns of Pacjenci a search by kind may name.
constexpr SearchColumn kKolumnySzukania[] = {{"PESEL", true},          {"DOWOD", true},    {"NUMER", true},
                                             {"ADRMIEJSCOWOSC", true}, {"ADRULICA", true}, {"KLUCZ", false}};

// The order fields a joined list carries as data.
const char* const kPolaZlecen[] = {"Zl_na_kiedy", "ZK_nazwa", "OS_Nazwisko", "OS_Imie", "SzczNazwa"};

const std::string kDomyslnaKolejnosc = "P.Nazwisko, P.Imie";

// The surname and first name upper-cased, as the index
// IX_PACJENCI_NAZWISKO_IMIE_UPPER holds them: the beginning of a surname
// bounds it and the list is read in its order, from its top.
const std::string kNazwiskoImieWielkimi =
    "UPPER(COALESCE(P.Nazwisko, '')) || ASCII_CHAR(1) || UPPER(COALESCE(P.Imie, ''))";

// Only "%" makes a word a pattern. An "_" does not, so a word such as "No_ak" still goes to
// AddStartsWith.
bool MaWzorzec(const std::string& s) { return s.find('%') != std::string::npos; }

// A word of a name: "%" typed by the user keeps its wildcard meaning.
void Slowo(std::string& where, std::vector<Variant>& params, const std::vector<std::string>& kolumny,
           const std::string& slowo)
{
    if (!MaWzorzec(slowo)) {
        AddStartsWith(where, params, kolumny, slowo);
        return;
    }
    // Each column gets three spellings of the word joined by OR, so the street pair P.AdrUlica and
    // P.MszUlica yields six markers. The values are pushed in the same pass and in the same order
    // as the markers, because parameters are matched by position alone.
    std::string any;
    for (const std::string& k : kolumny) {
        if (!any.empty())
            any += " OR ";
        any += k + " LIKE ? OR " + k + " LIKE ? OR UPPER(" + k + ") LIKE ?";
        // A "%" is added at the end in every spelling, so a word is always matched from its
        // beginning: "no%ak" also finds what "NO%AK%" finds in the upper-cased column.
        params.insert(params.end(), {Variant(CapitalizeFirst(slowo) + "%"), Variant(slowo + "%"),
                                     Variant(UpperCase(slowo) + "%")});
    }
    // The parentheses keep the alternatives together as one condition. Without them an AND joined
    // later would bind to the last alternative only.
    AddCondition(where, "(" + any + ")");
}

// Accepts plain digits only, with no sign, space or separator. Eighteen digits at most always fit
// a 64-bit integer, so std::stoll cannot overflow here. When the answer is false, n keeps the
// value the caller gave it.
bool JestLiczba(const std::string& s, std::int64_t& n)
{
    if (s.empty() || s.size() > 18)
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    n = std::stoll(s);
    return true;
}

// Grows the condition text and z.Params side by side; whoever adds a "?" must add its value at the
// same place in the order. Typed name words take precedence over a search by kind, and the clinic
// filter can narrow either or stand alone. With no criterion at all z.Sql stays empty, which
// PacjenciOtworz takes as "open nothing".
void Szukanie(const TQelOpenDataObject& w, const OpcjeSzukaniaPacjentow& opcje, ZapytaniePacjentow& z)
{
    std::string where;
    std::vector<Variant>& params = z.Params;
    std::string slowa = w.TextOf("NazwiskoImie");
    const std::string rodzaj = UpperCase(w.TextOf("Rodzaj"));
    std::string wartosc = w.TextOf("Pozostale");
    std::string kolejnosc = "P.Nazwisko, P.Imie";
    if (!slowa.empty()) {
        // The position of a word decides its column: the first is the surname, the second the
        // first name, the third the street in either address. "Kowalski Jan Polna" therefore gives
        // three conditions, and a fourth word is not used.
        const std::vector<std::vector<std::string>> kolumny = {{"P.Nazwisko"}, {"P.Imie"}, {"P.AdrUlica", "P.MszUlica"}};
        for (const auto& k : kolumny) {
            std::string slowo = Trim(CutToken(slowa, " "));
            // Repeated spaces produce empty tokens. They are skipped here, so that in "Kowalski
            // Jan" the second word is still taken as the first name and not pushed on to the
            // street.
            while (slowo.empty() && !Trim(slowa).empty()) {
                slowa = TrimLeft(slowa);
                slowo = Trim(CutToken(slowa, " "));
            }
            if (slowo.empty())
                continue;
            // The surname's beginning in any letter case (the four spellings
            // come to this one where the server upper-cases the letters),
            // the list in the order of the index that holds it.
            if (&k == &kolumny.front() && !MaWzorzec(slowo) && CurrentTextCoding() != TextCoding::Dos852) {
                // The expression has to stay the same text as the indexed one, which is why the
                // condition and the sort order share one constant. The typed word is upper-cased
                // to match: "kow" becomes "KOW" and is compared with the start of the surname
                // part.
                AddCondition(where, kNazwiskoImieWielkimi + " STARTING WITH ?");
                params.emplace_back(UpperCase(slowo));
                kolejnosc = kNazwiskoImieWielkimi;
                continue;
            }
            Slowo(where, params, k, slowo);
        }
    } else if (!rodzaj.empty() && !wartosc.empty()) {
        if (rodzaj == "DEKLARACJA") {
            std::int64_t numer = 0;
            // Zero is refused along with text that is not a number, so a declaration search either
            // has a real number to compare or ends with a message.
            if (!JestLiczba(wartosc, numer) || numer == 0)
                throw Error("Brak lub błędny numer deklaracji");
            // The flag is filled in by PacjenciOtworz, which looks for the table only when this
            // kind is searched. Another caller of BudujSzukaniePacjentow has to set it itself.
            if (!opcje.SaDeklaracje)
                FunkcjaNiedostepna("deklaracje NFZ");
            AddCondition(where, "EXISTS (SELECT 1 FROM DeklaracjeNFZ D WHERE D.Pacjent = P.Klucz AND D.Numer = ?)");
            params.emplace_back(numer);
        } else if (rodzaj == "INNE_DOKUMENTY") {
            // The value is looked for anywhere in the text and in any letter case. A "%" or "_"
            // typed inside it still acts as a wildcard, since the value is bound as a LIKE
            // pattern.
            AddCondition(where, "UPPER(P.INNE_DOKUMENTY) LIKE ?");
            params.emplace_back("%" + UpperCase(wartosc) + "%");
        } else if (rodzaj == "TELEFON") {
            AddCondition(where, "EXISTS (SELECT 1 FROM Telefony T WHERE T.TypDotyczy = 'C' AND T.Dotyczy = P.Klucz "
                                "AND T.Telefon LIKE ?)");
            params.emplace_back("%" + wartosc + "%");
        } else if (rodzaj == "CZLONEK") {
            // The member number is turned into text so that a part of it can be matched: "23"
            // finds 1234 as well as 23.
            AddCondition(where, "EXISTS (SELECT 1 FROM Czlonkowie_spoldzielni C WHERE C.TypDotyczy = 'C' AND "
                                "C.Dotyczy = P.Klucz AND CAST(C.Numer AS VARCHAR(20)) LIKE ?)");
            params.emplace_back("%" + wartosc + "%");
        } else {
            bool tekst = false;
            // A column name cannot be a parameter, so rodzaj enters the SQL text only after it was
            // found in kKolumnySzukania. The same call reports through tekst whether the column is
            // compared as text or as a number.
            if (!FindSearchColumn(kKolumnySzukania, rodzaj, tekst))
                throw Error("Niedozwolone pole wyszukiwania: " + rodzaj);
            // For PESEL only the part before the first ";" is searched: "123;456" is looked up as
            // "123".
            if (rodzaj == "PESEL")
                wartosc = Trim(CutToken(wartosc, ";"));
            const std::string kolumna = "P." + rodzaj;
            if (tekst) {
                // The fixed beginning lets the engine read the index; the
                // pattern itself decides.
                const std::string wzorzec = UpperCase(wartosc);
                // Takes everything before the first wildcard: "ab%c" gives the beginning "AB" and
                // the pattern "AB%C". Without a wildcard the beginning is the whole value, and
                // since no "%" is added the LIKE then asks for the full text. A value starting
                // with a wildcard has no beginning, and the LIKE stands alone.
                const std::string poczatek = wzorzec.substr(0, wzorzec.find_first_of("%_"));
                std::string c = "UPPER(" + kolumna + ") LIKE ?";
                params.emplace_back(wzorzec);
                if (!poczatek.empty()) {
                    c = "UPPER(" + kolumna + ") STARTING WITH ? AND " + c;
                    // The STARTING WITH marker comes before the LIKE marker in the text, so its
                    // value is inserted in front of the pattern that was pushed a moment ago.
                    params.insert(params.end() - 1, Variant(poczatek));
                }
                AddCondition(where, c);
            } else {
                std::int64_t n = 0;
                AddCondition(where, kolumna + " = ?");
                // A key that is not a plain number is searched as -1, so the statement remains
                // valid and no error is raised for a typing slip.
                params.emplace_back(JestLiczba(wartosc, n) ? n : std::int64_t{-1});
            }
        }
    }
    const std::int64_t poradnia = w.IntOf("PoradniaPacjenta");
    if (w.BoolOf("PacjenciPoradni") && poradnia > 0) {
        std::string c = "EXISTS (SELECT 1 FROM PacjenciPoradni PP WHERE PP.Pacjent = P.Klucz AND PP.Zaklad = ?";
        params.emplace_back(poradnia);
        std::int64_t numer = 0;
        // The number within the clinic is optional. Text that is not a number, or a zero, is
        // ignored, and belonging to the clinic is then enough.
        if (JestLiczba(w.TextOf("NumerPoradni"), numer) && numer >= 1) {
            c += " AND PP.Numer = ?";
            params.emplace_back(numer);
        }
        AddCondition(where, c + ")");
    }
    // Every parameter above is pushed together with a condition, so an empty text also means no
    // values. Leaving here keeps an empty search from reading the whole table, and the activity
    // filter below cannot start a search by itself.
    if (where.empty())
        return;
    const std::string aktywnosc = w.TextOf("Aktywnosc");
    // A missing mark counts as active, so the "N" list needs an explicit 'N'. Any other value of
    // Aktywnosc leaves both groups in.
    if (aktywnosc == "T")
        where = "(" + where + ") AND (P.Aktywny IS NULL OR P.Aktywny = 'T')";
    else if (aktywnosc == "N")
        where = "(" + where + ") AND P.Aktywny = 'N'";
    z.Sql = "SELECT * FROM Pacjenci P\nWHERE P.Klucz <> 0 AND (" + where + ")\nORDER BY " + kolejnosc;
}

// The order of a list: columns of the patient, each optionally descending.
// Anything else would be SQL text and is refused.
std::string Kolejnosc(const std::string& order)
{
    const std::string tekst = Trim(order);
    if (tekst.empty())
        return kDomyslnaKolejnosc;
    // Each item is taken apart and rebuilt with the alias: "nazwisko desc, P.Imie" becomes
    // "P.nazwisko DESC, P.Imie".
    std::string reszta = tekst;
    std::string wynik;
    while (!reszta.empty()) {
        std::string pozycja = Trim(CutToken(reszta, ","));
        std::string kierunek;
        const std::string upper = UpperCase(pozycja);
        for (const char* k : {" DESC", " ASC"})
            if (upper.size() > std::string(k).size() && upper.compare(upper.size() - std::string(k).size(),
                                                                      std::string::npos, k) == 0) {
                kierunek = k;
                pozycja = Trim(pozycja.substr(0, pozycja.size() - kierunek.size()));
            }
        std::string nazwa = pozycja;
        if (UpperCase(nazwa).rfind("P.", 0) == 0)
            nazwa = nazwa.substr(2);
        // What is left after the direction and the alias must be one bare identifier. A space,
        // quote, bracket or leading digit, or an empty item between two commas, makes the whole
        // order refused, not just that item.
        bool dobra = !nazwa.empty() && !std::isdigit(static_cast<unsigned char>(nazwa[0]));
        for (char c : nazwa)
            dobra = dobra && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
        if (!dobra)
            throw Error("Niedozwolona kolejność sortowania: " + order);
        AppendWithSeparator(wynik, ", ", "P." + nazwa + kierunek);
    }
    return wynik;
}

// The saved condition of a list and its values, one per line.
void ZapisanyWarunek(const TQelOpenDataObject& w, std::vector<std::string>& czesci, std::vector<Variant>& params)
{
    const std::string sql = w.TextOf("Sql");
    if (sql.empty())
        return;
    czesci.push_back("(" + sql + ")");
    const std::string linie = w.TextOf("SqlParams");
    std::size_t od = 0;
    // A value is one line, with a Windows line end also accepted. An empty line in the middle
    // counts as an empty value and so keeps the later ones in their places: "a", "", "b" give
    // three. A line break at the very end adds nothing.
    while (od < linie.size()) {
        std::size_t koniec = linie.find('\n', od);
        if (koniec == std::string::npos)
            koniec = linie.size();
        std::string l = linie.substr(od, koniec - od);
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        params.emplace_back(l);
        od = koniec + 1;
    }
}

std::string Polacz(const std::vector<std::string>& czesci)
{
    std::string s;
    for (const std::string& c : czesci)
        AppendWithSeparator(s, " AND ", c);
    return s;
}

// The key test is always present, so the WHERE is valid even with no conditions, and the
// parentheses hold it apart from whatever the conditions contain.
std::string Gdzie(const std::vector<std::string>& czesci)
{
    return czesci.empty() ? "WHERE P.Klucz > 0" : "WHERE P.Klucz > 0 AND (" + Polacz(czesci) + ")";
}

void Wykaz(const TQelOpenDataObject& w, ZapytaniePacjentow& z)
{
    std::vector<std::string> czesci;
    std::vector<Variant>& p = z.Params;
    const TDateTime dzien = DateOf(w.DateTimeOf("DataEWUS"));
    // The helper has a side effect: each call pushes the two day bounds for the markers in the
    // text it returns. It must be called exactly where its condition joins the list. The range
    // runs from midnight up to, but not including, the next midnight, so answers of any hour of
    // the day count.
    auto odpowiedz = [&](const std::string& statusy) {
        p.push_back(Variant::FromDateTime(dzien));
        p.push_back(Variant::FromDateTime(dzien + 1));
        return "EXISTS (SELECT 1 FROM Odpowiedzi_ewus E WHERE E.Pacjent = P.Klucz AND E.Data_cwu >= ? AND "
               "E.Data_cwu < ? AND " +
               statusy + ")";
    };
    switch (w.IntOf("TrybEWUS")) {
    case 1: czesci.push_back(odpowiedz("E.Test_cwu = '11'")); break;
    case 2: czesci.push_back(odpowiedz("E.Test_cwu = 'OSW'")); break;
    case 3: czesci.push_back(odpowiedz("E.Test_cwu = 'OSO'")); break;
    case 4: czesci.push_back(odpowiedz("E.Test_cwu IN ('10', '0')")); break;
    case 5:
        // NOT EXISTS also covers patients with no answer at all for that day. The helper has
        // pushed its two bounds by now, and the next two belong to the orders condition that
        // follows, four in the order of the markers.
        czesci.push_back("NOT " + odpowiedz("E.Test_cwu IN ('11', 'OSW', 'OSO')"));
        p.push_back(Variant::FromDateTime(dzien));
        p.push_back(Variant::FromDateTime(dzien + 1));
        czesci.push_back("EXISTS (SELECT 1 FROM Zlecenia Z WHERE Z.Pacjent = P.Klucz AND Z.Typ IN ('B', 'G', 'A') "
                         "AND Z.Na_kiedy >= ? AND Z.Na_kiedy < ? AND "
                         "COALESCE(Z.DOK_UBEZP_TYP_INSTYTUCJI, '') NOT IN ('', 'P'))");
        break;
    case 6:
        // The same test as the previous mode, but the insurance document is looked for on the
        // day's visits in RuchPrzychodni instead of on orders. A missing document type is read as
        // '' and excluded together with 'P'.
        czesci.push_back("NOT " + odpowiedz("E.Test_cwu IN ('11', 'OSW', 'OSO')"));
        p.push_back(Variant::FromDateTime(dzien));
        p.push_back(Variant::FromDateTime(dzien + 1));
        czesci.push_back("EXISTS (SELECT 1 FROM RuchPrzychodni R WHERE R.Pacjent = P.Klucz AND R.Prz_data >= ? AND "
                         "R.Prz_data < ? AND COALESCE(R.DOK_UBEZP_TYP_INSTYTUCJI, '') NOT IN ('', 'P'))");
        break;
    case 7:
        czesci.push_back(
            odpowiedz("(E.Dane LIKE '%nazwisko>[KW%' OR UPPER(E.Dane) LIKE '%KWARANTANNA%')"));
        break;
    default: break;
    }
    // The saved condition comes last, so its values follow those of the chosen mode, just as its
    // text follows that mode's text.
    ZapisanyWarunek(w, czesci, p);
    z.Sql = "SELECT * FROM Pacjenci P\n" + Gdzie(czesci) + "\nORDER BY " + Kolejnosc(w.TextOf("Order"));
}

// Conditions and values for the WHERE are collected first, and the SELECT with its joins is chosen
// at the end. The conditions on Zl rely on that choice, since only the two joined statements
// define this alias.
void SmsMail(const TQelOpenDataObject& w, const OpcjeSzukaniaPacjentow& opcje, ZapytaniePacjentow& z)
{
    std::vector<std::string> czesci;
    std::vector<Variant>& p = z.Params;
    const std::string mail = "(P.AdrMail IS NOT NULL AND P.AdrMail <> '')";
    const std::string sms = "EXISTS (SELECT 1 FROM Telefony T WHERE T.TypDotyczy = 'C' AND T.Dotyczy = P.Klucz AND "
                            "T.Smsy = 'T' AND (T.Aktualny IS NULL OR T.Aktualny <> 'N'))";
    if (w.BoolOf("UwzgledniacTypSMSMail")) {
        const std::string typ = w.TextOf("TypSMSMail");
        if (typ == "O")
            czesci.push_back("(" + mail + " OR " + sms + ")");
        else if (typ == "S")
            czesci.push_back(sms);
        else if (typ == "M")
            czesci.push_back(mail);
    }
    if (const std::string plec = w.TextOf("PlecPacjenta"); !plec.empty()) {
        czesci.push_back("P.Plec = ?");
        p.emplace_back(plec);
    }
    const std::int64_t od = w.IntOf("WiekOd"), doWieku = w.IntOf("WiekDo");
    if (w.BoolOf("WiekPacjenta") && (od > 0 || doWieku > 0)) {
        // The unit goes into the text, which is possible because it is one of three fixed words.
        // Days win over months when both flags are set.
        const std::string jednostka = w.BoolOf("WiekDni") ? "DAY" : w.BoolOf("WiekMiesiace") ? "MONTH" : "YEAR";
        // Completed units: the birthday of the n-th unit is on or before
        // today. The bounds are computed from the engine's date, so the
        // birth date column is compared as it is.
        const std::string granica = "DATEADD(DAY, 1, DATEADD(" + jednostka + ", ?, CURRENT_DATE))";
        // Zero leaves a bound open. With 18 years as the lower bound, a patient who turns 18 today
        // is included and one who turns 18 tomorrow is not.
        if (od > 0) {
            czesci.push_back("P.DataUrodzenia < " + granica);
            p.emplace_back(-od);
        }
        // The upper bound includes the whole last unit, hence the one added: with 18 the limit
        // lies 19 years back, so a patient stays in until the day of the 19th birthday.
        if (doWieku > 0) {
            czesci.push_back("P.DataUrodzenia >= " + granica);
            p.emplace_back(-(doWieku + 1));
        }
    }
    const bool kolejki = w.BoolOf("SMSMailUwzgledniajKolejki");
    const bool szczepienia = w.BoolOf("SMSMailSzczepienia");
    if (kolejki) {
        if (w.BoolOf("SMSMailUrlopChoroba")) {
            // Finds orders falling into an absence of the person they are booked with. The order's
            // time is cut off for the end test, so an order at 10:30 on the last day of the
            // absence still counts.
            std::string c = "EXISTS (SELECT 1 FROM Nieobecnosci N WHERE N.Osoba = Zl.Do_kogo AND "
                            "N.Poczatek <= Zl.Na_kiedy AND N.Koniec >= CAST(Zl.Na_kiedy AS DATE)";
            if (opcje.RodzajNieobecnosciPrzychodni == 0 || opcje.RodzajNieobecnosciPrzychodni == 1)
                c += " AND N.Angaz > 0";
            else if (opcje.RodzajNieobecnosciPrzychodni == 2)
                c += " AND N.Angaz = 0";
            czesci.push_back(c + ")");
        }
        czesci.push_back("Zl.Na_kiedy >= ? AND Zl.Na_kiedy < ?");
        p.push_back(Variant::FromDateTime(DateOf(w.DateTimeOf("SMSMailDataPocz"))));
        // One day is added and the comparison is "<", so orders at any hour of the last chosen day
        // are included.
        p.push_back(Variant::FromDateTime(DateOf(w.DateTimeOf("SMSMailDataKon")) + 1));
        if (const std::int64_t zaklad = w.IntOf("SMSMailZaklad"); zaklad > 0) {
            czesci.push_back("Zl.Wyk_zaklad = ?");
            p.emplace_back(zaklad);
        }
        if (const std::int64_t osoba = w.IntOf("SMSMailOsoba"); osoba > 0) {
            czesci.push_back("Zl.Do_kogo = ?");
            p.emplace_back(osoba);
        }
        if (w.BoolOf("BezTeleTarvel"))
            czesci.push_back("(P.Teleklucz IS NULL OR P.Teleklucz = 0 OR Zl.WPortalu IS NULL OR Zl.WPortalu <= 0)");
    }
    if (szczepienia) {
        czesci.push_back("Zl.Na_kiedy >= ? AND Zl.Na_kiedy < ?");
        p.push_back(Variant::FromDateTime(DateOf(w.DateTimeOf("SMSMailSzczPocz"))));
        p.push_back(Variant::FromDateTime(DateOf(w.DateTimeOf("SMSMailSzczKon")) + 1));
    }
    const std::int64_t marketing = w.IntOf("SMSMarketing");
    // Mode 1 needs an explicit consent, while mode 2 leaves out only an explicit refusal and keeps
    // patients with no entry. Other values do not filter.
    if (marketing == 1)
        czesci.push_back("P.Zgoda_marketing = 'T'");
    else if (marketing == 2)
        czesci.push_back("(P.Zgoda_marketing IS NULL OR P.Zgoda_marketing <> 'N')");
    // The state of the booked orders stands in the join, before the rest.
    std::vector<Variant> wynik;
    if (kolejki) {
        // The state marker stands in the JOIN, ahead of every marker of the WHERE, so its value
        // opens a new list. Anything other than "E" is read as "D".
        wynik.emplace_back(std::string(w.TextOf("SMSMailStan") == "E" ? "E" : "D"));
        z.Sql = "SELECT P.*,\n"
                "  Zl.Na_kiedy AS Zl_Na_kiedy,\n"
                "  ZK.Nazwa AS ZK_Nazwa, OS.Nazwisko AS OS_Nazwisko, OS.Imie AS OS_Imie\n"
                "FROM\n"
                "  Pacjenci P JOIN Zlecenia ZL\n"
                "  ON Zl.Pacjent = P.Klucz AND Zl.Typ IN ('B', 'G', 'A') AND Zl.Stan = ?\n"
                "  JOIN Zaklady ZK ON ZK.Klucz = Zl.Wyk_zaklad\n"
                "  JOIN Osoby OS ON OS.Klucz = Zl.Do_kogo\n";
        // These names tell PolaZlecenJakoDane which fields the statement fills itself. They have
        // to agree with the column aliases above and with kPolaZlecen, letter case aside.
        z.PolaDanych = {"Zl_na_kiedy", "ZK_nazwa", "OS_Nazwisko", "OS_Imie"};
    } else if (szczepienia) {
        // Inner joins give one row per vaccination order, so a patient with two orders appears
        // twice, and an order with no matching entry on a card of type 'S' is left out. This join
        // has no marker, so wynik stays empty.
        z.Sql = "SELECT P.*,\n"
                "  Zl.Na_kiedy AS Zl_Na_kiedy,\n"
                "  ZK.Nazwa AS ZK_Nazwa, PR.Nazwa AS SzczNazwa\n"
                "FROM\n"
                "  Pacjenci P JOIN Zlecenia ZL\n"
                "  ON Zl.Pacjent = P.Klucz AND Zl.Typ = 'E' AND Zl.Stan = 'D' \n"
                "  JOIN Zaklady ZK ON ZK.Klucz = Zl.Zlc_zaklad\n"
                "  JOIN Karta_pacjenta KP ON KP.Pacjent = P.Klucz AND KP.Typ = 'S' \n"
                "  JOIN Skladniki_kartypac SK ON SK.Karta = KP.Klucz AND SK.Dotyczy = Zl.Klucz\n"
                "  JOIN Procedury PR ON PR.Klucz = Zl.Procedura\n";
        z.PolaDanych = {"Zl_na_kiedy", "ZK_nazwa", "SzczNazwa"};
    } else {
        z.Sql = "SELECT * FROM Pacjenci P\n";
    }
    // The saved condition is no part of this statement: PacjenciOtworz
    // wraps the list in it, checked and read-only.
    z.Sql += Gdzie(czesci) + "\nORDER BY " +
             (kolejki || szczepienia ? std::string("P.Nazwisko, P.Imie, Zl.Na_kiedy") : Kolejnosc(w.TextOf("Order")));
    // The WHERE values follow the join's value, if there is one, and the result replaces z.Params,
    // to which p refers.
    wynik.insert(wynik.end(), p.begin(), p.end());
    p = std::move(wynik);
}

} // namespace

SqlConditionScope ZakresWarunkuSMSMail()
{
    return SqlConditionScope{{"PACJENCI", "TELEFONY", "ZLECENIA", "ZAKLADY", "OSOBY", "RUCHPRZYCHODNI",
                              "ODPOWIEDZI_EWUS"}};
}

// Reads nothing from the database itself: what depends on it arrives in opcje, so the statement
// can be built and examined without a connection. An unknown state returns an empty statement.
ZapytaniePacjentow BudujSzukaniePacjentow(const TQelOpenDataObject& warunki, const OpcjeSzukaniaPacjentow& opcje)
{
    ZapytaniePacjentow z;
    const TQelOpenDataObject& w = warunki;
    if (warunki.State() == "SZUKANIE")
        Szukanie(w, opcje, z);
    else if (warunki.State() == "DRUKWYKAZUPACJENTOW")
        Wykaz(w, z);
    else if (warunki.State() == "SMSMAIL")
        SmsMail(w, opcje, z);
    return z;
}

// The same dataset serves plain and joined lists. Fields named in dane become data fields and
// receive the statement's columns; the others are turned back into calculated ones, or added again
// if they are gone, so nothing remains from the list opened before.
void TdmPacjenci::PolaZlecenJakoDane(const std::vector<std::string>& dane)
{
    for (const char* nazwa : kPolaZlecen) {
        bool jakoDane = false;
        for (const std::string& d : dane)
            jakoDane = jakoDane || UpperCase(d) == UpperCase(nazwa);
        const int i = Pacjenci.FieldIndex(nazwa);
        if (jakoDane) {
            if (i >= 0)
                Pacjenci.FieldDefByName(nazwa).Kind = TFieldKind::fkData;
            continue;
        }
        if (i >= 0 && Pacjenci.FieldDefByName(nazwa).Kind == TFieldKind::fkCalculated)
            continue;
        // A list of orders replaced the calculated field by its column.
        for (const PatientCalcField& c : PatientCalcFields())
            if (UpperCase(c.Name) == UpperCase(nazwa)) {
                if (i >= 0)
                    Pacjenci.FieldDefByName(nazwa).Kind = TFieldKind::fkCalculated;
                else
                    Pacjenci.AddField(c.Name, c.Type, c.Size, TFieldKind::fkCalculated);
            }
        if (UpperCase(nazwa) == "ZL_NA_KIEDY")
            Pacjenci.FieldDefByName(nazwa).DisplayFormat = "dd-mm-yyyy hh:nn";
    }
}

void TdmPacjenci::PacjenciOtworz(const TQelOpenDataObject& warunki)
{
    // The dataset is closed before the field kinds change, and it stays closed if no statement
    // results.
    Pacjenci.Close();
    OpcjeSzukaniaPacjentow opcje;
    if (warunki.State() == "SZUKANIE") {
        const TQelOpenDataField* rodzaj = warunki.FindField("Rodzaj");
        if (rodzaj && UpperCase(Trim(rodzaj->AsString())) == "DEKLARACJA")
            opcje.SaDeklaracje = TableExists("DEKLARACJENFZ");
    }
    if (context_.Variables)
        opcje.RodzajNieobecnosciPrzychodni =
            static_cast<int>(context_.Variables->ReadAsInteger("Wskazniki", "RodzajNieobecnosciPrzychodni", 0));
    const ZapytaniePacjentow z = BudujSzukaniePacjentow(warunki, opcje);
    PolaZlecenJakoDane(z.PolaDanych);
    // Reset before the early return, so an empty search does not leave the key of the previously
    // found patient behind.
    klucz_ = 0;
    if (z.Sql.empty())
        return;
    // Only the notices are wrapped in the saved condition here. For the printout, Wykaz has
    // already put it into the statement, and applying it again would bind its values twice.
    const std::string warunek = warunki.State() == "SMSMAIL" ? Trim(warunki.TextOf("Sql")) : std::string();
    if (warunek.empty()) {
        Reopen(Pacjenci, z.Sql, z.Params);
    } else {
        // A saved condition of the notices narrows the list as
        // SELECT * FROM (<list>) Q WHERE (<condition>): checked, its values
        // bound by name, read in a read-only transaction of its own.
        const SqlFragment f = SqlConditionFilter(z.Sql, z.Params, warunek, warunki.TextOf("SqlParams"),
                                                 ZakresWarunkuSMSMail());
        // The read-only transaction needs a database connection, which only a TQelSqlProvider can
        // hand over here. With any other provider the call ends in an error and the list stays
        // closed.
        auto* provider = dynamic_cast<TQelSqlProvider*>(Pacjenci.Provider());
        if (!provider)
            throw Error("Zapytanie SQL zapisane w bazie wymaga zbioru danych połączonego z bazą");
        Pacjenci.Close();
        OpenReadOnly(Pacjenci, provider->GetConnection(), f.sql, f.params);
    }
    // The current key is that of the first row in the list's order, or 0 for an empty list.
    klucz_ = Pacjenci.IsEmpty() ? 0 : Pacjenci.FieldByName("KLUCZ").AsInteger();
}

bool TdmPacjenci::SaPacjenciPoradni(std::int64_t zaklad)
{
    if (zaklad <= 0)
        return false;
    // One row is enough to answer yes or no. A membership without an end date counts, and one with
    // an end date must end later than today's date value.
    query_.QuickExecSQL("SELECT FIRST 1 PACJENT FROM PacjenciPoradni WHERE Zaklad = ? AND "
                        "(Koniec IS NULL OR Koniec > ?)",
                        std::string(), {Variant(zaklad), Variant::FromDateTime(Today())});
    // The answer is taken before query_ is closed, because this member query is shared with
    // PacjenciWgPoczatku and must be free for its next use.
    const bool sa = !query_.IsEmpty();
    query_.Close();
    return sa;
}

void OtworzPacjentaWZbiorze(TQelClientDataSet& ds, std::int64_t klucz)
{
    ds.Close();
    ds.CommandText = "SELECT * FROM Pacjenci P\nWHERE P.Klucz = :klucz";
    ds.Params = {Variant(klucz)};
    ds.Open();
}

std::vector<std::int64_t> TdmPacjenci::PacjenciWgPoczatku(const std::string& kolumna, const std::string& poczatek)
{
    // The column name is joined into the SQL text, so only these two exact spellings are let
    // through.
    if (kolumna != "PESEL" && kolumna != "NUMER")
        throw Error("Nie można szukać pacjenta wg kolumny " + kolumna);
    // The result holds no key, one key or two, and two means "at least two", not the total. A
    // caller may take the patient as found only when there is exactly one.
    std::vector<std::int64_t> klucze;
    // Two rows tell "several" from "one"; no count needed.
    query_.QuickExecSQL("SELECT FIRST 2 KLUCZ FROM PACJENCI WHERE " + kolumna + " STARTING WITH ? ORDER BY KLUCZ", {},
                        {Variant(poczatek)});
    for (query_.First(); !query_.Eof(); query_.Next())
        klucze.push_back(query_.Fields(0).AsInteger());
    query_.Close();
    return klucze;
}

} // namespace qel
