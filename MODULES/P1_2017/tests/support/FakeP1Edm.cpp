/*
 * Serves an OAuth token endpoint and a FHIR store over TLS, and routes the SOAP paths to a handler
 * of the same class. A routed request is first recorded and then handled: Token checks the signed
 * assertion and issues a bearer token, which Fhir demands before it looks at the resource. Fhir
 * keeps the newest state in resources_, the history in versions_ and the removed keys in deleted_,
 * under the same "Type/id" key, so a change to one has to fit the others. The mutex m_ guards this
 * state between the server and the test; it is not recursive, so CheckClaim and CheckProvenance
 * take no lock and count on Fhir holding it.
 */
#include "support/FakeP1Edm.h"

#include <functional>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace qel::test {

namespace {

// Turns the URL alphabet back into the standard one and restores the padding that JWT parts leave
// out, because EVP_DecodeBlock takes only whole groups of four characters. Throws on text that
// does not decode, which CheckClientAssertion turns into a refusal.
std::string FromBase64Url(std::string s)
{
    for (char& c : s) {
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
    }
    while (s.size() % 4)
        s += '=';
    std::string out(s.size(), '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
    if (n < 0)
        throw std::runtime_error("base64url");
    // EVP_DecodeBlock counts the padding as decoded zero bytes, so they are cut off here. "QQ"
    // becomes "QQ==", decodes to 3 bytes, has 2 padding signs and leaves 1 byte, "A".
    std::size_t pad = 0;
    for (std::size_t i = s.size(); i > 0 && s[i - 1] == '='; --i)
        ++pad;
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

// Makes text fit for an XML attribute in double quotes, which is where the callers put it; that is
// why the quotation mark is replaced and the apostrophe is not. A single pass keeps the ampersands
// it adds from being escaped again.
std::string Escape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The offset is a fixed text, which is right because gmtime_r gives UTC: 0 becomes
// 1970-01-01T00:00:00+00:00. Those 25 characters fit the buffer with room to spare.
std::string Now(std::time_t t)
{
    char buf[40];
    std::tm tm{};
    gmtime_r(&t, &tm);
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S+00:00", &tm);
    return buf;
}

} // namespace

// The validity runs from an hour ago to a day ahead by the machine's own time, not by FakeP1Edm's
// clock. The serial number is the same on each call, so it cannot tell two of these certificates
// apart.
RsaPem NewRsaCertificate(const std::string& commonName, const std::string& password)
{
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    // X.509 numbers its versions from zero: 2 means version 3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 0x1234);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24L * 3600);
    X509_set_pubkey(cert, key);
    // This is the certificate's own name object, so the entry added next lands in the certificate
    // and nothing has to be freed.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    // Issuer equal to subject makes it self-signed. The signature comes after the last field is
    // set, since it covers them.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    RsaPem out;
    BIO* b = BIO_new(BIO_s_mem());
    // With no callback, OpenSSL takes the last argument as the password, a text ended by a zero
    // byte. Without a password the cipher is null too and the key is written in the clear.
    PEM_write_bio_PKCS8PrivateKey(b, key, password.empty() ? nullptr : EVP_aes_256_cbc(), nullptr, 0, nullptr,
                                  password.empty() ? nullptr : const_cast<char*>(password.c_str()));
    // The pointer leads into the BIO's own memory, so the text is copied out before the BIO is
    // freed.
    char* data = nullptr;
    long n = BIO_get_mem_data(b, &data);
    out.key.assign(data, static_cast<std::size_t>(n));
    BIO_free(b);
    b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, cert);
    n = BIO_get_mem_data(b, &data);
    out.cert.assign(data, static_cast<std::size_t>(n));
    BIO_free(b);
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}

// The checks go from the outside in: shape, decoding, header, signature, then claims, and the
// first failure is named. claims is filled as soon as the payload decodes, so a caller may rely on
// it only when the result is empty.
std::string CheckClientAssertion(const std::string& jwt, const std::string& wssCert, const std::string& audience,
                                 std::time_t now, nlohmann::ordered_json& claims)
{
    const auto d1 = jwt.find('.');
    // Exactly two dots are wanted: in "a.b.c" d1 is 1 and d2 is 3. With no first dot d2 is npos as
    // well, so one test covers both cases.
    const auto d2 = d1 == std::string::npos ? d1 : jwt.find('.', d1 + 1);
    if (d2 == std::string::npos || jwt.find('.', d2 + 1) != std::string::npos)
        return "not a compact JWS";
    nlohmann::ordered_json header;
    std::string signature;
    try {
        header = nlohmann::ordered_json::parse(FromBase64Url(jwt.substr(0, d1)));
        claims = nlohmann::ordered_json::parse(FromBase64Url(jwt.substr(d1 + 1, d2 - d1 - 1)));
        signature = FromBase64Url(jwt.substr(d2 + 1));
    } catch (const std::exception&) {
        return "undecodable JWT";
    }
    if (header.value("alg", "") != "RS256" || header.value("typ", "") != "JWT")
        return "header";
    BIO* b = BIO_new_mem_buf(wssCert.data(), static_cast<int>(wssCert.size()));
    X509* cert = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    bool verified = false;
    // A certificate that does not parse leaves verified false and is reported as "signature".
    if (cert) {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        // A JWS signs the encoded text, header and payload with the dot between them, so the bytes
        // are taken from the token as received and not rebuilt from the parsed JSON.
        const std::string input = jwt.substr(0, d2);
        verified = EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, X509_get0_pubkey(cert)) == 1 &&
                   EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                                    reinterpret_cast<const unsigned char*>(input.data()), input.size()) == 1;
        EVP_MD_CTX_free(ctx);
        X509_free(cert);
    }
    if (!verified)
        return "signature";
    // The name of the first missing, non-text or empty claim is itself the refusal. This runs
    // before the comparisons below, which can then count on text being there.
    for (const char* c : {"iss", "sub", "aud", "jti"})
        if (!claims.contains(c) || !claims[c].is_string() || claims[c].get<std::string>().empty())
            return c;
    if (claims["iss"] != claims["sub"])
        return "iss/sub";
    if (claims["aud"] != audience)
        return "aud";
    if (!claims.contains("exp") || !claims["exp"].is_number_integer())
        return "exp";
    const long long exp = claims["exp"].get<long long>();
    // With now at 1000 the values 1001 to 1300 pass; 1000 has already expired and 1301 lies too
    // far ahead.
    if (exp <= now || exp > now + 300)
        return "exp";
    return {};
}

// The routes are set before Start, and by then the members the handlers use are initialised.
// Record comes first in each handler, so refused requests show up in Requests() too.
FakeP1Edm::FakeP1Edm(const TestCa& ca, std::string wssCert) : fake_(ca, true), wssCert_(std::move(wssCert))
{
    auto& s = fake_.Server();
    // Headers and body go out in separate writes: without this each answer
    // waits for the client's delayed acknowledgement.
    s.set_tcp_nodelay(true);
    s.Post("/token", [this](const httplib::Request& q, httplib::Response& r) { Record(q); Token(q, r); });
    for (const char* path : {"/services/ObslugaGenerowanieTokenuSamlWS", "/services/xds-iti41", "/services/xds-iti43",
                             "/services/ObslugaEdmIti18WS"})
        s.Post(path, [this](const httplib::Request& q, httplib::Response& r) { Record(q); Soap(q, r); });
    auto fhir = [this](const httplib::Request& q, httplib::Response& r) { Record(q); Fhir(q, r); };
    // Fhir cuts a fixed six characters off the path and relies on these patterns letting through
    // only paths that begin with "/fhir/".
    s.Get(R"(/fhir/.*)", fhir);
    s.Post(R"(/fhir/.*)", fhir);
    s.Put(R"(/fhir/.*)", fhir);
    s.Delete(R"(/fhir/.*)", fhir);
    fake_.Start();
}

FakeP1Edm::~FakeP1Edm() = default;

// Copies what the tests look at. The lock is taken only for the final push and is released on
// return, before Token or Fhir takes the same mutex.
void FakeP1Edm::Record(const httplib::Request& req)
{
    Zadanie z;
    z.method = req.method;
    z.path = req.path;
    // The query is kept as sent, still percent-encoded, while params holds the decoded pairs. A
    // target of /fhir/Patient?gender=male gives "gender=male".
    const auto q = req.target.find('?');
    z.query = q == std::string::npos ? std::string() : req.target.substr(q + 1);
    z.contentType = req.get_header_value("Content-Type");
    z.soapAction = req.get_header_value("SOAPAction");
    z.accept = req.get_header_value("Accept");
    z.authorization = req.get_header_value("Authorization");
    z.body = req.body;
    z.clientSerial = TlsFake::ClientSerial(req);
    for (const auto& [k, v] : req.params)
        z.params.emplace(k, v);
    std::lock_guard l(m_);
    requests_.push_back(std::move(z));
}

// Holds one answer at a time: a second call before the first is used replaces it. Fhir checks the
// token first, so a call answered 401 does not use it up.
void FakeP1Edm::NextFhirAnswer(int status, std::string contentType, std::string body, std::string method)
{
    std::lock_guard l(m_);
    next_ = std::make_tuple(status, std::move(contentType), std::move(body));
    nextMethod_ = std::move(method);
}

// Like the getters below, returns a copy made under the lock, so the test can walk through it
// while the server goes on adding.
std::vector<FakeP1Edm::Zadanie> FakeP1Edm::Requests() const
{
    std::lock_guard l(m_);
    return requests_;
}

nlohmann::ordered_json FakeP1Edm::LastClaims() const
{
    std::lock_guard l(m_);
    return lastClaims_;
}

std::string FakeP1Edm::LastTokenRefusal() const
{
    std::lock_guard l(m_);
    return lastRefusal_;
}

std::vector<std::string> FakeP1Edm::IssuedTokens() const
{
    std::lock_guard l(m_);
    return tokens_;
}

std::map<std::string, FakeP1Edm::Zasob> FakeP1Edm::Resources() const
{
    std::lock_guard l(m_);
    return resources_;
}

std::vector<std::string> FakeP1Edm::Deleted() const
{
    std::lock_guard l(m_);
    return deleted_;
}

std::vector<std::string> FakeP1Edm::ProvenanceProblems() const
{
    std::lock_guard l(m_);
    return provenanceProblems_;
}

// Writes to resources_ and versions_ as a POST would, but skips the profile, Claim and Provenance
// checks. The clock is called with m_ held, here and in Fhir, so a clock set by a test must not
// call back into the methods that lock.
std::string FakeP1Edm::Seed(const std::string& type, const std::string& json, const std::string& id)
{
    std::lock_guard l(m_);
    Zasob z;
    z.type = type;
    if (id.empty()) {
        z.id = std::to_string(nextId_++);
    } else {
        z.id = id;
        // Keeps later ids clear of the given one: after "7" the next is 8, and a later "3" leaves
        // it at 8. The id has to begin with a number, since std::stoi throws otherwise.
        nextId_ = std::max(nextId_, std::stoi(id) + 1);
    }
    z.version = 1;
    z.lastUpdated = Now(clock());
    z.json = json;
    // Text that is not JSON, or a profile that is not text, is still stored, only with an empty
    // profile.
    try {
        const auto j = nlohmann::json::parse(json);
        if (j.contains("meta") && j["meta"].contains("profile") && j["meta"]["profile"].is_array() &&
            !j["meta"]["profile"].empty())
            z.profile = j["meta"]["profile"][0].get<std::string>();
    } catch (const std::exception&) {
    }
    resources_[type + "/" + z.id] = z;
    versions_[type + "/" + z.id].push_back(z);
    return z.id;
}

// Compares exactly, letter case included, and looks only at the first identifier, name and given
// name. With no parameters a resource matches as long as its JSON parses.
bool FakeP1Edm::Matches(const Zasob& z, const std::multimap<std::string, std::string>& params)
{
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(z.json);
    } catch (const std::exception&) {
        return false;
    }
    // A missing or non-text value reads as empty, so a search for an empty value matches a
    // resource that lacks the field.
    auto text = [&](const char* pointer) {
        const nlohmann::json::json_pointer p(pointer);
        return j.contains(p) && j.at(p).is_string() ? j.at(p).get<std::string>() : std::string();
    };
    // A repeated parameter is tested once per occurrence, so two different genders match nothing.
    for (const auto& [name, value] : params) {
        // The value is the system and the number joined by a bar, as FHIR writes a token search.
        if (name == "plpatient") {
            if (value != text("/identifier/0/system") + "|" + text("/identifier/0/value"))
                return false;
        } else if (name == "plfamily") {
            if (value != text("/name/0/family"))
                return false;
        } else if (name == "plgiven") {
            if (value != text("/name/0/given/0"))
                return false;
        } else if (name == "birthdate") {
            if (value != text("/birthDate"))
                return false;
        } else if (name == "gender") {
            if (value != text("/gender"))
                return false;
        }
        // Other parameters are not Patient search parameters: ignored.
    }
    return true;
}

// Walks the whole JSON tree and reports the first reference that fails. Call it with m_ held, as
// it reads resources_.
std::string FakeP1Edm::CheckClaim(const std::string& body) const
{
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded())
        return "Claim: niepoprawny JSON";
    // Every reference the claim makes, wherever it stands, names a live
    // resource.
    std::string brak;
    std::function<void(const nlohmann::json&)> przejdz = [&](const nlohmann::json& w) {
        if (!brak.empty())
            return;
        if (w.is_object()) {
            for (auto it = w.begin(); it != w.end(); ++it) {
                // The text must equal a stored key such as "Patient/7"; a reference with a version
                // or a full address after or before it counts as missing. Deleted resources are no
                // longer in the map and fail as well.
                if (it.key() == "reference" && it->is_string() && resources_.count(it->get<std::string>()) == 0) {
                    brak = it->get<std::string>();
                    return;
                }
                przejdz(*it);
            }
        } else if (w.is_array()) {
            for (const auto& e : w)
                przejdz(e);
        }
    };
    przejdz(j);
    return brak.empty() ? std::string() : "Claim: " + brak + " nie istnieje";
}

// Tests the targets first, as that is a map lookup, while the signature costs a run of xmlsec1.
// Must be called with m_ held, so other calls that need the lock wait until that run ends.
std::string FakeP1Edm::CheckProvenance(const std::string& body) const
{
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(body);
    } catch (const std::exception&) {
        return "Provenance: niepoprawny JSON";
    }
    if (!j.contains("target") || !j["target"].is_array() || j["target"].empty())
        return "Provenance: brak target";
    for (const auto& t : j["target"]) {
        const std::string ref = t.value("reference", "");
        if (resources_.count(ref) == 0)
            return "Provenance: target " + ref + " nie istnieje";
    }
    std::string data;
    try {
        // FHIR carries the signature as standard Base64, so there is no change of alphabet here.
        // The padding is cut off below in the same way as in FromBase64Url.
        const std::string b64 = j.at("signature").at(0).at("data").get<std::string>();
        data.resize(b64.size());
        const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(data.data()),
                                      reinterpret_cast<const unsigned char*>(b64.data()), static_cast<int>(b64.size()));
        if (n < 0)
            return "Provenance: signature.data nie jest Base64";
        std::size_t pad = 0;
        for (std::size_t i = b64.size(); i > 0 && b64[i - 1] == '='; --i)
            ++pad;
        data.resize(static_cast<std::size_t>(n) - pad);
    } catch (const std::exception&) {
        return "Provenance: brak signature.data";
    }
    // Without a DTD xmlsec1 does not know which attributes are ids. Naming Id on these two
    // elements lets the signature's references by "#id" be resolved.
    const std::string out = VerifyWithXmlsec(data, "--id-attr:Id dokument --id-attr:Id element");
    return out.empty() ? std::string() : "Provenance: " + out;
}

// Passes data through files in a fresh directory, since xmlsec1 reads files. The text returned on
// failure includes what the tool printed.
std::string FakeP1Edm::VerifyWithXmlsec(const std::string& data, const std::string& idAttributes) const
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fakep1podpisXXXXXX";
    // mkdtemp replaces the six X characters in place, so from here on pattern is the path of the
    // new directory.
    if (!mkdtemp(pattern.data()))
        return "brak katalogu tymczasowego";
    // Each stream below is a temporary that is closed at the end of its statement, so both files
    // are complete before xmlsec1 opens them.
    const std::string cert = pattern + "/cert.pem", doc = pattern + "/doc.xml";
    { std::ofstream(cert, std::ios::binary) << wssCert_; }
    { std::ofstream(doc, std::ios::binary) << data; }
    std::string out;
    FILE* p = ::popen(("xmlsec1 --verify --pubkey-cert-pem " + cert + " " + idAttributes + " " + doc + " 2>&1").c_str(),
                      "r");
    // Stays -1 when the command cannot be started, which counts as a failure. If the shell does
    // not find xmlsec1, pclose gives a non-zero status and the result is the same.
    int rc = -1;
    if (p) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        rc = ::pclose(p);
    }
    // The overload with an error code keeps a failed cleanup from throwing and hiding the result
    // of the check.
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    return rc == 0 ? std::string() : "podpis nie jest poprawny: " + out;
}

// Answers 400 with the reason, also kept in lastRefusal_, or issues a token. A later success does
// not clear lastRefusal_.
void FakeP1Edm::Token(const httplib::Request& req, httplib::Response& res)
{
    // Takes the lock itself, so it may be called only before this method locks m_ further down.
    auto refuse = [&](const std::string& why) {
        std::lock_guard l(m_);
        lastRefusal_ = why;
        res.status = 400;
        res.set_content(R"({"error":"invalid_client","error_description":")" + why + "\"}", "application/json");
    };
    if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0)
        return refuse("content type");
    auto one = [&](const char* name) -> std::optional<std::string> {
        // A parameter sent twice is treated like a missing one. An empty optional differs from any
        // text, so the comparisons below refuse both.
        if (req.params.count(name) != 1)
            return std::nullopt;
        return req.params.find(name)->second;
    };
    if (one("grant_type") != "client_credentials")
        return refuse("grant_type");
    if (one("client_assertion_type") != "urn:ietf:params:oauth:client-assertion-type:jwt-bearer")
        return refuse("client_assertion_type");
    if (one("scope") != scope)
        return refuse("scope");
    const auto assertion = one("client_assertion");
    if (!assertion)
        return refuse("client_assertion");
    nlohmann::ordered_json claims;
    const std::string why = CheckClientAssertion(*assertion, wssCert_, audience, clock(), claims);
    if (!why.empty())
        return refuse(why);
    // Looking up the jti and storing it happen under one lock, so two simultaneous requests with
    // the same assertion cannot both get a token. The refusal below is written out because refuse
    // would lock m_ again.
    std::lock_guard l(m_);
    const std::string jti = claims["jti"];
    for (const auto& used : usedJti_)
        if (used == jti) {
            lastRefusal_ = "jti";
            res.status = 400;
            res.set_content(R"({"error":"invalid_grant"})", "application/json");
            return;
        }
    // Stored only after the checks have passed: the jti of a refused assertion can still be used.
    usedJti_.push_back(jti);
    lastClaims_ = claims;
    unsigned char r[16];
    RAND_bytes(r, sizeof r);
    std::string token = "tok";
    // Only the low four bits of each byte are used, so 0xAB gives "b" and the token is "tok" with
    // 16 hex digits. Fhir compares the text alone and does not look at the 300 seconds stated in
    // the reply.
    for (unsigned char c : r)
        token += "0123456789abcdef"[c & 15];
    tokens_.push_back(token);
    res.set_content(R"({"access_token":")" + token + R"(","token_type":"bearer","expires_in":300})",
                    "application/json");
}

// Gives the id and the metadata only; the content of the stored JSON is not turned into XML. The
// search in Fhir cuts off the XML declaration by its length of 38 characters, so a change to it
// must be made there too.
std::string FakeP1Edm::Resource(const Zasob& z)
{
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + z.type + " xmlns=\"http://hl7.org/fhir\">";
    x += "<id value=\"" + Escape(z.id) + "\"/><meta><versionId value=\"" + std::to_string(z.version) +
         "\"/><lastUpdated value=\"" + z.lastUpdated + "\"/>";
    if (!z.profile.empty())
        x += "<profile value=\"" + Escape(z.profile) + "\"/>";
    x += "</meta></" + z.type + ">";
    return x;
}

// The diagnostics are escaped because they can carry parts of the request's path; the code is put
// in as it is and has to be a plain word.
std::string FakeP1Edm::Outcome(const std::string& code, const std::string& diagnostics)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><OperationOutcome xmlns=\"http://hl7.org/fhir\"><issue>"
           "<severity value=\"error\"/><code value=\"" + code + "\"/><diagnostics value=\"" + Escape(diagnostics) +
           "\"/></issue></OperationOutcome>";
}

// Holds m_ for the whole call, so requests are handled one after another and a check and the
// change that follows it see the same state. The order is token, prepared answer, deleted
// resource, then the method itself.
void FakeP1Edm::Fhir(const httplib::Request& req, httplib::Response& res)
{
    std::lock_guard l(m_);
    const std::string auth = req.get_header_value("Authorization");
    bool known = false;
    for (const auto& t : tokens_)
        known = known || auth == "Bearer " + t;
    if (!known) {
        res.status = 401;
        res.set_content(Outcome("login", "Brak ważnego tokenu dostępu"), "application/fhir+xml");
        return;
    }
    // A prepared answer meant for another method stays in place until a call of that method comes.
    if (next_ && (nextMethod_.empty() || nextMethod_ == req.method)) {
        res.status = std::get<0>(*next_);
        res.set_content(std::get<2>(*next_), std::get<1>(*next_));
        next_.reset();
        return;
    }
    // Patient/7/_history/2 gives the type Patient, the id 7 and the version 2. Without a slash, or
    // with nothing after it, the id is empty, which makes a GET a search.
    std::string rest = req.path.substr(6);   // after "/fhir/"
    const auto slash = rest.find('/');
    const std::string type = rest.substr(0, slash);
    std::string id = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    int version = 0;
    if (const auto h = id.find("/_history/"); h != std::string::npos) {
        // The 10 is the length of "/_history/". Text that is not a number reads as 0, which
        // further down means the newest version.
        version = std::atoi(id.c_str() + h + 10);
        id = id.substr(0, h);
    }
    const bool deleted = std::find(deleted_.begin(), deleted_.end(), type + "/" + id) != deleted_.end();
    // POST is let through because it makes a new id. A PUT gets 410 here, so it cannot bring a
    // deleted resource back.
    if (!id.empty() && deleted && req.method != "POST") {
        res.status = 410;
        res.set_content(Outcome("deleted", "Zasób " + type + "/" + id + " został usunięty"), "application/fhir+xml");
        return;
    }
    const std::string now = Now(clock());
    // Puts the body and its first profile into the resource and returns false when the body is not
    // JSON or that profile is not text.
    auto profileOf = [&](Zasob& z) {
        try {
            const auto j = nlohmann::json::parse(req.body);
            z.json = req.body;
            if (j.contains("meta") && j["meta"].contains("profile") && j["meta"]["profile"].is_array() &&
                !j["meta"]["profile"].empty())
                z.profile = j["meta"]["profile"][0].get<std::string>();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    if (req.method == "POST" || req.method == "PUT") {
        // Only the beginning is compared, so a charset after the type is accepted.
        if (req.get_header_value("Content-Type").rfind("application/fhir+json", 0) != 0) {
            res.status = 415;
            res.set_content(Outcome("not-supported", "Nieobsługiwany typ treści"), "application/fhir+xml");
            return;
        }
        // These checks stand before anything is stored, so a refused body leaves the resources and
        // their versions as they were.
        if (const std::string naruszenie = profiles.Sprawdz(type, req.body); !naruszenie.empty()) {
            res.status = 400;
            res.set_content(Outcome("invariant", naruszenie), "application/fhir+xml");
            return;
        }
        if (type == "Provenance") {
            const std::string problem = CheckProvenance(req.body);
            if (!problem.empty()) {
                // Only failures of CheckProvenance are listed; a Provenance stopped by the profile
                // rules above does not get this far.
                provenanceProblems_.push_back(problem);
                res.status = 400;
                res.set_content(Outcome("invariant", problem), "application/fhir+xml");
                return;
            }
        }
        if (type == "Claim") {
            const std::string problem = CheckClaim(req.body);
            if (!problem.empty()) {
                res.status = 400;
                res.set_content(Outcome("invariant", problem), "application/fhir+xml");
                return;
            }
        }
        Zasob z;
        z.type = type;
        if (req.method == "POST") {
            z.id = std::to_string(nextId_++);
            z.version = 1;
        } else {
            // PUT replaces and does not create: an unknown id is answered 404. The new version is
            // one above the stored one, so 1 becomes 2.
            auto it = resources_.find(type + "/" + id);
            if (it == resources_.end()) {
                res.status = 404;
                res.set_content(Outcome("not-found", "Zasób " + type + "/" + id + " nie istnieje"),
                                "application/fhir+xml");
                return;
            }
            z.id = id;
            z.version = it->second.version + 1;
        }
        if (!profileOf(z)) {
            res.status = 400;
            res.set_content(Outcome("structure", "Niepoprawny JSON"), "application/fhir+xml");
            return;
        }
        z.lastUpdated = now;
        // Both maps are written together: resources_ holds the newest state, and appending to
        // versions_ is what puts version n at index n - 1.
        resources_[type + "/" + z.id] = z;
        versions_[type + "/" + z.id].push_back(z);
        res.status = req.method == "POST" ? 201 : 200;
        res.set_content(Resource(z), "application/fhir+xml");
        return;
    }
    if (req.method == "DELETE") {
        // erase tells whether the key existed. The history stays in versions_, but the entry added
        // to deleted_ makes later reads of it answer 410, as well as a second DELETE.
        if (resources_.erase(type + "/" + id) == 0) {
            res.status = 404;
            res.set_content(Outcome("not-found", "Zasób " + type + "/" + id + " nie istnieje"), "application/fhir+xml");
            return;
        }
        deleted_.push_back(type + "/" + id);
        res.status = 200;
        res.set_content(Outcome("informational", "Usunięto"), "application/fhir+xml");
        return;
    }
    if (!id.empty()) {
        auto it = resources_.find(type + "/" + id);
        if (it == resources_.end()) {
            res.status = 404;
            res.set_content(Outcome("not-found", "Zasób " + type + "/" + id + " nie istnieje"), "application/fhir+xml");
            return;
        }
        if (version > 0) {
            const auto& all = versions_[type + "/" + id];
            // Tested before indexing: with two versions stored, 3 is answered 404 and 2 reads
            // index 1.
            if (version > static_cast<int>(all.size())) {
                res.status = 404;
                res.set_content(Outcome("not-found", "Brak wersji " + std::to_string(version)), "application/fhir+xml");
                return;
            }
            res.set_content(Resource(all[static_cast<std::size_t>(version - 1)]), "application/fhir+xml");
            return;
        }
        res.set_content(Resource(it->second), "application/fhir+xml");
        return;
    }
    std::string entries;
    int total = 0;
    // Only Patient is filtered by the parameters; for other types the search returns each live
    // resource of the type. The map orders keys as text, so Patient/10 comes before Patient/2.
    for (const auto& [key, z] : resources_)
        if (z.type == type && (type != "Patient" || Matches(z, req.params))) {
            ++total;
            // Drops the 38 characters of the XML declaration, which may stand only at the start of
            // a document and not inside the Bundle.
            entries += "<entry><resource>" + Resource(z).substr(38) + "</resource></entry>";
        }
    // An empty result is a 404 with an OperationOutcome, not an empty Bundle.
    if (total == 0) {
        res.status = 404;
        res.set_content(Outcome("not-found", "Brak zasobów spełniających warunki"), "application/fhir+xml");
        return;
    }
    res.set_content("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Bundle xmlns=\"http://hl7.org/fhir\"><type "
                    "value=\"searchset\"/><total value=\"" + std::to_string(total) + "\"/>" + entries + "</Bundle>",
                    "application/fhir+xml");
}

} // namespace qel::test
