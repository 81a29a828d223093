/*
 * Provides the common tools for building FHIR resources as JSON: settings, small builders for
 * objects, arrays, extensions and periods, the meta block, and a comparison of two versions. A
 * resource starts in NowyZasob, grows through the Dodaj functions, which write into the parent
 * they are given, and can be stripped of empty values by BezPustych. DodajMeta takes the id from
 * the caller and the version details from the last server response, read by CzytajOdpowiedzZasobu.
 * ZasobZmieniony tells whether a new text differs from the old one in anything but the details the
 * comparison skips.
 */
#include "ZasobyFhir.h"

#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dZdarzMed.h"

namespace qel::p1 {

namespace {

// 64 MiB, that is 67,108,864 bytes, handed to SprawdzZasobFhir as the size limit for a response.
constexpr std::size_t kLimitOdpowiedzi = 64u * 1024u * 1024u;

// A blank value counts as not set, so a default can be replaced through the parameters but not
// emptied.
std::string Ustawienie(const TQelParamList& zmienne, const char* klucz, const std::string& domyslne)
{
    const std::string v = Trim(zmienne.ReadAsString("P1", klucz));
    return v.empty() ? domyslne : v;
}

bool Liczba(const JsonFhir& v) { return v.is_number(); }

// Tells whether a lacks or contradicts something that b has. It is not symmetric: b leads, and
// extras in a go unnoticed.
bool RozneWartosci(const JsonFhir& a, const JsonFhir& b)
{
    // Numbers come before the type test because the library keeps signed and unsigned integers as
    // different types; 5 and 5 would otherwise count as different. The comparison is by written
    // form, so 1 and 1.0 do differ.
    if (Liczba(a) && Liczba(b))
        return a.dump() != b.dump();
    if (a.type() != b.type())
        return true;
    switch (b.type()) {
    case JsonFhir::value_t::object:
        return Porownaj(a, b);
    case JsonFhir::value_t::array:
        // Elements are compared by position, so a changed order is a difference. With a = [1,2,3]
        // and b = [1,2] the result is false; the swapped call finds the missing third element and
        // returns true.
        for (std::size_t i = 0; i < b.size(); ++i)
            if (i >= a.size() || RozneWartosci(a[i], b[i]))
                return true;
        return false;
    case JsonFhir::value_t::string:
        return a.get_ref<const std::string&>() != b.get_ref<const std::string&>();
    case JsonFhir::value_t::boolean:
        return a.get<bool>() != b.get<bool>();
    // Reached with equal types that hold nothing to compare, such as two nulls.
    default:
        return false;
    }
}

} // namespace

// The path starts with a slash, so BazaProfili should be given without one at its end.
std::string UstawieniaZasobowFhir::Definicja(const std::string& nazwa) const
{
    return BazaProfili + "/fhir/StructureDefinition/" + nazwa;
}

// Starts from the defaults of UstawieniaZasobowFhir and overrides just those fields for which
// section P1 has a non-blank value.
UstawieniaZasobowFhir UstawieniaZasobowFhirZ(const TQelParamList& zmienne)
{
    UstawieniaZasobowFhir u;
    u.BazaProfili = Ustawienie(zmienne, "FhirBazaProfili", u.BazaProfili);
    u.SystemPoufnosci = Ustawienie(zmienne, "FhirSystemPoufnosci", u.SystemPoufnosci);
    u.KodPoufnosci = Ustawienie(zmienne, "FhirKodPoufnosci", u.KodPoufnosci);
    // Pairs each parameter key with a pointer to the member it sets. A new text setting needs a
    // field and a row here; without the row it would keep its default whatever the parameters say.
    const std::pair<const char*, std::string UstawieniaZasobowFhir::*> pozostale[] = {
        {"FhirOidPesel", &UstawieniaZasobowFhir::OidPesel},
        {"FhirOidKlasySpotkania", &UstawieniaZasobowFhir::OidKlasySpotkania},
        {"FhirOidFunkcjiPersonelu", &UstawieniaZasobowFhir::OidFunkcjiPersonelu},
        {"FhirOidTrybuPrzyjecia", &UstawieniaZasobowFhir::OidTrybuPrzyjecia},
        {"FhirOidTrybuWypisu", &UstawieniaZasobowFhir::OidTrybuWypisu},
        {"FhirOidOddzialuNfz", &UstawieniaZasobowFhir::OidOddzialuNfz},
        {"FhirOidUmowyNfz", &UstawieniaZasobowFhir::OidUmowyNfz},
        {"FhirOidUmowyNfzInne", &UstawieniaZasobowFhir::OidUmowyNfzInne},
        {"FhirOidRegon14", &UstawieniaZasobowFhir::OidRegon14},
        {"FhirOidIcd9", &UstawieniaZasobowFhir::OidIcd9},
        {"FhirOidIcd10", &UstawieniaZasobowFhir::OidIcd10},
        {"FhirOidOrphanet", &UstawieniaZasobowFhir::OidOrphanet},
        {"FhirOidKategoriiRozpoznania", &UstawieniaZasobowFhir::OidKategoriiRozpoznania},
        {"FhirOidTypuPodpisu", &UstawieniaZasobowFhir::OidTypuPodpisu},
        {"FhirKodTypuPodpisu", &UstawieniaZasobowFhir::KodTypuPodpisu},
        {"FhirOidLoinc", &UstawieniaZasobowFhir::OidLoinc},
        {"FhirOidUcum", &UstawieniaZasobowFhir::OidUcum},
        {"FhirOidRytmuSerca", &UstawieniaZasobowFhir::OidRytmuSerca},
        {"FhirOidPaleniaTytoniu", &UstawieniaZasobowFhir::OidPaleniaTytoniu},
        {"FhirProfilCisnienia", &UstawieniaZasobowFhir::ProfilCisnienia},
        {"FhirProfilPomiarow", &UstawieniaZasobowFhir::ProfilPomiarow},
        {"FhirProfilPalenia", &UstawieniaZasobowFhir::ProfilPalenia},
        {"FhirOidTypuUprawnienia", &UstawieniaZasobowFhir::OidTypuUprawnienia},
        {"FhirOidKlasyUprawnienia", &UstawieniaZasobowFhir::OidKlasyUprawnienia},
        {"FhirOidOswiadczenia", &UstawieniaZasobowFhir::OidOswiadczenia},
        {"FhirOidKrajuUE", &UstawieniaZasobowFhir::OidKrajuUE},
        {"FhirOidTypuRoszczenia", &UstawieniaZasobowFhir::OidTypuRoszczenia},
        {"FhirOidPriorytetu", &UstawieniaZasobowFhir::OidPriorytetu},
        {"FhirOidEfektuProgramu", &UstawieniaZasobowFhir::OidEfektuProgramu},
        {"FhirProfilUprawnienEwus", &UstawieniaZasobowFhir::ProfilUprawnienEwus},
        {"FhirProfilUprawnienOs", &UstawieniaZasobowFhir::ProfilUprawnienOs},
        {"FhirProfilUprawnienEkuz", &UstawieniaZasobowFhir::ProfilUprawnienEkuz},
        {"FhirProfilRoszczenia", &UstawieniaZasobowFhir::ProfilRoszczenia},
        {"FhirRozszerzenieSpotkaniaUprawnien", &UstawieniaZasobowFhir::RozszerzenieSpotkaniaUprawnien},
        {"FhirRozszerzenieDatyDokumentu", &UstawieniaZasobowFhir::RozszerzenieDatyDokumentu},
        {"FhirRozszerzenieNumeruDokumentu", &UstawieniaZasobowFhir::RozszerzenieNumeruDokumentu},
        {"FhirRozszerzenieOswiadczenia", &UstawieniaZasobowFhir::RozszerzenieOswiadczenia},
        {"FhirRozszerzenieInstytucji", &UstawieniaZasobowFhir::RozszerzenieInstytucji},
        {"FhirRozszerzenieEfektu", &UstawieniaZasobowFhir::RozszerzenieEfektu},
        {"FhirRozszerzeniePunktow", &UstawieniaZasobowFhir::RozszerzeniePunktow},
        {"FhirRozszerzenieRozliczeniaSpecjalnego", &UstawieniaZasobowFhir::RozszerzenieRozliczeniaSpecjalnego},
        {"FhirRozszerzenieIlosciRzeczywistej", &UstawieniaZasobowFhir::RozszerzenieIlosciRzeczywistej},
        {"FhirRozszerzenieRatowania", &UstawieniaZasobowFhir::RozszerzenieRatowania},
        {"FhirProfilPacjenta", &UstawieniaZasobowFhir::ProfilPacjenta},
        {"FhirProfilSpotkania", &UstawieniaZasobowFhir::ProfilSpotkania},
        {"FhirProfilProcedury", &UstawieniaZasobowFhir::ProfilProcedury},
        {"FhirProfilRozpoznania", &UstawieniaZasobowFhir::ProfilRozpoznania},
        {"FhirProfilPodpisu", &UstawieniaZasobowFhir::ProfilPodpisu},
        {"FhirRozszerzenieUbezpieczenia", &UstawieniaZasobowFhir::RozszerzenieUbezpieczenia},
        {"FhirRozszerzenieFunkcji", &UstawieniaZasobowFhir::RozszerzenieFunkcji},
        {"FhirRozszerzeniePlatnika", &UstawieniaZasobowFhir::RozszerzeniePlatnika},
        {"FhirRozszerzenieUmowy", &UstawieniaZasobowFhir::RozszerzenieUmowy},
        {"FhirRozszerzenieRegon", &UstawieniaZasobowFhir::RozszerzenieRegon},
        {"FhirRozszerzenieMiejsca", &UstawieniaZasobowFhir::RozszerzenieMiejsca},
    };
    // The field's current value is passed as the default, so a missing key leaves it unchanged.
    for (const auto& [klucz, pole] : pozostale)
        u.*pole = Ustawienie(zmienne, klucz, u.*pole);
    return u;
}

// resourceType is set before anything else. Porownaj relies on meeting it ahead of id when it
// decides whether to skip the id.
JsonFhir NowyZasob(const std::string& typ)
{
    JsonFhir z = JsonFhir::object();
    z["resourceType"] = typ;
    return z;
}

namespace {

// True when the value is to be left out: an empty text, or an object or
// array that holds nothing once its own empty values are left out.
bool Pusty(JsonFhir& v)
{
    if (v.is_string())
        return v.get_ref<const std::string&>().empty();
    if (v.is_object()) {
        // Children are cleaned before their parent is judged, so emptiness travels upwards:
        // {"a":{"b":""},"c":[""]} ends as an empty object. erase returns the next position, hence
        // the step forward only when nothing was removed.
        for (auto it = v.begin(); it != v.end();) {
            if (Pusty(it.value()))
                it = v.erase(it);
            else
                ++it;
        }
        return v.empty();
    }
    if (v.is_array()) {
        for (auto it = v.begin(); it != v.end();) {
            if (Pusty(*it))
                it = v.erase(it);
            else
                ++it;
        }
        return v.empty();
    }
    // Numbers, booleans and null are kept; 0 and false are real values.
    return false;
}

} // namespace

// Works on its own copy, so the caller's resource stays as it was. The verdict on the top level is
// ignored: a resource with nothing left comes back as an empty object.
JsonFhir BezPustych(JsonFhir zasob)
{
    Pusty(zasob);
    return zasob;
}

// Replaces whatever stood under the key and returns the new object inside rodzic, so filling the
// reference fills the parent.
JsonFhir& DodajObiekt(JsonFhir& rodzic, const std::string& klucz)
{
    rodzic[klucz] = JsonFhir::object();
    return rodzic[klucz];
}

// An empty tekst gives an empty array, which BezPustych would later remove; otherwise the array
// starts with that one text.
JsonFhir& DodajTablice(JsonFhir& rodzic, const std::string& klucz, const std::string& tekst)
{
    rodzic[klucz] = JsonFhir::array();
    if (!tekst.empty())
        rodzic[klucz].push_back(tekst);
    return rodzic[klucz];
}

// Starts a fresh array on each call, so a second call with the same key discards the first
// element. To add further elements, push them to the array itself.
JsonFhir& DodajElementTablicy(JsonFhir& rodzic, const std::string& klucz)
{
    rodzic[klucz] = JsonFhir::array();
    rodzic[klucz].push_back(JsonFhir::object());
    return rodzic[klucz].back();
}

// Unlike DodajElementTablicy, this keeps the extensions already there. Finish filling one
// extension before adding the next to the same parent: push_back may move the array and leave
// earlier references dangling.
JsonFhir& DodajRozszerzenie(JsonFhir& rodzic)
{
    if (!rodzic.contains("extension") || !rodzic["extension"].is_array())
        rodzic["extension"] = JsonFhir::array();
    rodzic["extension"].push_back(JsonFhir::object());
    return rodzic["extension"].back();
}

void DodajOkres(JsonFhir& rodzic, TDateTime poczatek, TDateTime koniec)
{
    JsonFhir& okres = DodajObiekt(rodzic, "period");
    okres["start"] = DataCzasFhir(poczatek);
    // An end of 0 means the period is still open, and the end key is left out; the start is
    // written in any case.
    if (koniec != 0)
        okres["end"] = DataCzasFhir(koniec);
}

// An id above 0 means the server already knows the resource, so its id and last version details
// are repeated. With id 0 only the profile and the security label are written. Any earlier meta is
// replaced.
void DodajMeta(JsonFhir& zasob, const std::string& ostatniaOdpowiedz, const std::string& kodPoufnosci,
               const std::string& profil, std::int64_t id, const UstawieniaZasobowFhir& u)
{
    JsonFhir meta = JsonFhir::object();
    if (id > 0) {
        zasob["id"] = std::to_string(id);
        const OdpowiedzZasobu o = CzytajOdpowiedzZasobu(ostatniaOdpowiedz);
        // The server's own texts are used here, not the parsed number and date, so they go back
        // exactly as received. If the response could not be read, all three are empty.
        meta["versionId"] = o.WersjaTekst;
        meta["lastUpdated"] = o.AktualizacjaTekst;
        meta["source"] = o.Zrodlo;
    }
    meta["profile"] = JsonFhir::array({profil});
    JsonFhir poufnosc = JsonFhir::object();
    poufnosc["system"] = u.SystemPoufnosci;
    poufnosc["code"] = kodPoufnosci;
    meta["security"] = JsonFhir::array({poufnosc});
    zasob["meta"] = std::move(meta);
}

std::string DataCzasFhir(TDateTime wartosc) { return DateTimeToIsoUtc("+", ":", wartosc); }
// This and MiesiacFhir format the value as it stands, without a time zone: 5 March 2017 gives
// 2017-03-05 and 2017-03.
std::string DataFhir(TDateTime wartosc) { return FormatDateTime("yyyy-mm-dd", wartosc); }
std::string MiesiacFhir(TDateTime wartosc) { return FormatDateTime("yyyy-mm", wartosc); }

// Never fails on a bad response: if SprawdzZasobFhir throws a standard exception, the caller gets
// a default-constructed result and no message.
OdpowiedzZasobu CzytajOdpowiedzZasobu(const std::string& xml)
{
    OdpowiedzZasobu o;
    ZasobFhir z;
    try {
        z = SprawdzZasobFhir(xml, kLimitOdpowiedzi);
    } catch (const std::exception&) {
        return o;
    }
    long long n = 0;
    // Text that is not a whole number gives 0, which DodajMeta treats as an id not yet assigned.
    // The version behaves the same, while WersjaTekst keeps the original text.
    o.Id = TryParseInteger(Trim(z.Id), n) ? static_cast<std::int64_t>(n) : 0;
    o.Wersja = TryParseInteger(Trim(z.WersjaId), n) ? static_cast<int>(n) : 0;
    o.Aktualizacja = IsoToDateTime(Trim(z.Aktualizacja), 0);
    o.Profil = z.Profil;
    o.WersjaTekst = z.WersjaId;
    o.AktualizacjaTekst = z.Aktualizacja;
    o.Zrodlo = z.Zrodlo;
    return o;
}

// Returns true for a difference, not for equality. Only keys of b are checked, so a key found
// solely in a is not noticed. RozneWartosci calls back here for nested objects, which applies the
// same skipping rules at every depth.
bool Porownaj(const JsonFhir& a, const JsonFhir& b)
{
    if (!a.is_object() || !b.is_object())
        return RozneWartosci(a, b);
    bool poTypieZasobu = false;
    for (auto it = b.begin(); it != b.end(); ++it) {
        const std::string& klucz = it.key();
        if (klucz == "resourceType")
            poTypieZasobu = true;
        // meta repeats version details from the last response, so comparing it would report a
        // change after each save. A change of profile or security label alone is therefore not
        // reported either.
        if (klucz == "meta")
            continue;
        // An id is skipped only once resourceType has been met in the same object; in a nested
        // object without resourceType it is compared like any other key.
        if (klucz == "id" && poTypieZasobu)
            continue;
        const auto w = a.find(klucz);
        if (w == a.end())
            return true;
        if (RozneWartosci(*w, it.value()))
            return true;
    }
    return false;
}

bool ZasobZmieniony(const std::string& stary, const std::string& nowy)
{
    JsonFhir a, b;
    try {
        a = JsonFhir::parse(stary);
        b = JsonFhir::parse(nowy);
    } catch (const std::exception&) {
        // If either text can't be parsed, for example an empty old one, the resource counts as
        // changed.
        return true;
    }
    // Both directions are needed. For an old {"a":1,"b":2} and a new {"a":1} the first call finds
    // nothing, and the second one notices that b has gone.
    return Porownaj(a, b) || Porownaj(b, a);
}

} // namespace qel::p1
