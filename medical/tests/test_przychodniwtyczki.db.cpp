// The clinic controller's side of the office's external software: the
// identifier of a unit, named-field reading and writing, the data calls a
// module makes, and the built-in pregnancy handler of the gynaecology office.
#include "oVovarevared.h"

#include "QelDateTime.h"
#include "QelMemoDataSets.h"
#include "QelParamList.h"
#include "dHistoria.h"
#include "dRuchPrzychodni.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qel;

namespace {

// First day of the last period for the pregnancy tests. The expected delivery date is 280 days
// later, here 7 October 2024.
const TDateTime kOstMies = EncodeDate(2024, 1, 1);

// Sets up a controller for unit 10 with one structured memo registered under "PlikDoWorda_D". The
// tests act through the controller and look at the memo to see what it wrote.
class PrzychodniaWtyczki : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Unit 10 has both set names besides its ident, unit 20 below just the ident. The
        // identifier test relies on this: the sets give "GIN-GAB;GIN-PAC", and without them the
        // ident is used.
        Exec("INSERT INTO Zaklady (klucz, nazwa, zestaw, zestawpac, ident) VALUES (10, 'Gabinet', 'GIN-GAB', "
             "'GIN-PAC', 'G1')");
        Exec("INSERT INTO Zaklady (klucz, nazwa, ident) VALUES (20, 'Poradnia', 'PORADNIA')");
        KontekstWizyty k;
        // The controller gets a pointer, so formats_ has to outlive it; TearDown releases the
        // controller while the members still exist.
        k.Formats = &formats_;
        k.Log = [this](const std::string& line) { log_.push_back(line); };
        office_ = std::make_unique<TobjPrzychodni>(*system_, k);
        office_->SetZaklad(10);
        // The examination's structured memo, as the office screens register it.
        master_.AddField("DANE", TFieldType::ftMemo);
        master_.CreateDataSet();
        // The memo dataset keeps its text in DANE of the master's current record, so one record
        // has to exist, even an empty one.
        master_.Append();
        master_.Post();
        // Each entry gives the field name, its type (D date, C text), the length, the section and
        // the key in the memo's text. Name and key are equal here, so a field can be reached by
        // either.
        memo_.QelMemoStructure = {"CZ_OSTMIES;D;0;MEMDANE;CZ_OSTMIES", "CZ_TYDZ;C;5;MEMDANE;CZ_TYDZ",
                                  "CZ_TRYM;C;5;MEMDANE;CZ_TRYM", "CZ_DZIEN;C;5;MEMDANE;CZ_DZIEN",
                                  "CZ_PTP;D;0;MEMDANE;CZ_PTP", "UWAGI;C;50;MEMDANE;UWAGI"};
        // The fields come from the structure above, so this follows it and precedes Open.
        memo_.QelCreateRecordFields();
        memo_.SetDataSource(&master_);
        memo_.SetDataField("DANE");
        memo_.Open();
        office_->SetQelObject("PlikDoWorda_D", &memoObject_);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the memo is withdrawn from the controller before the controller
        // goes, and then closed before it is parted from its master.
        office_->SetQelObject("PlikDoWorda_D", nullptr);
        office_.reset();
        memo_.Close();
        memo_.SetDataSource(nullptr);
    }
    std::string Memo(const char* key) { return memo_.FieldByIdent("MEMDANE", key)->AsString(); }

    // The display format decides how dates are handed to a module as text: day, month, year.
    TQelParamList formats_{"[Display]\r\nDateFormat=dd.mm.yyyy\r\n"};
    std::vector<std::string> log_;
    std::unique_ptr<TobjPrzychodni> office_;
    TQelClientDataSet master_;
    TQelMemoRecordDataSet memo_;
    ModulNazwany<TQelClientDataSet> memoObject_{&memo_};
};

TEST_F(PrzychodniaWtyczki, PregnancyWeeksTrimesterDayAndDeliveryDate)
{
    // 73 days are 10 full weeks and 3 days, so the week is the number of completed weeks and the
    // day is the remainder.
    office_->Ciaza(kOstMies, kOstMies + 7 * 10 + 3);
    EXPECT_EQ(Memo("CZ_TYDZ"), "10");
    EXPECT_EQ(Memo("CZ_TRYM"), "1");
    EXPECT_EQ(Memo("CZ_DZIEN"), "3");
    EXPECT_EQ(memo_.FieldByIdent("MEMDANE", "CZ_PTP")->AsDateTime(), kOstMies + 280);
    struct Case {
        int dni;
        const char* tydzien;
        const char* trymestr;
    };
    // The edges of the trimesters: 13 weeks begin the second, 26 weeks and 6 days still belong to
    // it, 27 weeks begin the third. 3 weeks and 42 weeks and 6 days are the first and last ages
    // that are counted.
    for (const Case& c : {Case{7 * 13, "13", "2"}, Case{7 * 26 + 6, "26", "2"}, Case{7 * 27, "27", "3"},
                          Case{7 * 42 + 6, "42", "3"}, Case{7 * 3, "3", "1"}}) {
        office_->Ciaza(kOstMies, kOstMies + c.dni);
        EXPECT_EQ(Memo("CZ_TYDZ"), c.tydzien) << c.dni;
        EXPECT_EQ(Memo("CZ_TRYM"), c.trymestr) << c.dni;
    }
}

TEST_F(PrzychodniaWtyczki, PregnancyOutsideThreeToFortyTwoWeeksWritesNothing)
{
    // Just outside both limits, 43 weeks and 2 weeks and 6 days, and the day of the period itself.
    // The memo starts empty, so any value found would have been written by the call.
    for (const int dni : {7 * 43, 7 * 2 + 6, 0}) {
        office_->Ciaza(kOstMies, kOstMies + dni);
        EXPECT_EQ(Memo("CZ_TYDZ"), "") << dni;
        EXPECT_TRUE(memo_.FieldByIdent("MEMDANE", "CZ_PTP")->IsNull()) << dni;
    }
}

TEST_F(PrzychodniaWtyczki, NamedFieldsReadAndWritten)
{
    // "section;key" of a structured memo.
    office_->WL_PoleDanych_Zapisz("PlikDoWorda_D", "MEMDANE;UWAGI", "bez zmian");
    EXPECT_EQ(office_->WL_PoleDanych_Pobierz("PlikDoWorda_D", "MEMDANE;UWAGI").AsString(), "bez zmian");
    // The dataset's name is found in any case, and the section may be left out.
    EXPECT_EQ(office_->WL_PoleDanych_Pobierz("plikdoworda_d", "UWAGI").AsString(), "bez zmian") << "by field name";
    // A date field reads year-month-day and day-month-year text alike.
    office_->WL_PoleDanych_Zapisz("PlikDoWorda_D", "MEMDANE;CZ_OSTMIES", "2024-03-05");
    EXPECT_EQ(office_->WL_PoleDanych_Pobierz("PlikDoWorda_D", "CZ_OSTMIES").AsDateTime(), EncodeDate(2024, 3, 5));
    office_->WL_PoleDanych_Zapisz("PlikDoWorda_D", "CZ_OSTMIES", "06.03.2024");
    EXPECT_EQ(office_->WL_PoleDanych_Pobierz("PlikDoWorda_D", "CZ_OSTMIES").AsDateTime(), EncodeDate(2024, 3, 6));
    // A text field keeps the text as it came.
    office_->WL_PoleDanych_Zapisz("PlikDoWorda_D", "UWAGI", "2024-03-05");
    EXPECT_EQ(Memo("UWAGI"), "2024-03-05");
    // Unknown datasets and fields read Null and take nothing.
    EXPECT_TRUE(office_->WL_PoleDanych_Pobierz("Nieznany", "UWAGI").IsNull());
    EXPECT_TRUE(office_->WL_PoleDanych_Pobierz("PlikDoWorda_D", "BRAK").IsNull());
    // UWAGI exists, but not in section INNA: a section that is given has to match, and the field
    // name alone does not rescue the call.
    EXPECT_TRUE(office_->WL_PoleDanych_Pobierz("PlikDoWorda_D", "INNA;UWAGI").IsNull());
    office_->WL_PoleDanych_Zapisz("Nieznany", "UWAGI", "x");

    // The module's calls: data and function with JSON arguments.
    EXPECT_EQ(office_->PobranieDanychZewnetrzne("ZAKLAD", "[]"), "10");
    // Answers are JSON texts: a string comes in quotes, the unit's number 10 without them, and an
    // unknown dataset, field or function as null.
    EXPECT_EQ(office_->PobranieDanychZewnetrzne("POLEDANYCH", R"(["PlikDoWorda_D","MEMDANE;UWAGI"])"), "\"2024-03-05\"");
    // The field holds a date, so it goes out in the format from formats_, unlike the text field
    // above, which kept "2024-03-05".
    EXPECT_EQ(office_->PobranieDanychZewnetrzne("POLEDANYCH", R"(["PlikDoWorda_D","CZ_OSTMIES"])"), "\"06.03.2024\"");
    EXPECT_EQ(office_->PobranieDanychZewnetrzne("POLEDANYCH", R"(["Nieznany","X"])"), "null");
    EXPECT_EQ(office_->PobranieDanychZewnetrzne("INNE", "[]"), "null");
    office_->WywolanieZewnetrzne("POLEDANYCH", R"(["PlikDoWorda_D","UWAGI","tajne dane"])");
    EXPECT_EQ(Memo("UWAGI"), "tajne dane");
    // One entry in all: neither the direct calls nor the module's reads were logged, just the
    // module's write. Stopping on a wrong count protects the indexing below.
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("UWAGI"), std::string::npos);
    EXPECT_EQ(log_[0].find("tajne"), std::string::npos) << "the log never holds the value";
}

TEST_F(PrzychodniaWtyczki, IdentifierAndBuiltInHandlerWithoutModules)
{
    // Null stands for having no external modules; the identifier is still worked out from the
    // unit, and the list of external functions stays empty.
    office_->PodlaczZewnetrzneOprogramowanie(nullptr);
    EXPECT_EQ(office_->IdentZewnetrzny(), "GIN-GAB;GIN-PAC");
    EXPECT_TRUE(office_->FunkcjeZewnetrzne().empty());
    // Before saving, the built-in handler counts from the stored period.
    office_->WL_PoleDanych_Zapisz("PlikDoWorda_D", "CZ_OSTMIES", "2024-01-01");
    office_->dmRuchPrzychodni().RuchPrzychodni.Close();
    office_->WL_PrzedZapisemWizyty(office_->IdentZewnetrzny());
    EXPECT_EQ(Memo("CZ_TYDZ"), "") << "no visit loaded, nothing to count from";
    // An identifier that is not this office's own leaves the memo alone.
    office_->WL_PrzedZapisemWizyty("INNY");
    EXPECT_EQ(Memo("CZ_TYDZ"), "");

    office_->SetZaklad(20);
    // Connected again after the change of unit, before the identifier is read for unit 20.
    office_->PodlaczZewnetrzneOprogramowanie(nullptr);
    EXPECT_EQ(office_->IdentZewnetrzny(), "PORADNIA");
}

TEST_F(PrzychodniaWtyczki, NewVisitTakesThePeriodFromTheEarlierVisit)
{
    // The earlier visit's memo as stored text. The first visit below points to it by badanie =
    // 100; the second visit of the same patient has no examination yet.
    Exec("INSERT INTO Historia (klucz, dane) VALUES (100, ?)", {Variant("[MEMDANE]\r\nCZ_OSTMIES=2024-01-01\r\n")});
    Exec("INSERT INTO RuchPrzychodni (id_nfz, pobyt, wizyta, pacjent, zaklad, rok, numer, prz_data, badanie) "
         "VALUES (1, 1, 1, 7, 10, 2024, 1, ?, 100)",
         {Variant::FromDateTime(EncodeDate(2024, 2, 1))});
    Exec("INSERT INTO RuchPrzychodni (id_nfz, pobyt, wizyta, pacjent, zaklad, rok, numer, prz_data) "
         "VALUES (2, 2, 1, 7, 10, 2024, 2, ?)",
         {Variant::FromDateTime(EncodeDate(2024, 3, 12) + 0.4)});
    // Opens the second visit, whose date the weeks are counted to.
    office_->dmRuchPrzychodni().RuchPrzychodniOtworz(2);
    // Another office's identifier: nothing.
    office_->WL_NowaWizyta("PORADNIA");
    EXPECT_EQ(Memo("CZ_TYDZ"), "");
    office_->WL_NowaWizyta("GIN-GAB;GIN-PAC");
    // From 1 January to 12 March 2024 there are 71 days, which is 10 weeks and 1 day; the 0.4 of a
    // day in the visit's time does not change the count.
    EXPECT_EQ(Memo("CZ_TYDZ"), "10");
    EXPECT_EQ(Memo("CZ_DZIEN"), "1");
    // The period itself is copied into the new memo too, and the count before saving starts from
    // it.
    EXPECT_EQ(memo_.FieldByIdent("MEMDANE", "CZ_OSTMIES")->AsDateTime(), kOstMies);
    // Before saving the same count comes from the memo.
    memo_.FieldByIdent("MEMDANE", "CZ_TYDZ")->SetAsString("");
    office_->WL_PrzedZapisemWizyty("GIN-GAB;GIN-PAC");
    EXPECT_EQ(Memo("CZ_TYDZ"), "10");
}

} // namespace
