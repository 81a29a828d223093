// The states of the order form and what its actions allow, as one table:
// another unit's order is read-only unless it was booked through ZnanyLekarz
// or the portal; an order on the reserve list ("E") is editable and
// deletable, an executed one ("W") is not.
#include "StanyZlecenia.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

// The form belongs to unit 5, so rows made with zaklad 5 are the unit's own and those with 6 are
// another unit's. User 7 is also the default osoba of D().
constexpr std::int64_t kZakladFormy = 5;
constexpr std::int64_t kUzytkownik = 7;

// One row of the table: the order's data, the user's right to edit, the six states expected and
// the five actions that should follow. stany is read by index, so its order must match nazwy in
// the test.
struct Przypadek {
    const char* opis;
    DaneStanuZlecenia dane;
    bool prawoEdycji;
    // ISDATA, EDIT, DOREALIZACJI, WYKONANE, ZDOZODORU, LEKARZA
    bool stany[6];
    // Expected results of the lists kCanEdit, kUsun, kZapisz, kAnuluj and kDrukuj, in that order.
    bool canEdit, usun, zapisz, anuluj, drukuj;
};

// The defaults describe a viewed order of the current user, booked neither way, so a table row
// names just what differs. Passing 8 as osoba, for instance, makes it another doctor's order.
DaneStanuZlecenia D(const char* stan, std::int64_t zaklad, bool edycja = false, std::int64_t znl = 0,
                    std::int64_t portal = 0, std::int64_t osoba = kUzytkownik)
{
    DaneStanuZlecenia d;
    d.Jest = true;
    d.Edycja = edycja;
    d.Stan = stan;
    d.Zaklad = zaklad;
    d.ZnanyLekarz = znl;
    d.WPortalu = portal;
    d.ZlcOsoba = osoba;
    return d;
}

// Neighbouring rows differ in one input, which shows what that input decides. Moving a "D" order
// from unit 5 to 6 clears ZLECENIEZDOZODORU and with it editing and deleting, while a ZnanyLekarz
// key of 12 brings all three back. Another doctor's order loses ZLECENIELEKARZA, yet no action
// changes.
const Przypadek kPrzypadki[] = {
    {"own unit, to be done", D("D", 5), true, {1, 0, 1, 0, 1, 1}, true, true, false, false, true},
    {"own unit, reserve list", D("E", 5), true, {1, 0, 1, 0, 1, 1}, true, true, false, false, true},
    {"own unit, executed", D("W", 5), true, {1, 0, 0, 1, 1, 1}, false, false, false, false, true},
    {"another unit", D("D", 6), true, {1, 0, 1, 0, 0, 1}, false, false, false, false, true},
    {"another unit booked by ZnanyLekarz", D("D", 6, false, 12), true, {1, 0, 1, 0, 1, 1}, true, true, false, false,
     true},
    {"another unit booked in the portal", D("D", 6, false, 0, 3), true, {1, 0, 1, 0, 1, 1}, true, true, false, false,
     true},
    {"another doctor's order", D("D", 5, false, 0, 0, 8), true, {1, 0, 1, 0, 1, 0}, true, true, false, false, true},
    {"being edited", D("D", 5, true), true, {1, 1, 1, 0, 1, 1}, true, false, true, true, false},
    {"without the right to edit", D("D", 5), false, {1, 0, 1, 0, 1, 1}, false, false, false, false, true},
    {"no order", DaneStanuZlecenia{}, true, {0, 0, 0, 0, 0, 0}, false, false, false, false, false},
};

bool Holds(const char* lista, const FormStateFlags& f) { return ActionStateLists::Parse(lista).Holds(f); }

TEST(StanyZlecenia, StatesAndActionsOfTheOrderForm)
{
    const char* nazwy[] = {"ISDATA", "EDIT", "ZLECENIEDOREALIZACJI", "ZLECENIEWYKONANE", "ZLECENIEZDOZODORU",
                           "ZLECENIELEKARZA"};
    for (const Przypadek& p : kPrzypadki) {
        SCOPED_TRACE(p.opis);
        FormStateFlags f;
        // EDIT exists in two sections: here under User it is the right to edit, while under Form
        // it says the order is being edited. The row without the right keeps the same form states
        // and still loses canEdit and usun.
        f.Set(StateSection::User, "EDIT", p.prawoEdycji);
        UstawStanyZlecenia(&p.dane, kZakladFormy, kUzytkownik, f);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(f.Get(StateSection::Form, nazwy[i]), p.stany[i]) << nazwy[i];
        EXPECT_EQ(Holds(akcje_zlecenia::kCanEdit, f), p.canEdit);
        EXPECT_EQ(Holds(akcje_zlecenia::kUsun, f), p.usun);
        EXPECT_EQ(Holds(akcje_zlecenia::kZapisz, f), p.zapisz);
        EXPECT_EQ(Holds(akcje_zlecenia::kAnuluj, f), p.anuluj);
        EXPECT_EQ(Holds(akcje_zlecenia::kDrukuj, f), p.drukuj);
    }
}

TEST(StanyZlecenia, WithoutAnOrderModuleEveryStateIsFalse)
{
    FormStateFlags f;
    // Two states start as true, so the test fails if a null order merely leaves the flags as they
    // were instead of writing false.
    f.Set(StateSection::Form, "ISDATA", true);
    f.Set(StateSection::Form, "ZLECENIELEKARZA", true);
    UstawStanyZlecenia(nullptr, kZakladFormy, kUzytkownik, f);
    for (const char* n : {"ISDATA", "EDIT", "ZLECENIEDOREALIZACJI", "ZLECENIEWYKONANE", "ZLECENIEZDOZODORU",
                          "ZLECENIELEKARZA"})
        EXPECT_FALSE(f.Get(StateSection::Form, n)) << n;
}

TEST(StanyZlecenia, ReportKindsByOrderType)
{
    // The second argument matters for type "P": 1 gives "LDJ" and 0 falls back to "WZL". Type "S"
    // gets the long list, whose order is part of the result.
    EXPECT_EQ(RodzajeWydrukuZlecenia("S", 0), "WZL;SKS;KSR;KS1;SKD;KDR;KD1;SKH;KHR;KH1;DRH");
    EXPECT_EQ(RodzajeWydrukuZlecenia("T", 0), "WZL");
    EXPECT_EQ(RodzajeWydrukuZlecenia("B", 1), "WZL");
    EXPECT_EQ(RodzajeWydrukuZlecenia("P", 1), "LDJ");
    EXPECT_EQ(RodzajeWydrukuZlecenia("P", 0), "WZL");
}

} // namespace
