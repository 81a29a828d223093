// A send list of 1 000 recipients in ten packages with the common text,
// queued and sent: through the "CSV" channel (a file) and through the
// "SMSAPI" gateway's fake on 127.0.0.1 over HTTPS. Each result is committed
// as it is known. Printed: milliseconds of the queueing and the run. Also
// 1 000 patients with an SMS phone fetched into a list, each with the
// template merged: milliseconds of the fetch.
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "dPacjenci.h"
#include "dSMSMail.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/SmsFakes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The seeding loops, the expected counts and the printed figures all use this number, but the
// gateway check below states its 10 requests separately, so a change here needs that number looked
// at too.
constexpr int kOdbiorcy = 1000;

struct Baza {
    // The system module works on the database made just before it. Members are destroyed in
    // reverse order of declaration, so system goes before db, and the two declarations must stay
    // in this order. The callback hands the module a null transaction.
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
    }
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
};

Baza& Dane()
{
    // Built on the first call and kept until the program ends, so every benchmark in this file
    // works on the same database and finds the rows that earlier ones left there.
    static Baza baza;
    return baza;
}

// A new list of the recipients, made through the module.
void NowaLista(qel::TdmSMSMailBaza& m)
{
    m.ListaWysylekOtwarciePustej("G", 5);
    m.Lista_wysylekAppend("S");
    m.Lista_wysylek().FieldByName("OPIS").SetAsString("Przypomnienie o wizycie");
    m.Lista_wysylek().FieldByName("MAIL").SetAsString("Przypominamy o wizycie jutro o 10:00. Poradnia.");
    m.Lista_wysylekZapisz();
    // Each recipient is appended and saved on its own. The patient key and the phone number both
    // follow i: the first is 1000 with 600100000, the last 1999 with 600100999, so no number
    // occurs twice.
    for (int i = 0; i < kOdbiorcy; ++i) {
        m.Wysylki_pacjentaAppend();
        m.Wysylki_pacjenta().FieldByName("PACJENT").SetAsInteger(1000 + i);
        m.Wysylki_pacjenta().FieldByName("ADRSMS").SetAsString(std::to_string(600100000 + i));
        m.Wysylki_pacjentaZapisz();
    }
}

void Wyslij(benchmark::State& state, qel::TdmSMSMailBaza& m, const char* cel)
{
    // The list is built before the clock starts, so its 1000 saves are not in the measured time.
    NowaLista(m);
    bool wynik = false;
    const auto poczatek = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The order matters: the sending is initialised, the whole list is queued, and only then
        // is the queue sent. Only the result of the last call is kept.
        m.InicjowanieWysylki();
        m.CaloscDoWysylki();
        wynik = m.WyslijDoWysylki();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - poczatek).count();
    // The sent count is read back from the list itself, so a run that reports success but leaves
    // recipients unsent still fails the benchmark.
    const std::int64_t wyslane = m.Lista_wysylek().FieldByName("WYSLANE").AsInteger();
    if (!wynik || wyslane != kOdbiorcy)
        state.SkipWithError(("sent " + std::to_string(wyslane) + ": " + m.BladWysylkiSMS()).c_str());
    state.counters["recipients"] = kOdbiorcy;
    std::printf("queued and sent %d recipients: %.0f ms (goal: under %s)\n", kOdbiorcy, ms, cel);
}

void BM_SendListCsv(benchmark::State& state)
{
    qel::TdmSMSMailBaza m(*Dane().system);
    m.UstawieniaSMS("CSV", "", "Poradnia", "", "", false);
    const std::string plik = (std::filesystem::temp_directory_path() / "bench_send_list.csv").string();
    m.AdresPlikuCSV = plik;
    Wyslij(state, m, "3 s");
    // SkipWithError does not leave the function, so the file is removed after a failed check as
    // well.
    std::filesystem::remove(plik);
}
// One iteration, because Wyslij builds the list once, outside the loop: a second pass would work
// on a list already sent.
BENCHMARK(BM_SendListCsv)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_SendListCsv, 3000);

void BM_SendListSmsApi(benchmark::State& state)
{
    // Declared first, so it outlives the fake gateway and the HTTP object, which are both built
    // from it.
    qel::test::TestCa ca;
    // The login and password given here must equal those passed to UstawieniaSMS below.
    qel::test::SmsApiFake bramka(ca, "poradnia", "Sms#Haslo1");
    qel::test::TarvelHttpTestu http(ca);
    qel::UstawieniaModuluSMSMail u;
    // The fake's address has to be in the settings before the module is constructed from them.
    u.Bramki.SmsApiUrl = bramka.Url();
    qel::TdmSMSMailBaza m(*Dane().system, u);
    m.UstawieniaSMS("SMSAPI", "", "", "poradnia", "Sms#Haslo1", true);
    Wyslij(state, m, "10 s");
    // 1000 recipients in 10 requests means 100 numbers a request on average; sending them one by
    // one would show up here as 1000.
    if (bramka.Zadania().size() != 10)
        state.SkipWithError(("gateway requests: " + std::to_string(bramka.Zadania().size())).c_str());
}
BENCHMARK(BM_SendListSmsApi)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_SendListSmsApi, 10000);

void BM_FetchRecipients(benchmark::State& state)
{
    {
        // The block ends the transaction before the modules are created. Without the commit, other
        // transactions would not see the rows.
        qel::Transaction tr(Dane().db->Db());
        for (int i = 0; i < kOdbiorcy; ++i) {
            // Patient and phone share the key 50000 + i, and DOTYCZY of the phone repeats it to
            // tie the two together. For i = 7 that is patient 50007, Pacjentka7, with the phone
            // 601000007.
            qel::ExecuteSql(tr, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PLEC) VALUES (?, ?, 'Anna', 'K')",
                            {qel::Variant(std::int64_t{50000 + i}), qel::Variant("Pacjentka" + std::to_string(i))});
            qel::ExecuteSql(tr, "INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY, SMSY) "
                                "VALUES (?, ?, ?, 'C', 'T')",
                            {qel::Variant(std::int64_t{50000 + i}), qel::Variant(std::to_string(601000000 + i)),
                             qel::Variant(std::int64_t{50000 + i})});
        }
        tr.Commit();
    }
    qel::TdmSMSMailBaza m(*Dane().system);
    qel::TdmPacjenci pacjenci(*Dane().system);
    pacjenci.SynchronizacjaTelefonow = true;
    m.ListaWysylekOtwarciePustej("G", 6);
    m.Lista_wysylekAppend("S");
    m.Lista_wysylek().FieldByName("OPIS").SetAsString("Zaproszenie");
    m.Lista_wysylekZapisz();
    qel::TQelOpenDataObject warunki;
    warunki.SetState("SMSMAIL");
    // The same value as PLEC in the inserted rows, so all 1000 patients meet the condition.
    warunki.FieldByName("PlecPacjenta").SetAsString("K");
    int ile = 0;
    const auto poczatek = std::chrono::steady_clock::now();
    for (auto _ : state)
        ile = m.PobierzWykazOsob(pacjenci, warunki, "Pani <Nazwisko> <Imie>, zapraszamy na badania.");
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - poczatek).count();
    // The count must match exactly: a patient missed fails the run, and so does one fetched in
    // excess.
    if (ile != kOdbiorcy)
        state.SkipWithError(("fetched " + std::to_string(ile)).c_str());
    state.counters["recipients"] = ile;
    std::printf("fetched %d recipients: %.0f ms (goal: under 10 s)\n", ile, ms);
}
BENCHMARK(BM_FetchRecipients)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_FetchRecipients, 10000);

} // namespace

QEL_BENCH_MAIN()
