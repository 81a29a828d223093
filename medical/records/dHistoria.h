#pragma once
// The medical history (table Historia): one dated entry of a patient's
// record per row, its structured memo DANE as one record, and the items of an
// enteral-feeding plan hanging on an entry. Every change, addition and
// deletion asks the visit context object first (NFZ, settlement and
// signature locks) and runs the history's own data checks.
#include "QelClientDataSet.h"
#include "QelMemoDataSets.h"
#include "dSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TQelOpenDataObject;
struct SqlFragment;
struct HistoriaCalcContext;
class TQelParamList;
class TQelSqlProvider;
class TobjTestyNFZiPodpisu;

struct HistoriaContext {
    // [Display] DateFormat: the format of date fields that have none.
    const TQelParamList* Formats = nullptr;
    // The program parameters (specialities dictionaries).
    const TQelParamList* Params = nullptr;
};

// The built-in lines ("code=text") of the history dictionaries: TypyProcedur,
// RodzajeHistorii, OsobyOperacji, RodzajeZnieczulen, EtapyPACS,
// PrzebiegPorodu, RodzajeDiet (none built in); empty for any other name.
const std::vector<std::string>& DomyslnySlownikHistorii(const std::string& slownik);
// The text of a code: the program's dictionary, else the built-in one.
std::string OpisKoduHistorii(const std::string& slownik, const std::string& kod);
// The structure lines of the memo record HistoriaMemo.
const std::vector<std::string>& StrukturaHistoriaMemo();

// The signature text of an entry: "Podpisano " + the signing time, and
// ", zmieniano : " + the last change when it came after the signing; empty
// when the stay's signed history document holds no signature of the entry.
// The times are written in dateFormat (the user's) followed by " HH:nn".
std::string OpisPodpisuProcedury(TQelClientDataSet& query, std::int64_t pacjent, std::int64_t pobyt,
                                 std::int64_t klucz, const std::string& dateFormat);

// The signing time of an entry and its last change (0: none).
struct PodpisWpisu {
    TDateTime Podpisano = 0;
    TDateTime Zmieniono = 0;
    bool JestPodpis() const { return Podpisano != 0; }
    bool ZmianyPoPodpisie() const { return Podpisano != 0 && Zmieniono > Podpisano; }
    // The text described at OpisPodpisuProcedury.
    std::string Opis(const std::string& dateFormat) const;
};
PodpisWpisu PodpisProcedury(TQelClientDataSet& query, std::int64_t pacjent, std::int64_t pobyt, std::int64_t klucz);

class TdmHistoria {
public:
    explicit TdmHistoria(TdmSystem& system, HistoriaContext context = {});
    ~TdmHistoria();
    TdmHistoria(const TdmHistoria&) = delete;
    TdmHistoria& operator=(const TdmHistoria&) = delete;

    LoggedClientDataSet Historia;
    TQelMemoRecordDataSet HistoriaMemo;
    LoggedClientDataSet PozLeczDojelit;
    // Read-only: entries with a procedure joined with their patient, unit,
    // person and procedure.
    TQelClientDataSet WykazHistorii;

    // The visit context object; null: no visit questions are asked.
    TobjTestyNFZiPodpisu* objDaneWizyty = nullptr;
    bool ObslugaPACS = false;
    bool ObslugaApteczki = false;
    bool ImportZZewnatrz = false;
    bool WCzasiePodpisu = false;

    std::int64_t KluczHistorii() const;
    // Opens that one entry; 0: a new key, the empty dataset on it and an
    // appended row with only KLUCZ set.
    void SetKluczHistorii(std::int64_t klucz);
    void HistoriaOtworz(std::int64_t klucz) { SetKluczHistorii(klucz); }
    // The screens' cuts (the condition's State names the screen); a
    // condition that names nothing leaves the dataset closed.
    void HistoriaOtworz(const TQelOpenDataObject& warunki);
    void ObserwacjeOtworz(const TQelOpenDataObject& warunki);
    void PielegniarkeOtworz(const TQelOpenDataObject& warunki);
    void WykazHistoriiOtworz(const TQelOpenDataObject& warunki);
    void WykazHistoriiOtworz(std::int64_t pobyt, std::int64_t zaklad, std::int64_t wizyta);
    void WykazHistoriiOtworz(std::int64_t zlecenie);
    void WykazHistoriiOtworzDlaKlucza(std::int64_t klucz);
    // The examination record of a visit or ward stay that names none of its
    // own: the entry of that patient, stay, visit and unit without a
    // procedure, of type and kind "B"; 0 when there is none.
    std::int64_t KluczBadaniaWizyty(std::int64_t pacjent, std::int64_t pobyt, std::int64_t wizyta,
                                    std::int64_t zaklad);
    // The look-up queries the calculated fields ran so far.
    int ZapytaniaWyliczen() const { return lookUps_; }
    void HistoriaTestNFZiPodpisuBeforeInsert(std::int64_t pacjent, std::int64_t pobyt, std::int64_t wizyta);
    void HistoriaAppend();
    void HistoriaZapisz();
    void HistoriaAnuluj();
    void HistoriaUsun();
    void HistoriaWyczysc();
    // Binds HistoriaMemo to DANE of the current entry.
    void PodlaczMemo();

    void PozLeczDojelitOpenHist(std::int64_t historia);
    void PozLeczDojelitAppend(std::int64_t zlecenie, std::int64_t historia);
    void PozLeczDojelitZapisz();
    void PozLeczDojelitAnuluj();
    void PozLeczDojelitUsun();
    void PozLeczDojelitWyczysc();

    // The data test of Historia (run by the dataset with its mode).
    TQelDataTestResult TestDanychHistorii(TQelDataTestMode mode, std::string& message);

    // Dataset state at the last save or cancel.
    TDataSetState StanPrzyZapisie() const { return historiaState_; }

private:
    void Run(const std::function<void()>& work);
    std::int64_t NowyKlucz();
    void OpenKey(std::int64_t klucz);
    bool ModeFlags() const { return ObslugaPACS || ImportZZewnatrz || ObslugaApteczki; }
    bool Exists(const std::string& sql, const std::vector<Variant>& params);
    void BeforeEdit();
    void BeforePost();
    void AfterPost();
    void BeforeDeleteQuestions();
    void BeforeDeleteUpdates();
    void RunDeleteUpdates();
    void RunAfterPost();
    void BindDateRules(TQelClientDataSet& ds);
    void ApplyFormats(TQelClientDataSet& ds);
    HistoriaCalcContext CalcContext();
    void OpenStatement(TQelClientDataSet& ds, const SqlFragment& statement);

    TdmSystem& system_;
    HistoriaContext context_;
    std::vector<TQelSqlProvider*> providers_;
    TQelClientDataSet query_;
    TQelClientDataSet calcQuery_;
    int lookUps_ = 0;
    TDataSetState historiaState_ = TDataSetState::dsInactive;
    // Side updates of a delete and the after-post call, held until the
    // write transaction when the dataset acted outside one.
    std::int64_t pendingOrder_ = 0;
    std::int64_t pendingOperation_ = 0;
    std::int64_t pendingPacjent_ = 0;
    std::int64_t pendingPobyt_ = 0;
    bool deletePending_ = false;
    bool afterPostPending_ = false;
    bool afterPostSettlement_ = false;
    std::int64_t afterPostKey_ = 0;
};

} // namespace qel
