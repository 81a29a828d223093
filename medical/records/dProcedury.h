#pragma once
// The procedures dictionary (table Procedury) with its look-up list, and the
// procedures of organisational units (ProceduryZakladu): the checks before a
// procedure is saved or deleted and the links of units to procedures.
#include "ImportICD9.h"
#include "QelClientDataSet.h"
#include "QelModuleWork.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;
class TQelSqlProvider;
class TransactionRunner;

struct ProceduryContext {
    // Where the writes run; null: the database session's runner.
    std::shared_ptr<TransactionRunner> Runner;
    // Opens the look-up list narrowed by a saved condition (the condition
    // filter of the controls, in a read-only transaction); null: such lists
    // are refused.
    std::function<void(TQelClientDataSet& dataSet, const std::string& listSql, const std::vector<Variant>& params,
                       const std::string& condition, const std::string& paramLines)>
        OpenWithCondition;
};

// The built-in procedure types ("B=Badanie lekarskie", ...), used when the
// program has no dictionary TypyProcedur of its own.
const std::vector<std::string>& DomyslneTypyProcedur();
// The text of a procedure type: the program's dictionary, else the built-in one.
std::string OpisTypuProcedury(const std::string& typ);

// Columns the look-up list may be ordered by (any case, "DESC"/"ASC" after a
// column allowed, several joined by ","); the ORDER BY text, or "" when the
// text names anything else.
std::string KolejnoscWykazuProcedur(const std::string& order);

class TdmProcedury {
public:
    explicit TdmProcedury(TdmSystem& system, ProceduryContext context = {});
    ~TdmProcedury();
    TdmProcedury(const TdmProcedury&) = delete;
    TdmProcedury& operator=(const TdmProcedury&) = delete;

    TQelClientDataSet Procedury;
    TQelClientDataSet WykazProcedur;      // the look-up list (OpisAktywna calculated)
    TQelClientDataSet ProceduryZakladu;   // links of units to procedures

    // An import is running: the checks before post are off.
    bool WczasieImportu = false;

    void ProceduryOtworz(std::int64_t klucz);
    // Closes Procedury; no conditions are read.
    void ProceduryOtworz(const TQelOpenDataObject& warunki);
    // Conditions MKPM, Symbol, KodBadaniaNFZ, Nazwa, Typ, Aktywna,
    // DlaZakladu with zaklad, DlaNFZ; ordering Order; a saved condition Sql
    // with its values SqlParams.
    void WykazProcedurOtworz(const TQelOpenDataObject& warunki);
    void ProceduryAppend();
    void ProceduryZapisz();
    void ProceduryAnuluj();
    void ProceduryUsun();
    void ProceduryWyczysc();

    // True when the unit has at least one procedure of its own.
    bool ZakladMaProcedury(std::int64_t zaklad);
    // Opens the caller's dataset (with its own provider) on one procedure.
    static void OtworzProcedure(TQelClientDataSet& dataSet, std::int64_t klucz);

    // The units that perform the procedure, by unit name; 0 closes them.
    void JednostkiProceduryOtworz(std::int64_t procedura);
    // Links the unit to the open procedure and saves the link; a unit the
    // procedure already lists is refused.
    void DolaczZakladWykonujacy(std::int64_t zaklad);
    void PodlaczProcedureZakladu(std::int64_t zaklad, std::int64_t procedura, bool bezZapisu);
    // The procedures the unit performs, by procedure name; 0 closes them.
    void ProceduryZakladuOtworz(std::int64_t zaklad);
    // Links the procedure to the unit opened there and saves the link; one the
    // unit lists already is refused with "Procedura występuje w wykazie
    // wykonywanych".
    void DolaczProcedureWykonywana(std::int64_t procedura);
    void OdlaczProcedureZakladu();
    void ProceduryZakladuZapisz();
    void ProceduryZakladuAnuluj();

    // The NFZ ICD-9 dictionary file imported into the table (its own
    // transaction); the open procedure is closed first.
    WynikImportuICD9 ImportujWykazICD9(const std::string& plik, const ImportICD9Opcje& opcje);

private:
    // One unit-procedure row added and saved; a pair already stored (or
    // stored by another workstation in between) refused with the text.
    void DolaczPare(std::int64_t zaklad, std::int64_t procedura, const char* juzJest);
    void CheckBeforePost(TQelClientDataSet& ds);
    std::string DeleteRefusal(std::int64_t klucz);
    void CalculateLink(TQelFields& fields);
    void Apply(TQelClientDataSet& ds);

    TdmSystem& system_;
    std::int64_t zakladProcedur_ = 0;   // the unit ProceduryZakladuOtworz opened
    ProceduryContext context_;
    TQelSqlProvider* proceduryProvider_ = nullptr;
    TQelSqlProvider* wykazProvider_ = nullptr;
    TQelSqlProvider* zakladuProvider_ = nullptr;
    TQelSqlProvider* queryProvider_ = nullptr;
    TQelClientDataSet query_;
    ModuleWork work_{system_, query_, &context_.Runner};
};

} // namespace qel
