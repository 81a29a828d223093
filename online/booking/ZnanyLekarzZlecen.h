#pragma once
// The booking portal as the orders and the admission-order dialog call it:
// each call goes through a link module of its own, made for that call and
// freed after it; its status and answer are kept for the caller.
#include "dZlecenia.h"
#include "dZnanyLekarz.h"

#include <functional>
#include <memory>

namespace qel {
class TQelProgram;
}

namespace qel::booking {

class ZnanyLekarzZlecen : public qel::TdmZnanyLekarz {
public:
    using Modul = std::function<std::unique_ptr<booking::TdmZnanyLekarz>()>;
    explicit ZnanyLekarzZlecen(Modul modul) : modul_(std::move(modul)) {}
    bool DeleteDoctorBook(std::int64_t ALekarz, std::int64_t AZaklad, std::int64_t ABook,
                          const std::string& APrawa) override;
    std::int64_t NewDoctorBook(std::int64_t ALekarz, std::int64_t AZaklad, std::int64_t AUsluga, TDateTime ANaKiedy,
                               TQelClientDataSet& APacjent, const std::string& APrawa) override;

private:
    void Zapamietaj(const booking::TdmZnanyLekarz& m);
    Modul modul_;
};

// The program's link: the settings of its program variables, a protected
// secret turned back with the installation's key (read only when needed).
std::unique_ptr<TdmZnanyLekarz> NowyZnanyLekarz(TQelProgram& program);

} // namespace qel::booking
