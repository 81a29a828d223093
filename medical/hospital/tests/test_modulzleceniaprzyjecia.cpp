// The admission order dialog's outside form module through a fake of the
// framework's form modules: attaching under its identifier, the values the
// module reads (the executing unit, the type and day of the first marked
// duty), its acceptance setter, its events and the detaching.
#include "ModulZleceniaPrzyjecia.h"

#include "QelClientDataSet.h"
#include "QelDates.h"
#include "ZaznaczeniaDyzurow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qel;

namespace {

// A module taking the identifier "ZLECENIEPRZYJECIA" and handling the events
// given; it keeps the two calls back as a module would.
class FakeModul : public ZewnetrzneOprogramowanie {
public:
    std::vector<std::string> zdarzenia;
    std::vector<std::string> dziennik;
    // Both stay empty until the module is attached under the expected identifier, so a test checks
    // dane before calling it.
    Wywolanie dane, funkcja;
    // The module's answer to an event, through its calls back.
    std::function<void(const std::string&)> odpowiedz;
    std::vector<std::string> Podlacz(const std::string& ident, void*, TQelOpenDataObject*, Wywolanie d,
                                     Wywolanie f) override
    {
        dziennik.push_back("podlacz " + ident);
        // Another identifier gets no events and its callbacks are not kept, though the attempt is
        // still logged.
        if (ident != "ZLECENIEPRZYJECIA")
            return {};
        dane = std::move(d);
        funkcja = std::move(f);
        return zdarzenia;
    }
    void Odlacz(const std::string& ident, void*) override { dziennik.push_back("odlacz " + ident); }
    void Wywolaj(const std::string& ident, const std::string& z, void*) override
    {
        dziennik.push_back("wywolaj " + ident + " " + z);
        if (odpowiedz)
            odpowiedz(z);
    }
};

class OutsideModule : public ::testing::Test {
protected:
    // The mark fields must be added before CreateDataSet. Duty 1 has no marks and a padded type,
    // duty 2 is marked just in the third pair, duty 3 in the first. The cursor ends on duty 1,
    // where the tests start.
    void SetUp() override
    {
        wykaz_.AddField("KLUCZ", TFieldType::ftInteger);
        wykaz_.AddField("TYP_DYZURU", TFieldType::ftString, 5);
        wykaz_.AddField("Data", TFieldType::ftDate);
        TZaznaczeniaDyzurow::DodajPola(wykaz_);
        wykaz_.CreateDataSet();
        wykaz_.SetLogChanges(false);
        Row(1, "POR  ", 10, 0, 0);
        Row(2, "KOM", 11, 0, 2);
        Row(3, "SPE", 12, 1, 0);
        wykaz_.First();
    }
    // z0 and z2 fill the first and third marks; the second is always 0. The day falls in March
    // 2026.
    void Row(int klucz, const char* typ, int dzien, int z0, int z2)
    {
        wykaz_.Append();
        wykaz_.FieldByName("KLUCZ").SetAsInteger(klucz);
        wykaz_.FieldByName("TYP_DYZURU").SetAsString(typ);
        wykaz_.FieldByName("Data").SetAsDateTime(EncodeDate(2026, 3, dzien));
        wykaz_.FieldByName("Zaznaczone").SetAsInteger(z0);
        wykaz_.FieldByName("Zaznaczone1").SetAsInteger(0);
        wykaz_.FieldByName("zaznaczone2").SetAsInteger(z2);
        wykaz_.Post();
    }
    FakeModul fake_;
    TQelClientDataSet wykaz_;
    // The module sees later changes to this variable, so it has to outlive the module.
    std::int64_t zaklad_ = 10;
};

TEST_F(OutsideModule, AnswersTheUnitAndTheFirstMarkedDuty)
{
    // The event name comes back trimmed and in upper case, as Funkcje shows below.
    fake_.zdarzenia = {" rezerwacja "};
    TModulZleceniaPrzyjecia m(&fake_, wykaz_, zaklad_, "yyyy-mm-dd");
    m.Podlacz(nullptr, nullptr);
    ASSERT_TRUE(fake_.dane);
    EXPECT_EQ(m.Funkcje(), (std::vector<std::string>{"REZERWACJA"}));
    // Answers are JSON text: the unit is a bare number, type and day are quoted, and an unknown
    // name gives null. Names match in either case.
    EXPECT_EQ(fake_.dane("ZAKLADGRAFIKU", "[]"), "10");
    zaklad_ = 12;
    EXPECT_EQ(fake_.dane("zakladgrafiku", "[]"), "12") << "the unit chosen later";
    // Duty 1 has no marks, so the search goes on to duty 2. The day is written in the format given
    // to the constructor.
    EXPECT_EQ(fake_.dane("TYPDYZURU", "[]"), "\"KOM\"") << "a mark in the third pair counts";
    EXPECT_EQ(fake_.dane("DATAGRAFIKU", "[]"), "\"2026-03-11\"");
    EXPECT_EQ(fake_.dane("INNE", "[]"), "null");
    EXPECT_EQ(wykaz_.FieldByName("KLUCZ").AsInteger(), 1) << "the list's row stays";

    // Moves from duty 1 to duty 2, which works because the answers above put the cursor back. With
    // its mark cleared, duty 3 becomes the first marked one.
    wykaz_.Next();
    wykaz_.Edit();
    wykaz_.FieldByName("zaznaczone2").SetAsInteger(0);
    wykaz_.Post();
    EXPECT_EQ(fake_.dane("TYPDYZURU", "[]"), "\"SPE\"");
    wykaz_.Next();
    wykaz_.Edit();
    wykaz_.FieldByName("Zaznaczone").SetAsInteger(0);
    wykaz_.Post();
    EXPECT_EQ(fake_.dane("TYPDYZURU", "[]"), "null") << "no marks";
    EXPECT_EQ(fake_.dane("DATAGRAFIKU", "[]"), "null");
}

TEST_F(OutsideModule, AcceptanceSetterAndEvents)
{
    fake_.zdarzenia = {"REZERWACJA"};
    {
        TModulZleceniaPrzyjecia m(&fake_, wykaz_, zaklad_, "yyyy-mm-dd");
        m.Podlacz(nullptr, nullptr);
        EXPECT_FALSE(m.ZewnetrznaAkceptacjaRezerwacji());
        // The returned "true" says that the name was recognised, not which value was set:
        // "[false]" returns it too. An unknown name returns "false" and leaves the acceptance as
        // it was.
        EXPECT_EQ(fake_.funkcja("AKCEPTACJAREZERWACJI", "[true]"), "true");
        EXPECT_TRUE(m.ZewnetrznaAkceptacjaRezerwacji());
        EXPECT_EQ(fake_.funkcja("AKCEPTACJAREZERWACJI", "[false]"), "true");
        EXPECT_FALSE(m.ZewnetrznaAkceptacjaRezerwacji());
        EXPECT_EQ(fake_.funkcja("INNE", "[true]"), "false");
        EXPECT_FALSE(m.ZewnetrznaAkceptacjaRezerwacji());
        // The event is matched regardless of case and passed on in upper case. ZAPIS is not among
        // the module's events, so it never reaches the log.
        m.Wywolaj("rezerwacja");
        m.Wywolaj("ZAPIS");
    }
    // The inner block has ended by now, so the destructor has already logged the detaching.
    EXPECT_EQ(fake_.dziennik,
              (std::vector<std::string>{"podlacz ZLECENIEPRZYJECIA", "wywolaj ZLECENIEPRZYJECIA REZERWACJA",
                                        "odlacz ZLECENIEPRZYJECIA"}))
        << "an event the module does not handle is not called; the module is detached with the dialog";
}

TEST_F(OutsideModule, ABookingIsAcceptedUnlessTheModuleHandlingItsEventRefuses)
{
    struct Przypadek {
        std::vector<std::string> zdarzenia;
        const char* odpowiedz;   // the acceptance the module sets, null: none
        bool akceptuje;
        std::vector<std::string> dziennik;
    };
    const std::vector<std::string> zWywolaniem = {"podlacz ZLECENIEPRZYJECIA", "wywolaj ZLECENIEPRZYJECIA REZERWACJA"};
    // A module that handles the event but sets nothing counts as accepting, although the
    // acceptance flag starts as false. A refusal has no effect when the module doesn't handle
    // REZERWACJA, because it is never asked.
    const Przypadek przypadki[] = {
        {{"REZERWACJA"}, "[false]", false, zWywolaniem},
        {{"REZERWACJA"}, "[true]", true, zWywolaniem},
        {{"REZERWACJA"}, nullptr, true, zWywolaniem},
        {{"ZAPIS"}, "[false]", true, {"podlacz ZLECENIEPRZYJECIA"}},
    };
    for (const Przypadek& p : przypadki) {
        FakeModul fake;
        fake.zdarzenia = p.zdarzenia;
        // The answer goes back through funkcja while Wywolaj is still running, so
        // AkceptujeRezerwacje can read it as soon as the call returns.
        fake.odpowiedz = [&](const std::string&) {
            if (p.odpowiedz)
                fake.funkcja("AKCEPTACJAREZERWACJI", p.odpowiedz);
        };
        // Declared after fake, so it is destroyed first and can still detach from it.
        TModulZleceniaPrzyjecia m(&fake, wykaz_, zaklad_, "yyyy-mm-dd");
        m.Podlacz(nullptr, nullptr);
        EXPECT_EQ(m.AkceptujeRezerwacje(), p.akceptuje) << (p.odpowiedz ? p.odpowiedz : "none");
        // The log is read while the module is still attached, so it holds no "odlacz" entry.
        EXPECT_EQ(fake.dziennik, p.dziennik) << (p.odpowiedz ? p.odpowiedz : "none");
    }
    TModulZleceniaPrzyjecia bez(nullptr, wykaz_, zaklad_, "yyyy-mm-dd");
    bez.Podlacz(nullptr, nullptr);
    EXPECT_TRUE(bez.AkceptujeRezerwacje()) << "no modules";
}

// A null framework is a valid setup: attaching and calling events do nothing, the event list stays
// empty and the acceptance flag keeps its initial false.
TEST_F(OutsideModule, WithoutModulesNothingIsCalled)
{
    TModulZleceniaPrzyjecia m(nullptr, wykaz_, zaklad_, "yyyy-mm-dd");
    m.Podlacz(nullptr, nullptr);
    m.Wywolaj("REZERWACJA");
    EXPECT_TRUE(m.Funkcje().empty());
    EXPECT_FALSE(m.ZewnetrznaAkceptacjaRezerwacji());
}

} // namespace
