/*
 * Keeps prescriptions in client datasets: the number pools, the headers, their items and the blank
 * forms, with writes run in transactions through work_. A number is taken from a pool row, turned
 * into its printed text with a check digit, and stored on a header or a blank form within the same
 * transaction; deleting or clearing the header tries to give it back. Event handlers set up in the
 * constructor number new rows, check items, consult the visit object before changes and keep the
 * header and item lists on the same prescription. Opening, scrolling and closing share the flag
 * WCzasieSynchronizacji, which stops the two lists from moving each other in a circle. Edits are
 * posted locally first, then applied, and the change log is merged only after the write has
 * succeeded.
 */
#include "dRecepty.h"

#include "QelDataSetProvider.h"
#include "QelDateTime.h"
#include "QelDecimal.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelIdentyfikatory.h"
#include "QelKwoty.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "ReceptyPola.h"
#include "oTestyNFZiPodpisu.h"

#include <cmath>

namespace qel {

namespace {

// A whole pool number; the columns are NUMERIC(18,0), so no digit is lost.
std::int64_t Whole(const DataSetField& f)
{
    // A missing number reads as 0, the value the callers take as "no number".
    if (f.IsNull())
        return 0;
    return f.Value().AsDecimal(0).Units();
}

// The locale's notation of a number, without trailing zeros.
std::string TekstLiczby(const Decimal& d)
{
    // Gives "2.50" as "2,5", "3.00" as "3" and leaves "100" as it is.
    std::string t = d.ToString();
    // Zeros are cut only behind a decimal point; without this test "100" would shrink to "1".
    if (t.find('.') != std::string::npos) {
        while (!t.empty() && t.back() == '0')
            t.pop_back();
        if (!t.empty() && t.back() == '.')
            t.pop_back();
    }
    for (char& c : t)
        if (c == '.')
            c = ',';
    return t;
}

const char* const kPoolFromTaken = "Błąd przy pobraniu wolnego numeru recepty";

} // namespace

// Joins two opening digits, two characters of the branch, sixteen digits of the number and one of
// the type, then adds the check digit counted over all of them. With "02", branch "7", number 123
// and an empty type the text starts 02 07 0000000000000123 8. UsunNumerRecepty and NaglowekUsun
// read the branch back from the third and fourth characters, so the layout must not shift.
std::string TekstNumeruRecepty(const std::string& poczatek, const std::string& kasa, std::int64_t numer,
                               const std::string& typRecepty)
{
    // An opening that is not exactly two characters long is replaced by "01" as a whole, so that
    // the parts behind it keep their places.
    const std::string cyfry = Trim(poczatek).size() == 2 ? Trim(poczatek) : std::string("01");
    std::string nr = std::to_string(numer < 0 ? -numer : numer);
    // A 64-bit number may have 19 digits; the last sixteen are kept. The cut must come before the
    // padding, as 16 minus a longer size would wrap round to a huge count.
    if (nr.size() > 16)
        nr = nr.substr(nr.size() - 16);
    nr.insert(0, 16 - nr.size(), '0');
    // An empty type counts as "8", in line with NumerRecepty, which takes pools without a type for
    // any type other than "9".
    const std::string typ = Trim(typRecepty).empty() ? std::string("8") : Trim(typRecepty).substr(0, 1);
    std::string k = Trim(kasa);
    // A short branch is padded from the left ("7" becomes "07", an empty one "00"); a longer one
    // loses everything after its second character below.
    if (k.size() < 2)
        k.insert(0, 2 - k.size(), '0');
    const std::string bez = cyfry + k.substr(0, 2) + nr + typ;
    return bez + CyfraKontrolnaRecepty(bez);
}

TdmRecepty::TdmRecepty(TdmSystem& system, ReceptyContext context) : system_(system), context_(std::move(context))
{
    // One provider for each row of the table below, matched by position. The last one, index 7,
    // serves the calculated fields and is used by that index further down, so rows must not be
    // reordered or added without changing both places.
    providers_ = system_.NewProviders(8);
    struct Setup {
        TQelClientDataSet* ds;
        const char* name;
        const char* table;
    };
    const Setup setups[] = {{&NumeryRecept, "NumeryRecept", "NUMERYRECEPT"},
                            {&NaglowekRecepty, "NaglowekRecepty", "NAGLOWEKRECEPTY"},
                            {&Recepty, "Recepty", "RECEPTY"},
                            {&PusteRecepty, "PusteRecepty", "PUSTERECEPTY"},
                            {&NaglowekZRecepta, "NaglowekZRecepta", ""},
                            {&pule_, "PuleRecept", "NUMERYRECEPT"},
                            {&query_, "ReceptyZapytanie", ""},
                            {&calcQuery_, "ReceptyWyliczenia", ""}};
    for (std::size_t i = 0; i < std::size(setups); ++i) {
        setups[i].ds->Name = setups[i].name;
        setups[i].ds->TableName = setups[i].table;
        setups[i].ds->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        setups[i].ds->SetProvider(providers_[i]);
        setups[i].ds->SaveUserDataOnChanges =
            setups[i].ds != &query_ && setups[i].ds != &NaglowekZRecepta && setups[i].ds != &calcQuery_;
    }
    auto define = [](TQelClientDataSet& ds, const std::vector<PoleWyliczaneRecepty>& pola) {
        // The letter in the field's description picks its type: I, F, B and D as listed, and any
        // other letter gives a string field.
        for (const PoleWyliczaneRecepty& p : pola)
            ds.AddField(p.name,
                        p.type == 'I'   ? TFieldType::ftInteger
                        : p.type == 'F' ? TFieldType::ftFloat
                        : p.type == 'B' ? TFieldType::ftBoolean
                        : p.type == 'D' ? TFieldType::ftDateTime
                                        : TFieldType::ftString,
                        p.size, TFieldKind::fkCalculated);
    };
    define(NumeryRecept, PolaNumerowRecept());
    NumeryRecept.OnCalcFields = [this](TQelFields& f) { WyliczPolaNumerowRecept(f, CalcContext()); };
    define(NaglowekRecepty, PolaNaglowkaRecepty());
    NaglowekRecepty.SetQelCalcDependency({"NazwaZakladu=ZAKLAD", "OsobyNazwImie=LEKARZ", "KodWystawcy=LEKARZ",
                                          "Choroba=POBYT;ZAKLAD;WIZYTA"});
    NaglowekRecepty.OnCalcFields = [this](TQelFields& f) { WyliczPolaNaglowkaRecepty(f, CalcContext()); };
    define(Recepty, PolaPozycjiRecepty());
    Recepty.OnCalcFields = [this](TQelFields& f) { WyliczPolaPozycjiRecepty(f, CalcContext()); };
    define(PusteRecepty, PolaPustejRecepty());
    PusteRecepty.OnCalcFields = [this](TQelFields& f) { WyliczPolaPustejRecepty(f, CalcContext()); };
    NumeryRecept.SavePostDataToLog = true;
    NumeryRecept.PostDataLogKey = "Lp";
    NaglowekRecepty.SavePostDataToLog = true;
    NaglowekRecepty.PostDataLogKey = "Klucz";
    Recepty.SavePostDataToLog = true;
    Recepty.PostDataLogKey = "Recepta;Pozycja";
    NaglowekRecepty.QelDictionaryList = {"CHOROBAPRZEWLEKLA=ChorobaPrzewleklaRecepty",
                                         "UPRAWNIENIA=UprawnieniaRecept", "CITO=CitoRecepty"};
    Recepty.QelDictionaryList = {"ODPLATNOSC=OdplatnoscRecepty", "NZ=NZRecepty"};
    NumeryRecept.QelDictionaryList = {"KASACHORYCH=KasyChorych"};

    // The calculated fields' look-ups run row after row with the same
    // statements: they stay prepared while the lists are open and are freed
    // when one closes, so that nothing holds the tables afterwards.
    TQelSqlProvider* wyliczenia = providers_[7];
    wyliczenia->KeepPrepared(true);
    for (TQelClientDataSet* ds : {static_cast<TQelClientDataSet*>(&NumeryRecept),
                                  static_cast<TQelClientDataSet*>(&NaglowekRecepty),
                                  static_cast<TQelClientDataSet*>(&Recepty),
                                  static_cast<TQelClientDataSet*>(&PusteRecepty)})
        ds->AfterClose = [wyliczenia](TQelClientDataSet&) { wyliczenia->ReleasePrepared(); };

    // The data tests of these datasets accept every row.
    auto accept = [](TQelClientDataSet&, TQelFields&, TQelDataTestMode, std::string&) {
        return TQelDataTestResult::qeldtOK;
    };
    for (TQelClientDataSet* ds : {static_cast<TQelClientDataSet*>(&NumeryRecept),
                                  static_cast<TQelClientDataSet*>(&NaglowekRecepty),
                                  static_cast<TQelClientDataSet*>(&Recepty),
                                  static_cast<TQelClientDataSet*>(&PusteRecepty)}) {
        ds->OnQelDataSetDataTest = accept;
        ds->AfterOpen = [this](TQelClientDataSet& d) { ApplyFormats(d); };
    }

    // Changes to items go through the same question as changes to the header, since both concern
    // the visit the header names.
    NaglowekRecepty.BeforeEdit = [this](TQelClientDataSet&) { PytanieWizyty(false); };
    NaglowekRecepty.BeforeDelete = [this](TQelClientDataSet& ds) {
        // The question comes first: if it throws, no number is marked for return. NaglowekUsun
        // reads the mark after the local delete, when the row itself can no longer be asked.
        PytanieWizyty(true);
        // A numbered form gives its number back with the delete's write.
        givenBackPending_ = TrimmedText(ds, "NUMER").empty() ? 0 : Whole(ds.FieldByName("NR_NFZ"));
    };
    NaglowekRecepty.BeforePost = [this](TQelClientDataSet&) { HeaderBeforePost(); };
    // Posting only notes that the visit object has to be told; PoZapisie does it once the row has
    // been written to the database.
    NaglowekRecepty.AfterPost = [this](TQelClientDataSet&) { afterPostPending_ = objDaneWizyty != nullptr; };
    NaglowekRecepty.AfterScroll = [this](TQelClientDataSet& ds) {
        // Moves the items to the header just reached. Nothing happens when the other list drives,
        // when a list is closed or empty, or when this scroll was itself caused by a
        // synchronisation.
        if (!SynchronizacjaNaglowka || WCzasieSynchronizacji || !Recepty.Active() || !ds.Active() || ds.IsEmpty())
            return;
        // The Locate below scrolls the items, whose own handler would move the header again
        // without this flag. It has to be cleared on an exception too, or the lists would stop
        // following each other from then on.
        WCzasieSynchronizacji = true;
        try {
            Recepty.Locate("RECEPTA", {ds.FieldByName("KLUCZ").Value()});
        } catch (...) {
            WCzasieSynchronizacji = false;
            throw;
        }
        WCzasieSynchronizacji = false;
    };
    Recepty.BeforeEdit = [this](TQelClientDataSet&) { PytanieWizyty(false); };
    Recepty.BeforeDelete = [this](TQelClientDataSet&) { PytanieWizyty(true); };
    Recepty.BeforePost = [this](TQelClientDataSet&) { ItemBeforePost(); };
    Recepty.AfterPost = [this](TQelClientDataSet&) { afterPostPending_ = objDaneWizyty != nullptr; };
    // This replaces the AfterOpen set in the loop above, as a handler holds one function; the
    // formats are therefore applied here again before the item rules are bound.
    Recepty.AfterOpen = [this](TQelClientDataSet& ds) {
        ApplyFormats(ds);
        BindItemRules(ds);
    };
    Recepty.AfterScroll = [this](TQelClientDataSet& ds) {
        if (!SynchronizacjaPozycji || WCzasieSynchronizacji || !NaglowekRecepty.Active() || !ds.Active() ||
            ds.IsEmpty())
            return;
        // Moving between items of one prescription needs no search, as the header already stands
        // on the right row.
        if (!NaglowekRecepty.IsEmpty() && NaglowekRecepty.FieldByName("KLUCZ").Value() == ds.FieldByName("RECEPTA").Value())
            return;
        WCzasieSynchronizacji = true;
        try {
            NaglowekRecepty.Locate("KLUCZ", {ds.FieldByName("RECEPTA").Value()});
        } catch (...) {
            WCzasieSynchronizacji = false;
            throw;
        }
        WCzasieSynchronizacji = false;
    };

    // A new pool starts with no doctor, today's date, the default branch and zero numbers; the
    // zeros are placeholders until the range is typed.
    NumeryRecept.OnNewRecord = [this](TQelClientDataSet& ds) {
        ds.FieldByName("LEKARZ").SetAsInteger(0);
        ds.FieldByName("DATA").SetAsDateTime(Dzis());
        ds.FieldByName("KASACHORYCH").SetAsString(DomyslnaKasa());
        for (const char* name : {"NR_START", "NR_END", "NR_WOLNY"})
            ds.FieldByName(name).SetAsInteger(0);
        ds.FieldByName("POCZATEK").SetAsString("02");
    };
    // It takes the place of the common AfterOpen, so it applies the formats itself.
    NumeryRecept.AfterOpen = [this](TQelClientDataSet& ds) {
        ApplyFormats(ds);
        // The next free number follows the start of the range while the row is edited: typing 1000
        // as NR_START also sets NR_WOLNY to 1000. The rule sits on the field and is bound again at
        // each opening.
        ds.FieldByName("NR_START").SetOnChange([&ds](DataSetField& f) {
            if (Editing(ds))
                ds.FieldByName("NR_WOLNY").SetValue(f.Value());
        });
    };
    NumeryRecept.BeforePost = [this](TQelClientDataSet& ds) {
        // LP identifies the pool in later reads and updates, so an edited row keeps the one it
        // has.
        if (ds.State() != TDataSetState::dsInsert)
            return;
        DataSetField* f = query_.QuickExecSQL("SELECT MAX(LP) AS LP FROM NUMERYRECEPT", "LP");
        // MAX over an empty table is null, which counts as 0, so the first pool gets 1.
        const std::int64_t lp = (f && !query_.IsEmpty() && !f->IsNull() ? f->AsInteger() : 0) + 1;
        query_.Close();
        ds.FieldByName("LP").SetAsInteger(lp);
    };
}

// Handlers are dropped before closing, so that no scroll or close handler runs on a
// half-dismantled object or reaches for a provider. The datasets let go of their providers before
// those are freed.
TdmRecepty::~TdmRecepty()
{
    for (TQelClientDataSet* ds :
         {static_cast<TQelClientDataSet*>(&Recepty), static_cast<TQelClientDataSet*>(&NaglowekRecepty),
          static_cast<TQelClientDataSet*>(&NumeryRecept), static_cast<TQelClientDataSet*>(&PusteRecepty), &calcQuery_,
          &NaglowekZRecepta, &pule_, &query_}) {
        ds->AfterScroll = nullptr;
        ds->AfterClose = nullptr;
        ds->Close();
        ds->SetProvider(nullptr);
    }
    for (TQelSqlProvider*& p : providers_)
        system_.FreeProvider(p);
}

std::string TdmRecepty::DomyslnaKasa() const
{
    return context_.Variables ? Trim(context_.Variables->ReadAsString("Domyslne", "KCh")) : std::string();
}

TDateTime TdmRecepty::Dzis() const
{
    // A date of 0 in the context means "not set" and gives the real current day; another value
    // fixes the day for new pools, headers and blank forms.
    return context_.Today != 0 ? context_.Today : Today();
}

void TdmRecepty::ApplyFormats(TQelClientDataSet& ds)
{
    UstawFormatDaty(ds, context_.Formats ? context_.Formats->ReadAsString("Display", "DateFormat") : std::string());
}

// Headers and blank forms both take their keys here. A missing or non-positive key is refused, so
// a row is not stored under 0 or under the -1 that PusteReceptyOtworzPuste uses to find nothing.
std::int64_t TdmRecepty::NowyKlucz()
{
    DataSetField* f = query_.QuickExecSQL("SELECT KLUCZ FROM DAJ_NAGLOWEKRECEPTY", "KLUCZ");
    const std::int64_t klucz = f && !query_.IsEmpty() ? f->AsInteger() : 0;
    query_.Close();
    if (klucz <= 0)
        throw Error("Nie można nadać klucza nowej recepcie");
    return klucz;
}

// --- Number pools -----------------------------------------------------------

void TdmRecepty::Ostrzezenie(const std::string& tekst)
{
    InfoMessage(tekst);
    if (context_.Trace)
        context_.Trace("U", tekst, "P");
}

// Takes the next free number of the doctor's first suitable pool and moves the pool on by one. It
// returns 0 when no pool has a number left and throws when the take fails, so callers can tell the
// two apart. On success CyfryPoczatkoweRecepty and KasaRecepty describe the pool used and must be
// read before the next call. The second parameter is not used: the branch comes from the pool.
std::int64_t TdmRecepty::NumerRecepty(std::int64_t lek, const std::string&, const std::string& ATyp)
{
    // Cleared at once, so that a call ending with 0 or an exception does not leave the branch of
    // an earlier pool behind.
    CyfryPoczatkoweRecepty.clear();
    KasaRecepty.clear();
    // Any type other than "9" draws from the ordinary pools, which include those with no type.
    const std::string typ = ATyp == "9" ? " AND TYPRECEPTY = '9'" : " AND (TYPRECEPTY = '8' OR TYPRECEPTY IS NULL)";
    const std::string order = " ORDER BY LEKARZ, DATA, NR_START";
    // The doctor's placeholder stands before the text added by the caller, so the doctor must be
    // the first value in params.
    auto open = [&](const std::string& where, const std::vector<Variant>& params) {
        pule_.Close();
        pule_.CommandText = "SELECT * FROM NUMERYRECEPT WHERE LEKARZ = ? AND NR_WOLNY <= NR_END" + where + typ + order;
        pule_.Params = params;
        pule_.Open();
    };
    const std::int64_t zaklad = Wizyta ? Wizyta->ZakladWizyty() : 0;
    if (zaklad > 0)
        open(" AND ZAKLAD = ?", {Variant(lek), Variant(zaklad)});
    // Pools of the visit's unit come first. Without a visit, or when that unit has no numbers
    // left, only pools assigned to no unit are tried; a pool belonging to another unit is not
    // touched.
    if (zaklad <= 0 || pule_.IsEmpty())
        open(" AND ZAKLAD IS NULL", {Variant(lek)});
    if (pule_.IsEmpty()) {
        pule_.Close();
        return 0;
    }
    pule_.First();
    // All that is needed from the pool is copied now, because the counting loop moves the cursor
    // and the dataset is closed before the method returns.
    const std::int64_t numer = Whole(pule_.FieldByName("NR_WOLNY"));
    const std::int64_t lp = FieldInt(pule_, "LP");
    std::string poczatek = TrimmedText(pule_, "POCZATEK");
    std::string kasa = TrimmedText(pule_, "KASACHORYCH");
    // The remaining count over every pool of the choice, this one after the take.
    std::int64_t zostalo = 0;
    // A pool with next number 5 and end 14 still holds 14 - 5 + 1 = 10. With a second pool from 20
    // to 60, holding 41, the sum is 51, and after this take 50 remain, which triggers a warning.
    for (int i = 0; i < pule_.RecordCount(); ++i) {
        pule_.SetRecNo(i + 1);
        zostalo += Whole(pule_.FieldByName("NR_END")) - Whole(pule_.FieldByName("NR_WOLNY")) + 1;
    }
    zostalo -= 1;
    // The loop ends on the last pool; the edit below must hit the first one, from which numer was
    // read.
    pule_.First();
    std::string ostrzezenie;
    if (zostalo <= 0)
        ostrzezenie = "Bieżąca pula numerów recept została wyczerpana";
    else if (zostalo == 10 || zostalo == 50)
        ostrzezenie = "W bieżącej puli numerów recept zostało " + std::to_string(zostalo) + " numerów";
    try {
        work_.Run(
            [&] {
                // The row is taken only as it was read: another workstation's
                // take in between makes this one fail instead of doubling it.
                DataSetField* stored = query_.QuickExecSQL(
                    "SELECT NR_WOLNY FROM NUMERYRECEPT WHERE LP = ? WITH LOCK", "NR_WOLNY", {Variant(lp)});
                // A row that has vanished counts as changed too. The lock holds the pool row until
                // the transaction ends, so the comparison stays true while the new value is
                // written.
                const bool same = stored && !query_.IsEmpty() && Whole(*stored) == numer;
                query_.Close();
                if (!same)
                    throw Error(RowChangedMessage("NUMERYRECEPT"));
                pule_.Edit();
                // Taking the last number, say 14 of a pool ending at 14, leaves 15 here; the pool
                // then no longer meets NR_WOLNY <= NR_END and drops out of the choice.
                pule_.FieldByName("NR_WOLNY").SetAsInteger(numer + 1);
                pule_.Post();
                pule_.ApplyUpdates(0);
            },
            [this, ostrzezenie] {
                // The text is captured by value, so the callback does not depend on the local
                // variable still existing when it runs.
                if (!ostrzezenie.empty())
                    Ostrzezenie(ostrzezenie);
            });
    } catch (const std::exception& e) {
        if (Editing(pule_))
            pule_.Cancel();
        pule_.Close();
        if (context_.Log)
            context_.Log(std::string(kPoolFromTaken) + " : " + e.what());
        // The cause goes to the log and the user gets a general text. The exception also makes an
        // enclosing save fail, so no header is stored without its number.
        throw Error(std::string(kPoolFromTaken) + kMessageLineBreak + "proszę spróbować ponownie");
    }
    pule_.Close();
    // The pool's data is published only after the take has succeeded.
    CyfryPoczatkoweRecepty = poczatek;
    KasaRecepty = kasa;
    return numer;
}

// Gives a number back only if it was the last one taken from its pool. Number 120 returns when the
// pool stands at 121, which then becomes 120; once 121 has been issued the pool stands at 122, no
// row matches and 120 stays used. An empty branch ends the call at once.
void TdmRecepty::ZwrocNumerRecepty(const std::string& kasa, std::int64_t lek, std::int64_t numer)
{
    if (Trim(kasa).empty())
        return;
    auto work = [&] {
        DataSetField* lp = query_.QuickExecSQL(
            "SELECT FIRST 1 LP FROM NUMERYRECEPT WHERE LEKARZ = ? AND KASACHORYCH = ? AND NR_WOLNY = ? "
            "ORDER BY NR_START, LEKARZ",
            "LP", {Variant(lek), Variant(Trim(kasa)), Variant(Decimal(numer + 1, 0))});
        const std::int64_t klucz = lp && !query_.IsEmpty() ? lp->AsInteger() : 0;
        query_.Close();
        // The condition on NR_WOLNY is repeated, so that a pool moved on since the SELECT is left
        // alone instead of being set back over a number already issued.
        if (klucz > 0)
            query_.QuickExecSQL("UPDATE NUMERYRECEPT SET NR_WOLNY = NR_WOLNY - 1 WHERE LP = ? AND NR_WOLNY = ?", {},
                                {Variant(klucz), Variant(Decimal(numer + 1, 0))});
    };
    try {
        // Inside an open transaction the statements run in it directly: a
        // failed joined part would doom the caller's whole transaction.
        if (system_.WriteTransactionOpen())
            work();
        else
            work_.Run(work);
    } catch (const std::exception& e) {
        // The number simply stays used; the log keeps why.
        query_.Close();
        if (context_.Log)
            context_.Log("Nie zwrócono numeru recepty " + std::to_string(numer) + " : " + e.what());
    }
}

// Taking the number and writing it to the header form one transaction, so a header that cannot be
// saved does not use up a number. A closed or empty list is ignored.
void TdmRecepty::PobierzNumerRecepty()
{
    if (!NaglowekRecepty.Active() || NaglowekRecepty.IsEmpty())
        return;
    // Refused, the header is as it was before: what was typed stays in
    // edit, and nothing of the failed attempt is left pending.
    NaglowekRecepty.SaveOrKeepEditing([&] {
        if (!Editing(NaglowekRecepty))
            NaglowekRecepty.Edit();
        work_.Run([&] {
            const std::int64_t numer = NumerRecepty(FieldInt(NaglowekRecepty, "LEKARZ"), DomyslnaKasa(),
                                                    TrimmedText(NaglowekRecepty, "TYPRECEPTY"));
            // Throwing here leaves the transaction before the header is posted, so the typed data
            // stays in edit.
            if (numer == 0)
                throw Error("Brak numeru recepty w puli");
            // The pool's own branch: a number of another branch's pool must
            // name that branch and go back to it.
            const std::string kasa = KasaRecepty.empty() ? DomyslnaKasa() : KasaRecepty;
            // The bare number is stored beside the printed text because giving it back needs the
            // number, not the text.
            NaglowekRecepty.FieldByName("NR_NFZ").SetAsInteger(numer);
            NaglowekRecepty.FieldByName("NUMER").SetAsString(
                TekstNumeruRecepty(CyfryPoczatkoweRecepty, kasa, numer, TrimmedText(NaglowekRecepty, "TYPRECEPTY")));
            NaglowekRecepty.Post();
            NaglowekRecepty.ApplyUpdates(0);
            PoZapisie();
        });
    });
    // Reached only when the save did not throw: the written values become the dataset's stored
    // state and nothing is left to apply.
    NaglowekRecepty.MergeChangeLog();
}

// Gives the number back and clears it from the header in one transaction. The return may have no
// effect, as when a later number is already issued; the header is cleared all the same.
void TdmRecepty::UsunNumerRecepty()
{
    if (!NaglowekRecepty.Active() || NaglowekRecepty.IsEmpty())
        return;
    // Refused, the header is as it was before: what was typed stays in
    // edit, and nothing of the failed attempt is left pending.
    NaglowekRecepty.SaveOrKeepEditing([&] {
        if (!Editing(NaglowekRecepty))
            NaglowekRecepty.Edit();
        work_.Run([&] {
            const std::string numer = TrimmedText(NaglowekRecepty, "NUMER");
            // The branch the number was built with.
            const std::string kasa = numer.size() == 22 ? numer.substr(2, 2) : DomyslnaKasa();
            // This must run before the fields are cleared, since it reads NR_NFZ from the header.
            ZwrocNumerRecepty(kasa, FieldInt(NaglowekRecepty, "LEKARZ"), Whole(NaglowekRecepty.FieldByName("NR_NFZ")));
            NaglowekRecepty.FieldByName("NUMER").Clear();
            NaglowekRecepty.FieldByName("NR_NFZ").Clear();
            NaglowekRecepty.Post();
            NaglowekRecepty.ApplyUpdates(0);
            PoZapisie();
        });
    });
    NaglowekRecepty.MergeChangeLog();
}

// Walks through the whole open list of headers, not just the current one, and marks those whose
// WYDRUKOWANA is neither "T" nor "A". Returns true when at least one row was changed.
bool TdmRecepty::OznaczWydrukowane()
{
    if (!NaglowekRecepty.Active() || NaglowekRecepty.IsEmpty())
        return false;
    const bool synchro = SynchronizacjaNaglowka;
    // Without this each step of the walk would also move the item list. The previous setting is
    // restored on both ways out.
    SynchronizacjaNaglowka = false;
    bool oznaczono = false;
    try {
        work_.Run([&] {
            NaglowekRecepty.First();
            while (!NaglowekRecepty.Eof()) {
                const std::string w = TrimmedText(NaglowekRecepty, "WYDRUKOWANA");
                if (w != "T" && w != "A") {
                    NaglowekRecepty.Edit();
                    NaglowekRecepty.FieldByName("WYDRUKOWANA").SetAsString("T");
                    NaglowekRecepty.Post();
                    oznaczono = true;
                }
                NaglowekRecepty.Next();
            }
            // The marks are written together after the walk, so a failure on one row leaves none
            // of them stored.
            if (oznaczono)
                NaglowekRecepty.ApplyUpdates(0);
        });
    } catch (...) {
        // The row still in edit is cancelled first, then the rows already posted locally are taken
        // back, so that the list shows what the table holds.
        if (Editing(NaglowekRecepty))
            NaglowekRecepty.Cancel();
        if (NaglowekRecepty.ChangeCount() > 0)
            NaglowekRecepty.CancelUpdates();
        SynchronizacjaNaglowka = synchro;
        throw;
    }
    NaglowekRecepty.MergeChangeLog();
    SynchronizacjaNaglowka = synchro;
    return oznaczono;
}

// The impossible key opens the list with its columns but no rows, ready for PustaReceptaGeneruj to
// append to.
void TdmRecepty::PusteReceptyOtworzPuste()
{
    OpenList(PusteRecepty, "SELECT * FROM PUSTERECEPTY WHERE KLUCZ = -1", {});
}

// Adds one blank form with a number of its own; key, number and row are obtained and saved in a
// single run. When no pool has a number, nothing is kept and the exception goes on to the caller.
void TdmRecepty::PustaReceptaGeneruj(std::int64_t lekarz, const std::string& kasa, const std::string& typ)
{
    if (!PusteRecepty.Active())
        PusteReceptyOtworzPuste();
    try {
        work_.Run([&] {
            PusteRecepty.Append();
            PusteRecepty.FieldByName("KLUCZ").SetAsInteger(NowyKlucz());
            PusteRecepty.FieldByName("LEKARZ").SetAsInteger(lekarz);
            PusteRecepty.FieldByName("KASACHORYCH").SetAsString(kasa);
            PusteRecepty.FieldByName("TYPRECEPTY").SetAsString(typ);
            PusteRecepty.FieldByName("DATAWYSTAWIENIA").SetAsDateTime(Dzis());
            const std::int64_t numer = NumerRecepty(lekarz, DomyslnaKasa(), typ);
            if (numer == 0)
                throw Error("Brak numeru recepty");
            const std::string kasaPuli = KasaRecepty.empty() ? DomyslnaKasa() : KasaRecepty;
            // The branch passed in gives way to the branch of the pool the number came from, so
            // that the column and the printed number agree.
            PusteRecepty.FieldByName("KASACHORYCH").SetAsString(kasaPuli);
            PusteRecepty.FieldByName("NR_NFZ").SetAsInteger(numer);
            PusteRecepty.FieldByName("NUMER").SetAsString(TekstNumeruRecepty(CyfryPoczatkoweRecepty, kasaPuli, numer, typ));
            PusteRecepty.Post();
            PusteRecepty.ApplyUpdates(0);
        });
    } catch (...) {
        if (Editing(PusteRecepty))
            PusteRecepty.Cancel();
        if (PusteRecepty.ChangeCount() > 0)
            PusteRecepty.CancelUpdates();
        throw;
    }
    PusteRecepty.MergeChangeLog();
}

void TdmRecepty::PusteReceptyOtworz(std::int64_t lekarz, const std::string& typ, TDateTime od, TDateTime doDnia)
{
    // An ordinary pool may leave its type empty: its blanks are "8" ones.
    const std::string warunekTypu = Trim(typ) == "9" ? "TYPRECEPTY = '9'"
                                                     : "COALESCE(NULLIF(TRIM(TYPRECEPTY), ''), '8') = '8'";
    // Both days count in full whatever their time part: from 45000.6 to 45001.2 becomes at least
    // 45000 and below 45002.
    OpenList(PusteRecepty,
             "SELECT * FROM PUSTERECEPTY WHERE LEKARZ = ? AND " + warunekTypu +
                 " AND DATAWYSTAWIENIA >= ? AND DATAWYSTAWIENIA < ? ORDER BY DATAWYSTAWIENIA, NUMER",
             {Variant(lekarz), Variant::FromDateTime(std::floor(od)), Variant::FromDateTime(std::floor(doDnia) + 1)});
}

// Runs the same statement with the same values again and returns to the row with the remembered
// key. If that row is gone, the cursor stays where opening put it.
void TdmRecepty::Reopen(TQelClientDataSet& ds, const char* klucz)
{
    if (!ds.Active())
        return;
    const Variant biezacy = ds.IsEmpty() ? Variant() : ds.FieldByName(klucz).Value();
    ds.Close();
    ds.Open();
    if (!biezacy.IsNull())
        ds.Locate(klucz, {biezacy});
}

void TdmRecepty::NumeryReceptOdswiez()
{
    Reopen(NumeryRecept, "LP");
}

void TdmRecepty::NaglowekReceptyOdswiez()
{
    Reopen(NaglowekRecepty, "KLUCZ");
}

// ATryb 1 lists pools with numbers left, 2 those used up, and any other value all of them. A pool
// ending at 100 is used up when its next number is 101. ALekarz of 0 or less means every doctor.
void TdmRecepty::NumeryReceptOtworz(int ATryb, std::int64_t ALekarz)
{
    std::string sql = "SELECT * FROM NUMERYRECEPT WHERE 1 = 1";
    std::vector<Variant> params;
    if (ATryb == 1)
        sql += " AND NR_WOLNY <= NR_END";
    else if (ATryb == 2)
        sql += " AND NR_WOLNY > NR_END";
    if (ALekarz > 0) {
        sql += " AND LEKARZ = ?";
        params.push_back(Variant(ALekarz));
    }
    NumeryRecept.Close();
    NumeryRecept.CommandText = sql + " ORDER BY NR_START";
    NumeryRecept.Params = params;
    NumeryRecept.Open();
}

void TdmRecepty::NumeryReceptDoEdycji()
{
    // The pool figures are calculated while this key is set.
    NumeryRecept.QelDataSetCustomState().WriteAsBoolean("CALCULATE", "NUMERYRECEPT", true);
    // Rows read before the key was set are calculated again with it.
    if (NumeryRecept.Active())
        NumeryRecept.ClearCalcData();
    // The doctor's name is a calculated field, so the order is set on the opened dataset rather
    // than in the SQL.
    if (NumeryRecept.Active() && NumeryRecept.FindField("OsobyNazwImie"))
        NumeryRecept.SetIndexFieldNames("OsobyNazwImie;Data;Nr_start");
}

void TdmRecepty::NumeryReceptZapisz()
{
    Save(NumeryRecept);
}

void TdmRecepty::NumeryReceptAnuluj()
{
    if (NumeryRecept.Active() && Editing(NumeryRecept))
        NumeryRecept.Cancel();
}

void TdmRecepty::NumeryReceptUsun()
{
    Remove(NumeryRecept);
}

void TdmRecepty::NumeryReceptWyczysc()
{
    NumeryRecept.Close();
}

// --- Headers and items --------------------------------------------------------

void TdmRecepty::PytanieWizyty(bool wykonajAfterPost)
{
    if (!objDaneWizyty || !NaglowekRecepty.Active() || NaglowekRecepty.IsEmpty())
        return;
    objDaneWizyty->AkcjaBeforeEdit(FieldInt(NaglowekRecepty, "PACJENT"), FieldInt(NaglowekRecepty, "POBYT"),
                                   FieldInt(NaglowekRecepty, "WIZYTA"), false, true, 0, false, wykonajAfterPost, false,
                                   std::string(), false);
}

void TdmRecepty::PoZapisie()
{
    if (!afterPostPending_)
        return;
    // Cleared before the call, so that a save made from within it, or an exception, does not
    // repeat the action for the same post.
    afterPostPending_ = false;
    if (objDaneWizyty)
        objDaneWizyty->AkcjaAfterPost(false, 0, false, true, std::string());
}

// The question of PytanieWizyty for a row that does not exist yet: the keys come as arguments
// because there may be no header to read them from.
void TdmRecepty::ReceptyTestNFZiPodpisuBeforeInsert(std::int64_t pacjent, std::int64_t pobyt, std::int64_t wizyta)
{
    if (objDaneWizyty)
        objDaneWizyty->AkcjaBeforeEdit(pacjent, pobyt, wizyta, false, true, 0, false, false, false, std::string(),
                                       false);
}

void TdmRecepty::OpenItems(std::int64_t recepta)
{
    Recepty.Close();
    Recepty.CommandText = "SELECT * FROM RECEPTY WHERE RECEPTA = ? ORDER BY POZYCJA";
    Recepty.Params = {Variant(recepta)};
    Recepty.Open();
}

ReceptyCalcContext TdmRecepty::CalcContext()
{
    ReceptyCalcContext c;
    // Look-ups of calculated fields have a dataset of their own. They may run while a method here
    // is still reading query_, and sharing it would replace the result under that method.
    c.Query = &calcQuery_;
    c.Params = context_.Params;
    c.Formats = context_.Formats;
    c.Variables = context_.Variables;
    c.BiezacyZaklad = context_.Zaklad;
    return c;
}

void TdmRecepty::OpenList(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params)
{
    ds.Close();
    ds.CommandText = sql;
    ds.Params = params;
    ds.Open();
}

// Opens headers and items from the statements built for the conditions, with the scroll handlers
// held off until both are ready. When the conditions give no item statement, both lists stay
// closed. ASynchro then chooses the leading list, as in Synchronizuj.
void TdmRecepty::ReceptyPacjentaOtworz(const TQelOpenDataObject& warunki, bool ANaKoniec,
                                       const std::string& ASynchro, bool AZNaglowkiem, bool ATylkoNiedrukowane,
                                       bool ABezAnulowanych)
{
    ReceptyPacjentaWyczysc();
    const ZapytaniaRecept z = ReceptyPacjentaSQL(warunki, AZNaglowkiem, ATylkoNiedrukowane, ABezAnulowanych);
    if (z.pozycje.sql.empty())
        return;
    WCzasieSynchronizacji = true;
    try {
        if (!z.naglowki.sql.empty())
            OpenList(NaglowekRecepty, z.naglowki.sql, z.naglowki.params);
        OpenList(Recepty, z.pozycje.sql, z.pozycje.params);
        // Done before the synchronisation, so that with "N" the items go to the last header at
        // once.
        if (ANaKoniec && NaglowekRecepty.Active() && !NaglowekRecepty.IsEmpty())
            NaglowekRecepty.Last();
    } catch (...) {
        WCzasieSynchronizacji = false;
        throw;
    }
    WCzasieSynchronizacji = false;
    Synchronizuj(ASynchro);
}

// Opens the items alone. The headers stay closed, which also keeps the items' scroll handler from
// searching them.
void TdmRecepty::ReceptyPacjentaOtworz(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AZaklad,
                                       std::int64_t AWizyta, bool ABezAnulowanych)
{
    ReceptyPacjentaWyczysc();
    const SqlFragment f = PozycjeReceptPacjentaSQL(APacjent, APobyt, AZaklad, AWizyta, ABezAnulowanych);
    OpenList(Recepty, f.sql, f.params);
}

void TdmRecepty::ReceptyPacjentaOtworz(std::int64_t klucz)
{
    NaglowekOtworz(klucz);
    Synchronizuj("N");
}

void TdmRecepty::NaglowekZReceptaOtworz(const TQelOpenDataObject& warunki)
{
    NaglowekZRecepta.Close();
    const SqlFragment f = NaglowekZReceptaSQL(warunki);
    if (!f.sql.empty())
        OpenList(NaglowekZRecepta, f.sql, f.params);
}

// Opens one header and its items by the same key. A key not stored yet gives two empty lists,
// which NaglowekAppend uses to start a new prescription.
void TdmRecepty::NaglowekOtworz(std::int64_t klucz)
{
    WCzasieSynchronizacji = true;
    try {
        NaglowekRecepty.Close();
        NaglowekRecepty.CommandText = "SELECT * FROM NAGLOWEKRECEPTY WHERE KLUCZ = ?";
        NaglowekRecepty.Params = {Variant(klucz)};
        NaglowekRecepty.Open();
        OpenItems(klucz);
    } catch (...) {
        WCzasieSynchronizacji = false;
        throw;
    }
    WCzasieSynchronizacji = false;
}

// Starts a new header and leaves it in insert state; NaglowekZapisz stores it and HeaderBeforePost
// numbers it. The doctor must be set in Lekarz beforehand. The patient's and insurance datasets
// are optional, and missing data leads to the fallbacks below.
void TdmRecepty::NaglowekAppend(const TQelOpenDataObject& dane, TQelClientDataSet* pacjenci,
                                TQelClientDataSet* ubezpieczenie, const std::string& typ)
{
    if (Lekarz == 0)
        throw Error("Brak danych o lekarzu");
    auto field = [&](const char* name) {
        const TQelOpenDataField* f = dane.FindField(name);
        return f ? f->Value() : Variant();
    };
    auto key = [&](const char* name) {
        const Variant v = field(name);
        return v.IsNull() ? std::int64_t(0) : v.AsInteger();
    };
    ReceptyTestNFZiPodpisuBeforeInsert(key("pacjent"), key("pobyt"), key("wizyta"));
    // The key is obtained before the append, so a failure here leaves no unfinished row in the
    // list.
    const std::int64_t klucz = NowyKlucz();
    if (!NaglowekRecepty.Active())
        NaglowekOtworz(klucz);
    NaglowekRecepty.Append();
    auto& h = NaglowekRecepty;
    h.FieldByName("KLUCZ").SetAsInteger(klucz);
    h.FieldByName("POBYT").SetAsInteger(key("pobyt"));
    h.FieldByName("ZAKLAD").SetAsInteger(key("zaklad"));
    h.FieldByName("PACJENT").SetAsInteger(key("pacjent"));
    h.FieldByName("WIZYTA").SetAsInteger(key("wizyta"));
    h.FieldByName("LEKARZ").SetAsInteger(Lekarz);
    h.FieldByName("TYPRECEPTY").SetAsString(typ);
    // A visit of kind "S" is dated with the current day; otherwise the admission date is used, and
    // without one the field is left unset.
    if (Wizyta && Wizyta->RodzajWizyty() == "S")
        h.FieldByName("DATAWYSTAWIENIA").SetAsDateTime(Dzis());
    else if (!field("DataPrzyjecia").IsNull())
        h.FieldByName("DATAWYSTAWIENIA").SetAsDateTime(field("DataPrzyjecia").AsDateTime());

    // A missing dataset, a closed one and a missing column all read as empty text, so each choice
    // below simply goes on to its next source.
    auto pac = [&](const char* name) -> std::string {
        if (!pacjenci || !pacjenci->Active())
            return {};
        DataSetField* f = pacjenci->FindField(name);
        return f ? Trim(f->AsString()) : std::string();
    };
    // The first source that has a value wins: the patient's PESEL, the one in
    // PESELUBEZPIECZYCIELA, then the identity document. With both empty, TYPDOWODU "3", DOWOD
    // "AB1" and ADRPANSTWO "DE", the header gets document AB1, coordination 3 and "DE" in place of
    // the branch. A document number without a type is not used.
    std::string dokument = pac("PESEL");
    std::string koordynacja;
    std::string kasa;
    if (!dokument.empty())
        koordynacja = "P";
    else {
        dokument = pac("PESELUBEZPIECZYCIELA");
        if (!dokument.empty())
            koordynacja = "P";
        else {
            koordynacja = pac("TYPDOWODU");
            const std::string dowod = pac("DOWOD");
            if ((koordynacja == "2" || koordynacja == "3") && !dowod.empty()) {
                dokument = dowod;
                kasa = pac("ADRPANSTWO");
            } else if (!koordynacja.empty() && !dowod.empty())
                dokument = dowod;
        }
    }
    if (kasa.empty())
        kasa = pac("KASACHORYCH");
    // The insurance record is consulted only when no branch has been found. Its country then
    // stands for the branch and its number replaces the coordination text, while the document
    // chosen above stays.
    if (kasa.empty() && ubezpieczenie && ubezpieczenie->Active() && !ubezpieczenie->IsEmpty()) {
        DataSetField* panstwo = ubezpieczenie->FindField("DOK_UBEZP_PANSTWO");
        DataSetField* numer = ubezpieczenie->FindField("DOK_UBEZP_NUMER");
        if (panstwo && !Trim(panstwo->AsString()).empty()) {
            kasa = Trim(panstwo->AsString());
            koordynacja = numer ? Trim(numer->AsString()) : std::string();
        }
    }
    // "X" records that there is no branch; ItemBeforePost then refuses discounts on the items.
    if (kasa.empty())
        kasa = "X";
    h.FieldByName("DOKUMENT").SetAsString(dokument);
    h.FieldByName("KOORDYNACJA").SetAsString(koordynacja);
    h.FieldByName("KASACHORYCH").SetAsString(kasa);
    const std::string upr = pac("UPR_REC");
    h.FieldByName("UPRAWNIENIA").SetAsString(upr.empty() ? std::string("X") : upr);
    h.FieldByName("CHOROBAPRZEWLEKLA").SetAsString("X");
    // Only the pointers are kept, so the callers' datasets must stay alive while items are edited:
    // ItemBeforePost reads the patient's sex through them.
    Pacjenci = pacjenci;
    Ubezpieczenie = ubezpieczenie;
}

// Numbers a new header within its stay, unit and patient, one above the highest stored: after 1
// and 3 comes 4, and the first gets 1. An edited header keeps its number.
void TdmRecepty::HeaderBeforePost()
{
    if (NaglowekRecepty.State() != TDataSetState::dsInsert)
        return;
    DataSetField* f = query_.QuickExecSQL(
        "SELECT MAX(LP) AS LP FROM NAGLOWEKRECEPTY WHERE POBYT = ? AND ZAKLAD = ? AND PACJENT = ?", "LP",
        {NaglowekRecepty.FieldByName("POBYT").Value(), NaglowekRecepty.FieldByName("ZAKLAD").Value(),
         NaglowekRecepty.FieldByName("PACJENT").Value()});
    const std::int64_t lp = (f && !query_.IsEmpty() && !f->IsNull() ? f->AsInteger() : 0) + 1;
    query_.Close();
    NaglowekRecepty.FieldByName("LP").SetAsInteger(lp);
}

// Posts the row, which runs the checks before post, and then writes it and informs the visit
// object in one transaction. On failure the typed values remain in edit. A dataset not being
// edited has nothing to save and is skipped.
void TdmRecepty::Save(LoggedClientDataSet& ds)
{
    if (!ds.Active() || !Editing(ds))
        return;
    ds.SaveOrKeepEditing([&] {
        ds.Post();
        work_.Run([&] {
            ds.ApplyUpdates(0);
            PoZapisie();
        });
    });
    ds.MergeChangeLog();
}

void TdmRecepty::Remove(LoggedClientDataSet& ds)
{
    if (!ds.Active() || ds.IsEmpty())
        return;
    try {
        ds.Delete();
        work_.Run([&] { ds.ApplyUpdates(0); });
    } catch (...) {
        // When the question before the delete throws, nothing has been removed yet and there is no
        // change to take back; after a failed write this brings the row back.
        if (ds.ChangeCount() > 0)
            ds.CancelUpdates();
        throw;
    }
    ds.MergeChangeLog();
}

void TdmRecepty::NaglowekZapisz()
{
    Save(NaglowekRecepty);
}

void TdmRecepty::NaglowekAnuluj()
{
    if (NaglowekRecepty.Active() && Editing(NaglowekRecepty))
        NaglowekRecepty.Cancel();
}

// Deletes the header with its items and returns its number, all in one transaction, so that a
// refused delete leaves the number in use.
void TdmRecepty::NaglowekUsun()
{
    if (!NaglowekRecepty.Active() || NaglowekRecepty.IsEmpty())
        return;
    // Read before the delete, after which the cursor stands on another row or on none.
    const std::string numer = TrimmedText(NaglowekRecepty, "NUMER");
    const std::int64_t lekarz = FieldInt(NaglowekRecepty, "LEKARZ");
    const std::int64_t recepta = FieldInt(NaglowekRecepty, "KLUCZ");
    // Reset so that a mark left by an earlier attempt cannot return a number that does not belong
    // to this header.
    givenBackPending_ = 0;
    try {
        NaglowekRecepty.Delete();
        work_.Run([&] {
            query_.QuickExecSQL("DELETE FROM RECEPTY WHERE RECEPTA = ?", {}, {Variant(recepta)});
            NaglowekRecepty.ApplyUpdates(0);
            if (givenBackPending_ > 0)
                ZwrocNumerRecepty(numer.size() == 22 ? numer.substr(2, 2) : DomyslnaKasa(), lekarz, givenBackPending_);
        });
    } catch (...) {
        givenBackPending_ = 0;
        if (NaglowekRecepty.ChangeCount() > 0)
            NaglowekRecepty.CancelUpdates();
        throw;
    }
    givenBackPending_ = 0;
    NaglowekRecepty.MergeChangeLog();
    // The items were deleted directly in the table, so the open list still shows them until it is
    // read again.
    if (Recepty.Active())
        OpenItems(recepta);
}

// Starts a new item of the current header and leaves it in insert state for ReceptyZapisz.
void TdmRecepty::ReceptyAppend()
{
    if (!NaglowekRecepty.Active() || NaglowekRecepty.IsEmpty())
        throw Error("Brak recepty");
    const std::int64_t recepta = FieldInt(NaglowekRecepty, "KLUCZ");
    ReceptyTestNFZiPodpisuBeforeInsert(FieldInt(NaglowekRecepty, "PACJENT"), FieldInt(NaglowekRecepty, "POBYT"),
                                       FieldInt(NaglowekRecepty, "WIZYTA"));
    // The table is asked rather than the open list, which may hold the items of several
    // prescriptions or be closed.
    query_.QuickExecSQL("SELECT COUNT(*) AS ILE, MAX(POZYCJA) AS POZYCJA, MAX(STRONA) AS STRONA FROM RECEPTY "
                        "WHERE RECEPTA = ?",
                        "ILE", {Variant(recepta)});
    const std::int64_t ile = query_.FieldByName("ILE").AsInteger();
    const std::int64_t pozycja = query_.FieldByName("POZYCJA").IsNull() ? 0 : query_.FieldByName("POZYCJA").AsInteger();
    const std::int64_t strona = query_.FieldByName("STRONA").IsNull() ? 0 : query_.FieldByName("STRONA").AsInteger();
    query_.Close();
    // The limit goes by the number of rows and the position by the highest one: items at 1, 2 and
    // 5 make three, so a further one is allowed and gets position 6.
    if (ile >= 5)
        throw Error("Recepta może mieć maksymalnie 5 pozycji");
    if (!Recepty.Active())
        OpenItems(recepta);
    Recepty.Append();
    Recepty.FieldByName("RECEPTA").SetAsInteger(recepta);
    Recepty.FieldByName("POBYT").SetValue(NaglowekRecepty.FieldByName("POBYT").Value());
    Recepty.FieldByName("ILOSC").SetAsString("1");
    Recepty.FieldByName("JM").SetAsString("Opk");
    Recepty.FieldByName("ODPLATNOSC").SetAsString("100");
    Recepty.FieldByName("POZYCJA").SetAsInteger(pozycja + 1);
    // The new item goes on the highest page used so far, or on page 1 when there is none.
    Recepty.FieldByName("STRONA").SetAsInteger(strona > 0 ? strona : 1);
    if (TrimmedText(NaglowekRecepty, "TYPRECEPTY") == "9")
        Recepty.FieldByName("SUBST_CZ_JEDN").SetAsString("mg");
    Recepty.FieldByName("R365").SetAsString("N");
}

// Refuses an item by throwing, which stops the post and leaves the row in edit. The checks run on
// every post, for new and changed items alike.
void TdmRecepty::ItemBeforePost()
{
    auto& r = Recepty;
    if (TrimmedText(r, "NAZWAIOPIS").empty() && TrimmedText(r, "DAWKOWANIE").empty())
        throw Error("Brak danych dla pozycji recepty");
    // A header without a branch ("X") is paid in full, so the item must have the rate "100" and no
    // senior entitlement.
    if (NaglowekRecepty.Active() && !NaglowekRecepty.IsEmpty() && TrimmedText(NaglowekRecepty, "KASACHORYCH") == "X" &&
        (TrimmedText(r, "ODPLATNOSC") != "100" || !TrimmedText(r, "SENIOR").empty()))
        throw Error("Występują zniżki dla recepty pełnopłatnej");
    const std::optional<Decimal> ilosc = Decimal::Parse(TrimmedText(r, "ILOSC"));
    // Text that is not a number and zero are refused with the same message.
    if (!ilosc || ilosc->IsZero())
        throw Error("Brak ilości lub podana wartość nie jest liczbą");
    if (!TrimmedText(r, "CIAZA").empty()) {
        // The entitlement depends on the patient's sex, so it cannot be accepted without the
        // dataset remembered by NaglowekAppend.
        if (!Pacjenci || !Pacjenci->Active() || Pacjenci->IsEmpty())
            throw Error("Brak danych pacjenta");
        if (Trim(Pacjenci->FieldByName("PLEC").AsString()) != "K")
            throw Error("Pacjent nie jest kobietą, uprawnienie dla ciąży nie przysługuje");
        if (!TrimmedText(r, "SENIOR").empty())
            throw Error("Jednoczesne uprawnienie senioralne i dla ciąży");
    }
}

void TdmRecepty::BindItemRules(TQelClientDataSet& ds)
{
    // A new quantity changes the total amount of the substance, so the description is worked out
    // again; this concerns only items coded as "PHI".
    ds.FieldByName("ILOSC").SetOnChange([this, &ds](DataSetField&) {
        if (Editing(ds) && TrimmedText(ds, "TYPKODU") == "PHI")
            PHI_Psychotropy(ds);
    });
    ds.FieldByName("KOD_KRESKOWY").SetOnChange([&ds](DataSetField& f) {
        // Entering a bar code removes the compounded formula from the item; emptying the bar code
        // does not bring it back.
        if (!Trim(f.AsString()).empty())
            ds.FieldByName("RECEPTURA").Clear();
    });
}

void TdmRecepty::ReceptyZapisz()
{
    Save(Recepty);
}

void TdmRecepty::ReceptyAnuluj()
{
    if (Recepty.Active() && Editing(Recepty))
        Recepty.Cancel();
}

void TdmRecepty::ReceptyUsun()
{
    Remove(Recepty);
}

void TdmRecepty::ReceptyPacjentaWyczysc()
{
    // Closing must not set off the scroll handlers, which would search a list that is itself about
    // to close.
    WCzasieSynchronizacji = true;
    Recepty.Close();
    NaglowekRecepty.Close();
    WCzasieSynchronizacji = false;
}

// "N" lets the headers lead and "P" the items; any other text switches both directions off. The
// chosen handler is called once by hand, so the lists agree at once and not only after the next
// scroll.
void TdmRecepty::Synchronizuj(const std::string& kod)
{
    SynchronizacjaNaglowka = kod == "N";
    SynchronizacjaPozycji = kod == "P";
    if (SynchronizacjaNaglowka && NaglowekRecepty.AfterScroll)
        NaglowekRecepty.AfterScroll(NaglowekRecepty);
    else if (SynchronizacjaPozycji && Recepty.AfterScroll)
        Recepty.AfterScroll(Recepty);
}

void TdmRecepty::WyczyscPsychotropy(TQelClientDataSet& ds)
{
    for (const char* name : {"OPIS_PSYCHO", "SUBST_CZ_ILOSC", "SUBST_CZ_JEDN", "NAZWA_PSYCHO"})
        ds.FieldByName(name).Clear();
}

// Fills in the description and total amount of the active substance for a "PHI" item in edit.
// Quantity 2, 30 pieces in a pack and 0.5 mg each give 2 * 30 = 60 pieces and 60 * 0.5 = 30 mg,
// written as "2 Opk * 30 ... * 0,5 mg = 30 mg" followed by the substance and the amount in words.
void TdmRecepty::PHI_Psychotropy(TQelClientDataSet& ds)
{
    if (!Editing(ds) || TrimmedText(ds, "TYPKODU") != "PHI")
        return;
    query_.QuickExecSQL("SELECT S.SUBSTNAME, A.AMOUNTPERITEM, A.UNITCODE, A.ITEMSPERPACK, A.ITEMNAME "
                        "FROM PHI_ACTIVECOMPOSITION A JOIN PHI_SUBST S ON S.SUBSTID = A.SUBSTID "
                        "WHERE A.PACKAGEID = ? AND A.ACTIVESUBSTANCEGROUPID > 0 AND S.STATUS = 'active'",
                        "SUBSTNAME", {Variant(TrimmedText(ds, "KOD"))});
    // The drug has no such substance, so values left from a drug chosen earlier are removed.
    if (query_.IsEmpty()) {
        query_.Close();
        WyczyscPsychotropy(ds);
        return;
    }
    // The values are copied out before query_ is closed, as its fields cannot be read afterwards.
    const std::string nazwa = Trim(query_.FieldByName("SUBSTNAME").AsString());
    const Decimal naSztuke =
        Decimal::Parse(Trim(query_.FieldByName("AMOUNTPERITEM").AsString())).value_or(Decimal(0, 0));
    const std::string jednostka = LowerCase(Trim(query_.FieldByName("UNITCODE").AsString()));
    const std::int64_t wOpakowaniu =
        query_.FieldByName("ITEMSPERPACK").IsNull() ? 0 : query_.FieldByName("ITEMSPERPACK").AsInteger();
    const std::string sztuka = Trim(query_.FieldByName("ITEMNAME").AsString());
    query_.Close();
    // An unreadable quantity counts as 1 here so that the description can still be built;
    // ItemBeforePost refuses it when the item is saved.
    const Decimal ilosc = Decimal::Parse(TrimmedText(ds, "ILOSC")).value_or(Decimal(1, 0));
    const Decimal razem =
        Decimal::Product(Decimal::Product(ilosc, Decimal(wOpakowaniu, 0), 6), naSztuke, 2);
    std::string slownie;
    KwotaSlownie(jednostka, slownie, razem);
    const std::string opis = TekstLiczby(ilosc) + " " + TrimmedText(ds, "JM") + " * " + std::to_string(wOpakowaniu) + " " +
                             sztuka + " * " + TekstLiczby(naSztuke) + " " + jednostka + " = " + TekstLiczby(razem) + " " +
                             jednostka + " " + nazwa + " (" + Trim(slownie) + ")";
    ds.FieldByName("OPIS_PSYCHO").SetAsString(opis.substr(0, 250));
    ds.FieldByName("SUBST_CZ_ILOSC").SetAsFloat(razem.ToDouble());
    ds.FieldByName("SUBST_CZ_JEDN").SetAsString(jednostka.substr(0, 3));
    ds.FieldByName("NAZWA_PSYCHO").SetAsString(nazwa.substr(0, 100));
}

} // namespace qel
