/*
 * Edits one clinic visit at a time, together with its memo fields, advice ranges, referral scratch
 * table and a summary of the patient's previous visit. Callers open a visit, change it, then save,
 * cancel or delete it; the dataset's events take locks, draw keys and numbers, and run the checks
 * around those calls. Scrolling to a visit reloads its advice ranges, and closing the visit
 * dataset closes the previous-visit summary. Database writes run through the shared work object.
 * The events share one helper query, so a result must be read out and closed before another step
 * uses it.
 */
#include "dRuchPrzychodni.h"
#include "QelDataSetProvider.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelNiedostepne.h"

#include "OpisyMedyczne.h"
#include "PodstawaPrzyjecia.h"
#include "PodmiotyNazwy.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFields.h"
#include "QelFirebirdErrors.h"
#include "QelKwoty.h"
#include "QelOpenData.h"
#include "QelPolaRekordu.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelTransactionRunner.h"
#include "RegisterSupport.h"
#include "Skierowania.h"
#include "SprawdzeniaNFZ.h"
#include "WizytyPola.h"
#include "oDaneWizytyPrzychodni.h"
#include "oTestyNFZiPodpisu.h"

#include <utility>

namespace qel {

namespace {

// Compared with the constraint name taken from a failed save, after that name is put in upper
// case, so this text must stay in upper case and equal the index name in the database.
constexpr const char* kNfzIndex = "RUCHPRZYCHODNI_NUMER_NFZ";

void AddCalc(TQelClientDataSet& ds, const char* name, int size)
{
    ds.AddField(name, TFieldType::ftString, size, TFieldKind::fkCalculated);
}

// A null date comes back as 0, which lets callers compare days without a null test. In the type W
// check of BeforePost a missing start or end date therefore counts as a different day and is
// refused.
TDateTime DateValue(TQelClientDataSet& ds, const char* name)
{
    DataSetField& f = ds.FieldByName(name);
    return f.IsNull() ? 0 : f.AsDateTime();
}

// The order matters: the previous-visit code fills a parallel list of codes from this array,
// writes them back by index and takes element 0, CHOROBAZAS1, as the diagnosis of the short
// summary.
const char* const kDiagnoses[] = {"CHOROBAZAS1", "CHOROBAZAS2", "CHOROBAZAS3", "CHOROBAWSP1",
                                  "CHOROBAWSP2", "CHOROBAWSP3", "CHOROBAWSP4", "CHOROBAWSP5"};

} // namespace

// The list is built once, on the first call, and handed out by reference. A line reads
// name;type;size;section;key, and the last two say where the value sits in the DANE text. Changing
// a section or key therefore cuts existing visits off from their stored values, while an empty
// line holds no field.
const std::vector<std::string>& StrukturaRuchuPrzychodniMemo()
{
    // LK_skier_spec is stored under [LekKier] with its own name as the key,
    // where the memos of existing visits keep it.
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> l = {
            "Prz_lek_nr;C;15;Inne;Prz_lek_nr",
            "Rozpoznanie;U;0;Inne;Rozpoznanie",
            "WywiadLekarski;U;0;Inne;WywiadLekarski",
            "BadanieLekarskie;U;0;Inne;BadanieLekarskie",
            "WynikiBadan;U;0;Inne;WynikiBadan",
            "Zalecenia;U;0;Inne;Zalecenia",
            "Leczenie;U;0;Inne;Leczenie",
            "",
            "LK_opis;U;0;LekKier;LK_opis",
            "LK_skier_spec;I;0;LekKier;LK_skier_spec",
            "LK_skier_spec_gdzie;C;100;LekKier;LK_skier_spec_gdzie",
            "LK_wsk_diag;U;0;LekKier;LK_wsk_diag",
            "LK_wsk_farm;U;0;LekKier;LK_wsk_farm",
            "LK_wsk_inne;U;0;LekKier;LK_wsk_inne",
            "",
            "RehPilnosc;C;20;Rehabilitacja;RehPilnosc",
            "RehCelZabiegow;M;0;Rehabilitacja;RehCelZabiegow",
        };
        // Five treatment slots share one number as suffix: i = 3 yields RehRodzaj3, RehIlosc3,
        // RehParametry3 and RehOkolica3. MemoChanged finds the quantity of a treatment by that
        // suffix, so the two name patterns must keep matching.
        for (int i = 1; i <= 5; ++i) {
            const std::string n = IntToStr(i);
            l.push_back("RehRodzaj" + n + ";C;500;Rehabilitacja;RehRodzaj" + n);
            l.push_back("RehIlosc" + n + ";C;20;Rehabilitacja;RehIlosc" + n);
            l.push_back("RehParametry" + n + ";M;0;Rehabilitacja;RehParametry" + n);
            l.push_back("RehOkolica" + n + ";M;0;Rehabilitacja;RehOkolica" + n);
        }
        for (const char* line : {"", "Kontynuacja;W;3;Rehabilitacja;Kontynuacja",
                                 "SeriaZabiegow;W;3;Rehabilitacja;SeriaZabiegow", "Poprawa;W;3;Rehabilitacja;Poprawa",
                                 "RehUwagi;U;0;Rehabilitacja;RehUwagi", "RehPoczatek;D;0;Rehabilitacja;RehPoczatek",
                                 "RehKoniec;D;0;Rehabilitacja;RehKoniec", "",
                                 "Zakwaterowanie;U;0;Chemioterapia;Zakwaterowanie"})
            l.emplace_back(line);
        return l;
    }();
    return lines;
}

// Wires up the datasets and their handlers; no visit is read here. The handlers capture this, so
// the object has to stay in place while the datasets live, and the destructor detaches those that
// could fire during teardown.
TdmRuchPrzychodni::TdmRuchPrzychodni(TdmSystem& system, RuchPrzychodniContext context)
    : system_(system), context_(std::move(context))
{
    RegisterRowChangedWords("RUCHPRZYCHODNI", "Dane wizyty zostały zmienione lub usunięte");
    NewProviderPair(system_, ruchProvider_, queryProvider_);
    // When a constructor throws, the destructor does not run, so the providers obtained so far are
    // given back by hand. calcProvider_ is the last one requested, so a failure in this block
    // leaves nothing in it to return.
    try {
        zakresyProvider_ = system_.NewProvider();
        calcProvider_ = system_.NewProvider();
    } catch (...) {
        for (TQelSqlProvider** p : {&ruchProvider_, &queryProvider_, &zakresyProvider_})
            system_.FreeProvider(*p);
        throw;
    }
    query_.Name = "RuchPrzychodniZapytanie";
    query_.SetProvider(queryProvider_);
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    // Calculated fields get a query of their own. They can be worked out while query_ still holds
    // a result, for instance while an earlier visit's fields are being copied from it, and must
    // not replace that result.
    calcQuery_.Name = "RuchPrzychodniOpisy";
    calcQuery_.SetProvider(calcProvider_);

    RuchPrzychodni.Name = "RuchPrzychodni";
    RuchPrzychodni.TableName = "RuchPrzychodni";
    RuchPrzychodni.SetProvider(ruchProvider_);
    RuchPrzychodni.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    RuchPrzychodni.SaveUserDataOnChanges = true;
    RuchPrzychodni.SavePostDataToLog = true;
    // ID_NFZ is the visit's own key, drawn in AfterInsert, so a logged record can be tied to its
    // visit even when it is new.
    RuchPrzychodni.PostDataLogKey = "ID_NFZ";
    for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
             {"Skr_firma_opis", 150},     {"Skr_firma_regon", 15},     {"Skr_osoba_opis", 60},
             {"Skr_osoba_pesel", 11},     {"Skr_osoba_prawo", 15},     {"skr_osoba_typ_personelu", 3},
             {"Skr_zaklad_opis", 80},     {"OPIS_DOK_UBEZP_GMINA", 80}, {"OpisChZas1", 200},
             {"OpisChZas2", 200},         {"OpisChZas3", 200},         {"OpisChWsp1", 200},
             {"OpisChWsp2", 200},         {"OpisChWsp3", 200},         {"OpisChWsp4", 200},
             {"OpisChWsp5", 200},         {"OpisSesji", 30},           {"Prz_osoba_opis", 60},
             {"Prz_osoba_symbol", 15},    {"Prz_osoba_specjalnosc", 100}, {"Prz_osoba_typ_personelu", 3},
             {"Prz_osoba_pesel", 11},     {"Prz_zaklad_opis", 80},     {"OpisZakladu", 80},
             {"ZKOD_V", 15},              {"ZKOD_VII", 15},            {"ZKOD_VIII", 15},
             {"ZKOD_NFZ", 16},            {"ZPOZ_TYP", 1},             {"OpisAnulowania", 15},
             {"OpisAnulowaniaSkrocony", 1}, {"OpisRozliczeniaWNFZ", 30}, {"StatusNFZ", 3},
             {"OpisStatusuNFZ", 100},     {"Problem_NFZ", 300},        {"OpisInformacjiDlaKierujacego", 100},
             {"OpisPodpisu", 250}})
        AddCalc(RuchPrzychodni, name, size);
    for (const char* name : {"RozliczoneWNFZ", "SaUwagiZlecenia", "WizytaPierwszorazowa"})
        RuchPrzychodni.AddField(name, TFieldType::ftBoolean, 0, TFieldKind::fkCalculated);
    RuchPrzychodni.AddField("DataStatusu", TFieldType::ftDateTime, 0, TFieldKind::fkCalculated);
    // Each entry pairs a calculated field with the stored fields it is worked out from, several
    // being parted by semicolons. A new description field needs an entry here as well as its
    // definition above, and a renamed column has to be renamed in both.
    RuchPrzychodni.SetQelCalcDependency(
        {"skr_osoba_opis=skr_osoba", "skr_firma_opis=skr_firma", "skr_zaklad_opis=skr_zaklad",
         "OPIS_DOK_UBEZP_GMINA=DOK_UBEZP_GMINA", "OpisChZas1=CHOROBAZAS1", "OpisChZas2=CHOROBAZAS2",
         "OpisChZas3=CHOROBAZAS3", "OpisChWsp1=CHOROBAWSP1", "OpisChWsp2=CHOROBAWSP2", "OpisChWsp3=CHOROBAWSP3",
         "OpisChWsp4=CHOROBAWSP4", "OpisChWsp5=CHOROBAWSP5", "OpisSesji=Sesja_leczenia", "Prz_osoba_opis=Prz_osoba",
         "Prz_osoba_specjalnosc=Prz_osoba", "Prz_osoba_symbol=Prz_osoba", "Prz_zaklad_opis=zaklad",
         "OpisAnulowania=Anulowano", "RozliczoneWNFZ=pobyt;wizyta;id_nfz", "OpisRozliczeniaWNFZ=pobyt;wizyta;id_nfz",
         "StatusNFZ=pobyt;wizyta", "Problem_NFZ=pobyt;wizyta"});
    RuchPrzychodni.OnCalcFields = [this](TQelFields& f) {
        WyliczPolaWizyty(f, {&calcQuery_, context_.Params, context_.Formats, context_.Variables, &Nfz(),
                             context_.Ceny});
    };
    RuchPrzychodni.AfterInsert = [this](TQelClientDataSet&) { AfterInsert(); };
    RuchPrzychodni.BeforeEdit = [this](TQelClientDataSet&) { BeforeEdit(); };
    RuchPrzychodni.BeforePost = [this](TQelClientDataSet&) { BeforePost(); };
    RuchPrzychodni.AfterPost = [this](TQelClientDataSet&) { AfterPost(); };
    RuchPrzychodni.BeforeDelete = [this](TQelClientDataSet&) { BeforeDelete(); };
    // Moving to another visit reloads its advice ranges. A new record whose POBYT or WIZYTA is
    // still empty is left out by the test for 1 or more, because ZakresyPoradOtworz treats a
    // missing key as no condition.
    RuchPrzychodni.AfterScroll = [this](TQelClientDataSet& ds) {
        if (ds.IsEmpty())
            return;
        const std::int64_t pobyt = ds.FieldByName("POBYT").AsInteger();
        const std::int64_t wizyta = ds.FieldByName("WIZYTA").AsInteger();
        if (pobyt >= 1 && wizyta >= 1)
            ZakresyPoradOtworz(pobyt, wizyta);
    };
    // The summary belongs to the visit that was open, so it goes when that visit is closed. Reopen
    // closes first, which means that loading another visit also drops the old summary.
    RuchPrzychodni.AfterClose = [this](TQelClientDataSet&) { ZamknijDanePoprzedniejWizyty(); };
    RuchPrzychodni.AfterOpen = [this](TQelClientDataSet& ds) { ApplyFormats(ds); };
    RuchPrzychodni.OnQelDataSetDataTest = [this](TQelClientDataSet& ds, TQelFields& fields, TQelDataTestMode mode,
                                                 std::string& message) {
        // While NFZ errors are being handled, insert, edit and post pass untested, but a delete
        // still goes on to the locks and the data test.
        if (ObslugaBledowDlaNFZ && mode != TQelDataTestMode::qeltmBeforeDelete)
            return TQelDataTestResult::qeldtOK;
        // The visit object's locks come before the delete test: a signed,
        // settled or sent visit is not deleted.
        if (mode == TQelDataTestMode::qeltmBeforeDelete && objDaneWizyty)
            objDaneWizyty->AkcjaBeforeDelete(ds.FieldByName("PACJENT").AsInteger(),
                                             ds.FieldByName("POBYT").AsInteger(), ds.FieldByName("WIZYTA").AsInteger(),
                                             true, false, 0, false, "");
        // An import skips the data test only. This line stands after the delete locks, so an
        // imported record still meets them before it can be deleted.
        if (ImportZZewnatrz)
            return TQelDataTestResult::qeldtOK;
        TQelDataTestResult result = TQelDataTestResult::qeldtOK;
        TestDanychWizyty(fields, mode, message, result, query_);
        return result;
    };

    RuchPrzychodniMemo.Name = "RuchPrzychodniMemo";
    RuchPrzychodniMemo.QelMemoStructure = StrukturaRuchuPrzychodniMemo();
    // MemoChanged is attached to the fields made from the structure, so it reacts to the values
    // kept inside DANE and not to the visit's table columns.
    RuchPrzychodniMemo.QelCreateFieldStructure([this](DataSetField& f) { MemoChanged(f); }, nullptr);
    RuchPrzychodniMemo.SetDataSource(&RuchPrzychodni);
    RuchPrzychodniMemo.SetDataField("DANE");

    ProceduryFizjoterapii.Name = "ProceduryFizjoterapii";
    ProceduryFizjoterapii.AddField("Klucz", TFieldType::ftInteger);
    ProceduryFizjoterapii.AddField("ICD9", TFieldType::ftString, 15);
    ProceduryFizjoterapii.AddField("Nazwa", TFieldType::ftString, 100);
    ProceduryFizjoterapii.AddField("Ilosc", TFieldType::ftInteger);
    // This table and RuchPrzychodniMemo both live in the DANE column of the same visit. They stay
    // apart by section name, so this section must not be used by a line of the memo structure.
    ProceduryFizjoterapii.SectionName = "Rehabilitacja.Procedury";
    ProceduryFizjoterapii.Delimiter = "|";
    ProceduryFizjoterapii.KeyField = "Klucz";
    ProceduryFizjoterapii.SetDataField("DANE");
    ProceduryFizjoterapii.SetDataSource(&RuchPrzychodni);

    ZakresyPorad.Name = "ZakresyPorad";
    ZakresyPorad.TableName = "Zakresy_porad";
    ZakresyPorad.SetProvider(zakresyProvider_);
    AddCalc(ZakresyPorad, "OpisKodu", 350);
    // Type 1 is looked up in the nurse section and any other type in the midwife section. An empty
    // code or missing parameters give an empty description, and so does a code the section lacks,
    // through the default of the read.
    ZakresyPorad.OnCalcFields = [this](TQelFields& f) {
        const std::string section =
            Trim(f.TextOf("TYP_PORADY")) == "1" ? "ZakresPorady_Pielegniarka" : "ZakresPorady_Polozna";
        const std::string kod = Trim(f.TextOf("KOD_PORADY"));
        if (TQelField* opis = f.FindField("OpisKodu"))
            opis->SetAsString(kod.empty() || !context_.Params ? "" : context_.Params->ReadAsString(section, kod, ""));
    };

    PoprzRuchPrzychMemo.Name = "PoprzRuchPrzychMemo";
    // The lead text keeps its blank when no diagnosis follows.
    PoprzRuchPrzychMemo.DisableStringTrim = true;
    for (const char* name : {"Rozpoznanie", "WywiadLekarski", "BadanieLekarskie", "WynikiBadan", "Zalecenia", "Leczenie"})
        PoprzRuchPrzychMemo.AddField(name, TFieldType::ftMemo);
    PoprzRuchPrzychMemo.AddField("PoprzWizyta", TFieldType::ftString, 150);
    PoprzRuchPrzychMemo.AddField("PoprzWizyta1", TFieldType::ftString, 500);
    for (const char* name : kDiagnoses)
        PoprzRuchPrzychMemo.AddField(name, TFieldType::ftString, 8);
    PoprzRuchPrzychMemo.AddField("ORPHANET", TFieldType::ftString, 12);
    PoprzRuchPrzychMemo.AddField("Prz_osoba", TFieldType::ftInteger);

    Skierowania.Name = "Skierowania";
    for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
             {"TYPWIZYTY", 5}, {"PODSTAWA", 1}, {"PRZYPADEK", 1}, {"SKR_LEK_NI", 60}, {"SKR_LEK_NR", 15},
             {"SKR_KONTRAKT", 40}, {"SKR_JEDN", 15}, {"SKR_JEDN_VIII", 15}, {"SKR_RUM", 20}, {"UBEZP_PODSTAWA", 1},
             {"DECYZJA_NR", 20}, {"SYGN_PISMA_ZGODY", 30}, {"DOK_UBEZP_TYP_INSTYTUCJI", 1}, {"DOK_UBEZP_PANSTWO", 3},
             {"DOK_UBEZP_ODDZIAL_NFZ", 3}, {"DOK_UBEZP_GMINA", 7}, {"DOK_UBEZP_GMINA_ORGAN", 60},
             {"DOK_UBEZP_FIRMA_KOD", 10}, {"DOK_UBEZP_FIRMA_AKRONIM", 15}, {"DOK_UBEZP_FIRMA_CWU", 30},
             {"DOK_UBEZP_TYP_DOKUM", 1}, {"DOK_UBEZP_RODZAJ_E", 5}, {"DOK_UBEZP_NUMER", 30},
             {"DOK_UBEZP_TYTUL_UBEZP", 3}, {"DOK_UBEZP_PODMIOT", 30}, {"DOK_UBEZP_NPWZ", 10}, {"DOK_UBEZP_NAZWA", 100},
             {"DOK_UBEZP_ZUS", 5}, {"DOK_UBEZP_ZGLOSZENIE", 3}, {"DOK_UBEZP_OSW_TYP", 1}, {"DOK_UBEZP_OSW_PDST", 1},
             {"DOK_UBEZP_RODZAJ_OSW", 3}, {"DOK_UBEZP_SP_ZLOZENIA", 3}, {"DOK_UBEZP_SP_POTW_TOZSAM", 3},
             {"DOK_UBEZP_SP_POTW_TOZSAM_OP", 3}, {"PROGRAMMED", 5}, {"SKR_LEK_TP", 3}, {"CHOROBA", 6},
             {"CHOROBAZAS1", 6}, {"CHOROBAZAS2", 6}, {"CHOROBAZAS3", 6}, {"CHOROBAWSP1", 6}, {"CHOROBAWSP2", 6},
             {"CHOROBAWSP3", 6}, {"Dla_nazwa", 60}, {"SKR_NUMERZGL", 25}, {"SKR_DOSTARCZONE", 1},
             {"DODATKOWE_KRYTERIUM", 100}, {"SKR_ROOT", 60}, {"SKR_EXTENSION", 22}})
        Skierowania.AddField(name, TFieldType::ftString, size);
    for (const char* name : {"SKR_FIRMA", "SKR_OSOBA", "SKR_ZAKLAD", "Dla_zaklad", "DOK_UBEZP_MIESIAC", "DOK_UBEZP_ROK"})
        Skierowania.AddField(name, TFieldType::ftInteger);
    for (const char* name : {"SKR_DATA", "DECYZJA_OD", "DECYZJA_DO", "DOK_UBEZP_DATA_WYST", "DOK_UBEZP_DATA_OD",
                             "DOK_UBEZP_DATA_DO", "DOK_UBEZP_POCZATEK", "DOK_UBEZP_KONIEC"})
        Skierowania.AddField(name, TFieldType::ftDateTime);
    for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
             {"Skr_firma_opis", 150}, {"Skr_firma_regon", 15}, {"Skr_osoba_opis", 60}, {"Skr_osoba_pesel", 11},
             {"Skr_osoba_prawo", 15}, {"skr_osoba_typ_personelu", 3}, {"Skr_zaklad_opis", 80}, {"OpisChoroby", 200},
             {"OPIS_DOK_UBEZP_GMINA", 80}, {"OpisPrzypadku", 10}})
        AddCalc(Skierowania, name, size);
    Skierowania.OnCalcFields = [this](TQelFields& f) {
        WyliczPolaSkierowania(f, calcQuery_, {[this](const std::string& kod) { return OpisICD10(calcQuery_, kod); },
                                              {}, {}, 0});
        WyliczOpisICD10(calcQuery_, f, "CHOROBA", "OpisChoroby");
    };
    // The referral table lives in memory and has no provider. Its fields, calculated ones
    // included, must be defined before this call creates it. The change log is then switched off,
    // as there are no updates to send, and the rows are kept in order of referral date.
    Skierowania.CreateDataSet();
    Skierowania.SetLogChanges(false);
    Skierowania.SetIndexFieldNames("SKR_DATA");
    ZastosujRegulyPolPodstawy(Skierowania, context_.Variables);
}

// Puts the same basis rules on a dataset of the caller's as the constructor puts on Skierowania,
// with the same program variables, and hands back the list the helper returns.
std::vector<std::string> TdmRuchPrzychodni::RegulySkierowanDla(TQelClientDataSet& ds)
{
    return ZastosujRegulyPolPodstawy(ds, context_.Variables);
}

// The memo datasets are unhooked from the visit first and the close and scroll handlers are
// cleared. Otherwise closing a dataset during the release could call back into members that are
// already being taken down. ReleaseModule then receives the datasets together with their
// providers.
TdmRuchPrzychodni::~TdmRuchPrzychodni()
{
    RuchPrzychodniMemo.SetDataSource(nullptr);
    ProceduryFizjoterapii.SetDataSource(nullptr);
    RuchPrzychodni.AfterClose = nullptr;
    RuchPrzychodni.AfterScroll = nullptr;
    for (TQelClientDataSet* ds : {&WykazRuchuPrzychodni, &RuchPrzychodniIProcedury, &RuchPrzychodniISwiadczenia})
        ds->AfterClose = nullptr;
    ReleaseModule(system_, {&RuchPrzychodni, &ZakresyPorad, &query_, &calcQuery_, &PoprzRuchPrzychMemo, &Skierowania},
                  {&ruchProvider_, &zakresyProvider_, &queryProvider_, &calcProvider_});
}

// --- helpers ----------------------------------------------------------------

void TdmRuchPrzychodni::Reopen(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params)
{
    // Closing comes first so that the new text and parameters meet a closed dataset. For
    // RuchPrzychodni the close also fires AfterClose, which discards the summary of the previous
    // visit.
    ds.Close();
    ds.CommandText = sql;
    ds.Params = params;
    ds.Open();
}

// Runs after each open of the visit dataset. PRZ_DATA takes its own mask and display format from
// the CzasDlaPrzychodni settings; without format parameters the texts are empty.
void TdmRuchPrzychodni::ApplyFormats(TQelClientDataSet& ds)
{
    const TQelParamList* formats = context_.Formats;
    if (DataSetField* f = ds.FindField("PRZ_DATA")) {
        (void)f;
        TQelFieldDef& def = ds.FieldDefByName("PRZ_DATA");
        def.EditMask = formats ? formats->ReadAsString("Edit", "CzasDlaPrzychodni", "") : std::string();
        def.DisplayFormat = formats ? formats->ReadAsString("Display", "CzasDlaPrzychodni", "") : std::string();
    }
    UstawFormatDaty(ds, formats ? formats->ReadAsString("Display", "DateFormat") : std::string());
}

// Gives null both when no visit object is set and when the one set is of another kind, so callers
// test the result before using the clinic's own services.
DaneWizytyPrzychodni* TdmRuchPrzychodni::Obiekt() const
{
    return dynamic_cast<DaneWizytyPrzychodni*>(objDaneWizyty);
}

// The checks handed in with the context win. Without them a base object is made on first use and
// kept, so the reference stays valid as long as the module does.
SprawdzeniaNFZ& TdmRuchPrzychodni::Nfz()
{
    if (context_.Nfz)
        return *context_.Nfz;
    if (!baseNfz_)
        baseNfz_ = std::make_unique<SprawdzeniaNFZ>();
    return *baseNfz_;
}

// A date given in the context replaces the clock and is cut to whole days; 0 means the
// workstation's date.
TDateTime TdmRuchPrzychodni::Dzis() const
{
    return context_.Today != 0 ? DateOf(context_.Today) : Today();
}

// --- opening ----------------------------------------------------------------

void TdmRuchPrzychodni::RuchPrzychodniOtworz(std::int64_t APobyt, std::int64_t AZaklad, std::int64_t AWizyta,
                                             bool BezAnulowanych)
{
    // Stay, unit and visit must all match. A cancelled visit is left out on request by comparing
    // COALESCE(ANULOWANO, '') with 'T'; a plain ANULOWANO <> 'T' would also lose the rows where
    // the column is null, because such a comparison is not true in SQL.
    std::string sql = "SELECT * FROM RuchPrzychodni WHERE POBYT = ? AND ZAKLAD = ? AND WIZYTA = ?";
    if (BezAnulowanych)
        sql += " AND COALESCE(ANULOWANO, '') <> 'T'";
    Reopen(RuchPrzychodni, sql, {Variant(APobyt), Variant(AZaklad), Variant(AWizyta)});
}

// Opens by the visit's own key, with no filter on cancellation, so a cancelled visit is found as
// well.
void TdmRuchPrzychodni::RuchPrzychodniOtworz(std::int64_t AKlucz)
{
    Reopen(RuchPrzychodni, "SELECT * FROM RuchPrzychodni WHERE ID_NFZ = ?", {Variant(AKlucz)});
}

void TdmRuchPrzychodni::RuchPrzychodniOtworz(const TQelOpenDataObject& o, bool BezAnulowanych)
{
    // An absent condition and an empty one both read as 0, and 0 adds nothing to the query. The
    // same holds for the dates below.
    auto integer = [&](const char* name) -> std::int64_t {
        const TQelOpenDataField* f = o.FindField(name);
        return f && !f->IsEmpty() ? f->AsInteger() : 0;
    };
    auto date = [&](const char* name) -> TDateTime {
        const TQelOpenDataField* f = o.FindField(name);
        return f && !f->IsEmpty() ? f->AsDateTime() : 0;
    };
    std::string where;
    std::vector<Variant> params;
    // Only the patient sets this flag. A unit or a date range alone does not count as narrowing,
    // so such a request gets the patient 0 condition added and does not run over the whole table.
    bool narrowed = false;
    if (const std::int64_t pacjent = integer("pacjent"); pacjent > 0) {
        AddCondition(where, "PACJENT = ?");
        params.emplace_back(pacjent);
        narrowed = true;
    }
    if (const std::int64_t zaklad = integer("zaklad"); zaklad > 0) {
        AddCondition(where, "ZAKLAD = ?");
        params.emplace_back(zaklad);
    }
    if (const TDateTime od = date("HistoriaOd"); od != 0) {
        AddCondition(where, "PRZ_DATA >= ?");
        params.push_back(Variant::FromDateTime(DateOf(od)));
    }
    // The end day counts in full: its date plus one day becomes an exclusive upper limit. With
    // HistoriaDo on 10 March, a visit at 16:30 that day is before 11 March 00:00 and is included,
    // while one at midnight on the 11th is not.
    if (const TDateTime kon = date("HistoriaDo"); kon != 0) {
        AddCondition(where, "PRZ_DATA < ?");
        params.push_back(Variant::FromDateTime(DateOf(kon) + 1));
    }
    if (BezAnulowanych)
        AddCondition(where, "COALESCE(ANULOWANO, '') <> 'T'");
    // A history is a patient's: without one nothing is read (never every
    // visit of the database).
    if (!narrowed)
        AddCondition(where, "PACJENT = 0");
    Reopen(RuchPrzychodni, "SELECT * FROM RuchPrzychodni WHERE " + where + " ORDER BY PRZ_DATA", params);
}

// --- saving -----------------------------------------------------------------

void TdmRuchPrzychodni::RuchPrzychodniZapisz()
{
    // The state is read before Post changes it. It decides whether this is a new visit, and a call
    // made when nothing is being edited ends on the next line with only the state recorded.
    state_ = RuchPrzychodni.State();
    if (!Editing(RuchPrzychodni))
        return;
    // AfterPost runs inside the Post below and reads this flag to decide whether to load the
    // previous visit. It is cleared on success and on failure, so a later edit is not taken for a
    // new visit.
    savingNew_ = state_ == TDataSetState::dsInsert;
    try {
        // Refused or rolled back, the record is back in edit or insert as
        // it was typed; a number drawn by this save is drawn afresh by the
        // next one.
        RuchPrzychodni.SaveOrKeepEditing([this] {
            work_.Run([this] {
                RuchPrzychodni.Post();
                RuchPrzychodni.ApplyUpdates(0);
            });
        });
    } catch (const std::exception& e) {
        savingNew_ = false;
        // Two workstations can draw the same NFZ number at once, and the unique index then refuses
        // the later save. That one violation gets a message the user can act on; other errors go
        // on unchanged.
        if (UpperCase(ViolatedConstraint(e)) == kNfzIndex)
            throw Error("Istnieje już podany numer NFZ wizyty");
        throw;
    }
    savingNew_ = false;
    // Merged only after the work has succeeded. Until then the log holds the pending change, which
    // a repeated save still needs.
    RuchPrzychodni.MergeChangeLog();
}

// Drops the unsaved changes. The state is taken before Cancel, which would hide whether the record
// was new. A new visit is closed as well, because it has no stored row to return to; an edited one
// stays open with its stored values.
void TdmRuchPrzychodni::RuchVovarevareDnuluj()
{
    state_ = RuchPrzychodni.State();
    if (!Editing(RuchPrzychodni))
        return;
    RuchPrzychodni.Cancel();
    if (state_ == TDataSetState::dsInsert)
        RuchPrzychodni.Close();
}

// Deletes the open visit and its advice ranges. The ranges are reopened first so that those of
// this visit are the ones removed, and they go before the visit they refer to. Delete itself runs
// the locks, the data test and BeforeDelete, so a refusal arrives here as an exception.
void TdmRuchPrzychodni::RuchPrzychodniUsun()
{
    if (!RuchPrzychodni.Active() || RuchPrzychodni.IsEmpty())
        return;
    ZakresyPoradOtworz(RuchPrzychodni.FieldByName("POBYT").AsInteger(), RuchPrzychodni.FieldByName("WIZYTA").AsInteger());
    try {
        work_.Run([this] {
            ZakresyPoradUsunAll();
            RuchPrzychodni.Delete();
            RuchPrzychodni.ApplyUpdates(0);
        });
    } catch (...) {
        // After a failure the pending deletions are taken back in memory, so the screen shows the
        // visit again. The error is then passed on to the caller.
        if (RuchPrzychodni.ChangeCount() > 0)
            RuchPrzychodni.CancelUpdates();
        if (ZakresyPorad.Active() && ZakresyPorad.ChangeCount() > 0)
            ZakresyPorad.CancelUpdates();
        throw;
    }
    RuchPrzychodni.MergeChangeLog();
    RuchPrzychodni.Close();
}

void TdmRuchPrzychodni::RuchPrzychodniWyczysc()
{
    if (RuchPrzychodni.Active())
        RuchPrzychodni.Close();
}

// --- advice ranges ----------------------------------------------------------

void TdmRuchPrzychodni::ZakresyPoradOtworz(std::int64_t APobyt, std::int64_t AWizyta)
{
    // A key of zero or less adds no condition, so a caller that wants the ranges of one visit must
    // pass both keys above zero. With POBYT 12 and WIZYTA 3 the text becomes WHERE POBYT = ? AND
    // WIZYTA = ? with 12 and 3 bound in that order.
    std::string where;
    std::vector<Variant> params;
    if (APobyt > 0) {
        AddCondition(where, "POBYT = ?");
        params.emplace_back(APobyt);
    }
    if (AWizyta > 0) {
        AddCondition(where, "WIZYTA = ?");
        params.emplace_back(AWizyta);
    }
    Reopen(ZakresyPorad,
           "SELECT * FROM Zakresy_porad" + (where.empty() ? std::string() : " WHERE " + where) +
               " ORDER BY typ_porady, kod_porady",
           params);
}

void TdmRuchPrzychodni::ZakresyPoradAppend()
{
    // The unit's type is read before the row is appended, so a failing read leaves no half-filled
    // row behind. It must be a visit that is open, as its unit and keys are used here.
    const std::string typ = Trim(work_.Value("SELECT POZ_TYP FROM ZAKLADY WHERE KLUCZ = ?",
                                            {Variant(RuchPrzychodni.FieldByName("ZAKLAD").AsInteger())})
                                     .AsString());
    if (!ZakresyPorad.Active())
        ZakresyPoradOtworz(RuchPrzychodni.FieldByName("POBYT").AsInteger(),
                           RuchPrzychodni.FieldByName("WIZYTA").AsInteger());
    ZakresyPorad.Append();
    // The keys are taken from the open visit, since the range list is later read back by exactly
    // these two columns.
    ZakresyPorad.FieldByName("POBYT").SetValue(RuchPrzychodni.FieldByName("POBYT").Value());
    ZakresyPorad.FieldByName("WIZYTA").SetValue(RuchPrzychodni.FieldByName("WIZYTA").Value());
    // Unit type P gives 1 and O gives 2; anything else, an empty type included, gives 0. The
    // description of the code picks its dictionary by this value.
    ZakresyPorad.FieldByName("TYP_PORADY").SetAsString(typ == "P" ? "1" : typ == "O" ? "2" : "0");
}

void TdmRuchPrzychodni::ZakresyPoradZapisz()
{
    if (!Editing(ZakresyPorad))
        return;
    // Post and ApplyUpdates share one unit of work, and the change log is merged only when both
    // have gone through. Nothing happens if no row is being edited.
    work_.Run([this] {
        ZakresyPorad.Post();
        ZakresyPorad.ApplyUpdates(0);
    });
    ZakresyPorad.MergeChangeLog();
}

void TdmRuchPrzychodni::ZakresyPoradAnuluj()
{
    if (Editing(ZakresyPorad))
        ZakresyPorad.Cancel();
}

void TdmRuchPrzychodni::ZakresyPoradUsun()
{
    if (!ZakresyPorad.Active() || ZakresyPorad.IsEmpty())
        return;
    try {
        work_.Run([this] {
            ZakresyPorad.Delete();
            ZakresyPorad.ApplyUpdates(0);
        });
    } catch (...) {
        // Puts the row back in the list when the database refused the deletion, so the list keeps
        // matching what is stored.
        ZakresyPorad.CancelUpdates();
        throw;
    }
    ZakresyPorad.MergeChangeLog();
}

void TdmRuchPrzychodni::ZakresyPoradUsunAll()
{
    if (!ZakresyPorad.Active())
        return;
    work_.Run([this] {
        // Each deletion shortens the list, so the loop returns to the first row until none is
        // left. The deletions gather in the change log and are sent together afterwards; an empty
        // list has no changes and sends nothing.
        while (!ZakresyPorad.IsEmpty()) {
            ZakresyPorad.First();
            ZakresyPorad.Delete();
        }
        if (ZakresyPorad.ChangeCount() > 0)
            ZakresyPorad.ApplyUpdates(0);
    });
    ZakresyPorad.MergeChangeLog();
}

void TdmRuchPrzychodni::ZakresyPoradWyczysc()
{
    ZakresyPorad.Close();
}

// --- insurance --------------------------------------------------------------

void TdmRuchPrzychodni::DaneZEwusDoDozodoru()
{
    // The insurance answer is a service of the clinic's visit object. FunkcjaNiedostepna has to
    // leave by an exception, because the pointer is used straight after it. The answer is asked
    // for the day of the visit, not for today.
    DaneWizytyPrzychodni* obiekt = Obiekt();
    if (!obiekt)
        FunkcjaNiedostepna("odpowiedź eWUŚ obiektu wizyty");
    obiekt->DaneZEwusDoDataSeta(RuchPrzychodni, DateValue(RuchPrzychodni, "PRZ_DATA"));
}

void TdmRuchPrzychodni::PobierzPoprzednieUbezpieczenie()
{
    // Looks for the patient's newest other visit of the last 365 days that has an insurance
    // document. An empty document type and type W are passed over. With several visits at the same
    // time the higher ID_NFZ wins, so the choice is repeatable.
    query_.QuickExecSQL("SELECT FIRST 1 * FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND ID_NFZ <> ? AND PRZ_DATA + 0 >= ? AND "
                        "COALESCE(TRIM(DOK_UBEZP_TYP_DOKUM), '') NOT IN ('', 'W') ORDER BY PRZ_DATA DESC, ID_NFZ DESC",
                        {},
                        {Variant(RuchPrzychodni.FieldByName("PACJENT").AsInteger()),
                         Variant(RuchPrzychodni.FieldByName("ID_NFZ").AsInteger()),
                         Variant::FromDateTime(Dzis() - 365)});
    if (query_.IsEmpty()) {
        query_.Close();
        throw Error("Brak danych o ubezpieczeniu");
    }
    // Only the key is kept from this first read. The query is closed at once because going into
    // edit uses it again.
    const std::int64_t wczesniejsza = query_.FieldByName("ID_NFZ").AsInteger();
    query_.Close();
    // Putting the visit into edit runs its data test, which reads through
    // this module's query: the earlier visit is read again after it.
    if (!Editing(RuchPrzychodni))
        RuchPrzychodni.Edit();
    query_.QuickExecSQL("SELECT * FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {}, {Variant(wczesniejsza)});
    try {
        // The document's columns are named here one by one. DOK_UBEZP_POCZATEK and
        // DOK_UBEZP_KONIEC are not among them, which is why they are handled separately below.
        KopiujPolaRekordu(query_, RuchPrzychodni,
                          ",DECYZJA_NR,DECYZJA_OD,DECYZJA_DO,DOK_UBEZP_GMINA,DOK_UBEZP_GMINA_ORGAN,DOK_UBEZP_FIRMA_KOD,"
                          "DOK_UBEZP_FIRMA_AKRONIM,DOK_UBEZP_FIRMA_CWU,DOK_UBEZP_TYP_DOKUM,DOK_UBEZP_RODZAJ_E,"
                          "DOK_UBEZP_NUMER,DOK_UBEZP_DATA_WYST,DOK_UBEZP_DATA_OD,DOK_UBEZP_DATA_DO,"
                          "DOK_UBEZP_TYTUL_UBEZP,DOK_UBEZP_PODMIOT,DOK_UBEZP_NPWZ,DOK_UBEZP_NAZWA,DOK_UBEZP_MIESIAC,"
                          "DOK_UBEZP_ROK,DOK_UBEZP_ZUS,DOK_UBEZP_ZGLOSZENIE,DOK_UBEZP_OSW_TYP,DOK_UBEZP_OSW_PDST,");
    } catch (...) {
        query_.Close();
        throw;
    }
    query_.Close();
    // A missing start or end of the entitlement becomes the day of this visit, without the hour.
    // Dates already entered are left alone, so the earlier visit's period is not carried over.
    const TDateTime dzien = DateOf(DateValue(RuchPrzychodni, "PRZ_DATA"));
    for (const char* name : {"DOK_UBEZP_POCZATEK", "DOK_UBEZP_KONIEC"})
        if (RuchPrzychodni.FieldByName(name).IsNull())
            RuchPrzychodni.FieldByName(name).SetValue(Variant::FromDateTime(dzien));
}

// --- previous visit ---------------------------------------------------------

void TdmRuchPrzychodni::PobierzDanePoprzedniejWizyty()
{
    if (!PoprzRuchPrzychMemo.Active())
        PoprzRuchPrzychMemo.CreateDataSet();
    // The summary is a scratch record and needs no change log. The old row is removed before the
    // new one is added, so the dataset ends up with exactly one row, even when no earlier visit is
    // found.
    PoprzRuchPrzychMemo.SetLogChanges(false);
    PoprzRuchPrzychMemo.EmptyDataSet();
    PoprzRuchPrzychMemo.Append();
    auto set = [&](const char* name, const std::string& value) {
        PoprzRuchPrzychMemo.FieldByName(name).SetAsString(value);
    };

    // "PRZ_DATA + 0": the patient's index is taken, not the date index,
    // even where the index statistics were never computed.
    std::string sql = "SELECT FIRST 1 PRZ_DATA, PRZ_OSOBA, DANE, CHOROBAZAS1, CHOROBAZAS2, CHOROBAZAS3, CHOROBAWSP1, "
                      "CHOROBAWSP2, CHOROBAWSP3, CHOROBAWSP4, CHOROBAWSP5, ORPHANET FROM RUCHPRZYCHODNI WHERE PACJENT "
                      "= ? AND ZAKLAD = ? AND COALESCE(ANULOWANO, '') <> 'T' AND ID_NFZ <> ? AND PRZ_DATA + 0 < ?";
    std::vector<Variant> params;
    // The earlier visit must be of the same patient and unit, not cancelled, and start before this
    // one. ID_NFZ keeps the current visit out of its own history, and the optional person
    // condition adds a fifth parameter at the end, matching its place in the text.
    if (RuchPrzychodni.Active() && !RuchPrzychodni.IsEmpty()) {
        params = {Variant(RuchPrzychodni.FieldByName("PACJENT").AsInteger()),
                  Variant(RuchPrzychodni.FieldByName("ZAKLAD").AsInteger()),
                  Variant(RuchPrzychodni.FieldByName("ID_NFZ").AsInteger()),
                  Variant::FromDateTime(DateValue(RuchPrzychodni, "PRZ_DATA"))};
        if (PoprzRuchPrzychMemoOsobaBiezaca) {
            sql += " AND PRZ_OSOBA = ?";
            params.emplace_back(RuchPrzychodni.FieldByName("PRZ_OSOBA").AsInteger());
        }
    } else {
        // With no visit open, zeros are bound so that the query still gets a value for each of its
        // four question marks.
        params = {Variant(0), Variant(0), Variant(0), Variant::FromDateTime(0)};
    }
    sql += " ORDER BY PRZ_DATA DESC, ID_NFZ DESC";
    query_.QuickExecSQL(sql, {}, params);
    if (query_.IsEmpty()) {
        query_.Close();
        set("PoprzWizyta", "Brak danych o poprzedniej wizycie");
        PoprzRuchPrzychMemo.Post();
        return;
    }
    // Everything needed is copied out of the query before it is closed, because the name of the
    // person and the diagnosis descriptions below are read through the same query_. Reading a
    // field of the old row after those calls would be too late.
    const TDateTime data = DateValue(query_, "PRZ_DATA");
    const std::int64_t osoba = query_.FieldByName("PRZ_OSOBA").AsInteger();
    const std::string dane = query_.FieldByName("DANE").AsString();
    std::vector<std::string> kody;
    for (const char* name : kDiagnoses)
        kody.push_back(TrimmedText(query_, name));
    const std::string orphanet = TrimmedText(query_, "ORPHANET");
    query_.Close();

    const std::string lead = "Poprzednio " + FormatDateTime("dd-mm-yyyy", data) + ", " +
                             NazwaPodmiotuWZapytaniu(query_, "P", osoba);
    // An empty diagnosis code gives an empty text, which the callers below use to leave out the
    // separator; a real code is followed by its description.
    auto opis = [&](const std::string& kod) {
        return PustyKodChoroby(kod) ? std::string() : kod + " " + OpisICD10(query_, kod);
    };
    const std::string rozpoznanie = opis(kody[0]);
    set("PoprzWizyta", lead + " " + (rozpoznanie.empty() ? std::string() : ", rozp.: " + rozpoznanie));
    std::string wszystkie;
    // The comma is put in only once something is already in the text, so gaps between the codes
    // leave no stray separators. With codes in places 1 and 4 the result is two descriptions
    // parted by a single comma.
    for (const std::string& kod : kody)
        if (const std::string o = opis(kod); !o.empty())
            wszystkie += (wszystkie.empty() ? "" : ", ") + o;
    if (!orphanet.empty())
        wszystkie += (wszystkie.empty() ? "" : ", ") + std::string("Orphanet : ") + orphanet;
    set("PoprzWizyta1", lead + " " + (wszystkie.empty() ? std::string() : ", rozp.: " + wszystkie));
    PoprzRuchPrzychMemo.FieldByName("Prz_osoba").SetAsInteger(osoba);
    for (std::size_t i = 0; i < kody.size(); ++i)
        set(kDiagnoses[i], kody[i]);
    set("ORPHANET", orphanet);
    // The stored DANE text is parsed as a parameter list, and the six texts are read from section
    // Inne by the same names that StrukturaRuchuPrzychodniMemo uses. A change to those lines has
    // to be repeated here.
    const TQelParamList memo(dane);
    for (const char* name : {"Rozpoznanie", "WywiadLekarski", "BadanieLekarskie", "WynikiBadan", "Zalecenia", "Leczenie"})
        set(name, memo.ReadAsMemo("Inne", name));
    PoprzRuchPrzychMemo.Post();
}

void TdmRuchPrzychodni::ZamknijDanePoprzedniejWizyty()
{
    if (PoprzRuchPrzychMemo.Active())
        PoprzRuchPrzychMemo.Close();
}

// --- dataset events ---------------------------------------------------------

void TdmRuchPrzychodni::AfterInsert()
{
    // A new visit has no earlier insurance title. With this empty, AfterPost reports a change as
    // soon as a title has been entered.
    ostatniTytulUbezp_.clear();
    // The key is drawn when the visit is started, not when it is saved, so later steps can already
    // refer to it. A visit that is cancelled leaves its number unused, so gaps between keys are
    // normal.
    const std::int64_t klucz = work_.Value("SELECT KLUCZ FROM DAJ_POBYT", {}).AsInteger();
    if (klucz <= 0)
        throw Error("Nie można nadać klucza nowej wizycie");
    RuchPrzychodni.FieldByName("ID_NFZ").SetAsInteger(klucz);
}

void TdmRuchPrzychodni::BeforeEdit()
{
    if (ObslugaBledowDlaNFZ)
        return;
    // The visit object's locks come before the edit. Its result is not read here, so a refusal has
    // to arrive as an exception, which keeps the record out of edit mode.
    if (objDaneWizyty)
        objDaneWizyty->AkcjaBeforeEdit(RuchPrzychodni.FieldByName("PACJENT").AsInteger(),
                                       RuchPrzychodni.FieldByName("POBYT").AsInteger(),
                                       RuchPrzychodni.FieldByName("WIZYTA").AsInteger(), true, true, 0, false, false,
                                       false, "", false);
    // The data test of edit mode follows (the dataset runs it).
    ostatniTytulUbezp_ = TrimmedText(RuchPrzychodni, "DOK_UBEZP_TYTUL_UBEZP");
}

// Keeps the NFZ number in step with the payer at each save. Payer N needs a number that is unique
// within the year and unit; any other payer loses the one it had. It runs before the NFZ check in
// BeforePost, so that check sees the final number.
void TdmRuchPrzychodni::NumerNfz()
{
    DataSetField& nfz = RuchPrzychodni.FieldByName("NUMER_NFZ");
    const std::string platnik = TrimmedText(RuchPrzychodni, "DOK_UBEZP_TYP_INSTYTUCJI");
    if (platnik != "N") {
        if (nfz.AsInteger() > 0)
            nfz.Clear();
        return;
    }
    const std::int64_t numer = RuchPrzychodni.FieldByName("NUMER").AsInteger();
    // An imported visit keeps the number it came with, and a visit without a register number is
    // not given one yet.
    if (numer <= 0 || ImportZZewnatrz)
        return;
    const Variant rok(RuchPrzychodni.FieldByName("ROK").AsInteger());
    const Variant zaklad(RuchPrzychodni.FieldByName("ZAKLAD").AsInteger());
    // Read inside the saving transaction; the unique key on year, unit and
    // number refuses the second of two simultaneous saves. The highest
    // number is read down the descending index, not over the year's visits.
    if (nfz.AsInteger() == 0) {
        // If the highest number of the year and unit is 41, this visit gets 42. Numbers freed
        // below the highest are not used again.
        const std::int64_t max = work_.Value("SELECT FIRST 1 NUMER_NFZ FROM RUCHPRZYCHODNI WHERE ROK = ? AND ZAKLAD "
                                            "= ? AND NUMER_NFZ IS NOT NULL ORDER BY ROK DESC, ZAKLAD DESC, "
                                            "NUMER_NFZ DESC",
                                            {rok, zaklad})
                                     .AsInteger();
        nfz.SetAsInteger(max + 1);
    } else if (work_.Value("SELECT 1 FROM RUCHPRZYCHODNI WHERE ROK = ? AND ZAKLAD = ? AND NUMER <> ? AND NUMER_NFZ = ?",
                          {rok, zaklad, Variant(numer), Variant(nfz.AsInteger())})
                   .AsInteger() == 1) {
        // The visit already has a number, but another visit in the same year and unit holds it
        // too. The next one after the others is taken: with 12 on both and 15 the highest
        // elsewhere, this visit moves to 16. A number nobody else holds is kept.
        const std::int64_t max = work_.Value("SELECT FIRST 1 NUMER_NFZ FROM RUCHPRZYCHODNI WHERE ROK = ? AND ZAKLAD "
                                            "= ? AND NUMER <> ? AND NUMER_NFZ IS NOT NULL ORDER BY ROK DESC, ZAKLAD "
                                            "DESC, NUMER_NFZ DESC",
                                            {rok, zaklad, Variant(numer)})
                                     .AsInteger();
        nfz.SetAsInteger(max + 1);
    }
}

// Prepares the record for storing, in a fixed order: keys and codes are tidied first, then the
// number and insurance are settled, and only then is the NFZ check run on the result. An exception
// from a step stops the save. Handling of NFZ errors skips the whole preparation, so the record is
// stored as it stands.
void TdmRuchPrzychodni::BeforePost()
{
    if (ObslugaBledowDlaNFZ)
        return;
    // The steps below set many fields, and recalculating the descriptions after each would be
    // wasted work. Calculation must be switched on again on both ways out, hence the catch that
    // enables it and rethrows.
    RuchPrzychodni.QelCalculateDisable();
    try {
        // 1.
        for (const char* name : {"SKR_FIRMA", "SKR_OSOBA", "SKR_ZAKLAD"})
            if (DataSetField& f = RuchPrzychodni.FieldByName(name); !f.IsNull() && f.AsInteger() == 0)
                f.Clear();
        // 2.
        PoprawKodyRozpoznan(RuchPrzychodni);
        // 3.
        NumerNfz();
        // 4.
        UporzadkujDokumentUbezpieczenia(
            RuchPrzychodni,
            {context_.Variables ? context_.Variables->ReadAsString("Domyslne", "KCh", "") : std::string(),
             [this] { return work_.Value("SELECT KLUCZ FROM DAJ_POBYT", {}).AsInteger(); }});
        // 5. The dataset runs the data test of post mode after this handler.
        // 6. The insurance answer stored for the day (the office check with
        // its question ran in the action's check step).
        if (DaneWizytyPrzychodni* obiekt = Obiekt(); obiekt && !ImportZZewnatrz) {
            const std::string platnik = TrimmedText(RuchPrzychodni, "DOK_UBEZP_TYP_INSTYTUCJI");
            // Private visits are left out unless the unit's setting includes them, and an empty
            // payer counts as private. With the setting off, payer P or none skips the lookup,
            // while payer N goes on to the next test.
            const bool pominiety = !UstawienieZakladu(obiekt, "EWUS_DlaPrywatnych") && (platnik.empty() || platnik == "P");
            // The tests run from left to right, so the stored answer is looked up only when the
            // visit has no document type yet. A document entered by hand is thus not overwritten.
            if (!pominiety && TrimmedText(RuchPrzychodni, "DOK_UBEZP_TYP_DOKUM").empty() &&
                obiekt->Pobierz_EWUS(RuchPrzychodni.FieldByName("PACJENT").AsInteger(),
                                     DateValue(RuchPrzychodni, "PRZ_DATA")))
                DaneZEwusDoDozodoru();
        }
        // 7.
        if (TrimmedText(RuchPrzychodni, "DOK_UBEZP_TYP_DOKUM") == "W") {
            // A document of type W holds for one day only, so both ends of its period must fall on
            // the day of admission. The hour is dropped on both sides: 14 May 08:20 and 14 May
            // 00:00 count as equal.
            const TDateTime dzien = DateOf(DateValue(RuchPrzychodni, "PRZ_DATA"));
            if (DateOf(DateValue(RuchPrzychodni, "DOK_UBEZP_POCZATEK")) != dzien ||
                DateOf(DateValue(RuchPrzychodni, "DOK_UBEZP_KONIEC")) != dzien)
                throw Error("Daty opisu uprawnień niezgodne z datą przyjęcia");
        }
        if (!ImportZZewnatrz) {
            // 8.
            TQelFields pacjent, wizyta;
            if (Pacjenci)
                Pacjenci->CopyCurrentRecord(pacjent);
            // The copy is taken here, after the steps above, so that the NFZ check judges the
            // visit as it will be stored. The patient record stays empty when no patient dataset
            // is connected.
            RuchPrzychodni.CopyCurrentRecord(wizyta);
            RuchPrzychodni.FieldByName("BLEDY_NFZ").SetAsString(Nfz().TestNFZWizyty(pacjent, wizyta));
            // Dates are counted in days, so 5.0 / 86400.0 is five seconds, and the time of the
            // check is stored that far ahead of the clock.
            RuchPrzychodni.FieldByName("SPRAWDZONO_NFZ").SetAsDateTime(Now() + 5.0 / 86400.0);
            // 9.
            if (objDaneWizyty)
                objDaneWizyty->RozpoznanieWizyty(&RuchPrzychodni);
        }
        // 10. The oncology card number of an earlier visit or hospital stay.
        if (TrimmedText(RuchPrzychodni, "PODSTAWA") == "D" && TrimmedText(RuchPrzychodni, "SKR_NUMERZGL").empty()) {
            // Applies to basis D with no number typed in. The patient's newest other visit with
            // basis D is asked first; if it gives nothing, the newest stay of kind S other than
            // the current one is tried. When both are blank the field stays empty and the save
            // goes on.
            const Variant pacjent(RuchPrzychodni.FieldByName("PACJENT").AsInteger());
            std::string karta = Trim(work_.Value("SELECT FIRST 1 SKR_NUMERZGL FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND "
                                                "ID_NFZ <> ? AND PODSTAWA = 'D' ORDER BY PRZ_DATA DESC",
                                                {pacjent, Variant(RuchPrzychodni.FieldByName("ID_NFZ").AsInteger())})
                                         .AsString());
            if (karta.empty())
                karta = Trim(work_.Value("SELECT FIRST 1 SKR_NUMERZGL FROM POBYTY WHERE PACJENT = ? AND KLUCZ <> ? AND "
                                        "RODZAJ = 'S' ORDER BY KLUCZ DESC",
                                        {pacjent, Variant(RuchPrzychodni.FieldByName("POBYT").AsInteger())})
                                 .AsString());
            if (!karta.empty())
                RuchPrzychodni.FieldByName("SKR_NUMERZGL").SetAsString(karta);
        }
    } catch (...) {
        RuchPrzychodni.QelCalculateEnable();
        throw;
    }
    RuchPrzychodni.QelCalculateEnable();
}

void TdmRuchPrzychodni::AfterPost()
{
    // The first argument tells the visit object whether the insurance title differs from the one
    // remembered in AfterInsert or BeforeEdit. A title changed from 11 to 12 gives true, and
    // saving without touching it gives false.
    if (!ObslugaBledowDlaNFZ && objDaneWizyty)
        objDaneWizyty->AkcjaAfterPost(TrimmedText(RuchPrzychodni, "DOK_UBEZP_TYTUL_UBEZP") != ostatniTytulUbezp_, 0, false,
                                      true, "");
    // A newly entered visit gets the summary of the one before it as soon as it is posted. This
    // still runs within the save, so an error raised while reading the summary makes the save
    // fail.
    if (savingNew_)
        PobierzDanePoprzedniejWizyty();
}

void TdmRuchPrzychodni::BeforeDelete()
{
    // The locks and the data test have passed (the dataset runs the test
    // first): the order the visit carried out goes back to be done.
    const std::int64_t zlecenie = RuchPrzychodni.FieldByName("ZLECENIE").AsInteger();
    // A visit that did not come from an order has nothing to give back.
    if (zlecenie <= 0)
        return;
    // Only an order in state W is reopened; one in another state is left as it is. The date and
    // person of execution are cleared with it, since they described the visit now being deleted.
    query_.QuickExecSQL("UPDATE ZLECENIA SET STAN = 'D', WYK_DATA = NULL, WYK_OSOBA = NULL WHERE KLUCZ = ? AND STAN "
                        "= 'W'",
                        {}, {Variant(zlecenie)});
    query_.Close();
    // Clears the link to this visit from the card entries of the same order. Both keys are
    // required, so entries carried out by another visit keep their link.
    query_.QuickExecSQL("UPDATE SKLADNIKI_KARTYPAC SET WYKONANIE = NULL WHERE WYKONANIE = ? AND ZLECENIE = ?", {},
                        {Variant(RuchPrzychodni.FieldByName("ID_NFZ").AsInteger()), Variant(zlecenie)});
    query_.Close();
}

// Keeps a treatment and its quantity together: choosing a treatment with no quantity fills in 10,
// and emptying the treatment removes its quantity. A quantity already typed in is kept when the
// treatment is merely changed.
void TdmRuchPrzychodni::MemoChanged(DataSetField& field)
{
    const std::string name = field.FieldName();
    // Only names that begin with RehRodzaj go further. Setting the quantity below changes a
    // RehIlosc field, which stops here, so the handler cannot set itself off again.
    if (name.rfind("RehRodzaj", 0) != 0)
        return;
    // RehRodzaj has nine letters, so what follows them is the slot number: RehRodzaj3 leaves 3 and
    // leads to RehIlosc3.
    DataSetField* ilosc = RuchPrzychodniMemo.FindField("RehIlosc" + name.substr(9));
    if (!ilosc)
        return;
    const bool rodzaj = !Trim(field.AsString()).empty();
    const bool jestIlosc = !Trim(ilosc->AsString()).empty();
    if (rodzaj && !jestIlosc)
        ilosc->SetAsString("10");
    else if (!rodzaj && jestIlosc)
        ilosc->Clear();
}

} // namespace qel
