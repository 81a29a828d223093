/*
 * Builds, in memory, a throwaway CA and a server certificate signed by it whose validity has
 * already ended, and serves HTTPS with them. The constructor makes the keys and certificates,
 * exports the CA as PEM for the client and creates the server without listening. Handlers are
 * added through Server(), then Start binds a port and listens on its own thread, which the
 * destructor stops and joins.
 */
#include "support/WygaslyTls.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>
#include <unistd.h>

namespace qel::test {

namespace {

void Ext(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        throw std::runtime_error("extension");
    // X509_add_ext stores a copy, so the extension made here is still ours to free.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// With a null issuer the certificate is self-signed and becomes a CA; otherwise it is a server
// certificate for 127.0.0.1. fromSec and toSec are offsets from now in seconds, negative for the
// past.
X509* Cert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey, long serial, long fromSec, long toSec)
{
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), fromSec);
    X509_gmtime_adj(X509_getm_notAfter(cert), toSec);
    X509_set_pubkey(cert, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509* signer = issuer ? issuer : cert;
    // The subject has to be set before this, since a self-signed certificate copies its own
    // subject as issuer.
    X509_set_issuer_name(cert, X509_get_subject_name(signer));
    if (!issuer) {
        Ext(cert, cert, NID_basic_constraints, "critical,CA:TRUE");
        Ext(cert, cert, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        Ext(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        Ext(cert, signer, NID_subject_alt_name, "IP:127.0.0.1");
        Ext(cert, signer, NID_ext_key_usage, "serverAuth");
    }
    // Signing comes last because the signature covers every field and extension set above.
    X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256());
    return cert;
}

} // namespace

struct WygaslyTlsFake::Keys {
    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* ca = nullptr;
    X509* cert = nullptr;
    ~Keys()
    {
        X509_free(cert);
        X509_free(ca);
        EVP_PKEY_free(key);
        EVP_PKEY_free(caKey);
    }
};

WygaslyTlsFake::WygaslyTlsFake() : keys_(std::make_unique<Keys>())
{
    // The CA runs from ten days ago to ten days ahead, and the server certificate's window, from
    // three days ago to one day ago, lies inside it, so the chain itself stays valid.
    keys_->ca = Cert(keys_->caKey, "Qel expired test CA", nullptr, nullptr, 1, -10L * 24 * 3600, 10L * 24 * 3600);
    // Valid for a day that ended yesterday.
    keys_->cert = Cert(keys_->key, "127.0.0.1", keys_->ca, keys_->caKey, 2, -3L * 24 * 3600, -1L * 24 * 3600);
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, keys_->ca);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // The pointer belongs to the BIO, so the text is copied before BIO_free.
    caPem_.assign(data, static_cast<std::size_t>(n));
    BIO_free(bio);
    server_ = std::make_unique<httplib::SSLServer>(keys_->cert, keys_->key);
}

WygaslyTlsFake::~WygaslyTlsFake()
{
    if (server_)
        server_->stop();
    if (thread_.joinable())
        thread_.join();
}

void WygaslyTlsFake::Start()
{
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("bind");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits at most 200 times 5 ms, about a second, for the listening thread to run, so that a
    // first request doesn't come too early.
    for (int i = 0; i < 200 && !server_->is_running(); ++i)
        usleep(5000);
}

} // namespace qel::test
