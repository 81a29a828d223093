#pragma once
// The proxy of the online service's server class: one function per server
// function, each a GET of /datasnap/rest/TServerMethods/<name>/<AData>/ in
// the DataSnap REST convention, its command made on the first call and kept.
#include "QelHttpClient.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qel {

// The 96 server functions in the service's order.
#define QEL_TELE_FUNKCJE(X)                                                                                      \
    X(PobierzInformacje) X(PobierzRegulaminMP) X(PobierzRegulaminPR) X(RejestracjaFirmy) X(WyrejestrowanieFirmy)   \
    X(NowaFiliaFirmy) X(PrzywrocenieFilii) X(LoginFirma) X(LogoutFirma) X(ZmianaHaslaFirmy) X(PobierzDaneFirmy)   \
    X(ZapiszDaneFirmy) X(PobierzRegulaminFirmy) X(ZapiszRegulaminFirmy) X(PobierzZaklady) X(DolaczZaklad)         \
    X(AktualizujZaklady) X(UsunZaklady) X(PobierzOsoby) X(DopiszOsobe) X(AktualizujOsoby) X(UsunOsoby)            \
    X(LoginOsoba) X(LogoutOsoba) X(FirmaTarvel) X(PobierzWykazUmow) X(NowaWersjaUmowy) X(PobierzPozycjeUmowy)     \
    X(DopiszPozycjeUmowy) X(AktualizujPozycjeUmowy) X(UsunPozycjeUmowy) X(PobierzDaneStatystyczne)                \
    X(RejestracjaPacjenta) X(WyrejestrowaniePacjenta) X(PacjentDoPrzychodni) X(ZmianaHaslaPacjentaDoPrzychodni)   \
    X(PacjentZPrzychodni) X(PacjentaDolaczDoOsoby) X(PacjentaOdlaczOdOsoby) X(LoginPacjent) X(LogoutPacjent)      \
    X(ZmianaHaslaPacjenta) X(AktualizacjaPacjenta) X(ZapomnialemHaslaPacjenta) X(NoweHasloPacjenta)               \
    X(ZasobyPortaluDlaPacjenta) X(FirmyPacjenta) X(OsobyPacjenta) X(RezerwacjePacjenta) X(WykazArchiwumPac)       \
    X(DoArchiwumPac) X(ZArchiwumPac) X(PacjentDoOsoby) X(OsobaDoPacjenta) X(PobierzKomunikatyDoPacjenta)          \
    X(PobierzKomunikatyDoOsoby) X(OdebranoKomunikatyDoPacjenta) X(OdebranoKomunikatyDoOsoby) X(OpinieDlaPacjenta) \
    X(OpinieDlaOsoby) X(NowaOpinia) X(PomiaryDoFirmy) X(ZdjecieDoFirmy) X(ImportHistorii) X(ZamowienieRecepty)    \
    X(PobierzDzialania) X(WykonaneDzialania) X(WynikiDzialania) X(OdebraneWyniki) X(RejestracjaDyzurow)           \
    X(AktualizacjaDyzurow) X(UsuniecieDyzurow) X(PamietajNieobecnosc) X(UsunNieobecnosc) X(WykazDyzurow)          \
    X(RezerwacjeDyzuru) X(RezerwacjaWizyty) X(AnulowanieWizyty) X(DopisanieRezerwacji) X(UsuniecieRezerwacji)     \
    X(ZlecenieZaplatyPacjenta) X(ZlecenieZaplatyPacjentaDlaFirmy) X(RabatPacjenta) X(RabatPacjentaDlaFirmy)       \
    X(AnulowanieZaplatyPacjenta) X(AnulowanieZaplatyPacjentaDlaFirmy) X(RozrachunkiPacjenta) X(CennikiPacjenta)   \
    X(CennikiPacjentaDlaFirmy) X(UtworzeniePlatnosciPacjenta) X(HarmonogramPacDlaOsoby)                          \
    X(HarmonogramPacDlaPacjenta) X(HarmonogramPacNowy) X(HarmonogramPacZmianaOsoba) X(HarmonogramPacUsunOsoba)    \
    X(HarmonogramPacZmianaPacjenta)

// The connection the proxy calls over: the service's base ("https://host:port"),
// the HTTPS transport and the DataSnap session id the server handed.
class TDSRestConnection {
public:
    TDSRestConnection(std::string base, HttpOptions options);
    const std::string& Base() const { return base_; }
    // Connect and read time-outs, milliseconds (the transport is made anew).
    void SetTimeouts(long connectMs, long readMs);
    const HttpOptions& Options() const { return options_; }
    // "dssession" of the server, "" until one came.
    const std::string& SessionId() const { return sessionId_; }
    HttpReply Get(const std::string& path);

private:
    std::string base_;
    HttpOptions options_;
    std::unique_ptr<CurlHttpTransport> transport_;
    std::string sessionId_;
};

// A server function's command: "TServerMethods." + its name, AData in,
// the string result out.
class TDSRestCommand {
public:
    TDSRestCommand(TDSRestConnection& connection, std::string text);
    const std::string& Text() const { return text_; }
    // Runs the GET and returns the first element of the reply's "result";
    // an HTTP error or a reply of another shape raises qel::Error naming the
    // function and the status only.
    std::string Execute(const std::string& aData, const std::string& requestFilter);

private:
    TDSRestConnection& connection_;
    std::string text_;
};

class TServerMethodsClient {
public:
    explicit TServerMethodsClient(TDSRestConnection& connection, bool instanceOwner = true);
    ~TServerMethodsClient();
    TServerMethodsClient(const TServerMethodsClient&) = delete;
    TServerMethodsClient& operator=(const TServerMethodsClient&) = delete;

#define QEL_TELE_DEKLARACJA(n) std::string n(const std::string& AData, const std::string& ARequestFilter = {});
    QEL_TELE_FUNKCJE(QEL_TELE_DEKLARACJA)
#undef QEL_TELE_DEKLARACJA

    // A server function by name (one of the 96); another name raises qel::Error.
    std::string Call(const std::string& function, const std::string& AData, const std::string& ARequestFilter = {});
    // The commands made so far.
    std::size_t CommandCount() const { return commands_.size(); }
    bool InstanceOwner() const { return instanceOwner_; }

private:
    TDSRestCommand& Command(const std::string& function);
    TDSRestConnection& connection_;
    bool instanceOwner_;
    std::map<std::string, std::unique_ptr<TDSRestCommand>> commands_;
};

// The names in order.
const std::vector<std::string>& TeleServerFunctions();

// The nesting of a JSON text's arrays and objects, counted outside strings,
// is at most maxDepth.
bool JsonNestingWithin(const std::string& text, int maxDepth);
inline constexpr int kTeleMaxJsonDepth = 64;

} // namespace qel
