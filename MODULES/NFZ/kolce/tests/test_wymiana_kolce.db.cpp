// The broker session of the waiting-list exchange against the fake broker:
// the envelopes as they go on the wire (goldens, checked by the fake against
// the broker's published schemas), the login data taken from the unit's
// installation or the program variables, the password-expiry warnings, the
// replies' status and description, faults, transport failures and hostile
// replies, and the dumps.
#include "support/KolceFixture.h"

#include "QelErrors.h"
#include "QelSoap.h"
#include "support/BrokerSchemas.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>

using namespace qel;
using namespace qel::test;

namespace {

// Fixture for the tests below. They steer the inherited fake broker, account, program variables
// and ini settings, build the client with Module(), and then compare what the fake recorded with
// what the client reports. The two helpers read or normalise a recorded envelope.
class WymianaKolce : public KolceTest {
protected:
    // The call's date changes with every call.
    static std::string BezDaty(const std::string& envelope)
    {
        // With the date replaced by a constant, a whole envelope can be compared for equality. The
        // pattern takes any text without "<", so it says nothing about the date's format. An
        // envelope without the element comes back unchanged and then fails against a golden that
        // contains DATA.
        return std::regex_replace(envelope, std::regex("<brok:date>[^<]*</brok:date>"), "<brok:date>DATA</brok:date>");
    }
    // Needs at least one recorded request, because back() on an empty container is undefined.
    std::string LastBody() const { return fake_->Requests().back().body; }
};

// Start of the expected login envelope, up to and including the opened credentials element.
// LoginTail closes what is opened here, so the two must change together. It is a plain char
// pointer, so the operand added after it must be a std::string, as Credential returns.
const char* const kLoginHead =
    "<?xml version=\"1.0\"?>\n"
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:auth=\"http://xml.kamsoft.pl/ws/kaas/login_types\">\n"
    "  <soapenv:Header/>\n"
    "  <soapenv:Body>\n"
    "    <auth:login>\n"
    "      <auth:credentials>\n";

// The value is inserted as it stands, so the caller passes text already escaped for XML: an
// identifier 05&<01 is expected as 05&amp;&lt;01. The order in which results are joined is part of
// the expectation.
std::string Credential(const std::string& name, const std::string& value)
{
    return "        <auth:item>\n"
           "          <auth:name>" + name + "</auth:name>\n"
           "          <auth:value>\n"
           "            <auth:stringValue>" + value + "</auth:stringValue>\n"
           "          </auth:value>\n"
           "        </auth:item>\n";
}

// Like Credential, this takes the password already escaped. It closes the credentials, login, Body
// and Envelope elements opened by kLoginHead.
std::string LoginTail(const std::string& password)
{
    return "      </auth:credentials>\n"
           "      <auth:password>" + password + "</auth:password>\n"
           "    </auth:login>\n"
           "  </soapenv:Body>\n"
           "</soapenv:Envelope>\n";
}

// Runs one complete session in order: login, patient identifier, one listing service, logout. The
// bodies are compared as text, so a change of indentation, attribute order or namespace prefix
// fails here even if the XML would mean the same.
TEST_F(WymianaKolce, LoginListPacAndLogoutSendTheGoldenEnvelopes)
{
    CurrentPatient({});
    Order o;
    o.wykZaklad = 3;   // installation 5: branch 05, a provider of its own
    CurrentOrder(o);
    // Expected back as the idntLek credential, between idntSwd and login.
    konto_.idntLek = "1234567";
    auto m = Module();
    m->Zaloguj();
    // A copy, so later calls that add to the recorded requests do not affect it.
    const auto login = fake_->Requests().back();
    EXPECT_EQ(login.path, nfzbroker::kKolceAuthPath);
    // The double quotes belong to the expected value: SOAP 1.1 sends the SOAPAction header as a
    // quoted string.
    EXPECT_EQ(login.action, "\"login\"");
    // Comparing with an empty vector, instead of testing empty(), makes a failure print the schema
    // errors themselves.
    EXPECT_EQ(login.schemaErrors, std::vector<std::string>{});
    // Five credentials; every value escaped.
    EXPECT_EQ(login.body, kLoginHead + Credential("domain", "05") + Credential("type", "SWD") +
                              Credential("idntSwd", "05&amp;&lt;01") + Credential("idntLek", "1234567") +
                              Credential("login", "jan") + LoginTail("tajne&amp;&lt;hasło"));
    // The number follows the logins the fake has seen: the dump test expects SES2 after its second
    // login. The token also carries the login name from the credentials.
    EXPECT_EQ(m->SessionId(), "SES1");
    EXPECT_EQ(m->AuthTokenId(), "TOK1-jan");
    EXPECT_EQ(m->loginReturn(), "[000] Użytkownik został prawidłowo zalogowany.");
    // Code 000 is a plain success, so no password warning may be shown.
    EXPECT_EQ(interaction_->infos, std::vector<std::string>{});

    // The golden below expects the patient's osoba, typ-id and id-osoby, so the test stops here if
    // no identifier can be established.
    ASSERT_TRUE(m->UstalIdentyfikatorPacjenta());
    m->WywolajUsluge("listPac");
    const auto list = fake_->Requests().back();
    EXPECT_EQ(list.path, nfzbroker::kKolceServiceBrokerPath);
    EXPECT_EQ(list.action, "\"executeService\"");
    EXPECT_EQ(list.schemaErrors, std::vector<std::string>{});
    // These are the identifiers the fake recorded for the request. They must be the ones the login
    // reply handed out.
    EXPECT_EQ(list.session, "SES1");
    EXPECT_EQ(list.token, "TOK1-jan");
    // Compared without BezDaty: Request() must hold the exact text that was sent, with its real
    // date.
    EXPECT_EQ(m->Request(), list.body);
    // The header carries the session before the token, and both elements have an extra ns1
    // declaration. The logout envelope below differs on both points, so one header cannot serve
    // for both. The payload element is present but empty when parameters are sent.
    EXPECT_EQ(BezDaty(list.body),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:com=\"http://xml.kamsoft.pl/ws/common\" xmlns:brok=\"http://xml.kamsoft.pl/ws/broker\">\n"
              "  <soapenv:Header>\n"
              "    <com:session id=\"SES1\" xmlns:ns1=\"http://xml.kamsoft.pl/ws/common\"/>\n"
              "    <com:authToken id=\"TOK1-jan\" xmlns:ns1=\"http://xml.kamsoft.pl/ws/common\"/>\n"
              "  </soapenv:Header>\n"
              "  <soapenv:Body>\n"
              "    <brok:executeService>\n"
              "      <com:location>\n"
              "        <com:namespace>nfz.gov.pl/ws/broker/kolce</com:namespace>\n"
              "        <com:localname>listPac</com:localname>\n"
              "        <com:version>4.1</com:version>\n"
              "      </com:location>\n"
              "      <brok:date>DATA</brok:date>\n"
              "      <brok:params>\n"
              "        <brok:item>\n"
              "          <brok:name>kod-ow-nfz</brok:name>\n"
              "          <brok:value>05</brok:value>\n"
              "        </brok:item>\n"
              "        <brok:item>\n"
              "          <brok:name>id-swd</brok:name>\n"
              "          <brok:value>05&amp;&lt;01</brok:value>\n"
              "        </brok:item>\n"
              "        <brok:item>\n"
              "          <brok:name>osoba</brok:name>\n"
              "          <brok:value>P</brok:value>\n"
              "        </brok:item>\n"
              "        <brok:item>\n"
              "          <brok:name>typ-id</brok:name>\n"
              "          <brok:value>P</brok:value>\n"
              "        </brok:item>\n"
              "        <brok:item>\n"
              "          <brok:name>id-osoby</brok:name>\n"
              "          <brok:value>80010112340</brok:value>\n"
              "        </brok:item>\n"
              "      </brok:params>\n"
              "      <brok:payload/>\n"
              "    </brok:executeService>\n"
              "  </soapenv:Body>\n"
              "</soapenv:Envelope>\n");
    // The date: local time with milliseconds and the offset ("Z" for none).
    const std::regex date(
        "<brok:date>\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(Z|[+-]\\d\\d:\\d\\d)</brok:date>");
    // Searches the raw body, since BezDaty has removed the value that is checked here.
    EXPECT_TRUE(std::regex_search(list.body, date)) << list.body;
    EXPECT_EQ(m->KOLCE_status, "OK");
    // The full reply is available in two places, the Response() method and the KOLCE_odpowiedz
    // field, and both must match what the fake sent.
    EXPECT_EQ(m->Response(), list.reply);
    EXPECT_EQ(m->KOLCE_odpowiedz, list.reply);

    m->Wyloguj();
    const auto logout = fake_->Requests().back();
    EXPECT_EQ(logout.action, "\"logout\"");
    EXPECT_EQ(logout.schemaErrors, std::vector<std::string>{});
    // Here the token comes before the session, and there is no encoding in the XML declaration,
    // unlike in the service call.
    EXPECT_EQ(logout.body, "<?xml version=\"1.0\"?>\n"
                           "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                           "xmlns:com=\"http://xml.kamsoft.pl/ws/common\" "
                           "xmlns:auth=\"http://xml.kamsoft.pl/ws/kaas/login_types\">\n"
                           "  <soapenv:Header>\n"
                           "    <com:authToken id=\"TOK1-jan\"/>\n"
                           "    <com:session id=\"SES1\"/>\n"
                           "  </soapenv:Header>\n"
                           "  <soapenv:Body>\n"
                           "    <auth:logout/>\n"
                           "  </soapenv:Body>\n"
                           "</soapenv:Envelope>\n");
    // Shows that the fake really closed the session and did not merely receive a well-formed
    // request.
    EXPECT_EQ(fake_->OpenSessions(), 0u);
    // The identifiers stay after the logout.
    EXPECT_EQ(m->SessionId(), "SES1");
}

// Covers the other shapes of a service call: dodPac with a payload and no parameters, wersjaUslugi
// with neither, and listHarmPac with a longer parameter list than listPac. One logged-in module
// makes all three calls in turn.
TEST_F(WymianaKolce, ServiceCallsWithAPayloadAndWithNeitherParametersNorPayload)
{
    CurrentPatient({});
    CurrentOrder({});
    auto m = Module();
    m->Zaloguj();
    // A data-sending service carries the message as markup.
    m->KOLCE_wysylka = "<komunikat xmlns=\"https://www.nfz.gov.pl/ws/broker/kolce/pac/v4.1\">\r\n"
                       "<pac osoba=\"P\" typ-id=\"P\" id-osoby=\"80010112340\">\r\n"
                       "<pac-dane imie=\"Anna\" nazwisko=\"Nowak\"/>\r\n"
                       "<pac-adres panstwo=\"PL\" kod-pocztowy=\"90-001\" miejscowosc=\"Łódź\" nr-domu=\"10\" "
                       "teryt=\"1061011\"/>\r\n</pac>\r\n</komunikat>";
    fake_->AnswerService("dodPac", "<m:odp xmlns:m=\"urn:kolce:odp\"><m:message_ext status=\"OK\" "
                                   "text=\"ID-77\"/></m:odp>");
    // The status and text attributes of the message_ext element prepared above are what
    // KOLCE_status and KOLCE_opis must show after this call.
    m->WywolajUsluge("dodPac");
    const auto add = fake_->Requests().back();
    EXPECT_EQ(add.schemaErrors, std::vector<std::string>{});
    // The expected text splices in KOLCE_wysylka unchanged, so the message must go out with its
    // markup unescaped and its CR LF line ends kept. There is no params element at all in this
    // shape.
    EXPECT_EQ(BezDaty(add.body),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
              "xmlns:com=\"http://xml.kamsoft.pl/ws/common\" xmlns:brok=\"http://xml.kamsoft.pl/ws/broker\">\n"
              "  <soapenv:Header>\n"
              "    <com:session id=\"SES1\" xmlns:ns1=\"http://xml.kamsoft.pl/ws/common\"/>\n"
              "    <com:authToken id=\"TOK1-jan\" xmlns:ns1=\"http://xml.kamsoft.pl/ws/common\"/>\n"
              "  </soapenv:Header>\n"
              "  <soapenv:Body>\n"
              "    <brok:executeService>\n"
              "      <com:location>\n"
              "        <com:namespace>nfz.gov.pl/ws/broker/kolce</com:namespace>\n"
              "        <com:localname>dodPac</com:localname>\n"
              "        <com:version>4.1</com:version>\n"
              "      </com:location>\n"
              "      <brok:date>DATA</brok:date>\n"
              "      <brok:payload>\n"
              "        <brok:textload>" +
                  m->KOLCE_wysylka +
                  "</brok:textload>\n"
                  "      </brok:payload>\n"
                  "    </brok:executeService>\n"
                  "  </soapenv:Body>\n"
                  "</soapenv:Envelope>\n");
    EXPECT_EQ(m->KOLCE_status, "OK");
    EXPECT_EQ(m->KOLCE_opis, "ID-77");

    // Any other service: no parameters, an empty payload.
    m->WywolajUsluge("wersjaUslugi");
    const std::string other = BezDaty(LastBody());
    EXPECT_EQ(fake_->Requests().back().schemaErrors, std::vector<std::string>{});
    // The fragment runs without a gap from the service name to the end of executeService, so a
    // params element between the date and the payload would break the match.
    EXPECT_NE(other.find("        <com:localname>wersjaUslugi</com:localname>\n"
                         "        <com:version>4.1</com:version>\n"
                         "      </com:location>\n"
                         "      <brok:date>DATA</brok:date>\n"
                         "      <brok:payload/>\n"
                         "    </brok:executeService>\n"),
              std::string::npos)
        << other;
    // The dodPac call left OK and ID-77 in these fields. Empty values show that a reply without a
    // status clears them and does not leave the earlier result standing.
    EXPECT_EQ(m->KOLCE_status, "");
    EXPECT_EQ(m->KOLCE_opis, "");

    // The schedule list names the place and the procedure too.
    m->FKodTechMiejsca = "T-1";
    m->FKodProc = "89.00";
    ASSERT_TRUE(m->UstalIdentyfikatorPacjenta());
    m->WywolajUsluge("listHarmPac");
    EXPECT_EQ(fake_->Requests().back().schemaErrors, std::vector<std::string>{});
    std::vector<std::string> params;
    const std::string body = LastBody();
    // Collects name and value pairs in document order. The \s* spans the line break and
    // indentation between the two elements, and [^<]* also accepts an empty value, so a parameter
    // without a value is still listed.
    const std::regex item("<brok:name>([^<]*)</brok:name>\\s*<brok:value>([^<]*)</brok:value>");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), item); it != std::sregex_iterator(); ++it)
        params.push_back((*it)[1].str() + "=" + (*it)[2].str());
    // The order counts as well as the content. With this order's data id-swd has no value, yet the
    // parameter is expected with an empty value and not left out.
    EXPECT_EQ(params, (std::vector<std::string>{"kod-ow-nfz=07", "id-swd=", "kod-tech-miejsca=T-1", "kod-proc=89.00",
                                                "osoba=P", "typ-id=P", "id-osoby=80010112340"}));
}

// Each table row sets up the program variables, the account and the order, then expects either one
// exact login envelope or one exact error message.
TEST_F(WymianaKolce, LoginDataComeFromTheInstallationOrTheProgramVariables)
{
    CurrentPatient({});
    // A non-null error selects the failing path, where credentials is not looked at.
    struct Case {
        const char* name;
        std::int64_t zaklad;            // 2: installation of branch 07; 1: no installation
        const char* kch;                // [Domyslne] KCh
        const char* ewusTyp;            // [Firma] EWUS_TYP
        const char* ewusIdent;          // [Firma] EWUS_IDENT
        const char* password;
        const char* idntLek;
        std::string credentials;        // expected, or empty
        const char* error;              // expected, or null
    };
    // The rows show which credentials depend on what. Branch 07 sends no type. Branches 01 and 04
    // need one, accepted in lower case and sent in upper case: "lek" becomes LEK, while an unknown
    // "XYZ" gives the same error as an empty type. SWD also needs EWUS_IDENT, sent as idntSwd. An
    // empty idntLek leaves its item out. Branch 17 lies just past the sixteen NFZ branches and is
    // refused like an empty one.
    const Case cases[] = {
        {"branch 07 from an installation", 2, "", "", "", "tajne&<hasło", "1234567",
         Credential("domain", "07") + Credential("idntLek", "1234567") + Credential("login", "jan"), nullptr},
        {"branch 04 without installation, type lek", 1, "04", "lek", "", "tajne&<hasło", "1234567",
         Credential("domain", "04") + Credential("type", "LEK") + Credential("idntLek", "1234567") +
             Credential("login", "jan"),
         nullptr},
        {"branch 01 without installation, provider", 1, "01", "swd", "0100001", "tajne&<hasło", "",
         Credential("domain", "01") + Credential("type", "SWD") + Credential("idntSwd", "0100001") +
             Credential("login", "jan"),
         nullptr},
        {"branch 17", 1, "17", "", "", "tajne&<hasło", "", "", "Brak lub błędny oddział NFZ w danych instalacji"},
        {"empty branch", 1, "", "", "", "tajne&<hasło", "", "", "Brak lub błędny oddział NFZ w danych instalacji"},
        {"branch 04 without a type", 1, "04", "", "", "tajne&<hasło", "", "",
         "Brak typu świadczeniodawcy w danych instalacji"},
        {"branch 04 with another type", 1, "04", "XYZ", "", "tajne&<hasło", "", "",
         "Brak typu świadczeniodawcy w danych instalacji"},
        {"branch 08 provider without identifier", 1, "08", "SWD", "", "tajne&<hasło", "", "",
         "Brak identyfikatora świadczeniodawcy w danych instalacji"},
        {"no NFZ password", 2, "", "", "", "", "", "", "Brak danych logowania"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All settings are written for every row, including the empty ones, so that no row
        // inherits a value from the row before.
        variables_.WriteAsString("domyslne", "KCh", c.kch);
        variables_.WriteAsString("Firma", "EWUS_TYP", c.ewusTyp);
        variables_.WriteAsString("Firma", "EWUS_IDENT", c.ewusIdent);
        konto_.psw = c.password;
        konto_.idntLek = c.idntLek;
        Order o;
        o.wykZaklad = c.zaklad;
        CurrentOrder(o);
        auto m = Module();
        // The fake is shared by all rows and its request list keeps growing, so the checks below
        // work with the difference.
        const std::size_t before = fake_->Requests().size();
        if (c.error) {
            try {
                m->Zaloguj();
                // Reached only if Zaloguj returns normally; it records the failure and lets the
                // remaining rows run.
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()), c.error);
            }
            // The login data must be checked before the broker is contacted, so a bad
            // configuration produces no traffic.
            EXPECT_EQ(fake_->Requests().size(), before) << "nothing is sent";
            EXPECT_EQ(m->SessionId(), "");
            continue;
        }
        m->Zaloguj();
        // Exactly one request per login. Stopping here also keeps LastBody from returning the
        // envelope of an earlier row.
        ASSERT_EQ(fake_->Requests().size(), before + 1);
        EXPECT_EQ(LastBody(), kLoginHead + c.credentials + LoginTail("tajne&amp;&lt;hasło"));
        EXPECT_EQ(fake_->Requests().back().schemaErrors, std::vector<std::string>{});
    }
    // The type of an order "C" is its ordering unit's.
    variables_.WriteAsString("domyslne", "KCh", "");
    // The last row of the table emptied the password, and without it this login would end in an
    // error.
    konto_.psw = "tajne&<hasło";
    Order c;
    c.typ = "C";
    // Unit 1 has no installation and KCh has just been emptied, so using this unit would end in
    // the branch error. Domain 07 can therefore only come from unit 2, the ordering one.
    c.wykZaklad = 1;
    c.zlcZaklad = 2;
    CurrentOrder(c);
    Module()->Zaloguj();
    EXPECT_NE(LastBody().find(Credential("domain", "07")), std::string::npos);
}

// Builds a successful login reply with the fixed identifiers S-9 and T-9, which differ from those
// the fake hands out itself. The argument is inserted unescaped, so it must be valid XML text.
std::string LoginReply(const std::string& loginReturn)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
           "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Header>"
           "<ns1:session xmlns:ns1=\"http://xml.kamsoft.pl/ws/common\" id=\"S-9\"/>"
           "<ns2:authToken xmlns:ns2=\"http://xml.kamsoft.pl/ws/common\" id=\"T-9\"/></soapenv:Header><soapenv:Body>"
           "<ns3:loginReturn xmlns:ns3=\"http://xml.kamsoft.pl/ws/kaas/login_types\">" +
           loginReturn + "</ns3:loginReturn></soapenv:Body></soapenv:Envelope>";
}

// Feeds prepared login replies to a new module per row and checks the messages shown to the user.
// The warning must not influence the login itself.
TEST_F(WymianaKolce, PasswordExpiryWarningsFollowTheCodeOfTheLoginReply)
{
    CurrentPatient({});
    CurrentOrder({});
    // Common ending of every warning. The line break is \n\r, in that order, and the comparison is
    // exact.
    const std::string second = "\n\rProszę zmienić hasło po stronie właściwego systemu portalowego w OW NFZ";
    // The two flags are copied to the module's BlokadaKomWygasnieciaHasla and
    // BezWyswietlaniaKomunikatuHasla; shown is the complete list of expected messages.
    struct Case {
        const char* loginReturn;
        bool blokada, bezWyswietlania;
        std::vector<std::string> shown;
    };
    // Code 001 takes the number of days from between the braces: {12} gives "Za 12dni", without a
    // space, and empty braces give no message. Codes 002 and 003 have fixed texts for one day and
    // for today. Codes 000 and 009 show nothing. In the last two rows either flag alone is enough
    // to silence a warning.
    const Case cases[] = {
        {"[001] Hasło wygaśnie za {5} dni", false, false, {"Uwaga! Za 5dni hasło wygaśnie!" + second}},
        {"[001] Hasło wygaśnie za {12} dni", false, false, {"Uwaga! Za 12dni hasło wygaśnie!" + second}},
        {"[001] Hasło wygaśnie za {} dni", false, false, {}},
        {"[002] Hasło wygaśnie jutro", false, false, {"Uwaga! Za 1 dzień hasło wygaśnie!" + second}},
        {"[003] Hasło wygaśnie dziś", false, false,
         {"Uwaga! Z końcem dnia dzisiejszego hasło wygaśnie!" + second}},
        {"[002]x", false, false, {}},   // six characters: not examined
        {"[000] Zalogowano", false, false, {}},
        {"[009] Inny kod", false, false, {}},
        {"[001] Hasło wygaśnie za {5} dni", false, true, {}},
        {"[003] Hasło wygaśnie dziś", true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loginReturn);
        // The list collects messages across rows, so it is emptied before each login.
        interaction_->infos.clear();
        fake_->ReplyNextWith(LoginReply(c.loginReturn), 200);
        auto m = Module();
        // The flags must be set before Zaloguj, because the warning is shown during that call.
        m->BlokadaKomWygasnieciaHasla = c.blokada;
        m->BezWyswietlaniaKomunikatuHasla = c.bezWyswietlania;
        m->Zaloguj();
        EXPECT_EQ(interaction_->infos, c.shown);
        // The login goes on either way.
        EXPECT_EQ(m->SessionId(), "S-9");
        EXPECT_EQ(m->AuthTokenId(), "T-9");
        // The text is kept as received, braces and code included, also when a warning was derived
        // from it.
        EXPECT_EQ(m->loginReturn(), c.loginReturn);
    }
}

// Covers both sources of a status: the message_ext attributes in answer to a sending service, and
// the stan attribute of a list.
TEST_F(WymianaKolce, RepliesGiveTheStatusAndTheDecodedDescription)
{
    CurrentPatient({});
    CurrentOrder({});
    auto m = Module();
    m->Zaloguj();
    ASSERT_TRUE(m->UstalIdentyfikatorPacjenta());
    m->ZbudujKomunikatPacjenta();
    // The description arrives escaped once more than XML needs.
    fake_->AnswerService("dodPac", "<m:odp xmlns:m=\"urn:kolce:odp\"><m:message_ext status=\"NODATA\" "
                                   "text=\"Pacjent ju&amp;#380; jest na li&#347;cie &amp;amp; czeka\"/></m:odp>");
    // A NODATA status from dodPac is raised as an Error whose message is the decoded description.
    // Decoding takes two rounds: ju&amp;#380; is read by XML as ju&#380; and then becomes "już",
    // and &amp;amp; becomes &amp; and then "&". The single-escaped &#347; is already "ś" after the
    // first round.
    try {
        m->WywolajUsluge("dodPac");
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Pacjent już jest na liście & czeka");
    }
    // Both fields must be filled before the error is thrown, so that a caller who catches it can
    // still read them.
    EXPECT_EQ(m->KOLCE_status, "NODATA");
    EXPECT_EQ(m->KOLCE_opis, "Pacjent już jest na liście & czeka");

    struct Case {
        const char* reply;
        const char* status;
    };
    // Only the lower-case stan="nodata" counts as no data; upper case or an absent attribute gives
    // OK. Unlike dodPac above, listPac with NODATA returns normally, so there is no try block
    // here.
    for (const Case& c : {Case{"<m:lista xmlns:m=\"urn:kolce:odp\" stan=\"nodata\"/>", "NODATA"},
                          Case{"<m:lista xmlns:m=\"urn:kolce:odp\" stan=\"NODATA\"/>", "OK"},
                          Case{"<m:lista xmlns:m=\"urn:kolce:odp\"><m:tr id=\"1\"/></m:lista>", "OK"}}) {
        SCOPED_TRACE(c.reply);
        fake_->AnswerService("listPac", c.reply);
        m->WywolajUsluge("listPac");
        EXPECT_EQ(m->KOLCE_status, c.status);
        // The description left by the failed dodPac call must not survive into a list reply.
        EXPECT_EQ(m->KOLCE_opis, "");
    }
}

// One module logs in properly and then goes through every kind of failure. Its first session must
// outlive them all.
TEST_F(WymianaKolce, FaultsTransportFailuresAndHostileRepliesGiveClearErrorsAndKeepTheSession)
{
    CurrentPatient({});
    CurrentOrder({});
    auto m = Module();
    m->Zaloguj();
    // Runs a call that must throw and compares just the beginning of the message, since details
    // may follow it. It then checks that the identifiers of the first login are still in place.
    // After a failed repeat login this means the old pair may be replaced only once the new reply
    // has been accepted in full.
    auto expectFailure = [&](const std::function<void()>& call, const std::string& message, const char* what) {
        SCOPED_TRACE(what);
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, message.size()), message) << e.what();
        }
        EXPECT_EQ(m->SessionId(), "SES1");
        EXPECT_EQ(m->AuthTokenId(), "TOK1-jan");
    };
    auto list = [&] { m->WywolajUsluge("listPac"); };
    auto login = [&] { m->Zaloguj(); };
    for (const char* detail : {"authenticationError", "sessionError", "authTokenError", "serviceError",
                               "authorizationError", "serverError", "inputError", "passExpiredError"}) {
        // The forced fault applies to the next request only, so it is set again before the login.
        // Both calls must report the fault's own text.
        fake_->FailNextWith(detail);
        expectFailure(list, std::string("Wymuszony błąd ") + detail, detail);
        fake_->FailNextWith(detail);
        expectFailure(login, std::string("Wymuszony błąd ") + detail, detail);
    }
    // A login the broker refuses.
    konto_.psw = "złe";
    // The same module is used after the account has changed, so the password has to be read at
    // login time and not once at construction.
    expectFailure(login, "Błędny login lub hasło", "wrong password");
    // Restored so that the later logins fail for the reason under test.
    konto_.psw = "tajne&<hasło";

    // Common beginning of the message for replies that cannot be accepted, whatever the cause.
    const std::string hostile = "Niepoprawna odpowiedź brokera NFZ";
    // The second body declares an entity that would expand to a made-up session number, and the
    // third uses an entity that is not declared. Both must be refused outright, not read with the
    // entity expanded or dropped.
    const struct {
        const char* what;
        std::string body;
    } replies[] = {
        {"not XML", "to nie jest XML"},
        {"a DTD", "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"SES666\">]><soapenv:Envelope "
                  "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><x>&e;</x>"
                  "</soapenv:Body></soapenv:Envelope>"},
        {"an entity", "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                      "<x>&nieznana;</x></soapenv:Body></soapenv:Envelope>"},
    };
    for (const auto& r : replies) {
        // Status 200 makes sure that the refusal comes from the content and not from the HTTP
        // status.
        fake_->ReplyNextWith(r.body, 200);
        expectFailure(list, hostile, r.what);
        fake_->ReplyNextWith(r.body, 200);
        expectFailure(login, hostile, r.what);
    }
    // A login reply without a session, or with a session and no authorisation token.
    fake_->ReplyNextWith("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                         "<soapenv:Body><loginReturn>[000]</loginReturn></soapenv:Body></soapenv:Envelope>",
                         200);
    expectFailure(login, hostile, "no session");
    fake_->ReplyNextWith("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Header>"
                         "<ns1:session xmlns:ns1=\"http://xml.kamsoft.pl/ws/common\" id=\"S-9\"/></soapenv:Header>"
                         "<soapenv:Body><loginReturn>[000]</loginReturn></soapenv:Body></soapenv:Envelope>",
                         200);
    // A half-complete reply must not be adopted: taking S-9 here would pair a new session with the
    // old token.
    expectFailure(login, hostile, "no token");
    // One of 50 MB is dropped unread.
    fake_->ReplyNextWith(std::string(50u << 20, 'x'), 200);
    // 50u << 20 is 52,428,800 bytes. The expected message is that of a failed connection, not of
    // an unacceptable reply, because the content is not examined.
    expectFailure(list, "Brak połączenia z usługą", "50 MB");

    // An untrusted certificate and a closed port.
    ini_.WriteAsString("BROKER_NFZ", "CaFile", "");
    // The new settings are tried with a fresh module, while expectFailure goes on checking the
    // identifiers of the first one.
    expectFailure([&] { Module()->Zaloguj(); }, "Brak połączenia z usługą", "untrusted certificate");
    // The certificate setting is put back first, so that the next failure is due to the port
    // alone.
    ini_.WriteAsString("BROKER_NFZ", "CaFile", fake_->CaFile());
    ini_.WriteAsString("BROKER_NFZ", "KolceHost", "https://127.0.0.1:1");
    expectFailure([&] { Module()->Zaloguj(); }, "Brak połączenia z usługą", "closed port");
}

// Runs the same exchange without and with a dump folder, then checks the file names, permissions
// and contents, and finally a folder that has disappeared.
TEST_F(WymianaKolce, DumpsOnlyWhenAFolderIsSetPrivateAndWithoutSecrets)
{
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const fs::path dir = fs::path(::testing::TempDir()) / ("kolce_zrzuty_" + std::to_string(::getpid()));
    // Clears leftovers of an aborted run with the same process id, which would upset the check for
    // an empty folder.
    fs::remove_all(dir);
    fs::create_directories(dir);
    CurrentPatient({});
    CurrentOrder({});
    // Goes through login, sending and logout so that every kind of dump is produced, and returns
    // the module because its identifiers and message are compared with the files.
    auto exchange = [&] {
        auto m = Module();
        m->Zaloguj();
        m->ZbudujKomunikatPacjenta();
        m->WywolajUsluge("dodPac");
        m->Wyloguj();
        return m;
    };
    // No folder: nothing written.
    ini_.WriteAsString("PROGRAM", "KATALOGNFZ", "");
    exchange();
    EXPECT_TRUE(fs::is_empty(dir));

    ini_.WriteAsString("PROGRAM", "KATALOGNFZ", dir.string());
    // A dump left open to others by an earlier version is closed.
    { std::ofstream(dir / "login_Request.xml") << "stary"; }
    // Rewriting an existing file keeps its mode, so asking for 0600 at creation would not be
    // enough for this file; the mode has to be tightened explicitly.
    fs::permissions(dir / "login_Request.xml", fs::perms(0644));
    auto m = exchange();
    // The exchange without a folder used SES1. The test stops if the number differs, as the search
    // for identifiers below depends on real values.
    ASSERT_EQ(m->SessionId(), "SES2");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    // A directory iterator gives no particular order. Sorting is by byte, which puts the capital R
    // of Request and Response before the small w of wysylka.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"executeService_Request.xml", "executeService_Response.xml",
                                               "executeService_wysylka.xml", "login_Request.xml",
                                               "login_Response.xml", "logout_Request.xml", "logout_Response.xml"}));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        struct stat st {};
        ASSERT_EQ(::stat((dir / name).c_str(), &st), 0);
        // The mask removes the file type bits and leaves the permissions: read and write for the
        // owner, nothing for others.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        std::ifstream in(dir / name, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(text.empty());
        // The password is searched for by its opening letters, which come before the characters
        // that XML escapes, so both the raw and the escaped form would be found. The identifiers
        // must be absent from requests and replies alike.
        for (const std::string& secret : {std::string("tajne"), m->SessionId(), m->AuthTokenId()})
            EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
    }
    std::ifstream payload(dir / "executeService_wysylka.xml", std::ios::binary);
    // The message itself is dumped exactly as sent, without the envelope around it.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(payload)), std::istreambuf_iterator<char>()),
              m->KOLCE_wysylka);
    std::ifstream login(dir / "login_Request.xml", std::ios::binary);
    const std::string loginDump((std::istreambuf_iterator<char>(login)), std::istreambuf_iterator<char>());
    // The password element stays in the dump with its content emptied, so the file still shows the
    // structure of the request but is not a copy of it.
    EXPECT_NE(loginDump.find("<auth:password></auth:password>"), std::string::npos) << loginDump;

    // A dump that cannot be written fails the exchange.
    fs::remove_all(dir);
    // The setting still names the removed folder. The module must not go on silently or create the
    // folder anew, and no session identifier may be kept from the failed login.
    auto failing = Module();
    EXPECT_THROW(failing->Zaloguj(), Error);
    EXPECT_EQ(failing->SessionId(), "");
}

} // namespace
