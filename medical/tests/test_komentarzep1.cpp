// The comments stored with a notice sent to P1 name their author as the
// user's group calls him: "lek. " for a doctor, "piel./poł. " for a nurse or
// a midwife, the bare symbol for anyone else; the newest notice stands above
// the earlier ones.
#include "QelDates.h"
#include "dZlecenia.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

TEST(KomentarzeP1, AuthorFollowsTheUsersGroup)
{
    const TDateTime teraz = EncodeDate(2026, 12, 18) + EncodeTime(9, 5, 0, 0);
    const struct {
        const char* grupa;
        const char* naglowek;
    } przypadki[] = {
        {"L", "18.12.2026 09:05 -> lek. PNW"},
        {"P", "18.12.2026 09:05 -> piel./poł. PNW"},
        {"O", "18.12.2026 09:05 -> piel./poł. PNW"},
        {"R", "18.12.2026 09:05 -> PNW"},
        {"", "18.12.2026 09:05 -> PNW"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.grupa);
        EXPECT_EQ(KomentarzeRealizacji(teraz, p.grupa, "PNW", {"", "Tytuł", "", "opis"}, ""),
                  std::string(p.naglowek) + "\n\nTytuł\n\nopis");
    }
}

TEST(KomentarzeP1, EarlierCommentsFollowTheNewest)
{
    const TDateTime teraz = EncodeDate(2026, 12, 18) + EncodeTime(9, 5, 0, 0);
    EXPECT_EQ(KomentarzeRealizacji(teraz, "L", "PNW", {"Zakończenie realizacji skierowania"}, "wcześniej\ndwa"),
              "18.12.2026 09:05 -> lek. PNW\nZakończenie realizacji skierowania\n\n...\n\nwcześniej\ndwa");
    EXPECT_EQ(KomentarzeRealizacji(teraz, "L", "PNW", {"x"}, "  "), "18.12.2026 09:05 -> lek. PNW\nx");
}

} // namespace
