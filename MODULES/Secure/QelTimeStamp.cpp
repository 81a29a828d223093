/*
 * Obtains a time-stamp token for a block of data: hashes it, sends the hash with a random nonce
 * through WykonajHttp, and extracts the token from the reply. The request object is kept after
 * sending because the reply is later compared with it. Every failure detected here goes through
 * Fail, which throws and does not return.
 */
#include "QelTimeStamp.h"

#include "QelErrors.h"
#include "QelHttp.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/ts.h>

#include <memory>

namespace qel {

namespace {

// The free function is part of the type, so these smart pointers store no function pointer and
// release their object even when Fail throws.
template <typename T, void (*F)(T*)>
struct Deleter {
    void operator()(T* p) const { F(p); }
};
using TsReqPtr = std::unique_ptr<TS_REQ, Deleter<TS_REQ, TS_REQ_free>>;
using TsRespPtr = std::unique_ptr<TS_RESP, Deleter<TS_RESP, TS_RESP_free>>;
using TsVerifyPtr = std::unique_ptr<TS_VERIFY_CTX, Deleter<TS_VERIFY_CTX, TS_VERIFY_CTX_free>>;

[[noreturn]] void Fail(const std::string& why)
{
    // The OpenSSL error queue belongs to the thread, so entries left here could be mistaken for
    // errors of a later, unrelated call.
    ERR_clear_error();
    throw Error("Błąd znacznika czasu : " + why);
}

} // namespace

std::string ZnacznikCzasu(const OpcjeZnacznikaCzasu& o, const std::string& dane)
{
    if (!AdresHttp(o.adres))
        Fail("adres serwera musi zaczynać się od http:// lub https://");
    const EVP_MD* md = o.sha256 ? EVP_sha256() : EVP_sha1();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLen = 0;
    if (EVP_Digest(dane.data(), dane.size(), digest, &digestLen, md, nullptr) != 1)
        Fail("skrót danych");

    TsReqPtr req(TS_REQ_new());
    TS_REQ_set_version(req.get(), 1);
    {
        // The OpenSSL setters used here and for the nonce store copies, so the local objects must
        // still be freed.
        TS_MSG_IMPRINT* imprint = TS_MSG_IMPRINT_new();
        X509_ALGOR* algo = X509_ALGOR_new();
        X509_ALGOR_set_md(algo, md);
        TS_MSG_IMPRINT_set_algo(imprint, algo);
        TS_MSG_IMPRINT_set_msg(imprint, digest, static_cast<int>(digestLen));
        TS_REQ_set_msg_imprint(req.get(), imprint);
        X509_ALGOR_free(algo);
        TS_MSG_IMPRINT_free(imprint);
    }
    {
        unsigned char nonceBytes[8];
        if (RAND_bytes(nonceBytes, sizeof nonceBytes) != 1)
            Fail("losowanie");
        // Clearing the top bit keeps the nonce's DER form within 8 bytes. A first byte of 0xFF
        // becomes 0x7F; with the bit set, a leading zero byte would be needed to keep the number
        // positive.
        nonceBytes[0] &= 0x7F;
        BIGNUM* bn = BN_bin2bn(nonceBytes, sizeof nonceBytes, nullptr);
        ASN1_INTEGER* nonce = BN_to_ASN1_INTEGER(bn, nullptr);
        TS_REQ_set_nonce(req.get(), nonce);
        ASN1_INTEGER_free(nonce);
        BN_free(bn);
    }
    // Asks the server to include its signing certificate in the token.
    TS_REQ_set_cert_req(req.get(), 1);

    // With a null pointer i2d allocates the buffer itself, so it has to be released with
    // OPENSSL_free once copied.
    unsigned char* der = nullptr;
    const int derLen = i2d_TS_REQ(req.get(), &der);
    if (derLen <= 0)
        Fail("zapytanie");
    const std::string body(reinterpret_cast<char*>(der), static_cast<std::size_t>(derLen));
    OPENSSL_free(der);

    WymianaHttp w;
    w.adres = o.adres;
    w.post = true;
    w.tresc = body;
    w.typTresci = "application/timestamp-query";
    w.limitCzasu = o.limitCzasu;
    std::string reply, blad;
    if (!WykonajHttp(w, reply, blad))
        Fail(blad);
    // d2i moves the pointer it is given past the parsed bytes, hence a separate variable.
    const auto* p = reinterpret_cast<const unsigned char*>(reply.data());
    TsRespPtr resp(d2i_TS_RESP(nullptr, &p, static_cast<long>(reply.size())));
    if (!resp)
        Fail("odpowiedź serwera nie jest znacznikiem czasu");
    const long status = ASN1_INTEGER_get(TS_STATUS_INFO_get0_status(TS_RESP_get_status_info(resp.get())));
    if (status != TS_STATUS_GRANTED && status != TS_STATUS_GRANTED_WITH_MODS)
        Fail("serwer odmówił (status " + std::to_string(status) + ")");
    // The token must be for this request: its version, imprint and nonce.
    TsVerifyPtr verify(TS_REQ_to_TS_VERIFY_CTX(req.get(), nullptr));
    // The expected imprint and nonce were taken from `req`, so it must be the very request that
    // was sent.
    TS_VERIFY_CTX_set_flags(verify.get(), TS_VFY_VERSION | TS_VFY_IMPRINT | TS_VFY_NONCE);
    if (TS_RESP_verify_response(verify.get(), resp.get()) != 1)
        Fail("odpowiedź nie dotyczy podpisywanych danych");
    // The token still belongs to `resp` and must not be freed here. Only its own DER encoding is
    // returned, without the status wrapper around it.
    PKCS7* token = TS_RESP_get_token(resp.get());
    unsigned char* tokenDer = nullptr;
    const int tokenLen = token != nullptr ? i2d_PKCS7(token, &tokenDer) : 0;
    if (tokenLen <= 0)
        Fail("brak znacznika w odpowiedzi");
    std::string out(reinterpret_cast<char*>(tokenDer), static_cast<std::size_t>(tokenLen));
    OPENSSL_free(tokenDer);
    return out;
}

} // namespace qel
