// The group eWUŚ checks' schedule on a fake clock: posting a row and its
// first run, the due rule, the tick that never starts a run while one is
// going (fired from inside a run), the password warning while started, the
// log file of the remarks, the timed remark and the PESEL a patient is
// checked under.
#include "HarmonogramEwus.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace qel;

namespace {

const TDateTime kDzis = EncodeDate(2026, 12, 28);

TDateTime O(int dzien, int godzina, int minuta, int sekunda = 0)
{
    return kDzis + (dzien) + EncodeTime(godzina, minuta, sekunda, 0);
}

std::string Czytaj(const std::string& plik)
{
    std::ifstream f(plik, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

unsigned Tryb(const std::string& plik)
{
    struct stat st {};
    ::stat(plik.c_str(), &st);
    return st.st_mode & 07777;
}

// A schedule whose runs and remarks the test records.
struct Przebiegi {
    HarmonogramEwus h;
    std::vector<std::string> uwagi;
    std::vector<int> wykonane;
    Przebiegi()
    {
        h.Przebieg = [this](int d) { wykonane.push_back(d); };
        h.DodajUwage = [this](const std::string& u) { uwagi.push_back(u); };
        h.Uwagi = [this] {
            std::string t;
            for (const std::string& u : uwagi)
                t += u + "\n";
            return t;
        };
    }
};

TEST(HarmonogramEwus, ARowRunsTodayOrFromTomorrowByTheHourItWasEnteredAt)
{
    struct Przypadek {
        TDateTime wpisano;
        std::vector<std::pair<TDateTime, bool>> tykniecia;   // tick and whether the row ran then
    } przypadki[] = {
        // 07:00 entered at 08:00: not today, tomorrow at 07:00 or later, once.
        {O(0, 8, 0), {{O(0, 8, 0, 1), false}, {O(0, 23, 59), false}, {O(1, 6, 59, 59), false},
                      {O(1, 7, 0), true}, {O(1, 7, 0, 1), false}, {O(2, 7, 3), true}}},
        // 07:00 entered at 06:00: today at 07:00.
        {O(0, 6, 0), {{O(0, 6, 59, 59), false}, {O(0, 7, 0), true}, {O(0, 7, 1), false}, {O(1, 7, 0), true}}},
    };
    for (const Przypadek& p : przypadki) {
        Przebiegi r;
        r.h.Dodaj(4, EncodeTime(7, 0, 0, 0), p.wpisano);
        r.h.Start();
        std::vector<bool> widziane, oczekiwane;
        for (const auto& [kiedy, czy] : p.tykniecia) {
            widziane.push_back(r.h.Tick(kiedy) == 1);
            oczekiwane.push_back(czy);
        }
        EXPECT_EQ(widziane, oczekiwane);
        EXPECT_EQ(r.wykonane, std::vector<int>(2, 4));
    }
}

TEST(HarmonogramEwus, AnIncompleteRowIsNotPostedAndRowsKeepTheOrderOfTheirHours)
{
    HarmonogramEwus h;
    for (const auto& [dzialanie, godzina] :
         std::vector<std::pair<std::optional<int>, std::optional<TDateTime>>>{{std::nullopt, EncodeTime(7, 0, 0, 0)},
                                                                            {3, std::nullopt}}) {
        try {
            h.Dodaj(dzialanie, godzina, O(0, 8, 0));
            ADD_FAILURE() << "posted";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Brak kompletu danych");
        }
    }
    EXPECT_TRUE(h.Wiersze().empty());
    h.Dodaj(6, EncodeTime(9, 30, 0, 0), O(0, 8, 0));
    h.Dodaj(0, EncodeTime(6, 15, 0, 0), O(0, 8, 0));
    h.Dodaj(1, EncodeTime(9, 30, 0, 0), O(0, 8, 0));
    std::vector<std::string> w;
    for (const WierszHarmonogramu& r : h.Wiersze())
        w.push_back(std::to_string(r.Dzialanie) + "|" + std::to_string(r.OstatnioWykonano == 0));
    EXPECT_EQ(w, (std::vector<std::string>{"0|0", "6|1", "1|1"}));
}

// The timer fired from inside a scheduled run, and while a run by hand goes
// or the schedule is stopped, starts nothing; a failed run leaves its
// message among the remarks and the next row still runs.
TEST(HarmonogramEwus, TheTimerNeverStartsARunWhileOneIsGoing)
{
    Przebiegi r;
    r.h.Dodaj(0, EncodeTime(7, 0, 0, 0), O(0, 6, 0));
    r.h.Dodaj(1, EncodeTime(7, 5, 0, 0), O(0, 6, 0));
    EXPECT_EQ(r.h.Tick(O(0, 7, 10)), 0);   // stopped
    r.h.Start();
    EXPECT_TRUE(r.h.BlokadaKomWygasnieciaHasla());
    r.h.FWorking = true;
    EXPECT_EQ(r.h.Tick(O(0, 7, 10)), 0);
    r.h.FWorking = false;
    EXPECT_EQ(r.h.Tick(O(0, 7, 10), true), 0);   // the form is being destroyed
    std::vector<std::string> wewnatrz;
    r.h.Przebieg = [&](int d) {
        r.wykonane.push_back(d);
        wewnatrz.push_back(std::to_string(r.h.Tick(O(0, 7, 10, 1))) + (r.h.PrzebiegHarmonogramu() ? " w" : " -"));
        if (d == 0)
            throw Error("Brak danych");
    };
    EXPECT_EQ(r.h.Tick(O(0, 7, 10)), 2);
    EXPECT_EQ(r.wykonane, (std::vector<int>{0, 1}));
    EXPECT_EQ(wewnatrz, (std::vector<std::string>{"0 w", "0 w"}));
    EXPECT_EQ(r.uwagi, (std::vector<std::string>{"28-12-2026 07:10 > Brak danych"}));
    EXPECT_FALSE(r.h.PrzebiegHarmonogramu());
    r.h.Stop();
    EXPECT_FALSE(r.h.BlokadaKomWygasnieciaHasla());
    EXPECT_EQ(r.h.Tick(O(1, 7, 10)), 0);
}

TEST(HarmonogramEwus, TheRemarksGoToANewPrivateLogOrAfterTheDashedLineOfAnExistingOne)
{
    const std::string katalog = qel::test::PrivateTempDir() + "/logi";
    std::filesystem::create_directories(katalog);
    const std::string nowy = katalog + "/ewus.log";
    Przebiegi r;
    r.h.Log = nowy;
    r.h.Dodaj(0, EncodeTime(7, 0, 0, 0), O(0, 6, 0));
    r.h.Przebieg = [&](int) { r.uwagi.push_back("- Nowak Jan --> brak Pesel (Poradnia)"); };
    r.h.Start();
    ASSERT_EQ(r.h.Tick(O(0, 7, 0)), 1);
    EXPECT_EQ(Czytaj(nowy), "- Nowak Jan --> brak Pesel (Poradnia)\n");
    EXPECT_EQ(Tryb(nowy), 0600u);

    const std::string stary = katalog + "/stary.log";
    std::ofstream(stary) << "dawne uwagi";
    ::chmod(stary.c_str(), 0640);
    UwagiDoLogu(stary, "nowe uwagi");
    EXPECT_EQ(Czytaj(stary), "dawne uwagi\n" + std::string(62, '-') + "\nnowe uwagi\n");
    EXPECT_EQ(Tryb(stary), 0640u);

    // A folder, a link and a file the user may not write are refused; the
    // target of the link stays as it was.
    const std::string link = katalog + "/link.log";
    std::filesystem::create_symlink(stary, link);
    const std::string tylkoOdczyt = katalog + "/zamkniety.log";
    std::ofstream(tylkoOdczyt) << "x";
    ::chmod(tylkoOdczyt.c_str(), 0400);
    std::vector<std::string> bledy;
    for (const std::string& p : {katalog, link, tylkoOdczyt}) {
        try {
            UwagiDoLogu(p, "uwagi");
            bledy.push_back("zapisano " + p);
        } catch (const Error& e) {
            bledy.push_back(e.what());
        }
    }
    const bool root = ::geteuid() == 0;
    EXPECT_EQ(bledy, (std::vector<std::string>{
                         "Nie można zapisać pliku " + katalog + " : " + std::strerror(EISDIR),
                         "Nie można zapisać pliku " + link + " : " + std::strerror(ELOOP),
                         root ? "zapisano " + tylkoOdczyt
                              : "Nie można zapisać pliku " + tylkoOdczyt + " : " + std::strerror(EACCES)}));
    EXPECT_EQ(Czytaj(stary), "dawne uwagi\n" + std::string(62, '-') + "\nnowe uwagi\n");

    // In a scheduled run the refusal joins the remarks, which stay.
    Przebiegi z;
    z.h.Log = katalog;
    z.h.Dodaj(0, EncodeTime(7, 0, 0, 0), O(0, 6, 0));
    z.h.Przebieg = [&](int) { z.uwagi.push_back("uwaga"); };
    z.h.Start();
    ASSERT_EQ(z.h.Tick(O(0, 7, 0)), 1);
    EXPECT_EQ(z.uwagi, (std::vector<std::string>{"uwaga", "28-12-2026 07:00 > Nie można zapisać pliku " + katalog +
                                                              " : " + std::strerror(EISDIR)}));
}

TEST(HarmonogramEwus, APatientIsCheckedUnderTheirOwnPeselOrANewbornUnderTheInsurers)
{
    struct {
        const char* pesel;
        std::int64_t ubezpieczyciel;
        int dni;
        const char* wynik;
    } przypadki[] = {
        {"80010112340", 0, 9000, "80010112340"}, {"", 55, 100, "44051401458"}, {"", 55, 180, "44051401458"},
        {"", 55, 181, ""},                        {"", 0, 100, ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(PeselDoWeryfikacji(p.pesel, p.ubezpieczyciel, kDzis - p.dni, kDzis, "44051401458"), p.wynik)
            << p.pesel << " " << p.dni;
    EXPECT_EQ(UwagaCzasowa(O(0, 9, 5, 40), "Pobieranie danych"), "28-12-2026 09:05 > Pobieranie danych");
}

} // namespace
