/*
 * Turns a password into a text that carries everything needed to check it later, and checks
 * passwords against such texts. HashPassword draws a fresh salt per call, so one password hashed
 * twice gives two different texts. VerifyPassword takes the salt and iteration count from the
 * stored text, so texts made with another count still verify. Malformed text gives false, while a
 * failing OpenSSL call throws.
 */
#include "QelPasswordHash.h"

#include "QelEncoding.h"
#include "QelErrors.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <vector>

namespace qel {

namespace {

constexpr const char* kPrefix = "PBKDF2-SHA256";
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Applied when hashing and when parsing, so HashPassword cannot write a count that Parse rejects,
// and a damaged count cannot make one check run almost endlessly.
constexpr int kMaxIterations = 10000000;

std::string Derive(const std::string& password, const std::string& salt, int iterations)
{
    std::string out(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw Error("Błąd wyznaczania skrótu hasła");
    return out;
}

struct Parsed {
    int iterations = 0;
    std::string salt;
    std::string hash;
};

// On false, parsed may be partly filled, so callers must not use it.
bool Parse(const std::string& text, Parsed& parsed)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t pos = text.find('$', start);
        parts.push_back(text.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos)
            break;
        start = pos + 1;
    }
    if (parts.size() != 4 || parts[0] != kPrefix)
        return false;
    const std::string& it = parts[1];
    auto [ptr, ec] = std::from_chars(it.data(), it.data() + it.size(), parsed.iterations);
    // from_chars stops at the first non-digit, so "1000x" converts to 1000; the pointer test is
    // what rejects it.
    if (ec != std::errc() || ptr != it.data() + it.size() || parsed.iterations < 1
        || parsed.iterations > kMaxIterations)
        return false;
    try {
        parsed.salt = DecodeBase64(parts[2]);
        parsed.hash = DecodeBase64(parts[3]);
    } catch (...) {
        return false;
    }
    // The hash length must match exactly because VerifyPassword compares kHashBytes bytes without
    // looking at the size.
    return parsed.salt.size() >= 8 && parsed.hash.size() == kHashBytes;
}

} // namespace

std::string HashPassword(const std::string& password, int iterations)
{
    if (iterations < 1 || iterations > kMaxIterations)
        throw Error("Nieprawidłowa liczba iteracji skrótu hasła");
    std::string salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw Error("Brak losowych danych do skrótu hasła");
    std::string hash = Derive(password, salt, iterations);
    std::string result = std::string(kPrefix) + "$" + std::to_string(iterations) + "$" + EncodeBase64(salt)
                         + "$" + EncodeBase64(hash);
    OPENSSL_cleanse(hash.data(), hash.size());
    return result;
}

bool VerifyPassword(const std::string& password, const std::string& verifier)
{
    Parsed parsed;
    if (!Parse(verifier, parsed))
        return false;
    std::string hash = Derive(password, parsed.salt, parsed.iterations);
    // CRYPTO_memcmp takes the same time wherever the first difference lies.
    bool same = CRYPTO_memcmp(hash.data(), parsed.hash.data(), kHashBytes) == 0;
    OPENSSL_cleanse(hash.data(), hash.size());
    return same;
}

bool IsPasswordVerifier(const std::string& text)
{
    Parsed parsed;
    return Parse(text, parsed);
}

void WipeString(std::string& text)
{
    // Wiping comes before clear(), which only resets the length and leaves the characters in the
    // buffer.
    if (!text.empty())
        OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

} // namespace qel
