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

std::string Element(const std::string& name, const std::string& text)
{
    return "<" + name + ">" + XmlEscape(text) + "</" + name + ">";
}

std::string Wrap(const std::string& name, const std::string& inner)
{
    return "<" + name + ">" + inner + "</" + name + ">";
}

void RequireHeaders(const BrokerHeaders& headers, const char* operation)
{
    if (!headers.session || !headers.token)
        throw Error(std::string("Brak sesji brokera NFZ do wywołania ") + operation + " : najpierw trzeba się zalogować");
}

xmlNode* ResponseElement(const SoapReply& reply, const char* name, const std::string& ns,
                         const BrokerNFZSettings& settings)
{
    if (reply.IsFault())
        RaiseBrokerFault(reply, settings);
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

// The detail elements of the broker's faults, by local name (in the common
// namespace).
const std::map<std::string, Thrower>& Faults()
{
    static const std::map<std::string, Thrower> faults = {
        {"authenticationError", &Throw<authenticationError>},
        {"serviceError", &Throw<serviceError>},
        {"authorizationError", &Throw<authorizationError>},
        {"serverError", &Throw<serverError>},
        {"authTokenError", &Throw<authTokenError>},
        {"sessionError", &Throw<sessionError>},
        {"inputError", &Throw<inputError>},
        {"passExpiredError", &Throw<passExpiredError>},
    };
    return faults;
}

long LocalOffsetSeconds(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

std::string ChildText(xmlNode* parent, const std::string& ns, const char* name)
{
    return SoapText(SoapChild(parent, ns, name));
}

void WriteCredentialValue(std::string& out, const loginParam& p)
{
    if (p.value.stringValue.has_value() == p.value.anyValue.has_value())
        throw Error("Parametr logowania " + p.name_ + " musi mieć dokładnie jedną wartość");
    if (p.value.stringValue) {
        out += Element("auth:stringValue", *p.value.stringValue);
        return;
    }
    if (!SoapXmlIsOneElement(p.value.anyValue->xml))
        throw Error("Wartość parametru logowania " + p.name_ + " nie jest jednym elementem XML");
    out += Wrap("auth:anyValue", p.value.anyValue->xml);
}

} // namespace

BrokerNFZSettings ReadBrokerNFZSettings(const TQelParamList& settings)
{
    BrokerNFZSettings out;
    auto read = [&](const char* key) { return Trim(settings.ReadAsString("BROKER_NFZ", key, "")); };
    auto readNamespace = [&](const char* key, std::string& field) {
        if (const std::string value = read(key); !value.empty())
            field = value;
    };
    readNamespace("LoginTypesNamespace", out.LoginTypesNamespace);
    readNamespace("CommonNamespace", out.CommonNamespace);
    readNamespace("BrokerNamespace", out.BrokerNamespace);
    readNamespace("KolceHost", out.KolceHost);
    readNamespace("NfzDomain", out.NfzDomain);
    readNamespace("KolceLocationNamespace", out.KolceLocationNamespace);
    readNamespace("NfzWebAddress", out.NfzWebAddress);
    readNamespace("EzwmSchemaBase", out.EzwmSchemaBase);
    readNamespace("EzwmHost", out.EzwmHost);
    readNamespace("NazwaSystemuWyrMed", out.NazwaSystemuWyrMed);
    readNamespace("EwusStatusRoot", out.EwusStatusRoot);
    out.EwusHost = read("EwusHost");
    out.SzoiHost = read("SzoiHost");
    out.CaFile = read("CaFile");
    return out;
}

std::string BrokerNFZSettings::KolceLocation() const
{
    return KolceLocationNamespace.empty() ? NfzDomain + kKolceLocationPath : KolceLocationNamespace;
}

std::string BrokerNFZSettings::EzwmLocation() const
{
    return NfzDomain + kEzwmLocationPath;
}

std::string BrokerEndpoint(const std::string& hostText, const char* path)
{
    std::string host = Trim(hostText);
    if (host.empty())
        return {};
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host + path;
}

std::vector<std::pair<std::string, std::string>> EnvelopeNamespaces(const BrokerNFZSettings& settings)
{
    return {{"auth", settings.LoginTypesNamespace},
            {"com", settings.CommonNamespace},
            {"brok", settings.BrokerNamespace},
            {"xmime", kXmlMimeNamespace}};
}

// ---- Faults ----------------------------------------------------------------

BaseException::BaseException(std::string code, std::string string, std::string actor)
    : SoapFault(code, string, actor), faultcode(std::move(code)), faultstring(std::move(string)),
      faultactor(std::move(actor))
{
}

void RaiseBrokerFault(const SoapReply& reply, const BrokerNFZSettings& settings)
{
    SoapFaultParts parts = ReadSoapFault(reply);
    // Some brokers escape the texts once more; what arrives as "&#322;" or
    // "&lt;" is meant as the character.
    parts.faultstring = XmlDecodeReferences(parts.faultstring);
    const auto& faults = Faults();
    auto it = parts.detail && SoapNamespace(parts.detail) == settings.CommonNamespace
                  ? faults.find(SoapLocalName(parts.detail))
                  : faults.end();
    if (settings.PlainFaults && it != faults.end() && it->first != "passExpiredError")
        it = faults.end();
    if (it == faults.end())
        throw SoapFault(parts.faultcode, parts.faultstring, parts.faultactor);
    // The detail element repeats the fault's fields; where it fills them, its
    // values are the broker's own.
    const std::string& common = settings.CommonNamespace;
    FaultFields fields{parts, std::nullopt, std::nullopt};
    auto take = [&](const char* name, std::string& field) {
        if (const std::string value = XmlDecodeReferences(Trim(ChildText(parts.detail, common, name))); !value.empty())
            field = value;
    };
    take("faultcode", fields.parts.faultcode);
    take("faultstring", fields.parts.faultstring);
    take("faultactor", fields.parts.faultactor);
    if (xmlNode* loc = SoapChild(parts.detail, common, "location"))
        fields.location = ReadServiceLocation(loc, settings);
    if (xmlNode* messages = SoapChild(parts.detail, common, "messages"))
        fields.messages = ReadMessages(messages, settings);
    it->second(fields);
    throw SoapFault(parts.faultcode, parts.faultstring, parts.faultactor);   // not reached
}

// ---- Writers ---------------------------------------------------------------

std::string WriteLoginParams(const loginParams& params)
{
    std::string out;
    for (const loginParam& p : params) {
        std::string value;
        WriteCredentialValue(value, p);
        out += Wrap("auth:item", Element("auth:name", p.name_) + Wrap("auth:value", value));
    }
    return out;
}

std::string WriteServiceLocation(const ServiceLocation& location)
{
    std::string inner = Element("com:namespace", location.namespace_) + Element("com:localname", location.localname) +
                        Element("com:version", location.version);
    if (location.id)
        inner += Element("com:id", *location.id);
    return Wrap("com:location", inner);
}

std::string WriteParams(const ArrayOfParam& params)
{
    std::string out;
    for (const Param& p : params)
        out += Wrap("brok:item", Element("brok:name", p.name_) + Element("brok:value", p.value));
    return out;
}

std::string WritePayload(const Payload& payload)
{
    std::string out;
    if (payload.textload) {
        // The message goes in as it is: one element. Anything else would
        // break the envelope or the broker's schema, so it is refused before
        // anything is sent.
        if (!SoapXmlIsOneElement(payload.textload->xml))
            throw Error("Treść komunikatu dla brokera NFZ nie jest jednym poprawnym elementem XML");
        out += Wrap("brok:textload", payload.textload->xml);
    }
    if (payload.streamload) {
        const base64Binary& s = payload.streamload->stream;
        std::string stream = "<brok:stream";
        if (s.contentType) {
            if (CharCount(*s.contentType) < 3)
                throw Error("Za krótki typ danych dla brokera NFZ : " + *s.contentType);
            stream += " xmime:contentType=\"" + XmlEscape(*s.contentType) + "\"";
        }
        stream += ">" + EncodeBase64(s.Text) + "</brok:stream>";
        out += "<brok:streamload name=\"" + XmlEscape(payload.streamload->name_) + "\">" + stream + "</brok:streamload>";
    }
    return out;
}

std::string WriteService(const Service& service)
{
    std::string out = WriteServiceLocation(service.location);
    out += Element("brok:date", XsdDateTime(service.date));
    if (service.params && !service.params->empty())
        out += Wrap("brok:params", WriteParams(*service.params));
    out += Wrap("brok:payload", WritePayload(service.payload));
    return out;
}

std::string WriteHeaders(const session& s, const authToken& t)
{
    return "<com:session id=\"" + XmlEscape(s.id) + "\"/><com:authToken id=\"" + XmlEscape(t.id) + "\"/>";
}

// ---- Readers ---------------------------------------------------------------

loginParams ReadLoginParams(_xmlNode* element, const BrokerNFZSettings& settings)
{
    const std::string& ns = settings.LoginTypesNamespace;
    loginParams out;
    for (xmlNode* item : SoapChildren(element, ns, "item")) {
        loginParam p;
        p.name_ = Trim(ChildText(item, ns, "name"));
        xmlNode* value = SoapChild(item, ns, "value");
        if (xmlNode* text = SoapChild(value, ns, "stringValue"))
            p.value.stringValue = SoapText(text);
        if (xmlNode* any = SoapChild(value, ns, "anyValue"))
            p.value.anyValue = anyValue{Trim(SoapInnerXml(any))};
        out.push_back(std::move(p));
    }
    return out;
}

ServiceLocation ReadServiceLocation(_xmlNode* element, const BrokerNFZSettings& settings)
{
    const std::string& ns = settings.CommonNamespace;
    ServiceLocation out;
    out.namespace_ = Trim(ChildText(element, ns, "namespace"));
    out.localname = Trim(ChildText(element, ns, "localname"));
    out.version = Trim(ChildText(element, ns, "version"));
    if (xmlNode* id = SoapChild(element, ns, "id"))
        out.id = Trim(SoapText(id));
    return out;
}

ArrayOfMessage ReadMessages(_xmlNode* element, const BrokerNFZSettings& settings)
{
    ArrayOfMessage out;
    for (xmlNode* m : SoapChildren(element, settings.CommonNamespace, "Message"))
        out.push_back(XmlDecodeReferences(SoapText(m)));
    return out;
}

Payload ReadPayload(_xmlNode* element, const BrokerNFZSettings& settings)
{
    const std::string& ns = settings.BrokerNamespace;
    Payload out;
    if (xmlNode* text = SoapChild(element, ns, "textload"))
        out.textload = textload{SoapInnerXml(text)};
    if (xmlNode* stream = SoapChild(element, ns, "streamload")) {
        streamload s;
        s.name_ = Trim(SoapAttribute(stream, "name").value_or(std::string()));
        if (xmlNode* data = SoapChild(stream, ns, "stream")) {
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

Service ReadService(_xmlNode* element, const BrokerNFZSettings& settings)
{
    const std::string& ns = settings.BrokerNamespace;
    Service out;
    xmlNode* loc = SoapChild(element, settings.CommonNamespace, "location");
    if (!loc)
        throw SoapProtocolError("Odpowiedź brokera NFZ nie zawiera elementu location");
    static_cast<ServiceLocation&>(out.location) = ReadServiceLocation(loc, settings);
    out.date = ParseXsdDateTime(Trim(ChildText(element, ns, "date")));
    if (xmlNode* params = SoapChild(element, ns, "params")) {
        ArrayOfParam list;
        for (xmlNode* item : SoapChildren(params, ns, "item"))
            list.push_back(Param{Trim(ChildText(item, ns, "name")), ChildText(item, ns, "value")});
        out.params = std::move(list);
    }
    xmlNode* payload = SoapChild(element, ns, "payload");
    if (!payload)
        throw SoapProtocolError("Odpowiedź brokera NFZ nie zawiera elementu payload");
    out.payload = ReadPayload(payload, settings);
    return out;
}

BrokerHeaders ReadHeaders(_xmlNode* header, const BrokerNFZSettings& settings)
{
    BrokerHeaders out;
    if (xmlNode* s = SoapChild(header, settings.CommonNamespace, "session"))
        out.session = session{Trim(SoapAttribute(s, "id").value_or(std::string()))};
    if (xmlNode* t = SoapChild(header, settings.CommonNamespace, "authToken"))
        out.token = authToken{Trim(SoapAttribute(t, "id").value_or(std::string()))};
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
    char zone[40] = "Z";
    const long a = offset < 0 ? -offset : offset;
    if (offset != 0)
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

namespace {

std::string ChangePasswordXml(const char* element, const changePasswordParams& request)
{
    return Wrap(element, Wrap("auth:credentials", WriteLoginParams(request.credentials)) +
                             Element("auth:oldPassword", request.oldPassword) +
                             Element("auth:newPassword", request.newPassword) +
                             Element("auth:newPasswordRepeat", request.newPasswordRepeat));
}

std::string LoginXml(const loginRequest& request)
{
    return Wrap("auth:login", Wrap("auth:credentials", WriteLoginParams(request.credentials)) +
                                  Element("auth:password", request.password));
}

} // namespace

SoapRequest Auth::Request(const char* action, const std::string& body, bool sendHeaders) const
{
    SoapRequest request;
    request.Action = action;
    request.Namespaces = EnvelopeNamespaces(settings_);
    if (sendHeaders) {
        RequireHeaders(send_, action);
        request.HeaderXml = WriteHeaders(*send_.session, *send_.token);
    }
    request.BodyXml = body;
    return request;
}

std::string Auth::LoginEnvelope(const nfzbroker::login& request) const
{
    return SoapClient::Envelope(Request("login", LoginXml(request), false));
}

std::string Auth::LogoutEnvelope(const std::string& request) const
{
    return SoapClient::Envelope(Request("logout", Element("auth:logout", request), true));
}

std::string Auth::ChangePasswordEnvelope(const nfzbroker::changePassword& request) const
{
    return SoapClient::Envelope(Request("changePassword", ChangePasswordXml("auth:changePassword", request), true));
}

std::string Auth::ChangePasswordLogEnvelope(const nfzbroker::changePassword& request) const
{
    return SoapClient::Envelope(
        Request("changePasswordLog", ChangePasswordXml("auth:changePasswordLog", request), false));
}

std::string Auth::Call(const char* action, const std::string& body, bool sendHeaders, const char* returnElement)
{
    const SoapReply reply = client_->Call(Request(action, body, sendHeaders));
    xmlNode* element = ResponseElement(reply, returnElement, settings_.LoginTypesNamespace, settings_);
    received_ = ReadHeaders(reply.Header(), settings_);
    return SoapText(element);
}

loginReturn Auth::login(const nfzbroker::login& request)
{
    received_ = {};
    const std::string answer = Call("login", LoginXml(request), false, "loginReturn");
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
    return Call("changePassword", ChangePasswordXml("auth:changePassword", request), true, "changePasswordReturn");
}

changePasswordReturn Auth::changePasswordLog(const nfzbroker::changePassword& request)
{
    return Call("changePasswordLog", ChangePasswordXml("auth:changePasswordLog", request), false,
                "changePasswordReturn");
}

ServiceBroker::ServiceBroker(std::shared_ptr<SoapClient> client, BrokerNFZSettings settings)
    : client_(std::move(client)), settings_(std::move(settings))
{
}

SoapRequest ServiceBroker::Request(const nfzbroker::executeService& request) const
{
    RequireHeaders(send_, "executeService");
    SoapRequest soap;
    soap.Action = "executeService";
    soap.Namespaces = EnvelopeNamespaces(settings_);
    soap.HeaderXml = WriteHeaders(*send_.session, *send_.token);
    soap.BodyXml = Wrap("brok:executeService", WriteService(request));
    return soap;
}

std::string ServiceBroker::ExecuteServiceEnvelope(const nfzbroker::executeService& request) const
{
    return SoapClient::Envelope(Request(request));
}

executeServiceReturn ServiceBroker::executeService(const nfzbroker::executeService& request)
{
    const SoapReply reply = client_->Call(Request(request));
    xmlNode* element = ResponseElement(reply, "executeServiceReturn", settings_.BrokerNamespace, settings_);
    received_ = ReadHeaders(reply.Header(), settings_);
    executeServiceReturn out;
    static_cast<Service&>(out) = ReadService(element, settings_);
    return out;
}

std::shared_ptr<SoapClient> BrokerClient(const BrokerNFZSettings& settings, std::shared_ptr<SoapClient> client,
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

std::shared_ptr<Auth> GetAuthNFZ(const BrokerNFZSettings& settings, const std::string& Addr,
                                 std::shared_ptr<SoapClient> Client, int Kind)
{
    std::string url = Addr;
    if (url.empty()) {
        switch (Kind) {
        case 0: url = BrokerEndpoint(settings.EwusHost, kEwusAuthPath); break;
        case 1: url = BrokerEndpoint(settings.KolceHost, kKolceAuthPath); break;
        case 2: url = BrokerEndpoint(settings.SzoiHost, kSzoiAuthPath); break;
        default: break;
        }
    }
    return std::make_shared<Auth>(BrokerClient(settings, std::move(Client), url), settings);
}

std::shared_ptr<ServiceBroker> GetServiceBrokerNFZ(const BrokerNFZSettings& settings, const std::string& Addr,
                                                   std::shared_ptr<SoapClient> Client)
{
    const std::string url = Addr.empty() ? BrokerEndpoint(settings.EwusHost, kEwusServiceBrokerPath) : Addr;
    return std::make_shared<ServiceBroker>(BrokerClient(settings, std::move(Client), url), settings);
}

} // namespace qel::nfzbroker
