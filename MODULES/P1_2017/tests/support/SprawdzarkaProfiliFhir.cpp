/*
 * Judges one JSON resource by the rule table of the profile named first in its meta.profile. Dodaj
 * collects the tables; Sprawdz picks one by name, goes through the rules in a fixed order and
 * returns a message for the first one broken, so further breaches show only after that.
 */
#include "support/SprawdzarkaProfiliFhir.h"

#include <algorithm>
#include <regex>

namespace qel::test {

namespace {

using Json = nlohmann::ordered_json;

// The result points into j and is valid only as long as j is; an absent path and a malformed
// pointer both give null.
const Json* Wskaz(const Json& j, const std::string& wskaznik)
{
    try {
        const Json::json_pointer p(wskaznik);
        return j.contains(p) ? &j.at(p) : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Absent and non-string values read as empty, so a number never equals a non-empty fixed text.
std::string Tekst(const Json* v) { return v && v->is_string() ? v->get<std::string>() : std::string(); }

} // namespace

// Names are not checked for duplicates: the table added first is the one found.
void SprawdzarkaProfiliFhir::Dodaj(RegulyProfiluFhir reguly) { profile_.push_back(std::move(reguly)); }

std::string SprawdzarkaProfiliFhir::Sprawdz(const std::string& typ, const std::string& json) const
{
    // ordered_json keeps the keys as sent, which the order checks need.
    Json j;
    try {
        j = Json::parse(json);
    } catch (const std::exception&) {
        return "zasób nie jest poprawnym JSON";
    }
    const std::string przedrostek = BazaProfili + "/fhir/StructureDefinition/";
    const std::string profil = Tekst(Wskaz(j, "/meta/profile/0"));
    if (profil.rfind(przedrostek, 0) != 0)
        return {};
    const std::string nazwa = profil.substr(przedrostek.size());
    const auto r = std::find_if(profile_.begin(), profile_.end(), [&](const auto& p) { return p.Profil == nazwa; });
    if (r == profile_.end())
        return {};
    const std::string w = nazwa + ": ";
    if (!j.is_object() || Tekst(Wskaz(j, "/resourceType")) != r->Typ || typ != r->Typ)
        return w + "resourceType musi być " + r->Typ;
    if (j.begin().key() != "resourceType")
        return w + "resourceType musi być pierwszym kluczem";
    // Keys may be skipped but not go back: in PLPatient, identifier (index 3) followed by meta
    // (index 2) is refused.
    std::size_t poprzedni = 0;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto k = std::find(r->Klucze.begin(), r->Klucze.end(), it.key());
        if (k == r->Klucze.end())
            return w + "klucz spoza profilu: " + it.key();
        const std::size_t i = static_cast<std::size_t>(k - r->Klucze.begin());
        if (i < poprzedni)
            return w + "klucz poza kolejnością: " + it.key();
        poprzedni = i;
    }
    for (const auto& k : r->Wymagane)
        if (!j.contains(k))
            return w + "brak wymaganego klucza: " + k;
    const Json* profile = Wskaz(j, "/meta/profile");
    if (!profile || !profile->is_array() || profile->size() != 1)
        return w + "meta.profile musi mieć jeden element";
    const Json* poufnosc = Wskaz(j, "/meta/security");
    if (!poufnosc || !poufnosc->is_array() || poufnosc->size() != 1 ||
        Tekst(Wskaz(*poufnosc, "/0/system")) != SystemPoufnosci || Tekst(Wskaz(*poufnosc, "/0/code")) != KodPoufnosci)
        return w + "meta.security musi być [{system: " + SystemPoufnosci + ", code: " + KodPoufnosci + "}]";
    if (j.contains("id")) {
        const std::string id = Tekst(Wskaz(j, "/id"));
        if (!std::regex_match(id, std::regex("[0-9]+")))
            return w + "id musi być liczbą";
        // meta is a non-empty object here, since its profile has been read above.
        const Json* meta = Wskaz(j, "/meta");
        if (meta->begin().key() != "versionId")
            return w + "meta zasobu z id zaczyna się od versionId";
    }
    for (const auto& [wskaznik, wartosc] : r->Stale) {
        const Json* v = Wskaz(j, wskaznik);
        if (v && Tekst(v) != wartosc)
            return w + wskaznik + " musi być " + wartosc;
    }
    for (const auto& [wskaznik, typReferencji] : r->Referencje) {
        const Json* v = Wskaz(j, wskaznik);
        if (v && !std::regex_match(Tekst(v), std::regex(typReferencji + "[0-9]+")))
            return w + wskaznik + " musi mieć postać " + typReferencji + "id";
    }
    // 2026-03-01T10:00:00+00:00 passes; a final Z or fractions of a second do not. Only the shape
    // counts, so month 13 would pass.
    for (const auto& wskaznik : r->DatyCzasy) {
        const Json* v = Wskaz(j, wskaznik);
        if (v && !std::regex_match(Tekst(v), std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\+00:00)")))
            return w + wskaznik + " musi być datą i czasem UTC z +00:00";
    }
    for (const auto& wskaznik : r->Daty) {
        const Json* v = Wskaz(j, wskaznik);
        if (v && !std::regex_match(Tekst(v), std::regex(R"(\d{4}-\d{2}-\d{2})")))
            return w + wskaznik + " musi być datą rrrr-mm-dd";
    }
    return {};
}

} // namespace qel::test
