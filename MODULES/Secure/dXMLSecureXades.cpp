// The signature of a document in the XMLDSig and XAdES forms: the template,
// the xmlsec signature, the signed properties and the time stamp, and the
// layout of the signature in the document.
#include "dXMLSecureWewn.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <libxml/c14n.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/templates.h>

#include "QelEncoding.h"
#include "QelTimeStamp.h"

namespace qel::podpisxml {

namespace {

// Signs an XML document with xmlsec, either placing the signature inside the root element or
// wrapping the document in the signature. SignDocument builds a template in the parsed tree, adds
// the signed XAdES properties when wanted, indents it, and lets xmlsec compute the digests and the
// signature value. Whitespace counts in signed data, so Layout runs over the whole signature
// before signing and afterwards only over parts outside the signed data. The time stamp has to
// wait for the finished SignatureValue. The result is serialised canonically and, if a path is
// given, also written to a file.
constexpr const char* kXadesNs = "http://uri.etsi.org/01903/v1.3.2#";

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

// Negative counts become zero: ReflowBase64 passes depth - 1, and -1 cast to size_t would ask for
// a huge string.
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
    // A 344-character value, as a 2048-bit RSA signature gives, becomes five lines of 64 and one
    // of 24. Exactly 64 characters stay on one line, and so do SHA-1 and SHA-256 digests with 28
    // and 44.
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
    // Old blank text goes first, otherwise the new indentation would be added to it. The next
    // pointer is read before the node is freed; text with other characters is kept.
    for (xmlNodePtr c = node->children; c != nullptr;) {
        xmlNodePtr next = c->next;
        if (c->type == XML_TEXT_NODE && OnlyBlanks(c->content)) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        }
        c = next;
    }
    // At depth 1 each child element is preceded by LF and two tabs, and the closing tag by LF and
    // one tab.
    for (xmlNodePtr c = node->children; c != nullptr; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        xmlAddPrevSibling(c, xmlNewDocText(node->doc, X("\n" + Tabs(depth + 1))));
        Layout(c, depth + 1, reflow, skip);
    }
    xmlAddChild(node, xmlNewDocText(node->doc, X("\n" + Tabs(depth))));
}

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

// Goes through BIGNUM because a certificate serial number can be 20 octets long, more than a
// 64-bit integer holds.
std::string SerialDecimal(X509* cert)
{
    BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(cert), nullptr);
    char* dec = BN_bn2dec(bn);
    std::string out = dec != nullptr ? dec : "0";
    OPENSSL_free(dec);
    BN_free(bn);
    return out;
}

// The canonical form of one element (inclusive C14N 1.0), through xmlsec.
std::string Canonical(xmlDocPtr doc, xmlNodePtr node)
{
    xmlSecTransformCtxPtr ctx = xmlSecTransformCtxCreate();
    if (ctx == nullptr)
        throw Error("Błąd podpisu: (" + TakeXmlSecError() + ")");
    std::string out;
    // The node set is the element with its descendants, without comments. The inclusive form also
    // takes in namespace declarations from ancestors, so the element must already stand in its
    // final place.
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
    // xmlNewTextChild escapes the text, so a name with an ampersand in it stays correct. Empty
    // text gives an element without a text node.
    return xmlNewTextChild(parent, ns, X(name), text.empty() ? nullptr : X(text));
}

} // namespace

// Signs one document: template, xmlsec signature, time stamp, layout, the
// canonical serialisation.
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
        // The old root is detached before the signature takes its place as document element, and
        // belongs to no tree until it is hung under Object. The reference then covers Object with
        // the document inside.
        xmlUnlinkNode(root);
        xmlDocSetRootElement(d, sig);
        xmlNodePtr obj = xmlSecTmplSignatureAddObject(sig, X(objId), nullptr, nullptr);
        xmlAddChild(obj, root);
        documentNode = root;
        uri = "#" + objId;
    } else {
        // A root with Id doc1 is referenced as #doc1; a missing or empty Id leaves the URI empty,
        // which in XMLDSig means the whole document.
        xmlChar* id = xmlGetProp(root, X("Id"));
        if (id != nullptr && *id != 0) {
            uri = "#" + Text(id);
            RegisterId(d, xmlHasProp(root, X("Id")));
        }
        xmlFree(id);
        // The line end before the signature lies in the signed content of root, so it is added now
        // and not after signing.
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
            // No match and several matches are refused alike: with a duplicate, the URI could
            // resolve to an element other than the one meant.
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
        // Puts the signing time and certificate data under the signature. The reference names
        // SignedProperties alone, so that unsigned properties can be added beside it later.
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
        // SigningTime precedes SigningCertificate, the order the XAdES schema fixes.
        if (o.signingTime)
            Child(ssp, xades, "SigningTime", UtcNow());
        xmlNodePtr certNode = Child(Child(ssp, xades, "SigningCertificate"), xades, "Cert");
        xmlNodePtr certDigest = Child(certNode, xades, "CertDigest");
        xmlNodePtr dm = Child(certDigest, ds, "DigestMethod");
        xmlSetProp(dm, X("Algorithm"), o.sha256 ? xmlSecHrefSha256 : xmlSecHrefSha1);
        // The digest is taken over the DER certificate and ties the signature to this one
        // certificate, not just to its key.
        Child(certDigest, ds, "DigestValue", Base64(Digest(CertDer(cert.Cert()), o.sha256 ? EVP_sha256() : EVP_sha1())));
        xmlNodePtr issuerSerial = Child(certNode, xades, "IssuerSerial");
        Child(issuerSerial, ds, "X509IssuerName", NazwaX509(cert.Cert(), true));
        Child(issuerSerial, ds, "X509SerialNumber", SerialDecimal(cert.Cert()));
    }

    xmlNodePtr keyInfo = xmlSecTmplSignatureEnsureKeyInfo(sig, nullptr);
    xmlNodePtr x509 = xmlSecTmplKeyInfoAddX509Data(keyInfo);
    // An empty node; xmlsec fills it at signing from the certificate that SigningKey attached to
    // the key.
    xmlSecTmplX509DataAddCertificate(x509);
    if (o.subject) {
        xmlSecTmplX509DataAddIssuerSerial(x509);
        xmlSecTmplX509DataAddSubjectName(x509);
    }
    if (o.keyValue)
        xmlSecTmplKeyInfoAddKeyValue(keyInfo);

    // The indentation becomes part of SignedInfo, SignedProperties and Object, so it must precede
    // signing. documentNode, set only in the enveloping form, keeps the wrapped document as it was
    // parsed.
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
            // Cleared and then added as raw text, since xmlNodeSetContent would read an ampersand
            // in a name as the start of an entity.
            xmlNodeSetContent(subjectName, nullptr);
            xmlNodeAddContent(subjectName, X(NazwaX509(cert.Cert())));
        }
    }
    // This element can still be rewrapped after signing because the signature is computed over
    // SignedInfo, not over SignatureValue.
    xmlNodePtr signatureValue = FindChild(sig, "SignatureValue", reinterpret_cast<const char*>(xmlSecDSigNs));
    // Laid out before the time stamp: the stamp covers this element as written.
    ReflowBase64(signatureValue, 1);
    if (o.timeStamp) {
        OpcjeZnacznikaCzasu tsa;
        tsa.adres = o.adresTSA;
        tsa.sha256 = o.sha256;
        tsa.limitCzasu = S().ustawienia.limitCzasuZnacznika;
        // The stamp is over the canonical SignatureValue element with its tags, not over the
        // decoded bytes. From here on neither that element nor the namespaces in scope for it may
        // change.
        const std::string token = ZnacznikCzasu(tsa, Canonical(d, signatureValue));
        // A time stamp implies properties, so qualifying and xades are set here.
        xmlNodePtr usp = Child(Child(qualifying, xades, "UnsignedProperties"), xades, "UnsignedSignatureProperties");
        xmlNodePtr sts = Child(usp, xades, "SignatureTimeStamp");
        xmlSetProp(sts, X("Id"), X(ids.Nowy()));
        xmlNodePtr cm = Child(sts, ds, "CanonicalizationMethod");
        // Must name the algorithm Canonical uses, or a verifier would hash different bytes.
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
            // The text was LF and two tabs, written by Layout to close QualifyingProperties; it
            // becomes LF and three tabs.
            xmlNodeSetContent(up->prev, nullptr);
            xmlNodeAddContent(up->prev, X("\n" + Tabs(3)));
        } else {
            xmlAddPrevSibling(up, xmlNewDocText(d, X("\n" + Tabs(3))));
        }
        xmlAddChild(qualifying, xmlNewDocText(d, X("\n" + Tabs(2))));
    }

    xmlChar* mem = nullptr;
    // Canonical output is UTF-8 without an XML declaration, and comments are left out.
    const int size = xmlC14NDocDumpMemory(d, nullptr, XML_C14N_1_0, nullptr, 0, &mem);
    if (size < 0)
        throw Error("Błąd podpisu: (zapis dokumentu)");
    std::string out(reinterpret_cast<char*>(mem), static_cast<std::size_t>(size));
    xmlFree(mem);
    // Canonicalisation drops whitespace after the document element, so this line end does not
    // affect the signature.
    out += '\n';
    // The file gets the same bytes as the returned string, and a failed write fails the whole call
    // although the signature was made.
    if (!o.plik.empty()) {
        try {
            WriteFileBytes(o.plik, out);
        } catch (const Error&) {
            throw Error("Błąd zapisu pliku " + o.plik);
        }
    }
    return out;
}

} // namespace qel::podpisxml
