#pragma once
// Compact JSON Web Tokens signed with RS256 (RFC 7515, RFC 7519): the client
// assertions of the P1 OAuth 2.0 token requests. The header is
// {"alg":"RS256","typ":"JWT"}; the claims keep the order given.
#include "QelCertificates.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace qel {

struct RoszczenieJWT {
    std::string nazwa;
    // A text claim, or a JSON number (NumericDate claims such as "exp").
    std::variant<std::string, std::int64_t> wartosc;
};

// header.claims.signature, each part base64url without padding. The key of
// the certificate signs (RSA, SHA-256, PKCS#1 v1.5); a certificate without
// a key, or a key that is no RSA key, raises qel::Error.
std::string PodpiszJWT(const std::vector<RoszczenieJWT>& roszczenia, const TCertyfikat& certyfikat);

// Base64url without padding and back (a malformed text raises qel::Error).
std::string Base64Url(const std::string& bajty);
std::string ZBase64Url(const std::string& tekst);

} // namespace qel
