// The office on the demonstration checks the demo patient's insurance at
// NFZ: the check installed at the office's start goes through the broker
// (here the fake broker on 127.0.0.1, named by the [BROKER_NFZ] settings)
// and its answer lands in ODPOWIEDZI_EWUS and the patient's last-check
// columns; the stand-in of an office without the check is gone.
#include "QelProgram.h"
#include "dPacjenci.h"
#include "support/DozodorWindowTest.h"
#include "support/FakeBroker.h"
#include "support/QtTestApp.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

constexpr const char* kDemoPesel = "56071412365";

class EwusNaDemo : public test::DemoOfficeTest {
protected:
    void BeforeWindow() override
    {
        fake_.AddUser("jan", "Sekret1");
        fake_.AnswerEwus(kDemoPesel, test::FakeBroker::EwusKinds().at("ubezpieczony"));
        std::ofstream ini(folder_ + "/system.ini", std::ios::app);
        ini << "\n[BROKER_NFZ]\nEwusHost=" << fake_.Base() << "\nCaFile=" << fake_.CaFile() << "\n";
    }
    test::FakeBroker fake_;
};

} // namespace

TEST_F(EwusNaDemo, TheOfficeChecksTheDemoPatientAtNfzAndStoresTheAnswer)
{
    window->PolePesel()->setFocus();
    SzukajPesel(kDemoPesel);
    const std::int64_t pacjent = obj->Pacjent();
    ASSERT_GT(pacjent, 0) << Errors();
    ASSERT_NE(obj->dmPacjenci().UprawnieniaEWUS, nullptr);
    // The installation's provider type and identifier, which the demo's
    // branch asks for and the demonstration does not carry.
    TQelProgram* program = TQelProgram::Current();
    ASSERT_NE(program, nullptr);
    program->ProgramVariables().WriteAsString("Firma", "EWUS_TYP", "SWD");
    program->ProgramVariables().WriteAsString("Firma", "EWUS_IDENT", "123456789");
    interaction->infos.clear();
    // The demo keeps the answers of the patient's earlier checks.
    const auto odpowiedzi = [&] {
        return Value("SELECT COUNT(*) FROM ODPOWIEDZI_EWUS WHERE PACJENT = ? AND TEST_CWU = '11'", {Variant(pacjent)})
            .AsInteger();
    };
    const std::int64_t wczesniej = odpowiedzi();
    obj->dmPacjenci().WeryfikacjaEWUS("jan", "Sekret1", "", false);

    EXPECT_EQ(interaction->infos, std::vector<std::string>{}) << "an insured patient's check shows nothing";
    std::vector<std::string> operations;
    for (const auto& r : fake_.Requests())
        operations.push_back(r.element + (r.schemaErrors.empty() ? "" : " (invalid)"));
    EXPECT_EQ(operations, (std::vector<std::string>{"login", "executeService", "logout"}));
    EXPECT_EQ(Trim(Value("SELECT TEST_CWU FROM PACJENCI WHERE KLUCZ = ?", {Variant(pacjent)}).AsString()), "11");
    EXPECT_EQ(Trim(Value("SELECT UPR_REC FROM PACJENCI WHERE KLUCZ = ?", {Variant(pacjent)}).AsString()), "DN");
    EXPECT_EQ(odpowiedzi(), wczesniej + 1);
    const std::string dane =
        Value("SELECT FIRST 1 DANE FROM ODPOWIEDZI_EWUS WHERE PACJENT = ? ORDER BY DATA_CWU DESC", {Variant(pacjent)})
            .AsString();
    EXPECT_NE(dane.find("status_cwu_odp"), std::string::npos);
    EXPECT_NE(dane.find(kDemoPesel), std::string::npos);

    // A patient not insured: the message names him and the status.
    fake_.AnswerEwus(kDemoPesel, test::FakeBroker::EwusKinds().at("nieubezpieczony"));
    obj->dmPacjenci().WeryfikacjaEWUS("jan", "Sekret1", "", false);
    EXPECT_EQ(interaction->infos, (std::vector<std::string>{"NOWAK ANNA\nbrak ubezpieczenia"}));
    EXPECT_EQ(Trim(Value("SELECT TEST_CWU FROM PACJENCI WHERE KLUCZ = ?", {Variant(pacjent)}).AsString()), "10");
}
