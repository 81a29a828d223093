#pragma once
// How the consents and access-authorisation modules send a call: the whole
// envelope written as text (lines ended by LF CR) with the seven call-context
// attributes and the operation's body, every value escaped; signed with
// WS-Security over the body and the call context; put in place of the empty
// request by the client's before-send hook; the reply captured as text (the
// access-consent reads' Base64 result decoded); the result check and the
// fault text; the diagnostic dumps.
#include "P1CertyfikatTLS.h"
#include "P1Soap.h"
#include "P1Ustawienia.h"
#include "P1UslugiZgod.h"
#include "P1_Firma.h"
#include "P1_Osoby.h"
#include "QelDateTime.h"
#include "QelHttpClient.h"

#include <functional>
#include <memory>
#include <string>


namespace qel::p1 {

inline constexpr const char* kBrakCertyfikatuWss = kBrakCertyfikatuWssP1;
inline constexpr const char* kBrakNumeruTls = kBrakNumeruTlsP1;
inline constexpr const char* kBrakTelefonu = "Brak telefonu lekarza i zakładu";
inline constexpr const char* kBladPodpisuWss = "Błąd podpisu WS-Security : ";
inline constexpr const char* kIdMiejscaPracyRoot = "2.16.840.1.113883.3.4424.2.3.2";

// A PIN typed by the user: held for the one call in a buffer wiped when it
// is cleared or goes; never copied out but into the envelope being signed.
class PinP1 {
public:
    PinP1() = default;
    explicit PinP1(const std::string& pin) { Ustaw(pin); }
    ~PinP1() { Wyczysc(); }
    PinP1(const PinP1&) = delete;
    PinP1& operator=(const PinP1&) = delete;
    void Ustaw(const std::string& pin);
    void Wyczysc();
    bool Pusty() const { return pin_.empty(); }
    const std::string& Tekst() const { return pin_; }

private:
    std::string pin_;
};

// Wipes a text that held a PIN or a key.
void WytrzyjTekst(std::string& s);

struct IdentyfikatorP1 {
    std::string extension, root;
    bool Pusty() const;
};

// The values of the call-context header.
struct KontekstWywolaniaP1 {
    std::string podmiotRoot, podmiotExt;
    std::string uzytkownikRoot, uzytkownikExt;
    std::string miejscePracyExt;
    std::string rolaBiznesowa;
};

// What the bodies of the nine operations take.
struct DaneZadaniaZgod {
    IdentyfikatorP1 pacjent;
    IdentyfikatorP1 adresat;          // the addressee of a consent
    IdentyfikatorP1 pracownik;        // a medical worker, when zPracownikiem
    bool zPracownikiem = false;
    IdentyfikatorP1 podmiot;          // the provider
    IdentyfikatorP1 autoryzujacy;     // the guardian or the patient
    TDateTime teraz = 0;              // local time
    std::string dokumentZgody;        // UTF-8 bytes
    std::string numerZgody;
    std::string idWniosku;
    const PinP1* pin = nullptr;
};

// The envelope text of an operation; with maskujPin the PIN is written as
// as many asterisks as it has characters (the dump's form).
std::string KopertaZgodP1(const PrzestrzenieP1& ns, const std::string& operacja, const KontekstWywolaniaP1& k,
                          const DaneZadaniaZgod& d, bool maskujPin = false);

// The text of the first element of that plain name (a start tag without
// attributes first, else one with attributes) up to the next end tag of the
// name; empty when absent.
std::string TekstElementuP1(const std::string& text, const std::string& name);

// What an access-consent read's reply carries.
struct WynikOdczytuZgodyP1 {
    std::string wynikXML;   // the decoded result document
    std::string wynik;      // its first wynik
    TDateTime naCzas = 0;   // its first waznoscNaDataCzas, local time; 0 when unreadable
};
WynikOdczytuZgodyP1 OdczytajWynikZgodyP1(const std::string& reply);

// The error text of a failed call: the opis (faults namespace) inside the
// first blad of the reply, whatever its prefix; else the exception's message.
std::string TekstBleduP1(const std::string& reply, const std::string& wyjatki, const std::string& message);

// Success when the upper-cased major holds "SUKCES": wynik = komunikat, or
// "SUKCES" when empty. Otherwise the error text is major, " : " minor,
// " -> " komunikat (a separator only between two non-blank parts), raised
// as qel::Error when asked.
bool SprawdzWynikP1(const WynikMT& w, std::string& wynik, std::string& blad, bool wyjatek);

// Where the module's calls go and what they are sent with.
struct UstawieniaKlientaZgodP1 {
    UstawieniaUslugP1 uslugi;
    SciezkiZgodP1 sciezki;
    HttpOptions http;                 // CA file, time limits; the client certificate is set here
    SecretKey klucz;                  // the installation's key of protected values
    UstawieniaMagazynu magazyn;       // the certificate store of the TLS certificate
    ZrzutyP1 zrzuty;
    std::function<TDateTime()> zegar; // local now; Now() when empty
};

// The state both modules carry for their calls.
class KlientZgodP1 {
public:
    enum class Usluga { Zgody, Uprawnienia };
    KlientZgodP1(Usluga usluga, P1Context context, UstawieniaKlientaZgodP1 ustawienia);
    ~KlientZgodP1();
    KlientZgodP1(const KlientZgodP1&) = delete;
    KlientZgodP1& operator=(const KlientZgodP1&) = delete;

    ObslugaZgodPacjentaWS& Zgody() { return *zgody_; }
    ObslugaUprawnienDoDokMedWS& Uprawnienia() { return *uprawnienia_; }
    const PrzestrzenieP1& Przestrzenie() const;
    const P1Context& Context() const { return context_; }
    const ZrzutyP1& Zrzuty() const { return ust_.zrzuty; }

    // The certificate settings, read once (step 1).
    void PobierzUstawieniaP1();
    // The firm, unit and practitioner, built once (step 2).
    void PrzygotujPodstawoweP1();
    const TP1_Firma& Firma() const { return *firma_; }
    bool SaPodstawowe() const { return pobranoPodstawowe_; }

    // What the next call's body takes; filled by the module before the call.
    DaneZadaniaZgod& Dane() { return dane_; }
    TDateTime Teraz() const;

    const std::string& Response() const { return response_; }
    const WynikOdczytuZgodyP1& WynikOdczytu() const { return wynikOdczytu_; }
    std::string TekstBledu(const std::string& message) const;

private:
    void PrzedWyslaniem(const std::string& operacja, std::string& request);
    void PoOdebraniu(const std::string& operacja, const std::string& reply);

    Usluga usluga_;
    P1Context context_;
    UstawieniaKlientaZgodP1 ust_;
    SoapClient klient_;
    std::unique_ptr<ObslugaZgodPacjentaWS> zgody_;
    std::unique_ptr<ObslugaUprawnienDoDokMedWS> uprawnienia_;
    bool pobranoUstawienia_ = false;
    KluczWssP1 wss_;        // the WS-Security key and certificate in clear, wiped
    bool pobranoPodstawowe_ = false;
    std::unique_ptr<TP1_Firma> firma_;
    std::unique_ptr<TP1_zaklad> zaklad_;
    std::unique_ptr<TP1_LekarzPiel> lekarz_;
    DaneZadaniaZgod dane_;
    std::string response_;
    WynikOdczytuZgodyP1 wynikOdczytu_;
};

} // namespace qel::p1
