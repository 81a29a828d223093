#include "BrokerKoperty.h"

#include "QelXmlBinding.h"

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string_view>

namespace qel::nfzbroker {

// The first element of that local name in the tree, in document order.
xmlNode* PierwszyElement(xmlNode* node, const char* nazwa)
{
    for (xmlNode* n = node; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (SoapLocalName(n) == nazwa)
            return n;
        if (xmlNode* found = PierwszyElement(n->children, nazwa))
            return found;
    }
    return nullptr;
}

xmlNode* ElementZPrefiksem(xmlNode* root, const char* prefiks, const char* nazwa)
{
    std::function<xmlNode*(xmlNode*)> szukaj = [&](xmlNode* n) -> xmlNode* {
        for (; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            if (SoapLocalName(n) == nazwa && n->ns && n->ns->prefix &&
                std::string(reinterpret_cast<const char*>(n->ns->prefix)) == prefiks)
                return n;
            if (xmlNode* f = szukaj(n->children))
                return f;
        }
        return nullptr;
    };
    if (xmlNode* n = szukaj(root))
        return n;
    return PierwszyElement(root, nazwa);
}

void NowyPlikRoboczy(const std::string& sciezka, const std::string& bajty)
{
    ::unlink(sciezka.c_str());
    const int fd = ::open(sciezka.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Error("Nie można utworzyć pliku roboczego " + sciezka);
    std::size_t zapisane = 0;
    while (zapisane < bajty.size()) {
        const ssize_t n = ::write(fd, bajty.data() + zapisane, bajty.size() - zapisane);
        if (n <= 0) {
            ::close(fd);
            ::unlink(sciezka.c_str());
            throw Error("Nie można zapisać pliku roboczego " + sciezka);
        }
        zapisane += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

xmlNode* PierwszyWOdpowiedzi(const SoapReply& reply, const char* nazwa)
{
    if (xmlNode* h = reply.Header())
        if (xmlNode* found = PierwszyElement(h->children, nazwa))
            return found;
    return PierwszyElement(reply.Body() ? reply.Body()->children : nullptr, nazwa);
}

std::string AtrybutElementu(xmlNode* element, const char* nazwa)
{
    return element ? SoapAttribute(element, nazwa).value_or(std::string()) : std::string();
}

// The local date and time with milliseconds and the workstation's offset,
// "Z" for no offset.
std::string DataWywolania()
{
    return nfzbroker::XsdDateTime(Now());
}

// The session and token identifiers a reply names, beside the ones known:
// what a dump of it must not show.
std::vector<std::string> IdentyfikatoryOdpowiedzi(const std::string& reply, std::vector<std::string> known)
{
    try {
        std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(ParseOutsideXml(reply, XmlLoadLimits{}), xmlFreeDoc);
        xmlNode* root = xmlDocGetRootElement(doc.get());
        for (const char* name : {"session", "authToken"})
            if (xmlNode* e = PierwszyElement(root, name))
                known.push_back(AtrybutElementu(e, "id"));
    } catch (const Error&) {
        // Not XML: it names no session.
    }
    return known;
}

std::string Zamaskowany(std::string text, const std::vector<std::string>& identyfikatory)
{
    for (const std::string& id : identyfikatory) {
        if (id.empty())
            continue;
        const std::size_t step = std::string_view(kMaska).size();
        for (std::size_t at = text.find(id); at != std::string::npos; at = text.find(id, at + step))
            text.replace(at, id.size(), kMaska);
    }
    return text;
}

// The call; a reply that came whole but is no SOAP message (not XML, a DTD,
// entities) fails it with one message, nothing taken from it. A refused
// shape, an HTTP error and the transport keep their own messages.
SoapReply Wywolanie(SoapClient& client, const SoapRequest& request)
{
    try {
        return client.Call(request);
    } catch (const SoapReplyRefused&) {
        throw;
    } catch (const SoapProtocolError& e) {
        if (e.Status() >= 200 && e.Status() < 300)
            throw Error(kNiepoprawnaOdpowiedzBrokera);
        throw;
    }
}

std::string KopertaLogowaniaBrokera(const BrokerNFZSettings& settings, const DaneLogowaniaBrokera& dane,
                                    const std::string& hasloWKopercie)
{
    Pisarz p;
    p.Deklaracja(nullptr);
    p.Otworz("soapenv:Envelope");
    p.Atrybut("xmlns:soapenv", kSoapEnvelope);
    p.Atrybut("xmlns:xsd", kXsdNamespace);
    p.Atrybut("xmlns:xsi", kXsiNamespace);
    p.Atrybut("xmlns:auth", settings.LoginTypesNamespace);
    p.Otworz("soapenv:Header");
    p.Zamknij();
    p.Otworz("soapenv:Body");
    p.Otworz("auth:login");
    p.Otworz("auth:credentials");
    auto credential = [&p](const char* name, const std::string& value) {
        p.Otworz("auth:item");
        p.Element("auth:name", name);
        p.Otworz("auth:value");
        p.Element("auth:stringValue", value);
        p.Zamknij();
        p.Zamknij();
    };
    credential("domain", dane.FId_ow);
    if (!dane.FType.empty())
        credential("type", dane.FType);
    if (!dane.FidntSwd.empty())
        credential("idntSwd", dane.FidntSwd);
    if (!dane.FIdntLek.empty())
        credential("idntLek", dane.FIdntLek);
    credential("login", dane.FLogin);
    p.Zamknij();
    p.Element("auth:password", hasloWKopercie);
    p.Zamknij();
    p.Zamknij();
    p.Zamknij();
    return p.Tekst();
}

std::string KopertaWylogowaniaBrokera(const BrokerNFZSettings& settings, const std::string& session,
                                      const std::string& token)
{
    Pisarz p;
    p.Deklaracja(nullptr);
    p.Otworz("soapenv:Envelope");
    p.Atrybut("xmlns:soapenv", kSoapEnvelope);
    p.Atrybut("xmlns:com", settings.CommonNamespace);
    p.Atrybut("xmlns:auth", settings.LoginTypesNamespace);
    p.Otworz("soapenv:Header");
    p.Otworz("com:authToken");
    p.Atrybut("id", token);
    p.Zamknij();
    p.Otworz("com:session");
    p.Atrybut("id", session);
    p.Zamknij();
    p.Zamknij();
    p.Otworz("soapenv:Body");
    p.Otworz("auth:logout");
    p.Zamknij();
    p.Zamknij();
    p.Zamknij();
    return p.Tekst();
}

std::string OstrzezenieWygasnieciaHasla(const std::string& loginReturn, const char* poLiczbie)
{
    const std::string kod = loginReturn.substr(0, 5);
    const std::string drugaLinia = "\n\rProszę zmienić hasło po stronie właściwego systemu portalowego w OW NFZ";
    if (kod == "[001]") {
        const std::size_t otwarcie = loginReturn.find('{');
        const std::size_t zamkniecie = otwarcie == std::string::npos ? otwarcie : loginReturn.find('}', otwarcie);
        // The braces' position counts from 1 in the payer's description.
        if (otwarcie != std::string::npos && otwarcie + 1 > 1 && zamkniecie != std::string::npos &&
            zamkniecie >= otwarcie + 2)
            return "Uwaga! Za " + loginReturn.substr(otwarcie + 1, zamkniecie - otwarcie - 1) + poLiczbie + "dni hasło wygaśnie!" +
                   drugaLinia;
    } else if (kod == "[002]") {
        return "Uwaga! Za 1 dzień hasło wygaśnie!" + drugaLinia;
    } else if (kod == "[003]") {
        return "Uwaga! Z końcem dnia dzisiejszego hasło wygaśnie!" + drugaLinia;
    }
    return {};
}

} // namespace qel::nfzbroker
