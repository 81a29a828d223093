// The referral form's states as one pure-function table, and what its
// actions allow in each: the five sends only before anything went to P1,
// the resend only with a pending task, "Po błędzie" alone after an error
// result, cancelling only for the ordering doctor and only before the
// referral is with a provider; the received form's notices only while the
// order is handled.
#include "StanySkierowania.h"
#include "StanyZlecenia.h"
#include "QelDates.h"
#include "WymianaSkierowania.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// The inputs of one table row. The defaults describe a new referral in state D, opened by its
// ordering doctor with the right to edit, so a case names only what differs from that.
struct Zlec {
    std::string stan = "D";
    std::string status, klucz, zadanie, rodzaj, anulowano;
    bool lekarza = true;
    bool edycja = false;
    bool wizytaAnulowana = false;
    bool blokada = false;
    bool dokument = false;
    bool prawo = true;
};

// Runs both state functions over one set of flags, the order's and then the referral's, because
// the action lists test states set by either. The user's EDIT right is put in first as an input.
FormStateFlags Stany(const Zlec& z)
{
    FormStateFlags f;
    f.Set(StateSection::User, "EDIT", z.prawo);
    DaneStanuZlecenia o;
    o.Jest = true;
    o.Edycja = z.edycja;
    o.Stan = z.stan;
    o.Zaklad = 5;
    // The signed-in person is 7 in the call below, so 8 makes the order another doctor's. Zaklad 5
    // equals the unit passed there, so the unit never makes a difference.
    o.ZlcOsoba = z.lekarza ? 7 : 8;
    UstawStanyZlecenia(&o, 5, 7, f);
    DaneStanuSkierowania s;
    // Fixed to true, which is why every expected text ends with WIZYTADOSTEPNA.
    s.WizytaDostepna = true;
    s.WizytaAnulowana = z.wizytaAnulowana;
    s.Blokada = z.blokada;
    s.JestDokument = z.dokument;
    s.Anulowano = z.anulowano;
    s.P1Klucz = z.klucz;
    s.P1IdZadania = z.zadanie;
    s.P1Status = z.status;
    s.P1Rodzaj = z.rodzaj;
    UstawStanySkierowania(s, f);
    return f;
}

// The order here is the order of the words in the expected texts, so moving a name means rewriting
// the table. A state that is not listed is not checked by it.
const char* const kStany[] = {"P1",           "ANULOWANAWIZYTA", "ANULOWANEZLECENIE", "WYSLANEDOP1",
                              "OCZEKUJACEWP1", "ZREALIZOWANEWP1", "U_REALIZATORA",     "P1_ERROR",
                              "P1_ANULOWANE", "P1_SPC",          "P1_DGN",            "P1_SZP",
                              "P1_JEST",      "CANEDIT",         "CANEDIT_SWIAD"};

// The states that hold, in the order of kStany, as one text.
std::string Trzymane(const FormStateFlags& f)
{
    std::string t;
    for (const char* s : kStany)
        if (f.Get(StateSection::Form, s))
            t += (t.empty() ? "" : " ") + std::string(s);
    // This state lives in the System section, so the loop over Form states cannot find it. The
    // leading space is unconditional because every case holds at least P1.
    if (f.Get(StateSection::System, "WIZYTADOSTEPNA"))
        t += " WIZYTADOSTEPNA";
    return t;
}

// The actions that are enabled, as one text: edit, send, resend, after
// error, status, cancel, document, delete.
std::string Akcje(const FormStateFlags& f)
{
    namespace a = akcje_skierowania;
    // Short names for the action lists, in the order in which the expected texts give them. An
    // action is reported when its whole list holds for the flags.
    const std::pair<const char*, const char*> akcje[] = {
        {"edycja", a::kCanEdit},  {"wyslij", a::kWyslij},       {"ponow", a::kPonowneWyslanie},
        {"pobledzie", a::kPoBledzie}, {"status", a::kOdczytStatusu}, {"anuluj", a::kAnulowanie},
        {"dokument", a::kDokument}, {"usun", a::kUsun}};
    std::string t;
    for (const auto& [nazwa, lista] : akcje)
        if (ActionStateLists::Parse(lista).Holds(f))
            t += (t.empty() ? "" : " ") + std::string(nazwa);
    return t;
}

// One row of the table. The expected texts are literals, which EXPECT_EQ compares by content since
// the other side is a std::string.
struct Przypadek {
    const char* opis;
    Zlec z;
    const char* stany;
    const char* akcje;
};

// Starts from the defaults and lets a lambda change single fields, which keeps each row of the
// table to its differences.
Zlec Z(std::function<void(Zlec&)> f)
{
    Zlec z;
    f(z);
    return z;
}

// Neighbouring rows differ in few inputs, to show what each one decides. A task number without a
// key means pending: CANEDIT falls away and resending appears. Locking that form removes
// CANEDIT_SWIAD and with it the resend, but not the status read or the cancelling. A send error
// has neither key nor task, so it does not count as WYSLANEDOP1. An edit in progress leaves the
// listed states alone yet closes sending and deleting. For an issued referral, another doctor
// loses only the cancelling.
const Przypadek kPrzypadki[] = {
    {"new referral", Zlec{}, "P1 CANEDIT CANEDIT_SWIAD WIZYTADOSTEPNA", "edycja wyslij usun"},
    {"being edited", Z([](Zlec& z) { z.edycja = true; }), "P1 CANEDIT CANEDIT_SWIAD WIZYTADOSTEPNA", "edycja"},
    {"pending task", Z([](Zlec& z) { z.zadanie = "Z-1"; z.rodzaj = "DGN"; }),
     "P1 WYSLANEDOP1 OCZEKUJACEWP1 P1_DGN CANEDIT_SWIAD WIZYTADOSTEPNA", "ponow status anuluj"},
    {"pending task, locked form", Z([](Zlec& z) { z.zadanie = "Z-1"; z.blokada = true; }),
     "P1 WYSLANEDOP1 OCZEKUJACEWP1 WIZYTADOSTEPNA", "status anuluj"},
    {"send error", Z([](Zlec& z) { z.status = "BŁĄD_WYSYŁKI"; z.rodzaj = "SPC"; z.dokument = true; }),
     "P1 P1_ERROR P1_SPC P1_JEST CANEDIT_SWIAD WIZYTADOSTEPNA", "pobledzie dokument"},
    {"issued", Z([](Zlec& z) { z.status = "WYSTAWIONE"; z.klucz = "K1"; z.rodzaj = "SZP"; z.dokument = true; }),
     "P1 WYSLANEDOP1 P1_SZP P1_JEST CANEDIT_SWIAD WIZYTADOSTEPNA", "status anuluj dokument"},
    {"issued by another doctor", Z([](Zlec& z) { z.status = "WYSTAWIONE"; z.klucz = "K1"; z.lekarza = false; }),
     "P1 WYSLANEDOP1 CANEDIT_SWIAD WIZYTADOSTEPNA", "status"},
    {"with a provider", Z([](Zlec& z) { z.status = "U_REALIZATORA"; z.klucz = "K1"; z.stan = "O"; }),
     "P1 WYSLANEDOP1 U_REALIZATORA CANEDIT_SWIAD WIZYTADOSTEPNA", "status"},
    {"executed", Z([](Zlec& z) { z.status = "ZREALIZOWANE"; z.klucz = "K1"; z.stan = "W"; }),
     "P1 WYSLANEDOP1 ZREALIZOWANEWP1 CANEDIT_SWIAD WIZYTADOSTEPNA", ""},
    {"cancelled in P1",
     Z([](Zlec& z) { z.status = "ANULOWANE"; z.klucz = "K1"; z.stan = "R"; z.anulowano = "T"; }),
     "P1 ANULOWANEZLECENIE WYSLANEDOP1 P1_ANULOWANE WIZYTADOSTEPNA", ""},
    {"cancelled visit", Z([](Zlec& z) { z.wizytaAnulowana = true; }), "P1 ANULOWANAWIZYTA WIZYTADOSTEPNA", ""},
    {"without the right to edit", Z([](Zlec& z) { z.prawo = false; }), "P1 WIZYTADOSTEPNA", ""},
};

TEST(StanySkierowania, StatesAndEnabledActionsOfTheReferralForm)
{
    for (const Przypadek& p : kPrzypadki) {
        SCOPED_TRACE(p.opis);
        const FormStateFlags f = Stany(p.z);
        // States and actions are compared separately, so a failure tells whether a state was
        // computed wrongly or an action list asks for the wrong states.
        EXPECT_EQ(Trzymane(f), p.stany);
        EXPECT_EQ(Akcje(f), p.akcje);
    }
}

TEST(StanySkierowania, ReceivedFormOffersTheNoticesOnlyWhileTheOrderIsHandled)
{
    // Each row turns off something else. An open edit closes the notices and the document but not
    // canEdit. State R closes editing and notices while the document can still be shown. State W
    // without a document allows nothing. Kind P1_OD may be edited and shown, but offers no notices
    // even in state O.
    struct {
        const char* rodzaj;
        const char* stan;
        bool edycja, dokument;
        bool canEdit, powiadomienia, pokaz;
    } przypadki[] = {
        {"P1_RL", "O", false, true, true, true, true},
        {"P1_RL", "O", true, true, true, false, false},
        {"P1_RL", "R", false, true, false, false, true},
        {"P1_RL", "W", false, false, false, false, false},
        {"P1_OD", "O", false, true, true, false, true},
    };
    for (const auto& p : przypadki) {
        // The first two rows give the same trace text; they differ only in edycja.
        SCOPED_TRACE(std::string(p.rodzaj) + "/" + p.stan);
        FormStateFlags f;
        f.Set(StateSection::User, "EDIT", true);
        // The edit in progress is an input here and goes to the Form section, apart from the
        // user's right of the same name in the User section.
        f.Set(StateSection::Form, "EDIT", p.edycja);
        UstawStanySkierowaniaZP1(p.dokument, p.rodzaj, p.stan, f);
        EXPECT_EQ(ActionStateLists::Parse(akcje_skierowania_zp1::kCanEdit).Holds(f), p.canEdit);
        EXPECT_EQ(ActionStateLists::Parse(akcje_skierowania_zp1::kPowiadomienie).Holds(f), p.powiadomienia);
        EXPECT_EQ(ActionStateLists::Parse(akcje_skierowania_zp1::kDokument).Holds(f), p.pokaz);
    }
}

// The certificate's date turns red when it ends within 15 days: ten days
// ahead is red, twenty are not.
TEST(StanySkierowania, CertificateEndingWithinFifteenDaysIsShownInRed)
{
    const TDateTime dzis = EncodeDate(2026, 12, 18) + EncodeTime(10, 0, 0, 0);
    EXPECT_TRUE(CertyfikatKonczySie(EncodeDate(2026, 12, 28), dzis));
    EXPECT_FALSE(CertyfikatKonczySie(EncodeDate(2027, 1, 7), dzis));
    // The limit lies within 2 January. Counted from 18 December 10:00, its midnight is 14 days and
    // 14 hours ahead and still red, while its noon is 15 days and 2 hours ahead and no longer red.
    // The time of day therefore matters.
    EXPECT_TRUE(CertyfikatKonczySie(EncodeDate(2027, 1, 2), dzis));
    EXPECT_FALSE(CertyfikatKonczySie(EncodeDate(2027, 1, 2) + 0.5, dzis));
}

// The rights by the visit object's state and its unit's group: a ward user
// needs PRNODDZIAL of ODDZIALY to print, a clinic user PRNDOZODOR of
// DOZODORY; without a visit object the printout is closed unless granted.
TEST(StanySkierowania, RightsOfThePrintoutAndOfTheForms)
{
    // For DOZODORLEKARSKI the group decides between clinic and ward. For the registration and the
    // treatment rooms only the received form follows the unit; the other form falls back to
    // DOZODORY|P. An unknown group X gives an empty tab but keeps X as the type. With a visit
    // object the default is SEEK, without one NOT.
    const struct {
        bool obiekt;
        const char* stan;
        const char* grupa;
        const char* wydruk;
        const char* forma;
        const char* odebrane;
    } przypadki[] = {
        {true, "DOZODORLEKARSKI", "P", "DOZODORY|PRNDOZODOR|P|SEEK", "DOZODORY|P", "DOZODORY|P"},
        {true, "DOZODORLEKARSKI", "O", "ODDZIALY|PRNODDZIAL|O|SEEK", "ODDZIALY|O", "ODDZIALY|O"},
        {true, "ODDZIAL", "O", "ODDZIALY|PRNODDZIAL|O|SEEK", "ODDZIALY|O", "ODDZIALY|O"},
        {true, "IZBAPRZYJEC", "I", "IZBYPRZYJEC|PRNIZBA|I|SEEK", "IZBYPRZYJEC|I", "IZBYPRZYJEC|I"},
        {true, "REJESTRACJAPRZYCHODNI", "R", "MEDYCYNA|PRNREJESTRACJA|R|SEEK", "DOZODORY|P", "REJESTRACJA|R"},
        {true, "ZABIEGOWODIAGNOSTYCZNY", "D", "DIAGNOSTYKA|PRNDOZODOR|D|SEEK", "DOZODORY|P", "DIAGNOSTYKA|D"},
        {true, "ZABIEGOWODIAGNOSTYCZNY", "Z", "ZUZUZED|PRNDOZODOR|Z|SEEK", "DOZODORY|P", "ZUZUZED|Z"},
        {true, "ZABIEGOWODIAGNOSTYCZNY", "X", "|PRNDOZODOR|X|SEEK", "DOZODORY|P", "|X"},
        {false, "", "", "DOZODORY|PRNDOZODOR|P|NOT", "DOZODORY|P", "DOZODORY|P"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.stan) + "/" + p.grupa);
        const PrawaFormy w = PrawaWydrukuP1(p.obiekt, p.stan, p.grupa);
        EXPECT_EQ(w.Zakladka + "|" + w.Prawo + "|" + w.TypDotyczy + "|" + w.Domyslne, p.wydruk);
        // The last argument chooses the form: false for the referral being issued, true for a
        // received one. With the registration's state and group R, false gives DOZODORY|P and true
        // gives REJESTRACJA|R.
        const PrawaFormy f = PrawaFormySkierowania(p.stan, p.grupa, false);
        EXPECT_EQ(f.Zakladka + "|" + f.TypDotyczy, p.forma);
        EXPECT_EQ(f.Prawo, "WIZYTY");
        const PrawaFormy o = PrawaFormySkierowania(p.stan, p.grupa, true);
        EXPECT_EQ(o.Zakladka + "|" + o.TypDotyczy, p.odebrane);
    }
}

} // namespace
