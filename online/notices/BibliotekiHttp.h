#pragma once
// The two HTTP helper libraries of the notices and the booking portal: one
// contract of twelve calls (Boolean result, the reason in LastError) and two
// bindings over it, the object TobjKelmora and the process-wide TarvelHttp
// routines. The maker's own libraries do not exist on this platform; the
// library bound is ours, over the project's HTTPS client.
#include "QelHttpClient.h"

#include <functional>
#include <memory>
#include <string>

namespace qel {

class ProgramLog;

// The twelve calls. A request that reaches the server with an error status
// returns false with the status written; LastError then says why.
class HttpBiblioteka {
public:
    virtual ~HttpBiblioteka() = default;
    virtual bool SetToken(const std::string& token) = 0;
    virtual bool ClearToken() = 0;
    virtual std::string LastError() = 0;
    // data: a JSON object with "username", "password", "grant_type",
    // "scope" and "url"; the token is asked for at "url" with the client's
    // credentials and the answer's body is returned.
    virtual bool BasicAuthentication(const std::string& data, std::string& response) = 0;
    virtual bool Get(const std::string& url, std::string& responseText, int& responseCode) = 0;
    virtual bool GetToFile(const std::string& url, const std::string& fileName, int& responseCode) = 0;
    virtual bool Post(const std::string& url, const std::string& params, std::string& responseText,
                      int& responseCode) = 0;
    virtual bool PostLocation(const std::string& url, const std::string& params, std::string& responseText,
                              int& responseCode, std::string& location) = 0;
    virtual bool PostXML(const std::string& url, const std::string& params, std::string& responseText,
                         int& responseCode) = 0;
    virtual bool PostText(const std::string& url, const std::string& params, std::string& responseText,
                          int& responseCode) = 0;
    virtual bool Put(const std::string& url, const std::string& params, std::string& responseText,
                     int& responseCode) = 0;
    virtual bool Delete(const std::string& url, std::string& responseText, int& responseCode) = 0;
};

// The library over the HTTPS client (TLS 1.2 or later, the server always
// verified). The token set is sent as "Authorization: Bearer" with every
// later request. A failed request goes to the log with its URL and status
// only.
std::shared_ptr<HttpBiblioteka> NowaBibliotekaHttp(HttpOptions options = {}, ProgramLog* log = nullptr);

// How a binding gets its library by name ("Kelmora", "TarvelHttp"); null:
// the library cannot be had. The default gives NowaBibliotekaHttp() for both.
using HttpBibliotekaMaker = std::function<std::shared_ptr<HttpBiblioteka>(const std::string& name)>;
HttpBibliotekaMaker SetHttpBibliotekaMaker(HttpBibliotekaMaker maker);
// Program end: the process-wide libraries are let go; the next use binds anew.
void ZwolnijBibliotekiHttp();

// One per owning module. Every TobjKelmora of the process shares the one
// library (and so its token), as the loaded library is one per process.
class TobjKelmora {
public:
    TobjKelmora() = default;
    ~TobjKelmora() = default;
    TobjKelmora(const TobjKelmora&) = delete;
    TobjKelmora& operator=(const TobjKelmora&) = delete;

    // Binds the library once; "Brak biblioteki Kelmora" when it cannot be had
    // (the next call tries again).
    void QelHttp_Init();
    void QelHttp_Close() {}
    bool Zaladowana() const { return static_cast<bool>(biblioteka_); }

    // Each raises the library's LastError when the call fails; the caller's
    // texts are then left as they were (the status is written).
    void QelHttp_SetToken(const std::string& token);
    void QelHttp_ClearToken();
    void QelHttp_BasicAuthentication(const std::string& data, std::string& response);
    void QelHttp_Get(const std::string& url, std::string& responseText, int& responseCode);
    void QelHttp_GetToFile(const std::string& url, const std::string& fileName, int& responseCode);
    void QelHttp_Post(const std::string& url, const std::string& params, std::string& responseText, int& responseCode);
    void QelHttp_PostXML(const std::string& url, const std::string& params, std::string& responseText,
                         int& responseCode);
    void QelHttp_PostText(const std::string& url, const std::string& params, std::string& responseText,
                          int& responseCode);
    void QelHttp_Put(const std::string& url, const std::string& params, std::string& responseText, int& responseCode);
    void QelHttp_PostLocation(const std::string& url, const std::string& params, std::string& responseText,
                              int& responseCode, std::string& location);
    void QelHttp_Delete(const std::string& url, std::string& responseText, int& responseCode);

private:
    HttpBiblioteka& Biblioteka();
    std::shared_ptr<HttpBiblioteka> biblioteka_;
};

// The process-wide TarvelHttp binding: bound once per program
// ("Brak biblioteki TarvelHttp" when it cannot be had).
void TarvelHttp_Init();
void TarvelHttp_Close();
bool TarvelHttp_Zaladowana();
void TarvelHttp_PostText(const std::string& url, const std::string& params, std::string& responseText,
                         int& responseCode);

} // namespace qel
