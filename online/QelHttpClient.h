#pragma once
// The one HTTPS client of the outside-service clients: libcurl with the
// peer's certificate and host name always verified, an optional CA file in
// place of the system's store, time limits and a cap on the reply size.
// Kept free of Qt and of the database so that every online client (tax
// authority, P1, e-mail, portals) and the batch tools can share it.
#include <openssl/types.h>

#include "QelErrors.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace qel {

// A TLS client certificate: the holder's certificate with the rest of its
// chain, and its private key either as PEM text (encrypted with KeyPassword
// or in clear) or as a key object (a token's key through the OpenSSL pkcs11
// engine, which keeps the key on the token). Handed to libcurl from memory;
// nothing of it is ever written to a file. The key text and its password are
// wiped with the object.
struct HttpClientCertificate {
    std::string CertPem;                  // the holder's certificate first, then its chain
    std::string KeyPem;                   // empty: Key is used
    std::string KeyPassword;
    std::shared_ptr<EVP_PKEY> Key;
    HttpClientCertificate() = default;
    HttpClientCertificate(const HttpClientCertificate&) = delete;
    HttpClientCertificate& operator=(const HttpClientCertificate&) = delete;
    ~HttpClientCertificate();
};
using HttpClientCertificatePtr = std::shared_ptr<const HttpClientCertificate>;
// Gives the client certificate when a request is about to connect; may ask
// the user (a token's PIN) and may raise qel::Error, which ends the request
// before anything is sent. Null: no client certificate.
using HttpClientCertificateSource = std::function<HttpClientCertificatePtr()>;

struct HttpOptions {
    std::string CaFile;                   // empty: the system's trust store
    // Further trusted CA certificates (PEM, one or more) taken from memory
    // beside CaFile or the system's store.
    std::string CaPem{};
    long ConnectTimeoutMs = 10000;
    long TimeoutMs = 30000;
    std::size_t MaxReplyBytes = 8u << 20; // a longer reply is refused
    // All header lines of a reply together; servers send a few kilobytes.
    std::size_t MaxHeaderBytes = 64u << 10;
    // None by default. The server's certificate is verified whatever is here.
    HttpClientCertificateSource ClientCertificate{};
    // An outside device that speaks nothing but http (a telephone exchange's
    // dial service on the clinic's network): its address is taken as written.
    // Off for every service on the internet.
    bool AllowPlainHttp = false;
    // Requests go as HTTP/1.0 (devices that answer nothing else).
    bool Http10 = false;
};

struct HttpRequest {
    std::string Method = "GET";           // GET, POST, PUT or DELETE
    std::string Url;                      // https only, unless the options allow http
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;                     // POST and PUT only
    // When set, the reply's body is handed to it piece by piece as it
    // arrives (the cap still counts it) and HttpReply::Body stays empty. It
    // returns false to stop the transfer, which then raises
    // HttpTransferStopped; the consumer keeps its own reason. A transport
    // that does not stream may leave it unused and fill Body.
    std::function<bool(const char* data, std::size_t size)> BodyConsumer{};
};

struct HttpReply {
    long Status = 0;
    std::string Body;
    std::string ContentType;
    std::string Location;                 // the reply's Location header, when it has one
    std::string Pragma;                   // the reply's Pragma header, when it has one
    bool Ok() const { return Status >= 200 && Status < 300; }
};

// A reply whose body goes over MaxReplyBytes; it is dropped unread.
class HttpReplyTooLarge : public Error {
public:
    HttpReplyTooLarge() : Error("Odpowiedź serwera przekracza dopuszczalny rozmiar") {}
};

// The request's body consumer stopped the transfer; Status is the reply's
// HTTP status.
class HttpTransferStopped : public Error {
public:
    explicit HttpTransferStopped(long status = 0) : Error("Odbiór odpowiedzi serwera przerwany"), status_(status) {}
    long Status() const { return status_; }

private:
    long status_;
};

// The client certificate's source gave none it could use (no such entry, a
// wrong password); the request was not sent. The message is the source's.
class HttpClientCertificateUnavailable : public Error {
public:
    using Error::Error;
};

// Percent-encoding of a form or query value (RFC 3986): every byte but the
// unreserved letters, digits and "-._~" becomes "%" and two upper-case hex
// digits, so that "&", "=", "+" and "|" arrive as part of the value.
std::string PercentEncode(const std::string& value);

// Sends one request over TLS 1.2 or later; any HTTP status is a reply. The
// cap counts the body as received (no content coding is asked for, so that
// is the decoded body). A transport failure (no
// connection, a certificate that does not verify, a time-out - of the secure
// handshake or of the reply -, a reply or its headers over the cap, a
// non-https address) raises qel::Error with the reason.
HttpReply HttpSend(const HttpRequest& request, const HttpOptions& options);

// What the clients call; the real one is HttpSend, a test may put its own.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual HttpReply Send(const HttpRequest& request) = 0;
    // The whole time one request may take, in milliseconds.
    virtual long TimeoutMs() const { return HttpOptions{}.TimeoutMs; }
};

// Keeps one connection open between the requests of one client (a SOAP
// conversation does not repeat the TLS handshake for every call); a client
// object is used by one thread at a time. The client certificate is taken
// from its source at the first request and kept while the transport lives,
// so that a token's PIN is asked once; a request that fails drops it and the
// next one asks the source again.
class CurlHttpTransport : public HttpTransport {
public:
    explicit CurlHttpTransport(HttpOptions options = {});
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;
    HttpReply Send(const HttpRequest& request) override;
    long TimeoutMs() const override { return options_.TimeoutMs; }
    const HttpOptions& Options() const { return options_; }

private:
    HttpOptions options_;
    std::mutex mutex_;
    void* handle_ = nullptr;   // the libcurl handle, made at the first request
    HttpClientCertificatePtr clientCertificate_;
};

} // namespace qel
