/*
 * Keeps the orders of the ZLECENIA table: the constructor wires the datasets to their providers
 * and hooks, and the load, save, cancel and delete methods work on the one order dataset and its
 * item lists. An edit first passes the visit's guard and the queue test; a post then tidies the
 * row and removes an outside booking, and after that the write transaction stores it. Hooks,
 * checks and key draws share the single query_ dataset, so a result has to be read and closed
 * before the next step uses it. The static methods need no open order and run their statements on
 * a provider of their own. Calls that have no implementation here end in FunkcjaNiedostepna with
 * the name of the function asked for.
 */
#include "dZlecenia.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"

#include "QelDataSetProvider.h"
#include "QelErrors.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "QelKwoty.h"
#include "QelParamList.h"
#include "dSystem.h"
#include "oTestyNFZiPodpisu.h"

#include <map>

namespace qel {

namespace {

// Used both as the table of the Zlecenia dataset and to look up the row-changed message, which the
// constructor registers under the same name; a change here has to be made there too.
constexpr const char* kTable = "ZLECENIA";

// The lines have the form "code=text" and are grouped by dictionary name. The map is built on the
// first call and lives until the program ends, so references into it stay valid. A vector keeps
// the lines in the order written.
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
        {"DrogaPodaniaLeku", {"U=Doustnie", "Z=Dożylnie", "M=Domięśniowo", "S=Podskórnie", "I=Inne"}},
        {"PoraPodaniaLeku",
         {"R=Rano", "P=W południe", "W=Wieczorem", "O=Rano i wieczorem", "4=4 X dziennie", "3=3 X dziennie",
          "2=2 X dziennie", "1=1 X dziennie", "I=Inne"}},
        // The order of the lines is the order of the days of the plan.
        {"DobaDojelit", {"00=0 doba", "01=1 doba", "02=2 doba", "03=3 doba", "04=4 doba", "99=Każda następna"}},
    };
    return all;
}

} // namespace

// An unknown dictionary name gives a shared empty list, not an error. The result is a reference to
// static data, so callers may hold it without copying.
const std::vector<std::string>& DomyslnySlownikZlecen(const std::string& slownik)
{
    static const std::vector<std::string> none;
    const auto it = Dictionaries().find(slownik);
    return it == Dictionaries().end() ? none : it->second;
}

// The built-in lines go along as the last argument, so that a code such as "W" of StanZlecenia has
// the line "W=Wykonane" to be found in.
std::string OpisKoduZlecenia(const std::string& slownik, const std::string& kod)
{
    return DictionaryTextOr(slownik, kod, DomyslnySlownikZlecen(slownik));
}

namespace {
constexpr const char* kPlatnosciInternetowe = "Płatności internetowe";
}

// There is no return statement after the call, here and in the other functions of this kind that
// return a value. They depend on FunkcjaNiedostepna leaving by an exception: if it came back,
// running off the end of the function would be undefined.
std::string TdmTeleSerwer::CennikiPacjentaDlaFirmy(std::int64_t, std::int64_t)
{
    FunkcjaNiedostepna(kPlatnosciInternetowe);
}

double TdmTeleSerwer::RabatPacjentaDlaFirmy(std::int64_t, const std::string&)
{
    FunkcjaNiedostepna(kPlatnosciInternetowe);
}

std::string TdmTeleSerwer::ZlecenieZaplatyPacjentaDlaFirmy(std::int64_t, const std::string&)
{
    FunkcjaNiedostepna(kPlatnosciInternetowe);
}

void TdmTeleSerwer::AnulowanieZaplatyPacjentaDlaFirmy(std::int64_t, std::int64_t)
{
    FunkcjaNiedostepna(kPlatnosciInternetowe);
}

bool TdmTeleSerwer::UtworzeniePlatnosciPacjenta(int, std::int64_t, TQelClientDataSet&)
{
    FunkcjaNiedostepna(kPlatnosciInternetowe);
}

std::int64_t TdmTeleSerwer::WybierzFilieDlaPortalu(const std::string&)
{
    FunkcjaNiedostepna(kPlatnosciInternetowe);
}

bool TdmTeleSerwer::RejestracjaDyzurow(nlohmann::json&, nlohmann::json&)
{
    FunkcjaNiedostepna("rejestracja dyżurów w portalu");
}

bool TdmTeleSerwer::AktualizacjaDyzurow(nlohmann::json&)
{
    FunkcjaNiedostepna("blokada dyżurów w portalu");
}

bool TdmTeleSerwer::UsuniecieDyzurow(nlohmann::json&)
{
    FunkcjaNiedostepna("usunięcie dyżurów z portalu");
}

bool TdmTeleSerwer::DopisanieRezerwacji(nlohmann::json&, nlohmann::json&)
{
    FunkcjaNiedostepna("rezerwacje dyżurów w portalu");
}

bool TdmTeleSerwer::PamietajNieobecnosc(nlohmann::json&, std::int64_t&)
{
    FunkcjaNiedostepna("nieobecność w portalu");
}

bool TdmTeleSerwer::UsunNieobecnosc(nlohmann::json&)
{
    FunkcjaNiedostepna("usunięcie nieobecności z portalu");
}

bool TdmTeleSerwerNiedostepny::UsunRezerwacje(std::int64_t, std::int64_t, TDateTime)
{
    FunkcjaNiedostepna("usunięcie rezerwacji z portalu");
}

// The sender's earlier entry is dropped first, so a sender has at most one listener and
// registering again replaces it. Passing an empty function therefore just unregisters.
void TdmZnanyLekarz::RejestrujPowiadamianie(const void* nadawca, std::function<void()> powiadom)
{
    WyrejestrujPowiadamianie(nadawca);
    if (powiadom)
        sluchacze_.emplace_back(nadawca, std::move(powiadom));
}

// The sender's address serves as an identity and is compared, not dereferenced. A sender that was
// not registered changes nothing.
void TdmZnanyLekarz::WyrejestrujPowiadamianie(const void* nadawca)
{
    std::erase_if(sluchacze_, [nadawca](const auto& s) { return s.first == nadawca; });
}

void TdmZnanyLekarz::Powiadom()
{
    // The loop runs over a copy because a callback may register or unregister listeners, which
    // would invalidate iterators into sluchacze_. A change made during the round takes effect from
    // the next one.
    const auto sluchacze = sluchacze_;
    for (const auto& [nadawca, powiadom] : sluchacze)
        powiadom();
}

bool TdmZnanyLekarzNiedostepny::DeleteDoctorBook(std::int64_t, std::int64_t, std::int64_t, const std::string&)
{
    FunkcjaNiedostepna("usunięcie rezerwacji ze Znanego Lekarza");
}

std::int64_t TdmTeleSerwerNiedostepny::NowaRezerwacja(std::int64_t, std::int64_t, TDateTime, std::int64_t)
{
    FunkcjaNiedostepna("rezerwacja w portalu");
}

void TdmZnanyLekarz::CreateDoctorSlots()
{
    FunkcjaNiedostepna("CreateDoctorSlots");
}

void TdmZnanyLekarz::AddDoctorSlot(const std::string&, int, TDateTime, TDateTime)
{
    FunkcjaNiedostepna("AddDoctorSlot");
}

bool TdmZnanyLekarz::SendDoctorSlots(const std::string&)
{
    FunkcjaNiedostepna("SendDoctorSlots");
}

bool TdmZnanyLekarz::NewDoctorSlot(const std::string&, const std::string&, TDateTime, TDateTime, int)
{
    FunkcjaNiedostepna("NewDoctorSlot");
}

bool TdmZnanyLekarz::DeleteDoctorSlots(const std::string&, TDateTime)
{
    FunkcjaNiedostepna("DeleteDoctorSlots");
}

std::string TdmZnanyLekarz::AddCalendarBreak(const std::string&, const std::string&, TDateTime)
{
    FunkcjaNiedostepna("AddCalendarBreak");
}

bool TdmZnanyLekarz::DeleteCalendarBreak(const std::string&)
{
    FunkcjaNiedostepna("DeleteCalendarBreak");
}

std::int64_t TdmZnanyLekarzNiedostepny::NewDoctorBook(std::int64_t, std::int64_t, std::int64_t, TDateTime,
                                                      TQelClientDataSet&, const std::string&)
{
    FunkcjaNiedostepna("rezerwacja w Znanym Lekarzu");
}

TdmZlecenia::TdmZlecenia(TdmSystem& system, ZleceniaProgramContext context) : system_(system), context_(context)
{
    RegisterRowChangedWords("ZLECENIA", "Zlecenie zostało zmienione lub usunięte");
    // Providers are matched to datasets by position: setups[i] below gets providers_[i]. The count
    // of 8 has to equal the number of rows there, and index 7 has to stay with calcQuery_, because
    // the hooks release its prepared statements by that number.
    providers_ = system_.NewProviders(8);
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
                            {&query_, "ZleceniaZapytanie", ""},
                            {&WykazZlecen, "WykazZlecen", ""},
                            {&calcQuery_, "ZleceniaOpisy", ""}};
    for (std::size_t i = 0; i < std::size(setups); ++i) {
        setups[i].ds->Name = setups[i].name;
        setups[i].ds->TableName = setups[i].table;
        setups[i].ds->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        setups[i].ds->SetProvider(providers_[i]);
        // The three datasets left out are the ones set up above with an empty table name. A new
        // dataset of that kind has to be added to this condition as well.
        setups[i].ds->SaveUserDataOnChanges = setups[i].ds != &query_ && setups[i].ds != &WykazZlecen &&
                                              setups[i].ds != &calcQuery_;
    }
    CreateViews();
    // The calculated fields' look-ups run row after row with the same
    // statements: they stay prepared while the lists are open and are freed
    // when one closes, so that nothing holds the tables afterwards.
    TQelSqlProvider* wyliczenia = providers_[7];
    wyliczenia->KeepPrepared(true);
    for (TQelClientDataSet* ds : {&WykazZlecen, &Procedury_zlecenia, &Poz_zlec_lekow})
        ds->AfterClose = [wyliczenia](TQelClientDataSet&) { wyliczenia->ReleasePrepared(); };
    Zlecenia.SavePostDataToLog = true;
    Zlecenia.PostDataLogKey = "Klucz";

    Zlecenia.BeforeEdit = [this](TQelClientDataSet& ds) { BeforeEditOrder(ds); };
    Zlecenia.BeforePost = [this](TQelClientDataSet& ds) { TidyBeforePost(ds); };
    // Every record passes the data test; data from outside and the
    // waiting-list exchange skip it altogether.
    Zlecenia.OnQelDataSetDataTest = [](TQelClientDataSet&, TQelFields&, TQelDataTestMode, std::string&) {
        return TQelDataTestResult::qeldtOK;
    };
    // A new order has no earlier date and no items yet. Closing the lists keeps the rows of the
    // order shown before from appearing under the new one.
    Zlecenia.AfterInsert = [this](TQelClientDataSet&) {
        FZmianaKolejkiNiedopuszczalna = false;
        PoprzedniaDataZlecenia = 0;
        Procedury_zlecenia.Close();
        PozLeczDojelit.Close();
    };
    Zlecenia.AfterClose = [this](TQelClientDataSet&) {
        PozLeczDojelit.Close();
        providers_[7]->ReleasePrepared();
    };
    Zlecenia.AfterOpen = [this](TQelClientDataSet& ds) {
        ApplyFormats(ds);
        // The handler is attached at every opening, once the fields exist. For example, an order
        // with TYP "P" and RODZAJ "J" becomes RODZAJ "S" as soon as PODTYP is set to 1; other
        // values of PODTYP leave RODZAJ alone.
        if (DataSetField* podtyp = ds.FindField("PODTYP"))
            podtyp->SetOnChange([this](DataSetField& f) {
                // A nurse's set of procedures with PODTYP 1 is always standing.
                if (zmianaPodtypu_ || f.IsNull() || f.AsInteger() != 1)
                    return;
                if (Zlecenia.FieldByName("TYP").AsString() != "P" || Zlecenia.FieldByName("RODZAJ").AsString() == "S")
                    return;
                // The flag keeps the handler from acting again while it writes RODZAJ itself. It
                // is lowered on the exception path too, otherwise one refused write would switch
                // the rule off for the rest of the object's life.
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
    // Changing a procedure counts as changing its order, so the order's own checks run, and they
    // may abort the edit by an exception. Without an open order there is nothing to check and the
    // item is let through.
    auto beforeItemEdit = [this](TQelClientDataSet&) {
        if (Zlecenia.Active() && !Zlecenia.IsEmpty())
            BeforeEditOrder(Zlecenia);
    };
    Procedury_zlecenia.BeforeInsert = beforeItemEdit;
    Procedury_zlecenia.BeforeEdit = beforeItemEdit;
    Procedury_zlecenia.AfterOpen = [this](TQelClientDataSet& ds) {
        // The format with the time is set before the general one, which is meant for date fields
        // that have none yet; in the other order WYK_DATA could lose its hours.
        if (DataSetField* f = ds.FindField("WYK_DATA"))
            ds.FieldDefByName(f->FieldName()).DisplayFormat = "yyyy-mm-dd HH:nn";
        UstawFormatDaty(ds, DateFormat());
    };
    // Deleting asks only the visit's guard, with the after-post step requested at once, because a
    // delete is followed by no AfterPost that would perform it.
    Procedury_zlecenia.BeforeDelete = [this](TQelClientDataSet&) {
        if (objDaneWizyty && !FTworzenieWykazuProcedur && TestowanieNFZiPodpisu)
            GuardBeforeEdit(true, true, 0, "");
    };
    Procedury_zlecenia.AfterPost = [this](TQelClientDataSet&) { AfterPostOrder(); };
    Poz_zlec_lekow.BeforeInsert = [this](TQelClientDataSet& ds) { ItemGuard(ds, true, false); };
    Poz_zlec_lekow.BeforeEdit = [this](TQelClientDataSet& ds) { ItemGuard(ds, false, false); };
    Poz_zlec_lekow.BeforeDelete = [this](TQelClientDataSet& ds) { ItemGuard(ds, false, true); };
    // The item is already stored in the dataset at this point, so the key comes from its own
    // ZLECENIE column and falls back to the current order only when that is null.
    Poz_zlec_lekow.AfterPost = [this](TQelClientDataSet& ds) {
        if (objDaneWizyty)
            objDaneWizyty->AkcjaAfterPost(false, static_cast<int>(ItemOrderKey(ds, false)), false, true, "");
    };
    Skierowania_P1.AfterOpen = [](TQelClientDataSet& ds) {
        if (DataSetField* f = ds.FindField("DATA"))
            ds.FieldDefByName(f->FieldName()).DisplayFormat = "dd-mm-yyyy HH:nn";
    };
    CreateMemo();
    CreateItemViews();
    CreatePlans();
}

// The returned prefixes end with a space, so the symbol can be appended directly. Any group other
// than L, P or O gives an empty prefix, and blanks around the group are ignored.
std::string PrefiksAutoraP1(const std::string& grupaUzytkownika)
{
    const std::string g = Trim(grupaUzytkownika);
    if (g == "L")
        return "lek. ";
    if (g == "P" || g == "O")
        return "piel./poł. ";
    return {};
}

// Builds the text with the newest entry on top. For group "L" and symbol "AB" the first line ends
// in "-> lek. AB", the description lines follow, and the previous text comes after a "..."
// separator. A previous text of blanks only adds neither separator nor text.
std::string KomentarzeRealizacji(TDateTime teraz, const std::string& grupaUzytkownika, const std::string& symbol,
                                 const std::vector<std::string>& opis, const std::string& poprzednie)
{
    std::string tekst = FormatDateTime("dd.mm.yyyy hh:nn", teraz) + " -> " + PrefiksAutoraP1(grupaUzytkownika) + symbol;
    for (const auto& linia : opis)
        tekst += "\n" + linia;
    if (!Trim(poprzednie).empty())
        tekst += "\n\n...\n\n" + poprzednie;
    return tekst;
}

// The test for a free order and the assignment are one UPDATE, so of two workstations assigning at
// once only one finds the row free. The other changes no row, gets the error and its transaction
// is undone. An order that does not exist ends in the same message.
void TdmZlecenia::PrzypiszPacjentaRezerwacji(TdmSystem& system, std::int64_t zlecenie, std::int64_t pacjent)
{
    // Zero and negative keys are refused because the condition below treats a negative patient as
    // not assigned; storing one would leave the order open to a second assignment.
    if (pacjent <= 0)
        throw Error("Brak pacjenta dla zlecenia");
    ScopedProvider q(system);
    system.RunTransaction([&] {
        // A booking without a register patient holds none or a negative one.
        if (q->Execute("UPDATE Zlecenia SET Pacjent = ? WHERE klucz = ? AND (Pacjent IS NULL OR Pacjent < 0)",
                       {Variant(pacjent), Variant(zlecenie)}) != 1)
            throw Error("Zlecenie jest już przypisane do pacjenta");
    });
}

// Marks the order done and takes it off the queue only when the queue's day is the day of the
// admission. It opens no transaction of its own.
void TdmZlecenia::ZrealizujZlecenieWizyta(TdmSystem& system, std::int64_t zlecenie, std::int64_t wykonawca,
                                          TDateTime przyjecie)
{
    ScopedProvider q(system);
    const auto kolejka = q->Open("SELECT DATA FROM ZLECENIA WHERE KLUCZ = ? AND W_KOLEJCE = 'T'", {Variant(zlecenie)});
    // An order that is not queued, or has no date, gets day 0. That differs from any real
    // admission day, so the first UPDATE is chosen and the queue columns stay untouched.
    const TDateTime dzienKolejki =
        kolejka.Rows.empty() || kolejka.Rows[0][0].IsNull() ? 0 : kolejka.Rows[0][0].AsDateTime();
    const Variant osoba = wykonawca > 0 ? Variant(wykonawca) : Variant();
    // DateOf drops the time of day: an admission at 10:30 on the queue's day matches it and the
    // order leaves the queue, while one on the day before or after keeps its place and number.
    if (DateOf(dzienKolejki) != DateOf(przyjecie))
        q->Execute("UPDATE ZLECENIA SET STAN = 'W', WYK_OSOBA = ?, WYK_DATA = ? WHERE KLUCZ = ?",
                   {osoba, Variant::FromDateTime(przyjecie), Variant(zlecenie)});
    else
        q->Execute("UPDATE ZLECENIA SET STAN = 'W', WYK_OSOBA = ?, WYK_DATA = ?, W_KOLEJCE = 'N', NR_KOLEJKI = NULL "
                   "WHERE KLUCZ = ?",
                   {osoba, Variant::FromDateTime(przyjecie), Variant(zlecenie)});
}

// Looks up the patient's own order of type "T" by both parts of the referral's identifier. With no
// match the result keeps its default values; a null status is returned as empty text.
ZlecenieESkierowania TdmZlecenia::ZlecenieESkierowaniaPacjenta(TdmSystem& system, std::int64_t pacjent,
                                                               const std::string& root, const std::string& extension)
{
    ScopedProvider q(system);
    const auto wynik = q->Open("SELECT P1_STATUS, KLUCZ FROM ZLECENIA WHERE PACJENT = ? AND TYP = 'T' AND "
                               "SKR_ROOT = ? AND SKR_EXTENSION = ?",
                               {Variant(pacjent), Variant(root), Variant(extension)});
    ZlecenieESkierowania z;
    if (!wynik.Rows.empty()) {
        z.StatusP1 = wynik.Rows[0][0].IsNull() ? std::string() : wynik.Rows[0][0].AsString();
        z.Klucz = wynik.Rows[0][1].AsInteger();
    }
    return z;
}

// Marks the order as carried out and adds a history row, both in one transaction, so the status
// cannot change without its entry or the other way round.
void TdmZlecenia::ZapiszRealizacjeESkierowania(TdmSystem& system, std::int64_t zlecenie, TDateTime teraz,
                                               std::int64_t uzytkownik, const std::string& grupaUzytkownika,
                                               const std::string& nazwaUzytkownika,
                                               const std::string& bladP1, const std::vector<std::string>& opis)
{
    ScopedProvider q(system);
    system.RunTransaction([&] {
        const auto ostatni = q->Open("SELECT FIRST 1 LP, KOMENTARZE FROM SKIEROWANIA_P1 WHERE ZLECENIE = ? "
                                     "ORDER BY LP DESC",
                                     {Variant(zlecenie)});
        const auto osoba = q->Open("SELECT SYMBOL FROM OSOBY WHERE KLUCZ = ?", {Variant(uzytkownik)});
        const std::string symbol =
            osoba.Rows.empty() || osoba.Rows[0][0].IsNull() ? std::string() : Trim(osoba.Rows[0][0].AsString());
        // With no history yet the counter starts from 0 and the first row gets LP 1; when the last
        // row has LP 3 the new one gets 4. The last row's comments are carried into the new row,
        // which so holds the whole history.
        std::int64_t lp = 0;
        std::string poprzednie;
        if (!ostatni.Rows.empty()) {
            lp = ostatni.Rows[0][0].AsInteger();
            poprzednie = ostatni.Rows[0][1].IsNull() ? std::string() : ostatni.Rows[0][1].AsString();
        }
        // The number of changed rows is tested before the insert: a key that matches no order
        // throws, and the transaction ends without a history row for it.
        if (q->Execute("UPDATE ZLECENIA SET STAN = 'W', WYK_DATA = ?, P1_STATUS = 'ZREALIZOWANE' WHERE KLUCZ = ?",
                       {Variant::FromDateTime(teraz), Variant(zlecenie)}) != 1)
            throw Error("Brak zlecenia " + std::to_string(zlecenie));
        q->Execute("INSERT INTO SKIEROWANIA_P1 (ZLECENIE, LP, OPERACJA, DATA, NAZWIMIE_WYSTAWCY, STATUS, WERYFIKACJA, "
                   "KOMENTARZE) VALUES (?, ?, 'ZRZ', ?, ?, 'ZREALIZOWANE', ?, ?)",
                   {Variant(zlecenie), Variant(lp + 1), Variant::FromDateTime(teraz), Variant(nazwaUzytkownika),
                    Variant(bladP1), Variant(KomentarzeRealizacji(teraz, grupaUzytkownika, symbol, opis, poprzednie))});
    });
}

// Takes the object apart in dependency order: first the memo and the scroll hooks that react to
// the order, then the item datasets, then the orders. The providers go last, because closing a
// list still calls hooks that release prepared statements on one of them.
TdmZlecenia::~TdmZlecenia()
{
    ZleceniaMemo.SetDataSource(nullptr);
    Zlecenia.AfterScroll = nullptr;
    Poz_zlec_lekow.AfterScroll = nullptr;
    CloseItemViews();
    ClosePlans();
    for (TQelClientDataSet* ds : {&Procedury_zlecenia, &Poz_zlec_lekow, static_cast<TQelClientDataSet*>(&PozLeczDojelit),
                                  &Skierowania_P1, &query_, &WykazZlecen, &calcQuery_}) {
        ds->Close();
        ds->SetProvider(nullptr);
    }
    // This hook would close PozLeczDojelit and release statements on a provider; both have been
    // dealt with above, so it is detached before the last close.
    Zlecenia.AfterClose = nullptr;
    Zlecenia.Close();
    Zlecenia.SetProvider(nullptr);
    for (TQelSqlProvider*& p : providers_)
        system_.FreeProvider(p);
}

// Draws the key from the database, so that workstations do not share a counter in memory. The
// value is read before query_ is closed because the field belongs to that dataset. An empty result
// or a key not above 0 is an error, so an order cannot start without a key.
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

// The cast is there because FieldByName is not const; the order is only read. A result of 0 means
// that no order is open or the list is empty.
std::int64_t TdmZlecenia::KluczZlecenia() const
{
    if (!Zlecenia.Active() || Zlecenia.IsEmpty())
        return 0;
    return const_cast<LoggedClientDataSet&>(Zlecenia).FieldByName("KLUCZ").AsInteger();
}

// A key of 0 or less asks for a new order. The fresh key is drawn first and the list opened on it,
// which normally gives an empty list to append to. An existing key just opens its row; if there is
// none, the list stays empty and KluczZlecenia returns 0.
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

void TdmZlecenia::ZleceniaAppend()
{
    // The key is drawn before anything is opened or appended, so a failed draw leaves the dataset
    // as it was. An open list is kept and the new row is added to it.
    const std::int64_t klucz = NowyKlucz();
    if (!Zlecenia.Active())
        OpenKey(klucz);
    Zlecenia.Append();
    Zlecenia.FieldByName("KLUCZ").SetAsInteger(klucz);
}

// Has to run inside the write transaction, as SaveOrder does, because the lock lasts no longer
// than that. A row deleted meanwhile counts as changed.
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
        // Calculated and look-up fields have no column in the table, so comparing them would
        // report a change on every save.
        if (field.FieldKind() != TFieldKind::fkData)
            continue;
        DataSetField* stored = query_.FindField(field.FieldName());
        // The stored value is compared with the one first read, not with the one typed. If the row
        // was read with STAN "D" and the user typed "W", the save passes while the table still
        // holds "D" and is refused if it holds anything else. A column that cannot be found counts
        // as changed.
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
    // The key and the state are taken before the save, because after the post the dataset is no
    // longer in insert and could not tell a new order from an edited one.
    const std::int64_t klucz = Zlecenia.FieldByName("KLUCZ").AsInteger();
    zleceniaState_ = Zlecenia.State();
    const bool wstawiane = zleceniaState_ == TDataSetState::dsInsert;
    // The post runs the checks, and the portal removal, before the write
    // transaction: the portal is never called inside a transaction that may
    // still roll back. A refused post or write (another workstation holding
    // the queue, a conflict, a failed commit) leaves the order in edit or
    // insert as it was typed, so the next save stores it or is refused
    // again; a queue number is drawn afresh by every attempt.
    usunietoZPortalu_ = false;
    try {
        SaveOrder(klucz, wstawiane);
    } catch (...) {
        // The booking the portal removed is gone whatever the database
        // says: the order kept in edit no longer points to it.
        if (usunietoZPortalu_ && Editing(Zlecenia))
            Zlecenia.FieldByName("WPORTALU").Clear();
        throw;
    }
    // A queue number written by the save is read back even without a
    // refresh asked for, so the row held here is the row stored.
    if (ABezRefresh && !kolejkaDoNadania_)
        return;
    kolejkaDoNadania_.reset();
    // The rows are already stored, so the change log is folded in before the list is read again.
    // The statement and its parameters are put back after the close, and the cursor returns to the
    // saved order by its key.
    Zlecenia.MergeChangeLog();
    const std::string sql = Zlecenia.CommandText;
    const std::vector<Variant> params = Zlecenia.Params;
    Zlecenia.Close();
    Zlecenia.CommandText = sql;
    Zlecenia.Params = params;
    Zlecenia.Open();
    Zlecenia.Locate("KLUCZ", {Variant(klucz)});
}

void TdmZlecenia::SaveOrder(std::int64_t klucz, bool wstawiane)
{
    Zlecenia.SaveOrKeepEditing([&] {
        // The request is cleared before the post, so that a queue number asked for by a failed
        // attempt is not carried into this one.
        kolejkaDoNadania_.reset();
        Zlecenia.Post();
        const std::string stan = Zlecenia.FieldByName("STAN").AsString();
        work_.Run([&] {
            // A new order has no stored row to compare, and an edit that changed nothing has
            // nothing to overwrite, so both skip the lock and the comparison.
            if (!wstawiane && Zlecenia.ChangeCount() > 0)
                CheckUnchangedSinceRead(klucz);
            // An order resigned from (R), moved to another date (T) or closed (Z) gives up its
            // equipment bookings in the same transaction; if the save fails, they stay.
            if (!DoKolceDilo && (stan == "R" || stan == "T" || stan == "Z"))
                query_.QuickExecSQL("DELETE FROM REZERWACJE_APARATURY WHERE ZLECENIE = ?", {}, {Variant(klucz)});
            // The row has to be written before the queue number is, since for a new order the
            // UPDATE below would otherwise find no row with this key.
            Zlecenia.ApplyUpdates(0);
            // The queue number is drawn under the queue's lock in this very
            // write, so no other workstation can draw it before it is stored.
            if (kolejkaDoNadania_)
                query_.QuickExecSQL("UPDATE ZLECENIA SET NR_KOLEJKI = ? WHERE KLUCZ = ?", {},
                                    {Variant(NadajNumerKolejki(*kolejkaDoNadania_)), Variant(klucz)});
            // The stay's change is stamped together with the write.
            AfterPostOrder();
        });
    });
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
    // The checks may ask the user and call outside services, so they run before the transaction
    // starts. A refusal leaves by an exception with nothing deleted.
    CheckDelete();
    const std::int64_t klucz = Zlecenia.FieldByName("KLUCZ").AsInteger();
    try {
        work_.Run([&] {
            // Equipment bookings and procedures go before the order they point to. All three
            // deletes stand or fall together, and after a failure CancelUpdates brings the order's
            // row back into the list.
            query_.QuickExecSQL("DELETE FROM REZERWACJE_APARATURY WHERE ZLECENIE = ?", {}, {Variant(klucz)});
            query_.QuickExecSQL("DELETE FROM PROCEDURY_ZLECENIA WHERE ZLECENIE = ?", {}, {Variant(klucz)});
            Zlecenia.Delete();
            Zlecenia.ApplyUpdates(0);
        });
    } catch (...) {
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

// The order does not exist yet, so patient, stay and visit come from the caller and not from the
// current row as in GuardBeforeEdit.
void TdmZlecenia::ZleceniaTestNFZiPodpisuBeforeInsert(std::int64_t APacjent, std::int64_t APobyt, std::int64_t AWizyta)
{
    if (objDaneWizyty)
        objDaneWizyty->AkcjaBeforeEdit(APacjent, APobyt, AWizyta, true, true, 0, false, false, false, "", false);
}

// --- the referral memo ----------------------------------------------------------

namespace {

struct KodZeSlownika {
    const char* kod;
    const char* nazwa;
    const char* slownik;
};

// A row ties a code field of the memo to the field for its name and to the dictionary that
// translates it. MemoChanged goes through this table, so another coded field needs a row here and
// its two lines in CreateMemo.
constexpr KodZeSlownika kKodyMemo[] = {
    {"Spc_poradnia_kod", "Spc_poradnia", "PoradnieSpecjalistyczne"},
    {"Dgn_poradnia_kod", "Dgn_poradnia", "PracownieDiagnostyczneZabiegowe"},
    {"Szp_oddzial_kod", "Szp_oddzial", "OddzialySzpitalne"},
};

} // namespace

void TdmZlecenia::CreateMemo()
{
    ZleceniaMemo.Name = "ZleceniaMemo";
    std::vector<std::string> lines = {
        "Spc_rodzaj;C;80;Skierowanie;Spc_rodzaj",
        "Spc_poradnia_kod;C;7;Skierowanie;Spc_poradnia_kod",
        "Spc_poradnia;C;80;Skierowanie;Spc_poradnia",
        "Spc_pilnosc;C;15;Skierowanie;Spc_pilnosc",
        "Spc_cel;U;0;Skierowanie;Spc_cel",
        "Spc_wykonano;U;0;Skierowanie;Spc_wykonano",
        "Dgn_poradnia_kod;C;5;Skierowanie;Dgn_poradnia_kod",
        "Dgn_poradnia;C;80;Skierowanie;Dgn_poradnia",
        "Dgn_rodzaj;U;0;Skierowanie;Dgn_rodzaj",
        "Dgn_pilnosc;C;15;Skierowanie;Dgn_pilnosc",
        "Dgn_cel;U;0;Skierowanie;Dgn_cel",
        "Dgn_wykonano;U;0;Skierowanie;Dgn_wykonano",
        "Szp_nazwa;C;100;Skierowanie;Szp_nazwa",
        "Szp_adres;C;100;Skierowanie;Szp_adres",
        "Szp_oddzial_kod;C;5;Skierowanie;Szp_oddzial_kod",
        "Szp_oddzial;C;200;Skierowanie;Szp_oddzial",
        "Szp_opis;U;0;Skierowanie;Szp_opis",
        "Szp_przyjecie;C;50;Skierowanie;Szp_przyjecie",
        "Szp_pilnosc;C;15;Skierowanie;Szp_pilnosc",
        "P1_Uwagi;U;0;Skierowanie;P1_Uwagi",
    };
    // Each entry is expanded into five numbered fields: "RehRodzaj;C;500" with i = 1 becomes
    // "RehRodzaj1;C;500;Rehabilitacja;RehRodzaj1". MemoChanged relies on this single digit at the
    // end to pair a procedure with its count.
    for (const char* pole : {"RehRodzaj;C;500", "RehIlosc;C;20", "RehParametry;U;0", "RehOkolica;U;0"}) {
        const std::string text = pole;
        const std::string name = text.substr(0, text.find(';'));
        for (int i = 1; i <= 5; ++i)
            lines.push_back(name + std::to_string(i) + text.substr(name.size()) + ";Rehabilitacja;" + name +
                            std::to_string(i));
    }
    ZleceniaMemo.QelMemoStructure = lines;
    // The fields are created before the memo is linked to the orders, so that they exist when the
    // text of the DANE column is first shown.
    ZleceniaMemo.QelCreateFieldStructure([this](DataSetField& f) { MemoChanged(f); }, nullptr);
    ZleceniaMemo.SetDataSource(&Zlecenia);
    ZleceniaMemo.SetDataField("DANE");
}

void TdmZlecenia::MemoChanged(DataSetField& field)
{
    const std::string name = field.FieldName();
    // Writes only when the value really differs, so that filling one field from another's change
    // handler causes no needless further changes or edits.
    auto set = [&](const std::string& target, const std::string& value) {
        DataSetField& f = ZleceniaMemo.FieldByName(target);
        if (value.empty()) {
            if (!f.IsNull())
                f.Clear();
        } else if (f.AsString() != value) {
            f.SetAsString(value);
        }
    };
    for (const KodZeSlownika& k : kKodyMemo) {
        if (name != k.kod)
            continue;
        const std::string kod = Trim(field.AsString());
        std::string nazwa;
        if (!kod.empty()) {
            // The program's parameters come first, and the general dictionary source is asked only
            // when there are none. A code that is empty or has no text gives an empty name, which
            // clears the name field so that no earlier name stays beside a new code.
            if (context_.Params)
                nazwa = context_.Params->ReadAsString(k.slownik, kod, "");
            else if (DictionarySource* source = CurrentDictionarySource())
                nazwa = source->DictionaryText(k.slownik, kod);
        }
        set(k.nazwa, nazwa);
        return;
    }
    // A rehabilitation procedure without a count gets the usual series of ten.
    const std::string rodzaj = "RehRodzaj";
    if (name.size() == rodzaj.size() + 1 && name.compare(0, rodzaj.size(), rodzaj) == 0) {
        // The digit links the two fields: for "RehRodzaj3" the text after the first 9 characters
        // is "3", so the count is "RehIlosc3".
        const std::string ilosc = "RehIlosc" + name.substr(rodzaj.size());
        const bool pusteIlosc = Trim(ZleceniaMemo.FieldByName(ilosc).AsString()).empty();
        if (!Trim(field.AsString()).empty()) {
            // A count already typed is kept when a procedure is entered or replaced; when the
            // procedure is emptied, its count is emptied too, whether typed or filled in here.
            if (pusteIlosc)
                set(ilosc, "10");
        } else if (!pusteIlosc) {
            set(ilosc, "");
        }
    }
}

// --- formats ------------------------------------------------------------------------

std::string TdmZlecenia::DateFormat() const
{
    return context_.Formats ? context_.Formats->ReadAsString("Display", "DateFormat", "") : std::string();
}

// The registration time as the program's formats give it, the other dates
// in the program's date format.
void TdmZlecenia::ApplyFormats(TQelClientDataSet& ds)
{
    const TQelParamList* formats = context_.Formats;
    if (DataSetField* f = ds.FindField("PRZEDPLATA"))
        ds.FieldDefByName(f->FieldName()).DisplayFormat = "### ### ##0.00";
    UstawFormatDaty(ds, DateFormat());
    const std::string czas =
        formats ? formats->ReadAsString("Display", "CzasRejestracji", "yyyy-mm-dd HH:nn") : "yyyy-mm-dd HH:nn";
    // Set after the general date format so that these two columns show the time as well.
    for (const char* name : {"NA_KIEDY", "WYK_DATA"})
        if (DataSetField* f = ds.FindField(name))
            ds.FieldDefByName(f->FieldName()).DisplayFormat = czas;
    // The mask and the display format are read under the same name from the Edit and Display
    // sections. They have to describe the same layout, as the defaults "9999-99-99 99:99" and
    // "yyyy-mm-dd HH:nn" do, so a change to one needs the other.
    if (DataSetField* f = ds.FindField("NA_KIEDY"))
        ds.FieldDefByName(f->FieldName()).EditMask =
            formats ? formats->ReadAsString("Edit", "CzasRejestracji", "9999-99-99 99:99") : "9999-99-99 99:99";
}

// --- the visit context's locks -------------------------------------------------------

// A column of the current order; 0 or empty while no order is open (item
// lists may be worked on without it).
Variant TdmZlecenia::OrderValue(const char* name) const
{
    auto& z = const_cast<LoggedClientDataSet&>(Zlecenia);
    return z.Active() && !z.IsEmpty() ? z.FieldByName(name).Value() : Variant();
}

// The order's own visit comes first; the visit object is asked only when the order has none. The
// result is 0 when neither knows a visit.
std::int64_t TdmZlecenia::OrderWizyta()
{
    const std::int64_t wizyta = OrderValue("WIZYTA").AsInteger();
    if (wizyta != 0 || !objDaneWizyty)
        return wizyta;
    const TQelOpenDataField* f = objDaneWizyty->FindField("Wizyta");
    return f ? f->AsInteger() : 0;
}

// The queue rules hold only in unit group "R" and for the types C, B, G and A; with no visit
// object the group is unknown and the rules do not apply.
bool TdmZlecenia::QueueRulesApply()
{
    if (!objDaneWizyty || Trim(objDaneWizyty->GrupaZakladow) != "R")
        return false;
    const std::string typ = OrderValue("TYP").AsString();
    return typ == "C" || typ == "B" || typ == "G" || typ == "A";
}

// Requires objDaneWizyty to be set, which the callers test beforehand. The stay passed in counts
// only when the order has none of its own. A refusal has to reach the caller as an exception,
// since nothing is returned.
void TdmZlecenia::GuardBeforeEdit(bool pytanie, bool wykonajAfterPost, std::int64_t dotyczyPE,
                                  const std::string& typDanychPE, std::int64_t pobyt)
{
    if (!OrderValue("POBYT").IsNull())
        pobyt = OrderValue("POBYT").AsInteger();
    objDaneWizyty->AkcjaBeforeEdit(OrderValue("PACJENT").AsInteger(), pobyt, OrderWizyta(), false, pytanie,
                                   static_cast<int>(dotyczyPE), false, wykonajAfterPost, false, typDanychPE, false);
}

// Called inside the order's write transaction and after a procedure is posted. Orders of type F
// report their key and "SZL" whatever TestowanieNFZiPodpisu says; the other types report only when
// that switch is on.
void TdmZlecenia::AfterPostOrder()
{
    if (DoKolceDilo || FTworzenieWykazuProcedur || !objDaneWizyty || ImportZZewnatrz)
        return;
    if (OrderValue("TYP").AsString() == "F")
        objDaneWizyty->AkcjaAfterPost(false, static_cast<int>(OrderValue("KLUCZ").AsInteger()), false, true, "SZL");
    else if (TestowanieNFZiPodpisu)
        objDaneWizyty->AkcjaAfterPost(false, 0, false, true, "");
}

std::int64_t TdmZlecenia::ItemOrderKey(TQelClientDataSet& item, bool wstawianie)
{
    // A new item belongs to the current order; a stored one names its own.
    if (!wstawianie && item.Active() && !item.IsEmpty())
        if (DataSetField* f = item.FindField("ZLECENIE"); f && !f->IsNull())
            return f->AsInteger();
    return KluczZlecenia();
}

void TdmZlecenia::ItemGuard(TQelClientDataSet& item, bool wstawianie, bool usuwanie)
{
    if (!objDaneWizyty)
        return;
    const DataSetField* pobyt = item.Active() && !item.IsEmpty() && !wstawianie ? item.FindField("POBYT") : nullptr;
    // A delete asks for the after-post step here, while an insert or edit leaves it to the
    // AfterPost hook. The stay of a stored item stands in when no order is open or the order has
    // no stay.
    GuardBeforeEdit(true, usuwanie, ItemOrderKey(item, wstawianie), "", pobyt ? pobyt->AsInteger() : 0);
}

// --- the queue rules ---------------------------------------------------------------

// The queue numbering and the reported-queue checks are built with the
// waiting-list exchange; until then an order passes them unchanged.

void TdmZlecenia::TidyInsuranceDocument(TQelClientDataSet& ds)
{
    DokumentUbezpieczeniaZrodla zrodla;
    if (context_.Variables)
        zrodla.DomyslnyOddzialNfz = context_.Variables->ReadAsString("Domyslne", "KCh", "");
    // The number is drawn only if the tidying asks for one, so an ordinary save uses up none.
    // Unlike NowyKlucz it answers 0 when the draw gives nothing and does not throw.
    zrodla.NowyNumer = [this] {
        DataSetField* f = query_.QuickExecSQL("SELECT KLUCZ FROM DAJ_POBYT", "KLUCZ");
        const std::int64_t numer = f && !query_.IsEmpty() ? f->AsInteger() : 0;
        query_.Close();
        return numer;
    };
    UporzadkujDokumentUbezpieczenia(ds, zrodla);
}

TdmTeleSerwer& TdmZlecenia::Portal()
{
    return TeleSerwer ? *TeleSerwer : static_cast<TdmTeleSerwer&>(portalStandIn_);
}

TdmZnanyLekarz& TdmZlecenia::Znl()
{
    return ZnanyLekarz ? *ZnanyLekarz : static_cast<TdmZnanyLekarz&>(znlStandIn_);
}

void TdmZlecenia::BeforeEditOrder(TQelClientDataSet& ds)
{
    if (DoKolceDilo)
        return;
    EditChecks(ds);
    // The date and the queue marks are remembered after the checks have passed and before the user
    // changes them, so they hold the values from before the edit.
    PoprzedniaDataZlecenia = ds.FieldByName("DATA").IsNull() ? 0 : ds.FieldByName("DATA").AsDateTime();
    w_kolejce_ = ds.FieldByName("W_KOLEJCE").AsString();
    przypadek_ = ds.FieldByName("PRZYPADEK").AsString();
}

// Runs the checks of an edit without starting one. The values remembered by BeforeEditOrder are
// left alone.
void TdmZlecenia::ZleceniaSprawdzEdycje()
{
    if (!DoKolceDilo && Zlecenia.Active() && !Zlecenia.IsEmpty())
        EditChecks(Zlecenia);
}

// The central lists' question, the visit's edit guard and the reported-queue
// test of an edit of the order.
void TdmZlecenia::EditChecks(TQelClientDataSet& ds)
{
    if (!Trim(ds.FieldByName("W_AP_KOLCE").AsString()).empty() ||
        !Trim(ds.FieldByName("W_AP_DILO").AsString()).empty())
        if (!AskYesNoLines({"UWAGA", "Dane przekazano do AP_kolce", "Czy kontynuować pracę ?"}))
            throw SilentAbort();
    // Type F is guarded under its own key and "SZL" even when TestowanieNFZiPodpisu is off. Other
    // types are guarded only with it on, and nothing is asked while a signature or the list of
    // procedures is being made.
    if (!FTworzenieWykazuProcedur && objDaneWizyty && !WCzasiePodpisu) {
        if (ds.FieldByName("TYP").AsString() == "F")
            GuardBeforeEdit(true, false, ds.FieldByName("KLUCZ").AsInteger(), "SZL");
        else if (TestowanieNFZiPodpisu)
            GuardBeforeEdit(true, false, 0, "");
    }
    FZmianaKolejkiNiedopuszczalna = false;
    if (QueueRulesApply())
        TestWysylkiKolejek(ds.FieldByName("DATA").IsNull() ? 0 : ds.FieldByName("DATA").AsDateTime(), true);
}

// Runs as the BeforePost hook of the orders, so an exception from any step keeps the row in edit
// and nothing is written. The steps that touch only local data come first, as the last one cannot
// be undone.
void TdmZlecenia::TidyBeforePost(TQelClientDataSet& ds)
{
    if (DoKolceDilo)
        return;
    // A key of 0 stands for no choice and is stored as null. The test for null comes first, so
    // that an empty column is not touched needlessly.
    for (const char* name : {"SKR_FIRMA", "SKR_OSOBA", "SKR_ZAKLAD"})
        if (!ds.FieldByName(name).IsNull() && ds.FieldByName(name).AsInteger() == 0)
            ds.FieldByName(name).Clear();
    const std::int64_t skrOsoba = ds.FieldByName("SKR_OSOBA").AsInteger();
    // A key that names no row in OSOBY is dropped, so the order does not point to a person who
    // does not exist; the rest of the order is still saved.
    if (skrOsoba > 0 && !work_.Exists("SELECT 1 AS X FROM OSOBY WHERE KLUCZ = ?", {Variant(skrOsoba)}))
        ds.FieldByName("SKR_OSOBA").Clear();
    if (ds.FieldByName("RODZAJ").AsString() != "S" && !ds.FieldByName("CO_DNI").IsNull())
        ds.FieldByName("CO_DNI").Clear();
    if (!ds.FieldByName("CHOROBA").IsNull()) {
        std::string choroba = Trim(ds.FieldByName("CHOROBA").AsString());
        // Dots and blanks at the end are stripped together: "A10. ." becomes "A10", and a value of
        // dots alone becomes null. The field is written only if the text really changed.
        while (!choroba.empty() && (choroba.back() == '.' || choroba.back() == ' '))
            choroba.pop_back();
        if (choroba.empty())
            ds.FieldByName("CHOROBA").Clear();
        else if (choroba != ds.FieldByName("CHOROBA").AsString())
            ds.FieldByName("CHOROBA").SetAsString(choroba);
    }
    // Only an edit has an earlier queue position to compare with, so a new order skips this test.
    if (ds.State() == TDataSetState::dsEdit && QueueRulesApply() && !BlokadaTestuKolejkiZZapisem)
        TestZmianyKolejki(ds, objDaneWizyty ? objDaneWizyty->GrupaZakladow : std::string());
    if (!BlokadaTestuKolejki && !ImportZZewnatrz)
        NrKolejki(ds);
    if (ds.FieldByName("W_KOLEJCE").AsString() == "T" && Trim(ds.FieldByName("PRZYPADEK").AsString()).empty())
        ds.FieldByName("PRZYPADEK").SetAsString("1");
    if (!ImportZZewnatrz)
        TidyInsuranceDocument(ds);
    // The outside booking last, once every local step has let the save
    // through; a removed booking stays marked removed in the edit even when
    // the write fails later.
    RemoveFromPortal();
}

void TdmZlecenia::RemoveFromPortal()
{
    const std::int64_t wportalu = Zlecenia.FieldByName("WPORTALU").AsInteger();
    const std::string stan = Zlecenia.FieldByName("STAN").AsString();
    // The booking stays for an order still to be done (D) or done (W). With STAN "R" and WPORTALU
    // 15, for example, booking 15 is removed, provided that WPortalu is switched on.
    if (DoKolceDilo || !WPortalu || wportalu <= 0 || stan == "D" || stan == "W")
        return;
    const TDateTime naKiedy =
        Zlecenia.FieldByName("NA_KIEDY").IsNull() ? 0 : Zlecenia.FieldByName("NA_KIEDY").AsDateTime();
    if (!Portal().UsunRezerwacje(Zlecenia.FieldByName("KLUCZ").AsInteger(), wportalu, naKiedy))
        throw Error("Nie można usunąć zlecenia z portalu");
    // The column is cleared only after the portal has agreed, so a repeated save does not ask it
    // again. The flag tells ZleceniaZapisz to clear the column once more should the write fail.
    Zlecenia.FieldByName("WPORTALU").Clear();
    usunietoZPortalu_ = true;
}

void TdmZlecenia::CheckDelete()
{
    auto text = [&](const char* name) { return Zlecenia.FieldByName(name).AsString(); };
    auto key = [&](const char* name) { return Zlecenia.FieldByName(name).AsInteger(); };
    const std::int64_t klucz = key("KLUCZ");
    const std::string typ = text("TYP");
    const bool wizyta = typ == "B" || typ == "G" || typ == "A";
    // Every local refusal comes before any outside service is asked.
    if (wizyta && key("PRZENIESIENIE") > 0)
        throw Error("Zmiana terminu nie podlega usunięciu");
    if (objDaneWizyty) {
        if (typ == "F")
            GuardBeforeEdit(true, true, klucz, "SZL");
        else if (TestowanieNFZiPodpisu)
            GuardBeforeEdit(true, true, 0, "");
    }
    if (QueueRulesApply() && text("W_KOLEJCE") == "T")
        TestWysylkiKolejek(Zlecenia.FieldByName("DATA").IsNull() ? 0 : Zlecenia.FieldByName("DATA").AsDateTime(),
                           false);
    // A standing laboratory order cannot go while single orders made from it name it in
    // KONTYNUACJA, since they would be left pointing to a missing order. Procedures need no such
    // test because ZleceniaUsun deletes them itself.
    if (typ == "L" && text("RODZAJ") == "S" &&
        work_.Exists("SELECT FIRST 1 1 AS X FROM ZLECENIA WHERE TYP = 'L' AND RODZAJ = 'J' AND PACJENT = ? "
               "AND KONTYNUACJA = ?",
               {Zlecenia.FieldByName("PACJENT").Value(), Variant(klucz)}))
        throw Error(std::string("Występują zlecenia utworzone na podstawie bieżącego") + kMessageLineBreak +
                    "usunięcie nie jest możliwe");
    if (work_.Exists("SELECT FIRST 1 1 AS X FROM POZ_LECZ_DOJELIT WHERE ZLECENIE = ?", {Variant(klucz)}))
        throw Error("Do zlecenia podpięty jest plan dojelitowego leczenia żywieniowego");
    if (work_.Exists("SELECT FIRST 1 1 AS X FROM SKLADNIKI_KARTYPAC WHERE ZLECENIE = ?", {Variant(klucz)}))
        throw Error("Zlecenie jest podłączone do karty pacjenta");
    if (work_.Exists("SELECT FIRST 1 1 AS X FROM SKIEROWANIA_P1 WHERE ZLECENIE = ?", {Variant(klucz)}))
        throw Error("Skierowanie zostało wysłane do P1");
    if (key("ZNANYLEKARZ") > 0) {
        TdmZnanyLekarz& znl = Znl();
        // A refusal by this service can be overridden by the user, who then deletes the order here
        // only; answering no aborts without a further message. A refusal by the portal below
        // leaves no such choice.
        if (!znl.DeleteDoctorBook(key("DO_KOGO"), key("WYK_ZAKLAD"), key("ZNANYLEKARZ"), "") &&
            !AskYesNoLines({"Nie można usunąć zlecenia ze Znanego Lekarza",
                            std::to_string(znl.ResponseCode) + znl.ResponseText,
                            "Czy na pewno usunąć zlecenie z systemu ?"}))
            throw SilentAbort();
    }
    if (WPortalu && key("WPORTALU") > 0) {
        const TDateTime naKiedy =
            Zlecenia.FieldByName("NA_KIEDY").IsNull() ? 0 : Zlecenia.FieldByName("NA_KIEDY").AsDateTime();
        if (!Portal().UsunRezerwacje(klucz, key("WPORTALU"), naKiedy))
            throw Error("Nie można usunąć zlecenia z portalu");
    }
}

void TdmZlecenia::ItemSave(TQelClientDataSet& ds)
{
    if (!ds.Active())
        return;
    // The post runs the item's hooks, with their questions, before the transaction opens. Changes
    // left over from an earlier failed write are still counted, so a save outside edit mode sends
    // them again.
    if (Editing(ds))
        ds.Post();
    if (ds.ChangeCount() > 0)
        work_.Run([&] { ds.ApplyUpdates(0); });
}

void TdmZlecenia::ItemCancel(TQelClientDataSet& ds)
{
    if (ds.Active() && Editing(ds))
        ds.Cancel();
}

void TdmZlecenia::ItemDelete(TQelClientDataSet& ds, bool dropOnFailure)
{
    if (!ds.Active() || ds.IsEmpty())
        return;
    // The item hooks ask before the write transaction begins.
    ds.Delete();
    try {
        work_.Run([&] { ds.ApplyUpdates(0); });
    } catch (...) {
        // With dropOnFailure the deleted row returns to the list. Without it the delete stays
        // among the pending changes, and the next ItemSave tries to apply it again.
        if (dropOnFailure)
            ds.CancelUpdates();
        throw;
    }
}

} // namespace qel
