// The schedule board's pickers: units, persons and kinds of work having
// duties from a day on. Every value is bound.
#include "dGrafiki.h"

#include "QelDateTime.h"
#include "QelText.h"

namespace qel {

namespace {

// The units' condition: the unit chosen, else the group under the desk's
// registration unit.
std::string WarunekJednostek(std::int64_t AZaklad, const std::string& AGrupa, std::int64_t ARejestracja,
                             std::vector<Variant>& AParams)
{
    // The fragment is meant to follow the text "D.DATA_OD >= ?", so the caller puts the date into
    // AParams first. Parameters bind by position: a condition added here needs its value pushed at
    // the same point.
    std::string w = " AND Z.MODULOBSLUGI = 'T'";
    // A unit key of 0 or below means no unit was chosen, and the group decides instead.
    if (AZaklad > 0) {
        w += " AND D.ZAKLAD = ?";
        AParams.emplace_back(AZaklad);
    } else {
        w += " AND Z.GRUPA = ?";
        AParams.emplace_back(Trim(AGrupa));
    }
    // This holds for a chosen unit too: one placed under another superior unit gives an empty
    // picker. With ARejestracja 0, units without a superior remain.
    w += " AND (Z.NADRZEDNY IS NULL OR Z.NADRZEDNY = 0 OR Z.NADRZEDNY = ?)";
    AParams.emplace_back(ARejestracja);
    return w;
}

} // namespace

std::vector<TdmGrafiki::PozycjaMenu> TdmGrafiki::JednostkiTablicy(const std::string& AGrupa,
                                                                   std::int64_t ARejestracja, TDateTime AOd)
{
    // The time is cut off, so a duty that began at 8:00 still counts when AOd is 14:00 of that
    // day.
    std::vector<Variant> params{Variant::FromDateTime(DateOf(AOd))};
    // The 0 forces the group branch. The fragment lands outside the EXISTS here, where D is not
    // visible, so a condition on D.ZAKLAD would break the statement.
    const std::string w = WarunekJednostek(0, AGrupa, ARejestracja, params);
    std::vector<PozycjaMenu> wynik;
    query_.QuickExecSQL("SELECT Z.KLUCZ, Z.NAZWA FROM ZAKLADY Z WHERE EXISTS (SELECT 1 FROM DYZUR D "
                        "WHERE D.ZAKLAD = Z.KLUCZ AND D.DATA_OD >= ?)" +
                            w + " ORDER BY Z.NAZWA",
                        "KLUCZ", params);
    for (query_.First(); !query_.Eof(); query_.Next())
        wynik.push_back({query_.FieldByName("KLUCZ").AsInteger(), Trim(query_.FieldByName("NAZWA").AsString())});
    query_.Close();
    return wynik;
}

std::vector<TdmGrafiki::OsobaTablicy> TdmGrafiki::OsobyTablicy(std::int64_t AZaklad, const std::string& AGrupa,
                                                                std::int64_t ARejestracja, TDateTime AOd)
{
    std::vector<Variant> params{Variant::FromDateTime(DateOf(AOd))};
    const std::string w = WarunekJednostek(AZaklad, AGrupa, ARejestracja, params);
    std::vector<OsobaTablicy> wynik;
    // The fragment goes inside the EXISTS, where both D and Z are in scope. EXISTS rather than a
    // join gives one row per person, however many duties they have.
    query_.QuickExecSQL("SELECT O.KLUCZ, O.NAZWISKO, O.IMIE, O.SPEC1, O.SPEC2 FROM OSOBY O "
                        "WHERE O.GRUPA IN ('L', 'P', 'O', 'T') AND EXISTS (SELECT 1 FROM DYZUR D "
                        "JOIN ZAKLADY Z ON Z.KLUCZ = D.ZAKLAD WHERE D.OSOBA = O.KLUCZ AND D.DATA_OD >= ?" +
                            w + ") ORDER BY O.NAZWISKO, O.IMIE",
                        "KLUCZ", params);
    for (query_.First(); !query_.Eof(); query_.Next())
        wynik.push_back({query_.FieldByName("KLUCZ").AsInteger(), Trim(query_.FieldByName("NAZWISKO").AsString()),
                         Trim(query_.FieldByName("IMIE").AsString()), Trim(query_.FieldByName("SPEC1").AsString()),
                         Trim(query_.FieldByName("SPEC2").AsString())});
    query_.Close();
    return wynik;
}

std::vector<TdmGrafiki::RodzajPracyTablicy> TdmGrafiki::RodzajePracyTablicy(std::int64_t AZaklad,
                                                                             const std::string& AGrupa,
                                                                             TDateTime AOd)
{
    std::vector<Variant> params{Variant::FromDateTime(DateOf(AOd))};
    // Unlike WarunekJednostek this sets no condition on the superior unit, so the kinds of work
    // come from the whole group, or from the chosen unit whatever it is placed under.
    std::string w = " AND Z.MODULOBSLUGI = 'T'";
    if (AZaklad > 0) {
        w += " AND D.ZAKLAD = ?";
        params.emplace_back(AZaklad);
    } else {
        w += " AND Z.GRUPA = ?";
        params.emplace_back(Trim(AGrupa));
    }
    std::vector<RodzajPracyTablicy> wynik;
    // The duty must belong to a person of the same four groups as in OsobyTablicy, so a kind of
    // work done solely by others is not offered.
    query_.QuickExecSQL("SELECT S.IDENT, S.NAZWA, S.KOLOR FROM SLOWNIKI_PLACOWE S WHERE S.TYP = 'TDZ' "
                        "AND EXISTS (SELECT 1 FROM DYZUR D JOIN ZAKLADY Z ON Z.KLUCZ = D.ZAKLAD "
                        "JOIN OSOBY O ON O.KLUCZ = D.OSOBA WHERE D.TYP_DYZURU = S.IDENT AND D.DATA_OD >= ? "
                        "AND O.GRUPA IN ('L', 'P', 'O', 'T')" +
                            w + ") ORDER BY S.NAZWA",
                        "IDENT", params);
    for (query_.First(); !query_.Eof(); query_.Next())
        wynik.push_back({Trim(query_.FieldByName("IDENT").AsString()), Trim(query_.FieldByName("NAZWA").AsString()),
                         static_cast<std::uint32_t>(query_.FieldByName("KOLOR").AsInteger())});
    // query_ is shared with the other methods of the class; the rows are already copied into
    // wynik.
    query_.Close();
    return wynik;
}

} // namespace qel
