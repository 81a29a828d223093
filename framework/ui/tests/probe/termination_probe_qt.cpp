// A window program that writes into an open transaction from its event loop
// until it is told to end: what the program-termination test signals.
//   termination_probe_qt <database file>
#include "QelFirebird.h"
#include "QelProg.h"
#include "QelTermination.h"

#include <QApplication>
#include <QTimer>

#include <iostream>

int main(int argc, char** argv)
{
    qel::InstallProgramTermination();
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    qel::ConnectionOptions options;
    options.database = argv[1];
    qel::Connection connection(options);
    connection.Connect();
    auto work = std::make_unique<qel::Transaction>(connection);
    qel::Statement insert(*work, "INSERT INTO T (ID) VALUES (?)");
    int i = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        try {
            insert.SetParams({qel::Variant(++i)});
            insert.Execute();
        } catch (const std::exception&) {
            // Refused once the program is being ended.
        }
        if (i == 20)
            std::cout << "ready" << std::endl;
    });
    timer.start(1);
    const int result = app.exec();
    return qel::TerminationRequested() ? qel::TerminationExitCode() : result;
}
