/*
 * Pins down how identifiers are checked, taken apart and tidied: PESEL, territorial codes, bank
 * accounts, tax and licence numbers, prescription numbers and symbol masks, along with two age
 * calculations. Tables pair an input with its expected result, and the input is streamed after the
 * expectation so that a failing row can be found. The PESEL tests go from the pieces (date, sex,
 * check digit) up to TestPeselu, which weighs them against the fields of a record. Those record
 * tests share a fixture that is built anew for each test, and the others hold their own data, so
 * no test depends on the order of running.
 */
#include "QelIdentyfikatory.h"

#include "QelClientDataSet.h"
#include "QelFields.h"
#include "QelParamList.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;

namespace {

// The month carries the century: 81-92 means the 1800s, 1-12 the 1900s and 21-32 the 2000s. For
// "02270803624" the month 27 gives 2002 and July, for "00923101233" the month 92 gives 1800 and
// December.
TEST(PeselDate, BirthDateFollowsCenturyOfMonth)
{
    const struct {
        const char* pesel;
        int year, month, day;   // 0 year: no valid date
    } cases[] = {
        {"44051401359", 1944, 5, 14},
        {"85123100013", 1985, 12, 31},
        {"02810101236", 1802, 1, 1},
        {"00923101233", 1800, 12, 31},
        {"02270803624", 2002, 7, 8},
        {"24323101231", 2024, 12, 31},
        {"00222901116", 2000, 2, 29},
        {"99022901114", 0, 0, 0},   // 1999 was no leap year
        // months 41-72 lie outside the recognised centuries
        {"00422901112", 0, 0, 0},
        {"00722901112", 0, 0, 0},
        {"", 0, 0, 0},
        {"AB0101", 1900, 1, 1},   // the year that is no number counts 0
        {"440514", 1944, 5, 14},  // the six characters the date needs
        {"44051", 1944, 5, 1},    // the day cut to its first digit
        {"4405", 0, 0, 0},        // no day at all
    };
    for (const auto& c : cases) {
        // An impossible date comes back as the zero date, not as an exception, so callers have to
        // compare with 0 before they use the result.
        const TDateTime date = DataUrodzeniaZPeselu(c.pesel);
        if (c.year == 0)
            EXPECT_EQ(date, 0) << c.pesel;
        else
            EXPECT_EQ(date, EncodeDate(c.year, c.month, c.day)) << c.pesel;
    }
}

TEST(PeselParts, PartThatIsNoNumberCountsZero)
{
    // The starting values of -1 cannot come out of a split, so a part that was left unwritten
    // would show.
    int y = -1, m = -1, d = -1;
    // The year "4x" is no number and counts 0, which the month 05 turns into 1900. The bad year
    // does not stop the month and the day from being read.
    RozbierzPesel("4x05140135", y, m, d);
    EXPECT_EQ(y, 1900);
    EXPECT_EQ(m, 5);
    EXPECT_EQ(d, 14);
    // Five characters leave one for the day, here "0". The month 21 is reduced to 1 and moves the
    // year to 2044. No validity check happens at this stage: the day 0 is handed back as it is.
    RozbierzPesel("44210", y, m, d);
    EXPECT_EQ(y, 2044);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(d, 0);
}

TEST(PeselSex, TenthCharacter)
{
    // An odd tenth digit means M, an even one K: 5 in "44051401359", 2 in "02270803624". Ten
    // characters are enough, since the check digit is not needed here. With nine characters, or
    // with a letter in tenth place, the sex is unknown and the result is an empty string.
    const struct {
        const char* pesel;
        const char* sex;
    } cases[] = {
        {"44051401359", "M"}, {"02270803624", "K"}, {"0227080360", "K"}, {"0227080369", "M"},
        {"022708036X4", ""},  {"022708036", ""},    {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlecZPeselu(c.pesel), c.sex) << c.pesel;
}

TEST(PeselCheck, CheckDigitAndRequiredEmpty)
{
    // The weights 1, 3, 7, 9 repeat over the first ten digits and the check digit brings the sum
    // up to a multiple of ten: "4405140135" sums to 101, so 9 must follow. Outer spaces are
    // ignored. Eleven zeros would satisfy the sum, yet they are treated like an empty number:
    // accepted when the number is optional, refused when it is required.
    const struct {
        const char* pesel;
        bool wymagany;
        bool ok;
    } cases[] = {
        {"44051401359", true, true},
        {" 44051401359 ", true, true},
        {"02270803624", false, true},
        {"", false, true},
        {"   ", false, true},
        {"", true, false},
        {"00000000000", false, true},
        {"00000000000", true, false},
        {"4405140135", false, false},
        {"440514013590", false, false},
        {"4405140135X", false, false},
        // a non-digit among the first ten counts 0: 4405140135 without the
        // 0 at position 7 keeps the sum, so the same check digit passes
        {"440514A1359", false, true},
        // a sum that is a multiple of ten gives the check digit 0
        {"85031510090", true, true},
        {"85031510091", true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PoprawnyPesel(c.pesel, c.wymagany), c.ok) << "'" << c.pesel << "' " << c.wymagany;

    // Every other last digit fails.
    for (char last = '0'; last <= '9'; ++last) {
        // The number is built from the same ten digits in each round, so the check digit is the
        // one thing that varies.
        std::string pesel = "4405140135";
        pesel.push_back(last);
        EXPECT_EQ(PoprawnyPesel(pesel, true), last == '9') << pesel;
    }
}

TEST(PeselSex, FromNameAndPesel)
{
    // The rows fit a rule by which a name ending in "a", in either letter case, counts as female
    // and another name as male. A source that gives nothing leaves the decision to the other one:
    // "Anna" with the short "0227" is still K. When both speak and disagree the result is empty,
    // which is why "Kuba" with a male number gives no sex.
    const struct {
        const char* imie;
        const char* pesel;
        const char* sex;
    } cases[] = {
        {"Anna", "02270803624", "K"},  {" Maria ", "", "K"},          {"JOLANTA", "", "K"},
        {"Jan", "44051401359", "M"},   {"Jan", "", "M"},              {"", "02270803624", "K"},
        {"", "", ""},                  {"Kuba", "44051401359", ""},   {"Anna", "44051401359", ""},
        {"Anna", "0227", "K"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SexFromNameAndPesel(c.imie, c.pesel), c.sex) << c.imie << " " << c.pesel;
}

// Holds one appended record with the four fields that the PESEL functions read or fill. The record
// is never posted; tests overwrite it through Set and then pass its fields, or the whole data set,
// to the function under test.
class PeselRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.AddField("imie", TFieldType::ftString, 20);
        ds.AddField("pesel", TFieldType::ftString, 11);
        ds.AddField("plec", TFieldType::ftString, 1);
        ds.AddField("DataUrodzenia", TFieldType::ftDateTime);
        ds.CreateDataSet();
        ds.Append();
    }
    // Overwrites all four fields, so nothing a previous step filled in can leak into the next one.
    // A born of 0 stands for a missing birth date.
    void Set(const char* imie, const char* pesel, const char* plec, TDateTime born)
    {
        ds.FieldByName("imie").SetAsString(imie);
        ds.FieldByName("pesel").SetAsString(pesel);
        ds.FieldByName("plec").SetAsString(plec);
        ds.FieldByName("DataUrodzenia").SetAsDateTime(born);
    }
    TQelClientDataSet ds;
    // Program settings handed to TestPeselu. They stay empty unless a test loads some text into
    // them.
    TQelParamList variables;
};

TEST_F(PeselRecord, FillsSexOnlyWhenEmpty)
{
    // Name and number agree here: "Anna" reads as female and the tenth digit is 2, so the empty
    // field becomes K.
    Set("Anna", "02270803624", "", 0);
    UzupelnijPlec(ds.FieldByName("imie"), ds.FieldByName("pesel"), ds.FieldByName("plec"));
    EXPECT_EQ(ds.FieldByName("plec").AsString(), "K");

    // The number is male and the name female, so a recomputed value would be empty. Seeing M
    // afterwards shows that a filled field is kept even when the sources contradict each other.
    Set("Anna", "44051401359", "M", 0);
    UzupelnijPlec(ds.FieldByName("imie"), ds.FieldByName("pesel"), ds.FieldByName("plec"));
    EXPECT_EQ(ds.FieldByName("plec").AsString(), "M");
}

TEST_F(PeselRecord, FillsBirthDateOnlyWhenEmpty)
{
    Set("Jan", "44051401359", "", 0);
    UzupelnijDateUrodzenia(ds.FieldByName("pesel"), ds.FieldByName("DataUrodzenia"));
    EXPECT_EQ(ds.FieldByName("DataUrodzenia").AsDateTime(), EncodeDate(1944, 5, 14));

    // Deliberately a different day from the 1944-05-14 in the number, since an overwrite could not
    // be noticed if both were equal.
    const TDateTime kept = EncodeDate(1950, 1, 1);
    Set("Jan", "44051401359", "", kept);
    UzupelnijDateUrodzenia(ds.FieldByName("pesel"), ds.FieldByName("DataUrodzenia"));
    EXPECT_EQ(ds.FieldByName("DataUrodzenia").AsDateTime(), kept);

    // 29 February 1999 does not exist. The field must end up null and not keep the zero date
    // written by Set, because a stored zero would look like a real value to code that tests
    // IsNull.
    Set("Jan", "99022901114", "", 0);
    UzupelnijDateUrodzenia(ds.FieldByName("pesel"), ds.FieldByName("DataUrodzenia"));
    EXPECT_TRUE(ds.FieldByName("DataUrodzenia").IsNull());

    // A number made of spaces gives no date either and ends the same way as an invalid one.
    Set("Jan", "   ", "", 0);
    UzupelnijDateUrodzenia(ds.FieldByName("pesel"), ds.FieldByName("DataUrodzenia"));
    EXPECT_TRUE(ds.FieldByName("DataUrodzenia").IsNull());
}

TEST_F(PeselRecord, TestPeseluFirstFailingCheckWins)
{
    const TDateTime born = EncodeDate(1944, 5, 14);
    // The rows fix the order of the checks: length, birth date, sex, check digit. The
    // ten-character row also has a wrong date and sex, yet reports the length; the rows with a
    // wrong date also have the wrong sex K, yet report the date. An empty number passes whatever
    // the other fields say, and an empty sex or date skips its own comparison. The birth date is
    // compared with its century, so 2044-05-14 does not match a number from 1944.
    const struct {
        const char* pesel;
        const char* plec;
        TDateTime born;
        bool blokada;
        const char* message;
    } cases[] = {
        {"", "K", 0, true, ""},
        {"", "", born, true, ""},
        {"44051401359", "M", born, true, ""},
        {" 44051401359 ", " M ", born, false, ""},
        {"4405140135", "K", EncodeDate(2000, 1, 1), true, "Niewłaściwa długość numeru Pesel"},
        // characters, not bytes: ten characters in eleven bytes
        {"440514013ą", "", 0, false, "Niewłaściwa długość numeru Pesel"},
        {"44051401359", "K", EncodeDate(1944, 5, 15), true, "Niezgodność daty urodzenia z numerem Pesel"},
        {"44051401359", "K", EncodeDate(1944, 6, 14), true, "Niezgodność daty urodzenia z numerem Pesel"},
        {"44051401359", "K", EncodeDate(2044, 5, 14), true, "Niezgodność daty urodzenia z numerem Pesel"},
        {"44051401359", "K", born, true, "Niezgodność płci z symbolem Pesel"},
        {"44051401359", "", 0, true, ""},
        // a wrong check digit is refused only under the program's switch
        {"44051401358", "M", born, false, ""},
        {"44051401358", "M", born, true, "Błędna suma kontrolna w PESEL"},
        {"00000000000", "", 0, true, ""},
    };
    for (const auto& c : cases) {
        Set("", c.pesel, c.plec, c.born);
        // The settings are replaced for each row, also by empty text. Without that, the switch
        // from the preceding row would stay on and "44051401358" would be refused in the row that
        // expects it to pass.
        variables.SetParamText(c.blokada ? "[Wskazniki]\nBlokadaBleduPesel=T\n" : "");
        // Starts with old text to show that a successful check clears the message and does not
        // merely leave it alone.
        std::string komunikat = "stary";
        EXPECT_EQ(TestPeselu(ds, komunikat, variables), std::string(c.message).empty()) << c.pesel;
        EXPECT_EQ(komunikat, c.message) << c.pesel;
    }
}

TEST(PeselFields, FieldSetFormsMatchDataSetForms)
{
    // The same functions are called here with fields of a plain field set, which has no data set
    // and no record behind it, to prove that both forms behave alike.
    TQelFields fields;
    fields.Define({{"imie", TFieldKind::fkData},
                   {"pesel", TFieldKind::fkData},
                   {"plec", TFieldKind::fkData},
                   {"DataUrodzenia", TFieldKind::fkData}});
    fields.FieldByName("imie").SetAsString("Jan");
    fields.FieldByName("pesel").SetAsString("02270803624");
    UzupelnijPlec(fields.FieldByName("imie"), fields.FieldByName("pesel"), fields.FieldByName("plec"));
    EXPECT_EQ(fields.FieldByName("plec").AsString(), "");   // name and number disagree
    UzupelnijDateUrodzenia(fields.FieldByName("pesel"), fields.FieldByName("DataUrodzenia"));
    EXPECT_EQ(fields.FieldByName("DataUrodzenia").AsDateTime(), EncodeDate(2002, 7, 8));

    TQelParamList variables;
    std::string komunikat;
    fields.FieldByName("plec").SetAsString("M");
    // The birth date was just filled from this very number, so the date check passes and the sex
    // check is reached: M against the even digit 2. The settings are empty, which shows that this
    // refusal does not depend on the check digit switch.
    EXPECT_FALSE(TestPeselu(fields, komunikat, variables));
    EXPECT_EQ(komunikat, "Niezgodność płci z symbolem Pesel");

    // The zero date counts as no date: filled from a PESEL that gives one,
    // cleared by one that gives none.
    fields.FieldByName("DataUrodzenia").SetAsVariant(Variant::FromDateTime(0));
    fields.FieldByName("pesel").SetAsString("85031510090");
    UzupelnijDateUrodzenia(fields.FieldByName("pesel"), fields.FieldByName("DataUrodzenia"));
    EXPECT_EQ(fields.FieldByName("DataUrodzenia").AsDateTime(), EncodeDate(1985, 3, 15));
    // The previous call stored a real date, so the zero has to be written again before the
    // clearing can be tried.
    fields.FieldByName("DataUrodzenia").SetAsVariant(Variant::FromDateTime(0));
    // Month 43 belongs to no recognised century, so this number yields no date.
    fields.FieldByName("pesel").SetAsString("85431510090");
    UzupelnijDateUrodzenia(fields.FieldByName("pesel"), fields.FieldByName("DataUrodzenia"));
    EXPECT_TRUE(fields.FieldByName("DataUrodzenia").IsNull());
}

TEST(TerritorialCode, SevenDigitsOrEmpty)
{
    // Unlike a PESEL, the code is not trimmed: " 465011" has seven characters, but the leading
    // space is no digit and the code is refused.
    const struct {
        const char* code;
        bool ok;
    } cases[] = {{"", true},         {"1465011", true},  {"0201011", true},  {"146501", false},
                 {"14650111", false}, {"146501A", false}, {" 465011", false}, {"14 65011", false}};
    for (const auto& c : cases)
        EXPECT_EQ(PoprawnyKodTerytorialny(c.code), c.ok) << c.code;
}

TEST(Age, YearsAroundBirthdays)
{
    // Age is the number of days divided by 365.25 with the fraction dropped, not a calendar
    // comparison. From 2000-03-01 to 2018-03-01 there are 6574 days, or 17.9986 years, hence 17;
    // one day more gives 18.0014. From 2001-01-01 to 2005-01-01 there are exactly 1461 days, four
    // times 365.25, so that birthday is on time.
    const struct {
        TDateTime from, to;
        int years;
    } cases[] = {
        {EncodeDate(2000, 3, 1), EncodeDate(2018, 2, 28), 17},
        // days / 365.25 reaches the birthday a day late here
        {EncodeDate(2000, 3, 1), EncodeDate(2018, 3, 1), 17},
        {EncodeDate(2000, 3, 1), EncodeDate(2018, 3, 2), 18},
        {EncodeDate(2000, 1, 1), EncodeDate(2000, 12, 31), 0},
        // days / 365.25: the first birthday after a common year is one day late
        {EncodeDate(2002, 1, 1), EncodeDate(2003, 1, 1), 0},
        {EncodeDate(2002, 1, 1), EncodeDate(2003, 1, 2), 1},
        {EncodeDate(2001, 1, 1), EncodeDate(2005, 1, 1), 4},
        {EncodeDate(1944, 5, 14), EncodeDate(2026, 5, 14), 81},
        {EncodeDate(1944, 5, 14), EncodeDate(2026, 5, 15), 82},
        // cut toward zero, also backwards
        {EncodeDate(2018, 3, 1), EncodeDate(2000, 3, 2), -17},
        {EncodeDate(2018, 3, 1), EncodeDate(2018, 3, 1), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LiczbaLat(c.from, c.to), c.years) << c.from << " " << c.to;
}

TEST(Age, YearsAndMonths)
{
    // Months are counted in full from the start date and are not the remainder after the years:
    // whole units of 30.4375 days, plus one for the month in progress. The 731 days from
    // 2024-01-01 to 2026-01-01 hold 24 units, which gives 25 months beside 2 years. Equal dates
    // therefore give month 1, never 0.
    const struct {
        TDateTime from, to;
        int years, months;
    } cases[] = {
        {EncodeDate(2026, 1, 1), EncodeDate(2026, 1, 1), 0, 1},
        {EncodeDate(2026, 1, 1), EncodeDate(2026, 1, 31), 0, 1},
        {EncodeDate(2026, 1, 1), EncodeDate(2026, 2, 1), 0, 2},      // 31 days
        {EncodeDate(2026, 2, 1), EncodeDate(2026, 3, 1), 0, 1},      // 28 days
        {EncodeDate(2025, 1, 1), EncodeDate(2026, 1, 1), 0, 12},     // 365 days: 11 whole months
        {EncodeDate(2024, 1, 1), EncodeDate(2026, 1, 1), 2, 25},
        {EncodeDate(2026, 2, 1), EncodeDate(2026, 1, 1), 0, 2},      // the difference counts both ways
    };
    for (const auto& c : cases) {
        int months = -1, years = -1;
        // Months come before years in the argument list, the reverse of what the name suggests.
        // Both are int, so a swap would compile.
        WiekLataIMiesiace(months, years, c.from, c.to);
        EXPECT_EQ(years, c.years) << c.from << " " << c.to;
        EXPECT_EQ(months, c.months) << c.from << " " << c.to;
    }
    // Exactly 30.4375 days is one whole month, a millisecond less is none.
    int months = 0, years = 0;
    // 30.4375 is 365.25 / 12 and has an exact binary form, so adding it to a whole day lands
    // precisely on the boundary. The last step subtracts one of the 86400000 milliseconds of a
    // day.
    const TDateTime from = EncodeDate(2026, 1, 1);
    WiekLataIMiesiace(months, years, from, from + 30.4375);
    EXPECT_EQ(months, 2);
    WiekLataIMiesiace(months, years, from, from + 30.4375 - 1.0 / 86400000);
    EXPECT_EQ(months, 1);
}

TEST(TextCleaners, DigitsDashesQuotes)
{
    EXPECT_TRUE(JestCyfra('0'));
    EXPECT_TRUE(JestCyfra('9'));
    EXPECT_FALSE(JestCyfra('a'));
    EXPECT_FALSE(JestCyfra(' '));
    EXPECT_TRUE(JestSpacja(' '));
    // A tab does not count as a space, so functions that rely on this test leave tabs in place.
    EXPECT_FALSE(JestSpacja('\t'));
    // Letters, dashes and the multi-byte Polish characters all go; the two adjacent literals form
    // one string.
    EXPECT_EQ(TylkoCyfry("PL 61-1090 ąę 1014"), "611090" "1014");
    EXPECT_EQ(TylkoCyfry("brak"), "");
    EXPECT_EQ(UsunKreskiISpacje(" 123-456-32 18 "), "1234563218");
    // Besides both kinds of quotes the equals sign is removed too, while spaces and Polish letters
    // stay.
    EXPECT_EQ(UsunCudzyslowy("a\"b'c=d żółw"), "abcd żółw");
}

TEST(BankAccount, IbanCheck)
{
    // Two layouts are accepted: 26 digits in a row, or groups of 2-4-4-4-4-4-4 parted by single
    // spaces, with outer spaces ignored. The check is the IBAN one for PL without the prefix being
    // written: the check digits move to the end behind 2521 and the remainder by 97 must be 1. For
    // the row of zeros this is 252104 = 97 * 2599 + 1. An empty number counts as correct.
    const struct {
        const char* konto;
        bool ok;
    } cases[] = {
        {"", true},
        {"   ", true},
        {"61109010140000071219812874", true},
        {"61 1090 1014 0000 0712 1981 2874", true},
        {"  61 1090 1014 0000 0712 1981 2874 ", true},
        {"60102010260000042270201111", true},
        {"60 1020 1026 0000 0422 7020 1111", true},
        {"04000000000000000000000000", true},
        {"61109010140000071219812875", false},          // last digit changed
        {"16109010140000071219812874", false},          // check digits swapped
        {"611090101400000712198128740", false},         // 27 characters
        {"6110901014000007121981287", false},           // 25 characters
        {"6110901014000007121981287A", false},
        {"61 10901 014 0000 0712 1981 2874", false},    // space out of place
        {"61-1090-1014-0000-0712-1981-2874", false},
        {"PL61109010140000071219812874", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PoprawnyNumerKonta(c.konto), c.ok) << "'" << c.konto << "'";
}

TEST(BankAccount, Formatting)
{
    EXPECT_EQ(FormatujNumerKonta("61109010140000071219812874"), "61 1090 1014 0000 0712 1981 2874");
    EXPECT_EQ(FormatujNumerKonta("61-1090-1014-0000-0712-1981-2874"), "61 1090 1014 0000 0712 1981 2874");
    // Formatting does not validate. The digits are cut into seven groups that are joined by six
    // spaces, and missing groups stay as empty text, so a short number ends in spaces and an empty
    // one is six spaces. Digits past the 26th are dropped, as the last line of this test shows.
    EXPECT_EQ(FormatujNumerKonta("6110901"), "61 1090 1    ");
    EXPECT_EQ(FormatujNumerKonta(""), "      ");
    EXPECT_EQ(FormatujNumerKonta("6110901014000007121981287499"), "61 1090 1014 0000 0712 1981 2874");
}

TEST(BankAccount, Splitting)
{
    // Check digits are split off when the number starts with them; a number that begins with the
    // eight-digit bank code leaves them empty. The bank code loses its spaces, whereas the account
    // part keeps its inner ones: "0000 0712 1981 2874". One separator after the bank code, space
    // or dash, is swallowed.
    const struct {
        const char* konto;
        const char* kontrolne;
        const char* bank;
        const char* rachunek;
    } cases[] = {
        {"61109010140000071219812874", "61", "10901014", "0000071219812874"},
        {"61 1090 1014 0000 0712 1981 2874", "61", "10901014", "0000 0712 1981 2874"},
        {"10901014 0000071219812874", "", "10901014", "0000071219812874"},
        {"10901014-0000071219812874", "", "10901014", "0000071219812874"},
        {"1090 1014 0000 0712", "", "10901014", "0000 0712"},
        {"109010140000071219812874", "", "10901014", "0000071219812874"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        // All three results must be overwritten, also for an empty number, or the "x" would
        // remain.
        std::string k = "x", b = "x", r = "x";
        RozbijNumerKonta(c.konto, k, b, r);
        EXPECT_EQ(k, c.kontrolne) << c.konto;
        EXPECT_EQ(b, c.bank) << c.konto;
        EXPECT_EQ(r, c.rachunek) << c.konto;
    }
}

TEST(Nip, PatternMatching)
{
    // In a pattern 9 stands for a digit and X for one of the letters passed in; other characters,
    // such as G, D or +, must match themselves. Semicolons part alternatives, of which one has to
    // fit in full. An empty number fits "999", but an empty pattern does not fit the number "1".
    const struct {
        const char* wzorce;
        const char* litery;
        const char* numer;
        bool ok;
    } cases[] = {
        {"999", kLiteryNIP, "", true},
        {"999", kLiteryNIP, "123", true},
        {"999", kLiteryNIP, "12A", false},
        {"999", kLiteryNIP, "1234", false},
        {"X99", "AB", "B12", true},
        {"X99", "AB", "C12", false},
        {"GD999;HA999", kLiteryNIP, "HA123", true},
        {"GD999;HA999", kLiteryNIP, "HB123", false},
        {"9+99999X", "ABC", "1+23456C", true},
        {"", kLiteryNIP, "1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasujeDoWzorcaNIP(c.wzorce, c.litery, c.numer), c.ok) << c.wzorce << " " << c.numer;
}

TEST(Nip, CountryStructure)
{
    // Separators are tolerated for PL with some freedom: "123-45-632-18" passes since it has ten
    // digits and three dashes, but two dashes are refused. A country without a known structure,
    // including the lower-case "pl", passes with whatever number it has.
    const struct {
        const char* kraj;
        const char* nip;
        bool ok;
    } cases[] = {
        {"PL", "1234563218", true},
        {"PL", "123-456-32-18", true},
        {"PL", "123 456 32 18", true},
        {"PL", " 1234563218 ", true},
        {"PL", "123456321", false},
        {"PL", "12345632189", false},
        {"PL", "123-45-632-18", true},
        {"PL", "123-456-32-1A", false},
        {"PL", "1234-5632-18", false},                  // 12 characters
        {"PL", "", false},
        {"AT", "U12345678", true},
        {"AT", "u12345678", true},                      // the number is upper-cased
        {"AT", "12345678", false},
        {"FR", "AB123456789", true},
        {"FR", "1A123456789", true},
        {"FR", "IO123456789", false},
        {"ES", "A1234567Z", true},
        {"NL", "123456789B01", true},
        {"NL", "123456789C01", false},
        {"IE", "1234567T", true},
        {"IE", "1A23456T", true},
        {"IE", "1+23456T", true},
        {"IE", "1*23456T", true},
        {"IE", "12345678", false},                      // letters only at the end
        {"CY", "12345678L", true},
        {"CY", "123456789", false},
        {"GB", "GD123", true},
        {"GB", "123456789012", true},
        {"GB", "1234567890", false},
        {"CZ", "1234567890", true},
        {"SE", "12345678901", false},
        {"DE", "", true},                               // an empty number fits
        {"US", "anything", true},
        {"", "anything", true},
        {"pl", "123", true},                            // the code is taken as it stands
    };
    for (const auto& c : cases) {
        // This function writes the message on failure and leaves it untouched otherwise, unlike
        // TestPeselu. A caller that reuses the variable has to empty it first.
        std::string komunikat = "stary";
        TestBudowyNIP(c.kraj, c.nip, komunikat);
        EXPECT_EQ(komunikat, c.ok ? "stary" : "Błędna budowa NIP") << c.kraj << " " << c.nip;
    }
}

TEST(Licence, CheckDigitFirst)
{
    // The first digit is the check digit: the other six are weighted 1 to 6 and the sum is taken
    // modulo 11. For "3123456" the sum is 91 and the remainder 3. A first digit of 0 is refused
    // even where the remainder is 0, as in "0000011" with the sum 11.
    const struct {
        const char* numer;
        bool ok;
    } cases[] = {
        {"3123456", true},   {" 3123456 ", true}, {"6000001", true},  {"2999999", true},
        {"2543210", true},   {"4123456", false},  {"0000000", false}, {"0000011", false},
        {"312345", false},   {"31234567", false}, {"312345A", false}, {"", false},
    };
    for (const auto& c : cases) {
        std::string komunikat = "stary";
        TestPrawaWykonywaniaZawodu(c.numer, komunikat);
        EXPECT_EQ(komunikat, c.ok ? "" : "Błedna postać prawa wykonywania zawodu lekarza") << c.numer;
    }
    // A remainder of 10 matches no first digit.
    for (char first = '1'; first <= '9'; ++first) {
        // Six ones sum to 21, which leaves 10.
        std::string numer(1, first);
        numer += "111111";
        std::string komunikat;
        TestPrawaWykonywaniaZawodu(numer, komunikat);
        EXPECT_FALSE(komunikat.empty()) << numer;
    }
}

TEST(Prescription, CheckDigitByPosition)
{
    // The weights 7, 9, 1, 3 repeat by position and the result is the sum modulo 10: "1234" gives
    // 7 + 18 + 3 + 12 = 40, so 0. A character that is no digit adds nothing but still uses up its
    // position, so "12-34" gives 7 + 18 + 9 + 28 = 62 and the digit 2. Outer spaces are cut before
    // positions are counted.
    const struct {
        const char* numer;
        const char* cyfra;
    } cases[] = {
        {"1234", "0"}, {"12-34", "2"}, {" 1234 ", "0"}, {"", "0"},
        {"1", "7"},    {"11111", "7"}, {"0000000000000000000001", "9"},
        {"a2", "8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CyfraKontrolnaRecepty(c.numer), c.cyfra) << c.numer;
}

TEST(SymbolMasks, TrailingDashesAndEquality)
{
    EXPECT_EQ(UsunKoncoweMyslnikiISpacje(" 201-01- - "), "201-01");
    EXPECT_EQ(UsunKoncoweMyslnikiISpacje("- -"), "");
    EXPECT_EQ(UsunKoncoweMyslnikiISpacje("-201"), "-201");

    const struct {
        const char* tekst;
        const char* maska;
        bool ok;
    } cases[] = {
        {"201-01", "201-01", true}, {"201-01", "20?-0?", true}, {" 201 ", "2??", true},
        {"201", "2?" "?-", false},     {"201-01", "201", false},   {"202", "201", false},
        {"", "", true},             {"ł01", "?01", true},       {"ł01", "l01", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZgodnyZMaska(c.tekst, c.maska, '?'), c.ok) << c.tekst << " " << c.maska;
}

TEST(SymbolMasks, FitWithWildcardAndEndMarker)
{
    // Here the mask needs to fit just the beginning of the text, in contrast to ZgodnyZMaska. The
    // end marker closes that gap: "201|" accepts "201" but not "201-01".
    const struct {
        const char* tekst;
        const char* maska;
        bool ok;
    } cases[] = {
        {"201-0", "20?-0|", true},
        {"209-0", "20?-0|", true},
        {"201-01", "20?-0|", false},
        {"201-01", "201|", false},
        {"201", "201|", true},
        {"201 x", "201|", true},          // a space also ends the symbol
        {"201-01", "201", true},          // the text beyond the mask is not looked at
        {"201-01", "", true},
        {"20", "20?", false},             // no character under the wildcard
        {"301", "20?", false},
        {"żółw-1", "żó?w", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasujeDoMaski(c.tekst, c.maska, '?', '|'), c.ok) << c.tekst << " " << c.maska;

    // An empty list places no restriction, and otherwise one fitting mask is enough.
    EXPECT_TRUE(PasujeDoMasek("201-01", "", '?', '|'));
    EXPECT_TRUE(PasujeDoMasek("201-01", "3;201", '?', '|'));
    EXPECT_TRUE(PasujeDoMasek("202", "201|;20?|", '?', '|'));
    EXPECT_FALSE(PasujeDoMasek("201-01", "3;201|;202", '?', '|'));
    // An empty entry after a semicolon is not treated like an empty list; if it were, this call
    // would accept any symbol.
    EXPECT_FALSE(PasujeDoMasek("201-01", "3;", '?', '|'));
}

TEST(SymbolMasks, OverlayAndTemplateHead)
{
    const struct {
        const char* zrodlo;
        const char* maska;
        const char* wynik;
    } cases[] = {
        {"201-01-05", "??" "?-??", "201-01"},
        {"201-01-05", "4?" "?-0?-?", "401-01-0"},
        {"20", "??" "?-??", "20"},
        {" 501 ", " ?9? ", "591"},
        {"ąbc", "?X?", "ąXc"},
        {"", "???", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NalozMaske(c.zrodlo, c.maska, '?'), c.wynik) << c.zrodlo << " " << c.maska;

    // The head of a template is the fixed text before the first wildcard, end marker or space,
    // after leading spaces are skipped. A template that opens with a wildcard has no fixed head.
    EXPECT_EQ(PoczatekSzablonu("  20?-01"), "20");
    EXPECT_EQ(PoczatekSzablonu("201|"), "201");
    EXPECT_EQ(PoczatekSzablonu("201 x?"), "201");
    EXPECT_EQ(PoczatekSzablonu("201-01"), "201-01");
    EXPECT_EQ(PoczatekSzablonu("?01"), "");
}

} // namespace
