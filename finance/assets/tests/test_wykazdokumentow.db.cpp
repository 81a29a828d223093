// The asset document lists on a database made by the updater's scripts: the
// document conditions (every value a parameter), the first asset of a
// document, the item rows per asset with a transfer listed for both its
// assets, the repeated column names, and orders limited to the statement's
// columns.
#include "dSrodki.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "SlownikiSrodkow.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace qel;

namespace {

// The data set is built around documents that lie just inside or just outside a condition.
// Documents 14 and 15 have no matching definition and must not show up in any list, so they act as
// a check in every case.
class WykazDokumentow : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // The dictionary texts are loaded before the module is made. The context passes only a
        // pointer to params_, so params_ must live longer than dm_.
        params_.SetParamText(SlownikiSrodkowTekst());
        SrodkiProgramContext c;
        c.Params = &params_;
        c.RokPrzetwarzany = 2026;
        c.MiesiacPrzetwarzany = 3;
        dm_ = std::make_unique<TdmSrodki>(*system_, c);
        // The module takes the document symbol from this function. The "/T" suffix exists nowhere
        // in the data, so "12/T" in a row proves that the description came through here.
        dm_->SymbolDokumentuSrodka = [](TQelFields& pola) { return Trim(pola.TextOf("NR_DOKUM")) + "/T"; };
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, IDENT) VALUES (1, 'Poradnia lekarza rodzinnego', 'POZ', "
             "'POZ-1')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, IDENT) VALUES (2, 'Pracownia RTG', 'RTG', 'RTG-1')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA, SWW) VALUES (60, 'S', 'Aparat EKG', '6', '669')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA) VALUES (61, 'S', 'Fotel', '8')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA) VALUES (62, 'S', 'Lampa', '8')");
        Exec("INSERT INTO KLASYFIKACJASRODKOW (GRUPA, KST, NAZWA) VALUES ('6', '669', "
             "'Pozostałe urządzenia techniczne')");
        // Assets 1, 4 and 5 share item 60, so lists have to tell them apart by record and not by
        // item. Asset 4 is in unit 1 and asset 5 in unit 2, which makes document 13 a transfer
        // between units.
        for (const auto& [klucz, indeks, zaklad] :
             {std::tuple{1, 60, 1}, std::tuple{2, 61, 1}, std::tuple{3, 62, 1}, std::tuple{4, 60, 1},
              std::tuple{5, 60, 2}})
            Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, STAN, ZAKLAD, ILOSC) VALUES "
                 "(?, ?, ?, '0', 'C', ?, 1)",
                 {Variant(klucz), Variant(indeks), Variant("E/" + std::to_string(klucz)), Variant(zaklad)});
        // Both definitions are for 2026. A document finds its definition by year, kind and
        // sub-kind: P with PT gives 1, and - with MT gives 2.
        Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) VALUES "
             "(1, 2026, 'T', 'P', 'PT', 'Przyjęcie środka trwałego')");
        Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) VALUES "
             "(2, 2026, 'T', '-', 'MT', 'Przeniesienie między jednostkami')");
        // 10: three items; 11 late on 31 March; 12 on 1 April in unit 2;
        // 13 a transfer from asset 4 to asset 5; 14 of a sub-kind without a
        // definition; 15 of a year without one.
        Dokument(10, "P", "PT", 2026, "12", "2026-03-10 09:00:00", 1);
        // Half an hour before midnight on the last day, to show that a period ending on 31 March
        // covers that whole day.
        Dokument(11, "P", "PT", 2026, "112", "2026-03-31 23:30:00", 1);
        // The first moment after that period, which must stay out of it.
        Dokument(12, "P", "PT", 2026, "120", "2026-04-01 00:00:00", 2);
        Dokument(13, "-", "MT", 2026, "5", "2026-03-15 12:00:00", 1);
        // Numbered 12 like document 10, so the case on the number would show it if the missing
        // definition did not exclude it.
        Dokument(14, "P", "XX", 2026, "12", "2026-03-12 00:00:00", 1);
        Dokument(15, "P", "PT", 2025, "12", "2025-03-12 00:00:00", 1);
        Pozycja(10, 1, "P", 1, 0, 60);
        Pozycja(10, 2, "P", 2, 0, 61);
        Pozycja(10, 3, "P", 3, 0, 62);
        Pozycja(11, 1, "P", 1, 0, 60);
        Pozycja(12, 1, "P", 5, 0, 60);
        // Asset 4 gives and asset 5 receives; this one item must come out as two rows in the item
        // list.
        Pozycja(13, 1, "-", 4, 5, 60);
        Pozycja(14, 1, "P", 1, 0, 60);
        Pozycja(15, 1, "P", 1, 0, 60);
        // Receipt and issue are equal, so the item as a whole nets to zero and only the split by
        // asset gives -500 and 500. The second plan has 400, so that mixed-up columns show. The
        // note is stored under a section heading, on a line with a leading dot that does not
        // appear in the Uwagi column.
        Exec("UPDATE POZYCJEDOKSRODKOW SET WPRZYCHOD = 500, WROZCHOD = 500, WPRZYCHOD1 = 400, WROZCHOD1 = 400, "
             "DANE = '[Uwagi.Uwagi]' || ASCII_CHAR(13) || ASCII_CHAR(10) || '.Do RTG' WHERE DOKUMENT = 13");
    }
    void TearDown() override
    {
        // The module was built on the fixture's system, so it is released before the base class
        // takes its part down.
        dm_.reset();
        RegisterDatabaseTest::TearDown();
    }
    // MIESIAC is fixed at 3 for every document, even for document 12, which is dated in April.
    void Dokument(int klucz, const char* typ, const char* podtyp, int rok, const char* numer, const char* data,
                  int zaklad)
    {
        Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, TYP_NALICZENIA, TYP_DOKUM, ROK, MIESIAC, NR_DOKUM, DATA_WYST, "
             "ZAKLAD, TYPSRODKOW) VALUES (?, ?, ?, ?, 3, ?, ?, ?, 'S')",
             {Variant(klucz), Variant(std::string(typ)), Variant(std::string(podtyp)), Variant(rok),
              Variant(std::string(numer)), Variant(std::string(data)), Variant(zaklad)});
    }
    // Here srodek is the asset record and goes to SRODEKWEWIDENCJI, while indeks is the item and
    // goes to the column SRODEK. A przeniesiony of 0 stands for no receiving asset.
    void Pozycja(int dokument, int pozycja, const char* typ, int srodek, int przeniesiony, int indeks)
    {
        Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, "
             "SRODEKPRZENIESIONY, ILOSC) VALUES (?, ?, ?, ?, ?, ?, 1)",
             {Variant(dokument), Variant(pozycja), Variant(std::string(typ)), Variant(indeks), Variant(srodek),
              Variant(przeniesiony)});
    }
    // Gives the keys in the order of the open list, each followed by a space, so a check covers
    // both the choice of rows and their order.
    std::string Dokumenty()
    {
        std::string wynik;
        TQelClientDataSet& d = dm_->WykazDokSrodkow;
        for (d.First(); !d.Eof(); d.Next())
            wynik += std::to_string(FieldInt(d, "KLUCZ")) + " ";
        return wynik;
    }
    TQelParamList params_;
    std::unique_ptr<TdmSrodki> dm_;
};

} // namespace

TEST_F(WykazDokumentow, DocumentConditionsAndTheFirstAsset)
{
    // The number is matched anywhere in the text: "12" finds 12, 112 and 120. Descending order by
    // number compares text too, so 5 comes first, then 120, 12 and 112, which gives documents 13,
    // 12, 10 and 11.
    struct Przypadek {
        const char* nazwa;
        std::function<void(TQelOpenDataObject&)> wypelnij;
        const char* dokumenty;
    } przypadki[] = {
        {"nothing: documents with a definition in their year", [](auto&) {}, "10 13 11 12 "},
        {"number 12", [](auto& o) { o.FieldByName("DokSrodkowNrDokum").SetAsString("12"); }, "10 11 12 "},
        {"1 to 31 March",
         [](auto& o) {
             o.FieldByName("OkresSrodkow").SetAsBoolean(true);
             o.FieldByName("DokSrodkowDataOd").SetAsDateTime(EncodeDate(2026, 3, 1));
             // The end is given as a bare day, yet document 11 at 23:30 is expected and document
             // 12 at midnight of the next day is not.
             o.FieldByName("DokSrodkowDataDo").SetAsDateTime(EncodeDate(2026, 3, 31));
         },
         "10 13 11 "},
        {"the kind", [](auto& o) { o.FieldByName("DokSrodkowTypNal").SetAsString("-"); }, "13 "},
        {"the definition", [](auto& o) { o.FieldByName("DokSrodkowDefinicja").SetAsInteger(1); }, "10 11 12 "},
        {"the unit", [](auto& o) { o.FieldByName("DokSrodkowZaklad").SetAsInteger(2); }, "12 "},
        {"year and month", [](auto& o) {
             o.FieldByName("DokSrodkowRok").SetAsInteger(2026);
             // Nothing is found although document 12 is dated 1 April: the month is compared with
             // MIESIAC, not with the date.
             o.FieldByName("DokSrodkowMiesiac").SetAsInteger(4);
         }, ""},
        {"equipment", [](auto& o) { o.FieldByName("DokWyposazenie").SetAsBoolean(true); }, ""},
        {"an order", [](auto& o) { o.FieldByName("DokSrodkowOrder").SetAsString("D.Nr_dokum DESC"); },
         "13 12 10 11 "},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        TQelOpenDataObject o;
        p.wypelnij(o);
        // The same module is opened again for each case, so a condition left over from the
        // previous opening would show as a wrong list.
        dm_->WykazDokSrodkowOtworz(o);
        EXPECT_EQ(Dokumenty(), p.dokumenty);
    }
    TQelOpenDataObject o;
    dm_->WykazDokSrodkowOtworz(o);
    std::string wiersze;
    TQelClientDataSet& d = dm_->WykazDokSrodkow;
    for (d.First(); !d.Eof(); d.Next())
        wiersze += d.FieldByName("OpisDokumentu").AsString() + "|" + d.FieldByName("Nr_inwent").AsString() + "|" +
                   d.FieldByName("NazwaSrodka").AsString() + "|" + std::to_string(FieldInt(d, "DEFINICJA")) + "|" +
                   d.FieldByName("ZK_NAZWA").AsString() + "\n";
    // Document 10 has three items, so it shows its first asset followed by ", ..."; documents with
    // one item show the plain number and name. The rows follow the document date, not the key.
    EXPECT_EQ(wiersze, "12/T|E/1, ...|Aparat EKG, ...|1|Poradnia lekarza rodzinnego\n"
                       "5/T|E/4|Aparat EKG|2|Poradnia lekarza rodzinnego\n"
                       "112/T|E/1|Aparat EKG|1|Poradnia lekarza rodzinnego\n"
                       "120/T|E/5|Aparat EKG|1|Pracownia RTG\n");
}

TEST_F(WykazDokumentow, ItemsPerAssetWithATransferForBothAssets)
{
    TQelOpenDataObject o;
    o.FieldByName("DokSrodkowTypNal").SetAsString("-");
    // Both rows come from the same document item, so only the asset key gives them a fixed order:
    // 4, then 5.
    o.FieldByName("DokSrodkowOrder").SetAsString("S.Klucz");
    dm_->WykazPozDokSrodkowOtworz(o);
    TQelClientDataSet& p = dm_->WykazPozDokSrodkow;
    std::string wiersze;
    for (p.First(); !p.Eof(); p.Next()) {
        // Column names that occur in several tables get a suffix: KLUCZ is the document, KLUCZ_1
        // the asset and KLUCZ_2 the item.
        for (const char* pole : {"KLUCZ", "POZYCJA", "KLUCZ_1", "KLUCZ_2", "TYP_NALICZENIA_1", "ZmianyIlosci"})
            wiersze += p.FieldByName(pole).AsString() + "|";
        for (const char* pole : {"WartoscPozycji", "WPrzychodPozycji", "WRozchodPozycji", "AmortyzacjaPozycji",
                                 "WartoscPozycji1", "WPrzychodPozycji1", "WRozchodPozycji1"})
            wiersze += FieldDecimal(p, pole).ToString() + "|";
        for (const char* pole : {"OpisDokumentu", "OpisTypu", "OpisPodTypu", "OpisRodzaju", "OpisKlasyfikacji",
                                 "Uwagi", "ZS_NAZWA", "ZK_NAZWA"})
            wiersze += p.FieldByName(pole).AsString() + "|";
        wiersze += "\n";
    }
    // The giving asset 4 has quantity -1 and value 0 - 500 = -500; the receiving asset 5 has 1 and
    // 500 - 0 = 500. The second plan follows with 400. ZS_NAZWA is the unit of the asset and
    // differs between the rows, while ZK_NAZWA is the unit of the document and is the same in
    // both.
    EXPECT_EQ(wiersze,
              "13|1|4|60|-|-1|-500.00|0.00|500.00|0.00|-400.00|0.00|400.00|5/T|Przeniesienie środka|Przeniesienie "
              "między jednostkami|Urządzenia techniczne|Pozostałe urządzenia techniczne|Do RTG|Poradnia lekarza "
              "rodzinnego|Poradnia lekarza rodzinnego|\n"
              "13|1|5|60|-|1|500.00|500.00|0.00|0.00|400.00|400.00|0.00|5/T|Przeniesienie środka|Przeniesienie "
              "między jednostkami|Urządzenia techniczne|Pozostałe urządzenia techniczne|Do RTG|Pracownia "
              "RTG|Poradnia lekarza rodzinnego|\n");

    // Asset 5 is reached as the receiver in document 13 and directly in document 12, so conditions
    // on the asset or its unit find both. The document's own unit gives only 12, because 13 was
    // issued in unit 1.
    struct Przypadek {
        const char* nazwa;
        std::function<void(TQelOpenDataObject&)> wypelnij;
        const char* wiersze; // document/item/asset
    } przypadki[] = {
        {"all, in date order", [](auto&) {}, "10/1/1 10/2/2 10/3/3 13/1/4 13/1/5 11/1/1 12/1/5 "},
        {"one asset", [](auto& o) { o.FieldByName("SrodekTrwaly").SetAsInteger(5); }, "13/1/5 12/1/5 "},
        {"the asset's unit", [](auto& o) { o.FieldByName("ZakladSrodka").SetAsInteger(2); }, "13/1/5 12/1/5 "},
        {"the unit's ident", [](auto& o) { o.FieldByName("SymbolZakladu").SetAsString("RTG"); }, "13/1/5 12/1/5 "},
        {"the document's unit", [](auto& o) { o.FieldByName("DokSrodkowZaklad").SetAsInteger(2); }, "12/1/5 "},
        {"an asset condition", [](auto& o) { o.FieldByName("NazwaSrodka").SetAsString("Fot"); }, "10/2/2 "},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        TQelOpenDataObject w;
        c.wypelnij(w);
        // Opens the data set that p already refers to, so the loop below reads the new rows
        // through the same reference.
        dm_->WykazPozDokSrodkowOtworz(w);
        std::string lista;
        for (p.First(); !p.Eof(); p.Next())
            lista += std::to_string(FieldInt(p, "KLUCZ")) + "/" + std::to_string(FieldInt(p, "POZYCJA")) + "/" +
                     std::to_string(FieldInt(p, "KLUCZ_1")) + " ";
        EXPECT_EQ(lista, c.wiersze);
    }
}

TEST_F(WykazDokumentow, OnlyTheStatementsColumnsOrderTheLists)
{
    // These aliases exist in the statements of both lists, so one order text has to work for
    // either.
    for (const char* order : {"D.Nr_dokum DESC, D.Klucz", "ZK.Nazwa", "DK.Nazwa ASC"}) {
        TQelOpenDataObject o;
        o.FieldByName("DokSrodkowOrder").SetAsString(order);
        EXPECT_NO_THROW(dm_->WykazDokSrodkowOtworz(o)) << order;
        EXPECT_NO_THROW(dm_->WykazPozDokSrodkowOtworz(o)) << order;
    }
    // Refused are a second statement, an unknown column, an expression and a column without its
    // alias. S.Klucz is a real column, but only of the item list; the document list has no S.
    for (const char* order : {"D.Klucz; DELETE FROM DOKUMENTYSRODKOW", "D.Nieistniejaca", "(SELECT 1)", "Klucz",
                              "S.Klucz"}) {
        TQelOpenDataObject o;
        o.FieldByName("DokSrodkowOrder").SetAsString(order);
        EXPECT_THROW(dm_->WykazDokSrodkowOtworz(o), Error) << order;
    }
    TQelOpenDataObject o;
    // P and S belong to the item list, where such an order is accepted.
    o.FieldByName("DokSrodkowOrder").SetAsString("P.Pozycja DESC, S.Nr_inwent");
    EXPECT_NO_THROW(dm_->WykazPozDokSrodkowOtworz(o));
    // All six documents are still there, so the DELETE in the refused order did not run.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DOKUMENTYSRODKOW").AsInteger(), 6);
}
