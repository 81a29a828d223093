// The hospital stay's printouts of a ward stay with 300 history rows (the
// doctor's observations and the nurse's entries of twenty people, each with
// its structured memo), 100 doctor's orders with three drug items each and
// 500 laboratory results: the ward's history record, and the information
// card of the hospital discharge and the statistical card prepared and
// exported to PDF through the printout form. Milliseconds per run.
#include "BenchNumbers.h"
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelIndexStatistics.h"
#include "QelParamList.h"
#include "dSystem.h"
#include "oSzpitala.h"
#include "prnSzpitalnaHistoriaChoroby.h"
#include "support/QelTempDatabase.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using qel::bench::Numbers;

// Entries are four hours apart: the last, I = 299, falls on 20 April 2026 at 06:00, six hours
// before the discharge. More than 301 entries would run past the end of the stay.
constexpr int kWpisy = 300;
// Orders are twelve hours apart, so the last one is of 19 April at 20:00, still within the stay.
constexpr int kZlecenia = 100;
// Results take the keys 10 000 to 10 499 of HISTORIA, the same table as the entries with keys 1 to
// 300, so the number of entries must stay below 10 000.
constexpr int kWyniki = 500;
// Keys 100 to 119. Both the kind of entry and its author follow from I, and twenty is even, so
// persons with even keys write only observations and those with odd keys only nurse entries. An
// odd number here would mix the two.
constexpr int kOsoby = 20;
// The statements below write this key as a plain 42, so a change here has to be made in them too.
constexpr std::int64_t kOddzial = 42;

QApplication& App() { return qel::bench::OffscreenApp("bench_hospital_printout"); }

// Filled on the first call and shared by the three benchmarks, which all open the same stay 800.
qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        // Every statement goes through the one transaction, so the rows become visible together at
        // the commit.
        auto sql = [&t](const std::string& s) { qel::ExecuteSql(t, s); };
        // The two set names lead to the memo forms through ZESTAWY: OBSW holds form 1 and PIEL
        // form 2.
        sql("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA, ZESTAWOBS, ZESTAWPIEL) VALUES (42, 'Oddział "
            "wewnętrzny', '4000', 'O', 'OBSW', 'PIEL')");
        sql("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA) VALUES (40, 'Izba przyjęć', '1000', 'I')");
        sql("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) SELECT 100 + I, 'Osoba' || I, 'Anna', '12345' || I "
            "FROM " + Numbers(kOsoby) + " WHERE I < " + std::to_string(kOsoby));
        sql("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC, DATAURODZENIA) VALUES (1, 'Kowalski', 'Jan', "
            "'80010112357', 'M', '1980-01-01')");
        sql("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (800, 1, 'S', 40, "
            "TIMESTAMP '2026-03-01 08:00')");
        sql("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, STAN, PRZ_DATA, WYP_DATA, WYP_TRYB) VALUES (1, "
            "800, 1, 'Z', TIMESTAMP '2026-03-01 08:00', TIMESTAMP '2026-04-20 12:00', '2')");
        // KLUCZDANYCH 1 is the key of the DANERUCHUSZPITALNEGO row above, which ties the book
        // number 41 to the stay.
        sql("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK) VALUES (1, 2026, 0, 41, "
            "0)");
        // DANE is text in sections, a bracketed name followed by its content, with CR LF line
        // ends. The doctor, 100, is the first generated person.
        sql("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ROK, ZAKLAD, NUMER, POWROT, PACJENT, STAN, PRZ_DATA, "
            "WYP_DATA, LEKARZ, CHOROBAZAS1, DANE) VALUES (800, 1, 2026, 42, 17, 0, 1, 'Z', TIMESTAMP '2026-03-01 "
            "09:30', TIMESTAMP '2026-04-20 12:00', 100, 'J18', '[Inne.Rozpoznanie]\r\nZapalenie płuc\r\n"
            "[Inne.Zalecenia]\r\nKontrola\r\n')");
        // The ward's memo sets: one form each with one concept.
        sql("INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA) VALUES (1, 'OCENA', 'Ocena')");
        sql("INSERT INTO FORMATKI (KLUCZ, IDENT, NAZWA) VALUES (2, 'SKORA', 'Skora')");
        sql("INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (1, 'BOL', 'Bol', 'C')");
        sql("INSERT INTO POJECIA (KLUCZ, IDENT, NAZWA, TYPWARTOSCI) VALUES (2, 'ODLEZ', 'Odlezyny', 'C')");
        // A field ties a concept to a form. For an observation the path is ward 42, set OBSW, form
        // 1, concept BOL, and the entry's memo then holds the line BOL=umiarkowany; a nurse entry
        // goes through PIEL and form 2 to ODLEZ.
        sql("INSERT INTO POLA (FORMATKA, POJECIE) VALUES (1, 1)");
        sql("INSERT INTO POLA (FORMATKA, POJECIE) VALUES (2, 2)");
        sql("INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('OBSW', 1)");
        sql("INSERT INTO ZESTAWY (ZESTAW, FORMATKA) VALUES ('PIEL', 2)");
        // Observations and nurse entries in turn, a person of twenty each.
        sql("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA, TYP, RODZAJ, OSOBA, UWAGI, DANE, "
            "UTWORZYL, UTWORZONO) SELECT 1 + I, 1, 800, 1, 42, DATEADD(I * 4 HOUR TO TIMESTAMP '2026-03-01 10:00'), "
            "IIF(MOD(I, 2) = 0, 'S', 'C'), IIF(MOD(I, 2) = 0, 'S', 'C'), 100 + MOD(I, " + std::to_string(kOsoby) +
            "), 'Wpis ' || I, IIF(MOD(I, 2) = 0, '[MEMDANE]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'BOL=umiarkowany', "
            "'[MEMDANE]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'ODLEZ=brak'), 100 + MOD(I, " +
            std::to_string(kOsoby) + "), DATEADD(I * 4 HOUR TO TIMESTAMP '2026-03-01 10:05') FROM " +
            Numbers(kWpisy) + " WHERE I < " + std::to_string(kWpisy));
        // The doctor's orders of the ward, three drug items each.
        sql("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, POBYT, ZAKLAD, ZLC_ZAKLAD, ZLC_OSOBA, DATA, UWAGI, "
            "UTWORZYL, UTWORZONO) SELECT 1000 + I, 1, 'F', 'D', 800, 42, 42, 100 + MOD(I, " + std::to_string(kOsoby) +
            "), DATEADD(I * 12 HOUR TO TIMESTAMP '2026-03-01 08:00'), 'Kontrola ciśnienia', 100, "
            "DATEADD(I * 12 HOUR TO TIMESTAMP '2026-03-01 08:05') FROM " + Numbers(kZlecenia) + " WHERE I < " +
            std::to_string(kZlecenia));
        for (int p = 1; p <= 3; ++p)
            sql("INSERT INTO POZ_ZLEC_LEKOW (POBYT, ZLECENIE, POZYCJA, NAZWAIOPIS, ILOSC, JM, DAWKOWANIE, "
                "GODZ_PODANIA, DATA_OD) SELECT 800, 1000 + I, " + std::to_string(p) + ", 'Lek ' || I || '/" +
                std::to_string(p) + "', 1, 'tabl.', '2 razy dziennie', '08;20', DATEADD(I * 12 HOUR TO TIMESTAMP "
                "'2026-03-01 08:00') FROM " + Numbers(kZlecenia) + " WHERE I < " + std::to_string(kZlecenia));
        // The laboratory results of the stay.
        sql("INSERT INTO PROCEDURY (KLUCZ, SYMBOL, NAZWA, MKPM, TYP, ZESTAW) VALUES (601, 'GLU', 'Glukoza', 'C55', "
            "'L', 'GLU')");
        // Values run from 90 to 119 and start over: result 10 031 has I = 31 and so GLU=91. The
        // parentheses make the sum come before the joining of the text.
        sql("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA, TYP, RODZAJ, PROCEDURA, OSOBA, DANE) "
            "SELECT 10000 + I, 1, 800, 1, 42, DATEADD(I * 2 HOUR TO TIMESTAMP '2026-03-01 07:00'), 'B', 'B', 601, "
            "100, '[MEMDANE]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'GLU=' || (90 + MOD(I, 30)) FROM " +
            Numbers(kWyniki) + " WHERE I < " + std::to_string(kWyniki));
        // The sessions read through transactions of their own and would not see uncommitted rows.
        t.Commit();
        // As a working database has them after the updater's maintenance.
        qel::RecomputeIndexStatistics(made->Db());
        return made;
    }();
    return *db;
}

// The ward's session on the discharged stay, as the hospital program opens it.
struct Sesja {
    // The visit context gets the addresses of these two lists, so they are declared ahead of
    // szpital and outlive it.
    qel::TQelParamList params, variables;
    std::unique_ptr<qel::TdmSystem> system;
    std::unique_ptr<qel::TobjSzpitala> szpital;
    std::shared_ptr<qel::FormEnvironment> previous;
    Sesja()
    {
        // Qt needs its application object before the first widget, and the printout form is
        // created only after a session exists.
        App();
        // The environment is set for the whole process; the old one is kept so that the destructor
        // can put it back for the next session.
        previous = qel::SetFormEnvironment(std::make_shared<qel::bench::SysdbaEnvironment>());
        system = std::make_unique<qel::TdmSystem>(Database().Db(), [] { return nullptr; });
        qel::SetDmSystem(system.get());
        qel::KontekstWizyty k;
        k.Params = &params;
        k.Variables = &variables;
        k.GrupaUzytkownika = "L";
        szpital = std::make_unique<qel::TobjSzpitala>(*system, k);
        szpital->TypInstalacji = "S";
        szpital->SetState("ODDZIAL");
        szpital->SetZaklad(kOddzial);
        szpital->FieldByName("OddzialSzpitala").SetAsInteger(kOddzial);
        // The state and the ward are set before the stay is opened. The numbers are those of the
        // rows above: patient 1, stay 800, ward 42, visit 1.
        szpital->OtwarciePobytuOddzialu(1, 800, kOddzial, 1, false);
    }
    // Takes down in reverse what the constructor set up: szpital was built on system and goes
    // before it, and the global pointer is cleared before the system it points to is destroyed.
    ~Sesja()
    {
        szpital->ZamknijWszystko();
        szpital.reset();
        qel::SetDmSystem(nullptr);
        system.reset();
        qel::SetFormEnvironment(previous);
    }
};

void BM_HistoriaOddzialuXML(benchmark::State& state)
{
    Sesja s;
    std::size_t dlugosc = 0;
    // Keeping the length lets the check below tell an empty record from a fast one; it holds the
    // last run's value.
    for (auto _ : state)
        dlugosc = s.szpital->UtworzXMLOddzialu(nullptr).size();
    if (dlugosc == 0)
        state.SkipWithError("no ward record");
}
BENCHMARK(BM_HistoriaOddzialuXML)->Unit(benchmark::kMillisecond)->Iterations(5);
QEL_BENCH_GOAL(BM_HistoriaOddzialuXML, 300);

// One report of the printout prepared and exported to PDF.
void DrukDoPdf(benchmark::State& state, const char* kod)
{
    // The session is opened outside the timed loop. The inner block ends the form's use before the
    // session closes, as the form works on the session's szpital.
    Sesja s;
    {
        qel::FormRef<qel::TprnSzpitalnaHistoriaChoroby> form = new qel::TprnSzpitalnaHistoriaChoroby();
        qel::FormOptions options;
        options.paramObject = s.szpital.get();
        // The arguments go by position; the second and third repeat the key and the name of ward
        // 42 as stored in ZAKLADY.
        options.args = {qel::Arg(std::string()), qel::Arg(static_cast<int>(kOddzial)),
                        qel::Arg(std::string("Oddział wewnętrzny")), qel::Arg(0), qel::Arg(0)};
        qel::ExecuteForm(form, options);
        // The report is chosen once, before the loop, so the choice is not part of the measured
        // time.
        if (!form->SelectReport(kod)) {
            state.SkipWithError("no such report");
            return;
        }
        // The directory is removed with its content at the end of the block; until then each run
        // exports to the same path.
        QTemporaryDir dir;
        const std::string pdf = dir.filePath("wydruk.pdf").toStdString();
        int strony = 0;
        for (auto _ : state) {
            // Preparing and exporting are timed together. The report is only a reference, used up
            // before the next pass runs RunReport again.
            const qel::TQelPreparedReport& report = form->RunReport();
            report.ExportPdf(pdf);
            strony = report.PageCount();
        }
        if (strony == 0)
            state.SkipWithError("nothing printed");
        // The form is closed first and then deleted by hand, while the session behind it is still
        // open.
        qel::TqelForm::CloseExternally(form.data());
        delete form.data();
    }
}

void BM_KartaWypisuDoPdf(benchmark::State& state) { DrukDoPdf(state, "KIS"); }
BENCHMARK(BM_KartaWypisuDoPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_KartaWypisuDoPdf, 2000);

void BM_KartaStatystycznaDoPdf(benchmark::State& state) { DrukDoPdf(state, "MZS"); }
BENCHMARK(BM_KartaStatystycznaDoPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
QEL_BENCH_GOAL(BM_KartaStatystycznaDoPdf, 2000);

} // namespace

QEL_BENCH_MAIN()
