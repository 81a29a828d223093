// A register month of 500 sales invoices of five lines each posted again,
// every document through the whole posting of its definition (the gross on
// the receivable, the net on sales, the VAT), in one transaction, as the
// work "Dekretacja dokumentów rejestru" runs it. Printed: seconds of the
// run.
#include "BenchReporter.h"
#include "OpisyDefinicji.h"
#include "PracaRejestruSprzedazy.h"
#include "QelDateTime.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>

namespace {

// This and the line count below drive both the seeding and the expected booking, so changing them
// keeps the check in step.
constexpr int kDokumenty = 500;
constexpr int kLinie = 5;

// Creates one definition with three accounts and three posting lines, then the documents with
// their lines. The documents get no booking lines, so whatever the table of bookings holds after
// the run was written by it.
void Wypelnij(qel::test::TempDatabase& db)
{
    qel::Transaction t(db.Db());
    qel::ExecuteSql(t, "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) "
                       "VALUES (1, 2026, 'F', 'FV', 'Sprzedaż')", {});
    for (const char* w : {"1, 'P', 'S', '', 'Plan', NULL, NULL", "11, 'K', 'S', '201', 'Rozrachunki', 1, 'A'",
                          "30, 'K', 'S', '222', 'VAT', 1, 'P'", "23, 'K', 'S', '731', 'Sprzedaż usług', 1, 'P'"})
        qel::ExecuteSql(t, std::string("INSERT INTO SKLADNIKIKONT (KLUCZ, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS, "
                                       "ROK) VALUES (") + w + ", 2026)", {});
    int lp = 0;
    // Account, side and amount code of each definition line. For one document that is 615 on the W
    // side against 500 and 115 on the M side, so the posting balances.
    for (const auto& [konto, strona, kwota] : {std::tuple{";000011;", "W", "B_"}, std::tuple{";000023;", "M", "N_"},
                                               std::tuple{";000030;", "M", "V_"}}) {
        // Raised before use, so the lines get 1, 2 and 3 both as key and as position.
        ++lp;
        qel::ExecuteSql(t,
                        "INSERT INTO POZDEFINICJIDOKKSIEGOWYCH (KLUCZ, DEFINICJA, ROK, LP, IDENT, OPERACJA, KLUCZE, "
                        "STRONA, DANE) VALUES (?, 1, 2026, ?, 'A', 'Ksg', ?, ?, ?)",
                        {qel::Variant(lp), qel::Variant(lp), qel::Variant(konto), qel::Variant(strona),
                         qel::Variant(std::string("[Dekretacja]\nKwota=") + kwota + "\n")});
    }
    const qel::Variant data = qel::Variant::FromDateTime(qel::EncodeDate(2026, 3, 10));
    // The key of a document equals its number, 1 to 500, and its lines refer to it by that key.
    for (int d = 1; d <= kDokumenty; ++d) {
        // The number is padded with spaces on the left to 15 characters: 7 gets 14 spaces, 500
        // gets 12. Padded like this, numbers sort as text in numeric order, which they would not
        // do without the spaces.
        const std::string numer = std::to_string(d);
        qel::ExecuteSql(t,
                        "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, "
                        "TYP_DOKUM, NR_DOKUM, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, VATTYP, NETTO, "
                        "VAT, RAZEM) VALUES (?, 1, 2026, 3, 2026, 3, 'F', 'FV', ?, ?, ?, ?, ?, ?, 'P', ?, ?, ?)",
                        {qel::Variant(d), qel::Variant(std::string(15 - numer.size(), ' ') + numer), data, data, data,
                         data, data, qel::Variant(100.0 * kLinie), qel::Variant(23.0 * kLinie),
                         qel::Variant(123.0 * kLinie)});
        // Five lines of 100, 23 and 123 add up to the header's 500, 115 and 615. The header is
        // written directly, so both places must be changed together.
        for (int l = 1; l <= kLinie; ++l)
            qel::ExecuteSql(t,
                            "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, ROK, MIESIAC, ILOSC, CENA, TYPCENY, "
                            "TYPVAT, NETTO, VAT, BRUTTO, DO_FRY, VATTYP) "
                            "VALUES (?, ?, 2026, 3, 2, 50, 'N', 'A', 100, 23, 123, 'T', 'P')",
                            {qel::Variant(d), qel::Variant(l)});
    }
    t.Commit();
}

void BM_RegisterReposting(benchmark::State& state)
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    Wypelnij(db);
    qel::TdmSystem system(db.Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
    // The registered pointer is to a local object and is cleared again at the end of the function,
    // after the checks.
    qel::SetDmSystem(&system);
    qel::TQelParamList parametry;
    // The VAT rate A of the lines, stored under the year of the documents.
    parametry.WriteAsString("2026:ProcentyVat", "A", "23");
    qel::TRoczneDaneFinansowe roczne(system, 0, 2026, nullptr);
    double s = 0;
    int licznik = 0;
    std::string wynik;
    for (auto _ : state) {
        qel::KontekstDokumentowKsiegowych k;
        k.Today = [] { return qel::EncodeDate(2026, 3, 10); };
        k.Parametry = &parametry;
        qel::TdmDokumentyKsiegowe modul(system, k);
        qel::TOpisDefDokksiegowego opis(qel::TZrodloDefinicji{system}, 1, 2026);
        // The modules and the definition are created once for the whole run and serve all 500
        // documents. No document key is set here, unlike in a benchmark of a single invoice.
        modul.UstawObiektyModulu(&opis, &roczne);
        modul.SetMiesiac(3);
        qel::KontekstSprzedazy ks;
        ks.Parametry = &parametry;
        qel::TdmSprzedazZakupy m(system, ks);
        m.SetdmDokumentyKsiegowe(&modul);
        m.SetOpisDefDokksiegowego(&opis);
        const qel::TdmSprzedazZakupy::TSlownikCennika slownik;
        // The work is given the same sales module that the posting callback uses. The callback
        // receives no key, so it posts whichever document is current in that module.
        qel::TPracaRejestruSprzedazy praca(system, m);
        qel::TPostepRejestru postep;
        // Set back to zero in each iteration, so the counter shows the documents of one run and
        // not a sum over several.
        licznik = 0;
        postep.Licznik = [&] { ++licznik; };
        // Creating the modules is left out of this time, though the library's iteration time
        // includes it.
        const auto od = std::chrono::steady_clock::now();
        praca.Dekretacja(false, [&] { m.DekretacjaDokumentu(slownik); }, postep);
        s = std::chrono::duration<double>(std::chrono::steady_clock::now() - od).count();
    }
    {
        // The result is read from the database in a separate read-only transaction after the run,
        // not from the modules, so it shows what was really committed.
        qel::Transaction t(db.Db(), {qel::TransactionMode::ReadOnly});
        // No condition is needed: the database is new and holds only this register.
        qel::Statement st(t, "SELECT COUNT(*), SUM(WINIEN) FROM POZDOKUMENTOWKSIEGOWYCH");
        qel::ResultSet rs = st.Open();
        // An aggregate query gives one row even for an empty table, so with nothing booked the
        // text starts with 0 and the check fails.
        if (rs.Next())
            wynik = rs.Value(0).AsString() + "|" + rs.Value(1).AsString();
        // The cursor is closed before its transaction is committed.
        rs.Close();
        t.Commit();
    }
    // Three booking lines a document; the gross of 615.00 on the debit side.
    const std::string oczekiwany =
        std::to_string(3 * kDokumenty) + "|" + std::to_string(615 * kDokumenty) + ".00";
    // For 500 documents the expected text is 1500|307500.00. The counter is checked apart, as the
    // sums alone would not show that progress was reported for each document.
    if (licznik != kDokumenty || wynik != oczekiwany)
        state.SkipWithError(("counted " + std::to_string(licznik) + ", booked " + wynik).c_str());
    qel::SetDmSystem(nullptr);
    state.counters["s"] = s;
    std::printf("s to post again a register month of %d invoices of %d lines: %.1f (goal: under 20)\n", kDokumenty,
                kLinie, s);
}
BENCHMARK(BM_RegisterReposting)->Unit(benchmark::kMillisecond)->Iterations(1);
// The goal is in milliseconds, while the counter and the printed text give seconds: 20000 here is
// the 20 there.
QEL_BENCH_GOAL(BM_RegisterReposting, 20000);

} // namespace

QEL_BENCH_MAIN()
