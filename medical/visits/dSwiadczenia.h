#pragma once
// The NFZ services dictionary (table Swiadczenia) with its points per year
// and package, the units allowed to give a service and its ICD-10 codes; the
// rules before a service is saved or deleted; and the services list of the
// look-ups, joined with the contract products and month rows of the units,
// with the JGP group data of specialist care worked out per row.
#include "QelClientDataSet.h"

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

struct SwiadczeniaContext {
    // Where the writes run; null: the database session's runner.
    std::shared_ptr<TransactionRunner> Runner;
};

// The ORDER BY text of an order the services lists allow (any letter case,
// "ASC"/"DESC" after a column, several joined by ","); "" for anything else.
// Empty text: "SW.Symbol".
std::string KolejnoscWykazuSwiadczen(const std::string& order);

class TdmSwiadczenia {
public:
    explicit TdmSwiadczenia(TdmSystem& system, SwiadczeniaContext context = {});
    ~TdmSwiadczenia();
    TdmSwiadczenia(const TdmSwiadczenia&) = delete;
    TdmSwiadczenia& operator=(const TdmSwiadczenia&) = delete;

    TQelClientDataSet Swiadczenia;
    TQelClientDataSet Punkty_swiadczen;
    TQelClientDataSet SwiadczeniaZakladu;   // with the unit's NAZWA and IDENT
    TQelClientDataSet Swiadczenia_ICD10;    // with the calculated Nazwa
    TQelClientDataSet WykazSwiadczen;       // the look-ups' list

    std::int64_t KluczSwiadczenia() const { return FKluczSwiadczenia; }
    // While on, moving in Swiadczenia opens the current service's details.
    bool Synchronizacja() const { return FSynchronizacja; }
    void SetSynchronizacja(bool value) { FSynchronizacja = value; }

    // The whole dictionary.
    void SwiadczeniaOtworz();
    // One service; 0 takes a new key and appends the service and a points row.
    void SwiadczeniaOtworz(std::int64_t AKlucz);
    // Conditions Aktywne ("T"/"N"), Nazwa, Symbol (both literal, anywhere in
    // the text), Rok (a points row of that year); ordering Order.
    void SwiadczeniaOtworz(const TQelOpenDataObject& AOpenDataObject);
    // The list (AQuery null) or the distinct contract products of the same
    // selection into AQuery (KOD_PROD, NAZWA_PROD ordered by KOD_PROD).
    void WykazSwiadczenOtworz(const TQelOpenDataObject& AOpenDataObject, TQelClientDataSet* AQuery = nullptr);
    void PunktyOtworz(std::int64_t ASwiadczenie, int ARok);

    void SwiadczeniaNowe();
    void SwiadczeniaZapisz();
    void SwiadczeniaAnuluj();
    void SwiadczeniaUsun();
    void SwiadczeniaWyczysc();
    void PunktySwiadczenNowe();
    void PunktySwiadczenZapisz();

    // The calculated fields of one row of WykazSwiadczen.
    void WyliczPolaWykazuSwiadczen(TQelFields& fields);

private:
    void Run(const std::function<void()>& work);
    bool Exists(const std::string& sql, const std::vector<Variant>& params);
    std::int64_t NowyKlucz(const char* procedure);
    void CheckBeforePost(TQelClientDataSet& ds);
    std::string DeleteRefusal(std::int64_t klucz);
    void DeleteDetails(std::int64_t klucz);
    void OpenDetails();
    void CloseDetails();
    void Apply(TQelClientDataSet& ds);

    TdmSystem& system_;
    SwiadczeniaContext context_;
    TQelSqlProvider* prvSwiadczenia = nullptr;
    TQelSqlProvider* prvPunkty_swiadczen = nullptr;
    TQelSqlProvider* prvWykazSwiadczen = nullptr;
    TQelSqlProvider* prvSwiadczeniaZakladu = nullptr;
    TQelSqlProvider* prvSwiadczenia_ICD10 = nullptr;
    TQelSqlProvider* queryProvider_ = nullptr;
    TQelClientDataSet query_;
    std::int64_t FKluczSwiadczenia = 0;
    TDataSetState FSwiadczeniaState = TDataSetState::dsInactive;
    TDataSetState FPunktyState = TDataSetState::dsInactive;
    bool FSynchronizacja = false;
};

} // namespace qel
