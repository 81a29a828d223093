// The phone numbers an import takes from one text of a file, with a
// two-character area code.
#include "dImport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

TEST(NumeryTelefonow, TheTextsOfAFileGiveTheirNineDigitNumbers)
{
    struct Case {
        const char* text;
        const char* kierunkowy;
        std::vector<std::string> numbers;
    };
    const Case cases[] = {
        {"12 6543210", "12", {"126543210"}},            // area code, a blank and 7 digits
        {"6543210", "12", {"126543210"}},               // 7 digits alone
        {"6543210", "123", {}},                         // no two-character area code: dropped
        {"0601234567", "12", {"601234567"}},            // 10 digits with a leading 0
        {"601 234 567", "12", {"601234567"}},           // groups of three
        {"+48 601 234 567", "12", {"601234567"}},       // the country code removed first
        {"+48601234567", "12", {"601234567"}},
        {"601234567, 602345678", "12", {"601234567", "602345678"}},
        {"601234567/602345678;126543210", "12", {"601234567", "602345678", "126543210"}},
        {"tel. 601-234-567 (dom)", "12", {"601234567"}},
        {"601234567, 601234567", "12", {"601234567"}},
        {"12345", "12", {}},
        {"1234567890123", "12", {}},
        {"", "12", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumeryTelefonow(c.text, c.kierunkowy), c.numbers) << c.text;
}
