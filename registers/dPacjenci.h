#pragma once
// The patient register: one current patient of `Pacjenci` with its phones,
// clinic numbers, additional entitlements and insurance answers, the checks
// run before a patient or a detail row is saved, and the patient's
// calculated fields.
#include "QelClientDataSet.h"
#include "QelMemoDataSets.h"
#include "QelOpenData.h"
#include "QelSqlCheck.h"
#include "PomiaryPacjentow.h"
#include "dSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class TQelParamList;
class TdmKodyTerytorialne;
class OnlineServiceIdentifiers;
class TobjDaneWizyty;   // the visit data object, with its own subsystem

// Services of other subsystems the register calls. Every default answers as
// an installation without that subsystem would: no NFZ codes, nothing
// referring to the patient, no declarations, no history sent to NFZ.
class PatientNeighbourServices {
public:
    virtual ~PatientNeighbourServices() = default;
    // The ";"-separated codes of the failed NFZ checks of a patient record.
    virtual std::string TestNFZPacjenta(TQelFields& fields);
    // By default the finance routines, on the query the module hands in
    // (SetQuery), else on a query of the system's general provider.
    void SetQuery(TQelClientDataSet* query) { query_ = query; }
    // False with the message when something still refers to the subject.
    virtual bool TestUsunieciaPodmiotu(const std::string& typ, std::int64_t klucz, const std::string& nazwa,
                                       std::string& komunikat);
    // Display name of a subject ("M" organisational unit, "C" patient...).
    virtual std::string NazwaPodmiotu(const std::string& typ, std::int64_t klucz);
    // Whether visits or stays of the patient were already sent to NFZ.
    virtual bool PatientSentToNfz(std::int64_t pacjent);
    // NFZ declarations of the patient still active at the date, and closing
    // them with that date (inside the saving transaction).
    virtual int ActiveDeclarationsAt(std::int64_t pacjent, TDateTime data);
    virtual void CloseDeclarationsAt(std::int64_t pacjent, TDateTime data);
    // The declaration fields of the calculated set (`Deklaracje` group).
    virtual void FillDeclarationFields(TQelFields& fields, std::int64_t pacjent);
    // The patient's co-operative membership number.
    virtual std::string MembershipNumber(std::int64_t pacjent);

private:
    TQelClientDataSet* query_ = nullptr;
};

// The program around the module; every pointer may be null.
struct PatientProgramContext {
    const TQelParamList* Params = nullptr;      // dictionaries
    const TQelParamList* Variables = nullptr;   // [Wskazniki], [Domyslne], [Firma]
    const TQelParamList* Formats = nullptr;     // [Display], [Edit]
    std::string ProgramId;
    std::int64_t OrgUnitKey = 0;
    PatientNeighbourServices* Services = nullptr;
    const OnlineServiceIdentifiers* Identifiers = nullptr;
};

// The built-in dictionary sections of the patient record, as parameter text
// for TQelProgram::RegisterDefaultParams.
std::string PatientDictionariesText();
// The memo layout of the further personal data in `Pacjenci.DANE`.
std::vector<std::string> PatientMemoStructure();

// What the calculated fields read beside the record.
struct PatientCalcContext {
    TQelClientDataSet* Query = nullptr;          // look-ups (null: none run)
    const TQelParamList* Params = nullptr;
    const TQelParamList* Variables = nullptr;
    const TQelParamList* Formats = nullptr;
    PatientNeighbourServices* Services = nullptr;
    const OnlineServiceIdentifiers* Identifiers = nullptr;
    TdmKodyTerytorialne* Territorial = nullptr;  // code descriptions (null: none)
    TDateTime Today = 0;                         // 0: the workstation's day
};

// Names and sizes of the calculated fields of `Pacjenci`.
struct PatientCalcField {
    const char* Name;
    TFieldType Type;
    int Size;
};
const std::vector<PatientCalcField>& PatientCalcFields();
// The dependency lines of those fields.
std::vector<std::string> PatientCalcDependency();

void WyliczPolaPacjenta(TQelFields& fields, const PatientCalcContext& context);

// OpisTerminu and OpisWykonania of a row of the vaccination list.
void WyliczPolaSzczepienia(TQelFields& fields, const std::string& dateFormat);

// The text of an insurance-check status (the number follows statements).
std::string OpisStatusuEWUS(const std::string& status, const std::string& numer);

// The summary of current phones kept in ADRTELEFON: numbers of rows not
// marked "N", joined by ", " while the summary is shorter than 28 characters.
std::string PhoneSummary(const std::vector<std::pair<std::string, std::string>>& numbersAndAktualny);


// ---- insurance checks, statements and patient search (dPacjenciEwus.cpp,
// dPacjenciSzukanie.cpp)

// An answer of the NFZ insurance check as the check leaves it.
struct OdpowiedzEWUS_Sprawdzenia {
    std::string Status;        // "11", "10", "0", "-1" (both status parts)
    std::string Nazwisko;      // as registered ("[KW" opens a quarantine)
    std::string Imie;
    std::string Odpowiedz;     // the answer text
    std::string UprRec;        // prescription entitlement mark
    std::string Informacje;    // additional information
    TDateTime Czas = 0;        // time of the answer
};

// The eWUŚ exchange with the NFZ broker; a failure raises with its text.
// The default is the stand-in of an installation without it.
class SprawdzanieUprawnienEWUS {
public:
    virtual ~SprawdzanieUprawnienEWUS() = default;
    virtual void SprawdzUprawnieniaEWUS(const std::string& login, const std::string& haslo,
                                        const std::string& oddzialNFZ, const std::string& typNadawcy,
                                        const std::string& identNadawcy, const std::string& idntLek,
                                        const std::string& pesel, OdpowiedzEWUS_Sprawdzenia& odpowiedz);
};

// The sender of an insurance check: NFZ branch, kind ("SWD", "LEK") and
// identifier, as the visit data object sets them for its unit.
struct NadawcaEWUS {
    std::string Oddzial;
    std::string Typ;
    std::string Ident;
};

// The values of the statement dialog.
struct DaneOswiadczenia {
    TDateTime Dzien = 0;
    std::string TytulUbezp = "1;U";   // basis ";" title
    bool Telefonicznie = false;
    std::string Rodzaj = "OSP";
    std::string SposobZlozenia = "1";
    std::string PotwierdzenieTozsamosci = "1";
    std::string PotwierdzenieTozsamosciOpiekuna = "1";
};

// A quarantine carried by a registered surname: "[KW" + "dd" day + "mm"
// month of its end, the surname proper from the tenth character. A surname
// that does not hold a readable day and month carries none.
struct KwarantannaEWUS {
    bool Jest = false;
    int Dzien = 0;
    int Miesiac = 0;
    std::string Nazwisko;   // the surname proper (the whole text without one)
};
KwarantannaEWUS OdczytajKwarantanne(const std::string& nazwisko);

// The built-in statement dictionaries, as parameter text.
std::string StatementDictionariesText();
// Opis_cwu of an insurance answer row: date, " : " and the status text.
void WyliczOpisOdpowiedziEWUS(TQelFields& fields, const std::string& dateFormat);

// A patient search made from a search object: the statement, its
// parameters and which of the order columns the rows carry.
struct ZapytaniePacjentow {
    std::string Sql;             // empty: nothing to search
    std::vector<Variant> Params;
    std::vector<std::string> PolaDanych;   // calculated fields read as data
};
// What the builder reads beside the search object.
struct OpcjeSzukaniaPacjentow {
    bool SaDeklaracje = true;            // DeklaracjeNFZ exists
    int RodzajNieobecnosciPrzychodni = 0;   // [Wskazniki]
};
// The three modes "SZUKANIE", "DRUKWYKAZUPACJENTOW" and "SMSMAIL"; typed
// values become parameters only.
ZapytaniePacjentow BudujSzukaniePacjentow(const TQelOpenDataObject& warunki, const OpcjeSzukaniaPacjentow& opcje);
// The tables a saved condition of the "SMSMAIL" selection may read.
SqlConditionScope ZakresWarunkuSMSMail();
// Opens a caller's dataset (with its provider) on the one patient's row.
void OtworzPacjentaWZbiorze(TQelClientDataSet& ds, std::int64_t klucz);

// Where a measurement was taken: the stay, unit and visit (0 when none).
struct MiejscePomiaru {
    std::int64_t Pobyt = 0, Zaklad = 0, Wizyta = 0;
};

class TdmPacjenci {
public:
    TdmPacjenci(TdmSystem& system, PatientProgramContext context = {});
    ~TdmPacjenci();
    TdmPacjenci(const TdmPacjenci&) = delete;
    TdmPacjenci& operator=(const TdmPacjenci&) = delete;

    LoggedClientDataSet Pacjenci;
    TQelMemoRecordDataSet PacjenciMemo;
    TQelClientDataSet TelefonyPacjenta;
    TQelClientDataSet PacjenciPoradni;
    TQelClientDataSet UprawnieniaDodPacjenta;
    TQelClientDataSet Odpowiedzi_EWUS;
    TQelClientDataSet KopiaPacjentow;

    std::int64_t KluczPacjenta() const { return klucz_; }
    void SetKluczPacjenta(std::int64_t klucz);
    void PacjenciOtworz(std::int64_t klucz) { SetKluczPacjenta(klucz); }
    // kind "P": by PESEL, anything else: by number.
    void PacjenciOtworz(const std::string& peselLubNumer, const std::string& rodzaj);
    void PacjenciZapisz();
    // The checks of a patient being edited and their questions, posting the
    // row: for a caller that asks before its write transaction and saves
    // (PacjenciZapisz) inside it.
    void PacjenciPrzedZapisem();
    void PacjenciAnuluj();
    // A clinic-number row being edited: posted and stored; cancelled.
    void PoradniaZapisz();
    void PoradniaAnuluj();
    // The residence address (MSZ columns) from the registered one, and
    // cleared; the patient is put into edit.
    void PrzepiszZameldowanieDoZamieszkania();
    void WyczyscZamieszkanie();
    void PacjenciUsun();
    void PacjenciWyczysc();
    void PodlaczTelefonyPacjenta();
    // The current patient's phones alone (TelefonyPacjenta), reopened.
    void OtworzTelefonyPacjenta();
    std::string TelefonDowolny();
    std::string TelefonSMS();
    std::string Mail();
    void KopiujDanePacjenta();

    // The data test of a patient record (mode as the dataset's).
    TQelDataTestResult TestDanychPacjenta(TQelFields& fields, TQelDataTestMode mode, std::string& message);

    bool SynchronizacjaTelefonow = false;
    // For a run over many patients (an import): moving to another patient
    // closes the detail sets instead of opening them again, and the caller
    // opens those it needs (OtworzTelefonyPacjenta, PodlaczTelefonyPacjenta).
    bool SzczegolyNaZadanie = false;
    std::int64_t Zaklad = 0;
    bool ImportZZewnatrz = false;
    bool BlokadaTestow = false;
    bool ObslugaKartyPac = false;
    bool PobranieDlaPesel = true;
    TobjDaneWizyty* objDaneWizyty = nullptr;   // owner of the module; used by the insurance check
    std::function<void(TQelClientDataSet&)> OZ_PoUtworzeniuPacjenta;
    std::function<void(TQelClientDataSet&)> OZ_PrzedZapisemPacjenta;
    std::function<void(TQelClientDataSet&)> PoOtwarciuPacjenta;
    const std::string& ProgramId() const { return context_.ProgramId; }
    // Whether the last PacjenciZapisz / PacjenciAnuluj saved (true) or cancelled.
    bool LastSaved() const { return lastSaved_; }


    // ---- insurance checks, statements and patient search
    // The check; null: the stand-in, which fails plainly.
    SprawdzanieUprawnienEWUS* UprawnieniaEWUS = nullptr;
    // The sender of the check (set by the visit data object); without it
    // the check is refused.
    std::function<NadawcaEWUS()> NadawcaSprawdzenia;
    // The statement dialog; false when cancelled. Null: the stand-in.
    std::function<bool(const std::string& rodzaj, DaneOswiadczenia& dane)> DialogOswiadczenia;
    void WeryfikacjaEWUS(const std::string& login, const std::string& haslo, const std::string& idntLek,
                         bool komunikaty);
    bool EWUSdlaPesel(const std::string& login, const std::string& haslo, const std::string& idntLek,
                      const std::string& pesel, std::string& opis, std::string& blad);
    void ZapiszEwus(const std::string& status, const std::string& uprRec, const std::string& odpowiedz,
                    TDateTime czas);
    // Asks the dialog, then stores; nothing when cancelled.
    void OswiadczeniePacjenta(const std::string& rodzaj);
    void OswiadczeniePacjenta(const std::string& rodzaj, const DaneOswiadczenia& dane);
    void UsunOswiadczenie();
    void FiltrowanieEwus(TDateTime przyjecie, TDateTime wypis);
    void KompletUwagPacjenta(std::string& wynik);
    // The answers of the current patient (opened when closed or another's).
    void OdpowiedziEwusOtworz();
    // The answers of the given patient read afresh in time order, whoever
    // opened the dataset before and on whatever patient.
    void OdpowiedziEwusOtworz(std::int64_t pacjent);
    // Opens Pacjenci with the patients the search object asks for.
    void PacjenciOtworz(const TQelOpenDataObject& warunki);
    // Whether the unit has a patient whose registration has not ended by today.
    bool SaPacjenciPoradni(std::int64_t zaklad);
    // Keys of the patients whose PESEL or NUMER (kolumna) starts so, at
    // most two: none, the one, or two of several (an empty text starts every
    // value).
    std::vector<std::int64_t> PacjenciWgPoczatku(const std::string& kolumna, const std::string& poczatek);

    // The day the calculated fields count ages from (0: today).
    TDateTime CalcToday = 0;

private:
    void Prepare(TQelClientDataSet& ds, const std::string& name, const std::string& table, TQelSqlProvider*& provider);
    void Reopen(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params);
    std::int64_t NewKey();
    std::int64_t NextValue(const std::string& sequence);
    void Apply(TQelClientDataSet& ds);
    void ApplyPacjenci();

    void DefineCalcFields();
    // Date fields without a display format take the program's date format.
    void ApplyDateFormats(TQelClientDataSet& ds);
    void PacjenciNewRecord();
    void PacjenciBeforePost();
    void BeforePostChecks();
    void CompleteBirthDate();
    void TelefonBeforePost();
    void PoradniaBeforePost();
    void UprawnienieBeforePost();
    void RefreshPhoneSummary();
    void DeletePatientDetails();
    void ZamknijSzczegoly();   // the patient's detail sets closed
    bool TableExists(const std::string& table);
    bool State(const std::string& section, const std::string& key);
    bool Variable(const std::string& section, const std::string& key, bool def = false) const;
    PatientNeighbourServices& Services();


    // ---- insurance checks, statements and patient search
    void PrzygotujOdpowiedziEWUS();
    void ZapiszStanPacjentaEwus(const std::function<void()>& zmiana);
    NadawcaEWUS Nadawca(std::string& idntLek);
    // The order fields of a joined list as data, the others calculated.
    void PolaZlecenJakoDane(const std::vector<std::string>& dane);
    TDateTime ewusPrzyjecie_ = 0, ewusWypis_ = 0;

    TdmSystem& system_;
    PatientProgramContext context_;
    PatientNeighbourServices defaultServices_;
    std::unique_ptr<TdmKodyTerytorialne> territorial_;
    std::vector<TQelSqlProvider*> providers_;
    TQelClientDataSet query_;
    TQelClientDataSet servicesQuery_;   // the default neighbour services' own
    TQelClientDataSet calcQuery_;
    std::int64_t klucz_ = 0;
    std::string FStaryPesel;
    bool FJestZgon = false;
    bool lastSaved_ = false;
    bool pendingInsert_ = false;   // posted by PacjenciPrzedZapisem, not yet stored
    // The death date the user agreed to close the declarations with; done
    // inside the saving transaction.
    std::optional<TDateTime> closeDeclarationsAt_;
    bool numberDrawn_ = false;
    bool inSummary_ = false;

    // ---- measurements, online settlements, documentation releases and the
    // central-queue log (dPacjenciPomiary.cpp)
public:
    TQelClientDataSet PomiaryPacjentow;
    TQelClientDataSet ERozliczenia;
    TQelClientDataSet WydanieDok;
    TQelClientDataSet Ap_kolce;
    // PoczatekPomiarow, KoniecPomiarow (days), RodzajePomiarow (";"-list).
    void PomiaryOtworz(const TQelOpenDataObject& szukanie);
    // A staff member's new measurement, in one transaction: the filter ends
    // today and, when it names other kinds, shows the new kind alone; the list
    // is reopened and the row added with the stay, unit and visit given.
    void PomiarDodaj(TQelOpenDataObject& filtr, const std::string& rodzaj, TDateTime czas, const std::string& opis,
                     const std::string& dane, const MiejscePomiaru& miejsce = {});
    // The current measurement may be deleted: entered by the staff (not the
    // patient), by this user, today.
    bool PomiarDoUsuniecia(std::int64_t uzytkownik);
    // Deletes the current measurement (the question belongs to the caller).
    void PomiarUsun();
    void ERozliczeniaOtworz();   // the patient's rows by time
    void Ap_kolceOtworz();       // the patient's exchanges by time
    void WydanieDokOtworz();
    void WydanieDokAppend();
    void WydanieDokZapisz();
    void WydanieDokAnuluj();
    void WydanieDokUsun();
    void WydanieDokWyczysc();
    SymbolFaktury* Faktury = nullptr;                  // null: the accounting's own
    std::function<std::string()> NazwaUzytkownika;     // the program's user name

private:
    void PrzygotujDaneDodatkowe();
    void ZwolnijDaneDodatkowe();
    std::vector<TQelSqlProvider*> dodatkoweProvidery_;
    TQelClientDataSet dodatkoweZapytanie_;

    // ---- patient cards, their items and the vaccination list
    // (dPacjenciKarty.cpp). Every write is one post and apply, in the
    // caller's transaction when there is one.
public:
    TQelClientDataSet KartaPacjenta;
    TQelClientDataSet SkladnikiKartyPac;
    TQelClientDataSet Szczepienia;
    void KartaPacjentaOtworz(std::int64_t APacjent, const std::string& ATyp);
    void KartaPacjentaAppend(std::int64_t APacjent, const std::string& ATyp);
    // Saves a pending edit or insert; a changed start date moves the dates
    // of every item in the same transaction.
    void KartaPacjentaZapisz();
    void KartaPacjentaAnuluj();
    // The card with its items.
    void KartaPacjentaUsun();
    void SkladnikiKartyPacOtwarcie(std::int64_t AKarta);
    // The items of an empty card from the definition's active actions; a
    // card that has items is left alone.
    void SkladnikiKartyPacUtworz(std::int64_t AKarta, std::int64_t ADefinicja);
    void SkladnikiKartyPacAppend();
    void SkladnikiKartyPacWyliczDate();
    void SkladnikiKartyPacPrzeliczDaty();
    void SkladnikiKartyPacZapisz();
    void SkladnikiKartyPacAnuluj();
    void SkladnikiKartyPacUsun();
    // One item standing for order or visit ADotyczy; one already there is
    // refused (also when another workstation stored it first).
    void UtworzSkladnikKartyPac(std::int64_t AKarta, const std::string& ATyp, std::int64_t ADotyczy);
    void UsunSkladnikKartyPac(std::int64_t AKarta, const std::string& ATyp, std::int64_t ADotyczy);
    // ARodzaj "P": AKlucz is a patient (his card of type "S"), else a card.
    void SzczepieniaOtwarcie(std::int64_t AKlucz, const std::string& ARodzaj);
    // The names of the tests chosen in a laboratory selection, as the
    // laboratory module gives them (empty without a laboratory chosen);
    // null: laboratory items have no description.
    std::function<std::string(const std::string& ALaboratorium)> OpisLaboratorium;
    // A day listed in `Swieta`.
    bool Swieto(TDateTime ADzien);

private:
    void PrzygotujKarty();
    void ZwolnijKarty();
    void KartaBeforePost();
    void WyliczPolaKarty(TQelFields& f);
    void WyliczPolaSkladnika(TQelFields& f);
    std::int64_t KluczZlecenia();
    std::int64_t Karta() const;
    std::vector<TQelSqlProvider*> kartyProvidery_;
    TQelClientDataSet kartyZapytanie_;
    TDateTime kartaDataOd_ = 0;
};

} // namespace qel
