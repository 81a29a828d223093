// Drug items of doctor's orders, the drug-needs and ward drug lists, the
// enteral-nutrition plan and the e-referral log on a database made by the
// updater's scripts, with two workstations numbering one order at once.
#include "dZlecenia.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace qel;

namespace {

// Compared word for word by the tests of both the drug items and the nutrition plan, so the two
// saves must refuse with the same text.
const char* kTaken = "Numer pozycji zajęło w tym czasie inne stanowisko - pozycji nie zapisano, dodaj ją ponownie";

class ItemsTest : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Dates in the expected texts of the lists, such as "2026-03-01", follow these formats.
        formats_.WriteAsString("Display", "DateFormat", "yyyy-mm-dd");
        formats_.WriteAsString("Display", "DateTimeFormat", "yyyy-mm-dd hh:nn");
        // Hour codes and the texts shown for them: an item with ";8;14;20" reads "8:00, 14:00,
        // 20:00".
        params_.WriteAsString("GodzPodaniaLekow", "8", "8:00");
        params_.WriteAsString("GodzPodaniaLekow", "14", "14:00");
        params_.WriteAsString("GodzPodaniaLekow", "20", "20:00");
        // Group A is the one group with a description.
        params_.WriteAsString("GrupyLeku", "A", "Antybiotyki");
        dm_ = Module(*system_);
        // Products: 7 with 2.5 units a consumption unit and 20 in a
        // package, 8 with no conversion and no package size, 9 with 3.
        Exec("INSERT INTO PRODUKTY (KLUCZ, DAWKA, ILOSC_J_MIARY, ILOSC_W_OPAK, JM_OPAK) VALUES (7, 500, 2.5, 20, 'op')");
        Exec("INSERT INTO PRODUKTY (KLUCZ, DAWKA, ILOSC_J_MIARY, ILOSC_W_OPAK, JM_OPAK) VALUES (8, 1, 0, 0, 'szt')");
        Exec("INSERT INTO PRODUKTY (KLUCZ, DAWKA, ILOSC_J_MIARY, ILOSC_W_OPAK, JM_OPAK) VALUES (9, 1, 3, 10, 'op')");
        // Two codes of different types for one product; PHI_kod must pick the PHI one and pass
        // over the EAN.
        Exec("INSERT INTO KODY_PRODUKTOW (PRODUKT, TYP, KOD) VALUES (7, 'EAN', '5900000000001')");
        Exec("INSERT INTO KODY_PRODUKTOW (PRODUKT, TYP, KOD) VALUES (7, 'PHI', '100200300')");
    }
    void TearDown() override { dm_.reset(); }

    // Builds a module on any system, so a test can set up a second workstation beside dm_. The
    // modules share params_ and formats_ by pointer, so both must outlive them.
    std::unique_ptr<TdmZlecenia> Module(TdmSystem& system)
    {
        auto dm = std::make_unique<TdmZlecenia>(system, ZleceniaProgramContext{&params_, &formats_, nullptr});
        // A fixed day keeps expiry, need and next-dose results independent of the clock.
        dm->DataDzisiejsza = kToday;
        return dm;
    }

    // A doctor's order of patient 1 in stay 900, written on 2026-03-01.
    std::int64_t Order(std::int64_t klucz = 100, std::int64_t pobyt = 900, std::int64_t pacjent = 1)
    {
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, TYP, STAN, DATA, ZLC_ZAKLAD, ZLC_OSOBA) VALUES "
             "(?, ?, ?, 'F', 'D', '2026-03-01 09:00', 5, 3)",
             {Variant(klucz), Variant(pacjent), Variant(pobyt)});
        // Returning the key lets a test create and open an order in one expression.
        return klucz;
    }
    // The amount is stored as 2.5 times the consumption whatever the product, so a consumption of
    // 2 is saved as 5 mg. A product of 0 and empty time texts are stored as null. The order is not
    // created here; Order() has to do it where a test needs one.
    void Item(std::int64_t zlecenie, int pozycja, const std::string& pora, const std::string& godz,
              std::int64_t produkt = 7, double zuzycie = 1, std::int64_t pobyt = 900)
    {
        Exec("INSERT INTO POZ_ZLEC_LEKOW (POBYT, ZLECENIE, POZYCJA, PRODUKT, NAZWAIOPIS, ILOSC, JM, ZUZYCIE, "
             "JM_ZUZYCIA, DROGA_PODANIA, PORA_PODANIA, GODZ_PODANIA, DATA_OD) VALUES (?, ?, ?, ?, ?, ?, 'mg', ?, "
             "'tabl', 'U', ?, ?, '2026-03-01 09:00')",
             {Variant(pobyt), Variant(zlecenie), Variant(pozycja), produkt > 0 ? Variant(produkt) : Variant(),
              Variant("Lek " + std::to_string(pozycja)),
              Variant(zuzycie * 2.5), Variant(zuzycie), pora.empty() ? Variant() : Variant(pora),
              godz.empty() ? Variant() : Variant(godz)});
    }
    std::int64_t Count(const std::string& sql, std::int64_t klucz)
    {
        return Value(sql, {Variant(klucz)}).AsInteger();
    }
    // Reads the current row, so the caller must first append a row or move to one.
    DataSetField& Lek(const char* name) { return dm_->Poz_zlec_lekow.FieldByName(name); }

    static constexpr TDateTime kToday = 46091;   // 2026-03-10
    TQelParamList params_, formats_;
    std::unique_ptr<TdmZlecenia> dm_;
};

// --- drug items --------------------------------------------------------------------

TEST_F(ItemsTest, TodayOfTheFixtureIsTheTenthOfMarch)
{
    // Guards the bare day number: were kToday wrong, the expiry and next-dose tests would fail for
    // reasons hard to trace.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", kToday), "2026-03-10");
}

TEST_F(ItemsTest, CalculatedFieldsOfAnItem)
{
    const std::int64_t z = Order();
    // The separator in front must not produce an empty first entry in WykazGodzin.
    Item(z, 1, "", ";8;14;20");
    Item(z, 2, "O", "", 8);
    // Dosage text is what raises the "!" in JestUwaga; position 1 has none and stays unmarked.
    Exec("UPDATE POZ_ZLEC_LEKOW SET DAWKOWANIE = 'po jedzeniu' WHERE POZYCJA = 2");
    dm_->ZleceniaLekarskieOtworz(z);
    auto& l = dm_->Poz_zlec_lekow;
    ASSERT_EQ(l.RecordCount(), 2);
    ASSERT_TRUE(l.Locate("POZYCJA", {Variant(1)}));
    EXPECT_EQ(Lek("WykazGodzin").AsString(), "8:00, 14:00, 20:00");
    EXPECT_EQ(Lek("DrogaPodaniaLeku").AsString(), "Doustnie");
    EXPECT_EQ(Lek("PoraPodaniaLeku").AsString(), "");
    EXPECT_EQ(Lek("JestUwaga").AsString(), "");
    EXPECT_EQ(Lek("OpisDaty").AsString(), "2026-03-01");
    EXPECT_DOUBLE_EQ(Lek("Dawka").AsFloat(), 500);
    EXPECT_DOUBLE_EQ(Lek("ILOSC_J_MIARY").AsFloat(), 2.5);
    EXPECT_DOUBLE_EQ(Lek("ILOSC_W_OPAK").AsFloat(), 20);
    EXPECT_EQ(Lek("JM_OPAK").AsString(), "op");
    EXPECT_EQ(Lek("PHI_kod").AsString(), "100200300");
    ASSERT_TRUE(l.Locate("POZYCJA", {Variant(2)}));
    // Both items start on the same day, but the date is shown at position 1 and left blank here.
    EXPECT_EQ(Lek("OpisDaty").AsString(), "");
    EXPECT_EQ(Lek("PoraPodaniaLeku").AsString(), "Rano i wieczorem");
    EXPECT_EQ(Lek("WykazGodzin").AsString(), "");
    EXPECT_EQ(Lek("JestUwaga").AsString(), "!");
    // Product 8 has no row in KODY_PRODUKTOW, so the code is empty and the item is still listed.
    EXPECT_EQ(Lek("PHI_kod").AsString(), "");
}

// One entry and the pair of amounts expected after it. The entered field is given by name, so the
// same test covers both directions.
struct ConversionCase {
    const char* name;
    std::int64_t produkt;
    const char* entered;
    double value;
    double ilosc;      // NAN: stays empty
    double zuzycie;
};

class Conversion : public ItemsTest, public ::testing::WithParamInterface<ConversionCase> {};

// Amount and consumption each recalculate the other when set. Without a guard the second
// assignment would trigger the first again and could overwrite what the user typed with a rounded
// value.
TEST_P(Conversion, EachAmountSetsTheOtherOnce)
{
    const ConversionCase& c = GetParam();
    dm_->ZleceniaLekarskieOtworz(Order());
    dm_->Poz_zlec_lekowAppend();
    // The product has to be set before the amount, since its ILOSC_J_MIARY is the conversion
    // ratio.
    Lek("PRODUKT").SetAsInteger(c.produkt);
    Lek(c.entered).SetAsFloat(c.value);
    auto check = [](DataSetField& f, double expected) {
        // NAN is unequal even to itself, so a plain comparison could not express "stays empty".
        if (std::isnan(expected))
            EXPECT_TRUE(f.IsNull()) << f.FieldName();
        else
            EXPECT_DOUBLE_EQ(f.AsFloat(), expected) << f.FieldName();
    };
    check(Lek("ILOSC"), c.ilosc);
    check(Lek("ZUZYCIE"), c.zuzycie);
}

// With 2.5 units for product 7, an amount of 1 gives 1 / 2.5 = 0.4 and a consumption of 3 gives 3
// * 2.5 = 7.5. For product 9, 0.00015 / 3 = 0.00005 lies halfway at the fourth decimal and goes up
// to 0.0001. Product 8 has a ratio of 0, so the other field stays null instead of being divided by
// zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, Conversion,
    ::testing::Values(ConversionCase{"AmountGivesConsumption", 7, "ILOSC", 1, 1, 0.4},
                      ConversionCase{"ConsumptionGivesAmount", 7, "ZUZYCIE", 3, 7.5, 3},
                      // 1 / 3 rounds to 0.3333; the guard keeps 1 from coming back as 0.9999.
                      ConversionCase{"NoConversionBack", 9, "ILOSC", 1, 1, 0.3333},
                      ConversionCase{"HalfUpAtTheFourthDecimal", 9, "ILOSC", 0.00015, 0.00015, 0.0001},
                      ConversionCase{"ZeroUnitsConvertNothing", 8, "ILOSC", 1, 1, NAN},
                      ConversionCase{"ZeroUnitsConvertNothingBack", 8, "ZUZYCIE", 2, NAN, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct PostCase {
    const char* name;
    const char* droga;
    const char* pora;
    const char* godz;
    const char* stored;   // GODZ_PODANIA as saved; null: refused
};

class BeforePost : public ItemsTest, public ::testing::WithParamInterface<PostCase> {};

TEST_P(BeforePost, NeedsARouteAndATime)
{
    const PostCase& c = GetParam();
    const std::int64_t z = Order();
    dm_->ZleceniaLekarskieOtworz(z);
    dm_->Poz_zlec_lekowAppend();
    // Zero stands for "none" in both keys; the last check of the test expects them saved as null.
    Lek("PRODUKT").SetAsInteger(0);
    Lek("MATERIAL").SetAsInteger(0);
    // An empty text leaves its field untouched, so the item reaches the save with a null there,
    // not an empty string.
    for (const auto& [name, value] : {std::pair{"DROGA_PODANIA", c.droga}, std::pair{"PORA_PODANIA", c.pora},
                                      std::pair{"GODZ_PODANIA", c.godz}})
        if (*value)
            Lek(name).SetAsString(value);
    if (!c.stored) {
        try {
            dm_->Poz_zlec_lekowZapisz();
            FAIL() << "saved";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Brak drogi lub pory/godz podania");
        }
        // The refusal has to come before the write, not just as a message after it.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM POZ_ZLEC_LEKOW WHERE ZLECENIE = ?", z), 0);
        return;
    }
    dm_->Poz_zlec_lekowZapisz();
    // COALESCE turns a null into a visible text, so a null hour list can be told from an empty
    // one.
    EXPECT_EQ(Value("SELECT COALESCE(GODZ_PODANIA, '<null>') FROM POZ_ZLEC_LEKOW WHERE ZLECENIE = ?", {Variant(z)})
                  .AsString(),
              c.stored);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZ_ZLEC_LEKOW WHERE ZLECENIE = ? AND PRODUKT IS NULL AND MATERIAL IS NULL",
                    z),
              1);
}

// A route is required together with a time of day or at least one real hour code; ";" alone has
// none. Empty codes between hours are dropped on saving, so "8;;20" becomes "8;20", but a leading
// separator survives: ";8;;14" becomes ";8;14".
INSTANTIATE_TEST_SUITE_P(
    Cases, BeforePost,
    ::testing::Values(PostCase{"RouteAloneRefused", "U", "", "", nullptr},
                      PostCase{"TimeWithoutRouteRefused", "", "R", "8", nullptr},
                      PostCase{"LoneSeparatorIsNoHour", "U", "", ";", nullptr},
                      PostCase{"HoursAloneAccepted", "U", "", "8;20", "8;20"},
                      PostCase{"TimeOfDayAloneAccepted", "U", "R", "", "<null>"},
                      PostCase{"EmptyCodeBetweenHoursLeftOut", "U", "", "8;;20", "8;20"},
                      PostCase{"LeadingSeparatorKept", "U", "", ";8;;14", ";8;14"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemsTest, NewItemFollowsTheStoredItemsOfItsOrder)
{
    const std::int64_t z = Order();
    // Moved away from the date that Item() writes, so the check of DATA_OD proves that the start
    // is taken from the order and not from an earlier item.
    Exec("UPDATE ZLECENIA SET DATA = '2026-03-02 10:30' WHERE KLUCZ = ?", {Variant(z)});
    Item(z, 1, "R", "");
    Item(z, 2, "W", "");
    dm_->ZleceniaLekarskieOtworz(z);
    // An unsaved item open in the dataset is not counted.
    dm_->Poz_zlec_lekow.Append();
    // This row bypasses Poz_zlec_lekowAppend, so its keys are set by hand. Route and time are
    // given too, so it meets the rule for posting an item.
    Lek("ZLECENIE").SetAsInteger(z);
    Lek("POBYT").SetAsInteger(900);
    Lek("POZYCJA").SetAsInteger(9);
    Lek("DROGA_PODANIA").SetAsString("U");
    Lek("PORA_PODANIA").SetAsString("R");
    dm_->Poz_zlec_lekowAppend();
    // The highest stored position is 2, so the next is 3; counting the open row numbered 9 would
    // have given 10.
    EXPECT_EQ(Lek("POZYCJA").AsInteger(), 3);
    EXPECT_EQ(Lek("POBYT").AsInteger(), 900);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", Lek("DATA_OD").AsDateTime()), "2026-03-02 10:30");
    EXPECT_EQ(Lek("ZLECENIE").AsInteger(), z);
}

TEST_F(ItemsTest, TwoWorkstationsAppendingToOneOrderNeverStoreAPositionTwice)
{
    const std::int64_t z = Order();
    Item(z, 1, "R", "");
    // A second connection to the same database with its own system and module, so the two share
    // stored data but no datasets.
    auto other = db_->OpenAnother();
    TdmSystem otherSystem(*other, [] { return static_cast<Transaction*>(nullptr); });
    auto ward = Module(otherSystem);
    dm_->ZleceniaLekarskieOtworz(z);
    ward->ZleceniaLekarskieOtworz(z);
    // Both append before either saves. Each sees position 1 as the last stored one, so both
    // propose 2, which is the collision the test needs.
    for (TdmZlecenia* m : {dm_.get(), ward.get()}) {
        m->Poz_zlec_lekowAppend();
        m->Poz_zlec_lekow.FieldByName("DROGA_PODANIA").SetAsString("U");
        m->Poz_zlec_lekow.FieldByName("PORA_PODANIA").SetAsString("R");
        m->Poz_zlec_lekow.FieldByName("NAZWAIOPIS").SetAsString(m == dm_.get() ? "pierwszy" : "drugi");
        EXPECT_EQ(m->Poz_zlec_lekow.FieldByName("POZYCJA").AsInteger(), 2);
    }
    // The first save takes position 2. The second must fail with the message for the user instead
    // of overwriting that row or raising a bare database error.
    dm_->Poz_zlec_lekowZapisz();
    try {
        ward->Poz_zlec_lekowZapisz();
        FAIL() << "the second item was saved";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), kTaken);
    }
    // The refused row is dropped from the change log, otherwise it would be sent again with the
    // next save.
    EXPECT_EQ(ward->Poz_zlec_lekow.ChangeCount(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZ_ZLEC_LEKOW WHERE ZLECENIE = ?", z), 2);
    EXPECT_EQ(Value("SELECT NAZWAIOPIS FROM POZ_ZLEC_LEKOW WHERE ZLECENIE = ? AND POZYCJA = 2", {Variant(z)}).AsString(),
              "pierwszy");
    // Appended again, the second workstation takes the next number.
    ward->Poz_zlec_lekowAppend();
    EXPECT_EQ(ward->Poz_zlec_lekow.FieldByName("POZYCJA").AsInteger(), 3);
}

TEST_F(ItemsTest, TwoWorkstationsOfDifferentStaysStillNumberOneOrderOnce)
{
    // The landed key holds the stay too; the order's own key settles it.
    const std::int64_t z = Order();
    // Plain inserts go round the module, so it is the database itself that must refuse. The stays
    // differ, 900 and 901, but order and position are the same pair.
    Exec("INSERT INTO POZ_ZLEC_LEKOW (POBYT, ZLECENIE, POZYCJA) VALUES (900, ?, 1)", {Variant(z)});
    EXPECT_THROW(Exec("INSERT INTO POZ_ZLEC_LEKOW (POBYT, ZLECENIE, POZYCJA) VALUES (901, ?, 1)", {Variant(z)}),
                 std::exception);
}

// A field and a text it cannot hold; both come back in the expected message.
struct BadInputCase {
    const char* name;
    const char* field;
    const char* text;
};

class BadInput : public ItemsTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInput, RefusedWithAPolishMessageAndNothingWritten)
{
    const BadInputCase& c = GetParam();
    const std::int64_t z = Order();
    dm_->ZleceniaLekarskieOtworz(z);
    dm_->Poz_zlec_lekowAppend();
    // Route and time are valid, so the bad text is the one thing that can be refused.
    Lek("DROGA_PODANIA").SetAsString("U");
    Lek("PORA_PODANIA").SetAsString("R");
    try {
        // The refusal comes on assignment, before any save. For "dwie" the message reads
        // "Niepoprawna wartość dwie (pole ILOSC)".
        Lek(c.field).SetAsString(c.text);
        FAIL() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), std::string("Niepoprawna wartość ") + c.text + " (pole " + c.field + ")");
    }
    // After the cancel a save must find nothing to write and must not raise, even though the item
    // was half filled.
    dm_->Poz_zlec_lekowAnuluj();
    dm_->Poz_zlec_lekowZapisz();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZ_ZLEC_LEKOW WHERE ZLECENIE = ?", z), 0);
}

// "1,5x" starts like a number and "31-13-2026" looks like a date with a month 13; neither may be
// accepted in part.
INSTANTIATE_TEST_SUITE_P(Cases, BadInput,
                         ::testing::Values(BadInputCase{"TextInAmount", "ILOSC", "dwie"},
                                           BadInputCase{"TextInConsumption", "ZUZYCIE", "1,5x"},
                                           BadInputCase{"UnreadableDate", "DATA_OD", "31-13-2026"},
                                           BadInputCase{"TextInInterval", "CO_DNI", "co drugi"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the drug-needs list ------------------------------------------------------------

class NeedsTest : public ItemsTest {
protected:
    // Batches of product 7 in unit 5: `own` of patient 1, and around them
    // batches that never count for a prescription.
    void Stock(double own, const char* typ = nullptr)
    {
        // Continues from the highest key in the table, so the helper can run beside rows inserted
        // earlier.
        int k = static_cast<int>(Value("SELECT COALESCE(MAX(KLUCZ), 0) FROM WMAGAZYNIE").AsInteger());
        auto batch = [&](std::int64_t zaklad, Variant pacjent, double ilosc, const char* waznosc, const char* t) {
            Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, PACJENT, ILOSC, WARTOSC, DATA_WAZNOSCI, TYPWIZYTY) "
                 "VALUES (?, ?, 7, ?, ?, 0, ?, ?)",
                 {Variant(++k), Variant(zaklad), pacjent, Variant(ilosc), waznosc ? Variant(waznosc) : Variant(),
                  t ? Variant(t) : Variant()});
        };
        // Valid through 2026-03-10, the fixture's today, and still counted: the expiry day itself
        // is usable. A zero stock adds no batch.
        if (own > 0)
            batch(5, Variant(1), own, "2026-03-10", typ);
        // Each of the three decoys holds 100, so one counted by mistake shows at once in the
        // figures.
        batch(5, Variant(1), 100, "2026-03-09", nullptr);   // expired
        batch(5, Variant(2), 100, nullptr, nullptr);        // another patient's
        batch(6, Variant(1), 100, nullptr, nullptr);        // another unit's
    }
    void Build(TDateTime aData, const std::string& typ = "")
    {
        // The order is reopened on each call, so changes made by SQL beforehand are seen. The list
        // is then built for patient 1 and unit 5, the holder of the own batch in Stock().
        dm_->ZleceniaLekarskieOtworz(100);
        dm_->Poz_zlec_lekow.First();
        dm_->Poz_zlec_lekow_DoWykazu(1, 5, aData, typ);
    }
    DataSetField& W(const char* name) { return dm_->WykazPoz_zlec_lekow.FieldByName(name); }
    // Null becomes "-" and so differs from a computed "0"; the tests rely on this to tell "not
    // computed" from "nothing needed". Up to four decimals are shown, with a decimal comma.
    std::string Figure(const char* name) { return W(name).IsNull() ? "-" : FormatNumber(W(name).AsFloat(), "0.####"); }
};

// Stock and date go in; the figures come out as texts in the form that Figure() gives.
struct NeedCase {
    const char* name;
    double own;
    double days;
    std::int64_t produkt;
    const char* stan;
    const char* stanOpak;
    const char* dziennie;
    const char* potrzeba;
    const char* potrzebaOpak;
    const char* doRecepty;
    bool wybrane;
};

class Needs : public NeedsTest, public ::testing::WithParamInterface<NeedCase> {};

TEST_P(Needs, StockAndNeedUntilTheDate)
{
    const NeedCase& c = GetParam();
    Order();
    // A consumption of 1 with this time code comes to 2 a day, the rate behind the expected needs.
    Item(100, 1, "2", "", c.produkt);
    if (c.produkt == 8)
        Exec("UPDATE PRODUKTY SET ILOSC_W_OPAK = 0 WHERE KLUCZ = 8");
    Stock(c.own);
    // Stock() writes batches of product 7; moving them all keeps the decoys around the product
    // being tested.
    if (c.produkt == 8)
        Exec("UPDATE WMAGAZYNIE SET PRODUKT = 8 WHERE PRODUKT = 7");
    // The need is computed for prescriptions; without this flag it stays null, as a later test
    // shows.
    dm_->ZleceniaDoRecepty = true;
    Build(kToday + c.days);
    ASSERT_EQ(dm_->WykazPoz_zlec_lekow.RecordCount(), 1);
    EXPECT_EQ(Figure("Stan"), c.stan);
    EXPECT_EQ(Figure("StanOpak"), c.stanOpak);
    EXPECT_EQ(Figure("Dziennie"), c.dziennie);
    EXPECT_EQ(Figure("Potrzeba"), c.potrzeba);
    EXPECT_EQ(Figure("PotrzebaOpak"), c.potrzebaOpak);
    EXPECT_EQ(Figure("DoReceptyOpak"), c.doRecepty);
    EXPECT_EQ(W("Wybrane").AsBoolean(), c.wybrane);
    // The running count of chosen rows must agree with the flag in the row.
    EXPECT_EQ(dm_->PL_wybrano, c.wybrane ? 1 : 0);
}

// Ten days at 2 a day need 20. A stock of 25 covers that and is 25 / 20 = 1,25 packages. A stock
// of 5 leaves 15, which is 0,75 of a package, and the prescription is rounded up to 1. For today
// or a past date the need is null, not zero. Without a package size the need of 20 is still known,
// but no package figures follow and the row is not chosen.
INSTANTIATE_TEST_SUITE_P(
    Cases, Needs,
    ::testing::Values(
        NeedCase{"NoStockTenDaysAhead", 0, 10, 7, "0", "0", "2", "20", "1", "1", true},
        NeedCase{"OwnStockCoversTheNeed", 25, 10, 7, "25", "1,25", "2", "0", "0", "0", false},
        NeedCase{"PartOfAPackageIsOnePackage", 5, 10, 7, "5", "0,25", "2", "15", "0,75", "1", true},
        NeedCase{"DateTodayComputesNoNeed", 0, 0, 7, "0", "0", "2", "-", "-", "-", false},
        NeedCase{"DateInThePastComputesNoNeed", 0, -3, 7, "0", "0", "2", "-", "-", "-", false},
        NeedCase{"NoPackageSizeNoPackageFigures", 0, 10, 8, "0", "-", "2", "20", "-", "-", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NeedsTest, DescriptionOfTheAdministration)
{
    Order();
    Item(100, 1, "R", "8;20");
    dm_->ZleceniaDoRecepty = true;
    Build(kToday + 1);
    // Amount, consumption, route, time of day and hours are joined in this order; 2,5 is the
    // consumption of 1 times the 2.5 that Item() applies.
    EXPECT_EQ(W("OpisPodania").AsString(), "2,5 mg (1 tabl), Doustnie, Rano, 8:00, 20:00");
    EXPECT_EQ(W("DrogaPodaniaLeku").AsString(), "Doustnie");
    EXPECT_DOUBLE_EQ(W("ILOSC_J_MIARY").AsFloat(), 2.5);
    EXPECT_EQ(W("PHI_kod").AsString(), "100200300");
}

TEST_F(NeedsTest, WithoutPrescriptionsTheStockOfThePatientAndOfNobody)
{
    Order();
    Item(100, 1, "R", "");
    Stock(4, "NFZ");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, PACJENT, ILOSC, TYPWIZYTY) VALUES (90, 5, 7, NULL, 3, 'NFZ')");
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, PACJENT, ILOSC) VALUES (91, 5, 7, NULL, 2)");
    // Batches on hand are 4 and 3 of type NFZ and 2 without a type. No type asked gives 4 + 3 + 2
    // = 9, "NFZ" gives 4 + 3 = 7, "---" picks the batches without a type, and an unmatched type
    // gives 0. The expired batch and the other patient's stay out here too.
    const std::pair<const char*, const char*> cases[] = {{"", "9"}, {"NFZ", "7"}, {"---", "2"}, {"KOM", "0"}};
    for (const auto& [typ, stan] : cases) {
        Build(kToday + 10, typ);
        EXPECT_EQ(Figure("Stan"), stan) << typ;
        // ZleceniaDoRecepty was not set, so no need is computed and no row is chosen, even with a
        // date ten days ahead.
        EXPECT_EQ(Figure("Potrzeba"), "-") << typ;
        EXPECT_FALSE(W("Wybrane").AsBoolean()) << typ;
    }
}

TEST_F(NeedsTest, ScheduleNotesOfItemsGivenEveryFewDays)
{
    Order();
    Item(100, 1, "R", "");
    Item(100, 2, "R", "");
    Item(100, 3, "R", "", 9);
    Item(100, 4, "R", "", 0);
    // An interval of 1 means every day and adds no note.
    Exec("UPDATE POZ_ZLEC_LEKOW SET CO_DNI = 1 WHERE POZYCJA = 1");
    Exec("UPDATE POZ_ZLEC_LEKOW SET CO_DNI = 3, DAWKOWANIE = 'rano' WHERE POZYCJA IN (2, 4)");
    Exec("UPDATE POZ_ZLEC_LEKOW SET CO_DNI = 3 WHERE POZYCJA = 3");
    // Product 9 was given on the 8th; product 7 only in another stay and as
    // a non-drug entry.
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC) VALUES (1, 5, 9, 1)");
    // Batch 1 is of product 9 and batch 2 of product 7; the history rows below reach their product
    // through these batches.
    Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC) VALUES (2, 5, 7, 1)");
    Exec("INSERT INTO HISTORIA (KLUCZ, POBYT, RODZAJ, DATA) VALUES (1, 900, 'L', '2026-03-08 08:15')");
    Exec("INSERT INTO HISTORIA (KLUCZ, POBYT, RODZAJ, DATA) VALUES (2, 900, 'L', '2026-03-05 08:15')");
    Exec("INSERT INTO HISTORIA (KLUCZ, POBYT, RODZAJ, DATA) VALUES (3, 901, 'L', '2026-03-09 08:15')");
    Exec("INSERT INTO HISTORIA (KLUCZ, POBYT, RODZAJ, DATA) VALUES (4, 900, 'B', '2026-03-09 08:15')");
    // Links each history entry to a batch. Entries 1 and 2 give product 9 on the 8th and the 5th,
    // so the later one must win. Entries 3 and 4 point at product 7 but fail on the stay and on
    // the kind of entry.
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, HISTORIA, WMAGAZYNIE) VALUES (1, 1, 1)");
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, HISTORIA, WMAGAZYNIE) VALUES (2, 2, 1)");
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, HISTORIA, WMAGAZYNIE) VALUES (3, 3, 2)");
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, HISTORIA, WMAGAZYNIE) VALUES (4, 4, 2)");
    Build(kToday + 10);
    auto& w = dm_->WykazPoz_zlec_lekow;
    ASSERT_EQ(w.RecordCount(), 4);
    // For position 3 the next dose is the last one plus the interval: the 8th and 3 days give the
    // 11th. Position 4 has no product, so its history cannot be looked up and just the interval is
    // noted. An existing dosage text stays in front of the notes.
    const std::pair<int, const char*> cases[] = {
        {1, ""},
        {2, "rano\nLek podawany co dni 3\nLek dotychczas nie był podawany"},
        {3, "Lek podawany co dni 3\nOstatnie podanie : 2026-03-08 08:15\nNastępne podanie : 2026-03-11"},
        {4, "rano\nLek podawany co dni 3"},
    };
    for (const auto& [pozycja, dawkowanie] : cases) {
        ASSERT_TRUE(w.Locate("POZYCJA", {Variant(pozycja)}));
        EXPECT_EQ(W("DAWKOWANIE").AsString(), dawkowanie) << pozycja;
        EXPECT_EQ(W("JestUwaga").AsString(), std::string(pozycja == 1 ? "" : "!")) << pozycja;
    }
}

TEST_F(NeedsTest, FilterKeepsUngroupedRowsAndMatchesWholeCodes)
{
    Order();
    Exec("INSERT INTO INDEKS (KLUCZ, GRUPA) VALUES (1, 'A')");
    Exec("INSERT INTO INDEKS (KLUCZ, GRUPA) VALUES (2, 'B')");
    Item(100, 1, "R", "");
    Item(100, 2, "W", "10;11");
    Item(100, 3, "", "1;14");
    // Items 1 and 2 take groups A and B from their material; item 3 has none and is the ungrouped
    // row.
    Exec("UPDATE POZ_ZLEC_LEKOW SET MATERIAL = 1 WHERE POZYCJA = 1");
    Exec("UPDATE POZ_ZLEC_LEKOW SET MATERIAL = 2 WHERE POZYCJA = 2");
    dm_->ZleceniaDoRecepty = true;
    Build(kToday + 10);
    auto& w = dm_->WykazPoz_zlec_lekow;
    ASSERT_TRUE(w.Locate("POZYCJA", {Variant(1)}));
    EXPECT_EQ(W("Grupa").AsString(), "A");
    EXPECT_EQ(W("OpisGrupy").AsString(), "Antybiotyki");
    // With no stock and ten days ahead every row needs a prescription, so all three start as
    // chosen.
    EXPECT_EQ(dm_->PL_wybrano, 3);

    struct FilterCase {
        const char* grupa;
        const char* pora;
        const char* godz;
        std::vector<int> rows;
    };
    // Group A keeps row 3, which has no group. A time or hour criterion does not spare rows
    // without a value: "R;W" drops row 3. Codes match whole, so "1" finds "1;14" and not "10;11",
    // while "11;20" needs just one hit. With "B" and "W" together row 3 passes the group but fails
    // the time.
    const FilterCase cases[] = {
        {"A", "", "", {1, 3}},   {"", "R;W", "", {1, 2}}, {"", "", "1", {3}},
        {"", "", "11;20", {2}},  {"B", "W", "", {2}},     {"", "", "", {1, 2, 3}},
    };
    for (const FilterCase& c : cases) {
        dm_->FiltrujWykazPoz_zlec_lekow(true, c.grupa, c.pora, c.godz);
        std::vector<int> rows;
        for (w.First(); !w.Eof(); w.Next())
            rows.push_back(static_cast<int>(W("POZYCJA").AsInteger()));
        EXPECT_EQ(rows, c.rows) << c.grupa << "|" << c.pora << "|" << c.godz;
        // The count follows the filter: it covers the chosen rows still visible, not those of the
        // whole list.
        EXPECT_EQ(dm_->PL_wybrano, static_cast<int>(c.rows.size()));
    }
    // With the first argument false the criteria are ignored, so group A given here narrows
    // nothing.
    dm_->FiltrujWykazPoz_zlec_lekow(false, "A", "", "");
    EXPECT_EQ(w.RecordCount(), 3);

    // Un-choosing and re-choosing a row counts once each way.
    w.First();
    w.Edit();
    W("Wybrane").SetAsBoolean(false);
    // Setting the same value again must not lower the count a second time: 3 goes to 2, not to 1.
    W("Wybrane").SetAsBoolean(false);
    w.Post();
    EXPECT_EQ(dm_->PL_wybrano, 2);
    w.Edit();
    W("Wybrane").SetAsBoolean(true);
    w.Post();
    EXPECT_EQ(dm_->PL_wybrano, 3);
}

TEST_F(NeedsTest, EditedAmountsConvertAndShortStockIsMarked)
{
    Order();
    Item(100, 1, "R", "");
    // The patient's own 2 cover the consumption of 1, so the row starts without a mark.
    Stock(2);
    dm_->ZleceniaDoRecepty = true;
    Build(kToday + 1);
    auto& w = dm_->WykazPoz_zlec_lekow;
    EXPECT_EQ(W("BrakNaStanie").AsString(), "");
    w.Edit();
    // 7.5 / 2.5 = 3, so changing the amount in the list converts just as it does in the order's
    // item. Three exceed the stock of 2, hence the "!" after the post.
    W("ILOSC").SetAsFloat(7.5);
    EXPECT_DOUBLE_EQ(W("ZUZYCIE").AsFloat(), 3);
    w.Post();
    EXPECT_EQ(W("BrakNaStanie").AsString(), "!");
    EXPECT_EQ(W("ZUZYCIE").DisplayText(), "3");
}

// --- the ward drug list ----------------------------------------------------------------

class WardList : public ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, ADRMIEJSCOWOSC) VALUES (1, 'Nowak', 'Ewa', 'Opole')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Adamski', 'Jan')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (3, 'Lekarz', 'Anna')");
        // Stays 900 and 901 are on the ward, 902 has no movement record.
        Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, STAN, PRZ_DATA) VALUES (1, 900, 'O', "
             "'2026-02-20')");
        // This patient left on 2026-03-05; order 101 is closed at the same time below, which the
        // tests by day depend on.
        Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, STAN, PRZ_DATA, WYP_DATA) VALUES (2, 901, 'W', "
             "'2026-02-20', '2026-03-05 12:00')");
        // A second movement record for stay 900. Its items must still be listed once each, so a
        // plain join on this table would double them.
        Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, STAN, PRZ_DATA) VALUES (3, 900, 'O', "
             "'2026-03-06')");
        Order(100, 900, 1);
        Order(101, 901, 2);
        Order(102, 902, 1);
        Item(100, 1, "O", "", 7, 2);
        Item(100, 2, "", "10;11", 9, 1);
        Item(101, 1, "", "1;14", 7, 1, 901);
        Item(102, 1, "R", "", 7, 1, 902);
        Exec("UPDATE ZLECENIA SET WYK_DATA = '2026-03-05 12:00' WHERE KLUCZ = 101");
        // Unit 5 holds two batches of product 7, one of them assigned to patient 2. The large one
        // in unit 6 must not enter the ward's figures.
        Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC) VALUES (1, 5, 7, 10, 25)");
        Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, PACJENT, ILOSC, WARTOSC) VALUES (2, 5, 7, 2, 30, 75)");
        Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC) VALUES (3, 6, 7, 1000, 1)");
    }
    // Opens the list with the given criteria and returns its rows as "order/position" in list
    // order, so a comparison checks the sorting as well as the selection.
    std::vector<std::string> Rows(TQelOpenDataObject& o)
    {
        dm_->WykazZlecLekowOtworz(o);
        std::vector<std::string> rows;
        auto& w = dm_->WykazZlecLekow;
        for (w.First(); !w.Eof(); w.Next())
            rows.push_back(w.FieldByName("ZLECENIE").AsString() + "/" + w.FieldByName("POZYCJA").AsString());
        return rows;
    }
    DataSetField& L(const char* name) { return dm_->WykazZlecLekow.FieldByName(name); }
};

TEST_F(WardList, WithoutCriteriaEveryItemWhoseStayHasAMovementRecord)
{
    TQelOpenDataObject o;
    // Order 102 is missing because its stay has no movement record. Adamski's item comes before
    // the two of Nowak.
    EXPECT_EQ(Rows(o), (std::vector<std::string>{"101/1", "100/1", "100/2"}));
}

TEST_F(WardList, CriteriaNarrowTheList)
{
    // Each case sets its criteria through a function, as the fields differ in name and type.
    struct Case {
        const char* name;
        std::function<void(TQelOpenDataObject&)> set;
        std::vector<std::string> rows;
    };
    // Hour "1" finds "1;14" but not "10;11". Order 101 ended on 5 March, so it is listed for the
    // 4th and gone for the 6th. Orders start on 1 March, so 28 February gives nothing. The orders
    // were written in unit 5, which leaves unit 6 empty.
    const Case cases[] = {
        {"HourOneIsNotTen", [](auto& o) { o.FieldByName("ZlecLekowGodzPodania").SetAsString("1"); }, {"101/1"}},
        {"AnyOfTheHours", [](auto& o) { o.FieldByName("ZlecLekowGodzPodania").SetAsString("14;11"); },
         {"101/1", "100/2"}},
        {"TimeOfDay", [](auto& o) { o.FieldByName("ZlecLekowPoraPodania").SetAsString("R;O"); }, {"100/1"}},
        {"Product", [](auto& o) { o.FieldByName("ZlecLekowProdukt").SetAsInteger(9); }, {"100/2"}},
        {"Patient", [](auto& o) { o.FieldByName("ZlecLekowPacjent").SetAsInteger(2); }, {"101/1"}},
        {"OtherUnit", [](auto& o) { o.FieldByName("ZlecLekowZaklad").SetAsInteger(6); }, {}},
        {"Doctor", [](auto& o) { o.FieldByName("ZlecLekowLekarz").SetAsInteger(3); }, {"101/1", "100/1", "100/2"}},
        {"DayBeforeTheDischarge", [](auto& o) { o.FieldByName("ZlecLekowNaKiedy").SetAsDateTime(EncodeDate(2026, 3, 4)); },
         {"101/1", "100/1", "100/2"}},
        {"DayAfterTheDischarge", [](auto& o) { o.FieldByName("ZlecLekowNaKiedy").SetAsDateTime(EncodeDate(2026, 3, 6)); },
         {"100/1", "100/2"}},
        {"DayBeforeTheOrder", [](auto& o) { o.FieldByName("ZlecLekowNaKiedy").SetAsDateTime(EncodeDate(2026, 2, 28)); },
         {}},
        {"OrderedBySurnameDescending",
         [](auto& o) { o.FieldByName("OrderZlecLekow").SetAsString("NAZWISKO DESC, POZYCJA DESC"); },
         {"100/2", "100/1", "101/1"}},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so criteria of one case do not carry over into the next.
        TQelOpenDataObject o;
        c.set(o);
        EXPECT_EQ(Rows(o), c.rows) << c.name;
    }
}

TEST_F(WardList, OnlyTheLastOrderOfADay)
{
    // Same stay and same date as order 100, with a higher key, so it counts as the later one. The
    // items of order 100 drop out, while order 101 of the other stay is kept.
    Order(103, 900, 1);
    Item(103, 1, "W", "", 7);
    TQelOpenDataObject o;
    o.FieldByName("ZlecLekowOstatnieZDnia").SetAsBoolean(true);
    EXPECT_EQ(Rows(o), (std::vector<std::string>{"101/1", "103/1"}));
}

TEST_F(WardList, OrderFromTheFixedListOnly)
{
    TQelOpenDataObject o;
    // The sort text is checked against permitted columns, and anything else raises Error.
    // "NAZWISKO DESC, POZYCJA DESC" passes in the criteria test, so lists and directions are
    // allowed.
    o.FieldByName("OrderZlecLekow").SetAsString("NAZWISKO; DROP TABLE ZLECENIA");
    EXPECT_THROW(dm_->WykazZlecLekowOtworz(o), Error);
    o.FieldByName("OrderZlecLekow").SetAsString("(SELECT 1 FROM RDB$DATABASE)");
    EXPECT_THROW(dm_->WykazZlecLekowOtworz(o), Error);
}

TEST_F(WardList, StockPriceAndConsumptionOfTheWard)
{
    Exec("UPDATE POZ_ZLEC_LEKOW SET CO_DNI = 2 WHERE ZLECENIE = 100 AND POZYCJA = 1");
    TQelOpenDataObject o;
    o.FieldByName("ZlecLekowZaklad").SetAsInteger(5);
    dm_->WykazZlecLekowOtworz(o);
    auto& w = dm_->WykazZlecLekow;
    ASSERT_TRUE(w.Locate("ZLECENIE;POZYCJA", {Variant(100), Variant(1)}));
    // Both batches of unit 5 count, the patient-assigned one too: 10 + 30 = 40 pieces worth 25 +
    // 75 = 100, so the price is 100 / 40 = 2.5.
    EXPECT_DOUBLE_EQ(L("Stan").AsFloat(), 40);
    EXPECT_DOUBLE_EQ(L("Wartosc").AsFloat(), 100);
    EXPECT_DOUBLE_EQ(L("Cena").AsFloat(), 2.5);
    // A consumption of 2, morning and evening, makes 4 a day. One dose is worth 2 * 2.5 = 5 and
    // the day 4 * 2.5 = 10. The interval of 2 days does not reduce these figures.
    EXPECT_DOUBLE_EQ(L("ZlecIlosc").AsFloat(), 4);
    EXPECT_DOUBLE_EQ(L("PozWartosc").AsFloat(), 5);
    EXPECT_DOUBLE_EQ(L("ZlecWartosc").AsFloat(), 10);
    EXPECT_EQ(L("OpisWaznosci").AsString(), "Ważne od  2026-03-01");
    EXPECT_EQ(L("NazwImie").AsString(), "Nowak Ewa");
    EXPECT_EQ(L("Zlc_osobyNazwiskoImie").AsString(), "Lekarz Anna");
    EXPECT_EQ(L("PoraPodaniaLeku").AsString(), "Rano i wieczorem");
    EXPECT_EQ(L("OpisCo_dni").AsString(), "Lek podawany co dni 2\nLek dotychczas nie był podawany");
    ASSERT_TRUE(w.Locate("ZLECENIE;POZYCJA", {Variant(100), Variant(2)}));
    // Product 9 has no stock on the ward.
    EXPECT_DOUBLE_EQ(L("Stan").AsFloat(), 0);
    // No stock means a price of 0 rather than a division by zero.
    EXPECT_DOUBLE_EQ(L("Cena").AsFloat(), 0);
    EXPECT_EQ(L("OpisCo_dni").AsString(), "");
    ASSERT_TRUE(w.Locate("ZLECENIE;POZYCJA", {Variant(101), Variant(1)}));
    // The end of validity comes from the order's WYK_DATA; order 100 has none and shows a start
    // alone.
    EXPECT_EQ(L("OpisWaznosci").AsString(), "Ważne od  2026-03-01  do  2026-03-05");

    // Without a ward unit no stock figures.
    TQelOpenDataObject bez;
    dm_->WykazZlecLekowOtworz(bez);
    ASSERT_TRUE(w.Locate("ZLECENIE;POZYCJA", {Variant(100), Variant(1)}));
    // Null, not 0: without a unit the stock is unknown, which differs from the empty stock of
    // product 9 above.
    EXPECT_TRUE(L("Stan").IsNull());
    EXPECT_TRUE(L("ZlecWartosc").IsNull());
}

// --- enteral nutrition ---------------------------------------------------------------

class Nutrition : public ItemsTest {
protected:
    // A planned row has type 'Z' and a day of the plan; it stands for no other position and has no
    // history entry.
    void Planned(int pozycja, const char* doba)
    {
        Exec("INSERT INTO POZ_LECZ_DOJELIT (ZLECENIE, TYP, POZYCJA, DOBA, HISTORIA, DOPOZYCJI, KCL, OBJETOSC) "
             "VALUES (100, 'Z', ?, ?, 0, 0, 20, 500)",
             {Variant(pozycja), Variant(doba)});
    }
    // A given row has type 'W' and no day. DOPOZYCJI names the planned position it carries out,
    // and historia, when not 0, the entry that tells who gave it and when.
    void Given(int pozycja, int doPozycji, int historia = 0)
    {
        Exec("INSERT INTO POZ_LECZ_DOJELIT (ZLECENIE, TYP, POZYCJA, DOBA, HISTORIA, DOPOZYCJI, OBJETOSC) "
             "VALUES (100, 'W', ?, NULL, ?, ?, 450)",
             {Variant(pozycja), Variant(historia), Variant(doPozycji)});
    }
    DataSetField& P(const char* name) { return dm_->PozLeczDojelit.FieldByName(name); }
};

TEST_F(Nutrition, NextPlannedDay)
{
    struct Case {
        const char* name;
        std::vector<const char*> days;
        int pozycja;
        const char* doba;   // "" : none
    };
    // The next day is the greatest planned one plus one, so after "03" and "01" comes "04".
    // Position numbering runs on its own: two rows give 3. "99" covers all following days, so no
    // day is left to propose.
    const Case cases[] = {
        {"FirstItemOfAPlan", {}, 1, "00"},
        {"AfterDayOne", {"00", "01"}, 3, "02"},
        {"AfterEveryNextDay", {"00", "99"}, 3, ""},
        {"AfterTheGreatestNotTheLast", {"03", "01"}, 3, "04"},
    };
    for (const Case& c : cases) {
        // The table is emptied for each case, as all of them plan under order 100.
        Exec("DELETE FROM POZ_LECZ_DOJELIT");
        int p = 0;
        for (const char* d : c.days)
            Planned(++p, d);
        // Drops what the dataset still holds from the previous case, so the numbering starts from
        // the rows just inserted.
        dm_->PozLeczDojelitWyczysc();
        dm_->PozLeczDojelitAppend(100);
        EXPECT_EQ(P("POZYCJA").AsInteger(), c.pozycja) << c.name;
        EXPECT_EQ(P("DOBA").AsString(), c.doba) << c.name;
        EXPECT_EQ(P("TYP").AsString(), "Z") << c.name;
        EXPECT_EQ(P("HISTORIA").AsInteger(), 0) << c.name;
        dm_->PozLeczDojelitAnuluj();
    }
}

TEST_F(Nutrition, GivenItemsCountOnceSaved)
{
    Order();
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (4, 'Siostra', 'Maria')");
    Exec("INSERT INTO HISTORIA (KLUCZ, POBYT, OSOBA, RODZAJ, DATA) VALUES (11, 900, 4, 'D', '2026-03-02 07:30')");
    Planned(1, "00");
    // Both rows carry out position 1, but just the first has a history entry, so IlPodan must not
    // depend on one.
    Given(2, 1, 11);
    Given(3, 1);
    // Texts with line breaks and stray spaces; cCzas and cPreparat must bring them onto one line
    // with single spaces: " 7:00 \n\n 13:00" gives "7:00 13:00".
    Exec("UPDATE POZ_LECZ_DOJELIT SET CZAS = ?, PREPARAT = ? WHERE POZYCJA = 1",
         {Variant(" 7:00 \n\n 13:00"), Variant("Nutrison\n  1000 ml ")});
    dm_->PozLeczDojelitOpenZlec(100, true, false);
    auto& p = dm_->PozLeczDojelit;
    ASSERT_EQ(p.RecordCount(), 3);
    ASSERT_TRUE(p.Locate("POZYCJA", {Variant(1)}));
    EXPECT_EQ(P("IlPodan").AsInteger(), 2);
    EXPECT_EQ(P("OpisDoby").AsString(), "0 doba");
    EXPECT_EQ(P("cCzas").AsString(), "7:00 13:00");
    EXPECT_EQ(P("cPreparat").AsString(), "Nutrison 1000 ml");
    // One stored column feeds two shown ones: a planned row fills the fields with Z, a given row
    // those with W, and the other set stays null.
    EXPECT_EQ(P("ZKCL").AsInteger(), 20);
    EXPECT_EQ(P("ZObjetosc").AsInteger(), 500);
    EXPECT_TRUE(P("WObjetosc").IsNull());
    ASSERT_TRUE(p.Locate("POZYCJA", {Variant(2)}));
    EXPECT_EQ(P("KtoPodal").AsString(), "Siostra Maria");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", P("Data").AsDateTime()), "2026-03-02 07:30");
    EXPECT_EQ(P("WObjetosc").AsInteger(), 450);
    EXPECT_TRUE(P("ZObjetosc").IsNull());

    // A given item not yet saved does not count.
    p.Append();
    P("ZLECENIE").SetAsInteger(100);
    P("TYP").SetAsString("W");
    P("POZYCJA").SetAsInteger(4);
    P("DOPOZYCJI").SetAsInteger(1);
    p.Post();
    ASSERT_TRUE(p.Locate("POZYCJA", {Variant(1)}));
    // Posted to the dataset but not yet written, so the count is still 2. After the save and a
    // reopening it is 3.
    EXPECT_EQ(P("IlPodan").AsInteger(), 2);
    dm_->PozLeczDojelitZapisz();
    dm_->PozLeczDojelitOpenZlec(100, true, false);
    ASSERT_TRUE(p.Locate("POZYCJA", {Variant(1)}));
    EXPECT_EQ(P("IlPodan").AsInteger(), 3);

    // The plan alone, and without blocked items.
    Exec("UPDATE POZ_LECZ_DOJELIT SET BLOKADA = 'B' WHERE POZYCJA = 1");
    Planned(5, "01");
    // The second argument false leaves out the given rows: positions 1 and 5 remain. The third
    // argument true then drops the blocked position 1.
    dm_->PozLeczDojelitOpenZlec(100, false, false);
    EXPECT_EQ(p.RecordCount(), 2);
    dm_->PozLeczDojelitOpenZlec(100, false, true);
    ASSERT_EQ(p.RecordCount(), 1);
    EXPECT_EQ(P("POZYCJA").AsInteger(), 5);
}

TEST_F(Nutrition, PlannedItemWithARealisationIsNotDeleted)
{
    Planned(1, "00");
    Planned(2, "01");
    // Carries out position 1, which thereby may not be deleted before this row.
    Given(3, 1);
    dm_->PozLeczDojelitOpenZlec(100, true, false);
    auto& p = dm_->PozLeczDojelit;
    ASSERT_TRUE(p.Locate("POZYCJA", {Variant(1)}));
    try {
        dm_->PozLeczDojelitUsun();
        FAIL() << "deleted";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Jest realizacja dla wskazanego zlecenia");
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZ_LECZ_DOJELIT WHERE ZLECENIE = ?", 100), 3);
    // The order matters: once the given row 3 is gone, position 1 can be deleted. The deletions
    // reach the table without a separate save, as the count below shows.
    for (int pozycja : {3, 1, 2}) {
        ASSERT_TRUE(p.Locate("POZYCJA", {Variant(pozycja)}));
        dm_->PozLeczDojelitUsun();
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZ_LECZ_DOJELIT WHERE ZLECENIE = ?", 100), 0);
}

// Records the key of each change it is told about, with "-" in front for a deletion, so one list
// shows both the kind and the order of the changes.
class LogKeys : public RecordEvents {
public:
    std::vector<std::string> heard;
    void OnPostRecord(LoggedClientDataSet& ds) override
    {
        heard.push_back(HistoryKey(ds.LogTableName(), ds, ds.LogKeyFields()));
    }
    void OnDeleteRecord(LoggedClientDataSet& ds) override
    {
        heard.push_back("-" + HistoryKey(ds.LogTableName(), ds, ds.LogKeyFields()));
    }
};

TEST_F(Nutrition, ChangesAreLoggedUnderOrderAndPosition)
{
    auto events = std::make_shared<LogKeys>();
    // Registered for the whole program, not for this module alone, so it is taken off again before
    // the check.
    SetRecordEvents(events);
    // Inserted by SQL and therefore not heard. It occupies position 1, so the appended item
    // becomes 2 and the expected key ends in "100|2|".
    Planned(1, "00");
    dm_->PozLeczDojelitAppend(100);
    dm_->PozLeczDojelitZapisz();
    dm_->PozLeczDojelitUsun();
    SetRecordEvents(nullptr);
    EXPECT_EQ(events->heard, (std::vector<std::string>{"POZ_LECZ_DOJELIT|100|2|", "-POZ_LECZ_DOJELIT|100|2|"}));
}

TEST_F(Nutrition, SecondWorkstationNumberingThePlanAtOnceWritesNothing)
{
    auto other = db_->OpenAnother();
    TdmSystem otherSystem(*other, [] { return static_cast<Transaction*>(nullptr); });
    auto nurse = Module(otherSystem);
    // Both append to an empty plan before either saves, so they propose the same position. The
    // second save must end in the same message as with drug items and leave one row.
    dm_->PozLeczDojelitAppend(100);
    nurse->PozLeczDojelitAppend(100);
    dm_->PozLeczDojelitZapisz();
    try {
        nurse->PozLeczDojelitZapisz();
        FAIL() << "saved twice";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), kTaken);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POZ_LECZ_DOJELIT WHERE ZLECENIE = ?", 100), 1);
}

// --- the e-referral log -------------------------------------------------------------------

TEST_F(ItemsTest, P1NumberOfAnOrder)
{
    Order(1234);
    dm_->ZleceniaOtworz(1234);
    // The order's key, padded on the left with zeros to a fixed width, after the letter S.
    EXPECT_EQ(dm_->Zlecenia.FieldByName("P1_numer").AsString(), "S000000000000000001234");
}

TEST_F(ItemsTest, OperationNumbersFollowAnotherWorkstationsOperation)
{
    const std::int64_t z = Order();
    auto other = db_->OpenAnother();
    TdmSystem otherSystem(*other, [] { return static_cast<Transaction*>(nullptr); });
    auto office = Module(otherSystem);
    // The other workstation logs the first operation and saves it before dm_ opens the order, so
    // dm_ must continue with number 2.
    office->ZleceniaOtworz(z);
    office->Skierowania_P1Append();
    office->Skierowania_P1.FieldByName("OPERACJA").SetAsString("WYS");
    office->Skierowania_P1Zapisz();

    dm_->ZleceniaOtworz(z);
    dm_->Skierowania_P1Append();
    auto& s = dm_->Skierowania_P1;
    EXPECT_EQ(s.FieldByName("LP").AsInteger(), 2);
    EXPECT_EQ(s.FieldByName("ZLECENIE").AsInteger(), z);
    s.FieldByName("OPERACJA").SetAsString("ODC");
    dm_->Skierowania_P1Zapisz();
    // The operation code is translated for display: "ODC" is shown as a status read.
    EXPECT_EQ(s.FieldByName("OpisOperacji").AsString(), "Odczyt statusu w P1");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SKIEROWANIA_P1 WHERE ZLECENIE = ?", z), 2);

    // Both numbering at once: the second writes nothing.
    office->Skierowania_P1Append();
    // Two operations are stored, so both sides propose number 3. The first save takes it and the
    // second raises, which leaves three rows.
    dm_->Skierowania_P1Append();
    office->Skierowania_P1Zapisz();
    EXPECT_THROW(dm_->Skierowania_P1Zapisz(), Error);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SKIEROWANIA_P1 WHERE ZLECENIE = ?", z), 3);

    // With operations logged the order cannot be deleted.
    EXPECT_THROW(dm_->ZleceniaUsun(), Error);
}

TEST_F(ItemsTest, LogIsReadOncePerOrderAndNotForAnUnsavedOne)
{
    const std::int64_t z = Order();
    Exec("INSERT INTO SKIEROWANIA_P1 (ZLECENIE, LP, OPERACJA) VALUES (?, 1, 'WYS')", {Variant(z)});
    dm_->ZleceniaOtworz(z);
    dm_->Skierowania_P1Otwarcie();
    auto& s = dm_->Skierowania_P1;
    ASSERT_EQ(s.RecordCount(), 1);
    EXPECT_EQ(s.FieldByName("OpisOperacji").AsString(), "Wysłano do P1");
    // Written behind the module's back. The next opening finds the log of this order already
    // loaded and keeps its one row; the new one appears after an explicit clearing.
    Exec("INSERT INTO SKIEROWANIA_P1 (ZLECENIE, LP, OPERACJA) VALUES (?, 2, 'ANL')", {Variant(z)});
    dm_->Skierowania_P1Otwarcie();
    EXPECT_EQ(s.RecordCount(), 1);
    dm_->Skierowania_P1Wyczysc();
    dm_->Skierowania_P1Otwarcie();
    EXPECT_EQ(s.RecordCount(), 2);
    // Deletes the current row straight from the table; no save follows before the count.
    dm_->Skierowania_P1Usun();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SKIEROWANIA_P1 WHERE ZLECENIE = ?", z), 1);

    // With the order cleared there is no key to read the log by: opening leaves the dataset
    // inactive without an error, whereas appending raises one.
    dm_->ZleceniaWyczysc();
    dm_->Skierowania_P1Wyczysc();
    dm_->Skierowania_P1Otwarcie();
    EXPECT_FALSE(s.Active());
    EXPECT_THROW(dm_->Skierowania_P1Append(), Error);
}

TEST_F(ItemsTest, ReferralDataCarrierIsReadyToFill)
{
    auto& d = dm_->DaneSkierowania;
    // Usable as soon as the module is built; no order has been opened here.
    ASSERT_TRUE(d.Active());
    // Pins the number of fields, so adding or dropping one has to be reflected here.
    EXPECT_EQ(d.FieldCount(), 48);
    d.Append();
    d.FieldByName("PNazwisko").SetAsString("Nowak");
    d.FieldByName("SData").SetAsDateTime(EncodeDate(2026, 3, 1));
    // A text with a line break must come back unchanged, not cut at the first line.
    d.FieldByName("SOpis").SetAsString("długi opis\nw dwóch liniach");
    d.FieldByName("skr_extension").SetAsString("S000000000000000001234");
    d.Post();
    EXPECT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName("SOpis").AsString(), "długi opis\nw dwóch liniach");
}

} // namespace
