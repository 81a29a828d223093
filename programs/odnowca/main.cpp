// Odnowca: brings a database of the system to the current structure version.
#include <iostream>
#include <string>
#include <vector>

#include "QelSystemIni.h"
#include "UpdaterCommandLine.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return qel::RunUpdaterCommandLine(args, qel::ProgramFolder(), std::cout, std::cerr);
}
