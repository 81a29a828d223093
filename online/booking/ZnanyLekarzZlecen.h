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

// The booking portal through one link module that lives as long as its
// owner (the working-time window) and holds the doctor its owner loaded: the
// doctor's addresses, services and the flags of loaded data are taken over
// whenever the module tells its listeners, and this link's own listeners are
// told then. The calls by address (slots, the day's deletion, breaks) go to
// that doctor and are refused while none is loaded; a break the portal
// answers without its location counts as failed. A booking names its own
// doctor and leaves the loaded one as it was. The module is borrowed: it
// must outlive this link.
class ZnanyLekarzModulu : public qel::TdmZnanyLekarz {
public:
    explicit ZnanyLekarzModulu(booking::TdmZnanyLekarz& modul);
    ~ZnanyLekarzModulu() override;
    ZnanyLekarzModulu(const ZnanyLekarzModulu&) = delete;
    ZnanyLekarzModulu& operator=(const ZnanyLekarzModulu&) = delete;

    bool DeleteDoctorBook(std::int64_t ALekarz, std::int64_t AZaklad, std::int64_t ABook,
                          const std::string& APrawa) override;
    std::int64_t NewDoctorBook(std::int64_t ALekarz, std::int64_t AZaklad, std::int64_t AUsluga, TDateTime ANaKiedy,
                               TQelClientDataSet& APacjent, const std::string& APrawa) override;
    void CreateDoctorSlots() override;
    void AddDoctorSlot(const std::string& AService, int ADuration, TDateTime AStart, TDateTime AEnd) override;
    bool SendDoctorSlots(const std::string& AAddress) override;
    void FreeDoctorSlots() override;
    bool NewDoctorSlot(const std::string& AAddress, const std::string& AService, TDateTime AStart, TDateTime AEnd,
                       int ADuration) override;
    bool DeleteDoctorSlots(const std::string& AAddress, TDateTime ADate) override;
    std::string AddCalendarBreak(const std::string& AAddress, const std::string& AOpis, TDateTime ADate) override;
    bool DeleteCalendarBreak(const std::string& AUrl) override;

    // The doctor's data of the module taken over (also done whenever the
    // module tells its listeners).
    void Przejmij();

private:
    void Zapamietaj();
    // Raises while the module holds no doctor.
    void SprawdzLekarza();
    booking::TdmZnanyLekarz& modul_;
};

// The program's link: the settings of its program variables, a protected
// secret turned back with the installation's key (read only when needed).
std::unique_ptr<TdmZnanyLekarz> NowyZnanyLekarz(TQelProgram& program);

} // namespace qel::booking
