// A form on the accounting documents template moving through the documents
// of a register as a clerk does with its look-up: 200 cash reports of the
// demonstration's cash register, each with two posting lines; for each the
// look-up's row handed to the form, the document reserved for this
// workstation alone, opened with its lines, and the form states computed.
// Printed: milliseconds per document.
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "QelControlsProgram.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelLogin.h"
#include "QelOpenData.h"
#include "QelProgram.h"
#include "QelProgramSession.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dDokumentyKsiegowe.h"
#include "dSystem.h"
#include "support/DokumentyKsiegoweTestowe.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Sets both how many documents are inserted and how many the check after the loop expects.
constexpr int kDokumenty = 200;

// The demonstration with its administrator logged in, and 200 cash reports
// of its cash register in one month.
struct Sesja {
    // Prepares the whole program without its main window. The steps build on each other: the
    // database copy, the modules, the login, and then the form environment and control sources
    // that depend on the session.
    Sesja()
    {
        folder = qel::test::PrivateTempDir() + "/bench-accounting-form";
        // Remains of an earlier run are removed first; a folder that does not exist is no error.
        std::filesystem::remove_all(folder);
        const std::string haslo = qel::GenerateDemoPassword();
        const std::string blad = qel::test::MakeDemoCopy(folder, haslo);
        if (!blad.empty())
            throw qel::Error(blad);
        // Questions get a scripted answer, so that no dialog can stop the run.
        qel::SetUserInteraction(std::make_shared<qel::ScriptedInteraction>(std::vector<bool>{}, true));
        program = std::make_unique<qel::TQelProgram>("DOZODOR", "Dozodor", 17.99, 17.0);
        program->LoadIniFile(folder + "/system.ini");
        dataBase = std::make_unique<qel::TdmDataBase>();
        system = std::make_unique<qel::TdmSystem>(*dataBase);
        qel::SetDmSystem(system.get());
        session = std::make_shared<qel::ProgramSession>(*program);
        session->Login(qel::kDemoProfile, qel::kDemoAdminLogin, haslo, {});
        qel::SetFormEnvironment(session->Forms());
        sources = std::make_unique<qel::ProgramControlSources>(*program);
        qel::Transaction tr(*program->Database());
        // The cash document with the lowest key serves as the model. Its register, year and month
        // are taken over, so the new documents land in a period and a register that the
        // demonstration really has.
        const qel::Variant kr =
            qel::QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM DOKUMENTYKSIEGOWE WHERE TYP = 'K' ORDER BY KLUCZ");
        rok = static_cast<int>(qel::QueryValue(tr, "SELECT ROK FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {kr}).AsInteger());
        miesiac = static_cast<int>(
            qel::QueryValue(tr, "SELECT MIESIAC FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {kr}).AsInteger());
        rejestr = qel::QueryValue(tr, "SELECT DEFINICJA FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {kr}).AsInteger();
        // The first day of the month is used for all five dates of each header, which keeps them
        // inside the register's month.
        const qel::Variant dzien = qel::Variant::FromDateTime(qel::EncodeDate(rok, miesiac, 1));
        // Both statements are created once and run again with new parameters for every row.
        qel::Statement naglowek(tr, "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, TYP, TYP_DOKUM, "
                                    "NR_DOKUM, PODMIOT_FINANSOWY, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, "
                                    "DATA_PLAT, WINIEN, MA, WPLATY, WYPLATY, WPLATY_VAT, WYPLATY_VAT) VALUES (?, ?, ?, "
                                    "?, 'K', 'KR', ?, 0, ?, ?, ?, ?, ?, 10, 10, 0, 0, 0, 0)");
        qel::Statement linia(tr, "INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT, LP, ROK, MIESIAC, LPDEFINICJI, "
                                 "KLUCZE, TYPDOTYCZY, DOTYCZY, SYMBOL, OPISPK, WLT_KRAJ, WINIEN, MA, DEFINICJA) VALUES "
                                 "(?, ?, ?, ?, ?, 0, '', '', 0, 'KR', 'Wpłata', '', ?, ?, ?)");
        for (int i = 0; i < kDokumenty; ++i) {
            // Keys from 800000 up mark the benchmark's own documents; the loop over the look-up
            // recognises them by this bound, so the two values must stay equal.
            const int klucz = 800000 + i;
            const std::string n = std::to_string(1000 + i);
            // The number is padded on the left to 15 characters: "1000" gets 11 blanks. Numbers of
            // equal width sort as text in numeric order.
            naglowek.SetParams({qel::Variant(klucz), qel::Variant(rejestr), qel::Variant(rok), qel::Variant(miesiac),
                                qel::Variant(std::string(15 - n.size(), ' ') + n), dzien, dzien, dzien, dzien, dzien});
            naglowek.Execute();
            for (int lp = 1; lp <= 2; ++lp) {
                linia.SetParams({qel::Variant(2 * klucz + lp), qel::Variant(klucz), qel::Variant(lp), qel::Variant(rok),
                                 qel::Variant(miesiac), qel::Variant(lp == 1 ? 10.0 : 0.0),
                                 qel::Variant(lp == 1 ? 0.0 : 10.0), qel::Variant(rejestr)});
                linia.Execute();
            }
        }
        // One commit for all 200 documents, needed before the form reads them through its own
        // transactions.
        tr.Commit();
    }
    // Destroyed from the bottom up: the control sources and the session go before the modules, and
    // the program they refer to goes after them.
    std::string folder;
    std::unique_ptr<qel::TQelProgram> program;
    std::unique_ptr<qel::TdmDataBase> dataBase;
    std::unique_ptr<qel::TdmSystem> system;
    std::shared_ptr<qel::ProgramSession> session;
    std::unique_ptr<qel::ProgramControlSources> sources;
    int rok = 0, miesiac = 0;
    std::int64_t rejestr = 0;
};

void BM_AccountingFormDocuments(benchmark::State& state)
{
    qel::bench::OffscreenApp("bench_accounting_form");
    // Static, so the costly preparation happens once, outside the clock, and the session outlasts
    // the form opened below.
    static Sesja s;
    qel::FormRef<qel::test::TfrmDokumentyKsiegoweTestowy> forma = new qel::test::TfrmDokumentyKsiegoweTestowy();
    qel::FormOptions o;
    // The register, year and month must be those the documents were inserted with; the same three
    // values fill the look-up's filter.
    o.args = {0, 0, 0, static_cast<int>(s.rejestr), false, s.rok, s.miesiac};
    o.floating = true;
    qel::ExecuteForm(forma, o);
    // The look-up's list of the register's month.
    qel::TdmDokumentyKsiegowe& modul = *forma->dmDokumentyKsiegowe();
    qel::TQelOpenDataObject filtr;
    filtr.FieldByName("WykazDokumentowKsiegowychRok").SetAsInteger(s.rok);
    filtr.FieldByName("WykazDokumentowKsiegowychMiesiac").SetAsInteger(s.miesiac);
    filtr.FieldByName("WykazDokumentowKsiegowychDefinicja").SetAsInteger(s.rejestr);
    filtr.FieldByName("WykazDokumentowUwzgledniajMiesiacBO").SetAsBoolean(true);
    modul.WykazDokumentowOtworz(filtr);
    qel::TQelClientDataSet& wykaz = modul.WykazDokumentow;
    int otwarte = 0, linie = 0;
    // The clock starts after the form is shown and the list is loaded, so only the moves between
    // documents are measured.
    const auto poczatek = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (wykaz.First(); !wykaz.Eof(); wykaz.Next()) {
            // The demonstration's own documents of that month are in the list too. They are passed
            // over, and neither opened nor counted.
            if (qel::FieldInt(wykaz, "KLUCZ") < 800000)
                continue;
            // The form receives the list itself and takes the row on which its cursor stands, so
            // the cursor must not move during the call.
            forma->ZmianaDokumentu(wykaz);
            forma->UpdateFormState();
            ++otwarte;
            // Counting the lines of each opened document shows that they were really loaded: 200
            // documents must give 400.
            linie += modul.PozDokumentowKsiegowych.RecordCount();
        }
    }
    // The lower bound of 1 avoids a division by zero when no document was opened; the check below
    // then reports the failure.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - poczatek).count() /
                      std::max(1, otwarte);
    // Besides the counts, the form must not end up read-only, which would mean the last document
    // was opened for viewing and not for work.
    if (otwarte != kDokumenty * static_cast<int>(state.iterations()) || linie != 2 * otwarte ||
        forma->TylkoDoOdczytu())
        state.SkipWithError(("opened " + std::to_string(otwarte) + " documents with " + std::to_string(linie) +
                             " lines")
                                .c_str());
    state.counters["documents"] = otwarte;
    state.counters["ms_per_document"] = ms;
    std::printf("ms per document: %.3f (goal: under 100)\n", ms);
    // The form is released here, while the session and the application it uses still exist.
    qel::ReleaseFormWidget(forma.data());
}
BENCHMARK(BM_AccountingFormDocuments)->Unit(benchmark::kMillisecond)->Iterations(1);
// 200 documents at under 100 ms each.
QEL_BENCH_GOAL(BM_AccountingFormDocuments, 20000);

} // namespace

QEL_BENCH_MAIN()
