#pragma once
// The link to the outside booking portal ZnanyLekarz: REST with JSON bodies
// under an OAuth2 client-credentials token, through the HTTP library binding
// (TobjKelmora). Builds every path from the portal's ids of the facility (the
// clinic), the doctor and the doctor's address (a consulting room), reads and
// writes the portal's records, books and cancels slots for locally
// registered visits. Each user makes its own instance for one task. Nothing
// is written to the database; the only query reads a person's parameters.
#include "BibliotekiHttp.h"
#include "QelDateTime.h"
#include "ZnanyLekarzRekordy.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {
class SecretKey;
class TQelClientDataSet;
class TQelParamList;
} // namespace qel

namespace qel::booking {

inline constexpr const char* kSekcjaZnanegoLekarza = "ZnanyLekarz";
inline constexpr int kZnlMaxJsonDepth = 64;

// The installation's settings, section ZnanyLekarz of the program variables:
// ZN_ClientId, ZN_Secret (stored protected; a plain stored value is still
// read), ZN_Facility, ZN_Url (the portal's HTTPS address; "/" added when
// missing) and ZN_Email (the placeholder patient's address of a booking).
struct UstawieniaZnanegoLekarza {
    std::string ClientId;
    std::string Secret;
    std::string Facility;
    std::string Url;
    std::string Email = "pacjent@przychodnia.invalid";
    UstawieniaZnanegoLekarza() = default;
    UstawieniaZnanegoLekarza(const UstawieniaZnanegoLekarza&) = default;
    UstawieniaZnanegoLekarza& operator=(const UstawieniaZnanegoLekarza&) = default;
    ~UstawieniaZnanegoLekarza();
};
UstawieniaZnanegoLekarza CzytajUstawieniaZnanegoLekarza(const TQelParamList& zmienne,
                                                         const std::function<SecretKey()>& klucz);

// What the module needs of its program; each left empty takes the current
// program's (log, temporary files), the database (a person's parameters) or
// the clock.
struct SrodowiskoZnanegoLekarza {
    // Column Prawa of the person of that key; empty when there is none.
    std::function<std::string(std::int64_t)> PrawaOsoby;
    // Lines appended to the program log, then written.
    std::function<void(const std::vector<std::string>&)> Log;
    std::function<std::string()> TempFileName;
    std::function<TDateTime()> Teraz;
};

// The key (before "=") and the value (after it) of a dictionary line, both
// trimmed; a line without "=" is all key.
std::string NazwaLinii(const std::string& line);
std::string WartoscLinii(const std::string& line);

class TdmZnanyLekarz {
public:
    explicit TdmZnanyLekarz(UstawieniaZnanegoLekarza ustawienia, SrodowiskoZnanegoLekarza srodowisko = {});
    ~TdmZnanyLekarz();
    TdmZnanyLekarz(const TdmZnanyLekarz&) = delete;
    TdmZnanyLekarz& operator=(const TdmZnanyLekarz&) = delete;

    int WersjaZNL() const { return FWersjaZNL; }
    const std::string& Facility() const { return FFacility; }
    const std::string& ResponseText() const { return FResponseText; }
    int ResponseCode() const { return FResponseCode; }
    const std::string& Error() const { return FError; }
    const std::string& DoctorId() const { return FDoctorId; }
    void SetDoctorId(std::string id) { FDoctorId = std::move(id); }
    bool SaDaneZNL = false;
    bool SaDaneDoktora = false;
    // The doctor's services, one section per address (set by the owner).
    std::string SpecjalnosciDoktora;
    // The current doctor's lines "address id=unit key" (set by the owner).
    std::vector<std::string> Dozodory;

    // Path prefixes, relative to the base URL; ids go in as path segments.
    std::string UrlZNL() const { return "api/v3/integration/"; }
    std::string UrlFacility() const;
    std::string UrlDoctor() const;
    const std::string& UrlMain() const { return FurlMain; }

    // The requests: true when the library reported no failure; else the
    // reason in Error().
    bool ZN_Get(const std::string& AUrl);
    bool ZN_Post(const std::string& AUrl, const std::string& AParams);
    bool ZN_PostLocation(const std::string& AUrl, const std::string& AParams, std::string& ALocation);
    bool ZN_Put(const std::string& AUrl, const std::string& AParams);
    // APelnyUrl: AUrl is under the base URL, else a full URL, which must
    // lie under the base URL too (the token goes with the request).
    bool ZN_Delete(const std::string& AUrl, bool APelnyUrl);

    // A valid token is held (a new one asked for 30 s before the held one
    // lapses); raises without the client credentials.
    bool Autoryzacja();

    std::unique_ptr<TznlDoctor> GetDoctorObject();
    std::string GetDoctorName();
    // AAddresses: lines whose name is a portal address id.
    std::string GetDoctorServices(const std::vector<std::string>& AAddresses);
    std::string NewDoctorService(const std::string& AId, const std::string& AAdress);
    bool DeleteDoctorService(const std::string& AId, const std::string& AAdress);
    std::string GetDoctorAddresses();
    std::string GetDoctorSlots(const std::string& AAddress, TDateTime AStart, TDateTime AKoniec);
    bool NewDoctorSlots(const std::string& AAddress, const TznlArrayOfSlots& ASlots);
    bool NewDoctorSlot(const std::string& AAddress, const std::string& AService, TDateTime AStart, TDateTime AEnd,
                       int ADuration);
    void CreateDoctorSlots();
    void AddDoctorSlot(const std::string& AService, TDateTime AStart, TDateTime AEnd, int ADuration);
    bool SendDoctorSlots(const std::string& AAddress);
    void FreeDoctorSlots();
    bool DeleteDoctorSlots(const std::string& AAddress, TDateTime ADate);
    std::string GetDoctorbookings(const std::string& AAddress, TDateTime AStart, TDateTime AKoniec);
    // The new break's Location.
    std::string AddCalendarBreak(const std::string& AAddress, TDateTime ADate, const std::string& AOpis);
    bool DeleteCalendarBreak(const std::string& AUrl);
    // The booking of the slot at ANaKiedy for the placeholder patient (the
    // caller's patient is not sent); 0 with no facility. Raises when the
    // doctor or the unit is not mapped, the token cannot be had or the
    // portal refuses.
    std::int64_t NewDoctorBook(std::int64_t ALekarz, std::int64_t AZaklad, std::int64_t AUsluga, TDateTime ANaKiedy,
                               TQelClientDataSet* APacjent, const std::string& APrawa);
    bool DeleteDoctorBook(std::int64_t ALekarz, std::int64_t AZaklad, std::int64_t ABook, const std::string& APrawa);
    bool GetNotification();

    // Forms told when the portal data they show changed.
    void RejestrujPowiadamianie(const void* ASender, std::function<void(const void*)> ANotifyEvent);
    void WyrejestrujPowiadamianie(const void* ASender);
    void Powiadom();
    std::size_t LiczbaPowiadamianych() const { return ListaPowiadomien.size(); }

    // Readers take one JSON object (a text of another shape, a missing
    // member or one of another type raises); writers give compact JSON.
    std::string ServiceToJson(const TznlService& AService) const;
    std::unique_ptr<TznlService> ServiceFromJSon(const std::string& AJson) const;
    std::string ServicesToJson(const TznlArrayOfServices& AServices, const std::string& AName) const;
    std::string ServicesFromJSon(const std::string& AJson, const std::string& AName) const;
    std::string FaciliteToJson(const TznlFacilite& AFacilite, bool AWithDoctors) const;
    std::unique_ptr<TznlFacilite> FaciliteFromJSon(const std::string& AJson, bool AWithDoctors) const;
    std::string FacilitiesToJson(const TznlArrayOfFacilities& AFacilities, const std::string& AName,
                                 bool AWithDoctors) const;
    std::unique_ptr<TznlArrayOfFacilities> FacilitiesFromJSon(const std::string& AJson, const std::string& AName,
                                                              bool AWithDoctors) const;
    std::string DoctorToJson(const TznlDoctor& ADoctor) const;
    std::unique_ptr<TznlDoctor> DoctorFromJSon(const std::string& AJson) const;
    std::string DoctorsToJson(const TznlArrayOfDoctors& ADoctors, const std::string& AName) const;
    std::unique_ptr<TznlArrayOfDoctors> DoctorsFromJSon(const std::string& AJson, const std::string& AName) const;
    std::string AddressToJson(const TznlAddress& AAddress) const;
    std::unique_ptr<TznlAddress> AddressFromJSon(const std::string& AJson) const;
    std::string AddressesToJson(const TznlArrayOfAddresses& AAddresses, const std::string& AName) const;
    std::unique_ptr<TznlArrayOfAddresses> AddressesFromJSon(const std::string& AJson, const std::string& AName) const;
    std::string PatientToJson(const TznlPatient& APatient) const;
    std::unique_ptr<TznlPatient> PatientFromJSon(const std::string& AJson) const;
    std::string SlotToJson(const TznlSlot& ASlot) const;
    std::unique_ptr<TznlSlot> SlotFromJSon(const std::string& AJson) const;
    std::string SlotsToJson(const TznlArrayOfSlots& ASlots, const std::string& AName) const;
    std::unique_ptr<TznlArrayOfSlots> SlotsFromJSon(const std::string& AJson, const std::string& AName) const;
    std::string BookToJson(const TznlBook& ABook) const;
    std::unique_ptr<TznlBook> BookFromJSon(const std::string& AJson) const;
    std::string BooksToJson(const TznlArrayOfBooks& ABooks, const std::string& AName) const;
    std::unique_ptr<TznlArrayOfBooks> BooksFromJSon(const std::string& AJson, const std::string& AName) const;

private:
    void Przygotuj();
    bool Post(const std::string& AUrl, const std::string& AParams, std::string* ALocation);
    void Zaladuj();
    TDateTime Teraz() const;
    void DoLogu(const std::vector<std::string>& lines) const;
    std::string Prawa(std::int64_t ALekarz, const std::string& APrawa) const;
    // The doctor id (also into FDoctorId) and the unit's address id of a
    // person's parameters; raises when either is missing.
    std::string AdresLekarza(const std::string& APrawa, std::int64_t AZaklad);

    std::unique_ptr<TobjKelmora> objKelmora;
    std::string FurlMain;
    std::string FClientId, FSecret;
    int FWersjaZNL = 3;
    std::string FFacility;
    std::string FDoctorId;
    bool FOpened = false;
    std::string FToken;
    TDateTime FExpire = 0;
    std::string FResponseText;
    int FResponseCode = 0;
    std::string FError;
    std::unique_ptr<TznlArrayOfSlots> FDoctorSlots;
    std::string FEmail;
    std::vector<std::pair<const void*, std::function<void(const void*)>>> ListaPowiadomien;
    bool FJestTarvelHttp = false;
    SrodowiskoZnanegoLekarza srodowisko_;
};

} // namespace qel::booking
