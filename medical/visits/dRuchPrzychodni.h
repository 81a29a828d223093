#pragma once
// Clinic visits (table RuchPrzychodni): the current visit with its
// structured memo and physiotherapy procedures, the advice ranges of a
// primary-care visit, the summary of the patient's previous visit and the
// in-memory referral list. Every change is guarded by the visit object's
// NFZ and signature locks; a save numbers the visit for NFZ and runs the
// NFZ checks; a delete releases the order and card items the visit carried
// out.
#include "QelClientDataSet.h"
#include "QelMemoDataSets.h"
#include "QelModuleWork.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "dSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qel {

class DaneWizytyPrzychodni;
class SprawdzeniaNFZ;
class TQelOpenDataObject;
class TQelSqlProvider;
class TobjTestyNFZiPodpisu;
class TransactionRunner;
class CenyIProwizjeWizyt;

struct RuchPrzychodniContext {
    // Dictionaries ([ZakresPorady_Pielegniarka], [DokUbezp_TypPlatnika] ...).
    const TQelParamList* Params = nullptr;
    // [Display] DateFormat and CzasDlaPrzychodni, [Edit] CzasDlaPrzychodni.
    const TQelParamList* Formats = nullptr;
    // [Domyslne] KCh, [Firma] Klucz.
    const TQelParamList* Variables = nullptr;
    // Where the writes run; null: the database session's runner.
    std::shared_ptr<TransactionRunner> Runner;
    // The NFZ checks; null: the base answering no codes.
    SprawdzeniaNFZ* Nfz = nullptr;
    // Prices and commissions of the visit reports; null: the base (0).
    CenyIProwizjeWizyt* Ceny = nullptr;
    // Today's date; 0: the workstation's clock.
    TDateTime Today = 0;
};

// The structure lines of the visit memo (also read by the office forms).
const std::vector<std::string>& StrukturaRuchuPrzychodniMemo();

// A visit context registers it as its named object "dmRuchPrzychodni".
class TdmRuchPrzychodni : public QelObject {
public:
    TdmRuchPrzychodni(TdmSystem& system, RuchPrzychodniContext context = {});
    ~TdmRuchPrzychodni();
    TdmRuchPrzychodni(const TdmRuchPrzychodni&) = delete;
    TdmRuchPrzychodni& operator=(const TdmRuchPrzychodni&) = delete;

private:
    // The providers of the visit lists, taken on first use and returned
    // after the lists are gone.
    std::shared_ptr<void> wykazyProviders_;

public:
    LoggedClientDataSet RuchPrzychodni;          // the current visit
    TQelMemoRecordDataSet RuchPrzychodniMemo;    // DANE of the visit as fields
    TQelMemoFileDataSet ProceduryFizjoterapii;   // [Rehabilitacja.Procedury] of DANE
    TQelClientDataSet ZakresyPorad;
    TQelClientDataSet PoprzRuchPrzychMemo;       // the previous-visit summary
    TQelClientDataSet Skierowania;               // the patient's referrals
    // The visit lists: visits; visits with their procedures; visits with
    // their NFZ services.
    TQelClientDataSet WykazRuchuPrzychodni;
    TQelClientDataSet RuchPrzychodniIProcedury;
    TQelClientDataSet RuchPrzychodniISwiadczenia;

    // The visit context; the eWUŚ step and the kind need it to offer
    // DaneWizytyPrzychodni as well. May be null.
    TobjTestyNFZiPodpisu* objDaneWizyty = nullptr;
    // The patient dataset handed to the NFZ checks; may be null.
    TQelClientDataSet* Pacjenci = nullptr;
    bool ObslugaBledowDlaNFZ = false;
    bool ImportZZewnatrz = false;
    bool PoprzRuchPrzychMemoOsobaBiezaca = false;

    void RuchPrzychodniOtworz(std::int64_t APobyt, std::int64_t AZaklad, std::int64_t AWizyta, bool BezAnulowanych);
    void RuchPrzychodniOtworz(std::int64_t AKlucz);
    // pacjent, zaklad, HistoriaOd, HistoriaDo of the argument.
    void RuchPrzychodniOtworz(const TQelOpenDataObject& AOpenDataObject, bool BezAnulowanych);
    void RuchPrzychodniZapisz();
    void RuchVovarevareDnuluj();
    void RuchPrzychodniUsun();
    void RuchPrzychodniWyczysc();
    TDataSetState FRuchPrzychodniState() const { return state_; }

    void ZakresyPoradOtworz(std::int64_t APobyt, std::int64_t AWizyta);
    void ZakresyPoradAppend();
    void ZakresyPoradZapisz();
    void ZakresyPoradAnuluj();
    void ZakresyPoradUsun();
    void ZakresyPoradUsunAll();
    void ZakresyPoradWyczysc();

    // --- the visit lists (read-only)
    // The program is Vovarevared: its lists read no KtoZmienial and have no
    // medical-event filter.
    bool ListyVovarevared = false;
    // Opens a list narrowed by the filter's saved condition (the controls'
    // filter); null: a list with a condition is refused.
    std::function<void(TQelClientDataSet& dataSet, const std::string& listSql, const std::vector<Variant>& params,
                       const std::string& condition, const std::string& paramLines)>
        OpenWithCondition;
    // The visit of a unit with that NFZ key, in place of a caller's own
    // condition text.
    void WykazRuchuPrzychodniOtworz(std::int64_t AZaklad, std::int64_t AIdNfz, const std::string& AOrder);
    void WykazRuchuPrzychodniOtworz(const TQelOpenDataObject& AOpenDataObject);
    void WykazRuchuPrzychodniWyczysc();
    void RuchPrzychodniIProceduryOtworz(const TQelOpenDataObject& AOpenDataObject, const std::string& AOrder);
    void RuchPrzychodniISwiadczeniaOtworz(const TQelOpenDataObject& AOpenDataObject, const std::string& AOrder);

    // The change rules of the referral list bound to the same-named fields
    // of another record (a frame editing a basis or insurance record); the
    // names bound.
    std::vector<std::string> RegulySkierowanDla(TQelClientDataSet& ds);

    void DaneZEwusDoDozodoru();
    void PobierzPoprzednieUbezpieczenie();
    void PobierzDanePoprzedniejWizyty();
    void ZamknijDanePoprzedniejWizyty();

private:
    struct Wykazy;
    Wykazy& ListyWizyt();
    void NowyWykazCen();
    void OtworzWykaz(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params,
                     const std::string& warunek, const std::string& parametry, const std::string& co);
    void Reopen(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params);
    void ApplyFormats(TQelClientDataSet& ds);
    DaneWizytyPrzychodni* Obiekt() const;
    SprawdzeniaNFZ& Nfz();
    TDateTime Dzis() const;
    void AfterInsert();
    void BeforeEdit();
    void BeforePost();
    void AfterPost();
    void BeforeDelete();
    void NumerNfz();
    void MemoChanged(DataSetField& field);

    TdmSystem& system_;
    RuchPrzychodniContext context_;
    std::unique_ptr<SprawdzeniaNFZ> baseNfz_;
    TQelSqlProvider* ruchProvider_ = nullptr;
    TQelSqlProvider* zakresyProvider_ = nullptr;
    TQelSqlProvider* queryProvider_ = nullptr;
    TQelSqlProvider* calcProvider_ = nullptr;
    TQelClientDataSet query_;
    ModuleWork work_{system_, query_, &context_.Runner};
    TQelClientDataSet calcQuery_;
    TDataSetState state_ = TDataSetState::dsBrowse;
    bool savingNew_ = false;
    std::string ostatniTytulUbezp_;
};

} // namespace qel
