// The overlap check of a booking: a marked time within 9 min 59 s of another
// order of the patient refuses it, whatever that order's unit; another order
// for the same unit, person and day only asks.
#include "ZapisRezerwacji.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

const TDateTime kDzien = EncodeDate(2026, 3, 10);
// The seconds are summed as whole numbers and divided once by 86400.0, so O(9, 50, 1) is 35401 s
// after midnight of kDzien.
TDateTime O(int h, int m, int s = 0) { return kDzien + (h * 3600 + m * 60 + s) / 86400.0; }

TEST(ZazebieniaZlecen, TheWindowIsNineMinutesFiftyNineSecondsBothEndsIncluded)
{
    struct Przypadek {
        TDateTime zlecenie;
        bool blad;
    };
    // Measured from the marked 10:00, 9:50:01 and 10:09:59 are 599 s away and collide, while
    // 9:50:00 and 10:10:00 are 600 s away and pass.
    const Przypadek przypadki[] = {
        {O(10, 0), true},        {O(9, 50, 1), true},  {O(10, 9, 59), true},
        {O(9, 50, 0), false},    {O(10, 10, 0), false}, {O(11, 0), false},
    };
    for (const Przypadek& p : przypadki) {
        // Another unit's order: only the overlap counts.
        const std::vector<OpisZlecenia> zlecenia = {{9, 77, 4, "Nowak Piotr", p.zlecenie}};
        const Zazebienia z = ZazebieniaZlecen(zlecenia, {{3, kDzien, {O(10, 0)}}}, 20, "dd.mm.yyyy", "dd.mm.yyyy hh:nn");
        // The first list holds the errors, the second the warnings. The text names the marked
        // time, 10:00, not the other order's time, so every colliding case expects the same
        // string.
        const Zazebienia oczekiwane{
            p.blad ? std::vector<std::string>{"zlecenie na 10.03.2026 10:00 zazębia się z innym do : Nowak Piotr"}
                   : std::vector<std::string>{},
            {}};
        EXPECT_EQ(z, oczekiwane) << FormatDateTime("hh:nn:ss", p.zlecenie);
    }
}

TEST(ZazebieniaZlecen, AWarningForEveryOrderOfTheUnitPersonAndDay)
{
    // The order nearest to a marked time is the one at 12:00, 30 minutes after 11:30, so no
    // overlap error can mix with the warning.
    const std::vector<OpisZlecenia> zlecenia = {
        {1, 20, 3, "Lis Ewa", O(8, 0)},         // same unit, person and day: a warning
        {2, 20, 3, "Lis Ewa", O(8, 0) + 1},     // the next day
        {3, 20, 4, "Nowak Piotr", O(9, 0)},     // another person
        {4, 21, 3, "Lis Ewa", O(12, 0)},        // another unit
    };
    const Zazebienia z =
        ZazebieniaZlecen(zlecenia, {{3, kDzien, {O(11, 0), O(11, 30)}}}, 20, "dd.mm.yyyy", "dd.mm.yyyy hh:nn");
    // One matching order gives one warning, although two times are marked on that day.
    EXPECT_EQ(z, (Zazebienia{{}, {"jest już zlecenie na 10.03.2026"}}));
}

class Pytania : public ::testing::Test {
protected:
    // SetUserInteraction hands back the handler it replaces; TearDown puts it back so that later
    // tests do not get these scripted answers.
    void SetUp() override { previous_ = SetUserInteraction(answers_); }
    void TearDown() override { SetUserInteraction(previous_); }
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false}, true);
    std::shared_ptr<UserInteraction> previous_;
};

TEST_F(Pytania, ErrorsRefuseWarningsAsk)
{
    // Stays empty if nothing is thrown, and the comparison below then fails.
    std::string blad;
    try {
        SprawdzZazebienia({{"zlecenie na A zazębia się z innym do : X", "zlecenie na B zazębia się z innym do : Y"},
                           {"jest już zlecenie na C"}});
    } catch (const Error& e) {
        blad = e.what();
    }
    EXPECT_EQ(blad, "zlecenie na A zazębia się z innym do : X\n\rzlecenie na B zazębia się z innym do : Y");
    EXPECT_TRUE(answers_->questions.empty()) << "an error asks nothing";
    // Both warnings are joined into a single question, and the scripted false comes back as the
    // result.
    EXPECT_FALSE(SprawdzZazebienia({{}, {"jest już zlecenie na C", "jest już zlecenie na D"}}));
    EXPECT_EQ(answers_->questions,
              std::vector<std::string>{"jest już zlecenie na C\n\rjest już zlecenie na D\n\rCzy kontynuować zapis ?"});
    // With neither errors nor warnings the save goes on; the one question still recorded is that
    // of the call above.
    EXPECT_TRUE(SprawdzZazebienia({{}, {}}));
    EXPECT_EQ(answers_->questions.size(), 1u) << "nothing to ask";
}

} // namespace
