/*
 * Turns the current patient record into the two JSON objects the EWP service takes and runs the
 * dialog's two actions on them. Each action gets a token through TdmCovid, then posts the
 * identification object; the search goes on to post the person object when the answer is 404.
 * Answers are read back from the module's ResponseCode and ResponseText straight after a post,
 * before the next one can replace them. Failures leave as exceptions, so a normal return means
 * success even when its text is empty.
 */
#include "oCovidPacjent.h"

#include "QelErrors.h"
#include "QelText.h"
#include "dPacjenci.h"

namespace qel::p1 {

// An inactive or empty dataset gives a struct of empty fields and no exception; IdentyfikacjaCovid
// then raises for it.
PacjentCovid PacjentCovidZ(TdmPacjenci& pacjenci)
{
    TQelClientDataSet& d = pacjenci.Pacjenci;
    PacjentCovid p;
    if (!d.Active() || d.IsEmpty())
        return p;
    auto pole = [&](const char* nazwa) { return Trim(d.FieldByName(nazwa).AsString()); };
    p.Pesel = pole("PESEL");
    p.Dowod = pole("DOWOD");
    p.TypDowodu = pole("TYPDOWODU");
    p.Imie = pole("IMIE");
    p.Nazwisko = pole("NAZWISKO");
    p.AdrPanstwo = pole("ADRPANSTWO");
    p.MszKodTeryt = pole("MSZKODTERYT");
    p.MszKodMiasta = pole("MSZKOD_MIASTA");
    p.MszUlica = pole("MSZULICA");
    p.MszDom = pole("MSZDOM");
    p.MszLokal = pole("MSZLOKAL");
    p.AdrKodTeryt = pole("ADRKODTERYT");
    p.AdrKodMiasta = pole("ADRKOD_MIASTA");
    p.AdrUlica = pole("ADRULICA");
    p.AdrDom = pole("ADRDOM");
    p.AdrLokal = pole("ADRLOKAL");
    p.Telefon = Trim(pacjenci.TelefonDowolny());
    return p;
}

nlohmann::ordered_json IdentyfikacjaCovid(const PacjentCovid& p)
{
    if (!p.Pesel.empty())
        return {{"identyfikator", p.Pesel}, {"typ", "PESEL"}};
    // A document number counts only with type "1" or "2"; with another type the result is the same
    // error as with no document.
    if (!p.Dowod.empty() && (p.TypDowodu == "1" || p.TypDowodu == "2"))
        return {{"identyfikator", p.Dowod}, {"typ", "INNY"}};
    throw Error(kBrakPeselDowodPaszport);
}

nlohmann::ordered_json DanePacjentaCovid(const PacjentCovid& p)
{
    // One flag picks the whole address, so the two are never mixed: with MszKodTeryt set, an empty
    // MszUlica is left out, not filled from AdrUlica.
    const bool zamieszkanie = !p.MszKodTeryt.empty();
    const std::string& teryt = zamieszkanie ? p.MszKodTeryt : p.AdrKodTeryt;
    if (teryt.empty())
        throw Error(kBrakKoduTerytorialnego);
    if (p.Telefon.empty())
        throw Error(kBrakTelefonu);
    const std::string telefon = p.Telefon.size() == 9 ? "+48" + p.Telefon : p.Telefon;
    // Cuts pieces of two characters: "1465011" gives "14", "65" and "01". A code too short for a
    // piece gives an empty text, which dodaj leaves out.
    auto kawalek = [&](std::size_t od) { return teryt.size() > od ? teryt.substr(od, 2) : std::string(); };
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    auto dodaj = [&](const char* nazwa, const std::string& wartosc) {
        if (!wartosc.empty())
            j[nazwa] = wartosc;
    };
    dodaj("imie", p.Imie);
    dodaj("nazwisko", p.Nazwisko);
    dodaj("pesel", p.Pesel);
    dodaj("nrTelefonu", telefon);
    if (p.Pesel.empty())
        dodaj("nrDokumentu", p.Dowod);
    dodaj("obywatelstwo", p.AdrPanstwo.empty() ? std::string("Polska") : p.AdrPanstwo);
    dodaj("idZawodMedyczny", "5");
    dodaj("id_wojewodztwo", kawalek(0));
    dodaj("id_powiat", kawalek(2));
    dodaj("id_gmina", kawalek(4));
    dodaj("id_miejscowosc", zamieszkanie ? p.MszKodMiasta : p.AdrKodMiasta);
    dodaj("ulica", zamieszkanie ? p.MszUlica : p.AdrUlica);
    dodaj("nrDomu", zamieszkanie ? p.MszDom : p.AdrDom);
    dodaj("nrLokalu", zamieszkanie ? p.MszLokal : p.AdrLokal);
    return j;
}

void TobjCovidPacjent::Token()
{
    if (!covid_.GenerujTokenJWT())
        Blad();
}

void TobjCovidPacjent::Blad()
{
    // A completed answer that is still a failure has no text of its own.
    throw Error(covid_.LastError().empty() ? kBladUslugiEwp + std::to_string(covid_.ResponseCode())
                                           : covid_.LastError());
}

std::int64_t TobjCovidPacjent::IdOsoby() const
{
    try {
        const auto j = nlohmann::json::parse(covid_.ResponseText());
        if (j.is_object() && j.contains("idOsoby") && j["idOsoby"].is_string()) {
            const std::string s = Trim(j["idOsoby"].get<std::string>());
            std::int64_t v = 0;
            // Eighteen digits fit in int64_t whatever they are, so the loop below cannot overflow;
            // a longer text counts as no identifier.
            if (s.empty() || s.size() > 18)
                return 0;
            for (char c : s) {
                if (c < '0' || c > '9')
                    return 0;
                v = v * 10 + (c - '0');
            }
            return v;
        }
    } catch (const std::exception&) {
    }
    return 0;
}

std::string TobjCovidPacjent::Wyszukaj(const PacjentCovid& p)
{
    Token();
    idPacjenta_ = 0;
    const std::string id = IdentyfikacjaCovid(p).dump();
    const bool wyslane = covid_.COVPost(kSciezkaPacjentInfo, id);
    // COVPost returns false for 404 too, so that status is let through here to reach the
    // registration below.
    if (!wyslane && covid_.ResponseCode() != 404)
        Blad();
    if (covid_.ResponseCode() == 200) {
        idPacjenta_ = IdOsoby();
        return kPacjentWyszukany;
    }
    // Only a person the service does not know is registered.
    if (covid_.ResponseCode() != 404)
        Blad();
    const std::string osoba = DanePacjentaCovid(p).dump();
    if (!covid_.COVPost(kSciezkaOsoba, osoba) || covid_.ResponseCode() != 200)
        Blad();
    idPacjenta_ = IdOsoby();
    return {};
}

std::string TobjCovidPacjent::Zlecenia(const PacjentCovid& p)
{
    Token();
    idPacjenta_ = 0;
    const std::string id = IdentyfikacjaCovid(p).dump();
    // Nobody is registered here: a 404 raises like other failures, and IdPacjenta stays 0 even
    // after a success.
    if (!covid_.COVPost(kSciezkaZlecenie, id) || covid_.ResponseCode() != 200)
        Blad();
    return kZleceniaWyszukane;
}

} // namespace qel::p1
