#pragma once
// SMS through one of four gateways chosen by its code: "SMSAPI" and
// "PLAYSMS" (through the TarvelHttp binding), "PLUS" (the operator's
// interface, with the clinic's client certificate) and "CSV" (lines for a
// file another tool sends). WyslijSMS gives the answer items, joined by ";",
// fields by ":": status, message identifier, charge points, number.
#include "QelHttpClient.h"
#include "QelSecret.h"

#include <functional>
#include <string>
#include <vector>

namespace qel {

class ProgramLog;
class TQelParamList;

inline constexpr const char* kSMSBrakKoduDostawcy = "SMS - brak kodu dostawcy";
inline constexpr const char* kSMSBrakCertyfikatu = "SMS - brak certyfikatu własnego dla serwisu";
inline constexpr const char* kSMSBladWysylki = "Błąd wysyłki SMS : ";
inline constexpr const char* kSMSBrakOdbioru = "SMS - dostawca nie obsługuje odbioru SMS";
inline constexpr const char* kSMSBladOdbioru = "Błąd odbioru SMS : ";
inline constexpr const char* kSMSBladPotwierdzenia = "Błąd potwierdzenia odbioru SMS : ";

// One message the "PLUS" gateway keeps for the clinic, as it gave it.
struct OdebranySMS {
    std::string Ident;       // the gateway's identifier
    std::string Numer;       // the sender's number
    std::string Kodowanie;   // "1" URL coding, else hexadecimal pairs
    std::string Tekst;       // the coded text
};

// The gateways' addresses and the maker's partner codes: installation
// settings (section "Powiadomienia" of the program variables) with these
// defaults.
struct UstawieniaBramekSMS {
    // "SMSAPI": main and backup endpoints; only the HTTPS ones are used (the
    // plain ones would carry the login, the password's digest and the
    // patients' numbers and texts in clear).
    std::string SmsApiUrl = "https://api.smsapi.pl/sms.do";
    std::string SmsApiUrlZapasowy = "https://api2.smsapi.pl/sms.do";
    std::string SmsApiPartnerId = "QXD7";
    // "PLAYSMS": the one HTTPS endpoint.
    std::string PlaySmsUrl;
    std::string PlaySmsCompanyId = "8f0c2b61-3d9e-4a57-b1c4-7e60a9d2f315";
    // "PLUS": the HTTPS base address ending in "/"; the requests' names are
    // appended to it.
    std::string PlusUrl;

    // Keys PowSMSApiUrl, PowSMSApiUrlZapasowy, PowSMSApiPartnerId,
    // PowPlaySMSUrl, PowPlaySMSCompanyId, PowPlusSMSUrl; a key not set keeps
    // its default.
    static UstawieniaBramekSMS Czytaj(const TQelParamList* zmienne);
};

// What the caller reads beside the six settings: Powiadomienia/
// PowSMSPolskieZnaki, the client's PEM text (SYSTEMU_DANE.SMS_CERT_WLASNY:
// the private key, then the certificate) and Powiadomienia/PowSMSCertHaslo
// in its stored form.
struct DaneCertyfikatuSMS {
    bool PolskieZnaki = false;
    std::string CertWlasny;
    std::string CertHasloZapisane;

    // The two settings from the program variables (PowSMSPolskieZnaki
    // default false; PowSMSCertHaslo as stored) and the PEM text read by the
    // caller from SYSTEMU_DANE.
    static DaneCertyfikatuSMS Czytaj(const TQelParamList* zmienne, const std::string& certWlasny);
};

// The PEM text split at the first line that opens a certificate block: the
// lines before it (the key) and that line with all after it.
struct CzesciPem {
    std::string Klucz;
    std::string Certyfikat;
};
CzesciPem PodzielPem(const std::string& pem);

// MD5 of the text as 32 upper-case hexadecimal digits.
std::string MD5(const std::string& source);

class TobjBramkaSMS {
public:
    // klucz: the installation's secret key, asked only for a protected
    // password. tls: CA and limits of the "PLUS" connection (its client
    // certificate is the module's own).
    TobjBramkaSMS(UstawieniaBramekSMS bramki, std::function<SecretKey()> klucz, HttpOptions tls = {},
                  ProgramLog* log = nullptr);
    ~TobjBramkaSMS();
    TobjBramkaSMS(TobjBramkaSMS&&) = default;
    TobjBramkaSMS(const TobjBramkaSMS&) = delete;
    TobjBramkaSMS& operator=(const TobjBramkaSMS&) = delete;

    // The passwords in their stored form; turned back only for a send.
    // ssl is read and kept, but "SMSAPI" always goes over HTTPS.
    void UstawieniaSMS(const std::string& dostawca, const std::string& serviceId, const std::string& nadawca,
                       const std::string& uzytkownik, const std::string& hasloZapisane, bool ssl,
                       const DaneCertyfikatuSMS& dodatkowe = {});
    const std::string& DostawcaSMS() const { return dostawca_; }
    bool Ssl() const { return ssl_; }
    bool UrlZapasowy = false;   // "SMSAPI": the backup endpoint

    // The text to the numbers of gdzie (one, or several separated by ",").
    // A gateway's refusal raises "Błąd wysyłki SMS : " and its reason; a
    // transport failure the client's own error. Nothing is recorded here.
    std::string WyslijSMS(const std::string& gdzie, const std::string& komunikat);

    // The messages waiting at the "PLUS" gateway, fetched one by one over
    // one connection: each goes to kazdy (which stores it, or finds it stored
    // already) and is confirmed after it; at most najwiecej messages, the
    // rest wait for the next call. The number handed over is returned. No
    // code, another gateway or no client certificate raise their messages
    // before anything is asked; a refused fetch or confirmation raises
    // "Błąd odbioru SMS : " / "Błąd potwierdzenia odbioru SMS : " and the
    // status line, what was handed over before it stays so.
    int OdbierzSMS(const std::function<void(const OdebranySMS&)>& kazdy, int najwiecej);

    // The lines gathered for the "CSV" channel since the last Wyczysc.
    const std::vector<std::string>& BuforCSV() const { return csv_; }
    void WyczyscCSV() { csv_.clear(); }

private:
    std::string Reveal(const std::string& stored) const;
    std::string SmsApi(const std::string& gdzie, const std::string& komunikat);
    std::string PlaySms(const std::vector<std::string>& numery, const std::string& komunikat);
    std::string Plus(const std::vector<std::string>& numery, const std::string& komunikat);
    void SprawdzCertyfikat() const;
    HttpOptions OpcjePlus() const;
    // A form post to the "PLUS" base + name; the answer's lines (at least two).
    std::vector<std::string> PlusPost(HttpTransport& transport, const std::string& name, std::string form);
    std::string Csv(const std::vector<std::string>& numery, const std::string& komunikat);

    UstawieniaBramekSMS bramki_;
    std::function<SecretKey()> klucz_;
    HttpOptions tls_;
    ProgramLog* log_;
    std::string dostawca_, serviceId_, nadawca_, uzytkownik_, haslo_;
    bool ssl_ = false;
    bool polskie_ = false;
    CzesciPem pem_;
    std::string certHaslo_;
    std::vector<std::string> csv_;
};

} // namespace qel
