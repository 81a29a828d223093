#pragma once
// The download of the drug base from the vendor's services into the PHI_
// tables: sixteen lists, each record looked up by its key and updated or
// added, the counts of new, changed, removed and restored rows in the
// report, and a run recorded in PHI_ODCZYTY. A run is one transaction: the
// caller's, committed after the "T" row or rolled back on an error, after
// which the "N" row is written in a transaction of its own.
#include "QelDateTime.h"
#include "UslugiBazyLekow.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class Connection;
class Transaction;
struct LicznikiListy;

// The error of a run stopped by the user.
inline constexpr const char* kPrzerwaniePharmindex = "Przerwanie użytkownika - zapisy anulowano";

// The headings of the lists, in the order of the run.
const std::vector<std::string>& NaglowkiListPharmindex();

class TdmPharmindex_v7_4 {
public:
    explicit TdmPharmindex_v7_4(UslugiBazyLekow& uslugi);

    // One whole download in the given transaction; true when it succeeded.
    // On an error returns false with FError set and FLastError holding the
    // message; what was written stays in the transaction for the caller to
    // roll back.
    bool OdczytDanych(Transaction& t, bool zawszeWszystko);

    std::vector<std::string> FKomunikaty;        // the report lines
    std::function<void(long written)> FZdarzenie; // after every written record
    // Shown as each list starts: its heading.
    std::function<void(const std::string& heading)> FKrok;
    bool FError = false;
    std::string FLastError;
    std::string FModifiedFrom, FModifiedTo;
    // Today; the clock's date by default.
    std::function<TDateTime()> FDzis = [] { return Today(); };
    // Set from another thread to stop the run at the next record; cleared
    // by the caller before a run.
    std::atomic<bool> FPrzerwij{false};

private:
    struct Lista;
    void Krok(Transaction& t, const std::vector<const Lista*>& parts, long& written);
    void Czesc(Transaction& t, const Lista& lista, LicznikiListy& counts, long& written);
    UslugiBazyLekow& uslugi_;
};

// The run report row of PHI_ODCZYTY.
void ZapiszOdczytPharmindex(Transaction& t, TDateTime czas, std::int64_t kto, bool poprawny,
                            const std::vector<std::string>& opis);

// One stored run: its end, "T" or "N", and its report.
struct OdczytPharmindex {
    TDateTime Czas = 0;
    std::string Poprawny;
    std::string Opis;
};
// The runs after `od`, oldest first.
std::vector<OdczytPharmindex> OdczytyPharmindex(Transaction& t, TDateTime od);
// The same in a read-only transaction of its own.
std::vector<OdczytPharmindex> OdczytyPharmindex(Connection& db, TDateTime od);

// One run as the administrator starts it: the download and its "T" row
// committed together; on an error everything rolled back, the failure lines
// added to the report ("WYSTĄPIŁ BŁĄD : " with the message and "Dane
// wczytane przed błędem nie zostały zapamiętane") and the "N" row written in
// a transaction of its own. True when the run succeeded.
bool ImportujPharmindex(Connection& db, TdmPharmindex_v7_4& dm, bool zawszeWszystko, std::int64_t kto);

} // namespace qel
