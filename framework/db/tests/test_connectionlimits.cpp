// The server wait limits read from system.ini: defaults, values and the
// ranges they are kept in.
#include "QelConnectionLimits.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Loads a piece of ini text into a TQelParamList, has ReadConnectionLimits fill a fresh
// ConnectionOptions from it and compares the three limits in seconds. Each row is one test and
// nothing connects.
struct LimitCase {
    const char* name;
    const char* ini;
    int connect;
    int answer;
    int keepAlive;
};

// GoogleTest finds this by argument type and prints the name instead of the bytes of the struct.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

// The lower bounds differ: a connect limit of 0 is raised to 1, an answer limit of 1 to 5, yet an
// answer or keep-alive limit of 0 is kept. 99999 is cut to 3600.
const LimitCase kCases[] = {
    {"MissingKeysKeepTheDefaults", "[PROGRAM]\nLOG=x.log\n", 10, 30, 60},
    {"ValuesAsGiven", "[PROGRAM]\nLIMITPOLACZENIA=5\nBRAKODPOWIEDZI=45\nSPRAWDZANIEPOLACZENIA=20\n", 5, 45, 20},
    {"NamesIgnoreLetterCase", "[program]\nlimitpolaczenia=7\n", 7, 30, 60},
    {"ZeroTurnsTheChecksOff", "[PROGRAM]\nBRAKODPOWIEDZI=0\nSPRAWDZANIEPOLACZENIA=0\n", 10, 0, 0},
    {"ConnectNeverBelowASecond", "[PROGRAM]\nLIMITPOLACZENIA=0\n", 1, 30, 60},
    {"AnswerNeverBelowFiveSeconds", "[PROGRAM]\nBRAKODPOWIEDZI=1\n", 10, 5, 60},
    {"NeverAboveAnHour", "[PROGRAM]\nLIMITPOLACZENIA=99999\nBRAKODPOWIEDZI=99999\n", 3600, 3600, 60},
    {"NotANumberKeepsTheDefault", "[PROGRAM]\nLIMITPOLACZENIA=dużo\n", 10, 30, 60},
};

class ConnectionLimits : public ::testing::TestWithParam<LimitCase> {};

} // namespace

TEST_P(ConnectionLimits, ReadFromTheProgramSection)
{
    const LimitCase& c = GetParam();
    TQelParamList ini;
    ini.SetParamText(c.ini);
    ConnectionOptions o;
    ReadConnectionLimits(ini, o);
    EXPECT_EQ(o.connectTimeoutSeconds, c.connect);
    EXPECT_EQ(o.answerTimeoutSeconds, c.answer);
    EXPECT_EQ(o.keepAliveSeconds, c.keepAlive);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectionLimits, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });
