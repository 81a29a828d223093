#pragma once
// Test PKI made at run time: a CA, RSA keys (from a pool made once per
// build, NewRsaKey) and certificates (valid, expired, starting tomorrow,
// without CN, chosen serials, with a CRL address), PEM and PKCS#12 forms, a
// CRL, and local HTTP servers on 127.0.0.1: a time-stamping server
// answering with OpenSSL TS replies.
#include <openssl/types.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace qel::testing {

using KeyPtr = std::shared_ptr<EVP_PKEY>;
using CertPtr = std::shared_ptr<X509>;

KeyPtr NewRsaKey(int bits = 2048);

struct CertOptions {
    std::string cn = "Jan Testowy";
    std::string org = "Przychodnia Testowa";
    std::string serial = std::string("\x01\x23", 2);   // bytes
    long fromDays = -1;     // not before, days from now
    long toDays = 365;      // not after, days from now
    bool ca = false;
    bool timeStamping = false;
    std::string crlUrl;
    std::string ocspUrl;
};

struct Issued {
    KeyPtr key;
    CertPtr cert;
    std::string certPem() const;
    std::string keyPem(const std::string& password = {}) const;   // PKCS#8, encrypted when a password is given
    std::string pemBundle(const std::string& password) const;      // key then certificate
    // Certificates in clear unless encryptCerts (the OpenSSL default, which
    // hides them until the password is typed).
    std::string pkcs12(const std::string& password, const std::vector<CertPtr>& chain = {},
                       bool encryptCerts = false) const;
    std::string certDer() const;
};

// Issued by `issuer` (self-signed when null).
Issued Issue(const CertOptions& opts, const Issued* issuer, KeyPtr key = nullptr);

// A CRL of the CA revoking the serials, DER.
std::string MakeCrl(const Issued& ca, const std::vector<std::string>& revoked);

// A private temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name, const std::string& content) const;

private:
    std::filesystem::path path_;
};

// An HTTP server on 127.0.0.1 with handlers by path (POST or GET).
class LocalServer {
public:
    using Handler = std::function<std::string(const std::string& body, std::string& contentType)>;
    LocalServer();
    ~LocalServer();
    void Get(const std::string& path, Handler h);
    void Post(const std::string& path, Handler h);
    void Start();
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

// An OCSP reply for a request (DER), signed by the CA: the serials listed
// revoked, every other good.
std::string OcspReply(const std::string& request, const Issued& ca, const std::vector<std::string>& revoked);

// Time-stamp replies for a request (DER), signed by the TSA certificate.
enum class TsaMode { Grant, Garbage, WrongImprint, WrongNonce, Reject };
std::string TsaReply(const std::string& request, const Issued& tsa, TsaMode mode);

// Counts every time-stamp request it answers.
struct FakeTsa {
    explicit FakeTsa(const Issued& tsaCert);
    LocalServer server;
    std::atomic<TsaMode> mode{TsaMode::Grant};
    std::atomic<int> requests{0};
    std::string url() const { return server.url("/tsa"); }
};

// Runs a command, returns its exit code; output appended to `output`.
int RunCommand(const std::string& command, std::string* output = nullptr);

} // namespace qel::testing
