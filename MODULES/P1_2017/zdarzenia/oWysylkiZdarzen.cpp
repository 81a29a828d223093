/*
 * Checks a clinic visit, hospital stay or admission-room stay and sends it to P1 as one sequence
 * of resources. Each of the three event sends computes the time window from the procedures, raises
 * on missing data, fills ParametryWysylki and hands it to Wyslij. That sends the patient, then the
 * encounter, then what refers to the encounter's id, and signs last. Results are shared through
 * w_. The parameters only point at the caller's datasets, which must stay open until the send
 * returns.
 */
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

// The visit ends 15 minutes after admission unless a coded procedure, with 10 minutes added, ends
// later; an earlier procedure moves the start back within the same day. Admission 10:00 and a
// procedure from 09:50 to 10:20 give 09:50 to 10:30. The end may be at most 200 minutes after
// admission, here 13:20, so a procedure has to finish by 13:10.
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
    // A document date of 0 means none and is passed on unchanged. One on the admission day but
    // before its hour moves to a minute after: admission 08:00 and a date without a time give
    // 08:01. On the discharge day a time after discharge moves to 5 minutes before it, and a later
    // day raises. For an open stay the discharge rules do not apply.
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
    // Procedure times are checked only once the stay is closed. Koniec already contains the 10
    // minutes, so with discharge at 12:00 the last procedure has to end by 11:50; the 1e-9 absorbs
    // rounding in fractions of a day.
    if (wypisany) {
        if (przyjecie > o.Poczatek)
            throw Error("Data wykonania procedury wcześniejsza od daty przyjęcia");
        if (wypis < o.Koniec - 1e-9)
            throw Error("Data zakończenia procedury późniejsza od daty wypisu (minimum 10 minut przed wypisem");
    }
    // Unlike the visit and the admission room, a hospital stay without a coded procedure is
    // refused, discharged or not.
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
    // The window lasts at least 15 minutes: registration 10:00 and refusal 10:05 give an end of
    // 10:15. The checks below use this extended end, so a procedure finishing at 10:12 is
    // accepted.
    if (o.Poczatek + 15 * kMinuta > o.Koniec)
        o.Koniec = o.Poczatek + 15 * kMinuta;
    if (d > 0) {
        // Corrected like the document date of a hospital stay, but against the window's ends: with
        // the end at 10:15, a later time that day becomes 10:10.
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
    // The four keys together narrow the rows to one visit, and the inner join leaves out history
    // rows whose procedure is not in Procedury.
    cel.QuickExecSQL(std::vector<std::string>{
                         "SELECT H.Klucz, P.MKPM, P.Nazwa AS OpisProcedury, H.Data, H.Data_do, H.Utworzyl, H.Osoba, "
                         "H.Zaklad, H.DoKasy",
                         "FROM Historia H JOIN Procedury P ON P.Klucz = H.Procedura",
                         "WHERE H.Pacjent = ? AND H.Pobyt = ? AND H.Zaklad = ? AND H.Wizyta = ?", "ORDER BY H.Klucz"},
                     {}, {Variant(pacjent), Variant(pobyt), Variant(zaklad), Variant(wizyta)});
}

// Compares the highest key of a signature not marked deleted with the highest key of the other
// rows. Resources up to 125 with a signature at 120 are stale, with one at 130 current, and with
// none at all stale. The patient's own rows are included by patient key, whatever event they
// carry, so a changed patient also calls for a new signature.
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
    // RDB$DATABASE has exactly one row, so the query always answers and absent rows show as null;
    // with nothing recorded there is nothing to sign.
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

void TobjWysylkiZdarzen::Wyslij(const ParametryWysylki& p)
{
    const std::string& klucz = p.Dane.Klucz;
    // Cleared first, so the lists, the coverage and the ZDMWyslano tested below speak of this send
    // only.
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
    // The token is obtained before the first resource, so a failed authorisation stops the run
    // with none sent.
    if (!dm.GenerujTokenJWT())
        throw Error(dm.Blad);
    Status("Pobranie/zapis danych pacjenta ...");
    z.WyslijPacjenta();
    const StanZdarzenia& glowne = p.Dane.Rodzaj == "RPR" ? w_.Rpr : p.Dane.Rodzaj == "RSP" ? w_.Rsp : w_.Izp;
    // Taken before the encounter is sent, since afterwards a new event would look like a recorded
    // one. glowne is a reference, so sp below reads the id as it stands after WyslijEncounter.
    const bool nowe = glowne.IdZasobu <= 0;
    Status(p.Dane.Rodzaj == "RPR" ? "Zapis podstawowych danych wizyty ..." : "Zapis podstawowych danych pobytu ...");
    z.WyslijEncounter(p.Dane);
    const std::string sp = std::to_string(glowne.IdZasobu);
    z.WyslijProcedury(*p.Procedury, sp, nowe);
    z.WyslijRozpoznania(klucz, *p.Rozpoznania, nowe, p.Stwierdzajacy, p.DataRozpoznan, sp);
    TdmDataBase& sesja = kontekst_.SessionOrCurrent();
    if (p.Pomiary) {
        Status("Zapis danych pomiarowych ...");
        z.WyslijPomiary(klucz, *p.Pomiary, nowe, p.DataPomiarow, sp);
    }
    Status("Zapis uprawnień ...");
    z.WyslijUprawnienia(klucz, *p.Uprawnienia, p.DataDokumentu, p.Dane.WartoscPlatnika, p.Dane.SystemPlatnika, sp);
    // Services need a coverage from this send; Id_Coverage was set to 0 at the start, so one left
    // by an earlier event cannot count.
    if (w_.Id_Coverage > 0) {
        Status("Zapis świadczeń NFZ ...");
        TdmSystem* system = dm.System();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        // The provider outlives the services' dataset.
        std::unique_ptr<TQelSqlProvider, std::function<void(TQelSqlProvider*)>> provider(
            system->NewProvider(), [system](TQelSqlProvider* q) { system->FreeProvider(q); });
        TQelClientDataSet swiadczenia;
        swiadczenia.SetProvider(provider.get());
        OtworzSwiadczeniaZdarzenia(swiadczenia, p.Pacjent, p.Pobyt, p.Zaklad, p.Wizyta);
        z.WyslijSwiadczenia(klucz, swiadczenia, p.Dane.WartoscPlatnika, p.Dane.SystemPlatnika, p.DataRozliczenia,
                            p.DataRozliczenia, sp);
    }
    // Also after a signing that failed: nothing changed since, yet no
    // live signature covers what is current.
    if (p.Podpis && (w_.ZDMWyslano || PodpisNieaktualny(sesja, p.Pacjent, sp))) {
        Status("Podpisywanie wysłanych danych ...");
        // Teraz is called only here, so the signing time is taken after the resources have gone
        // out.
        z.PodpiszWyslaneDane(p.IdDokumentu, CzasPodpisu(p.Dane.Rodzaj, p.Teraz()), klucz, sp);
    }
}

void TobjWysylkiZdarzen::Platnik(TQelClientDataSet& zrodlo, DaneSpotkania& d) const
{
    if (Pole(zrodlo, "DOK_UBEZP_TYP_INSTYTUCJI") == "N") {
        d.SystemPlatnika = UstawieniaZasobowFhir::Urn(w_.Ustawienia().OidOddzialuNfz);
        d.WartoscPlatnika = Pole(zrodlo, "DOK_UBEZP_ODDZIAL_NFZ");
    }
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
    ParametryWysylki p;
    p.Dane.Rodzaj = "RPR";
    p.Dane.Klucz = Pole(wizyta, "ID_NFZ");
    p.Dane.Poczatek = okno.Poczatek;
    p.Dane.Koniec = okno.Koniec;
    p.Dane.KodSwiadczenia = Pole(wizyta, "KODSWIADCZMZ3");
    Platnik(wizyta, p.Dane);
    p.Dane.ZWiersza(wizyta);
    p.Procedury = &procedury;
    p.Rozpoznania = &wizyta;
    p.Stwierdzajacy = Klucz(wizyta, "PRZ_OSOBA");
    p.DataRozpoznan = przyjecie;
    // Kept in a local because p holds only a pointer; it lives until Wyslij returns.
    const PomiaryWizyty pomiary =
        WybierzPomiary(CzytajPomiaryWizyty(kontekst_.SessionOrCurrent(), Klucz(wizyta, "POBYT"),
                                           Klucz(wizyta, "ZAKLAD"), Klucz(wizyta, "WIZYTA")),
                       kontekst_.ParamsOrEmpty());
    p.Pomiary = &pomiary;
    p.DataPomiarow = przyjecie;
    p.Uprawnienia = &wizyta;
    p.DataDokumentu = okno.DataDokumentu;
    p.Pacjent = pacjent;
    p.Pobyt = Klucz(wizyta, "POBYT");
    p.Zaklad = Klucz(wizyta, "ZAKLAD");
    p.Wizyta = Klucz(wizyta, "WIZYTA");
    p.DataRozliczenia = przyjecie;
    p.IdDokumentu = "Dokument_" + p.Dane.Klucz;
    p.Teraz = teraz;
    Wyslij(p);
}

// The event is put together from three rows: the hospital movement gives the key, state and dates,
// the ward movement the diagnoses, doctor and service code, and the stay the payer and
// entitlements.
void TobjWysylkiZdarzen::WyslijPobytSzpitalny(TQelClientDataSet& ruch, TQelClientDataSet& oddzial,
                                              TQelClientDataSet& pobyt, TQelClientDataSet& procedury,
                                              std::int64_t pacjent, const std::function<TDateTime()>& teraz)
{
    if (ruch.IsEmpty() || oddzial.IsEmpty() || pobyt.IsEmpty())
        throw Error("Brak bieżącego pobytu szpitalnego");
    if (Pole(oddzial, "KODSWIADCZMZ3").empty())
        throw Error("Brak kodu świadczenia MZ");
    const bool wypisany = Pole(ruch, "STAN") == "Z";
    const TDateTime przyjecie = Data(ruch, "PRZ_DATA"), wypis = Data(ruch, "WYP_DATA");
    const OknoZdarzenia okno = OknoPobytuSzpitalnego(przyjecie, wypis, wypisany, Data(pobyt, "DOK_UBEZP_DATA_WYST"),
                                                     ProceduryOkna(procedury));
    if (Pole(oddzial, "OpisChZas1").empty())
        throw Error("Brak choroby zasadniczej");
    if (Klucz(oddzial, "LEKARZ") == 0)
        throw Error("Brak lekarza prowadzącego");
    ParametryWysylki p;
    p.Dane.Rodzaj = "RSP";
    p.Dane.Klucz = Pole(ruch, "POBYT");
    p.Dane.Poczatek = przyjecie;
    p.Dane.Koniec = wypis;
    p.Dane.KodSwiadczenia = Pole(oddzial, "KODSWIADCZMZ3");
    p.Dane.Stan = Pole(ruch, "STAN");
    p.Dane.TrybPrzyjecia = Pole(pobyt, "ZGL_TRYB");
    p.Dane.TrybWypisu = Pole(ruch, "WYP_TRYB");
    Platnik(pobyt, p.Dane);
    p.Dane.ZWiersza(pobyt);
    WczytajPobytSzpitalny(kontekst_.SessionOrCurrent(), Klucz(oddzial, "POBYT"), Klucz(oddzial, "ZAKLAD"),
                          Klucz(oddzial, "WIZYTA"), p.Dane);
    p.Procedury = &procedury;
    p.Rozpoznania = &oddzial;
    p.Stwierdzajacy = Klucz(oddzial, "LEKARZ");
    // A ward dataset without STAN takes the state of the whole stay. When the patient has left the
    // ward, the diagnoses get the ward's discharge date even while the hospital stay is still
    // open.
    const bool oddzialWypisany = oddzial.FindField("STAN") ? Pole(oddzial, "STAN") == "Z" : wypisany;
    p.DataRozpoznan = oddzialWypisany ? Data(oddzial, "WYP_DATA") : Data(oddzial, "PRZ_DATA");
    p.Uprawnienia = &pobyt;
    p.DataDokumentu = okno.DataDokumentu;
    p.Pacjent = pacjent;
    p.Pobyt = Klucz(oddzial, "POBYT");
    p.Zaklad = Klucz(oddzial, "ZAKLAD");
    p.Wizyta = Klucz(oddzial, "WIZYTA");
    p.DataRozliczenia = Data(oddzial, "WYP_DATA");
    p.IdDokumentu = "Dokument_" + Pole(pobyt, "KLUCZ");
    // A stay still open is sent but not signed.
    p.Podpis = wypisany;
    p.Teraz = teraz;
    Wyslij(p);
}

void TobjWysylkiZdarzen::WyslijIzbePrzyjec(TQelClientDataSet& pobyt, TQelClientDataSet& procedury,
                                           std::int64_t pacjent, const std::function<TDateTime()>& teraz)
{
    if (pobyt.IsEmpty())
        throw Error("Brak bieżącego pobytu w Izbie Przyjęć");
    const OknoZdarzenia okno = OknoIzbyPrzyjec(Data(pobyt, "ZGL_DATA"), Data(pobyt, "ODM_DATA"),
                                               Data(pobyt, "DOK_UBEZP_DATA_WYST"), ProceduryOkna(procedury));
    if (Pole(pobyt, "CHOROBAZAS1").empty())
        throw Error("Brak choroby zasadniczej");
    if (Klucz(pobyt, "ZGL_OSOBA") == 0)
        throw Error("Brak lekarza przyjmującego");
    ParametryWysylki p;
    p.Dane.Rodzaj = "IZP";
    p.Dane.Klucz = Pole(pobyt, "KLUCZ");
    p.Dane.Poczatek = okno.Poczatek;
    // This may be the end extended to 15 minutes, while OdmData below keeps the recorded refusal
    // time.
    p.Dane.Koniec = okno.Koniec;
    p.Dane.KodSwiadczenia = Pole(pobyt, "KODSWIADCZMZ3");
    Platnik(pobyt, p.Dane);
    p.Dane.ZWiersza(pobyt);
    p.Dane.ZglData = Data(pobyt, "ZGL_DATA");
    p.Dane.OdmData = Data(pobyt, "ODM_DATA");
    p.Procedury = &procedury;
    p.Rozpoznania = &pobyt;
    p.Stwierdzajacy = Klucz(pobyt, "ZGL_OSOBA");
    p.DataRozpoznan = Data(pobyt, "ODM_DATA");
    p.Uprawnienia = &pobyt;
    p.DataDokumentu = okno.DataDokumentu;
    p.Pacjent = pacjent;
    p.Pobyt = Klucz(pobyt, "KLUCZ");
    p.Zaklad = Klucz(pobyt, "ZAKLAD");
    p.Wizyta = 0;
    p.DataRozliczenia = Data(pobyt, "ODM_DATA");
    p.IdDokumentu = "Dokument_" + p.Dane.Klucz;
    p.Teraz = teraz;
    Wyslij(p);
}

void TobjWysylkiZdarzen::WyslijZbiorczo(TQelClientDataSet& lista, const std::string& naglowek,
                                        const std::string& wyslano, const std::function<void()>& wyslijWiersz,
                                        const std::function<void(const std::string&, bool)>& dopisz)
{
    dopisz(naglowek, false);
    dopisz("", false);
    w_.Przerwanie = false;
    // Przerwanie is tested between rows, so a stop lets the row in progress finish; clearing it
    // above keeps an old request from ending a new run.
    for (lista.First(); !w_.Przerwanie && !lista.Eof(); lista.Next()) {
        dopisz(Pole(lista, "NazwImie") + " -> ", false);
        try {
            wyslijWiersz();
            // Relies on the row's send having cleared ZDMWyslano at its start, as Wyslij does;
            // otherwise an unchanged row would report the previous row's changes.
            dopisz(w_.ZDMWyslano ? wyslano : kZdmBrakZmian, true);
        } catch (const ConnectionLostError&) {
            // A lost connection ends the whole run instead of becoming one row's result. This
            // handler has to stand before the std::exception one, which notes the error text and
            // goes on to the next row.
            throw;
        } catch (const std::exception& e) {
            dopisz(e.what(), true);
        }
    }
}

} // namespace qel::p1
