#include "oWysylkiZdarzen.h"

#include "PolaZdarzen.h"
#include "QelErrors.h"
#include "QelFirebirdErrors.h"
#include "dDataBase.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZdarzMed.h"

#include <algorithm>
#include <cmath>

namespace qel::p1 {

namespace {

constexpr double kMinuta = kMinutaZdarzen;

bool TenSamDzien(TDateTime a, TDateTime b) { return std::floor(a) == std::floor(b); }

} // namespace

std::vector<ProceduraOkna> ProceduryOkna(TQelClientDataSet& pr)
{
    std::vector<ProceduraOkna> out;
    if (!pr.Active())
        return out;
    for (pr.First(); !pr.Eof(); pr.Next())
        out.push_back({Pole(pr, "MKPM"), Data(pr, "DATA"), Data(pr, "DATA_DO")});
    return out;
}

OknoZdarzenia OknoWizyty(TDateTime przyjecie, const std::vector<ProceduraOkna>& procedury)
{
    OknoZdarzenia o;
    o.Poczatek = przyjecie;
    o.Koniec = przyjecie + 15 * kMinuta;
    for (const ProceduraOkna& p : procedury) {
        if (p.Kod.empty())
            continue;
        o.Poczatek = std::min(o.Poczatek, p.Od);
        o.Koniec = std::max(o.Koniec, p.Do + 10 * kMinuta);
    }
    if (std::floor(o.Poczatek) < std::floor(przyjecie))
        throw Error("Data wykonania procedury wcześniejsza od daty wizyty");
    // A minute's fraction of rounding is not a later end.
    if (o.Koniec > przyjecie + 200 * kMinuta + 1e-9)
        throw Error("Data wykonania/zakończenia procedury późniejsza od końca wizyty");
    o.DataDokumentu = przyjecie;
    return o;
}

OknoZdarzenia OknoPobytuSzpitalnego(TDateTime przyjecie, TDateTime wypis, bool wypisany, TDateTime d,
                                    const std::vector<ProceduraOkna>& procedury)
{
    if (d > 0) {
        if (przyjecie > d && TenSamDzien(przyjecie, d))
            d = przyjecie + kMinuta;
        else if (wypisany && wypis < d && TenSamDzien(wypis, d))
            d = wypis - 5 * kMinuta;
        else if (wypisany && wypis < d)
            throw Error("Data dokumentu uprawnień późniejsza od daty wypisu");
    }
    OknoZdarzenia o{przyjecie, wypis, d};
    bool jest = false;
    for (const ProceduraOkna& p : procedury) {
        if (p.Kod.empty())
            continue;
        jest = true;
        o.Poczatek = std::min(o.Poczatek, p.Od);
        o.Koniec = std::max(o.Koniec, p.Do + 10 * kMinuta);
    }
    if (wypisany) {
        if (przyjecie > o.Poczatek)
            throw Error("Data wykonania procedury wcześniejsza od daty przyjęcia");
        if (wypis < o.Koniec - 1e-9)
            throw Error("Data zakończenia procedury późniejsza od daty wypisu (minimum 10 minut przed wypisem");
    }
    if (!jest)
        throw Error("Brak danych o procedurach");
    // The encounter's period is the stay's own.
    o.Poczatek = przyjecie;
    o.Koniec = wypis;
    return o;
}

OknoZdarzenia OknoIzbyPrzyjec(TDateTime zgloszenie, TDateTime odmowa, TDateTime d,
                              const std::vector<ProceduraOkna>& procedury)
{
    OknoZdarzenia o{zgloszenie, odmowa, 0};
    if (odmowa <= 0 || o.Koniec < o.Poczatek)
        throw Error("Brak daty odmowy/porady lub wcześniejsza od daty zgłoszenia");
    if (o.Poczatek + 15 * kMinuta > o.Koniec)
        o.Koniec = o.Poczatek + 15 * kMinuta;
    if (d > 0) {
        if (d < o.Poczatek && TenSamDzien(d, o.Poczatek))
            d = o.Poczatek + kMinuta;
        else if (d > o.Koniec && TenSamDzien(d, o.Koniec))
            d = o.Koniec - 5 * kMinuta;
        else if (d > o.Koniec)
            throw Error("Data dokumentu uprawnień późniejsza od daty odmowy/porady");
    }
    o.DataDokumentu = d;
    TDateTime od = o.Poczatek, doKiedy = o.Koniec;
    for (const ProceduraOkna& p : procedury) {
        if (p.Kod.empty())
            continue;
        od = std::min(od, p.Od);
        doKiedy = std::max(doKiedy, p.Do);
    }
    if (od < o.Poczatek)
        throw Error("Data wykonania procedury wcześniejsza od daty zgłoszenia");
    if (doKiedy > o.Koniec)
        throw Error("Data zakończenia procedury późniejsza od daty odmowy/porady");
    return o;
}

void OtworzProceduryZdarzenia(TQelClientDataSet& cel, std::int64_t pacjent, std::int64_t pobyt, std::int64_t zaklad,
                              std::int64_t wizyta)
{
    cel.QuickExecSQL(std::vector<std::string>{
                         "SELECT H.Klucz, P.MKPM, P.Nazwa AS OpisProcedury, H.Data, H.Data_do, H.Utworzyl, H.Osoba, "
                         "H.Zaklad, H.DoKasy",
                         "FROM Historia H JOIN Procedury P ON P.Klucz = H.Procedura",
                         "WHERE H.Pacjent = ? AND H.Pobyt = ? AND H.Zaklad = ? AND H.Wizyta = ?", "ORDER BY H.Klucz"},
                     {}, {Variant(pacjent), Variant(pobyt), Variant(zaklad), Variant(wizyta)});
}

bool PodpisNieaktualny(TdmDataBase& sesja, std::int64_t pacjent, const std::string& idSpotkania)
{
    auto q = sesja.NewQuery();
    QuickExecSQL(*q,
                 {"SELECT",
                  "  (SELECT MAX(Z.Klucz) FROM Zdarzenia_medyczne Z WHERE Z.Zdarzenie = :zd AND Z.Oryg_typ = 'PDP'",
                  "     AND Z.Usuniete IS NULL) AS PODPIS,",
                  "  (SELECT MAX(Z.Klucz) FROM Zdarzenia_medyczne Z WHERE Z.Oryg_typ <> 'PDP' AND",
                  "     (Z.Zdarzenie = :zd OR (Z.Oryg_typ = 'PAC' AND Z.Pacjent = :pac))) AS ZASOBY",
                  "FROM RDB$DATABASE"},
                 "", {Variant(idSpotkania), Variant(pacjent)});
    if (q->FieldByName("ZASOBY").IsNull())
        return false;
    return q->FieldByName("PODPIS").IsNull() ||
           q->FieldByName("PODPIS").AsInteger() < q->FieldByName("ZASOBY").AsInteger();
}

TobjWysylkiZdarzen::TobjWysylkiZdarzen(TobjWysylkaZdarzen& wysylka, const P1Context& kontekst)
    : w_(wysylka), kontekst_(kontekst)
{
}

void TobjWysylkiZdarzen::Status(const std::string& t) const
{
    if (UstawStatus)
        UstawStatus(t);
}

void TobjWysylkiZdarzen::WyslijPacjenta()
{
    TobjZasobyZdarzen z(w_, kontekst_);
    z.UstawStatus = UstawStatus;
    if (Pacjenci)
        z.Kontakt = KontaktPacjenta(*Pacjenci);
    Status("Pobranie/zapis danych pacjenta ...");
    z.WyslijPacjenta();
}

void TobjWysylkiZdarzen::WyslijWizyte(TQelClientDataSet& wizyta, TQelClientDataSet& procedury, std::int64_t pacjent,
                                      const std::function<TDateTime()>& teraz)
{
    if (wizyta.IsEmpty())
        throw Error("Brak bieżącej wizyty");
    // The checks come before anything is sent.
    if (Pole(wizyta, "OpisChZas1").empty())
        throw Error("Brak choroby zasadniczej");
    if (Pole(wizyta, "KODSWIADCZMZ3").empty())
        throw Error("Brak kodu świadczenia MZ");
    const TDateTime przyjecie = Data(wizyta, "PRZ_DATA");
    const OknoZdarzenia okno = OknoWizyty(przyjecie, ProceduryOkna(procedury));
    const std::string klucz = Pole(wizyta, "ID_NFZ");
    std::string wartoscPlatnika, systemPlatnika;
    if (Pole(wizyta, "DOK_UBEZP_TYP_INSTYTUCJI") == "N") {
        systemPlatnika = UstawieniaZasobowFhir::Urn(w_.Ustawienia().OidOddzialuNfz);
        wartoscPlatnika = Pole(wizyta, "DOK_UBEZP_ODDZIAL_NFZ");
    }
    w_.WyczyscListy();
    w_.Id_Coverage = 0;
    w_.ZDMWyslano = false;
    TobjZasobyZdarzen z(w_, kontekst_);
    z.UstawStatus = UstawStatus;
    z.Slowniki = Slowniki;
    if (Pacjenci)
        z.Kontakt = KontaktPacjenta(*Pacjenci);

    TdmZdarzMed& dm = w_.dmZdarzMed();
    Status("Pobieranie tokenu autoryzacyjnego ...");
    if (!dm.GenerujTokenJWT())
        throw Error(dm.Blad);
    Status("Pobranie/zapis danych pacjenta ...");
    z.WyslijPacjenta();
    const bool nowe = w_.Rpr.IdZasobu <= 0;
    Status("Zapis podstawowych danych wizyty ...");
    DaneSpotkania d;
    d.Rodzaj = "RPR";
    d.Klucz = klucz;
    d.Poczatek = okno.Poczatek;
    d.Koniec = okno.Koniec;
    d.SystemPlatnika = systemPlatnika;
    d.WartoscPlatnika = wartoscPlatnika;
    d.KodSwiadczenia = Pole(wizyta, "KODSWIADCZMZ3");
    d.ZWiersza(wizyta);
    z.WyslijEncounter(d);
    const std::string sp = std::to_string(w_.Rpr.IdZasobu);
    z.WyslijProcedury(procedury, sp, nowe);
    z.WyslijRozpoznania(klucz, wizyta, nowe, Klucz(wizyta, "PRZ_OSOBA"), przyjecie, sp);
    Status("Zapis danych pomiarowych ...");
    TdmDataBase& sesja = kontekst_.SessionOrCurrent();
    z.WyslijPomiary(klucz,
                    WybierzPomiary(CzytajPomiaryWizyty(sesja, Klucz(wizyta, "POBYT"), Klucz(wizyta, "ZAKLAD"),
                                                       Klucz(wizyta, "WIZYTA")),
                                   kontekst_.ParamsOrEmpty()),
                    nowe, przyjecie, sp);
    Status("Zapis uprawnień ...");
    z.WyslijUprawnienia(klucz, wizyta, okno.DataDokumentu, wartoscPlatnika, systemPlatnika, sp);
    if (w_.Id_Coverage > 0) {
        Status("Zapis świadczeń NFZ ...");
        TdmSystem* system = dm.System();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        // The provider outlives the services' dataset.
        std::unique_ptr<TQelSqlProvider, std::function<void(TQelSqlProvider*)>> provider(
            system->NewProvider(), [system](TQelSqlProvider* p) { system->FreeProvider(p); });
        TQelClientDataSet swiadczenia;
        swiadczenia.SetProvider(provider.get());
        OtworzSwiadczeniaZdarzenia(swiadczenia, pacjent, Klucz(wizyta, "POBYT"), Klucz(wizyta, "ZAKLAD"),
                                   Klucz(wizyta, "WIZYTA"));
        z.WyslijSwiadczenia(klucz, swiadczenia, wartoscPlatnika, systemPlatnika, przyjecie, przyjecie, sp);
    }
    // Also after a signing that failed: nothing changed since, yet no
    // live signature covers what is current.
    if (w_.ZDMWyslano || PodpisNieaktualny(sesja, pacjent, sp)) {
        Status("Podpisywanie wysłanych danych ...");
        z.PodpiszWyslaneDane("Dokument_" + klucz, CzasPodpisu("RPR", teraz()), klucz, sp);
    }
}

void TobjWysylkiZdarzen::WyslijZbiorczo(TQelClientDataSet& lista, const std::string& naglowek,
                                        const std::string& wyslano, const std::function<void()>& wyslijWiersz,
                                        const std::function<void(const std::string&, bool)>& dopisz)
{
    dopisz(naglowek, false);
    dopisz("", false);
    w_.Przerwanie = false;
    for (lista.First(); !w_.Przerwanie && !lista.Eof(); lista.Next()) {
        dopisz(Pole(lista, "NazwImie") + " -> ", false);
        try {
            wyslijWiersz();
            dopisz(w_.ZDMWyslano ? wyslano : kZdmBrakZmian, true);
        } catch (const ConnectionLostError&) {
            throw;
        } catch (const std::exception& e) {
            dopisz(e.what(), true);
        }
    }
}

} // namespace qel::p1
