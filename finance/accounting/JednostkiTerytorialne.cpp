/*
 * Turns a territorial code into names by cutting it into pieces by position and looking each one
 * up. The voivodeship comes from the program parameters or the built-in table, the district and
 * commune from the database through Wiersz, which copies the first row and closes the query. That
 * closing lets one query serve several look-ups in a row.
 */
#include "JednostkiTerytorialne.h"

#include "QelClientDataSet.h"
#include "QelParamList.h"
#include "ZapytanieSlownika.h"

#include <memory>
#include <optional>

namespace qel {

namespace {

struct Wojewodztwo {
    const char* kod;
    const char* nazwa;
};

// Wojewodztwa returns its pairs in the order of this table, so the codes must stay ascending.
constexpr Wojewodztwo kWojewodztwa[] = {
    {"02", "Dolnośląskie"},   {"04", "Kujawsko-Pomorskie"}, {"06", "Lubelskie"},
    {"08", "Lubuskie"},       {"10", "Łódzkie"},            {"12", "Małopolskie"},
    {"14", "Mazowieckie"},    {"16", "Opolskie"},           {"18", "Podkarpackie"},
    {"20", "Podlaskie"},      {"22", "Pomorskie"},          {"24", "Śląskie"},
    {"26", "Świętokrzyskie"}, {"28", "Warmińsko-Mazurskie"}, {"30", "Wielkopolskie"},
    {"32", "Zachodniopomorskie"},
};

constexpr const char* kSekcja = "Wojewodztwa";

// Characters [from, from + count) by 1-based position, as they stand.
std::string Czesc(const std::string& kod, std::size_t od, std::size_t ile)
{
    // A position past the end gives an empty piece where substr alone would throw. "0201011"
    // splits into "02", "01", "01" and "1"; a shorter code gives short or empty pieces.
    return od - 1 < kod.size() ? kod.substr(od - 1, ile) : std::string();
}

// The first row's columns as text; nothing without a row.
std::optional<std::vector<std::string>> Wiersz(ZapytanieSlownika& q, const std::vector<std::string>& sql,
                                               const std::vector<Variant>& p)
{
    TQelClientDataSet& d = *q;
    d.QuickExecSQL(sql, {}, p);
    // An empty optional means no row, which keeps it apart from a row whose columns are empty. The
    // values are copied before Close, in the order of the SELECT list.
    std::optional<std::vector<std::string>> w;
    if (!d.IsEmpty()) {
        d.First();
        w.emplace();
        for (int i = 0; i < d.FieldCount(); ++i)
            w->push_back(d.Fields(i).AsString());
    }
    d.Close();
    return w;
}

} // namespace

std::string NazwaWojewodztwa(const TQelParamList* ProgramParams, const std::string& Kod)
{
    // When the section exists it decides alone: a code it lacks is not looked up in the built-in
    // table.
    if (ProgramParams && ProgramParams->IsSection(kSekcja))
        return ProgramParams->ReadAsString(kSekcja, Kod);
    for (const Wojewodztwo& w : kWojewodztwa)
        if (Kod == w.kod)
            return w.nazwa;
    return {};
}

std::vector<std::pair<std::string, std::string>> Wojewodztwa(const TQelParamList* ProgramParams)
{
    std::vector<std::pair<std::string, std::string>> out;
    // The codes come from the built-in table even when the section gives the names, so a code
    // known only to the section is not listed, and one without a name is left out.
    for (const Wojewodztwo& w : kWojewodztwa) {
        std::string nazwa = NazwaWojewodztwa(ProgramParams, w.kod);
        if (!nazwa.empty())
            out.emplace_back(w.kod, std::move(nazwa));
    }
    return out;
}

std::string OpisKoduTerytorialnego(const std::string& Kod, const TQelParamList* ProgramParams,
                                   TQelClientDataSet* Query)
{
    if (Kod.empty())
        return {};
    const std::string woj = Czesc(Kod, 1, 2);
    ZapytanieSlownika q(Query, "JednostkiTerytorialne");
    // The values are matched to the named parameters by position, so their order must follow that
    // of the names in the text. Without a row the result is like "Opolskie, , ".
    const auto w = Wiersz(q, {"SELECT P.Nazwa AS NazwaPowiatu, G.Nazwa AS NazwaGminy",
                             "FROM Powiaty P, Gminy G",
                             "WHERE",
                             "  P.Wojewodztwo = :woj AND P.Powiat = :pow AND",
                             "  G.Wojewodztwo = P.Wojewodztwo AND G.Powiat = P.Powiat AND ",
                             "  G.Gmina = :gm AND G.RodzajGminy = :rodz"},
                            {Variant(woj), Variant(Czesc(Kod, 3, 2)), Variant(Czesc(Kod, 5, 2)),
                             Variant(Czesc(Kod, 7, 1))});
    return NazwaWojewodztwa(ProgramParams, woj) + ", " + (w ? w->at(0) : std::string()) + ", " +
           (w ? w->at(1) : std::string());
}

NazwyJednostek NazwyJednostekTerytorialnych(const std::string& Kod, const TQelParamList* ProgramParams,
                                            TQelClientDataSet* Query)
{
    NazwyJednostek n;
    if (Kod.empty())
        return n;
    const std::string woj = Czesc(Kod, 1, 2), pow = Czesc(Kod, 3, 2);
    n.Wojewodztwo = NazwaWojewodztwa(ProgramParams, woj);
    ZapytanieSlownika q(Query, "JednostkiTerytorialne");
    // Separate look-ups keep the district's name even when the commune is not found, unlike the
    // joined one above.
    if (const auto w = Wiersz(q, {"SELECT Nazwa FROM Powiaty WHERE Wojewodztwo = ? AND Powiat = ?"},
                                {Variant(woj), Variant(pow)}))
        n.Powiat = w->at(0);
    if (const auto w = Wiersz(q, {"SELECT Nazwa FROM Gminy WHERE Wojewodztwo = ? AND Powiat = ? AND Gmina = ? AND "
                                 "RodzajGminy = ?"},
                                {Variant(woj), Variant(pow), Variant(Czesc(Kod, 5, 2)), Variant(Czesc(Kod, 7, 1))}))
        n.Gmina = w->at(0);
    return n;
}

} // namespace qel
