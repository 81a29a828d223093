// The field readers, the libxml2 text reader and the tests' schema check
// exist once: a file that defines its own again is named here, so the next
// module reads its rows and checks its messages the way the others do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The pattern is tried on one line at a time, and home is compared as text with a relative path
// written with forward slashes.
struct Helper {
    const char* what;
    std::regex definition;
    std::string home;   // the one file that may define it, relative to the tree
};

const std::vector<Helper>& Helpers()
{
    // Built once, because CopiesIn asks for the list for each line it reads. The reader patterns
    // are anchored at the line's start and want a return type and the parameter's type, so a call
    // such as "x = Tekst(ds)" does not match but a bare declaration does. The last pattern looks
    // for a call and matches anywhere in the line.
    static const std::vector<Helper> helpers{
        {"a field reader Tekst(TQelClientDataSet...) (use QelFieldValues.h)",
         std::regex(R"(^\s*(static\s+|inline\s+)*(const\s+)?[A-Za-z_:<>0-9]+\s+Tekst\s*\(\s*(const\s+)?TQelClientDataSet\s*[&*])"),
         "framework/dataset/QelFieldValues.h"},
        {"a field reader Liczba(TQelClientDataSet...) (use QelFieldValues.h)",
         std::regex(R"(^\s*(static\s+|inline\s+)*(const\s+)?[A-Za-z_:<>0-9]+\s+Liczba\s*\(\s*(const\s+)?TQelClientDataSet\s*[&*])"),
         "framework/dataset/QelFieldValues.h"},
        {"a text reader of one libxml2 string (use qel::Text of QelXmlText.h)",
         std::regex(R"(^\s*(static\s+|inline\s+)*std::string\s+\w+\s*\(\s*const\s+xmlChar\s*\*\s*\w*\s*\))"),
         "framework/core/QelXmlText.h"},
        {"a schema validator of its own (use support/XmlSchemaCheck.h)", std::regex(R"(xmlSchemaNewValidCtxt\s*\()"),
         "testsupport/support/XmlSchemaCheck.cpp"},
    };
    return helpers;
}

bool SourceFile(const fs::path& p)
{
    // The comparison is case-sensitive: "a.CPP" is not taken as source.
    const std::string e = p.extension().string();
    return e == ".cpp" || e == ".h" || e == ".hpp" || e == ".cc";
}

// The build folders (they hold a CMakeCache.txt), hidden folders and the
// peers' schemas are not the suite's source.
bool Skipped(const fs::path& dir)
{
    const std::string name = dir.filename().string();
    // Applies to folders at any depth, but not to the top folder itself, which the iterator never
    // returns.
    return (!name.empty() && name[0] == '.') || name == "schemas" || fs::exists(dir / "CMakeCache.txt");
}

// "file:line: what" for every definition outside its home.
std::vector<std::string> CopiesIn(const fs::path& top)
{
    std::vector<std::string> found;
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory()) {
            // Only stops the descent into this folder; the walk goes on with its neighbours.
            if (Skipped(it->path()))
                it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !SourceFile(it->path()))
            continue;
        // The generic form has forward slashes on each platform, as the home paths do. Otherwise a
        // home file would be reported as a copy of itself.
        const std::string rel = fs::relative(it->path(), top).generic_string();
        std::ifstream in(it->path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            for (const Helper& h : Helpers())
                if (rel != h.home && std::regex_search(line, h.definition))
                    found.push_back(rel + ":" + std::to_string(n) + ": " + h.what);
    }
    return found;
}

} // namespace

TEST(SharedHelpers, NoSourceFileDefinesTheSharedReadersOrTheSchemaCheckAgain)
{
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print each
    // copy with its file and line.
    EXPECT_EQ(CopiesIn(QEL_SOURCE_DIR), std::vector<std::string>{});
}

TEST(SharedHelpers, ACopyInAModuleIsNamedWithItsLine)
{
    const fs::path top = fs::temp_directory_path() / ("qel_shared_helpers_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears what an interrupted earlier run may have left, which would add to the findings.
    fs::remove_all(top);
    fs::create_directories(top / "MODULES" / "X");
    fs::create_directories(top / "framework" / "dataset");
    fs::create_directories(top / "build");
    {
        std::ofstream(top / "MODULES" / "X" / "dX.cpp") << "#include \"QelFieldValues.h\"\n\nnamespace {\n"
                                                           "std::string Tekst(TQelClientDataSet& ds, const char* pole) { return {}; }\n"
                                                           "std::int64_t Liczba(const TQelClientDataSet& ds, const char* p);\n"
                                                           "std::string S(const xmlChar* s) { return {}; }\n}\n";
        // The function's name is split over two literals because this source file is itself
        // searched by the test above and would be reported.
        std::ofstream(top / "MODULES" / "X" / "test_x.cpp") << "    xmlSchemaValidCtxtPtr v = xmlSchemaNew"
                                                               "ValidCtxt(schema);\n";
        // The home of the readers and a build folder's copies are not copies.
        std::ofstream(top / "framework" / "dataset" / "QelFieldValues.h") << "inline std::string Tekst(TQelClientDataSet& ds);\n";
        // This file is what marks the folder as a build folder, so the definition in moc.cpp
        // beside it must not be reported.
        std::ofstream(top / "build" / "CMakeCache.txt") << "\n";
        std::ofstream(top / "build" / "moc.cpp") << "std::string Tekst(TQelClientDataSet& ds, const char* pole);\n";
    }
    std::vector<std::string> found = CopiesIn(top);
    // A directory walk has no fixed order, so the findings are sorted before they are compared.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{
                         "MODULES/X/dX.cpp:4: a field reader Tekst(TQelClientDataSet...) (use QelFieldValues.h)",
                         "MODULES/X/dX.cpp:5: a field reader Liczba(TQelClientDataSet...) (use QelFieldValues.h)",
                         "MODULES/X/dX.cpp:6: a text reader of one libxml2 string (use qel::Text of QelXmlText.h)",
                         "MODULES/X/test_x.cpp:1: a schema validator of its own (use support/XmlSchemaCheck.h)",
                     }));
    fs::remove_all(top);
}
