#pragma once
// The resources of a medical event that every send reports: the patient as
// P1 knows it, the encounter of the visit or stay (clinic visit "RPR",
// hospital stay "RSP", admission room "IZP"), its procedures and diagnoses,
// and the signature of what a send left current with its Provenance. Built
// on the common rules of the send object (TobjWysylkaZdarzen); no Qt.
#include "oWysylkaZdarzen.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qel {
class TdmPacjenci;
class TdmSystem;
class TQelParamList;
class TQelClientDataSet;
struct PatientProgramContext;
} // namespace qel

namespace qel::p1 {

inline constexpr const char* kBrakIdPacjenta = "Brak id pacjenta w odpowiedzi z P1";
inline constexpr const char* kBrakIdentyfikatoraPacjenta = "Brak identyfikatora pacjenta (Pesel, dowód, paszport) dla P1";
inline constexpr const char* kKategoriaGlowne = "główne";
inline constexpr const char* kKategoriaWspolistniejace = "współistniejące";

// The identifier value of an encounter: the one it was sent with when it is
// recorded (identifier of the JSON last sent), else the kind followed by the
// key padded on the left with "0" to 36 characters, so that keys 1, 10 and
// 100 stay three identifiers.
std::string IdentyfikatorSpotkania(const std::string& rodzaj, const std::string& klucz,
                                   const std::string& wyslanoOstatnio = {});

// The identifier of a unit: a provider of another kind than "PL" names its
// register root + ".1" and its book number + "-" + the unit's part VII
// code; a healthcare entity the unit's workplace identifier.
JsonFhir IdentyfikatorJednostki(const TP1_Firma& firma, const TP1_zaklad& zaklad);

// Phone, SMS phone and e-mail of a patient (empty texts when unknown).
struct KontaktFhir {
    std::string Telefon, Sms, Mail;
    bool Pusty() const { return Telefon.empty() && Sms.empty() && Mail.empty(); }
};
// The patients module's first current valid phone, SMS phone and plausible
// e-mail.
KontaktFhir KontaktPacjenta(TdmPacjenci& pacjenci);
// The contact of the person the patient is insured through: only when the
// row's UBEZPIECZENIE is "B" and UBEZPIECZYCIEL names a patient record; that
// person is opened in a second patients module with phone synchronisation
// on, on its last row. Nothing when that person has no phone nor e-mail.
std::optional<KontaktFhir> KontaktUbezpieczajacego(TdmSystem& system, const PatientProgramContext& kontekst,
                                                   TQelClientDataSet& pacjent);

// What the encounter is built from (the send fills it from its event rows).
struct PrzepustkaFhir {
    TDateTime Od = 0, Do = 0;
};
struct MiejsceFhir {
    std::int64_t Zaklad = 0;
    TDateTime Od = 0, Do = 0;
};
struct DaneSpotkania {
    std::string Rodzaj;             // "RPR", "RSP", "IZP"
    std::string Klucz;              // the main key
    TDateTime Poczatek = 0, Koniec = 0;
    std::string SystemPlatnika, WartoscPlatnika;
    std::string KodSwiadczenia;     // KODSWIADCZMZ3 of the visit or the ward movement
    // Hospital stay: the movement's STAN ("Z" discharged), the stay's
    // ZGL_TRYB and the movement's WYP_TRYB, the leave passes and the ward
    // movements in order.
    std::string Stan, TrybPrzyjecia, TrybWypisu;
    std::vector<PrzepustkaFhir> Przepustki;
    std::vector<MiejsceFhir> Miejsca;
    // Admission room: ZGL_DATA and ODM_DATA of the stay.
    TDateTime ZglData = 0, OdmData = 0;
    // The event row's referral and entitlement document.
    TDateTime SkrData = 0;
    std::string SkrRoot, SkrExtension, SkrNumerZgl;
    std::string TypInstytucji, OddzialNfz;   // DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ

    // The referral and entitlement columns of the event row.
    void ZWiersza(TQelClientDataSet& wiersz);
};
// The leave passes of the ward stay (PrzepustkiOddzialu by pobyt, zaklad
// and wizyta, by data_od) and the ward movements of the stay (by Wizyta).
void WczytajPobytSzpitalny(TdmDataBase& sesja, std::int64_t pobyt, std::int64_t zaklad, std::int64_t wizyta,
                           DaneSpotkania& dane);

// One diagnosis slot of the event's source row.
struct SlotRozpoznania {
    const char* Rodzaj;      // "CHR1".."CHR9"
    const char* PoleKodu;    // the code's column
    const char* PoleOpisu;   // the display's column; null: the text "ORPHANET"
    bool Glowne;
    bool Orphanet;
    bool Opcjonalny;         // only when the row has the column
};
const std::vector<SlotRozpoznania>& SlotyRozpoznan();

// The measurements of a clinic visit taken for its Observations: the
// newest complete row of each kind.
struct PomiaryWizyty {
    int Skurczowe = 0, Rozkurczowe = 0;
    bool Arytmia = false;
    double Masa = 0;        // kilograms
    int Wzrost = 0, ObwodPasa = 0;   // centimetres
    double Bmi = 0;         // one decimal, halves away from zero; 0 without a height
    std::string Tyton, TytonOpis;
};
// One row of Pomiary_pacjentow: its RODZAJ and DANE (a JSON object text).
struct WierszPomiaru {
    std::string Rodzaj, Dane;
};
// The rows of the visit (pobyt, zaklad, wizyta), newest first.
std::vector<WierszPomiaru> CzytajPomiaryWizyty(TdmDataBase& sesja, std::int64_t pobyt, std::int64_t zaklad,
                                               std::int64_t wizyta);
// The measurements of rows newest first: blood pressure from the newest row
// with both values, mass (with its height and waist) from the newest row
// with a mass, the smoking code from the newest row with one, its display
// from the section "POZ_tyton" of `parametry`. A DANE that does not parse,
// a missing key or a value of another kind counts as 0 or empty.
PomiaryWizyty WybierzPomiary(const std::vector<WierszPomiaru>& wiersze, const TQelParamList& parametry);

// The entitlement document of an event's source row as P1 knows it: eWUŚ
// ("N" and "W"), a statement ("N" and "O") or a European document ("I" and
// one of "Z", "P", "E", "C"); any other document has none.
struct RodzajUprawnien {
    enum Rodzaj { Brak, Ewus, Oswiadczenie, Europejski } Kind = Brak;
    std::string Profil;                       // of UstawieniaZasobowFhir
    std::string KodTypu, OpisTypu;            // Coverage "type"
    std::string KodKlasy, WartoscKlasy;       // "class"
    std::string Nazwa;                        // INNE
    std::string KodOswiadczenia, OpisOswiadczenia;
};
RodzajUprawnien UstalRodzajUprawnien(const std::string& typInstytucji, const std::string& typDokumentu,
                                     const std::string& ktoOswiadcza, const std::string& podstawa,
                                     const UstawieniaZasobowFhir& u);
// The contract price of a service: the newest annex of the contract, its
// product, the month of the service's end; 0 when there is none.
double CenaUmowy(TdmDataBase& sesja, std::int64_t umowa, std::int64_t produkt, TDateTime dataDo);
// The patient services of the event with what the claim names of them: the
// service's SYMBOL and the contract product's KOD_PROD, by DATA_OD.
void OtworzSwiadczeniaZdarzenia(TQelClientDataSet& cel, std::int64_t pacjent, std::int64_t pobyt,
                                std::int64_t zaklad, std::int64_t wizyta);

// The time a signature is recorded at: a clinic visit's a minute before
// now, the other kinds' now.
TDateTime CzasPodpisu(const std::string& rodzaj, TDateTime teraz);

class TobjZasobyZdarzen {
public:
    // The send object of the dialog and the context the P1 parties load in;
    // the send object's signature withdrawal (UsunPodpis) is this object's
    // until it is freed, which must happen before the send object goes.
    TobjZasobyZdarzen(TobjWysylkaZdarzen& wysylka, const P1Context& kontekst);
    ~TobjZasobyZdarzen();
    TobjZasobyZdarzen(const TobjZasobyZdarzen&) = delete;
    TobjZasobyZdarzen& operator=(const TobjZasobyZdarzen&) = delete;

    // The status line of the dialog; the version of a kind shown in its edit.
    std::function<void(const std::string&)> UstawStatus;
    std::function<void(const std::string& rodzaj, int wersja)> PokazWersje;

    // --- patient (w.PacjentP1, its contacts)
    KontaktFhir Kontakt;
    std::optional<KontaktFhir> KontaktUbezpieczajacy;
    // The patient's IMIE and NAZWISKO as the register holds them (the
    // encounter's subject display).
    std::string ImieNazwisko;
    JsonFhir ZasobPatient() const;
    // Searches P1 by the national number (else birth date and gender), then
    // family and given name; true when found, the answer in the events
    // module. A failed search raises its error text.
    bool SzukajPacjentaP1();
    void WyslijPacjenta();

    // --- encounter
    JsonFhir ZasobEncounter(const DaneSpotkania& d, const StanZasobu& stan) const;
    void WyslijEncounter(const DaneSpotkania& d);

    // --- procedures: the rows of the event's history entries (Klucz, MKPM,
    // OpisProcedury, data, data_do, utworzyl, osoba, Zaklad, DoKasy)
    void WyslijProcedury(TQelClientDataSet& procedury, const std::string& idSpotkania, bool nowe);
    void WyslijProcedure(TQelClientDataSet& procedury, const std::string& idSpotkania);
    JsonFhir ZasobProcedure(TQelClientDataSet& procedura, const std::string& idSpotkania, const StanZasobu& stan);

    // --- diagnoses of the event's source row
    void WyslijRozpoznania(const std::string& kluczGlowny, TQelClientDataSet& zrodlo, bool nowe,
                           std::int64_t stwierdzajacy, TDateTime dataZapisu, const std::string& idSpotkania);
    void WyslijRozpoznanie(const std::string& kluczGlowny, const std::string& rodzaj, std::int64_t stwierdzajacy,
                           TDateTime dataZapisu, const std::string& opis, const std::string& kod,
                           const std::string& systemKodu, const std::string& kategoria,
                           const std::string& kodKategorii, const std::string& idSpotkania);
    bool UsunRozpoznanie(const std::string& kluczGlowny, const std::string& rodzaj);
    JsonFhir ZasobCondition(std::int64_t stwierdzajacy, TDateTime dataZapisu, const std::string& opis,
                            const std::string& kod, const std::string& systemKodu, const std::string& kategoria,
                            const std::string& kodKategorii, const std::string& idSpotkania,
                            const StanZasobu& stan) const;

    // --- measurements of a clinic visit (kinds "PCK", "ART", "MSA", "OBP",
    // "WZR", "BMI", "TYT"): the kinds present sent in that order; an event
    // sent before has the kinds now absent deleted.
    void WyslijPomiary(const std::string& kluczGlowny, const PomiaryWizyty& p, bool nowe, TDateTime dataPomiaru,
                       const std::string& idSpotkania);
    void WyslijPomiar(const std::string& kluczGlowny, const std::string& rodzaj, const PomiaryWizyty& p,
                      TDateTime dataPomiaru, const std::string& idSpotkania);
    bool UsunPomiar(const std::string& kluczGlowny, const std::string& rodzaj);
    JsonFhir ZasobObservation(const std::string& rodzaj, const PomiaryWizyty& p, TDateTime dataPomiaru,
                              const std::string& idSpotkania, const StanZasobu& stan) const;

    // --- entitlement and claim
    // The section "[UE_KODY]" of the dialog's dictionaries (two-letter to
    // three-letter country codes).
    std::string Slowniki;
    // The source row's entitlement (DOK_UBEZP_* columns); Id_Coverage set
    // when a Coverage is current. A document of no known kind deletes the
    // recorded Coverage and the recorded Claim with it.
    void WyslijUprawnienia(const std::string& kluczGlowny, TQelClientDataSet& zrodlo, TDateTime dataDokumentu,
                           const std::string& wartoscPlatnika, const std::string& systemPlatnika,
                           const std::string& idSpotkania);
    JsonFhir ZasobCoverage(const RodzajUprawnien& r, TQelClientDataSet& zrodlo, TDateTime dataDokumentu,
                           const std::string& wartoscPlatnika, const std::string& systemPlatnika,
                           const std::string& idSpotkania, const StanZasobu& stan) const;
    void DodajKlaseUprawnienia(JsonFhir& zasob, const RodzajUprawnien& r, TQelClientDataSet& zrodlo,
                               TDateTime dataDokumentu) const;
    // The settled services (not cancelled, not blocked, DOKASY "T") as the
    // Claim; none: the recorded Claim deleted.
    void WyslijSwiadczenia(const std::string& kluczGlowny, TQelClientDataSet& swiadczenia,
                           const std::string& wartoscPlatnika, const std::string& systemPlatnika, TDateTime utworzono,
                           TDateTime dataRozliczenia, const std::string& idSpotkania);
    JsonFhir ZasobClaim(TQelClientDataSet& swiadczenia, const std::string& wartoscPlatnika,
                        const std::string& systemPlatnika, TDateTime utworzono, TDateTime dataRozliczenia,
                        const std::string& idSpotkania, const StanZasobu& stan) const;
    bool UsunSwiadczenia(const std::string& kluczGlowny);

    // --- signature
    // The document to sign (UTF-8, no whitespace between the tags); each
    // signature entry becomes its element id + "|" + the entry.
    std::string DokumentPodpisu(const std::string& idDokumentu);
    void PodpiszWyslaneDane(const std::string& idDokumentu, TDateTime dataZapisu, const std::string& kluczGlowny,
                            const std::string& idSpotkania);
    void WyslijPodpis(const std::string& kluczGlowny, const std::string& podpisany, TDateTime dataZapisu,
                      const std::string& idSpotkania);
    JsonFhir ZasobProvenance(const std::string& podpisany, TDateTime dataZapisu, const StanZasobu& stan) const;
    void UsunPodpis();

private:
    void Status(const std::string& tekst) const;
    // The practitioner for an asserter (procedure: the creator, else the
    // performer) as a P1 party; no staff kind raises.
    JsonFhir Stwierdzajacy(const TP1_LekarzPiel& osoba) const;
    JsonFhir PodmiotPacjenta(bool zOpisem) const;
    JsonFhir Jednostka(std::int64_t zaklad) const;
    void ZapiszPacjenta(int poprzedniaWersja, const std::string& wyslano);

    TobjWysylkaZdarzen& w_;
    P1Context kontekst_;
};

} // namespace qel::p1
