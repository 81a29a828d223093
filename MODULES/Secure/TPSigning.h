#pragma once
// The trusted-profile signing service: a citizen signs a document with the
// trusted profile (SOAP 1.1, document/literal, the SOAP action the
// operation's name, byte arrays as base64, UTF-8). The binding below is what
// the signing module calls; it speaks through the suite's SOAP client.
//
// Nothing of a call goes to the log but the operation, the address, the HTTP
// status and the sizes: documents and signed documents never.
#include "QelErrors.h"
#include "QelSoap.h"

#include <memory>
#include <optional>
#include <string>

namespace qel {

// Where the service is and how it names itself; the defaults are the values
// the operator publishes in the service's WSDL.
struct UstawieniaTPSigning {
    std::string Przestrzen = "http://signing.ws.comarch.gov";
    std::string PrzestrzenWyjatkow = "http://exception.signing.ws.comarch.gov";
    std::string Adres = "https://epuap.gov.pl/zp_signing_external_ws/services/TPSigning";
    std::string AdresWSDL = "https://epuap.gov.pl/zp_signing_external_ws/services/TPSigning?wsdl";
    std::string Usluga = "TPSigningService";
    std::string Port = "TPSigning";
};

// Requests and answers of the five operations; an absent element is an
// empty optional (absent requests members are not written).
struct hasTrustedProfileInstitution {
    std::optional<std::string> tgsid;
};
struct hasTrustedProfileInstitutionResponse {
    std::optional<bool> hasTrustedProfileInstitutionReturn;
};
struct hasTrustedProfilePerson {
    std::optional<std::string> tgsid;
};
struct hasTrustedProfilePersonResponse {
    std::optional<bool> hasTrustedProfilePersonReturn;
};
struct addDocumentToSigning {
    std::optional<std::string> doc;   // the document's bytes
    std::optional<std::string> successURL;
    std::optional<std::string> failureURL;
    std::optional<std::string> additionalInfo;
};
struct addDocumentToSigningResponse {
    std::optional<std::string> addDocumentToSigningReturn;   // where the citizen signs
};
struct getSignedDocument {
    std::optional<std::string> id;
};
struct getSignedDocumentResponse {
    std::optional<std::string> getSignedDocumentReturn;   // the signed document's bytes
};
struct verifySignedDocument {
    std::optional<std::string> document;   // the signed document's bytes
};
struct verifySignedDocumentResponse {
    std::optional<std::string> verifySignedDocumentReturn;
};

// A fault of the service, of either of its fault types (the second goes on
// the wire under the first one's name): its code and message.
class WSSigningException : public Error {
public:
    WSSigningException(std::string code, std::string errMessage);
    const std::string& code() const { return code_; }
    const std::string& errMessage() const { return errMessage_; }

private:
    std::string code_;
    std::string errMessage_;
};

class TPSigning {
public:
    virtual ~TPSigning() = default;
    virtual hasTrustedProfileInstitutionResponse Call(const struct hasTrustedProfileInstitution& parameters) = 0;
    virtual hasTrustedProfilePersonResponse Call(const struct hasTrustedProfilePerson& parameters) = 0;
    virtual addDocumentToSigningResponse Call(const struct addDocumentToSigning& parameters) = 0;
    virtual getSignedDocumentResponse Call(const struct getSignedDocument& parameters) = 0;
    virtual verifySignedDocumentResponse Call(const struct verifySignedDocument& parameters) = 0;

    // The operations with plain arguments; an absent answer raises.
    bool hasTrustedProfileInstitution(const std::string& tgsid);
    bool hasTrustedProfilePerson(const std::string& tgsid);
    std::string addDocumentToSigning(const std::string& doc, const std::string& successURL,
                                     const std::string& failureURL, const std::string& additionalInfo);
    std::string getSignedDocument(const std::string& id);
    std::string verifySignedDocument(const std::string& document);
};

// The interface bound to a SOAP client. An empty address is the configured
// WSDL location with useWsdl, else the configured endpoint. No client: a new
// one (over the shared HTTPS layer, the server's certificate verified). With
// useWsdl the port's address is read from the WSDL at the first call (the
// service and the port as configured); otherwise the client posts to the
// address. Raises nothing of its own.
std::shared_ptr<TPSigning> GetTPSigning(bool useWsdl, const std::string& address = {},
                                        std::shared_ptr<SoapClient> client = nullptr,
                                        UstawieniaTPSigning ustawienia = {});

} // namespace qel
