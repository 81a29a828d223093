#pragma once
// Password verifiers: a salted PBKDF2-HMAC-SHA256 of the password, stored as
// "PBKDF2-SHA256$<iterations>$<salt Base64>$<hash Base64>". The password
// itself is never stored.
#include <string>

namespace qel {

inline constexpr int kPasswordHashIterations = 210000;

// A new verifier with a random 16-byte salt.
std::string HashPassword(const std::string& password, int iterations = kPasswordHashIterations);

// True when the password matches the verifier; false for anything that is not
// a verifier of ours (empty, plain text, other formats).
bool VerifyPassword(const std::string& password, const std::string& verifier);

// The text has the verifier's form (says nothing about the password).
bool IsPasswordVerifier(const std::string& text);

// Overwrites a string's characters before it is released.
void WipeString(std::string& text);

} // namespace qel
