// Patient cards: the cards of a patient by type, their dated items made
// from a card definition, and the vaccination list of a vaccination card.
#include "dPacjenci.h"

#include "KartyPacjenta.h"
#include "QelCalcFields.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebirdErrors.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"

#include <algorithm>
#include <vector>

namespace qel {

namespace {

// Constraint name that UtworzSkladnikKartyPac compares with the one reported by a failed insert.
// It has to match the name in the database exactly, or a duplicate item surfaces as the raw
// database error instead of the readable message.
constexpr const char* kItemKey = "PK_SKLADNIKI_KARTYPAC";

} // namespace

// Sets up the three card datasets and the helper query kartyZapytanie_, then hangs the calculated
// fields and event handlers on them. It has to run before any other card method, since those rely
// on the providers, fields and handlers assigned here.
void TdmPacjenci::PrzygotujKarty()
{
    // One provider per entry of sets, matched by index in the loop below. Adding a dataset means
    // raising this number and extending both sets and names, as all three are read with the same
    // i.
    kartyProvidery_ = system_.NewProviders(4);
    const std::pair<TQelClientDataSet*, const char*> sets[] = {{&KartaPacjenta, "KARTA_PACJENTA"},
                                                               {&SkladnikiKartyPac, "SKLADNIKI_KARTYPAC"},
                                                               {&Szczepienia, ""},
                                                               {&kartyZapytanie_, ""}};
    const char* names[] = {"KartaPacjenta", "SkladnikiKartyPac", "Szczepienia", "KartyZapytanie"};
    for (std::size_t i = 0; i < std::size(sets); ++i) {
        TQelClientDataSet& ds = *sets[i].first;
        ds.Name = names[i];
        ds.SetProvider(kartyProvidery_[i]);
        ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        ds.TableName = sets[i].second;
        ds.UpdateTableName = sets[i].second;
    }
    KartaPacjenta.SaveUserDataOnChanges = true;
    SkladnikiKartyPac.SaveUserDataOnChanges = true;

    using T = TFieldType;
    const auto calc = TFieldKind::fkCalculated;
    for (const auto& [name, size] : {std::pair{"Nazwa", 40}, std::pair{"Zestaw", 10}, std::pair{"Zestaw_rej", 10},
                                     std::pair{"OpisKarty", 80}, std::pair{"UwagiKarty", 4000}})
        KartaPacjenta.AddField(name, T::ftString, size, calc);
    KartaPacjenta.OnCalcFields = [this](TQelFields& f) { WyliczPolaKarty(f); };
    KartaPacjenta.AfterOpen = [this](TQelClientDataSet& ds) { ApplyDateFormats(ds); };
    // Remembers the start date as it stood before the edit, with 0 for an empty one.
    // KartaPacjentaZapisz compares it with the posted date to decide whether the item dates must
    // be moved.
    KartaPacjenta.BeforeEdit = [this](TQelClientDataSet& ds) {
        kartaDataOd_ = ds.FieldByName("DATA_OD").IsNull() ? 0 : ds.FieldByName("DATA_OD").AsDateTime();
    };
    // An exception thrown in this handler stops the post, so a card refused by KartaBeforePost
    // stays in edit state and does not reach Apply.
    KartaPacjenta.BeforePost = [this](TQelClientDataSet&) { KartaBeforePost(); };

    for (const auto& [name, size] :
         {std::pair{"OpisTypu", 30}, std::pair{"OpisDozodoru", 80}, std::pair{"OpisProcedury", 120}})
        SkladnikiKartyPac.AddField(name, T::ftString, size, calc);
    SkladnikiKartyPac.AddField("NaKiedy", T::ftDateTime, 0, calc);
    SkladnikiKartyPac.AddField("Wykonano", T::ftDateTime, 0, calc);
    SkladnikiKartyPac.OnCalcFields = [this](TQelFields& f) { WyliczPolaSkladnika(f); };
    SkladnikiKartyPac.AfterOpen = [this](TQelClientDataSet& ds) { ApplyDateFormats(ds); };

    Szczepienia.AddField("OpisTerminu", T::ftString, 30, calc);
    Szczepienia.AddField("OpisWykonania", T::ftString, 100, calc);
    // The date format is read anew for each calculation, falling back to the locale format when no
    // format store is attached, so a changed setting shows at the next recalculation.
    Szczepienia.OnCalcFields = [this](TQelFields& f) {
        WyliczPolaSzczepienia(f, context_.Formats ? context_.Formats->ReadAsString("Display", "DateFormat",
                                                                                   LocaleDateFormat())
                                                  : LocaleDateFormat());
    };
    Szczepienia.AfterOpen = [this](TQelClientDataSet& ds) { ApplyDateFormats(ds); };
}

void TdmPacjenci::ZwolnijKarty()
{
    ReleaseModule(system_, {&KartaPacjenta, &SkladnikiKartyPac, &Szczepienia, &kartyZapytanie_}, kartyProvidery_);
}

// Builds the two texts of a vaccination row from the columns selected by SzczepieniaOtwarcie. It
// takes the format as a parameter and runs no query, so it needs no data module.
void WyliczPolaSzczepienia(TQelFields& f, const std::string& dateFormat)
{
    calc::Set(f, "OpisTerminu",
        OpisTerminuSzczepienia(static_cast<int>(f.IntOf("ROK")), static_cast<int>(f.IntOf("MIESIAC")),
                               static_cast<int>(f.IntOf("DZIEN"))));
    std::string wykonanie;
    // H_DATA comes from a left join and is empty until the vaccination has a history entry. In
    // that case the person and facility are left out too, and the description is an empty text.
    if (const TDateTime h = f.DateOf("H_DATA"); h > 0)
        wykonanie = FormatDateTime(dateFormat, h) + "  " + Trim(f.TextOf("NAZWISKO")) + " " +
                    Trim(f.TextOf("IMIE")) + ", " + Trim(f.TextOf("Z_NAZWA"));
    calc::Set(f, "OpisWykonania", wykonanie);
}

// ------------------------------------------------------------------- cards

std::int64_t TdmPacjenci::Karta() const
{
    // The cast is needed because this method is const while the dataset calls are made on a
    // non-const object; nothing is modified. The result is 0 when the dataset is closed or empty,
    // so callers can treat 0 as no current card.
    auto& k = const_cast<TQelClientDataSet&>(KartaPacjenta);
    return k.Active() && !k.IsEmpty() ? FieldInt(k, "KLUCZ") : 0;
}

// Fetches an order key from the database. It uses and then closes kartyZapytanie_, so a caller
// must not be in the middle of reading rows from that query.
std::int64_t TdmPacjenci::KluczZlecenia()
{
    const std::int64_t key = kartyZapytanie_.QuickExecSQL("SELECT KLUCZ FROM DAJ_ZLECENIE", "KLUCZ")->AsInteger();
    kartyZapytanie_.Close();
    return key;
}

// Tells whether a day is listed in the Swieta table. The time part is cut off first because the
// comparison is an exact match on the date. SkladnikiKartyPacWyliczDate passes it as a callback
// when looking for a working day, so kartyZapytanie_ must be free by then.
bool TdmPacjenci::Swieto(TDateTime ADzien)
{
    const bool jest = kartyZapytanie_.QuickExecSQL("SELECT COUNT(*) AS N FROM Swieta WHERE data = ?", "N",
                                                   {Variant::FromDateTime(DateOf(ADzien))})
                          ->AsInteger() > 0;
    kartyZapytanie_.Close();
    return jest;
}

void TdmPacjenci::KartaPacjentaOtworz(std::int64_t APacjent, const std::string& ATyp)
{
    // When the current record already belongs to this patient and type, the loaded rows are reused
    // and the cursor just goes to the first one, without asking the database again. An empty
    // result is not reused: the query runs again, so cards added meanwhile are found.
    if (KartaPacjenta.Active() && !KartaPacjenta.IsEmpty() && FieldInt(KartaPacjenta, "PACJENT") == APacjent &&
        Trim(KartaPacjenta.FieldByName("TYP").AsString()) == ATyp) {
        KartaPacjenta.First();
        return;
    }
    Reopen(KartaPacjenta, "SELECT * FROM Karta_pacjenta WHERE Pacjent = :pacjent AND typ = :typ ORDER BY Data_od",
           {Variant(APacjent), Variant(ATyp)});
}

void TdmPacjenci::KartaPacjentaAppend(std::int64_t APacjent, const std::string& ATyp)
{
    if (!KartaPacjenta.Active())
        KartaPacjentaOtworz(APacjent, ATyp);
    // The key is fetched before Append, so a failure here leaves no half-filled record in the
    // dataset. The new card stays in insert state for the caller to complete, and
    // KartaPacjentaZapisz or KartaPacjentaAnuluj ends it.
    const std::int64_t klucz = NewKey();
    KartaPacjenta.Append();
    KartaPacjenta.FieldByName("KLUCZ").SetAsInteger(klucz);
    KartaPacjenta.FieldByName("PACJENT").SetAsInteger(APacjent);
    KartaPacjenta.FieldByName("TYP").SetAsString(ATyp);
    KartaPacjenta.FieldByName("DATA_OD").SetAsDateTime(Today());
}

void TdmPacjenci::KartaBeforePost()
{
    // The card kind is required only while ObslugaKartyPac is on. KartaPacjentaAppend does not
    // fill DEFINICJA, so with the option on it must be set before saving.
    if (ObslugaKartyPac && FieldInt(KartaPacjenta, "DEFINICJA") == 0)
        throw Error("Brak rodzaju karty");
}

void TdmPacjenci::KartaPacjentaZapisz()
{
    if (!KartaPacjenta.Active() || !Editing(KartaPacjenta))
        return;
    // Must be read before Post, which ends the edit state. A newly appended card is in insert
    // state, not dsEdit, so saving it does not recalculate item dates.
    const bool edycja = KartaPacjenta.State() == TDataSetState::dsEdit;
    KartaPacjenta.Post();
    const TDateTime dataOd =
        KartaPacjenta.FieldByName("DATA_OD").IsNull() ? 0 : KartaPacjenta.FieldByName("DATA_OD").AsDateTime();
    // Example: a card edited from 1 March to 8 March gives true and its items are dated again,
    // while changing just other fields gives false. For a new card kartaDataOd_ may still hold the
    // date of an earlier edit, which is why edycja is tested first.
    const bool przesuniecie = edycja && dataOd != kartaDataOd_;
    const std::int64_t karta = Karta();
    system_.RunTransaction([&] {
        Apply(KartaPacjenta);
        // The card is applied first, then its items are loaded and dated from the new start.
        // SkladnikiKartyPacWyliczDate takes that start from the current record of KartaPacjenta,
        // which already holds the posted value.
        if (przesuniecie) {
            SkladnikiKartyPacOtwarcie(karta);
            SkladnikiKartyPacPrzeliczDaty();
        }
    });
}

void TdmPacjenci::KartaPacjentaAnuluj()
{
    if (KartaPacjenta.Active() && Editing(KartaPacjenta))
        KartaPacjenta.Cancel();
}

void TdmPacjenci::KartaPacjentaUsun()
{
    if (!KartaPacjenta.Active() || KartaPacjenta.IsEmpty())
        return;
    // The key is taken before the delete, because afterwards the cursor stands on another card or
    // on none, and the key is needed once more at the end.
    const std::int64_t karta = Karta();
    try {
        system_.RunTransaction([&] {
            // Items go before the card, so no item is left pointing to a card that no longer
            // exists. Both deletes share one transaction: if the second fails, the first is undone
            // as well.
            kartyZapytanie_.QuickExecSQL("DELETE FROM Skladniki_kartypac WHERE karta = :karta", {},
                                         {Variant(karta)});
            KartaPacjenta.Delete();
            KartaPacjenta.ApplyUpdates(0);
        });
    } catch (...) {
        // The transaction covers the database, not the dataset in memory, so the locally deleted
        // card has to be brought back here before the error goes on.
        KartaPacjenta.CancelUpdates();
        throw;
    }
    KartaPacjenta.MergeChangeLog();
    // The items were deleted directly in the database, so a dataset still showing them would be
    // stale. Items of a different card are left open.
    if (SkladnikiKartyPac.Active() && FieldInt(SkladnikiKartyPac, "KARTA") == karta)
        SkladnikiKartyPac.Close();
}

// Fills the calculated fields of a card, with one query to the definition table per calculated
// record. It occupies kartyZapytanie_, so code reading that query must not cause card records to
// be recalculated meanwhile.
void TdmPacjenci::WyliczPolaKarty(TQelFields& f)
{
    std::string nazwa, zestaw, zestawRej, uwagi;
    if (const std::int64_t definicja = f.IntOf("DEFINICJA"); definicja > 0) {
        kartyZapytanie_.QuickExecSQL(
            "SELECT Nazwa, zestaw, Zestaw_rej, uwagi FROM DEFINICJE_KART_PACJENTA WHERE klucz = ?", {},
            {Variant(definicja)});
        if (!kartyZapytanie_.IsEmpty()) {
            nazwa = Trim(kartyZapytanie_.FieldByName("NAZWA").AsString());
            zestaw = Trim(kartyZapytanie_.FieldByName("ZESTAW").AsString());
            zestawRej = Trim(kartyZapytanie_.FieldByName("ZESTAW_REJ").AsString());
            uwagi = kartyZapytanie_.FieldByName("UWAGI").AsString();
        }
        kartyZapytanie_.Close();
    }
    // Set also when there is no definition or its row was not found, so the fields then hold empty
    // texts rather than values from another record.
    calc::Set(f, "Nazwa", nazwa);
    calc::Set(f, "Zestaw", zestaw);
    calc::Set(f, "Zestaw_rej", zestawRej);
    calc::Set(f, "UwagiKarty", uwagi);
    const std::string format =
        context_.Formats ? context_.Formats->ReadAsString("Display", "DateFormat", LocaleDateFormat())
                         : LocaleDateFormat();
    // The bracket is opened here and closed in the last line, with the end date in between when
    // there is one. With a year-month-day format, the name Bilans gives "Bilans (2024-01-10 -
    // 2024-12-31)", or "Bilans (2024-01-10)" for a card without an end date.
    std::string opis = nazwa + " (" + FormatDateTime(format, f.DateOf("DATA_OD"));
    if (const TDateTime doKiedy = f.DateOf("DATA_DO"); doKiedy > 0)
        opis += " - " + FormatDateTime(format, doKiedy);
    calc::Set(f, "OpisKarty", opis + ")");
}

// ------------------------------------------------------------------- items

void TdmPacjenci::SkladnikiKartyPacOtwarcie(std::int64_t AKarta)
{
    // The dataset can also hold the single-item query left by UtworzSkladnikKartyPac or
    // UsunSkladnikKartyPac. That one has three parameters and mentions dotyczy, so it fails this
    // test and the full list is loaded. Anyone rewording the card query must keep the word dotyczy
    // out of it.
    if (SkladnikiKartyPac.Active() && SkladnikiKartyPac.Params.size() == 1 &&
        SkladnikiKartyPac.Params[0] == Variant(AKarta) &&
        SkladnikiKartyPac.CommandText.find("dotyczy") == std::string::npos) {
        // The same card: read again, keeping the order of the items.
        Reopen(SkladnikiKartyPac, SkladnikiKartyPac.CommandText, SkladnikiKartyPac.Params);
        SkladnikiKartyPac.First();
        return;
    }
    // The index is dropped while the query is replaced and set again once the rows are loaded.
    // From then on items are shown by date, with LP deciding among items of the same day,
    // regardless of the ORDER BY in the query.
    SkladnikiKartyPac.SetIndexFieldNames("");
    Reopen(SkladnikiKartyPac, "SELECT * FROM Skladniki_kartyPac WHERE Karta = :karta ORDER BY lp",
           {Variant(AKarta)});
    SkladnikiKartyPac.SetIndexFieldNames("DATA;LP");
    SkladnikiKartyPac.First();
}

// Fills an empty card with the active items of a definition. A card that already has items is left
// as it is, so calling this twice does not duplicate them.
void TdmPacjenci::SkladnikiKartyPacUtworz(std::int64_t AKarta, std::int64_t ADefinicja)
{
    SkladnikiKartyPacOtwarcie(AKarta);
    if (!SkladnikiKartyPac.IsEmpty())
        return;
    struct Dzialanie {
        Variant typ, lp, nazwa, dozodor, procedura, laboratorium, uwagi;
    };
    // The definition rows are copied to memory first, because the loop that creates items calls
    // KluczZlecenia and SkladnikiKartyPacWyliczDate, and both reuse kartyZapytanie_. Appending
    // while still reading from it would lose the remaining rows.
    std::vector<Dzialanie> dzialania;
    kartyZapytanie_.QuickExecSQL(std::vector<std::string>{"SELECT * FROM SKL_DEFINICJI_KARTYPAC",
                                                          "WHERE definicja = :def AND (Aktywne IS NULL OR "
                                                          "Aktywne = 'T')",
                                                          "ORDER BY Lp"},
                                 {}, {Variant(ADefinicja)});
    for (kartyZapytanie_.First(); !kartyZapytanie_.Eof(); kartyZapytanie_.Next()) {
        auto v = [&](const char* name) { return kartyZapytanie_.FieldByName(name).Value(); };
        dzialania.push_back({v("TYP"), v("LP"), v("NAZWA"), v("DOZODOR"), v("PROCEDURA"), v("LABORATORIUM"),
                             v("UWAGI")});
    }
    kartyZapytanie_.Close();
    for (const Dzialanie& d : dzialania) {
        // A fresh key for DOTYCZY keeps items of the same type on one card apart, as an item is
        // looked up by card, type and DOTYCZY.
        const std::int64_t dotyczy = KluczZlecenia();
        SkladnikiKartyPac.Append();
        SkladnikiKartyPac.FieldByName("KARTA").SetAsInteger(AKarta);
        SkladnikiKartyPac.FieldByName("TYP").SetValue(d.typ);
        SkladnikiKartyPac.FieldByName("DOTYCZY").SetAsInteger(dotyczy);
        SkladnikiKartyPac.FieldByName("DEFINICJA").SetAsInteger(ADefinicja);
        SkladnikiKartyPac.FieldByName("LP").SetValue(d.lp);
        SkladnikiKartyPac.FieldByName("NAZWA").SetValue(d.nazwa);
        SkladnikiKartyPac.FieldByName("DOZODOR").SetValue(d.dozodor);
        SkladnikiKartyPac.FieldByName("PROCEDURA").SetValue(d.procedura);
        SkladnikiKartyPac.FieldByName("LABORATORIUM").SetValue(d.laboratorium);
        SkladnikiKartyPac.FieldByName("UWAGI").SetValue(d.uwagi);
        // Has to come after KARTA, DEFINICJA and LP are set, since the date is worked out from
        // these three, and before Post, since it writes to the DATA field of the record being
        // added.
        SkladnikiKartyPacWyliczDate();
        SkladnikiKartyPac.Post();
    }
    if (SkladnikiKartyPac.ChangeCount() > 0)
        Apply(SkladnikiKartyPac);
}

void TdmPacjenci::SkladnikiKartyPacAppend()
{
    const std::int64_t karta = Karta();
    if (!SkladnikiKartyPac.Active())
        SkladnikiKartyPacOtwarcie(karta);
    // New items go to the end in steps of ten: with a highest Lp of 30 the new one gets 40. The
    // maximum is read from the table, not from the rows in the dataset.
    const std::int64_t lp =
        kartyZapytanie_.QuickExecSQL("SELECT MAX(Lp) AS LP FROM Skladniki_kartypac WHERE karta = ?", "LP",
                                     {Variant(karta)})
            ->AsInteger() +
        10;
    kartyZapytanie_.Close();
    const std::int64_t dotyczy = KluczZlecenia();
    TDateTime od = KartaPacjenta.FieldByName("DATA_OD").IsNull()
                       ? 0
                       : DateOf(KartaPacjenta.FieldByName("DATA_OD").AsDateTime());
    SkladnikiKartyPac.Append();
    SkladnikiKartyPac.FieldByName("KARTA").SetAsInteger(karta);
    SkladnikiKartyPac.FieldByName("DOTYCZY").SetAsInteger(dotyczy);
    SkladnikiKartyPac.FieldByName("LP").SetAsInteger(lp);
    SkladnikiKartyPac.FieldByName("TYP").SetAsString("DB");
    // The later of the two dates wins: a card starting next week gives an item dated on its start,
    // and a card begun last month gives one dated today. The record stays in insert state until
    // SkladnikiKartyPacZapisz or SkladnikiKartyPacAnuluj.
    SkladnikiKartyPac.FieldByName("DATA").SetAsDateTime(std::max(od, Today()));
}

// Works out DATA of the current item from the start of its card and the period in the definition.
// The item must already be in edit or insert state, and the caller posts it.
void TdmPacjenci::SkladnikiKartyPacWyliczDate()
{
    const std::int64_t karta = FieldInt(SkladnikiKartyPac, "KARTA");
    TDateTime start = 0;
    // The start in the open card is preferred, because it may be newer than the one in the
    // database. The table is asked when another card is current, or when the current one has no
    // start date.
    if (Karta() == karta && !KartaPacjenta.FieldByName("DATA_OD").IsNull()) {
        start = KartaPacjenta.FieldByName("DATA_OD").AsDateTime();
    } else {
        DataSetField* f = kartyZapytanie_.QuickExecSQL("SELECT Data_od FROM Karta_pacjenta WHERE klucz = ?",
                                                       "DATA_OD", {Variant(karta)});
        start = f && !kartyZapytanie_.IsEmpty() && !f->IsNull() ? f->AsDateTime() : 0;
        kartyZapytanie_.Close();
    }
    TDateTime data = start;
    // The definition row is found by definition and LP, so an item's LP links it to its planned
    // period. Without such a row the period is zero and the start is just passed through the
    // working day search. An item with no definition gets the start date itself, even on a
    // holiday.
    if (const std::int64_t definicja = FieldInt(SkladnikiKartyPac, "DEFINICJA"); definicja > 0) {
        kartyZapytanie_.QuickExecSQL(
            "SELECT rok, miesiac, dzien FROM SKL_DEFINICJI_KARTYPAC WHERE definicja = :def AND lp = :lp", {},
            {Variant(definicja), Variant(FieldInt(SkladnikiKartyPac, "LP"))});
        int rok = 0, miesiac = 0, dzien = 0;
        if (!kartyZapytanie_.IsEmpty()) {
            rok = static_cast<int>(FieldInt(kartyZapytanie_, "ROK"));
            miesiac = static_cast<int>(FieldInt(kartyZapytanie_, "MIESIAC"));
            dzien = static_cast<int>(FieldInt(kartyZapytanie_, "DZIEN"));
        }
        // Closed before the next step, because the working day search calls Swieto, which runs its
        // own query on the same object.
        kartyZapytanie_.Close();
        data = PierwszyDzienRoboczy(DodajOkresPlanu(start, rok, miesiac, dzien),
                                    [this](TDateTime d) { return Swieto(d); });
    }
    SkladnikiKartyPac.FieldByName("DATA").SetAsDateTime(data);
}

// Dates all loaded items again, after the start of the card has moved. It works on whatever rows
// SkladnikiKartyPac holds, so the right card has to be opened first, as KartaPacjentaZapisz does.
void TdmPacjenci::SkladnikiKartyPacPrzeliczDaty()
{
    // Restores the sort order and then the attached controls when the method ends, also by an
    // exception. The order is set first so that the controls refresh with the rows already sorted.
    struct Porzadek {
        TQelClientDataSet& ds;
        ~Porzadek()
        {
            ds.SetIndexFieldNames("DATA;LP");
            ds.EnableControls();
        }
    };
    SkladnikiKartyPac.DisableControls();
    Porzadek porzadek{SkladnikiKartyPac};
    // The index is built on DATA, the very field being changed. With it active, a posted record
    // would jump to its new place and the loop could skip items or meet them twice.
    SkladnikiKartyPac.SetIndexFieldNames("");
    system_.RunTransaction([&] {
        for (SkladnikiKartyPac.First(); !SkladnikiKartyPac.Eof(); SkladnikiKartyPac.Next()) {
            SkladnikiKartyPac.Edit();
            SkladnikiKartyPacWyliczDate();
            SkladnikiKartyPac.Post();
        }
        Apply(SkladnikiKartyPac);
    });
}

void TdmPacjenci::SkladnikiKartyPacZapisz()
{
    // Posts a pending edit, if there is one, and applies. Apply runs even without an open edit, so
    // changes posted earlier but not yet sent are written as well.
    if (!SkladnikiKartyPac.Active())
        return;
    if (Editing(SkladnikiKartyPac))
        SkladnikiKartyPac.Post();
    Apply(SkladnikiKartyPac);
}

void TdmPacjenci::SkladnikiKartyPacAnuluj()
{
    if (SkladnikiKartyPac.Active() && Editing(SkladnikiKartyPac))
        SkladnikiKartyPac.Cancel();
}

void TdmPacjenci::SkladnikiKartyPacUsun()
{
    if (!SkladnikiKartyPac.Active() || SkladnikiKartyPac.IsEmpty())
        return;
    SkladnikiKartyPac.Delete();
    // The record is already gone from the dataset at this point. If the database refuses the
    // delete, CancelUpdates puts it back so that the screen and the table agree; it also drops
    // other changes not yet applied.
    try {
        Apply(SkladnikiKartyPac);
    } catch (...) {
        SkladnikiKartyPac.CancelUpdates();
        throw;
    }
}

// Adds a single item given by card, type and DOTYCZY, and refuses a duplicate. Afterwards the
// dataset holds just the narrow query without the date index; SkladnikiKartyPacOtwarcie brings the
// full list back.
void TdmPacjenci::UtworzSkladnikKartyPac(std::int64_t AKarta, const std::string& ATyp, std::int64_t ADotyczy)
{
    SkladnikiKartyPac.SetIndexFieldNames("");
    Reopen(SkladnikiKartyPac, "SELECT * FROM Skladniki_kartyPac WHERE Karta = :karta AND typ = :typ AND dotyczy = :dotyczy",
           {Variant(AKarta), Variant(ATyp), Variant(ADotyczy)});
    if (!SkladnikiKartyPac.IsEmpty())
        throw Error("Pozycja składnika karty pacjenta już istnieje");
    SkladnikiKartyPac.Append();
    SkladnikiKartyPac.FieldByName("KARTA").SetAsInteger(AKarta);
    SkladnikiKartyPac.FieldByName("TYP").SetAsString(ATyp);
    SkladnikiKartyPac.FieldByName("DOTYCZY").SetAsInteger(ADotyczy);
    SkladnikiKartyPac.Post();
    try {
        // The check above cannot see an item inserted between the query and this write, so the key
        // constraint in the database has the final word. Its violation is turned into the same
        // message as the check, while other errors pass unchanged.
        Apply(SkladnikiKartyPac);
    } catch (const Error& e) {
        SkladnikiKartyPac.CancelUpdates();
        // Another workstation added the same item first.
        if (ViolatedConstraint(e) == kItemKey)
            throw Error("Pozycja składnika karty pacjenta już istnieje");
        throw;
    }
}

void TdmPacjenci::UsunSkladnikKartyPac(std::int64_t AKarta, const std::string& ATyp, std::int64_t ADotyczy)
{
    SkladnikiKartyPac.SetIndexFieldNames("");
    Reopen(SkladnikiKartyPac, "SELECT * FROM Skladniki_kartyPac WHERE Karta = :karta AND typ = :typ AND dotyczy = :dotyczy",
           {Variant(AKarta), Variant(ATyp), Variant(ADotyczy)});
    // SkladnikiKartyPacUsun returns silently on an empty dataset, so the missing item has to be
    // reported here. The narrow query also makes sure that the current record, which is the one
    // deleted, is the requested item.
    if (SkladnikiKartyPac.IsEmpty())
        throw Error("Brak składnika karty pacjenta");
    SkladnikiKartyPacUsun();
}

// Fills the calculated fields of an item, with up to three queries on kartyZapytanie_ per record,
// besides the name lookup for DOZODOR. That query must therefore not be in use when item records
// are recalculated.
void TdmPacjenci::WyliczPolaSkladnika(TQelFields& f)
{
    const std::string typ = Trim(f.TextOf("TYP"));
    calc::Set(f, "OpisTypu", OpisTypuDzialania(typ));
    const std::int64_t dozodor = f.IntOf("DOZODOR");
    calc::Set(f, "OpisDozodoru", dozodor > 0 ? Services().NazwaPodmiotu("M", dozodor) : std::string());
    std::string procedura;
    // Type DL describes its procedure from LABORATORIUM through the OpisLaboratorium callback, and
    // stays empty when none is attached. Other types look the name up in Procedury by key.
    if (typ != "DL") {
        if (const std::int64_t p = f.IntOf("PROCEDURA"); p > 0) {
            kartyZapytanie_.QuickExecSQL("SELECT nazwa FROM Procedury WHERE klucz = ?", {}, {Variant(p)});
            if (!kartyZapytanie_.IsEmpty())
                procedura = Trim(kartyZapytanie_.FieldByName("NAZWA").AsString());
            kartyZapytanie_.Close();
        }
    } else if (OpisLaboratorium) {
        procedura = OpisLaboratorium(f.TextOf("LABORATORIUM"));
    }
    calc::Set(f, "OpisProcedury", procedura);
    // Runs a query and returns the first column of its first row as a date, or 0 for no row or a
    // null. The value is copied out before the query is closed, since the field cannot be relied
    // on afterwards.
    auto date = [&](const std::vector<std::string>& sql, const std::vector<Variant>& params) {
        DataSetField* x = kartyZapytanie_.QuickExecSQL(sql, {}, params);
        TDateTime v = 0;
        if (x && !kartyZapytanie_.IsEmpty() && !kartyZapytanie_.Fields(0).IsNull())
            v = kartyZapytanie_.Fields(0).AsDateTime();
        kartyZapytanie_.Close();
        return v;
    };
    TQelField* naKiedy = f.FindField("NaKiedy");
    if (naKiedy) {
        const std::int64_t zlecenie = f.IntOf("ZLECENIE");
        const TDateTime v = zlecenie > 0 ? date({"SELECT Na_kiedy FROM Zlecenia WHERE klucz = ?"}, {Variant(zlecenie)}) : 0;
        // A missing date clears the field instead of storing 0, which would be shown as a real
        // date from the end of 1899.
        if (v > 0)
            naKiedy->SetAsDateTime(v);
        else
            naKiedy->Clear();
    }
    if (TQelField* wykonano = f.FindField("Wykonano")) {
        const std::int64_t wykonanie = f.IntOf("WYKONANIE");
        TDateTime v = 0;
        // The type decides what WYKONANIE points to: for DB, DG and DA it is matched with Id_NFZ
        // in RuchPrzychodni, for DL with pobyt in RuchLaboratorium together with the order. Other
        // types have no date here and the field is cleared.
        if (wykonanie > 0 && (typ == "DB" || typ == "DG" || typ == "DA"))
            v = date({"SELECT Prz_data FROM RuchPrzychodni", "WHERE Id_NFZ = :id"}, {Variant(wykonanie)});
        else if (wykonanie > 0 && typ == "DL")
            v = date({"SELECT Prz_data FROM RuchLaboratorium", "WHERE zlecenie = :zlecenie AND pobyt = :pobyt"},
                     {Variant(f.IntOf("ZLECENIE")), Variant(wykonanie)});
        if (v > 0)
            wykonano->SetAsDateTime(v);
        else
            wykonano->Clear();
    }
}

// ------------------------------------------------------------ vaccinations

void TdmPacjenci::SzczepieniaOtwarcie(std::int64_t AKlucz, const std::string& ARodzaj)
{
    std::int64_t karta = AKlucz;
    if (ARodzaj == "P") {
        DataSetField* f = kartyZapytanie_.QuickExecSQL(
            "SELECT klucz FROM Karta_pacjenta WHERE typ = 'S' AND pacjent = :pacjent", "KLUCZ", {Variant(AKlucz)});
        karta = f && !kartyZapytanie_.IsEmpty() ? f->AsInteger() : 0;
        kartyZapytanie_.Close();
    }
    Szczepienia.Close();
    // The left joins keep vaccinations that have no schedule entry or have not been given yet;
    // inner joins would hide them. The aliases H_Data and Z_Nazwa separate columns that share a
    // name across tables, and WyliczPolaSzczepienia reads them by these names, so renaming one
    // must be done in both places.
    Szczepienia.CommandText = JoinStrings(
        {"SELECT", "  P.MKPM, P.Symbol, P.Nazwa, Z.Procedura, S.*, ", "  HS.Rok, HS.Miesiac, HS.Dzien,",
         "  Z.Klucz AS Zlecenie, Z.Na_kiedy, Z.Data AS Z_Data, Z.Stan,",
         "  H.Data AS H_Data, H.Zaklad, H.Osoba, H.Uwagi AS H_Uwagi,",
         "  O.Nazwisko, O.Imie, O.Symbol AS O_Symbol, ZK.Nazwa AS Z_Nazwa", "FROM",
         "  Skladniki_KartyPac S JOIN Zlecenia Z ON Z.Klucz = S.Dotyczy", "  JOIN Procedury P ON P.Klucz = Z.Procedura",
         "  LEFT JOIN Harmonogram_szczepien HS ON HS.Klucz = Z.InnyKlucz",
         "  LEFT JOIN Historia H ON H.Zlecenie = Z.Klucz", "  LEFT JOIN Osoby O ON O.Klucz = H.Osoba",
         "  LEFT JOIN Zaklady ZK ON ZK.Klucz = H.Zaklad", "WHERE", "  S.Karta = :Karta AND S.Typ = 'SH' ",
         "ORDER BY Z.Na_kiedy"},
        "\n");
    Szczepienia.Params = {Variant(karta)};
    Szczepienia.Open();
}

} // namespace qel
