/*
 * Asks about a taxpayer in two ways and turns the answers into plain strings, with failures raised
 * as Error. Both VAT-status questions end in one private SOAP call and differ only in the
 * operation name and the body elements they hand to it. The white list is split in two: Get
 * fetches a reply without judging it, and CzytajOdpowiedzWykazu reads its text into sections, so
 * the caller passes the body from one to the other. NipDoAdresu prepares the number for the path
 * given to Get.
 */
#include "UslugiMF.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelSoap.h"
#include "QelText.h"
#include "QelXmlText.h"

#include <libxml/tree.h>
#include <nlohmann/json.hpp>

#include <cctype>

namespace qel {

UslugiMFSettings ReadUslugiMFSettings(const TQelParamList& settings)
{
    UslugiMFSettings out;
    auto read = [&](const char* key, std::string& value) {
        const std::string v = Trim(settings.ReadAsString("USLUGI_MF", key, ""));
        // A blank value counts as missing, so a key present but empty cannot wipe out a default
        // address.
        if (!v.empty())
            value = v;
    };
    read("VatEndpoint", out.VatEndpoint);
    read("VatNamespaceHost", out.VatNamespaceHost);
    read("WhiteListBase", out.WhiteListBase);
    read("VatPayerPage", out.VatPayerPage);
    return out;
}

std::string WeryfikacjaVatNamespace(const UslugiMFSettings& settings)
{
    std::string host = settings.VatNamespaceHost;
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host + kWeryfikacjaVatPath;
}

std::string NipDoAdresu(const std::string& nip)
{
    std::string digits;
    for (char c : nip)
        if (c != '-' && c != ' ')
            digits += c;
    // "123-456-78-90" passes as "1234567890"; a number with a country prefix is too long and
    // raises.
    if (digits.size() != 10)
        throw Error("Błędna budowa NIP");
    // The cast matters: isdigit is undefined for the negative values that bytes of non-ASCII
    // letters may have as char.
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            throw Error("Błędna budowa NIP");
    return digits;
}

namespace {

bool IsElement(xmlNode* n, const char* name)
{
    // The parsed name carries no namespace prefix, so "ns2:Kod" and "Kod" match alike whatever
    // prefix the service picks.
    return n && n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Depth-first search in document order through the node, its descendants and its following
// siblings. Passing a node's children therefore keeps the search inside that node; a null start
// finds nothing.
xmlNode* FindElement(xmlNode* node, const char* name)
{
    for (xmlNode* n = node; n; n = n->next) {
        if (IsElement(n, name))
            return n;
        if (xmlNode* found = FindElement(n->children, name))
            return found;
    }
    return nullptr;
}

std::string Content(xmlNode* n)
{
    if (!n)
        return {};
    // libxml2 returns an allocated copy that this function owns, so it is copied into the string
    // before being freed. A missing node gives "", which lets optional elements be read without a
    // check.
    xmlChar* text = xmlNodeGetContent(n);
    std::string out = text ? reinterpret_cast<const char*>(text) : "";
    xmlFree(text);
    return out;
}

} // namespace

SoapWeryfikacjaVAT::SoapWeryfikacjaVAT(UslugiMFSettings settings, std::shared_ptr<HttpTransport> transport)
    : settings_(std::move(settings)), transport_(std::move(transport))
{
    if (!transport_)
        transport_ = std::make_shared<CurlHttpTransport>();
}

TWynikWeryfikacjiVAT SoapWeryfikacjaVAT::SprawdzNIP(const std::string& nip)
{
    // The number goes out as given, without the test of NipDoAdresu; escaping keeps a "<" or "&"
    // in it from breaking the body.
    return Call("SprawdzNIP", "<ns:NIP>" + XmlEscape(nip) + "</ns:NIP>");
}

TWynikWeryfikacjiVAT SoapWeryfikacjaVAT::SprawdzNIPNaDzien(const std::string& nip, TDateTime data)
{
    return Call("SprawdzNIPNaDzien", "<ns:NIP>" + XmlEscape(nip) + "</ns:NIP><ns:Data>" +
                                         FormatDateTime("yyyy-mm-dd", data) + "</ns:Data>");
}

TWynikWeryfikacjiVAT SoapWeryfikacjaVAT::Call(const std::string& operation, const std::string& elements)
{
    const std::string ns = WeryfikacjaVatNamespace(settings_);
    SoapClient client(settings_.VatEndpoint, transport_);
    SoapRequest request;
    request.Action = ns + "/WeryfikacjaVAT/" + operation;
    // The prefix must stay "ns", because the elements passed in are already written with it.
    request.Namespaces = {{"ns", ns}};
    request.BodyXml = elements;
    SoapReply reply;
    try {
        reply = client.Call(request);
    } catch (const SoapProtocolError& e) {
        // A status of 503 becomes "HTTP 503"; status 0 or a 2xx status means the reply itself
        // could not be read, which gets the general text. Other exceptions pass through unchanged.
        if (e.Status() != 0 && (e.Status() < 200 || e.Status() >= 300))
            throw Error("HTTP " + std::to_string(e.Status()));
        throw Error("Błędna odpowiedź usługi weryfikacji VAT");
    }
    if (reply.IsFault()) {
        const std::string text = ReadSoapFault(reply).faultstring;
        throw Error(text.empty() ? std::string("Błąd usługi weryfikacji VAT") : text);
    }
    xmlNode* wynik = FindElement(reply.Body()->children, "WynikOperacji");
    xmlNode* kod = wynik ? FindElement(wynik->children, "Kod") : nullptr;
    // Kod is required, while a missing Komunikat is accepted and left empty.
    if (!kod)
        throw Error("Błędna odpowiedź usługi weryfikacji VAT");
    TWynikWeryfikacjiVAT out;
    out.Kod = Trim(Content(kod));
    out.Komunikat = Trim(Content(FindElement(wynik->children, "Komunikat")));
    return out;
}

WykazPodatnikow::WykazPodatnikow(UslugiMFSettings settings, std::shared_ptr<HttpTransport> transport)
    : settings_(std::move(settings)), transport_(std::move(transport))
{
    if (!transport_)
        transport_ = std::make_shared<CurlHttpTransport>();
}

HttpReply WykazPodatnikow::Get(const std::string& path)
{
    HttpRequest request;
    request.Method = "GET";
    request.Url = Address(path);
    request.Headers = {{"Accept", "application/json"}, {"Content-Type", "application/json"}};
    return transport_->Send(request);
}

namespace {

using nlohmann::json;

// Gives a scalar member as text, so a code sent as 115 or as "115" reads the same. A missing
// member, null, a fraction or a nested value gives "".
std::string Str(const json& object, const char* key)
{
    if (!object.is_object())
        return {};
    auto it = object.find(key);
    if (it == object.end())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_boolean())
        return it->get<bool>() ? "TAK" : "NIE";
    if (it->is_number_integer())
        return std::to_string(it->get<long long>());
    return {};
}

// The pointer leads into the parsed document and is valid only while that lives. A member holding
// JSON null is still found, hence the type checks at the callers.
const json* Member(const json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

} // namespace

std::string CzytajOdpowiedzWykazu(const std::string& text, TQelParamList& dane)
{
    // Cleared before parsing, so a reply that raises leaves no data of an earlier taxpayer behind.
    dane.ClearAll();
    // With exceptions switched off, bad JSON comes back as a discarded value, tested next.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
        throw Error("Błędna odpowiedź wykazu podatników VAT");
    // An error reply names its code and message at the root or in its
    // "exception" object.
    std::string code = Str(root, "code");
    std::string message = Str(root, "message");
    if (const json* ex = Member(root, "exception"); ex && ex->is_object()) {
        // The root has priority; the "exception" object fills only what is still empty. Either
        // part alone is enough to raise.
        if (code.empty())
            code = Str(*ex, "code");
        if (message.empty())
            message = Str(*ex, "message");
    }
    if (!code.empty() || !message.empty())
        throw Error(code + " : " + message);
    const json* result = Member(root, "result");
    // A named empty object gives the reference below something that lives to the end of the
    // function, so a missing result needs no separate branch.
    const json empty = json::object();
    const json& res = result && result->is_object() ? *result : empty;
    std::string requestId = Str(root, "requestId");
    if (requestId.empty())
        requestId = Str(res, "requestId");
    std::string assigned = Str(root, "accountAssigned");
    if (assigned.empty())
        assigned = Str(res, "accountAssigned");
    dane.WriteAsString("Ogolne", "requestId", requestId);
    dane.WriteAsString("Ogolne", "accountAssigned", assigned);
    const json* subject = Member(res, "subject");
    // An unknown taxpayer is not an error: the name becomes "BRAK DANYCH", the other subject
    // fields are not written and the request id is still returned.
    if (!subject || !subject->is_object()) {
        dane.WriteAsString("Ogolne", "nazwa", "BRAK DANYCH");
        return requestId;
    }
    dane.WriteAsString("Ogolne", "nazwa", Str(*subject, "name"));
    for (const char* key : {"nip", "regon", "krs", "statusVat"})
        dane.WriteAsString("Ogolne", key, Str(*subject, key));
    if (const json* reps = Member(*subject, "representatives"); reps && reps->is_array()) {
        ParamSection& section = dane.GetSection("Reprezentanci");
        for (const json& r : *reps) {
            // Trim drops the joining blank when one of the two names is missing.
            std::string line = Trim(Str(r, "firstName") + " " + Str(r, "lastName"));
            if (const std::string pesel = Str(r, "pesel"); !pesel.empty())
                line += ", pesel : " + pesel;
            section.Add(line);
        }
    }
    if (const json* accounts = Member(*subject, "accountNumbers"); accounts && accounts->is_array()) {
        ParamSection& section = dane.GetSection("Konta");
        for (const json& a : *accounts)
            if (a.is_string() && !a.get<std::string>().empty())
                section.Add(a.get<std::string>());
    }
    return requestId;
}

} // namespace qel
