// The peers' published schemas the tests validate against are part of the
// repository: a clone alone on a machine passes its tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Compares whole path components, so "/a/bc" is not inside "/a/b", while a folder counts as inside
// itself. Making both paths canonical first resolves links and "..", which could otherwise hide a
// way out of the tree.
bool Inside(const fs::path& child, const fs::path& parent) {
    const fs::path c = fs::weakly_canonical(child);
    const fs::path p = fs::weakly_canonical(parent);
    auto ci = c.begin();
    for (auto pi = p.begin(); pi != p.end(); ++pi, ++ci) {
        if (ci == c.end() || *ci != *pi) return false;
    }
    return true;
}

// The folders the README's table names in its first column (`p1/cda/`, ...).
std::vector<std::string> FoldersOfTheTable(const fs::path& readme) {
    std::ifstream in(readme);
    std::vector<std::string> folders;
    // A row has to begin with a backquoted name ending in a slash. The capture leaves that slash
    // out, so `p1/cda/` gives "p1/cda", and header and separator rows do not match.
    const std::regex row(R"(^\|\s*`([^`]+)/`\s*\|)");
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, row)) folders.push_back(m[1]);
    }
    return folders;
}

}  // namespace

TEST(PublishedSchemas, TheFolderTheTestsUseLiesInsideTheSourceTree) {
    const fs::path dir = QEL_SCHEMAS_DIR;
    EXPECT_TRUE(Inside(dir, QEL_SOURCE_DIR)) << dir << " is outside " << QEL_SOURCE_DIR;
    EXPECT_EQ(fs::weakly_canonical(dir), fs::weakly_canonical(fs::path(QEL_SOURCE_DIR) / "schemas"));
}

TEST(PublishedSchemas, EveryFolderOfTheReadmeHoldsItsFiles) {
    const fs::path dir = QEL_SCHEMAS_DIR;
    ASSERT_TRUE(fs::is_regular_file(dir / "README.md")) << dir / "README.md";
    const std::vector<std::string> folders = FoldersOfTheTable(dir / "README.md");
    const std::vector<std::string> expected{"p1/cda", "p1/erecepta-ws", "nfz/broker", "zus", "ihe", "xades", "fhir"};
    // The order of the table's rows counts as well.
    EXPECT_EQ(folders, expected);
    for (const std::string& f : folders) {
        // Must stop the test here, since fs::is_empty throws for a path that does not exist.
        ASSERT_TRUE(fs::is_directory(dir / f)) << dir / f;
        EXPECT_FALSE(fs::is_empty(dir / f)) << dir / f;
    }
}
