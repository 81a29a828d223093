#pragma once
// The common rules of the medical-event resources sent to P1: JSON built
// in wire order (the order keys are added), "meta", the date forms, the
// reading of the platform's answer and the comparison that decides whether
// a resource changed since it was last sent. No Qt, no database.
#include "QelDates.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace qel {
class TQelParamList;
}

namespace qel::p1 {

using JsonFhir = nlohmann::ordered_json;

// Section [P1] of the program variables; a missing or blank key keeps the
// published value.
struct UstawieniaZasobowFhir {
    std::string BazaProfili = "https://ezdrowie.gov.pl";                            // FhirBazaProfili
    std::string SystemPoufnosci = "urn:oid:2.16.840.1.113883.3.4424.11.1.83";      // FhirSystemPoufnosci
    std::string KodPoufnosci = "N";                                                 // FhirKodPoufnosci

    // The code systems and identifier roots of the patient, encounter,
    // procedure, diagnosis and signature resources (OIDs, without "urn:oid:").
    std::string OidPesel = "2.16.840.1.113883.3.4424.1.1.616";                      // FhirOidPesel
    std::string OidKlasySpotkania = "2.16.840.1.113883.3.4424.11.1.34";             // FhirOidKlasySpotkania
    std::string OidFunkcjiPersonelu = "2.16.840.1.113883.3.4424.11.1.80";           // FhirOidFunkcjiPersonelu
    std::string OidTrybuPrzyjecia = "2.16.840.1.113883.3.4424.11.3.24";             // FhirOidTrybuPrzyjecia
    std::string OidTrybuWypisu = "2.16.840.1.113883.3.4424.11.3.21";                // FhirOidTrybuWypisu
    std::string OidOddzialuNfz = "2.16.840.1.113883.3.4424.3.1";                    // FhirOidOddzialuNfz
    std::string OidUmowyNfz = "2.16.840.1.113883.3.4424.8.6.1";                     // FhirOidUmowyNfz ("PL")
    std::string OidUmowyNfzInne = "2.16.840.1.113883.3.4424.8.6.2";                 // FhirOidUmowyNfzInne
    std::string OidRegon14 = "2.16.840.1.113883.3.4424.2.2.2";                      // FhirOidRegon14
    std::string OidIcd9 = "2.16.840.1.113883.3.4424.11.2.6";                        // FhirOidIcd9
    std::string OidIcd10 = "2.16.840.1.113883.6.3";                                 // FhirOidIcd10
    std::string OidOrphanet = "2.16.840.1.113883.3.4424.11.3.22";                   // FhirOidOrphanet
    std::string OidKategoriiRozpoznania = "2.16.840.1.113883.3.4424.11.1.78";       // FhirOidKategoriiRozpoznania
    std::string OidTypuPodpisu = "2.16.840.1.113883.3.4424.11.1.86";                // FhirOidTypuPodpisu
    std::string KodTypuPodpisu = "1.2.840.10065.1.12.1.14";                         // FhirKodTypuPodpisu
    // Measurements, entitlement and claim.
    std::string OidLoinc = "2.16.840.1.113883.6.1";                                 // FhirOidLoinc
    std::string OidUcum = "2.16.840.1.113883.6.8";                                  // FhirOidUcum
    std::string OidRytmuSerca = "2.16.840.1.113883.3.4424.11.1.122";                // FhirOidRytmuSerca
    std::string OidPaleniaTytoniu = "2.16.840.1.113883.3.4424.11.1.73";             // FhirOidPaleniaTytoniu
    std::string OidTypuUprawnienia = "2.16.840.1.113883.3.4424.11.1.93";            // FhirOidTypuUprawnienia
    std::string OidKlasyUprawnienia = "2.16.840.1.113883.3.4424.11.1.92";           // FhirOidKlasyUprawnienia
    std::string OidOswiadczenia = "2.16.840.1.113883.3.4424.11.1.94";               // FhirOidOswiadczenia
    std::string OidKrajuUE = "2.16.840.1.113883.3.4424.11.1.95";                    // FhirOidKrajuUE
    std::string OidTypuRoszczenia = "2.16.840.1.113883.3.4424.11.1.64";             // FhirOidTypuRoszczenia
    std::string OidPriorytetu = "2.16.840.1.113883.3.4424.11.1.65";                 // FhirOidPriorytetu
    std::string OidEfektuProgramu = "2.16.840.1.113883.3.4424.11.1.100";            // FhirOidEfektuProgramu
    // Profiles and extensions: names under the base.
    std::string ProfilPacjenta = "PLPatient";                                       // FhirProfilPacjenta
    std::string ProfilSpotkania = "PLMedicalEvent";                                 // FhirProfilSpotkania
    std::string ProfilProcedury = "PLMedicalEventProcedure";                        // FhirProfilProcedury
    std::string ProfilRozpoznania = "PLMedicalEventDiagnosis";                      // FhirProfilRozpoznania
    std::string ProfilPodpisu = "PLMedicalEventProvenance";                         // FhirProfilPodpisu
    std::string ProfilCisnienia = "PLBloodPressure";                                // FhirProfilCisnienia
    std::string ProfilPomiarow = "PLAnthropometricMeasurements";                    // FhirProfilPomiarow
    std::string ProfilPalenia = "PLSmokingStatus";                                  // FhirProfilPalenia
    std::string ProfilUprawnienEwus = "PLEntitlementEWUS";                          // FhirProfilUprawnienEwus
    std::string ProfilUprawnienOs = "PLEntitlementOS";                              // FhirProfilUprawnienOs
    std::string ProfilUprawnienEkuz = "PLEntitlementEKUZ";                          // FhirProfilUprawnienEkuz
    std::string ProfilRoszczenia = "PLMedicalEventNationalHealthFundClaim";         // FhirProfilRoszczenia
    std::string RozszerzenieSpotkaniaUprawnien = "PLEntitlementEncounterReference"; // FhirRozszerzenieSpotkaniaUprawnien
    std::string RozszerzenieDatyDokumentu = "PLEntitlementDocumentDate";            // FhirRozszerzenieDatyDokumentu
    std::string RozszerzenieNumeruDokumentu = "PLEntitlementDocumentIdentifier";    // FhirRozszerzenieNumeruDokumentu
    std::string RozszerzenieOswiadczenia = "PLEntitlementDocumentStatementCode";    // FhirRozszerzenieOswiadczenia
    std::string RozszerzenieInstytucji = "PLEntitlementDocumentIssuingDepartment";  // FhirRozszerzenieInstytucji
    std::string RozszerzenieEfektu = "PLServiceProvidedEffect";                     // FhirRozszerzenieEfektu
    std::string RozszerzeniePunktow = "PLNationalHealthFundPoints";                 // FhirRozszerzeniePunktow
    std::string RozszerzenieRozliczeniaSpecjalnego = "PLNationalHealthFundSpecialSettlement"; // FhirRozszerzenieRozliczeniaSpecjalnego
    std::string RozszerzenieIlosciRzeczywistej = "PLNationalHealthFundBillingItemRealQuantity"; // FhirRozszerzenieIlosciRzeczywistej
    std::string RozszerzenieRatowania = "PLEmergencyTreatment";                     // FhirRozszerzenieRatowania
    std::string RozszerzenieUbezpieczenia = "PLInsuranceReference";                 // FhirRozszerzenieUbezpieczenia
    std::string RozszerzenieFunkcji = "PLFunction";                                 // FhirRozszerzenieFunkcji
    std::string RozszerzeniePlatnika = "PLPayorReference";                          // FhirRozszerzeniePlatnika
    std::string RozszerzenieUmowy = "PLContractNumber";                             // FhirRozszerzenieUmowy
    std::string RozszerzenieRegon = "REGONNumber";                                  // FhirRozszerzenieRegon
    std::string RozszerzenieMiejsca = "PLLocation";                                 // FhirRozszerzenieMiejsca

    // A profile or extension: the base + "/fhir/StructureDefinition/" + name.
    std::string Definicja(const std::string& nazwa) const;
    // "urn:oid:" + the OID.
    static std::string Urn(const std::string& oid) { return "urn:oid:" + oid; }
};
UstawieniaZasobowFhir UstawieniaZasobowFhirZ(const TQelParamList& zmienne);

// A resource object holding only "resourceType".
JsonFhir NowyZasob(const std::string& typ);
// The resource as it goes on the wire: FHIR admits no empty string, so a
// text left empty for want of data is left out, and so is every object or
// array that this leaves empty. An element the resource cannot go without
// is checked by its builder, which refuses the send naming what is missing.
JsonFhir BezPustych(JsonFhir zasob);

// key -> a new empty object, returned.
JsonFhir& DodajObiekt(JsonFhir& rodzic, const std::string& klucz);
// key -> a new array; a non-empty text becomes its only element.
JsonFhir& DodajTablice(JsonFhir& rodzic, const std::string& klucz, const std::string& tekst = {});
// key -> an array holding one new empty object; the object is returned.
JsonFhir& DodajElementTablicy(JsonFhir& rodzic, const std::string& klucz);
// A new empty object at the end of the parent's "extension" (the array is
// created at the parent's current end when missing); the object is returned.
JsonFhir& DodajRozszerzenie(JsonFhir& rodzic);
// "period": {"start", "end" only when set}; a date-time of 0 is not set.
void DodajOkres(JsonFhir& rodzic, TDateTime poczatek, TDateTime koniec);

// "id" (only when the resource has a P1 id) and "meta": versionId,
// lastUpdated and source of the last recorded answer (only with an id),
// then always profile [the profile's URL] and security [{system, code}].
// A last answer that does not parse gives empty texts.
void DodajMeta(JsonFhir& zasob, const std::string& ostatniaOdpowiedz, const std::string& kodPoufnosci,
               const std::string& profil, std::int64_t id, const UstawieniaZasobowFhir& u);

// Local time written in UTC: "yyyy-mm-ddThh:nn:ss+00:00".
std::string DataCzasFhir(TDateTime wartosc);
// "yyyy-mm-dd" and "yyyy-mm" of the local date.
std::string DataFhir(TDateTime wartosc);
std::string MiesiacFhir(TDateTime wartosc);

// What a recorded or received answer (FHIR XML) says of the resource: the
// resource's own id and meta children. Id and version are 0 when not a
// number, the time 0 when unreadable (else local time); an answer that does
// not parse gives all empty.
struct OdpowiedzZasobu {
    std::int64_t Id = 0;
    int Wersja = 0;
    TDateTime Aktualizacja = 0;
    std::string Profil;
    std::string WersjaTekst, AktualizacjaTekst, Zrodlo;
};
OdpowiedzZasobu CzytajOdpowiedzZasobu(const std::string& xml);

// Whether the resource changed: both texts parsed, Porownaj both ways. A
// text that does not parse counts as changed.
bool ZasobZmieniony(const std::string& stary, const std::string& nowy);
// True at the first difference found walking the keys of `b` in order:
// "meta" skipped, the resource's own "id" (after "resourceType") skipped,
// any other "id" compared; a key `a` lacks differs; kinds differ; objects
// recursively; arrays element by element (an element `a` lacks differs);
// strings by text, numbers by their written form (1.0 is not 1), true and
// false by value, null equals null.
bool Porownaj(const JsonFhir& a, const JsonFhir& b);

} // namespace qel::p1
