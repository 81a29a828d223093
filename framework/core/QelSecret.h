#pragma once
// Service passwords and keys kept in the database in protected form:
// "ENC1:" + Base64(nonce(12) || AES-256-GCM ciphertext || tag(16)), the
// table.column name as associated data (a value moved to another column does
// not decrypt). The 256-bit installation key lives in a file outside the
// database, named by system.ini [PROGRAM] KluczSekretow; there is no built-in key.
#include "QelParamList.h"

#include <array>
#include <string>

namespace qel {

inline constexpr const char* kSecretPrefix = "ENC1:";

class SecretKey {
public:
    SecretKey() = default;
    explicit SecretKey(const std::array<unsigned char, 32>& bytes) : bytes_(bytes), valid_(true) {}
    ~SecretKey();
    SecretKey(const SecretKey&) = default;
    SecretKey& operator=(const SecretKey&) = default;
    bool Valid() const { return valid_; }
    const std::array<unsigned char, 32>& Bytes() const { return bytes_; }

private:
    std::array<unsigned char, 32> bytes_{};
    bool valid_ = false;
};

// [PROGRAM] KluczSekretow; empty when not set.
std::string SecretKeyPath(const TQelParamList& ini);

// Reads the key file (one line: Base64 of 32 bytes). A missing path, a
// missing file or a malformed key raises qel::Error naming the problem.
SecretKey LoadSecretKey(const std::string& path);
// The key of the installation named by system.ini.
SecretKey LoadSecretKey(const TQelParamList& ini);

// Writes a new random key to a new file with mode 0600; refuses to overwrite
// an existing file.
void CreateSecretKeyFile(const std::string& path);

// The protected form of a clear value; an empty value stays empty.
std::string ProtectSecret(const std::string& clear, const std::string& tableColumn, const SecretKey& key);

// The clear value of a stored one: the protected form is decrypted (a wrong
// key, column or a damaged value raises qel::Error); a legacy value without
// the prefix is read as Base64 of UTF-8 when it is one, else as plain text.
std::string RevealSecret(const std::string& stored, const std::string& tableColumn, const SecretKey& key);

bool IsProtectedSecret(const std::string& stored);
// A legacy value that the next save must store protected.
bool SecretNeedsProtection(const std::string& stored);

// What a window shows for a stored secret: "***" when one is set, else "".
std::string MaskedSecretText(const std::string& stored);

} // namespace qel
