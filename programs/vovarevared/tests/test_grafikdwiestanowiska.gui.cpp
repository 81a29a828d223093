// Two desks, each a program process of its own on one database, book the
// last place of one slot on the schedule board at once, fifty rounds: the
// test is the first desk; the second is this test program started again
// (filter DrugaRejestracja.*), which books on its board when told and
// prints what it saw. Exactly one booking takes the place; the other desk
// is asked after its attempt rolled back ("Tak": the end of the queue,
// "Nie": nothing written); the duty's occupancy equals its orders and
// neither board shows the place free afterwards.
#include "dZlecenia.h"
#include "dlgZleceniePrzyjecia.h"
#include "support/BoardWindowTest.h"
#include "support/ChildProgram.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QListWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace qel;
using qel::test::Board;
using qel::test::OdpowiedzNaZajety;
using qel::test::Ts;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

constexpr const char* kBaza = "QEL_DRUGA_REJESTRACJA_BAZA";
constexpr const char* kZajety = "Zaznaczony termin został w międzyczasie zajęty";

// What one desk saw of a round.
struct Runda {
    bool zapytany = false;   // asked about the place taken meanwhile
    int naTablicy = -1;      // the bookings the board shows on the duty afterwards
    bool zajeta = false;     // the hour showed taken when the dialog opened (nothing booked)
};

class DwieRejestracje : public Board {
protected:
    // The nurse's duty of one place (13:00-14:00) in place of hers.
    void JednoMiejsce()
    {
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (613, 'Zieliński', 'Adam', '80010254321')");
        Exec("DELETE FROM DYZUR WHERE KLUCZ = 2");
        Duty(5, 702, 20, dzien + 13 / 24.0, dzien + 14 / 24.0, "POR", 60);
        Duty(6, 702, 20, dzien + 15 / 24.0, dzien + 17 / 24.0);
        // Both patients registered today already: the desks race for the
        // place, not for the number of a new stay in the book (that guard
        // refuses the second of two new stays with its own message).
        for (int p : {612, 613})
            Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, ZGL_NUMER) VALUES (?, ?, 'A', 12, "
                 "CURRENT_TIMESTAMP, ?)",
                 {Variant(p + 1000), Variant(p), Variant(p - 600)});
    }
    // Both desks logged in over the duty of one place: this one with Ewa
    // Zielińska (612); the second, started now, with Adam Zieliński (613).
    void DwieZalogowane()
    {
        JednoMiejsce();
        db->Db();   // the file is made; the second desk opens it too
        druga_ = std::make_unique<test::ChildProgram>(
            "/proc/self/exe", std::vector<std::string>{"--gtest_filter=DrugaRejestracja.*"},
            std::map<std::string, std::string>{{kBaza, db->Path()}, {"FIREBIRD", ""}});
        Login();
        Patient();
        ASSERT_EQ(obj->Pacjent(), 612);
        ASSERT_EQ(Powiedziala(*druga_, "zalogowana: "), "613");
    }
    void TearDown() override
    {
        druga_.reset();
        Board::TearDown();
    }
    std::unique_ptr<test::ChildProgram> druga_;
    // One round of a withdrawal race: booking 900 fills the place again, the
    // second desk is told `polecenie` and waits in its booking dialog, and
    // this desk withdraws 900, telling the other to go from inside its
    // reason dialog `czekaj` before its OK; what the second desk saw.
    Runda WycofanieWTrakcie(const char* polecenie, std::chrono::milliseconds czekaj)
    {
        Exec("DELETE FROM ZLECENIA");
        Order(900, "D", dzien + 13 / 24.0, 5, 702);
        druga_->Send(polecenie);
        Wycofaj(900, [&] {
            Powiedziala(*druga_, "gotowa");
            druga_->Send("teraz");
            std::this_thread::sleep_for(czekaj);
        });
        Runda b;
        std::istringstream(Powiedziala(*druga_, "wynik: ")) >> b.zapytany >> b.naTablicy >> b.zajeta;
        return b;
    }
    // The rest of the second desk's next line that starts with prefix.
    static std::string Powiedziala(test::ChildProgram& druga, const std::string& prefix)
    {
        while (auto line = druga.ReadLine(std::chrono::seconds(60)))
            if (line->rfind(prefix, 0) == 0)
                return line->substr(prefix.size());
            else
                std::cerr << "second desk: " << *line << std::endl;
        ADD_FAILURE() << "the second desk did not say " << prefix;
        return {};
    }
    // The nurse's later duty with the desks' two bookings to be moved.
    void DoPrzeniesienia()
    {
        Exec("DELETE FROM ZLECENIA");
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, RODZAJ, STAN, DATA, NA_KIEDY, DYZUR, ZAKLAD, WYK_ZAKLAD, "
             "DO_KOGO) VALUES (901, 612, 'B', 'J', 'D', CURRENT_DATE, ?, 6, 12, 20, 702)",
             {Variant(Ts(dzien + 15 / 24.0))});
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, RODZAJ, STAN, DATA, NA_KIEDY, DYZUR, ZAKLAD, WYK_ZAKLAD, "
             "DO_KOGO) VALUES (902, 613, 'B', 'J', 'D', CURRENT_DATE, ?, 6, 12, 20, 702)",
             {Variant(Ts(dzien + 15.25 / 24.0))});
    }
    // The board's booking dialog with the one hour of duty 5 marked: a new
    // booking on the duty clicked, or the move of order `zlecenie` of the
    // desk's patient; `przed` runs just before the booking is saved.
    // An hour shown taken is left alone: with `zajeta` "dialog" the dialog is
    // closed, with "kolejka" the booking goes to the end of the queue.
    Runda Rezerwuj(bool tak, const std::function<void()>& przed, std::int64_t zlecenie = 0,
                   const std::string& zajeta = "")
    {
        board->LoadData();
        Runda r;
        const char* akcja = "actOpisDyzuru";
        if (zlecenie > 0) {
            TQelClientDataSet& z = obj->dmZlecenia().Zlecenia;
            obj->dmZlecenia().ZleceniaOtworz(*obj, false);
            if (!z.Locate("KLUCZ", {Variant(zlecenie)}) || !d.ClickCell("Na kiedy", z.RecNo() - 1)) {
                ADD_FAILURE() << "the order is not shown";
                return r;
            }
            board->OdswiezStany();
            akcja = "actPrzeniesZlecenie";
        } else {
            ClickDay(2, 13 * 60 + 20);
            if (!board->Ramka()->WybranyDyzur() || board->Ramka()->WybranyDyzur()->klucz != 5) {
                ADD_FAILURE() << "the duty is not chosen";
                return r;
            }
        }
        auto odpowiedzi = std::make_shared<OdpowiedzNaZajety>(tak);
        auto poprzednia = SetUserInteraction(odpowiedzi);
        qeltest::WhenModal([&](QWidget* w) {
            TdlgZleceniePrzyjecia* dlg = test::PierwszaGodzinaDyzuru(w, 5);
            if (!dlg)
                return;
            przed();
            if (!zajeta.empty() && !(dlg->Kontrolka<QListWidget>("clbGodziny")->item(0)->flags() & Qt::ItemIsEnabled)) {
                r.zajeta = true;
                if (zajeta == "dialog") {
                    dlg->close();
                    return;
                }
                auto* naKoncu = dlg->Kontrolka<QCheckBox>("chNaKoncu");
                if (!naKoncu->isEnabled())
                    ADD_FAILURE() << "the end of the queue is not offered";
                naKoncu->click();
            }
            try {
                dlg->Akcja("actRezerwacja")->Execute();
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            for (int i = 0; i < 5 && dlg->result() != QDialog::Accepted; ++i)
                QCoreApplication::processEvents();
            if (dlg->result() != QDialog::Accepted)
                dlg->close();
        });
        if (!board->Akcja(akcja)->isEnabled())
            ADD_FAILURE() << akcja << " disabled";
        board->Akcja(akcja)->Execute();
        SetUserInteraction(poprzednia);
        for (const std::string& q : odpowiedzi->questions)
            r.zapytany = r.zapytany || q.rfind(kZajety, 0) == 0;
        for (const std::string& e : odpowiedzi->errors)
            ADD_FAILURE() << e;
        r.naTablicy = NaTablicy();
        return r;
    }
    // The bookings the board shows on duty 5.
    int NaTablicy()
    {
        for (TDutyData* x : Wdd()->Data().AllDutyDataList())
            if (auto* dd = dynamic_cast<TDyzurLekPiel*>(x); dd && dd->klucz == 5)
                return dd->IloscPacjentow;
        return -1;
    }
    // The desk's booking `klucz` withdrawn from the board with the reason the
    // dialog offers; `przed` runs just before its OK.
    void Wycofaj(std::int64_t klucz, const std::function<void()>& przed)
    {
        board->LoadData();
        TQelClientDataSet& z = obj->dmZlecenia().Zlecenia;
        obj->dmZlecenia().ZleceniaOtworz(*obj, false);
        if (!z.Locate("KLUCZ", {Variant(klucz)}) || !d.ClickCell("Na kiedy", z.RecNo() - 1)) {
            ADD_FAILURE() << "the order is not shown";
            return;
        }
        board->OdswiezStany();
        auto odpowiedzi = std::make_shared<ScriptedInteraction>();
        auto poprzednia = SetUserInteraction(odpowiedzi);
        qeltest::WhenModal([&](QWidget* w) {
            przed();
            EXPECT_TRUE(qeltest::DriverOkien(w).Click("OK"));
        });
        if (!board->Akcja("actWycofajZlecenie")->isEnabled())
            ADD_FAILURE() << "actWycofajZlecenie disabled";
        board->Akcja("actWycofajZlecenie")->Execute();
        SetUserInteraction(poprzednia);
        EXPECT_EQ(odpowiedzi->questions, std::vector<std::string>{});
        EXPECT_EQ(odpowiedzi->errors, std::vector<std::string>{});
    }
};

TEST_F(DwieRejestracje, OneBookingTakesTheLastPlaceAndTheOtherDeskIsAsked)
{
    ASSERT_NO_FATAL_FAILURE(DwieZalogowane());
    test::ChildProgram& druga = *druga_;
    auto wiersz = [&](const std::string& prefix) { return Powiedziala(druga, prefix); };
    int wygraneA = 0, wygraneB = 0;
    for (int runda = 0; runda < 50; ++runda) {
        const bool tak = runda % 2 == 1;
        SCOPED_TRACE(std::to_string(runda) + (tak ? " Tak" : " Nie"));
        Exec("DELETE FROM ZLECENIA");
        druga.Send(tak ? "runda tak" : "runda nie");
        const Runda a = Rezerwuj(tak, [&] {
            wiersz("gotowa");
            druga.Send("teraz");
        });
        Runda b;
        std::istringstream(wiersz("wynik: ")) >> b.zapytany >> b.naTablicy;
        // Exactly one desk was asked, after its attempt rolled back.
        EXPECT_NE(a.zapytany, b.zapytany);
        wygraneA += !a.zapytany;
        wygraneB += !b.zapytany;
        const std::int64_t naMiejscu =
            Value("SELECT COUNT(*) FROM ZLECENIA WHERE DYZUR = 5 AND NA_KIEDY = ?", {Variant(Ts(dzien + 13 / 24.0))})
                .AsInteger();
        const std::int64_t zlecenia = Value("SELECT COUNT(*) FROM ZLECENIA WHERE DYZUR = 5").AsInteger();
        const std::int64_t zajete = Value("SELECT ZAJETE FROM DYZUR WHERE KLUCZ = 5").AsInteger();
        EXPECT_EQ(naMiejscu, 1);
        EXPECT_EQ(zlecenia, tak ? 2 : 1);
        EXPECT_EQ(zajete, zlecenia);
        // The winner's patient holds the place; the loser's is queued or not written.
        const std::int64_t wygrany = a.zapytany ? 613 : 612;
        EXPECT_EQ(Value("SELECT PACJENT FROM ZLECENIA WHERE DYZUR = 5 AND NA_KIEDY = ?",
                        {Variant(Ts(dzien + 13 / 24.0))})
                      .AsInteger(),
                  wygrany);
        // Neither board shows the place free; the desk asked, which wrote
        // last, shows every order (the winner may have read its week again
        // before the loser's order at the end of the queue was written).
        EXPECT_GE(a.naTablicy, 1);
        EXPECT_GE(b.naTablicy, 1);
        EXPECT_EQ(a.zapytany ? a.naTablicy : b.naTablicy, zlecenia);
        if (::testing::Test::HasFailure())
            break;
    }
    druga.Send("koniec");
    EXPECT_EQ(druga.End(std::chrono::seconds(60)), 0) << "the second desk's own checks failed";
    EXPECT_EQ(wygraneA + wygraneB, 50);
    std::cout << "desk A won " << wygraneA << ", desk B won " << wygraneB << std::endl;
}

// Two desks move two different bookings onto the same last place at once.
TEST_F(DwieRejestracje, OneMoveTakesTheLastPlaceAndTheOtherDeskIsAsked)
{
    ASSERT_NO_FATAL_FAILURE(DwieZalogowane());
    test::ChildProgram& druga = *druga_;
    auto wiersz = [&](const std::string& prefix) { return Powiedziala(druga, prefix); };
    const Variant miejsce(Ts(dzien + 13 / 24.0));
    int wygraneA = 0;
    for (int runda = 0; runda < 50; ++runda) {
        const bool tak = runda % 2 == 1;
        SCOPED_TRACE(std::to_string(runda) + (tak ? " Tak" : " Nie"));
        DoPrzeniesienia();
        druga.Send(tak ? "przenies tak" : "przenies nie");
        const Runda a = Rezerwuj(
            tak,
            [&] {
                wiersz("gotowa");
                druga.Send("teraz");
            },
            901);
        Runda b;
        std::istringstream(wiersz("wynik: ")) >> b.zapytany >> b.naTablicy;
        EXPECT_NE(a.zapytany, b.zapytany);
        wygraneA += !a.zapytany;
        // One booked order on the place, the winner's; every duty's
        // occupancy equals its booked orders.
        EXPECT_EQ(Value("SELECT LIST(PACJENT) FROM ZLECENIA WHERE DYZUR = 5 AND NA_KIEDY = ? AND STAN = 'D'",
                        {miejsce})
                      .AsString(),
                  a.zapytany ? "613" : "612");
        for (int dyzur : {5, 6})
            EXPECT_EQ(Value("SELECT ZAJETE FROM DYZUR WHERE KLUCZ = ?", {Variant(dyzur)}).AsInteger(),
                      Value("SELECT COUNT(*) FROM ZLECENIA WHERE DYZUR = ? AND POZAGRAFIKIEM IS NULL AND STAN IN "
                            "('D', 'O', 'W')",
                            {Variant(dyzur)})
                          .AsInteger())
                << dyzur;
        EXPECT_GE(a.naTablicy, 1);
        EXPECT_GE(b.naTablicy, 1);
        if (::testing::Test::HasFailure())
            break;
    }
    druga.Send("koniec");
    EXPECT_EQ(druga.End(std::chrono::seconds(60)), 0) << "the second desk's own checks failed";
    std::cout << "desk A moved first " << wygraneA << " of 50" << std::endl;
}

// One desk withdraws the booking that fills the last place while the other
// opens the booking dialog on it: the other books the place when it read it
// free, else sees it taken and writes nothing; the withdrawn booking stays
// withdrawn, the place never holds two and the occupancy equals the orders.
TEST_F(DwieRejestracje, AWithdrawalFreesThePlaceTheOtherDeskBooksAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(DwieZalogowane());
    test::ChildProgram& druga = *druga_;
    const Variant miejsce(Ts(dzien + 13 / 24.0));
    int zarezerwowane = 0;
    for (int runda = 0; runda < 50; ++runda) {
        SCOPED_TRACE(runda);
        // The withdrawal saved at once, or a little after the other desk
        // began reading the duty.
        const Runda b = WycofanieWTrakcie("wolne", std::chrono::milliseconds(runda % 2 ? 0 : 10 * (runda % 10)));
        // Only a free place is booked, and never after being asked.
        EXPECT_FALSE(b.zapytany);
        zarezerwowane += !b.zajeta;
        EXPECT_EQ(Value("SELECT LIST(PACJENT || ' ' || STAN || ' ' || DYZUR, ', ') FROM (SELECT * FROM ZLECENIA "
                        "ORDER BY PACJENT)")
                      .AsString(),
                  b.zajeta ? "612 R 5" : "612 R 5, 613 D 5");
        EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE DYZUR = 5 AND NA_KIEDY = ? AND STAN = 'D'", {miejsce})
                      .AsInteger(),
                  b.zajeta ? 0 : 1);
        EXPECT_EQ(Value("SELECT ZAJETE FROM DYZUR WHERE KLUCZ = 5").AsInteger(), b.zajeta ? 0 : 1);
        // The booking desk's board shows what it wrote (one that saw the
        // place taken may have read the week before the withdrawal); neither
        // shows more than the place holds.
        if (!b.zajeta) {
            EXPECT_EQ(b.naTablicy, 1);
        }
        EXPECT_LE(b.naTablicy, 1);
        EXPECT_LE(NaTablicy(), 1);
        if (::testing::Test::HasFailure())
            break;
    }
    druga.Send("koniec");
    EXPECT_EQ(druga.End(std::chrono::seconds(60)), 0) << "the second desk's own checks failed";
    std::cout << "the second desk booked the freed place " << zarezerwowane << " of 50" << std::endl;
    EXPECT_GT(zarezerwowane, 0);
}

// The other desk's dialog was opened while the place was taken: it books at
// the end of the queue the moment the withdrawal is saved. Both writes
// count on the duty at once; the one that collides with the other is made
// again, so every round ends with the withdrawal and the booking both
// written and the occupancy equal to the orders.
TEST_F(DwieRejestracje, AWithdrawalAndABookingAtTheEndOfTheQueueAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(DwieZalogowane());
    test::ChildProgram& druga = *druga_;
    for (int runda = 0; runda < 50; ++runda) {
        SCOPED_TRACE(runda);
        const Runda b = WycofanieWTrakcie("kolejka", std::chrono::milliseconds(0));
        EXPECT_FALSE(b.zapytany);
        EXPECT_TRUE(b.zajeta);
        // The withdrawn booking keeps its hour; the new one stands at the
        // end of the duty (its end hour).
        EXPECT_EQ(Value("SELECT LIST(PACJENT || ' ' || STAN || ' ' || DYZUR || IIF(NA_KIEDY = ?, ' 13:00', "
                        "IIF(NA_KIEDY = ?, ' 14:00', ' ?')), ', ') FROM (SELECT * FROM ZLECENIA ORDER BY PACJENT)",
                        {Variant(Ts(dzien + 13 / 24.0)), Variant(Ts(dzien + 14 / 24.0))})
                      .AsString(),
                  "612 R 5 13:00, 613 D 5 14:00");
        EXPECT_EQ(Value("SELECT ZAJETE FROM DYZUR WHERE KLUCZ = 5").AsInteger(), 1);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE DYZUR = 5 AND POZAGRAFIKIEM IS NULL AND STAN IN "
                        "('D', 'O', 'W')")
                      .AsInteger(),
                  1);
        // The booking desk's board read the week after its own commit (the
        // withdrawal may have come after it); this one, read again, shows
        // the one booking.
        EXPECT_GE(b.naTablicy, 1);
        EXPECT_LE(b.naTablicy, 2);
        board->LoadData();
        EXPECT_EQ(NaTablicy(), 1);
        if (::testing::Test::HasFailure())
            break;
    }
    druga.Send("koniec");
    EXPECT_EQ(druga.End(std::chrono::seconds(60)), 0) << "the second desk's own checks failed";
}

// The second desk: runs only when the first one starts it.
class DrugaRejestracja : public DwieRejestracje {
protected:
    void SetUp() override
    {
        const char* baza = std::getenv(kBaza);
        if (!baza)
            GTEST_SKIP() << "run by the first desk as the second program";
        databasePath = baza;
        dzien = DayOfWeek(Today()) == 1 ? Today() : Today() + 1;
        poniedzialek = PoniedzialekTygodnia(Today());
    }
};

TEST_F(DrugaRejestracja, BooksWhenTold)
{
    Login();
    Patient("80010254321");
    std::cout << "zalogowana: " << obj->Pacjent() << std::endl;
    std::string polecenie;
    while (std::getline(std::cin, polecenie) && polecenie != "koniec") {
        const bool tak = polecenie.size() > 4 && polecenie.substr(polecenie.size() - 3) == "tak";
        const bool przenies = polecenie.rfind("przenies", 0) == 0;
        if (polecenie == "kolejka") {
            // The dialog open on the place still taken; the end of the queue
            // saved the moment the first desk withdraws.
            const Runda r = Rezerwuj(
                false,
                [] {
                    std::cout << "gotowa" << std::endl;
                    std::string teraz;
                    std::getline(std::cin, teraz);
                },
                0, "kolejka");
            std::cout << "wynik: " << r.zapytany << " " << r.naTablicy << " " << r.zajeta << std::endl;
            continue;
        }
        if (polecenie == "wolne") {
            std::cout << "gotowa" << std::endl;
            std::string teraz;
            std::getline(std::cin, teraz);
            const Runda r = Rezerwuj(false, [] {}, 0, "dialog");
            std::cout << "wynik: " << r.zapytany << " " << r.naTablicy << " " << r.zajeta << std::endl;
            continue;
        }
        const Runda r = Rezerwuj(
            tak,
            [] {
                std::cout << "gotowa" << std::endl;
                std::string teraz;
                std::getline(std::cin, teraz);
            },
            przenies ? 902 : 0);
        std::cout << "wynik: " << r.zapytany << " " << r.naTablicy << std::endl;
    }
}

} // namespace
