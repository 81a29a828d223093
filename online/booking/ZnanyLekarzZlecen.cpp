#include "ZnanyLekarzZlecen.h"

#include "QelErrors.h"
#include "QelProgram.h"
#include "QelSecret.h"

namespace qel::booking {

void ZnanyLekarzZlecen::Zapamietaj(const booking::TdmZnanyLekarz& m)
{
    ResponseCode = m.ResponseCode();
    ResponseText = m.ResponseText();
    ErrorText = m.Error();
}

bool ZnanyLekarzZlecen::DeleteDoctorBook(std::int64_t ALekarz, std::int64_t AZaklad, std::int64_t ABook,
                                         const std::string& APrawa)
{
    const std::unique_ptr<booking::TdmZnanyLekarz> m = modul_();
    try {
        const bool done = m->DeleteDoctorBook(ALekarz, AZaklad, ABook, APrawa);
        Zapamietaj(*m);
        return done;
    } catch (...) {
        Zapamietaj(*m);
        throw;
    }
}

std::int64_t ZnanyLekarzZlecen::NewDoctorBook(std::int64_t ALekarz, std::int64_t AZaklad, std::int64_t AUsluga,
                                              TDateTime ANaKiedy, TQelClientDataSet& APacjent,
                                              const std::string& APrawa)
{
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

bool ZnanyLekarzZlecen::DeleteDoctorSlots(const std::string& AAddress, TDateTime ADate)
{
    const std::unique_ptr<booking::TdmZnanyLekarz> m = modul_();
    try {
        const bool done = m->DeleteDoctorSlots(AAddress, ADate);
        Zapamietaj(*m);
        return done;
    } catch (...) {
        Zapamietaj(*m);
        throw;
    }
}

std::string ZnanyLekarzZlecen::AddCalendarBreak(const std::string& AAddress, const std::string& AOpis, TDateTime ADate)
{
    const std::unique_ptr<booking::TdmZnanyLekarz> m = modul_();
    try {
        std::string location = m->AddCalendarBreak(AAddress, ADate, AOpis);
        Zapamietaj(*m);
        // No location is no break: never taken for one added.
        if (location.empty())
            throw Error(m->Error().empty() ? std::string("Nie dodano przerwy w kalendarzu Znanego Lekarza")
                                           : m->Error());
        return location;
    } catch (...) {
        Zapamietaj(*m);
        throw;
    }
}

bool ZnanyLekarzZlecen::DeleteCalendarBreak(const std::string& AUrl)
{
    const std::unique_ptr<booking::TdmZnanyLekarz> m = modul_();
    try {
        const bool done = m->DeleteCalendarBreak(AUrl);
        Zapamietaj(*m);
        return done;
    } catch (...) {
        Zapamietaj(*m);
        throw;
    }
}

std::unique_ptr<TdmZnanyLekarz> NowyZnanyLekarz(TQelProgram& program)
{
    TQelParamList& ini = program.IniFile();
    return std::make_unique<TdmZnanyLekarz>(
        CzytajUstawieniaZnanegoLekarza(program.ProgramVariables(0), [&ini] { return LoadSecretKey(ini); }));
}

} // namespace qel::booking
