/*
 * Keeps the picked laboratory tests in step between two places: the parameter text held by
 * TWyborBadan and the tick fields of the component dataset. Some functions write ticks, others
 * read names and list items back out of the dataset or turn configuration lines into choices.
 * Those that walk or search the dataset here lift its filter first, put it back afterwards and
 * leave the cursor on the first row, so a caller loses its position. Grouping rows into tests
 * rests on rows with equal IdentProc standing next to each other.
 */
#include "WyborBadan.h"

#include "QelClientDataSet.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "dLaboratorium.h"

#include <algorithm>

namespace qel {

namespace {

// The prefix keeps the whole-test flag apart from the concept keys in the same section: for the
// identifier "MORF" the flag sits under "Cale:MORF", a concept under its bare identifier.
std::string Calosc(const std::string& AIdentProc) { return "Cale:" + AIdentProc; }

// Walks every component row with the dataset's filter off; the first row
// current afterwards.
template <typename F>
void KazdySkladnik(TQelClientDataSet& ASkladniki, F&& AWiersz)
{
    // The callback reads the current row and must leave the cursor where it is, since Next runs
    // right after it.
    const bool filtered = ASkladniki.Filtered();
    ASkladniki.SetFiltered(false);
    for (ASkladniki.First(); !ASkladniki.Eof(); ASkladniki.Next())
        AWiersz();
    ASkladniki.SetFiltered(filtered);
    ASkladniki.First();
}

} // namespace

bool TWyborBadan::Badanie(const std::string& AIdentProc) const
{
    return dane_.ReadAsBoolean(AIdentProc, Calosc(AIdentProc), false);
}

bool TWyborBadan::Pojecie(const std::string& AIdentProc, const std::string& AIdentPojecia) const
{
    return dane_.ReadAsBoolean(AIdentProc, AIdentPojecia, false);
}

void TWyborBadan::UstawBadanie(const std::string& AIdentProc, bool AWybrane)
{
    dane_.WriteAsBoolean(AIdentProc, Calosc(AIdentProc), AWybrane);
}

void TWyborBadan::UstawPojecie(const std::string& AIdentProc, const std::string& AIdentPojecia, bool AWybrane)
{
    dane_.WriteAsBoolean(AIdentProc, AIdentPojecia, AWybrane);
}

bool TWyborBadan::SaDane() const
{
    // Each section is asked for its whole-test flag, so a section with ticked concepts alone, or
    // one left as "F" by an untick, does not count.
    for (int i = 0; i < dane_.Count(); ++i)
        if (Badanie(dane_.SectionName(i)))
            return true;
    return false;
}

std::string WczytajWybor(TQelClientDataSet& ASkladniki, const TWyborBadan& AWybor)
{
    return WczytajWyborBadan(ASkladniki, AWybor.Dane());
}

bool ZaznaczBadanie(TQelClientDataSet& ASkladniki, TWyborBadan& AWybor, std::int64_t AProcedura, bool AWybrane)
{
    const bool filtered = ASkladniki.Filtered();
    // With the filter on, Locate could miss a test that is filtered out of view, and the walk
    // below could skip some of its concept rows.
    ASkladniki.SetFiltered(false);
    bool jest = ASkladniki.Locate("Procedura", {Variant(AProcedura)});
    if (jest) {
        // The identifier is the group's key for the loop below, which starts on the located row
        // itself and stops at the first row of another test.
        const std::string ident = TrimmedText(ASkladniki, "IdentProc");
        ASkladniki.Edit();
        ASkladniki.FieldByName("WybranaProc").SetAsBoolean(AWybrane);
        ASkladniki.Post();
        AWybor.UstawBadanie(ident, AWybrane);
        // The test's concept rows follow its own row.
        for (; !ASkladniki.Eof() && TrimmedText(ASkladniki, "IdentProc") == ident; ASkladniki.Next()) {
            if (ASkladniki.FieldByName("Pojecie").IsNull())
                continue;
            ASkladniki.Edit();
            ASkladniki.FieldByName("WybranePojecie").SetAsBoolean(AWybrane);
            ASkladniki.Post();
            AWybor.UstawPojecie(ident, TrimmedText(ASkladniki, "IdentPojecia"), AWybrane);
        }
    }
    ASkladniki.SetFiltered(filtered);
    ASkladniki.First();
    return jest;
}

std::vector<std::string> NazwyWybranychBadan(TQelClientDataSet& ASkladniki)
{
    std::vector<std::string> nazwy;
    std::string ident;
    KazdySkladnik(ASkladniki, [&] {
        // A change of identifier marks the first row of a test. The comparison starts from an
        // empty text, so leading rows without an identifier are not listed.
        const std::string i = TrimmedText(ASkladniki, "IdentProc");
        if (i != ident && ASkladniki.FieldByName("WybranaProc").AsBoolean())
            nazwy.push_back(TrimmedText(ASkladniki, "NazwaProc"));
        ident = i;
    });
    return nazwy;
}

std::vector<std::string> PozycjeBadan(TQelClientDataSet& ASkladniki, const std::vector<std::string>& ADozwolone)
{
    std::vector<std::int64_t> dozwolone;
    for (const std::string& l : ADozwolone) {
        // Without "=" the search gives npos and the whole line is taken, so "12=Morfologia" and
        // "12" both allow procedure 12. Lines without a positive number are dropped.
        const std::string nazwa = Trim(l.substr(0, l.find('=')));
        if (const std::int64_t k = StrToIntDef(nazwa, 0); k > 0)
            dozwolone.push_back(k);
    }
    std::vector<std::string> pozycje;
    std::string ident;
    KazdySkladnik(ASkladniki, [&] {
        const std::string i = TrimmedText(ASkladniki, "IdentProc");
        if (i != ident) {
            const std::int64_t procedura = ASkladniki.FieldByName("Procedura").AsInteger();
            // An empty list allows every test, which is also the result when lines were given but
            // none held a positive key.
            if (dozwolone.empty() || std::find(dozwolone.begin(), dozwolone.end(), procedura) != dozwolone.end())
                pozycje.push_back(std::to_string(procedura) + "=" + TrimmedText(ASkladniki, "NazwaProc"));
        }
        ident = i;
    });
    return pozycje;
}

std::vector<std::int64_t> ProceduryZestawu(std::string_view AWartosci)
{
    std::string_view w = AWartosci;
    if (!w.empty() && w.front() == ';')
        w.remove_prefix(1);
    std::vector<std::int64_t> procedury;
    for (const std::string& s : SplitString(w, ";")) {
        // The line ";12;7;x;9" yields 12 and 7: "x" converts to 0 and ends the reading, so 9 is
        // not reached.
        const std::int64_t k = StrToIntDef(Trim(s), 0);
        if (k <= 0)
            break;
        procedury.push_back(k);
    }
    return procedury;
}

void WybierzProcedury(TQelClientDataSet& ASkladniki, TWyborBadan& AWybor, const std::vector<std::int64_t>& AProcedury)
{
    const bool filtered = ASkladniki.Filtered();
    ASkladniki.SetFiltered(false);
    // Just the choice changes here; the dataset's tick fields stay as they were until WczytajWybor
    // carries the choice over.
    for (std::int64_t p : AProcedury)
        if (ASkladniki.Locate("Procedura", {Variant(p)}))
            AWybor.UstawBadanie(TrimmedText(ASkladniki, "IdentProc"), true);
    ASkladniki.SetFiltered(filtered);
    ASkladniki.First();
}

void WybierzBadaniaDoZlecenia(TWyborBadan& AWybor, const std::vector<std::string>& ALinie)
{
    for (const std::string& l : ALinie) {
        const std::string ident = Trim(l.substr(0, l.find('@')));
        if (!ident.empty())
            AWybor.UstawBadanie(ident, true);
    }
}

int SzukajBadania(const std::vector<std::string>& APozycje, std::string_view ATekst)
{
    const std::string tekst = UpperCase(Trim(ATekst));
    if (tekst.empty())
        return -1;
    // Words match as parts of the item in any order, so "mocz og" finds "7=Badanie ogólne moczu".
    // Doubled spaces give empty pieces, which are left out.
    std::vector<std::string> slowa;
    for (const std::string& s : SplitString(tekst, " "))
        if (!s.empty())
            slowa.push_back(s);
    for (std::size_t i = 0; i < APozycje.size(); ++i) {
        const std::string pozycja = UpperCase(APozycje[i]);
        if (std::all_of(slowa.begin(), slowa.end(),
                        [&](const std::string& s) { return pozycja.find(s) != std::string::npos; }))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace qel
