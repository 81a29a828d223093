#pragma once
// Stays (table Pobyty): one current stay for editing with its structured
// memo, the stay list of the look-up and export screens, the numbering of
// new stays in the register books and for NFZ, and the guards before a stay
// is edited, saved or deleted (the visit object's NFZ and signature locks,
// the stay lock, the stay's own data test).
#include "QelClientDataSet.h"
#include "QelMemoDataSets.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "dSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TQelOpenDataObject;
class TQelSqlProvider;
class TobjTestyNFZiPodpisu;
class TransactionRunner;

// The program around the module; every pointer may be null.
struct PobytyProgramContext {
    // [RodzajPobytu], [StanyPobytu], [DokUbezp_TypPlatnika],
    // [SpecjalnosciLekarskie], [WykazSpecjalnosci], [TypSkierowania] ...
    const TQelParamList* Params = nullptr;
    // [Display] DateFormat and CzasRejestracji, [Edit] CzasRejestracji.
    const TQelParamList* Formats = nullptr;
    // [Firma] Klucz (the own firm of the referral descriptions).
    const TQelParamList* Variables = nullptr;
    // Where the writes run; null: the database session's runner.
    std::shared_ptr<TransactionRunner> Runner;
    // Opens a list narrowed by the user's condition (the saved-condition
    // filter of the controls, in a read-only transaction); null: lists with
    // a condition are refused.
    std::function<void(TQelClientDataSet& dataSet, const std::string& listSql, const std::vector<Variant>& params,
                       const std::string& condition, const std::string& paramLines)>
        OpenWithCondition;
    // Today's date; 0: the workstation's clock.
    TDateTime Today = 0;
};

// The built-in stay dictionaries ([DokUbezp_TypPlatnika]) as a parameter
// text for TQelProgram::RegisterDefaultParams; the descriptions read them
// when the parameters handed in lack the section.
std::string StayDictionariesText();

// Columns the stay lists may be ordered by (each optionally DESC).
bool DozwolonaKolejnoscPobytow(const std::string& order);

class TdmPobyty {
public:
    TdmPobyty(TdmSystem& system, PobytyProgramContext context = {});
    ~TdmPobyty();
    TdmPobyty(const TdmPobyty&) = delete;
    TdmPobyty& operator=(const TdmPobyty&) = delete;

    LoggedClientDataSet Pobyty;          // the current stay
    TQelClientDataSet WykazPobytow;      // the stay list
    TQelMemoRecordDataSet PobytyMemo;    // DANE of the current stay as fields

    // The visit context: NFZ and signature locks; when it also offers the
    // visit object's services, the stay lock and the register books.
    TobjTestyNFZiPodpisu* objDaneWizyty = nullptr;
    std::string TypWizyty;
    std::int64_t Zaklad = 0;
    std::int64_t Wizyta = 0;
    bool ImportZZewnatrz = false;
    bool ObslugaBledowDlaNFZ = false;

    std::int64_t KluczPobytu() const { return klucz_; }
    // 0 or less: a new stay with a key from DAJ_POBYT (appended, not saved).
    void SetKluczPobytu(std::int64_t klucz);
    void PobytyOtworz(std::int64_t klucz) { SetKluczPobytu(klucz); }
    // PobytyZglData, PobytyPacjent, PobytyZaklad, PobytyRodzaj; none: nothing opened.
    void PobytyOtworz(const TQelOpenDataObject& warunki);
    void WykazPobytowOtworz(const TQelOpenDataObject& warunki, bool AWszystkieTypyPobytow = false);
    void PobytyZapisz();
    void PobytyAnuluj();
    void PobytyUsun();
    void PobytyWyczysc();
    void WykazPobytowWyczysc();
    void DaneZEwusDoPobytu();
    TDataSetState FPobytyState() const { return pobytyState_; }

    // The stay's data test (also run by the dataset for every mode).
    TQelDataTestResult TestDanychPobytu(TQelFields& fields, TQelDataTestMode mode, std::string& message);

private:
    void BeforeEdit();
    void BeforePost();
    void AfterPost();
    void BeforeDelete();
    std::string UnitGroup() const;
    void ApplyPobyty(bool post);
    void ApplyFormats(TQelClientDataSet& ds);

    TdmSystem& system_;
    PobytyProgramContext context_;
    TQelSqlProvider* pobytyProvider_ = nullptr;
    TQelSqlProvider* wykazProvider_ = nullptr;
    TQelSqlProvider* queryProvider_ = nullptr;
    TQelSqlProvider* calcProvider_ = nullptr;
    TQelClientDataSet query_;
    ModuleWork work_{system_, query_, &context_.Runner};
    TQelClientDataSet calcQuery_;
    std::int64_t klucz_ = 0;
    TDataSetState pobytyState_ = TDataSetState::dsBrowse;
    std::string ostatniTytulUbezp_;
};

// The calculated fields of a stay record and of the stay list. query is a
// spare dataset on the main database; params and formats may be null.
struct PobytyCalcContext {
    TQelClientDataSet* Query = nullptr;
    const TQelParamList* Params = nullptr;
    const TQelParamList* Formats = nullptr;
    const TQelParamList* Variables = nullptr;
};
void WyliczPolaPobytu(TQelFields& pola, const PobytyCalcContext& c);
void WyliczPolaWykazuPobytow(TQelFields& pola, const PobytyCalcContext& c);
void WyliczPolaStanuPobytu(TQelFields& pola, const PobytyCalcContext& c);
void WyliczPoprzedniPobyt(TQelFields& pola, const PobytyCalcContext& c);

} // namespace qel
