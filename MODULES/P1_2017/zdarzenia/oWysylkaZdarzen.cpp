/*
 * Keeps the recorded state of a medical event and turns each resource of a send into a create, an
 * update or nothing, by comparing the new JSON with the one last sent. UstalZdarzenie has to pick
 * the main event first, because the state reading and the reservation name depend on it. Stan
 * finds the recorded row in the shared list dm_.ZDM, Synchronizuj acts on it, and Zapisz adds the
 * platform's answer as a new row. RamkaWysylki runs a whole send while holding the event's
 * reservation.
 */
#include "oWysylkaZdarzen.h"

#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelNumbers.h"
#include "QelSessions.h"
#include "QelText.h"
#include "dDataBase.h"
#include "dZdarzMed.h"

namespace qel::p1 {

namespace {

std::int64_t Liczba64(const std::string& tekst)
{
    long long n = 0;
    return TryParseInteger(Trim(tekst), n) ? static_cast<std::int64_t>(n) : 0;
}

// The stored answer decoded; what is not Base64 stays as stored elsewhere.
std::string Odkoduj(const std::string& base64)
{
    try {
        return DecodeBase64Utf8(base64);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

TobjWysylkaZdarzen::TobjWysylkaZdarzen(TdmZdarzMed& dm, UstawieniaZasobowFhir ustawienia, RezerwacjaWysylki rezerwacja)
    : dm_(dm), u_(std::move(ustawienia)), rezerwacja_(rezerwacja), edm_(&dm.EdmSoap(), dm.Kontekst())
{
}

// An unknown mode raises before any state changes. Modul has to be set before Glowne() is called,
// since that picks Rpr, Rsp or Izp by it; the chosen state is then emptied so nothing of the
// previous event remains.
int TobjWysylkaZdarzen::UstalZdarzenie(char modul, const std::string& klucz)
{
    switch (modul) {
    case 'G': glownyTyp_ = "RPR"; break;
    case 'O': glownyTyp_ = "RSP"; break;
    case 'I': glownyTyp_ = "IZP"; break;
    default: throw Error(std::string("Nieznany rodzaj zdarzenia medycznego : ") + modul);
    }
    Modul = modul;
    dm_.GlownyTyp = glownyTyp_;
    dm_.GlownyKlucz = klucz;
    StanZdarzenia& g = Glowne();
    g = {};
    g.Klucz = klucz;
    g.Wersja = dm_.WersjaZdarzenia(glownyTyp_, klucz, 0);
    return g.Wersja;
}

int TobjWysylkaZdarzen::WczytajZdarzenieSzpitala(char modul, KontrolerSzpitalaEDM& szpital)
{
    // 'G' is refused here although UstalZdarzenie accepts it, because the choice below would take
    // it for an admission-room stay.
    if (modul != 'O' && modul != 'I')
        throw Error(std::string("Nieznany rodzaj zdarzenia medycznego : ") + modul);
    dm_.Pacjent = szpital.Pacjent();
    const int wersja = UstalZdarzenie(modul, modul == 'O' ? szpital.BiezacyRuchSzpitalny().Pobyt
                                                          : szpital.BiezacyPobytIzby().Klucz);
    // Opened even if already active: WczytajStanZdarzenia opens the list only when it is closed
    // and could otherwise read the previous patient's rows.
    dm_.ZDMOtworz();
    WczytajStanZdarzenia(dm_.Pacjent);
    return wersja;
}

StanZdarzenia& TobjWysylkaZdarzen::Glowne()
{
    switch (Modul) {
    case 'O': return Rsp;
    case 'I': return Izp;
    default: return Rpr;
    }
}

const std::string& TobjWysylkaZdarzen::GlownyTyp() const { return glownyTyp_; }

void TobjWysylkaZdarzen::Stan(const std::string& rodzaj, const std::string& klucz, StanZdarzenia& cel)
{
    // The key is stored before the version test, so an event never sent still has its key, with id
    // 0 and empty texts.
    cel = {};
    cel.Klucz = klucz;
    cel.Wersja = dm_.WersjaZdarzenia(rodzaj, klucz, 0);
    if (cel.Wersja < 1)
        return;
    if (!dm_.ZDM.Active())
        dm_.ZDMOtworz();
    // The version takes part in the search because each recorded answer has its own row; without a
    // match the id stays 0 and the event counts as new.
    if (!dm_.ZDM.Locate("ORYG_TYP;ORYG_KLUCZ;WERSJA", {Variant(rodzaj), Variant(klucz), Variant(cel.Wersja)}))
        return;
    auto pole = [&](const char* n) { return dm_.ZDM.FieldByName(n).AsString(); };
    cel.IdZasobu = Liczba64(pole("ID_ZASOBU"));
    const Variant data = dm_.ZDM.FieldByName("DATA_WERSJI").Value();
    cel.DataWersji = data.IsNull() ? 0 : data.AsDateTime();
    cel.Profil = pole("PROFIL");
    cel.Wyslano = pole("WYSLANO");
    cel.Dane = Odkoduj(pole("DANE"));
}

void TobjWysylkaZdarzen::WczytajStanZdarzenia(std::int64_t pacjent)
{
    if (glownyTyp_.empty())
        throw Error("Nie ustalono zdarzenia medycznego");
    dm_.Pacjent = pacjent;
    if (!dm_.ZDM.Active())
        dm_.ZDMOtworz();
    Stan("PAC", std::to_string(pacjent), Pac);
    StanZdarzenia& g = Glowne();
    // The key is copied because Stan takes it by reference and empties the target first; passing
    // g.Klucz itself would leave an empty key.
    Stan(glownyTyp_, std::string(g.Klucz), g);
    Id_Provenance = g.IdZasobu > 0 ? dm_.Id_podpisu(std::to_string(g.IdZasobu)) : 0;
}

void TobjWysylkaZdarzen::WyczyscListy()
{
    ReferencjePodpisu.clear();
    ReferencjePodpisuTarget.clear();
    Rozpoznania.clear();
    Procedury.clear();
    Id_Coverage = 0;
    ZDMWyslano = false;
}

StanZasobu TobjWysylkaZdarzen::Stan(const ZasobWysylki& z)
{
    StanZasobu s;
    bool zLp = z.Numeracja != NumeracjaZasobu::Brak;
    if (zLp) {
        s.Lp = dm_.LpZdarzenia(z.Rodzaj, z.Klucz);
        s.Wersja = dm_.WersjaZdarzenia(z.Rodzaj, z.Klucz, s.Lp);
        // A deleted resource loses its version but keeps its Lp. If number 3 was the last and is
        // deleted, the state returns Lp 3 with Id 0, and Synchronizuj with Kolejna numbering
        // creates the next one under number 4.
        if (s.Lp > 0 && dm_.UsunieteZdarzenie(z.Rodzaj, z.Klucz, s.Lp))
            s.Wersja = 0;
    } else {
        s.Wersja = dm_.WersjaZdarzenia(z.Rodzaj, z.Klucz, 0);
    }
    if (s.Wersja <= 0) {
        s.Wersja = 0;
        return s;
    }
    if (!dm_.ZDM.Active())
        dm_.ZDMOtworz();
    // With a sequence number the row of that number and version: the
    // Coverage keeps 0 for every version it had.
    const bool znaleziony =
        zLp ? dm_.ZDM.Locate("ORYG_TYP;ORYG_KLUCZ;ORYG_LP;WERSJA",
                             {Variant(z.Rodzaj), Variant(z.Klucz), Variant(s.Lp), Variant(s.Wersja)})
            : dm_.ZDM.Locate("ORYG_TYP;ORYG_KLUCZ;WERSJA", {Variant(z.Rodzaj), Variant(z.Klucz), Variant(s.Wersja)});
    auto pole = [&](const char* n) { return dm_.ZDM.FieldByName(n).AsString(); };
    // The deletion mark counts only for kinds that ask for it with Usuniety; a missing row is
    // treated like nothing recorded.
    if (!znaleziony || (!zLp && z.Usuniety && Trim(pole("USUNIETE")) == "U")) {
        s.Wersja = 0;
        return s;
    }
    s.Id = Liczba64(pole("ID_ZASOBU"));
    s.KluczWiersza = dm_.ZDM.FieldByName("KLUCZ").AsInteger();
    const Variant data = dm_.ZDM.FieldByName("DATA_WERSJI").Value();
    s.DataWersji = data.IsNull() ? 0 : data.AsDateTime();
    s.Profil = pole("PROFIL");
    s.Wyslano = pole("WYSLANO");
    s.DaneBase64 = pole("DANE");
    s.Dane = Odkoduj(s.DaneBase64);
    if (s.Id <= 0)
        s.Wersja = 0;
    return s;
}

void TobjWysylkaZdarzen::DodajMeta(JsonFhir& zasob, const StanZasobu& stan, const std::string& profil,
                                   const std::string& kod) const
{
    p1::DodajMeta(zasob, stan.Dane, kod, u_.Definicja(profil), stan.Id, u_);
}

StanZasobu TobjWysylkaZdarzen::Zapisz(const ZasobWysylki& z, int lp, const std::string& wyslano)
{
    // Reads the answer left in dm_, so this has to follow the successful call directly, before
    // another request replaces it.
    const OdpowiedzZasobu o = CzytajOdpowiedzZasobu(dm_.Odpowiedz);
    if (o.Id <= 0)
        throw Error("Niepoprawna odpowiedź z P1: identyfikator zasobu nie jest liczbą");
    const std::string id = std::to_string(o.Id);
    dm_.ZDMAppend(z.Zdarzenie.empty() ? id : z.Zdarzenie, z.Rodzaj, z.Klucz, lp, z.Typ, id, o.Wersja,
                  o.Aktualizacja);
    dm_.ZDM.FieldByName("PROFIL").SetAsString(o.Profil);
    dm_.ZDM.FieldByName("WYSLANO").SetAsString(wyslano);
    dm_.ZDM.FieldByName("DANE").SetAsString(dm_.OdpowiedzBase64);
    if (!z.Inne.empty())
        dm_.ZDM.FieldByName("INNE").SetAsString(z.Inne);
    dm_.ZDMZapisz();
    ZDMWyslano = true;
    StanZasobu s;
    s.Lp = lp;
    s.Wersja = o.Wersja;
    s.Id = o.Id;
    s.KluczWiersza = dm_.ZDM.FieldByName("KLUCZ").AsInteger();
    s.DataWersji = o.Aktualizacja;
    s.Profil = o.Profil;
    s.Wyslano = wyslano;
    s.Dane = dm_.Odpowiedz;
    s.DaneBase64 = dm_.OdpowiedzBase64;
    return s;
}

void TobjWysylkaZdarzen::DopiszReferencje(const std::string& typ, const StanZasobu& s)
{
    const std::string id = std::to_string(s.Id);
    const std::string wersja = std::to_string(s.Wersja);
    // Both lists grow together, so entries with the same index describe one resource. Encounter 12
    // in version 3 gives "Encounter;12;3" here, and below an address ending in
    // /fhir/Encounter/12/_history/3, then "@" and the stored Base64 answer.
    ReferencjePodpisuTarget.push_back(typ + ";" + id + ";" + wersja);
    ReferencjePodpisu.push_back(dm_.AdresUslugi() + "/fhir/" + typ + "/" + id + "/_history/" + wersja + "@" +
                                s.DaneBase64);
}

StanZasobu TobjWysylkaZdarzen::Synchronizuj(const ZasobWysylki& z,
                                           const std::function<JsonFhir(const StanZasobu&)>& buduj)
{
    StanZasobu s = Stan(z);
    const std::string tekst = buduj(s).dump();
    int lp = 0;
    // Kolejna moves the number on for updates as well: a Condition recorded under 2 that has
    // changed gets its new row under 3. With Brak it stays 0.
    if (z.Numeracja == NumeracjaZasobu::Kolejna)
        lp = s.Lp + 1;
    else if (z.Numeracja == NumeracjaZasobu::Ostatnia)
        lp = s.Lp;
    if (s.Id > 0) {
        // The comparison is with the JSON sent last, not with the platform's answer. Zapisz
        // returns the new version, which the signature entry below has to name; an unchanged
        // resource keeps its recorded one.
        if (ZasobZmieniony(s.Wyslano, tekst)) {
            if (!dm_.ZDMPut(z.Typ, std::to_string(s.Id), tekst))
                throw Error(dm_.Blad);
            s = Zapisz(z, lp, tekst);
        }
    } else {
        if (!dm_.ZDMPost(z.Typ, tekst))
            throw Error(dm_.Blad);
        s = Zapisz(z, lp, tekst);
    }
    DopiszReferencje(z.Typ, s);
    return s;
}

bool TobjWysylkaZdarzen::Usun(const ZasobWysylki& z)
{
    const StanZasobu s = Stan(z);
    if (s.Id <= 0)
        return false;
    // Checked before the platform is called, so without the hook the resource and its row stay as
    // they were.
    if (!UsunPodpis)
        FunkcjaNiedostepna("wycofanie podpisu zdarzenia medycznego");
    UsunPodpis();
    if (!dm_.ZDMDelete(z.Typ, std::to_string(s.Id)))
        throw Error(dm_.Blad);
    // The hook may have closed the list or moved its cursor, so the row is found again by its own
    // key.
    if (!dm_.ZDM.Active())
        dm_.ZDMOtworz();
    if (dm_.ZDM.Locate("KLUCZ", {Variant(s.KluczWiersza)})) {
        dm_.ZDM.Edit();
        dm_.ZDM.FieldByName("USUNIETE").SetAsString("U");
        dm_.ZDMZapisz();
    }
    ZDMWyslano = true;
    return true;
}

std::string TobjWysylkaZdarzen::ZasobRezerwacji() const
{
    if (glownyTyp_.empty())
        throw Error("Nie ustalono zdarzenia medycznego");
    // The "*" ends the key: event 1 and event 10 are two reservations.
    return "ZDARZENIE_MED." + glownyTyp_ + "." + dm_.GlownyKlucz + "*";
}

void TobjWysylkaZdarzen::RamkaWysylki(const std::function<void()>& praca, const std::function<void()>& zmianaStanu)
{
    if (Wysylka)
        throw Error("Trwa wysyłanie danych");
    const std::string zasob = ZasobRezerwacji();
    bool zarezerwowano = false;
    if (rezerwacja_.Polaczenie) {
        std::string powod;
        if (!ResourceAssign(*rezerwacja_.Polaczenie, rezerwacja_.Uzytkownik, rezerwacja_.IdPolaczenia,
                            {zasob + "=1"}, {}, &powod))
            throw Error(powod.empty() ? "Zasób " + zasob + " jest zarezerwowany przez inne połączenie" : powod);
        zarezerwowano = true;
    }
    // Created only after the reservation succeeded, so a refused send does not release what
    // another connection holds. The destructor swallows exceptions, because one escaping while an
    // error from praca unwinds would end the program. Wysylka is cleared before the callback,
    // which therefore sees the send as finished.
    struct Koniec {
        TobjWysylkaZdarzen& w;
        bool zarezerwowano;
        const std::string& zasob;
        const std::function<void()>& zmiana;
        ~Koniec()
        {
            w.Wysylka = false;
            if (zarezerwowano) {
                try {
                    ResourceRelease(*w.rezerwacja_.Polaczenie, w.rezerwacja_.Uzytkownik, w.rezerwacja_.IdPolaczenia,
                                    {zasob + "=1"});
                } catch (const std::exception&) {
                    // A lost connection takes its reservations with it.
                }
            }
            if (zmiana) {
                try {
                    zmiana();
                } catch (const std::exception&) {
                }
            }
        }
    } koniec{*this, zarezerwowano, zasob, zmianaStanu};
    // Set once koniec exists, so an exception from zmianaStanu or praca clears it again.
    Wysylka = true;
    if (zmianaStanu)
        zmianaStanu();
    praca();
}

std::string IdentyfikatorMiejscaPracy(const TP1_Firma& firma, const TP1_zaklad& zaklad)
{
    if (Trim(firma.Typ_swd()) != "PL")
        return firma.Id_podmiotu_root() + ".1#" + firma.Id_podmiotu_ext() + "-" + zaklad.Id_miejscepracy_VII();
    return zaklad.Id_miejscepracy_root() + "#" + zaklad.Id_miejscepracy_ext();
}

void TobjWysylkaZdarzen::UstawMiejscePracy(const P1Context& kontekst)
{
    // The unit was built from *Firma, so it goes before Firma is replaced.
    Zaklad.reset();
    Firma = std::make_unique<TP1_Firma>(kontekst, kontekst.OrgUnitOwner);
    Zaklad = std::make_unique<TP1_zaklad>(kontekst, *Firma, kontekst.OrgUnitKey);
    dm_.IdOrganizacjiPodrzednej = IdentyfikatorMiejscaPracy(*Firma, *Zaklad);
}

void TobjWysylkaZdarzen::PobierzPacjentaP1(const P1Context& kontekst, TQelClientDataSet& pacjenci,
                                           TQelClientDataSet* pamiec)
{
    PacjentP1.reset();
    PacjentP1 = std::make_unique<TP1_Pacjent>(kontekst, pacjenci, pamiec, nullptr);
    // Root 1.2 with extension 77 gives "1.2#77" here and "77^^^&1.2&ISO" for queries.
    edm_.FIdPacjenta = PacjentP1->Root() + "#" + PacjentP1->Extension();
    edm_.FIdPacjentaQuery = PacjentP1->Extension() + "^^^&" + PacjentP1->Root() + "&ISO";
    dm_.Pacjent = pacjenci.FieldByName("KLUCZ").AsInteger();
}

void TobjWysylkaZdarzen::PobierzLekarza(const P1Context& kontekst)
{
    LekarzPiel = std::make_unique<TP1_LekarzPiel>(kontekst);
    LekarzPiel->PobierzDane(0, "", true);
}

std::string TransformataP1(TdmDataBase& sesja)
{
    auto q = sesja.NewQuery();
    QuickExecSQL(*q, {"SELECT P1_TRANSFORMATA FROM SYSTEMU_DANE"}, "", {});
    const std::string xsl = q->IsEmpty() ? std::string() : q->FieldByName("P1_TRANSFORMATA").AsString();
    if (Trim(xsl).empty())
        throw Error(kBrakTransformatyP1);
    return xsl;
}

} // namespace qel::p1
