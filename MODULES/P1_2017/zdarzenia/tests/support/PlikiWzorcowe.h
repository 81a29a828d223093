#pragma once
// The golden files of the EDM tests (tests/data) and the text an action
// raises. QEL_P1_WRITE_GOLDEN=1 writes the golden files afresh.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace qel::test {

// The golden text of the name; the text given is written first when asked.
inline std::string PlikWzorcowy(const std::string& name, const std::string& text)
{
    const std::string path = std::string(QEL_TEST_DATA_DIR) + "/" + name;
    if (std::getenv("QEL_P1_WRITE_GOLDEN")) {
        std::filesystem::create_directories(QEL_TEST_DATA_DIR);
        std::ofstream(path, std::ios::binary) << text;
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace qel::test
