// The warehouse object on a database made by the updater's scripts: the
// material type a unit gives, the open months, a new product, products
// described from drug rows, a product's move to another group compared
// table by table, a batch saved with its product and the refusals.
#include "oMagazynu.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "oFinanse.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <chrono>
#include <map>
#include <thread>
#include <string>
#include <vector>

using namespace qel;

namespace {

using qel::test::Raised;

// Works on two units, a pharmacy 10 with a stored setting and a pharmacy 11 without one, and on
// two drug groups, 1 and 2. Tests add products and batches by SQL, let a warehouse object act on
// them and read the tables back.
class ObiektMagazynu : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        params_.SetParamText("[GrupyLeku]\nANT=Antybiotyki\n[JednostkiMiaryLekow]\ntab=tabletka\n");
        // Restarted far above the small keys that tests write by hand, so drawn keys do not
        // collide with them and are known in advance: the new-product test expects 1001 and 1002.
        Exec("ALTER SEQUENCE GEN_WMAGAZYNIE RESTART WITH 1000");
        Exec("ALTER SEQUENCE GEN_INDEKS RESTART WITH 1000");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT, GRUPA, DANE) VALUES (10, 'Apteka', 'APT', 'R', "
             "'[Domyslne]\nApteczkaWgTypuWizyty=T\n')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (11, 'Inna apteka', 'AP2', 'R')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, JM) VALUES (1, 'L', 'ANT', '', 'Amoksycylina', "
             "'tab')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, JM) VALUES (2, 'L', 'ANT', '', 'Klarytromycyna', "
             "'tab')");
    }
    void TearDown() override
    {
        // The object refers to the system of the base fixture, so it goes before the base takes
        // that down.
        obj_.reset();
        RegisterDatabaseTest::TearDown();
    }
    // Builds a fresh object in obj_ and drops the one before it, so a reference from an earlier
    // call is dead after the next call. A finance context passed in must outlive the object, which
    // is why a test with one resets obj_ itself.
    TobjMagazynu& Obiekt(TobjFinanse* fin = nullptr)
    {
        MagazynProgramContext c;
        c.Produkty.Params = &params_;
        c.Stany.Params = &params_;
        c.Dokumenty.Params = &params_;
        c.IsPeriodOpen = [this](int m, int r, const std::string& s, int e) {
            return program_.IsPeriodOpen(m, r, s, e);
        };
        obj_ = std::make_unique<TobjMagazynu>(*system_, fin, c);
        return *obj_;
    }
    // An empty code is stored as NULL, which makes a product without a barcode. Such a product can
    // later take the code of its batch.
    void Produkt(int klucz, int material, const std::string& kod = "")
    {
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, KOD_KRESKOWY, JM_EWID, JM_OPAK, ILOSC_W_OPAK, "
             "DAWKA, ILOSC_DAWEK, ILOSC_J_MIARY, MASA_NETTO) VALUES (?, ?, 'Duomox', ?, 'tab', 'Opk', 10, 500, 1, 1, 0)",
             {Variant(klucz), Variant(material), kod.empty() ? Variant() : Variant(kod)});
    }
    // A batch of unit 10 with quantity 0. Its group is read from the product's row, so the product
    // has to be inserted first and both start in the same group.
    void Partia(int klucz, int produkt, const std::string& kod = "")
    {
        Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, KOD_KRESKOWY) VALUES (?, 10, ?, ?, 0, "
             "?)",
             {Variant(klucz), Variant(produkt), Value("SELECT MATERIAL FROM PRODUKTY WHERE KLUCZ = ?", {Variant(produkt)}),
              kod.empty() ? Variant() : Variant(kod)});
    }
    void WTransakcji(const std::function<void()>& f) { system_->RunTransaction(f); }

    TQelParamList params_;
    TQelProgram program_{"DOZODOR", "Dozodor", 17.02, 17.02};
    std::unique_ptr<TobjMagazynu> obj_;
};

// ---------------------------------------------------------------------------
// The material type of the warehouse

struct TypCase {
    const char* grupa;
    const char* typOddzialu;
    bool zKontekstem;   // the unit comes from a finance context
    const char* typ;
};

TEST_F(ObiektMagazynu, MaterialTypeFollowsTheUnitsGroup)
{
    const std::vector<TypCase> cases = {
        {"R", "", true, "L"}, {"I", "", true, "L"}, {"O", "", true, "L"}, {"B", "", true, "L"},
        {"P", "", true, "L"}, {"D", "", true, "L"}, {"Z", "", true, "L"}, {"T", "", true, "L"},
        {"G", "L", true, "L"}, {"G", "", true, "M"}, {"A", "", true, "M"}, {"", "", true, "M"},
        {"G", "L", false, "M"}, {"R", "", false, "L"},
    };
    for (const TypCase& c : cases) {
        SCOPED_TRACE(std::string(c.grupa) + "/" + c.typOddzialu + (c.zKontekstem ? " context" : " user"));
        Exec("UPDATE ZAKLADY SET GRUPA = ?, TYPODDZIALU = ? WHERE KLUCZ = 11",
             {Variant(c.grupa), Variant(c.typOddzialu)});
        if (c.zKontekstem) {
            TobjFinanse fin(*system_, nullptr, 11);
            TobjMagazynu& o = Obiekt(&fin);
            EXPECT_EQ(o.TypMaterialu(), c.typ);
            EXPECT_EQ(o.Magazyn(), 11);
            EXPECT_EQ(o.dmStanyMagazynowe().TypMaterialu(), c.typ);
            EXPECT_EQ(o.dmProduktyMagazynu().TypMaterialu(), c.typ);
            EXPECT_EQ(o.dmDokumentyMagazynowe().Magazyn(), 11);
            // fin ends with this block and obj_ was built on it, so the object has to go first.
            obj_.reset();
        } else {
            // Without a context the user's unit and its group decide; the
            // ward type is read only through a context.
            MagazynProgramContext ctx;
            ctx.JednostkaUzytkownika = 11;
            ctx.GrupaJednostkiUzytkownika = c.grupa;
            TobjMagazynu o(*system_, nullptr, ctx);
            EXPECT_EQ(o.TypMaterialu(), c.typ);
        }
        // UstawDaneMagazynu reads the unit itself, the ward type included.
        TobjMagazynu& o = Obiekt();
        o.UstawDaneMagazynu(11, 2024, 5);
        // For group G with a ward type the expected value is L even where the case says M: in the
        // row G, L without a context the constructor gives M, and the call above, reading the row
        // itself, gives L.
        EXPECT_EQ(o.TypMaterialu(), std::string(c.grupa) == "G" && *c.typOddzialu ? "L" : c.typ);
        EXPECT_EQ(o.Magazyn(), 11);
        EXPECT_EQ(o.dmDokumentyMagazynowe().Rok(), 2024);
        EXPECT_EQ(o.dmDokumentyMagazynowe().Miesiac(), 5);
        obj_.reset();
    }
}

TEST_F(ObiektMagazynu, WarehouseReadsItsKitByVisitTypeAndEmptyTypeReadsM)
{
    // Before a unit is chosen the number is 0 and the setting is off. Choosing a unit reads the
    // setting from its data, so changing from 10 to 11 must switch it off again and not keep the
    // old answer.
    TobjMagazynu& o = Obiekt();
    EXPECT_EQ(o.Magazyn(), 0);
    EXPECT_FALSE(o.ApteczkaWgTypuWizyty());
    o.SetMagazyn(10);
    EXPECT_TRUE(o.ApteczkaWgTypuWizyty());
    o.SetMagazyn(11);
    EXPECT_FALSE(o.ApteczkaWgTypuWizyty());
    o.SetTypMaterialu("");
    EXPECT_EQ(o.CTypMaterialu(), "M");
    // A longer type is cut to its first letter, LEK to L, and an empty one counts as M.
    o.SetTypMaterialu("LEK");
    EXPECT_EQ(o.CTypMaterialu(), "L");
    o.SetPrzych_rozch("-");
    o.SetTyp_dokum("WZ");
    o.SetPodTyp_dokum("XXX");
    EXPECT_EQ(o.dmDokumentyMagazynowe().Przych_rozch + o.dmDokumentyMagazynowe().Typ_dokum +
                  o.dmDokumentyMagazynowe().PodTyp_dokum,
              "-WZXXX");
}

TEST_F(ObiektMagazynu, ModulesAreLinkedAndTheLookUpWindowsLetGoWithTheObject)
{
    // The windows and the list stand outside the block because the object's destructor calls
    // ReleaseForm on them; they must still exist when it does.
    QelObject osoby, firmy;
    std::vector<const QelObject*> zwolnione;
    {
        MagazynProgramContext c;
        c.ReleaseForm = [&](QelObject* okno) { zwolnione.push_back(okno); };
        TobjMagazynu o(*system_, nullptr, c);
        EXPECT_EQ(o.dmDokumentyMagazynowe().objMagazynu, &o);
        EXPECT_EQ(o.dmDokumentyMagazynowe().dmStanyMagazynowe, &o.dmStanyMagazynowe());
        EXPECT_EQ(o.dmProduktyMagazynu().objMagazynu, &o);
        EXPECT_EQ(o.dmStanyMagazynowe().objMagazynu, &o);
        EXPECT_EQ(o.Rok() + o.Miesiac(), 0);
        o.skOsoby = &osoby;
        o.skFirmy = &firmy;
    }
    // skZaklady was never filled.
    EXPECT_EQ(zwolnione, (std::vector<const QelObject*>{&osoby, &firmy}));
}

struct OkresCase {
    int miesiac, rok;
    bool otwarty;
};

TEST_F(ObiektMagazynu, MonthIsOpenByTheWarehousesProcessedPeriod)
{
    // The warehouse 10 processes May 2024.
    program_.ProgramVariables(0).WriteAsInteger("10", "RokPrzetwarzany", 2024);
    program_.ProgramVariables(0).WriteAsInteger("10", "MiesiacPrzetwarzany", 5);
    // With 5/2024 processed, the month before it is closed and later ones are open. Months 0 and
    // 13 are exceptions at the turn of the year: 0/2024 and 13/2023 are open although 4/2024 and
    // 12/2023 are closed. 13/2022 is closed, so the exception reaches back one year.
    const std::vector<OkresCase> cases = {
        {13, 2023, true}, {12, 2023, false}, {0, 2024, true}, {4, 2024, false},
        {5, 2024, true},  {12, 2024, true},  {1, 2025, true}, {13, 2022, false},
    };
    TobjMagazynu& o = Obiekt();
    for (const OkresCase& c : cases) {
        o.UstawDaneMagazynu(10, c.rok, c.miesiac);
        EXPECT_EQ(o.MagazynOtwarty(), c.otwarty) << c.miesiac << "/" << c.rok;
    }
    // Another warehouse keeps a period of its own.
    o.UstawDaneMagazynu(11, 2023, 12);
    // No period was written for warehouse 11, so the expected answer is the program's own for the
    // month. The rule of warehouse 10 would call 12/2023 closed.
    EXPECT_EQ(o.MagazynOtwarty(), program_.IsPeriodOpen(12, 2023));
}

// ---------------------------------------------------------------------------
// Products

TEST_F(ObiektMagazynu, NewProductInAnExistingOrANewGroup)
{
    TobjMagazynu& o = Obiekt();
    o.UstawDaneMagazynu(10, 2024, 5);
    TdmProduktyMagazynu& p = o.dmProduktyMagazynu();
    o.NowyProduktMagazynu(1, false);
    EXPECT_EQ(p.Produkty.State(), TDataSetState::dsInsert);
    // The key drawn from the products' sequence.
    EXPECT_EQ(p.Produkty.FieldByName("KLUCZ").AsInteger(), 1001);
    EXPECT_EQ(p.Produkty.FieldByName("MATERIAL").AsInteger(), 1);
    // Group 1 exists, so just the product is inserted. It takes its unit and trade name from the
    // group, while the package unit Opk, the counts of 1 and VAT A are defaults.
    EXPECT_EQ(Trim(p.Produkty.FieldByName("JM_EWID").AsString()) + "|" +
                  Trim(p.Produkty.FieldByName("NAZWA_HANDLOWA").AsString()) + "|" +
                  p.Produkty.FieldByName("ILOSC_DAWEK").AsString() + "|" + p.Produkty.FieldByName("JM_OPAK").AsString() +
                  "|" + p.Produkty.FieldByName("ILOSC_W_OPAK").AsString() + "|" + p.Produkty.FieldByName("VAT").AsString(),
              "tab|Amoksycylina|1|Opk|1|A");
    EXPECT_EQ(p.Indeks.State(), TDataSetState::dsBrowse);
    // Cancelling a new product closes its dataset, but the key already drawn is spent: the next
    // product gets 1002.
    o.AnulujProduktMagazynu();
    EXPECT_FALSE(p.Produkty.Active());

    // Group 0 means that a group is created with the product. It draws key 1001 from a sequence of
    // its own, the product's MATERIAL points to it before anything is saved, and its type L comes
    // from the warehouse.
    o.NowyProduktMagazynu(0, true);
    EXPECT_EQ(p.Indeks.State(), TDataSetState::dsInsert);
    EXPECT_EQ(p.Produkty.FieldByName("KLUCZ").AsInteger(), 1002);
    EXPECT_EQ(p.Indeks.FieldByName("KLUCZ").AsInteger(), 1001);
    EXPECT_EQ(p.Indeks.FieldByName("TYP").AsString(), "L");
    EXPECT_EQ(Trim(p.Indeks.FieldByName("NAZWA").AsString()) + Trim(p.Indeks.FieldByName("JM").AsString()), "");
    EXPECT_EQ(p.Produkty.FieldByName("MATERIAL").AsInteger(), 1001);
    EXPECT_EQ(Trim(p.Produkty.FieldByName("NAZWA_HANDLOWA").AsString()), "");
    EXPECT_TRUE(o.ProduktMagazynuEdit());
}

// Joins the trimmed fields with bars for one comparison. A bar is added once there is text before
// it, so an empty field at the end still shows, as in "Amoksycylina|", and an empty one at the
// start leaves no bar.
std::string Opis(TQelClientDataSet& ds, const std::vector<const char*>& pola)
{
    std::string out;
    for (const char* p : pola)
        out += (out.empty() ? "" : "|") + Trim(ds.FieldByName(p).AsString());
    return out;
}

TEST_F(ObiektMagazynu, DrugRowsFillOnlyEmptyFieldsAndThePaymentLevelOverwrites)
{
    TobjMagazynu& o = Obiekt();
    o.UstawDaneMagazynu(10, 2024, 5);
    TdmProduktyMagazynu& p = o.dmProduktyMagazynu();

    TQelClientDataSet lek;
    // Field names are one in any letter case: the group's name and the
    // product's trade name come from the same column.
    for (const char* f : {"Nazwa", "NAZWA_MN", "POSTAC", "PRODUCENT", "Dawka", "Opakowanie"})
        lek.AddField(f, TFieldType::ftString, 60);
    lek.CreateDataSet();
    lek.Append();
    lek.FieldByName("Nazwa").SetAsString("Ospamox");
    lek.FieldByName("NAZWA_MN").SetAsString("Amoxicillinum");
    lek.FieldByName("POSTAC").SetAsString("tabl. powl.");
    lek.FieldByName("PRODUCENT").SetAsString("Sandoz");
    lek.FieldByName("Dawka").SetAsString("500 mg");
    lek.FieldByName("Opakowanie").SetAsString("20 szt.");
    lek.Post();

    o.NowyProduktMagazynu(0, false);
    // The producer is filled in beforehand, so Polfa must survive the row's Sandoz while the empty
    // fields take the row's texts.
    p.Produkty.FieldByName("PRODUCENT").SetAsString("Polfa");
    o.OpiszProduktZBazyLekow(lek);
    EXPECT_EQ(Opis(p.Indeks, {"NAZWA", "NAZWA_MNAR"}), "Ospamox|Amoxicillinum");
    EXPECT_EQ(Opis(p.Produkty, {"NAZWA_HANDLOWA", "POSTAC", "PRODUCENT", "OPIS"}),
              "Ospamox|tabl. powl.|Polfa|Dawka 500 mg, Opak. 20 szt.");
    o.AnulujProduktMagazynu();
    // Without an international name the group takes the name twice.
    lek.Edit();
    lek.FieldByName("NAZWA_MN").SetAsString("");
    lek.Post();
    o.NowyProduktMagazynu(0, false);
    o.OpiszProduktZBazyLekow(lek);
    EXPECT_EQ(Opis(p.Indeks, {"NAZWA", "NAZWA_MNAR"}), "Ospamox|Ospamox");
    o.AnulujProduktMagazynu();

    // A stored product being browsed goes into edit; its group is not
    // being inserted and keeps its names.
    Produkt(5, 1);
    // Three starting points in one row: a filled form that must stay, an empty description that
    // must be built, and a payment level that must be overwritten.
    Exec("UPDATE PRODUKTY SET ODPLATNOSC = '50%', OPIS = NULL, POSTAC = 'kaps.' WHERE KLUCZ = 5");
    TQelClientDataSet ph;
    for (const char* f : {"DrugShortName", "DRUGFORM", "DrugProdName", "DrugEAN", "DRUGDOSAGE", "DRUGPACKAGE"})
        ph.AddField(f, TFieldType::ftString, 60);
    ph.CreateDataSet();
    ph.Append();
    ph.FieldByName("DrugShortName").SetAsString("Duomox 500");
    ph.FieldByName("DRUGFORM").SetAsString("tabl.");
    ph.FieldByName("DrugProdName").SetAsString("Astellas");
    ph.FieldByName("DrugEAN").SetAsString("5909990000001");
    // The dosage column is left empty, so the description is "Opak. 16 szt." alone, with no dosage
    // part or comma in front.
    ph.FieldByName("DRUGPACKAGE").SetAsString("16 szt.");
    ph.Post();
    o.OtworzProduktMagazynu(5);
    ASSERT_EQ(p.Produkty.State(), TDataSetState::dsBrowse);
    o.OpiszProduktZPharmindex(ph, "R");
    EXPECT_EQ(p.Produkty.State(), TDataSetState::dsEdit);
    EXPECT_EQ(p.Indeks.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Opis(p.Indeks, {"NAZWA", "NAZWA_MNAR"}), "Amoksycylina|");
    EXPECT_EQ(Opis(p.Produkty, {"NAZWA_HANDLOWA", "POSTAC", "PRODUCENT", "KOD_KRESKOWY", "OPIS", "ODPLATNOSC"}),
              "Duomox|kaps.|Astellas|5909990000001|Opak. 16 szt.|R");
    // No payment level given: the product's stays.
    o.AnulujProduktMagazynu();
    // The cancel above undoes the edit of a stored product and keeps it open, unlike a new one.
    // The blank level then counts as none given, so the stored 50% is not overwritten.
    o.OpiszProduktZPharmindex(ph, " ");
    EXPECT_EQ(Trim(p.Produkty.FieldByName("ODPLATNOSC").AsString()), "50%");
}

// Every row of the tables a group move may touch, as text, by table.
std::map<std::string, std::vector<std::string>> Tabele(TdmSystem& system)
{
    std::map<std::string, std::vector<std::string>> out;
    TQelSqlProvider* provider = system.NewProvider();
    TQelClientDataSet ds;
    ds.SetProvider(provider);
    for (const char* t : {"INDEKS", "PRODUKTY", "WMAGAZYNIE", "POZYCJAOBROTU", "OBROTYMIESIECZNE", "POZYCJAINWENT",
                          "POZYCJAZAMOWIENIA", "RECEPTY", "RECEPTURA", "POZRECEPTURY"}) {
        ds.Close();
        // Ordering by the first two columns makes two snapshots comparable row by row.
        ds.CommandText = std::string("SELECT * FROM ") + t + " ORDER BY 1, 2";
        ds.Open();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            std::string row;
            // A field is written as NAME=value; with a closing semicolon, so a search for
            // PRODUKT=5; does not hit 50 or 51.
            for (int i = 0; i < ds.FieldCount(); ++i)
                row += ds.FieldDefs()[static_cast<std::size_t>(i)].Name + "=" + ds.Fields(i).AsString() + ";";
            out[t].push_back(row);
        }
    }
    ds.Close();
    ReleaseModule(system, {&ds}, {&provider});
    return out;
}

TEST_F(ObiektMagazynu, GroupMoveRepointsExactlyTheProductsRows)
{
    Produkt(5, 1);
    Produkt(6, 1);   // another product of the same group stays
    Partia(50, 5);
    Partia(51, 5);
    Partia(60, 6);
    // Rows that hang on a batch, one per table and batch. Batch 60 of product 6 starts in the same
    // group, so a move that selected rows by group instead of by product would change its rows
    // too.
    for (int wm : {50, 51, 60}) {
        Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, WMAGAZYNIE) VALUES "
             "(?, 9000, ?, '+', 1, ?)",
             {Variant(wm), Variant(wm), Variant(wm)});
        Exec("INSERT INTO OBROTYMIESIECZNE (WMAGAZYNIE, MATERIAL, ROK, MIESIAC) VALUES (?, 1, 2024, 5)", {Variant(wm)});
        Exec("INSERT INTO POZYCJAINWENT (KLUCZ, WMAGAZYNIE, MATERIAL) VALUES (?, ?, 1)", {Variant(wm), Variant(wm)});
    }
    for (int pr : {5, 6}) {
        Exec("INSERT INTO POZYCJAZAMOWIENIA (KLUCZ, PRODUKT, MATERIAL) VALUES (?, ?, 1)", {Variant(pr), Variant(pr)});
        Exec("INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, PRODUKT, MATERIAL) VALUES (?, 1, 1, ?, 1)",
             {Variant(pr), Variant(pr)});
        Exec("INSERT INTO RECEPTURA (KLUCZ, PRODUKT, MATERIAL) VALUES (?, ?, 1)", {Variant(pr), Variant(pr)});
        Exec("INSERT INTO POZRECEPTURY (KLUCZ, SKLADNIK, MATERIAL) VALUES (?, ?, 1)", {Variant(pr), Variant(pr)});
    }
    const auto przed = Tabele(*system_);
    TobjMagazynu& o = Obiekt();
    o.UstawDaneMagazynu(10, 2024, 5);
    o.OtworzProduktMagazynu(5);
    EXPECT_EQ(Raised([&] { o.NowyIndeksProduktu(2); }), kPotrzebnaTransakcja);
    WTransakcji([&] { o.NowyIndeksProduktu(2); });
    EXPECT_EQ(o.dmProduktyMagazynu().Indeks.FieldByName("KLUCZ").AsInteger(), 2);
    const auto po = Tabele(*system_);

    // What changes: MATERIAL=1 becomes MATERIAL=2 on the rows of product 5
    // (its batches 50 and 51); every other row stays as it was.
    auto naProdukcie5 = [](const std::string& t, const std::string& row) {
        // The product's own row is recognised by its key: rfind from position 0 matches just at
        // the start of the text, so a KLUCZ inside another column's name or value does not count.
        if (t == "PRODUKTY" || t == "POZYCJAZAMOWIENIA" || t == "RECEPTY" || t == "RECEPTURA")
            return row.find("PRODUKT=5;") != std::string::npos || (t == "PRODUKTY" && row.rfind("KLUCZ=5;", 0) == 0);
        if (t == "POZRECEPTURY")
            return row.find("SKLADNIK=5;") != std::string::npos;
        if (t == "WMAGAZYNIE")
            return row.find("PRODUKT=5;") != std::string::npos;
        if (t == "POZYCJAOBROTU" || t == "OBROTYMIESIECZNE" || t == "POZYCJAINWENT")
            return row.find("WMAGAZYNIE=50;") != std::string::npos || row.find("WMAGAZYNIE=51;") != std::string::npos;
        return false;
    };
    // Counts the rows expected to change, 13 in the end. Without the count a predicate that
    // matched nothing would pass as long as the move did nothing.
    int zmienione = 0;
    for (const auto& [t, wiersze] : przed) {
        SCOPED_TRACE(t);
        ASSERT_EQ(po.at(t).size(), wiersze.size());
        for (std::size_t i = 0; i < wiersze.size(); ++i) {
            std::string oczekiwany = wiersze[i];
            if (naProdukcie5(t, wiersze[i])) {
                // A row picked as the product's must have stood in group 1, otherwise the
                // replacement below would have nothing to replace. The text searched for is 11
                // characters long.
                const auto at = oczekiwany.find("MATERIAL=1;");
                ASSERT_NE(at, std::string::npos) << oczekiwany;
                oczekiwany.replace(at, 11, "MATERIAL=2;");
                ++zmienione;
            }
            EXPECT_EQ(po.at(t)[i], oczekiwany);
        }
    }
    // The product, two batches with their item, month and stocktaking
    // rows, the order item, prescription, recipe and ingredient.
    EXPECT_EQ(zmienione, 1 + 2 + 2 * 3 + 4);
}

TEST_F(ObiektMagazynu, BatchBarcodeGoesToAProductWithoutOne)
{
    Produkt(5, 1);
    Partia(50, 5);
    TobjMagazynu& o = Obiekt();
    o.UstawDaneMagazynu(10, 2024, 5);
    o.OtworzStanMagazynu(50);
    ASSERT_EQ(o.dmProduktyMagazynu().Produkty.FieldByName("KLUCZ").AsInteger(), 5);
    o.dmStanyMagazynowe().WMagazynie.Edit();
    o.dmStanyMagazynowe().WMagazynie.FieldByName("KOD_KRESKOWY").SetAsString(" 5909990000001 ");
    EXPECT_TRUE(o.StanMagazynuEdit());
    // The refusal leaves the edit pending, so the same call can then save it within a transaction.
    EXPECT_EQ(Raised([&] { o.ZapiszStanMagazynu(); }), kPotrzebnaTransakcja);
    WTransakcji([&] { o.ZapiszStanMagazynu(); });
    EXPECT_EQ(Trim(Value("SELECT KOD_KRESKOWY FROM PRODUKTY WHERE KLUCZ = 5").AsString()), "5909990000001");
    EXPECT_EQ(Trim(Value("SELECT KOD_KRESKOWY FROM WMAGAZYNIE WHERE KLUCZ = 50").AsString()), "5909990000001");
    EXPECT_FALSE(o.StanMagazynuEdit());
    EXPECT_FALSE(o.ProduktMagazynuEdit());
}

TEST_F(ObiektMagazynu, RefusalsRollBackAndKeepTheEdit)
{
    Produkt(5, 1);
    Produkt(6, 1, "5900000000002");
    // Batch 50's code ends in 1 and its product's code, set in the next statement, ends in 5. Two
    // filled codes that differ are refused; the batch's code does not replace the product's.
    Partia(50, 5, "5900000000001");
    Exec("UPDATE PRODUKTY SET KOD_KRESKOWY = '5900000000005' WHERE KLUCZ = 5");
    // Product 7 has no code, so the case on batch 70 gets past the comparison of the two codes and
    // fails on the code's owner, product 6.
    Produkt(7, 1);
    Partia(70, 7);
    Produkt(8, 1);
    // The row belongs to unit 11 while the object works for unit 10, and that foreign entry is
    // what stops the deletion of product 8.
    Exec("INSERT INTO ZAKLADY_PRODUKTOW (ZAKLAD, PRODUKT) VALUES (11, 8)");

    auto stan = [](int klucz, const char* kod) {
        return [klucz, kod](TobjMagazynu& o) {
            o.OtworzStanMagazynu(klucz);
            o.dmStanyMagazynowe().WMagazynie.Edit();
            o.dmStanyMagazynowe().WMagazynie.FieldByName("KOD_KRESKOWY").SetAsString(kod);
            o.ZapiszStanMagazynu();
        };
    };
    auto usun = [](int klucz) {
        return [klucz](TobjMagazynu& o) {
            o.OtworzProduktMagazynu(klucz);
            o.UsuniecieProduktuMagazynu();
        };
    };
    const std::vector<std::pair<std::function<void(TobjMagazynu&)>, const char*>> cases = {
        {stan(50, "5900000000001"), kNiezgodnoscKodowKreskowych},
        {stan(70, "5900000000002"), kKodKreskowyDotyczyInnego},
        // A batch of quantity 0 still blocks the deletion.
        {usun(7), kIstniejaStanyProduktu},
        {usun(8), kProduktWReceptariuszuInnych},
    };
    const auto przed = Tabele(*system_);
    for (const auto& [operacja, komunikat] : cases) {
        SCOPED_TRACE(komunikat);
        TobjMagazynu& o = Obiekt();
        o.UstawDaneMagazynu(10, 2024, 5);
        // Raised stands outside the transaction, so the error passes through RunTransaction and
        // the writes are undone before the message is compared.
        EXPECT_EQ(Raised([&] { WTransakcji([&] { operacja(o); }); }), komunikat);
        // The deletion test before the transaction gives the same answer.
        if (std::string(komunikat) == kIstniejaStanyProduktu || std::string(komunikat) == kProduktWReceptariuszuInnych)
            EXPECT_EQ(Raised([&] { o.TestUsunieciaProduktuMagazynu(); }), komunikat);
        else
            EXPECT_TRUE(o.StanMagazynuEdit());
        obj_.reset();
    }
    // One comparison after the four cases: nothing that an operation wrote before its refusal may
    // be left in these tables. The units' product list is not among them and is counted apart.
    EXPECT_EQ(Tabele(*system_), przed);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZAKLADY_PRODUKTOW WHERE PRODUKT = 8").AsInteger(), 1);
}

TEST_F(ObiektMagazynu, ProductWithoutBatchesIsDeletedWithItsCodesAndFormularyRow)
{
    Produkt(5, 1);
    // This row belongs to unit 10, the one the object works for, so it does not block the deletion
    // as a row of another unit does, and it is deleted along with the product.
    Exec("INSERT INTO ZAKLADY_PRODUKTOW (ZAKLAD, PRODUKT) VALUES (10, 5)");
    Exec("INSERT INTO KODY_PRODUKTOW (PRODUKT, TYP, KOD) VALUES (5, 'EAN', '5909990000009')");
    TobjMagazynu& o = Obiekt();
    o.UstawDaneMagazynu(10, 2024, 5);
    o.OtworzProduktMagazynu(5);
    EXPECT_EQ(Raised([&] { o.TestUsunieciaProduktuMagazynu(); }), "");
    WTransakcji([&] { o.UsuniecieProduktuMagazynu(); });
    // Four counts in one text: the product, its row in the unit's list and its codes are gone, and
    // group 1 stays although it has lost its product.
    EXPECT_EQ(Value("SELECT (SELECT COUNT(*) FROM PRODUKTY WHERE KLUCZ = 5) || '/' || (SELECT COUNT(*) FROM "
                    "ZAKLADY_PRODUKTOW WHERE PRODUKT = 5) || '/' || (SELECT COUNT(*) FROM KODY_PRODUKTOW WHERE "
                    "PRODUKT = 5) || '/' || (SELECT COUNT(*) FROM INDEKS WHERE KLUCZ = 1) FROM RDB$DATABASE")
                  .AsString(),
              "0/0/0/1");
    EXPECT_FALSE(o.dmProduktyMagazynu().Produkty.Active());
}

} // namespace

// ---------------------------------------------------------------------------
// Two workstations at once

namespace {

// Both desks wait here inside their transactions, so that each one's write
// meets the other's.
struct Spotkanie {
    // Counts both desks in, so neither passes before the other has arrived. A latch cannot be set
    // again, so one Spotkanie serves for one meeting.
    std::latch razem{2};
    void Czekaj()
    {
        razem.count_down();
        razem.wait();
    }
};

TEST_F(ObiektMagazynu, ProductDeletedWhileABatchOfItIsSavedNeverLeavesABatchWithoutItsProduct)
{
    // first: the desk that writes first and holds its transaction open a
    // while (0 the deletion, 1 the batch); what each desk is told then.
    struct Case {
        int first;
        const char* usuniecie;
        const char* partia;
        std::int64_t produkty, partie;
    };
    // Whoever writes first wins. After a deletion the batch is refused and neither row is left;
    // after a batch the deletion is refused and both rows stay.
    const std::vector<Case> cases = {
        {0, "", kProduktUsuniety, 0, 0},
        {1, kIstniejaStanyProduktu, "", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        // The cases share one database, so the rows of the case before are cleared, batches ahead
        // of the products they point to.
        Exec("DELETE FROM WMAGAZYNIE");
        Exec("DELETE FROM PRODUKTY");
        Produkt(5, 1);
        std::latch zapisano{1};
        const std::vector<std::string> bledy = RunDesksAtOnce(2, [&](int desk, TdmSystem& system) {
            MagazynProgramContext ctx;
            ctx.Produkty.Params = &params_;
            ctx.Stany.Params = &params_;
            TobjMagazynu o(system, nullptr, ctx);
            o.UstawDaneMagazynu(10, 2024, 5);
            o.OtworzProduktMagazynu(5);
            if (desk == 1) {
                TdmStanyMagazynowe& st = o.dmStanyMagazynowe();
                st.WMagazynieAppend();
                st.WMagazynie.FieldByName("PRODUKT").SetAsInteger(5);
                st.WMagazynie.FieldByName("MATERIAL").SetAsInteger(1);
            }
            auto zapis = [&] {
                if (desk == 0)
                    o.UsuniecieProduktuMagazynu();
                else
                    o.ZapiszStanMagazynu();
            };
            // Fixes the order: the second desk does not open its transaction until the first has
            // written.
            if (desk != c.first)
                zapisano.wait();
            system.RunTransaction([&] {
                zapis();
                // The signal is given after the write but before the commit, and the pause keeps
                // the transaction open, so the second desk runs into a write that is not yet
                // committed. With the signal after the commit the test would check a plain
                // sequence and not a conflict.
                if (desk == c.first) {
                    zapisano.count_down();
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                }
            });
        });
        EXPECT_EQ(bledy, (std::vector<std::string>{c.usuniecie, c.partia}));
        EXPECT_EQ(Value("SELECT COUNT(*) FROM PRODUKTY WHERE KLUCZ = 5").AsInteger(), c.produkty);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM WMAGAZYNIE WHERE PRODUKT = 5").AsInteger(), c.partie);
    }
}

TEST_F(ObiektMagazynu, TwoProductsGivenOneNewBarcodeAtOnceThroughTheirBatches)
{
    Produkt(5, 1);
    Produkt(6, 1);
    Partia(50, 5);
    Partia(60, 6);
    Spotkanie s;
    const std::vector<std::string> bledy = RunDesksAtOnce(2, [&](int desk, TdmSystem& system) {
        MagazynProgramContext c;
        c.Produkty.Params = &params_;
        c.Stany.Params = &params_;
        TobjMagazynu o(system, nullptr, c);
        o.UstawDaneMagazynu(10, 2024, 5);
        // The batches belong to different products, both without a code, so the desks have no
        // product or batch row in common; the code itself is what they compete for.
        o.OtworzStanMagazynu(desk == 0 ? 50 : 60);
        o.dmStanyMagazynowe().WMagazynie.Edit();
        o.dmStanyMagazynowe().WMagazynie.FieldByName("KOD_KRESKOWY").SetAsString("5909990000777");
        system.RunTransaction([&] {
            // Meeting inside the transactions means that both are open before either desk writes
            // its code.
            s.Czekaj();
            o.ZapiszStanMagazynu();
        });
    });
    std::vector<std::string> posortowane = bledy;
    // Either desk may win, so the order is not fixed. Sorting puts the winner's empty text first.
    std::sort(posortowane.begin(), posortowane.end());
    EXPECT_EQ(posortowane, (std::vector<std::string>{"", kKodKreskowyDotyczyInnego}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PRODUKTY WHERE KOD_KRESKOWY = '5909990000777'").AsInteger(), 1);
    // The loser's batch must not keep the code either: its own write is undone together with the
    // refused save.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM WMAGAZYNIE WHERE KOD_KRESKOWY = '5909990000777'").AsInteger(), 1);
}

TEST_F(ObiektMagazynu, GroupMoveWhileAnItemOfTheProductsBatchIsSaved)
{
    // first: the desk that writes first and holds its transaction open a
    // while (0 the group move, 1 the item saved on one of the product's
    // batches). The other waits for the batch's lock; either way the item
    // ends in the new group: saved after the move it takes the batch's new
    // group, saved before it is re-pointed by the move.
    struct Case {
        int first;
        const char* przeniesienie;
        const char* pozycja;
        std::int64_t grupa, pozycje;
    };
    const std::vector<Case> cases = {
        {0, "", "", 2, 1},
        {1, "", "", 2, 1},
    };
    Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, TYP, "
         "NR_DOKUM, DATA_WYST, PRZYCHOD, ROZCHOD) VALUES (1, 10, 2024, 5, '+', 'PZ', 'XXX', 'L', '              1', "
         "'2024-05-02', 0, 0)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Exec("DELETE FROM POZYCJAOBROTU");
        Exec("DELETE FROM OBROTYMIESIECZNE");
        Exec("DELETE FROM WMAGAZYNIE");
        Exec("DELETE FROM PRODUKTY");
        // The document outlives the case, so the total that a saved item may have added to it is
        // set back.
        Exec("UPDATE OBROTYMAGAZYNU SET PRZYCHOD = 0");
        Produkt(5, 1);
        Partia(50, 5);
        std::latch zapisano{1};
        const std::vector<std::string> bledy = RunDesksAtOnce(2, [&](int desk, TdmSystem& system) {
            MagazynProgramContext ctx;
            ctx.Produkty.Params = &params_;
            ctx.Stany.Params = &params_;
            ctx.Dokumenty.Params = &params_;
            TobjMagazynu o(system, nullptr, ctx);
            o.UstawDaneMagazynu(10, 2024, 5);
            if (desk == 0) {
                o.OtworzProduktMagazynu(5);
            } else {
                o.SetPrzych_rozch("+");
                o.SetTyp_dokum("PZ");
                o.OtworzDokumentObrotu(1);
                TdmDokumentyMagazynowe& dm = o.dmDokumentyMagazynowe();
                dm.PozycjaObrotuAppend(0, false);
                // The item is filled with the old group 1. If the move is written first, the save
                // has to replace it with 2, or the last check finds an item outside the group.
                dm.PozycjaObrotu.FieldByName("MATERIAL").SetAsInteger(1);
                dm.PozycjaObrotu.FieldByName("WMAGAZYNIE").SetAsInteger(50);
                dm.PozycjaObrotu.FieldByName("ILOSC").SetAsInteger(3);
                dm.PozycjaObrotu.FieldByName("CENA").SetAsInteger(2);
            }
            if (desk != c.first)
                zapisano.wait();
            system.RunTransaction([&] {
                if (desk == 0)
                    o.NowyIndeksProduktu(2);
                else
                    o.dmDokumentyMagazynowe().PozycjaObrotuZapisz(true);
                if (desk == c.first) {
                    zapisano.count_down();
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                }
            });
        });
        // Neither desk is refused here, unlike in the deletion test: the later one waits and then
        // goes on with what the first one committed.
        EXPECT_EQ(bledy, (std::vector<std::string>{c.przeniesienie, c.pozycja}));
        // The product, its batch and every item of the batch stand in one
        // group.
        EXPECT_EQ(Value("SELECT MATERIAL FROM PRODUKTY WHERE KLUCZ = 5").AsInteger(), c.grupa);
        EXPECT_EQ(Value("SELECT MATERIAL FROM WMAGAZYNIE WHERE KLUCZ = 50").AsInteger(), c.grupa);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE WMAGAZYNIE = 50").AsInteger(), c.pozycje);
        // Counts the items left in a group other than 2. With the count of 1 just above, a zero
        // here cannot come from an item that was not saved.
        EXPECT_EQ(Value("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE WMAGAZYNIE = 50 AND MATERIAL <> ?",
                        {Variant(c.grupa)})
                      .AsInteger(),
                  0);
    }
}

} // namespace
