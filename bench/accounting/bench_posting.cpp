// Posting a document by its definition: a definition of 12 lines, 6 of them
// splitting their amount by weights over 20 units, posted onto a document
// that already holds 2 000 lines, adding to them (clearing mode 0) and as a
// complete re-posting (mode 1); before them the document's 2 000 lines
// opened with their shown values. Printed: milliseconds of each.
#include "BenchReporter.h"
#include "OpisyDefinicji.h"
#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kRok = 2026;
constexpr int kDokument = 1;
constexpr int kLinie = 2000;
constexpr int kJednostki = 20;
constexpr int kLinieDefinicji = 12;

// Account keys: synthetic 100 + i (key 10 + i) for the direct lines, 550
// (key 50) with one analytic account per unit (key 100 + unit).
std::string Syntetyczne(int i) { return ";" + std::string(4, '0') + std::to_string(10 + i) + ";"; }
// The unit's key follows that of its parent account, six digits each: j = 3 gives
// ";000050;000103;". The fixed zeros fit while 100 + j has three digits.
std::string Jednostki(int j) { return ";000050;000" + std::to_string(100 + j) + ";"; }

struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        {
            qel::Transaction tr(db->Db());
            qel::ExecuteSql(tr,
                            "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (1, 2026, 'M', "
                            "'PK', 'Polecenia księgowania')",
                            {});
            // WINIEN is 2 000 because the 2 000 lines stored below carry 1 each on that side. A
            // change of kLinie has to be repeated here.
            qel::ExecuteSql(tr,
                            "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, DATA_REJ, "
                            "DATA_WYST, DATA_OTRZ, DATA_PLAT, WINIEN, MA) VALUES (1, 1, 2026, 3, 'M', 'PK', "
                            "'2026-03-10', '2026-03-10', '2026-03-10', '2026-03-10', 2000, 0)",
                            {});
            qel::Statement konto(tr, "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, "
                                     "BILANS, DOTYCZY) VALUES (?, 2026, ?, ?, ?, ?, ?, 'A', ?)");
            // The root of the account plan has no parent and no subject, so both are null. The
            // accounts below hang from its key 1.
            konto.SetParams({qel::Variant(1), qel::Variant("P"), qel::Variant("S"), qel::Variant(""),
                             qel::Variant("Plan"), qel::Variant(), qel::Variant()});
            konto.Execute();
            for (int i = 0; i < kLinieDefinicji; ++i) {
                konto.SetParams({qel::Variant(10 + i), qel::Variant("K"), qel::Variant("S"),
                                 qel::Variant(std::to_string(100 + i)), qel::Variant("Konto " + std::to_string(i)),
                                 qel::Variant(1), qel::Variant()});
                konto.Execute();
            }
            konto.SetParams({qel::Variant(50), qel::Variant("K"), qel::Variant("S"), qel::Variant("550"),
                             qel::Variant("Koszty jednostek"), qel::Variant(1), qel::Variant()});
            konto.Execute();
            // The subject 200 + j ties each analytic account to its unit. Definicja uses the same
            // numbers, and the two must stay in step.
            for (int j = 0; j < kJednostki; ++j) {
                konto.SetParams({qel::Variant(100 + j), qel::Variant("K"), qel::Variant("M"),
                                 qel::Variant(std::to_string(10 + j)), qel::Variant("Jednostka " + std::to_string(j)),
                                 qel::Variant(50), qel::Variant(200 + j)});
                konto.Execute();
            }
            // Half the stored lines typed by hand, half of the definition's lines.
            qel::Statement linia(tr, "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, "
                                     "LPDEFINICJI, DEFINICJA, KLUCZE, TYPDOTYCZY, DOTYCZY, WINIEN, MA, SYMBOL, "
                                     "WLT_KRAJ, TYPPOZYCJI, DEDARERE, PODMIOT_FINANSOWY) VALUES (?, 1, ?, 2026, 3, "
                                     "?, ?, ?, '', 0, 1, 0, '', '', '', 0, 0)");
            for (int i = 0; i < kLinie; ++i) {
                const bool reczna = i % 2 == 0;
                linia.SetParams({qel::Variant(i + 1), qel::Variant(i + 1), qel::Variant(reczna ? 0 : 1 + i % 12),
                                 qel::Variant(reczna ? 0 : 1), qel::Variant(Syntetyczne(i % kLinieDefinicji))});
                linia.Execute();
            }
            // Moves the generator past the keys 1 to 2 000 written by hand, so that lines added by
            // posting get free ones.
            qel::ExecuteSql(tr, "ALTER SEQUENCE GEN_POZDOKUMENTOWKSIEGOWYCH RESTART WITH 100000", {});
            tr.Commit();
        }
        qel::bench::IndexStatistics(db->Db());
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        qel::SetDmSystem(system.get());
        roczne = std::make_unique<qel::TRoczneDaneFinansowe>(*system, 0, kRok, nullptr);
    }
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    std::unique_ptr<qel::TRoczneDaneFinansowe> roczne;
};

Baza& Dane()
{
    // One database serves all the benchmarks here. What one of them saves on the document is what
    // the next one meets, so their order matters.
    static Baza baza;
    return baza;
}

// The definition with its booking data: lines 1-6 direct, 7-12 split over
// the units with weights 1..20.
std::unique_ptr<qel::TOpisDefDokksiegowego> Definicja()
{
    // The lines and their booking data exist only in memory; the database holds just the
    // definition's header row with key 1.
    auto d = std::make_unique<qel::TOpisDefDokksiegowego>();
    d->Klucz = 1;
    d->Rok = kRok;
    d->Typ = "M";
    for (int i = 0; i < kLinieDefinicji; ++i) {
        auto l = std::make_unique<qel::TOpisPozDefDokksiegowego>();
        l->Definicja = 1;
        l->Lp = i + 1;
        l->Operacja = i < 6 ? "Ksg" : "KEM";
        l->Strona = i % 2 ? "M" : "W";
        // The split lines have no account of their own, since each unit brings its account in the
        // booking data below.
        l->Klucze = i < 6 ? Syntetyczne(i) : "";
        // A plain pointer back to the owner. It stays good when the definition is returned,
        // because only the unique_ptr moves and the object keeps its address.
        l->OpisDefDokksiegowego = d.get();
        // The booking data is reached through the line, so it is filled before the line is moved
        // into Skladniki; after that move l is empty.
        qel::TDaneDoKsiegowania& k = d->DaneDoKsiegowania(*l);
        // Weights 1 to 20 add up to 210, so the first unit stands for 1/210 of the amount and the
        // last for 20/210. They are held with six decimals.
        if (i >= 6)
            for (int j = 0; j < kJednostki; ++j)
                k.PozycjaKsiegowania("M", 200 + j, Jednostki(j), 0, 0, 0, l->Strona).Wspolczynnik =
                    qel::Decimal(j + 1, 0).Rescaled(6);
        // Amounts rise by 0.01 from line to line, from 1 234.56 to 1 234.67, so no two lines of
        // the definition are equal.
        k.Kwota = qel::Decimal(123456 + i, 2);
        d->Skladniki.push_back(std::move(l));
    }
    return d;
}

double Posting(int tryb)
{
    Baza& b = Dane();
    // Declared before the module, which receives it as a plain pointer, so that the definition is
    // destroyed after the module.
    auto def = Definicja();
    qel::TdmDokumentyKsiegowe modul(*b.system);
    modul.UstawObiektyModulu(def.get(), b.roczne.get());
    modul.SetMiesiac(3);
    modul.SetKluczDokumentu(kDokument);
    // The clock starts after the definition is built and the document chosen, so the result covers
    // the posting and its transaction only.
    const auto poczatek = std::chrono::steady_clock::now();
    b.system->RunTransaction([&] { modul.Dekretuj(*def, tryb, false); });
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - poczatek).count();
}

void BM_OpenLines(benchmark::State& state)
{
    Baza& b = Dane();
    qel::TdmDokumentyKsiegowe modul(*b.system);
    modul.UstawObiektyModulu(1, b.roczne.get());
    modul.SetMiesiac(3);
    modul.SetKluczDokumentu(kDokument);
    double ms = 0;
    std::size_t znaki = 0;
    for (auto _ : state) {
        const auto poczatek = std::chrono::steady_clock::now();
        modul.PozDokumentowOtworz(kDokument, false);
        qel::TQelClientDataSet& p = modul.PozDokumentowKsiegowych;
        // Reading both account columns on every row makes their shown values part of the measured
        // time; opening alone would not ask for them here.
        for (p.First(); !p.Eof(); p.Next())
            znaki += p.FieldByName("SymbolKonta").AsString().size() + p.FieldByName("NazwaKonta").AsString().size();
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - poczatek).count();
    }
    // An empty total means there were no lines or no account texts, and the time would then say
    // nothing.
    if (znaki == 0)
        state.SkipWithError("no account was described");
    state.counters["ms"] = ms;
    state.counters["lines"] = static_cast<double>(modul.PozDokumentowKsiegowych.RecordCount());
    std::printf("opening %d lines with their shown values: %.1f ms (goal: under 500)\n",
                modul.PozDokumentowKsiegowych.RecordCount(), ms);
}
BENCHMARK(BM_OpenLines)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_OpenLines, 500);

void BM_PostingMerge(benchmark::State& state)
{
    double ms = 0;
    for (auto _ : state)
        ms = Posting(0);
    state.counters["ms"] = ms;
    std::printf("posting onto 2 000 lines, clearing mode 0: %.1f ms (goal: under 1000)\n", ms);
}
// Kept at one iteration because mode 0 adds lines: a second run would post onto a longer document
// than the 2 000 lines named in the output.
BENCHMARK(BM_PostingMerge)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_PostingMerge, 1000);

void BM_PostingRepost(benchmark::State& state)
{
    double ms = 0;
    // Uses the same shared document as the merge, registered before it, so in a full run it starts
    // from what that posting left there.
    for (auto _ : state)
        ms = Posting(1);
    state.counters["ms"] = ms;
    std::printf("posting onto 2 000 lines, clearing mode 1: %.1f ms (goal: under 1000)\n", ms);
}
BENCHMARK(BM_PostingRepost)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_PostingRepost, 1000);


} // namespace

QEL_BENCH_MAIN()
