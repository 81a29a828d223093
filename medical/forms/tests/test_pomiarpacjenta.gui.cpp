// The measurement dialog: its start (today, blood pressure), a page per kind,
// BMI while typing, the check of the kind keeping the dialog open, and the
// measurement handed back with its time and JSON data.
#include "QelActions.h"
#include "QelControls.h"
#include "QelDateTime.h"
#include "QelUserInteraction.h"
#include "dlgPomiarPacjenta.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTime>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace qel;

namespace {

// Each test runs with a scripted interaction in place of the real one, so messages land in
// answers_->errors; the previous one is put back so that later tests don't inherit the script.
class PomiarPacjenta : public ::testing::Test {
protected:
    void SetUp() override
    {
        answers_ = std::make_shared<ScriptedInteraction>();
        previous_ = SetUserInteraction(answers_);
    }
    void TearDown() override { SetUserInteraction(previous_); }
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
};

TEST_F(PomiarPacjenta, StartsTodayWithBloodPressureAndShowsThePageOfTheKind)
{
    TdlgPomiarPacjenta d;
    d.Install();
    EXPECT_EQ(d.windowTitle(), QString("Nowy pomiar"));
    EXPECT_EQ(d.cbRodzaj->GetValue(), "PCK");
    EXPECT_EQ(d.Strony->currentIndex(), 1);
    EXPECT_DOUBLE_EQ(d.edData->GetDate(), Today());
    // Page and kind share an index: PCK opened on page 1, and index 4 must bring page 4 and the
    // code MSA.
    d.cbRodzaj->setCurrentIndex(4);   // as the user picks it
    EXPECT_EQ(d.Strony->currentIndex(), 4);
    EXPECT_EQ(d.Pomiar().Rodzaj, "MSA");
}

TEST_F(PomiarPacjenta, BmiFollowsMassAndHeight)
{
    TdlgPomiarPacjenta d;
    d.Install();
    d.edMasa->setText("80");
    EXPECT_TRUE(d.edBMI->text().isEmpty()) << "no height, no BMI";
    d.edWzrost->setText("180");
    // 80 / 1.80² = 80 / 3.24 = 24.691, shown as 24.69; the expected text goes through QLocale
    // because the decimal separator depends on the machine's locale.
    EXPECT_EQ(d.edBMI->text(), QLocale().toString(24.69, 'f', 2));
    d.edWzrost->clear();
    EXPECT_TRUE(d.edBMI->text().isEmpty());
}

TEST_F(PomiarPacjenta, AFailedCheckKeepsTheDialogOpenThenTheMeasurementComesBack)
{
    std::optional<WynikPomiaru> wynik;
    // Registered before PodajPomiarPacjenta, which returns only once the dialog is closed; an
    // ASSERT inside leaves just this lambda, not the test.
    qeltest::WhenModal([this](QWidget* w) {
        auto* d = qobject_cast<TdlgPomiarPacjenta*>(w);
        ASSERT_NE(d, nullptr);
        // One pressure value alone is an incomplete set, so the first OK is refused and the second
        // follows a change of kind.
        d->edSkurczowe->setText("120");
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible()) << "incomplete blood pressure";
        ASSERT_FALSE(answers_->errors.empty());
        EXPECT_EQ(answers_->errors.back(), "Brak kompletu danych dla ciśnienia krwi");
        d->cbRodzaj->setCurrentIndex(4);
        d->edMasa->setText("80");
        d->edWzrost->setText("180");
        d->edCzas->setTime(QTime(9, 30));
        d->edOpis->setText("po posiłku");
        d->btnOK->click();
    });
    wynik = PodajPomiarPacjenta();
    ASSERT_TRUE(wynik.has_value());
    EXPECT_EQ(wynik->Rodzaj, "MSA");
    // The mass comes back as a JSON number, the height as a string.
    EXPECT_EQ(wynik->Dane, R"({"masa":80,"wzrost":"180"})");
    EXPECT_EQ(wynik->Opis, "po posiłku");
    // 9:30 is 9.5 / 24 = 0.3958 of a day added to the date; the tolerance of 1e-6 day is about
    // 0.09 s.
    EXPECT_NEAR(wynik->Czas, Today() + 9.5 / 24, 1e-6);
}

TEST_F(PomiarPacjenta, CancelGivesNothing)
{
    qeltest::WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TdlgPomiarPacjenta*>(w);
        ASSERT_NE(d, nullptr);
        d->resize(420, 360);
        EXPECT_TRUE(qeltest::SaveScreenshot(d, "dlgPomiarPacjenta.png"));
        d->btnCancel->click();
    });
    EXPECT_FALSE(PodajPomiarPacjenta().has_value());
}

} // namespace
