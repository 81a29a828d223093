// A chemotherapy service priced from its purchase invoices, on a database
// made by the updater's scripts: the drug issued to the patient, its
// allocation to purchase lines (newest first, transfers followed back to
// their purchase, lines used elsewhere and invoices after the service left
// out), taking and removing the product, two workstations taking one line,
// and the accommodation periods.
#include "Chemioterapia.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"
#include "oDaneWizytyPrzychodni.h"
#include "oTestyNFZiPodpisu.h"
#include "support/RegisterDatabaseTest.h"
#include "support/NullVisit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace qel;

namespace {

using VisitObject = test::NullVisit;

using Linie = std::vector<std::pair<std::int64_t, double>>;   // purchase line, amount

class Chemia : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        previous_ = SetUserInteraction(std::make_shared<ScriptedInteraction>(std::vector<bool>(20, true)));
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NAZWA1, NAZWA2, NIP) VALUES (1, 'Hurt', ' Hurtownia ', 'Leków', "
             "'123-45-67-890')");
        Exec("INSERT INTO PRODUKTY (KLUCZ, NAZWA_HANDLOWA, KOD_KRESKOWY, CHEMIOTERAPIA, ILOSC_J_MIARY) VALUES "
             "(50, 'Cytostatyk', '5900001', 'T', 100)");
        Service(1);
        // Batch 201 bought by three invoices (the last after the service);
        // batch 202 moved in from batch 203, which was bought.
        Doc(1, "PZ", "+", "2024-05-01", "FV/1");
        Line(11, 1, 201, 5, 200);
        Doc(2, "PZ", "+", "2024-05-20", "FV/2");
        Line(12, 2, 201, 1, 300);
        Doc(3, "PZ", "+", "2024-06-20", "FV/3");
        Line(13, 3, 201, 9, 150);
        Doc(5, "MM-", "-", "2024-05-25", "");
        Line(15, 5, 203, 4, 100, 1);
        Doc(4, "MM+", "+", "2024-05-25", "", 5);
        Line(14, 4, 202, 4, 100, 1);
        Doc(6, "PZ", "+", "2024-04-01", "FV/6");
        Line(16, 6, 203, 10, 100, 1);
        for (auto [w, seria] : std::vector<std::pair<int, const char*>>{{201, "S1"}, {202, "S2"}, {203, "S3"}})
            Exec("INSERT INTO WMAGAZYNIE (KLUCZ, PRODUKT, SERIA) VALUES (?, 50, ?)", {Variant(w), Variant(seria)});
        // Issued to the patient during the service: 2 from batch 201, half a
        // unit (dose 1 of 2) from batch 202.
        Doc(7, "RW", "-", "2024-06-04 12:00", "");
        Issue(17, 7, 201, 2, 1, 1);
        Issue(18, 7, 202, 1, 1, 2);
    }
    void TearDown() override { SetUserInteraction(previous_); }

    void Service(int klucz, int zaklad = 10)
    {
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, SWIADCZENIE, DATA_OD, DATA_DO, "
             "ILOSC, PUNKTY) VALUES (?, 1, 100, ?, 1, 7, '2024-06-03', '2024-06-07', 1, 1)",
             {Variant(klucz), Variant(zaklad)});
    }
    void Doc(int klucz, const char* typ, const char* kierunek, const char* data, const char* faktura, int mm = 0)
    {
        Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, FIRMA, FAKTURA, TYP_DOKUM, DOKUMENT_MM, DATA_WYST, PRZYCH_ROZCH) "
             "VALUES (?, 1, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(faktura), Variant(typ), mm ? Variant(mm) : Variant(), Variant(data),
              Variant(kierunek)});
    }
    void Line(int klucz, int doc, int partia, double ilosc, double cena, int lp = 0)
    {
        Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, POZYCJA, ILOSC, CENA, PRZYCH_ROZCH) "
             "VALUES (?, ?, ?, ?, ?, ?, (SELECT PRZYCH_ROZCH FROM OBROTYMAGAZYNU WHERE KLUCZ = ?))",
             {Variant(klucz), Variant(doc), Variant(partia), Variant(lp ? lp : klucz), Variant(ilosc), Variant(cena),
              Variant(doc)});
    }
    void Issue(int klucz, int doc, int partia, double ilosc, double dawka, double zuzycie)
    {
        Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, POZYCJA, ILOSC, DAWKA, ZUZYCIE, PACJENT, "
             "POBYT, PRZYCH_ROZCH) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 100, '-')",
             {Variant(klucz), Variant(doc), Variant(partia), Variant(klucz), Variant(ilosc), Variant(dawka),
              Variant(zuzycie)});
    }
    std::unique_ptr<TdmSwiadczeniaPacjenta> Module(TdmSystem& system, int klucz)
    {
        auto dm = std::make_unique<TdmSwiadczeniaPacjenta>(system);
        dm->SetObjDaneWizyty(&object_);
        dm->SwiadczeniaPacjentaOtworz(klucz);
        return dm;
    }
    ProduktChemii Product(TdmSystem& system)
    {
        const auto produkty = ProduktyPodaneChemii(system, 1, 100, EncodeDate(2024, 6, 3), EncodeDate(2024, 6, 7));
        EXPECT_EQ(1u, produkty.size());
        return produkty.empty() ? ProduktChemii{} : produkty.front();
    }
    Linie Rows(TdmSwiadczeniaPacjenta& dm)
    {
        Linie out;
        auto& w = dm.FakturyZakupuWstepnie;
        for (w.First(); !w.Eof(); w.Next())
            out.emplace_back(w.FieldByName("POZYCJA_OBROTU").AsInteger(), w.FieldByName("ILOSC_SUBST_CZ").AsFloat());
        return out;
    }

    VisitObject object_;
    std::shared_ptr<UserInteraction> previous_;
};

TEST_F(Chemia, IssuedProductWithItsBatchesAndAmounts)
{
    const ProduktChemii p = Product(*system_);
    EXPECT_EQ(50, p.Klucz);
    EXPECT_EQ("Cytostatyk", p.Nazwa);
    ASSERT_EQ(2u, p.Partie.size());
    EXPECT_EQ(201, p.Partie[0].WMagazynie);
    EXPECT_EQ("S1", p.Partie[0].Seria);
    EXPECT_EQ("2.0000", p.Partie[0].Ilosc.ToString());
    EXPECT_EQ("0.5000", p.Partie[1].Ilosc.ToString());
    // Nothing consumed: the batch counts 0.
    Issue(19, 7, 203, 3, 1, 0);
    ASSERT_EQ(3u, Product(*system_).Partie.size());
    EXPECT_EQ("0.0000", Product(*system_).Partie[2].Ilosc.ToString());
}

struct AllocationCase {
    const char* name;
    std::vector<const char*> setup;   // statements run before the allocation
    Linie expected;
    bool warning;
};

class ChemiaAllocation : public Chemia, public ::testing::WithParamInterface<AllocationCase> {};

TEST_P(ChemiaAllocation, AllocatesNewestPurchasesFirst)
{
    const AllocationCase& c = GetParam();
    Service(2);
    Service(3);
    for (const char* sql : c.setup)
        Exec(sql);
    auto dm = Module(*system_, 1);
    const PrzydzialChemii wynik = PrzydzielFakturyChemii(*system_, *dm, Product(*system_));
    EXPECT_EQ(c.expected, Rows(*dm));
    EXPECT_EQ("2.5000", wynik.Podano.ToString());
    EXPECT_EQ(c.warning, !wynik.Uwagi.empty());
    if (c.warning) {
        EXPECT_EQ("Pobrano mniej niż podano pacjentowi", wynik.Uwagi.at(1));
    }
    EXPECT_EQ(100.0, wynik.JednostekMiary);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChemiaAllocation,
    ::testing::Values(
        AllocationCase{"PurchaseAndTransferToPurchase", {}, {{12, 1}, {11, 1}, {16, 0.5}}, false},
        AllocationCase{"LineUsedUpElsewhere",
                       {"INSERT INTO FAKTURY_SWIADCZENIA_PACJENTA VALUES (2, 12, 1)"},
                       {{11, 2}, {16, 0.5}},
                       false},
        AllocationCase{"LinePartlyUsed",
                       {"INSERT INTO FAKTURY_SWIADCZENIA_PACJENTA VALUES (2, 12, 0.75)"},
                       {{12, 0.25}, {11, 1.75}, {16, 0.5}},
                       false},
        AllocationCase{"OnlyInvoicesAfterTheService",
                       {"DELETE FROM POZYCJAOBROTU WHERE KLUCZ IN (11, 12)"},
                       {{16, 0.5}},
                       true},
        AllocationCase{"SettledInAnotherServiceOfTheStay",
                       {"UPDATE SWIADCZENIA_PACJENTA SET PRODUKT_CHEMII = 50 WHERE KLUCZ = 3",
                        "INSERT INTO FAKTURY_SWIADCZENIA_PACJENTA VALUES (3, 13, 1)"},
                       {{12, 1}, {11, 0.5}},
                       true},
        AllocationCase{"ExcludedFromNfz",
                       {"UPDATE POZYCJAOBROTU SET BEZNFZ = 'T' WHERE KLUCZ = 12"},
                       {{11, 2}, {16, 0.5}},
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Chemia, TakingTheProductLinksThePurchasesAndPricesTheService)
{
    // Tariffs of the product: 0 ignored, 2.5 not below the price, the lowest
    // below it wins; another catalogue and an expired row do not count.
    for (const char* row : {"(1, 50, NULL, '1N', NULL, NULL, 0)", "(2, 50, NULL, '1n', NULL, NULL, 2.5)",
                            "(3, NULL, '5900001', '1N', '2024-01-01', NULL, 1.9)",
                            "(4, 50, NULL, '1N', NULL, '2024-12-31', 2.0)", "(5, 50, NULL, '2N', NULL, NULL, 0.5)",
                            "(6, 50, NULL, '1N', NULL, '2024-06-06', 0.7)"})
        Exec(std::string("INSERT INTO TARYFY_PRODUKTOW (KLUCZ, PRODUKT, KOD_KRESKOWY, KOD_KATALOGU, DATA_OD, DATA_DO, "
                         "TARYFA_BAZOWA) VALUES ") +
             row);
    auto dm = Module(*system_, 1);
    PrzydzielFakturyChemii(*system_, *dm, Product(*system_));
    system_->RunTransaction([&] { PobierzProduktChemii(*system_, *dm, 50); });
    EXPECT_EQ(3, Value("SELECT COUNT(*) FROM FAKTURY_SWIADCZENIA_PACJENTA WHERE SWIADCZENIE_PACJENTA = 1").AsInteger());
    EXPECT_EQ("CHEMIA", Value("SELECT WERSJA_GRUPERA FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 1").AsString());
    EXPECT_EQ(50, Value("SELECT PRODUKT_CHEMII FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 1").AsInteger());
    // 2.5 units of 100 measure units; value 300 + 200 + 50 = 550: 2.2 a unit,
    // lowered to the tariff 1.9.
    EXPECT_EQ(250.0, Value("SELECT ILOSC_SUBST_CHEM FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 1").AsFloat());
    EXPECT_EQ(250.0, Value("SELECT ILOSC_ROZL FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 1").AsFloat());
    EXPECT_DOUBLE_EQ(1.9, Value("SELECT PUNKTY FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 1").AsFloat());
    EXPECT_DOUBLE_EQ(1.9, Value("SELECT PUNKTY_BAZOWE FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 1").AsFloat());

    system_->RunTransaction([&] { UsunProduktChemii(*dm); });
    EXPECT_EQ(0, Value("SELECT COUNT(*) FROM FAKTURY_SWIADCZENIA_PACJENTA").AsInteger());
    EXPECT_EQ(1.0, Value("SELECT PUNKTY FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 1").AsFloat());
    EXPECT_EQ(0.0, Value("SELECT ILOSC FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 1").AsFloat());
    EXPECT_TRUE(Value("SELECT PRODUKT_CHEMII FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 1").IsNull());
}

TEST_F(Chemia, NothingAllocatedRefusesAndWritesNothing)
{
    Exec("INSERT INTO FAKTURY_SWIADCZENIA_PACJENTA VALUES (1, 11, 1)");
    auto dm = Module(*system_, 1);
    dm->FakturyZakupuWstepnie.EmptyDataSet();
    try {
        system_->RunTransaction([&] { PobierzProduktChemii(*system_, *dm, 50); });
        FAIL() << "taken";
    } catch (const Error& e) {
        EXPECT_EQ(std::string("Brak ilości podanej substancji"), e.what());
    }
    EXPECT_EQ(1, Value("SELECT COUNT(*) FROM FAKTURY_SWIADCZENIA_PACJENTA WHERE SWIADCZENIE_PACJENTA = 1").AsInteger());
    EXPECT_TRUE(Value("SELECT WERSJA_GRUPERA FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 1").IsNull());
}

TEST_F(Chemia, TwoWorkstationsNeverTakeMoreThanALineHolds)
{
    Service(2, 11);
    Exec("DELETE FROM POZYCJAOBROTU WHERE KLUCZ IN (11, 12, 17)");
    auto other = db_->OpenAnother();
    TdmSystem system2(*other, [] { return static_cast<Transaction*>(nullptr); });
    auto first = Module(*system_, 1);
    auto second = Module(system2, 2);
    // Both see the whole half unit of line 16 free.
    PrzydzielFakturyChemii(*system_, *first, Product(*system_));
    PrzydzielFakturyChemii(system2, *second, Product(system2));
    ASSERT_EQ((Linie{{16, 0.5}}), Rows(*first));
    ASSERT_EQ((Linie{{16, 0.5}}), Rows(*second));
    Exec("UPDATE POZYCJAOBROTU SET ILOSC = 0.6 WHERE KLUCZ = 16");
    system_->RunTransaction([&] { PobierzProduktChemii(*system_, *first, 50); });
    try {
        system2.RunTransaction([&] { PobierzProduktChemii(system2, *second, 50); });
        FAIL() << "the line was taken twice";
    } catch (const Error& e) {
        EXPECT_EQ(std::string("Dane zajęte, proszę spróbować ponownie za chwilę"), e.what());
    }
    EXPECT_LE(Value("SELECT SUM(ILOSC_SUBST_CZ) FROM FAKTURY_SWIADCZENIA_PACJENTA WHERE POZYCJA_OBROTU = 16").AsFloat(),
              0.6 + 1e-9);
}

TEST(ChemiaCena, CutToFourPlacesAndLoweredToTheTariff)
{
    const Decimal jeden(1, 0), trzy(3, 0), dwa(2, 0);
    EXPECT_EQ("0.3333", CenaChemii(jeden, trzy, {}).ToString());
    EXPECT_EQ("0.6666", CenaChemii(dwa, trzy, {}).ToString());
    EXPECT_EQ("0.5000", CenaChemii(dwa, trzy, {Decimal(0, 0), Decimal(7, 1), Decimal(5, 1)}).ToString());
    EXPECT_EQ("0.0000", CenaChemii(dwa, Decimal(0, 0), {}).ToString());
}

struct PeriodCase {
    const char* name;
    const char* kod;
    TDateTime od, do_;
    const char* message;
};

class Zakwaterowanie : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(Zakwaterowanie, PeriodMustLieInTheService)
{
    const PeriodCase& c = GetParam();
    EXPECT_EQ(c.message,
              SprawdzOkresZakwaterowania({c.kod, c.od, c.do_}, EncodeDate(2024, 6, 3) + 0.4, EncodeDate(2024, 6, 7)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Zakwaterowanie,
    ::testing::Values(
        PeriodCase{"EqualToTheService", "1", EncodeDate(2024, 6, 3), EncodeDate(2024, 6, 7), ""},
        PeriodCase{"OneDayAfter", "2", EncodeDate(2024, 6, 3), EncodeDate(2024, 6, 8),
                   "Okres zakwaterowania wykracza poza okres świadczenia"},
        PeriodCase{"OneDayBefore", "2", EncodeDate(2024, 6, 2), EncodeDate(2024, 6, 5),
                   "Okres zakwaterowania wykracza poza okres świadczenia"},
        PeriodCase{"NoCode", " ", EncodeDate(2024, 6, 3), EncodeDate(2024, 6, 4), "Brak kodu miejsca zakwaterowania"},
        PeriodCase{"NoEnd", "1", EncodeDate(2024, 6, 3), 0, "Brak pełnego okresu zakwaterowania"},
        PeriodCase{"EndBeforeStart", "1", EncodeDate(2024, 6, 5), EncodeDate(2024, 6, 4),
                   "Data początku okresu zakwaterowania jest późniejsza od daty końca"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZakwaterowanieMemo, PeriodsRoundTripInOrder)
{
    const std::vector<TDaneZakwaterowania> okresy = {{"1", EncodeDate(2024, 6, 3), EncodeDate(2024, 6, 4)},
                                                     {"2", EncodeDate(2024, 6, 5), EncodeDate(2024, 6, 7)}};
    const std::string tekst = TekstZakwaterowania(okresy);
    EXPECT_NE(std::string::npos, tekst.find("[1]"));
    const auto back = OkresyZakwaterowania(tekst);
    ASSERT_EQ(2u, back.size());
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(okresy[i].vKod, back[i].vKod);
        EXPECT_EQ(okresy[i].vPoczatek, back[i].vPoczatek);
        EXPECT_EQ(okresy[i].vKoniec, back[i].vKoniec);
    }
    EXPECT_TRUE(OkresyZakwaterowania("").empty());
}

} // namespace
