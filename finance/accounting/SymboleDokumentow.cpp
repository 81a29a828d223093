/*
 * Builds slash-separated symbols for accounting, fixed-asset and standing-contract documents,
 * along with small texts and SQL conditions about firms and identifier lists. The accounting entry
 * points all end in SymbolDokumentuKsiegowegoWZapytaniu: a key is first turned into a row, a row
 * into plain values, and the values into a symbol through table look-ups. The look-ups go through
 * Wiersz, which copies one row and closes the query, so a single query can serve several of them
 * in turn. Anything needed from that query's open row must therefore be copied out beforehand.
 * Where the caller passes a null query, Zapytanie supplies one for the length of the call.
 */
#include "SymboleDokumentow.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "QelPodmioty.h"
#include "QelSalda.h"
#include "QelText.h"
#include "dSystem.h"

#include <memory>
#include <optional>

namespace qel {

namespace {

// A query of the system's general provider, closed when it goes.
class Zapytanie {
public:
    // Raises when there is no system module, so a caller that passes no query needs the module
    // even for a type whose symbol takes no look-up.
    Zapytanie()
    {
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        ds_.Name = "SymboleZapytanie";
        ds_.SetProvider(&system->GeneralProvider());
    }
    ~Zapytanie() { ds_.Close(); }
    Zapytanie(const Zapytanie&) = delete;
    Zapytanie& operator=(const Zapytanie&) = delete;
    TQelClientDataSet& operator*() { return ds_; }

private:
    TQelClientDataSet ds_;
};

// The first row's trimmed columns, nothing when there is no row.
std::optional<std::vector<std::string>> Wiersz(TQelClientDataSet& q, const std::string& sql, std::int64_t klucz,
                                               std::optional<std::int64_t> drugi = std::nullopt)
{
    // The values are bound by position: klucz fills the first question mark and drugi, when given,
    // the second.
    std::vector<Variant> params{Variant(klucz)};
    if (drugi)
        params.emplace_back(*drugi);
    q.QuickExecSQL(sql, {}, params);
    std::optional<std::vector<std::string>> wynik;
    if (!q.IsEmpty()) {
        // An engaged result holds one entry per selected column, so callers may index up to the
        // number of columns in their SELECT without checking the size.
        wynik.emplace();
        for (int i = 0; i < q.FieldCount(); ++i)
            wynik->push_back(Trim(q.Fields(i).AsString()));
    }
    q.Close();
    return wynik;
}

bool Jeden(const std::string& typ, std::initializer_list<const char*> typy)
{
    for (const char* t : typy)
        if (typ == t)
            return true;
    return false;
}

} // namespace

// Joins number, type with unit, kind, sub-kind, month and year. Number 12, type M, unit APT, kind
// PZ and sub-kind XXX in March 2021 give "12/M/APT/PZ/3/2021". A look-up that finds no row raises
// nothing; its part just stays empty, and an empty kind still keeps its slashes, as in
// "12/M/APT//3/2021".
std::string SymbolDokumentuKsiegowegoWZapytaniu(TQelClientDataSet* Query, std::int64_t Zaklad,
                                                std::int64_t Definicja, int Rok, int Miesiac,
                                                std::int64_t Oryginal, const std::string& TypIn,
                                                const std::string& TypDokum, const std::string& NrDokum)
{
    // Declared at function level because q refers to the dataset inside it until the last look-up
    // is done.
    std::unique_ptr<Zapytanie> wlasne;
    if (!Query) {
        wlasne = std::make_unique<Zapytanie>();
        Query = &**wlasne;
    }
    TQelClientDataSet& q = *Query;
    std::string Typ = Trim(TypIn);

    // 1. The unit of a warehouse document.
    std::string zaklad;
    // The unit carries its own leading slash, so for other types, or when no unit is found, the
    // symbol has no empty segment after the type letter.
    if (Zaklad > 0 && (Typ == "M" || Typ == "E"))
        if (auto w = Wiersz(q, "SELECT ident FROM zaklady WHERE klucz = ?", Zaklad))
            zaklad = "/" + (*w)[0];

    // 2. Kind and sub-kind: the document's own kind, or the definition's.
    std::string rodzaj, podRodzaj;
    if (Jeden(Typ, {"R", "P", "L", "C", "K", "B", "F", "Z", "V"})) {
        rodzaj = Trim(TypDokum);
        // For these two types a kind that starts with two underscores is cut to the three
        // characters after them: "__ABCD" becomes "ABC". A shorter rest is taken whole.
        if ((Typ == "C" || Typ == "V") && rodzaj.rfind("__", 0) == 0)
            rodzaj = rodzaj.substr(2, 3);
    } else if (Definicja > 0 && Rok > 0) {
        if (auto w = Wiersz(q, "SELECT rodzaj, podRodzaj FROM DefinicjeDokKsiegowych WHERE klucz = ? AND rok = ?",
                            Definicja, Rok)) {
            rodzaj = (*w)[0];
            podRodzaj = (*w)[1];
        }
    }
    // 3.
    if (podRodzaj == "XXX")
        podRodzaj.clear();
    // The slash is added only to a sub-kind that remains, so XXX and an empty one both leave the
    // month directly after the kind: "PZ/3", against "PZ/A/3" for sub-kind A.
    if (!podRodzaj.empty())
        podRodzaj += "/";

    // 4. The number: the document's own, or its source document's. The
    // cash or bank document also gives the type letter, after the kind.
    std::string numer;
    // Type C is missing from this list although its kind was taken from the document: its number
    // comes from the source row first, and from NrDokum only when that row is not found.
    if (Jeden(Typ, {"R", "P", "L", "K", "B", "F", "Z", "V"})) {
        numer = Trim(NrDokum);
    } else if (Oryginal > 0) {
        if (Typ == "T") {
            if (auto w = Wiersz(q, "SELECT nr_dokum FROM DokumentySrodkow WHERE klucz = ?", Oryginal))
                numer = (*w)[0];
        } else if (Typ == "M" || Typ == "E") {
            if (auto w = Wiersz(q, "SELECT nr_dokum FROM ObrotyMagazynu WHERE klucz = ?", Oryginal))
                numer = (*w)[0];
        } else if (Typ == "C") {
            if (auto w = Wiersz(q, "SELECT numer, typ FROM DedaRere WHERE klucz = ?", Oryginal)) {
                numer = (*w)[0];
                // Replacing the type has to come after the unit and kind steps, which test the
                // original letter. A source row with numer 15 and typ W makes the symbol begin
                // "15/W/".
                Typ = (*w)[1];
            } else {
                numer = Trim(NrDokum);
            }
        }
    }
    // A document without a number begins with its type, not with a slash.
    if (!numer.empty())
        numer += "/";

    // 5.
    return Trim(numer + Typ + zaklad + "/" + rodzaj + "/" + podRodzaj + IntToStr(Miesiac) + "/" + IntToStr(Rok));
}

namespace {

// Copies all eight fields into local values before any look-up runs. That order is what lets Query
// be the same dataset as DataSet, since the first look-up replaces its rows.
std::string ZRekordu(TQelClientDataSet& DataSet, TQelClientDataSet* Query)
{
    const std::int64_t zaklad = FieldInt(DataSet, "zaklad");
    const std::int64_t definicja = FieldInt(DataSet, "definicja");
    const int rok = static_cast<int>(FieldInt(DataSet, "rok"));
    const int miesiac = static_cast<int>(FieldInt(DataSet, "miesiac"));
    const std::int64_t oryginal = FieldInt(DataSet, "oryginal");
    const std::string typ = FieldText(DataSet, "typ");
    const std::string typDokum = FieldText(DataSet, "typ_dokum");
    const std::string nrDokum = FieldText(DataSet, "nr_dokum");
    return SymbolDokumentuKsiegowegoWZapytaniu(Query, zaklad, definicja, rok, miesiac, oryginal, typ, typDokum,
                                               nrDokum);
}

} // namespace

std::string SymbolDokumentuKsiegowegoZRekordu(TQelClientDataSet& DataSet, bool /*NowaKwerenda*/)
{
    return ZRekordu(DataSet, nullptr);
}

std::string SymbolDokumentuKsiegowegoZRekordu(TQelClientDataSet& DataSet, TQelClientDataSet& Query)
{
    return ZRekordu(DataSet, &Query);
}

std::string SymbolDokumentuKsiegowego(std::int64_t Zaklad, std::int64_t Definicja, int Rok, int Miesiac,
                                      std::int64_t Oryginal, const std::string& Typ, const std::string& TypDokum,
                                      const std::string& NrDokum)
{
    return SymbolDokumentuKsiegowegoWZapytaniu(nullptr, Zaklad, Definicja, Rok, Miesiac, Oryginal, Typ, TypDokum,
                                               NrDokum);
}

std::string SymbolDokumentuKsiegowegoZKlucza(std::int64_t Dokument, TQelClientDataSet* Query)
{
    if (Dokument <= 0)
        return {};
    std::unique_ptr<Zapytanie> wlasne;
    if (!Query) {
        wlasne = std::make_unique<Zapytanie>();
        Query = &**wlasne;
    }
    // The column list must cover every field ZRekordu reads by name.
    Query->QuickExecSQL("SELECT zaklad, definicja, rok, miesiac, oryginal, typ, typ_dokum, nr_dokum "
                        "FROM DokumentyKsiegowe WHERE klucz = ?",
                        {}, {Variant(Dokument)});
    if (Query->IsEmpty()) {
        Query->Close();
        return {};
    }
    // The row is still open here and the same query is passed both as the record and for the
    // look-ups.
    return SymbolDokumentuKsiegowegoZRekordu(*Query, *Query);
}

// An empty number is dropped together with its slash, while a definition that is not found leaves
// an empty segment. Number 5, ident AB, year 2021 and version 2 give "5/AB/2021/2"; without the
// definition the result is "5//2021/2".
std::string SymbolUmowyStalej(TQelClientDataSet& Query, std::int64_t Definicja, int Wersja, int Rok,
                              const std::string& NrDokum)
{
    std::string ident;
    if (Definicja >= 1)
        if (auto w = Wiersz(Query, "SELECT ident FROM DefinicjeUmowStalych WHERE klucz = ?", Definicja))
            ident = (*w)[0];
    const std::string numer = Trim(NrDokum);
    return Trim((numer.empty() ? std::string() : numer + "/") + ident + "/" + IntToStr(Rok) + "/" + IntToStr(Wersja));
}

namespace {
// One template serves both a dataset and a bare field collection, so the two public overloads
// cannot drift apart. Every separator is written even when a part is empty, and "/K" follows only
// when korekta is exactly T after trimming.
template <class Rekord>
std::string SymbolSrodka(Rekord& DataSet)
{
    std::string s = TrimmedText(DataSet, "Nr_dokum") + "/" + FieldText(DataSet, "Typ_naliczenia") + "/" +
                    FieldText(DataSet, "Typ_dokum") + "/" + FieldText(DataSet, "Miesiac") + "/" +
                    FieldText(DataSet, "Rok");
    if (TrimmedText(DataSet, "korekta") == "T")
        s += "/K";
    return s;
}
} // namespace

std::string SymbolDokumentuSrodka(TQelClientDataSet& DataSet) { return SymbolSrodka(DataSet); }

std::string SymbolDokumentuSrodka(TQelFields& Pola) { return SymbolSrodka(Pola); }

std::int64_t PodmiotFinansowyFirmy(std::int64_t Firma, TQelClientDataSet* Query)
{
    if (Firma <= 0)
        return 0;
    if (!Query) {
        Zapytanie q;
        // The inner call gets a non-null query, so the recursion is one level deep, and q lives
        // until its result has been computed.
        return PodmiotFinansowyFirmy(Firma, &*q);
    }
    // Only the existence of the row matters; the value returned is the key that was passed in.
    return Wiersz(*Query, "SELECT firma FROM Podmioty_finansowe WHERE firma = ?", Firma) ? Firma : 0;
}

std::string WarunekPodmiotuFinansowegoFirmy(std::int64_t Firma, const std::string& Alias, TQelClientDataSet* Query)
{
    // A firm without its own books reaches the condition as entity 0.
    return WarunekPodmiotuFinansowego(PodmiotFinansowyFirmy(Firma, Query), Alias);
}

std::string NazwaIAdresFirmy(std::int64_t Firma, const TQelParamList* ProgramVariables)
{
    // Only an exact 0 stands for the user's own firm. A negative key, or 0 without program
    // variables, ends in an empty text.
    if (Firma == 0 && ProgramVariables)
        Firma = ProgramVariables->ReadAsInteger("Firma", "Klucz", 0);
    std::string tekst;
    if (Firma > 0)
        NazwaIAdresPodmiotu("K", Firma, tekst);
    return tekst;
}

// Adds the one-character frame that WarunekInZListy strips from each item when BezObcinania is
// false.
std::string IdentWKreskach(const std::string& Tekst) { return "|" + Trim(Tekst) + "|"; }

// Keeps one question mark per bound value, in list order. With Pole "ident" and the list
// "|A|;|B|", untrimmed items give "ident IN (?, ?)" with the values A and B.
SqlFragment WarunekInZListy(const std::string& Pole, const std::string& Lista, bool BezObcinania)
{
    SqlFragment wynik;
    if (Trim(Lista).empty())
        return wynik;
    std::string znaczniki;
    std::string reszta = Lista;
    while (!reszta.empty()) {
        std::string pozycja = CutToken(reszta, ";");
        if (pozycja.empty())
            break;
        // An item of one or two characters has nothing inside its frame and becomes an empty
        // string, yet it is still bound as a value. The check that ends the loop looks at the item
        // before this cut, so "||" does not stop the list.
        if (!BezObcinania)
            pozycja = pozycja.size() > 2 ? pozycja.substr(1, pozycja.size() - 2) : std::string();
        AppendWithSeparator(znaczniki, ", ", "?");
        wynik.params.emplace_back(pozycja);
    }
    // A list that begins with ";" holds no item: no " IN ()", which the
    // database refuses.
    if (wynik.params.empty())
        return wynik;
    wynik.sql = Pole + " IN (" + znaczniki + ")";
    return wynik;
}

} // namespace qel
