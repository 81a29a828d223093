/*
 * Encrypts single values with AES-256-GCM under a 32-byte key kept in a file, and decrypts them
 * again. A protected value is kSecretPrefix followed by the Base64 of nonce, ciphertext and tag,
 * in that order. The tableColumn text is authenticated but not stored, so a value can be revealed
 * only with the same tableColumn it was protected with. RevealSecret also accepts values without
 * the prefix, so protected and unprotected values can stand side by side. Failures throw Error.
 */
#include "QelSecret.h"

#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelPasswordHash.h"
#include "QelText.h"
#include "QelUtf8.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace qel {

namespace {

// Both lengths are part of the stored layout; changing either makes existing protected values
// unreadable.
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The smart pointer frees the context on every way out, including a throw.
CipherCtx NewCtx()
{
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        throw Error("Błąd szyfrowania danych chronionych");
    return ctx;
}

bool IsBase64Text(const std::string& s)
{
    if (s.empty() || s.size() % 4 != 0)
        return false;
    std::size_t pad = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '=') {
            ++pad;
            // Padding may stand only in the last two places: "AB==" passes, while in "A===" the
            // first "=" at index 1 fails since 1 + 2 < 4.
            if (i + 2 < s.size())
                return false;
            continue;
        }
        if (pad)
            return false;
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
                  || c == '/';
        if (!ok)
            return false;
    }
    return pad <= 2;
}

bool IsValidUtf8Text(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        char32_t cp = 0;
        const std::size_t len = utf8::Decode(s, i, cp);
        if (len == 0)
            return false;
        // Control characters other than tab, CR and LF mean the bytes are not text, which lets
        // RevealSecret discard an accidental Base64 match.
        if (cp < 0x20 && cp != '\t' && cp != '\r' && cp != '\n')
            return false;
        i += len;
    }
    return true;
}

} // namespace

SecretKey::~SecretKey()
{
    OPENSSL_cleanse(bytes_.data(), bytes_.size());
}

std::string SecretKeyPath(const TQelParamList& ini)
{
    return Trim(ini.ReadAsString("PROGRAM", "KluczSekretow"));
}

SecretKey LoadSecretKey(const std::string& path)
{
    if (path.empty())
        throw Error("Brak klucza danych chronionych: nie ustawiono [PROGRAM] KluczSekretow w pliku system.ini");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error("Brak pliku klucza danych chronionych : " + path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Trimming removes the line break that CreateSecretKeyFile puts after the Base64.
    std::string text = Trim(buffer.str());
    std::string raw;
    try {
        raw = DecodeBase64(text);
    } catch (...) {
        // Left empty, raw fails the length test below, so bad Base64 and a wrong length share one
        // error, raised after text is wiped.
        raw.clear();
    }
    WipeString(text);
    if (raw.size() != 32) {
        WipeString(raw);
        throw Error("Nieprawidłowy plik klucza danych chronionych : " + path);
    }
    std::array<unsigned char, 32> bytes{};
    std::memcpy(bytes.data(), raw.data(), 32);
    WipeString(raw);
    SecretKey key(bytes);
    // The local array is a further copy of the key and must not stay on the stack.
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return key;
}

SecretKey LoadSecretKey(const TQelParamList& ini)
{
    return LoadSecretKey(SecretKeyPath(ini));
}

// Writes a new random key as one line of Base64: 32 bytes give 44 characters plus the line break.
void CreateSecretKeyFile(const std::string& path)
{
    if (path.empty())
        throw Error("Nie podano pliku klucza danych chronionych");
    std::array<unsigned char, 32> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw Error("Brak losowych danych do klucza");
    std::string raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    OPENSSL_cleanse(bytes.data(), bytes.size());
    std::string text = EncodeBase64(raw) + "\n";
    WipeString(raw);
    // O_EXCL refuses an existing file: overwriting a key would make every value protected with it
    // unreadable. O_NOFOLLOW refuses a symbolic link at the last part of the path.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // errno is saved first because later calls may change it before the message is built.
        int err = errno;
        WipeString(text);
        throw Error("Nie można utworzyć pliku klucza danych chronionych : " + path
                    + (err == EEXIST ? " (plik już istnieje)" : ""));
    }
    ::fchmod(fd, 0600);
    // A short write counts as failure, and fsync makes sure the key has reached the disk before
    // success is reported.
    ssize_t written = ::write(fd, text.data(), text.size());
    bool ok = written == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    WipeString(text);
    // A partial file is removed; left in place it would hold a broken key and make O_EXCL refuse
    // the next attempt.
    if (!ok) {
        ::unlink(path.c_str());
        throw Error("Błąd zapisu pliku klucza danych chronionych : " + path);
    }
}

std::string ProtectSecret(const std::string& clear, const std::string& tableColumn, const SecretKey& key)
{
    // Empty stays empty, without a prefix, and needs no key; RevealSecret mirrors this.
    if (clear.empty())
        return {};
    if (!key.Valid())
        throw Error("Brak klucza danych chronionych");
    unsigned char nonce[kNonceBytes];
    // GCM must never reuse a nonce under one key, so each call draws a new one; equal clear texts
    // therefore give different results.
    if (RAND_bytes(nonce, kNonceBytes) != 1)
        throw Error("Brak losowych danych do szyfrowania");
    CipherCtx ctx = NewCtx();
    // GCM ciphertext is as long as the clear text: 5 bytes take 12 + 5 + 16 = 33 bytes, or 44
    // Base64 characters after the prefix.
    std::string out(kNonceBytes + clear.size() + kTagBytes, '\0');
    std::memcpy(out.data(), nonce, kNonceBytes);
    int len = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data()) + kNonceBytes;
    // The order matters: cipher, nonce length, then key and nonce, then tableColumn with a null
    // output, which marks it as authenticated only, and last the clear text.
    bool ok = EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
              && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.Bytes().data(), nonce) == 1
              && EVP_EncryptUpdate(ctx.get(), nullptr, &len,
                                   reinterpret_cast<const unsigned char*>(tableColumn.data()),
                                   static_cast<int>(tableColumn.size())) == 1
              && EVP_EncryptUpdate(ctx.get(), dst, &len, reinterpret_cast<const unsigned char*>(clear.data()),
                                   static_cast<int>(clear.size())) == 1;
    int fin = 0;
    // The tag exists only after the final step, which adds no bytes in GCM, so it goes directly
    // behind the ciphertext.
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), dst + len, &fin) == 1
         && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, dst + clear.size()) == 1;
    if (!ok) {
        WipeString(out);
        throw Error("Błąd szyfrowania danych chronionych");
    }
    std::string result = std::string(kSecretPrefix) + EncodeBase64(out);
    WipeString(out);
    return result;
}

std::string RevealSecret(const std::string& stored, const std::string& tableColumn, const SecretKey& key)
{
    if (stored.empty())
        return {};
    // An unprefixed value is decoded if it is Base64 of readable text, otherwise returned
    // untouched. "abcd" has Base64 form but its last decoded byte is 0x1D, a control character, so
    // it comes back as "abcd".
    if (!IsProtectedSecret(stored)) {
        std::string text = Trim(stored);
        if (IsBase64Text(text)) {
            try {
                std::string decoded = DecodeBase64(text);
                if (!decoded.empty() && IsValidUtf8Text(decoded))
                    return decoded;
            } catch (...) {
            }
        }
        return stored;
    }
    if (!key.Valid())
        throw Error("Brak klucza danych chronionych");
    std::string raw;
    try {
        raw = DecodeBase64(stored.substr(std::strlen(kSecretPrefix)));
    } catch (...) {
        throw Error("Uszkodzona wartość chroniona (" + tableColumn + ")");
    }
    // Also protects the unsigned subtraction below, which would wrap to a huge length for fewer
    // than 28 bytes.
    if (raw.size() < static_cast<std::size_t>(kNonceBytes + kTagBytes))
        throw Error("Uszkodzona wartość chroniona (" + tableColumn + ")");
    const std::size_t cipherLen = raw.size() - kNonceBytes - kTagBytes;
    const auto* base = reinterpret_cast<const unsigned char*>(raw.data());
    std::string clear(cipherLen, '\0');
    CipherCtx ctx = NewCtx();
    int len = 0;
    unsigned char tag[kTagBytes];
    std::memcpy(tag, base + kNonceBytes + cipherLen, kTagBytes);
    bool ok = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
              && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.Bytes().data(), base) == 1
              && EVP_DecryptUpdate(ctx.get(), nullptr, &len,
                                   reinterpret_cast<const unsigned char*>(tableColumn.data()),
                                   static_cast<int>(tableColumn.size())) == 1
              && EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(clear.data()), &len,
                                   base + kNonceBytes, static_cast<int>(cipherLen)) == 1
              && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag) == 1;
    int fin = 0;
    // The final step checks the tag, so until it succeeds the decrypted bytes are unverified and
    // must not be returned. A different key, altered data or another tableColumn all fail here
    // alike.
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(clear.data()) + len, &fin) == 1;
    WipeString(raw);
    if (!ok) {
        WipeString(clear);
        throw Error("Nie można odczytać wartości chronionej (" + tableColumn
                    + "): inny klucz instalacji lub uszkodzone dane");
    }
    return clear;
}

bool IsProtectedSecret(const std::string& stored)
{
    // Searching backwards from position 0 tests only the very start of the text.
    return stored.rfind(kSecretPrefix, 0) == 0;
}

// True for plain and Base64 values alike, since neither carries the prefix.
bool SecretNeedsProtection(const std::string& stored)
{
    return !stored.empty() && !IsProtectedSecret(stored);
}

std::string MaskedSecretText(const std::string& stored)
{
    // The mask has a fixed length, so it shows that a value exists but not how long it is, and no
    // key is needed.
    return stored.empty() ? std::string() : std::string("***");
}

} // namespace qel
