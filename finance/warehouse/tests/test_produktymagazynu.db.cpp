// The products module on a database made by the updater's scripts: the
// product's save checks, the dose and unit cascades, the package question,
// the barcode rules, the group's data test, the group and product lists with
// their calculated fields, the codes, a product's deletion, and two
// workstations saving the same barcode, code or group symbol at once.
#include "dProduktyMagazynu.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace qel;

namespace {

using qel::test::Raised;

// Each section maps a code to its description, and the calculated fields are compared with these
// texts: mg gives "miligram", OPA gives "Opatrunki". Drugs and materials have separate sections
// for groups and for record units, so a code such as tab has no description among the materials.
const char* kSlowniki = "[GrupyLeku]\nANT=Antybiotyki\n[GrupyMaterialow]\nOPA=Opatrunki\n"
                        "[JednostkiMiaryLekow]\nmg=miligram\ntab=tabletka\n[JednostkiMiaryMaterialow]\nszt=sztuka\n"
                        "[Opakowania]\nOpk=opakowanie\nBut=butelka\n";

// Each test starts with two groups, drug 1 and material 2, and no products. Row counts asserted
// further down rest on that, so a row added in SetUp would shift them.
class Produkty : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the system, and the database Exec writes to, come from
        // it.
        RegisterDatabaseTest::SetUp();
        params_.SetParamText(kSlowniki);
        dm_ = Modul(*system_);
        // New keys keep clear of the rows the tests make by hand.
        Exec("ALTER SEQUENCE GEN_WMAGAZYNIE RESTART WITH 1000");
        Exec("ALTER SEQUENCE GEN_INDEKS RESTART WITH 1000");
        // Group 1 has an empty symbol, which a drug may have. Group 2 holds symbol G-1 in group
        // OPA, the pair the symbol tests collide with.
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, JM) VALUES (1, 'L', 'ANT', '', 'Amoksycylina', "
             "'mg')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, JM) VALUES (2, 'M', 'OPA', 'G-1', 'Gaza', "
             "'szt')");
    }
    void TearDown() override
    {
        // The interaction is set through a free function and not on the module, so one test's
        // scripted answers would otherwise reach the next test.
        SetUserInteraction(nullptr);
        // The module is released before the base class takes down the system it was made on.
        dm_.reset();
        RegisterDatabaseTest::TearDown();
    }
    // Makes a module for the fixture and for each workstation in the two-workstation tests. All of
    // them get the address of the same params_, so a test must not change that list while its
    // threads run.
    std::unique_ptr<TdmProduktyMagazynu> Modul(TdmSystem& system)
    {
        ProduktyProgramContext c;
        c.Params = &params_;
        c.DateFormat = "dd.mm.yyyy";
        c.OpenWithCondition = test::OpenWithSavedCondition;
        return std::make_unique<TdmProduktyMagazynu>(system, c);
    }
    // A stored product: key, group, trade name, barcode, NFZ code (0: none).
    void Produkt(int klucz, int material, const std::string& nazwa, const std::string& kod = "", int kodNfz = 0,
                 double wOpak = 10)
    {
        // Written by SQL, past the module's checks, so a test can store what a save would refuse:
        // an empty name, a package of 0 or a barcode held twice. An empty barcode and an NFZ code
        // of 0 go in as NULL.
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, KOD_KRESKOWY, KOD_NFZ, JM_EWID, JM_OPAK, "
             "ILOSC_W_OPAK, DAWKA, ILOSC_DAWEK, ILOSC_J_MIARY, PRODUCENT, OPIS) VALUES (?, ?, ?, ?, ?, 'tab', "
             "'Opk', ?, 500, 2, 1000, 'Polfa', '500 mg, 10 tabl.')",
             {Variant(klucz), Variant(material), Variant(nazwa), kod.empty() ? Variant() : Variant(kod),
              kodNfz > 0 ? Variant(kodNfz) : Variant(), Variant(wOpak)});
    }
    // A new product of group 1 that passes every check of a drug.
    void NowyLek(TdmProduktyMagazynu& dm)
    {
        // A key of 0 asks for a new one. JM_OPAK is not typed because the append fills it with
        // Opk, and neither is ILOSC_J_MIARY: the dose cascade gives 500 * 2 = 1000, without which
        // a drug's save is refused.
        dm.ProduktyAppend(0);
        dm.Produkty.FieldByName("MATERIAL").SetAsInteger(1);
        dm.Produkty.FieldByName("NAZWA_HANDLOWA").SetAsString("Duomox");
        dm.Produkty.FieldByName("JM_EWID").SetAsString("tab");
        dm.Produkty.FieldByName("ILOSC_W_OPAK").SetAsFloat(20);
        dm.Produkty.FieldByName("DAWKA").SetAsFloat(500);
        dm.Produkty.FieldByName("ILOSC_DAWEK").SetAsFloat(2);
    }
    // Joins the fields' texts with "|" so that a row compares as one string; an empty field leaves
    // nothing between its bars. The bar is written only once there is text before it, so the list
    // should begin with a field that is filled.
    std::string Pola(TQelClientDataSet& ds, const std::vector<std::string>& pola)
    {
        std::string out;
        for (const std::string& p : pola)
            out += (out.empty() ? "" : "|") + ds.FieldByName(p).AsString();
        return out;
    }

    // Declared before dm_, and so destroyed after it, because the module is given this list's
    // address.
    TQelParamList params_;
    std::unique_ptr<TdmProduktyMagazynu> dm_;
};

// ---------------------------------------------------------------------------
// The product's save

struct ZapisCase {
    // Becomes part of the test's name through the lambda of the suite below, so it must be unique
    // and made of letters and digits.
    const char* name;
    // Passed to SetTypMaterialu: "L" for drugs, "M" for materials.
    const char* typ;
    const char* pole;      // the field typed differently from a valid drug
    const char* wartosc;   // "" clears it
    const char* expected;  // "" when saved
};

// The fixture of the save cases: one instance, with a fresh SetUp, for each ZapisCase.
class ZapisProduktu : public Produkty, public ::testing::WithParamInterface<ZapisCase> {};

// Starts from a product that would be saved and spoils one field, so a refusal can come only from
// the rule under test. The separate check and the save must give the same text.
TEST_P(ZapisProduktu, EachRuleAloneKeepsWhatWasTyped)
{
    const ZapisCase& c = GetParam();
    // NowyLek puts the product in drug group 1 even when the type here is "M". The "M" cases pass
    // without a dose, so the module's type decides which rules apply, not the TYP of the group.
    dm_->SetTypMaterialu(c.typ);
    NowyLek(*dm_);
    // Both fields are emptied here to see which message wins; the name is expected to be reported
    // before the unit.
    if (std::string(c.pole) == "NAZWA_HANDLOWA+JM_EWID") {
        dm_->Produkty.FieldByName("NAZWA_HANDLOWA").Clear();
        dm_->Produkty.FieldByName("JM_EWID").Clear();
    } else if (*c.wartosc) {
        dm_->Produkty.FieldByName(c.pole).SetAsString(c.wartosc);
    } else {
        dm_->Produkty.FieldByName(c.pole).Clear();
    }
    // Read while the row is still open, to find the stored row by it afterwards.
    const std::int64_t klucz = dm_->Produkty.FieldByName("KLUCZ").AsInteger();
    // The check runs on its own first. It must leave the row in its insert state, or the save on
    // the next line would have nothing to write.
    EXPECT_EQ(Raised([&] { dm_->TestProduktuIndeksu(); }), c.expected) << "checked before the transaction";
    EXPECT_EQ(Raised([&] { dm_->ProduktyZapisz(); }), c.expected);
    if (*c.expected) {
        // After a refusal the row is still being inserted, so the user can correct the one field
        // and save again.
        EXPECT_EQ(dm_->Produkty.State(), TDataSetState::dsInsert);
        // The package typed by NowyLek is 20. In the case that spoils this very field, the spoiled
        // value must still be there.
        EXPECT_EQ(dm_->Produkty.FieldByName("ILOSC_W_OPAK").AsString(),
                  std::string(c.pole) == "ILOSC_W_OPAK" ? std::string(c.wartosc) : "20");
        EXPECT_EQ(Value("SELECT COUNT(*) FROM PRODUKTY").AsInteger(), 0) << "nothing written";
    } else {
        EXPECT_EQ(dm_->Produkty.State(), TDataSetState::dsBrowse);
        // In SQL, joining text with a NULL gives NULL, so this single comparison also shows that
        // none of the five columns was left empty. VAT, ILOSC_W_STAT and JM_OPAK were not typed;
        // they hold what the append set.
        EXPECT_EQ(Value("SELECT NAZWA_HANDLOWA || '|' || MASA_NETTO || '|' || VAT || '|' || ILOSC_W_STAT || '|' || "
                        "JM_OPAK FROM PRODUKTY WHERE KLUCZ = ?",
                        {Variant(klucz)})
                      .AsString(),
                  "Duomox|0.000000000000000|A|1.000000000000000|Opk")
            << "the net mass stored as 0";
    }
}

// "Valid" clears OPIS, which is optional. A name of spaces counts as no name, and a dose or number
// of doses of 0 counts as missing for a drug. Materials may go without both, but a package of 0 is
// refused for them too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZapisProduktu,
    ::testing::Values(ZapisCase{"Valid", "L", "OPIS", "", ""},
                      ZapisCase{"NoName", "L", "NAZWA_HANDLOWA", "", kBrakNazwyProduktu},
                      ZapisCase{"BlankName", "L", "NAZWA_HANDLOWA", "   ", kBrakNazwyProduktu},
                      ZapisCase{"NameBeforeUnit", "L", "NAZWA_HANDLOWA+JM_EWID", "", kBrakNazwyProduktu},
                      ZapisCase{"NoRecordUnit", "L", "JM_EWID", "", kBrakJednostkiEwidencyjnej},
                      ZapisCase{"NoPackageUnit", "L", "JM_OPAK", "", kNiekompletnyOpisOpakowania},
                      ZapisCase{"ZeroPackage", "L", "ILOSC_W_OPAK", "0", kNiekompletnyOpisOpakowania},
                      ZapisCase{"NoDose", "L", "DAWKA", "0", kBrakOpisuDawki},
                      ZapisCase{"NoDoses", "L", "ILOSC_DAWEK", "0", kBrakOpisuDawki},
                      ZapisCase{"MaterialWithoutDose", "M", "DAWKA", "0", ""},
                      ZapisCase{"MaterialWithoutDoses", "M", "ILOSC_DAWEK", "", ""},
                      ZapisCase{"MaterialZeroPackage", "M", "ILOSC_W_OPAK", "0", kNiekompletnyOpisOpakowania}),
    [](const ::testing::TestParamInfo<ZapisCase>& info) { return std::string(info.param.name); });

// The conversion rule needs a test of its own because the cascade fills ILOSC_J_MIARY whenever a
// dose is typed through the module.
TEST_F(Produkty, ADrugWithoutTheUnitConversionIsRefused)
{
    dm_->SetTypMaterialu("L");
    // Typed in the module, 500 and 2 would give 1000. SQL stores the combination with 0 instead.
    Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, JM_EWID, JM_OPAK, ILOSC_W_OPAK, DAWKA, ILOSC_DAWEK, "
         "ILOSC_J_MIARY) VALUES (9, 1, 'Stary', 'tab', 'Opk', 10, 500, 2, 0)");
    dm_->ProduktOtworz(9);
    dm_->Produkty.Edit();
    // OPIS takes part in no dose cascade, so the edit leaves ILOSC_J_MIARY at 0 for the save to
    // find.
    dm_->Produkty.FieldByName("OPIS").SetAsString("nowy opis");
    EXPECT_EQ(Raised([&] { dm_->ProduktyZapisz(); }), kBrakPrzeliczeniaJednostek);
    EXPECT_EQ(dm_->Produkty.State(), TDataSetState::dsEdit);
    EXPECT_EQ(dm_->Produkty.FieldByName("OPIS").AsString(), "nowy opis");
    EXPECT_TRUE(Value("SELECT OPIS FROM PRODUKTY WHERE KLUCZ = 9").IsNull());
    // The same pending edit is saved after the type changes, with nothing retyped. The rules
    // therefore go by the type set at the time of the save.
    dm_->SetTypMaterialu("M");
    EXPECT_EQ(Raised([&] { dm_->ProduktyZapisz(); }), "") << "materials need no conversion";
    EXPECT_EQ(Value("SELECT OPIS FROM PRODUKTY WHERE KLUCZ = 9").AsString(), "nowy opis");
}

TEST_F(Produkty, DuringTheImportOnlyTheNetMassIsSet)
{
    // With this flag set, a product with neither name nor record unit is saved, which the ordinary
    // rules refuse.
    dm_->WCzasieImportu = true;
    dm_->ProduktyAppend(0);
    dm_->Produkty.FieldByName("MATERIAL").SetAsInteger(1);
    EXPECT_EQ(Raised([&] { dm_->ProduktyZapisz(); }), "");
    // COALESCE turns the missing name into "-"; without it the NULL would make the whole text
    // NULL. The zero after the bar shows that the save still sets the net mass.
    EXPECT_EQ(Value("SELECT COALESCE(NAZWA_HANDLOWA, '-') || '|' || MASA_NETTO FROM PRODUKTY").AsString(),
              "-|0.000000000000000");
}

// ---------------------------------------------------------------------------
// Cascades and the package question

struct DawkaCase {
    const char* name;
    // Stored by SQL before the product is opened, so the cascade does not touch the starting
    // figures.
    double dawka, dawek, jMiary;   // stored
    const char* pole;
    double wartosc;
    const char* expected;   // DAWKA|ILOSC_DAWEK|ILOSC_J_MIARY after the change
};

class KaskadaDawki : public Produkty, public ::testing::WithParamInterface<DawkaCase> {};

// The three fields are tied by dose * doses = amount, and a change to one must not come back round
// to itself. With a dose of 3 and an amount of 1 the doses become 1 / 3 = 0.33; if that set the
// amount again, it would turn from 1 into 0.99.
TEST_P(KaskadaDawki, OneChangeSetsTheOthersOnce)
{
    const DawkaCase& c = GetParam();
    Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, DAWKA, ILOSC_DAWEK, ILOSC_J_MIARY) VALUES (9, 1, ?, ?, ?)",
         {Variant(c.dawka), Variant(c.dawek), Variant(c.jMiary)});
    dm_->ProduktOtworz(9);
    dm_->Produkty.Edit();
    dm_->Produkty.FieldByName(c.pole).SetAsFloat(c.wartosc);
    EXPECT_EQ(Pola(dm_->Produkty, {"DAWKA", "ILOSC_DAWEK", "ILOSC_J_MIARY"}), c.expected);
}

// A new dose recalculates the amount when there are doses (250 * 2 = 500), or the doses when only
// an amount is stored (1000 / 250 = 4). A dose of 0 clears the doses and leaves the amount. The
// amount is rounded to three places, 0.33333 * 2 giving 0.667, and the doses to two. An amount
// typed without a dose gives 0 doses, so nothing is divided by zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, KaskadaDawki,
    ::testing::Values(DawkaCase{"DoseWithDoses", 500, 2, 1000, "DAWKA", 250, "250|2|500"},
                      DawkaCase{"DoseToZeroClearsDoses", 500, 2, 1000, "DAWKA", 0, "0|0|1000"},
                      DawkaCase{"DoseWithAmountOnly", 0, 0, 1000, "DAWKA", 250, "250|4|1000"},
                      DawkaCase{"DoseRoundsToThree", 0.3333, 2, 1, "DAWKA", 0.33333, "0.33333|2|0.667"},
                      DawkaCase{"Doses", 500, 2, 1000, "ILOSC_DAWEK", 3, "500|3|1500"},
                      DawkaCase{"DosesWithoutDose", 0, 2, 1000, "ILOSC_DAWEK", 3, "0|3|0"},
                      DawkaCase{"Amount", 500, 2, 1000, "ILOSC_J_MIARY", 750, "500|1.5|750"},
                      DawkaCase{"AmountRoundsToTwo", 3, 2, 6, "ILOSC_J_MIARY", 1, "3|0.33|1"},
                      DawkaCase{"AmountWithoutDose", 0, 2, 1000, "ILOSC_J_MIARY", 750, "0|0|750"}),
    [](const ::testing::TestParamInfo<DawkaCase>& info) { return std::string(info.param.name); });

// A name or unit is copied into a related field only while that field is empty. Each pair is
// therefore changed twice: the first change fills the field and the second must leave it alone.
TEST_F(Produkty, NamesAndUnitsFillTheEmptyFields)
{
    Produkt(5, 1, "");
    dm_->ProduktOtworz(5);
    dm_->Produkty.Edit();
    dm_->Produkty.FieldByName("NAZWA_HANDLOWA").Clear();
    // Indeks is edited without a call to IndeksOtworz: opening the product has opened its group as
    // well.
    dm_->Indeks.Edit();
    dm_->Indeks.FieldByName("NAZWA").SetAsString("Amoksycylina forte");
    EXPECT_EQ(Pola(dm_->Indeks, {"NAZWA", "NAZWA_MNAR"}), "Amoksycylina forte|Amoksycylina forte");
    // The copy crosses from the group's dataset to the product's, which works here with both being
    // edited at once.
    EXPECT_EQ(dm_->Produkty.FieldByName("NAZWA_HANDLOWA").AsString(), "Amoksycylina forte");
    // Filled fields are left alone.
    dm_->Indeks.FieldByName("NAZWA").SetAsString("Amoxicillinum");
    EXPECT_EQ(Pola(dm_->Indeks, {"NAZWA", "NAZWA_MNAR"}), "Amoxicillinum|Amoksycylina forte");
    EXPECT_EQ(dm_->Produkty.FieldByName("NAZWA_HANDLOWA").AsString(), "Amoksycylina forte");
    // Produkt leaves JM_STAT unset, so the first unit typed fills it and the second, "fiol", does
    // not.
    dm_->Produkty.FieldByName("JM_EWID").SetAsString("amp");
    EXPECT_EQ(dm_->Produkty.FieldByName("JM_STAT").AsString(), "amp");
    dm_->Produkty.FieldByName("JM_EWID").SetAsString("fiol");
    EXPECT_EQ(dm_->Produkty.FieldByName("JM_STAT").AsString(), "amp");
}

TEST_F(Produkty, ThePackageOfAProductWithDocumentsChangesOnlyWhenTheUserSaysYes)
{
    Produkt(5, 1, "Duomox");
    Produkt(6, 1, "Bez dokumentów");
    // Documents reach a product through its batches: the turnover line below names batch 50, and
    // batch 50 names product 5. Product 6 gets no batch and so has no documents.
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, PRODUKT, ZAKLAD) VALUES (50, 5, 3)");
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, WMAGAZYNIE, PRZYCH_ROZCH, ILOSC) VALUES (1, 50, '+', 10)");
    // The answers are used in order, No for the first change and Yes for the second. None is left
    // for product 6, which must not ask.
    auto ui = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, true});
    SetUserInteraction(ui);
    dm_->ProduktOtworz(5);
    EXPECT_TRUE(dm_->Produkty.FieldByName("SaDokumenty").AsBoolean());
    dm_->Produkty.Edit();
    // The question comes when the field is set, not at the save. An answer of No ends the
    // assignment with an abort, which Raised reports as "(abort)".
    EXPECT_EQ(Raised([&] { dm_->Produkty.FieldByName("ILOSC_W_OPAK").SetAsFloat(20); }), "(abort)");
    EXPECT_EQ(dm_->Produkty.FieldByName("ILOSC_W_OPAK").AsFloat(), 10) << "No keeps the old package";
    std::string pytanie;
    for (const std::string& l : PytanieOZmianieOpakowania())
        pytanie += (pytanie.empty() ? "" : "\n\r") + l;
    // Pins the wording and the "\n\r" between the lines, so a change to the text has to be made
    // here as well.
    EXPECT_EQ(pytanie, "UWAGA\n\rWystępują dokumenty dla produktu\n\rZmiana w opisie opakowania spowoduje "
                       "niezgodności w dokumentach\n\r(stany ewidencyjne pozostaną poprawne)\n\rCzy kontynuować "
                       "zmiany (dla anulowania wciśnij Nie a potem Esc) ?");
    // ASSERT and not EXPECT, since the steps after it count on exactly one question so far.
    ASSERT_EQ(ui->questions, std::vector<std::string>{pytanie});
    EXPECT_EQ(Raised([&] { dm_->Produkty.FieldByName("ILOSC_W_OPAK").SetAsFloat(20); }), "");
    EXPECT_EQ(dm_->Produkty.FieldByName("ILOSC_W_OPAK").AsFloat(), 20);
    // Drops the unsaved package of 20 before another product is opened.
    dm_->ProduktyAnuluj();
    dm_->ProduktOtworz(6);
    EXPECT_FALSE(dm_->Produkty.FieldByName("SaDokumenty").AsBoolean());
    dm_->Produkty.Edit();
    dm_->Produkty.FieldByName("ILOSC_W_OPAK").SetAsFloat(30);
    // The two questions are the ones asked for product 5.
    EXPECT_EQ(ui->questions.size(), 2u) << "no question without documents";
}

// ---------------------------------------------------------------------------
// Barcodes

struct EanCase {
    const char* name;
    // The barcode typed into the new product; 5901 and 5902 are taken by the two stored products,
    // 5903 is free.
    const char* kod;
    // 0 leaves KOD_NFZ empty.
    int kodNfz;
    const char* expected;   // the save's refusal, "" when saved
    const char* bladEan;    // BladEAN of the saved product
};

class KodKreskowy : public Produkty, public ::testing::WithParamInterface<EanCase> {};

// Two products may share a barcode only when both have an NFZ code and the codes differ. Even then
// the saved product carries a notice in BladEAN.
TEST_P(KodKreskowy, TheNfzCodeException)
{
    const EanCase& c = GetParam();
    Produkt(1, 1, "A", "5901");        // no NFZ code
    Produkt(2, 1, "B", "5902", 77);
    dm_->SetTypMaterialu("L");
    NowyLek(*dm_);
    dm_->Produkty.FieldByName("KOD_KRESKOWY").SetAsString(c.kod);
    if (c.kodNfz > 0)
        dm_->Produkty.FieldByName("KOD_NFZ").SetAsInteger(c.kodNfz);
    EXPECT_EQ(Raised([&] { dm_->ProduktyZapisz(); }), c.expected);
    if (*c.expected) {
        // The two stored products are still the only ones.
        EXPECT_EQ(Value("SELECT COUNT(*) FROM PRODUKTY").AsInteger(), 2);
        return;
    }
    // Read from the dataset that was just saved, without opening the product again, so the notice
    // must already be up to date after the save.
    EXPECT_EQ(dm_->Produkty.FieldByName("BladEAN").AsString(), c.bladEan);
}

// Code 5901 with NFZ 88 is refused because its holder has no NFZ code, and 5902 without one
// because the new product has none. Code 5902 is refused with 77, the holder's own code, and
// accepted with 88.
INSTANTIATE_TEST_SUITE_P(
    Cases, KodKreskowy,
    ::testing::Values(EanCase{"SharedWithoutCodes", "5901", 0, kKodKreskowyInnegoProduktu, ""},
                      EanCase{"OtherHasNoNfzCode", "5901", 88, kKodKreskowyInnegoProduktu, ""},
                      EanCase{"ThisHasNoNfzCode", "5902", 0, kKodKreskowyInnegoProduktu, ""},
                      EanCase{"SameNfzCode", "5902", 77, kKodKreskowyInnegoProduktu, ""},
                      EanCase{"OtherNfzCode", "5902", 88, "",
                              "Istnieje inny produkt o tym samym kodzie kreskowym (dotyczy innego kodu NFZ)"},
                      EanCase{"Free", "5903", 0, "", ""}),
    [](const ::testing::TestParamInfo<EanCase>& info) { return std::string(info.param.name); });

// The stored pairs conflict on purpose: products 1 and 4 share 5901 without NFZ codes, and
// products 2 and 3 share 5902 with codes 77 and 88. BladEAN reports conflicts in rows that are
// already stored, not just at a save.
TEST_F(Produkty, BarcodeConflictTextsAndTrimming)
{
    Produkt(1, 1, "A", "5901");
    Produkt(2, 1, "B", "5902", 77);
    Produkt(3, 1, "C", "5902", 88);
    Produkt(4, 1, "D", "5901");
    dm_->ProduktOtworz(1);
    EXPECT_EQ(dm_->Produkty.FieldByName("BladEAN").AsString(), kInnyProduktOKodzieKreskowym);
    dm_->ProduktOtworz(2);
    // The addition about another NFZ code follows the basic text, since both holders of 5902 have
    // a code and the codes differ.
    EXPECT_EQ(dm_->Produkty.FieldByName("BladEAN").AsString(),
              std::string(kInnyProduktOKodzieKreskowym) + kDotyczyInnegoKoduNFZ);
    dm_->ProduktyWyczysc();
    NowyLek(*dm_);
    // The brackets in the query below make any stored space visible.
    dm_->Produkty.FieldByName("KOD_KRESKOWY").SetAsString("  5903 ");
    dm_->ProduktyZapisz();
    EXPECT_EQ(Value("SELECT '[' || KOD_KRESKOWY || ']' FROM PRODUKTY WHERE NAZWA_HANDLOWA = 'Duomox'").AsString(),
              "[5903]");
    NowyLek(*dm_);
    // Spaces must not let the same code in twice: " 5903" has to meet the "5903" stored a moment
    // ago.
    dm_->Produkty.FieldByName("KOD_KRESKOWY").SetAsString(" 5903");
    EXPECT_EQ(Raised([&] { dm_->ProduktyZapisz(); }), kKodKreskowyInnegoProduktu) << "the trimmed code is tested";
    EXPECT_EQ(dm_->Produkty.FieldByName("KOD_KRESKOWY").AsString(), " 5903") << "what was typed is kept";
}

// A 14-character code with a leading zero finds products stored under it as it stands and products
// stored under its last 13 characters. The reverse does not hold: the 13 characters do not find a
// product stored with 14.
TEST_F(Produkty, BarcodeSearchReadsAGtin14AsTheEan13)
{
    Produkt(1, 1, "Trzynaście", "5909990000012");
    Produkt(2, 1, "Czternaście", "05909990000029");
    // Returns the names found, each closed by ";", so a second, unexpected match would show up in
    // the text. With no match it returns "".
    auto znalezione = [&](const std::string& kod) {
        dm_->WykazProduktowOtworz(kod);
        std::string out;
        for (dm_->WykazProduktow.First(); !dm_->WykazProduktow.Eof(); dm_->WykazProduktow.Next())
            out += dm_->WykazProduktow.FieldByName("NAZWA_HANDLOWA").AsString() + ";";
        return out;
    };
    EXPECT_EQ(znalezione("5909990000012"), "Trzynaście;");
    EXPECT_EQ(znalezione("05909990000012"), "Trzynaście;");
    EXPECT_EQ(znalezione("05909990000029"), "Czternaście;");
    EXPECT_EQ(znalezione("5909990000029"), "") << "a 13-character code never finds the 14";
    EXPECT_EQ(znalezione("15909990000012"), "") << "only a leading zero is dropped";
    EXPECT_EQ(znalezione(std::string(1, 'x') + "0590999000001"), "");
}

// ---------------------------------------------------------------------------
// The group's data test and the lists

struct GrupaCase {
    const char* name;
    const char* typ;
    const char* grupa;
    const char* symbol;
    const char* nazwa;
    const char* jm;
    // The refusal text, or "" when the group is saved.
    const char* expected;
};

class TestGrupy : public Produkty, public ::testing::WithParamInterface<GrupaCase> {};

// Each case types all four fields of a new group and saves it, with the type taken from the case.
TEST_P(TestGrupy, RulesInTheirOrder)
{
    const GrupaCase& c = GetParam();
    // A drug group that already holds symbol A-1, so that the case "DrugSymbolMayRepeat" has a
    // symbol to repeat.
    Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, JM) VALUES (3, 'L', 'ANT', 'A-1', 'Lek', 'mg')");
    dm_->SetTypMaterialu(c.typ);
    dm_->IndeksAppend(0);
    for (auto [pole, wartosc] : {std::pair{"GRUPA", c.grupa}, std::pair{"SYMBOL", c.symbol},
                                 std::pair{"NAZWA", c.nazwa}, std::pair{"JM", c.jm}})
        dm_->Indeks.FieldByName(pole).SetAsString(wartosc);
    EXPECT_EQ(Raised([&] { dm_->IndeksZapisz(); }), c.expected);
    EXPECT_EQ(dm_->Indeks.State(), *c.expected ? TDataSetState::dsInsert : TDataSetState::dsBrowse);
    // Two groups from SetUp and the one above make 3; a saved case adds the fourth.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM INDEKS").AsInteger(), *c.expected ? 3 : 4);
}

// For a material the symbol is checked before the rest: with both symbol and name empty, the
// symbol's message comes. A symbol must be unique within its group, so G-1 is taken in OPA but
// free in BIN. Drugs may leave it empty or repeat it. BIN has no entry in kSlowniki, so a save
// does not require a group with a description.
INSTANTIATE_TEST_SUITE_P(
    Cases, TestGrupy,
    ::testing::Values(GrupaCase{"Material", "M", "OPA", "G-2", "Gaza jałowa", "szt", ""},
                      GrupaCase{"MaterialWithoutSymbol", "M", "OPA", "", "Gaza", "szt", kBrakSymboluMaterialu},
                      GrupaCase{"SymbolBeforeName", "M", "OPA", "", "", "szt", kBrakSymboluMaterialu},
                      GrupaCase{"NoGroup", "M", "", "G-2", "Gaza", "szt", kBrakRodzajuJmNazwy},
                      GrupaCase{"NoName", "M", "OPA", "G-2", "", "szt", kBrakRodzajuJmNazwy},
                      GrupaCase{"NoUnit", "L", "ANT", "", "Lek", "", kBrakRodzajuJmNazwy},
                      GrupaCase{"SymbolTaken", "M", "OPA", "G-1", "Gaza 2", "szt", kIstniejeIndeksOSymbolu},
                      GrupaCase{"SymbolOfAnotherGroup", "M", "BIN", "G-1", "Bandaż", "szt", ""},
                      GrupaCase{"DrugNeedsNoSymbol", "L", "ANT", "", "Lek", "mg", ""},
                      GrupaCase{"DrugSymbolMayRepeat", "L", "ANT", "A-1", "Lek", "mg", ""}),
    [](const ::testing::TestParamInfo<GrupaCase>& info) { return std::string(info.param.name); });

TEST_F(Produkty, GroupCalculatedFieldsAndSearch)
{
    // The search for "xicill" below can match only this name, as "Amoksycylina" does not contain
    // it. The hit shows that NAZWA_MNAR is searched too.
    Exec("UPDATE INDEKS SET NAZWA_MNAR = 'Amoxicillinum' WHERE KLUCZ = 1");
    dm_->IndeksOtworz(1);
    EXPECT_EQ(Pola(dm_->Indeks, {"OpisJM", "OpisGrupy"}), "miligram|Antybiotyki");
    dm_->IndeksOtworz(2);
    EXPECT_EQ(Pola(dm_->Indeks, {"OpisJM", "OpisGrupy"}), "sztuka|Opatrunki");

    TQelOpenDataObject warunki;
    // With no condition set the list stays closed instead of reading every group.
    dm_->IndeksOtworz(warunki);
    EXPECT_FALSE(dm_->Indeks.Active()) << "nothing set";
    warunki.FieldByName("Nazwa_indeksu").SetAsString("xicill");
    dm_->IndeksOtworz(warunki);
    ASSERT_EQ(dm_->Indeks.RecordCount(), 1);
    EXPECT_EQ(dm_->Indeks.FieldByName("KLUCZ").AsInteger(), 1);
    // The letter "a" occurs in the names of both groups, so it is the type that narrows the list
    // to group 2.
    warunki.FieldByName("Nazwa_indeksu").SetAsString("a");
    warunki.FieldByName("typ").SetAsString("M");
    warunki.FieldByName("order").SetAsString("symbol");
    dm_->IndeksOtworz(warunki);
    ASSERT_EQ(dm_->Indeks.RecordCount(), 1);
    EXPECT_EQ(dm_->Indeks.FieldByName("KLUCZ").AsInteger(), 2);
    // The order becomes part of the statement's text and cannot be passed as a value, so anything
    // that is not an allowed column is refused and quoted in the message.
    warunki.FieldByName("order").SetAsString("NAZWA; DELETE FROM INDEKS");
    EXPECT_EQ(Raised([&] { dm_->IndeksOtworz(warunki); }), "Niedozwolony porządek listy : NAZWA; DELETE FROM INDEKS");
}

struct WarunekCase {
    const char* name;
    // The conditions to set, by field name. The Variant keeps each value's kind: a number, a text
    // or a flag.
    std::vector<std::pair<const char*, Variant>> pola;
    const char* where;    // after the join, "" for a closed list
    const char* params;   // values joined by "|"
};

class WarunkiWykazu : public Produkty, public ::testing::WithParamInterface<WarunekCase> {};

// Checks the statement as built, without opening the list, so a wrong clause shows directly and
// not as missing rows.
TEST_P(WarunkiWykazu, StatementAndValues)
{
    const WarunekCase& c = GetParam();
    TQelOpenDataObject warunki;
    for (const auto& [pole, wartosc] : c.pola)
        warunki.FieldByName(pole).SetValue(wartosc);
    const SqlFragment f = dm_->ZapytanieWykazuProduktow(warunki);
    const std::string join = "FROM PRODUKTY PR JOIN INDEKS ID ON ID.KLUCZ = PR.MATERIAL";
    const std::size_t at = f.sql.find(join);
    // Only what follows the join is compared, so the selected columns can change freely. A
    // statement without the join is compared whole: the empty text of a closed list equals "", and
    // any other appears in full in the failure.
    const std::string where = at == std::string::npos ? f.sql : f.sql.substr(at + join.size());
    std::string params;
    // The values are joined in their own order, which must be that of the question marks in the
    // statement.
    for (const Variant& v : f.params)
        params += (params.empty() ? "" : "|") + v.AsString();
    EXPECT_EQ(where, c.where);
    EXPECT_EQ(params, c.params);
}

// The unit alone sets no condition; it counts only together with WReceptariuszu. A searched name
// is put in capitals and its "_" escaped to stand for itself, so amo_x gives %AMO\_X%, once for
// each of the six columns. A list of keys gets one question mark per key. RecepturaProduktu is 1
// for products with a recipe and -1 for those without. A saved condition opens the list, but
// neither its text nor its value is in this statement.
INSTANTIATE_TEST_SUITE_P(
    Cases, WarunkiWykazu,
    ::testing::Values(
        WarunekCase{"Nothing", {}, "", ""},
        WarunekCase{"OnlyAUnitWithoutAFlag", {{"zaklad", Variant(5)}}, "", ""},
        WarunekCase{"TypeAndGroup",
                    {{"typ", Variant("L")}, {"grupa", Variant("ANT")}},
                    " WHERE ID.TYP = ? AND ID.GRUPA = ? ORDER BY PR.NAZWA_HANDLOWA",
                    "L|ANT"},
        WarunekCase{"Name",
                    {{"Nazwa_produktu", Variant("amo_x")}},
                    " WHERE (UPPER(PR.NAZWA_HANDLOWA) LIKE ? ESCAPE '\\' OR UPPER(PR.OPIS) LIKE ? ESCAPE '\\' OR "
                    "UPPER(PR.PRODUCENT) LIKE ? ESCAPE '\\' OR UPPER(ID.NAZWA) LIKE ? ESCAPE '\\' OR "
                    "UPPER(ID.OPIS) LIKE ? ESCAPE '\\' OR UPPER(ID.NAZWA_MNAR) LIKE ? ESCAPE '\\') "
                    "ORDER BY PR.NAZWA_HANDLOWA",
                    "%AMO\\_X%|%AMO\\_X%|%AMO\\_X%|%AMO\\_X%|%AMO\\_X%|%AMO\\_X%"},
        WarunekCase{"SymbolAndBarcode",
                    {{"Symbol_produktu", Variant("g-1")}, {"Kod_kreskowy", Variant("590")}},
                    " WHERE UPPER(ID.SYMBOL) LIKE ? ESCAPE '\\' AND PR.KOD_KRESKOWY LIKE ? ESCAPE '\\' "
                    "ORDER BY PR.NAZWA_HANDLOWA",
                    "%G-1%|%590%"},
        WarunekCase{"ListOfKeys",
                    {{"ListaProduktow", Variant("3, 5")}},
                    " WHERE PR.KLUCZ IN (?, ?) ORDER BY PR.NAZWA_HANDLOWA",
                    "3|5"},
        WarunekCase{"Formulary",
                    {{"WReceptariuszu", Variant(true)}, {"zaklad", Variant(5)}},
                    " WHERE EXISTS (SELECT 1 FROM ZAKLADY_PRODUKTOW ZP WHERE ZP.PRODUKT = PR.KLUCZ AND ZP.ZAKLAD = ?) "
                    "ORDER BY PR.NAZWA_HANDLOWA",
                    "5"},
        WarunekCase{"WithRecipe",
                    {{"RecepturaProduktu", Variant(1)}},
                    " WHERE EXISTS (SELECT 1 FROM RECEPTURA R WHERE R.PRODUKT = PR.KLUCZ) ORDER BY PR.NAZWA_HANDLOWA",
                    ""},
        WarunekCase{"WithoutRecipe",
                    {{"RecepturaProduktu", Variant(-1)}, {"order", Variant("id.nazwa")}},
                    " WHERE NOT EXISTS (SELECT 1 FROM RECEPTURA R WHERE R.PRODUKT = PR.KLUCZ) ORDER BY ID.NAZWA",
                    ""},
        WarunekCase{"GroupAndSupplier",
                    {{"DlaIndeksu", Variant(true)}, {"indeks", Variant(2)}, {"Dostawca", Variant(7)}},
                    " WHERE PR.MATERIAL = ? AND EXISTS (SELECT 1 FROM POZYCJAOBROTU PO JOIN WMAGAZYNIE W ON "
                    "W.KLUCZ = PO.WMAGAZYNIE JOIN OBROTYMAGAZYNU OM ON OM.KLUCZ = PO.OBROTYMAGAZYNU WHERE "
                    "W.PRODUKT = PR.KLUCZ AND PO.PRZYCH_ROZCH = '+' AND OM.FIRMA = ?) ORDER BY PR.NAZWA_HANDLOWA",
                    "2|7"},
        WarunekCase{"SavedConditionAlone",
                    {{"Sql", Variant("KOD_NFZ > :KOD")}, {"SqlParams", Variant("KOD=5")}},
                    " ORDER BY PR.NAZWA_HANDLOWA",
                    ""}),
    [](const ::testing::TestParamInfo<WarunekCase>& info) { return std::string(info.param.name); });

TEST_F(Produkty, TheListRefusesWhatIsNoKeyOrColumn)
{
    TQelOpenDataObject warunki;
    // The list of keys is read number by number, and an entry that is no number is refused before
    // the list opens.
    warunki.FieldByName("ListaProduktow").SetAsString("3) OR (1=1");
    EXPECT_EQ(Raised([&] { dm_->WykazProduktowOtworz(warunki); }),
              "Niepoprawna wartość na liście liczb: \"3) OR (1=1\"");
    EXPECT_FALSE(dm_->WykazProduktow.Active());
    // A valid key now, so that the refusal which follows can come only from the order.
    warunki.FieldByName("ListaProduktow").SetAsString("3");
    warunki.FieldByName("order").SetAsString("(SELECT 1 FROM RDB$DATABASE)");
    EXPECT_EQ(Raised([&] { dm_->WykazProduktowOtworz(warunki); }),
              "Niedozwolony porządek listy : (SELECT 1 FROM RDB$DATABASE)");
}

TEST_F(Produkty, TheListWithItsCalculatedFields)
{
    // Three kinds of row: a drug in packages of 10, a drug with a package of 0, for which no
    // package figures can be worked out, and a material.
    Produkt(1, 1, "Duomox", "5901");
    Produkt(2, 1, "Bez opakowania", "5902", 0, 0);
    Produkt(3, 2, "Gaza jałowa", "5903");
    Exec("INSERT INTO KODY_PRODUKTOW (PRODUKT, TYP, KOD, DOSTAWCA) VALUES (1, 'PHI', '1', 0)");
    Exec("UPDATE PRODUKTY SET DATA_ATESTU = '2022-03-05' WHERE KLUCZ = 1");
    // The dates are worked out by the database from its own current day, so the expiry cases hold
    // whenever the test is run.
    const std::string jutro = "CURRENT_DATE + 1", wczoraj = "CURRENT_DATE - 1";
    // For product 1 in unit 5, the batch without an expiry date, the one for tomorrow and the one
    // for today count: 3 + 2.5 + 2 = 7.5, or 0.75 of a package. Yesterday's 7 and the 100 held in
    // unit 6 must stay out.
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, PRODUKT, ZAKLAD, ILOSC, DATA_WAZNOSCI) VALUES (10, 1, 5, 3, NULL)");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, PRODUKT, ZAKLAD, ILOSC, DATA_WAZNOSCI) VALUES (11, 1, 5, 2.5, " + jutro + ")");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, PRODUKT, ZAKLAD, ILOSC, DATA_WAZNOSCI) VALUES (12, 1, 5, 2, CURRENT_DATE)");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, PRODUKT, ZAKLAD, ILOSC, DATA_WAZNOSCI) VALUES (13, 1, 5, 7, " + wczoraj + ")");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, PRODUKT, ZAKLAD, ILOSC) VALUES (14, 1, 6, 100)");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, PRODUKT, ZAKLAD, ILOSC) VALUES (15, 2, 5, 4)");
    // The minimum of 15 appears as 1.5 packages of 10 for product 1. Product 2 has the same
    // figures stored, but with a package of 0 all of them, Minimum and Partia included, are
    // expected empty.
    Exec("INSERT INTO ZAKLADY_PRODUKTOW (ZAKLAD, PRODUKT, MINIMUM, PARTIA) VALUES (5, 1, 15, 40)");
    Exec("INSERT INTO ZAKLADY_PRODUKTOW (ZAKLAD, PRODUKT, MINIMUM, PARTIA) VALUES (5, 2, 15, 40)");

    dm_->SetTypMaterialu("L");
    TQelParamList& stan = dm_->WykazProduktow.GetQelDataSetCustomState();
    // Names the unit whose stock the list calculates. It is set before the list is opened; with 0,
    // as further down, the stock fields are empty.
    stan.WriteAsInteger("CALCULATE", "MAGAZYN", 5);
    // Product keys, one to a line and in no particular order. Both drugs are listed, so both rows
    // show "Tak" in WReceptariuszuOsoby.
    stan.GetSection("Receptariusz.produkty").SetText("2\n1");
    TQelOpenDataObject warunki;
    warunki.FieldByName("typ").SetAsString("L");
    warunki.FieldByName("WReceptariuszu").SetAsBoolean(true);
    warunki.FieldByName("zaklad").SetAsInteger(5);
    dm_->WykazProduktowOtworz(warunki);
    const std::vector<std::string> pola{"NAZWA_HANDLOWA", "StanBiezacyZakladu", "StanBiezacyZakladuOpk", "Minimum",
                                        "MinimumOpak", "Partia", "OpisJM", "OpisJMOpk", "OpisGrupy", "OpisPelny",
                                        "WReceptariuszuOsoby"};
    // Kept in the order of the list, which without an order condition goes by trade name: "Bez
    // opakowania" comes before "Duomox".
    std::vector<std::string> rows;
    for (dm_->WykazProduktow.First(); !dm_->WykazProduktow.Eof(); dm_->WykazProduktow.Next())
        rows.push_back(Pola(dm_->WykazProduktow, pola));
    // Batches of unit 5 not expired before today: 3 + 2.5 + 2; a package of 10.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Bez opakowania|4|||||tabletka|opakowanie|Antybiotyki|Bez opakowania, Polfa, 500 mg, 10 tabl.|Tak",
                        "Duomox|7.5|0.75|15|1.5|40|tabletka|opakowanie|Antybiotyki|Duomox, Polfa, 500 mg, 10 tabl.|Tak"}));
    // After the loop the dataset still stands on its last row, Duomox. AsString gave 7.5 above,
    // while DisplayText gives two decimals and a comma.
    EXPECT_EQ(dm_->WykazProduktow.FieldByName("StanBiezacyZakladu").DisplayText(), "7,50");
    EXPECT_EQ(dm_->WykazProduktow.FieldByName("DATA_ATESTU").DisplayText(), "05.03.2022") << "the program's format";

    // Materials: the group from GrupyMaterialow, the name alone, no formulary
    // mark for persons and no formulary figures without the condition.
    dm_->SetTypMaterialu("M");
    stan.WriteAsInteger("CALCULATE", "MAGAZYN", 0);
    TQelOpenDataObject material;
    material.FieldByName("typ").SetAsString("M");
    dm_->WykazProduktowOtworz(material);
    ASSERT_EQ(dm_->WykazProduktow.RecordCount(), 1);
    // OpisJM is empty because Produkt stores the unit tab, which is described only among the units
    // of drugs. The package unit has one section for both kinds and is still found.
    EXPECT_EQ(Pola(dm_->WykazProduktow, pola), "Gaza jałowa|||||||opakowanie|Opatrunki|Gaza jałowa|");

    TQelOpenDataObject nic;
    // The list is open at this point, so empty conditions must also close one that was showing
    // rows.
    dm_->WykazProduktowOtworz(nic);
    EXPECT_FALSE(dm_->WykazProduktow.Active()) << "nothing set";
    // The explicit type selects the overload that opens the list on a single product key.
    dm_->WykazProduktowOtworz(std::int64_t{3});
    EXPECT_EQ(dm_->WykazProduktow.FieldByName("NAZWA_HANDLOWA").AsString(), "Gaza jałowa");
}

TEST_F(Produkty, SavedConditionNarrowsTheListWithItsOwnValues)
{
    Produkt(1, 1, "Duomox", "5901", 10);
    Produkt(2, 1, "Amoxil", "5902", 20);
    TQelOpenDataObject warunki;
    warunki.FieldByName("typ").SetAsString("L");
    // The name after the colon takes its value from SqlParams: with PROG=15 the NFZ code 10 is
    // left out and 20 stays. The type condition has a value of its own, and the two must not be
    // mixed up.
    warunki.FieldByName("Sql").SetAsString("KOD_NFZ > :PROG");
    warunki.FieldByName("SqlParams").SetAsString("PROG=15");
    dm_->WykazProduktowOtworz(warunki);
    ASSERT_EQ(dm_->WykazProduktow.RecordCount(), 1);
    EXPECT_EQ(dm_->WykazProduktow.FieldByName("NAZWA_HANDLOWA").AsString(), "Amoxil");
}

// ---------------------------------------------------------------------------
// Formularies, codes, tariffs

TEST_F(Produkty, FormularyMinimumInPackagesOfTheCurrentProduct)
{
    // With a package of 8, a minimum of 10 is 10 / 8 = 1.25 packages.
    Produkt(1, 1, "Duomox", "", 0, 8);
    Produkt(2, 1, "Bez opakowania", "", 0, 0);
    Exec("INSERT INTO ZAKLADY_PRODUKTOW (ZAKLAD, PRODUKT, MINIMUM, PARTIA) VALUES (5, 1, 10, 40)");
    Exec("INSERT INTO ZAKLADY_PRODUKTOW (ZAKLAD, PRODUKT, MINIMUM, PARTIA) VALUES (5, 2, 10, 40)");
    dm_->ProduktOtworz(1);
    dm_->ZakladyProduktowOtworz(1, 5);
    EXPECT_EQ(dm_->ZakladyProduktow.FieldByName("MinimumOpk").AsString(), "1.25");
    // Product 1 is still the current one. Its package must not be used for product 2's row, so the
    // field stays empty.
    dm_->ZakladyProduktowOtworz(2, 5);
    EXPECT_TRUE(dm_->ZakladyProduktow.FieldByName("MinimumOpk").IsNull()) << "not the current product";
    dm_->ProduktOtworz(2);
    dm_->ZakladyProduktowOtworz(2, 5);
    // Drops the calculated values, so that the check below is made with product 2 current and its
    // package of 0.
    dm_->ZakladyProduktow.ClearCalcData();
    EXPECT_TRUE(dm_->ZakladyProduktow.FieldByName("MinimumOpk").IsNull()) << "no package";

    dm_->ZakladyProduktowWyczysc();
    // The unit comes first and the product second here, the other way round from
    // ZakladyProduktowOtworz(1, 5) above, which takes the product first.
    dm_->ZakladyProduktowAppend(6, 2);
    dm_->ZakladyProduktow.FieldByName("MINIMUM").SetAsFloat(3);
    dm_->ZakladyProduktowZapisz();
    EXPECT_EQ(Value("SELECT ZAKLAD || '|' || PRODUKT || '|' || MINIMUM FROM ZAKLADY_PRODUKTOW WHERE ZAKLAD = 6")
                  .AsString(),
              "6|2|3.000000000000000");
}

TEST_F(Produkty, CodeDescriptionsAndTheOnePairRule)
{
    Produkt(1, 1, "Duomox");
    Produkt(2, 1, "Amoxil");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (7, 'Hurtownia Farmacol')");
    // The description is found by the code itself, as for 123, or by the BLOZ7 number: X1 matches
    // no BAZYL value but brings 7654321 and gets the same text.
    Exec("INSERT INTO BAZYL_KODY (TYP, BAZYL, BLOZ7, DAWKA, OPAKOWANIE) VALUES ('BLOZ', '123', '7654321', "
         "'500 mg', '20 tabl.')");
    // A row with an empty dose, so its description must consist of the package part alone, with no
    // comma left over.
    Exec("INSERT INTO BAZYL_KODY (TYP, BAZYL, BLOZ7, DAWKA, OPAKOWANIE) VALUES ('BLOZ', '124', NULL, '', "
         "'1 but.')");
    // Held by the other product, so that the pair is taken although the list opened for product 1
    // does not show it.
    Exec("INSERT INTO KODY_PRODUKTOW (PRODUKT, TYP, KOD, DOSTAWCA) VALUES (2, 'PHI', '100', 0)");
    dm_->KodyProduktowOtworz(1);
    struct {
        const char* typ;
        const char* kod;
        const char* bloz7;
        std::int64_t dostawca;
    } kody[] = {{"BLOZ", "123", "", 0}, {"BLOZ", "X1", "7654321", 0}, {"BLOZ", "124", "", 0},
                {"BLOZ", "999", "", 0}, {"FIRMA", "F-1", "", 7},      {"PHI", "200", "", 0}};
    // Each code is created and saved before the next is begun, so every pair is checked against
    // the ones already stored.
    for (const auto& k : kody) {
        dm_->KodProduktuUtworz(k.typ, k.kod, k.bloz7, 1, k.dostawca);
        dm_->KodProduktuZapisz();
    }
    std::vector<std::string> rows;
    for (dm_->KodyProduktow.First(); !dm_->KodyProduktow.Eof(); dm_->KodyProduktow.Next())
        rows.push_back(Pola(dm_->KodyProduktow, {"TYP", "KOD", "DOSTAWCA", "Opis"}));
    // Sorted here so that the comparison does not depend on the order in which the list keeps its
    // rows.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"BLOZ|123|0|Dawka 500 mg, Opak. 20 tabl.", "BLOZ|124|0|Opak. 1 but.",
                                              "BLOZ|999|0|", "BLOZ|X1|0|Dawka 500 mg, Opak. 20 tabl.",
                                              "FIRMA|F-1|7|Hurtownia Farmacol", "PHI|200|0|"}));

    // A pair any product holds is refused and nothing is appended.
    for (const auto& [typ, kod] : {std::pair{"PHI", "100"}, std::pair{"BLOZ", "123"}}) {
        // PHI 100 belongs to product 2 and BLOZ 123 to product 1 itself; both are refused. The
        // refusal comes from KodProduktuUtworz, before a row is appended, so the dataset is still
        // browsing its 6 rows.
        EXPECT_EQ(Raised([&] { dm_->KodProduktuUtworz(typ, kod, "", 1, 0); }), kKodWykorzystany);
        EXPECT_EQ(dm_->KodyProduktow.State(), TDataSetState::dsBrowse);
        EXPECT_EQ(dm_->KodyProduktow.RecordCount(), 6);
    }
    // The six saved for product 1 and the one stored for product 2.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM KODY_PRODUKTOW").AsInteger(), 7);
}

TEST_F(Produkty, ADeletedProductTakesItsTariffs)
{
    Produkt(1, 1, "Duomox");
    Produkt(2, 1, "Amoxil");
    Exec("INSERT INTO TARYFY_PRODUKTOW (PRODUKT, KOD_KATALOGU) VALUES (1, '5.08.09.01')");
    Exec("INSERT INTO TARYFY_PRODUKTOW (PRODUKT, KOD_KATALOGU) VALUES (1, '5.08.09.02')");
    Exec("INSERT INTO TARYFY_PRODUKTOW (PRODUKT, KOD_KATALOGU) VALUES (2, '5.08.09.03')");
    dm_->ProduktOtworz(1);
    // Opened before the deletion so that the test can see this dataset close along with the
    // products.
    dm_->TaryfyProduktowOtworz(1);
    EXPECT_EQ(dm_->TaryfyProduktow.RecordCount(), 2);
    dm_->ProduktyUsun();
    EXPECT_FALSE(dm_->Produkty.Active());
    EXPECT_FALSE(dm_->TaryfyProduktow.Active()) << "closed with the products";
    // Product 2's tariff remains, so the deletion is limited to the rows of the deleted product.
    EXPECT_EQ(Value("SELECT LIST(PRODUKT || ':' || KOD_KATALOGU) FROM TARYFY_PRODUKTOW").AsString(), "2:5.08.09.03");
    EXPECT_EQ(Value("SELECT LIST(KLUCZ) FROM PRODUKTY").AsString(), "2");
}

TEST_F(Produkty, NewRowsTakeKeysFromTheirProcedures)
{
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, PRODUKT) VALUES (500, 1)");
    dm_->ProduktyAppend(0);
    const std::int64_t produkt = dm_->Produkty.FieldByName("KLUCZ").AsInteger();
    dm_->IndeksAppend(0);
    const std::int64_t indeks = dm_->Indeks.FieldByName("KLUCZ").AsInteger();
    // Reading the procedure takes the next key, so the result is one more than the product's only
    // if nothing else drew from the series in between. IndeksAppend does not disturb it, as groups
    // have a series of their own.
    EXPECT_EQ(Value("SELECT KLUCZ FROM DAJ_WMAGAZYNIE").AsInteger(), produkt + 1) << "one series with batches";
    EXPECT_EQ(Value("SELECT KLUCZ FROM DAJ_INDEKS").AsInteger(), indeks + 1);
    EXPECT_EQ(Pola(dm_->Produkty, {"VAT", "ILOSC_W_STAT", "JM_OPAK"}), "A|1|Opk");
    // SetTypMaterialu was not called, so this is the type a new module starts with.
    EXPECT_EQ(dm_->Indeks.FieldByName("TYP").AsString(), "M");
    dm_->ProduktyAnuluj();
    dm_->IndeksAnuluj();
    // Each dataset held only its unsaved new row, and cancelling that closes the dataset.
    EXPECT_FALSE(dm_->Produkty.Active());
    EXPECT_FALSE(dm_->Indeks.Active());
    // A key other than 0 is used as given.
    dm_->ProduktyAppend(77);
    EXPECT_EQ(dm_->Produkty.FieldByName("KLUCZ").AsInteger(), 77);
}

// ---------------------------------------------------------------------------
// Two workstations at once

class DwaStanowiska : public Produkty {
protected:
    // One workstation: its own connection, a system on that connection and a module on that
    // system. Each member depends on the one before it, and destruction in reverse order respects
    // that.
    struct Stanowisko {
        std::unique_ptr<Connection> connection;
        std::unique_ptr<TdmSystem> system;
        std::unique_ptr<TdmProduktyMagazynu> dm;
    };
    void SetUp() override
    {
        Produkty::SetUp();
        for (Stanowisko& s : stanowiska_) {
            // Each workstation gets a connection of its own, so the saves of the two threads meet
            // in the database and not inside a shared connection.
            s.connection = db_->OpenAnother();
            s.system = std::make_unique<TdmSystem>(*s.connection, [] { return static_cast<Transaction*>(nullptr); });
            s.dm = Modul(*s.system);
        }
    }
    void TearDown() override
    {
        // Released from the module down to the connection, and all before the base TearDown,
        // because the connections were opened through db_.
        for (Stanowisko& s : stanowiska_) {
            s.dm.reset();
            s.system.reset();
            s.connection.reset();
        }
        Produkty::TearDown();
    }
    // Both prepare, then save together; what each save raised.
    std::vector<std::string> RazemZapisz(const std::function<void(TdmProduktyMagazynu&, int)>& przygotuj,
                                         const std::function<void(TdmProduktyMagazynu&)>& zapisz)
    {
        // Sized in advance so that each thread writes to its own element and no lock is needed.
        std::vector<std::string> wyniki(2);
        std::latch start(2);
        std::vector<std::thread> watki;
        for (int i = 0; i < 2; ++i)
            watki.emplace_back([&, i] {
                TdmProduktyMagazynu& dm = *stanowiska_[i].dm;
                // Runs on the workstation's own thread, alongside the other one. It must not
                // throw: an exception leaving a thread ends the whole test program. Only the save
                // is wrapped in Raised.
                przygotuj(dm, i);
                // Neither thread goes on to save until both have prepared, which brings the two
                // saves as close together as possible.
                start.arrive_and_wait();
                wyniki[static_cast<std::size_t>(i)] = Raised([&] { zapisz(dm); });
            });
        // The results may be read only once both threads have finished.
        for (auto& w : watki)
            w.join();
        return wyniki;
    }
    static void JedenZapisany(const std::vector<std::string>& wyniki, const std::string& message)
    {
        // Either workstation may win, so the results are compared without regard to order: exactly
        // one save without an error and one refused with the given message.
        std::multiset<std::string> got(wyniki.begin(), wyniki.end());
        EXPECT_EQ(got, (std::multiset<std::string>{"", message}));
    }
    Stanowisko stanowiska_[2];
};

TEST_F(DwaStanowiska, OneBarcodeIsStoredOnce)
{
    // A single round might let one save finish before the other starts, so the race is repeated 50
    // times, each with a fresh barcode from 591000 to 591049.
    for (int runda = 0; runda < 50; ++runda) {
        const std::string kod = "59" + std::to_string(1000 + runda);
        const auto wyniki = RazemZapisz(
            [&](TdmProduktyMagazynu& dm, int) {
                // The workstation refused in the previous round still has its unsaved product
                // open, which has to go before a new one is appended.
                dm.ProduktyWyczysc();
                NowyLek(dm);
                dm.Produkty.FieldByName("KOD_KRESKOWY").SetAsString(kod);
            },
            [](TdmProduktyMagazynu& dm) { dm.ProduktyZapisz(); });
        JedenZapisany(wyniki, kKodKreskowyInnegoProduktu);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM PRODUKTY WHERE KOD_KRESKOWY = ?", {Variant(kod)}).AsInteger(), 1)
            << "round " << runda;
    }
}

TEST_F(DwaStanowiska, OneCodeIsStoredOnce)
{
    Produkt(1, 1, "Duomox");
    Produkt(2, 1, "Amoxil");
    for (int runda = 0; runda < 50; ++runda) {
        const std::string kod = "K" + std::to_string(runda);
        const auto wyniki = RazemZapisz(
            [&](TdmProduktyMagazynu& dm, int i) {
                dm.KodProduktuWyczysc();
                // KodProduktuUtworz checks the pair too, but before the latch, when neither code
                // is stored, so both pass. The refusal must therefore come from the check made in
                // the save. The two rows belong to different products, 1 and 2.
                dm.KodProduktuUtworz("PHI", kod, "", i + 1, 0);
            },
            [](TdmProduktyMagazynu& dm) { dm.KodProduktuZapisz(); });
        JedenZapisany(wyniki, kKodWykorzystany);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM KODY_PRODUKTOW WHERE TYP = 'PHI' AND KOD = ?", {Variant(kod)})
                      .AsInteger(),
                  1)
            << "round " << runda;
    }
}

TEST_F(DwaStanowiska, OneGroupSymbolIsStoredOnce)
{
    for (int runda = 0; runda < 50; ++runda) {
        const std::string symbol = "S-" + std::to_string(runda);
        const auto wyniki = RazemZapisz(
            [&](TdmProduktyMagazynu& dm, int i) {
                dm.IndeksWyczysc();
                // No type is set, so the new group is a material, the kind whose symbol has to be
                // unique.
                dm.IndeksAppend(0);
                dm.Indeks.FieldByName("GRUPA").SetAsString("OPA");
                dm.Indeks.FieldByName("SYMBOL").SetAsString(symbol);
                // The names differ between the workstations, so the symbol is the only thing they
                // collide on.
                dm.Indeks.FieldByName("NAZWA").SetAsString("Gaza " + std::to_string(i));
                dm.Indeks.FieldByName("JM").SetAsString("szt");
            },
            [](TdmProduktyMagazynu& dm) { dm.IndeksZapisz(); });
        JedenZapisany(wyniki, kIstniejeIndeksOSymbolu);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM INDEKS WHERE SYMBOL = ?", {Variant(symbol)}).AsInteger(), 1)
            << "round " << runda;
    }
}

// Products and batches take their keys from DAJ_WMAGAZYNIE, so this draws from it on two
// connections at once.
TEST_F(DwaStanowiska, ProductAndBatchKeysNeverMeet)
{
    std::vector<std::int64_t> klucze[2];
    std::latch start(2);
    std::vector<std::thread> watki;
    for (int i = 0; i < 2; ++i)
        watki.emplace_back([&, i] {
            start.arrive_and_wait();
            for (int n = 0; n < 200; ++n) {
                // A transaction for each key, so the draws of the two connections interleave
                // instead of running as two long blocks.
                Transaction t(*stanowiska_[i].connection);
                klucze[i].push_back(QueryValue(t, "SELECT KLUCZ FROM DAJ_WMAGAZYNIE").AsInteger());
                t.Commit();
            }
        });
    for (auto& w : watki)
        w.join();
    // A set keeps a repeated key once, so 2 * 200 draws give 400 entries only if no key was handed
    // out twice.
    std::set<std::int64_t> wszystkie(klucze[0].begin(), klucze[0].end());
    wszystkie.insert(klucze[1].begin(), klucze[1].end());
    EXPECT_EQ(wszystkie.size(), 400u);
}

} // namespace
