// What the doctor waits for before an e-prescription or e-referral is
// signed: the four P1 parties loaded on the program's session from a main
// database of 1 000 000 patients (the provider, the unit, the practitioner,
// the patient from the patient module's row, every tenth patient a newborn
// whose guardian is read too) and the document's header and party blocks
// written. The median of the repetitions is the figure (goal: below 20 ms).
// QEL_BENCH_PATIENTS_SCALE (0 < s <= 1, default 1) shrinks the register.
#include "BenchNumbers.h"
#include "BenchReporter.h"
#include "P1_Osoby.h"
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "dDataBase.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using qel::Variant;

// Fills one embedded database on first use, keeps it for the whole process, then times loading
// four parties from it and writing them into a fresh document. Patients() is the one size shared
// by the insert, its upper bound and the walk over the keys, so the keys asked for stay within the
// rows made; a scale of 0.5 gives 500 000. Each iteration fetches the patient's row with the clock
// paused, builds the organisation before the unit that takes it, calls WywalBledy on all four
// parties and only then writes the document.
std::int64_t Patients() { return static_cast<std::int64_t>(1000000 * qel::bench::Scale("QEL_BENCH_PATIENTS_SCALE", 1)); }

qel::test::TempDatabase& Database()
{
    // A function-local static runs the lambda once, on the first call. The benchmark function is
    // entered again for each repetition, and without this the whole register would be built each
    // time.
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        const auto start = std::chrono::steady_clock::now();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        // One transaction covers all four inserts. Two rows as examples: patient 19 gets PESEL
        // 00000000019 and sex 'M'; patient 20 gets a NULL PESEL, sex 'K' and UBEZPIECZYCIEL 19.
        // The guardian is always the row just before, which has a PESEL.
        qel::Transaction t(made->Db());
        // Every tenth patient has no PESEL and is insured through the one before.
        qel::ExecuteSql(t,
                        "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC, DATAURODZENIA, KASACHORYCH, "
                        "MSZKODPOCZTOWY, MSZMIEJSCOWOSC, MSZULICA, MSZDOM, UBEZPIECZYCIEL) SELECT I, "
                        "'Nazwisko' || MOD(I, 5000), 'Imie' || MOD(I, 300), "
                        "IIF(MOD(I, 10) = 0, NULL, LPAD(I, 11, '0')), IIF(MOD(I, 2) = 0, 'K', 'M'), "
                        "DATEADD(MOD(I, 30000) DAY TO DATE '1940-01-01'), '07', '00-950', 'Warszawa', "
                        "'ul. Ulica ' || MOD(I, 700), MOD(I, 90) + 1, IIF(MOD(I, 10) = 0, I - 1, NULL) FROM " +
                            qel::bench::Numbers(Patients()) + " WHERE I BETWEEN 1 AND ?",
                        {Variant(Patients())});
        // Key 1 is referred to from three places: FIRMA in the unit's row below, Klucz in the
        // benchmark's variables and OrgUnitOwner in its context.
        qel::ExecuteSql(t,
                        "INSERT INTO FIRMY (KLUCZ, NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, "
                        "ADRTELEFON, TYP_SWD, KOD_SWIADCZ, KSIEGA_REJESTROWA, P1_OID, REGON, REGON14) VALUES (1, "
                        "'Przychodnia', '00-950', 'Warszawa', 'Ulica Długa', '5', '221234567', 'PL', '071/1', "
                        "'000000012345', '2.16.840.1.113883.3.4424.2.7.123', '012345678', '01234567800012')");
        qel::ExecuteSql(t,
                        "INSERT INTO ZAKLADY (KLUCZ, NAZWA, JEDNOSTKA, NRJEDNOSTKI, SYMBOL, TELEFON, UMOWA, "
                        "ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRUL_PLAC, ADRULICA, ADRDOM, FIRMA) VALUES (10, "
                        "'Poradnia', '01', '003', '1010', '227654321', '0710/2021', '00-951', 'Warszawa', 'ul.', "
                        "'Krótka', '7', 1)");
        qel::ExecuteSql(t,
                        "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA, SYMBOL, TYP_PERSONELU, SPEC1, SLBTELEFON) "
                        "VALUES (100, 'Kowalski', 'Jan', 'L', '1234567', '11', '0701', '601202303')");
        // The statistics run is handed the database, not this transaction, so the rows are
        // committed first.
        t.Commit();
        qel::RecomputeIndexStatistics(made->Db());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%lld patients made in %.1f s\n", static_cast<long long>(Patients()), seconds);
        return made;
    }();
    return *db;
}

void BM_P1PartiesLoadAndWrite(benchmark::State& state)
{
    qel::test::TempDatabase& db = Database();
    qel::TdmDataBase session;
    session.Connect(db.Options());
    // The codes here mirror the inserted rows: 1010 is the unit's SYMBOL and 0701 the
    // practitioner's SPEC1. A code changed in one place has to change in the other.
    const qel::TQelParamList params("[KodyPanstwISO]\nPL=616\n[PoradnieSpecjalistyczne]\n1010=Poradnia alergologiczna\n"
                                    "[SpecjalnosciLekarskie]\n0701=alergologia\n");
    const qel::TQelParamList variables("[Firma]\nKlucz=1\n[Domyslne]\nKCh=07\n");
    qel::P1Context c;
    // The context keeps plain pointers to these locals. They are declared before it and so outlive
    // it, along with the parties made from it inside the loop.
    c.Session = &session;
    c.Params = &params;
    c.Variables = &variables;
    // Keys 100, 10 and 1 are the practitioner, the unit and its owner as Database() inserted them.
    c.UserKey = 100;
    c.UserGroup = std::string(1, 'L');
    c.OrgUnitKey = 10;
    c.OrgUnitOwner = 1;
    qel::TQelSqlProvider provider(session.Connection());
    qel::TQelClientDataSet pacjenci;
    pacjenci.SetProvider(&provider);
    std::int64_t key = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The remainder plus one keeps the key within 1 and Patients(). At full size the walk
        // starts 7920, 15840, 23760, so neighbouring iterations read rows far apart.
        key = (key + 7919) % Patients() + 1;
        state.PauseTiming();
        // The patient module holds the patient's row before the document is asked for.
        pacjenci.QuickExecSQL("SELECT * FROM PACJENCI WHERE KLUCZ = ?", {}, {Variant(key)});
        state.ResumeTiming();
        // The parties are built anew inside the timed part, so no party object carries data over
        // from the patient before. The unit is given the organisation, which therefore has to come
        // first.
        qel::TP1_Firma firma(c);
        qel::TP1_zaklad zaklad(c, firma);
        qel::TP1_LekarzPiel lekarz(c);
        lekarz.PobierzDane(0, "", false);
        qel::TP1_Pacjent pacjent(c, pacjenci, nullptr, nullptr);
        firma.WywalBledy();
        zaklad.WywalBledy();
        lekarz.WywalBledy();
        pacjent.WywalBledy();
        qel::P1Document doc;
        qel::TP1_ClinicalDocument start(doc, "1.3.1");
        qel::P1Node root = start.ClinicalDocument();
        // A fixed date keeps the document the same whatever day the benchmark runs.
        const qel::TDateTime today = qel::EncodeDate(2021, 3, 5);
        pacjent.PatientRole(root.AddChild("recordTarget"), firma, true);
        const qel::P1Node author = lekarz.Author(root, "2.16.840.1.113883.3.4424.13.10.2.63", today, true);
        // The unit and the organisation's block hang under assignedAuthor, which is looked up
        // below the node Author() returned, so the author has to be written before them.
        const qel::P1Node assigned = qel::WezelWgSciezki(author, "assignedAuthor");
        zaklad.RepresentedOrganization(assigned, lekarz, false);
        firma.boundedBy(assigned, &zaklad, false);
        qel::DodajCustodian(root, "2.16.840.1.113883.3.4424.13.10.2.4", &firma);
        lekarz.LegalAuthenticator(root, today);
        // Turning the document into text is part of the timed work. The size goes to a variable
        // outside the loop so that it can be checked afterwards.
        bytes = doc.SaveToXML().size();
        benchmark::DoNotOptimize(bytes);
    }
    // Only the last document is measured. A run that wrote next to nothing would look fast, so it
    // is reported as an error instead.
    if (bytes < 2000)
        state.SkipWithError("the document is too short");
}

} // namespace

QEL_BENCH_GOAL(BM_P1PartiesLoadAndWrite, 20);
// Each repetition enters the function with the key back at 0, so all five read the same 50
// patients and differ only in timing.
BENCHMARK(BM_P1PartiesLoadAndWrite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

QEL_BENCH_MAIN()
