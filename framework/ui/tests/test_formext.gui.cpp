/*
 * Loads a real form module from a folder of its own and follows the calls between a window and the
 * module, then checks which module entries are refused, and last how a worker thread ends. The
 * fixture copies the test module into the folder and writes the settings text that names it. The
 * loaded modules are shared by the whole process, so each module test ends by unloading them. The
 * worker tests pump the event loop, because the finish notice is expected on the thread that runs
 * it.
 */
#include "QelFormExt.h"
#include "QelWorkerThread.h"
#include "support/QtTestApp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

using namespace qel;
namespace fs = std::filesystem;

namespace {

class FormModules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        folder = fs::temp_directory_path() / ("qel_modules_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // Access is replaced, not added to, because the loader refuses a folder that other users
        // may write to. Without this a loose umask could make the loading tests fail.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
        fs::copy_file(QEL_TEST_FORM_MODULE, folder / "Probny.so", fs::copy_options::overwrite_existing);
        fs::permissions(folder / "Probny.so", fs::perms::owner_all, fs::perm_options::replace);
    }
    void TearDown() override
    {
        // Unloading empties the process-wide list of modules, so the next test starts with none.
        UnloadFormModules();
        fs::remove_all(folder);
    }
    // The settings text is built on each call, so a test can name any module while the folder
    // stays the one the fixture made.
    TQelParamList Ini(const std::string& modules) const
    {
        return TQelParamList("[PROGRAM]\nModuly=" + modules + "\nKatalogModulow=" + folder.string() + "\n");
    }
    fs::path folder;
};

TEST_F(FormModules, ListedModuleAttachesAndExchangesCalls)
{
    EXPECT_TRUE(LoadFormModules(Ini("Probny"), "/").empty());
    ASSERT_EQ(LoadedFormModules(), std::vector<std::string>{"Probny"});
    QWidget form;
    TQelOpenDataObject input;
    input.FieldByName("Pacjent").SetAsInteger(15);
    std::vector<std::string> calls;
    // One handler serves both callbacks and records the name followed by the arguments, so the
    // order of calls across the two is checked as well.
    auto handler = [&](const std::string& name, const std::string& args) {
        calls.push_back(name + args);
        return std::string("{}");
    };
    EXPECT_TRUE(FormExtInstall("inny", &form, &input, handler, handler).empty()) << "no module takes it";
    // The module takes this form identifier and answers with the events it wants to hear. An
    // identifier that no module takes gives an empty list, as the line above checks.
    const auto events = FormExtInstall("probny", &form, &input, handler, handler);
    EXPECT_EQ(events, (std::vector<std::string>{"ZAPIS", "ODCZYT"}));
    FormExtCall(&form, "zapis", {7, std::string("tekst"), true});
    FormExtCall("INNY", "zapis", &form, {1});   // another identifier: nothing
    FormExtUnInstall(&form);
    FormExtCall(&form, "zapis", {2});           // detached: nothing
    // Three entries only: the call for another identifier and the call after detaching left no
    // trace. The input field, set as the integer 15, arrives as the text "15" in the JSON, while
    // the call's own arguments keep their types.
    EXPECT_EQ(calls, (std::vector<std::string>{"Wejscie{\"Pacjent\":\"15\"}", "Zapisano[7,\"tekst\",true]",
                                               "Odlaczono[]"}));
}

struct RefusalCase {
    const char* name;
    const char* modules;
    bool groupWritable;
    const char* reasonPart;   // "" when nothing is refused
};

class FormModuleRefusal : public FormModules, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FormModuleRefusal, OnlyListedTrustedModulesLoad)
{
    const RefusalCase& c = GetParam();
    // Adds the group's write permission to what SetUp left. This alone must be enough to refuse a
    // module that loads in the other test.
    if (c.groupWritable)
        fs::permissions(folder, fs::perms::group_write, fs::perm_options::add);
    const auto refused = LoadFormModules(Ini(c.modules), "/");
    // An empty reason marks the row where the module's file lies in the folder but is not listed.
    // It is then neither loaded nor reported as refused.
    if (!*c.reasonPart) {
        EXPECT_TRUE(refused.empty());
        EXPECT_TRUE(LoadedFormModules().empty());
        return;
    }
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("Moduł "), std::string::npos);
    EXPECT_NE(refused[0].find(c.reasonPart), std::string::npos) << refused[0];
    EXPECT_TRUE(LoadedFormModules().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormModuleRefusal,
    ::testing::Values(RefusalCase{"notListed", "", false, ""},
                      RefusalCase{"pathInName", "../Probny", false, "niedozwolona nazwa"},
                      RefusalCase{"missingFile", "Brak", false, "brak pliku"},
                      RefusalCase{"writableFolder", "Probny", true, "inni użytkownicy mogą zapisywać"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------

void WaitFor(const std::function<bool()>& done)
{
    // Processes events in slices of up to 20 ms until the condition holds or five seconds have
    // passed. It does not report a timeout, so the caller has to check the outcome itself.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(Worker, KeepsTheExceptionAndReportsOnTheUiThread)
{
    const auto uiThread = std::this_thread::get_id();
    std::thread::id finishedOn;
    WorkerThread failing([](WorkerThread&) { throw std::runtime_error("awaria w tle"); });
    // The handler is set before Start, so that even a thread which fails at once finds it in
    // place.
    failing.OnFinished = [&](WorkerThread&) { finishedOn = std::this_thread::get_id(); };
    failing.Start();
    // A default thread id belongs to no running thread, so it serves as "not finished yet".
    // Waiting has to process events, or the notice could not run on this thread.
    WaitFor([&] { return finishedOn != std::thread::id(); });
    EXPECT_TRUE(failing.Finished());
    EXPECT_TRUE(failing.Failed());
    EXPECT_EQ(failing.ErrorText(), "awaria w tle");
    EXPECT_EQ(finishedOn, uiThread);
}

TEST(Worker, StopsWhenAskedAndWhenDestroyed)
{
    // Declared outside the block so that it outlives the worker, which counts in it until it has
    // been joined.
    std::atomic<int> rounds{0};
    {
        WorkerThread polling([&](WorkerThread& self) {
            while (!self.StopRequested()) {
                ++rounds;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        polling.Start();
        // Waits until the body has really run once. Without it the thread could be asked to stop
        // before its first round, and the count checked at the end would be zero.
        while (rounds == 0)
            std::this_thread::yield();
        EXPECT_TRUE(polling.Running());
    }   // the destructor stops and joins it
    EXPECT_GT(rounds.load(), 0);
}

} // namespace
