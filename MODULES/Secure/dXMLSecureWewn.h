#pragma once
// What the units of the XML signature share (signing in XAdES and XMLDSig
// form, WS-Security, the verification report): the program-wide state, the
// xmlsec set-up, owners of libxml and xmlsec objects, reading a document and
// its identifiers, and the entry points the data module calls. Not for the
// module's callers: they include dXMLSecure.h.
#include "dXMLSecure.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <libxml/tree.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <xmlsec/keys.h>
#include <xmlsec/xmldsig.h>

#include "QelErrors.h"
#include "QelPasswordHash.h"
#include "QelXmlText.h"

namespace qel::podpisxml {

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

Stan& S();

// --- xmlsec set-up and its messages ---------------------------------------------

// The xmlsec messages gathered since the last call, as one text; cleared.
std::string TakeXmlSecError();
// xmlsec and its OpenSSL engine initialised once for the program.
void InitXmlSec();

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

inline const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
inline const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

std::string NodeText(xmlNodePtr node);
std::string Base64(const std::string& bytes);
std::string CertDer(X509* cert);

// The line ends made LF; parsed without reaching the network.
DocPtr ParseXml(const std::string& source);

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

void RegisterId(xmlDocPtr doc, xmlAttrPtr attr);

// Every attribute of the given local name in the tree becomes an ID.
void RegisterIds(xmlDocPtr doc, xmlNodePtr node, const char* name);

xmlNodePtr FindChild(xmlNodePtr parent, const char* name, const char* ns = nullptr);


// Every element carrying the value as an identifier (Id, ID or id, in any
void ElementsWithId(xmlNodePtr node, const std::string& value, std::vector<xmlAttrPtr>& out);

// The xmlsec key of a certificate: the private key (it may stay on a token)
// with the certificate, so that KeyInfo can be written from it.
KeyPtr SigningKey(const TCertyfikat& cert);

// --- the entry points -------------------------------------------------------------

// What one signature of a document is made of.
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

// In the enveloping form the document lies inside the signature, and the
// enveloped-signature transform takes the whole signature out of what the
// reference digests: the signature would cover no data at all and still
// check. Such a request is refused before a certificate is asked for.
void SprawdzOpcje(bool enveloping, bool transformEnveloped);

// Signs one document: template, xmlsec signature, time stamp, layout, the
// canonical serialisation.
std::string SignDocument(const std::string& source, const TCertyfikat& cert, const Podpisujacy& o);

// The SOAP envelope signed in the WS-Security form: the certificate as a
// binary security token in the header's Security element and a signature
// over the Body and, when `reference` names a header element, over it too.
std::string SignEnvelope(const std::string& source, const TCertyfikat& cert, const std::string& reference);

// The report of one signature. `czytany` names the element the caller reads
// (its local name); empty: the document element, or in the enveloping form
// the document inside the signature.
std::vector<std::string> Verify(const std::string& source, const std::string& czytany);

} // namespace qel::podpisxml
