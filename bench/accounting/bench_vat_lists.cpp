// The VAT lists of a quarter as the VAT register printouts read them: 3 000
// documents of the first quarter (2 000 purchases of 10 invoice lines each,
// 1 000 sales invoices), each with a register version of two items; the
// register list with every row's texts and balance, and the statement rows
// made of the purchase and sales lists (20 000 purchase lines).
#include "BenchReporter.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dRejestryVAT.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kZakupy = 2000;
constexpr int kSprzedaz = 1000;
constexpr int kLinie = 10;

struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction tr(db->Db());
        for (const char* sql :
             {"INSERT INTO FIRMY (KLUCZ, NAZWA, NIP) VALUES (5, 'Hurtownia', '5250000001')",
              "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) VALUES (1, 2026, 'Z', "
              "'FZ', '', 'Zakupy')",
              "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) VALUES (2, 2026, 'F', "
              "'FV', '', 'Sprzedaż')"})
            qel::ExecuteSql(tr, sql, {});
        qel::Statement dok(tr, "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, "
                               "TYP, TYP_DOKUM, NR_DOKUM, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, FIRMA, "
                               "TYPDOTYCZY, VATTYP, NETTO, VAT, RAZEM, DANE, WINIEN, MA) VALUES (?, ?, 2026, ?, 2026, "
                               "?, ?, ?, ?, ?, ?, ?, ?, ?, 5, 'K', 'O', 1000, 230, 1230, ?, 0, 0)");
        qel::Statement rej(tr, "INSERT INTO REJESTRYVAT (KLUCZ, DOKUMENT, WERSJA, ROK, MIESIAC, DZIALANIE) VALUES "
                               "(?, ?, 0, 2026, ?, 0)");
        qel::Statement poz(tr, "INSERT INTO POZYCJEREJESTRUVAT (KLUCZ, REJESTR, LP, VATROK, VATMIESIAC, ROKVAT, TYPVAT, "
                               "VATTYP, DLAURZEDU, NETTO, VAT, VAT_KOSZTY, BRUTTO) VALUES (?, ?, ?, 2026, ?, 2026, ?, "
                               "?, ?, 500, 115, 0, 615)");
        qel::Statement linia(tr, "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, LPORYGINALU, ROK, ROKVAT, VATTYP, "
                                 "TYPVAT, DLAURZEDU, NETTO, VAT, VAT_KOSZTY, BRUTTO) VALUES (?, ?, 0, 2026, 2026, ?, "
                                 "?, 'ZK', 100, 23, 0, 123)");
        int pozycja = 0;
        for (int k = 1; k <= kZakupy + kSprzedaz; ++k) {
            const bool zakup = k <= kZakupy;
            const int miesiac = 1 + k % 3;
            const qel::TDateTime data = qel::EncodeDate(2026, miesiac, 1 + k % 28);
            dok.SetParams({qel::Variant(k), qel::Variant(zakup ? 1 : 2), qel::Variant(miesiac), qel::Variant(miesiac),
                           qel::Variant(zakup ? "Z" : "F"), qel::Variant(zakup ? "FZ" : "FV"),
                           qel::Variant(std::to_string(k)), qel::Variant::FromDateTime(data),
                           qel::Variant::FromDateTime(data), qel::Variant::FromDateTime(data),
                           qel::Variant::FromDateTime(data), qel::Variant::FromDateTime(data + 14),
                           qel::Variant(zakup ? "" : "[Netto]\nA=1000\n[Vat]\nA=230\n")});
            dok.Execute();
            rej.SetParams({qel::Variant(k), qel::Variant(k), qel::Variant(miesiac)});
            rej.Execute();
            for (int lp = 1; lp <= 2; ++lp) {
                poz.SetParams({qel::Variant(++pozycja), qel::Variant(k), qel::Variant(lp), qel::Variant(miesiac),
                               qel::Variant(lp == 1 ? "A" : "B"), qel::Variant(lp == 1 ? "O" : "P"),
                               qel::Variant(zakup ? "ZK" : "SK")});
                poz.Execute();
            }
            if (!zakup)
                continue;
            for (int lp = 1; lp <= kLinie; ++lp) {
                linia.SetParams({qel::Variant(k), qel::Variant(lp), qel::Variant(lp % 3 == 0 ? "P" : "O"),
                                 qel::Variant(lp % 2 == 0 ? "B" : "A")});
                linia.Execute();
            }
        }
        tr.Commit();
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        roczne = std::make_unique<qel::TRoczneDaneFinansowe>(*system, 0, 2026, nullptr);
    }
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    std::unique_ptr<qel::TRoczneDaneFinansowe> roczne;
};

Baza& Dane()
{
    static Baza baza;
    return baza;
}

void Kwartal(qel::TQelOpenDataObject& filtr)
{
    filtr.FieldByName("WykazDokumentowKsiegowychDataPocz").SetValue(qel::Variant::FromDateTime(qel::EncodeDate(2026, 1, 1)));
    filtr.FieldByName("WykazDokumentowKsiegowychDataKon").SetValue(qel::Variant::FromDateTime(qel::EncodeDate(2026, 3, 31)));
}

void BM_VatRegisterListOfAQuarter(benchmark::State& state)
{
    Baza& b = Dane();
    int wiersze = 0;
    for (auto _ : state) {
        qel::TdmDokumentyKsiegowe dm(*b.system);
        dm.UstawObiektyModulu(1, b.roczne.get());
        qel::TQelOpenDataObject filtr;
        Kwartal(filtr);
        filtr.SetState("REJESTRYVAT");
        qel::TdmRejestryVAT& r = dm.RejestryVAT();
        r.WykazDokumentowRejestrowOtworz(filtr);
        wiersze = 0;
        for (r.WykazDokumentowRejestrow.First(); !r.WykazDokumentowRejestrow.Eof(); r.WykazDokumentowRejestrow.Next()) {
            benchmark::DoNotOptimize(r.WykazDokumentowRejestrow.FieldByName("OpisKontrahenta").AsString());
            benchmark::DoNotOptimize(r.WykazDokumentowRejestrow.FieldByName("OpisSalda").AsString());
            ++wiersze;
        }
    }
    if (wiersze != 2 * (kZakupy + kSprzedaz))
        state.SkipWithError("the list did not hold every register item");
    state.counters["items"] = wiersze;
}
BENCHMARK(BM_VatRegisterListOfAQuarter)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_VatRegisterListOfAQuarter, 2000);

void BM_VatStatementRowsOfAQuarter(benchmark::State& state)
{
    Baza& b = Dane();
    int wiersze = 0;
    for (auto _ : state) {
        qel::TdmDokumentyKsiegowe dm(*b.system);
        dm.UstawObiektyModulu(1, b.roczne.get());
        qel::TdmRejestryVAT& r = dm.RejestryVAT();
        wiersze = 0;
        for (const char* rodzaj : {"Z", "S"}) {
            qel::TQelOpenDataObject filtr;
            Kwartal(filtr);
            filtr.FieldByName("SprzedazZakup").SetValue(qel::Variant(rodzaj));
            r.WykazDokumentowVatOtworz(filtr);
            r.WykazDokumentowVat.First();
            r.UtworzDokumentyVat(b.roczne.get());
            wiersze += r.DokumentyVat.RecordCount();
        }
    }
    // Each purchase makes a row of kind O and one of kind P, each sale one.
    if (wiersze != 2 * kZakupy + kSprzedaz)
        state.SkipWithError("the statement did not hold every row");
    state.counters["rows"] = wiersze;
}
BENCHMARK(BM_VatStatementRowsOfAQuarter)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_VatStatementRowsOfAQuarter, 2000);

} // namespace

QEL_BENCH_MAIN()
