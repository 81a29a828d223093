// A receipt document the warehouse user waits for: a "PZ" of 500 items over
// 500 stock batches, opened with every header and item description
// calculated until the last item.
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "dDokumentyMagazynowe.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Sets both the number of rows the fixture inserts and the number the benchmark expects to read
// back, so the two change together.
constexpr int kPozycje = 500;
// Has to equal the document key written as a literal 1 in the fixture's SQL.
constexpr int kDokument = 1;

// Database with the one document and the system module over it; the documents module itself is
// created by the benchmark.
struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction tr(db->Db());
        const std::string n = std::to_string(kPozycje);
        const std::vector<std::string> sql = {
            "INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (5, 'Apteka szpitalna', 'APT')",
            "INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, TYP, "
            "NR_DOKUM, DATA_WYST, PRZYCHOD) VALUES (1, 5, 2024, 4, '+', 'PZ', 'REC', 'L', '              1', "
            "'2024-04-10', 1234.5)",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + n + ") DO BEGIN "
            "INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, JM) VALUES (:I + 1, 'L', 'ANT', 'S' || :I, "
            "'Substancja ' || :I, 'mg'); "
            "INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, PRODUCENT, JM_EWID, JM_OPAK, ILOSC_W_OPAK, "
            "CHEMIOTERAPIA, DO_ZSMOPL) VALUES (:I + 1, :I + 1, 'Produkt ' || :I, 'Wytwórca', 'tab', 'Opk', 20, "
            "IIF(MOD(:I, 10) = 0, 'T', 'N'), IIF(MOD(:I, 7) = 0, 'T', 'N')); "
            "INSERT INTO KODY_PRODUKTOW (PRODUKT, TYP, KOD) VALUES (:I + 1, 'PHI', 100000 + :I); "
            "INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, SERIA, ILOSC, WARTOSC, CENA) VALUES "
            "(:I + 1000, 5, :I + 1, :I + 1, 'S' || :I, 6, 60, 10); "
            "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, WMAGAZYNIE, ILOSC, "
            "CENA, WARTOSC) VALUES (:I + 1, 1, :I + 1, '+', :I + 1, :I + 1000, 6, 10, 60); I = I + 1; END END",
        };
        for (const std::string& s : sql) {
            // The start of the statement is put before the database's message, as the message
            // alone may not tell which insert failed. The exception leaves the constructor before
            // the commit.
            try {
                qel::Statement st(tr, s, false);
                st.Execute();
            } catch (const std::exception& e) {
                throw std::runtime_error(s.substr(0, 60) + ": " + e.what());
            }
        }
        tr.Commit();
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
    }
    // Declared before system, so it is destroyed after the module that uses it.
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
};

Baza& Dane()
{
    // Created on the first call and kept until the program ends. If the constructor throws,
    // nothing is kept and the next call tries again.
    static Baza baza;
    return baza;
}

const std::vector<const char*> kPolaNaglowka = {"OpisDokumentu", "Kwota", "OpisKorekty", "Opis_MM",
                                                "OpisZamowienia", "DoZSOMPL", "DoNFZ", "OpisDoNFZ"};
// Read for each item: nine fields over 500 items make 4500 reads per iteration, against eight for
// the header.
const std::vector<const char*> kPolaPozycji = {"Nazwa", "Seria", "Kod_Kreskowy", "OpisPozycji", "OpisPelny",
                                               "DoZSMOPL", "PHI_kod", "OpisFaktury", "Data_podania"};

void BM_DocumentOpen(benchmark::State& state)
{
    qel::DokumentyProgramContext c;
    c.DateFormat = "dd.mm.yyyy";
    // The module, and with it the fixture on the first Dane() call, is made before the loop. The
    // timed part is opening and reading only.
    qel::TdmDokumentyMagazynowe dm(*Dane().system, c);
    std::size_t text = 0;
    int rows = 0;
    for (auto _ : state) {
        dm.ObrotyMagazynuOtworz(kDokument);
        for (const char* p : kPolaNaglowka)
            text += dm.ObrotyMagazynu.FieldByName(p).AsString().size();
        dm.PozycjaObrotuOtworz(kDokument);
        // Counted afresh for each opening, so that the check below compares one pass over the
        // items with kPozycje and not a running total.
        rows = 0;
        for (dm.PozycjaObrotu.First(); !dm.PozycjaObrotu.Eof(); dm.PozycjaObrotu.Next()) {
            ++rows;
            for (const char* p : kPolaPozycji)
                text += dm.PozycjaObrotu.FieldByName(p).AsString().size();
        }
        // A partial read would look like a fast one, so the run is reported as an error instead.
        if (rows != kPozycje)
            state.SkipWithError("not every item was read");
    }
    state.counters["items"] = rows;
    // Keeps the summed lengths in use, so the compiler cannot treat them as dead and drop work
    // done only for them.
    benchmark::DoNotOptimize(text);
}
BENCHMARK(BM_DocumentOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_DocumentOpen, 1000);

} // namespace

QEL_BENCH_MAIN()
