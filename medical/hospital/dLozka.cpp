/*
 * Keeps a three-level register of buildings, rooms and beds in linked datasets and builds the
 * texts of its tree nodes. Opening or scrolling a level reloads the one below, as long as
 * Synchronizacja is on; budynek_ and lokal_ remember whose children are loaded. Saving and
 * deleting run through a ModuleWork with Synchronizacja off, so cursor moves inside the write
 * reload nothing, and the lower levels are brought into line afterwards. The BeforePost checks
 * refuse incomplete or duplicate rows with a message, and refusals by the database's own unique
 * keys are turned into the same messages.
 */
#include "dLozka.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebirdErrors.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

namespace qel {

namespace {

constexpr const char* kBrakBudynku = "Brak opisu budynku";
constexpr const char* kBrakLokalu = "Brak opisu lokalu";
constexpr const char* kBrakLozka = "Brak opisu łóżka";
constexpr const char* kJestBudynek = "Istnieje już budynek o podanym identyfikatorze";
constexpr const char* kJestLokal = "Istnieje już lokal o podanym identyfikatorze";
constexpr const char* kJestLozko = "Istnieje już podane łóżko";
constexpr const char* kJestNrInwent = "Istnieje już podany numer inwentarzowy";
constexpr const char* kLokaleWBudynku = "W budynku istnieją lokale ! ";
constexpr const char* kLozkaWLokalu = "W lokalu istnieją lóżka ! ";
constexpr const char* kPacjentNaLozku = "Na łóżku leży pacjent";

// The message of a unique key the database refused, by the key's name.
std::string KomunikatKlucza(const std::exception& e)
{
    // The name is upper-cased so the comparison does not depend on how the database reports it. An
    // empty result means none of the four known keys was named, and Zapisz then passes the
    // original exception on.
    const std::string klucz = UpperCase(ViolatedConstraint(e));
    if (klucz == "PK_BUDYNKI")
        return kJestBudynek;
    if (klucz == "PK_LOKALE")
        return kJestLokal;
    if (klucz == "UQ_LOZKA_NUMER")
        return kJestLozko;
    if (klucz == "UQ_LOZKA_NR_INWENT")
        return kJestNrInwent;
    return {};
}


} // namespace

namespace {
// The register's dictionaries are among the framework's built-in
// parameters; read once.
const TQelParamList& SlownikiLozek()
{
    // Parsed on the first call and kept for the life of the program, so the section pointers used
    // by the callers stay valid.
    static const TQelParamList lista(TQelProgram::DefaultParamsText());
    return lista;
}
} // namespace

std::vector<std::string> LinieSlownikaLozek(const std::string& slownik)
{
    const ParamSection* sekcja = SlownikiLozek().FindSection(slownik);
    return sekcja ? sekcja->Lines() : std::vector<std::string>();
}

std::string TekstSlownikaLozek(const std::string& slownik, const std::string& kod)
{
    return DictionaryTextOr(slownik, Trim(kod), LinieSlownikaLozek(slownik));
}

TOpisWezla OpisBudynku(const std::string& ident, const std::string& nazwa)
{
    TOpisWezla w;
    w.TypWezla = TTypWezla::twBudynek;
    w.IdBudynku = Trim(ident);
    w.Tekst = w.IdBudynku + " : " + Trim(nazwa);
    w.Opis = w.Tekst;
    return w;
}

TOpisWezla OpisLokalu(const std::string& budynek, const std::string& nazwaBudynku, const std::string& ident,
                      const std::string& nazwa, const std::string& oddzial)
{
    TOpisWezla w;
    w.TypWezla = TTypWezla::twLokal;
    w.IdBudynku = Trim(budynek);
    w.IdLokalu = Trim(ident);
    w.Tekst = w.IdLokalu + " : " + Trim(nazwa);
    if (!Trim(oddzial).empty())
        w.Tekst += " (" + Trim(oddzial) + ")";
    // Only a room's Opis differs from its Tekst, as it puts the building in front: building "A"
    // named "Main" with room "12" named "Sala 12" of ward "Surgery" gives "A : Main, 12 : Sala 12
    // (Surgery)".
    w.Opis = w.IdBudynku + " : " + Trim(nazwaBudynku) + ", " + w.Tekst;
    return w;
}

TOpisWezla OpisLozka(const std::string& budynek, const std::string& lokal, const std::string& numer,
                     const std::string& rodzaj, const std::string& stan, const std::string& plec,
                     const std::string& oddzial)
{
    TOpisWezla w;
    w.TypWezla = TTypWezla::twLozko;
    w.IdBudynku = Trim(budynek);
    w.IdLokalu = Trim(lokal);
    w.NumerLozka = Trim(numer);
    w.Tekst = "Łóżko nr " + w.NumerLozka + ", " + TekstSlownikaLozek("RodzajeLozek", rodzaj) + ", " +
              TekstSlownikaLozek("StanyLozek", stan);
    if (!Trim(oddzial).empty())
        w.Tekst += " (" + Trim(oddzial) + ")";
    // A blank code is left out together with its comma, unlike the kind and state above, which are
    // always part of the text.
    if (!Trim(plec).empty())
        w.Tekst += ", " + TekstSlownikaLozek("PlecLozka", plec);
    w.Opis = w.Tekst;
    return w;
}

// Picks the node to select from the deleted node's position and the sibling count, which still
// includes it. Of three siblings, index 2 gives the previous one and index 0 the next; an only
// child (index 0 of 1) gives its parent, or nothing at the top level.
WyborPoUsunieciu WyborPoUsunieciuWezla(int indeks, int rodzenstwo, bool maRodzica)
{
    if (indeks > 0)
        return WyborPoUsunieciu::Poprzedni;
    if (indeks + 1 < rodzenstwo)
        return WyborPoUsunieciu::Nastepny;
    return maRodzica ? WyborPoUsunieciu::Rodzic : WyborPoUsunieciu::Brak;
}

TdmLozka::TdmLozka(TdmSystem& system, std::shared_ptr<TransactionRunner> runner)
    : system_(system), runner_(std::move(runner))
{
    // When a constructor throws, its destructor does not run, so the providers already obtained
    // must be given back here before the exception goes on.
    try {
        for (auto*& p : providers_)
            p = system_.NewProvider();
    } catch (...) {
        for (auto*& p : providers_)
            if (p)
                system_.FreeProvider(p);
        throw;
    }
    query_.Name = "LozkaZapytanie";
    // The helper query has a provider of its own, apart from the three lists, so a lookup can run
    // while a list is open or being posted.
    query_.SetProvider(providers_[3]);
    auto przygotuj = [this](TQelClientDataSet& ds, const char* nazwa, const char* tabela, int i) {
        ds.Name = nazwa;
        ds.TableName = tabela;
        ds.SetProvider(providers_[i]);
    };
    przygotuj(Budynki, "Budynki", "BUDYNKI", 0);
    przygotuj(Lokale, "Lokale", "LOKALE", 1);
    przygotuj(Lozka, "Lozka", "LOZKA", 2);
    for (TQelClientDataSet* ds : {&Lokale, &Lozka}) {
        ds->AddField("OpisZakladu", TFieldType::ftString, 80, TFieldKind::fkCalculated);
        // Each calculation for a row with a positive ZAKLAD runs a query through query_, so long
        // lists cost one lookup per calculated row. Other rows get an empty text without a query.
        ds->OnCalcFields = [this](TQelFields& f) {
            const std::int64_t zaklad = f.IntOf("ZAKLAD");
            f.FieldByName("OpisZakladu").SetAsString(zaklad > 0 ? NazwaZakladu(zaklad) : std::string());
        };
    }
    Budynki.BeforePost = [this](TQelClientDataSet& ds) { PrzedZapisemBudynku(ds); };
    Lokale.BeforePost = [this](TQelClientDataSet& ds) { PrzedZapisemLokalu(ds); };
    Lozka.BeforePost = [this](TQelClientDataSet& ds) { PrzedZapisemLozka(ds); };
    // The flag is read at each event, not when the handler is set, so Zapisz, Usun and the
    // destructor can silence the reloads just by switching it off.
    Budynki.AfterScroll = [this](TQelClientDataSet&) {
        if (Synchronizacja)
            LokaleOtworz();
    };
    Lokale.AfterScroll = [this](TQelClientDataSet&) {
        if (Synchronizacja)
            LozkaOtworz();
    };
    // Opening must load the children as well as scrolling does; this is what makes one
    // BudynkiOtworz fill all three levels.
    Budynki.AfterOpen = Budynki.AfterScroll;
    Lokale.AfterOpen = Lokale.AfterScroll;
}

TdmLozka::~TdmLozka()
{
    // Switched off first so that no event during the closing reopens a lower level. The datasets
    // then let go of their providers before these are freed, otherwise they would hold dangling
    // pointers.
    Synchronizacja = false;
    for (TQelClientDataSet* ds : {&Lozka, &Lokale, &Budynki, &query_}) {
        ds->Close();
        ds->SetProvider(nullptr);
    }
    for (auto*& p : providers_)
        system_.FreeProvider(p);
}

std::string TdmLozka::NazwaZakladu(std::int64_t klucz)
{
    return Trim(FirstValue(query_, "SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(klucz)}).AsString());
}

void TdmLozka::BudynkiOtworz()
{
    Budynki.Close();
    Budynki.CommandText = "SELECT * FROM Budynki ORDER BY ident";
    Budynki.Params = {};
    Budynki.Open();
    // Proposes a name only while none is entered: identifier "3" gives "Budynek 3", but a name
    // already typed is kept, and a later change of the identifier does not alter it.
    Budynki.FieldByName("IDENT").SetOnChange([](DataSetField& f) {
        TQelClientDataSet& ds = f.DataSet();
        if (Trim(ds.FieldByName("NAZWA").AsString()).empty() && !Trim(f.AsString()).empty())
            ds.FieldByName("NAZWA").SetAsString("Budynek " + Trim(f.AsString()));
    });
}

void TdmLozka::LokaleOtworz()
{
    Lokale.Close();
    Lozka.Close();
    // Cleared before Lokale.Open, because the open event may already run LozkaOtworz, which
    // records the new room here; clearing later would wipe that value and make Dopasuj reload the
    // beds needlessly.
    lokal_.clear();
    // With no current building both lower lists stay closed and both remembered identifiers are
    // empty, which is the state Dopasuj compares with.
    if (!Biezacy(Budynki)) {
        budynek_.clear();
        return;
    }
    budynek_ = TrimmedText(Budynki, "IDENT");
    Lokale.CommandText = "SELECT * FROM Lokale WHERE budynek = ? ORDER BY ident";
    Lokale.Params = {Variant(budynek_)};
    Lokale.Open();
    Lokale.FieldByName("IDENT").SetOnChange([](DataSetField& f) {
        TQelClientDataSet& ds = f.DataSet();
        if (Trim(ds.FieldByName("NAZWA").AsString()).empty() && !Trim(f.AsString()).empty())
            ds.FieldByName("NAZWA").SetAsString("Sala " + Trim(f.AsString()));
    });
}

void TdmLozka::LozkaOtworz()
{
    Lozka.Close();
    if (!Biezacy(Budynki) || !Biezacy(Lokale)) {
        lokal_.clear();
        return;
    }
    // Remembered trimmed, as Dopasuj compares it with a trimmed value; padding would otherwise
    // look like a different room.
    lokal_ = TrimmedText(Lokale, "IDENT");
    Lozka.CommandText = "SELECT * FROM Lozka WHERE Budynek = ? AND Lokal = ? ORDER BY numer";
    Lozka.Params = {Variant(TrimmedText(Budynki, "IDENT")), Variant(lokal_)};
    Lozka.Open();
}

void TdmLozka::BudynkiAppend()
{
    if (!Budynki.Active())
        BudynkiOtworz();
    Budynki.Append();
}

void TdmLozka::LokaleAppend()
{
    if (!Biezacy(Budynki))
        return;
    if (!Lokale.Active())
        LokaleOtworz();
    Lokale.Append();
    // The new room is tied to the current building here, and PrzedZapisemLokalu refuses a room
    // whose BUDYNEK is blank.
    Lokale.FieldByName("BUDYNEK").SetAsString(TrimmedText(Budynki, "IDENT"));
    Lokale.FieldByName("GRUPA").SetAsString("O");
}

void TdmLozka::LozkaAppend()
{
    if (!Biezacy(Budynki) || !Biezacy(Lokale))
        return;
    if (!Lozka.Active())
        LozkaOtworz();
    // The key is fetched before Append, so a failing query leaves no half-begun row.
    // PrzedZapisemLozka relies on it to tell this bed from the others.
    const std::int64_t klucz = FirstValue(query_, "SELECT KLUCZ FROM DAJ_LOZKO").AsInteger();
    Lozka.Append();
    Lozka.FieldByName("KLUCZ").SetAsInteger(klucz);
    Lozka.FieldByName("BUDYNEK").SetAsString(TrimmedText(Budynki, "IDENT"));
    Lozka.FieldByName("LOKAL").SetAsString(TrimmedText(Lokale, "IDENT"));
    Lozka.FieldByName("RODZAJ").SetAsString("O");
    Lozka.FieldByName("STAN").SetAsString("W");
}

void TdmLozka::PrzedZapisemBudynku(TQelClientDataSet& ds)
{
    const std::string ident = TrimmedText(ds, "IDENT");
    if (ident.empty() || TrimmedText(ds, "NAZWA").empty())
        throw Error(kBrakBudynku);
    const bool nowy = ds.State() == TDataSetState::dsInsert;
    // Rooms refer to their building by its identifier, so a building that has rooms may not be
    // renamed. The search uses the old value, since that is what the stored rooms carry. Changing
    // other columns skips this query.
    if (!nowy && ident != Trim(ds.OldValue(ds.FieldIndex("IDENT")).AsString()))
        if (RowExists(query_, "SELECT Budynek FROM Lokale WHERE Budynek = ?",
                      {ds.OldValue(ds.FieldIndex("IDENT"))}))
            throw Error(kLokaleWBudynku);
    const std::int64_t ile =
        FirstValue(query_, "SELECT COUNT(*) FROM budynki WHERE ident = ?", {Variant(ident)}).AsInteger();
    if (ile > (nowy ? 0 : 1))
        throw Error(kJestBudynek);
}

void TdmLozka::PrzedZapisemLokalu(TQelClientDataSet& ds)
{
    const std::string budynek = TrimmedText(ds, "BUDYNEK"), ident = TrimmedText(ds, "IDENT");
    if (budynek.empty() || ident.empty() || TrimmedText(ds, "NAZWA").empty())
        throw Error(kBrakLokalu);
    const bool nowy = ds.State() == TDataSetState::dsInsert;
    // The same rule one level down: beds carry their room's identifier, so renaming is refused
    // while any bed is stored under the old one.
    if (!nowy && ident != Trim(ds.OldValue(ds.FieldIndex("IDENT")).AsString()))
        if (RowExists(query_, "SELECT Lokal FROM Lozka WHERE Budynek = ? AND Lokal = ?",
                      {Variant(budynek), ds.OldValue(ds.FieldIndex("IDENT"))}))
            throw Error(kLozkaWLokalu);
    const std::int64_t ile = FirstValue(query_, "SELECT COUNT(*) FROM lokale WHERE budynek = ? AND ident = ?",
                                        {Variant(budynek), Variant(ident)})
                                 .AsInteger();
    if (ile > (nowy ? 0 : 1))
        throw Error(kJestLokal);
}

void TdmLozka::PrzedZapisemLozka(TQelClientDataSet& ds)
{
    const std::string budynek = TrimmedText(ds, "BUDYNEK"), lokal = TrimmedText(ds, "LOKAL"), numer = TrimmedText(ds, "NUMER");
    if (budynek.empty() || lokal.empty() || numer.empty())
        throw Error(kBrakLozka);
    const Variant klucz(FieldInt(ds, "KLUCZ"));
    // Leaving out the row's own key lets one query serve new and edited beds: saving bed 15 as
    // number 3 is refused if bed 12 has that number in the room, but not because of bed 15 itself.
    if (RowExists(query_, "SELECT KLUCZ FROM Lozka WHERE Budynek = ? AND Lokal = ? AND Numer = ? AND KLUCZ <> ?",
                  {Variant(budynek), Variant(lokal), Variant(numer), klucz}))
        throw Error(kJestLozko);
    const std::string inwent = TrimmedText(ds, "NR_INWENT");
    // A blank number is stored as null, because a unique key in Firebird accepts many nulls but
    // would refuse a second empty text.
    if (inwent.empty()) {
        // Beds without a number are never compared.
        ds.FieldByName("NR_INWENT").Clear();
    } else if (RowExists(query_, "SELECT KLUCZ FROM Lozka WHERE NR_INWENT = ? AND KLUCZ <> ?",
                         {Variant(inwent), klucz})) {
        throw Error(kJestNrInwent);
    }
}

void TdmLozka::Zapisz(TQelClientDataSet& ds)
{
    if (!Editing(ds))
        return;
    ModuleWork work(system_, query_, &runner_);
    // The earlier value is kept and put back on both ways out, rather than set to true, so a
    // caller that had switched synchronisation off finds it still off.
    const bool synchronizacja = Synchronizacja;
    Synchronizacja = false;
    try {
        ds.SaveOrKeepEditing([&] {
            try {
                work.Run([&] {
                    // Post fires the BeforePost checks, so their queries run inside this work too,
                    // and a refusal there stops the save before ApplyUpdates.
                    ds.Post();
                    if (ds.ChangeCount() > 0)
                        ds.ApplyUpdates(0);
                });
            } catch (const std::exception& e) {
                // The checks in BeforePost cannot see a row another user stores at the same
                // moment; the database key catches that, and the user still gets the readable
                // message.
                if (const std::string komunikat = KomunikatKlucza(e); !komunikat.empty())
                    throw Error(komunikat);
                throw;
            }
        });
    } catch (...) {
        Synchronizacja = synchronizacja;
        throw;
    }
    // Must come before Dopasuj, which returns at once while the flag is off. The change log is
    // merged only here, after the write has succeeded.
    Synchronizacja = synchronizacja;
    ds.MergeChangeLog();
    Dopasuj();
}

void TdmLozka::Dopasuj()
{
    // A cancelled or saved new row leaves the cursor where no move announced
    // it: the rooms and beds follow the row now current.
    if (!Synchronizacja)
        return;
    // If a new building "C" is saved while the rooms of "A" are loaded, "C" differs from budynek_
    // and the rooms are reopened. The beds need no step of their own in that case, as opening the
    // rooms loads them. A level still being edited is passed over because its identifier is not
    // settled.
    if (!Editing(Budynki) && (Biezacy(Budynki) ? TrimmedText(Budynki, "IDENT") : std::string()) != budynek_)
        LokaleOtworz();
    else if (!Editing(Lokale) && (Biezacy(Lokale) ? TrimmedText(Lokale, "IDENT") : std::string()) != lokal_)
        LozkaOtworz();
}

void TdmLozka::BudynkiZapisz() { Zapisz(Budynki); }
void TdmLozka::LokaleZapisz() { Zapisz(Lokale); }
void TdmLozka::LozkaZapisz() { Zapisz(Lozka); }

void TdmLozka::BudynkiAnuluj()
{
    if (Editing(Budynki))
        Budynki.Cancel();
    Dopasuj();
}

void TdmLozka::LokaleAnuluj()
{
    if (Editing(Lokale))
        Lokale.Cancel();
    Dopasuj();
}

void TdmLozka::LozkaAnuluj()
{
    if (Editing(Lozka))
        Lozka.Cancel();
    Dopasuj();
}

// An empty result means the deletion may go ahead; Usun throws any other text as the error
// message. The two functions below follow the same convention.
std::string TdmLozka::OdmowaUsunieciaBudynku(const std::string& budynek)
{
    return RowExists(query_, "SELECT Budynek FROM Lokale WHERE Budynek = ?", {Variant(Trim(budynek))})
               ? kLokaleWBudynku
               : std::string();
}

std::string TdmLozka::OdmowaUsunieciaLokalu(const std::string& budynek, const std::string& lokal)
{
    // The beds of this building's room only: a room of the same name in
    // another building does not hold this one back.
    return RowExists(query_, "SELECT Lokal FROM Lozka WHERE Budynek = ? AND Lokal = ?",
                     {Variant(Trim(budynek)), Variant(Trim(lokal))})
               ? kLozkaWLokalu
               : std::string();
}

std::string TdmLozka::OdmowaUsunieciaLozka(std::int64_t klucz)
{
    // The stored patient: the ward movement may have placed one since the
    // beds were read.
    return FirstValue(query_, "SELECT PACJENT FROM Lozka WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger() > 0
               ? kPacjentNaLozku
               : std::string();
}

void TdmLozka::Usun(TQelClientDataSet& ds, const std::string& odmowa)
{
    if (!odmowa.empty())
        throw Error(odmowa);
    ModuleWork work(system_, query_, &runner_);
    const bool synchronizacja = Synchronizacja;
    // Delete moves the cursor to another row; with the flag on, that would reload the lower lists
    // in the middle of the write.
    Synchronizacja = false;
    try {
        work.Run([&] {
            ds.Delete();
            ds.ApplyUpdates(0);
        });
    } catch (...) {
        // The row was already removed from the local data, so a failed write has to bring it back
        // before the error reaches the user.
        ds.CancelUpdates();
        Synchronizacja = synchronizacja;
        throw;
    }
    Synchronizacja = synchronizacja;
    ds.MergeChangeLog();
    // The cursor move went unannounced, so the lower level is reopened for the row now current, or
    // closed when none is left. Beds have nothing below them.
    if (&ds == &Budynki)
        LokaleOtworz();
    else if (&ds == &Lokale)
        LozkaOtworz();
}

void TdmLozka::BudynkiUsun()
{
    if (Biezacy(Budynki))
        Usun(Budynki, OdmowaUsunieciaBudynku(TrimmedText(Budynki, "IDENT")));
}

void TdmLozka::LokaleUsun()
{
    if (Biezacy(Lokale))
        Usun(Lokale, OdmowaUsunieciaLokalu(TrimmedText(Lokale, "BUDYNEK"), TrimmedText(Lokale, "IDENT")));
}

void TdmLozka::LozkaUsun()
{
    if (Biezacy(Lozka))
        Usun(Lozka, OdmowaUsunieciaLozka(FieldInt(Lozka, "KLUCZ")));
}

TOpisWezla TdmLozka::OpisBiezacegoBudynku()
{
    return OpisBudynku(TrimmedText(Budynki, "IDENT"), TrimmedText(Budynki, "NAZWA"));
}

TOpisWezla TdmLozka::OpisBiezacegoLokalu()
{
    const std::int64_t zaklad = FieldInt(Lokale, "ZAKLAD");
    // The building's name comes from the current Budynki row, so the text is right only while the
    // rooms loaded belong to that building, which the synchronisation keeps up.
    return OpisLokalu(TrimmedText(Budynki, "IDENT"), TrimmedText(Budynki, "NAZWA"), TrimmedText(Lokale, "IDENT"),
                      TrimmedText(Lokale, "NAZWA"), zaklad > 0 ? NazwaZakladu(zaklad) : std::string());
}

TOpisWezla TdmLozka::OpisBiezacegoLozka()
{
    const std::int64_t zaklad = FieldInt(Lozka, "ZAKLAD");
    return OpisLozka(TrimmedText(Lozka, "BUDYNEK"), TrimmedText(Lozka, "LOKAL"), TrimmedText(Lozka, "NUMER"), TrimmedText(Lozka, "RODZAJ"),
                     TrimmedText(Lozka, "STAN"), TrimmedText(Lozka, "PLEC"), zaklad > 0 ? NazwaZakladu(zaklad) : std::string());
}

} // namespace qel
