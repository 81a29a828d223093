/*
 * Builds the FHIR resources of a medical event (patient, encounter, procedures, diagnoses) and
 * passes them on through TobjWysylkaZdarzen, held as w_. That object carries the state the steps
 * share: the loaded patient, workplace and user, the last known resource states and the lists of
 * sent ids. The patient has a read, search or create path of its own; the other resources go to
 * w_.Synchronizuj as a description with a callback that builds the JSON for the state it is given.
 * Order matters: the other resources refer to the patient by the id in w_.Pac, and procedures and
 * diagnoses also need the id of the encounter. Procedures and diagnoses that are gone from the
 * source are withdrawn through w_.Usun.
 */
#include "oZasobyZdarzen.h"

#include "PolaZdarzen.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dDataBase.h"
#include "dPacjenci.h"
#include "dZdarzMed.h"

#include <algorithm>
#include <memory>

namespace qel::p1 {

namespace {

constexpr double kMinuta = kMinutaZdarzen;
// Length to which IdentyfikatorSpotkania pads with zeros. It is a minimum only: a longer kind and
// key are not cut.
constexpr std::size_t kDlugoscIdentyfikatora = 36;

// NULL becomes 0, which the builders below treat as "no date", for example in the test before a
// location's period is added.
TDateTime DataZapytania(const TQelQuery& q, const char* nazwa)
{
    const auto& f = q.FieldByName(nazwa);
    return f.IsNull() ? 0 : f.AsDateTime();
}

// Appends one entry per filled contact value, in the order phone, sms, email. Empty values are
// skipped, so callers test Pusty() first to avoid creating an array with nothing in it.
void DodajTelekom(JsonFhir& tablica, const KontaktFhir& k)
{
    const std::pair<const char*, const std::string*> pozycje[] = {
        {"phone", &k.Telefon}, {"sms", &k.Sms}, {"email", &k.Mail}};
    for (const auto& [system, wartosc] : pozycje) {
        if (wartosc->empty())
            continue;
        JsonFhir t = JsonFhir::object();
        t["system"] = system;
        t["value"] = *wartosc;
        tablica.push_back(std::move(t));
    }
}

// Stops the work while the patient has no usable identifier. WyslijPacjenta calls it before its
// first request, so nothing is read or created for such a patient.
void SprawdzIdentyfikator(const TP1_Pacjent& p)
{
    if (Trim(p.Root()).empty() || Trim(p.Extension()).empty())
        throw Error(kBrakIdentyfikatoraPacjenta);
}

// Gives the loaded patient or raises an error, so the builders need no check of their own. The
// result refers into w.PacjentP1 and must not be kept after that is replaced.
const TP1_Pacjent& Pacjent(const TobjWysylkaZdarzen& w)
{
    if (!w.PacjentP1)
        throw Error("Nie pobrano danych pacjenta dla P1");
    return *w.PacjentP1;
}

} // namespace

// An encounter already sent keeps the identifier found in its last sent JSON; only without one is
// it built from the kind and the key. Kind "RPR" and key "1234" take 7 characters, so 29 zeros go
// between them to make 36.
std::string IdentyfikatorSpotkania(const std::string& rodzaj, const std::string& klucz, const std::string& wyslano)
{
    if (!Trim(wyslano).empty()) {
        // Text that does not parse as JSON is not an error here: the exception is swallowed and
        // the identifier is built from the key instead.
        try {
            const JsonFhir j = JsonFhir::parse(wyslano);
            const JsonFhir::json_pointer p("/identifier/0/value");
            if (j.contains(p) && j.at(p).is_string() && !j.at(p).get<std::string>().empty())
                return j.at(p).get<std::string>();
        } catch (const std::exception&) {
        }
    }
    const std::string k = Trim(klucz);
    // The lengths are compared before subtracting because size_t is unsigned: with a kind and key
    // longer than 36 the difference would wrap to a huge count of zeros.
    const std::size_t zer = rodzaj.size() + k.size() < kDlugoscIdentyfikatora
                                ? kDlugoscIdentyfikatora - rodzaj.size() - k.size()
                                : 0;
    return rodzaj + std::string(zer, '0') + k;
}

// Two schemes, chosen by the firm's Typ_swd. For "PL" the unit's own root and extension are used.
// Otherwise the system is the firm's root with ".1" added and the value joins the firm's extension
// and the unit's VII code with a dash, so "123" and "45" give "123-45".
JsonFhir IdentyfikatorJednostki(const TP1_Firma& firma, const TP1_zaklad& zaklad)
{
    if (Trim(firma.Typ_swd()) != "PL")
        return Identyfikator(UstawieniaZasobowFhir::Urn(firma.Id_podmiotu_root() + ".1"),
                             firma.Id_podmiotu_ext() + "-" + zaklad.Id_miejscepracy_VII());
    return Identyfikator(UstawieniaZasobowFhir::Urn(zaklad.Id_miejscepracy_root()), zaklad.Id_miejscepracy_ext());
}

KontaktFhir KontaktPacjenta(TdmPacjenci& pacjenci)
{
    return {pacjenci.TelefonDowolny(), pacjenci.TelefonSMS(), pacjenci.Mail()};
}

// Returns a contact only if the patient is marked "B" in UBEZPIECZENIE, has a positive
// UBEZPIECZYCIEL key, that person can be opened and at least one contact value is filled. In the
// other cases the result is nullopt and ZasobPatient leaves out the "contact" element.
std::optional<KontaktFhir> KontaktUbezpieczajacego(TdmSystem& system, const PatientProgramContext& kontekst,
                                                   TQelClientDataSet& pacjent)
{
    if (Pole(pacjent, "UBEZPIECZENIE") != "B")
        return std::nullopt;
    const std::int64_t klucz = Klucz(pacjent, "UBEZPIECZYCIEL");
    if (klucz <= 0)
        return std::nullopt;
    // The insuring person is opened in a second, local module, so the caller's patient dataset is
    // only read from and the module is released on return.
    TdmPacjenci drugi(system, kontekst);
    drugi.SynchronizacjaTelefonow = true;
    drugi.PacjenciOtworz(klucz);
    if (!drugi.Pacjenci.Active() || drugi.Pacjenci.IsEmpty())
        return std::nullopt;
    drugi.Pacjenci.Last();
    KontaktFhir k = KontaktPacjenta(drugi);
    if (k.Pusty())
        return std::nullopt;
    return k;
}

// Fills only the referral and payer fields. Kind, key, period, service code and the hospital data
// have to be set by the caller before ZasobEncounter is used.
void DaneSpotkania::ZWiersza(TQelClientDataSet& wiersz)
{
    SkrData = Data(wiersz, "SKR_DATA");
    SkrRoot = Pole(wiersz, "SKR_ROOT");
    SkrExtension = Pole(wiersz, "SKR_EXTENSION");
    SkrNumerZgl = Pole(wiersz, "SKR_NUMERZGL");
    TypInstytucji = Pole(wiersz, "DOK_UBEZP_TYP_INSTYTUCJI");
    OddzialNfz = Pole(wiersz, "DOK_UBEZP_ODDZIAL_NFZ");
}

// Reads the two lists a hospital encounter needs, with different scope: leaves belong to one ward
// movement (pobyt, zaklad, wizyta), while places cover every ward movement of the stay. Both lists
// are cleared first, so calling it again on the same object does not add duplicates. The query
// order is also the order of the entries in statusHistory and location.
void WczytajPobytSzpitalny(TdmDataBase& sesja, std::int64_t pobyt, std::int64_t zaklad, std::int64_t wizyta,
                           DaneSpotkania& dane)
{
    auto q = sesja.NewQuery();
    dane.Przepustki.clear();
    QuickExecSQL(*q,
                 {"SELECT data_od, data_do FROM PrzepustkiOddzialu",
                  "WHERE pobyt = :pobyt AND zaklad = :zaklad AND wizyta = :wizyta", "ORDER BY data_od"},
                 "", {Variant(pobyt), Variant(zaklad), Variant(wizyta)});
    for (q->First(); !q->Eof(); q->Next())
        dane.Przepustki.push_back({DataZapytania(*q, "DATA_OD"), DataZapytania(*q, "DATA_DO")});
    dane.Miejsca.clear();
    QuickExecSQL(*q, {"SELECT Zaklad, prz_data, wyp_data FROM RuchOddzialowy", "WHERE Pobyt = :pobyt", "ORDER BY Wizyta"},
                 "", {Variant(pobyt)});
    // A movement without a unit gets 0, which Jednostka resolves to the current workplace.
    for (q->First(); !q->Eof(); q->Next())
        dane.Miejsca.push_back({q->FieldByName("ZAKLAD").IsNull() ? 0 : q->FieldByName("ZAKLAD").AsInteger(),
                                DataZapytania(*q, "PRZ_DATA"), DataZapytania(*q, "WYP_DATA")});
}

// One row per diagnosis slot of the source record: resource kind, code field, description field,
// then the flags for main, Orphanet and optional. The kind together with the record's key
// identifies the diagnosis both when it is sent and when it is withdrawn, so changing a kind would
// cut the slot off from what was recorded under the old one. The ORPHANET slot has no description
// field; WyslijRozpoznania supplies a fixed text for it.
const std::vector<SlotRozpoznania>& SlotyRozpoznan()
{
    static const std::vector<SlotRozpoznania> sloty = {
        {"CHR1", "CHOROBAZAS1", "OPISCHZAS1", true, false, false},
        {"CHR2", "CHOROBAZAS2", "OPISCHZAS2", true, false, false},
        {"CHR3", "CHOROBAZAS3", "OPISCHZAS3", true, false, false},
        {"CHR4", "CHOROBAWSP1", "OPISCHWSP1", false, false, false},
        {"CHR5", "CHOROBAWSP2", "OPISCHWSP2", false, false, false},
        {"CHR6", "CHOROBAWSP3", "OPISCHWSP3", false, false, false},
        {"CHR7", "CHOROBAWSP4", "OPISCHWSP4", false, false, true},
        {"CHR8", "CHOROBAWSP5", "OPISCHWSP5", false, false, true},
        {"CHR9", "ORPHANET", nullptr, false, true, false},
    };
    return sloty;
}

// ---------------------------------------------------------------------------

TobjZasobyZdarzen::TobjZasobyZdarzen(TobjWysylkaZdarzen& wysylka, const P1Context& kontekst)
    : w_(wysylka), kontekst_(kontekst)
{
    // The lambda holds this, so the object must stay at its address while the hook is set. w_ has
    // a single hook: a second object built on the same w_ would take it over.
    w_.UsunPodpis = [this] { UsunPodpis(); };
}

// Clears the hook so that w_, which outlives this object, does not call into a destroyed one.
TobjZasobyZdarzen::~TobjZasobyZdarzen() { w_.UsunPodpis = nullptr; }

void TobjZasobyZdarzen::Status(const std::string& tekst) const
{
    if (UstawStatus)
        UstawStatus(tekst);
}

// Refers to the patient both by resource id and by identifier. The id comes from w_.Pac, so the
// patient's resource must be known before any resource that embeds this is built.
JsonFhir TobjZasobyZdarzen::PodmiotPacjenta(bool zOpisem) const
{
    const TP1_Pacjent& p = Pacjent(w_);
    JsonFhir s = JsonFhir::object();
    s["reference"] = "Patient/" + std::to_string(w_.Pac.IdZasobu);
    s["type"] = "Patient";
    s["identifier"] = Identyfikator(UstawieniaZasobowFhir::Urn(p.Root()), p.Extension());
    // The name is asked for by the encounter only; procedures and diagnoses pass false.
    // ImieNazwisko wins when set, otherwise first name and surname of the loaded patient are
    // joined.
    if (zOpisem)
        s["display"] = ImieNazwisko.empty() ? p.Imie1() + " " + p.Nazwisko() : ImieNazwisko;
    return s;
}

JsonFhir TobjZasobyZdarzen::Jednostka(std::int64_t zaklad) const
{
    // Firm and workplace must both be loaded, even when another unit is asked for, since the firm
    // decides the identifier scheme.
    if (!w_.Firma || !w_.Zaklad)
        throw Error("Nie ustalono miejsca pracy dla P1");
    // Zero or a negative key means the current workplace. Callers rely on this: a clinic visit and
    // a diagnosis pass 0 on purpose.
    if (zaklad <= 0 || zaklad == w_.Zaklad->Klucz())
        return IdentyfikatorJednostki(*w_.Firma, *w_.Zaklad);
    // Another unit: loaded for the entry and released.
    const TP1_zaklad inny(kontekst_, *w_.Firma, zaklad);
    return IdentyfikatorJednostki(*w_.Firma, inny);
}

// ------------------------------------------------------------------ patient

JsonFhir TobjZasobyZdarzen::ZasobPatient() const
{
    const TP1_Pacjent& p = Pacjent(w_);
    const auto& u = w_.Ustawienia();
    SprawdzIdentyfikator(p);
    // Id and last data of the known resource are handed to DodajMeta; for a patient not yet known
    // to P1 the id is still 0.
    StanZasobu s;
    s.Id = w_.Pac.IdZasobu;
    s.Dane = w_.Pac.Dane;
    JsonFhir z = NowyZasob("Patient");
    w_.DodajMeta(z, s, u.ProfilPacjenta);
    DodajTablice(z, "identifier").push_back(Identyfikator(UstawieniaZasobowFhir::Urn(p.Root()), p.Extension()));
    JsonFhir& imie = DodajElementTablicy(z, "name");
    imie["family"] = p.Nazwisko();
    imie["given"] = JsonFhir::array({p.Imie1()});
    if (!Kontakt.Pusty())
        DodajTelekom(DodajTablice(z, "telecom"), Kontakt);
    z["gender"] = p.Gender();
    z["birthDate"] = p.BirthDate();
    JsonFhir& adres = DodajElementTablicy(z, "address");
    // Street and house are joined and trimmed, so a missing street leaves no leading space. The
    // flat follows a slash only when given: "Polna", "5" and "7" give "Polna 5/7", without the
    // flat "Polna 5".
    std::string linia = Trim(p.Ulica() + " " + p.Dom());
    if (!Trim(p.Lokal()).empty())
        linia += "/" + Trim(p.Lokal());
    adres["line"] = JsonFhir::array({linia});
    adres["city"] = p.Miejscowosc();
    adres["postalCode"] = p.KodPoczt();
    adres["country"] = p.NazwaKraju();
    if (KontaktUbezpieczajacy && !KontaktUbezpieczajacy->Pusty())
        DodajTelekom(DodajTablice(DodajElementTablicy(z, "contact"), "telecom"), *KontaktUbezpieczajacy);
    return BezPustych(std::move(z));
}

// Runs the patient search and returns true on status 200; any failure reported by ZDMSeek is
// raised as an error. The answer stays in dm.Odpowiedz, where WyslijPacjenta takes the resource
// from.
bool TobjZasobyZdarzen::SzukajPacjentaP1()
{
    const TP1_Pacjent& p = Pacjent(w_);
    const auto& u = w_.Ustawienia();
    std::vector<std::string> linie;
    // A PESEL identifies the person by itself. With any other identifier the search goes without
    // it and uses birth date and gender instead; surname and first name are added in both cases.
    if (p.Root() != u.OidPesel) {
        linie.push_back("birthdate=" + p.BirthDate());
        linie.push_back("gender=" + p.Gender());
    } else {
        linie.push_back("plpatient=" + UstawieniaZasobowFhir::Urn(p.Root()) + "|" + p.Extension());
    }
    linie.push_back("plfamily=" + p.Nazwisko());
    linie.push_back("plgiven=" + p.Imie1());
    TdmZdarzMed& dm = w_.dmZdarzMed();
    if (!dm.ZDMSeek("Patient", linie))
        throw Error(dm.Blad);
    return dm.Status == 200;
}

// Takes over the patient just read: dm.Odpowiedz must still hold the answer of the last ZDMGet.
// `wyslano` is the JSON that was posted, or empty when the patient was only read.
void TobjZasobyZdarzen::ZapiszPacjenta(int poprzedniaWersja, const std::string& wyslano)
{
    TdmZdarzMed& dm = w_.dmZdarzMed();
    const OdpowiedzZasobu o = CzytajOdpowiedzZasobu(dm.Odpowiedz);
    if (o.Id <= 0)
        throw Error(kBrakIdPacjenta);
    StanZdarzenia& pac = w_.Pac;
    pac.IdZasobu = o.Id;
    pac.Wersja = o.Wersja;
    pac.DataWersji = o.Aktualizacja;
    pac.Profil = o.Profil;
    pac.Dane = dm.Odpowiedz;
    StanZasobu s;
    s.Id = o.Id;
    s.Wersja = o.Wersja;
    s.DaneBase64 = dm.OdpowiedzBase64;
    // A row is added only for a version newer than the known one. With version 3 known, reading 3
    // again writes nothing and reading 4 adds a row; callers with no recorded state pass 0, so the
    // first version read is recorded.
    if (o.Wersja > poprzedniaWersja) {
        pac.Klucz = std::to_string(dm.Pacjent);
        dm.ZDMAppend("0", "PAC", pac.Klucz, 0, "Patient", std::to_string(o.Id), o.Wersja, o.Aktualizacja);
        dm.ZDM.FieldByName("PROFIL").SetAsString(o.Profil);
        dm.ZDM.FieldByName("WYSLANO").SetAsString(wyslano);
        dm.ZDM.FieldByName("DANE").SetAsString(dm.OdpowiedzBase64);
        dm.ZDMZapisz();
        // A plain read has sent nothing, so the earlier sent text in memory is kept rather than
        // blanked.
        if (!wyslano.empty())
            pac.Wyslano = wyslano;
    }
    // Done outside the version test, so the patient is noted as a reference even when its version
    // has not changed.
    w_.DopiszReferencje("Patient", s);
}

// Makes the patient's resource current in one of three ways: a known id is only read again, an
// unknown patient is searched for, and if not found is created. Each way ends with ZDMGet followed
// by ZapiszPacjenta, because the latter works on the answer of that read and not on a search or
// create answer.
void TobjZasobyZdarzen::WyslijPacjenta()
{
    TdmZdarzMed& dm = w_.dmZdarzMed();
    SprawdzIdentyfikator(Pacjent(w_));
    // A create or read answered with success but without a resource id.
    auto blad = [&dm] { return dm.Status >= 200 && dm.Status < 300 ? std::string(kBrakIdPacjenta) : dm.Blad; };
    if (w_.Pac.IdZasobu > 0) {
        if (!dm.ZDMGet("Patient", std::to_string(w_.Pac.IdZasobu)))
            throw Error(blad());
        ZapiszPacjenta(w_.Pac.Wersja, {});
        return;
    }
    if (SzukajPacjentaP1()) {
        // The first resource of the search answer.
        const std::string& odp = dm.Odpowiedz;
        // Cuts out the text between the end of the first "<resource" tag and the next
        // "</resource>". If any of the marks is missing, npos is carried through the steps and
        // zasob stays empty. From "<resource><Patient/></resource>" it takes "<Patient/>". odp
        // refers to dm.Odpowiedz, so the part is copied out before the next request replaces the
        // answer.
        std::string zasob;
        const std::size_t start = odp.find("<resource");
        const std::size_t poczatek = start == std::string::npos ? start : odp.find('>', start);
        const std::size_t koniec = poczatek == std::string::npos ? poczatek : odp.find("</resource>", poczatek);
        if (koniec != std::string::npos)
            zasob = odp.substr(poczatek + 1, koniec - poczatek - 1);
        const OdpowiedzZasobu o = CzytajOdpowiedzZasobu(zasob);
        if (o.Id <= 0)
            throw Error(kBrakIdPacjenta);
        if (!dm.ZDMGet("Patient", std::to_string(o.Id)))
            throw Error(blad());
        ZapiszPacjenta(0, {});
        return;
    }
    // Not known to P1: created, then read.
    const std::string json = ZasobPatient().dump();
    // The same text is posted here and later stored as WYSLANO, so the record shows exactly what
    // was sent.
    if (!dm.ZDMPost("Patient", json))
        throw Error(blad());
    const OdpowiedzZasobu o = CzytajOdpowiedzZasobu(dm.Odpowiedz);
    if (o.Id <= 0)
        throw Error(kBrakIdPacjenta);
    // Set only when a patient was really created; the two reading paths leave it alone. It comes
    // before the read below, so it stays set even if that read fails.
    w_.ZDMWyslano = true;
    if (!dm.ZDMGet("Patient", std::to_string(o.Id)))
        throw Error(blad());
    ZapiszPacjenta(0, json);
}

// ---------------------------------------------------------------- encounter

JsonFhir TobjZasobyZdarzen::ZasobEncounter(const DaneSpotkania& d, const StanZasobu& stan) const
{
    // Firm, workplace, user and patient must all be loaded; a missing one raises an error before
    // any JSON is built. The kind decides the shape: "RSP" adds leaves, hospitalization and ward
    // places, "IZP" uses a fixed class and a dated place, and "RPR" has one place without dates.
    const auto& u = w_.Ustawienia();
    if (!w_.Firma || !w_.Zaklad)
        throw Error("Nie ustalono miejsca pracy dla P1");
    if (!w_.LekarzPiel)
        throw Error("Nie pobrano danych użytkownika dla P1");
    const TP1_Firma& firma = *w_.Firma;
    const TP1_zaklad& zaklad = *w_.Zaklad;
    const TP1_LekarzPiel& lekarz = *w_.LekarzPiel;
    const TP1_Pacjent& p = Pacjent(w_);
    const bool szpital = d.Rodzaj == "RSP";
    auto urn = UstawieniaZasobowFhir::Urn;

    JsonFhir z = NowyZasob("Encounter");
    w_.DodajMeta(z, stan, u.ProfilSpotkania);
    // For an encounter that already has a resource id the identifier comes from the JSON sent last
    // time, so it stays the same across versions. A new one gets an empty text here and so the
    // built identifier.
    DodajTablice(z, "identifier")
        .push_back(Identyfikator(urn(firma.Id_podmiot() + ".15.1"),
                                 IdentyfikatorSpotkania(d.Rodzaj, d.Klucz, stan.Id > 0 ? stan.Wyslano : "")));
    // Only a hospital stay can be in progress, as long as its state is not "Z". Visits and
    // admission-room stays are reported as finished.
    z["status"] = szpital && Trim(d.Stan) != "Z" ? "in-progress" : "finished";
    if (szpital && !d.Przepustki.empty()) {
        JsonFhir& historia = DodajTablice(z, "statusHistory");
        for (const PrzepustkaFhir& prz : d.Przepustki) {
            JsonFhir h = JsonFhir::object();
            h["status"] = "onleave";
            DodajOkres(h, prz.Od, prz.Do);
            historia.push_back(std::move(h));
        }
    }
    JsonFhir& klasa = DodajObiekt(z, "class");
    klasa["system"] = urn(u.OidKlasySpotkania);
    if (d.Rodzaj == "IZP") {
        klasa["code"] = "4";
        klasa["display"] = "Porada";
    } else {
        // The class is the one element of the encounter that names what
        // the event was: without it the event is not sent.
        if (Trim(d.KodSwiadczenia).empty())
            throw Error("Brak kodu świadczenia MZ");
        klasa["code"] = d.KodSwiadczenia;
        klasa["display"] = kontekst_.ParamsOrEmpty().ReadAsString("KodSwiadczMZ3", d.KodSwiadczenia);
    }
    JsonFhir& podmiot = z["subject"] = PodmiotPacjenta(true);
    // The insurance reference is added only when both system and value are known; half an
    // identifier is never written.
    if (!d.SystemPlatnika.empty() && !d.WartoscPlatnika.empty()) {
        JsonFhir& r = DodajRozszerzenie(podmiot);
        r["url"] = u.Definicja(u.RozszerzenieUbezpieczenia);
        DodajObiekt(r, "valueReference")["identifier"] = Identyfikator(d.SystemPlatnika, d.WartoscPlatnika);
    }
    // A referral needs a date to count. Its own root and extension are used when both are filled;
    // if either is missing, the value is SKR_NUMERZGL under the firm's own ".12.1" system. With no
    // number either, basedOn is left out.
    if (d.SkrData != 0) {
        std::string system, wartosc;
        if (!d.SkrRoot.empty() && !d.SkrExtension.empty()) {
            system = urn(d.SkrRoot);
            wartosc = d.SkrExtension;
        } else {
            system = urn(firma.Id_podmiot() + ".12.1");
            wartosc = d.SkrNumerZgl;
        }
        if (!wartosc.empty())
            DodajElementTablicy(z, "basedOn")["identifier"] = Identyfikator(system, wartosc);
    }
    JsonFhir& uczestnik = DodajElementTablicy(z, "participant");
    JsonFhir& funkcja = DodajRozszerzenie(uczestnik);
    funkcja["url"] = u.Definicja(u.RozszerzenieFunkcji);
    JsonFhir& kodFunkcji = DodajObiekt(funkcja, "valueCoding");
    kodFunkcji["system"] = urn(u.OidFunkcjiPersonelu);
    kodFunkcji["code"] = lekarz.Typ_personelu();
    JsonFhir& osoba = DodajObiekt(uczestnik, "individual");
    osoba["identifier"] = Identyfikator(urn(lekarz.Id_uzytkownika_root()), lekarz.Id_uzytkownika_ext());
    osoba["display"] = lekarz.Imie() + " " + lekarz.Nazwisko();
    DodajOkres(z, d.Poczatek, d.Koniec);
    if (szpital) {
        JsonFhir& hosp = DodajObiekt(z, "hospitalization");
        JsonFhir kod = JsonFhir::object();
        kod["system"] = urn(u.OidTrybuPrzyjecia);
        kod["code"] = d.TrybPrzyjecia;
        // The array takes a copy of kod, which is why the same object can be refilled for the
        // discharge mode below. The discharge part is left out while no mode is recorded.
        DodajObiekt(hosp, "admitSource")["coding"] = JsonFhir::array({kod});
        if (!Trim(d.TrybWypisu).empty()) {
            kod["system"] = urn(u.OidTrybuWypisu);
            kod["code"] = d.TrybWypisu;
            DodajObiekt(hosp, "dischargeDisposition")["coding"] = JsonFhir::array({kod});
        }
    }
    JsonFhir& miejsca = DodajTablice(z, "location");
    // Adds one place. The period is written only if asked for and a start date exists, so a
    // movement without an admission date still gives its unit.
    auto miejsce = [&](std::int64_t jednostka, bool zOkresem, TDateTime od, TDateTime doKiedy) {
        JsonFhir m = JsonFhir::object();
        DodajObiekt(m, "location")["identifier"] = Jednostka(jednostka);
        if (zOkresem && od != 0)
            DodajOkres(m, od, doKiedy);
        miejsca.push_back(std::move(m));
    };
    if (szpital) {
        // Where the care was given: a stay without a ward movement has no place.
        if (d.Miejsca.empty())
            throw Error("Brak pobytu na oddziale (ruchu oddziałowego) dla zdarzenia medycznego");
        for (const MiejsceFhir& m : d.Miejsca)
            miejsce(m.Zaklad, true, m.Od, m.Do);
    } else {
        // Outside hospital the place is the current workplace. An admission-room stay dates it
        // from ZglData to OdmData; a clinic visit gives no period, the encounter's own one being
        // enough.
        miejsce(0, d.Rodzaj == "IZP", d.ZglData, d.OdmData);
    }
    JsonFhir& dostawca = DodajObiekt(z, "serviceProvider");
    dostawca["identifier"] = Identyfikator(urn(firma.Id_podmiotu_root()), firma.Id_podmiotu_ext());
    // With institution type "N" the payer is the NFZ branch, otherwise the patient is named as
    // payer by their own identifier.
    const bool nfz = Trim(d.TypInstytucji) == "N";
    JsonFhir& platnik = DodajRozszerzenie(dostawca);
    platnik["url"] = u.Definicja(u.RozszerzeniePlatnika);
    DodajObiekt(platnik, "valueReference")["identifier"] =
        nfz ? Identyfikator(urn(u.OidOddzialuNfz), d.OddzialNfz)
            : Identyfikator(urn(p.Root()), p.Extension());
    long long oddzial = 0;
    const bool pl = Trim(firma.Typ_swd()) == "PL";
    // The contract needs an NFZ payer, a branch that parses as a positive number and a contract
    // number on the workplace. The branch becomes the last part of the system OID, so branch 7
    // ends it with ".7"; Typ_swd picks the base OID.
    if (nfz && TryParseInteger(Trim(d.OddzialNfz), oddzial) && oddzial > 0 && !Trim(zaklad.UmowaNFZ()).empty()) {
        JsonFhir& umowa = DodajRozszerzenie(dostawca);
        umowa["url"] = u.Definicja(u.RozszerzenieUmowy);
        umowa["valueIdentifier"] =
            Identyfikator(urn((pl ? u.OidUmowyNfz : u.OidUmowyNfzInne) + "." + std::to_string(oddzial)),
                          Trim(zaklad.UmowaNFZ()));
    }
    const std::string regon = Trim(firma.Regon14());
    // REGON is added for "PL" firms and only in its 14-digit form; a 9-digit number is left out
    // without an error.
    if (pl && regon.size() == 14 && IsDigitsOnly(regon)) {
        JsonFhir& r = DodajRozszerzenie(dostawca);
        r["url"] = u.Definicja(u.RozszerzenieRegon);
        r["valueIdentifier"] = Identyfikator(urn(u.OidRegon14), regon);
    }
    return BezPustych(std::move(z));
}

// Sends the encounter and copies the resulting state into the slot of its kind in w_, so later
// steps of the send find the current id and version there.
void TobjZasobyZdarzen::WyslijEncounter(const DaneSpotkania& d)
{
    // The slot is chosen before anything is sent, so an unknown kind fails without leaving a
    // resource that has nowhere to be noted.
    StanZdarzenia* cel = d.Rodzaj == "RPR" ? &w_.Rpr : d.Rodzaj == "RSP" ? &w_.Rsp : d.Rodzaj == "IZP" ? &w_.Izp : nullptr;
    if (!cel)
        throw Error("Nieznany rodzaj zdarzenia medycznego : " + d.Rodzaj);
    const ZasobWysylki z{"Encounter", d.Rodzaj, d.Klucz, NumeracjaZasobu::Brak, false, "", ""};
    const StanZasobu s = w_.Synchronizuj(z, [&](const StanZasobu& stan) { return ZasobEncounter(d, stan); });
    cel->Klucz = d.Klucz;
    cel->IdZasobu = s.Id;
    cel->Wersja = s.Wersja;
    cel->DataWersji = s.DataWersji;
    cel->Profil = s.Profil;
    cel->Wyslano = s.Wyslano;
    cel->Dane = s.Dane;
    if (PokazWersje)
        PokazWersje(d.Rodzaj, s.Wersja);
}

// --------------------------------------------------------------- procedures

JsonFhir TobjZasobyZdarzen::Stwierdzajacy(const TP1_LekarzPiel& osoba) const
{
    // The function extension is filled from the personnel type, so a person without one is refused
    // by name. This is stricter than for the performer of a procedure, who is sent without a
    // function in that case.
    const auto& u = w_.Ustawienia();
    if (Trim(osoba.Typ_personelu()).empty())
        throw Error("Brak typu personelu dla : " + osoba.Imie() + " " + osoba.Nazwisko());
    JsonFhir a = JsonFhir::object();
    a["identifier"] = Identyfikator(UstawieniaZasobowFhir::Urn(osoba.Id_uzytkownika_root()), osoba.Id_uzytkownika_ext());
    a["display"] = osoba.Imie() + " " + osoba.Nazwisko();
    JsonFhir& r = DodajRozszerzenie(a);
    r["url"] = u.Definicja(u.RozszerzenieFunkcji);
    JsonFhir& kod = DodajObiekt(r, "valueCoding");
    kod["system"] = UstawieniaZasobowFhir::Urn(u.OidFunkcjiPersonelu);
    kod["code"] = osoba.Typ_personelu();
    return a;
}

// Builds the resource from the row pr currently stands on and does not move it. Three people may
// matter: the recorded creator, the performer, and whichever of them ends up as asserter.
JsonFhir TobjZasobyZdarzen::ZasobProcedure(TQelClientDataSet& pr, const std::string& idSpotkania,
                                           const StanZasobu& stan)
{
    const auto& u = w_.Ustawienia();
    auto urn = UstawieniaZasobowFhir::Urn;
    const std::int64_t utworzyl = Klucz(pr, "UTWORZYL");
    const std::int64_t wykonal = Klucz(pr, "OSOBA");
    // The asserter: the creator with any employee admitted, else (no
    // creator recorded, or the creator cannot be loaded) the performer of
    // the medical staff. A record without a creator is not asserted by the
    // logged-in user.
    std::unique_ptr<TP1_LekarzPiel> osoba;
    if (utworzyl > 0) {
        try {
            osoba = std::make_unique<TP1_LekarzPiel>(kontekst_);
            osoba->PobierzDane(utworzyl, "", true);
        } catch (const std::exception&) {
            // The pointer is already set when PobierzDane fails, so it must be cleared; otherwise
            // the test below would accept a person whose data was not loaded.
            osoba.reset();
        }
    }
    if (!osoba) {
        osoba = std::make_unique<TP1_LekarzPiel>(kontekst_);
        // Not caught: if the performer cannot be loaded either, there is no asserter and the error
        // ends the sending of the procedure.
        osoba->PobierzDane(wykonal, "", false);
    }
    const TP1_LekarzPiel& stwierdzajacy = *osoba;
    JsonFhir z = NowyZasob("Procedure");
    w_.DodajMeta(z, stan, u.ProfilProcedury);
    z["status"] = "completed";
    JsonFhir& kod = DodajElementTablicy(DodajObiekt(z, "code"), "coding");
    kod["system"] = urn(u.OidIcd9);
    kod["code"] = Pole(pr, "MKPM");
    kod["display"] = Pole(pr, "OPISPROCEDURY");
    z["subject"] = PodmiotPacjenta(false);
    JsonFhir& spotkanie = DodajObiekt(z, "encounter");
    spotkanie["reference"] = "Encounter/" + idSpotkania;
    spotkanie["type"] = "Encounter";
    const TDateTime od = Data(pr, "DATA");
    TDateTime doKiedy = Data(pr, "DATA_DO");
    // The period must have a positive length. An end equal to or before the start is replaced:
    // start 10:00 with end 09:50 is reported as 10:00 to 10:10.
    if (doKiedy <= od)
        doKiedy = od + 10 * kMinuta;
    JsonFhir& okres = DodajObiekt(z, "performedPeriod");
    okres["start"] = DataCzasFhir(od);
    okres["end"] = DataCzasFhir(doKiedy);
    z["asserter"] = Stwierdzajacy(stwierdzajacy);
    // The performer is listed only when he is someone other than the asserter. When the asserter
    // was taken from OSOBA above, the keys match and no separate entry is made.
    if (wykonal > 0 && wykonal != stwierdzajacy.Klucz()) {
        TP1_LekarzPiel wykonawca(kontekst_);
        wykonawca.PobierzDane(wykonal, "", true);
        JsonFhir& w = DodajElementTablicy(z, "performer");
        if (!Trim(wykonawca.Typ_personelu()).empty()) {
            JsonFhir& f = DodajElementTablicy(DodajObiekt(w, "function"), "coding");
            f["system"] = urn(u.OidFunkcjiPersonelu);
            f["code"] = wykonawca.Typ_personelu();
        }
        JsonFhir& aktor = DodajObiekt(w, "actor");
        aktor["identifier"] = Identyfikator(urn(wykonawca.Id_uzytkownika_root()), wykonawca.Id_uzytkownika_ext());
        aktor["display"] = wykonawca.Imie() + " " + wykonawca.Nazwisko();
    }
    DodajObiekt(z, "location")["identifier"] = Jednostka(Klucz(pr, "ZAKLAD"));
    return BezPustych(std::move(z));
}

void TobjZasobyZdarzen::WyslijProcedure(TQelClientDataSet& pr, const std::string& idSpotkania)
{
    // A procedure whose recorded row is marked deleted is created anew.
    const ZasobWysylki z{"Procedure", "PRC", Pole(pr, "KLUCZ"), NumeracjaZasobu::Brak, true, idSpotkania, ""};
    const StanZasobu s =
        w_.Synchronizuj(z, [&](const StanZasobu& stan) { return ZasobProcedure(pr, idSpotkania, stan); });
    // Only procedures marked "T" in DOKASY are collected in w_.Procedury, by resource id; the
    // others are sent but not listed.
    if (Pole(pr, "DOKASY") == "T")
        w_.Procedury.push_back(std::to_string(s.Id));
}

// Sends each coded procedure of the event, then withdraws those recorded for it whose history
// entry no longer exists. For a new event (nowe) there is nothing recorded to withdraw. The rows
// of pr are walked from the first, so the caller's position is lost.
void TobjZasobyZdarzen::WyslijProcedury(TQelClientDataSet& pr, const std::string& idSpotkania, bool nowe)
{
    // A closed dataset means nothing to send, but the withdrawal step below still runs.
    if (pr.Active())
        for (pr.First(); !pr.Eof(); pr.Next()) {
            const std::string kod = Pole(pr, "MKPM");
            if (kod.empty())
                continue;
            Status("Zapis procedury " + kod + " ...");
            WyslijProcedure(pr, idSpotkania);
        }
    Status("Wysyłanie informacji o usuniętych procedurach ...");
    if (nowe)
        return;
    TdmDataBase& sesja = kontekst_.SessionOrCurrent();
    auto q = sesja.NewQuery();
    // Lists procedures whose newest row is not marked deleted. The inner MAX counts deleted rows
    // too, which is essential: with version 1 live and version 2 deleted, the newest is 2 and the
    // procedure is not listed, whereas filtering inside would bring version 1 back.
    QuickExecSQL(*q,
                 {"SELECT Z1.Oryg_klucz, Z1.Id_zasobu, Z1.wersja FROM ZDARZENIA_MEDYCZNE Z1", "WHERE",
                  "  Z1.Pacjent = :pac AND Z1.Zdarzenie = :zd AND Z1.Oryg_typ = 'PRC' AND",
                  "  Z1.Usuniete IS NULL AND Z1.Wersja = ", "   (SELECT MAX(Z2.Wersja) FROM ZDARZENIA_MEDYCZNE Z2",
                  "    WHERE", "      Z2.Pacjent = Z1.Pacjent AND Z2.Zdarzenie = Z1.Zdarzenie AND",
                  "      Z2.Oryg_typ = 'PRC' AND Z2.Oryg_klucz = Z1.Oryg_klucz)"},
                 "", {Variant(w_.dmZdarzMed().Pacjent), Variant(idSpotkania)});
    // The keys are copied out first, so the query has been read to its end before withdrawals
    // begin.
    std::vector<std::string> klucze;
    for (q->First(); !q->Eof(); q->Next())
        klucze.push_back(Trim(q->FieldByName("ORYG_KLUCZ").AsString()));
    auto h = sesja.NewQuery();
    for (const std::string& klucz : klucze) {
        // A key that is not a number cannot be looked up in Historia, so it is passed over and its
        // resource stays as it is.
        long long k = 0;
        if (!TryParseInteger(klucz, k))
            continue;
        QuickExecSQL(*h, {"SELECT Klucz FROM Historia", "WHERE klucz = :klucz"}, "", {Variant(static_cast<std::int64_t>(k))});
        // The test is on the history table and not on pr: a procedure that is merely absent from
        // the dataset, or has lost its code, is not withdrawn here.
        if (h->IsEmpty())
            w_.Usun({"Procedure", "PRC", klucz, NumeracjaZasobu::Brak, false, idSpotkania, ""});
    }
}

// ---------------------------------------------------------------- diagnoses

JsonFhir TobjZasobyZdarzen::ZasobCondition(std::int64_t stwierdzajacy, TDateTime dataZapisu, const std::string& opis,
                                           const std::string& kod, const std::string& systemKodu,
                                           const std::string& kategoria, const std::string& kodKategorii,
                                           const std::string& idSpotkania, const StanZasobu& stan) const
{
    // The asserter is loaded anew for each diagnosis and must have a personnel type, or
    // Stwierdzajacy raises an error. The place is the current workplace, whatever unit the event
    // took place in.
    const auto& u = w_.Ustawienia();
    TP1_LekarzPiel osoba(kontekst_);
    osoba.PobierzDane(stwierdzajacy, "", true);
    JsonFhir z = NowyZasob("Condition");
    w_.DodajMeta(z, stan, u.ProfilRozpoznania);
    JsonFhir& kat = DodajElementTablicy(DodajElementTablicy(z, "category"), "coding");
    kat["system"] = UstawieniaZasobowFhir::Urn(u.OidKategoriiRozpoznania);
    kat["code"] = kodKategorii;
    kat["display"] = kategoria;
    JsonFhir& k = DodajElementTablicy(DodajObiekt(z, "code"), "coding");
    k["system"] = systemKodu;
    k["code"] = kod;
    k["display"] = opis;
    z["subject"] = PodmiotPacjenta(false);
    JsonFhir& spotkanie = DodajObiekt(z, "encounter");
    spotkanie["reference"] = "Encounter/" + idSpotkania;
    spotkanie["type"] = "Encounter";
    z["recordedDate"] = DataCzasFhir(dataZapisu);
    z["asserter"] = Stwierdzajacy(osoba);
    JsonFhir& miejsce = DodajRozszerzenie(z);
    miejsce["url"] = u.Definicja(u.RozszerzenieMiejsca);
    miejsce["valueIdentifier"] = Jednostka(0);
    return BezPustych(std::move(z));
}

void TobjZasobyZdarzen::WyslijRozpoznanie(const std::string& kluczGlowny, const std::string& rodzaj,
                                          std::int64_t stwierdzajacy, TDateTime dataZapisu, const std::string& opis,
                                          const std::string& kod, const std::string& systemKodu,
                                          const std::string& kategoria, const std::string& kodKategorii,
                                          const std::string& idSpotkania)
{
    // An unfilled slot, or a code without a description, is skipped without an error. Nothing is
    // withdrawn at this point; that is done beforehand in WyslijRozpoznania.
    if (kod.empty() || opis.empty())
        return;
    Status("Zapis rozpoznania " + kod + " ...");
    const ZasobWysylki z{"Condition", rodzaj, kluczGlowny, NumeracjaZasobu::Kolejna, false, idSpotkania,
                         rodzaj + ", " + kod + " : " + opis};
    const StanZasobu s = w_.Synchronizuj(z, [&](const StanZasobu& stan) {
        return ZasobCondition(stwierdzajacy, dataZapisu, opis, kod, systemKodu, kategoria, kodKategorii, idSpotkania,
                              stan);
    });
    // Kept as "kind=id", for example "CHR1=1234", so the slot can be told from the entry, unlike
    // the bare ids in w_.Procedury.
    w_.Rozpoznania.push_back(rodzaj + "=" + std::to_string(s.Id));
}

// Kind, key and numbering must match those used in WyslijRozpoznanie, since they describe the same
// recorded diagnosis. The encounter id is not given.
bool TobjZasobyZdarzen::UsunRozpoznanie(const std::string& kluczGlowny, const std::string& rodzaj)
{
    return w_.Usun({"Condition", rodzaj, kluczGlowny, NumeracjaZasobu::Kolejna, false, "", ""});
}

// Brings the recorded diagnoses in line with the current row of zrodlo: slots that are now empty
// are withdrawn first, then the filled ones are sent. All share the same asserter and record date.
void TobjZasobyZdarzen::WyslijRozpoznania(const std::string& kluczGlowny, TQelClientDataSet& zrodlo, bool nowe,
                                          std::int64_t stwierdzajacy, TDateTime dataZapisu,
                                          const std::string& idSpotkania)
{
    const auto& u = w_.Ustawienia();
    std::vector<const SlotRozpoznania*> sloty;
    // Optional slots take part only if the dataset has their code field. Without this filter a
    // source lacking CHOROBAWSP4 would count as having that slot emptied, and an earlier diagnosis
    // could be withdrawn.
    for (const SlotRozpoznania& s : SlotyRozpoznan())
        if (!s.Opcjonalny || zrodlo.FindField(s.PoleKodu))
            sloty.push_back(&s);
    Status("Wysyłanie informacji o usuniętych rozpoznaniach ...");
    // A new event has no earlier diagnoses, so the withdrawal is skipped. Otherwise it is tried
    // for every empty slot, whether or not something was sent for it before.
    if (!nowe)
        for (const SlotRozpoznania* s : sloty)
            if (Pole(zrodlo, s->PoleKodu).empty())
                UsunRozpoznanie(kluczGlowny, s->Rodzaj);
    // Empty slots are passed on too and dropped in WyslijRozpoznanie. The Orphanet slot gets the
    // fixed description "ORPHANET", so its missing description field is never read and the check
    // for an empty description does not drop it; its code goes out under the Orphanet system
    // instead of ICD-10.
    for (const SlotRozpoznania* s : sloty)
        WyslijRozpoznanie(kluczGlowny, s->Rodzaj, stwierdzajacy, dataZapisu,
                          s->Orphanet ? std::string("ORPHANET") : Pole(zrodlo, s->PoleOpisu), Pole(zrodlo, s->PoleKodu),
                          UstawieniaZasobowFhir::Urn(s->Orphanet ? u.OidOrphanet : u.OidIcd10),
                          s->Glowne ? kKategoriaGlowne : kKategoriaWspolistniejace, s->Glowne ? "main" : "concurrent",
                          idSpotkania);
}

} // namespace qel::p1
