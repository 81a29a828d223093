// The e-ZLA module against a fake of the ZUS channel on 127.0.0.1: the
// session (login codes, the idle rule, logout at destruction, the statement),
// the operations of a certificate's road, the look-ups, the copies of the
// login exchange and the settings. Every request the fake receives is
// checked against the channel's published description.
#include "dZUS_2021.h"

#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelProgramLog.h"
#include "QelSecret.h"
#include "support/FakeZusKanal.h"
#include "support/ZusSchemas.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace qel;
using namespace qel::zus;
namespace fs = std::filesystem;

namespace {

// The credential is handed both to the fake and to the module's default settings, so an ordinary
// test passes the fake's check without further setup. The password is also the string searched for
// in logs, copies and error texts, so it has to stay distinctive enough not to occur there by
// chance.
const char* kUser = "gabinet01";
const char* kPassword = "Tajne!haslo";
// The result element of a successful call. Tests join it before or after an operation's own
// elements, for example after IdSesji in a login reply and before UPP in a receipt.
const std::string kOk = "<Rezultat><KodBledu>0</KodBledu><OpisBledu>OK</OpisBledu></Rezultat>";

// Builds a result element with a chosen code and description. Both are inserted as they are,
// without escaping, so they must not contain markup characters.
std::string Wynik(const std::string& kod, const std::string& opis)
{
    return "<Rezultat><KodBledu>" + kod + "</KodBledu><OpisBledu>" + opis + "</OpisBledu></Rezultat>";
}

// Reads in binary mode so that line ends and UTF-8 bytes come back unchanged. A file that cannot
// be opened gives an empty string, not an error.
std::string Plik(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text of the first element of that name in a request, "(none)" when absent.
std::string Element(const std::string& body, const std::string& name)
{
    // The opening tag is matched literally and case counts, so an element written with attributes
    // is not found. The result is the raw text between the tags: escapes such as &lt; stay as
    // sent, and nested elements come back as markup.
    const std::string open = "<" + name + ">";
    const auto from = body.find(open);
    if (from == std::string::npos)
        return "(none)";
    // The search takes the nearest closing tag, so for an element nested in one of the same name
    // the text stops at the inner end: <UPP><UPP>x</UPP></UPP> gives "<UPP>x".
    const auto to = body.find("</" + name + ">", from);
    return body.substr(from + open.size(), to - from - open.size());
}

std::string PrywatnyKatalog()
{
    // An unset TMPDIR and an empty one both fall back to /tmp.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zus_modul_XXXXXX";
    // mkdtemp replaces the six X characters in place, which is why the pattern is a writable
    // string and why that same string is returned as the name of the new folder.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp");
    return pattern;
}

// Shared ground of the channel tests: a fake server, a clock the test sets by hand, and a program
// log in a private folder. A module made here keeps a pointer to log_ and a clock that reads this
// object, so it must not outlive the fixture. The tests hold their modules in local variables,
// which are destroyed when the test body ends.
class ModulZUS : public ::testing::Test {
protected:
    void TearDown() override
    {
        // TearDown runs after the test's local modules are destroyed, so logout requests sent by
        // their destructors are checked too. Comparing with an empty list, instead of testing for
        // emptiness, makes a failure print the violations found.
        for (const auto& r : fake_.Odebrane_())
            EXPECT_EQ(test::ValidateZusEnvelope(r.body), std::vector<std::string>{}) << r.operacja;
        // The error_code form keeps a failed removal from throwing out of TearDown.
        std::error_code ec;
        if (!katalog_.empty())
            fs::remove_all(katalog_, ec);
    }

    // Settings that reach the fake with the right credential. A test changes a copy of them to get
    // one deviation, such as a shorter limit, a dead port or a folder for copies; the folder is
    // not set here.
    UstawieniaZUS_2021 Ustawienia() const
    {
        UstawieniaZUS_2021 u;
        u.Kanal.Host = "127.0.0.1";
        // The port has to be asked of the running fake.
        u.Kanal.Port = fake_.Port();
        u.Kanal.CaFile = ca_.CaFile();
        u.Kanal.ConnectTimeoutMs = 5000;
        u.Kanal.TimeoutMs = 5000;
        u.Uzytkownik = kUser;
        u.Haslo = kPassword;
        return u;
    }
    std::unique_ptr<TdmZUS_2021> Modul(UstawieniaZUS_2021 u)
    {
        // The clock is read from teraz_ at the moment the module asks for it, so assigning teraz_
        // moves the module's time and no test has to sleep for 1500 seconds.
        return std::make_unique<TdmZUS_2021>(std::move(u), [this] { return teraz_; }, &log_);
    }
    std::unique_ptr<TdmZUS_2021> Modul() { return Modul(Ustawienia()); }

    // Logged in through a scripted reply with the session "S1".
    std::unique_ptr<TdmZUS_2021> Zalogowany()
    {
        // The session starts at the current teraz_. The scripted reply stays in force, so later
        // logins in the same test get "S1" again unless another reply is set.
        auto m = Modul();
        fake_.Odpowiadaj("zalogujPodpisem", "<IdSesji>S1</IdSesji>" + kOk);
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed login is
        // recorded here and the test goes on with a module that is not logged in.
        EXPECT_TRUE(m->Logowanie("<podpisane/>", 0)) << m->LastError();
        return m;
    }
    // The requests of one operation in the order the fake lists them, as copies. Callers that take
    // back() or an index need at least one such request to have been received, which is why some
    // tests assert the count first.
    std::vector<test::FakeZusKanal::Odebrane> Wyslane(const std::string& operacja) const
    {
        std::vector<test::FakeZusKanal::Odebrane> out;
        for (const auto& r : fake_.Odebrane_())
            if (r.operacja == operacja)
                out.push_back(r);
        return out;
    }
    std::string Log()
    {
        // The log has to be written out before the file is read, because the tests look at the
        // file and not at the log object.
        log_.LogWrite();
        return Plik(logFile_);
    }

    // Members are built in the order of declaration, and that order matters: fake_ takes ca_,
    // logFile_ is made from katalog_, and log_ opens on logFile_.
    test::TestCa ca_;
    test::FakeZusKanal fake_{ca_, kUser, kPassword};
    // A fixed moment keeps expected times exact. TDateTime counts days, with the time of day as
    // the fraction, so date and time can simply be added.
    TDateTime teraz_ = EncodeDate(2026, 12, 1) + EncodeTime(10, 0, 0, 0);
    std::string katalog_ = PrywatnyKatalog();
    std::string logFile_ = katalog_ + "/program.log";
    ProgramLog log_{logFile_};
};

// One second is 1/86400 of a day, so 1500 seconds add about 0.01736 to the value.
TDateTime PoSekundach(TDateTime t, int s) { return t + s / 86400.0; }

// ---- session ------------------------------------------------------------------------------

struct KodLogowania {
    const char* kod;
    // Whether the scripted reply contains an IdSesji element at all.
    bool idSesji;
    // The expected return value of Logowanie(), and also the expected Zalogowany() afterwards.
    bool wynik;
    const char* lastError;
};

TEST_F(ModulZUS, LoginCountsForEveryCodeButAPositiveOneAndNeedsASessionIdentifier)
{
    // A code fails the login when it reads as a positive number: "5" is refused, while "-1", an
    // empty code and the non-numeric "abc" pass. The last row has the code 0 but no identifier,
    // and is refused with the same "code : description" text. Four rows succeed, which gives the
    // four logouts counted at the end.
    const KodLogowania cases[] = {
        {"0", true, true, ""},
        {"", true, true, ""},
        {"-1", true, true, ""},
        {"abc", true, true, ""},
        {"5", true, false, "5 : Błędny podpis"},
        {"0", false, false, "0 : Błędny podpis"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("code '") + c.kod + "' session " + (c.idSesji ? "yes" : "no"));
        // A fresh module for each row keeps the state of an earlier login from hiding a wrong
        // result.
        auto m = Modul();
        m->Inicjowanie();
        fake_.Odpowiadaj("zalogujPodpisem",
                         std::string(c.idSesji ? "<IdSesji>S9</IdSesji>" : "") + Wynik(c.kod, "Błędny podpis"));
        EXPECT_EQ(m->Logowanie("<podpisane/>", 0), c.wynik);
        EXPECT_EQ(m->LastError(), c.lastError);
        EXPECT_EQ(m->Zalogowany(), c.wynik);
        // The identifier is taken from the reply even when the code refuses the login: the row
        // with "5" leaves "S9" in IdSesjii() while Zalogowany() is false. The identifier alone is
        // therefore no sign of an open session.
        EXPECT_EQ(m->IdSesjii(), c.idSesji ? "S9" : "");
        // Both times are set to the moment of login on success and stay 0 on refusal.
        EXPECT_EQ(m->StartSesji(), c.wynik ? teraz_ : 0);
        EXPECT_EQ(m->OstatniaAktywnosc(), c.wynik ? teraz_ : 0);
        m.reset();
    }
    // Logged in sessions were ended at destruction, the refused ones were not.
    EXPECT_EQ(Wyslane("usunSesje").size(), 4u);
}

TEST_F(ModulZUS, LoginSendsTheStatementAndTheMethod)
{
    // Method 1 gives ePuap and 0 gives certyfikat. The unknown 7 shows that other numbers fall
    // back to certyfikat and do not fail.
    const std::pair<int, const char*> cases[] = {{0, "certyfikat"}, {1, "ePuap"}, {7, "certyfikat"}};
    fake_.Odpowiadaj("zalogujPodpisem", "<IdSesji>S1</IdSesji>" + kOk);
    auto m = Modul();
    for (const auto& [metoda, nazwa] : cases) {
        ASSERT_TRUE(m->Logowanie("<Oswiadczenie>Ż</Oswiadczenie>", metoda));
        const std::string body = Wyslane("zalogujPodpisem").back().body;
        EXPECT_EQ(Element(body, "MetodaWeryfikacji"), nazwa);
        // The signed statement travels as text, so its angle brackets are escaped and it does not
        // become a child element. The letter Ż goes through as plain UTF-8.
        EXPECT_EQ(Element(body, "PodpisaneOswiadczenie"), "&lt;Oswiadczenie&gt;Ż&lt;/Oswiadczenie&gt;");
        // The optional number is left out of the request altogether, not sent as an empty element.
        EXPECT_EQ(Element(body, "NumerPrawaWykonywaniaZawodu"), "(none)");
    }
}

TEST_F(ModulZUS, TheSessionEndsAfter1500SecondsWithoutACheckedReply)
{
    auto m = Zalogowany();
    const TDateTime start = teraz_;
    // A checked reply restarts the idle clock.
    teraz_ = PoSekundach(start, 1000);
    // The reply carries code 3, so the call fails, yet it does contain a result element and
    // therefore counts as activity.
    fake_.Odpowiadaj("pobierzIdentyfikatorDokumentu", "<IdDokumentu>1</IdDokumentu>" + Wynik("3", "Odmowa"));
    std::unique_ptr<pobierzIdentyfikatorDokumentuResponse> r;
    EXPECT_FALSE(m->IdentyfikatoryDokumentu(1, r));
    EXPECT_EQ(m->OstatniaAktywnosc(), teraz_);
    const TDateTime last = teraz_;

    // This is 2500 seconds after the login. The session would be over if the clock still ran from
    // there, so being logged in proves the restart at 1000. It also fixes the boundary: exactly
    // 1500 idle seconds are still allowed.
    teraz_ = PoSekundach(last, 1500);
    EXPECT_TRUE(m->Zalogowany());
    EXPECT_TRUE(Wyslane("usunSesje").empty());
    teraz_ = PoSekundach(last, 1501);
    // Asking is what ends the session: Zalogowany() sees 1501 idle seconds, sends the logout
    // itself and then answers false. No timer runs in the background, so the request appears with
    // this call and not before.
    EXPECT_FALSE(m->Zalogowany());
    ASSERT_EQ(Wyslane("usunSesje").size(), 1u);
    EXPECT_EQ(Element(Wyslane("usunSesje")[0].body, "IdSesji"), "S1");
    // The identifier stays until the next login; nothing more is sent.
    EXPECT_EQ(m->IdSesjii(), "S1");
    m.reset();
    EXPECT_EQ(Wyslane("usunSesje").size(), 1u);
}

TEST_F(ModulZUS, InicjowanieForgetsTheSessionLocallyAndSendsNothing)
{
    auto m = Zalogowany();
    // Counted after the login, so any later request, including one from the destructor, would show
    // as a difference.
    const std::size_t before = fake_.Liczba();
    m->Inicjowanie();
    EXPECT_FALSE(m->Zalogowany());
    EXPECT_EQ(m->IdSesjii(), "");
    EXPECT_EQ(m->StartSesji(), 0);
    EXPECT_EQ(m->OstatniaAktywnosc(), 0);
    // With no session held, an explicit logout neither sends nor raises.
    m->Wylogowanie();
    m.reset();
    EXPECT_EQ(fake_.Liczba(), before);
}

TEST_F(ModulZUS, DestroyingLogsOutOnlyAnOpenSession)
{
    // A module that was created and destroyed without a login sends nothing, so neither its
    // constructor nor its destructor contacts the channel.
    Modul().reset();
    EXPECT_EQ(fake_.Liczba(), 0u);
    auto m = Zalogowany();
    m.reset();
    ASSERT_EQ(Wyslane("usunSesje").size(), 1u);
    EXPECT_EQ(Element(Wyslane("usunSesje")[0].body, "IdSesji"), "S1");
}

TEST_F(ModulZUS, AFailingLogoutRaisesOnlyWhenAskedForDirectly)
{
    // This one scripted fault answers all three logouts below.
    test::FakeZusKanal::Odpowiedz fault;
    fault.fault = true;
    fault.faultString = "Serwer ZUS niedostępny";
    fake_.Odpowiadaj("usunSesje", fault);

    // Asked for: the error passes on and the module is logged out all the same.
    auto m = Zalogowany();
    // The error is caught by hand because its text matters: the channel's fault string must arrive
    // unchanged.
    try {
        m->Wylogowanie();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Serwer ZUS niedostępny");
    }
    EXPECT_FALSE(m->Zalogowany());

    // Through the idle rule: nothing raises, LastError and the log hold it.
    m = Zalogowany();
    // One second past the limit, so the Zalogowany() call that follows attempts the logout and
    // gets the fault.
    teraz_ = PoSekundach(teraz_, 1501);
    EXPECT_FALSE(m->Zalogowany());
    EXPECT_EQ(m->LastError(), "Serwer ZUS niedostępny");

    // At destruction: nothing raises.
    m = Zalogowany();
    // An exception leaving a destructor would end the program, so the failure has to stay inside
    // the module and go to the log.
    EXPECT_NO_THROW(m.reset());
    // One attempt for each of the three ways out. A failed logout is not repeated: the first two
    // modules are replaced later in the test, and their destructors add no request.
    EXPECT_EQ(Wyslane("usunSesje").size(), 3u);

    const std::string log = Log();
    // The two silent failures have different log texts, so a reader of the log can tell an idle
    // logout from one at shutdown.
    EXPECT_NE(log.find("Wylogowanie z systemu ZUS po czasie bezczynności nie powiodło się: Serwer ZUS niedostępny"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Wylogowanie z systemu ZUS przy zamykaniu modułu nie powiodło się: Serwer ZUS niedostępny"),
              std::string::npos)
        << log;
    // Neither the session identifier nor the password may reach the program log, even on a
    // failure.
    EXPECT_EQ(log.find("S1"), std::string::npos);
    EXPECT_EQ(log.find(kPassword), std::string::npos);
}

TEST_F(ModulZUS, TheStatementFetch)
{
    // No login here: the statement is what a user signs in order to log in, so it has to be
    // available without a session.
    auto m = Modul();
    // The reply holds the statement as escaped text, and the module hands it back unescaped.
    fake_.Odpowiadaj("pobierzOswiadczenie", "<Oswiadczenie>&lt;o&gt;Oświadczam&lt;/o&gt;</Oswiadczenie>");
    EXPECT_EQ(m->OswiadczenieLogowania(), "<o>Oświadczam</o>");
    EXPECT_EQ(m->LastError(), "");

    // An empty statement is treated as a failure with its own message, although the exchange
    // itself succeeded.
    fake_.Odpowiadaj("pobierzOswiadczenie", "<Oswiadczenie></Oswiadczenie>");
    EXPECT_EQ(m->OswiadczenieLogowania(), "");
    EXPECT_EQ(m->LastError(), "Błąd pobrania oświadczenia w ZUS");

    test::FakeZusKanal::Odpowiedz fault;
    fault.fault = true;
    fault.faultString = "Usługa wyłączona";
    // A fault does not raise here. The caller gets an empty string, and LastError() puts a hint
    // about the connection in front of the channel's text.
    fake_.Odpowiadaj("pobierzOswiadczenie", fault);
    EXPECT_EQ(m->OswiadczenieLogowania(), "");
    EXPECT_EQ(m->LastError(), "Brak połączenia z systemem ZUS. Sprawdź połączenie internetowe - Usługa wyłączona");
    // The statement has no result element: the idle clock is not touched.
    EXPECT_EQ(m->OstatniaAktywnosc(), 0);
}

TEST_F(ModulZUS, ASignedStatementOpensASessionThatLaterCallsCarry)
{
    // From here the fake keeps real sessions: it issues the statement, checks the signature
    // against this authority and refuses calls without an open session.
    fake_.ProwadzSesje(ca_.CaFile());
    const auto lekarz = ca_.IssueClient("Anna Lekarska", 41);
    auto m = Modul();
    const std::string oswiadczenie = m->OswiadczenieLogowania();
    // The module must return the very text the fake issued, and must have asked for it once.
    ASSERT_EQ(fake_.Oswiadczenia(), std::vector<std::string>{oswiadczenie});

    // Without a session the channel refuses.
    std::unique_ptr<pobierzIdentyfikatorDokumentuResponse> ids;
    // The module does not stop the call on its own when no session is open. The request goes out
    // and the refusal comes from the channel with code 901.
    EXPECT_FALSE(m->IdentyfikatoryDokumentu(2, ids));
    EXPECT_EQ(m->LastError(), "901 : Sesja nie istnieje");

    // A statement signed by a certificate of another authority, or altered
    // after signing, is refused.
    test::TestCa obcy;
    const auto intruz = obcy.IssueClient("Intruz", 1);
    EXPECT_FALSE(m->Logowanie(test::FakeZusKanal::PodpiszOswiadczenie(oswiadczenie, intruz.cert, intruz.key), 0));
    EXPECT_EQ(m->LastError(), "902 : Nie zweryfikowano podpisu oświadczenia");
    std::string zmienione = test::FakeZusKanal::PodpiszOswiadczenie(oswiadczenie, lekarz.cert, lekarz.key);
    zmienione.replace(zmienione.find("loguję"), 6, "wyloguję");
    EXPECT_FALSE(m->Logowanie(zmienione, 0));
    EXPECT_FALSE(m->Zalogowany());

    ASSERT_TRUE(m->Logowanie(test::FakeZusKanal::PodpiszOswiadczenie(oswiadczenie, lekarz.cert, lekarz.key), 0))
        << m->LastError();
    EXPECT_TRUE(m->Zalogowany());
    // The channel holds exactly one open session and it is the one the module remembers, so the
    // two refused attempts left nothing behind.
    EXPECT_EQ(fake_.OtwarteSesje(), std::set<std::string>{m->IdSesjii()});

    ASSERT_TRUE(m->IdentyfikatoryDokumentu(3, ids)) << m->LastError();
    // The list is an optional element, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(ids->IdDokumentu.Specified());
    EXPECT_EQ(ids->IdDokumentu->size(), 3u);
    EXPECT_EQ(Element(Wyslane("pobierzIdentyfikatorDokumentu").back().body, "IdSesji"), m->IdSesjii());

    m->Wylogowanie();
    // The logout is checked on the channel's side as well, not just by the module's own state.
    EXPECT_EQ(fake_.OtwarteSesje(), std::set<std::string>{});
    EXPECT_FALSE(m->IdentyfikatoryDokumentu(1, ids));
    EXPECT_EQ(m->LastError(), "901 : Sesja nie istnieje");
}

// ---- copies of the exchange -------------------------------------------------------------------

TEST_F(ModulZUS, TheLoginExchangeIsCopiedWithTheSessionAndTheStatementMasked)
{
    const std::string kopie = katalog_ + "/kopie";
    // The module does not create the folder for copies, so the test has to make it first.
    ASSERT_EQ(::mkdir(kopie.c_str(), 0700), 0);
    auto u = Ustawienia();
    u.KatalogZUS = kopie;
    auto m = Modul(u);
    // The module adds a closing slash to the configured folder, because file names are appended to
    // it directly.
    EXPECT_EQ(m->KatalogZUS(), kopie + "/");
    fake_.Odpowiadaj("zalogujPodpisem", "<IdSesji>Stajna</IdSesji>" + kOk);
    ASSERT_TRUE(m->Logowanie("<podpis>Jan Lekarz</podpis>", 0)) << m->LastError();

    std::set<std::string> files;
    // The folder is listed while the session is still open, so it holds the login exchange alone.
    // Comparing the full set would also reveal a leftover temporary file.
    for (const auto& e : fs::directory_iterator(kopie))
        files.insert(e.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"zalogujPodpisem_request.xml", "zalogujPodpisem_response.xml"}));
    const std::string request = Plik(kopie + "/zalogujPodpisem_request.xml");
    const std::string response = Plik(kopie + "/zalogujPodpisem_response.xml");
    // The mask is a fixed eight asterisks, which gives away neither the content nor its length.
    EXPECT_EQ(Element(request, "PodpisaneOswiadczenie"), "********");
    EXPECT_EQ(Element(response, "IdSesji"), "********");
    // Checking the masked elements is not enough, since the same values could appear elsewhere in
    // the file. The whole text of both copies is searched for the statement, the session
    // identifier and the password.
    for (const std::string& text : {request, response}) {
        EXPECT_EQ(text.find("Jan Lekarz"), std::string::npos);
        EXPECT_EQ(text.find("Stajna"), std::string::npos);
        EXPECT_EQ(text.find(kPassword), std::string::npos);
    }
}

TEST_F(ModulZUS, NoCopiesWithoutTheFolderSetting)
{
    // The folder exists, so an empty one proves that nothing was written, not that writing failed.
    const std::string kopie = katalog_ + "/kopie";
    ASSERT_EQ(::mkdir(kopie.c_str(), 0700), 0);
    auto m = Zalogowany();
    EXPECT_EQ(m->KatalogZUS(), "");
    EXPECT_TRUE(fs::is_empty(kopie));
}

TEST_F(ModulZUS, AMissingCopyFolderFailsEveryExchangeWithNothingSent)
{
    auto u = Ustawienia();
    u.KatalogZUS = katalog_ + "/brak";
    auto m = Modul(u);
    const std::string blad = "Katalog kopii komunikatów ZUS " + katalog_ + "/brak/ nie istnieje";
    // The same cause is reported in two ways: the statement fetch adds its connection hint in
    // front, while the login and the other operation give the bare message.
    EXPECT_EQ(m->OswiadczenieLogowania(), "");
    EXPECT_EQ(m->LastError(), "Brak połączenia z systemem ZUS. Sprawdź połączenie internetowe - " + blad);
    EXPECT_FALSE(m->Logowanie("<podpisane/>", 0));
    EXPECT_EQ(m->LastError(), blad);
    std::unique_ptr<pobierzIdentyfikatorDokumentuResponse> ids;
    EXPECT_FALSE(m->IdentyfikatoryDokumentu(1, ids));
    EXPECT_EQ(m->LastError(), blad);
    EXPECT_EQ(ids, nullptr);
    // The folder is checked before anything is sent, so an exchange that could not be copied does
    // not take place at all.
    EXPECT_EQ(fake_.Liczba(), 0u);
}

// ---- numbers, validation, sending and receipts ----------------------------------------------------

struct Pokwitowanie {
    // Names the row in a failure message.
    const char* opis;
    std::string odpowiedz;
    bool wynik;
    // The receipt expected in the output parameter; it can be filled even where the call returns
    // false.
    std::string upp;
    std::string lastError;
};

TEST_F(ModulZUS, TheReceiptOfADocument)
{
    // Put in front when the receipt is plain text and not XML: the text is wrapped in an upp
    // element so that callers get an XML document in either case.
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    // In the second row the text reads <!<![CDATA[[CDATA[<UPP/>]]]]>>. Taking out the inner
    // markers joins the remains into a new <![CDATA[ and ]]>, so removal must repeat until none is
    // left, giving <UPP/>. The last row shows that a receipt is still extracted from a reply
    // without a result, although the call returns false.
    const Pokwitowanie cases[] = {
        {"xml inside cdata", kOk + "<UPP><UPP>&lt;![CDATA[&lt;UPP&gt;Ż&lt;/UPP&gt;]]&gt;</UPP></UPP>", true,
         "<UPP>Ż</UPP>", ""},
        {"markers joined by a removal", kOk + "<UPP><UPP>&lt;!&lt;![CDATA[[CDATA[&lt;UPP/&gt;]]]]&gt;&gt;</UPP></UPP>",
         true, "<UPP/>", ""},
        {"plain text", kOk + "<UPP><UPP>Potwierdzenie 7</UPP></UPP>", true,
         decl + "<upp>Potwierdzenie 7</upp>", ""},
        {"plain text in cdata", kOk + "<UPP><UPP>&lt;![CDATA[Potwierdzenie]]&gt;</UPP></UPP>", true,
         decl + "<upp>Potwierdzenie</upp>", ""},
        {"no receipt", kOk, true, "", ""},
        {"refused", Wynik("12", "Nie znaleziono"), false, "", "12 : Nie znaleziono"},
        {"empty code, which only a login takes for success", Wynik("", "Nieznany"), false, "", " : Nieznany"},
        {"no result", "<UPP><UPP>x</UPP></UPP>", false, decl + "<upp>x</upp>",
         "Odpowiedź ZUS na operację pobierzUppDlaDokumentu nie zawiera wyniku"},
    };
    // One session serves all rows, so a refused receipt must not close it or leave an old error
    // behind for the next row.
    auto m = Zalogowany();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opis);
        fake_.Odpowiadaj("pobierzUppDlaDokumentu", c.odpowiedz);
        // A stale value makes it visible that the output is cleared when there is no receipt.
        std::string upp = "stare";
        EXPECT_EQ(m->UppDokumentu(RodzajDokumentuEnumeracja::KOPIA_ZLA, "ZX", "0001234", upp), c.wynik);
        EXPECT_EQ(upp, c.upp);
        EXPECT_EQ(m->LastError(), c.lastError);
        const std::string body = Wyslane("pobierzUppDlaDokumentu").back().body;
        EXPECT_EQ(Element(body, "RodzajDokumentu"), "KOPIA_ZLA");
        // Series and number are handled as strings, so the leading zeros of the number survive.
        EXPECT_EQ(Element(body, "SeriaNumerZla"), "<Seria>ZX</Seria><Numer>0001234</Numer>");
    }
}

TEST_F(ModulZUS, AReceiptOfAnUnreachableChannelIsFalseWithoutAnError)
{
    auto u = Ustawienia();
    u.Kanal.Port = 1;   // nothing listens there
    auto m = Modul(u);
    std::string upp = "stare";
    // For a receipt, a channel that cannot be reached gives false with an empty LastError().
    // Callers must therefore test the return value, as an empty error text does not mean success
    // here.
    EXPECT_FALSE(m->UppDokumentu(RodzajDokumentuEnumeracja::ZLA, "ZX", "0000001", upp));
    EXPECT_EQ(upp, "");
    EXPECT_EQ(m->LastError(), "");
    // Any other operation reports the transport's message.
    std::unique_ptr<pobierzIdentyfikatorDokumentuResponse> ids;
    EXPECT_FALSE(m->IdentyfikatoryDokumentu(1, ids));
    EXPECT_NE(m->LastError(), "");
}

TEST_F(ModulZUS, ASilentChannelEndsTheCallAtTheLimit)
{
    auto u = Ustawienia();
    // The limit is well below the 1500 ms delay of the scripted replies, so the timeout strikes
    // first.
    u.Kanal.TimeoutMs = 300;
    auto m = Modul(u);
    // The login is answered without delay, since the short limit applies to it as well.
    fake_.Odpowiadaj("zalogujPodpisem", "<IdSesji>S1</IdSesji>" + kOk);
    ASSERT_TRUE(m->Logowanie("<podpisane/>", 0));
    test::FakeZusKanal::Odpowiedz cisza;
    cisza.tresc = "<IdDokumentu>1</IdDokumentu>" + kOk;
    cisza.opoznienieMs = 1500;
    fake_.Odpowiadaj("pobierzIdentyfikatorDokumentu", cisza);
    cisza.tresc = kOk + "<UPP><UPP>x</UPP></UPP>";
    fake_.Odpowiadaj("pobierzUppDlaDokumentu", cisza);

    std::unique_ptr<pobierzIdentyfikatorDokumentuResponse> ids;
    EXPECT_FALSE(m->IdentyfikatoryDokumentu(1, ids));
    EXPECT_NE(m->LastError(), "");
    // No reply was read, so the output pointer stays null, unlike after a refusal, which hands
    // over the reply.
    EXPECT_EQ(ids, nullptr);
    std::string upp = "stare";
    EXPECT_FALSE(m->UppDokumentu(RodzajDokumentuEnumeracja::ZLA, "ZX", "0000001", upp));
    EXPECT_EQ(upp, "");
    // A timeout is treated like an unreachable channel: the receipt call fails without an error
    // text.
    EXPECT_EQ(m->LastError(), "");
    // The session is still open: no checked reply came, the clock did not move.
    EXPECT_TRUE(m->Zalogowany());
}

TEST_F(ModulZUS, CountsAreSentAsPlainDigits)
{
    auto m = Zalogowany();
    fake_.Odpowiadaj("pobierzIdentyfikatorDokumentu", "<IdDokumentu>1</IdDokumentu>" + kOk);
    fake_.Odpowiadaj("rezerwujSeriaNumerZla", kOk);
    std::unique_ptr<pobierzIdentyfikatorDokumentuResponse> ids;
    std::unique_ptr<rezerwujSeriaNumerZlaResponse> numery;
    // The same output pointers are used in both passes, so an earlier reply has to be replaced by
    // the new one.
    for (int n : {7, 12}) {
        ASSERT_TRUE(m->IdentyfikatoryDokumentu(n, ids));
        EXPECT_EQ(Element(Wyslane("pobierzIdentyfikatorDokumentu").back().body, "IloscIdentyfikatorow"),
                  std::to_string(n));
        ASSERT_TRUE(m->RezerwujNumeryZla(n, numery));
        EXPECT_EQ(Element(Wyslane("rezerwujSeriaNumerZla").back().body, "Liczba"), std::to_string(n));
    }
}

TEST_F(ModulZUS, AReplyWithoutItsResultFails)
{
    auto m = Zalogowany();
    fake_.Odpowiadaj("pobierzIdentyfikatorDokumentu", "<IdDokumentu>1</IdDokumentu>");
    std::unique_ptr<pobierzIdentyfikatorDokumentuResponse> ids;
    EXPECT_FALSE(m->IdentyfikatoryDokumentu(1, ids));
    EXPECT_EQ(m->LastError(), "Odpowiedź ZUS na operację pobierzIdentyfikatorDokumentu nie zawiera wyniku");
    // A missing result fails the call, but the parsed reply is still handed over and its data can
    // be read.
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(*ids->IdDokumentu, std::vector<std::string>{"1"});
}

TEST_F(ModulZUS, SendingMovesTheListIntoTheRequestAndHandsOverARefusedReply)
{
    auto m = Zalogowany();
    // Two levels of error: code 5 is the result of the whole call and becomes LastError(), while
    // code 6 belongs to one package and is found only in the reply.
    fake_.Odpowiadaj("wyslijDokumenty", Wynik("5", "Błąd pakietu") +
                                            "<RezultatWysylki><NrRef>1</NrRef><Wynik>NEGATYWNY</Wynik><Blad><KodBledu>6</KodBledu>"
                                            "<OpisBledu>Zły podpis</OpisBledu></Blad></RezultatWysylki>");
    // The list is passed by move because its elements own their KEDU objects through unique_ptr
    // and cannot be copied.
    docTypeRef_ListaDokumentow lista(2);
    for (int i = 0; i < 2; ++i) {
        lista[i].NrRef = std::to_string(i + 1);
        lista[i].KEDU = std::make_unique<docTypeRef_KEDU2>();
        lista[i].KEDU->KEDU = "<KEDU>" + std::to_string(i + 1) + "</KEDU>";
    }
    std::unique_ptr<wyslijDokumentyResponse> odp;
    EXPECT_FALSE(m->WysylkaDokumentow(TrybWystawianiaEnumeracja::Alternatywny, std::move(lista), odp));
    EXPECT_EQ(m->LastError(), "5 : Błąd pakietu");
    // The list is emptied even though the call was refused, so a caller that wants to try again
    // has to build it anew.
    EXPECT_TRUE(lista.empty());
    ASSERT_NE(odp, nullptr);
    ASSERT_TRUE(odp->RezultatWysylki.Specified());
    ASSERT_EQ(odp->RezultatWysylki->size(), 1u);
    const auto& pakiet = (*odp->RezultatWysylki)[0];
    EXPECT_EQ(pakiet.NrRef, std::vector<std::string>{"1"});
    EXPECT_EQ(pakiet.Wynik, RezultatWalidacjiEnumeracja::NEGATYWNY);
    ASSERT_TRUE(pakiet.Blad.Specified());
    // Two dereferences are needed: the first opens the optional element, the second follows the
    // pointer to the error.
    EXPECT_EQ((*pakiet.Blad)->KodBledu + " : " + (*pakiet.Blad)->OpisBledu, "6 : Zły podpis");
    const std::string body = Wyslane("wyslijDokumenty").back().body;
    EXPECT_EQ(Element(body, "Tryb"), "Alternatywny");
    // The documents keep their order, and each one travels as escaped text inside a second KEDU
    // element, not as nested XML.
    EXPECT_NE(body.find("<Dokument NrRef=\"1\"><KEDU><KEDU>&lt;KEDU&gt;1&lt;/KEDU&gt;</KEDU></KEDU></Dokument>"
                        "<Dokument NrRef=\"2\"><KEDU><KEDU>&lt;KEDU&gt;2&lt;/KEDU&gt;</KEDU></KEDU></Dokument>"),
              std::string::npos)
        << body;
}

TEST_F(ModulZUS, TheRoadOfACertificateThroughASession)
{
    fake_.ProwadzSesje(ca_.CaFile());
    // Makes the fake wrap its receipts in CDATA markers, so the comparison with the bare receipt
    // further down also covers their removal.
    fake_.UppJakoCdata(true);
    const auto lekarz = ca_.IssueClient("Anna Lekarska", 42);
    auto m = Modul();
    // The statement is fetched and signed while the argument is being built, so it reaches the
    // fake before the login that uses it.
    ASSERT_TRUE(m->Logowanie(
        test::FakeZusKanal::PodpiszOswiadczenie(m->OswiadczenieLogowania(), lekarz.cert, lekarz.key), 1));

    std::unique_ptr<pobierzIdentyfikatorDokumentuResponse> ids;
    // Two identifiers, one for the original and one for the copy of the same certificate.
    ASSERT_TRUE(m->IdentyfikatoryDokumentu(2, ids));
    const std::vector<std::string> id = *ids->IdDokumentu;
    ASSERT_EQ(id.size(), 2u);

    std::vector<KolekcjaPaczekDokumentowZla> paczki(1);
    paczki[0].Oryginal = std::make_unique<Dokument>();
    paczki[0].Oryginal->idDokumentu = id[0];
    paczki[0].Kopia = std::make_unique<Dokument>();
    paczki[0].Kopia->idDokumentu = id[1];
    std::unique_ptr<pobierzSeriaNumerZlaResponse> numery;
    ASSERT_TRUE(m->PobierzSeriaINumerDokumentu(std::move(paczki), numery)) << m->LastError();
    EXPECT_TRUE(paczki.empty());
    // This operation spells the element idSesji with a small first letter, and the search is
    // case-sensitive.
    EXPECT_EQ(Element(Wyslane("pobierzSeriaNumerZla").back().body, "idSesji"), m->IdSesjii());
    ASSERT_EQ(numery->out_->KolekcjaPaczekDokumentowZla.size(), 1u);
    const auto& paczka = numery->out_->KolekcjaPaczekDokumentowZla[0];
    EXPECT_EQ(paczka.Oryginal->idDokumentu, id[0]);
    const std::string sn = paczka.SeriaNumer;
    // Two characters of series and seven of number. The substr calls below rely on this:
    // "ZX0001234" splits into "ZX" and "0001234".
    ASSERT_EQ(sn.size(), 9u);

    // A certificate carrying the series and number ZUS gave.
    const std::string kedu =
        "<KEDU><I><p1><p1>" + sn.substr(0, 2) + "</p1><p2>" + sn.substr(2) + "</p2></p1></I></KEDU>";
    // The references are "0" and "3", not positions, so the error reported under "3" shows that
    // the channel's answer follows NrRef. The second document is left empty to make it the invalid
    // one.
    docTypeRef_ListaDokumentow lista(2);
    for (int i = 0; i < 2; ++i) {
        lista[i].NrRef = std::to_string(3 * i);
        lista[i].KEDU = std::make_unique<docTypeRef_KEDU2>();
        lista[i].KEDU->KEDU = i == 0 ? kedu : "";
    }
    std::unique_ptr<walidujDokumentyResponse> walidacja;
    // A negative validation still returns true: the call succeeded, and the verdict is data in the
    // reply that the caller has to read separately.
    EXPECT_TRUE(m->WalidacjaDokumentow(TrybWystawianiaEnumeracja::Biezacy, std::move(lista), walidacja));
    ASSERT_TRUE(walidacja->RezultatWalidacji.Specified());
    EXPECT_EQ((*walidacja->RezultatWalidacji)->Rezultat, RezultatWalidacjiEnumeracja::NEGATYWNY);
    ASSERT_EQ((*walidacja->RezultatWalidacji)->BladWalidacji->size(), 1u);
    EXPECT_EQ(*(*(*walidacja->RezultatWalidacji)->BladWalidacji)[0].NrRef, std::vector<std::string>{"3"});

    auto jeden = std::make_unique<docTypeRef_Dokument2>();
    jeden->NrRef = "0";
    jeden->KEDU = std::make_unique<docTypeRef_KEDU2>();
    jeden->KEDU->KEDU = kedu;
    // This overload takes one document instead of a list. The reply pointer is reused, so the
    // earlier negative verdict must be gone.
    EXPECT_TRUE(m->WalidacjaDokumentow(TrybWystawianiaEnumeracja::Biezacy, std::move(jeden), walidacja));
    EXPECT_EQ((*walidacja->RezultatWalidacji)->Rezultat, RezultatWalidacjiEnumeracja::POZYTYWNY);

    // Sent signed, it is received; its receipt comes with the answer and later on request.
    docTypeRef_ListaDokumentow wysylka(1);
    wysylka[0].NrRef = "1";
    wysylka[0].KEDU = std::make_unique<docTypeRef_KEDU2>();
    // Sending needs the signed form of the document, whereas validation above took it unsigned.
    wysylka[0].KEDU->KEDU = test::FakeZusKanal::PodpiszOswiadczenie(kedu, lekarz.cert, lekarz.key);
    std::unique_ptr<wyslijDokumentyResponse> wyslane;
    EXPECT_TRUE(m->WysylkaDokumentow(TrybWystawianiaEnumeracja::Biezacy, std::move(wysylka), wyslane));
    ASSERT_TRUE(wyslane->RezultatWysylki.Specified());
    ASSERT_EQ(wyslane->RezultatWysylki->size(), 1u);
    EXPECT_EQ((*wyslane->RezultatWysylki)[0].Wynik, RezultatWalidacjiEnumeracja::POZYTYWNY);
    EXPECT_EQ(fake_.Przyjete(), std::vector<std::string>{"ZLA" + sn});

    std::string upp;
    EXPECT_TRUE(m->UppDokumentu(RodzajDokumentuEnumeracja::ZLA, sn.substr(0, 2), sn.substr(2), upp));
    EXPECT_EQ(upp, "<UPP><SeriaNumer>" + sn + "</SeriaNumer></UPP>");
    // A number that was not issued gives false with the channel's error, which sets a refusal
    // apart from an unreachable channel, where LastError() stays empty.
    EXPECT_FALSE(m->UppDokumentu(RodzajDokumentuEnumeracja::ZLA, "ZX", "9999999", upp));
    EXPECT_EQ(m->LastError(), "903 : Nie znaleziono dokumentu");

    auto dane = std::make_unique<docTypeRef_NotyfikujAnulowanieZlaIn>();
    dane->SeriaNumerZla.emplace_back();
    dane->SeriaNumerZla.back().Seria = sn.substr(0, 2);
    dane->SeriaNumerZla.back().Numer = sn.substr(2);
    dane->MiejsceWykonywaniaZawodu = "Gabinet";
    dane->DodatkoweInformacje = "A, Błąd";
    std::unique_ptr<notyfikujAnulowanieZlaResponse> notyfikacja;
    EXPECT_TRUE(m->AnulowanieZLA(std::move(dane), notyfikacja));
    // The status is compared as the text "TRUE" because the reply field is a string, not a bool.
    EXPECT_EQ(notyfikacja->UbezpieczonyStatusWysylki, "TRUE");
}

TEST_F(ModulZUS, TheDocumentIsFetchedInTheCallersContext)
{
    auto m = Zalogowany();
    fake_.Odpowiadaj("pobierzDokument", kOk);
    for (const auto& [kontekst, nazwa] : {std::pair{KontekstDostepu::SzczegolyPlatnik, "SzczegolyPlatnik"},
                                          std::pair{KontekstDostepu::WyszukanieZla, "WyszukanieZla"}}) {
        // A new object is built in each pass, because the call takes ownership of it.
        auto sn = std::make_unique<docTypeRef_SeriaNumerZla>();
        sn->Seria = "ZX";
        sn->Numer = "0000001";
        std::unique_ptr<pobierzDokumentResponse> odp;
        // A reply with nothing but a good result is enough for success; the module does not demand
        // that a document be present.
        EXPECT_TRUE(m->PobranieDokumentu(kontekst, RodzajDokumentuEnumeracja::AZLA, std::move(sn), odp));
        const std::string body = Wyslane("pobierzDokument").back().body;
        EXPECT_EQ(Element(body, "KontekstDostepu"), nazwa);
        EXPECT_EQ(Element(body, "RodzajDokumentu"), "AZLA");
    }
}

TEST_F(ModulZUS, TheThreeQuestionsSendTheirList)
{
    auto m = Zalogowany();
    // Each question consumes its list, so every call gets one of its own.
    auto lista = [] {
        std::vector<docTypeRef_SeriaNumerZla2> l(1);
        l[0].Seria = "ZX";
        l[0].Numer = "0000077";
        return l;
    };
    fake_.Odpowiadaj("sprawdzMozliwoscAnulowania", kOk);
    fake_.Odpowiadaj("sprawdzMozliwoscElektronizacji", Wynik("4", "Nie"));
    fake_.Odpowiadaj("sprawdzMozliwoscUniewaznienia", kOk);
    auto l1 = lista(), l2 = lista(), l3 = lista();
    std::unique_ptr<sprawdzMozliwoscAnulowaniaResponse> a;
    std::unique_ptr<sprawdzMozliwoscElektronizacjiResponse> e;
    std::unique_ptr<sprawdzMozliwoscUniewaznieniaResponse> u;
    EXPECT_TRUE(m->TestAnulowania(std::move(l1), a));
    EXPECT_FALSE(m->TestElektronizacji(std::move(l2), e));
    EXPECT_EQ(m->LastError(), "4 : Nie");
    // The refused question still hands over its reply, so a caller can read more than the error
    // text.
    EXPECT_NE(e, nullptr);
    EXPECT_TRUE(m->TestUniewaznienia(std::move(l3), u));
    for (const char* op : {"sprawdzMozliwoscAnulowania", "sprawdzMozliwoscElektronizacji", "sprawdzMozliwoscUniewaznienia"})
        EXPECT_EQ(Element(Wyslane(op).back().body, "SeriaNumerZla"), "<Seria>ZX</Seria><Numer>0000077</Numer>") << op;
    EXPECT_TRUE(l1.empty() && l2.empty() && l3.empty());
}

// ---- insured persons, payers, rights and dictionaries -------------------------------------------

struct Identyfikacja {
    const char* pesel;
    // The number of an identity document, which is used only if pesel is empty and the type fits.
    const char* dowod;
    // In the rows below, "2" makes the document count as a passport and "1" does not.
    const char* typ;
    const char* wynik;   // "P:" PESEL, "S:" passport, "-" none
};

// The conversion is a static function working on a data set alone, so no fixture and no channel
// are needed.
TEST(ModulZUSUbezpieczony, TheIdentificationOfTheInsured)
{
    // The PESEL wins even when a passport is given. Without it, the document number is used if the
    // type is "2". A document of another type, or an empty number, leaves nothing to identify the
    // person by and gives a null pointer.
    const Identyfikacja cases[] = {
        {"80010112345", "AB123456", "2", "P:80010112345"},
        {"", "AB123456", "2", "S:AB123456"},
        {"", "ABC123456", "1", "-"},
        {"", "", "2", "-"},
    };
    for (const auto& c : cases) {
        TQelClientDataSet pacjent;
        pacjent.AddField("Pesel", TFieldType::ftString, 11);
        pacjent.AddField("Dowod", TFieldType::ftString, 20);
        pacjent.AddField("TypDowodu", TFieldType::ftString, 1);
        // The fields must be added before the data set is created, and the record is readable as a
        // whole after Post().
        pacjent.CreateDataSet();
        pacjent.Append();
        pacjent.FieldByName("Pesel").SetAsString(c.pesel);
        pacjent.FieldByName("Dowod").SetAsString(c.dowod);
        pacjent.FieldByName("TypDowodu").SetAsString(c.typ);
        pacjent.Post();
        const auto id = TdmZUS_2021::UtworzUbezpieczonego(pacjent);
        std::string got = "-";
        if (id) {
            got = id->Pesel.Specified() ? "P:" + *id->Pesel : "S:" + *id->SeriaNumerPaszportu;
            // The request takes one way of identification, so both may not be set together.
            EXPECT_FALSE(id->Pesel.Specified() && id->SeriaNumerPaszportu.Specified());
        }
        EXPECT_EQ(got, c.wynik) << c.pesel << "/" << c.dowod << "/" << c.typ;
    }
}

TEST_F(ModulZUS, TheDictionaryOfAnnulmentReasons)
{
    // An entry becomes "code=name" with a CR LF at its end. The description follows in brackets
    // when it differs from the name, so "Błąd" is not repeated, whereas "zgon" is shown beside
    // "Zgon" because case counts. An empty dictionary gives an empty string and no error.
    const std::pair<std::string, std::string> cases[] = {
        {"<Przyczyna><Kod>A</Kod><Nazwa>Błąd</Nazwa><Opis>Błąd</Opis></Przyczyna><Przyczyna><Kod>B</Kod><Nazwa>Inna"
         "</Nazwa><Opis>Inna przyczyna</Opis></Przyczyna><Przyczyna><Kod>C</Kod><Nazwa>Zgon</Nazwa><Opis>zgon</Opis>"
         "</Przyczyna>" + kOk,
         "A=Błąd\r\nB=Inna (Inna przyczyna)\r\nC=Zgon (zgon)\r\n"},
        {kOk, ""},
    };
    auto m = Zalogowany();
    for (const auto& [reply, text] : cases) {
        fake_.Odpowiadaj("pobierzSlownikPrzyczynAnulowania", reply);
        EXPECT_EQ(m->SlownikPrzyczynyAnulowania(), text);
        EXPECT_EQ(m->LastError(), "");
    }
    // The reply carries an entry as well as an error code. The result decides, and the entry is
    // not returned.
    fake_.Odpowiadaj("pobierzSlownikPrzyczynAnulowania",
                     "<Przyczyna><Kod>A</Kod><Nazwa>Błąd</Nazwa><Opis>Błąd</Opis></Przyczyna>" + Wynik("8", "Odmowa"));
    EXPECT_EQ(m->SlownikPrzyczynyAnulowania(), "");
    EXPECT_EQ(m->LastError(), "8 : Odmowa");
    EXPECT_EQ(Element(Wyslane("pobierzSlownikPrzyczynAnulowania").back().body, "DataObowiazywania"), "(none)");
}

TEST_F(ModulZUS, TheDoctorsRightsOnADay)
{
    struct Case {
        std::string reply;
        bool wynik;
        bool uprawniony;
        const char* lastError;
    };
    // The right is read from the reply whatever the result says: the third row fails and still
    // sets it to true. A missing element means false. Callers must look at the return value before
    // they trust the flag.
    const Case cases[] = {
        {kOk + "<MozliwoscWystawianiaZaswiadczenia>true</MozliwoscWystawianiaZaswiadczenia>", true, true, ""},
        {kOk, true, false, ""},
        {Wynik("3", "Brak uprawnień") + "<MozliwoscWystawianiaZaswiadczenia>true</MozliwoscWystawianiaZaswiadczenia>",
         false, true, "3 : Brak uprawnień"},
        {Wynik("3", "Brak uprawnień"), false, false, "3 : Brak uprawnień"},
    };
    auto m = Zalogowany();
    for (const auto& c : cases) {
        fake_.Odpowiadaj("pobierzUprawnieniaNaDzien", c.reply);
        // Starting from the opposite of the expected value proves that the call writes the flag in
        // every row, including the refused ones.
        bool uprawniony = !c.uprawniony;
        // One minute before midnight must still be sent as the same day; rounding to the nearest
        // day would give 2026-12-02.
        EXPECT_EQ(m->UprawnieniaLekarza(EncodeDate(2026, 12, 1) + EncodeTime(23, 59, 0, 0), uprawniony), c.wynik);
        EXPECT_EQ(uprawniony, c.uprawniony);
        EXPECT_EQ(m->LastError(), c.lastError);
        EXPECT_EQ(Element(Wyslane("pobierzUprawnieniaNaDzien").back().body, "Data"), "2026-12-01");
    }
}

TEST_F(ModulZUS, DatesAreSentAsYearMonthDayWhateverTheTimeOfDay)
{
    auto m = Zalogowany();
    fake_.Odpowiadaj("pobierzListePr4Ubezpieczonego", kOk);
    auto strony = std::make_unique<docTypeRef_Stronicowanie>();
    strony->RekordyOd = 1;
    strony->LiczbaRekordow = 20;
    auto kto = std::make_unique<docTypeRef_IdentyfikacjaUbezpieczonego>();
    kto->Pesel = "80010112345";
    std::unique_ptr<pobierzListePr4UbezpieczonegoResponse> odp;
    // The first date lies a millisecond before midnight and the second a second after it. Both
    // must keep their own day, so the time is cut off and not rounded.
    EXPECT_TRUE(m->ListaPr4(KontekstDostepu::WystawienieZla, std::move(strony), std::move(kto),
                            EncodeDate(2026, 3, 1) + EncodeTime(23, 59, 59, 999),
                            EncodeDate(2026, 3, 31) + EncodeTime(0, 0, 1, 0), odp));
    const std::string body = Wyslane("pobierzListePr4Ubezpieczonego").back().body;
    EXPECT_EQ(Element(body, "DataOd"), "2026-03-01");
    EXPECT_EQ(Element(body, "DataDo"), "2026-03-31");
    EXPECT_EQ(Element(body, "Ubezpieczony"), "<Pesel>80010112345</Pesel>");
    EXPECT_EQ(FormatDataZUS(EncodeDate(2021, 12, 1) + EncodeTime(12, 30, 0, 0)), "2021-12-01");
}

TEST_F(ModulZUS, TheLetterCodesOfADisease)
{
    auto m = Zalogowany();
    auto kto = [] {
        auto k = std::make_unique<docTypeRef_IdentyfikacjaUbezpieczonego>();
        k->SeriaNumerPaszportu = "AB1";
        return k;
    };
    fake_.Odpowiadaj("pobierzLiterowyKodChoroby", kOk + "<KodA>true</KodA>");
    // Both flags start as the opposite of what is expected. KodD is missing from the reply and
    // must become false, not keep its old value.
    bool kodA = false, kodD = true;
    // Adding 0.75 makes it 18:00 on that day, and the request must still say 2026-03-02.
    EXPECT_TRUE(m->LiteroweKodyChoroby(kto(), EncodeDate(2026, 3, 2) + 0.75, "J10", kodA, kodD));
    EXPECT_TRUE(kodA);
    EXPECT_FALSE(kodD);
    const std::string body = Wyslane("pobierzLiterowyKodChoroby").back().body;
    EXPECT_EQ(Element(body, "DataPoczatkuNiezdolnosci"), "2026-03-02");
    EXPECT_EQ(Element(body, "StatystycznyKodChoroby"), "J10");

    // An error result still carries the reply's flags.
    fake_.Odpowiadaj("pobierzLiterowyKodChoroby", Wynik("2", "Brak") + "<KodD>true</KodD>");
    EXPECT_FALSE(m->LiteroweKodyChoroby(kto(), EncodeDate(2026, 3, 2), "J10", kodA, kodD));
    EXPECT_FALSE(kodA);
    EXPECT_TRUE(kodD);

    // A failed call keeps the caller's flags.
    test::FakeZusKanal::Odpowiedz fault;
    fault.fault = true;
    fault.faultString = "Awaria";
    fake_.Odpowiadaj("pobierzLiterowyKodChoroby", fault);
    kodA = true;
    kodD = true;
    // With a fault there is no reply to read the flags from, so neither variable is written. This
    // differs from the refusal above, where both were overwritten.
    EXPECT_FALSE(m->LiteroweKodyChoroby(kto(), EncodeDate(2026, 3, 2), "J10", kodA, kodD));
    EXPECT_EQ(m->LastError(), "Awaria");
    EXPECT_TRUE(kodA);
    EXPECT_TRUE(kodD);
}

TEST_F(ModulZUS, LookUpsHandTheReplyToTheCaller)
{
    fake_.ProwadzSesje(ca_.CaFile());
    const auto lekarz = ca_.IssueClient("Anna Lekarska", 43);
    auto m = Modul();
    ASSERT_TRUE(m->Logowanie(
        test::FakeZusKanal::PodpiszOswiadczenie(m->OswiadczenieLogowania(), lekarz.cert, lekarz.key), 0));
    auto kto = [] {
        auto k = std::make_unique<docTypeRef_IdentyfikacjaUbezpieczonego>();
        k->Pesel = "80010112345";
        return k;
    };
    std::unique_ptr<pobierzPlatnikowUbezpieczonegoResponse> platnicy;
    ASSERT_TRUE(m->PlatnicyUbezpieczonego(kto(), platnicy)) << m->LastError();
    // One payer is identified by NIP and the other by PESEL, so the test reads a different
    // optional field in each.
    ASSERT_EQ(platnicy->Platnik->size(), 2u);
    EXPECT_EQ(*(*platnicy->Platnik)[0].NIP, "5260250274");
    EXPECT_TRUE((*platnicy->Platnik)[0].ProfilPUE);
    EXPECT_EQ(*(*platnicy->Platnik)[1].Pesel, "80010112345");

    std::unique_ptr<pobierzCzlonkowRodzinyUbezpieczonegoResponse> rodzina;
    ASSERT_TRUE(m->CzlonkowieRodziny(KontekstDostepu::WystawienieZla, kto(), rodzina));
    EXPECT_EQ(rodzina->CzlonekRodzinyUbezpieczonego->size(), 2u);
    std::unique_ptr<pobierzDaneUbezpieczonegoResponse> dane;
    ASSERT_TRUE(m->DaneUbezpieczonego(KontekstDostepu::SzczegolyNowe, kto(), dane));
    EXPECT_EQ((*dane->DaneUbezpieczonego)->Nazwisko, "Żak");
    EXPECT_EQ(Element(Wyslane("pobierzDaneUbezpieczonego").back().body, "KontekstDostepu"), "SzczegolyNowe");

    auto strony = std::make_unique<docTypeRef_Stronicowanie>();
    strony->RekordyOd = 0;
    strony->LiczbaRekordow = 10;
    std::unique_ptr<pobierzListeZlaUbezpieczonegoResponse> lista;
    // An empty sort order and a null filter leave their elements out of the request.
    ASSERT_TRUE(m->ListaZla(KontekstDostepu::WyszukanieZla, std::move(strony), kto(), {}, nullptr, lista));
    // The count covers all matching records, not the page: 57 is returned although 10 were asked
    // for.
    EXPECT_EQ(*lista->LiczbaWszystkichRekordow, 57);
    const std::string body = Wyslane("pobierzListeZlaUbezpieczonego").back().body;
    EXPECT_EQ(Element(body, "Sortowanie"), "(none)");
    EXPECT_EQ(Element(body, "Filtrowanie"), "(none)");
    EXPECT_EQ(Element(body, "IdSesji"), m->IdSesjii());
}

// ---- settings ----------------------------------------------------------------------------------

TEST_F(ModulZUS, TheCredentialComesFromTheProgramVariablesWithAProtectedPassword)
{
    const std::string keyFile = katalog_ + "/klucz";
    // The key file has to exist before the password can be protected with it, and the ini names
    // the same file so that reading can undo the protection.
    CreateSecretKeyFile(keyFile);
    TQelParamList ini;
    ini.SetParamText("[PROGRAM]\nKluczSekretow=" + keyFile + "\nKATALOGZUS=" + katalog_ + "\n");
    const std::string chronione = ProtectSecret(kPassword, kHasloZusKolumna, LoadSecretKey(keyFile));
    EXPECT_EQ(chronione.find(kPassword), std::string::npos);

    struct Case {
        std::string zmienne;
        const char* uzytkownik;
        const char* haslo;
    };
    // In the second row the user name is empty and the password takes its place as the name. The
    // third has no credential at all, which gives two empty strings and no error.
    const Case cases[] = {
        {"[ZUS]\nUzytkownik=" + std::string(kUser) + "\nHaslo=" + chronione + "\n", kUser, kPassword},
        {"[ZUS]\nUzytkownik=\nHaslo=" + chronione + "\n", kPassword, kPassword},
        {"[ZUS]\nHost=zus.example\nPort=9443\n", "", ""},
    };
    for (const auto& c : cases) {
        TQelParamList zmienne;
        zmienne.SetParamText(c.zmienne);
        const UstawieniaZUS_2021 u = ReadUstawieniaZUS_2021(ini, zmienne);
        EXPECT_EQ(u.Uzytkownik, c.uzytkownik);
        EXPECT_EQ(u.Haslo, c.haslo);
        // The folder is kept here as written in the ini; the closing slash is added later by the
        // module.
        EXPECT_EQ(u.KatalogZUS, katalog_);
    }
    TQelParamList zmienne;
    zmienne.SetParamText(cases[2].zmienne);
    // Host and port come from the variables, while the scheme and the path are supplied by the
    // module.
    EXPECT_EQ(ReadUstawieniaZUS_2021(ini, zmienne).Kanal.Adres(),
              "https://zus.example:9443/ws/zus.channel.dozodoroweV3:zla");

    // The credential read reaches the channel: the fake refuses any other.
    zmienne.SetParamText(cases[0].zmienne);
    auto u = Ustawienia();
    const auto czytane = ReadUstawieniaZUS_2021(ini, zmienne);
    // Just the credential is copied over; host, port and authority file stay those of the fake,
    // otherwise the request would not reach it.
    u.Uzytkownik = czytane.Uzytkownik;
    u.Haslo = czytane.Haslo;
    auto m = Modul(u);
    fake_.Odpowiadaj("pobierzOswiadczenie", "<Oswiadczenie>o</Oswiadczenie>");
    EXPECT_EQ(m->OswiadczenieLogowania(), "o");
    u.Haslo = "inne";
    auto obcy = Modul(u);
    EXPECT_EQ(obcy->OswiadczenieLogowania(), "");
    EXPECT_EQ(obcy->LastError().find(kPassword), std::string::npos);
    // The fake does not count a request it refuses for a wrong credential, so the second call
    // leaves the count at 1.
    EXPECT_EQ(fake_.Liczba(), 1u);
}

} // namespace
