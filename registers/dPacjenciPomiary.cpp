// A patient's measurements, online settlements, documentation releases and
// central-queue exchanges in the patient register.
#include "dPacjenci.h"
#include "QelModuleWork.h"
#include "QelNiedostepne.h"

#include "QelCodePages.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebirdErrors.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "SymboleDokumentow.h"

namespace qel {

namespace {

// Compared with the constraint name taken from a database error in WydanieDokZapisz, so it must
// match the name of the key in the database exactly.
constexpr const char* kReleaseKey = "PK_WYDANIE_DOKUMENTACJI";

// Gives 0 both for a field that is missing and for one that is null. Callers rely on this by
// treating only values above zero as keys.
std::int64_t IntField(TQelFields& f, const char* name)
{
    TQelField* x = f.FindField(name);
    return x && !x->IsNull() ? x->AsInteger() : 0;
}

// A missing value clears the field to null, so a measurement that was not taken does not look like
// a reading of 0. A field that the set does not have is passed over silently.
void SetOptional(TQelFields& f, const char* name, const std::optional<std::int64_t>& v)
{
    if (TQelField* x = f.FindField(name)) {
        if (v)
            x->SetAsInteger(*v);
        else
            x->Clear();
    }
}

void SetOptional(TQelFields& f, const char* name, const std::optional<double>& v)
{
    if (TQelField* x = f.FindField(name)) {
        if (v)
            x->SetAsFloat(*v);
        else
            x->Clear();
    }
}

void SetText(TQelFields& f, const char* name, const std::string& v)
{
    if (TQelField* x = f.FindField(name))
        x->SetAsString(v);
}

} // namespace

// Sets up the four extra data sets and the helper query once, before any of the open methods is
// used. Each set gets its own provider, and the handlers installed here compute the display
// columns row by row. They capture this object, so they may run only while it exists.
void TdmPacjenci::PrzygotujDaneDodatkowe()
{
    // All slots start as null, so that after a failure halfway the clean-up loop can go over the
    // full list without meeting an undefined pointer.
    dodatkoweProvidery_.assign(5, nullptr);
    try {
        for (TQelSqlProvider*& p : dodatkoweProvidery_)
            p = system_.NewProvider();
    } catch (...) {
        for (TQelSqlProvider*& p : dodatkoweProvidery_)
            system_.FreeProvider(p);
        throw;
    }
    // The order ties each set to the provider with the same index, and the names below are also
    // chosen by index. Inserting or moving an entry means adjusting those tests and the provider
    // count of 5. The empty table name marks the helper, which only reads.
    const std::pair<TQelClientDataSet*, const char*> sets[] = {{&PomiaryPacjentow, "Pomiary_pacjentow"},
                                                               {&ERozliczenia, "ERozliczenia"},
                                                               {&WydanieDok, "WYDANIE_DOKUMENTACJI"},
                                                               {&Ap_kolce, "Ap_kolce"},
                                                               {&dodatkoweZapytanie_, ""}};
    for (std::size_t i = 0; i < std::size(sets); ++i) {
        TQelClientDataSet& ds = *sets[i].first;
        // Entries 0, 2 and 4 have names of their own; entries 1 and 3 use their table name.
        ds.Name = i == 4 ? "ZapytanieDodatkowe" : (i == 0 ? "PomiaryPacjentow" : i == 2 ? "WydanieDok" : sets[i].second);
        ds.SetProvider(dodatkoweProvidery_[i]);
        ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        if (*sets[i].second) {
            ds.TableName = sets[i].second;
            ds.UpdateTableName = sets[i].second;
        }
    }
    PomiaryPacjentow.SaveUserDataOnChanges = true;
    WydanieDok.SaveUserDataOnChanges = true;

    using T = TFieldType;
    const auto calc = TFieldKind::fkCalculated;
    // These names must agree with those used in the handler below. SetText and SetOptional ignore
    // a name they cannot find, so a misspelt one would show up only as an empty column.
    for (const auto& [name, type, size] :
         {std::tuple{"OpisCzasu", T::ftString, 20}, std::tuple{"Skurczowe", T::ftInteger, 0},
          std::tuple{"Rozkurczowe", T::ftInteger, 0}, std::tuple{"Puls", T::ftInteger, 0},
          std::tuple{"CukierWeKrwi", T::ftInteger, 0}, std::tuple{"ObwodPasa", T::ftInteger, 0},
          std::tuple{"Arytmia", T::ftString, 10}, std::tuple{"OpisAutomatu", T::ftString, 10},
          std::tuple{"Temperatura", T::ftFloat, 0}, std::tuple{"Masa", T::ftFloat, 0},
          std::tuple{"Wzrost", T::ftFloat, 0}, std::tuple{"BMI", T::ftFloat, 0},
          std::tuple{"Obserwacje", T::ftString, 2000}, std::tuple{"OpisRodzaju", T::ftString, 25},
          std::tuple{"KtoUtworzyl", T::ftString, 3}, std::tuple{"NazwImieUtworzyl", T::ftString, 120},
          std::tuple{"Tyton", T::ftString, 3}})
        PomiaryPacjentow.AddField(name, type, size, calc);
    PomiaryPacjentow.FieldDefByName("Temperatura").DisplayFormat = "##0.0";
    PomiaryPacjentow.FieldDefByName("Masa").DisplayFormat = "##0.0";
    PomiaryPacjentow.FieldDefByName("Wzrost").DisplayFormat = "##0";
    PomiaryPacjentow.FieldDefByName("BMI").DisplayFormat = "##0.00";
    PomiaryPacjentow.OnCalcFields = [this](TQelFields& f) {
        const TQelField* czas = f.FindField("CZAS");
        SetText(f, "OpisCzasu",
                czas && !czas->IsNull() ? FormatDateTime("dd-mm-yyyy hh:nn", czas->AsDateTime()) : std::string());
        const std::string automat = Trim(f.TextOf("AUTOMAT"));
        SetText(f, "OpisAutomatu", automat == "T" || automat == "1" ? "Odczyt" : "Ręcznie");
        const bool pacjenta = IntField(f, "UPACJENTA") != 0;
        SetText(f, "KtoUtworzyl", pacjenta ? "Pac" : "L/P");
        const std::string rodzaj = Trim(f.TextOf("RODZAJ"));
        SetText(f, "OpisRodzaju", OpisRodzajuPomiaru(rodzaj));
        // The raw DANE text is decoded according to the kind of measurement, and the result has a
        // place for every possible value. Those without a value in this record become null through
        // SetOptional.
        const WartosciPomiaru w = OdczytajPomiar(rodzaj, f.TextOf("DANE"), context_.Params);
        SetOptional(f, "Skurczowe", w.Skurczowe);
        SetOptional(f, "Rozkurczowe", w.Rozkurczowe);
        SetOptional(f, "Puls", w.Puls);
        SetOptional(f, "CukierWeKrwi", w.CukierWeKrwi);
        SetOptional(f, "ObwodPasa", w.ObwodPasa);
        SetOptional(f, "Temperatura", w.Temperatura);
        SetOptional(f, "Masa", w.Masa);
        SetOptional(f, "Wzrost", w.Wzrost);
        SetOptional(f, "BMI", w.BMI);
        SetText(f, "Arytmia", w.Arytmia);
        SetText(f, "Obserwacje", w.Obserwacje);
        SetText(f, "Tyton", w.Tyton);
        std::string kto;
        // An entry made by the patient shows the patient's name. Any other shows the person who
        // made it and the facility, each looked up only when its key is above zero.
        if (pacjenta) {
            kto = Services().NazwaPodmiotu("C", IntField(f, "PACJENT"));
        } else {
            const std::int64_t osoba = IntField(f, "UTWORZYL");
            const std::int64_t zaklad = IntField(f, "ZAKLAD");
            kto = JoinStrings({osoba > 0 ? Services().NazwaPodmiotu("P", osoba) : std::string(),
                               zaklad > 0 ? Services().NazwaPodmiotu("M", zaklad) : std::string()},
                              ", ");
        }
        SetText(f, "NazwImieUtworzyl", kto);
    };

    for (const auto& [name, size] : {std::pair{"Opis", 120}, std::pair{"Faktura", 25}, std::pair{"Anulowano", 1},
                                     std::pair{"OpisPacjenta", 60}})
        ERozliczenia.AddField(name, T::ftString, size, calc);
    // The money columns come from the table and are not among the fields added here, so their
    // format is applied after each opening.
    ERozliczenia.AfterOpen = [](TQelClientDataSet& ds) {
        for (const char* money : {"WINIEN", "MA", "RABAT"})
            ds.FieldDefByName(money).DisplayFormat = "### ### ##0.00";
    };
    ERozliczenia.OnCalcFields = [this](TQelFields& f) {
        const std::string dzialanie = Trim(f.TextOf("DZIALANIE"));
        const std::string sposob = Trim(f.TextOf("SPOSOB"));
        std::string osoba, zaklad;
        TDateTime naKiedy = 0;
        // The two action codes need different details: CF_CZT only the person, CF_PWT also the
        // facility and the time of the order. For other codes these stay empty and no lookups are
        // made for them.
        if (dzialanie == "CF_CZT" || dzialanie == "CF_PWT")
            osoba = Services().NazwaPodmiotu("P", IntField(f, "OSOBA"));
        if (dzialanie == "CF_PWT") {
            zaklad = Services().NazwaPodmiotu("M", IntField(f, "ZAKLAD"));
            dodatkoweZapytanie_.QuickExecSQL("SELECT na_kiedy FROM Zlecenia WHERE klucz = ?", {},
                                             {Variant(IntField(f, "INNYKLUCZ"))});
            // A missing order or one without a time leaves naKiedy at 0, which is passed on as no
            // date.
            if (!dodatkoweZapytanie_.IsEmpty() && !dodatkoweZapytanie_.FieldByName("NA_KIEDY").IsNull())
                naKiedy = dodatkoweZapytanie_.FieldByName("NA_KIEDY").AsDateTime();
            dodatkoweZapytanie_.Close();
        }
        SetText(f, "Opis",
                OpisERozliczenia(dzialanie, static_cast<int>(IntField(f, "ROK")),
                                 static_cast<int>(IntField(f, "MIESIAC")), Trim(f.TextOf("NAZWA_CENY")), osoba, zaklad,
                                 naKiedy, sposob));
        SetText(f, "Anulowano", sposob == "A" ? "A" : "");
        SetText(f, "OpisPacjenta", Services().NazwaPodmiotu("C", IntField(f, "PACJENT")));
        std::string faktura;
        if (const std::int64_t klucz = IntField(f, "KLUCZ"); klucz > 0) {
            // The invoice is found through its item lines: the settlement key leads to an item,
            // and the item to its accounting document. Only the first document found is used.
            dodatkoweZapytanie_.QuickExecSQL(std::vector<std::string>{"SELECT D.Klucz FROM DokumentyKsiegowe D, "
                                                                      "SpecyfikacjaFaktury S",
                                                                      "WHERE S.ERozliczenie = ? AND D.Klucz = S.Dokument"},
                                             {}, {Variant(klucz)});
            const std::int64_t dokument =
                dodatkoweZapytanie_.IsEmpty() ? 0 : dodatkoweZapytanie_.FieldByName("KLUCZ").AsInteger();
            // Has to be closed here, because the fallback below receives the same helper query for
            // its own work.
            dodatkoweZapytanie_.Close();
            if (dokument > 0) {
                try {
                    faktura = Faktury ? Faktury->SymbolDokumentu(dokument)
                                      : SymbolDokumentuKsiegowegoZKlucza(dokument, &dodatkoweZapytanie_);
                } catch (const Error& e) {
                    // The list still opens; the field says what is missing.
                    faktura = e.what();
                }
            }
        }
        SetText(f, "Faktura", faktura);
    };

    Ap_kolce.AddField("OpisRodzaju", T::ftString, 30, calc);
    Ap_kolce.AddField("OpisZakladu", T::ftString, 60, calc);
    Ap_kolce.AfterOpen = [this](TQelClientDataSet& ds) {
        ds.FieldDefByName("DATA").DisplayFormat =
            context_.Formats ? context_.Formats->ReadAsString("Display", "DateTimeFormat", "dd.mm.yyyy hh:nn")
                             : std::string("dd.mm.yyyy hh:nn");
    };
    Ap_kolce.OnCalcFields = [this](TQelFields& f) {
        SetText(f, "OpisRodzaju", OpisRodzajuKolejki(IntField(f, "RODZAJ")));
        std::string zaklad;
        // The facility is the one that carries out the order, reached through Wyk_zaklad. Entries
        // without an order, or whose order is not found, show an empty name.
        if (const std::int64_t zlecenie = IntField(f, "ZLECENIE"); zlecenie > 0) {
            dodatkoweZapytanie_.QuickExecSQL(std::vector<std::string>{"SELECT ZK.Nazwa FROM Zaklady ZK, Zlecenia ZL",
                                                                      "WHERE ZK.Klucz = ZL.Wyk_zaklad AND ZL.Klucz = ?"},
                                             {}, {Variant(zlecenie)});
            if (!dodatkoweZapytanie_.IsEmpty())
                zaklad = Trim(dodatkoweZapytanie_.FieldByName("NAZWA").AsString());
            dodatkoweZapytanie_.Close();
        }
        SetText(f, "OpisZakladu", zaklad);
    };
    WydanieDok.AfterOpen = [this](TQelClientDataSet& ds) { ApplyDateFormats(ds); };
}

void TdmPacjenci::ZwolnijDaneDodatkowe()
{
    // The sets are listed in the same order as the providers they were given, so both lists must
    // change together.
    ReleaseModule(system_, {&PomiaryPacjentow, &ERozliczenia, &WydanieDok, &Ap_kolce, &dodatkoweZapytanie_}, dodatkoweProvidery_);
}

// Opens the measurements of the current patient for a range of days and, if asked, for chosen
// kinds. KoniecPomiarow has to be filled in: a missing date counts as 0, which is harmless as a
// start but as an end would shut out all present-day entries.
void TdmPacjenci::PomiaryOtworz(const TQelOpenDataObject& szukanie)
{
    auto date = [&](const char* name) {
        const TQelOpenDataField* f = szukanie.FindField(name);
        return f && !f->IsEmpty() ? DateOf(f->AsDateTime()) : TDateTime(0);
    };
    // The end is moved one day on and compared with "less than", so the whole last day is
    // included. With the 10th as the end, an entry from the 10th at 23:59 is found and one from
    // the 11th at 0:00 is not.
    std::vector<Variant> params{Variant(klucz_), Variant::FromDateTime(date("PoczatekPomiarow")),
                                Variant::FromDateTime(date("KoniecPomiarow") + 1)};
    std::string kinds;
    if (const TQelOpenDataField* r = szukanie.FindField("RodzajePomiarow"); r && !r->IsEmpty()) {
        // One bound value per kind, and only the known kinds.
        for (const std::string& part : SplitString(r->AsString(), ";")) {
            const std::string kind = UpperCase(Trim(part));
            if (kind.empty())
                continue;
            if (!ZnanyRodzajPomiaru(kind))
                throw Error("Nieznany rodzaj pomiaru : " + kind);
            // Marks and values are added in pairs, after the three fixed parameters, in the order
            // in which the statement uses them. Two kinds give "?, ?" and five parameters in
            // total; empty parts between semicolons are skipped.
            kinds += kinds.empty() ? "?" : ", ?";
            params.emplace_back(kind);
        }
    }
    // The kind condition is left out entirely when no kinds are given, because an empty IN list is
    // not valid SQL.
    Reopen(PomiaryPacjentow,
           "SELECT * FROM Pomiary_pacjentow WHERE pacjent = ? AND Czas >= ? AND Czas < ? " +
               (kinds.empty() ? std::string() : " AND rodzaj IN (" + kinds + ") ") + "ORDER BY czas",
           params);
    // Rows are sorted by time, so this puts the cursor on the latest measurement.
    PomiaryPacjentow.Last();
}

// Adds one measurement for the current patient and reopens the list so that the new row belongs to
// it. The caller's filter is changed in the process: its end becomes today, and a different choice
// of kinds is narrowed to the kind being added. Patient and kind are checked before anything is
// changed.
void TdmPacjenci::PomiarDodaj(TQelOpenDataObject& filtr, const std::string& rodzaj, TDateTime czas,
                              const std::string& opis, const std::string& dane, const MiejscePomiaru& miejsce)
{
    if (klucz_ <= 0)
        throw Error("Brak danych pacjenta");
    if (!ZnanyRodzajPomiaru(rodzaj))
        throw Error("Nieznany rodzaj pomiaru : " + rodzaj);
    system_.RunTransaction([&] {
        filtr.FieldByName("KoniecPomiarow").SetAsDateTime(Today());
        // An empty choice already shows every kind and is left alone. A list of two kinds is
        // replaced by the single new one, even if that kind was in the list.
        if (const std::string rodzaje = filtr.TextOf("RodzajePomiarow"); !rodzaje.empty() && rodzaje != rodzaj)
            filtr.FieldByName("RodzajePomiarow").SetAsString(rodzaj);
        PomiaryOtworz(filtr);
        const std::int64_t klucz = NewKey();
        TQelClientDataSet& ds = PomiaryPacjentow;
        ds.Append();
        ds.FieldByName("KLUCZ").SetAsInteger(klucz);
        // Marks the entry as made by staff. The list then shows "L/P" for it, and
        // PomiarDoUsuniecia accepts only such entries.
        ds.FieldByName("UPACJENTA").SetAsInteger(0);
        ds.FieldByName("PACJENT").SetAsInteger(klucz_);
        ds.FieldByName("CZAS").SetAsDateTime(czas);
        ds.FieldByName("RODZAJ").SetAsString(rodzaj);
        ds.FieldByName("OPIS").SetAsString(opis);
        ds.FieldByName("DANE").SetAsString(dane);
        // Places without a key are left unset, so the columns stay empty and do not receive a 0
        // that points to no record.
        if (miejsce.Pobyt > 0)
            ds.FieldByName("POBYT").SetAsInteger(miejsce.Pobyt);
        if (miejsce.Zaklad > 0)
            ds.FieldByName("ZAKLAD").SetAsInteger(miejsce.Zaklad);
        if (miejsce.Wizyta > 0)
            ds.FieldByName("WIZYTA").SetAsInteger(miejsce.Wizyta);
        ds.Post();
        ds.ApplyUpdates(0);
    }, [this] { PomiaryPacjentow.MergeChangeLog(); }, [this] {
        // Nothing of a failed save stays in the list.
        PomiaryPacjentow.CancelUpdates();
    });
}

// Tells whether the current measurement may be deleted by this user: it must be a staff entry,
// made by the same user, and created today. The calendar day counts, not 24 hours, so an entry
// from 23:50 can no longer be deleted after midnight. PomiarUsun does not repeat the test, so a
// caller has to ask here first.
bool TdmPacjenci::PomiarDoUsuniecia(std::int64_t uzytkownik)
{
    TQelClientDataSet& ds = PomiaryPacjentow;
    if (!ds.Active() || ds.IsEmpty() || uzytkownik <= 0)
        return false;
    return ds.FieldByName("UPACJENTA").AsInteger() == 0 && ds.FieldByName("UTWORZYL").AsInteger() == uzytkownik &&
           !ds.FieldByName("UTWORZONO").IsNull() && DateOf(ds.FieldByName("UTWORZONO").AsDateTime()) == Today();
}

void TdmPacjenci::PomiarUsun()
{
    TQelClientDataSet& ds = PomiaryPacjentow;
    if (!ds.Active() || ds.IsEmpty())
        return;
    // A failed delete is undone in the local list as well, so the row comes back; the change log
    // is merged only once the transaction has succeeded.
    try {
        system_.RunTransaction([&] {
            ds.Delete();
            ds.ApplyUpdates(0);
        });
    } catch (...) {
        ds.CancelUpdates();
        throw;
    }
    ds.MergeChangeLog();
}

void TdmPacjenci::ERozliczeniaOtworz()
{
    // The key is a second sort column, which keeps settlements with the same time in a fixed
    // order.
    Reopen(ERozliczenia, "SELECT * FROM ERozliczenia WHERE pacjent = ? ORDER BY Czas, klucz", {Variant(klucz_)});
}

void TdmPacjenci::Ap_kolceOtworz()
{
    Reopen(Ap_kolce, "SELECT * FROM Ap_kolce WHERE pacjent = ? ORDER BY Data", {Variant(klucz_)});
}

void TdmPacjenci::WydanieDokOtworz()
{
    Reopen(WydanieDok, "SELECT * FROM WYDANIE_DOKUMENTACJI WHERE Pacjent = ? ORDER BY Pacjent, Lp", {Variant(klucz_)});
    WydanieDok.Last();
}

// Prepares a new release with default values but does not post it. The row stays in insert state
// until WydanieDokZapisz saves it or WydanieDokAnuluj drops it.
void TdmPacjenci::WydanieDokAppend()
{
    if (!NazwaUzytkownika)
        FunkcjaNiedostepna("nazwa użytkownika programu");
    if (!WydanieDok.Active())
        WydanieDokOtworz();
    // Numbers run separately for each patient: with 4 as the highest, the new one is 5. The number
    // is not reserved, so two workstations can arrive at the same one; the clash appears only when
    // saving.
    const std::int64_t lp =
        dodatkoweZapytanie_.QuickExecSQL("SELECT MAX(Lp) AS LP FROM WYDANIE_DOKUMENTACJI WHERE Pacjent = ?", "LP",
                                         {Variant(klucz_)})
            ->AsInteger() +
        1;
    dodatkoweZapytanie_.Close();
    std::string komu;
    // The recipient is suggested only when the patient register stands on the same patient, so the
    // address of somebody else is not filled in. Otherwise the field starts empty.
    if (Pacjenci.Active() && !Pacjenci.IsEmpty() && Pacjenci.FieldByName("KLUCZ").AsInteger() == klucz_)
        komu = Pacjenci.FieldByName("NazwImieAdres").AsString();
    const TDateTime today = Today();
    WydanieDok.Append();
    WydanieDok.FieldByName("PACJENT").SetAsInteger(klucz_);
    WydanieDok.FieldByName("LP").SetAsInteger(lp);
    WydanieDok.FieldByName("DATA").SetAsDateTime(today);
    WydanieDok.FieldByName("SPOSOB").SetAsString("W");
    // The suggested period covers the last 90 days up to today.
    WydanieDok.FieldByName("OKRES_OD").SetAsDateTime(today - 90);
    WydanieDok.FieldByName("OKRES_DO").SetAsDateTime(today);
    WydanieDok.FieldByName("KOMU").SetAsString(komu);
    WydanieDok.FieldByName("KTO").SetAsString(NazwaUzytkownika());
    WydanieDok.FieldByName("PODSTAWA").SetAsString("Prawa pacjenta");
}

void TdmPacjenci::WydanieDokZapisz()
{
    // An edit still in progress must be posted first, because only posted rows count as changes in
    // the test below.
    if (WydanieDok.State() == TDataSetState::dsEdit || WydanieDok.State() == TDataSetState::dsInsert)
        WydanieDok.Post();
    if (WydanieDok.ChangeCount() == 0)
        return;
    try {
        system_.RunTransaction([&] { WydanieDok.ApplyUpdates(0); });
    } catch (const Error& e) {
        // Another workstation saved a release with the same number first.
        if (ViolatedConstraint(e) == kReleaseKey) {
            if (!system_.WriteTransactionOpen())
                WydanieDok.CancelUpdates();
            throw Error("Wydanie dokumentacji o numerze " + WydanieDok.FieldByName("LP").AsString() +
                        " zapisał już inny użytkownik. Dodaj wydanie ponownie.");
        }
        // Any other failure is passed on with the change still pending, so the entered data is not
        // lost and saving can be tried again.
        throw;
    }
    WydanieDok.MergeChangeLog();
}

// Drops only the edit in progress. A row that has already been posted is not affected.
void TdmPacjenci::WydanieDokAnuluj()
{
    if (WydanieDok.State() == TDataSetState::dsEdit || WydanieDok.State() == TDataSetState::dsInsert)
        WydanieDok.Cancel();
}

// Deletes the current release, so the set must be open and stand on a row. On failure all pending
// changes of the set are cancelled, not just the deletion.
void TdmPacjenci::WydanieDokUsun()
{
    try {
        system_.RunTransaction([&] {
            WydanieDok.Delete();
            WydanieDok.ApplyUpdates(0);
        });
    } catch (...) {
        WydanieDok.CancelUpdates();
        throw;
    }
    WydanieDok.MergeChangeLog();
}

// After this the set is inactive, and WydanieDokAppend will open it again for the current patient.
void TdmPacjenci::WydanieDokWyczysc() { WydanieDok.Close(); }

} // namespace qel
