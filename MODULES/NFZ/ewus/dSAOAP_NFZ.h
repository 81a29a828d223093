#pragma once
// The eWUŚ insurance check through the NFZ broker: log in, one "checkCWU"
// per PESEL, log out. The three calls go through the broker client (Auth,
// ServiceBroker); this module fixes what they carry and reads the answers:
// the status, the registered names, the prescription mark, the additional
// information and the password-expiry warnings of the login.
//
// One module lives for one entry routine. The last single answer outlives
// it in OstatniaOdpowiedzEWUS. Headless: the busy cursor and the messages go
// through the hooks of KontekstEWUS and the framework's user interaction.
#include "BrokerNFZ.h"
#include "QelDateTime.h"
#include "dPacjenci.h"

#include <functional>
#include <memory>
#include <string>

namespace qel {

class TQelClientDataSet;
class TQelProgram;

inline constexpr const char* kEwusLocationPath = "/ws/broker/cwu";
inline constexpr const char* kEwusStatusPath = "/ws/broker/ewus/status_cwu/";
inline constexpr const char* kEwusUsluga = "checkCWU";

// The last answer of a single check (and the last login's warning).
struct WynikSprawdzeniaEWUS {
    std::string Nazwisko;      // as sent, a quarantine marker at its start included
    std::string Imie;
    std::string Ozn_rec;       // the attribute ozn_rec of status_ubezp
    std::string Dane;          // the whole answer, Polish character references decoded
    std::string Informacje;    // "poziom - wartosc" per entry, joined by "; "
    std::string KomunikatHasla;
    TDateTime CzasSprawdzenia = 0;
    std::string Status;        // status_cwu followed by status_ubezp
};
extern WynikSprawdzeniaEWUS OstatniaOdpowiedzEWUS;

// What the module takes from the program.
struct KontekstEWUS {
    nfzbroker::BrokerNFZSettings Ustawienia;
    double WersjaBazy = 0;     // written as the sending system's version
    // Shown around a whole exchange (true) and taken away (false); none: nothing.
    std::function<void(bool)> Klepsydra;
    // The SOAP clients' one-line notes; none: dropped.
    std::function<void(const std::string&)> Log;
};
// The broker settings of the program's ini file and its database version
// (written with two decimals in the number format of the programs).
KontekstEWUS KontekstEWUSProgramu(TQelProgram& program);

class TdmSAOAP_NFZ {
public:
    explicit TdmSAOAP_NFZ(KontekstEWUS kontekst);
    ~TdmSAOAP_NFZ();
    TdmSAOAP_NFZ(const TdmSAOAP_NFZ&) = delete;
    TdmSAOAP_NFZ& operator=(const TdmSAOAP_NFZ&) = delete;

    std::string FTryb = "I";   // "I" single, "G" group
    TQelClientDataSet* FWykazPacjentow = nullptr;
    std::string FWersjaEWUS = "5.0";
    std::string FWersjaEWUS1 = "v5";
    bool FBlokadaKomWygasnieciaHasla = false;
    bool FBezWyswietlaniaKomunikatuHasla = false;

    void LoginNFZ(const std::string& ALogin, const std::string& APass, const std::string& AId_ow,
                  const std::string& AType, const std::string& AidntSwd, const std::string& AIdntLek);
    void LogoutNFZ();
    std::string WeryfikacjaUprawnien(const std::string& APesel);
    void WeryfikacjaGrupowa();

    // What the calls carry, for the checks of the callers and the tests.
    nfzbroker::login ZadanieLogowania() const;
    std::string ZapytanieStatusu(const std::string& pesel) const;   // the status_cwu_pyt element
    nfzbroker::executeService ZadanieSprawdzenia(const std::string& pesel) const;
    std::string PrzestrzenStatusu() const;   // the eWUŚ status-query namespace

    // Reading the answers (public for the tests of their rules).
    void OdczytajLogowanie(const std::string& loginReturn);
    // The answer's status_cwu_odp (the textload) and the whole reply text.
    void OdczytajOdpowiedz(const std::string& textload, const std::string& calaOdpowiedz);

    nfzbroker::Auth& Auth() { return *FAuth; }
    nfzbroker::ServiceBroker& ServiceBroker() { return *FServiceBroker; }
    const std::string& SessionId() const { return FSessionId; }
    const std::string& AuthTokenId() const { return FAuthTokenId; }
    const std::string& LoginReturn() const { return FloginReturn; }
    const std::string& Status_cwu() const { return FStatus_cwu; }
    const std::string& Status_ubezp() const { return FStatus_ubezp; }
    const std::string& Nazwisko() const { return FNazwisko; }
    const std::string& Imie() const { return FImie; }
    const std::string& Ozn_rec() const { return FOzn_rec; }

private:
    void Sprawdz(const std::string& pesel);
    void ZapiszWiersz(const std::string& dane);

    KontekstEWUS kontekst_;
    std::shared_ptr<nfzbroker::Auth> FAuth;
    std::shared_ptr<nfzbroker::ServiceBroker> FServiceBroker;
    std::string FloginReturn, FSessionId, FAuthTokenId;
    std::string FLogin, FPass, FId_ow, FType, FidntSwd, FIdntLek;
    std::string FPesel;
    std::string FStatus_cwu, FStatus_ubezp, FNazwisko, FImie, FOzn_rec;
    std::string odpowiedz_;   // the last reply text as it arrived
};

// One PESEL: login, check, logout; AOdpowiedz the status ("?" until the
// check answers). A failure goes on to the caller; logout is then not sent.
void SprawdzUprawnieniaEWUS(const KontekstEWUS& kontekst, const std::string& ALogin, const std::string& AHaslo,
                            const std::string& AId_ow, const std::string& AType, const std::string& AIdntSwd,
                            const std::string& AIdntLek, const std::string& APesel, std::string& AOdpowiedz);
// Every row of the list with a "Pesel"; each answer is written into its row.
void SprawdzUprawnieniaGrupowoEWUS(const KontekstEWUS& kontekst, const std::string& ALogin,
                                   const std::string& AHaslo, const std::string& AId_ow, const std::string& AType,
                                   const std::string& AIdntSwd, const std::string& AIdntLek,
                                   TQelClientDataSet& AWykazPacjentow, bool ABlokadaKomWygasnieciaHasla,
                                   bool ABezWyswietlaniaKomunikatuHasla);

// The patient register's check over SprawdzUprawnieniaEWUS.
class SprawdzanieUprawnienEWUS_NFZ : public SprawdzanieUprawnienEWUS {
public:
    explicit SprawdzanieUprawnienEWUS_NFZ(std::function<KontekstEWUS()> kontekst) : kontekst_(std::move(kontekst)) {}
    void SprawdzUprawnieniaEWUS(const std::string& login, const std::string& haslo, const std::string& oddzialNFZ,
                                const std::string& typNadawcy, const std::string& identNadawcy,
                                const std::string& idntLek, const std::string& pesel,
                                OdpowiedzEWUS_Sprawdzenia& odpowiedz) override;

private:
    std::function<KontekstEWUS()> kontekst_;
};

// The program's check: the broker settings of the moment, the hourglass
// given and the program log.
std::unique_ptr<SprawdzanieUprawnienEWUS> SprawdzanieUprawnienEWUSProgramu(TQelProgram& program,
                                                                           std::function<void(bool)> klepsydra);

} // namespace qel
