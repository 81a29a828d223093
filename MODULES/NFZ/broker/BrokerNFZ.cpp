#include "BrokerNFZ.h"

#include "QelDates.h"
#include "QelEncoding.h"
#include "QelText.h"
#include "QelXmlText.h"

#include <libxml/tree.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>

namespace qel::nfzbroker {

namespace {

// Empty when the host is not set: no address is better than a bare path.
std::string HostWithPath(std::string host, const char* path)
{
    host = Trim(host);
    if (host.empty())
        return {};
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host + path;
}

std::string Element(const std::string& name, const std::string& text)
{
    return "<" + name + ">" + XmlEscape(text) + "</" + name + ">";
}

std::string Wrap(const std::string& name, const std::string& inner)
{
    return "<" + name + ">" + inner + "</" + name + ">";
}

void RequireNamespaceHost(const BrokerNFZSettings& settings)
{
    if (Trim(settings.NamespaceHost).empty())
        throw Error("Nie ustawiono hosta przestrzeni nazw brokera NFZ (BROKER_NFZ, NamespaceHost)");
}

void RequireHeaders(const BrokerHeaders& headers, const char* operation)
{
    if (!headers.session || !headers.token)
        throw Error(std::string("Brak sesji brokera NFZ do wywołania ") + operation + " : najpierw trzeba się zalogować");
}

void ReadHeaders(const SoapReply& reply, BrokerHeaders& received)
{
    received = {};
    xmlNode* header = reply.Header();
    if (xmlNode* s = SoapChild(header, "session"))
        received.session = session{Trim(SoapText(SoapChild(s, "id")))};
    if (xmlNode* t = SoapChild(header, "token"))
        received.token = authToken{Trim(SoapText(SoapChild(t, "id")))};
}

xmlNode* ResponseElement(const SoapReply& reply, const char* name, const std::string& ns)
{
    if (reply.IsFault())
        RaiseBrokerFault(reply);
    xmlNode* element = reply.BodyElement();
    if (SoapLocalName(element) != name || SoapNamespace(element) != ns)
        throw SoapProtocolError(std::string("Odpowiedź brokera NFZ nie zawiera elementu ") + name);
    return element;
}

// The fields of a broker fault, gathered before the typed exception is made.
struct FaultFields {
    SoapFaultParts parts;
    std::optional<ServiceLocation> location;
    std::optional<ArrayOfMessage> messages;
};

template <class T>
[[noreturn]] void Throw(const FaultFields& f)
{
    T e(f.parts.faultcode, f.parts.faultstring, f.parts.faultactor);
    if (f.location)
        static_cast<ServiceLocation&>(e.location) = *f.location;
    e.messages = f.messages;
    throw e;
}

using Thrower = void (*)(const FaultFields&);

// The detail element's local name chooses the exception.
const std::map<std::string, Thrower>& Faults()
{
    static const std::map<std::string, Thrower> faults = {
        {"AuthenticationException", &Throw<AuthenticationException>},
        {"authenticationError", &Throw<authenticationError>},
        {"ServiceException", &Throw<ServiceException>},
        {"serviceError", &Throw<serviceError>},
        {"AuthorizationException", &Throw<AuthorizationException>},
        {"authorizationError", &Throw<authorizationError>},
        {"ServerException", &Throw<ServerException>},
        {"serverError", &Throw<serverError>},
        {"AuthTokenException", &Throw<AuthTokenException>},
        {"authTokenError", &Throw<authTokenError>},
        {"SessionException", &Throw<SessionException>},
        {"sessionError", &Throw<sessionError>},
        {"InputException", &Throw<InputException>},
        {"inputError", &Throw<inputError>},
        {"PassExpiredException", &Throw<PassExpiredException>},
        {"passExpiredError", &Throw<passExpiredError>},
        {"BaseException", &Throw<BaseException>},
    };
    return faults;
}

long LocalOffsetSeconds(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

} // namespace

std::string BrokerNFZSettings::AuthNamespace() const { return HostWithPath(NamespaceHost, kAuthNamespacePath); }
std::string BrokerNFZSettings::CommonNamespace() const { return HostWithPath(NamespaceHost, kCommonNamespacePath); }
std::string BrokerNFZSettings::BrokerNamespace() const { return HostWithPath(NamespaceHost, kBrokerNamespacePath); }

BrokerNFZSettings ReadBrokerNFZSettings(const TQelParamList& settings)
{
    BrokerNFZSettings out;
    auto read = [&](const char* key) { return Trim(settings.ReadAsString("BROKER_NFZ", key, "")); };
    out.NamespaceHost = read("NamespaceHost");
    out.EwusHost = read("EwusHost");
    out.KolceHost = read("KolceHost");
    out.SzoiHost = read("SzoiHost");
    out.CaFile = read("CaFile");
    return out;
}

// ---- Faults ----------------------------------------------------------------

BaseException::BaseException(std::string code, std::string string, std::string actor)
    : SoapFault(code, string, actor), faultcode(std::move(code)), faultstring(std::move(string)),
      faultactor(std::move(actor))
{
}

void RaiseBrokerFault(const SoapReply& reply)
{
    const SoapFaultParts parts = ReadSoapFault(reply);
    const auto& faults = Faults();
    const auto it = parts.detail ? faults.find(SoapLocalName(parts.detail)) : faults.end();
    if (it == faults.end())
        throw SoapFault(parts.faultcode, parts.faultstring, parts.faultactor);
    // The detail element repeats the fault's fields; where it fills them, its
    // values are the broker's own.
    FaultFields fields{parts, std::nullopt, std::nullopt};
    auto take = [&](const char* name, std::string& field) {
        if (const std::string value = Trim(SoapText(SoapChild(parts.detail, name))); !value.empty())
            field = value;
    };
    take("faultcode", fields.parts.faultcode);
    take("faultstring", fields.parts.faultstring);
    take("faultactor", fields.parts.faultactor);
    if (xmlNode* loc = SoapChild(parts.detail, "location"))
        fields.location = ReadServiceLocation(loc);
    if (xmlNode* messages = SoapChild(parts.detail, "messages"))
        fields.messages = ReadMessages(messages);
    it->second(fields);
    throw SoapFault(parts.faultcode, parts.faultstring, parts.faultactor);   // not reached
}

// ---- Writers ---------------------------------------------------------------

std::string WriteLoginParams(const loginParams& params)
{
    std::string out;
    for (const loginParam& p : params) {
        std::string value;
        if (p.value.stringValue)
            value += Element("stringValue", *p.value.stringValue);
        if (p.value.anyValue)
            value += "<anyValue/>";
        out += Wrap("item", Element("name", p.name_) + Wrap("value", value));
    }
    return out;
}

std::string WriteServiceLocation(const ServiceLocation& location, const std::string& elementName)
{
    std::string inner = Element("namespace", location.namespace_) + Element("localname", location.localname) +
                        Element("version", location.version);
    if (location.id)
        inner += Element("id", *location.id);
    return Wrap(elementName, inner);
}

std::string WriteParams(const ArrayOfParam& params)
{
    std::string out;
    for (const Param& p : params)
        out += Wrap("item", Element("name", p.name_) + Element("value", p.value));
    return out;
}

std::string WritePayload(const Payload& payload)
{
    std::string out;
    if (payload.textload) {
        // The message goes in as it is; a text that is not well-formed XML
        // would break the envelope, so it is refused before anything is sent.
        if (!SoapXmlFragmentIsWellFormed(payload.textload->xml))
            throw Error("Treść komunikatu dla brokera NFZ nie jest poprawnym XML");
        out += Wrap("textload", payload.textload->xml);
    }
    if (payload.streamload) {
        const base64Binary& s = payload.streamload->stream;
        std::string stream = "<stream";
        if (s.contentType)
            stream += " xmime:contentType=\"" + XmlEscape(*s.contentType) + "\"";
        stream += ">" + EncodeBase64(s.Text) + "</stream>";
        out += Wrap("streamload", Element("name", payload.streamload->name_) + stream);
    }
    return out;
}

std::string WriteService(const Service& service)
{
    std::string out = WriteServiceLocation(service.location, "com:location");
    out += Element("date", XsdDateTime(service.date));
    if (service.params)
        out += Wrap("params", WriteParams(*service.params));
    out += Wrap("payload", WritePayload(service.payload));
    return out;
}

std::string WriteHeaders(const session& s, const authToken& t)
{
    return Wrap("com:session", Element("id", s.id)) + Wrap("com:token", Element("id", t.id));
}

// ---- Readers ---------------------------------------------------------------

loginParams ReadLoginParams(_xmlNode* element)
{
    loginParams out;
    for (xmlNode* item : SoapChildren(element, "item")) {
        loginParam p;
        p.name_ = Trim(SoapText(SoapChild(item, "name")));
        xmlNode* value = SoapChild(item, "value");
        if (xmlNode* text = SoapChild(value, "stringValue"))
            p.value.stringValue = SoapText(text);
        if (SoapChild(value, "anyValue"))
            p.value.anyValue = anyValue{};
        out.push_back(std::move(p));
    }
    return out;
}

ServiceLocation ReadServiceLocation(_xmlNode* element)
{
    ServiceLocation out;
    out.namespace_ = Trim(SoapText(SoapChild(element, "namespace")));
    out.localname = Trim(SoapText(SoapChild(element, "localname")));
    out.version = Trim(SoapText(SoapChild(element, "version")));
    if (xmlNode* id = SoapChild(element, "id"))
        out.id = Trim(SoapText(id));
    return out;
}

ArrayOfMessage ReadMessages(_xmlNode* element)
{
    ArrayOfMessage out;
    for (xmlNode* m : SoapChildren(element, "Message"))
        out.push_back(SoapText(m));
    return out;
}

Payload ReadPayload(_xmlNode* element)
{
    Payload out;
    if (xmlNode* text = SoapChild(element, "textload"))
        out.textload = textload{SoapInnerXml(text)};
    if (xmlNode* stream = SoapChild(element, "streamload")) {
        streamload s;
        s.name_ = Trim(SoapText(SoapChild(stream, "name")));
        if (xmlNode* data = SoapChild(stream, "stream")) {
            std::string b64;
            for (char c : SoapText(data))
                if (!std::isspace(static_cast<unsigned char>(c)))
                    b64 += c;
            s.stream.Text = DecodeBase64(b64);
            if (xmlChar* type = xmlGetNsProp(data, BAD_CAST "contentType", BAD_CAST kXmlMimeNamespace)) {
                s.stream.contentType = reinterpret_cast<const char*>(type);
                xmlFree(type);
            }
        }
        out.streamload = std::move(s);
    }
    return out;
}

Service ReadService(_xmlNode* element)
{
    Service out;
    xmlNode* loc = SoapChild(element, "location");
    if (!loc)
        throw SoapProtocolError("Odpowiedź brokera NFZ nie zawiera elementu location");
    static_cast<ServiceLocation&>(out.location) = ReadServiceLocation(loc);
    out.date = ParseXsdDateTime(Trim(SoapText(SoapChild(element, "date"))));
    if (xmlNode* params = SoapChild(element, "params")) {
        ArrayOfParam list;
        for (xmlNode* item : SoapChildren(params, "item"))
            list.push_back(Param{Trim(SoapText(SoapChild(item, "name"))), SoapText(SoapChild(item, "value"))});
        out.params = std::move(list);
    }
    xmlNode* payload = SoapChild(element, "payload");
    if (!payload)
        throw SoapProtocolError("Odpowiedź brokera NFZ nie zawiera elementu payload");
    out.payload = ReadPayload(payload);
    return out;
}

// ---- Dates -----------------------------------------------------------------

std::string XsdDateTime(TDateTime value)
{
    // The offset that local time has on that day.
    std::tm local{};
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(value, y, mo, d, h, mi, s, ms);
    local.tm_year = y - 1900;
    local.tm_mon = mo - 1;
    local.tm_mday = d;
    local.tm_hour = h;
    local.tm_min = mi;
    local.tm_sec = s;
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    const long offset = t == static_cast<std::time_t>(-1) ? 0 : LocalOffsetSeconds(t);
    char zone[40];
    const long a = offset < 0 ? -offset : offset;
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', a / 3600, (a % 3600) / 60);
    return FormatDateTime("yyyy-mm-dd'T'hh:nn:ss.zzz", value) + zone;
}

TDateTime ParseXsdDateTime(const std::string& text)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    int used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6)
        throw SoapProtocolError("Błędna data w odpowiedzi brokera NFZ : " + text);
    std::size_t pos = static_cast<std::size_t>(used);
    int ms = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
            if (digits < 3)
                ms = ms * 10 + (text[pos] - '0');
            ++digits;
            ++pos;
        }
        for (; digits < 3; ++digits)
            ms *= 10;
    }
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(y, mo, d, date) || !TryEncodeTime(h, mi, s, ms, time))
        throw SoapProtocolError("Błędna data w odpowiedzi brokera NFZ : " + text);
    TDateTime value = date + time;
    if (pos >= text.size())
        return value;   // no zone: taken as local time
    long zoneSeconds = 0;
    if (text[pos] == 'Z' && pos + 1 == text.size()) {
        zoneSeconds = 0;
    } else {
        int zh = 0, zm = 0;
        char sign = text[pos];
        if ((sign != '+' && sign != '-') || std::sscanf(text.c_str() + pos + 1, "%2d:%2d", &zh, &zm) != 2 ||
            text.size() != pos + 6)
            throw SoapProtocolError("Błędna data w odpowiedzi brokera NFZ : " + text);
        zoneSeconds = (zh * 3600L + zm * 60L) * (sign == '-' ? -1 : 1);
    }
    // To UTC, then to the workstation's local time of that instant.
    const double utcSerial = value - zoneSeconds / 86400.0;
    const auto t = static_cast<std::time_t>(std::llround((utcSerial - kUnixEpochSerial) * 86400.0));
    return utcSerial + LocalOffsetSeconds(t) / 86400.0;
}

// ---- Services ----------------------------------------------------------------

Auth::Auth(std::shared_ptr<SoapClient> client, BrokerNFZSettings settings)
    : client_(std::move(client)), settings_(std::move(settings))
{
}

std::string Auth::LoginRequestXml(const nfzbroker::login& request) const
{
    return Wrap("auth:login", Wrap("credentials", WriteLoginParams(request.credentials)) +
                                  Element("password", request.password));
}

std::string Auth::ChangePasswordRequestXml(const nfzbroker::changePassword& request) const
{
    return Wrap("auth:changePassword",
                Wrap("credentials", WriteLoginParams(request.credentials)) +
                    Element("oldPassword", request.oldPassword) + Element("newPassword", request.newPassword) +
                    Element("newPasswordRepeat", request.newPasswordRepeat));
}

std::string Auth::Call(const char* action, const std::string& body, bool sendHeaders, const char* returnElement)
{
    RequireNamespaceHost(settings_);
    SoapRequest request;
    request.Action = action;
    request.Namespaces = {{"auth", settings_.AuthNamespace()}, {"com", settings_.CommonNamespace()}};
    if (sendHeaders) {
        RequireHeaders(send_, action);
        request.HeaderXml = WriteHeaders(*send_.session, *send_.token);
    }
    request.BodyXml = body;
    const SoapReply reply = client_->Call(request);
    xmlNode* element = ResponseElement(reply, returnElement, settings_.AuthNamespace());
    ReadHeaders(reply, received_);
    return SoapText(element);
}

loginReturn Auth::login(const nfzbroker::login& request)
{
    received_ = {};
    const std::string answer = Call("login", LoginRequestXml(request), false, "loginReturn");
    if (!received_.session || !received_.token || received_.session->id.empty() || received_.token->id.empty())
        throw SoapProtocolError("Broker NFZ nie zwrócił sesji i tokenu po zalogowaniu");
    return answer;
}

logoutReturn Auth::logout(const std::string& request)
{
    return Call("logout", Element("auth:logout", request), true, "logoutReturn");
}

changePasswordReturn Auth::changePassword(const nfzbroker::changePassword& request)
{
    return Call("changePassword", ChangePasswordRequestXml(request), true, "changePasswordReturn");
}

changePasswordReturn Auth::changePasswordLog(const nfzbroker::changePassword& request)
{
    return Call("changePasswordLog", ChangePasswordRequestXml(request), false, "changePasswordReturn");
}

ServiceBroker::ServiceBroker(std::shared_ptr<SoapClient> client, BrokerNFZSettings settings)
    : client_(std::move(client)), settings_(std::move(settings))
{
}

std::string ServiceBroker::ExecuteServiceRequestXml(const nfzbroker::executeService& request) const
{
    return Wrap("brok:executeService", WriteService(request));
}

executeServiceReturn ServiceBroker::executeService(const nfzbroker::executeService& request)
{
    RequireNamespaceHost(settings_);
    RequireHeaders(send_, "executeService");
    SoapRequest soap;
    soap.Action = "executeService";
    soap.Namespaces = {{"brok", settings_.BrokerNamespace()},
                       {"com", settings_.CommonNamespace()},
                       {"xmime", kXmlMimeNamespace}};
    soap.HeaderXml = WriteHeaders(*send_.session, *send_.token);
    soap.BodyXml = ExecuteServiceRequestXml(request);
    const SoapReply reply = client_->Call(soap);
    xmlNode* element = ResponseElement(reply, "executeServiceReturn", settings_.BrokerNamespace());
    ReadHeaders(reply, received_);
    executeServiceReturn out;
    static_cast<Service&>(out) = ReadService(element);
    return out;
}

namespace {

std::shared_ptr<SoapClient> ClientFor(const BrokerNFZSettings& settings, std::shared_ptr<SoapClient> client,
                                      const std::string& url)
{
    if (!client) {
        HttpOptions options;
        options.CaFile = settings.CaFile;
        client = std::make_shared<SoapClient>(std::string(), std::make_shared<CurlHttpTransport>(options));
    }
    client->SetUrl(url);
    return client;
}

} // namespace

std::shared_ptr<Auth> GetAuthNFZ(const BrokerNFZSettings& settings, const std::string& Addr,
                                 std::shared_ptr<SoapClient> Client, int Kind)
{
    std::string url = Addr;
    if (url.empty()) {
        switch (Kind) {
        case 0: url = HostWithPath(settings.EwusHost, kEwusAuthPath); break;
        case 1: url = HostWithPath(settings.KolceHost, kKolceAuthPath); break;
        case 2: url = HostWithPath(settings.SzoiHost, kSzoiAuthPath); break;
        default: break;
        }
    }
    return std::make_shared<Auth>(ClientFor(settings, std::move(Client), url), settings);
}

std::shared_ptr<ServiceBroker> GetServiceBrokerNFZ(const BrokerNFZSettings& settings, const std::string& Addr,
                                                   std::shared_ptr<SoapClient> Client)
{
    const std::string url = Addr.empty() ? HostWithPath(settings.EwusHost, kEwusServiceBrokerPath) : Addr;
    return std::make_shared<ServiceBroker>(ClientFor(settings, std::move(Client), url), settings);
}

} // namespace qel::nfzbroker
