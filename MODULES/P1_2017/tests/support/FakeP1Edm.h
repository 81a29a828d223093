#pragma once
// A loopback P1 of the medical documentation: HTTPS on 127.0.0.1 with a CA
// made at run time and a client certificate of it required. The token
// endpoint takes the OAuth 2.0 client-credentials form with an RS256 client
// assertion (RFC 7523), checks the form, the signature with the registered
// certificate, the claims and "exp"; the FHIR base keeps versioned resources
// and answers FHIR XML (a search 200 with a Bundle or 404, errors as an
// OperationOutcome with diagnostics, a resource breaking its profile's
// rules refused); a Patient is searched by plpatient, plfamily, plgiven,
// birthdate and gender, every version is kept (read by "_history/n"), a
// deleted resource answers 410, and a Provenance is refused unless its
// targets exist and its signature verifies with xmlsec1. The IHE XDS.b side
// (FakeP1Xds.cpp): a WS-Trust token service that verifies the request's
// WS-Security signature with xmlsec1 and issues a SAML assertion; an ITI-41
// repository that checks the envelope's signature, the assertion right after
// the signature, the request against the published XDS.b/ebRS 3.0 schemas
// and the metadata (slots, six or seven classifications, external
// identifiers, hash and size of the document's bytes), and answers Success
// or a RegistryErrorList; ITI-43 and ITI-18 endpoints with the same checks.
#include "support/SprawdzarkaProfiliFhir.h"
#include "support/TlsFake.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qel::test {

// An RSA key with a self-signed certificate, PEM (key first, PKCS#8, the
// key encrypted when a password is given).
struct RsaPem {
    std::string key;
    std::string cert;
};
RsaPem NewRsaCertificate(const std::string& commonName, const std::string& password = {});

// The checks of an RS256 client assertion as P1's token endpoints make
// them: a compact JWS with the header {"alg":"RS256","typ":"JWT"} signed by
// the key of wssCert, text "iss" = "sub", "aud" and "jti", and an "exp"
// after now and at most 300 s ahead. Empty when it passes (claims then
// hold the claims as sent), else the name of what failed.
std::string CheckClientAssertion(const std::string& jwt, const std::string& wssCert, const std::string& audience,
                                 std::time_t now, nlohmann::ordered_json& claims);

class FakeP1Edm {
public:
    struct Zadanie {
        std::string method, path, query, contentType, soapAction, accept, authorization, body;
        long clientSerial = 0;
        std::multimap<std::string, std::string> params;
    };
    struct Zasob {
        std::string type, id;
        int version = 0;
        std::string lastUpdated, profile, json;
    };

    // wssCert: the certificate whose key signs the client assertions.
    FakeP1Edm(const TestCa& ca, std::string wssCert);
    ~FakeP1Edm();
    std::string Host() const { return "https://127.0.0.1:" + std::to_string(fake_.Port()); }

    // What P1 publishes and checks.
    std::string audience = "https://ezdrowie.gov.pl/token";
    std::string scope = "https://ezdrowie.gov.pl/fhir";
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };
    // The profiles' rules every created or replaced resource must keep; a
    // violation is answered 400 with the rule in the diagnostics.
    SprawdzarkaProfiliFhir profiles;

    // The next FHIR call is answered with this status, content type and body
    // whatever it asks.
    // With a method, the next FHIR call of that method.
    void NextFhirAnswer(int status, std::string contentType, std::string body, std::string method = {});

    std::vector<Zadanie> Requests() const;
    // The claims of the last accepted assertion, as sent (in order).
    nlohmann::ordered_json LastClaims() const;
    std::string LastTokenRefusal() const;
    std::vector<std::string> IssuedTokens() const;
    std::map<std::string, Zasob> Resources() const;   // "Type/id" -> newest version, deleted ones left out
    // "Type/id" of the resources deleted, in order.
    std::vector<std::string> Deleted() const;
    // A resource P1 already holds (not checked): its new id, or the id given
    // (the ids given later go on after it).
    std::string Seed(const std::string& type, const std::string& json, const std::string& id = {});
    // The rejections of a Provenance (targets, signature), in order.
    std::vector<std::string> ProvenanceProblems() const;

    // --- IHE XDS.b
    // A document the repository registered.
    struct DokumentXds {
        std::string id, uniqueId, patientId, bytes, metadata;
    };
    std::vector<DokumentXds> XdsDocuments() const;
    // The assertions issued, in order.
    std::vector<std::string> Assertions() const;
    // The reasons the SOAP endpoints refused requests, in order.
    std::vector<std::string> SoapProblems() const;
    // The next call of that path is answered with this status and body.
    void NextSoapAnswer(const std::string& path, int status, std::string body);

private:
    void Record(const httplib::Request& req);
    void Token(const httplib::Request& req, httplib::Response& res);
    void Fhir(const httplib::Request& req, httplib::Response& res);
    void Soap(const httplib::Request& req, httplib::Response& res);
    static std::string Resource(const Zasob& z);
    // A Patient search: every parameter it knows must match (others are
    // ignored, as a lenient FHIR server does).
    static bool Matches(const Zasob& z, const std::multimap<std::string, std::string>& params);
    // Empty when the targets exist and the signature verifies, else why not.
    std::string CheckProvenance(const std::string& json) const;
    std::string CheckClaim(const std::string& json) const;
    static std::string Outcome(const std::string& code, const std::string& diagnostics);

    TlsFake fake_;
    std::string wssCert_;
    mutable std::mutex m_;
    std::vector<Zadanie> requests_;
    nlohmann::ordered_json lastClaims_;
    std::string lastRefusal_;
    std::vector<std::string> tokens_;
    std::map<std::string, Zasob> resources_;
    std::map<std::string, std::vector<Zasob>> versions_;
    std::vector<std::string> deleted_;
    std::vector<std::string> provenanceProblems_;
    std::vector<std::string> usedJti_;
    int nextId_ = 1;
    std::optional<std::tuple<int, std::string, std::string>> next_;
    std::string nextMethod_;
    std::vector<DokumentXds> xds_;
    std::vector<std::string> assertions_;
    std::vector<std::string> soapProblems_;
    std::map<std::string, std::pair<int, std::string>> nextSoap_;
    // Empty when the request is what the endpoint accepts, else why not;
    // answer filled on success.
    std::string Sts(const std::string& body, std::string& answer);
    std::string Xds(const std::string& path, const std::string& body, std::string& answer);
    std::string VerifyWss(const std::string& body, const std::string& soapNs) const;
    // xmlsec1 --verify of the text with the WS-Security certificate and the
    // id attributes given; empty when it verifies, else why not.
    std::string VerifyWithXmlsec(const std::string& data, const std::string& idAttributes) const;
};

} // namespace qel::test
