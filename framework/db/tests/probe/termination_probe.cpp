// A program that holds a write transaction open and keeps writing into it
// until it is told to end: what the termination test sends SIGTERM to.
//   termination_probe <database file> <log file>
#include "QelFirebird.h"
#include "QelProgramLog.h"
#include "QelTermination.h"

#include <iostream>

int main(int argc, char** argv)
{
    qel::InstallTerminationHandler();
    if (argc != 3)
        return 2;
    qel::ProgramLog log(argv[2]);
    try {
        qel::ConnectionOptions options;
        options.database = argv[1];
        qel::Connection connection(options);
        connection.Connect();
        qel::Transaction work(connection);
        qel::Statement insert(work, "INSERT INTO T (ID) VALUES (?)");
        for (int i = 1;; ++i) {
            insert.SetParams({qel::Variant(i)});
            insert.Execute();
            if (i == 100)
                std::cout << "ready" << std::endl;
        }
    } catch (const std::exception& e) {
        log.LogAppend(std::string("Przerwano: ") + e.what());
    }
    log.LogAppend("Koniec programu");
    return qel::TerminationRequested() ? qel::TerminationExitCode() : 1;
}
