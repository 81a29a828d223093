#include "QelContact.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;

TEST(Contact, NormalizePhoneNumber)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"601234567", "601234567"},
        {"601 234 567", "601234567"},
        {"601-234-567", "601234567"},
        {"0601234567", "601234567"},        // one leading 0 dropped
        {"00601234567", ""},                // only one
        {"(22) 123-45-67", "221234567"},
        {"+48601234567", "+48601234567"},
        {"+48 601 234 567", "+48601234567"},
        {"+48 0601 234 567", "+48601234567"},
        {"+4860123456", ""},                // 8 digits after the prefix
        {"+4 8601234567", ""},              // "+4 " is no prefix: eleven digits
        {"+a8601234567", ""},
        {"tel. 601234567 wew.", "601234567"},
        {"60123456", ""},
        {"6012345678", ""},
        {"", ""},
        {"+48", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizePhoneNumber(c.in), c.out) << "'" << c.in << "'";
}

TEST(Contact, IsPhoneNumber)
{
    struct Case { const char* in; bool ok; };
    const Case cases[] = {
        {"601234567", true},
        {"+48601234567", true},
        {"+44601234567", true},
        {"", false},
        {"60123456", false},
        {"6012345678", false},
        {"601 234 567", false},
        {" 601234567", false},
        {"+48 601234567", false},
        {"+4x601234567", false},
        {"+48", false},
        {"48601234567", false},
        {"+486012345678", false},
        {"60123456a", false},
        {"+601234567", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPhoneNumber(c.in), c.ok) << "'" << c.in << "'";
}

TEST(Contact, IsEmailAddress)
{
    struct Case { const char* in; bool ok; };
    const Case cases[] = {
        {"jan@firma.pl", true},
        {"j@a.bcd", true},                  // exactly five after the at sign
        {"j@a.bc", false},                  // four
        {"j@abcde", false},                 // no full stop after it
        {"jan.kowalski@firmapl", false},    // the full stop before the at sign does not count
        {"@firma.pl", false},
        {"firma.pl", false},
        {"", false},
        {"jan@łódź.pl", true},
        {"j@ąą.ęć", true},                  // five characters, not bytes
        {"j@ą.ęć", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsEmailAddress(c.in), c.ok) << "'" << c.in << "'";
}
