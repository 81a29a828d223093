#include "PortalZlecen.h"

#include "QelErrors.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "dTeleFirma.h"

#include <nlohmann/json.hpp>

namespace qel {

std::unique_ptr<portal::TdmTeleSerwer> NowyModulPortaluProgramu(TQelProgram& program, TdmSystem& system,
                                                               const IdentyfikatoryTele* identyfikatory,
                                                               TdmZnanyLekarz* znanyLekarz,
                                                               WyborZListyPortalu wybor)
{
    TQelParamList& ini = program.IniFile();
    const TQelParamList& zmienne = program.ProgramVariables(0);
    LogowaniePortalu l = CzytajLogowaniePortalu(zmienne, [&ini] { return LoadSecretKey(ini); });
    portal::SrodowiskoSerwera s;
    s.Ustawienia = UstawieniaTele::Czytaj(&zmienne);
    s.Identyfikatory = identyfikatory;
    s.ZnanyLekarz = znanyLekarz;
    s.Firma = zmienne.ReadAsInteger("Firma", "Klucz", 0);
    s.WyborZListy = std::move(wybor);
    // The TLS trust and the clock of the installation's portal clients.
    if (SrodowiskoPortaluFirmy())
        s.Tele = SrodowiskoPortaluFirmy()(program);
    TQelProgram* p = &program;
    s.Log = [p](const std::string& line) {
        p->LogAppend(line);
        p->LogWrite();
    };
    return std::make_unique<portal::TdmTeleSerwer>(system, l.Login, l.Haslo, std::move(s));
}

bool PortalZlecen::UsunRezerwacje(std::int64_t AZlecenie, std::int64_t AWPortalu, TDateTime APoczatek)
{
    return modul_()->UsunRezerwacje(AZlecenie, AWPortalu, APoczatek);
}

std::int64_t PortalZlecen::NowaRezerwacja(std::int64_t AZlecenie, std::int64_t APacjent, TDateTime APoczatek,
                                          std::int64_t AWPortalu)
{
    return modul_()->NowaRezerwacja(AZlecenie, APacjent, APoczatek, AWPortalu);
}

namespace {
// The service's JSON of a text the dialog gives; an unreadable text is the
// caller's fault and raises plainly.
TeleJson JsonZTekstu(const std::string& tekst)
{
    try {
        return TeleJson::parse(tekst);
    } catch (const std::exception&) {
        throw Error("Błędne dane zapłaty");
    }
}

// The callers' JSON and the service's (which keeps the members' order).
TeleJson DoSerwisu(const nlohmann::json& j) { return TeleJson::parse(j.dump()); }
nlohmann::json ZSerwisu(const TeleJson& j) { return nlohmann::json::parse(j.dump()); }
} // namespace

std::string PortalZlecen::CennikiPacjentaDlaFirmy(std::int64_t APacjent, std::int64_t AFilia)
{
    TeleJson cenniki = TeleJson::array();
    modul_()->CennikiPacjentaDlaFirmy(APacjent, static_cast<int>(AFilia), cenniki);
    return cenniki.dump();
}

double PortalZlecen::RabatPacjentaDlaFirmy(std::int64_t APacjent, const std::string& ADaneZaplaty)
{
    TeleJson dane = JsonZTekstu(ADaneZaplaty);
    double rabat = 0;
    modul_()->RabatPacjentaDlaFirmy(APacjent, dane, rabat);
    return rabat;
}

std::string PortalZlecen::ZlecenieZaplatyPacjentaDlaFirmy(std::int64_t APacjent, const std::string& ADaneZaplaty)
{
    TeleJson dane = JsonZTekstu(ADaneZaplaty);
    TeleJson opis = TeleJson::object();
    modul_()->ZlecenieZaplatyPacjentaDlaFirmy(APacjent, dane, opis);
    return opis.dump();
}

void PortalZlecen::AnulowanieZaplatyPacjentaDlaFirmy(std::int64_t APacjent, std::int64_t AKlucz)
{
    modul_()->AnulowanieZaplatyPacjentaDlaFirmy(APacjent, AKlucz);
}

bool PortalZlecen::UtworzeniePlatnosciPacjenta(int AFilia, std::int64_t APacjent,
                                               TQelClientDataSet& ASpecyfikacjaFaktury)
{
    return modul_()->UtworzeniePlatnosciPacjenta(AFilia, APacjent, ASpecyfikacjaFaktury);
}

std::int64_t PortalZlecen::WybierzFilieDlaPortalu(const std::string& ACaption)
{
    return modul_()->WybierzFilieDlaPortalu(ACaption);
}

bool PortalZlecen::Wykonaj(const std::function<bool(portal::TdmTeleSerwer&)>& operacja)
{
    OstatniBlad.clear();
    try {
        const std::unique_ptr<portal::TdmTeleSerwer> m = modul_();
        return operacja(*m);
    } catch (const std::exception& e) {
        OstatniBlad = e.what();
        throw;
    }
}

bool PortalZlecen::RejestracjaDyzurow(nlohmann::json& ADane, nlohmann::json& AOdpowiedz)
{
    return Wykonaj([&](portal::TdmTeleSerwer& m) {
        TeleJson dane = DoSerwisu(ADane);
        TeleJson wynik = TeleJson::object();
        if (!m.RejestracjaDyzurow(dane, wynik))
            return false;
        AOdpowiedz = ZSerwisu(wynik);
        return true;
    });
}

bool PortalZlecen::AktualizacjaDyzurow(nlohmann::json& ADane)
{
    return Wykonaj([&](portal::TdmTeleSerwer& m) {
        TeleJson dane = DoSerwisu(ADane);
        return m.AktualizacjaDyzurow(dane);
    });
}

bool PortalZlecen::UsuniecieDyzurow(nlohmann::json& ADane)
{
    return Wykonaj([&](portal::TdmTeleSerwer& m) {
        TeleJson dane = DoSerwisu(ADane);
        return m.UsuniecieDyzurow(dane);
    });
}

bool PortalZlecen::DopisanieRezerwacji(nlohmann::json& ADane, nlohmann::json& AOdpowiedz)
{
    return Wykonaj([&](portal::TdmTeleSerwer& m) {
        TeleJson dane = DoSerwisu(ADane);
        TeleJson wynik = TeleJson::object();
        if (!m.DopisanieRezerwacji(dane, wynik))
            return false;
        AOdpowiedz = ZSerwisu(wynik);
        return true;
    });
}

bool PortalZlecen::PamietajNieobecnosc(nlohmann::json& ADane, std::int64_t& AKlucz)
{
    return Wykonaj([&](portal::TdmTeleSerwer& m) {
        TeleJson dane = DoSerwisu(ADane);
        return m.PamietajNieobecnosc(dane, AKlucz);
    });
}

bool PortalZlecen::UsunNieobecnosc(nlohmann::json& ADane)
{
    return Wykonaj([&](portal::TdmTeleSerwer& m) {
        TeleJson dane = DoSerwisu(ADane);
        return m.UsunNieobecnosc(dane);
    });
}

} // namespace qel
