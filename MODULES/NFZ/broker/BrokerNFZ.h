#pragma once
// Client of the NFZ web-service broker: the authentication service Auth
// (login, logout, password change) and the generic call executeService of
// ServiceBroker, with their message types, the "session" and "token" SOAP
// headers and the typed faults. The payloads (insurance checks, waiting
// lists) belong to the modules that use the broker.
//
// Every type has an explicit writer and reader: optional elements are
// written only when set, the request and response elements carry their
// fields as direct children. The namespace host and the endpoint hosts are
// installation settings; only the paths are fixed here.
#include "QelDateTime.h"
#include "QelParamList.h"
#include "QelSoap.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel::nfzbroker {

// ---- Addresses -------------------------------------------------------------

inline constexpr const char* kAuthNamespacePath = "/ws/auth";
inline constexpr const char* kCommonNamespacePath = "/ws/common";
inline constexpr const char* kBrokerNamespacePath = "/ws/broker";
inline constexpr const char* kXmlMimeNamespace = "http://www.w3.org/2005/05/xmlmime";

inline constexpr const char* kEwusAuthPath = "/ws-broker-server-ewus/services/Auth";
inline constexpr const char* kKolceAuthPath = "/ws-broker-server-kolce-auth/services/Auth";
inline constexpr const char* kSzoiAuthPath = "/kaas/services/Auth";
inline constexpr const char* kEwusServiceBrokerPath = "/ws-broker-server-ewus/services/ServiceBroker";

// Hosts as "scheme://name[:port]"; empty until the installation sets them.
struct BrokerNFZSettings {
    std::string NamespaceHost;   // host of the three broker namespaces (http)
    std::string EwusHost;        // the eWUŚ broker (https)
    std::string KolceHost;       // the waiting-list broker (https)
    std::string SzoiHost;        // the NFZ branch's SZOI portal (https)
    std::string CaFile;          // a CA file in place of the system's store; empty: the store

    std::string AuthNamespace() const;
    std::string CommonNamespace() const;
    std::string BrokerNamespace() const;
};
// From section [BROKER_NFZ] (keys NamespaceHost, EwusHost, KolceHost,
// SzoiHost, CaFile); a missing key stays empty.
BrokerNFZSettings ReadBrokerNFZSettings(const TQelParamList& settings);

// ---- Types of the authentication service -----------------------------------

struct anyValue {};

struct paramValue {
    std::optional<std::string> stringValue;
    std::optional<nfzbroker::anyValue> anyValue;
};

struct loginParam {
    std::string name_;           // written as "name"
    paramValue value;
};
using loginParams = std::vector<loginParam>;

struct loginRequest {
    loginParams credentials;     // items "item"
    std::string password;
};
struct login : loginRequest {};

struct changePasswordParams {
    loginParams credentials;     // items "item"
    std::string oldPassword;
    std::string newPassword;
    std::string newPasswordRepeat;
};
struct changePassword : changePasswordParams {};

using loginReturn = std::string;
using logoutReturn = std::string;
using changePasswordReturn = std::string;

// The SOAP headers "session" and "token".
struct session {
    std::string id;
};
struct authToken {
    std::string id;
};

struct ServiceLocation {
    std::string namespace_;      // written as "namespace" (a reserved word here)
    std::string localname;
    std::string version;
    std::optional<std::string> id;
};
struct location : ServiceLocation {};

using ArrayOfMessage = std::vector<std::string>;   // items "Message"

// ---- Types of the broker service -----------------------------------------

struct Param {
    std::string name_;           // written as "name"
    std::string value;
};
using ArrayOfParam = std::vector<Param>;

// The target service's own XML message, as text (one or more elements).
struct textload {
    std::string xml;
};

// xmlmime base64Binary: the bytes travel as the Base64 content of the
// element, the media type as its xmlmime:contentType attribute.
struct base64Binary {
    std::string Text;            // the bytes
    std::optional<std::string> contentType;
};

struct streamload {
    std::string name_;           // written as "name"
    base64Binary stream;
};

struct Payload {
    std::optional<nfzbroker::textload> textload;
    std::optional<nfzbroker::streamload> streamload;
};

struct Service {
    nfzbroker::location location;   // in the common namespace
    TDateTime date = 0;
    std::optional<ArrayOfParam> params;   // items "item"
    Payload payload;
};
struct ServiceRequest : Service {};
struct executeService : ServiceRequest {};
struct ServiceResponse : Service {};
struct executeServiceReturn : ServiceResponse {};

// ---- Faults ----------------------------------------------------------------

// A fault of either service whose detail is one of the broker's exception
// elements. The message is the fault's faultstring.
class BaseException : public SoapFault {
public:
    BaseException(std::string faultcode, std::string faultstring, std::string faultactor);
    nfzbroker::location location;
    std::string faultcode;
    std::string faultstring;
    std::string faultactor;
    std::optional<ArrayOfMessage> messages;
};

#define QEL_NFZ_BROKER_FAULT(Name, Base)                                                                       \
    class Name : public Base {                                                                                 \
    public:                                                                                                    \
        using Base::Base;                                                                                      \
    };
QEL_NFZ_BROKER_FAULT(AuthenticationException, BaseException)
QEL_NFZ_BROKER_FAULT(authenticationError, AuthenticationException)
QEL_NFZ_BROKER_FAULT(ServiceException, BaseException)
QEL_NFZ_BROKER_FAULT(serviceError, ServiceException)
QEL_NFZ_BROKER_FAULT(AuthorizationException, BaseException)
QEL_NFZ_BROKER_FAULT(authorizationError, AuthorizationException)
QEL_NFZ_BROKER_FAULT(ServerException, BaseException)
QEL_NFZ_BROKER_FAULT(serverError, ServerException)
QEL_NFZ_BROKER_FAULT(AuthTokenException, BaseException)
QEL_NFZ_BROKER_FAULT(authTokenError, AuthTokenException)
QEL_NFZ_BROKER_FAULT(SessionException, BaseException)
QEL_NFZ_BROKER_FAULT(sessionError, SessionException)
QEL_NFZ_BROKER_FAULT(InputException, BaseException)
QEL_NFZ_BROKER_FAULT(inputError, InputException)
QEL_NFZ_BROKER_FAULT(PassExpiredException, BaseException)
QEL_NFZ_BROKER_FAULT(passExpiredError, PassExpiredException)
#undef QEL_NFZ_BROKER_FAULT

// Raises the fault of a reply: the broker exception its detail names, or a
// plain SoapFault when the detail is none of them.
[[noreturn]] void RaiseBrokerFault(const SoapReply& reply);

// ---- Writers and readers ---------------------------------------------------
// Elements without a prefix are unqualified; "com:" is the common namespace.

std::string WriteLoginParams(const loginParams& params);
std::string WriteServiceLocation(const ServiceLocation& location, const std::string& elementName);
std::string WriteParams(const ArrayOfParam& params);
std::string WritePayload(const Payload& payload);
std::string WriteService(const Service& service);           // the fields only
std::string WriteHeaders(const session& s, const authToken& t);

loginParams ReadLoginParams(_xmlNode* element);             // the "item" children
ServiceLocation ReadServiceLocation(_xmlNode* element);
ArrayOfMessage ReadMessages(_xmlNode* element);
Payload ReadPayload(_xmlNode* element);
Service ReadService(_xmlNode* element);                    // from the fields

// xsd:dateTime of a local date-time with the workstation's offset, and back
// (a zone given in the text is turned into local time).
std::string XsdDateTime(TDateTime value);
TDateTime ParseXsdDateTime(const std::string& text);

// ---- Services ----------------------------------------------------------------

// The headers a service sends and the ones the last call received.
struct BrokerHeaders {
    std::optional<nfzbroker::session> session;
    std::optional<authToken> token;
};

class Auth {
public:
    Auth(std::shared_ptr<SoapClient> client, BrokerNFZSettings settings);
    loginReturn login(const nfzbroker::login& request);                 // receives session and token
    logoutReturn logout(const std::string& request);                   // sends session and token
    changePasswordReturn changePassword(const nfzbroker::changePassword& request);    // sends both
    changePasswordReturn changePasswordLog(const nfzbroker::changePassword& request); // sends none

    BrokerHeaders& Send() { return send_; }
    const BrokerHeaders& Received() const { return received_; }
    SoapClient& Client() { return *client_; }

    // The request texts, for the callers' checks and the tests.
    std::string LoginRequestXml(const nfzbroker::login& request) const;
    std::string ChangePasswordRequestXml(const nfzbroker::changePassword& request) const;

private:
    std::string Call(const char* action, const std::string& body, bool sendHeaders, const char* returnElement);
    std::shared_ptr<SoapClient> client_;
    BrokerNFZSettings settings_;
    BrokerHeaders send_;
    BrokerHeaders received_;
};

class ServiceBroker {
public:
    ServiceBroker(std::shared_ptr<SoapClient> client, BrokerNFZSettings settings);
    executeServiceReturn executeService(const nfzbroker::executeService& request);   // sends both headers

    BrokerHeaders& Send() { return send_; }
    const BrokerHeaders& Received() const { return received_; }
    SoapClient& Client() { return *client_; }

    std::string ExecuteServiceRequestXml(const nfzbroker::executeService& request) const;

private:
    std::shared_ptr<SoapClient> client_;
    BrokerNFZSettings settings_;
    BrokerHeaders send_;
    BrokerHeaders received_;
};

// Binds Auth to the client (a new one when none is given, owned by the
// returned service). An empty address takes the default endpoint of the
// kind: 0 the eWUŚ broker, 1 the waiting-list broker, 2 the branch's SZOI
// portal; any other kind has none and the address stays empty.
std::shared_ptr<Auth> GetAuthNFZ(const BrokerNFZSettings& settings, const std::string& Addr = std::string(),
                                 std::shared_ptr<SoapClient> Client = nullptr, int Kind = 0);
// The same for ServiceBroker; its default endpoint is the eWUŚ broker's.
std::shared_ptr<ServiceBroker> GetServiceBrokerNFZ(const BrokerNFZSettings& settings,
                                                   const std::string& Addr = std::string(),
                                                   std::shared_ptr<SoapClient> Client = nullptr);

} // namespace qel::nfzbroker
