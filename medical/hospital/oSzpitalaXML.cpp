// The XML records of a hospital stay on the hospital visit object: the
// admission room's history, the ward's history, one doctor's order of the
// ward and one ward procedure, over the framework's XML tree.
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
#include "ZestawyMemo.h"
#include "oXML.h"
#include "EdytorMemo.h"

#include <memory>
#include <string>
#include <vector>

namespace qel {

namespace {

// A memo column as typed.

} // namespace

// Turns the finished tree into text under the root element named by korzen, keeps that text in the
// object's HistoriaChorobyXML field and returns the same string. The UtworzXML methods call it as
// their last step, so an exception while a record is being built stores nothing, and a later
// record replaces the text of an earlier one.
std::string TobjSzpitala::ZapiszXML(_xmlDoc* XMLDoc, const char* korzen, TQelXMLNode& root)
{
    const std::string tekst = TekstDokumentuXML(XMLDoc, korzen, root);
    FieldByName("HistoriaChorobyXML").SetAsString(tekst);
    return tekst;
}

// The head of the ward's records: the ward, the ward admission, both books,
// the ward doctor; the ward's history puts the hospital admission first.
void TobjSzpitala::GlowaOddzialuDoXML(TQelXMLNode& root, bool APrzyjecie)
{
    // The hospital movement module is dereferenced without a test, so it must exist before a
    // record with this head is built. The head reads the current rows of its datasets and moves
    // none of them.
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    TQelClientDataSet& ro = r.RuchOddzialowy;
    TQelClientDataSet& ksiega = r.NumeryRuchuSzpitalnego;
    TQelClientDataSet& zaklad = zaklady().Zaklady;
    // A fresh GUID is made at each call, so building the same record twice gives two texts that
    // differ at least in Id. Don't compare stored texts to find out whether the stay has changed.
    root.FieldByName("Id").SetAsString("{" + NewGuidNoBraces() + "}");
    // UtworzXMLOddzialu passes true. The records of a single order and a single procedure pass
    // false and carry no hospital admission fields at all, rather than blank ones.
    if (APrzyjecie) {
        TQelClientDataSet& pb = dmPobyty().Pobyty;
        root.FieldByName("izba-przyjec").SetAsString(TrimmedTextIfPresent(pb, "NAZWAZAKLADU"));
        root.FieldByName("tryb-przyjecia-do-szpitala")
            .SetAsString(SlownikXML("TrybZgloszenia2002", TrimmedTextIfPresent(pb, "ZGL_TRYB")));
        root.FieldByName("data-przyjecia-do-szpitala").SetAsDateTime(FieldDateIfPresent(r.DaneRuchuSzpitalnego, "PRZ_DATA"));
    }
    root.FieldByName("oddzial-szpitala").SetAsString(TrimmedTextIfPresent(zaklad, "NAZWA"));
    root.FieldByName("kod-VIII-oddzialu").SetAsString(TrimmedTextIfPresent(zaklad, "SYMBOL"));
    root.FieldByName("data-przyjecia-na-oddzial").SetAsDateTime(FieldDateIfPresent(ro, "PRZ_DATA"));
    // Both books have columns called ROK, NUMER and Ksiega, so the dataset alone tells them apart:
    // ksiega is the main book, ro the ward's. Swapping the two would still compile and run.
    root.FieldByName("rok-ksiegi-glownej").SetAsInteger(FieldIntIfPresent(ksiega, "ROK"));
    root.FieldByName("nr-w-ksiedze-glownej").SetAsInteger(FieldIntIfPresent(ksiega, "NUMER"));
    root.FieldByName("pelny-numer-ksiegi").SetAsString(TrimmedTextIfPresent(ksiega, "Ksiega"));
    root.FieldByName("rok-ksiegi-oddzialu").SetAsInteger(FieldIntIfPresent(ro, "ROK"));
    root.FieldByName("nr-w-ksiedze-oddzialu").SetAsInteger(FieldIntIfPresent(ro, "NUMER"));
    root.FieldByName("pelny-numer-oddzialu").SetAsString(TrimmedTextIfPresent(ro, "Ksiega"));
    // The ward doctor: the ward row's, else the one the ward screen chose.
    std::int64_t lekarz = FieldIntIfPresent(ro, "LEKARZ");
    // Zero or a negative key counts as no doctor. With LEKARZ 0 and LekarzOddzialu 15 the record
    // names person 15; with LEKARZ 7 the screen's choice is ignored.
    if (lekarz <= 0)
        lekarz = LekarzOddzialu;
    std::string nazwa, prawo;
    // Without a doctor from either source no query is run and both texts stay empty, but the two
    // fields below are still written.
    if (lekarz > 0) {
        nazwa = NazwaPodmiotuWZapytaniu(Zapytanie(), "P", lekarz);
        // SYMBOL may be null for a person, and the null is turned into an empty text before it
        // reaches Trim.
        const Variant symbol = Wartosc("SELECT SYMBOL FROM OSOBY WHERE KLUCZ = ?", {Variant(lekarz)});
        prawo = symbol.IsNull() ? std::string() : Trim(symbol.AsString());
    }
    root.FieldByName("lekarz-prowadzacy").SetAsString(nazwa);
    root.FieldByName("nr-prawa-wyk-zawodu-lekarza").SetAsString(prawo);
}

// Writes the attributes of the order on which AdmZlecenia.Zlecenia stands. It neither opens nor
// moves the dataset; PozycjeZleceniaDoXML calls it once per order, before adding the drug items.
void TobjSzpitala::NaglowekZleceniaLekarskiegoDoXML(TQelXMLNode& AZlecenie, TdmZlecenia& AdmZlecenia)
{
    TQelClientDataSet& z = AdmZlecenia.Zlecenia;
    AZlecenie.FieldByName("data").SetAsDateTime(FieldDateIfPresent(z, "DATA"));
    AZlecenie.FieldByName("wazne-do").SetAsDateTime(FieldDateIfPresent(z, "WYK_DATA"));
    AZlecenie.FieldByName("lekarz").SetAsString(NazwaPodmiotuWZapytaniu(Zapytanie(), "P", FieldIntIfPresent(z, "ZLC_OSOBA")));
    AZlecenie.FieldByName("dieta").SetAsString(SlownikXML("RodzajeDiet", TrimmedTextIfPresent(z, "DIETA")));
    AZlecenie.FieldByName("opis-diety").SetAsString(TrimmedTextIfPresent(z, "OPISDIETY"));
    AZlecenie.FieldByName("uwagi").SetAsMemo(FieldTextIfPresent(z, "UWAGI"));
    AudytDoXML(AZlecenie, z);
}

// Writes the drug item on which the items list stands. Moving the list is left to the loop in
// PozycjeZleceniaDoXML, so a Next in here would skip items.
void TobjSzpitala::Poz_zlec_lekowDoXML(TQelXMLNode& APoz_zlec_lekow, TdmZlecenia& AdmZlecenia)
{
    TQelClientDataSet& p = AdmZlecenia.Poz_zlec_lekow;
    APoz_zlec_lekow.FieldByName("nazwa").SetAsString(TrimmedTextIfPresent(p, "NAZWAIOPIS"));
    // The dose becomes 0 when there is no current row, no ILOSC column or a null value. The null
    // pointer stands for the first two cases, so it must be tested before IsNull.
    const DataSetField* dawka = Biezacy(p) ? FieldIfPresent(p, "ILOSC") : nullptr;
    APoz_zlec_lekow.FieldByName("dawka").SetAsFloat(dawka && !dawka->IsNull() ? dawka->AsFloat() : 0);
    APoz_zlec_lekow.FieldByName("JM").SetAsString(TrimmedTextIfPresent(p, "JM"));
    APoz_zlec_lekow.FieldByName("dawkowanie-opis").SetAsMemo(FieldTextIfPresent(p, "DAWKOWANIE"));
    APoz_zlec_lekow.FieldByName("pora-podania").SetAsString(SlownikXML("PoraPodaniaLeku", TrimmedTextIfPresent(p, "PORA_PODANIA")));
    // The hours: each code's text, the blank ones skipped.
    std::vector<std::string> godziny;
    // The blank test runs on the dictionary's text, not on the code, so a code whose text is blank
    // is dropped too and leaves no stray comma. Codes giving "8:00", a blank and "12:00" end up as
    // "8:00, 12:00", in the order of the column.
    for (const std::string& kod : SplitString(TrimmedTextIfPresent(p, "GODZ_PODANIA"), ";"))
        if (const std::string t = Trim(SlownikXML("GodzPodaniaLekow", kod)); !t.empty())
            godziny.push_back(t);
    APoz_zlec_lekow.FieldByName("godzina-podania").SetAsString(JoinStrings(godziny, ", "));
    APoz_zlec_lekow.FieldByName("droga-podania")
        .SetAsString(SlownikXML("DrogaPodaniaLeku", TrimmedTextIfPresent(p, "DROGA_PODANIA")));
    AudytDoXML(APoz_zlec_lekow, p);
}

// Adds one "Farmakoterapia" node built from the drug issue rows of the patient, stay, unit and
// visit. The rows are grouped by a single pass that compares neighbours, so rows of one HISTORIA
// must come together: 5, 5, 8 gives two administrations, while 5, 8, 5 would give three.
void TobjSzpitala::FarmakoterapiaDoXML(TQelXMLNode& ANode, std::int64_t APacjent, std::int64_t AWizyta,
                                       std::int64_t AZaklad, std::int64_t APobyt)
{
    // The rows are read in a local module, so opening them here does not replace a list held by
    // another one. The module and its dataset go away when the method returns.
    DokumentyProgramContext c;
    c.Params = kontekst_.Params;
    c.Variables = kontekst_.Variables;
    TdmDokumentyMagazynowe magazyn(system_, c);
    // The material type and the conditions below have to be set before PozycjaObrotuOtworz, which
    // reads the rows by them.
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
    // Without rows the method leaves before anything is created, so the record gets no
    // "Farmakoterapia" element rather than an empty one.
    if (!Biezacy(p))
        return;
    auto farmakoterapia = std::make_unique<TQelXMLNode>();
    std::unique_ptr<TQelXMLNode> podanie;
    std::int64_t historia = -1;
    // Hands the administration being filled to its parent. The move leaves podanie null, so a
    // second call does nothing and the next row has to create a new node before adding a drug.
    auto zamknij = [&] {
        if (podanie)
            farmakoterapia->AddNode("Podanie-lekow", std::move(podanie));
    };
    // One administration per history entry, its items inside it.
    for (p.First(); !p.Eof(); p.Next()) {
        // The test for a null podanie makes the first row open a group whatever its HISTORIA is,
        // even when it equals the starting value -1.
        if (const std::int64_t h = FieldIntIfPresent(p, "HISTORIA"); h != historia || !podanie) {
            zamknij();
            historia = h;
            podanie = std::make_unique<TQelXMLNode>();
            // Person and date are taken from the first row of the group; the later rows of the
            // same HISTORIA add just their drugs.
            podanie->FieldByName("Podane-przez").SetAsString(TrimmedTextIfPresent(p, "Osoba_historii"));
            podanie->FieldByName("Data").SetAsDateTime(FieldDateIfPresent(p, "Data_historii"));
        }
        // Ownership of the drug node passes to podanie at AddNode, so the fields and the audit
        // data must be written before that, and lek is null afterwards.
        auto lek = std::make_unique<TQelXMLNode>();
        lek->FieldByName("Nazwa").SetAsString(TrimmedTextIfPresent(p, "OpisPozycji"));
        const DataSetField* dawka = FieldIfPresent(p, "DAWKA");
        lek->FieldByName("Dawka").SetAsFloat(dawka && !dawka->IsNull() ? dawka->AsFloat() : 0);
        lek->FieldByName("JM").SetAsString(TrimmedTextIfPresent(p, "OpisJM"));
        lek->FieldByName("Postac").SetAsString(TrimmedTextIfPresent(p, "Postac"));
        AudytDoXML(*lek, p);
        podanie->AddNode("Podanie-leku", std::move(lek));
    }
    // The loop closes a group when the next one begins, so the last group is still open here.
    // Without this call the last administration would be lost.
    zamknij();
    ANode.AddNode("Farmakoterapia", std::move(farmakoterapia));
}

// The waiting-list attributes from the current-order module's order.
void TobjSzpitala::KolejkaDoXML(TQelXMLNode& root)
{
    TdmZlecenia* modul = dmZlecenieBiezace();
    // With no current-order module, or no order in it, the attributes are left out and the rest of
    // the record goes on. The admission room record calls this for an admission and for a
    // waiting-list entry, not for a refusal.
    if (!modul || !Biezacy(modul->Zlecenia))
        return;
    TQelClientDataSet& z = modul->Zlecenia;
    root.FieldByName("wpis-do-kolejki").SetAsDate(FieldDateIfPresent(z, "DATA"));
    root.FieldByName("wpis-w-kolejce-NFZ").SetAsString(TrimmedTextIfPresent(z, "W_KOLEJCE"));
    root.FieldByName("wpis-przypadek-NFZ").SetAsString(TrimmedTextIfPresent(z, "PRZYPADEK"));
    root.FieldByName("wpis-na-kiedy").SetAsDate(FieldDateIfPresent(z, "NA_KIEDY"));
    root.FieldByName("wpis-nr-kolejki").SetAsInteger(FieldIntIfPresent(z, "NR_KOLEJKI"));
    root.FieldByName("wpis-rozpoznanie").SetAsString(KodIOpisXML(TrimmedTextIfPresent(z, "CHOROBA"), TrimmedTextIfPresent(z, "OpisChoroby")));
    root.FieldByName("wpis-na-oddzial").SetAsString(TrimmedTextIfPresent(z, "ZLC_NAZWAZAKLADU"));
}

// Builds the admission room's record: the reporting data, then the decision that depends on the
// stay's kind, then patient, referral, diagnoses and examination, and last the lists of drugs,
// procedures, prescriptions, sick leaves, documents and referrals. ZapiszXML turns the tree into
// text, so whatever is to appear in the record must be added before it.
std::string TobjSzpitala::UtworzXMLIzbyPrzyjec(_xmlDoc* XMLDoc)
{
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    TQelClientDataSet& pb = dmPobyty().Pobyty;
    TQelClientDataSet& memo = dmPobyty().PobytyMemo;
    TQelClientDataSet& zaklad = zaklady().Zaklady;
    // The stay's key comes from the row that fills the record, so the lists added at the end
    // belong to the same stay as the header.
    const std::int64_t pobyt = FieldIntIfPresent(pb, "KLUCZ");
    const std::int64_t izba = IntOf("IzbaPrzyjec");
    TQelXMLNode root;
    root.FieldByName("Id").SetAsString("{" + NewGuidNoBraces() + "}");
    root.FieldByName("izba-przyjec").SetAsString(TrimmedTextIfPresent(zaklad, "NAZWA"));
    root.FieldByName("tryb-przyjecia").SetAsString(SlownikXML("TrybZgloszenia2002", TrimmedTextIfPresent(pb, "ZGL_TRYB")));
    root.FieldByName("data-przyjecia").SetAsDateTime(FieldDateIfPresent(pb, "ZGL_DATA"));
    root.FieldByName("przyjecie-art-62").SetAsString(SlownikXML("TakNie", TrimmedTextIfPresent(pb, "PRZYJECIE_62")));
    root.FieldByName("przyjmuje").SetAsString(TrimmedTextIfPresent(pb, "OsobyNazwImie"));
    root.FieldByName("nr-prawa-wyk-zawodu").SetAsString(TrimmedTextIfPresent(pb, "OSOBYSYMBOL"));
    // The decision by the stay's kind.
    const std::string rodzaj = TrimmedTextIfPresent(pb, "RODZAJ");
    // RODZAJ picks one of three branches: S, D or O. Any other value writes no "decyzja" and no
    // book numbers, yet the common parts after the branches are still added.
    if (rodzaj == "S") {
        TQelClientDataSet& d = r.DaneRuchuSzpitalnego;
        TQelClientDataSet& ksiega = r.NumeryRuchuSzpitalnego;
        root.FieldByName("decyzja").SetAsString("Przyjęcie do szpitala");
        root.FieldByName("decydent").SetAsString(NazwaPodmiotuWZapytaniu(Zapytanie(), "P", FieldIntIfPresent(d, "PRZ_OSOBA")));
        root.FieldByName("rok-ksiegi-glownej").SetAsInteger(FieldIntIfPresent(ksiega, "ROK"));
        root.FieldByName("nr-w-ksiedze-glownej").SetAsInteger(FieldIntIfPresent(ksiega, "NUMER"));
        root.FieldByName("pelny-numer-ksiegi").SetAsString(TrimmedTextIfPresent(ksiega, "Ksiega"));
        // The ward: the current ward row's, else the executing unit of the
        // stay's order to the hospital.
        std::int64_t oddzial = FieldIntIfPresent(r.RuchOddzialowy, "ZAKLAD");
        if (oddzial <= 0) {
            const Variant v = Wartosc("SELECT FIRST 1 WYK_ZAKLAD FROM ZLECENIA WHERE POBYT = ? AND TYP = 'I' ORDER BY "
                                      "KLUCZ",
                                      {Variant(pobyt)});
            oddzial = v.IsNull() ? 0 : v.AsInteger();
        }
        if (oddzial > 0) {
            // Zapytanie() is the query object that the look-ups of people's names use as well. It
            // is closed before use and again afterwards, and both columns must be read before
            // another look-up is run on it.
            TQelClientDataSet& q = Zapytanie();
            q.Close();
            q.QuickExecSQL("SELECT NAZWA, SYMBOL FROM ZAKLADY WHERE KLUCZ = ?", {}, {Variant(oddzial)});
            // A unit key without a row in ZAKLADY writes neither field; the record is still built.
            if (!q.IsEmpty()) {
                root.FieldByName("na-oddzial").SetAsString(TrimmedText(q, "NAZWA"));
                root.FieldByName("kod-VIII-oddzialu").SetAsString(TrimmedText(q, "SYMBOL"));
            }
            q.Close();
        }
        KolejkaDoXML(root);
    } else if (rodzaj == "D") {
        root.FieldByName("decyzja").SetAsString("Odmowa przyjęcia");
        root.FieldByName("rok-ksiegi-odmow").SetAsInteger(FieldIntIfPresent(pb, "ZGL_ROK"));
        root.FieldByName("nr-w-ksiedze-odmow").SetAsInteger(FieldIntIfPresent(pb, "ZGL_NUMER"));
        // Joined also when blank.
        const std::string mz = TrimmedTextIfPresent(pb, "KODSWIADCZMZ"), mz3 = TrimmedTextIfPresent(pb, "KODSWIADCZMZ3");
        // The code stays in front of its dictionary text, so code "5" with text "Opis" gives "5 :
        // Opis". The separator is a fixed part of the value.
        root.FieldByName("kod-MZ").SetAsString(mz + " : " + SlownikXML("KodSwiadczMZ", mz));
        root.FieldByName("kod-MZ3").SetAsString(mz3 + " : " + SlownikXML("KodSwiadczMZ3", mz3));
        root.FieldByName("powod-odmowy").SetAsMemo(PoleMemoXML(memo, "PowodOdmowy"));
    } else if (rodzaj == "O") {
        root.FieldByName("decyzja").SetAsString("Wpis do kolejki oczekujących");
        KolejkaDoXML(root);
    }
    // From here on the record is the same for all kinds of stay, so a refusal carries these parts
    // too.
    root.FieldByName("w-razie-potrzeby-zawiadomic").SetAsMemo(PoleMemoXML(memo, "Zawiadomic"));
    root.FieldByName("informacje-dodatkowe").SetAsMemo(FieldTextIfPresent(pb, "UWAGI"));
    AudytDoXML(root, pb);
    // The node named here is reached through a reference and stays owned by root. It is filled in
    // place, unlike the nodes built in a unique_ptr and handed over with AddNode.
    PacjentDoXML(root.NodeByName("pacjent"), EdytorMemoXML("MemoEditPacjent"), false);
    TQelXMLNode& skierowanie = root.NodeByName("skierowanie");
    skierowanie.FieldByName("podstawa-przyjecia")
        .SetAsString(SlownikXML("PodstawaSwiadczeniaDozodoru", TrimmedTextIfPresent(pb, "PODSTAWA")));
    skierowanie.FieldByName("skierowanie-z-dnia").SetAsDate(FieldDateIfPresent(pb, "SKR_DATA"));
    skierowanie.FieldByName("lekarz_kierujacy").SetAsString(TrimmedTextIfPresent(pb, "SKR_LEK_NI"));
    skierowanie.FieldByName("nr-prawa-wyk-zawodu").SetAsString(TrimmedTextIfPresent(pb, "SKR_LEK_NR"));
    TQelXMLNode& rozpoznanie = root.NodeByName("rozpoznanie");
    rozpoznanie.FieldByName("Choroba-ze-skierowania")
        .SetAsString(KodIOpisXML(TrimmedTextIfPresent(pb, "CHOROBASKR"), TrimmedTextIfPresent(pb, "OpisChSkr")));
    rozpoznanie.FieldByName("Rozpoznanie-ze-skierowania-opis").SetAsMemo(PoleMemoXML(memo, "RozpSkierowania"));
    rozpoznanie.FieldByName("Choroba-zasadnicza").SetAsString(KodIOpisXML(TrimmedTextIfPresent(pb, "CHOROBAZAS1"), TrimmedTextIfPresent(pb, "OpisChZas1")));
    rozpoznanie.FieldByName("Kod-V-Y").SetAsString(KodIOpisXML(TrimmedTextIfPresent(pb, "CHOROBAZAS2"), TrimmedTextIfPresent(pb, "OpisChZas2")));
    rozpoznanie.FieldByName("Kod-dodatkowy").SetAsString(KodIOpisXML(TrimmedTextIfPresent(pb, "CHOROBAZAS3"), TrimmedTextIfPresent(pb, "OpisChZas3")));
    // The digit is joined to both column names and to the field name, so "2" reads CHOROBAWSP2 and
    // OpisChWsp2 into "Choroba_wspolistniejaca-2". The joined strings are temporaries, but they
    // live until the end of the whole statement, which is why c_str() may be passed here.
    for (const char* k : {"1", "2", "3"})
        rozpoznanie.FieldByName(std::string("Choroba_wspolistniejaca-") + k)
            .SetAsString(KodIOpisXML(TrimmedTextIfPresent(pb, (std::string("CHOROBAWSP") + k).c_str()),
                                  TrimmedTextIfPresent(pb, (std::string("OpisChWsp") + k).c_str())));
    rozpoznanie.FieldByName("Rozpoznanie-opis").SetAsMemo(PoleMemoXML(memo, "RozpPrzyjecia"));
    TQelXMLNode& badanie = root.NodeByName("badanie-pacjenta");
    // The form's contents are added whether or not there is an examination entry; just the audit
    // data needs the module and a current row in it.
    badanie.AddFromMemo(EdytorMemoXML("MemoEditBadanie"));
    if (TdmHistoria* b = dmBadanie(); b && Biezacy(b->Historia))
        AudytDoXML(badanie, b->Historia);
    const std::int64_t pacjent = Pacjent();
    // The visit is given as 0 in this record, while the ward's record passes the WIZYTA of its
    // ward row to the same methods.
    FarmakoterapiaDoXML(root, pacjent, 0, Zaklad(), pobyt);
    ProceduryWizytyDoXML(root, pacjent, 0, izba, pobyt);
    ReceptyDoXML(root, pacjent, 0, izba, pobyt);
    ZwolnieniaDoXML(root, pacjent, 0, izba, pobyt);
    DokumentyDoXML(root, pacjent, izba, pobyt);
    SkierowaniaDoXML(root, pacjent, 0, izba, pobyt);
    return ZapiszXML(XMLDoc, "historia-choroby-w-izbie-przyjec", root);
}

// Gives the order modules created for a record the same parameters, formats and variables as this
// object. Both the ward's record and the single order's record build their module with it.
ZleceniaProgramContext TobjSzpitala::KontekstZlecenXML() const
{
    ZleceniaProgramContext c;
    c.Params = kontekst_.Params;
    c.Formats = kontekst_.Formats;
    c.Variables = kontekst_.Variables;
    return c;
}

// The module's current order as one "zlecenie-lekarskie" with a
// "pozycja-zlecenia" per drug item; nothing for an order without items.
void TobjSzpitala::ZlecenieLekarskieDoXML(TQelXMLNode& ANode, TdmZlecenia& AdmZlecenia)
{
    // Used for a record with a single order. It opens the items and goes to the first one, because
    // PozycjeZleceniaDoXML starts at the current item and does not rewind.
    if (!Biezacy(AdmZlecenia.Zlecenia))
        return;
    AdmZlecenia.Poz_zlec_lekowOtworz();
    AdmZlecenia.Poz_zlec_lekow.First();
    PozycjeZleceniaDoXML(ANode, AdmZlecenia);
}

// The current order with its drug items: the rows of the items list from
// its current one on that are the order's (none: no element); the list is
// left on the first row after them.
void TobjSzpitala::PozycjeZleceniaDoXML(TQelXMLNode& ANode, TdmZlecenia& AdmZlecenia)
{
    // Works as one step of a merge over two lists. With orders 3 and 7 and items of orders 3, 3,
    // 7, the first call takes two items and stops on the third, and the second call takes that one
    // and reaches the end. It depends on the items being in the same order as the orders.
    TQelClientDataSet& pozycje = AdmZlecenia.Poz_zlec_lekow;
    const std::int64_t klucz = FieldInt(AdmZlecenia.Zlecenia, "KLUCZ");
    // The list is tested for being open and not at its end before ZLECENIE is read, and the order
    // of these tests matters. The lambda holds the list by reference, so each call looks at the
    // row then current.
    auto wlasna = [&] { return pozycje.Active() && !pozycje.Eof() && FieldInt(pozycje, "ZLECENIE") == klucz; };
    if (!wlasna())
        return;
    // The order is put together apart from the tree and added at the end, so an exception on one
    // of its items leaves no half-written order in ANode.
    auto zlecenie = std::make_unique<TQelXMLNode>();
    NaglowekZleceniaLekarskiegoDoXML(*zlecenie, AdmZlecenia);
    for (; wlasna(); pozycje.Next()) {
        auto pozycja = std::make_unique<TQelXMLNode>();
        Poz_zlec_lekowDoXML(*pozycja, AdmZlecenia);
        zlecenie->AddNode("pozycja-zlecenia", std::move(pozycja));
    }
    ANode.AddNode("zlecenie-lekarskie", std::move(zlecenie));
}

// Loads the form set that an editor asks for. WpisyOddzialuDoXML hooks it to its own editor. It
// hands over the shared query, so don't load a set while rows of that query are still being read.
void TobjSzpitala::MemoEditOdczytZestawu(TQelMemoEditObject& Sender)
{
    OdczytZestawuMemo(Sender, 0, Zapytanie(), kontekst_.Params);
}

// The observations or nurse entries of the ward stay, one element each, read
// in a history module of their own with the unit's form set in an editor of
// their own; nothing without entries.
void TobjSzpitala::WpisyOddzialuDoXML(TQelXMLNode& ANode, bool APielegniarka)
{
    // One method serves both kinds of entry; APielegniarka picks the form set, the way the history
    // is opened, the fields and the element names. These choices must agree, or entries of one
    // kind would be written with the form of the other.
    TQelClientDataSet& ro = FdmRuchSzpitalny->RuchOddzialowy;
    const std::int64_t oddzial = IntOf("OddzialSzpitala");
    HistoriaContext kontekst;
    kontekst.Formats = kontekst_.Formats;
    kontekst.Params = kontekst_.Params;
    TdmHistoria historia(system_, kontekst);
    // The editor reads rekord, and rekord takes the DANE column of historia.Historia. Moving that
    // dataset in the loop below therefore changes what the editor has to offer for the entry.
    historia.PodlaczMemo();
    TQelMemoRecordDataSet rekord;
    rekord.Name = "WpisOddzialuMemo";
    rekord.SetDataField("DANE");
    rekord.SetDataSource(&historia.Historia);
    TQelMemoEditObject edytor;
    edytor.SetQelMemoRecordDataSet(&rekord);
    // Set before SetZestaw, so that the handler is already in place when the set is chosen.
    edytor.OnOdczytZestawu = [this](TQelMemoEditObject& e) { MemoEditOdczytZestawu(e); };
    // The editor lets go of its record on every path.
    struct Odlacz {
        TQelMemoEditObject& e;
        TQelMemoRecordDataSet& r;
        ~Odlacz()
        {
            // The guard is declared after the module, the record and the editor, and locals are
            // destroyed in reverse order, so all three still exist when it runs. The editor is
            // detached first, then the record from its dataset. This also covers the early return
            // and exceptions.
            e.SetQelMemoRecordDataSet(nullptr);
            r.SetDataSource(nullptr);
        }
    } odlacz{edytor, rekord};
    // The form set is a setting of the unit, with separate columns for nurses and for
    // observations. A null means no set and is passed on as an empty text.
    const Variant zestaw = Wartosc(APielegniarka ? "SELECT ZESTAWPIEL FROM ZAKLADY WHERE KLUCZ = ?"
                                                 : "SELECT ZESTAWOBS FROM ZAKLADY WHERE KLUCZ = ?",
                                   {Variant(Zaklad())});
    edytor.SetZestaw(zestaw.IsNull() ? std::string() : Trim(zestaw.AsString()));
    TQelOpenDataObject w;
    w.FieldByName("Pacjent").SetAsInteger(Pacjent());
    w.FieldByName("Pobyt").SetAsInteger(Pobyt());
    w.FieldByName("OddzialSzpitala").SetAsInteger(oddzial);
    w.FieldByName("Wizyta").SetAsInteger(FieldIntIfPresent(ro, "WIZYTA"));
    // Exactly one of the two opens runs, and each is preceded by its own pair of conditions. The
    // patient, stay, ward and visit set above apply to both.
    if (APielegniarka) {
        w.FieldByName("WarunkiPielegniarkiOddzialu").SetAsInteger(0);
        w.FieldByName("TylkoPielegniarkaBiezacegoOddzialu").SetAsBoolean(true);
        historia.PielegniarkeOtworz(w);
    } else {
        w.FieldByName("WarunkiObserwacjiOddzialu").SetAsInteger(0);
        w.FieldByName("TylkoObserwacjeBiezacegoOddzialu").SetAsBoolean(true);
        historia.ObserwacjeOtworz(w);
    }
    TQelClientDataSet& h = historia.Historia;
    // Without entries the method ends here and adds no element to the record.
    if (!Biezacy(h))
        return;
    TQelMemoRecordDataSet& memo = historia.HistoriaMemo;
    // Gives a number from the memo of the current entry, and 0 when the memo is closed, the field
    // is missing or its value is null. It reads the memo at the time of the call, so it must be
    // called while the loop stands on the right row.
    auto liczba = [&memo](const char* pole) {
        const DataSetField* f = memo.Active() ? memo.FindField(pole) : nullptr;
        return f && !f->IsNull() ? f->AsFloat() : 0.0;
    };
    auto wpisy = std::make_unique<TQelXMLNode>();
    for (h.First(); !h.Eof(); h.Next()) {
        auto wpis = std::make_unique<TQelXMLNode>();
        wpis->FieldByName("data").SetAsDateTime(FieldDateIfPresent(h, "DATA"));
        if (APielegniarka) {
            wpis->FieldByName("pielegniarka").SetAsString(TrimmedTextIfPresent(h, "OsobyNazwImie"));
            // The numbers are written also when 0.
            wpis->FieldByName("Cieplota-ciala").SetAsFloat(liczba("CieplotaCiala"));
            wpis->FieldByName("Tetno").SetAsFloat(liczba("Tetno"));
            // The pressure as the list shows it, from its two memo values.
            wpis->FieldByName("Cisnienie").SetAsString(TrimmedTextIfPresent(h, "Cisnienie"));
            wpis->FieldByName("Ciezar-ciala").SetAsFloat(liczba("CiezarCiala"));
            wpis->FieldByName("dieta").SetAsString(SlownikXML("RodzajeDiet", PoleMemoXML(memo, "Dieta")));
            wpis->FieldByName("opis-diety").SetAsString(PoleMemoXML(memo, "OpisDiety"));
            wpis->FieldByName("Stolec").SetAsString(PoleMemoXML(memo, "Stolec"));
            wpis->FieldByName("tresc-obserwacji-dzialania").SetAsMemo(FieldTextIfPresent(h, "UWAGI"));
        } else {
            wpis->FieldByName("lekarz").SetAsString(TrimmedTextIfPresent(h, "OsobyNazwImie"));
            wpis->FieldByName("tresc-obserwacji").SetAsMemo(FieldTextIfPresent(h, "UWAGI"));
        }
        // The form's own fields follow the fixed ones and come from the same row, so this has to
        // stay before Next moves the history on.
        wpis->AddFromMemo(&edytor);
        AudytDoXML(*wpis, h);
        wpisy->AddNode(APielegniarka ? "Obserwacja-dzialanie" : "Obserwacja", std::move(wpis));
    }
    ANode.AddNode(APielegniarka ? "Obserwacje-i-dzialania-pielegniarki" : "Wykonane-obserwacje", std::move(wpisy));
}

// The ward row's statistical card; the death only for a discharge by death.
void TobjSzpitala::KartaStatystycznaDoXML(TQelXMLNode& ANode)
{
    TQelClientDataSet& ro = FdmRuchSzpitalny->RuchOddzialowy;
    TQelClientDataSet& memo = FdmRuchSzpitalny->RuchOddzialowyMemo;
    // Reads a code column and its description column from the ward row and joins them with
    // KodIOpisXML, as the admission room's record does for its diagnoses.
    auto kod = [&ro](const std::string& pole, const std::string& opis) {
        return KodIOpisXML(TrimmedTextIfPresent(ro, pole.c_str()), TrimmedTextIfPresent(ro, opis.c_str()));
    };
    TQelXMLNode& k = ANode.NodeByName("karta-statystyczna");
    k.FieldByName("Choroba-zasadnicza").SetAsString(kod("CHOROBAZAS1", "OpisChZas1"));
    k.FieldByName("Kod-V-Y").SetAsString(kod("CHOROBAZAS2", "OpisChZas2"));
    k.FieldByName("Kod-dodatkowy").SetAsString(kod("CHOROBAZAS3", "OpisChZas3"));
    // The loop variable is a std::string, so the plus joins text. For "3" it reads CHOROBAWSP3
    // with OpisChWsp3.
    for (const std::string n : {"1", "2", "3"})
        k.FieldByName("Choroba_wspolistniejaca-" + n).SetAsString(kod("CHOROBAWSP" + n, "OpisChWsp" + n));
    k.FieldByName("Rozpoznanie-opis").SetAsMemo(PoleMemoXML(memo, "RozpoznanieWypisowe"));
    for (const std::string n : {"1", "2", "3", "4", "5"})
        k.FieldByName("procedura-" + n).SetAsString(kod("PROCEDURY" + n, "OpisProc" + n));
    // The discharge mode is compared as trimmed text. With any other mode, or none, the card ends
    // here and has no death fields, not even blank ones.
    if (TrimmedTextIfPresent(ro, "WYP_TRYB") != "9")
        return;
    // The date of death comes from the patient's row; the causes come from the ward row, and the
    // time of death and the autopsy from its memo.
    k.FieldByName("data-zgonu").SetAsDateTime(FieldDateIfPresent(dmPacjenci().Pacjenci, "DATAZGONU"));
    k.FieldByName("termin-zgonu").SetAsString(SlownikXML("TerminZgonu", PoleMemoXML(memo, "TerminZgonu")));
    k.FieldByName("autopsja").SetAsString(SlownikXML("TakNie", PoleMemoXML(memo, "Autopsja")));
    k.FieldByName("bezposrednia-przyczyna-zgonu").SetAsString(kod("PRZZGONU1", "OpisPRZZGONU1"));
    k.FieldByName("wtorna-przyczyna-zgonu").SetAsString(kod("PRZZGONU2", "OpisPRZZGONU2"));
    k.FieldByName("wyjsciowa-przyczyna-zgonu").SetAsString(kod("PRZZGONU3", "OpisPRZZGONU3"));
    k.FieldByName("przyczyna-zgonu-po-sekcji").SetAsString(kod("PRZZGONUSEK", "OpisPRZZGONUSEK"));
}

// Builds the ward's record: head, discharge, passes, patient, examination, entries of doctors and
// nurses, orders with drugs, the lists of the visit, the information card and the statistical
// card. It writes about the current ward row, so that row must not be moved while the record is
// being built.
std::string TobjSzpitala::UtworzXMLOddzialu(_xmlDoc* XMLDoc)
{
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    TQelClientDataSet& ro = r.RuchOddzialowy;
    TQelClientDataSet& d = r.DaneRuchuSzpitalnego;
    TQelClientDataSet& roMemo = r.RuchOddzialowyMemo;
    const std::int64_t pacjent = Pacjent();
    const std::int64_t pobyt = Pobyt();
    // The visit of the ward row narrows the passes and the lists further down to this ward stay.
    // DokumentyDoXML takes no visit and gets just the patient, ward and stay.
    const std::int64_t wizyta = FieldIntIfPresent(ro, "WIZYTA");
    const std::int64_t oddzial = IntOf("OddzialSzpitala");
    // The rows' look-ups of people run with their statements kept prepared
    // while the record is built, freed on every path.
    struct Przygotowane {
        TobjSzpitala& o;
        // Runs on the normal return as well as on an exception, so the statements don't remain
        // prepared after the record.
        ~Przygotowane() { o.ZapytaniaPrzygotowane(false); }
    } przygotowane{*this};
    // Called after the guard exists, so an exception thrown part way through the preparation is
    // followed by the release too.
    ZapytaniaPrzygotowane(true);
    TQelXMLNode root;
    GlowaOddzialuDoXML(root, true);
    root.FieldByName("data-wypisu").SetAsDateTime(FieldDateIfPresent(d, "WYP_DATA"));
    const std::string trybWypisu = TrimmedTextIfPresent(ro, "WYP_TRYB");
    root.FieldByName("tryb-wypisu").SetAsString(SlownikXML("TrybWypisuMz2002Oddzial", trybWypisu));
    root.FieldByName("swiadczenie").SetAsString(SlownikXML("TypySwiadczen", TrimmedTextIfPresent(ro, "WYP_SWIADCZ")));
    root.FieldByName("swiadczenie-NFZ").SetAsString(SlownikXML("TypyGlSwiadczenOddzialu", TrimmedTextIfPresent(ro, "GL_SWIADCZENIE")));
    // Both transport fields hang on this one code; for another additional service neither is
    // written.
    if (TrimmedTextIfPresent(ro, "DOD_SWIADCZENIE") == "4.23") {
        root.FieldByName("swiadczenie-dodatkowe").SetAsString("Transport pacjenta");
        root.FieldByName("cel-transportu").SetAsString(SlownikXML("TransportCel", TrimmedTextIfPresent(ro, "TRANSPORT_CEL")));
    }
    root.FieldByName("swiadczenie-MZ").SetAsString(SlownikXML("KodSwiadczMZ", TrimmedTextIfPresent(ro, "KODSWIADCZMZ")));
    root.FieldByName("swiadczenie-MZ3").SetAsString(SlownikXML("KodSwiadczMZ3", TrimmedTextIfPresent(ro, "KODSWIADCZMZ3")));
    // The effects of the treatment belong to the ward the hospital discharge
    // was made from.
    if (const std::string trybSzpitala = TrimmedTextIfPresent(d, "WYP_TRYB"); !trybSzpitala.empty() && trybSzpitala == trybWypisu) {
        // Reached when the hospital's discharge mode is filled in and equals the ward's. Two blank
        // modes are equal as well, which is why the empty text is ruled out first: a patient not
        // yet discharged gets none of these three fields.
        root.FieldByName("efekty-leczenia")
            .SetAsString(SlownikXML("EfektyLeczenia", PoleMemoXML(r.DaneRuchuSzpitalnegoMemo, "EfektyLeczenia")));
        root.FieldByName("tryb-hospitalizacji").SetAsString(SlownikXML("TrybHospitalizacjiNFZ", TrimmedTextIfPresent(d, "TRYB")));
        root.FieldByName("charakter-hospitalizacji")
            .SetAsString(SlownikXML("CharakterHospitalizacjiNFZ", TrimmedTextIfPresent(d, "CHARAKTER")));
    }
    AudytDoXML(root, ro);
    // The passes, read on their own so the screen's list keeps its place.
    {
        // The shared query stays open through the loop, so nothing inside may run another
        // statement on it. The loop reads its columns alone, and the query is closed before the
        // patient's data are added.
        TQelClientDataSet& q = Zapytanie();
        q.Close();
        q.QuickExecSQL("SELECT DATA_OD, DATA_DO, DO_KIEDY FROM PRZEPUSTKIODDZIALU WHERE POBYT = ? AND ZAKLAD = ? AND "
                       "WIZYTA = ? ORDER BY DATA_OD, KLUCZ",
                       {}, {Variant(pobyt), Variant(FieldIntIfPresent(ro, "ZAKLAD")), Variant(wizyta)});
        // A stay without passes gets no "Przepustki" element.
        if (!q.IsEmpty()) {
            auto przepustki = std::make_unique<TQelXMLNode>();
            std::int64_t lp = 0;
            for (q.First(); !q.Eof(); q.Next()) {
                auto p = std::make_unique<TQelXMLNode>();
                // The number is counted here, starting from 1 in the order of the query, and is
                // not a stored value.
                p->FieldByName("Lp").SetAsInteger(++lp);
                p->FieldByName("Wyjscie").SetAsDateTime(FieldDateIfPresent(q, "DATA_OD"));
                // A zero date means that no return has been recorded. A pass then shows the
                // planned return from DO_KIEDY in its place, so an entry has one of the two fields
                // and never both.
                if (const TDateTime powrot = FieldDateIfPresent(q, "DATA_DO"); powrot != 0)
                    p->FieldByName("Powrot").SetAsDateTime(powrot);
                else
                    p->FieldByName("Planowany-powrot").SetAsDateTime(FieldDateIfPresent(q, "DO_KIEDY"));
                przepustki->AddNode("Przepustka", std::move(p));
            }
            root.AddNode("Przepustki", std::move(przepustki));
        }
        q.Close();
    }
    PacjentDoXML(root.NodeByName("pacjent"), EdytorMemoXML("MemoEditPacjent"), false);
    TQelXMLNode& badanie = root.NodeByName("badanie-pacjenta");
    badanie.AddFromMemo(EdytorMemoXML("MemoEditBadanie"));
    if (TdmHistoria* b = dmBadanie(); b && Biezacy(b->Historia))
        AudytDoXML(badanie, b->Historia);
    // Doctors' observations come first and the nurses' entries second, each call with its own
    // module and editor.
    WpisyOddzialuDoXML(root, false);
    WpisyOddzialuDoXML(root, true);
    // The doctor's orders of the stay on this ward that have drug items, all
    // read at once with their items, which follow them in the same order.
    {
        TdmZlecenia zlecenia(system_, KontekstZlecenXML());
        zlecenia.ZleceniaLekarskieZLekamiOtworz(pobyt, Zaklad());
        if (Biezacy(zlecenia.Zlecenia)) {
            // The list node is asked for only once an order has been found, so a stay without such
            // orders does not create it here.
            TQelXMLNode& wykaz = root.NodeByName("zlecenia-lekarskie");
            // The items are rewound once, before the first order, and then just move forward as
            // PozycjeZleceniaDoXML uses them up. Rewinding inside the loop would put the list back
            // on the first order's items, and later orders would find none of their own.
            zlecenia.Poz_zlec_lekow.First();
            for (zlecenia.Zlecenia.First(); !zlecenia.Zlecenia.Eof(); zlecenia.Zlecenia.Next())
                PozycjeZleceniaDoXML(wykaz, zlecenia);
        }
    }
    FarmakoterapiaDoXML(root, pacjent, wizyta, Zaklad(), pobyt);
    ProceduryWizytyDoXML(root, pacjent, wizyta, oddzial, pobyt);
    ReceptyDoXML(root, pacjent, wizyta, oddzial, pobyt);
    ZwolnieniaDoXML(root, pacjent, wizyta, oddzial, pobyt);
    DokumentyDoXML(root, pacjent, oddzial, pobyt);
    SkierowaniaDoXML(root, pacjent, wizyta, oddzial, pobyt);
    // The information card takes its four texts from the ward row's memo and its audit data from
    // the ward row itself, the same row that gives the root its audit data.
    TQelXMLNode& karta = root.NodeByName("karta-informacyjna");
    karta.FieldByName("Rozpoznanie").SetAsMemo(PoleMemoXML(roMemo, "Rozpoznanie"));
    karta.FieldByName("Wyniki-badan").SetAsMemo(PoleMemoXML(roMemo, "WynikiBadan"));
    karta.FieldByName("Leczenie").SetAsMemo(PoleMemoXML(roMemo, "Leczenie"));
    karta.FieldByName("Zalecenia").SetAsMemo(PoleMemoXML(roMemo, "Zalecenia"));
    AudytDoXML(karta, ro);
    KartaStatystycznaDoXML(root);
    return ZapiszXML(XMLDoc, "historia-choroby-oddzialu-szpitalnego", root);
}

// Builds a record with one order: the short ward head, the patient without an editor form, and the
// order with its drug items. When the order isn't found or has no items, the record is still
// stored and returned, with just the head and the patient.
std::string TobjSzpitala::UtworzXMLZleceniaLekarskiego(_xmlDoc* XMLDoc, std::int64_t AZlecenie)
{
    TQelXMLNode root;
    GlowaOddzialuDoXML(root, false);
    PacjentDoXML(root.NodeByName("pacjent"), nullptr, false);
    // The order read in a module of its own: the screen's orders stay where
    // they are.
    TdmZlecenia zlecenia(system_, KontekstZlecenXML());
    // The key has to be set before ZlecenieLekarskieDoXML, which looks for a current order in the
    // module and adds nothing without one.
    zlecenia.SetKluczZlecenia(AZlecenie);
    ZlecenieLekarskieDoXML(root, zlecenia);
    return ZapiszXML(XMLDoc, "historia-choroby-zlecenie-lekarskie", root);
}

// Builds a record with one procedure from the history, given by its key. The editor is passed
// through to ProceduraDoXML, while the patient's part is written without one.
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
    // The test for a current row comes first, so POBYT is compared only when there is a row. Both
    // checks stand before the tree is begun, so a refused procedure leaves the stored record text
    // as it was.
    if (!Biezacy(wykaz) || FieldIntIfPresent(wykaz, "POBYT") != Pobyt())
        throw Error("Brak procedury " + std::to_string(AProcedura) + " w historii pobytu");
    TQelXMLNode root;
    GlowaOddzialuDoXML(root, false);
    PacjentDoXML(root.NodeByName("pacjent"), nullptr, false);
    // ProceduraDoXML gets the row of the local history module, so the node has to be built while
    // that module is alive; root then takes the node over.
    root.AddNode("Procedura", ProceduraDoXML(wykaz, AMemoEditProcedura));
    return ZapiszXML(XMLDoc, "historia-choroby-procedura", root);
}

} // namespace qel
