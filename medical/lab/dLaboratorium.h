#pragma once
// The laboratory: its unit and workshops, the procedures it performs with
// the concepts of their result forms, order rows, samples, measurements,
// the patients' laboratory visits and the result-import schemes; and the
// tables built from a list of results (flat, by kind of test, cross table).
#include "EdytorMemo.h"
#include "QelClientDataSet.h"
#include "QelMemoDataSets.h"
#include "QelModuleWork.h"
#include "QelParamList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;
class TQelSqlProvider;

struct LaboratoriumContext {
    // Dictionaries: StanZlecenia, StatusProceduryLaboratorium,
    // MaterialyProbek, MaterialyProbekZewnetrzne, JednostkiMiary.
    const TQelParamList* Params = nullptr;
    // [Display] DateFormat: the captions of the by-kind table's date columns.
    const TQelParamList* Formats = nullptr;
    // Opens a list narrowed by the user's saved condition (read-only,
    // checked); null: such lists are refused.
    std::function<void(TQelClientDataSet& dataSet, const std::string& listSql, const std::vector<Variant>& params,
                       const std::string& condition, const std::string& paramLines)>
        OpenWithCondition;
    // The database server's clock; null: read from the server.
    std::function<TDateTime()> CzasSerwera;
    // The user's current organisational unit: the import scheme of an order
    // row is the one its procedure has there.
    std::int64_t ZakladUzytkownika = 0;
};

class TQelFields;

// OpisStanu and OpisAnulowania of an order row (STAN, WYSLANO, ANULOWANE,
// AWYSLANO); params give the StanZlecenia texts.
void OpisStanuZleceniaLab(TQelFields& f, const TQelParamList* params);

// The orders of the results list a caller may ask for.
const std::vector<std::string>& PorzadkiWykazuBadan();
// The orders of the order-row list and of the performed-tests list (the
// first is the default).
const std::vector<std::string>& PorzadkiWykazuZlecenLab();
const std::vector<std::string>& PorzadkiWykonanychBadanLab();

// The 17 columns of a laboratory order's components (the in-memory list of
// the module and the printouts' copies of it).
void PolaSkladnikowZlecenia(TQelClientDataSet& ds);

// A laboratory order's choice (parameter text: a section per test named by
// its identifier, "Cale:" + the identifier for the whole test and a key per
// concept, "T"/"F") put into the test components (SkladnikiZlecenia): every
// row's WybranaProc and, on a concept row, WybranePojecie, each posted; a
// missing key reads as not chosen. The procedures of the chosen tests, once
// each, joined by ";".
std::string WczytajWyborBadan(TQelClientDataSet& ASkladniki, const TQelParamList& AWybor);

// The components of an order to print (ADruk emptied first, its columns
// those of PolaSkladnikowZlecenia): of each test the first row of
// ASkladniki that AWybrany keeps, in the order of ASkladniki (a run of rows
// of one IdentProc gives one row), every column of the same name copied;
// the filter of ASkladniki is ignored and kept.
void SkladnikiDoWydruku(TQelClientDataSet& ASkladniki, TQelClientDataSet& ADruk,
                        const std::function<bool(TQelClientDataSet&)>& AWybrany);

class TdmLaboratorium {
public:
    explicit TdmLaboratorium(TdmSystem& system, LaboratoriumContext context = {});
    ~TdmLaboratorium();
    TdmLaboratorium(const TdmLaboratorium&) = delete;
    TdmLaboratorium& operator=(const TdmLaboratorium&) = delete;

    TQelClientDataSet ZleceniaPracLab;
    TQelClientDataSet ProbkiLabor;
    TQelClientDataSet PomiaryLabor;
    TQelClientDataSet RuchLaboratorium;
    TQelClientDataSet WykazProcedurLab;
    TQelClientDataSet WykazPojec;
    TQelClientDataSet SkladnikiZlecenia;   // in memory
    TQelClientDataSet Odczyt;              // in memory, filled by importers

    // Results tables.
    TQelClientDataSet WykazBadanLaboratorium;
    TQelMemoRecordDataSet WykazBadanMemo;
    TQelMemoEditObject MemoEditWykazuBadan;
    TQelClientDataSet WykazBadanWTabeli;
    TQelClientDataSet BadaniaWgRodzaju;
    TQelClientDataSet BadaniaDoCrossTab;

    // Order-row lists of the current laboratory, and copies of chosen rows.
    TQelClientDataSet WykazZlecenPracLab;
    TQelClientDataSet WykonaneBadaniaLab;
    TQelClientDataSet BuforZlecen;         // in memory

    bool PodlaczanieSkladnikowProc = false;

    // The user's current unit follows the office chosen.
    void UstawZakladUzytkownika(std::int64_t zaklad) { context_.ZakladUzytkownika = zaklad; }
    std::int64_t ZakladUzytkownika() const { return context_.ZakladUzytkownika; }

    // The laboratory unit of the installation: the active group-"L" unit
    // with the lowest key; 0 when none.
    std::int64_t LaboratoriumInstalacji();
    std::int64_t GetLaboratorium();
    std::int64_t Laboratorium() { return GetLaboratorium(); }
    void SetLaboratorium(std::int64_t value);
    // The schemes of the current laboratory (re-read when it changes).
    const TQelParamList& SchematyImportu();

    // Lines "key=name" of the laboratory's active workshops, by name.
    std::vector<std::string> SlownikPracowni();
    // Lines "scheme=name", in the schemes' order.
    std::vector<std::string> SlownikSchematowImportu();
    void WykazProcedurLabOtworz(std::int64_t ALab, const std::string& ASchemat);
    void WykazPojecOtworz(const std::string& AZest);
    void OdczytZleceniaLab(std::int64_t ALab, const std::string& ADane);
    // The names of the procedures chosen in a laboratory selection, in the
    // current laboratory's order, a name repeated in consecutive rows given
    // once, joined by ", "; empty without a current laboratory.
    std::string OpisWybranychProcedur(const std::string& ADane);

    // The rows of one order (the screens' own queries may differ).
    void ZleceniaPracLabOtworz(std::int64_t AZlecenie);
    void RuchLaboratoriumOtworz(std::int64_t AZlecenie);

    void RuchLaboratoriumAppend();
    void RuchLaboratoriumZapisz();
    void RuchLaboratoriumAnuluj();
    void RuchLaboratoriumUsun();
    void RuchLaboratoriumWyczysc();
    void PomiaryAppend();
    void PomiaryZapisz();
    void PomiaryAnuluj();
    void PomiaryUsun();
    void PomiaryWyczysc();
    void ZleceniaPracLabAppend();
    void ZleceniaPracLabZapisz();
    void ZleceniaPracLabAnuluj();
    void ZleceniaPracLabUsun();
    void ZleceniaPracLabWyczysc();
    void ProbkiLaborAppend();
    void ProbkiLaborZapisz();
    void ProbkiLaborAnuluj();
    void ProbkiLaborUsun();
    void ProbkiLaborWyczysc();

    // Rows to send to an outside laboratory system: by scheme, waiting
    // AOpoznienieMin minutes after the last change; of one order and
    // procedure symbol; or by symbol or a conversion line of the scheme.
    void ZleceniaDoWysylki(const std::string& ASchemat, int AOpoznienieMin);
    void ZleceniaDoWysylki(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AZlecenie, std::int64_t AZlecZew,
                           const std::string& ASymbolProc);
    void ZleceniaDoWysylki(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AZlecenie, std::int64_t AZlecZew,
                           const std::string& ASymbolProc, const std::string& ASchemat);
    // Fields Order, data_pocz, data_kon, ZRodzajOkresu, BezFirmKierujacych,
    // Skr_firma, Skr_zaklad, Skr_osoba, Procedura, Pacjent, StanZlecenia,
    // Sql, SqlParams.
    void WykazZlecenOtworz(TQelOpenDataObject& AOpenDataObject);
    // As above, with Zlc_zaklad, Pdata_pocz, Pdata_kon, Bledy, Rozszerzone,
    // SaWyniki and SchematLab.
    void WykonaneBadaniaLabOtworz(TQelOpenDataObject& AOpenDataObject);
    // Closes the order ("W" or "R") once none of its rows is waiting.
    void ZakonczenieZlecenia(std::int64_t AZlecenie, TDateTime AWyk_data);
    void WyczyscBufor();
    void ZlecenieDoBufora();

    // Results tables.
    void PodlaczMemoWykazuBadan(std::int64_t ALab);
    void OdlaczMemoWykazuBadan();
    void UtworzTabeleBadan(std::int64_t ALab);
    // Fields Order (one of PorzadkiWykazuBadan), pacjent, pobyt,
    // DataOdBadanLab, DataDoBadanLab.
    void WykazBadanOtworz(TQelOpenDataObject& AOpenDataObject);
    void WykazBadanOtworz(std::int64_t AZlecenie);
    void WykazDoTabeli();
    void TabelaDoUkladuRodzajowego();
    void TabelaDoCrossTab();
    // The printouts' results table: the flat table of the installation's
    // laboratory, the results opened by the carrier (as WykazBadanOtworz)
    // copied into it and the cross table BadaniaDoCrossTab filled from it.
    void WykazBadanDoCrossTab(TQelOpenDataObject& AOpenDataObject);
    // Of the flat table: a field's 1-based position among the memo fields
    // (0 for the fixed ones) and whether it is shown.
    int TagPola(const std::string& name) const;
    bool PoleWidoczne(const std::string& name) const;

private:
    void InitWykazyZlecen();
    void WykazyZlecenCalc(TQelFields& f, bool cenaFirmy);
    void OtworzWykazZlecen(const std::string& where, const std::vector<Variant>& params, const std::string& order,
                           const std::string& condition = {}, const std::string& paramLines = {});
    void LoadSkladniki();
    std::string Slownik(const char* section, const std::string& code) const;
    void ZleceniaCalc(TQelFields& f);
    void ZleceniaBeforePost();
    void ZleceniaAfterPost();
    void NumerZewnetrzny();
    void RuchBeforePost();
    void RuchBeforeDelete();
    void Save(TQelClientDataSet& ds);
    void Cancel(TQelClientDataSet& ds);
    void Remove(TQelClientDataSet& ds);
    void NewKeyed(TQelClientDataSet& ds, const char* table, const char* keyProcedure);
    void OpenResults(const std::string& where, const std::vector<Variant>& params, const std::string& order);
    std::string ValueText(int flatIndex);

    TdmSystem& system_;
    LaboratoriumContext context_;
    std::vector<TQelSqlProvider*> providers_;
    TQelClientDataSet query_;
    ModuleWork work_{system_, query_};
    TQelClientDataSet calcQuery_;
    TQelClientDataSet wykazQuery_;
    std::int64_t laboratorium_ = 0;
    bool memoPodlaczone_ = false;
    std::int64_t memoLab_ = 0;
    bool tabelaUtworzona_ = false;
    std::int64_t tabelaLab_ = 0;
    TQelParamList schematy_;
    bool schematyOdczytane_ = false;
    std::int64_t schematyLab_ = 0;
    // The workshop and year the order row being edited had when read.
    Variant poprzedniZaklad_;
    Variant poprzedniRok_;
    Variant poprzedniNumer_;
    bool zmianaPosted_ = false;
    // Flat table: memo position per field (0 fixed), visibility, unit text.
    std::vector<int> tagi_;
    std::vector<bool> widoczne_;
    std::vector<std::string> jednostki_;
};

} // namespace qel
