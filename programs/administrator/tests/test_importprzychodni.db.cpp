// The patient and the doctor of a clinic activity import record, found in
// the registers of a fresh database: by PESEL (only with its 11
// characters), by number (upper-cased) and by a 7-character number that
// ends one stored number after three characters (two such numbers refuse
// the record; "%" and "_" of the file are matched literally); the doctor by
// number, PESEL or licence symbol. A value longer than its column finds
// nothing. Also the label of a rejected record.
#include "QelErrors.h"
#include "QelFirebird.h"
#include "dImportPrzychodni.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

void Exec(test::TempDatabase& db, const std::string& sql)
{
    Transaction tr(db.Db());
    ExecuteSql(tr, sql, {});
    tr.Commit();
}

// The key found, or the message raised.
template <typename F>
std::string Outcome(F&& find)
{
    try {
        return std::to_string(find());
    } catch (const Error& e) {
        return e.what();
    }
}

} // namespace

TEST(ImportPrzychodni, ThePatientIsFoundByPeselNumberOrTheEndOfAStoredNumber)
{
    test::TempDatabase db;
    for (const char* row : {"(101, '85010112345', 'ABC0000001')", "(102, NULL, 'XYZ1234567')",
                            "(103, NULL, 'QWE1234567')", "(104, NULL, 'KLM12%4567')", "(105, NULL, 'KLM1284567')",
                            "(106, NULL, 'IMP-7')"})
        Exec(db, std::string("INSERT INTO PACJENCI (KLUCZ, PESEL, NUMER) VALUES ") + row);
    TdmSystem system(db.Db(), {});
    TdmImportPrzychodni dm(system);
    struct Case {
        const char* pesel;
        const char* numer;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"85010112345", "", "101"},
        {"85010112345", "XYZ1234567", "101"},    // the PESEL wins over the number
        {"", "xyz1234567", "102"},               // upper-cased
        {"", "imp-7", "106"},
        {"8501011234", "0000001", "101"},        // a short PESEL is not used; one number ends with it
        {"8501011234", "", "Brak/błędne dane identyfikacyjne"},
        {"", "", "Brak/błędne dane identyfikacyjne"},
        {"", "1234567", "Niejednoznaczny identyfikator pacjenta"},
        {"", "12%4567", "104"},                  // "%" matches only itself
        {"", "12_4567", "Brak pacjenta w systemie"},
        {"", "0000002", "Brak pacjenta w systemie"},
        {"99999999999", "NIEMA", "Brak pacjenta w systemie"},
        {"", "C0000001", "Brak pacjenta w systemie"}, // only a 7-character number is matched at the end
        {"", "NUMER-DLUZSZY-NIZ-KOLUMNA", "Brak pacjenta w systemie"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pesel) + "|" + c.numer);
        EXPECT_EQ(Outcome([&] { return dm.Pacjent(c.pesel, c.numer); }), c.expected);
    }
}

TEST(ImportPrzychodni, TheDoctorIsFoundByNumberPeselOrSymbol)
{
    test::TempDatabase db;
    Exec(db, "INSERT INTO OSOBY (KLUCZ, NUMER, PESEL, SYMBOL) VALUES (120, 'L-1', '44051401359', '1234567')");
    Exec(db, "INSERT INTO OSOBY (KLUCZ, NUMER, PESEL, SYMBOL) VALUES (121, 'L-2', NULL, '7654321')");
    TdmSystem system(db.Db(), {});
    TdmImportPrzychodni dm(system);
    struct Case {
        const char* id;
        const char* pesel;
        const char* symbol;
        std::int64_t expected;
    };
    const std::vector<Case> cases{
        {"L-2", "44051401359", "", 121},   // the number first
        {"", "44051401359", "7654321", 120},
        {"X", "", "7654321", 121},
        {"X", "1", "2", 0},
        {"", "", "", 0},
        {"NUMER-DLUZSZY-NIZ-KOLUMNA-OSOB", "", "SYMBOL-DLUZSZY-NIZ-KOLUMNA-OSOB", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + "|" + c.pesel + "|" + c.symbol);
        EXPECT_EQ(dm.Lekarz(c.id, c.pesel, c.symbol), c.expected);
    }
}

TEST(ImportPrzychodni, ARejectedRecordIsLabelledByNamePeselOrNumberAndDate)
{
    EXPECT_EQ(OpisRekorduPrzychodni("Nowak", "Jan", "8501011234", "ABC", " z dnia : 2026-12-28"),
              "Nowak Jan (Pesel : 8501011234) z dnia : 2026-12-28");
    EXPECT_EQ(OpisRekorduPrzychodni("Nowak", "Jan", "", "ABC", " na dzień : 2026-12-29"),
              "Nowak Jan (Numer : ABC) na dzień : 2026-12-29");
    EXPECT_EQ(OpisRekorduPrzychodni("", "", "", "", " z dnia : "), "  z dnia : ");
}
