#pragma once
// The client of the maker's online service (telemedicine, the patients'
// portal, the firm's entries in it). Every exchange is one call of a server
// function: the request is a JSON object sent as Base64 of its UTF-8 text, the
// reply comes back the same way and is checked on "poprawnosc". A firm or a
// staff member logs in and gets a session ("sesja", "kluczsesji") that goes
// into every later request; every successful reply names how long it lasts.
//
// Use: make one client for one task, log in, call operations, let it go
// (that logs the firm out). Operations return false (0 for a key) and leave
// the reason in OstatniBlad(); without an open session they return false at
// once, send nothing and leave OstatniBlad() empty. The three payment
// operations marked "raises" throw qel::Error instead.
//
// No login, password, session key, request or package is written to the
// program log or put in an error text: only the function's name and the
// HTTP status.
#include "QelDateTime.h"
#include "QelHttpClient.h"
#include "QelSecret.h"
#include "TServerMethodsClient.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qel {

class ProgramLog;
class TQelParamList;

// Objects keep their members in the order they were put in: the service
// reads the members of a request in the order its operation lists them.
using TeleJson = nlohmann::ordered_json;

inline constexpr const char* kTeleZaloguj = "Proszę się zalogować";
inline constexpr const char* kTeleBrakSesji = "Brak identyfikatora sesji";
inline constexpr const char* kTeleNieZalogowany = "Nie zalogowany";
inline constexpr const char* kTeleWygasnieZa = "Wygaśnie za ";
inline constexpr const char* kTelePoprawne = "Poprawne działanie";
inline constexpr const char* kTeleNierozpoznany = "Nierozpoznany błąd";
inline constexpr const char* kTeleOdpowiedzSerwera = "Odpowiedź serwera : ";

// Installation settings: section "Telemedycyna" of the program variables,
// keys SerwerTele (host), PortTele (8080), AdresPrzesylekTele (the direct
// posts' base), PartnerMP ("807916") and ProducentTele (the maker's name the
// firm's description carries, "TARVEL"). The connection is always HTTPS;
// the direct posts' base defaults to HTTPS to the same host and port with
// the path /datasnap/rest/TServerMethods.
struct UstawieniaTele {
    std::string Host;
    int Port = 8080;
    std::string AdresPrzesylek;   // empty: the default above
    std::string Partner = "807916";
    std::string Producent = "TARVEL";

    std::string AdresRest() const;             // "https://host:port"
    std::string BazaPrzesylek() const;         // without the trailing "/"
    static UstawieniaTele Czytaj(const TQelParamList* zmienne);
};

// The firm's portal login and password (section "Telemedycyna", keys
// "Login" and "Haslo"); the password is stored protected (a plain value of
// an older installation is still read) and turned back only here, in memory.
struct LogowaniePortalu {
    std::string Login;
    std::string Haslo;
    LogowaniePortalu() = default;
    LogowaniePortalu(const LogowaniePortalu&) = delete;
    LogowaniePortalu& operator=(const LogowaniePortalu&) = delete;
    LogowaniePortalu(LogowaniePortalu&&) = default;
    ~LogowaniePortalu();
};
// klucz: the installation's secret key, asked only for a protected value.
LogowaniePortalu CzytajLogowaniePortalu(const TQelParamList& zmienne, const std::function<SecretKey()>& klucz);

// "symbol" of the Osoby row of the user (read with a parameter); "" when
// there is no such row.
std::string SymbolOsobyUzytkownika(std::int64_t userKey);

// What the client works with beside its settings.
struct SrodowiskoTele {
    HttpOptions Tls{};                                                   // CA and reply cap; time-outs are the client's
    std::function<std::chrono::system_clock::time_point()> Zegar{};      // empty: the system clock
    std::function<std::string()> SymbolOsoby{};                          // the user's staff symbol; empty: ""
    ProgramLog* Log = nullptr;
};

class TdmTeleClient {
public:
    using Srodowisko = SrodowiskoTele;

    explicit TdmTeleClient(UstawieniaTele ustawienia, Srodowisko srodowisko = {});
    // Logs the firm out when a session is open.
    ~TdmTeleClient();
    TdmTeleClient(const TdmTeleClient&) = delete;
    TdmTeleClient& operator=(const TdmTeleClient&) = delete;

    // --- state
    bool InstanceOwner = true;
    TServerMethodsClient& ServerMethodsClient();
    std::string Sesja;
    std::string KluczSesji;
    std::int64_t KluczKomunikatu = 0, SesjaKomunikatu = 0, LpKomunikatu = 0;
    // Applies the expiry rule: open while now is not later than WygasaKiedy - 5 s.
    bool Zalogowany();
    bool MinalCzasSesji() const;
    int WygasaZa() const { return wygasaZa_; }
    TDateTime WygasaKiedy() const;
    std::chrono::system_clock::time_point WygasaKiedyChwila() const { return wygasa_; }
    TDateTime OstZmHasla() const { return ostZmHasla_; }
    bool DomyslneHaslo() const { return domyslneHaslo_; }
    const std::string& OstatniBlad() const { return ostatniBlad_; }
    // The last call of a server method got no reply from the service (no
    // connection, a time-out, an HTTP error).
    bool BladPolaczenia() const { return bladPolaczenia_; }
    const std::string& OstatniWynik() const { return ostatniWynik_; }
    const std::string& ResponseText() const { return responseText_; }
    long ResponseCode() const { return responseCode_; }
    const UstawieniaTele& Ustawienia() const { return ustawienia_; }

    // --- session
    bool LogowanieFirmy(const std::string& ALogin, const std::string& AHaslo);
    bool Logowanieosoby(const std::string& ALogin, const std::string& AHaslo);
    bool WylogujFirme();
    bool WylogujOsobe();
    // "Nie zalogowany" or "Wygaśnie za " [m "' "] s "''".
    std::string OpisPolaczenia();
    void CzasOczekiwania(long ACzas);

    // --- direct posts
    // Links a firm of the register; its identifier in the service, 0 on
    // failure with the reason in OstatniBlad(). Needs no session. A transport
    // fault raises.
    std::int64_t FirmaTarvel(std::int64_t AKlucz, const std::string& ANip);
    // Uploads a package (Base64 text); its key, 0 when the service gave none.
    std::int64_t WyslijPrzesylke(const std::string& APrzesylka);

    // --- firm, branches, terms and password
    bool RejestracjaFirmy(TeleJson& AData);
    bool WyrejestrowanieFirmy(int AFilia);
    bool PrzywrocenieFilii(int AFilia);
    bool NowaFiliaFirmy(int& AFilia);
    bool ZmianaHasla(const std::string& AStare, const std::string& ANowe);
    bool PobierzDaneFirmy(TeleJson& AData, int AFilia);
    bool ZapiszDaneFirmy(TeleJson& AData, int AFilia);
    bool PobierzRegulaminFirmy(std::string& ADomyslny, std::string& ARegulamin, int AFilia);
    bool ZapiszRegulaminFirmy(const std::string& ARegulamin, int AFilia);
    // --- units and staff
    bool PobierzWykazZakladow(TeleJson& AData, int AFilia);
    std::int64_t DolaczZaklad(const std::string& ANazwa, const std::string& AIdent, const std::string& AGrupa,
                              int AFilia);
    bool AktualizacjaZakladow(TeleJson& AData, int AFilia);
    bool UsunZaklady(TeleJson& AData, int AFilia);
    bool PobierzWykazOsob(TeleJson& AData, int AFilia);
    bool DopiszOsobe(const TeleJson& AOsoba, TeleJson& AWPortalu, bool& ANowa, int AFilia);
    bool AktualizacjaOsob(TeleJson& AData, int AFilia);
    bool UsunOsobe(TeleJson& AData, int AFilia);
    // --- contracts and statistics
    bool PobierzWykazUmow(TeleJson& AData, int AFilia);
    bool NowaWersjaUmowy(TDateTime APoczatek, int AFilia);
    bool PobierzPozycjeUmowy(int AWersja, TeleJson& AData, int AFilia);
    bool DopiszPozycjeUmowy(int AWersja, TeleJson& AData, int AFilia);
    bool AktualizujPozycjeUmowy(int AWersja, TeleJson& AData, int AFilia);
    bool UsunPozycjeUmowy(int AWersja, const std::string& AData, int AFilia);
    bool PobierzDaneStatystyczne(int ARok, int AMiesiac, TeleJson& AData, int AFilia);
    // --- actions queued by the service, messages and opinions
    bool PobierzDzialaniaZSerwera(TeleJson& AData);
    bool WykonaneDzialaniaZSerwera(TeleJson& AData);
    bool DaneHistoriiPacjenta(const std::string& ASesja, const std::string& AWynik);
    bool OsobaDoPacjenta(TeleJson& AData);
    bool PobierzKomunikatyDoOsoby(TeleJson& AData);
    bool OdebranoKomunikatyDoOsoby(const std::string& AKomunikaty, TeleJson& AOdrzucone);
    bool PobierzOpinieOsoby(int AMaxKlucz, int& AIlosc, double& ASrednia, TeleJson& AData);
    // --- duties, absences and reservations
    bool RejestracjaDyzurow(TeleJson& AData, TeleJson& AWynik);
    bool AktualizacjaDyzurow(TeleJson& AData);
    bool UsuniecieDyzurow(TeleJson& AData);
    bool PamietajNieobecnosc(TeleJson& AData, std::int64_t& AKluczNieobecnosci);
    bool UsunNieobecnosc(TeleJson& AData);
    // AWynik is emptied first: it is empty after any failure.
    bool DopisanieRezerwacji(TeleJson& AData, TeleJson& AWynik);
    bool UsuniecieRezerwacji(TeleJson& AData, TeleJson& AWynik);
    // --- payments
    bool UtworzeniePlatnosciPacjenta(int AFilia, TeleJson& AData, std::int64_t& AKluczPlatnosci);
    bool CennikiPacjentaDlaFirmy(std::int64_t APacjent, int AFilia, TeleJson& AOdpowiedz);
    // raises: no session check first, every fault reaches the caller
    bool RabatPacjentaDlaFirmy(std::int64_t APacjent, TeleJson& AData, double& ARabat);
    bool ZlecenieZaplatyPacjentaDlaFirmy(std::int64_t APacjent, TeleJson& AData, TeleJson& AOdpowiedz);
    bool AnulowanieZaplatyPacjentaDlaFirmy(std::int64_t APacjent, std::int64_t AKlucz);
    // --- patient plan entries
    bool HarmonogramPacDlaOsoby(const std::string& ident, TDateTime pocz, TDateTime kon, TeleJson& AData);
    bool HarmonogramPacNowy(const std::string& ident, TDateTime NaKiedy, TDateTime Powiadomic,
                            const std::string& rodzaj, const std::string& tytul, const std::string& trescl,
                            const std::string& wycofano, const std::string& powzmian,
                            const std::string& powwykonania, std::int64_t& lp);
    bool HarmonogramPacZmianaOsoba(const std::string& ident, TDateTime NaKiedy, TDateTime Powiadomic,
                                   const std::string& rodzaj, const std::string& tytul, const std::string& trescl,
                                   const std::string& wycofano, const std::string& powzmian,
                                   const std::string& powwykonania, std::int64_t lp);
    bool HarmonogramPacUsunOsoba(const std::string& ident, std::int64_t lp);

    // The reply check of a parsed reply (internal step, public for the
    // operations' owners): sets OstatniWynik or OstatniBlad and, on success,
    // extends the session. A missing or mistyped "poprawnosc", or a success
    // without "wygasa_za_sekund", raises qel::Error.
    bool SprawdzOdpowiedz(const TeleJson& reply);
    // Puts "sesja" and "kluczsesji" into the request; raises "Proszę się
    // zalogować" or "Brak identyfikatora sesji".
    void DodajSesje(TeleJson& request);

private:
    // One call: envelope, server function, decoded reply. Raises on every fault.
    TeleJson Wywolaj(const std::string& function, const TeleJson& request);
    // The common form: clears the texts; with sesja checks Zalogowany (false
    // at once) and puts the session keys first; members() adds the rest;
    // reply() reads the members on success. Faults go to OstatniBlad.
    bool Operacja(const std::string& function, const std::function<void(TeleJson&)>& members,
                  const std::function<void(const TeleJson&)>& reply = {}, bool sesja = true);
    bool Logowanie(const std::string& function, const std::string& ALogin, const std::string& AHaslo,
                   bool osoba);
    bool Wylogowanie(const std::string& function);
    std::string Bezpieczny(const std::string& message, const std::string& envelope) const;
    std::chrono::system_clock::time_point Teraz() const;
    void Zapisz(const std::string& text) const;

    UstawieniaTele ustawienia_;
    Srodowisko srodowisko_;
    std::unique_ptr<TDSRestConnection> connection_;
    std::unique_ptr<TServerMethodsClient> proxy_;
    bool zalogowany_ = false;
    int wygasaZa_ = 0;
    std::chrono::system_clock::time_point wygasa_{};
    bool wygasaUstawione_ = false;
    TDateTime ostZmHasla_ = 0;
    bool domyslneHaslo_ = false;
    std::string ostatniBlad_, ostatniWynik_, responseText_;
    bool bladPolaczenia_ = false;
    long responseCode_ = 0;
};

// Integer of a JSON string member ("12"); 0 when the text is not an integer.
std::int64_t TeleLiczba(const std::string& text);
// Local TDateTime of a moment and back (milliseconds kept).
TDateTime TeleChwilaNaDate(std::chrono::system_clock::time_point t);

} // namespace qel
