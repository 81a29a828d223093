// The desk's group exchange with the central waiting lists against the fake
// broker: the selection of every scope on one set of orders, the checks
// before the run, the remarks and their prefixes, the errors-only view and
// the counter, and a run ended by a database error that keeps the orders
// the lists accepted.
#include "support/KolceFixture.h"

#include "GrupoweKolce.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "ZapytanieSystemu.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

namespace {

// Days are in 2022 and in June unless a month is given: Dzien(10, 7) is 10 July.
TDateTime Dzien(int d, int m = 6) { return EncodeDate(2022, m, d); }
Variant D(int d, int m = 6) { return Variant::FromDateTime(Dzien(d, m)); }

class GrupoweKolce : public KolceTest {
protected:
    void SetUp() override
    {
        KolceTest::SetUp();
        // Orders belong to patient 1 by default, so that patient must exist; its name and number
        // appear in the expected remarks.
        CurrentPatient({});
        // Both services accept by default; a test that needs another outcome replaces the answer
        // or schedules a failure.
        fake_->AnswerService("aktHarmPac", Odpowiedz("OK", "POZ-1"));
        fake_->AnswerService("dodHarmPac", Odpowiedz("OK", "POZ-1"));
    }
    // The arguments are put into the attributes as they are, so they must not contain quotes or
    // markup.
    static std::string Odpowiedz(const char* status, const char* text)
    {
        return std::string("<m:odp xmlns:m=\"urn:kolce:odp\"><m:message_ext status=\"") + status + "\" text=\"" +
               text + "\"/></m:odp>";
    }
    // An order of the clinic's unit 1 on the NFZ queue, never reported,
    // with the columns given on top.
    void Zamowienie(std::int64_t klucz, std::vector<std::pair<std::string, Variant>> inne, std::string typ = "B",
                    std::int64_t zaklad = 1)
    {
        // These defaults go in front because Zlecenie lets a later entry for the same column win.
        // Order 22 passes W_KOLEJCE "T" after the "K" placed here and is stored with "T". The two
        // null identifiers replace the "K-100" and "D-200" that Zlecenie would set.
        inne.insert(inne.begin(), {{"W_KOLEJCE", Variant("K")}, {"ID_KOLCE", Variant()}, {"ID_DILO", Variant()}});
        Order o = Zlecenie(std::move(inne));
        o.typ = std::move(typ);
        o.wykZaklad = zaklad;
        StoreOrder(klucz, o);
    }
    // One order of every kind the scopes tell apart.
    void Zamowienia()
    {
        // Order 11 is the one the plain performed scope should find. Orders 12, 13 and 14 vary it
        // by an already sent mark, a July date and a cancellation, and are expected in none of the
        // scopes.
        Zamowienie(11, {{"STAN", Variant("W")}, {"W_AP_KOLCE", Variant("D")}, {"WYK_DATA", D(10)}});
        Zamowienie(12, {{"STAN", Variant("W")}, {"W_AP_KOLCE", Variant("W")}, {"WYK_DATA", D(10)}});
        Zamowienie(13, {{"STAN", Variant("W")}, {"W_AP_KOLCE", Variant("D")}, {"WYK_DATA", D(10, 7)}});
        Zamowienie(14, {{"STAN", Variant("W")}, {"W_AP_DILO", Variant("D")}, {"WYK_DATA", D(11)},
                        {"ANULOWANO", Variant("T")}});
        // Only NA_KIEDY is set here; WYK_DATA keeps the 1 June that Zlecenie gives.
        Zamowienie(15, {{"STAN", Variant("D")}, {"W_AP_KOLCE", Variant("D")}, {"NA_KIEDY", D(15)}});
        Zamowienie(16, {{"STAN", Variant("R")}, {"W_AP_DILO", Variant("D")}, {"WYK_DATA", D(12)}});
        // Moved from 18, which was reported; 19 moved from 20, never reported.
        Zamowienie(17, {{"STAN", Variant("D")}, {"PRZENIESIENIE", Variant(18)}, {"DATA", D(5)},
                        {"NA_KIEDY", D(9, 7)}});
        // Orders 18 and 20 differ only in W_AP_KOLCE, so that alone decides between their
        // successors 17 and 19. Those two have DATA in June but NA_KIEDY on 9 July, which keeps
        // them out of the June bookings.
        Zamowienie(18, {{"STAN", Variant("F")}, {"W_AP_KOLCE", Variant("D")}, {"DATA", D(1, 5)}});
        Zamowienie(19, {{"STAN", Variant("D")}, {"PRZENIESIENIE", Variant(20)}, {"DATA", D(6)},
                        {"NA_KIEDY", D(9, 7)}});
        Zamowienie(20, {{"STAN", Variant("F")}, {"DATA", D(1, 5)}});
        // Ordered by another unit kind: type "C".
        Zamowienie(21, {{"STAN", Variant("W")}, {"W_AP_KOLCE", Variant("D")}, {"WYK_DATA", D(10)}}, "C");
        // Waiting, never reported: on the queue "T", off the queues, off
        // the queues in a series, paid by another payer.
        Zamowienie(22, {{"STAN", Variant("D")}, {"W_KOLEJCE", Variant("T")}, {"NA_KIEDY", D(20)}});
        Zamowienie(23, {{"STAN", Variant("D")}, {"W_KOLEJCE", Variant()}, {"NA_KIEDY", D(20)}});
        // The series mark KONTYNUACJA refers to the order's own key here, so 24 differs from 23 in
        // that column alone.
        Zamowienie(24, {{"STAN", Variant("D")}, {"W_KOLEJCE", Variant()}, {"NA_KIEDY", D(20)},
                        {"KONTYNUACJA", Variant(24)}});
        // Built directly because Zamowienie has no parameter for the payer; the queue mark and the
        // null identifiers are therefore repeated here.
        Order p = Zlecenie({{"STAN", Variant("D")}, {"W_KOLEJCE", Variant("K")}, {"NA_KIEDY", D(20)},
                            {"ID_KOLCE", Variant()}, {"ID_DILO", Variant()}});
        p.platnik = "P";
        StoreOrder(25, p);
    }
    // Runs the generated query with the parameters it filled in and takes the key from the first
    // column. The keys are sorted, so the comparison does not depend on the order of the query's
    // rows.
    std::vector<std::int64_t> Wybrane(const WarunkiGrupowegoKolce& w)
    {
        std::vector<Variant> params;
        const std::string sql = ZapytanieGrupowegoKolce(w, params);
        ZapytanieSystemu q(*system_);
        std::vector<std::int64_t> out;
        for (const auto& row : q.Wiersze(sql, params))
            out.push_back(row[0].AsInteger());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The default period is 1 to 30 June, and the procedure and its code match row 1 of the
    // fixture's procedures.
    static WarunkiGrupowegoKolce Warunki(int zakres, TDateTime od = Dzien(1), TDateTime do_ = Dzien(30))
    {
        WarunkiGrupowegoKolce w;
        w.Zakres = zakres;
        w.DataOd = od;
        w.DataDo = do_;
        w.Procedura = 1;
        w.KodProcedury = "89.00";
        return w;
    }
    // Lists the service names the broker was asked for, in request order. The opening tag is 15
    // characters long, so the name runs from a + 15 to the next "<"; requests without the tag are
    // left out.
    std::vector<std::string> Services() const
    {
        std::vector<std::string> out;
        for (const auto& r : fake_->Requests()) {
            const std::size_t a = r.body.find("<com:localname>");
            if (a != std::string::npos)
                out.push_back(r.body.substr(a + 15, r.body.find('<', a + 15) - a - 15));
        }
        return out;
    }
    // Reads the stored row, so it shows what was really saved whatever the open dataset holds.
    std::string Kolumna(const char* column, std::int64_t klucz)
    {
        const Variant v = Value(std::string("SELECT ") + column + " FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)});
        return v.IsNull() ? "<null>" : v.AsString();
    }
    struct Przebieg {
        std::vector<std::string> uwagi;
        int licznik = 0;
    };
    // Each call makes a new group object over the same module. Remarks and counter steps arrive
    // through the two callbacks, and an exception from the run passes on to the test.
    Przebieg Uruchom(TdmAP_KOLCE& m, const WarunkiGrupowegoKolce& w)
    {
        Przebieg p;
        TdmGrupoweKolce g(*system_, m);
        g.Wykonaj(
            w, [&](const std::string& u) { p.uwagi.push_back(u); }, [&] { ++p.licznik; });
        return p;
    }
};

TEST_F(GrupoweKolce, EachScopeSelectsItsOrdersOfThePeriod)
{
    Zamowienia();
    struct Przypadek {
        const char* opis;
        WarunkiGrupowegoKolce w;
        std::vector<std::int64_t> klucze;
    };
    // Starts from the June conditions and applies the changes from left to right, so
    // z(kRezerwacje, serie, dzien20) first sets the two flags and then narrows the period to 20
    // June.
    auto z = [](int zakres, auto... zmiana) {
        WarunkiGrupowegoKolce w = Warunki(zakres);
        (zmiana(w), ...);
        return w;
    };
    auto jednostka = [](std::int64_t k) { return [k](WarunkiGrupowegoKolce& w) { w.Zaklad = k; }; };
    // With this kind the performed scope expects order 21, whose type is "C", in place of order 11
    // of type "B".
    auto rodzaj = [](WarunkiGrupowegoKolce& w) { w.RodzajObiektu = "O"; };
    auto bezKolejek = [](WarunkiGrupowegoKolce& w) { w.BezKolejek = true; };
    auto serie = [](WarunkiGrupowegoKolce& w) {
        w.BezKolejek = true;
        w.UwzgledniacSerie = true;
    };
    // Orders 22, 23 and 24 are all planned for 20 June, so narrowing the period to that day keeps
    // them all within it; what changes is that the series order 24 is now expected.
    auto dzien20 = [](WarunkiGrupowegoKolce& w) { w.DataOd = w.DataDo = Dzien(20); };
    const std::vector<Przypadek> przypadki = {
        {"performed, reported as booked", z(kWykonane), {11}},
        {"performed, another unit", z(kWykonane, jednostka(2)), {}},
        {"performed, the other unit kind takes type C", z(kWykonane, rodzaj), {21}},
        {"not performed, reported as booked", z(kNiewykonane), {15}},
        {"resigned, reported to DiLO", z(kRezygnacje), {16}},
        {"moved, its predecessor reported", z(kZmianyTerminu), {17}},
        {"bookings on the queues", z(kRezerwacje), {22}},
        {"bookings also off the queues, no series", z(kRezerwacje, bezKolejek), {22, 23}},
        {"series not offered over a month", z(kRezerwacje, serie), {22, 23}},
        {"series over one day", z(kRezerwacje, serie, dzien20), {22, 23, 24}},
        {"synchronisation as bookings", z(kSynchronizacja), {22}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_EQ(Wybrane(p.w), p.klucze);
    }
    // The period is the dates given, the day after the last excluded.
    EXPECT_EQ(Wybrane(Warunki(kWykonane, Dzien(11), Dzien(30))), (std::vector<std::int64_t>{}));
    // With both ends on 10 June order 11 is still found, so the last day counts in full.
    EXPECT_EQ(Wybrane(Warunki(kWykonane, Dzien(10), Dzien(10))), (std::vector<std::int64_t>{11}));
}

TEST_F(GrupoweKolce, TheChecksComeBeforeTheRunInTheirOrder)
{
    // A fixed "today" of 1 July 2022 keeps the expectations independent of the clock; the default
    // June period then lies wholly in the past.
    const TDateTime dzis = EncodeDate(2022, 7, 1);
    struct Przypadek {
        WarunkiGrupowegoKolce w;
        std::string blad;
    };
    // Replaces the procedure and its code, so that either can be missing on its own.
    auto bez = [](int zakres, std::int64_t proc, const char* kod) {
        WarunkiGrupowegoKolce w = Warunki(zakres);
        w.Procedura = proc;
        w.KodProcedury = kod;
        return w;
    };
    // Bookings and synchronisation need both a procedure and a code that is not blank; the
    // performed scope does without. Visits not performed are refused when the period ends today or
    // later: an end on 30 June passes, one on 1 July does not.
    const std::vector<Przypadek> przypadki = {
        {bez(kRezerwacje, 0, ""), "Brak domyślnej procedury lub kodu NFZ dla procedury"},
        {bez(kRezerwacje, 1, " "), "Brak domyślnej procedury lub kodu NFZ dla procedury"},
        {bez(kSynchronizacja, 0, "89.00"), "Brak domyślnej procedury lub kodu NFZ dla procedury"},
        {bez(kRezerwacje, 1, "89.00"), ""},
        {bez(kWykonane, 0, ""), ""},
        {Warunki(kNiewykonane, Dzien(1), Dzien(30)), ""},
        {Warunki(kNiewykonane, Dzien(1), dzis), "Wizyty nie wykonane w przyszłości ?"},
        {Warunki(kNiewykonane, dzis, dzis + 3), "Wizyty nie wykonane w przyszłości ?"},
        {Warunki(kWykonane, Dzien(1), dzis + 3), ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.blad);
        // Stays empty when nothing is thrown, which is how the table marks the accepted cases.
        std::string blad;
        try {
            // Adding 0.5 makes the current time noon. A period ending at midnight on 1 July is
            // earlier than that and is still refused, so the check goes by the day and not by the
            // hour.
            SprawdzGrupoweKolce(p.w, dzis + 0.5);
        } catch (const std::exception& e) {
            blad = e.what();
        }
        EXPECT_EQ(blad, p.blad);
    }
    // An empty selection sends nothing.
    auto m = Module();
    // No order has been stored in this test, so the query finds nothing and the run must end with
    // this error.
    try {
        Uruchom(*m, Warunki(kWykonane));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak danych");
    }
    EXPECT_TRUE(fake_->Requests().empty());
}

TEST_F(GrupoweKolce, EveryOrderGetsItsRemarkAndTheCounterCountsThemAll)
{
    Zamowienie(11, {{"STAN", Variant("W")}, {"W_AP_KOLCE", Variant("D")}, {"WYK_DATA", D(10)}});
    // This order is a day later and in unit 2, so the two remarks differ in both unit and date.
    Zamowienie(12, {{"STAN", Variant("W")}, {"W_AP_KOLCE", Variant("D")}, {"WYK_DATA", D(11)}}, "B", 2);
    auto m = Module();
    // The second order's send is refused by the broker.
    fake_->FailNextWith("serviceError", 2);
    Przebieg p = Uruchom(*m, Warunki(kWykonane));
    EXPECT_EQ(p.uwagi, (std::vector<std::string>{
                           "WYSŁANO -> Nowak Anna(80010112340), Poradnia kardiologiczna, 10-06-2022",
                           "BŁĄD ----> Nowak Anna(80010112340), Poradnia 07, 11-06-2022 ---> Wymuszony błąd serviceError",
                       }));
    // The counter moves for the refused order as well, so it shows progress and not successes.
    EXPECT_EQ(p.licznik, 2);
    EXPECT_EQ(Kolumna("W_AP_KOLCE", 11), "W");
    // A refused order keeps "D" and can be selected again by a later run.
    EXPECT_EQ(Kolumna("W_AP_KOLCE", 12), "D");
    // The module shares this dataset with the fixture, and the run must leave no pending changes
    // in it.
    EXPECT_FALSE(zlecenia_->Zlecenia.ChangeCount() > 0);

    // Only the errors: the second run has none, so only the counter moves.
    Zamowienie(13, {{"STAN", Variant("W")}, {"W_AP_KOLCE", Variant("D")}, {"WYK_DATA", D(12)}});
    // Order 12 still waits with "D" on 11 June; a period of 12 June alone keeps it out of this
    // run.
    WarunkiGrupowegoKolce w = Warunki(kWykonane, Dzien(12), Dzien(12));
    w.TylkoBledy = true;
    p = Uruchom(*m, w);
    EXPECT_EQ(p.uwagi, std::vector<std::string>{});
    EXPECT_EQ(p.licznik, 1);
    // An error is still listed.
    Zamowienie(14, {{"STAN", Variant("W")}, {"W_AP_KOLCE", Variant("D")}, {"WYK_DATA", D(13)}});
    fake_->FailNextWith("serviceError", 1);
    // Moves on to the day of order 14 with the errors-only setting still in force.
    w.DataOd = w.DataDo = Dzien(13);
    p = Uruchom(*m, w);
    EXPECT_EQ(p.uwagi, (std::vector<std::string>{"BŁĄD ----> Nowak Anna(80010112340), Poradnia kardiologiczna, "
                                                 "13-06-2022 ---> Wymuszony błąd serviceError"}));
    EXPECT_EQ(p.licznik, 1);
}

TEST_F(GrupoweKolce, ASynchronisationListsWhatItFoundAndWhatItDidNot)
{
    // Sets the patient's mark directly in the table, for patient 1 only in effect, as it is the
    // one patient stored.
    Exec("UPDATE PACJENCI SET W_AP_KOLCE = 'T'");
    // The UPDATE went past the open patient dataset, so that is cleared to keep the run from using
    // the old values.
    pacjenci_->PacjenciWyczysc();
    Zamowienie(22, {{"STAN", Variant("D")}, {"NA_KIEDY", D(20)}, {"DATA", D(1, 5)}});
    // Builds a list answer with one entry. Its planned date 2022-06-20 and entry date 2022-05-01
    // equal NA_KIEDY and DATA of the orders here, so only the status decides whether the entry
    // matches.
    auto lista = [](const char* status) {
        return std::string("<m:lista xmlns:m=\"urn:kolce:odp\"><ns1:tr xmlns:ns1=\"http://xml.kamsoft.pl/ws/common/"
                           "tablefield\"><ns1:field name=\"status\">") +
               status +
               "</ns1:field><ns1:field name=\"planowany-termin\">2022-06-20</ns1:field><ns1:field "
               "name=\"data-zapisu\">2022-05-01</ns1:field><ns1:field name=\"id-poz\">POZ-22</ns1:field>"
               "</ns1:tr></m:lista>";
    };
    fake_->AnswerService("listHarmPac", lista("AKTYWNY"));
    auto m = Module();
    Przebieg p = Uruchom(*m, Warunki(kSynchronizacja));
    EXPECT_EQ(p.uwagi,
              (std::vector<std::string>{"POBRANO -> Nowak Anna(80010112340), Poradnia kardiologiczna, 20-06-2022"}));
    // The identifier of the entry found is saved on the order.
    EXPECT_EQ(Kolumna("ID_KOLCE", 22), "POZ-22");
    // An order whose entry is not active on the list.
    Zamowienie(23, {{"STAN", Variant("D")}, {"NA_KIEDY", D(20)}, {"DATA", D(1, 5)}});
    fake_->AnswerService("listHarmPac", lista("USUNIETY"));
    // Order 22 now has its ID_KOLCE, so this run handles order 23 alone, as the counter of 1
    // confirms.
    p = Uruchom(*m, Warunki(kSynchronizacja));
    EXPECT_EQ(p.uwagi, (std::vector<std::string>{
                           "BRAK DANYCH -> Nowak Anna(80010112340), Poradnia kardiologiczna, 20-06-2022"}));
    EXPECT_EQ(p.licznik, 1);
    // An entry with matching dates but another status must not give the order its identifier.
    EXPECT_EQ(Kolumna("ID_KOLCE", 23), "<null>");
}

TEST_F(GrupoweKolce, ARunEndedByADatabaseErrorKeepsWhatTheListsAcceptedAndTheNextRunSendsTheRest)
{
    // One order a day: 31 falls on 11 June and 35 on 15 June, so the order of sending can be
    // followed by date.
    for (int k = 31; k <= 35; ++k)
        Zamowienie(k, {{"STAN", Variant("W")}, {"W_AP_KOLCE", Variant("D")}, {"WYK_DATA", D(k - 20)}});
    auto m = Module();
    std::vector<std::string> uwagi;
    std::string blad;
    try {
        // After the third accepted order a statement fails.
        TdmGrupoweKolce g(*system_, *m);
        int n = 0;
        g.Wykonaj(
            Warunki(kWykonane), [&](const std::string& u) { uwagi.push_back(u); },
            [&] {
                // The counter moves after an order is finished, so the failing statement comes
                // once three orders are accepted. Its exception leaves the callback and runs
                // through Wykonaj.
                if (++n == 3)
                    Exec("UPDATE NIE_MA_TAKIEJ_TABELI SET X = 1");
            });
    } catch (const std::exception& e) {
        blad = e.what();
    }
    // The run must pass the error on to its caller and not only write it as a remark.
    ASSERT_NE(blad, "");
    // The remarks tell where the run stopped.
    ASSERT_EQ(uwagi.size(), 4u);
    // The first three remarks belong to the accepted orders; the fourth gives their number and
    // repeats the text of the error caught above.
    EXPECT_EQ(uwagi[3], "BŁĄD ----> Przerwano po 3 pozycjach (to, co przyjęły kolejki centralne, zostało zapisane): " +
                            blad);
    std::vector<std::string> stany;
    for (int k = 31; k <= 35; ++k)
        stany.push_back(Kolumna("W_AP_KOLCE", k));
    // What was accepted before the error stays marked "W", while the two orders not reached keep
    // "D".
    EXPECT_EQ(stany, (std::vector<std::string>{"W", "W", "W", "D", "D"}));
    // The AP_KOLCE rows must agree with the marks: one for each accepted order and none for the
    // others.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM AP_KOLCE WHERE ZLECENIE BETWEEN 31 AND 33").AsInteger(), 3);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM AP_KOLCE WHERE ZLECENIE BETWEEN 34 AND 35").AsInteger(), 0);
    // The broker session has to be closed on the error path too.
    EXPECT_EQ(fake_->OpenSessions(), 0u);

    // The broker still holds the requests of the first run, so the count is taken now and the
    // second run is measured by the difference.
    const std::size_t wyslane = Services().size();
    Przebieg p = Uruchom(*m, Warunki(kWykonane));
    EXPECT_EQ(p.licznik, 2);
    // Exactly two new service calls show that orders 31 to 33 are not sent twice.
    EXPECT_EQ(Services().size() - wyslane, 2u);
    EXPECT_EQ(Kolumna("W_AP_KOLCE", 34), "W");
    EXPECT_EQ(Kolumna("W_AP_KOLCE", 35), "W");
}

} // namespace
