// Orders on a database made by the updater's scripts: opening by key, the
// new key and row, the save of an insert and an edit, the lost update of two
// workstations, deletion, items and the built-in dictionary texts.
#include "dZlecenia.h"

#include "QelErrors.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

const char* kChanged = "Rekord został zmieniony lub usunięty przez innego użytkownika (ZLECENIA)";

class Zlecenia : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        dm_ = std::make_unique<TdmZlecenia>(*system_);
    }
    void TearDown() override { dm_.reset(); }

    std::int64_t NewOrder(const std::string& typ = "B", const std::string& stan = "D")
    {
        dm_->SetKluczZlecenia(0);
        const std::int64_t klucz = dm_->Zlecenia.FieldByName("KLUCZ").AsInteger();
        dm_->Zlecenia.FieldByName("TYP").SetAsString(typ);
        dm_->Zlecenia.FieldByName("STAN").SetAsString(stan);
        dm_->ZleceniaZapisz();
        return klucz;
    }
    std::string Text(const std::string& sql, std::int64_t klucz)
    {
        const Variant v = Value(sql, {Variant(klucz)});
        return v.IsNull() ? "<null>" : v.AsString();
    }

    std::unique_ptr<TdmZlecenia> dm_;
};

TEST_F(Zlecenia, ZeroKeyGivesANewKeyAndARowWithOnlyThatKey)
{
    dm_->SetKluczZlecenia(0);
    ASSERT_EQ(dm_->Zlecenia.State(), TDataSetState::dsInsert);
    const std::int64_t klucz = dm_->Zlecenia.FieldByName("KLUCZ").AsInteger();
    EXPECT_GT(klucz, 0);
    EXPECT_EQ(dm_->KluczZlecenia(), klucz);
    for (int i = 0; i < dm_->Zlecenia.FieldCount(); ++i) {
        const DataSetField& f = dm_->Zlecenia.Fields(i);
        if (f.FieldName() != "KLUCZ" && f.FieldKind() == TFieldKind::fkData) {
            EXPECT_TRUE(f.IsNull()) << f.FieldName();
        }
    }
    // Nothing is written before the save.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA").AsInteger(), 0);
}

TEST_F(Zlecenia, InsertWritesTheRowAndThePrepaymentExactly)
{
    dm_->SetKluczZlecenia(0);
    const std::int64_t klucz = dm_->KluczZlecenia();
    dm_->Zlecenia.FieldByName("TYP").SetAsString("B");
    dm_->Zlecenia.FieldByName("UWAGI").SetAsString("Pacjent na czczo");
    dm_->Zlecenia.FieldByName("PRZEDPLATA").SetAsFloat(12.3456);
    dm_->ZleceniaZapisz();
    EXPECT_EQ(dm_->StanPrzyZapisie(), TDataSetState::dsInsert);
    EXPECT_EQ(dm_->Zlecenia.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(dm_->KluczZlecenia(), klucz);
    EXPECT_EQ(Text("SELECT TYP FROM ZLECENIA WHERE KLUCZ = ?", klucz), "B");
    EXPECT_EQ(Text("SELECT UWAGI FROM ZLECENIA WHERE KLUCZ = ?", klucz), "Pacjent na czczo");
    EXPECT_EQ(Text("SELECT CAST(PRZEDPLATA AS VARCHAR(30)) FROM ZLECENIA WHERE KLUCZ = ?", klucz), "12.3456");
    EXPECT_EQ(Text("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", klucz), "<null>");
}

TEST_F(Zlecenia, ExistingKeyOpensExactlyThatRow)
{
    const std::int64_t first = NewOrder("B");
    const std::int64_t second = NewOrder("L");
    dm_->ZleceniaOtworz(first);
    ASSERT_EQ(dm_->Zlecenia.RecordCount(), 1);
    EXPECT_EQ(dm_->Zlecenia.FieldByName("TYP").AsString(), "B");
    dm_->SetKluczZlecenia(second);
    ASSERT_EQ(dm_->Zlecenia.RecordCount(), 1);
    EXPECT_EQ(dm_->Zlecenia.FieldByName("TYP").AsString(), "L");
}

TEST_F(Zlecenia, SaveInBrowseWritesNothing)
{
    const std::int64_t klucz = NewOrder();
    dm_->ZleceniaOtworz(klucz);
    Exec("UPDATE ZLECENIA SET UWAGI = 'z innego stanowiska' WHERE KLUCZ = ?", {Variant(klucz)});
    dm_->ZleceniaZapisz();
    EXPECT_EQ(Text("SELECT UWAGI FROM ZLECENIA WHERE KLUCZ = ?", klucz), "z innego stanowiska");
}

TEST_F(Zlecenia, EditIsSavedAndRefreshedUnlessAskedNotTo)
{
    const std::int64_t klucz = NewOrder();
    dm_->ZleceniaOtworz(klucz);
    dm_->Zlecenia.Edit();
    dm_->Zlecenia.FieldByName("STAN").SetAsString("W");
    dm_->ZleceniaZapisz(true);
    EXPECT_EQ(dm_->StanPrzyZapisie(), TDataSetState::dsEdit);
    EXPECT_EQ(dm_->KluczZlecenia(), klucz);
    EXPECT_EQ(Text("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", klucz), "W");
    // A second edit of the same reading is not taken for somebody else's.
    dm_->Zlecenia.Edit();
    dm_->Zlecenia.FieldByName("STAN").SetAsString("Z");
    dm_->ZleceniaZapisz();
    EXPECT_EQ(Text("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", klucz), "Z");
    EXPECT_EQ(dm_->Zlecenia.FieldByName("STAN").AsString(), "Z");
}

// The desk and the office read one order; the office saves first. The desk's
// save must not overwrite it: it is refused and the desk keeps its edit.
TEST_F(Zlecenia, TwoWorkstationsSavingOneOrderTheSecondIsRefused)
{
    const std::int64_t klucz = NewOrder();
    auto other = db_->OpenAnother();
    TdmSystem otherSystem(*other, [] { return static_cast<Transaction*>(nullptr); });
    TdmZlecenia desk(otherSystem);
    desk.ZleceniaOtworz(klucz);
    dm_->ZleceniaOtworz(klucz);

    dm_->Zlecenia.Edit();
    dm_->Zlecenia.FieldByName("UWAGI").SetAsString("gabinet");
    dm_->ZleceniaZapisz();

    desk.Zlecenia.Edit();
    desk.Zlecenia.FieldByName("STAN").SetAsString("R");
    try {
        desk.ZleceniaZapisz();
        FAIL() << "the second save went through";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), kChanged);
    }
    EXPECT_EQ(Text("SELECT UWAGI FROM ZLECENIA WHERE KLUCZ = ?", klucz), "gabinet");
    EXPECT_EQ(Text("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", klucz), "D");
    EXPECT_EQ(desk.Zlecenia.FieldByName("STAN").AsString(), "R");
    EXPECT_GT(desk.Zlecenia.ChangeCount(), 0);

    // A row deleted in between is refused the same way.
    const std::int64_t drugi = NewOrder();
    desk.ZleceniaOtworz(drugi);
    Exec("DELETE FROM ZLECENIA WHERE KLUCZ = ?", {Variant(drugi)});
    desk.Zlecenia.Edit();
    desk.Zlecenia.FieldByName("STAN").SetAsString("W");
    EXPECT_THROW(desk.ZleceniaZapisz(), std::exception);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(drugi)}).AsInteger(), 0);
}

TEST_F(Zlecenia, NursesSetOfProceduresIsStanding)
{
    dm_->SetKluczZlecenia(0);
    dm_->Zlecenia.FieldByName("TYP").SetAsString("P");
    dm_->Zlecenia.FieldByName("RODZAJ").SetAsString("J");
    dm_->Zlecenia.FieldByName("PODTYP").SetAsInteger(2);
    EXPECT_EQ(dm_->Zlecenia.FieldByName("RODZAJ").AsString(), "J");
    dm_->Zlecenia.FieldByName("PODTYP").SetAsInteger(1);
    EXPECT_EQ(dm_->Zlecenia.FieldByName("RODZAJ").AsString(), "S");
    dm_->Zlecenia.FieldByName("TYP").SetAsString("B");
    dm_->Zlecenia.FieldByName("RODZAJ").SetAsString("J");
    dm_->Zlecenia.FieldByName("PODTYP").SetAsInteger(1);
    EXPECT_EQ(dm_->Zlecenia.FieldByName("RODZAJ").AsString(), "J");
}

TEST_F(Zlecenia, CancelOfANewOrderLeavesNothing)
{
    dm_->SetKluczZlecenia(0);
    dm_->ZleceniaAnuluj();
    EXPECT_EQ(dm_->StanPrzyZapisie(), TDataSetState::dsInsert);
    EXPECT_TRUE(dm_->Zlecenia.IsEmpty());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA").AsInteger(), 0);
}

TEST_F(Zlecenia, DeleteRunsTheCheckFirst)
{
    const std::int64_t klucz = NewOrder();
    dm_->ZleceniaOtworz(klucz);
    dm_->PrzedUsunieciem = [](TQelClientDataSet&) { throw Error("Zmiana terminu nie podlega usunięciu"); };
    EXPECT_THROW(dm_->ZleceniaUsun(), Error);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA").AsInteger(), 1);
    dm_->PrzedUsunieciem = nullptr;
    dm_->ZleceniaUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA").AsInteger(), 0);
    EXPECT_TRUE(dm_->Zlecenia.IsEmpty());
}

TEST_F(Zlecenia, ProcedureItemsAreSavedAndDeleted)
{
    const std::int64_t klucz = NewOrder();
    dm_->ZleceniaOtworz(klucz);
    int edits = 0;
    dm_->PrzedEdycja = [&](TQelClientDataSet&) { ++edits; };
    auto& ds = dm_->Procedury_zlecenia;
    ds.CommandText = "SELECT * FROM Procedury_zlecenia WHERE zlecenie = :zlecenie";
    ds.Params = {Variant(klucz)};
    ds.Open();
    ds.Append();
    EXPECT_EQ(edits, 1);
    ds.FieldByName("ZLECENIE").SetAsInteger(klucz);
    ds.FieldByName("POZYCJA").SetAsInteger(1);
    ds.FieldByName("PROCEDURA").SetAsInteger(7);
    dm_->Procedury_zleceniaZapisz();
    EXPECT_EQ(Value("SELECT PROCEDURA FROM PROCEDURY_ZLECENIA WHERE ZLECENIE = ?", {Variant(klucz)}).AsInteger(), 7);
    dm_->Procedury_zleceniaUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROCEDURY_ZLECENIA").AsInteger(), 0);
}

struct DictCase {
    const char* name;
    const char* slownik;
    const char* kod;
    const char* tekst;
};

class OrderDictionaries : public ::testing::TestWithParam<DictCase> {};

TEST_P(OrderDictionaries, BuiltInText)
{
    EXPECT_EQ(OpisKoduZlecenia(GetParam().slownik, GetParam().kod), GetParam().tekst);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OrderDictionaries,
    ::testing::Values(DictCase{"TypWaiting", "TypZlecenia", "C", "Oczekiwanie na przyjęcie do szpitala / operację"},
                      DictCase{"TypDrugs", "TypZlecenia", "F", "Zlec.lek.(farmakoterapia)"},
                      DictCase{"TypP1", "TypZlecenia", "T", "Skierowanie pobrane z P1"},
                      DictCase{"StanDateChange", "StanZlecenia", "T", "Zmiana terminu"},
                      DictCase{"StanReserveMoved", "StanZlecenia", "G", "Przeniesienie z rezerwy"},
                      DictCase{"ShortHasNoServed", "StanZleceniaSkrocone", "O", ""},
                      DictCase{"LabServed", "StanZleceniaLab", "O", "Obsługiwane"},
                      DictCase{"Standing", "RodzajZlecenia", "S", "Stałe"},
                      DictCase{"Urgency", "PilnoscZlecenia", "D", "Z dyżuru"},
                      DictCase{"Blank", "StanZlecenia", " ", ""},
                      DictCase{"UnknownDictionary", "Inny", "D", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
