// Posting automata over a database made by the updater's scripts with a
// small ledger: a source account 402-01 with debit 1000.00 and credit
// 400.00 in March, an account 401 with debit 100.00, the cost distribution
// account 490-01 and the unit accounts 550-03, 550-04 and 550-05. Each run
// books into the open document 900 of March; the lines written are
// compared whole.
#include "OpisyDefinicji.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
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
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

// The SQL texts below write 2026 literally, so changing this constant alone would separate the
// module's year from the rows.
constexpr int kRok = 2026;

// Values for KLUCZ, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS and DOTYCZY; SetUp appends the
// year. NADRZEDNY builds the account: row 51 has symbol 03 under row 50 (550), which gives 550-03
// for unit 3. Posting lines name that account by its six-digit keys from the top,
// ";000050;000051;". Account 560 has levels for units 3 and 5 only.
const char* const kPlan[] = {
    "1, 'P', 'S', '', 'Plan', NULL, NULL, NULL",
    "20, 'K', 'S', '401', 'Zużycie materiałów', 1, 'W', NULL",
    "30, 'K', 'S', '402', 'Usługi obce', 1, 'W', NULL",
    "31, 'K', 'A', '01', 'Remonty', 30, NULL, NULL",
    "40, 'K', 'S', '490', 'Rozliczenie kosztów', 1, 'W', NULL",
    "41, 'K', 'A', '01', 'Remonty', 40, NULL, NULL",
    "50, 'K', 'S', '550', 'Koszty jednostek', 1, 'W', NULL",
    "51, 'K', 'M', '03', 'Apteka', 50, NULL, 3",
    "52, 'K', 'M', '04', 'Przychodnia', 50, NULL, 4",
    "53, 'K', 'M', '05', 'Gabinet', 50, NULL, 5",
    "60, 'K', 'S', '560', 'Koszty wydziałowe', 1, 'W', NULL",
    "61, 'K', 'M', '03', 'Apteka', 60, NULL, 3",
    "63, 'K', 'M', '05', 'Gabinet', 60, NULL, 5",
};

// One definition of the automaton with its counter lines.
struct Linia {
    // Decides how the amount is spread. In the cases below Ksg books it on one account, KER and
    // KEM split it by an auxiliary record, KKM splits it by account turnovers, and WWK repeats the
    // amount written off for each unit.
    const char* operacja;
    // A line gives its account either here, as a fixed key path, or as a symbol pattern in
    // szablon; the cases leave the other one empty.
    const char* klucze;
    const char* szablon;
    const char* typ;
    // Settings of the split. With SzablonKonta=550 and StronaSzablonu=W the weights are the debits
    // of 550-03 and 550-05, 40 and 60, so 100.00 is divided into 40.00 and 60.00.
    const char* dane;
};
struct Definicja {
    const char* rodzaj;         // the operation code
    // "T" leaves out the line on the source account, so only the counter side is booked. "A" keeps
    // that line and pairs accounts by analytics: source 402 with counter 490 sends 402-01 to
    // 490-01.
    const char* bezWyksiegowania;
    const char* klucze;
    const char* szablon;
    // The side of the write-off line; the counter line goes to the other side. "M" credits the
    // source with 300.00, while "W" debits it with -300.00 and the counter account then gets a
    // credit of -300.00.
    const char* strona;
    // Procent names an expression by its IDENT, and empty text takes the whole amount. A
    // percentage of 120 skips the definition without an error, whereas a name that does not exist
    // refuses the whole run.
    const char* dane;
    std::vector<Linia> linie;
    // Stands last with a default so that definitions not working by unit can omit it. "M" goes
    // with the pattern 550-M, which yields one write-off for each unit with costs.
    const char* typDotyczy = "";
};

// Every test gets a new fixture and so a database of its own, but the cases looped over inside one
// test share it. A case goes through Automat, which stores the definitions and builds the module,
// then Wykonaj, which runs them, and then Linie and Naglowek, which read the result back.
class AutomatyKsiegowe : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        SetDmSystem(system_.get());
        odpowiedzi_ = std::make_shared<ScriptedInteraction>();
        // The interaction is global, so the previous one is kept and put back in TearDown. No
        // answers are scripted here.
        poprzednie_ = SetUserInteraction(odpowiedzi_);
        for (const char* w : kPlan)
            Exec(std::string("INSERT INTO SKLADNIKIKONT (KLUCZ, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS, "
                             "DOTYCZY, ROK) VALUES (") +
                 w + ", 2026)");
        // Expressions POLOWA and NADMIAR are the constants 50 and 120. The ZATR quantities are 30,
        // -10 and 70 for units 3, 4 and 5; the negative one is there to be left out of the split.
        // Document 800 holds the source turnovers and document 900 starts empty. The posting lines
        // here have keys 1 to 5, and the sequence is moved to 100 so that generated keys do not
        // collide with them.
        for (const char* sql : {
                 "INSERT INTO ZAKLADY (KLUCZ, NAZWA, NADRZEDNY) VALUES (3, 'Apteka', 0)",
                 "INSERT INTO ZAKLADY (KLUCZ, NAZWA, NADRZEDNY) VALUES (4, 'Przychodnia', 0)",
                 "INSERT INTO ZAKLADY (KLUCZ, NAZWA, NADRZEDNY) VALUES (5, 'Gabinet', 0)",
                 "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (1, 2026, 'P', 'PK', "
                 "'Polecenia księgowania')",
                 "INSERT INTO AUTOMATYPK (KLUCZ, ROK, NAZWA) VALUES (7, 2026, 'Rozliczenie kosztów')",
                 "INSERT INTO WYRAZENIA (KLUCZ, ROK, PODMIOT_FINANSOWY, IDENT, NAZWA, OPERACJA, WSPOLCZYNNIK, "
                 "ZAOKRAGLENIE) VALUES (1, 2026, 0, 'POLOWA', 'Połowa', 'CNST', 50, 2)",
                 "INSERT INTO WYRAZENIA (KLUCZ, ROK, PODMIOT_FINANSOWY, IDENT, NAZWA, OPERACJA, WSPOLCZYNNIK, "
                 "ZAOKRAGLENIE) VALUES (2, 2026, 0, 'NADMIAR', 'Za dużo', 'CNST', 120, 2)",
                 "INSERT INTO DEFEWIDENCJIPOMOCNICZEJ (IDENT, NAZWA, TYP) VALUES ('ZATR', 'Zatrudnienie', 'M')",
                 "INSERT INTO EWIDENCJAPOMOCNICZA (KLUCZ, IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) "
                 "VALUES (1, 'ZATR', 3, 2026, 3, 30)",
                 "INSERT INTO EWIDENCJAPOMOCNICZA (KLUCZ, IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) "
                 "VALUES (2, 'ZATR', 4, 2026, 3, -10)",
                 "INSERT INTO EWIDENCJAPOMOCNICZA (KLUCZ, IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) "
                 "VALUES (3, 'ZATR', 5, 2026, 3, 70)",
                 "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, "
                 "DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA, SYMBOL) VALUES (800, 1, 2026, "
                 "3, 'P', 'PK', '1', '2026-03-05', '2026-03-05', '2026-03-05', '2026-03-05', '2026-03-05', 1100, "
                 "400, 'PK/1')",
                 "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, "
                 "DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA, SYMBOL) VALUES (900, 1, 2026, "
                 "3, 'P', 'PK', '2', '2026-03-31', '2026-03-31', '2026-03-31', '2026-03-31', '2026-03-31', 0, 0, "
                 "'PK/2')",
                 "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, PODMIOT_FINANSOWY, "
                 "KLUCZE, WINIEN, MA) VALUES (1, 800, 1, 2026, 3, 0, ';000030;000031;', 1000, 0)",
                 "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, PODMIOT_FINANSOWY, "
                 "KLUCZE, WINIEN, MA) VALUES (2, 800, 2, 2026, 3, 0, ';000030;000031;', 0, 400)",
                 "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, PODMIOT_FINANSOWY, "
                 "KLUCZE, WINIEN, MA) VALUES (3, 800, 3, 2026, 3, 0, ';000020;', 100, 0)",
                 // The units' costs of March: 550-03 40.00, 550-05 60.00.
                 "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, PODMIOT_FINANSOWY, "
                 "KLUCZE, TYPDOTYCZY, DOTYCZY, WINIEN, MA) VALUES (4, 800, 4, 2026, 3, 0, ';000050;000051;', 'M', 3, "
                 "40, 0)",
                 "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, PODMIOT_FINANSOWY, "
                 "KLUCZE, TYPDOTYCZY, DOTYCZY, WINIEN, MA) VALUES (5, 800, 5, 2026, 3, 0, ';000050;000053;', 'M', 5, "
                 "60, 0)",
                 "ALTER SEQUENCE GEN_POZDOKUMENTOWKSIEGOWYCH RESTART WITH 100",
             })
            Exec(sql);
        // Created after the inserts, so the chart and the expressions are already committed when
        // it reads them.
        roczne_ = std::make_unique<TRoczneDaneFinansowe>(*system_, 0, kRok, nullptr);
    }
    // The module goes first because it was given roczne_ as a bare pointer. The global system
    // pointer is cleared here, before system_ itself is destroyed with the fixture.
    void TearDown() override
    {
        modul_.reset();
        automat_.reset();
        roczne_.reset();
        SetUserInteraction(poprzednie_);
        SetDmSystem(nullptr);
    }
    // Each statement is committed in its own transaction, so the module's later transactions can
    // see the rows.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    std::vector<std::string> Wiersze(const std::string& sql) { return qel::test::Rows(db_->Db(), sql); }

    // The automaton 7 made of these definitions, in order.
    void Automat(const std::vector<Definicja>& definicje)
    {
        // All definition lines go, but only the definitions of automaton 7: definition 1 has to
        // stay because documents 800 and 900 refer to it.
        Exec("DELETE FROM POZDEFINICJIDOKKSIEGOWYCH");
        Exec("DELETE FROM DEFINICJEDOKKSIEGOWYCH WHERE AUTOMATPK = 7");
        // Definition keys start at 10, clear of definition 1, and klucz - 9 gives the order
        // number: key 11 becomes "Krok 2" with LP 2. Line keys run on across definitions, while lp
        // restarts for each.
        int klucz = 10, kluczLinii = 1;
        for (const Definicja& d : definicje) {
            Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA, AUTOMATPK, LP, "
                 "BEZWYKSIEGOWANIA, KLUCZE, SZABLON, STRONA, DANE, TYPDOTYCZY) VALUES (?, 2026, 'P', ?, ?, 7, ?, ?, ?, ?, ?, ?, "
                 "?)",
                 {Variant(std::int64_t{klucz}), Variant(std::string(d.rodzaj)),
                  Variant("Krok " + std::to_string(klucz - 9)), Variant(std::int64_t{klucz - 9}),
                  Variant(std::string(d.bezWyksiegowania)), Variant(std::string(d.klucze)),
                  Variant(std::string(d.szablon)), Variant(std::string(d.strona)), Variant(std::string(d.dane)),
                  Variant(std::string(d.typDotyczy))});
            int lp = 0;
            for (const Linia& l : d.linie)
                Exec("INSERT INTO POZDEFINICJIDOKKSIEGOWYCH (KLUCZ, DEFINICJA, ROK, LP, IDENT, KLUCZE, TYPDOTYCZY, "
                     "DOTYCZY, SZABLON, STRONA, OPERACJA, DANE) VALUES (?, ?, 2026, ?, 'A', ?, ?, 0, ?, '', ?, ?)",
                     {Variant(std::int64_t{kluczLinii++}), Variant(std::int64_t{klucz}), Variant(std::int64_t{++lp}),
                      Variant(std::string(l.klucze)), Variant(std::string(l.typ)), Variant(std::string(l.szablon)),
                      Variant(std::string(l.operacja)), Variant(std::string(l.dane))});
            ++klucz;
        }
        // The description and the module are built again for every set of definitions, after the
        // rows are stored, so nothing read for an earlier case is reused.
        automat_ = std::make_unique<TOpisAutomatu>(TZrodloDefinicji{*system_}, 7, kRok);
        KontekstDokumentowKsiegowych k;
        k.DateFormat = "dd.mm.yyyy";
        // A fixed day, the date of document 900, keeps the results independent of the clock.
        k.Today = [] { return EncodeDate(kRok, 3, 31); };
        modul_ = std::make_unique<TdmDokumentyKsiegowe>(*system_, k);
        modul_->UstawObiektyModulu(1, roczne_.get());
        modul_->SetMiesiac(3);
        modul_->SetKluczDokumentu(900);
    }
    // The run's refusal; empty when it ran.
    std::string Wykonaj()
    {
        // The catch stands outside RunTransaction, so the error passes through it and ends the
        // transaction before its text is returned. Caught inside the lambda, it would look like a
        // successful run.
        try {
            system_->RunTransaction([&] { modul_->WykonajAutomat(*automat_); });
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    std::vector<std::string> Linie()
    {
        return Wiersze("SELECT LP, AUTOMATPK, DEFINICJA, LPDEFINICJI, KLUCZE, TYPDOTYCZY, DOTYCZY, SYMBOL, WINIEN, "
                       "MA FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = 900 ORDER BY LP");
    }
    // Reads the totals stored in the header rather than summing the lines, so it shows whether the
    // run updated them.
    std::vector<std::string> Naglowek() { return Wiersze("SELECT WINIEN, MA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = 900"); }

    // Members are destroyed in reverse order, so the database, declared first, outlives everything
    // that works on it.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    std::shared_ptr<ScriptedInteraction> odpowiedzi_;
    std::shared_ptr<UserInteraction> poprzednie_;
    std::unique_ptr<TRoczneDaneFinansowe> roczne_;
    std::unique_ptr<TOpisAutomatu> automat_;
    std::unique_ptr<TdmDokumentyKsiegowe> modul_;
};

const char* const k402 = ";000030;000031;";
const char* const k490 = ";000040;000041;";
const char* const kPolowa = "[Wyksiegowanie]\nProcent=POLOWA\n";
const char* const kZatr = "[Dekretacja]\nEwidencjaPomocnicza=ZATR\n";

// Each run against the lines it writes and the header's totals.
TEST_F(AutomatyKsiegowe, EachDefinitionWritesOffAndBooksTheCounterSide)
{
    struct Przypadek {
        const char* opis;
        std::vector<Definicja> definicje;
        std::vector<std::string> linie;
        std::string naglowek;
    };
    // M_SW takes the balance of 402-01, 1000 less 400, so 50 % is 300.00. KER and KEM weigh with
    // 30 and 70 only: 100.00 gives 30.00 and 70.00, and unit 4 gets no line. Had -10 counted in
    // the sum, unit 3 would get 33.33. In the last case the first definition credits 300, so the
    // second finds 300 left and takes all of it, not 600.
    const std::vector<Przypadek> przypadki = {
        {"debit balance at 50 % from the credit side",
         {{"M_SW", "", k402, "", "M", kPolowa, {{"Ksg", k490, "", "", ""}}}},
         {"1|7|10|1|;000030;000031;||0|KROK 1|0.00|300.00", "2|7|10|1|;000040;000041;||0|KROK 1|300.00|0.00"},
         "300.00|300.00"},
        {"the same from the debit side: the side letter is in the selector",
         {{"M_SW", "", k402, "", "W", kPolowa, {{"Ksg", k490, "", "", ""}}}},
         {"1|7|10|1|;000030;000031;||0|KROK 1|-300.00|0.00", "2|7|10|1|;000040;000041;||0|KROK 1|0.00|-300.00"},
         "-300.00|-300.00"},
        {"a percentage of 120 skips the definition",
         {{"M_SW", "", k402, "", "M", "[Wyksiegowanie]\nProcent=NADMIAR\n", {{"Ksg", k490, "", "", ""}}}},
         {},
         "0.00|0.00"},
        {"without the write-off only the counter side",
         {{"M_SW", "T", k402, "", "M", kPolowa, {{"Ksg", k490, "", "", ""}}}},
         {"1|7|10|1|;000040;000041;||0|KROK 1|300.00|0.00"},
         "300.00|0.00"},
        {"auxiliary record of the months: the negative weight takes no share",
         {{"M_W", "", ";000020;", "", "M", "", {{"KER", "", "550-??", "M", kZatr}}}},
         {"1|7|10|1|;000020;||0|KROK 1|0.00|100.00", "2|7|10|1|;000050;000051;|M|3|KROK 1|30.00|0.00",
          "3|7|10|1|;000050;000053;|M|5|KROK 1|70.00|0.00"},
         "100.00|100.00"},
        {"auxiliary record of the month: the negative value is dropped",
         {{"M_W", "", ";000020;", "", "M", "", {{"KEM", "", "550-??", "M", kZatr}}}},
         {"1|7|10|1|;000020;||0|KROK 1|0.00|100.00", "2|7|10|1|;000050;000051;|M|3|KROK 1|30.00|0.00",
          "3|7|10|1|;000050;000053;|M|5|KROK 1|70.00|0.00"},
         "100.00|100.00"},
        {"by analytics: 402-01 is booked to 490-01",
         {{"R_SW", "A", "", "402", "M", "", {{"Ksg", "", "490", "", ""}}}},
         {"1|7|10|1|;000030;000031;||0|KROK 1|0.00|600.00", "2|7|10|1|;000040;000041;||0|KROK 1|600.00|0.00"},
         "600.00|600.00"},
        {"the units' write-offs booked to the same units' accounts",
         {{"M_W", "", "", "550-M", "M", "", {{"WWK", "", "560-??", "M", ""}}, "M"}},
         {"1|7|10|1|;000050;000051;|M|3|KROK 1|0.00|40.00", "2|7|10|1|;000050;000053;|M|5|KROK 1|0.00|60.00",
          "3|7|10|1|;000060;000061;|M|3|KROK 1|40.00|0.00", "4|7|10|1|;000060;000063;|M|5|KROK 1|60.00|0.00"},
         "100.00|100.00"},
        {"weights from the debit turnovers of the units' 550 accounts",
         {{"M_W", "", ";000020;", "", "M", "",
           {{"KKM", "", "560-??", "M", "[Dekretacja]\nSzablonKonta=550\nStronaSzablonu=W\n"}}}},
         {"1|7|10|1|;000020;||0|KROK 1|0.00|100.00", "2|7|10|1|;000060;000061;|M|3|KROK 1|40.00|0.00",
          "3|7|10|1|;000060;000063;|M|5|KROK 1|60.00|0.00"},
         "100.00|100.00"},
        {"two definitions in their order, the second reading the first's lines",
         {{"M_SW", "", k402, "", "M", kPolowa, {{"Ksg", k490, "", "", ""}}},
          {"M_SW", "", k402, "", "M", "", {{"Ksg", k490, "", "", ""}}}},
         {"1|7|10|1|;000030;000031;||0|KROK 1|0.00|300.00", "2|7|10|1|;000040;000041;||0|KROK 1|300.00|0.00",
          "3|7|11|2|;000030;000031;||0|KROK 2|0.00|300.00", "4|7|11|2|;000040;000041;||0|KROK 2|300.00|0.00"},
         "600.00|600.00"},
    };
    for (const Przypadek& p : przypadki) {
        // Lines left in document 900 would count in the March balances of the next case, as the
        // last case shows. The header totals are reset separately because this deletion goes
        // straight to the table.
        Exec("DELETE FROM POZDOKUMENTOWKSIEGOWYCH WHERE DOKUMENT = 900");
        Exec("UPDATE DOKUMENTYKSIEGOWE SET WINIEN = 0, MA = 0 WHERE KLUCZ = 900");
        Automat(p.definicje);
        EXPECT_EQ(Wykonaj(), "") << p.opis;
        EXPECT_EQ(Linie(), p.linie) << p.opis;
        EXPECT_EQ(Naglowek(), std::vector<std::string>{p.naglowek}) << p.opis;
    }
}

// A refused run writes nothing, also what its earlier definitions booked.
TEST_F(AutomatyKsiegowe, ARefusedRunWritesNothing)
{
    struct Przypadek {
        std::vector<Definicja> definicje;
        std::string blad;
    };
    // In the first case a valid definition precedes the one naming the unknown expression BRAK, so
    // 300.00 would remain if the run were not undone as a whole. The other two pair the one-level
    // source 402 with a two-level counter pattern and with an empty one.
    const std::vector<Przypadek> przypadki = {
        {{{"M_SW", "", k402, "", "M", kPolowa, {{"Ksg", k490, "", "", ""}}},
          {"M_SW", "", k402, "", "M", "[Wyksiegowanie]\nProcent=BRAK\n", {{"Ksg", k490, "", "", ""}}}},
         "Brak wyrażenia dla procentu/kwoty księgowania"},
        {{{"R_SW", "A", "", "402", "M", "", {{"Ksg", "", "490-01", "", ""}}}},
         "Niezgodność szablonów przy księgowaniu wg analityk"},
        {{{"R_SW", "A", "", "402", "M", "", {{"Ksg", "", "", "", ""}}}},
         "Niezgodność szablonów przy księgowaniu wg analityk"},
    };
    // Document 900 is not cleared between cases, since each refused run has to leave it empty; if
    // one did leave lines, the following cases would fail too.
    for (const Przypadek& p : przypadki) {
        Automat(p.definicje);
        EXPECT_EQ(Wykonaj(), p.blad);
        EXPECT_EQ(Linie(), std::vector<std::string>{}) << p.blad;
        EXPECT_EQ(Naglowek(), std::vector<std::string>{"0.00|0.00"}) << p.blad;
    }
    // Outside a write transaction the run is refused before anything.
    Automat({{"M_SW", "", k402, "", "M", kPolowa, {{"Ksg", k490, "", "", ""}}}});
    // The same definition runs without error through Wykonaj in the first test, so the refusal
    // here comes from calling the module without RunTransaction.
    try {
        modul_->WykonajAutomat(*automat_);
        // Without this line a call that returned normally would skip the check of the message.
        ADD_FAILURE() << "ran outside a transaction";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), KomunikatyPozycji::BezTransakcji);
    }
    EXPECT_EQ(Linie(), std::vector<std::string>{});
}

} // namespace
