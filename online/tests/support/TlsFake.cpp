/*
 * Makes throwaway TLS credentials with OpenSSL and serves HTTPS with them from a background
 * thread. A TestCa creates a self-signed root and writes its certificate to a temporary folder,
 * where a client can be pointed at it. TlsFake reaches into that CA for its certificate, its key
 * and the next serial to sign a server certificate, so the CA has to be alive while the
 * constructor runs. Start binds the port before it launches the thread, and the destructor stops
 * the server before joining. The raw OpenSSL pointers belong to Impl and Keys, whose destructors
 * free them.
 */
#include "support/TlsFake.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace qel::test {

namespace {

// The caller owns the returned key and releases it with EVP_PKEY_free.
EVP_PKEY* NewKey()
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key)
        throw std::runtime_error("EC key");
    return key;
}

// The value is in OpenSSL's configuration syntax, where a leading "critical," sets the critical
// flag. The context carries issuer and subject because a value such as "hash" is computed from the
// subject's public key, which must therefore be set beforehand.
void AddExt(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        throw std::runtime_error("extension");
    // X509_add_ext stores a copy, so the local extension is still freed here; -1 appends it at the
    // end.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A null issuer makes a self-signed CA certificate; otherwise the flag picks a client or a server
// leaf. The caller owns the result.
X509* NewCert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey, long serial, bool client = false,
              bool expired = false)
{
    X509* cert = X509_new();
    // The version field counts from zero, so 2 means X.509 v3, the version that may carry
    // extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Offsets are seconds from now: an expired certificate runs from three days ago to one day
    // ago, a valid one from an hour ago to a day ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert), expired ? -3L * 24 * 3600 : -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), expired ? -24L * 3600 : 24L * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    // A self-signed certificate copies its own subject as issuer, so the subject has to be filled
    // in before this point.
    X509* signer = issuer ? issuer : cert;
    X509_set_issuer_name(cert, X509_get_subject_name(signer));
    if (!issuer) {
        AddExt(cert, cert, NID_basic_constraints, "critical,CA:TRUE");
        AddExt(cert, cert, NID_key_usage, "critical,keyCertSign,cRLSign");
        AddExt(cert, cert, NID_subject_key_identifier, "hash");
    } else if (client) {
        AddExt(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExt(cert, signer, NID_ext_key_usage, "clientAuth");
    } else {
        AddExt(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        // Clients connect by address, so host verification matches this IP entry.
        AddExt(cert, signer, NID_subject_alt_name, "IP:127.0.0.1");
        AddExt(cert, signer, NID_ext_key_usage, "serverAuth");
    }
    // The signature covers everything set above; a later change to the certificate would
    // invalidate it.
    X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256());
    return cert;
}

std::string TempFolder()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "qelca.XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, hence the writable buffer, and creates the folder
    // for the owner alone.
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp");
    return tmpl;
}

} // namespace

struct TestCa::Impl {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    std::string folder;
    // Serial 1 went to the CA's own certificate, so server certificates start at 2.
    long serial = 2;
    ~Impl()
    {
        X509_free(cert);
        EVP_PKEY_free(key);
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

TestCa::TestCa() : impl_(std::make_unique<Impl>())
{
    impl_->key = NewKey();
    impl_->cert = NewCert(impl_->key, "Qel test CA", nullptr, nullptr, 1);
    impl_->folder = TempFolder();
    caFile_ = impl_->folder + "/ca.pem";
    FILE* f = std::fopen(caFile_.c_str(), "w");
    if (!f)
        throw std::runtime_error("ca file");
    PEM_write_X509(f, impl_->cert);
    std::fclose(f);
}

TestCa::~TestCa() = default;

TestCa::ClientPem TestCa::IssueClient(const std::string& commonName, long serial, const std::string& password) const
{
    EVP_PKEY* key = NewKey();
    X509* cert = NewCert(key, commonName.c_str(), impl_->cert, impl_->key, serial, true);
    // The data pointer refers to memory inside the BIO, so the text is copied out before the BIO
    // is freed.
    auto text = [](BIO* bio) {
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        std::string out(data, static_cast<std::size_t>(n));
        BIO_free(bio);
        return out;
    };
    ClientPem out;
    out.serial = serial;
    BIO* c = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(c, cert);
    out.cert = text(c);
    BIO* k = BIO_new(BIO_s_mem());
    // A null cipher writes the PKCS#8 key in clear; otherwise AES-256-CBC encrypts it under the
    // password.
    if (password.empty())
        PEM_write_bio_PKCS8PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    else
        PEM_write_bio_PKCS8PrivateKey(k, key, EVP_aes_256_cbc(), password.data(), static_cast<int>(password.size()),
                                      nullptr, nullptr);
    out.key = text(k);
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}

struct TlsFake::Keys {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    ~Keys()
    {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

TlsFake::TlsFake(const TestCa& ca, bool requireClientCertificate, bool expiredCertificate)
    : keys_(std::make_unique<Keys>())
{
    keys_->key = NewKey();
    keys_->cert = NewCert(keys_->key, "127.0.0.1", ca.impl_->cert, ca.impl_->key, ca.impl_->serial++, false,
                          expiredCertificate);
    X509_STORE* clients = nullptr;
    if (requireClientCertificate) {
        // The server's context takes the store over.
        clients = X509_STORE_new();
        // The store takes its own reference to the certificate, so the CA still frees its pointer
        // independently.
        X509_STORE_add_cert(clients, ca.impl_->cert);
    }
    server_ = std::make_unique<httplib::SSLServer>(keys_->cert, keys_->key, clients);
    // A server that verifies its clients resumes a session only within a
    // named context; without one a client's second connection is refused.
    static const unsigned char kContext[] = "qel-tls-fake";
    // The length leaves out the terminating zero, giving 12 bytes.
    SSL_CTX_set_session_id_context(server_->ssl_context(), kContext, sizeof kContext - 1);
    // TLS 1.2 checks the client's certificate within the handshake, so that
    // a refusal reaches the client as the handshake's alert every time (in
    // TLS 1.3 it races with the request the client sends meanwhile).
    if (requireClientCertificate)
        SSL_CTX_set_max_proto_version(server_->ssl_context(), TLS1_2_VERSION);
}

long TlsFake::ClientSerial(const httplib::Request& request)
{
    if (request.ssl == nullptr)
        return 0;
    // The get1 call adds a reference, which is why the certificate is freed once its serial has
    // been read.
    X509* peer = SSL_get1_peer_certificate(request.ssl);
    if (peer == nullptr)
        return 0;
    const long serial = ASN1_INTEGER_get(X509_get_serialNumber(peer));
    X509_free(peer);
    return serial;
}

TlsFake::~TlsFake()
{
    // Stopping first makes listen_after_bind return; joining before that would wait forever. The
    // thread is not joinable if Start was never called.
    if (server_)
        server_->stop();
    if (thread_.joinable())
        thread_.join();
}

void TlsFake::Start()
{
    // Binding apart from listening makes the chosen port known before the thread exists.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("bind");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Wait until the server accepts.
    for (int i = 0; i < 200 && !server_->is_running(); ++i)
        usleep(5000);
}

} // namespace qel::test
