#pragma once
// The firm register (table Firmy): one firm by key, NIP or identifier, or a
// search list; the checks before a firm is saved or deleted; its bank
// accounts and branches; the firm as of a date from the change history; and
// the tax authority's checks (VAT status, VAT white list) logged in TESTY_VAT.
#include "QelClientDataSet.h"
#include "QelMemoDataSets.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelSecret.h"
#include "UslugiMF.h"
#include "dSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class OnlineServiceIdentifiers;
class TQelOpenDataObject;
class TQelSqlProvider;
class TransactionRunner;
class TdmKodyTerytorialne;

// Progress of a long run (the status bar of the window that started it).
class ProgressReport {
public:
    virtual ~ProgressReport() = default;
    virtual void Show(const std::string& text) = 0;
};

// The program around the module; every pointer may be null.
struct FirmyProgramContext {
    const TQelParamList* Params = nullptr;      // [KodyUrzedowSkarbowych], [GrupyFirm]
    const TQelParamList* Variables = nullptr;   // [Firma] Klucz, [Domyslne] AutomatNrFirmy
    const TQelParamList* Formats = nullptr;     // [Edit] masks
    // Where the writes run; null: the database session's runner.
    std::shared_ptr<TransactionRunner> Runner;
    // Protects the P1 passwords and certificates (may stay invalid when
    // the caller never touches them).
    SecretKey Secrets;
    const OnlineServiceIdentifiers* Identifiers = nullptr;
    UslugiMFSettings Uslugi;
    // The two clients; null: made over libcurl with the settings above.
    std::shared_ptr<WeryfikacjaVAT> Vat;
    std::shared_ptr<HttpTransport> WhiteListTransport;
    // Opens a list narrowed by a saved condition (the saved-condition runner
    // of the controls, in a read-only transaction); null: such lists are
    // refused.
    std::function<void(TQelClientDataSet& dataSet, const std::string& listSql, const std::vector<Variant>& params,
                       const std::string& condition, const std::string& paramLines)>
        OpenWithCondition;
    // The date the user picks (proposed, latest allowed); nothing: cancelled.
    std::function<std::optional<TDateTime>(TDateTime proposed, TDateTime latest)> ChooseDate;
};

// Names of the protected columns as the secret store binds them.
inline constexpr const char* kFirmySecretColumns[] = {"P1_HASLO", "P1_HASLO_TLS", "P1_CERT_P1", "P1_CERT_TLS"};

class TdmFirmy {
public:
    TdmFirmy(TdmSystem& system, FirmyProgramContext context = {});
    ~TdmFirmy();
    TdmFirmy(const TdmFirmy&) = delete;
    TdmFirmy& operator=(const TdmFirmy&) = delete;

    LoggedClientDataSet Firmy;          // posted changes go to the change history
    TQelMemoRecordDataSet FirmyMemo;    // the settings text Firmy.DANE as fields
    TQelMemoFileDataSet KontaBankowe;   // lines of [KontaBankowe] of Firmy.DANE
    TQelClientDataSet Oddzialy;         // branches of the current firm
    TQelClientDataSet FirmaNaDzien;     // the firm as of a date (in memory)
    TQelClientDataSet JednostkiFirm;    // ministry-coded units of one firm (ZAKLADY_FIRM)
    TQelClientDataSet Testy;            // the check log of one firm (TESTY_VAT)

    bool PodlaczanieOddzialow = false;
    bool PobranieDlaNipRegon = false;
    // Data read from a file inside a write transaction: the save asks
    // nothing (the importer has required an identity itself).
    bool BezPytan = false;

    // State of the last white-list call.
    std::string RP_ResponseText;
    long RP_ResponseCode = 0;
    std::string RP_Error;
    std::string RP_ID;
    TQelParamList RP_Dane;

    std::int64_t KluczFirmy() const { return klucz_; }
    // 0 starts a new firm with a key from DAJ_FIRME.
    void SetKluczFirmy(std::int64_t klucz);
    void FirmyOtworz(std::int64_t klucz);
    // Kind "N": by NIP (as given or without dashes); any other: by identifier.
    void FirmyOtworz(const std::string& numer, const std::string& rodzaj);
    // Search list ("SZUKANIE"), printout list ("DRUKOWANIE") or the
    // recipients of SMS and e-mail notices ("SMSMAIL"); other states do nothing.
    void FirmyOtworz(const TQelOpenDataObject& warunki);
    // The checks and questions of a save, for a caller that saves inside a
    // write transaction of its own: FirmyZapisz then asks nothing again.
    void FirmyPrzedZapisem();
    void FirmyZapisz();
    void FirmyAnuluj();
    // The database is the maker's own (Baza.RODZAJ "TARVEL").
    bool BazaTarvel();
    void FirmyUsun();
    void FirmyWyczysc();
    TDataSetState LastState() const { return lastState_; }

    void PodlaczKonta();
    void PodlaczOddzialy();
    void PodlaczCentrale(std::int64_t centrala);
    void UsunCentrale();

    std::int64_t DajFirme(const std::string& nip, const std::string& regon, const std::string& ident,
                          const std::string& nazwa, const std::string& grupa, const std::string& nazwa1,
                          const std::string& nazwa2, const std::string& nazwa3, const std::string& kodPocztowy,
                          const std::string& miejscowosc, const std::string& ulica, const std::string& lokal,
                          const std::string& dom);
    void FirmaNaDzienOtworz(TDateTime data);
    // The firm of the NIP (as given or without dashes and blanks), else of
    // the identifier, else of the REGON (each used only when given); 0 when
    // none.
    std::int64_t KluczFirmyWgIdentyfikacji(const std::string& nip, const std::string& ident,
                                           const std::string& regon);
    // Seeds the change history with every firm's current data; the number
    // of rows written.
    int FirmyDoHistorii(ProgressReport* progress);

    // The protected P1 values: stored protected (empty clears), read clear.
    void ZapiszSekret(const std::string& column, const std::string& clear);
    std::string OdczytajSekret(const std::string& column);

    // VAT status (answer text; a failed call answers "Błąd wywołania : ...").
    std::string SprawdzenieNIPNaDzis(const std::string& nip);
    // Empty when the date choice was cancelled.
    std::string SprawdzenieNIPNaDzien(const std::string& nip);
    bool RP_Get(const std::string& path);
    std::string RP_NIP(std::int64_t firma, const std::string& nip, TDateTime data);
    std::string RP_NIPKonto(std::int64_t firma, const std::string& nip, TDateTime data, const std::string& konto);
    bool RP_UtworzDane(const std::string& text);
    void ZapiszTestVat(const std::string& odpowiedz, TDateTime data);
    void ZapiszTestWykazu(std::int64_t firma, const std::string& rodzaj, const std::string& odpowiedz,
                          const std::string& id, const std::string& opis, TDateTime data);
    // The sentence about one account of a check of kind "S".
    static std::string OpisPrzypisaniaKonta(const std::string& konto, bool przypisane);
    // What the bank-account dialog stores at OK.
    void ZapamietajKonta(bool wykaz, bool wskazane, const std::string& konto);

    const UslugiMFSettings& Uslugi() const { return context_.Uslugi; }

    // The units of a firm by their codes VII and VIII; a new row belongs to
    // that firm, a row without both codes is refused ("Brak kodów
    // resortowych") and stays in edit.
    void JednostkiFirmOtworz(std::int64_t firma);
    void JednostkiFirmZapisz();
    void JednostkiFirmUsun();
    // The check log of a firm: VAT-status rows, or white-list rows.
    void TestyOtworz(std::int64_t firma, bool konta);

private:
    void CheckBeforePost();
    TQelDataTestResult TestDanychFirmy(TQelFields& fields, TQelDataTestMode mode, std::string& message);
    void Calculate(TQelFields& fields);
    void ApplyFirmy(bool post);
    void Reopen(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params);
    // The first firm whose column (a constant: NIP, IDENT or REGON) holds the
    // value; NIP also without dashes and blanks. 0 for an empty value.
    std::int64_t FirmaWg(const char* kolumna, const std::string& wartosc);
    std::int64_t OwnFirm() const;
    // Refuses deleting the installation's own firm.
    void OdmowaUsunieciaWlasciciela(std::int64_t klucz) const;
    bool Variable(const char* section, const char* key) const;
    std::string NazwaIAdres(std::int64_t firma);
    void BuildFirmaNaDzien();
    // The address fields' edit masks from [Edit] of the program formats.
    void UstawMaskiAdresow(TQelClientDataSet& ds) const;

    TdmSystem& system_;
    FirmyProgramContext context_;
    TQelSqlProvider* firmyProvider_ = nullptr;
    TQelSqlProvider* oddzialyProvider_ = nullptr;
    TQelSqlProvider* queryProvider_ = nullptr;
    TQelSqlProvider* jednostkiProvider_ = nullptr;
    TQelSqlProvider* testyProvider_ = nullptr;
    std::int64_t jednostkiFirma_ = 0;
    TQelClientDataSet query_;
    ModuleWork work_{system_, query_, &context_.Runner};
    std::unique_ptr<TdmKodyTerytorialne> teryt_;
    std::unique_ptr<WykazPodatnikow> wykaz_;
    std::int64_t klucz_ = 0;
    std::optional<std::set<std::string>> notNull_;   // the table's NOT NULL columns, read once
    std::int64_t pendingKey_ = 0;       // an existing firm chosen instead of a new one
    bool linking_ = false;              // the head-office link is being written
    bool checked_ = false;              // the before-post steps already ran (FirmyZapisz)
    TDateTime testTime_ = 0;            // last TESTY_VAT time (rows apart by a millisecond)
    TDateTime lastHistory_ = 0;
    TDataSetState lastState_ = TDataSetState::dsInactive;
};

// The installation's own firm as named values for printouts (the report
// source "Właściciel"): every data field but the protected ones and the
// settings text, with the calculated address, named in upper case; empty for
// a key of 0 or a missing firm.
std::vector<std::pair<std::string, Variant>> DaneFirmyWlasciciela(TdmSystem& system, std::int64_t klucz);

// True when the database refused the write for the named unique index or
// constraint (the name the error carries).
bool IsUniqueViolation(const std::exception& e, const std::string& constraint);

} // namespace qel
