/*
 * Draws random settings for the portal's identifiers and passwords and writes them to section
 * Telemedycyna of SYSTEMU_DANE.ZMIENNE. The draws go through Losowa, which throws when the
 * generator fails, so a failed draw stops the work before the update. The alphabet and the key
 * material are protected with the key from the demo's folder before they are stored.
 */
#include "UpdaterDemoPortal.h"

#include "QelErrors.h"
#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "QelSecret.h"
#include "UpdaterDemoWspolne.h"

#include <openssl/rand.h>

#include <string>
#include <utility>

namespace qel {

namespace {

// A random number below n (n small; the bias of the modulo is negligible).
unsigned Losowa(unsigned n)
{
    unsigned char b[4];
    if (RAND_bytes(b, sizeof b) != 1)
        throw Error("Nie można wylosować ustawień demonstracji");
    const unsigned v = (unsigned(b[0]) << 24) | (unsigned(b[1]) << 16) | (unsigned(b[2]) << 8) | unsigned(b[3]);
    return v % n;
}

// Digits from od up to '9': with '1' there are 9 possible values and no zero can come out.
std::string Cyfry(int ile, char od)
{
    std::string s;
    for (int i = 0; i < ile; ++i)
        s += static_cast<char>(od + Losowa(static_cast<unsigned>('9' - od + 1)));
    return s;
}

} // namespace

void AddDemoPortalIdentifiers(Transaction& tr, const std::filesystem::path& folder)
{
    const std::filesystem::path keyFile = folder / demo::kDemoSecretKeyFile;
    // An existing key file is kept, since secrets already protected with it need the same key.
    if (!std::filesystem::exists(keyFile))
        CreateSecretKeyFile(keyFile.string());
    const SecretKey key = LoadSecretKey(keyFile.string());
    std::string alfabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // A Fisher-Yates shuffle: each position swaps with itself or a lower one, so the 62 characters
    // stay, each once.
    for (std::size_t i = alfabet.size() - 1; i > 0; --i)
        std::swap(alfabet[i], alfabet[Losowa(static_cast<unsigned>(i + 1))]);
    std::string material = Cyfry(16, '0');
    TQelParamList variables(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
    // 100000 plus 0 to 899999 gives six digits at every draw.
    variables.WriteAsString("Telemedycyna", "PrzesuniecieIdentyfikatora", std::to_string(100000 + Losowa(900000)));
    variables.WriteAsString("Telemedycyna", "WagiIdentyfikatora", Cyfry(6, '1'));
    variables.WriteAsString("Telemedycyna", "LiteraHasla", std::string(1, static_cast<char>('A' + Losowa(26))));
    variables.WriteAsString("Telemedycyna", "AlfabetHasla", ProtectSecret(alfabet, "SYSTEMU_DANE.ZMIENNE", key));
    variables.WriteAsString("Telemedycyna", "KluczHasla", ProtectSecret(material, "SYSTEMU_DANE.ZMIENNE", key));
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(variables.GetParamText())});
    WipeString(alfabet);
    WipeString(material);
}

} // namespace qel
