/*
 * Drives the booking portal's REST interface for one task at a time. Each portal method first asks
 * Autoryzacja for a live token, then builds a path from the facility, doctor and address ids and
 * hands it to one of the ZN_ requests, which leave the answer, the status code and the error text
 * in shared fields for the caller to read. The doctor id is part of that shared state, so it must
 * be set, directly or through AdresLekarza, before a doctor path is built. Booking methods find
 * the id and the address in the person's own parameters.
 */
#include "dZnanyLekarz.h"

#include "QelDates.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelText.h"
#include "TServerMethodsClient.h"
#include "dDataBase.h"
#include "dZmienneSystemu.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <random>

namespace qel::booking {

namespace {

using Out = nlohmann::ordered_json;

constexpr const char* kBrakDanychLekarza = "Brak/błędne dane Znanego lekarza";
// TDateTime counts in days, so a number of seconds is multiplied by this: 3600 s gives 3600/86400
// = 1/24 of a day.
constexpr double kSekunda = 1.0 / 86400.0;

// An id as one path segment: nothing it holds can add a segment or a query.
std::string Seg(const std::string& id)
{
    return PercentEncode(id);
}

// The date is taken as it stands, with no shift to UTC, so the path names the same day the caller
// passed, such as 2024-03-05.
std::string Dzien(TDateTime t)
{
    return FormatDateTime("yyyy-mm-dd", t);
}

} // namespace

// Splits at the first "=", as WartoscLinii does, so the two always agree: "77 = 12" gives "77"
// here and "12" there, and in "a=b=c" the value is "b=c".
std::string NazwaLinii(const std::string& line)
{
    const auto eq = line.find('=');
    return Trim(eq == std::string::npos ? line : line.substr(0, eq));
}

std::string WartoscLinii(const std::string& line)
{
    const auto eq = line.find('=');
    return eq == std::string::npos ? std::string() : Trim(line.substr(eq + 1));
}

// Settings are passed by value, and every copy holds the secret; wiping in the destructor clears
// each copy when it goes out of scope.
UstawieniaZnanegoLekarza::~UstawieniaZnanegoLekarza()
{
    WipeString(Secret);
}

// Blank fields come back empty and are not refused here; Autoryzacja and the booking methods check
// them when they need them.
UstawieniaZnanegoLekarza CzytajUstawieniaZnanegoLekarza(const TQelParamList& zmienne,
                                                         const std::function<SecretKey()>& klucz)
{
    UstawieniaZnanegoLekarza u;
    u.ClientId = Trim(zmienne.ReadAsString(kSekcjaZnanegoLekarza, "ZN_ClientId"));
    const std::string stored = zmienne.ReadAsString(kSekcjaZnanegoLekarza, "ZN_Secret");
    if (!stored.empty()) {
        // The key is asked for only when the stored value is protected and a key source was given;
        // a plain value goes on with a default key.
        const SecretKey key = IsProtectedSecret(stored) && klucz ? klucz() : SecretKey();
        u.Secret = RevealSecret(stored, kKolumnaZmiennych, key);
    }
    u.Facility = Trim(zmienne.ReadAsString(kSekcjaZnanegoLekarza, "ZN_Facility"));
    u.Url = Trim(zmienne.ReadAsString(kSekcjaZnanegoLekarza, "ZN_Url"));
    const std::string email = Trim(zmienne.ReadAsString(kSekcjaZnanegoLekarza, "ZN_Email"));
    // A blank setting must not overwrite the default address the structure starts with.
    if (!email.empty())
        u.Email = email;
    return u;
}

TdmZnanyLekarz::TdmZnanyLekarz(UstawieniaZnanegoLekarza ustawienia, SrodowiskoZnanegoLekarza srodowisko)
    : objKelmora(std::make_unique<TobjKelmora>()), srodowisko_(std::move(srodowisko))
{
    FurlMain = ustawienia.Url;
    if (!FurlMain.empty() && FurlMain.back() != '/')
        FurlMain += '/';
    FClientId = ustawienia.ClientId;
    FSecret = ustawienia.Secret;
    FFacility = ustawienia.Facility;
    FEmail = ustawienia.Email;
    FWersjaZNL = 3;
}

TdmZnanyLekarz::~TdmZnanyLekarz()
{
    ListaPowiadomien.clear();
    // Closes only what Zaladuj opened; an instance that made no request has nothing to close.
    if (FJestTarvelHttp)
        objKelmora->QelHttp_Close();
    objKelmora.reset();
    WipeString(FSecret);
    WipeString(FToken);
}

std::string TdmZnanyLekarz::UrlFacility() const
{
    return UrlZNL() + "facilities/" + Seg(FFacility) + "/";
}

// Both prefixes end in "/", so callers append the rest directly: facility 5 and doctor 9 give
// "api/v3/integration/facilities/5/doctors/9/". The doctor id is read at the time of the call.
std::string TdmZnanyLekarz::UrlDoctor() const
{
    return UrlFacility() + "doctors/" + Seg(FDoctorId) + "/";
}

// Token expiry is reckoned through this clock alone, so a caller that supplies its own clock
// controls when a token lapses.
TDateTime TdmZnanyLekarz::Teraz() const
{
    return srodowisko_.Teraz ? srodowisko_.Teraz() : Now();
}

// The supplied log wins over the program's; with neither, the lines are dropped without an error.
void TdmZnanyLekarz::DoLogu(const std::vector<std::string>& lines) const
{
    if (srodowisko_.Log) {
        srodowisko_.Log(lines);
        return;
    }
    if (TQelProgram* p = TQelProgram::Current()) {
        for (const std::string& line : lines)
            p->LogAppend(line);
        p->LogWrite();
    }
}

void TdmZnanyLekarz::Zaladuj()
{
    if (!FJestTarvelHttp) {
        objKelmora->QelHttp_Init();
        // Set only after the initialisation returns, so one that throws is tried again next time
        // and is not matched by a close in the destructor.
        FJestTarvelHttp = true;
    }
}

// Runs before each request so that code, text and error belong to that request alone. A request
// that never got an answer then shows code 0, not the code of the one before.
void TdmZnanyLekarz::Przygotuj()
{
    FResponseText.clear();
    FResponseCode = 0;
    FError.clear();
    Zaladuj();
}

// The answer is downloaded to a temporary file and read back into FResponseText. A failure of
// either step ends in false with the reason in FError.
bool TdmZnanyLekarz::ZN_Get(const std::string& AUrl)
{
    Przygotuj();
    const std::string url = FurlMain + AUrl;
    std::string file;
    if (srodowisko_.TempFileName)
        file = srodowisko_.TempFileName();
    else if (TQelProgram* p = TQelProgram::Current())
        file = p->TempFileName();
    else
        file = (std::filesystem::temp_directory_path() / ("znl_" + std::to_string(std::random_device{}()))).string();
    file += ".txt";
    bool ok = true;
    try {
        objKelmora->QelHttp_GetToFile(url, file, FResponseCode);
        FResponseText = LoadTextFromFile(file, true);
    } catch (const std::exception& e) {
        FError = "ZN_Get(" + url + "): " + e.what();
        ok = false;
    }
    // The file is removed after success and failure alike; the error_code form keeps a failed
    // removal from throwing and hiding the result.
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return ok;
}

bool TdmZnanyLekarz::ZN_Post(const std::string& AUrl, const std::string& AParams)
{
    return Post(AUrl, AParams, nullptr);
}

bool TdmZnanyLekarz::ZN_PostLocation(const std::string& AUrl, const std::string& AParams, std::string& ALocation)
{
    ALocation.clear();
    return Post(AUrl, AParams, &ALocation);
}

// Shared body of ZN_Post and ZN_PostLocation: a null ALocation means that the caller does not want
// the address of the created record.
bool TdmZnanyLekarz::Post(const std::string& AUrl, const std::string& AParams, std::string* ALocation)
{
    Przygotuj();
    const std::string url = FurlMain + AUrl;
    try {
        if (ALocation)
            objKelmora->QelHttp_PostLocation(url, AParams, FResponseText, FResponseCode, *ALocation);
        else
            objKelmora->QelHttp_Post(url, AParams, FResponseText, FResponseCode);
        return true;
    } catch (const std::exception& e) {
        FError = "ZN_post(" + url + "): " + e.what();
        // An answer text sent by the portal is kept; only an empty one is replaced by the error,
        // so a caller that logs the response has something to show.
        if (FResponseText.empty())
            FResponseText = FError;
        return false;
    }
}

bool TdmZnanyLekarz::ZN_Put(const std::string& AUrl, const std::string& AParams)
{
    Przygotuj();
    const std::string url = FurlMain + AUrl;
    try {
        objKelmora->QelHttp_Put(url, AParams, FResponseText, FResponseCode);
        return true;
    } catch (const std::exception& e) {
        FError = "ZN_Put(" + url + "): " + e.what();
        return false;
    }
}

bool TdmZnanyLekarz::ZN_Delete(const std::string& AUrl, bool APelnyUrl)
{
    Przygotuj();
    const std::string url = APelnyUrl ? FurlMain + AUrl : AUrl;
    // The token goes with the request: only to the portal itself.
    if (!APelnyUrl && (FurlMain.empty() || url.compare(0, FurlMain.size(), FurlMain) != 0)) {
        FError = "ZN_delete(" + url + "): adres spoza Znanego Lekarza";
        return false;
    }
    try {
        objKelmora->QelHttp_Delete(url, FResponseText, FResponseCode);
        return true;
    } catch (const std::exception& e) {
        FError = "ZN_delete(" + url + "): " + e.what();
        return false;
    }
}

// Gives true with a usable token set in the HTTP library. Missing credentials raise, while a
// failed token request is logged and gives false with the reason in FError.
bool TdmZnanyLekarz::Autoryzacja()
{
    if (FClientId.empty() || FSecret.empty())
        throw qel::Error("Brak danych identyfikacyjnych w Znanym Lekarzu");
    Zaladuj();
    // With a lifetime of 3600 s received at 12:00:00, the held token is reused until 12:59:30. The
    // margin keeps it from lapsing between this test and the request that follows.
    if (FOpened && Teraz() + 30 * kSekunda < FExpire)
        return true;
    // Cleared before asking, so a failed renewal does not leave the old token counted as valid.
    FOpened = false;
    FError.clear();
    Out request = Out::object();
    request["username"] = FClientId;
    request["password"] = FSecret;
    request["grant_type"] = "client_credentials";
    request["scope"] = "integration";
    request["url"] = FurlMain + "oauth/v2/token";
    std::string data = request.dump();
    try {
        // The answer holds the token: it is not kept as the response text.
        std::string answer;
        objKelmora->QelHttp_BasicAuthentication(data, answer);
        WipeString(data);
        // Depth is measured on the raw text, so an answer nested beyond the limit is refused
        // before a tree is built from it.
        if (!JsonNestingWithin(answer, kZnlMaxJsonDepth))
            throw qel::Error("odpowiedź zagnieżdżona zbyt głęboko");
        // Parsing without exceptions gives a discarded value on bad input. The parser's own
        // message can quote the text it read, and here that text may hold the token, while FError
        // goes to the log.
        const nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
        WipeString(answer);
        if (j.is_discarded() || !j.is_object())
            throw qel::Error("odpowiedź nie jest obiektem JSON");
        if (!j.contains("access_token") || !j["access_token"].is_string() || j["access_token"].empty())
            throw qel::Error("brak \"access_token\" w odpowiedzi");
        if (!j.contains("expires_in") || !j["expires_in"].is_number())
            throw qel::Error("brak \"expires_in\" w odpowiedzi");
        std::string token = j["access_token"].get<std::string>();
        const double lifetime = j["expires_in"].get<double>();
        objKelmora->QelHttp_SetToken(token);
        // The old token is wiped before the assignment, which could otherwise leave its characters
        // behind in released memory.
        WipeString(FToken);
        FToken = std::move(token);
        // The lifetime is in seconds and is counted from the moment the answer was handled.
        FExpire = Teraz() + lifetime * kSekunda;
        FOpened = true;
        return true;
    } catch (const std::exception& e) {
        WipeString(data);
        FError = e.what();
        // The request is logged below as JSON, so the secret must be taken out of it first.
        request.erase("password");
        DoLogu({"Błąd autoryzacji w Znanym Lekarzu", std::string("Error : ") + FError, "Dane : ", request.dump()});
        return false;
    }
}

std::unique_ptr<TznlDoctor> TdmZnanyLekarz::GetDoctorObject()
{
    if (!Autoryzacja())
        return nullptr;
    try {
        // The path is built without UrlDoctor because that prefix ends in "/" and this address
        // takes none. A failed request and an answer the reader rejects both end in null.
        if (!ZN_Get(UrlFacility() + "doctors/" + Seg(FDoctorId)))
            return nullptr;
        return DoctorFromJSon(FResponseText);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::string TdmZnanyLekarz::GetDoctorName()
{
    const std::unique_ptr<TznlDoctor> d = GetDoctorObject();
    return d ? d->surname + " " + d->name : std::string();
}

// Gives parameter text with one section per address. With the Dozodory line "77=12", the services
// of address 77 are stored under both "12" and "ZNL_77"; an address tied to no unit gets only the
// second.
std::string TdmZnanyLekarz::GetDoctorServices(const std::vector<std::string>& AAddresses)
{
    if (!Autoryzacja())
        return {};
    TQelParamList list;
    for (const std::string& line : AAddresses) {
        const std::string id = NazwaLinii(line);
        // An address whose request fails is left out, and the others are still read.
        if (id.empty() || !ZN_Get(UrlDoctor() + "addresses/" + Seg(id) + "/services"))
            continue;
        const std::string services = ServicesFromJSon(FResponseText, "_items");
        std::string unit;
        for (const std::string& d : Dozodory)
            if (NazwaLinii(d) == id) {
                unit = WartoscLinii(d);
                break;
            }
        if (!unit.empty())
            list.GetSection(unit).SetText(services);
        list.GetSection("ZNL_" + id).SetText(services);
    }
    return list.GetParamText();
}

// The result is the id passed in, as a sign of success, not a value read from the portal's answer.
std::string TdmZnanyLekarz::NewDoctorService(const std::string& AId, const std::string& AAdress)
{
    if (!Autoryzacja())
        return {};
    Out body = Out::object();
    body["service_id"] = AId;
    body["price"] = 1;
    body["is_price_from"] = true;
    return ZN_Post(UrlDoctor() + "addresses/" + Seg(AAdress) + "/services", body.dump()) ? AId : std::string();
}

bool TdmZnanyLekarz::DeleteDoctorService(const std::string& AId, const std::string& AAdress)
{
    if (!Autoryzacja())
        return false;
    // Success needs the exact code 204, not just a request that raised no failure.
    return ZN_Delete(UrlDoctor() + "addresses/" + Seg(AAdress) + "/services/" + Seg(AId), true) &&
           FResponseCode == 204;
}

std::string TdmZnanyLekarz::GetDoctorAddresses()
{
    if (!Autoryzacja() || !ZN_Get(UrlDoctor() + "addresses"))
        return {};
    return AddressesFromJSon(FResponseText, "_items")->Dictionary();
}

// An empty result means that no token was had, with the reason in Error(); a failed request raises
// instead.
std::string TdmZnanyLekarz::GetDoctorSlots(const std::string& AAddress, TDateTime AStart, TDateTime AKoniec)
{
    if (!Autoryzacja())
        return {};
    if (!ZN_Get(UrlDoctor() + "addresses/" + Seg(AAddress) + "/slots?" + "start=" +
                DateTimeToIsoUtc("%2B", "%3A", AStart) + "&" + "end=" + DateTimeToIsoUtc("%2B", "%3A", AKoniec)))
        throw qel::Error(FError);
    return FResponseText;
}

bool TdmZnanyLekarz::NewDoctorSlots(const std::string& AAddress, const TznlArrayOfSlots& ASlots)
{
    if (!Autoryzacja())
        return false;
    return ZN_Put(UrlDoctor() + "addresses/" + Seg(AAddress) + "/slots", SlotsToJson(ASlots, "slots"));
}

bool TdmZnanyLekarz::NewDoctorSlot(const std::string& AAddress, const std::string& AService, TDateTime AStart,
                                   TDateTime AEnd, int ADuration)
{
    TznlArrayOfSlots slots;
    auto slot = std::make_unique<TznlSlot>();
    slot->service = AService;
    slot->start = AStart;
    slot->koniec = AEnd;
    slot->duration = ADuration;
    slots.AddSlot(std::move(slot));
    return NewDoctorSlots(AAddress, slots);
}

// Starts a batch: AddDoctorSlot fills it, SendDoctorSlots sends it and FreeDoctorSlots drops it.
// Calling this again discards slots already gathered.
void TdmZnanyLekarz::CreateDoctorSlots()
{
    FDoctorSlots = std::make_unique<TznlArrayOfSlots>();
}

void TdmZnanyLekarz::AddDoctorSlot(const std::string& AService, TDateTime AStart, TDateTime AEnd, int ADuration)
{
    if (!FDoctorSlots)
        throw qel::Error("AddDoctorSlot bez CreateDoctorSlots");
    auto slot = std::make_unique<TznlSlot>();
    slot->service = AService;
    slot->start = AStart;
    slot->koniec = AEnd;
    slot->duration = ADuration;
    FDoctorSlots->AddSlot(std::move(slot));
}

bool TdmZnanyLekarz::SendDoctorSlots(const std::string& AAddress)
{
    if (!FDoctorSlots)
        throw qel::Error("SendDoctorSlots bez CreateDoctorSlots");
    // The batch is kept after sending, so a second call sends the same slots again, together with
    // any added since.
    return NewDoctorSlots(AAddress, *FDoctorSlots);
}

void TdmZnanyLekarz::FreeDoctorSlots()
{
    FDoctorSlots.reset();
}

// True means that the request went through; unlike the deletion of a service or a booking, the
// response code is not compared with 204.
bool TdmZnanyLekarz::DeleteDoctorSlots(const std::string& AAddress, TDateTime ADate)
{
    if (!Autoryzacja())
        return false;
    return ZN_Delete(UrlDoctor() + "addresses/" + Seg(AAddress) + "/slots/" + Dzien(ADate), true);
}

std::string TdmZnanyLekarz::GetDoctorbookings(const std::string& AAddress, TDateTime AStart, TDateTime AKoniec)
{
    if (!Autoryzacja())
        return {};
    if (!ZN_Get(UrlDoctor() + "addresses/" + Seg(AAddress) + "/bookings?" + "start=" +
                DateTimeToIsoUtc("%2B", "%3A", AStart) + "&" + "end=" + DateTimeToIsoUtc("%2B", "%3A", AKoniec) +
                "&" + "with=booking.patient"))
        throw qel::Error(FError);
    return FResponseText;
}

std::string TdmZnanyLekarz::AddCalendarBreak(const std::string& AAddress, TDateTime ADate, const std::string& AOpis)
{
    if (!Autoryzacja())
        return {};
    // The time of day is dropped, so any moment of a date gives the same break, from 00:01 to
    // 23:59 of that day.
    const TDateTime day = DateOf(ADate);
    Out body = Out::object();
    body["since"] = DateTimeToIsoUtc("+", ":", day + EncodeTime(0, 1, 0, 0));
    body["till"] = DateTimeToIsoUtc("+", ":", day + EncodeTime(23, 59, 0, 0));
    body["description"] = AOpis;
    std::string location;
    if (!ZN_PostLocation(UrlDoctor() + "addresses/" + Seg(AAddress) + "/breaks", body.dump(), location))
        throw qel::Error(FError);
    // A Location given as a path is made whole with the portal's address.
    if (!location.empty() && location.front() == '/') {
        const auto hostEnd = FurlMain.find('/', FurlMain.find("://") == std::string::npos ? 0 : FurlMain.find("://") + 3);
        location = FurlMain.substr(0, hostEnd) + location;
    }
    return location;
}

bool TdmZnanyLekarz::DeleteCalendarBreak(const std::string& AUrl)
{
    if (!Autoryzacja())
        return false;
    return ZN_Delete(AUrl, false);
}

// Parameters given by the caller come first, then the supplied lookup, then the database. A
// missing person or a null column gives an empty text, which AdresLekarza then refuses.
std::string TdmZnanyLekarz::Prawa(std::int64_t ALekarz, const std::string& APrawa) const
{
    if (!APrawa.empty())
        return APrawa;
    if (srodowisko_.PrawaOsoby)
        return srodowisko_.PrawaOsoby(ALekarz);
    std::unique_ptr<TQelQuery> q = NewQuery();
    const TQelQueryField* f = QuickExecSQL(*q, "SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", "PRAWA", {Variant(ALekarz)});
    return f && !f->IsNull() ? f->AsString() : std::string();
}

// Searches the "address id=unit key" lines for the unit: for unit 12 the line "77=12" gives "77",
// and the first match wins. The doctor id is stored before the check, so it changes even when this
// raises.
std::string TdmZnanyLekarz::AdresLekarza(const std::string& APrawa, std::int64_t AZaklad)
{
    const TQelParamList prawa(APrawa);
    FDoctorId = Trim(prawa.ReadAsString(kSekcjaZnanegoLekarza, "ZNL_Ident"));
    std::string address;
    const std::string unit = std::to_string(AZaklad);
    for (const std::string& line : SplitString(prawa.ReadAsMemo(kSekcjaZnanegoLekarza, "ZNL_Dozodory"), "\n"))
        if (WartoscLinii(line) == unit) {
            address = NazwaLinii(line);
            break;
        }
    if (FDoctorId.empty() || address.empty())
        throw qel::Error(kBrakDanychLekarza);
    return address;
}

// The address lookup comes first because it also sets the doctor id that the path needs. Of the
// caller's data, only the service and the time are sent.
std::int64_t TdmZnanyLekarz::NewDoctorBook(std::int64_t ALekarz, std::int64_t AZaklad, std::int64_t AUsluga,
                                           TDateTime ANaKiedy, TQelClientDataSet* /*APacjent: not sent*/,
                                           const std::string& APrawa)
{
    // Autoryzacja returns early on a held token without touching FError, so an older reason is
    // cleared here.
    FError.clear();
    if (FFacility.empty())
        return 0;
    const std::string address = AdresLekarza(Prawa(ALekarz, APrawa), AZaklad);
    if (!Autoryzacja())
        throw qel::Error("Błąd autoryzacji: " + FError);
    const std::string start = DateTimeToIsoUtc("+", ":", ANaKiedy);
    Out body = Out::object();
    body["address_service_id"] = AUsluga;
    body["is_returning"] = false;
    body["send_notifications"] = false;
    Out patient = Out::object();
    patient["name"] = "Pacjent";
    patient["surname"] = "Przychodni";
    patient["email"] = FEmail;
    patient["phone"] = "999999999";
    patient["gender"] = "m";
    body["patient"] = std::move(patient);
    body["start"] = start;
    const std::string params = body.dump();
    const std::string path = UrlDoctor() + "addresses/" + Seg(address) + "/slots/" + start + "/book";
    if (ZN_Post(path, params)) {
        if (!JsonNestingWithin(FResponseText, kZnlMaxJsonDepth))
            throw qel::Error("Błąd Znanego Lekarza : odpowiedź zagnieżdżona zbyt głęboko");
        const nlohmann::json j = nlohmann::json::parse(FResponseText, nullptr, false);
        if (j.is_discarded() || !j.is_object())
            throw qel::Error("Błąd Znanego Lekarza : odpowiedź nie jest obiektem JSON");
        const auto id = j.find("id");
        // A booking accepted without a readable id gives 0. An id may come as a number or as text,
        // so both 123 and "123" give 123.
        if (id == j.end())
            return 0;
        if (id->is_string())
            return StrToIntDef(Trim(id->get<std::string>()), 0);
        return id->is_number_integer() ? id->get<std::int64_t>() : 0;
    }
    // The refusal is logged only when the caller left the parameters to be looked up; the
    // exception is raised in both cases.
    if (APrawa.empty())
        DoLogu({"Odmowa rezerwacji w Znanym Lekarzu", "URL : " + path,
                "ResponseCode : " + std::to_string(FResponseCode), "ResponseText : " + FResponseText, "Dane : ",
                params});
    if (FResponseCode == 400)
        throw qel::Error("Prawdopodobnie termin jest zajęty");
    throw qel::Error(FError);
}

bool TdmZnanyLekarz::DeleteDoctorBook(std::int64_t ALekarz, std::int64_t AZaklad, std::int64_t ABook,
                                      const std::string& APrawa)
{
    FError.clear();
    if (FFacility.empty())
        return false;
    const std::string address = AdresLekarza(Prawa(ALekarz, APrawa), AZaklad);
    if (!Autoryzacja())
        return false;
    // A failed request raises, a missing facility or token gives false, and so does an answer with
    // a code other than 204.
    if (!ZN_Delete(UrlDoctor() + "addresses/" + Seg(address) + "/bookings/" + Seg(std::to_string(ABook)), true))
        throw qel::Error("Błąd Znanego Lekarza : " + FError);
    return FResponseCode == 204;
}

bool TdmZnanyLekarz::GetNotification()
{
    if (!Autoryzacja())
        return false;
    // The notification itself is left in ResponseText() for the caller.
    return ZN_Get(UrlZNL() + "notifications");
}

void TdmZnanyLekarz::RejestrujPowiadamianie(const void* ASender, std::function<void(const void*)> ANotifyEvent)
{
    ListaPowiadomien.emplace_back(ASender, std::move(ANotifyEvent));
}

void TdmZnanyLekarz::WyrejestrujPowiadamianie(const void* ASender)
{
    // Walks from the end because erasing moves the later entries down; the ones still to be
    // visited keep their places. A sender registered twice loses both entries.
    for (std::size_t i = ListaPowiadomien.size(); i-- > 0;)
        if (ListaPowiadomien[i].first == ASender)
            ListaPowiadomien.erase(ListaPowiadomien.begin() + static_cast<std::ptrdiff_t>(i));
}

void TdmZnanyLekarz::Powiadom()
{
    // Works on a copy, so a callback may register or unregister without upsetting the loop. One
    // unregistered during the round is still called in that round.
    const auto records = ListaPowiadomien;
    for (const auto& [sender, notify] : records)
        if (notify)
            notify(sender);
}

} // namespace qel::booking
