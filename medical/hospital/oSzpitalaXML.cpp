// The XML records of a hospital stay on the hospital visit object: one
// doctor's order of the ward and one ward procedure, each with the ward's
// head and the patient, over the framework's XML tree.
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
