// The download's rules that need no database: drug names cleaned of escaped
// markup and signs, prices with either decimal mark, the counting of a
// received record against the stored row with the report lines, and the
// date range of full and changes runs.
#include "QelDateTime.h"
#include "dPharmindex_v7_4.h"

#include <gtest/gtest.h>

using namespace qel;

TEST(PharmindexDownload, DrugNamesLoseEscapedTagsAndSigns)
{
    // An escaped tag is removed from "&lt;" to its "&gt;", and text between two tags stays, as TM
    // does. An opening with no end loses only the "&lt;" itself. Entities are not decoded twice:
    // "&amp;reg;" is left as it is, and so is "&reg" without its semicolon.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Apap&lt;b&gt; Forte&reg;", "Apap Forte"},
        {"Lek &lt;sup&gt;TM&lt;/sup&gt;", "Lek TM"},
        {"Znak&trade; i&copy; prawa", "Znak i prawa"},
        {"a &lt;bez końca", "a bez końca"},
        {"&lt;&gt;&lt;&gt;", ""},
        {"Zwykła nazwa 5 mg", "Zwykła nazwa 5 mg"},
        {"&amp;reg; zostaje", "&amp;reg; zostaje"},
        {"x&lt;a&gt;&reg&gt;", "x&reg&gt;"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(OczyscNazweLeku(in), out) << in;
}

TEST(PharmindexDownload, PricesReadWithCommaOrPointAndZeroWhenUnreadable)
{
    // Blanks around the number are ignored and both decimal marks are taken. "1,2,3" has two marks
    // and is not a number, so it gives 0 like the empty text.
    const std::vector<std::pair<std::string, double>> cases = {
        {"12,34", 12.34}, {"12.34", 12.34}, {" 7 ", 7}, {"", 0}, {"abc", 0}, {"1,2,3", 0}, {"0,05", 0.05},
    };
    for (const auto& [in, out] : cases)
        EXPECT_DOUBLE_EQ(KwotaPharmindex(in), out) << in;
}

TEST(PharmindexDownload, ReceivedRecordsCountByStatusAndTheReportShowsCountsAboveZero)
{
    struct Case {
        bool exists, counts;
        const char *stored, *received;
        ZmianaRekordu expected;
    };
    // A record that is not stored is new, whether it counts or not. For a stored one that counts,
    // equal statuses are a change, a move to inactive a deletion and a move to active a return,
    // even from an empty status; the remaining cases are Brak.
    const std::vector<Case> cases = {
        {false, true, "", "active", ZmianaRekordu::Nowy},
        {false, false, "", "", ZmianaRekordu::Nowy},
        {true, true, "active", "active", ZmianaRekordu::Zmiana},
        {true, true, "inactive", "inactive", ZmianaRekordu::Zmiana},
        {true, true, "active", "inactive", ZmianaRekordu::Usuniecie},
        {true, true, "inactive", "active", ZmianaRekordu::Przywrocenie},
        {true, true, "", "active", ZmianaRekordu::Przywrocenie},
        {true, true, "active", "other", ZmianaRekordu::Brak},
        {true, false, "active", "inactive", ZmianaRekordu::Brak},
    };
    LicznikiListy counts;
    for (const Case& c : cases) {
        EXPECT_EQ(RodzajZmiany(c.exists, c.counts, c.stored, c.received), c.expected)
            << c.exists << c.counts << c.stored << "/" << c.received;
        counts.Dodaj(c.expected);
    }
    // The nine cases add up to 2, 2, 1 and 2; the two Brak cases appear in no line. The empty text
    // closes the report, even one without counts.
    EXPECT_EQ(RaportListy(counts), (std::vector<std::string>{"- nowe : 2", "- zmiany : 2", "- usunięte : 1",
                                                             "- przywrócone : 2", ""}));
    LicznikiListy some;
    some.Usuniete = 3;
    EXPECT_EQ(RaportListy(some), (std::vector<std::string>{"- usunięte : 3", ""}));
    EXPECT_EQ(RaportListy(LicznikiListy{}), (std::vector<std::string>{""}));
}

TEST(PharmindexDownload, FullAndChangesRunsAskForTheirDateRange)
{
    const TDateTime today = EncodeDate(2026, 12, 28);
    const TDateTime lastOk = EncodeDate(2026, 12, 20) + 0.75;
    struct Case {
        bool all;
        long substances;
        TDateTime last;
        bool full;
        const char* from;
    };
    // A run is full when asked for or when the substance count is 0. Otherwise it starts on the
    // day of the last run, with the time cut off: lastOk is 18:00 on the 20th. A date of 0 is
    // 1899-12-30, day zero of TDateTime.
    const std::vector<Case> cases = {
        {true, 100, lastOk, true, "1900-01-01"},
        {false, 0, lastOk, true, "1900-01-01"},
        {false, 100, lastOk, false, "2026-12-20"},
        {false, 100, today + 0.5, false, "2026-12-28"},
        {false, 100, 0, false, "1899-12-30"},
    };
    for (const Case& c : cases) {
        const ZakresPobrania z = ZakresPobraniaPharmindex(c.all, c.substances, c.last, today + 0.4);
        EXPECT_EQ(z.Pelny, c.full);
        EXPECT_EQ(z.Od, c.from);
        EXPECT_EQ(z.Do, "2026-12-28");
    }
}
