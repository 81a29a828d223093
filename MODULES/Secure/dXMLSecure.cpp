#include "dXMLSecure.h"
#include "QelXmlText.h"

#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelHttp.h"
#include "QelPasswordHash.h"
#include "QelTimeStamp.h"
#include "QelUserInteraction.h"
#include "QelProgram.h"
#include "QelFirebird.h"
#include "dOsoby.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <xmlsec/base64.h>
#include <xmlsec/errors.h>
#include <xmlsec/io.h>
#include <xmlsec/parser.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/nodeset.h>
#include <xmlsec/openssl/app.h>
#include <xmlsec/openssl/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/templates.h>
#include <xmlsec/transforms.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <curl/curl.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/ocsp.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

namespace qel {

namespace {

constexpr const char* kBrakCertyfikatu = "Brak ważnego certyfikatu w systemie";
constexpr const char* kBrakAdresuTSA = "Brak adresu serwera znakowania czasem";
constexpr const char* kBladOdczytu = "Błąd odczytu certyfikatu";
constexpr const char* kOtaczajacyZTransformacja =
    "Podpis otaczający nie może mieć transformacji enveloped-signature: nie obejmowałby podpisywanych danych";
constexpr const char* kXadesNs = "http://uri.etsi.org/01903/v1.3.2#";
constexpr const char* kWsseNs = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
constexpr const char* kWsuNs = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
constexpr const char* kX509v3 =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0#X509v3";
constexpr const char* kBase64Binary =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary";

// --- the program-wide state -------------------------------------------------------

struct Stan {
    Stan()
    {
        // OpenSSL's own exit clean-up must run after this object frees the key.
        OPENSSL_init_crypto(0, nullptr);
    }
    ~Stan()
    {
        CertyfikatPodpisu.reset();
        WipeString(WynikPodpisu);
        BladPodpisu.clear();
    }
    CertyfikatPtr CertyfikatPodpisu;
    bool ZapamietywanieCert = false;
    std::string WynikPodpisu;
    std::string BladPodpisu;
    UstawieniaPodpisu ustawienia;
    WyborCertyfikatu wybor;
    PokazRaportu pokaz;
    ZrodloAdresuZnacznika zrodloAdresu;
};

Stan& S()
{
    static Stan stan;
    return stan;
}

// --- xmlsec set-up and its messages ---------------------------------------------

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

// --- small owners -------------------------------------------------------------------

struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

struct DsigFree {
    void operator()(xmlSecDSigCtx* c) const { xmlSecDSigCtxDestroy(c); }
};
using DsigPtr = std::unique_ptr<xmlSecDSigCtx, DsigFree>;

struct KeyFree {
    void operator()(xmlSecKey* k) const { xmlSecKeyDestroy(k); }
};
using KeyPtr = std::unique_ptr<xmlSecKey, KeyFree>;

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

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

std::string CertPem(X509* cert)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* p = nullptr;
    const long n = BIO_get_mem_data(bio, &p);
    std::string out(p, static_cast<std::size_t>(n));
    BIO_free(bio);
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

// Identifiers "id-" + a CSPRNG number 0..2147483646, unique in the document.
class Identyfikatory {
public:
    explicit Identyfikatory(xmlDocPtr doc) : doc_(doc) { Collect(xmlDocGetRootElement(doc)); }
    std::string Nowy()
    {
        for (;;) {
            std::uint32_t r = 0;
            if (RAND_bytes(reinterpret_cast<unsigned char*>(&r), sizeof r) != 1)
                throw Error("Błąd generatora liczb losowych");
            r &= 0x7FFFFFFF;
            if (r == 0x7FFFFFFF)
                continue;
            std::string id = "id-" + std::to_string(r);
            if (used_.insert(id).second && xmlGetID(doc_, X(id)) == nullptr)
                return id;
        }
    }

private:
    void Collect(xmlNodePtr node)
    {
        for (; node != nullptr; node = node->next) {
            if (node->type != XML_ELEMENT_NODE)
                continue;
            for (xmlAttrPtr a = node->properties; a != nullptr; a = a->next) {
                std::string name = Text(a->name);
                if (name == "Id" || name == "ID" || name == "id")
                    used_.insert(NodeText(reinterpret_cast<xmlNodePtr>(a)));
            }
            Collect(node->children);
        }
    }
    xmlDocPtr doc_;
    std::set<std::string> used_;
};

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

// --- the layout of a signature --------------------------------------------------

bool OnlyBlanks(const xmlChar* s)
{
    for (; s != nullptr && *s != 0; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r')
            return false;
    return true;
}

bool HasElementChildren(xmlNodePtr node)
{
    for (xmlNodePtr c = node->children; c != nullptr; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return true;
    return false;
}

bool IsBase64Element(xmlNodePtr node)
{
    static const std::set<std::string> names = {"SignatureValue", "X509Certificate", "Modulus", "Exponent",
                                                "EncapsulatedTimeStamp", "DigestValue", "BinarySecurityToken"};
    return names.count(Text(node->name)) > 0;
}

std::string Tabs(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), '\t'); }

// Long Base64 values: a new line, lines of 64 characters each ending with LF,
// the closing tag after one tab fewer than the element's own indentation.
void ReflowBase64(xmlNodePtr node, int depth)
{
    std::string value;
    for (char c : NodeText(node))
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            value += c;
    std::string text;
    if (value.size() > 64) {
        text = "\n";
        for (std::size_t i = 0; i < value.size(); i += 64)
            text += value.substr(i, 64) + "\n";
        text += Tabs(depth - 1);
    } else {
        text = value;
    }
    xmlNodeSetContent(node, nullptr);
    xmlNodeAddContent(node, X(text));
}

// Every element on a new line indented by one tab per level; an element
// holding elements closes on a new line at its own indentation. The subtree
// of `skip` (a signed document inside the signature) is left as it is.
void Layout(xmlNodePtr node, int depth, bool reflow, xmlNodePtr skip = nullptr)
{
    if (node == skip)
        return;
    if (!HasElementChildren(node)) {
        if (reflow && IsBase64Element(node) && node->children != nullptr)
            ReflowBase64(node, depth);
        return;
    }
    for (xmlNodePtr c = node->children; c != nullptr;) {
        xmlNodePtr next = c->next;
        if (c->type == XML_TEXT_NODE && OnlyBlanks(c->content)) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        }
        c = next;
    }
    for (xmlNodePtr c = node->children; c != nullptr; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        xmlAddPrevSibling(c, xmlNewDocText(node->doc, X("\n" + Tabs(depth + 1))));
        Layout(c, depth + 1, reflow, skip);
    }
    xmlAddChild(node, xmlNewDocText(node->doc, X("\n" + Tabs(depth))));
}

// --- signing -------------------------------------------------------------------

struct Podpisujacy {
    bool xades = false;
    bool enveloping = false;
    bool keyValue = false;
    bool subject = false;
    bool transformEnveloped = false;
    bool sha256 = false;
    bool signingTime = true;
    bool timeStamp = false;
    std::string adresTSA;
    std::string plik;
    // Enveloped form only: the elements signed, by Id (empty: the document).
    std::vector<std::string> referencje;
    bool exclusiveC14n = false;
};

std::string UtcNow()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::string Digest(const std::string& data, const EVP_MD* md)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(data.data(), data.size(), out, &n, md, nullptr);
    return std::string(reinterpret_cast<char*>(out), n);
}

std::string SerialDecimal(X509* cert)
{
    BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(cert), nullptr);
    char* dec = BN_bn2dec(bn);
    std::string out = dec != nullptr ? dec : "0";
    OPENSSL_free(dec);
    BN_free(bn);
    return out;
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
    const std::string pem = CertPem(cert.Cert());
    if (xmlSecOpenSSLAppKeyCertLoadMemory(key.get(), reinterpret_cast<const xmlSecByte*>(pem.data()),
                                          static_cast<xmlSecSize>(pem.size()), xmlSecKeyDataFormatPem) < 0)
        throw Error("Błąd podpisu: (" + TakeXmlSecError() + ")");
    return key;
}

// A certificate that may sign now: a key, matching, within its validity.
void SprawdzDoPodpisu(const TCertyfikat& cert)
{
    if (!cert.HasKey())
        throw Error("Certyfikat nie ma klucza prywatnego");
    if (X509_check_private_key(cert.Cert(), cert.Key()) != 1) {
        ERR_clear_error();
        throw Error("Klucz prywatny nie pasuje do certyfikatu");
    }
    if (!WaznyWChwili(cert.Cert(), static_cast<long long>(std::time(nullptr))))
        throw Error(OpisNiewaznosci(cert.Cert()));
}

// The canonical form of one element (inclusive C14N 1.0), through xmlsec.
std::string Canonical(xmlDocPtr doc, xmlNodePtr node)
{
    xmlSecTransformCtxPtr ctx = xmlSecTransformCtxCreate();
    if (ctx == nullptr)
        throw Error("Błąd podpisu: (" + TakeXmlSecError() + ")");
    std::string out;
    xmlSecNodeSetPtr nodes = xmlSecNodeSetGetChildren(doc, node, 0, 0);
    const bool ok = nodes != nullptr && xmlSecTransformCtxCreateAndAppend(ctx, xmlSecTransformInclC14NId) != nullptr &&
                    xmlSecTransformCtxXmlExecute(ctx, nodes) >= 0 && ctx->result != nullptr;
    if (ok)
        out.assign(reinterpret_cast<const char*>(xmlSecBufferGetData(ctx->result)), xmlSecBufferGetSize(ctx->result));
    if (nodes != nullptr)
        xmlSecNodeSetDestroy(nodes);
    xmlSecTransformCtxDestroy(ctx);
    if (!ok)
        throw Error("Błąd podpisu: (" + TakeXmlSecError() + ")");
    return out;
}

xmlNodePtr Child(xmlNodePtr parent, xmlNsPtr ns, const char* name, const std::string& text = {})
{
    return xmlNewTextChild(parent, ns, X(name), text.empty() ? nullptr : X(text));
}

xmlNodePtr FindChild(xmlNodePtr parent, const char* name, const char* ns = nullptr)
{
    for (xmlNodePtr c = parent != nullptr ? parent->children : nullptr; c != nullptr; c = c->next)
        if (c->type == XML_ELEMENT_NODE && Text(c->name) == name &&
            (ns == nullptr || (c->ns != nullptr && Text(c->ns->href) == ns)))
            return c;
    return nullptr;
}

xmlNodePtr FindDescendant(xmlNodePtr node, const char* name, const char* ns)
{
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        if (Text(node->name) == name && node->ns != nullptr && Text(node->ns->href) == ns)
            return node;
        if (xmlNodePtr found = FindDescendant(node->children, name, ns))
            return found;
    }
    return nullptr;
}

// Signs one document: template, xmlsec signature, time stamp, layout, the
// canonical serialisation.
void ElementsWithId(xmlNodePtr node, const std::string& value, std::vector<xmlAttrPtr>& out);

std::string SignDocument(const std::string& source, const TCertyfikat& cert, const Podpisujacy& o)
{
    DocPtr doc = ParseXml(source);
    xmlDocPtr d = doc.get();
    xmlNodePtr root = xmlDocGetRootElement(d);
    Identyfikatory ids(d);

    const xmlSecTransformId signMethod = o.sha256 ? xmlSecOpenSSLTransformRsaSha256Id : xmlSecOpenSSLTransformRsaSha1Id;
    const xmlSecTransformId digest = o.sha256 ? xmlSecOpenSSLTransformSha256Id : xmlSecOpenSSLTransformSha1Id;
    const bool properties = o.xades || o.timeStamp;
    const std::string sigId = ids.Nowy();
    const xmlSecTransformId c14n = o.exclusiveC14n ? xmlSecTransformExclC14NId : xmlSecTransformInclC14NId;
    xmlNodePtr sig = xmlSecTmplSignatureCreateNsPref(d, c14n, signMethod,
                                                     properties ? X(sigId) : nullptr, X("ds"));
    if (sig == nullptr)
        throw Error("Błąd podpisu: (" + TakeXmlSecError() + ")");

    xmlNodePtr documentNode = nullptr;
    std::string uri;
    if (o.enveloping) {
        const std::string objId = ids.Nowy();
        xmlUnlinkNode(root);
        xmlDocSetRootElement(d, sig);
        xmlNodePtr obj = xmlSecTmplSignatureAddObject(sig, X(objId), nullptr, nullptr);
        xmlAddChild(obj, root);
        documentNode = root;
        uri = "#" + objId;
    } else {
        xmlChar* id = xmlGetProp(root, X("Id"));
        if (id != nullptr && *id != 0) {
            uri = "#" + Text(id);
            RegisterId(d, xmlHasProp(root, X("Id")));
        }
        xmlFree(id);
        xmlNodePtr last = root->last;
        if (last == nullptr || last->type != XML_TEXT_NODE || Text(last->content).empty() ||
            Text(last->content).back() != '\n')
            xmlAddChild(root, xmlNewDocText(d, X("\n")));
        xmlAddChild(root, sig);
    }
    if (o.referencje.empty()) {
        xmlNodePtr ref = xmlSecTmplSignatureAddReference(sig, digest, nullptr, X(uri), nullptr);
        // An enveloped signature without this transform would digest itself; an
        // enveloping one never gets here with it (see SprawdzOpcje).
        if (!o.enveloping)
            xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId);
        if (o.exclusiveC14n)
            xmlSecTmplReferenceAddTransform(ref, xmlSecTransformExclC14NId);
    } else {
        RegisterIds(d, root, "Id");
        for (const std::string& id : o.referencje) {
            std::vector<xmlAttrPtr> named;
            ElementsWithId(root, id, named);
            if (named.size() != 1)
                throw Error("Błąd podpisu: brak jednoznacznego elementu o identyfikatorze " + id);
            xmlNodePtr ref = xmlSecTmplSignatureAddReference(sig, digest, nullptr, X("#" + id), nullptr);
            // The element that holds the signature is digested without it.
            if (named.front()->parent == root)
                xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId);
            if (o.exclusiveC14n)
                xmlSecTmplReferenceAddTransform(ref, xmlSecTransformExclC14NId);
        }
    }

    xmlNodePtr qualifying = nullptr;
    xmlNsPtr xades = nullptr;
    xmlNsPtr ds = xmlSearchNsByHref(d, sig, xmlSecDSigNs);
    if (properties) {
        const std::string propsId = ids.Nowy();
        xmlSecTmplSignatureAddReference(sig, xmlSecOpenSSLTransformSha256Id, nullptr, X("#" + propsId),
                                        X("http://uri.etsi.org/01903#SignedProperties"));
        xmlNodePtr obj = xmlSecTmplSignatureAddObject(sig, nullptr, nullptr, nullptr);
        qualifying = xmlNewChild(obj, nullptr, X("QualifyingProperties"), nullptr);
        xades = xmlNewNs(qualifying, X(kXadesNs), X("xades"));
        xmlSetNs(qualifying, xades);
        xmlSetProp(qualifying, X("Target"), X("#" + sigId));
        xmlNodePtr sp = Child(qualifying, xades, "SignedProperties");
        xmlSetProp(sp, X("Id"), X(propsId));
        xmlNodePtr ssp = Child(sp, xades, "SignedSignatureProperties");
        if (o.signingTime)
            Child(ssp, xades, "SigningTime", UtcNow());
        xmlNodePtr certNode = Child(Child(ssp, xades, "SigningCertificate"), xades, "Cert");
        xmlNodePtr certDigest = Child(certNode, xades, "CertDigest");
        xmlNodePtr dm = Child(certDigest, ds, "DigestMethod");
        xmlSetProp(dm, X("Algorithm"), o.sha256 ? xmlSecHrefSha256 : xmlSecHrefSha1);
        Child(certDigest, ds, "DigestValue", Base64(Digest(CertDer(cert.Cert()), o.sha256 ? EVP_sha256() : EVP_sha1())));
        xmlNodePtr issuerSerial = Child(certNode, xades, "IssuerSerial");
        Child(issuerSerial, ds, "X509IssuerName", NazwaX509(cert.Cert(), true));
        Child(issuerSerial, ds, "X509SerialNumber", SerialDecimal(cert.Cert()));
    }

    xmlNodePtr keyInfo = xmlSecTmplSignatureEnsureKeyInfo(sig, nullptr);
    xmlNodePtr x509 = xmlSecTmplKeyInfoAddX509Data(keyInfo);
    xmlSecTmplX509DataAddCertificate(x509);
    if (o.subject) {
        xmlSecTmplX509DataAddIssuerSerial(x509);
        xmlSecTmplX509DataAddSubjectName(x509);
    }
    if (o.keyValue)
        xmlSecTmplKeyInfoAddKeyValue(keyInfo);

    Layout(sig, 0, false, documentNode);

    DsigPtr ctx(xmlSecDSigCtxCreate(nullptr));
    if (!ctx)
        throw Error("Błąd podpisu: (" + TakeXmlSecError() + ")");
    ctx->signKey = SigningKey(cert).release();
    if (xmlSecDSigCtxSign(ctx.get(), sig) < 0)
        throw Error("Błąd podpisu: (" + TakeXmlSecError() + ")");

    if (o.subject) {
        // KeyInfo is outside the signed data; xmlsec fills only the certificate.
        if (xmlNodePtr issuerSerial = FindChild(x509, "X509IssuerSerial")) {
            Child(issuerSerial, ds, "X509IssuerName", NazwaX509(cert.Cert(), true));
            Child(issuerSerial, ds, "X509SerialNumber", SerialDecimal(cert.Cert()));
        }
        if (xmlNodePtr subjectName = FindChild(x509, "X509SubjectName")) {
            xmlNodeSetContent(subjectName, nullptr);
            xmlNodeAddContent(subjectName, X(NazwaX509(cert.Cert())));
        }
    }
    xmlNodePtr signatureValue = FindChild(sig, "SignatureValue", reinterpret_cast<const char*>(xmlSecDSigNs));
    // Laid out before the time stamp: the stamp covers this element as written.
    ReflowBase64(signatureValue, 1);
    if (o.timeStamp) {
        OpcjeZnacznikaCzasu tsa;
        tsa.adres = o.adresTSA;
        tsa.sha256 = o.sha256;
        tsa.limitCzasu = S().ustawienia.limitCzasuZnacznika;
        const std::string token = ZnacznikCzasu(tsa, Canonical(d, signatureValue));
        xmlNodePtr usp = Child(Child(qualifying, xades, "UnsignedProperties"), xades, "UnsignedSignatureProperties");
        xmlNodePtr sts = Child(usp, xades, "SignatureTimeStamp");
        xmlSetProp(sts, X("Id"), X(ids.Nowy()));
        xmlNodePtr cm = Child(sts, ds, "CanonicalizationMethod");
        xmlSetProp(cm, X("Algorithm"), xmlSecHrefC14N);
        Child(sts, xades, "EncapsulatedTimeStamp", Base64(token));
    }
    // The parts outside the signed data get their layout after signing: the
    // Signature is level 0, KeyInfo and SignatureValue level 1, the unsigned
    // properties level 3 (Object, QualifyingProperties above them).
    Layout(keyInfo, 1, true);
    if (xmlNodePtr up = qualifying != nullptr ? FindChild(qualifying, "UnsignedProperties") : nullptr) {
        Layout(up, 3, true);
        // The unsigned part came after the closing whitespace of its parent:
        // that becomes its indentation, and the parent closes after it.
        if (up->prev != nullptr && up->prev->type == XML_TEXT_NODE) {
            xmlNodeSetContent(up->prev, nullptr);
            xmlNodeAddContent(up->prev, X("\n" + Tabs(3)));
        } else {
            xmlAddPrevSibling(up, xmlNewDocText(d, X("\n" + Tabs(3))));
        }
        xmlAddChild(qualifying, xmlNewDocText(d, X("\n" + Tabs(2))));
    }

    xmlChar* mem = nullptr;
    const int size = xmlC14NDocDumpMemory(d, nullptr, XML_C14N_1_0, nullptr, 0, &mem);
    if (size < 0)
        throw Error("Błąd podpisu: (zapis dokumentu)");
    std::string out(reinterpret_cast<char*>(mem), static_cast<std::size_t>(size));
    xmlFree(mem);
    out += '\n';
    if (!o.plik.empty()) {
        try {
            WriteFileBytes(o.plik, out);
        } catch (const Error&) {
            throw Error("Błąd zapisu pliku " + o.plik);
        }
    }
    return out;
}

// --- the signing certificate ------------------------------------------------------

// The certificate to sign with: the cached one, else the store's choice.
// owned is set when the caller must dispose of it (not cached).
TCertyfikat* CertyfikatDoPodpisu(CertyfikatPtr& owned)
{
    if (S().CertyfikatPodpisu)
        return S().CertyfikatPodpisu.get();
    owned = WybierzCertyfikat();
    if (!owned)
        throw Error(kBrakCertyfikatu);
    return owned.get();
}

// After a successful signature a chosen certificate is kept when caching is on.
void PoPodpisie(CertyfikatPtr& owned)
{
    if (owned && S().ZapamietywanieCert && !S().CertyfikatPodpisu)
        S().CertyfikatPodpisu = std::move(owned);
    owned.reset();
}

// In the enveloping form the document lies inside the signature, and the
// enveloped-signature transform takes the whole signature out of what the
// reference digests: the signature would cover no data at all and still
// check. Such a request is refused before a certificate is asked for.
void SprawdzOpcje(bool enveloping, bool transformEnveloped)
{
    if (enveloping && transformEnveloped)
        throw Error(kOtaczajacyZTransformacja);
}

std::string TsaAddressOrFail()
{
    std::string adres = AdresSerweraZnakowaniaCzasem();
    if (adres.empty())
        throw Error(kBrakAdresuTSA);
    return adres;
}

// --- verification -------------------------------------------------------------------

std::vector<X509*> SignatureCerts(xmlNodePtr keyInfo)
{
    std::vector<X509*> out;
    for (xmlNodePtr data = FindChild(keyInfo, "X509Data"); data != nullptr; data = data->next) {
        if (data->type != XML_ELEMENT_NODE || Text(data->name) != "X509Data")
            continue;
        for (xmlNodePtr c = data->children; c != nullptr; c = c->next) {
            if (c->type != XML_ELEMENT_NODE || Text(c->name) != "X509Certificate")
                continue;
            std::string b64;
            for (char ch : NodeText(c))
                if (ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r')
                    b64 += ch;
            std::string der;
            try {
                der = DecodeBase64(b64);
            } catch (const std::exception&) {
                continue;
            }
            const auto* p = reinterpret_cast<const unsigned char*>(der.data());
            if (X509* cert = d2i_X509(nullptr, &p, static_cast<long>(der.size())))
                out.push_back(cert);
        }
    }
    ERR_clear_error();
    return out;
}

// The CRL named by the certificate's distribution points (http/https only);
// null when there is none or it cannot be fetched: the check is not mandatory.
X509_CRL* FetchCrl(X509* cert)
{
    auto* points = static_cast<STACK_OF(DIST_POINT)*>(X509_get_ext_d2i(cert, NID_crl_distribution_points, nullptr, nullptr));
    X509_CRL* crl = nullptr;
    for (int i = 0; points != nullptr && crl == nullptr && i < sk_DIST_POINT_num(points); ++i) {
        DIST_POINT* dp = sk_DIST_POINT_value(points, i);
        if (dp->distpoint == nullptr || dp->distpoint->type != 0)
            continue;
        GENERAL_NAMES* names = dp->distpoint->name.fullname;
        for (int j = 0; crl == nullptr && j < sk_GENERAL_NAME_num(names); ++j) {
            GENERAL_NAME* gn = sk_GENERAL_NAME_value(names, j);
            if (gn->type != GEN_URI)
                continue;
            WymianaHttp w;
            w.adres.assign(reinterpret_cast<const char*>(ASN1_STRING_get0_data(gn->d.uniformResourceIdentifier)),
                           static_cast<std::size_t>(ASN1_STRING_length(gn->d.uniformResourceIdentifier)));
            w.limitCzasu = S().ustawienia.limitCzasuOdwolan;
            w.limitRozmiaru = 20 * 1024 * 1024;
            std::string body, blad;
            if (!WykonajHttp(w, body, blad))
                continue;
            const auto* p = reinterpret_cast<const unsigned char*>(body.data());
            crl = d2i_X509_CRL(nullptr, &p, static_cast<long>(body.size()));
            if (crl == nullptr) {
                BIO* bio = BIO_new_mem_buf(body.data(), static_cast<int>(body.size()));
                crl = PEM_read_bio_X509_CRL(bio, nullptr, nullptr, nullptr);
                BIO_free(bio);
            }
        }
    }
    sk_DIST_POINT_pop_free(points, DIST_POINT_free);
    ERR_clear_error();
    return crl;
}

enum class StanOcsp { Nieznany, Dobry, Odwolany };

// The certificate's status from the OCSP responders it names (http/https
// only, with a nonce, the reply verified against the same trust); unknown
// when there is none or no usable answer: the check is not mandatory.
StanOcsp CheckOcsp(X509* cert, X509* issuer, X509_STORE* store, STACK_OF(X509)* untrusted)
{
    STACK_OF(OPENSSL_STRING)* urls = X509_get1_ocsp(cert);
    StanOcsp out = StanOcsp::Nieznany;
    for (int i = 0; urls != nullptr && out == StanOcsp::Nieznany && i < sk_OPENSSL_STRING_num(urls); ++i) {
        OCSP_REQUEST* req = OCSP_REQUEST_new();
        OCSP_CERTID* id = OCSP_cert_to_id(EVP_sha1(), cert, issuer);
        OCSP_CERTID* idCopy = OCSP_CERTID_dup(id);
        OCSP_request_add0_id(req, id);
        OCSP_request_add1_nonce(req, nullptr, -1);
        unsigned char* der = nullptr;
        const int len = i2d_OCSP_REQUEST(req, &der);
        WymianaHttp w;
        w.adres = sk_OPENSSL_STRING_value(urls, i);
        w.post = true;
        w.tresc.assign(reinterpret_cast<char*>(der), static_cast<std::size_t>(len > 0 ? len : 0));
        w.typTresci = "application/ocsp-request";
        w.limitCzasu = S().ustawienia.limitCzasuOdwolan;
        OPENSSL_free(der);
        std::string body, blad;
        OCSP_RESPONSE* resp = nullptr;
        if (WykonajHttp(w, body, blad)) {
            const auto* p = reinterpret_cast<const unsigned char*>(body.data());
            resp = d2i_OCSP_RESPONSE(nullptr, &p, static_cast<long>(body.size()));
        }
        OCSP_BASICRESP* basic = resp != nullptr && OCSP_response_status(resp) == OCSP_RESPONSE_STATUS_SUCCESSFUL
                                    ? OCSP_response_get1_basic(resp)
                                    : nullptr;
        int status = -1, reason = 0;
        ASN1_GENERALIZEDTIME *revoked = nullptr, *thisUpdate = nullptr, *nextUpdate = nullptr;
        if (basic != nullptr && OCSP_check_nonce(req, basic) > 0 && OCSP_basic_verify(basic, untrusted, store, 0) == 1 &&
            OCSP_resp_find_status(basic, idCopy, &status, &reason, &revoked, &thisUpdate, &nextUpdate) == 1 &&
            OCSP_check_validity(thisUpdate, nextUpdate, 300, -1) == 1) {
            if (status == V_OCSP_CERTSTATUS_REVOKED)
                out = StanOcsp::Odwolany;
            else if (status == V_OCSP_CERTSTATUS_GOOD)
                out = StanOcsp::Dobry;
        }
        OCSP_BASICRESP_free(basic);
        OCSP_RESPONSE_free(resp);
        OCSP_CERTID_free(idCopy);
        OCSP_REQUEST_free(req);
    }
    X509_email_free(urls);
    ERR_clear_error();
    return out;
}

void AddCaFolder(X509_STORE* store, const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec))
        return;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec))
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string data = ss.str();
        BIO* bio = BIO_new_mem_buf(data.data(), static_cast<int>(data.size()));
        bool any = false;
        while (X509* c = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
            X509_STORE_add_cert(store, c);
            X509_free(c);
            any = true;
        }
        BIO_free(bio);
        if (!any) {
            const auto* p = reinterpret_cast<const unsigned char*>(data.data());
            if (X509* c = d2i_X509(nullptr, &p, static_cast<long>(data.size()))) {
                X509_STORE_add_cert(store, c);
                X509_free(c);
            }
        }
    }
    ERR_clear_error();
}

// The chain check of the signer's certificate; empty when it is valid.
std::string CertificateLine(X509* signer, const std::vector<X509*>& certs, std::time_t at)
{
    X509_STORE* store = X509_STORE_new();
    X509_STORE_set_default_paths(store);
    AddCaFolder(store, S().ustawienia.katalogCA);
    STACK_OF(X509)* untrusted = sk_X509_new_null();
    for (X509* c : certs)
        sk_X509_push(untrusted, c);
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    X509_STORE_CTX_init(ctx, store, signer, untrusted);
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx);
    X509_VERIFY_PARAM_set_time(param, at);
    STACK_OF(X509_CRL)* crls = sk_X509_CRL_new_null();
    if (X509_CRL* crl = FetchCrl(signer)) {
        sk_X509_CRL_push(crls, crl);
        X509_STORE_CTX_set0_crls(ctx, crls);
        X509_VERIFY_PARAM_set_flags(param, X509_V_FLAG_CRL_CHECK);
    }
    const int ok = X509_verify_cert(ctx);
    const int err = X509_STORE_CTX_get_error(ctx);
    StanOcsp ocsp = StanOcsp::Nieznany;
    if (ok == 1) {
        STACK_OF(X509)* chain = X509_STORE_CTX_get1_chain(ctx);
        if (chain != nullptr && sk_X509_num(chain) > 1)
            ocsp = CheckOcsp(signer, sk_X509_value(chain, 1), store, untrusted);
        sk_X509_pop_free(chain, X509_free);
    }
    X509_STORE_CTX_free(ctx);
    sk_X509_CRL_pop_free(crls, X509_CRL_free);
    sk_X509_free(untrusted);
    X509_STORE_free(store);
    ERR_clear_error();
    if (ok == 1)
        return ocsp == StanOcsp::Odwolany ? "Certyfikat jest nieważny" : std::string();
    switch (err) {
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        return "Certyfikat nie jest zaufany";
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        return "Łańcuch certyfikatów nie został w pełni zweryfikowany";
    default:
        return "Certyfikat jest nieważny";
    }
}

// Whether SignatureValue checks against the key over the canonical
// SignedInfo, with xmlsec's transforms (also when a reference failed and
// xmlsec stopped before the signature value).
bool SignatureValueValid(xmlDocPtr doc, xmlNodePtr sig, xmlSecKeyPtr key)
{
    xmlNodePtr signedInfo = FindChild(sig, "SignedInfo");
    xmlNodePtr c14nNode = FindChild(signedInfo, "CanonicalizationMethod");
    xmlNodePtr methodNode = FindChild(signedInfo, "SignatureMethod");
    xmlNodePtr valueNode = FindChild(sig, "SignatureValue");
    if (signedInfo == nullptr || c14nNode == nullptr || methodNode == nullptr || valueNode == nullptr)
        return false;
    xmlSecTransformCtxPtr ctx = xmlSecTransformCtxCreate();
    bool ok = false;
    xmlSecNodeSetPtr nodes = nullptr;
    if (ctx != nullptr) {
        xmlSecTransformPtr c14n = xmlSecTransformCtxNodeRead(ctx, c14nNode, xmlSecTransformUsageC14NMethod);
        xmlSecTransformPtr method = c14n != nullptr ? xmlSecTransformCtxNodeRead(ctx, methodNode, xmlSecTransformUsageSignatureMethod) : nullptr;
        if (method != nullptr) {
            method->operation = xmlSecTransformOperationVerify;
            nodes = xmlSecNodeSetGetChildren(doc, signedInfo, 1, 0);
            if (nodes != nullptr && xmlSecTransformSetKey(method, key) >= 0 &&
                xmlSecTransformCtxXmlExecute(ctx, nodes) >= 0 &&
                xmlSecTransformVerifyNodeContent(method, valueNode, ctx) >= 0)
                ok = method->status == xmlSecTransformStatusOk;
        }
    }
    if (nodes != nullptr)
        xmlSecNodeSetDestroy(nodes);
    if (ctx != nullptr)
        xmlSecTransformCtxDestroy(ctx);
    TakeXmlSecError();
    return ok;
}

// --- what a verification may read ---------------------------------------------------

// While a signature is checked nothing outside the document is opened:
// libxml2's loader of external entities and DTDs refuses everything.
xmlParserInputPtr NoExternalEntity(const char*, const char*, xmlParserCtxtPtr ctxt)
{
    (void)ctxt;
    return nullptr;
}

class BezZewnetrznychZasobow {
public:
    BezZewnetrznychZasobow() : previous_(xmlGetExternalEntityLoader()) { xmlSetExternalEntityLoader(NoExternalEntity); }
    ~BezZewnetrznychZasobow() { xmlSetExternalEntityLoader(previous_); }
    BezZewnetrznychZasobow(const BezZewnetrznychZasobow&) = delete;
    BezZewnetrznychZasobow& operator=(const BezZewnetrznychZasobow&) = delete;

private:
    xmlExternalEntityLoader previous_;
};

// A document to verify carries no DTD: a DTD could declare entities that
// point outside and attributes of type ID that would make a reference
// resolve to another element than the one counted here.
DocPtr ParseForVerification(const std::string& source)
{
    DocPtr doc = ParseXml(source);
    if (doc->intSubset != nullptr || doc->extSubset != nullptr)
        throw Error("Dokument z deklaracją DTD nie jest weryfikowany");
    return doc;
}

const std::set<std::string>& AllowedReferenceTransforms()
{
    static const std::set<std::string> names = {
        Text(xmlSecHrefEnveloped), Text(xmlSecHrefC14N), Text(xmlSecHrefC14NWithComments), Text(xmlSecHrefC14N11),
        Text(xmlSecHrefC14N11WithComments), Text(xmlSecHrefExcC14N), Text(xmlSecHrefExcC14NWithComments)};
    return names;
}

// The key of a signature comes from its certificate, key value or key name
// only: a retrieval method (which names an address) is skipped.
void RestrictKeyInfo(xmlSecKeyInfoCtxPtr kctx)
{
    kctx->retrievalMethodCtx.enabledUris = xmlSecTransformUriTypeNone;
    kctx->maxRetrievalMethodLevel = 0;
    for (xmlSecKeyDataId id : {xmlSecOpenSSLKeyDataX509Id, xmlSecKeyDataValueId, xmlSecOpenSSLKeyDataRsaId,
                               xmlSecKeyDataNameId})
        xmlSecPtrListAdd(&kctx->enabledKeyData, const_cast<void*>(static_cast<const void*>(id)));
}

// The xmlsec context of a verification: same-document references only, no
// manifests, no retrieval methods, only the transforms and methods the
// signatures of this suite and of its peers use.
void RestrictVerification(xmlSecDSigCtxPtr ctx)
{
    ctx->enabledReferenceUris = xmlSecTransformUriTypeEmpty | xmlSecTransformUriTypeSameDocument;
    ctx->flags |= XMLSEC_DSIG_FLAGS_IGNORE_MANIFESTS;
    RestrictKeyInfo(&ctx->keyInfoReadCtx);
    for (xmlSecTransformId id :
         {xmlSecTransformEnvelopedId, xmlSecTransformInclC14NId, xmlSecTransformInclC14NWithCommentsId,
          xmlSecTransformInclC14N11Id, xmlSecTransformInclC14N11WithCommentsId, xmlSecTransformExclC14NId,
          xmlSecTransformExclC14NWithCommentsId, xmlSecOpenSSLTransformSha1Id, xmlSecOpenSSLTransformSha256Id,
          xmlSecOpenSSLTransformSha384Id, xmlSecOpenSSLTransformSha512Id})
        xmlSecDSigCtxEnableReferenceTransform(ctx, id);
    for (xmlSecTransformId id :
         {xmlSecTransformInclC14NId, xmlSecTransformInclC14NWithCommentsId, xmlSecTransformInclC14N11Id,
          xmlSecTransformInclC14N11WithCommentsId, xmlSecTransformExclC14NId, xmlSecTransformExclC14NWithCommentsId,
          xmlSecOpenSSLTransformRsaSha1Id, xmlSecOpenSSLTransformRsaSha256Id, xmlSecOpenSSLTransformRsaSha384Id,
          xmlSecOpenSSLTransformRsaSha512Id})
        xmlSecDSigCtxEnableSignatureTransform(ctx, id);
}

bool IsNcName(const std::string& s)
{
    if (s.empty())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const bool letter = std::isalpha(c) || c == '_' || c >= 0x80;
        const bool other = std::isdigit(c) || c == '-' || c == '.';
        if (!(letter || (i > 0 && other)))
            return false;
    }
    return true;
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

void ElementsNamed(xmlNodePtr node, const std::string& name, std::vector<xmlNodePtr>& out)
{
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        if (Text(node->name) == name)
            out.push_back(node);
        ElementsNamed(node->children, name, out);
    }
}

bool AncestorOrSelf(xmlNodePtr ancestor, xmlNodePtr node)
{
    for (; node != nullptr; node = node->parent)
        if (node == ancestor)
            return true;
    return false;
}

std::string Shown(const std::string& uri)
{
    constexpr std::size_t kMax = 100;
    return uri.size() <= kMax ? uri : uri.substr(0, kMax) + "...";
}

// What the references of a signature point at and whether they cover the
// element the caller reads; the reasons of every refusal, in order.
struct OcenaReferencji {
    std::vector<std::string> powody;
    bool bezXmlsec = false;   // a reference xmlsec must not be given (it would fetch or fail)
    // A reference without an address stands for the element the caller
    // names: xmlsec would take the whole document for it, so every
    // reference is checked here against the element it covers.
    bool bezAdresu = false;
    struct Referencja {
        xmlNodePtr ref;
        xmlNodePtr cel;
    };
    std::vector<Referencja> referencje;
};

// The digest of one reference over the element it covers (the element with
// its descendants, comments left out, as a same-document reference reads
// it), after the reference's own transforms, as xmlsec checks a reference.
bool DigestMatches(xmlDocPtr d, xmlNodePtr ref, xmlNodePtr target)
{
    const char* dsig = reinterpret_cast<const char*>(xmlSecDSigNs);
    xmlNodePtr transforms = FindChild(ref, "Transforms", dsig);
    xmlNodePtr method = FindChild(ref, "DigestMethod", dsig);
    xmlNodePtr value = FindChild(ref, "DigestValue", dsig);
    if (method == nullptr || value == nullptr || target == nullptr)
        return false;
    xmlSecTransformCtxPtr ctx = xmlSecTransformCtxCreate();
    if (ctx == nullptr)
        return false;
    bool ok = false;
    xmlSecNodeSetPtr nodes = nullptr;
    if (transforms == nullptr || xmlSecTransformCtxNodesListRead(ctx, transforms, xmlSecTransformUsageDSigTransform) >= 0) {
        xmlSecTransformPtr digest = xmlSecTransformCtxNodeRead(ctx, method, xmlSecTransformUsageDigestMethod);
        if (digest != nullptr) {
            digest->operation = xmlSecTransformOperationVerify;
            nodes = xmlSecNodeSetGetChildren(d, target, 0, 0);
            if (nodes != nullptr && xmlSecTransformCtxXmlExecute(ctx, nodes) >= 0 &&
                xmlSecTransformVerifyNodeContent(digest, value, ctx) >= 0)
                ok = digest->status == xmlSecTransformStatusOk;
        }
    }
    if (nodes != nullptr)
        xmlSecNodeSetDestroy(nodes);
    xmlSecTransformCtxDestroy(ctx);
    TakeXmlSecError();
    return ok;
}

OcenaReferencji AssessReferences(xmlDocPtr d, xmlNodePtr sig, const std::string& czytany)
{
    OcenaReferencji wynik;
    const char* dsig = reinterpret_cast<const char*>(xmlSecDSigNs);
    xmlNodePtr root = xmlDocGetRootElement(d);
    struct Cel {
        xmlNodePtr element;
        bool enveloped;
    };
    std::vector<Cel> cele;
    // The element the caller names, when the document has exactly one.
    std::vector<xmlNodePtr> nazwane;
    if (!czytany.empty())
        ElementsNamed(root, czytany, nazwane);
    xmlNodePtr nazwany = nazwane.size() == 1 ? nazwane[0] : nullptr;
    xmlNodePtr signedInfo = FindChild(sig, "SignedInfo", dsig);
    int references = 0;
    for (xmlNodePtr ref = signedInfo != nullptr ? signedInfo->children : nullptr; ref != nullptr; ref = ref->next) {
        if (ref->type != XML_ELEMENT_NODE || Text(ref->name) != "Reference")
            continue;
        ++references;
        xmlChar* uriValue = xmlGetProp(ref, X("URI"));
        const bool hasUri = uriValue != nullptr;
        const std::string uri = Text(uriValue);
        xmlFree(uriValue);
        bool enveloped = false;
        bool transformsOk = true;
        for (xmlNodePtr t = FindChild(FindChild(ref, "Transforms", dsig), "Transform", dsig); t != nullptr; t = t->next) {
            if (t->type != XML_ELEMENT_NODE || Text(t->name) != "Transform")
                continue;
            xmlChar* alg = xmlGetProp(t, X("Algorithm"));
            const std::string algorithm = Text(alg);
            xmlFree(alg);
            if (algorithm == Text(xmlSecHrefEnveloped))
                enveloped = true;
            if (AllowedReferenceTransforms().count(algorithm) == 0) {
                wynik.powody.push_back("Referencja \"" + Shown(uri) + "\" ma niedozwolone przekształcenie " +
                                       Shown(algorithm));
                transformsOk = false;
            }
        }
        if (!transformsOk) {
            wynik.bezXmlsec = true;
            continue;
        }
        if (!hasUri) {
            // Without an address the application is to know what the
            // reference covers: only the document the caller names, and
            // never one the signature lies in (in an enveloped signature
            // such a reference could stand for anything).
            if (nazwany != nullptr && !AncestorOrSelf(nazwany, sig)) {
                wynik.bezAdresu = true;
                wynik.referencje.push_back({ref, nazwany});
                cele.push_back({nazwany, enveloped});
                continue;
            }
            wynik.bezXmlsec = true;
            if (nazwany != nullptr || (czytany.empty() && root != sig))
                wynik.powody.push_back("Referencja bez adresu w podpisie wewnątrz dokumentu nie jest przyjmowana");
            else if (czytany.empty())
                wynik.powody.push_back("Referencja bez adresu wymaga wskazania oczekiwanego dokumentu");
            continue;
        }
        if (uri.empty()) {
            wynik.referencje.push_back({ref, root});
            cele.push_back({root, enveloped});
            continue;
        }
        if (uri[0] != '#' || !IsNcName(uri.substr(1))) {
            wynik.powody.push_back("Referencja \"" + Shown(uri) + "\" nie wskazuje elementu tego dokumentu");
            wynik.bezXmlsec = true;
            continue;
        }
        const std::string id = uri.substr(1);
        std::vector<xmlAttrPtr> found;
        ElementsWithId(root, id, found);
        if (found.empty()) {
            wynik.powody.push_back("Referencja \"" + uri + "\" nie wskazuje żadnego elementu");
            wynik.bezXmlsec = true;
            continue;
        }
        if (found.size() > 1) {
            wynik.powody.push_back("Referencja \"" + uri + "\" wskazuje więcej niż jeden element");
            continue;
        }
        // xmlsec resolves the reference through the ID table: it must find
        // the one element counted here.
        xmlAttrPtr registered = xmlGetID(d, X(id));
        if (registered == nullptr) {
            xmlAddID(nullptr, d, X(id), found[0]);
        } else if (registered != found[0]) {
            wynik.powody.push_back("Referencja \"" + uri + "\" wskazuje więcej niż jeden element");
            continue;
        }
        wynik.referencje.push_back({ref, found[0]->parent});
        cele.push_back({found[0]->parent, enveloped});
    }
    if (references == 0)
        wynik.powody.push_back("Podpis nie ma referencji");

    // The element the caller goes on to read.
    xmlNodePtr czytanyElement = nullptr;
    std::string nazwa = czytany;
    if (!czytany.empty()) {
        czytanyElement = nazwany;
        if (nazwany == nullptr)
            wynik.powody.push_back(nazwane.empty() ? "Brak elementu " + czytany + " w dokumencie"
                                                   : "Dokument zawiera więcej niż jeden element " + czytany);
    } else if (root == sig) {
        // The enveloping form: the caller reads the one document the
        // signature holds in an object (the other object carries the
        // qualifying properties).
        std::vector<xmlNodePtr> dane;
        bool oneEach = true;
        for (xmlNodePtr obj = sig->children; obj != nullptr; obj = obj->next) {
            if (obj->type != XML_ELEMENT_NODE || Text(obj->name) != "Object")
                continue;
            std::vector<xmlNodePtr> children;
            for (xmlNodePtr c = obj->children; c != nullptr; c = c->next)
                if (c->type == XML_ELEMENT_NODE)
                    children.push_back(c);
            if (children.size() == 1 && Text(children[0]->name) == "QualifyingProperties")
                continue;
            if (children.size() != 1)
                oneEach = false;
            dane.insert(dane.end(), children.begin(), children.end());
        }
        if (dane.size() == 1 && oneEach) {
            czytanyElement = dane[0];
            nazwa = Text(dane[0]->name);
        } else {
            wynik.powody.push_back(dane.empty() ? "Podpis otaczający nie zawiera dokumentu"
                                                : "Podpis otaczający zawiera więcej niż jeden dokument");
        }
    } else {
        czytanyElement = root;
        nazwa = Text(root->name);
    }
    if (czytanyElement != nullptr) {
        bool covered = false;
        for (const Cel& c : cele)
            if (AncestorOrSelf(c.element, czytanyElement) && !(c.enveloped && AncestorOrSelf(sig, czytanyElement)))
                covered = true;
        if (!covered)
            wynik.powody.push_back("Podpis nie obejmuje czytanego elementu " + nazwa);
    }
    return wynik;
}

// The verification key as the signature's KeyInfo gives it (the certificate
// taken as it stands), without processing any reference.
KeyPtr KeyFromKeyInfo(xmlSecKeysMngrPtr mngr, xmlNodePtr keyInfo)
{
    if (keyInfo == nullptr)
        return nullptr;
    xmlSecKeyInfoCtxPtr kctx = xmlSecKeyInfoCtxCreate(mngr);
    if (kctx == nullptr)
        return nullptr;
    kctx->mode = xmlSecKeyInfoModeRead;
    kctx->flags |= XMLSEC_KEYINFO_FLAGS_X509DATA_DONT_VERIFY_CERTS;
    RestrictKeyInfo(kctx);
    kctx->keyReq.keyId = xmlSecKeyDataIdUnknown;
    kctx->keyReq.keyType = xmlSecKeyDataTypePublic;
    kctx->keyReq.keyUsage = xmlSecKeyUsageVerify;
    KeyPtr key(xmlSecKeysMngrGetKey(keyInfo, kctx));
    xmlSecKeyInfoCtxDestroy(kctx);
    TakeXmlSecError();
    if (key && !xmlSecKeyIsValid(key.get()))
        key.reset();
    return key;
}

// The report of one signature. `czytany` names the element the caller reads
// (its local name); empty: the document element, or in the enveloping form
// the document inside the signature.
std::vector<std::string> Verify(const std::string& source, const std::string& czytany)
{
    std::vector<std::string> lines;
    const std::time_t start = std::time(nullptr);
    try {
        InitXmlSec();
        BezZewnetrznychZasobow bezZasobow;
        DocPtr doc = ParseForVerification(source);
        xmlDocPtr d = doc.get();
        xmlNodePtr sig = FindDescendant(xmlDocGetRootElement(d), "Signature", reinterpret_cast<const char*>(xmlSecDSigNs));
        if (sig == nullptr)
            throw Error("Brak podpisu w danych XML");
        xmlNodePtr keyInfo = FindChild(sig, "KeyInfo");
        xmlNodePtr x509Data = FindChild(keyInfo, "X509Data");
        const std::string issuer = NodeText(FindChild(FindChild(x509Data, "X509IssuerSerial"), "X509IssuerName"));
        const std::string subject = NodeText(FindChild(x509Data, "X509SubjectName"));
        lines = {"CERTYFIKAT", "----------", "", "Wystawca : " + issuer, "Właściciel : " + subject, "",
                 "WERYFIKACJA", "-----------", ""};

        RegisterIds(d, xmlDocGetRootElement(d), "Id");
        const OcenaReferencji ocena = AssessReferences(d, sig, czytany);
        std::vector<std::string> powody = ocena.powody;
        xmlSecKeysMngrPtr mngr = xmlSecKeysMngrCreate();
        if (mngr == nullptr || xmlSecOpenSSLAppDefaultKeysMngrInit(mngr) < 0) {
            if (mngr != nullptr)
                xmlSecKeysMngrDestroy(mngr);
            throw Error("Błąd odczytu sygnatury (" + TakeXmlSecError() + ")");
        }
        std::unique_ptr<xmlSecKeysMngr, void (*)(xmlSecKeysMngrPtr)> mngrOwner(mngr, xmlSecKeysMngrDestroy);

        bool referencesOk = false;
        bool valueOk = false;
        KeyPtr ownKey;
        xmlSecKeyPtr key = nullptr;
        DsigPtr ctx;
        if (ocena.bezXmlsec || ocena.bezAdresu) {
            // A reference xmlsec would have to fetch or transform beyond
            // what is allowed: only the key and the signature value are
            // checked. A reference without an address (xmlsec would take the
            // whole document for it): each reference's digest over the
            // element it covers, then the key and the signature value.
            ownKey = KeyFromKeyInfo(mngr, keyInfo);
            key = ownKey.get();
            if (key == nullptr) {
                lines.push_back("W sygnaturze brak poprawnego klucza publicznego");
                lines.push_back("Referencje nie są poprawne");
                lines.insert(lines.end(), ocena.powody.begin(), ocena.powody.end());
                return lines;
            }
            if (!ocena.bezXmlsec) {
                referencesOk = !ocena.referencje.empty();
                for (const OcenaReferencji::Referencja& r : ocena.referencje)
                    if (!DigestMatches(d, r.ref, r.cel)) {
                        referencesOk = false;
                        xmlChar* uriValue = xmlGetProp(r.ref, X("URI"));
                        powody.push_back(uriValue == nullptr
                                             ? "Skrót referencji bez adresu nie zgadza się z elementem " + Text(r.cel->name)
                                             : "Skrót referencji \"" + Shown(Text(uriValue)) + "\" nie zgadza się");
                        xmlFree(uriValue);
                    }
            }
            valueOk = SignatureValueValid(d, sig, key);
        } else {
            ctx.reset(xmlSecDSigCtxCreate(mngr));
            RestrictVerification(ctx.get());
            // The key is taken from the signature's certificate as it stands;
            // whether that certificate is trusted is the chain check below.
            ctx->keyInfoReadCtx.flags |= XMLSEC_KEYINFO_FLAGS_X509DATA_DONT_VERIFY_CERTS;
            const int rc = xmlSecDSigCtxVerify(ctx.get(), sig);
            const std::string why = TakeXmlSecError();
            if (rc < 0 && ctx->signKey == nullptr) {
                lines.push_back("W sygnaturze brak poprawnego klucza publicznego");
                return lines;
            }
            if (rc < 0)
                throw Error("Błąd odczytu sygnatury (" + why + ")");
            referencesOk = xmlSecPtrListGetSize(&ctx->signedInfoReferences) > 0;
            for (xmlSecSize i = 0; i < xmlSecPtrListGetSize(&ctx->signedInfoReferences); ++i) {
                auto* ref = static_cast<xmlSecDSigReferenceCtxPtr>(xmlSecPtrListGetItem(&ctx->signedInfoReferences, i));
                if (ref == nullptr || ref->status != xmlSecDSigStatusSucceeded)
                    referencesOk = false;
            }
            key = ctx->signKey;
            valueOk = ctx->status == xmlSecDSigStatusSucceeded || SignatureValueValid(d, sig, key);
        }
        referencesOk = referencesOk && powody.empty();
        lines.push_back(valueOk ? "Sygnatura jest poprawna" : "W sygnaturze brak poprawnego klucza publicznego");

        X509* signer = nullptr;
        if (xmlSecKeyDataPtr data = xmlSecKeyGetData(key, xmlSecOpenSSLKeyDataX509Id))
            signer = xmlSecOpenSSLKeyDataX509GetKeyCert(data);
        if (signer != nullptr) {
            std::vector<X509*> certs = SignatureCerts(keyInfo);
            const std::string line = CertificateLine(signer, certs, start);
            for (X509* c : certs)
                X509_free(c);
            if (!line.empty())
                lines.push_back(line);
        }
        lines.push_back(referencesOk ? "Referencje są poprawne" : "Referencje nie są poprawne");
        lines.insert(lines.end(), powody.begin(), powody.end());
    } catch (const std::exception& e) {
        lines.push_back("Wystąpił błąd podczas weryfikacji");
        lines.push_back(std::string("--> ") + e.what());
    }
    return lines;
}

// --- WS-Security ----------------------------------------------------------------------

xmlNodePtr ElementChild(xmlNodePtr parent, const char* name)
{
    for (xmlNodePtr c = parent != nullptr ? parent->children : nullptr; c != nullptr; c = c->next)
        if (c->type == XML_ELEMENT_NODE && Text(c->name) == name)
            return c;
    return nullptr;
}

xmlNodePtr FirstNamed(xmlNodePtr node, const std::string& name)
{
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        std::string qualified = Text(node->name);
        if (node->ns != nullptr && node->ns->prefix != nullptr)
            qualified = Text(node->ns->prefix) + ":" + qualified;
        if (Text(node->name) == name || qualified == name)
            return node;
        if (xmlNodePtr found = FirstNamed(node->children, name))
            return found;
    }
    return nullptr;
}

// The wsu:Id of the element, made when it has none; registered as an ID.
std::string WsuId(xmlDocPtr doc, xmlNodePtr node, Identyfikatory& ids)
{
    xmlAttrPtr attr = xmlHasNsProp(node, X("Id"), X(kWsuNs));
    if (attr == nullptr) {
        xmlNsPtr wsu = xmlSearchNsByHref(doc, node, X(kWsuNs));
        if (wsu == nullptr)
            wsu = xmlNewNs(node, X(kWsuNs), X("wsu"));
        attr = xmlNewNsProp(node, wsu, X("Id"), X(ids.Nowy()));
    }
    RegisterId(doc, attr);
    return NodeText(reinterpret_cast<xmlNodePtr>(attr));
}

std::string SignEnvelope(const std::string& source, const TCertyfikat& cert, const std::string& reference)
{
    DocPtr doc = ParseXml(source);
    xmlDocPtr d = doc.get();
    xmlNodePtr envelope = xmlDocGetRootElement(d);
    if (Text(envelope->name) != "Envelope")
        throw Error("Błąd podpisu: (brak koperty SOAP)");
    xmlNodePtr body = ElementChild(envelope, "Body");
    if (body == nullptr)
        throw Error("Błąd podpisu: (brak elementu Body)");
    xmlNodePtr header = ElementChild(envelope, "Header");
    if (header == nullptr) {
        header = xmlNewDocNode(d, envelope->ns, X("Header"), nullptr);
        xmlAddPrevSibling(body, header);
    }
    RegisterIds(d, envelope, "Id");
    Identyfikatory ids(d);

    xmlNodePtr security = nullptr;
    for (xmlNodePtr c = header->children; c != nullptr; c = c->next)
        if (c->type == XML_ELEMENT_NODE && Text(c->name) == "Security" && c->ns != nullptr && Text(c->ns->href) == kWsseNs)
            security = c;
    xmlNsPtr wsse = nullptr;
    if (security == nullptr) {
        security = xmlNewChild(header, nullptr, X("Security"), nullptr);
        wsse = xmlNewNs(security, X(kWsseNs), X("wsse"));
        xmlSetNs(security, wsse);
    } else {
        wsse = security->ns;
    }

    // References: the Body, then the named header element when there is one.
    const std::string bodyId = WsuId(d, body, ids);
    std::string headerId;
    if (!reference.empty()) {
        xmlNodePtr named = nullptr;
        for (xmlNodePtr c = header->children; c != nullptr && named == nullptr; c = c->next)
            if (c != security)
                named = FirstNamed(c->type == XML_ELEMENT_NODE ? c : nullptr, reference);
        if (named != nullptr)
            headerId = WsuId(d, named, ids);
    }

    const std::string tokenId = ids.Nowy();
    xmlNodePtr token = xmlNewTextChild(security, wsse, X("BinarySecurityToken"), X(Base64(CertDer(cert.Cert()))));
    xmlSetProp(token, X("EncodingType"), X(kBase64Binary));
    xmlSetProp(token, X("ValueType"), X(kX509v3));
    xmlNsPtr wsu = xmlSearchNsByHref(d, token, X(kWsuNs));
    if (wsu == nullptr)
        wsu = xmlNewNs(token, X(kWsuNs), X("wsu"));
    RegisterId(d, xmlNewNsProp(token, wsu, X("Id"), X(tokenId)));

    xmlNodePtr sig = xmlSecTmplSignatureCreateNsPref(d, xmlSecTransformExclC14NId, xmlSecOpenSSLTransformRsaSha1Id,
                                                     nullptr, X("ds"));
    xmlAddChild(security, sig);
    for (const std::string& id : {bodyId, headerId}) {
        if (id.empty())
            continue;
        xmlNodePtr ref = xmlSecTmplSignatureAddReference(sig, xmlSecOpenSSLTransformSha1Id, nullptr, X("#" + id), nullptr);
        xmlSecTmplReferenceAddTransform(ref, xmlSecTransformExclC14NId);
    }
    xmlNodePtr keyInfo = xmlSecTmplSignatureEnsureKeyInfo(sig, nullptr);
    xmlNodePtr str = xmlNewChild(keyInfo, wsse, X("SecurityTokenReference"), nullptr);
    xmlNodePtr tokenRef = xmlNewChild(str, wsse, X("Reference"), nullptr);
    xmlSetProp(tokenRef, X("URI"), X("#" + tokenId));
    xmlSetProp(tokenRef, X("ValueType"), X(kX509v3));

    DsigPtr ctx(xmlSecDSigCtxCreate(nullptr));
    ctx->signKey = SigningKey(cert).release();
    if (xmlSecDSigCtxSign(ctx.get(), sig) < 0)
        throw Error("Błąd podpisu: (" + TakeXmlSecError() + ")");

    xmlChar* mem = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(d, &mem, &size, "UTF-8");
    std::string out(reinterpret_cast<char*>(mem), static_cast<std::size_t>(size));
    xmlFree(mem);
    return out;
}

std::string DefaultTsaAddress()
{
    TQelProgram* program = TQelProgram::Current();
    if (program == nullptr)
        return {};
    std::string adres;
    if (program->Database() != nullptr && program->UserKey() > 0) {
        // Read afresh: the administrator may have changed it since the login.
        Transaction t(*program->Database(), {TransactionMode::ReadOnly});
        const Variant prawa =
            QueryValue(t, "SELECT Prawa FROM Osoby WHERE klucz = ?", {Variant(program->UserKey())});
        t.Commit();
        if (!prawa.IsNull()) {
            TQelParamList params(prawa.AsString());
            adres = params.ReadAsString("PodpisElektroniczny", "SerwerZnakowaniaCzasem");
        }
    }
    if (adres.empty())
        adres = program->ProgramVariables().ReadAsString("PodpisElektroniczny", "SerwerZnakowaniaCzasem");
    return adres;
}

} // namespace

// --- configuration ----------------------------------------------------------------

UstawieniaPodpisu& Ustawienia() { return S().ustawienia; }

void UstawieniaZIni(const TQelParamList& ini)
{
    auto& u = S().ustawienia;
    u.magazyn.katalogCertyfikatow = ini.ReadAsString("PodpisElektroniczny", "KatalogCertyfikatow");
    u.katalogCA = ini.ReadAsString("PodpisElektroniczny", "KatalogCA");
    u.magazyn.modulyPkcs11.clear();
    std::stringstream ss(ini.ReadAsString("PodpisElektroniczny", "ModulyPKCS11"));
    std::string item;
    while (std::getline(ss, item, ';'))
        if (!item.empty())
            u.magazyn.modulyPkcs11.push_back(item);
}

WyborCertyfikatu UstawWyborCertyfikatu(WyborCertyfikatu wybor) { return std::exchange(S().wybor, std::move(wybor)); }

PokazRaportu UstawPokazRaportu(PokazRaportu pokaz) { return std::exchange(S().pokaz, std::move(pokaz)); }

ZrodloAdresuZnacznika UstawZrodloAdresuZnacznika(ZrodloAdresuZnacznika zrodlo)
{
    return std::exchange(S().zrodloAdresu, std::move(zrodlo));
}

const std::string& WynikPodpisu() { return S().WynikPodpisu; }

const std::string& BladPodpisu() { return S().BladPodpisu; }

// --- the data module --------------------------------------------------------------

TdmXMLSecure::TdmXMLSecure() { InitXmlSec(); }

void TdmXMLSecure::OdczytajCert(const std::string& cert, const std::string& haslo)
{
    PamietajCert();
    S().CertyfikatPodpisu = OdczytajCertyfikatDowolny(cert, haslo);
}

void TdmXMLSecure::DaneCert(const std::string& cert, const std::string& haslo, std::string& numer, std::string& nazwa)
{
    auto c = OdczytajCertyfikatDowolny(cert, haslo);
    numer = NumerSeryjny(c->Cert());
    nazwa = NazwaPowszechna(c->Cert());
}

std::string TdmXMLSecure::KonwersjaCert(const std::string& cert, const std::string& haslo)
{
    if (haslo.empty())
        throw Error("Brak hasła certyfikatu");
    auto c = OdczytajCertyfikatDowolny(cert, haslo);
    return PemZKluczemSzyfrowanym(*c, haslo);
}

std::string TdmXMLSecure::dmSignXML(const std::string& source, bool ATimeStamp, bool AxAdES, bool AEnveloping,
                                    bool AIncludeKeyValue, bool AIncludeSubject, const std::string& AFileName,
                                    bool ATransformEnveloped, bool ASHA2)
{
    SprawdzOpcje(AEnveloping, ATransformEnveloped);
    Podpisujacy o;
    if (ATimeStamp)
        o.adresTSA = TsaAddressOrFail();
    o.timeStamp = ATimeStamp;
    o.xades = AxAdES;
    o.enveloping = AEnveloping;
    o.keyValue = AIncludeKeyValue;
    o.subject = AIncludeSubject;
    o.transformEnveloped = ATransformEnveloped;
    o.sha256 = ASHA2 || !AFileName.empty();
    o.plik = AFileName;
    CertyfikatPtr owned;
    TCertyfikat* cert = CertyfikatDoPodpisu(owned);
    // A certificate that fails any step is not kept, whatever caching says.
    SprawdzDoPodpisu(*cert);
    std::string out = SignDocument(source, *cert, o);
    PoPodpisie(owned);
    return out;
}

bool TdmXMLSecure::dmSignXML(const std::vector<std::string>& dokumenty, std::vector<std::string>& wyniki,
                             bool ATimeStamp, bool AxAdES, bool AEnveloping, bool AIncludeKeyValue,
                             bool AIncludeSubject, bool ATransformEnveloped)
{
    SprawdzOpcje(AEnveloping, ATransformEnveloped);
    Podpisujacy o;
    if (ATimeStamp)
        o.adresTSA = TsaAddressOrFail();
    o.timeStamp = ATimeStamp;
    o.xades = AxAdES;
    o.enveloping = AEnveloping;
    o.keyValue = AIncludeKeyValue;
    o.subject = AIncludeSubject;
    o.transformEnveloped = ATransformEnveloped;
    o.sha256 = false;
    o.signingTime = !AxAdES;
    CertyfikatPtr owned;
    TCertyfikat* cert = CertyfikatDoPodpisu(owned);
    SprawdzDoPodpisu(*cert);
    std::vector<std::string> out(dokumenty.size());
    for (std::size_t i = 0; i < dokumenty.size(); ++i)
        out[i] = SignDocument(dokumenty[i], *cert, o);
    wyniki = std::move(out);
    PoPodpisie(owned);
    return true;
}

std::string TdmXMLSecure::dmSignWSS(const std::string& source, const std::string& cert, const std::string& haslo,
                                    const std::string& reference)
{
    unsigned long kod = 0;
    CertyfikatPtr c = OdczytajCertyfikatPem(cert, haslo, kod);
    if (!c || !c->HasKey())
        throw Error(std::string(kBladOdczytu) + " : " + std::to_string(c ? static_cast<unsigned long>(PEM_R_NO_START_LINE) : ERR_GET_REASON(kod)));
    SprawdzDoPodpisu(*c);
    return SignEnvelope(source, *c, reference);
}

std::vector<std::string> TdmXMLSecure::dmVerifySignXML(const std::string& source, bool AShowVerifyData,
                                                       const std::string& czytanyElement)
{
    std::vector<std::string> lines = Verify(source, czytanyElement);
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i > 0 ? "\n" : "") + lines[i];
    if (S().pokaz)
        S().pokaz("Weryfikacja podpisu elektronicznego", text);
    else
        InfoMessage(text);
    return lines;
}

TDateTime TdmXMLSecure::dmCertValidDate(const std::string& cert, const std::string& haslo)
{
    // PEM only, as the callers store it; the end of validity needs the
    // certificate block, not the key, so the password is not used.
    (void)haslo;
    if (cert.find("-----BEGIN") == std::string::npos)
        return 0;
    BIO* bio = BIO_new_mem_buf(cert.data(), static_cast<int>(cert.size()));
    X509* c = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    ERR_clear_error();
    if (c == nullptr)
        return 0;
    const TDateTime out = WaznyDo(c);
    X509_free(c);
    return out;
}

// --- plain routines ------------------------------------------------------------------

OpcjePodpisu OpcjePodpisuDokumentu(int rodzaj, const std::string& plik, bool koperta)
{
    OpcjePodpisu o;
    o.AxAdES = true;
    o.AIncludeKeyValue = true;
    o.AIncludeSubject = false;
    if (rodzaj == 1) {
        o.ATimeStamp = true;
        o.ATransformEnveloped = true;
        return o;
    }
    if (koperta) {
        o.ATransformEnveloped = true;
        o.AFileName = plik;
    } else if (!plik.empty()) {
        o.AEnveloping = true;
        o.AFileName = plik;
    } else {
        o.ATransformEnveloped = true;
    }
    return o;
}

void WczytajCert(const std::string& cert, const std::string& haslo)
{
    TdmXMLSecure dm;
    // Unreadable data or a wrong password: nothing cached, caching stays on.
    try {
        dm.OdczytajCert(cert, haslo);
    } catch (const Error&) {
        S().CertyfikatPodpisu.reset();
    } catch (...) {
        S().CertyfikatPodpisu.reset();
        throw;
    }
}

void PamietajCert()
{
    S().CertyfikatPodpisu.reset();
    S().ZapamietywanieCert = true;
}

bool JestPamietanyCert() { return static_cast<bool>(S().CertyfikatPodpisu); }

void ZapomnijCert()
{
    S().CertyfikatPodpisu.reset();
    S().ZapamietywanieCert = false;
}

bool PodpiszXML(const std::string& source, const OpcjePodpisu& o)
{
    S().BladPodpisu.clear();
    try {
        TdmXMLSecure dm;
        S().WynikPodpisu = dm.dmSignXML(source, o.ATimeStamp, o.AxAdES, o.AEnveloping, o.AIncludeKeyValue,
                                        o.AIncludeSubject, o.AFileName, o.ATransformEnveloped, o.ASHA2);
        return true;
    } catch (const Error& e) {
        S().WynikPodpisu = source;
        S().BladPodpisu = e.what();
        return false;
    }
}

bool PodpiszXMLWiele(const std::vector<std::string>& dokumenty, std::vector<std::string>& wyniki, const OpcjePodpisu& o)
{
    S().BladPodpisu.clear();
    S().WynikPodpisu.clear();
    try {
        TdmXMLSecure dm;
        return dm.dmSignXML(dokumenty, wyniki, o.ATimeStamp, o.AxAdES, o.AEnveloping, o.AIncludeKeyValue,
                            o.AIncludeSubject, o.ATransformEnveloped);
    } catch (const Error& e) {
        S().BladPodpisu = e.what();
        return false;
    }
}

void ZapomnijWynikPodpisu()
{
    std::string& w = S().WynikPodpisu;
    if (!w.empty())
        OPENSSL_cleanse(w.data(), w.size());
    w.clear();
}

bool PodpiszWSS(const std::string& source, const std::string& cert, const std::string& haslo,
                const std::string& reference)
{
    S().BladPodpisu.clear();
    try {
        TdmXMLSecure dm;
        S().WynikPodpisu = dm.dmSignWSS(source, cert, haslo, reference);
        return true;
    } catch (const Error& e) {
        S().WynikPodpisu = source;
        S().BladPodpisu = e.what();
        return false;
    }
}

std::vector<std::string> WeryfikujPodpisXML(const std::string& source, bool pokaz, const std::string& czytanyElement)
{
    TdmXMLSecure dm;
    return dm.dmVerifySignXML(source, pokaz, czytanyElement);
}

TDateTime DataWaznosciCert(const std::string& cert, const std::string& haslo)
{
    TdmXMLSecure dm;
    return dm.dmCertValidDate(cert, haslo);
}

bool PodpiszXMLReferencje(const std::string& source, const std::string& pem, const std::string& haslo,
                          const std::vector<std::string>& referencje, const AlgorytmyPodpisuXML& algorytmy)
{
    S().BladPodpisu.clear();
    S().WynikPodpisu.clear();
    try {
        InitXmlSec();
        if (referencje.empty())
            throw Error("Błąd podpisu: brak elementów do podpisania");
        const CertyfikatPtr cert = OdczytajCertyfikatDowolny(pem, haslo);
        SprawdzDoPodpisu(*cert);
        Podpisujacy o;
        o.xades = true;
        o.sha256 = algorytmy.sha256;
        o.exclusiveC14n = algorytmy.exclusiveC14n;
        o.referencje = referencje;
        S().WynikPodpisu = SignDocument(source, *cert, o);
        return true;
    } catch (const std::exception& e) {
        S().BladPodpisu = e.what();
        return false;
    }
}

void DaneCertyfikatu(const std::string& cert, const std::string& haslo, std::string& numer, std::string& nazwa)
{
    TdmXMLSecure dm;
    dm.DaneCert(cert, haslo, numer, nazwa);
}

std::string AdresSerweraZnakowaniaCzasem()
{
    if (S().zrodloAdresu)
        return S().zrodloAdresu();
    return DefaultTsaAddress();
}

std::string KonwersjaCertyfikatu(const std::string& cert, const std::string& haslo)
{
    TdmXMLSecure dm;
    return dm.KonwersjaCert(cert, haslo);
}

namespace {

// The store and the rows that can sign now (valid, with a key), store order.
std::vector<WierszCertyfikatu> RowsToChoose(const std::vector<PozycjaMagazynu>& all)
{
    std::vector<WierszCertyfikatu> rows;
    const long long now = static_cast<long long>(std::time(nullptr));
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].kluczPrywatny && WaznyWChwili(all[i].cert.get(), now))
            rows.push_back(WierszDla(all[i], static_cast<int>(i) + 1));
    return rows;
}

} // namespace

std::vector<WierszCertyfikatu> CertyfikatyDoWyboru()
{
    return RowsToChoose(CertyfikatyMagazynu(S().ustawienia.magazyn));
}

CertyfikatPtr WybierzCertyfikat()
{
    InitXmlSec();
    const auto all = CertyfikatyMagazynu(S().ustawienia.magazyn);
    const std::vector<WierszCertyfikatu> rows = RowsToChoose(all);
    int chosen = -1;
    if (rows.size() == 1)
        chosen = 0;
    else if (rows.size() > 1 && S().wybor)
        chosen = S().wybor(rows);
    if (chosen < 0 || chosen >= static_cast<int>(rows.size()))
        return nullptr;
    const int lp = rows[static_cast<std::size_t>(chosen)].Lp;
    if (lp <= 0)
        return nullptr;
    return OtworzPozycje(all[static_cast<std::size_t>(lp - 1)]);
}

// --- the batch guard -------------------------------------------------------------------

StrazCertyfikatu::StrazCertyfikatu(TdmSystem& system, const SecretKey& klucz, std::int64_t osoba)
{
    CertyfikatOsoby dane = PobierzCertyfikatOsoby(system, klucz, osoba);
    if (!dane.Certyfikat.empty())
        WczytajCert(dane.Certyfikat, dane.Haslo);
    else
        PamietajCert();
    WipeString(dane.Haslo);
}

StrazCertyfikatu::StrazCertyfikatu(std::string cert, std::string haslo)
{
    if (!cert.empty())
        WczytajCert(cert, haslo);
    else
        PamietajCert();
    WipeString(haslo);
}

StrazCertyfikatu::~StrazCertyfikatu() { ZapomnijCert(); }

} // namespace qel
