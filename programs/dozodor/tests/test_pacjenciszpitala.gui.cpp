// The office's look-up of hospital patients over a recording ward list: the
// defaults it hands to the list, the period shown only with a period range,
// a typed surname, PESEL or book number handed as such and emptied on
// leaving, the ward choice, the chosen patient; and the plain refusal while
// the hospital movement module is not there.
#include "QelActions.h"
#include "QelControls.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "WykazRuchuOddzialowego.h"
#include "sPobytyStatystyki.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// What the look-up asked of the ward list, each opening's carrier copied.
struct Zapis {
    // One map for each opening, from field name to text, oldest first. size() therefore counts the
    // searches and back() is the latest one.
    std::vector<std::map<std::string, std::string>> otwarcia;
    bool szukanieOddzialowe = false;
};

// A ward list that answers each opening with a single made-up row and notes what it was asked. The
// notes go into a Zapis held by reference, so the test can still read them although the list
// itself is given away to the form.
class WykazNagrywany : public WykazRuchuOddzialowego {
public:
    explicit WykazNagrywany(Zapis& zapis) : zapis_(zapis)
    {
        for (const char* f : {"NazwImie", "PESEL", "NAZWA", "OpisStanu", "Adres", "OpisAnulowania", "KsiegaOddzialu",
                              "KsiegaSzpitala"})
            wykaz_.AddField(f, TFieldType::ftString, 60);
        wykaz_.AddField("pacjent", TFieldType::ftInteger);
        wykaz_.AddField("PRZ_DATA", TFieldType::ftDateTime);
        wykaz_.AddField("WYP_DATA", TFieldType::ftDateTime);
    }
    TQelClientDataSet& Wykaz() override { return wykaz_; }
    void SzukanieOddzialowe(bool value) override { zapis_.szukanieOddzialowe = value; }
    void UstawObiektWizyty(TobjDaneWizyty*) override {}
    void WykazRuchuOddzialowegoOtworz(const TQelOpenDataObject& w) override
    {
        std::map<std::string, std::string> copy;
        // A field the carrier does not have is noted as "<brak>", which keeps it apart from a
        // field that is there but empty; the tests expect "" for the latter.
        for (const char* f : {"RuchOddzialuZaklad", "RuchOddzialuKsiega", "RuchOddzialuRok", "RuchOddzialuZakres",
                              "RuchOddzialuPoczatek", "RuchOddzialuKoniec", "RuchOddzialuNazwisko",
                              "RuchOddzialuPesel", "OpisOddzialu"})
            copy[f] = w.FindField(f) ? w.FindField(f)->AsString() : std::string("<brak>");
        zapis_.otwarcia.push_back(copy);
        // Closing and creating the dataset again drops the previous answer, so each opening ends
        // with exactly one row.
        wykaz_.Close();
        wykaz_.CreateDataSet();
        // The nurse's Kowalski is on the ward; a typed name finds Nowak.
        const bool nowak = !w.TextOf("RuchOddzialuNazwisko").empty();
        wykaz_.Append();
        // The patient number tells the tests which search was answered: 1 for an opening without a
        // surname, 2 for one with a surname.
        wykaz_.FieldByName("pacjent").SetAsInteger(nowak ? 2 : 1);
        wykaz_.FieldByName("NazwImie").SetAsString(nowak ? "Nowak Anna" : "Kowalski Jan");
        wykaz_.FieldByName("NAZWA").SetAsString("Oddział wewnętrzny");
        wykaz_.Post();
        wykaz_.First();
    }

private:
    Zapis& zapis_;
    TQelClientDataSet wykaz_;
};

// Puts the recording list and scripted answers in place of the program-wide ones for one test, and
// restores both afterwards.
class PacjenciSzpitala : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousSource_ = NowyWykazRuchuOddzialowego();
        // The call returns a reference to the stored source, so it can be assigned to. The new
        // source captures this and must not outlast the test, which is why TearDown puts the old
        // one back.
        NowyWykazRuchuOddzialowego() = [this] { return std::make_unique<WykazNagrywany>(zapis_); };
        answers_ = std::make_shared<ScriptedInteraction>();
        previous_ = SetUserInteraction(answers_);
    }
    void TearDown() override
    {
        // The form goes first, while the recording list's notes and the scripted answers it may
        // use are still in place.
        form_.reset();
        NowyWykazRuchuOddzialowego() = previousSource_;
        SetUserInteraction(previous_);
    }
    // Shows the form as well as installing it, because isVisible() is false for any child of a
    // window that is not shown.
    TskPobytyStatystyki& Open()
    {
        form_ = std::make_unique<TskPobytyStatystyki>();
        form_->Install();
        form_->show();
        return *form_;
    }
    // Needs at least one opening, since back() on an empty vector is undefined. The reference
    // should not be kept across a further search, which may move the vector's contents.
    const std::map<std::string, std::string>& Ostatnie() const { return zapis_.otwarcia.back(); }

    Zapis zapis_;
    ZrodloWykazuRuchuOddzialowego previousSource_;
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TskPobytyStatystyki> form_;
};

std::string Rok(TDateTime d)
{
    int y = 0, m = 0, day = 0;
    DecodeDate(d, y, m, day);
    return std::to_string(y);
}

TEST_F(PacjenciSzpitala, OpensWithTheCurrentWardPatientsOfAllWards)
{
    auto& form = Open();
    EXPECT_EQ(form.windowTitle(), QString("Pacjenci szpitala"));
    EXPECT_TRUE(zapis_.szukanieOddzialowe);
    ASSERT_EQ(zapis_.otwarcia.size(), 1u);
    EXPECT_EQ(Ostatnie().at("RuchOddzialuZakres"), "0");
    EXPECT_EQ(Ostatnie().at("RuchOddzialuZaklad"), "");
    // Worked out from today's date, so the expectation holds in any year.
    EXPECT_EQ(Ostatnie().at("RuchOddzialuRok"), Rok(Today()));
    EXPECT_EQ(Ostatnie().at("RuchOddzialuNazwisko"), "");
    EXPECT_FALSE(form.edOd->isVisible()) << "no period for the current patients";
    EXPECT_FALSE(form.lblDo->isVisible());
    EXPECT_EQ(form.Grid()->rowCount(), 1);
    EXPECT_EQ(form.WybranyPacjent(), 1);
}

TEST_F(PacjenciSzpitala, AdmittedInAPeriodShowsTheLastWeek)
{
    auto& form = Open();
    // The user's click on the second range.
    const auto buttons = form.rgZakres->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 3);
    // The first range is the default, handed over as "0"; the button at index 1 hands over "1".
    buttons[1]->click();
    ASSERT_EQ(zapis_.otwarcia.size(), 2u);
    EXPECT_EQ(Ostatnie().at("RuchOddzialuZakres"), "1");
    // Dates are counted in days, so a difference of 7 is one week, here ending today.
    EXPECT_DOUBLE_EQ(form.Warunki().DateTimeOf("RuchOddzialuKoniec") - form.Warunki().DateTimeOf("RuchOddzialuPoczatek"),
                     7);
    EXPECT_DOUBLE_EQ(form.Warunki().DateTimeOf("RuchOddzialuKoniec"), Today());
    EXPECT_TRUE(form.edOd->isVisible());
    EXPECT_TRUE(form.edDo->isVisible());
}

TEST_F(PacjenciSzpitala, TypedTextsAreHandedAsTheyAreAndLeavingEmptiesThem)
{
    auto& form = Open();
    form.edNazwisko->setFocus();
    QTest::keyClicks(form.edNazwisko, "now an");
    QTest::keyClick(form.edNazwisko, Qt::Key_Return);
    // One opening comes from Open() and one from the Return key: typing the six characters did not
    // start a search of its own.
    ASSERT_EQ(zapis_.otwarcia.size(), 2u);
    EXPECT_EQ(Ostatnie().at("RuchOddzialuNazwisko"), "now an");
    EXPECT_EQ(form.WybranyPacjent(), 2);
    // Leaving the edit: the text was for that one search.
    QFocusEvent leave(QEvent::FocusOut);
    // The event is sent straight to the edit, so the test does not depend on the window system
    // really moving the focus.
    QApplication::sendEvent(form.edNazwisko, &leave);
    EXPECT_TRUE(form.edNazwisko->text().isEmpty());
    EXPECT_EQ(form.Warunki().TextOf("RuchOddzialuNazwisko"), "");

    QTest::keyClicks(form.edKsiega, "123");
    QTest::keyClick(form.edKsiega, Qt::Key_Return);
    EXPECT_EQ(Ostatnie().at("RuchOddzialuKsiega"), "123");
    // The number went into the book field alone; the PESEL field of the same opening stays empty.
    EXPECT_EQ(Ostatnie().at("RuchOddzialuPesel"), "");
}

TEST_F(PacjenciSzpitala, WardChoiceDropsTheAcceleratorAndClears)
{
    auto& form = Open();
    form.WybierzOddzial(40, "Oddział &chirurgiczny");
    EXPECT_EQ(Ostatnie().at("RuchOddzialuZaklad"), "40");
    EXPECT_EQ(Ostatnie().at("OpisOddzialu"), "Oddział chirurgiczny");
    EXPECT_EQ(form.edOddzial->text(), QString("Oddział chirurgiczny"));
    form.WyczyscOddzial();
    EXPECT_EQ(Ostatnie().at("RuchOddzialuZaklad"), "");
    // Three openings: the first on Open(), one for the ward chosen and one for the ward cleared.
    EXPECT_EQ(zapis_.otwarcia.size(), 3u);
    form.resize(900, 400);
    EXPECT_TRUE(qeltest::SaveScreenshot(&form, "skPobytyStatystyki.png"));
}

// Uses no fixture on purpose of the setup: the source is not replaced, so Install meets the
// default one. This relies on the fixture's TearDown having restored it after the tests before.
TEST(PacjenciSzpitalaBezModulu, RefusesPlainly)
{
    TskPobytyStatystyki form;
    try {
        form.Install();
        // Reached only when Install did not throw; without it a form that opens normally would
        // pass the test.
        ADD_FAILURE() << "opened without the hospital movement module";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Funkcja jeszcze niedostępna : Pacjenci szpitala");
    }
}

} // namespace
