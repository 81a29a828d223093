/*
 * Moves single hospital or clinic stays, with the rows that depend on them, between the working
 * database and an archive database. ArchiwizujPobyt and PrzywrocPobyt run inside TransakcjaObuBaz,
 * which ties the archive transaction to the session's main one; they copy with KopiujPobyt, delete
 * with UsunPobyt and prepare the archive before the main commit. The object keeps one archive
 * transaction at a time in archive_ and remembers table columns in columns_. The archive has to be
 * attached through the session before any of this can work. Key fetching, listing and counting use
 * short transactions of their own.
 */
#include "dArchiwum.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelText.h"
#include "QelTwoPhase.h"
#include "dDataBase.h"

#include <utility>

namespace qel {

// KopiujPobyt and UsunPobyt write out their table names themselves and don't read this list, so a
// table added here is neither copied nor deleted until both of them name it too. The size is part
// of the type and has to change along with the entries.
const std::array<ParaArchiwum, 28> kParyArchiwum{{
    {"Pobyty", "POBYTY"},
    {"Historia", "HISTORIA"},
    {"Zlecenia", "ZLECENIA"},
    {"HistoriaXML", "HISTORIAXML"},
    {"PozHistoriiXML", "POZYCJEHISTORIXML"},
    {"NaglowekRecepty", "NAGLOWEKRECEPTY"},
    {"Recepta", "RECEPTY"},
    {"Zwolnienia", "ZWOLNIENIA"},
    {"DokZwolnienia", "DOKUMENTY_ZWOLNIENIA"},
    {"NumeryRuchuSzpit", "NUMERYRUCHUSZPITALNEGO"},
    {"DaneRuchuSzpit", "DANERUCHUSZPITALNEGO"},
    {"RuchOddzialowy", "RUCHODDZIALOWY"},
    {"PrzepustkiOddzialu", "PRZEPUSTKIODDZIALU"},
    {"RuchPrzychodni", "RUCHPRZYCHODNI"},
    {"RuchLaboratorium", "RUCHLABORATORIUM"},
    {"PomiaryLabor", "POMIARYLABOR"},
    {"ProbkiLabor", "PROBKILABOR"},
    {"ZleceniaPracLab", "ZLECENIAPRACLAB"},
    {"SwiadczeniaPacjenta", "SWIADCZENIA_PACJENTA"},
    {"RozliczeniaSwiadczen", "ROZLICZENIA_SWIADCZEN"},
    {"ProceduryZlecenia", "PROCEDURY_ZLECENIA"},
    {"PozZlecLekow", "POZ_ZLEC_LEKOW"},
    {"Uprawnienia", "UPRAWNIENIA"},
    {"PlatnicyZwolnienia", "PLATNICY_ZWOLNIENIA"},
    {"WysylkaZwolnienia", "WYSYLKA_ZWOLNIENIA"},
    {"RezerwacjaAparatury", "REZERWACJE_APARATURY"},
    {"ObceProcedury", "JGP_AOS_OBCE_PROCEDURY"},
    {"PozycjaObrotu", "POZYCJAOBROTU"},
}};

namespace {

// Matches a one-letter kind against a set of letters. An empty or longer text matches nothing, so
// a kind read with padding has to be trimmed first, or its ward and clinic rows would be passed
// over.
bool JestRodzaj(const std::string& rodzaj, const char* rodzaje)
{
    return rodzaj.size() == 1 && std::string(rodzaje).find(rodzaj[0]) != std::string::npos;
}

// Hospital movement belongs to the ward kinds; the rest of a stay's rows to
// every kind of stay.
bool Szpitalny(const std::string& rodzaj) { return JestRodzaj(rodzaj, "SIOD"); }
// Differs from the ward kinds by the letter A: such a stay has clinic, NFZ and XML rows handled,
// but no hospital movement.
bool Medyczny(const std::string& rodzaj) { return JestRodzaj(rodzaj, "AIODS"); }

// Relies on QueryValue giving null when no row is found, so the query has to select something that
// is never null, such as the constant 1.
bool Istnieje(Transaction& t, const std::string& sql, const std::vector<Variant>& params)
{
    return !QueryValue(t, sql, params).IsNull();
}

// Child rows are chosen by their parents' condition as a sub-select, never
// by a written list of keys (which has a length limit in the engine).
const char* const kStay = " WHERE PACJENT = ? AND POBYT = ?";

} // namespace

// Keeps a reference to the session, which must outlive this object. Nothing is attached here, and
// an address of blanks counts as none.
TdmArchiwum::TdmArchiwum(TdmDataBase& session, std::string address)
    : session_(session), address_(Trim(address))
{
}

// An unfinished archive transaction is rolled back, never committed. Errors are swallowed because
// an exception leaving a destructor would end the program.
TdmArchiwum::~TdmArchiwum()
{
    try {
        if (InTransaction())
            archive_->Rollback();
        archive_.reset();
    } catch (...) {
    }
}

bool TdmArchiwum::Polaczone() const { return session_.ArchiwumConnected(); }

// An empty address, or one that can't be parsed, counts as not remote instead of raising an error.
bool TdmArchiwum::NaSerwerze() const
{
    if (address_.empty())
        return false;
    try {
        return ParseDatabaseAddress(address_).remote;
    } catch (const std::exception&) {
        return false;
    }
}

// False means there was nothing to do, either for lack of an address or because the archive is
// already attached; a refused attachment raises an error instead. Callers shouldn't read false as
// a failed login.
bool TdmArchiwum::OtwarcieArchiwum(const std::string& password)
{
    if (address_.empty() || Polaczone())
        return false;
    // The user of the attachment, not a typed name: the archive answers to
    // the same account as the working database.
    const std::string login = session_.Connection().Options().user;
    if (!session_.OtwarcieBazyArchiwum(address_, login, password))
        throw Error(kBrakDostepuDoArchiwum);
    return true;
}

// The procedure is read like a table, so it must be a selectable one, and the first value of its
// first row is the key. Its own transaction keeps this apart from the one in archive_.
std::int64_t TdmArchiwum::FetchKey(const std::string& procedure)
{
    const std::string quoted = QuoteIdentifier(procedure);
    Transaction t(session_.ArchiveConnection());
    const Variant key = QueryValue(t, "SELECT FIRST 1 * FROM " + quoted);
    // Committed before the null check, so whatever the procedure changed stays even when the error
    // below is raised.
    t.Commit();
    if (key.IsNull())
        throw Error("Procedura \"" + procedure + "\" nie zwróciła klucza.");
    return key.AsInteger();
}

// Allows one active transaction at a time. A finished one still held in archive_ doesn't block and
// is replaced.
void TdmArchiwum::StartTransaction()
{
    if (InTransaction())
        throw Error("Transakcja archiwum jest już aktywna.");
    archive_ = std::make_unique<Transaction>(session_.ArchiveConnection());
}

// First phase of the two-phase commit: do it after the last write to the archive.
// CommitTransaction later goes through the same activity check, so a prepared transaction still
// has to count as active.
void TdmArchiwum::PrepareTransaction() { qel::PrepareTransaction(ArchiveTransaction()); }

// If Commit throws, archive_ is kept, which lets the caller still roll the transaction back.
void TdmArchiwum::CommitTransaction()
{
    ArchiveTransaction().Commit();
    archive_.reset();
}

void TdmArchiwum::RollbackTransaction()
{
    if (!archive_)
        return;
    // Taken out of the member first, so that archive_ is empty and a new transaction can start
    // even when Rollback throws.
    std::unique_ptr<Transaction> t = std::move(archive_);
    if (t->Active())
        t->Rollback();
}

bool TdmArchiwum::InTransaction() const { return archive_ && archive_->Active(); }

// The single way the other methods reach the transaction; it turns a forgotten StartTransaction
// into a clear error instead of a null dereference.
Transaction& TdmArchiwum::ArchiveTransaction()
{
    if (!InTransaction())
        throw Error("Brak aktywnej transakcji archiwum.");
    return *archive_;
}

// Mind the argument order: the rollback and commit callbacks come before the work. The result is
// always true, as failures arrive as exceptions.
bool TdmArchiwum::RunTransaction(const std::function<void()>& onRollback, const std::function<void()>& onCommit,
                                 const std::function<void()>& work)
{
    // Stands outside the try block, so a call made while a transaction is already active fails
    // without rolling that one back or calling onRollback.
    StartTransaction();
    try {
        if (work)
            work();
        // Inside the try block, so a failed commit is handled like failed work.
        CommitTransaction();
    } catch (...) {
        try {
            // An error from the rollback itself is dropped so that the original one reaches the
            // caller.
            RollbackTransaction();
        } catch (...) {
        }
        if (onRollback)
            onRollback();
        throw;
    }
    // Runs once the data is committed; an exception from here reaches the caller but undoes
    // nothing.
    if (onCommit)
        onCommit();
    return true;
}

// Looks up a table's columns once per connection and keeps them, since the same table is asked for
// in both databases. The returned reference stays valid as the map grows, because std::map doesn't
// move its entries. A column added to a table later is not noticed by this object.
const std::vector<std::string>& TdmArchiwum::TargetColumns(Transaction& target, const std::string& table)
{
    const auto key = std::make_pair(static_cast<const void*>(&target.GetConnection()), UpperCase(table));
    auto it = columns_.find(key);
    if (it != columns_.end())
        return it->second;
    std::vector<std::string> names;
    // System tables hold ordinary names in upper case and may pad them with blanks, hence the
    // upper-case key and the TRIM.
    Statement q(target, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?");
    q.SetParams({Variant(key.second)});
    ResultSet rs = q.Open();
    while (rs.Next())
        names.push_back(rs.Value(0u).AsString());
    // A table without columns is taken as missing. Throwing before the emplace keeps the empty
    // answer out of the cache.
    if (names.empty())
        throw Error("Brak tabeli " + table);
    return columns_.emplace(key, std::move(names)).first->second;
}

// Copies rows by column name, so the order of columns may differ between the databases. It returns
// the number of rows written, which KopiujPobyt uses to decide about dependent tables, and leaves
// committing to the caller.
std::int64_t TdmArchiwum::PrzepiszDane(Transaction& source, const std::string& select,
                                       const std::vector<Variant>& params, Transaction& target,
                                       const std::string& table, bool tablesMustMatch)
{
    const std::vector<std::string>& targetColumns = TargetColumns(target, table);
    auto inTarget = [&](const std::string& name) {
        for (const std::string& c : targetColumns)
            if (c == name)
                return true;
        return false;
    };
    Statement read(source, select);
    read.SetParams(params);
    ResultSet rows = read.Open();
    const std::vector<ColumnInfo>& columns = rows.Columns();
    // One insert per set of filled columns (a null is left to the target's default).
    std::map<std::string, std::unique_ptr<Statement>> inserts;
    std::int64_t copied = 0;
    while (rows.Next()) {
        std::string names, marks;
        std::vector<Variant> values;
        for (unsigned i = 0; i < columns.size(); ++i) {
            // Comes before the name check, so a column unknown to the target does no harm as long
            // as it is null in the rows copied.
            if (rows.IsNull(i))
                continue;
            const std::string name = UpperCase(columns[i].name);
            if (!inTarget(name)) {
                // With tablesMustMatch a filled value that has no place in the target stops the
                // copy; without it the value is left out silently.
                if (tablesMustMatch)
                    throw Error("Brak pola " + name + " z tabeli " + table);
                continue;
            }
            names += (names.empty() ? "" : ", ") + QuoteIdentifier(name);
            marks += marks.empty() ? "?" : ", ?";
            values.push_back(rows.Value(i));
        }
        // The column list is the key: rows filling KLUCZ and PACJENT share one statement, and a
        // row filling KLUCZ alone gets a second one. The reference points into the map, so the new
        // statement is stored there at once.
        std::unique_ptr<Statement>& insert = inserts[names];
        if (!insert)
            insert = std::make_unique<Statement>(
                target, "INSERT INTO " + QuoteIdentifier(table) + " (" + names + ") VALUES (" + marks + ")", false);
        insert->SetParams(values);
        insert->Execute(target);
        ++copied;
    }
    return copied;
}

// Deletes dependent rows before the rows they are found through, because the sub-selects read the
// parent tables: swap a pair and the children would stay behind. The commit belongs to the caller.
// For a move, every table cleared here has to be one that KopiujPobyt has already dealt with.
void TdmArchiwum::UsunPobyt(std::int64_t pacjent, std::int64_t pobyt, bool mainDatabase, Transaction& t,
                            const std::string& rodzaj)
{
    const std::vector<Variant> ps{Variant(pacjent), Variant(pobyt)};
    const std::vector<Variant> s{Variant(pobyt)};
    // 1. Laboratory, its orders' measurements, samples and work orders first.
    if (Istnieje(t, "SELECT FIRST 1 1 FROM RUCHLABORATORIUM WHERE POBYT = ?", s)) {
        // Laboratory orders are found through RUCHLABORATORIUM, so that table is emptied after the
        // three that depend on it.
        const std::string orders = " WHERE PACJENT = ? AND ZLECENIE IN (SELECT ZLECENIE FROM RUCHLABORATORIUM "
                                   "WHERE POBYT = ?)";
        for (const char* table : {"POMIARYLABOR", "PROBKILABOR", "ZLECENIAPRACLAB"})
            ExecuteSql(t, std::string("DELETE FROM ") + table + orders, ps);
        ExecuteSql(t, "DELETE FROM RUCHLABORATORIUM WHERE POBYT = ?", s);
    }
    // 2. Hospital movement.
    if (Szpitalny(rodzaj)) {
        // Without a movement record the ward tables below are left alone. KopiujPobyt has the
        // matching condition, so rows it didn't copy aren't deleted here.
        const Variant dane = QueryValue(t, "SELECT FIRST 1 KLUCZ FROM DANERUCHUSZPITALNEGO" + std::string(kStay), ps);
        if (!dane.IsNull()) {
            // Every record of the stay goes with its book entries.
            ExecuteSql(t, "DELETE FROM NUMERYRUCHUSZPITALNEGO WHERE KLUCZDANYCH IN (SELECT KLUCZ FROM "
                          "DANERUCHUSZPITALNEGO" + std::string(kStay) + ")", ps);
            ExecuteSql(t, "DELETE FROM DANERUCHUSZPITALNEGO" + std::string(kStay), ps);
            ExecuteSql(t, "DELETE FROM RUCHODDZIALOWY" + std::string(kStay), ps);
            ExecuteSql(t, "DELETE FROM POZ_ZLEC_LEKOW WHERE POBYT = ?", s);
            ExecuteSql(t, "DELETE FROM PRZEPUSTKIODDZIALU WHERE POBYT = ?", s);
        }
    }
    // The same test guards the matching block of KopiujPobyt; a change to one needs the same
    // change to the other.
    if (Medyczny(rodzaj)) {
        // 3. Clinic visits.
        ExecuteSql(t, "DELETE FROM RUCHPRZYCHODNI" + std::string(kStay), ps);
        // 4. NFZ services and their settlements.
        ExecuteSql(t, "DELETE FROM ROZLICZENIA_SWIADCZEN WHERE SWIADCZENIE IN (SELECT KLUCZ FROM "
                      "SWIADCZENIA_PACJENTA" + std::string(kStay) + ")", ps);
        ExecuteSql(t, "DELETE FROM SWIADCZENIA_PACJENTA" + std::string(kStay), ps);
        // 5. XML document history.
        ExecuteSql(t, "DELETE FROM POZYCJEHISTORIXML WHERE HISTORIAXML IN (SELECT KLUCZ FROM HISTORIAXML" +
                          std::string(kStay) + ")", ps);
        ExecuteSql(t, "DELETE FROM HISTORIAXML" + std::string(kStay), ps);
        // 6. Warehouse items: the working database keeps the issue, only
        // the medical links go; the archive's copies go whole.
        if (mainDatabase)
            ExecuteSql(t, "UPDATE POZYCJAOBROTU SET POBYT = NULL, HISTORIA = NULL" + std::string(kStay), ps);
        else
            ExecuteSql(t, "DELETE FROM POZYCJAOBROTU" + std::string(kStay), ps);
    }
    // 7. Foreign procedures and the medical record.
    ExecuteSql(t, "DELETE FROM JGP_AOS_OBCE_PROCEDURY" + std::string(kStay), ps);
    ExecuteSql(t, "DELETE FROM HISTORIA" + std::string(kStay), ps);
    // 8. Orders with their procedures and equipment reservations.
    for (const char* table : {"PROCEDURY_ZLECENIA", "REZERWACJE_APARATURY"})
        ExecuteSql(t, std::string("DELETE FROM ") + table + " WHERE ZLECENIE IN (SELECT KLUCZ FROM ZLECENIA" +
                          kStay + ")", ps);
    // Orders go after their procedures and reservations, which are picked by the keys still
    // present here.
    ExecuteSql(t, "DELETE FROM ZLECENIA" + std::string(kStay), ps);
    // 9. Sick leave with its documents, sends and payers.
    for (const char* table : {"DOKUMENTY_ZWOLNIENIA", "WYSYLKA_ZWOLNIENIA", "PLATNICY_ZWOLNIENIA"})
        ExecuteSql(t, std::string("DELETE FROM ") + table + " WHERE NUMER IN (SELECT NUMER FROM ZWOLNIENIA" +
                          kStay + ")", ps);
    ExecuteSql(t, "DELETE FROM ZWOLNIENIA" + std::string(kStay), ps);
    // 10. Prescriptions.
    ExecuteSql(t, "DELETE FROM RECEPTY WHERE RECEPTA IN (SELECT KLUCZ FROM NAGLOWEKRECEPTY" + std::string(kStay) + ")",
               ps);
    ExecuteSql(t, "DELETE FROM NAGLOWEKRECEPTY" + std::string(kStay), ps);
    // 11. Eligibility, the stay last.
    ExecuteSql(t, "DELETE FROM UPRAWNIENIA WHERE POBYT = ?", s);
    // Both moves look for this row to decide whether a stay is present in a database, so removing
    // it is what makes the stay count as gone.
    ExecuteSql(t, "DELETE FROM POBYTY WHERE KLUCZ = ?", s);
}

// Copies in the opposite order to UsunPobyt, parents before the rows that refer to them. Both
// transactions belong to the caller and nothing is committed here. The kind selects the same
// blocks as in UsunPobyt, and uwaga may be empty.
void TdmArchiwum::KopiujPobyt(Transaction& src, Transaction& dst, std::int64_t pacjent, std::int64_t pobyt,
                              const std::string& rodzaj, bool doArchiwum,
                              const std::function<void(const std::string&)>& uwaga)
{
    const std::vector<Variant> ps{Variant(pacjent), Variant(pobyt)};
    const std::vector<Variant> s{Variant(pobyt)};
    const std::string stay = kStay;
    // Insists on matching tables, so a filled column missing on the other side stops the whole
    // move instead of losing its value before the source is deleted.
    auto copy = [&](const std::string& table, const std::string& where, const std::vector<Variant>& params) {
        return PrzepiszDane(src, "SELECT * FROM " + table + where, params, dst, table, true);
    };
    // 1. The stay row.
    copy("POBYTY", " WHERE KLUCZ = ?", s);
    // 2. Laboratory, then the rows of its orders.
    copy("RUCHLABORATORIUM", stay, ps);
    // The patient is bound twice, once for the outer condition and once inside the stay condition:
    // patient 7 and stay 42 fill the three marks with 7, 7 and 42.
    for (const char* table : {"PROBKILABOR", "ZLECENIAPRACLAB", "POMIARYLABOR"})
        copy(table, " WHERE PACJENT = ? AND ZLECENIE IN (SELECT ZLECENIE FROM RUCHLABORATORIUM" + stay + ")",
             {Variant(pacjent), Variant(pacjent), Variant(pobyt)});
    // 3. Hospital movement, only for the ward kinds.
    if (Szpitalny(rodzaj) && copy("DANERUCHUSZPITALNEGO", stay, ps) > 0) {
        // Reached only when at least one movement record was copied; for other kinds the test on
        // the kind stops before that copy is even tried.
        copy("NUMERYRUCHUSZPITALNEGO",
             " WHERE KLUCZDANYCH IN (SELECT KLUCZ FROM DANERUCHUSZPITALNEGO" + stay + ")", ps);
        copy("RUCHODDZIALOWY", stay, ps);
        copy("POZ_ZLEC_LEKOW", " WHERE POBYT = ?", s);
        copy("PRZEPUSTKIODDZIALU", " WHERE POBYT = ?", s);
    }
    if (Medyczny(rodzaj)) {
        // 4. Clinic visits.
        copy("RUCHPRZYCHODNI", stay, ps);
        // 5. XML history and NFZ services, each with its rows.
        copy("HISTORIAXML", stay, ps);
        copy("POZYCJEHISTORIXML", " WHERE HISTORIAXML IN (SELECT KLUCZ FROM HISTORIAXML" + stay + ")", ps);
        copy("SWIADCZENIA_PACJENTA", stay, ps);
        copy("ROZLICZENIA_SWIADCZEN", " WHERE SWIADCZENIE IN (SELECT KLUCZ FROM SWIADCZENIA_PACJENTA" + stay + ")",
             ps);
    }
    // 6. The medical record and foreign procedures.
    copy("HISTORIA", stay, ps);
    copy("JGP_AOS_OBCE_PROCEDURY", stay, ps);
    // 7. Warehouse items: the archive keeps copies; coming back, the item
    // the working database kept gets its stay and record links again.
    if (Medyczny(rodzaj)) {
        if (doArchiwum) {
            copy("POZYCJAOBROTU", stay, ps);
        } else {
            // Archiving cleared the links but left the item in the working database, so coming
            // back updates that row; an insert would clash with it or double it. The stay and its
            // medical record were copied in earlier steps, so the restored links have rows to
            // point at.
            Statement read(src, "SELECT KLUCZ, POBYT, HISTORIA FROM POZYCJAOBROTU" + stay);
            read.SetParams(ps);
            ResultSet items = read.Open();
            Statement relink(dst, "UPDATE POZYCJAOBROTU SET POBYT = ?, HISTORIA = ? WHERE KLUCZ = ?");
            while (items.Next()) {
                // The values follow the marks of the update, not the select: stay, record, then
                // the item's key.
                relink.SetParams({items.Value(1u), items.Value(2u), items.Value(0u)});
                relink.Execute(dst);
                // An item no longer in the working database doesn't stop the restore; it is
                // reported, if anyone listens, and skipped.
                if (relink.RowsAffected() == 0 && uwaga)
                    uwaga("Pobyt " + std::to_string(pobyt) + " : brak pozycji obrotu " +
                          items.Value(0u).AsString() + " w bazie - pominięto");
            }
        }
    }
    // 8. Orders with their procedures and reservations.
    copy("ZLECENIA", stay, ps);
    for (const char* table : {"PROCEDURY_ZLECENIA", "REZERWACJE_APARATURY"})
        copy(table, " WHERE ZLECENIE IN (SELECT KLUCZ FROM ZLECENIA" + stay + ")", ps);
    // 9. Sick leave: coming back, sends only with payers and documents only
    // with sends; into the archive every row goes, as the working
    // database deletes them all.
    copy("ZWOLNIENIA", stay, ps);
    // Sick-leave tables hang on NUMER and not on a stay key, so the numbers are read from the
    // source's ZWOLNIENIA rows.
    const std::string numbers = " WHERE NUMER IN (SELECT NUMER FROM ZWOLNIENIA" + stay + ")";
    if (doArchiwum) {
        for (const char* table : {"PLATNICY_ZWOLNIENIA", "WYSYLKA_ZWOLNIENIA", "DOKUMENTY_ZWOLNIENIA"})
            copy(table, numbers, ps);
    } else if (copy("PLATNICY_ZWOLNIENIA", numbers, ps) > 0 && copy("WYSYLKA_ZWOLNIENIA", numbers, ps) > 0) {
        copy("DOKUMENTY_ZWOLNIENIA", numbers, ps);
    }
    // 10. Prescriptions.
    copy("NAGLOWEKRECEPTY", stay, ps);
    copy("RECEPTY", " WHERE RECEPTA IN (SELECT KLUCZ FROM NAGLOWEKRECEPTY" + stay + ")", ps);
    // 11. Eligibility.
    copy("UPRAWNIENIA", " WHERE POBYT = ?", s);
}

// Runs the work within the session's transaction and closes the archive one along with it. The
// work opens the archive transaction itself or returns without one, so the commit step checks
// first; RollbackTransaction copes with none by itself. Work that changes the archive has to
// prepare it as its last step.
void TdmArchiwum::TransakcjaObuBaz(const std::function<void()>& work)
{
    session_.RunTransaction(
        work,
        [&] {
            if (InTransaction())
                CommitTransaction();
        },
        [&] { RollbackTransaction(); });
    // A work that only read the archive leaves nothing to keep there.
    if (InTransaction())
        RollbackTransaction();
}

TdmArchiwum::Wynik TdmArchiwum::PrzywrocPobyt(std::int64_t pobyt, bool usunZArchiwum,
                                              const std::function<void(const std::string&)>& uwaga)
{
    Wynik wynik = Wynik::Pominieto;
    // Notes are gathered during the work and passed on after the transactions have ended, so the
    // callback runs outside them and hears nothing about a restore that was rolled back.
    std::vector<std::string> uwagi;
    TransakcjaObuBaz([&] {
        Transaction& main = session_.WorkTransaction();
        // A stay already in the working database is left as it is, never overwritten or merged.
        // The archive transaction isn't open yet at this point.
        if (Istnieje(main, "SELECT 1 FROM POBYTY WHERE KLUCZ = ?", {Variant(pobyt)})) {
            wynik = Wynik::Pominieto;
            return;
        }
        // Reading and removal share one archive transaction, which
        // is prepared before the main commit and ends with it.
        StartTransaction();
        Transaction& archive = ArchiveTransaction();
        Statement read(archive, "SELECT PACJENT, RODZAJ FROM POBYTY WHERE KLUCZ = ?");
        read.SetParams({Variant(pobyt)});
        ResultSet row = read.Open();
        if (!row.Next())
            throw Error("Brak pobytu " + std::to_string(pobyt) + " w archiwum");
        const std::int64_t pacjent = row.Value(0u).AsInteger();
        // Trimmed because the kind tests accept exactly one character.
        const std::string rodzaj = Trim(row.Value(1u).AsString());
        row.Close();
        KopiujPobyt(archive, main, pacjent, pobyt, rodzaj, false, [&](const std::string& u) {
            uwagi.push_back(u);
    });
            // Without removal the archive was merely read and needs no prepare; its copy stays,
            // and the restored row keeps the W_ARCHIWUM_OD value it was copied with.
            if (usunZArchiwum) {
                // No longer in the archive: the mark goes with the copy.
                ExecuteSql(main, "UPDATE POBYTY SET W_ARCHIWUM_OD = NULL WHERE KLUCZ = ?", {Variant(pobyt)});
                // False marks the archive side, where the copied warehouse items are deleted
                // outright instead of being unlinked.
                UsunPobyt(pacjent, pobyt, false, archive, rodzaj);
                // Comes after the last archive write, since a prepared transaction takes no
                // further changes.
                PrepareTransaction();
            }
            wynik = Wynik::Przywrocono;
    });
    if (uwaga)
        for (const std::string& u : uwagi)
            uwaga(u);
    return wynik;
}

// Mirror of PrzywrocPobyt with the databases swapped: copy into the archive, stamp the copy,
// delete from the working database. Any failure throws out of the work, so a half-moved stay is
// never reported as done.
TdmArchiwum::Wynik TdmArchiwum::ArchiwizujPobyt(std::int64_t pobyt)
{
    Wynik wynik = Wynik::Pominieto;
    TransakcjaObuBaz([&] {
        Transaction& main = session_.WorkTransaction();
        // Opened first here, as the very first check already reads the archive.
        StartTransaction();
        Transaction& archive = ArchiveTransaction();
        // A stay already archived is skipped and its working copy stays untouched;
        // TransakcjaObuBaz ends the archive transaction that was opened for this look.
        if (Istnieje(archive, "SELECT 1 FROM POBYTY WHERE KLUCZ = ?", {Variant(pobyt)}))
            return;
        Statement read(main, "SELECT PACJENT, RODZAJ FROM POBYTY WHERE KLUCZ = ?");
        read.SetParams({Variant(pobyt)});
        ResultSet row = read.Open();
        if (!row.Next())
            throw Error("Brak pobytu " + std::to_string(pobyt));
        const std::int64_t pacjent = row.Value(0u).AsInteger();
        const std::string rodzaj = Trim(row.Value(1u).AsString());
        row.Close();
        // No callback is passed, because notes arise only when items are linked again on the way
        // back.
        KopiujPobyt(main, archive, pacjent, pobyt, rodzaj, true, {});
        // The stamp goes on the archive's row alone, as the working row is deleted next.
        ExecuteSql(archive, "UPDATE POBYTY SET W_ARCHIWUM_OD = CURRENT_TIMESTAMP WHERE KLUCZ = ?",
                   {Variant(pobyt)});
        UsunPobyt(pacjent, pobyt, true, main, rodzaj);
        PrepareTransaction();
        // This direction has no value of its own: Przywrocono here means that the stay was moved
        // into the archive.
        wynik = Wynik::Przywrocono;
    });
    return wynik;
}

// Both years are included. From 2019 to 2020 the query takes dates from 1 January 2019 up to, but
// not including, 1 January 2021, so times late on 31 December still count. A patient of 0 or less
// means every patient, and stays without ZGL_DATA are left out.
std::vector<std::int64_t> TdmArchiwum::PobytyArchiwum(int odRoku, int doRoku, std::int64_t pacjent)
{
    Transaction t(session_.ArchiveConnection(), {TransactionMode::ReadOnly});
    const std::string sql = std::string("SELECT KLUCZ FROM POBYTY WHERE ZGL_DATA >= ? AND ZGL_DATA < ?") +
                            (pacjent > 0 ? " AND PACJENT = ?" : "") + " ORDER BY ZGL_DATA, KLUCZ";
    Statement q(t, sql);
    q.SetParam(0u, Variant::FromDateTime(EncodeDate(odRoku, 1, 1)));
    q.SetParam(1u, Variant::FromDateTime(EncodeDate(doRoku + 1, 1, 1)));
    // Bound under the same condition that adds the third mark to the query; the two tests have to
    // stay alike.
    if (pacjent > 0)
        q.SetParam(2u, Variant(pacjent));
    ResultSet rs = q.Open();
    std::vector<std::int64_t> keys;
    while (rs.Next())
        keys.push_back(rs.Value(0u).AsInteger());
    t.Commit();
    return keys;
}

std::int64_t TdmArchiwum::LiczbaPobytowPacjenta(std::int64_t pacjent)
{
    Transaction t(session_.ArchiveConnection(), {TransactionMode::ReadOnly});
    // COUNT yields a row even for an unknown patient, so the answer is 0 and needs no null check.
    const std::int64_t n = QueryValue(t, "SELECT COUNT(klucz) FROM Pobyty WHERE pacjent = ?", {Variant(pacjent)})
                               .AsInteger();
    t.Commit();
    return n;
}

} // namespace qel
