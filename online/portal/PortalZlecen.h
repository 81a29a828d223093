#pragma once
// The portal as the programs' orders, payments and working-time pages call
// it (qel::TdmTeleSerwer): each call goes through a short-lived portal
// module of the program's settings, made for that call and freed after it.
#include "TdmTeleSerwer.h"
#include "dZlecenia.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TQelProgram;

// The list choice of a branch (items "key=name", the key preselected, the
// caption; true on OK with the chosen key).
using WyborZListyPortalu =
    std::function<bool(const std::vector<std::string>&, const std::string&, const std::string&, std::string&)>;

// The portal module of the program for one operation: the firm's portal
// credentials and the service's settings from the program variables, its
// secret turned back with the installation's key, the firm's key, the list
// choice for a branch (empty: none can be made), and the booking portal of
// the bookings (null: none).
std::unique_ptr<portal::TdmTeleSerwer> NowyModulPortaluProgramu(TQelProgram& program, TdmSystem& system,
                                                               const IdentyfikatoryTele* identyfikatory,
                                                               TdmZnanyLekarz* znanyLekarz,
                                                               WyborZListyPortalu wybor);

class PortalZlecen : public TdmTeleSerwer {
public:
    explicit PortalZlecen(std::function<std::unique_ptr<portal::TdmTeleSerwer>()> modul) : modul_(std::move(modul)) {}
    bool UsunRezerwacje(std::int64_t AZlecenie, std::int64_t AWPortalu, TDateTime APoczatek) override;
    std::int64_t NowaRezerwacja(std::int64_t AZlecenie, std::int64_t APacjent, TDateTime APoczatek,
                                std::int64_t AWPortalu) override;
    std::string CennikiPacjentaDlaFirmy(std::int64_t APacjent, std::int64_t AFilia) override;
    double RabatPacjentaDlaFirmy(std::int64_t APacjent, const std::string& ADaneZaplaty) override;
    std::string ZlecenieZaplatyPacjentaDlaFirmy(std::int64_t APacjent, const std::string& ADaneZaplaty) override;
    void AnulowanieZaplatyPacjentaDlaFirmy(std::int64_t APacjent, std::int64_t AKlucz) override;
    bool UtworzeniePlatnosciPacjenta(int AFilia, std::int64_t APacjent,
                                     TQelClientDataSet& ASpecyfikacjaFaktury) override;
    std::int64_t WybierzFilieDlaPortalu(const std::string& ACaption) override;

    // Duties, blocks, reservations and absences: false without the firm's
    // credentials; a refusal raises the client's error, kept in OstatniBlad.
    bool RejestracjaDyzurow(nlohmann::json& ADane, nlohmann::json& AOdpowiedz) override;
    bool AktualizacjaDyzurow(nlohmann::json& ADane) override;
    bool UsuniecieDyzurow(nlohmann::json& ADane) override;
    bool DopisanieRezerwacji(nlohmann::json& ADane, nlohmann::json& AOdpowiedz) override;
    bool PamietajNieobecnosc(nlohmann::json& ADane, std::int64_t& AKlucz) override;
    bool UsunNieobecnosc(nlohmann::json& ADane) override;

private:
    // The call on a module of its own; its last error kept whatever comes.
    bool Wykonaj(const std::function<bool(portal::TdmTeleSerwer&)>& operacja);
    std::function<std::unique_ptr<portal::TdmTeleSerwer>()> modul_;
};

} // namespace qel
