#include "AgentPortalu.h"

#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelProgramLog.h"
#include "QelSecret.h"
#include "dTeleFirma.h"
#include "dDataBase.h"

namespace qel {

PrzelacznikiAgenta PrzelacznikiAgentaPortalu(const TQelParamList& ini, bool wPortalu)
{
    PrzelacznikiAgenta p;
    if (!wPortalu)
        return p;
    p.Dzialania = ini.ReadAsBoolean("PROGRAM", "OBSLUGATELEMEDYCYNY", false);
    p.Rezerwacje = ini.ReadAsBoolean("PROGRAM", "UZGADNIANIEREZERWACJI", false);
    return p;
}

HarmonogramAgenta::HarmonogramAgenta(std::function<void()> przebieg, std::function<bool()> polaczony, Zegar zegar)
    : przebieg_(std::move(przebieg)), polaczony_(std::move(polaczony)), zegar_(std::move(zegar))
{
    koniec_ = Teraz();
}

std::chrono::steady_clock::time_point HarmonogramAgenta::Teraz() const
{
    return zegar_ ? zegar_() : std::chrono::steady_clock::now();
}

void HarmonogramAgenta::Tik()
{
    if (trwa_ || (polaczony_ && !polaczony_()) || Teraz() <= koniec_ + kPrzerwa)
        return;
    trwa_ = true;
    struct Koniec {
        HarmonogramAgenta& h;
        ~Koniec()
        {
            h.koniec_ = h.Teraz();
            h.trwa_ = false;
        }
    } koniec{*this};
    try {
        przebieg_();
    } catch (...) {
        // The run reports its own errors; a tick never raises.
    }
}

std::unique_ptr<portal::TdmTeleSerwer> NowyModulPortalu(TQelProgram& program, TdmSystem& system,
                                                       const IdentyfikatoryTele* identyfikatory,
                                                       TdmZnanyLekarz* znanyLekarz)
{
    TQelParamList& ini = program.IniFile();
    const TQelParamList& zmienne = program.ProgramVariables(0);
    LogowaniePortalu l = CzytajLogowaniePortalu(zmienne, [&ini] { return LoadSecretKey(ini); });
    portal::SrodowiskoSerwera s;
    s.Ustawienia = UstawieniaTele::Czytaj(&zmienne);
    s.Identyfikatory = identyfikatory;
    s.ZnanyLekarz = znanyLekarz;
    s.Firma = zmienne.ReadAsInteger("Firma", "Klucz", 0);
    s.WyborZListy = [](const std::vector<std::string>& pozycje, const std::string& biezaca, const std::string& tytul,
                       std::string& wybrana) { return ChooseFromList(pozycje, biezaca, tytul, wybrana); };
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

} // namespace qel
