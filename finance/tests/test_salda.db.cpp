// Balances and turnovers on fixture postings of a database made by the
// updater's scripts.
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelSalda.h"
#include "QelSqlProvider.h"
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

// Gives each test its own temporary database with the main schema and two documents, plus one
// client data set that the tested functions run their queries through. Tests add the postings they
// need with Exec, so no rows carry over from one test to another.
class Salda : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        // The order matters: the system is built on the database, and the data set takes its
        // provider from the system.
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        q_.SetProvider(&system_->GeneralProvider());
        // Document 1 (approved) and 2 (not approved), registered in March 2024.
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, DATA_REJ, ZATWIERDZIL) "
             "VALUES (1, 2024, 3, '2024-03-10', 5)");
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, DATA_REJ) VALUES (2, 2024, 3, '2024-03-20')");
    }
    void TearDown() override
    {
        // Closes the data set and detaches it while the provider still exists; the members are
        // destroyed only after this.
        q_.Close();
        q_.SetProvider(nullptr);
    }
    void Exec(const std::string& sql)
    {
        // Each statement is committed at once, because the functions under test read in another
        // transaction, which wouldn't see uncommitted rows.
        Transaction t(db_->Db());
        ExecuteSql(t, sql, {});
        t.Commit();
    }

    // Members are destroyed in reverse order, so the database must stay first: it has to outlive
    // the system, and the system the data set.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    TQelClientDataSet q_;
};

} // namespace

TEST_F(Salda, SettlementGroupsAreNotNettedAgainstEachOther)
{
    // Firm 7 owes 100 (debit), firm 8 has 40 to get (credit); one settled balance.
    Exec("INSERT INTO POZYCJE_SALD (KLUCZ, SALDO, DOKUMENT, ROK, MIESIAC, KLUCZE, TYPDOTYCZY, DOTYCZY, WINIEN, MA) "
         "VALUES (1, 10, 1, 2024, 3, ';000200;', 'K', 7, 100, 0)");
    Exec("INSERT INTO POZYCJE_SALD (KLUCZ, SALDO, DOKUMENT, ROK, MIESIAC, KLUCZE, TYPDOTYCZY, DOTYCZY, WINIEN, MA) "
         "VALUES (2, 11, 1, 2024, 3, ';000200;', 'K', 8, 0, 40)");
    // This row and the next share balance 12 and cancel out, 30 against 30, so firm 9 must add
    // nothing to either side.
    Exec("INSERT INTO POZYCJE_SALD (KLUCZ, SALDO, DOKUMENT, ROK, MIESIAC, KLUCZE, TYPDOTYCZY, DOTYCZY, WINIEN, MA) "
         "VALUES (3, 12, 2, 2024, 3, ';000200;', 'K', 9, 30, 0)");
    Exec("INSERT INTO POZYCJE_SALD (KLUCZ, SALDO, DOKUMENT, ROK, MIESIAC, KLUCZE, TYPDOTYCZY, DOTYCZY, WINIEN, MA) "
         "VALUES (4, 12, 2, 2024, 3, ';000200;', 'K', 9, 0, 30)");
    // Starting from -1 makes a call that leaves the results unset fail the checks.
    double wn = -1, ma = -1;
    const TDateTime dzien = EncodeDate(2024, 4, 1);
    // Each SALDO number is netted by itself and its remainder added to its own side: balance 10
    // gives 100 debit, 11 gives 40 credit, 12 gives 0. Netting across balances would give 60 debit
    // instead.
    SaldoRozrachunkow(q_, 0, ";000200;", "", 0, 2024, dzien, 12, wn, ma, false, 0, "");
    EXPECT_DOUBLE_EQ(wn, 100);
    EXPECT_DOUBLE_EQ(ma, 40);
    SaldoRozrachunkow(q_, 0, ";000200;", "K", 8, 2024, dzien, 12, wn, ma, true, 0, "");
    EXPECT_DOUBLE_EQ(wn, 0);
    EXPECT_DOUBLE_EQ(ma, 40);
    // Registered on or after the day: not yet in the balance.
    SaldoRozrachunkow(q_, 0, ";000200;", "", 0, 2024, EncodeDate(2024, 3, 10), 12, wn, ma, false, 0, "");
    // The day itself is excluded: document 1 was registered on 10 March and document 2 on the
    // 20th, so neither counts yet.
    EXPECT_DOUBLE_EQ(wn + ma, 0);
    // Another entity's books hold nothing.
    SaldoRozrachunkow(q_, 5, ";000200;", "", 0, 2024, dzien, 12, wn, ma, false, 0, "");
    // The rows above were inserted without an entity and are found under 0, not under 5.
    EXPECT_DOUBLE_EQ(wn + ma, 0);
}

TEST_F(Salda, ApprovalFilterAndTurnovers)
{
    Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, ROK, MIESIAC, KLUCZE, TYPDOTYCZY, DOTYCZY, WINIEN, MA) "
         "VALUES (1, 1, 2024, 3, ';000100;000001;', 'K', 7, 100, 0)");
    Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, ROK, MIESIAC, KLUCZE, TYPDOTYCZY, DOTYCZY, WINIEN, MA) "
         "VALUES (2, 2, 2024, 3, ';000100;000002;', 'K', 8, 0, 40)");
    // 0 takes all documents, 1 only approved and 2 only unapproved ones. The debit of 100 belongs
    // to approved document 1 and the credit of 40 to document 2, so each filter leaves a different
    // pair.
    struct Case { int zatwierdzenie; double wn, ma; };
    for (const Case& c : {Case{0, 100, 40}, Case{1, 100, 0}, Case{2, 0, 40}}) {
        double wn = -1, ma = -1;
        SaldoWgAnalityk(q_, 0, ";000100;", 2024, EncodeDate(2024, 4, 1), 12, wn, ma, c.zatwierdzenie);
        EXPECT_DOUBLE_EQ(wn, c.wn) << c.zatwierdzenie;
        EXPECT_DOUBLE_EQ(ma, c.ma) << c.zatwierdzenie;
        // Must agree with the balance above, as all postings lie in March. The approval filter is
        // passed here as a condition built by WarunekZatwierdzenia, not as a number.
        ObrotyZaOkres(q_, 0, ";000100;", "", 0, EncodeDate(2024, 3, 1), EncodeDate(2024, 4, 1), 3, 3, wn, ma,
                      WarunekZatwierdzenia(c.zatwierdzenie));
        EXPECT_DOUBLE_EQ(wn, c.wn) << c.zatwierdzenie;
        EXPECT_DOUBLE_EQ(ma, c.ma) << c.zatwierdzenie;
    }
    double wn = 0, ma = 0;
    // The longer key picks one analytic account, while ";000100;" also takes in the accounts below
    // it, as the loop above and the next call rely on.
    ObrotyKonta(q_, 0, ";000100;000001;", "", 0, 2024, 1, 12, wn, ma);
    EXPECT_DOUBLE_EQ(wn, 100);
    EXPECT_DOUBLE_EQ(ma, 0);
    ObrotyKonta(q_, 0, ";000100;", "K", 8, 2024, 1, 12, wn, ma);
    EXPECT_DOUBLE_EQ(ma, 40);
    // A key text is a value, never part of the statement.
    ObrotyKonta(q_, 0, "' OR 1=1 --", "", 0, 2024, 1, 12, wn, ma);
    // The two postings add up to 140, so 0 means that the odd text was compared as a key and
    // matched no account.
    EXPECT_DOUBLE_EQ(wn + ma, 0);
}

TEST_F(Salda, TurnoverPeriodMustLieInOneYear)
{
    double wn = 0, ma = 0;
    // The end date is the day after the period, so 1 January 2025 still closes a period within
    // 2024. One day later, as in the next call, the period reaches into a second year and is
    // refused.
    EXPECT_NO_THROW(ObrotyZaOkres(q_, 0, ";", "", 0, EncodeDate(2024, 12, 1), EncodeDate(2025, 1, 1), 12, 12, wn, ma));
    try {
        ObrotyZaOkres(q_, 0, ";", "", 0, EncodeDate(2024, 12, 1), EncodeDate(2025, 1, 2), 12, 12, wn, ma);
        // Reached only if the call returns normally; without it a missing exception would let the
        // test pass.
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Obroty tylko w ramach roku");
    }
    try {
        // The dates are the ones accepted above; just the month range 1 to 11, which doesn't
        // contain December, makes this call fail.
        ObrotyZaOkres(q_, 0, ";", "", 0, EncodeDate(2024, 12, 1), EncodeDate(2025, 1, 1), 1, 11, wn, ma);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Błędne parametry funkcji ObrotyZaOkres");
    }
}

TEST_F(Salda, DocumentBalanceThroughTheProcedure)
{
    // Document 1 of firm 7 in one open balance; document 2 in two balances.
    Exec("INSERT INTO POZYCJE_SALD (KLUCZ, SALDO, DOKUMENT, ROK, TYPDOTYCZY, DOTYCZY, WINIEN, MA) "
         "VALUES (1, 10, 1, 2024, 'K', 7, 100, 0)");
    Exec("INSERT INTO POZYCJE_SALD (KLUCZ, SALDO, DOKUMENT, ROK, TYPDOTYCZY, DOTYCZY, WINIEN, MA) "
         "VALUES (2, 10, 9, 2024, 'K', 7, 0, 60)");
    Exec("INSERT INTO POZYCJE_SALD (KLUCZ, SALDO, DOKUMENT, ROK, TYPDOTYCZY, DOTYCZY, WINIEN, MA) "
         "VALUES (3, 11, 2, 2024, 'K', 7, 10, 0)");
    Exec("INSERT INTO POZYCJE_SALD (KLUCZ, SALDO, DOKUMENT, ROK, TYPDOTYCZY, DOTYCZY, WINIEN, MA) "
         "VALUES (4, 12, 2, 2024, 'K', 7, 10, 0)");
    double wn = 0, ma = 0;
    std::string opis;
    // The whole of balance 10 counts, not just the document's own row: 100 debit from document 1
    // less 60 credit from document 9 leaves 40 debit.
    SaldoDokumentu(q_, 1, 0, 7, 2024, wn, ma, opis);
    EXPECT_DOUBLE_EQ(wn, 40);
    EXPECT_EQ(opis, "Saldo : WN 40,00 zł");
    SaldoDokumentu(q_, 2, 0, 7, 2024, wn, ma, opis);
    EXPECT_EQ(opis, "Saldo : ???");
    SaldoDokumentu(q_, 1, 0, 7, 2023, wn, ma, opis);
    EXPECT_EQ(opis, "Brak salda za rok 2023");
    // Raises the credit in balance 10 to 100, equal to the debit, which turns the same document
    // into a settled one.
    Exec("UPDATE POZYCJE_SALD SET MA = 100 WHERE KLUCZ = 2");
    SaldoDokumentu(q_, 1, 0, 7, 2024, wn, ma, opis);
    EXPECT_EQ(opis, "Saldo : ROZLICZONE");
    // Key 0 stands for no document and gives an empty text, not the message about a missing
    // balance.
    SaldoDokumentu(q_, 0, 0, 7, 2024, wn, ma, opis);
    EXPECT_EQ(opis, "");
}

TEST_F(Salda, VatRegisterFieldSum)
{
    // The definition maps field numbers to names, one pair to a line, separated by a tab: 5 is
    // NETTO23 and 6 is VAT23. ASCII_CHAR supplies tabs and line feeds because an SQL literal has
    // no escapes for them.
    Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, PODRODZAJ, DANE) VALUES (3, 2024, 'R', 'VAT', "
         "'[PolaRejestru]' || ASCII_CHAR(10) || '5' || ASCII_CHAR(9) || 'NETTO23' || ASCII_CHAR(10) || '6' || "
         "ASCII_CHAR(9) || 'VAT23' || ASCII_CHAR(10))");
    // Documents keep their amounts under "R" and the field number, so a name can be summed only by
    // way of the definition that DEFINICJA points to.
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, DEFINICJA, TYP, VATROK, VATMIESIAC, DANE) VALUES "
         "(10, 2024, 3, 'R', 2024, 2, '[WartosciVat]' || ASCII_CHAR(10) || 'R5=100.10' || ASCII_CHAR(10) || "
         "'R6=23.02')");
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, DEFINICJA, TYP, VATROK, VATMIESIAC, DANE) VALUES "
         "(11, 2024, 3, 'R', 2024, 3, '[WartosciVat]' || ASCII_CHAR(10) || 'R5=0.205')");
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, DEFINICJA, TYP, VATROK, VATMIESIAC, DANE) VALUES "
         "(12, 2024, 3, 'R', 2024, 5, '[WartosciVat]' || ASCII_CHAR(10) || 'R5=1000')");
    // Months 1 to 3 take in documents 10 and 11: 100.10 + 0.205 = 100.305, which is rounded to
    // 100.31. Document 12 belongs to month 5, so its 1000 stays out.
    EXPECT_DOUBLE_EQ(SumaPolaRejestrowVAT(q_, "NETTO23", 2024, 1, 3), 100.31);
    EXPECT_DOUBLE_EQ(SumaPolaRejestrowVAT(q_, "VAT23", 2024, 1, 3), 23.02);
    // A name that no definition lists sums to 0 and raises no error, even over the whole year.
    EXPECT_DOUBLE_EQ(SumaPolaRejestrowVAT(q_, "BRAK", 2024, 1, 12), 0);
}

TEST_F(Salda, DocumentListConditionRunsOnTheBooks)
{
    // Document 1: number 5, a correction, balanced sides, VAT month 2024/03,
    // a debit posting on 100 against a credit on 200. Document 2: number 12,
    // sides differ, VAT month 2024/05, no postings.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET NR_DOKUM = '5', VATKOREKTA = 'T', WINIEN = 100, MA = 100 WHERE KLUCZ = 1");
    Exec("UPDATE DOKUMENTYKSIEGOWE SET NR_DOKUM = '12', WINIEN = 100, MA = 90 WHERE KLUCZ = 2");
    Exec("INSERT INTO REJESTRYVAT (KLUCZ, DOKUMENT) VALUES (1, 1)");
    // A document's VAT month is reached through its register: the position points to REJESTRYVAT,
    // and that row to the document.
    Exec("INSERT INTO POZYCJEREJESTRUVAT (KLUCZ, REJESTR, VATROK, VATMIESIAC) VALUES (1, 1, 2024, 3)");
    Exec("INSERT INTO REJESTRYVAT (KLUCZ, DOKUMENT) VALUES (2, 2)");
    Exec("INSERT INTO POZYCJEREJESTRUVAT (KLUCZ, REJESTR, VATROK, VATMIESIAC) VALUES (2, 2, 2024, 5)");
    // Both postings of document 1 carry the same DEDARERE, which pairs the debit on 100 with the
    // credit on 200 as opposite sides of one entry.
    Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, KLUCZE, TYPDOTYCZY, DOTYCZY, WINIEN, MA, DEDARERE) "
         "VALUES (1, 1, ';000100;', 'K', 7, 100, 0, 1)");
    Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, KLUCZE, TYPDOTYCZY, DOTYCZY, WINIEN, MA, DEDARERE) "
         "VALUES (2, 1, ';000200;', 'K', 7, 0, 100, 1)");
    auto data = [](int m, int d) { return Variant::FromDateTime(EncodeDate(2024, m, d)); };
    struct Case {
        const char* nazwa;
        std::vector<std::pair<const char*, Variant>> pola;
        // 0 selects documents within the period; 2 selects those registered before its first day.
        int tryb;
        bool zPozycjami;                   // over postings PK: the keys are the postings'
        // Expected keys in ascending order, since the queries sort by the key and the lists are
        // compared item by item.
        std::vector<std::int64_t> klucze;
    };
    // Purchases go by VAT month, so document 2, registered on 20 March but taxed in May, is
    // missing from March. Other lists go by registration date, and here the end day is included.
    // Document numbers compare as numbers: as text "5" would come after "10" and let document 1
    // in. No settlement rows are inserted, and both documents then count as open. The account
    // filter with opposite sides returns posting 1, whose counterpart is on 200; the PK filter
    // returns posting 2, which is on 200 itself.
    const Case cases[] = {
        {"purchases of March", {{"SprzedazZakup", Variant("Z")}, {"WykazDokumentowKsiegowychDataPocz", data(3, 1)},
                                {"WykazDokumentowKsiegowychDataKon", data(3, 31)}}, 0, false, {1}},
        {"purchases of March to May", {{"SprzedazZakup", Variant("Z")}, {"WykazDokumentowKsiegowychDataPocz", data(3, 1)},
                                       {"WykazDokumentowKsiegowychDataKon", data(5, 31)}}, 0, false, {1, 2}},
        {"registered in the second half", {{"WykazDokumentowKsiegowychDataPocz", data(3, 15)},
                                           {"WykazDokumentowKsiegowychDataKon", data(3, 31)}}, 0, false, {2}},
        {"registered before the period", {{"WykazDokumentowKsiegowychDataPocz", data(3, 15)}}, 2, false, {1}},
        {"last day of the period counts", {{"WykazDokumentowKsiegowychDataKon", data(3, 20)}}, 0, false, {1, 2}},
        {"corrections", {{"WykazDokumentowKsiegowychKorekta", Variant("T")}}, 0, false, {1}},
        {"not corrections", {{"WykazDokumentowKsiegowychKorekta", Variant("N")}}, 0, false, {2}},
        {"approved", {{"WykazDokumentowKsiegowychZatwierdzenie", Variant(1)}}, 0, false, {1}},
        {"numbers from 10", {{"WykazDokumentowKsiegowychNrPocz", Variant(10)}}, 0, false, {2}},
        {"without postings", {{"WykazDokumentowKsiegowychBrakDekretacji", Variant(true)}}, 0, false, {2}},
        {"sides differ", {{"WykazDokumentowKsiegowychNiezgodnoscStron", Variant(true)}}, 0, false, {2}},
        {"open balance", {{"WykazDokumentowKsiegowychSaldo", Variant(1)},
                          {"WykazDokumentowKsiegowychRokSalda", Variant(2024)}}, 0, false, {1, 2}},
        {"settled balance", {{"WykazDokumentowKsiegowychSaldo", Variant(2)},
                             {"WykazDokumentowKsiegowychRokSalda", Variant(2024)}}, 0, false, {}},
        {"postings against account 200",
         {{"WykazDokumentowKsiegowychDlaKlucze", Variant(";000200;")},
          {"WykazDokumentowKsiegowychDlaPrzeciwstawne", Variant(true)},
          {"WykazDokumentowKsiegowychDlaCzastkowe", Variant(true)}}, 0, true, {1}},
        {"the caller's posting on 200", {{"WykazDokumentowKsiegowychPKKlucze", Variant(";000200;")},
                                         {"WykazDokumentowKsiegowychPKTypDotyczy", Variant("K")},
                                         {"WykazDokumentowKsiegowychPKDotyczy", Variant(7)}}, 0, true, {2}},
    };
    for (const Case& c : cases) {
        // A new filter for each case, so that fields set by an earlier one don't narrow the next.
        TQelOpenDataObject filtr;
        for (const auto& [nazwa, wartosc] : c.pola)
            filtr.FieldByName(nazwa).SetValue(wartosc);
        const SqlFragment w = WarunekWykazuDokumentowKsiegowych(filtr, c.tryb);
        // The condition refers to its tables by the aliases DK and PK, so the surrounding query
        // must use the same ones. Its values travel separately in w.params and have to be passed
        // along with the text.
        const std::string sql =
            c.zPozycjami ? "SELECT PK.Klucz FROM DokumentyKsiegowe DK, PozDokumentowKsiegowych PK "
                           "WHERE PK.Dokument = DK.Klucz AND " + w.sql + " ORDER BY 1"
                         : "SELECT DK.Klucz FROM DokumentyKsiegowe DK WHERE " + w.sql + " ORDER BY 1";
        q_.QuickExecSQL(sql, std::string(), w.params);
        std::vector<std::int64_t> klucze;
        for (q_.First(); !q_.Eof(); q_.Next())
            klucze.push_back(q_.Fields(0).AsInteger());
        EXPECT_EQ(klucze, c.klucze) << c.nazwa;
    }
}

TEST_F(Salda, SalesConditionFollowsTheInvoiceKind)
{
    // Document 1: invoice for the office "ZO", row 15, issued in March.
    // Document 2: an ordinary invoice in the VAT register of May.
    // Document 3: "ZO" row 14, sold on 31 March, registered in April.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET DATA_WYST = '2024-03-05' WHERE KLUCZ = 1");
    Exec("INSERT INTO REJESTRYVAT (KLUCZ, DOKUMENT) VALUES (2, 2)");
    Exec("INSERT INTO POZYCJEREJESTRUVAT (KLUCZ, REJESTR, VATROK, VATMIESIAC) VALUES (2, 2, 2024, 5)");
    // The sale time of noon on the last day of March checks that the end day counts as a whole,
    // not just up to midnight at its start.
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, ROK, MIESIAC, DATA_REJ, DATA_SPRZ) "
         "VALUES (3, 2024, 4, '2024-04-02', '2024-03-31 12:00')");
    // The sales invoices as the caller joins them (alias SF).
    const std::string lista =
        "SELECT DK.Klucz FROM DokumentyKsiegowe DK LEFT JOIN (SELECT 1 AS DOKUMENT, 'ZO' AS DLAURZEDU, "
        "'15' AS WIERSZVAT7 FROM RDB$DATABASE UNION ALL SELECT 3, 'ZO', '14' FROM RDB$DATABASE) SF "
        "ON SF.DOKUMENT = DK.Klucz WHERE ";
    struct Case { int mOd, dOd, mDo, dDo; std::vector<std::int64_t> klucze; };
    // March finds document 1 by its issue date and document 3 by its sale date; document 2 appears
    // only once the period reaches its VAT month, May. April stays empty although document 3 was
    // registered on the 2nd, so the registration date doesn't decide for sales.
    for (const Case& c : {Case{3, 1, 3, 31, {1, 3}}, Case{3, 1, 5, 31, {1, 2, 3}}, Case{4, 1, 4, 30, {}}}) {
        TQelOpenDataObject filtr;
        filtr.FieldByName("SprzedazZakup").SetValue(Variant("S"));
        filtr.FieldByName("WykazDokumentowKsiegowychDataPocz").SetValue(Variant::FromDateTime(EncodeDate(2024, c.mOd, c.dOd)));
        filtr.FieldByName("WykazDokumentowKsiegowychDataKon").SetValue(Variant::FromDateTime(EncodeDate(2024, c.mDo, c.dDo)));
        const SqlFragment w = WarunekWykazuDokumentowKsiegowych(filtr, 0);
        q_.QuickExecSQL(lista + w.sql + " ORDER BY 1", std::string(), w.params);
        std::vector<std::int64_t> klucze;
        for (q_.First(); !q_.Eof(); q_.Next())
            klucze.push_back(q_.Fields(0).AsInteger());
        EXPECT_EQ(klucze, c.klucze) << c.mOd << "-" << c.mDo;
    }
}
