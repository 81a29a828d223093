// The model vaccination schedule and the patient-card definitions with
// their actions: the plans from which vaccination orders and patient cards
// are made.
#include "dZlecenia.h"

#include "KartyPacjenta.h"
#include "PodmiotyNazwy.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebirdErrors.h"
#include "QelModuleWork.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dLaboratorium.h"
#include "dSystem.h"

namespace qel {

namespace {

// Keeps three editable plans in client data sets, the vaccination schedule, the patient-card
// definitions and the actions of the current definition, with their checks and deletion guards set
// as data set events. CreatePlans must wire the data sets before use, and ClosePlans releases
// them. A scroll in the definitions reopens the actions for the row reached. Saving and deleting
// go through PlanSave and PlanDelete, which apply the changes in a transaction and then merge the
// change log. planQuery_ fetches keys and numbers for new definitions and actions, while planCalc_
// serves the calculated fields.
constexpr const char* kActionKey = "PK_SKL_DEFINICJI_KARTYPAC";

// A missing field and a null value both read as 0, so callers test for a value above 0 instead of
// for presence.
std::int64_t IntOf(TQelFields& f, const char* name)
{
    TQelField* x = f.FindField(name);
    return x && !x->IsNull() ? x->AsInteger() : 0;
}

void Put(TQelFields& f, const char* name, const std::string& v)
{
    // A field the data set does not have is skipped without an error.
    if (TQelField* x = f.FindField(name))
        x->SetAsString(v);
}

// The data set is closed before its text and parameters change, so new parameters are not paired
// with the previous query.
void Reopen(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params)
{
    ds.Close();
    ds.CommandText = sql;
    ds.Params = params;
    ds.Open();
}

} // namespace

void TdmZlecenia::CreatePlans()
{
    // One provider for each row of the setups table below, matched by index. Adding a data set
    // there means raising this number too.
    planProviders_ = system_.NewProviders(5);
    struct Setup {
        TQelClientDataSet* ds;
        const char* name;
        const char* table;
    };
    // The order matters: the first three entries are the stored plans, and the last two are helper
    // queries with no table to update.
    const Setup setups[] = {{&HarmonogramSzczepien, "HarmonogramSzczepien", "HARMONOGRAM_SZCZEPIEN"},
                            {&DefinicjeKartPacjenta, "DefinicjeKartPacjenta", "DEFINICJE_KART_PACJENTA"},
                            {&SklDefinicjiKartPacjenta, "SklDefinicjiKartPacjenta", "SKL_DEFINICJI_KARTYPAC"},
                            {&planQuery_, "PlanyZapytanie", ""},
                            {&planCalc_, "PlanyOpisy", ""}};
    for (std::size_t i = 0; i < std::size(setups); ++i) {
        TQelClientDataSet& ds = *setups[i].ds;
        ds.Name = setups[i].name;
        ds.TableName = setups[i].table;
        ds.UpdateTableName = setups[i].table;
        ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        ds.SetProvider(planProviders_[i]);
        // True for indexes 0 to 2, the stored plans, and false for the two helpers.
        ds.SaveUserDataOnChanges = i < 3;
    }
    const auto calc = TFieldKind::fkCalculated;
    using T = TFieldType;

    HarmonogramSzczepien.AddField("MKPM", T::ftString, 15, calc);
    HarmonogramSzczepien.AddField("SYMBOL", T::ftString, 30, calc);
    HarmonogramSzczepien.AddField("Nazwa", T::ftString, 100, calc);
    HarmonogramSzczepien.AddField("OpisAktywne", T::ftString, 1, calc);
    HarmonogramSzczepien.OnCalcFields = [this](TQelFields& f) { WyliczPolaHarmonogramu(f); };
    HarmonogramSzczepien.BeforePost = [](TQelClientDataSet& ds) {
        if (FieldIntIfPresent(ds, "PROCEDURA") == 0)
            throw Error("Brak danych procedury");
        // One positive part of the age is enough. With ROK null, MIESIAC 2 and DZIEN null the row
        // passes, and the loop below then stores 0, 2, 0.
        if (FieldIntIfPresent(ds, "ROK") <= 0 && FieldIntIfPresent(ds, "MIESIAC") <= 0 && FieldIntIfPresent(ds, "DZIEN") <= 0)
            throw Error("Brak danych o dacie szczepienia");
        for (const char* name : {"ROK", "MIESIAC", "DZIEN"})
            if (ds.FieldByName(name).IsNull())
                ds.FieldByName(name).SetAsInteger(0);
    };
    HarmonogramSzczepien.BeforeDelete = [this](TQelClientDataSet& ds) {
        // Orders of type 'E' point back to a schedule row through INNYKLUCZ, so a row in use must
        // stay.
        if (work_.Exists("SELECT FIRST 1 1 AS X FROM ZLECENIA WHERE TYP = 'E' AND INNYKLUCZ = ?",
                   {Variant(FieldIntIfPresent(ds, "KLUCZ"))}))
            throw Error("Pozycja harmonogramu jest używana w indywidualnym grafiku szczepień");
    };

    DefinicjeKartPacjenta.BeforePost = [](TQelClientDataSet& ds) {
        if (TrimmedTextIfPresent(ds, "NAZWA").empty())
            throw Error("Brak nazwy");
    };
    DefinicjeKartPacjenta.BeforeDelete = [this](TQelClientDataSet& ds) {
        const Variant klucz(FieldIntIfPresent(ds, "KLUCZ"));
        // Both tables refer to a definition by its key, so it can go only when it has no actions
        // and no card was made from it.
        if (work_.Exists("SELECT FIRST 1 1 AS X FROM SKL_DEFINICJI_KARTYPAC WHERE DEFINICJA = ?", {klucz}))
            throw Error("Definicja posiada składniki");
        if (work_.Exists("SELECT FIRST 1 1 AS X FROM KARTA_PACJENTA WHERE DEFINICJA = ?", {klucz}))
            throw Error("Utworzono karty pacjenta według definicji");
    };
    // Keeps the action list on the current definition. ClosePlans has to detach this handler
    // before the data sets are released.
    DefinicjeKartPacjenta.AfterScroll = [this](TQelClientDataSet&) { SynchronizujDefKartyPac(); };

    for (const auto& [name, size] : {std::pair{"OpisTypu", 30}, std::pair{"OpisDozodoru", 80},
                                     std::pair{"OpisProcedury", 120}, std::pair{"OpisAktywne", 1}})
        SklDefinicjiKartPacjenta.AddField(name, T::ftString, size, calc);
    SklDefinicjiKartPacjenta.OnCalcFields = [this](TQelFields& f) { WyliczPolaDzialania(f); };
    SklDefinicjiKartPacjenta.AfterOpen = [this](TQelClientDataSet& ds) {
        // Attached after each open, to the TYP field of the data set as it has just been opened.
        ds.FieldByName("TYP").SetOnChange([this](DataSetField&) {
            // What an action needs depends on its kind: a new kind starts
            // from nothing.
            if (czyszczenieTypu_)
                return;
            // While the flag is set, a TYP change raised from inside the clearing does not start
            // it again. It is reset on failure too, or later type changes would clear nothing.
            czyszczenieTypu_ = true;
            try {
                for (const char* name : {"DOZODOR", "PROCEDURA", "LABORATORIUM", "TYPWIZYTY"})
                    SklDefinicjiKartPacjenta.FieldByName(name).Clear();
            } catch (...) {
                czyszczenieTypu_ = false;
                throw;
            }
            czyszczenieTypu_ = false;
        });
    };
    SklDefinicjiKartPacjenta.BeforePost = [](TQelClientDataSet& ds) {
        const std::string typ = TrimmedTextIfPresent(ds, "TYP");
        if (typ.empty())
            throw Error("Brak typu działania");
        // 'DL' needs a list of laboratory tests, 'DB' and 'DI' need nothing more, and any other
        // type needs a procedure.
        if (typ == "DL") {
            if (Trim(ds.FieldByName("LABORATORIUM").AsString()).empty())
                throw Error("Nie podano żadnego badania laboratoryjnego");
        } else if (typ != "DB" && typ != "DI" && FieldIntIfPresent(ds, "PROCEDURA") == 0) {
            throw Error("Brak procedury do realizacji");
        }
    };
    SklDefinicjiKartPacjenta.BeforeDelete = [this](TQelClientDataSet& ds) {
        // Card items refer to an action by the pair DEFINICJA and LP, so both parts are needed to
        // find its uses.
        if (work_.Exists("SELECT FIRST 1 1 AS X FROM SKLADNIKI_KARTYPAC WHERE DEFINICJA = ? AND LP = ?",
                   {Variant(FieldIntIfPresent(ds, "DEFINICJA")), Variant(FieldIntIfPresent(ds, "LP"))}))
            throw Error("Opis działania jest wykorzystywany w kartach pacjenta");
    };
}

void TdmZlecenia::ClosePlans()
{
    // Detached first, so that a scroll event during the release cannot reopen the actions.
    DefinicjeKartPacjenta.AfterScroll = nullptr;
    ReleaseModule(system_, {&HarmonogramSzczepien, &DefinicjeKartPacjenta, &SklDefinicjiKartPacjenta, &planQuery_, &planCalc_}, planProviders_);
}

// Posts an open edit, which runs the BeforePost checks of the data set, and then writes the
// pending changes. An exception from either step leaves the method before the merge, so the
// changes still count as unsaved.
void TdmZlecenia::PlanSave(TQelClientDataSet& ds)
{
    if (!ds.Active())
        return;
    if (Editing(ds))
        ds.Post();
    // Nothing pending means no transaction is started.
    if (ds.ChangeCount() == 0)
        return;
    work_.Run([&] { ds.ApplyUpdates(0); });
    // Merged only after the write succeeded, because a merged change is no longer pending and
    // would not be sent again.
    ds.MergeChangeLog();
}

// Deletes the current row and writes that at once, with no separate save. The BeforeDelete guard
// of the data set can refuse before anything changes.
void TdmZlecenia::PlanDelete(TQelClientDataSet& ds)
{
    if (!ds.Active() || ds.IsEmpty())
        return;
    ds.Delete();
    try {
        work_.Run([&] { ds.ApplyUpdates(0); });
    } catch (...) {
        // Brings the row back after a failed write. It cancels the whole change log, so other
        // unsaved changes in this data set go with it.
        ds.CancelUpdates();
        throw;
    }
    ds.MergeChangeLog();
}

// ------------------------------------------------------- vaccination schedule

void TdmZlecenia::HarmonogramSzczepienOtworz(bool AAktualne)
{
    // With AAktualne a row whose Aktywne is null is left out, unlike in the action list below,
    // where null counts as active.
    Reopen(HarmonogramSzczepien,
           std::string("SELECT * FROM HARMONOGRAM_SZCZEPIEN ") + (AAktualne ? "WHERE Aktywne = 'T' " : "") +
               "ORDER BY Rok, Miesiac, Dzien",
           {});
}

void TdmZlecenia::HarmonogramSzczepienAppend()
{
    // The key is taken first because it also serves as the filter: no stored row has the new key
    // yet, so a closed schedule opens empty and ready for the append. A schedule that is already
    // open keeps its rows.
    const std::int64_t klucz = NowyKlucz();
    if (!HarmonogramSzczepien.Active())
        Reopen(HarmonogramSzczepien, "SELECT * FROM HARMONOGRAM_SZCZEPIEN WHERE klucz = ?", {Variant(klucz)});
    HarmonogramSzczepien.Append();
    HarmonogramSzczepien.FieldByName("KLUCZ").SetAsInteger(klucz);
    HarmonogramSzczepien.FieldByName("TYP").SetAsString("D");
    HarmonogramSzczepien.FieldByName("AKTYWNE").SetAsString("T");
}

void TdmZlecenia::HarmonogramSzczepienZapisz() { PlanSave(HarmonogramSzczepien); }

void TdmZlecenia::HarmonogramSzczepienAnuluj()
{
    // Drops the edit in progress; changes already posted stay in the change log.
    if (HarmonogramSzczepien.Active() && Editing(HarmonogramSzczepien))
        HarmonogramSzczepien.Cancel();
}

void TdmZlecenia::HarmonogramSzczepienUsun() { PlanDelete(HarmonogramSzczepien); }

void TdmZlecenia::WyliczPolaHarmonogramu(TQelFields& f)
{
    // The texts start empty and are written in every case, so a row without a procedure, or with
    // one not found, shows blanks.
    std::string mkpm, symbol, nazwa;
    if (const std::int64_t p = IntOf(f, "PROCEDURA"); p > 0) {
        planCalc_.QuickExecSQL("SELECT MKPM, SYMBOL, NAZWA FROM PROCEDURY WHERE KLUCZ = ?", {}, {Variant(p)});
        if (!planCalc_.IsEmpty()) {
            mkpm = TrimmedTextIfPresent(planCalc_, "MKPM");
            symbol = TrimmedTextIfPresent(planCalc_, "SYMBOL");
            nazwa = TrimmedTextIfPresent(planCalc_, "NAZWA");
        }
        planCalc_.Close();
    }
    Put(f, "MKPM", mkpm);
    Put(f, "SYMBOL", symbol);
    Put(f, "Nazwa", nazwa);
    // Marks inactive rows only: 'N' shows as "N", while 'T' and null show nothing.
    Put(f, "OpisAktywne", Trim(f.TextOf("AKTYWNE")) == "N" ? "N" : "");
}

// ------------------------------------------------- patient-card definitions

void TdmZlecenia::DefinicjeKartPacjentaOtworz(const std::string& ATyp)
{
    Reopen(DefinicjeKartPacjenta, "SELECT * FROM DEFINICJE_KART_PACJENTA WHERE typ = ? ORDER BY Nazwa",
           {Variant(ATyp)});
}

void TdmZlecenia::DefinicjeKartPacjentaAppend(const std::string& ATyp)
{
    DataSetField* k = planQuery_.QuickExecSQL("SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN", "KLUCZ");
    // The value is read while the query is still open, and an empty result gives 0.
    const std::int64_t klucz = k && !planQuery_.IsEmpty() ? k->AsInteger() : 0;
    planQuery_.Close();
    // Same way of opening an empty list as in HarmonogramSzczepienAppend.
    if (!DefinicjeKartPacjenta.Active())
        Reopen(DefinicjeKartPacjenta, "SELECT * FROM DEFINICJE_KART_PACJENTA WHERE klucz = ?", {Variant(klucz)});
    DefinicjeKartPacjenta.Append();
    DefinicjeKartPacjenta.FieldByName("KLUCZ").SetAsInteger(klucz);
    DefinicjeKartPacjenta.FieldByName("TYP").SetAsString(ATyp);
}

void TdmZlecenia::DefinicjeKartPacjentaZapisz() { PlanSave(DefinicjeKartPacjenta); }

void TdmZlecenia::DefinicjeKartPacjentaAnuluj()
{
    if (DefinicjeKartPacjenta.Active() && Editing(DefinicjeKartPacjenta))
        DefinicjeKartPacjenta.Cancel();
}

void TdmZlecenia::DefinicjeKartPacjentaUsun() { PlanDelete(DefinicjeKartPacjenta); }

// Returns 0 when the definitions are closed or empty, which callers pass on as a definition key.
std::int64_t TdmZlecenia::DefinicjaBiezaca()
{
    return DefinicjeKartPacjenta.Active() && !DefinicjeKartPacjenta.IsEmpty() ? FieldIntIfPresent(DefinicjeKartPacjenta, "KLUCZ")
                                                                               : 0;
}

void TdmZlecenia::SklDefinicjiKartPacjentaOtworz(std::int64_t ADefinicja, bool ATylkoAktywne)
{
    // The query has no ORDER BY; the order comes from the index. It is dropped while the rows are
    // replaced and set again after the open. Actions sort by age and then by number, so ROK 0,
    // MIESIAC 6, LP 20 comes before ROK 1, LP 10.
    SklDefinicjiKartPacjenta.SetIndexFieldNames("");
    Reopen(SklDefinicjiKartPacjenta,
           std::string("SELECT * FROM SKL_DEFINICJI_KARTYPAC WHERE definicja = ?") +
               (ATylkoAktywne ? " AND (Aktywne IS NULL OR Aktywne = 'T')" : ""),
           {Variant(ADefinicja)});
    SklDefinicjiKartPacjenta.SetIndexFieldNames("ROK;MIESIAC;DZIEN;LP");
}

// Inactive actions are listed too, so they can be edited.
void TdmZlecenia::SynchronizujDefKartyPac() { SklDefinicjiKartPacjentaOtworz(DefinicjaBiezaca(), false); }

void TdmZlecenia::SklDefinicjiKartPacjentaAppend()
{
    const std::int64_t definicja = DefinicjaBiezaca();
    if (!SklDefinicjiKartPacjenta.Active())
        SklDefinicjiKartPacjentaOtworz(definicja, false);
    // The maximum is read from the table, not from the open rows, so stored actions hidden by the
    // active filter count as well. Two workstations can still read the same maximum;
    // SklDefinicjiKartPacjentaZapisz deals with that clash.
    DataSetField* m = planQuery_.QuickExecSQL("SELECT MAX(LP) AS LP FROM SKL_DEFINICJI_KARTYPAC WHERE DEFINICJA = ?",
                                              "LP", {Variant(definicja)});
    // Numbers go up in tens: no actions gives 10, and a highest number of 30 gives 40.
    const std::int64_t lp = (m && !m->IsNull() ? m->AsInteger() : 0) + 10;
    planQuery_.Close();
    SklDefinicjiKartPacjenta.Append();
    SklDefinicjiKartPacjenta.FieldByName("DEFINICJA").SetAsInteger(definicja);
    SklDefinicjiKartPacjenta.FieldByName("LP").SetAsInteger(lp);
    // 'DB' passes the BeforePost check without a procedure or tests.
    SklDefinicjiKartPacjenta.FieldByName("TYP").SetAsString("DB");
}

void TdmZlecenia::SklDefinicjiKartPacjentaZapisz()
{
    try {
        // A number clash shows up here as a violation of the action table's key, since LP was
        // chosen before the row was written.
        PlanSave(SklDefinicjiKartPacjenta);
    } catch (const Error& e) {
        // Another workstation stored an action with the same number first.
        if (ViolatedConstraint(e) == kActionKey) {
            TQelClientDataSet& ds = SklDefinicjiKartPacjenta;
            // Read before the row is replaced below, because the message must name the rejected
            // number.
            const std::string lp = ds.FieldByName("LP").AsString();
            // When a write transaction is still open the row is not renumbered, and just the
            // message is raised.
            if (!system_.WriteTransactionOpen()) {
                // What the user typed stays, in edit under the next free
                // number: saving again stores it.
                std::vector<std::pair<const char*, Variant>> wpisane;
                // TYP must stay first in this list. Setting it runs the change handler, which
                // clears DOZODOR, PROCEDURA, LABORATORIUM and TYPWIZYTY; their saved values are
                // put back after that.
                for (const char* name : {"TYP", "ROK", "MIESIAC", "DZIEN", "NAZWA", "AKTYWNE", "UWAGI", "DOZODOR",
                                         "PROCEDURA", "LABORATORIUM", "TYPWIZYTY"})
                    if (DataSetField* f = ds.FindField(name))
                        wpisane.emplace_back(name, f->Value());
                // The rejected row has to leave the change log before the append, or the next save
                // would send it again.
                ds.CancelUpdates();
                SklDefinicjiKartPacjentaAppend();
                for (const auto& [name, value] : wpisane)
                    ds.FieldByName(name).SetValue(value);
            }
            // Raised even after the renumbering, because the action is not stored until the user
            // saves again.
            throw Error("Działanie o numerze " + lp + " zapisał już inny użytkownik. Zapisz działanie ponownie.");
        }
        throw;
    }
}

void TdmZlecenia::SklDefinicjiKartPacjentaAnuluj()
{
    if (SklDefinicjiKartPacjenta.Active() && Editing(SklDefinicjiKartPacjenta))
        SklDefinicjiKartPacjenta.Cancel();
}

void TdmZlecenia::SklDefinicjiKartPacjentaUsun() { PlanDelete(SklDefinicjiKartPacjenta); }

void TdmZlecenia::WyliczPolaDzialania(TQelFields& f)
{
    const std::string typ = Trim(f.TextOf("TYP"));
    Put(f, "OpisAktywne", Trim(f.TextOf("AKTYWNE")) == "N" ? "N" : "");
    const std::int64_t dozodor = IntOf(f, "DOZODOR");
    // Without a positive key the text is empty and no query is run.
    Put(f, "OpisDozodoru", dozodor > 0 ? NazwaPodmiotuWZapytaniu(planCalc_, "M", dozodor) : std::string());
    std::string opis;
    // For types other than 'DL' the description is the name of the single procedure; for 'DL' it
    // is built from the list of tests.
    if (typ != "DL") {
        if (const std::int64_t p = IntOf(f, "PROCEDURA"); p > 0) {
            planCalc_.QuickExecSQL("SELECT NAZWA FROM PROCEDURY WHERE KLUCZ = ?", {}, {Variant(p)});
            if (!planCalc_.IsEmpty())
                opis = TrimmedTextIfPresent(planCalc_, "NAZWA");
            planCalc_.Close();
        }
    } else if (dmLaboratorium) {
        // Without the laboratory module the description stays empty.
        opis = dmLaboratorium->OpisWybranychProcedur(f.TextOf("LABORATORIUM"));
    }
    Put(f, "OpisProcedury", opis);
    Put(f, "OpisTypu", OpisTypuDzialania(typ));
}

} // namespace qel
