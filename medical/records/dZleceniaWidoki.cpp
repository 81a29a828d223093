// The order views of TdmZlecenia: the orders of a working context, the
// order lists, the doctor's orders with their drug items and the cursor
// synchronisation, the procedures of an order and the calculated fields.
#include "dZlecenia.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelText.h"
#include "ZleceniaPola.h"
#include "ZleceniaZapytania.h"
#include "dSystem.h"

#include <memory>

namespace qel {

namespace {

// Opens the orders, the order lists, the drug items and the procedures of an order, and keeps the
// cursors of orders and drug items in step. CreateViews sets up the calculated fields and scroll
// handlers; the open methods then close a data set, replace its query and parameters and open it
// again. While WCzasieSynchronizacji is set the scroll handlers do nothing, so a cursor moved by
// the code does not start a second move. Synchronizuj chooses which side leads. New procedures are
// posted locally first and then written, and the pending rows are cancelled when the write fails.
void AddCalculated(TQelClientDataSet& ds, const std::string& name, int size)
{
    // Sizes 0, -1 and -2 in the field tables are codes for date and time, boolean and integer; any
    // other size is a text length. So {"MKPM", 15} becomes a text of 15 characters.
    if (size == 0)
        ds.AddField(name, TFieldType::ftDateTime, 0, TFieldKind::fkCalculated);
    else if (size == -1)
        ds.AddField(name, TFieldType::ftBoolean, 0, TFieldKind::fkCalculated);
    else if (size == -2)
        ds.AddField(name, TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    else
        ds.AddField(name, TFieldType::ftString, size, TFieldKind::fkCalculated);
}

} // namespace

TDateTime TdmZlecenia::Dzis() const
{
    // A set DataDzisiejsza takes precedence over the system date. The time of day is cut off, so
    // the result can be compared with whole days.
    return DateOf(DataDzisiejsza != 0 ? DataDzisiejsza : Today());
}

void TdmZlecenia::CreateViews()
{
    // The context is built anew for each calculation, so a changed day or changed settings are
    // seen without creating the views again.
    auto calc = [this]() {
        return ZleceniaCalcContext{&calcQuery_, context_.Params, context_.Formats, context_.Variables, Dzis()};
    };
    for (const auto& [name, size] : PolaWyliczaneZlecen())
        AddCalculated(Zlecenia, name, size);
    Zlecenia.SetQelCalcDependency(ZaleznosciZlecen());
    // The orders' units, persons and diagnoses are read once per open of
    // the list.
    auto odczyty = std::make_shared<OdczytyListyZlecen>();
    // Both handlers hold the shared cache, which lives as long as they do. Clearing it before each
    // open keeps texts of an earlier list from showing in the new one.
    Zlecenia.BeforeOpen = [odczyty](TQelClientDataSet&) { odczyty->Wyczysc(); };
    Zlecenia.OnCalcFields = [calc, odczyty](TQelFields& f) {
        ZleceniaCalcContext c = calc();
        // Only this list gets the cache; the other two views calculate without it.
        c.Odczyty = odczyty.get();
        WyliczPolaZlecenia(f, c);
    };

    for (const auto& [name, size] : PolaWyliczaneWykazuZlecen())
        AddCalculated(WykazZlecen, name, size);
    WykazZlecen.SetQelCalcDependency(ZaleznosciWykazuZlecen());
    WykazZlecen.OnCalcFields = [calc](TQelFields& f) { WyliczPolaWykazuZlecen(f, calc()); };

    for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
             {"OpisProcedury", 120}, {"MKPM", 15}, {"Symbol", 15}, {"MKPMLubSymbol", 15}, {"wyk_OsobyNazwImie", 80}})
        AddCalculated(Procedury_zlecenia, name, size);
    Procedury_zlecenia.SetQelCalcDependency(ZaleznosciProcedurZlecenia());
    Procedury_zlecenia.OnCalcFields = [this, calc](TQelFields& f) {
        // Skipped while UtworzProcedury adds its rows, which spares the lookups for each row as it
        // is built.
        if (!FTworzenieWykazuProcedur)
            WyliczPolaProceduryZlecenia(f, calc());
    };

    Zlecenia.AfterScroll = [this](TQelClientDataSet&) {
        // The second condition stops the echo: when the items move this cursor, the order must not
        // move the items back.
        if (SynchronizacjaNaglowka && !WCzasieSynchronizacji)
            SynchronizujNaglowek();
    };
    Poz_zlec_lekow.AfterScroll = [this](TQelClientDataSet&) {
        if (SynchronizacjaPozycji && !WCzasieSynchronizacji)
            SynchronizujPozycje();
    };
}

// --- orders of a working context ------------------------------------------------

void TdmZlecenia::ZleceniaOtworz(const TQelOpenDataObject& AOpenDataObject, bool AUwzgledniajNaDzisiaj,
                                 const std::string& ASkrRoot, const std::string& ASkrExtension)
{
    // Bad input is refused before the open list is touched.
    const ZapytanieZlecen q = ZapytanieZlecenKontekstu(AOpenDataObject, AUwzgledniajNaDzisiaj, ASkrRoot, ASkrExtension, Dzis());
    Zlecenia.Close();
    // The doctor's order methods switch this same setting on, so it has to be put back here, as
    // both use one data set.
    Zlecenia.GetQelDataSetCustomState().WriteAsBoolean("CALCULATE", "ZLECENIALEKARSKIE", false);
    // When the context gives nothing to open, the list stays closed.
    if (!q.Otworz())
        return;
    Zlecenia.CommandText = q.sql;
    Zlecenia.Params = q.params;
    Zlecenia.Open();
}

// --- order lists ------------------------------------------------------------------

std::vector<std::int64_t> TdmZlecenia::ZakladyWymagajaceSkierowania()
{
    std::vector<std::int64_t> units;
    // The setting sits inside the parameter text in DANE, so each unit's text is parsed here.
    // Units with no text are skipped in the query, and a text without the setting counts as not
    // requiring a referral.
    query_.QuickExecSQL("SELECT KLUCZ, DANE FROM ZAKLADY WHERE DANE IS NOT NULL ORDER BY KLUCZ", {}, {});
    for (query_.First(); !query_.Eof(); query_.Next())
        if (TQelParamList(query_.FieldByName("DANE").AsString()).ReadAsBoolean("Domyslne", "SkierowanieWymagalne", false))
            units.push_back(query_.FieldByName("KLUCZ").AsInteger());
    query_.Close();
    return units;
}

void TdmZlecenia::WykazZlecenOtworz(const TQelOpenDataObject& AOpenDataObject)
{
    UstawieniaWykazuZlecen ustawienia;
    const std::string state = UpperCase(Trim(AOpenDataObject.State()));
    // A missing field and a null value both count as not set.
    auto flag = [&](const char* name) {
        const TQelOpenDataField* f = AOpenDataObject.FindField(name);
        return f && !f->Value().IsNull() && f->AsBoolean();
    };
    // The units are read just for the two states that filter by a missing referral; other lists
    // are spared the query.
    if ((state == "DRUKZLECENLEKARZY" && flag("BrakSkierowania")) ||
        (state == "KOLEJKIOCZEKUJACYCH" && flag("BrakWymaganegoSkierowania")))
        ustawienia.ZakladyWymagajaceSkierowania = ZakladyWymagajaceSkierowania();
    // Without the variables or the setting the kind of absence is 0.
    if (state == "KOLEJKIOCZEKUJACYCH" && flag("WCzasieUrlopuChoroby"))
        ustawienia.RodzajNieobecnosci = static_cast<int>(
            context_.Variables ? context_.Variables->ReadAsInteger("Wskazniki", "RodzajNieobecnosciPrzychodni", 0) : 0);
    // Built before the list is closed, so an exception here leaves the old rows on screen.
    const ZapytanieWykazuZlecen q = ZapytanieWykazuZlecenDla(AOpenDataObject, Dzis(), ustawienia);
    const TQelOpenDataField* sqlField = AOpenDataObject.FindField("Sql");
    const std::string condition = sqlField && !sqlField->Value().IsNull() ? Trim(sqlField->AsString()) : std::string();
    const TQelOpenDataField* paramsField = AOpenDataObject.FindField("SqlParams");
    const std::string paramLines = paramsField && !paramsField->Value().IsNull() ? paramsField->AsString() : std::string();

    WykazZlecen.Close();
    // Without a condition from the state or from the caller the list stays closed, instead of
    // reading the whole table.
    if (!q.Otworz() || (!q.maWarunek && condition.empty()))
        return;
    // The caller's own condition and its parameters are handed over separately, for the hook to
    // join to the query.
    if (!condition.empty()) {
        if (!OpenWithCondition)
            FunkcjaNiedostepna("wykaz zleceń z warunkiem");
        OpenWithCondition(WykazZlecen, q.sql, q.params, condition, paramLines);
        return;
    }
    WykazZlecen.CommandText = q.sql;
    WykazZlecen.Params = q.params;
    WykazZlecen.Open();
}

// --- doctor's orders and their drug items ------------------------------------------

void TdmZlecenia::ZleceniaLekarskieOtworz(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AZaklad,
                                          bool ABiezacy, bool ANaKoniec, const std::string& ASynchro)
{
    // The unit narrows the lists only when the caller asks for the current unit and gives a
    // positive key; otherwise the whole stay is shown.
    const bool wZakladzie = ABiezacy && AZaklad > 0;
    // Opening moves the cursors. The flag keeps the scroll handlers quiet until both lists are
    // loaded, as one would otherwise be matched against old or closed rows of the other.
    WCzasieSynchronizacji = true;
    try {
        Zlecenia.Close();
        Zlecenia.GetQelDataSetCustomState().WriteAsBoolean("CALCULATE", "ZLECENIALEKARSKIE", true);
        Zlecenia.CommandText = std::string("SELECT * FROM ZLECENIA WHERE TYP = 'F' AND PACJENT = ? AND POBYT = ?") +
                               (wZakladzie ? " AND ZAKLAD = ?" : "") + " ORDER BY DATA, KLUCZ";
        // Values follow the order of the question marks: patient and stay here, with the unit
        // appended below only when its condition is in the query.
        Zlecenia.Params = {Variant(APacjent), Variant(APobyt)};
        Poz_zlec_lekow.Close();
        // The items of the whole stay are read at once, not of one order, so moving between orders
        // needs a Locate and no new query.
        Poz_zlec_lekow.CommandText =
            std::string("SELECT * FROM POZ_ZLEC_LEKOW WHERE POBYT = ?") +
            (wZakladzie ? " AND ZLECENIE IN (SELECT KLUCZ FROM ZLECENIA WHERE ZAKLAD = ?)" : "") +
            " ORDER BY DATA_OD, ZLECENIE, POZYCJA";
        Poz_zlec_lekow.Params = {Variant(APobyt)};
        if (wZakladzie) {
            Zlecenia.Params.emplace_back(AZaklad);
            Poz_zlec_lekow.Params.emplace_back(AZaklad);
        }
        Zlecenia.Open();
        Poz_zlec_lekow.Open();
        // Done while the flag is still set, so the jump to the last order does not move the items.
        if (ANaKoniec && !Zlecenia.IsEmpty())
            Zlecenia.Last();
    } catch (...) {
        // Without this reset a failed open would leave the cursors unlinked from then on.
        WCzasieSynchronizacji = false;
        throw;
    }
    WCzasieSynchronizacji = false;
    // Called once both lists are open, it sets the leading side and lines up the other cursor
    // straight away.
    Synchronizuj(ASynchro);
}

void TdmZlecenia::ZleceniaLekarskieOtworz(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AZaklad,
                                          TDateTime ANaKiedy)
{
    // Following is switched off first, because this view loads the items of a single order.
    Synchronizuj("");
    Zlecenia.Close();
    Zlecenia.GetQelDataSetCustomState().WriteAsBoolean("CALCULATE", "ZLECENIALEKARSKIE", true);
    // Picks orders in force at some time on the given day: begun before its end and not finished
    // before its start. For 14 May 15:30 the bounds are DATA before 15 May 0:00 and WYK_DATA null
    // or from 14 May 0:00, so an order finished on 14 May at 8:00 is included and one finished on
    // 13 May at 23:00 is not.
    Zlecenia.CommandText = "SELECT * FROM ZLECENIA WHERE TYP = 'F' AND PACJENT = ? AND POBYT = ? AND ZAKLAD = ? AND "
                           "DATA < ? AND (WYK_DATA IS NULL OR WYK_DATA >= ?) ORDER BY DATA, KLUCZ";
    Zlecenia.Params = {Variant(APacjent), Variant(APobyt), Variant(AZaklad), Variant::FromDateTime(DateOf(ANaKiedy) + 1),
                       Variant::FromDateTime(DateOf(ANaKiedy))};
    Zlecenia.Open();
    Poz_zlec_lekow.Close();
    // With no order in force the item list stays closed, and callers must expect that.
    if (Zlecenia.IsEmpty())
        return;
    // The rows are sorted by DATA and KLUCZ, so the last is the newest order; its items are the
    // ones read below.
    Zlecenia.Last();
    Poz_zlec_lekow.CommandText =
        "SELECT * FROM POZ_ZLEC_LEKOW WHERE POBYT = ? AND ZLECENIE = ? ORDER BY DATA_OD, ZLECENIE, NAZWAIOPIS";
    Poz_zlec_lekow.Params = {Variant(APobyt), Variant(FieldInt(Zlecenia, "KLUCZ"))};
    Poz_zlec_lekow.Open();
}

void TdmZlecenia::ZleceniaLekarskieOtworz(std::int64_t AKlucz)
{
    // Opens one order by its key, whatever its type, together with its items. Following is off, as
    // there is no other order to move to.
    Synchronizuj("");
    Zlecenia.Close();
    Zlecenia.GetQelDataSetCustomState().WriteAsBoolean("CALCULATE", "ZLECENIALEKARSKIE", true);
    Zlecenia.CommandText = "SELECT * FROM ZLECENIA WHERE KLUCZ = ?";
    Zlecenia.Params = {Variant(AKlucz)};
    Zlecenia.Open();
    Poz_zlec_lekow.Close();
    Poz_zlec_lekow.CommandText = "SELECT * FROM POZ_ZLEC_LEKOW WHERE ZLECENIE = ? ORDER BY DATA_OD, ZLECENIE, NAZWAIOPIS";
    Poz_zlec_lekow.Params = {Variant(AKlucz)};
    Poz_zlec_lekow.Open();
}

void TdmZlecenia::ZleceniaLekarskieZLekamiOtworz(std::int64_t APobyt, std::int64_t AZlc_zaklad)
{
    Synchronizuj("");
    Zlecenia.Close();
    // EXISTS returns an order once however many items it has; a join would repeat it for each
    // item.
    Zlecenia.CommandText = "SELECT Z.* FROM ZLECENIA Z WHERE Z.POBYT = ? AND Z.ZLC_ZAKLAD = ? AND EXISTS (SELECT 1 "
                           "FROM POZ_ZLEC_LEKOW P WHERE P.ZLECENIE = Z.KLUCZ) ORDER BY Z.DATA, Z.KLUCZ";
    Zlecenia.Params = {Variant(APobyt), Variant(AZlc_zaklad)};
    Zlecenia.Open();
    Poz_zlec_lekow.Close();
    // Sorted first by the date and key of the order, so the items run in the same sequence as the
    // orders above.
    Poz_zlec_lekow.CommandText = "SELECT P.* FROM POZ_ZLEC_LEKOW P JOIN ZLECENIA Z ON Z.KLUCZ = P.ZLECENIE WHERE "
                                 "Z.POBYT = ? AND Z.ZLC_ZAKLAD = ? ORDER BY Z.DATA, Z.KLUCZ, P.DATA_OD, P.POZYCJA";
    Poz_zlec_lekow.Params = {Variant(APobyt), Variant(AZlc_zaklad)};
    Poz_zlec_lekow.Open();
}

void TdmZlecenia::Synchronizuj(const std::string& AKod)
{
    // Only one side can lead: 'N' makes the items follow the order, 'P' makes the order follow the
    // items, and any other code, empty included, switches both off.
    const std::string kod = Trim(AKod);
    SynchronizacjaNaglowka = kod == "N";
    SynchronizacjaPozycji = kod == "P";
    // The cursors are lined up at once, without waiting for the next scroll.
    if (SynchronizacjaNaglowka)
        SynchronizujNaglowek();
    else if (SynchronizacjaPozycji)
        SynchronizujPozycje();
}

void TdmZlecenia::SynchronizujNaglowek()
{
    // Either list being closed or empty leaves nothing to match.
    if (!Zlecenia.Active() || Zlecenia.IsEmpty() || !Poz_zlec_lekow.Active() || Poz_zlec_lekow.IsEmpty())
        return;
    // Locate scrolls the items, and with the flag set their handler does not answer by moving the
    // order.
    WCzasieSynchronizacji = true;
    try {
        Poz_zlec_lekow.Locate("ZLECENIE", {Variant(FieldInt(Zlecenia, "KLUCZ"))});
    } catch (...) {
        WCzasieSynchronizacji = false;
        throw;
    }
    WCzasieSynchronizacji = false;
}

void TdmZlecenia::SynchronizujPozycje()
{
    if (!Poz_zlec_lekow.Active() || Poz_zlec_lekow.IsEmpty() || !Zlecenia.Active() || Zlecenia.IsEmpty())
        return;
    const Variant zlecenie = Variant(FieldInt(Poz_zlec_lekow, "ZLECENIE"));
    // Moving between items of the same order leaves the order cursor alone, so its scroll handlers
    // do not run for nothing.
    if (Zlecenia.FieldByName("KLUCZ").AsInteger() == zlecenie.AsInteger())
        return;
    // Set after the early returns, so none of them can leave the flag on.
    WCzasieSynchronizacji = true;
    try {
        Zlecenia.Locate("KLUCZ", {zlecenie});
    } catch (...) {
        WCzasieSynchronizacji = false;
        throw;
    }
    WCzasieSynchronizacji = false;
}

// --- procedures of an order -------------------------------------------------------

void TdmZlecenia::OpenProcedures(std::int64_t zlecenie)
{
    Procedury_zlecenia.Close();
    // Sorting by POZYCJA puts the highest number in the last row, and the numbering in
    // OtwarcieProcedurZlecenia and NowaProceduraZlecenia depends on that.
    Procedury_zlecenia.CommandText = "SELECT * FROM PROCEDURY_ZLECENIA WHERE ZLECENIE = ? ORDER BY POZYCJA";
    Procedury_zlecenia.Params = {Variant(zlecenie)};
    Procedury_zlecenia.Open();
}

void TdmZlecenia::OtwarcieProcedurZlecenia(bool ABezAparatury)
{
    const std::int64_t zlecenie = KluczZlecenia();
    // Controls stay off while rows are added and are switched on again on both ways out, since
    // each disabling needs its own enabling.
    Procedury_zlecenia.DisableControls();
    try {
        OpenProcedures(zlecenie);
        // An order without a key has no reservations to take procedures from.
        if (!ABezAparatury && zlecenie > 0) {
            std::vector<std::int64_t> procedury;
            // Finds the procedures of equipment reserved for the order that are not yet among its
            // items, so opening the order again adds nothing twice. DISTINCT covers two devices
            // with the same procedure.
            query_.QuickExecSQL(
                "SELECT DISTINCT A.PROCEDURA FROM REZERWACJE_APARATURY R JOIN APARATURA_MEDYCZNA A ON A.KLUCZ = "
                "R.APARAT JOIN PROCEDURY P ON P.KLUCZ = A.PROCEDURA WHERE R.ZLECENIE = ? AND NOT EXISTS (SELECT 1 FROM "
                "PROCEDURY_ZLECENIA PZ WHERE PZ.ZLECENIE = R.ZLECENIE AND PZ.PROCEDURA = A.PROCEDURA) ORDER BY "
                "A.PROCEDURA",
                {}, {Variant(zlecenie)});
            // The keys are copied out so that query_ is closed before the rows are added.
            for (query_.First(); !query_.Eof(); query_.Next())
                procedury.push_back(query_.FieldByName("PROCEDURA").AsInteger());
            query_.Close();
            if (!procedury.empty()) {
                // The item hooks may ask: every row is posted first, then all
                // are written in one transaction (the caller's when there is one).
                Procedury_zlecenia.Last();
                // Numbering goes on from the last row: with 4 as the highest position, two missing
                // procedures get 5 and 6.
                std::int64_t pozycja =
                    Procedury_zlecenia.IsEmpty() ? 0 : Procedury_zlecenia.FieldByName("POZYCJA").AsInteger();
                for (std::int64_t p : procedury)
                    DopiszProcedure(zlecenie, ++pozycja, p);
                try {
                    work_.Run([this] { Procedury_zlecenia.ApplyUpdates(0); });
                } catch (...) {
                    // Takes the added rows out again, so the list shows what is stored.
                    Procedury_zlecenia.CancelUpdates();
                    throw;
                }
            }
        }
    } catch (...) {
        Procedury_zlecenia.EnableControls();
        throw;
    }
    Procedury_zlecenia.EnableControls();
    // The appends leave the cursor at the end, so the list is returned to its first row.
    if (Procedury_zlecenia.Active())
        Procedury_zlecenia.First();
}

// Adds one posted row to the open list but does not write it; the caller applies the changes and
// cancels them on failure. A null uwagi leaves the field unset.
void TdmZlecenia::DopiszProcedure(std::int64_t zlecenie, std::int64_t pozycja, std::int64_t procedura,
                                  const Variant& uwagi)
{
    Procedury_zlecenia.Append();
    Procedury_zlecenia.FieldByName("ZLECENIE").SetAsInteger(zlecenie);
    Procedury_zlecenia.FieldByName("POZYCJA").SetAsInteger(pozycja);
    Procedury_zlecenia.FieldByName("PROCEDURA").SetAsInteger(procedura);
    if (!uwagi.IsNull())
        Procedury_zlecenia.FieldByName("UWAGI").SetValue(uwagi);
    Procedury_zlecenia.Post();
}

void TdmZlecenia::NowaProceduraZlecenia(std::int64_t AProc)
{
    const std::int64_t zlecenie = KluczZlecenia();
    if (!Procedury_zlecenia.Active())
        OpenProcedures(zlecenie);
    // The last row holds the highest position, given the sort order in OpenProcedures; an empty
    // list starts at 1.
    Procedury_zlecenia.Last();
    const std::int64_t pozycja = Procedury_zlecenia.IsEmpty() ? 0 : Procedury_zlecenia.FieldByName("POZYCJA").AsInteger();
    DopiszProcedure(zlecenie, pozycja + 1, AProc);
    try {
        ItemSave(Procedury_zlecenia);
    } catch (...) {
        // Without this the rejected row would stay pending and go out with the next save.
        Procedury_zlecenia.CancelUpdates();
        throw;
    }
}

void TdmZlecenia::UtworzProcedury(std::int64_t AZlec, TQelClientDataSet& ADataSet)
{
    // Leaves before the flag and the controls are touched, so there is nothing to restore.
    if (!ADataSet.Active() || ADataSet.IsEmpty())
        return;
    FTworzenieWykazuProcedur = true;
    ADataSet.DisableControls();
    // Runs on success and on failure alike. A flag left on would keep the calculated fields of the
    // procedures empty from then on.
    auto done = [&] {
        FTworzenieWykazuProcedur = false;
        ADataSet.EnableControls();
    };
    try {
        OpenProcedures(AZlec);
        // Numbered after the last stored item, so an order that already has
        // items keeps them and its key stays unique.
        std::int64_t pozycja = 0;
        // With items 1, 2 and 5 stored, two new procedures become 6 and 7; gaps are not filled.
        for (Procedury_zlecenia.First(); !Procedury_zlecenia.Eof(); Procedury_zlecenia.Next())
            pozycja = std::max<std::int64_t>(pozycja, Procedury_zlecenia.FieldByName("POZYCJA").AsInteger());
        for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next()) {
            // The remark is optional in the source, whereas the procedure field has to be there.
            DataSetField* uwagi = ADataSet.FindField("uwagi");
            DopiszProcedure(AZlec, ++pozycja, ADataSet.FieldByName("procedura").AsInteger(),
                            uwagi ? uwagi->Value() : Variant());
        }
        try {
            // The rows are written in one transaction, so the order gets the full set or none of
            // it.
            work_.Run([this] { Procedury_zlecenia.ApplyUpdates(0); });
        } catch (...) {
            Procedury_zlecenia.CancelUpdates();
            throw;
        }
    } catch (...) {
        done();
        throw;
    }
    done();
}

// Goes the opposite way to UtworzProcedury: appends the stored procedures of an order to the
// caller's open data set, after the rows already in it.
void TdmZlecenia::PrzepiszProcedury(std::int64_t AZlec, TQelClientDataSet& ADataSet)
{
    OpenProcedures(AZlec);
    for (Procedury_zlecenia.First(); !Procedury_zlecenia.Eof(); Procedury_zlecenia.Next()) {
        ADataSet.Append();
        // The description and codes are calculated fields in the source and are copied as plain
        // values. Fields the target does not have are skipped.
        for (const auto& [to, from] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"procedura", "PROCEDURA"}, {"OpisProcedury", "OpisProcedury"}, {"MKPM", "MKPM"},
                 {"Symbol", "Symbol"}, {"Uwagi", "UWAGI"}})
            if (DataSetField* target = ADataSet.FindField(to))
                target->SetValue(Procedury_zlecenia.FieldByName(from).Value());
        ADataSet.Post();
    }
}

} // namespace qel
