// The import schemas of a kind kept in SCHEMATYIMPORTU: a new schema with
// its key and one link per target, refused without a name, stored with its
// options and sources, listed only under its kind and sub-kind (both bound,
// a quote in the sub-kind is only text), brought up to a changed target
// list and deleted.
#include "QelFirebird.h"
#include "dImport.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace qel;

namespace {

class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

using Links = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> Names(TdmImport& dm)
{
    std::vector<std::string> out;
    for (dm.SchematyImportu.First(); !dm.SchematyImportu.Eof(); dm.SchematyImportu.Next())
        out.push_back(dm.Nazwa());
    return out;
}

std::string StoredSchema(test::TempDatabase& db, std::int64_t key)
{
    Transaction tr(db.Db(), TransactionOptions{TransactionMode::ReadOnly});
    const Variant v = QueryValue(tr, "SELECT TYPSCHEMATU || '|' || COALESCE(RODZAJ, '') || '|' || NAZWA || '|' || "
                                     "ZRODLO || '|' || UTWORZYL || '|' || ZMIENIAL FROM SCHEMATYIMPORTU WHERE KLUCZ = ?",
                                 {Variant(key)});
    tr.Commit();
    return v.IsNull() ? std::string() : v.AsString();
}

} // namespace

TEST(ImportSchemas, ASchemaIsMadeStoredListedUnderItsKindUpdatedAndDeleted)
{
    test::TempDatabase db;
    TdmSystem system(db.Db(), {});
    TdmImport dm(system, 7);
    dm.SchematyImportuOtworz("MIASTA", "");
    EXPECT_FALSE(dm.JestSchemat());

    dm.SchematyImportuAppend({"KOD_MIASTA", "KOD_GMINY", "MIASTO"}, "/dane/kody.csv");
    EXPECT_TRUE(dm.Edycja());
    const std::int64_t key = dm.Klucz();
    EXPECT_GT(key, 0);
    EXPECT_EQ(dm.Polaczenia(), (Links{{"KOD_MIASTA", ""}, {"KOD_GMINY", ""}, {"MIASTO", ""}}));
    // No name: refused, the record stays in edit with what was set.
    dm.SetZrodlo("KOD_MIASTA", "F0");
    try {
        dm.SchematyImportuZapisz();
        ADD_FAILURE() << "saved without a name";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak nazwy schematu");
    }
    EXPECT_TRUE(dm.Edycja());
    dm.SetNazwa("Kody z pliku");
    dm.SetZrodlo("MIASTO", " 'Kraków' ");
    dm.SetOpcja("USUWANIEPOODCZYCIE", "T");
    dm.SchematyImportuZapisz();
    EXPECT_FALSE(dm.Edycja());
    EXPECT_EQ(StoredSchema(db, key), "MIASTA||Kody z pliku|/dane/kody.csv|7|7");

    // Read back from the database.
    TdmImport other(system, 8);
    other.SchematyImportuOtworz("MIASTA", "");
    ASSERT_TRUE(other.Pokaz(key));
    EXPECT_EQ(other.Polaczenia(), (Links{{"KOD_MIASTA", "F0"}, {"KOD_GMINY", ""}, {"MIASTO", "'Kraków'"}}));
    EXPECT_EQ(other.Opcja("USUWANIEPOODCZYCIE"), "T");
    EXPECT_EQ(other.Opcja("FORMATDATY"), "0");

    // Another kind and the sub-kinds: each sees only its own.
    TdmImport faktury(system, 7);
    faktury.SchematyImportuOtworz("FAKTURY", "KMS");
    faktury.SchematyImportuAppend({"SYMBOL"}, "f.kms");
    faktury.SetNazwa("Faktury KMS");
    faktury.SchematyImportuZapisz();
    faktury.SchematyImportuOtworz("MIASTA", "");
    EXPECT_EQ(Names(faktury), std::vector<std::string>{"Kody z pliku"});
    faktury.SchematyImportuOtworz("FAKTURY", "KMS");
    EXPECT_EQ(Names(faktury), std::vector<std::string>{"Faktury KMS"});
    faktury.SchematyImportuOtworz("FAKTURY", "CSV");
    EXPECT_EQ(Names(faktury), std::vector<std::string>{});
    faktury.SchematyImportuOtworz("FAKTURY", "KMS' OR '1' = '1");
    EXPECT_EQ(Names(faktury), std::vector<std::string>{});

    // The target list changed: old sources kept, the new target empty, the
    // dropped one gone.
    other.SchematyImportuAktualizuj({"KOD_MIASTA", "MIASTO", "POWIAT"});
    TdmImport third(system, 9);
    third.SchematyImportuOtworz("MIASTA", "");
    ASSERT_TRUE(third.Pokaz(key));
    EXPECT_EQ(third.Polaczenia(), (Links{{"KOD_MIASTA", "F0"}, {"MIASTO", "'Kraków'"}, {"POWIAT", ""}}));
    EXPECT_EQ(StoredSchema(db, key), "MIASTA||Kody z pliku|/dane/kody.csv|7|8");

    third.SchematyImportuUsun();
    EXPECT_EQ(StoredSchema(db, key), "");
    EXPECT_FALSE(third.JestSchemat());
    // A cancelled new schema writes nothing.
    third.SchematyImportuAppend({"A"}, "x.csv");
    const std::int64_t cancelled = third.Klucz();
    third.SchematyImportuAnuluj();
    EXPECT_EQ(StoredSchema(db, cancelled), "");
}
