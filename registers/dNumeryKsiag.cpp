/*
 * Hands out consecutive book numbers from counter rows kept per year, unit and kind, and can
 * recompute a counter from the registers that hold the numbers. The numbering methods open a
 * counter and put it into edit or insert inside a transaction, then StoreCounter raises, writes
 * and closes it. The registers are found by kind and unit group in two fixed tables, one for
 * numbering and one for correction by hand. DoEdycji turns the same dataset into the form's list
 * and bars inserts, so such an object can no longer start a new counter.
 */
#include "dNumeryKsiag.h"

#include "QelErrors.h"
#include "QelFirebirdErrors.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "RegisterChecks.h"
#include "RegisterSupport.h"
#include "dSystem.h"

#include <algorithm>
#include <vector>

namespace qel {

// How the record being saved is left out of the highest number, by the column or columns that
// identify it in the register. Without this its own present number would count as taken.
enum class BookExclusion { None, KluczDanych, PobytWizyta, Klucz };

// Where a book's numbers are stored; tables and columns are fixed here.
struct BookTable {
    const char* rodzaj;
    // Each letter is one group, so "PDZ" serves the groups P, D and Z.
    const char* grupy;       // unit groups the row serves
    const char* table;
    const char* numer;
    const char* rok;
    const char* zaklad;
    // Null adds no condition on RODZAJ. POBYTY holds several kinds of numbers in the same columns,
    // so its rows need one.
    const char* stayKind;    // Pobyty rows of this kind only
    BookExclusion exclusion;
};

namespace {

using Exclusion = BookExclusion;

constexpr BookTable kBooks[] = {
    {"S", "I", "NUMERYRUCHUSZPITALNEGO", "NUMER", "ROK", "ZAKLAD", nullptr, Exclusion::KluczDanych},
    {"S", "O", "RUCHODDZIALOWY", "NUMER", "ROK", "ZAKLAD", nullptr, Exclusion::PobytWizyta},
    {"O", "I", "POBYTY", "ZGL_NUMER", "ZGL_ROK", "ZGL_ZAKLAD", "O", Exclusion::Klucz},
    {"D", "I", "POBYTY", "ZGL_NUMER", "ZGL_ROK", "ZGL_ZAKLAD", "D", Exclusion::Klucz},
    {"A", "R", "POBYTY", "ZGL_NUMER", "ZGL_ROK", "ZGL_ZAKLAD", "A", Exclusion::Klucz},
    {"G", "PDZ", "RUCHPRZYCHODNI", "NUMER", "ROK", "ZAKLAD", nullptr, Exclusion::PobytWizyta},
    {"L", "L", "RUCHLABORATORIUM", "NUMER", "ROK", "ZAKLAD", nullptr, Exclusion::None},
    {"P", "L", "PROBKILABOR", "NUMER", "ROK", "ZAKLAD", nullptr, Exclusion::None},
    {"R", "CL", "ZLECENIAPRACLAB", "NUMER", "ROK", "ZAKLAD", nullptr, Exclusion::None},
};

// The registers "Z ewidencji" of the book-number form reads: wider than the
// numbering's own, for a counter is corrected by hand from any register that
// holds the kind's numbers for a unit of that group.
constexpr BookTable kRegisters[] = {
    {"S", "I", "NUMERYRUCHUSZPITALNEGO", "NUMER", "ROK", "ZAKLAD", nullptr, Exclusion::None},
    {"S", "O", "RUCHODDZIALOWY", "NUMER", "ROK", "ZAKLAD", nullptr, Exclusion::None},
    {"O", "I", "POBYTY", "ZGL_NUMER", "ZGL_ROK", "ZGL_ZAKLAD", "O", Exclusion::None},
    {"D", "I", "POBYTY", "ZGL_NUMER", "ZGL_ROK", "ZGL_ZAKLAD", "D", Exclusion::None},
    {"A", "IRPO", "POBYTY", "ZGL_NUMER", "ZGL_ROK", "ZGL_ZAKLAD", "A", Exclusion::None},
    {"G", "PODZ", "RUCHPRZYCHODNI", "NUMER", "ROK", "ZAKLAD", nullptr, Exclusion::None},
    {"L", "L", "RUCHLABORATORIUM", "NUMER", "ROK", "ZAKLAD", nullptr, Exclusion::None},
    {"P", "L", "PROBKILABOR", "NUMER", "ROK", "ZAKLAD", nullptr, Exclusion::None},
    {"R", "CL", "ZLECENIAPRACLAB", "NUMER", "ROK", "ZAKLAD", nullptr, Exclusion::None},
};

template <std::size_t N>
const BookTable* FindIn(const BookTable (&books)[N], const std::string& rodzaj, const std::string& grupa)
{
    // Both must be exactly one character. The search in grupy is a substring search, so an empty
    // group would match every row of the kind, and "DZ" would match "PDZ".
    if (rodzaj.size() != 1 || grupa.size() != 1)
        return nullptr;
    for (const BookTable& b : books)
        if (rodzaj == b.rodzaj && std::string(b.grupy).find(grupa) != std::string::npos)
            return &b;
    return nullptr;
}

const BookTable* FindBook(const std::string& rodzaj, const std::string& grupa)
{
    return FindIn(kBooks, rodzaj, grupa);
}

// A column the dataset lacks gives an empty value instead of an exception.
Variant FieldValue(TQelClientDataSet& ds, const char* name)
{
    DataSetField* f = ds.FindField(name);
    return f ? f->Value() : Variant();
}

} // namespace

// The section has the name under which DoEdycji looks up the kind's label in ProgramParams; the
// two must stay the same.
std::string BookKindsText()
{
    return "[RodzajeNumerowKsiag]\r\n"
           "S=Ruch chorych szpitala\r\n"
           "O=Oczekiwanie na pobyt w szpitalu\r\n"
           "D=Odmowa przyjęcia do szpitala\r\n"
           "A=Pobyt w przychodni\r\n"
           "G=Wizyta w gabinecie\r\n"
           "L=Zlecenia laboratorium\r\n"
           "P=Próbki laboratorium - pacjenci\r\n"
           "T=Próbki laboratorium - standardy\r\n"
           "R=Zlecenia pracowni laboratorium\r\n";
}

TdmNumeryKsiag::TdmNumeryKsiag(TdmSystem& system) : system_(system)
{
    NewProviderPair(system_, provider_, queryProvider_);
    query_.Name = "NumeryKsiagZapytanie";
    query_.SetProvider(queryProvider_);
    NumeryKsiag.Name = "NumeryKsiag";
    NumeryKsiag.TableName = "NumeryKsiag";
    NumeryKsiag.SetProvider(provider_);
    NumeryKsiag.SaveUserDataOnChanges = true;
}

TdmNumeryKsiag::~TdmNumeryKsiag()
{
    // Both datasets let go of their providers before these are returned to the system module.
    for (TQelClientDataSet* ds : {&NumeryKsiag, &query_}) {
        ds->Close();
        ds->SetProvider(nullptr);
    }
    system_.FreeProvider(provider_);
    system_.FreeProvider(queryProvider_);
}

// Unit 0 is no row of ZAKLADY and counts as group I. An unknown unit gives an empty group, which
// FindIn refuses, so its highest number comes out as 0 rather than as an error.
std::string TdmNumeryKsiag::GrupaZakladu(std::int64_t zaklad)
{
    if (zaklad == 0)
        return "I";
    DataSetField* f = query_.QuickExecSQL("SELECT GRUPA FROM ZAKLADY WHERE KLUCZ = ?", "GRUPA", {Variant(zaklad)});
    // The text is copied before Close, because the field belongs to query_.
    std::string grupa = f ? Trim(f->AsString()) : std::string();
    query_.Close();
    return grupa;
}

std::int64_t TdmNumeryKsiag::BiezacyNumer(int rok, std::int64_t zaklad, const std::string& rodzaj,
                                          TQelClientDataSet* dsWyklucz)
{
    return Najwyzszy(FindBook(rodzaj, GrupaZakladu(zaklad)), rok, zaklad, dsWyklucz);
}

// Reads the wider table and leaves no record out, so its result can differ from BiezacyNumer: kind
// "A" in a unit of group P has a register here but none there.
std::int64_t TdmNumeryKsiag::NumerZEwidencji(int rok, std::int64_t zaklad, const std::string& rodzaj)
{
    return Najwyzszy(FindIn(kRegisters, rodzaj, GrupaZakladu(zaklad)), rok, zaklad, nullptr);
}

std::int64_t TdmNumeryKsiag::Najwyzszy(const BookTable* book, int rok, std::int64_t zaklad,
                                       TQelClientDataSet* dsWyklucz)
{
    // Zero stands for an unknown book as well as for a register table this database does not have;
    // callers cannot tell these from a book without numbers.
    if (!book || !RegisterTableExists(query_, book->table))
        return 0;
    // Only names from the constant tables are put into the SQL text; values go in as parameters.
    // Kind "O" for unit 0 in 2024 reads MAX(ZGL_NUMER) from POBYTY with ZGL_ROK 2024, ZGL_ZAKLAD 0
    // and RODZAJ "O".
    std::string sql = std::string("SELECT MAX(") + book->numer + ") AS NUMER FROM " + book->table + " WHERE " +
                      book->rok + " = ? AND " + book->zaklad + " = ?";
    std::vector<Variant> params{Variant(rok), Variant(zaklad)};
    if (book->stayKind) {
        sql += " AND RODZAJ = ?";
        params.emplace_back(book->stayKind);
    }
    // A closed or empty dataset has no current record to leave out, so the whole register counts.
    if (dsWyklucz && dsWyklucz->Active() && !dsWyklucz->IsEmpty()) {
        switch (book->exclusion) {
        case Exclusion::KluczDanych:
            // IS DISTINCT FROM treats null as a value. With a plain inequality, rows whose column
            // is null would drop out of the maximum.
            sql += " AND KLUCZDANYCH IS DISTINCT FROM ?";
            params.push_back(FieldValue(*dsWyklucz, "KLUCZDANYCH"));
            break;
        case Exclusion::PobytWizyta:
            // The OR leaves a row out only when both columns match: for stay 5 and visit 2, the
            // row with stay 5 and visit 3 still counts.
            sql += " AND (POBYT IS DISTINCT FROM ? OR WIZYTA IS DISTINCT FROM ?)";
            params.push_back(FieldValue(*dsWyklucz, "POBYT"));
            params.push_back(FieldValue(*dsWyklucz, "WIZYTA"));
            break;
        case Exclusion::Klucz:
            sql += " AND KLUCZ IS DISTINCT FROM ?";
            params.push_back(FieldValue(*dsWyklucz, "KLUCZ"));
            break;
        case Exclusion::None:
            break;
        }
    }
    DataSetField* f = query_.QuickExecSQL(sql, "NUMER", params);
    const std::int64_t numer = f ? f->AsInteger() : 0;
    query_.Close();
    return numer;
}

// Leaves the counter open, or an empty dataset when the book has none yet. The caller then chooses
// between Edit and Append before StoreCounter.
void TdmNumeryKsiag::OpenCounter(int rok, std::int64_t zaklad, const std::string& rodzaj)
{
    NumeryKsiag.Close();
    NumeryKsiag.CommandText = "SELECT * FROM NumeryKsiag WHERE rok = :rok AND zaklad = :zaklad AND rodzaj = :rodzaj";
    NumeryKsiag.Params = {Variant(rok), Variant(zaklad), Variant(rodzaj)};
    NumeryKsiag.Open();
}

namespace {

// A failed write of the counter: another workstation numbered in the same
// book at the same moment (the row no longer holds the values read, the
// engine's update conflict, or the book's key taken by its first number).
// Saving again takes the next number.
bool IsBookConflict(const std::exception_ptr& cause)
{
    // No exception stands behind the failure; this is taken as the row having changed since it was
    // read.
    if (!cause)
        return true;
    // Throwing the stored exception again is what makes its type and text readable. Anything not
    // derived from std::exception is not counted as a conflict.
    try {
        std::rethrow_exception(cause);
    } catch (const std::exception& e) {
        // Any violated constraint the error names counts, not just the book's key.
        return IsWriteConflict(e) || !ViolatedConstraint(e).empty();
    } catch (...) {
    }
    return false;
}

} // namespace

// Raises the counter to the number given, or to the next one, and stores it;
// a counter already that high is left as it was read.
std::int64_t TdmNumeryKsiag::StoreCounter(std::int64_t wpisano)
{
    DataSetField& numer = NumeryKsiag.FieldByName("NUMER");
    // Expects the row in edit or insert; 0 asks for the next number. With the counter at 41, 0
    // stores and returns 42, 50 stores and returns 50, and 30 returns 30 without a write.
    const std::int64_t r = wpisano != 0 ? wpisano : numer.AsInteger() + 1;
    if (numer.AsInteger() < r) {
        numer.SetAsInteger(r);
        NumeryKsiag.Post();
        // Errors already collected belong to earlier writes of the same transaction, so only those
        // from this position on are reworded.
        const std::size_t before = UpdateErrorList::Count();
        try {
            // Within a transaction that collects update errors the failure is
            // recorded there and the whole transaction rolls back at its end;
            // a conflict says so in words the user can act on (the engine's
            // own text stays with its cause).
            if (NumeryKsiag.ApplyUpdates(0) > 0) {
                // The refused change is dropped from the dataset, and the method still goes on to
                // close it and return the number; the failure itself stays in the collected
                // errors.
                NumeryKsiag.CancelUpdates();
                const std::vector<std::exception_ptr> causes = UpdateErrorList::Causes();
                for (std::size_t i = before; i < causes.size(); ++i)
                    if (IsBookConflict(causes[i]))
                        UpdateErrorList::Reword(i, kBookNumberConflict);
            }
        } catch (const ApplyError& e) {
            // The exception skips the Close at the end, so the dataset is reset here and the next
            // numbering starts from a fresh read.
            NumeryKsiag.CancelUpdates();
            NumeryKsiag.Close();
            // The conflict message is used only if every cause is a conflict. A single other cause
            // keeps the original error, which saving again would not cure. An empty list of causes
            // also counts as a conflict.
            if (std::all_of(e.Causes().begin(), e.Causes().end(), IsBookConflict))
                throw ApplyError(kBookNumberConflict, e.Causes());
            throw;
        } catch (...) {
            NumeryKsiag.CancelUpdates();
            NumeryKsiag.Close();
            throw;
        }
    } else {
        // Cancel also takes back a number that NowyNumer put into the row from the register, so
        // the stored counter stays untouched.
        NumeryKsiag.Cancel();
    }
    NumeryKsiag.Close();
    return r;
}

std::int64_t TdmNumeryKsiag::NowyNumer(int rok, std::int64_t zaklad, const std::string& rodzaj, std::int64_t wpisano,
                                       TQelClientDataSet* dsWyklucz)
{
    // Read and raised in one transaction; inside the caller's record save it
    // joins that one, so a save that fails gives the number back.
    std::int64_t numer = 0;
    system_.RunTransaction([&] {
        OpenCounter(rok, zaklad, rodzaj);
        if (!NumeryKsiag.IsEmpty()) {
            NumeryKsiag.First();
            NumeryKsiag.Edit();
            // With a record to leave out, the counter first goes back to the highest number of the
            // other records. If it stands at 41 and the others reach 39, the next number is 40,
            // which lets a record saved again keep its place instead of leaving a gap.
            if (dsWyklucz) {
                const std::int64_t c = BiezacyNumer(rok, zaklad, rodzaj, dsWyklucz);
                // Zero may just mean that the kind has no register for this group, so the stored
                // counter then stands.
                if (c > 0)
                    NumeryKsiag.FieldByName("NUMER").SetAsInteger(c);
            }
        } else {
            // A new book starts from the counter alone; the registers are not read, even when
            // dsWyklucz is given.
            NumeryKsiag.Append();
            NumeryKsiag.FieldByName("ROK").SetAsInteger(rok);
            NumeryKsiag.FieldByName("ZAKLAD").SetAsInteger(zaklad);
            NumeryKsiag.FieldByName("RODZAJ").SetAsString(rodzaj);
        }
        numer = StoreCounter(wpisano);
    });
    return numer;
}

// Sets the counter to the highest number still in the register, which may lower it. No record is
// left out, so one being removed must be gone from the register first: with numbers 1 to 12,
// removing 12 gives 11, while removing 5 leaves 12. An empty register gives 0, and a book without
// a counter row is not created.
void TdmNumeryKsiag::CofnijLicznik(int rok, std::int64_t zaklad, const std::string& rodzaj)
{
    system_.RunTransaction([&] {
        const std::int64_t numer = BiezacyNumer(rok, zaklad, rodzaj, nullptr);
        query_.QuickExecSQL("UPDATE NUMERYKSIAG SET NUMER = ? WHERE ROK = ? AND ZAKLAD = ? AND RODZAJ = ?", {},
                            {Variant(numer), Variant(rok), Variant(zaklad), Variant(rodzaj)});
        query_.Close();
    });
}

void TdmNumeryKsiag::NumberRecord(TQelClientDataSet& dataSet, const std::string& dateField, const std::string& typ)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(dataSet.FieldByName(dateField).AsDateTime(), y, m, d);
    int rok = static_cast<int>(dataSet.FieldByName("ROK").AsInteger());
    const std::int64_t zaklad = dataSet.FieldByName("ZAKLAD").AsInteger();
    std::int64_t numer = dataSet.FieldByName("NUMER").AsInteger();
    // A number belongs to the year of its book. A record with number 87 of 2023 whose date moves
    // to 2024 gives that number up and takes the next one of 2024; with an unchanged year it keeps
    // 87, and the counter is raised to 87 if it was lower.
    if (rok != y) {
        rok = y;
        numer = 0;
    }
    std::int64_t r = 0;
    system_.RunTransaction([&] {
        OpenCounter(rok, zaklad, typ);
        if (!NumeryKsiag.IsEmpty()) {
            NumeryKsiag.First();
            NumeryKsiag.Edit();
        } else {
            NumeryKsiag.Append();
            NumeryKsiag.FieldByName("ROK").SetAsInteger(rok);
            NumeryKsiag.FieldByName("ZAKLAD").SetAsInteger(zaklad);
            NumeryKsiag.FieldByName("RODZAJ").SetAsString(typ);
        }
        r = StoreCounter(numer);
    });
    // The record is touched only when its number or year differs, so an unchanged one is not put
    // into edit. Posting it is left to the caller.
    if (dataSet.FieldByName("NUMER").AsInteger() != r || dataSet.FieldByName("ROK").AsInteger() != rok) {
        // A record already in edit or insert stays in that state.
        if (dataSet.State() == TDataSetState::dsBrowse)
            dataSet.Edit();
        dataSet.FieldByName("NUMER").SetAsInteger(r);
        dataSet.FieldByName("ROK").SetAsInteger(rok);
    }
}

// The year of the book comes from PRZ_DATA here and from DATA in NowyProbkiNumer; the rest is
// shared in NumberRecord.
void TdmNumeryKsiag::NowyLabNumer(TQelClientDataSet& dataSet, const std::string& typ)
{
    NumberRecord(dataSet, "PRZ_DATA", typ);
}

void TdmNumeryKsiag::NowyProbkiNumer(TQelClientDataSet& dataSet, const std::string& typ)
{
    NumberRecord(dataSet, "DATA", typ);
}

// Replaces whatever was open, including a single counter left by OpenCounter, with all counters of
// the year.
void TdmNumeryKsiag::OtworzRok(int rok)
{
    NumeryKsiag.Close();
    NumeryKsiag.CommandText = "SELECT * FROM NumeryKsiag WHERE rok = :rok ORDER BY rodzaj";
    NumeryKsiag.Params = {Variant(rok)};
    NumeryKsiag.Open();
}

// Works on the current row of the list. The year is taken from the argument and not from the row,
// so it must be the one given to OtworzRok. The result may be lower than the old number, or 0, and
// stays unposted until the user saves or cancels.
void TdmNumeryKsiag::UstawZEwidencji(int rok)
{
    if (!NumeryKsiag.Active() || NumeryKsiag.IsEmpty())
        return;
    if (NumeryKsiag.State() == TDataSetState::dsBrowse)
        NumeryKsiag.Edit();
    // The register is read in edit, so a failure leaves the row in edit with
    // its old number.
    const std::int64_t numer = NumerZEwidencji(rok, NumeryKsiag.FieldByName("ZAKLAD").AsInteger(),
                                               Trim(NumeryKsiag.FieldByName("RODZAJ").AsString()));
    NumeryKsiag.FieldByName("NUMER").SetAsInteger(numer);
}

void TdmNumeryKsiag::DoEdycji()
{
    // A second call would add the calculated columns again.
    if (edycja_)
        return;
    edycja_ = true;
    NumeryKsiag.Close();
    NumeryKsiag.AddField("OpisZakladu", TFieldType::ftString, 80, TFieldKind::fkCalculated);
    NumeryKsiag.AddField("OpisRodzaju", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    NumeryKsiag.OnCalcFields = [this](TQelFields& fields) {
        const std::int64_t zaklad = fields.FieldByName("ZAKLAD").AsInteger();
        const std::string rodzaj = fields.FieldByName("RODZAJ").AsString();
        std::string opisZakladu;
        if (zaklad == 0) {
            // Unit 0 has no name to read. Only kind "S" gets a text for it; the other kinds show
            // an empty unit.
            if (rodzaj == "S")
                opisZakladu = "Izba przyjęć (domyślna)";
        } else {
            DataSetField* f =
                query_.QuickExecSQL("SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?", "NAZWA", {Variant(zaklad)});
            opisZakladu = f ? Trim(f->AsString()) : std::string();
            // GrupaZakladu below runs on the same query_, so the name is copied and the query
            // closed before it is called.
            query_.Close();
        }
        fields.FieldByName("OpisZakladu").SetAsString(opisZakladu);
        // Kind "A" has its own label in a unit of group I, and that includes unit 0; otherwise the
        // label comes from the parameters.
        fields.FieldByName("OpisRodzaju")
            .SetAsString(rodzaj == "A" && GrupaZakladu(zaklad) == "I"
                             ? std::string("Porada ambulatoryjna")
                             : ProgramParams.ReadAsString("RodzajeNumerowKsiag", rodzaj));
    };
    // Both columns are calculated in the client, so the SQL cannot sort by them and the order has
    // to come from this index.
    NumeryKsiag.SetIndexFieldNames("OpisRodzaju;OpisZakladu");
    // The form may correct counters but not add them. SilentAbort stops the insert.
    NumeryKsiag.BeforeInsert = [](TQelClientDataSet&) { throw SilentAbort(); };
    // Each posted row is written at once in its own transaction, so the form needs no separate
    // step for saving.
    NumeryKsiag.AfterPost = [this](TQelClientDataSet& ds) { system_.RunTransaction([&] { ds.ApplyUpdates(0); }); };
}

} // namespace qel
