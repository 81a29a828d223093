/*
 * Subjects of accounting rows are resolved here from a type letter and a key: the letter picks a
 * table, the key is bound as a query value, and the row found supplies names, addresses or
 * numbers. The openers leave the dataset open on the row for the caller to read, while the
 * routines that compute a text or a number close the query when they are done. The deletion test
 * walks a constant table of references and stops at the first one that still exists. Variants
 * without a query parameter create a short-lived query and delegate to the same code.
 */
#include "QelPodmioty.h"

#include "PodmiotyNazwy.h"
#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

#include <memory>
#include <vector>

namespace qel {

namespace {

// The parts of sql form one statement with a single "?", which takes the key. A key of 0 or below
// returns before the dataset is touched, so whatever it held earlier is still there; after false
// the caller must not read fields from it. With true the dataset stays open and closing it is up
// to the caller.
bool OtworzWiersz(TQelClientDataSet& ds, const std::vector<std::string>& sql, std::int64_t klucz)
{
    if (klucz <= 0)
        return false;
    ds.QuickExecSQL(sql, std::string(), {Variant(klucz)});
    return ds.RecordCount() > 0;
}

// The texts are converted once, when read (TekstPola): the query hands
// them over as stored while a routine reads them.
class BezTlumaczenia {
public:
    // The old mode is saved in the initialiser list, before the body overwrites it; reading it
    // later would save qeltrNone and lose the caller's setting.
    explicit BezTlumaczenia(TQelClientDataSet& ds) : ds_(ds), mode_(ds.QelTranslateMode)
    {
        ds_.QelTranslateMode = TQelTranslateMode::qeltrNone;
    }
    // Runs on early returns and exceptions too. Closing comes first, so the restored mode meets a
    // closed dataset and not rows that were read under qeltrNone. As a result the caller's query
    // is closed after any routine that uses this guard.
    ~BezTlumaczenia()
    {
        ds_.Close();
        ds_.QelTranslateMode = mode_;
    }
    // A copy would close the caller's dataset a second time, at the end of its own scope.
    BezTlumaczenia(const BezTlumaczenia&) = delete;
    BezTlumaczenia& operator=(const BezTlumaczenia&) = delete;

private:
    TQelClientDataSet& ds_;
    TQelTranslateMode mode_;
};

// A query of the system's general provider, for the forms without one.
class WlasneZapytanie {
public:
    // Raises when no system module exists, so code holding one of these objects can rely on its
    // query having a provider.
    WlasneZapytanie()
    {
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        ds_.Name = "FinanseZapytanie";
        ds_.SetProvider(&system->GeneralProvider());
    }
    ~WlasneZapytanie() { ds_.Close(); }
    WlasneZapytanie(const WlasneZapytanie&) = delete;
    WlasneZapytanie& operator=(const WlasneZapytanie&) = delete;
    // The reference is valid only while this object lives; keep the object in a local variable for
    // as long as the query is used.
    TQelClientDataSet& operator*() { return ds_; }

private:
    TQelClientDataSet ds_;
};

} // namespace

bool OtworzFirme(TQelClientDataSet& DataSet, std::int64_t Klucz)
{
    return OtworzWiersz(DataSet, {"SELECT * FROM Firmy", "WHERE klucz = ?"}, Klucz);
}

bool OtworzPacjenta(TQelClientDataSet& DataSet, std::int64_t Klucz)
{
    return OtworzWiersz(DataSet, {"SELECT * FROM Pacjenci", "WHERE klucz = ?"}, Klucz);
}

bool OtworzOsobe(TQelClientDataSet& DataSet, std::int64_t Klucz)
{
    return OtworzWiersz(DataSet, {"SELECT * FROM Osoby", "WHERE klucz = ?"}, Klucz);
}

bool OtworzZaklad(TQelClientDataSet& DataSet, std::int64_t Klucz)
{
    return OtworzWiersz(DataSet, {"SELECT * FROM Zaklady", "WHERE klucz = ?"}, Klucz);
}

// The join needs both rows: an asset whose Srodek matches no row of Indeks gives false, just like
// a missing asset. The columns of Indeks come before the asset's own in the result.
bool OtworzSrodekTrwaly(TQelClientDataSet& DataSet, std::int64_t Klucz)
{
    return OtworzWiersz(DataSet,
                        {"SELECT I.*, S.* FROM SrodkiTrwale S, Indeks I", "WHERE S.klucz = ? AND I.Klucz = S.Srodek"},
                        Klucz);
}

// Letters are compared exactly, so "k" is unknown where "K" is a firm. For an unknown letter no
// query runs and the dataset keeps its earlier state, whereas a known letter with a missing key
// leaves the empty result of its query.
bool OtworzPodmiot(TQelClientDataSet& DataSet, const std::string& TypDotyczy, std::int64_t Dotyczy)
{
    if (Dotyczy <= 0 || TypDotyczy.empty())
        return false;
    if (TypDotyczy == "K")
        return OtworzFirme(DataSet, Dotyczy);
    if (TypDotyczy == "C")
        return OtworzPacjenta(DataSet, Dotyczy);
    if (TypDotyczy == "P")
        return OtworzOsobe(DataSet, Dotyczy);
    if (TypDotyczy == "M")
        return OtworzZaklad(DataSet, Dotyczy);
    if (TypDotyczy == "R")
        return OtworzSrodekTrwaly(DataSet, Dotyczy);
    return false;
}

// The name is built completely before it is assigned, so Nazwa keeps its old value if the query
// raises. The query closes itself on leaving.
void NazwaPodmiotu(const std::string& TypDotyczy, std::int64_t Dotyczy, std::string& Nazwa)
{
    WlasneZapytanie q;
    Nazwa = NazwaPodmiotuWZapytaniu(*q, TypDotyczy, Dotyczy);
}

void NazwaIAdresPodmiotuWZapytaniu(TQelClientDataSet& Query, const std::string& TypDotyczy, std::int64_t Dotyczy,
                                   std::string& Tekst)
{
    // Cleared first because the routine may return early; a subject that isn't found then gives an
    // empty text, not the caller's previous one.
    Tekst.clear();
    // Must stand before the row is opened, since the query has to run with translation already
    // off; TekstPola then does the only conversion.
    BezTlumaczenia surowe(Query);
    if (!OtworzPodmiot(Query, TypDotyczy, Dotyczy))
        return;
    if (TypDotyczy == "K") {
        Tekst = TekstPola(Query, "NAZWA");
        AppendWithSeparator(Tekst, ", ", Adres(Query));
    } else if (TypDotyczy == "C" || TypDotyczy == "P") {
        // Units and fixed assets pass the opening above but match neither branch, so their text
        // stays empty.
        Tekst = NazwiskoImieAdres(Query);
    }
}

void NazwaIAdresPodmiotu(const std::string& TypDotyczy, std::int64_t Dotyczy, std::string& Tekst)
{
    WlasneZapytanie q;
    NazwaIAdresPodmiotuWZapytaniu(*q, TypDotyczy, Dotyczy, Tekst);
}

namespace {

// One reference check. The table and condition are fixed texts; the
// subject's letter and key reach the server as values ("?" in the
// condition: TYP for the letter, KLUCZ for the key, in the order of Wartosci).
enum class Wartosci { Klucz, TypIKlucz };

// One row describes one query. The number of "?" in warunek must agree with wartosci: one for
// Klucz, two for TypIKlucz with the letter's column first. A swapped order would compare the
// letter with the key column.
struct Odwolanie {
    // Compared as a whole text, so a row serves either one letter or "*". A check for two letters
    // needs two rows, as with "Lokatorzy" for "C" and "K".
    const char* podmioty;   // letters of the subjects checked; "*" all
    // Joined into the SQL text as it stands, like warunek, so both must remain constants and never
    // carry user input.
    const char* tabela;
    const char* warunek;
    Wartosci wartosci;
    // With zNazwa set, the text follows the name directly and therefore starts with a blank;
    // without it, the text is a complete sentence.
    const char* komunikat;
    bool zNazwa;
};

// The order decides which message the user sees when several references exist, because the test
// ends at the first hit. Rows with a literal Typ_najemcy bind just the key, as the letter is
// already in the condition. No row names "R", so fixed assets are covered by the "*" rows alone.
constexpr Odwolanie kOdwolania[] = {
    {"*", "SkladnikiKont", "Rodzaj = ? AND dotyczy = ?", Wartosci::TypIKlucz, " występuje w definicji planu kont", true},
    {"*", "DefinicjeDokKsiegowych", "TypDotyczy = ? AND dotyczy = ?", Wartosci::TypIKlucz,
     " występuje w definicji automatów księgowych", true},
    {"*", "DefinicjeDokKsiegowych", "TypDotyczy_DRK = ? AND dotyczy_DRK = ?", Wartosci::TypIKlucz,
     " występuje w definicji automatów księgowych", true},
    {"*", "DefinicjeDokKsiegowych", "TypDotyczy_URK = ? AND dotyczy_URK = ?", Wartosci::TypIKlucz,
     " występuje w definicji automatów księgowych", true},
    {"*", "PozDefinicjiDokKsiegowych", "TypDotyczy = ? AND dotyczy = ?", Wartosci::TypIKlucz,
     " występuje w definicji automatów księgowych", true},
    {"*", "DokumentyKasyBanku", "TypDotyczy = ? AND dotyczy = ?", Wartosci::TypIKlucz,
     " występuje w raportach kasowych / wyciągach bankowych", true},
    {"P", "DokumentyKasyBanku", "zaliczkobiorca = ?", Wartosci::Klucz, " jest zaliczkobiorcą", true},
    {"P", "Dyzur", "osoba = ?", Wartosci::Klucz, " występuje w danych o czasie pracy", true},
    {"P", "Zlecenia", "zlc_osoba = ?", Wartosci::Klucz, " występuje w zleceniach medycznych", true},
    {"P", "Zlecenia", "skr_osoba = ?", Wartosci::Klucz, " występuje w zleceniach medycznych", true},
    {"K", "Zlecenia", "skr_firma = ?", Wartosci::Klucz, " występuje w zleceniach medycznych", true},
    {"*", "PozDokumentowKsiegowych", "TypDotyczy = ? AND dotyczy = ?", Wartosci::TypIKlucz,
     "Istnieją dokumenty księgowe", false},
    // The document's own column of the subject's type.
    {"C", "DOKUMENTYKSIEGOWE", "Pacjent = ?", Wartosci::Klucz, " występuje w dokumentach finansowych", true},
    {"K", "DOKUMENTYKSIEGOWE", "firma = ?", Wartosci::Klucz, " występuje w dokumentach finansowych", true},
    {"M", "DOKUMENTYKSIEGOWE", "zaklad = ?", Wartosci::Klucz, " występuje w dokumentach finansowych", true},
    {"K", "SRODKITRWALE", "dostawca = ?", Wartosci::Klucz, " jest dostawcą środków trwałych", true},
    {"K", "BADANIA_LEKARSKIE", "firma = ?", Wartosci::Klucz, " występuje w badaniach lekarskich pracowników", true},
    {"K", "SKLADKI_ROCZNE_OSOBY", "URZAD_SKARBOWY = ?", Wartosci::Klucz,
     " występuje jako urząd skarbowy przy podatkach pracowników", true},
    {"*", "Wyrazenia", "TypDotyczy = ? AND dotyczy = ?", Wartosci::TypIKlucz, " występuje w wyrażeniach księgowych",
     true},
    {"*", "Rozliczenia", "TypDotyczy = ? AND dotyczy = ?", Wartosci::TypIKlucz, " posiada rozliczenia czynszowe",
     true},
    {"*", "Czlonkowie_spoldzielni", "TypDotyczy = ? AND dotyczy = ?", Wartosci::TypIKlucz,
     " jest członkiem spółdzielni", true},
    {"*", "Lokale_czlonkow", "TypDotyczy = ? AND dotyczy = ?", Wartosci::TypIKlucz, " posiada lokal spółdzielczy",
     true},
    {"P", "Slad", "OsobyKlucz = ?", Wartosci::Klucz, " występuje w logu jako użytkownik", true},
    {"P", "Rodzina_pracownikow", "Osoba = ?", Wartosci::Klucz, " posiada zarejestrowaną rodzinę", true},
    {"P", "Pobyty", "skr_Osoba = ?", Wartosci::Klucz, " występuje w skierowaniu pacjenta", true},
    {"P", "RuchPrzychodni", "skr_Osoba = ?", Wartosci::Klucz, " występuje w skierowaniu pacjenta", true},
    {"P", "Nieruchomosci", "Administrator = ?", Wartosci::Klucz, " jest administratorem nieruchomości", true},
    {"M", "ProceduryZakladu", "Zaklad = ?", Wartosci::Klucz, " posiada zarejestrowane procedury", true},
    {"M", "Swiadczenia_Zakladu", "Zaklad = ?", Wartosci::Klucz, " posiada zarejestrowane świadczenia NFOZ", true},
    {"M", "NumeryRuchuSzpitalnego", "Zaklad = ?", Wartosci::Klucz, " Występuje w księgach szpitala", true},
    {"M", "RuchOddzialowy", "Zaklad = ?", Wartosci::Klucz, " Występuje w księgach szpitala", true},
    {"M", "Normy", "Zaklad = ?", Wartosci::Klucz, " posiada normy kosztowe procedur medycznych", true},
    {"C", "Rodzina", "Pacjent = ?", Wartosci::Klucz, " posiada zarejestrowaną rodzinę", true},
    {"C", "Pobyty", "Pacjent = ?", Wartosci::Klucz, " ma zarejestrowane pobyty w części medycznej", true},
    {"C", "Lokatorzy", "Typ_najemcy = 'C' AND Najemca = ?", Wartosci::Klucz, " jest najemcą lokalu", true},
    {"C", "Miesieczne_czynsze", "Typ_najemcy = 'C' AND Najemca = ?", Wartosci::Klucz, " jest najemcą lokalu", true},
    {"C", "Faktury_czynszowe", "Typ_najemcy = 'C' AND Najemca = ?", Wartosci::Klucz, " jest najemcą lokalu", true},
    {"C", "Wklady_spoldzielcze", "Osoba = ?", Wartosci::Klucz, " posiada wkłady spółdzielcze", true},
    {"K", "Oddzialy", "Centrala = ?", Wartosci::Klucz, " posiada oddziały", true},
    {"K", "Oddzialy", "Oddzial = ?", Wartosci::Klucz, " posiada centralę", true},
    {"K", "Podmioty_finansowe", "Firma = ?", Wartosci::Klucz, " jest podmiotem finansowym systemu", true},
    {"K", "Nieruchomosci", "Wspolnota = ?", Wartosci::Klucz, " jest wspólnotą mieszkaniową", true},
    {"K", "Lokatorzy", "Typ_najemcy = 'K' AND Najemca = ?", Wartosci::Klucz, " jest najemcą lokalu", true},
    {"K", "Miesieczne_czynsze", "Typ_najemcy = 'K' AND Najemca = ?", Wartosci::Klucz, " jest najemcą lokalu", true},
    {"K", "Faktury_czynszowe", "Typ_najemcy = 'K' AND Najemca = ?", Wartosci::Klucz, " jest najemcą lokalu", true},
    // Deleting these would leave a unit's parent or head pointing at nothing.
    {"M", "Zaklady", "Nadrzedny = ?", Wartosci::Klucz, " posiada podległe jednostki", true},
    {"P", "Zaklady", "Szef = ?", Wartosci::Klucz, " jest kierownikiem jednostki organizacyjnej", true},
};

bool Dotyczy(const Odwolanie& o, const std::string& typ)
{
    return std::string(o.podmioty) == "*" || typ == o.podmioty;
}

} // namespace

// The letter and key are not checked beforehand: an unknown letter still goes through the "*"
// rows. A true result means that each applicable row was queried and found nothing.
bool TestUsunieciaPodmiotu(TQelClientDataSet& Query, const std::string& TypDotyczy, std::int64_t Dotyczy,
                           const std::string& Nazwa, std::string& Komunikat)
{
    Komunikat.clear();
    // The order of these values follows the order of the "?" marks: letter, then key.
    const std::vector<Variant> typIKlucz{Variant(TypDotyczy), Variant(Dotyczy)};
    const std::vector<Variant> klucz{Variant(Dotyczy)};
    for (const Odwolanie& o : kOdwolania) {
        // The qualifier is needed because the parameter Dotyczy hides the function of the same
        // name.
        if (!qel::Dotyczy(o, TypDotyczy))
            continue;
        const std::vector<Variant>& wartosci = o.wartosci == Wartosci::TypIKlucz ? typIKlucz : klucz;
        // RDB$DATABASE is Firebird's one-row system table, so the result has one row or none
        // however many references exist, and EXISTS can stop at the first match. For "P" and key 7
        // the first query looks in SkladnikiKont for Rodzaj = 'P' and dotyczy = 7.
        Query.QuickExecSQL(std::string("SELECT 1 AS JEST FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM ") + o.tabela +
                               " WHERE " + o.warunek + ")",
                           std::string(), wartosci);
        const bool jest = Query.RecordCount() > 0;
        // Closed before the result is acted on, so the query is free both for the next row and for
        // the caller after an early return.
        Query.Close();
        if (jest) {
            // For a firm "ABC" with a branch this gives "ABC posiada oddziały"; the row on
            // accounting documents gives "Istnieją dokumenty księgowe" without the name.
            Komunikat = o.zNazwa ? Nazwa + o.komunikat : std::string(o.komunikat);
            return false;
        }
    }
    return true;
}

bool TestUsunieciaPodmiotu(const std::string& TypDotyczy, std::int64_t Dotyczy, const std::string& Nazwa,
                           std::string& Komunikat)
{
    WlasneZapytanie q;
    return TestUsunieciaPodmiotu(*q, TypDotyczy, Dotyczy, Nazwa, Komunikat);
}

std::int64_t NumerKsiegiZakladu(TQelClientDataSet& Query, const TQelParamList& ProgramVariables,
                                std::int64_t Zaklad)
{
    if (Zaklad > 0) {
        DataSetField* f = Query.QuickExecSQL("SELECT NumerKsiegi FROM Zaklady WHERE klucz = ?", "NUMERKSIEGI",
                                             {Variant(Zaklad)});
        // The value is taken before Close because f belongs to the open query. A stored 0 counts
        // as no number and leads to the program variable.
        const std::int64_t numer = f && Query.RecordCount() > 0 ? f->AsInteger() : 0;
        Query.Close();
        if (numer != 0)
            return numer;
    }
    // A result of 0 means that neither the unit nor the program variable supplies a book number.
    return ProgramVariables.ReadAsInteger("Firma", "KsiegaGlowna", 0);
}

void NipFirmyLubCentrali(TQelClientDataSet& Query, std::int64_t Firma, const std::string& Nip, std::string& Wynik)
{
    // A given number is returned exactly as passed, outer blanks included; trimming serves only
    // the test for emptiness. The same text remains as the result when the query below finds no
    // row.
    Wynik = Nip;
    if (!Trim(Wynik).empty() || Firma <= 0)
        return;
    Query.QuickExecSQL(std::vector<std::string>{"SELECT C.Nip AS C_nip, F.Nip AS F_Nip FROM Firmy F, Firmy C",
                                                "WHERE F.Klucz = ? AND C.Klucz = F.Centrala"},
                       std::string(), {Variant(Firma)});
    if (Query.RecordCount() > 0) {
        // Trimming makes a number of blanks count as missing: "   " for the firm and "123" for its
        // head office give "123".
        Wynik = Trim(Query.FieldByName("F_NIP").AsString());
        if (Wynik.empty())
            Wynik = Trim(Query.FieldByName("C_NIP").AsString());
    }
    Query.Close();
}

namespace {

// Expects a trimmed name; a leading blank would make the first word empty. Both callers trim
// first.
std::string PierwszeSlowo(const std::string& nazwa)
{
    const std::size_t spacja = nazwa.find(' ');
    return spacja == std::string::npos ? nazwa : nazwa.substr(0, spacja);
}

} // namespace

// "Alfa Beta" with code "AB" gives "Alfa Beta (AB)", without a code "Alfa (Alfa Beta)", and "Alfa"
// alone stays "Alfa". A code of blanks counts as none.
std::string NazwaZKodemWNawiasie(const std::string& Nazwa, const std::string& Kod)
{
    const std::string n = Trim(Nazwa), k = Trim(Kod);
    if (!k.empty())
        return n + " (" + k + ")";
    if (n.find(' ') != std::string::npos)
        return PierwszeSlowo(n) + " (" + n + ")";
    return n;
}

// With name and code both blank the result is empty.
std::string KodLubPierwszeSlowo(const std::string& Nazwa, const std::string& Kod)
{
    const std::string n = Trim(Nazwa), k = Trim(Kod);
    return k.empty() ? PierwszeSlowo(n) : k;
}

} // namespace qel
