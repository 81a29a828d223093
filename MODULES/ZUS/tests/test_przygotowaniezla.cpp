// The rules of the e-ZLA preparation worked out from plain values: the case
// and the parts of a payer's documents, the requests that carry identifiers
// and package numbers, the row status precedence and the login method.
#include "QelDateTime.h"
#include "StanyZwolnien.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// The issue time is late in the morning on purpose for the rules: results that depended on the
// hour would differ from the whole days expected below.
const TDateTime kWystawiono = EncodeDate(2026, 12, 10) + EncodeTime(11, 30, 0, 0);
TDateTime Dzien(int d) { return EncodeDate(2026, 12, d); }

TEST(PrzygotowanieZLA, TheCaseAndThePartsFollowOneRule)
{
    struct Wiersz {
        const char* opis;
        int przypadek;
        TDateTime od, doDnia;
        // The expected result is the case number followed by the parts, each with its first and
        // last day.
        PodzialZwolnienia wynik;
    };
    // Issued on the 10th, a leave is back-dated if it starts on the 6th or earlier. For the cases
    // 0, 12 and 13 below it is then split if it also reaches the 10th: one part ends on the 6th,
    // the next starts on the 7th. Case 0 becomes 4 when split and 1 otherwise; a given case number
    // is kept.
    const Wiersz tabela[] = {
        {"three days back: not back-dated", 0, Dzien(7), Dzien(20), {1, {{Dzien(7), Dzien(20)}}}},
        {"four days back reaching the issue day: split at issue - 4 / issue - 3", 0, Dzien(6), Dzien(10),
         {4, {{Dzien(6), Dzien(6)}, {Dzien(7), Dzien(10)}}}},
        {"back-dated, ending on the issue day", 0, Dzien(1), Dzien(15),
         {4, {{Dzien(1), Dzien(6)}, {Dzien(7), Dzien(15)}}}},
        {"back-dated, ending before the issue day: one document", 0, Dzien(1), Dzien(9), {1, {{Dzien(1), Dzien(9)}}}},
        {"case 11 given, not back-dated", 11, Dzien(9), Dzien(20), {11, {{Dzien(9), Dzien(20)}}}},
        {"case 12 given, back-dated", 12, Dzien(2), Dzien(20), {12, {{Dzien(2), Dzien(6)}, {Dzien(7), Dzien(20)}}}},
        {"case 13 given, back-dated", 13, Dzien(3), Dzien(12), {13, {{Dzien(3), Dzien(6)}, {Dzien(7), Dzien(12)}}}},
        {"case 5 ending before the issue day: one document", 5, Dzien(1), Dzien(8), {5, {{Dzien(1), Dzien(8)}}}},
        {"case 3 never splits", 3, Dzien(1), Dzien(20), {3, {{Dzien(1), Dzien(20)}}}},
    };
    for (const Wiersz& w : tabela) {
        SCOPED_TRACE(w.opis);
        EXPECT_EQ(PodzialDokumentowZwolnienia(w.przypadek, w.od, w.doDnia, kWystawiono), w.wynik);
    }
}

TEST(PrzygotowanieZLA, BackDatingStartsAtTheFourthDayBeforeTheIssueDay)
{
    // Whole dates count, not elapsed hours. The 6th at 23:00 is only three days and 12.5 hours
    // before the issue time, yet it is back-dated; the 7th at 08:00 is not.
    EXPECT_FALSE(ZwolnienieWsteczne(Dzien(7) + EncodeTime(8, 0, 0, 0), kWystawiono));
    EXPECT_TRUE(ZwolnienieWsteczne(Dzien(6) + EncodeTime(23, 0, 0, 0), kWystawiono));
    EXPECT_FALSE(ZwolnienieWsteczne(Dzien(10), kWystawiono));
}

TEST(PrzygotowanieZLA, RequestsCarryAtMostTheirLimit)
{
    struct Wiersz {
        int ilosc, naRaz;
        std::vector<int> porcje;
    };
    // Full portions come first and the remainder last: 20 with a limit of 7 gives 7, 7 and 6. An
    // exact 7 adds no empty portion, and 0 gives no request at all.
    const Wiersz tabela[] = {
        {4, kIdentyfikatorowNaRaz, {4}},            // two payers, one document each
        {20, kIdentyfikatorowNaRaz, {7, 7, 6}},     // ten documents
        {7, kIdentyfikatorowNaRaz, {7}},
        {6, kPaczekNumerowNaRaz, {5, 1}},           // six packages of numbers
        {0, kPaczekNumerowNaRaz, {}},
    };
    for (const Wiersz& w : tabela)
        EXPECT_EQ(PorcjeZadan(w.ilosc, w.naRaz), w.porcje) << w.ilosc << "/" << w.naRaz;
}

TEST(PrzygotowanieZLA, ARowStatusChangesByPrecedence)
{
    struct Wiersz {
        const char* obecny;
        const char* nowy;
        const char* wynik;   // "": the row keeps its status
    };
    // "O" replaces "D", "P" and an empty status but never "B", while "P" can still replace "O". An
    // equal or unknown new status, such as "X", returns an empty text, which callers must not
    // store as a status.
    const Wiersz tabela[] = {
        {"D", "D", ""},  {"D", "P", "P"}, {"P", "B", "B"}, {"B", "D", "D"}, {"D", "O", "O"},
        {"P", "O", "O"}, {"", "O", "O"},  {"B", "O", ""},  {"O", "O", ""},  {"D", "X", ""},
        {"O", "P", "P"},
    };
    for (const Wiersz& w : tabela)
        EXPECT_EQ(StatusPoZmianie(w.obecny, w.nowy), w.wynik) << w.obecny << " <- " << w.nowy;
}

TEST(PrzygotowanieZLA, OnlyTheTrustedProfileLogsInWithEPuap)
{
    // The first two kinds share one login method, so the argument cannot simply be passed through
    // as the result.
    EXPECT_EQ(MetodaLogowaniaZUS(0), 0);   // qualified: "certyfikat"
    EXPECT_EQ(MetodaLogowaniaZUS(1), 0);   // with a time stamp: "certyfikat"
    EXPECT_EQ(MetodaLogowaniaZUS(2), 1);   // the trusted profile: "ePuap"
}

} // namespace
