// Dictionaries, memo layout and calculated fields of the patient record.
#include "dPacjenci.h"

#include "QelCalcFields.h"
#include "QelContact.h"
#include "QelDates.h"
#include "QelIdentyfikatory.h"
#include "QelParamList.h"
#include "QelText.h"
#include "PodmiotyNazwy.h"
#include "dKodyTerytorialne.h"

namespace qel {

namespace {

using calc::Set;
using calc::SetDate;
using calc::StateKey;

// Both pointers must be non-null and must outlive the call, because only the addresses are kept
// here. The tables below pass string literals, which live as long as the program. An entry without
// its own text uses "" rather than a null pointer.
struct Entry {
    const char* code;
    const char* text;
};

// Appends one block to the text in out: a bracketed name, then a line code=text for each entry,
// with CR LF line ends. Entries keep the order of the list and are not sorted, so the order
// written in the tables is the order in the text. An empty code is allowed and gives a line that
// starts with the equals sign.
void Section(std::string& out, const char* name, std::initializer_list<Entry> entries)
{
    out += "[";
    out += name;
    out += "]\r\n";
    for (const Entry& e : entries) {
        out += e.code;
        out += "=";
        out += e.text;
        out += "\r\n";
    }
}

// One group of additional entitlements: its header, then each code with a
// text ending in the group's purpose.
void EntitlementGroup(std::string& out, const char* letter, const std::string& purpose,
                      std::initializer_list<Entry> entries)
{
    // The conversion to std::string is needed because two plain character pointers cannot be
    // joined with a plus sign. The group letter becomes a code of its own, so letter A gives the
    // line "A=----- do dodatkowych świadczeń -----".
    out += std::string(letter) + "=----- " + purpose + " -----\r\n";
    // The test looks at the first character, so it detects an empty text and not a null one. An
    // empty text falls back to the code: 42MSW in group A becomes "42MSW=42MSW-do dodatkowych
    // świadczeń", while 42MON keeps its own description before the dash.
    for (const Entry& e : entries)
        out += std::string(e.code) + "=" + (*e.text ? std::string(e.text) : std::string(e.code)) + "-" + purpose +
               "\r\n";
}

// The locale format serves twice: as the default handed to the parameter lookup and as the result
// when there is no parameter list at all. Callers may therefore pass a null pointer.
std::string DateFormat(const TQelParamList* formats)
{
    return formats ? formats->ReadAsString("Display", "DateFormat", LocaleDateFormat()) : LocaleDateFormat();
}

std::string DateTimeFormat(const TQelParamList* formats)
{
    // The default is built before the null test because both outcomes need it: date format, one
    // space, time format.
    const std::string def = LocaleDateFormat() + " " + LocaleTimeFormat();
    return formats ? formats->ReadAsString("Display", "DateTimeFormat", def) : def;
}

// Guards the steps that cost a query or a lookup, or that write several fields together. The
// existence test comes first, so CanCalculate is asked only about a field that the set really has.
bool Wanted(TQelFields& f, const char* name)
{
    return f.FindField(name) && f.CanCalculate(name);
}

// Used for the day, month, hour and minute of the card texts, where 7 has to appear as "07".
std::string TwoDigits(int v)
{
    return PadLeftTo(IntToStr(v), 2, '0');
}

} // namespace

// Builds the whole dictionary text in one string, section after section. The codes are the values
// compared or stored elsewhere, for example WyliczPolaPacjenta tests PLEC against "M" and "K" from
// the first section, so changing a code here means changing such tests too.
std::string PatientDictionariesText()
{
    std::string t;
    Section(t, "Plec", {{"K", "Kobieta"}, {"M", "Mężczyzna"}, {"N", "Nieznana"}, {"I", "Inna"}});
    // Code 4 stands last on purpose of order alone: Section writes entries as listed, so "Inne"
    // closes the list although its number is lower than those before it.
    Section(t, "TypDowodu",
            {{"1", "Dowód"}, {"2", "Paszport"}, {"3", "Nr id.koord."}, {"5", "prawo jazdy"}, {"6", "karta pobytu"},
             {"7", "dok.podróży"}, {"8", "zg.na pob.tolerowany"}, {"9", "polski dok.cudzoziemca"}, {"4", "Inne"}});
    Section(t, "RodzajUbezpieczenia",
            {{"A", "Samodzielne uprawnienia"}, {"B", "Członek rodziny / podopieczny"}, {"C", "Dobrowolne ubezpieczenie"}});
    Section(t, "KasyChorych",
            {{"01", "Dolnośląska"}, {"02", "Kujawsko-Pomorska"}, {"03", "Lubelska"}, {"04", "Lubuska"},
             {"05", "Łódzka"}, {"06", "Małopolska"}, {"07", "Mazowiecka"}, {"08", "Opolska"}, {"09", "Podkarpacka"},
             {"10", "Podlaska"}, {"11", "Pomorska"}, {"12", "Śląska"}, {"13", "Świętokrzyska"},
             {"14", "Warmińsko-Mazurska"}, {"15", "Wielkopolska"}, {"16", "Zachodniopomorska"}});
    Section(t, "ZwrotyGrzecznosciowe", {{"1", "Pan/i"}, {"2", "Pan"}, {"3", "Pani"}, {"4", "Państwo"}});
    Section(t, "DokumentyCudzoziemcow",
            {{"0", "Wiza pobytowa z prawem do pracy"}, {"1", "Wiza pobytowa bez prawa do pracy"},
             {"2", "Karta czasowego pobytu"}, {"3", "Karta stałego pobytu"}});
    Section(t, "TypyCudzoziemcow", {{"U", "Cudzoziemiec z UE"}, {"C", "Cudzoziemiec spoza UE"}});
    // The first entry has an empty code and produces the line "=Brak", which gives a text to a
    // field that was left blank.
    Section(t, "Niepelnosprawnosc",
            {{"", "Brak"}, {"L", "Lekka"}, {"S", "Średnia"}, {"Z", "Znaczna"}, {"N", "stopień Nieznany"},
             {"P", "Pełnosprawny"}});
    Section(t, "DPSLubDomDziecka",
            {{"DPS", "Dom pomocy społecznej"}, {"DMD", "Dom małego dziecka (do VI.2014)"},
             {"DD", "Dom dziecka (do VI.2014)"}, {"SOSZW", "Spec.ośrodki szk.-wychow.(do VI.2014)"},
             {"PO", "Pogotowie opiekuńcze (do VI.2014)"}, {"MOW", "Młodzieżowy Ośrodek Wychowawczy"},
             {"MOS-c", "Młodzieżowy Ośr.Socjoterapii (całodobowy)"}, {"SOW", "Specjalny Ośrodek Wychowawczy"},
             {"SOS-W", "Specjalny Ośrodek Szkolno-Wychowawczy"}, {"IOP", "Interwencyjny Ośrodek Preadopcyjny"},
             {"RPO-T", "Regionalna Placówka Opiek.-Terapeutyczna"}, {"PO-WI", "Plac.Opiek.Wychow.-interwencyjna"},
             {"PO-WS", "Plac.Opiek.Wychow.-socjalizacyjna"}, {"PO-WST", "Plac.Opiek.Wychow.-specj.-terapeutyczna"},
             {"PO-WSR", "Plac.Opiek.Wychow.-rodzinna"}});
    Section(t, "TypUcznia", {{"1", "Student"}, {"2", "Uczeń"}, {"0", "Pozostali ubezpieczeni"}});
    Section(t, "StanCywilny",
            {{"1", "Panna/kawaler"}, {"2", "Żonaty/zamężna"}, {"3", "Rozwiedziony/rozwiedziona"},
             {"4", "Wdowiec/wdowa"}, {"5", "Związek nieformalny"}, {"9", "Brak danych"}});
    Section(t, "Wyksztalcenie",
            {{"0", "Bez wykształcenia"}, {"1", "Wyższe"}, {"2", "Policealne"}, {"3", "Średnie"},
             {"4", "Zasadnicze zawodowe"}, {"5", "Podstawowe"}, {"6", "Niepełne podstawowe"},
             {"7", "Gimnazja (również zawodowe)"}, {"9", "Brak danych"}});
    Section(t, "GrupyKrwi",
            {{"A+", "A rh+"}, {"A-", "A rh-"}, {"B+", "B rh+"}, {"B-", "B rh-"}, {"AB+", "AB rh+"},
             {"AB-", "AB rh-"}, {"O+", "O rh+"}, {"O-", "O rh-"}});
    Section(t, "FirmyUbezpieczeniowe", {{"1", "ZUS"}, {"2", "KRUS"}, {"3", "Inny w Polsce"}, {"4", "Inne państwo"}});
    Section(t, "Uzebienie",
            {{"B", "Brak zęba"}, {"C", "próChnica"}, {"W", "Wypełnienie"}, {"N", "ząb Niewyrżnięty"},
             {"K", "Korona protetyczna"}, {"U", "ząb lub korzeń do Usunięcia"}, {"O", "kamień lub Osad nazębny"}});

    // This header is written by hand because the groups that follow all add lines to one section.
    // Their letters A to G are codes in that same section, so an entitlement code equal to one of
    // those letters would produce two lines with the same key.
    t += "[Uprawnienia_PO]\r\n";
    EntitlementGroup(t, "A", "do dodatkowych świadczeń",
                     {{"42MON", "uprawniony żołnierz lub pracownik (art.42 ust.1)"}, {"42MSW", ""}, {"42WŻ", ""},
                      {"42WF", ""}, {"42WŻ30", ""}, {"42WF30", ""}});
    EntitlementGroup(t, "B", "do wyrobów medycznych",
                     {{"47IB", ""}, {"47IW", ""}, {"47CN", ""}, {"47OR", ""}, {"47ZN", ""}, {"47ZND", ""},
                      {"47DN", ""}, {"47MON", ""}, {"472AŻ", ""}, {"472AF", ""}, {"472AŻ30", ""}, {"472AF30", ""}});
    EntitlementGroup(t, "C", "do przyjęcia poza kolejnością",
                     {{"47CZN", ""}, {"47C0A", ""}, {"47CRP", ""}, {"47CPP", ""}, {"47C10", ""}, {"47C11", ""},
                      {"24A", ""}, {"24BŻ", ""}, {"24BF", ""}, {"24CŻ", ""}, {"24CF", ""}, {"47CZ", ""},
                      {"47CIB", ""}, {"47CIW", ""}, {"47CK", ""}, {"47CC", "kobieta w ciąży (art.47c)"},
                      {"47CDN", ""}, {"47CZND", ""}});
    EntitlementGroup(t, "D", "do przyjęcia bez skierowania",
                     {{"57IB", ""}, {"57IW", ""}, {"57K", ""}, {"57ZN", ""}, {"570A", ""}, {"57RP", ""},
                      {"57PP", ""}, {"57ZS", ""}, {"57OR", ""}, {"57CN", ""}, {"57MON", ""}, {"57MON30", ""},
                      {"57Ż", ""}, {"57F", ""}, {"57Ż30", ""}, {"57F30", ""}, {"57CP", ""}, {"57ZND", ""},
                      {"57M", ""}});
    EntitlementGroup(t, "E", "dod.świadczenia i mat.stomatologiczne",
                     {{"31D", ""}, {"31C", ""}, {"31N", ""}, {"31N18", ""}});
    // The "other" group has no common purpose: its texts stand alone.
    t += "F=----- inne -----\r\n";
    // The code is turned into a std::string for the comparison, since comparing two character
    // pointers would compare addresses and not letters. One code has a description, giving
    // "32aDILO=osoba z kartą DILO"; the others repeat themselves, as in "ZSN=ZSN".
    for (const char* code : {"ZSN", "32aDILO", "ZZC", "ZZDN", "ZSND", "34M", "34N"})
        t += std::string(code) + "=" + (std::string(code) == "32aDILO" ? "osoba z kartą DILO" : code) + "\r\n";
    EntitlementGroup(t, "G", "nieaktualne",
                     {{"PO-MON", ""}, {"PO-MSWIA", ""}, {"PO-MS", ""}, {"AZ", ""}, {"42WABW", ""}, {"472ABW", ""},
                      {"24BABW", ""}, {"24CABW", ""}, {"57ABW", ""}});
    t += PatientMeasurementDictionaryText();
    return t;
}

// Returns one line per memo field, made of five parts split by semicolons: name, type letter,
// size, group and the name again. The first and last parts are equal in every entry, so a renamed
// field must be changed in both places.
std::vector<std::string> PatientMemoStructure()
{
    std::vector<std::string> s = {
        "ImieOjca;C;30;Osobowe;ImieOjca",         "ImieMatki;C;30;Osobowe;ImieMatki",
        "StanCywilny;C;1;Osobowe;StanCywilny",    "NazwiskoPanienskie;C;30;Osobowe;NazwiskoPanienskie",
        "Wyksztalcenie;C;1;Osobowe;Wyksztalcenie",
        // Blood groups such as "AB+" need more than one character.
        "GrupaKrwi;C;5;Medyczne;GrupaKrwi",       "Firma;C;3;Ubezpieczenia;Firma",
        "Oddzial;C;30;Ubezpieczenia;Oddzial",     "Legitymacja;C;30;Ubezpieczenia;Legitymacja",
    };
    // These fields share type and group, so only name and size are listed. The loop below expands
    // the first pair to "Frm_nazwa;C;50;MiejscePracy;Frm_nazwa".
    const std::pair<const char*, int> work[] = {{"Frm_nazwa", 50}, {"Frm_NIP", 20},    {"Frm_NIP_TYP", 1},
                                                {"Frm_KodPoczt", 6}, {"Frm_Miejsc", 30}, {"Frm_ulica", 30},
                                                {"Frm_dom", 10},    {"Frm_lokal", 10},  {"Frm_telefon", 30},
                                                {"Zawod", 30},      {"Narazenia", 30}};
    for (const auto& [name, size] : work)
        s.push_back(std::string(name) + ";C;" + IntToStr(size) + ";MiejscePracy;" + name);
    for (const char* side : {"LG", "LD", "PG", "PD"})
        for (int i = 1; i <= 8; ++i) {
            const std::string n = std::string(side) + "_" + IntToStr(i);
            s.push_back(n + ";C;3;Stomatologia;" + n);
        }
    for (const char* side : {"LG", "LD", "PG", "PD"})
        for (const char* r : {"I", "II", "III", "IV", "V"}) {
            const std::string n = std::string(side) + "_" + r;
            s.push_back(n + ";C;3;Stomatologia;" + n);
        }
    // The remarks field differs from the other entries in having type U and size 0 instead of type
    // C with a length.
    s.push_back("Uzebienie_Uwagi;U;0;Stomatologia;Uzebienie_Uwagi");
    return s;
}

// The list is built on the first call and the same object is returned afterwards, so the reference
// stays valid and callers must not expect a fresh copy. Size is a length for the string fields and
// 0 for the integer, boolean and date ones. WyliczPolaPacjenta addresses the fields by these names
// as plain text, so the compiler will not notice a name changed in one place only.
const std::vector<PatientCalcField>& PatientCalcFields()
{
    using T = TFieldType;
    static const std::vector<PatientCalcField> fields = {
        {"NazwImie", T::ftString, 50},          {"NazwImieZgon", T::ftString, 70},
        {"PoprawnyPesel", T::ftString, 1},      {"Adres", T::ftString, 100},
        {"AdresKoresp", T::ftString, 80},       {"AdresUlDomLokal", T::ftString, 60},
        {"NazwImieAdres", T::ftString, 150},    {"AdresMsz", T::ftString, 80},
        {"OpisUrodzenia", T::ftString, 60},     {"OpisWlasciciela", T::ftString, 100},
        {"Wiek", T::ftInteger, 0},              {"NazwiskoImieWiek", T::ftString, 60},
        {"NazwiskoImieRecepta", T::ftString, 60}, {"DeklaracjaLekarzaOpis", T::ftString, 100},
        {"DeklaracjaPielegniarkiOpis", T::ftString, 100}, {"DeklaracjaPoloznejOpis", T::ftString, 100},
        {"DeklaracjaSzkolaOpis", T::ftString, 100}, {"DeklaracjaLekarzaData", T::ftDateTime, 0},
        {"DeklaracjaPielegniarkiData", T::ftDateTime, 0}, {"DeklaracjaPoloznejData", T::ftDateTime, 0},
        {"DeklaracjaSzkolaData", T::ftDateTime, 0}, {"OpisUbezpieczyciela", T::ftString, 120},
        {"PeselUbezpieczyciela", T::ftString, 11}, {"DataUrUbezpieczyciela", T::ftDateTime, 0},
        {"TypDowoduUbezpieczyciela", T::ftString, 1}, {"DowodUbezpieczyciela", T::ftString, 20},
        {"NazwiskoUbezpieczyciela", T::ftString, 50}, {"ImieUbezpieczyciela", T::ftString, 20},
        {"UbezpMiejscowosc", T::ftString, 40},  {"UbezpUlica", T::ftString, 25},
        {"UbezpDom", T::ftString, 10},          {"UbezpLokal", T::ftString, 5},
        {"UbezpKodPoczt", T::ftString, 6},      {"UbezpTelefon", T::ftString, 30},
        {"SaUwagiDeklaracji", T::ftBoolean, 0}, {"OdrzuconeDeklaracje", T::ftBoolean, 0},
        {"NieaktywnyOpiekun", T::ftBoolean, 0}, {"SaPakiety", T::ftBoolean, 0},
        {"AdrKodTeryt_opis", T::ftString, 60},  {"MszKodTeryt_opis", T::ftString, 60},
        {"iLoginKlucz", T::ftString, 30},       {"iLoginHaslo", T::ftString, 30},
        {"iLoginHasloDod", T::ftString, 30},    {"TelefonyZWykazu", T::ftString, 50},
        {"OpisZglaszajacego", T::ftString, 100}, {"Opis_cwu", T::ftString, 50},
        {"OpisZmarly", T::ftString, 20},        {"IloscDeklaracji", T::ftInteger, 0},
        {"wPOZ", T::ftString, 4},               {"DataZgonuText", T::ftString, 10},
        {"PeselNazwImieAdres", T::ftString, 150}, {"OpisAP_KOLCE", T::ftString, 100},
        {"OpisAP_DILO", T::ftString, 100},      {"PlecM", T::ftString, 1},
        {"PlecK", T::ftString, 1},              {"PlecN", T::ftString, 1},
        {"Gmina", T::ftString, 30},             {"NazwImieAdresTel", T::ftString, 200},
        {"NazwImieWiekAdresTel", T::ftString, 200}, {"BrakEWUS", T::ftString, 1},
        {"Czlonek", T::ftString, 15},           {"DataZgonu_doKarty", T::ftString, 60},
        {"DataUrodzenia_doKarty", T::ftString, 60}, {"Plec_doKarty", T::ftString, 1},
        {"Plec_doKarty_opis", T::ftString, 10}, {"Zl_na_kiedy", T::ftDateTime, 0},
        {"Zl_na_kiedy_bez_godz", T::ftDateTime, 0}, {"Zl_na_kiedy_godz", T::ftDateTime, 0},
        {"ZK_nazwa", T::ftString, 60},          {"OS_Nazwisko", T::ftString, 60},
        {"OS_Imie", T::ftString, 50},           {"SzczNazwa", T::ftString, 100},
    };
    return fields;
}

// Each line reads calculated name, equals sign, then the source fields split by semicolons.
// "Deklaracje" is not a field of PatientCalcFields: it is a name for a group, and
// WyliczPolaPacjenta passes it to CanCalculate before it has the declaration fields filled. A step
// that starts to read another source field needs its line here looked at as well.
std::vector<std::string> PatientCalcDependency()
{
    return {"NazwImie=NAZWISKO;IMIE",
            "Adres=ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL",
            "AdresMsz=MSZMIEJSCOWOSC;MSZULICA;MSZDOM;MSZLOKAL",
            "NazwImieAdres=NAZWISKO;IMIE;ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL",
            "PoprawnyPesel=PESEL",
            "OpisUbezpieczyciela=Ubezpieczyciel",
            "Wiek=DataUrodzenia",
            "Deklaracje=Klucz",
            "AdrKodTeryt_opis=AdrKodTeryt",
            "MszKodTeryt_opis=MszKodTeryt",
            "TelefonyZWykazu=klucz",
            "OpisZglaszajacego=zglaszajacy",
            "Opis_cwu=TEST_CWU;DATA_CWU"};
}

// Joins the current numbers into one short text, in the order given. A pair counts as current
// unless its second part is exactly "N", so a blank mark is kept. An empty list, or one with only
// "N" marks, gives an empty text.
std::string PhoneSummary(const std::vector<std::pair<std::string, std::string>>& numbersAndAktualny)
{
    std::string summary;
    for (const auto& [numer, aktualny] : numbersAndAktualny) {
        if (aktualny == "N")
            continue;
        // The length is tested before a number is added, so the limit stops further additions but
        // never cuts a number. With numbers of 11 characters the text grows to 11, then 24, then
        // 37, and the fourth is left out because 37 is not below 28.
        if (summary.empty())
            summary = numer;
        else if (CharCount(summary) < 28)
            summary += ", " + numer;
    }
    return summary;
}

// Fills the calculated fields of one patient record in numbered steps whose order matters: name
// and address are worked out first and reused in later texts, and the last step reads a field
// written by step 12. Formats may be null, and steps that need another helper from the context are
// skipped without it. All queries share c.Query, so each step closes it before the next one runs
// its own.
void WyliczPolaPacjenta(TQelFields& f, const PatientCalcContext& c)
{
    const std::string dateFormat = DateFormat(c.Formats);
    // Zero stands for a record without a key. The portal login, the declaration fields and the
    // phone list test for a key above zero before they use it.
    const std::int64_t klucz = f.FindField("KLUCZ") ? f.FieldByName("KLUCZ").AsInteger() : 0;
    // A day given in the context takes precedence over the system date, so that ages can be worked
    // out for a chosen day; zero means that none was given.
    const TDateTime today = c.Today != 0 ? c.Today : Today();

    // 1-2
    const std::string nazwImie = NazwiskoImieZPol(f);
    Set(f, "NazwImie", nazwImie);
    // A question mark flags a number that fails the check, and an empty text means it passed. The
    // number is trimmed first, so padding spaces do not make it fail.
    if (Wanted(f, "PoprawnyPesel"))
        Set(f, "PoprawnyPesel", PoprawnyPesel(Trim(f.TextOf("PESEL")), false) ? "" : "?");

    // 3-5
    const std::string adres = AdresZPol(f);
    // Either of the two fields brings in all four address texts. AdresKoresp and AdresUlDomLokal
    // are not tested themselves, so they are refreshed only together with Adres or AdresMsz.
    if (Wanted(f, "Adres") || Wanted(f, "AdresMsz")) {
        const std::string adresMsz = AdresZamieszkaniaZPol(f);
        Set(f, "Adres", adres);
        Set(f, "AdresMsz", adresMsz);
        // The second address wins when it is filled in; otherwise the first one serves for
        // correspondence too.
        Set(f, "AdresKoresp", adresMsz.empty() ? adres : adresMsz);
        Set(f, "AdresUlDomLokal", UlicaDomLokalZPol(f));
    }
    const std::string nazwImieAdres = JoinStrings({nazwImie, adres}, ", ");
    Set(f, "NazwImieAdres", nazwImieAdres);
    Set(f, "PeselNazwImieAdres", f.TextOf("PESEL") + " " + nazwImieAdres);

    // 6-7
    const TDateTime urodzenie = f.DateOf("DATAURODZENIA");
    Set(f, "OpisUrodzenia",
        Trim(f.TextOf("MIEJSCEURODZ")) + " " + (urodzenie > 0 ? FormatDateTime(dateFormat, urodzenie) : ""));
    const TDateTime zgon = f.DateOf("DATAZGONU");
    // A date of zero means that no death is recorded. Both branches write the same five fields, so
    // none of them keeps a text from an earlier calculation.
    if (zgon > 0) {
        const std::string data = FormatDateTime(dateFormat, zgon);
        const std::string opisZmarly = " (zm. " + data + ") ";
        Set(f, "DataZgonuText", data);
        Set(f, "OpisZmarly", opisZmarly);
        Set(f, "NazwImieZgon", nazwImie + opisZmarly);
        int y, m, d, h, n, s, ms;
        DecodeDateTime(zgon, y, m, d, h, n, s, ms);
        // The card text has fixed widths: four digits for the year and two for the other parts.
        // Day 5, month 3, 7:09 gives "dzień 05 miesiąc 03 godzina 07 minuta 09" after the year.
        Set(f, "DataZgonu_doKarty", "rok " + PadLeftTo(IntToStr(y), 4, '0') + " dzień " + TwoDigits(d) +
                                        " miesiąc " + TwoDigits(m) + " godzina " + TwoDigits(h) + " minuta " +
                                        TwoDigits(n));
        int uy = 0, um = 0, ud = 0;
        if (urodzenie > 0)
            DecodeDate(urodzenie, uy, um, ud);
        // The birth date in card form is filled only for a deceased patient. The parts decoded
        // above stay zero without a birth date, which is why the text is left empty then instead
        // of showing zeros.
        Set(f, "DataUrodzenia_doKarty", urodzenie > 0 ? "rok " + PadLeftTo(IntToStr(uy), 4, '0') + " dzień " +
                                                            TwoDigits(ud) + " miesiąc " + TwoDigits(um)
                                                      : std::string());
    } else {
        Set(f, "NazwImieZgon", nazwImie);
        for (const char* name : {"DataZgonuText", "OpisZmarly", "DataZgonu_doKarty", "DataUrodzenia_doKarty"})
            Set(f, name, "");
    }

    // 8
    if (StateKey(f, "STAN", "CZYNSZE")) {
        const std::string wlasciciele = f.TextOf("NAZWISKA_WLASCICIELI");
        // Without any owner names the patient's own name is shown.
        Set(f, "OpisWlasciciela", wlasciciele.empty() ? nazwImie : wlasciciele);
        if (c.Services)
            Set(f, "Czlonek", c.Services->MembershipNumber(klucz));
    }

    // 9: the default portal password is never shown: a password anyone can
    // work out from a record key is no password.
    if (!StateKey(f, "STAN", "SZUKANIE") && (StateKey(f, "PRAWA", "IPACJENT") || StateKey(f, "PRAWA", "IPACJENTEXP"))) {
        Set(f, "iLoginKlucz", c.Identifiers && klucz > 0 ? c.Identifiers->IdentWithCheckDigit(klucz) : "");
        const std::string haslo = f.TextOf("IHASLO");
        // The blocked marker has to be tested first, because it is also a non-empty value and
        // would otherwise be reported as a declared password. Only a status text reaches the
        // calculated field, not the content of IHASLO.
        if (haslo == "!!!!!!!!!")
            Set(f, "iLoginHaslo", "Hasło zablokowane");
        else if (!haslo.empty())
            Set(f, "iLoginHaslo", "Hasło zadeklarowano");
        else
            Set(f, "iLoginHaslo", "Hasło niezadeklarowane");
        Set(f, "iLoginHasloDod", "");
    }

    if (StateKey(f, "STAN", "MEDYCZNE")) {
        // 10
        if (Wanted(f, "OpisUbezpieczyciela") && c.Query) {
            const std::int64_t ubezp = f.FindField("UBEZPIECZYCIEL") ? f.FieldByName("UBEZPIECZYCIEL").AsInteger() : 0;
            static const char* const kCleared[] = {
                "OpisUbezpieczyciela", "PeselUbezpieczyciela", "TypDowoduUbezpieczyciela", "DowodUbezpieczyciela",
                "NazwiskoUbezpieczyciela", "ImieUbezpieczyciela", "UbezpMiejscowosc", "UbezpUlica", "UbezpDom",
                "UbezpLokal", "UbezpKodPoczt", "UbezpTelefon"};
            // All insurer fields are emptied before the lookup. A patient without an insurer key,
            // or with a key that finds no record, therefore ends with blanks and not with the data
            // of another person. The date is cleared separately because it is not a text.
            for (const char* name : kCleared)
                Set(f, name, "");
            SetDate(f, "DataUrUbezpieczyciela", 0);
            if (ubezp > 0) {
                // The insurer is another row of the same patient table, found by its key. The key
                // is bound as a parameter and not written into the statement.
                c.Query->QuickExecSQL("SELECT * FROM Pacjenci WHERE klucz = ?", std::string(), {Variant(ubezp)});
                if (!c.Query->IsEmpty()) {
                    auto q = [&](const char* n) { return c.Query->FieldByName(n).AsString(); };
                    Set(f, "OpisUbezpieczyciela", Trim(q("NAZWISKO")) + " " + Trim(q("IMIE")));
                    Set(f, "PeselUbezpieczyciela", q("PESEL"));
                    SetDate(f, "DataUrUbezpieczyciela", c.Query->FieldByName("DATAURODZENIA").AsDateTime());
                    Set(f, "TypDowoduUbezpieczyciela", q("TYPDOWODU"));
                    Set(f, "DowodUbezpieczyciela", q("DOWOD"));
                    Set(f, "NazwiskoUbezpieczyciela", q("NAZWISKO"));
                    Set(f, "ImieUbezpieczyciela", q("IMIE"));
                    Set(f, "UbezpMiejscowosc", q("ADRMIEJSCOWOSC"));
                    Set(f, "UbezpUlica", q("ADRULICA"));
                    Set(f, "UbezpDom", q("ADRDOM"));
                    Set(f, "UbezpLokal", q("ADRLOKAL"));
                    Set(f, "UbezpKodPoczt", q("ADRKODPOCZTOWY"));
                    Set(f, "UbezpTelefon", q("ADRTELEFON"));
                }
                // Closed even when no row was found, since the next step runs its own statement on
                // the same query object.
                c.Query->Close();
            }
        }
        // 11
        if (Wanted(f, "OpisZglaszajacego") && c.Query) {
            const std::int64_t zgl = f.FindField("ZGLASZAJACY") ? f.FieldByName("ZGLASZAJACY").AsInteger() : 0;
            // Stays empty without a key or a matching record, and is written in either case, so an
            // earlier description is replaced.
            std::string opis;
            if (zgl > 0) {
                c.Query->QuickExecSQL("SELECT imie, drugieimie, nazwisko FROM pacjenci WHERE klucz = ?", std::string(),
                                      {Variant(zgl)});
                if (!c.Query->IsEmpty())
                    opis = Trim(c.Query->FieldByName("NAZWISKO").AsString()) + " " +
                           Trim(c.Query->FieldByName("IMIE").AsString()) + " " +
                           Trim(c.Query->FieldByName("DRUGIEIMIE").AsString());
                c.Query->Close();
            }
            Set(f, "OpisZglaszajacego", opis);
        }
        // 12
        if (urodzenie > 0) {
            int miesiace = 0, lata = 0;
            WiekLataIMiesiace(miesiace, lata, urodzenie, today);
            // Leaves only the months beyond full years, a value below 12, as the prescription text
            // writes them as twelfths. A total of 63 months, for example, would leave 3.
            miesiace %= 12;
            if (TQelField* w = f.FindField("Wiek"))
                w->SetAsInteger(lata);
            Set(f, "NazwiskoImieWiek", nazwImie + ", lat " + IntToStr(lata));
            std::string recepta = nazwImie;
            // Months of life are shown to children only, after their years.
            if (lata < 18 || (lata == 18 && miesiace == 0)) {
                recepta += ", lat " + IntToStr(lata);
                if (miesiace > 0)
                    recepta += " + " + IntToStr(miesiace) + "/12";
            }
            Set(f, "NazwiskoImieRecepta", recepta);
        } else {
            if (TQelField* w = f.FindField("Wiek"))
                w->Clear();
            Set(f, "NazwiskoImieWiek", nazwImie);
            Set(f, "NazwiskoImieRecepta", nazwImie);
        }
        // 13
        const std::string plec = f.TextOf("PLEC");
        Set(f, "PlecM", plec == "M" ? "X" : "");
        Set(f, "PlecK", plec == "K" ? "X" : "");
        // Takes every value other than M and K, including a blank one, so exactly one of the three
        // boxes gets an X. The two card fields below stay empty for the same values.
        Set(f, "PlecN", plec != "M" && plec != "K" ? "X" : "");
        Set(f, "Plec_doKarty", plec == "M" ? "1" : plec == "K" ? "2" : "");
        Set(f, "Plec_doKarty_opis", plec == "M" ? "Mężczyzna" : plec == "K" ? "Kobieta" : "");
        // 14
        if (c.Territorial) {
            const std::string adrKod = Trim(f.TextOf("ADRKODTERYT"));
            if (f.FindField("Gmina")) {
                const std::string opis = c.Territorial->OpisKoduTer(adrKod);
                // The part after the last comma is taken as the commune. In "A, B, C" the last
                // separator is at position 4, and skipping its two characters leaves "C". A
                // description without a separator gives an empty text.
                const auto comma = opis.rfind(", ");
                Set(f, "Gmina", comma == std::string::npos ? std::string() : opis.substr(comma + 2));
            }
            if (Wanted(f, "AdrKodTeryt_opis"))
                Set(f, "AdrKodTeryt_opis", c.Territorial->OpisKoduTer(adrKod));
            if (Wanted(f, "MszKodTeryt_opis"))
                Set(f, "MszKodTeryt_opis", c.Territorial->OpisKoduTer(Trim(f.TextOf("MSZKODTERYT"))));
        }
        // 15
        const std::string test = f.TextOf("TEST_CWU");
        if (Wanted(f, "Opis_cwu")) {
            // A check result is shown with its date and time. Without one, the text tells apart a
            // patient who has no PESEL from one who simply has not been checked.
            if (!test.empty())
                Set(f, "Opis_cwu", FormatDateTime(DateTimeFormat(c.Formats), f.DateOf("DATA_CWU")) + " : " +
                                       OpisStatusuEWUS(test, ""));
            else
                Set(f, "Opis_cwu", Trim(f.TextOf("PESEL")).empty() ? "Brak Pesel" : "Weryfikacja nie była wykonywana");
        }
        // Only status "11" removes the question mark. A statement by the patient or guardian, any
        // error and a missing check all leave it set.
        Set(f, "BrakEWUS", test != "11" ? "?" : "");
        // 16
        if (!StateKey(f, "CALCULATE", "MOBILE")) {
            const std::string dtf = DateTimeFormat(c.Formats);
            Set(f, "OpisAP_KOLCE", f.TextOf("W_AP_KOLCE") == "T"
                                       ? "Wpisany(-a) do kolejek centralnych, ostatnia zmiana z " +
                                             FormatDateTime(dtf, f.DateOf("DATA_AP_KOLCE"))
                                       : "");
            Set(f, "OpisAP_DILO", f.TextOf("W_AP_DILO") == "T"
                                      ? "Wpisany(-a) do kolejki onkologicznej, ostatnia zmiana z " +
                                            FormatDateTime(dtf, f.DateOf("DATA_AP_DILO"))
                                      : "");
        }
        // 17
        if (klucz > 0 && c.Variables && c.Variables->ReadAsBoolean("Firma", "POZ", false) &&
            f.CanCalculate("Deklaracje") && c.Services)
            c.Services->FillDeclarationFields(f, klucz);
    }

    // 18
    std::string telefony = f.TextOf("TelefonyZWykazu");
    if (Wanted(f, "TelefonyZWykazu")) {
        telefony.clear();
        if (klucz > 0 && c.Query) {
            // The test for NULL is needed because in SQL a comparison of NULL with 'N' is not
            // true, and rows with no mark would drop out. PhoneSummary treats a blank mark as
            // current in the same way.
            c.Query->QuickExecSQL(std::vector<std::string>{"SELECT telefon FROM Telefony", "WHERE",
                                   "  typDotyczy = 'C' AND dotyczy = ? AND", "  (aktualny IS NULL OR aktualny <> 'N')"},
                                  std::string(), {Variant(klucz)});
            for (c.Query->First(); !c.Query->Eof(); c.Query->Next())
                AppendWithSeparator(telefony, ", ", Trim(c.Query->FieldByName("TELEFON").AsString()));
            c.Query->Close();
        }
        Set(f, "TelefonyZWykazu", telefony);
    }
    Set(f, "NazwImieAdresTel", JoinStrings({nazwImieAdres, telefony}, " tel. "));
    // Reads NazwiskoImieWiek back from the record, so this must stay after step 12, which writes
    // it. That step runs only in the MEDYCZNE state; otherwise the text uses whatever the field
    // holds.
    Set(f, "NazwImieWiekAdresTel",
        JoinStrings({JoinStrings({f.TextOf("NazwiskoImieWiek"), adres}, ", "), telefony}, " tel. "));
}

// Turns an insurance check status into words. The number is used only for the two statement codes:
// "OSW" with number 12 gives "oświadczenie pacjenta nr 12", and without a number the ending is
// dropped. Any unlisted status, an empty one included, is reported as an undefined error, so
// callers test for an empty status first if they want another text.
std::string OpisStatusuEWUS(const std::string& status, const std::string& numer)
{
    std::string text;
    if (status == "11")
        text = "ubezpieczenie potwierdzone";
    else if (status == "10")
        text = "brak ubezpieczenia";
    else if (status == "0")
        text = "brak w wykazie ubezpieczonych";
    else if (status == "-1")
        text = "nieaktualny PESEL";
    else if (status == "OSW" || status == "OSO")
        text = std::string(status == "OSW" ? "oświadczenie pacjenta" : "oświadczenie opiekuna") +
               (numer.empty() ? "" : " nr " + numer);
    else
        text = "nieokreślony błąd";
    return text;
}

} // namespace qel
