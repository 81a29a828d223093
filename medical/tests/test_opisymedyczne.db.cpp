// The shared medical descriptions on a database made by the updater's
// scripts, and the laboratory-test part of procedure codes.
#include "OpisyMedyczne.h"

#include "QelClientDataSet.h"
#include "QelFields.h"
#include "QelParamList.h"
#include "QelErrors.h"
#include "QelSqlProvider.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

// One row of the table: kod goes in, expected comes out. An empty expected means the code has no
// test part.
struct LabCase {
    const char* name;
    const char* kod;
    const char* expected;
};

class KodBadaniaLabTable : public ::testing::TestWithParam<LabCase> {};

TEST_P(KodBadaniaLabTable, GivesTheTestPart)
{
    EXPECT_EQ(KodBadaniaLab(GetParam().kod), GetParam().expected);
}

// The rows fix an order of precedence. A point wins over a blank, so "C55 X.K01" gives K01 and not
// "X.K01". With neither, the part begins after the third character, and leading characters that
// are not letters or digits are skipped: "C55-/K01" gives K01. A second point ends the part, so
// "89.A1.2" gives A1.
INSTANTIATE_TEST_SUITE_P(
    Codes, KodBadaniaLabTable,
    ::testing::Values(LabCase{"AfterPoint", "89.A12", "A12"}, LabCase{"AfterBlank", "C55 K01", "K01"},
                      LabCase{"BlankIgnoredWhenPoint", "C55 X.K01", "K01"},
                      LabCase{"AfterThirdLetterOrDigit", "C55K01", "K01"},
                      LabCase{"SkipsOtherCharacters", "C55-/K01", "K01"},
                      LabCase{"EndsAtTheNextPoint", "89.A1.2", "A1"}, LabCase{"PointAtTheEnd", "89.", ""},
                      LabCase{"TooShort", "C5", ""}, LabCase{"FourAfterPoint", "89.A123", "A123"},
                      LabCase{"Trimmed", "  89.12  ", "12"}),
    [](const auto& info) { return std::string(info.param.name); });

// A code made up of just a point and blanks counts as not entered; the stay check further down
// relies on the same idea when it clears " . ".
TEST(PustyKodChoroby, PointAndBlanksAreEmpty)
{
    EXPECT_TRUE(PustyKodChoroby("."));
    EXPECT_TRUE(PustyKodChoroby("   "));
    EXPECT_TRUE(PustyKodChoroby(" . "));
    EXPECT_FALSE(PustyKodChoroby("A01"));
}

// Base of the database tests here: it fills the dictionaries the look-ups read and lends them one
// dataset, query_, which each look-up may reopen with its own SQL.
class OpisyMedyczne : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base has to run first, because the provider is taken from system_ on the next line.
        RegisterDatabaseTest::SetUp();
        provider_ = system_->NewProvider();
        query_.SetProvider(provider_);
        // The three ICD_10 rows differ on purpose: A01 is a category with a NULL KOD4, A01 with
        // '1' is its extension, and G01 is a category whose KOD4 is an empty string. Finding both
        // categories means NULL and '' have to be treated alike.
        Exec("INSERT INTO ICD_10 (ROZDZIAL, KOD, KOD4, ODNOSNIK, ETYKIETA) VALUES ('I', 'A01', NULL, NULL, "
             "'Dur brzuszny i dury rzekome')");
        Exec("INSERT INTO ICD_10 (ROZDZIAL, KOD, KOD4, ODNOSNIK, ETYKIETA) VALUES ('I', 'A01', '1', NULL, "
             "'Dur rzekomy A')");
        Exec("INSERT INTO ICD_10 (ROZDZIAL, KOD, KOD4, ODNOSNIK, ETYKIETA) VALUES ('VI', 'G01', '', '*', "
             "'Zapalenie opon')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) VALUES (1, 'Morfologia', '89.00')");
    }
    void TearDown() override
    {
        // query_ is a member and outlives this method, so it is closed and detached before the
        // provider is freed; otherwise it would keep a pointer to a freed object.
        query_.Close();
        query_.SetProvider(nullptr);
        system_->FreeProvider(provider_);
    }
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
};

TEST_F(OpisyMedyczne, OpisICD10FindsTheCategoryOrTheExtension)
{
    EXPECT_EQ(OpisICD10(query_, "A01"), "Dur brzuszny i dury rzekome");
    // The text after the point is matched against KOD4, so "A01.1" reads the row with KOD A01 and
    // KOD4 1.
    EXPECT_EQ(OpisICD10(query_, "A01.1"), "Dur rzekomy A");
    // The star comes from ODNOSNIK and is put directly before the label.
    EXPECT_EQ(OpisICD10(query_, "G01"), "*Zapalenie opon");
    // An unknown extension gives an empty text; it does not fall back to the description of
    // category A01.
    EXPECT_EQ(OpisICD10(query_, "A01.9"), "");
    EXPECT_EQ(OpisICD10(query_, "  "), "");
}

TEST_F(OpisyMedyczne, DiagnosisDescriptionsFollowTheMobileState)
{
    TQelFields pola;
    pola.Define({{"CHOROBAZAS1", TFieldKind::fkData},
                 {"CHOROBAZAS2", TFieldKind::fkData},
                 {"CHOROBAWSP1", TFieldKind::fkData},
                 {"OpisChZas1", TFieldKind::fkCalculated},
                 {"OpisChZas2", TFieldKind::fkCalculated},
                 {"OpisChWsp1", TFieldKind::fkCalculated}});
    pola.FieldByName("CHOROBAZAS1").SetAsString("A01.1");
    pola.FieldByName("CHOROBAZAS2").SetAsString("A01");
    pola.FieldByName("CHOROBAWSP1").SetAsString("G01");
    TQelParamList state;
    state.WriteAsBoolean("CALCULATE", "MOBILE", true);
    // The fields get a pointer to state, not a fixed flag. Changing MOBILE below therefore takes
    // effect without setting the state again, and state has to live as long as descriptions are
    // computed.
    pola.SetQelDataSetCustomState(&state);
    WyliczOpisyRozpoznan(query_, pola);
    EXPECT_EQ(pola.FieldByName("OpisChZas1").AsString(), "Dur rzekomy A");
    EXPECT_EQ(pola.FieldByName("OpisChWsp1").AsString(), "*Zapalenie opon");
    // CHOROBAZAS2 does hold A01, yet its description stays empty in the mobile state, while the
    // first basic and the first accompanying diagnosis are described.
    EXPECT_EQ(pola.FieldByName("OpisChZas2").AsString(), "");
    state.WriteAsBoolean("CALCULATE", "MOBILE", false);
    WyliczOpisyRozpoznan(query_, pola);
    EXPECT_EQ(pola.FieldByName("OpisChZas2").AsString(), "Dur brzuszny i dury rzekome");
}

TEST_F(OpisyMedyczne, ProcedureDescriptionByCode)
{
    TQelFields pola;
    pola.Define({{"Procedury1", TFieldKind::fkData}, {"OpisProc1", TFieldKind::fkCalculated}});
    pola.FieldByName("Procedury1").SetAsString("89.00");
    WyliczOpisProcedury(query_, pola, "Procedury1", "OpisProc1");
    EXPECT_EQ(pola.FieldByName("OpisProc1").AsString(), "Morfologia");
    // A lone point is an empty code. The description left by the previous call must become null,
    // not stay "Morfologia".
    pola.FieldByName("Procedury1").SetAsString(".");
    WyliczOpisProcedury(query_, pola, "Procedury1", "OpisProc1");
    EXPECT_TRUE(pola.FieldByName("OpisProc1").IsNull());
    // A missing code field clears the description too.
    pola.FieldByName("OpisProc1").SetAsString("x");
    // Procedury9 is not defined in pola. The "x" written just before makes sure that the null is
    // the work of this call and not a leftover.
    WyliczOpisProcedury(query_, pola, "Procedury9", "OpisProc1");
    EXPECT_TRUE(pola.FieldByName("OpisProc1").IsNull());
}

TEST_F(OpisyMedyczne, DoctorSpecialitiesFromTheDictionaries)
{
    TQelParamList params;
    params.WriteAsString("SpecjalnosciLekarskie", "07", "choroby wewnętrzne");
    params.WriteAsString("SpecjalnosciLekarskie", "15", "kardiologia");
    params.WriteAsString("WykazSpecjalnosci", "G1", "interna");
    // One row mixes every case: 07 is in the dictionary, 99 is not and is left out, G1 is looked
    // up in the second dictionary, and the free text is trimmed and added last.
    query_.QuickExecSQL("SELECT '07' AS SPEC1, '99' AS SPEC2, 'G1' AS GRUPASPEC, ' dietetyka ' AS SPECJALNOSC "
                        "FROM RDB$DATABASE");
    EXPECT_EQ(OpisSpecjalnosciLekarza(query_, &params), "choroby wewnętrzne, interna, dietetyka");
    // This row has SPEC1 alone, so absent columns must be skipped without an error.
    query_.QuickExecSQL("SELECT '15' AS SPEC1 FROM RDB$DATABASE");
    EXPECT_EQ(OpisSpecjalnosciLekarza(query_, &params), "kardiologia");
}

TEST_F(OpisyMedyczne, BedAndPassTexts)
{
    Exec("INSERT INTO LOZKA (KLUCZ, BUDYNEK, LOKAL, NUMER) VALUES (3, 'B', '12', '2')");
    Exec("INSERT INTO PRZEPUSTKIODDZIALU (KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD, DO_KIEDY, DATA_DO) VALUES "
         "(1, 1, 1, 1, '2026-12-01 08:30:00', '2026-12-03 18:00:00', NULL)");
    Exec("INSERT INTO PRZEPUSTKIODDZIALU (KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD, DO_KIEDY, DATA_DO) VALUES "
         "(2, 1, 1, 1, '2026-12-05 09:00:00', '2026-12-06 12:00:00', '2026-12-06 10:15:00')");
    EXPECT_EQ(OpiszLozko(query_, 3), "B, sala 12, łóżko 2");
    // Key 0 and a key with no row both give an empty text.
    EXPECT_EQ(OpiszLozko(query_, 0), "");
    EXPECT_EQ(OpiszLozko(query_, 99), "");
    TQelParamList formaty("[Display]\r\nDateFormat=yyyy-mm-dd\r\n");
    // DATA_DO is NULL in this row, so the text gives the planned return from DO_KIEDY after
    // "powrót". DateFormat covers the date alone; hours and minutes are added to it.
    EXPECT_EQ(OpiszPrzepustke(query_, 1, &formaty), "Przepustka od 2026-12-01 08:30, powrót 2026-12-03 18:00");
    // Once DATA_DO is filled, it replaces the planned hour: 10:15 is shown, not 12:00.
    EXPECT_EQ(OpiszPrzepustke(query_, 2, &formaty), "Przepustka od 2026-12-05 09:00 do 2026-12-06 10:15");
    EXPECT_EQ(OpiszPrzepustke(query_, 9, &formaty), "");
    EXPECT_EQ(OpiszPrzepustke(query_, -1, &formaty), "");
}

// Adds a scripted user to the dictionaries: answers are given in advance and the questions asked
// are kept for checking. zmienne_ starts empty, so a finding leads to a question unless a test
// sets BlokadaBledowICD.
class SprawdzanieICD10 : public OpisyMedyczne {
protected:
    void SetUp() override
    {
        OpisyMedyczne::SetUp();
        odpowiedzi_ = std::make_shared<ScriptedInteraction>();
        poprzednia_ = SetUserInteraction(odpowiedzi_);
    }
    void TearDown() override
    {
        // The interaction is shared by the whole process, so the previous one is put back; later
        // tests would otherwise talk to this script.
        SetUserInteraction(poprzednia_);
        OpisyMedyczne::TearDown();
    }
    // Installs a new script, which also starts with an empty list of questions. poprzednia_ is
    // left alone and still holds the interaction from before SetUp.
    void Odpowiedzi(std::vector<bool> a)
    {
        odpowiedzi_ = std::make_shared<ScriptedInteraction>(std::move(a));
        SetUserInteraction(odpowiedzi_);
    }
    std::shared_ptr<ScriptedInteraction> odpowiedzi_;
    std::shared_ptr<UserInteraction> poprzednia_;
    TQelParamList zmienne_;
};

TEST_F(SprawdzanieICD10, StrictModeRaisesTheWholeText)
{
    zmienne_.WriteAsBoolean("Firma", "BlokadaBledowICD", true);
    try {
        SprawdzKodICD10(query_, &zmienne_, "A01", "Rozpoznanie : choroba zasadnicza", false, false, false);
        FAIL() << "no exception";
    } catch (const Error& e) {
        // In strict mode the exception carries title, code and finding, without the closing "Czy
        // tak ma pozostać ?" that the question has.
        EXPECT_EQ(std::string(e.what()), "Rozpoznanie : choroba zasadnicza : A01\n\rkod powinien być czteroznakowy");
    }
    EXPECT_TRUE(odpowiedzi_->questions.empty());
    EXPECT_NO_THROW(SprawdzKodICD10(query_, &zmienne_, "A01.1", "T", false, false, false));
    // With a blank category no check is made, even though an extension is given.
    EXPECT_NO_THROW(SprawdzKodICD10(query_, &zmienne_, "   .1", "T", false, false, false)) << "no category";
}

TEST_F(SprawdzanieICD10, EachFindingAsksAndNoAbortsSilently)
{
    // V01.1 is passed as not V-Y but descriptive, which gives two findings. Yes to the first lets
    // the check go on, no to the second ends it with SilentAbort.
    Odpowiedzi({true, false});
    EXPECT_THROW(SprawdzKodICD10(query_, &zmienne_, "V01.1", "Rozpoznanie : kod dodatkowy", false, false, true),
                 SilentAbort);
    ASSERT_EQ(odpowiedzi_->questions.size(), 2u);
    EXPECT_EQ(odpowiedzi_->questions[0], "Rozpoznanie : kod dodatkowy : V01.1\n\rto jest kod V-Y\n\rCzy tak ma pozostać ?");
    EXPECT_EQ(odpowiedzi_->questions[1],
              "Rozpoznanie : kod dodatkowy : V01.1\n\rto nie jest kod opisowy (z gwiazdką)\n\rCzy tak ma pozostać ?");

    // The three flags are passed on in this order as the last arguments of SprawdzKodICD10.
    struct Przypadek {
        const char* kod;
        bool vy, wsp, opisowy;
        const char* komunikat;   // the only finding, or "" for none
    };
    // G01 is starred in the dictionary, so it is accepted when either wsp or opisowy is set and
    // questioned when neither is. It has three characters like A01 but no extension row, and draws
    // no four-character finding.
    for (const Przypadek& c : {Przypadek{"A01.1", true, false, false, "to nie jest kod V-Y"},
                               Przypadek{"1A0.1", false, false, false, "kod powinien zaczynać się od litery"},
                               Przypadek{"G01", false, false, false, "to jest kod opisowy (z gwiazdką)"},
                               Przypadek{"G01", false, true, false, ""}, Przypadek{"G01", false, false, true, ""},
                               Przypadek{"A01.1", false, false, false, ""}}) {
        // One yes is enough for one finding, so a SilentAbort here is reported as a second
        // question.
        Odpowiedzi({true});
        try {
            SprawdzKodICD10(query_, &zmienne_, c.kod, "T", c.vy, c.wsp, c.opisowy);
        } catch (const SilentAbort&) {
            ADD_FAILURE() << c.kod << " asked more than once: " << odpowiedzi_->questions.front();
        }
        if (*c.komunikat) {
            ASSERT_EQ(odpowiedzi_->questions.size(), 1u) << c.kod;
            EXPECT_NE(odpowiedzi_->questions[0].find(c.komunikat), std::string::npos) << c.kod;
        } else {
            EXPECT_TRUE(odpowiedzi_->questions.empty()) << c.kod << ": " << odpowiedzi_->questions[0];
        }
    }
}

TEST_F(SprawdzanieICD10, AStayNeedsAnExternalCauseWithAnInjury)
{
    TQelClientDataSet pobyt;
    for (const char* n : {"ChorobaZas1", "ChorobaZas2", "ChorobaZas3", "ChorobaWsp1", "PrzZgonu1"})
        pobyt.AddField(n, TFieldType::ftString, 10);
    pobyt.CreateDataSet();
    pobyt.Append();
    // S01 is an injury code, which calls for a V-Y code among the diagnoses. The " . " in the
    // second field does not count as one and is set to null in the dataset itself.
    pobyt.FieldByName("ChorobaZas1").SetAsString("S01");
    pobyt.FieldByName("ChorobaZas2").SetAsString(" . ");
    Odpowiedzi({true});
    SprawdzKodyICD10Pobytu(query_, &zmienne_, pobyt);
    EXPECT_TRUE(pobyt.FieldByName("ChorobaZas2").IsNull()) << "a lone dot is cleared";
    ASSERT_EQ(odpowiedzi_->questions.size(), 1u);
    EXPECT_EQ(odpowiedzi_->questions[0], "Brak kodu V - Y\n\rCzy tak ma pozostać ?");

    zmienne_.WriteAsBoolean("Firma", "BlokadaBledowICD", true);
    EXPECT_THROW(SprawdzKodyICD10Pobytu(query_, &zmienne_, pobyt), Error);
    // W01 falls in the V-Y range, so the same stay now passes in strict mode.
    pobyt.FieldByName("ChorobaZas2").SetAsString("W01");
    EXPECT_NO_THROW(SprawdzKodyICD10Pobytu(query_, &zmienne_, pobyt));
}

} // namespace
