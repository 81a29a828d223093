// The settlement balances the database keeps from the booking lines: every
// writer of lines (here plain SQL) leaves one balance per year, entity,
// subject, account, symbol and currency, each equal to the sums of its
// items, settled exactly when its debit and credit agree; two workstations
// writing one new balance at once, and the rebuild of a year.
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelSalda.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "PolaDokumentowKsiegowych.h"
#include "PolaWykazowKsiegowych.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"
#include "UpdaterCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <tuple>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

// Checks the balance tables SALDA and POZYCJE_SALD by writing booking lines as plain SQL and
// reading back what the database made of them. The fixture gives each test its own temporary
// database; lines go in through Exec with kWstaw and Linia, Stan renders the resulting balances as
// text, and Niezgodnosci looks for broken links and wrong marks. WykazSald builds on the same
// fixture, adds a small set of balances and a documents module, and compares the module's lists,
// settlement table and calculated fields with expected rows. The upgrade test stands apart: it
// creates its own database file and runs the upgrade scripts on it. Set-up order matters, since
// the system object works on the test database's connection and the module on both.
class Salda : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
    }
    // Runs one statement in its own transaction and commits it, so the next read, made through the
    // system's provider, sees the result. If the statement throws, the commit is not reached and
    // the exception fails the test.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    // A booking line: key, subject kind and key, account, symbol, debit,
    // credit, currency (empty: none) and its currency amounts.
    static std::vector<Variant> Linia(int klucz, const char* typ, int dotyczy, const char* konto, const char* symbol,
                                      const char* winien, const char* ma, const char* waluta = "",
                                      const char* wltWinien = "0", const char* wltMa = "0")
    {
        // The order of these ten values has to match the question marks of kWstaw, which are
        // positional. Amounts must be valid decimal text, because the parse result is dereferenced
        // at once.
        return {Variant(klucz),         Variant(std::string(typ)),   Variant(dotyczy),
                Variant(std::string(konto)), Variant(std::string(symbol)), Variant(*Decimal::Parse(winien)),
                Variant(*Decimal::Parse(ma)), Variant(std::string(waluta)), Variant(*Decimal::Parse(wltWinien)),
                Variant(*Decimal::Parse(wltMa))};
    }
    // Document 1, year 2026, month 3 and entity 0 are fixed for all lines written this way. A test
    // that needs another year updates the line afterwards, and deleting by DOKUMENT = 1 removes
    // them all together.
    static constexpr const char* kWstaw =
        "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, PODMIOT_FINANSOWY, TYPDOTYCZY, "
        "DOTYCZY, KLUCZE, SYMBOL, WINIEN, MA, WLT_KRAJ, WLT_WINIEN, WLT_MA) "
        "VALUES (?, 1, NULL, 2026, 3, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // Turns each row into one string, its fields trimmed and joined by single spaces, so that a
    // whole result can be compared with a list of literals. Trimming drops the padding of
    // fixed-width columns; an empty field still leaves its separator behind.
    std::vector<std::string> Wiersze(const std::string& sql)
    {
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        q.CommandText = sql;
        q.Open();
        std::vector<std::string> w;
        for (q.First(); !q.Eof(); q.Next()) {
            std::string s;
            for (int i = 0; i < q.FieldCount(); ++i)
                s += (i ? " " : "") + Trim(q.Fields(i).AsString());
            w.push_back(s);
        }
        return w;
    }
    // The balances: "subject account symbol currency settled currency-settled
    // items debit credit".
    std::vector<std::string> Stan()
    {
        // The left join keeps a balance that has no items, with a count of 0, instead of hiding
        // it. The brackets make an empty currency visible, and they affect the order: "[EUR]"
        // sorts before "[]" because "E" comes before "]". Neither the balance key nor the year is
        // in the grouping, so balances equal in all the grouped columns are shown as one row with
        // their items added together.
        return Wiersze("SELECT S.TYPDOTYCZY || S.DOTYCZY, S.KLUCZE, S.SYMBOL, '[' || S.WLT_KRAJ || ']', S.ROZLICZONE, "
                       "S.WLT_ROZLICZONE, COUNT(P.KLUCZ), SUM(P.WINIEN), SUM(P.MA) FROM SALDA S "
                       "LEFT JOIN POZYCJE_SALD P ON P.SALDO = S.KLUCZ "
                       "GROUP BY S.TYPDOTYCZY, S.DOTYCZY, S.KLUCZE, S.SYMBOL, S.WLT_KRAJ, S.ROZLICZONE, "
                       "S.WLT_ROZLICZONE ORDER BY 1, 2, 3, 4");
    }
    // What breaks the rules anywhere in the database; empty when they hold.
    std::vector<std::string> Niezgodnosci()
    {
        std::vector<std::string> w;
        // Each row a query returns is one violation; the label in front tells which rule it broke,
        // and the row carries the key of the offending record.
        auto dodaj = [&](const char* co, const std::string& sql) {
            for (const std::string& s : Wiersze(sql))
                w.push_back(std::string(co) + ": " + s);
        };
        // A line takes part in settlements when its subject kind is K, P or C, its subject key is
        // at least 1, and its account and symbol are not blank. Such a line needs an item pointing
        // to it with the same debit and credit, under a balance of the same year, subject,
        // account, symbol and currency. The currency is compared with a plain equals sign, so a
        // line with a NULL currency would be reported; kWstaw writes an empty string.
        dodaj("line without its item",
              "SELECT L.KLUCZ FROM POZDOKUMENTOWKSIEGOWYCH L WHERE L.TYPDOTYCZY IN ('K', 'P', 'C') AND L.DOTYCZY >= 1 "
              "AND TRIM(L.KLUCZE) <> '' AND TRIM(L.SYMBOL) <> '' AND NOT EXISTS (SELECT 1 FROM POZYCJE_SALD P "
              "JOIN SALDA S ON S.KLUCZ = P.SALDO WHERE P.POZYCJA = L.KLUCZ AND P.WINIEN = L.WINIEN AND P.MA = L.MA "
              "AND S.ROK = L.ROK AND S.TYPDOTYCZY = L.TYPDOTYCZY AND S.DOTYCZY = L.DOTYCZY "
              "AND S.KLUCZE = L.KLUCZE AND S.SYMBOL = L.SYMBOL AND S.WLT_KRAJ = L.WLT_KRAJ)");
        // The opposite direction: an item that names a line must find it, and that line must still
        // qualify for settlement. Items whose POZYCJA is NULL, such as the hand-written one in the
        // next test, are passed over.
        dodaj("item without its line", "SELECT P.KLUCZ FROM POZYCJE_SALD P WHERE P.POZYCJA IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
                                       "POZDOKUMENTOWKSIEGOWYCH L WHERE L.KLUCZ = P.POZYCJA AND L.TYPDOTYCZY IN "
                                       "('K', 'P', 'C') AND L.DOTYCZY >= 1 AND TRIM(L.SYMBOL) <> '')");
        dodaj("balance without items",
              "SELECT S.KLUCZ FROM SALDA S WHERE NOT EXISTS (SELECT 1 FROM POZYCJE_SALD P WHERE P.SALDO = S.KLUCZ)");
        // Recomputes both marks from the items. Lines without a currency have currency amounts of
        // 0 and 0, which agree, so their currency mark is T even while the balance itself is open:
        // that is the "N T" in the expected rows. IS DISTINCT FROM is used so that a NULL mark
        // counts as wrong too.
        dodaj("wrong mark",
              "SELECT S.KLUCZ FROM SALDA S WHERE S.ROZLICZONE IS DISTINCT FROM (SELECT IIF(SUM(P.WINIEN) = "
              "SUM(P.MA), 'T', 'N') FROM POZYCJE_SALD P WHERE P.SALDO = S.KLUCZ) OR S.WLT_ROZLICZONE IS DISTINCT "
              "FROM (SELECT IIF(SUM(P.WLT_WINIEN) = SUM(P.WLT_MA), 'T', 'N') FROM POZYCJE_SALD P "
              "WHERE P.SALDO = S.KLUCZ)");
        return w;
    }

    std::unique_ptr<TempDatabase> db_;
    // Declared after the database so that it is destroyed first; it was built on that database's
    // connection.
    std::unique_ptr<TdmSystem> system_;
};

} // namespace

// Posting, editing and deleting lines: after each step every balance holds
// what its lines say.
TEST_F(Salda, TheBalancesFollowEveryLine)
{
    // The steps run on one database and build on each other, so stan is the full expected content
    // after the step, not the change it made. An empty description marks a step that belongs with
    // the one before it.
    struct Krok {
        const char* opis;
        std::string sql;
        std::vector<Variant> params;
        std::vector<std::string> stan;
    };
    const Krok kroki[] = {
        {"an invoice", kWstaw, Linia(1, "K", 7, ";201;", "FV 1", "100", "0"),
         {"K7 ;201; FV 1 [] N T 1 100.00 0.00"}},
        {"its payment", kWstaw, Linia(2, "K", 7, ";201;", "FV 1", "0", "100"),
         {"K7 ;201; FV 1 [] T T 2 100.00 100.00"}},
        {"the payment made smaller", "UPDATE POZDOKUMENTOWKSIEGOWYCH SET MA = 60 WHERE KLUCZ = 2", {},
         {"K7 ;201; FV 1 [] N T 2 100.00 60.00"}},
        {"the payment moved to another symbol", "UPDATE POZDOKUMENTOWKSIEGOWYCH SET SYMBOL = 'FV 2' WHERE KLUCZ = 2",
         {}, {"K7 ;201; FV 1 [] N T 1 100.00 0.00", "K7 ;201; FV 2 [] N T 1 0.00 60.00"}},
        {"lines of no settlement", kWstaw, Linia(3, "X", 7, ";201;", "FV 1", "5", "0"),
         {"K7 ;201; FV 1 [] N T 1 100.00 0.00", "K7 ;201; FV 2 [] N T 1 0.00 60.00"}},
        {"", kWstaw, Linia(4, "P", 0, ";201;", "FV 1", "5", "0"),
         {"K7 ;201; FV 1 [] N T 1 100.00 0.00", "K7 ;201; FV 2 [] N T 1 0.00 60.00"}},
        {"", kWstaw, Linia(5, "C", 3, ";201;", "", "5", "0"),
         {"K7 ;201; FV 1 [] N T 1 100.00 0.00", "K7 ;201; FV 2 [] N T 1 0.00 60.00"}},
        {"a subject added to one of them", "UPDATE POZDOKUMENTOWKSIEGOWYCH SET DOTYCZY = 9 WHERE KLUCZ = 4", {},
         {"K7 ;201; FV 1 [] N T 1 100.00 0.00", "K7 ;201; FV 2 [] N T 1 0.00 60.00",
          "P9 ;201; FV 1 [] N T 1 5.00 0.00"}},
        {"and taken away again", "UPDATE POZDOKUMENTOWKSIEGOWYCH SET TYPDOTYCZY = 'X' WHERE KLUCZ = 4", {},
         {"K7 ;201; FV 1 [] N T 1 100.00 0.00", "K7 ;201; FV 2 [] N T 1 0.00 60.00"}},
        {"a currency invoice and its payment", kWstaw, Linia(6, "K", 7, ";201;", "FV 1", "430", "0", "EUR", "100"),
         {"K7 ;201; FV 1 [EUR] N N 1 430.00 0.00", "K7 ;201; FV 1 [] N T 1 100.00 0.00",
          "K7 ;201; FV 2 [] N T 1 0.00 60.00"}},
        {"", kWstaw, Linia(7, "K", 7, ";201;", "FV 1", "0", "440", "EUR", "0", "100"),
         {"K7 ;201; FV 1 [EUR] N T 2 430.00 440.00", "K7 ;201; FV 1 [] N T 1 100.00 0.00",
          "K7 ;201; FV 2 [] N T 1 0.00 60.00"}},
        {"the moved payment deleted", "DELETE FROM POZDOKUMENTOWKSIEGOWYCH WHERE KLUCZ = 2", {},
         {"K7 ;201; FV 1 [EUR] N T 2 430.00 440.00", "K7 ;201; FV 1 [] N T 1 100.00 0.00"}},
        {"the document's lines deleted", "DELETE FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = 1", {}, {}},
    };
    // An item written by hand naming no line, in the lines' document.
    Exec("INSERT INTO POZYCJE_SALD (KLUCZ, SALDO, DOKUMENT, ROK, TYPDOTYCZY, DOTYCZY, WINIEN, MA) "
         "VALUES (900, 77, 1, 2026, 'K', 7, 5, 0)");
    // Both checks are needed after each step. Stan shows only the sums, which could come out right
    // with an item tied to the wrong line, and Niezgodnosci checks the links but not which
    // balances were expected.
    for (const Krok& k : kroki) {
        Exec(k.sql, k.params);
        EXPECT_EQ(Stan(), k.stan) << k.opis << " " << k.sql;
        EXPECT_EQ(Niezgodnosci(), std::vector<std::string>{}) << k.opis << " " << k.sql;
    }
    // The hand-written item has outlived the deletion of all lines of its document. It shares
    // DOKUMENT = 1 with them but names no line, so clearing items by document instead of by line
    // would have taken it as well.
    EXPECT_EQ(Wiersze("SELECT KLUCZ, SALDO, WINIEN, COALESCE(POZYCJA, 0) FROM POZYCJE_SALD"),
              std::vector<std::string>{"900 77 5.00 0"});
}

// Two workstations writing lines of one balance at once: the first lines
// of a new balance make one balance holding both items; lines added at once
// to a stored balance leave its mark as both lines together say.
TEST_F(Salda, TwoWorkstationsWritingOneBalance)
{
    // Writes two lines on two separate connections with their transactions overlapping: the second
    // insert starts when the first is done but, thanks to the pause, normally not yet committed.
    // The errors are collected as text and checked after both threads have ended.
    const auto naRaz = [&](const std::vector<Variant>& liniaA, const std::vector<Variant>& liniaB) {
        std::latch wstawione(1);
        std::string bladA, bladB;
        // Exceptions are caught inside the thread, since one leaving a thread function would end
        // the whole test program.
        std::thread pierwsza([&] {
            try {
                auto c = db_->OpenAnother();
                Transaction t(*c);
                ExecuteSql(t, kWstaw, liniaA);
                wstawione.count_down();
                // Keeps the first transaction open so that the second insert meets a line and a
                // balance change that are not committed yet. Without the pause the first commit
                // would often come first and nothing would overlap.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                t.Commit();
            } catch (const std::exception& e) {
                bladA = e.what();
                wstawione.count_down();
            }
        });
        std::thread druga([&] {
            try {
                // The connection is opened before the wait so that the time it takes to connect
                // does not use up the 200 ms overlap.
                auto c = db_->OpenAnother();
                wstawione.wait();
                Transaction t(*c);
                ExecuteSql(t, kWstaw, liniaB);
                t.Commit();
            } catch (const std::exception& e) {
                bladB = e.what();
            }
        });
        pierwsza.join();
        druga.join();
        // Reading both strings needs no lock because the threads have been joined. An empty result
        // means that both inserts and both commits went through; a lock conflict or a duplicate
        // key raised in either thread would show here.
        EXPECT_EQ(bladA + bladB, "");
    };
    // Each round uses a new symbol, so both writers meet a balance that does not exist yet. The
    // keys are 100 and 101 in the first round and 106 and 107 in the last, clear of the 200s used
    // below.
    for (int runda = 0; runda < 4; ++runda) {
        const std::string symbol = "FV " + std::to_string(runda);
        naRaz(Linia(100 + 2 * runda, "K", 7, ";201;", symbol.c_str(), "100", "0"),
              Linia(101 + 2 * runda, "K", 7, ";201;", symbol.c_str(), "0", "100"));
    }
    // A stored open balance of 100 settled by 60 and 40 written at once.
    Exec(kWstaw, Linia(200, "K", 7, ";201;", "FV 9", "100", "0"));
    // Seen alone, each payment leaves the balance open: 100 against 60, or 100 against 40. Only a
    // mark worked out from all three items gives T, so a writer that ignored the other's line
    // would leave N here.
    naRaz(Linia(201, "K", 7, ";201;", "FV 9", "0", "60"), Linia(202, "K", 7, ";201;", "FV 9", "0", "40"));
    // Because Stan merges balances with equal columns, two half balances would not show as two
    // rows. They would show in the mark: one balance with only the debit and one with only the
    // credit are both N, giving "N T 2 100.00 100.00" instead of "T T 2 100.00 100.00".
    EXPECT_EQ(Stan(), (std::vector<std::string>{
                          "K7 ;201; FV 0 [] T T 2 100.00 100.00", "K7 ;201; FV 1 [] T T 2 100.00 100.00",
                          "K7 ;201; FV 2 [] T T 2 100.00 100.00", "K7 ;201; FV 3 [] T T 2 100.00 100.00",
                          "K7 ;201; FV 9 [] T T 3 100.00 100.00"}));
    EXPECT_EQ(Niezgodnosci(), std::vector<std::string>{});
}

// The rebuild of a year makes the same balances from the lines, keeps the
// balance keys that still have lines and leaves another year alone.
TEST_F(Salda, AYearRebuiltFromItsLines)
{
    Exec(kWstaw, Linia(1, "K", 7, ";201;", "FV 1", "100", "0"));
    Exec(kWstaw, Linia(2, "K", 7, ";201;", "FV 1", "0", "100"));
    Exec(kWstaw, Linia(3, "C", 4, ";202;", "R 5", "20", "0"));
    // kWstaw writes 2026, so the year is changed afterwards. This leaves one balance of 20 in 2025
    // that the rebuild of 2026 must not touch.
    Exec("UPDATE POZDOKUMENTOWKSIEGOWYCH SET ROK = 2025 WHERE KLUCZ = 3");
    // The rows and keys taken here are the state made by the ordinary writing of lines; the
    // rebuild is measured against them after the damage below.
    const std::vector<std::string> przed = Stan();
    const std::vector<std::string> klucze = Wiersze("SELECT KLUCZ FROM SALDA ORDER BY KLUCZ");
    // Balances an older program left wrong or stray.
    Exec("DELETE FROM POZYCJE_SALD WHERE KLUCZ = 2");
    // The 2025 balance has a debit of 20 and no credit, so its right mark is N. The wrong T serves
    // as a tracer: it must survive the rebuild of 2026 and be gone after the rebuild of 2025.
    Exec("UPDATE SALDA SET ROZLICZONE = 'T' WHERE ROK = 2025");
    Exec("INSERT INTO SALDA (KLUCZ, ROK, PODMIOT_FINANSOWY, TYPDOTYCZY, DOTYCZY, KLUCZE, SYMBOL, WLT_KRAJ, "
         "ROZLICZONE) VALUES (900, 2026, 0, 'K', 8, ';201;', 'X', '', 'N')");
    Exec("EXECUTE PROCEDURE ODBUDUJ_SALDA 2026");
    // The key list equals the one taken before, which proves two things at once: the stray balance
    // 900, which has no lines, was removed, and the remaining balances kept their keys instead of
    // being created again under new ones.
    EXPECT_EQ(Wiersze("SELECT KLUCZ FROM SALDA ORDER BY KLUCZ"), klucze);
    EXPECT_EQ(Wiersze("SELECT ROZLICZONE FROM SALDA WHERE ROK = 2025"), std::vector<std::string>{"T"});
    Exec("EXECUTE PROCEDURE ODBUDUJ_SALDA 2025");
    // Stan covers both years, so it can match the earlier picture only once the second rebuild has
    // put the 2025 mark back to N.
    EXPECT_EQ(Stan(), przed);
    EXPECT_EQ(Niezgodnosci(), std::vector<std::string>{});
}

// A database with lines from before the balances: the upgrade makes their
// balances and items, keeps the lines as they were, takes the year's items
// an older program left out in favour of the lines' own, and starts the new
// keys past the stored ones.
TEST(SaldaUpgrade, StoredLinesGetTheirBalances)
{
    constexpr const char* kSkrypt = "B17_82_83.sql";
    ConnectionOptions o;
    o.database = (std::filesystem::path(qel::test::PrivateTempDir()) / "salda.fdb").string();
    Connection c(o);
    // The folder holds the scripts that come before the named one, so the first creation and
    // upgrade stop at a database that has not yet been through it. The script is added to the same
    // folder later, when the old data is in place.
    const std::filesystem::path folder = qel::test::ScriptsBefore("skrypty-sald", kSkrypt);
    CreateDatabaseWithScript(c, folder.string(), false);
    UpgradeDatabase(c, folder.string());
    for (const char* sql :
         {"INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, KLUCZE, SYMBOL, TYPDOTYCZY, DOTYCZY, "
          "WINIEN, MA, PODMIOT_FINANSOWY) VALUES (41, 7, 1, 2026, 3, ';000011;', 'FV/1', 'K', 5, 12.34, 0, 0)",
          "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, KLUCZE, SYMBOL, TYPDOTYCZY, DOTYCZY, "
          "WINIEN, MA, PODMIOT_FINANSOWY) VALUES (42, 8, 1, 2026, 4, ';000011;', 'FV/1', 'K', 5, 0, 12.34, 0)",
          "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, KLUCZE, SYMBOL, TYPDOTYCZY, DOTYCZY, "
          "WINIEN, MA) VALUES (43, 8, 2, 2026, 4, ';000010;', '', '', 0, 12.34, 0)",
          "INSERT INTO POZYCJE_SALD (KLUCZ, SALDO, DOKUMENT, ROK, TYPDOTYCZY, DOTYCZY, WINIEN, MA) "
          "VALUES (50, 9, 7, 2026, 'K', 5, 1, 0)"})
        qel::test::Exec(c, sql);
    qel::test::AddScript(folder, kSkrypt);
    // A result of 1 shows that just the added script ran; the earlier ones were already recorded
    // as done by the first upgrade.
    EXPECT_EQ(UpgradeDatabase(c, folder.string()), 1);
    EXPECT_EQ(qel::test::Rows(c, "SELECT KLUCZ, POZYCJA, DOKUMENT, LP, MIESIAC, SYMBOL, WINIEN, MA FROM POZYCJE_SALD "
                                 "ORDER BY KLUCZ"),
              (std::vector<std::string>{"51|41|7|1|3|FV/1|12.34|0.00", "52|42|8|1|4|FV/1|0.00|12.34"}));
    // Two lines from different documents and months give one balance, because neither is part of a
    // balance's identity. The mark is T since 12.34 stands on both sides.
    EXPECT_EQ(qel::test::Rows(c, "SELECT S.ROK, S.PODMIOT_FINANSOWY, S.TYPDOTYCZY, S.DOTYCZY, S.KLUCZE, S.SYMBOL, "
                                 "S.WLT_KRAJ, S.ROZLICZONE, S.WLT_ROZLICZONE FROM SALDA S"),
              (std::vector<std::string>{"2026|0|K|5|;000011;|FV/1||T|T"}));
    EXPECT_EQ(qel::test::Rows(c, "SELECT COUNT(*) FROM POZDOKUMENTOWKSIEGOWYCH"), (std::vector<std::string>{"3"}));
    // The index covers exactly the columns that identify a balance, in this order. The currency is
    // among them, which lets one symbol have separate balances per currency.
    EXPECT_EQ(qel::test::IndexColumns(c, "SALDA_SALDO"),
              (std::vector<std::string>{"ROK", "PODMIOT_FINANSOWY", "TYPDOTYCZY", "DOTYCZY", "KLUCZE", "SYMBOL",
                                        "WLT_KRAJ"}));
    EXPECT_EQ(qel::test::IndexColumns(c, "POZYCJE_SALD_POZYCJA"), (std::vector<std::string>{"POZYCJA"}));
}

namespace {

// The module's balance lists over a few balances of firms 7 and 8 and of a
// patient 7: FV 1 a debit of 100, FV 2 settled, FV 3 a credit of 30.
class WykazSald : public Salda {
protected:
    // The base set-up has to run first because it creates the system object that is registered
    // here for the whole program. The previous user interaction is kept so that TearDown can put
    // it back for later tests.
    void SetUp() override
    {
        Salda::SetUp();
        SetDmSystem(system_.get());
        poprzednie_ = SetUserInteraction(std::make_shared<ScriptedInteraction>());
        int klucz = 0;
        // The lines get keys 1 to 6, all in document 1, whose header is written after them. The
        // two lines of FV 2 agree at 50 and give a settled balance, there to be left out of the
        // lists of open ones. The C line has the same subject number 7 as the firm, so a list that
        // forgot the subject kind would show it.
        for (const auto& [typ, dot, symbol, w, m] :
             {std::tuple{"K", 7, "FV 1", "100", "0"}, std::tuple{"K", 7, "FV 2", "50", "0"},
              std::tuple{"K", 7, "FV 2", "0", "50"}, std::tuple{"K", 7, "FV 3", "0", "30"},
              std::tuple{"K", 8, "FV 9", "10", "0"}, std::tuple{"C", 7, "R 1", "10", "0"}})
            Exec(kWstaw, Linia(++klucz, typ, dot, ";201;", symbol, w, m));
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, TYP, DATA_REJ, WINIEN, MA) "
             "VALUES (1, 2026, 3, 'X', '2026-03-01', 0, 0)");
        roczne_ = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, 2026, nullptr);
        KontekstDokumentowKsiegowych k;
        // A fixed day keeps the module's results independent of the date on which the tests run.
        k.Today = [] { return EncodeDate(2026, 3, 10); };
        modul_ = std::make_unique<TdmDokumentyKsiegowe>(*system_, k);
        modul_->UstawObiektyModulu(std::int64_t{0}, roczne_.get());
    }
    // Undoes the set-up in reverse. The module goes before the yearly data it was handed as a
    // plain pointer, and the registered system pointer is cleared before the base fixture destroys
    // the object.
    void TearDown() override
    {
        modul_.reset();
        roczne_.reset();
        SetUserInteraction(poprzednie_);
        SetDmSystem(nullptr);
    }
    // The list's rows: "subject symbol debit credit".
    std::vector<std::string> Lista(TQelClientDataSet& ds)
    {
        // Works for both the balance list and the settlement table, since both carry SWINIEN and
        // SMA. The floating amounts are rounded to two places so that the comparison is one of
        // exact text such as "30.00".
        std::vector<std::string> w;
        for (ds.First(); !ds.Eof(); ds.Next())
            w.push_back(TrimmedText(ds, "TYPDOTYCZY") + TrimmedText(ds, "DOTYCZY") + " " + TrimmedText(ds, "SYMBOL") +
                        " " + Decimal::FromDouble(ds.FieldByName("SWINIEN").AsFloat(), 2).ToString() + " " +
                        Decimal::FromDouble(ds.FieldByName("SMA").AsFloat(), 2).ToString());
        return w;
    }
    std::shared_ptr<UserInteraction> poprzednie_;
    std::unique_ptr<TRoczneDaneFinansowe> roczne_;
    std::unique_ptr<TdmDokumentyKsiegowe> modul_;
};

using W = TdmDokumentyKsiegowe::TWarunekSald;

} // namespace

// The three forms of the balance list and the closed set of conditions on
// the sums.
TEST_F(WykazSald, TheBalanceListsAndTheirConditions)
{
    TdmDokumentyKsiegowe& m = *modul_;
    struct Przypadek {
        const char* opis;
        std::function<void()> otworz;
        std::vector<std::string> lista;
    };
    // The last flag differs between the forms of WykazSaldOtworz. After a condition it tells
    // whether to fill the settlement table; in the short form without a condition it limits the
    // list to open balances, which is why FV 2 appears with false and not with true. In the long
    // form subject 0 means all firms, and patient 7 is still left out. Decimal(5000, 2) is 50.00,
    // so the remainder of 100 passes and that of 30 does not.
    const Przypadek przypadki[] = {
        {"open ones of a subject", [&] { m.WykazSaldOtworz("", "K", 7, W{}, false); },
         {"K7 FV 1 100.00 0.00", "K7 FV 3 0.00 30.00"}},
        {"debit ones", [&] { m.WykazSaldOtworz(";2%", "K", 7, W{W::Rodzaj::Winien, {}}, false); },
         {"K7 FV 1 100.00 0.00"}},
        {"credit ones", [&] { m.WykazSaldOtworz("", "K", 7, W{W::Rodzaj::Ma, {}}, false); },
         {"K7 FV 3 0.00 30.00"}},
        {"over 50", [&] { m.WykazSaldOtworz("", "K", 7, W{W::Rodzaj::PonadKwote, Decimal(5000, 2)}, false); },
         {"K7 FV 1 100.00 0.00"}},
        {"another account", [&] { m.WykazSaldOtworz(";3%", "K", 7, W{}, false); }, {}},
        {"all of a subject", [&] { m.WykazSaldOtworz("", "K", 7, false); },
         {"K7 FV 1 100.00 0.00", "K7 FV 2 50.00 50.00", "K7 FV 3 0.00 30.00"}},
        {"open of a subject", [&] { m.WykazSaldOtworz("", "K", 7, true); },
         {"K7 FV 1 100.00 0.00", "K7 FV 3 0.00 30.00"}},
        {"one firm", [&] { m.WykazSaldOtworz(false, 2026, 0, 7, W{W::Rodzaj::Nierozliczone, {}}, false); },
         {"K7 FV 1 100.00 0.00", "K7 FV 3 0.00 30.00"}},
        {"every firm", [&] { m.WykazSaldOtworz(false, 2026, 0, 0, W{}, false); },
         {"K7 FV 1 100.00 0.00", "K7 FV 3 0.00 30.00", "K8 FV 9 10.00 0.00"}},
        {"another year", [&] { m.WykazSaldOtworz(false, 2025, 0, 0, W{}, false); }, {}},
    };
    // All cases reopen the same dataset, so a condition left over from the case before would show
    // as missing rows in the next one.
    for (const Przypadek& p : przypadki) {
        p.otworz();
        EXPECT_EQ(Lista(m.WykazSald), p.lista) << p.opis;
    }
    // The open balances of a subject add up as the settlement balance of the
    // expressions does over the same items.
    m.WykazSaldOtworz("", "K", 7, W{}, false);
    Decimal wn(0, 2), ma(0, 2);
    for (m.WykazSald.First(); !m.WykazSald.Eof(); m.WykazSald.Next()) {
        // Each balance counts on the side where its remainder falls. FV 1 gives 100 - 0 = 100 for
        // the debit sum; FV 3 gives 0 - 30 = -30, and subtracting that from the credit sum raises
        // it to 30, so both sums stay positive.
        const Decimal r = Decimal::Difference(FieldDecimal(m.WykazSald, "SWINIEN"), FieldDecimal(m.WykazSald, "SMA"), 2);
        if (Decimal(0, 2) < r)
            wn = Decimal::Sum(wn, r, 2);
        else
            ma = Decimal::Difference(ma, r, 2);
    }
    TQelClientDataSet q;
    q.SetProvider(&system_->GeneralProvider());
    double sWn = 0, sMa = 0;
    SaldoRozrachunkow(q, 0, ";201;", "K", 7, 2026, EncodeDate(2026, 12, 31), 12, sWn, sMa, false, 0, "");
    EXPECT_EQ(wn.ToString() + " " + ma.ToString(),
              Decimal::FromDouble(sWn, 2).ToString() + " " + Decimal::FromDouble(sMa, 2).ToString());
    // Checked against literals as well, because the comparison above would also pass if both ways
    // of adding up were wrong in the same manner.
    EXPECT_EQ(wn.ToString() + " " + ma.ToString(), "100.00 30.00");
}

// The settlement table: filled from the list, its rules and running totals.
TEST_F(WykazSald, TheSettlementTable)
{
    TdmDokumentyKsiegowe& m = *modul_;
    // The last argument set to true also copies the listed balances into SaldaDoRozliczenia, which
    // the rest of the test edits.
    m.WykazSaldOtworz("", "K", 7, W{}, true);
    TQelClientDataSet& t = m.SaldaDoRozliczenia;
    EXPECT_EQ(Lista(t), (std::vector<std::string>{"K7 FV 1 100.00 0.00", "K7 FV 3 0.00 30.00"}));
    // Rows enter the table only by filling it from the list, so adding one by hand is stopped
    // without a message and the count stays at 2.
    EXPECT_THROW(t.Append(), SilentAbort);
    EXPECT_EQ(t.RecordCount(), 2);
    // Changes one field the way a user would; the table's rules and running totals take effect by
    // the time the row is posted.
    const auto wpisz = [&](const char* pole, double kwota) {
        t.Edit();
        t.FieldByName(pole).SetAsFloat(kwota);
        t.Post();
    };
    // The six running totals in order: receipts, payments, VAT, debit, credit and the combined
    // debit and credit. The last one is not a signed difference: a lone credit of 5 gives 5.00,
    // not -5.00.
    const auto sumy = [&] {
        return m.WplatyDoRozliczenia.ToString() + " " + m.WyplatyDoRozliczenia.ToString() + " " +
               m.VatyDoRozliczenia.ToString() + " " + m.SWinienDoRozliczenia.ToString() + " " +
               m.SMaDoRozliczenia.ToString() + " " + m.SWinienMaDoRozliczenia.ToString();
    };
    t.First();
    wpisz("Wplata", 50);
    EXPECT_EQ(sumy(), "50.00 0.00 0.00 0.00 0.00 0.00");
    // Changing 50 to 30 must give 30, not 80: the row's former amount leaves the total when the
    // new one comes in. An amount of 0 is then stored as NULL, so an emptied field looks the same
    // as one never filled.
    wpisz("Wplata", 30);
    EXPECT_EQ(sumy(), "30.00 0.00 0.00 0.00 0.00 0.00");
    wpisz("Wplata", 0);
    EXPECT_TRUE(t.FieldByName("Wplata").IsNull());
    EXPECT_EQ(sumy(), "0.00 0.00 0.00 0.00 0.00 0.00");
    // A payment clears the receipt; VAT counts on its own.
    wpisz("Wplata", 10);
    wpisz("Wyplata", 4);
    EXPECT_TRUE(t.FieldByName("Wplata").IsNull());
    wpisz("VAT", 1.5);
    EXPECT_EQ(sumy(), "0.00 4.00 1.50 0.00 0.00 0.00");
    // A negative payment is refused; the stored row stays as it was.
    t.Edit();
    t.FieldByName("Wyplata").SetAsFloat(-1);
    try {
        t.Post();
        ADD_FAILURE() << "posted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Wypłata nie może być ujemna");
    }
    // The refused Post leaves the row in edit mode with -1 in it. Cancel drops that, the stored 4
    // returns, and the totals must not have moved either.
    t.Cancel();
    EXPECT_EQ(t.FieldByName("Wyplata").AsFloat(), 4.0);
    t.Edit();
    t.FieldByName("Wplata").SetAsFloat(-2);
    EXPECT_THROW(t.Post(), Error);
    t.Cancel();
    // A receipt normally clears the payment of its row, so this also shows that a refused receipt
    // left the payment of 4 and its total untouched.
    EXPECT_EQ(sumy(), "0.00 4.00 1.50 0.00 0.00 0.00");
    // Debit 20 clears the credit of 5 entered earlier in the other row.
    t.Last();
    wpisz("Ma", 5);
    EXPECT_EQ(sumy(), "0.00 4.00 1.50 0.00 5.00 5.00");
    wpisz("Winien", 20);
    EXPECT_TRUE(t.FieldByName("Ma").IsNull());
    EXPECT_EQ(sumy(), "0.00 4.00 1.50 20.00 0.00 20.00");
    // A new fill starts from nothing.
    m.WykazSaldOtworz("", "K", 7, W{}, true);
    EXPECT_EQ(sumy(), "0.00 0.00 0.00 0.00 0.00 0.00");
    EXPECT_TRUE(t.FieldByName("Winien").IsNull());
}

// The balance list's shown values reach the settlement table: the first
// document's symbol, dates, payment kind and collective mark, the VAT
// still open, the open transfers, the account and the currency remainder.
// A balance brought forward takes its dates and its VAT from its opening
// items; a balance whose first document is neither an invoice nor a
// register document has no VAT still open.
TEST_F(WykazSald, TheBalanceRowsShowTheirDocumentsDatesAndOpenVat)
{
    Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, NAZWA) VALUES (5, 2026, 'F', 'Sprzedaz')");
    Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, NAZWA) VALUES (6, 2026, 'O', 'Otwarcie')");
    const char* dokument = "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, "
                           "VATKOREKTA, DATA_REJ, VAT, ZBIORCZO, DANE, WINIEN, MA) "
                           "VALUES (?, ?, 2026, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)";
    // An invoice with VAT of 23.00 and the correction mark T, which shows as the ending "/K" in
    // the expected "12/F/FV/3/2026/K". The payment kind sits inside the DANE text, not in a column
    // of its own.
    Exec(dokument, {Variant(2), Variant(5), Variant(3), Variant(std::string("F")), Variant(std::string("FV")),
                    Variant(std::string("12")), Variant(std::string("T")), Variant(EncodeDate(2026, 3, 5)),
                    Variant(*Decimal::Parse("23.00")), Variant(std::string("Z1")),
                    Variant(std::string("[Ogolne]\nTypPlatnosci=P\n"))});
    Exec(dokument, {Variant(4), Variant(6), Variant(0), Variant(std::string("O")), Variant(std::string("BO")),
                    Variant(std::string("1")), Variant(std::string("N")), Variant(EncodeDate(2026, 1, 1)),
                    Variant(*Decimal::Parse("0")), Variant(std::string("")), Variant(std::string(""))});
    // All lines written this way are in EUR, so the balance has a remainder in both amounts: 123 -
    // 23 = 100.00 and 30 - 10 = 20.00 EUR.
    const char* linia = "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, ROK, MIESIAC, PODMIOT_FINANSOWY, "
                        "TYPDOTYCZY, DOTYCZY, KLUCZE, SYMBOL, WINIEN, MA, WLT_KRAJ, WLT_WINIEN, WLT_MA, DATA_WYST, "
                        "DATA_OTRZ, DATA_PLAT) VALUES (?, ?, 2026, 3, 0, 'K', 9, ';201;', ?, ?, ?, 'EUR', ?, ?, ?, "
                        "?, ?)";
    // The invoice and a part payment of another document, whose dates do
    // not count.
    Exec(linia, {Variant(20), Variant(2), Variant(std::string("FV 12")), Variant(*Decimal::Parse("123.00")),
                 Variant(*Decimal::Parse("0")), Variant(*Decimal::Parse("30.00")), Variant(*Decimal::Parse("0")),
                 Variant(EncodeDate(2026, 3, 4)), Variant(EncodeDate(2026, 3, 5)), Variant(EncodeDate(2026, 3, 19))});
    Exec(linia, {Variant(21), Variant(3), Variant(std::string("FV 12")), Variant(*Decimal::Parse("0")),
                 Variant(*Decimal::Parse("23.00")), Variant(*Decimal::Parse("0")), Variant(*Decimal::Parse("10.00")),
                 Variant(EncodeDate(2026, 3, 25)), Variant(EncodeDate(2026, 3, 25)), Variant(EncodeDate(2026, 4, 30))});
    // A balance brought forward from the closing document 2 of last year.
    Exec("INSERT INTO SALDA (KLUCZ, ROK, PODMIOT_FINANSOWY, TYPDOTYCZY, DOTYCZY, KLUCZE, SYMBOL, WLT_KRAJ, "
         "ROZLICZONE) VALUES (901, 2026, 0, 'K', 9, ';201;', 'BO 7', '', 'N')");
    // The opening item carries its own issue and payment dates and an open VAT of 5. It has no
    // received date, which is the "-" in the expected row, while the registration date 2026-01-01
    // comes from document 4.
    Exec("INSERT INTO POZYCJE_SALD (KLUCZ, SALDO, DOKUMENT, ROK, MIESIAC, TYPDOTYCZY, DOTYCZY, WINIEN, MA, "
         "BZ_DOKUMENT, VAT_BZ, DATA_WYST, DATA_PLAT) VALUES (910, 901, 4, 2026, 0, 'K', 9, 50, 0, 2, 5, "
         "'2025-12-10', '2025-12-20')");
    // A balance whose first document is not an invoice.
    Exec(kWstaw, Linia(22, "K", 9, ";201;", "X 1", "7", "0"));
    // The database assigns the balance key, so it is looked up by symbol. At(0) throws if the
    // balance was not made, which stops the test here instead of in a later comparison.
    const std::string fv = Wiersze("SELECT KLUCZ FROM SALDA WHERE SYMBOL = 'FV 12'").at(0);

    TQelParamList parametry;
    // Gives the text "Przelew" for payment kind P. The context holds a plain pointer to this list,
    // so the list is declared before the module and outlives it.
    parametry.WriteAsString("TypyPlatnosci", "P", "Przelew");
    KontekstDokumentowKsiegowych k;
    k.Parametry = &parametry;
    TdmDokumentyKsiegowe m(*system_, k);
    m.UstawObiektyModulu(std::int64_t{0}, roczne_.get());
    // Answers 40.00 and 9.20 only when the symbol, subject and account have all been passed on
    // correctly, so a wrongly filled TSaldoWykazu shows as 0.00 0.00 in the FV 12 row.
    m.ZrodlaWykazuSald.OtwartePrzelewy = [](const TSaldoWykazu& s) {
        return s.Symbol == "FV 12" && s.TypDotyczy == "K" && s.Dotyczy == 9 && s.Klucze == ";201;"
                   ? std::pair{Decimal(4000, 2), Decimal(920, 2)}
                   : std::pair{Decimal(0, 2), Decimal(0, 2)};
    };
    // VAT already paid for the balance. With 3.00 paid out of the invoice's 23.00, the row must
    // show 20.00 as still open.
    m.ZrodlaWykazuSald.VatZaplaconyKasaBankiem = [&](std::int64_t saldo) {
        return std::to_string(saldo) == fv ? Decimal(300, 2) : Decimal(0, 2);
    };
    // Serves both datasets. A missing date or amount is written as "-" to tell NULL from zero, and
    // SSaldo is added only where the field exists: the list has it, the settlement table does not.
    const auto wiersze = [](TQelClientDataSet& t) {
        const auto data = [&](const char* pole) {
            const DataSetField& d = t.FieldByName(pole);
            return d.IsNull() ? std::string("-") : FormatDateTime("yyyy-mm-dd", d.AsDateTime());
        };
        const auto kwota = [&](const char* pole) {
            const DataSetField& d = t.FieldByName(pole);
            return d.IsNull() ? std::string("-") : Decimal::FromDouble(d.AsFloat(), 2).ToString();
        };
        std::vector<std::string> w;
        for (t.First(); !t.Eof(); t.Next())
            w.push_back(TrimmedText(t, "SYMBOL") + " | " + TrimmedText(t, "OpisDokumentu") + " | " +
                        data("Data_wyst") + " " + data("Data_otrz") + " " + data("Data_plat") + " " +
                        data("Data_rej") + " | " + TrimmedText(t, "TypPlatnosci") + " " +
                        TrimmedText(t, "OpisPlatnosci") + " " + TrimmedText(t, "Zbiorczo") + " | VAT " +
                        kwota("SMAVAT") + " | " + kwota("Przelew") + " " + kwota("PrzelewVat") + " | " +
                        TrimmedText(t, "SymbolKonta") + " | " + TrimmedText(t, "WOpis") +
                        (t.FindField("SSaldo") ? " | " + kwota("SSaldo") : std::string()));
        return w;
    };
    const std::string bo = "BO 7 | O//0/2026 | 2025-12-10 - 2025-12-20 2026-01-01 |    | VAT 5.00 | 0.00 0.00 |  | ";
    const std::string fv12 = "FV 12 | 12/F/FV/3/2026/K | 2026-03-04 2026-03-05 2026-03-19 2026-03-05 | P Przelew Z1 "
                             "| VAT 20.00 | 40.00 9.20 |  | 20.00 EUR";
    // Document 1 is of type X, so the row has no description, no dates and a VAT of NULL rather
    // than 0.00, even though that document does have a registration date.
    const std::string x1 = "X 1 |  | - - - - |    | VAT - | 0.00 0.00 |  | ";
    // The remainders at the end exist in the list only. The list comes in symbol order, while the
    // table puts X 1 first for its missing payment date, followed by 2025-12-20 and 2026-03-19.
    const std::vector<std::string> oczekiwane{bo + " | 50.00", fv12 + " | 100.00", x1 + " | 7.00"};
    m.WykazSaldOtworz("", "K", 9, W{}, true);
    EXPECT_EQ(wiersze(m.WykazSald), oczekiwane);
    // The table copies them (in its own order: no payment date first).
    EXPECT_EQ(wiersze(m.SaldaDoRozliczenia), (std::vector<std::string>{x1, bo, fv12}));
    // Opened once more, the list computes its rows again.
    m.WykazSaldOtworz("", "K", 9, W{}, false);
    EXPECT_EQ(wiersze(m.WykazSald), oczekiwane);
}

// The balance-item list's figures as of a day: the items registered by
// then, the remainder, the kind (receivable or liability), the payment date
// of the first document and the days past it while the balance is open.
// Rows of one balance read its figures once; opened again, the list
// computes them anew.
TEST_F(WykazSald, TheBalanceItemsFiguresAsOfADay)
{
    Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, NAZWA) VALUES (5, 2026, 'F', 'Sprzedaz')");
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, DATA_REJ, OPIS, "
         "DANE, WINIEN, MA) VALUES (2, 5, 2026, 3, 'F', 'FV', '12', '2026-03-05', 'Usługi', ?, 0, 0)",
         {Variant(std::string("[Ogolne]\nTypPlatnosci=P\n"))});
    // The payment's document is registered on 25 March. That date, not the one on the line,
    // decides from which day the payment counts in the figures.
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, TYP, DATA_REJ, WINIEN, MA) "
         "VALUES (3, 2026, 3, 'K', '2026-03-25', 0, 0)");
    const char* linia = "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, ROK, MIESIAC, PODMIOT_FINANSOWY, "
                        "TYPDOTYCZY, DOTYCZY, KLUCZE, SYMBOL, WINIEN, MA, OPISPK, DATA_WYST, DATA_PLAT) "
                        "VALUES (?, ?, 2026, 3, 0, 'K', 9, ';201;', ?, ?, ?, ?, ?, ?)";
    Exec(linia, {Variant(20), Variant(2), Variant(std::string("FV 12")), Variant(*Decimal::Parse("123.00")),
                 Variant(*Decimal::Parse("0")), Variant(std::string("sprzedaż")), Variant(EncodeDate(2026, 3, 4)),
                 Variant(EncodeDate(2026, 3, 19))});
    Exec(linia, {Variant(21), Variant(3), Variant(std::string("FV 12")), Variant(*Decimal::Parse("0")),
                 Variant(*Decimal::Parse("23.00")), Variant(std::string("")), Variant(EncodeDate(2026, 3, 25)),
                 Variant(EncodeDate(2026, 4, 30))});
    Exec(linia, {Variant(22), Variant(1), Variant(std::string("X 1")), Variant(*Decimal::Parse("7.00")),
                 Variant(*Decimal::Parse("0")), Variant(std::string("")), Variant(EncodeDate(2026, 3, 1)),
                 Variant(EncodeDate(2026, 3, 2))});

    TQelClientDataSet wykaz, pomocnicza;
    wykaz.SetProvider(&system_->GeneralProvider());
    pomocnicza.SetProvider(&system_->GeneralProvider());
    // The firm's name, address and tax number are constants cast to column types, so the
    // calculation finds the fields it reads without any firm being stored. Each row is one item,
    // so the two lines of FV 12 give two rows of the same balance.
    wykaz.CommandText =
        "SELECT P.SALDO, P.KLUCZE, P.TYPDOTYCZY, P.DOTYCZY, P.ROK, P.PODMIOT_FINANSOWY, S.SYMBOL AS SYMBOLSALDA, "
        "P.DOKUMENT, P.BZ_DOKUMENT, P.OPISPK, DK.OPIS, CAST('Firma' AS VARCHAR(60)) AS FR_NAZWA, "
        "CAST('00-950' AS VARCHAR(6)) AS FR_ADRKODPOCZTOWY, CAST('Warszawa' AS VARCHAR(40)) AS FR_ADRMIEJSCOWOSC, "
        "CAST('Polna' AS VARCHAR(50)) AS FR_ADRULICA, CAST('3' AS VARCHAR(10)) AS FR_ADRDOM, "
        "CAST('4' AS VARCHAR(5)) AS FR_ADRLOKAL, CAST('5250000000' AS VARCHAR(13)) AS FR_NIP "
        "FROM POZYCJE_SALD P JOIN SALDA S ON S.KLUCZ = P.SALDO JOIN DOKUMENTYKSIEGOWE DK ON DK.KLUCZ = P.DOKUMENT "
        "WHERE P.DOTYCZY = 9 ORDER BY S.SYMBOL, P.KLUCZ";
    // The calculated fields have to be defined before the dataset is opened;
    // ObliczPolaWykazuPozycjiSald then fills them for each row.
    for (const char* pole : {"Nazwa", "Adres", "Identyfikator", "OpisPozycji", "OpisDokumentu", "TypPlatnosci",
                             "Nal_zob", "SymbolKonta"})
        wykaz.AddField(pole, TFieldType::ftString, 200, TFieldKind::fkCalculated);
    for (const char* pole : {"OWinien", "OMa", "SWinien", "SMa", "Przelew"})
        wykaz.AddField(pole, TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    wykaz.AddField("SData_plat", TFieldType::ftDateTime, 0, TFieldKind::fkCalculated);
    wykaz.AddField("Zalegle", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    // Carries the helper dataset for the extra queries and counts them in Zapytania, which lets
    // the test see how often the calculation goes to the database.
    TKontekstPol kontekst(pomocnicza);
    TZrodlaWykazuSald zrodla;
    zrodla.OtwartePrzelewy = [](const TSaldoWykazu& s) {
        return std::pair{s.Symbol == "FV 12" ? Decimal(5000, 2) : Decimal(0, 2), Decimal(0, 2)};
    };
    wykaz.OnCalcFields = [&](TQelFields& f) { ObliczPolaWykazuPozycjiSald(f, kontekst, nullptr, zrodla); };
    // Opens the list as of the given day and renders its rows. The dataset is closed first and the
    // day is put into its state before opening, because the fields are calculated from that state.
    // The counter is reset so that it covers this opening alone.
    const auto otworz = [&](TDateTime stanNa) {
        wykaz.Close();
        TQelParamList& s = wykaz.GetQelDataSetCustomState();
        s.WriteAsString("CALCULATE", "SALDO", "0");
        s.WriteAsString("CALCULATE", "KLUCZE", "???");
        s.WriteAsDate("CALCULATE", "STAN_NA", stanNa);
        kontekst.Zapytania = 0;
        wykaz.Open();
        std::vector<std::string> w;
        for (wykaz.First(); !wykaz.Eof(); wykaz.Next()) {
            const DataSetField& dp = wykaz.FieldByName("SData_plat");
            const DataSetField& z = wykaz.FieldByName("Zalegle");
            w.push_back(TrimmedText(wykaz, "SYMBOLSALDA") + " | " + TrimmedText(wykaz, "Nazwa") + " | " +
                        TrimmedText(wykaz, "Adres") + " | " + TrimmedText(wykaz, "Identyfikator") + " | " +
                        TrimmedText(wykaz, "OpisPozycji") + " | " + TrimmedText(wykaz, "OpisDokumentu") + " " +
                        TrimmedText(wykaz, "TypPlatnosci") + " | " + FieldDecimal(wykaz, "OWinien").ToString() +
                        " " + FieldDecimal(wykaz, "OMa").ToString() + " " + FieldDecimal(wykaz, "SWinien").ToString() +
                        " " + FieldDecimal(wykaz, "SMa").ToString() + " " + TrimmedText(wykaz, "Nal_zob") + " | " +
                        (dp.IsNull() ? std::string("-") : FormatDateTime("yyyy-mm-dd", dp.AsDateTime())) + " " +
                        (z.IsNull() ? std::string("-") : std::to_string(z.AsInteger())) + " | " +
                        FieldDecimal(wykaz, "Przelew").ToString());
        }
        // The count is 7 in each case below. A higher one would mean that the second FV 12 row
        // read its balance again; a lower one on a later opening would mean that figures of the
        // former day were reused.
        w.push_back("statements " + std::to_string(kontekst.Zapytania));
        return w;
    };
    const std::string firma = " | Firma | 00-950 Warszawa, Polna 3 m. 4 | 5250000000 | ";
    struct Przypadek {
        const char* opis;
        TDateTime stanNa;
        std::vector<std::string> wiersze;
    };
    // On 31 March the payment date of 19 March is 12 days past and that of 2 March 29 days. On 10
    // March the payment is not registered yet, so the full 123 is open, but the date is still
    // ahead and the days are NULL. On 1 February no item counts and all amounts are zero. The
    // payment's own row shows 19 March, the invoice's date, not its own 30 April.
    const Przypadek przypadki[] = {
        {"after the payment and past the date",
         EncodeDate(2026, 3, 31),
         {"FV 12" + firma + "Usługi, sprzedaż | 12/F/FV/3/2026 P | 123.00 23.00 100.00 0.00 N | 2026-03-19 12 | 50.00",
          "FV 12" + firma + " | K//3/2026  | 123.00 23.00 100.00 0.00 N | 2026-03-19 12 | 50.00",
          "X 1" + firma + " | X//3/2026  | 7.00 0.00 7.00 0.00 N | 2026-03-02 29 | 0.00", "statements 7"}},
        {"before the payment, before the date",
         EncodeDate(2026, 3, 10),
         {"FV 12" + firma + "Usługi, sprzedaż | 12/F/FV/3/2026 P | 123.00 0.00 123.00 0.00 N | 2026-03-19 - | 50.00",
          "FV 12" + firma + " | K//3/2026  | 123.00 0.00 123.00 0.00 N | 2026-03-19 - | 50.00",
          "X 1" + firma + " | X//3/2026  | 7.00 0.00 7.00 0.00 N | 2026-03-02 8 | 0.00", "statements 7"}},
        {"before every item",
         EncodeDate(2026, 2, 1),
         {"FV 12" + firma + "Usługi, sprzedaż | 12/F/FV/3/2026 P | 0.00 0.00 0.00 0.00 N | 2026-03-19 - | 50.00",
          "FV 12" + firma + " | K//3/2026  | 0.00 0.00 0.00 0.00 N | 2026-03-19 - | 50.00",
          "X 1" + firma + " | X//3/2026  | 0.00 0.00 0.00 0.00 N | 2026-03-02 - | 0.00", "statements 7"}},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(otworz(p.stanNa), p.wiersze) << p.opis;
}

TEST(NaleznoscCzyZobowiazanie, TheKindOfABalance)
{
    const Decimal zero(0, 2), sto(10000, 2);
    struct Przypadek {
        bool n, z;
        const char* typ;
        Decimal wn, ma, swinien;
        const char* wynik;
    };
    // The flags come first, and with both set the second one wins (Z). Without flags the type
    // chooses the rule. F compares debit and credit: 100 against 0 gives N, 0 against 100 gives Z,
    // even with a debit remainder of 100. B with the same 0 against 100 gives N. For X the debit
    // remainder decides: 100 gives N and 0 gives Z.
    const Przypadek przypadki[] = {
        {true, false, "K", sto, zero, zero, "N"},  {false, true, "F", sto, zero, sto, "Z"},
        {true, true, "K", sto, zero, zero, "Z"},   {false, false, "B", zero, sto, zero, "N"},
        {false, false, "F", sto, zero, zero, "N"}, {false, false, "F", zero, sto, sto, "Z"},
        {false, false, "X", zero, zero, sto, "N"}, {false, false, "X", zero, zero, zero, "Z"},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(NaleznoscCzyZobowiazanie(p.n, p.z, p.typ, p.wn, p.ma, p.swinien), p.wynik)
            << p.n << p.z << " " << p.typ << " " << p.wn.ToString() << " " << p.ma.ToString();
}

// Group handling lists the balances of the entities the user may see: the
// main one with its right, the housing communities of the user's rights,
// every entity for an administrator; without rights nothing.
TEST_F(WykazSald, GroupHandlingShowsTheVisibleEntities)
{
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (40, 'Wspólnota A')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (41, 'Wspólnota B')");
    Exec("INSERT INTO NIERUCHOMOSCI (KLUCZ, WSPOLNOTA, RODZAJ_WLASNOSCI) VALUES (1, 40, 'WSG')");
    Exec("INSERT INTO NIERUCHOMOSCI (KLUCZ, WSPOLNOTA, RODZAJ_WLASNOSCI) VALUES (2, 41, 'WSG')");
    // Both lines have the same subject and account as the main entity's balances and differ in
    // entity, so which of them are listed depends on the entity alone. The symbols A 1 and B 1
    // show whose balance a row is.
    const char* linia = "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, ROK, MIESIAC, PODMIOT_FINANSOWY, "
                        "TYPDOTYCZY, DOTYCZY, KLUCZE, SYMBOL, WINIEN, MA) VALUES (?, 1, 2026, 3, ?, 'K', 7, ';201;', ?, 5, 0)";
    Exec(linia, {Variant(30), Variant(40), Variant(std::string("A 1"))});
    Exec(linia, {Variant(31), Variant(41), Variant(std::string("B 1"))});
    struct Przypadek {
        const char* opis;
        bool administrator, glowny;
        std::vector<std::string> prawa;
        std::vector<std::int64_t> wspolnoty;
        std::vector<std::string> lista;
    };
    // WykazWspolnot stays empty for an administrator although all entities are listed, so an empty
    // list does not by itself mean that nothing may be seen.
    const Przypadek przypadki[] = {
        {"no rights", false, false, {}, {}, {}},
        {"the main entity", false, true, {}, {}, {"K7 FV 1 100.00 0.00", "K7 FV 3 0.00 30.00"}},
        {"one community", false, false, {"WSP_41"}, {41}, {"K7 B 1 5.00 0.00"}},
        {"administrator", true, false, {}, {}, {"K7 A 1 5.00 0.00", "K7 B 1 5.00 0.00", "K7 FV 1 100.00 0.00",
                                               "K7 FV 3 0.00 30.00"}},
    };
    for (const Przypadek& p : przypadki) {
        KontekstDokumentowKsiegowych k;
        k.Administrator = [&] { return p.administrator; };
        // Answers two kinds of question: the right to the main entity, and a right per community
        // made of "WSP_" and the firm's key, so "WSP_41" opens firm 41. Any other question gets
        // false, so asking for a right under another name would show as missing rows.
        k.Prawo = [&](const std::string& zakladka, const std::string& prawo, const std::string& wartosci, bool) {
            if (zakladka == "CZYNSZE" && prawo == "GLOWNYPODMIOT")
                return p.glowny;
            return zakladka == "WSPOLNOTY" && wartosci == "YES" &&
                   std::find(p.prawa.begin(), p.prawa.end(), prawo) != p.prawa.end();
        };
        TdmDokumentyKsiegowe m(*system_, k);
        m.UtworzWykazWspolnot();
        EXPECT_EQ(m.WykazWspolnot, p.wspolnoty) << p.opis;
        // Entity 0 passes this test even for a user without rights, whose list is nevertheless
        // empty. Passing it therefore does not mean that the main entity's balances are shown;
        // that depends on the separate right.
        EXPECT_EQ(m.TestWspolnoty(0), true) << p.opis;
        EXPECT_EQ(m.TestWspolnoty(41), p.administrator || !p.wspolnoty.empty()) << p.opis;
        EXPECT_EQ(m.TestWspolnoty(40), p.administrator) << p.opis;
        // The first argument turns group handling on. The entity argument is 0 in all cases, yet
        // balances of 40 and 41 can appear, so in this mode it is the user's rights and not that
        // argument that choose the entities.
        m.WykazSaldOtworz(true, 2026, 0, 7, W{W::Rodzaj::Nierozliczone, {}}, false);
        EXPECT_EQ(Lista(m.WykazSald), p.lista) << p.opis;
        EXPECT_TRUE(m.WykazSald.GetQelDataSetCustomState().ReadAsBoolean("CALCULATE", "GRUPOWEPODMIOTY")) << p.opis;
    }
}
