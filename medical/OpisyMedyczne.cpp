/*
 * Turns codes and keys of medical records into text, and cleans and checks the codes before a
 * record is saved. The description routines run one lookup on the dataset they are given, copy the
 * text out and close it, so calls can follow one another on the same dataset. The Wylicz functions
 * write such texts into calculated fields. The Sprawdz functions report each finding through
 * Zglos, which either throws or returns when the user accepts the code, so checking goes on to the
 * next rule.
 */
#include "OpisyMedyczne.h"

#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "QelFields.h"
#include "QelParamList.h"
#include "QelText.h"

#include <vector>

namespace qel {

namespace {

bool LatinOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// substr throws when the start lies beyond the end, so a short code such as "A01" asked for
// position 4 gives an empty string instead.
std::string Part(const std::string& text, std::size_t from, std::size_t count)
{
    return from < text.size() ? text.substr(from, count) : std::string();
}

} // namespace

bool PustyKodChoroby(const std::string& kod)
{
    const std::string t = Trim(kod);
    return t.empty() || t == ".";
}

std::string OpisICD10(TQelClientDataSet& query, const std::string& kod)
{
    if (Trim(kod).empty())
        return {};
    // Positions 0-2 are the category and 4-5 the extension; position 3, the dot, is skipped
    // unread. "A01.1" gives "A01" and "1", and "A01" gives "A01" and an empty extension.
    const std::string kategoria = Trim(Part(kod, 0, 3));
    const std::string rozszerzenie = Trim(Part(kod, 4, 2));
    // The category row has no extension (null or empty).
    DataSetField* f = query.QuickExecSQL(
        "SELECT FIRST 1 ODNOSNIK, ETYKIETA FROM ICD_10 WHERE KOD = ? AND COALESCE(TRIM(KOD4), '') = ?", "ETYKIETA",
        {Variant(kategoria), Variant(rozszerzenie)});
    std::string out;
    if (f && !query.IsEmpty())
        out = Trim(query.FieldByName("ODNOSNIK").AsString()) + f->AsString();
    // Closed only after the text is copied, as f belongs to the dataset.
    query.Close();
    return out;
}

void WyliczOpisICD10(TQelClientDataSet& query, TQelFields& pola, const std::string& poleKodu,
                     const std::string& poleOpisu)
{
    TQelField* kod = pola.FindField(poleKodu);
    TQelField* opis = pola.FindField(poleOpisu);
    // Without the code field the description is left untouched, not cleared.
    if (!kod || !opis || !pola.CanCalculate(poleOpisu))
        return;
    opis->SetAsString(OpisICD10(query, kod->AsString()));
}

void WyliczOpisyRozpoznan(TQelClientDataSet& query, TQelFields& pola)
{
    WyliczOpisICD10(query, pola, "CHOROBAZAS1", "OpisChZas1");
    WyliczOpisICD10(query, pola, "CHOROBAWSP1", "OpisChWsp1");
    // The state is looked at only after the first two descriptions are set, so the short
    // calculation still has them.
    const TQelParamList* state = pola.QelDataSetCustomState();
    if (state && state->ReadAsBoolean("CALCULATE", "MOBILE", false))
        return;
    for (const char* n : {"2", "3"})
        WyliczOpisICD10(query, pola, std::string("CHOROBAZAS") + n, std::string("OpisChZas") + n);
    for (const char* n : {"2", "3", "4", "5"})
        WyliczOpisICD10(query, pola, std::string("CHOROBAWSP") + n, std::string("OpisChWsp") + n);
    for (const char* n : {"1", "2", "3"})
        WyliczOpisICD10(query, pola, std::string("PRZZGONU") + n, std::string("OpisPRZZGONU") + n);
    WyliczOpisICD10(query, pola, "PRZZGONUSEK", "OpisPRZZGONUSEK");
}

void WyliczOpisProcedury(TQelClientDataSet& query, TQelFields& pola, const std::string& poleKodu,
                         const std::string& poleOpisu)
{
    TQelField* opis = pola.FindField(poleOpisu);
    if (!opis || !pola.CanCalculate(poleOpisu))
        return;
    const std::string kod = pola.TextOf(poleKodu);
    // An empty code is settled here without a query; the field becomes null, while a code that the
    // table lacks gives an empty string below.
    if (PustyKodChoroby(kod)) {
        opis->Clear();
        return;
    }
    DataSetField* f = query.QuickExecSQL("SELECT FIRST 1 NAZWA FROM PROCEDURY WHERE MKPM = ?", "NAZWA",
                                         {Variant(kod)});
    opis->SetAsString(f && !query.IsEmpty() ? f->AsString() : std::string());
    query.Close();
}

namespace {

// Shared by the dataset and the calculated-field versions, which differ only in how `field` reads
// a column by name. The reader has to return trimmed text, because its result is used directly as
// the parameter key.
template <class Pole>
std::string Specjalnosci(Pole field, const TQelParamList* parametry)
{
    // An empty key or missing parameters give an empty text without a lookup; the free text in
    // Specjalnosc does not pass through here and survives missing parameters.
    auto look = [&](const char* section, const std::string& key) {
        if (key.empty() || !parametry)
            return std::string();
        return parametry->ReadAsString(section, key, "");
    };
    return JoinStrings({look("SpecjalnosciLekarskie", field("Spec1")), look("SpecjalnosciLekarskie", field("Spec2")),
                        look("WykazSpecjalnosci", field("GrupaSpec")), field("Specjalnosc")},
                       ", ");
}

} // namespace

std::string OpisSpecjalnosciLekarza(TQelClientDataSet& lekarz, const TQelParamList* parametry)
{
    return Specjalnosci(
        [&](const char* name) {
            DataSetField* f = lekarz.FindField(name);
            return f ? Trim(f->AsString()) : std::string();
        },
        parametry);
}

std::string OpisSpecjalnosciZPol(TQelFields& pola, const TQelParamList* parametry)
{
    return Specjalnosci([&](const char* name) { return Trim(pola.TextOf(name)); }, parametry);
}

// "A12.34-5" gives "34": the search starts behind the dot and stops at the hyphen. "ABC12" has no
// separator, so three letters or digits are counted off and "12" remains. A dot is preferred even
// when a blank stands before it.
std::string KodBadaniaLab(const std::string& kodProcedury)
{
    const std::string kod = Trim(kodProcedury);
    std::size_t i = kod.find('.');
    if (i == std::string::npos)
        i = kod.find(' ');
    if (i != std::string::npos) {
        ++i;
    } else {
        // The loop steps once more after the third hit, so i already points behind it; with fewer
        // than three hits there is no test part.
        int seen = 0;
        for (i = 0; i < kod.size() && seen < 3; ++i)
            if (LatinOrDigit(kod[i]))
                ++seen;
        if (seen < 3)
            return {};
    }
    while (i < kod.size() && !LatinOrDigit(kod[i]))
        ++i;
    std::size_t end = i;
    while (end < kod.size() && LatinOrDigit(kod[end]))
        ++end;
    // When nothing follows the separator, i equals the size, which substr accepts, and the result
    // is empty.
    return kod.substr(i, end - i);
}

// With " ." as the set, "A01. " is shortened from five characters to "A01". The text is resized
// once, and a text without such an ending is not touched.
bool ObetnijZnakiKoncowe(std::string& tekst, const std::string& znaki)
{
    std::size_t n = tekst.size();
    while (n > 0 && znaki.find(tekst[n - 1]) != std::string::npos)
        --n;
    if (n == tekst.size())
        return false;
    tekst.resize(n);
    return true;
}

void PoprawKodChoroby(DataSetField* pole)
{
    if (!pole || pole->IsNull())
        return;
    std::string kod = pole->AsString();
    // Tested before the trimming so that "." ends as null and not as an empty string.
    if (PustyKodChoroby(kod)) {
        pole->Clear();
        return;
    }
    // The field is written only after a real change, so a clean code does not mark the record as
    // modified by this call.
    if (ObetnijZnakiKoncowe(kod, " ."))
        pole->SetAsString(kod);
}

void PoprawKodyRozpoznan(TQelClientDataSet& dane)
{
    // Fields may be assigned only while the record is being edited or inserted; in other states
    // the call does nothing.
    if (dane.State() != TDataSetState::dsEdit && dane.State() != TDataSetState::dsInsert)
        return;
    for (const char* n : {"Procedury1", "Procedury2", "Procedury3", "Procedury4", "Procedury5", "ChorobaZas1",
                          "ChorobaZas2", "ChorobaZas3", "ChorobaWsp1", "ChorobaWsp2", "ChorobaWsp3", "ChorobaWsp4",
                          "ChorobaWsp5", "PrzZgonu1", "PrzZgonu2", "PrzZgonu3"})
        PoprawKodChoroby(dane.FindField(n));
}

void WyliczOpisyProcedur(TQelClientDataSet& query, TQelFields& pola)
{
    for (const char* n : {"1", "2", "3", "4", "5"})
        WyliczOpisProcedury(query, pola, std::string("Procedury") + n, std::string("OpisProc") + n);
}

namespace {

constexpr const char* kCzyPozostac = "Czy tak ma pozostać ?";
constexpr const char* kLfCr = "\n\r";

// Missing program variables mean the lenient mode, in which the user is asked.
bool Scisle(const TQelParamList* zmienne)
{
    return zmienne && zmienne->ReadAsBoolean("Firma", "BlokadaBledowICD", false);
}

// Strict: the text is raised; else the user decides whether it stays.
void Zglos(const std::string& tekst, bool scisle)
{
    if (scisle)
        throw Error(tekst);
    // A normal return means that the user keeps the text as it is, so callers simply carry on; any
    // other answer leaves by the exception.
    if (!AskYesNo(tekst + kLfCr + kCzyPozostac))
        throw SilentAbort();
}

} // namespace

// One code can bring several findings in a row, each raised or asked about separately. The three
// flags say what the field expects: kodVY a code of V-Y, opisowy a starred code, and
// wspolistniejaca lifts only the objection to a starred code.
void SprawdzKodICD10(TQelClientDataSet& query, const TQelParamList* zmienne, const std::string& kod,
                     const std::string& tytul, bool kodVY, bool wspolistniejaca, bool opisowy)
{
    const std::string kategoria = Trim(Part(kod, 0, 3));
    // A code without a category counts as not given and is no finding.
    if (kategoria.empty())
        return;
    const bool scisle = Scisle(zmienne);
    auto zglos = [&](const char* komunikat) { Zglos(tytul + " : " + kod + kLfCr + komunikat, scisle); };
    const std::string rozszerzenie = Trim(Part(kod, 4, 2));
    // A bare category is reported only when the dictionary also has rows with an extension for it;
    // a category without subdivisions may stand alone.
    if (rozszerzenie.empty()) {
        DataSetField* f = query.QuickExecSQL(
            "SELECT FIRST 1 KOD FROM ICD_10 WHERE KOD = ? AND COALESCE(TRIM(KOD4), '') <> ''", "KOD",
            {Variant(kategoria)});
        const bool sa = f && query.RecordCount() > 0;
        // Closed before the finding is reported, because zglos may throw and would leave the
        // dataset open.
        query.Close();
        if (sa)
            zglos("kod powinien być czteroznakowy");
    }
    // Taken from the untrimmed code, so a leading blank is noticed: " A0" has the category "A0"
    // but starts with ' ' and is reported below as not starting with a letter.
    const char pierwszy = kod.empty() ? ' ' : kod[0];
    const bool vy = std::string("VWXY").find(pierwszy) != std::string::npos;
    if (!vy && kodVY)
        zglos("to nie jest kod V-Y");
    else if (vy && !kodVY)
        zglos("to jest kod V-Y");
    if ((pierwszy >= '0' && pierwszy <= '9') || pierwszy == ' ')
        zglos("kod powinien zaczynać się od litery");
    DataSetField* f = query.QuickExecSQL(
        "SELECT FIRST 1 ODNOSNIK FROM ICD_10 WHERE KOD = ? AND COALESCE(TRIM(KOD4), '') = ?", "ODNOSNIK",
        {Variant(kategoria), Variant(rozszerzenie)});
    // A code missing from the dictionary has an empty mark. It is therefore reported where a
    // starred code is expected and passes the other branch.
    const std::string odnosnik = f && query.RecordCount() > 0 ? Trim(f->AsString()) : std::string();
    query.Close();
    if (opisowy && odnosnik != "*")
        zglos("to nie jest kod opisowy (z gwiazdką)");
    else if (!opisowy && !wspolistniejaca && odnosnik == "*")
        zglos("to jest kod opisowy (z gwiazdką)");
}

// Works in three steps: lone dots are cleared while the record is editable, each present field is
// checked by its row of the table, and the injury rule looks at the first two main codes together.
void SprawdzKodyICD10Pobytu(TQelClientDataSet& query, const TQelParamList* zmienne, TQelClientDataSet& dane)
{
    auto tekst = [&](const char* n) {
        DataSetField* f = dane.FindField(n);
        return f && !f->IsNull() ? f->AsString() : std::string();
    };
    // Clearing needs an editable record; in a record that is only viewed the dot stays and goes
    // through the checks.
    const bool edycja = dane.State() == TDataSetState::dsEdit || dane.State() == TDataSetState::dsInsert;
    for (const char* n : {"ChorobaZas1", "ChorobaZas2", "ChorobaZas3", "ChorobaWsp1", "ChorobaWsp2", "ChorobaWsp3",
                          "PrzZgonu1", "PrzZgonu2", "PrzZgonu3"}) {
        DataSetField* f = dane.FindField(n);
        if (edycja && f && !f->IsNull() && Trim(f->AsString()) == ".")
            f->Clear();
    }
    // vy, wsp and opisowy are passed on as kodVY, wspolistniejaca and opisowy of SprawdzKodICD10.
    struct Kontrola {
        const char* pole;
        const char* tytul;
        bool vy, wsp, opisowy;
    };
    static const Kontrola kontrole[] = {
        {"ChorobaZas1", "Rozpoznanie : choroba zasadnicza", false, false, false},
        {"ChorobaZas2", "Rozpoznanie : kod V-Y", true, false, false},
        {"ChorobaZas3", "Rozpoznanie : kod dodatkowy", false, false, true},
        {"ChorobaWsp1", "Rozpoznanie : choroba współistniejąca", false, true, false},
        {"ChorobaWsp2", "Rozpoznanie : choroba współistniejąca", false, true, false},
        {"ChorobaWsp3", "Rozpoznanie : choroba współistniejąca", false, true, false},
        {"PrzZgonu1", "Przyczyna zgonu bezpośrednia", false, false, false},
        {"PrzZgonu2", "Przyczyna zgonu wtórna", false, false, false},
        {"PrzZgonu3", "Przyczyna zgonu wyjściowa", false, false, false},
    };
    // A field the record lacks is skipped; a null one is read as empty text and ends at the
    // category test.
    for (const Kontrola& k : kontrole)
        if (dane.FindField(k.pole))
            SprawdzKodICD10(query, zmienne, tekst(k.pole), k.tytul, k.vy, k.wsp, k.opisowy);
    const std::string zas1 = tekst("ChorobaZas1");
    const std::string zas2 = tekst("ChorobaZas2");
    // "S72.0" or a code starting with T needs a second code starting with V, W, X or Y; with that
    // field empty or holding "A01" the finding is raised or asked.
    const bool uraz = !zas1.empty() && (zas1[0] == 'S' || zas1[0] == 'T');
    if (uraz && (zas2.empty() || std::string("VXYW").find(zas2[0]) == std::string::npos))
        Zglos("Brak kodu V - Y", Scisle(zmienne));
}

std::string OpiszLozko(TQelClientDataSet& query, long long lozko)
{
    if (lozko <= 0)
        return {};
    DataSetField* f = query.QuickExecSQL("SELECT FIRST 1 BUDYNEK, LOKAL, NUMER FROM LOZKA WHERE KLUCZ = ?", "NUMER",
                                         {Variant(static_cast<std::int64_t>(lozko))});
    std::string out;
    // All three columns are joined while the row is open; the query result itself only tells
    // whether the bed exists.
    if (f && query.RecordCount() > 0)
        out = query.FieldByName("BUDYNEK").AsString() + ", sala " + query.FieldByName("LOKAL").AsString() +
              ", łóżko " + f->AsString();
    query.Close();
    return out;
}

std::string TekstPrzepustki(TDateTime od, TDateTime doDaty, TDateTime doKiedy, const TQelParamList* formaty)
{
    std::string format = formaty ? formaty->ReadAsString("Display", "DateFormat") : std::string();
    if (format.empty())
        format = "yyyy-mm-dd";
    // In the format mm is already the month, so minutes are nn.
    format += " HH:nn";
    std::string out = "Przepustka od " + FormatDateTime(format, od);
    // A date of 0 stands for no end yet; the planned return is shown instead.
    if (doDaty != 0)
        out += " do " + FormatDateTime(format, doDaty);
    else
        out += ", powrót " + FormatDateTime(format, doKiedy);
    return out;
}

std::string OpiszPrzepustke(TQelClientDataSet& query, long long przepustka, const TQelParamList* formaty)
{
    if (przepustka <= 0)
        return {};
    DataSetField* f = query.QuickExecSQL(
        "SELECT FIRST 1 DATA_OD, DATA_DO, DO_KIEDY FROM PRZEPUSTKIODDZIALU WHERE KLUCZ = ?", "DATA_OD",
        {Variant(static_cast<std::int64_t>(przepustka))});
    std::string out;
    if (f && query.RecordCount() > 0) {
        auto data = [&](const char* n) {
            DataSetField& d = query.FieldByName(n);
            // A null date becomes 0, which TekstPrzepustki reads as a pass without an end.
            return d.IsNull() ? 0.0 : d.AsDateTime();
        };
        out = TekstPrzepustki(data("DATA_OD"), data("DATA_DO"), data("DO_KIEDY"), formaty);
    }
    query.Close();
    return out;
}

// Scans the answer as plain text instead of parsing it as XML. A problem with kod="12" and
// opis="X" adds "Kod: 12, Opis: X"; further problems follow after ", ".
std::string OpisProblemowNFZ(const std::string& odpowiedz)
{
    std::string reszta = odpowiedz;
    std::string out;
    auto dodaj = [&](const std::string& czesc) {
        if (czesc.empty())
            return;
        if (!out.empty())
            out += ", ";
        out += czesc;
    };
    // Returns the text between the quotes behind the name in what is left of the answer; without a
    // closing quote it runs to the end.
    auto atrybut = [&](const std::string& nazwa) -> std::string {
        const std::string znacznik = nazwa + "=\"";
        const std::size_t p = reszta.find(znacznik);
        if (p == std::string::npos)
            return {};
        const std::size_t start = p + znacznik.size();
        const std::size_t koniec = reszta.find('"', start);
        return reszta.substr(start, koniec == std::string::npos ? std::string::npos : koniec - start);
    };
    while (true) {
        std::string znacznik = "nfz:problem";
        std::size_t p = reszta.find(znacznik);
        // The spelling without the namespace is tried only when no prefixed one is left.
        if (p == std::string::npos) {
            znacznik = "<problem";
            p = reszta.find(znacznik);
        }
        if (p == std::string::npos)
            break;
        // Cutting through the marker moves the attribute search behind it and makes each round
        // shorten the text, so the loop ends.
        reszta.erase(0, p + znacznik.size());
        if (reszta.find("kod=\"") != std::string::npos)
            dodaj("Kod: " + atrybut("kod"));
        if (reszta.find("opis=\"") != std::string::npos)
            dodaj("Opis: " + atrybut("opis"));
    }
    return TranslateDOS852(out, false);
}

// The largest unit given decides and the smaller ones are ignored: 1 year and 3 months is "1 rok
// życia". Zero or negative values in all places give an empty text.
std::string TydzienZycia(int lata, int miesiace, int dni)
{
    if (lata == 0 && miesiace == 0) {
        if (dni >= 1 && dni <= 7)
            return std::to_string(dni) + " dzień życia";
        // Weeks count from 1, and day 7 still belongs to the first: day 8 gives (8 - 1) / 7 + 1 =
        // 2, day 14 also 2, and day 15 gives 3.
        if (dni > 7)
            return std::to_string((dni - 1) / 7 + 1) + " tydzień życia";
        return {};
    }
    if (lata == 0 && miesiace > 0)
        return std::to_string(miesiace) + " miesiąc życia";
    if (lata > 0)
        return std::to_string(lata) + " rok życia";
    return {};
}

} // namespace qel
