// The exchange of the medical-device orders with the NFZ broker, against
// the fake broker over HTTPS on 127.0.0.1: the login, logout and service
// envelopes as the broker receives them (each valid against the published
// schemas), the sender checks made before anything is sent, the password
// warnings, and the status and document requests with the order row and
// the log row they leave.
#include "dBrokerWyrMed.h"

#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelUserInteraction.h"
#include "QelZip.h"
#include "oDaneWizyty.h"
#include "support/BrokerSchemas.h"
#include "support/FakeBroker.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::FakeBroker;

namespace {

// Runs the order exchange end to end: the module talks over HTTPS to a fake broker that records
// the requests, and the tests compare those bodies, the order row and the log rows with the
// expected ones. The fixture holds the settings, variables, account and clock; a test changes them
// and calls Nowy() for a module that starts from the new values. An operation normally makes three
// requests, login, service call and logout, found by position after a count taken beforehand. One
// order, key 500 version 1, is there for each test.
constexpr const char* kLt = "http://xml.kamsoft.pl/ws/kaas/login_types";
constexpr const char* kCom = "http://xml.kamsoft.pl/ws/common";

// Members are destroyed in reverse order of declaration, so dm_ has to stay last: it is given
// pointers to ini_, zmienne_ and the visit, and its account callback reads konto_.
class WymianaWyrMed : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        const char* tmp = std::getenv("TMPDIR");
        // The process number keeps test processes running side by side out of each other's folder.
        // The removal below clears what an earlier process with the same number may have left.
        katalog_ = std::string(tmp ? tmp : "/tmp") + "/wymiana_wyrmed_" + std::to_string(::getpid());
        std::filesystem::remove_all(katalog_);
        // The mode of a new folder depends on the umask, so the chmod below sets 0700 whatever
        // that is.
        std::filesystem::create_directories(katalog_);
        ::chmod(katalog_.c_str(), 0700);
        fake_ = std::make_unique<FakeBroker>();
        // The password holds characters that XML reserves, so a login body that failed to escape
        // them would not be well-formed.
        fake_->AddUser("lekarz1", "tajne&<haslo");
        // The host and the CA file come from the fake itself, so the module both reaches it and
        // accepts its certificate.
        const nfzbroker::BrokerNFZSettings s = fake_->Settings();
        ini_.WriteAsString("BROKER_NFZ", "EzwmHost", s.EzwmHost);
        ini_.WriteAsString("BROKER_NFZ", "CaFile", s.CaFile);
        zmienne_.WriteAsString("Domyslne", "KCh", "07");
        konto_.usr = "lekarz1";
        konto_.psw = "tajne&<haslo";
        ekran_ = std::make_shared<ScriptedInteraction>();
        // The setting outlives the test, so the former interaction is kept here and put back in
        // TearDown.
        poprzedni_ = SetUserInteraction(ekran_);
        wizyta_ = std::make_unique<TobjDaneWizyty>(*system_, KontekstWizyty{});
        // Patient 11 and stay 22 are those of the order inserted below; the two places have to
        // change together.
        wizyta_->UstawPacjentaPobytWizyte(11, 22, 33);
        // The order number contains "&" and "<", so each request naming it must escape it in an
        // attribute. The PDFZIP value "stary" is a marker that shows whether an operation replaced
        // the stored document.
        Exec("INSERT INTO WYROBY_MEDYCZNE (KLUCZ, WERSJA, PACJENT, POBYT, ZAKLAD, STATUS, WYSLANY, PRZYJETY, NR_ZLEC_NFZ, ID_DOK_NFZ, "
             "PDFZIP) VALUES (500, 1, 11, 22, 1, '+', 'T', 'T', '0107&<12', 'DOK-1', 'stary')");
        // Comes last, because it hands the filled settings and the prepared visit to the module
        // and opens the orders.
        Nowy();
    }
    void TearDown() override
    {
        // The module holds a bare pointer to the visit, so it goes first. The interaction is
        // restored once both are gone.
        dm_.reset();
        wizyta_.reset();
        SetUserInteraction(poprzedni_);
        fake_.reset();
        std::filesystem::remove_all(katalog_);
    }
    // Puts a freshly built module in place of the present one. Tests call it after changing ini_
    // or zmienne_, so that the next operation works from the new values and not from anything the
    // former module took over.
    void Nowy()
    {
        BrokerWyrMedContext c;
        c.Ini = &ini_;
        c.Variables = &zmienne_;
        // The account is read when the module asks for it, so it gets konto_ as it stands at that
        // moment, not as it was when the module was built.
        c.KontoNFZ = [this] { return konto_; };
        c.KatalogRoboczy = katalog_;
        // Appears in the requests as wersja-sys="17,5", with a decimal comma.
        c.WersjaProgramu = 17.5;
        c.Zegar = [] { return EncodeDate(2024, 5, 6) + EncodeTime(7, 8, 9, 0); };
        dm_ = std::make_unique<TdmBrokerWyrMed>(*system_, c);
        // The visit is set before the orders are opened. Ownership stays with wizyta_; the module
        // only points at it.
        dm_->objDaneWizyty = wizyta_.get();
        dm_->WyrobyMedyczneOtwarcie();
    }
    // Gives the first row as column name to text, or an empty map when there is no row. NULL
    // becomes "<null>" so that it differs from an empty text, a difference the expected rows rely
    // on: STATUSDOK starts as "<null>" and becomes "".
    std::map<std::string, std::string> Wiersz(const std::string& sql)
    {
        TQelSqlProvider* p = system_->NewProvider();
        TQelClientDataSet ds;
        ds.SetProvider(p);
        ds.QuickExecSQL(sql);
        std::map<std::string, std::string> w;
        if (!ds.Eof())
            for (int i = 0; i < ds.FieldCount(); ++i)
                w[ds.Fields(i).FieldName()] = ds.Fields(i).IsNull() ? std::string("<null>") : ds.Fields(i).AsString();
        ds.Close();
        // The data set lets go of the provider before the provider is freed, so its destructor
        // does not meet a dangling pointer.
        ds.SetProvider(nullptr);
        system_->FreeProvider(p);
        return w;
    }
    std::map<std::string, std::string> Zlecenie()
    {
        return Wiersz("SELECT STATUS, STATUSDOK, NR_ZLEC_NFZ, ID_DOK_NFZ, PDFZIP, PDFZIPWER FROM WYROBY_MEDYCZNE "
                      "WHERE KLUCZ = 500 AND WERSJA = 1");
    }
    // A number without a log row gives an empty map, on which a lookup with at() throws and a
    // comparison with an expected row fails.
    std::map<std::string, std::string> Log(int lp)
    {
        return Wiersz("SELECT LP, OPERACJA, ANULOWANIE, POPRAWNOSC_KOM, POPRAWNOSC_DOK, BLEDY, STATUS FROM "
                      "WYROBY_MEDYCZNE_KOM WHERE KLUCZ = 500 AND WERSJA = 1 AND LP = " + std::to_string(lp));
    }
    std::int64_t IleLogow() { return Value("SELECT COUNT(*) FROM WYROBY_MEDYCZNE_KOM").AsInteger(); }
    // The request bodies the fake saw, each checked against the schemas.
    std::vector<FakeBroker::Seen> Widziane()
    {
        auto seen = fake_->Requests();
        // The streamed text is evaluated only when the expectation fails, so front() is not called
        // on an empty list of errors.
        for (const auto& s : seen)
            EXPECT_TRUE(s.schemaErrors.empty()) << s.element << ": " << s.schemaErrors.front() << "\n" << s.body;
        return seen;
    }

    std::string katalog_;
    std::unique_ptr<FakeBroker> fake_;
    TQelParamList ini_, zmienne_;
    TQelServiceLogin konto_;
    std::shared_ptr<ScriptedInteraction> ekran_;
    std::shared_ptr<UserInteraction> poprzedni_;
    std::unique_ptr<TobjDaneWizyty> wizyta_;
    std::unique_ptr<TdmBrokerWyrMed> dm_;
};

// Replaces what stands between the first od and the next do_ by "*", keeping both markers:
// "<a>5</a>" with "<a>" and "</a>" becomes "<a>*</a>". The text comes back unchanged when either
// marker is absent.
std::string Bez(const std::string& tekst, const std::string& od, const std::string& do_)
{
    const std::size_t a = tekst.find(od);
    // Without the first marker the search is skipped, because npos plus the marker's length would
    // wrap round to a small position and could find an unrelated end marker.
    const std::size_t b = a == std::string::npos ? a : tekst.find(do_, a + od.size());
    return b == std::string::npos ? tekst : tekst.substr(0, a + od.size()) + "*" + tekst.substr(b);
}

TEST_F(WymianaWyrMed, TheLoginCarriesTheCredentialItemsTheBranchNeedsEscaped)
{
    struct Case {
        const char* kch;
        const char* typ;
        const char* ident;
        const char* lek;
        std::string items;
    };
    // Builds one credential item with the exact indentation and line breaks of the login body. The
    // value goes in as given, so the table has to pass it already escaped, as in "NPWZ&lt;1&gt;".
    auto item = [](const char* n, const std::string& v) {
        return "        <auth:item>\n          <auth:name>" + std::string(n) + "</auth:name>\n          <auth:value>\n"
               "            <auth:stringValue>" + v + "</auth:stringValue>\n          </auth:value>\n        </auth:item>\n";
    };
    // Branch 07 sends only the branch and the login. Branches 01 and 04 add the type, raised to
    // upper case ("lek" is sent as "LEK"), type SWD adds the provider's identifier, and the last
    // case adds the doctor's identifier from the account. The order of the items matters, since
    // the whole body is compared.
    const std::vector<Case> cases = {
        {"07", "", "", "", item("domain", "07") + item("login", "lekarz1")},
        {"01", "lek", "", "", item("domain", "01") + item("type", "LEK") + item("login", "lekarz1")},
        {"01", "SWD", "060/1", "", item("domain", "01") + item("type", "SWD") + item("idntSwd", "060/1") +
                                       item("login", "lekarz1")},
        {"04", "SWD", "060/1", "NPWZ<1>", item("domain", "04") + item("type", "SWD") + item("idntSwd", "060/1") +
                                              item("idntLek", "NPWZ&lt;1&gt;") + item("login", "lekarz1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kch + std::string(" ") + c.typ);
        zmienne_.WriteAsString("Domyslne", "KCh", c.kch);
        zmienne_.WriteAsString("Firma", "EWUS_TYP", c.typ);
        zmienne_.WriteAsString("Firma", "EWUS_IDENT", c.ident);
        konto_.idntLek = c.lek;
        Nowy();
        // Requests pile up over the loop, so the count before the call gives the positions of this
        // case: login at przed, service call at przed + 1, logout at przed + 2.
        const std::size_t przed = fake_->Requests().size();
        EXPECT_EQ(dm_->PobierzStatus(), 1);
        const auto seen = Widziane();
        // ASSERT, because the positions up to przed + 2 are indexed below.
        ASSERT_EQ(seen.size(), przed + 3);
        const FakeBroker::Seen& login = seen[przed];
        EXPECT_EQ(login.path, "/ws-broker-server-ezlec/services/Auth");
        EXPECT_EQ(login.action, "\"login\"");
        // Compared character for character, white space included, so any change in how the
        // envelope is laid out shows here.
        EXPECT_EQ(login.body,
                  "<?xml version=\"1.0\"?>\n<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                  "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                  "xmlns:auth=\"" + std::string(kLt) + "\">\n  <soapenv:Header/>\n  <soapenv:Body>\n    <auth:login>\n"
                  "      <auth:credentials>\n" + c.items + "      </auth:credentials>\n"
                  "      <auth:password>tajne&amp;&lt;haslo</auth:password>\n    </auth:login>\n  </soapenv:Body>\n"
                  "</soapenv:Envelope>\n");
        const FakeBroker::Seen& logout = seen[przed + 2];
        EXPECT_EQ(logout.element, "logout");
        EXPECT_EQ(logout.action, "\"logout\"");
        // The logout must close the very session the service call used. The check for a non-empty
        // session keeps two empty values from passing as equal.
        EXPECT_EQ(logout.session, seen[przed + 1].session);
        EXPECT_EQ(logout.token, seen[przed + 1].token);
        EXPECT_FALSE(logout.session.empty());
        EXPECT_EQ(logout.body,
                  "<?xml version=\"1.0\"?>\n<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                  "xmlns:com=\"" + std::string(kCom) + "\" xmlns:auth=\"" + kLt + "\">\n  <soapenv:Header>\n"
                  "    <com:authToken id=\"" + logout.token + "\"/>\n    <com:session id=\"" + logout.session +
                  "\"/>\n  </soapenv:Header>\n  <soapenv:Body>\n    <auth:logout/>\n  </soapenv:Body>\n"
                  "</soapenv:Envelope>\n");
    }
    // No session is left open after the loop, so each login was matched by its logout.
    EXPECT_EQ(fake_->OpenSessions(), 0u);
}

TEST_F(WymianaWyrMed, TheStatusAndDocumentRequestsNameTheOrderEscaped)
{
    struct Case {
        int (TdmBrokerWyrMed::*operacja)();
        const char* akcja;
        const char* typ;
        const char* ns;
    };
    // Verification and document are fetched by the same action in the same namespace; only the typ
    // attribute tells the broker which of the two is wanted.
    const std::vector<Case> cases = {
        {&TdmBrokerWyrMed::PobierzStatus, "getDocumentStatus", "/ws/broker/nfz/xml/e-zpo/statusy/status-zlecenia",
         "/ws/broker/nfz/xml/e-zpo/status-request/v2.1"},
        {&TdmBrokerWyrMed::PobierzWeryfikacje, "getDocument", "/xml/e-zpo/dok-wynik-weryfikacji",
         "/ws/broker/nfz/xml/e-zpo/document-request/v2.1"},
        {&TdmBrokerWyrMed::PobierzDokument, "getDocument", "/xml/e-zpo/dok-zlecenia-pdf",
         "/ws/broker/nfz/xml/e-zpo/document-request/v2.1"},
    };
    fake_->AnswerStream("getDocument", "d.zip", PackBytes("d.pdf", "%PDF-1.4"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typ);
        const std::size_t przed = fake_->Requests().size();
        (dm_.get()->*c.operacja)();
        const auto seen = Widziane();
        ASSERT_EQ(seen.size(), przed + 3);
        // The middle one of the three requests, between the login and the logout.
        const FakeBroker::Seen& b = seen[przed + 1];
        EXPECT_EQ(b.path, "/ws-broker-server-ezlec/services/ServiceBroker");
        EXPECT_EQ(b.action, "\"executeService\"");
        // Has to be checked here, because the comparison below masks the session and would accept
        // an empty one.
        EXPECT_FALSE(b.session.empty());
        // The date, session and token are masked and the rest is compared character for character.
        // Bez replaces only the first occurrence, which is enough because each of the three
        // markers occurs once in the body.
        EXPECT_EQ(Bez(Bez(Bez(b.body, "<brok:date>", "</brok:date>"), "session id=\"", "\""), "authToken id=\"", "\""),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soapenv:Envelope "
                  "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:com=\"" + std::string(kCom) +
                  "\" xmlns:brok=\"http://xml.kamsoft.pl/ws/broker\">\n  <soapenv:Header>\n"
                  "    <com:session id=\"*\" xmlns:ns1=\"" + kCom + "\"/>\n"
                  "    <com:authToken id=\"*\" xmlns:ns1=\"" + kCom + "\"/>\n  </soapenv:Header>\n  <soapenv:Body>\n"
                  "    <brok:executeService>\n      <com:location>\n"
                  "        <com:namespace>nfz.gov.pl/ws/broker/nfz/e-zpo/zlecenie</com:namespace>\n"
                  "        <com:localname>" + c.akcja + "</com:localname>\n        <com:version>2.1</com:version>\n"
                  "      </com:location>\n      <brok:date>*</brok:date>\n      <brok:payload>\n"
                  "        <brok:textload>\n          <v1:komunikat xmlns:v1=\"https://ezwm.nfz.gov.pl" + c.ns +
                  "\" typ=\"https://ezwm.nfz.gov.pl" + c.typ + "\" nazwa-sys=\"S.TARVEL\" wersja-sys=\"17,5\" "
                  "nr-zlecenia-nfz=\"0107&amp;&lt;12\" id-tech-dokumentu-nfz=\"DOK-1\"/>\n        </brok:textload>\n"
                  "      </brok:payload>\n    </brok:executeService>\n  </soapenv:Body>\n</soapenv:Envelope>\n");
    }
}

TEST_F(WymianaWyrMed, TheSenderAndTheCredentialsAreCheckedBeforeAnythingIsSent)
{
    struct Case {
        const char* kch;
        const char* typ;
        const char* ident;
        const char* login;
        const char* haslo;
        const char* blad;   // "" accepted
    };
    // The branch must be a single two-digit code from "01" to "16", so "1", "17", an empty text
    // and "01;02" are refused. Branches 01, 05 and 12 need a type, and an unknown one such as
    // "XYZ" counts as missing; 07 and 16 do without. SWD also needs an identifier, LEK does not.
    const std::vector<Case> cases = {
        {"1", "", "", "lekarz1", "tajne&<haslo", "Brak lub błędny oddział NFZ w danych instalacji"},
        {"17", "", "", "lekarz1", "tajne&<haslo", "Brak lub błędny oddział NFZ w danych instalacji"},
        {"", "", "", "lekarz1", "tajne&<haslo", "Brak lub błędny oddział NFZ w danych instalacji"},
        {"01;02", "", "", "lekarz1", "tajne&<haslo", "Brak lub błędny oddział NFZ w danych instalacji"},
        {"01", "", "", "lekarz1", "tajne&<haslo", "Brak typu świadczeniodawcy w danych instalacji"},
        {"12", "XYZ", "", "lekarz1", "tajne&<haslo", "Brak typu świadczeniodawcy w danych instalacji"},
        {"05", "SWD", "", "lekarz1", "tajne&<haslo", "Brak identyfikatora świadczeniodawcy w danych instalacji"},
        {"07", "", "", "", "tajne&<haslo", "Brak danych logowania"},
        {"07", "", "", "lekarz1", "", "Brak danych logowania"},
        {"01", "LEK", "", "lekarz1", "tajne&<haslo", ""},
        {"16", "", "", "lekarz1", "tajne&<haslo", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kch) + "/" + c.typ + "/" + c.login);
        zmienne_.WriteAsString("Domyslne", "KCh", c.kch);
        zmienne_.WriteAsString("Firma", "EWUS_TYP", c.typ);
        zmienne_.WriteAsString("Firma", "EWUS_IDENT", c.ident);
        konto_.usr = c.login;
        konto_.psw = c.haslo;
        Nowy();
        const std::size_t przed = fake_->Requests().size();
        const std::int64_t logi = IleLogow();
        // An empty expected text starts with the terminating zero, so this is true just for the
        // cases that must be refused.
        if (*c.blad) {
            try {
                dm_->PobierzStatus();
                ADD_FAILURE() << "accepted";
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()), c.blad);
            }
            // A refusal leaves neither a request nor a log row. That sets it apart from a login
            // the broker rejects, which gives result 0 and is logged.
            EXPECT_EQ(fake_->Requests().size(), przed);
            EXPECT_EQ(IleLogow(), logi);
        } else {
            EXPECT_EQ(dm_->PobierzStatus(), 1);
            EXPECT_EQ(fake_->Requests().size(), przed + 3);
        }
    }
    // Every branch code is accepted where no type is needed.
    zmienne_.WriteAsString("Firma", "EWUS_TYP", "LEK");
    konto_.usr = "lekarz1";
    konto_.psw = "tajne&<haslo";
    // LEK satisfies the branches that want a type and needs no identifier, so the branch code is
    // the only thing that varies here.
    for (const char* k : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15", "16"}) {
        SCOPED_TRACE(k);
        zmienne_.WriteAsString("Domyslne", "KCh", k);
        Nowy();
        EXPECT_EQ(dm_->PobierzStatus(), 1);
    }
}

TEST_F(WymianaWyrMed, TheLoginReturnsWarnOfTheExpiringPasswordAndTheExchangeGoesOn)
{
    // The line feed stands before the carriage return, and the comparison with the shown message
    // is exact.
    const std::string druga = "\n\rProszę zmienić hasło po stronie właściwego systemu portalowego w OW NFZ";
    struct Case {
        const char* zwrot;
        std::string komunikat;   // "" none
    };
    // Code 001 takes the number of days from the braces, blanks dropped: "{5 }" gives 5. Without
    // braces, or with nothing in them, no message is shown. Codes 002 and 003 have fixed wording,
    // and 000 gives no warning.
    const std::vector<Case> cases = {
        {"[001] Hasło wygaśnie za {5 } dni", "Uwaga! Za 5 dni hasło wygaśnie!" + druga},
        {"[001] Hasło wygaśnie wkrótce", ""},
        {"[001] Hasło wygaśnie {}", ""},
        {"[002] Hasło wygaśnie jutro", "Uwaga! Za 1 dzień hasło wygaśnie!" + druga},
        {"[003] Hasło wygaśnie dziś", "Uwaga! Z końcem dnia dzisiejszego hasło wygaśnie!" + druga},
        {"[000] Użytkownik został prawidłowo zalogowany.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zwrot);
        // The messages pile up in the interaction, so they are cleared to leave only those of this
        // case.
        ekran_->infos.clear();
        // Replaces the next reply only, which is the login's; the service call and the logout are
        // again answered by the fake itself.
        fake_->ReplyNextWith("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                             "<soapenv:Header><ns1:session xmlns:ns1=\"" + std::string(kCom) + "\" id=\"S1\"/>"
                             "<ns1:authToken xmlns:ns1=\"" + kCom + "\" id=\"T1\"/></soapenv:Header><soapenv:Body>"
                             "<ns1:loginReturn xmlns:ns1=\"" + kLt + "\">" + c.zwrot + "</ns1:loginReturn>"
                             "</soapenv:Body></soapenv:Envelope>", 200);
        dm_->PobierzStatus();
        EXPECT_EQ(ekran_->infos, c.komunikat.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.komunikat});
        // The exchange went on to the broker with the session of the reply.
        const auto seen = fake_->Requests();
        // The last request is the logout and the one before it the service call, which must carry
        // the session taken from the replaced login reply.
        EXPECT_EQ(seen[seen.size() - 2].session, "S1");
    }
}

TEST_F(WymianaWyrMed, TheOperationsLeaveTheOrderRowAndOneLogRow)
{
    const std::string zip = PackBytes("zlecenie.pdf", "%PDF-1.4 zlecenie");
    struct Case {
        const char* nazwa;
        // Runs just before its own case, not when the table is built, because the cases share one
        // fake broker and one module.
        std::function<void()> przygotuj;
        int (TdmBrokerWyrMed::*operacja)();
        int wynik;
        std::map<std::string, std::string> zlecenie;
        std::map<std::string, std::string> log;
    };
    // The order row as SetUp leaves it.
    const std::map<std::string, std::string> przed = {{"STATUS", "+"}, {"STATUSDOK", "<null>"},
                                                      {"NR_ZLEC_NFZ", "0107&<12"}, {"ID_DOK_NFZ", "DOK-1"},
                                                      {"PDFZIP", "stary"}, {"PDFZIPWER", "<null>"}};
    // Lays the given columns over the starting row. Each case therefore has to list every column
    // that differs from the start, those changed by earlier cases included.
    auto z = [&](std::map<std::string, std::string> zmiany) {
        auto w = przed;
        for (auto& [k, v] : zmiany)
            w[k] = v;
        return w;
    };
    // The cases build on one another and cannot be reordered: the log numbers run from 1 to 6, and
    // the "!" left by the fourth case is still expected in the fifth and sixth. OPERACJA holds
    // "getDocumentStat", the first 15 characters of getDocumentStatus.
    const std::vector<Case> cases = {
        {"status given",
         [&] {
             fake_->AnswerService("getDocumentStatus",
                                  "<s:odp xmlns:s=\"urn:nfz:test\"><s:status-info><s:status-zlecenia status=\"R\"/>"
                                  "</s:status-info></s:odp>");
         },
         &TdmBrokerWyrMed::PobierzStatus, 1, z({{"STATUS", "R"}, {"STATUSDOK", "R"}}),
         {{"LP", "1"}, {"OPERACJA", "getDocumentStat"}, {"ANULOWANIE", "N"}, {"POPRAWNOSC_KOM", "T"},
          {"POPRAWNOSC_DOK", "T"}, {"BLEDY", ""}, {"STATUS", "R"}}},
        {"status without status-info",
         [&] { fake_->AnswerService("getDocumentStatus", "<s:odp xmlns:s=\"urn:nfz:test\"/>"); },
         &TdmBrokerWyrMed::PobierzStatus, 1, z({{"STATUS", ""}, {"STATUSDOK", ""}}),
         {{"LP", "2"}, {"OPERACJA", "getDocumentStat"}, {"ANULOWANIE", "N"}, {"POPRAWNOSC_KOM", "T"},
          {"POPRAWNOSC_DOK", "T"}, {"BLEDY", ""}, {"STATUS", ""}}},
        {"verification fetched",
         [&] {
             fake_->AnswerService("getDocument", "<s:odp xmlns:s=\"urn:nfz:test\"/>");
             // This stream answer stays set for the later cases. The fourth has it at hand and
             // must still leave PDFZIP as it was, because the reply reports a problem; the fifth
             // sets only the service answer and stores this archive.
             fake_->AnswerStream("getDocument", "w.zip", zip);
         },
         &TdmBrokerWyrMed::PobierzWeryfikacje, 1, z({{"STATUS", ""}, {"STATUSDOK", ""}, {"PDFZIPWER", zip}}),
         {{"LP", "3"}, {"OPERACJA", "getDocumentWer"}, {"ANULOWANIE", "N"}, {"POPRAWNOSC_KOM", "T"},
          {"POPRAWNOSC_DOK", "T"}, {"BLEDY", ""}, {"STATUS", "<null>"}}},
        {"document with a problem",
         [&] {
             // The description is escaped twice: the XML parser turns "&amp;#322;" into the text
             // "&#322;", which still has to be decoded to give the "ł" expected in the log.
             fake_->AnswerService("getDocument", "<s:odp xmlns:s=\"urn:nfz:test\"><s:problem kod-problemu=\"E12\" "
                                                 "opis=\"Brak dokumentu &amp;#322;\"/></s:odp>");
         },
         &TdmBrokerWyrMed::PobierzDokument, 1, z({{"STATUS", "!"}, {"STATUSDOK", ""}, {"PDFZIPWER", zip}}),
         {{"LP", "4"}, {"OPERACJA", "getDocument"}, {"ANULOWANIE", "N"}, {"POPRAWNOSC_KOM", "T"},
          {"POPRAWNOSC_DOK", "N"}, {"BLEDY", "E12 : Brak dokumentu ł\n"}, {"STATUS", "!"}}},
        {"document fetched",
         [&] { fake_->AnswerService("getDocument", "<s:odp xmlns:s=\"urn:nfz:test\"/>"); },
         &TdmBrokerWyrMed::PobierzDokument, 1,
         z({{"STATUS", "!"}, {"STATUSDOK", ""}, {"PDFZIPWER", zip}, {"PDFZIP", zip}}),
         {{"LP", "5"}, {"OPERACJA", "getDocument"}, {"ANULOWANIE", "N"}, {"POPRAWNOSC_KOM", "T"},
          {"POPRAWNOSC_DOK", "T"}, {"BLEDY", ""}, {"STATUS", "!"}}},
        {"failed login before a status",
         [&] { konto_.psw = "zle"; Nowy(); },
         &TdmBrokerWyrMed::PobierzStatus, 0,
         z({{"STATUS", "!"}, {"STATUSDOK", ""}, {"PDFZIPWER", zip}, {"PDFZIP", zip}}),
         {{"LP", "6"}, {"OPERACJA", "getDocumentStat"}, {"ANULOWANIE", "N"}, {"POPRAWNOSC_KOM", "N"},
          {"POPRAWNOSC_DOK", "T"}, {"BLEDY", "Sesja nieaktywna"}, {"STATUS", "<null>"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        c.przygotuj();
        EXPECT_EQ((dm_.get()->*c.operacja)(), c.wynik);
        EXPECT_EQ(Zlecenie(), c.zlecenie);
        EXPECT_EQ(Log(std::stoi(c.log.at("LP"))), c.log);
    }
    // Six operations, six rows, so none of them wrote a second one.
    EXPECT_EQ(IleLogow(), 6);
}

TEST_F(WymianaWyrMed, AFailedCallGivesResultZeroWithItsTextAndLeavesTheOrder)
{
    int port = 0;
    {
        // The zeroed address asks for port 0, so the system picks a free port, which getsockname
        // reads back. The socket never listens and is closed again, which gives a port number with
        // no service of this test behind it.
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        socklen_t len = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        ::close(s);
    }
    // The row each failure below has to leave unchanged, taken once before the first of them.
    const auto przed = Zlecenie();
    // A well-formed envelope with 50 MB of blanks in its body, so its size is the only unusual
    // thing about its form.
    std::string duzy = "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>";
    duzy += std::string(50u * 1024u * 1024u, ' ');
    duzy += "</soapenv:Body></soapenv:Envelope>";
    struct Case {
        const char* nazwa;
        std::string odpowiedz;   // of the broker call; empty: a fault
        int http;
        // An empty text here means that any message will do, as long as the log holds one.
        std::string bledy;
    };
    const std::string url = fake_->Base() + "/ws-broker-server-ezlec/services/ServiceBroker";
    const std::vector<Case> cases = {
        {"service fault", "", 500, "Wymuszony błąd serviceError"},
        {"not SOAP", "<html>Serwis</html>", 200, "Niepoprawna odpowiedź brokera NFZ"},
        {"a DTD with an entity",
         "<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY a \"x\">]><soapenv:Envelope "
         "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>&a;</soapenv:Body>"
         "</soapenv:Envelope>",
         200, "Niepoprawna odpowiedź brokera NFZ"},
        {"gateway error", "Bad gateway", 502, "Usługa " + url + " odpowiedziała kodem HTTP 502 bez komunikatu SOAP"},
        {"no textload", "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
                        "<x/></soapenv:Body></soapenv:Envelope>", 200, "Odpowiedź brokera NFZ nie zawiera komunikatu"},
        {"50 MB", duzy, 200, ""},
    };
    int lp = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        // The trailing 1 lets the login through, so the fault or the reply falls on the service
        // call. Without it, as in the password warning test, the login's own reply is replaced.
        if (c.odpowiedz.empty())
            fake_->FailNextWith("serviceError", 1);
        else
            fake_->ReplyNextWith(c.odpowiedz, c.http, "text/xml", 1);
        EXPECT_EQ(dm_->PobierzStatus(), 0);
        // Each failed call still adds one log row, so the number goes up by one per case.
        const auto log = Log(++lp);
        if (c.bledy.empty())
            EXPECT_FALSE(log.at("BLEDY").empty());
        else
            EXPECT_EQ(log.at("BLEDY"), c.bledy);
        EXPECT_EQ(log.at("POPRAWNOSC_KOM"), "N");
        // A failed call leaves the status NULL, whereas an answered call that names no status logs
        // an empty text.
        EXPECT_EQ(log.at("STATUS"), "<null>");
        EXPECT_EQ(Zlecenie(), przed);
    }
    // A certificate from a CA the workstation does not trust: the login
    // fails, the call too, and nothing is taken.
    qel::test::TestCa inny;
    ini_.WriteAsString("BROKER_NFZ", "CaFile", inny.CaFile());
    Nowy();
    const std::size_t widziane = fake_->Requests().size();
    EXPECT_EQ(dm_->PobierzStatus(), 0);
    const std::string obcy = Log(++lp).at("BLEDY");
    // rfind with position 0 can match only at the very start, so this tests how the text begins.
    EXPECT_EQ(obcy.rfind("Brak połączenia z usługą " + url, 0), 0u) << obcy;
    EXPECT_NE(obcy.find("certyfikat serwera nie jest zaufany"), std::string::npos) << obcy;
    // The connection breaks off while the certificate is checked, so the fake receives no request
    // at all.
    EXPECT_EQ(fake_->Requests().size(), widziane);
    EXPECT_EQ(Zlecenie(), przed);
    // Puts the accepted CA back, so that the next failure can come only from the closed port.
    ini_.WriteAsString("BROKER_NFZ", "CaFile", fake_->Settings().CaFile);

    // A closed port.
    ini_.WriteAsString("BROKER_NFZ", "EzwmHost", "https://127.0.0.1:" + std::to_string(port));
    Nowy();
    EXPECT_EQ(dm_->PobierzStatus(), 0);
    // Each operation on the single order has written one row, so the count is also the number of
    // the newest one: six cases, the foreign certificate and this call make 8.
    const std::string bledy = Log(static_cast<int>(IleLogow())).at("BLEDY");
    EXPECT_EQ(bledy.rfind("Brak połączenia z usługą https://127.0.0.1:" + std::to_string(port), 0), 0u) << bledy;
    EXPECT_EQ(Zlecenie(), przed);
}

} // namespace

namespace {

TEST_F(WymianaWyrMed, TheDumpsAreWrittenOnlyWithTheirFolderAndHoldNoPasswordNorSession)
{
    // No folder: nothing is written anywhere.
    EXPECT_EQ(dm_->PobierzStatus(), 1);
    EXPECT_TRUE(std::filesystem::is_empty(katalog_));

    const std::string zrzuty = katalog_ + "/nfz";
    std::filesystem::create_directory(zrzuty);
    ::chmod(zrzuty.c_str(), 0700);
    // The folder already exists when the setting names it, and the module is rebuilt afterwards so
    // that it works with the setting.
    ini_.WriteAsString("PROGRAM", "KATALOGNFZ", zrzuty);
    Nowy();
    EXPECT_EQ(dm_->PobierzStatus(), 1);
    // The last request is the logout of the second run, the only run that writes dumps, so its
    // session and token are the ones to look for in the files.
    const auto seen = fake_->Requests();
    const std::string sesja = seen.back().session;
    // An empty session would be found at position 0 of each file, and the checks below would then
    // fail for a misleading reason.
    ASSERT_FALSE(sesja.empty());
    std::vector<std::string> nazwy;
    for (const auto& e : std::filesystem::directory_iterator(zrzuty)) {
        nazwy.push_back(e.path().filename().string());
        struct stat st {};
        ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
        // The mask keeps the permission bits and drops the file type, so the owner alone may read
        // and write a dump.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << nazwy.back();
        std::ifstream in(e.path(), std::ios::binary);
        const std::string tekst((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The password is looked for in two halves, because escaping changes the characters
        // between them and a search for the whole would miss the escaped form.
        EXPECT_EQ(tekst.find("tajne"), std::string::npos) << nazwy.back();
        EXPECT_EQ(tekst.find("haslo"), std::string::npos) << nazwy.back();
        EXPECT_EQ(tekst.find(sesja), std::string::npos) << nazwy.back();
        EXPECT_EQ(tekst.find(seen.back().token), std::string::npos) << nazwy.back();
    }
    // A directory iterator gives no fixed order. Sorting by bytes puts capitals first, hence the
    // Brok files ahead of login and logout.
    std::sort(nazwy.begin(), nazwy.end());
    // One request and one response for each of the three calls; comparing the whole list also
    // rules out any further file.
    EXPECT_EQ(nazwy, (std::vector<std::string>{"BrokRequest.xml", "BrokResponse.xml", "login_Request.xml",
                                               "login_Response.xml", "logout_Request.xml", "logout_Response.xml"}));
    std::ifstream login(zrzuty + "/login_Request.xml");
    const std::string tekst((std::istreambuf_iterator<char>(login)), std::istreambuf_iterator<char>());
    // The password element stays in the dump with eight asterisks in place of a 12-character
    // password, so not even its length shows.
    EXPECT_NE(tekst.find("<auth:password>********</auth:password>"), std::string::npos) << tekst;
}

} // namespace
