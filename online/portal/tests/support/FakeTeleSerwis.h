#pragma once
// The maker's online service on 127.0.0.1 over HTTPS, for the client's
// tests: the REST functions of TServerMethods (GET
// /datasnap/rest/TServerMethods/<function>/<AData>/, AData the Base64 of a
// JSON object, the reply {"result":["<Base64 of a JSON object>"]}) and the
// two direct posts /Przesylka and /FirmaTarvel. Each request is decoded and
// checked against the members the service reads for its function, in their
// order; what breaks the rules is kept in Naruszenia() and refused.
#include "support/TlsFake.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace qel::test {

using FakeJson = nlohmann::ordered_json;

class FakeTeleSerwis {
public:
    explicit FakeTeleSerwis(const TestCa& ca, bool expiredCertificate = false);
    ~FakeTeleSerwis();
    int Port() const { return tls_.Port(); }

    // A login the service knows (firm and its staff alike).
    void Konto(const std::string& login, const std::string& haslo);
    // The text of "wygasa_za_sekund" in successful replies ("600" at first);
    // a session lasts that many seconds when it is a number.
    void WygasaZa(const std::string& text);
    // Extra members of every successful reply of the function.
    void Dodaj(const std::string& function, const FakeJson& members);
    // One-time answers of the function's next call, in order of use:
    // a refusal ("poprawnosc" "N", "opis_bledu" unless empty), a whole reply
    // object of its own, a raw "result" text, a raw HTTP reply.
    void Odmowa(const std::string& function, const std::string& opis);
    void Odpowiedz(const std::string& function, const FakeJson& reply);
    void Wynik(const std::string& function, const std::string& result);
    void Http(const std::string& function, int status, const std::string& body);
    // The next call of the function answered only after ms milliseconds
    // (a refusal, which a client that gave up no longer reads).
    void Zwloka(const std::string& function, int ms);
    // The answers of the direct posts (status, body as sent). Unset: the
    // package gets the next key ({"kluczprzesylki": "<n>"}), the firm link
    // Base64 of {"telefirma": "<FirmaId>"}.
    void PrzesylkaOdpowiedz(int status, const std::string& body);
    void FirmaTarvelOdpowiedz(int status, const std::string& body);
    long long FirmaId = 4711;
    // From now on the firm's description (ZapiszDaneFirmy) and the
    // registration (RejestracjaFirmy) are checked member by member against
    // the portal's field lists, as a violation when they differ.
    void SprawdzajOpisyFirmy() { opisyFirmy_ = true; }
    // From now on a contract item sent (DopiszPozycjeUmowy,
    // AktualizujPozycjeUmowy) is checked against the portal's members of its
    // action, as a violation when they differ.
    void SprawdzajPozycjeUmowy() { pozycjeUmowy_ = true; }
    // From now on the records of duties, blocks, removals, reservations and
    // absences sent are checked against the portal's members of each, as a
    // violation when they differ.
    void SprawdzajRekordyDyzurow() { rekordy_ = true; }
    // The summary's rows of a month and branch (PobierzDaneStatystyczne);
    // a month without rows of its own answers an empty "statystyka".
    void Statystyka(int rok, int miesiac, int filia, const FakeJson& wiersze);

    struct Wywolanie {
        std::string Funkcja;
        FakeJson Koperta;        // the decoded request
        std::string Pragma;      // the request's Pragma header
    };
    struct Post {
        std::string Sciezka;
        std::string ContentType;
        FakeJson Tresc;          // the body's JSON (decoded from Base64 for /FirmaTarvel)
        FakeJson Przesylka;      // /Przesylka: the decoded package
    };
    std::vector<Wywolanie> Wywolania() const;
    std::vector<Post> Posty() const;
    std::vector<std::string> Naruszenia() const;
    // The functions called, in order; the request of the last call of one
    // (null when it was not called).
    std::vector<std::string> Funkcje() const;
    FakeJson Ostatnie(const std::string& function) const;
    // The session id the service hands in its Pragma header.
    static constexpr const char* kDsSession = "DS-7f3a9c";
    // Open sessions of the service.
    std::size_t OtwarteSesje() const;

private:
    struct Jednorazowa {
        int rodzaj = 0;          // 1 refusal, 2 reply, 3 result, 4 HTTP, 5 delay (status: ms)
        std::string tekst;
        FakeJson odpowiedz;
        int status = 200;
    };
    struct SesjaSerwisu {
        std::string klucz;
        long long wygasa = 0;    // steady milliseconds; 0: lapsed at once
    };
    void Rest(const httplib::Request& req, httplib::Response& res);
    void Przesylka(const httplib::Request& req, httplib::Response& res);
    void FirmaTarvel(const httplib::Request& req, httplib::Response& res);
    std::string Sprawdz(const std::string& function, const FakeJson& koperta);
    bool SesjaWazna(const FakeJson& koperta, const std::string& sesjaPole, const std::string& kluczPole);
    FakeJson Sukces(const std::string& function);

    TlsFake tls_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> konta_;
    std::map<std::string, SesjaSerwisu> sesje_;
    std::string wygasaZa_ = "600";
    std::map<std::string, FakeJson> dodatki_;
    std::map<std::string, std::deque<Jednorazowa>> jednorazowe_;
    int przesylkaStatus_ = 0;
    std::string przesylkaBody_;
    int firmaStatus_ = 0;
    std::string firmaBody_;
    long long nastepnaPrzesylka_ = 900;
    long long nastepnaSesja_ = 1;
    std::string regulamin_;
    std::vector<Wywolanie> wywolania_;
    std::vector<Post> posty_;
    std::vector<std::string> naruszenia_;
    bool opisyFirmy_ = false;
    std::map<std::string, FakeJson> statystyki_;
    bool pozycjeUmowy_ = false;
    bool rekordy_ = false;
};

} // namespace qel::test
