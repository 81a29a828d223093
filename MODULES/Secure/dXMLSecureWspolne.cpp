// The XML signature's shared state, the xmlsec set-up and the small routines
// every unit of the signature uses.
#include "dXMLSecureWewn.h"

#include <mutex>
#include <string>

#include <curl/curl.h>
#include <xmlsec/base64.h>
#include <xmlsec/errors.h>
#include <xmlsec/io.h>
#include <xmlsec/openssl/app.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/parser.h>


namespace qel::podpisxml {

namespace {

thread_local std::string tBladXmlSec;

void XmlSecErrors(const char* file, int line, const char* func, const char* errorObject, const char* errorSubject,
                  int reason, const char* msg)
{
    if (!tBladXmlSec.empty())
        return;   // the first error is the cause; the rest is the call chain
    std::string text;
    for (xmlSecSize i = 0; i < XMLSEC_ERRORS_MAX_NUMBER; ++i) {
        if (xmlSecErrorsGetMsg(i) == nullptr)
            break;
        if (xmlSecErrorsGetCode(i) == reason) {
            text = xmlSecErrorsGetMsg(i);
            break;
        }
    }
    if (errorSubject != nullptr && *errorSubject != '\0')
        text += std::string(text.empty() ? "" : ", ") + errorSubject;
    if (msg != nullptr && *msg != '\0')
        text += std::string(text.empty() ? "" : ": ") + msg;
    tBladXmlSec = text;
}

} // namespace

Stan& S()
{
    static Stan stan;
    return stan;
}

std::string TakeXmlSecError()
{
    std::string text = std::exchange(tBladXmlSec, {});
    if (text.empty()) {
        const unsigned long e = ERR_peek_last_error();
        if (e != 0) {
            char buf[256];
            ERR_error_string_n(e, buf, sizeof buf);
            text = buf;
        }
    }
    ERR_clear_error();
    return text.empty() ? "nieznany błąd" : text;
}

void InitXmlSec()
{
    static std::once_flag once;
    std::call_once(once, [] {
        S();
        xmlInitParser();
        curl_global_init(CURL_GLOBAL_DEFAULT);
        if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1 || xmlSecOpenSSLAppInit(nullptr) < 0 ||
            xmlSecOpenSSLInit() < 0)
            throw Error("Błąd inicjalizacji biblioteki podpisu XML");
        // After the set-up, which installs the library's own printer.
        xmlSecErrorsSetCallback(XmlSecErrors);
        // Nothing this unit signs or checks lies outside the document: xmlsec
        // gets no way to open a file or an address, and the documents it
        // parses inside transforms load nothing either.
        xmlSecIOCleanupCallbacks();
        xmlSecParserSetDefaultOptions(XML_PARSE_NONET | XML_PARSE_NODICT);
    });
    tBladXmlSec.clear();
}

std::string NodeText(xmlNodePtr node)
{
    xmlChar* c = xmlNodeGetContent(node);
    std::string out = Text(c);
    xmlFree(c);
    return out;
}

std::string Base64(const std::string& bytes)
{
    xmlChar* b = xmlSecBase64Encode(reinterpret_cast<const xmlSecByte*>(bytes.data()),
                                    static_cast<xmlSecSize>(bytes.size()), 0);
    std::string out = Text(b);
    xmlFree(b);
    return out;
}

std::string CertDer(X509* cert)
{
    unsigned char* der = nullptr;
    const int n = i2d_X509(cert, &der);
    std::string out(reinterpret_cast<char*>(der), static_cast<std::size_t>(n > 0 ? n : 0));
    OPENSSL_free(der);
    return out;
}

// The line ends made LF; parsed without reaching the network.
DocPtr ParseXml(const std::string& source)
{
    std::string text;
    text.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '\r') {
            if (i + 1 < source.size() && source[i + 1] == '\n')
                continue;
            // LF CR as one break: the envelopes of the programs end lines so.
            if (!text.empty() && text.back() == '\n')
                continue;
            text += '\n';
        } else {
            text += c;
        }
    }
    xmlResetLastError();
    DocPtr doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "dokument.xml", nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc || xmlDocGetRootElement(doc.get()) == nullptr) {
        const xmlError* e = xmlGetLastError();
        std::string why = e != nullptr && e->message != nullptr ? e->message : "";
        while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
            why.pop_back();
        throw Error("Błąd odczytu dokumentu XML" + (why.empty() ? std::string() : " : " + why));
    }
    return doc;
}

void RegisterId(xmlDocPtr doc, xmlAttrPtr attr)
{
    const std::string value = NodeText(reinterpret_cast<xmlNodePtr>(attr));
    if (xmlGetID(doc, X(value)) == nullptr)
        xmlAddID(nullptr, doc, X(value), attr);
}

// Every attribute of the given local name in the tree becomes an ID.
void RegisterIds(xmlDocPtr doc, xmlNodePtr node, const char* name)
{
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        for (xmlAttrPtr a = node->properties; a != nullptr; a = a->next)
            if (Text(a->name) == name)
                RegisterId(doc, a);
        RegisterIds(doc, node->children, name);
    }
}

// The xmlsec key of a certificate: the private key (it may stay on a token)
// with the certificate, so that KeyInfo can be written from it.
KeyPtr SigningKey(const TCertyfikat& cert)
{
    EVP_PKEY_up_ref(cert.Key());
    xmlSecKeyDataPtr data = xmlSecOpenSSLEvpKeyAdopt(cert.Key());
    if (data == nullptr) {
        EVP_PKEY_free(cert.Key());
        throw Error("Błąd podpisu: (" + TakeXmlSecError() + ")");
    }
    KeyPtr key(xmlSecKeyCreate());
    if (!key || xmlSecKeySetValue(key.get(), data) < 0) {
        xmlSecKeyDataDestroy(data);
        throw Error("Błąd podpisu: (" + TakeXmlSecError() + ")");
    }
    // The certificate goes to the key as its own and into its list, as
    // xmlsec's loading of a PEM would put it, without writing and reading
    // the PEM at every signature.
    xmlSecKeyDataPtr x509 = xmlSecKeyEnsureData(key.get(), xmlSecOpenSSLKeyDataX509Id);
    X509* own = cert.Cert();
    if (x509 == nullptr || X509_up_ref(own) != 1)
        throw Error("Błąd podpisu: (" + TakeXmlSecError() + ")");
    if (xmlSecOpenSSLKeyDataX509AdoptKeyCert(x509, own) < 0) {
        X509_free(own);
        throw Error("Błąd podpisu: (" + TakeXmlSecError() + ")");
    }
    if (X509_up_ref(own) != 1)
        throw Error("Błąd podpisu: (" + TakeXmlSecError() + ")");
    if (xmlSecOpenSSLKeyDataX509AdoptCert(x509, own) < 0) {
        X509_free(own);
        throw Error("Błąd podpisu: (" + TakeXmlSecError() + ")");
    }
    return key;
}

xmlNodePtr FindChild(xmlNodePtr parent, const char* name, const char* ns)
{
    for (xmlNodePtr c = parent != nullptr ? parent->children : nullptr; c != nullptr; c = c->next)
        if (c->type == XML_ELEMENT_NODE && Text(c->name) == name &&
            (ns == nullptr || (c->ns != nullptr && Text(c->ns->href) == ns)))
            return c;
    return nullptr;
}


// Every element carrying the value as an identifier (Id, ID or id, in any
// namespace, xml:id included), in document order.
void ElementsWithId(xmlNodePtr node, const std::string& value, std::vector<xmlAttrPtr>& out)
{
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        for (xmlAttrPtr a = node->properties; a != nullptr; a = a->next) {
            const std::string name = Text(a->name);
            if ((name == "Id" || name == "ID" || name == "id") && NodeText(reinterpret_cast<xmlNodePtr>(a)) == value)
                out.push_back(a);
        }
        ElementsWithId(node->children, value, out);
    }
}

} // namespace qel::podpisxml
