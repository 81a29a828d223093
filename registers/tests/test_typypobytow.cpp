// The stay types of the program parameters as "code=name" lines.
#include "TypyPobytow.h"

#include "QelParamList.h"

#include <gtest/gtest.h>

using namespace qel;

TEST(SlownikTypowPobytow, LinesOfCodeAndName)
{
    TQelParamList p("[TypyPobytowSzpitalnych]\r\n1;Planowy;x\r\n2;Nagły\r\n\r\n3\r\n");
    EXPECT_EQ(SlownikTypowPobytow(&p), "1=Planowy\r\n2=Nagły\r\n3=\r\n");
    TQelParamList pusty("[TypyPobytowSzpitalnych]\r\n");
    EXPECT_EQ(SlownikTypowPobytow(&pusty), "");
    EXPECT_EQ(SlownikTypowPobytow(nullptr), "");
}
