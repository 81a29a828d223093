#pragma once
// The booking portal on 127.0.0.1 over HTTPS (its CA made when the test
// runs): the client-credentials token at "oauth/v2/token" and, under
// "api/v3/integration/", one facility with its doctors, addresses, services,
// free slots, bookings, breaks and notifications. A request under the
// integration prefix without a token this fake issued and still valid gets
// 401. Every request is recorded as it arrived.
#include "support/TlsFake.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace qel::test {

class FakeZnanyLekarz {
public:
    struct Zapytanie {
        std::string method;
        std::string target;   // as sent, query included, nothing decoded
        std::string body;
        std::string authorization;
        int status = 0;       // the fake's answer
        std::string answer;
    };

    explicit FakeZnanyLekarz(const TestCa& ca);
    std::string Base() const { return tls_.Base(); }

    // Settings of a test (set before the requests).
    std::string ClientId = "klient";
    std::string Secret = "tajne-haslo";
    std::string Facility = "101";
    int TokenLifetime = 3600;                 // "expires_in", seconds
    std::string TokenAnswer;                  // when set, the token request's whole answer
    int ServiceDeleteStatus = 204;
    int BookingDeleteStatus = 204;
    int BookStatus = 0;                       // when set, the status of every booking
    std::string ForcedBody;                   // when set, the body of every integration answer
    bool BreakLocation = true;                // a new break's answer carries its Location

    // Doctors by id: surname, name.
    std::map<std::string, std::pair<std::string, std::string>> Doctors{{"202", {"Kowalska", "Anna"}}};
    // Addresses of every doctor: id, name.
    std::vector<std::pair<std::string, std::string>> Addresses{{"303", "Gabinet 1"}, {"304", "Gabinet 2"}};
    // Services by address id: id, name.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> Services{
        {"303", {{"11", "Konsultacja"}, {"12", "Kontrola"}}}, {"304", {{"21", "USG"}}}};
    // The portal's dictionary of services: id, name.
    std::vector<std::pair<std::string, std::string>> ServiceDictionary{
        {"11", "Konsultacja"}, {"12", "Kontrola"}, {"21", "USG"}, {"31", "Szczepienie"}};
    // Free slots' starts as the portal writes them; empty: one slot at the
    // period's start.
    std::vector<std::string> FreeSlots;
    // Start time stamps (as in the path) of slots already booked.
    std::set<std::string> Taken;
    // Bookings made on the portal, listed with their patients after those
    // booked through the link; times as the portal writes them.
    struct Rezerwacja {
        std::string id, address, status = "booked", booked_at, start_at, end_at;
        std::string surname, name, nin, email, phone;
    };
    std::vector<Rezerwacja> PortalBookings;

    std::vector<Zapytanie> Requests() const;
    std::vector<Zapytanie> Requests(const std::string& method) const;
    int TokenRequests() const;
    // Bookings held: id -> address and start.
    std::map<std::string, std::pair<std::string, std::string>> Bookings() const;
    void AddBooking(const std::string& id, const std::string& address, const std::string& start);
    std::vector<std::string> Tokens() const;

    // A person's parameters as the office's doctor form stores them: the
    // portal's doctor id and the lines "address id=unit key".
    static std::string PrawaLekarza(const std::string& ident, const std::string& dozodory = "303=15\n304=16");

private:
    void Token(const httplib::Request& req, httplib::Response& res);
    void Integration(const httplib::Request& req, httplib::Response& res);
    void Record(const httplib::Request& req, const httplib::Response& res);

    TlsFake tls_;
    mutable std::mutex mutex_;
    std::vector<Zapytanie> requests_;
    std::map<std::string, long long> tokens_;   // token -> lapses at (steady seconds)
    std::vector<std::string> issued_;
    std::map<std::string, std::pair<std::string, std::string>> bookings_;
    int tokenRequests_ = 0;
    int nextId_ = 900;
};

} // namespace qel::test
