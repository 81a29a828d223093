// What a user waits for in the office statistics: a year of a 20-doctor
// clinic (120 000 visits, 240 000 procedures, 120 000 NFZ services; POZ
// units), one month printed. Prints the seconds of the visit list (RPR), the
// visit sums on three levels (SRP), the procedure sums (SHS), the service
// sums (SSW), the combined summary (PDS: three sums per unit and doctor) and
// a quarter's POZ count, and PDS / (SRP + SHS + SSW).
// QEL_BENCH_OFFICE_STATISTICS_SCALE (default 1) shrinks the data.
#include "BenchNumbers.h"
#include "BenchReporter.h"
#include "QelDataSumDataSet.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "ZestawieniaDozodoru.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dZbiorczePOZ.h"
#include "support/QelTempDatabase.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace {

using qel::Variant;
using qel::bench::Numbers;

// The visit and patient counts both follow from this factor. A scale of 0.1 gives 12 000 visits
// and 2001 patients.
double Scale() { return qel::bench::Scale("QEL_BENCH_OFFICE_STATISTICS_SCALE", 1.0); }
std::int64_t Visits() { return static_cast<std::int64_t>(120000 * Scale()); }
// About six visits per patient. The added 1 keeps the count above zero even at a tiny scale, since
// it is used as a divisor in MOD when the stays are made.
std::int64_t Patients() { return Visits() / 6 + 1; }
// Each doctor has a unit of their own: unit u belongs to person 100 + u. The visits INSERT relies
// on this when it takes the unit plus 100 as the doctor.
constexpr int kDoctors = 20;

// The order of the INSERTs matters: visits are selected from the stays, and procedures and
// services from the visits, all inside one transaction that sees its own rows.
std::unique_ptr<qel::test::TempDatabase> MakeDatabase()
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    auto db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
    qel::Transaction t(db->Db());
    for (int u = 1; u <= kDoctors; ++u) {
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, POZ, POZ_TYP) VALUES (?, ?, 'P', 'T', 'L')",
                        {Variant(u), Variant("Gabinet " + std::to_string(u))});
        qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (?, ?, 'Jan')",
                        {Variant(100 + u), Variant("Lekarz " + std::to_string(u))});
    }
    // Keys 1 and 2 are what the loop over p below writes into the history, and service key 9 is
    // repeated in the last INSERT. Of the two procedures only the second has KODBADANIANFZ and
    // DO_ZESTAWOW_POZ filled.
    qel::ExecuteSql(t, "INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, TYP, KODBADANIANFZ, DO_ZESTAWOW_POZ) "
                       "VALUES (1, 'Porada', '89.00', 'POR', 'Z', NULL, NULL)");
    qel::ExecuteSql(t, "INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, TYP, KODBADANIANFZ, DO_ZESTAWOW_POZ) "
                       "VALUES (2, 'Morfologia', '90.0', 'MOR', 'L', 'C53', 'T')");
    qel::ExecuteSql(t, "INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA, KOD_DOD_NFZ, POZ_TYP) VALUES (9, '5.01', "
                       "'Porada', 'A01', 'L')");
    // Birth dates spread over 32 000 days, about 87 years, before 2024: patient 1 is born 37 days
    // earlier, on 2023-11-25. Names repeat, but the padded key keeps the PESEL unique.
    qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA) SELECT I, 'Nazwisko' || "
                       "MOD(I, 5000), 'Imie' || MOD(I, 300), LPAD(I, 11, '0'), DATEADD(-MOD(I * 37, 32000) DAY TO "
                       "DATE '2024-01-01') FROM " +
                           Numbers(Patients()) + " WHERE I BETWEEN 1 AND ?",
                    {Variant(Patients())});
    // Stay 1 goes to patient 8, unit 2 and 2024-01-02. Day offsets 152 to 181 fall in June, which
    // gives 9990 visits at full scale. As 20 divides 360, the visits of one day share one unit;
    // June's 30 days still reach all 20 units. Another kDoctors changes that spread.
    qel::ExecuteSql(t, "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ZAKLAD, ZGL_ROK) SELECT I, MOD(I * 7, "
                       "?) + 1, 'A', DATEADD(MOD(I, 360) DAY TO TIMESTAMP '2024-01-01 08:00'), MOD(I, ?) + 1, 2024 FROM " +
                           Numbers(Visits()) + " WHERE I BETWEEN 1 AND ?",
                    {Variant(Patients()), Variant(kDoctors), Variant(Visits())});
    // The stay's key also becomes the visit's ID_NFZ and number. Up to 479 minutes are added to
    // 08:00, so a visit stays on the day of its stay: key 500 starts at 08:20. Keys divisible by 3
    // get type 'K', the others 'P'.
    qel::ExecuteSql(t, "INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, "
                       "PRZ_OSOBA, TYPWIZYTY, KODSWIADCZMZ, DOK_UBEZP_TYP_INSTYTUCJI) SELECT PB.KLUCZ, PB.KLUCZ, 1, "
                       "PB.PACJENT, PB.ZGL_ZAKLAD, 2024, PB.KLUCZ, DATEADD(MOD(PB.KLUCZ, 480) MINUTE TO PB.ZGL_DATA), "
                       "PB.ZGL_ZAKLAD + 100, IIF(MOD(PB.KLUCZ, 3) = 0, 'K', 'P'), '1.1', 'N' FROM POBYTY PB");
    // Doubling the visit's key and adding p - 1 leaves room for two rows per visit without a
    // clash: visit 1 gets keys 2 and 3, visit 2 gets 4 and 5.
    for (int p = 1; p <= 2; ++p)
        qel::ExecuteSql(t, "INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, OSOBA, DATA, PROCEDURA, ILOSC) "
                           "SELECT RP.ID_NFZ * 2 + ?, RP.PACJENT, RP.POBYT, 1, RP.ZAKLAD, RP.PRZ_OSOBA, DATEADD(10 MINUTE "
                           "TO RP.PRZ_DATA), ?, 1 FROM RUCHPRZYCHODNI RP",
                        {Variant(p - 1), Variant(p)});
    qel::ExecuteSql(t, "INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, ILOSC, "
                       "PUNKTY, DATA_OD, DATA_DO) SELECT RP.ID_NFZ, RP.PACJENT, RP.POBYT, 1, RP.ZAKLAD, 9, 1, 2.5, "
                       "RP.PRZ_DATA, RP.PRZ_DATA FROM RUCHPRZYCHODNI RP");
    t.Commit();
    // Done after the commit, because Firebird's optimizer relies on index selectivity that isn't
    // refreshed while rows are inserted.
    qel::RecomputeIndexStatistics(db->Db());
    return db;
}

// Times a single run on the steady clock, which adjustments of the system time don't affect. There
// is no repetition, so one slow run shows directly in the figure.
double Seconds(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A sum dataset with the key columns and the value columns given.
void Define(qel::TQelDataSumDataSet& s, const std::vector<std::string>& keys, const std::vector<std::string>& values)
{
    // The same sum dataset is defined again for each run with other columns, so it is closed and
    // its old fields are dropped first. Key columns are text of width 100 even where the source
    // field holds a number.
    s.Close();
    s.ClearFieldDefs();
    for (const auto& k : keys) s.AddField(k, qel::TFieldType::ftString, 100);
    for (const auto& v : values) s.AddField(v, qel::TFieldType::ftFloat);
}

}  // namespace

int main()
{
    const auto tMade = std::chrono::steady_clock::now();
    auto db = MakeDatabase();
    std::printf("scale %.3g: %lld visits, %lld procedures, %lld services, %d doctors; made in %.1f s\n", Scale(),
                static_cast<long long>(Visits()), static_cast<long long>(2 * Visits()),
                static_cast<long long>(Visits()), kDoctors,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - tMade).count());
    std::unique_ptr<qel::Transaction> work;
    // The callback returns null throughout, since work is never given a transaction in this
    // program.
    qel::TdmSystem system(db->Db(), [&] { return work.get(); });
    qel::TdmRuchPrzychodni ruch(system);
    qel::TQelOpenDataObject w;
    w.SetState("ZESTAWIENIADOZODORU");
    w.FieldByName("data_pocz").SetAsDateTime(qel::EncodeDate(2024, 6, 1));
    w.FieldByName("data_kon").SetAsDateTime(qel::EncodeDate(2024, 6, 30));

    // Measured before any of the sum runs, because those write BlokadaLiczenia into the state of
    // the same dataset.
    const double rpr = Seconds([&] {
        ruch.WykazRuchuPrzychodniOtworz(w);
        for (auto& ds = ruch.WykazRuchuPrzychodni; !ds.Eof(); ds.Next()) (void)ds.FieldByName("NazwImieAdres").AsString();
    });
    // Read right away, because the sum runs below open this dataset again with their own
    // conditions.
    const std::int64_t visitsRead = ruch.WykazRuchuPrzychodni.RecordCount();

    qel::TQelDataSumDataSet visitSums, procSums, serviceSums;
    // The key string is used twice: split at the semicolons it names the columns of the sum
    // dataset, and whole it tells QelCalculateSum what to group by. The names therefore have to be
    // fields of the source. Each run reopens the source, so its time covers the query as well as
    // the summing.
    auto srpRun = [&](qel::TQelOpenDataObject& cond, const std::string& keys) {
        auto& z = ruch.WykazRuchuPrzychodni;
        z.QelDataSetCustomState().WriteAsString("CALCULATE", "BlokadaLiczenia", "T");
        ruch.WykazRuchuPrzychodniOtworz(cond);
        std::vector<std::string> k;
        for (const auto& p : qel::SplitString(keys, ";")) k.push_back(p);
        Define(visitSums, k, {"Ilosc"});
        visitSums.QelCalculateSum(true, false, keys, "Ilosc", "", &z);
    };
    auto shsRun = [&](qel::TQelOpenDataObject& cond, const std::string& keys) {
        auto& z = ruch.RuchPrzychodniIProcedury;
        z.QelDataSetCustomState().WriteAsString("CALCULATE", "BlokadaLiczenia", "T");
        ruch.RuchPrzychodniIProceduryOtworz(cond, "");
        std::vector<std::string> k;
        for (const auto& p : qel::SplitString(keys, ";")) k.push_back(p);
        Define(procSums, k, {"IloscWykonan", "SumaWartosci"});
        // Adds a source row to its group's running totals: they are loaded from the sum row,
        // passed through DodajProcedureDoSumy and written back between Edit and Post. Only the
        // quantity is supplied, the other six inputs being zero, and a source without an ILOSC
        // field counts as 0.
        procSums.OnQelSumValue = [](qel::TQelDataSumDataSet& s, qel::TQelClientDataSet& src) {
            qel::SumaProcedur sp;
            sp.IloscWykonan = s.FieldByName("IloscWykonan").AsFloat();
            sp.SumaWartosci = s.FieldByName("SumaWartosci").AsFloat();
            auto* il = src.FindField("ILOSC");
            qel::DodajProcedureDoSumy(sp, {il ? il->AsFloat() : 0.0, 0, 0, 0, 0, 0, 0});
            s.Edit();
            s.FieldByName("IloscWykonan").SetAsFloat(sp.IloscWykonan);
            s.FieldByName("SumaWartosci").SetAsFloat(sp.SumaWartosci);
            s.Post();
        };
        // The arguments that name fields to sum are left empty, because the handler set above does
        // the adding.
        procSums.QelCalculateSum(true, false, keys, "", "", &z);
    };
    auto sswRun = [&](qel::TQelOpenDataObject& cond, const std::string& keys) {
        auto& z = ruch.RuchPrzychodniISwiadczenia;
        z.QelDataSetCustomState().WriteAsString("CALCULATE", "BlokadaLiczenia", "T");
        ruch.RuchPrzychodniISwiadczeniaOtworz(cond, "");
        std::vector<std::string> k;
        for (const auto& p : qel::SplitString(keys, ";")) k.push_back(p);
        Define(serviceSums, k, {"SumaIlosci"});
        // Source and sum column have different names here, so the pair is passed as a mapping.
        // FindField is asked after the source has been opened, and without such a field the
        // mapping is empty.
        serviceSums.QelCalculateSum(true, false, keys, "", z.FindField("Ilosc") ? "Ilosc=SumaIlosci" : "", &z);
    };

    const double srp = Seconds([&] { srpRun(w, "NazwaZakladu;Prz_osoba;Pacjent"); });
    // Taken before the summary, whose runs define visitSums anew with another key.
    const int srpGroups = visitSums.RecordCount();
    const double shs = Seconds([&] { shsRun(w, "ProceduraHistorii"); });
    const double ssw = Seconds([&] { sswRun(w, "Swiadczenie"); });

    // The summary: the staff of the month, then the three sums of each.
    int rows = 0;
    const double pds = Seconds([&] {
        // The set keeps each pair of unit and doctor once, however many visits they share. With
        // the data above there are 20 pairs at full scale, so the summary makes 20 * 3 = 60 sums.
        std::set<std::pair<std::int64_t, std::int64_t>> staff;
        ruch.WykazRuchuPrzychodniOtworz(w);
        for (auto& ds = ruch.WykazRuchuPrzychodni; !ds.Eof(); ds.Next())
            staff.insert({ds.FieldByName("ZAKLAD").AsInteger(), ds.FieldByName("PRZ_OSOBA").AsInteger()});
        qel::TQelOpenDataObject row;
        for (const auto& [zaklad, osoba] : staff) {
            // The month's conditions are copied in afresh for each pair, and then unit and doctor
            // narrow them.
            row.Copy(w);
            row.FieldByName("Zaklad").SetAsInteger(zaklad);
            row.FieldByName("Osoba").SetAsInteger(osoba);
            srpRun(row, "TypWizyty");
            shsRun(row, "ProceduraHistorii");
            sswRun(row, "Swiadczenie");
            ++rows;
        }
    });

    qel::TdmZbiorczePOZ poz(system);
    qel::TQelOpenDataObject pw;
    pw.FieldByName("Rok").SetAsInteger(2024);
    // June is the last month of the quarter that the printed line calls II.
    pw.FieldByName("Miesiac").SetAsInteger(6);
    pw.FieldByName("NumerOkresu").SetAsInteger(3);
    for (const char* f : {"Swiadczenia", "Badania", "Porady"}) pw.FieldByName(f).SetAsBoolean(true);
    const double pozCount = Seconds([&] { poz.ZbiorczePOZOtworz(pw); });

    std::printf("June: %lld visits\n", static_cast<long long>(visitsRead));
    std::printf("RPR visit list: %.2f s\n", rpr);
    std::printf("SRP visit sums, three levels: %.2f s (%d groups)\n", srp, srpGroups);
    std::printf("SHS procedure sums: %.2f s\n", shs);
    std::printf("SSW service sums: %.2f s\n", ssw);
    std::printf("PDS summary: %.2f s (%d unit and doctor rows)\n", pds, rows);
    // Goals and figures are in milliseconds, so each goal stands for 10 seconds and the measured
    // seconds are multiplied by 1000. A goal and its figure share one name.
    qel::bench::RegisterGoal("RprVisitList", 10000);
    qel::bench::PrintFigure("RprVisitList", rpr * 1e3);
    qel::bench::RegisterGoal("SrpVisitSums", 10000);
    qel::bench::PrintFigure("SrpVisitSums", srp * 1e3);
    qel::bench::RegisterGoal("ShsProcedureSums", 10000);
    qel::bench::PrintFigure("ShsProcedureSums", shs * 1e3);
    qel::bench::RegisterGoal("SswServiceSums", 10000);
    qel::bench::PrintFigure("SswServiceSums", ssw * 1e3);
    qel::bench::RegisterGoal("PdsSummary", 10000);
    qel::bench::PrintFigure("PdsSummary", pds * 1e3);
    std::printf("POZ count, II quarter: %.2f s (%d rows)\n", pozCount, poz.ZbiorczePOZ.RecordCount());
    // Compares the summary with one pass of each sum over the whole month. The summary's time also
    // holds the reading of the month's staff.
    std::printf("PDS / (SRP + SHS + SSW): %.2f\n", pds / (srp + shs + ssw));
    return 0;
}
