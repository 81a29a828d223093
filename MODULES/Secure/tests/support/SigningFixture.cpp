/*
 * Makes keys, certificates, revocation lists, time stamps and OCSP answers with OpenSSL for the
 * signing tests, and serves replies from a local HTTP server. Issue takes its key from NewRsaKey,
 * and the Issued it returns can then act as issuer, CRL signer or responder in the other
 * functions. Serial numbers travel as raw big-endian bytes throughout. A LocalServer gets its
 * handlers before Start, which is the order FakeTsa keeps in its constructor.
 */
#include "SigningFixture.h"

#include "QelEncoding.h"
#include "support/QelTempDatabase.h"

#include <httplib.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ocsp.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/ts.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qel::testing {

namespace {

// Takes over the BIO and frees it, so the caller must not use it afterwards. The bytes are copied
// out first, because p points into the BIO's own memory.
std::string BioText(BIO* bio)
{
    char* p = nullptr;
    const long n = BIO_get_mem_data(bio, &p);
    std::string out(p, static_cast<std::size_t>(n));
    BIO_free(bio);
    return out;
}

// The issuer is passed along with the certificate because some extension values are derived from
// it; for a self-signed certificate both are the same object. A value OpenSSL cannot parse throws.
void AddExt(X509* cert, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (ext == nullptr)
        throw std::runtime_error("extension " + value);
    // The certificate receives a copy, placed at the end by -1, so the extension is freed here.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

} // namespace

namespace {

// Keys of 2048 bits take seconds to make, and a test program needs only that
// its keys differ from one another: a pool of them is made once per build, in
// the build's template folder, and each program takes them in turn. Past the
// pool, or of another size, a key is made afresh.
constexpr int kPooledKeyBits = 2048;
constexpr int kPooledKeys = 32;
constexpr const char* kPooledKeyKind = "rsa-keys";

// The BIO reads straight from the string without copying it, which is fine because it is freed
// before the function returns.
KeyPtr KeyFromPem(const std::string& pem)
{
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (key == nullptr)
        throw std::runtime_error("a pooled test key does not read");
    return KeyPtr(key, EVP_PKEY_free);
}

// The pool is read once per process, on the first call. Its file name contains a hash of the
// recipe text, so a change to the number or size of keys leads to a new file and not to the reuse
// of an old pool.
const std::vector<std::string>& PooledKeyPems()
{
    static const std::vector<std::string> pems = [] {
        const std::string recipe = std::to_string(kPooledKeys) + " RSA keys of " + std::to_string(kPooledKeyBits) +
                                   " bits, unencrypted PKCS#8 PEM one after another";
        const auto pool = qel::test::PrepareTemplate(
            qel::test::TemplateFolder(), kPooledKeyKind,
            std::string(kPooledKeyKind) + "-" + Sha1Hex(recipe).substr(0, 20) + ".pem", [](const std::string& path) {
                std::ofstream out(path, std::ios::binary);
                for (int i = 0; i < kPooledKeys; ++i) {
                    KeyPtr key(EVP_RSA_gen(static_cast<unsigned>(kPooledKeyBits)), EVP_PKEY_free);
                    BIO* bio = BIO_new(BIO_s_mem());
                    // Without a cipher the key is written as plain PKCS#8. The splitting below
                    // depends on the end marker of that form.
                    PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
                    out << BioText(bio);
                }
                // The flush brings out a failed write now, before the file is taken for a complete
                // pool.
                if (!out.flush())
                    throw std::runtime_error("the test key pool was not written");
            });
        std::ifstream in(pool.path, std::ios::binary);
        std::stringstream whole;
        whole << in.rdbuf();
        const std::string text = whole.str();
        const std::string end = "-----END PRIVATE KEY-----\n";
        std::vector<std::string> out;
        // Each piece runs from the end of the previous one through the marker and its line break,
        // so the next starts at its own header. Text after the last marker is ignored.
        for (std::size_t from = 0, at; (at = text.find(end, from)) != std::string::npos; from = at + end.size())
            out.push_back(text.substr(from, at + end.size() - from));
        return out;
    }();
    return pems;
}

} // namespace

KeyPtr NewRsaKey(int bits)
{
    // Each index is given out once, also between threads. With 32 keys in the pool the 33rd call
    // gets n = 32 and falls through to a freshly made key; requests for another size do not use up
    // an index.
    static std::atomic<std::size_t> next{0};
    if (bits == kPooledKeyBits) {
        const std::vector<std::string>& pems = PooledKeyPems();
        const std::size_t n = next.fetch_add(1);
        if (n < pems.size())
            return KeyFromPem(pems[n]);
    }
    return KeyPtr(EVP_RSA_gen(static_cast<unsigned>(bits)), EVP_PKEY_free);
}

// Without an issuer the certificate signs itself; without a key a new one is made. The returned
// Issued holds both, so it can be the issuer of the next certificate.
Issued Issue(const CertOptions& opts, const Issued* issuer, KeyPtr key)
{
    Issued out;
    out.key = key ? key : NewRsaKey();
    X509* cert = X509_new();
    // X.509 counts versions from zero: 2 means version 3, which the extensions below require.
    X509_set_version(cert, 2);
    // The serial is taken as raw bytes, not digits: the two bytes 01 23 (hex) give 291.
    BIGNUM* bn = BN_bin2bn(reinterpret_cast<const unsigned char*>(opts.serial.data()), static_cast<int>(opts.serial.size()), nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert));
    BN_free(bn);
    // Both limits are offsets in days from now, so a negative fromDays puts the start in the past
    // and a negative toDays gives an expired certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert), opts.fromDays * 86400L);
    X509_gmtime_adj(X509_getm_notAfter(cert), opts.toDays * 86400L);
    X509_set_pubkey(cert, out.key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "C", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("PL"), -1, -1, 0);
    if (!opts.org.empty())
        X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(opts.org.c_str()), -1, -1, 0);
    if (!opts.cn.empty())
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(opts.cn.c_str()), -1, -1, 0);
    // For a self-signed certificate the subject name must already be complete here, because it is
    // copied as the issuer name.
    X509* issuerCert = issuer != nullptr ? issuer->cert.get() : cert;
    X509_set_issuer_name(cert, X509_get_subject_name(issuerCert));
    // The identifier is a hash of the public key, so it can only be added after X509_set_pubkey.
    AddExt(cert, issuerCert, NID_subject_key_identifier, "hash");
    if (opts.ca) {
        AddExt(cert, issuerCert, NID_basic_constraints, "critical,CA:TRUE");
        AddExt(cert, issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExt(cert, issuerCert, NID_basic_constraints, "CA:FALSE");
        AddExt(cert, issuerCert, NID_key_usage, "critical,digitalSignature,nonRepudiation");
    }
    if (opts.timeStamping)
        AddExt(cert, issuerCert, NID_ext_key_usage, "critical,timeStamping");
    if (!opts.crlUrl.empty())
        AddExt(cert, issuerCert, NID_crl_distribution_points, "URI:" + opts.crlUrl);
    if (!opts.ocspUrl.empty())
        AddExt(cert, issuerCert, NID_info_access, "OCSP;URI:" + opts.ocspUrl);
    EVP_PKEY* signKey = issuer != nullptr ? issuer->key.get() : out.key.get();
    // Signing comes last because the signature covers every field and extension set above.
    if (X509_sign(cert, signKey, EVP_sha256()) <= 0)
        throw std::runtime_error("X509_sign");
    out.cert = CertPtr(cert, X509_free);
    return out;
}

std::string Issued::certPem() const
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert.get());
    return BioText(bio);
}

// With a null pointer i2d_X509 allocates the buffer itself, so it is copied and then released with
// OPENSSL_free.
std::string Issued::certDer() const
{
    unsigned char* der = nullptr;
    const int n = i2d_X509(cert.get(), &der);
    std::string out(reinterpret_cast<char*>(der), static_cast<std::size_t>(n));
    OPENSSL_free(der);
    return out;
}

// An empty password gives an unencrypted key, any other one a key encrypted with AES-256-CBC.
std::string Issued::keyPem(const std::string& password) const
{
    BIO* bio = BIO_new(BIO_s_mem());
    if (password.empty())
        PEM_write_bio_PKCS8PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    else
        PEM_write_bio_PKCS8PrivateKey(bio, key.get(), EVP_aes_256_cbc(), const_cast<char*>(password.data()),
                                      static_cast<int>(password.size()), nullptr, nullptr);
    return BioText(bio);
}

std::string Issued::pemBundle(const std::string& password) const { return keyPem(password) + certPem(); }

std::string Issued::pkcs12(const std::string& password, const std::vector<CertPtr>& chain, bool encryptCerts) const
{
    // The stack only borrows the certificates of chain. sk_X509_free releases the stack alone;
    // freeing its elements too would destroy certificates the caller still owns.
    STACK_OF(X509)* ca = sk_X509_new_null();
    for (const auto& c : chain)
        sk_X509_push(ca, c.get());
    // For the certificates, -1 means no encryption and 0 the library's default; the key uses the
    // default in both cases.
    PKCS12* p12 = PKCS12_create(password.c_str(), "test", key.get(), cert.get(), ca, 0, encryptCerts ? 0 : -1, 0, 0, 0);
    sk_X509_free(ca);
    if (p12 == nullptr)
        throw std::runtime_error("PKCS12_create");
    BIO* bio = BIO_new(BIO_s_mem());
    i2d_PKCS12_bio(bio, p12);
    PKCS12_free(p12);
    return BioText(bio);
}

// The entries of revoked are serials in the same raw byte form as CertOptions::serial, so one
// value can be used for issuing and for revoking. An empty list gives a valid CRL without entries.
std::string MakeCrl(const Issued& ca, const std::vector<std::string>& revoked)
{
    X509_CRL* crl = X509_CRL_new();
    X509_CRL_set_version(crl, 1);
    X509_CRL_set_issuer_name(crl, X509_get_subject_name(ca.cert.get()));
    // The list is already in force, issued an hour ago, and runs out in seven days.
    ASN1_TIME* now = X509_gmtime_adj(nullptr, -3600);
    ASN1_TIME* next = X509_gmtime_adj(nullptr, 7 * 86400L);
    X509_CRL_set1_lastUpdate(crl, now);
    X509_CRL_set1_nextUpdate(crl, next);
    for (const auto& serial : revoked) {
        X509_REVOKED* r = X509_REVOKED_new();
        ASN1_INTEGER* s = ASN1_INTEGER_new();
        BIGNUM* bn = BN_bin2bn(reinterpret_cast<const unsigned char*>(serial.data()), static_cast<int>(serial.size()), nullptr);
        BN_to_ASN1_INTEGER(bn, s);
        BN_free(bn);
        X509_REVOKED_set_serialNumber(r, s);
        X509_REVOKED_set_revocationDate(r, now);
        // The CRL takes ownership of r, so it is not freed here, while the serial was copied into
        // it and is.
        X509_CRL_add0_revoked(crl, r);
        ASN1_INTEGER_free(s);
    }
    ASN1_TIME_free(now);
    ASN1_TIME_free(next);
    // Sorting has to precede signing, since the order of the entries is part of the signed data.
    X509_CRL_sort(crl);
    X509_CRL_sign(crl, ca.key.get(), EVP_sha256());
    unsigned char* der = nullptr;
    const int n = i2d_X509_CRL(crl, &der);
    std::string out(reinterpret_cast<char*>(der), static_cast<std::size_t>(n));
    OPENSSL_free(der);
    X509_CRL_free(crl);
    return out;
}

TempDir::TempDir()
{
    // mkdtemp writes the generated name over the X characters, so it needs a string it may modify.
    std::string tmpl = (std::filesystem::temp_directory_path() / "qelsign-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr)
        throw std::runtime_error("mkdtemp");
    path_ = tmpl;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code form does not throw for files that cannot be removed, as a destructor should
    // not.
    std::filesystem::remove_all(path_, ec);
}

// An existing file of that name is replaced. The stream is closed on return, so the caller finds
// the whole content on disk.
std::string TempDir::file(const std::string& name, const std::string& content) const
{
    const auto p = path_ / name;
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << content;
    return p.string();
}

LocalServer::LocalServer() : server_(std::make_unique<httplib::Server>()) {}

LocalServer::~LocalServer()
{
    // stop() ends the listening loop so that the join can finish; destroying a thread that is
    // still joinable would end the program. A server that was never started has no thread to join.
    server_->stop();
    if (thread_.joinable())
        thread_.join();
}

void LocalServer::Get(const std::string& path, Handler h)
{
    server_->Get(path, [h](const httplib::Request& req, httplib::Response& res) {
        std::string type = "application/octet-stream";
        // The handler may change type through its reference, so it has to run before the content
        // type is passed on.
        const std::string body = h(req.body, type);
        res.set_content(body, type.c_str());
    });
}

void LocalServer::Post(const std::string& path, Handler h)
{
    server_->Post(path, [h](const httplib::Request& req, httplib::Response& res) {
        std::string type = "application/octet-stream";
        const std::string body = h(req.body, type);
        res.set_content(body, type.c_str());
    });
}

void LocalServer::Start()
{
    // The port is bound before the thread starts, so its number is known when Start returns. The
    // wait below then makes sure that the first request of a test finds the server listening.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("bind");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

namespace {

ASN1_INTEGER* NextSerial(TS_RESP_CTX*, void*)
{
    ASN1_INTEGER* s = ASN1_INTEGER_new();
    unsigned char b[8];
    RAND_bytes(b, sizeof b);
    // Clearing the top bit, as from FF to 7F (hex), keeps the number within eight bytes in DER,
    // where a set bit would call for a leading zero byte.
    b[0] &= 0x7F;
    BIGNUM* bn = BN_bin2bn(b, sizeof b, nullptr);
    BN_to_ASN1_INTEGER(bn, s);
    BN_free(bn);
    return s;
}

} // namespace

// The two "wrong" modes alter the request before it is answered. The reply is then properly signed
// but belongs to another digest or nonce, so a client notices only by comparing it with what it
// sent.
std::string TsaReply(const std::string& request, const Issued& tsa, TsaMode mode)
{
    if (mode == TsaMode::Garbage)
        return "to nie jest znacznik czasu";
    std::string req = request;
    if (mode == TsaMode::WrongImprint || mode == TsaMode::WrongNonce) {
        // d2i moves the pointer it is given, so a separate one is used. A request that does not
        // parse goes on unchanged to the response code below.
        const auto* p = reinterpret_cast<const unsigned char*>(req.data());
        TS_REQ* r = d2i_TS_REQ(nullptr, &p, static_cast<long>(req.size()));
        if (r != nullptr) {
            if (mode == TsaMode::WrongImprint) {
                TS_MSG_IMPRINT* imprint = TS_REQ_get_msg_imprint(r);
                ASN1_OCTET_STRING* digest = TS_MSG_IMPRINT_get_msg(imprint);
                std::string d(reinterpret_cast<const char*>(ASN1_STRING_get0_data(digest)),
                              static_cast<std::size_t>(ASN1_STRING_length(digest)));
                // Flipping bits in the first byte, such as 00 to 55 (hex), always changes the
                // digest but not its length, so the request stays well-formed.
                d[0] = static_cast<char>(d[0] ^ 0x55);
                ASN1_OCTET_STRING_set(digest, reinterpret_cast<const unsigned char*>(d.data()), static_cast<int>(d.size()));
            } else {
                ASN1_INTEGER* n = ASN1_INTEGER_new();
                ASN1_INTEGER_set(n, 12345);
                TS_REQ_set_nonce(r, n);
                ASN1_INTEGER_free(n);
            }
            unsigned char* der = nullptr;
            const int len = i2d_TS_REQ(r, &der);
            req.assign(reinterpret_cast<char*>(der), static_cast<std::size_t>(len));
            OPENSSL_free(der);
            TS_REQ_free(r);
        }
    }
    TS_RESP_CTX* ctx = TS_RESP_CTX_new();
    TS_RESP_CTX_set_signer_cert(ctx, tsa.cert.get());
    TS_RESP_CTX_set_signer_key(ctx, tsa.key.get());
    ASN1_OBJECT* policy = OBJ_txt2obj("1.2.3.4.1", 1);
    TS_RESP_CTX_set_def_policy(ctx, policy);
    ASN1_OBJECT_free(policy);
    // Requests hashed with SHA-1 or SHA-256 are accepted; another algorithm is not granted a
    // token.
    TS_RESP_CTX_add_md(ctx, EVP_sha1());
    TS_RESP_CTX_add_md(ctx, EVP_sha256());
    TS_RESP_CTX_set_signer_digest(ctx, EVP_sha256());
    TS_RESP_CTX_set_serial_cb(ctx, NextSerial, nullptr);
    BIO* in = BIO_new_mem_buf(req.data(), static_cast<int>(req.size()));
    TS_RESP* resp = TS_RESP_create_response(ctx, in);
    BIO_free(in);
    TS_RESP_CTX_free(ctx);
    if (resp == nullptr) {
        // Emptied so that this failure does not turn up in a later check of OpenSSL's error queue
        // on the same thread.
        ERR_clear_error();
        return "blad";
    }
    if (mode == TsaMode::Reject) {
        TS_STATUS_INFO* si = TS_STATUS_INFO_new();
        // A rejection carries no token, so the status is replaced and the token made above is
        // removed as well.
        TS_STATUS_INFO_set_status(si, TS_STATUS_REJECTION);
        TS_RESP_set_status_info(resp, si);
        TS_RESP_set_tst_info(resp, nullptr, nullptr);
        TS_STATUS_INFO_free(si);
    }
    unsigned char* der = nullptr;
    const int len = i2d_TS_RESP(resp, &der);
    std::string out(reinterpret_cast<char*>(der), static_cast<std::size_t>(len > 0 ? len : 0));
    OPENSSL_free(der);
    TS_RESP_free(resp);
    return out;
}

// Answers for each certificate asked about: "revoked" when its serial is in the list, "good" for
// all others, also for serials the CA never issued. An unreadable request gives an empty string.
std::string OcspReply(const std::string& request, const Issued& ca, const std::vector<std::string>& revoked)
{
    const auto* p = reinterpret_cast<const unsigned char*>(request.data());
    OCSP_REQUEST* req = d2i_OCSP_REQUEST(nullptr, &p, static_cast<long>(request.size()));
    if (req == nullptr)
        return {};
    OCSP_BASICRESP* basic = OCSP_BASICRESP_new();
    ASN1_TIME* now = X509_gmtime_adj(nullptr, -60);
    ASN1_TIME* next = X509_gmtime_adj(nullptr, 3600);
    for (int i = 0; i < OCSP_request_onereq_count(req); ++i) {
        OCSP_CERTID* id = OCSP_onereq_get0_id(OCSP_request_onereq_get0(req, i));
        ASN1_INTEGER* serial = nullptr;
        OCSP_id_get0_info(nullptr, nullptr, nullptr, &serial, id);
        BIGNUM* bn = ASN1_INTEGER_to_BN(serial, nullptr);
        // The bytes come out without leading zeros, so entries of revoked must be written the same
        // way: 01 23 (hex) matches, 00 01 23 would not.
        std::string bytes(static_cast<std::size_t>(BN_num_bytes(bn)), '\0');
        BN_bn2bin(bn, reinterpret_cast<unsigned char*>(bytes.data()));
        BN_free(bn);
        const bool isRevoked = std::find(revoked.begin(), revoked.end(), bytes) != revoked.end();
        // Reason and revocation time are given only for a revoked certificate; -1 and null leave
        // them out.
        OCSP_basic_add1_status(basic, id, isRevoked ? V_OCSP_CERTSTATUS_REVOKED : V_OCSP_CERTSTATUS_GOOD,
                               isRevoked ? OCSP_REVOKED_STATUS_KEYCOMPROMISE : -1, isRevoked ? now : nullptr, now, next);
    }
    // The nonce lets the client match the answer to its request. It is copied before signing,
    // because it belongs to the signed data.
    OCSP_copy_nonce(basic, req);
    OCSP_basic_sign(basic, ca.cert.get(), ca.key.get(), EVP_sha256(), nullptr, 0);
    OCSP_RESPONSE* resp = OCSP_response_create(OCSP_RESPONSE_STATUS_SUCCESSFUL, basic);
    unsigned char* der = nullptr;
    const int len = i2d_OCSP_RESPONSE(resp, &der);
    std::string out(reinterpret_cast<char*>(der), static_cast<std::size_t>(len > 0 ? len : 0));
    OPENSSL_free(der);
    OCSP_RESPONSE_free(resp);
    OCSP_BASICRESP_free(basic);
    OCSP_REQUEST_free(req);
    ASN1_TIME_free(now);
    ASN1_TIME_free(next);
    return out;
}

FakeTsa::FakeTsa(const Issued& tsaCert)
{
    // The certificate is captured by value and may go away after construction, but the handler
    // also holds this, so the object must stay where it is. The mode is read for each request,
    // which lets a test change the behaviour between two calls.
    server.Post("/tsa", [this, tsaCert](const std::string& body, std::string& type) {
        ++requests;
        type = "application/timestamp-reply";
        return TsaReply(body, tsaCert, mode.load());
    });
    server.Start();
}

// Error output is merged into the normal output. The result is the command's exit code, or -1 when
// it could not be started or did not end by itself, for example after a signal.
int RunCommand(const std::string& command, std::string* output)
{
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (p == nullptr)
        return -1;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    // Reads to the end even when no output is wanted, so a command that writes a lot does not
    // block on a full pipe.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        if (output != nullptr)
            output->append(buf.data(), n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace qel::testing
