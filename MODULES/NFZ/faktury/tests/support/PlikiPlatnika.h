#pragma once
// What the tests of the payer's files share: a file's bytes and the
// server's time in "czas-gen" made fixed once its form is checked.
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace qel::test {

inline std::string Plik(const std::string& sciezka)
{
    std::ifstream in(sciezka, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first "czas-gen" of the form yyyy-mm-ddThh:mm:ss replaced by `staly`;
// a text without one is marked so that no comparison passes.
inline std::string StalyCzasGen(std::string tekst, const std::string& staly)
{
    static const std::regex czas("czas-gen=\"[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\"");
    std::smatch m;
    if (!std::regex_search(tekst, m, czas))
        return "(no czas-gen) " + tekst;
    return tekst.replace(static_cast<std::size_t>(m.position(0)), static_cast<std::size_t>(m.length(0)),
                         "czas-gen=\"" + staly + "\"");
}

} // namespace qel::test
