// Content kinds both ways and the private working files of documents.
#include "QelContentKinds.h"

#include "QelErrors.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace qel;
namespace fs = std::filesystem;

// The kind comes from the last extension alone, with its case ignored. A name without a known
// extension falls back to "B", so "B" may mean a bitmap or simply unknown.
TEST(ContentKinds, KindOfFileName)
{
    struct Case { const char* file; const char* kind; };
    const Case cases[] = {
        {"skan.bmp", "B"}, {"foto.JPG", "G"}, {"foto.jpeg", "G"}, {"a.gif", "0"}, {"a.PNG", "1"}, {"a.tif", "5"},
        {"a.tiff", "6"}, {"a.emf", "7"}, {"a.wmf", "8"}, {"list.rtf", "R"}, {"list.doc", "W"}, {"list.docx", "W"},
        {"opis.odt", "O"}, {"OPIS.ODT", "O"}, {"a.xls", "E"}, {"a.XLSX", "E"}, {"wynik.pdf", "P"}, {"a.dcm", "D"},
        {"a.avi", "A"}, {"a.wmv", "V"}, {"a.mpg", "M"}, {"a.mpeg", "N"},
        // unknown, none, a dot only in a folder name
        {"notatka.txt", "B"}, {"bez_rozszerzenia", "B"}, {"/dane.pdf/plik", "B"}, {"C:\\skany\\x.Png", "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZawartoscPliku(c.file), c.kind) << c.file;
}

// Kinds sharing an extension don't survive the trip: "3" gives ".jpeg", which reads back as "G",
// and "4" gives ".bmp", read back as "B". Kinds without an extension, the lowercase "o" among
// them, leave the bare name "plik" and so end at "B".
TEST(ContentKinds, ExtensionOfKindGoesBackToTheKind)
{
    struct Case { const char* kind; const char* ext; const char* back; };
    const Case cases[] = {
        {"R", ".rtf", "R"}, {"W", ".doc", "W"}, {"O", ".odt", "O"}, {"E", ".xls", "E"}, {"P", ".pdf", "P"},
        {"G", ".jpg", "G"}, {"B", ".bmp", "B"}, {"0", ".gif", "0"}, {"1", ".png", "1"}, {"2", ".jpg", "G"},
        {"3", ".jpeg", "G"}, {"4", ".bmp", "B"}, {"5", ".tif", "5"}, {"6", ".tiff", "6"}, {"7", ".emf", "7"},
        {"8", ".wmf", "8"}, {"D", ".dcm", "D"}, {"A", ".avi", "A"}, {"V", ".wmv", "V"}, {"M", ".mpg", "M"},
        {"N", ".mpeg", "N"}, {"X", "", "B"}, {"", "", "B"}, {"o", "", "B"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContentKindExtension(c.kind), c.ext) << c.kind;
        EXPECT_EQ(ZawartoscPliku(std::string("plik") + c.ext), c.back) << c.kind;
    }
}

// Each test works under its own root, named by process id and test name, so parallel runs don't
// meet.
class WorkingFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("qel_dok_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        // Set explicitly, since the mode left by create_directories depends on the umask.
        fs::permissions(root, fs::perms::owner_all);
    }
    void TearDown() override
    {
        // The working folder is a process-wide setting; left in place it would point later tests
        // at a removed folder.
        SetDocumentsWorkingFolder("");
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // lstat looks at a link itself, not at its target. When it fails the zeroed struct gives mode
    // 0, which no check here accepts.
    static unsigned Mode(const fs::path& p)
    {
        struct stat st {};
        ::lstat(p.c_str(), &st);
        return st.st_mode & 0777;
    }
    fs::path root;
};

TEST_F(WorkingFiles, NewFilesAreUniqueAndPrivate)
{
    const fs::path folder = root / "robocze";
    SetDocumentsWorkingFolder(folder.string());
    const std::string a = NowyPlikRoboczy("O");
    const std::string b = NowyPlikRoboczy("O");
    EXPECT_NE(a, b);
    EXPECT_EQ(fs::path(a).parent_path(), folder);
    // 13 characters: "_dokument" is 9 and ".odt" is 4. What stands before them makes the two names
    // differ.
    EXPECT_EQ(a.substr(a.size() - 13), "_dokument.odt");
    EXPECT_TRUE(fs::is_regular_file(a));
    EXPECT_EQ(Mode(a), 0600u);
    // The folder didn't exist before the test, so this is the mode it was created with.
    EXPECT_EQ(Mode(folder), 0700u);
    // An unknown kind gets no extension.
    const std::string c = NowyPlikRoboczy("X");
    EXPECT_EQ(c.substr(c.size() - 9), "_dokument");
}

// An existing folder is narrowed from 0777 to 0700 instead of being refused, and a trailing slash
// in the setting is not doubled.
TEST_F(WorkingFiles, FolderOpenToOthersIsClosed)
{
    const fs::path folder = root / "otwarty";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::all);
    SetDocumentsWorkingFolder(folder.string() + "/");
    EXPECT_EQ(DocumentsWorkingFolder(), folder.string() + "/");
    EXPECT_EQ(Mode(folder), 0700u);
}

TEST_F(WorkingFiles, LinkOrFileInPlaceOfTheFolderIsRefused)
{
    const fs::path target = root / "cel";
    fs::create_directories(target);
    const fs::path link = root / "dowiazanie";
    fs::create_directory_symlink(target, link);
    SetDocumentsWorkingFolder(link.string());
    EXPECT_THROW(NowyPlikRoboczy("P"), Error);
    // The refusal comes before anything is created through the link.
    EXPECT_TRUE(fs::is_empty(target));

    const fs::path file = root / "plik";
    { FILE* f = std::fopen(file.c_str(), "w"); std::fclose(f); }
    SetDocumentsWorkingFolder(file.string());
    EXPECT_THROW(DocumentsWorkingFolder(), Error);
}

} // namespace
