// The logo and the named pictures on a database made by the updater's
// scripts: the kind of a picture file by its name and its content, a row
// appended, cancelled, saved, renamed and deleted, the table's key, and the
// logo stored at once.
#include "dRysunki.h"

#include "QelErrors.h"
#include "QelFirebird.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace qel;
namespace fs = std::filesystem;

namespace {

const std::string kBmp = std::string("BM") + std::string(60, '\1');
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(60, '\2');

std::string Refusal(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

class RysunkiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::TempDatabaseOptions o;
        o.schema = test::DbSchema::Main;
        db_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, o);
        folder_ = fs::temp_directory_path() / ("rysunki-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        Transaction tr(db_->Db());
        if (QueryValue(tr, "SELECT COUNT(*) FROM SYSTEMU_DANE").AsInteger() == 0)
            ExecuteSql(tr, "INSERT INTO SYSTEMU_DANE (ZMIENNE) VALUES ('')");
        tr.Commit();
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Plik(const std::string& name, const std::string& bytes)
    {
        const std::string p = (folder_ / name).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // The rows as stored: identifier, name, kind and bytes.
    std::vector<Rysunek> Tabela()
    {
        Transaction tr(db_->Db(), TransactionOptions{TransactionMode::ReadOnly});
        TdmRysunki dm;
        dm.Otworz(tr);
        tr.Commit();
        return dm.Rysunki();
    }

    std::unique_ptr<test::TempDatabase> db_;
    fs::path folder_;
};

TEST_F(RysunkiTest, APictureFileIsKeptByItsContentAndOnlyBitmapsAndJpegsAreTaken)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* kind;  // "" refused
    } cases[] = {
        {"a.bmp", kBmp, "B"},        {"b.JPG", kJpeg, "G"},       {"c.jpeg", kJpeg, "G"},
        {"d.bmp", kJpeg, "G"},       // the content's kind is stored
        {"e.jpg", kBmp, "B"},        {"f.txt", kBmp, ""},          // another name refused
        {"g.png", kBmp, ""},         {"tekst.jpg", "To nie jest obraz", ""},  // a renamed text file
        {"bez_rozszerzenia", kBmp, ""}, {"pusty.bmp", "", ""},
    };
    for (const Case& c : cases) {
        const std::string plik = Plik(c.name, c.bytes);
        Grafika g;
        const std::string refusal = Refusal([&] { g = WczytajGrafike(plik); });
        if (*c.kind) {
            EXPECT_EQ(refusal, "") << c.name;
            EXPECT_EQ(g.rodzaj, c.kind) << c.name;
            EXPECT_EQ(g.dane, c.bytes) << c.name;
        } else {
            EXPECT_EQ(refusal, kTylkoBmpJpg) << c.name;
        }
    }
    // A file past the bound is refused before it is read.
    const std::string duzy = Plik("duzy.bmp", kBmp + std::string(kNajwiekszaGrafika, '\0'));
    EXPECT_NE(Refusal([&] { WczytajGrafike(duzy); }), "");
    EXPECT_EQ(RodzajDoPokazania(""), "B");
    EXPECT_EQ(RodzajDoPokazania("G"), "G");
}

TEST_F(RysunkiTest, APictureRowAppendedCancelledSavedRenamedAndDeleted)
{
    TdmRysunki dm;
    dm.Otworz(db_->Db());
    EXPECT_EQ(dm.Biezacy(), -1);
    // Cancelling a new row leaves the table as it was.
    dm.RysunkiAppend();
    dm.UstawIdent("PIECZ");
    dm.UstawRysunek({"B", kBmp});
    dm.RysunkiAnuluj();
    EXPECT_EQ(Tabela(), std::vector<Rysunek>());
    EXPECT_EQ(dm.Wiersz(), nullptr);

    // Without a name it is refused and stays in edit with what was typed.
    dm.RysunkiAppend();
    dm.UstawIdent("PIECZ");
    dm.UstawRysunek({"G", kJpeg});
    EXPECT_EQ(Refusal([&] { dm.RysunkiZapisz(db_->Db()); }), kBrakIdentyfikatoraLubNazwy);
    ASSERT_TRUE(dm.Edycja());
    EXPECT_EQ(dm.Wiersz()->ident, "PIECZ");
    dm.UstawNazwe("Pieczątka");
    dm.RysunkiZapisz(db_->Db());
    EXPECT_FALSE(dm.Edycja());
    // A row without a kind (written by an older program).
    dm.RysunkiAppend();
    dm.UstawIdent("A");
    dm.UstawNazwe("Stary");
    dm.UstawRysunek({"", kBmp});
    dm.RysunkiZapisz(db_->Db());
    const std::vector<Rysunek> zapisane{{"A", "Stary", {"", kBmp}}, {"PIECZ", "Pieczątka", {"G", kJpeg}}};
    EXPECT_EQ(Tabela(), zapisane);
    EXPECT_EQ(dm.Rysunki(), zapisane);
    EXPECT_EQ(dm.Biezacy(), 0);

    // The same identifier and name again: the table's key refuses it, the
    // edit stays.
    dm.RysunkiAppend();
    dm.UstawIdent("A");
    dm.UstawNazwe("Stary");
    EXPECT_NE(Refusal([&] { dm.RysunkiZapisz(db_->Db()); }), "");
    EXPECT_TRUE(dm.Edycja());
    dm.RysunkiAnuluj();
    EXPECT_EQ(Tabela(), zapisane);

    // Renamed, its picture removed: saved under its former key.
    dm.Przejdz(1);
    dm.UstawIdent("LOGO2");
    dm.WyczyscRysunek();
    EXPECT_EQ(Refusal([&] { dm.Przejdz(0); }), "Dane w trakcie edycji");
    dm.RysunkiZapisz(db_->Db());
    const std::vector<Rysunek> poZmianie{{"A", "Stary", {"", kBmp}}, {"LOGO2", "Pieczątka", {}}};
    EXPECT_EQ(Tabela(), poZmianie);
    EXPECT_EQ(dm.Biezacy(), 1);
    dm.RysunkiUsun(db_->Db());
    EXPECT_EQ(Tabela(), (std::vector<Rysunek>{{"A", "Stary", {"", kBmp}}}));
    EXPECT_EQ(dm.Biezacy(), 0);
}

TEST_F(RysunkiTest, TheLogoIsStoredAtOnceAndRemoved)
{
    TdmRysunki dm;
    dm.Otworz(db_->Db());
    EXPECT_EQ(dm.Logo().dane, "");
    dm.ZapiszLogo(db_->Db(), {"G", kJpeg});
    TdmRysunki inny;
    inny.Otworz(db_->Db());
    EXPECT_EQ(inny.Logo().rodzaj, "G");
    EXPECT_EQ(inny.Logo().dane, kJpeg);
    dm.ZapiszLogo(db_->Db(), {});
    inny.Otworz(db_->Db());
    EXPECT_EQ(inny.Logo().rodzaj, "");
    EXPECT_EQ(inny.Logo().dane, "");
    Transaction tr(db_->Db(), TransactionOptions{TransactionMode::ReadOnly});
    EXPECT_TRUE(QueryValue(tr, "SELECT LOGO FROM SYSTEMU_DANE").IsNull());
    tr.Commit();
}

} // namespace
