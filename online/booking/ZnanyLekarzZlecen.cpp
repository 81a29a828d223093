#include "ZnanyLekarzZlecen.h"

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

std::unique_ptr<TdmZnanyLekarz> NowyZnanyLekarz(TQelProgram& program)
{
    TQelParamList& ini = program.IniFile();
    return std::make_unique<TdmZnanyLekarz>(
        CzytajUstawieniaZnanegoLekarza(program.ProgramVariables(0), [&ini] { return LoadSecretKey(ini); }));
}

} // namespace qel::booking
