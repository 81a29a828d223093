#pragma once
// A small SOAP 1.1 client over the shared HTTPS layer: it wraps the caller's
// header and body elements in an envelope, posts it with its SOAP action and
// parses the reply with the network, DTDs and entity expansion off. Typed
// clients build their own elements as text and read the parsed reply.
//
// Nothing here writes a request text to the log or into an error message:
// requests carry passwords and tokens. The log gets the action, the address,
// the HTTP status and the length of the texts only.
#include "QelErrors.h"
#include "QelHttpClient.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct _xmlNode;
struct _xmlDoc;

namespace qel {

inline constexpr const char* kSoapEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

struct SoapRequest {
    std::string Action;                 // the SOAPAction, sent in double quotes
    // The operation's name: what the hooks are told and what the client's
    // action pattern turns into the action when Action is empty.
    std::string Operation;
    // Prefix and URI of each namespace the elements below use; declared on
    // the envelope.
    std::vector<std::pair<std::string, std::string>> Namespaces;
    std::string HeaderXml;              // children of the Header; none when empty
    std::string BodyXml;                // children of the Body
};

// A parsed reply envelope; owns its tree.
class SoapReply {
public:
    SoapReply() = default;
    SoapReply(SoapReply&&) noexcept;
    SoapReply& operator=(SoapReply&&) noexcept;
    ~SoapReply();

    _xmlNode* Header() const { return header_; }   // null when the reply has none
    _xmlNode* Body() const { return body_; }
    // The first element child of the Body (the response element or the Fault).
    _xmlNode* BodyElement() const;
    bool IsFault() const;
    long Status() const { return status_; }

private:
    friend SoapReply ParseSoapReply(const std::string& text, long status, std::chrono::steady_clock::time_point deadline);
    _xmlDoc* doc_ = nullptr;
    _xmlNode* header_ = nullptr;
    _xmlNode* body_ = nullptr;
    long status_ = 0;
};

// A reply that is not a SOAP message, or a SOAP message that is not what the
// operation answers.
class SoapProtocolError : public Error {
public:
    explicit SoapProtocolError(const std::string& message, long status = 0) : Error(message), status_(status) {}
    long Status() const { return status_; }   // the HTTP status of the reply; 0 when not from one

private:
    long status_;
};

// A reply refused before it was read through: its shape would cost far more
// to parse than its size (the limits of XmlLoadLimits), or its parse did not
// end within the time left.
class SoapReplyRefused : public SoapProtocolError {
public:
    using SoapProtocolError::SoapProtocolError;
};

// Reads a reply text, giving up at the deadline (SoapReplyRefused). A text
// that is not XML, holds a DTD, or is not a SOAP 1.1 envelope with a Body
// raises SoapProtocolError.
SoapReply ParseSoapReply(const std::string& text, long status,
                         std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());

// What reading a reply gets at the least, when it arrived at the very end of
// the call's time limit.
inline constexpr std::chrono::milliseconds kSoapLeastParseTime{250};

// The connection failed: no server, a certificate that does not verify, a
// time-out, a reply over the size cap.
class SoapTransportError : public Error {
public:
    using Error::Error;
};
// The reply went over the transport's size cap and was dropped unread.
class SoapReplyTooLarge : public SoapTransportError {
public:
    using SoapTransportError::SoapTransportError;
};

// A SOAP fault. The message is the fault string (or the fault code when the
// string is empty), cut to kSoapFaultMessageChars characters and " ..."; the
// detail is the first element inside "detail". FaultString() is whole.
inline constexpr std::size_t kSoapFaultMessageChars = 500;
class SoapFault : public Error {
public:
    SoapFault(std::string faultcode, std::string faultstring, std::string faultactor);
    const std::string& FaultCode() const { return faultcode_; }
    const std::string& FaultString() const { return faultstring_; }
    const std::string& FaultActor() const { return faultactor_; }

private:
    std::string faultcode_, faultstring_, faultactor_;
};

// The parts of a fault element, with its detail element (null when none);
// the node belongs to the reply.
struct SoapFaultParts {
    std::string faultcode, faultstring, faultactor;
    _xmlNode* detail = nullptr;
};
SoapFaultParts ReadSoapFault(const SoapReply& reply);

// One endpoint: the SOAP client component the typed services bind to.
class SoapClient {
public:
    explicit SoapClient(std::string url = std::string(), std::shared_ptr<HttpTransport> transport = nullptr);

    const std::string& Url() const { return url_; }
    void SetUrl(std::string url) { url_ = std::move(url); }
    HttpTransport& Transport() { return *transport_; }
    void SetTransport(std::shared_ptr<HttpTransport> transport);

    // Where the client writes its one-line notes of each call; none by default.
    using LogSink = std::function<void(const std::string&)>;
    void SetLog(LogSink log) { log_ = std::move(log); }

    // Called with the operation name and the whole request text just before
    // it is posted; it may replace the text entirely.
    using BeforeSend = std::function<void(const std::string& operation, std::string& request)>;
    void SetBeforeSend(BeforeSend hook) { beforeSend_ = std::move(hook); }
    // Called with the operation name and the reply text as it arrived, before
    // the reply is read (faults and HTTP errors included).
    using AfterReceive = std::function<void(const std::string& operation, const std::string& reply)>;
    void SetAfterReceive(AfterReceive hook) { afterReceive_ = std::move(hook); }
    // The SOAP action of a request that names only its operation: the
    // pattern with "{operation}" replaced by the name (for example
    // "urn:{operation}"). Empty: such a request is refused.
    void SetActionPattern(std::string pattern) { actionPattern_ = std::move(pattern); }
    std::string ActionFor(const SoapRequest& request) const;
    // The Content-Type header of the requests.
    void SetContentType(std::string contentType) { contentType_ = std::move(contentType); }
    const std::string& ContentType() const { return contentType_; }

    // Posts the envelope and returns the parsed reply, a fault included (the
    // typed client decides what a fault raises). An empty address, a failed
    // connection or a reply that is not SOAP raises.
    SoapReply Call(const SoapRequest& request);

    // The envelope text of a request (what Call posts).
    static std::string Envelope(const SoapRequest& request);

private:
    void Note(const std::string& line) const;
    std::string url_;
    std::shared_ptr<HttpTransport> transport_;
    LogSink log_;
    BeforeSend beforeSend_;
    AfterReceive afterReceive_;
    std::string actionPattern_;
    std::string contentType_ = "text/xml; charset=utf-8";
};

// Helpers for the typed clients.
// Elements are matched by their local name; namespaces are the caller's to check.
_xmlNode* SoapChild(_xmlNode* parent, const char* localName);
std::vector<_xmlNode*> SoapChildren(_xmlNode* parent, const char* localName);
// The same by qualified name: the namespace URI and the local name.
_xmlNode* SoapChild(_xmlNode* parent, const std::string& ns, const char* localName);
std::vector<_xmlNode*> SoapChildren(_xmlNode* parent, const std::string& ns, const char* localName);
// An attribute without a namespace; unset when the element has none of that name.
std::optional<std::string> SoapAttribute(_xmlNode* node, const char* name);
std::string SoapLocalName(_xmlNode* node);
std::string SoapNamespace(_xmlNode* node);
std::string SoapText(_xmlNode* node);   // the text content; empty for null
// The element's children written out as XML text, each carrying the
// namespace declarations it uses.
std::string SoapInnerXml(_xmlNode* node);
// True when the text is a well-formed sequence of elements and text (no DTD,
// no entity references), so that it can be put into an envelope as it is.
bool SoapXmlFragmentIsWellFormed(const std::string& xml);
// True when the text is one well-formed element, with nothing but white space
// around it.
bool SoapXmlIsOneElement(const std::string& xml);

} // namespace qel
