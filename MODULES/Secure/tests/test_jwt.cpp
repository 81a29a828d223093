// RS256 tokens: the header and the claims in the order given, "exp" a JSON
// number, the signature verified with the certificate's public key over the
// exact signing input; the key read from PEM or PKCS#12.
#include "QelCertificates.h"
#include "QelErrors.h"
#include "QelJwt.h"
#include "support/SigningFixture.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

using namespace qel;
using namespace qel::testing;

namespace {

// Splits at each dot and keeps empty pieces, so the result has one piece more than there are dots:
// "a..b" gives "a", "", "b", and an empty string gives one empty piece.
std::vector<std::string> Parts(const std::string& jwt)
{
    std::vector<std::string> out(1);
    for (char c : jwt) {
        if (c == '.')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// Checks a token with OpenSSL directly, independent of the code that signed it. A token without
// exactly three parts gives false, but a signature part outside the URL alphabet makes ZBase64Url
// throw instead.
bool Verifies(const std::string& jwt, X509* cert)
{
    const auto parts = Parts(jwt);
    if (parts.size() != 3)
        return false;
    // RS256 signs the encoded text of the first two parts with the dot between them, not the
    // decoded JSON, so the pieces are joined again as they came.
    const std::string input = parts[0] + "." + parts[1];
    const std::string signature = ZBase64Url(parts[2]);
    // The key is borrowed from the certificate: it must not be freed here, and cert has to outlive
    // its use.
    EVP_PKEY* pub = X509_get0_pubkey(cert);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Success is exactly 1; OpenSSL may report a failure as 0 or as a negative number, which a
    // plain truth test would take for success.
    const bool ok = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, pub) == 1 &&
                    EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                                     reinterpret_cast<const unsigned char*>(input.data()), input.size()) == 1;
    EVP_MD_CTX_free(ctx);
    return ok;
}

} // namespace

// Runs the same checks on one key delivered in two containers, so both reading paths must yield a
// key that matches holder.cert.
TEST(Jwt, HeaderClaimsInOrderAndASignatureThatVerifies)
{
    const Issued holder = Issue(CertOptions{}, nullptr);
    struct Case {
        const char* name;
        std::string data;
    } cases[] = {
        {"PEM, encrypted key", holder.pemBundle("Haslo-1")},
        {"PKCS#12", holder.pkcs12("Haslo-1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CertyfikatPtr cert = OdczytajCertyfikatDowolny(c.data, "Haslo-1");
        // The sub value mixes characters that JSON must escape (quote, backslash) with ones that
        // stay as they are in the expected text (slash, ą). The 64-bit integer given for exp must
        // come out without quotes.
        const std::string jwt = PodpiszJWT({{"iss", std::string("2.16.840.1.113883.3.4424.2.3.1:000000123")},
                                            {"sub", std::string("a\"b\\c/ą")},
                                            {"jti", std::string("0f8fad5b-d9cb-469f-a165-70867728950e")},
                                            {"exp", std::int64_t{1766000060}},
                                            {"aud", std::string("https://ezdrowie.gov.pl/token")}},
                                           *cert);
        const auto parts = Parts(jwt);
        ASSERT_EQ(parts.size(), 3u);
        EXPECT_EQ(ZBase64Url(parts[0]), R"({"alg":"RS256","typ":"JWT"})");
        EXPECT_EQ(ZBase64Url(parts[1]),
                  "{\"iss\":\"2.16.840.1.113883.3.4424.2.3.1:000000123\",\"sub\":\"a\\\"b\\\\c/ą\","
                  "\"jti\":\"0f8fad5b-d9cb-469f-a165-70867728950e\",\"exp\":1766000060,"
                  "\"aud\":\"https://ezdrowie.gov.pl/token\"}");
        for (const std::string& p : parts)
            EXPECT_EQ(p.find_first_of("+/="), std::string::npos) << p;
        EXPECT_TRUE(Verifies(jwt, holder.cert.get()));
        // A changed claim no longer verifies.
        std::string changed = jwt;
        // parts[0].size() is the index of the first dot, so adding 3 lands on the third character
        // of the claims part. Swapping between 'A' and 'B' guarantees a real change that stays
        // inside the alphabet, so the token still splits and decodes and fails on the signature
        // itself.
        changed[parts[0].size() + 3] = changed[parts[0].size() + 3] == 'A' ? 'B' : 'A';
        EXPECT_FALSE(Verifies(changed, holder.cert.get()));
        // Another key's certificate does not verify it.
        EXPECT_FALSE(Verifies(jwt, Issue(CertOptions{}, nullptr).cert.get()));
    }
}

TEST(Jwt, Base64UrlRoundTripsAndRefusesTheStandardAlphabet)
{
    // Lengths 0, 2 and 3 cover empty input, a last group that standard Base64 would pad, and a
    // full group.
    for (const std::string& bytes : {std::string(""), std::string("\xfb\xff", 2), std::string("ab"), std::string("abc")})
        EXPECT_EQ(ZBase64Url(Base64Url(bytes)), bytes);
    // The bits of FB FF split into 111110, 111111 and 1111 filled up with 00, that is 62, 63 and
    // 60: the two values where the URL alphabet differs from the standard one, then '8'.
    EXPECT_EQ(Base64Url(std::string("\xfb\xff", 2)), "-_8");
    EXPECT_THROW(ZBase64Url("+/8"), Error);
    // Padding is refused even when the characters before it are valid.
    EXPECT_THROW(ZBase64Url("-_8="), Error);
}
