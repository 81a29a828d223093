/*
 * Plays the token endpoint and the three service operations on a TLS test server and keeps what it
 * saw for the tests to inspect. Token checks the form and the client assertion, then stores the
 * issued token with the assertion's "jti"; Service accepts a post only when its bearer and context
 * header match such a pair. Scripted answers are used up by one request each. The handlers and the
 * test's own calls share the recorded state, so access to it goes through m_.
 */
#include "support/FakeEwp.h"

#include "support/FakeP1Edm.h"

#include <openssl/rand.h>

namespace qel::test {

namespace {

// Writes n random bytes as 2n hex digits, high half first (0xAF gives "af"), with n capped at the
// 16 bytes drawn: Hex(16) has 32 characters.
std::string Hex(int n)
{
    unsigned char r[16];
    RAND_bytes(r, sizeof r);
    static const char* d = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < n && i < 16; ++i) {
        s += d[r[i] >> 4];
        s += d[r[i] & 15];
    }
    return s;
}

bool IsText(const nlohmann::ordered_json& j, const char* name)
{
    // The contains test must come first: operator[] on a const object requires the key to exist.
    return j.contains(name) && j[name].is_string() && !j[name].get<std::string>().empty();
}

} // namespace

FakeEwp::FakeEwp(const TestCa& ca, std::string wssCert) : fake_(ca, true), wssCert_(std::move(wssCert))
{
    // The routes are registered before Start, so the server never listens without them.
    auto& s = fake_.Server();
    s.set_tcp_nodelay(true);
    s.Post("/token", [this](const httplib::Request& q, httplib::Response& r) { Token(q, r); });
    s.Post(R"(/ewp-ez-ext/(pacjent_info|osoba|zlecenie))",
           [this](const httplib::Request& q, httplib::Response& r) { Service(q, r); });
    fake_.Start();
}

FakeEwp::~FakeEwp() = default;

void FakeEwp::Znana(const std::string& identyfikator, const std::string& idOsoby)
{
    std::lock_guard l(m_);
    known_[identyfikator] = idOsoby;
}

void FakeEwp::NextTokenAnswer(int status, std::string body)
{
    std::lock_guard l(m_);
    nextToken_ = std::make_pair(status, std::move(body));
}

void FakeEwp::NextAnswer(int status, std::string body)
{
    std::lock_guard l(m_);
    next_ = std::make_pair(status, std::move(body));
}

std::vector<FakeEwp::Zadanie> FakeEwp::Requests() const
{
    std::lock_guard l(m_);
    return requests_;
}

nlohmann::ordered_json FakeEwp::LastClaims() const
{
    std::lock_guard l(m_);
    return lastClaims_;
}

std::string FakeEwp::LastRefusal() const
{
    std::lock_guard l(m_);
    return lastRefusal_;
}

std::vector<nlohmann::ordered_json> FakeEwp::Registered() const
{
    std::lock_guard l(m_);
    return registered_;
}

void FakeEwp::Token(const httplib::Request& req, httplib::Response& res)
{
    {
        // The request is recorded before it is judged, so refused and scripted ones count in
        // Requests() as well. The lock ends with this block because refuse takes the same
        // non-recursive mutex again.
        std::lock_guard l(m_);
        requests_.push_back({req.path, req.get_header_value("Content-Type"), req.get_header_value("Authorization"),
                             req.get_header_value("Kontekst-uuidZdarzeniaInicjujacego"), req.body,
                             TlsFake::ClientSerial(req)});
        // A scripted answer skips all the checks below and issues no token, so nothing is added to
        // tokens_.
        if (nextToken_) {
            res.status = nextToken_->first;
            if (res.status == 302)
                res.set_header("Location", "/token");
            res.set_content(nextToken_->second, "application/json");
            nextToken_.reset();
            return;
        }
    }
    auto refuse = [&](const std::string& why) {
        std::lock_guard l(m_);
        lastRefusal_ = why;
        res.status = 400;
        res.set_content(R"({"error":"invalid_client"})", "application/json");
    };
    // rfind with position 0 is a prefix test, so a charset after the media type is accepted.
    if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0)
        return refuse("content type");
    // The four fields, each once, in the order the form gives them.
    const std::vector<std::string> order{"client_assertion_type", "grant_type", "client_assertion", "scope"};
    std::vector<std::string> names;
    // Reads the names from the raw body, since the parsed parameters do not keep the order sent.
    // For "a=1&b=2" the first pass takes "a" and moves p to 4, the second takes "b" and moves p to
    // 8, past the end.
    for (std::size_t p = 0; p < req.body.size();) {
        std::size_t amp = req.body.find('&', p);
        if (amp == std::string::npos)
            amp = req.body.size();
        names.push_back(req.body.substr(p, req.body.find('=', p) - p));
        p = amp + 1;
    }
    if (names != order)
        return refuse("fields");
    // Exactly one parsed value per name also makes the find(...)->second calls below valid.
    for (const auto& n : order)
        if (req.params.count(n) != 1)
            return refuse(n);
    if (req.params.find("grant_type")->second != "client_credentials")
        return refuse("grant_type");
    if (req.params.find("client_assertion_type")->second != "urn:ietf:params:oauth:client-assertion-type:jwt-bearer")
        return refuse("client_assertion_type");
    if (req.params.find("scope")->second != scope)
        return refuse("scope");
    nlohmann::ordered_json claims;
    const std::string why =
        CheckClientAssertion(req.params.find("client_assertion")->second, wssCert_, audience, clock(), claims);
    if (!why.empty())
        return refuse(why);
    for (const char* c : {"user_id", "user_role"})
        if (!IsText(claims, c))
            return refuse(c);
    // The organisation is named in one of two ways: a practice by its register number, otherwise
    // by REGON together with a unit or a cell code.
    const bool practice = claims.contains("nrKsiegiRejestrowej");
    if (!practice && !(IsText(claims, "regonZakladu") && (claims.contains("kodJednostki") || claims.contains("kodKomorki"))))
        return refuse("identity");
    // Taken only after the last possible refuse call, which locks m_ itself.
    std::lock_guard l(m_);
    lastClaims_ = claims;
    const std::string token = Hex(16);
    tokens_[token] = claims["jti"].get<std::string>();
    res.status = 200;
    res.set_content(nlohmann::json{{"accessToken", token}, {"tokenType", "Bearer"}}.dump(), "application/json");
}

void FakeEwp::Service(const httplib::Request& req, httplib::Response& res)
{
    // Held for the whole request; unlike refuse in Token, the answer lambda does not lock, so it
    // can be called freely below.
    std::lock_guard l(m_);
    requests_.push_back({req.path, req.get_header_value("Content-Type"), req.get_header_value("Authorization"),
                         req.get_header_value("Kontekst-uuidZdarzeniaInicjujacego"), req.body,
                         TlsFake::ClientSerial(req)});
    auto answer = [&](int status, const std::string& body) {
        res.status = status;
        res.set_content(body, "application/json");
    };
    const std::string auth = req.get_header_value("Authorization");
    // 7 is the length of "Bearer "; a header without that prefix is handled like an unknown token.
    const auto t = auth.rfind("Bearer ", 0) == 0 ? tokens_.find(auth.substr(7)) : tokens_.end();
    if (t == tokens_.end()) {
        lastRefusal_ = "bearer";
        return answer(401, R"({"error":"unauthorized"})");
    }
    if (req.get_header_value("Kontekst-uuidZdarzeniaInicjujacego") != t->second) {
        lastRefusal_ = "context";
        return answer(400, R"({"error":"kontekst"})");
    }
    if (req.get_header_value("Content-Type").rfind("application/json", 0) != 0) {
        lastRefusal_ = "content type";
        return answer(415, "");
    }
    // Comes after the bearer, context and content type checks, so a scripted answer still needs a
    // correct post; one refused above leaves it waiting for the next.
    if (next_) {
        answer(next_->first, next_->second);
        next_.reset();
        return;
    }
    nlohmann::ordered_json j;
    try {
        j = nlohmann::ordered_json::parse(req.body);
    } catch (const std::exception&) {
        lastRefusal_ = "json";
        return answer(400, R"({"error":"json"})");
    }
    const std::string op = req.path.substr(std::string("/ewp-ez-ext/").size());
    if (op == "pacjent_info" || op == "zlecenie") {
        // Exactly two members are allowed, so a further field in the identification object is
        // refused.
        if (!j.is_object() || j.size() != 2 || !IsText(j, "identyfikator") || !IsText(j, "typ") ||
            (j["typ"] != "PESEL" && j["typ"] != "INNY")) {
            lastRefusal_ = "identification";
            return answer(400, R"({"error":"identyfikacja"})");
        }
        const auto k = known_.find(j["identyfikator"].get<std::string>());
        if (op == "pacjent_info") {
            if (k == known_.end())
                return answer(404, "");
            return answer(200, nlohmann::json{{"idOsoby", k->second}}.dump());
        }
        if (k == known_.end())
            return answer(404, "");
        return answer(200, R"([{"idZlecenia":"1","status":"ZLECONE"}])");
    }
    // osoba: every member a non-empty text, the names, PESEL or a document,
    // the citizenship, the profession "5", the territorial pieces of two.
    bool ok = j.is_object();
    // The loop condition tests ok first, so a body that is not an object is never walked, and the
    // first bad member ends the walk.
    for (auto it = j.begin(); ok && it != j.end(); ++it)
        ok = it.value().is_string() && !it.value().get<std::string>().empty();
    for (const char* m : {"imie", "nazwisko", "nrTelefonu", "obywatelstwo", "idZawodMedyczny", "id_wojewodztwo",
                          "id_powiat", "id_gmina"})
        ok = ok && IsText(j, m);
    // On two bools, != means exactly one: a person with both a PESEL and a document number is
    // refused, as is one with neither.
    ok = ok && (IsText(j, "pesel") != IsText(j, "nrDokumentu"));
    ok = ok && j["idZawodMedyczny"] == "5";
    for (const char* m : {"id_wojewodztwo", "id_powiat", "id_gmina"})
        ok = ok && j.contains(m) && j[m].is_string() && j[m].get<std::string>().size() == 2;
    if (!ok) {
        lastRefusal_ = "person";
        return answer(400, R"({"error":"osoba"})");
    }
    registered_.push_back(j);
    const std::string id = std::to_string(nextId_++);
    // Stored under the identifier a later search sends, so a registered person is found by the
    // next "pacjent_info".
    known_[IsText(j, "pesel") ? j["pesel"].get<std::string>() : j["nrDokumentu"].get<std::string>()] = id;
    answer(200, nlohmann::json{{"idOsoby", id}}.dump());
}

} // namespace qel::test
