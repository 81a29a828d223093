// The verification of an XML signature and its report: the references and
// what they cover, the signature value, and the signer's certificate with its
// chain, revocation lists and OCSP status.
#include "dXMLSecureWewn.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <openssl/err.h>
#include <openssl/ocsp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <xmlsec/openssl/app.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>

#include "QelEncoding.h"
#include "QelHttp.h"

namespace qel::podpisxml {

namespace {

// Depth-first search in document order through node, its following siblings and their descendants.
// The first match wins, so with several signatures Verify reports on the one that comes first. A
// null node gives null.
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

// The caller owns the certificates returned and must release each with X509_free, as Verify does
// after the chain check. An entry that does not decode is skipped, so the result may be shorter
// than the list in KeyInfo, or empty.
std::vector<X509*> SignatureCerts(xmlNodePtr keyInfo)
{
    std::vector<X509*> out;
    // KeyInfo may hold several X509Data elements, each with several certificates. The walk starts
    // at the first and tests each later sibling by name.
    for (xmlNodePtr data = FindChild(keyInfo, "X509Data"); data != nullptr; data = data->next) {
        if (data->type != XML_ELEMENT_NODE || Text(data->name) != "X509Data")
            continue;
        for (xmlNodePtr c = data->children; c != nullptr; c = c->next) {
            if (c->type != XML_ELEMENT_NODE || Text(c->name) != "X509Certificate")
                continue;
            // Base64 text in XML is usually wrapped and indented, so blanks, tabs and line ends
            // are removed before decoding.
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
            // d2i_X509 moves the pointer it is given past the bytes it read, so it gets this
            // separate variable rather than der's own.
            const auto* p = reinterpret_cast<const unsigned char*>(der.data());
            if (X509* cert = d2i_X509(nullptr, &p, static_cast<long>(der.size())))
                out.push_back(cert);
        }
    }
    // Failed parses leave entries in OpenSSL's per-thread error queue. They are dropped here so
    // that later calls do not report them as their own.
    ERR_clear_error();
    return out;
}

// The CRL named by the certificate's distribution points (http/https only);
// null when there is none or it cannot be fetched: the check is not mandatory.
X509_CRL* FetchCrl(X509* cert)
{
    // The decoded extension is a new object owned here, or null when the certificate has none. The
    // loop tests for null and pop_free releases it at the end.
    auto* points = static_cast<STACK_OF(DIST_POINT)*>(X509_get_ext_d2i(cert, NID_crl_distribution_points, nullptr, nullptr));
    X509_CRL* crl = nullptr;
    // Both loops stop at the first list that parses. A failed download or unreadable body moves on
    // to the next address.
    for (int i = 0; points != nullptr && crl == nullptr && i < sk_DIST_POINT_num(points); ++i) {
        DIST_POINT* dp = sk_DIST_POINT_value(points, i);
        // Type 0 is the full-name form, the one in which name.fullname is the valid member of the
        // union. A name relative to the issuer has another type and is passed over.
        if (dp->distpoint == nullptr || dp->distpoint->type != 0)
            continue;
        GENERAL_NAMES* names = dp->distpoint->name.fullname;
        for (int j = 0; crl == nullptr && j < sk_GENERAL_NAME_num(names); ++j) {
            GENERAL_NAME* gn = sk_GENERAL_NAME_value(names, j);
            if (gn->type != GEN_URI)
                continue;
            // An ASN.1 string carries its own length, so the address is copied by pointer and
            // length and not as a C string.
            WymianaHttp w;
            w.adres.assign(reinterpret_cast<const char*>(ASN1_STRING_get0_data(gn->d.uniformResourceIdentifier)),
                           static_cast<std::size_t>(ASN1_STRING_length(gn->d.uniformResourceIdentifier)));
            w.limitCzasu = S().ustawienia.limitCzasuOdwolan;
            // The size limit is 20 * 1024 * 1024 = 20971520 bytes. The time limit comes from the
            // settings and applies per address, so a certificate with several dead addresses can
            // wait several times.
            w.limitRozmiaru = 20 * 1024 * 1024;
            std::string body, blad;
            if (!WykonajHttp(w, body, blad))
                continue;
            // DER is tried first. When that fails the same bytes are read as PEM. The list's
            // signature is not checked here; that happens inside X509_verify_cert.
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

// Nieznany keeps CheckOcsp asking the next responder, while the other two end its loop.
// CertificateLine reacts only to Odwolany, so Dobry and Nieznany lead to the same report.
enum class StanOcsp { Nieznany, Dobry, Odwolany };

// The certificate's status from the OCSP responders it names (http/https
// only, with a nonce, the reply verified against the same trust); unknown
// when there is none or no usable answer: the check is not mandatory.
StanOcsp CheckOcsp(X509* cert, X509* issuer, X509_STORE* store, STACK_OF(X509)* untrusted)
{
    // The list of addresses is a copy owned here. X509_email_free is the matching release function
    // despite its name.
    STACK_OF(OPENSSL_STRING)* urls = X509_get1_ocsp(cert);
    StanOcsp out = StanOcsp::Nieznany;
    for (int i = 0; urls != nullptr && out == StanOcsp::Nieznany && i < sk_OPENSSL_STRING_num(urls); ++i) {
        OCSP_REQUEST* req = OCSP_REQUEST_new();
        OCSP_CERTID* id = OCSP_cert_to_id(EVP_sha1(), cert, issuer);
        // OCSP_request_add0_id hands id over to the request, which frees it. The copy is used to
        // find the answer in the reply and is freed separately.
        OCSP_CERTID* idCopy = OCSP_CERTID_dup(id);
        OCSP_request_add0_id(req, id);
        // A null value with length -1 asks OpenSSL to generate a random nonce of its default
        // length. The reply is compared with it below.
        OCSP_request_add1_nonce(req, nullptr, -1);
        unsigned char* der = nullptr;
        const int len = i2d_OCSP_REQUEST(req, &der);
        WymianaHttp w;
        w.adres = sk_OPENSSL_STRING_value(urls, i);
        w.post = true;
        // A failed encoding gives a length of zero or less. The body is then empty instead of
        // being built with a negative length.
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
        // A successful response status says that the responder processed the request. It does not
        // say that the certificate is good; that is in the basic response.
        OCSP_BASICRESP* basic = resp != nullptr && OCSP_response_status(resp) == OCSP_RESPONSE_STATUS_SUCCESSFUL
                                    ? OCSP_response_get1_basic(resp)
                                    : nullptr;
        int status = -1, reason = 0;
        ASN1_GENERALIZEDTIME *revoked = nullptr, *thisUpdate = nullptr, *nextUpdate = nullptr;
        // The tests run in order and one failure leaves the status unknown. The request carries a
        // nonce, so a reply without one gives -1 and is refused, as is a differing one (0). The
        // validity test allows 300 seconds of clock difference: a reply with nextUpdate 12:00:00
        // passes until 12:05:00. The final -1 sets no limit on the age of thisUpdate.
        if (basic != nullptr && OCSP_check_nonce(req, basic) > 0 && OCSP_basic_verify(basic, untrusted, store, 0) == 1 &&
            OCSP_resp_find_status(basic, idCopy, &status, &reason, &revoked, &thisUpdate, &nextUpdate) == 1 &&
            OCSP_check_validity(thisUpdate, nextUpdate, 300, -1) == 1) {
            // An answer of "unknown" from the responder matches neither branch, so out stays
            // Nieznany and the next address is asked.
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

// Adds the certificates of the regular files directly in the folder, whatever their extension, to
// the store's trust anchors. Subfolders are not entered, and an empty setting or a path that is
// not a folder adds nothing.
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
        // A PEM file may hold a bundle, so it is read until no further certificate is found. Only
        // a file that gave none is then tried as a single DER certificate.
        bool any = false;
        while (X509* c = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
            // The store takes its own reference to the certificate, so the local one is released
            // straight away.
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
    // Trust anchors are the system's default locations plus the configured folder. The
    // certificates sent with the signature go to the untrusted stack instead: they can help build
    // the chain but cannot end it.
    X509_STORE* store = X509_STORE_new();
    X509_STORE_set_default_paths(store);
    AddCaFolder(store, S().ustawienia.katalogCA);
    // The stack borrows the pointers in certs. It is therefore released with sk_X509_free, which
    // frees the stack alone, and Verify remains the owner of the certificates.
    STACK_OF(X509)* untrusted = sk_X509_new_null();
    for (X509* c : certs)
        sk_X509_push(untrusted, c);
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    X509_STORE_CTX_init(ctx, store, signer, untrusted);
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx);
    // Validity is judged at the time passed in, which is the moment Verify started, not a signing
    // time stated in the document.
    X509_VERIFY_PARAM_set_time(param, at);
    STACK_OF(X509_CRL)* crls = sk_X509_CRL_new_null();
    // The CRL flag is set only once a list has been fetched. With the flag on and no list,
    // X509_verify_cert would fail, and revocation would become mandatory. The flag used covers the
    // signer's certificate alone, not its issuers.
    if (X509_CRL* crl = FetchCrl(signer)) {
        sk_X509_CRL_push(crls, crl);
        // The context borrows this stack, so crls has to live until after X509_STORE_CTX_free.
        X509_STORE_CTX_set0_crls(ctx, crls);
        X509_VERIFY_PARAM_set_flags(param, X509_V_FLAG_CRL_CHECK);
    }
    const int ok = X509_verify_cert(ctx);
    const int err = X509_STORE_CTX_get_error(ctx);
    StanOcsp ocsp = StanOcsp::Nieznany;
    // OCSP is asked only for a chain that has already been verified, because the request needs the
    // issuer. Element 0 of the chain is the signer and element 1 its issuer; a self-signed anchor
    // gives a chain of length 1 and no request.
    if (ok == 1) {
        STACK_OF(X509)* chain = X509_STORE_CTX_get1_chain(ctx);
        if (chain != nullptr && sk_X509_num(chain) > 1)
            ocsp = CheckOcsp(signer, sk_X509_value(chain, 1), store, untrusted);
        // get1_chain raises the reference count of each certificate, so the elements are released
        // together with the stack.
        sk_X509_pop_free(chain, X509_free);
    }
    X509_STORE_CTX_free(ctx);
    sk_X509_CRL_pop_free(crls, X509_CRL_free);
    sk_X509_free(untrusted);
    X509_STORE_free(store);
    ERR_clear_error();
    // An unknown OCSP status counts as valid and gives an empty string; a revoked one overrides
    // the good chain.
    if (ok == 1)
        return ocsp == StanOcsp::Odwolany ? "Certyfikat jest nieważny" : std::string();
    // Three outcomes are told apart: a self-signed end not among the anchors, a chain with a
    // missing issuer, and the rest. An expired certificate or one revoked by the CRL falls to the
    // default text.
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
    // Without any one of the four elements there is nothing to compute, so the answer is false and
    // not an exception.
    if (signedInfo == nullptr || c14nNode == nullptr || methodNode == nullptr || valueNode == nullptr)
        return false;
    xmlSecTransformCtxPtr ctx = xmlSecTransformCtxCreate();
    bool ok = false;
    xmlSecNodeSetPtr nodes = nullptr;
    if (ctx != nullptr) {
        // Transforms are chained in the order in which they are read: the canonicalization must
        // come first so that its output feeds the signature method.
        xmlSecTransformPtr c14n = xmlSecTransformCtxNodeRead(ctx, c14nNode, xmlSecTransformUsageC14NMethod);
        xmlSecTransformPtr method = c14n != nullptr ? xmlSecTransformCtxNodeRead(ctx, methodNode, xmlSecTransformUsageSignatureMethod) : nullptr;
        if (method != nullptr) {
            // The operation must be set before the chain is executed, since the method would
            // otherwise not know that it is to verify.
            method->operation = xmlSecTransformOperationVerify;
            // The node set is SignedInfo with its descendants. The 1 keeps comments in, leaving it
            // to the canonicalization method to drop or retain them.
            nodes = xmlSecNodeSetGetChildren(doc, signedInfo, 1, 0);
            // Setting the key fails when its type does not suit the method, for example an RSA
            // method with another kind of key. Execution feeds the data, and the last call
            // compares the result with SignatureValue.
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
    // The returned error text is discarded: the caller learns of a failure through false alone.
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

// Scope guard: the constructor installs the refusing loader and the destructor restores the
// earlier one, also when an exception leaves the scope. The loader is a process-wide libxml2
// setting, so the guard must exist before parsing starts. Copying is disabled because each copy
// would restore the loader once more.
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
    // Both subsets are checked after parsing. The exception ends up as an error line in Verify's
    // report.
    if (doc->intSubset != nullptr || doc->extSubset != nullptr)
        throw Error("Dokument z deklaracją DTD nie jest weryfikowany");
    return doc;
}

// These seven transforms must stay in step with those enabled in RestrictVerification. A transform
// listed here but not enabled there would pass the assessment and then fail inside xmlsec.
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
    // xmlsec takes an empty list of enabled key data as "everything allowed". Adding entries is
    // what turns it into a restriction.
    for (xmlSecKeyDataId id : {xmlSecOpenSSLKeyDataX509Id, xmlSecKeyDataValueId, xmlSecOpenSSLKeyDataRsaId,
                               xmlSecKeyDataNameId})
        xmlSecPtrListAdd(&kctx->enabledKeyData, const_cast<void*>(static_cast<const void*>(id)));
}

// The xmlsec context of a verification: same-document references only, no
// manifests, no retrieval methods, only the transforms and methods the
// signatures of this suite and of its peers use.
void RestrictVerification(xmlSecDSigCtxPtr ctx)
{
    // This permits URI="" and the "#..." forms; AssessReferences has already narrowed the latter
    // to a plain "#id".
    ctx->enabledReferenceUris = xmlSecTransformUriTypeEmpty | xmlSecTransformUriTypeSameDocument;
    ctx->flags |= XMLSEC_DSIG_FLAGS_IGNORE_MANIFESTS;
    RestrictKeyInfo(&ctx->keyInfoReadCtx);
    // The digest methods belong in this list too, because xmlsec checks DigestMethod against the
    // transforms enabled for references.
    for (xmlSecTransformId id :
         {xmlSecTransformEnvelopedId, xmlSecTransformInclC14NId, xmlSecTransformInclC14NWithCommentsId,
          xmlSecTransformInclC14N11Id, xmlSecTransformInclC14N11WithCommentsId, xmlSecTransformExclC14NId,
          xmlSecTransformExclC14NWithCommentsId, xmlSecOpenSSLTransformSha1Id, xmlSecOpenSSLTransformSha256Id,
          xmlSecOpenSSLTransformSha384Id, xmlSecOpenSSLTransformSha512Id})
        xmlSecDSigCtxEnableReferenceTransform(ctx, id);
    // The canonicalization of SignedInfo and the signature method share this list. Signature
    // methods outside RSA with SHA-1, SHA-256, SHA-384 or SHA-512 are refused.
    for (xmlSecTransformId id :
         {xmlSecTransformInclC14NId, xmlSecTransformInclC14NWithCommentsId, xmlSecTransformInclC14N11Id,
          xmlSecTransformInclC14N11WithCommentsId, xmlSecTransformExclC14NId, xmlSecTransformExclC14NWithCommentsId,
          xmlSecOpenSSLTransformRsaSha1Id, xmlSecOpenSSLTransformRsaSha256Id, xmlSecOpenSSLTransformRsaSha384Id,
          xmlSecOpenSSLTransformRsaSha512Id})
        xmlSecDSigCtxEnableSignatureTransform(ctx, id);
}

// Works on bytes: those from 0x80 up belong to multi-byte UTF-8 characters and are accepted as
// letters. "Doc-1" passes, "1Doc" fails on its first character, and "xpointer(/)" fails on the
// parenthesis, so a pointer expression is not mistaken for an ID.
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

// Collects matches in document order, including those nested inside another match. The namespace
// is ignored, so two elements with the same local name count as two whatever their prefixes.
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

// Climbs from node through its parents. An element counts as its own ancestor, and a null node
// gives false.
bool AncestorOrSelf(xmlNodePtr ancestor, xmlNodePtr node)
{
    for (; node != nullptr; node = node->parent)
        if (node == ancestor)
            return true;
    return false;
}

// Limits how much of a value from the document enters the report. A value of 100 bytes is kept
// whole; one of 150 becomes its first 100 bytes and three dots.
std::string Shown(const std::string& uri)
{
    constexpr std::size_t kMax = 100;
    return uri.size() <= kMax ? uri : uri.substr(0, kMax) + "...";
}

// What the references of a signature point at and whether they cover the
// element the caller reads; the reasons of every refusal, in order.
struct OcenaReferencji {
    // One entry is enough for Verify to report the references as incorrect, even when all digests
    // match.
    std::vector<std::string> powody;
    bool bezXmlsec = false;   // a reference xmlsec must not be given (it would fetch or fail)
    // A reference without an address stands for the element the caller
    // names: xmlsec would take the whole document for it, so every
    // reference is checked here against the element it covers.
    bool bezAdresu = false;
    // Pairs a Reference element with the element it covers. Both pointers belong to the document
    // and hold only while it lives.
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
    // A missing digest method, digest value or target counts as a mismatch.
    if (method == nullptr || value == nullptr || target == nullptr)
        return false;
    xmlSecTransformCtxPtr ctx = xmlSecTransformCtxCreate();
    if (ctx == nullptr)
        return false;
    bool ok = false;
    xmlSecNodeSetPtr nodes = nullptr;
    // Transforms are optional. When present they are read before the digest method, so the digest
    // ends the chain and works on their output.
    if (transforms == nullptr || xmlSecTransformCtxNodesListRead(ctx, transforms, xmlSecTransformUsageDSigTransform) >= 0) {
        xmlSecTransformPtr digest = xmlSecTransformCtxNodeRead(ctx, method, xmlSecTransformUsageDigestMethod);
        if (digest != nullptr) {
            digest->operation = xmlSecTransformOperationVerify;
            // The first 0 leaves comments out of the set and the second asks for the element's own
            // subtree rather than everything outside it.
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

// Resolves each Reference to a single element, then checks that one of those elements contains
// what the caller reads. Matching digests alone would not show that, since they may belong to
// another part of the document. Verify must call RegisterIds first, because the ID table is
// consulted here.
OcenaReferencji AssessReferences(xmlDocPtr d, xmlNodePtr sig, const std::string& czytany)
{
    OcenaReferencji wynik;
    const char* dsig = reinterpret_cast<const char*>(xmlSecDSigNs);
    xmlNodePtr root = xmlDocGetRootElement(d);
    // A covered element, with a flag saying whether the reference cuts the signature out of it.
    struct Cel {
        xmlNodePtr element;
        bool enveloped;
    };
    std::vector<Cel> cele;
    // The element the caller names, when the document has exactly one.
    std::vector<xmlNodePtr> nazwane;
    if (!czytany.empty())
        ElementsNamed(root, czytany, nazwane);
    // Two or more matches are treated like none: the name would not say which element the caller
    // is going to read.
    xmlNodePtr nazwany = nazwane.size() == 1 ? nazwane[0] : nullptr;
    xmlNodePtr signedInfo = FindChild(sig, "SignedInfo", dsig);
    int references = 0;
    for (xmlNodePtr ref = signedInfo != nullptr ? signedInfo->children : nullptr; ref != nullptr; ref = ref->next) {
        if (ref->type != XML_ELEMENT_NODE || Text(ref->name) != "Reference")
            continue;
        ++references;
        xmlChar* uriValue = xmlGetProp(ref, X("URI"));
        // Absence is recorded separately because an absent URI and URI="" mean different things:
        // the first stands for the element the caller named, the second for the whole document.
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
            // The loop goes on after a refused transform, so that each of them is listed in the
            // report.
            if (AllowedReferenceTransforms().count(algorithm) == 0) {
                wynik.powody.push_back("Referencja \"" + Shown(uri) + "\" ma niedozwolone przekształcenie " +
                                       Shown(algorithm));
                transformsOk = false;
            }
        }
        // A reference with a refused transform is not added to cele, so it cannot count as
        // covering anything.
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
            // When the caller gave a name but it did not match exactly one element, no reason is
            // added here. The check after the loop reports that case.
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
        // "#Doc-1" goes on to the ID lookup. "other.xml" fails for lack of the hash sign, and "#"
        // alone fails because an empty name is no NCName.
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
        // bezXmlsec stays false here, so xmlsec may still run and the signature value is still
        // reported. The reason added is what makes the references incorrect.
        if (found.size() > 1) {
            wynik.powody.push_back("Referencja \"" + uri + "\" wskazuje więcej niż jeden element");
            continue;
        }
        // xmlsec resolves the reference through the ID table: it must find
        // the one element counted here.
        xmlAttrPtr registered = xmlGetID(d, X(id));
        // An ID missing from the table is registered now, which lets xmlsec reach the same
        // element. If the table holds a different attribute, the two lookups disagree and the
        // reference is refused.
        if (registered == nullptr) {
            xmlAddID(nullptr, d, X(id), found[0]);
        } else if (registered != found[0]) {
            wynik.powody.push_back("Referencja \"" + uri + "\" wskazuje więcej niż jeden element");
            continue;
        }
        // ElementsWithId yields attributes, so the covered element is the attribute's parent.
        wynik.referencje.push_back({ref, found[0]->parent});
        cele.push_back({found[0]->parent, enveloped});
    }
    // Refused references were counted too, so this reason appears only when SignedInfo has no
    // Reference at all or is itself absent.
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
        // Becomes false when an Object holds no element or more than one. With one Object for
        // QualifyingProperties and one holding a single document, dane has one entry and that
        // entry is the element read.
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
    // When the element is null its reason has already been added above, and no coverage message
    // follows.
    if (czytanyElement != nullptr) {
        bool covered = false;
        // The read element must be the target or lie inside it. A reference with the enveloped
        // transform does not count if the read element is inside the signature, because that
        // transform removes the signature with its contents. In the enveloping form, URI="" with
        // that transform therefore covers nothing the caller reads.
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
    // Certificates are not checked while the key is read; their chain is judged later by
    // CertificateLine. Without the flag, an unknown issuer would yield no key and the signature
    // value could not be reported.
    kctx->flags |= XMLSEC_KEYINFO_FLAGS_X509DATA_DONT_VERIFY_CERTS;
    RestrictKeyInfo(kctx);
    // Any key algorithm is accepted here, provided the key is public and meant for verifying.
    kctx->keyReq.keyId = xmlSecKeyDataIdUnknown;
    kctx->keyReq.keyType = xmlSecKeyDataTypePublic;
    kctx->keyReq.keyUsage = xmlSecKeyUsageVerify;
    KeyPtr key(xmlSecKeysMngrGetKey(keyInfo, kctx));
    xmlSecKeyInfoCtxDestroy(kctx);
    TakeXmlSecError();
    // A key object without usable contents is turned into null, so the caller needs a single test.
    if (key && !xmlSecKeyIsValid(key.get()))
        key.reset();
    return key;
}

} // namespace

// The report of one signature. `czytany` names the element the caller reads
// (its local name); empty: the document element, or in the enveloping form
// the document inside the signature.
std::vector<std::string> Verify(const std::string& source, const std::string& czytany)
{
    std::vector<std::string> lines;
    // Taken once, before any parsing or network access, so slow CRL or OCSP servers do not shift
    // the time at which the chain is judged.
    const std::time_t start = std::time(nullptr);
    try {
        InitXmlSec();
        // Must stand before the parse. It is destroyed after doc, on the early returns and on
        // exceptions as well.
        BezZewnetrznychZasobow bezZasobow;
        DocPtr doc = ParseForVerification(source);
        xmlDocPtr d = doc.get();
        xmlNodePtr sig = FindDescendant(xmlDocGetRootElement(d), "Signature", reinterpret_cast<const char*>(xmlSecDSigNs));
        if (sig == nullptr)
            throw Error("Brak podpisu w danych XML");
        xmlNodePtr keyInfo = FindChild(sig, "KeyInfo");
        xmlNodePtr x509Data = FindChild(keyInfo, "X509Data");
        // Issuer and subject are shown as the signature's KeyInfo states them. They serve the
        // heading only and take no part in the checks.
        const std::string issuer = NodeText(FindChild(FindChild(x509Data, "X509IssuerSerial"), "X509IssuerName"));
        const std::string subject = NodeText(FindChild(x509Data, "X509SubjectName"));
        lines = {"CERTYFIKAT", "----------", "", "Wystawca : " + issuer, "Właściciel : " + subject, "",
                 "WERYFIKACJA", "-----------", ""};

        // Must come before AssessReferences and before xmlsec runs, since both find "#id" targets
        // through the ID table.
        RegisterIds(d, xmlDocGetRootElement(d), "Id");
        const OcenaReferencji ocena = AssessReferences(d, sig, czytany);
        // A copy, because failed digests add further reasons below.
        std::vector<std::string> powody = ocena.powody;
        xmlSecKeysMngrPtr mngr = xmlSecKeysMngrCreate();
        if (mngr == nullptr || xmlSecOpenSSLAppDefaultKeysMngrInit(mngr) < 0) {
            if (mngr != nullptr)
                xmlSecKeysMngrDestroy(mngr);
            throw Error("Błąd odczytu sygnatury (" + TakeXmlSecError() + ")");
        }
        // From here the manager is released automatically. Being declared before ownKey and ctx,
        // it is destroyed after them.
        std::unique_ptr<xmlSecKeysMngr, void (*)(xmlSecKeysMngrPtr)> mngrOwner(mngr, xmlSecKeysMngrDestroy);

        bool referencesOk = false;
        bool valueOk = false;
        KeyPtr ownKey;
        // Borrowed from ownKey or from ctx, depending on the branch. Both live to the end of the
        // block, so it must not be freed.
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
            // With bezXmlsec set no digest is computed, and referencesOk keeps its initial false.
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
            // Read straight after the verification, before other xmlsec calls can add messages of
            // their own.
            const std::string why = TakeXmlSecError();
            // Failure without a key gets a plain report line; failure with a key present is
            // treated as a read error and goes to the catch block.
            if (rc < 0 && ctx->signKey == nullptr) {
                lines.push_back("W sygnaturze brak poprawnego klucza publicznego");
                return lines;
            }
            if (rc < 0)
                throw Error("Błąd odczytu sygnatury (" + why + ")");
            // Requires at least one processed reference. Otherwise an empty list would pass the
            // loop and count as success.
            referencesOk = xmlSecPtrListGetSize(&ctx->signedInfoReferences) > 0;
            for (xmlSecSize i = 0; i < xmlSecPtrListGetSize(&ctx->signedInfoReferences); ++i) {
                auto* ref = static_cast<xmlSecDSigReferenceCtxPtr>(xmlSecPtrListGetItem(&ctx->signedInfoReferences, i));
                if (ref == nullptr || ref->status != xmlSecDSigStatusSucceeded)
                    referencesOk = false;
            }
            key = ctx->signKey;
            // xmlsec does not reach the signature value when a digest fails, so the value is then
            // checked separately. For a document changed after signing, with SignedInfo intact,
            // the report says that the signature is correct and the references are not.
            valueOk = ctx->status == xmlSecDSigStatusSucceeded || SignatureValueValid(d, sig, key);
        }
        // A reason from the assessment outweighs good digests, for instance when each digest
        // matches but the element the caller reads is not covered.
        referencesOk = referencesOk && powody.empty();
        lines.push_back(valueOk ? "Sygnatura jest poprawna" : "W sygnaturze brak poprawnego klucza publicznego");

        // The certificate belongs to the key's data and is not freed here. A key given only as a
        // key value has no certificate, and the report then contains no line about one.
        X509* signer = nullptr;
        if (xmlSecKeyDataPtr data = xmlSecKeyGetData(key, xmlSecOpenSSLKeyDataX509Id))
            signer = xmlSecOpenSSLKeyDataX509GetKeyCert(data);
        if (signer != nullptr) {
            std::vector<X509*> certs = SignatureCerts(keyInfo);
            // The certificates can be released after this call because CertificateLine returns
            // plain text and keeps none of them.
            const std::string line = CertificateLine(signer, certs, start);
            for (X509* c : certs)
                X509_free(c);
            if (!line.empty())
                lines.push_back(line);
        }
        lines.push_back(referencesOk ? "Referencje są poprawne" : "Referencje nie są poprawne");
        lines.insert(lines.end(), powody.begin(), powody.end());
    } catch (const std::exception& e) {
        // Lines gathered before the exception are kept, so the heading can precede the error text.
        lines.push_back("Wystąpił błąd podczas weryfikacji");
        lines.push_back(std::string("--> ") + e.what());
    }
    return lines;
}

} // namespace qel::podpisxml
