#pragma once
// Runs a check written in Python by Debian's interpreter (where
// python3-jsonschema is installed) on a schema file and a data text: the
// script and the data go to a private temporary folder, removed afterwards;
// the script is called with the schema's path and the data file's path.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace qel::test {

struct WynikSkryptu {
    int status = -1;          // the interpreter's exit status; -1 when it could not start
    std::string wyjscie;      // what it printed, errors included
};

inline std::string InterpreterPython()
{
    return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

inline WynikSkryptu UruchomSkryptPython(const std::string& skrypt, const std::string& schemat,
                                        const std::string& dane)
{
    namespace fs = std::filesystem;
    const fs::path katalog = fs::temp_directory_path() /
                             ("check-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(katalog);
    const fs::path plikSkryptu = katalog / "check.py";
    const fs::path plikDanych = katalog / "data.json";
    std::ofstream(plikSkryptu) << skrypt;
    std::ofstream(plikDanych) << dane;
    const std::string polecenie = InterpreterPython() + " '" + plikSkryptu.string() + "' '" + schemat + "' '" +
                                  plikDanych.string() + "' 2>&1";
    WynikSkryptu w;
    if (FILE* p = ::popen(polecenie.c_str(), "r")) {
        char bufor[4096];
        std::size_t n = 0;
        while ((n = std::fread(bufor, 1, sizeof bufor, p)) > 0)
            w.wyjscie.append(bufor, n);
        w.status = ::pclose(p);
    }
    std::error_code ec;
    fs::remove_all(katalog, ec);
    return w;
}

} // namespace qel::test
