// The accounting lists over a year of 50 000 documents and 300 000 booking
// lines over 2 000 firms: the document list of a month, the bookings list
// of an account template for the year with its sums row, and the open
// balances of one firm in the settlement table, each read to its last row
// with its shown values. And the settlement balances the database keeps
// from the booking lines: 10 000 lines over 2 000 subjects (an invoice and
// a part payment of each, a second invoice of every other subject) written
// in one transaction, each line making or finding its balance and marking
// it. Printed: milliseconds of each list, and per line.
#include "BenchReporter.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelUserInteraction.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <initializer_list>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Used by the settlement benchmark alone. Divided by kPodmioty it gives five lines for each
// subject, and the expected count of balances rests on that.
constexpr int kLinie = 10000;
// Also the divisor for the rows expected of one firm: 50 000 / 2 000 = 25. The SQL that writes the
// books repeats 2000 and 50000 as literals, so a change here has to be made there too or the row
// checks stop matching.
constexpr int kPodmioty = 2000;
constexpr int kDokumenty = 50000;

// The year's books: a chart of 201 by firm, 130, 229, 401, 490 and 701, and
// each document an invoice of a firm: 201 debit 123.00 (symbol "FV <key>"),
// 701 and 229 credit 100.00 and 23.00, 401 (130 for every tenth document)
// debit 50.00, 490 credit 50.00, and a part payment of 60.00 on 201 for
// every other one (401 debit 10.00 for the rest). The lines are written by
// the database itself; their balances are kept as every writer's are.
struct Ksiegi {
    // Builds everything the three list benchmarks read, in a fixed order: rows, commit, index
    // statistics, then the system object, the yearly data and the module that work on them.
    Ksiegi()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        const auto od = std::chrono::steady_clock::now();
        qel::Transaction t(db->Db());
        // The statements run in the order written, and the later ones name keys set by the earlier
        // ones: definition 5, firms 1 to 2000 and account keys such as ;000010;000011;, six digits
        // each. In the last block integer division spreads the documents over the months: D = 1
        // gives month 1, D = 50000 gives 1 + 599988 / 50000 = 12. MOD(D, 28) adds 0 to 27 days to
        // the first of the month, so even February is not overrun. L rises six times per document,
        // which makes line keys 1 to 300 000.
        for (const char* sql :
             {"INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA) VALUES (1, 2026, 'P', 'S', '', 'Plan')",
              "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES (10, 2026, "
              "'K', 'S', '201', 'Rozrachunki z odbiorcami', 1, 'D')",
              "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, TYPPOZYCJI) VALUES (11, "
              "2026, 'K', 'K', 'K', 'Kontrahenci', 10, 'N')",
              "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES (12, 2026, "
              "'K', 'S', '701', 'Przychody', 1, 'W')",
              "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES (13, 2026, "
              "'K', 'S', '229', 'Rozrachunki publicznoprawne', 1, 'D')",
              "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES (14, 2026, "
              "'K', 'S', '401', 'Zużycie materiałów', 1, 'W')",
              "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES (15, 2026, "
              "'K', 'S', '490', 'Rozliczenie kosztów', 1, 'W')",
              "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES (16, 2026, "
              "'K', 'S', '130', 'Rachunek bankowy', 1, 'A')",
              "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (5, 2026, 'F', 'FS', "
              "'Sprzedaż')",
              "EXECUTE BLOCK AS DECLARE F INTEGER = 0; BEGIN WHILE (F < 2000) DO BEGIN F = F + 1; "
              "INSERT INTO FIRMY (KLUCZ, NAZWA, NIP) VALUES (:F, 'Firma ' || :F, '52500' || LPAD(:F, 5, '0')); END END",
              "EXECUTE BLOCK AS DECLARE D INTEGER = 0; DECLARE M INTEGER; DECLARE S INTEGER; DECLARE L INTEGER = 0; "
              "DECLARE DT TIMESTAMP; DECLARE SYM VARCHAR(40); BEGIN WHILE (D < 50000) DO BEGIN D = D + 1; "
              "M = 1 + ((D - 1) * 12) / 50000; S = 1 + MOD(D, 2000); SYM = 'FV ' || D; "
              "DT = DATEADD(MOD(D, 28) DAY TO DATEADD(M - 1 MONTH TO DATE '2026-01-01')); "
              "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, NR_DOKUM, FIRMA, "
              "DATA_REJ, DATA_WYST, WINIEN, MA, PODMIOT_FINANSOWY, VAT, DANE) VALUES (:D, 5, 2026, :M, 'F', 'FS', "
              "LPAD(:D, 15), :S, :DT, :DT, 246, 233, 0, 23, '[Ogolne]' || ASCII_CHAR(10) || 'TypPlatnosci=P'); "
              "L = L + 1; INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, PODMIOT_FINANSOWY, "
              "TYPDOTYCZY, DOTYCZY, KLUCZE, SYMBOL, WINIEN, MA, WLT_KRAJ, DATA_REJ, DATA_WYST, DATA_PLAT) VALUES (:L, "
              ":D, 1, 2026, :M, 0, 'K', :S, ';000010;000011;', :SYM, 123, 0, '', :DT, :DT, DATEADD(14 DAY TO :DT)); "
              "L = L + 1; INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, PODMIOT_FINANSOWY, "
              "KLUCZE, WINIEN, MA, WLT_KRAJ) VALUES (:L, :D, 2, 2026, :M, 0, ';000012;', 0, 100, ''); "
              "L = L + 1; INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, PODMIOT_FINANSOWY, "
              "KLUCZE, WINIEN, MA, WLT_KRAJ) VALUES (:L, :D, 3, 2026, :M, 0, ';000013;', 0, 23, ''); "
              "L = L + 1; INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, PODMIOT_FINANSOWY, "
              "KLUCZE, WINIEN, MA, WLT_KRAJ) VALUES (:L, :D, 4, 2026, :M, 0, IIF(MOD(:D, 10) = 0, ';000016;', "
              "';000014;'), 50, 0, ''); "
              "L = L + 1; INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, PODMIOT_FINANSOWY, "
              "KLUCZE, WINIEN, MA, WLT_KRAJ) VALUES (:L, :D, 5, 2026, :M, 0, ';000015;', 0, 50, ''); "
              "L = L + 1; IF (MOD(:D, 2) = 0) THEN INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, "
              "MIESIAC, PODMIOT_FINANSOWY, TYPDOTYCZY, DOTYCZY, KLUCZE, SYMBOL, WINIEN, MA, WLT_KRAJ, DATA_REJ, "
              "DATA_WYST, DATA_PLAT) VALUES (:L, :D, 6, 2026, :M, 0, 'K', :S, ';000010;000011;', :SYM, 0, 60, '', "
              ":DT, :DT, :DT); ELSE INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, "
              "PODMIOT_FINANSOWY, KLUCZE, WINIEN, MA, WLT_KRAJ) VALUES (:L, :D, 6, 2026, :M, 0, ';000014;', 10, 0, ''); "
              "END END"}) {
            // The blocks' ":D", ":S" are their own variables, not parameters.
            qel::Statement st(t, sql, false);
            st.Execute();
        }
        // Has to come before the objects below are built: Firebird shows uncommitted rows only to
        // the transaction that wrote them. The printed time takes the commit in.
        t.Commit();
        std::printf("the year's books written in %.0f ms\n",
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - od).count());
        // Placed after the load because Firebird does not refresh index selectivity as rows are
        // inserted, and its optimizer chooses plans by it.
        qel::bench::IndexStatistics(db->Db());
        // The cast gives the lambda the return type qel::Transaction* instead of std::nullptr_t.
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        // Passes a raw pointer; ownership stays with the member, so the system object must live as
        // long as anything reaches it this way.
        qel::SetDmSystem(system.get());
        poprzednie = qel::SetUserInteraction(std::make_shared<qel::ScriptedInteraction>());
        roczne = std::make_unique<qel::TRoczneDaneFinansowe>(*system, 0, 2026, nullptr);
        qel::KontekstDokumentowKsiegowych k;
        // A fixed day keeps the results independent of the date of the run. It lies after every
        // document's date, the latest being 28 December.
        k.Today = [] { return qel::EncodeDate(2026, 12, 31); };
        modul = std::make_unique<qel::TdmDokumentyKsiegowe>(*system, k);
        // 5 is the key of the definition inserted above, and roczne stays owned by this struct.
        modul->UstawObiektyModulu(std::int64_t{5}, roczne.get());
    }
    // Members are destroyed from the last to the first, so the module goes before the yearly data
    // and the system object it was given, and the database goes last. Keep this order when adding
    // a member.
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    std::shared_ptr<qel::UserInteraction> poprzednie;
    std::unique_ptr<qel::TRoczneDaneFinansowe> roczne;
    std::unique_ptr<qel::TdmDokumentyKsiegowe> modul;
};

// The books are written on the first call and then shared. Each list benchmark calls this before
// its timed loop, so the load is not measured. The settlement benchmark does not call it, and a
// run filtered to that one skips the load.
Ksiegi& Dane()
{
    static Ksiegi ksiegi;
    return ksiegi;
}

// Reads every row's shown values; the number of rows.
int Przeczytaj(qel::TQelClientDataSet& ds, std::initializer_list<const char*> pola)
{
    int wiersze = 0;
    // The lengths are added up only to give each field's text a use.
    std::size_t dlugosc = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ++wiersze;
        for (const char* pole : pola)
            dlugosc += ds.FieldByName(pole).AsString().size();
    }
    // Without this the compiler could see that the sum is never used and drop work that the
    // benchmark means to time.
    benchmark::DoNotOptimize(dlugosc);
    return wiersze;
}

// Times opening the list for March together with reading it to the end. The filter is filled once,
// before the loop, and each pass opens the list again with it.
void BM_DocumentListOfAMonth(benchmark::State& state)
{
    Ksiegi& k = Dane();
    qel::TQelOpenDataObject filtr;
    filtr.FieldByName("WykazDokumentowKsiegowychRok").SetAsString("2026");
    filtr.FieldByName("WykazDokumentowKsiegowychMiesiac").SetAsString("3");
    int wiersze = 0;
    for (auto _ : state) {
        k.modul->WykazDokumentowOtworz(filtr);
        wiersze = Przeczytaj(k.modul->WykazDokumentow, {"OpisDokumentu", "OpisKontrahenta", "OpisSalda"});
    }
    // March holds the documents for which (D - 1) * 12 / 50000 gives 2, that is D from 8335 to
    // 12500, or 4 166 of them. The bound of 50000 / 13 = 3 846 lies a little below an even
    // twelfth, so the months need not be equal, yet an empty or cut list fails.
    if (wiersze < kDokumenty / 13)
        state.SkipWithError("the month holds too few documents");
    state.counters["rows"] = wiersze;
}
BENCHMARK(BM_DocumentListOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(3);
// The goal is in milliseconds, the unit the benchmark reports.
QEL_BENCH_GOAL(BM_DocumentListOfAMonth, 1000);

// Times two queries over one filter: the list of lines on account 130 for the whole year, read to
// its end, and then its sums row.
void BM_BookingsOfATemplateWithSums(benchmark::State& state)
{
    Ksiegi& k = Dane();
    qel::TQelOpenDataObject filtr;
    filtr.FieldByName("WykazDokumentowKsiegowychDataPocz").SetAsDateTime(qel::EncodeDate(2026, 1, 1));
    filtr.FieldByName("WykazDokumentowKsiegowychDataKon").SetAsDateTime(qel::EncodeDate(2026, 12, 31));
    filtr.FieldByName("WykazDokumentowUwzgledniajBO").SetAsBoolean(true);
    // The symbol of the account with key 16, which the load books on every tenth document in place
    // of 401.
    filtr.FieldByName("DlaSzablonuKonta").SetAsString("130");
    int wiersze = 0;
    for (auto _ : state) {
        k.modul->WykazKsiegowanOtworz(filtr);
        wiersze = Przeczytaj(k.modul->WykazKsiegowan, {"OpisDokumentu", "SymbolKonta", "NazwaKonta"});
        // Inside the loop on purpose, so the measured time covers the list and its sums together.
        k.modul->SumyWykazuKsiegowanOtworz(filtr);
    }
    // Documents 10, 20 and so on to 50 000 book 50.00 each on 130: 5 000 lines and 250 000.00 in
    // debit. The sum is a whole number that a double holds exactly, so comparing with != is sound
    // here.
    if (wiersze != kDokumenty / 10 || k.modul->SumyWykazuKsiegowan.FieldByName("Bz_Wn").AsFloat() != 250000.0)
        state.SkipWithError("the template's lines or their sums are not all there");
    state.counters["rows"] = wiersze;
}
BENCHMARK(BM_BookingsOfATemplateWithSums)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_BookingsOfATemplateWithSums, 1000);

// Firm 7 has the documents with MOD(D, 2000) = 6: 6, 2006 and so on to 48006, 25 in all. They are
// all even, so each has an invoice line of 123.00 and a payment of 60.00 under one symbol, which
// leaves 63.00 open.
void BM_OpenBalancesOfOneFirm(benchmark::State& state)
{
    Ksiegi& k = Dane();
    int wiersze = 0;
    for (auto _ : state) {
        // "K" and 7 correspond to TYPDOTYCZY and DOTYCZY of the booking lines written by the load.
        k.modul->WykazSaldOtworz("", "K", 7, qel::TdmDokumentyKsiegowe::TWarunekSald{}, true);
        wiersze = Przeczytaj(k.modul->SaldaDoRozliczenia, {"OpisDokumentu", "Data_plat", "SMAVAT"});
    }
    // One row is expected per document, not per line: the invoice and its payment must meet in one
    // balance, or the count would be 50.
    if (wiersze != kDokumenty / kPodmioty)
        state.SkipWithError("the firm's balances are not all there");
    state.counters["rows"] = wiersze;
}
BENCHMARK(BM_OpenBalancesOfOneFirm)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_OpenBalancesOfOneFirm, 1000);

// Works on a fresh database of its own, so that SALDA holds balances of these lines only and can
// be counted exactly. It inserts neither documents nor a chart; the lines just carry their keys.
void BM_SettlementUpkeep(benchmark::State& state)
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    // Kept outside the loop because the figure per line is worked out after it.
    double ms = 0;
    for (auto _ : state) {
        const auto od = std::chrono::steady_clock::now();
        qel::Transaction t(db.Db());
        for (int i = 0; i < kLinie; ++i) {
            // The lines go round all subjects before any gets its next one. For i = 4321 the
            // subject is 1 + 321 = 322 and kolej is 2, so this is that subject's third line.
            const int podmiot = 1 + i % kPodmioty, kolej = i / kPodmioty;
            // Rounds 0, 2 and 4 write invoices of 100.00, rounds 1 and 3 payments of 60.00. The
            // symbol uses kolej / 2, so rounds 0 and 1 share "FV 0", rounds 2 and 3 share "FV 1",
            // and round 4 stands alone as "FV 2".
            const bool wplata = kolej % 2 == 1;
            qel::ExecuteSql(t,
                            "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, "
                            "PODMIOT_FINANSOWY, TYPDOTYCZY, DOTYCZY, KLUCZE, SYMBOL, WINIEN, MA, WLT_KRAJ) "
                            "VALUES (?, ?, ?, 2026, 3, 0, 'K', ?, ';000201;', ?, ?, ?, '')",
                            {qel::Variant(i + 1), qel::Variant(1 + i / 10), qel::Variant(1 + i % 10),
                             qel::Variant(podmiot), qel::Variant("FV " + std::to_string(kolej / 2)),
                             qel::Variant(qel::Decimal(wplata ? 0 : 10000, 2)),
                             qel::Variant(qel::Decimal(wplata ? 6000 : 0, 2))});
        }
        // The clock is read after the commit, so whatever the database does at commit time counts
        // towards the lines.
        t.Commit();
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - od).count();
    }
    qel::Transaction r(db.Db(), {qel::TransactionMode::ReadOnly});
    // Three symbols for each of 2 000 subjects make 6 000. More would mean that payments did not
    // find the balance of their invoice, fewer that balances were missed or merged.
    if (qel::QueryValue(r, "SELECT COUNT(*) FROM SALDA", {}).AsInteger() != 3 * kPodmioty)
        state.SkipWithError("the lines do not make 6 000 balances");
    state.counters["ms_per_line"] = ms / kLinie;
    std::printf("ms per booking line with its balance: %.3f (goal: under 5)\n", ms / kLinie);
}
// One pass only: a second would insert the line keys 1 to 10 000 again into the same database.
BENCHMARK(BM_SettlementUpkeep)->Unit(benchmark::kMillisecond)->Iterations(1);
// 5 ms for each of the 10 000 lines, so 50 000 ms for the pass.
QEL_BENCH_GOAL(BM_SettlementUpkeep, 5 * kLinie);

} // namespace

QEL_BENCH_MAIN()
