// The stock printout's "WDP" as a warehouse keeper waits for it: a product
// with 10 000 movements over three years, printed to a PDF.
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelControls.h"
#include "QelDates.h"
#include "dSystem.h"
#include "oFinanse.h"
#include "oMagazynu.h"
#include "ptmpStanyMagazynowe.h"
#include "support/QelTempDatabase.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

QApplication& App() { return qel::bench::OffscreenApp("bench_stock_printout"); }

constexpr int kRuchy = 10000;

struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction tr(db->Db());
        const std::vector<std::string> sql = {
            "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (5, 'Gabinet zabiegowy', 'P')",
            "INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, JM) VALUES (1, 'L', 'ANT', 'KET', 'Ketoprofen', "
            "'tab')",
            "INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, JM_EWID, ILOSC_W_OPAK) VALUES (1, 1, 'Ketonal', "
            "'tab', 20)",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 20) DO BEGIN "
            "INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, SERIA, ILOSC, WARTOSC, CENA, DATA_WAZNOSCI) "
            "VALUES (:I + 1, 5, 1, 1, 'S' || :I, 100, 100, 1, DATE '2030-01-31'); I = I + 1; END END",
            // One item a document, a receipt or an issue, spread over three years.
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE D DATE; BEGIN WHILE (I < " + std::to_string(kRuchy) +
                ") DO BEGIN D = DATEADD(MOD(:I * 7, 1095) DAY TO DATE '2023-01-01'); "
                "INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, TYP, NR_DOKUM, "
                "DATA_WYST, PRZYCHOD, ROZCHOD) VALUES (:I + 1, 5, EXTRACT(YEAR FROM :D), EXTRACT(MONTH FROM :D), "
                "IIF(MOD(:I, 2) = 0, '+', '-'), IIF(MOD(:I, 2) = 0, 'PZ', 'RW'), 'L', LPAD(:I + 1, 15, ' '), :D, "
                "IIF(MOD(:I, 2) = 0, 10, 0), IIF(MOD(:I, 2) = 0, 0, 10)); "
                "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, WMAGAZYNIE, MATERIAL, ILOSC, "
                "ORYGILOSC, WARTOSC, ORYGWARTOSC, ILOSCOPAK) VALUES (:I + 1, :I + 1, 1, IIF(MOD(:I, 2) = 0, '+', '-'), "
                "MOD(:I, 20) + 1, 1, 10, 10, 10, 10, 0.5); I = I + 1; END END",
        };
        for (const std::string& s : sql) {
            try {
                qel::Statement st(tr, s, false);
                st.Execute();
            } catch (const std::exception& e) {
                throw std::runtime_error(s.substr(0, 60) + ": " + e.what());
            }
        }
        tr.Commit();
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        qel::SetDmSystem(system.get());
    }
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
};

Baza& Dane()
{
    static Baza baza;
    return baza;
}

void BM_StockPrintoutWdpToPdf(benchmark::State& state)
{
    App();
    qel::TobjFinanse finanse(*Dane().system, nullptr, 5);
    qel::TobjMagazynu magazyn(*Dane().system, &finanse);
    magazyn.SetTypMaterialu("L");
    magazyn.OtworzProduktMagazynu(1);
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        auto prn = std::make_unique<qel::TprnStanyMagazynoweTemplate>();
        prn->SetArguments({std::string("WDP;SPP")});
        prn->SetParamObject(&magazyn);
        prn->SetUserState("SEEK", true);
        prn->Install();
        prn->OkresOd->SetDate(qel::EncodeDate(2023, 1, 1));
        prn->OkresDo->SetDate(qel::EncodeDate(2025, 12, 31));
        prn->SelectReport("WDP");
        prn->ExportPdf(dir.filePath("wdp.pdf").toStdString());
        pages = prn->Prepared().PageCount();
        prn.reset();
    }
    state.counters["movements"] = kRuchy;
    state.counters["pages"] = pages;
}
BENCHMARK(BM_StockPrintoutWdpToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_StockPrintoutWdpToPdf, 3000);

} // namespace

QEL_BENCH_MAIN()
