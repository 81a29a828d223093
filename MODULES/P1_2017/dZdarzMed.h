#pragma once
// The medical-events record of a patient (table ZDARZENIA_MEDYCZNE: the FHIR
// resources and EDM documents registered in P1), the OAuth 2.0 token got
// with a signed JWT client assertion and the FHIR calls, through the EDM
// channel. No Qt; the medical documentation dialog creates it.
#include "P1_func.h"
#include "QelClientDataSet.h"
#include "QelJwt.h"
#include "QelSecret.h"
#include "oEdmSoap.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelSqlProvider;
class TransactionRunner;

inline constexpr const char* kBrakDanychPraktyki =
    "Brak danych identyfikacyjnych/rejestracyjnych praktyki lekarskiej dla P1";
inline constexpr const char* kBrakDanychFirmy = "Brak danych identyfikacyjnych/rejestracyjnych firmy/komórki dla P1";

// Who speaks to P1: the provider and the user (each root + ":" + extension).
struct TozsamoscP1 {
    std::string Root;
    std::string Extension;
    std::string IdPodmiotu;
    std::string IdUzytkownika;
    std::string RolaBiznesowa;
    std::string CelUzycia;
    std::string Regon14;
    std::string NrKsiegi;      // a medical practice: its register-book number
    std::string KodJednostki;  // a healthcare entity: Zaklady.Jednostka of the current unit
    std::string KodKomorki;    // and Zaklady.NrJednostki
};

// Reads the identity of the firm that owns the current unit (else [Firma]
// Klucz) and of the logged-in user; the texts above when data is missing.
TozsamoscP1 TozsamoscDlaP1(const P1Context& kontekst);

// The P1 certificates in clear, in memory (the caller wipes them): of the
// firm that owns the current unit, else of SYSTEMU_DANE; an empty TLS
// password takes the WS-Security one. "Brak certyfikatu WS-Security lub
// hasła" or "Brak certyfikatu TLS" when missing.
void CertyfikatyEdmDlaP1(const P1Context& kontekst, const SecretKey& klucz, p1::CertyfikatyEdm& c);

// The error text of a FHIR answer: the value of the first "value" attribute
// after the first "diagnostics"; the whole answer when there is none.
std::string OpisBleduFhir(const std::string& odpowiedz);

// What a FHIR answer of success must be: XML without a DTD, under the cap,
// whose root holds an id with a value. Raises "Niepoprawna odpowiedź z P1: "
// + the reason.
struct ZasobFhir {
    std::string Typ;
    std::string Id;
    std::string WersjaId;
    std::string Aktualizacja;
    std::string Profil;
    std::string Zrodlo;   // meta.source
};
ZasobFhir SprawdzZasobFhir(const std::string& odpowiedz, std::size_t limit);

// The claims of the client assertion, in the order P1 reads them: "iss",
// "sub", "aud", "jti", "exp" (seconds, a JSON number), "user_id",
// "user_role", "purpose" (when given), "child-organization".
std::vector<RoszczenieJWT> RoszczeniaAsercjiP1(const TozsamoscP1& t, const std::string& odbiorca,
                                               const std::string& idJwt, std::int64_t wygasa,
                                               const std::string& organizacjaPodrzedna);

class TdmZdarzMed {
public:
    struct Srodowisko {
        TdmSystem* System = nullptr;
        P1Context Kontekst;
        SecretKey Klucz;                    // the installation's key of the protected values
        p1::UstawieniaEdm Ustawienia;
        std::function<std::time_t()> Zegar; // null: the system clock
        std::shared_ptr<TransactionRunner> Runner;
        // False: a failed set-up is kept (BladUstawienia) instead of raised;
        // the record can still be read, every call fails with the message.
        bool ZglosBladUstawienia = true;
    };

    // Set-up, once: certificates, identity, channel. Raises the set-up's
    // message; the module then stays not installed and every call fails
    // with that message.
    explicit TdmZdarzMed(Srodowisko srodowisko);
    // The system module the events module works on.
    TdmSystem* System() const { return s_.System; }
    ~TdmZdarzMed();
    TdmZdarzMed(const TdmZdarzMed&) = delete;
    TdmZdarzMed& operator=(const TdmZdarzMed&) = delete;

    bool Zainstalowany() const { return zainstalowany_; }
    const std::string& BladUstawienia() const { return bladUstawienia_; }
    p1::TobjEdmSoap& EdmSoap() { return *edm_; }
    const TozsamoscP1& Tozsamosc() const { return tozsamosc_; }
    const P1Context& Kontekst() const { return s_.Kontekst; }

    // Set by the dialog before use.
    std::int64_t Pacjent = 0;
    std::string GlownyTyp;
    std::string GlownyKlucz;
    std::string IdOrganizacjiPodrzednej;

    TQelClientDataSet ZDM;

    void ZDMOtworz();
    void ZDMAppend(const std::string& zdarzenie, const std::string& orygTyp, const std::string& orygKlucz, int orygLp,
                   const std::string& zasob, const std::string& idZasobu, int wersja, TDateTime dataWersji);
    void ZDMZapisz();
    void ZDMAnuluj();
    int WersjaZdarzenia(const std::string& typ, const std::string& klucz, int lp);
    int LpZdarzenia(const std::string& typ, const std::string& klucz);
    bool UsunieteZdarzenie(const std::string& typ, const std::string& klucz, int lp);
    std::int64_t Id_podpisu(const std::string& zdarzenie);

    // The calls never raise: false leaves the message in Blad.
    bool GenerujTokenJWT();
    bool ZDMPost(const std::string& typ, const std::string& tresc);
    bool ZDMPut(const std::string& typ, const std::string& id, const std::string& tresc);
    bool ZDMGet(const std::string& typ, const std::string& id);
    bool ZDMSeek(const std::string& typ, const std::vector<std::string>& parametry);
    bool ZDMDelete(const std::string& typ, const std::string& id);
    std::string OpisBledu() const { return OpisBleduFhir(Odpowiedz); }

    // The last call: its answer (Base64 and decoded), status and error; the
    // resource a successful create, update or read answered.
    std::string OdpowiedzBase64;
    std::string Odpowiedz;
    long Status = 0;
    std::string Blad;
    ZasobFhir Zasob;
    std::string AdresFhir() const { return edm_->AdresFhir(); }
    std::string AdresUslugi() const { return edm_->Ustawienia().Host; }

private:
    void Ustaw();
    std::string Opis(TQelFields& f);
    bool Wywolaj(const std::function<p1::OdpowiedzFhir()>& wywolanie, bool wyszukiwanie, bool zasob);

    Srodowisko s_;
    std::unique_ptr<p1::TobjEdmSoap> edm_;
    bool zainstalowany_ = false;
    std::string bladUstawienia_;
    TozsamoscP1 tozsamosc_;
    TQelSqlProvider* providers_[2] = {};
    TQelClientDataSet query_;
};

} // namespace qel
