// What a warehouse user waits for when a document is posted and when a
// product moves to another group: a 500-item receipt posted against a
// definition of 12 lines, 6 of them with percentage expressions, through a
// recording accounting module; and the group move of a product with 50
// stock batches and 20 000 items.
#include "BenchReporter.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "dDokumentyMagazynowe.h"
#include "dSystem.h"
#include "oMagazynu.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The expressions of the definition's shares, by identifier.
class Wyrazenia : public qel::AccountingExpressions {
public:
    // Sorted by identifier, and the keys below are positions in that order. It must stay unchanged
    // between finding a key and asking for its value.
    std::map<std::string, qel::Decimal> wartosci;
    void StartCalculation() override {}
    std::int64_t FindExpressionKey(const std::string& id) override
    {
        auto it = wartosci.find(id);
        // Keys start at 1 because 0 means not found. With W20, W30 and W50 in the map, W50 is the
        // third in order and gets key 3.
        return it == wartosci.end() ? 0 : static_cast<std::int64_t>(std::distance(wartosci.begin(), it)) + 1;
    }
    // The share is the same whatever period or other arguments come in. The key must be one that
    // FindExpressionKey returned and not 0, because it is turned straight into a step from the
    // beginning of the map.
    qel::Decimal ExpressionValue(std::int64_t key, qel::TDateTime, qel::TDateTime, int, int, const std::string&,
                                 std::int64_t) override
    {
        auto it = wartosci.begin();
        std::advance(it, key - 1);
        return it->second;
    }
};

// An accounting module that keeps what the posting gives it.
class Ksiegowe : public qel::AccountingDocuments {
public:
    std::vector<qel::PostingDefinitionLine> linie;
    // Filled on demand by LineData and emptied by ClearBookings, so a line that was not asked for
    // has no record here.
    std::map<std::size_t, qel::PostingLineData> dane;
    std::size_t wpisy = 0;
    // Not reset by ClearBookings, unlike wpisy, so it counts the posts of the whole run.
    int zapisy = 0;
    Wyrazenia wyrazenia;
    std::int64_t DefinitionKey() override { return 1; }
    const std::vector<qel::PostingDefinitionLine>& DefinitionLines() override { return linie; }
    // Creates the record on first use and gives back a reference that the posting can write to.
    // Adding further lines to a std::map leaves that reference valid; ClearBookings ends it.
    qel::PostingLineData& LineData(std::size_t i) override
    {
        // Index 11 is the last of the twelve lines built in Baza and receives Inf, the others Ksg.
        // Adding or reordering lines there moves the exception to a different line.
        auto it = dane.find(i);
        if (it == dane.end())
            it = dane.emplace(i, qel::PostingLineData{"", "", i == 11 ? "Inf" : "Ksg"}).first;
        return it->second;
    }
    // The content of an entry is dropped and the number kept, so the benchmark measures the
    // posting and hardly any accounting work.
    void AddEntry(std::size_t, const qel::PostingEntry&) override { ++wpisy; }
    void ClearBookings() override
    {
        dane.clear();
        wpisy = 0;
    }
    // Points into this object, which keeps ownership.
    qel::AccountingExpressions* YearlyExpressions() override { return &wyrazenia; }
    void Post(std::int64_t, int) override { ++zapisy; }
};

// Holds the database, the parameters, the recording module and the warehouse object for both
// benchmarks. The posting works on document 1 and the group move on all items of product 1, so
// each needs its own part of the rows.
struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction tr(db->Db());
        // The totals fit together. The 500 items of document 1 at 123 make its receipt of 61500,
        // and 20 000 items of one piece over 50 batches give the 400 pieces in each. Item I = 499
        // is the last of document 1 and goes to batch 50; I = 500 opens document 2 on batch 1.
        // Material 2 has no product of its own and serves as the target of the group move.
        const std::vector<std::string> sql = {
            "INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (5, 'Apteka szpitalna', 'APT', 'R')",
            "INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, NAZWA, JM) VALUES (1, 'L', 'ANT', 'Lek', 'tab')",
            "INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, NAZWA, JM) VALUES (2, 'L', 'ANT', 'Drugi', 'tab')",
            "INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, VAT, JM_EWID, JM_OPAK, ILOSC_W_OPAK, DAWKA, "
            "ILOSC_DAWEK, ILOSC_J_MIARY, MASA_NETTO) VALUES (1, 1, 'Lek', 'A', 'tab', 'Opk', 10, 500, 1, 1, 0)",
            "INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, TYP, "
            "NR_DOKUM, DATA_WYST, PRZYCHOD, ROZCHOD, FAKTURA) VALUES (1, 5, 2024, 4, '+', 'PZ', 'XXX', 'L', "
            "'              1', '2024-04-02', 61500, 0, 'FV 7')",
            "INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, TYP, "
            "NR_DOKUM, DATA_WYST, PRZYCHOD, ROZCHOD) VALUES (2, 5, 2024, 3, '+', 'PZ', 'XXX', 'L', "
            "'              1', '2024-03-02', 0, 0)",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 50) DO BEGIN "
            "INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, CENA) VALUES "
            "(:I + 1, 5, 1, 1, 400, 800, 2); "
            "INSERT INTO OBROTYMIESIECZNE (WMAGAZYNIE, MATERIAL, ZAKLAD, ROK, MIESIAC, PRZYCHOD, ROZCHOD, WPRZYCHOD, "
            "WROZCHOD) VALUES (:I + 1, 1, 5, 2024, 4, 400, 0, 800, 0); I = I + 1; END END",
            // 20 000 items over the 50 batches; the first 500 are document 1.
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 20000) DO BEGIN "
            "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, WMAGAZYNIE, ILOSC, "
            "CENA, WARTOSC, ORYGWARTOSC) VALUES (:I + 1, IIF(:I < 500, 1, 2), :I + 1, '+', 1, "
            "MOD(:I, 50) + 1, 1, 123, 123, 0); I = I + 1; END END",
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
        // The rate is stored under the year, and A is the VAT code of the seeded product. At 23
        // percent an item of 123 splits evenly into 100 net and 23 VAT.
        parametry.WriteAsString("2024:ProcentyVat", "A", "23");
        qel::MagazynProgramContext c;
        c.Dokumenty.Params = &parametry;
        // Fixed, so the result is the same on whatever day the benchmark runs.
        c.Dokumenty.Today = [] { return qel::EncodeDate(2024, 5, 20); };
        obj = std::make_unique<qel::TobjMagazynu>(*system, nullptr, c);
        // Unit, year and month are those of document 1, which is the one posted.
        obj->UstawDaneMagazynu(5, 2024, 4);
        obj->SetTyp_dokum("PZ");
        // A plain pointer to a member of Baza. It is declared before obj and so outlives the
        // object that uses it.
        obj->dmDokumentyMagazynowe().dmDokumentyKsiegowe = &ksiegowe;
        // 12 lines: two splits of three shares over gross and net, and six
        // plain lines (gross, net, VAT, an issue amount, one not booked).
        ksiegowe.wyrazenia.wartosci = {{"W50", *qel::Decimal::Parse("50")},
                                       {"W30", *qel::Decimal::Parse("30")},
                                       {"W20", *qel::Decimal::Parse("20")}};
        for (const char* typ : {"_D+", "_DN+"})
            for (const char* w : {"W50", "W30", "W20"}) {
                qel::PostingDefinitionLine l;
                l.DoKsiegowania = true;
                l.TypKwoty = typ;
                l.ProcZWyr = w;
                l.Klucze = std::string(typ) + w;
                ksiegowe.linie.push_back(l);
            }
        for (const char* typ : {"_D+", "_DN+", "_DV+", "_DV+", "_D-", "_D+"}) {
            qel::PostingDefinitionLine l;
            l.DoKsiegowania = true;
            l.TypKwoty = typ;
            l.Klucze = typ;
            ksiegowe.linie.push_back(l);
        }
    }
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    qel::TQelParamList parametry;
    Ksiegowe ksiegowe;
    std::unique_ptr<qel::TobjMagazynu> obj;
};

Baza& Dane()
{
    static Baza baza;
    return baza;
}

void BM_PostDocument500Items(benchmark::State& state)
{
    Baza& b = Dane();
    qel::TdmDokumentyMagazynowe& dm = b.obj->dmDokumentyMagazynowe();
    for (auto _ : state) {
        state.PauseTiming();
        // Opened with the clock stopped, so reading the document is not counted and the posting
        // starts with its items at hand.
        b.obj->OtworzDokumentObrotu(1);
        state.ResumeTiming();
        dm.DekretujDokumentObrotu();
    }
    state.counters["items"] = dm.PozycjaObrotu.RecordCount();
    // The number of entries since the last ClearBookings, converted because benchmark counters
    // hold doubles.
    state.counters["entries"] = static_cast<double>(b.ksiegowe.wpisy);
    state.counters["posts"] = b.ksiegowe.zapisy;
}
BENCHMARK(BM_PostDocument500Items)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_PostDocument500Items, 1000);

void BM_GroupMove50Batches20000Items(benchmark::State& state)
{
    Baza& b = Dane();
    for (auto _ : state) {
        state.PauseTiming();
        // Selects the product that the move below works on, outside the measured time.
        b.obj->OtworzProduktMagazynu(1);
        state.ResumeTiming();
        // One transaction holds the whole move, so the batches and items change together or not at
        // all.
        b.system->RunTransaction([&] { b.obj->NowyIndeksProduktu(2); });
    }
    // A separate transaction, opened after the move is finished, reads what really reached the
    // database. All items began with material 1, so a count of 20 000 means that none was left
    // behind.
    qel::Transaction tr(b.db->Db(), {qel::TransactionMode::ReadOnly});
    state.counters["items_moved"] =
        static_cast<double>(qel::QueryValue(tr, "SELECT COUNT(*) FROM POZYCJAOBROTU WHERE MATERIAL = 2").AsInteger());
    tr.Commit();
}
// One iteration, because after the first the product is already in group 2 and there is nothing
// more to move.
BENCHMARK(BM_GroupMove50Batches20000Items)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_GroupMove50Batches20000Items, 2000);

} // namespace

QEL_BENCH_MAIN()
