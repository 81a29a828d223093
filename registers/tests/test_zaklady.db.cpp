// Organisational units on a database made by the updater's scripts: new
// units, reopening, the checks before save and delete, and the search.
#include "dZaklady.h"

#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qel;
using qel::test::TempDatabase;

namespace {

class Zaklady : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
    }
    // Walks the dataset from the first row to the last and leaves the cursor at the end. The names
    // keep the dataset's order, so comparing them also checks the sorting.
    static std::vector<std::string> Names(TQelClientDataSet& ds)
    {
        std::vector<std::string> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(ds.FieldByName("NAZWA").AsString());
        return out;
    }
    // Saves a unit that has only a name and returns its key. The key is read after the save, so
    // the module must still stand on the saved unit then.
    std::int64_t NewUnit(TdmZaklady& dm, const std::string& nazwa)
    {
        dm.ZakladyOtworz(0);
        dm.Zaklady.FieldByName("NAZWA").SetAsString(nazwa);
        dm.ZakladyZapisz();
        return dm.KluczZakladu();
    }
};

// The invoice registers offered to a unit: type "F" from the year given, each
// once, by name.
TEST_F(Zaklady, TheInvoiceRegistersOfferedToAUnit)
{
    // Register 1 stands in two years and must be offered once. Register 3 has another type and
    // register 4 ends before 2025, so asking from 2025 leaves keys 1 and 2. Sorted by name
    // "Faktury NFZ" comes first, which puts key 2 before key 1.
    for (const auto& [klucz, rok, typ, nazwa] :
         {std::tuple{1, 2025, "F", "Faktury sprzedaży"}, std::tuple{1, 2026, "F", "Faktury sprzedaży"},
          std::tuple{2, 2026, "F", "Faktury NFZ"}, std::tuple{3, 2026, "K", "Kasa"},
          std::tuple{4, 2024, "F", "Faktury dawne"}})
        Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, NAZWA) VALUES (?, ?, ?, ?)",
             {Variant(klucz), Variant(rok), Variant(std::string(typ)), Variant(std::string(nazwa))});
    TdmZaklady dm(*system_);
    EXPECT_EQ(dm.RejestryFaktur(2025), (std::vector<std::string>{"2=Faktury NFZ", "1=Faktury sprzedaży"}));
    // No register reaches 2027, and the answer is an empty list and not an error.
    EXPECT_EQ(dm.RejestryFaktur(2027), std::vector<std::string>{});
}

TEST_F(Zaklady, NewUnitTakesItsKeyAndFinancialEntity)
{
    TdmZaklady dm(*system_);
    // One module serves both passes, so Podmiot has to be taken anew at each opening. The value 0
    // stands for no entity and must be stored as NULL, not as 0.
    for (const std::int64_t podmiot : {5, 0}) {
        dm.Podmiot = podmiot;
        dm.ZakladyOtworz(0);
        EXPECT_EQ(dm.Zaklady.State(), TDataSetState::dsInsert);
        // The key exists as soon as the new unit is opened, before anything is saved, and the
        // KLUCZ field already holds it.
        const std::int64_t klucz = dm.KluczZakladu();
        EXPECT_GT(klucz, 0);
        EXPECT_EQ(dm.Zaklady.FieldByName("KLUCZ").AsInteger(), klucz);
        dm.Zaklady.FieldByName("NAZWA").SetAsString("Poradnia " + std::to_string(podmiot));
        dm.ZakladyZapisz();
        // After the save LastState still tells that the row was inserted and not updated.
        EXPECT_EQ(dm.LastState(), TDataSetState::dsInsert);
        const Variant stored = Value("SELECT PODMIOT_FINANSOWY FROM ZAKLADY WHERE KLUCZ = ?", {Variant(klucz)});
        if (podmiot > 0)
            EXPECT_EQ(stored.AsInteger(), podmiot);
        else
            EXPECT_TRUE(stored.IsNull());
    }
    // Every new unit has a key of its own.
    EXPECT_EQ(Value("SELECT COUNT(DISTINCT KLUCZ) FROM ZAKLADY").AsInteger(), 2);
}

TEST_F(Zaklady, OpeningTheSameUnitAgainDoesNotReload)
{
    TdmZaklady dm(*system_);
    const std::int64_t klucz = NewUnit(dm, "Laboratorium");
    dm.ZakladyOtworz(klucz);
    // The row changes behind the module's back. Opening the same key again keeps the loaded copy,
    // so the old name is still shown.
    Exec("UPDATE ZAKLADY SET NAZWA = 'Zmieniona' WHERE KLUCZ = ?", {Variant(klucz)});
    dm.ZakladyOtworz(klucz);
    EXPECT_EQ(dm.Zaklady.FieldByName("NAZWA").AsString(), "Laboratorium");
    // Clearing sets the key back to 0, and only then does the next opening of this unit read the
    // database again. Code that needs fresh data for the open unit has to clear first.
    dm.ZakladyWyczysc();
    EXPECT_EQ(dm.KluczZakladu(), 0);
    dm.ZakladyOtworz(klucz);
    EXPECT_EQ(dm.Zaklady.FieldByName("NAZWA").AsString(), "Zmieniona");
    // Key 0 always starts a new unit.
    dm.ZakladyOtworz(0);
    EXPECT_NE(dm.KluczZakladu(), klucz);
    // Cancelling a new unit closes the dataset and forgets its key, so a later opening cannot take
    // it for the unit already loaded.
    dm.ZakladyAnuluj();
    EXPECT_FALSE(dm.Zaklady.Active());
    EXPECT_EQ(dm.KluczZakladu(), 0);
}

TEST_F(Zaklady, NameIsRequired)
{
    TdmZaklady dm(*system_);
    dm.ZakladyOtworz(0);
    // A name of spaces alone counts as missing.
    dm.Zaklady.FieldByName("NAZWA").SetAsString("   ");
    // The message is part of what is checked, so the exception is caught by hand. FAIL() leaves
    // the test at once if the save goes through.
    try {
        dm.ZakladyZapisz();
        FAIL() << "saved without a name";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak nazwy jednostki organizacyjnej");
    }
    // The refused unit stays in insert state: the name can still be filled in and the save
    // repeated, and no row has reached the table.
    EXPECT_EQ(dm.Zaklady.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZAKLADY").AsInteger(), 0);
}

TEST_F(Zaklady, DeletionRefusalsKeepTheUnitAndItsStaff)
{
    TdmZaklady dm(*system_);
    const std::int64_t klucz = NewUnit(dm, "Oddział");
    // Both links carry the same number in GDZIE; only TYP tells the unit's link from the firm's.
    // Deleting by GDZIE alone would take both.
    Exec("INSERT INTO PRACOWNICY (OSOBA, GDZIE, TYP) VALUES (1, ?, 'Z')", {Variant(klucz)});
    Exec("INSERT INTO PRACOWNICY (OSOBA, GDZIE, TYP) VALUES (1, ?, 'F')", {Variant(klucz)});
    // Each row puts exactly one obstacle in the way of the deletion and names the refusal it must
    // cause. Both statements take the unit's key as their single parameter, so one loop can run
    // them all.
    const struct {
        const char* setup;
        const char* undo;
        const char* message;
    } cases[] = {
        {"UPDATE ZAKLADY SET WPORTALU = 'T' WHERE KLUCZ = ?", "UPDATE ZAKLADY SET WPORTALU = NULL WHERE KLUCZ = ?",
         "Jednostka jest podłączona do portalu telemedycznego"},
        {"INSERT INTO ZAKLADY (KLUCZ, NAZWA, NADRZEDNY) VALUES (9999, 'Pracownia', ?)",
         "DELETE FROM ZAKLADY WHERE NADRZEDNY = ?", "Oddział posiada podległe jednostki"},
        {"INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA) VALUES (?, 1)", "DELETE FROM PROCEDURYZAKLADU WHERE ZAKLAD = ?",
         "Oddział posiada zarejestrowane procedury"},
        {"INSERT INTO SWIADCZENIA_ZAKLADU (KLUCZ, ZAKLAD, SWIADCZENIE) VALUES (1, ?, 1)",
         "DELETE FROM SWIADCZENIA_ZAKLADU WHERE ZAKLAD = ?", "Oddział posiada zarejestrowane świadczenia NFOZ"},
        {"INSERT INTO NORMY (KLUCZ, ZAKLAD) VALUES (1, ?)", "DELETE FROM NORMY WHERE ZAKLAD = ?",
         "Oddział posiada normy kosztowe procedur medycznych"},
    };
    for (const auto& c : cases) {
        Exec(c.setup, {Variant(klucz)});
        // The unit may still be loaded from before the setup, and opening the same key would keep
        // that copy, for example without WPORTALU = 'T'. Clearing makes the module read the
        // changed row.
        dm.ZakladyWyczysc();
        dm.ZakladyOtworz(klucz);
        try {
            dm.ZakladyUsun();
            // Records the failure and goes on, so the remaining checks and the undo step still run
            // for this case.
            ADD_FAILURE() << c.message;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // A refusal must come before anything is removed: the unit and both links are still there.
        EXPECT_EQ(Value("SELECT COUNT(*) FROM ZAKLADY WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 1);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM PRACOWNICY WHERE GDZIE = ?", {Variant(klucz)}).AsInteger(), 2);
        // Takes the obstacle away again; otherwise the next case could be refused for this reason
        // and report the wrong message.
        Exec(c.undo, {Variant(klucz)});
    }

    dm.ZakladyWyczysc();
    dm.ZakladyOtworz(klucz);
    dm.ZakladyUsun();
    // A deleted unit leaves the module as a cancelled one does: dataset closed, key 0.
    EXPECT_FALSE(dm.Zaklady.Active());
    EXPECT_EQ(dm.KluczZakladu(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZAKLADY WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 0);
    // The staff links go with the unit; a firm's links of the same key stay.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PRACOWNICY WHERE GDZIE = ? AND TYP = 'Z'", {Variant(klucz)}).AsInteger(),
              0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PRACOWNICY WHERE GDZIE = ? AND TYP = 'F'", {Variant(klucz)}).AsInteger(),
              1);
}

TEST_F(Zaklady, Search)
{
    // The three units differ in the columns the search filters on, and NULL and 0 are both used on
    // purpose: unit 1 has no MPK and unit 3 has 0, unit 1 has no financial entity and unit 2 has
    // 0, and unit 3 has no AKTYWNY value.
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT, GRUPA, AKTYWNY, MPK, WYKLUCZ_Z_KADR, PODMIOT_FINANSOWY) "
         "VALUES (1, 'Poradnia kardiologiczna', 'K01', 'P', 'T', NULL, NULL, NULL)");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT, GRUPA, AKTYWNY, MPK, WYKLUCZ_Z_KADR, PODMIOT_FINANSOWY) "
         "VALUES (2, 'Oddział KARDIOLOGII', 'K02', 'O', 'N', 7, 'T', 0)");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT, GRUPA, AKTYWNY, MPK, WYKLUCZ_Z_KADR, PODMIOT_FINANSOWY) "
         "VALUES (3, 'Apteka', 'A01', 'P', NULL, 0, NULL, 5)");
    TdmZaklady dm(*system_);

    // One search: the fields to fill in, the program it runs for and the names expected, in name
    // order.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, Variant>> fields;
        const char* program;
        std::vector<std::string> names;
    };
    // The word is found anywhere in the name and in either letter case: "kardiolog" finds
    // "KARDIOLOGII" too. A unit without an AKTYWNY value counts as active, so "T" returns Apteka.
    // POMIJACMPK drops unit 2 with its 7 but keeps the 0 and the NULL. Entity 0 means units with
    // no entity, which takes in both NULL and 0.
    const std::vector<Case> cases = {
        {"typed word anywhere", {{"Nazwa", "kardiolog"}}, "", {"Oddział KARDIOLOGII", "Poradnia kardiologiczna"}},
        {"capitalised", {{"Nazwa", "oddział"}}, "", {"Oddział KARDIOLOGII"}},
        {"other column", {{"Rodzaj", "ident"}, {"Pozostale", "k0"}}, "", {"Oddział KARDIOLOGII", "Poradnia kardiologiczna"}},
        {"group", {{"Grupa", "P"}}, "", {"Apteka", "Poradnia kardiologiczna"}},
        {"active", {{"Aktywny", "T"}}, "", {"Apteka", "Poradnia kardiologiczna"}},
        {"inactive", {{"Aktywny", "N"}}, "", {"Oddział KARDIOLOGII"}},
        {"no cost centre", {{"POMIJACMPK", true}}, "", {"Apteka", "Poradnia kardiologiczna"}},
        {"HR hides excluded units", {}, "KADRY", {"Apteka", "Poradnia kardiologiczna"}},
        {"entity", {{"PODMIOTFINANSOWY", 5}, {"WSZYSTKIEPODMIOTY", false}}, "", {"Apteka"}},
        {"no entity", {{"PODMIOTFINANSOWY", 0}, {"WSZYSTKIEPODMIOTY", false}}, "", {"Oddział KARDIOLOGII", "Poradnia kardiologiczna"}},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps the conditions of one search out of the next.
        TQelOpenDataObject warunki;
        warunki.SetState("SZUKANIE");
        // Set before the case's own fields, because the last two cases turn it off again; in the
        // other order their entity filter would be overridden.
        warunki.FieldByName("WSZYSTKIEPODMIOTY").SetAsBoolean(true);
        for (const auto& [name, value] : c.fields)
            warunki.FieldByName(name).SetValue(value);
        // Set on each pass, also to an empty text, since the same module serves all cases and
        // "KADRY" would otherwise stay in force.
        dm.ProgramId = c.program;
        dm.ZakladyOtworz(warunki);
        EXPECT_EQ(Names(dm.Zaklady), c.names) << c.what;
    }
}

TEST_F(Zaklady, SearchNamesOnlyKnownColumns)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (1, 'Apteka')");
    TdmZaklady dm(*system_);
    TQelOpenDataObject warunki;
    warunki.SetState("SZUKANIE");
    warunki.FieldByName("WSZYSTKIEPODMIOTY").SetAsBoolean(true);
    warunki.FieldByName("Pozostale").SetAsString("x");
    // A column name cannot be bound as a parameter, so Rodzaj has to be checked against the
    // columns the search offers. DANE shows that being a real column of ZAKLADY is not enough: it
    // must be refused like the SQL fragment, the Firebird pseudo-column and the column of another
    // table.
    for (const char* rodzaj : {"NAZWA) > 0 OR (1=1", "DANE", "RDB$DB_KEY", "Osoby.Haslo"}) {
        warunki.FieldByName("Rodzaj").SetAsString(rodzaj);
        EXPECT_THROW(dm.ZakladyOtworz(warunki), Error) << rodzaj;
    }
    // A typed value never becomes part of the statement.
    warunki.FieldByName("Rodzaj").Clear();
    warunki.FieldByName("Nazwa").SetAsString("' OR 1=1 --");
    dm.ZakladyOtworz(warunki);
    // Taken as SQL, the condition would match the one unit there is. Searched as plain text it
    // occurs in no name, so the result is empty.
    EXPECT_TRUE(dm.Zaklady.IsEmpty());

    // Outside a search state nothing is opened.
    dm.ZakladyWyczysc();
    // This object was given no state. The module was cleared just before, because the rows of the
    // previous search would otherwise keep the dataset active and hide the result.
    TQelOpenDataObject pusty;
    dm.ZakladyOtworz(pusty);
    EXPECT_FALSE(dm.Zaklady.Active());
}

TEST_F(Zaklady, SettingsTextAsFields)
{
    // Some keys in the text differ from the field names read below: OsobodniSwiadczen becomes
    // OsobodniBezWolnych and ProceduraBadania becomes Procedura. The number is written with a
    // decimal comma, so "1,5" must be read as 1.5.
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, DANE) VALUES (1, 'Poradnia', ?)",
         {Variant(std::string("[Domyslne]\r\ntypWizyty=K\r\nOsobodniSwiadczen=T\r\nProceduraBadania=12\r\n"
                              "[Wskazniki]\r\nWskeSkierowan1=1,5\r\n"))});
    TdmZaklady dm(*system_);
    dm.ZakladyOtworz(1);
    EXPECT_EQ(dm.ZakladyMemo.FieldByName("TypWizyty").AsString(), "K");
    EXPECT_TRUE(dm.ZakladyMemo.FieldByName("OsobodniBezWolnych").AsBoolean());
    // The text has no such key; a missing flag reads as false.
    EXPECT_FALSE(dm.ZakladyMemo.FieldByName("LabNaCito").AsBoolean());
    EXPECT_EQ(dm.ZakladyMemo.FieldByName("Procedura").AsInteger(), 12);
    EXPECT_DOUBLE_EQ(dm.ZakladyMemo.FieldByName("WskeSkierowan1").AsFloat(), 1.5);

    // Posting ZakladyMemo writes the text into the DANE field of Zaklady, so Zaklady has to be in
    // edit state first. The database gets the change only with ZakladyZapisz.
    dm.Zaklady.Edit();
    dm.ZakladyMemo.Edit();
    dm.ZakladyMemo.FieldByName("LabNaCito").SetAsBoolean(true);
    dm.ZakladyMemo.Post();
    dm.ZakladyZapisz();
    // Read back from the table and not from the module. The new flag is there and the setting that
    // was not touched has survived.
    const TQelParamList dane(Value("SELECT DANE FROM ZAKLADY WHERE KLUCZ = 1").AsString());
    EXPECT_TRUE(dane.ReadAsBoolean("Domyslne", "LabNaCito"));
    EXPECT_EQ(dane.ReadAsString("Domyslne", "typWizyty"), "K");
}

TEST_F(Zaklady, DescriptionsOfTheSuperiorUnitAndTheHead)
{
    // An update, not an insert: the test counts on the database already having a person with key
    // 1.
    Exec("UPDATE OSOBY SET NAZWISKO = 'Nowak', IMIE = 'Anna' WHERE KLUCZ = 1");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (1, 'Szpital')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, NADRZEDNY, SZEF) VALUES (2, 'Oddział', 1, 1)");
    TdmZaklady dm(*system_);
    dm.ZakladyOtworz(2);
    EXPECT_EQ(dm.Zaklady.FieldByName("OpisNadrzednego").AsString(), "Szpital");
    EXPECT_EQ(dm.Zaklady.FieldByName("OpisSzefa").AsString(), "Nowak Anna");
    EXPECT_EQ(dm.Zaklady.FieldByName("AdrKodTeryt_opis").AsString(), "");
    Exec("INSERT INTO POWIATY (WOJEWODZTWO, POWIAT, NAZWA) VALUES ('14', '65', 'Warszawa')");
    Exec("INSERT INTO GMINY (WOJEWODZTWO, POWIAT, GMINA, RODZAJGMINY, NAZWA) VALUES ('14', '65', '01', '1', "
         "'Warszawa')");
    // The code is split to match the rows above: 14 is WOJEWODZTWO, 65 POWIAT, 01 GMINA and 1
    // RODZAJGMINY. The update comes while unit 2 is loaded, so opening unit 1 reads the new value.
    Exec("UPDATE ZAKLADY SET ADRKODTERYT = '1465011' WHERE KLUCZ = 1");
    dm.ZakladyOtworz(1);
    EXPECT_EQ(dm.Zaklady.FieldByName("AdrKodTeryt_opis").AsString(), "Mazowieckie, Warszawa, Warszawa");
    // Unit 1 has neither a superior unit nor a head; the descriptions of unit 2, opened before it,
    // must not linger.
    EXPECT_EQ(dm.Zaklady.FieldByName("OpisNadrzednego").AsString(), "");
    EXPECT_EQ(dm.Zaklady.FieldByName("OpisSzefa").AsString(), "");
}

} // namespace

namespace {

// A unit with Polish letters in a DOS 852 (NONE) database: stored as DOS 852
// bytes, read back as typed and found by a search typed with them.
TEST(ZakladyKodowanie, PolishLettersRoundTripAndSearch)
{
    auto db = qel::test::Dos852MainDatabase();
    // Declared before the system and the modules, so this coding stays in force until they have
    // been destroyed.
    ScopedTextCoding coding(TextCoding::Dos852);
    TdmSystem system(db->Db(), {});
    const std::string nazwa = "Poradnia Żółtaczkowa Łódź";
    std::int64_t klucz = 0;
    {
        // This module lives only in the inner block. The one below starts with nothing loaded, so
        // its name must come from the database.
        TdmZaklady dm(system);
        dm.ZakladyOtworz(0);
        dm.Zaklady.FieldByName("NAZWA").SetAsString(nazwa);
        dm.ZakladyZapisz();
        klucz = dm.KluczZakladu();
    }
    TdmZaklady dm(system);
    dm.ZakladyOtworz(klucz);
    EXPECT_EQ(dm.Zaklady.FieldByName("NAZWA").AsString(), nazwa);
    {
        Transaction t(db->Db(), {TransactionMode::ReadOnly});
        // Reads the column past the module to see the stored bytes themselves. A round trip alone
        // would also pass if the text were stored in some other coding and decoded the same way.
        EXPECT_EQ(QueryValue(t, "SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(klucz)}).AsString(),
                  FromUtf8(nazwa, kCodePageDos852));
    }
    // The first word stands in the middle of the name; the second is typed in small letters though
    // the name has "Łódź", so ignoring letter case must work for Polish letters too.
    for (const char* word : {"Żółtacz", "łódź"}) {
        TQelOpenDataObject warunki;
        warunki.SetState("SZUKANIE");
        warunki.FieldByName("WSZYSTKIEPODMIOTY").SetAsBoolean(true);
        warunki.FieldByName("Nazwa").SetAsString(word);
        dm.ZakladyOtworz(warunki);
        // Stops the test here when nothing was found, because the next line reads a field of the
        // found row.
        ASSERT_EQ(dm.Zaklady.RecordCount(), 1) << word;
        EXPECT_EQ(dm.Zaklady.FieldByName("NAZWA").AsString(), nazwa) << word;
    }
}

} // namespace
