#pragma once
// The exchange with the NFZ waiting-list broker (the central list AP-KOLCE
// and the oncology list DiLO): a broker session with the user's NFZ
// account, a broker service called by its name, the reply's status and
// description, the password-expiry warnings and the optional dumps; the
// data checks made before anything is sent and the patient message.
//
// The envelopes are written as text (libxml2's writer) and posted in place
// of what the SOAP client would write; replies are parsed under the
// runtime's load limits (no DTD, no entities, no network) before anything is
// read from them. No envelope, reply, payload or password goes to the
// program log.
#include "BrokerKoperty.h"
#include "BrokerNFZ.h"
#include "QelProgram.h"
#include "QelXmlBinding.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qel {

class TQelParamList;
class TQelClientDataSet;
class TdmSystem;
class TdmPacjenci;
class TdmZlecenia;

// The program around the module.
struct KolceProgramContext {
    // system.ini: [PROGRAM] KATALOGNFZ (the dump folder), [BROKER_NFZ].
    const TQelParamList* Ini = nullptr;
    // The program variables: [Domyslne] KCh, [Firma] Klucz, EWUS_TYP, EWUS_IDENT.
    const TQelParamList* Variables = nullptr;
    // The user's NFZ account, asked at each login.
    std::function<TQelServiceLogin()> KontoNFZ;

    // From the program object: its system.ini, its variables, its eWUS().
    static KolceProgramContext ZProgramu(TQelProgram& program);
};

using nfzbroker::kNiepoprawnaOdpowiedzBrokera;

class TdmAP_KOLCE {
public:
    TdmAP_KOLCE(TdmSystem& system, KolceProgramContext context);
    ~TdmAP_KOLCE();
    TdmAP_KOLCE(const TdmAP_KOLCE&) = delete;
    TdmAP_KOLCE& operator=(const TdmAP_KOLCE&) = delete;

    // Borrowed from the caller, set before any operation; never freed here.
    TdmPacjenci* dmPacjenci = nullptr;
    TdmZlecenia* dmZlecenia = nullptr;

    bool Dilo() const { return FDilo; }
    void SetDilo(bool value) { FDilo = value; }
    // Skip the password-expiry analysis of the login reply; analyse it but
    // show nothing.
    bool BlokadaKomWygasnieciaHasla = false;
    bool BezWyswietlaniaKomunikatuHasla = false;

    // The last service call as sent and its reply.
    const std::string& Request() const { return FRequest; }
    const std::string& Response() const { return FResponse; }
    std::string KOLCE_wysylka;     // payload of the next data-sending call (UTF-8)
    std::string KOLCE_odpowiedz;   // the last service-call reply
    std::string KOLCE_status;
    std::string KOLCE_opis;
    std::string KOLCE_error;

    // ---- Steps of an exchange (the operations on orders run them).
    // Resolves the branch, the provider and the account from the current
    // order and opens a broker session; raises on missing data before
    // anything is sent.
    void Zaloguj();
    void Wyloguj();
    // Calls the broker service of that local name in the current session;
    // the data-sending services send KOLCE_wysylka.
    void WywolajUsluge(const std::string& usluga);
    void WyczyscWymiane();

    // The patient's identifier (FOsoba, FTypIdPac, FIdPac); true when both
    // the kind and the identifier are known.
    bool UstalIdentyfikatorPacjenta();
    // The data checks before a sending; the first failure raised.
    void SprawdzDaneWysylki();
    // The patient message of the current patient, its text in KOLCE_wysylka.
    void ZbudujKomunikatPacjenta();
    // The schedule message of the current order for the action (1 enter,
    // 2 change of date or category, 3 performed, any other removal), its
    // text in KOLCE_wysylka. May store the diagnosis of the last stay in the
    // order.
    void ZbudujKomunikatHarmonogramu(int dzialanie);

    // ---- Operations on orders.
    // Called after every order of a group operation, the module as sender.
    using Powiadomienie = std::function<void(TdmAP_KOLCE&)>;
    // Sends the current order with the action (1 enter, 2 change, 3
    // performed, 4 removal): the patient first when new or corrected, with
    // action 1 and ACykl the later waiting orders of its chain. The data
    // checks are raised before anything is sent; later failures go to
    // KOLCE_error. ALogin: a broker session of its own; APlusSek: seconds
    // added to the log times.
    void Wyslij_Kolce_kol_pac(int ADzialanie, bool ANowyPacjent, bool AKorekta, bool ACykl, bool ALogin,
                              int APlusSek);
    // The open order list of dmZlecenia from its current row to its end,
    // each order with action 3, 4 (missed visits struck off), 4 or 2.
    void WyslijWykonania(const Powiadomienie& AKomunikat);
    void WyslijWykreslenia(const Powiadomienie& AKomunikat);
    void WyslijRezygnacje(const Powiadomienie& AKomunikat);
    void WyslijZmianyTerminu(const Powiadomienie& AKomunikat);
    // The waiting orders of AQuery (pacjent, kontynuacja, Na_kiedy, Klucz;
    // by patient, chain and planned date), one a patient, chain and day:
    // registered, or read back into the order.
    void WyslijRezerwacje(const Powiadomienie& AKomunikat, TQelClientDataSet& AQuery, std::int64_t AProcedura,
                          const std::string& AKodProcedury, const std::string& AUzasadnienie);
    void PobierzRezerwacje(const Powiadomienie& AKomunikat, TQelClientDataSet& AQuery, std::int64_t AProcedura,
                           const std::string& AKodProcedury, const std::string& AUzasadnienie);
    // Whether the current patient is already on the list.
    bool TestPacjentaWKolceDilo(bool ALogowanie);
    // Marks the current patient as registered (no audit data).
    void PacjentDoKolceDilo();
    // Reads the current order's position back from the list and stores it
    // in the order; true when an active position agrees with the order.
    bool TestZleceniaWKolceDilo(bool ANowyPacjent, bool AKorekta, bool ALogowanie);
    bool Synchronizacja() const { return FSynchronizacja; }
    // One exchange in the log Ap_kolce (the patient marked when asked, the
    // order stamped for the actions 1 to 4): its time the patient's last
    // plus a second at the least, never one time twice.
    void ZapiszWymiane(int ARodzaj, bool AOznacz, int APlusSek);
    // The row read back and its fields by name ("" and false when absent).
    TXMLDocument& XML() { return *xml_; }
    bool ZnajdzPole(const std::string& nazwa, std::string& wartosc);

    // The envelopes as they go out (the dumps write the login envelope with
    // an empty password and every identifier masked).
    std::string KopertaLogowania(bool doZrzutu = false) const;
    std::string KopertaWylogowania(bool doZrzutu = false) const;
    std::string KopertaUslugi(bool doZrzutu = false) const;

    // State of the session and of the current exchange.
    const std::string& SessionId() const { return FSessionId; }
    const std::string& AuthTokenId() const { return FAuthTokenId; }
    const std::string& loginReturn() const { return FloginReturn; }
    const std::string& Id_ow() const { return FId_ow; }
    const std::string& Type() const { return FType; }
    const std::string& idntSwd() const { return FidntSwd; }
    const std::string& IdntLek() const { return FIdntLek; }
    const std::string& Id_schematu() const { return FId_schematu; }
    const std::string& Wersja() const { return FWersja; }
    const std::string& Id_akcji() const { return FId_akcji; }
    const std::string& TypIdPac() const { return FTypIdPac; }
    const std::string& IdPac() const { return FIdPac; }
    const std::string& Osoba() const { return FOsoba; }
    const std::string& KatalogNFZ() const { return FKatalogNFZ; }
    const nfzbroker::BrokerNFZSettings& Ustawienia() const { return settings_; }
    TXMLDocument& xml_kolce_pac_v41() { return *xml_kolce_pac_v41_; }
    TXMLDocument& xml_kolce_kol_pac_v41() { return *xml_kolce_kol_pac_v41_; }

    // A group registration or synchronisation is running; its procedure,
    // the procedure's NFZ code and the justification chosen for the group.
    bool FGrupowaRezerwacja = false;
    std::int64_t FGrupowaProcedura = 0;
    std::string FKodGrupowejProcedury;
    std::string FGrupoweUzasadnienie;
    // Parameters of a list-schedule read.
    std::string FKodTechMiejsca;
    std::string FKodProc;

private:
    std::int64_t ZakladZlecenia();
    void ZarejestrujPacjenta(bool nowy, bool korekta, int plusSek);
    void WyslijGrupe(int dzialanie, bool wykreslenia, const Powiadomienie& komunikat);
    void Rezerwacje(bool wyslij, const Powiadomienie& komunikat, TQelClientDataSet& query, std::int64_t procedura,
                    const std::string& kod, const std::string& uzasadnienie);
    bool WczytajPozycje();
    // Closes a session the operation opened; a failure is its KOLCE_error
    // unless an earlier one is.
    void WylogujPoWymianie();
    void LoginReply(const std::string& reply);
    void ServiceReply(const std::string& reply);
    void Zrzut(const std::string& operacja, const char* koncowka, const std::string& tekst) const;
    void PrzygotujKlienta(SoapClient& client, bool auth);

    TdmSystem& system_;
    KolceProgramContext context_;
    nfzbroker::BrokerNFZSettings settings_;
    std::shared_ptr<nfzbroker::Auth> FAuth;
    std::shared_ptr<nfzbroker::ServiceBroker> FServiceBroker;
    std::unique_ptr<TXMLDocument> xml_kolce_pac_v41_;
    std::unique_ptr<TXMLDocument> xml_kolce_kol_pac_v41_;
    std::unique_ptr<TXMLDocument> xml_;
    bool FSynchronizacja = false;

    std::string FloginReturn;
    std::string FSessionId;
    std::string FAuthTokenId;
    std::string FLogin, FPass;
    std::string FId_ow;
    std::string FType;
    std::string FidntSwd;
    std::string FIdntLek;
    std::string FId_schematu;
    std::string FWersja;
    std::string FId_akcji;
    std::string FTypIdPac, FIdPac, FOsoba;
    std::string FKatalogNFZ;
    bool FDilo = false;
    std::string FRequest;
    std::string FResponse;
    // The call under way: the operation and the envelope the hook posts.
    std::string operation_;
    std::string envelope_;
    std::string reply_;   // the last reply's text as it came
};

} // namespace qel
