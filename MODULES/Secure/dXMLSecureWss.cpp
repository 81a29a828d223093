// The SOAP envelope signed in the WS-Security form.
#include "dXMLSecureWewn.h"

#include <string>

#include <xmlsec/openssl/evp.h>
#include <xmlsec/templates.h>



namespace qel::podpisxml {

namespace {

// Adds a WS-Security signature to a SOAP envelope held in a string and returns the signed envelope
// as UTF-8 text. SignEnvelope parses the text, finds or makes the Header and its Security element,
// and has WsuId give each signed element an identifier that a reference can point to. The
// certificate goes in as a binary token, which KeyInfo only refers to. xmlsec then fills the
// template, so the tree must be complete before signing and is written out unchanged after it.
constexpr const char* kWsseNs = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
constexpr const char* kWsuNs = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
constexpr const char* kX509v3 =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0#X509v3";
constexpr const char* kBase64Binary =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary";

xmlNodePtr ElementChild(xmlNodePtr parent, const char* name)
{
    for (xmlNodePtr c = parent != nullptr ? parent->children : nullptr; c != nullptr; c = c->next)
        if (c->type == XML_ELEMENT_NODE && Text(c->name) == name)
            return c;
    return nullptr;
}

// Searches node, its following siblings and their subtrees depth first, so the result is the first
// match in document order and an outer element wins over one nested in it. A null start gives
// null.
xmlNodePtr FirstNamed(xmlNodePtr node, const std::string& name)
{
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        std::string qualified = Text(node->name);
        if (node->ns != nullptr && node->ns->prefix != nullptr)
            qualified = Text(node->ns->prefix) + ":" + qualified;
        // The prefix is compared as the document writes it: an element written wsa:To matches both
        // To and wsa:To, but not another prefix bound to the same namespace.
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
    // Without a DTD libxml does not treat a wsu:Id attribute as an ID, and xmlsec needs one to
    // resolve a reference such as #id-5.
    RegisterId(doc, attr);
    return NodeText(reinterpret_cast<xmlNodePtr>(attr));
}

} // namespace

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
        // Header takes the envelope's namespace and goes before Body, the order SOAP prescribes.
        header = xmlNewDocNode(d, envelope->ns, X("Header"), nullptr);
        xmlAddPrevSibling(body, header);
    }
    RegisterIds(d, envelope, "Id");
    Identyfikatory ids(d);

    xmlNodePtr security = nullptr;
    // There is no early exit: with several Security elements in the header the last one is used.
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
    // Stays empty when no element was asked for or none matched; the reference loop then skips it
    // and the signature covers Body alone.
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
    // Searched from the token upwards, so the token must be attached by now; a wsu prefix that
    // WsuId declared on Body is out of scope here.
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
        // Exclusive canonicalisation keeps unused namespace declarations of the surrounding
        // envelope out of the digest.
        xmlSecTmplReferenceAddTransform(ref, xmlSecTransformExclC14NId);
    }
    xmlNodePtr keyInfo = xmlSecTmplSignatureEnsureKeyInfo(sig, nullptr);
    xmlNodePtr str = xmlNewChild(keyInfo, wsse, X("SecurityTokenReference"), nullptr);
    xmlNodePtr tokenRef = xmlNewChild(str, wsse, X("Reference"), nullptr);
    xmlSetProp(tokenRef, X("URI"), X("#" + tokenId));
    xmlSetProp(tokenRef, X("ValueType"), X(kX509v3));

    DsigPtr ctx(xmlSecDSigCtxCreate(nullptr));
    // The context owns the key from here on and destroys it with itself.
    ctx->signKey = SigningKey(cert).release();
    if (xmlSecDSigCtxSign(ctx.get(), sig) < 0)
        throw Error("Błąd podpisu: (" + TakeXmlSecError() + ")");

    xmlChar* mem = nullptr;
    int size = 0;
    // Written without reformatting: whitespace added inside Body or the signed header element
    // would change the digested content.
    xmlDocDumpMemoryEnc(d, &mem, &size, "UTF-8");
    std::string out(reinterpret_cast<char*>(mem), static_cast<std::size_t>(size));
    xmlFree(mem);
    return out;
}

} // namespace qel::podpisxml
