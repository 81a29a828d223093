// Referral descriptions of a record's fields and the referring-physician
// check, with the persons, units and procedures of a real database.
#include "Skierowania.h"

#include "QelFields.h"
#include "QelFirebird.h"
#include "QelSqlProvider.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qel;
using qel::test::TempDatabase;

namespace {

// These are the inputs of the calculation. A test puts values into the ones it needs and leaves
// the others unset, like a referral that is only partly filled in.
const std::vector<std::string> kReferralFields = {
    "CHOROBA", "Przypadek", "Procedura", "skr_osoba", "skr_firma", "skr_zaklad", "skr_jedn", "skr_jedn_VIII",
    "skr_data", "skr_lek_ni", "skr_lek_nr", "SKR_LEK_TP", "DOK_UBEZP_GMINA"};
// WyliczPolaSkierowania writes its results here and the tests read them back with Get. They are
// defined as calculated, but nothing fills them until a test calls that function.
const std::vector<std::string> kDescriptionFields = {
    "OpisChoroby", "OPIS_DOK_UBEZP_GMINA", "OpisPrzypadku", "OpisProcedury", "KodBadaniaNFZ", "skr_osoba_opis",
    "skr_osoba_pesel", "skr_osoba_prawo", "skr_osoba_typ_personelu", "skr_firma_opis", "skr_firma_regon",
    "skr_zaklad_opis",
    "OpisSkierowania"};

// The record stands alone with no table behind it. A value therefore stays from one call to the
// next within a test, which several expectations below rely on.
void DefineReferral(TQelFields& fields)
{
    std::vector<std::pair<std::string, TFieldKind>> defs;
    for (const auto& n : kReferralFields)
        defs.emplace_back(n, TFieldKind::fkData);
    for (const auto& n : kDescriptionFields)
        defs.emplace_back(n, TFieldKind::fkCalculated);
    fields.Define(defs);
}

// Lends the tested function what it needs: a query that reads through a provider of the test
// database, and a record to fill. The framework builds a new fixture for each test, so field
// values do not pass between tests.
class Skierowania : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base goes first, as the provider on the next line is asked of its system_.
        RegisterDatabaseTest::SetUp();
        provider_ = system_->NewProvider();
        query_.SetProvider(provider_);
        DefineReferral(fields_);
    }
    void TearDown() override
    {
        // The query is closed and detached before the provider is given back, so it never points
        // to a freed one.
        query_.Close();
        query_.SetProvider(nullptr);
        system_->FreeProvider(provider_);
    }
    std::string Get(const char* name) { return fields_.FieldByName(name).AsString(); }
    void Put(const char* name, const Variant& value) { fields_.FieldByName(name).SetAsVariant(value); }

    // Not owned here: it comes from NewProvider and has to return through FreeProvider, never
    // through delete.
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
    TQelFields fields_;
};

TEST_F(Skierowania, PersonUnitAndSummary)
{
    // The blanks inside the quotes are deliberate. ' Nowak ' and 'Jan ' must come out as "Nowak
    // Jan", each part trimmed and one blank between them.
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PESEL, SYMBOL, TYP_PERSONELU) "
         "VALUES (5, ' Nowak ', 'Jan ', '44051401359', '5425740', 'LEK')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (7, ' Poradnia ogólna ')");
    Put("skr_osoba", 5);
    Put("skr_zaklad", 7);
    Put("CHOROBA", "J06");
    Put("skr_lek_nr", "5425740");
    Put("skr_data", Variant::FromDateTime(EncodeDate(2024, 3, 5)));
    ReferralContext context;
    context.DateFormat = "yyyy-mm-dd";
    // The text of a disease code comes from this callback of the context, not from a table the
    // test fills.
    context.OpisICD10 = [](const std::string& kod) { return kod == "J06" ? "Ostre zakażenie" : ""; };
    WyliczPolaSkierowania(fields_, query_, context);
    EXPECT_EQ(Get("skr_osoba_opis"), "Nowak Jan");
    EXPECT_EQ(Get("skr_osoba_pesel"), "44051401359");
    EXPECT_EQ(Get("skr_osoba_prawo"), "5425740");
    EXPECT_EQ(Get("skr_osoba_typ_personelu"), "LEK");
    EXPECT_EQ(Get("skr_zaklad_opis"), "Poradnia ogólna");
    EXPECT_EQ(Get("OpisChoroby"), "Ostre zakażenie");
    // The summary joins the date, the disease code and the licence number. The person and the unit
    // have descriptions of their own and do not appear in it.
    EXPECT_EQ(Get("OpisSkierowania"), "2024-03-05, J06, 5425740");

    // Without a date format the date is left out; empty parts leave no separator.
    context.DateFormat.clear();
    Put("CHOROBA", Variant());
    WyliczPolaSkierowania(fields_, query_, context);
    EXPECT_EQ(Get("OpisSkierowania"), "5425740");
}

TEST_F(Skierowania, CaseDescriptions)
{
    const struct {
        const char* przypadek;
        const char* opis;
    } cases[] = {{"2", "pilny"}, {"1", "stabilny"}, {"3", "poprzedni"}, {"", "poprzedni"}};
    for (const auto& c : cases) {
        // Set again in every round to show whether the function wrote the field. Without it the
        // unknown code "3" would find "stabilny" left by the round before.
        Put("OpisPrzypadku", "poprzedni");
        Put("Przypadek", c.przypadek);
        // An empty context is enough here: there is no date format and no callback, and no disease
        // code is set.
        WyliczPolaSkierowania(fields_, query_, {});
        EXPECT_EQ(Get("OpisPrzypadku"), c.opis) << c.przypadek;
    }
}

// MKPM is put before the name if there is one, otherwise SYMBOL, otherwise the name stands alone.
// Row 1 has both and shows 89.00. Row 2 has a NULL MKPM and row 3 an empty one, and both count as
// missing.
TEST_F(Skierowania, ProcedureDescriptions)
{
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, KODBADANIANFZ) VALUES (1, 'Morfologia', '89.00', 'M1', 'C53')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, KODBADANIANFZ) VALUES (2, 'Glukoza', NULL, 'G1', NULL)");
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, KODBADANIANFZ) VALUES (3, 'Porada', '', NULL, NULL)");
    const struct {
        int klucz;
        const char* opis;
        const char* kod;
    } cases[] = {{1, "89.00 : Morfologia", "C53"}, {2, "G1 : Glukoza", ""}, {3, "Porada", ""}};
    for (const auto& c : cases) {
        Put("Procedura", c.klucz);
        WyliczPolaSkierowania(fields_, query_, {});
        EXPECT_EQ(Get("OpisProcedury"), c.opis) << c.klucz;
        // The rounds share one record, so the empty code expected for procedure 2 also shows that
        // the C53 of procedure 1 was cleared.
        EXPECT_EQ(Get("KodBadaniaNFZ"), c.kod) << c.klucz;
    }
}

TEST(TestLekarzaKierujacego, LicenceNumberOfReferringPhysicians)
{
    // The first digit is the check digit: the other six, weighted 1 to 6, summed modulo 11. For
    // 5425740 that is 4+4+15+28+20+0 = 71, which leaves 5, so 1425740 fails. 0000000 satisfies the
    // sum and is refused for its leading 0 alone.
    const struct {
        // Only the kinds 11 and 12 have their number tested. The case "1" shows that the beginning
        // of such a kind is not enough.
        const char* typ;
        const char* numer;
        bool refused;
    } cases[] = {
        {"11", "5425740", false},
        {"12", " 5425740 ", false},   // blanks are trimmed first
        {"11", "", false},            // an empty number passes
        {"11", "1425740", true},      // check digit
        {"11", "542574", true},       // six digits
        {"11", "54257400", true},     // eight digits
        {"11", "54257X0", true},      // not a digit
        {"12", "0000000", true},      // starts with 0
        {"13", "1425740", false},     // other kinds are not tested
        {"", "1425740", false},
        {"1", "1425740", false},
    };
    for (const auto& c : cases) {
        // The check needs these two fields and no database, which is why this is a plain test
        // without the fixture.
        TQelFields fields;
        fields.Define({{"SKR_LEK_TP", TFieldKind::fkData}, {"SKR_LEK_NR", TFieldKind::fkData}});
        fields.FieldByName("SKR_LEK_TP").SetAsString(c.typ);
        fields.FieldByName("SKR_LEK_NR").SetAsString(c.numer);
        std::string message;
        TQelDataTestResult result = TQelDataTestResult::qeldtOK;
        TestLekarzaKierujacego(fields, TQelDataTestMode::qeltmBeforePost, message, result);
        // An accepted number is asserted just not to abort, while its message has to stay empty.
        EXPECT_EQ(result == TQelDataTestResult::qeldtAbort, c.refused) << c.typ << "/" << c.numer;
        EXPECT_EQ(message, c.refused ? "Błedna postać prawa wykonywania zawodu lekarza" : "") << c.numer;

        // Only before a post.
        std::string other;
        // Fresh variables, so the outcome before a post cannot be mistaken for this one. Even a
        // refused number does not stop a delete.
        TQelDataTestResult deleting = TQelDataTestResult::qeldtOK;
        TestLekarzaKierujacego(fields, TQelDataTestMode::qeltmBeforeDelete, other, deleting);
        EXPECT_EQ(deleting, TQelDataTestResult::qeldtOK);
    }
}

TEST_F(Skierowania, OutsideFirmItsHeadOfficesRegonAndItsCodedUnit)
{
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, REGON) VALUES (30, 'Szpital Wojewódzki', '012345678')");
    // The branch has no REGON of its own, so the one of the firm in CENTRALA is expected. The
    // address parts make "Radom Lipowa 4 m. 2", with "m." before the flat.
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, CENTRALA, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL) VALUES "
         "(31, ' Filia ', 30, 'Radom', 'Lipowa', '4', '2')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, REGON) VALUES (32, 'Własna', '999999999')");
    // Both firms have a unit with the codes 001 and 4580, so the right name is found only if the
    // look-up also compares the firm.
    Exec("INSERT INTO ZAKLADY_FIRM (FIRMA, NAZWA, KOD_VII, KOD_VIII) VALUES (31, 'Oddział chirurgii', '001', '4580')");
    Exec("INSERT INTO ZAKLADY_FIRM (FIRMA, NAZWA, KOD_VII, KOD_VIII) VALUES (32, 'Nasz', '001', '4580')");
    ReferralContext context;
    context.WlasnaFirma = 32;
    Put("skr_firma", 31);
    Put("skr_jedn", "001");
    Put("skr_jedn_VIII", "4580");
    WyliczPolaSkierowania(fields_, query_, context);
    EXPECT_EQ(Get("skr_firma_opis"), "Filia, Radom Lipowa 4 m. 2");
    EXPECT_EQ(Get("skr_firma_regon"), "012345678");
    EXPECT_EQ(Get("skr_zaklad_opis"), "Oddział chirurgii");
    // Date, disease code and licence number are unset here, so the firm's description is the whole
    // summary.
    EXPECT_EQ(Get("OpisSkierowania"), "Filia, Radom Lipowa 4 m. 2");

    // The own firm's units are referenced by skr_zaklad, not by outside codes.
    Put("skr_firma", 32);
    // Emptied by hand because the first call left the other firm's unit here. The codes are still
    // set and match the row 'Nasz', which must not be shown.
    Put("skr_zaklad_opis", "");
    WyliczPolaSkierowania(fields_, query_, context);
    EXPECT_EQ(Get("skr_firma_regon"), "999999999");
    EXPECT_EQ(Get("skr_zaklad_opis"), "");
}

} // namespace
