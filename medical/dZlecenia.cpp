/*
 * Keeps medical orders and their item lists in client data sets, and writes their changes to the
 * database in transactions. An order is opened by key or appended with a key drawn beforehand,
 * edited under the event handlers set in the constructor, and then saved, cancelled or deleted.
 * Posting only records a change in the data set's log; ApplyUpdates inside Run sends it on, and an
 * edited order is first compared with its stored row. Order codes are turned into text by the
 * current dictionary source, with built-in lists as the fallback.
 */
#include "dZlecenia.h"

#include "QelDataSetProvider.h"
#include "QelErrors.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

#include <map>

namespace qel {

namespace {

constexpr const char* kTable = "ZLECENIA";

bool Editing(const TQelClientDataSet& ds)
{
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

const std::map<std::string, std::vector<std::string>>& Dictionaries()
{
    static const std::map<std::string, std::vector<std::string>> all = {
        {"TypZlecenia",
         {"I=Na oddział z Izby Przyjęć", "J=Do Izby przyjęć z dozodoru", "O=Przeniesienie na inny oddział",
          "Z=Zakończenie pobytu w szpitalu", "C=Oczekiwanie na przyjęcie do szpitala / operację",
          "B=Na badanie lekarskie", "L=Do laboratorium", "G=Na badanie diagnostyczne", "A=Na zabieg",
          "F=Zlec.lek.(farmakoterapia)", "R=Recepta", "S=Skierowanie wystawione", "T=Skierowanie pobrane z P1",
          "P=Dla pielęgniarki", "E=Planowane szczepienia"}},
        {"StanZlecenia",
         {"D=Do realizacji", "O=Obsługiwane", "W=Wykonane", "Z=Zamknięte", "R=Rezygnacja z wykonania",
          "T=Zmiana terminu", "E=Rezerwa", "F=Rezygnacja z rezerwacji", "G=Przeniesienie z rezerwy"}},
        {"StanZleceniaSkrocone", {"D=Do realizacji", "W=Wykonane", "R=Rezygnacja z wykonania", "T=Zmiana terminu"}},
        {"StanZleceniaLab", {"D=Do realizacji", "O=Obsługiwane", "W=Wykonane", "R=Rezygnacja z wykonania"}},
        {"RodzajZlecenia", {"J=Jednorazowe", "S=Stałe", "Z=Zewnętrzne", "K=Skierowanie"}},
        {"PilnoscZlecenia", {"C=CITO", "D=Z dyżuru", "R=Rutynowe"}},
    };
    return all;
}

} // namespace

// An unknown name gives a static empty list, so the returned reference stays valid in either case.
const std::vector<std::string>& DomyslnySlownikZlecen(const std::string& slownik)
{
    static const std::vector<std::string> none;
    const auto it = Dictionaries().find(slownik);
    return it == Dictionaries().end() ? none : it->second;
}

// The dictionary source comes first and the built-in list serves only when it has no text. The
// check for '=' right after the code demands a whole match: in StanZlecenia, "D" finds "D=Do
// realizacji" and the text starts at position 2.
std::string OpisKoduZlecenia(const std::string& slownik, const std::string& kod)
{
    const std::string code = Trim(kod);
    if (code.empty())
        return {};
    if (DictionarySource* source = CurrentDictionarySource()) {
        const std::string text = source->DictionaryText(slownik, code);
        if (!text.empty())
            return text;
    }
    for (const std::string& line : DomyslnySlownikZlecen(slownik))
        if (line.size() > code.size() && line.compare(0, code.size(), code) == 0 && line[code.size()] == '=')
            return line.substr(code.size() + 1);
    return {};
}

TdmZlecenia::TdmZlecenia(TdmSystem& system) : system_(system)
{
    try {
        for (int i = 0; i < 6; ++i)
            providers_.push_back(system_.NewProvider());
    } catch (...) {
        // The destructor does not run when a constructor throws, so the providers already obtained
        // are given back here.
        for (TQelSqlProvider*& p : providers_)
            system_.FreeProvider(p);
        throw;
    }
    struct Setup {
        TQelClientDataSet* ds;
        const char* name;
        const char* table;
    };
    const Setup setups[] = {{&Zlecenia, "Zlecenia", kTable},
                            {&Procedury_zlecenia, "Procedury_zlecenia", "PROCEDURY_ZLECENIA"},
                            {&Poz_zlec_lekow, "Poz_zlec_lekow", "POZ_ZLEC_LEKOW"},
                            {&PozLeczDojelit, "PozLeczDojelit", "POZ_LECZ_DOJELIT"},
                            {&Skierowania_P1, "Skierowania_P1", "SKIEROWANIA_P1"},
                            {&query_, "ZleceniaZapytanie", ""}};
    // Entry i takes provider i, so the table above and the number of providers created must grow
    // together.
    for (std::size_t i = 0; i < std::size(setups); ++i) {
        setups[i].ds->Name = setups[i].name;
        setups[i].ds->TableName = setups[i].table;
        setups[i].ds->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        setups[i].ds->SetProvider(providers_[i]);
        setups[i].ds->SaveUserDataOnChanges = setups[i].ds != &query_;
    }

    // The date is remembered before the user can change it, with 0 for an empty one. This happens
    // even when DoKolceDilo silences the hook.
    Zlecenia.BeforeEdit = [this](TQelClientDataSet& ds) {
        PoprzedniaDataZlecenia = ds.FieldByName("DATA").IsNull() ? 0 : ds.FieldByName("DATA").AsDateTime();
        if (PrzedEdycja && !DoKolceDilo)
            PrzedEdycja(ds);
    };
    Zlecenia.BeforePost = [this](TQelClientDataSet& ds) {
        if (PrzedZapisem && !DoKolceDilo)
            PrzedZapisem(ds);
    };
    // Every record passes the data test; data from outside and the
    // waiting-list exchange skip it altogether.
    Zlecenia.OnQelDataSetDataTest = [](TQelClientDataSet&, TQelFields&, TQelDataTestMode, std::string&) {
        return TQelDataTestResult::qeldtOK;
    };
    // A new order has no previous date, and item rows opened for an earlier order must not stay
    // beside it.
    Zlecenia.AfterInsert = [this](TQelClientDataSet&) {
        zmianaKolejkiNiedopuszczalna_ = false;
        PoprzedniaDataZlecenia = 0;
        Procedury_zlecenia.Close();
        PozLeczDojelit.Close();
    };
    Zlecenia.AfterClose = [this](TQelClientDataSet&) { PozLeczDojelit.Close(); };
    Zlecenia.AfterOpen = [this](TQelClientDataSet& ds) {
        if (DataSetField* podtyp = ds.FindField("PODTYP"))
            podtyp->SetOnChange([this](DataSetField& f) {
                // A nurse's set of procedures with PODTYP 1 is always standing.
                if (zmianaPodtypu_ || f.IsNull() || f.AsInteger() != 1)
                    return;
                if (Zlecenia.FieldByName("TYP").AsString() != "P" || Zlecenia.FieldByName("RODZAJ").AsString() == "S")
                    return;
                // The flag keeps the handler from running again inside its own change of RODZAJ.
                // It is cleared on the error path too, or the rule would stay switched off from
                // then on.
                zmianaPodtypu_ = true;
                try {
                    Zlecenia.FieldByName("RODZAJ").SetAsString("S");
                } catch (...) {
                    zmianaPodtypu_ = false;
                    throw;
                }
                zmianaPodtypu_ = false;
            });
    };
    // Editing a procedure counts as editing its order, so the hook receives Zlecenia, not the item
    // set, and only when there is a current order.
    auto beforeItemEdit = [this](TQelClientDataSet&) {
        if (PrzedEdycja && Zlecenia.Active() && !Zlecenia.IsEmpty() && !DoKolceDilo)
            PrzedEdycja(Zlecenia);
    };
    Procedury_zlecenia.BeforeInsert = beforeItemEdit;
    Procedury_zlecenia.BeforeEdit = beforeItemEdit;
}

TdmZlecenia::~TdmZlecenia()
{
    for (TQelClientDataSet* ds : {&Procedury_zlecenia, &Poz_zlec_lekow, &PozLeczDojelit, &Skierowania_P1, &query_}) {
        ds->Close();
        ds->SetProvider(nullptr);
    }
    // The handler is removed first so that closing the orders no longer touches PozLeczDojelit,
    // which is already closed and detached.
    Zlecenia.AfterClose = nullptr;
    Zlecenia.Close();
    Zlecenia.SetProvider(nullptr);
    for (TQelSqlProvider*& p : providers_)
        system_.FreeProvider(p);
}

void TdmZlecenia::Run(const std::function<void()>& work)
{
    system_.RunTransaction(work);
}

// The key is read before query_ closes. A missing row or a key of 0 or less raises an error, so no
// order is appended without a valid key.
std::int64_t TdmZlecenia::NowyKlucz()
{
    DataSetField* f = query_.QuickExecSQL("SELECT KLUCZ FROM DAJ_ZLECENIE", "KLUCZ");
    const std::int64_t klucz = f && !query_.IsEmpty() ? f->AsInteger() : 0;
    query_.Close();
    if (klucz <= 0)
        throw Error("Nie można nadać klucza nowemu zleceniu");
    return klucz;
}

void TdmZlecenia::OpenKey(std::int64_t klucz)
{
    Zlecenia.Close();
    Zlecenia.CommandText = "SELECT * FROM Zlecenia WHERE klucz = :klucz";
    Zlecenia.Params = {Variant(klucz)};
    Zlecenia.Open();
}

std::int64_t TdmZlecenia::KluczZlecenia() const
{
    if (!Zlecenia.Active() || Zlecenia.IsEmpty())
        return 0;
    return const_cast<TQelClientDataSet&>(Zlecenia).FieldByName("KLUCZ").AsInteger();
}

// A key of 0 or less asks for a new order. The set is opened on the fresh key, which supplies the
// fields for Append and leaves a query that finds the row again after saving.
void TdmZlecenia::SetKluczZlecenia(std::int64_t klucz)
{
    const bool nowy = klucz <= 0;
    if (nowy)
        klucz = NowyKlucz();
    OpenKey(klucz);
    if (nowy) {
        Zlecenia.Append();
        Zlecenia.FieldByName("KLUCZ").SetAsInteger(klucz);
    }
}

// Adds to the set already open, keeping its query and rows. The key is drawn first, so a failure
// there leaves the set as it was.
void TdmZlecenia::ZleceniaAppend()
{
    const std::int64_t klucz = NowyKlucz();
    if (!Zlecenia.Active())
        OpenKey(klucz);
    Zlecenia.Append();
    Zlecenia.FieldByName("KLUCZ").SetAsInteger(klucz);
}

// Must run inside the transaction of the update. The stored row is compared with the values first
// read, not the edited ones, so a difference in any data field refuses the save, even in a field
// the user left alone. A missing row or column counts as a difference.
void TdmZlecenia::CheckUnchangedSinceRead(std::int64_t klucz)
{
    // The row is locked for the rest of the transaction, so nobody can
    // change it between this comparison and the update.
    const bool found =
        query_.QuickExecSQL("SELECT * FROM ZLECENIA WHERE KLUCZ = ? WITH LOCK", "KLUCZ", {Variant(klucz)}) &&
        !query_.IsEmpty();
    bool same = found;
    for (int i = 0; same && i < Zlecenia.FieldCount(); ++i) {
        DataSetField& field = Zlecenia.Fields(i);
        if (field.FieldKind() != TFieldKind::fkData)
            continue;
        DataSetField* stored = query_.FindField(field.FieldName());
        same = stored && stored->Value() == Zlecenia.OldValue(i);
    }
    query_.Close();
    if (!same)
        throw Error(RowChangedMessage(kTable));
}

void TdmZlecenia::ZleceniaZapisz(bool ABezRefresh)
{
    if (!Zlecenia.Active() || !Editing(Zlecenia))
        return;
    const std::int64_t klucz = Zlecenia.FieldByName("KLUCZ").AsInteger();
    // Taken before Post, which ends the editing state; afterwards an insert could not be told from
    // an edit.
    zleceniaState_ = Zlecenia.State();
    const bool wstawiane = zleceniaState_ == TDataSetState::dsInsert;
    Zlecenia.Post();
    // A failed write keeps the posted change in the log for another try.
    Run([&] {
        // An inserted order has no stored row to compare with, so only edits with a logged change
        // are checked.
        if (!wstawiane && Zlecenia.ChangeCount() > 0)
            CheckUnchangedSinceRead(klucz);
        Zlecenia.ApplyUpdates(0);
    });
    if (ABezRefresh)
        return;
    Zlecenia.MergeChangeLog();
    const std::string sql = Zlecenia.CommandText;
    const std::vector<Variant> params = Zlecenia.Params;
    Zlecenia.Close();
    Zlecenia.CommandText = sql;
    Zlecenia.Params = params;
    Zlecenia.Open();
    // Reopening does not keep the position, so the saved order is found again by its key.
    Zlecenia.Locate("KLUCZ", {Variant(klucz)});
}

void TdmZlecenia::ZleceniaAnuluj()
{
    zleceniaState_ = Zlecenia.State();
    if (Zlecenia.Active() && Editing(Zlecenia))
        Zlecenia.Cancel();
}

void TdmZlecenia::ZleceniaUsun()
{
    if (!Zlecenia.Active() || Zlecenia.IsEmpty())
        return;
    // The hook runs before anything is deleted, so an exception from it leaves the order
    // untouched.
    if (PrzedUsunieciem)
        PrzedUsunieciem(Zlecenia);
    try {
        Run([&] {
            Zlecenia.Delete();
            Zlecenia.ApplyUpdates(0);
        });
    } catch (...) {
        // Brings the deleted row back into view after a failed write; other changes still waiting
        // in the log are dropped with it.
        Zlecenia.CancelUpdates();
        throw;
    }
    Zlecenia.Close();
    Zlecenia.Open();
}

void TdmZlecenia::ZleceniaWyczysc()
{
    Zlecenia.Close();
}

void TdmZlecenia::ItemSave(TQelClientDataSet& ds)
{
    if (!ds.Active())
        return;
    if (Editing(ds))
        ds.Post();
    // Tested apart from the editing state, so a change posted earlier whose write failed gets
    // another try.
    if (ds.ChangeCount() > 0)
        Run([&] { ds.ApplyUpdates(0); });
}

void TdmZlecenia::ItemCancel(TQelClientDataSet& ds)
{
    if (ds.Active() && Editing(ds))
        ds.Cancel();
}

// After a failure dropOnFailure decides what remains: true discards the pending changes and
// restores the row, false leaves the deletion in the log, where the next ItemSave sends it again.
// The error reaches the caller in both cases.
void TdmZlecenia::ItemDelete(TQelClientDataSet& ds, bool dropOnFailure)
{
    if (!ds.Active() || ds.IsEmpty())
        return;
    try {
        Run([&] {
            ds.Delete();
            ds.ApplyUpdates(0);
        });
    } catch (...) {
        if (dropOnFailure)
            ds.CancelUpdates();
        throw;
    }
}

} // namespace qel
