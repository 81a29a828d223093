#pragma once
// Client of the NFZ web-service broker: the authentication service Auth
// (login, logout, password change) and the generic call executeService of
// ServiceBroker, with their message types, the "session" and "authToken"
// SOAP headers and the typed faults. The payloads (insurance checks, waiting
// lists) belong to the modules that use the broker.
//
// The messages follow the broker's published service description: the
// authentication messages in its login-types namespace, the headers and the
// faults in its common namespace, the service call in its broker namespace,
// every child element qualified, the header identifiers and the streamload's
// name as attributes. Optional elements are written only when set. The
// namespaces are wire identifiers: settings whose defaults are the published
// values. The endpoint hosts are installation settings; only the paths are
// fixed here.
#include "QelDateTime.h"
#include "QelParamList.h"
#include "QelSoap.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel::nfzbroker {

// ---- Addresses -------------------------------------------------------------

inline constexpr const char* kLoginTypesNamespace = "http://xml.kamsoft.pl/ws/kaas/login_types";
inline constexpr const char* kCommonNamespace = "http://xml.kamsoft.pl/ws/common";
inline constexpr const char* kBrokerNamespace = "http://xml.kamsoft.pl/ws/broker";
inline constexpr const char* kXmlMimeNamespace = "http://www.w3.org/2005/05/xmlmime";

inline constexpr const char* kEwusAuthPath = "/ws-broker-server-ewus/services/Auth";
inline constexpr const char* kKolceAuthPath = "/ws-broker-server-kolce-auth/services/Auth";
inline constexpr const char* kSzoiAuthPath = "/kaas/services/Auth";
inline constexpr const char* kEwusServiceBrokerPath = "/ws-broker-server-ewus/services/ServiceBroker";

// The payer's published addresses of the waiting-list exchange (AP-KOLCE,
// DiLO): the broker's host, the bare domain the location namespaces of its
// service calls are built on, and the payer's web address that the message
// namespaces start with.
inline constexpr const char* kKolceHost = "https://ap-kolce.nfz.gov.pl";
inline constexpr const char* kNfzDomain = "nfz.gov.pl";
inline constexpr const char* kKolceLocationPath = "/ws/broker/kolce";
inline constexpr const char* kNfzWebAddress = "https://www.nfz.gov.pl";
// The scheme and host of the payer's e-ZWM schema identifiers: the
// namespaces of the medical-device order documents and the message types of
// their exchange are this base followed by a path.
inline constexpr const char* kEzwmSchemaBase = "https://ezwm.nfz.gov.pl";
// The medical-device order exchange (e-ZWM): the broker's host, the path of
// the location namespace of its service calls (after NfzDomain) and the
// sending system's name its messages carry.
inline constexpr const char* kEzwmHost = "https://ezwm.nfz.gov.pl";
inline constexpr const char* kEzwmLocationPath = "/ws/broker/nfz/e-zpo/zlecenie";
inline constexpr const char* kNazwaSystemuWyrMed = "S.TARVEL";
// The scheme and host the eWUŚ status-query namespace starts with.
inline constexpr const char* kEwusStatusRoot = "https://ewus.nfz.gov.pl";

struct BrokerNFZSettings {
    // The broker's namespaces.
    std::string LoginTypesNamespace = kLoginTypesNamespace;   // login, logout, changePassword and their replies
    std::string CommonNamespace = kCommonNamespace;           // headers, location, faults
    std::string BrokerNamespace = kBrokerNamespace;           // executeService and its reply
    // Hosts as "scheme://name[:port]"; empty until the installation sets them.
    std::string EwusHost;        // the eWUŚ broker (https)
    std::string KolceHost = kKolceHost;   // the waiting-list broker (https)
    std::string SzoiHost;        // the NFZ branch's SZOI portal (https)
    std::string CaFile;          // a CA file in place of the system's store; empty: the store
    // The waiting-list exchange's wire identifiers.
    std::string NfzDomain = kNfzDomain;   // bare, without scheme
    // The location namespace of the waiting-list service calls; empty: the
    // domain followed by kKolceLocationPath.
    std::string KolceLocationNamespace;
    std::string NfzWebAddress = kNfzWebAddress;   // scheme and host
    std::string EzwmSchemaBase = kEzwmSchemaBase; // scheme and host of the e-ZWM schema identifiers
    std::string EzwmHost = kEzwmHost;             // the device-order broker (https)
    // The sending system's name in the device orders and the insurance checks.
    std::string NazwaSystemuWyrMed = kNazwaSystemuWyrMed;
    std::string EwusStatusRoot = kEwusStatusRoot;   // scheme and host
    // Faults other than passExpiredError are raised as plain SoapFault (the
    // device-order binding); otherwise each detail has its own class.
    bool PlainFaults = false;
    std::string KolceLocation() const;
    std::string EzwmLocation() const;   // NfzDomain followed by kEzwmLocationPath
};
// From section [BROKER_NFZ] (keys LoginTypesNamespace, CommonNamespace,
// BrokerNamespace, EwusHost, KolceHost, SzoiHost, CaFile, NfzDomain,
// KolceLocationNamespace, NfzWebAddress, EzwmSchemaBase, EzwmHost,
// NazwaSystemuWyrMed, EwusStatusRoot); a missing or empty key of a
// published value keeps it, a missing host of an installation stays empty.
BrokerNFZSettings ReadBrokerNFZSettings(const TQelParamList& settings);

// The host with the path; empty when the host is not set (no address is
// better than a bare path).
std::string BrokerEndpoint(const std::string& host, const char* path);
// The client given, or a new one on the settings' CA, pointed at the address.
std::shared_ptr<SoapClient> BrokerClient(const BrokerNFZSettings& settings, std::shared_ptr<SoapClient> client,
                                         const std::string& url);

// ---- Types of the authentication service -----------------------------------

// A composite value: one element of the caller's, as XML text.
struct anyValue {
    std::string xml;
};

// Exactly one of the two is set.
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

// The SOAP headers "session" and "authToken" (the identifier an attribute).
struct session {
    std::string id;
};
struct authToken {
    std::string id;
};
// The headers a service sends and the ones the last call received.
struct BrokerHeaders {
    std::optional<nfzbroker::session> session;
    std::optional<nfzbroker::authToken> token;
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

// The target service's own XML message, as text: one element.
struct textload {
    std::string xml;
};

// xmlmime base64Binary: the bytes travel as the Base64 content of the
// element, the media type as its xmlmime:contentType attribute.
struct base64Binary {
    std::string Text;            // the bytes
    std::optional<std::string> contentType;   // at least three characters
};

struct streamload {
    std::string name_;           // the attribute "name"
    base64Binary stream;
};

struct Payload {
    std::optional<nfzbroker::textload> textload;
    std::optional<nfzbroker::streamload> streamload;
};

struct Service {
    nfzbroker::location location;   // in the common namespace
    TDateTime date = 0;
    std::optional<ArrayOfParam> params;   // items "item"; an empty list is not written
    Payload payload;
};
struct ServiceRequest : Service {};
struct executeService : ServiceRequest {};
struct ServiceResponse : Service {};
struct executeServiceReturn : ServiceResponse {};

// ---- Faults ----------------------------------------------------------------

// A fault of either service whose detail is one of the broker's exception
// elements (in the common namespace). The message is the fault's faultstring
// (cut to a readable length); the fields hold the broker's texts whole, with
// character references that arrived escaped turned into characters.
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
// plain SoapFault when the detail is none of them (or, with PlainFaults, is
// not passExpiredError).
[[noreturn]] void RaiseBrokerFault(const SoapReply& reply, const BrokerNFZSettings& settings);

// ---- Writers and readers ---------------------------------------------------
// Every element is qualified. The writers use the prefixes "auth" (login
// types), "com" (common), "brok" (broker) and "xmime", declared on the
// envelope (EnvelopeNamespaces); the readers match elements by namespace and
// local name, whatever prefix the sender chose.

std::vector<std::pair<std::string, std::string>> EnvelopeNamespaces(const BrokerNFZSettings& settings);

std::string WriteLoginParams(const loginParams& params);    // the "auth:item" elements
std::string WriteServiceLocation(const ServiceLocation& location);   // "com:location"
std::string WriteParams(const ArrayOfParam& params);       // the "brok:item" elements
std::string WritePayload(const Payload& payload);          // the children of "brok:payload"
std::string WriteService(const Service& service);           // the fields only
std::string WriteHeaders(const session& s, const authToken& t);

loginParams ReadLoginParams(_xmlNode* element, const BrokerNFZSettings& settings);   // the "item" children
ServiceLocation ReadServiceLocation(_xmlNode* element, const BrokerNFZSettings& settings);
ArrayOfMessage ReadMessages(_xmlNode* element, const BrokerNFZSettings& settings);
Payload ReadPayload(_xmlNode* element, const BrokerNFZSettings& settings);
Service ReadService(_xmlNode* element, const BrokerNFZSettings& settings);   // from the fields
// The header identifiers of a message (unset when the header is absent).
BrokerHeaders ReadHeaders(_xmlNode* header, const BrokerNFZSettings& settings);

// xsd:dateTime of a local date-time with milliseconds and the workstation's
// offset ("Z" for none), and back
// (a zone given in the text is turned into local time).
std::string XsdDateTime(TDateTime value);
TDateTime ParseXsdDateTime(const std::string& text);

// ---- Services ----------------------------------------------------------------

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

    // The request envelopes as they are posted, for the callers' checks and
    // the tests; the ones that send headers need them set in Send().
    std::string LoginEnvelope(const nfzbroker::login& request) const;
    std::string LogoutEnvelope(const std::string& request) const;
    std::string ChangePasswordEnvelope(const nfzbroker::changePassword& request) const;
    std::string ChangePasswordLogEnvelope(const nfzbroker::changePassword& request) const;

private:
    SoapRequest Request(const char* action, const std::string& body, bool sendHeaders) const;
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

    std::string ExecuteServiceEnvelope(const nfzbroker::executeService& request) const;

private:
    SoapRequest Request(const nfzbroker::executeService& request) const;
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
