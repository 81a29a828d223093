/*
 * Turns duties, bookings and absences into the portal's JSON and decides which duties are to be
 * sent. The three DyzurDo tests look at the same marks: WPortalu separates a duty still to be
 * registered from one that can be blocked or removed. Keys and counts are written as text, and
 * LiczbaJson and TekstJson read values back whichever JSON type they arrive in.
 */
#include "RekordyPortalu.h"

#include "QelDates.h"
#include "QelNumbers.h"
#include "QelText.h"

namespace qel {

namespace {

std::string CzasUtc(TDateTime t) { return DateTimeToIsoUtc("+", ":", t); }

// Whole days are compared, so a duty that began earlier today still qualifies.
bool PrzedDzisiaj(TDateTime od, TDateTime dzis) { return DateOf(od) < DateOf(dzis); }

} // namespace

nlohmann::json RekordDyzuruPortalu(const DyzurDoPortalu& d)
{
    return {{"z_ident", std::to_string(d.Zaklad)},
            {"symbol", Trim(d.Symbol)},
            {"blokada", BlokadaDyzuruPortalu(d.BlokujRezerwacje)},
            {"typ_dyzuru", d.TypDyzuru},
            {"poczatek", CzasUtc(d.Od)},
            {"koniec", CzasUtc(d.Do)},
            {"czas_wizyty", std::to_string(d.LimitW)},
            {"lp_start", std::to_string(d.LpStart)},
            {"video_livi", d.VideoLivi}};
}

std::string BlokadaDyzuruPortalu(const std::string& blokujRezerwacje)
{
    return Trim(blokujRezerwacje) == "T" ? "T" : "N";
}

bool DyzurDoRejestracji(const StanDyzuruPortalu& s, TDateTime dzis)
{
    return !PrzedDzisiaj(s.Od, dzis) && s.WPortalu <= 0 && Trim(s.DoPortalu) == "T" && s.ZakladWPortalu &&
           s.OsobaWPortalu && !Trim(s.Symbol).empty();
}

bool DyzurDoBlokady(const StanDyzuruPortalu& s, TDateTime dzis, bool wPortalu)
{
    return wPortalu && !PrzedDzisiaj(s.Od, dzis) && s.WPortalu > 0 && Trim(s.DoPortalu) == "T" &&
           s.ZakladWPortalu && s.OsobaWPortalu && !Trim(s.Symbol).empty();
}

bool DyzurDoUsuniecia(const StanDyzuruPortalu& s, TDateTime dzis)
{
    // Unit, person and symbol are not tested here, so a duty can still be removed after those
    // marks have been withdrawn.
    return !PrzedDzisiaj(s.Od, dzis) && s.WPortalu >= 1 && Trim(s.DoPortalu) == "T";
}

int DodajRezerwacje(nlohmann::json& rezerwacje, const std::vector<ZlecenieDyzuru>& zlecenia,
                    std::int64_t kluczDyzuruWPortalu)
{
    // Any other JSON value, null included, is replaced by an empty object, because indexing an
    // array by a text key would throw.
    if (!rezerwacje.is_object())
        rezerwacje = nlohmann::json::object();
    int dodane = 0;
    for (const ZlecenieDyzuru& z : zlecenia) {
        const std::string stan = Trim(z.Stan);
        if ((stan != "D" && stan != "W") || z.Klucz <= 0 || z.WPortalu > 0)
            continue;
        // Two orders with the same Klucz share one record, the later replacing the earlier, though
        // both are counted.
        rezerwacje[std::to_string(z.Klucz)] = {{"kluczdyzuru", std::to_string(kluczDyzuruWPortalu)},
                                               {"ident", std::to_string(z.Pacjent)},
                                               {"poczatek", CzasUtc(z.NaKiedy)}};
        ++dodane;
    }
    return dodane;
}

std::string TypNieobecnosciPortalu(const std::string& typ)
{
    const std::string t = UpperCase(Trim(typ));
    // "u.uwp" gives "U"; the empty test must come before t[0] is read.
    if (!t.empty() && (t[0] == 'U' || t[0] == 'C' || t[0] == 'I'))
        return t.substr(0, 1);
    return "I";
}

nlohmann::json RekordNieobecnosciPortalu(std::int64_t klucz, const std::string& symbol, const std::string& typ,
                                         TDateTime poczatek, TDateTime koniec)
{
    return {{"nieobecnoscwfirmie", std::to_string(klucz)},
            {"symbol", Trim(symbol)},
            {"typnieobecnosci", TypNieobecnosciPortalu(typ)},
            {"poczatek", CzasUtc(poczatek)},
            {"koniec", CzasUtc(koniec)}};
}

std::int64_t LiczbaJson(const nlohmann::json& v)
{
    if (v.is_number_integer() || v.is_number_unsigned())
        return v.get<std::int64_t>();
    // The fraction is cut off, so 3.9 gives 3.
    if (v.is_number_float())
        return static_cast<std::int64_t>(v.get<double>());
    if (v.is_string()) {
        long long n = 0;
        if (TryParseInteger(Trim(v.get<std::string>()), n))
            return n;
    }
    return 0;
}

std::string TekstJson(const nlohmann::json& v)
{
    if (v.is_string())
        return v.get<std::string>();
    // Booleans are written out too, as "true" or "false"; null, arrays and objects give an empty
    // text.
    if (v.is_number() || v.is_boolean())
        return v.dump();
    return {};
}

} // namespace qel
