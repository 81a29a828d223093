/*
 * Passes booking calls on to a link module and copies the module's response code, response text
 * and error into the link's own fields, where the caller reads them after the call. One link makes
 * a module for each call; the other borrows a lasting module, mirrors its doctor data on each
 * notice and puts the loaded doctor back after a booking call. The factory at the end builds a
 * module from the program's settings.
 */
#include "ZnanyLekarzZlecen.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelText.h"

namespace qel::booking {

// The answer has to be copied out because the module is freed when the call ends.
void ZnanyLekarzZlecen::Zapamietaj(const booking::TdmZnanyLekarz& m)
{
    ResponseCode = m.ResponseCode();
    ResponseText = m.ResponseText();
    ErrorText = m.Error();
}

bool ZnanyLekarzZlecen::DeleteDoctorBook(std::int64_t ALekarz, std::int64_t AZaklad, std::int64_t ABook,
                                         const std::string& APrawa)
{
    // Made outside the try: if making the module fails there is no answer to copy, and the fields
    // keep their former values.
    const std::unique_ptr<booking::TdmZnanyLekarz> m = modul_();
    try {
        const bool done = m->DeleteDoctorBook(ALekarz, AZaklad, ABook, APrawa);
        Zapamietaj(*m);
        return done;
    } catch (...) {
        // The copy comes before the rethrow, since unwinding frees the module and its error text
        // with it.
        Zapamietaj(*m);
        throw;
    }
}

std::int64_t ZnanyLekarzZlecen::NewDoctorBook(std::int64_t ALekarz, std::int64_t AZaklad, std::int64_t AUsluga,
                                              TDateTime ANaKiedy, TQelClientDataSet& APacjent,
                                              const std::string& APrawa)
{
    // A fresh module per call means that no doctor or answer of an earlier call can leak into this
    // one.
    const std::unique_ptr<booking::TdmZnanyLekarz> m = modul_();
    try {
        const std::int64_t id = m->NewDoctorBook(ALekarz, AZaklad, AUsluga, ANaKiedy, &APacjent, APrawa);
        Zapamietaj(*m);
        return id;
    } catch (...) {
        Zapamietaj(*m);
        throw;
    }
}

namespace {

constexpr const char* kBrakLekarza = "Brak/błędne dane Znanego lekarza";

} // namespace

ZnanyLekarzModulu::ZnanyLekarzModulu(booking::TdmZnanyLekarz& modul) : modul_(modul)
{
    // Data the module loaded before this link existed is taken at once; the registration below
    // brings only later changes.
    Przejmij();
    modul_.RejestrujPowiadamianie(this, [this](const void*) {
        // Taking over comes before telling the listeners, so they find the new data when called.
        Przejmij();
        Powiadom();
    });
}

// The registered callback holds this object's address, so it must be withdrawn before the object
// goes.
ZnanyLekarzModulu::~ZnanyLekarzModulu() { modul_.WyrejestrujPowiadamianie(this); }

// These are copies: a change in the module shows here only after the next take-over.
void ZnanyLekarzModulu::Przejmij()
{
    Dozodory = JoinStrings(modul_.Dozodory, "\n");
    SpecjalnosciDoktora = modul_.SpecjalnosciDoktora;
    SaDaneZNL = modul_.SaDaneZNL;
    SaDaneDoktora = modul_.SaDaneDoktora;
}

void ZnanyLekarzModulu::Zapamietaj()
{
    ResponseCode = modul_.ResponseCode();
    ResponseText = modul_.ResponseText();
    ErrorText = modul_.Error();
}

// A doctor id of blanks only counts as none. The check runs before the module is called, so a
// refusal leaves the former answer in the fields.
void ZnanyLekarzModulu::SprawdzLekarza()
{
    if (Trim(modul_.DoctorId()).empty())
        throw Error(kBrakLekarza);
}

bool ZnanyLekarzModulu::DeleteDoctorBook(std::int64_t ALekarz, std::int64_t AZaklad, std::int64_t ABook,
                                         const std::string& APrawa)
{
    // The booking's own doctor is looked up: the loaded one comes back.
    const std::string lekarz = modul_.DoctorId();
    try {
        const bool done = modul_.DeleteDoctorBook(ALekarz, AZaklad, ABook, APrawa);
        modul_.SetDoctorId(lekarz);
        Zapamietaj();
        return done;
    } catch (...) {
        // The loaded doctor is put back on failure too; otherwise later slot calls would go to the
        // booking's doctor.
        modul_.SetDoctorId(lekarz);
        Zapamietaj();
        throw;
    }
}

std::int64_t ZnanyLekarzModulu::NewDoctorBook(std::int64_t ALekarz, std::int64_t AZaklad, std::int64_t AUsluga,
                                              TDateTime ANaKiedy, TQelClientDataSet& APacjent,
                                              const std::string& APrawa)
{
    // A copy is kept because the call may change the module's doctor.
    const std::string lekarz = modul_.DoctorId();
    try {
        const std::int64_t id = modul_.NewDoctorBook(ALekarz, AZaklad, AUsluga, ANaKiedy, &APacjent, APrawa);
        modul_.SetDoctorId(lekarz);
        Zapamietaj();
        return id;
    } catch (...) {
        modul_.SetDoctorId(lekarz);
        Zapamietaj();
        throw;
    }
}

void ZnanyLekarzModulu::CreateDoctorSlots() { modul_.CreateDoctorSlots(); }

void ZnanyLekarzModulu::AddDoctorSlot(const std::string& AService, int ADuration, TDateTime AStart, TDateTime AEnd)
{
    // The module takes the duration last, while this interface has it second.
    modul_.AddDoctorSlot(AService, AStart, AEnd, ADuration);
}

bool ZnanyLekarzModulu::SendDoctorSlots(const std::string& AAddress)
{
    SprawdzLekarza();
    const bool done = modul_.SendDoctorSlots(AAddress);
    // The answer is copied for false as well, so the caller can read why.
    Zapamietaj();
    return done;
}

void ZnanyLekarzModulu::FreeDoctorSlots() { modul_.FreeDoctorSlots(); }

bool ZnanyLekarzModulu::NewDoctorSlot(const std::string& AAddress, const std::string& AService, TDateTime AStart,
                                      TDateTime AEnd, int ADuration)
{
    SprawdzLekarza();
    const bool done = modul_.NewDoctorSlot(AAddress, AService, AStart, AEnd, ADuration);
    Zapamietaj();
    return done;
}

bool ZnanyLekarzModulu::DeleteDoctorSlots(const std::string& AAddress, TDateTime ADate)
{
    SprawdzLekarza();
    const bool done = modul_.DeleteDoctorSlots(AAddress, ADate);
    Zapamietaj();
    return done;
}

std::string ZnanyLekarzModulu::AddCalendarBreak(const std::string& AAddress, const std::string& AOpis, TDateTime ADate)
{
    SprawdzLekarza();
    std::string url;
    try {
        // Trimming makes a location of blanks count as none in the test below. The date and the
        // description change places in this call.
        url = Trim(modul_.AddCalendarBreak(AAddress, ADate, AOpis));
    } catch (...) {
        Zapamietaj();
        throw;
    }
    // Must come before the test below, which puts the fresh ErrorText in its message when there is
    // one.
    Zapamietaj();
    // Without its location the break could never be withdrawn from here:
    // the day counts as not done.
    if (url.empty())
        throw Error(!ErrorText.empty() ? ErrorText
                                       : "Znany Lekarz nie podał adresu przerwy z dnia " +
                                             FormatDateTime("yyyy-mm-dd", ADate));
    return url;
}

// Needs no loaded doctor: the address alone names the break.
bool ZnanyLekarzModulu::DeleteCalendarBreak(const std::string& AUrl)
{
    const bool done = modul_.DeleteCalendarBreak(AUrl);
    Zapamietaj();
    return done;
}

std::unique_ptr<TdmZnanyLekarz> NowyZnanyLekarz(TQelProgram& program)
{
    TQelParamList& ini = program.IniFile();
    // The key reader is passed as a function and refers to the program's settings, which outlive
    // this call. Nothing is caught here, so an error goes to whoever asked for the module.
    return std::make_unique<TdmZnanyLekarz>(
        CzytajUstawieniaZnanegoLekarza(program.ProgramVariables(0), [&ini] { return LoadSecretKey(ini); }));
}

} // namespace qel::booking
