/*
 * Carries HTTP calls from two bindings, the TobjKelmora objects and the TarvelHttp routines, down
 * to a library that stores a bearer token and the last error. The default library builds a request
 * and hands it to Send, which adds the token and turns each failure into false and a stored text.
 * On the way back Check turns that false into an Error, and the caller's texts are assigned only
 * after it. Bindings get their library from a registry by name, so those that took the same entry
 * share its token and last error.
 */
#include "BibliotekiHttp.h"

#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelPasswordHash.h"
#include "QelProgramLog.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <utility>

namespace qel {

namespace {

// The mutex guards token_ and lastError_ only and is not held while a request runs, so a slow
// server does not hold up SetToken. A success does not clear lastError_, so the text means
// something only right after a call returned false.
class CurlBibliotekaHttp : public HttpBiblioteka {
public:
    CurlBibliotekaHttp(HttpOptions options, ProgramLog* log) : transport_(std::move(options)), log_(log) {}

    bool SetToken(const std::string& token) override
    {
        std::lock_guard lock(mutex_);
        token_ = token;
        return true;
    }
    bool ClearToken() override
    {
        std::lock_guard lock(mutex_);
        token_.clear();
        return true;
    }
    std::string LastError() override
    {
        std::lock_guard lock(mutex_);
        return lastError_;
    }
    // The answer is handed back unread and no token is stored: the caller has to take the token
    // out of it and pass it to SetToken.
    bool BasicAuthentication(const std::string& data, std::string& response) override
    {
        HttpRequest r;
        r.Method = "POST";
        std::string user, password, grant, scope;
        try {
            const auto j = nlohmann::json::parse(data);
            auto text = [&j](const char* name) {
                // A name that is absent or not a string gives an empty text, not an error. Only
                // data that cannot be parsed ends the call before a request is made.
                return j.contains(name) && j[name].is_string() ? j[name].get<std::string>() : std::string();
            };
            r.Url = text("url");
            user = text("username");
            password = text("password");
            grant = text("grant_type");
            scope = text("scope");
        } catch (const nlohmann::json::exception&) {
            return Fail("Nieprawidłowe dane logowania do usługi");
        }
        // User and password are joined by a colon before encoding: "a" and "b" give "a:b", sent as
        // "Basic YTpi".
        r.Headers.emplace_back("Authorization", "Basic " + EncodeBase64(user + ":" + password));
        r.Headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
        // The values are encoded because a bare "&" or "=" in them would split the form body into
        // other fields.
        r.Body = "grant_type=" + PercentEncode(grant);
        if (!scope.empty())
            r.Body += "&scope=" + PercentEncode(scope);
        WipeString(password);
        int code = 0;
        HttpReply reply;
        // Sent without the stored token, since the request already has its own Authorization
        // header. The status stays in the local code, so on an error the caller learns it only
        // from the text of LastError.
        if (!Send(r, reply, code, false))
            return false;
        response = std::move(reply.Body);
        return true;
    }
    bool Get(const std::string& url, std::string& responseText, int& responseCode) override
    {
        return Simple("GET", url, {}, {}, responseText, responseCode);
    }
    bool GetToFile(const std::string& url, const std::string& fileName, int& responseCode) override
    {
        // Method is not set, so the default of HttpRequest applies. The whole answer is held in
        // memory, and the file is touched only after the server has answered with success.
        HttpRequest r;
        r.Url = url;
        HttpReply reply;
        if (!Send(r, reply, responseCode, true))
            return false;
        try {
            // If the writing fails the result is false although responseCode already holds a
            // success status.
            WriteFileBytes(fileName, reply.Body);
        } catch (const Error& e) {
            return Fail(e.what());
        }
        return true;
    }
    bool Post(const std::string& url, const std::string& params, std::string& responseText,
              int& responseCode) override
    {
        return Simple("POST", url, params, "application/json; charset=UTF-8", responseText, responseCode);
    }
    bool PostLocation(const std::string& url, const std::string& params, std::string& responseText,
                      int& responseCode, std::string& location) override
    {
        // Built here and not through Simple, because Simple passes on only the body and the
        // reply's Location would be lost.
        HttpRequest r;
        r.Method = "POST";
        r.Url = url;
        r.Body = params;
        r.Headers.emplace_back("Content-Type", "application/json; charset=UTF-8");
        HttpReply reply;
        if (!Send(r, reply, responseCode, true))
            return false;
        responseText = std::move(reply.Body);
        location = reply.Location;
        return true;
    }
    bool PostXML(const std::string& url, const std::string& params, std::string& responseText,
                 int& responseCode) override
    {
        return Simple("POST", url, params, "application/xml; charset=UTF-8", responseText, responseCode);
    }
    bool PostText(const std::string& url, const std::string& params, std::string& responseText,
                  int& responseCode) override
    {
        return Simple("POST", url, params, "text/plain; charset=UTF-8", responseText, responseCode);
    }
    bool Put(const std::string& url, const std::string& params, std::string& responseText,
             int& responseCode) override
    {
        return Simple("PUT", url, params, "application/json; charset=UTF-8", responseText, responseCode);
    }
    bool Delete(const std::string& url, std::string& responseText, int& responseCode) override
    {
        return Simple("DELETE", url, {}, {}, responseText, responseCode);
    }

private:
    // The constant false lets callers store the reason and leave in one statement.
    bool Fail(const std::string& text)
    {
        std::lock_guard lock(mutex_);
        lastError_ = text;
        return false;
    }

    // An empty type means no Content-Type header, as GET and DELETE use it with their empty body.
    bool Simple(const char* method, const std::string& url, const std::string& body, const std::string& type,
                std::string& responseText, int& responseCode)
    {
        HttpRequest r;
        r.Method = method;
        r.Url = url;
        r.Body = body;
        if (!type.empty())
            r.Headers.emplace_back("Content-Type", type);
        HttpReply reply;
        if (!Send(r, reply, responseCode, true))
            return false;
        responseText = std::move(reply.Body);
        return true;
    }

    // The token goes with the request unless it asks for one.
    bool Send(HttpRequest& r, HttpReply& reply, int& responseCode, bool withToken)
    {
        if (withToken) {
            std::lock_guard lock(mutex_);
            // An empty token counts as none, so after ClearToken requests go out without an
            // Authorization header.
            if (!token_.empty())
                r.Headers.emplace_back("Authorization", "Bearer " + token_);
        }
        try {
            reply = transport_.Send(r);
        } catch (const Error& e) {
            // No answer came, so responseCode is not written and keeps the value the caller gave
            // it.
            Log(r, std::string("błąd połączenia"));
            return Fail(e.what());
        }
        // Written before the check, so the caller sees the status of a refused request too. For a
        // 404 it gets false, the code 404 and a text ending in "HTTP 404", while the body of the
        // answer is dropped.
        responseCode = static_cast<int>(reply.Status);
        if (!reply.Ok()) {
            Log(r, "status " + std::to_string(reply.Status));
            return Fail("Serwer odpowiedział błędem HTTP " + std::to_string(reply.Status));
        }
        return true;
    }

    // Only the address and the outcome: the body may carry credentials.
    void Log(const HttpRequest& r, const std::string& outcome)
    {
        if (log_)
            log_->LogAppend("HTTP " + r.Method + " " + r.Url + " : " + outcome);
    }

    CurlHttpTransport transport_;
    ProgramLog* log_;
    std::mutex mutex_;
    std::string token_;
    std::string lastError_;
};

// One mutex guards both the maker and the map of bound libraries.
struct Registry {
    std::mutex mutex;
    HttpBibliotekaMaker maker;
    std::map<std::string, std::shared_ptr<HttpBiblioteka>> bound;
};

Registry& Libraries()
{
    // Built at the first call, so it is ready even when another file's static initialisation asks
    // for it.
    static Registry r;
    return r;
}

// The process's library of that name, bound at its first use.
std::shared_ptr<HttpBiblioteka> Bind(const std::string& name)
{
    Registry& r = Libraries();
    // Held while the maker runs, so two threads cannot make two libraries for one name. The maker
    // must therefore not bind a library or set a maker itself: the mutex is not recursive and the
    // thread would block on it.
    std::lock_guard lock(r.mutex);
    auto it = r.bound.find(name);
    if (it != r.bound.end())
        return it->second;
    // The default ignores the name, but each name still gets an instance of its own: a token set
    // for "Kelmora" is not sent by "TarvelHttp".
    std::shared_ptr<HttpBiblioteka> library = r.maker ? r.maker(name) : NowaBibliotekaHttp();
    // Thrown before the library is entered in the map, so a failure is not remembered and the next
    // binding asks the maker again.
    if (!library)
        throw Error("Brak biblioteki " + name);
    r.bound.emplace(name, library);
    return library;
}

// Has to follow the call directly, as the next failure on the same library replaces the text.
void Check(HttpBiblioteka& library, bool ok)
{
    if (!ok)
        throw Error(library.LastError());
}

std::shared_ptr<HttpBiblioteka>& TarvelHttp()
{
    static std::shared_ptr<HttpBiblioteka> library;
    return library;
}

} // namespace

std::shared_ptr<HttpBiblioteka> NowaBibliotekaHttp(HttpOptions options, ProgramLog* log)
{
    return std::make_shared<CurlBibliotekaHttp>(std::move(options), log);
}

HttpBibliotekaMaker SetHttpBibliotekaMaker(HttpBibliotekaMaker maker)
{
    Registry& r = Libraries();
    std::lock_guard lock(r.mutex);
    // The old maker is returned so that the caller can put it back. Libraries already bound stay
    // as they are, and an empty maker brings back the default.
    return std::exchange(r.maker, std::move(maker));
}

// A TobjKelmora that has already bound holds its own reference, so it goes on with its old library
// until it is destroyed; one that binds later gets a new one.
void ZwolnijBibliotekiHttp()
{
    {
        Registry& r = Libraries();
        std::lock_guard lock(r.mutex);
        r.bound.clear();
    }
    // This pointer is a second reference beside the map's, so clearing the map alone would leave
    // the routines on the old library.
    TarvelHttp().reset();
}

void TobjKelmora::QelHttp_Init()
{
    if (!biblioteka_)
        biblioteka_ = Bind("Kelmora");
}

// Binds on demand, so the calls below work without a QelHttp_Init beforehand.
HttpBiblioteka& TobjKelmora::Biblioteka()
{
    QelHttp_Init();
    return *biblioteka_;
}

void TobjKelmora::QelHttp_SetToken(const std::string& token)
{
    // The two arguments may be evaluated in either order; whichever comes first binds, and both
    // give the same library.
    Check(Biblioteka(), Biblioteka().SetToken(token));
}

void TobjKelmora::QelHttp_ClearToken()
{
    Check(Biblioteka(), Biblioteka().ClearToken());
}

void TobjKelmora::QelHttp_BasicAuthentication(const std::string& data, std::string& response)
{
    // The answer goes into a local, so a throw from Check leaves response alone. The calls below
    // treat their texts the same way.
    std::string answer;
    Check(Biblioteka(), Biblioteka().BasicAuthentication(data, answer));
    response = std::move(answer);
}

void TobjKelmora::QelHttp_Get(const std::string& url, std::string& responseText, int& responseCode)
{
    std::string answer;
    // responseCode is passed straight through, unlike the text, so a caller that catches the Error
    // can still read a status such as 500.
    Check(Biblioteka(), Biblioteka().Get(url, answer, responseCode));
    responseText = std::move(answer);
}

void TobjKelmora::QelHttp_GetToFile(const std::string& url, const std::string& fileName, int& responseCode)
{
    Check(Biblioteka(), Biblioteka().GetToFile(url, fileName, responseCode));
}

void TobjKelmora::QelHttp_Post(const std::string& url, const std::string& params, std::string& responseText,
                               int& responseCode)
{
    std::string answer;
    Check(Biblioteka(), Biblioteka().Post(url, params, answer, responseCode));
    responseText = std::move(answer);
}

void TobjKelmora::QelHttp_PostXML(const std::string& url, const std::string& params, std::string& responseText,
                                  int& responseCode)
{
    std::string answer;
    Check(Biblioteka(), Biblioteka().PostXML(url, params, answer, responseCode));
    responseText = std::move(answer);
}

void TobjKelmora::QelHttp_PostText(const std::string& url, const std::string& params, std::string& responseText,
                                   int& responseCode)
{
    std::string answer;
    Check(Biblioteka(), Biblioteka().PostText(url, params, answer, responseCode));
    responseText = std::move(answer);
}

void TobjKelmora::QelHttp_Put(const std::string& url, const std::string& params, std::string& responseText,
                              int& responseCode)
{
    std::string answer;
    Check(Biblioteka(), Biblioteka().Put(url, params, answer, responseCode));
    responseText = std::move(answer);
}

void TobjKelmora::QelHttp_PostLocation(const std::string& url, const std::string& params, std::string& responseText,
                                       int& responseCode, std::string& location)
{
    // Both texts wait for Check, so responseText and location change together or not at all.
    std::string answer, where;
    Check(Biblioteka(), Biblioteka().PostLocation(url, params, answer, responseCode, where));
    responseText = std::move(answer);
    location = std::move(where);
}

void TobjKelmora::QelHttp_Delete(const std::string& url, std::string& responseText, int& responseCode)
{
    std::string answer;
    Check(Biblioteka(), Biblioteka().Delete(url, answer, responseCode));
    responseText = std::move(answer);
}

void TarvelHttp_Init()
{
    if (!TarvelHttp())
        TarvelHttp() = Bind("TarvelHttp");
}

// Does nothing: the library stays bound and TarvelHttp_Zaladowana stays true until
// ZwolnijBibliotekiHttp lets it go.
void TarvelHttp_Close() {}

bool TarvelHttp_Zaladowana()
{
    return static_cast<bool>(TarvelHttp());
}

void TarvelHttp_PostText(const std::string& url, const std::string& params, std::string& responseText,
                         int& responseCode)
{
    // Comes before the pointer is dereferenced: it either binds the library or throws, so the
    // reference below is never taken from null.
    TarvelHttp_Init();
    HttpBiblioteka& library = *TarvelHttp();
    std::string answer;
    Check(library, library.PostText(url, params, answer, responseCode));
    responseText = std::move(answer);
}

} // namespace qel
