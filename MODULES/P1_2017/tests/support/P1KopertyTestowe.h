#pragma once
// Signed P1 envelopes as the golden files hold them: the WS-Security header
// and the Id attributes taken out, each embedded document's Base64 replaced
// by "...". The comparison form drops the line ends too (the signing
// service re-serialises the envelope); the golden form writes them as the
// module writes them before signing.
#include <string>

namespace qel::test {

// For comparing: no signature, no documents, no declaration, no line ends.
std::string KopertaDoPorownania(const std::string& signedEnvelope);
// The golden file's text, each line ended by `koniecLinii`.
std::string ZlotaKoperta(const std::string& signedEnvelope, const std::string& koniecLinii);

} // namespace qel::test
