/*
 * Sends single HTTP requests through libcurl, with certificate checks that cannot be switched off,
 * and turns the outcome into a reply or an exception. Both ways in, HttpSend with a handle for one
 * call and CurlHttpTransport with a kept one, check the request first and then meet in Perform.
 * Perform sets the options, lets the callbacks fill a Sink under size limits, and afterwards reads
 * the Sink's flags before libcurl's result code. Extra CAs and key objects reach OpenSSL through a
 * hook on the TLS context. A kept handle must be reset before each Perform, because its options
 * point at that call's local variables.
 */
#include "QelHttpClient.h"

#include "QelErrors.h"
#include "QelPasswordHash.h"

#include <curl/curl.h>
#include <curl/header.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <memory>
#include <mutex>

namespace qel {

namespace {

// The state of one transfer, shared by the two callbacks and Perform. A callback can only stop
// libcurl with a generic error, so it leaves the true reason here as a flag.
struct Sink {
    std::string body;
    // Limits the body in total, whether it is collected in body or passed to a consumer.
    std::size_t cap = 0;
    bool overflow = false;
    std::size_t headerBytes = 0;
    std::size_t headerCap = 0;
    bool headerOverflow = false;
    bool headersEnded = false;   // the blank line after a reply's headers came
    std::size_t received = 0;
    // Borrowed from the request; when null, the body is collected in this struct.
    const std::function<bool(const char*, std::size_t)>* consumer = nullptr;
    bool stopped = false;
};

// libcurl calls this once for each header line. The sum is not restarted between header blocks, so
// interim replies such as 100 Continue count against the same limit.
std::size_t Header(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    sink->headerBytes += n;
    if (sink->headerBytes > sink->headerCap) {
        sink->headerOverflow = true;
        return 0;   // makes libcurl stop with a write error
    }
    // Set anew for each line, not latched: the bare CR LF (n = 2) makes it true, and the status
    // line of a following block makes it false again.
    sink->headersEnded = n <= 2 && (n == 0 || data[0] == '\r' || data[0] == '\n');
    return n;
}

std::size_t Write(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    // Checked before anything is kept: with a cap of 1000 and 900 received, a chunk of 200 is
    // refused whole. A body of exactly the cap still passes.
    if (sink->received + n > sink->cap) {
        sink->overflow = true;
        return 0;   // makes libcurl stop with a write error
    }
    sink->received += n;
    if (sink->consumer) {
        // The consumer sees the bytes whatever the reply's status is. Its refusal gets its own
        // flag, because to libcurl it looks the same as an overflow.
        if (!(*sink->consumer)(data, n)) {
            sink->stopped = true;
            return 0;
        }
        return n;
    }
    sink->body.append(data, n);
    return n;
}

// libcurl's global set-up must not run twice at once, and requests may start on several threads.
// call_once makes the later ones wait for the first.
void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

bool StartsWithHttps(const std::string& url)
{
    return url.size() > 8 && (url.compare(0, 8, "https://") == 0 || url.compare(0, 8, "HTTPS://") == 0);
}

// A reason the user can act on, with libcurl's own words after it: its
// buffer may hold a stale library error that says nothing by itself.
std::string FailureText(CURLcode rc, const char* detail)
{
    std::string reason;
    switch (rc) {
    case CURLE_PEER_FAILED_VERIFICATION:
        reason = "certyfikat serwera nie jest zaufany";
        break;
    case CURLE_SSL_CACERT_BADFILE:
        reason = "nie można odczytać pliku zaufanych certyfikatów";
        break;
    case CURLE_SSL_CONNECT_ERROR:
        reason = "nie udało się nawiązać bezpiecznego połączenia";
        break;
    case CURLE_COULDNT_CONNECT:
        reason = "serwer nie przyjmuje połączeń";
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        reason = "nieznany adres serwera";
        break;
    case CURLE_OPERATION_TIMEDOUT:
        reason = "serwer nie odpowiedział w wyznaczonym czasie";
        break;

    // For the other codes there is no reason in plain words, so libcurl's text stands alone: the
    // error buffer if it was filled, else the general text of the code.
    default:
        return detail && detail[0] ? std::string(detail) : std::string(curl_easy_strerror(rc));
    }
    return reason + " : " + (detail && detail[0] ? std::string(detail) : std::string(curl_easy_strerror(rc)));
}

// A key object (a token's key) and further trusted CA certificates are put
// into the TLS context of the connection as it is made; libcurl's own
// options take only files and PEM, and its CA blob replaces the store.
struct KeyObjectContext {
    // Both pointers are borrowed, so their targets must outlive the transfer in which the hook may
    // run. A null pointer means there is nothing of that sort to install.
    const HttpClientCertificate* certificate = nullptr;
    const std::string* caPem = nullptr;
    // The two flags tell Perform which part failed, so that it can name the certificate or the CAs
    // in its message.
    bool failed = false;
    bool caFailed = false;
};

// Adds every certificate of the PEM text to the store the context already has, so the usual CAs
// stay trusted beside them. Returns false if one could not be added or if the text held none.
bool AddTrustedCas(SSL_CTX* ctx, const std::string& pem)
{
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (bio == nullptr)
        return false;
    X509_STORE* store = SSL_CTX_get_cert_store(ctx);
    int added = 0;
    bool ok = true;
    while (X509* ca = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        // The store takes its own reference, so the certificate is freed here in any case. After a
        // failure the rest is still read and freed, but ok stays false.
        ok = ok && X509_STORE_add_cert(store, ca) == 1;
        X509_free(ca);
        ++added;
    }
    BIO_free(bio);
    // Reading past the last certificate leaves a "no start line" error in OpenSSL's queue, which
    // would otherwise be mistaken for an error of the handshake.
    ERR_clear_error();
    return ok && added > 0;
}

// libcurl calls this when it has set up the TLS context of a new connection and before the
// handshake; a reused connection does not come here. Any result but CURLE_OK ends the transfer.
CURLcode UseKeyObject(CURL*, void* sslContext, void* user)
{
    auto* context = static_cast<KeyObjectContext*>(user);
    SSL_CTX* ctx = static_cast<SSL_CTX*>(sslContext);
    if (context->caPem != nullptr && !AddTrustedCas(ctx, *context->caPem)) {
        context->caFailed = true;
        return CURLE_SSL_CACERT_BADFILE;
    }
    // The hook is also installed for extra CAs alone; then there is no key to set.
    if (context->certificate == nullptr)
        return CURLE_OK;
    const HttpClientCertificate& c = *context->certificate;
    BIO* bio = BIO_new_mem_buf(c.CertPem.data(), static_cast<int>(c.CertPem.size()));
    // Order matters in CertPem: the first certificate must be the holder's own, and those after it
    // are sent as its chain.
    X509* holder = bio ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : nullptr;
    bool ok = holder != nullptr && SSL_CTX_use_certificate(ctx, holder) == 1;
    X509_free(holder);
    while (ok) {
        X509* next = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
        if (next == nullptr)
            break;
        // On success the context owns the chain certificate, so it must not be freed here; only a
        // refused one is still ours. The holder's certificate above differs: the context takes a
        // reference of its own, and ours is always freed.
        ok = SSL_CTX_add0_chain_cert(ctx, next) == 1;
        if (!ok)
            X509_free(next);
    }
    BIO_free(bio);
    // The certificate has to be in the context already, since the key is compared with it. A key
    // belonging to another certificate is caught here and not by the server.
    ok = ok && SSL_CTX_use_PrivateKey(ctx, c.Key.get()) == 1 && SSL_CTX_check_private_key(ctx) == 1;
    ERR_clear_error();
    context->failed = !ok;
    return ok ? CURLE_OK : CURLE_SSL_CERTPROBLEM;
}

// The alerts a server sends when the client's certificate is missing, of a
// CA it does not trust, or refused otherwise (a signature of the chain that
// does not verify comes back as a decrypt error).
bool ClientCertificateRefused(const char* detail)
{
    // libcurl passes the alert on only as OpenSSL's wording inside the error text, so the text is
    // searched. A null detail counts as no match.
    const std::string d = detail ? detail : "";
    for (const char* alert : {"alert certificate required", "alert unknown ca", "alert bad certificate",
                              "alert certificate unknown", "alert unsupported certificate", "alert decrypt error"})
        if (d.find(alert) != std::string::npos)
            return true;
    return false;
}

// Lets the caller tell a certificate that could not be obtained from a failed request. An
// exception already of that type passes unchanged; any other Error is turned into it with its text
// kept.
HttpClientCertificatePtr TakeClientCertificate(const HttpOptions& options)
{
    try {
        return options.ClientCertificate();
    } catch (const HttpClientCertificateUnavailable&) {
        throw;
    } catch (const Error& e) {
        throw HttpClientCertificateUnavailable(e.what());
    }
}

bool StartsWithHttp(const std::string& url)
{
    return url.size() > 7 && (url.compare(0, 7, "http://") == 0 || url.compare(0, 7, "HTTP://") == 0);
}

// Runs before a handle is made or a certificate asked for, so a refused request costs neither.
// Methods are compared exactly; "get" in small letters is refused.
void CheckRequest(const HttpRequest& request, const HttpOptions& options)
{
    if (!StartsWithHttps(request.Url) && !(options.AllowPlainHttp && StartsWithHttp(request.Url)))
        throw Error("Dozwolone jest tylko połączenie https : " + request.Url);
    if (request.Method != "GET" && request.Method != "POST" && request.Method != "PUT" && request.Method != "DELETE")
        throw Error("Nieobsługiwana metoda HTTP : " + request.Method);
}

// One request on a handle whose options were reset.
HttpReply Perform(CURL* c, const HttpRequest& request, const HttpOptions& options,
                  const HttpClientCertificate* clientCertificate)
{
    // libcurl gets the addresses of this and of the other locals below, so they must stay in place
    // until curl_easy_perform returns.
    Sink sink;
    sink.cap = options.MaxReplyBytes;
    if (request.BodyConsumer)
        sink.consumer = &request.BodyConsumer;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, request.Url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    // Keeps libcurl from using signals for time-outs, which would disturb a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Only HTTPS, no redirects: a redirect could lead the request elsewhere.
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, options.AllowPlainHttp ? "https,http" : "https");
#else
    // Before 7.85.0 (0x075500) libcurl takes the allowed protocols as a bit mask and not as text.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS,
                     static_cast<long>(options.AllowPlainHttp ? (CURLPROTO_HTTPS | CURLPROTO_HTTP) : CURLPROTO_HTTPS));
#endif
    // curl_easy_setopt is variadic and reads a long here, hence the casts. NONE leaves the choice
    // of version to libcurl.
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION,
                     static_cast<long>(options.Http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_NONE));
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host of the URL; a trusted certificate of
    // another host fails.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // This sets the lowest version accepted; TLS 1.3 may still be agreed on.
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!options.CaFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, options.CaFile.c_str());
    KeyObjectContext keyObject;
    bool contextHook = false;
    if (!options.CaPem.empty()) {
        keyObject.caPem = &options.CaPem;
        contextHook = true;
    }
    if (clientCertificate != nullptr) {
        // A certificate needs its key in one of two forms, PEM text or a key object. If both are
        // given, the PEM text is used.
        if (clientCertificate->CertPem.empty() || (clientCertificate->KeyPem.empty() && !clientCertificate->Key))
            throw Error("Niepełny certyfikat klienta TLS");
        if (!clientCertificate->KeyPem.empty()) {
            // libcurl copies the blobs into its own memory for the handshake.
            curl_blob cert{const_cast<char*>(clientCertificate->CertPem.data()), clientCertificate->CertPem.size(),
                           CURL_BLOB_COPY};
            curl_blob key{const_cast<char*>(clientCertificate->KeyPem.data()), clientCertificate->KeyPem.size(),
                          CURL_BLOB_COPY};
            curl_easy_setopt(c, CURLOPT_SSLCERT_BLOB, &cert);
            curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "PEM");
            curl_easy_setopt(c, CURLOPT_SSLKEY_BLOB, &key);
            curl_easy_setopt(c, CURLOPT_SSLKEYTYPE, "PEM");
            if (!clientCertificate->KeyPassword.empty())
                curl_easy_setopt(c, CURLOPT_KEYPASSWD, clientCertificate->KeyPassword.c_str());
        } else {
            // A key object has no text to hand to libcurl, so the certificate goes in with it
            // through the hook.
            keyObject.certificate = clientCertificate;
            contextHook = true;
        }
    }
    if (contextHook) {
        curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, &UseKeyObject);
        curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &keyObject);
    }
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options.ConnectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, options.TimeoutMs);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    sink.headerCap = options.MaxHeaderBytes;
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &sink);
    // Cookies stay off: no cookie engine is switched on.
    std::unique_ptr<curl_slist, ListDeleter> headers;
    for (const auto& [name, value] : request.Headers) {
        const std::string line = name + ": " + value;
        // Returns the head of the list, or null on failure; in that case the old list still
        // belongs to headers and is freed by it.
        curl_slist* next = curl_slist_append(headers.get(), line.c_str());
        if (!next)
            throw Error("Nie można przygotować nagłówków HTTP");
        // next is usually the same list that headers holds. Without the release, reset would free
        // it and then keep the dangling pointer.
        headers.release();
        headers.reset(next);
    }
    if (headers)
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    if (request.Method == "POST" || request.Method == "PUT") {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // libcurl does not copy the body, so the request must stay unchanged until the transfer
        // ends. The size set next lets the body contain zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.Body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
        // A PUT is sent as a POST with only the method's name replaced, so both pass the body the
        // same way.
        if (request.Method == "PUT")
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "PUT");
    } else if (request.Method == "DELETE") {
        // Goes out as a GET under another name; for DELETE, as for GET, request.Body is not sent.
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "DELETE");
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    // Errors left in this thread's OpenSSL queue by earlier work would be
    // taken by libcurl for the handshake's own and hide a refused certificate.
    ERR_clear_error();
    const CURLcode rc = curl_easy_perform(c);
    // The password of the key is not left in the handle's options.
    if (clientCertificate != nullptr && !clientCertificate->KeyPassword.empty())
        curl_easy_setopt(c, CURLOPT_KEYPASSWD, nullptr);
    // The flags come before the result code: libcurl knows only that a callback failed, while they
    // say why.
    if (keyObject.caFailed)
        throw Error("Nie można odczytać zaufanych certyfikatów CA");
    if (keyObject.failed || rc == CURLE_SSL_CERTPROBLEM)
        throw Error("Nie można użyć certyfikatu klienta TLS");
    if (sink.overflow)
        throw HttpReplyTooLarge();
    if (sink.stopped) {
        // The status goes along with the exception, as the caller that stopped the body gets no
        // reply object to read it from.
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        throw HttpTransferStopped(status);
    }
    // A header line longer than libcurl keeps ends with its "out of memory".
    if (sink.headerOverflow || (rc == CURLE_OUT_OF_MEMORY && !sink.headersEnded))
        throw Error("Nagłówki odpowiedzi serwera przekraczają dopuszczalny rozmiar");
    if (rc != CURLE_OK) {
        // A time-out is one whatever the handshake had got to: libcurl's
        // certificate result is not yet "verified" then either.
        if (rc == CURLE_OPERATION_TIMEDOUT)
            throw Error(FailureText(rc, errorText));
        if (ClientCertificateRefused(errorText))
            throw Error(std::string("serwer nie przyjął certyfikatu klienta TLS : ") + errorText);
        // What a server that demands a client certificate answers a client
        // without one (and a client whose protocols it does not share).
        if (std::string(errorText).find("alert handshake failure") != std::string::npos)
            throw Error(std::string("serwer odrzucił bezpieczne połączenie (brak wymaganego certyfikatu klienta TLS "
                                    "lub niezgodne zabezpieczenia) : ") + errorText);
        // A failed check of the server's certificate can arrive under another result code. A
        // nonzero verify result shows it, and the message then names the certificate.
        long verify = 0;
        if (curl_easy_getinfo(c, CURLINFO_SSL_VERIFYRESULT, &verify) == CURLE_OK && verify != 0)
            throw Error(FailureText(CURLE_PEER_FAILED_VERIFICATION, errorText));
        throw Error(FailureText(rc, errorText));
    }
    // Any completed exchange ends here, also a 404 or a redirect: the status is left to the
    // caller, who finds a redirect's target in Location.
    HttpReply reply;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.Status);
    // The text belongs to the handle and lasts only until its next use, so it is copied. The
    // header values below are copied for the same reason.
    char* type = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        reply.ContentType = type;
    curl_header* location = nullptr;
    // Index 0 takes the first header of that name and -1 the last request made on the handle. A
    // header that did not come leaves the field as it was.
    if (curl_easy_header(c, "Location", 0, CURLH_HEADER, -1, &location) == CURLHE_OK && location && location->value)
        reply.Location = location->value;
    curl_header* pragma = nullptr;
    if (curl_easy_header(c, "Pragma", 0, CURLH_HEADER, -1, &pragma) == CURLHE_OK && pragma && pragma->value)
        reply.Pragma = pragma->value;
    // With a consumer this is empty, since Write passed the bytes on.
    reply.Body = std::move(sink.body);
    return reply;
}

} // namespace

// Encodes byte by byte and keeps only letters, digits and the four marks below. A slash or an
// ampersand is encoded too, so pass single values, not a whole URL.
std::string PercentEncode(const std::string& value)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative char would shift to a negative index into hex.
    for (unsigned char c : value) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // A space (0x20) becomes %20; the letter ż, in UTF-8 the bytes C5 BC, becomes %C5%BC.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// The key's text and its password are overwritten before their memory is given back. The
// certificate itself is public and is not wiped.
HttpClientCertificate::~HttpClientCertificate()
{
    WipeString(KeyPem);
    WipeString(KeyPassword);
}

// Uses a handle of its own, so calls share no connection and need no lock. The certificate is
// asked for anew each time.
HttpReply HttpSend(const HttpRequest& request, const HttpOptions& options)
{
    CheckRequest(request, options);
    GlobalInit();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw Error("Nie można utworzyć połączenia HTTP");
    const HttpClientCertificatePtr certificate = options.ClientCertificate ? TakeClientCertificate(options) : nullptr;
    return Perform(curl.get(), request, options, certificate.get());
}

CurlHttpTransport::CurlHttpTransport(HttpOptions options) : options_(std::move(options)) {}

CurlHttpTransport::~CurlHttpTransport()
{
    if (handle_)
        curl_easy_cleanup(static_cast<CURL*>(handle_));
}

// The lock is held for the whole transfer, so requests on one transport go one after another and a
// waiting thread may wait as long as the time-outs allow. The handle is made by the first call and
// kept for its open connection.
HttpReply CurlHttpTransport::Send(const HttpRequest& request)
{
    CheckRequest(request, options_);
    std::lock_guard lock(mutex_);
    GlobalInit();
    if (!handle_)
        handle_ = curl_easy_init();
    if (!handle_)
        throw Error("Nie można utworzyć połączenia HTTP");
    // Every option is set again for each request; the open connection stays.
    curl_easy_reset(static_cast<CURL*>(handle_));
    // Asked for once and then kept for later requests, so a provider that has to prompt or open a
    // token is not called each time.
    if (options_.ClientCertificate && !clientCertificate_)
        clientCertificate_ = TakeClientCertificate(options_);
    try {
        return Perform(static_cast<CURL*>(handle_), request, options_, clientCertificate_.get());
    } catch (...) {
        // After any exception, a time-out or a stopped body included, the certificate is dropped
        // and the next Send asks for it again. A reply with an error status does not throw, so it
        // keeps the certificate.
        clientCertificate_.reset();
        throw;
    }
}

} // namespace qel
