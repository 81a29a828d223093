#pragma once
// The widget application the report tests paint and show windows in,
// made once on first use (offscreen unless a platform is chosen), and the
// report environment and user answers most of them install.
#include "QelReportForm.h"
#include "QelUserInteraction.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qel::test {

inline QApplication& ReportTestApp()
{
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Stored definitions only (none unless added), a fixed firm and user.
class PlainReportEnvironment : public ReportEnvironment {
public:
    std::vector<StoredReportDefinition> definitions;
    std::string programName = "Przychodnia";

    std::vector<StoredReportDefinition> LoadDefinitions(const std::string& type) override
    {
        std::vector<StoredReportDefinition> out;
        for (const auto& d : definitions)
            if (d.Type == type) out.push_back(d);
        return out;
    }
    void SaveDefinition(StoredReportDefinition&) override {}
    std::vector<std::pair<std::string, Variant>> OwnerFirm() override { return {{"NAZWA", Variant("Przychodnia")}}; }
    std::string Logo() override { return {}; }
    std::vector<ReportPicture> Pictures() override { return {}; }
    std::string ProgramName() override { return programName; }
    std::string UserName() override { return "Jan Kowalski"; }
};

// Installs `Env` as the report environment and scripted answers for each
// test, restoring the previous ones afterwards.
template <class Env>
class ReportEnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReportTestApp();
        env = std::make_shared<Env>();
        previousEnv = SetReportEnvironment(env);
        interaction = std::make_shared<ScriptedInteraction>();
        previousInteraction = SetUserInteraction(interaction);
    }
    void TearDown() override
    {
        SetReportEnvironment(previousEnv);
        SetUserInteraction(previousInteraction);
    }

    std::shared_ptr<Env> env;
    std::shared_ptr<ReportEnvironment> previousEnv;
    std::shared_ptr<ScriptedInteraction> interaction;
    std::shared_ptr<UserInteraction> previousInteraction;
};

} // namespace qel::test
