// The Pharmindex drug base at the size of a real download: a name search
// (product and ingredient names) over 60 000 packages until the first
// screen of the list has its descriptions, and the ATC tree of 6 000 codes
// filled as the look-up first opens it.
#include "QelIndexStatistics.h"
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "dPharmindex.h"
#include "dSystem.h"
#include "sPharmindex.h"
#include "support/QelTempDatabase.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds one drug base on first use and shares it between two benchmarks, the name search and the
// filling of the ATC tree. Dane() holds the base with its TdmSystem; each benchmark run makes its
// own TdmPharmindex over that system and reads the dictionaries before timing starts. The search
// is timed from opening the list to reading the texts of its first rows. The tree is created,
// linked to the data module and installed anew in every iteration, after App() has made sure the
// application object exists.
QApplication& App() { return qel::bench::OffscreenApp("bench_pharmindex"); }

// Keep this a multiple of 3: packages are numbered up to it, while drugs are made up to a third of
// it, so any remainder would leave packages without a drug.
constexpr int kPakiety = 60000;
// Made up of one root, 99 subgroups and 5 900 codes below them, which is why the last loop of the
// ATC block runs to this number less 100.
constexpr int kKodyATC = 6000;
constexpr int kPierwszyEkran = 30;

struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        // All rows go in through one transaction. Integer division ties packages to drugs: package
        // 7 belongs to drug 7 / 3 = 2, is named NAZWA2 and holds 20 pieces, since MOD(7, 3) is 1.
        // Packages 6, 7 and 8 thus share a drug and differ in size.
        qel::Transaction tr(db->Db());
        // 20 000 drugs of three packages each; names repeat every 1 000 drugs,
        // so a search for "NAZWA12" finds 11 names in a thousand.
        const std::vector<std::string> sql = {
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(kPakiety) +
                ") DO BEGIN "
                "INSERT INTO PHI_DRUGFORMS (PACKAGEID, DRUGID, SORTFORM, SORTPACKAGE, DRUGSHORTNAME, DRUGFULLNAME, "
                "DRUGFORM, DRUGDOSAGE, DRUGPACKAGE, PRESCRIPTIONTYPEID, ISREIMBURSED, ISNARCPSYCH, SENIOR, CIAZA, "
                "PAYMENTDISEASE, PRICE, PRICELIMIT, DDDDOSE, DDDUNIT, EQUIVALENTGROUPID, STATUS) VALUES (:I, :I / 3, "
                "1, MOD(:I, 3), 'NAZWA' || MOD(:I / 3, 1000), 'NAZWA' || MOD(:I / 3, 1000) || '<sup>&#174;</sup> "
                "forte', 'tabletki', '500 mg', ((MOD(:I, 3) + 1) * 10) || ' szt.', MOD(:I, 2), MOD(:I, 4) / 3, 0, "
                "'N', 'N', '3;1;4,20;2;0', 12.5, 10, '1', 'g', :I / 30, 'active'); "
                "INSERT INTO PHI_PACKAGESAFETY (PACKAGEID, PREGNANCYID, TRIMESTER1ID, TRIMESTER2ID, TRIMESTER3ID, "
                "LACTATIONID, DRIVINGID) VALUES (:I, 1, 1, 2, 2, 1, 1); "
                "INSERT INTO PHI_DRUGFORMMARKETSTATUS (PACKAGEID, MARKETSTATUSID, STATUS) VALUES (:I, 1, 'active'); "
                "I = I + 1; END END",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(kPakiety / 3) +
                ") DO BEGIN "
                "INSERT INTO PHI_DRUGS (DRUGID, DRUGSHORTNAME, DRUGPRODID, DRUGATC, DRUGDESCACTIVITY, STATUS) VALUES "
                "(:I, 'NAZWA' || MOD(:I, 1000), MOD(:I, 500), 'A' || LPAD(MOD(:I, 99), 2, '0') || 'AA' || "
                "LPAD(MOD(:I, 60), 2, '0'), 'Działa', 'active'); "
                "INSERT INTO PHI_SKLADNIKI (DRUGID, SUBSTID) VALUES (:I, MOD(:I, 5000)); "
                "INSERT INTO PHI_SKLADNIKI (DRUGID, SUBSTID) VALUES (:I, MOD(:I + 7, 5000)); "
                "INSERT INTO PHI_DRUG_ATC (DRUGID, ATCCODE) VALUES (:I, 'A' || LPAD(MOD(:I, 99), 2, '0') || 'AA' || "
                "LPAD(MOD(:I, 60), 2, '0')); "
                "I = I + 1; END END",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 5000) DO BEGIN "
            "INSERT INTO PHI_SUBST (SUBSTID, SUBSTNAME, STATUS) VALUES (:I, 'SUBSTANTIA' || :I, 'active'); "
            "I = I + 1; END END",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 500) DO BEGIN "
            "INSERT INTO PHI_COMPANYLIST (DRUGPRODID, DRUGPRODNAME, COMPANYNAME, COMPANYCITY, STATUS) VALUES "
            "(:I, 'Producent ' || :I, 'Firma ' || :I || ' Sp. z o.o.', 'Warszawa', 'active'); "
            "I = I + 1; END END",
            // 6 000 codes on five levels: 60 groups of 99 codes and their parents.
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE K VARCHAR(30); BEGIN "
            "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES ('A', 'Grupa A', '1', '', "
            "'active'); "
            "WHILE (I < 99) DO BEGIN K = 'A' || LPAD(I, 2, '0'); "
            "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES (:K, 'Podgrupa ' || :K, '2', "
            "'A', 'active'); I = I + 1; END "
            "I = 0; WHILE (I < " + std::to_string(kKodyATC - 100) + ") DO BEGIN "
            "K = 'A' || LPAD(MOD(I, 99), 2, '0') || 'AA' || LPAD(I / 99, 2, '0'); "
            "INSERT INTO PHI_ATC (ATCCODE, ATCNAME, ATCLEVEL, ATCPARENT, STATUS) VALUES (:K, 'Substancja ' || :K, "
            "'3', 'A' || LPAD(MOD(:I, 99), 2, '0'), 'active'); I = I + 1; END END",
            "INSERT INTO PHI_DISEASES (DISEASEID, DISEASE, DISEASEDESC, DISEASETYPE, STATUS) VALUES "
            "(1, 'Wskazanie', 'Opis wskazania', 2, 'active')",
            "INSERT INTO PHI_DISEASEPAYMENTS (PAYMENTTYPEID, PAYMENTTYPE, PAYMENTTYPEDESC, STATUS) VALUES "
            "(3, '30%', 'Odpłatność 30%', 'active')",
            "INSERT INTO PHI_PREGNANCYCATEGORY (PREGNANCYCATEGORYID, PREGNANCYCATEGORYCODE, PREGNANCYCATEGORYNOTES, "
            "STATUS) VALUES (1, 'A', 'Bezpieczny', 'active')",
            "INSERT INTO PHI_DRIVINGCATEGORY (DRIVINGCATEGORYID, DRIVINGCATEGORYNAME) VALUES (1, 'Brak wpływu')",
            "INSERT INTO PHI_MARKETSTATUS (MARKETSTATUSID, MARKETSTATUSDESCRIPTION, STATUS) VALUES "
            "(1, 'Dostępny', 'active')",
        };
        // In the ATC block the remainder by 99 picks the subgroup and the quotient the ending: I =
        // 100 gives A01AA01 under A01, and the last one, 5899, gives A58AA59. Pairs of remainder
        // and quotient never repeat, so neither do the codes.
        for (const std::string& s : sql) {
            try {
                // The blocks' ":I" are their own variables, not parameters.
                qel::Statement st(tr, s, false);
                st.Execute();
            } catch (const std::exception& e) {
                // The start of the statement is put before the engine's message, which alone would
                // not tell which of the inserts failed. An exception leaving the constructor also
                // leaves the static in Dane() unmade, so the next call would try again.
                throw std::runtime_error(s.substr(0, 60) + ": " + e.what());
            }
        }
        // The rows have to be committed before the statistics are computed, as that step gets the
        // database and not this transaction.
        tr.Commit();
        // As a working database has them after the updater's maintenance.
        qel::RecomputeIndexStatistics(db->Db());
        // The callback returns a null transaction pointer each time it is asked, so the system is
        // offered no transaction from here.
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
    }
    // Declared before the system, which works on its connection: members are destroyed in reverse
    // order, so the system goes first.
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
};

Baza& Dane()
{
    // Built on the first call and kept until the program ends, so all three search modes and the
    // tree use the same rows and the filling is paid for once.
    static Baza baza;
    return baza;
}

void BM_PharmindexNameSearch(benchmark::State& state)
{
    qel::TdmPharmindex dm(*Dane().system);
    // The dictionaries are read ahead of the loop, so their cost is not part of the search time.
    dm.OdczytSlownikow();
    qel::TQelOpenDataObject warunki;
    warunki.FieldByName("Status_produktu").SetAsString("active");
    // 0: product names; 1: ingredient names (111 substances of 888 drugs);
    // 2: both, as the look-up starts.
    const int tryb = static_cast<int>(state.range(0));
    // The text is typed in lower case while the rows hold capitals. "nazwa12" fits NAZWA12 and
    // NAZWA120 to NAZWA129: 11 names of 20 drugs with 3 packages each, so 660 packages. Mode 2
    // uses this text as well.
    warunki.FieldByName("Nazwa_produktu").SetAsString(tryb == 1 ? "substantia12" : "nazwa12");
    warunki.FieldByName("TrybSzukania").SetAsInteger(tryb);
    // Ten columns for up to 30 rows make at most 300 values read in each iteration.
    const char* const names[] = {"DRUGFULLNAME_txt", "COMPANYNAME",     "Skladniki", "OpisATC",
                                 "WskaznikiRazem",   "OpisTypuRecepty", "OpisCiazy", "OpisDostepnosci",
                                 "OpisProduktu",     "DoReceptyOpis"};
    int rows = 0;
    std::size_t text = 0;
    for (auto _ : state) {
        dm.WykazLekowOtworz(warunki);
        // The count is taken anew after each opening, and the loop below stops at the smaller of
        // it and 30, so a short or empty list is not read past its end.
        rows = dm.WykazLekow.RecordCount();
        // The first screen as the grid shows it: every description of its rows.
        for (int r = 0; r < std::min(rows, kPierwszyEkran); ++r)
            for (const char* name : names)
                text += dm.WykazLekow.ValueAt(r, dm.WykazLekow.FieldIndex(name)).AsString().size();
    }
    state.counters["packages"] = kPakiety;
    state.counters["found"] = rows;
    // Using the summed length keeps the compiler from dropping the reads that produced it.
    benchmark::DoNotOptimize(text);
}
// Each Arg becomes state.range(0), so the three search modes are run and reported separately.
BENCHMARK(BM_PharmindexNameSearch)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(10);
QEL_BENCH_GOAL(BM_PharmindexNameSearch, 300);

void BM_PharmindexAtcTree(benchmark::State& state)
{
    // Qt needs its application object before any widget, so this comes ahead of the first tree.
    App();
    qel::TdmPharmindex dm(*Dane().system);
    dm.OdczytSlownikow();
    std::size_t codes = 0;
    for (auto _ : state) {
        // A new tree in each iteration repeats the first opening; one that was kept could already
        // hold its rows. Its destruction falls within the timed part too.
        qel::TtrSeekPhiATC tree;
        // The tree gets its data module before Install(), after which its rows are counted.
        tree.SetPharmindex(&dm);
        tree.Install();
        codes = tree.Rows.size();
    }
    // Shown next to the time, so that a fast run over an empty or partly filled tree can be
    // recognised.
    state.counters["codes"] = static_cast<double>(codes);
}
BENCHMARK(BM_PharmindexAtcTree)->Unit(benchmark::kMillisecond)->Iterations(10);
QEL_BENCH_GOAL(BM_PharmindexAtcTree, 300);

} // namespace

QEL_BENCH_MAIN()
