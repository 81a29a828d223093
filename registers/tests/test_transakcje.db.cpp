// Each writing operation of the registers is one transaction: a failure
// injected between its statements (a trigger that raises on one table) leaves
// every table it touches exactly as it was, and the module usable.
#include "dNumeryKsiag.h"
#include "dPacjenci.h"
#include "dZaklady.h"

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// The database exception carries this text and the caught error is searched for it, which tells
// the injected failure from any other. It stands between single quotes in the statement, so it
// must not contain one.
constexpr const char* kInjected = "Awaria wstrzyknięta w teście";

// The tests share one pattern: take a snapshot with Rows, inject a failure, run the operation,
// compare the rows, remove the failure and run it again.
class Transakcje : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // The triggers name this exception, so it has to exist before the first InjectFailure.
        Exec(std::string("CREATE EXCEPTION AWARIA_TESTU '") + kInjected + "'");
    }
    // The user interaction is set through a free function and not held by the fixture, so it is
    // cleared to keep a test's setting from reaching the next one.
    void TearDown() override { SetUserInteraction(nullptr); }

    // The statement on the table fails from now on (event: INSERT, UPDATE
    // or DELETE); names are the tests' own.
    void InjectFailure(const std::string& table, const std::string& event)
    {
        // The trigger fires before the row is changed and is named after the table alone. A second
        // failure on the same table therefore needs RemoveFailure first, whatever its event.
        Exec("CREATE TRIGGER AWARIA_" + table + " FOR " + table + " ACTIVE BEFORE " + event +
             " POSITION 0 AS BEGIN EXCEPTION AWARIA_TESTU; END");
    }
    void RemoveFailure(const std::string& table) { Exec("DROP TRIGGER AWARIA_" + table); }

    // Every row of the tables, column by column, in key order.
    std::map<std::string, std::vector<std::string>> Rows(const std::vector<std::string>& tables)
    {
        std::map<std::string, std::vector<std::string>> out;
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        for (const std::string& table : tables) {
            Statement st(t, "SELECT * FROM " + table + " ORDER BY 1");
            const std::size_t columns = st.Columns().size();
            ResultSet rs = st.Open();
            // Made before the rows are read, so an empty table has an entry too and takes part in
            // the comparison.
            std::vector<std::string>& rows = out[table];
            while (rs.Next()) {
                std::string row;
                for (unsigned i = 0; i < columns; ++i) {
                    const Variant v = rs.Value(i);
                    // The marker keeps NULL apart from an empty text, so a change from one to the
                    // other shows as a difference.
                    row += (v.IsNull() ? std::string("<null>") : v.AsString()) + "|";
                }
                rows.push_back(row);
            }
        }
        return out;
    }

    template <typename Operation>
    void ExpectInjectedFailure(Operation operation)
    {
        try {
            operation();
            ADD_FAILURE() << "the operation did not fail";
        } catch (const Error& e) {
            // The text is searched for, not compared as a whole, since the database may add its
            // own words around it. An Error with another cause fails the test here.
            EXPECT_NE(std::string(e.what()).find(kInjected), std::string::npos) << e.what();
        }
    }
};

TEST_F(Transakcje, FailedPatientDeleteLeavesThePatientAndEveryDetailRow)
{
    // SLAD is compared as well, so a row the failed operation wrote there has to disappear with
    // the rest.
    const std::vector<std::string> tables = {"PACJENCI", "TELEFONY", "UPRAWNIENIA_DODATKOWE", "SLAD"};
    // The detail rows go first, the patient last: a failure at the patient,
    // or half way through the details.
    for (const char* failing : {"PACJENCI", "UPRAWNIENIA_DODATKOWE"}) {
        SCOPED_TRACE(failing);
        // The counts at the end of the round cover whole tables, so these have to be empty at its
        // start.
        Exec("DELETE FROM TELEFONY");
        Exec("DELETE FROM UPRAWNIENIA_DODATKOWE");
        Exec("DELETE FROM PACJENCI");
        TdmPacjenci m(*system_, {});
        m.SynchronizacjaTelefonow = true;
        m.SetKluczPacjenta(0);
        m.Pacjenci.FieldByName("NAZWISKO").SetAsString("Kowalska");
        m.Pacjenci.FieldByName("IMIE").SetAsString("Anna");
        m.Pacjenci.FieldByName("PESEL").SetAsString("80010112241");
        // The patient is saved first because the phones and entitlements below belong to a stored
        // patient with a key.
        m.PacjenciZapisz();
        const std::int64_t klucz = m.KluczPacjenta();
        m.PodlaczTelefonyPacjenta();
        for (const char* nr : {"600100200", "600100201"}) {
            m.TelefonyPacjenta.Append();
            m.TelefonyPacjenta.FieldByName("TELEFON").SetAsString(nr);
            m.TelefonyPacjenta.Post();
        }
        m.UprawnieniaDodPacjenta.Append();
        m.UprawnieniaDodPacjenta.FieldByName("UPRAWNIENIE_PO").SetAsString("47CC");
        m.UprawnieniaDodPacjenta.FieldByName("DOK_PO_NAZWA").SetAsString("Zaświadczenie");
        m.UprawnieniaDodPacjenta.FieldByName("DOK_PO_DATA_WYST").SetAsDateTime(EncodeDate(2026, 1, 5));
        m.UprawnieniaDodPacjenta.Post();
        const auto before = Rows(tables);
        // Without these detail rows the comparison after the failure would prove nothing about
        // them, so the test stops if they are missing.
        ASSERT_EQ(before.at("TELEFONY").size(), 2u);
        ASSERT_EQ(before.at("UPRAWNIENIA_DODATKOWE").size(), 1u);

        // Set only after the snapshot, and only for DELETE, so the inserts above are not affected.
        InjectFailure(failing, "DELETE");
        ExpectInjectedFailure([&] { m.PacjenciUsun(); });
        EXPECT_EQ(Rows(tables), before);
        // The module still stands on the same patient after the failure, which lets the second
        // delete below run without opening it again.
        EXPECT_EQ(m.KluczPacjenta(), klucz);

        // Nothing of the failed attempt is left over: the next one succeeds.
        RemoveFailure(failing);
        m.PacjenciUsun();
        EXPECT_EQ(Value("SELECT COUNT(*) FROM PACJENCI").AsInteger(), 0);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM TELEFONY").AsInteger(), 0);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM UPRAWNIENIA_DODATKOWE").AsInteger(), 0);
    }
}

TEST_F(Transakcje, FailedUnitDeleteLeavesTheUnitAndItsStaff)
{
    const std::vector<std::string> tables = {"ZAKLADY", "PRACOWNICY", "SLAD"};
    // Whichever of the unit and its staff links goes first.
    for (const char* failing : {"ZAKLADY", "PRACOWNICY"}) {
        SCOPED_TRACE(failing);
        TdmZaklady dm(*system_);
        // The key 0 starts a new unit; its real key is read after the save.
        dm.ZakladyOtworz(0);
        dm.Zaklady.FieldByName("NAZWA").SetAsString("Poradnia");
        dm.ZakladyZapisz();
        const std::int64_t klucz = dm.KluczZakladu();
        // The staff links are written straight to the table: GDZIE holds the unit's key and TYP is
        // 'Z'. Two rows make a partly finished delete visible.
        Exec("INSERT INTO PRACOWNICY (OSOBA, GDZIE, TYP) VALUES (1, ?, 'Z')", {Variant(klucz)});
        Exec("INSERT INTO PRACOWNICY (OSOBA, GDZIE, TYP) VALUES (2, ?, 'Z')", {Variant(klucz)});
        const auto before = Rows(tables);

        InjectFailure(failing, "DELETE");
        // The module is cleared and the unit opened again by its key, so the delete works on what
        // the database holds and not on the state left by the save.
        dm.ZakladyWyczysc();
        dm.ZakladyOtworz(klucz);
        ExpectInjectedFailure([&] { dm.ZakladyUsun(); });
        EXPECT_EQ(Rows(tables), before);

        RemoveFailure(failing);
        dm.ZakladyWyczysc();
        dm.ZakladyOtworz(klucz);
        dm.ZakladyUsun();
        // Counted for this key alone, because the tables are not emptied between the rounds.
        EXPECT_EQ(Value("SELECT COUNT(*) FROM ZAKLADY WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 0);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM PRACOWNICY WHERE GDZIE = ?", {Variant(klucz)}).AsInteger(), 0);
    }
}

TEST_F(Transakcje, FailedBookNumberDrawGivesTheNumberBack)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Gabinet', 'P')");
    const std::vector<std::string> tables = {"NUMERYKSIAG"};
    const struct {
        const char* name;
        // Decides both the write and the number: with a counter at 5 the draw updates it and gives
        // 6, without one it inserts a row and gives 1.
        bool existingCounter;
        const char* failingEvent;   // of the counter's write; null: the record saved after the draw fails
    } cases[] = {
        {"the counter's update fails", true, "UPDATE"},
        {"a new book's counter fails", false, "INSERT"},
        {"the record numbered fails after the draw", true, nullptr},
        {"the first record of a new book fails after the draw", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM NUMERYKSIAG");
        if (c.existingCounter)
            Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2024, 10, 'G', 5)");
        const auto before = Rows(tables);
        TdmNumeryKsiag dm(*system_);
        if (c.failingEvent) {
            // The event has to match the write that the draw makes. A trigger on UPDATE would not
            // fire for a new book, and the draw would then succeed.
            InjectFailure("NUMERYKSIAG", c.failingEvent);
            ExpectInjectedFailure([&] { dm.NowyNumer(2024, 10, "G", 0, nullptr); });
            RemoveFailure("NUMERYKSIAG");
        } else {
            // The draw joins the saving transaction of the record it numbers.
            ExpectInjectedFailure([&] {
                system_->RunTransaction([&] {
                    // Checked inside the transaction to show that the draw itself worked and that
                    // the failure comes after it.
                    EXPECT_EQ(dm.NowyNumer(2024, 10, "G", 0, nullptr), c.existingCounter ? 6 : 1);
                    // Stands for a record that cannot be saved. The error leaves RunTransaction,
                    // which has to undo the draw, and reaches the outer check with the expected
                    // text.
                    throw Error(kInjected);
                });
            });
        }
        // For a new book the snapshot is empty, so the counter row inserted by the draw has to be
        // gone again.
        EXPECT_EQ(Rows(tables), before);
        // The number is drawn again, not skipped.
        EXPECT_EQ(dm.NowyNumer(2024, 10, "G", 0, nullptr), c.existingCounter ? 6 : 1);
    }
}

} // namespace
