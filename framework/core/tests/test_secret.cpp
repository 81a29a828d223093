// Protected secrets and password verifiers.
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "QelSecret.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives each test a temporary folder of its own for key files, removed with its contents
// afterwards.
class SecretFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "qel-secret-XXXXXX").string();
        // mkdtemp writes the final name into the string's own buffer. The length does not change,
        // so the string can be used as the path afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (fs::path(dir_) / name).string(); }
    // Creates a key file and loads it back. Use a different name for each key within a test, since
    // creating a file that already exists throws.
    qel::SecretKey NewKey(const std::string& name)
    {
        qel::CreateSecretKeyFile(Path(name));
        return qel::LoadSecretKey(Path(name));
    }
    std::string dir_;
};

TEST_F(SecretFiles, KeyFileIsPrivateAndNeverOverwritten)
{
    qel::CreateSecretKeyFile(Path("klucz"));
    struct stat st {};
    ASSERT_EQ(::stat(Path("klucz").c_str(), &st), 0);
    // The mask drops the file type bits from st_mode. What remains must be read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(Path("klucz"));
    std::string before((std::istreambuf_iterator<char>(in)), {});
    // Replacing a key would make values protected under it unreadable, so a second creation must
    // throw and leave the bytes as they were.
    EXPECT_THROW(qel::CreateSecretKeyFile(Path("klucz")), qel::Error);
    std::ifstream again(Path("klucz"));
    std::string after((std::istreambuf_iterator<char>(again)), {});
    EXPECT_EQ(before, after);
}

TEST_F(SecretFiles, MissingOrBadKeyIsAClearError)
{
    qel::TQelParamList ini("[PROGRAM]\nLOG=x.log\n");
    try {
        qel::LoadSecretKey(ini);
        FAIL() << "no key configured must fail";
    } catch (const qel::Error& e) {
        // The message has to name the missing setting, so that whoever runs the program knows what
        // to add to the configuration.
        EXPECT_NE(std::string(e.what()).find("KluczSekretow"), std::string::npos);
    }
    EXPECT_THROW(qel::LoadSecretKey(Path("brak")), qel::Error);
    // Proper Base64, but it decodes to just 15 bytes, so the refusal concerns the key itself and
    // not its encoding.
    std::ofstream(Path("krotki")) << qel::EncodeBase64("za krotki klucz") << "\n";
    EXPECT_THROW(qel::LoadSecretKey(Path("krotki")), qel::Error);

    qel::CreateSecretKeyFile(Path("dobry"));
    // This overload takes the path of the key file from KluczSekretow in [PROGRAM] instead of
    // receiving it directly.
    qel::TQelParamList good("[PROGRAM]\nKluczSekretow=" + Path("dobry") + "\n");
    EXPECT_TRUE(qel::LoadSecretKey(good).Valid());
}

TEST_F(SecretFiles, ProtectedValueRoundTripsAndIsBoundToItsColumn)
{
    qel::SecretKey key = NewKey("k1");
    const std::string clear = "Hasło-P1 zażółć 123";
    std::string stored = qel::ProtectSecret(clear, "SYSTEMU_DANE.P1_HASLO", key);
    // rfind with position 0 can match only at the start, so this tests for a prefix. The prefix is
    // what tells protected values from older ones.
    EXPECT_EQ(stored.rfind("ENC1:", 0), 0u);
    EXPECT_EQ(stored.find(clear), std::string::npos);
    EXPECT_EQ(qel::RevealSecret(stored, "SYSTEMU_DANE.P1_HASLO", key), clear);
    // The same value twice gives different texts (fresh nonce).
    EXPECT_NE(qel::ProtectSecret(clear, "SYSTEMU_DANE.P1_HASLO", key), stored);
    // Moved to another column, under another key, or altered: refused.
    EXPECT_THROW(qel::RevealSecret(stored, "SYSTEMU_DANE.EPUAP_HASLO", key), qel::Error);
    EXPECT_THROW(qel::RevealSecret(stored, "SYSTEMU_DANE.P1_HASLO", NewKey("k2")), qel::Error);
    std::string tampered = stored;
    // Index 10 lies past the five characters of "ENC1:", so the payload changes and not the
    // marker. Choosing between A and B guarantees a different character whatever stood there.
    tampered[10] = tampered[10] == 'A' ? 'B' : 'A';
    EXPECT_THROW(qel::RevealSecret(tampered, "SYSTEMU_DANE.P1_HASLO", key), qel::Error);
    EXPECT_THROW(qel::RevealSecret("ENC1:AAAA", "SYSTEMU_DANE.P1_HASLO", key), qel::Error);
    // A default-constructed SecretKey holds no key, and protecting with it throws rather than
    // returning clear text.
    EXPECT_THROW(qel::ProtectSecret(clear, "X.Y", qel::SecretKey()), qel::Error);
    // An empty value stays empty and gets no prefix, so an unset column still reads as unset.
    EXPECT_EQ(qel::ProtectSecret("", "X.Y", key), "");
}

TEST(SecretLegacy, OldValuesAreReadAndMarkedForProtection)
{
    struct Case {
        std::string stored;
        std::string clear;
        bool needsProtection;
    };
    // Values without the prefix need no key, so an empty SecretKey is enough to read them. "abcd"
    // decodes to the bytes 69 B7 1D, which are not valid UTF-8, so the stored text itself is
    // returned.
    const Case cases[] = {
        {qel::EncodeBase64Utf8("zażółć"), "zażółć", true},   // Base64 of UTF-8
        {"tajne!haslo", "tajne!haslo", true},                // plain, not Base64
        {"abcd", "abcd", true},                              // Base64-shaped but decodes to binary
        {"", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(qel::RevealSecret(c.stored, "OSOBY.PRAWA", qel::SecretKey()), c.clear);
        EXPECT_EQ(qel::SecretNeedsProtection(c.stored), c.needsProtection);
    }
    // The mask has a fixed length and hides both the size of the secret and whether it is
    // protected; an empty value stays visibly empty.
    EXPECT_EQ(qel::MaskedSecretText("ENC1:xyz"), "***");
    EXPECT_EQ(qel::MaskedSecretText("plain"), "***");
    EXPECT_EQ(qel::MaskedSecretText(""), "");
}

TEST(PasswordVerifier, MatchesOnlyTheRightPassword)
{
    const std::string verifier = qel::HashPassword("Dobre#Haslo1", 1000);
    EXPECT_TRUE(qel::IsPasswordVerifier(verifier));
    EXPECT_EQ(verifier.find("Dobre#Haslo1"), std::string::npos);
    EXPECT_TRUE(qel::VerifyPassword("Dobre#Haslo1", verifier));
    // The near misses differ in letter case, lack the last character, or are empty.
    EXPECT_FALSE(qel::VerifyPassword("dobre#haslo1", verifier));
    EXPECT_FALSE(qel::VerifyPassword("Dobre#Haslo", verifier));
    EXPECT_FALSE(qel::VerifyPassword("", verifier));
    // Salted: the same password never gives the same verifier.
    EXPECT_NE(qel::HashPassword("Dobre#Haslo1", 1000), verifier);
    // Anything that is not a verifier never matches, even its own text.
    for (const std::string& bad : {std::string(), std::string("Dobre#Haslo1"), std::string("PBKDF2-SHA256$0$AAAA$AAAA"),
                                   std::string("PBKDF2-SHA256$1000$!!$??"), std::string("MD5$1$a$b")}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(qel::IsPasswordVerifier(bad));
        // The same text serves as password and verifier, so a fallback that compared plain text
        // would show up here as a match.
        EXPECT_FALSE(qel::VerifyPassword(bad, bad));
    }
    std::string secret = "do wyczyszczenia";
    qel::WipeString(secret);
    EXPECT_TRUE(secret.empty());
}

} // namespace
