// The measurements of a clinic visit as Observations of its encounter.
#include "oZasobyZdarzen.h"

#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dDataBase.h"

#include <cmath>

namespace qel::p1 {

namespace {

// A text of the object read as a whole number; anything else 0.
int Calkowita(const nlohmann::json& dane, const char* klucz)
{
    // Only JSON strings are accepted: "120" gives 120, while a bare 120, a missing key or a text
    // that is no integer gives 0. Callers treat 0 as "not measured".
    auto it = dane.find(klucz);
    if (it == dane.end() || !it->is_string())
        return 0;
    long long v = 0;
    // The range check comes before the narrowing cast, so a value too large for int ends as 0 and
    // not as some other number.
    if (!TryParseInteger(it->get<std::string>(), v) || v < INT32_MIN || v > INT32_MAX)
        return 0;
    return static_cast<int>(v);
}

// A missing key or a value that is not a string reads as empty, which callers take as "not given".
std::string Tekst(const nlohmann::json& dane, const char* klucz)
{
    auto it = dane.find(klucz);
    return it != dane.end() && it->is_string() ? Trim(it->get<std::string>()) : std::string();
}

// Counterpart of Calkowita for real JSON numbers: 72.5 is read, but "72.5" in quotes gives 0. In a
// weight row the mass therefore has to be a number, while height and waist have to be texts.
double Liczba(const nlohmann::json& dane, const char* klucz)
{
    auto it = dane.find(klucz);
    return it != dane.end() && it->is_number() ? it->get<double>() : 0.0;
}

// A decimal value in its shortest JSON form: a whole number without ".0".
JsonFhir LiczbaFhir(double v)
{
    // 70.0 becomes the integer 70 and 70.5 stays a double. The 1e15 limit keeps the cast well
    // inside int64 and keeps infinity, which equals its own floor, out of it.
    if (std::floor(v) == v && std::fabs(v) < 1e15)
        return JsonFhir(static_cast<std::int64_t>(v));
    return JsonFhir(v);
}

// One row for each measurement kind: the internal three-letter code and the coding written to the
// Observation.
struct RodzajPomiaru {
    const char* Rodzaj;
    const char* Kod;
    const char* Opis;
    bool Loinc;          // else the ICD-9 procedure system
    // When false, the Observation gets neither a date nor a performer, and no medical user has to
    // be set. Of the kinds below this holds for TYT alone.
    bool DataIWykonawca;
};

// The returned reference points into a static table, so it stays valid after the call. An unknown
// kind throws, which lets ZasobObservation treat its last branch as TYT.
const RodzajPomiaru& Rodzaj(const std::string& rodzaj)
{
    static const RodzajPomiaru rodzaje[] = {
        {"PCK", "85354-9", "Pomiar ciśnienia krwi", true, true},
        {"ART", "89.59", "Inne nieinwazyjne badania serca i układu naczyniowego", false, true},
        {"MSA", "29463-7", "Masa ciała", true, true},
        {"WZR", "8302-2", "Wzrost", true, true},
        {"OBP", "56114-2", "Obwód pasa", true, true},
        {"BMI", "LP35925-4", "Współczynnik masy ciała (BMI)", true, true},
        {"TYT", "72166-2", "Palenie papierosów", true, false},
    };
    for (const RodzajPomiaru& r : rodzaje)
        if (rodzaj == r.Rodzaj)
            return r;
    throw Error("Nieznany rodzaj pomiaru : " + rodzaj);
}

// Text that accompanies the sent resource; for ART it also becomes the display of the coded value.
// The kind is not checked: whatever is not matched above the last line gets the smoking text.
std::string OpisPomiaru(const std::string& rodzaj, const PomiaryWizyty& p)
{
    if (rodzaj == "PCK")
        return "Ciśnienie krwi " + std::to_string(p.Skurczowe) + "/" + std::to_string(p.Rozkurczowe);
    if (rodzaj == "ART")
        return p.Arytmia ? "Rytm serca niemiarowy" : "Rytm serca miarowy";
    if (rodzaj == "MSA")
        return "Masa ciała " + FloatToText(p.Masa) + " kg";
    if (rodzaj == "WZR")
        return "Wzrost " + std::to_string(p.Wzrost) + " cm";
    if (rodzaj == "OBP")
        return "Obwód pasa " + std::to_string(p.ObwodPasa) + " cm";
    if (rodzaj == "BMI")
        return "Współczynnik masy ciała (BMI) " + FloatToText(p.Bmi);
    return "Palenie tytoniu " + p.Tyton + " -> " + p.TytonOpis;
}

} // namespace

// Rows come newest first, and WybierzPomiary depends on that order, as it keeps the first usable
// row of a kind.
std::vector<WierszPomiaru> CzytajPomiaryWizyty(TdmDataBase& sesja, std::int64_t pobyt, std::int64_t zaklad,
                                               std::int64_t wizyta)
{
    auto q = sesja.NewQuery();
    QuickExecSQL(*q,
                 {"SELECT * FROM Pomiary_pacjentow", "WHERE Pobyt = :pobyt AND Zaklad = :zaklad AND wizyta = :wizyta",
                  "ORDER BY Czas DESC"},
                 "", {Variant(pobyt), Variant(zaklad), Variant(wizyta)});
    std::vector<WierszPomiaru> out;
    for (q->First(); !q->Eof(); q->Next())
        out.push_back({Trim(q->FieldByName("RODZAJ").AsString()), q->FieldByName("DANE").AsString()});
    return out;
}

// For each kind the newest usable row wins, and an unusable one leaves the search open for an
// older one. With pressure rows "120"/"" and then "130"/"80", the first is rejected and the result
// is 130/80. Values of two rows are never mixed within a kind.
PomiaryWizyty WybierzPomiary(const std::vector<WierszPomiaru>& wiersze, const TQelParamList& parametry)
{
    PomiaryWizyty p;
    bool cisnienie = false, masa = false, tyton = false;
    for (const WierszPomiaru& w : wiersze) {
        if (Trim(w.Dane).empty())
            continue;
        // Parsing runs with exceptions off. Broken JSON, or JSON that is not an object, is
        // replaced by an empty object, so the readers return zeros and the row counts as unusable
        // instead of stopping the whole visit.
        nlohmann::json dane = nlohmann::json::parse(w.Dane, nullptr, false);
        if (!dane.is_object())
            dane = nlohmann::json::object();
        if (w.Rodzaj == "PCK" && !cisnienie) {
            p.Skurczowe = Calkowita(dane, "skurczowe");
            p.Rozkurczowe = Calkowita(dane, "rozkurczowe");
            p.Arytmia = Tekst(dane, "arytmia") == "T";
            // A pressure needs both numbers. Half a pair is wiped together with the rhythm flag,
            // so that nothing of a rejected row remains if no older row follows.
            cisnienie = p.Skurczowe != 0 && p.Rozkurczowe != 0;
            if (!cisnienie) {
                p.Skurczowe = p.Rozkurczowe = 0;
                p.Arytmia = false;
            }
        } else if (w.Rodzaj == "MSA" && !masa) {
            // Height and waist are taken from the same row as the mass and are kept only if that
            // mass is not zero.
            p.Masa = Liczba(dane, "masa");
            p.Wzrost = Calkowita(dane, "wzrost");
            p.ObwodPasa = Calkowita(dane, "ObwodPasa");
            masa = p.Masa != 0;
            if (!masa) {
                p.Masa = 0;
                p.Wzrost = p.ObwodPasa = 0;
            } else if (p.Wzrost > 0) {
                // Height is in centimetres, so dividing its square by 10000 gives square metres:
                // 81 kg at 180 cm is 81 / 3.24 = 25. The product is computed in double, and the
                // test for a positive height rules out division by zero.
                p.Bmi = RoundValue(1, p.Masa / (double(p.Wzrost) * p.Wzrost / 10000.0));
            }
        } else if (w.Rodzaj == "TYT" && !tyton) {
            // An empty smoking code does not close the search, so an older row may still supply
            // one. The description is looked up only for the code that was accepted.
            p.Tyton = Tekst(dane, "tyton");
            tyton = !p.Tyton.empty();
            if (tyton)
                p.TytonOpis = parametry.ReadAsString("POZ_tyton", p.Tyton);
        }
    }
    return p;
}

// Builds the whole resource for one kind: common header first, then date and performer where the
// table asks for them, and last the value in the form the kind needs.
JsonFhir TobjZasobyZdarzen::ZasobObservation(const std::string& rodzaj, const PomiaryWizyty& p,
                                             TDateTime dataPomiaru, const std::string& idSpotkania,
                                             const StanZasobu& stan) const
{
    const auto& u = w_.Ustawienia();
    auto urn = UstawieniaZasobowFhir::Urn;
    const RodzajPomiaru& r = Rodzaj(rodzaj);
    JsonFhir z = NowyZasob("Observation");
    w_.DodajMeta(z, stan, rodzaj == "PCK" ? u.ProfilCisnienia : rodzaj == "TYT" ? u.ProfilPalenia : u.ProfilPomiarow);
    z["status"] = "final";
    JsonFhir& kod = DodajElementTablicy(DodajObiekt(z, "code"), "coding");
    kod["system"] = urn(r.Loinc ? u.OidLoinc : u.OidIcd9);
    kod["code"] = r.Kod;
    kod["display"] = r.Opis;
    z["subject"] = PodmiotPacjenta(false);
    JsonFhir& spotkanie = DodajObiekt(z, "encounter");
    spotkanie["reference"] = "Encounter/" + idSpotkania;
    spotkanie["type"] = "Encounter";
    // A date of zero or less is left out, but a missing medical user is an error, because the
    // performer is taken from it.
    if (r.DataIWykonawca) {
        if (dataPomiaru > 0)
            z["effectiveDateTime"] = DataCzasFhir(dataPomiaru);
        if (!w_.LekarzPiel)
            throw Error("Brak danych użytkownika dla P1");
        const TP1_LekarzPiel& l = *w_.LekarzPiel;
        JsonFhir& wykonawca = DodajElementTablicy(z, "performer");
        JsonFhir& id = DodajObiekt(wykonawca, "identifier");
        id["system"] = urn(l.Id_uzytkownika_root());
        id["value"] = l.Id_uzytkownika_ext();
        wykonawca["display"] = l.Imie() + " " + l.Nazwisko();
    }
    // The parent is a parameter because a pressure puts its quantities inside components, while
    // the other numeric kinds put theirs directly on the resource.
    auto ilosc = [&](JsonFhir& rodzic, JsonFhir wartosc, const char* jednostka) {
        JsonFhir& q = DodajObiekt(rodzic, "valueQuantity");
        q["value"] = std::move(wartosc);
        q["system"] = urn(u.OidUcum);
        q["code"] = jednostka;
    };
    auto pojecie = [&](const std::string& system, const std::string& k, const std::string& opis) {
        JsonFhir& c = DodajElementTablicy(DodajObiekt(z, "valueCodeableConcept"), "coding");
        c["system"] = system;
        c["code"] = k;
        c["display"] = opis;
    };
    if (rodzaj == "PCK") {
        // A pressure has no value of its own on the resource; the two numbers go as two
        // components, each with its own code and quantity.
        JsonFhir& skladowe = DodajTablice(z, "component");
        const std::tuple<const char*, const char*, int> cisnienia[] = {
            {"8480-6", "Ciśnienie skurczowe", p.Skurczowe}, {"8462-4", "Ciśnienie rozkurczowe", p.Rozkurczowe}};
        for (const auto& [k, opis, wartosc] : cisnienia) {
            JsonFhir s = JsonFhir::object();
            JsonFhir& c = DodajElementTablicy(DodajObiekt(s, "code"), "coding");
            c["system"] = urn(u.OidLoinc);
            c["code"] = k;
            c["display"] = opis;
            ilosc(s, wartosc, "mm[Hg]");
            skladowe.push_back(std::move(s));
        }
    } else if (rodzaj == "ART") {
        // "2" stands for an irregular rhythm and "1" for a regular one, matching the text from
        // OpisPomiaru.
        pojecie(urn(u.OidRytmuSerca), p.Arytmia ? "2" : "1", OpisPomiaru("ART", p));
    } else if (rodzaj == "MSA") {
        ilosc(z, LiczbaFhir(p.Masa), "kg");
    } else if (rodzaj == "WZR") {
        ilosc(z, p.Wzrost, "cm");
    } else if (rodzaj == "OBP") {
        ilosc(z, p.ObwodPasa, "cm");
    } else if (rodzaj == "BMI") {
        ilosc(z, LiczbaFhir(p.Bmi), "kg/m2");
    } else {
        pojecie(urn(u.OidPaleniaTytoniu), p.Tyton, p.TytonOpis);
    }
    return BezPustych(std::move(z));
}

// The resource is built in a callback, because its meta needs the state that Synchronizuj passes
// in.
void TobjZasobyZdarzen::WyslijPomiar(const std::string& kluczGlowny, const std::string& rodzaj,
                                     const PomiaryWizyty& p, TDateTime dataPomiaru, const std::string& idSpotkania)
{
    // Type, kind, main key and numbering have to agree with those in UsunPomiar, otherwise a
    // deletion would name a different record than the one sent here.
    const ZasobWysylki z{"Observation", rodzaj, kluczGlowny, NumeracjaZasobu::Kolejna, false, idSpotkania,
                         OpisPomiaru(rodzaj, p)};
    w_.Synchronizuj(z, [&](const StanZasobu& stan) {
        return ZasobObservation(rodzaj, p, dataPomiaru, idSpotkania, stan);
    });
}

bool TobjZasobyZdarzen::UsunPomiar(const std::string& kluczGlowny, const std::string& rodzaj)
{
    return w_.Usun({"Observation", rodzaj, kluczGlowny, NumeracjaZasobu::Kolejna, false, "", ""});
}

// Brings the sent Observations in line with the chosen measurements: deletions go first, then the
// kinds that have a value are sent. With `nowe` set the deletions are skipped.
void TobjZasobyZdarzen::WyslijPomiary(const std::string& kluczGlowny, const PomiaryWizyty& p, bool nowe,
                                      TDateTime dataPomiaru, const std::string& idSpotkania)
{
    const bool cisnienie = p.Skurczowe > 0, masa = p.Masa > 0, obwod = p.ObwodPasa > 0, wzrost = p.Wzrost > 0,
               tyton = !p.Tyton.empty();
    if (!nowe) {
        const std::pair<bool, const char*> usuwane[] = {{cisnienie, "PCK"}, {cisnienie, "ART"}, {masa, "MSA"},
                                                        {masa, "OBP"},      {wzrost, "WZR"},    {wzrost, "BMI"},
                                                        {tyton, "TYT"}};
        for (const auto& [jest, rodzaj] : usuwane)
            if (!jest)
                UsunPomiar(kluczGlowny, rodzaj);
    }
    // Some kinds share a condition: ART goes with the pressure, whose row carries the rhythm flag,
    // and BMI goes with the height, without which it is not computed. Pressure 120/80 with a mass
    // of 70 and no height or waist sends PCK, ART and MSA.
    const std::pair<bool, const char*> wysylane[] = {{cisnienie, "PCK"}, {cisnienie, "ART"}, {masa, "MSA"},
                                                     {obwod, "OBP"},     {wzrost, "WZR"},    {wzrost, "BMI"},
                                                     {tyton, "TYT"}};
    for (const auto& [jest, rodzaj] : wysylane)
        if (jest)
            WyslijPomiar(kluczGlowny, rodzaj, p, dataPomiaru, idSpotkania);
}

} // namespace qel::p1
