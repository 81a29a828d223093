#pragma once
// A main database made by the updater's scripts with the program's session
// over it, rows of the four P1 parties written by plain SQL, the program's
// dictionaries the parties read, and a header-and-party document built the
// way every P1 document builder builds it (with the few header elements the
// CDA schema asks for and one empty section).
#include "P1_Osoby.h"
#include "QelClientDataSet.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelVariant.h"
#include "dDataBase.h"
#include "support/QelTempDatabase.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qel::test {

using Row = std::map<std::string, Variant>;

class P1PartiesDatabase {
public:
    P1PartiesDatabase();
    ~P1PartiesDatabase();

    void Insert(const std::string& table, const Row& row);
    void Exec(const std::string& sql, const std::vector<Variant>& params = {});

    // The base rows: firm 1 (a healthcare entity), its unit 10 (a cell with a
    // specialty), doctor 100, patient 1000 with PESEL; each may be changed
    // with the values given.
    void Firma(const Row& changes = {});
    void Zaklad(const Row& changes = {});
    void Osoba(const Row& changes = {});
    void Pacjent(const Row& changes = {}, std::int64_t klucz = 1000);

    // The context of a user logged in as person 100 in unit 10 of firm 1.
    P1Context Context();
    // The patient row as the patient module holds it.
    TQelClientDataSet& PacjentDataSet(std::int64_t klucz = 1000);

    TQelParamList params;
    TQelParamList variables;
    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<TdmDataBase> session;

private:
    std::unique_ptr<TQelSqlProvider> provider_;
    std::unique_ptr<TQelClientDataSet> pacjenci_;
};

// What a document of the tests names.
struct P1Header {
    std::string level = "1.3.1";
    TDateTime date = 0;   // 0: 5 March 2021
    bool specialty = true;
    bool referral = false;
    bool fullPayment = false;
};

// The header and the party blocks of a document for the four parties.
std::string BuildHeaderAndParties(const TP1_Firma& firma, const TP1_zaklad& zaklad, const TP1_LekarzPiel& lekarz,
                                  const TP1_Pacjent& pacjent, const P1Header& header = {});

} // namespace qel::test
