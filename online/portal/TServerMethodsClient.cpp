#include "TServerMethodsClient.h"

#include "QelErrors.h"

#include <nlohmann/json.hpp>

namespace qel {

const std::vector<std::string>& TeleServerFunctions()
{
#define QEL_TELE_NAZWA(n) #n,
    static const std::vector<std::string> names{QEL_TELE_FUNKCJE(QEL_TELE_NAZWA)};
#undef QEL_TELE_NAZWA
    return names;
}

bool JsonNestingWithin(const std::string& text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return false;
        } else if (c == ']' || c == '}')
            --depth;
    }
    return true;
}

TDSRestConnection::TDSRestConnection(std::string base, HttpOptions options)
    : base_(std::move(base)), options_(std::move(options)),
      transport_(std::make_unique<CurlHttpTransport>(options_))
{
}

void TDSRestConnection::SetTimeouts(long connectMs, long readMs)
{
    options_.ConnectTimeoutMs = connectMs;
    options_.TimeoutMs = readMs;
    transport_ = std::make_unique<CurlHttpTransport>(options_);
}

HttpReply TDSRestConnection::Get(const std::string& path)
{
    HttpRequest request;
    request.Method = "GET";
    request.Url = base_ + path;
    request.Headers = {{"Accept", "application/JSON"},
                       {"Content-Type", "text/plain;charset=UTF-8"},
                       {"If-Modified-Since", "Mon, 1 Oct 1990 05:00:00 GMT"}};
    if (!sessionId_.empty())
        request.Headers.emplace_back("Pragma", "dssession=" + sessionId_);
    HttpReply reply = transport_->Send(request);
    // "dssession=<id>,dssessionexpires=<ms>"
    const std::string key = "dssession=";
    const std::size_t at = reply.Pragma.find(key);
    if (at != std::string::npos) {
        const std::size_t from = at + key.size();
        const std::size_t end = reply.Pragma.find_first_of(", ;", from);
        const std::string id = reply.Pragma.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (!id.empty())
            sessionId_ = id;
    }
    return reply;
}

TDSRestCommand::TDSRestCommand(TDSRestConnection& connection, std::string text)
    : connection_(connection), text_(std::move(text))
{
}

std::string TDSRestCommand::Execute(const std::string& aData, const std::string& requestFilter)
{
    const std::string function = text_.substr(text_.find('.') + 1);
    std::string path = "/datasnap/rest/TServerMethods/" + function + "/" + PercentEncode(aData) + "/";
    if (!requestFilter.empty())
        path += "?" + requestFilter;
    const HttpReply reply = connection_.Get(path);
    if (!reply.Ok())
        throw Error(function + " : odpowiedź serwera " + std::to_string(reply.Status));
    if (!JsonNestingWithin(reply.Body, kTeleMaxJsonDepth))
        throw Error(function + " : odpowiedź serwera zagnieżdżona zbyt głęboko");
    const nlohmann::json root = nlohmann::json::parse(reply.Body, nullptr, false);
    if (!root.is_object() || !root.contains("result") || !root["result"].is_array() || root["result"].empty() ||
        !root["result"][0].is_string())
        throw Error(function + " : nieprawidłowa odpowiedź serwera");
    return root["result"][0].get<std::string>();
}

TServerMethodsClient::TServerMethodsClient(TDSRestConnection& connection, bool instanceOwner)
    : connection_(connection), instanceOwner_(instanceOwner)
{
}

TServerMethodsClient::~TServerMethodsClient() = default;

TDSRestCommand& TServerMethodsClient::Command(const std::string& function)
{
    auto it = commands_.find(function);
    if (it == commands_.end())
        it = commands_.emplace(function, std::make_unique<TDSRestCommand>(connection_, "TServerMethods." + function))
                 .first;
    return *it->second;
}

std::string TServerMethodsClient::Call(const std::string& function, const std::string& AData,
                                       const std::string& ARequestFilter)
{
    for (const std::string& n : TeleServerFunctions())
        if (n == function)
            return Command(function).Execute(AData, ARequestFilter);
    throw Error("Nieznana funkcja serwera : " + function);
}

#define QEL_TELE_DEFINICJA(n)                                                                                  \
    std::string TServerMethodsClient::n(const std::string& AData, const std::string& ARequestFilter)           \
    {                                                                                                          \
        return Command(#n).Execute(AData, ARequestFilter);                                                     \
    }
QEL_TELE_FUNKCJE(QEL_TELE_DEFINICJA)
#undef QEL_TELE_DEFINICJA

} // namespace qel
