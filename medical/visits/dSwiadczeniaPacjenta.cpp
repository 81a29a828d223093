/*
 * Keeps the services given to a patient (SWIADCZENIA_PACJENTA) and the insurance periods they
 * point to (UPRAWNIENIA) as editable datasets, and opens two settlement dictionaries for reading.
 * The constructor hangs the rules on the datasets' events, so locks, checks and clean-up follow
 * Edit, Post and Delete. Saving a service posts it in memory first, with its checks and questions,
 * and then compares, writes and cleans up in one transaction. The clean-up works from the keys
 * stored by Remember, which therefore has to run before the row changes or goes. Flags such as
 * zapisywanie_, przywracanie_ and zapytano_ tell the event handlers which path they are on.
 */
#include "dSwiadczeniaPacjenta.h"
#include "JednostkiTerytorialne.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelNiedostepne.h"

#include "DniRobocze.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFields.h"
#include "QelKwoty.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelTransactionRunner.h"
#include "QelUserInteraction.h"
#include "QelDataSetProvider.h"
#include "RegisterSupport.h"
#include "SprawdzeniaNFZ.h"
#include "oDaneWizytyPrzychodni.h"
#include "oTestyNFZiPodpisu.h"

#include <cmath>
#include <utility>

namespace qel {

namespace {

// CheckUnchangedSinceRead asks for its message under this name, so it has to stay equal to the
// name the constructor registers the words under.
constexpr const char* kTable = "SWIADCZENIA_PACJENTA";

// The update status counts beside the state because a posted row has left insert state but is
// still marked as inserted until it is written. ZapiszSwiadczenie asks in exactly that gap,
// between Post and ApplyUpdates.
bool NewRow(TQelClientDataSet& ds)
{
    return ds.State() == TDataSetState::dsInsert || ds.UpdateStatus() == TUpdateStatus::usInserted;
}

// A null date becomes 0, so a caller that must tell a missing date from a real one has to ask
// IsNull itself, as TestUprawnienia does.
TDateTime DateValue(TQelClientDataSet& ds, const char* name)
{
    DataSetField& f = ds.FieldByName(name);
    return f.IsNull() ? 0 : f.AsDateTime();
}

// The object's named field read without regard to case; 0 or empty when
// the object or the field is missing.
std::int64_t ObjectInt(const TQelOpenDataObject* o, const char* name)
{
    const TQelOpenDataField* f = o ? o->FindField(name) : nullptr;
    return f && !f->IsEmpty() ? f->AsInteger() : 0;
}

// Same rule as ObjectInt: 0 stands for "no date" when the object, the field or its value is
// missing.
TDateTime ObjectDate(const TQelOpenDataObject* o, const char* name)
{
    const TQelOpenDataField* f = o ? o->FindField(name) : nullptr;
    return f && !f->IsEmpty() ? f->AsDateTime() : 0;
}

// Whole days from the first to the last day.
int DaysBetween(TDateTime od, TDateTime kon)
{
    // Both ends are cut to the day first, so hours do not count: 3 May 22:00 to 4 May 06:00 gives
    // 1, and two times on one day give 0. Rounding keeps a floating-point difference just under a
    // whole number from losing a day.
    return static_cast<int>(std::lround(DateOf(kon) - DateOf(od)));
}

} // namespace

// Makes the providers, binds each dataset to its own and attaches the event handlers. The handlers
// capture this object, which is one reason why copies of it would not work.
TdmSwiadczeniaPacjenta::TdmSwiadczeniaPacjenta(TdmSystem& system, SwiadczeniaPacjentaContext context)
    : system_(system), context_(std::move(context))
{
    RegisterRowChangedWords("SWIADCZENIA_PACJENTA", "Świadczenie pacjenta zostało zmienione lub usunięte");
    // A look-up handed in by the caller wins. The default one keeps its own copy of the Params
    // handle, so it does not reach back into context_ when it is called.
    if (!context_.OpisKoduTerytorialnego)
        context_.OpisKoduTerytorialnego = [params = context_.Params](const std::string& kod) {
            return OpisKoduTerytorialnego(kod, params);
        };
    NewProviderPair(system_, swiadczeniaProvider_, queryProvider_);
    // One list of the four members serves both the making and the release, so the two loops cannot
    // drift apart when a provider is added.
    TQelSqlProvider** made[] = {&uprawnieniaProvider_, &specProvider_, &specWspProvider_, &calcProvider_};
    try {
        for (TQelSqlProvider** p : made)
            *p = system_.NewProvider();
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so a failure part-way
        // has to release these four and the pair made just before by hand.
        for (TQelSqlProvider** p : made)
            system_.FreeProvider(*p);
        system_.FreeProvider(swiadczeniaProvider_);
        system_.FreeProvider(queryProvider_);
        throw;
    }
    // One shared query for the short statements of the whole class. It holds a single result at a
    // time, so a method reads what it needs and closes it before calling another method that uses
    // query_.
    query_.Name = "SwiadczeniaZapytanie";
    query_.SetProvider(queryProvider_);
    query_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    // The calculated fields have a query and provider of their own, so working them out does not
    // disturb a result some method still holds in query_.
    calcQuery_.Name = "SwiadczeniaOpisy";
    calcQuery_.SetProvider(calcProvider_);
    calcQuery_.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    const std::string dateFormat = context_.Formats ? context_.Formats->ReadAsString("Display", "DateFormat") : "";

    SwiadczeniaPacjenta.Name = "SwiadczeniaPacjenta";
    SwiadczeniaPacjenta.TableName = "Swiadczenia_pacjenta";
    SwiadczeniaPacjenta.SetProvider(swiadczeniaProvider_);
    SwiadczeniaPacjenta.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    SwiadczeniaPacjenta.SaveUserDataOnChanges = true;
    SwiadczeniaPacjenta.AddField("SaKorekty", TFieldType::ftBoolean, 0, TFieldKind::fkCalculated);
    SwiadczeniaPacjenta.AddField("SchematKrotnosci", TFieldType::ftString, 3, TFieldKind::fkCalculated);
    // What the NFZ check of a service reads beside its own columns.
    SwiadczeniaPacjenta.AddField("SPRAWDZANIEDEKLARACJI", TFieldType::ftString, 3, TFieldKind::fkCalculated);
    SwiadczeniaPacjenta.AddField("WskDatySwiadczenia", TFieldType::ftString, 1, TFieldKind::fkCalculated);
    // Pairs each calculated field with the column it hangs on. CalcSwiadczenia asks CanCalculate
    // for a field before it runs that field's query, so a new calculated field needs its pair here
    // as well as its branch there.
    SwiadczeniaPacjenta.SetQelCalcDependency({"SaKorekty=Klucz", "SchematKrotnosci=Swiadczenie",
                                              "SPRAWDZANIEDEKLARACJI=Swiadczenie", "WskDatySwiadczenia=Zaklad"});
    SwiadczeniaPacjenta.SetQelKeyCalcFields("KLUCZ");
    SwiadczeniaPacjenta.OnCalcFields = [this](TQelFields& f) { CalcSwiadczenia(f); };
    SwiadczeniaPacjenta.AfterOpen = [this, dateFormat](TQelClientDataSet& ds) {
        UstawFormatDaty(ds, dateFormat);
        ObsluzZmiany(ds);
    };
    // A closed or empty dataset gives key 0 and leaves the details as they are, as does a row
    // whose key is not above 0. Setting bezSzczegolow_ lets code move through the rows without
    // opening the details for each.
    SwiadczeniaPacjenta.AfterScroll = [this](TQelClientDataSet& ds) {
        // The details follow the current service.
        if (const std::int64_t klucz = ds.Active() && !ds.IsEmpty() ? ds.FieldByName("KLUCZ").AsInteger() : 0;
            klucz > 0 && !bezSzczegolow_) {
            FakturyZakupuOtworz(klucz, 0);
            SpecjalneRozliczeniaOtworz(klucz);
        }
    };
    // A new row has no earlier period to clean up. Without this reset the keys of the row edited
    // before would survive, and the clean-up after the post could delete that other row's period.
    SwiadczeniaPacjenta.AfterInsert = [this](TQelClientDataSet&) {
        fIdUpraw_ = fPobyt_ = fWizyta_ = fKluczSwiad_ = 0;
    };
    SwiadczeniaPacjenta.BeforeEdit = [this](TQelClientDataSet&) { SwiadczeniaBeforeEdit(); };
    SwiadczeniaPacjenta.BeforePost = [this](TQelClientDataSet&) { SwiadczeniaBeforePost(); };
    // Inside ZapiszSwiadczenie the post reaches only the dataset, not the database, so the
    // follow-up is merely noted here and runs in the transaction after the write. A post made from
    // elsewhere runs it at once.
    SwiadczeniaPacjenta.AfterPost = [this](TQelClientDataSet&) {
        if (zapisywanie_)
            poZapisie_ = true;   // run once the row is written
        else
            SwiadczeniaAfterPost();
    };
    SwiadczeniaPacjenta.BeforeDelete = [this](TQelClientDataSet&) { SwiadczeniaBeforeDelete(); };
    // BeforeDelete has already stored the keys, so they still describe the row that has just left
    // the dataset.
    SwiadczeniaPacjenta.AfterDelete = [this](TQelClientDataSet&) {
        if (fIdUpraw_ > 0)
            CzyszczenieUprawnien();
    };
    SwiadczeniaPacjenta.OnQelDataSetDataTest = [this](TQelClientDataSet& ds, TQelFields& fields, TQelDataTestMode mode,
                                                      std::string& message) {
        // BackToEdit only puts a record back into the state it had before a failed save, so no
        // test is repeated and no question asked.
        if (przywracanie_)
            return TQelDataTestResult::qeldtOK;
        if (mode == TQelDataTestMode::qeltmBeforeDelete && obj_) {
            // The visit object's locks come before the delete test.
            const std::int64_t p = ds.FieldByName("PACJENT").AsInteger(), s = ds.FieldByName("POBYT").AsInteger(),
                               w = ds.FieldByName("WIZYTA").AsInteger();
            // The NFZ status picks the lock: a service without one goes through the edit check
            // with other flags than an ordinary edit, and one with any status goes through the
            // delete check.
            if (TrimmedText(ds, "STATUS_NFZ").empty())
                obj_->AkcjaBeforeEdit(p, s, w, true, true, 0, true, true, true, "", false);
            else
                obj_->AkcjaBeforeDelete(p, s, w, true, true, 0, true, "");
        }
        // Import skips the data test in every mode, while NFZ error handling skips it for edit and
        // post but keeps it for delete. The visit object's locks above are asked before this line,
        // so neither flag turns them off.
        if (ImportZZewnatrz || (ObslugaBledowDlaNFZ && mode != TQelDataTestMode::qeltmBeforeDelete))
            return TQelDataTestResult::qeldtOK;
        return TestDanychSwiadczenia(fields, mode, message);
    };

    Uprawnienia.Name = "Uprawnienia";
    Uprawnienia.TableName = "Uprawnienia";
    Uprawnienia.SetProvider(uprawnieniaProvider_);
    Uprawnienia.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    Uprawnienia.SaveUserDataOnChanges = true;
    for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
             {"DokUbezpGminaNazwa", 50}, {"OpisUprawnien", 50}, {"OpisPlatnika", 30}, {"OpisDokumentu", 50}})
        Uprawnienia.AddField(name, TFieldType::ftString, size, TFieldKind::fkCalculated);
    Uprawnienia.AddField("DOK_UBEZP_KONIEC_Opis", TFieldType::ftDateTime, 0, TFieldKind::fkCalculated);
    Uprawnienia.OnCalcFields = [this](TQelFields& f) { CalcUprawnienia(f); };
    Uprawnienia.AfterOpen = [dateFormat](TQelClientDataSet& ds) { UstawFormatDaty(ds, dateFormat); };
    // Starts a period from the current patient's KASACHORYCH. With "07" there, the institution
    // type becomes "N" and the branch "07"; with an empty value, or no open patients dataset, the
    // type is "P" and the branch stays unset.
    Uprawnienia.AfterInsert = [this](TQelClientDataSet& ds) {
        const std::string kasa = Pacjenci && Pacjenci->Active() && Pacjenci->FindField("KASACHORYCH")
                                     ? Trim(Pacjenci->FieldByName("KASACHORYCH").AsString())
                                     : std::string();
        ds.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString(kasa.empty() ? "P" : "N");
        if (!kasa.empty())
            ds.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").SetAsString(kasa);
    };
    Uprawnienia.BeforeEdit = [this](TQelClientDataSet&) { UprawnieniaGuard(false); };
    Uprawnienia.BeforeDelete = [this](TQelClientDataSet&) { UprawnieniaGuard(true); };
    Uprawnienia.BeforePost = [this](TQelClientDataSet&) { UprawnieniaBeforePost(); };

    SpecRozliczenie.Name = "SpecRozliczenie";
    SpecRozliczenie.SetProvider(specProvider_);
    SpecRozliczenie.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    SpecRozliczenieWsp.Name = "SpecRozliczenieWsp";
    SpecRozliczenieWsp.SetProvider(specWspProvider_);
    SpecRozliczenieWsp.AfterOpen = [](TQelClientDataSet& ds) {
        ds.FieldDefByName("DATA_OD").DisplayFormat = "dd-mm-yyyy";
        ds.FieldDefByName("DATA_DO").DisplayFormat = "dd-mm-yyyy";
    };
    // The last step that can fail while the providers are held. As above, the destructor would not
    // run, so all six are released here before the error goes on.
    try {
        UstawRozliczenia();
    } catch (...) {
        for (TQelSqlProvider** p : {&swiadczeniaProvider_, &uprawnieniaProvider_, &specProvider_, &specWspProvider_,
                                    &queryProvider_, &calcProvider_})
            system_.FreeProvider(*p);
        throw;
    }
}

// A dataset or provider added to the class has to join these lists, and a provider also the
// release lists in the constructor.
TdmSwiadczeniaPacjenta::~TdmSwiadczeniaPacjenta()
{
    ZamknijRozliczenia();
    ReleaseModule(system_, {&SwiadczeniaPacjenta, &Uprawnienia, &SpecRozliczenie, &SpecRozliczenieWsp, &query_, &calcQuery_},
                  {&swiadczeniaProvider_, &uprawnieniaProvider_, &specProvider_, &specWspProvider_, &queryProvider_, &calcProvider_});
}

// The object stays the caller's: only the pointer is kept and the destructor does not free it, so
// it has to outlive its use here or be replaced with null. Null is a valid value and switches off
// the visit locks.
void TdmSwiadczeniaPacjenta::SetObjDaneWizyty(TobjTestyNFZiPodpisu* obj)
{
    obj_ = obj;
    // The unit's setting is read once, here, and only from a DaneWizytyPrzychodni object that has
    // its dmZaklady. With any other object, or null, OsobodniSw keeps the value it had.
    if (auto* dane = dynamic_cast<DaneWizytyPrzychodni*>(obj); dane && dane->dmZaklady())
        OsobodniSw = UstawienieZakladu(dane, "OsobodniBezWolnych");
}

// --- helpers ----------------------------------------------------------------

void TdmSwiadczeniaPacjenta::Reopen(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params)
{
    // Closed first, so the statement and its parameters change together and take effect at Open.
    // Callers that want the same selection read again pass the dataset's own CommandText and
    // Params, and assigning these to themselves does no harm.
    ds.Close();
    ds.CommandText = sql;
    ds.Params = params;
    ds.Open();
}

// Empty when there is no visit object or it is of another class. A result of "S" therefore also
// proves that obj_ is set, which SwiadczeniaBeforeEdit relies on when it calls PobytZakonczony.
std::string TdmSwiadczeniaPacjenta::RodzajObiektu() const
{
    auto* dane = dynamic_cast<DaneWizytyPrzychodni*>(obj_);
    return dane ? dane->RodzajObiektu() : std::string();
}

// A date given in the context replaces the system's, with 0 meaning "not given". Its time part is
// dropped, because the future-date test in TestDanychSwiadczenia compares whole days.
TDateTime TdmSwiadczeniaPacjenta::Dzis() const
{
    return context_.Today != 0 ? DateOf(context_.Today) : Today();
}

// The caller's checker wins; otherwise a basic one is made at the first call and kept for the life
// of this object, so the returned reference stays valid between calls.
SprawdzeniaNFZ& TdmSwiadczeniaPacjenta::Nfz()
{
    if (context_.Nfz)
        return *context_.Nfz;
    if (!baseNfz_)
        baseNfz_ = std::make_unique<SprawdzeniaNFZ>();
    return *baseNfz_;
}

// Each field is worked out only if the record has it and CanCalculate allows it, which spares a
// query per field when nothing it hangs on has changed.
void TdmSwiadczeniaPacjenta::CalcSwiadczenia(TQelFields& f)
{
    const std::int64_t klucz = f.IntOf("KLUCZ");
    const std::int64_t pacjent = f.IntOf("PACJENT");
    if (TQelField* korekty = f.FindField("SaKorekty"); korekty && f.CanCalculate("SaKorekty")) {
        bool sa = false;
        // A correction is another row of the same patient whose ORYGINAL holds this key: service
        // 120 has one as soon as some row carries ORYGINAL = 120. A new row without key or patient
        // cannot have any, so it gets false without a query. TestDanychSwiadczenia refuses to edit
        // a row where this is true.
        if (klucz > 0 && pacjent > 0) {
            calcQuery_.QuickExecSQL("SELECT 1 FROM SWIADCZENIA_PACJENTA WHERE PACJENT = ? AND ORYGINAL = ?", {},
                                    {Variant(pacjent), Variant(klucz)});
            sa = !calcQuery_.IsEmpty();
            calcQuery_.Close();
        }
        korekty->SetAsBoolean(sa);
    }
    // The code comes from the services dictionary and stays empty when no service is chosen or its
    // row is not found. The post test looks for "K1" here, so an empty code means no limit on the
    // quantity.
    if (TQelField* schemat = f.FindField("SchematKrotnosci"); schemat && f.CanCalculate("SchematKrotnosci")) {
        std::string kod;
        if (const std::int64_t swiadczenie = f.IntOf("SWIADCZENIE"); swiadczenie > 0) {
            calcQuery_.QuickExecSQL("SELECT SCHEM_KROTN FROM SWIADCZENIA WHERE KLUCZ = ?", {}, {Variant(swiadczenie)});
            if (!calcQuery_.IsEmpty())
                kod = Trim(calcQuery_.Fields(0).AsString());
            calcQuery_.Close();
        }
        schemat->SetAsString(kod);
    }
    if (TQelField* lista = f.FindField("SPRAWDZANIEDEKLARACJI"); lista && f.CanCalculate("SPRAWDZANIEDEKLARACJI")) {
        std::string kod;
        if (const std::int64_t swiadczenie = f.IntOf("SWIADCZENIE"); swiadczenie > 0) {
            calcQuery_.QuickExecSQL("SELECT SPRAWDZANIEDEKLARACJI FROM SWIADCZENIA WHERE KLUCZ = ?", {},
                                    {Variant(swiadczenie)});
            if (!calcQuery_.IsEmpty())
                kod = Trim(calcQuery_.Fields(0).AsString());
            calcQuery_.Close();
        }
        lista->SetAsString(kod);
    }
    CalcStatusIBledy(f);
    CalcRekordu(f);
}

void TdmSwiadczeniaPacjenta::CalcUprawnienia(TQelFields& f)
{
    // A field absent from the record is passed over, so the handler also works for a selection
    // that lacks some of the calculated fields.
    auto set = [&](const char* name, const std::string& value) {
        if (TQelField* field = f.FindField(name))
            field->SetAsString(value);
    };
    // Turns the code in a column into its description from the named section. An empty code, or a
    // context without Params, gives an empty text and not an error.
    auto dictionary = [&](const char* section, const char* column) {
        const std::string kod = Trim(f.TextOf(column));
        return kod.empty() || !context_.Params ? std::string() : context_.Params->ReadAsString(section, kod, "");
    };
    const std::string gmina = Trim(f.TextOf("DOK_UBEZP_GMINA"));
    set("DokUbezpGminaNazwa",
        gmina.empty() || !context_.OpisKoduTerytorialnego ? std::string() : context_.OpisKoduTerytorialnego(gmina));
    set("OpisUprawnien", dictionary("DokUbezp_Tytul_ubezp", "DOK_UBEZP_TYTUL_UBEZP"));
    set("OpisPlatnika", dictionary("DokUbezp_TypPlatnika", "DOK_UBEZP_TYP_INSTYTUCJI"));
    set("OpisDokumentu", dictionary("DokUbezp_TypDokumentu", "DOK_UBEZP_TYP_DOKUM"));
    if (TQelField* koniec = f.FindField("DOK_UBEZP_KONIEC_Opis"))
        koniec->SetAsDateTime(f.DateOf("DOK_UBEZP_KONIEC"));
}

// --- services: opening --------------------------------------------------------

void TdmSwiadczeniaPacjenta::SwiadczeniaPacjentaOtworz(std::int64_t AKlucz)
{
    // Key 0 leaves the dataset open but empty, because the keys given to new services are above 0.
    // SwiadczeniaAppend uses this to get a dataset it can append to.
    Reopen(SwiadczeniaPacjenta, "SELECT * FROM Swiadczenia_pacjenta WHERE KLUCZ = ?", {Variant(AKlucz)});
}

void TdmSwiadczeniaPacjenta::SwiadczeniaPacjentaOtworz(std::int64_t APacjent, std::int64_t APobyt)
{
    // Takes the stay with all its visits; the overload with unit and visit narrows it. The key
    // after the date keeps services of one moment in a steady order.
    Reopen(SwiadczeniaPacjenta,
           "SELECT * FROM Swiadczenia_pacjenta WHERE PACJENT = ? AND POBYT = ? ORDER BY Data_od, Klucz",
           {Variant(APacjent), Variant(APobyt)});
}

void TdmSwiadczeniaPacjenta::SwiadczeniaPacjentaOtworz(std::int64_t APacjent, std::int64_t APobyt,
                                                       std::int64_t AZaklad, std::int64_t AWizyta)
{
    Reopen(SwiadczeniaPacjenta,
           "SELECT * FROM Swiadczenia_pacjenta WHERE PACJENT = ? AND POBYT = ? AND ZAKLAD = ? AND WIZYTA = ? ORDER BY "
           "Data_od, Klucz",
           {Variant(APacjent), Variant(APobyt), Variant(AZaklad), Variant(AWizyta)});
}

// Builds the selection from the fields of the object. A condition and its parameters are added
// together, since the values are matched to the question marks by position. Without a patient the
// Sql condition alone limits the list.
void TdmSwiadczeniaPacjenta::SwiadczeniaPacjentaOtworz(const TQelOpenDataObject& o)
{
    auto text = [&](const char* name) {
        const TQelOpenDataField* f = o.FindField(name);
        return f ? Trim(f->AsString()) : std::string();
    };
    const std::int64_t pacjent = ObjectInt(&o, "Pacjent");
    const std::string warunek = text("Sql");
    std::string where;
    std::vector<Variant> params;
    if (pacjent > 0) {
        AddCondition(where, "PACJENT = ?");
        params.emplace_back(pacjent);
        const TQelOpenDataField* tylko = o.FindField("TylkoSwiadczeniaBiezacegoZakladu");
        // The unit narrows the list only when the field exists, holds a value and that value is
        // true; a missing field means all units.
        if (tylko && !tylko->IsEmpty() && tylko->AsBoolean()) {
            AddCondition(where, "ZAKLAD = ?");
            params.emplace_back(ObjectInt(&o, "Zaklad"));
        }
        // Mode 0, which a missing field also gives, takes one stay or one day; mode 2 takes a
        // range of dates; any other value leaves all services of the patient.
        switch (ObjectInt(&o, "WarunkiSwiadczenPacjenta")) {
        case 0: {
            if (const std::int64_t pobyt = ObjectInt(&o, "Pobyt"); pobyt > 0) {
                AddCondition(where, "POBYT = ?");
                params.emplace_back(pobyt);
            } else {
                // Without a stay, the services that touch the day of admission are taken. For 10
                // May 14:30 that means an end at or after 10 May 00:00 and a start before 11 May
                // 00:00, so a service lasting from 8 to 12 May is included.
                const TDateTime dzien = DateOf(ObjectDate(&o, "DataPrzyjecia"));
                AddCondition(where, "DATA_DO >= ? AND DATA_OD < ?");
                params.push_back(Variant::FromDateTime(dzien));
                params.push_back(Variant::FromDateTime(dzien + 1));
            }
            if (const std::int64_t wizyta = ObjectInt(&o, "Wizyta"); wizyta > 0) {
                AddCondition(where, "WIZYTA = ?");
                params.emplace_back(wizyta);
            }
            break;
        }
        case 2:
            // The same overlap test for a range, with the end of the range bound first because its
            // question mark comes first. For 1 to 31 May a service must start before 1 June and
            // end on or after 1 May, so one from 28 April to 2 May is included. The added day lets
            // in services starting at any hour of the last day.
            AddCondition(where, "DATA_OD < ? AND DATA_DO >= ?");
            params.push_back(Variant::FromDateTime(DateOf(ObjectDate(&o, "DataDoSwiadczenPacjenta")) + 1));
            params.push_back(Variant::FromDateTime(DateOf(ObjectDate(&o, "DataOdSwiadczenPacjenta"))));
            break;
        default:
            break;
        }
    } else if (warunek.empty()) {
        // With neither a patient nor a condition the statement would read the whole table, so it
        // is tied to a patient number that should match nothing.
        AddCondition(where, "PACJENT = 0");
    }
    const std::string sql = "SELECT * FROM Swiadczenia_pacjenta" + (where.empty() ? std::string() : " WHERE " + where) +
                            " ORDER BY Data_od, Klucz";
    SwiadczeniaPacjenta.Close();
    if (warunek.empty()) {
        Reopen(SwiadczeniaPacjenta, sql, params);
        return;
    }
    // The user's saved condition goes through the controls' filter, never
    // into the statement as typed.
    if (!context_.OpenWithCondition)
        FunkcjaNiedostepna("wykaz świadczeń z warunkiem");
    context_.OpenWithCondition(SwiadczeniaPacjenta, sql, params, warunek, text("SqlParams"));
}

// --- services: editing --------------------------------------------------------

void TdmSwiadczeniaPacjenta::SwiadczeniaTestNFZiPodpisuBeforeInsert(std::int64_t APacjent, std::int64_t APobyt,
                                                                    std::int64_t AWizyta)
{
    if (obj_)
        obj_->AkcjaBeforeEdit(APacjent, APobyt, AWizyta, true, true, 0, true, false, false, "", false);
}

void TdmSwiadczeniaPacjenta::SwiadczeniaTestNFZiPodpisuBeforeInsert()
{
    // Without a visit object the three keys read as 0, and the overload then does nothing because
    // it needs the object too.
    SwiadczeniaTestNFZiPodpisuBeforeInsert(ObjectInt(obj_, "pacjent"), ObjectInt(obj_, "pobyt"),
                                           ObjectInt(obj_, "wizyta"));
}

void TdmSwiadczeniaPacjenta::SwiadczeniaAppend()
{
    // The key is drawn before the dataset is touched, so a failure here leaves the rows as they
    // were.
    const std::int64_t klucz = work_.Value("SELECT KLUCZ FROM DAJ_HISTORIA", {}).AsInteger();
    if (klucz <= 0)
        throw Error("Nie można nadać klucza nowemu świadczeniu");
    if (!SwiadczeniaPacjenta.Active())
        SwiadczeniaPacjentaOtworz(0);
    // Append runs AfterInsert, which clears the keys remembered from the previous row. The values
    // set below are starting values that the caller may still change before saving.
    SwiadczeniaPacjenta.Append();
    SwiadczeniaPacjenta.FieldByName("KLUCZ").SetAsInteger(klucz);
    SwiadczeniaPacjenta.FieldByName("ILOSC").SetAsFloat(1);
    SwiadczeniaPacjenta.FieldByName("NR_WERSJI").SetAsInteger(0);
    SwiadczeniaPacjenta.FieldByName("DATA_WERSJI").SetValue(Variant::FromDateTime(0));
    SwiadczeniaPacjenta.FieldByName("DOKASY").SetAsString("T");
    SwiadczeniaPacjenta.FieldByName("WSPOLCZYNNIK").SetAsFloat(1);
}

// Fills a new service and leaves it in the dataset unsaved; SwiadczeniaZapisz writes it. The
// visit's locks are asked before anything is appended, except during an import.
void TdmSwiadczeniaPacjenta::SwiadczeniaPacjentaUtworz(const TQelOpenDataObject& o, std::int64_t ASwiadczenie,
                                                       std::int64_t AUmowa, std::int64_t AProdukt,
                                                       std::int64_t AWyroznik, double APunkty,
                                                       const std::string& AGrupper, const std::string& ASchemKrotn,
                                                       TDateTime APocz, TDateTime AKon,
                                                       const std::string& ARodzajObiektu)
{
    const std::int64_t pacjent = ObjectInt(&o, "pacjent"), pobyt = ObjectInt(&o, "pobyt"),
                       wizyta = ObjectInt(&o, "wizyta");
    if (!ImportZZewnatrz)
        SwiadczeniaTestNFZiPodpisuBeforeInsert(pacjent, pobyt, wizyta);
    // A date given by the caller wins over the stay's, and both lose their time part, so the
    // quantities below count whole days.
    const TDateTime pocz = DateOf(APocz > 0 ? APocz : ObjectDate(&o, "PoczatekPobytu"));
    const TDateTime kon = DateOf(AKon > 0 ? AKon : ObjectDate(&o, "KoniecPobytu"));
    SwiadczeniaAppend();
    auto& s = SwiadczeniaPacjenta;
    // The calculated fields wait until the record is filled; otherwise setting the key, the
    // service and the unit could each set off their queries on a half-filled record. Both the
    // normal and the error path switch them on again.
    s.QelCalculateDisable();
    try {
        s.FieldByName("PACJENT").SetAsInteger(pacjent);
        s.FieldByName("POBYT").SetAsInteger(pobyt);
        s.FieldByName("WIZYTA").SetAsInteger(wizyta);
        s.FieldByName("ZAKLAD").SetAsInteger(ObjectInt(&o, "zaklad"));
        s.FieldByName("SWIADCZENIE").SetAsInteger(ASwiadczenie);
        // A contract or product that is 0 or less is not written, so the column stays as Append
        // left it and does not get a 0 that points to no row.
        if (AUmowa > 0)
            s.FieldByName("UMOWA_NFZ").SetAsInteger(AUmowa);
        if (AProdukt > 0)
            s.FieldByName("PRODUKT").SetAsInteger(AProdukt);
        s.FieldByName("WYROZNIK").SetAsInteger(AWyroznik);
        s.FieldByName("PUNKTY").SetAsFloat(APunkty);
        s.FieldByName("WERSJA_GRUPERA").SetAsString(AGrupper);
        s.FieldByName("DATA_OD").SetAsDateTime(pocz);
        s.FieldByName("DATA_DO").SetAsDateTime(kon);
        // The visit object, when there is one, decides the kind and the caller's argument is
        // ignored.
        const std::string rodzaj = obj_ ? RodzajObiektu() : ARodzajObiektu;
        // Only kinds "P" and "S" derive the quantity from the dates, and the unit's working-day
        // setting goes before the scheme of the service. From 10 to 13 May "OB" gives 3 and "OZ"
        // gives 4, since "OZ" counts both end days. Within a single day both give 1. Any other
        // scheme keeps the 1 set by SwiadczeniaAppend.
        if (rodzaj == "P" || rodzaj == "S") {
            if (OsobodniSw) {
                s.FieldByName("ILOSC").SetAsFloat(LiczbaDniRoboczych(query_, pocz, kon));
            } else if (ASchemKrotn == "OB") {
                const int dni = DaysBetween(pocz, kon);
                s.FieldByName("ILOSC").SetAsFloat(dni == 0 ? 1 : dni);
            } else if (ASchemKrotn == "OZ") {
                s.FieldByName("ILOSC").SetAsFloat(DaysBetween(pocz, kon) + 1);
            }
        }
        s.FieldByName("FL_LEK_DO_DOMU").SetAsString("N");
        s.FieldByName("KOSZT_UE").SetAsFloat(0);
        s.FieldByName("OPLATA_PACJENTA").SetAsFloat(0);
        // The payer's consent of the patient's last service carries over.
        query_.QuickExecSQL("SELECT FIRST 1 NFZ_ZGODA_PLATNIKA, NFZ_ZGODA_PLATNIKA_TYP FROM SWIADCZENIA_PACJENTA WHERE "
                            "PACJENT = ? ORDER BY KLUCZ DESC",
                            {}, {Variant(pacjent)});
        if (!query_.IsEmpty()) {
            const std::string zgoda = Trim(query_.Fields(0).AsString()), typ = Trim(query_.Fields(1).AsString());
            // Carried over only as a pair: when the consent or its type is empty, neither is
            // written. The last service is the one with the highest key, not the latest date, and
            // if its pair is incomplete no older service is searched.
            if (!zgoda.empty() && !typ.empty()) {
                s.FieldByName("NFZ_ZGODA_PLATNIKA").SetAsString(zgoda);
                s.FieldByName("NFZ_ZGODA_PLATNIKA_TYP").SetAsString(typ);
            }
        }
        query_.Close();
        s.FieldByName("FL_RATUJACE_ZYCIE").SetAsString("N");
    } catch (...) {
        s.QelCalculateEnable();
        throw;
    }
    s.QelCalculateEnable();
}

// After a rolled-back save the record goes back to edit as it was typed;
// the edit hooks know it is a restore, not a new edit.
void TdmSwiadczeniaPacjenta::BackToEdit(TQelClientDataSet& ds)
{
    // A post that failed leaves the row in edit, so there is nothing to restore; the same goes for
    // an empty dataset.
    if (Editing(ds) || ds.IsEmpty())
        return;
    // While this is on, SwiadczeniaBeforeEdit, the service's data test and UprawnieniaGuard let
    // the edit pass. Remember is skipped too, and has to be: if a service moved from period 8 to 9
    // and the save failed, fIdUpraw_ must still say 8, or the next save would not clean up period
    // 8. The flag is cleared on both paths so that the next real edit is checked again.
    przywracanie_ = true;
    try {
        ds.Edit();
    } catch (...) {
        przywracanie_ = false;
        throw;
    }
    przywracanie_ = false;
}

// Compares the stored row, column by column, with the values the dataset read at first. It needs
// those old values, so it has to run before the changes are applied and merged, and inside the
// transaction that writes them.
void TdmSwiadczeniaPacjenta::CheckUnchangedSinceRead(std::int64_t klucz)
{
    // The row is locked for the rest of the transaction, so nobody can
    // change it between this comparison and the update.
    const bool found =
        query_.QuickExecSQL("SELECT * FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = ? WITH LOCK", "KLUCZ", {Variant(klucz)}) &&
        !query_.IsEmpty();
    bool same = found;
    for (int i = 0; same && i < SwiadczeniaPacjenta.FieldCount(); ++i) {
        DataSetField& field = SwiadczeniaPacjenta.Fields(i);
        // Calculated fields have no column in the table, so only data fields are compared.
        if (field.FieldKind() != TFieldKind::fkData)
            continue;
        // A column that the stored row no longer has counts as a difference, as does a row that
        // was not found at all. The message is the same for a changed and a deleted row.
        DataSetField* stored = query_.FindField(field.FieldName());
        same = stored && stored->Value() == SwiadczeniaPacjenta.OldValue(i);
    }
    query_.Close();
    if (!same)
        throw Error(RowChangedMessage(kTable));
}

void TdmSwiadczeniaPacjenta::SwiadczeniaZapisz(bool ABezRefresh)
{
    ZapiszSwiadczenie(ABezRefresh, nullptr);
}

// wTransakcji, when given, is extra work that must succeed or be undone together with the service.
// It runs first in the transaction, so an error it throws prevents the write.
void TdmSwiadczeniaPacjenta::ZapiszSwiadczenie(bool ABezRefresh, const std::function<void()>& wTransakcji)
{
    if (!SwiadczeniaPacjenta.Active() || !Editing(SwiadczeniaPacjenta))
        return;
    const std::int64_t klucz = SwiadczeniaPacjenta.FieldByName("KLUCZ").AsInteger();
    // The checks and their questions run in the post, before the write.
    zapisywanie_ = true;
    poZapisie_ = false;
    try {
        // This writes to the dataset only. If a check refuses or the user answers No, the
        // exception leaves before any transaction has begun, and only zapisywanie_ needs
        // resetting.
        SwiadczeniaPacjenta.Post();
    } catch (...) {
        zapisywanie_ = false;
        throw;
    }
    zapisywanie_ = false;
    const bool nowy = NewRow(SwiadczeniaPacjenta);
    try {
        work_.Run([&] {
            if (wTransakcji)
                wTransakcji();
            // A new row has nothing in the database to be compared with, so the check would always
            // fail for it.
            if (!nowy)
                CheckUnchangedSinceRead(klucz);
            SwiadczeniaPacjenta.ApplyUpdates(0);
            // The put-off follow-up comes after the write, when the database already shows the
            // service's new period. Running it in the same transaction means that a period deleted
            // here comes back if a later step fails.
            if (poZapisie_)
                SwiadczeniaAfterPost();
        });
    } catch (...) {
        // Rolled back: the record goes back to edit as it was typed, for
        // another try or a cancel.
        poZapisie_ = false;
        BackToEdit(SwiadczeniaPacjenta);
        throw;
    }
    poZapisie_ = false;
    // The caller wants the dataset left as it stands, so the changes are not merged, the rows not
    // read again and the position not moved.
    if (ABezRefresh)
        return;
    SwiadczeniaPacjenta.MergeChangeLog();
    Reopen(SwiadczeniaPacjenta, SwiadczeniaPacjenta.CommandText, SwiadczeniaPacjenta.Params);
    // Reading again loses the position, so the saved service is looked up by the key noted before
    // the post.
    SwiadczeniaPacjenta.Locate("KLUCZ", {Variant(klucz)});
}

void TdmSwiadczeniaPacjenta::SwiadczeniaAnuluj()
{
    if (Editing(SwiadczeniaPacjenta))
        SwiadczeniaPacjenta.Cancel();
    // Cancel drops only the record being typed; changes posted earlier but not yet written are
    // dropped here.
    if (SwiadczeniaPacjenta.Active() && SwiadczeniaPacjenta.ChangeCount() > 0)
        SwiadczeniaPacjenta.CancelUpdates();
}

// Deletes with its own statements and not through the dataset's Delete, so the steps which the
// dataset's events would take are called here by hand, in the same order: test, remembered keys,
// settlement rows, service, clean-up.
void TdmSwiadczeniaPacjenta::SwiadczeniaUsun()
{
    if (!SwiadczeniaPacjenta.Active() || SwiadczeniaPacjenta.IsEmpty())
        return;
    // The locks and the data test (questions included) before the write.
    SwiadczeniaPacjenta.QelDataTest(TQelDataTestMode::qeltmBeforeDelete);
    // BeforeDelete does not run on this path, so the keys have to be stored here, while the row is
    // still current. CzyszczenieUprawnien below uses all four.
    Remember();
    const Variant klucz(fKluczSwiad_);
    work_.Run([&] {
        // The settlement rows point to the service, so they go first and in the same transaction.
        query_.QuickExecSQL("DELETE FROM ROZLICZENIA_SWIADCZEN WHERE SWIADCZENIE = ?", {}, {klucz});
        query_.Close();
        // The record events would not hear of a deletion made by a plain statement, so they are
        // told here, while the dataset still stands on the row.
        if (RecordEvents* events = CurrentRecordEvents())
            events->OnDeleteRecord(SwiadczeniaPacjenta);
        query_.QuickExecSQL("DELETE FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = ?", {}, {klucz});
        query_.Close();
        // A period no other service points to goes with its last service on
        // this path too.
        CzyszczenieUprawnien();
    });
    // The dataset still shows the row deleted behind its back; reading the same selection again
    // removes it.
    Reopen(SwiadczeniaPacjenta, SwiadczeniaPacjenta.CommandText, SwiadczeniaPacjenta.Params);
}

void TdmSwiadczeniaPacjenta::SwiadczeniaWyczysc()
{
    SwiadczeniaPacjenta.Close();
}

// --- services: events ---------------------------------------------------------

void TdmSwiadczeniaPacjenta::Remember()
{
    // Stored before the change, because afterwards the row may carry another period or be gone.
    // AfterPost compares the new ID_UPRAW with the one kept here to see whether the period was
    // changed.
    auto& s = SwiadczeniaPacjenta;
    fIdUpraw_ = s.FieldByName("ID_UPRAW").AsInteger();
    fPobyt_ = s.FieldByName("POBYT").AsInteger();
    fWizyta_ = s.FieldByName("WIZYTA").AsInteger();
    fKluczSwiad_ = s.FieldByName("KLUCZ").AsInteger();
}

void TdmSwiadczeniaPacjenta::SwiadczeniaBeforeEdit()
{
    if (ObslugaBledowDlaNFZ || przywracanie_)
        return;
    Remember();
    auto& s = SwiadczeniaPacjenta;
    // For kind "S" a settled service of a stay that has not ended is left to the user's decision,
    // and this question takes the place of the visit's edit check. A No ends the edit without a
    // further message. In all other cases the visit object, if there is one, decides.
    if (RodzajObiektu() == "S" && TrimmedText(s, "STATUS_NFZ") == "PR" && !obj_->PobytZakonczony()) {
        if (!AskYesNoLines({"Świadczenie jest rozliczone", "Czy na pewno kontynuować pracę ?"}))
            throw SilentAbort();
    } else if (obj_) {
        obj_->AkcjaBeforeEdit(s.FieldByName("PACJENT").AsInteger(), s.FieldByName("POBYT").AsInteger(),
                              s.FieldByName("WIZYTA").AsInteger(), true, true, 0, true, false, false, "", false);
    }
    // The data test of edit mode follows (the dataset runs it).
}

void TdmSwiadczeniaPacjenta::SwiadczeniaBeforePost()
{
    if (ObslugaBledowDlaNFZ || ImportZZewnatrz)
        return;
    // The data test of post mode follows (the dataset runs it).
    auto& s = SwiadczeniaPacjenta;
    // The check gets a copy of the record as typed, not as stored, so its findings describe what
    // is about to be saved.
    TQelFields fields;
    s.CopyCurrentRecord(fields);
    const std::string rozpoznanie = obj_ ? Trim(obj_->FieldByName("Rozpoznanie").AsString()) : std::string();
    // The findings are stored with the service and do not stop the post; refusing is left to the
    // data test. Without a visit object the diagnosis is empty and both dates of the stay are 0.
    s.FieldByName("BLEDY_NFZ").SetAsString(Nfz().TestNFZSwiadczenia(fields, rozpoznanie,
                                                                     DateOf(ObjectDate(obj_, "PoczatekPobytu")),
                                                                     DateOf(ObjectDate(obj_, "KoniecPobytu"))));
    // A day is 1.0 in this date type, so 5.0 / 86400.0 is five seconds: a check at 10:00:00 is
    // stored as 10:00:05.
    s.FieldByName("SPRAWDZONO_NFZ").SetAsDateTime(Now() + 5.0 / 86400.0);
}

// Runs straight from the post or, when ZapiszSwiadczenie saves, inside its transaction after the
// write. An import skips it whole, clean-up included.
void TdmSwiadczeniaPacjenta::SwiadczeniaAfterPost()
{
    if (ImportZZewnatrz)
        return;
    if (obj_)
        obj_->AkcjaAfterPost(true, 0, true, true, "");
    // When a service moves from period 8 to 9, fIdUpraw_ still holds 8, and the clean-up checks
    // whether 8 is used by another service. A new row has 0 there, and the clean-up then returns
    // at once.
    if (SwiadczeniaPacjenta.FieldByName("ID_UPRAW").AsInteger() != fIdUpraw_)
        CzyszczenieUprawnien();
}

void TdmSwiadczeniaPacjenta::SwiadczeniaBeforeDelete()
{
    // The locks and the data test have passed (the dataset runs them first).
    Remember();
    // Rows pointing to the service are removed before the service itself is.
    query_.QuickExecSQL("DELETE FROM ROZLICZENIA_SWIADCZEN WHERE SWIADCZENIE = ?", {}, {Variant(fKluczSwiad_)});
    query_.Close();
}

// Deletes the remembered period when no other service uses it. It works from the remembered keys
// alone, so it may be called after the service has changed or gone.
void TdmSwiadczeniaPacjenta::CzyszczenieUprawnien()
{
    if (fIdUpraw_ <= 0)
        return;
    // The service itself is left out because, on the dataset's delete path, its row can still be
    // in the table at this point. If services 20 and 21 of one visit both point to period 8,
    // deleting 20 keeps the period and deleting 21 after it removes it. Only services of the same
    // stay and visit are asked about.
    if (work_.Exists("SELECT 1 FROM SWIADCZENIA_PACJENTA WHERE POBYT = ? AND WIZYTA = ? AND KLUCZ <> ? AND ID_UPRAW = ?",
               {Variant(fPobyt_), Variant(fWizyta_), Variant(fKluczSwiad_), Variant(fIdUpraw_)}))
        return;
    query_.QuickExecSQL("DELETE FROM UPRAWNIENIA WHERE KLUCZ = ?", {}, {Variant(fIdUpraw_)});
    query_.Close();
}

// Returns a verdict and, for a refusal or a question, fills message; showing it is left to the
// dataset. It changes nothing, which is why SwiadczeniaUsun can run the delete test on its own
// before writing.
TQelDataTestResult TdmSwiadczeniaPacjenta::TestDanychSwiadczenia(TQelFields& f, TQelDataTestMode mode,
                                                                 std::string& message)
{
    auto abort = [&](const std::string& text) {
        message = text;
        return TQelDataTestResult::qeldtAbort;
    };
    switch (mode) {
    case TQelDataTestMode::qeltmBeforeEdit: {
        // A missing or null value counts as "no corrections", so a record that has not been worked
        // out yet can be edited.
        const TQelField* korekty = f.FindField("SaKorekty");
        if (korekty && !korekty->Value().IsNull() && korekty->Value().AsBoolean())
            return abort("Nie można zmieniać pozycji, dla których istnieją korekty");
        return TQelDataTestResult::qeldtOK;
    }
    case TQelDataTestMode::qeltmBeforePost: {
        const TDateTime od = DateOf(f.DateOf("DATA_OD"));
        const TDateTime kon = f.DateOf("DATA_DO");
        // Whole days are compared, so a start at 14:00 and an end at 08:00 of the same day pass. A
        // missing end reads as 0 and passes both this test and the question about a future date.
        if (kon != 0 && od > DateOf(kon))
            return abort("Data końcowa wcześniejsza od początkowej");
        // The single-execution refusal comes before the question, so a Yes to
        // the question never lets a wrong quantity through.
        if (Trim(f.TextOf("SchematKrotnosci")) == "K1" && f.FieldByName("ILOSC").Value().AsFloat() != 1.0)
            return abort(std::string("Możliwe jest tylko jednorazowe wykonanie") + kMessageLineBreak +
                         "podanego swiadczenia dla pacjenta");
        if (kon != 0 && DateOf(kon) > Dzis()) {
            message = std::string("Data zakończenia świadczenia późniejsza od bieżącej daty") + kMessageLineBreak +
                      "czy tak ma pozostać ?";
            return TQelDataTestResult::qeldtConfirm;
        }
        return TQelDataTestResult::qeldtOK;
    }
    case TQelDataTestMode::qeltmBeforeDelete: {
        // Without an NFZ status the service can be deleted and the history is not searched.
        const std::string status = Trim(f.TextOf("STATUS_NFZ"));
        if (status.empty())
            return TQelDataTestResult::qeldtOK;
        const TQelField* utworzono = f.FindField("UTWORZONO");
        // Status "WS" refuses at once. With any other status the XML history of the same stay and
        // visit is searched for a correct "PS" entry made after the service: a service created on
        // 5 May is kept by an entry of 7 May but not by one of 3 May. A missing creation time is
        // taken as date 0, so any such entry then refuses.
        if (status == "WS" ||
            work_.Exists("SELECT 1 FROM HISTORIAXML H JOIN POZYCJEHISTORIXML P ON P.HISTORIAXML = H.KLUCZ WHERE H.POBYT = ? "
                   "AND H.WIZYTA = ? AND P.OPIS_KOMUNIKATU = 'PS' AND P.POPRAWNOSC = 'T' AND P.UTWORZONO > ?",
                   {Variant(f.IntOf("POBYT")), Variant(f.IntOf("WIZYTA")),
                    utworzono && !utworzono->Value().IsNull() ? utworzono->Value() : Variant::FromDateTime(0)}))
            return abort("Pozycja wysłana do NFZ. Nie można jej usunąć");
        return TQelDataTestResult::qeldtOK;
    }
    }
    return TQelDataTestResult::qeldtOK;
}

// --- eligibility periods ------------------------------------------------------

void TdmSwiadczeniaPacjenta::UprawnieniaOtworz(std::int64_t APobyt)
{
    Reopen(Uprawnienia, "SELECT * FROM Uprawnienia WHERE POBYT = ? ORDER BY Dok_ubezp_poczatek", {Variant(APobyt)});
}

void TdmSwiadczeniaPacjenta::UprawnieniaOtworz(std::int64_t APobyt, std::int64_t AWizyta)
{
    Reopen(Uprawnienia, "SELECT * FROM Uprawnienia WHERE POBYT = ? AND WIZYTA = ? ORDER BY Dok_ubezp_poczatek",
           {Variant(APobyt), Variant(AWizyta)});
}

void TdmSwiadczeniaPacjenta::UprawnieniaOtworz(const TQelOpenDataObject& o)
{
    // For kind "S" the periods belong to the stay as a whole and are stored with visit 0;
    // otherwise they belong to one visit. UprawnieniaUtworz follows the same rule, so new periods
    // appear in this selection.
    UprawnieniaOtworz(ObjectInt(&o, "pobyt"), RodzajObiektu() == "S" ? 0 : ObjectInt(&o, "wizyta"));
}

void TdmSwiadczeniaPacjenta::UprawnieniaUtworz(const TQelOpenDataObject& o)
{
    const std::int64_t pobyt = ObjectInt(&o, "pobyt");
    const std::int64_t wizyta = RodzajObiektu() == "S" ? 0 : ObjectInt(&o, "wizyta");
    // Only a number to show while the period is being typed: with 1 and 2 taken it is 3.
    // UprawnieniaBeforePost draws it again at the save, since another user may have taken it in
    // the meantime.
    const std::int64_t lp =
        work_.Value("SELECT MAX(LP) FROM UPRAWNIENIA WHERE POBYT = ? AND WIZYTA = ?", {Variant(pobyt), Variant(wizyta)})
            .AsInteger() +
        1;
    if (!Uprawnienia.Active())
        UprawnieniaOtworz(pobyt, wizyta);
    UprawnieniaAppend();
    Uprawnienia.FieldByName("POBYT").SetAsInteger(pobyt);
    Uprawnienia.FieldByName("WIZYTA").SetAsInteger(wizyta);
    Uprawnienia.FieldByName("LP").SetAsInteger(lp);
}

void TdmSwiadczeniaPacjenta::UprawnieniaAppend()
{
    const std::int64_t klucz = work_.Value("SELECT KLUCZ FROM DAJ_POBYT", {}).AsInteger();
    if (klucz <= 0)
        throw Error("Nie można nadać klucza nowemu uprawnieniu");
    // Stay 0 and visit 0 serve to get an open dataset to append to. UprawnieniaUtworz opens the
    // real stay and visit first, so the new period is shown among its neighbours.
    if (!Uprawnienia.Active())
        UprawnieniaOtworz(0, 0);
    Uprawnienia.Append();
    Uprawnienia.FieldByName("KLUCZ").SetAsInteger(klucz);
}

void TdmSwiadczeniaPacjenta::UprawnieniaZapisz()
{
    if (!Uprawnienia.Active() || !Editing(Uprawnienia))
        return;
    // The question about a missing end is asked before the write.
    if (!ImportZZewnatrz)
        TestUprawnienia(true);
    // The user has answered by now, so UprawnieniaBeforePost repeats the tests without the
    // question, and no transaction is held open waiting for an answer.
    zapytano_ = true;
    try {
        // Unlike a service, a period is posted inside the transaction, because its BeforePost
        // reads the highest number and may draw a key, and these belong with the write.
        work_.Run([this] {
            Uprawnienia.Post();
            Uprawnienia.ApplyUpdates(0);
        });
    } catch (...) {
        zapytano_ = false;
        // Rolled back: the period goes back to edit and, when new, takes
        // its number afresh at the next save.
        BackToEdit(Uprawnienia);
        throw;
    }
    zapytano_ = false;
    Uprawnienia.MergeChangeLog();
}

void TdmSwiadczeniaPacjenta::UprawnieniaAnuluj()
{
    if (Editing(Uprawnienia))
        Uprawnienia.Cancel();
    if (Uprawnienia.Active() && Uprawnienia.ChangeCount() > 0)
        Uprawnienia.CancelUpdates();
}

void TdmSwiadczeniaPacjenta::UprawnieniaUsun()
{
    if (!Uprawnienia.Active() || Uprawnienia.IsEmpty())
        return;
    try {
        work_.Run([this] {
            Uprawnienia.Delete();
            Uprawnienia.ApplyUpdates(0);
        });
    } catch (...) {
        // The database has kept the row, so the deletion is undone in the dataset too and the
        // period shows again.
        if (Uprawnienia.ChangeCount() > 0)
            Uprawnienia.CancelUpdates();
        throw;
    }
    Uprawnienia.MergeChangeLog();
}

void TdmSwiadczeniaPacjenta::UprawnieniaWyczysc()
{
    Uprawnienia.Close();
}

void TdmSwiadczeniaPacjenta::UsunUprawnieniaPobytu(std::int64_t APobyt)
{
    // This replaces whatever selection Uprawnienia held with all periods of the stay, whatever
    // their visit.
    UprawnieniaOtworz(APobyt);
    if (Uprawnienia.IsEmpty())
        return;
    try {
        work_.Run([this] {
            // Each pass removes one row from the dataset, and the guard in BeforeDelete is asked
            // for each. Nothing is written until the single ApplyUpdates, so a refusal half-way
            // leaves all the periods in place.
            while (!Uprawnienia.IsEmpty()) {
                Uprawnienia.First();
                Uprawnienia.Delete();
            }
            Uprawnienia.ApplyUpdates(0);
        });
    } catch (...) {
        if (Uprawnienia.ChangeCount() > 0)
            Uprawnienia.CancelUpdates();
        throw;
    }
    Uprawnienia.MergeChangeLog();
}

// Asks the visit object's locks before a period is edited or deleted, with usuwanie passed on as
// two of its flags. The patient's key comes from Pacjenci, so without that dataset open, or
// without a valid key in it, the locks are not asked.
void TdmSwiadczeniaPacjenta::UprawnieniaGuard(bool usuwanie)
{
    if (ObslugaBledowDlaNFZ || przywracanie_ || !Pacjenci || !Pacjenci->Active() || !obj_)
        return;
    const std::int64_t pacjent = Pacjenci->FieldByName("KLUCZ").AsInteger();
    if (pacjent < 1)
        return;
    obj_->AkcjaBeforeEdit(pacjent, Uprawnienia.FieldByName("POBYT").AsInteger(),
                          Uprawnienia.FieldByName("WIZYTA").AsInteger(), true, true, 0, true, usuwanie, usuwanie, "",
                          false);
}

// Throws at the first rule the period breaks. With pytaj false the rules are the same, but a
// missing end is accepted without a question.
void TdmSwiadczeniaPacjenta::TestUprawnienia(bool pytaj)
{
    auto& u = Uprawnienia;
    if (TrimmedText(u, "DOK_UBEZP_TYTUL_UBEZP").empty())
        throw Error("Brak tytułu ubezpieczenia");
    const TDateTime pocz = DateValue(u, "DOK_UBEZP_POCZATEK");
    // Asks for null itself, because DateValue has turned a missing start into 0, which would pass
    // as a very early date.
    if (u.FieldByName("DOK_UBEZP_POCZATEK").IsNull())
        throw Error("Brak daty początku uprawnienia");
    const bool bezKonca = u.FieldByName("DOK_UBEZP_KONIEC").IsNull();
    const TDateTime kon = DateValue(u, "DOK_UBEZP_KONIEC");
    if (!bezKonca && kon < pocz)
        throw Error("Błedne daty początku/końca uprawnienia");
    if (bezKonca) {
        // A document of type "W" must have an end, so this refusal comes before the question and a
        // Yes cannot get round it.
        if (TrimmedText(u, "DOK_UBEZP_TYP_DOKUM") == "W")
            throw Error("Brak daty końca uprawnienia");
        if (pytaj && !AskYesNoLines({"Brak daty końca uprawnienia", "Czy tak ma pozostać ?"}))
            throw SilentAbort();
    }
    // Whole days; a period without an end lasts on ("no end yet") on either
    // side of the comparison.
    std::string sql = "SELECT 1 FROM UPRAWNIENIA WHERE POBYT = ? AND WIZYTA = ? AND KLUCZ <> ? AND "
                      "(DOK_UBEZP_KONIEC IS NULL OR DOK_UBEZP_KONIEC >= ?)";
    std::vector<Variant> params = {Variant(u.FieldByName("POBYT").AsInteger()),
                                   Variant(u.FieldByName("WIZYTA").AsInteger()),
                                   Variant(u.FieldByName("KLUCZ").AsInteger()), Variant::FromDateTime(DateOf(pocz))};
    // Two periods overlap when each starts before the other ends. Next to a stored period of 1 to
    // 31 May, a new one from 31 May is refused and one from 1 June passes. Without an end the new
    // period has no upper limit, so this condition is left out and any stored period ending on or
    // after its start is a clash.
    if (!bezKonca) {
        sql += " AND DOK_UBEZP_POCZATEK < ?";
        params.push_back(Variant::FromDateTime(DateOf(kon) + 1));
    }
    if (work_.Exists(sql, params))
        throw Error("Okres uprawnienia zazębia się z innym");
}

void TdmSwiadczeniaPacjenta::UprawnieniaBeforePost()
{
    // Saving through UprawnieniaZapisz has already asked about the missing end; a post made
    // directly has not, and asks here.
    if (!ImportZZewnatrz)
        TestUprawnienia(!zapytano_);
    UporzadkujDokumentUbezpieczenia(
        Uprawnienia,
        {context_.Variables ? context_.Variables->ReadAsString("Domyslne", "KCh", "") : std::string(),
         [this] { return work_.Value("SELECT KLUCZ FROM DAJ_POBYT", {}).AsInteger(); }});
    // A new period takes its number inside the saving transaction; the
    // unique key on stay, visit and number refuses the second of two
    // simultaneous saves, which draws afresh when saved again.
    if (NewRow(Uprawnienia)) {
        // Replaces the number given by UprawnieniaUtworz, which may be out of date. If 3 was free
        // when the form opened and another user saved 3 since, the period gets 4. A period edited
        // later keeps its number.
        const std::int64_t lp = work_.Value("SELECT MAX(LP) FROM UPRAWNIENIA WHERE POBYT = ? AND WIZYTA = ?",
                                           {Variant(Uprawnienia.FieldByName("POBYT").AsInteger()),
                                            Variant(Uprawnienia.FieldByName("WIZYTA").AsInteger())})
                                    .AsInteger() +
                                1;
        Uprawnienia.FieldByName("LP").SetAsInteger(lp);
    }
    // The number of the older key of the table follows the period's number.
    Uprawnienia.FieldByName("NUMER").SetValue(Uprawnienia.FieldByName("LP").Value());
}

// --- dictionaries -------------------------------------------------------------

void TdmSwiadczeniaPacjenta::SpecRozliczenieOtworz()
{
    Reopen(SpecRozliczenie, "SELECT * FROM SpecRozliczenie ORDER BY KOD", {});
}

void TdmSwiadczeniaPacjenta::SpecRozliczenieWspOtworz()
{
    Reopen(SpecRozliczenieWsp, "SELECT * FROM SpecRozliczenieWsp ORDER BY KOD, LP", {});
}

// Finds the coefficient rows valid for a code on a day, narrowed by age and two indicators. A null
// bound in a row is open on that side, so a row with neither bound fits every value.
void TdmSwiadczeniaPacjenta::SpecRozliczenieWspOtworz(const std::string& AKod, TDateTime AData, int AWiek, double AW1,
                                                      double AW2)
{
    const Variant dzien = Variant::FromDateTime(DateOf(AData));
    // The day is bound twice, once for each bound, and its time part is dropped so that a row is
    // still valid on the last day it names.
    std::string sql = "SELECT * FROM SpecRozliczenieWsp WHERE KOD = ? AND (DATA_OD IS NULL OR DATA_OD <= ?) AND "
                      "(DATA_DO IS NULL OR DATA_DO >= ?)";
    std::vector<Variant> params = {Variant(AKod), dzien, dzien};
    // A value of 0 or less counts as not given and adds no condition, so rows of all ages come
    // back. With 30, a row from 18 without an upper bound fits and a row up to 17 does not. The
    // two indicators work the same way.
    if (AWiek > 0) {
        sql += " AND (WIEK_OD IS NULL OR WIEK_OD <= ?) AND (WIEK_DO IS NULL OR WIEK_DO >= ?)";
        params.insert(params.end(), {Variant(AWiek), Variant(AWiek)});
    }
    if (AW1 > 0) {
        sql += " AND (WSKAZNIK1_OD IS NULL OR WSKAZNIK1_OD <= ?) AND (WSKAZNIK1_DO IS NULL OR WSKAZNIK1_DO >= ?)";
        params.insert(params.end(), {Variant(AW1), Variant(AW1)});
    }
    if (AW2 > 0) {
        sql += " AND (WSKAZNIK2_OD IS NULL OR WSKAZNIK2_OD <= ?) AND (WSKAZNIK2_DO IS NULL OR WSKAZNIK2_DO >= ?)";
        params.insert(params.end(), {Variant(AW2), Variant(AW2)});
    }
    Reopen(SpecRozliczenieWsp, sql + " ORDER BY LP", params);
}

} // namespace qel
