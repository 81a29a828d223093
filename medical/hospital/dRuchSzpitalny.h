#pragma once
// Hospital movement of one patient's hospital stay: the stay record
// (DaneRuchuSzpitalnego) with its entries in the main admission book
// (NumeryRuchuSzpitalnego), the ward stays (RuchOddzialowy) with their
// medical and nursing memo, the beds that follow them (Lozka) and the
// passes of a ward stay (PrzepustkiOddzialu); also the list datasets over
// many stays. The hospital visit object opens and appends the records; the
// module guards every edit, save and delete with the visit object's checks
// and stay lock, runs the NFZ checks on every save and refuses where the
// stay was settled, sent or reported.
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelMemoDataSets.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "dSystem.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qel {

class SprawdzeniaNFZ;
class TQelSqlProvider;
class TobjDaneWizyty;
class TQelOpenDataObject;
class TransactionRunner;

// What the module reads of the program; every pointer may be null.
struct RuchSzpitalnyContext {
    // [SpecjalnosciLekarskie], [WykazSpecjalnosci] and the dictionaries.
    const TQelParamList* Params = nullptr;
    // [Display] DateFormat, CzasRejestracji, [DISPLAY] CzasDlaIzbyPrzyjec.
    const TQelParamList* Formats = nullptr;
    // [Firma] KsiegaGlowna, [Domyslne] DobaSzpitalna, CharakterHospitalizacji,
    // TrybHospitalizacji.
    const TQelParamList* Variables = nullptr;
    // Where the writes run; null: the database session's runner.
    std::shared_ptr<TransactionRunner> Runner;
    // The NFZ checks of a hospital stay; null: the base answering no codes.
    SprawdzeniaNFZ* Nfz = nullptr;
    // The workstation's clock (the time of the NFZ test, a new pass); null:
    // the real one.
    std::function<TDateTime()> Zegar;
    // Opens a list narrowed by the conditions' saved condition (the
    // framework's saved-condition runner in a read-only transaction); null:
    // a list with a saved condition is refused.
    std::function<void(TQelClientDataSet& dataSet, const std::string& listSql, const std::vector<Variant>& params,
                       const std::string& condition, const std::string& paramLines)>
        OpenWithCondition;
    // The program is Vovarevared: its ward list has no medical-event filter.
    bool Vovarevared = false;
    // Today for the lists (year 0, the women of mode 2); null: the real one.
    std::function<TDateTime()> Dzis;
};

// The memo structures (also read by the ward screens and the printouts).
const std::vector<std::string>& StrukturaDaneRuchuSzpitalnegoMemo();
const std::vector<std::string>& StrukturaRuchOddzialowyMemo();

// The calculated fields, the same routine for the client and the provider
// side; query is a spare dataset on the main database.
struct RuchSzpitalnyCalcContext {
    TQelClientDataSet* Query = nullptr;
    const TQelParamList* Params = nullptr;
    const TQelParamList* Formats = nullptr;
    const TQelParamList* Variables = nullptr;
};
void WyliczPolaDanychRuchuSzpitalnego(TQelFields& pola, const RuchSzpitalnyCalcContext& c);
void WyliczPolaNumerowRuchuSzpitalnego(TQelFields& pola, const RuchSzpitalnyCalcContext& c);
void WyliczPolaRuchuOddzialowego(TQelFields& pola, const RuchSzpitalnyCalcContext& c);
void WyliczPolaWykazuRuchuOddzialowego(TQelFields& pola, const RuchSzpitalnyCalcContext& c);
void WyliczPolaWykazuRuchuSzpitalnego(TQelFields& pola, const RuchSzpitalnyCalcContext& c);
void WyliczPolaProcedurIzby(TQelFields& pola, const RuchSzpitalnyCalcContext& c);
void WyliczPolaProcedurOddzialu(TQelFields& pola, const RuchSzpitalnyCalcContext& c);
void WyliczPolaSwiadczenOddzialu(TQelFields& pola, const RuchSzpitalnyCalcContext& c);

// The statements of the lists over many stays: the conditions object in,
// the statement with the values of its "?" placeholders out. Every value of
// the conditions is a parameter; the saved condition (Sql, SqlParams) is
// handed back for the saved-condition runner.
struct ZapytanieWykazuSzpitala {
    std::string sql;
    std::vector<Variant> params;
    std::string warunek;
    std::string parametry;
    // The ward list reads the NFZ answer and portal error texts.
    bool bledyZNFZ = false;
};
struct OpcjeWykazowSzpitala {
    bool Vovarevared = false;
    TDateTime Dzis = 0;
    // The columns of POBYTY the hospital-stay list adds (the database's
    // own, those the list takes from elsewhere left out); empty: PB.*.
    std::vector<std::string> KolumnyPobytow;
};
ZapytanieWykazuSzpitala WykazRuchuSzpitalnegoSQL(const TQelOpenDataObject& w, const OpcjeWykazowSzpitala& o);
// The string variant: the caller's condition (beginning with " AND") and
// order, both from code only.
ZapytanieWykazuSzpitala WykazRuchuSzpitalnegoSQL(const std::string& AWar, const std::string& AOrder);
ZapytanieWykazuSzpitala WykazRuchuOddzialowegoSQL(const TQelOpenDataObject& w, const OpcjeWykazowSzpitala& o);
ZapytanieWykazuSzpitala WykazRuchuOddzialowegoSQL(const std::string& AWar, const std::string& AOrder);
ZapytanieWykazuSzpitala ProceduryIzbySQL(const TQelOpenDataObject& w);
ZapytanieWykazuSzpitala ProceduryOddzialuSQL(const TQelOpenDataObject& w);
ZapytanieWykazuSzpitala SwiadczeniaOddzialuSQL(const TQelOpenDataObject& w);
ZapytanieWykazuSzpitala LekiOddzialuSQL(const TQelOpenDataObject& w);

// The book year of an admission: the year of the hospital day it falls in
// (an admission before DobaSzpitalna, a fraction of a day, belongs to the
// day before).
int RokDobySzpitalnej(TDateTime przyjecie, double dobaSzpitalna);

class TdmRuchSzpitalny {
public:
    explicit TdmRuchSzpitalny(TdmSystem& system, RuchSzpitalnyContext context = {});
    ~TdmRuchSzpitalny();
    TdmRuchSzpitalny(const TdmRuchSzpitalny&) = delete;
    TdmRuchSzpitalny& operator=(const TdmRuchSzpitalny&) = delete;

    // The symbols of the NFZ services given in a stay, joined by ", "
    // (empty for a stay without services).
    std::string SymboleSwiadczenPobytu(std::int64_t pobyt);

    LoggedClientDataSet DaneRuchuSzpitalnego;
    TQelMemoRecordDataSet DaneRuchuSzpitalnegoMemo;
    TQelClientDataSet NumeryRuchuSzpitalnego;
    LoggedClientDataSet RuchOddzialowy;
    TQelMemoRecordDataSet RuchOddzialowyMemo;
    TQelClientDataSet PrzepustkiOddzialu;
    // The lists over many stays.
    TQelClientDataSet WykazRuchuSzpitalnego;
    TQelClientDataSet WykazRuchuOddzialowego;
    TQelClientDataSet ProceduryIzby;
    TQelClientDataSet ProceduryOddzialu;
    TQelClientDataSet SwiadczeniaOddzialu;
    TQelClientDataSet LekiOddzialu;

    // Bound by the creator (owned by it): the visit object, and the patient
    // dataset of its patient module. Without the visit object no stay record
    // or ward row is edited, saved or deleted.
    TobjDaneWizyty* objDaneWizyty = nullptr;
    TQelClientDataSet* Pacjenci = nullptr;
    // While set, the records are changed without the visit object's checks,
    // the NFZ test and the change stamping (InwentaryzacjaNoworoczna only the
    // stay record); ImportZZewnatrz: a ward row is saved without the NFZ test
    // and the staging copy.
    bool ObslugaBledowDlaNFZ = false;
    bool InwentaryzacjaNoworoczna = false;
    bool ImportZZewnatrz = false;
    // The main-book number of the book entry and the ward-book number of the
    // ward row as they stood when their edit began (0 after an append).
    std::int64_t NrSzpitalny = 0;
    std::int64_t NrOddzialowy = 0;
    // The bed of the ward row when its edit began.
    std::int64_t LozkoPrzedEdycja() const { return lozko_; }

    void DaneRuchuSzpitalnegoZapisz();
    void DaneRuchuSzpitalnegoAnuluj(bool AZamkniecie);
    void DaneRuchuSzpitalnegoUsun();
    void DaneRuchuSzpitalnegoWyczysc();
    void NumeryRuchuSzpitalnegoZapisz();
    void NumeryRuchuSzpitalnegoAnuluj(bool AZamkniecie);
    void NumeryRuchuSzpitalnegoUsun();
    void NumeryRuchuSzpitalnegoWyczysc();

    void RuchOddzialowyZapisz();
    void RuchOddzialowyAnuluj(bool AZamkniecie);
    void RuchOddzialowyUsun();
    void RuchOddzialowyWyczysc();

    void PrzepustkiOddzialuOtwarcie(std::int64_t APobyt, std::int64_t AZaklad, std::int64_t AWizyta, bool ALast);
    void PrzepustkiOddzialuAppend();
    void PrzepustkiOddzialuZapisz();
    void PrzepustkiOddzialuAnuluj();
    void PrzepustkiOddzialuUsun();
    void PrzepustkiOddzialuWyczysc();

    // The lists (read only). Every opening closes the list first; a refused
    // condition or a database error leaves it closed.
    void WykazRuchuSzpitalnegoOtworz(const std::string& AWar, const std::string& AOrder);
    void WykazRuchuSzpitalnegoOtworz(const TQelOpenDataObject& AOpenDataObject);
    void WykazRuchuSzpitalnegoWyczysc();
    // The book numbers of the ward list kept in the rows (searched and
    // sorted) and the main-book data computed; the caller then opens it.
    void SzukanieOddzialowe();
    void WykazRuchuOddzialowegoOtworz(const std::string& AWar, const std::string& AOrder);
    void WykazRuchuOddzialowegoOtworz(const TQelOpenDataObject& AOpenDataObject);
    void WykazRuchuOddzialowegoWyczysc();
    void ProceduryIzbyOtworz(const TQelOpenDataObject& AOpenDataObject);
    void ProceduryOddzialuOtworz(const TQelOpenDataObject& AOpenDataObject);
    void SwiadczeniaOddzialuOtworz(const TQelOpenDataObject& AOpenDataObject);
    void LekiOddzialuOtworz(const TQelOpenDataObject& AOpenDataObject);

    // The data tests (the datasets run them for every mode).
    TQelDataTestResult TestDanychRuchuSzpitalnego(TQelFields& pola, TQelDataTestMode mode, std::string& message);
    TQelDataTestResult TestRuchuOddzialowego(TQelFields& pola, TQelDataTestMode mode, std::string& message);

private:
    bool KontroleStanu() const { return !ObslugaBledowDlaNFZ && !InwentaryzacjaNoworoczna; }
    TobjDaneWizyty& Obiekt(const char* co) const;
    SprawdzeniaNFZ& Nfz();
    TDateTime Teraz() const;
    void UstawFormaty(TQelClientDataSet& ds);
    std::string TestNFZPobytu();

    void DaneAfterInsert();
    void DaneBeforeEdit();
    void DaneBeforePost();
    void DaneAfterPost();
    void DaneBeforeDelete();
    void ZmianaWypisuPobytu(DataSetField& pole);

    void RuchBeforeEdit();
    void RuchBeforePost();
    void RuchAfterPost();
    void RuchBeforeDelete();
    void PrzejeciePolNowotworu();
    void ZwolnijLozko(std::int64_t lozko, std::int64_t pacjent);
    void ZajmijLozko(std::int64_t lozko, std::int64_t pacjent);

    void PrzepustkaBeforeEdit();
    void PrzepustkaBeforePost();
    void WyliczPolaPrzepustki(TQelFields& pola);

    void OtworzWykaz(TQelClientDataSet& ds, const ZapytanieWykazuSzpitala& z);
    OpcjeWykazowSzpitala OpcjeWykazow();
    std::vector<std::string> kolumnyPobytow_;

    void Zapisz(TQelClientDataSet& ds, const std::function<void()>& poZapisie = {});
    void Anuluj(TQelClientDataSet& ds, bool AZamkniecie);
    void Usun(TQelClientDataSet& ds);

    TdmSystem& system_;
    RuchSzpitalnyContext context_;
    std::unique_ptr<SprawdzeniaNFZ> baseNfz_;
    // One provider per client dataset, in the order of the datasets above
    // (lists first), then the module's look-up and calculation queries.
    std::array<TQelSqlProvider*, 12> providers_{};
    TQelClientDataSet query_;
    ModuleWork work_{system_, query_, &context_.Runner};
    TQelClientDataSet calcQuery_;
    std::int64_t lozko_ = 0;
    // A discharge by death while the patient row was browsing: the date of
    // death goes to the patient with the stay record's save.
    bool zgonDoZapisu_ = false;
};

} // namespace qel
