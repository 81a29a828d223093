#pragma once
// Certificates on PKCS#11 tokens (smart cards, SoftHSM): listed through the
// token's module, signed with through the OpenSSL pkcs11 engine so that the
// private key never leaves the token.
#include "QelCertificates.h"

#include <string>
#include <vector>

namespace qel {

// The certificates of every token the module shows; an unloadable module
// gives none.
std::vector<PozycjaMagazynu> CertyfikatyTokenow(const std::string& modul);
// The token's certificate with its key on the token; the PIN is asked
// masked. A cancelled question gives null; a wrong PIN raises qel::Error.
CertyfikatPtr OtworzKluczTokenu(const PozycjaMagazynu& pozycja);

} // namespace qel
