#pragma once
// The one HTTPS client of the outside-service clients: libcurl with the
// peer's certificate and host name always verified, an optional CA file in
// place of the system's store, time limits and a cap on the reply size.
// Kept free of Qt and of the database so that every online client (tax
// authority, P1, e-mail, portals) and the batch tools can share it.
#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace qel {

struct HttpOptions {
    std::string CaFile;                   // empty: the system's trust store
    long ConnectTimeoutMs = 10000;
    long TimeoutMs = 30000;
    std::size_t MaxReplyBytes = 8u << 20; // a longer reply is refused
    // All header lines of a reply together; servers send a few kilobytes.
    std::size_t MaxHeaderBytes = 64u << 10;
};

struct HttpRequest {
    std::string Method = "GET";           // GET or POST
    std::string Url;                      // https only
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;                     // POST only
};

struct HttpReply {
    long Status = 0;
    std::string Body;
    std::string ContentType;
    bool Ok() const { return Status >= 200 && Status < 300; }
};

// Sends one request; any HTTP status is a reply. A transport failure (no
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
// object is used by one thread at a time.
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
};

} // namespace qel
