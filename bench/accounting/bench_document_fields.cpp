// The shown values of accounting documents as a list and a document form
// meet them: 5 000 cash reports of one definition with every header field
// (symbol, balance, subjects, corrections, the report's totals and the check
// of its opening balance), then 20 000 booking lines of 200 documents with
// the account, subject, origin, currency and document fields. Each row goes
// to its routine as the field set the dataset hands over, its look-ups on a
// provider that keeps their statements prepared as a shown list's does; the
// statements the caches spared are printed beside.
#include "BenchReporter.h"
#include "OpisyDefinicji.h"
#include "PlanKont.h"
#include "PolaDokumentowKsiegowych.h"
#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelFields.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelSalda.h"
#include "QelSqlProvider.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRok = 2026;
constexpr int kRaporty = 5000;
constexpr int kDokumenty = 200;
constexpr int kPozycje = 100;   // per document

// These names become the calculated fields of the row set, after the table's own columns. A field
// that the routine fills or the benchmark reads has to be listed here.
const std::vector<std::string> kPolaNaglowka = {
    "OpisDokumentu", "NiezgodnoscStron", "OpisSalda", "SaldoWn", "SaldoMa", "OpisFirmy", "OpisOsoby",
    "OpisZakladu", "OpisKontrahenta", "OpisFirmyPacZakladu", "OpisKorekty", "KorektaZwykla", "KorektaVAT",
    "OpisSeriiKorekt", "BZ", "BZ_VAT", "PoprzednieBZ", "PoprzednieBZ_VAT", "BladBO", "BladBO_VAT", "BO_netto",
    "BZ_netto"};
const std::vector<std::string> kPolaPozycji = {"SymbolKonta", "NazwaKonta", "Bilans", "Ewidencja",
                                               "TypPozycjiZKonta", "OpisDotyczy", "WskAutomatu", "Wlt_opis",
                                               "OpisDokumentu"};

// Holds the data of both benchmarks: 5 000 cash reports under definition 1, and 200 documents
// under definition 2 with 100 lines each, with the plan and the definition's description loaded
// once.
struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        {
            qel::Transaction tr(db->Db());
            for (const char* sql : {
                     "INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (3, 'Przychodnia', 'POZ')",
                     "INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (5, 'Hurtownia Leków')",
                     "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA, ODEJMOWAC_VAT) VALUES "
                     "(1, 2026, 'K', 'KR', 'Raport kasowy', 'T')",
                     "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES "
                     "(2, 2026, 'P', 'PK', 'Polecenie księgowania')",
                     "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA) VALUES (1, 2026, 'P', 'S', "
                     "'', 'Plan')",
                     "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES "
                     "(10, 2026, 'K', 'S', '100', 'Kasa', 1, 'A')",
                     "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS) VALUES "
                     "(11, 2026, 'K', 'S', '201', 'Rozrachunki z odbiorcami', 1, 'A')",
                     "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, TYPPOZYCJI) "
                     "VALUES (12, 2026, 'K', 'K', 'K', 'Kontrahenci', 11, 'N')",
                 })
                qel::ExecuteSql(tr, sql, {});
            qel::Statement raport(tr, "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, "
                                      "TYP_DOKUM, NR_DOKUM, FIRMA, ZAKLAD, BO, WPLATY, WYPLATY, BO_VAT, WPLATY_VAT, "
                                      "WYPLATY_VAT, WINIEN, MA, DATA_REJ, DATA_WYST) VALUES (?, 1, 2026, ?, 'K', "
                                      "'KR', ?, 5, 3, ?, 150, 100, 0, 0, 0, 150, 100, ?, ?)");
            // One report a day from this date, so DATA_REJ is distinct and the later ORDER BY
            // gives the reports in key order.
            const qel::TDateTime poczatek = qel::EncodeDate(2013, 1, 1);
            // Each report takes in 150 and pays out 100, so it closes 50 above its opening, which
            // is just what the next one opens with. Every hundredth opens 0.01 higher and breaks
            // the chain: i = 99 closes at 5000.00, but i = 100 opens at 5000.01.
            for (int i = 0; i < kRaporty; ++i) {
                const qel::Variant data = qel::Variant::FromDateTime(poczatek + i);
                raport.SetParams({qel::Variant(i + 1), qel::Variant(1 + i % 12), qel::Variant(std::to_string(i + 1)),
                                  qel::Variant(50.0 * i + (i % 100 == 0 ? 0.01 : 0)), data, data});
                raport.Execute();
            }
            qel::Statement dokument(tr, "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, "
                                        "TYP_DOKUM, NR_DOKUM, WINIEN, MA) VALUES (?, 2, 2026, 6, 'P', 'PK', ?, 0, 0)");
            qel::Statement pozycja(tr, "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, LPDEFINICJI, "
                                       "KLUCZE, TYPDOTYCZY, DOTYCZY, WINIEN, MA, WLT_WINIEN, WLT_MA, WLT_KRAJ) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, 10, 0, ?, 0, ?)");
            for (int d = 0; d < kDokumenty; ++d) {
                // Starts at 100000 to keep clear of the report keys 1 to 5000. Line keys are klucz
                // * 1000 + p, unique while a document has under 1 000 lines; the largest,
                // 100199099, still fits an int.
                const int klucz = 100000 + d;
                dokument.SetParams({qel::Variant(klucz), qel::Variant(std::to_string(d + 1))});
                dokument.Execute();
                for (int p = 0; p < kPozycje; ++p) {
                    // Even lines go to account 201 with firm 5 as the subject, odd ones to account
                    // 100 with unit 3, so both kinds of subject look-up take turns.
                    const bool rozrachunek = p % 2 == 0;
                    // The other fields follow cycles of 4 and 3, which mixes the cases. Line p = 9
                    // is odd, gets -200 in LPDEFINICJI because 9 % 4 is 1, and carries 2.5 EUR
                    // because 9 % 3 is 0.
                    pozycja.SetParams({qel::Variant(klucz * 1000 + p), qel::Variant(klucz), qel::Variant(p + 1),
                                       qel::Variant(p % 4 == 0 ? 0 : (p % 4 == 1 ? -200 : 3)),
                                       qel::Variant(std::string(rozrachunek ? ";000011;000012;" : ";000010;")),
                                       qel::Variant(std::string(rozrachunek ? "K" : "M")),
                                       qel::Variant(rozrachunek ? 5 : 3), qel::Variant(p % 3 == 0 ? 2.5 : 0.0),
                                       qel::Variant(std::string(p % 3 == 0 ? "EUR" : ""))});
                    pozycja.Execute();
                }
            }
            tr.Commit();
        }
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        qel::SetDmSystem(system.get());
        // The plan serves the booking lines and the definition below serves the headers of the
        // reports, whose definition key is 1.
        plan = std::make_unique<qel::TPlanKont>(*system, 0, kRok);
        definicja = std::make_unique<qel::TOpisDefDokksiegowego>(qel::TZrodloDefinicji{*system, nullptr}, 1, kRok);
    }
    // Declared so that the definition and the plan are destroyed before the system object, and the
    // database last.
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    std::unique_ptr<qel::TPlanKont> plan;
    std::unique_ptr<qel::TOpisDefDokksiegowego> definicja;
};

// Both benchmarks share one database, filled on the first call and before any timing.
Baza& Dane()
{
    static Baza baza;
    return baza;
}

// The rows as the dataset holds them, and one field set over their columns
// and the computed fields.
struct Wiersze {
    // One inner vector per row, with its values in the order of the query's columns.
    std::vector<std::vector<qel::Variant>> wartosci;
    qel::TQelFields pola;
    // The border between the two kinds of field: indexes below it are columns read from the table,
    // those from it on are calculated.
    int kolumny = 0;

    // Reads the whole result into memory and closes the dataset, so the timed loops spend nothing
    // on fetching the rows themselves.
    Wiersze(qel::TdmSystem& system, const std::string& sql, const std::vector<std::string>& liczone)
    {
        qel::TQelClientDataSet q;
        q.SetProvider(&system.GeneralProvider());
        q.QuickExecSQL(sql);
        kolumny = q.FieldCount();
        std::vector<std::pair<std::string, qel::TFieldKind>> defs;
        // Columns go in first and calculated fields after them; Ustaw relies on this order.
        for (int i = 0; i < kolumny; ++i)
            defs.emplace_back(q.Fields(i).FieldName(), qel::TFieldKind::fkData);
        for (const std::string& l : liczone)
            defs.emplace_back(l, qel::TFieldKind::fkCalculated);
        pola.Define(defs);
        for (q.First(); !q.Eof(); q.Next()) {
            std::vector<qel::Variant> w;
            for (int i = 0; i < kolumny; ++i)
                w.push_back(q.Fields(i).Value());
            wartosci.push_back(std::move(w));
        }
        q.Close();
    }
    // Loads one stored row into the shared field set. Calculated fields are set to null, so a
    // value the routine fails to write shows up as empty instead of being left over from the row
    // before.
    void Ustaw(std::size_t wiersz)
    {
        for (int i = 0; i < pola.Count(); ++i)
            pola.SetValue(i, i < kolumny ? wartosci[wiersz][static_cast<std::size_t>(i)] : qel::Variant(), true);
    }
};

// Runs the header routine over all reports, one field set after another. The rows are read and the
// provider is set up before the loop; only filling and calculating are timed.
void BM_DocumentListHeaders5000(benchmark::State& state)
{
    Baza& b = Dane();
    Wiersze w(*b.system, "SELECT * FROM DokumentyKsiegowe WHERE definicja = 1 ORDER BY data_rej", kPolaNaglowka);
    qel::TQelClientDataSet query;
    qel::TQelSqlProvider* provider = b.system->NewProvider();
    // Look-ups repeat the same few statements for thousands of rows, so preparing them anew each
    // time would weigh on the result.
    provider->KeepPrepared(true);
    query.SetProvider(provider);
    qel::TKontekstPol k{query, nullptr, "dd.mm.yyyy"};
    int bledy = 0;
    for (auto _ : state) {
        // A new state object for each pass, so nothing kept in it carries over from one pass to
        // the next. The field set holds just a pointer to it.
        qel::TQelParamList stan;
        w.pola.SetQelDataSetCustomState(&stan);
        // The counters are set back along with the state, so the printed numbers belong to one
        // pass.
        k.Zapytania = k.Zaoszczedzone = 0;
        bledy = 0;
        for (std::size_t i = 0; i < w.wartosci.size(); ++i) {
            w.Ustaw(i);
            qel::ObliczPolaDokumentowKsiegowych(w.pola, k, b.definicja.get());
            // Counts the rows whose opening balance check shows "?". The number is reported and
            // not tested.
            bledy += w.pola.FieldByName("BladBO").AsString() == "?" ? 1 : 0;
        }
    }
    // The field set still holds the last row here, so the text test looks at that row alone, while
    // the size test covers the whole read.
    if (w.wartosci.size() != kRaporty || w.pola.FieldByName("OpisDokumentu").AsString().empty())
        state.SkipWithError("the reports were not described");
    state.counters["rows"] = static_cast<double>(w.wartosci.size());
    state.counters["statements"] = static_cast<double>(k.Zapytania);
    state.counters["saved_by_caches"] = static_cast<double>(k.Zaoszczedzone);
    state.counters["opening_errors"] = bledy;
    query.Close();
}
BENCHMARK(BM_DocumentListHeaders5000)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_DocumentListHeaders5000, 1000);

// The same scheme as for the headers, but with the plan in place of the definition, since each
// line has to turn its key string into an account symbol and name.
void BM_BookingLines20000(benchmark::State& state)
{
    Baza& b = Dane();
    // Ordered by document, so the 100 lines of one document follow each other and its description
    // is asked for many times in a row.
    Wiersze w(*b.system, "SELECT * FROM PozDokumentowKsiegowych ORDER BY dokument, lp", kPolaPozycji);
    qel::TQelClientDataSet query;
    qel::TQelSqlProvider* provider = b.system->NewProvider();
    provider->KeepPrepared(true);
    query.SetProvider(provider);
    qel::TKontekstPol k{query, nullptr, "dd.mm.yyyy"};
    for (auto _ : state) {
        qel::TQelParamList stan;
        // The option is put into the state before the fields receive it. The check after the loop
        // expects OpisDokumentu to be filled.
        stan.WriteAsBoolean(qel::StanLiczenia::Sekcja, qel::StanLiczenia::OpisDokumentu, true);
        w.pola.SetQelDataSetCustomState(&stan);
        k.Zapytania = k.Zaoszczedzone = 0;
        for (std::size_t i = 0; i < w.wartosci.size(); ++i) {
            w.Ustaw(i);
            qel::ObliczPolaPozycjiDokumentu(w.pola, k, b.plan.get());
        }
    }
    if (w.wartosci.size() != kDokumenty * kPozycje || w.pola.FieldByName("SymbolKonta").AsString().empty() ||
        w.pola.FieldByName("OpisDokumentu").AsString().empty())
        state.SkipWithError("the lines were not described");
    state.counters["rows"] = static_cast<double>(w.wartosci.size());
    state.counters["statements"] = static_cast<double>(k.Zapytania);
    state.counters["saved_by_caches"] = static_cast<double>(k.Zaoszczedzone);
    // The order matters: the dataset that uses the provider is closed first, then the prepared
    // statements are let go, and only then is the provider freed.
    query.Close();
    provider->ReleasePrepared();
    b.system->FreeProvider(provider);
}
BENCHMARK(BM_BookingLines20000)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_BookingLines20000, 1000);

} // namespace

QEL_BENCH_MAIN()
