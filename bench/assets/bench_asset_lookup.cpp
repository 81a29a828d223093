// "Wybór środka" as the account picker's user waits for it: 2 000 assets,
// the look-up opened as the picker opens it, then a name typed and Enter
// pressed, until the narrowed list is on the screen.
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "QelDBGrid.h"
#include "QelFirebird.h"
#include "dSystem.h"
#include "sSrodki.h"
#include "support/QelTempDatabase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

QApplication& App() { return qel::bench::OffscreenApp("bench_asset_lookup"); }

constexpr int kSrodki = 2000;

struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction tr(db->Db());
        qel::Statement(tr, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (1, 'Poradnia', 'POZ')").Execute();
        // The blocks' ":I" are their own variables, not parameters.
        qel::Statement(tr,
                       "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(kSrodki) +
                           ") DO BEGIN "
                           "INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA) VALUES (:I, 'S', 'Środek ' || :I, '6'); "
                           "INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, STAN, ZAKLAD, ILOSC) "
                           "VALUES (:I, :I, 'ST/' || :I, '0', 'C', 1, 1); I = I + 1; END END",
                       false)
            .Execute();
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

void BM_AssetLookupOpenedAndNarrowedByName(benchmark::State& state)
{
    App();
    Dane();
    int wszystkie = 0, zawezone = 0;
    for (auto _ : state) {
        auto look = std::make_unique<qel::TskSrodki>();
        look->Install();
        look->show();
        QApplication::processEvents();
        wszystkie = look->DataSet()->RecordCount();
        auto* nazwa = look->findChild<QLineEdit*>("Nazwa");
        nazwa->setText(QStringLiteral("Środek 123"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(nazwa, &enter);
        QApplication::processEvents();
        look->findChild<qel::TQelDBGrid*>("grSrodki")->viewport()->repaint();
        zawezone = look->DataSet()->RecordCount();
        look->close();
        look.reset();
    }
    if (wszystkie != kSrodki || zawezone != 11)
        state.SkipWithError("the look-up did not list the assets it should");
    state.counters["assets"] = wszystkie;
    state.counters["narrowed"] = zawezone;
}
BENCHMARK(BM_AssetLookupOpenedAndNarrowedByName)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_AssetLookupOpenedAndNarrowedByName, 500);

} // namespace

QEL_BENCH_MAIN()
