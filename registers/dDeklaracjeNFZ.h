#pragma once
// NFZ primary-care declarations of choice (doctor, nurse, midwife, school
// medicine, diabetes and HIV care): numbered declarations with versions, the
// declaration list with its age groups, NFZ states and problems, the
// one-row collective declaration of the registration printouts and the
// settlement records of declarations.
#include "QelClientDataSet.h"
#include "QelOpenData.h"
#include "dSystem.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qel {

class TQelParamList;

// The NFZ checks of a declaration, which live with the medical data. The
// defaults answer as an installation without the checks: no codes.
class DeclarationChecks {
public:
    virtual ~DeclarationChecks() = default;
    // The ";"-separated codes of the failed checks of the declaration
    // against the current patient of `pacjenci` at the date.
    virtual std::string TestNFZDeklaracji(TQelClientDataSet& pacjenci, TQelFields& deklaracja, TDateTime data);
    // The ";"-separated codes of the failed checks of the current patient
    // of `pacjenci` itself.
    virtual std::string TestNFZPacjenta(TQelClientDataSet& pacjenci);
    // The check messages of the codes within the scope, joined by separator.
    virtual std::string OpisyBledowNFZ(const std::string& kody, const std::string& zakres,
                                       const std::string& separator);
};

struct DeclarationProgramContext {
    const TQelParamList* Params = nullptr;    // dictionary Dekl_TypListy
    const TQelParamList* Formats = nullptr;   // [Display] DateFormat
    DeclarationChecks* Checks = nullptr;
    // Opens a list narrowed by a saved condition (the framework's runner,
    // read-only); without it such a list is refused.
    std::function<void(TQelClientDataSet& dataSet, const std::string& listSql, const std::vector<Variant>& params,
                       const std::string& condition, const std::string& paramLines)>
        OpenWithCondition;
    // "Today" (the workstation's day when not set).
    std::function<TDateTime()> Today;
};

// ---- routines without the database -----------------------------------------

// A condition as SQL text with its values in order.
struct DeclarationCondition {
    std::string Where;   // without "WHERE"; empty: no condition
    std::vector<Variant> Params;
};

// The condition of the declaration list (alias D for the declaration, P for
// the patient, Z for the unit) from a condition object; `dzien` is the
// reference day of "valid on".
DeclarationCondition WarunekWykazuDeklaracji(const TQelOpenDataObject& warunki, TDateTime dzien);
// The condition of DeklaracjeNFZOtworz (declarations alone, alias D).
DeclarationCondition WarunekDeklaracji(const TQelOpenDataObject& warunki, TDateTime dzien);
// An order from the caller's column names (","-separated, each may end in
// " DESC"): only known columns pass, anything else raises; the table's own
// columns get the alias.
std::string KolejnoscWykazuDeklaracji(const std::string& kolumny, const std::string& alias);

// The NFZ age group of an age.
struct GrupaWiekowaDeklaracji {
    int Numer = 6;
    int Od = 0;
    int Do = 0;
    std::string Opis;
};
GrupaWiekowaDeklaracji WyznaczGrupeWiekowa(int lata, int miesiace, int t1, const std::string& jednostkaT1, int t2,
                                           int t3, int t4);
// The text of the last NFZ message of a declaration version.
std::string OpisStatusuNFZDeklaracji(const std::string& kod, TDateTime data, const std::string& formatDaty);
// The problems of an NFZ verification reply: "Kod: ", "Opis: ", "Dod.wyj.: "
// parts joined by ", "; a reply that does not parse gives a note instead.
std::string ProblemyNFZDeklaracji(const std::string& xml);
// Born at most 180 whole days before `dzien`.
bool NoworodekDeklaracji(TDateTime dataUrodzenia, TDateTime dzien);
// Ended on or before its start.
bool OkresDeklaracjiBledny(TDateTime poczatek, TDateTime koniec);
// Reported to NFZ: the status is exactly one of "WD", "PD", "WRD", "RD".
bool DeklaracjaPrzekazanaDoNFZ(const std::string& statusNFZ);
// What deleting a declaration takes: the ordinary question; the question of
// an erroneous declaration NFZ has; or a refusal (NFZ has a sound one).
enum class UsuwanieDeklaracji { Pytanie, PytanieBledna, Odmowa };
UsuwanieDeklaracji ZasadaUsuwaniaDeklaracji(const std::string& statusNFZ, bool bledna);

// What the patient register asks of the declarations, on its own query:
// the declarations of a patient still active at a date (end null, the zero
// date or after it), closing them with that date, and the declaration
// fields of a patient's calculated set.
int AktywneDeklaracjeNaDzien(TQelClientDataSet& query, std::int64_t pacjent, TDateTime data);
void ZamknijDeklaracjeNaDzien(TQelClientDataSet& query, std::int64_t pacjent, TDateTime data);
void PolaDeklaracjiPacjenta(TQelFields& fields, TQelClientDataSet& query, std::int64_t pacjent);

// What the list's rows look up, read for the whole list before it opens:
// the first date under the row's carer where an earlier version has one,
// the rows meeting another row of their patient and list, and each patient's
// current telephones.
struct DeclarationListLookUps {
    std::map<std::pair<std::int64_t, std::int64_t>, TDateTime> FirstStart;   // (number, version)
    std::map<std::pair<std::int64_t, std::int64_t>, int> Overlapping;        // (number, version)
    std::unordered_map<std::int64_t, std::string> Telephones;                // patient
};

class DeclarationListRows;

class TdmDeklaracjeNFZ {
public:
    TdmDeklaracjeNFZ(TdmSystem& system, DeclarationProgramContext context = {});
    ~TdmDeklaracjeNFZ();
    TdmDeklaracjeNFZ(const TdmDeklaracjeNFZ&) = delete;
    TdmDeklaracjeNFZ& operator=(const TdmDeklaracjeNFZ&) = delete;

    LoggedClientDataSet DeklaracjeNFZ;
    TQelClientDataSet WykazDeklaracjiNFZ;
    TQelClientDataSet DeklaracjaZbiorcza;
    TQelClientDataSet RozliczoneDeklaracje;

    // The owner's patients dataset (the NFZ checks before post read it).
    TQelClientDataSet* Pacjenci = nullptr;
    std::int64_t PacjentDeklaracji() const { return pacjentDeklaracji_; }

    void DeklaracjeNFZOtworz(const TQelOpenDataObject& warunki, const std::string& kolejnosc);
    void DeklaracjeNFZOtworz(std::int64_t numer);
    void DeklaracjeNFZOtworz(std::int64_t pacjent, const std::string& lista, TDateTime data);
    void RozliczoneDeklaracjeOtworz(const TQelOpenDataObject& warunki, const std::string& kolejnosc);
    void DeklaracjeNFZWyczysc();
    // The list's state (its date, age limits and summary mode) is read when
    // it opens and holds until it opens again.
    void WykazDeklaracjiNFZOtworz(const TQelOpenDataObject& warunki);
    void WykazDeklaracjiNFZZamknij();

    void DeklaracjeNFZNowa(TQelClientDataSet& pacjenci, int typListy);
    void DeklaracjeNFZWersjaPlus(TQelClientDataSet& pacjenci);
    void PacjenciDoDeklaracji(TQelClientDataSet& pacjenci);
    void AdresyDoDeklaracji(TQelClientDataSet& pacjenci);
    bool ZmianyAdresyDoDeklaracji(TQelClientDataSet& pacjenci);
    void DeklaracjeNFZZapisz();
    // The first other open declaration (number, version) of the edited
    // row's patient and list; (0, 0) when none.
    std::pair<std::int64_t, std::int64_t> InnaOtwartaDeklaracja();
    // Saves the edited row; with a declaration given, that one ends the day
    // before the row's start in the same transaction. A refused save leaves
    // both as they were and the row in edit with what was typed.
    void DeklaracjeNFZZapisz(std::pair<std::int64_t, std::int64_t> zamknij);
    // The current row's personal data differ from the patient's: the
    // address, the birth date (or none), or a PESEL the patient has.
    bool NieaktualneDaneOsobowe(TQelClientDataSet& pacjenci);
    // The current row takes the patient's address, birth date and PESEL and
    // is saved (the version stays).
    void UzupelnijDaneOsobowe(TQelClientDataSet& pacjenci);
    // The active primary-care units of the kind ("L", "P", ...) by name.
    std::vector<std::pair<std::int64_t, std::string>> PlacowkiPOZ(const std::string& typ);
    // The only primary-care unit with a unit number where the person is
    // employed; 0 when none or several.
    std::int64_t JedynaPlacowkaPOZOsoby(std::int64_t osoba);
    // The school's unit, REGON, types and fluoride prophylaxis into the
    // edited row.
    void SzkolaDoDeklaracji(std::int64_t szkola);
    // The messages (scope "DK") of the failed NFZ checks of the current row
    // against the current patient, one a line; empty without a row.
    std::string BledyDeklaracji();
    // A positive eWUŚ answer of the patient on or before the day.
    bool PozytywneEWUS(std::int64_t pacjent, TDateTime dzien);
    void DeklaracjeNFZAnuluj();
    void DeklaracjeNFZUsun();

    void DeklaracjaZbiorczaUtworz(const TQelOpenDataObject& warunki);

    TQelDataTestResult TestDanychDeklaracji(TQelFields& fields, TQelDataTestMode mode, std::string& message);

private:
    void Prepare(TQelClientDataSet& ds, const std::string& name, const std::string& table);
    void Reopen(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params);
    void DefineCalcFields();
    void BeforePost();
    // Inside the saving transaction: the row and its predecessor's end.
    void ApplyDeclaration();
    TDateTime Today() const;
    std::string DateFormat() const;
    bool State(const std::string& key);
    void CalcDeclaration(TQelFields& f, TQelClientDataSet* q);
    void CalcList(TQelFields& f, TQelClientDataSet* q);
    void ReadListLookUps(const DeclarationCondition& c);
    // The carers, units, schools, insurers and other submitters of the
    // list's rows, read once for the list.
    void FillListPeople(TQelProviderResult& rows);

    TdmSystem& system_;
    DeclarationProgramContext context_;
    DeclarationChecks defaultChecks_;
    std::vector<TQelSqlProvider*> providers_;
    TQelClientDataSet query_;
    TQelClientDataSet calcQuery_;
    TQelClientDataSet listQuery_;
    std::int64_t pacjentDeklaracji_ = 0;
    bool filling_ = false;
    std::string lastSql_;
    std::vector<Variant> lastParams_;
    DeclarationListLookUps listLookUps_;
    struct ListState {
        TDateTime Stan = 0;
        int Wiek6 = 0;
        std::string LWiek6;
        int Wiek18 = 0, Wiek40 = 0, Wiek65 = 0;
        bool Summary = false, ProblemNfz = false;
        TDateTime Dzisiaj = 0;
    };
    ListState listState_;
    std::unique_ptr<DeclarationListRows> listRows_;
};

} // namespace qel
