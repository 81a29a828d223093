// The company-register client against a loopback HTTPS fake of the search
// service, and the filling of a firm from its answers.
#include "dBRI.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelSecret.h"
#include "QelXmlText.h"
#include "support/TlsFake.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <unistd.h>
#include <mutex>
#include <string>
#include <vector>

using namespace qel;
using qel::test::TestCa;
using qel::test::TlsFake;

namespace {

// One request as the fake received it. It is recorded before the fake decides how to answer, so
// refused requests are counted as well.
struct Call {
    std::string operation;
    std::string sid;
    std::string body;
    std::string contentType;
    std::string headerOrder;   // "Action,To" or "To,Action" as the header lists them
};

// The order of the WS-Addressing elements in a request's header.
std::string HeaderOrder(const std::string& body)
{
    const auto action = body.find("<wsa:Action>");
    const auto to = body.find("<wsa:To>");
    if (action == std::string::npos || to == std::string::npos)
        return "missing";
    return action < to ? "Action,To" : "To,Action";
}

// Builds a successful SOAP reply whose element names follow the operation, for example
// ZalogujResponse around ZalogujResult. resultText is inserted raw: XML meant as a text result has
// to pass through Escaped first. The prefix s differs from the soap prefix of the requests, which
// makes no difference to a client that matches local names.
std::string Envelope(const std::string& operation, const std::string& resultText)
{
    return "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:a=\"http://www.w3.org/2005/08/addressing\"><s:Header><a:Action>http://CIS/BIR/PUBL/2014/07/"
           "IUslugaBIRzewnPubl/" +
           operation + "Response</a:Action></s:Header><s:Body><" + operation +
           "Response xmlns=\"http://CIS/BIR/PUBL/2014/07\"><" + operation + "Result>" + resultText + "</" +
           operation + "Result></" + operation + "Response></s:Body></s:Envelope>";
}

// The register's answers carry their XML escaped inside the result element.
std::string Escaped(const std::string& xml) { return XmlEscape(xml); }

// Answers by operation name from maps that a test fills before it asks, and records the requests
// in order of arrival. It also enforces the session rule, so a client that mixes up the sid header
// gets an error instead of a prepared reply.
class RegonFake {
public:
    RegonFake() : fake_(ca_)
    {
        fake_.Server().Post("/wsBIR/UslugaBIRzewnPubl.svc", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string action = XmlTagValue(req.body, "wsa:Action");
            const std::string operation = action.substr(action.rfind('/') + 1);
            // The handler runs on the server's threads, so the recorded calls and the reply maps
            // are used under one lock there.
            std::lock_guard<std::mutex> lock(mutex_);
            calls.push_back({operation, req.get_header_value("sid"), req.body, req.get_header_value("Content-Type"),
                             HeaderOrder(req.body)});
            // The register keeps no session for a login that names one, and
            // answers nothing else without it.
            const bool sesja = req.has_header("sid");
            // Both wrong cases meet in one comparison. A login with a sid is true == true and a
            // search without one is false == false; both get 400 with a plain text, which the
            // client cannot parse. The two correct cases differ and pass on.
            if ((operation == "Zaloguj") == sesja) {
                res.status = 400;
                res.set_content(operation == "Zaloguj" ? "sid on login" : "no sid", "text/plain");
                return;
            }
            auto it = replies.find(operation);
            if (it == replies.end()) {
                res.status = 500;
                return;
            }
            // Status and content type fall back to 200 and plain SOAP, so a test sets them only
            // where it needs something else. count is asked first because operator[] would add an
            // empty entry.
            res.status = statuses.count(operation) ? statuses[operation] : 200;
            res.set_content(it->second, contentTypes.count(operation) ? contentTypes[operation]
                                                                       : "application/soap+xml; charset=utf-8");
        });
        // The route is registered before the server starts. Login and logout get working replies
        // here, so a test usually has to prepare only the question itself; the refused login test
        // overwrites its entry.
        fake_.Start();
        replies["Zaloguj"] = Envelope("Zaloguj", "s3ss10n");
        replies["Wyloguj"] = Envelope("Wyloguj", "true");
    }
    std::string Address() const { return fake_.Base() + "wsBIR/UslugaBIRzewnPubl.svc"; }
    // Overwrites the address and the key of the settings passed in, so only the namespace and the
    // destination of the argument matter. The transport is given the test authority's certificate
    // file because the fake serves HTTPS with a certificate from ca_.
    TdmBRI Client(UstawieniaRegon u = {})
    {
        u.Adres = Address();
        u.KluczUzytkownika = "abcde12345abcde12345";
        return TdmBRI(u, std::make_shared<CurlHttpTransport>(HttpOptions{ca_.CaFile()}));
    }
    std::vector<std::string> Operations()
    {
        std::vector<std::string> out;
        for (const Call& c : calls)
            out.push_back(c.operation);
        return out;
    }

    std::map<std::string, std::string> replies;
    std::map<std::string, int> statuses;
    std::map<std::string, std::string> contentTypes;
    std::vector<Call> calls;

private:
    // Must stay above fake_: members are constructed in the order of declaration, and fake_ takes
    // ca_ in its constructor.
    TestCa ca_;
    TlsFake fake_;
    std::mutex mutex_;
};

// An entry with the shapes that matter: entities in the name, self-closed empty elements, the
// three elements the search removes, and a link whose own markup is escaped. It is used escaped
// inside an envelope and also directly, as the text TrescOdpowiedziRegon receives.
const char* kEntry = "<root><dane><Regon>012345678</Regon><Nip>5260250274</Nip>"
                     "<StatusNip /><Nazwa>Przychodnia &quot;Zdrowie&quot; &amp; Syn</Nazwa>"
                     "<Wojewodztwo>MAZOWIECKIE</Wojewodztwo><Powiat>Warszawa</Powiat><Gmina>Mokotów</Gmina>"
                     "<Miejscowosc>Warszawa</Miejscowosc><KodPocztowy>02-123</KodPocztowy><Ulica>ul. Lipowa</Ulica>"
                     "<NrNieruchomosci>5</NrNieruchomosci><NrLokalu /><Typ>P</Typ><SilosID>6</SilosID>"
                     "<RegonLink>&lt;a href='x'&gt;012345678&lt;/a&gt;</RegonLink></dane></root>";

TEST(RejestrRegon, SearchLogsInAsksByTheNipDigitsAndLogsOut)
{
    RegonFake fake;
    // The entry is escaped a second time here: the name's &quot; travels as &amp;quot;, is
    // restored when the envelope's result is read and becomes a plain quote only when the entry
    // itself is parsed.
    fake.replies["DaneSzukajPodmioty"] = Envelope("DaneSzukajPodmioty", Escaped(kEntry));
    TdmBRI bri = fake.Client();
    const std::string xml = bri.DaneRegon("526-025 02-74");

    EXPECT_EQ(fake.Operations(), (std::vector<std::string>{"Zaloguj", "DaneSzukajPodmioty", "Wyloguj"}));
    // The login carries no session; the search and the logout carry the one it gave.
    EXPECT_EQ(fake.calls[0].sid, "");
    EXPECT_EQ(fake.calls[1].sid, "s3ss10n");
    EXPECT_EQ(fake.calls[2].sid, "s3ss10n");
    EXPECT_NE(fake.calls[0].body.find("<ns:pKluczUzytkownika>abcde12345abcde12345</ns:pKluczUzytkownika>"),
              std::string::npos);
    EXPECT_NE(fake.calls[1].body.find("<dat:Nip>5260250274</dat:Nip>"), std::string::npos);
    EXPECT_NE(fake.calls[2].body.find("<ns:pIdentyfikatorSesji>s3ss10n</ns:pIdentyfikatorSesji>"),
              std::string::npos);
    EXPECT_EQ(fake.calls[0].contentType, "application/soap+xml; charset=\"utf-8\"");

    // The content of "root", without the link, the kind and the silo.
    EXPECT_EQ(xml.rfind("<dane>", 0), 0u) << xml;
    EXPECT_EQ(xml.find("RegonLink"), std::string::npos);
    EXPECT_EQ(xml.find("<Typ>"), std::string::npos);
    EXPECT_EQ(xml.find("SilosID"), std::string::npos);
    // Entities decoded once, by the parser: the name reads as registered.
    const auto pola = PolaFirmyZDanychRegon(xml);
    EXPECT_EQ(pola[0], (std::pair<std::string, std::string>{"NAZWA", "Przychodnia \"Zdrowie\" & Syn"}));
}

// Each request as a whole: the envelope the register's own clients write,
// lines ended by a lone CR, the login's header Action first and the others'
// To first; the namespaces and the destination from the settings.
TEST(RejestrRegon, RequestsAreTheRegistersEnvelopesWithTheirHeaderOrder)
{
    struct Case {
        const char* name;
        UstawieniaRegon settings;
        // ns is the namespace the requests must show, and an empty to stands for the fake's own
        // address, which is known only once the fake runs.
        std::string ns, to;
    };
    // The second case's settings begin with two empty strings because Client fills in the address
    // and the key. Its destination differs from the address actually called, which shows that To
    // comes from the settings and not from the connection.
    const std::vector<Case> cases = {
        {"published namespaces", {}, "http://CIS/BIR/PUBL/2014/07", ""},
        {"namespaces and destination set",
         {"", "", "https://rejestr.example/BIR/PUBL/2014/07", "https://rejestr.example/wsBIR/UslugaBIRzewnPubl.svc"},
         "https://rejestr.example/BIR/PUBL/2014/07",
         "https://rejestr.example/wsBIR/UslugaBIRzewnPubl.svc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegonFake fake;
        fake.replies["DaneSzukajPodmioty"] = Envelope("DaneSzukajPodmioty", Escaped(kEntry));
        fake.replies["DanePobierzPelnyRaport"] = Envelope("DanePobierzPelnyRaport", Escaped("<root><dane/></root>"));
        TdmBRI bri = fake.Client(c.settings);
        // Both questions go through one client, so the second login also shows that the first
        // session's id is gone: it must carry no sid.
        bri.DaneRegon("526-025 02-74");
        bri.PelneDaneRegon("012345678");
        const std::string to = c.to.empty() ? fake.Address() : c.to;
        // Writes the expected envelope out in full instead of calling the client's code. dat adds
        // the data contract namespace for the two questions, actionFirst is true for the login
        // alone, and body is the content of the operation element with its own CRs.
        auto envelope = [&](const std::string& op, bool dat, bool actionFirst, const std::string& body) {
            const std::string a = "<wsa:Action>" + c.ns + "/IUslugaBIRzewnPubl/" + op + "</wsa:Action>";
            const std::string t = "<wsa:To>" + to + "</wsa:To>";
            return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:ns=\"" + c.ns + "\"" +
                   (dat ? " xmlns:dat=\"" + c.ns + "/DataContract\"" : std::string()) +
                   ">\r<soap:Header xmlns:wsa=\"http://www.w3.org/2005/08/addressing\">\r" +
                   (actionFirst ? a + "\r" + t : t + "\r" + a) + "\r</soap:Header>\r<soap:Body>\r<ns:" + op + ">\r" +
                   body + "</ns:" + op + ">\r</soap:Body>\r</soap:Envelope>\r";
        };
        const std::string login =
            envelope("Zaloguj", false, true, "<ns:pKluczUzytkownika>abcde12345abcde12345</ns:pKluczUzytkownika>\r");
        const std::string logout =
            envelope("Wyloguj", false, false, "<ns:pIdentyfikatorSesji>s3ss10n</ns:pIdentyfikatorSesji>\r");
        // Two complete sessions in the order they were asked. Login and logout are identical in
        // both, because the fake hands out the same session id each time.
        const std::vector<std::string> expected = {
            login,
            envelope("DaneSzukajPodmioty", true, false,
                     "<ns:pParametryWyszukiwania>\r<dat:Nip>5260250274</dat:Nip>\r</ns:pParametryWyszukiwania>\r"),
            logout,
            login,
            envelope("DanePobierzPelnyRaport", true, false,
                     "<ns:pRegon>012345678</ns:pRegon>\r<ns:pNazwaRaportu>PublDaneRaportPrawna</ns:pNazwaRaportu>\r"),
            logout,
        };
        // Stops this test on a wrong count, since the loop below indexes calls, orders and sids by
        // the same position.
        ASSERT_EQ(fake.calls.size(), expected.size());
        const std::vector<std::string> orders = {"Action,To", "To,Action", "To,Action",
                                                 "Action,To", "To,Action", "To,Action"};
        const std::vector<std::string> sids = {"", "s3ss10n", "s3ss10n", "", "s3ss10n", "s3ss10n"};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(fake.calls[i].operation);
            EXPECT_EQ(fake.calls[i].body, expected[i]);
            EXPECT_EQ(fake.calls[i].headerOrder, orders[i]);
            EXPECT_EQ(fake.calls[i].sid, sids[i]);
            EXPECT_EQ(fake.calls[i].contentType, "application/soap+xml; charset=\"utf-8\"");
            // UTF-8 without a byte-order mark.
            EXPECT_EQ(fake.calls[i].body.rfind("<soap:Envelope", 0), 0u);
        }
    }
}

// A search entry without the link, the kind and the silo comes back as the
// register gave it; an empty NIP or REGON is refused before any call.
TEST(RejestrRegon, AnEntryWithoutTheCutElementsIsUnchangedAndEmptyNumbersAskNothing)
{
    RegonFake fake;
    fake.replies["DaneSzukajPodmioty"] =
        Envelope("DaneSzukajPodmioty", Escaped("<root><dane><Regon>012345678</Regon><Nazwa>A &amp; B</Nazwa></dane></root>"));
    TdmBRI bri = fake.Client();
    // The ampersand is decoded by the parser and escaped again when the node is written, so the
    // text comes back unchanged.
    EXPECT_EQ(bri.DaneRegon("5260250274"), "<dane><Regon>012345678</Regon><Nazwa>A &amp; B</Nazwa></dane>");
    fake.calls.clear();
    struct Case {
        const char* name;
        std::function<std::string()> call;
        const char* error;
    };
    // " - - " holds characters but no digits; once dashes and blanks are dropped it is empty, as
    // is the REGON of two blanks after trimming. The lambdas share one client, captured by
    // reference.
    const std::vector<Case> cases = {
        {"empty NIP", [&] { return bri.DaneRegon(""); }, "Nie podano NIP"},
        {"dashes and blanks only", [&] { return bri.DaneRegon(" - - "); }, "Nie podano NIP"},
        {"empty REGON", [&] { return bri.PelneDaneRegon("  "); }, "Nie podano numeru REGON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "asked";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    // Empty because both methods check the number before Zaloguj, so not even a login goes out.
    EXPECT_EQ(fake.Operations(), std::vector<std::string>{});
}

TEST(RejestrRegon, FullReportAlwaysNamesTheLegalEntityReportAndReadsAMultipartReply)
{
    RegonFake fake;
    const std::string report = "<root><dane><praw_regon14>01234567800000</praw_regon14>"
                               "<praw_nazwa>Spółka Medyczna</praw_nazwa></dane></root>";
    const std::string envelope = Envelope("DanePobierzPelnyRaport", Escaped(report));
    // The envelope is the first part, behind its own headers and a blank line. CzescXml must cut
    // it out exactly: the CR LF before the closing marker belongs to the marker.
    fake.replies["DanePobierzPelnyRaport"] = "--uuid:b1\r\nContent-ID: <root>\r\n"
                                             "Content-Type: application/xop+xml;charset=utf-8\r\n\r\n" +
                                             envelope + "\r\n--uuid:b1--\r\n";
    // The boundary is quoted, and a start parameter follows, so taking everything after the equals
    // sign would give a marker that is not in the body.
    fake.contentTypes["DanePobierzPelnyRaport"] =
        "multipart/related; type=\"application/xop+xml\"; boundary=\"uuid:b1\"; start=\"<root>\"";
    TdmBRI bri = fake.Client();
    const std::string xml = bri.PelneDaneRegon("012345678");
    EXPECT_EQ(fake.Operations(), (std::vector<std::string>{"Zaloguj", "DanePobierzPelnyRaport", "Wyloguj"}));
    EXPECT_NE(fake.calls[1].body.find("<ns:pRegon>012345678</ns:pRegon>"), std::string::npos);
    EXPECT_NE(fake.calls[1].body.find("<ns:pNazwaRaportu>PublDaneRaportPrawna</ns:pNazwaRaportu>"),
              std::string::npos);
    EXPECT_EQ(xml, "<dane><praw_regon14>01234567800000</praw_regon14><praw_nazwa>Spółka Medyczna</praw_nazwa></dane>");
}

TEST(RejestrRegon, NothingFoundIsEmptyAndFailuresRaiseWithoutALogout)
{
    struct Case {
        const char* name;
        std::string reply;
        int status;
        const char* message;   // nullptr: empty result, no failure
    };
    // The two cut texts fail at different places: the first breaks the envelope, so Wywolaj
    // raises, while the second is a whole envelope around a broken entry, so TrescOdpowiedziRegon
    // raises. The DOCTYPE case is well formed and is refused because ParsujDane accepts no
    // document type. The fault comes with status 500, yet its reason text is what gets reported.
    const std::vector<Case> cases = {
        {"nothing found", Envelope("DaneSzukajPodmioty",
                                   Escaped("<root><dane><ErrorCode>4</ErrorCode><ErrorMessagePl>Nie znaleziono "
                                           "podmiotu</ErrorMessagePl></dane></root>")),
         200, nullptr},
        {"empty result", Envelope("DaneSzukajPodmioty", ""), 200, nullptr},
        {"other error code", Envelope("DaneSzukajPodmioty",
                                      Escaped("<root><dane><ErrorCode>7</ErrorCode><ErrorMessagePl>Brak sesji"
                                              "</ErrorMessagePl></dane></root>")),
         200, "Błąd usługi REGON : Brak sesji"},
        {"fault", "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body><s:Fault><s:Code>"
                  "<s:Value>s:Receiver</s:Value></s:Code><s:Reason><s:Text xml:lang=\"pl\">Przekroczono limit"
                  "</s:Text></s:Reason></s:Fault></s:Body></s:Envelope>",
         500, "Błąd usługi REGON : Przekroczono limit"},
        {"envelope cut short", Envelope("DaneSzukajPodmioty", Escaped(kEntry)).substr(0, 300), 200,
         "Błędna odpowiedź rejestru REGON"},
        {"entry cut short", Envelope("DaneSzukajPodmioty", Escaped(std::string(kEntry).substr(0, 120))), 200,
         "Błędna odpowiedź rejestru REGON"},
        {"not XML", "Service Unavailable", 503, "Błędna odpowiedź rejestru REGON"},
        {"document type", "<!DOCTYPE x [<!ENTITY e \"boom\">]>" + Envelope("DaneSzukajPodmioty", "&e;"), 200,
         "Błędna odpowiedź rejestru REGON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegonFake fake;
        fake.replies["DaneSzukajPodmioty"] = c.reply;
        fake.statuses["DaneSzukajPodmioty"] = c.status;
        TdmBRI bri = fake.Client();
        if (!c.message) {
            EXPECT_EQ(bri.DaneRegon("5260250274"), "");
            // Both empty answers return normally, so DaneRegon reaches its Wyloguj and the logout
            // is the last request.
            EXPECT_EQ(fake.Operations().back(), "Wyloguj");
            continue;
        }
        try {
            bri.DaneRegon("5260250274");
            ADD_FAILURE() << "no failure";
        } catch (const Error& e) {
            // A prefix is compared because Wywolaj appends the operation, and for an unreadable
            // reply the HTTP status, to the message.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
        // The error leaves DaneRegon between the question and Wyloguj, so no logout is recorded.
        EXPECT_EQ(fake.Operations(), (std::vector<std::string>{"Zaloguj", "DaneSzukajPodmioty"}));
    }
}

TEST(RejestrRegon, ARefusedLoginAsksNothingElse)
{
    RegonFake fake;
    // A well-formed reply with an empty session id is how a refusal looks; Zaloguj raises on it
    // before the search is sent.
    fake.replies["Zaloguj"] = Envelope("Zaloguj", "");
    TdmBRI bri = fake.Client();
    EXPECT_THROW(bri.DaneRegon("5260250274"), Error);
    EXPECT_EQ(fake.Operations(), (std::vector<std::string>{"Zaloguj"}));
}

// A firm row in memory with the columns the register fills.
void FirmRow(TQelClientDataSet& ds, const std::map<std::string, std::string>& values)
{
    // The columns have to cover the names in both field lists, because UzupelnijFirme looks a
    // field up by name for every value that is not empty.
    for (const char* name : {"NIP", "NAZWA", "ADRWOJEWODZTWO", "ADRPOWIAT", "ADRGMINA", "ADRPOCZTA", "ADRMIEJSCOWOSC",
                             "ADRKODPOCZTOWY", "ADRULICA", "ADRDOM", "ADRLOKAL", "ADRTELEFON", "KORMAIL", "REGON14",
                             "REGON"}) {
        TQelFieldDef def;
        def.Name = name;
        def.Size = 120;
        ds.AddFieldDef(def);
    }
    ds.CreateDataSet();
    // Appends the row even when values is empty, since UzupelnijFirme refuses a dataset with no
    // row.
    ds.Append();
    for (const auto& [name, value] : values)
        ds.FieldByName(name).SetAsString(value);
    // Posting returns the dataset to browse, so a test can see UzupelnijFirme open the edit by
    // itself.
    ds.Post();
}

TEST(RejestrRegon, FillingKeepsFilledFieldsAndReplacesADash)
{
    TQelClientDataSet ds;
    FirmRow(ds, {{"NAZWA", "Nasza nazwa"}, {"ADRMIEJSCOWOSC", "-"}, {"ADRULICA", " - "}, {"ADRDOM", "7"}});
    UzupelnijFirme(ds, PolaFirmyZDanychRegon(TrescOdpowiedziRegon(kEntry, true)));
    // Still in edit, as the filling does not post.
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    // REGON and REGON14 match here because the entry has one nine-character number that serves
    // both. The postcode already has its dash, so it is copied unchanged.
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"NAZWA", "Nasza nazwa"},        // filled: kept
        {"ADRMIEJSCOWOSC", "Warszawa"},  // "-": replaced
        {"ADRULICA", "ul. Lipowa"},      // "-" with blanks: replaced
        {"ADRDOM", "7"},                 // filled: kept
        {"ADRLOKAL", ""},                // empty in the answer: stays empty
        {"ADRKODPOCZTOWY", "02-123"},
        {"ADRWOJEWODZTWO", "MAZOWIECKIE"},
        {"REGON", "012345678"},
        {"REGON14", "012345678"},
    };
    for (const auto& [field, value] : expected)
        EXPECT_EQ(ds.FieldByName(field).AsString(), value) << field;
}

TEST(RejestrRegon, FullReportFieldsTakeTheFirstNonEmptyElement)
{
    struct Case {
        const char* name;
        std::string report;
        std::map<std::string, std::string> expected;
    };
    // The first report puts an empty lokpraw_nazwa before praw_nazwa and an empty praw_adresEmail
    // before praw_adresEmail2, so the later names must win. Its postcode 02123 gains a dash, and
    // its 14-character number stays whole in REGON14 but gives 012345678 in REGON. In the second,
    // the name is joined from surname and first name, and REGON14 has no source, so it stays
    // empty.
    const std::vector<Case> cases = {
        {"legal entity",
         "<dane><praw_nip>5260250274</praw_nip><lokpraw_nazwa></lokpraw_nazwa><praw_nazwa>Spółka</praw_nazwa>"
         "<praw_adSiedzWojewodztwo_Nazwa>MAZOWIECKIE</praw_adSiedzWojewodztwo_Nazwa>"
         "<praw_adSiedzKodPocztowy>02123</praw_adSiedzKodPocztowy>"
         "<praw_adSiedzMiejscowoscPoczty_Nazwa>Warszawa</praw_adSiedzMiejscowoscPoczty_Nazwa>"
         "<praw_adSiedzNumerNieruchomosci>5</praw_adSiedzNumerNieruchomosci>"
         "<praw_numerTelefonu>221234567</praw_numerTelefonu><praw_adresEmail/>"
         "<praw_adresEmail2>biuro@spolka.pl</praw_adresEmail2><praw_regon14>01234567800000</praw_regon14></dane>",
         {{"NIP", "5260250274"},
          {"NAZWA", "Spółka"},
          {"ADRWOJEWODZTWO", "MAZOWIECKIE"},
          {"ADRKODPOCZTOWY", "02-123"},
          {"ADRPOCZTA", "Warszawa"},
          {"ADRDOM", "5"},
          {"ADRTELEFON", "221234567"},
          {"KORMAIL", "biuro@spolka.pl"},
          {"REGON14", "01234567800000"},
          {"REGON", "012345678"}}},
        {"natural person without a trade name",
         "<dane><fiz_nip>1234563218</fiz_nip><fiz_nazwisko>Kowalski</fiz_nazwisko><fiz_imie1>Jan</fiz_imie1>"
         "<fiz_imie2></fiz_imie2><fiz_regon9>123456785</fiz_regon9>"
         "<fiz_adSiedzMiejscowosc_Nazwa>Kraków</fiz_adSiedzMiejscowosc_Nazwa></dane>",
         {{"NIP", "1234563218"},
          {"NAZWA", "Kowalski Jan"},
          {"ADRMIEJSCOWOSC", "Kraków"},
          {"REGON", "123456785"},
          {"REGON14", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQelClientDataSet ds;
        FirmRow(ds, {});
        UzupelnijFirme(ds, PolaFirmyZPelnegoRaportu(c.report));
        for (const auto& [field, value] : c.expected)
            EXPECT_EQ(ds.FieldByName(field).AsString(), value) << field;
    }
}

TEST(RejestrRegon, AnAnswerThatIsNotXmlFillsNothing)
{
    TQelClientDataSet ds;
    FirmRow(ds, {{"NAZWA", "-"}});
    // Three ways to be no answer: the first has unclosed tags and fails in the parser, while the
    // bare word and the empty text parse inside the added root but leave it without an element.
    for (const std::string& bad : {std::string("<dane><Nazwa>Urwana"), std::string("Brak"), std::string()}) {
        EXPECT_THROW(PolaFirmyZDanychRegon(bad), Error) << bad;
        EXPECT_THROW(PolaFirmyZPelnegoRaportu(bad), Error) << bad;
    }
    // The error comes while the list is built, before any dataset is involved, so the row stays in
    // browse with its dash.
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "-");
}

} // namespace

namespace {

// The service's settings come from system.ini; the user key only in the
// protected form under the installation's key.
TEST(RejestrRegon, SettingsTakeOnlyAProtectedKeyAndAnHttpsAddress)
{
    const std::string folder = ::testing::TempDir() + "regon-settings-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    const std::string keyFile = folder + "/klucz.sekretow";
    std::filesystem::remove(keyFile);
    CreateSecretKeyFile(keyFile);
    // The same file is named in each ini below, so UstawieniaRegonZIni loads the key these values
    // were protected with.
    const SecretKey key = LoadSecretKey(keyFile);
    const std::string adres = "https://wyszukiwarkaregon.example/wsBIR/UslugaBIRzewnPubl.svc";
    struct Case {
        const char* name;
        std::string adres, klucz;
        const char* error;   // nullptr: read
    };
    // The clear-text key and the plain http address each have the other setting in order, so the
    // message shows which check refused. The third value is properly protected, but under another
    // name, and its empty error text means that any Error is accepted.
    const std::vector<Case> cases = {
        {"protected", adres, ProtectSecret("abcde12345abcde12345", "REGON.KLUCZ", key), nullptr},
        {"in clear", adres, "abcde12345abcde12345", "Klucz usługi REGON nie jest zabezpieczony"},
        {"another column's value", adres, ProtectSecret("abcde12345abcde12345", "FIRMY.P1_HASLO", key), ""},
        {"no key", adres, "", "Brak ustawień usługi REGON (system.ini [REGON] ADRES, KLUCZ)"},
        {"plain http", "http://wyszukiwarkaregon.example/wsBIR/UslugaBIRzewnPubl.svc",
         ProtectSecret("abcde12345abcde12345", "REGON.KLUCZ", key), "Adres usługi REGON musi zaczynać się od https://"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQelParamList ini;
        ini.WriteAsString("PROGRAM", "KluczSekretow", keyFile);
        ini.WriteAsString("REGON", "ADRES", c.adres);
        ini.WriteAsString("REGON", "KLUCZ", c.klucz);
        if (!c.error) {
            const UstawieniaRegon u = UstawieniaRegonZIni(ini);
            EXPECT_EQ(u.Adres, adres);
            EXPECT_EQ(u.KluczUzytkownika, "abcde12345abcde12345");
            EXPECT_EQ(u.Przestrzen, "http://CIS/BIR/PUBL/2014/07");
            EXPECT_EQ(u.AdresTo, "");
            // The namespace and the destination when the register moves them.
            ini.WriteAsString("REGON", "PRZESTRZEN", "https://rejestr.example/BIR/PUBL/2014/07");
            ini.WriteAsString("REGON", "WSA_TO", "https://rejestr.example/wsBIR/UslugaBIRzewnPubl.svc");
            const UstawieniaRegon z = UstawieniaRegonZIni(ini);
            EXPECT_EQ(z.Przestrzen, "https://rejestr.example/BIR/PUBL/2014/07");
            EXPECT_EQ(z.AdresTo, "https://rejestr.example/wsBIR/UslugaBIRzewnPubl.svc");
            continue;
        }
        try {
            UstawieniaRegonZIni(ini);
            ADD_FAILURE() << "read";
        } catch (const Error& e) {
            // An empty expected text checks only that an Error was raised.
            if (*c.error) {
                EXPECT_STREQ(e.what(), c.error);
            }
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace
