// The Administrator started on the demonstration database registers the
// older editions of the ZUS channel interface; nothing of them is reachable
// from a window.
#include "AdministratorTest.h"
#include "zus_edycje.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST_F(AdministratorTest, TheAdministratorRegistersTheOlderZusEditionsAtStart)
{
    EXPECT_EQ(qel::zus::ZarejestrowaneEdycje(), (std::vector<std::string>{"zla", "zus_2020"}));
}
