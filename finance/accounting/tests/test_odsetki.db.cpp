// Interest on a settlement balance over rate tables and holidays of a
// database made by the updater's scripts: the intervals, the modes, the
// counting start, the full result rows, the rounding of the total, the
// rate tables' opening and editing.
#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "dOdsetki.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::Rows;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

// Each test builds a temporary database, opens a rate table in TdmOdsetki, loads a balance and
// compares the interest with expected text. SetUp registers the system object and inserts the
// holidays and one rate, all before a module is built. Dane turns short Pozycja records into the
// client data set and passes that to UtworzDaneSalda. KwotaOdsetek then returns the total and
// leaves its intervals in OdsetkiSalda, which Wyniki renders row by row through Tekst. The rate
// table and the balance may be loaded in either order, but both are needed before KwotaOdsetek can
// give any interest.
void Exec(Connection& c, const std::string& sql, const std::vector<Variant>& params = {})
{
    Transaction t(c);
    ExecuteSql(t, sql, params);
    // The module reads in transactions of its own, so the rows must be committed before it opens a
    // table.
    t.Commit();
}

TDateTime D(int r, int m, int d) { return EncodeDate(r, m, d); }

// A zero date means "not set" throughout these tests and prints as a dash, which keeps an absent
// date apart from a real day.
std::string Dzien(TDateTime d) { return d == 0 ? "-" : FormatDateTime("yyyy-mm-dd", d); }

// A result row as DataOd|DataDo|Dni|Podstawa|Procent|Odsetki|Naleznosc|
// Zaplata|Wystawiono|Platnosc|Opis.
std::string Tekst(const TOdsetkiSalda& r)
{
    return Dzien(r.DataOd) + "|" + Dzien(r.DataDo) + "|" + std::to_string(r.Dni) + "|" + r.Podstawa.ToString() + "|" +
           r.Procent.ToString() + "|" + r.Odsetki.ToString() + "|" + r.Naleznosc.ToString() + "|" +
           r.Zaplata.ToString() + "|" + Dzien(r.Wystawiono) + "|" + Dzien(r.Platnosc) + "|" + r.Opis;
}

// One row of a subject's settlement: issued, due, receivable, payment,
// paid on.
struct Pozycja {
    // A receivable leaves zaplata at zero; a payment row leaves platne and naleznosc at zero and
    // carries its day in wystawiono.
    TDateTime wystawiono, platne;
    double naleznosc, zaplata;
    TDateTime zaplacono = 0;
    const char* opis = "";
};

class Odsetki : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        SetDmSystem(system_.get());
        // Easter 2026 and its Monday.
        Exec(db_->Db(), "INSERT INTO SWIETA (DATA, TYP, NAZWA) VALUES ('2026-04-05', 'S', 'Wielkanoc')");
        Exec(db_->Db(), "INSERT INTO SWIETA (DATA, TYP, NAZWA) VALUES ('2026-04-06', 'S', 'Poniedziałek Wielkanocny')");
        // This is the one rate most tests count with: 7 % for key K/I/5. Keys 6 and 7 stay without
        // rates on purpose, for the test of missing tables.
        Exec(db_->Db(), "INSERT INTO ODSETKI (TYPDOTYCZY, DTYP, DOTYCZY, DATA, PROCENT) VALUES ('K', 'I', 5, "
                        "'2025-01-01', 7)");
        saldo_.AddField("DATA", TFieldType::ftDateTime);
        saldo_.AddField("PLATNE", TFieldType::ftDateTime);
        saldo_.AddField("NALEZNOSC", TFieldType::ftCurrency);
        saldo_.AddField("ZAPLATA", TFieldType::ftCurrency);
        saldo_.AddField("ZAPLACONO", TFieldType::ftDateTime);
        saldo_.AddField("OPIS", TFieldType::ftString, 40);
        saldo_.CreateDataSet();
    }
    // The registered pointer is cleared while system_ still exists; the fixture's members are
    // destroyed only after TearDown.
    void TearDown() override { SetDmSystem(nullptr); }

    // Replaces the whole balance, so one fixture can serve many modules in a loop, and returns the
    // date given by UtworzDaneSalda. The field name left empty is the one for which another test
    // passes DATA_SADU.
    TDateTime Dane(TdmOdsetki& m, const std::vector<Pozycja>& pozycje)
    {
        saldo_.EmptyDataSet();
        for (const Pozycja& p : pozycje) {
            saldo_.Append();
            saldo_.FieldByName("DATA").SetAsDateTime(p.wystawiono);
            saldo_.FieldByName("PLATNE").SetAsDateTime(p.platne);
            saldo_.FieldByName("NALEZNOSC").SetAsFloat(p.naleznosc);
            saldo_.FieldByName("ZAPLATA").SetAsFloat(p.zaplata);
            saldo_.FieldByName("ZAPLACONO").SetAsDateTime(p.zaplacono);
            saldo_.FieldByName("OPIS").SetAsString(p.opis);
            saldo_.Post();
        }
        return m.UtworzDaneSalda(saldo_, "DATA", "PLATNE", "NALEZNOSC", "ZAPLATA", "ZAPLACONO", "",
                                 [](TQelClientDataSet& ds) { return ds.FieldByName("OPIS").AsString(); });
    }
    std::vector<std::string> Wyniki(const TdmOdsetki& m)
    {
        std::vector<std::string> w;
        for (const TOdsetkiSalda& r : m.OdsetkiSalda)
            w.push_back(Tekst(r));
        return w;
    }

    // Members are destroyed in reverse order, so the database outlives the system object that uses
    // its connection.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    TQelClientDataSet saldo_;
};

struct Przypadek {
    const char* nazwa;
    std::vector<Pozycja> pozycje;
    // The last day that bears interest: with a due date of 7 January, a balance as of 6 February
    // gives 8 January to 6 February, 30 days.
    TDateTime stanNa;
    // In the cases below mode 1 counts paid and unpaid amounts, mode 2 only what was paid, mode 3
    // only what is still unpaid; mode 4 gives nothing.
    int tryb;
    // Zero counts from the due date. A later day takes its place, and interest starts the day
    // after it.
    TDateTime startOd;
    // Asks also for the rows without interest, such as the stretch before the due date.
    bool pelne;
    const char* kwota;
    std::vector<std::string> wiersze;
};

// 1000.00 due on Wednesday 7 January 2026 at 7 % (in force since 2025).
const Pozycja kFaktura{D(2025, 12, 20), D(2026, 1, 7), 1000.00, 0, 0, "FV 1"};

TEST_F(Odsetki, TheIntervalsOfABalance)
{
    const Pozycja zaplata{D(2026, 1, 17), 0, 0, 1000.00, 0, "KP 1"};
    // The amounts follow basis x rate x days / 36500: 1000.00 x 7 x 30 / 36500 = 5.753, so 5.75,
    // and 10 days give 1.92. Saturday 4 April moves past Easter Sunday and Monday to Tuesday the
    // 7th, so counting starts on the 8th. In the full rows the first interval runs from the rate's
    // own date, 1 January 2025, to the due date: 365 + 7 = 372 days on a zero basis.
    const Przypadek przypadki[] = {
        {"30 days", {kFaktura}, D(2026, 2, 6), 1, 0, false, "5.75",
         {"2026-01-08|2026-02-06|30|1000.00|7.00|5.75|0.00|0.00|-|-|"}},
        {"a time of day changes nothing", {{D(2025, 12, 20) + 0.4, D(2026, 1, 7) + 0.65, 1000.00, 0, 0, "FV 1"}},
         D(2026, 2, 6) + 0.3, 1, 0, false, "5.75",
         {"2026-01-08|2026-02-06|30|1000.00|7.00|5.75|0.00|0.00|-|-|"}},
        {"due on a Saturday before a Monday holiday", {{D(2026, 3, 20), D(2026, 4, 4), 1000.00, 0}}, D(2026, 5, 7), 1,
         0, false, "5.75", {"2026-04-08|2026-05-07|30|1000.00|7.00|5.75|0.00|0.00|-|-|"}},
        {"paid after 10 days, mode 2", {kFaktura, zaplata}, D(2026, 2, 6), 2, 0, false, "1.92",
         {"2026-01-08|2026-01-17|10|1000.00|7.00|1.92|0.00|1000.00|2026-01-17|-|KP 1"}},
        {"paid after 10 days, mode 3", {kFaktura, zaplata}, D(2026, 2, 6), 3, 0, false, "0.00", {}},
        {"paid after 10 days, mode 1", {kFaktura, zaplata}, D(2026, 2, 6), 1, 0, false, "1.92",
         {"2026-01-08|2026-01-17|10|1000.00|7.00|1.92|0.00|1000.00|2026-01-17|-|KP 1"}},
        {"unpaid, mode 2", {kFaktura}, D(2026, 2, 6), 2, 0, false, "0.00", {}},
        {"another mode", {kFaktura}, D(2026, 2, 6), 4, 0, false, "0.00", {}},
        {"counted from StartOd", {kFaktura}, D(2026, 2, 6), 1, D(2026, 1, 17), false, "3.84",
         {"2026-01-18|2026-02-06|20|1000.00|7.00|3.84|0.00|0.00|-|-|"}},
        {"full rows", {kFaktura}, D(2026, 2, 6), 1, 0, true, "5.75",
         {"2025-01-01|2026-01-07|372|0.00|7.00|0.00|1000.00|0.00|2025-12-20|2026-01-07|FV 1",
          "2026-01-08|2026-02-06|30|1000.00|7.00|5.75|0.00|0.00|-|-|"}},
        {"not due yet", {kFaktura}, D(2026, 1, 7), 1, 0, false, "0.00", {}},
    };
    for (const Przypadek& p : przypadki) {
        // A new module for each case keeps the rows and the open rate table of one case out of the
        // next.
        TdmOdsetki m(*system_);
        ASSERT_TRUE(m.OdsetkiOtwarcieDoLiczenia("K", "I", 5));
        m.PelneDaneOdsetek = p.pelne;
        Dane(m, p.pozycje);
        EXPECT_EQ(m.KwotaOdsetek(p.stanNa, p.tryb, p.startOd).ToString(), p.kwota) << p.nazwa;
        EXPECT_EQ(Wyniki(m), p.wiersze) << p.nazwa;
    }
}

// A change to 10 % in force from 23 January splits the interval: 15 days at
// 7 %, 15 at 10 %.
TEST_F(Odsetki, ARateChangeSplitsAnInterval)
{
    Exec(db_->Db(), "INSERT INTO ODSETKI (TYPDOTYCZY, DTYP, DOTYCZY, DATA, PROCENT) VALUES ('K', 'I', 5, "
                    "'2026-01-23', 10)");
    TdmOdsetki m(*system_);
    m.OdsetkiOtwarcieDoLiczenia("K", "I", 5);
    EXPECT_EQ(Dane(m, {kFaktura}), D(2026, 1, 7));
    // 15 days at 7 % give 2.88 and 15 days at 10 % give 4.11, together 6.99. The old rate ends on
    // the 22nd, the day before the new one takes effect, so no day is counted twice.
    EXPECT_EQ(m.KwotaOdsetek(D(2026, 2, 6), 1, 0).ToString(), "6.99");
    EXPECT_EQ(Wyniki(m), (std::vector<std::string>{"2026-01-08|2026-01-22|15|1000.00|7.00|2.88|0.00|0.00|-|-|",
                                                   "2026-01-23|2026-02-06|15|1000.00|10.00|4.11|0.00|0.00|-|-|"}));
}

TEST_F(Odsetki, TheTotalIsRoundedAsTheVariablesSay)
{
    // The unrounded interest is 5.753. Zero and one decimal places are accepted; 5, -1 and a
    // missing entry fall back to two.
    const struct {
        const char* zmienne;
        int miejsca;
        const char* kwota;
    } przypadki[] = {
        {"[WINDYKACJE]\nZAOKRAGLENIEODSETEK=0\n", 0, "6"},
        {"[WINDYKACJE]\nZAOKRAGLENIEODSETEK=1\n", 1, "5.8"},
        {"[WINDYKACJE]\nZAOKRAGLENIEODSETEK=5\n", 2, "5.75"},
        {"[WINDYKACJE]\nZAOKRAGLENIEODSETEK=-1\n", 2, "5.75"},
        {"", 2, "5.75"},
    };
    for (const auto& p : przypadki) {
        const TQelParamList zmienne(p.zmienne);
        TdmOdsetki m(*system_, &zmienne);
        EXPECT_EQ(m.ZaokraglenieOdsetek(), p.miejsca) << p.zmienne;
        m.OdsetkiOtwarcieDoLiczenia("K", "I", 5);
        Dane(m, {kFaktura});
        EXPECT_EQ(m.KwotaOdsetek(D(2026, 2, 6), 1, 0).ToString(), p.kwota) << p.zmienne;
    }
}

// A key without rates gives no interest; TabelaOdsetkowa gives the
// statutory table for it; an open key is not read again.
TEST_F(Odsetki, TheRateTablesOfAKey)
{
    TdmOdsetki m(*system_);
    EXPECT_FALSE(m.OdsetkiOtwarcieDoLiczenia("K", "I", 6));
    Dane(m, {kFaktura});
    // Having no rates is no error: the balance is loaded, yet the interest is zero.
    EXPECT_EQ(m.KwotaOdsetek(D(2026, 2, 6), 1, 0).ToString(), "0.00");
    EXPECT_FALSE(m.OdsetkiOtwarcieIndywidualne("K", "I", 6));

    Exec(db_->Db(), "INSERT INTO ODSETKI (TYPDOTYCZY, DTYP, DOTYCZY, DATA, PROCENT) VALUES ('U', 'S', 0, "
                    "'2024-01-01', 11.25)");
    EXPECT_TRUE(m.OdsetkiOtwarcieIndywidualne("K", "I", 6));
    // The statutory rate exists by now and the call above returned true, but key 6 was already
    // open, so its empty table stays in use.
    EXPECT_EQ(m.KwotaOdsetek(D(2026, 2, 6), 1, 0).ToString(), "0.00");
    // Key 7 has no rates of its own either, but it is opened for the first time after the insert
    // and so gets the statutory 11.25 %.
    EXPECT_TRUE(m.OdsetkiOtwarcieIndywidualne("K", "I", 7));
    // 30 days x 1000.00 x 11.25 / 36500 = 9.246...
    EXPECT_EQ(m.KwotaOdsetek(D(2026, 2, 6), 1, 0).ToString(), "9.25");
}

// The fields are named by the caller: one not named reads as empty, one
// named but missing is refused.
TEST_F(Odsetki, TheInputFieldsAreTheCallersNames)
{
    TdmOdsetki m(*system_);
    Dane(m, {kFaktura});
    EXPECT_EQ(m.UtworzDaneSalda(saldo_, "DATA", "PLATNE", "NALEZNOSC", "", "", ""), D(2026, 1, 7));
    // The same rows were loaded twice into one module; a size of 1 shows that each load replaces
    // the last one.
    EXPECT_EQ(m.DaneSalda.size(), 1u);
    EXPECT_THROW(m.UtworzDaneSalda(saldo_, "DATA", "PLATNE", "NALEZNOSC", "ZAPLATA", "", "DATA_SADU"), Error);
}

// A new rate row takes the open key; the date is read from typed text; the
// post writes it.
TEST_F(Odsetki, ANewRateRowIsWrittenUnderTheOpenKey)
{
    TdmOdsetki m(*system_);
    m.OdsetkiOtwarcieDoLiczenia("K", "I", 5);
    m.Odsetki.Append();
    // The text is read as day, month, year and lands in the current row, so the row must be
    // appended first.
    m.UstawDateStawki("15-03-2026");
    m.Odsetki.FieldByName("PROCENT").SetAsFloat(9.5);
    m.Odsetki.Post();
    EXPECT_EQ(Rows(db_->Db(), "SELECT TYPDOTYCZY, DTYP, DOTYCZY, CAST(DATA AS DATE), PROCENT FROM ODSETKI ORDER BY DATA"),
              (std::vector<std::string>{"K|I|5|2025-01-01|7.0000", "K|I|5|2026-03-15|9.5000"}));
    // No pending change remains after Post, so no separate step is needed to send the row to the
    // database.
    EXPECT_EQ(m.Odsetki.ChangeCount(), 0);
}

} // namespace
