/*
 * Holds the datasets of the waiting lists and fills them from stored XML reports and from their
 * confirmations. Zdefiniuj builds the columns and attaches the handlers, so later appends and
 * posts pass through the calculated fields and, for lists and schedule, through the unit check in
 * KolejkiBeforePost. A report is loaded first, with rows marked as unconfirmed; a confirmation
 * then finds those rows by unit code and procedure and replaces the text. Rows with unreadable
 * numbers are dropped and reported in Problemy, while a document of the wrong kind raises an
 * error.
 */
#include "dKolejkiOczekujacych.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelNumbers.h"
#include "QelOpenData.h"
#include "QelProgram.h"
#include "QelText.h"
#include "ZapytanieSystemu.h"
#include "dKomunikacjaNFZ.h"
#include "dSystem.h"
#include "lox_6_1_7.h"
#include "lxz_6_1_7.h"
#include "lxz_7_1_7.h"

#include <cmath>
#include <utility>
#include <vector>

namespace qel {

namespace {

// One column of a dataset as the tables below list it; the size matters for text columns and stays
// 0 elsewhere.
struct Pole {
    const char* nazwa;
    TFieldType typ;
    int rozmiar = 0;
    TFieldKind rodzaj = TFieldKind::fkData;
};

constexpr TFieldType S = TFieldType::ftString;
constexpr TFieldType I = TFieldType::ftInteger;
constexpr TFieldType DT = TFieldType::ftDateTime;
constexpr TFieldType D = TFieldType::ftDate;
constexpr TFieldType B = TFieldType::ftBoolean;
constexpr TFieldKind C = TFieldKind::fkCalculated;

// The unit columns every dataset starts with.
const std::vector<Pole> kJednostka = {
    {"ZAKLAD", I}, {"SYMBOL", S, 15}, {"NAZWA", S, 100}, {"NRJEDNOSTKI", S, 15}, {"KOD_ODDZ_NFZ", S, 16},
};

// The column marked C is calculated: KolejkiCalcFields fills it from KATEGORIA, so nothing should
// write to it while a row is loaded.
const std::vector<Pole> kKolejki = {
    {"DATA_OCENY", DT},         {"WERSJA", I},           {"KATEGORIA", S, 1},        {"ILOSC_OSOB_CALK", I},
    {"CZAS_OCZEK_SZAC", I},     {"CZAS_OCZEK_RZECZ", I}, {"PROCEDURA", I},           {"NAZWAPROCEDURY", S, 200},
    {"CZAS_OCZEKIWANIA", DT},   {"PROGRAMOWO", B},       {"CZAS_RZECZYWISTY", DT},   {"CZAS_RZECZYWISTY_MC", I},
    {"OBSLUZENI", I},           {"IL_OS_WYKONANO_MC", I}, {"IL_OS_SKRESLONO_MC", I}, {"KodBadaniaNFZ", S, 15},
    {"KODPROCEDURY", S, 15},    {"OPISPOTWIERDZENIA", S, 250}, {"MinOdstepKolejki", I}, {"Il_ZmianTerminu", I},
    {"swiad_dla_dzieci", S, 1}, {"OpisKategorii", S, 25, C},
};

// The names must agree with those written by WczytajOsobe and WykazOsobDopisz, since both reach
// the fields by text. DATAPLAN and DATASKRESLENIA are plain dates, whereas DATAWPISU keeps the
// time. The six columns at the end are worked out from the others.
const std::vector<Pole> kOsoby = {
    {"PROCEDURA", I},
    {"WERSJA", I},
    {"DATA_OCENY", DT},
    {"PESEL", S, 11},
    {"TYPDOWODU", S, 1},
    {"DOWOD", S, 11},
    {"IMIE", S, 30},
    {"DRUGIEIMIE", S, 30},
    {"NAZWISKO", S, 60},
    {"KODPOCZTOWY", S, 10},
    {"KodTeryt", S, 7},
    {"PANSTWO", S, 40},
    {"MIEJSCOWOSC", S, 40},
    {"ULICA", S, 50},
    {"NRDOMU", S, 10},
    {"NRLOKALU", S, 10},
    {"TELEFON", S, 40},
    {"KATEGORIA", S, 1},
    {"NUMERLISTY", I},
    {"ROZPOZNANIE", S, 60},
    {"DATAWPISU", DT},
    {"OPERATOR", S, 30},
    {"DATAPLAN", D},
    {"DOKLADNOSCPLANU", S, 1},
    {"PRZYCZYNAZMIANY", S, 200},
    {"DATASKRESLENIA", D},
    {"KODSKRESLENIA", S, 2},
    {"KodBadaniaNFZ", S, 15},
    {"KODPROCEDURY", S, 15},
    {"RODZAJWYKAZU", S, 1},
    {"OPIEKUNPESEL", S, 11},
    {"OPIEKUNTYPDOWODU", S, 1},
    {"OPIEKUNDOWOD", S, 11},
    {"PrzyczynaRezygnacjiInna", S, 2},
    {"PrzyczynaRezygnacjiOpis", S, 1000},
    {"OperowanaStrona", S, 1},
    {"Przywrocenie", S, 1},
    {"onkologia_karta", S, 20},
    {"onkologia_etap", S, 20},
    {"przeniesienie", I},
    {"ZmianaTerminuKod", S, 2},
    {"ZmianaTerminuOpis", S, 200},
    {"OpisSkreslenia", S, 500, C},
    {"OpisDokladnosci", S, 10, C},
    {"OpisKategorii", S, 25, C},
    {"OpiekunOpisTypDowodu", S, 25, C},
    {"OpisTypDowodu", S, 25, C},
    {"DniOczekiwania", I, 0, C},
};

// OPISPOTWIERDZENIA, KODPROCEDURY and the unit code are also in the lists' columns, which lets one
// confirmation routine serve both datasets.
const std::vector<Pole> kTerminy = {
    {"DATA_OCENY", DT},        {"WERSJA", I},           {"KATEGORIA", S, 1},          {"KodBadaniaNFZ", S, 15},
    {"PROCEDURA", I},          {"KODPROCEDURY", S, 15}, {"NAZWAPROCEDURY", S, 200},   {"TERMIN", DT},
    {"OPISPOTWIERDZENIA", S, 250}, {"swiad_dla_dzieci", S, 1}, {"OpisKategorii", S, 25, C},
};

// The category is called KATEGORIA_SB here and has its own set of codes, so this dataset gets a
// separate calculation handler.
const std::vector<Pole> kHarmonogram = {
    {"PROCEDURA", I},      {"KATEGORIA_SB", S, 1},  {"LB_WPISANYCH", I},      {"LB_SKRESLONYCH", I},
    {"LB_SKRESLONYCH_WYK", I}, {"KodBadaniaNFZ", S, 15}, {"DATA_OCENY", DT}, {"OpisKategorii", S, 40, C},
};

// The unit columns go in first, ahead of the dataset's own, and the field definitions must exist
// before Zdefiniuj sets an index or a display format on them.
void Definiuj(TQelClientDataSet& ds, const char* nazwa, const std::vector<Pole>& pola)
{
    ds.Name = nazwa;
    ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    ds.QelCalcMode = TQelCalcMode::qelcmOnBoth;
    for (const Pole& p : kJednostka)
        ds.AddField(p.nazwa, p.typ, p.rozmiar, p.rodzaj);
    for (const Pole& p : pola)
        ds.AddField(p.nazwa, p.typ, p.rozmiar, p.rodzaj);
}

bool Edytowany(const TQelClientDataSet& ds)
{
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

std::string Tekst(const Variant& v) { return v.IsNull() ? std::string() : Trim(v.AsString()); }

// ---- reading a report -------------------------------------------------------

// An attribute as text; absent: empty.
std::string Atr(TXMLNode* n, const char* nazwa) { return n && n->HasAttribute(nazwa) ? n->GetAttribute(nazwa) : ""; }

// A child read by name; absent: null (nothing is made).
TXMLNode* Dziecko(TXMLNode* n, const char* nazwa)
{
    // A missing parent gives a missing child, so a lookup through an optional element needs no
    // test of its own; Atr accepts the null in turn.
    if (!n)
        return nullptr;
    for (TXMLNode* c : n->ChildElements())
        if (c->LocalName() == nazwa)
            return c;
    return nullptr;
}

// A number of a report that is not one, or out of range for its field.
struct BlednaLiczba : Error {
    using Error::Error;
};

// A whole number of a report; empty: 0; anything that is not a number
// within the range raises the row's problem.
std::int64_t Liczba(TXMLNode* n, const char* nazwa, std::int64_t max = 2147483647)
{
    const std::string t = Trim(Atr(n, nazwa));
    if (t.empty())
        return 0;
    std::int64_t v = 0;
    for (char c : t) {
        // The limit is tested before the multiplication, so v cannot overflow. With the default
        // max and v = 214748364, a 7 passes because (max - 7) / 10 is 214748364, but an 8 gives
        // 214748363 and raises. A minus sign is not a digit and raises too.
        if (c < '0' || c > '9' || v > (max - (c - '0')) / 10)
            throw BlednaLiczba("Niepoprawna wartość " + std::string(nazwa) + " = \"" + t + "\"");
        v = v * 10 + (c - '0');
    }
    return v;
}

// A date of a report ("yyyy-mm-dd", optionally with the time after "T" or a
// blank); empty or unreadable: 0.
TDateTime Data(const std::string& tekst)
{
    const std::string t = Trim(tekst);
    if (t.empty())
        return 0;
    // The first ten characters decide the date; a bad or missing time later on leaves that date
    // standing at midnight.
    TDateTime d = TextToDate(t.substr(0, 10));
    // Sixteen characters are needed for hours and minutes: "2024-03-05T14:30" has 14 at position
    // 11 and 30 at 14, which adds 52200 / 86400 of a day. Seconds are read from 19 characters on
    // and count as 0 before that.
    if (d != 0 && t.size() >= 16 && (t[10] == 'T' || t[10] == ' ')) {
        auto dwie = [&](std::size_t i) {
            return i + 1 < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) &&
                           std::isdigit(static_cast<unsigned char>(t[i + 1]))
                       ? (t[i] - '0') * 10 + (t[i + 1] - '0')
                       : -1;
        };
        const int h = dwie(11), m = dwie(14), s = t.size() >= 19 ? dwie(17) : 0;
        if (h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60)
            d += (h * 3600 + m * 60 + s) / 86400.0;
    }
    return d;
}

// An empty value clears the field to null, so an earlier value in the row does not survive.
void UstawTekst(TQelClientDataSet& ds, const char* pole, const std::string& v)
{
    if (v.empty())
        ds.FieldByName(pole).Clear();
    else
        ds.FieldByName(pole).SetAsString(v);
}

// The unit's NFZ code as the report gives it: a 64-bit whole number written
// as decimal text ("0001234" is "1234"); empty stays empty.
std::string KodJednostki(TXMLNode* lista)
{
    const std::string t = Trim(Atr(lista, "nfz:id-tech-kom-org"));
    if (t.empty())
        return {};
    // Going through a number drops leading zeros, so the text can be matched with kod_oddz_nfz in
    // Zaklady. A code with other characters raises BlednaLiczba, which the callers catch for the
    // row.
    return std::to_string(Liczba(lista, "nfz:id-tech-kom-org", INT64_MAX));
}

// A unit code of a confirmation compared with a row's as numbers; an
// unreadable code matches nothing.
bool TenSamKod(const std::string& a, const std::string& b)
{
    auto liczba = [](const std::string& s, std::int64_t& v) {
        const std::string t = Trim(s);
        // Eighteen digits always fit into 64 bits, so the loop needs no overflow test. "0001234"
        // and "1234" match, while two empty codes do not.
        if (t.empty() || t.size() > 18)
            return false;
        v = 0;
        for (char c : t) {
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + (c - '0');
        }
        return true;
    };
    std::int64_t x = 0, y = 0;
    return liczba(a, x) && liczba(b, y) && x == y;
}

// The confirmation text of a list entry: the descriptions of its problems
// joined with "; ", "Lista poprawna" without any.
std::string TekstPotwierdzenia(TXMLNode* wpis, bool tylkoPierwszy)
{
    std::vector<TXMLNode*> dzieci = wpis->ChildElements();
    if (dzieci.empty())
        return "Lista poprawna";
    // The first problem stands for the whole entry here, even if its description is empty.
    if (tylkoPierwszy)
        return Atr(dzieci.front(), "opis");
    std::string tekst;
    for (TXMLNode* p : dzieci) {
        const std::string opis = Atr(p, "opis");
        // A separator is added only between texts that are not blank: "A", "" and "B" give "A; B".
        if (!Trim(tekst).empty() && !Trim(opis).empty())
            tekst += "; ";
        tekst += opis;
    }
    return tekst;
}

} // namespace

std::string OpisKategoriiKolejki(const std::string& k)
{
    if (k == "1")
        return "Przypadek stabilny";
    if (k == "2")
        return "Przypadek pilny";
    // An unknown or missing category gives a visible marker instead of an empty cell.
    return "Przypadek ???";
}

std::string OpisDokladnosciPlanu(const std::string& d)
{
    if (d == "1")
        return "Dzień";
    if (d == "2")
        return "Tydzień";
    return "Dokładność ???";
}

std::string OpisTypuDowodu(const std::string& typ, const std::string& numer)
{
    // A type without a number describes no document, so nothing is shown for it.
    if (Trim(numer).empty())
        return {};
    if (typ == "1")
        return "Dowód";
    if (typ == "2")
        return "Paszport";
    if (typ == "3")
        return "Nr ident do koordynacji";
    return {};
}

std::string OpisKategoriiPrzyjecia(const std::string& k)
{
    static const std::vector<std::pair<const char*, const char*>> opisy = {
        {"1", "przyjęty na bieżąco"},   {"2", "oczekujący "},
        {"3", "oczekujący DILO"},       {"4", "prawo poza kolejnością"},
        {"5", "przyjęty w stanie nagłym"}, {"6", "kontynuujący leczenie"},
    };
    for (const auto& [kod, opis] : opisy)
        if (k == kod)
            return opis;
    return "Przypadek ???";
}

// An unknown code shows the marker only when there is a removal date; an entry still waiting, with
// neither code nor date, gets an empty text. Code "4" has no entry in the table, so with a date it
// gives the marker.
std::string OpisSkresleniaZListy(const std::string& kod, TDateTime data)
{
    static const std::vector<std::pair<const char*, const char*>> opisy = {
        {"1", "Wykonanie świadczenia przez danego świadczeniodawcę"},
        {"2", "Powiadomienie przez osobę wpisaną na listę oczekujących o rezygnacji"},
        {"3", "Zaprzestanie wykonywania świadczenia danego rodzaju przez danego świadczeniodawcę"},
        {"5", "Przeniesienie osoby wpisanej na listę oczekujących na inną listę oczekujących u danego "
              "świadczeniodawcy"},
        {"6", "Zgon osoby wpisanej na listę oczekujących"},
        {"7", "Potwierdzona przez Fundusz informacja, że osoba znajduje się na liście oczekujących na to samo "
              "świadczenie u innego świadczeniodawcy"},
        {"8", "Niezgłoszenie się osoby wpisanej na listę oczekujących"},
        {"9", "Inna przyczyna"},
        {"10", "Brak dostarczonego skierowania"},
    };
    for (const auto& [k, opis] : opisy)
        if (kod == k)
            return opis;
    return data > 0 ? "Przyczyna skreślenia ???" : std::string();
}

int DniOczekiwaniaNaLiscie(TDateTime wpis, TDateTime skreslenie)
{
    // No removal date means the wait has not ended; -1 tells this apart from 0, a removal on the
    // day of entry.
    if (skreslenie <= 0)
        return -1;
    // Both moments are cut to whole days first, so calendar days are counted: entry on 1 March at
    // 23:00 and removal on 4 March at 08:00 give 3.
    return static_cast<int>(std::floor(skreslenie) - std::floor(wpis));
}

TdmKolejkiOczekujacych::TdmKolejkiOczekujacych(TdmSystem& system)
    : system_(system), FdmKomunikacjaNFZ(std::make_unique<TdmKomunikacjaNFZ>(system))
{
    prvKolejkiNFZMiesiecznie = system_.NewProvider();
    // Without a running program ProgramVariables keeps its default state.
    if (TQelProgram* program = TQelProgram::Current())
        ProgramVariables = program->ProgramVariables();
    // Comes last because the handlers it attaches use this object and its provider.
    Zdefiniuj();
}

TdmKolejkiOczekujacych::~TdmKolejkiOczekujacych()
{
    // The dataset is closed and let go of the provider before the provider is freed, otherwise it
    // would keep a pointer to a freed object.
    KolejkiNFZMiesiecznie.Close();
    KolejkiNFZMiesiecznie.SetProvider(nullptr);
    system_.FreeProvider(prvKolejkiNFZMiesiecznie);
}

// Runs once from the constructor. The handlers capture this, so the datasets must not be used
// after the object is gone.
void TdmKolejkiOczekujacych::Zdefiniuj()
{
    Definiuj(Kolejki, "Kolejki", kKolejki);
    Definiuj(KolejkiWykazOsob, "KolejkiWykazOsob", kOsoby);
    Definiuj(KolejkiWolneTerminy, "KolejkiWolneTerminy", kTerminy);
    Definiuj(HarmonogramPrzyjec, "HarmonogramPrzyjec", kHarmonogram);
    // The index puts rows in order of unit, procedure and category, whatever order they are
    // appended in. OPISPOTWIERDZENIA is not part of it, so writing a confirmation does not move a
    // row.
    KolejkiWykazOsob.SetIndexFieldNames("NRJEDNOSTKI;KODPROCEDURY;KodBadaniaNFZ;KATEGORIA;PESEL");
    KolejkiWolneTerminy.SetIndexFieldNames("NRJEDNOSTKI;KODPROCEDURY;KodBadaniaNFZ;KATEGORIA");
    // The program's date format on the dates of the lists and the persons.
    for (const char* pole : {"DATA_OCENY", "CZAS_OCZEKIWANIA", "CZAS_RZECZYWISTY"})
        Kolejki.FieldDefByName(pole).DisplayFormat = LocaleDateFormat();
    for (const char* pole : {"DATA_OCENY", "DATAWPISU", "DATAPLAN", "DATASKRESLENIA"})
        KolejkiWykazOsob.FieldDefByName(pole).DisplayFormat = LocaleDateFormat();

    // One handler serves three datasets with different columns, which is why it asks for each
    // target column before filling it.
    for (TQelClientDataSet* ds : {&Kolejki, &KolejkiWykazOsob, &KolejkiWolneTerminy})
        ds->OnCalcFields = [this](TQelFields& f) { KolejkiCalcFields(f); };
    HarmonogramPrzyjec.OnCalcFields = [](TQelFields& f) {
        f.FieldByName("OpisKategorii").SetAsString(OpisKategoriiPrzyjecia(f.TextOf("KATEGORIA_SB")));
    };
    // The first insert creates the dataset by itself. The persons and the free dates get no such
    // handler here, so they have to be opened before a row is appended.
    Kolejki.BeforeInsert = [](TQelClientDataSet& ds) { OtworzDoDopisania(ds); };
    HarmonogramPrzyjec.BeforeInsert = [](TQelClientDataSet& ds) { OtworzDoDopisania(ds); };
    // The flag passed on tells the lists (false) from the schedule (true), because the two have
    // different counters to fill.
    Kolejki.BeforePost = [this](TQelClientDataSet& ds) { KolejkiBeforePost(ds, false); };
    HarmonogramPrzyjec.BeforePost = [this](TQelClientDataSet& ds) { KolejkiBeforePost(ds, true); };

    KolejkiNFZMiesiecznie.Name = "KolejkiNFZMiesiecznie";
    KolejkiNFZMiesiecznie.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    // Attaches the provider on each opening, so the dataset can also be opened without going
    // through KolejkiMiesieczneOtworz.
    KolejkiNFZMiesiecznie.BeforeOpen = [this](TQelClientDataSet& ds) { ds.SetProvider(prvKolejkiNFZMiesiecznie); };
}

void TdmKolejkiOczekujacych::OtworzDoDopisania(TQelClientDataSet& ds)
{
    // Creating an open dataset again would cost its rows, so an active one is left alone.
    if (ds.Active())
        return;
    ds.CreateDataSet();
    // Appended rows are plain data here, with no change log to keep beside them.
    ds.SetLogChanges(false);
}

// Each description is filled only where the dataset has the column; FieldByName is for columns
// that must exist, FindField for those that may be missing.
void TdmKolejkiOczekujacych::KolejkiCalcFields(TQelFields& f)
{
    if (f.FindField("OpisKategorii"))
        f.FieldByName("OpisKategorii").SetAsString(OpisKategoriiKolejki(f.TextOf("KATEGORIA")));
    if (f.FindField("OpisDokladnosci"))
        f.FieldByName("OpisDokladnosci").SetAsString(OpisDokladnosciPlanu(f.TextOf("DOKLADNOSCPLANU")));
    if (f.FindField("OpisTypDowodu"))
        f.FieldByName("OpisTypDowodu").SetAsString(OpisTypuDowodu(f.TextOf("TYPDOWODU"), f.TextOf("DOWOD")));
    if (f.FindField("OpiekunOpisTypDowodu"))
        f.FieldByName("OpiekunOpisTypDowodu")
            .SetAsString(OpisTypuDowodu(f.TextOf("OPIEKUNTYPDOWODU"), f.TextOf("OPIEKUNDOWOD")));
    // DATASKRESLENIA belongs to the persons alone, so it is read only after one of the columns
    // that depend on it has been found.
    if (f.FindField("OpisSkreslenia") || f.FindField("DniOczekiwania")) {
        TQelField& skr = f.FieldByName("DATASKRESLENIA");
        const TDateTime skreslenie = skr.IsNull() ? 0 : skr.AsDateTime();
        if (f.FindField("OpisSkreslenia"))
            f.FieldByName("OpisSkreslenia").SetAsString(OpisSkresleniaZListy(Trim(f.TextOf("KODSKRESLENIA")), skreslenie));
        if (f.FindField("DniOczekiwania")) {
            TQelField& wpis = f.FieldByName("DATAWPISU");
            // Without a removal date the column stays empty, so the -1 of DniOczekiwaniaNaLiscie
            // does not show up in the list.
            if (skreslenie > 0)
                f.FieldByName("DniOczekiwania")
                    .SetAsInteger(DniOczekiwaniaNaLiscie(wpis.IsNull() ? 0 : wpis.AsDateTime(), skreslenie));
        }
    }
}

// Ties the row to a unit before it is stored and fills the gaps in its numbers. With
// FWCzasieOdczytu set, missing codes or an unknown unit are accepted and the row keeps the unit
// values it has; otherwise each of them raises an error and the post does not go through.
void TdmKolejkiOczekujacych::KolejkiBeforePost(TQelClientDataSet& ds, bool harmonogram)
{
    const std::string nr = TrimmedTextIfPresent(ds, "NRJEDNOSTKI");
    const std::string symbol = TrimmedTextIfPresent(ds, "SYMBOL");
    const std::string kod = TrimmedTextIfPresent(ds, "KOD_ODDZ_NFZ");
    if (!FWCzasieOdczytu) {
        if (nr.empty())
            throw Error("Brak części VII kodu resortowego jednostki");
        if (symbol.empty())
            throw Error("Brak części VIII kodu resortowego jednostki");
        if (kod.empty())
            throw Error("Brak numeru NFZ dla jednostki");
    }
    std::vector<std::vector<Variant>> wiersze;
    {
        ZapytanieSystemu q(system_);
        // All three codes have to agree, and the first match is taken. Its key and name overwrite
        // what the row held, so ZAKLAD and NAZWA follow the codes and not the other way round.
        wiersze = q.Wiersze("SELECT klucz, nazwa FROM Zaklady WHERE symbol = ? AND NrJednostki = ? AND "
                            "kod_oddz_nfz = ?",
                            {Variant(symbol), Variant(nr), Variant(kod)});
    }
    // No row and a null key both become 0, which means the unit was not found.
    const std::int64_t klucz = wiersze.empty() || wiersze[0][0].IsNull() ? 0 : wiersze[0][0].AsInteger();
    if (klucz > 0) {
        ds.FieldByName("ZAKLAD").SetAsInteger(klucz);
        ds.FieldByName("NAZWA").SetAsString(Tekst(wiersze[0][1]));
    } else if (!FWCzasieOdczytu) {
        throw Error("Brak jednostki o podanym kodzie resortowych (cz. VII i VIII) i nr NFZ");
    }
    // Only null is replaced, so a number that was entered or loaded stays.
    auto zero = [&ds](const char* pole) {
        if (ds.FieldByName(pole).IsNull())
            ds.FieldByName(pole).SetAsInteger(0);
    };
    // The schedule has to leave here: it has no OBSLUZENI or KATEGORIA column, and FieldByName
    // below expects them.
    if (harmonogram) {
        for (const char* pole : {"LB_WPISANYCH", "LB_SKRESLONYCH", "LB_SKRESLONYCH_WYK"})
            zero(pole);
        return;
    }
    for (const char* pole : {"OBSLUZENI", "ILOSC_OSOB_CALK", "CZAS_OCZEK_RZECZ", "IL_OS_WYKONANO_MC",
                             "IL_OS_SKRESLONO_MC"})
        zero(pole);
    // A row without a category is stored as "1", the stable case.
    if (ds.FieldByName("KATEGORIA").IsNull() || ds.FieldByName("KATEGORIA").AsString().empty())
        ds.FieldByName("KATEGORIA").SetAsString("1");
    // A missing rating date becomes the last day of the month being reported: year 2024 and month
    // 2 give 1 March 2024 - 1 = 29 February. An unusable year or month leaves the field empty.
    if (ds.FieldByName("DATA_OCENY").IsNull() && OpenDataObject) {
        const int rok = static_cast<int>(OpenDataObject->IntOf("Rok"));
        const int miesiac = static_cast<int>(OpenDataObject->IntOf("miesiac"));
        if (rok > 0 && miesiac >= 1 && miesiac <= 12)
            ds.FieldByName("DATA_OCENY")
                .SetAsDateTime(miesiac == 12 ? EncodeDate(rok + 1, 1, 1) - 1 : EncodeDate(rok, miesiac + 1, 1) - 1);
    }
}

void TdmKolejkiOczekujacych::KolejkiMiesieczneOtworz(int ARok, int AMiesiac)
{
    // The dataset may still show another month, so it is closed before the new query runs.
    KolejkiNFZMiesiecznie.Close();
    KolejkiNFZMiesiecznie.SetProvider(prvKolejkiNFZMiesiecznie);
    // The values stand in the order in which the names appear in the text: first rok, then
    // Miesiac.
    KolejkiNFZMiesiecznie.QuickExecSQL(
        std::vector<std::string>{"SELECT * FROM KolejkiNFZMiesiecznie", "WHERE rok = :rok AND Miesiac = :miesiac"}, {},
        {Variant(ARok), Variant(AMiesiac)});
}

void TdmKolejkiOczekujacych::KolejkiZamknij()
{
    for (TQelClientDataSet* ds : {&Kolejki, &KolejkiWykazOsob, &HarmonogramPrzyjec, &KolejkiWolneTerminy}) {
        if (!ds->Active())
            continue;
        // An unfinished row is dropped first, so that emptying the dataset does not have to deal
        // with a pending edit.
        if (Edytowany(*ds))
            ds->Cancel();
        // The rows go but the dataset is not closed, so anything bound to it keeps its columns.
        ds->EmptyDataSet();
    }
}

// ---- the stored report ------------------------------------------------------

void TdmKolejkiOczekujacych::KolejkiOtworzZXML(const std::string& xml)
{
    Problemy.clear();
    // The old rows are gone before the document is checked, so a report that cannot be read leaves
    // the datasets empty and not with the previous content.
    KolejkiZamknij();
    for (TQelClientDataSet* ds : {&Kolejki, &KolejkiWykazOsob, &KolejkiWolneTerminy}) {
        OtworzDoDopisania(*ds);
        // Set again because OtworzDoDopisania returns early for a dataset that is already open.
        ds->SetLogChanges(false);
    }
    // The guarded load (no DTD, no entities, size cap); a declaration
    // however it is written.
    auto* root = lox_6_1_7::LoadStoredReport(FdmKomunikacjaNFZ->XMLDoc, xml);
    if (!root)
        throw Error("Niepoprawny komunikat kolejek oczekujących");
    // Parts with other names are passed over without a message.
    for (TXMLNode* czesc : root->ChildElements()) {
        if (czesc->LocalName() == "spraw-l-oczek") {
            for (TXMLNode* lista : czesc->ChildElements())
                WczytajListe(lista);
        } else if (czesc->LocalName() == "spraw-l-termin") {
            for (TXMLNode* lista : czesc->ChildElements())
                WczytajTerminy(lista);
        }
    }
    for (TQelClientDataSet* ds : {&Kolejki, &KolejkiWykazOsob, &KolejkiWolneTerminy})
        ds->First();
}

namespace {

// The columns a row takes from its list.
struct DaneListy {
    std::string kodRes7, kod, kodProc;
    // Tells a missing attribute from an empty one: missing leaves KODPROCEDURY untouched, empty
    // clears it.
    bool jestKodProc = false;
    TDateTime dataOceny = 0;
    std::int64_t wersja = 0;
};

// Can raise BlednaLiczba from the unit code or the version, so it is called inside the try of the
// row being built.
DaneListy Lista(TXMLNode* lista, bool zDataOceny)
{
    DaneListy d;
    d.kodRes7 = Atr(lista, "kod-res-7");
    d.kod = KodJednostki(lista);
    d.jestKodProc = lista->HasAttribute("kod-proc");
    d.kodProc = Atr(lista, "kod-proc");
    // The free dates carry their date on a different element, so their caller asks for none here.
    if (zDataOceny)
        d.dataOceny = Data(Atr(lista, "data-oceny"));
    d.wersja = Liczba(lista, "wersja");
    return d;
}

void WpiszListe(TQelClientDataSet& ds, const DaneListy& d)
{
    UstawTekst(ds, "NRJEDNOSTKI", d.kodRes7);
    UstawTekst(ds, "KOD_ODDZ_NFZ", d.kod);
    ds.FieldByName("WERSJA").SetAsInteger(d.wersja);
    if (d.jestKodProc)
        UstawTekst(ds, "KODPROCEDURY", d.kodProc);
}

std::string OpisListy(TXMLNode* lista)
{
    return "Lista " + Trim(Atr(lista, "kod-res-7")) + " / " + Trim(Atr(lista, "nfz:id-tech-kom-org")) + " / " +
           Trim(Atr(lista, "kod-proc"));
}

} // namespace

// Makes one row of Kolejki for each category and one of KolejkiWykazOsob for each person,
// repeating the data of the list in every row. The two halves are independent: a list may hold
// either, both or none.
void TdmKolejkiOczekujacych::WczytajListe(TXMLNode* lista)
{
    if (TXMLNode* stat = Dziecko(lista, "stat-listy-oczek")) {
        for (TXMLNode* kat : stat->ChildElements()) {
            Kolejki.Append();
            try {
                // Read again for each category because a bad number in the list itself then drops
                // each row with its own entry in Problemy, and the loop can still go on.
                const DaneListy d = Lista(lista, true);
                WpiszListe(Kolejki, d);
                Kolejki.FieldByName("DATA_OCENY").SetAsDateTime(d.dataOceny);
                UstawTekst(Kolejki, "KATEGORIA", Atr(kat, "kod-kateg"));
                Kolejki.FieldByName("ILOSC_OSOB_CALK").SetAsInteger(Liczba(kat, "lb-oczekuj"));
                Kolejki.FieldByName("CZAS_OCZEK_RZECZ").SetAsInteger(Liczba(kat, "rzecz-czas-oczek"));
                Kolejki.FieldByName("IL_OS_SKRESLONO_MC").SetAsInteger(Liczba(kat, "lb-skreslonych-msc"));
                Kolejki.FieldByName("IL_OS_WYKONANO_MC").SetAsInteger(Liczba(kat, "lb-skreslonych-msc-wyk-s"));
                Kolejki.FieldByName("OBSLUZENI").SetAsInteger(Liczba(kat, "lb-skreslonych-pol-wyk-s"));
            } catch (const BlednaLiczba& e) {
                // The appended row is still pending and must be cancelled before the next Append,
                // or the half-filled row could be stored.
                Kolejki.Cancel();
                Problemy.push_back(OpisListy(lista) + ": " + e.what());
                continue;
            }
            std::vector<std::vector<Variant>> w;
            {
                ZapytanieSystemu q(system_);
                // Unit symbol and number come from the program's own units by NFZ code, so the
                // number taken from the report by WpiszListe is replaced. With several units under
                // one code the first returned is used.
                w = q.Wiersze("SELECT symbol, NrJednostki FROM Zaklady WHERE kod_oddz_nfz = ?",
                              {Variant(TrimmedTextIfPresent(Kolejki, "KOD_ODDZ_NFZ"))});
            }
            const std::string symbol = w.empty() ? std::string() : Tekst(w[0][0]);
            const std::string nr = w.empty() ? std::string() : Tekst(w[0][1]);
            Kolejki.FieldByName("SYMBOL").SetAsString(symbol.empty() ? "0000" : symbol);
            Kolejki.FieldByName("NRJEDNOSTKI").SetAsString(nr.empty() ? "000" : nr);
            Kolejki.FieldByName("OPISPOTWIERDZENIA").SetAsString("Lista niepotwierdzona");
            Kolejki.Post();
        }
    }
    if (TXMLNode* osoby = Dziecko(lista, "lista-osob")) {
        for (TXMLNode* osoba : osoby->ChildElements()) {
            KolejkiWykazOsob.Append();
            try {
                // Persons keep the unit number given in the report; there is no look-up for them.
                const DaneListy d = Lista(lista, true);
                WpiszListe(KolejkiWykazOsob, d);
                KolejkiWykazOsob.FieldByName("DATA_OCENY").SetAsDateTime(d.dataOceny);
                WczytajOsobe(osoba);
            } catch (const BlednaLiczba& e) {
                KolejkiWykazOsob.Cancel();
                Problemy.push_back(OpisListy(lista) + ": " + e.what());
                continue;
            }
            KolejkiWykazOsob.Post();
        }
    }
}

// Fills the row the caller has just appended and neither posts nor cancels it. A bad list position
// raises BlednaLiczba, and the caller then drops the whole person.
void TdmKolejkiOczekujacych::WczytajOsobe(TXMLNode* osoba)
{
    TQelClientDataSet& o = KolejkiWykazOsob;
    // The identity starts empty for every person.
    std::string id, typDowodu, dowod;
    TXMLNode* ident = Dziecko(osoba, "ident-pacj");
    // Without an owner mark the identity is taken as the patient's own.
    const std::string wlasciciel = ident && ident->HasAttribute("typ-osoby") ? Atr(ident, "typ-osoby") : "P";
    const std::string typId = Atr(ident, "typ-id");
    const std::string idOsoby = Atr(ident, "id-osoby");
    if (typId == "P") {
        id = idOsoby;
    } else if (typId == "T" || typId == "D" || typId == "R") {
        // The report's letters become the codes that OpisTypuDowodu knows: "T" gives "2"
        // (passport), "D" gives "1" (identity card) and "R" gives "3". For "P" the value is the
        // personal number and both document fields stay empty.
        typDowodu = typId == "T" ? "2" : typId == "D" ? "1" : "3";
        dowod = idOsoby;
    }
    const bool pacjent = wlasciciel == "P";
    // One identity is written, either to the patient's columns or to the OPIEKUN ones; the other
    // set stays as appended.
    UstawTekst(o, pacjent ? "PESEL" : "OPIEKUNPESEL", id);
    UstawTekst(o, pacjent ? "TYPDOWODU" : "OPIEKUNTYPDOWODU", typDowodu);
    UstawTekst(o, pacjent ? "DOWOD" : "OPIEKUNDOWOD", dowod);

    TXMLNode* dane = Dziecko(osoba, "dane-osob");
    // Needs no test for a missing dane-osob, as Atr gives empty text for null and the field is
    // cleared.
    UstawTekst(o, "IMIE", Atr(dane, "imie"));
    if (dane && dane->HasAttribute("imie2"))
        UstawTekst(o, "DRUGIEIMIE", Atr(dane, "imie2"));
    UstawTekst(o, "NAZWISKO", Atr(dane, "nazwisko"));
    // The first address and the first contact.
    if (TXMLNode* adres = Dziecko(osoba, "adres")) {
        UstawTekst(o, "KODPOCZTOWY", Atr(adres, "kod-pocztowy"));
        UstawTekst(o, "PANSTWO", Atr(adres, "panstwo"));
        UstawTekst(o, "MIEJSCOWOSC", Atr(adres, "miejscowosc"));
        UstawTekst(o, "ULICA", Atr(adres, "ulica"));
        UstawTekst(o, "NRDOMU", Atr(adres, "nr-domu"));
        UstawTekst(o, "NRLOKALU", Atr(adres, "nr-lok"));
    }
    if (TXMLNode* kontakt = Dziecko(osoba, "kontakt"))
        UstawTekst(o, "TELEFON", Atr(kontakt, "nr-tel"));

    TXMLNode* lista = Dziecko(osoba, "lista");
    UstawTekst(o, "KATEGORIA", Atr(lista, "kategoria"));
    if (!lista)
        return;
    // If an entry has several removals, the last one read stays in the row.
    auto skreslenia = [&o](TXMLNode* wpis) {
        for (TXMLNode* s : wpis->ChildElements())
            if (s->LocalName() == "skreslenie") {
                o.FieldByName("DATASKRESLENIA").SetAsDateTime(Data(Atr(s, "data-skresl")));
                UstawTekst(o, "KODSKRESLENIA", Atr(s, "kod-skresl"));
            }
    };
    // Only "lista-w" has a position, a diagnosis and a planned date; other kinds of entry give
    // just the day of entry. Several entries write to the same row, so a later one replaces the
    // values of an earlier one.
    for (TXMLNode* wpis : lista->ChildElements()) {
        if (wpis->LocalName() == "lista-w") {
            o.FieldByName("NUMERLISTY").SetAsInteger(Liczba(wpis, "nr-na-liscie"));
            UstawTekst(o, "ROZPOZNANIE", Atr(wpis, "rozpoznanie"));
            TXMLNode* termin = Dziecko(wpis, "termin");
            o.FieldByName("DATAWPISU").SetAsDateTime(Data(Atr(termin, "mom-zapisu")));
            UstawTekst(o, "OPERATOR", Atr(termin, "operator"));
            o.FieldByName("DATAPLAN").SetAsDateTime(Data(Atr(termin, "data-plan")));
            UstawTekst(o, "DOKLADNOSCPLANU", Atr(termin, "doklad-plan"));
            UstawTekst(o, "PRZYCZYNAZMIANY", Atr(termin, "przycz-zmiany"));
        } else {
            o.FieldByName("DATAWPISU").SetAsDateTime(Data(Atr(Dziecko(wpis, "termin"), "data")));
        }
        skreslenia(wpis);
    }
}

// Makes one row for each category with a free date; a list without the "lista-termin" element adds
// nothing.
void TdmKolejkiOczekujacych::WczytajTerminy(TXMLNode* lista)
{
    TXMLNode* terminy = Dziecko(lista, "lista-termin");
    if (!terminy)
        return;
    TQelClientDataSet& t = KolejkiWolneTerminy;
    for (TXMLNode* kat : terminy->ChildElements()) {
        t.Append();
        try {
            WpiszListe(t, Lista(lista, false));
        } catch (const BlednaLiczba& e) {
            t.Cancel();
            Problemy.push_back(OpisListy(lista) + ": " + e.what());
            continue;
        }
        // The date of preparation belongs to the enclosing element, so the rows of one list share
        // it.
        t.FieldByName("DATA_OCENY").SetAsDateTime(Data(Atr(terminy, "data-przygotowania")));
        UstawTekst(t, "KATEGORIA", Atr(kat, "kod-kateg"));
        t.FieldByName("TERMIN").SetAsDateTime(Data(Atr(kat, "termin")));
        std::vector<std::vector<Variant>> w;
        {
            ZapytanieSystemu q(system_);
            w = q.Wiersze("SELECT symbol, NrJednostki, nazwa FROM Zaklady WHERE kod_oddz_nfz = ?",
                          {Variant(TrimmedTextIfPresent(t, "KOD_ODDZ_NFZ"))});
        }
        const std::string symbol = w.empty() ? std::string() : Tekst(w[0][0]);
        const std::string nr = w.empty() ? std::string() : Tekst(w[0][1]);
        t.FieldByName("SYMBOL").SetAsString(symbol.empty() ? "0000" : symbol);
        t.FieldByName("NRJEDNOSTKI").SetAsString(nr.empty() ? "000" : nr);
        // The name is set here because this dataset has no BeforePost handler to fill it in,
        // unlike Kolejki.
        if (!w.empty())
            UstawTekst(t, "NAZWA", Tekst(w[0][2]));
        t.FieldByName("OPISPOTWIERDZENIA").SetAsString("Lista niepotwierdzona");
        t.Post();
    }
}

// ---- the confirmations ------------------------------------------------------

void TdmKolejkiOczekujacych::UstawPotwierdzenie(TQelClientDataSet& ds, const std::string& kod,
                                                const std::string& kodProc, const std::string& tekst)
{
    if (!ds.Active())
        return;
    // Every category row of the list, not only the first.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // The unit code is compared as a number and the procedure as trimmed text. Two empty
        // procedure codes match, so a confirmation without a procedure reaches the rows without
        // one.
        if (!TenSamKod(ds.FieldByName("KOD_ODDZ_NFZ").AsString(), kod) ||
            Trim(ds.FieldByName("KODPROCEDURY").AsString()) != Trim(kodProc))
            continue;
        ds.Edit();
        UstawTekst(ds, "OPISPOTWIERDZENIA", tekst);
        // For Kolejki this runs KolejkiBeforePost again, so the unit of the row is checked anew
        // with every confirmation.
        ds.Post();
    }
    ds.First();
}

// For a problem with the whole message, which names no list: the text replaces that of every row,
// including rows confirmed before.
void TdmKolejkiOczekujacych::UstawWszystkim(TQelClientDataSet& ds, const std::string& tekst)
{
    if (!ds.Active())
        return;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        UstawTekst(ds, "OPISPOTWIERDZENIA", tekst);
        ds.Post();
    }
    ds.First();
}

void TdmKolejkiOczekujacych::PotwierdzenieOtworz(const std::string& xml)
{
    // A document of its own, so the report held in XMLDoc is not overwritten.
    TXMLDocument& doc = FdmKomunikacjaNFZ->XMLDocZestaw;
    doc.LoadFromXML(xml);
    auto* root = lxz_6_1_7::GetKomunikatPotwKolejki_6_1_7(doc);
    if (!root)
        throw Error("Niepoprawne potwierdzenie kolejek oczekujących");
    for (TXMLNode* czesc : root->ChildElements()) {
        const std::string nazwa = czesc->LocalName();
        // The three names differ in reach: the first two update the lists and the free dates,
        // "potw-danych-spraw-l-termin" the free dates alone. Under "potw-danych" only the first
        // problem of an entry is shown, under the others all are joined.
        if (nazwa == "potw-danych-spraw-l-oczek" || nazwa == "potw-danych" || nazwa == "potw-danych-spraw-l-termin") {
            for (TXMLNode* wpis : czesc->ChildElements()) {
                const std::string tekst = TekstPotwierdzenia(wpis, nazwa == "potw-danych");
                const std::string kod = Atr(wpis, "nfz:id-tech-kom-org");
                const std::string kodProc = Atr(wpis, "kod-proc");
                if (nazwa != "potw-danych-spraw-l-termin")
                    UstawPotwierdzenie(Kolejki, kod, kodProc, tekst);
                UstawPotwierdzenie(KolejkiWolneTerminy, kod, kodProc, tekst);
            }
        } else if (nazwa == "problem") {
            UstawWszystkim(Kolejki, Atr(czesc, "opis"));
            UstawWszystkim(KolejkiWolneTerminy, Atr(czesc, "opis"));
        }
    }
}

// Version 7 has a single element for lists and free dates, so each entry is offered to both
// datasets, and the one without a matching row stays unchanged. Unlike "potw-danych" in the older
// reader, it joins all problems of an entry.
void TdmKolejkiOczekujacych::Potwierdzenie_7_1_7Otworz(const std::string& xml)
{
    TXMLDocument& doc = FdmKomunikacjaNFZ->XMLDocZestaw;
    doc.LoadFromXML(xml);
    auto* root = lxz_7_1_7::GetPotwKolejek_7_1_7(doc);
    if (!root)
        throw Error("Niepoprawne potwierdzenie kolejek oczekujących");
    for (TXMLNode* czesc : root->ChildElements()) {
        if (czesc->LocalName() == "potw-danych") {
            // Several entries for the same unit and procedure are applied in turn, so the text of
            // the last one stays.
            for (TXMLNode* wpis : czesc->ChildElements()) {
                const std::string tekst = TekstPotwierdzenia(wpis, false);
                const std::string kod = Atr(wpis, "nfz:id-tech-kom-org");
                const std::string kodProc = Atr(wpis, "kod-proc");
                UstawPotwierdzenie(Kolejki, kod, kodProc, tekst);
                UstawPotwierdzenie(KolejkiWolneTerminy, kod, kodProc, tekst);
            }
        } else if (czesc->LocalName() == "problem") {
            UstawWszystkim(Kolejki, Atr(czesc, "opis"));
            UstawWszystkim(KolejkiWolneTerminy, Atr(czesc, "opis"));
        }
    }
}

// Loads the document just to read its version; the chosen method then loads the same text again
// and checks the kind of message itself.
void TdmKolejkiOczekujacych::PotwierdzenieWgWersjiOtworz(const std::string& xml)
{
    TXMLDocument& doc = FdmKomunikacjaNFZ->XMLDocZestaw;
    doc.LoadFromXML(xml);
    long long wersja = 0;
    TXMLNode* komunikat = doc.HasDocumentElement() ? doc.DocumentElement() : nullptr;
    // A missing root, or a version that is not a whole number, counts as 0 and goes to the older
    // reader, which raises its error if the message is not one it knows.
    if (!komunikat || !TryParseInteger(Atr(komunikat, "wersja"), wersja))
        wersja = 0;
    // "6" goes to the first reader, "7" and any higher number to the second.
    if (wersja < 7)
        PotwierdzenieOtworz(xml);
    else
        Potwierdzenie_7_1_7Otworz(xml);
}

} // namespace qel
