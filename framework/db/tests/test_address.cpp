// The database string of a profile: local file for the embedded engine or a server address.
#include "QelFirebird.h"

#include <gtest/gtest.h>

using qel::DatabaseAddress;
using qel::ParseDatabaseAddress;

namespace {

// Parses database strings with ParseDatabaseAddress and compares each part of the result, then the
// string that ConnectString builds back from those parts. One AddressCase is one row of the table;
// the parametrised suite turns it into a test named by its label. Accepted forms stand in the
// table, refused ones in a separate test that expects qel::Error. Nothing is opened, so the tests
// need neither a file nor a server.
struct AddressCase {
    const char* label;
    const char* text;
    bool remote;
    const char* host;
    const char* port;
    const char* path;
    const char* connectString;
};

// No state is needed: a test takes its whole input from GetParam.
class Address : public ::testing::TestWithParam<AddressCase> {};

} // namespace

TEST_P(Address, Parse)
{
    const AddressCase& c = GetParam();
    const DatabaseAddress a = ParseDatabaseAddress(c.text);
    EXPECT_EQ(a.remote, c.remote);
    EXPECT_EQ(a.host, c.host);
    EXPECT_EQ(a.port, c.port);
    EXPECT_EQ(a.path, c.path);
    EXPECT_EQ(a.ConnectString(), c.connectString);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Address,
    ::testing::Values(
        AddressCase{"UnixPath", "/srv/dane/baza.fdb", false, "", "", "/srv/dane/baza.fdb", "/srv/dane/baza.fdb"},
        AddressCase{"WindowsDrive", "C:\\dane\\baza.fdb", false, "", "", "C:\\dane\\baza.fdb", "C:\\dane\\baza.fdb"},
        AddressCase{"WindowsDriveSlash", "d:/dane/baza.fdb", false, "", "", "d:/dane/baza.fdb", "d:/dane/baza.fdb"},
        AddressCase{"RelativeFile", "baza.fdb", false, "", "", "baza.fdb", "baza.fdb"},
        AddressCase{"Alias", "przychodnia", false, "", "", "przychodnia", "przychodnia"},
        AddressCase{"UnixPathWithColon", "/srv/a:b/baza.fdb", false, "", "", "/srv/a:b/baza.fdb", "/srv/a:b/baza.fdb"},
        AddressCase{"SurroundingBlanks", "  /srv/baza.fdb \r\n", false, "", "", "/srv/baza.fdb", "/srv/baza.fdb"},
        AddressCase{"HostPath", "serwer:/srv/baza.fdb", true, "serwer", "", "/srv/baza.fdb", "serwer:/srv/baza.fdb"},
        AddressCase{"HostWindowsPath", "192.168.1.10:C:\\dane\\baza.fdb", true, "192.168.1.10", "",
                    "C:\\dane\\baza.fdb", "192.168.1.10:C:\\dane\\baza.fdb"},
        AddressCase{"HostAlias", "localhost:przychodnia", true, "localhost", "", "przychodnia", "localhost:przychodnia"},
        AddressCase{"HostPort", "serwer/3051:/srv/baza.fdb", true, "serwer", "3051", "/srv/baza.fdb",
                    "serwer/3051:/srv/baza.fdb"},
        AddressCase{"HostServiceName", "serwer/gds_db:baza", true, "serwer", "gds_db", "baza", "serwer/gds_db:baza"},
        AddressCase{"Url", "inet://serwer/baza", true, "serwer", "", "baza", "serwer:baza"},
        AddressCase{"UrlPortUnixPath", "inet://serwer:3057//srv/baza.fdb", true, "serwer", "3057", "/srv/baza.fdb",
                    "serwer/3057:/srv/baza.fdb"},
        AddressCase{"UrlWindowsPath", "INET://10.0.0.1:3050/C:\\dane\\baza.fdb", true, "10.0.0.1", "3050",
                    "C:\\dane\\baza.fdb", "10.0.0.1/3050:C:\\dane\\baza.fdb"},
        AddressCase{"UrlIpv6", "inet6://[::1]:3050/baza", true, "::1", "3050", "baza", "[::1]/3050:baza"},
        AddressCase{"Ipv6", "[fe80::1]/3057:/srv/baza.fdb", true, "fe80::1", "3057", "/srv/baza.fdb",
                    "[fe80::1]/3057:/srv/baza.fdb"},
        AddressCase{"Ipv6NoPort", "[::1]:baza", true, "::1", "", "baza", "[::1]:baza"}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.label); });

// The refused strings are close to accepted ones: "przychodnia" alone is a local alias, but
// "serwer:" names a host and then lacks a path.
TEST(AddressErrors, MalformedAddressesAreRefused)
{
    const char* bad[] = {
        "",
        "   ",
        "serwer:",                 // no path
        "serwer/:baza",            // empty port
        "serwer/30 51:baza",       // blank in the port
        "inet://serwer",           // no path
        "inet://serwer:3050/",     // empty path
        "inet://:3050/baza",       // no host
        "[::1/3050:baza",          // unclosed bracket
        "[::1]3050:baza",          // port without slash
        "ser wer:baza",            // blank in the host
    };
    // The loop goes on after a miss; the quotes in the message make an empty or blank entry
    // visible.
    for (const char* text : bad)
        EXPECT_THROW(ParseDatabaseAddress(text), qel::Error) << "\"" << text << "\"";
}
