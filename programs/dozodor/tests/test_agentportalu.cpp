// When the office program runs the portal agent: only with a switch of
// system.ini in an installation registered in the portal, on the timer while
// connected, never two runs at once, the next 3000 ms after the last ended.
#include "AgentPortalu.h"

#include "QelParamList.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace std::chrono_literals;

TEST(AgentPortalu, TheSwitchesOfTheWorkstationAndThePortalFlag)
{
    struct Case {
        const char* dzialania;   // nullptr: not set
        const char* rezerwacje;
        bool wPortalu;
        bool oczekiwaneDzialania;
        bool oczekiwaneRezerwacje;
    };
    const Case cases[] = {
        {nullptr, nullptr, true, false, false}, {"T", nullptr, true, true, false}, {nullptr, "True", true, false, true},
        {"T", "T", true, true, true},           {"T", "T", false, false, false},   {"N", "False", true, false, false},
    };
    for (const Case& c : cases) {
        TQelParamList ini;
        if (c.dzialania)
            ini.WriteAsString("PROGRAM", "OBSLUGATELEMEDYCYNY", c.dzialania);
        if (c.rezerwacje)
            ini.WriteAsString("PROGRAM", "UZGADNIANIEREZERWACJI", c.rezerwacje);
        const PrzelacznikiAgenta p = PrzelacznikiAgentaPortalu(ini, c.wPortalu);
        EXPECT_EQ(p.Dzialania, c.oczekiwaneDzialania);
        EXPECT_EQ(p.Rezerwacje, c.oczekiwaneRezerwacje);
        EXPECT_EQ(p.Wlaczony(), c.oczekiwaneDzialania || c.oczekiwaneRezerwacje);
    }
}

TEST(AgentPortalu, RunsStartOnTheTimerAPauseAfterTheEndOfTheLast)
{
    std::chrono::steady_clock::time_point teraz{};
    bool polaczony = true;
    std::vector<long long> poczatki;   // ms of each run's start
    HarmonogramAgenta* h = nullptr;
    HarmonogramAgenta harmonogram(
        [&] {
            poczatki.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(teraz.time_since_epoch()).count());
            h->Tik();          // a tick during a run starts nothing
            teraz += 2000ms;   // the run lasts 2 s
            if (poczatki.size() == 2)
                throw std::runtime_error("przerwany");
        },
        [&] { return polaczony; }, [&] { return teraz; });
    h = &harmonogram;
    // Ticks every 500 ms for 12 s; the connection lost from 9 s to 11 s.
    for (int i = 0; i < 24; ++i) {
        polaczony = teraz < std::chrono::steady_clock::time_point{9000ms} ||
                    teraz >= std::chrono::steady_clock::time_point{11000ms};
        harmonogram.Tik();
        EXPECT_FALSE(harmonogram.TrwaPrzebieg());
        teraz += 500ms;
    }
    // Made at 0: the first run after 3000 ms (at 3500), ended at 5500; the
    // second at 9000 would be due but the program is not connected until 11000.
    EXPECT_EQ(poczatki, (std::vector<long long>{3500, 11000}));
}
