// The P1 dumps: only into a folder of this user with mode 0700, files 0600,
// a name written again replaced, nothing for a name that is not a plain one.
#include "P1Zrzuty.h"
#include "QelParamList.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace qel::p1;
namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p)
{
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int Mode(const fs::path& p)
{
    struct stat s {};
    stat(p.c_str(), &s);
    return static_cast<int>(s.st_mode & 0777);
}

} // namespace

TEST(ZrzutyP1, OnlyIntoAPrivateFolderOfTheUser)
{
    std::string tmpl = (fs::temp_directory_path() / "p1zrzutyXXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    chmod(dir.c_str(), 0700);
    EXPECT_TRUE(ZapiszZrzutP1(dir.string(), "ZDMPost_Patient.xml", "<a>zażółć</a>"));
    EXPECT_EQ(Read(dir / "ZDMPost_Patient.xml"), "<a>zażółć</a>");
    EXPECT_EQ(Mode(dir / "ZDMPost_Patient.xml"), 0600);
    // Written again: replaced.
    EXPECT_TRUE(ZapiszZrzutP1(dir.string() + "/", "ZDMPost_Patient.xml", "<b/>"));
    EXPECT_EQ(Read(dir / "ZDMPost_Patient.xml"), "<b/>");
    struct Case {
        const char* name;
        std::string folder, file;
    } refused[] = {
        {"no folder set", "", "x.xml"},
        {"a folder that does not exist", (dir / "brak").string(), "x.xml"},
        {"a path out of the folder", dir.string(), "../x.xml"},
        {"a sub-path", dir.string(), "a/x.xml"},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(ZapiszZrzutP1(c.folder, c.file, "<x/>")) << c.name;
    // A folder others may read.
    chmod(dir.c_str(), 0755);
    EXPECT_FALSE(ZapiszZrzutP1(dir.string(), "y.xml", "<x/>"));
    EXPECT_FALSE(fs::exists(dir / "y.xml"));
    fs::remove_all(dir);

    qel::TQelParamList ini("[PROGRAM]\nKATALOGP1= /var/p1 \n");
    EXPECT_EQ(KatalogZrzutowP1(ini), "/var/p1");
}
