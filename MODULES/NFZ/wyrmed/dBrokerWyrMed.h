#pragma once
// The NFZ medical-device orders of a patient: every order a chain of
// versions (one key, versions 1, 2, 3 ...), a log row for every exchange
// with NFZ about a version, the granted criteria of the current order and
// the two NFZ dictionaries (criteria and devices) the orders draw on.
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelMemoDataSets.h"
#include "QelProgram.h"
#include "QelSecret.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

struct _xmlNode;

namespace qel {

class TdmSystem;
class TobjDaneWizyty;
class TQelParamList;
class TQelSqlProvider;
class TXMLDocument;
namespace nfzbroker {
class Auth;
class ServiceBroker;
}

// The signature dialog over a document (caption, text): true when signed,
// the signed text then in WynikPodpisu(). The windows layer installs
// PodpisDokumentuXML.
using PodpisDokumentuWyrMed = std::function<bool(const std::string& tytul, const std::string& dokument)>;

// Where the module reads what the program knows. Every member left empty
// takes the running program's value.
struct BrokerWyrMedContext {
    const TQelParamList* Params = nullptr;      // [StatusWyrobuMed]: the descriptions of the order states
    // Program variables: [Firma] Klucz (the own firm), InstalacjaRUMDlugi,
    // [Domyslne] KCh (the NFZ branch).
    const TQelParamList* Variables = nullptr;
    // system.ini: [PROGRAM] KATALOGNFZ (the dump folder), [BROKER_NFZ]
    // EzwmSchemaBase, and the key file of protected values.
    const TQelParamList* Ini = nullptr;
    SecretKey Klucz;                            // the key of protected values; not valid: the Ini's key file
    std::function<std::int64_t()> Uzytkownik;   // the logged-in user's person key
    std::function<std::string()> GrupaUzytkownika;   // the logged-in user's group ("L" doctor)
    std::function<TDateTime()> Zegar;           // the workstation's local time
    PodpisDokumentuWyrMed Podpis;               // none: without a stored certificate nothing is signed
    // The logged-in user's NFZ account (login, password, doctor identifier).
    std::function<TQelServiceLogin()> KontoNFZ;
    // The program's private working directory (mode 0700) for the work files.
    std::string KatalogRoboczy;
    double WersjaProgramu = 0;                  // the sending system's version
};

inline constexpr const char* kTytulPodpisuZleceniaWyrMed = "Zlecenie na wyrób medyczny do podpisu";

inline constexpr const char* kSekcjaStatusowWyrobowMed = "StatusWyrobuMed";

class TdmBrokerWyrMed {
public:
    explicit TdmBrokerWyrMed(TdmSystem& system, BrokerWyrMedContext context = {});
    ~TdmBrokerWyrMed();
    TdmBrokerWyrMed(const TdmBrokerWyrMed&) = delete;
    TdmBrokerWyrMed& operator=(const TdmBrokerWyrMed&) = delete;

    // The visit the orders are made for (patient, stay, unit, visit); the
    // owner keeps it alive while the module works for it.
    TobjDaneWizyty* objDaneWizyty = nullptr;
    // Sets the visit and, by its kind, the insurance record and the ordering
    // person: a clinic visit ("P") its visit row and its person; a hospital
    // object ("S") its stay row and the logged-in user when a doctor, else
    // the doctor of its ward row; any other its stay row and no one.
    // Raises "Brak danych osoby wystawiającej zlecenie" without a person and
    // "Brak NPWZ lub typu personelu dla osoby wystawiającej zlecenie" for a
    // person without licence number or personnel type.
    void SetobjDaneWizyty(TobjDaneWizyty* Value);
    // The ordering person, fixed by SetobjDaneWizyty.
    std::int64_t FLekarz = 0;
    std::string FLekImie, FLekNazwisko, FLekPrawo, FLekTypPersonelu;
    // The insurance record of the visit (its current row is read).
    TQelClientDataSet* FUbezpieczenie = nullptr;

    // ---- the documents NFZ receives, of the current version
    // The signed order (UTF-8); every missing or wrong datum raises its
    // message before anything is signed, dumped or sent, and the order row
    // is not changed.
    void UtworzDokumentZlecenia(std::string& Dokument);
    // The signed cancellation of an order NFZ has registered.
    void UtworzDokumentAnulowania(std::string& Dokument);
    // The checked, unsigned texts the two sign (UTF-8, one declaration naming
    // UTF-8, LF line ends, the namespace the root's first attribute).
    std::string TekstDokumentuZlecenia();
    std::string TekstDokumentuAnulowania();
    // The tree of the document built last.
    TXMLDocument& XMLDokument() { return *xml_; }

    // ---- the exchange with the NFZ broker
    // Each: login, one executeService, logout; 1 when the broker call
    // completed, 0 when it failed or its outcome could not be saved in the
    // order row (the log row and the error text then keep the NFZ order
    // number and document identifier of the reply); the outcome goes into
    // the order row and one new log row. Missing sender data or credentials raise their message
    // before anything is sent, with no log row; a failed login stops a send
    // with its fault text.
    int WyslijDokument();
    int AnulujDokument();
    int PobierzStatus();
    int PobierzWeryfikacje();
    int PobierzDokument();
    // The attribute's text; empty when the node is missing or lacks it.
    static std::string AtrybutWezlaZpo(_xmlNode* Node, const char* Nazwa);
    // The program parameters (dictionaries) and variables the module reads.
    const TQelParamList& Params() const;
    const TQelParamList& Zmienne() const;
    TdmSystem& System() const { return system_; }
    // The program's private working directory the work files go to.
    std::string KatalogRoboczy() const;
    // What the last exchange found.
    std::string FOstatniBlad;
    bool FPoprawnosc = true;
    std::string FWykazBledow;   // one line a problem: its code, " : " and its description
    std::string FNFZ_nrZlec, FNFZ_idDok, FStatusZlec;
    std::string FDocumentPdfZip;
    std::string FRequest, FResponse;

    // ---- the value forms of the documents
    static int KodRodzajuDokumentu(const std::string& Tytul, const std::string& Typ, const std::string& RodzajE);
    static std::string DataCzasZpo(TDateTime AData);   // yyyy-mm-ddThh:nn:ss
    static std::string DataZpo(TDateTime AData);       // yyyy-mm-dd
    static std::string LiczbaZpo(double AWartosc);     // two decimals, "." whatever the locale
    static std::string MiesiacZpo(std::int64_t ARok, std::int64_t AMiesiac);   // 2023-04

    TQelClientDataSet WyrobyMedyczne;   // the versions of the patient's orders
    TQelClientDataSet WyrMedKom;        // the exchange log of the current version
    TQelMemoFileDataSet Kryteria;       // the granted criteria of the current order ("code=name")
    TQelClientDataSet WyrMedKryteria;   // the NFZ criteria dictionary
    TQelClientDataSet WyrMedSlownik;    // the NFZ device dictionary; filtered: devices only

    // ---- the orders
    // The patient's orders by key and version, on the last row.
    void WyrobyMedyczneOtwarcie();
    // A new order: a new key, version 1, the visit's patient, stay, unit and
    // visit, state "-".
    void WyrobyMedyczneAppend(const std::string& AIcd10, TDateTime AData);
    // The next version of the current order, copied from the stored one
    // without the sent and accepted flags, and saved. A version another
    // workstation made at the same time is refused; nothing is written.
    void WyrobyMedyczneWersjaPlus();
    void WyrobyMedyczneZapisz();
    void WyrobyMedyczneAnuluj();
    // Deletes the current version with its log rows.
    void WyrobyMedyczneUsun();
    void WyrobyMedyczneWyczysc();

    // ---- the exchange log of the current version
    void WyrMedKomOtwarcie();
    // A log row numbered after the version's last one.
    void WyrMedKomAppend();
    // Saves the log row; a new row takes its number again inside the write,
    // so two workstations logging one version at once both keep their row.
    void WyrMedKomZapisz();
    void WyrMedKomAnuluj();
    void WyrMedKomUsun();
    void WyrMedKomWyczysc();
    // The NFZ criteria dictionary, ordered by code.
    void WyrMedKryteriaOtwarcie();
    // The device dictionary filtered by a code prefix, name words and a
    // criterion, every value a parameter.
    void WyrMedSlownikFiltruj(const std::string& kod, const std::string& nazwa, const std::string& kryterium);

    // ---- the NFZ dictionaries
    // Replaces the criteria and device dictionaries from the NFZ dictionaries
    // file, all or nothing: inside the caller's transaction when one is open,
    // in one of its own otherwise. The file is read whole, and checked, before
    // anything is deleted.
    void ImportSlownikow(const std::string& APlik);

    // ---- calculated fields (also for other datasets of the same tables)
    void WyliczWyrobyMedyczne(TQelFields& fields);
    void WyliczWyrMedKom(TQelFields& fields);
    // Whether a device of the dictionary is shown while it is filtered: the
    // part of the code before its first full stop is not a non-zero number.
    static bool WyrobWidoczny(const std::string& kodPrzedmiotu);

private:
    struct DaneFirmyZpo;
    void PrzygotujBroker();
    void ZalogujWyrMed();
    void WylogujWyrMed();
    int WyslijDoBrokera(int Rodzaj, std::int64_t Klucz, const std::string& Dokument, std::int64_t Wersja);
    int PobierzStatusZBrokera(const std::string& NrZlec, const std::string& IdDok);
    int PobierzDokumentZBrokera(const std::string& NrZlec, const std::string& IdDok, bool Pdf);
    void WywolajBroker();
    void OdczytajOdpowiedz(bool statusy, bool dokument);
    std::string KopertaBrokera(bool doZrzutu) const;
    // The order row's change on result 1, then the log row; the result as
    // recorded (0 when the order row could not be saved).
    int Zapisz(const char* operacja, const char* anulowanie, int wynik, bool status,
                const std::function<void()>& zmiana);
    std::string FId_ow, FType, FidntSwd, FLogin, FPass, FIdntLek;
    std::string FSessionId, FAuthTokenId;
    bool FBladLogowania = false;
    std::string FRespTextload;
    std::string FId_akcji, FTypKomunikatu, FTextloadNs;
    std::string FZipName, FZipPath;
    std::string envelope_, reply_;
    const TQelParamList& Ini() const;
    DaneFirmyZpo FirmaDokumentu();
    template <class Root> void NaglowekDokumentu(Root& root, const DaneFirmyZpo& firma);
    void SprawdzOsobeKontekstu();
    std::string TekstDrzewa() const;
    std::string NamespaceDokumentu(const char* sciezka) const;
    void Zrzut(const char* nazwa, const std::string& tekst) const;
    std::string Podpisz(const std::string& tekst);
    std::string OpisStatusu(const std::string& status) const;
    std::int64_t Kontekst(std::int64_t (TobjDaneWizyty::*pole)() const) const;
    std::int64_t KolejneLp();
    void NajwyzszeWersje();
    void ZapiszWyroby();
    void ZapiszKom();

    TdmSystem& system_;
    BrokerWyrMedContext context_;
    TQelSqlProvider* prvWyrobyMedyczne_ = nullptr;
    TQelSqlProvider* prvWyrMedKom_ = nullptr;
    TQelSqlProvider* prvWyrMedKryteria_ = nullptr;
    TQelSqlProvider* prvWyrMedSlownik_ = nullptr;
    TQelSqlProvider* prvQuery_ = nullptr;
    TQelClientDataSet query_;
    std::unique_ptr<TXMLDocument> xml_;
    // The highest version of each order, read with every opening.
    std::map<std::int64_t, std::int64_t> najwyzszaWersja_;
    std::shared_ptr<nfzbroker::Auth> FAuth;
    std::shared_ptr<nfzbroker::ServiceBroker> FServiceBroker;
};

} // namespace qel
