// The NFZ message register on a database made by the updater's scripts: the
// filtered, period, invoice and confirmation lists with their edge cases,
// the descriptions, the editing states of one message and the keys drawn
// from two workstations at once.
#include "dKomunikacjaNFZ.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace qel;

// The cases name only the conditions they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// One row of KOMUNIKACJANFZ as a case describes it. Zeros and empty texts are stored as NULL by
// Rows, except the key, which is written as it stands. The two numbers are optional instead, so
// that a missing number is stated openly and not by a zero.
struct Row {
    int klucz = 0;
    std::string typ = "LIOCZ";
    std::string kierunek = "W";
    std::optional<int> numer;
    int rok = 0;
    int miesiac = 0;
    TDateTime okresOd = 0;
    TDateTime okresDo = 0;
    int umowa = 0;
    std::string rodzaj;
    std::string plik;
    std::optional<int> potw;
    int kluczDod = 0;
};

// A zero cannot be stored through this helper: a month of 0 in a case means a NULL month in the
// table.
Variant IntOrNull(int v) { return v ? Variant(v) : Variant(); }
Variant TextOrNull(const std::string& v) { return v.empty() ? Variant() : Variant(v); }
// A TDateTime of 0 stands for no date here, and a negative one would be taken the same way.
Variant DateOrNull(TDateTime v) { return v > 0 ? Variant::FromDateTime(v) : Variant(); }

// Gives each test its own message module over the base fixture's database, with texts for one
// message type and two months only. Any other type or month therefore has no description, which
// the tests of the descriptions rely on.
class Rejestr : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because system_ is dereferenced further down.
        RegisterDatabaseTest::SetUp();
        params_.WriteAsString("TypKomunikatuNFZ", "LIOCZ", "Raport kolejek oczekujących");
        // The text under "0" is the one shown for a message without a month.
        params_.WriteAsString("Miesiace", "0", "bez miesiąca");
        params_.WriteAsString("Miesiace", "3", "marzec");
        dm_ = std::make_unique<TdmKomunikacjaNFZ>(*system_, KomunikacjaNFZContext{&params_, &variables_});
    }
    void TearDown() override { dm_.reset(); }

    // Replaces the whole content of the table, so the cases of one test can use the same keys
    // again and never see each other's rows.
    void Rows(const std::vector<Row>& rows)
    {
        Exec("DELETE FROM KOMUNIKACJANFZ");
        for (const Row& r : rows)
            Exec("INSERT INTO KOMUNIKACJANFZ (KLUCZ, TYP, KIERUNEK, NUMER, ROK, MIESIAC, OKRES_OD, OKRES_DO, "
                 "UMOWA_NFZ, RODZAJ_NALICZEN, NAZWAPLIKU, NUMER_POTW_PRZES, KLUCZ_DOD) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {Variant(r.klucz), TextOrNull(r.typ), TextOrNull(r.kierunek),
                  r.numer ? Variant(*r.numer) : Variant(), IntOrNull(r.rok), IntOrNull(r.miesiac),
                  DateOrNull(r.okresOd), DateOrNull(r.okresDo), IntOrNull(r.umowa), TextOrNull(r.rodzaj),
                  TextOrNull(r.plik), r.potw ? Variant(*r.potw) : Variant(), IntOrNull(r.kluczDod)});
    }
    // Returns the keys in ascending order, so the tests say nothing about the order of a list. A
    // closed data set gives an empty result just like an open one without rows; where the
    // difference matters, Active is checked separately. The cursor is left at the end.
    static std::vector<int> Keys(TQelClientDataSet& ds)
    {
        std::vector<int> out;
        if (!ds.Active())
            return out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(static_cast<int>(ds.FieldByName("KLUCZ").AsInteger()));
        std::sort(out.begin(), out.end());
        return out;
    }

    TQelParamList params_;
    TQelParamList variables_;
    // Declared after the two lists whose addresses it was given, so it would be destroyed before
    // them even without TearDown.
    std::unique_ptr<TdmKomunikacjaNFZ> dm_;
};

// The conditions a case sets on the carrier; empty texts and zeros are not set.
struct Warunki {
    // The contract as text: a number, optionally followed by a semicolon and a name, as in
    // "12;Poradnia".
    std::string umowa;
    int rok = 0;
    int miesiac = 0;
    std::string kierunek;
    std::string typ;
    // Kinds as a list of quoted letters, for example 'M', 'A'; letters without quotes are not
    // taken.
    std::string rodzaje;
    bool ostatnia = false;
};

// Touches only the fields whose condition is given. A case thus cannot ask for year 0 or an empty
// type: such a value means that the condition is absent.
void Fill(TQelOpenDataObject& o, const Warunki& w)
{
    if (!w.umowa.empty())
        o.FieldByName("UmowaNFZ").SetAsString(w.umowa);
    if (w.rok)
        o.FieldByName("RokNFZ").SetAsInteger(w.rok);
    if (w.miesiac)
        o.FieldByName("Miesiac").SetAsInteger(w.miesiac);
    if (!w.kierunek.empty())
        o.FieldByName("Kierunek").SetAsString(w.kierunek);
    if (!w.typ.empty())
        o.FieldByName("Typ").SetAsString(w.typ);
    if (!w.rodzaje.empty())
        o.FieldByName("RodzajDanych").SetAsString(w.rodzaje);
    if (w.ostatnia)
        o.FieldByName("OstatniaWersja").SetAsBoolean(true);
}

// A message of March 2021 with the type LIOCZ and the direction W from Row's defaults. The cases
// change only what makes their row different.
Row R(int klucz, std::optional<int> numer, const std::string& rodzaj, int umowa = 0)
{
    Row r;
    r.klucz = klucz;
    r.numer = numer;
    r.rodzaj = rodzaj;
    r.umowa = umowa;
    r.rok = 2021;
    r.miesiac = 3;
    return r;
}

// One case for either list; the expected keys are in ascending order, as Keys returns them.
struct ListCase {
    const char* name;
    std::vector<Row> rows;
    Warunki warunki;
    bool okres;   // the period list (else the filtered list)
    std::vector<int> expected;
};

TEST_F(Rejestr, ListsTakeTheirConditions)
{
    Row marzec = R(1, 1, "");
    // Filed under February, but its period of 15 February to 10 March reaches into March, so the
    // period list for March has to show it.
    Row przelom = R(2, 1, "");
    przelom.miesiac = 2;
    przelom.okresOd = EncodeDate(2021, 2, 15);
    przelom.okresDo = EncodeDate(2021, 3, 10);
    // Filed under February with a start on 5 March and no end. The list for March 2021 leaves it
    // out, while the list for month 3 without a year takes it, and the start date is the only
    // thing in the row that points to March.
    Row bezKonca = R(3, 1, "");
    bezKonca.miesiac = 2;
    bezKonca.okresOd = EncodeDate(2021, 3, 5);
    // Ends on 28 February, the last day before the period asked for; with the next row, which
    // starts on 1 April, it tests both borders of March.
    Row luty = R(4, 1, "");
    luty.miesiac = 2;
    luty.okresOd = EncodeDate(2021, 2, 1);
    luty.okresDo = EncodeDate(2021, 2, 28);
    Row odKwietnia = R(5, 1, "");
    odKwietnia.miesiac = 4;
    odKwietnia.okresOd = EncodeDate(2021, 4, 1);
    odKwietnia.okresDo = EncodeDate(2021, 4, 30);
    // Filed under 2020 but starting on 10 January 2021, so the list for 2021 includes it. The row
    // after it is also filed under 2020, has no dates and stays out.
    Row rokPoprzedni = R(6, 1, "");
    rokPoprzedni.rok = 2020;
    rokPoprzedni.okresOd = EncodeDate(2021, 1, 10);
    Row innyRok = R(7, 1, "");
    innyRok.rok = 2020;
    Row odbior = R(8, 1, "");
    odbior.kierunek = "O";

    // The latest version is sought among the listed kinds only: with M numbered 3 and 5, row 5
    // comes. A row without a kind or of kind X never supplies that number, so those cases end
    // empty. Without the latest-version condition, rows lacking a kind come along with the listed
    // ones. From the text 'M') OR (1=1 only the quoted M is used, giving rows 1 and 3; from M, A
    // nothing is, leaving just the row without a kind. A contract that is not a number sets no
    // condition, and a small w matches no direction W.
    const std::vector<ListCase> cases = {
        {"contract before the semicolon", {R(1, 1, "", 12), R(2, 1, "", 13)}, {.umowa = "12;Poradnia", .typ = "LIOCZ"},
         false, {1}},
        {"contract text not a number", {R(1, 1, "", 12), R(2, 1, "", 13)}, {.umowa = "abc", .typ = "LIOCZ"}, false,
         {1, 2}},
        {"latest version of the listed kinds", {R(1, 3, "M"), R(2, 5, "M")},
         {.typ = "LIOCZ", .rodzaje = "'M', 'A'", .ostatnia = true}, false, {2}},
        {"latest version, no row of the kinds", {R(1, 4, ""), R(2, 6, "X")},
         {.typ = "LIOCZ", .rodzaje = "'M'", .ostatnia = true}, false, {}},
        {"all versions, rows without a kind come", {R(1, 4, ""), R(2, 6, "X")}, {.typ = "LIOCZ", .rodzaje = "'M'"},
         false, {1}},
        {"kind rows without numbers, another kind numbered 7", {R(1, std::nullopt, "M"), R(2, 7, "X")},
         {.typ = "LIOCZ", .rodzaje = "'M'", .ostatnia = true}, false, {}},
        {"SQL in the kind text takes only its letters", {R(1, 1, "M"), R(2, 1, "X"), R(3, 1, "")},
         {.typ = "LIOCZ", .rodzaje = "'M') OR (1=1"}, false, {1, 3}},
        {"kind list without quoted letters", {R(1, 1, "M"), R(2, 1, "")}, {.typ = "LIOCZ", .rodzaje = "M, A"}, false,
         {2}},
        {"no condition at all", {R(1, 1, "M"), R(2, 1, "")}, {}, false, {1, 2}},
        {"the kind filter alone", {R(1, 1, "M"), R(2, 1, "X"), R(3, 1, "")}, {.rodzaje = "'M'"}, false, {1, 3}},
        {"direction in small letters", {R(1, 1, "")}, {.kierunek = "w"}, false, {}},
        {"direction, year and month", {R(1, 1, ""), odbior, innyRok}, {.rok = 2021, .miesiac = 3, .kierunek = "W"},
         false, {1}},
        {"period of March 2021", {marzec, przelom, bezKonca, luty, odKwietnia},
         {.rok = 2021, .miesiac = 3, .typ = "LIOCZ"}, true, {1, 2}},
        {"period of a year", {marzec, rokPoprzedni, innyRok}, {.rok = 2021}, true, {1, 6}},
        {"period of a month alone", {marzec, luty, bezKonca}, {.miesiac = 3}, true, {1, 3}},
        {"period of a contract", {R(1, 1, "", 12), R(2, 1, "", 13)}, {.umowa = "13; Szpital"}, true, {2}},
        {"period list with no condition", {R(1, 1, ""), innyRok}, {}, true, {1, 7}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rows(c.rows);
        // A new carrier for each case, so no condition is left over from the one before.
        TQelOpenDataObject o;
        Fill(o, c.warunki);
        // Both lists read the same carrier but fill separate data sets, so the keys must be taken
        // from the one that was opened.
        if (c.okres) {
            dm_->KomunikacjaNFZOtworz(o);
            EXPECT_EQ(Keys(dm_->KomunikacjaNFZ), c.expected);
        } else {
            dm_->WykazKomunikatowNFZOtworz(o);
            EXPECT_EQ(Keys(dm_->WykazKomunikatowNFZ), c.expected);
        }
    }
}

TEST_F(Rejestr, ListByInvoice)
{
    // Two messages that differ only in KLUCZ_DOD, the column by which the call with a number
    // selects.
    Row a = R(1, 1, "");
    a.kluczDod = 9;
    Row b = R(2, 1, "");
    b.kluczDod = 10;
    Rows({a, b});
    TQelOpenDataObject o;
    o.FieldByName("Typ").SetAsString("LIOCZ");
    dm_->WykazKomunikatowNFZOtworz(o);
    // The typed zero picks the overload that takes a key. A key of 0 does not narrow the list:
    // both rows are still there.
    dm_->WykazKomunikatowNFZOtworz(std::int64_t{0});
    EXPECT_EQ(Keys(dm_->WykazKomunikatowNFZ), (std::vector<int>{1, 2}));
    // Only row 2 has 10 in KLUCZ_DOD.
    dm_->WykazKomunikatowNFZOtworz(std::int64_t{10});
    EXPECT_EQ(Keys(dm_->WykazKomunikatowNFZ), (std::vector<int>{2}));
    // The list carries the message text; the period list does not.
    EXPECT_NE(dm_->WykazKomunikatowNFZ.FindField("XML"), nullptr);
    dm_->KomunikacjaNFZOtworz(o);
    EXPECT_EQ(dm_->KomunikacjaNFZ.FindField("XML"), nullptr);
    EXPECT_NE(dm_->KomunikacjaNFZ.FindField("ZEROWANIE_KOLEJEK"), nullptr);
}

TEST_F(Rejestr, ConfirmationByNumberThenByFileName)
{
    // A received confirmation; the number passed in goes to NUMER_POTW_PRZES and not to the
    // message's own NUMER.
    auto potw = [](int klucz, std::optional<int> numer, const std::string& plik) {
        Row r;
        r.klucz = klucz;
        r.typ = "P_LIO";
        r.kierunek = "O";
        r.potw = numer;
        r.plik = plik;
        return r;
    };
    // Rows 2 and 3 differ only by X and an underscore. In an SQL LIKE pattern a bare underscore
    // stands for any character, so a search for LIOCZ_03 would find both rows unless the
    // underscore were matched literally.
    Rows({potw(1, 3, "C:\\potw\\P_LIO_01.xml"), potw(2, std::nullopt, "D:\\nfz\\LIOCZX03.xml"),
          potw(3, std::nullopt, "D:\\nfz\\LIOCZ_03.xml"), potw(4, std::nullopt, "D:\\nfz\\LIOCZ%04.xml")});
    struct Case {
        const char* name;
        std::string rodzaj, sciezka, potwierdzenie;
        // Tells a closed data set from an open one without rows, since the expected keys are empty
        // for both.
        bool active;
        std::vector<int> expected;
    };
    // The number comes first: with "3" and LIOCZ_03.xml row 1 is found, although the name alone
    // would lead to row 3. The name is used when the number finds nothing, is empty, or is not a
    // number as in "3 OR 1=1". The kind applies too, so LIOCZ finds none of these P_LIO rows.
    const std::vector<Case> cases = {
        {"by the confirmed number", "P_LIO", "LIOCZ_03.xml", "3", true, {1}},
        {"number finds nothing, the name anywhere in the path", "P_LIO", "LIOCZX03", "99", true, {2}},
        {"an underscore matched as itself", "P_LIO", "LIOCZ_03.xml", "99", true, {3}},
        {"a percent sign matched as itself", "P_LIO", "LIOCZ%04", "", true, {4}},
        {"a number that is not a number", "P_LIO", "LIOCZ_03.xml", "3 OR 1=1", true, {3}},
        {"another kind by its file", "LIOCZ", "LIOCZ_03.xml", "", true, {}},
        {"both empty", "P_LIO", "", "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens a message first, so the case with both texts empty has to close a data set that
        // was open, not merely leave it closed.
        dm_->KomunikatNFZOtworz(std::int64_t{1});
        dm_->KomunikatNFZOtworz(c.rodzaj, c.sciezka, c.potwierdzenie);
        EXPECT_EQ(dm_->KomunikatNFZ.Active(), c.active);
        EXPECT_EQ(Keys(dm_->KomunikatNFZ), c.expected);
    }
    // A key of 0 with a kind opens an empty data set, unlike two empty texts, which leave it
    // closed.
    dm_->KomunikatNFZOtworz("P_LIO", std::int64_t{0});
    EXPECT_TRUE(dm_->KomunikatNFZ.Active());
    EXPECT_TRUE(dm_->KomunikatNFZ.IsEmpty());
}

TEST_F(Rejestr, Descriptions)
{
    struct Case {
        const char* name;
        std::string typ, kierunek;
        int miesiac;
        std::string typText, miesiacText, kierunekText;
    };
    // Only a capital W reads as sent; a small w, another letter and NULL all read as received.
    // Month 5 has no entry in the parameters and stays blank, while a NULL month takes the entry
    // "0".
    const std::vector<Case> cases = {
        {"sent", "LIOCZ", "W", 3, "Raport kolejek oczekujących", "marzec", "Wysłane"},
        {"small w", "LIOCZ", "w", 3, "Raport kolejek oczekujących", "marzec", "Odebrane"},
        {"another letter", "P_LIO", "O", 5, "", "", "Odebrane"},
        {"no direction, no month", "Z_RDP", "", 0, "", "bez miesiąca", "Odebrane"},
    };
    int klucz = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row r;
        // The counter keeps its last value after the loop, and the row with that key, the one
        // without a month, is still in the table for the check that follows.
        r.klucz = ++klucz;
        r.typ = c.typ;
        r.kierunek = c.kierunek;
        r.miesiac = c.miesiac;
        Rows({r});
        dm_->KomunikatNFZOtworz(std::int64_t{klucz});
        ASSERT_FALSE(dm_->KomunikatNFZ.IsEmpty());
        EXPECT_EQ(dm_->KomunikatNFZ.FieldByName("OpisTypu").AsString(), c.typText);
        EXPECT_EQ(dm_->KomunikatNFZ.FieldByName("OpisMiesiaca").AsString(), c.miesiacText);
        EXPECT_EQ(dm_->KomunikatNFZ.FieldByName("OpisKierunku").AsString(), c.kierunekText);
    }
    // Without the key 0 an empty month has no description.
    TQelParamList bezZera;
    // The same row read by a second module whose parameters are empty, so only the missing text
    // can change the result.
    TdmKomunikacjaNFZ inny(*system_, KomunikacjaNFZContext{&bezZera, &variables_});
    inny.KomunikatNFZOtworz(std::int64_t{klucz});
    EXPECT_EQ(inny.KomunikatNFZ.FieldByName("OpisMiesiaca").AsString(), "");

    // A record without one of the six fields.
    TQelFields fields;
    // Two of the needed fields are defined and the rest are not; the error names OpisMiesiaca as
    // the missing one.
    fields.Define({{"TYP", TFieldKind::fkData}, {"OpisTypu", TFieldKind::fkCalculated}});
    try {
        dm_->WyliczOpisyKomunikatu(fields);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak pola OpisMiesiaca");
    }
}

TEST_F(Rejestr, EditingStates)
{
    // A reference to the module's own data set, so its state can be followed through all the calls
    // below.
    TQelClientDataSet& ds = dm_->KomunikatNFZ;
    dm_->KomunikatNFZNowy();
    EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
    // Cancelling a new message closes the data set. FKomunikatNFZState holds the state found when
    // the call began, so it still says insert afterwards.
    dm_->KomunikatNFZAnuluj();
    EXPECT_EQ(dm_->FKomunikatNFZState, TDataSetState::dsInsert);
    EXPECT_FALSE(ds.Active());

    dm_->KomunikatNFZNowy();
    // The key is already in the record before anything is saved.
    const std::int64_t klucz = ds.FieldByName("KLUCZ").AsInteger();
    ds.FieldByName("TYP").SetAsString("LIOCZ");
    ds.FieldByName("XML").SetAsString("<komunikat/>");
    dm_->KomunikatNFZZapisz();
    EXPECT_EQ(dm_->FKomunikatNFZState, TDataSetState::dsInsert);
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    // Read back by a separate query, so the text is known to be in the database and not just in
    // the data set.
    EXPECT_EQ(Value("SELECT XML FROM KOMUNIKACJANFZ WHERE KLUCZ = ?", {Variant(klucz)}).AsString(), "<komunikat/>");

    // Cancelling an edit differs from cancelling an insert: the data set stays open in browse and
    // TYP returns to the saved LIOCZ.
    ds.Edit();
    ds.FieldByName("TYP").SetAsString("Z_RDP");
    dm_->KomunikatNFZAnuluj();
    EXPECT_EQ(dm_->FKomunikatNFZState, TDataSetState::dsEdit);
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(ds.FieldByName("TYP").AsString(), "LIOCZ");

    // Outside edit save and cancel do nothing but note the state.
    dm_->KomunikatNFZZapisz();
    EXPECT_EQ(dm_->FKomunikatNFZState, TDataSetState::dsBrowse);
    dm_->KomunikatNFZAnuluj();
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);

    // Deleting removes the row from the table and closes the data set in the same call.
    dm_->KomunikatNFZUsun();
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM KOMUNIKACJANFZ").AsInteger(), 0);

    // The key no longer exists, so there is no message to delete and the call must raise an error.
    // After clearing, the closed data set gives an error as well.
    dm_->KomunikatNFZOtworz(klucz);
    EXPECT_THROW(dm_->KomunikatNFZUsun(), Error);
    dm_->KomunikatNFZWyczysc();
    EXPECT_FALSE(ds.Active());
    EXPECT_THROW(dm_->KomunikatNFZUsun(), Error);
}

TEST_F(Rejestr, TwoWorkstationsDrawDifferentKeysAndInstallationsShareTheSequence)
{
    constexpr int kNaStanowisko = 15;
    // One list for each desk, sized beforehand: the desks write to separate elements and need no
    // lock.
    std::vector<std::vector<std::int64_t>> klucze(2);
    const auto failures = RunDesksAtOnce(2, [&](int desk, TdmSystem& system) {
        // Each desk has a module of its own on its own system; only the parameter lists are
        // shared.
        TdmKomunikacjaNFZ dm(system, KomunikacjaNFZContext{&params_, &variables_});
        for (int i = 0; i < kNaStanowisko; ++i) {
            dm.KomunikatNFZNowy();
            dm.KomunikatNFZ.FieldByName("TYP").SetAsString("LIOCZ");
            // Taken between the insert and the save, so it is the key as drawn.
            klucze[static_cast<std::size_t>(desk)].push_back(dm.KomunikatNFZ.FieldByName("KLUCZ").AsInteger());
            dm.KomunikatNFZZapisz();
        }
    });
    // One text per desk, empty when that desk finished without an error.
    EXPECT_EQ(failures, (std::vector<std::string>{"", ""}));
    // An installation numbered meanwhile by the same procedure.
    const std::int64_t instalacja = Value("SELECT KLUCZ FROM DAJ_KOMUNIKACJENFZ").AsInteger();
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, NUMER) VALUES (?, '1')", {Variant(instalacja)});
    dm_->KomunikatNFZNowy();
    dm_->KomunikatNFZ.FieldByName("TYP").SetAsString("LIOCZ");
    klucze[0].push_back(dm_->KomunikatNFZ.FieldByName("KLUCZ").AsInteger());
    dm_->KomunikatNFZZapisz();

    // A set drops repeated values: 2 desks with 15 messages each and one more give 31, and any key
    // drawn twice would make it smaller.
    std::set<std::int64_t> wszystkie;
    for (const auto& k : klucze)
        wszystkie.insert(k.begin(), k.end());
    EXPECT_EQ(wszystkie.size(), static_cast<std::size_t>(2 * kNaStanowisko + 1));
    EXPECT_EQ(wszystkie.count(instalacja), 0u);
    // All 31 messages were also stored; the installation's row is in another table and is not
    // counted.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM KOMUNIKACJANFZ").AsInteger(), 2 * kNaStanowisko + 1);
}

TEST_F(Rejestr, UpgradeStartsKeysAboveBothTablesAndRunsTwice)
{
    // Rows an installation made before the key procedure existed.
    Exec("INSERT INTO KOMUNIKACJANFZ (KLUCZ, TYP) VALUES (500, 'LIOCZ')");
    // The larger key is in the second table, so a sequence started from the messages alone would
    // give 501 and later run into 900.
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, NUMER) VALUES (900, '1')");
    // The script is read from the source tree in binary mode, so its bytes reach the script runner
    // unchanged.
    std::ifstream in(std::string(QEL_SOURCE_DIR) + "/programs/odnowca/sql/B17_39_40.sql", std::ios::binary);
    ASSERT_TRUE(in.good());
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::string sql((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RunScriptText(db_->Db(), "B17_39_40.sql", sql);
    // One above the higher of 500 and 900. The query itself uses up 901, so after the second run
    // the next key is 902; a sequence set back by the script would give 901 again.
    EXPECT_EQ(Value("SELECT KLUCZ FROM DAJ_KOMUNIKACJENFZ").AsInteger(), 901);
    // Run again it moves nothing back.
    RunScriptText(db_->Db(), "B17_39_40.sql", sql);
    EXPECT_EQ(Value("SELECT KLUCZ FROM DAJ_KOMUNIKACJENFZ").AsInteger(), 902);
    EXPECT_DOUBLE_EQ(Value("SELECT WERSJA FROM BAZA").AsFloat(), 17.40);
}

TEST_F(Rejestr, RefusedStatementLeavesTheDataSetClosed)
{
    // A table the list needs renamed away: every statement is refused.
    Exec("ALTER TABLE KOMUNIKACJANFZ ALTER COLUMN NUMER TO NUMER_X");
    // With the column NUMER gone, the conditions below ask for the latest version of a kind, which
    // depends on that number.
    TQelOpenDataObject o;
    o.FieldByName("Typ").SetAsString("LIOCZ");
    o.FieldByName("RodzajDanych").SetAsString("'M'");
    o.FieldByName("OstatniaWersja").SetAsBoolean(true);
    // Any exception will do here; what matters is that the data set is not left open after it, in
    // either list.
    EXPECT_THROW(dm_->WykazKomunikatowNFZOtworz(o), std::exception);
    EXPECT_FALSE(dm_->WykazKomunikatowNFZ.Active());
    EXPECT_THROW(dm_->KomunikacjaNFZOtworz(o), std::exception);
    EXPECT_FALSE(dm_->KomunikacjaNFZ.Active());
}

} // namespace
