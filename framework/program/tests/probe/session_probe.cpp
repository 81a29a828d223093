// A program of the suite logged in on a database and holding a lock, as an
// office with a visit open does, until it is ended: what the session tests
// send SIGTERM or SIGKILL to. It prints "ready <connection>" once its
// session and its lock are in the database.
//   session_probe <system.ini> <login> <password>
#include "QelLogin.h"
#include "QelProgram.h"
#include "QelSessions.h"
#include "QelTermination.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

int main(int argc, char** argv)
{
    qel::InstallTerminationHandler();
    if (argc != 4)
        return 2;
    std::ifstream in(argv[1]);
    std::stringstream ini;
    ini << in.rdbuf();
    qel::TQelProgram program("DOZODOR", "Dozodor", 17.02, 17.02);
    program.SetIniText(ini.str());
    try {
        qel::LoginRequest request;
        request.profile = "Testowa";
        request.login = argv[2];
        request.password = argv[3];
        qel::Login(program, request, {});
        if (!qel::ResourceAssign(program, {"PACJENT.1*=1"}))
            return 3;
    } catch (const std::exception& e) {
        std::cout << "error " << e.what() << std::endl;
        return 4;
    }
    std::cout << "ready " << program.ConnectionId() << std::endl;
    // The program's loop: its work until it is told to end.
    while (!qel::TerminationRequested())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // As the programs' windows do when their loop ends: the session logs out.
    qel::Logout(program);
    return qel::TerminationExitCode();
}
