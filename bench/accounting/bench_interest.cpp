// Interest on one subject's balance as a settlement list asks for it: 5 000
// receivables and payments across ten years (2 500 invoices due a fortnight
// after issue, each paid in part a month later), 40 changes of the yearly
// rate, the holidays of those years; mode 1 with every interval's row.
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "dOdsetki.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Must stay even: the fixture adds kPozycje / 2 pairs of rows, and the check after the loop
// expects exactly this count.
constexpr int kPozycje = 5000;

struct Baza {
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    std::unique_ptr<qel::TdmOdsetki> odsetki;
    qel::TQelClientDataSet saldo;
    // The last invoice is issued on 4 December 2026 and due on the 18th, both before this day,
    // while its payment falls in January 2027, after it.
    qel::TDateTime stanNa = qel::EncodeDate(2026, 12, 31);

    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        {
            qel::Transaction tr(db->Db());
            qel::Statement stawka(tr, "INSERT INTO ODSETKI (TYPDOTYCZY, DTYP, DOTYCZY, DATA, PROCENT) VALUES "
                                      "('K', 'I', 5, ?, ?)");
            // Four rates a year, on the first day of each quarter: i = 5 gives 9.5 from 1 April
            // 2018, and i = 39 is the last, from 1 October 2026. The rate climbs from 7.0 to 10.0
            // in steps of 0.5 and drops back, so neighbouring rates always differ.
            for (int i = 0; i < 40; ++i) {
                stawka.SetParams({qel::Variant::FromDateTime(qel::EncodeDate(2017 + i / 4, 1 + (i % 4) * 3, 1)),
                                  qel::Variant(7.0 + (i % 7) * 0.5)});
                stawka.Execute();
            }
            qel::Statement swieto(tr, "INSERT INTO SWIETA (DATA, TYP, NAZWA) VALUES (?, 'S', 'Święto')");
            // The first element is spelled as a pair because the list's type is deduced from it;
            // the bare braces after it could not give one.
            for (int r = 2017; r <= 2027; ++r)
                for (const auto& [m, d] : {std::pair{1, 1}, {5, 1}, {5, 3}, {8, 15}, {11, 1}, {11, 11}, {12, 25}}) {
                    swieto.SetParams({qel::Variant::FromDateTime(qel::EncodeDate(r, m, d))});
                    swieto.Execute();
                }
            tr.Commit();
        }
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        qel::SetDmSystem(system.get());
        odsetki = std::make_unique<qel::TdmOdsetki>(*system);
        odsetki->PelneDaneOdsetek = true;
        // These three values must match the TYPDOTYCZY, DTYP and DOTYCZY of the rates inserted
        // above.
        odsetki->OdsetkiOtwarcieDoLiczenia("K", "I", 5);

        // The fields are declared before CreateDataSet, which builds the data set from them.
        saldo.AddField("DATA", qel::TFieldType::ftDateTime);
        saldo.AddField("PLATNE", qel::TFieldType::ftDateTime);
        saldo.AddField("NALEZNOSC", qel::TFieldType::ftCurrency);
        saldo.AddField("ZAPLATA", qel::TFieldType::ftCurrency);
        saldo.AddField("OPIS", qel::TFieldType::ftString, 40);
        saldo.CreateDataSet();
        const qel::TDateTime poczatek = qel::EncodeDate(2017, 1, 2);
        for (int i = 0; i < kPozycje / 2; ++i) {
            // 2 500 steps of 1.45 days cover 3 625 days, close to ten years. The dates therefore
            // carry a part of a day as well.
            const qel::TDateTime wystawiono = poczatek + i * 1.45;
            saldo.Append();
            saldo.FieldByName("DATA").SetAsDateTime(wystawiono);
            saldo.FieldByName("PLATNE").SetAsDateTime(wystawiono + 14);
            saldo.FieldByName("NALEZNOSC").SetAsFloat(100.0 + (i % 97) * 13.37);
            saldo.FieldByName("OPIS").SetAsString("FV " + std::to_string(i + 1));
            saldo.Post();
            saldo.Append();
            // A payment row leaves PLATNE and NALEZNOSC unset, as the invoice row leaves ZAPLATA.
            saldo.FieldByName("DATA").SetAsDateTime(wystawiono + 44);
            // The invoice and payment amounts repeat after 97 and 89 rows, so their ratio keeps
            // changing: i = 1 gives 113.37 against 102.50.
            saldo.FieldByName("ZAPLATA").SetAsFloat(90.0 + (i % 89) * 12.5);
            saldo.FieldByName("OPIS").SetAsString("KP " + std::to_string(i + 1));
            saldo.Post();
        }
        // The balance is handed over once, here in the fixture, so the timed loop measures the
        // computation alone.
        odsetki->UtworzDaneSalda(saldo, "DATA", "PLATNE", "NALEZNOSC", "ZAPLATA", "", "",
                                 [](qel::TQelClientDataSet& ds) { return ds.FieldByName("OPIS").AsString(); });
    }
};

void BM_Interest5000(benchmark::State& state)
{
    static Baza b;
    qel::Decimal kwota;
    for (auto _ : state)
        kwota = b.odsetki->KwotaOdsetek(b.stanNa, 1, 0);
    // Requires at least as many interval rows as balance rows, and an amount other than zero, so
    // that an empty computation cannot pass as a fast one.
    if (b.odsetki->DaneSalda.size() != kPozycje || b.odsetki->OdsetkiSalda.size() < kPozycje || kwota.IsZero())
        state.SkipWithError("the interest was not computed");
    state.counters["rows"] = static_cast<double>(b.odsetki->DaneSalda.size());
    state.counters["intervals"] = static_cast<double>(b.odsetki->OdsetkiSalda.size());
    state.counters["interest"] = kwota.ToDouble();
}
BENCHMARK(BM_Interest5000)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_Interest5000, 200);

} // namespace

QEL_BENCH_MAIN()
