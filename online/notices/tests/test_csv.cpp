// The "CSV" channel: one line per number for a file another tool sends.
#include "BramkiSMS.h"

#include <gtest/gtest.h>

using namespace qel;

// The semicolon separates the fields, so those inside the sender and the text become commas. A
// line break becomes one space, also when it is "\r\n", and a leading one stays as a space before
// "Druga". Lines gather over several calls until WyczyscCSV empties the buffer.
TEST(SmsCsv, OneLinePerNumberWithTheTextOnOneLineAndNoSemicolonsInItsFields)
{
    TobjBramkaSMS g(UstawieniaBramekSMS{}, {});
    g.UstawieniaSMS("CSV", "", "Poradnia; Zdrowie", "", "", false);
    EXPECT_EQ(g.WyslijSMS("48600100200,48600100300", "Wizyta jutro; godz. 10\r\nProsimy; o potwierdzenie"),
              "OK:CSV:0:48600100200;OK:CSV:0:48600100300");
    EXPECT_EQ(g.WyslijSMS("+48600100400", "\nDruga"), "OK:CSV:0:+48600100400");
    EXPECT_EQ(g.BuforCSV(), (std::vector<std::string>{
                                "Poradnia, Zdrowie;48600100200;Wizyta jutro, godz. 10 Prosimy, o potwierdzenie",
                                "Poradnia, Zdrowie;48600100300;Wizyta jutro, godz. 10 Prosimy, o potwierdzenie",
                                "Poradnia, Zdrowie;+48600100400; Druga",
                            }));
    g.WyczyscCSV();
    EXPECT_TRUE(g.BuforCSV().empty());
}
