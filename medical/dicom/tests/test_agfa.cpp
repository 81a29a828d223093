// The PACS viewer link over its provider: availability once per run, the
// calls and their order, the password buffers, and the workstation login.
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelSecret.h"
#include "fAgfa.h"
#include "support/PeersDicom.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qel;

namespace {

// Lines the link writes to its log, gathered through the callback that SetUp installs, so a test
// can compare both their text and how many there were.
struct Log {
    std::vector<std::string> lines;
};

// Records every call of the context server and of the library.
struct Recording {
    // Server calls in the order they arrive, one string each. The library adds nothing here and is
    // followed by libraryCalls instead, so an expected list holds server traffic only.
    std::vector<std::string> calls;
    // The answer ValidateUser gives. The call is recorded whichever value is set.
    bool validate = true;
    bool failSetUser = false;
    // What the library writes and answers.
    std::u16string output;
    // The length the library claims to have produced. It is set apart from output on purpose, so a
    // test can make the two disagree in either direction.
    int result = 0;
    BuforHaslaAgfa lastInput{};
    int lastLength = -1;
    int libraryCalls = 0;
};

class FakeServer : public SerwerKontekstuAgfa {
public:
    explicit FakeServer(Recording& r) : r_(r) {}
    void SetUserName(const std::u16string& u) override
    {
        // Throws before the call is recorded, so a failed login leaves no "user" entry in calls.
        if (r_.failSetUser)
            throw Error("serwer nie odpowiada");
        r_.calls.push_back("user " + ZTekstuSzerokiego(u));
    }
    // The brackets make trailing blanks visible: a padded password shows as "[XYZ  ]".
    void SetPassword(const std::u16string& p) override { r_.calls.push_back("password [" + ZTekstuSzerokiego(p) + "]"); }
    bool ValidateUser() override
    {
        r_.calls.push_back("validate");
        return r_.validate;
    }
    void Action(const std::u16string& n, const std::u16string& a, const std::u16string& b,
                const std::u16string& c) override
    {
        // All three arguments are written even when empty, so an action without parameters reads
        // "BLANK_DISPLAY(||)" and a value sent in the wrong position changes the text.
        r_.calls.push_back(ZTekstuSzerokiego(n) + "(" + ZTekstuSzerokiego(a) + "|" + ZTekstuSzerokiego(b) + "|"
                           + ZTekstuSzerokiego(c) + ")");
    }
    void ResetDisplayList() override { r_.calls.push_back("ResetDisplayList"); }
    void ShowDisplayList() override { r_.calls.push_back("ShowDisplayList"); }
    void SetStudyId(const std::u16string& v) override { r_.calls.push_back("StudyId " + ZTekstuSzerokiego(v)); }
    void SetAccessionNumber(const std::u16string& v) override
    {
        r_.calls.push_back("AccessionNumber " + ZTekstuSzerokiego(v));
    }
    void SetPatientId(const std::u16string& v) override { r_.calls.push_back("PatientId " + ZTekstuSzerokiego(v)); }

private:
    Recording& r_;
};

class FakeLibrary : public BibliotekaHaselAgfa {
public:
    explicit FakeLibrary(Recording& r) : r_(r) {}
    // Both directions share Call, so the recording does not tell encryption from decryption. A
    // test sees the difference only in how the link treats the answer.
    int Encrypt(const BuforHaslaAgfa& in, BuforHaslaAgfa& out, int length) override { return Call(in, out, length); }
    int Decrypt(const BuforHaslaAgfa& in, BuforHaslaAgfa& out, int length) override { return Call(in, out, length); }

private:
    int Call(const BuforHaslaAgfa& in, BuforHaslaAgfa& out, int length)
    {
        ++r_.libraryCalls;
        // Copies the whole buffer, not just the first length characters, so the padding can be
        // examined after the call has returned.
        r_.lastInput = in;
        r_.lastLength = length;
        for (char16_t c : out)
            EXPECT_EQ(c, 0) << "the output buffer comes zeroed";
        // Copies without a bound check: output must fit the fixed buffer. No terminator is added,
        // which is why the buffer has to arrive zeroed.
        std::copy(r_.output.begin(), r_.output.end(), out.begin());
        return r_.result;
    }
    Recording& r_;
};

class FakeProvider : public DostawcaAgfa {
public:
    explicit FakeProvider(Recording& r, bool library = true) : r_(r), library_(library) {}
    // Counts connection attempts, successful or not from the link's point of view, to show that a
    // remembered failure is not retried.
    int connects = 0;
    std::unique_ptr<SerwerKontekstuAgfa> Polacz() override
    {
        ++connects;
        return std::make_unique<FakeServer>(r_);
    }
    std::unique_ptr<BibliotekaHaselAgfa> ZaladujBiblioteke(const std::string& name) override
    {
        EXPECT_EQ(name, "mitra_crypto.dll");
        // A null library stands for a DLL that could not be loaded, while Polacz still succeeds.
        return library_ ? std::make_unique<FakeLibrary>(r_) : nullptr;
    }

private:
    Recording& r_;
    bool library_;
};

class Agfa : public ::testing::Test {
protected:
    Log log;
    Recording rec;
    void SetUp() override
    {
        // The link keeps its state in static members. Without forgetting it first, the
        // availability found by an earlier test would be answered here too.
        TfrmAgfa::Zapomnij();
        TfrmAgfa::UstawDziennik([this](const std::string& l) { log.lines.push_back(l); });
    }
    void TearDown() override
    {
        // The provider refers to rec and the log callback captures this fixture, and both are held
        // statically. They are dropped here because the fixture is destroyed after each test and
        // they would otherwise dangle.
        TfrmAgfa::UstawDostawce(nullptr);
        TfrmAgfa::UstawDziennik(nullptr);
        TfrmAgfa::Zapomnij();
    }
    TfrmAgfa& Linked()
    {
        // The provider must be set before availability is asked, because the first answer is
        // remembered for the rest of the run. The expectation is not fatal, since a function that
        // returns a value cannot use ASSERT.
        TfrmAgfa::UstawDostawce(std::make_shared<FakeProvider>(rec));
        EXPECT_TRUE(TfrmAgfa::AgfaDostepna());
        return *TfrmAgfa::Agfa();
    }
};

} // namespace

TEST_F(Agfa, WithoutTheViewerTheLinkFailsOncePerRunAndOnlyLogs)
{
    EXPECT_FALSE(TfrmAgfa::AgfaDostepna());
    EXPECT_FALSE(TfrmAgfa::AgfaDostepna());
    // Asking for the link after the failure gives null and logs nothing more: three questions
    // leave a single line.
    EXPECT_EQ(TfrmAgfa::Agfa(), nullptr);
    EXPECT_EQ(log.lines, std::vector<std::string>{
                             "Brak dostępu do serwera Agfa : Funkcja jeszcze niedostępna : serwer kontekstowy Agfa"});
}

TEST_F(Agfa, AMissingPasswordLibraryMakesTheLinkUnavailable)
{
    // Kept in a local variable so that connects can still be read after the link has taken its
    // share of the provider.
    auto provider = std::make_shared<FakeProvider>(rec, false);
    TfrmAgfa::UstawDostawce(provider);
    EXPECT_FALSE(TfrmAgfa::AgfaDostepna());
    EXPECT_FALSE(TfrmAgfa::AgfaDostepna());
    // The server is connected before the library turns out to be missing, and the second question
    // does not connect again.
    EXPECT_EQ(provider->connects, 1);
    EXPECT_EQ(log.lines,
              std::vector<std::string>{"Brak dostępu do serwera Agfa : Brak biblioteki mitra_crypto.dll"});
}

TEST_F(Agfa, EveryOperationSendsItsActionAndParameters)
{
    TfrmAgfa& a = Linked();
    const struct {
        const char* name;
        std::function<void()> call;
        std::vector<std::string> expected;
    } cases[] = {
        {"add", [&] { a.AddToDisplayList("17", "4711"); }, {"ADD_TO_DISPLAY_LIST(17|4711|)"}},
        {"sync", [&] { a.SyncDisplay("17", "4711"); }, {"SYNC_DISPLAY(17|4711|)"}},
        {"uid", [&] { a.GetUidByPINDACN("17", "4711"); }, {"GETUIDBYPIDACN(17|4711|)"}},
        {"status", [&] { a.UpdateStudyStatus("17", "4711", "READ"); }, {"UPDATE_STUDY_STATUS(17|4711|READ)"}},
        {"rollback", [&] { a.RollbackInProgressStudy("1.2.3"); }, {"ROLLBACK_IN_PROGRESS_STUDY(1.2.3||)"}},
        {"window", [&] { a.SetWindowState("MAXIMIZED"); }, {"SET_WINDOW_STATE(MAXIMIZED||)"}},
        {"focus", [&] { a.SetFocus(); }, {"SET_FOCUS(IMPAX||)"}},
        {"blank", [&] { a.BlankDisplay(); }, {"BLANK_DISPLAY(||)"}},
        {"hide", [&] { a.HideSelect(); }, {"HIDE_SELECT(||)"}},
        {"show", [&] { a.ShowSelect(); }, {"SHOW_SELECT(||)"}},
        {"reset list", [&] { a.ResetDisplayList(); }, {"ResetDisplayList"}},
        {"show list", [&] { a.ShowDisplayList(); }, {"ShowDisplayList"}},
        {"feed", [&] { a.FeedProperties("17", "4711", "1.2.3"); },
         {"StudyId 1.2.3", "AccessionNumber 4711", "PatientId 17"}},
        {"logout when not logged in", [&] { a.LogoutAgfa(); }, {}},
        {"wide text", [&] { a.AddToDisplayList("Żółć", "4711"); }, {"ADD_TO_DISPLAY_LIST(Żółć|4711|)"}},
    };
    for (const auto& c : cases) {
        // Each row starts from an empty list, so an operation that sends nothing, such as a logout
        // without a login, is compared with an empty one.
        rec.calls.clear();
        c.call();
        EXPECT_EQ(rec.calls, c.expected) << c.name;
    }
}

TEST_F(Agfa, LoginSetsUserAndEncryptedPasswordThenValidatesAndLogoutEndsIt)
{
    TfrmAgfa& a = Linked();
    rec.output = u"XYZ";
    rec.result = 5;   // longer than what was written: padded with blanks
    EXPECT_TRUE(a.LoginAgfa("lekarz", "tajne"));
    EXPECT_TRUE(a.LoggedAgfa());
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"user lekarz", "password [XYZ  ]", "validate"}));
    // The length passed in is that of the clear password, five characters in "tajne". It is not
    // taken from the three characters the library writes.
    EXPECT_EQ(rec.lastLength, 5);
    rec.calls.clear();
    a.LogoutAgfa();
    EXPECT_FALSE(a.LoggedAgfa());
    // The logout action goes out only because the login succeeded; the table above shows that it
    // is otherwise skipped.
    EXPECT_EQ(rec.calls, std::vector<std::string>{"LOGOUT(IMPAX||)"});

    rec.validate = false;
    // Validation is the last step, so a refused user has already had its name and password sent,
    // yet the link must not count as logged in.
    EXPECT_FALSE(a.LoginAgfa("lekarz", "zle"));
    EXPECT_FALSE(a.LoggedAgfa());
    // A server failure is logged and answered false.
    rec.failSetUser = true;
    log.lines.clear();
    EXPECT_FALSE(a.LoginAgfa("lekarz", "tajne"));
    EXPECT_EQ(log.lines, std::vector<std::string>{"Brak dostępu do serwera Agfa : serwer nie odpowiada"});
}

TEST_F(Agfa, PasswordBuffersHoldSixtyFourCharactersAndResultsFollowTheLength)
{
    TfrmAgfa& a = Linked();
    // Empty: no call at all.
    EXPECT_EQ(a.EncryptPasswordAnsi(""), "");
    // An empty text is answered by the link itself; the library call count stays at zero for both
    // directions.
    EXPECT_EQ(a.DecryptPasswordAnsi(""), "");
    EXPECT_EQ(rec.libraryCalls, 0);

    // A long password: its first 64 characters, the length never beyond them.
    const std::string longPassword = std::string(63, 'a') + "ąbc";
    rec.output = u"cipher";
    rec.result = 3;   // shorter than what was written: cut
    EXPECT_EQ(a.EncryptPasswordAnsi(longPassword), "cip");
    // The input has 66 characters in 67 bytes, as "ą" takes two bytes in UTF-8. The cut is made on
    // characters after conversion: 63 times "a" and then "ą" fill the 64 places, and "bc" is
    // dropped.
    EXPECT_EQ(rec.lastLength, 64);
    EXPECT_EQ(rec.lastInput[62], u'a');
    EXPECT_EQ(rec.lastInput[63], u'ą');

    // A short one: zero padded.
    a.EncryptPasswordAnsi("ab");
    EXPECT_EQ(rec.lastLength, 2);
    EXPECT_EQ(rec.lastInput[0], u'a');
    EXPECT_EQ(rec.lastInput[1], u'b');
    // The previous call filled all 64 places, so anything left over from it would show up here.
    for (int i = 2; i < kBuforHaslaAgfa; ++i)
        ASSERT_EQ(rec.lastInput[static_cast<std::size_t>(i)], 0) << i;

    // A length of zero gives an empty result in both directions, even though the library has still
    // written "cipher" to the output.
    rec.result = 0;
    EXPECT_EQ(a.EncryptPasswordAnsi("ab"), "");
    EXPECT_EQ(a.DecryptPasswordAnsi("ab"), "");
    // Decrypting takes the output as written, whatever length is answered.
    rec.output = u"jawne";
    // Cutting at the answered length would give "ja". The non-zero answer only lets the output
    // through, and the text then ends at the first zero.
    rec.result = 2;
    EXPECT_EQ(a.DecryptPasswordAnsi("xy"), "jawne");
}

TEST(LogowanieAgfy, TheWorkstationPasswordIsKeptProtected)
{
    dicomtest::Folder dir;
    const std::string keyFile = dir / "klucz";
    CreateSecretKeyFile(keyFile);
    const SecretKey key = LoadSecretKey(keyFile);
    TQelParamList ini;
    // The parameters hold the path of the key file, not the key; the login data are opened with
    // the key found there.
    ini.WriteAsString("PROGRAM", "KluczSekretow", keyFile);
    ini.WriteAsString("OSOBA", "AGFA.USER", "radiolog");
    // The setting's name is bound into the protected value, so the same name has to be given when
    // it is opened.
    ini.WriteAsString("OSOBA", "AGFA.PASSWORD", ProtectSecret("hasło Agfy", "OSOBA.AGFA.PASSWORD", key));
    const LogowanieAgfa l = DaneLogowaniaAgfa(ini, "jan", "program");
    // Both stored values are present, so they win over the "jan" and "program" passed as the
    // fallback.
    EXPECT_EQ(l.User, "radiolog");
    EXPECT_EQ(l.Password, "hasło Agfy");

    // A value moved from another setting does not open.
    TQelParamList moved = ini;
    // The key is the right one and only the name differs, so the refusal comes from the binding to
    // the setting.
    moved.WriteAsString("OSOBA", "AGFA.PASSWORD", ProtectSecret("x", "OSOBY.PRAWA", key));
    EXPECT_THROW(DaneLogowaniaAgfa(moved, "jan", "program"), Error);
    // A password in clear is refused.
    TQelParamList clear = ini;
    clear.WriteAsString("OSOBA", "AGFA.PASSWORD", "jawne");
    EXPECT_THROW(DaneLogowaniaAgfa(clear, "jan", "program"), Error);
    // Either key empty: the program user's own login.
    TQelParamList noUser = ini;
    noUser.WriteAsString("OSOBA", "AGFA.USER", "");
    const LogowanieAgfa p = DaneLogowaniaAgfa(noUser, "jan", "program");
    // User and password are replaced as a pair: the stored password is still valid here but is not
    // combined with the other user's name.
    EXPECT_EQ(p.User, "jan");
    EXPECT_EQ(p.Password, "program");
}
