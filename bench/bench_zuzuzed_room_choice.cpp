// The procedures program's login and room choice on the demonstration
// database grown to 200 rooms of groups "D" and "Z" and 20 000 rights rows
// (the demo technician's right to every room, the rest other users'): the
// login with its menu of rooms, then the choice of a room that docks the
// room's forms. Prints the milliseconds of each (the median of the rounds);
// the goal is under 500 ms each.
#include "BenchReporter.h"
#include "QelActions.h"
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoZuzuzed.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "oVovarevared.h"
#include "prgZuzuzed.h"
#include "support/QelTempDatabase.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace qel;
namespace fs = std::filesystem;

namespace {

// Prepares a demonstration database on disk, enlarges it through Grow over a separate connection,
// and then drives the real main window through rounds of login, room choice and logout. Only the
// login and the choice are timed; the checks between them throw when a step did not do its work,
// so a fast failure cannot pass as a good figure. The exit code is 0 when both figures are
// accepted, 1 when one is not, and 2 after an exception.
constexpr int kRooms = 200;
constexpr int kRights = 20000;
constexpr int kRounds = 5;

// The sum has no use of its own. It lets one initializer make both registrations before main runs.
[[maybe_unused]] const int kGoals =
    qel::bench::RegisterGoal("zuzuzed_login", 500) + qel::bench::RegisterGoal("zuzuzed_room_choice", 500);

void Check(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// Takes a copy, because sorting must not disturb the caller's order. The list must not be empty.
// For 9, 3, 7, 5, 4 it returns v[2] = 5; an even count gives the upper of the two middle values.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F> double Ms(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    // Events that the action left in the queue, such as repaints, are handled inside the measured
    // time, so the figure covers what the user waits for.
    QApplication::processEvents();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The rooms and the rights rows, straight into the demonstration's database.
void Grow(const std::string& database)
{
    ConnectionOptions o;
    o.database = database;
    Connection c(o);
    c.Connect();
    Transaction tr(c);
    const std::int64_t technician =
        QueryValue(tr, "SELECT KLUCZ FROM OSOBY WHERE NAZWA = ?", {Variant(std::string(kDemoTechnikLogin))})
            .AsInteger();
    std::vector<std::int64_t> rooms;
    for (int i = 0; i < kRooms; ++i) {
        // The keys come from the database one at a time and are collected in rooms, so the rights
        // below do not assume that they are consecutive.
        const std::int64_t key = QueryValue(tr, "SELECT KLUCZ FROM DAJ_ZAKLAD").AsInteger();
        ExecuteSql(tr,
                   "INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA, MODULOBSLUGI, AKTYWNY, UTWORZYL, UTWORZONO) "
                   "VALUES (?, ?, ?, ?, 'T', 'T', 1, CURRENT_TIMESTAMP)",
                   {Variant(key), Variant("Pokój " + std::to_string(1000 + i)), Variant("P" + std::to_string(i)),
                    Variant(std::string(i % 2 ? "Z" : "D"))});
        rooms.push_back(key);
    }
    // One statement is kept and executed 20 000 times with new parameters, so its SQL text is
    // given only once.
    Statement insert(tr, "INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, "
                         "UTWORZYL, UTWORZONO) VALUES (?, 'O', 'F', ?, ?, ?, 'NEW', 1, CURRENT_TIMESTAMP)");
    const char* rights[] = {"WIZYTY", "PRNDOZODOR", "ZESTDOZODOR", "ZMIANYWYSYLKI", "ZMIANYROZLICZ"};
    for (int i = 0; i < kRights; ++i) {
        const std::int64_t room = rooms[static_cast<std::size_t>(i % kRooms)];
        // The first 200 rows give the technician the WIZYTY right to each room once. The others
        // belong to made-up persons with 50 rows each, numbered 100004 to 100399.
        const bool own = i < kRooms;
        const std::int64_t person = own ? technician : 100000 + i / 50;
        // The tab follows the room's group: odd rooms are in group Z and get ZUZUZED, even ones
        // are in D and get DIAGNOSTYKA. Row 450, for example, is room 50 with DIAGNOSTYKA for
        // person 100009, and its right is ZESTDOZODOR (450 / 200 = 2).
        const std::string tab = (i % kRooms) % 2 ? "ZUZUZED" : "DIAGNOSTYKA";
        insert.SetParams({Variant(person), Variant(room), Variant(tab),
                          Variant(std::string(own ? "WIZYTY" : rights[(i / kRooms) % 5]))});
        insert.Execute();
    }
    // Committed and disconnected before the program's own connection is opened, so the login sees
    // all the rows.
    tr.Commit();
    c.Disconnect();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    test::SetDefaultSchema(test::DbSchema::Main);
    try {
        // Stands in for the user's answers and collects error messages, which each round checks.
        // The previous handler is put back at the end.
        auto interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        auto previous = SetUserInteraction(interaction);
        const std::string folder = test::PrivateTempDir() + "/zuzuzed-rooms";
        const std::string password = GenerateDemoPassword();
        // The set-up takes the password from the environment. The variable is removed as soon as
        // the set-up returns; the local copy answers the login later.
        setenv(kDemoPasswordVariable, password.c_str(), 1);
        std::ostringstream out, err;
        // The callback supplies each database file by copying a prepared schema template, chosen
        // by whether the documents database is wanted.
        const int code = RunDemoSetup(folder, std::string(QEL_SOURCE_DIR) + "/programs/odnowca/sql", out, err,
                                      [](const std::string& file, const std::string&, bool documents) {
                                          fs::copy_file(test::SchemaTemplateFile(documents ? test::DbSchema::Documents
                                                                                           : test::DbSchema::Main),
                                                        file);
                                      });
        unsetenv(kDemoPasswordVariable);
        Check(code == 0, "demo set-up: " + err.str());
        Grow(folder + "/" + kDemoMainFile);
        auto window = std::make_unique<TprgZuzuzed>();
        // Showing the window must not log in by itself, or the first login would happen outside
        // the measurement.
        window->LoginOnFirstShow = false;
        window->FormCreate({folder + "/system.ini"});
        auto dataBase = std::make_unique<TdmDataBase>();
        auto system = std::make_unique<TdmSystem>(*dataBase);
        SetDmSystem(system.get());
        // Replaces the login dialog: it fills in the demonstration technician and the generated
        // password and reports that the user accepted.
        window->AskLogin = [password](const std::vector<DatabaseProfile>&, std::string& login, std::string& typed,
                                      std::string&) {
            login = kDemoTechnikLogin;
            typed = password;
            return true;
        };
        window->resize(1366, 768);
        window->show();
        std::vector<double> login, choice;
        for (int round = 0; round < kRounds; ++round) {
            login.push_back(Ms([&] { Check(window->actLogin->Execute() && window->FConnected, "login"); }));
            // Read again in each round, after that round's login, so the actions come from the
            // current menu.
            const auto rooms = window->MenuZakladow()->actions();
            Check(rooms.size() == kRooms + 2, "the menu of rooms");
            // Steps of 37 spread the choices over the menu of 202 entries: the rounds take entries
            // 0, 37, 74, 111 and 148, never the same one twice.
            choice.push_back(Ms([&] { rooms[static_cast<int>(round * 37 % rooms.size())]->trigger(); }));
            Check(window->ObiektPrzychodni()->FieldByName("Dozodor").AsInteger() > 0, "the room chosen");
            // The message is evaluated even when the check passes, and front() on an empty list is
            // undefined, hence the second test of empty().
            Check(interaction->errors.empty(), interaction->errors.empty() ? "" : interaction->errors.front());
            // Logging out is not timed, but it has to succeed so that the next round again
            // measures a login from the disconnected state.
            Check(window->actLogout->Execute() && !window->FConnected, "logout");
        }
        // Taken down in order of dependence: the window first, then the global pointer, then the
        // system module, and last the database module it was built on.
        window.reset();
        SetDmSystem(nullptr);
        system.reset();
        dataBase.reset();
        SetUserInteraction(previous);
        // Both results are stored before they are combined, since && on the calls themselves would
        // skip printing the second figure when the first is not accepted.
        const bool a = qel::bench::PrintFigure("zuzuzed_login", Median(login));
        const bool b = qel::bench::PrintFigure("zuzuzed_room_choice", Median(choice));
        return a && b ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_zuzuzed_room_choice: %s\n", e.what());
        return 2;
    }
}
