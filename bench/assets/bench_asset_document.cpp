// A month's write-off document of 500 assets as the document form drives it:
// each item appended, tested, applied to its asset and saved with the asset
// and the header through the document service, one transaction per item;
// then every item deleted again (taken out of its asset and the totals).
#include "BenchReporter.h"
#include "DokumentSrodkaSerwis.h"
#include "KsiegoweSrodkowTestowe.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "dSrodki.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kSrodki = 500;

struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction tr(db->Db());
        qel::Statement(tr, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (1, 'Poradnia', 'POZ')").Execute();
        qel::Statement indeks(tr, "INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA, SWW) VALUES (?, 'S', ?, '6', '669')");
        qel::Statement srodek(
            tr, "INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, STAN, ZAKLAD, ILOSC, WART_BIEZACA, "
                "AMORT_BIEZACA, WART_BIEZACA1, AMORT_BIEZACA1, BILANSOWY, AMORTYZACJA, SEZONOWY, STAWKA, "
                "PRZYSPIESZENIE, BILANSOWY1, AMORTYZACJA1, SEZONOWY1, STAWKA1, PRZYSPIESZENIE1, DATA_ZAK, "
                "DATA_P_UZYTK) VALUES (?, ?, ?, '0', 'C', 1, 1, 12000, 0, 12000, 0, 'T', 'L', 'C', 20, 1, "
                "'T', 'L', 'C', 20, 1, '2025-12-10', '2025-12-10')");
        for (int s = 1; s <= kSrodki; ++s) {
            indeks.SetParams({qel::Variant(s), qel::Variant("Środek " + std::to_string(s))});
            indeks.Execute();
            srodek.SetParams({qel::Variant(s), qel::Variant(s), qel::Variant("ST/" + std::to_string(s))});
            srodek.Execute();
        }
        tr.Commit();
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        qel::SrodkiProgramContext c;
        c.RokPrzetwarzany = 2026;
        c.MiesiacPrzetwarzany = 6;
        dm = std::make_unique<qel::TdmSrodki>(*system, c);
        dm->dmDokumentyKsiegowe = &ksiegowe;
        dm->Typ_naliczenia = "A";
        dm->Typ_dokum = "AM";
    }
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    qel::test::KsiegoweTestowe ksiegowe;
    std::unique_ptr<qel::TdmSrodki> dm;
};

Baza& Dane()
{
    static Baza baza;
    return baza;
}

double Umorzenie(Baza& b)
{
    return b.dm->DokumentySrodkow.FieldByName("AROZCHOD").AsFloat();
}

void BM_AssetWriteOffDocumentOf500ItemsSaved(benchmark::State& state)
{
    Baza& b = Dane();
    qel::DokumentSrodkaSerwis serwis(*b.dm);
    for (auto _ : state) {
        serwis.NowyDokument(1, false);
        for (int s = 1; s <= kSrodki; ++s) {
            serwis.NowaPozycja();
            b.dm->PozycjeDokSrodkow.FieldByName("SRODEKWEWIDENCJI").SetAsInteger(s);
            b.dm->PozycjeDokSrodkow.FieldByName("SRODEK").SetAsInteger(s);
            b.dm->PozycjeDokSrodkow.FieldByName("AROZCHOD").SetAsFloat(200);
            b.dm->PozycjeDokSrodkow.FieldByName("AROZCHOD1").SetAsFloat(200);
            serwis.ZapiszPozycje();
        }
    }
    if (Umorzenie(b) != 200.0 * kSrodki)
        state.SkipWithError("the header's totals do not hold every item");
    state.counters["items"] = kSrodki;
}
BENCHMARK(BM_AssetWriteOffDocumentOf500ItemsSaved)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_AssetWriteOffDocumentOf500ItemsSaved, 5000);

void BM_AssetWriteOffDocumentOf500ItemsDeleted(benchmark::State& state)
{
    Baza& b = Dane();
    qel::DokumentSrodkaSerwis serwis(*b.dm);
    for (auto _ : state) {
        b.dm->PozycjeDokSrodkowOtwarcie(qel::FieldInt(b.dm->DokumentySrodkow, "KLUCZ"), false, 0);
        while (!b.dm->PozycjeDokSrodkow.IsEmpty()) {
            b.dm->PozycjeDokSrodkow.First();
            serwis.UsunPozycje(false, true);
        }
    }
    if (Umorzenie(b) != 0)
        state.SkipWithError("the header's totals kept a deleted item");
    state.counters["items"] = kSrodki;
}
BENCHMARK(BM_AssetWriteOffDocumentOf500ItemsDeleted)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_AssetWriteOffDocumentOf500ItemsDeleted, 5000);

} // namespace

QEL_BENCH_MAIN()
