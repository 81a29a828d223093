// The warehouse's free routines on a database made by the updater's
// scripts: document numbers, group and unit descriptions, and a batch's
// state before a date and turnover over a period over a small movement
// history (a receipt, its correction, an issue, two value corrections and
// an opening-state document of month 0).
#include "FunkcjeMagazynu.h"
#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

struct NumerCase {
    const char* name;
    const char* ident;
    const char* typMaterialu;
    const char* typ;
    const char* podtyp;
    const char* korekta;
    const char* expected;
};

class NumerDokumentu : public ::testing::TestWithParam<NumerCase> {};

TEST_P(NumerDokumentu, TypePartAndCorrectionMark)
{
    const NumerCase& c = GetParam();
    // The number goes in padded as "  12" while the expected texts begin with "12", so the cases
    // also check that leading blanks are dropped.
    EXPECT_EQ(OpisDokumentuZIdentem(c.ident, c.typMaterialu, "  12", c.typ, c.podtyp, "3", "2022", c.korekta),
              c.expected);
}

// The sub-type takes the place of the type for a drug (L) when it is filled and is not XXX: RW
// with PLP gives 12/APT/PLP/3/2022, while a material (M) keeps RW. An empty identifier leaves its
// slash in place, as in 12//PZ/3/2022, and the correction mark T adds /K where N adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumerDokumentu,
    ::testing::Values(NumerCase{"Material", "MAG", "M", "PZ", "", "", "12/MAG/PZ/3/2022"},
                      NumerCase{"Correction", "MAG", "M", "PZ", "", "T", "12/MAG/PZ/3/2022/K"},
                      NumerCase{"NotACorrection", "MAG", "M", "PZ", "", "N", "12/MAG/PZ/3/2022"},
                      NumerCase{"NoIdent", "", "M", "PZ", "", "", "12//PZ/3/2022"},
                      NumerCase{"DrugSubtypeXXX", "APT", "L", "RW", "XXX", "", "12/APT/RW/3/2022"},
                      NumerCase{"DrugSubtype", "APT", "L", "RW", "PLP", "", "12/APT/PLP/3/2022"},
                      NumerCase{"DrugWithoutSubtype", "APT", "L", "RW", "", "", "12/APT/RW/3/2022"},
                      NumerCase{"MaterialKeepsType", "MAG", "M", "RW", "PLP", "", "12/MAG/RW/3/2022"}),
    [](const ::testing::TestParamInfo<NumerCase>& info) { return std::string(info.param.name); });

struct OpisCase {
    const char* name;
    const char* kod;
    const char* typ;
    const char* grupa;
    const char* jednostka;
};

class Opisy : public ::testing::TestWithParam<OpisCase> {};

TEST_P(Opisy, GroupAndUnitFromTheTypesDictionary)
{
    // Code A stands in both group sections under different names, so a lookup in the wrong section
    // shows up in the result. The unit sections hold one code each, A for drugs and B for
    // materials, so MaterialA and DrugB must come back with an empty unit.
    TQelParamList params("[GrupyLeku]\nA=Antybiotyki\n[GrupyMaterialow]\nA=Opatrunki\nB=Strzykawki\n"
                         "[JednostkiMiaryLekow]\nA=ampułka\n[JednostkiMiaryMaterialow]\nB=sztuka\n");
    const OpisCase& c = GetParam();
    EXPECT_EQ(OpisGrupyMaterialu(params, c.kod, c.typ), c.grupa);
    EXPECT_EQ(OpisJednostkiMiary(params, c.kod, c.typ), c.jednostka);
}

INSTANTIATE_TEST_SUITE_P(Cases, Opisy,
                         ::testing::Values(OpisCase{"DrugA", "A", "L", "Antybiotyki", "ampułka"},
                                           OpisCase{"MaterialA", "A", "M", "Opatrunki", ""},
                                           OpisCase{"MaterialB", "B", "M", "Strzykawki", "sztuka"},
                                           OpisCase{"DrugB", "B", "L", "", ""},
                                           OpisCase{"OtherTypeReadsDrugs", "A", "G", "Antybiotyki", "ampułka"},
                                           OpisCase{"Empty", "", "M", "", ""}),
                         [](const ::testing::TestParamInfo<OpisCase>& info) { return std::string(info.param.name); });

// Fixture with one unit, eight documents and one batch, 100. Google Test builds it anew for each
// test and each parameter row, so the expected sums start from the same history.
class Magazyn : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        provider_ = system_->NewProvider();
        query_.SetProvider(provider_);
        // The unit whose identifier MAG the numbers show. Document 8 names unit 0 instead, and its
        // expected number has an empty identifier.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (7, 'Magazyn', 'MAG')");
        // Documents: key, unit, type, sub-type, month, year, correction, number, material type, date.
        Dokument(1, 7, "PZ", "", 3, 2022, "", "12", "M", "2022-03-01 09:00");
        Dokument(2, 7, "PZ", "", 3, 2022, "T", "12", "M", "2022-03-05 09:00");
        Dokument(3, 7, "RW", "", 3, 2022, "", "4", "M", "2022-03-10 09:00");
        // Issued in the afternoon, so a period whose last day was taken as midnight would lose it.
        Dokument(4, 7, "P+-", "", 3, 2022, "", "1", "M", "2022-03-12 15:00");
        Dokument(5, 7, "P+-", "", 3, 2022, "", "2", "M", "2022-03-14 09:00");
        // Dated 1 January but with month 0: the state before a date leaves it out and the turnover
        // over a period counts it, so its 4 units for 40.00 tell the two routines apart.
        Dokument(6, 7, "BO", "", 0, 2022, "", "1", "M", "2022-01-01 00:00");
        Dokument(8, 0, "PZ", "", 3, 2022, "", "12", "M", "2022-03-01 09:00");
        Dokument(9, 7, "RW", "PLP", 3, 2022, "", "5", "L", "2022-03-01 09:00");
        // Items of batch 100: key, document, direction, quantity, value, replaced quantity and value.
        Pozycja(1, 1, "+", 10, "100.00", 0, "0");
        // A correction stores the new figures beside the ones it replaces, so its effect is the
        // difference: 8 - 10 = -2 units and 80.00 - 100.00 = -20.00.
        Pozycja(2, 2, "+", 8, "80.00", 10, "100.00");
        Pozycja(3, 3, "-", 3, "30.00", 0, "0");
        // Direction "/" changes the value alone. The sign picks the side in the turnover: -5.00 is
        // counted as 5.00 issued, and 7.00 in the next row as 7.00 received.
        Pozycja(4, 4, "/", 0, "-5.00", 0, "0");
        Pozycja(5, 5, "/", 0, "7.00", 0, "0");
        Pozycja(6, 6, "+", 4, "40.00", 0, "0");
    }
    void TearDown() override
    {
        // The order matters: the query lets go of its provider before the provider is given back,
        // and the system that made the provider goes last.
        query_.Close();
        query_.SetProvider(nullptr);
        system_->FreeProvider(provider_);
        system_.reset();
    }
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    void Dokument(int klucz, int zaklad, const char* typ, const char* podtyp, int miesiac, int rok,
                  const char* korekta, const char* nr, const char* typMaterialu, const char* data)
    {
        Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, TYP_DOKUM, PODTYP_DOKUM, MIESIAC, ROK, KOREKTA, NR_DOKUM, "
             "TYP, DATA_WYST) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, CAST(? AS TIMESTAMP))",
             {Variant(klucz), Variant(zaklad), Variant(typ), Variant(podtyp), Variant(miesiac), Variant(rok),
              Variant(korekta), Variant(nr), Variant(typMaterialu), Variant(data)});
    }
    // Puts the item on batch 100. Amounts are passed as text and cast to NUMERIC(18,2), so they do
    // not pass through a binary floating value on the way.
    void Pozycja(int klucz, int dokument, const char* kierunek, double ilosc, const char* wartosc, double oryg,
                 const char* orygWartosc)
    {
        Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, PRZYCH_ROZCH, ILOSC, WARTOSC, "
             "ORYGILOSC, ORYGWARTOSC) VALUES (?, ?, 100, ?, ?, CAST(? AS NUMERIC(18,2)), ?, "
             "CAST(? AS NUMERIC(18,2)))",
             {Variant(klucz), Variant(dokument), Variant(kierunek), Variant(ilosc), Variant(wartosc), Variant(oryg),
              Variant(orygWartosc)});
    }
    static TDateTime Day(int y, int m, int d) { return EncodeDate(y, m, d); }

    // Declared in the order in which they depend on each other: members are destroyed in reverse,
    // so the query goes first and the database last.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
};

TEST_F(Magazyn, DocumentNumbersByKeyAndUnit)
{
    EXPECT_EQ(OpisObrotuMagazynu(query_, 1), "12/MAG/PZ/3/2022");
    EXPECT_EQ(OpisObrotuMagazynu(query_, 2), "12/MAG/PZ/3/2022/K");
    EXPECT_EQ(OpisObrotuMagazynu(query_, 8), "12//PZ/3/2022");
    EXPECT_EQ(OpisObrotuMagazynu(query_, 9), "5/MAG/PLP/3/2022");
    // No document has this key: the five parts are empty and the four slashes between them remain.
    EXPECT_EQ(OpisObrotuMagazynu(query_, 999), "////");
    EXPECT_EQ(OpisDokumentuZZakladem(query_, 7, "M", "12", "PZ", "", "3", "2022", ""), "12/MAG/PZ/3/2022");
    EXPECT_EQ(OpisDokumentuZZakladem(query_, 0, "M", "12", "PZ", "", "3", "2022", ""), "12//PZ/3/2022");
}

TEST_F(Magazyn, DocumentNumberOfAHeaderRow)
{
    TQelClientDataSet naglowek;
    // The header row has a provider of its own, because query_ is handed to the routine for
    // looking up the unit's identifier while the header stays open.
    TQelSqlProvider* provider = system_->NewProvider();
    naglowek.SetProvider(provider);
    naglowek.QuickExecSQL("SELECT * FROM OBROTYMAGAZYNU WHERE KLUCZ = 2");
    EXPECT_EQ(OpisDokumentuMagazynu(naglowek, "", query_), "12/MAG/PZ/3/2022/K") << "identifier looked up";
    EXPECT_EQ(OpisDokumentuMagazynu(naglowek, "APT", query_), "12/APT/PZ/3/2022/K") << "identifier given";
    naglowek.Close();
    naglowek.SetProvider(nullptr);
    system_->FreeProvider(provider);
}

struct StanCase {
    const char* name;
    int y, m, d;
    const char* ilosc;
    const char* wartosc;
};

class StanNaDzien : public Magazyn, public ::testing::WithParamInterface<StanCase> {};

TEST_P(StanNaDzien, BeforeTheDateWithoutMonthZero)
{
    const StanCase& c = GetParam();
    Decimal ilosc, wartosc;
    StanPartiiNaDzien(query_, 100, Day(c.y, c.m, c.d), ilosc, wartosc);
    EXPECT_EQ(ilosc.ToString() + " " + wartosc.ToString(), std::string(c.ilosc) + " " + c.wartosc);
}

// The date itself is excluded: on 1 March the receipt of 09:00 that day is not yet in. The last
// row adds up as 10 - 2 - 3 = 5 units and 100 - 20 - 30 - 5 + 7 = 52.00, without the opening
// document's 4 units for 40.00.
INSTANTIATE_TEST_SUITE_P(
    Cases, StanNaDzien,
    ::testing::Values(StanCase{"BeforeAnything", 2022, 3, 1, "0.0000", "0.00"},
                      StanCase{"AfterTheReceipt", 2022, 3, 2, "10.0000", "100.00"},
                      // The correction lowers the receipt from 10 to 8.
                      StanCase{"AfterTheCorrection", 2022, 3, 6, "8.0000", "80.00"},
                      StanCase{"AfterTheIssue", 2022, 3, 11, "5.0000", "50.00"},
                      StanCase{"AfterTheLowering", 2022, 3, 13, "5.0000", "45.00"},
                      StanCase{"AfterTheRaise", 2022, 4, 1, "5.0000", "52.00"}),
    [](const ::testing::TestParamInfo<StanCase>& info) { return std::string(info.param.name); });

struct ObrotyCase {
    const char* name;
    int y1, m1, d1, y2, m2, d2;
    const char* expected;   // receipt quantity and value, issue quantity and value
};

class ObrotyZaOkres : public Magazyn, public ::testing::WithParamInterface<ObrotyCase> {};

TEST_P(ObrotyZaOkres, ReceiptsAndIssuesWithMonthZero)
{
    const ObrotyCase& c = GetParam();
    Decimal ip, wp, ir, wr;
    ObrotyPartiiZaOkres(query_, 100, Day(c.y1, c.m1, c.d1), Day(c.y2, c.m2, c.d2), ip, wp, ir, wr);
    EXPECT_EQ(ip.ToString() + " " + wp.ToString() + " " + ir.ToString() + " " + wr.ToString(), c.expected);
}

// Both ends of the period belong to it, as the one-day rows show. A correction stays on the side
// of the document it corrects, so 5 March gives a receipt of -2 units for -20.00 and not an issue.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObrotyZaOkres,
    ::testing::Values(
        // Month 0 counted: 10 - 2 + 4 received for 100 - 20 + 40 + 7.00; 3 issued for 30 + 5.00.
        ObrotyCase{"WholeQuarter", 2022, 1, 1, 2022, 3, 31, "12.0000 127.00 3.0000 35.00"},
        ObrotyCase{"OpeningDayOnly", 2022, 1, 1, 2022, 1, 1, "4.0000 40.00 0.0000 0.00"},
        // The lowering of 5.00 issued at 15:00 of the last day is an issue, not a receipt.
        ObrotyCase{"LoweringDay", 2022, 3, 12, 2022, 3, 12, "0.0000 0.00 0.0000 5.00"},
        ObrotyCase{"RaiseDay", 2022, 3, 14, 2022, 3, 14, "0.0000 7.00 0.0000 0.00"},
        ObrotyCase{"CorrectionDay", 2022, 3, 5, 2022, 3, 5, "-2.0000 -20.00 0.0000 0.00"},
        ObrotyCase{"NothingInApril", 2022, 4, 1, 2022, 4, 30, "0.0000 0.00 0.0000 0.00"}),
    [](const ::testing::TestParamInfo<ObrotyCase>& info) { return std::string(info.param.name); });

TEST(DziesietnaZWartosci, FloatingValuesRoundAsRoundValue)
{
    // 1.00005 is kept in binary just below the half.
    EXPECT_EQ(DziesietnaZWartosci(Variant(1.00005), 4).ToString(), "1.0001");
    // -2.675 also lies in binary just short of the half, yet the result is -2.68: rounding goes
    // away from zero on the negative side as well.
    EXPECT_EQ(DziesietnaZWartosci(Variant(-2.675), 2).ToString(), "-2.68");
    // A null value becomes zero at the scale asked for, not an empty text.
    EXPECT_EQ(DziesietnaZWartosci(Variant(), 2).ToString(), "0.00");
    EXPECT_EQ(DziesietnaZWartosci(Variant(Decimal(12345, 4)), 2).ToString(), "1.23");
}

} // namespace
