#pragma once
// Services given to a patient (table Swiadczenia_pacjenta) and the
// patient's eligibility periods (table Uprawnienia): creating, checking,
// saving and deleting them under the visit object's NFZ and signature locks,
// the NFZ checks of a service, and the clean-up of periods no service
// points to any more. The special-settlement dictionaries are opened here
// for the forms' look-ups. The settlement side (the list of services for
// NFZ reporting, status texts, points and settled quantity, special
// settlements and purchase-invoice links) lives in SwiadczeniaOpisy.cpp and
// SwiadczeniaRozliczenia.cpp.
#include "QelClientDataSet.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "dSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class SprawdzeniaNFZ;
class TQelOpenDataObject;
class TQelSqlProvider;
class TobjTestyNFZiPodpisu;
class TransactionRunner;

struct SwiadczeniaPacjentaContext {
    // [DokUbezp_Tytul_ubezp], [DokUbezp_TypPlatnika], [DokUbezp_TypDokumentu].
    const TQelParamList* Params = nullptr;
    // [Display] DateFormat.
    const TQelParamList* Formats = nullptr;
    // [Domyslne] KCh.
    const TQelParamList* Variables = nullptr;
    std::shared_ptr<TransactionRunner> Runner;
    // The NFZ checks; null: the base answering no codes.
    SprawdzeniaNFZ* Nfz = nullptr;
    // Opens a list narrowed by the user's saved condition (the controls'
    // condition filter); null: such lists are refused.
    std::function<void(TQelClientDataSet& dataSet, const std::string& listSql, const std::vector<Variant>& params,
                       const std::string& condition, const std::string& paramLines)>
        OpenWithCondition;
    // Voivodeship, district and commune of a territorial code; null: the
    // accounting's own (JednostkiTerytorialne.h).
    std::function<std::string(const std::string&)> OpisKoduTerytorialnego;
    // Today's date; 0: the workstation's clock.
    TDateTime Today = 0;
    // The full symbol of an accounting document; null: the accounting's own
    // (SymboleDokumentow.h).
    std::function<std::string(std::int64_t)> SymbolDokumentuKsiegowego;
};

// Conditions of the service list given by name: a column of the list and the
// value it must equal. Only the list's own columns are accepted.
using WarunkiWykazuSwiadczen = std::vector<std::pair<std::string, Variant>>;

class TdmSwiadczeniaPacjenta {
public:
    TdmSwiadczeniaPacjenta(TdmSystem& system, SwiadczeniaPacjentaContext context = {});
    ~TdmSwiadczeniaPacjenta();
    TdmSwiadczeniaPacjenta(const TdmSwiadczeniaPacjenta&) = delete;
    TdmSwiadczeniaPacjenta& operator=(const TdmSwiadczeniaPacjenta&) = delete;

    LoggedClientDataSet SwiadczeniaPacjenta;
    TQelClientDataSet Uprawnienia;
    TQelClientDataSet SpecRozliczenie;
    TQelClientDataSet SpecRozliczenieWsp;
    TQelClientDataSet WykazSwiadczenPacjenta;
    TQelClientDataSet SpecjalneRozliczenia;
    TQelClientDataSet FakturyZakupu;
    // Links proposed by the forms before they are stored (in memory).
    TQelClientDataSet FakturyZakupuWstepnie;

    TobjTestyNFZiPodpisu* objDaneWizyty() const { return obj_; }
    // Also takes the unit's setting OsobodniBezWolnych of the object's
    // units module.
    void SetObjDaneWizyty(TobjTestyNFZiPodpisu* obj);
    // The patient dataset the eligibility rules read (KASACHORYCH, KLUCZ).
    TQelClientDataSet* Pacjenci = nullptr;
    bool OsobodniSw = false;
    bool ObslugaBledowDlaNFZ = false;
    bool ImportZZewnatrz = false;

    // --- services
    void SwiadczeniaPacjentaOtworz(std::int64_t AKlucz);
    void SwiadczeniaPacjentaOtworz(std::int64_t APacjent, std::int64_t APobyt);
    void SwiadczeniaPacjentaOtworz(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AZaklad,
                                   std::int64_t AWizyta);
    void SwiadczeniaPacjentaOtworz(const TQelOpenDataObject& AOpenDataObject);
    void SwiadczeniaPacjentaUtworz(const TQelOpenDataObject& AOpenDataObject, std::int64_t ASwiadczenie,
                                   std::int64_t AUmowa, std::int64_t AProdukt, std::int64_t AWyroznik, double APunkty,
                                   const std::string& AGrupper, const std::string& ASchemKrotn, TDateTime APocz,
                                   TDateTime AKon, const std::string& ARodzajObiektu);
    void SwiadczeniaAppend();
    void SwiadczeniaZapisz(bool ABezRefresh = false);
    void SwiadczeniaAnuluj();
    void SwiadczeniaUsun();
    void SwiadczeniaWyczysc();
    void SwiadczeniaTestNFZiPodpisuBeforeInsert(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AWizyta);
    void SwiadczeniaTestNFZiPodpisuBeforeInsert();

    // --- eligibility periods
    void UprawnieniaOtworz(std::int64_t APobyt);
    void UprawnieniaOtworz(std::int64_t APobyt, std::int64_t AWizyta);
    void UprawnieniaOtworz(const TQelOpenDataObject& AOpenDataObject);
    void UprawnieniaUtworz(const TQelOpenDataObject& AOpenDataObject);
    void UprawnieniaAppend();
    void UprawnieniaZapisz();
    void UprawnieniaAnuluj();
    void UprawnieniaUsun();
    void UprawnieniaWyczysc();
    void UsunUprawnieniaPobytu(std::int64_t APobyt);

    // --- dictionaries
    void SpecRozliczenieOtworz();
    void SpecRozliczenieWspOtworz();
    // The coefficients of one code valid on the day; the age limits apply
    // when the age is above 0, each indicator's limits when it is above 0.
    void SpecRozliczenieWspOtworz(const std::string& AKod, TDateTime AData, int AWiek, double AW1, double AW2);

    // --- the service list for NFZ reporting
    void WykazSwiadczenPacjentaOtworz(const TQelOpenDataObject& AOpenDataObject);
    // Raises "Niedozwolone pole warunku: " for a name that is not a column
    // of the list and "Niedozwolona kolejność sortowania: " for an order
    // outside the list's fixed orders (empty: SP.Data_od).
    void WykazSwiadczenPacjentaOtworz(const WarunkiWykazuSwiadczen& AWar, const std::string& AOrder);
    void WykazSwiadczenPacjentaWyczysc();

    // --- points and settled quantity (field change handlers)
    void SwiadczeniaPacjentaRozliczeniaChange(DataSetField& Sender);
    void SwiadczeniaPacjentaDATA_ODChange(DataSetField& Sender);
    void SwiadczeniaPacjentaMODYFIKATORChange(DataSetField& Sender);
    void SwiadczeniaPacjentaWERSJA_GRUPERAChange(DataSetField& Sender);
    void UzupelnijDILO();

    // --- special settlements and purchase-invoice links
    void SpecjalneRozliczeniaOtworz(std::int64_t ASwiadczenie);
    void SpecjalneRozliczeniaAppend();
    // Saves the settlement and the service's new combined coefficient in
    // one transaction.
    void SpecjalneRozliczeniaZapisz();
    void SpecjalneRozliczeniaAnuluj();
    void SpecjalneRozliczeniaUsun();
    void SpecjalneRozliczeniaWyczysc();
    void PrzeliczWspolczynnikiSpecRozl();
    void FakturyZakupuOtworz(std::int64_t ASwiadczenie, std::int64_t APozycja);
    void FakturyZakupuAppend();
    // Refuses a quantity not above 0 or above what remains on the line.
    void FakturyZakupuZapisz();
    void FakturyZakupuAnuluj();
    void FakturyZakupuUsun();

    // The service's data test (also run by the dataset for every mode).
    TQelDataTestResult TestDanychSwiadczenia(TQelFields& fields, TQelDataTestMode mode, std::string& message);

private:
    void Reopen(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params);
    std::string RodzajObiektu() const;
    TDateTime Dzis() const;
    SprawdzeniaNFZ& Nfz();
    void CalcSwiadczenia(TQelFields& f);
    void CalcStatusIBledy(TQelFields& f);
    void CalcRekordu(TQelFields& f);
    void CalcWykazu(TQelFields& f);
    std::string OpisBleduNFZ(TQelFields& f);
    void UstawRozliczenia();
    void ZamknijRozliczenia();
    void DefinicjaWykazu(bool opisBleduZDanych);
    void ObsluzZmiany(TQelClientDataSet& ds);
    double PunktySwiadczenia();
    double WspolczynnikSpecRozl();
    void ZapiszWspolczynnik(std::int64_t swiadczenie);
    // Posts the service, then in one transaction runs wTransakcji (other
    // rows saved with it) and writes the service.
    void ZapiszSwiadczenie(bool ABezRefresh, const std::function<void()>& wTransakcji);
    void SprawdzIloscFaktury();
    void CalcFaktury(TQelFields& f);
    void CalcUprawnienia(TQelFields& f);
    void SwiadczeniaBeforeEdit();
    void SwiadczeniaBeforePost();
    void SwiadczeniaAfterPost();
    void SwiadczeniaBeforeDelete();
    void Remember();
    void CzyszczenieUprawnien();
    void CheckUnchangedSinceRead(std::int64_t klucz);
    void BackToEdit(TQelClientDataSet& ds);
    void UprawnieniaGuard(bool usuwanie);
    void TestUprawnienia(bool pytaj);
    void UprawnieniaBeforePost();

    TdmSystem& system_;
    SwiadczeniaPacjentaContext context_;
    TobjTestyNFZiPodpisu* obj_ = nullptr;
    std::unique_ptr<SprawdzeniaNFZ> baseNfz_;
    TQelSqlProvider* swiadczeniaProvider_ = nullptr;
    TQelSqlProvider* uprawnieniaProvider_ = nullptr;
    TQelSqlProvider* specProvider_ = nullptr;
    TQelSqlProvider* specWspProvider_ = nullptr;
    TQelSqlProvider* queryProvider_ = nullptr;
    TQelSqlProvider* calcProvider_ = nullptr;
    TQelSqlProvider* wykazProvider_ = nullptr;
    TQelSqlProvider* specjalneProvider_ = nullptr;
    TQelSqlProvider* fakturyProvider_ = nullptr;
    TQelSqlProvider* detailProvider_ = nullptr;
    TQelClientDataSet query_;
    ModuleWork work_{system_, query_, &context_.Runner};
    TQelClientDataSet calcQuery_;
    // Look-ups of the settlement side (list and detail calculations).
    TQelClientDataSet detailQuery_;
    // While the special settlements are saved with their service, moving in
    // the services leaves the pending settlement rows alone.
    bool bezSzczegolow_ = false;
    std::int64_t fIdUpraw_ = 0, fPobyt_ = 0, fWizyta_ = 0, fKluczSwiad_ = 0;
    // While SwiadczeniaZapisz posts: the after-post work waits for the write.
    bool zapisywanie_ = false;
    bool poZapisie_ = false;
    // The question of the period checks was answered before the write.
    bool zapytano_ = false;
    // The record goes back to edit after a failed write, unguarded.
    bool przywracanie_ = false;
};

} // namespace qel
