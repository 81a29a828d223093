// The office's medical-history printout of a patient with 500 visits (two
// diagnoses, three orders, two prescriptions and a top-down bitmap picture
// each, the interview, the examination and a rich-text result)
// prepared and exported to PDF through the printout form. Printed: the
// milliseconds per visit prepared and the pages per second of the PDF.
#include "BenchReporter.h"
#include "BenchOkna.h"
#include "BenchNumbers.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelContentKinds.h"
#include "QelReportForm.h"
#include "dSystem.h"
#include "dPacjenci.h"
#include "oVovarevared.h"
#include "dWydrukHistorii.h"
#include "prnHistoriaChoroby.h"
#include "support/QelTempDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using qel::bench::Numbers;

// Drives the printout form from selecting the report to a written PDF and times preparation and
// export apart. Database() holds the patient's records and Documents() the picture they refer to;
// each is filled once, before the timed loop. The benchmark installs process-wide settings, namely
// the form and report environments, the documents folder and the data module, and undoes them
// after the form is gone. Each iteration leaves its measurements in Results(), from which main
// prints the summary.
constexpr std::int64_t kVisits = 500;
constexpr std::int64_t kPatient = 1;
constexpr std::int64_t kUnit = 1;

QApplication& App() { return qel::bench::OffscreenApp("bench_history_printout"); }

using Environment = qel::bench::SysdbaEnvironment;

// The owner firm the printout heads with; no stored layouts, no pictures.
class Reports : public qel::ReportEnvironment {
public:
    std::vector<qel::StoredReportDefinition> LoadDefinitions(const std::string&) override { return {}; }
    // Drops the definition, so a run leaves no stored layout for LoadDefinitions to return.
    void SaveDefinition(qel::StoredReportDefinition&) override {}
    std::vector<std::pair<std::string, qel::Variant>> OwnerFirm() override
    {
        return {{"NAZWA", qel::Variant(std::string("Przychodnia"))}};
    }
    std::string Logo() override { return {}; }
    std::vector<qel::ReportPicture> Pictures() override { return {}; }
    std::string ProgramName() override { return "Dozodor"; }
    std::string UserName() override { return "Jan Lekarz"; }
};

// The stay key drives the whole fill: there is one visit per stay, and the later inserts select
// from POBYTY, so their keys and dates come from the stay.
qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (1, 'Gabinet', 'P')");
        qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (101, 'Lekarz', 'Jan')");
        qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC) VALUES (1, 'Kowalska', 'Anna', "
                           "'80010112345', 'K')");
        // Subtracting the key makes the lowest key the newest stay: stay 1 is on 2024-11-30 and
        // stay 500 on 2023-07-20.
        qel::ExecuteSql(t, "INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD) SELECT I, 1, "
                           "'A', DATEADD(-I DAY TO TIMESTAMP '2024-12-01 09:00'), 2024, 1 FROM " +
                               Numbers(kVisits) + " WHERE I BETWEEN 1 AND ?",
                        {qel::Variant(kVisits)});
        // J06 and I10 are the two diagnoses. DANE holds the texts as named sections, and the
        // results section is RTF, so the report has formatted text to lay out as well as plain.
        qel::ExecuteSql(
            t,
            "INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PRZ_OSOBA, "
            "CHOROBAZAS1, CHOROBAWSP1, DANE) SELECT P.KLUCZ, P.KLUCZ, 1, 1, 1, 2024, P.KLUCZ, P.ZGL_DATA, 101, 'J06', "
            "'I10', ? FROM POBYTY P",
            {qel::Variant(std::string("[Inne.WywiadLekarski]\r\nKaszel od tygodnia, gorączka do 38 st.\r\n"
                                      "[Inne.BadanieLekarskie]\r\nOsłuchowo szmer pęcherzykowy prawidłowy\r\n"
                                      "[Inne.WynikiBadan]\r\n{\\rtf1\\ansi\\ansicpg1250 RTG: \\b bez zmian\\b0 , "
                                      "morfologia w normie\\par CRP \\i 4 mg/l\\i0\\par}\r\n"
                                      "[Inne.Zalecenia]\r\nKontrola za tydzień\r\n"))});
        // Three orders and two prescriptions of each visit.
        int typ = 0;
        // Multiplying the stay key by ten leaves room for the order number: stay 12 gets orders
        // 121, 122 and 123, of types B, G and S.
        for (const char* t3 : {"B", "G", "S"}) {
            qel::ExecuteSql(t,
                            "INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, STAN, DATA, NA_KIEDY, "
                            "WYK_ZAKLAD, UWAGI) SELECT P.KLUCZ * 10 + ?, 1, P.KLUCZ, 1, 1, ?, 'D', P.ZGL_DATA, "
                            "P.ZGL_DATA, 1, 'Kontrola po badaniu' FROM POBYTY P",
                            {qel::Variant(++typ), qel::Variant(t3)});
        }
        // Header and item compute the same key, so the item's RECEPTA points at its header: for
        // stay 12 these are 121 and 122. The orders use the same numbers, but in another table.
        for (int r = 1; r <= 2; ++r) {
            qel::ExecuteSql(t,
                            "INSERT INTO NAGLOWEKRECEPTY (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, LEKARZ, LP, "
                            "DATAWYSTAWIENIA) SELECT P.KLUCZ * 10 + ?, 1, P.KLUCZ, 1, 1, 101, ?, P.ZGL_DATA FROM POBYTY P",
                            {qel::Variant(r), qel::Variant(r)});
            qel::ExecuteSql(t,
                            "INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT, ILOSC, DAWKOWANIE) SELECT P.KLUCZ * 10 + ?, 1, "
                            "P.KLUCZ, 1, '2 x dziennie' FROM POBYTY P",
                            {qel::Variant(r)});
        }
        // A picture of each visit in the patient's medical folder.
        qel::ExecuteSql(t, "INSERT INTO TECZKI_DOKUMENTOW (KLUCZ, DOTYCZY, TYPDOTYCZY, TYP, DATA, OPIS) VALUES (1, 1, "
                           "'C', 'M', TIMESTAMP '2024-01-01 00:00', 'Dokumentacja')");
        // There are 500 folder entries, one per stay through KLUCZ_OBCY, and all name document 1.
        // A single stored bitmap in Documents() therefore serves every visit, and its key there
        // must stay 1.
        qel::ExecuteSql(t, "INSERT INTO DOKUMENTY_TECZKI (KLUCZ, TECZKA, ZAWARTOSC, OPIS, DATA, KLUCZ_DOKUMENTU, "
                           "KLUCZ_OBCY, ZAKLAD) SELECT P.KLUCZ, 1, 'B', 'Zdjęcie zmiany', P.ZGL_DATA, 1, P.KLUCZ, 1 "
                           "FROM POBYTY P");
        t.Commit();
        return made;
    }();
    return *db;
}

// A 64 x 48 24-bit bitmap stored top-down, as scanners write them.
std::string Obraz()
{
    // BMP rows are padded to a multiple of four bytes. Here 64 pixels of 24 bits take 192 bytes,
    // which needs no padding.
    const int w = 64, h = 48, row = ((w * 24 + 31) / 32) * 4;
    std::string d(54 + static_cast<std::size_t>(row * h), '\x40');
    // Writes the value low byte first, as the BMP format requires, whatever the byte order of the
    // machine.
    auto put = [&d](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            d[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    d[0] = 'B';
    d[1] = 'M';
    put(2, static_cast<std::uint32_t>(d.size()));
    put(6, 0);
    // The pixels start after the 14-byte file header and the 40-byte info header.
    put(10, 54);
    put(14, 40);
    put(18, w);
    // A negative height marks the rows as stored from the top down; -48 is written as 0xFFFFFFD0.
    put(22, static_cast<std::uint32_t>(-h));
    // Two 16-bit fields in one write: the plane count 1 in the low half and 24 bits per pixel in
    // the high half, giving the bytes 01 00 18 00.
    put(26, 1 | (24 << 16));
    // Compression, image size, resolution and palette counts must be zeroed, because the buffer
    // was filled with 0x40. Zero compression means plain pixels, for which a zero image size is
    // allowed.
    for (std::size_t i = 30; i < 54; ++i)
        d[i] = 0;
    return d;
}

// A separate database with the documents schema. The picture is bound as a blob parameter because
// it is binary data with zero bytes in it.
qel::test::TempDatabase& Documents()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Documents;
        auto made = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(made->Db());
        qel::ExecuteSql(t, "INSERT INTO DOKUMENTY_TECZKI (KLUCZ, LP, ZAWARTOSC, OPIS, DANE) VALUES (1, 1, 'B', "
                           "'zdjecie.bmp', ?)",
                        {qel::Variant::FromBlob(Obraz())});
        t.Commit();
        return made;
    }();
    return *db;
}

struct Figures {
    double prepareMs = 0;
    double pdfSeconds = 0;
    int pages = 0;
    int visits = 0;
    int pictures = 0;   // of the last visit
};
// Lives outside the benchmark so that main can read it after the run. Each iteration overwrites
// it, so the last one is reported.
Figures& Results()
{
    static Figures f;
    return f;
}

void BM_HistoriaChorobyDoPdf(benchmark::State& state)
{
    App();
    qel::test::TempDatabase& db = Database();
    auto previous = qel::SetFormEnvironment(std::make_shared<Environment>());
    auto previousReports = qel::SetReportEnvironment(std::make_shared<Reports>());
    std::unique_ptr<qel::Transaction> work;
    qel::test::TempDatabase& docs = Documents();
    // The system gets both databases, each with its own transaction callback. Both callbacks
    // return null here, as work is never filled.
    qel::TdmSystem system(db.Db(), [&] { return work.get(); }, &docs.Db(), [] { return nullptr; });
    QTemporaryDir robocze;
    qel::SetDocumentsWorkingFolder(robocze.path().toStdString());
    qel::SetDmSystem(&system);
    {
        qel::KontekstWizyty k;
        k.GrupaUzytkownika = "L";
        qel::TobjPrzychodni office(system, k);
        office.SetZaklad(kUnit);
        office.FieldByName("Dozodor").SetAsInteger(kUnit);
        office.FieldByName("NazwaDozodoru").SetAsString("Gabinet");
        office.dmPacjenci().SetKluczPacjenta(kPatient);
        office.SetPacjent(kPatient);
        qel::FormRef<qel::TprnHistoriaChoroby> form = new qel::TprnHistoriaChoroby();
        qel::FormOptions options;
        options.paramObject = &office;
        options.args = {qel::Arg("HCH"), qel::Arg(static_cast<int>(kUnit)), qel::Arg("Gabinet")};
        qel::ExecuteForm(form, options);
        form->SelectReport("HCH");
        // The range is chosen by its position in the combo box, so reordering the items would
        // change what is measured.
        form->cbZakres->setCurrentIndex(2);
        QTemporaryDir dir;
        const std::string pdf = dir.filePath("historia.pdf").toStdString();
        for (auto _ : state) {
            // The counter keeps growing from run to run, so the visits of one run are the
            // difference of two readings.
            const int before = form->Dane().LiczbaPrzygotowan();
            const auto start = std::chrono::steady_clock::now();
            const qel::TQelPreparedReport& report = form->RunReport();
            const auto prepared = std::chrono::steady_clock::now();
            const int visits = form->Dane().LiczbaPrzygotowan() - before;
            // The report is a reference obtained from the form, so it is used up before the form
            // is deleted. Each iteration writes to the same path.
            report.ExportPdf(pdf);
            const auto done = std::chrono::steady_clock::now();
            Figures& f = Results();
            f.prepareMs = std::chrono::duration<double, std::milli>(prepared - start).count();
            f.pdfSeconds = std::chrono::duration<double>(done - prepared).count();
            f.pages = report.PageCount();
            f.visits = visits;
            f.pictures = form->Dane().Zalaczniki.RecordCount();
        }
        qel::TqelForm::CloseExternally(form.data());
        delete form.data();
    }
    qel::SetDmSystem(nullptr);
    qel::SetDocumentsWorkingFolder("");
    qel::SetReportEnvironment(previousReports);
    qel::SetFormEnvironment(previous);
}

} // namespace

BENCHMARK(BM_HistoriaChorobyDoPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
// 500 pages of a whole history: printed rarely, waited for once.
QEL_BENCH_GOAL(BM_HistoriaChorobyDoPdf, 15000);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    qel::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Preparation time is divided by visits and pages by export seconds, so the line is printed
    // only when both divisors are above zero.
    const Figures& f = Results();
    if (f.visits > 0 && f.pdfSeconds > 0)
        std::printf("history of %d visits (%d picture(s) on the last): %.2f ms per visit prepared (with the layout "
                    "pages); %d pages, %.1f pages per second to PDF\n",
                    f.visits, f.pictures, f.prepareMs / f.visits, f.pages, f.pages / f.pdfSeconds);
    reporter.PrintFigures();
    benchmark::Shutdown();
    return 0;
}
