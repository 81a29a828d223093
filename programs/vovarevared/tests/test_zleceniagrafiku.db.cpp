// The orders part of the schedule board without a window: the removal
// reasons, the withdrawal and deletion of orders and series checked against
// the rows the board read, the booking portal's deletion before the write,
// the prepayment with its settlement entry and the portal patient.
#include "ZleceniaGrafiku.h"

#include "QelErrors.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelModuleWork.h"
#include "QelDataSetProvider.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "support/NullVisit.h"
#include "support/QelTempDatabase.h"
#include "support/WriterRace.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace qel;
using namespace qel::test;

namespace {

TEST(PrzyczynySkreslenia, EveryIndexOfBothGroupsGivesItsCode)
{
    EXPECT_EQ(PrzyczynySkreslenia(),
              (std::vector<std::string>{"Rezygnacja pacjenta", "Zaprzestanie wykonywania",
                                        "Przeniesienie na inną listę", "Zgon pacjenta",
                                        "Inf.NFZ-oczekuje u innego świadcz.", "Niezgłoszenie się pacjenta",
                                        "Brak dostarczonego skierowania", "Inna przyczyna"}));
    EXPECT_EQ(InnePrzyczynySkreslenia(),
              (std::vector<std::string>{"Pacjent omyłkowo wpisany", "Pacjent zoperowany gdzie indziej",
                                        "Nie kwalifikuje się do operacji ze wzgl. medycznych",
                                        "Brak kontaktu z pacjentem", "Rezygnacja pacjenta (informacja NFZ)",
                                        "Rezygnacja pacjenta (informacja osoby trzeciej)",
                                        "Nie kwalifikuje się do leczenia w tej jednostce",
                                        "Zoperowany, zabieg łączony z innymi procedurami", "Inna przyczyna"}));
    // Both code lists are indexed by the button's position, and neither runs in step with it: the
    // first group jumps from "3" to "5" and ends with "10" before "9", so position 7 gives "9" and
    // position 6 gives "10". Codes can't be computed from the index, and reordering the texts
    // above means reordering these too.
    const std::vector<std::string> kody{"2", "3", "5", "6", "7", "8", "10", "9"};
    const std::vector<std::string> inne{"3", "4", "5", "8", "9", "10", "11", "12", "13"};
    for (int p = 0; p < 8; ++p)
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(std::to_string(p) + "/" + std::to_string(i));
            EXPECT_EQ(InnaPrzyczynaWidoczna(p), p == 7);
            // The description field depends on both groups: only the pair 7/8, the last entry of
            // each list, shows it. At 0/8 the second group's selection still gives code "13"
            // below, but no description is shown.
            EXPECT_EQ(OpisPrzyczynyWidoczny(p, i), p == 7 && i == 8);
            // The other-reason code comes from the hidden group's selection too.
            EXPECT_EQ(WybranaPrzyczynaSkreslenia(p, i, "opis"), (PrzyczynaSkreslenia{kody[p], inne[i], "opis"}));
        }
    // "Zgon pacjenta" with the groups as they start.
    EXPECT_EQ(WybranaPrzyczynaSkreslenia(3, 0, ""), (PrzyczynaSkreslenia{"6", "3", ""}));
    // Only both "Inna przyczyna" need a description.
    EXPECT_EQ(WybranaPrzyczynaSkreslenia(7, 7, " "), (PrzyczynaSkreslenia{"9", "12", " "}));
    // A description of spaces and a line break counts as missing, just like an empty one. The 7/7
    // case above hands " " back untouched, so blank text is refused only where a description is
    // required.
    for (const char* opis : {"", "  \n"}) {
        try {
            WybranaPrzyczynaSkreslenia(7, 8, opis);
            // ADD_FAILURE records a failure without throwing, so it runs only when the call
            // wrongly returns and can't be mistaken for the expected Error in the catch below.
            ADD_FAILURE() << "no description accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Brak opisu innej przyczyny");
        }
    }
}

// Builds a row with just the three columns the series selection is tested on. A continuation of 0
// becomes a null Variant, as it does for the orders the fixture inserts.
WierszZlecenia W(std::int64_t klucz, const char* stan, std::int64_t kontynuacja)
{
    return {{{"KLUCZ", Variant(klucz)}, {"STAN", Variant(stan)},
             {"KONTYNUACJA", kontynuacja ? Variant(kontynuacja) : Variant()}}};
}

TEST(WierszeAkcji, TheSeriesIsTheCurrentBookedOrderWithTheOtherBookedOnesOfItsContinuation)
{
    // The cases below name positions in this vector, not keys: position 1 is the order with KLUCZ
    // 2. Positions 0, 1 and 4 are booked ("D") in continuation 7, position 2 and position 5 share
    // the continuation but have other states, and position 3 belongs to another one.
    const std::vector<WierszZlecenia> w{W(1, "D", 7), W(2, "D", 7), W(3, "W", 7), W(4, "D", 8),
                                        W(5, "D", 7), W(6, "E", 7), W(7, "D", 0)};
    // The current order comes first and the rest follow in row order, so starting from 1 gives 1,
    // 0, 4 and starting from 0 gives 0, 1, 4. A current order that isn't "D" (2 and 5) or has no
    // continuation (6) stands alone even when a series is asked for, and position 9, past the end,
    // gives an empty result.
    const std::vector<std::tuple<std::size_t, bool, std::vector<std::size_t>>> przypadki{
        {1, false, {1}},       {1, true, {1, 0, 4}}, {0, true, {0, 1, 4}}, {3, true, {3}},
        {5, true, {5}},        {6, true, {6}},       {2, true, {2}},       {9, true, {}},
    };
    for (const auto& [biezacy, seria, oczekiwane] : przypadki) {
        SCOPED_TRACE(std::to_string(biezacy) + (seria ? " series" : ""));
        EXPECT_EQ(WierszeAkcji(w, biezacy, seria), oczekiwane);
    }
}

// The portal as the board calls it: every call recorded, the answers given.
class ZnanyLekarzNagrywajacy : public TdmZnanyLekarz {
public:
    // Records the call first, then runs the hook, then decides the answer. Refused bookings
    // therefore appear in the recorded calls too, which is how a test can tell where the sequence
    // of deletions stopped.
    bool DeleteDoctorBook(std::int64_t ALekarz, std::int64_t AZaklad, std::int64_t ABook,
                          const std::string& APrawa) override
    {
        wywolania.push_back(std::to_string(ALekarz) + "/" + std::to_string(AZaklad) + "/" + std::to_string(ABook) +
                            "/" + APrawa);
        // The hook runs while the caller is still inside the portal call, so a test can act as
        // another desk at exactly that moment.
        if (wTrakcie)
            wTrakcie(ABook);
        for (std::int64_t o : odmowy)
            if (o == ABook) {
                // The code and text have to be set before false is returned, because the question
                // put to the user is built from them: 404 and "Not found" appear there as "404Not
                // found".
                ResponseCode = 404;
                ResponseText = "Not found";
                return false;
            }
        return true;
    }
    // The tests using this class only delete bookings, so a call here fails the test; the 0 merely
    // satisfies the return type.
    std::int64_t NewDoctorBook(std::int64_t, std::int64_t, std::int64_t, TDateTime, TQelClientDataSet&,
                               const std::string&) override
    {
        ADD_FAILURE() << "no booking is made here";
        return 0;
    }
    // One entry per call, "doctor/practice/booking/rights". With empty rights the text ends in a
    // slash, as in "701/10/901/".
    std::vector<std::string> wywolania;
    std::vector<std::int64_t> odmowy;
    std::function<void(std::int64_t)> wTrakcie;
};

// Googletest builds a new fixture object for each test, so the orders, keys and recorded questions
// of one test don't reach the next. The helpers insert and read through short transactions of
// their own, while the functions under test work through system_ on the same database.
class ZleceniaGrafiku : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        interakcja_ = std::make_shared<ScriptedInteraction>();
        // The interaction that was set before the test is kept for TearDown. Odpowiedz and some
        // tests install further ones but ignore the returned value, so this member still holds the
        // one from before the test.
        poprzednia_ = SetUserInteraction(interakcja_);
    }
    void TearDown() override { SetUserInteraction(poprzednia_); }

    // Commits before returning, so the change is visible to a second connection and no lock of
    // this helper is left for the code under test to wait on.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        Variant v = QueryValue(t, sql, params);
        t.Commit();
        return v;
    }
    // A booked order of patient 613 with Kowalska (701) at the practice (10).
    void Zlecenie(std::int64_t klucz, const char* stan, std::int64_t kontynuacja = 0, const char* data = "CURRENT_DATE",
                  const char* wKolejce = "N", std::int64_t znanyLekarz = 0)
    {
        // `data` is pasted into the statement as an SQL expression, so callers can pass
        // "CURRENT_DATE - 1" but must bring their own quotes for a literal date. The other values
        // are parameters. A zero continuation or booking is stored as NULL, and a queue number is
        // given only with "T": order 2 gets 40 + 2 = 42.
        Exec(std::string("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, KONTYNUACJA, DATA, W_KOLEJCE, NR_KOLEJKI, "
                         "ZNANYLEKARZ, DO_KOGO, WYK_ZAKLAD, NA_KIEDY) VALUES (?, 613, 'B', ?, ?, ") +
                 data + ", ?, ?, ?, 701, 10, '2027-03-01 10:00')",
             {Variant(klucz), Variant(stan), kontynuacja ? Variant(kontynuacja) : Variant(), Variant(wKolejce),
              std::string(wKolejce) == "T" ? Variant(std::int64_t(40 + klucz)) : Variant(),
              znanyLekarz ? Variant(znanyLekarz) : Variant()});
    }
    // The rows as the board reads them, by key.
    std::vector<WierszZlecenia> Wiersze()
    {
        // Takes all columns, because the withdrawal and deletion compare these rows with the
        // database later. A snapshot taken before a change is therefore stale on purpose in
        // several tests. The order by key makes position 0 the lowest key.
        ScopedProvider q(*system_);
        const TQelProviderResult r = q->Open("SELECT * FROM ZLECENIA ORDER BY KLUCZ", {});
        std::vector<WierszZlecenia> out;
        for (const auto& row : r.Rows) {
            WierszZlecenia w;
            for (std::size_t i = 0; i < r.Fields.size(); ++i)
                w.Kolumny.emplace_back(r.Fields[i].Name, row[i]);
            out.push_back(std::move(w));
        }
        return out;
    }
    // Reads the table anew, so the rows match the current state. They come back in key order
    // whatever the order of `klucze`, and a key with no row is skipped.
    std::vector<WierszZlecenia> Wybrane(const std::vector<std::int64_t>& klucze)
    {
        std::vector<WierszZlecenia> out;
        for (const WierszZlecenia& w : Wiersze())
            for (std::int64_t k : klucze)
                if (w.Liczba("KLUCZ") == k)
                    out.push_back(w);
        return out;
    }
    // "key state reason-text reason other description queue number portal written" of every order.
    std::vector<std::string> Stan()
    {
        // Empty and NULL columns print as nothing. "2 R [Rezygnacja] 2/3/ T:42 znl wyk" is order
        // 2, withdrawn with codes 2 and 3 and no description, still in the queue as number 42,
        // without a portal booking and with WYK_DATA set. The time itself varies between runs, so
        // only its presence is shown.
        std::vector<std::string> out;
        for (const WierszZlecenia& w : Wiersze())
            out.push_back(std::to_string(w.Liczba("KLUCZ")) + " " + w.Tekst("STAN") + " [" + w.Tekst("PRZYCZ_ZT") +
                          "] " + w.Tekst("PRZYCZYNA_REZYGNACJI") + "/" + w.Tekst("PRZYCZYNA_REZYGNACJI_INNA") + "/" +
                          w.Tekst("PRZYCZYNA_REZYGNACJI_OPIS") + " " + w.Tekst("W_KOLEJCE") + ":" +
                          w.Tekst("NR_KOLEJKI") + " znl" + w.Tekst("ZNANYLEKARZ") +
                          (w.Pole("WYK_DATA").IsNull() ? " -" : " wyk"));
        return out;
    }

    // What a check ends with, the user answering `odpowiedzi` (then `reszta`):
    // "" when it passes, "-" for a silent abort, else the error's text.
    std::string Odpowiedz(std::vector<bool> odpowiedzi, bool reszta, const std::function<void()>& sprawdz)
    {
        // A new interaction for each check starts with an empty list of questions, so the caller
        // can compare interakcja_->questions afterwards with exactly what this check asked.
        interakcja_ = std::make_shared<ScriptedInteraction>(std::move(odpowiedzi), reszta);
        SetUserInteraction(interakcja_);
        try {
            // The silent abort has its own handler ahead of Error, so an answer of No is told
            // apart from an error message: it gives "-" instead of a text.
            sprawdz();
        } catch (const SilentAbort&) {
            return "-";
        } catch (const Error& e) {
            return e.what();
        }
        return "";
    }

    // Members are destroyed in reverse order of declaration, so system_, which is built on the
    // database, goes before db_. Swapping the two lines would leave system_ outliving its
    // database.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    std::shared_ptr<ScriptedInteraction> interakcja_;
    std::shared_ptr<UserInteraction> poprzednia_;
};

TEST_F(ZleceniaGrafiku, ASeriesIsWithdrawnWholeWithTheReasonAndTheOtherOrdersStay)
{
    Zlecenie(1, "D", 7);
    Zlecenie(2, "D", 7);
    Zlecenie(3, "D", 7);
    Zlecenie(4, "W", 7);
    Zlecenie(5, "D", 0);
    const auto wiersze = Wiersze();
    std::vector<WierszZlecenia> seria;
    // The selection returns positions in `wiersze`; position 1 makes order 2 the current one, and
    // orders 1 and 3 join it. Order 4 shares the continuation but has state "W", and order 5 has
    // no continuation, so both must stay untouched.
    for (std::size_t i : WierszeAkcji(wiersze, 1, true))
        seria.push_back(wiersze[i]);
    WycofajZlecenia(*system_, seria, {"9", "13", "Pacjent wyjechał"});
    EXPECT_EQ(Stan(), (std::vector<std::string>{
                          "1 R [Rezygnacja] 9/13/Pacjent wyjechał N: znl wyk",
                          "2 R [Rezygnacja] 9/13/Pacjent wyjechał N: znl wyk",
                          "3 R [Rezygnacja] 9/13/Pacjent wyjechał N: znl wyk",
                          "4 W [] // N: znl -",
                          "5 D [] // N: znl -",
                      }));
    // The withdrawal itself asks nothing; the questions belong to the checks and the portal step
    // that run before it.
    EXPECT_TRUE(interakcja_->questions.empty());
}

// The order leaves the NFZ waiting list only when it was registered today;
// a reserve order is closed ("F"), another state keeps its state.
TEST_F(ZleceniaGrafiku, TheStateAndTheWaitingListFollowTheOrderAndItsDay)
{
    Zlecenie(1, "D", 0, "CURRENT_DATE", "T");
    Zlecenie(2, "D", 0, "CURRENT_DATE - 1", "T");
    Zlecenie(3, "E", 0, "CURRENT_DATE", "T");
    Zlecenie(4, "E", 0, "CURRENT_DATE - 1", "N");
    Zlecenie(5, "O", 0, "CURRENT_DATE", "N");
    WycofajZlecenia(*system_, Wiersze(), {"2", "3", ""});
    // Orders 1 and 2 differ only in their day: the one of today loses number 41, yesterday's keeps
    // "T:42". The reason text is written only together with "R", while the codes and WYK_DATA are
    // written for all five, including order 5, whose state "O" stays.
    EXPECT_EQ(Stan(), (std::vector<std::string>{
                          "1 R [Rezygnacja] 2/3/ N: znl wyk",
                          "2 R [Rezygnacja] 2/3/ T:42 znl wyk",
                          "3 F [] 2/3/ N: znl wyk",
                          "4 F [] 2/3/ N: znl wyk",
                          "5 O [] 2/3/ N: znl wyk",
                      }));
    // Stan() shows only that WYK_DATA is set; this checks that the value lies within the last day
    // or later, for all five orders.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE WYK_DATA > CURRENT_TIMESTAMP - 1").AsInteger(), 5);
}

// A series whose current order is a reserve order: only that order closes.
TEST_F(ZleceniaGrafiku, ASeriesFromAReserveOrderClosesOnlyThatOrder)
{
    Zlecenie(1, "E", 7);
    Zlecenie(2, "D", 7);
    const auto wiersze = Wiersze();
    std::vector<WierszZlecenia> seria;
    for (std::size_t i : WierszeAkcji(wiersze, 0, true))
        seria.push_back(wiersze[i]);
    WycofajZlecenia(*system_, seria, {"2", "3", ""});
    EXPECT_EQ(Stan(), (std::vector<std::string>{"1 F [] 2/3/ N: znl wyk", "2 D [] // N: znl -"}));
}

// Another desk moved one order of the series after the board read it: the
// whole withdrawal is refused and the move stands.
TEST_F(ZleceniaGrafiku, AnOrderChangedMeanwhileRefusesTheWholeWithdrawal)
{
    Zlecenie(1, "D", 7);
    Zlecenie(2, "D", 7);
    const auto wiersze = Wiersze();
    // Only NA_KIEDY changes; state and continuation stay the same. The comparison with the rows
    // read earlier must therefore cover more than the state for this change to be noticed.
    Exec("UPDATE ZLECENIA SET NA_KIEDY = '2027-03-02 11:00' WHERE KLUCZ = 2");
    try {
        WycofajZlecenia(*system_, wiersze, {"2", "3", ""});
        ADD_FAILURE() << "a changed order withdrawn";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), kZlecenieZmienione);
        EXPECT_EQ(std::string(kZlecenieZmienione),
                  "Zlecenie zostało zmienione lub usunięte przez innego użytkownika w czasie edycji.");
    }
    // Order 1 was unchanged and could have been withdrawn by itself, yet it stays "D": the orders
    // are written together or not at all. Stan() doesn't show NA_KIEDY, so the other desk's move
    // is checked separately.
    EXPECT_EQ(Stan(), (std::vector<std::string>{"1 D [] // N: znl -", "2 D [] // N: znl -"}));
    EXPECT_EQ(Value("SELECT NA_KIEDY FROM ZLECENIA WHERE KLUCZ = 2").AsString(), "2027-03-02 11:00:00");
}

// The portal is asked before the write transaction: a second connection
// changes the order while the portal is called, without waiting; a refusal
// asks, No ends everything; a write failing after a deletion names it.
TEST_F(ZleceniaGrafiku, ThePortalIsAskedBeforeTheWriteAndARefusalAsks)
{
    Zlecenie(1, "D", 7, "CURRENT_DATE", "N", 901);
    Zlecenie(2, "D", 7, "CURRENT_DATE", "N", 902);
    Zlecenie(3, "D", 7);
    ZnanyLekarzNagrywajacy znl;
    znl.odmowy = {902};

    // No to the question: nothing written, the order after it never sent.
    interakcja_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false});
    SetUserInteraction(interakcja_);
    // Booking 901 is deleted at the portal and 902 is refused. The No then throws out of the
    // function, so no list of deleted bookings comes back and the withdrawal is not reached.
    EXPECT_THROW(UsunRezerwacjeZnanegoLekarza(znl, Wiersze()), SilentAbort);
    EXPECT_EQ(znl.wywolania, (std::vector<std::string>{"701/10/901/", "701/10/902/"}));
    EXPECT_EQ(interakcja_->questions,
              (std::vector<std::string>{"Nie można usunąć zlecenia ze Znanego Lekarza\n\r404Not found\n\r"
                                        "Czy na pewno zarejestrować rezygnację z wizyty ?"}));

    // Yes: the refused booking is withdrawn locally, the deleted one listed.
    znl.wywolania.clear();
    interakcja_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(interakcja_);
    const auto wiersze = Wiersze();
    const auto usuniete = UsunRezerwacjeZnanegoLekarza(znl, wiersze);
    // Each pair is the order's key and its booking. Order 2 is missing because the portal refused
    // it, and order 3 because it has no booking, yet all three are withdrawn below.
    EXPECT_EQ(usuniete, (std::vector<UsunietaRezerwacja>{{1, 901}}));
    WycofajZlecenia(*system_, wiersze, {"2", "3", ""}, usuniete);
    EXPECT_EQ(Stan(), (std::vector<std::string>{"1 R [Rezygnacja] 2/3/ N: znl wyk", "2 R [Rezygnacja] 2/3/ N: znl wyk",
                                                "3 R [Rezygnacja] 2/3/ N: znl wyk"}));

    // Another desk writes the order while the portal is called: no row is
    // held, so it goes through at once; the withdrawal then refuses and
    // names the booking the portal already deleted.
    Exec("DELETE FROM ZLECENIA");
    Zlecenie(4, "D", 0, "CURRENT_DATE", "N", 904);
    auto other = db_->OpenAnother();
    znl.odmowy.clear();
    znl.wTrakcie = [&](std::int64_t) {
        TransactionOptions o;
        o.mode = TransactionMode::ReadWrite;
        // With no lock wait, the update would fail at once if the board's side held the order's
        // row during the portal call. Its success shows that no write transaction is open at that
        // point.
        o.lockTimeoutSeconds = 0;
        Transaction t(*other, o);
        EXPECT_EQ(ExecuteSql(t, "UPDATE ZLECENIA SET UWAGI = 'desk B' WHERE KLUCZ = 4"), 1);
        t.Commit();
    };
    // The same rows serve the portal call and the withdrawal. They are read before the hook
    // changes UWAGI, so by the time of the withdrawal they no longer match order 4.
    const auto przed = Wiersze();
    const auto usuniete4 = UsunRezerwacjeZnanegoLekarza(znl, przed);
    try {
        WycofajZlecenia(*system_, przed, {"2", "3", ""}, usuniete4);
        ADD_FAILURE() << "a changed order withdrawn";
    } catch (const Error& e) {
        // A rollback can't bring back a booking deleted at the portal, so the usual message gets a
        // further line naming booking 904 and order 4. The order itself keeps its portal number,
        // as the last check shows.
        EXPECT_EQ(std::string(e.what()), std::string(kZlecenieZmienione) + "\n\rRezerwację 904 zlecenia 4 usunięto już "
                                                                          "w Znanym Lekarzu");
    }
    EXPECT_EQ(Stan(), (std::vector<std::string>{"4 D [] // N: znl904 -"}));
}

// Until the portal's client exists its stand-in fails plainly, before any write.
TEST_F(ZleceniaGrafiku, ThePortalsStandInFailsPlainly)
{
    Zlecenie(1, "D", 0, "CURRENT_DATE", "N", 901);
    TdmZnanyLekarzNiedostepny znl;
    // A throwing portal differs from one that returns false: its error passes straight to the
    // caller with its own text, whereas a false result leads to the question whether to go on.
    try {
        UsunRezerwacjeZnanegoLekarza(znl, Wiersze());
        ADD_FAILURE() << "the stand-in answered";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Funkcja jeszcze niedostępna : usunięcie rezerwacji ze Znanego Lekarza");
    }
    EXPECT_EQ(Stan(), (std::vector<std::string>{"1 D [] // N: znl901 -"}));
}

// The visit as the desk hands it to the orders module: every edit guard
// recorded, refused when told.
class WizytaNagrywajaca : public test::NullVisit {
public:
    // The call is recorded before the refusal is thrown, so a refused guard still shows up in the
    // list. For an order of patient 613 the entry reads "613/0/0 pe0 pytanie".
    void AkcjaBeforeEdit(std::int64_t p, std::int64_t s, std::int64_t w, bool, bool pytanie, int pe, bool, bool,
                         bool, const std::string&, bool) override
    {
        wywolania.push_back(std::to_string(p) + "/" + std::to_string(s) + "/" + std::to_string(w) + " pe" +
                            std::to_string(pe) + (pytanie ? " pytanie" : ""));
        if (!odmowa.empty())
            throw Error(odmowa);
    }
    std::vector<std::string> wywolania;
    std::string odmowa;
};

TEST_F(ZleceniaGrafiku, TheOrdersModulesEditChecksRunBeforeTheWithdrawal)
{
    const std::string kolce =
        std::string("UWAGA") + kMessageLineBreak + "Dane przekazano do AP_kolce" + kMessageLineBreak + "Czy kontynuować pracę ?";
    struct Przypadek {
        const char* nazwa;
        const char* kolce;         // W_AP_KOLCE
        bool testowanie;           // the visit guards every order
        const char* odmowaWizyty;  // the guard's refusal
        std::vector<bool> odpowiedzi;
        const char* blad;          // "" passes, "-" a silent abort
        std::vector<std::string> pytania;
        std::vector<std::string> straz;
    };
    // The question about the central lists comes before the visit's guard: No leaves the guard
    // uncalled, Yes leads on to it. In the last case the visit would refuse, but the guard is
    // switched off and the refusal never arises. Answers left empty fall back to the default,
    // which is Yes here.
    const std::vector<Przypadek> przypadki{
        {"central lists, no", "T", true, "", {false}, "-", {kolce}, {}},
        {"central lists, yes", "T", true, "", {}, "", {kolce}, {"613/0/0 pe0 pytanie"}},
        {"visit locked", "", true, "Wizyta jest zablokowana", {}, "Wizyta jest zablokowana", {}, {"613/0/0 pe0 pytanie"}},
        {"no guard asked", "", false, "Wizyta jest zablokowana", {}, "", {}, {}},
    };
    // An order of a month whose waiting list went to NFZ: the queue check is
    // suspended by the withdrawal, so it marks no forbidden queue change.
    Exec("INSERT INTO KOMUNIKACJANFZ (KLUCZ, TYP, ROK, MIESIAC) VALUES (1, 'LIOCZ', 2026, 2)");
    // The date lies in February 2026, the month of the row inserted above, and the order is in the
    // queue. Both are needed for the queue check to have something to mark.
    Zlecenie(1, "D", 0, "'2026-02-10'", "T");
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        Exec("UPDATE ZLECENIA SET W_AP_KOLCE = ? WHERE KLUCZ = 1", {*c.kolce ? Variant(c.kolce) : Variant()});
        WizytaNagrywajaca wizyta;
        wizyta.GrupaZakladow = "R";
        wizyta.odmowa = c.odmowaWizyty;
        TdmZlecenia dm(*system_);
        // The module receives a plain pointer. `wizyta` is declared before `dm` and so is
        // destroyed after it, which keeps the pointer valid for the module's whole life.
        dm.objDaneWizyty = &wizyta;
        dm.TestowanieNFZiPodpisu = c.testowanie;
        dm.ZleceniaOtworz(1);
        EXPECT_EQ(Odpowiedz(c.odpowiedzi, true, [&] { SprawdzWycofanieZlecen(dm, Wiersze()); }), c.blad);
        EXPECT_EQ(interakcja_->questions, c.pytania);
        EXPECT_EQ(wizyta.wywolania, c.straz);
        // Checked after every case, including those that end in an exception, so the suspension
        // has to be lifted on the way out of a refusal as well. The module must also be back on
        // order 1 and not left in edit mode.
        EXPECT_FALSE(dm.BlokadaTestuKolejki);
        EXPECT_FALSE(dm.ZmianaKolejkiNiedopuszczalna());
        EXPECT_EQ(dm.Zlecenia.FieldByName("KLUCZ").AsInteger(), 1);
        EXPECT_EQ(dm.Zlecenia.State(), TDataSetState::dsBrowse);
        // Without the suspension the same order is marked.
        if (!*c.blad) {
            // This is the counterpart of the check above: the same order is marked once the
            // suspension is gone, so the earlier false result comes from the suspension and not
            // from data that would not trigger the mark.
            dm.ZleceniaSprawdzEdycje();
            EXPECT_TRUE(dm.ZmianaKolejkiNiedopuszczalna());
        }
    }
    EXPECT_EQ(Stan(), (std::vector<std::string>{"1 D [] // T:41 znl -"}));
}

// Another desk books on the duty while the withdrawal of its booking waits
// on the duty's occupancy: the withdrawal is made again once the booking
// committed, and the occupancy counts both.
TEST_F(ZleceniaGrafiku, AWithdrawalWaitingOnABookingOfTheDutyGoesThrough)
{
    Exec("INSERT INTO DYZUR (KLUCZ, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO) VALUES (5, '2027-03-01 10:00', "
         "'2027-03-01 11:00', 60, 1)");
    Zlecenie(1, "D");
    Exec("UPDATE ZLECENIA SET DYZUR = 5 WHERE KLUCZ = 1");
    // The test sets only DYZUR and never writes ZAJETE, so the database itself maintains the
    // count. The starting value of 1 is asserted because the final count means nothing without it.
    ASSERT_EQ(Value("SELECT ZAJETE FROM DYZUR WHERE KLUCZ = 5").AsInteger(), 1);
    // Read after DYZUR was set; rows taken earlier would differ from the stored order and the
    // withdrawal would be refused for that reason instead of taking part in the race.
    const auto wiersze = Wybrane({1});
    auto other = db_->OpenAnother();
    TdmSystem otherSystem(*other, [] { return static_cast<Transaction*>(nullptr); });
    const std::optional<std::string> failure = RunWriterRace(
        *db_, *system_,
        [&] {
            ScopedProvider q(*system_);
            q->Execute("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, DATA, DYZUR, DO_KOGO, WYK_ZAKLAD, NA_KIEDY) "
                       "VALUES (2, 613, 'B', 'D', CURRENT_DATE, 5, 701, 10, '2027-03-01 10:30')",
                       {});
        },
        *other, [&] { WycofajZlecenia(otherSystem, wiersze, {"2", "", ""}); }, {"UPDATE ZLECENIA"});
    // An empty result means the second writer, the withdrawal, ended without an error although it
    // had to wait for the booking.
    EXPECT_EQ(failure, std::nullopt);
    EXPECT_EQ(Stan(), (std::vector<std::string>{"1 R [Rezygnacja] 2// N: znl wyk", "2 D [] // : znl -"}));
    // One order counted at the start, plus the new booking, minus the withdrawn one, gives 1. A
    // count worked out without the other desk's change would end at 0 or 2.
    EXPECT_EQ(Value("SELECT ZAJETE FROM DYZUR WHERE KLUCZ = 5").AsInteger(), 1);
}

TEST_F(ZleceniaGrafiku, TheOrdersModulesDeleteChecksRunBeforeTheDeletion)
{
    const std::string wyslane = "Zlecenie dotyczy wysłanych sprawozdań o kolejkach dla NFZ";
    const std::string pytanie = std::string("UWAGA") + kMessageLineBreak + kMessageLineBreak + wyslane +
                                kMessageLineBreak + "Zmiany spowodują konieczność powtórnej wysyłki" +
                                kMessageLineBreak + kMessageLineBreak + "Czy na pewno kontynuować pracę ?";
    struct Przypadek {
        const char* nazwa;
        const char* data;           // the order's DATA; February's waiting list went to NFZ
        const char* odmowaWizyty;
        bool prawo;                 // the user may change reported queues
        std::vector<bool> odpowiedzi;
        std::string blad;           // "" passes, "-" a silent abort
        std::vector<std::string> pytania;
    };
    // The right to change reported queues matters only for a reported month: without it the check
    // ends in an error and asks nothing, with it the user decides. The March order passes without
    // the right because only February was reported.
    const std::vector<Przypadek> przypadki{
        {"visit locked", "2026-03-10", "Wizyta jest zablokowana", true, {}, "Wizyta jest zablokowana", {}},
        {"reported, no right", "2026-02-10", "", false, {}, wyslane, {}},
        {"reported, no", "2026-02-10", "", true, {false}, "-", {pytanie}},
        {"reported, yes", "2026-02-10", "", true, {true}, "", {pytanie}},
        {"not reported", "2026-03-10", "", false, {}, "", {}},
    };
    Exec("INSERT INTO KOMUNIKACJANFZ (KLUCZ, TYP, ROK, MIESIAC) VALUES (1, 'LIOCZ', 2026, 2)");
    Zlecenie(1, "D", 0, "'2026-02-10'", "T");
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        Exec("UPDATE ZLECENIA SET DATA = ? WHERE KLUCZ = 1", {Variant(c.data)});
        WizytaNagrywajaca wizyta;
        wizyta.GrupaZakladow = "R";
        wizyta.odmowa = c.odmowaWizyty;
        TdmZlecenia dm(*system_);
        dm.objDaneWizyty = &wizyta;
        dm.TestowanieNFZiPodpisu = true;
        dm.PrawoZmianyKolejek = [&] { return c.prawo; };
        dm.ZleceniaOtworz(1);
        // Once the scripted answers run out the reply is No, so an unexpected question would end
        // the check as "-" and fail the comparison.
        EXPECT_EQ(Odpowiedz(c.odpowiedzi, false, [&] { SprawdzUsuniecieZlecen(dm, Wiersze()); }), c.blad);
        EXPECT_EQ(interakcja_->questions, c.pytania);
        // The guard is called once in each case, also where the queue check then refuses, so it
        // runs ahead of that check. The withdrawal differs, since its question about the central
        // lists comes before the guard.
        EXPECT_EQ(wizyta.wywolania, (std::vector<std::string>{"613/0/0 pe0 pytanie"}));
        EXPECT_EQ(dm.Zlecenia.FieldByName("KLUCZ").AsInteger(), 1);
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA").AsInteger(), 1);
}

TEST_F(ZleceniaGrafiku, DeletionRefusesOrdersSentToNfzAndDeletesOnlyUnchangedRows)
{
    // Either column set to "T" blocks the deletion. A single space counts as not sent, the same as
    // an empty text.
    for (const auto& [kolce, dilo, odmowa] : std::vector<std::tuple<const char*, const char*, bool>>{
             {"T", "", true}, {"", "T", true}, {" ", "", false}, {"", "", false}}) {
        WierszZlecenia w{{{"W_AP_KOLCE", Variant(kolce)}, {"W_AP_DILO", Variant(dilo)}}};
        SCOPED_TRACE(std::string(kolce) + "/" + dilo);
        if (odmowa) {
            try {
                SprawdzUsuniecieZlecenia(w);
                ADD_FAILURE() << "sent order deletable";
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()), "Skierowanie wysłano do NFZ");
            }
        } else {
            EXPECT_NO_THROW(SprawdzUsuniecieZlecenia(w));
        }
    }
    Zlecenie(1, "D", 7);
    Zlecenie(2, "D", 7);
    Zlecenie(3, "W", 7);
    Exec("INSERT INTO PROCEDURY_ZLECENIA (ZLECENIE, POZYCJA, PROCEDURA) VALUES (1, 1, 5)");
    auto wiersze = Wiersze();
    // Changes order 2 after the rows were read. Order 1 is unchanged and comes first in the
    // series, so the checks below also show that its deletion and that of its procedure row are
    // undone.
    Exec("UPDATE ZLECENIA SET STAN = 'W' WHERE KLUCZ = 2");
    std::vector<WierszZlecenia> seria{wiersze[0], wiersze[1]};
    EXPECT_THROW(UsunZlecenia(*system_, seria), Error);
    EXPECT_EQ(Value("SELECT LIST(KLUCZ) FROM (SELECT KLUCZ FROM ZLECENIA ORDER BY KLUCZ)").AsString(), "1,2,3");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROCEDURY_ZLECENIA").AsInteger(), 1);
    Exec("UPDATE ZLECENIA SET STAN = 'D' WHERE KLUCZ = 2");
    // The rows are read again because the deletion compares them with the table. This time both
    // orders go, along with the procedure row of order 1.
    UsunZlecenia(*system_, Wybrane({1, 2}));
    EXPECT_EQ(Value("SELECT LIST(KLUCZ) FROM ZLECENIA").AsString(), "3");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROCEDURY_ZLECENIA").AsInteger(), 0);
}

TEST(KwotaPrzedplaty, ThePolishFormatIsReadAsTwoDecimals)
{
    // The second value counts hundredths: "12,50" is 1250. Comma and point both separate decimals,
    // a space between digits is dropped ("1 234,5" gives 123450), blank text is zero, and a third
    // decimal is rounded, so "0,005" becomes 1 and not 0.
    for (const auto& [tekst, jednostki] : std::vector<std::pair<const char*, std::int64_t>>{
             {"12,50", 1250}, {"12.5", 1250}, {"", 0}, {"  ", 0}, {"7", 700}, {"1 234,5", 123450}, {"0,005", 1}}) {
        SCOPED_TRACE(tekst);
        const Decimal d = KwotaPrzedplaty(tekst);
        EXPECT_EQ(d.Units(), jednostki);
        EXPECT_EQ(d.Scale(), 2);
    }
    for (const char* zly : {"12,5x", "abc", "1,2,3", "--1"}) {
        SCOPED_TRACE(zly);
        try {
            KwotaPrzedplaty(zly);
            ADD_FAILURE() << "a wrong number read";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Błędna liczba");
        }
    }
    // The text shows two decimals whatever the scale of the amount, so a zero of scale 0 still
    // reads "0,00".
    EXPECT_EQ(TekstKwotyPrzedplaty(Decimal(1250, 2)), "12,50");
    EXPECT_EQ(TekstKwotyPrzedplaty(Decimal(0, 0)), "0,00");
}

class Przedplaty : public ZleceniaGrafiku {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, since it creates the database into which the order is
        // inserted.
        ZleceniaGrafiku::SetUp();
        Zlecenie(1, "D");
    }
    // Order 1, patient 613, person 701, practice 10 and the time of the entry. ROK and MIESIAC in
    // the expected entries, 2027 and 3, agree with this time.
    Przedplata Dane() const { return {1, 613, 701, 10, EncodeDate(2027, 3, 1) + EncodeTime(9, 15, 0, 0)}; }
    // "PRZEDPLATA | entries KLUCZ<0 PACJENT OSOBA ZAKLAD CZAS ROK MIESIAC TYP DZIALANIE INNYKLUCZ ILOSC SPOSOB MA".
    std::string Zapis()
    {
        std::string s = Value("SELECT PRZEDPLATA FROM ZLECENIA WHERE KLUCZ = 1").AsString() + " |";
        ScopedProvider q(*system_);
        const TQelProviderResult r =
            q->Open("SELECT KLUCZ, PACJENT, OSOBA, ZAKLAD, CZAS, ROK, MIESIAC, TYP, DZIALANIE, INNYKLUCZ, ILOSC, "
                    "SPOSOB, MA FROM EROZLICZENIA ORDER BY KLUCZ",
                    {});
        for (const auto& row : r.Rows) {
            // The key's value isn't fixed, so only its sign is printed and the loop below starts
            // at the second column. An order without a prepayment and without entries gives just "
            // |".
            s += row[0].AsInteger() < 0 ? " <0" : " >=0";
            for (std::size_t i = 1; i < row.size(); ++i)
                s += " " + row[i].AsString();
        }
        return s;
    }
};

TEST_F(Przedplaty, TheAmountAndItsEntryAreWrittenTogether)
{
    // A first prepayment.
    EXPECT_TRUE(ZapiszPrzedplate(*system_, Dane(), Decimal(0, 2), KwotaPrzedplaty("12,50")));
    // The amount appears twice, with four decimals from the order and with two from the entry,
    // because the columns have different scales.
    const std::string pierwsza = "12.5000 | <0 613 701 10 2027-03-01 09:15:00 2027 3 J CF_PWT 1 1.0000 R 12.50";
    EXPECT_EQ(Zapis(), pierwsza);
    const Variant klucz = Value("SELECT KLUCZ FROM EROZLICZENIA");
    // An unchanged amount writes nothing.
    Exec("UPDATE EROZLICZENIA SET MA = 99");
    // "12,5" and "12,50" are both 1250 hundredths, so the amounts are equal despite the different
    // text. The 99 planted above would be overwritten if the entry were written anyway.
    EXPECT_FALSE(ZapiszPrzedplate(*system_, Dane(), KwotaPrzedplaty("12,5"), KwotaPrzedplaty("12,50")));
    EXPECT_EQ(Value("SELECT MA FROM EROZLICZENIA").AsString(), "99.00");
    // Another amount edits the same entry.
    EXPECT_TRUE(ZapiszPrzedplate(*system_, Dane(), KwotaPrzedplaty("12,50"), KwotaPrzedplaty("20")));
    EXPECT_EQ(Zapis(), "20.0000 | <0 613 701 10 2027-03-01 09:15:00 2027 3 J CF_PWT 1 1.0000 R 20.00");
    EXPECT_EQ(Value("SELECT KLUCZ FROM EROZLICZENIA"), klucz);
    // An emptied amount deletes the entry and sets 0.
    EXPECT_TRUE(ZapiszPrzedplate(*system_, Dane(), KwotaPrzedplaty("20"), KwotaPrzedplaty("")));
    // After removal the order holds an explicit 0, not NULL, which would print as nothing before
    // the bar.
    EXPECT_EQ(Zapis(), "0.0000 |");
}

// A failure after the order's update leaves neither the amount nor the entry.
TEST_F(Przedplaty, AFailedEntryLeavesNoAmount)
{
    Exec("CREATE EXCEPTION TEST_WPIS 'wpis odrzucony'");
    // The trigger rejects the insert of the entry from inside the database, so the failure comes
    // in the middle of the write. An amount that stayed on the order would appear before the bar
    // in the last check.
    Exec("CREATE TRIGGER EROZLICZENIA_TEST FOR EROZLICZENIA BEFORE INSERT POSITION 99 AS BEGIN "
         "EXCEPTION TEST_WPIS; END");
    EXPECT_THROW(ZapiszPrzedplate(*system_, Dane(), Decimal(0, 2), KwotaPrzedplaty("12,50")), std::exception);
    EXPECT_EQ(Zapis(), " |");
}

// Two desks record a prepayment of one order at once: the second waits on
// the order's row; whatever it ends with, one entry holds the order's amount.
TEST_F(Przedplaty, TwoDesksAtOnceLeaveOneEntry)
{
    auto other = db_->OpenAnother();
    TdmSystem otherSystem(*other, [] { return static_cast<Transaction*>(nullptr); });
    // Both desks start from an amount of 0, as neither has seen the other's. The test accepts two
    // outcomes: the second desk fails and 10 stays, or it succeeds and 20 replaces it. In both,
    // the entry and the order must agree.
    const std::optional<std::string> failure = RunWriterRace(
        *db_, *system_, [&] { ZapiszPrzedplate(*system_, Dane(), Decimal(0, 2), KwotaPrzedplaty("10")); }, *other,
        [&] { ZapiszPrzedplate(otherSystem, Dane(), Decimal(0, 2), KwotaPrzedplaty("20")); }, {"UPDATE ZLECENIA"});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM EROZLICZENIA").AsInteger(), 1);
    const std::string kwota = failure ? "10.00" : "20.00";
    EXPECT_EQ(Value("SELECT MA FROM EROZLICZENIA").AsString(), kwota);
    // PRZEDPLATA is read with four decimals, so the cast to two makes its text comparable with
    // that of MA.
    EXPECT_EQ(Value("SELECT CAST(PRZEDPLATA AS NUMERIC(18,2)) FROM ZLECENIA").AsString(), kwota);
}

// The booking portal's placeholder patient is replaced once: a second desk
// attaching another patient is refused and the first one stays.
TEST_F(ZleceniaGrafiku, APortalBookingTakesOnePatient)
{
    Zlecenie(1, "D");
    Exec("UPDATE ZLECENIA SET PACJENT = -5 WHERE KLUCZ = 1");
    auto other = db_->OpenAnother();
    TdmSystem otherSystem(*other, [] { return static_cast<Transaction*>(nullptr); });
    // The first assignment replaces the placeholder -5 with 613. The second desk's call then finds
    // a real patient on the order and is refused, even though it names a different one.
    TdmZlecenia::PrzypiszPacjentaRezerwacji(*system_, 1, 613);
    try {
        TdmZlecenia::PrzypiszPacjentaRezerwacji(otherSystem, 1, 614);
        ADD_FAILURE() << "a second patient attached";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Zlecenie jest już przypisane do pacjenta");
    }
    EXPECT_EQ(Value("SELECT PACJENT FROM ZLECENIA WHERE KLUCZ = 1").AsInteger(), 613);
}

} // namespace
