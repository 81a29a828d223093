// The admission order form's rules as tables: the rights it asks for at each
// place of work, its own states over the order form's (an order of another
// unit read-only unless booked through ZnanyLekarz or the portal, a reserve
// order editable, a done one not), the date display and which actions the
// states enable.
#include "StanyZleceniaPrzyjecia.h"

#include "StanyZlecenia.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// The group letter, not the state alone, settles the pair: DOZODORLEKARSKI gives ODDZIALY/O for
// group "O" but DOZODORY/P for "P". ODDZIAL with group "S" still asks for object kind "O", so the
// kind is not simply the group copied. An empty state and group fall back to REJESTRACJA/R, the
// registration's rights.
TEST(ZleceniePrzyjeciaPrawa, TheTabAndObjectKindFollowThePlaceOfWork)
{
    struct Przypadek {
        const char* stan;
        const char* grupa;
        PrawaZleceniaPrzyjecia prawa;
    };
    const Przypadek przypadki[] = {
        {"REJESTRACJAPRZYCHODNI", "R", {"REJESTRACJA", "R"}},
        {"DOZODORLEKARSKI", "O", {"ODDZIALY", "O"}},
        {"DOZODORLEKARSKI", "P", {"DOZODORY", "P"}},
        {"IZBAPRZYJEC", "I", {"IZBYPRZYJEC", "I"}},
        {"ODDZIAL", "S", {"ODDZIALY", "O"}},
        {"ZABIEGOWODIAGNOSTYCZNY", "D", {"DIAGNOSTYKA", "D"}},
        {"ZABIEGOWODIAGNOSTYCZNY", "Z", {"ZUZUZED", "Z"}},
        {"", "", {"REJESTRACJA", "R"}},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(PrawaFormyZleceniaPrzyjecia(p.stan, p.grupa), p.prawa) << p.stan << " " << p.grupa;
}

// The order's states as the form computes them, the user's EDIT given.
FormStateFlags Stany(const DaneStanuZlecenia& z, const DaneZleceniaPrzyjecia& d, bool prawoEdycji)
{
    FormStateFlags f;
    // The right reaches the rules through f alone, so it has to be set before the two calls below.
    // The "no right" row shows its effect: an order of the own unit ends without CANEDIT when this
    // flag is false.
    f.Set(StateSection::User, "EDIT", prawoEdycji);
    // The 20 is the unit the order is compared with: an order whose Zaklad is 20 counts as the
    // unit's own, one with 30 as another unit's. A row that changes the unit has to differ from
    // this number to mean anything.
    UstawStanyZlecenia(&z, 20, 7, f);
    UstawStanyZleceniaPrzyjecia(d, f);
    return f;
}

TEST(ZleceniePrzyjeciaStany, CanEditAndDeleteByTheOrdersStateUnitOutsideBookingAndBlocks)
{
    struct Przypadek {
        const char* opis;
        DaneStanuZlecenia zlecenie;
        DaneZleceniaPrzyjecia dane;
        bool prawo;
        bool canEdit;
        bool usun;
    };
    DaneStanuZlecenia naszeD{true, false, "D", 20, 0, 0, 7};
    // Copies naszeD before applying the change, so a row states just what differs from an own
    // order to be done, and no change leaks into the next row.
    auto ze = [&](auto zmiana) {
        DaneStanuZlecenia z = naszeD;
        zmiana(z);
        return z;
    };
    // Deleting asks for more than editing: the order being edited keeps CANEDIT but loses the
    // delete action. A booking lifts the unit's limit, so Zaklad 30 alone gives false and false,
    // while Zaklad 30 with ZnanyLekarz 5 gives true and true. A default-constructed order stands
    // for no order at all.
    const Przypadek przypadki[] = {
        {"own unit, to be done", naszeD, {}, true, true, true},
        {"reserve list", ze([](auto& z) { z.Stan = "E"; }), {}, true, true, true},
        {"done", ze([](auto& z) { z.Stan = "W"; }), {}, true, false, false},
        {"another unit", ze([](auto& z) { z.Zaklad = 30; }), {}, true, false, false},
        {"another unit, ZnanyLekarz", ze([](auto& z) { z.Zaklad = 30; z.ZnanyLekarz = 5; }), {}, true, true, true},
        {"another unit, portal", ze([](auto& z) { z.Zaklad = 30; z.WPortalu = 9; }), {}, true, true, true},
        {"no right", naszeD, {}, false, false, false},
        {"blocked by the opener", naszeD, {.Blokada = true}, true, false, false},
        {"cancelled visit", naszeD, {.AnulowanaWizyta = true}, true, false, false},
        {"cancelled order", naszeD, {.AnulowaneZlecenie = true}, true, false, false},
        {"being edited", ze([](auto& z) { z.Edycja = true; }), {}, true, true, false},
        {"no order", DaneStanuZlecenia{}, {}, true, false, false},
    };
    const ActionStateLists usun = ActionStateLists::Parse(akcje_zlecenia_przyjecia::kUsun);
    const ActionStateLists canEdit = ActionStateLists::Parse(akcje_zlecenia_przyjecia::kCanEdit);
    for (const Przypadek& p : przypadki) {
        const FormStateFlags f = Stany(p.zlecenie, p.dane, p.prawo);
        EXPECT_EQ(f.Get(StateSection::Form, "CANEDIT"), p.canEdit) << p.opis;
        // The flag and the action list parsed from kCanEdit are checked against the same
        // expectation, so the two cannot drift apart unnoticed.
        EXPECT_EQ(canEdit.Holds(f), p.canEdit) << p.opis;
        EXPECT_EQ(usun.Holds(f), p.usun) << p.opis;
        EXPECT_TRUE(f.Get(StateSection::System, "WIZYTADOSTEPNA")) << p.opis;
    }
}

TEST(ZleceniePrzyjeciaStany, TheFlagActionsAndTheMarkRemovals)
{
    const DaneStanuZlecenia innej{true, false, "D", 30, 0, 0, 7};
    struct Przypadek {
        const char* opis;
        DaneStanuZlecenia zlecenie;
        DaneZleceniaPrzyjecia dane;
        // actSkrDostarczone, actGotowy, actUsunZPortalu, actUsunZeZL
        std::vector<bool> akcje;
    };
    const DaneStanuZlecenia nasze{true, false, "D", 20, 0, 0, 7};
    // The portal and ZnanyLekarz keys are set here in the admission data, not in the order's own
    // record as in the test above. The last row has a portal key as well as the block: the block
    // wins and the removal from the portal stays off.
    const Przypadek przypadki[] = {
        {"own order", nasze, {}, {true, true, false, false}},
        {"own order in the portal and ZnanyLekarz", nasze, {.WPortalu = 3, .ZnanyLekarz = 4}, {true, true, true, true}},
        // "Gotowy do wizyty" does not ask for the order's unit.
        {"another unit's order", innej, {}, {false, true, false, false}},
        {"blocked", nasze, {.WPortalu = 3, .Blokada = true}, {false, false, false, false}},
    };
    // The order of this list must match the order of the expected values in the rows, since the
    // results are collected by position and compared as a whole vector.
    const std::vector<ActionStateLists> listy = {
        ActionStateLists::Parse(akcje_zlecenia_przyjecia::kSkrDostarczone),
        ActionStateLists::Parse(akcje_zlecenia_przyjecia::kGotowy),
        ActionStateLists::Parse(akcje_zlecenia_przyjecia::kUsunZPortalu),
        ActionStateLists::Parse(akcje_zlecenia_przyjecia::kUsunZeZL),
    };
    for (const Przypadek& p : przypadki) {
        const FormStateFlags f = Stany(p.zlecenie, p.dane, true);
        std::vector<bool> akcje;
        for (const ActionStateLists& l : listy)
            akcje.push_back(l.Holds(f));
        EXPECT_EQ(akcje, p.akcje) << p.opis;
    }
}

TEST(ZleceniePrzyjeciaStany, ScheduledMeansADutyWithoutTheOffScheduleMark)
{
    const DaneStanuZlecenia nasze{true, false, "D", 20, 0, 0, 7};
    struct Przypadek {
        std::int64_t dyzur;
        bool pozaGrafikiem;
        bool zGrafiku;
    };
    // Duty 5 without the mark is scheduled, duty 5 with the mark is not, and duty 0 means no duty,
    // so it is not scheduled even without the mark.
    for (const Przypadek& p : {Przypadek{5, false, true}, Przypadek{5, true, false}, Przypadek{0, false, false}}) {
        DaneZleceniaPrzyjecia d;
        d.Dyzur = p.dyzur;
        d.PozaGrafikiem = p.pozaGrafikiem;
        EXPECT_EQ(Stany(nasze, d, true).Get(StateSection::Form, "ZGRAFIKU"), p.zGrafiku) << p.dyzur;
    }
}

TEST(ZleceniePrzyjeciaData, TheTimeShowsOffScheduleAndAScheduledDateIsReadOnly)
{
    struct Przypadek {
        bool pozaGrafikiem;
        bool zGrafiku;
        WidokDatyZlecenia widok;
    };
    // In these rows exactly one of the three display flags is set: the first when the order is
    // neither scheduled nor marked, the second when it is scheduled, the third when it is off
    // schedule. Both inputs true has no row, which agrees with the rule above that the
    // off-schedule mark clears ZGRAFIKU.
    const Przypadek przypadki[] = {
        {false, true, {false, true, false}},
        {false, false, {true, false, false}},
        {true, false, {false, true, true}},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(WidokDaty(p.pozaGrafikiem, p.zGrafiku), p.widok) << p.pozaGrafikiem << p.zGrafiku;
}

} // namespace
