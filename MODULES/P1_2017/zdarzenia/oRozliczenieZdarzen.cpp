// The entitlement of an event as its Coverage and the services settled with
// the NFZ as its Claim.
#include "oZasobyZdarzen.h"

#include "PolaZdarzen.h"
#include "QelDecimal.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "dDataBase.h"

#include <cmath>

namespace qel::p1 {

namespace {

// An amount rounded to 4 places (halves away from zero), in its shortest
// JSON form: 15, 12.5, 0.1234.
JsonFhir Kwota(double v)
{
    // Working on the decimal text avoids binary noise such as 0.30000000000000004 in the JSON.
    std::string t = Decimal::FromDouble(v, 4).ToString();
    // Zeros are stripped only when there is a decimal point, otherwise 100 would shrink to 1.
    // "15.0000" goes to "15." and then to "15".
    if (t.find('.') != std::string::npos) {
        while (t.back() == '0')
            t.pop_back();
        if (t.back() == '.')
            t.pop_back();
    }
    // A tiny negative amount can round to zero and keep its sign; it is written as a plain 0.
    if (t == "-0")
        t = "0";
    // Parsing the text yields a JSON number, not a string.
    return JsonFhir::parse(t);
}

// The value under `klucz` in the section of a parameter text ("[SEKCJA]"
// and "klucz=wartosc" lines).
std::string WartoscSekcji(const std::string& tekst, const std::string& sekcja, const std::string& klucz)
{
    TQelParamList p;
    p.SetParamText(tekst);
    return p.ReadAsString(sekcja, klucz);
}

// Odwolanie("Condition", "12") gives the reference "Condition/12" with the type "Condition".
JsonFhir Odwolanie(const std::string& typ, const std::string& id)
{
    JsonFhir r = JsonFhir::object();
    r["reference"] = typ + "/" + id;
    r["type"] = typ;
    return r;
}

// The id part of a list entry "CHR1=12" or "12".
std::string IdWpisu(const std::string& wpis)
{
    const auto i = wpis.find('=');
    return i == std::string::npos ? wpis : wpis.substr(i + 1);
}

// Decides which services are settled. WyslijSwiadczenia uses it to see whether a Claim is needed
// and ZasobClaim to pick the items, so both must keep using the same test. An empty cancel or
// block flag lets the row through, but DOKASY has to be exactly "T".
bool Rozliczane(TQelClientDataSet& s)
{
    return Pole(s, "ANULOWANO") != "T" && Pole(s, "BLOKADANFZ") != "T" && Pole(s, "DOKASY") == "T";
}

} // namespace

// Maps the institution and document type to one of three kinds of entitlement with its codes. A
// pair that fits none returns the default-constructed result, and WyslijUprawnienia compares its
// Kind with Brak to decide on deletion.
RodzajUprawnien UstalRodzajUprawnien(const std::string& typInstytucji, const std::string& typDokumentu,
                                     const std::string& kto, const std::string& podstawa,
                                     const UstawieniaZasobowFhir& u)
{
    RodzajUprawnien r;
    if (typInstytucji == "N" && typDokumentu == "W") {
        r.Kind = RodzajUprawnien::Ewus;
        r.Profil = u.ProfilUprawnienEwus;
        r.KodTypu = "EL";
        r.OpisTypu = "świadczeniobiorca, którego prawo do świadczeń opieki zdrowotnej zostało potwierdzone "
                     "dokumentem elektronicznym, o którym mowa w art. 50 ust. 3 ustawy";
        r.KodKlasy = "DE";
        r.WartoscKlasy = "EWUŚ";
        r.Nazwa = "eWUŚ";
    } else if (typInstytucji == "N" && typDokumentu == "O") {
        r.Kind = RodzajUprawnien::Oswiadczenie;
        r.Profil = u.ProfilUprawnienOs;
        r.KodTypu = "U";
        r.OpisTypu = "ubezpieczony";
        r.KodKlasy = "OS";
        r.WartoscKlasy = "Oświadczenie";
        // `podstawy` is a set of one-character codes, not a single code: "34678" matches any one
        // of those five digits.
        struct Kod {
            const char* kto;
            const char* podstawy;
            const char* kod;
        };
        static const Kod kody[] = {{"P", "1", "OUW"}, {"O", "1", "OUP"}, {"P", "2", "ODW"},
                                   {"O", "2", "ODP"}, {"O", "34678", "OMP"}, {"P", "9", "OCW"},
                                   {"O", "9", "OCP"}, {"P", "5", "OZW"}, {"O", "5", "OZP"}};
        // Declarant "O" with basis "4" finds "34678" and gives OMP. The length test is needed
        // because find would also accept an empty basis or a run such as "34". A pair not in the
        // table, for example "P" with "3", leaves the statement code and the name empty while the
        // kind stays Oswiadczenie.
        for (const Kod& k : kody)
            if (kto == k.kto && podstawa.size() == 1 && std::string(k.podstawy).find(podstawa) != std::string::npos) {
                r.KodOswiadczenia = k.kod;
                r.OpisOswiadczenia = kto == "P" ? "Oświadczenie pacjenta" : "Oświadczenie opiekuna";
                break;
            }
        r.Nazwa = r.OpisOswiadczenia;
    } else if (typInstytucji == "I" && typDokumentu.size() == 1 &&
               std::string("ZPEC").find(typDokumentu) != std::string::npos) {
        r.Kind = RodzajUprawnien::Europejski;
        r.Profil = u.ProfilUprawnienEkuz;
        r.KodTypu = "UE";
        r.OpisTypu = "Europejska Karta Ubezpieczenia Zdrowotnego";
        // The order follows the letters of "ZPEC", since the position of the document type there
        // is the index here: "P" is at 1 and gives class "O". A new type has to be added at the
        // same place in both.
        static const std::pair<const char*, const char*> klasy[] = {
            {"E", "Europejska Karta Ubezpieczenia Zdrowotnego"},
            {"O", "Poświadczenie"},
            {"F", "Formularz serii E"},
            {"C", "Certyfikat"}};
        const std::size_t i = std::string("ZPEC").find(typDokumentu);
        r.KodKlasy = klasy[i].first;
        r.WartoscKlasy = klasy[i].second;
        r.Nazwa = r.WartoscKlasy;
    }
    return r;
}

// Price of a product from the contract, for the month in which the service ended. Zero means that
// no price was found, and ZasobClaim writes it as the unit price all the same.
double CenaUmowy(TdmDataBase& sesja, std::int64_t umowa, std::int64_t produkt, TDateTime dataDo)
{
    // Unset keys are answered without a query.
    if (umowa <= 0 || produkt <= 0)
        return 0;
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(dataDo, rok, miesiac, dzien);
    auto q = sesja.NewQuery();
    // Only the annex with the highest number counts, and the product has to be listed under that
    // same annex. A product priced in annex 2 but absent from annex 3 therefore gives 0. An end
    // date in March looks for month 3.
    QuickExecSQL(*q,
                 {"SELECT PU.Cena", "FROM Umowy_NFZ UM, Produkty_umowy PU ", "WHERE",
                  "  UM.Klucz = :umowa AND UM.Aneks = (SELECT MAX(UM1.Aneks) FROM Umowy_NFZ UM1 WHERE UM1.Klucz = "
                  "UM.Klucz) AND ",
                  "  PU.Umowa = UM.Klucz AND PU.Aneks = UM.Aneks AND PU.Produkt = :produkt AND PU.Miesiac = :mies"},
                 "", {Variant(umowa), Variant(produkt), Variant(miesiac)});
    if (q->IsEmpty() || q->FieldByName("CENA").IsNull())
        return 0;
    return q->FieldByName("CENA").AsFloat();
}

// Fills the dataset that WyslijSwiadczenia and ZasobClaim walk through. The left joins keep a
// service even if its dictionary entry is missing; its SYMBOL is then null, and ZasobClaim refuses
// such a row if it is to be settled. The ordering also decides the item numbers of the Claim. The
// `?` parameters are positional, so the values must stay in the order of the WHERE clause.
void OtworzSwiadczeniaZdarzenia(TQelClientDataSet& cel, std::int64_t pacjent, std::int64_t pobyt,
                                std::int64_t zaklad, std::int64_t wizyta)
{
    cel.QuickExecSQL(std::vector<std::string>{
                         "SELECT SP.*, S.SYMBOL, PK.KOD_PROD FROM Swiadczenia_pacjenta SP",
                         "LEFT JOIN Swiadczenia S ON S.Klucz = SP.Swiadczenie",
                         "LEFT JOIN Produkty_kontraktu PK ON PK.Klucz = SP.Produkt",
                         "WHERE SP.Pacjent = ? AND SP.Pobyt = ? AND SP.Zaklad = ? AND SP.Wizyta = ?",
                         "ORDER BY SP.Data_od, SP.Klucz"},
                     {}, {Variant(pacjent), Variant(pobyt), Variant(zaklad), Variant(wizyta)});
}

// ------------------------------------------------------------------ coverage

void TobjZasobyZdarzen::DodajKlaseUprawnienia(JsonFhir& zasob, const RodzajUprawnien& r, TQelClientDataSet& zrodlo,
                                              TDateTime dataDokumentu) const
{
    // Adds the one class entry of a Coverage: the kind of document, then extensions for what is
    // known about it. Date and number are written for any kind when present, the statement and the
    // institution only for their own kinds.
    const auto& u = w_.Ustawienia();
    auto urn = UstawieniaZasobowFhir::Urn;
    JsonFhir& klasa = DodajElementTablicy(zasob, "class");
    JsonFhir& typ = DodajElementTablicy(DodajObiekt(klasa, "type"), "coding");
    typ["system"] = urn(u.OidKlasyUprawnienia);
    typ["code"] = r.KodKlasy;
    klasa["value"] = r.WartoscKlasy;
    if (dataDokumentu > 0) {
        JsonFhir& e = DodajRozszerzenie(klasa);
        e["url"] = u.Definicja(u.RozszerzenieDatyDokumentu);
        e["valueDateTime"] = DataCzasFhir(dataDokumentu);
    }
    if (const std::string numer = Pole(zrodlo, "DOK_UBEZP_NUMER"); !numer.empty()) {
        JsonFhir& e = DodajRozszerzenie(klasa);
        e["url"] = u.Definicja(u.RozszerzenieNumeruDokumentu);
        e["valueString"] = numer;
    }
    if (r.Kind == RodzajUprawnien::Oswiadczenie) {
        JsonFhir& e = DodajRozszerzenie(klasa);
        e["url"] = u.Definicja(u.RozszerzenieOswiadczenia);
        JsonFhir& k = DodajObiekt(e, "valueCoding");
        k["system"] = urn(u.OidOswiadczenia);
        k["code"] = r.KodOswiadczenia;
        k["display"] = r.OpisOswiadczenia;
    }
    if (r.Kind == RodzajUprawnien::Europejski) {
        // The acronym decides on the whole institution extension: without it neither the
        // institution code nor the country is written.
        if (const std::string akronim = Pole(zrodlo, "DOK_UBEZP_FIRMA_AKRONIM"); !akronim.empty()) {
            JsonFhir& e = DodajRozszerzenie(klasa);
            e["url"] = u.Definicja(u.RozszerzenieInstytucji);
            // This extension holds no value itself but a nested list of parts: name, identifier
            // and, if it can be resolved, country.
            JsonFhir& czesci = DodajTablice(e, "extension");
            JsonFhir nazwa = JsonFhir::object();
            nazwa["url"] = "name";
            nazwa["valueString"] = akronim;
            czesci.push_back(std::move(nazwa));
            JsonFhir id = JsonFhir::object();
            id["url"] = "identifier";
            DodajObiekt(id, "valueIdentifier")["value"] = Pole(zrodlo, "DOK_UBEZP_FIRMA_KOD");
            czesci.push_back(std::move(id));
            const std::string panstwo = Pole(zrodlo, "DOK_UBEZP_PANSTWO");
            // The stored country is translated through the UE_KODY section, and a country with no
            // entry there is left out. The code sent is the translated one, while the display is
            // looked up under the stored value.
            const std::string kod3 = panstwo.empty() ? std::string() : WartoscSekcji(Slowniki, "UE_KODY", panstwo);
            if (!kod3.empty()) {
                JsonFhir kraj = JsonFhir::object();
                kraj["url"] = "countryCode";
                JsonFhir& k = DodajObiekt(kraj, "valueCoding");
                k["system"] = urn(u.OidKrajuUE);
                k["code"] = kod3;
                k["display"] = kontekst_.ParamsOrEmpty().ReadAsString("DokUbezp_Panstwa", panstwo);
                czesci.push_back(std::move(kraj));
            }
        }
    }
}

JsonFhir TobjZasobyZdarzen::ZasobCoverage(const RodzajUprawnien& r, TQelClientDataSet& zrodlo,
                                          TDateTime dataDokumentu, const std::string& wartoscPlatnika,
                                          const std::string& systemPlatnika, const std::string& idSpotkania,
                                          const StanZasobu& stan) const
{
    // The fields of the insurance document are read from the current row of `zrodlo`; the cursor
    // is not moved here.
    const auto& u = w_.Ustawienia();
    JsonFhir z = NowyZasob("Coverage");
    w_.DodajMeta(z, stan, r.Profil);
    z["status"] = "active";
    JsonFhir& typ = DodajElementTablicy(DodajObiekt(z, "type"), "coding");
    typ["system"] = UstawieniaZasobowFhir::Urn(u.OidTypuUprawnienia);
    typ["code"] = r.KodTypu;
    typ["display"] = r.OpisTypu;
    const JsonFhir pacjent = PodmiotPacjenta(false);
    z["beneficiary"] = pacjent;
    JsonFhir& platnik = DodajElementTablicy(z, "payor");
    // If the payer's value or its system is missing, the patient's own identifier stands as payor.
    // ZasobClaim applies the same rule, so with the same arguments both resources name the same
    // payer.
    platnik["identifier"] = wartoscPlatnika.empty() || systemPlatnika.empty()
                                ? pacjent["identifier"]
                                : Identyfikator(systemPlatnika, wartoscPlatnika);
    DodajKlaseUprawnienia(z, r, zrodlo, dataDokumentu);
    // The end date is looked at only when there is a start; an end alone gives no period.
    if (const TDateTime od = Data(zrodlo, "DOK_UBEZP_POCZATEK"); od > 0) {
        JsonFhir& okres = DodajObiekt(z, "period");
        okres["start"] = DataFhir(od);
        if (const TDateTime doKiedy = Data(zrodlo, "DOK_UBEZP_KONIEC"); doKiedy > 0)
            okres["end"] = DataFhir(doKiedy);
    }
    JsonFhir& e = DodajRozszerzenie(z);
    e["url"] = u.Definicja(u.RozszerzenieSpotkaniaUprawnien);
    e["valueReference"] = Odwolanie("Encounter", idSpotkania);
    return BezPustych(std::move(z));
}

// Sends, or removes, the Coverage of an event. It has to run before WyslijSwiadczenia, because the
// id stored at the end is what ZasobClaim uses for its insurance entry.
void TobjZasobyZdarzen::WyslijUprawnienia(const std::string& kluczGlowny, TQelClientDataSet& zrodlo,
                                          TDateTime dataDokumentu, const std::string& wartoscPlatnika,
                                          const std::string& systemPlatnika, const std::string& idSpotkania)
{
    const RodzajUprawnien r =
        UstalRodzajUprawnien(Pole(zrodlo, "DOK_UBEZP_TYP_INSTYTUCJI"), Pole(zrodlo, "DOK_UBEZP_TYP_DOKUM"),
                             Pole(zrodlo, "DOK_UBEZP_OSW_TYP"), Pole(zrodlo, "DOK_UBEZP_OSW_PDST"), w_.Ustawienia());
    if (r.Kind == RodzajUprawnien::Brak) {
        // The Claim names the Coverage: it goes too, so that P1 keeps no
        // claim of a deleted entitlement.
        if (w_.Usun({"Coverage", "UPR", kluczGlowny, NumeracjaZasobu::Ostatnia, false, "", ""}))
            UsunSwiadczenia(kluczGlowny);
        return;
    }
    // Type, kind, key and numbering repeat those of the deletion above, so that both concern the
    // same record.
    const ZasobWysylki z{"Coverage", "UPR", kluczGlowny, NumeracjaZasobu::Ostatnia, false, idSpotkania, r.Nazwa};
    const StanZasobu s = w_.Synchronizuj(z, [&](const StanZasobu& stan) {
        return ZasobCoverage(r, zrodlo, dataDokumentu, wartoscPlatnika, systemPlatnika, idSpotkania, stan);
    });
    // Kept in the shared object for the Claim, which leaves out its insurance section if this is
    // not positive.
    w_.Id_Coverage = s.Id;
}

// --------------------------------------------------------------------- claim

JsonFhir TobjZasobyZdarzen::ZasobClaim(TQelClientDataSet& sw, const std::string& wartoscPlatnika,
                                       const std::string& systemPlatnika, TDateTime utworzono,
                                       TDateTime dataRozliczenia, const std::string& idSpotkania,
                                       const StanZasobu& stan) const
{
    // Builds the Claim from three sources: the shared state (workplace, diagnoses, procedures,
    // Coverage id), the arguments, and the rows of `sw`. It runs as a callback of
    // WyslijSwiadczenia, and the ids it refers to must already be in the shared state by then.
    const auto& u = w_.Ustawienia();
    auto urn = UstawieniaZasobowFhir::Urn;
    // Both are dereferenced below, the company for the provider and both for the contract number,
    // so their absence is an error before anything is built.
    if (!w_.Firma || !w_.Zaklad)
        throw Error("Nie ustalono miejsca pracy dla P1");
    JsonFhir z = NowyZasob("Claim");
    w_.DodajMeta(z, stan, u.ProfilRoszczenia);
    z["status"] = "active";
    JsonFhir& typ = DodajElementTablicy(DodajObiekt(z, "type"), "coding");
    typ["system"] = urn(u.OidTypuRoszczenia);
    typ["code"] = "1";
    z["use"] = "claim";
    const JsonFhir pacjent = PodmiotPacjenta(false);
    z["patient"] = pacjent;
    JsonFhir& okres = DodajObiekt(z, "billablePeriod");
    // The settlement period is a single month, so start and end come from the same date.
    okres["start"] = MiesiacFhir(dataRozliczenia);
    okres["end"] = MiesiacFhir(dataRozliczenia);
    z["created"] = DataCzasFhir(utworzono);
    DodajObiekt(z, "provider")["identifier"] =
        Identyfikator(urn(w_.Firma->Id_podmiotu_root()), w_.Firma->Id_podmiotu_ext());
    JsonFhir& priorytet = DodajElementTablicy(DodajObiekt(z, "priority"), "coding");
    priorytet["system"] = urn(u.OidPriorytetu);
    priorytet["code"] = "normalny";
    // The array is created only if there is something to put in it. Numbering starts at 1 in list
    // order: "CHR1=12" and "CHR2=15" become sequence 1 with Condition/12 and sequence 2 with
    // Condition/15.
    if (!w_.Rozpoznania.empty()) {
        JsonFhir& d = DodajTablice(z, "diagnosis");
        int i = 0;
        for (const std::string& wpis : w_.Rozpoznania) {
            JsonFhir e = JsonFhir::object();
            e["sequence"] = ++i;
            e["diagnosisReference"] = Odwolanie("Condition", IdWpisu(wpis));
            d.push_back(std::move(e));
        }
    }
    // Procedures are numbered from 1 again, independently of the diagnoses.
    if (!w_.Procedury.empty()) {
        JsonFhir& p = DodajTablice(z, "procedure");
        int i = 0;
        for (const std::string& wpis : w_.Procedury) {
            JsonFhir e = JsonFhir::object();
            e["sequence"] = ++i;
            e["procedureReference"] = Odwolanie("Procedure", IdWpisu(wpis));
            p.push_back(std::move(e));
        }
    }
    // Without a Coverage id there is nothing to refer to, so the whole section is left out. At
    // most one entry is written, hence the fixed sequence 1 and the focal flag.
    if (w_.Id_Coverage > 0) {
        JsonFhir& ub = DodajElementTablicy(z, "insurance");
        ub["sequence"] = 1;
        ub["focal"] = true;
        ub["identifier"] = wartoscPlatnika.empty() || systemPlatnika.empty()
                               ? pacjent["identifier"]
                               : Identyfikator(systemPlatnika, wartoscPlatnika);
        ub["coverage"] = Odwolanie("Coverage", std::to_string(w_.Id_Coverage));
        // The contract number of the workplace comes first, then the NFZ identifier of the
        // company, and last a fixed text, so the field is not left empty. Trimming makes a value
        // of spaces count as missing.
        std::string umowa = Trim(w_.Zaklad->UmowaNFZ());
        if (umowa.empty())
            umowa = Trim(w_.Firma->NFZIdent());
        ub["businessArrangement"] = umowa.empty() ? std::string("Brak_danych") : umowa;
    }
    TdmDataBase& sesja = kontekst_.SessionOrCurrent();
    // One query object serves all items; it is executed again for each row below.
    auto spec = sesja.NewQuery();
    JsonFhir& pozycje = DodajTablice(z, "item");
    // Counts only the settled rows, so the numbers have no gaps: settled, cancelled, settled gives
    // items 1 and 2.
    int nr = 0;
    // The rewind is essential: WyslijSwiadczenia has already moved the cursor while looking for a
    // settled row.
    for (sw.First(); !sw.Eof(); sw.Next()) {
        if (!Rozliczane(sw))
            continue;
        JsonFhir p = JsonFhir::object();
        p["sequence"] = ++nr;
        DodajElementTablicy(DodajObiekt(p, "category"), "coding")["code"] = Pole(sw, "KOD_PROD");
        JsonFhir& produkt = DodajObiekt(p, "productOrService");
        const std::string symbol = Pole(sw, "SYMBOL");
        // What was given is the one thing an item of a claim cannot go without.
        if (Trim(symbol).empty())
            throw Error("Brak kodu świadczenia (Symbol) w pozycji " + std::to_string(nr) +
                        " rozliczenia NFZ zdarzenia medycznego");
        DodajElementTablicy(produkt, "coding")["code"] = symbol;
        // The programme effect is sent for this one service symbol only. Of a list separated by
        // semicolons the first code is taken, after one leading semicolon is dropped: ";12;15"
        // becomes "12;15" and then "12". A list without a semicolon is used whole.
        if (std::string efekty = Pole(sw, "POZ_EFEKTY_PROG"); symbol == "5.01.00.0000054" && !efekty.empty()) {
            if (efekty.front() == ';')
                efekty.erase(0, 1);
            const std::string kod = Trim(efekty.substr(0, efekty.find(';')));
            JsonFhir& e = DodajRozszerzenie(produkt);
            e["url"] = u.Definicja(u.RozszerzenieEfektu);
            JsonFhir& k = DodajObiekt(e, "valueCoding");
            k["system"] = urn(u.OidEfektuProgramu);
            k["code"] = kod;
            k["display"] = kontekst_.ParamsOrEmpty().ReadAsString("POZ_EfektyProgramu", kod);
        }
        DodajElementTablicy(DodajElementTablicy(p, "modifier"), "coding")["code"] = Pole(sw, "WYROZNIK");
        JsonFhir& okresUslugi = DodajObiekt(p, "servicedPeriod");
        // The whole part of a TDateTime is the day, so floor cuts off the hours: 45000.75 becomes
        // 45000, midnight of the same day. The price lookup below uses the uncut end date.
        okresUslugi["start"] = DataCzasFhir(std::floor(Data(sw, "DATA_OD")));
        okresUslugi["end"] = DataCzasFhir(std::floor(Data(sw, "DATA_DO")));
        // This is the settled quantity; the actual one, ILOSC, goes into an extension further
        // down.
        DodajObiekt(p, "quantity")["value"] = Kwota(Wartosc(sw, "ILOSC_ROZL"));
        DodajObiekt(p, "unitPrice")["value"] =
            Kwota(CenaUmowy(sesja, Klucz(sw, "UMOWA_NFZ"), Klucz(sw, "PRODUKT"), Data(sw, "DATA_DO")));
        const std::string grupera = Pole(sw, "WERSJA_GRUPERA");
        double punkty = Wartosc(sw, "PUNKTY");
        // Zero points fall back to the base points, except for the grouper "CHEMIA", where zero is
        // kept as a real result.
        if (punkty == 0 && grupera != "CHEMIA")
            punkty = Wartosc(sw, "PUNKTY_BAZOWE");
        // Points go to one of two places. With a grouper they are the factor and the points
        // extension is 1; without one there is no factor and the extension carries them. Base
        // points of 12.5 give factor 12.5 and extension 1 in the first case, and extension 12.5
        // alone in the second. A grouper with zero points gives no factor but still extension 1.
        if (!grupera.empty() && punkty > 0)
            p["factor"] = Kwota(punkty);
        DodajTablice(p, "encounter").push_back(Odwolanie("Encounter", idSpotkania));
        JsonFhir& pkt = DodajRozszerzenie(p);
        pkt["url"] = u.Definicja(u.RozszerzeniePunktow);
        pkt["valueDecimal"] = Kwota(grupera.empty() ? punkty : 1.0);
        // Looked up by the key of the service row; the extension appears only if a record exists,
        // and one record is read.
        QuickExecSQL(*spec, {"SELECT * FROM Specjalne_rozliczenia", "WHERE Swiadczenie_pacjenta = :swiad"}, "",
                     {Variant(Klucz(sw, "KLUCZ"))});
        if (!spec->IsEmpty()) {
            JsonFhir& e = DodajRozszerzenie(p);
            e["url"] = u.Definicja(u.RozszerzenieRozliczeniaSpecjalnego);
            e["valueCode"] = Trim(spec->FieldByName("SPECJ_ROZLICZENIE").AsString());
        }
        JsonFhir& ilosc = DodajRozszerzenie(p);
        ilosc["url"] = u.Definicja(u.RozszerzenieIlosciRzeczywistej);
        ilosc["valueDecimal"] = Kwota(Wartosc(sw, "ILOSC"));
        JsonFhir& ratowanie = DodajRozszerzenie(p);
        ratowanie["url"] = u.Definicja(u.RozszerzenieRatowania);
        // Anything other than "T", including an empty field, is stated as false.
        ratowanie["valueBoolean"] = Pole(sw, "FL_RATUJACE_ZYCIE") == "T";
        // The item is moved into the array only when complete, as `p` must not be used afterwards.
        pozycje.push_back(std::move(p));
    }
    return BezPustych(std::move(z));
}

// Called when nothing is left to settle and when the entitlement is withdrawn. The describing
// fields must match those in WyslijSwiadczenia.
bool TobjZasobyZdarzen::UsunSwiadczenia(const std::string& kluczGlowny)
{
    return w_.Usun({"Claim", "NFZ", kluczGlowny, NumeracjaZasobu::Brak, true, "", ""});
}

void TobjZasobyZdarzen::WyslijSwiadczenia(const std::string& kluczGlowny, TQelClientDataSet& sw,
                                          const std::string& wartoscPlatnika, const std::string& systemPlatnika,
                                          TDateTime utworzono, TDateTime dataRozliczenia,
                                          const std::string& idSpotkania)
{
    // The search stops at the first settled row. A dataset that is not open counts as having none,
    // so a Claim sent earlier is then deleted, just as when every service has been cancelled or
    // blocked.
    bool jest = false;
    if (sw.Active())
        for (sw.First(); !sw.Eof() && !jest; sw.Next())
            jest = Rozliczane(sw);
    if (!jest) {
        UsunSwiadczenia(kluczGlowny);
        return;
    }
    // A Claim whose recorded row is marked deleted is created anew.
    const ZasobWysylki z{"Claim", "NFZ", kluczGlowny, NumeracjaZasobu::Brak, true, idSpotkania, ""};
    // At least one row passed the test above, so the Claim gets at least one item. An error thrown
    // while building, such as a missing symbol, comes out of this callback.
    w_.Synchronizuj(z, [&](const StanZasobu& stan) {
        return ZasobClaim(sw, wartoscPlatnika, systemPlatnika, utworzono, dataRozliczenia, idSpotkania, stan);
    });
}

} // namespace qel::p1
