// A second program on a database file: attaches with the embedded engine,
// reads one value, says so and holds the attachment until its input closes.
//   attach_probe <database file>
// Prints "ready <value>" when attached, "error <code list>|<message>" when not.
#include "QelFirebird.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    try {
        qel::ConnectionOptions options;
        options.database = argv[1];
        qel::Connection connection(options);
        connection.Connect();
        std::string value;
        {
            qel::Transaction read(connection, {qel::TransactionMode::ReadOnly});
            value = qel::QueryValue(read, "SELECT COUNT(*) FROM RDB$RELATIONS").AsString();
            read.Commit();
        }
        std::cout << "ready " << value << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        connection.Disconnect();
        return 0;
    } catch (const qel::DatabaseError& e) {
        std::cout << "error";
        for (std::intptr_t code : e.GdsCodes())
            std::cout << " " << code;
        std::cout << "|" << e.what() << std::endl;
    } catch (const std::exception& e) {
        std::cout << "error|" << e.what() << std::endl;
    }
    return 1;
}
