// A SoftHSM2 token made at run time: its certificate is listed in the store
// and signs with the PIN typed, the key staying on the token.
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "support/SigningFixture.h"
#include "dXMLSecure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace qel;
using namespace qel::testing;

namespace {

// This path decides whether the tests run at all, and it is also the provider for p11tool and the
// module that the signing settings load.
const char* kModule = "/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so";
const std::string kPin = "5678";
const std::string kDoc = "<recepta xmlns=\"urn:test\"><lek>Paracetamol</lek></recepta>";

// One token is built for the whole suite and shared through static members, as gtest creates a new
// fixture object for each test. The scripted user and the settings are set up again for each test.
class TokenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Without the module the pointers stay null and ok_ stays false; SetUp then skips each
        // test before it looks at them.
        if (!std::filesystem::exists(kModule))
            return;
        dir_ = new TempDir();
        std::filesystem::create_directory(dir_->path() / "tokens");
        const std::string conf = dir_->file("softhsm2.conf", "directories.tokendir = " +
                                                                   (dir_->path() / "tokens").string() +
                                                                   "\nobjectstore.backend = file\nlog.level = ERROR\n");
        // Must come before the first token command: the child processes inherit the variable, and
        // the module loaded into this process reads it too, so they all work on the temporary
        // token directory.
        setenv("SOFTHSM2_CONF", conf.c_str(), 1);
        CertOptions caOptions;
        caOptions.cn = "CA tokenu";
        caOptions.ca = true;
        ca_ = new Issued(Issue(caOptions, nullptr));
        CertOptions opts;
        opts.cn = "Lekarz Z Karty";
        user_ = new Issued(Issue(opts, ca_));
        const std::string key = dir_->file("key.pem", user_->keyPem());
        const std::string cert = dir_->file("cert.pem", user_->certPem());
        std::string out;
        // The chain stops at the first command that fails, so out holds the output of that one,
        // and SetUp prints it. The key and the certificate get the same label and id 01, which is
        // how PKCS#11 users pair them.
        ok_ = RunCommand("softhsm2-util --init-token --free --label karta --so-pin 1234 --pin " + kPin, &out) == 0 &&
              RunCommand("softhsm2-util --import " + key + " --token karta --label podpis --id 01 --pin " + kPin, &out) == 0 &&
              RunCommand(std::string("p11tool --provider ") + kModule + " --login --set-pin=" + kPin +
                      " --write --load-certificate " + cert + " --label podpis --id 01 'pkcs11:token=karta'",
                  &out) == 0;
        log_ = out;
    }
    static void TearDownTestSuite()
    {
        // Deleting a null pointer does nothing, so this also holds after the early return in
        // SetUpTestSuite.
        delete user_;
        delete ca_;
        delete dir_;
    }
    void SetUp() override
    {
        if (!std::filesystem::exists(kModule))
            GTEST_SKIP() << "no SoftHSM2";
        ASSERT_TRUE(ok_) << log_;
        ui_ = std::make_shared<ScriptedInteraction>();
        previous_ = SetUserInteraction(ui_);
        // The settings and the remembered certificate outlive a test, so both are reset before the
        // module is named; otherwise one test's choice would reach the next.
        Ustawienia() = UstawieniaPodpisu{};
        Ustawienia().magazyn.modulyPkcs11 = {kModule};
        ZapomnijCert();
    }
    void TearDown() override
    {
        ZapomnijCert();
        // gtest calls TearDown even when SetUp skipped or failed. In that case ui_ is empty and
        // previous_ was never filled, so restoring it would install a null interaction.
        if (ui_)
            SetUserInteraction(previous_);
    }
    static TempDir* dir_;
    static Issued* ca_;
    static Issued* user_;
    static bool ok_;
    static std::string log_;
    std::shared_ptr<ScriptedInteraction> ui_;
    std::shared_ptr<UserInteraction> previous_;
};

TempDir* TokenTest::dir_ = nullptr;
Issued* TokenTest::ca_ = nullptr;
Issued* TokenTest::user_ = nullptr;
bool TokenTest::ok_ = false;
std::string TokenTest::log_;

// First: once the token accepted a PIN it stays logged in for the program run.
TEST_F(TokenTest, AWrongPinOrNoPinDoesNotSign)
{
    // One answer for two signings: the first uses up the wrong PIN, and the second finds the list
    // empty, which counts as a cancelled question and ends in a different message.
    ui_->secretAnswers = {"0000"};
    EXPECT_FALSE(PodpiszXML(kDoc, OpcjePodpisu{}));
    EXPECT_EQ(BladPodpisu(), "Błędny PIN tokenu karta");
    EXPECT_EQ(BladPodpisu().find("0000"), std::string::npos);
    EXPECT_FALSE(PodpiszXML(kDoc, OpcjePodpisu{}));   // the question cancelled
    EXPECT_EQ(BladPodpisu(), "Brak ważnego certyfikatu w systemie");
}

TEST_F(TokenTest, TheTokenIsListedAndSignsWithItsPin)
{
    // Listing happens before any PIN is scripted, so the certificate and the presence of its key
    // must be found without asking.
    const auto rows = CertyfikatyDoWyboru();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Dla, "Lekarz Z Karty");
    EXPECT_EQ(rows[0].Przez, "CA tokenu");
    EXPECT_TRUE(rows[0].KluczPrywatny);

    ui_->secretAnswers = {kPin};
    OpcjePodpisu o;
    o.AxAdES = true;
    o.AIncludeKeyValue = true;
    ASSERT_TRUE(PodpiszXML(kDoc, o)) << BladPodpisu();
    // The list covers the whole test, so it also proves that the listing above asked nothing and
    // that signing asked once.
    EXPECT_EQ(ui_->secretQuestions, (std::vector<std::string>{"PIN tokenu karta :"}));
    const std::string caFile = dir_->file("ca.pem", ca_->certPem());
    std::string tool;
    // xmlsec1 is given just the CA as trusted, so the signer's certificate must be found in the
    // signed document and chain up to that CA.
    EXPECT_EQ(RunCommand("xmlsec1 --verify --trusted-pem " + caFile + " " + dir_->file("signed.xml", WynikPodpisu()), &tool), 0)
        << tool;
}

} // namespace
