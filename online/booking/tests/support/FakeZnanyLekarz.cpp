/*
 * Plays the booking portal's token endpoint and integration API over a local TLS server, so client
 * code can be tested against answers that the test sets. The constructor binds the routes and
 * starts the server; a request then goes through Token or Integration, which fill in the response,
 * and after that through Record, which logs both sides. A client has to fetch a token first,
 * because Integration refuses requests whose bearer token was not issued here or has run out.
 * Tokens, bookings, the request log and the id counter are shared between the server's handlers
 * and the test's own calls, so they are used under mutex_.
 */
#include "support/FakeZnanyLekarz.h"

#include "QelParamList.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <sstream>

namespace qel::test {

namespace {

using Json = nlohmann::ordered_json;
// Used both to match routes and, by its length, to cut the path before it is split. The trailing
// slash matters to the route pattern, which appends ".*" directly.
constexpr const char* kPrefix = "/api/v3/integration/";

// A steady clock keeps token expiry unaffected by changes of the system time. Fractions are cut
// off, so lifetimes are compared in whole seconds.
long long SteadySeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Empty parts are dropped, so leading, doubled and trailing slashes make no difference:
// "facilities/1//doctors/" gives the three parts facilities, 1 and doctors.
std::vector<std::string> Segments(const std::string& path)
{
    std::vector<std::string> out;
    std::stringstream s(path);
    std::string part;
    while (std::getline(s, part, '/'))
        if (!part.empty())
            out.push_back(part);
    return out;
}

// Collects six bits per character and emits a byte as soon as eight are there. bits is the number
// of collected bits minus eight: it goes from -8 to -2 after the first character and to 4 after
// the second. For "TW" the values 19 and 22 make 1238, and 1238 >> 4 is 77, the letter M.
std::string Base64Decode(const std::string& in)
{
    static const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int val = 0, bits = -8;
    for (unsigned char c : in) {
        const auto p = chars.find(static_cast<char>(c));
        // The padding sign "=" is not in the alphabet, so it ends the decoding here, as does any
        // other foreign character; what was decoded so far is returned.
        if (p == std::string::npos)
            break;
        val = (val << 6) + static_cast<int>(p);
        bits += 6;
        if (bits >= 0) {
            out.push_back(static_cast<char>((val >> bits) & 0xFF));
            bits -= 8;
        }
    }
    return out;
}

void Send(httplib::Response& res, int status, const Json& body)
{
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void NotFound(httplib::Response& res)
{
    Send(res, 404, Json{{"message", "Not found"}});
}

} // namespace

// The handlers capture this, so the object must stay in place while the server runs. Routes are
// registered before Start so that the first request already finds them.
FakeZnanyLekarz::FakeZnanyLekarz(const TestCa& ca) : tls_(ca)
{
    tls_.Server().Post("/oauth/v2/token", [this](const httplib::Request& req, httplib::Response& res) {
        Token(req, res);
        // Logged after the answer is made, so the entry holds its status and body. Token has
        // released mutex_ by then, and Record takes it anew.
        Record(req, res);
    });
    auto integration = [this](const httplib::Request& req, httplib::Response& res) {
        Integration(req, res);
        Record(req, res);
    };
    const std::string any = std::string(kPrefix) + ".*";
    tls_.Server().Get(any, integration);
    tls_.Server().Post(any, integration);
    tls_.Server().Put(any, integration);
    tls_.Server().Delete(any, integration);
    tls_.Start();
}

void FakeZnanyLekarz::Record(const httplib::Request& req, const httplib::Response& res)
{
    std::lock_guard lock(mutex_);
    requests_.push_back({req.method, req.target, req.body, req.get_header_value("Authorization"), res.status, res.body});
}

std::vector<FakeZnanyLekarz::Zapytanie> FakeZnanyLekarz::Requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

// Takes no lock itself: Requests() locks and returns a copy. The prefix test leaves token requests
// out, so a search for POST gives API calls only.
std::vector<FakeZnanyLekarz::Zapytanie> FakeZnanyLekarz::Requests(const std::string& method) const
{
    std::vector<Zapytanie> out;
    for (const Zapytanie& z : Requests())
        if (z.method == method && z.target.rfind(kPrefix, 0) == 0)
            out.push_back(z);
    return out;
}

int FakeZnanyLekarz::TokenRequests() const
{
    std::lock_guard lock(mutex_);
    return tokenRequests_;
}

std::map<std::string, std::pair<std::string, std::string>> FakeZnanyLekarz::Bookings() const
{
    std::lock_guard lock(mutex_);
    return bookings_;
}

// An id already present is overwritten. Taken is not touched, so the same start can still be
// booked through the API.
void FakeZnanyLekarz::AddBooking(const std::string& id, const std::string& address, const std::string& start)
{
    std::lock_guard lock(mutex_);
    bookings_[id] = {address, start};
}

std::string FakeZnanyLekarz::PrawaLekarza(const std::string& ident, const std::string& dozodory)
{
    TQelParamList p;
    p.WriteAsString("ZnanyLekarz", "ZNL_Ident", ident);
    p.WriteAsMemo("ZnanyLekarz", "ZNL_Dozodory", dozodory);
    return p.GetParamText();
}

// Lists tokens in the order of issue, including those that have since expired.
std::vector<std::string> FakeZnanyLekarz::Tokens() const
{
    std::lock_guard lock(mutex_);
    return issued_;
}

// Client credentials in the Basic header, the grant in the form body.
void FakeZnanyLekarz::Token(const httplib::Request& req, httplib::Response& res)
{
    std::lock_guard lock(mutex_);
    // Counted before the credentials are checked, so refused attempts are included.
    ++tokenRequests_;
    const std::string auth = req.get_header_value("Authorization");
    const bool credentials = auth.rfind("Basic ", 0) == 0 && Base64Decode(auth.substr(6)) == ClientId + ":" + Secret;
    if (!credentials || req.get_param_value("grant_type") != "client_credentials") {
        Send(res, 401, Json{{"error", "invalid_client"}});
        return;
    }
    // A prepared answer replaces the normal one only for correct credentials. No token is issued,
    // so whatever the text contains is unknown to Integration.
    if (!TokenAnswer.empty()) {
        res.set_content(TokenAnswer, "application/json");
        return;
    }
    // nextId_ also numbers services, bookings and breaks, so ids given out here do not form a
    // gapless series per kind.
    const std::string token = "tok-" + std::to_string(++nextId_);
    tokens_[token] = SteadySeconds() + TokenLifetime;
    issued_.push_back(token);
    Send(res, 200, Json{{"access_token", token}, {"expires_in", TokenLifetime}, {"token_type", "bearer"},
                        {"scope", "integration"}});
}

void FakeZnanyLekarz::Integration(const httplib::Request& req, httplib::Response& res)
{
    std::lock_guard lock(mutex_);
    const std::string auth = req.get_header_value("Authorization");
    const auto t = auth.rfind("Bearer ", 0) == 0 ? tokens_.find(auth.substr(7)) : tokens_.end();
    // The comparison is strict, so a token still works during the second in which it expires:
    // issued at 100 with a lifetime of 5, it passes at 105 and is refused at 106.
    if (t == tokens_.end() || t->second < SteadySeconds()) {
        Send(res, 401, Json{{"error", "invalid_token"}});
        return;
    }
    // Comes after the token check, so a forced body reaches only authorised requests, but then it
    // replaces the answer of every endpoint.
    if (!ForcedBody.empty()) {
        res.set_content(ForcedBody, "application/json");
        return;
    }
    const std::string base = tls_.Base();
    // Positions used below: 1 facility, 3 doctor, 5 address, 6 kind of resource, 7 its id or
    // start, 8 the "book" action. The number of parts tells a list from a single item.
    const std::vector<std::string> s = Segments(req.path.substr(std::string(kPrefix).size()));
    const std::string& m = req.method;
    auto link = [&](const std::string& href, const char* method = "GET") {
        // The leading slash of href is cut off, so the base address has to end with one.
        return Json{{"href", base + href.substr(1)}, {"method", method}};
    };
    if (s.size() == 1 && s[0] == "notifications" && m == "GET") {
        Send(res, 200,
             Json{{"_items", Json::array({Json{{"name", "slot-booked"},
                                               {"message", Json{{"booking", Json{{"id", "7"}}}}}}})}});
        return;
    }
    if (s.size() == 1 && s[0] == "services" && m == "GET") {
        // Created as an array explicitly; a default value would be sent as null rather than []
        // when there is nothing to list.
        Json items = Json::array();
        for (const auto& [id, name] : ServiceDictionary)
            items.push_back(Json{{"id", id}, {"name", name}});
        return Send(res, 200, Json{{"_items", items}});
    }
    if (s.size() < 3 || s[0] != "facilities" || s[1] != Facility || s[2] != "doctors")
        return NotFound(res);
    const std::string fpath = std::string(kPrefix) + "facilities/" + Facility + "/doctors";
    auto doctorJson = [&](const std::string& id) {
        // at() throws for an unknown id, so callers pass only ids known to be in Doctors. The pair
        // holds the surname first, then the name.
        const auto& d = Doctors.at(id);
        return Json{{"id", id}, {"name", d.second}, {"surname", d.first},
                    {"_links", Json{{"self", link(fpath + "/" + id)}}}};
    };
    if (s.size() == 3 && m == "GET") {
        Json items = Json::array();
        for (const auto& d : Doctors)
            items.push_back(doctorJson(d.first));
        return Send(res, 200, Json{{"_items", items}});
    }
    if (!Doctors.count(s[3]))
        return NotFound(res);
    if (s.size() == 4 && m == "GET")
        return Send(res, 200, doctorJson(s[3]));
    if (s.size() < 5 || s[4] != "addresses")
        return NotFound(res);
    if (s.size() == 5 && m == "GET") {
        Json items = Json::array();
        for (const auto& [id, name] : Addresses)
            items.push_back(Json{{"id", id}, {"name", name}, {"post_code", "00-950"}, {"street", "Długa 1"}});
        return Send(res, 200, Json{{"_items", items}});
    }
    bool known = false;
    for (const auto& a : Addresses)
        known = known || a.first == s[5];
    if (!known || s.size() < 7)
        return NotFound(res);
    const std::string& address = s[5];
    const std::string& what = s[6];
    if (what == "services") {
        if (s.size() == 7 && m == "GET") {
            Json items = Json::array();
            // Services are kept per address, not per doctor. An address without an entry gets an
            // empty one here and answers with an empty list.
            for (const auto& [id, name] : Services[address])
                items.push_back(Json{{"id", id}, {"name", name}});
            return Send(res, 200, Json{{"_items", items}});
        }
        if (s.size() == 7 && m == "POST") {
            // With exceptions switched off, malformed JSON gives a discarded value, which fails
            // is_object() and ends in 400.
            const Json body = Json::parse(req.body, nullptr, false);
            if (!body.is_object() || !body.contains("service_id"))
                return Send(res, 400, Json{{"message", "service_id"}});
            const std::string id = std::to_string(++nextId_);
            Services[address].emplace_back(id, "Nowa");
            res.set_header("Location", base + req.path.substr(1) + "/" + id);
            return Send(res, 201, Json{{"id", id}});
        }
        if (s.size() == 8 && m == "DELETE") {
            // Only the status is played back; the service stays in the list.
            res.status = ServiceDeleteStatus;
            return;
        }
    }
    if (what == "slots") {
        if (s.size() == 7 && m == "GET") {
            if (!req.has_param("start") || !req.has_param("end"))
                return Send(res, 400, Json{{"message", "start, end"}});
            // Prepared slots are returned whatever period was asked for. Without them the answer
            // is a single slot that spans exactly the requested start and end.
            if (!FreeSlots.empty()) {
                Json items = Json::array();
                for (const std::string& start : FreeSlots)
                    items.push_back(Json{{"start", start}, {"end", start},
                                         {"doctor_services",
                                          Json::array({Json{{"doctor_service_id", "11"}, {"duration", "20"}}})}});
                return Send(res, 200, Json{{"_items", items}});
            }
            return Send(res, 200,
                        Json{{"_items", Json::array({Json{{"start", req.get_param_value("start")},
                                                          {"end", req.get_param_value("end")},
                                                          {"doctor_services",
                                                           Json::array({Json{{"doctor_service_id", "11"},
                                                                             {"duration", "20"}}})}}})}});
        }
        if (s.size() == 7 && m == "PUT") {
            const Json body = Json::parse(req.body, nullptr, false);
            if (!body.is_object() || !body.contains("slots") || !body["slots"].is_array())
                return Send(res, 400, Json{{"message", "slots"}});
            res.status = 204;
            return;
        }
        if (s.size() == 8 && m == "DELETE") {
            res.status = 204;
            return;
        }
        if (s.size() == 9 && s[8] == "book" && m == "POST") {
            const std::string& start = s[7];
            // A forced refusal comes before Taken is changed, so the same start can be booked once
            // BookStatus is back to zero.
            if (BookStatus)
                return Send(res, BookStatus, Json{{"message", "refused"}});
            // Starts are compared as text and without the address, so a start booked at one
            // address is refused at another too.
            if (Taken.count(start))
                return Send(res, 400, Json{{"message", "Slot is not available"}});
            Taken.insert(start);
            const std::string id = std::to_string(++nextId_);
            bookings_[id] = {address, start};
            return Send(res, 201, Json{{"id", id}, {"status", "booked"}, {"start_at", start}});
        }
    }
    if (what == "bookings") {
        if (s.size() == 7 && m == "GET") {
            Json items = Json::array();
            for (const auto& [id, b] : bookings_)
                if (b.first == address)
                    items.push_back(Json{{"id", id}, {"status", "booked"}, {"booked_by", "integration"},
                                         {"canceled_by", ""}, {"booked_at", b.second}, {"canceled_at", ""},
                                         {"patient", Json{{"name", "Pacjent"}, {"surname", "Przychodni"},
                                                          {"email", "p@example.com"}, {"phone", "999999999"},
                                                          {"birth_date", "1980-05-06"}, {"nin", ""},
                                                          {"gender", "m"}}},
                                         {"start_at", b.second}, {"end_at", b.second}});
            // Bookings made by patients on the portal follow those made through the API, each with
            // its own patient data instead of the fixed one above.
            for (const Rezerwacja& r : PortalBookings)
                if (r.address == address)
                    items.push_back(Json{{"id", r.id}, {"status", r.status}, {"booked_by", "patient"},
                                         {"canceled_by", ""}, {"booked_at", r.booked_at}, {"canceled_at", ""},
                                         {"patient", Json{{"name", r.name}, {"surname", r.surname},
                                                          {"email", r.email}, {"phone", r.phone},
                                                          {"birth_date", ""}, {"nin", r.nin}, {"gender", ""}}},
                                         {"start_at", r.start_at}, {"end_at", r.end_at}});
            return Send(res, 200, Json{{"_items", items}});
        }
        if (s.size() == 8 && m == "DELETE") {
            // Looks only among bookings_, so the id of a portal booking gives 404. The entry is
            // removed before the configured status is sent, even when that status reports an
            // error.
            if (!bookings_.erase(s[7]))
                return NotFound(res);
            res.status = BookingDeleteStatus;
            return;
        }
    }
    if (what == "breaks") {
        if (s.size() == 7 && m == "POST") {
            const Json body = Json::parse(req.body, nullptr, false);
            if (!body.is_object() || !body.contains("since") || !body.contains("till"))
                return Send(res, 400, Json{{"message", "since, till"}});
            const std::string id = std::to_string(++nextId_);
            // The reply has no body, so Location is the only place where the client can learn the
            // id of the new break.
            if (BreakLocation)
                res.set_header("Location", base + req.path.substr(1) + "/" + id);
            res.status = 201;
            return;
        }
        if (s.size() == 8 && m == "DELETE") {
            res.status = 204;
            return;
        }
    }
    // Known resources asked with an unsupported method or path length also end here, with 404.
    NotFound(res);
}

} // namespace qel::test
