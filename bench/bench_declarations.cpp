// The declaration list a user waits for: 20 000 declarations of a unit,
// their patients with a telephone each (a quarter with a second, a tenth
// with an old one), opened and walked through with every calculated column,
// in the full mode (the rows' look-ups) and in the summary mode (none). Prints both times and
// their ratio. QEL_BENCH_DECLARATIONS_SCALE (default 1) shrinks the list.
#include "BenchNumbers.h"
#include "BenchReporter.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "dDeklaracjeNFZ.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// A scale of 0.1 gives 2000; fractions are cut off.
std::int64_t Declarations() { return static_cast<std::int64_t>(20000 * qel::bench::Scale("QEL_BENCH_DECLARATIONS_SCALE", 1)); }

// Fills the dataset's state, opens the list and reads it to the end, returning the seconds for all
// three. Each call writes its own mode and conditions, so the full and summary runs can share one
// dm.
double OpenAndWalk(qel::TdmDeklaracjeNFZ& dm, bool summary)
{
    const auto start = std::chrono::steady_clock::now();
    dm.WykazDeklaracjiNFZ.GetQelDataSetCustomState().WriteAsBoolean("STAN", "PODSUMOWANIE", summary);
    // Each limit takes its number from its own name: substr(4) skips "Wiek", so "Wiek40" stores
    // 40.
    for (const char* limit : {"Wiek6", "Wiek18", "Wiek40", "Wiek65"})
        dm.WykazDeklaracjiNFZ.GetQelDataSetCustomState().WriteAsInteger(
            "STAN", limit, std::string(limit) == "Wiek6" ? 6 : std::stoi(std::string(limit).substr(4)));
    dm.WykazDeklaracjiNFZ.GetQelDataSetCustomState().WriteAsString("STAN", "LWiek6", "L");
    qel::TQelOpenDataObject w;
    // This key must match the unit that main inserts, or none of the declarations belongs to it.
    w.FieldByName("Placowka").SetAsInteger(900001);
    w.FieldByName("AktualnoscDeklaracji").SetAsInteger(1);
    // Later than the 1 January 2020 start of every declaration, so all have begun by this day.
    w.FieldByName("StanNaDeklaracji").SetAsDateTime(qel::EncodeDate(2024, 6, 1));
    dm.WykazDeklaracjiNFZOtworz(w);
    // Summing the lengths makes the loop read both text columns on every row and gives a figure to
    // print.
    std::size_t chars = 0;
    for (dm.WykazDeklaracjiNFZ.First(); !dm.WykazDeklaracjiNFZ.Eof(); dm.WykazDeklaracjiNFZ.Next())
        chars += dm.WykazDeklaracjiNFZ.FieldByName("GrupaWiekowa").AsString().size() +
                 dm.WykazDeklaracjiNFZ.FieldByName("OpisZglaszajacego").AsString().size();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("  %s: %d rows in %.2f s (%zu characters shown)\n", summary ? "summary" : "full",
                dm.WykazDeklaracjiNFZ.RecordCount(), s, chars);
    return s;
}

} // namespace

int main()
{
    const std::int64_t n = Declarations();
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    {
        // The rows that others point to go in first, and the block closes the transaction before
        // the data modules are created.
        qel::Transaction t(db.Db());
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (900001, 'Przychodnia')");
        qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (900001, 'Lekarz', 'Jan')");
        // Patient 5007 becomes Nazwisko7 Imie207 with PESEL 00000005007; names repeat, numbers do
        // not.
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) SELECT I, 'Nazwisko' || MOD(I, 5000), "
                           "'Imie' || MOD(I, 300), LPAD(I, 11, '0') FROM " +
                               qel::bench::Numbers(n) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(n)});
        qel::ExecuteSql(t, "INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY, AKTUALNY) SELECT I, '600' || "
                           "LPAD(I, 6, '0'), I, 'C', 'T' FROM " + qel::bench::Numbers(n) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(n)});
        // Keys start after n so they cannot meet those of the first telephones. With n = 20000
        // this adds 6000 rows: 5000 multiples of 4 and 2000 of 10, less 1000 counted twice. The
        // multiples of 10 get 'N', the rest 'T'. The first parameter shifts the key, the second
        // bounds I.
        qel::ExecuteSql(t, "INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY, AKTUALNY) SELECT ? + I, '500' || "
                           "LPAD(I, 6, '0'), I, 'C', IIF(MOD(I, 10) = 0, 'N', 'T') FROM " +
                               qel::bench::Numbers(n) + " WHERE I BETWEEN 1 AND ? AND (MOD(I, 4) = 0 OR MOD(I, 10) = 0)",
                        {qel::Variant(n), qel::Variant(n)});
        // A doctor's declaration a patient, all of the unit; birth dates over
        // 90 years, each one submitted by the patient.
        qel::ExecuteSql(t, "INSERT INTO DEKLARACJENFZ (NUMER, WERSJA, PACJENT, LISTA, OPIEKUN, PLACOWKA, POCZATEK, "
                           "NAZWISKO, IMIE, PESEL, DATAURODZENIA, ADRMIEJSCOWOSC, ADRDOM, ZGLASZAJACY) "
                           "SELECT I, 1, I, 'L', 900001, 900001, TIMESTAMP '2020-01-01 00:00', 'Nazwisko' || MOD(I, 5000), "
                           "'Imie' || MOD(I, 300), LPAD(I, 11, '0'), DATEADD(-MOD(I * 37, 32000) DAY TO "
                           "TIMESTAMP '2024-01-01 00:00'), 'Miasto', '1', I FROM " +
                               qel::bench::Numbers(n) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(n)});
        // Other transactions see these rows only once they are committed, so this comes before the
        // list is opened.
        t.Commit();
    }
    // Stays empty, so the callback given to system returns null. It is declared first because the
    // lambda refers to it and it must outlive system.
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::TdmDeklaracjeNFZ dm(system);
    std::printf("declaration list of %lld declarations\n", static_cast<long long>(n));
    const double full = OpenAndWalk(dm, false);
    const double summary = OpenAndWalk(dm, true);
    // A summary time of zero prints a ratio of 0.0 instead of dividing by it.
    std::printf("full %.2f s, summary %.2f s, ratio %.1f\n", full, summary, summary > 0 ? full / summary : 0.0);
    // Goal and figure share one name, and the seconds are passed on as milliseconds: 0.85 s
    // becomes 850.
    qel::bench::RegisterGoal("DeclarationListFull", 1000);
    qel::bench::PrintFigure("DeclarationListFull", full * 1e3);
    qel::bench::RegisterGoal("DeclarationListSummary", 1000);
    qel::bench::PrintFigure("DeclarationListSummary", summary * 1e3);
    return 0;
}
