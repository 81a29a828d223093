// The office's statement with its price and commission columns: a month of
// a 20-doctor clinic (10 000 visits, 30 000 procedures, a third of the
// visits paid, half of those by a firm with a standing contract), with a
// price list of a consultation per doctor's unit and 30 procedures, a
// commission group of three rules and contract prices. The visit list and
// the procedures list are opened and read through with every amount.
// QEL_BENCH_VISIT_PRICES_SCALE (default 1) shrinks the data.
// Goal: both lists under 2 s; the same lists without their amounts are
// timed first for comparison.
#include "BenchNumbers.h"
#include "BenchReporter.h"
#include "CenyUslug.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelOpenData.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// Times the visit list and the procedures list with and without their amounts, in a plain main
// instead of the benchmark library's loop. Fill loads the price list, the commission rules, the
// firm's contract and the visits in one transaction. The main function then opens both lists three
// times with the amounts switched off and three times with them on, reading the amount columns
// through ReadThrough in either case. The best time of each three is reported against the goal.
double Scale() { return qel::bench::Scale("QEL_BENCH_VISIT_PRICES_SCALE", 1.0); }
std::int64_t Visits() { return static_cast<std::int64_t>(10000 * Scale()); }
// Also the number of units and of consultation prices, whose keys run from 1 to this number. It
// must stay at 100 or below, because the procedures' prices take the keys from 101 on.
constexpr int kDoctors = 20;
// The visits' procedures are spread by a remainder of this number. It must be at least 5, as one
// commission item below names price 105, the price of procedure 5.
constexpr int kProcedures = 30;
// The same key ties together the firm, its standing contract and the visits it pays for.
constexpr int kFirm = 7;

using qel::bench::Numbers;
using qel::Variant;

// Later statements build on earlier ones: the contract prices are selected from CENYSPRZEDAZY, the
// visits from POBYTY and the procedures from RUCHPRZYCHODNI, so moving one ahead of its source
// would insert no rows.
void Fill(qel::Connection& db)
{
    qel::Transaction t(db);
    auto sql = [&](const std::string& text, const std::vector<Variant>& p = {}) { qel::ExecuteSql(t, text, p); };
    sql("INSERT INTO GRUPYPROWIZYJNE (KLUCZ, TYP, NAZWA) VALUES (1, 'K', 'Lekarze')");
    for (int u = 1; u <= kDoctors; ++u) {
        sql("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (?, ?, 'P')",
            {Variant(u), Variant("Gabinet " + std::to_string(u))});
        sql("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPAPROWIZYJNA) VALUES (?, ?, 'Jan', 1)",
            {Variant(1000 + u), Variant("Lekarz " + std::to_string(u))});
        // The unit's consultation, by its doctor.
        sql("INSERT INTO CENYSPRZEDAZY (KLUCZ, RODZAJ, CENA) VALUES (?, 'P', ?)", {Variant(u), Variant(100 + u)});
        sql("INSERT INTO JEDNOSTKIWYKONUJACE (CENASPRZEDAZY, ZAKLAD) VALUES (?, ?)", {Variant(u), Variant(u)});
        sql("INSERT INTO OSOBYWYKONUJACE (CENASPRZEDAZY, OSOBA) VALUES (?, ?)", {Variant(u), Variant(1000 + u)});
    }
    for (int p = 1; p <= kProcedures; ++p) {
        sql("INSERT INTO PROCEDURY (KLUCZ, NAZWA, SYMBOL, CENA) VALUES (?, ?, ?, ?)",
            {Variant(p), Variant("Procedura " + std::to_string(p)), Variant("P" + std::to_string(p)),
             Variant(20 + p)});
        // Every third procedure gets a zero price here while its own CENA in PROCEDURY stays above
        // zero: procedure 3 has 0 and 23, procedure 4 has 44 and 24.
        sql("INSERT INTO CENYSPRZEDAZY (KLUCZ, RODZAJ, CENA) VALUES (?, 'R', ?)",
            {Variant(100 + p), Variant(p % 3 == 0 ? 0 : 40 + p)});
        sql("INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (?, ?, 'R')",
            {Variant(100 + p), Variant(p)});
    }
    sql("INSERT INTO FIRMY (KLUCZ, NAZWA1) VALUES (?, 'Firma z umowa')", {Variant(kFirm)});
    sql("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ) VALUES (1, 1, ?, TIMESTAMP '2024-01-01 00:00')",
        {Variant(kFirm)});
    // Runs after both kinds of price are in, so all 50 get a contract price of 80 percent: 101
    // becomes 80.8, and a zero price stays zero.
    sql("INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, CENA, PAKIETY) SELECT 1, 1, KLUCZ, '', "
        "CENA * 0.8, '' FROM CENYSPRZEDAZY");
    sql("INSERT INTO PROWIZJE (KLUCZ, GRUPA, DATA_OD, DOTYCZY, PROCENT) VALUES (1, 1, TIMESTAMP '2024-01-01 00:00', "
        "'1', 5)");
    sql("INSERT INTO PROWIZJE (KLUCZ, GRUPA, DATA_OD, DOTYCZY, PROCENT) VALUES (2, 1, TIMESTAMP '2024-01-01 00:00', "
        "'3', 30)");
    sql("INSERT INTO PROWIZJE (KLUCZ, GRUPA, DATA_OD, DOTYCZY, DNITYGODNIA, PROCENT) VALUES (3, 1, "
        "TIMESTAMP '2024-01-01 00:00', '5', '1;2;3;4;5', 20)");
    sql("INSERT INTO POZYCJEPROWIZJI (PROWIZJA, CENASPRZEDAZY, CENA) VALUES (3, 105, 12)");
    const std::int64_t n = Visits();
    sql("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) SELECT I, 'Nazwisko' || MOD(I, 5000), 'Imie' || "
        "MOD(I, 300), LPAD(I, 11, '0') FROM " + Numbers(n) + " WHERE I BETWEEN 1 AND ?",
        {Variant(n)});
    // The remainder by 30 puts every stay between 1 and 30 June, so the month asked for in main
    // holds all the generated visits.
    sql("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ZAKLAD, ZGL_ROK) SELECT I, I, 'A', "
        "DATEADD(MOD(I, 30) DAY TO TIMESTAMP '2024-06-01 08:00'), MOD(I, ?) + 1, 2024 FROM " + Numbers(n) +
            " WHERE I BETWEEN 1 AND ?",
        {Variant(kDoctors), Variant(n)});
    // One visit in three paid, every other of those by the firm.
    sql("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PRZ_OSOBA, "
        "DOK_UBEZP_TYP_INSTYTUCJI, SKR_FIRMA, CHOROBAZAS1) SELECT PB.KLUCZ, PB.KLUCZ, 1, PB.PACJENT, PB.ZGL_ZAKLAD, "
        "2024, PB.KLUCZ, DATEADD(MOD(PB.KLUCZ, 480) MINUTE TO PB.ZGL_DATA), PB.ZGL_ZAKLAD + 1000, "
        "IIF(MOD(PB.KLUCZ, 3) = 0, 'P', 'N'), IIF(MOD(PB.KLUCZ, 6) = 0, ?, NULL), 'J06' FROM POBYTY PB",
        {Variant(kFirm)});
    // Visit n takes the keys 3n to 3n + 2, so no two visits share one. The steps of 11 give a
    // visit three different procedures: visit 1 gets 8, 19 and 30. With 11 or 22 procedures in
    // all, some of the three would coincide.
    for (int k = 0; k < 3; ++k)
        sql("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, OSOBA, DATA, PROCEDURA, ILOSC) SELECT "
            "RP.ID_NFZ * 3 + " + std::to_string(k) + ", RP.PACJENT, RP.POBYT, 1, RP.ZAKLAD, RP.PRZ_OSOBA, "
            "DATEADD(10 MINUTE TO RP.PRZ_DATA), MOD(RP.ID_NFZ * 7 + " + std::to_string(k * 11) + ", " +
            std::to_string(kProcedures) + ") + 1, 1 FROM RUCHPRZYCHODNI RP");
    t.Commit();
    qel::RecomputeIndexStatistics(db);
}

// The sum adds up different amount columns, so it is a check that amounts were read and not a sum
// of money with a meaning of its own.
struct Read {
    std::int64_t rows = 0;
    double sum = 0;
};

Read ReadThrough(qel::TQelClientDataSet& ds, std::initializer_list<const char*> amounts)
{
    Read r;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        for (const char* a : amounts)
            r.sum += ds.FieldByName(a).Value().AsFloat();
        ++r.rows;
    }
    return r;
}

} // namespace

int main()
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    // Taken after the database and its schema exist, so the printed time covers only Fill.
    const auto made = std::chrono::steady_clock::now();
    Fill(db.Db());
    std::printf("scale %.3g: %lld visits, %lld procedures, %d doctors; made in %.1f s\n", Scale(),
                static_cast<long long>(Visits()), static_cast<long long>(Visits() * 3), kDoctors,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - made).count());
    std::unique_ptr<qel::Transaction> work;
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::CenyUslugZBazy ceny(system);
    qel::RuchPrzychodniContext context;
    // The context keeps a plain pointer, so the price source is declared before the visits module
    // and is destroyed after it.
    context.Ceny = &ceny;
    qel::TdmRuchPrzychodni visits(system, context);
    qel::TQelOpenDataObject w;
    w.SetState("ZESTAWIENIADOZODORU");
    w.FieldByName("rok").SetAsInteger(2024);
    w.FieldByName("miesiac").SetAsInteger(6);
    // The lists without their amounts first, to show what the prices add.
    for (const bool ceny : {false, true}) {
        // Inside this loop ceny is the flag of the pass and hides the price source of the same
        // name.
        double best = 0;
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            for (qel::TQelClientDataSet* ds : {&visits.WykazRuchuPrzychodni, &visits.RuchPrzychodniIProcedury}) {
                qel::TQelParamList& s = ds->QelDataSetCustomState();
                s.WriteAsString("CALCULATE", "BlokadaLiczenia", "T");
                // The only setting that differs between the two passes. It is written to both sets
                // ahead of their opening in each run.
                s.WriteAsString("CALCULATE", "WyliczanieProwizjiLekarskich", ceny ? "T" : "N");
            }
            visits.WykazRuchuPrzychodniOtworz(w);
            const Read v = ReadThrough(visits.WykazRuchuPrzychodni, {"CenaLekarza", "CenaWizyty", "CenaFirmy"});
            visits.RuchPrzychodniIProceduryOtworz(w, "");
            const Read p = ReadThrough(visits.RuchPrzychodniIProcedury,
                                       {"CenaLekarza", "CenaProcedury", "CenaFirmy", "CenaUmowy"});
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::printf("  %s, run %d: %lld visits (amounts %.2f), %lld procedures (amounts %.2f) in %.0f ms\n",
                        ceny ? "prices" : "no prices", run + 1, static_cast<long long>(v.rows), v.sum,
                        static_cast<long long>(p.rows), p.sum, ms);
            // The first run seeds the minimum; taking the minimum with the initial 0 would leave
            // it at 0. Runs of 900, 700 and 750 ms give 700.
            best = run == 0 ? ms : std::min(best, ms);
        }
        const char* name = ceny ? "VisitListPrices" : "VisitListWithoutPrices";
        qel::bench::RegisterGoal(name, 2000);
        qel::bench::PrintFigure(name, best);
    }
    return 0;
}
