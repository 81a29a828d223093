#pragma once
// Client of the ZUS channel for doctors' office programs (e-ZLA sick-leave
// certificates): the message records, the port zla_PortType and its factory.
// The records stand in one header per group of operations: the shared types
// (zus_2021_typy.h), the login, numbering, validation and sending
// (zus_2021_dokumenty.h), the register look-ups (zus_2021_rejestry.h), and
// the certificate lists, details and PR-4 requests (zus_2021_zaswiadczenia.h).
//
// Records follow the channel's schema: one record type per XML type, fields
// in schema order. A required field is a plain member; an optional one is an
// Opcjonalne<> whose Specified() flag (the "_Specified" companion) is set by
// assigning it; only flagged optional fields are written. A nested record is
// held through std::unique_ptr (empty: no record; a required one left empty
// is written nil), a list as std::vector. A record owns what it holds, and a
// request adopts what the caller moves into it.
//
// Each record lists its fields once, in Pola(), under their program names;
// the shared record runtime (QelSoapRecords.h) writes and reads them in the
// channel's dialect, which takes the XML names, list item names and
// enumeration literals from the registration (zus_2021_rejestracja), the
// only place that knows wire names.
#include "zus_2021_dokumenty.h"
#include "zus_2021_rejestry.h"
#include "zus_2021_typy.h"
#include "zus_2021_zaswiadczenia.h"
#include "QelDateTime.h"
#include "QelDecimal.h"
#include "QelParamList.h"
#include "QelSoap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qel::zus {

// ---- Settings ------------------------------------------------------------------

// The wire identifiers of the channel, from the program variables of
// section [ZUS]: what an installation sets from the interface ZUS publishes.
// The channel's name ("Kanal") is part of both the namespace and the
// endpoint path.
struct ZusKanalUstawienia {
    std::string Host = "pue.zus.pl";     // Host
    int Port = 8001;                     // Port
    std::string Kanal = "dozodorowe";    // Kanal
    std::string Domena = "zus.pl";       // Domena: the domain of the channel namespace
    std::string AkcjaSoap = "zus_channel_zla_Binder_%operationName%";   // AkcjaSOAP
    // Sciezka: the endpoint's path as ZUS publishes it for the installation's
    // channel (as "/ws/zus.channel.%Kanal%.zla/zus_channel_zla_Port"), where
    // "%Kanal%" stands for the channel's name; empty: the office program's
    // path "/ws/zus.channel." + Kanal + "V3:zla". A value that is not a path
    // ("/" first, no blank, control character, "?" or "#") is not taken.
    std::string Sciezka;
    long ConnectTimeoutMs = 60000;       // LimitPolaczeniaMs
    long TimeoutMs = 60000;              // LimitWymianyMs: sending and receiving one call
    std::size_t MaxReplyBytes = 8u << 20;   // MaksOdpowiedzi (bytes)
    std::string CaFile;                  // CaFile: in place of the system's trusted roots

    // "http://" + Domena + "/b2b/zus/channel/" + Kanal
    std::string Namespace() const;
    // "https://" + Host + ":" + Port + the path (Sciezka, by default
    // "/ws/zus.channel." + Kanal + "V3:zla")
    std::string Adres() const;
    // The SOAP action of an operation: the template with "%operationName%" replaced.
    std::string Akcja(const std::string& operation) const;
};
// Missing or empty keys keep the defaults.
ZusKanalUstawienia ReadZusKanalUstawienia(const TQelParamList& programVariables);
// [PROGRAM] KATALOGZUS of system.ini, trimmed; empty when not set.
std::string KatalogZus(const TQelParamList& systemIni);

// ---- Errors ----------------------------------------------------------------------

// A reply that cannot be read as the operation's response (a foreign element,
// a literal that is not in the registration, a value that is not what its
// type holds). No response record results.
class ZusBladOdpowiedzi : public SoapProtocolError {
public:
    using SoapProtocolError::SoapProtocolError;
};
// A diagnostic copy could not be written; the exchange is abandoned (before
// anything is sent, for the request's copy).
class ZusBladKopii : public Error {
public:
    using Error::Error;
};

// ---- The port ----------------------------------------------------------------------

class zla_PortType {
public:
    // Binds to the address with the transport (see GetZlaPortType).
    zla_PortType(std::string address, std::shared_ptr<HttpTransport> transport, ZusKanalUstawienia settings);
    ~zla_PortType();
    zla_PortType(const zla_PortType&) = delete;
    zla_PortType& operator=(const zla_PortType&) = delete;

    // HTTP basic authentication of every call; kept in memory only.
    void UstawUwierzytelnienie(const std::string& user, const std::string& password);
    // The diagnostic copy folder ([PROGRAM] KATALOGZUS); empty: no copies.
    void UstawKatalogKopii(const std::string& folder);
    const ZusKanalUstawienia& Ustawienia() const { return settings_; }
    SoapClient& Klient() { return *client_; }

    // The operations, in the order of the port's slots. Each returns a new
    // response record that the caller owns; a transport failure, an HTTP
    // error, a SOAP fault (its fault string) or a reply that is not the
    // operation's response raises qel::Error and makes no record.
    std::unique_ptr<zus::notyfikujAnulowanieZlaResponse>
    notyfikujAnulowanieZla(const zus::notyfikujAnulowanieZla& request);
    std::unique_ptr<zus::zalogujPodpisemResponse> zalogujPodpisem(const zus::zalogujPodpisem& request);
    std::unique_ptr<zus::sprawdzMozliwoscElektronizacjiResponse>
    sprawdzMozliwoscElektronizacji(const zus::sprawdzMozliwoscElektronizacji& request);
    std::unique_ptr<zus::pobierzDanePlatnikaResponse> pobierzDanePlatnika(const zus::pobierzDanePlatnika& request);
    std::unique_ptr<zus::sprawdzMozliwoscAnulowaniaResponse>
    sprawdzMozliwoscAnulowania(const zus::sprawdzMozliwoscAnulowania& request);
    std::unique_ptr<zus::pobierzListePrzetworzonychZlaLekarzaResponse>
    pobierzListePrzetworzonychZlaLekarza(const zus::pobierzListePrzetworzonychZlaLekarza& request);
    std::unique_ptr<zus::pobierzAdresyPlacowekResponse>
    pobierzAdresyPlacowek(const zus::pobierzAdresyPlacowek& request);
    std::unique_ptr<zus::pobierzSlownikPrzyczynUniewaznieniaResponse>
    pobierzSlownikPrzyczynUniewaznienia(const zus::pobierzSlownikPrzyczynUniewaznienia& request);
    std::unique_ptr<zus::pobierzUprawnieniaNaDzienResponse>
    pobierzUprawnieniaNaDzien(const zus::pobierzUprawnieniaNaDzien& request);
    std::unique_ptr<zus::pobierzStatusyDrukowZlaResponse>
    pobierzStatusyDrukowZla(const zus::pobierzStatusyDrukowZla& request);
    std::unique_ptr<zus::pobierzDaneAsystentowResponse>
    pobierzDaneAsystentow(const zus::pobierzDaneAsystentow& request);
    std::unique_ptr<zus::pobierzIdentyfikatorDokumentuResponse>
    pobierzIdentyfikatorDokumentu(const zus::pobierzIdentyfikatorDokumentu& request);
    std::unique_ptr<zus::pobierzKodChorobyResponse> pobierzKodChoroby(const zus::pobierzKodChoroby& request);
    std::unique_ptr<zus::pobierzListeZlaUbezpieczonegoResponse>
    pobierzListeZlaUbezpieczonego(const zus::pobierzListeZlaUbezpieczonego& request);
    std::unique_ptr<zus::walidujDokumentyResponse> walidujDokumenty(const zus::walidujDokumenty& request);
    std::unique_ptr<zus::usunUprawnienieAsystentaDoMiejscaResponse>
    usunUprawnienieAsystentaDoMiejsca(const zus::usunUprawnienieAsystentaDoMiejsca& request);
    std::unique_ptr<zus::rezerwujSeriaNumerZlaResponse>
    rezerwujSeriaNumerZla(const zus::rezerwujSeriaNumerZla& request);
    std::unique_ptr<zus::nadajSeriaNumerZlaResponse> nadajSeriaNumerZla(const zus::nadajSeriaNumerZla& request);
    std::unique_ptr<zus::pobierzOswiadczenieResponse> pobierzOswiadczenie(const zus::pobierzOswiadczenie& request);
    std::unique_ptr<zus::pobierzSeriaNumerZlaResponse> pobierzSeriaNumerZla(const zus::pobierzSeriaNumerZla& request);
    std::unique_ptr<zus::pobierzListeZlaPodobnychResponse>
    pobierzListeZlaPodobnych(const zus::pobierzListeZlaPodobnych& request);
    std::unique_ptr<zus::sprawdzMozliwoscUniewaznieniaResponse>
    sprawdzMozliwoscUniewaznienia(const zus::sprawdzMozliwoscUniewaznienia& request);
    std::unique_ptr<zus::pobierzListePowiazanychZlaResponse>
    pobierzListePowiazanychZla(const zus::pobierzListePowiazanychZla& request);
    std::unique_ptr<zus::przywrocUprawnienieAsystentaDoMiejscaResponse>
    przywrocUprawnienieAsystentaDoMiejsca(const zus::przywrocUprawnienieAsystentaDoMiejsca& request);
    std::unique_ptr<zus::pobierzSlownikPrzyczynAnulowaniaResponse>
    pobierzSlownikPrzyczynAnulowania(const zus::pobierzSlownikPrzyczynAnulowania& request);
    std::unique_ptr<zus::pobierzListeBiezacychZlaLekarzaResponse>
    pobierzListeBiezacychZlaLekarza(const zus::pobierzListeBiezacychZlaLekarza& request);
    std::unique_ptr<zus::pobierzListePr4UbezpieczonegoResponse>
    pobierzListePr4Ubezpieczonego(const zus::pobierzListePr4Ubezpieczonego& request);
    std::unique_ptr<zus::pobierzOpisChorobyResponse> pobierzOpisChoroby(const zus::pobierzOpisChoroby& request);
    std::unique_ptr<zus::pobierzSzczegolyZlaPrzetworzoneResponse>
    pobierzSzczegolyZlaPrzetworzone(const zus::pobierzSzczegolyZlaPrzetworzone& request);
    std::unique_ptr<zus::pobierzDokumentResponse> pobierzDokument(const zus::pobierzDokument& request);
    std::unique_ptr<zus::pobierzUprawnieniaAsystentaDoMiejscResponse>
    pobierzUprawnieniaAsystentaDoMiejsc(const zus::pobierzUprawnieniaAsystentaDoMiejsc& request);
    std::unique_ptr<zus::pobierzUppDlaDokumentuResponse>
    pobierzUppDlaDokumentu(const zus::pobierzUppDlaDokumentu& request);
    std::unique_ptr<zus::pobierzDaneLekarzaResponse> pobierzDaneLekarza(const zus::pobierzDaneLekarza& request);
    std::unique_ptr<zus::wyslijWniosekResponse> wyslijWniosek(const zus::wyslijWniosek& request);
    std::unique_ptr<zus::pobierzDaneUbezpieczonegoResponse>
    pobierzDaneUbezpieczonego(const zus::pobierzDaneUbezpieczonego& request);
    std::unique_ptr<zus::pobierzSzczegolyZlaBiezaceResponse>
    pobierzSzczegolyZlaBiezace(const zus::pobierzSzczegolyZlaBiezace& request);
    std::unique_ptr<zus::pobierzLiterowyKodChorobyResponse>
    pobierzLiterowyKodChoroby(const zus::pobierzLiterowyKodChoroby& request);
    std::unique_ptr<zus::pobierzMiejsceWykonywaniaZawoduResponse>
    pobierzMiejsceWykonywaniaZawodu(const zus::pobierzMiejsceWykonywaniaZawodu& request);
    std::unique_ptr<zus::walidujWniosekResponse> walidujWniosek(const zus::walidujWniosek& request);
    std::unique_ptr<zus::pobierzCzlonkowRodzinyUbezpieczonegoResponse>
    pobierzCzlonkowRodzinyUbezpieczonego(const zus::pobierzCzlonkowRodzinyUbezpieczonego& request);
    std::unique_ptr<zus::usunSesjeResponse> usunSesje(const zus::usunSesje& request);
    std::unique_ptr<zus::pobierzListeLekarzyAsystentaResponse>
    pobierzListeLekarzyAsystenta(const zus::pobierzListeLekarzyAsystenta& request);
    std::unique_ptr<zus::wyslijDokumentyResponse> wyslijDokumenty(const zus::wyslijDokumenty& request);
    std::unique_ptr<zus::pobierzSlownikKodowPokrewienstwaResponse>
    pobierzSlownikKodowPokrewienstwa(const zus::pobierzSlownikKodowPokrewienstwa& request);
    std::unique_ptr<zus::pobierzPlatnikowUbezpieczonegoResponse>
    pobierzPlatnikowUbezpieczonego(const zus::pobierzPlatnikowUbezpieczonego& request);
    std::unique_ptr<zus::sprawdzProfilRehabilitacjiResponse>
    sprawdzProfilRehabilitacji(const zus::sprawdzProfilRehabilitacji& request);

private:
    template <class Rq, class Rs>
    std::unique_ptr<Rs> Wywolaj(const char* operation, const Rq& request);
    void ZapiszKopie(const std::string& operation, const char* suffix, const std::string& text) const;

    ZusKanalUstawienia settings_;
    std::string namespace_;
    std::shared_ptr<SoapClient> client_;
    std::shared_ptr<class ZusBasicTransport> auth_;
    std::string folder_;
};

// Binds a port: an empty address is the default endpoint of the settings;
// no transport: one is made with the settings' limits and owned by the port;
// a given transport stays the caller's (it must outlive the port).
std::unique_ptr<zla_PortType> GetZlaPortType(const std::string& address = {}, HttpTransport* transport = nullptr,
                                             const ZusKanalUstawienia& settings = {});
// The same factory under its other name.
inline std::unique_ptr<zla_PortType> UtworzZlaPortType(const std::string& address = {},
                                                       HttpTransport* transport = nullptr,
                                                       const ZusKanalUstawienia& settings = {})
{
    return GetZlaPortType(address, transport, settings);
}

// ---- Writing and reading (also what the port posts and reads) ----------------

// The request body element, "<zus:" + operation ...>, with the prefix "zus"
// for the channel namespace and "xsi" for the nil marks (both declared on
// the envelope).
// The same with an edition's names, for an operation of that edition: a
// field the edition lacks is not written, a value outside its enumerations
// and an operation it lacks raise Error.
struct EdycjaKanalu;
std::string ZapiszZadanie(const std::string& operation, const pobierzOswiadczenie2& r);
std::string ZapiszZadanie(const EdycjaKanalu& edycja, const std::string& operation, const pobierzOswiadczenie2& r);
void CzytajZadanie(const EdycjaKanalu& edycja, _xmlNode* element, pobierzOswiadczenie2& out);
// CzytajZadanie reads a request back from its body element with an
// edition's names, list items and literals (the channel's side of the
// exchange): a field the edition lacks keeps its empty value; a literal
// outside the edition's enumerations raises ZusBladOdpowiedzi, a request
// type the edition lacks Error.
#define QEL_ZUS_ZAPIS(T)                                                                             \
    std::string ZapiszZadanie(const std::string& operation, const T& r);                             \
    std::string ZapiszZadanie(const EdycjaKanalu& edycja, const std::string& operation, const T& r); \
    void CzytajZadanie(const EdycjaKanalu& edycja, _xmlNode* element, T& out);
QEL_ZUS_ZAPIS(zalogujPodpisem2)
QEL_ZUS_ZAPIS(pobierzUprawnieniaNaDzien2)
QEL_ZUS_ZAPIS(usunSesje2)
QEL_ZUS_ZAPIS(pobierzIdentyfikatorDokumentu2)
QEL_ZUS_ZAPIS(pobierzSeriaNumerZla2)
QEL_ZUS_ZAPIS(rezerwujSeriaNumerZla2)
QEL_ZUS_ZAPIS(nadajSeriaNumerZla2)
QEL_ZUS_ZAPIS(walidujDokumenty2)
QEL_ZUS_ZAPIS(wyslijDokumenty2)
QEL_ZUS_ZAPIS(pobierzUppDlaDokumentu2)
QEL_ZUS_ZAPIS(pobierzDokument2)
QEL_ZUS_ZAPIS(sprawdzMozliwoscElektronizacji2)
QEL_ZUS_ZAPIS(sprawdzMozliwoscAnulowania2)
QEL_ZUS_ZAPIS(sprawdzMozliwoscUniewaznienia2)
QEL_ZUS_ZAPIS(pobierzSlownikPrzyczynAnulowania2)
QEL_ZUS_ZAPIS(pobierzSlownikPrzyczynUniewaznienia2)
QEL_ZUS_ZAPIS(notyfikujAnulowanieZla2)
QEL_ZUS_ZAPIS(pobierzPlatnikowUbezpieczonego2)
QEL_ZUS_ZAPIS(pobierzDaneUbezpieczonego2)
QEL_ZUS_ZAPIS(pobierzCzlonkowRodzinyUbezpieczonego2)
QEL_ZUS_ZAPIS(pobierzDanePlatnika2)
QEL_ZUS_ZAPIS(pobierzAdresyPlacowek2)
QEL_ZUS_ZAPIS(pobierzDaneLekarza2)
QEL_ZUS_ZAPIS(pobierzMiejsceWykonywaniaZawodu2)
QEL_ZUS_ZAPIS(pobierzKodChoroby2)
QEL_ZUS_ZAPIS(pobierzOpisChoroby2)
QEL_ZUS_ZAPIS(pobierzLiterowyKodChoroby2)
QEL_ZUS_ZAPIS(sprawdzProfilRehabilitacji2)
QEL_ZUS_ZAPIS(pobierzSlownikKodowPokrewienstwa2)
QEL_ZUS_ZAPIS(pobierzDaneAsystentow2)
QEL_ZUS_ZAPIS(pobierzListeLekarzyAsystenta2)
QEL_ZUS_ZAPIS(pobierzUprawnieniaAsystentaDoMiejsc2)
QEL_ZUS_ZAPIS(usunUprawnienieAsystentaDoMiejsca2)
QEL_ZUS_ZAPIS(przywrocUprawnienieAsystentaDoMiejsca2)
QEL_ZUS_ZAPIS(pobierzListeZlaUbezpieczonego2)
QEL_ZUS_ZAPIS(pobierzListePrzetworzonychZlaLekarza2)
QEL_ZUS_ZAPIS(pobierzListeBiezacychZlaLekarza2)
QEL_ZUS_ZAPIS(pobierzSzczegolyZlaBiezace2)
QEL_ZUS_ZAPIS(pobierzSzczegolyZlaPrzetworzone2)
QEL_ZUS_ZAPIS(pobierzStatusyDrukowZla2)
QEL_ZUS_ZAPIS(pobierzListePowiazanychZla2)
QEL_ZUS_ZAPIS(pobierzListeZlaPodobnych2)
QEL_ZUS_ZAPIS(pobierzListePr4Ubezpieczonego2)
QEL_ZUS_ZAPIS(walidujWniosek2)
QEL_ZUS_ZAPIS(wyslijWniosek2)
#undef QEL_ZUS_ZAPIS
inline constexpr const char* kZusPrefix = "zus";
inline constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// The envelope namespaces of a request.
std::vector<std::pair<std::string, std::string>> ZusNamespaces(const ZusKanalUstawienia& settings);

// Reads a response record from its body element (any checks of the element's
// own name are the caller's); raises ZusBladOdpowiedzi.
#define QEL_ZUS_ODCZYT(T) void CzytajOdpowiedz(_xmlNode* element, T& out);
QEL_ZUS_ODCZYT(pobierzOswiadczenieResponse2)
QEL_ZUS_ODCZYT(zalogujPodpisemResponse2)
QEL_ZUS_ODCZYT(pobierzUprawnieniaNaDzienResponse2)
QEL_ZUS_ODCZYT(usunSesjeResponse2)
QEL_ZUS_ODCZYT(pobierzIdentyfikatorDokumentuResponse2)
QEL_ZUS_ODCZYT(pobierzSeriaNumerZlaResponse2)
QEL_ZUS_ODCZYT(rezerwujSeriaNumerZlaResponse2)
QEL_ZUS_ODCZYT(nadajSeriaNumerZlaResponse2)
QEL_ZUS_ODCZYT(walidujDokumentyResponse2)
QEL_ZUS_ODCZYT(wyslijDokumentyResponse2)
QEL_ZUS_ODCZYT(pobierzUppDlaDokumentuResponse2)
QEL_ZUS_ODCZYT(pobierzDokumentResponse2)
QEL_ZUS_ODCZYT(sprawdzMozliwoscElektronizacjiResponse2)
QEL_ZUS_ODCZYT(sprawdzMozliwoscAnulowaniaResponse2)
QEL_ZUS_ODCZYT(sprawdzMozliwoscUniewaznieniaResponse2)
QEL_ZUS_ODCZYT(pobierzSlownikPrzyczynAnulowaniaResponse2)
QEL_ZUS_ODCZYT(pobierzSlownikPrzyczynUniewaznieniaResponse2)
QEL_ZUS_ODCZYT(notyfikujAnulowanieZlaResponse2)
QEL_ZUS_ODCZYT(pobierzPlatnikowUbezpieczonegoResponse2)
QEL_ZUS_ODCZYT(pobierzDaneUbezpieczonegoResponse2)
QEL_ZUS_ODCZYT(pobierzCzlonkowRodzinyUbezpieczonegoResponse2)
QEL_ZUS_ODCZYT(pobierzDanePlatnikaResponse2)
QEL_ZUS_ODCZYT(pobierzAdresyPlacowekResponse2)
QEL_ZUS_ODCZYT(pobierzDaneLekarzaResponse2)
QEL_ZUS_ODCZYT(pobierzMiejsceWykonywaniaZawoduResponse2)
QEL_ZUS_ODCZYT(pobierzKodChorobyResponse2)
QEL_ZUS_ODCZYT(pobierzOpisChorobyResponse2)
QEL_ZUS_ODCZYT(pobierzLiterowyKodChorobyResponse2)
QEL_ZUS_ODCZYT(sprawdzProfilRehabilitacjiResponse2)
QEL_ZUS_ODCZYT(pobierzSlownikKodowPokrewienstwaResponse2)
QEL_ZUS_ODCZYT(pobierzDaneAsystentowResponse2)
QEL_ZUS_ODCZYT(pobierzListeLekarzyAsystentaResponse2)
QEL_ZUS_ODCZYT(pobierzUprawnieniaAsystentaDoMiejscResponse2)
QEL_ZUS_ODCZYT(usunUprawnienieAsystentaDoMiejscaResponse2)
QEL_ZUS_ODCZYT(przywrocUprawnienieAsystentaDoMiejscaResponse2)
QEL_ZUS_ODCZYT(pobierzListeZlaUbezpieczonegoResponse2)
QEL_ZUS_ODCZYT(pobierzListePrzetworzonychZlaLekarzaResponse2)
QEL_ZUS_ODCZYT(pobierzListeBiezacychZlaLekarzaResponse2)
QEL_ZUS_ODCZYT(pobierzSzczegolyZlaBiezaceResponse2)
QEL_ZUS_ODCZYT(pobierzSzczegolyZlaPrzetworzoneResponse2)
QEL_ZUS_ODCZYT(pobierzStatusyDrukowZlaResponse2)
QEL_ZUS_ODCZYT(pobierzListePowiazanychZlaResponse2)
QEL_ZUS_ODCZYT(pobierzListeZlaPodobnychResponse2)
QEL_ZUS_ODCZYT(pobierzListePr4UbezpieczonegoResponse2)
QEL_ZUS_ODCZYT(walidujWniosekResponse2)
QEL_ZUS_ODCZYT(wyslijWniosekResponse2)
#undef QEL_ZUS_ODCZYT

// The text of a diagnostic copy: session identifiers and the signed login
// statement masked, CR LF line breaks with a final one.
std::string TekstKopii(const std::string& message);

} // namespace qel::zus
