#pragma once
// Persons and staff (table Osoby): one person by key or a search list, the
// checks before a person is saved or deleted, the staff links of a unit,
// the rights text with the remembered folders, the signing-certificate
// password, and the person's histories: personal-data changes, the person
// as of a date, disability periods and PPK declarations.
#include "QelClientDataSet.h"
#include "QelMemoDataSets.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelSecret.h"
#include "dSystem.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class TQelOpenDataObject;
class TQelSqlProvider;

// Column of Osoby.HCERT as the protected store names it.
inline constexpr const char* kCertificatePasswordColumn = "OSOBY.HCERT";
// Column of Osoby.CERT (the certificate file with its private key).
inline constexpr const char* kCertificateColumn = "OSOBY.CERT";

class TdmOsoby {
public:
    // certificateKey: the installation key protecting the certificate
    // password (may be invalid when the caller never touches it).
    explicit TdmOsoby(TdmSystem& system, SecretKey certificateKey = {});
    ~TdmOsoby();
    TdmOsoby(const TdmOsoby&) = delete;
    TdmOsoby& operator=(const TdmOsoby&) = delete;

    LoggedClientDataSet Osoby;   // posted changes go to the change history
    TQelMemoRecordDataSet OsobyPrawaMemo;   // the rights text Osoby.PRAWA as fields
    TQelClientDataSet Pracownicy;        // persons of one unit
    TQelClientDataSet PracownicyZmiany;  // personal-data changes ("OSB")
    TQelMemoRecordDataSet ZmianyMemo;    // old (STR...) and new (AKT...) values of a change
    TQelClientDataSet OsobaNaDzien;      // the person as of a date (in memory)
    TQelClientDataSet Osoby_niesprawnosc;
    TQelClientDataSet Deklaracje_PPK;

    bool PobraniePeselSymbol = false;
    bool ObslugaNiesprawnosci = false;
    // While true a post of Osoby skips every check.
    bool ZmianaHasla = false;
    // Computer name taken at login; the folders of Katalogi are kept per computer.
    std::string ComputerName;
    // Program parameters (descriptions of groups, PPK kinds, disability
    // degrees, tax-number kinds) and program variables (PESEL blocking); may
    // stay empty. DateFormat: the program's date display format.
    TQelParamList ProgramParams;
    TQelParamList ProgramVariables;
    std::string DateFormat = "yyyy-mm-dd";
    // The program formats: the date format of section Display and the edit
    // masks of section Edit, given to the fields of every dataset of the
    // module as it opens (their windows use them).
    void UstawFormaty(const TQelParamList& formats);

    std::int64_t KluczOsoby() const { return klucz_; }
    // Always reopens; 0 starts a new person with a key from DAJ_OSOBE.
    void SetKluczOsoby(std::int64_t klucz);
    void OsobyOtworz(std::int64_t klucz) { SetKluczOsoby(klucz); }
    // Search list; only for the state "SZUKANIE".
    void OsobyOtworz(const TQelOpenDataObject& warunki);
    // The look-up list of a program: surnames starting with the typed text
    // (any letter case), of one group when given, by surname, first name and
    // key. The filter may wrap the statement (a saved condition); the list
    // is read in a read-only transaction of its own, so it can never write.
    using ListaFiltr = std::function<void(std::string& sql, std::vector<Variant>& params)>;
    void OsobyLista(const std::string& nazwisko, const std::string& grupa, const ListaFiltr& filtr = {});
    // Every person by group (persons without a group first), surname, first
    // name and key: the persons' printout.
    void OsobyWgGrup();
    void OsobyDlaGrupyProwizyjnej(std::int64_t grupa);
    // The register's checks and questions for the edited person (identification,
    // licence number, an existing person with the same PESEL or symbol), asked
    // before any write transaction. SilentAbort when the user declines; when
    // the user takes an existing person instead, it is opened and SilentAbort
    // follows. A save of the same identification data then asks nothing.
    void OsobyPrzedZapisem();
    // The same checks for data read from a file, inside the import's write
    // transaction: nothing is asked, a failed check raises its message.
    void OsobyPrzedZapisemImportu();
    // The person of the PESEL, else of the number, else of the symbol (each
    // used only when given); 0 when none.
    std::int64_t KluczOsobyWgIdentyfikacji(const std::string& pesel, const std::string& numer,
                                           const std::string& symbol);
    // Saves the edited person. The save itself asks nothing: without a
    // pre-check of the same data it runs OsobyPrzedZapisem first, which is
    // refused (std::logic_error) inside an open write transaction. A changed
    // rights text of an existing person is merged by section with the text
    // stored now (read under the row's lock): only the sections changed
    // here are written, those another workstation changed meanwhile stay.
    void OsobyZapisz();
    void OsobyAnuluj();
    void OsobyUsun();
    void OsobyWyczysc();
    TDataSetState LastState() const { return lastState_; }

    // Staff of one organisational unit.
    void PracownicyOtworz(std::int64_t zaklad);
    void PracownicyDolacz(std::int64_t osoba);
    // A person the unit's staff lists already is refused with "Osoba jest
    // już w liście pracowników"; otherwise PracownicyDolacz.
    void PracownicyDolaczNowego(std::int64_t osoba);
    void PracownicyOdlacz(std::int64_t osoba);

    // Folders remembered in the rights text, per computer and identifier.
    std::string PobierzKatalog(const std::string& identyfikator);
    void ZapiszKatalog(const std::string& identyfikator, const std::string& katalog);
    // One memo of a person's rights text (sekcja.klucz, such as the doctor's
    // own formulary "Receptariusz.produkty") changed by zmiana: in one
    // transaction (the caller's or its own) the text is read again while the
    // person's row is held and only that memo is rewritten, so a change of
    // any other section saved meanwhile stays. Returns the memo's new text.
    std::string ZmienMemoPrawa(std::int64_t osoba, const std::string& sekcja, const std::string& klucz,
                               const std::function<std::string(const std::string&)>& zmiana);

    // A person's own login to an outside service (usluga "EWUS", "KOLCE",
    // "DILO"): the section usluga for installation 0, else usluga.N. The
    // password is kept only protected under the installation key (the column
    // OSOBY.PRAWA as its context), trimmed; without the key the save is
    // refused and nothing is written. Saved like ZmienMemoPrawa: only PSW of
    // that section changes, over the text as it is stored at the save.
    struct LogowanieUslugi {
        std::string uzytkownik;
        std::string haslo;
    };
    static std::string SekcjaUslugi(const std::string& usluga, int instalacja);
    // The user name; the password only when the module has the key.
    LogowanieUslugi PobierzLogowanieUslugi(std::int64_t osoba, const std::string& usluga, int instalacja);
    void ZapiszHasloUslugi(std::int64_t osoba, const std::string& usluga, int instalacja, const std::string& haslo);

    // Stores the certificate password in protected form (empty clears it);
    // the caller saves the person.
    void ZapiszHCert(const std::string& haslo);
    // The certificate file's bytes, kept protected like the password (empty
    // clears the column); read back in clear, an older unprotected value as
    // it is (protected at the next save).
    void ZapiszCert(const std::string& dane);
    std::string OdczytajCert();
    // The clear certificate password of the open person; empty when none.
    std::string OdczytajHCert();

    // Personal-data changes.
    void PracownicyZmianyOtworz(std::int64_t osoba);
    void PracownicyZmianyAppend();
    void PracownicyZmianyZapisz();
    void PracownicyZmianyUsun();

    // The person as of a date, rebuilt from the change register.
    void OsobaNaDzienOtworz(std::int64_t osoba, TDateTime data);
    void OsobaNaDzienOtworz(TDateTime data);
    // As of the start of an engagement row, or of its end (KON_ANGAZU; for a
    // fixed term without an end DO_DNIA; else today).
    void OsobaNaDzienOtworz(TQelClientDataSet& angaz, bool naKoniec);

    // Disability history.
    void Osoby_niesprawnoscOtworz(std::int64_t osoba);
    void Osoby_niesprawnoscDopisz();
    void Osoby_niesprawnoscUsun();
    void Osoby_niesprawnoscWyczysc();

    // PPK declarations.
    void DeklaracjePPKOtworz(std::int64_t osoba);
    void DeklaracjePPKAppend(std::int64_t osoba);
    void DeklaracjePPKZapisz();
    void DeklaracjePPKAnuluj();
    void DeklaracjePPKUsun();
    void DeklaracjePPKWyczysc();

private:
    void ApplyFormats(TQelClientDataSet& ds);
    void OpenListReadOnly(const std::string& sql, const std::vector<Variant>& params);
    // The first-name and PESEL handlers of the person, run on the columns of Osoby.
    void FirstNameChanged();
    void PeselChanged();
    void Prepare(TQelClientDataSet& ds, const char* name, const char* table, TQelSqlProvider*& provider);
    static void Reopen(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params);
    std::int64_t FetchKey(const std::string& procedure);
    // ask: the questions are put to the user (a plain post or the pre-check);
    // otherwise the pre-check answered them.
    void CheckBeforePost(bool ask);
    // The values the questions depend on, as they stand.
    std::string QuestionKey();
    TQelDataTestResult TestDanychOsoby(TQelFields& fields, TQelDataTestMode mode, std::string& message);
    void CalculatePerson(TQelFields& fields);
    std::string BladNiesprawnosci(TQelFields& fields);
    void CheckPpkBeforePost();
    void CalculatePpk(TQelFields& fields);
    void BuildOsobaNaDzien();
    void PostAndApply(TQelClientDataSet& ds);
    // The person's rights text changed by zmiana in one transaction while
    // the row is held; written back only when zmiana says it changed it.
    void ZmienPrawa(std::int64_t osoba, const std::function<bool(TQelParamList&)>& zmiana);
    void DeleteAndApply(TQelClientDataSet& ds);

    TdmSystem& system_;
    SecretKey certificateKey_;
    TQelSqlProvider* osobyProvider_ = nullptr;
    TQelSqlProvider* pracownicyProvider_ = nullptr;
    TQelSqlProvider* zmianyProvider_ = nullptr;
    TQelSqlProvider* niesprawnoscProvider_ = nullptr;
    TQelSqlProvider* ppkProvider_ = nullptr;
    TQelSqlProvider* queryProvider_ = nullptr;
    TQelClientDataSet query_;
    ModuleWork work_{system_, query_};
    std::int64_t klucz_ = 0;
    std::vector<std::pair<std::string, std::string>> editMasks_;   // field, mask
    std::int64_t zaklad_ = 0;
    std::int64_t pendingKey_ = 0;   // an existing person chosen instead of a new one
    std::string answeredFor_;       // QuestionKey() the pre-check answered; empty: none
    TDataSetState lastState_ = TDataSetState::dsInactive;
};

// Whether a PPK declaration of the kind may follow the previous kind
// (empty previous: the first declaration); the refusal text, empty when it may.
std::string PpkSequenceRefusal(const std::string& previousTyp, const std::string& typ);

// Certificate and its clear password of a person, through a module of its own.
struct CertyfikatOsoby {
    std::string Certyfikat;
    std::string Haslo;
};
CertyfikatOsoby PobierzCertyfikatOsoby(TdmSystem& system, const SecretKey& key, std::int64_t osoba);
// Whether the person has a certificate stored (nothing is decrypted).
bool OsobaMaCertyfikat(TdmSystem& system, std::int64_t osoba);

} // namespace qel
