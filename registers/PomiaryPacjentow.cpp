/*
 * Converts a patient's measurement between its JSON text and typed values, and builds display
 * texts for measurement kinds, settlements and queue records. Reading and writing differ in
 * strictness: OdczytajPomiar leaves values empty when the text is bad, while DaneNowegoPomiaru
 * throws on the first failed check. Both branch on the codes listed in kKinds and must use the
 * same JSON keys, or a value written by one is lost to the other. Whole-number values are written
 * as text, but temperature and mass as JSON numbers, so the reading helpers accept both forms.
 */
#include "PomiaryPacjentow.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"
#include "SymboleDokumentow.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qel {

namespace {

struct Kind {
    const char* code;
    const char* text;
};
// A kind added here also needs its own branch in OdczytajPomiar, which otherwise returns no
// values, and in DaneNowegoPomiaru, which otherwise rejects it.
constexpr Kind kKinds[] = {{"OBS", "Obserwacje"},    {"PCK", "Ciśnienie krwi"},
                           {"CKR", "Cukier we krwi"}, {"TMP", "Temperatura"},
                           {"MSA", "Masa, wzrost, obw.pasa"}, {"TYT", "Palenie tytoniu"}};

using json = nlohmann::json;

// An integer held as text (or as a number); 0 when it is not one.
std::int64_t IntegerText(const json& v)
{
    if (v.is_number_integer())
        return v.get<std::int64_t>();
    // The fraction is cut, not rounded: 98.7 reads as 98.
    if (v.is_number())
        return static_cast<std::int64_t>(v.get<double>());
    if (!v.is_string())
        return 0;
    const std::string t = Trim(v.get<std::string>());
    std::int64_t out = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // The whole trimmed text must be digits with an optional minus: "120" gives 120, while "120
    // mm" stops early and gives 0, as does an empty text.
    return ec == std::errc() && end == t.data() + t.size() ? out : 0;
}

// A number, or its text with a dot or a comma; empty when unreadable.
std::optional<double> Number(const json& v)
{
    if (v.is_number())
        return v.get<double>();
    if (!v.is_string())
        return std::nullopt;
    std::string t = Trim(v.get<std::string>());
    // from_chars knows only the dot, whatever the locale, so "36,6" becomes "36.6" before it is
    // parsed.
    for (char& c : t)
        if (c == ',')
            c = '.';
    double out = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        return std::nullopt;
    return out;
}

// An optional integer member: empty when missing or unreadable.
std::optional<std::int64_t> OptionalInteger(const json& o, const char* name)
{
    const auto it = o.find(name);
    if (it == o.end())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<std::int64_t>();
    // Stricter than IntegerText: a JSON number with a fraction, such as 92.5, is neither an
    // integer nor text and gives no value.
    if (!it->is_string())
        return std::nullopt;
    const std::string t = Trim(it->get<std::string>());
    std::int64_t out = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        return std::nullopt;
    return out;
}

// A member that is missing or not text reads as an empty text, so callers cannot tell the two
// apart.
std::string TextMember(const json& o, const char* name)
{
    const auto it = o.find(name);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

std::string SymbolFaktury::SymbolDokumentu(std::int64_t dokument)
{
    return SymbolDokumentuKsiegowegoZKlucza(dokument);
}

// The comparison is exact, so a code in lower case or with spaces around it is unknown.
bool ZnanyRodzajPomiaru(const std::string& rodzaj)
{
    for (const Kind& k : kKinds)
        if (rodzaj == k.code)
            return true;
    return false;
}

std::string OpisRodzajuPomiaru(const std::string& rodzaj)
{
    for (const Kind& k : kKinds)
        if (rodzaj == k.code)
            return k.text;
    return {};
}

WartosciPomiaru OdczytajPomiar(const std::string& rodzaj, const std::string& dane, const TQelParamList* params)
{
    WartosciPomiaru w;
    if (Trim(dane).empty())
        return w;
    // With the last argument false the parser does not throw; bad text comes back as a discarded
    // value, which the next check catches.
    const json o = json::parse(dane, nullptr, false);
    if (o.is_discarded() || !o.is_object())
        return w;
    // Set before the kind is looked at, so an unknown kind with a valid object returns true here
    // and no values.
    w.Odczytane = true;
    // A missing member gives no value, but a present one that cannot be read gives 0: "puls":
    // "abc" reads as 0.
    auto integer = [&](const char* name) -> std::optional<std::int64_t> {
        const auto it = o.find(name);
        return it == o.end() ? std::nullopt : std::optional<std::int64_t>(IntegerText(*it));
    };
    if (rodzaj == "OBS") {
        w.Obserwacje = TextMember(o, "obserwacja");
    } else if (rodzaj == "PCK") {
        w.Skurczowe = integer("skurczowe");
        w.Rozkurczowe = integer("rozkurczowe");
        w.Puls = integer("puls");
        w.Arytmia = TextMember(o, "arytmia") == "T" ? "Arytmia" : "";
    } else if (rodzaj == "CKR") {
        w.CukierWeKrwi = integer("cukier");
    } else if (rodzaj == "TMP") {
        if (const auto it = o.find("temperatura"); it != o.end())
            w.Temperatura = Number(*it);
    } else if (rodzaj == "MSA") {
        if (const auto it = o.find("masa"); it != o.end())
            w.Masa = Number(*it);
        // Waist and height use OptionalInteger, not the lambda above, so unreadable text stays
        // empty instead of turning into 0.
        w.ObwodPasa = OptionalInteger(o, "ObwodPasa");
        if (const auto wzrost = OptionalInteger(o, "wzrost"))
            w.Wzrost = static_cast<double>(*wzrost);
        // Height is in centimetres, and dividing its square by 10000 gives square metres: 80 kg at
        // 180 cm is 80 / 3.24, stored as 24.69. The check for a height above 0 prevents a division
        // by zero.
        if (w.Masa && w.Wzrost && *w.Wzrost > 0)
            w.BMI = RoundValue(2, *w.Masa / (*w.Wzrost * *w.Wzrost / 10000.0));
    } else if (rodzaj == "TYT") {
        w.Tyton = TextMember(o, "tyton");
        // The code's description goes into Obserwacje, the field the OBS kind uses for its own
        // text. Without params it stays empty and only the code is returned.
        w.Obserwacje = params && !w.Tyton.empty() ? params->ReadAsString("POZ_tyton", w.Tyton) : std::string();
    }
    return w;
}

// The result is one section header followed by code=text lines, each ended by CR LF. The section
// name must stay the one OdczytajPomiar looks up.
std::string PatientMeasurementDictionaryText()
{
    static const std::pair<const char*, const char*> kSmoking[] = {
        {"1", "osoba niepaląca"},
        {"2", "paląca w przeszłości"},
        {"3", "paląca codziennie papierosy tradycyjne do 9 sztuk na dobę"},
        {"4", "paląca codziennie papierosy tradycyjne od 10 do 24 sztuk na dobę 4"},
        {"5", "paląca codziennie papierosy tradycyjne powyżej 24 sztuk na dobę 5"},
        {"6", "paląca codziennie e-papierosy"},
        {"7", "paląca codziennie papierosy z podgrzewanym tytoniem (np. iqos, glo)"},
        {"8", "paląca codziennie inne wyroby tytoniowe(np.cygaro, fajka)"},
        {"9", "paląca codziennie zarówno papierosy tradycyjne, jak i inne wyroby tytoniowe"},
        {"10", "paląca okazjonalnie papierosy tradycyjne"},
        {"11", "paląca okazjonalnie e-papierosy"},
        {"12", "paląca okazjonalnie papierosy z podgrzewanym tytoniem (np. iqos, glo)"},
        {"13", "paląca okazjonalnie inne wyroby tytoniowe(np.cygaro, fajka)"},
        {"14", "paląca okazjonalnie zarówno papierosy tradycyjne, jak i inne wyroby tytoniowe"},
    };
    std::string t = "[POZ_tyton]\r\n";
    for (const auto& [code, text] : kSmoking)
        t += std::string(code) + "=" + text + "\r\n";
    return t;
}

std::string OpisERozliczenia(const std::string& dzialanie, int rok, int miesiac, const std::string& nazwaCeny,
                             const std::string& osoba, const std::string& zaklad, TDateTime naKiedy,
                             const std::string& sposob)
{
    // Pads the month to two digits: month 3 of 2024 gives "03.2024".
    auto okres = [&] {
        std::string m = std::to_string(miesiac);
        if (m.size() < 2)
            m = "0" + m;
        return m + "." + std::to_string(rok);
    };
    std::string opis;
    if (dzialanie == "CF_FRM")
        opis = "Abonament miesięczny indywidualny : " + okres();
    else if (dzialanie == "CF_FRR")
        opis = "Abonament miesięczny rodzinny : " + okres();
    else if (dzialanie == "CF_CZT")
        opis = "Czat pacjenta : " + osoba;
    else if (dzialanie == "CF_PWT")
        opis = "Za wizytę : " + osoba + " w " + zaklad + " na " + FormatDateTime("dd-mm-yyyy hh:nn", naKiedy);
    else if (dzialanie == "CF_CNN" || dzialanie == "CF_IND")
        opis = nazwaCeny;
    // An empty method counts as "I". The suffix is added even when the action code matched
    // nothing, so the result can be the suffix alone; other methods add none.
    if (sposob.empty() || sposob == "I")
        opis += " (PayU)";
    else if (sposob == "R")
        opis += " (Rejestracja)";
    return opis;
}

std::string OpisRodzajuKolejki(std::int64_t rodzaj)
{
    switch (rodzaj) {
    case 1: return "Do kolejki";
    case 2: return "Zmiana terminu";
    case 3: return "Wykonanie";
    case 4: return "Rezygnacja";
    case 5: return "Synchronizacja";
    default: return {};
    }
}

// --- a new measurement ------------------------------------------------------------

namespace {

// Text that is not a number gives 0, which lets callers reject missing and unreadable input with
// one test for values above 0.
double WartoscLiczbowa(const std::string& text)
{
    double v = 0;
    return TryParseFloat(Trim(text), v) ? v : 0;
}

// A whole number above 0, or none.
std::optional<long long> Calkowita(const std::string& text)
{
    long long v = 0;
    if (!TryParseInteger(Trim(text), v) || v <= 0)
        return std::nullopt;
    return v;
}

// A number as the data keep it: a whole number without a fraction.
json Wartosc(double v)
{
    // Stores 37.0 as 37, while 36.6 stays a fraction. The limit of 1e15 keeps the cast within the
    // range of long long.
    if (std::abs(v) < 1e15 && v == std::floor(v))
        return static_cast<long long>(v);
    return v;
}

// Characters of a UTF-8 text (line breaks count).
std::size_t Znaki(const std::string& text)
{
    // Skips UTF-8 continuation bytes (binary 10xxxxxx), so "ą", two bytes long, counts as one
    // character.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

// Digits of a positive whole number as text; empty otherwise.
std::string Cyfry(const std::string& text)
{
    const auto v = Calkowita(text);
    return v ? std::to_string(*v) : std::string();
}

} // namespace

// The result is not rounded, unlike the BMI from OdczytajPomiar, and an unreadable mass gives 0
// rather than none.
std::optional<double> BMIPomiaru(const std::string& masa, const std::string& wzrost)
{
    const double h = WartoscLiczbowa(wzrost);
    if (h <= 0)
        return std::nullopt;
    return WartoscLiczbowa(masa) / (h * h / 10000.0);
}

std::string DaneNowegoPomiaru(const NowyPomiar& p)
{
    json j = json::object();
    auto tekst = [&j](const char* key, const std::string& value) {
        if (!value.empty())
            j[key] = value;
    };
    const std::string& r = p.Rodzaj;
    if (r == "OBS") {
        // The joined copy serves only this check; the text stored below keeps its line breaks.
        if (JoinTextLines(p.Obserwacja, " ").empty())
            throw Error("Brak opisu obserwacji");
        if (Znaki(p.Obserwacja) >= 2000)
            throw Error("Zbyt długi opis obserwacji (do 2000 znaków)");
        tekst("obserwacja", p.Obserwacja);
    } else if (r == "PCK") {
        // All three values must be whole numbers above 0 before any of them is written.
        if (!Calkowita(p.Skurczowe) || !Calkowita(p.Rozkurczowe) || !Calkowita(p.Puls))
            throw Error("Brak kompletu danych dla ciśnienia krwi");
        tekst("skurczowe", Cyfry(p.Skurczowe));
        tekst("rozkurczowe", Cyfry(p.Rozkurczowe));
        tekst("puls", Cyfry(p.Puls));
        tekst("arytmia", p.Arytmia ? "T" : "N");
    } else if (r == "CKR") {
        if (!Calkowita(p.Cukier))
            throw Error("Brak pomiaru cukru we krwi");
        tekst("cukier", Cyfry(p.Cukier));
    } else if (r == "TMP") {
        const double t = WartoscLiczbowa(p.Temperatura);
        if (t <= 0)
            throw Error("Brak pomiaru temperatury");
        j["temperatura"] = Wartosc(t);
    } else if (r == "MSA") {
        const double m = WartoscLiczbowa(p.Masa);
        if (m <= 0)
            throw Error("Brak pomiaru masy ciała");
        j["masa"] = Wartosc(m);
        // Height and waist are optional: Cyfry turns a missing or invalid one into an empty text,
        // and the key is left out without an error.
        tekst("wzrost", Cyfry(p.Wzrost));
        tekst("ObwodPasa", Cyfry(p.ObwodPasa));
    } else if (r == "TYT") {
        if (Trim(p.Tyton).empty())
            throw Error("Brak danych o paleniu tytoniu");
        tekst("tyton", Trim(p.Tyton));
    } else {
        throw Error("Nieznany rodzaj pomiaru : " + r);
    }
    // dump writes the keys in alphabetical order, not in the order they were set, and throws if a
    // text is not valid UTF-8.
    return j.dump();
}

} // namespace qel
