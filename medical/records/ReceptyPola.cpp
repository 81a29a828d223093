// Calculated fields, status texts and list statements of prescriptions.
#include "ReceptyPola.h"

#include "PodmiotyNazwy.h"
#include "QelCalcFields.h"
#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelIdentyfikatory.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelText.h"
#include "RegisterSupport.h"
#include "dPacjenci.h"

#include <cmath>

namespace qel {

namespace {

using calc::Set;
using calc::SetVariant;
using calc::StateKey;
using calc::OpenRow;

// Trimmed text of a field. The comparisons with one-letter codes such as "T", "A" or "S" go
// through it, so padding blanks around a stored value don't matter.
std::string Txt(TQelFields& f, const std::string& name)
{
    return Trim(f.TextOf(name));
}

// The locale's date format stands in twice: when the context has no Formats list, and as the
// default when the list has no DateFormat entry.
std::string DateFormat(const ReceptyCalcContext& c)
{
    return c.Formats ? c.Formats->ReadAsString("Display", "DateFormat", LocaleDateFormat()) : LocaleDateFormat();
}

// Gives a string of exactly width digits: other characters are dropped, a longer number keeps its
// last digits and a shorter one gets zeros on the left. With width 8, "12/345" becomes "00012345";
// with width 7, "123456789" becomes "3456789". The fixed width matters because the parts of the
// codes are joined without separators.
std::string Digits(const std::string& text, std::size_t width)
{
    std::string d;
    for (char ch : text)
        if (ch >= '0' && ch <= '9')
            d += ch;
    if (d.size() > width)
        d = d.substr(d.size() - width);
    return std::string(width - d.size(), '0') + d;
}

// Everything except "9", an empty type included, reads as "Rp".
std::string OpisTypu(TQelFields& f, const char* pole)
{
    return Txt(f, pole) == "9" ? "Rpw" : "Rp";
}

// The doctor's names; the specialities as the header shows them.
void Doctor(TQelFields& f, const ReceptyCalcContext& c, std::string* symbol)
{
    // Without a doctor key or a matching row nothing is set and *symbol keeps the caller's value.
    // The callers start with an empty string, and KodyWystawcy turns an empty symbol into empty
    // codes.
    const std::int64_t lekarz = f.IntOf("LEKARZ");
    if (lekarz <= 0 || !OpenRow(*c.Query, "SELECT NAZWISKO, IMIE, PESEL, SYMBOL, SPECJALNOSC, GRUPASPEC FROM OSOBY "
                                          "WHERE KLUCZ = ?",
                                {Variant(lekarz)}))
        return;
    TQelClientDataSet& q = *c.Query;
    // This one calculated field decides for the whole group of doctor fields. The symbol below is
    // handed back regardless, because the codes need it even when the names are not calculated.
    if (f.CanCalculate("OsobyNazwImie")) {
        Set(f, "OSOBYNAZWISKO", TrimmedText(q, "NAZWISKO"));
        Set(f, "OSOBYIMIE", TrimmedText(q, "IMIE"));
        Set(f, "OSOBYPESEL", TrimmedText(q, "PESEL"));
        Set(f, "OSOBYSYMBOL", TrimmedText(q, "SYMBOL"));
        Set(f, "OsobyNazwImie", TrimmedText(q, "NAZWISKO") + " " + TrimmedText(q, "IMIE"));
        std::string spec = TrimmedText(q, "SPECJALNOSC");
        const std::string grupa = TrimmedText(q, "GRUPASPEC");
        const std::string grupaOpis =
            grupa.empty() || !c.Params ? std::string() : Trim(c.Params->ReadAsString("WykazSpecjalnosci", grupa, ""));
        if (!grupaOpis.empty())
            spec += ", " + grupaOpis;
        Set(f, "OpisSpecjalnosci", spec);
    }
    if (symbol)
        *symbol = TrimmedText(q, "SYMBOL");
    // The context has one spare dataset for all lookups, so each helper reads what it needs and
    // closes it before the next statement is opened.
    q.Close();
}

// An empty result, for no firm or no row, fails the length test in KodyWystawcy, so the codes come
// out empty instead of being built from a partial number.
std::string Regon(const ReceptyCalcContext& c, std::int64_t firma)
{
    if (firma <= 0 || !OpenRow(*c.Query, "SELECT REGON FROM FIRMY WHERE KLUCZ = ?", {Variant(firma)}))
        return std::string();
    const std::string regon = TrimmedText(*c.Query, "REGON");
    c.Query->Close();
    return regon;
}

// Key of the installation's own firm; 0 when there is no Variables list or no entry, which Regon
// then answers with an empty text.
std::int64_t FirmaZmiennych(const ReceptyCalcContext& c)
{
    return c.Variables ? c.Variables->ReadAsInteger("Firma", "Klucz", 0) : 0;
}

// The unit's firm, else the installation's.
std::int64_t FirmaZakladu(const ReceptyCalcContext& c, std::int64_t zaklad, std::string* nazwa)
{
    // Two results from one row: the firm key is returned, and the unit's name goes to *nazwa if
    // the caller passed a pointer. The name is left untouched when no unit row is found.
    std::int64_t firma = 0;
    if (zaklad >= 1 && OpenRow(*c.Query, "SELECT NAZWA, FIRMA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(zaklad)})) {
        if (nazwa)
            *nazwa = TrimmedText(*c.Query, "NAZWA");
        DataSetField& f = c.Query->FieldByName("FIRMA");
        firma = f.IsNull() ? 0 : f.AsInteger();
        c.Query->Close();
    }
    // A null or non-positive firm on the unit row, like a missing row, falls back to the
    // installation's firm.
    return firma > 0 ? firma : FirmaZmiennych(c);
}

// Regon opens and closes the shared dataset itself, so the caller must have finished with it
// before calling. All three fields are written even when the codes are empty, which clears values
// left from an earlier calculation.
void Codes(TQelFields& f, const ReceptyCalcContext& c, std::int64_t firma, const std::string& symbol,
           TDateTime data)
{
    const KodyRecepty kody = KodyWystawcy(Regon(c, firma), symbol, data);
    Set(f, "KodWystawcy", kody.KodWystawcy);
    Set(f, "KodWystawcyKrotki", kody.KodWystawcyKrotki);
    Set(f, "KodLekarza", kody.KodLekarza);
}

// Drops the time of day, so that the bound parameter is midnight of that day.
Variant Day(TDateTime t)
{
    return Variant::FromDateTime(std::floor(t));
}

// Adds a half-open range that takes in the whole last day whatever time its rows carry. For od =
// doDnia = 45000.6 the bounds are >= 45000 and < 45001, where "<= 45000" would lose rows stamped
// later that day. The two parameters are pushed in the order of their question marks.
void DayRange(std::string& where, std::vector<Variant>& params, const std::string& column, TDateTime od,
              TDateTime doDnia)
{
    AddCondition(where, column + " >= ? AND " + column + " < ?");
    params.push_back(Day(od));
    params.push_back(Day(std::floor(doDnia) + 1));
}

// A condition the caller did not supply reads as 0, which the statements below mostly take as "not
// restricted". Note that for WarunkiReceptPacjenta 0 is itself a choice.
std::int64_t Int(const TQelOpenDataObject& w, const char* name)
{
    const TQelOpenDataField* f = w.FindField(name);
    return f ? f->AsInteger() : 0;
}

bool Bool(const TQelOpenDataObject& w, const char* name)
{
    const TQelOpenDataField* f = w.FindField(name);
    return f && f->AsBoolean();
}

// Missing and empty dates both come back as 0, the value the callers test for "no date".
TDateTime Date(const TQelOpenDataObject& w, const char* name)
{
    const TQelOpenDataField* f = w.FindField(name);
    return f && !f->IsEmpty() ? f->AsDateTime() : 0;
}

} // namespace

KodyRecepty KodyWystawcy(const std::string& regonText, const std::string& symbolLekarza, TDateTime data)
{
    KodyRecepty k;
    const std::string regon = Trim(regonText);
    // The codes have fixed positions for a nine-character REGON, so any other length gives no
    // codes at all, and neither does a blank symbol.
    if (regon.size() != 9 || Trim(symbolLekarza).empty())
        return k;
    // The parts are 1 + 9 + 3 + 8 + 8 = 29 characters. REGON 123456789, symbol 1234567 and 5 March
    // 2024 give "5" "123456789" "000" "01234567" "20240305".
    const std::string wystawca = "5" + regon + "000" + Digits(symbolLekarza, 8) + FormatDateTime("yyyymmdd", data);
    // The length is checked again because it also depends on the formatted date; if it differs,
    // the long code alone stays empty and the two others are still filled.
    if (wystawca.size() == 29)
        k.KodWystawcy = wystawca + CyfraKontrolnaRecepty(wystawca);
    const std::string krotki = "2" + regon + "000";
    k.KodWystawcyKrotki = krotki + CyfraKontrolnaRecepty(krotki);
    // The symbol takes seven digits here against eight in the long code, so symbol 1234567 gives
    // "301234567" before the check digit.
    const std::string lekarz = "30" + Digits(symbolLekarza, 7);
    k.KodLekarza = lekarz + CyfraKontrolnaRecepty(lekarz);
    return k;
}

// The check digit is computed on the trimmed number, the same text it is appended to. An empty
// number returns early so that a lone check digit is not shown.
std::string DokumentZKodem(const std::string& dokument)
{
    const std::string d = Trim(dokument);
    return d.empty() ? std::string() : d + CyfraKontrolnaRecepty(d);
}

std::string OpisReceptury(const std::string& receptura)
{
    const TQelParamList r(receptura);
    // A text without any of its sections is not a compounded-drug
    // description: nothing is shown for it.
    if (!r.IsSection("Dane") && !r.IsSection("Skladniki") && !r.IsSection("Podsumowanie") && !r.IsSection("Info"))
        return std::string();
    // The heading is written whenever one of the sections exists, even if "Dane" is missing; size
    // and unit are then empty.
    std::string opis = "Opakowanie " + Trim(r.ReadAsString("Dane", "WielkoscOpakowania", "")) + " " +
                       Trim(r.ReadAsString("Dane", "JednostkaMiary", ""));
    for (const std::string& line : SplitString(r.ReadAsMemo("Skladniki"), "\n")) {
        if (Trim(line).empty())
            continue;
        std::vector<std::string> pola = SplitString(line, "=");
        // Ingredient lines have the form name=amount=unit. Padding to three parts lets a line with
        // fewer "=" be indexed without reading past the end: "Woda=10=g" gives "- Woda : 10 g",
        // and "Woda" alone gives the name with an empty amount and unit. Parts after the third are
        // ignored.
        pola.resize(std::max<std::size_t>(pola.size(), 3));
        opis += "\n- " + Trim(pola[0]) + " : " + Trim(pola[1]) + " " + Trim(pola[2]);
    }
    // The memo reader has already dropped each line's leading mark.
    for (const char* section : {"Podsumowanie", "Info"})
        for (const std::string& line : SplitString(r.ReadAsMemo(section), "\n"))
            if (!line.empty())
                opis += "\n" + LeftChars(line, 250);
    return opis;
}

// An unset realisation date is 0, so the maximum falls back to the issue date. The term is 365
// days, not a calendar year: from 01-03-2023 it ends on 29-02-2024.
std::string RealizacjaDo(TDateTime wystawienie, TDateTime realizacja)
{
    return "Realizacja do " + FormatDateTime("dd-mm-yyyy", std::max(wystawienie, realizacja) + 365);
}

std::string UprawnieniaDodatkowe(const std::string& uprawnienia, const std::string& senior,
                                 const std::string& ciaza)
{
    const std::string u = Trim(uprawnienia), s = Trim(senior), c = Trim(ciaza);
    // "X" stands for no entitlement, so a mark replaces it, while any other code is kept behind
    // the mark. "X" with senior "S" gives "S"; "Z" with "S" gives "S Z". In both branches senior
    // is tested first, so it wins when both marks are set.
    if (u != "X") {
        if (s == "S")
            return "S " + u;
        if (c == "C")
            return "C " + u;
        return u;
    }
    if (s == "S")
        return "S";
    if (c == "C")
        return "C";
    return "X";
}

// Item 1, version 2, prescription 345 give "P1W2R345", 8 characters, with 14 zeros in front. A
// text of 22 characters or more is returned whole, since cutting it would lose part of a key.
std::string P1Numer(std::int64_t pozycja, std::int64_t wersja, std::int64_t recepta)
{
    const std::string t = "P" + std::to_string(pozycja) + "W" + std::to_string(wersja) + "R" + std::to_string(recepta);
    return t.size() >= 22 ? t : std::string(22 - t.size(), '0') + t;
}

// The four lists name the calculated fields that the matching Wylicz routines fill, so a field
// added to a routine needs its entry here under the same name. Each list is built on the first
// call and lives until the program ends, so the returned reference stays valid.
const std::vector<PoleWyliczaneRecepty>& PolaNumerowRecept()
{
    static const std::vector<PoleWyliczaneRecepty> p = {
        {"OpisTypu", 'S', 3},     {"OSOBYNAZWISKO", 'S', 50}, {"OSOBYIMIE", 'S', 20}, {"OSOBYPESEL", 'S', 11},
        {"OSOBYSYMBOL", 'S', 15}, {"OsobyNazwImie", 'S', 70}, {"Pula", 'F', 0},       {"Zajete", 'F', 0},
        {"Wolne", 'F', 0},        {"Wykorzystano", 'F', 0},   {"PulaZajeta", 'B', 0}, {"NazwaZakladu", 'S', 60}};
    return p;
}

// Some sizes go with limits in the calculation: Opis_cwu_rec is cut to 50 characters and P1_PIN to
// 4, and KodWystawcy holds 29 characters plus the check digit. Change both sides together.
const std::vector<PoleWyliczaneRecepty>& PolaNaglowkaRecepty()
{
    static const std::vector<PoleWyliczaneRecepty> p = {
        {"OSOBYNAZWISKO", 'S', 50},     {"OSOBYIMIE", 'S', 20},        {"OSOBYPESEL", 'S', 11},
        {"OSOBYSYMBOL", 'S', 15},       {"OsobyNazwImie", 'S', 70},    {"NazwaZakladu", 'S', 100},
        {"OpisSpecjalnosci", 'S', 100}, {"OpisTypu", 'S', 3},          {"OpisTypuDokumentu", 'S', 20},
        {"DokumentZKodem", 'S', 30},    {"KodWystawcy", 'S', 30},      {"KodWystawcyKrotki", 'S', 30},
        {"KodLekarza", 'S', 30},        {"Choroba", 'S', 6},           {"Senior", 'S', 1},
        {"Ciaza", 'S', 1},              {"Opis_cwu_rec", 'S', 50},     {"OpisDatyRealizacji", 'S', 15},
        {"OpisWydrukowania", 'S', 25},  {"OpisAnulowania", 'S', 20},   {"OpisAnulowania1", 'S', 1},
        {"OpisP1", 'S', 100},           {"P1_PIN", 'S', 4}};
    return p;
}

const std::vector<PoleWyliczaneRecepty>& PolaPozycjiRecepty()
{
    // The issue date is named apart from the header's column so that the
    // joined list can carry both.
    static const std::vector<PoleWyliczaneRecepty> p = {
        {"DATAWYSTAWIENIA", 'D', 0}, {"LP", 'I', 0},           {"OpisLp", 'S', 10},      {"OpisAnulowania1", 'S', 1},
        {"RealizacjaDo", 'S', 30},   {"OpisReceptury", 'S', 500}, {"OpisStatusu", 'S', 50}, {"P1_numer", 'S', 22}};
    return p;
}

// Field list of the blank form: it has the doctor and the codes, but no diagnosis, insurance or P1
// fields, because WyliczPolaPustejRecepty does not calculate them.
const std::vector<PoleWyliczaneRecepty>& PolaPustejRecepty()
{
    static const std::vector<PoleWyliczaneRecepty> p = {
        {"OSOBYNAZWISKO", 'S', 50},     {"OSOBYIMIE", 'S', 20},  {"OSOBYPESEL", 'S', 11},
        {"OSOBYSYMBOL", 'S', 15},       {"OsobyNazwImie", 'S', 70}, {"OpisSpecjalnosci", 'S', 100},
        {"OpisTypu", 'S', 3},           {"KodWystawcy", 'S', 30}, {"KodWystawcyKrotki", 'S', 30},
        {"KodLekarza", 'S', 30},        {"OpisWydrukowania", 'S', 25}, {"DokumentZKodem", 'S', 30}};
    return p;
}

void WyliczPolaNumerowRecept(TQelFields& f, const ReceptyCalcContext& c)
{
    // The pool fields cost up to several queries per record, so they are calculated only when the
    // field set carries the NUMERYRECEPT state.
    if (!StateKey(f, "CALCULATE", "NUMERYRECEPT"))
        return;
    Set(f, "OpisTypu", OpisTypu(f, "TYPRECEPTY"));
    const std::int64_t lekarz = f.IntOf("LEKARZ");
    if (lekarz > 0 && f.CanCalculate("OsobyNazwImie") &&
        OpenRow(*c.Query, "SELECT NAZWISKO, IMIE, PESEL, SYMBOL FROM OSOBY WHERE KLUCZ = ?", {Variant(lekarz)})) {
        TQelClientDataSet& q = *c.Query;
        Set(f, "OSOBYNAZWISKO", TrimmedText(q, "NAZWISKO"));
        Set(f, "OSOBYIMIE", TrimmedText(q, "IMIE"));
        Set(f, "OSOBYPESEL", TrimmedText(q, "PESEL"));
        Set(f, "OSOBYSYMBOL", TrimmedText(q, "SYMBOL"));
        Set(f, "OsobyNazwImie", TrimmedText(q, "NAZWISKO") + " " + TrimmedText(q, "IMIE"));
        q.Close();
    }
    // Whole numbers of up to 18 digits: read through their text.
    auto whole = [&](const char* name) {
        TQelField* p = f.FindField(name);
        return p && !p->IsNull() ? p->Value().AsDecimal(0).Units() : 0;
    };
    // The pool runs from NR_START to NR_END, both included, and NR_WOLNY is the next free number.
    // With 100, 199 and 130 the pool has 100 numbers, 30 are taken and 70 free. With NR_WOLNY at
    // 200 nothing is free and PulaZajeta turns true. Null columns count as 0.
    const std::int64_t start = whole("NR_START");
    const std::int64_t end = whole("NR_END");
    const std::int64_t wolny = whole("NR_WOLNY");
    const std::int64_t pula = end - start + 1;
    const std::int64_t zajete = wolny - start;
    SetVariant(f, "Pula", Variant(static_cast<double>(pula)));
    SetVariant(f, "Zajete", Variant(static_cast<double>(zajete)));
    SetVariant(f, "Wolne", Variant(static_cast<double>(pula - zajete)));
    // Counted from the headers that actually carry a number of this pool, so it is independent of
    // Zajete, which follows from NR_WOLNY alone, and the two may differ.
    std::int64_t wykorzystano = 0;
    if (OpenRow(*c.Query, "SELECT COUNT(*) AS N FROM NAGLOWEKRECEPTY WHERE NR_NFZ BETWEEN ? AND ?",
                {Variant(start), Variant(end)})) {
        wykorzystano = c.Query->FieldByName("N").AsInteger();
        c.Query->Close();
    }
    SetVariant(f, "Wykorzystano", Variant(static_cast<double>(wykorzystano)));
    SetVariant(f, "PulaZajeta", Variant(wolny > end));
    Set(f, "NazwaZakladu", NazwaPodmiotuWZapytaniu(*c.Query, "M", f.IntOf("ZAKLAD")));
}

void WyliczPolaNaglowkaRecepty(TQelFields& f, const ReceptyCalcContext& c)
{
    Set(f, "OpisTypu", OpisTypu(f, "TYPRECEPTY"));
    // An empty kind of document is treated like "P", so the dictionary is asked only about other
    // kinds.
    const std::string koordynacja = Txt(f, "KOORDYNACJA");
    Set(f, "OpisTypuDokumentu", koordynacja.empty() || koordynacja == "P"
                                    ? std::string("Pesel")
                                    : DictionaryTextOr("TypDowodu", koordynacja, {}));
    std::string nazwaZakladu;
    // Looked up before Doctor because both use the same dataset. One query serves both the firm,
    // needed for the codes, and the unit's name.
    const std::int64_t firma = FirmaZakladu(c, f.IntOf("ZAKLAD"), &nazwaZakladu);
    if (f.IntOf("ZAKLAD") >= 1 && f.CanCalculate("NazwaZakladu"))
        Set(f, "NazwaZakladu", nazwaZakladu);
    std::string symbol;
    Doctor(f, c, &symbol);
    // In the MOBILE state the codes, diagnosis, marks and insurance text are skipped together with
    // their queries; the fields after this block are set in both modes.
    if (!StateKey(f, "CALCULATE", "MOBILE")) {
        Set(f, "DokumentZKodem", DokumentZKodem(Txt(f, "DOKUMENT")));
        if (f.IntOf("LEKARZ") > 0 && f.CanCalculate("KodWystawcy"))
            Codes(f, c, firma, symbol, f.DateOf("DATAWYSTAWIENIA"));
        const std::int64_t zaklad = f.IntOf("ZAKLAD");
        const std::int64_t pobyt = f.IntOf("POBYT");
        const std::int64_t wizyta = f.IntOf("WIZYTA");
        // All three keys are needed to find a single visit. The outpatient table RUCHPRZYCHODNI is
        // asked first and the ward table RUCHODDZIALOWY only if it has no row; a row with an empty
        // diagnosis does not lead to the second query. When neither has a row the field is
        // cleared.
        if (zaklad > 0 && pobyt > 0 && wizyta > 0 && f.CanCalculate("Choroba")) {
            std::string choroba;
            const std::vector<Variant> keys = {Variant(pobyt), Variant(zaklad), Variant(wizyta)};
            if (OpenRow(*c.Query, "SELECT CHOROBAZAS1 FROM RUCHPRZYCHODNI WHERE POBYT = ? AND ZAKLAD = ? AND WIZYTA = ?",
                        keys)) {
                choroba = TrimmedText(*c.Query, "CHOROBAZAS1");
                c.Query->Close();
            } else if (OpenRow(*c.Query, "SELECT CHOROBAZAS1 FROM RUCHODDZIALOWY WHERE POBYT = ? AND ZAKLAD = ? "
                                         "AND WIZYTA = ?",
                               keys)) {
                choroba = TrimmedText(*c.Query, "CHOROBAZAS1");
                c.Query->Close();
            }
            Set(f, "Choroba", choroba);
        }
        // CASE without ELSE yields null, which COUNT skips, so each count covers just the marked
        // items. One marked item is enough to mark the whole header, and a header without items
        // gets two empty marks.
        if (OpenRow(*c.Query, "SELECT COUNT(CASE WHEN SENIOR = ? THEN 1 END) AS S, COUNT(CASE WHEN CIAZA = ? THEN 1 END) "
                              "AS C FROM RECEPTY WHERE RECEPTA = ?",
                    {Variant("S"), Variant("C"), Variant(f.IntOf("KLUCZ"))})) {
            Set(f, "Senior", c.Query->FieldByName("S").AsInteger() > 0 ? "S" : "");
            Set(f, "Ciaza", c.Query->FieldByName("C").AsInteger() > 0 ? "C" : "");
            c.Query->Close();
        }
        const TDateTime wystawiona = f.DateOf("DATAWYSTAWIENIA");
        if (f.IntOf("PACJENT") > 0 && wystawiona != 0) {
            const std::string dzien = FormatDateTime("dd-mm-yyyy", wystawiona);
            // Stays in place when the patient has no eWUS answer from the day of issue. Answers
            // from other days are not used, and of several on that day the latest counts.
            std::string opis = dzien + " BRAK DANYCH UBEZPIECZENIA";
            if (OpenRow(*c.Query, "SELECT FIRST 1 TEST_CWU, NR_OSW FROM ODPOWIEDZI_EWUS WHERE PACJENT = ? "
                                  "AND DATA_CWU >= ? AND DATA_CWU < ? ORDER BY DATA_CWU DESC",
                        {Variant(f.IntOf("PACJENT")), Day(wystawiona), Day(std::floor(wystawiona) + 1)})) {
                opis = dzien + " " + OpisStatusuEWUS(TrimmedText(*c.Query, "TEST_CWU"), TrimmedText(*c.Query, "NR_OSW"));
                c.Query->Close();
            }
            // The date and a space take 11 characters, which leaves 39 for the status text.
            Set(f, "Opis_cwu_rec", LeftChars(opis, 50));
        }
    }
    const TDateTime realizacja = f.DateOf("DATAREALIZACJI");
    Set(f, "OpisDatyRealizacji", realizacja != 0 ? FormatDateTime(DateFormat(c), realizacja) : "X");
    const std::string wydrukowana = Txt(f, "WYDRUKOWANA");
    Set(f, "OpisWydrukowania", wydrukowana == "T" ? "WYDRUKOWANA" : wydrukowana == "A" ? "ANULOWANA" : "");
    Set(f, "OpisAnulowania", wydrukowana == "A" ? "ANULOWANA" : "");
    Set(f, "OpisAnulowania1", wydrukowana == "A" ? "A" : "");
    // The order of the tests sets the priority: a pending task hides an already received P1 key,
    // and a key hides the date of sending. The error text therefore appears only when something
    // was sent but neither a task nor a key is there.
    std::string p1;
    if (!Txt(f, "P1_ID_ZADANIA").empty())
        p1 = "Recepta jest przetwarzana w P1, należy pobrać jej dane z P1";
    else if (!Txt(f, "P1_KLUCZ").empty())
        p1 = "Recepta została wysłana i zaakceptowana w P1";
    else if (TQelField* w = f.FindField("P1_WYSLANO"); w && !w->IsNull())
        p1 = "Wystąpiły błędy wysyłki, trzeba ją ponownie wysłać do P1";
    Set(f, "OpisP1", p1);
    Set(f, "P1_PIN", LeftChars(Txt(f, "P1_KOD_DOSTEPU"), 4));
}

void WyliczPolaPozycjiRecepty(TQelFields& f, const ReceptyCalcContext& c)
{
    const std::int64_t recepta = f.IntOf("RECEPTA");
    const std::int64_t pozycja = f.IntOf("POZYCJA");
    // Stays 0 when the header is not found or has no P1 version, and P1_numer then contains "W0".
    std::int64_t wersja = 0;
    if (recepta > 0 &&
        OpenRow(*c.Query, "SELECT H.LP, H.WYDRUKOWANA, H.DATAWYSTAWIENIA, H.DATAREALIZACJI, H.P1_WERSJA, "
                          "(SELECT MIN(R.POZYCJA) FROM RECEPTY R WHERE R.RECEPTA = H.KLUCZ) AS PIERWSZA "
                          "FROM NAGLOWEKRECEPTY H WHERE H.KLUCZ = ?",
                {Variant(recepta)})) {
        TQelClientDataSet& q = *c.Query;
        const Variant lp = q.FieldByName("LP").Value();
        SetVariant(f, "LP", lp);
        // Header LP 3 and item 2 give "3:2"; a null LP leaves ":2".
        Set(f, "OpisLp", (lp.IsNull() ? std::string() : lp.AsString()) + ":" + std::to_string(pozycja));
        Set(f, "OpisAnulowania1", TrimmedText(q, "WYDRUKOWANA") == "A" ? "A" : "");
        if (!StateKey(f, "CALCULATE", "MOBILE")) {
            const TDateTime wystawiona =
                q.FieldByName("DATAWYSTAWIENIA").IsNull() ? 0 : q.FieldByName("DATAWYSTAWIENIA").AsDateTime();
            const TDateTime realizacja =
                q.FieldByName("DATAREALIZACJI").IsNull() ? 0 : q.FieldByName("DATAREALIZACJI").AsDateTime();
            DataSetField& pierwsza = q.FieldByName("PIERWSZA");
            // The issue date is shown only on the prescription's first item, the one with the
            // lowest POZYCJA, so that a list does not repeat it on each line. The minimum is null
            // when no item is stored yet, and the current one then counts as the first.
            const bool first = pierwsza.IsNull() || pierwsza.AsInteger() == pozycja;
            if (TQelField* d = f.FindField("DATAWYSTAWIENIA"))
                d->SetAsDateTime(first ? wystawiona : 0);
            Set(f, "RealizacjaDo", Txt(f, "R365") == "T" ? RealizacjaDo(wystawiona, realizacja) : "");
            wersja = q.FieldByName("P1_WERSJA").IsNull() ? 0 : q.FieldByName("P1_WERSJA").AsInteger();
        }
        q.Close();
    }
    // Tested again outside the query block so that it also holds for an item whose header was not
    // found.
    if (StateKey(f, "CALCULATE", "MOBILE"))
        return;
    // Read untrimmed, since the text is parsed by sections and lines; Trim only serves the test
    // for emptiness. The result is cut to the 500 characters of the field.
    const std::string receptura = f.TextOf("RECEPTURA");
    Set(f, "OpisReceptury", Trim(receptura).empty() ? "" : LeftChars(OpisReceptury(receptura), 500));
    const std::string status = Txt(f, "P1_STATUS");
    Set(f, "OpisStatusu", status.empty() ? "" : "Status w P1 : " + status);
    Set(f, "P1_numer", P1Numer(pozycja, wersja, recepta));
}

// A blank form has no unit of its own here: the firm for the codes comes from the context's
// BiezacyZaklad. Doctor must run first, as it supplies the symbol that Codes needs.
void WyliczPolaPustejRecepty(TQelFields& f, const ReceptyCalcContext& c)
{
    Set(f, "OpisTypu", OpisTypu(f, "TYPRECEPTY"));
    std::string symbol;
    Doctor(f, c, &symbol);
    if (f.IntOf("LEKARZ") > 0 && f.CanCalculate("KodWystawcy"))
        Codes(f, c, FirmaZakladu(c, c.BiezacyZaklad, nullptr), symbol, f.DateOf("DATAWYSTAWIENIA"));
    Set(f, "OpisWydrukowania", Txt(f, "WYDRUKOWANA") == "T" ? "WYDRUKOWANA" : "");
    // Set to empty on purpose, so that the form does not keep a document number from an earlier
    // calculation.
    Set(f, "DokumentZKodem", "");
}

ZapytaniaRecept ReceptyPacjentaSQL(const TQelOpenDataObject& w, bool zNaglowkiem, bool tylkoNiedrukowane,
                                   bool bezAnulowanych)
{
    const std::int64_t pacjent = Int(w, "Pacjent");
    // Without a patient both statements stay empty, so a list can't open over everybody's
    // prescriptions.
    if (pacjent <= 0)
        return {};
    // Conditions and parameters grow side by side. The parameters are positional, so each new "?"
    // needs its value pushed at the same point.
    std::string where;
    std::vector<Variant> params;
    AddCondition(where, "H.PACJENT = ?");
    params.push_back(Variant(pacjent));
    if (Bool(w, "TylkoReceptyBiezacegoZakladu")) {
        AddCondition(where, "H.ZAKLAD = ?");
        params.push_back(Variant(Int(w, "Zaklad")));
        // The visit narrows the list only together with its unit; without
        // TylkoReceptyBiezacegoZakladu it is ignored.
        if (const std::int64_t wizyta = Int(w, "Wizyta"); wizyta > 0) {
            AddCondition(where, "H.WIZYTA = ?");
            params.push_back(Variant(wizyta));
        }
    }
    const std::int64_t pobyt = Int(w, "Pobyt");
    // 0 takes the current stay, or the day of admission when there is no stay yet; 2 takes a range
    // of days and 3 a single prescription. Any other value adds no condition, which lists all of
    // the patient's prescriptions that meet the remaining ones.
    switch (Int(w, "WarunkiReceptPacjenta")) {
    case 0:
        if (pobyt < 1) {
            const TDateTime dzien = Date(w, "DataPrzyjecia");
            DayRange(where, params, "H.DATAWYSTAWIENIA", dzien, dzien);
        } else {
            AddCondition(where, "H.POBYT = ?");
            params.push_back(Variant(pobyt));
        }
        break;
    case 2:
        DayRange(where, params, "H.DATAWYSTAWIENIA", Date(w, "DataOdReceptPacjenta"), Date(w, "DataDoReceptPacjenta"));
        break;
    case 3:
        AddCondition(where, "H.KLUCZ = ?");
        params.push_back(Variant(Int(w, "KluczRecepty")));
        break;
    default:
        break;
    }
    // COALESCE is needed because a comparison with null is not true in SQL: without it, headers
    // whose WYDRUKOWANA is null would drop out of both this filter and the next.
    if (tylkoNiedrukowane)
        AddCondition(where, "COALESCE(H.WYDRUKOWANA, '') = ''");
    if (bezAnulowanych)
        AddCondition(where, "COALESCE(H.WYDRUKOWANA, '') <> 'A'");
    ZapytaniaRecept z;
    if (zNaglowkiem)
        z.naglowki = {"SELECT H.* FROM NAGLOWEKRECEPTY H WHERE " + where + " ORDER BY H.DATAWYSTAWIENIA, H.KLUCZ, H.LP",
                      params};
    // The item statement repeats the same condition in a subquery under the same alias H, so it
    // takes the same parameters and its items belong to exactly the headers the first statement
    // lists.
    z.pozycje = {"SELECT R.* FROM RECEPTY R WHERE R.RECEPTA IN (SELECT H.KLUCZ FROM NAGLOWEKRECEPTY H WHERE " + where +
                     ") ORDER BY R.RECEPTA, R.POZYCJA",
                 params};
    return z;
}

SqlFragment PozycjeReceptPacjentaSQL(std::int64_t pacjent, std::int64_t pobyt, std::int64_t zaklad,
                                     std::int64_t wizyta, bool bezAnulowanych)
{
    // Patient and unit are always part of the condition and are not tested for 0 here; visit and
    // stay each narrow it on their own when positive.
    std::string where = "H.PACJENT = ? AND H.ZAKLAD = ?";
    std::vector<Variant> params = {Variant(pacjent), Variant(zaklad)};
    if (wizyta > 0) {
        AddCondition(where, "H.WIZYTA = ?");
        params.push_back(Variant(wizyta));
    }
    if (pobyt > 0) {
        AddCondition(where, "H.POBYT = ?");
        params.push_back(Variant(pobyt));
    }
    if (bezAnulowanych)
        AddCondition(where, "COALESCE(H.WYDRUKOWANA, '') <> 'A'");
    return {"SELECT R.* FROM RECEPTY R WHERE R.RECEPTA IN (SELECT H.KLUCZ FROM NAGLOWEKRECEPTY H WHERE " + where +
                ") ORDER BY R.RECEPTA, R.POZYCJA",
            params};
}

SqlFragment NaglowekZReceptaSQL(const TQelOpenDataObject& w)
{
    const std::int64_t pacjent = Int(w, "Pacjent");
    if (pacjent <= 0)
        return {};
    std::string where = "H.PACJENT = ?";
    std::vector<Variant> params = {Variant(pacjent)};
    if (const std::int64_t zaklad = Int(w, "Zaklad"); zaklad > 0) {
        AddCondition(where, "H.ZAKLAD = ?");
        params.push_back(Variant(zaklad));
    }
    const TDateTime od = Date(w, "DataOdReceptPacjenta");
    const TDateTime doDnia = Date(w, "DataDoReceptPacjenta");
    // A stay takes precedence over the dates, and the visit is used only within a stay. The date
    // range applies only if both ends are given; with neither a stay nor a full range, the
    // patient's whole list is returned.
    if (const std::int64_t pobyt = Int(w, "Pobyt"); pobyt > 0) {
        AddCondition(where, "H.POBYT = ?");
        params.push_back(Variant(pobyt));
        if (const std::int64_t wizyta = Int(w, "Wizyta"); wizyta > 0) {
            AddCondition(where, "H.WIZYTA = ?");
            params.push_back(Variant(wizyta));
        }
    } else if (od != 0 && doDnia != 0) {
        DayRange(where, params, "H.DATAWYSTAWIENIA", od, doDnia);
    }
    if (Bool(w, "ReceptyPacjentaBezAnulowanych"))
        AddCondition(where, "COALESCE(H.WYDRUKOWANA, '') <> 'A'");
    // The join repeats the header's patient, unit and visit on each item row, so the list needs no
    // separate header dataset for them.
    return {"SELECT R.*, H.PACJENT, H.ZAKLAD, H.WIZYTA FROM RECEPTY R JOIN NAGLOWEKRECEPTY H ON H.KLUCZ = R.RECEPTA "
            "WHERE " + where + " ORDER BY R.RECEPTA, R.POZYCJA",
            params};
}

} // namespace qel
