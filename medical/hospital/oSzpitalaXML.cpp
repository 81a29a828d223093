// The XML records of a hospital stay on the hospital visit object: the
// admission room's history, one doctor's order of the ward and one ward
// procedure, over the framework's XML tree.
#include "oSzpitala.h"

#include "PodmiotyNazwy.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dRuchSzpitalny.h"
#include "dZaklady.h"
#include "dZlecenia.h"
#include "dDokumentyMagazynowe.h"
#include "dPobyty.h"
#include "QelMemoDataSets.h"
#include "oXML.h"

#include <memory>
#include <string>
#include <vector>

namespace qel {

namespace {

TDateTime Czas(TQelClientDataSet& ds, const char* pole)
{
    return Biezacy(ds) ? FieldDateIfPresent(ds, pole) : 0;
}

std::string Tekst(TQelClientDataSet& ds, const char* pole)
{
    return Biezacy(ds) ? TrimmedTextIfPresent(ds, pole) : std::string();
}

// A memo column as typed.
std::string Pamiec(TQelClientDataSet& ds, const char* pole)
{
    return Biezacy(ds) ? FieldTextIfPresent(ds, pole) : std::string();
}

std::int64_t Liczba(TQelClientDataSet& ds, const char* pole)
{
    return Biezacy(ds) ? FieldIntIfPresent(ds, pole) : 0;
}

} // namespace

std::string TobjSzpitala::ZapiszXML(_xmlDoc* XMLDoc, const char* korzen, TQelXMLNode& root)
{
    const std::string tekst = TekstDokumentuXML(XMLDoc, korzen, root);
    FieldByName("HistoriaChorobyXML").SetAsString(tekst);
    return tekst;
}

// The head of the ward's records: the ward, the ward admission, both books,
// the ward doctor, then the patient.
void TobjSzpitala::GlowaOddzialuDoXML(TQelXMLNode& root)
{
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    TQelClientDataSet& ro = r.RuchOddzialowy;
    TQelClientDataSet& ksiega = r.NumeryRuchuSzpitalnego;
    TQelClientDataSet& zaklad = zaklady().Zaklady;
    root.FieldByName("Id").SetAsString("{" + NewGuidNoBraces() + "}");
    root.FieldByName("oddzial-szpitala").SetAsString(Tekst(zaklad, "NAZWA"));
    root.FieldByName("kod-VIII-oddzialu").SetAsString(Tekst(zaklad, "SYMBOL"));
    root.FieldByName("data-przyjecia-na-oddzial").SetAsDateTime(Czas(ro, "PRZ_DATA"));
    root.FieldByName("rok-ksiegi-glownej").SetAsInteger(Liczba(ksiega, "ROK"));
    root.FieldByName("nr-w-ksiedze-glownej").SetAsInteger(Liczba(ksiega, "NUMER"));
    root.FieldByName("pelny-numer-ksiegi").SetAsString(Tekst(ksiega, "Ksiega"));
    root.FieldByName("rok-ksiegi-oddzialu").SetAsInteger(Liczba(ro, "ROK"));
    root.FieldByName("nr-w-ksiedze-oddzialu").SetAsInteger(Liczba(ro, "NUMER"));
    root.FieldByName("pelny-numer-oddzialu").SetAsString(Tekst(ro, "Ksiega"));
    // The ward doctor: the ward row's, else the one the ward screen chose.
    std::int64_t lekarz = Liczba(ro, "LEKARZ");
    if (lekarz <= 0)
        lekarz = LekarzOddzialu;
    std::string nazwa, prawo;
    if (lekarz > 0) {
        nazwa = NazwaPodmiotuWZapytaniu(Zapytanie(), "P", lekarz);
        const Variant symbol = Wartosc("SELECT SYMBOL FROM OSOBY WHERE KLUCZ = ?", {Variant(lekarz)});
        prawo = symbol.IsNull() ? std::string() : Trim(symbol.AsString());
    }
    root.FieldByName("lekarz-prowadzacy").SetAsString(nazwa);
    root.FieldByName("nr-prawa-wyk-zawodu-lekarza").SetAsString(prawo);
    PacjentDoXML(root.NodeByName("pacjent"), nullptr, false);
}

void TobjSzpitala::NaglowekZleceniaLekarskiegoDoXML(TQelXMLNode& AZlecenie, TdmZlecenia& AdmZlecenia)
{
    TQelClientDataSet& z = AdmZlecenia.Zlecenia;
    AZlecenie.FieldByName("data").SetAsDateTime(Czas(z, "DATA"));
    AZlecenie.FieldByName("wazne-do").SetAsDateTime(Czas(z, "WYK_DATA"));
    AZlecenie.FieldByName("lekarz").SetAsString(NazwaPodmiotuWZapytaniu(Zapytanie(), "P", Liczba(z, "ZLC_OSOBA")));
    AZlecenie.FieldByName("dieta").SetAsString(SlownikXML("RodzajeDiet", Tekst(z, "DIETA")));
    AZlecenie.FieldByName("opis-diety").SetAsString(Tekst(z, "OPISDIETY"));
    AZlecenie.FieldByName("uwagi").SetAsMemo(Pamiec(z, "UWAGI"));
    AudytDoXML(AZlecenie, z);
}

void TobjSzpitala::Poz_zlec_lekowDoXML(TQelXMLNode& APoz_zlec_lekow, TdmZlecenia& AdmZlecenia)
{
    TQelClientDataSet& p = AdmZlecenia.Poz_zlec_lekow;
    APoz_zlec_lekow.FieldByName("nazwa").SetAsString(Tekst(p, "NAZWAIOPIS"));
    const DataSetField* dawka = Biezacy(p) ? FieldIfPresent(p, "ILOSC") : nullptr;
    APoz_zlec_lekow.FieldByName("dawka").SetAsFloat(dawka && !dawka->IsNull() ? dawka->AsFloat() : 0);
    APoz_zlec_lekow.FieldByName("JM").SetAsString(Tekst(p, "JM"));
    APoz_zlec_lekow.FieldByName("dawkowanie-opis").SetAsMemo(Pamiec(p, "DAWKOWANIE"));
    APoz_zlec_lekow.FieldByName("pora-podania").SetAsString(SlownikXML("PoraPodaniaLeku", Tekst(p, "PORA_PODANIA")));
    // The hours: each code's text, the blank ones skipped.
    std::vector<std::string> godziny;
    for (const std::string& kod : SplitString(Tekst(p, "GODZ_PODANIA"), ";"))
        if (const std::string t = Trim(SlownikXML("GodzPodaniaLekow", kod)); !t.empty())
            godziny.push_back(t);
    APoz_zlec_lekow.FieldByName("godzina-podania").SetAsString(JoinStrings(godziny, ", "));
    APoz_zlec_lekow.FieldByName("droga-podania")
        .SetAsString(SlownikXML("DrogaPodaniaLeku", Tekst(p, "DROGA_PODANIA")));
    AudytDoXML(APoz_zlec_lekow, p);
}

void TobjSzpitala::FarmakoterapiaDoXML(TQelXMLNode& ANode, std::int64_t APacjent, std::int64_t AWizyta,
                                       std::int64_t AZaklad, std::int64_t APobyt)
{
    DokumentyProgramContext c;
    c.Params = kontekst_.Params;
    c.Variables = kontekst_.Variables;
    TdmDokumentyMagazynowe magazyn(system_, c);
    magazyn.SetTypMaterialu("L");
    TQelOpenDataObject warunki;
    warunki.SetState("FARMAKOTERAPIA");
    warunki.FieldByName("PacjentFarmakoterapii").SetAsInteger(APacjent);
    warunki.FieldByName("PobytFarmakoterapii").SetAsInteger(APobyt);
    warunki.FieldByName("ZakladFarmakoterapii").SetAsInteger(AZaklad);
    warunki.FieldByName("WizytaFarmakoterapii").SetAsInteger(AWizyta);
    warunki.FieldByName("TylkoBiezacyZakladFarmakoterapii").SetAsBoolean(true);
    magazyn.PozycjaObrotuOtworz(warunki);
    TQelClientDataSet& p = magazyn.PozycjaObrotu;
    if (!Biezacy(p))
        return;
    auto farmakoterapia = std::make_unique<TQelXMLNode>();
    std::unique_ptr<TQelXMLNode> podanie;
    std::int64_t historia = -1;
    auto zamknij = [&] {
        if (podanie)
            farmakoterapia->AddNode("Podanie-lekow", std::move(podanie));
    };
    // One administration per history entry, its items inside it.
    for (p.First(); !p.Eof(); p.Next()) {
        if (const std::int64_t h = FieldIntIfPresent(p, "HISTORIA"); h != historia || !podanie) {
            zamknij();
            historia = h;
            podanie = std::make_unique<TQelXMLNode>();
            podanie->FieldByName("Podane-przez").SetAsString(Tekst(p, "Osoba_historii"));
            podanie->FieldByName("Data").SetAsDateTime(Czas(p, "Data_historii"));
        }
        auto lek = std::make_unique<TQelXMLNode>();
        lek->FieldByName("Nazwa").SetAsString(Tekst(p, "OpisPozycji"));
        const DataSetField* dawka = FieldIfPresent(p, "DAWKA");
        lek->FieldByName("Dawka").SetAsFloat(dawka && !dawka->IsNull() ? dawka->AsFloat() : 0);
        lek->FieldByName("JM").SetAsString(Tekst(p, "OpisJM"));
        lek->FieldByName("Postac").SetAsString(Tekst(p, "Postac"));
        AudytDoXML(*lek, p);
        podanie->AddNode("Podanie-leku", std::move(lek));
    }
    zamknij();
    ANode.AddNode("Farmakoterapia", std::move(farmakoterapia));
}

// The waiting-list attributes from the current-order module's order.
void TobjSzpitala::KolejkaDoXML(TQelXMLNode& root)
{
    TdmZlecenia* modul = dmZlecenieBiezace();
    if (!modul || !Biezacy(modul->Zlecenia))
        return;
    TQelClientDataSet& z = modul->Zlecenia;
    root.FieldByName("wpis-do-kolejki").SetAsDate(Czas(z, "DATA"));
    root.FieldByName("wpis-w-kolejce-NFZ").SetAsString(Tekst(z, "W_KOLEJCE"));
    root.FieldByName("wpis-przypadek-NFZ").SetAsString(Tekst(z, "PRZYPADEK"));
    root.FieldByName("wpis-na-kiedy").SetAsDate(Czas(z, "NA_KIEDY"));
    root.FieldByName("wpis-nr-kolejki").SetAsInteger(Liczba(z, "NR_KOLEJKI"));
    root.FieldByName("wpis-rozpoznanie").SetAsString(KodIOpisXML(Tekst(z, "CHOROBA"), Tekst(z, "OpisChoroby")));
    root.FieldByName("wpis-na-oddzial").SetAsString(Tekst(z, "ZLC_NAZWAZAKLADU"));
}

std::string TobjSzpitala::UtworzXMLIzbyPrzyjec(_xmlDoc* XMLDoc)
{
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    TQelClientDataSet& pb = dmPobyty().Pobyty;
    TQelClientDataSet& memo = dmPobyty().PobytyMemo;
    TQelClientDataSet& zaklad = zaklady().Zaklady;
    const std::int64_t pobyt = Liczba(pb, "KLUCZ");
    const std::int64_t izba = IntOf("IzbaPrzyjec");
    TQelXMLNode root;
    root.FieldByName("Id").SetAsString("{" + NewGuidNoBraces() + "}");
    root.FieldByName("izba-przyjec").SetAsString(Tekst(zaklad, "NAZWA"));
    root.FieldByName("tryb-przyjecia").SetAsString(SlownikXML("TrybZgloszenia2002", Tekst(pb, "ZGL_TRYB")));
    root.FieldByName("data-przyjecia").SetAsDateTime(Czas(pb, "ZGL_DATA"));
    root.FieldByName("przyjecie-art-62").SetAsString(SlownikXML("TakNie", Tekst(pb, "PRZYJECIE_62")));
    root.FieldByName("przyjmuje").SetAsString(Tekst(pb, "OsobyNazwImie"));
    root.FieldByName("nr-prawa-wyk-zawodu").SetAsString(Tekst(pb, "OSOBYSYMBOL"));
    // The decision by the stay's kind.
    const std::string rodzaj = Tekst(pb, "RODZAJ");
    if (rodzaj == "S") {
        TQelClientDataSet& d = r.DaneRuchuSzpitalnego;
        TQelClientDataSet& ksiega = r.NumeryRuchuSzpitalnego;
        root.FieldByName("decyzja").SetAsString("Przyjęcie do szpitala");
        root.FieldByName("decydent").SetAsString(NazwaPodmiotuWZapytaniu(Zapytanie(), "P", Liczba(d, "PRZ_OSOBA")));
        root.FieldByName("rok-ksiegi-glownej").SetAsInteger(Liczba(ksiega, "ROK"));
        root.FieldByName("nr-w-ksiedze-glownej").SetAsInteger(Liczba(ksiega, "NUMER"));
        root.FieldByName("pelny-numer-ksiegi").SetAsString(Tekst(ksiega, "Ksiega"));
        // The ward: the current ward row's, else the executing unit of the
        // stay's order to the hospital.
        std::int64_t oddzial = Liczba(r.RuchOddzialowy, "ZAKLAD");
        if (oddzial <= 0) {
            const Variant v = Wartosc("SELECT FIRST 1 WYK_ZAKLAD FROM ZLECENIA WHERE POBYT = ? AND TYP = 'I' ORDER BY "
                                      "KLUCZ",
                                      {Variant(pobyt)});
            oddzial = v.IsNull() ? 0 : v.AsInteger();
        }
        if (oddzial > 0) {
            TQelClientDataSet& q = Zapytanie();
            q.Close();
            q.QuickExecSQL("SELECT NAZWA, SYMBOL FROM ZAKLADY WHERE KLUCZ = ?", {}, {Variant(oddzial)});
            if (!q.IsEmpty()) {
                root.FieldByName("na-oddzial").SetAsString(TrimmedText(q, "NAZWA"));
                root.FieldByName("kod-VIII-oddzialu").SetAsString(TrimmedText(q, "SYMBOL"));
            }
            q.Close();
        }
        KolejkaDoXML(root);
    } else if (rodzaj == "D") {
        root.FieldByName("decyzja").SetAsString("Odmowa przyjęcia");
        root.FieldByName("rok-ksiegi-odmow").SetAsInteger(Liczba(pb, "ZGL_ROK"));
        root.FieldByName("nr-w-ksiedze-odmow").SetAsInteger(Liczba(pb, "ZGL_NUMER"));
        // Joined also when blank.
        const std::string mz = Tekst(pb, "KODSWIADCZMZ"), mz3 = Tekst(pb, "KODSWIADCZMZ3");
        root.FieldByName("kod-MZ").SetAsString(mz + " : " + SlownikXML("KodSwiadczMZ", mz));
        root.FieldByName("kod-MZ3").SetAsString(mz3 + " : " + SlownikXML("KodSwiadczMZ3", mz3));
        root.FieldByName("powod-odmowy").SetAsMemo(PoleMemoXML(memo, "PowodOdmowy"));
    } else if (rodzaj == "O") {
        root.FieldByName("decyzja").SetAsString("Wpis do kolejki oczekujących");
        KolejkaDoXML(root);
    }
    root.FieldByName("w-razie-potrzeby-zawiadomic").SetAsMemo(PoleMemoXML(memo, "Zawiadomic"));
    root.FieldByName("informacje-dodatkowe").SetAsMemo(Pamiec(pb, "UWAGI"));
    AudytDoXML(root, pb);
    PacjentDoXML(root.NodeByName("pacjent"), EdytorMemoXML("MemoEditPacjent"), false);
    TQelXMLNode& skierowanie = root.NodeByName("skierowanie");
    skierowanie.FieldByName("podstawa-przyjecia")
        .SetAsString(SlownikXML("PodstawaSwiadczeniaDozodoru", Tekst(pb, "PODSTAWA")));
    skierowanie.FieldByName("skierowanie-z-dnia").SetAsDate(Czas(pb, "SKR_DATA"));
    skierowanie.FieldByName("lekarz_kierujacy").SetAsString(Tekst(pb, "SKR_LEK_NI"));
    skierowanie.FieldByName("nr-prawa-wyk-zawodu").SetAsString(Tekst(pb, "SKR_LEK_NR"));
    TQelXMLNode& rozpoznanie = root.NodeByName("rozpoznanie");
    rozpoznanie.FieldByName("Choroba-ze-skierowania")
        .SetAsString(KodIOpisXML(Tekst(pb, "CHOROBASKR"), Tekst(pb, "OpisChSkr")));
    rozpoznanie.FieldByName("Rozpoznanie-ze-skierowania-opis").SetAsMemo(PoleMemoXML(memo, "RozpSkierowania"));
    rozpoznanie.FieldByName("Choroba-zasadnicza").SetAsString(KodIOpisXML(Tekst(pb, "CHOROBAZAS1"), Tekst(pb, "OpisChZas1")));
    rozpoznanie.FieldByName("Kod-V-Y").SetAsString(KodIOpisXML(Tekst(pb, "CHOROBAZAS2"), Tekst(pb, "OpisChZas2")));
    rozpoznanie.FieldByName("Kod-dodatkowy").SetAsString(KodIOpisXML(Tekst(pb, "CHOROBAZAS3"), Tekst(pb, "OpisChZas3")));
    for (const char* k : {"1", "2", "3"})
        rozpoznanie.FieldByName(std::string("Choroba_wspolistniejaca-") + k)
            .SetAsString(KodIOpisXML(Tekst(pb, (std::string("CHOROBAWSP") + k).c_str()),
                                  Tekst(pb, (std::string("OpisChWsp") + k).c_str())));
    rozpoznanie.FieldByName("Rozpoznanie-opis").SetAsMemo(PoleMemoXML(memo, "RozpPrzyjecia"));
    TQelXMLNode& badanie = root.NodeByName("badanie-pacjenta");
    badanie.AddFromMemo(EdytorMemoXML("MemoEditBadanie"));
    if (TdmHistoria* b = dmBadanie(); b && Biezacy(b->Historia))
        AudytDoXML(badanie, b->Historia);
    const std::int64_t pacjent = Pacjent();
    FarmakoterapiaDoXML(root, pacjent, 0, Zaklad(), pobyt);
    ProceduryWizytyDoXML(root, pacjent, 0, izba, pobyt);
    ReceptyDoXML(root, pacjent, 0, izba, pobyt);
    ZwolnieniaDoXML(root, pacjent, 0, izba, pobyt);
    DokumentyDoXML(root, pacjent, izba, pobyt);
    SkierowaniaDoXML(root, pacjent, 0, izba, pobyt);
    return ZapiszXML(XMLDoc, "historia-choroby-w-izbie-przyjec", root);
}

std::string TobjSzpitala::UtworzXMLZleceniaLekarskiego(_xmlDoc* XMLDoc, std::int64_t AZlecenie)
{
    TQelXMLNode root;
    GlowaOddzialuDoXML(root);
    // The order read in a module of its own: the screen's orders stay where
    // they are.
    ZleceniaProgramContext c;
    c.Params = kontekst_.Params;
    c.Formats = kontekst_.Formats;
    c.Variables = kontekst_.Variables;
    TdmZlecenia zlecenia(system_, c);
    zlecenia.SetKluczZlecenia(AZlecenie);
    if (Biezacy(zlecenia.Zlecenia)) {
        zlecenia.Poz_zlec_lekowOtworz();
        TQelClientDataSet& pozycje = zlecenia.Poz_zlec_lekow;
        if (!pozycje.IsEmpty()) {
            auto zlecenie = std::make_unique<TQelXMLNode>();
            NaglowekZleceniaLekarskiegoDoXML(*zlecenie, zlecenia);
            for (pozycje.First(); !pozycje.Eof(); pozycje.Next()) {
                auto pozycja = std::make_unique<TQelXMLNode>();
                Poz_zlec_lekowDoXML(*pozycja, zlecenia);
                zlecenie->AddNode("pozycja-zlecenia", std::move(pozycja));
            }
            root.AddNode("zlecenie-lekarskie", std::move(zlecenie));
        }
    }
    return ZapiszXML(XMLDoc, "historia-choroby-zlecenie-lekarskie", root);
}

std::string TobjSzpitala::UtworzXMLProceduryOddzialu(_xmlDoc* XMLDoc, std::int64_t AProcedura,
                                                    TQelMemoEditObject* AMemoEditProcedura)
{
    // The row as the history list shows it, read in a module of its own so
    // the screen's list keeps its place; a row of another stay is refused.
    HistoriaContext c;
    c.Formats = kontekst_.Formats;
    TdmHistoria historia(system_, c);
    historia.WykazHistoriiOtworzDlaKlucza(AProcedura);
    TQelClientDataSet& wykaz = historia.WykazHistorii;
    if (!Biezacy(wykaz) || FieldIntIfPresent(wykaz, "POBYT") != Pobyt())
        throw Error("Brak procedury " + std::to_string(AProcedura) + " w historii pobytu");
    TQelXMLNode root;
    GlowaOddzialuDoXML(root);
    root.AddNode("Procedura", ProceduraDoXML(wykaz, AMemoEditProcedura));
    return ZapiszXML(XMLDoc, "historia-choroby-procedura", root);
}

} // namespace qel
