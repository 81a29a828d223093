// Sales price lists, firm contract prices, patient packages, commission and
// promotion groups on a database made by the updater's scripts: the checks
// before saves and deletes, the defaults, the valid contract version, the
// current prices and the all-or-nothing operations.
#include "dCennikiSprzedazy.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "dOsoby.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// The text must be a valid decimal with a point, because the parse result is dereferenced without
// a check.
Decimal D(const char* text) { return *Decimal::Parse(text); }
Variant Dzien(int y, int m, int d) { return Variant::FromDateTime(EncodeDate(y, m, d)); }

// The module looks up VAT rates under the current year, so a section name built from the clock
// keeps the tests valid in any year.
int BiezacyRok()
{
    int y = 0, m = 0, d = 0;
    DecodeDate(Today(), y, m, d);
    return y;
}

// Adds to the fresh database a lazily made price list module and a scripted user, whose recorded
// notices and questions the tests compare. The helpers come in two kinds: Cennik and CenaFirmowa
// save through the module and meet its checks, while Pozycja and Umowa write plain SQL and pass
// them by.
class Cenniki : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        interaction_ = std::make_shared<ScriptedInteraction>();
        previous_ = SetUserInteraction(interaction_);
    }
    void TearDown() override
    {
        // The module goes first, while the scripted user is still installed and the system module
        // it was built over still lives.
        dm_.reset();
        SetUserInteraction(previous_);
    }
    // The parameters count only on the call that creates the module; later calls return the same
    // one whatever they pass. A test that needs parameters gives them on its first call or resets
    // dm_ before.
    TdmCennikiSprzedazy& Dm(const std::string& params = "")
    {
        if (!dm_)
            dm_ = std::make_unique<TdmCennikiSprzedazy>(*system_, TQelParamList(params));
        return *dm_;
    }
    // A price list saved through the module; its key.
    std::int64_t Cennik(const std::string& ident, const std::string& typ = "O", std::int64_t zaklad = 0)
    {
        // After a successful save the new list stays the current record, and items appended next
        // belong to it. A refusal leaves the unsaved record behind, so the tests call
        // CennikiAnuluj before they go on.
        TdmCennikiSprzedazy& dm = Dm();
        dm.CennikiOtworz(dm.Podmiot);
        dm.CennikiAppend();
        dm.CennikiSprzedazy.FieldByName("IDENT").SetAsString(ident);
        dm.CennikiSprzedazy.FieldByName("NAZWA").SetAsString("Cennik " + ident);
        dm.CennikiSprzedazy.FieldByName("TYP").SetAsString(typ);
        if (zaklad > 0)
            dm.CennikiSprzedazy.FieldByName("ZAKLAD").SetAsInteger(zaklad);
        dm.CennikiZapisz();
        return dm.CennikiSprzedazy.FieldByName("KLUCZ").AsInteger();
    }
    // An item written directly: key, list, name, price.
    void Pozycja(std::int64_t klucz, std::int64_t cennik, const std::string& nazwa, const char* cena,
                 const std::string& ident = "", const std::string& tele = "")
    {
        // An empty identifier or tele-activity code is stored as NULL, not as an empty string. TYP
        // and VAT are fixed, so a test that needs other values updates the row afterwards.
        Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, TYP, NAZWA, CENA, IDENT, TELEDZIALANIE, VAT) "
             "VALUES (?, ?, 'O', ?, ?, ?, ?, 'A')",
             {Variant(klucz), Variant(cennik), Variant(nazwa), Variant(D(cena)),
              ident.empty() ? Variant() : Variant(ident), tele.empty() ? Variant() : Variant(tele)});
    }
    // An empty Variant as the last day makes the version open-ended. A package "A" gets the name
    // "Pakiet A", which the description and dictionary checks expect.
    void Umowa(std::int64_t klucz, std::int64_t wersja, std::int64_t firma, Variant od, Variant doDnia,
               std::vector<std::string> pakiety = {})
    {
        Exec("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ, DATA_KON) VALUES (?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(wersja), Variant(firma), od, doDnia});
        for (const std::string& p : pakiety)
            Exec("INSERT INTO PAKIETYUMOWY (UMOWA, WERSJA, IDENT, NAZWA) VALUES (?, ?, ?, ?)",
                 {Variant(klucz), Variant(wersja), Variant(p), Variant("Pakiet " + p)});
    }
    // Give either one package in `pakiet` or a list in `pakiety` written as "|B|;|C|"; the side
    // left empty keeps what the module puts there. A refused row stays in the dataset until
    // CenyFirmoweAnuluj.
    void CenaFirmowa(std::int64_t umowa, std::int64_t wersja, std::int64_t cena, const std::string& pakiet,
                     const std::string& pakiety, const char* kwota = "50")
    {
        TdmCennikiSprzedazy& dm = Dm();
        dm.CenyFirmoweAppend(umowa, wersja, cena);
        if (!pakiet.empty())
            dm.CenyFirmowe.FieldByName("PAKIET").SetAsString(pakiet);
        if (!pakiety.empty())
            dm.CenyFirmowe.FieldByName("PAKIETY").SetAsString(pakiety);
        dm.CenyFirmowe.FieldByName("CENA").SetValue(Variant(D(kwota)));
        dm.CenyFirmoweZapisz();
    }
    // Returns "" when the step finished, so comparing with a message fails both on a wrong refusal
    // and on a missing one.
    static std::string Refused(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const Error& e) {
            return e.what();
        }
        return "";
    }
    // Value reads in a transaction of its own, and Firebird shows no uncommitted rows to it, so
    // this counts what has really been stored.
    std::int64_t Count(const std::string& sql, const std::vector<Variant>& params = {})
    {
        return Value(sql, params).AsInteger();
    }

    std::unique_ptr<TdmCennikiSprzedazy> dm_;
    std::shared_ptr<ScriptedInteraction> interaction_;
    std::shared_ptr<UserInteraction> previous_;
};

// ---------------------------------------------------------------------------
// Price lists

TEST_F(Cenniki, PriceListSaveChecks)
{
    // The cases build on each other in one module: the lists OGL and PRZ saved first serve the
    // later duplicate, dictionary and delete checks.
    TdmCennikiSprzedazy& dm = Dm();
    // Type "O" with a unit is saved without it.
    const std::int64_t o = Cennik("OGL", "O", 5);
    EXPECT_TRUE(Value("SELECT ZAKLAD FROM CENNIKISPRZEDAZY WHERE KLUCZ = ?", {Variant(o)}).IsNull());
    EXPECT_EQ(Value("SELECT TYPCENY FROM CENNIKISPRZEDAZY WHERE KLUCZ = ?", {Variant(o)}).AsString(), "N");
    // Type "P" keeps its unit and refuses to go without one.
    const std::int64_t p = Cennik("PRZ", "P", 5);
    EXPECT_EQ(Value("SELECT ZAKLAD FROM CENNIKISPRZEDAZY WHERE KLUCZ = ?", {Variant(p)}).AsInteger(), 5);
    // Only the unit is missing here; the identifier is new, so no other check can be the one that
    // refuses.
    EXPECT_EQ(Refused([&] { Cennik("PR2", "P"); }), "Brak jednostki");
    dm.CennikiAnuluj();
    EXPECT_EQ(Refused([&] { Cennik("", "O"); }), "Niekompletny opis cennika");
    dm.CennikiAnuluj();
    EXPECT_EQ(Refused([&] { Cennik("OGL", "O"); }), "Istnieje już podany identyfikator");
    dm.CennikiAnuluj();
    // The same identifier in another financial entity is accepted.
    dm.Podmiot = 2;
    const std::int64_t inny = Cennik("OGL", "O");
    EXPECT_EQ(Value("SELECT PODMIOT_FINANSOWY FROM CENNIKISPRZEDAZY WHERE KLUCZ = ?", {Variant(inny)}).AsInteger(), 2);
    dm.CennikiOtworz(2);
    EXPECT_EQ(dm.CennikiSprzedazy.RecordCount(), 1);
    // Entity 0 is matched like any other value and does not mean "all": it gives OGL and PRZ, 2 of
    // the 3 rows in the table.
    dm.CennikiOtworz(0);
    EXPECT_EQ(dm.CennikiSprzedazy.RecordCount(), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CENNIKISPRZEDAZY"), 3);
    // The dictionary of lists, all or of given types.
    EXPECT_EQ(dm.SlownikCennikow(), std::to_string(o) + "=Cennik OGL\n" + std::to_string(p) + "=Cennik PRZ\n");
    // The types are separated by semicolons. No "D" list exists, so "D;P" leaves the one "P" list.
    EXPECT_EQ(dm.SlownikCennikow("D;P"), std::to_string(p) + "=Cennik PRZ\n");
    // A list with items is not deleted.
    Pozycja(900, o, "Wizyta", "100");
    // The delete works on the current record, so the cursor has to stand on the list that holds
    // item 900.
    ASSERT_TRUE(dm.CennikiSprzedazy.Locate("KLUCZ", {Variant(o)}));
    EXPECT_EQ(Refused([&] { dm.CennikiUsun(); }), "Cennik nie jest pusty");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CENNIKISPRZEDAZY WHERE KLUCZ = ?", {Variant(o)}), 1);
}

// The defaults come from the type of the current list, and the VAT code also from the rate "E" of
// the current year. On "D" and "P" lists E=0 gives "E"; on a "D" list a missing E or E=8 gives
// "Z". An "O" list takes "A" even with E=0.
TEST_F(Cenniki, NewItemDefaultsByListTypeAndTheYearsExemptRate)
{
    const std::string sekcja = "[" + std::to_string(BiezacyRok()) + ":ProcentyVat]\r\n";
    struct Case {
        const char* name;
        const char* typ;
        std::string params;
        const char* vat;
        const char* sww;
        const char* rodzaj;
        const char* rozliczenie;
    };
    const Case cases[] = {
        {"O list", "O", sekcja + "E=0\r\n", "A", "", "", ""},
        {"D list without E", "D", sekcja + "A=23\r\n", "Z", "86", "R", "W"},
        {"D list with E 0", "D", sekcja + "E=0\r\n", "E", "86", "R", "W"},
        {"D list with E 8", "D", sekcja + "E=8\r\n", "Z", "86", "R", "W"},
        {"P list with E 0", "P", sekcja + "E=0\r\n", "E", "86", "", ""},
    };
    for (const Case& c : cases) {
        // Without the reset Dm would return the module of the previous case and ignore this case's
        // parameters.
        dm_.reset();
        TdmCennikiSprzedazy& dm = Dm(c.params);
        // The index makes the identifiers differ (CO0, CD1, CD2, CD3, CP4). Three cases use type
        // "D" and would otherwise be refused as duplicates. The unit 3 is there for the "P" list,
        // which cannot be saved without one.
        Cennik(std::string("C") + c.typ + std::to_string(&c - cases), c.typ, 3);
        dm.CenyAppend();
        EXPECT_EQ(dm.CenySprzedazy.State(), TDataSetState::dsInsert) << c.name;
        EXPECT_EQ(dm.CenySprzedazy.FieldByName("CENNIK").AsInteger(),
                  dm.CennikiSprzedazy.FieldByName("KLUCZ").AsInteger());
        EXPECT_EQ(dm.CenySprzedazy.FieldByName("TYP").AsString(), c.typ) << c.name;
        EXPECT_EQ(dm.CenySprzedazy.FieldByName("VAT").AsString(), c.vat) << c.name;
        EXPECT_EQ(dm.CenySprzedazy.FieldByName("SWW").AsString(), c.sww) << c.name;
        EXPECT_EQ(dm.CenySprzedazy.FieldByName("RODZAJ").AsString(), c.rodzaj) << c.name;
        EXPECT_EQ(dm.CenySprzedazy.FieldByName("ROZLICZENIE").AsString(), c.rozliczenie) << c.name;
        dm.CenyAnuluj();
    }
}

// Setting RODZAJ has side effects on two other fields, and which of them it writes depends on the
// kind. The marker "x" shows the difference between a field written and a field left alone.
TEST_F(Cenniki, KindOfItemSetsPointsAndSettlement)
{
    TdmCennikiSprzedazy& dm = Dm();
    Cennik("OGL");
    struct Case {
        const char* rodzaj;
        const char* punkty;
        const char* rozliczenie;
    };
    // Starting from "x"/"x" (after a kind "Q"): what each kind writes and what it leaves.
    const Case cases[] = {{"S", "P", "S"}, {"R", "x", "x"}, {"", "Z", "W"},  {"O", "Z", "S"},
                          {"L", "Z", "S"}, {"W", "Z", "x"}, {"A", "Z", "W"}};
    for (const Case& c : cases) {
        dm.CenyAppend();
        dm.CenySprzedazy.FieldByName("PUNKTY_ZL").SetAsString("x");
        dm.CenySprzedazy.FieldByName("ROZLICZENIE").SetAsString("x");
        // A fresh item of an "O" list has an empty kind, so without "Q" in between the case ""
        // would be no change of value at all.
        dm.CenySprzedazy.FieldByName("RODZAJ").SetAsString("Q");
        // The change to "Q" may write both fields itself, so the markers are put back before the
        // kind under test.
        dm.CenySprzedazy.FieldByName("PUNKTY_ZL").SetAsString("x");
        dm.CenySprzedazy.FieldByName("ROZLICZENIE").SetAsString("x");
        dm.CenySprzedazy.FieldByName("RODZAJ").SetAsString(c.rodzaj);
        // For example "S" turns x/x into P/S, "R" leaves x/x, and "W" writes "Z" here but leaves
        // the settlement at "x".
        EXPECT_EQ(dm.CenySprzedazy.FieldByName("PUNKTY_ZL").AsString(), c.punkty) << c.rodzaj;
        EXPECT_EQ(dm.CenySprzedazy.FieldByName("ROZLICZENIE").AsString(), c.rozliczenie) << c.rodzaj;
        dm.CenyAnuluj();
    }
}

// Two kinds of refusal meet here. A missing name travels as the text of an Error, while a
// duplicate code or identifier is told to the user and then ends in SilentAbort, so those cases
// look at the recorded notices instead of a message.
TEST_F(Cenniki, ItemSaveChecksAndTheTeleActivityCode)
{
    TdmCennikiSprzedazy& dm = Dm("[Teledzialania]\r\nTP1=Teleporada lekarska\r\n");
    const std::int64_t a = Cennik("AAA");
    Pozycja(900, a, "Wizyta", "100", "W1");
    const std::int64_t b = Cennik("BBB");
    Pozycja(901, b, "Porada", "80", "", "TP1");

    dm.CenyAppend();
    // The refused item stays in insert, and the next steps fill in the same record instead of
    // appending a new one.
    EXPECT_EQ(Refused([&] { dm.CenyZapisz(); }), "Brak nazwy");
    // A new item takes the code as identifier and the code's text as name.
    dm.CenySprzedazy.FieldByName("TELEDZIALANIE").SetAsString("TP1");
    // Setting the code alone fills both fields; the name comes from the line TP1 of the
    // [Teledzialania] parameters.
    EXPECT_EQ(dm.CenySprzedazy.FieldByName("IDENT").AsString(), "TP1");
    EXPECT_EQ(dm.CenySprzedazy.FieldByName("NAZWA").AsString(), "Teleporada lekarska");
    // The code of an item of another list: told, and nothing written.
    EXPECT_THROW(dm.CenyZapisz(), SilentAbort);
    EXPECT_EQ(interaction_->infos, std::vector<std::string>{"Istnieje już pozycja cennika dla podanego teledziałania"});
    // Without an identifier the code is still checked (it is unique over all items).
    dm.CenySprzedazy.FieldByName("IDENT").SetAsString("");
    EXPECT_THROW(dm.CenyZapisz(), SilentAbort);
    // The list of notices grows over the test, so the second refusal shows as the second entry.
    EXPECT_EQ(interaction_->infos.size(), 2u);
    dm.CenyAnuluj();
    // The 2 are the items 900 and 901 written by SQL; none of the refused saves added a row.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CENYSPRZEDAZY"), 2);

    // The identifier of another item of the same list: told, nothing written.
    dm.CennikiOtworz(0);
    // A new item takes its list from the current list record. Reopening the lists moves the
    // cursor, so the list has to be found again before the append.
    ASSERT_TRUE(dm.CennikiSprzedazy.Locate("KLUCZ", {Variant(a)}));
    dm.CenyAppend();
    dm.CenySprzedazy.FieldByName("NAZWA").SetAsString("Druga wizyta");
    dm.CenySprzedazy.FieldByName("IDENT").SetAsString("W1");
    EXPECT_THROW(dm.CenyZapisz(), SilentAbort);
    EXPECT_EQ(interaction_->infos.back(), "istnieje już podany identyfikator w cenniku");
    dm.CenyAnuluj();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CENYSPRZEDAZY"), 2);

    // The item's own code is no obstacle; an edit of it saves.
    dm.CenyOtworz(901);
    // The check for a duplicate code has to leave out the record being saved: 901 itself holds TP1
    // and must still accept a new name.
    dm.CenySprzedazy.Edit();
    dm.CenySprzedazy.FieldByName("NAZWA").SetAsString("Porada zdalna");
    dm.CenyZapisz();
    EXPECT_EQ(Value("SELECT NAZWA FROM CENYSPRZEDAZY WHERE KLUCZ = 901").AsString(), "Porada zdalna");
    // The same identifier in another list is fine.
    dm.CennikiOtworz(0);
    ASSERT_TRUE(dm.CennikiSprzedazy.Locate("KLUCZ", {Variant(b)}));
    dm.CenyAppend();
    dm.CenySprzedazy.FieldByName("NAZWA").SetAsString("Wizyta B");
    dm.CenySprzedazy.FieldByName("IDENT").SetAsString("W1");
    dm.CenyZapisz();
    // One is item 900 in list AAA, the other the item just saved in BBB: an identifier has to be
    // unique within its list only.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CENYSPRZEDAZY WHERE IDENT = 'W1'"), 2);
}

// Each case adds one row that refers to item 900 from a different table and expects the delete to
// be refused with the message for that use.
TEST_F(Cenniki, ItemDeleteRefusals)
{
    TdmCennikiSprzedazy& dm = Dm();
    const std::int64_t c = Cennik("AAA");
    struct Case {
        const char* name;
        const char* setup;
        const char* message;
    };
    const Case cases[] = {
        {"component", "INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (1, 900, 'I')",
         "Cena jest elementem innej ceny"},
        {"contract", "INSERT INTO SPECYFIKACJAUMOWY (UMOWA, WERSJA, LP, POZYCJACENNIKA) VALUES (1, 1, 1, 900)",
         "Cena jest wykorzystana w umowach"},
        {"firm price", "INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, PAKIETY) VALUES (1, 1, 900, 'A', ' ')",
         "Cena jest wykorzystana w umowach"},
        {"invoice", "INSERT INTO SPECYFIKACJAFAKTURY (POZYCJACENNIKA) VALUES (900)", "Cena jest wykorzystana w fakturach"},
    };
    Pozycja(900, c, "Wizyta", "100");
    for (const Case& k : cases) {
        Exec(k.setup);
        // The item is read again for each case, so that the delete starts from a current record.
        dm.CenyOtworz(900);
        EXPECT_EQ(Refused([&] { dm.CenyUsun(); }), k.message) << k.name;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM CENYSPRZEDAZY WHERE KLUCZ = 900"), 1) << k.name;
        // All four tables are emptied so that the next case is refused by its own row alone. The
        // contract and firm price cases expect the same message, and a leftover row of one would
        // hide a missing check of the other.
        for (const char* t : {"SKLADNIKICEN", "SPECYFIKACJAUMOWY", "CENYFIRMOWE", "SPECYFIKACJAFAKTURY"})
            Exec(std::string("DELETE FROM ") + t);
    }
    // A component of type "R" (a procedure) of the item itself does not hold it.
    Exec("INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (900, 900, 'R')");
    // The component row points to procedure 900, whose number equals the item's key. A check that
    // ignored TYP would take it for a use of the item and refuse.
    dm.CenyOtworz(900);
    dm.CenyUsun();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CENYSPRZEDAZY WHERE KLUCZ = 900"), 0);
}

// A line holds code, name and margin separated by semicolons, with a decimal comma:
// "DET;Detaliczna;12,5" gives the margin 12.5. The empty line between the two is skipped, a margin
// may be negative, and an unknown code yields zero instead of an error.
TEST_F(Cenniki, PriceKindsAndMargins)
{
    TdmCennikiSprzedazy& dm = Dm("[RodzajeCen]\r\nDET;Detaliczna;12,5\r\n\r\nHUR;Hurtowa;-3\r\n");
    EXPECT_EQ(dm.SlownikRodzajowCen(), "DET=Detaliczna\nHUR=Hurtowa\n");
    EXPECT_EQ(dm.MarzaCeny("DET"), D("12.5"));
    EXPECT_EQ(dm.MarzaCeny("HUR"), D("-3"));
    EXPECT_TRUE(dm.MarzaCeny("XYZ").IsZero());
}

// A component's type decides which table its key refers to: "R" a procedure, "I" another item of a
// price list. The name and symbol shown for it are looked up there.
TEST_F(Cenniki, ComponentsUnitsAndPersons)
{
    TdmCennikiSprzedazy& dm = Dm();
    const std::int64_t c = Cennik("AAA");
    Pozycja(900, c, "Pakiet badań", "0");
    Pozycja(901, c, "Morfologia", "20", "MOR");
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, SYMBOL, MKPM, CENA) VALUES (50, 'EKG', 'E1', '89.52', 35)");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (7, 'Nowak', 'Anna')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (8, 'Adamska', 'Ewa')");
    dm.SkladnikiCenOtworz(900);
    dm.SkladnikiCenDolacz(900, 50, "R");
    dm.SkladnikiCenDolacz(900, 901, "I");
    // The open dataset shows both rows without being opened again, so joining a component also
    // refreshes the list.
    ASSERT_EQ(dm.SkladnikiCen.RecordCount(), 2);
    dm.SkladnikiCen.First();
    EXPECT_EQ(dm.SkladnikiCen.FieldByName("NazwaSkladnika").AsString(), "EKG");
    // For a procedure the symbol shown is its MKPM value 89.52, not its SYMBOL "E1"; for an item,
    // below, it is the identifier "MOR".
    EXPECT_EQ(dm.SkladnikiCen.FieldByName("SymbolProc").AsString(), "89.52");
    dm.SkladnikiCen.Next();
    EXPECT_EQ(dm.SkladnikiCen.FieldByName("NazwaSkladnika").AsString(), "Morfologia");
    EXPECT_EQ(dm.SkladnikiCen.FieldByName("SymbolProc").AsString(), "MOR");
    // The type is passed as well, because 901 alone could be the key of a procedure or of an item.
    dm.SkladnikiCenOdlacz(900, 901, "I");
    EXPECT_EQ(dm.SkladnikiCen.RecordCount(), 1);

    dm.OsobyWykonujaceOtworz(900);
    dm.OsobyWykonujacePodlacz(900, 7);
    dm.OsobyWykonujacePodlacz(900, 8);
    ASSERT_EQ(dm.OsobyWykonujace.RecordCount(), 2);
    dm.OsobyWykonujace.First();
    // Adamska was joined second but is listed first, so the list does not follow the order of
    // joining.
    EXPECT_EQ(dm.OsobyWykonujace.FieldByName("NAZWISKO").AsString(), "Adamska");
    dm.OsobyWykonujaceOdlacz(900, 8);
    EXPECT_EQ(dm.OsobyWykonujace.RecordCount(), 1);
    // Here the link is stored before the list is opened, so joining does not depend on an open
    // dataset.
    dm.JednostkiWykonujacePodlacz(900, 3);
    dm.JednostkiWykonujaceOtworz(900);
    EXPECT_EQ(dm.JednostkiWykonujace.RecordCount(), 1);
    dm.JednostkiWykonujaceOdlacz(900, 3);
    EXPECT_EQ(dm.JednostkiWykonujace.RecordCount(), 0);
}

// ---------------------------------------------------------------------------
// Firm prices and packages

TEST_F(Cenniki, FirmPricePackagesInOneContractVersion)
{
    // Within one contract version a package may have one price for an item, whether it is named
    // alone in PAKIET or inside the list in PAKIETY. The test stores one row of each form and then
    // tries the combinations that collide.
    TdmCennikiSprzedazy& dm = Dm();
    const std::int64_t c = Cennik("AAA");
    Pozycja(900, c, "Wizyta", "100");
    Umowa(1, 1, 7, Dzien(2024, 1, 1), Variant(), {"A", "B", "C"});
    CenaFirmowa(1, 1, 900, "A", "");
    CenaFirmowa(1, 1, 900, "", "|B|;|C|");
    // The unused one of the two columns holds a single space, not NULL, so conditions on these
    // columns compare with ' '.
    EXPECT_EQ(Value("SELECT PAKIETY FROM CENYFIRMOWE WHERE PAKIET = 'A'").AsString(), " ");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CENYFIRMOWE WHERE PAKIET = ' ' AND PAKIETY = '|B|;|C|'"), 1);
    // Package B has no row of its own, but the list "|B|;|C|" already prices it.
    EXPECT_EQ(Refused([&] { CenaFirmowa(1, 1, 900, "B", ""); }), "Istnieje już dla pakietu pozycja cennika");
    dm.CenyFirmoweAnuluj();
    // A second list, even of other packages, collides with the first list row.
    EXPECT_EQ(Refused([&] { CenaFirmowa(1, 1, 900, "", "|D|"); }), "Istnieje już dla pakietu pozycja cennika");
    dm.CenyFirmoweAnuluj();
    // Editing A into B, which the list row names, is refused.
    dm.WykazCenFirmowychOtworz(1, 1, "A");
    ASSERT_EQ(dm.WykazCenFirmowych.RecordCount(), 1);
    // Opens the editable row that belongs to the current row of the list; the list itself is for
    // reading.
    dm.PodlaczCeneFirmowa();
    ASSERT_EQ(dm.CenyFirmowe.RecordCount(), 1);
    dm.CenyFirmowe.Edit();
    dm.CenyFirmowe.FieldByName("PAKIET").SetAsString("B");
    EXPECT_EQ(Refused([&] { dm.CenyFirmoweZapisz(); }), "Istnieje już dla pakietu pozycja cennika");
    dm.CenyFirmoweAnuluj();
    // Both package lists of the version, and their descriptions.
    dm.WykazCenFirmowychOtworz(1, 1, "A;C");
    // A matches the row of the single package and C matches the row with the list, so both are
    // found.
    ASSERT_EQ(dm.WykazCenFirmowych.RecordCount(), 2);
    // The list row (single package " ") comes first.
    dm.WykazCenFirmowych.First();
    EXPECT_EQ(dm.WykazCenFirmowych.FieldByName("OpisPakietow").AsString(), "B, C");
    // A separator without any package name filters nothing, and both rows come back.
    dm.WykazCenFirmowychOtworz(1, 1, ";");
    EXPECT_EQ(dm.WykazCenFirmowych.RecordCount(), 2);
}

TEST_F(Cenniki, PackageIdentifiersAreMatchedLiterally)
{
    // "%" and "_" of an identifier are no wildcards.
    TdmCennikiSprzedazy& dm = Dm();
    const std::int64_t c = Cennik("AAA");
    Pozycja(900, c, "Wizyta", "100");
    // As a LIKE pattern "A_1" would also match "AX1", and "%" would match every package, so these
    // names show whether the search escapes them.
    Umowa(1, 1, 7, Dzien(2024, 1, 1), Variant(), {"A_1", "AX1", "%"});
    CenaFirmowa(1, 1, 900, "", "|AX1|");
    CenaFirmowa(1, 1, 900, "A_1", "");
    // Two rows are stored, and a wildcard match would return the "|AX1|" row too.
    dm.WykazCenFirmowychOtworz(1, 1, "A_1");
    EXPECT_EQ(dm.WykazCenFirmowych.RecordCount(), 1);
    // The contract does have a package "%", so it is found as valid, but no price row names that
    // package.
    dm.WykazCenFirmowychOtworz(7, "%", EncodeDate(2024, 2, 1), 0);
    EXPECT_EQ(dm.WykazCenFirmowych.RecordCount(), 0);
    // Spaces around the package are dropped before the search.
    dm.WykazCenFirmowychOtworz(7, " A_1 ", EncodeDate(2024, 2, 1), 0);
    EXPECT_EQ(dm.WykazCenFirmowych.RecordCount(), 1);
    // A backslash is itself, not the escape of what follows it.
    Umowa(2, 1, 8, Dzien(2024, 1, 1), Variant(), {"K\\1", "K1"});
    CenaFirmowa(2, 1, 900, "", "|K\\1|");
    for (const char* pakiet : {"K\\1", "K1"}) {
        dm.WykazCenFirmowychOtworz(8, pakiet, EncodeDate(2024, 2, 1), 0);
        // The one row names "K\1". If the backslash were read as an escape, the search for "K\1"
        // would look for "K1" and the two results would change.
        EXPECT_EQ(dm.WykazCenFirmowych.RecordCount(), std::string(pakiet) == "K1" ? 0 : 1) << pakiet;
    }
}

// The same item may be priced in several contracts of a firm as long as their periods do not
// overlap. Contract 1 ends on 2023-12-31 and contract 2 starts the next day, so both are accepted;
// contract 3 runs from June 2023 and overlaps both.
TEST_F(Cenniki, AnItemInOverlappingContractsOfOneFirm)
{
    Dm();
    const std::int64_t c = Cennik("AAA");
    Pozycja(900, c, "Wizyta", "100");
    Umowa(1, 1, 7, Dzien(2023, 1, 1), Dzien(2023, 12, 31), {"A"});
    Umowa(2, 1, 7, Dzien(2024, 1, 1), Variant(), {"A"});
    Umowa(3, 1, 7, Dzien(2023, 6, 1), Variant(), {"A"});
    Umowa(4, 1, 8, Dzien(2023, 6, 1), Variant(), {"A"});
    CenaFirmowa(1, 1, 900, "A", "");
    CenaFirmowa(2, 1, 900, "A", "");
    EXPECT_EQ(Refused([&] { CenaFirmowa(3, 1, 900, "A", ""); }),
              "Pozycja cennika występuje w innej umowie dla tej samej firmy");
    // The refused row is still being inserted and has to go before the next price is appended.
    Dm().CenyFirmoweAnuluj();
    // Another firm is no obstacle.
    CenaFirmowa(4, 1, 900, "A", "");
    // The 3 rows belong to contracts 1, 2 and 4.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CENYFIRMOWE"), 3);
}

// The contract is chosen first and its prices are read afterwards: among the versions valid on the
// day and holding the package, the highest contract wins, then its highest version. Prices of
// other valid contracts are not mixed in.
TEST_F(Cenniki, ValidContractVersionTakesTheHighestContractAndVersion)
{
    TdmCennikiSprzedazy& dm = Dm();
    const std::int64_t c = Cennik("AAA");
    Pozycja(900, c, "Wizyta", "100");
    Pozycja(901, c, "Porada", "100");
    Umowa(5, 1, 7, Dzien(2024, 1, 1), Variant(), {"A"});
    Umowa(7, 1, 7, Dzien(2024, 1, 1), Dzien(2024, 3, 31), {"A"});
    Umowa(7, 2, 7, Dzien(2024, 4, 1), Variant(), {"A"});
    // Written by SQL because contracts 5 and 7 overlap for firm 7, and the module refuses the same
    // item in both.
    Exec("INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, PAKIETY, CENA) VALUES (5, 1, 900, 'A', ' ', 1)");
    Exec("INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, PAKIETY, CENA) VALUES (7, 1, 900, 'A', ' ', 2)");
    Exec("INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, PAKIETY, CENA) VALUES (7, 2, 901, 'A', ' ', 3)");
    dm.WykazCenFirmowychOtworz(7, "A", EncodeDate(2024, 5, 1), 0);
    // On 2024-05-01 both contract 5 and version 2 of contract 7 are valid. Contract 7 wins, and
    // its version 2 prices only item 901, so one row is expected.
    ASSERT_EQ(dm.WykazCenFirmowych.RecordCount(), 1);
    EXPECT_EQ(dm.WykazCenFirmowych.FieldByName("UMOWA").AsInteger(), 7);
    EXPECT_EQ(dm.WykazCenFirmowych.FieldByName("WERSJA").AsInteger(), 2);
    // Valid on the end day of the period is enough.
    dm.WykazCenFirmowychOtworz(7, "A", EncodeDate(2023, 12, 1), EncodeDate(2024, 2, 1));
    // On the first day, 2023-12-01, no contract holds. On the end day, 2024-02-01, contract 5 and
    // version 1 of contract 7 do, and the higher contract is taken.
    ASSERT_EQ(dm.WykazCenFirmowych.RecordCount(), 1);
    EXPECT_EQ(dm.WykazCenFirmowych.FieldByName("WERSJA").AsInteger(), 1);
    // Neither day valid: nothing.
    dm.WykazCenFirmowychOtworz(7, "A", EncodeDate(2023, 1, 1), 0);
    // Without a valid contract the dataset stays closed instead of open and empty, so callers have
    // to check Active before they count records.
    EXPECT_FALSE(dm.WykazCenFirmowych.Active());
    dm.WykazCenFirmowychOtworz(7, "B", EncodeDate(2024, 5, 1), 0);
    // The contract is valid on that day but has no package B, which counts as no contract at all.
    EXPECT_FALSE(dm.WykazCenFirmowych.Active());
    EXPECT_EQ(dm.SlownikPakietowUmowy(7, 2), "A=Pakiet A\n");
}

// The prices of a version are copied into the next version of the same contract as one operation.
// Each copied row passes the check against other contracts of the firm, and a single refusal
// undoes the whole copy.
TEST_F(Cenniki, ANewVersionOfPricesIsCopiedWholeOrNotAtAll)
{
    TdmCennikiSprzedazy& dm = Dm();
    const std::int64_t c = Cennik("AAA");
    Pozycja(900, c, "Wizyta", "100");
    Pozycja(901, c, "Porada", "100");
    Umowa(1, 1, 7, Dzien(2024, 1, 1), Dzien(2024, 6, 30), {"A"});
    Umowa(1, 2, 7, Dzien(2024, 7, 1), Variant(), {"A"});
    // Contract 2 starts in September. That does not touch version 1, which ends in June, but it
    // overlaps the open-ended version 2, so the conflict appears only when the prices are copied.
    Umowa(2, 1, 7, Dzien(2024, 9, 1), Variant(), {"A"});
    CenaFirmowa(1, 1, 900, "A", "", "40");
    CenaFirmowa(1, 1, 901, "", "|A|", "45");
    // The second row's item is also priced by contract 2 from September: refused.
    Exec("INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, PAKIETY) VALUES (2, 1, 901, 'A', ' ')");
    EXPECT_EQ(Refused([&] { dm.NowaWersjaCenFirmowych(1, 1); }),
              "Pozycja cennika występuje w innej umowie dla tej samej firmy");
    // Item 900 has no conflict and could have been copied alone; 0 instead of 1 shows that nothing
    // of the attempt stays.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CENYFIRMOWE WHERE UMOWA = 1 AND WERSJA = 2"), 0);
    Exec("DELETE FROM CENYFIRMOWE WHERE UMOWA = 2");
    dm.NowaWersjaCenFirmowych(1, 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CENYFIRMOWE WHERE UMOWA = 1 AND WERSJA = 2"), 2);
    // The package list and, below, the price are carried over unchanged, not only the item's key.
    EXPECT_EQ(Value("SELECT PAKIETY FROM CENYFIRMOWE WHERE UMOWA = 1 AND WERSJA = 2 AND CENASPRZEDAZY = 901").AsString(),
              "|A|");
    EXPECT_EQ(Value("SELECT CENA FROM CENYFIRMOWE WHERE UMOWA = 1 AND WERSJA = 2 AND CENASPRZEDAZY = 900")
                  .AsDecimal(4),
              D("40"));
}

// Dates are counted from today because the status depends on the current day. Firm 7 has a
// contract that is still open, while the contract of firm 8 ended 10 days ago.
TEST_F(Cenniki, PatientPackagesChecksAndStatus)
{
    TdmCennikiSprzedazy& dm = Dm();
    const TDateTime dzis = Today();
    Umowa(1, 1, 7, Variant::FromDateTime(dzis - 100), Variant(), {"A"});
    Umowa(2, 1, 8, Variant::FromDateTime(dzis - 100), Variant::FromDateTime(dzis - 10), {"B"});
    dm.PakietyPacjentowOtworz(3);
    // Appends one package period and saves it; 0 as the last day means open-ended. A refused
    // period stays in the dataset until PakietyAnuluj.
    auto dodaj = [&](std::int64_t firma, const char* pakiet, TDateTime od, TDateTime doDnia) {
        dm.PakietyPacjentow.Append();
        dm.PakietyPacjentow.FieldByName("PACJENT").SetAsInteger(3);
        dm.PakietyPacjentow.FieldByName("FIRMA").SetAsInteger(firma);
        dm.PakietyPacjentow.FieldByName("PAKIET").SetAsString(pakiet);
        dm.PakietyPacjentow.FieldByName("DATA_OD").SetAsDateTime(od);
        dm.PakietyPacjentow.FieldByName("DATA_DO").SetAsDateTime(doDnia);
        dm.PakietyZapisz();
    };
    EXPECT_EQ(Refused([&] { dodaj(7, "", dzis, 0); }), "Brak pakietu");
    dm.PakietyAnuluj();
    // The date 0 counts as missing, not as a day in the past.
    EXPECT_EQ(Refused([&] { dodaj(7, "A", 0, 0); }), "Brak daty początku");
    dm.PakietyAnuluj();
    dodaj(7, "A", dzis - 30, dzis - 1);
    // The period ended yesterday, so it is finished although the firm's contract still runs.
    EXPECT_EQ(dm.PakietyPacjentow.FieldByName("Status").AsString(), "Z");
    EXPECT_EQ(dm.PakietyPacjentow.FieldByName("OpisStatusu").AsString(), "Zakończony");
    dodaj(8, "B", dzis - 30, 0);
    // The patient's own period is open, but the contract behind it has ended, and that decides the
    // status.
    EXPECT_EQ(dm.PakietyPacjentow.FieldByName("OpisStatusu").AsString(), "Koniec umowy");
    // A second period overlapping the first one is refused...
    EXPECT_EQ(Refused([&] { dodaj(7, "A", dzis - 5, 0); }), "Istnieje już wybrany pakiet dla firmy");
    dm.PakietyAnuluj();
    // ...but a later one is not, and extending a period by an edit is accepted.
    dodaj(7, "A", dzis, 0);
    // This period starts today, the day after the first one ended: periods that only adjoin do not
    // overlap.
    EXPECT_EQ(dm.PakietyPacjentow.FieldByName("OpisStatusu").AsString(), "Aktualny");
    dm.PakietyPacjentowOtworz(3);
    // Firm 7 now has two periods for this patient, so the first day is needed to find the right
    // one.
    ASSERT_TRUE(dm.PakietyPacjentow.Locate("FIRMA;DATA_OD", {Variant(7), Variant::FromDateTime(dzis - 30)}));
    dm.PakietyPacjentow.Edit();
    dm.PakietyPacjentow.FieldByName("DATA_DO").SetAsDateTime(dzis - 1 + 0.0);
    // The check must leave out the record being edited, otherwise the period would collide with
    // itself.
    dm.PakietyZapisz();
    // Two periods of firm 7 and one of firm 8; the refused ones left no row.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PAKIETYPACJENTOW WHERE PACJENT = 3"), 3);
}

// With SynchronizacjaCenyFirmowej set, the editable dataset CenyFirmowe opens on the list's
// current row, follows the cursor and closes with the list.
TEST_F(Cenniki, TheEditableFirmPriceFollowsTheList)
{
    TdmCennikiSprzedazy& dm = Dm("[JednostkiMiaryMaterialow]\r\nszt=sztuka\r\n");
    const std::int64_t c = Cennik("AAA");
    Pozycja(900, c, "Wizyta", "100", "W1");
    Pozycja(901, c, "Porada", "80", "P1");
    // An item that is no longer current remains in the firm's price list and is only marked "N".
    Exec("UPDATE CENYSPRZEDAZY SET JM = 'szt', AKTUALNE = 'N' WHERE KLUCZ = 901");
    Umowa(1, 1, 7, Dzien(2024, 1, 1), Variant(), {"A"});
    CenaFirmowa(1, 1, 900, "A", "", "70");
    CenaFirmowa(1, 1, 901, "", "|A|", "60");
    // CenaFirmowa leaves the editable dataset open. Closing it here means that the Active check
    // below can only be met by the synchronisation.
    dm.CenyFirmowe.Close();
    dm.SynchronizacjaCenyFirmowej = true;
    dm.WykazCenFirmowychOtworz(7, "A", EncodeDate(2024, 3, 1), 0);
    ASSERT_EQ(dm.WykazCenFirmowych.RecordCount(), 2);
    // Ordered by list name, then item identifier: P1 first.
    EXPECT_EQ(dm.WykazCenFirmowych.FieldByName("CS_IDENT").AsString(), "P1");
    EXPECT_EQ(dm.WykazCenFirmowych.FieldByName("OpisJM").AsString(), "sztuka");
    EXPECT_EQ(dm.WykazCenFirmowych.FieldByName("OpisAktualne").AsString(), "N");
    ASSERT_TRUE(dm.CenyFirmowe.Active());
    // Moving was not needed: opening the list already attached the price of its first row.
    EXPECT_EQ(dm.CenyFirmowe.FieldByName("CENASPRZEDAZY").AsInteger(), 901);
    dm.WykazCenFirmowych.Next();
    EXPECT_EQ(dm.CenyFirmowe.FieldByName("CENASPRZEDAZY").AsInteger(), 900);
    // 70 is the firm's price; the item's own price in the list is 100.
    EXPECT_EQ(dm.CenyFirmowe.FieldByName("CENA").Value().AsDecimal(4), D("70"));
    dm.WykazCenFirmowychWyczysc();
    EXPECT_FALSE(dm.CenyFirmowe.Active());
}

// ---------------------------------------------------------------------------
// Commission and promotion groups

TEST_F(Cenniki, PromotionItemsAddedTogetherAndDescribed)
{
    // Follows a promotion from its defaults through the joint saving of its items to the price a
    // buyer gets on a given day.
    TdmCennikiSprzedazy& dm = Dm("[RodzajeProwizji]\r\n5=Wszyscy\r\n[TypyCennikow]\r\nO=Ogólny\r\n");
    const std::int64_t c = Cennik("AAA");
    dm.CennikiOtworz(0);
    EXPECT_EQ(dm.CennikiSprzedazy.FieldByName("OpisRodzaju").AsString(), "Ogólny");
    Pozycja(900, c, "Wizyta", "100");
    Pozycja(901, c, "Porada", "80");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPAPROWIZYJNA) VALUES (7, 'Nowak', 'Anna', 1)");
    TdmOsoby osoby(*system_);
    // dm keeps a plain pointer to this local object and outlives it until TearDown, so the pointer
    // is cleared at the end of the test.
    dm.dmOsoby = &osoby;
    dm.ProwizjeNaDzien = EncodeDate(2024, 6, 3);
    // A promotion group lists no persons, even one pointing at it.
    Exec("INSERT INTO GRUPYPROWIZYJNE (KLUCZ, TYP, NAZWA) VALUES (1, 'P', 'Lato')");
    dm.GrupyProwizyjneOtworz("P");
    EXPECT_FALSE(osoby.Osoby.Active() && !osoby.Osoby.IsEmpty());
    dm.ProwizjeAppend();
    // A new rule starts with code "5" and 100 percent; the description of the code comes from the
    // parameters.
    EXPECT_EQ(dm.Prowizje.FieldByName("DOTYCZY").AsString(), "5");
    EXPECT_EQ(dm.Prowizje.FieldByName("PROCENT").Value().AsDecimal(4), D("100"));
    dm.Prowizje.FieldByName("DNITYGODNIA").SetAsString("1;7");
    dm.ProwizjeZapisz();
    EXPECT_EQ(dm.Prowizje.FieldByName("OpisProwizji").AsString(), "Wszyscy");
    // Days are numbered from Monday as 1 to Sunday as 7, so "1;7" reads "Po,Ni".
    EXPECT_EQ(dm.Prowizje.FieldByName("OpisDniTygodnia").AsString(), "Po,Ni");
    // SADNI is derived at the save: "1" because days are given. A rule without days gets "2".
    EXPECT_EQ(Value("SELECT SADNI FROM PROWIZJE").AsString(), "1");
    // Many items, one apply.
    dm.WstawianiePozycjiProwizji = true;
    dm.PodlaczPozycjeProwizji();
    // The last argument says whether to write now. With false the item waits in the dataset, so
    // the count stays 0 until the third call passes true and stores all three together.
    dm.PozycjeProwizjiDolacz(c, 900, D("70"), false);
    dm.PozycjeProwizjiDolacz(c, 901, D("50"), false);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJEPROWIZJI"), 0);
    dm.PozycjeProwizjiDolacz(c, 902, D("1"), true);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJEPROWIZJI"), 3);
    // The items left out of a rule's item choice.
    TQelOpenDataObject o;
    o.FieldByName("CSCennik").SetAsInteger(c);
    // Leaves out the items that the rule already has. Both items of the list are in it, so none is
    // offered; once 901 is taken out of the rule, one is.
    o.FieldByName("CSBezPozycjiDlaProwizji").SetAsInteger(dm.Prowizje.FieldByName("KLUCZ").AsInteger());
    dm.CenyOtworz(o);
    EXPECT_EQ(dm.CenySprzedazy.RecordCount(), 0);
    Exec("DELETE FROM POZYCJEPROWIZJI WHERE CENASPRZEDAZY = 901");
    dm.CenyOtworz(o);
    EXPECT_EQ(dm.CenySprzedazy.RecordCount(), 1);
    // The promotion applies on its days only (2024-06-03 was a Monday).
    EXPECT_EQ(dm.CenaPromocyjna(900, 0, EncodeDate(2024, 6, 3), D("100")), D("70"));
    // The 4th was a Tuesday, which is not among the days "1;7", so the price passed in comes back
    // unchanged.
    EXPECT_EQ(dm.CenaPromocyjna(900, 0, EncodeDate(2024, 6, 4), D("100")), D("100"));
    // The local osoby is destroyed before TearDown frees the module.
    dm.dmOsoby = nullptr;
}

// Covers the checks of a commission rule in a group of persons. Missing or contradictory data is
// refused outright, while an overlap with a rule of the same code is only asked about and may be
// accepted.
TEST_F(Cenniki, RuleChecksAndTheOverlapQuestion)
{
    TdmCennikiSprzedazy& dm = Dm();
    dm.GrupyProwizyjneOtworz("G");
    dm.GrupyProwizyjneAppend();
    dm.GrupyProwizyjne.FieldByName("NAZWA").SetAsString("Lekarze");
    dm.GrupyProwizyjneZapisz();
    dm.AktualnoscProwizji = 4;
    dm.PodlaczProwizje();
    // Appends one rule and saves it; a firm of 0 leaves FIRMA unset. After a refusal the caller
    // has to cancel the rule.
    auto regula = [&](const char* dotyczy, std::int64_t firma, Variant od, Variant doDnia) {
        dm.ProwizjeAppend();
        dm.Prowizje.FieldByName("DOTYCZY").SetAsString(dotyczy);
        if (firma > 0)
            dm.Prowizje.FieldByName("FIRMA").SetAsInteger(firma);
        dm.Prowizje.FieldByName("DATA_OD").SetValue(od);
        dm.Prowizje.FieldByName("DATA_DO").SetValue(doDnia);
        dm.ProwizjeZapisz();
    };
    // Code "3" keeps no firm; code "2" needs one.
    regula("3", 7, Dzien(2024, 1, 1), Variant());
    EXPECT_TRUE(Value("SELECT FIRMA FROM PROWIZJE WHERE DOTYCZY = '3'").IsNull());
    // The two flags joined: both are "2" because neither units nor days were given.
    EXPECT_EQ(Value("SELECT DLAZAKLADU || SADNI FROM PROWIZJE WHERE DOTYCZY = '3'").AsString(), "22");
    EXPECT_EQ(Refused([&] { regula("2", 0, Dzien(2024, 1, 1), Variant()); }), "Brak firmy");
    dm.ProwizjeAnuluj();
    EXPECT_EQ(Refused([&] { regula("4", 0, Dzien(2024, 5, 1), Dzien(2024, 4, 1)); }),
              "Data końca wcześniejsza od początku");
    dm.ProwizjeAnuluj();
    // Until now one rule was stored and two were refused for their own data, so there was nothing
    // to overlap.
    EXPECT_TRUE(interaction_->questions.empty());
    // Another code over the same period: no question.
    regula("5", 0, Dzien(2024, 1, 1), Variant());
    EXPECT_TRUE(interaction_->questions.empty());
    // The same code overlapping: asked; "No" writes nothing, "Yes" saves.
    auto nie = std::make_shared<ScriptedInteraction>(std::vector<bool>{false});
    // A fresh scripted user holds one prepared answer, here "No", and its own record of questions.
    SetUserInteraction(nie);
    EXPECT_THROW(regula("5", 0, Dzien(2024, 6, 1), Dzien(2024, 12, 31)), SilentAbort);
    ASSERT_EQ(nie->questions.size(), 1u);
    EXPECT_EQ(nie->questions[0],
              "UWAGA\n\rOkres wazności opisu prowizji pokrywa się z innym opisem,\n\rco może spowodować "
              "niejednoznaczność i błędy w rozliczeniach\n\r\n\rCzy kontynuować zapis ?");
    dm.ProwizjeAnuluj();
    // Only the rule saved before the question is there; the declined one was not written.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PROWIZJE WHERE DOTYCZY = '5'"), 1);
    auto tak = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(tak);
    regula("5", 0, Dzien(2024, 6, 1), Dzien(2024, 12, 31));
    EXPECT_EQ(tak->questions.size(), 1u);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PROWIZJE WHERE DOTYCZY = '5'"), 2);
    // Code "2" rules of different firms do not overlap each other.
    regula("2", 7, Dzien(2024, 1, 1), Variant());
    regula("2", 8, Dzien(2024, 1, 1), Variant());
    // Still the one question from the previous save: for code "2" the firm is part of the
    // comparison.
    EXPECT_EQ(tak->questions.size(), 1u);
    SetUserInteraction(interaction_);
}

// The three rules lie before, around and after today, so each value of the currency filter can
// pick a different one. The second half shows that items may be added only while
// WstawianiePozycjiProwizji is set.
TEST_F(Cenniki, RulesListedByCurrencyAndItemsGuarded)
{
    TdmCennikiSprzedazy& dm = Dm();
    const std::int64_t c = Cennik("AAA");
    Pozycja(900, c, "Wizyta", "100");
    Exec("INSERT INTO GRUPYPROWIZYJNE (KLUCZ, TYP, NAZWA) VALUES (1, 'P', 'Promocje')");
    // Rule 10 ended 30 days ago, rule 11 has run for 10 days, and rule 12 starts in 10 days.
    const TDateTime dzis = Today();
    Exec("INSERT INTO PROWIZJE (KLUCZ, GRUPA, DATA_OD, DATA_DO, DOTYCZY) VALUES (10, 1, ?, ?, '5')",
         {Variant::FromDateTime(dzis - 60), Variant::FromDateTime(dzis - 30)});
    Exec("INSERT INTO PROWIZJE (KLUCZ, GRUPA, DATA_OD, DOTYCZY) VALUES (11, 1, ?, '4')",
         {Variant::FromDateTime(dzis - 10)});
    Exec("INSERT INTO PROWIZJE (KLUCZ, GRUPA, DATA_OD, DOTYCZY) VALUES (12, 1, ?, '4')",
         {Variant::FromDateTime(dzis + 10)});
    struct Case {
        int aktualnosc;
        std::vector<std::int64_t> klucze;
    };
    // Filter 1 keeps the running rule, 2 the finished one, 3 the coming one, and 0 all three.
    for (const Case& k : {Case{1, {11}}, Case{2, {10}}, Case{3, {12}}, Case{0, {10, 11, 12}}}) {
        dm.AktualnoscProwizji = k.aktualnosc;
        // Opening the groups also loads the rules of the current group, and the filter has to be
        // set before that.
        dm.GrupyProwizyjneOtworz("P");
        std::vector<std::int64_t> klucze;
        for (dm.Prowizje.First(); !dm.Prowizje.Eof(); dm.Prowizje.Next())
            klucze.push_back(dm.Prowizje.FieldByName("KLUCZ").AsInteger());
        EXPECT_EQ(klucze, k.klucze) << k.aktualnosc;
    }
    // Items go in only while allowed; the guard ends the action silently.
    ASSERT_TRUE(dm.Prowizje.Locate("KLUCZ", {Variant(11)}));
    EXPECT_THROW(dm.PozycjeProwizjiDolacz(c, 900, D("70"), true), SilentAbort);
    // Unlike a duplicate identifier of an item, this refusal gives the user no notice.
    EXPECT_TRUE(interaction_->infos.empty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJEPROWIZJI"), 0);
    dm.WstawianiePozycjiProwizji = true;
    dm.PozycjeProwizjiDolacz(c, 900, D("70"), true);
    EXPECT_EQ(dm.PozycjeProwizji.FieldByName("NazwaCeny").AsString(), "Wizyta");
    EXPECT_EQ(dm.PozycjeProwizji.FieldByName("NazwaCennika").AsString(), "Cennik AAA");
    // The list's own price of 100 is shown beside the promotion, whose price is 70.
    EXPECT_EQ(dm.PozycjeProwizji.FieldByName("CenaCennika").Value().AsDecimal(4), D("100"));
    // Deleting the rule takes its items with it.
    dm.ProwizjeUsun();
    // Counted over the whole table, so no item is left that points to the deleted rule.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZYCJEPROWIZJI"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PROWIZJE WHERE KLUCZ = 11"), 0);
}

// A person belongs to at most one group, kept in the person's own record as GRUPAPROWIZYJNA.
// Joining, leaving and deleting a group therefore change OSOBY as well as the groups.
TEST_F(Cenniki, PersonsOfGroups)
{
    TdmCennikiSprzedazy& dm = Dm();
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (7, 'Nowak', 'Anna')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (8, 'Lis', 'Jan')");
    TdmOsoby osoby(*system_);
    dm.dmOsoby = &osoby;
    // An individual group is named after its person, both saved together.
    dm.GrupyProwizyjneOtworz("I");
    dm.GrupyProwizyjneAppend(7);
    // With a person given, the append has already saved the group, so the key can be used in
    // queries at once without a save call.
    const std::int64_t grupa = dm.GrupyProwizyjne.FieldByName("KLUCZ").AsInteger();
    EXPECT_EQ(Value("SELECT NAZWA FROM GRUPYPROWIZYJNE WHERE KLUCZ = ?", {Variant(grupa)}).AsString(), "Nowak Anna");
    EXPECT_EQ(Value("SELECT GRUPAPROWIZYJNA FROM OSOBY WHERE KLUCZ = 7").AsInteger(), grupa);
    EXPECT_EQ(dm.GrupyProwizyjne.FieldByName("OpisOsoby").AsString(), "Nowak Anna");
    osoby.OsobyOtworz(7);
    EXPECT_EQ(osoby.Osoby.FieldByName("OpisGrupyProwizyjnej").AsString(), "Nowak Anna");
    // The person already belongs to a group: refused, and no group is left behind.
    EXPECT_EQ(Refused([&] { dm.GrupyProwizyjneAppend(7); }), "Osoba jest już podłączona do grupy : Nowak Anna");
    // The refusal comes while a second group is being made for the same person; the count of 1
    // shows that this group did not survive.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GRUPYPROWIZYJNE"), 1);
    EXPECT_EQ(Value("SELECT GRUPAPROWIZYJNA FROM OSOBY WHERE KLUCZ = 7").AsInteger(), grupa);

    // A group of several persons; its deletion lets them go.
    dm.GrupyProwizyjneOtworz("G");
    dm.GrupyProwizyjneAppend();
    // A group of several persons has no person to take its name from, so the user has to enter
    // one.
    EXPECT_EQ(Refused([&] { dm.GrupyProwizyjneZapisz(); }), "Brak nazwy");
    dm.GrupyProwizyjne.FieldByName("NAZWA").SetAsString("Pielęgniarki");
    dm.GrupyProwizyjneZapisz();
    EXPECT_EQ(dm.DolaczDoGrupy(8), "Lis Jan");
    dm.PodlaczOsobyGrupy();
    // Only the person with key 8 is listed; the person with key 7 stays with the individual group.
    EXPECT_EQ(osoby.Osoby.RecordCount(), 1);
    dm.GrupyProwizyjneUsun();
    // The person remains and merely loses the link to the deleted group.
    EXPECT_TRUE(Value("SELECT GRUPAPROWIZYJNA FROM OSOBY WHERE KLUCZ = 8").IsNull());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM GRUPYPROWIZYJNE"), 1);
    // Works by the person's key, although the group that was current has just been deleted.
    dm.OdlaczOdGrupy(7);
    EXPECT_TRUE(Value("SELECT GRUPAPROWIZYJNA FROM OSOBY WHERE KLUCZ = 7").IsNull());
    dm.dmOsoby = nullptr;
}

// ---------------------------------------------------------------------------
// Current prices of the listed items

TEST_F(Cenniki, CurrentPricesOfListedItems)
{
    // The expected prices show the order of the rules: the list price with the margin, the firm's
    // price in its place, and a promotion on top unless it is switched off. The section is that of
    // 2024 because CSRokVAT asks for that year.
    TdmCennikiSprzedazy& dm = Dm("[2024:ProcentyVat]\r\nZ=zw\r\n");
    const std::int64_t c = Cennik("AAA");
    Cennik("DDD", "D", 0);
    Pozycja(900, c, "Wizyta", "100", "W1");
    Pozycja(901, c, "Porada", "19.99", "P1");
    Pozycja(902, c, "Stara", "10", "S1");
    Exec("UPDATE CENYSPRZEDAZY SET AKTUALNE = 'N' WHERE KLUCZ = 902");
    Exec("UPDATE CENYSPRZEDAZY SET VAT = 'Z' WHERE KLUCZ = 901");
    Umowa(1, 1, 7, Dzien(2024, 1, 1), Variant(), {"A", "B"});
    Exec("INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, PAKIETY, CENA) VALUES (1, 1, 900, 'A', ' ', 80)");
    Exec("INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, PAKIETY, CENA) VALUES (1, 1, 900, ' ', '|B|', 75)");

    TQelOpenDataObject o;
    // No condition: nothing opened.
    dm.CenyOtworz(o);
    // With no condition at all the call does nothing instead of listing all items.
    EXPECT_FALSE(dm.CenySprzedazy.Active());
    o.FieldByName("CSCennik").SetAsInteger(c);
    // Leaves out item 902, which was marked as not current, so 2 of the 3 items are listed.
    o.FieldByName("CSAktualne").SetAsString("T");
    o.FieldByName("CSRokVAT").SetAsInteger(2024);
    o.FieldByName("CSMarza").SetAsFloat(12.5);
    dm.CenyOtworz(o);
    ASSERT_EQ(dm.CenySprzedazy.RecordCount(), 2);
    dm.CenySprzedazy.First();
    EXPECT_EQ(dm.CenySprzedazy.FieldByName("IDENT").AsString(), "P1");
    // 19.99 with a margin of 12.5 percent is 22.48875, rounded to four places as 22.4888.
    EXPECT_EQ(dm.CenySprzedazy.FieldByName("BiezacaCena").Value().AsDecimal(4), D("22.4888"));
    EXPECT_EQ(dm.CenySprzedazy.FieldByName("OpisVat").AsString(), "zw");
    // The firm's price wins over the margin; the buyer's package row first.
    o.FieldByName("CSFirma").SetAsInteger(7);
    o.FieldByName("CSData").SetAsDateTime(EncodeDate(2024, 6, 3));
    o.FieldByName("CSPakiet").SetAsString("B");
    dm.CenyOtworz(o);
    // With a firm and a package given, items without a firm price disappear and only 900 remains.
    ASSERT_EQ(dm.CenySprzedazy.RecordCount(), 1);
    // Package B is found in the row with the list "|B|", and the margin of 12.5 percent is not
    // added to its 75.
    EXPECT_EQ(dm.CenySprzedazy.FieldByName("BiezacaCena").Value().AsDecimal(4), D("75"));
    EXPECT_EQ(dm.CenySprzedazy.FieldByName("Firmowe").AsString(), "Tak");
    o.FieldByName("CSPakiet").SetAsString("A");
    dm.CenyOtworz(o);
    ASSERT_EQ(dm.CenySprzedazy.RecordCount(), 1);
    EXPECT_EQ(dm.CenySprzedazy.FieldByName("BiezacaCena").Value().AsDecimal(4), D("80"));
    // A promotion for everybody: 90 % of the firm's contract price of the
    // item, which knows no package (the version's row with the lowest key, 75).
    Exec("INSERT INTO GRUPYPROWIZYJNE (KLUCZ, TYP, NAZWA) VALUES (1, 'P', 'Lato')");
    Exec("INSERT INTO PROWIZJE (KLUCZ, GRUPA, DATA_OD, DOTYCZY, DLAZAKLADU, SADNI, PROCENT) "
         "VALUES (10, 1, '2024-01-01', '5', '2', '2', 90)");
    dm.CenyOtworz(o);
    // 90 percent of 75, not of the 80 that package A would pay.
    EXPECT_EQ(dm.CenySprzedazy.FieldByName("BiezacaCena").Value().AsDecimal(4), D("67.5"));
    // Asked without a firm, the promotion is applied to the price passed in: 90 percent of 100.
    EXPECT_EQ(dm.CenaPromocyjna(901, 0, EncodeDate(2024, 6, 3), D("100")), D("90"));
    // This state switches promotions off in the calculated fields. The dataset is closed so that
    // the prices are worked out again on opening.
    dm.CenySprzedazy.GetQelDataSetCustomState().WriteAsBoolean("CALCULATE", "BEZPROMOCJI", true);
    dm.CenySprzedazy.Close();
    dm.CenyOtworz(o);
    EXPECT_EQ(dm.CenySprzedazy.FieldByName("BiezacaCena").Value().AsDecimal(4), D("80"));
    // The name filter; a not allowed order is refused.
    o.FieldByName("CSPakiet").SetAsString("");
    o.FieldByName("CSAktualne").SetAsString("");
    dm.CenyOtworz(o);
    // Without a package and without the currency condition the whole list returns, items without a
    // firm price and the outdated 902 included.
    EXPECT_EQ(dm.CenySprzedazy.RecordCount(), 3);
    // Matches part of the name regardless of case: "por" finds "Porada".
    dm.FiltrujCene("por");
    EXPECT_EQ(dm.CenySprzedazy.RecordCount(), 1);
    dm.ZamknijFiltrCeny();
    EXPECT_EQ(dm.CenySprzedazy.RecordCount(), 3);
    o.FieldByName("ORDER").SetAsString("CS.Nazwa; DELETE FROM CENYSPRZEDAZY");
    EXPECT_THROW(dm.CenyOtworz(o), Error);
    // The order was refused before any of its text ran, so the items are all still there.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CENYSPRZEDAZY"), 3);
}

// A promotion and a firm's contract hold through their last day, whatever
// the hour, and end with it.
TEST_F(Cenniki, PromotionAndContractApplyOnTheirLastDay)
{
    // Last days are stored as plain dates while the time asked about may carry an hour. Compared
    // as they are, 20 June at 21:36 would lie after the end date 20 June; the comparison has to be
    // made by day.
    TdmCennikiSprzedazy& dm = Dm();
    const std::int64_t c = Cennik("AAA");
    Pozycja(900, c, "Wizyta", "100", "W1");
    Umowa(1, 1, 7, Dzien(2024, 1, 1), Dzien(2024, 6, 30), {"A"});
    Exec("INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, PAKIETY, CENA) VALUES (1, 1, 900, ' ', ' ', 80)");
    Exec("INSERT INTO GRUPYPROWIZYJNE (KLUCZ, TYP, NAZWA) VALUES (1, 'P', 'Lato')");
    // For everybody until 20 June; for firms with a contract, open-ended.
    Exec("INSERT INTO PROWIZJE (KLUCZ, GRUPA, DATA_OD, DATA_DO, DOTYCZY, DLAZAKLADU, SADNI, PROCENT) "
         "VALUES (10, 1, '2024-06-01', '2024-06-20', '4', '2', '2', 90)");
    Exec("INSERT INTO PROWIZJE (KLUCZ, GRUPA, DATA_OD, DOTYCZY, DLAZAKLADU, SADNI, PROCENT) "
         "VALUES (11, 1, '2024-06-01', '3', '2', '2', 50)");
    struct Case {
        const char* name;
        std::int64_t firma;
        TDateTime data;
        const char* cena;
    };
    const Case cases[] = {
        {"the promotion's first day", 0, EncodeDate(2024, 6, 1), "90"},
        {"the promotion's last day, evening", 0, EncodeDate(2024, 6, 20) + 0.9, "90"},
        {"the day after the promotion", 0, EncodeDate(2024, 6, 21), "100"},
        {"the day before the promotion", 0, EncodeDate(2024, 5, 31) + 0.5, "100"},
        {"the contract's last day, evening", 7, EncodeDate(2024, 6, 30) + 0.9, "40"},
        {"the day after the contract", 7, EncodeDate(2024, 7, 1), "100"},
    };
    // Rule 10 takes 10 percent off 100 until 20 June. For firm 7 on 30 June rule 11 halves the
    // contract price of 80, giving 40. A day later the contract is over, and with it the firm's
    // promotion, so 100 remains.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(dm.CenaPromocyjna(900, k.firma, k.data, D("100")), D(k.cena));
    }

    // The firm's package prices: listed and priced through the contract's
    // last day; a period is covered when the contract holds on its first or
    // its last day.
    Exec("INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, PAKIETY, CENA) VALUES (1, 1, 900, 'A', ' ', 70)");
    // Rule 11 is open on 30 June and would lower the firm's price, so promotions are switched off
    // to see the package price of 70 itself.
    dm.CenySprzedazy.GetQelDataSetCustomState().WriteAsBoolean("CALCULATE", "BEZPROMOCJI", true);
    struct Okres {
        const char* name;
        TDateTime od, doDnia;
        bool listed;
    };
    const Okres okresy[] = {
        {"the contract's last day", EncodeDate(2024, 6, 30) + 0.9, 0, true},
        {"the day after", EncodeDate(2024, 7, 1), 0, false},
        {"a period ending on the contract's last day", EncodeDate(2023, 12, 31), EncodeDate(2024, 6, 30) + 0.9, true},
        {"a period around the contract", EncodeDate(2023, 12, 31), EncodeDate(2024, 7, 1), false},
    };
    // The last period begins a day before the contract and ends a day after it. Neither of its
    // ends falls within the contract, so nothing is listed although the contract lies wholly
    // inside.
    for (const Okres& d : okresy) {
        SCOPED_TRACE(d.name);
        dm.WykazCenFirmowychOtworz(7, "A", d.od, d.doDnia);
        // The dataset stays closed when no contract holds, which counts as no rows here.
        EXPECT_EQ(dm.WykazCenFirmowych.Active() ? dm.WykazCenFirmowych.RecordCount() : 0, d.listed ? 1 : 0);
        // The item list is asked for a single day through CSData, so the two cases with a period
        // end here.
        if (d.doDnia > 0)
            continue;
        TQelOpenDataObject o;
        o.FieldByName("CSCennik").SetAsInteger(c);
        o.FieldByName("CSFirma").SetAsInteger(7);
        o.FieldByName("CSData").SetAsDateTime(d.od);
        o.FieldByName("CSPakiet").SetAsString("A");
        // Drops the rows of the previous case, so that the count below cannot come from them.
        dm.CenySprzedazy.Close();
        dm.CenyOtworz(o);
        ASSERT_EQ(dm.CenySprzedazy.RecordCount(), d.listed ? 1 : 0);
        if (d.listed) {
            EXPECT_EQ(dm.CenySprzedazy.FieldByName("BiezacaCena").Value().AsDecimal(4), D("70"));
            EXPECT_EQ(dm.CenySprzedazy.FieldByName("Firmowe").AsString(), "Tak");
        }
    }
}

// An item of kind "R" takes its current price from the procedure joined to it. The item's own CENA
// is 0, so the 35.5 can only come from procedure 50.
TEST_F(Cenniki, ProcedurePricedItemOfAServicesList)
{
    TdmCennikiSprzedazy& dm = Dm();
    const std::int64_t d = Cennik("DDD", "D");
    Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, TYP, RODZAJ, NAZWA, CENA) VALUES (950, ?, 'D', 'R', 'EKG', 0)",
         {Variant(d)});
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, CENA) VALUES (50, 'EKG', 35.5)");
    Exec("INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (950, 50, 'R')");
    dm.CenyOtworz(950);
    EXPECT_EQ(dm.CenySprzedazy.FieldByName("BiezacaCena").Value().AsDecimal(4), D("35.5"));
}

} // namespace
