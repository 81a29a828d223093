/*
 * Builds signed tokens by joining the encoded header and claims with a dot, signing exactly that
 * text and appending the encoded signature. PodpiszJWT uses Base64Url for all three parts, while
 * ZBase64Url is the strict inverse for reading such text back.
 */
#include "QelJwt.h"

#include "QelEncoding.h"
#include "QelErrors.h"

#include <nlohmann/json.hpp>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

namespace qel {

// The single byte 0xFB is "+w==" in plain base64 and becomes "-w" here.
std::string Base64Url(const std::string& bajty)
{
    std::string s = EncodeBase64(bajty);
    while (!s.empty() && s.back() == '=')
        s.pop_back();
    for (char& c : s) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    return s;
}

std::string ZBase64Url(const std::string& tekst)
{
    std::string s = tekst;
    for (char& c : s) {
        // The plain alphabet and padding are refused before the text goes to DecodeBase64, which
        // would otherwise see them as ordinary input.
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
        else if (c == '+' || c == '/' || c == '=')
            throw Error("Niepoprawny tekst base64url");
    }
    // One leftover character carries only 6 bits, less than a byte, so no padding could complete
    // it. Two or three leftovers get two or one '=' signs.
    if (s.size() % 4 == 1)
        throw Error("Niepoprawny tekst base64url");
    while (s.size() % 4 != 0)
        s += '=';
    return DecodeBase64(s);
}

std::string PodpiszJWT(const std::vector<RoszczenieJWT>& roszczenia, const TCertyfikat& certyfikat)
{
    if (!certyfikat.HasKey())
        throw Error("Certyfikat nie ma klucza prywatnego");
    if (EVP_PKEY_base_id(certyfikat.Key()) != EVP_PKEY_RSA)
        throw Error("Podpis RS256 wymaga klucza RSA");
    nlohmann::ordered_json naglowek;
    naglowek["alg"] = "RS256";
    naglowek["typ"] = "JWT";
    // Starting from an explicit object makes an empty claim list serialise as {} and not as null.
    // A repeated claim name overwrites the earlier value and keeps its first position.
    nlohmann::ordered_json tresc = nlohmann::ordered_json::object();
    for (const RoszczenieJWT& r : roszczenia) {
        if (const auto* tekst = std::get_if<std::string>(&r.wartosc))
            tresc[r.nazwa] = *tekst;
        else
            tresc[r.nazwa] = std::get<std::int64_t>(r.wartosc);
    }
    const std::string doPodpisu = Base64Url(naglowek.dump()) + "." + Base64Url(tresc.dump());

    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::size_t dlugosc = 0;
    // The first EVP_DigestSign call, with a null buffer, only reports the largest signature size,
    // for instance 256 bytes for a 2048-bit key. The second call writes the signature and sets the
    // real length.
    bool ok = ctx && EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, certyfikat.Key()) == 1 &&
              EVP_DigestSign(ctx.get(), nullptr, &dlugosc, reinterpret_cast<const unsigned char*>(doPodpisu.data()),
                             doPodpisu.size()) == 1;
    std::string podpis(dlugosc, '\0');
    ok = ok && EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(podpis.data()), &dlugosc,
                              reinterpret_cast<const unsigned char*>(doPodpisu.data()), doPodpisu.size()) == 1;
    ERR_clear_error();
    if (!ok)
        throw Error("Nie udało się podpisać tokenu JWT");
    podpis.resize(dlugosc);
    return doPodpisu + "." + Base64Url(podpis);
}

} // namespace qel
