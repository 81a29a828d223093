#pragma once
// The medical archive: a second database that keeps closed years' stays with
// every medical row hanging on them, under the same keys. Stays move there
// and come back one at a time; both databases of a stay's move commit
// together (the archive side prepared first), or neither does.
#include "QelFirebird.h"
#include "QelVariant.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmDataBase;

// The tables of a stay, each kept in both databases (dataset pair name, table).
struct ParaArchiwum {
    const char* nazwa;
    const char* tabela;
};
extern const std::array<ParaArchiwum, 28> kParyArchiwum;

inline constexpr const char* kBrakDostepuDoArchiwum = "Brak dostępu do archiwum";

class TdmArchiwum {
public:
    // address: the firm's [Firma] BazaArchiwum (empty: no archive).
    TdmArchiwum(TdmDataBase& session, std::string address);
    // Rolls back an archive transaction left open. The attachment is the
    // session's: it stays until the session disconnects.
    ~TdmArchiwum();
    TdmArchiwum(const TdmArchiwum&) = delete;
    TdmArchiwum& operator=(const TdmArchiwum&) = delete;

    const std::string& Adres() const { return address_; }
    bool Polaczone() const;
    // True when a server holds the archive: its opening needs the password.
    bool NaSerwerze() const;
    // Connects with the main attachment's login and the password given (on
    // a server; the embedded engine needs none). True when it connected now,
    // false without an address or when already connected; a failed
    // connection raises kBrakDostepuDoArchiwum.
    bool OtwarcieArchiwum(const std::string& password = {});

    // The key procedure's first output, run on the archive.
    std::int64_t FetchKey(const std::string& procedure);

    // One archive transaction at a time.
    void StartTransaction();
    // First phase of the commit over both databases.
    void PrepareTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    bool InTransaction() const;
    Transaction& ArchiveTransaction();
    // Starts, runs the work, commits, runs onCommit; a failure of the work or
    // the commit rolls back, runs onRollback and is raised again; a failure
    // of onCommit is raised without a rollback.
    bool RunTransaction(const std::function<void()>& onRollback, const std::function<void()>& onCommit,
                        const std::function<void()>& work);

    // The work in a main transaction of its own, with the archive
    // transaction it starts beside it: the main commit is followed by the
    // archive's (prepared by the work when it writes there), a failure
    // rolls both back and is raised again.
    void TransakcjaObuBaz(const std::function<void()>& work);

    // Copies the rows the select reads from the source into the target
    // table under the same keys, non-null fields by name. A field with a
    // value that the target lacks raises "Brak pola <field> z tabeli <table>"
    // when the tables must match, else is dropped. Returns the rows copied.
    std::int64_t PrzepiszDane(Transaction& source, const std::string& select, const std::vector<Variant>& params,
                              Transaction& target, const std::string& table, bool tablesMustMatch = true);

    // Deletes the stay and its rows through the transaction (main or
    // archive). In the main database the warehouse items keep their rows and
    // only lose the stay and medical-record links; in the archive they go.
    void UsunPobyt(std::int64_t pacjent, std::int64_t pobyt, bool mainDatabase, Transaction& transaction,
                   const std::string& rodzaj);

    enum class Wynik { Przywrocono, Pominieto };
    // Restores one archived stay in a main transaction of its own; a stay
    // the main database has is skipped. With removal the archive's copy
    // goes in the same two-phase commit. Remarks (items not found) are
    // passed to the callback.
    Wynik PrzywrocPobyt(std::int64_t pobyt, bool usunZArchiwum,
                        const std::function<void(const std::string&)>& uwaga = {});
    // Moves one stay of the main database into the archive (its copy marked
    // W_ARCHIWUM_OD); a stay the archive has already is skipped.
    Wynik ArchiwizujPobyt(std::int64_t pobyt);

    // The stays of the archive with zgl_data in the years, of the patient
    // when above 0, in zgl_data order.
    std::vector<std::int64_t> PobytyArchiwum(int odRoku, int doRoku, std::int64_t pacjent);
    std::int64_t LiczbaPobytowPacjenta(std::int64_t pacjent);

private:
    struct Kopia;
    void KopiujPobyt(Transaction& source, Transaction& target, std::int64_t pacjent, std::int64_t pobyt,
                     const std::string& rodzaj, bool doArchiwum, const std::function<void(const std::string&)>& uwaga);
    const std::vector<std::string>& TargetColumns(Transaction& target, const std::string& table);

    TdmDataBase& session_;
    std::string address_;
    std::unique_ptr<Transaction> archive_;
    // Columns of each table per connection (the catalogue does not change
    // while a module lives).
    std::map<std::pair<const void*, std::string>, std::vector<std::string>> columns_;
};

} // namespace qel
