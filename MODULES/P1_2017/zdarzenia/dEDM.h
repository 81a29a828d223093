#pragma once
// The EDM document transactions of the platform's IHE XDS.b services: the
// SAML token (a WS-Trust 1.3 issue request signed with WS-Security), a
// document set registered (ITI-41), a document fetched (ITI-43) and the
// patient's documents found (ITI-18), each signed and carrying the token's
// assertion; and the submission metadata of a document (document entry,
// submission set, association). It works on the events module's platform
// binding (not owned) and holds the patient's identifiers the send sets
// when it loads the patient, the request last built, the last answer and
// the last error. The assertion is a bearer credential: it stays in memory
// and never reaches a dump.
#include "P1_func.h"
#include "QelDates.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qel {
class TQelParamList;
class TP1_Firma;
class TP1_zaklad;
class TP1_LekarzPiel;
class TP1_Pacjent;
} // namespace qel

namespace qel::p1 {

class TobjEdmSoap;

inline constexpr const char* kBrakDanychFirmyEDM = "Brak danych identyfikacyjnych firmy dla P1";
inline constexpr const char* kBrakDanychPraktykiEDM = "Brak danych identyfikacyjnych praktyki lekarskiej dla P1";
inline constexpr const char* kBladPodpisuWSS = "Błąd podpisu WS-Security : ";
inline constexpr const char* kWystapilBlad = "Wystąpił błąd";
inline constexpr const char* kBrakAsercji = "Odpowiedź usługi tokenu nie zawiera asercji SAML";
inline constexpr const char* kBrakTokenuEDM = "Brak tokenu SAML: dokument nie został wysłany";

// The values of the document exchange an installation may override in
// section [P1] of the program variables; each defaults to what P1 publishes.
struct UstawieniaDokumentowEDM {
    std::string Repozytorium = "1.4.6.4.7.2.8";        // [P1] EdmRepozytorium
    std::string Format = "urn:extPL:pl-cda";            // [P1] EdmFormat
    std::string PrzedrostekSlotow = "urn:extpl:SlotName:"; // [P1] EdmSlot
    std::string KlasyDokumentow = "2.16.840.1.113883.3.4424.11.1.32"; // [P1] EdmKlasyDokumentow (KLAS_DOK_P1)
};
UstawieniaDokumentowEDM UstawieniaDokumentowEDMZZmiennych(const TQelParamList& zmienne);

// Who asks the token service: read once, from the firm that owns the
// current unit (else [Firma] Klucz) and the logged-in user.
struct TozsamoscEDM {
    std::string RodzajPodmiotu;     // Typ_swd, "PL" when empty
    std::string RootPodmiotu, ExtPodmiotu;
    std::string IdPodmiotu;         // root + "#" + extension
    std::string IdUzytkownika;      // root + "#" + extension
    std::string RolaFunkcjonalna;   // "medical doctor", "dentist", "nurse", "midwife"
    std::string CelUzycia;          // "RECORDMGT"
};
// Raises the firm's texts above, the practitioner's collected errors, or
// first name + " " + surname + " nie jest lekarzem/pielęgniarką/położną".
TozsamoscEDM TozsamoscDlaEDM(const P1Context& kontekst);

// The IHE XDS.b and ebRIM 3.0 constants of a submission.
namespace ihe {
inline constexpr const char* kDocumentEntry = "urn:uuid:7edca82f-054d-47f2-a032-9b2a5b5186c1";
inline constexpr const char* kAutorDokumentu = "urn:uuid:93606bcf-9494-43ec-9b4e-a7748d1a838d";
inline constexpr const char* kKlasaDokumentu = "urn:uuid:41a5887f-8865-4c09-adf7-e362475b143a";
inline constexpr const char* kTypDokumentu = "urn:uuid:f0306f51-975f-434e-a61c-c59651d33983";
inline constexpr const char* kPoufnosc = "urn:uuid:f4f85eac-e6cb-4883-b524-f2705394840f";
inline constexpr const char* kFormat = "urn:uuid:a09d5840-386c-46f2-b5ad-9c3699a4309d";
inline constexpr const char* kTypPlacowki = "urn:uuid:f33fb8ac-18af-42cc-ae0e-ed0b0bdb91e1";
inline constexpr const char* kDziedzina = "urn:uuid:cccf5598-8b07-4b77-a05e-ae952c785ead";
inline constexpr const char* kPacjentDokumentu = "urn:uuid:58a6f841-87b3-4a3e-92fd-a8ffeff98427";
inline constexpr const char* kIdDokumentu = "urn:uuid:2e82c1f6-a085-4c72-9da3-8640a32e42ab";
inline constexpr const char* kAutorWysylki = "urn:uuid:a7058bb9-b4e4-4307-ba5b-e3f0ab85e12d";
inline constexpr const char* kTypWysylki = "urn:uuid:aa543740-bdda-424e-8c96-df4873be8500";
inline constexpr const char* kIdWysylki = "urn:uuid:96fdda7c-d067-4183-912e-bf5ee74998a8";
inline constexpr const char* kZrodloWysylki = "urn:uuid:554ac39e-e3fe-47fe-b233-965d2a147832";
inline constexpr const char* kPacjentWysylki = "urn:uuid:6b5aea1a-874d-4603-a4bc-96a0a7b38446";
inline constexpr const char* kWezelWysylki = "urn:uuid:a54d6aa5-d40d-43f9-88c5-b4633d873bdd";
inline constexpr const char* kFindDocuments = "urn:uuid:14d4debf-8f97-4251-9a74-a90016b0af0d";
inline constexpr const char* kTypKlasyfikacji =
    "urn:oasis:names:tc:ebxml-regrep:ObjectType:RegistryObject:Classification";
inline constexpr const char* kTypIdentyfikatora =
    "urn:oasis:names:tc:ebxml-regrep:ObjectType:RegistryObject:ExternalIdentifier";
inline constexpr const char* kTypPakietu = "urn:oasis:names:tc:ebxml-regrep:ObjectType:RegistryObject:RegistryPackage";
inline constexpr const char* kStatus = "urn:oasis:names:tc:ebxml-regrep:StatusType:";
inline constexpr const char* kHasMember = "urn:oasis:names:tc:ebxml-regrep:AssociationType:HasMember";
} // namespace ihe

// What the document entry describes besides the parties.
struct OpisDokumentuEDM {
    std::string IdDokumentu;                 // without "urn:uuid:"
    bool Zatwierdzony = true;
    TDateTime PoczatekUslugi = 0, KoniecUslugi = 0;
    bool OnLine = true;
    std::string Repozytorium;
    std::string NazwaFormatu, KodFormatu;
    std::string NazwaDziedziny, KodDziedziny; // the practice setting; empty code: none
    std::string NazwaKlasy, KodKlasy;
    std::string NazwaLoinc, KodLoinc;
    std::string Tytul;
    std::string Wersja;                      // as text
    std::string KluczZrodla;
    std::string IdZdarzenia;                 // the medical event's identifier
    std::string Skrot;                       // SHA-1, hexadecimal
    std::size_t Rozmiar = 0;
};

class TdmEDM {
public:
    explicit TdmEDM(TobjEdmSoap* soap = nullptr, P1Context kontekst = {});

    // The patient: root + "#" + extension, and for the queries extension +
    // "^^^&" + root + "&ISO" as plain text (the writer escapes it).
    std::string FIdPacjenta, FIdPacjentaQuery;
    void UstawKontekst(const P1Context& kontekst) { kontekst_ = kontekst; }

    // The four calls answer false with the reason in Blad(); only the
    // identity's errors raise. "CREATE" before a document is sent, "READ"
    // before a fetch or search.
    bool GenerujToken(const std::string& akcja);
    bool ZapiszDokument(const std::string& metadane, const std::string& dokument);
    bool PobierzDokument(const std::string& repozytorium, const std::string& dokument);
    bool WyszukajDokumenty();

    TobjEdmSoap* Soap() const { return soap_; }
    const std::string& Blad() const { return blad_; }
    const std::string& Odpowiedz() const { return odpowiedz_; }
    // The request last sent, signed (with the assertion).
    const std::string& Zadanie() const { return zadanie_; }
    bool MaAsercje() const { return !asercja_.empty(); }
    // The identity, read at the first call.
    const TozsamoscEDM& Tozsamosc();
    void UstawWynik(const std::string& odpowiedz, const std::string& blad);

    // The unsigned requests as sent (before signing).
    std::string ZadanieTokenu(const std::string& akcja);
    std::string ZadanieIti41(const std::string& metadane, const std::string& dokument) const;
    std::string ZadanieIti43(const std::string& repozytorium, const std::string& dokument) const;
    std::string ZadanieIti18(const std::string& idWiadomosci) const;

    // The submission metadata: each the XML text of its element (prefix
    // "rim", bound by the ITI-41 request), CR LF between adjacent tags.
    std::string ExtrinsicObject(const OpisDokumentuEDM& opis, const TP1_zaklad& zaklad, const TP1_LekarzPiel& lekarz,
                                const TP1_Pacjent& pacjent, const TP1_Firma& firma) const;
    std::string RegistryPackage(bool nowy, const TP1_Pacjent& pacjent, int wersja, const std::string& kluczZrodla,
                                const std::string& powod, const std::string& tytul, const TP1_LekarzPiel& lekarz,
                                const TP1_zaklad& zaklad, const TP1_Firma& firma) const;
    std::string Association(const std::string& idDokumentu) const;

    UstawieniaDokumentowEDM Ustawienia;
    // The clock (UTC "yyyy-mm-ddThh:nn:ssZ" and the local moment) and the
    // message ids; replaceable in tests.
    std::function<std::string()> TerazUtc;
    std::function<TDateTime()> Teraz;
    std::function<std::string()> NowyGuid;

private:
    void Przygotuj();
    bool Dokumentowe(const char* operacja, const std::string& zadanie, bool sukcesWymagany,
                     void (TobjEdmSoap::*wyslij)(const std::string&, std::string&));
    std::string Podpisz(const std::string& koperta);
    std::string ListaBledow() const;
    void ZrzutBledu(const char* operacja) const;

    TobjEdmSoap* soap_;
    P1Context kontekst_;
    bool maTozsamosc_ = false;
    TozsamoscEDM tozsamosc_;
    std::string zadanie_, blad_, odpowiedz_, asercja_;
};

// XCN of a practitioner, XON of a unit and the patient's id as the
// metadata writes them.
std::string XcnLekarza(const TP1_LekarzPiel& lekarz);
std::string XonZakladu(const TP1_zaklad& zaklad);
std::string IdPacjentaXds(const TP1_Pacjent& pacjent);

} // namespace qel::p1
