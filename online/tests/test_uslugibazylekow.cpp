// The drug-database client against a loopback HTTPS fake of the vendor's
// four ports: the request of every operation (element, namespace, SOAP
// action, parameters in order, checked by the fake and against the request
// schema), the records read from a reply, the faults, the refused
// certificates and hostile replies, and the memory a huge reply costs.
#include "QelSoap.h"
#include "UslugiBazyLekow.h"
#include "support/PeakMemory.h"
#include "support/FakeBazaLekow.h"
#include "support/TlsFake.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

using namespace qel;
using qel::test::TestCa;
using qel::test::FakeOp;
using qel::test::FakeOps;
using qel::test::FakeVendor;
using qel::test::Received;
using qel::test::VendorFault;
using qel::test::VendorResult;

namespace {

// Holds no character that XML escapes, so the same text stands in the request, in an echoed fault
// and in a log line, and a plain search for it finds a leak in any of them.
const std::string kCode = "ABCD-1234-efgh-5678-IJKL-9012-mnop.q"; // 36 characters

// The items go in as raw XML, so a caller escapes text values itself. The operation name matters
// too: the client looks for the result element of the operation it called and refuses a reply
// built for another.
std::string Result(const std::string& ns, const std::string& op, const std::string& items)
{
    return VendorResult(ns, op, items);
}
std::string Fault(const std::string& text) { return VendorFault(text); }

// Points the client at the fake and makes the test's CA the trusted one. The certificate test
// starts from these settings and spoils one field at a time.
UstawieniaBazyLekow SettingsFor(const FakeVendor& v, const TestCa& ca)
{
    UstawieniaBazyLekow u;
    u.Host = v.Host();
    u.CaFile = ca.CaFile();
    return u;
}

// An exception from the call passes through and the records collected so far are lost with it.
// Tests that need the count up to a failure therefore pass their own counting receiver.
std::vector<RekordBazyLekow> CallAll(UslugiBazyLekow& c, const std::string& op, const std::vector<std::string>& v)
{
    std::vector<RekordBazyLekow> out;
    c.Wywolaj(op, v, [&](const RekordBazyLekow& r) { out.push_back(r); });
    return out;
}

// XML allows a declaration only at the very start of a document, so a body that gets a new
// prologue in front must first lose its own. The text has to contain one, because the cut is made
// after the first "?>".
std::string WithoutDeclaration(const std::string& xml) { return xml.substr(xml.find("?>") + 2); }

// The marker returned when nothing was thrown equals none of the expected messages, so a call that
// wrongly succeeds fails the comparison and shows why. Only exceptions derived from std::exception
// are turned into text.
std::string ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(UslugiBazyLekow, EveryOperationSendsItsElementInThePortNamespaceWithItsParametersInOrder)
{
    TestCa ca;
    FakeVendor vendor(ca);
    UslugiBazyLekow client(SettingsFor(vendor, ca));
    client.UstawKodDostepu(kCode);
    // The loop below walks the fake's list only, so this comparison is what notices an operation
    // that the client has and the fake lacks.
    ASSERT_EQ(OperacjeBazyLekow().size(), FakeOps().size());
    for (const FakeOp& op : FakeOps()) {
        SCOPED_TRACE(op.name);
        std::vector<std::string> values;
        std::vector<std::pair<std::string, std::string>> expected = {{"ClientAuthCode", kCode}};
        // The fake's parameter list counts the access code, which the client adds by itself. Three
        // parameters thus mean two dates to pass, two mean one key, and one means no values at
        // all. With two, values is just "17" while the expected request holds the code and then
        // the key.
        if (op.params.size() == 3) {
            values = {"1900-01-01", "2026-12-28"};
            expected.push_back({"ModifiedFrom", "1900-01-01"});
            expected.push_back({"ModifiedTo", "2026-12-28"});
        } else if (op.params.size() == 2) {
            values = {"17"};
            expected.push_back({op.params[1], "17"});
        }
        // An operation with one key hands out its result as a single record, even when the result
        // element is empty. The others are expected to hand out none here.
        const bool single = op.params.size() == 2;
        if (single)
            vendor.Answer(op.name, [&vendor, &op](httplib::Response& res) {
                res.set_content(Result(vendor.Ns(op.path), op.name, ""), "text/xml");
            });
        EXPECT_EQ(CallAll(client, op.name, values).size(), single ? 1u : 0u);
        // The log grows with each call and the call has already returned, so the newest entry is
        // the request of this operation.
        const Received r = vendor.Log().back();
        EXPECT_EQ(r.problem, "");
        EXPECT_EQ(r.schemaProblems, "");
        EXPECT_EQ(r.op, op.name);
        EXPECT_EQ(r.ns, vendor.Ns(op.path));
        // The quotation marks are part of the header's value, as SOAP 1.1 requires.
        EXPECT_EQ(r.action, "\"" + vendor.Ns(op.path) + "#" + op.name + "\"");
        EXPECT_EQ(r.params, expected);
    }
    // The whole request document of one operation.
    UstawieniaBazyLekow u;
    // Nothing is sent here: the envelope is only built as text. The namespace follows from the
    // host and the port's path, the operation element carries the prefix while its parameter does
    // not, and the less-than sign and the ampersand in the value come out escaped.
    u.Host = "https://leki.example";
    EXPECT_EQ(KopertaBazyLekow(u, OperacjaBazyLekowWgNazwy("getStatus"), {"a<b&c"}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
              "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ns=\"https://leki.example/v74p/base/\">"
              "<soapenv:Body><ns:getStatus><ClientAuthCode>a&lt;b&amp;c</ClientAuthCode></ns:getStatus></soapenv:Body>"
              "</soapenv:Envelope>");
}

TEST(UslugiBazyLekow, RecordsAreReadWithTheirArraysNilMembersAndIntegers)
{
    TestCa ca;
    FakeVendor vendor(ca);
    const std::string ns = vendor.Ns("/v74p/base/");
    // The first item has escaped markup in a text, two arrays and a nil member; the second has a
    // nil array and leaves most members out.
    const std::string drugs = Result(ns, "getDrugsByDate",
                                    "<item><DrugId>101</DrugId><DrugShortName>Apap &lt;b&gt;forte&lt;/b&gt;</DrugShortName>"
                   "<DrugProdID>7</DrugProdID><DrugAtc><item><AtcCode>N02BE01</AtcCode></item>"
                   "<item><AtcCode>N02BE51</AtcCode></item></DrugAtc><DrugSubst><item><SubstId>5</SubstId></item>"
                   "</DrugSubst><Modified xsi:nil=\"true\"/><Status>active</Status></item>"
                   "<item><DrugId>102</DrugId><DrugAtc xsi:nil=\"true\"/><Status>inactive</Status></item>");
    // The reply the fake sends is one the vendor's types describe.
    EXPECT_EQ(qel::test::VendorReplyProblems(ns, drugs), "");
    vendor.Answer("getDrugsByDate", [&](httplib::Response& res) {
        res.set_content(drugs, "text/xml");
    });
    UslugiBazyLekow client(SettingsFor(vendor, ca));
    client.UstawKodDostepu(kCode);
    const auto records = CallAll(client, "getDrugsByDate", {"2026-12-01", "2026-12-28"});
    ASSERT_EQ(records.size(), 2u);
    using Pola = std::vector<std::pair<std::string, std::optional<std::string>>>;
    // Pola keeps the simple members in document order. Arrays are missing from it, since they go
    // to Tablice, while a nil member stays as an entry without a value. Escaped markup comes back
    // as ordinary characters.
    EXPECT_EQ(records[0].Pola, (Pola{{"DrugId", "101"}, {"DrugShortName", "Apap <b>forte</b>"}, {"DrugProdID", "7"},
                                     {"Modified", std::nullopt}, {"Status", "active"}}));
    ASSERT_EQ(records[0].Tablice.size(), 2u);
    EXPECT_EQ(records[0].Tablice[0].first, "DrugAtc");
    ASSERT_EQ(records[0].Tablica("DrugAtc").size(), 2u);
    EXPECT_EQ(records[0].Tablica("DrugAtc")[1].Pola, (Pola{{"AtcCode", "N02BE51"}}));
    ASSERT_EQ(records[0].Tablica("DrugSubst").size(), 1u);
    EXPECT_EQ(records[0].Tablica("DrugSubst")[0].Liczba("SubstId"), 5);
    EXPECT_EQ(records[1].Pola, (Pola{{"DrugId", "102"}, {"Status", "inactive"}}));
    // A nil array reads as an empty one, so a caller can loop over it without a separate test.
    EXPECT_EQ(records[1].Tablica("DrugAtc").size(), 0u);
    // Pole gives a null pointer for a nil member although Pola has an entry for it. A caller that
    // must see the nil itself has to look into Pola.
    EXPECT_EQ(records[0].Pole("Modified"), nullptr);

    // An integer member that is not one refuses the reply.
    vendor.Answer("getSubstAll", [&](httplib::Response& res) {
        // Leading digits are not enough: the whole text must be a number, so "12x" is refused and
        // not read as 12.
        res.set_content(Result(ns, "getSubstAll", "<item><SubstId>12x</SubstId></item>"), "text/xml");
    });
    EXPECT_EQ(ErrorOf([&] { CallAll(client, "getSubstAll", {"a", "b"}); }),
              "Błędna odpowiedź usługi bazy leków : pole SubstId nie jest liczbą całkowitą");
}

TEST(UslugiBazyLekow, FaultsHttpErrorsTimeOutsAndCutRepliesRaiseWithTheirTexts)
{
    TestCa ca;
    FakeVendor vendor(ca);
    const std::string ns = vendor.Ns("/v74p/base/");
    // The message is the complete text of the exception, compared for equality.
    struct Case {
        const char* name;
        FakeVendor::Script script;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"soap fault repeating the code",
         [](httplib::Response& res) {
             // A SOAP 1.1 fault travels with status 500, so the body has to be read before the
             // status is judged. The fault's own text wins, with the access code in it replaced by
             // asterisks.
             res.status = 500;
             res.set_content(Fault("Nieprawidłowy kod klienta " + kCode), "text/xml");
         },
         "Nieprawidłowy kod klienta ***"},
        {"http 500 without soap",
         [](httplib::Response& res) {
             // The same status with a body that is no SOAP leaves only the HTTP code to report.
             res.status = 500;
             res.set_content("Internal Server Error", "text/plain");
         },
         "Usługa bazy leków odpowiedziała błędem HTTP 500"},
        {"cut body",
         [ns](httplib::Response& res) {
             // The length header matches the shortened body, so HTTP sees a complete reply and
             // only the XML reading can notice the missing end.
             const std::string full = Result(ns, "getAtcAll", "<item><AtcCode>A</AtcCode></item>");
             res.set_content(full.substr(0, full.size() - 60), "text/xml");
         },
         "Odpowiedź usługi bazy leków jest niepełna lub nie jest poprawnym dokumentem XML"},
        {"not the operation's reply",
         [ns](httplib::Response& res) { res.set_content(Result(ns, "getStatus", ""), "text/xml"); },
         "Odpowiedź usługi bazy leków nie zawiera elementu getAtcAllResult"},
    };
    UslugiBazyLekow client(SettingsFor(vendor, ca));
    client.UstawKodDostepu(kCode);
    std::vector<std::string> log;
    // Collected over all cases, including the fault that repeats the access code, and searched for
    // that code afterwards.
    client.UstawLog([&](const std::string& l) { log.push_back(l); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vendor.Answer("getAtcAll", c.script);
        std::size_t records = 0;
        EXPECT_EQ(ErrorOf([&] { client.Lista("getAtcAll", "a", "b", [&](const RekordBazyLekow&) { ++records; }); }),
                  c.message);
    }
    for (const std::string& l : log)
        EXPECT_EQ(l.find(kCode), std::string::npos) << l;

    // A time-out of the transport.
    vendor.Answer("getAtcAll", [ns](httplib::Response& res) {
        // Longer than the 400 ms the impatient client allows, with over a second to spare on a
        // slow machine.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        res.set_content(Result(ns, "getAtcAll", ""), "text/xml");
    });
    // A transport passed in ready-made brings its own options, so the CA has to be named here as
    // well as in the client's settings.
    HttpOptions quick;
    quick.CaFile = ca.CaFile();
    quick.TimeoutMs = 400;
    UslugiBazyLekow impatient(SettingsFor(vendor, ca), std::make_shared<CurlHttpTransport>(quick));
    impatient.UstawKodDostepu(kCode);
    const std::string timeout = ErrorOf([&] { impatient.Lista("getAtcAll", "a", "b", [](const RekordBazyLekow&) {}); });
    EXPECT_EQ(timeout.rfind("serwer nie odpowiedział w wyznaczonym czasie", 0), 0u) << timeout;

    // An error of the receiver stops the reading and comes out as it was.
    vendor.Answer("getAtcAll", [ns](httplib::Response& res) {
        res.set_content(Result(ns, "getAtcAll", "<item><AtcCode>A</AtcCode></item><item><AtcCode>B</AtcCode></item>"),
                        "text/xml");
    });
    // Two records are on offer and the receiver throws at the first. A count of 1 shows that the
    // second was not handed over, and the equal text shows that the receiver's error was not
    // wrapped.
    int seen = 0;
    EXPECT_EQ(ErrorOf([&] {
                  client.Lista("getAtcAll", "a", "b", [&](const RekordBazyLekow&) {
                      ++seen;
                      throw Error("zapis nieudany");
                  });
              }),
              "zapis nieudany");
    EXPECT_EQ(seen, 1);
}

TEST(UslugiBazyLekow, OnlyAVerifiedHttpsServerIsCalled)
{
    TestCa ca;
    FakeVendor vendor(ca);
    // Signed by the same CA as the first fake, so the validity dates are what the client has to
    // object to.
    FakeVendor expired(ca, true);
    TestCa other;
    struct Case {
        const char* name;
        UstawieniaBazyLekow settings;
        std::string prefix;
    };
    UstawieniaBazyLekow unknownCa = SettingsFor(vendor, ca);
    unknownCa.CaFile = other.CaFile();
    UstawieniaBazyLekow wrongName = SettingsFor(vendor, ca);
    // Reaches the same server under another name, so the chain is still trusted and only the host
    // name check can refuse it.
    wrongName.Host = "https://localhost:" + std::to_string(vendor.Port());
    UstawieniaBazyLekow plain = SettingsFor(vendor, ca);
    plain.Host = "http://127.0.0.1:" + std::to_string(vendor.Port());
    UstawieniaBazyLekow none = SettingsFor(vendor, ca);
    none.Host = "";
    const std::vector<Case> cases = {
        {"unknown CA", unknownCa, "certyfikat serwera nie jest zaufany"},
        {"wrong host name", wrongName, "certyfikat serwera nie jest zaufany"},
        {"expired", SettingsFor(expired, ca), "certyfikat serwera nie jest zaufany"},
        {"plain http", plain, "Usługi bazy leków są dostępne tylko przez połączenie https : http://127.0.0.1:"},
        {"no host", none, "Nie podano adresu usług bazy leków (zmienna systemowa \"Adres usług bazy leków Pharmindex\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UslugiBazyLekow client(c.settings);
        client.UstawKodDostepu(kCode);
        const std::string e = ErrorOf([&] { CallAll(client, "getStatus", {}); });
        EXPECT_EQ(e.rfind(c.prefix, 0), 0u) << e;
        EXPECT_EQ(e.find(kCode), std::string::npos);
    }
    // Neither fake received a request, so the access code did not leave the client in any of these
    // cases.
    EXPECT_TRUE(vendor.Log().empty());
    EXPECT_TRUE(expired.Log().empty());
}

TEST(UslugiBazyLekow, HostileRepliesAreRefusedBeforeAnyRecordIsHanded)
{
    TestCa ca;
    FakeVendor vendor(ca);
    const std::string ns = vendor.Ns("/v74p/base/");
    // Forty nested elements take 280 characters, which leaves the body under the 2048 byte limit
    // set below, so this case meets the depth check and not the size check.
    std::string deep;
    for (int i = 0; i < 40; ++i)
        deep += "<x>";
    for (int i = 0; i < 40; ++i)
        deep += "</x>";
    struct Case {
        const char* name;
        std::string body;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"dtd with entity",
         "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY big \"xxxxxxxx\">]>" +
             WithoutDeclaration(Result(ns, "getStatus", "<item><StatusId>&big;</StatusId></item>")),
         "Odpowiedź usługi bazy leków zawiera DTD"},
        {"undeclared entity", Result(ns, "getStatus", "<item><StatusId>&big;</StatusId></item>"),
         "Odpowiedź usługi bazy leków zawiera encje"},
        {"deep nesting", Result(ns, "getStatus", "<item><StatusId>" + deep + "</StatusId></item>"),
         "Odpowiedź usługi bazy leków ma zbyt głęboko zagnieżdżone elementy"},
        {"over the limit", Result(ns, "getStatus", std::string(3000, ' ')),
         "Odpowiedź usługi bazy leków przekracza dopuszczalny rozmiar (getStatus)"},
    };
    UstawieniaBazyLekow u = SettingsFor(vendor, ca);
    // Small enough that 3000 spaces exceed it by themselves, while the other bodies fit.
    u.LimitOdpowiedzi = 2048;
    UslugiBazyLekow client(u);
    client.UstawKodDostepu(kCode);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vendor.Answer("getStatus", [body = c.body](httplib::Response& res) { res.set_content(body, "text/xml"); });
        std::size_t records = 0;
        EXPECT_EQ(ErrorOf([&] { client.Wywolaj("getStatus", {}, [&](const RekordBazyLekow&) { ++records; }); }),
                  c.message);
        // The receiver may already be storing what it gets, so a refusal must come before the
        // first record.
        EXPECT_EQ(records, 0u);
    }
}

TEST(UslugiBazyLekow, AHugeListIsReadAsItArrivesWithinAMemoryBound)
{
    TestCa ca;
    FakeVendor vendor(ca);
    constexpr int kPackages = 60000;   // about 45 MB of reply
    const auto sent = vendor.AnswerGenerated("getDrugFormsByDate", kPackages, qel::test::GeneratedPackage);
    // Checks the first and the last generated package against the vendor's types, in place of
    // validating the whole reply.
    EXPECT_EQ(qel::test::VendorReplyProblems(
                  vendor.Ns("/v74p/base/"),
                  Result(vendor.Ns("/v74p/base/"), "getDrugFormsByDate",
                         qel::test::GeneratedPackage(1) + qel::test::GeneratedPackage(kPackages))),
              "");
    UslugiBazyLekow client(SettingsFor(vendor, ca));
    client.UstawKodDostepu(kCode);
    // Comes after the set-up and the schema check so that their memory is not counted. The fake
    // runs in this same process, so the growth measured covers both ends of the connection.
    test::ResetPeak();
    const long before = test::PeakKb();
    long last = 0;
    std::size_t records = 0;
    const std::size_t n = client.Lista("getDrugFormsByDate", "1900-01-01", "2026-12-28", [&](const RekordBazyLekow& r) {
        ++records;
        // The packages are numbered from 1, so the last number equals their count if the reply was
        // read to its end.
        last = *r.Liczba("PackageId");
        ASSERT_EQ(r.Tablica("PaymentDisease").size(), 1u);
    });
    const long growth = test::PeakKb() - before;
    EXPECT_EQ(n, static_cast<std::size_t>(kPackages));
    EXPECT_EQ(records, static_cast<std::size_t>(kPackages));
    EXPECT_EQ(last, kPackages);
    // Proves that more than 40 MB really went out; without this, the 16 MB bound below could hold
    // merely because the reply was small.
    EXPECT_GT(sent->load(), std::size_t{40} << 20);
    // The reply is never held whole: the growth stays far below its size.
    EXPECT_LT(growth, 16 * 1024) << "peak grew by " << growth << " kB for " << (sent->load() >> 20) << " MB";
}
