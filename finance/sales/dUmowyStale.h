#pragma once
// Fixed contracts with firms: the registers of contracts, the contract
// versions with their numbers within register and year, the standing items
// of a version with their amount rules and the contract totals, the named
// packages of a version, and the contract list. A new version closes the
// previous one the day before it starts; deleting it reopens the previous.
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelMemoDataSets.h"
#include "QelModuleWork.h"
#include "QelParamList.h"

#include <cstdint>
#include <string>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;
class TQelSqlProvider;

// Messages of the contract rules.
inline constexpr const char* kBrakDatyUmowy = "Brak daty umowy/początku";
inline constexpr const char* kKoniecPrzedPoczatkiem = "Data zakończenia umowy musi być późniejsza od początku !!!";
inline constexpr const char* kNumerUmowyZajety = "Podany numer występuje już dla innej umowy";
inline constexpr const char* kPokrywanieUmow = "Okres ważności pokrywa się z inną umową dla firmy\n\r"
                                               "czy kontynuować pracę ?";
inline constexpr const char* kNiekompletnyRejestr = "Niekompletny opis umowy";
inline constexpr const char* kIdentyfikatorRejestruZajety = "Istnieje już podany identyfikator";
inline constexpr const char* kUmowyWRejestrze = "Istnieją umowy w rejestrze";
inline constexpr const char* kNiekompletnyPakiet = "Niekomletny opis pakietu";
inline constexpr const char* kPakietIstnieje = "Istnieje już pakiet o podanym identyfikatorze";
inline constexpr const char* kPakietWCenniku = "Pakiet występuje w cenniku";
inline constexpr const char* kUsunacPakiet = "Czy usunąć pakiet ?";

// NR_DOKUM of a number: trimmed and padded on the left with spaces to 15.
std::string NumerUmowyWyrownany(const std::string& numer);

class TdmUmowyStale {
public:
    // programParams: the yearly VAT sections ("<year>:ProcentyVat");
    // dateFormat: the program's date display format.
    explicit TdmUmowyStale(TdmSystem& system, const TQelParamList& programParams = TQelParamList(),
                           const std::string& dateFormat = "yyyy-mm-dd");
    ~TdmUmowyStale();
    TdmUmowyStale(const TdmUmowyStale&) = delete;
    TdmUmowyStale& operator=(const TdmUmowyStale&) = delete;

    TQelClientDataSet DefinicjeUmowStalych;
    TQelClientDataSet UmowyStale;
    // The parameter text DANE of the contract: Uwagi (section [Uwagi]) and
    // RodzajeCen (key RodzajeCen of [Ogolne]).
    TQelMemoRecordDataSet UmowyStaleMemo;
    TQelClientDataSet SpecyfikacjaUmowy;
    TQelClientDataSet PakietyUmowy;
    TQelClientDataSet WykazUmow;

    TQelParamList ProgramParams;

    // Contracts being copied keep their numbers; lines being imported leave
    // the totals alone.
    bool FKopieUmow = false;
    bool FImportSpecyfikacji = false;

    // Contract versions.
    void UmowaOtwarcie(std::int64_t AUmowa, std::int64_t AWersja);
    // The register's versions valid in the month (only the firm's when it
    // is positive; with DoFakturowania only those invoiced in the month).
    void UmowaOtwarcie(std::int64_t ARejestr, int ARok, int AMiesiac, bool DoFakturowania, std::int64_t AFirma);
    // The firm's versions valid on the day, by start.
    void UmowyFirmyNaDzienOtwarcie(std::int64_t AFirma, TDateTime ADzien);
    // The firm's versions of any register overlapping the month (starting
    // before its next month, ending not before its first day, or open).
    void UmowyFirmyWMiesiacuOtwarcie(std::int64_t AFirma, int ARok, int AMiesiac);
    // The invoice's price kinds from the firm's contracts: key RodzajeCen of
    // [Ogolne] of the first version overlapping the month; empty when none.
    std::string RodzajeCenUmowWMiesiacu(std::int64_t AFirma, int ARok, int AMiesiac);
    // The payment type and term of the firm's only version valid on the day
    // when it has both; false (and nothing set) for none, several, an empty
    // type or a term not above 0.
    bool PlatnoscJedynejUmowy(std::int64_t AFirma, TDateTime ADzien, std::string& typPlatnosci, int& terminPlat);
    void UmowaAppend(std::int64_t AUmowa, std::int64_t AWersja, std::int64_t AFirma);
    void UmowaZapisz();
    void UmowaAnuluj();
    void UmowaUsun();
    void UmowaWyczysc();
    void NowaWersjaUmowy();

    // Standing items of the open version.
    void SpecyfikacjaUmowyOtwarcie(std::int64_t AUmowa, std::int64_t AWersja);
    void SpecyfikacjaUmowyAppend();
    void SpecyfikacjaUmowyZapisz();
    void SpecyfikacjaUmowyAnuluj();
    void SpecyfikacjaUmowyUsun();

    // Packages of the open version.
    void PakietyUmowyOtwarcie(std::int64_t AUmowa, std::int64_t AWersja);
    void PakietyUmowyAppend();
    void PakietyUmowyZapisz();
    void PakietyUmowyAnuluj();
    void PakietyUmowyUsun();

    // Registers.
    void DefinicjeUmowStalychOtwarcie();
    void DefinicjeUmowStalychAppend();
    void DefinicjeUmowStalychZapisz();
    void DefinicjeUmowStalychAnuluj();
    void DefinicjeUmowStalychUsun();

    // The contract list from the filter fields WykazUmowRejestr,
    // WykazUmowZakres and WykazUmowNaDzien.
    void WykazUmowOtwarcie(const TQelOpenDataObject& AOpenDataObject);

private:
    void Otworz(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params);
    void SprawdzUmowe();
    bool PytanieOPokrywaniu();
    void ZapiszUmowe(bool pytaj);
    void NumerujUmowe();
    void DodajDoSumUmowy(double netto, double vat, double brutto);
    double ProcentVatLinii();
    int RokUmowy();

    void ZmianaIlosciCeny();
    void ZmianaTypuVat();
    void ZmianaNetto();
    void ZmianaVat();
    void ZmianaBrutto();

    void ObliczUmowe(TQelFields& f);
    void ObliczLinie(TQelFields& f);

    TdmSystem& system_;
    std::string dateFormat_;
    TQelSqlProvider* providers_[7] = {};
    TQelClientDataSet query_;      // checks and operations
    TQelClientDataSet calcQuery_;  // calculated fields
    ModuleWork work_;

    double FUmPoczNetto = 0;
    double FUmPoczVat = 0;
    double FUmPoczBrutto = 0;
    bool FZmianyIlosciCenyUmowy = false;
    bool FZmianyVat = false;
    bool FZmianyWartosci = false;
};

} // namespace qel
