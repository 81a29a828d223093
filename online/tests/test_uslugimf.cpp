// The tax authority's clients against loopback HTTPS fakes whose CA is made
// by the test: the SOAP request and reply, the white-list reader, and the
// transport's refusals (another CA, a reply over the cap, plain http).
#include "QelErrors.h"
#include "QelHttpClient.h"
#include "UslugiMF.h"
#include "support/TlsFake.h"

#include <gtest/gtest.h>

using namespace qel;
using qel::test::TestCa;
using qel::test::TlsFake;

namespace {

// Both values are pasted in unescaped, so they must not contain XML's special characters. The
// result element sets the default namespace, which its two children inherit.
std::string VatReply(const std::string& kod, const std::string& komunikat)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope "
           "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><WynikOperacji "
           "xmlns=\"http://www.mf.gov.pl/uslugiBiznesowe/uslugiDomenowe/AP/WeryfikacjaVAT/2018/03/01\"><Kod>" +
           kod + "</Kod><Komunikat>" + komunikat + "</Komunikat></WynikOperacji></s:Body></s:Envelope>";
}

// Base ends with a slash, so the path is appended directly. The CA is not part of these settings;
// each test hands it to the transport.
UslugiMFSettings SettingsFor(const TlsFake& fake)
{
    UslugiMFSettings s;
    s.VatEndpoint = fake.Base() + "vat";
    s.WhiteListBase = fake.Base();
    return s;
}

} // namespace

TEST(UslugiMF, VatStatusTodayAndOnADateSendTheOperationAndReadTheAnswer)
{
    TestCa ca;
    TlsFake fake(ca);
    // Filled by the handler on the server's side and read once the call has returned. The second
    // call overwrites them, so the checks on the first must come before it.
    std::string action, body, contentType;
    fake.Server().Post("/vat", [&](const httplib::Request& req, httplib::Response& res) {
        action = req.get_header_value("SOAPAction");
        contentType = req.get_header_value("Content-Type");
        body = req.body;
        res.set_content(VatReply("C", "Podmiot o podanym identyfikatorze jest czynnym podatnikiem VAT"),
                        "text/xml; charset=utf-8");
    });
    fake.Start();
    SoapWeryfikacjaVAT vat(SettingsFor(fake), std::make_shared<CurlHttpTransport>(HttpOptions{ca.CaFile()}));
    const TWynikWeryfikacjiVAT today = vat.SprawdzNIP("5260250274");
    EXPECT_EQ(today.Kod, "C");
    EXPECT_EQ(today.Komunikat, "Podmiot o podanym identyfikatorze jest czynnym podatnikiem VAT");
    // The action is the service namespace, the port and the operation, with the quotation marks
    // sent as part of the header.
    EXPECT_EQ(action,
              "\"http://www.mf.gov.pl/uslugiBiznesowe/uslugiDomenowe/AP/WeryfikacjaVAT/2018/03/01/WeryfikacjaVAT/"
              "SprawdzNIP\"");
    EXPECT_NE(contentType.find("charset=utf-8"), std::string::npos);
    EXPECT_NE(body.find("<ns:NIP>5260250274</ns:NIP>"), std::string::npos);

    // The date goes out in ISO form with padded month and day, so 15 March 2024 becomes
    // 2024-03-15.
    vat.SprawdzNIPNaDzien("5260250274", EncodeDate(2024, 3, 15));
    EXPECT_NE(action.find("/WeryfikacjaVAT/SprawdzNIPNaDzien\""), std::string::npos);
    EXPECT_NE(body.find("<ns:Data>2024-03-15</ns:Data>"), std::string::npos);
}

TEST(UslugiMF, VatFaultsAndBadRepliesRaise)
{
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::string message;
    };
    // A fault's text is reported in preference to its status 500. Cutting the reply at 120
    // characters ends it inside the start tag of the result element, so it cannot be parsed. The
    // last case has no XML to read, which leaves the status as the message.
    const std::vector<Case> cases = {
        {"soap fault", 500,
         "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault><faultcode>s:Client"
         "</faultcode><faultstring>Nieprawidłowy NIP</faultstring></s:Fault></s:Body></s:Envelope>",
         "Nieprawidłowy NIP"},
        {"reply cut short", 200, VatReply("C", "x").substr(0, 120), "Błędna odpowiedź usługi weryfikacji VAT"},
        {"no result element", 200, "<a/>", "Błędna odpowiedź usługi weryfikacji VAT"},
        {"status without xml", 503, "niedostępne", "HTTP 503"},
    };
    TestCa ca;
    TlsFake fake(ca);
    // One handler serves all cases through this pointer. It is null until the loop sets it, so it
    // must be set before each call.
    const Case* current = nullptr;
    fake.Server().Post("/vat", [&](const httplib::Request&, httplib::Response& res) {
        res.status = current->status;
        res.set_content(current->body, "text/xml");
    });
    fake.Start();
    SoapWeryfikacjaVAT vat(SettingsFor(fake), std::make_shared<CurlHttpTransport>(HttpOptions{ca.CaFile()}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        current = &c;
        try {
            vat.SprawdzNIP("5260250274");
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            // Only Error is caught; an exception of another type would escape the loop and fail
            // the test.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(UslugiMF, TheTransportRefusesAnotherCaPlainHttpAndAnOversizedReply)
{
    TestCa ca;
    TestCa other;
    TlsFake fake(ca);
    fake.Server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(5000, 'x'), "text/plain");
    });
    fake.Start();
    HttpRequest get;
    get.Url = fake.Base() + "big";
    HttpOptions good{ca.CaFile()};
    // The control: the same request succeeds with the right CA and no lowered cap, so the refusals
    // that follow come from the one thing each of them changes.
    EXPECT_EQ(HttpSend(get, good).Body.size(), 5000u);
    EXPECT_THROW(HttpSend(get, HttpOptions{other.CaFile()}), Error);
    HttpOptions capped = good;
    // The reply has 5000 bytes, five times this cap.
    capped.MaxReplyBytes = 1000;
    try {
        HttpSend(get, capped);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Odpowiedź serwera przekracza dopuszczalny rozmiar");
    }
    get.Url = "http://127.0.0.1:" + std::to_string(fake.Port()) + "/big";
    EXPECT_THROW(HttpSend(get, good), Error);
}

TEST(UslugiMF, WhiteListReplyIsReadIntoSections)
{
    TQelParamList dane;
    // The request identifier is the return value, while everything else goes into sections of the
    // list passed in.
    const std::string id = CzytajOdpowiedzWykazu(
        R"({"result":{"requestId":"a1b2-c3","subject":{"name":"FIRMA SP. Z O.O.","nip":"5260250274",
            "regon":"012345678","krs":null,"statusVat":"Czynny",
            "representatives":[{"firstName":"Jan","lastName":"Nowak","pesel":"80010112357"},
                               {"firstName":"Anna","lastName":"Kowalska","pesel":null}],
            "accountNumbers":["61109010140000071219812874","",5]}}})",
        dane);
    EXPECT_EQ(id, "a1b2-c3");
    EXPECT_EQ(dane.ReadAsString("Ogolne", "nazwa"), "FIRMA SP. Z O.O.");
    // A JSON null reads as an empty string.
    EXPECT_EQ(dane.ReadAsString("Ogolne", "krs"), "");
    EXPECT_EQ(dane.ReadAsString("Ogolne", "statusVat"), "Czynny");
    // One line per person; the part with the number is left out when it is null.
    EXPECT_EQ(dane.GetSection("Reprezentanci").Lines(),
              (std::vector<std::string>{"Jan Nowak, pesel : 80010112357", "Anna Kowalska"}));
    // Only non-empty strings are kept, so the empty entry and the number 5 are dropped.
    EXPECT_EQ(dane.GetSection("Konta").Lines(), (std::vector<std::string>{"61109010140000071219812874"}));

    // The list still holds the previous reply. Reading must clear it first, or the accounts of the
    // earlier subject would appear under this one.
    CzytajOdpowiedzWykazu(R"({"result":{"requestId":"x","subject":null}})", dane);
    EXPECT_EQ(dane.ReadAsString("Ogolne", "nazwa"), "BRAK DANYCH");
    EXPECT_FALSE(dane.IsSection("Konta"));
    CzytajOdpowiedzWykazu(R"({"result":{"accountAssigned":"TAK","requestId":"r9"}})", dane);
    EXPECT_EQ(dane.ReadAsString("Ogolne", "accountAssigned"), "TAK");
}

TEST(UslugiMF, WhiteListErrorsAndMalformedRepliesRaise)
{
    // The error object may stand at the top level or inside "exception", and both give "code :
    // message". Cut JSON and a top-level array share the general text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"code":"WL-113","message":"Pole 'nip' ma nieprawidłową długość."})",
         "WL-113 : Pole 'nip' ma nieprawidłową długość."},
        {R"({"exception":{"code":"WL-190","message":"Niepoprawne żądanie."}})", "WL-190 : Niepoprawne żądanie."},
        {R"({"result":{"subject":)", "Błędna odpowiedź wykazu podatników VAT"},
        {"[1,2]", "Błędna odpowiedź wykazu podatników VAT"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        TQelParamList dane;
        // A value left from an earlier query, which must be gone even though the reading raises;
        // otherwise a caller that catches the error could show old data as the answer.
        dane.WriteAsString("Ogolne", "nazwa", "stare");
        try {
            CzytajOdpowiedzWykazu(text, dane);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        EXPECT_EQ(dane.ReadAsString("Ogolne", "nazwa"), "");
    }
}

TEST(UslugiMF, TheNipGoesIntoAnAddressOnlyAsTenDigits)
{
    // Dashes are dropped before the digits are counted.
    EXPECT_EQ(NipDoAdresu("526-025-02-74"), "5260250274");
    // Nine digits, eleven digits, a letter in tenth place, a path and a query mark. The last two
    // would change which address is asked if they got into the URL.
    for (const char* bad : {"526025027", "52602502745", "526025027A", "../../x", "526025027?"})
        EXPECT_THROW(NipDoAdresu(bad), Error) << bad;
}
