// The patient and the doctor of a clinic activity import record, found in
// the registers of a fresh database: by PESEL (only with its 11
// characters), by number (upper-cased) and by a 7-character number that
// ends one stored number after three characters (two such numbers refuse
// the record; "%" and "_" of the file are matched literally); the doctor by
// number, PESEL or licence symbol. A value longer than its column finds
// nothing. Also the label of a rejected record. The visits import writes a
// stay and its visit 1 numbered in the office's book; a record without a
// patient, with an admission date before 2000 or without a doctor is
// refused before anything is written; a rerun of the same visits adds
// nothing.
#include "QelCodePages.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "dImportPrzychodni.h"
#include "dSystem.h"
#include "oVovarevared.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Sets the default schema once for the whole program, before the first database is created.
class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

// Commits at once, so the rows are visible to the transactions opened afterwards.
void Exec(test::TempDatabase& db, const std::string& sql)
{
    Transaction tr(db.Db());
    ExecuteSql(tr, sql, {});
    tr.Commit();
}

// Reads one value in a read-only transaction of its own, so it sees what has been committed by
// then. NULL comes back as an empty text.
std::string Text(test::TempDatabase& db, const std::string& sql)
{
    Transaction tr(db.Db(), TransactionOptions{TransactionMode::ReadOnly});
    const Variant v = QueryValue(tr, sql, {});
    tr.Commit();
    return v.IsNull() ? std::string() : v.AsString();
}

// The key found, or the message raised.
template <typename F>
std::string Outcome(F&& find)
{
    // Either outcome becomes a text, so a table of cases can hold keys and messages side by side.
    // A function without a result returns 0 and gives "0" when nothing was raised; an exception
    // other than Error passes through and fails the test.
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
    // Numbers 102 and 103 differ only in their first three characters, so "1234567" fits both.
    // Numbers 104 and 105 differ there as little: one has "%" where the other has "8", and a
    // search that took "%" or "_" as a wildcard would find both.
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
    // A number of seven characters is compared with what follows the first three of a stored one:
    // "0000001" finds ABC0000001. A number longer than the column gives the ordinary not-found
    // message instead of a database error.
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
        // Names the case in a failure message, since one line of code checks them all.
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
    // The tries go in order: number, then PESEL, then symbol, and an unknown value passes on to
    // the next, so "X" with the symbol 7654321 gives 121. Unlike the patient, a doctor who is not
    // found gives 0 and no exception.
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
    // The PESEL goes into the label as it was in the file, even with 10 characters, and takes the
    // place of the number.
    EXPECT_EQ(OpisRekorduPrzychodni("Nowak", "Jan", "8501011234", "ABC", " z dnia : 2026-12-28"),
              "Nowak Jan (Pesel : 8501011234) z dnia : 2026-12-28");
    EXPECT_EQ(OpisRekorduPrzychodni("Nowak", "Jan", "", "ABC", " na dzień : 2026-12-29"),
              "Nowak Jan (Numer : ABC) na dzień : 2026-12-29");
    // With no names and no identifier the brackets are left out, while the space between surname
    // and first name remains, hence the two spaces at the start.
    EXPECT_EQ(OpisRekorduPrzychodni("", "", "", "", " z dnia : "), "  z dnia : ");
}

TEST(ImportPrzychodni, VisitsAreWrittenWithTheirStayAndBookNumberAndARerunAddsNothing)
{
    test::TempDatabase db;
    Exec(db, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (500, 'Dozodor ogólny', 'P')");
    Exec(db, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (501, 'Apteka', 'A')");
    Exec(db, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER) VALUES (101, 'Nowak', 'Jan', "
             "'85010112345', 'ABC0000001')");
    Exec(db, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, NUMER) VALUES (106, 'Lis', 'Ewa', 'IMP-7')");
    Exec(db, "INSERT INTO OSOBY (KLUCZ, NUMER, PESEL, SYMBOL) VALUES (120, 'L-1', '44051401359', '1234567')");
    Exec(db, "INSERT INTO OSOBY (KLUCZ, NUMER, PESEL, SYMBOL) VALUES (121, 'L-2', NULL, '7654321')");
    TdmSystem system(db.Db(), {});
    TdmImportWizyt dm(system, 121);
    // The check refuses to start until an office is set. The wrapped call has no key to return, so
    // the lambda returns 0.
    EXPECT_EQ(Outcome([&] {
                  dm.SprawdzPrzedImportem();
                  return 0;
              }),
              "Brak dozodoru");
    dm.UstawDozodor(500);
    EXPECT_EQ(dm.Obiekt().IntOf("Dozodor"), 500);
    EXPECT_EQ(dm.Obiekt().TextOf("NazwaDozodoru"), "Dozodor ogólny");
    // Used for records that give no doctor number. A number that is given but unknown, as in the
    // fourth record, does not fall back to it.
    dm.DomyslnyNumerLekarza = "L-2";
    const TDateTime dzien = EncodeDate(2026, 12, 21);
    // Times are fractions of a day: 0.375 is 09:00, 0.5 is 12:00 and 0.7 is 16:48. The fifth
    // record is found by the last seven characters of ABC0000001 and takes the default doctor. The
    // seventh is refused for its missing surname although its number is known.
    const std::vector<WizytaImportu> plik{
        {"Nowak", "Jan", "85010112345", "", dzien + 0.375, "L-1", "", ""},
        // No number: the default one is sought before the PESEL.
        {"Lis", "Ewa", "", "imp-7", dzien + 0.5, "", "44051401359", ""},
        {"Lis", "Ewa", "", "IMP-7", EncodeDate(1999, 12, 31), "L-1", "", ""},
        {"Lis", "Ewa", "", "IMP-7", dzien + 0.6, "X", "", "9999999"},
        {"Nowak", "Jan", "", "0000001", dzien + 0.7, "", "", ""},
        {"Obcy", "Adam", "", "BRAK", dzien, "L-1", "", ""},
        {"", "Ewa", "", "IMP-7", dzien, "L-1", "", ""},
        {"Nowak", "Jan", "85010112345", "", 0, "L-1", "", ""},
    };
    auto run = [&] {
        std::vector<std::string> remarks;
        // All records share one transaction. An Error is caught inside it, so a refused record
        // does not stop the ones after it, and those already written stay.
        system.RunTransaction([&] {
            int n = 0;
            for (const WizytaImportu& w : plik) {
                ++n;
                try {
                    // The callback can change the visit before it is stored. It sets PODSTAWA to N
                    // for the fifth record, while the other two written visits keep B.
                    dm.Zapisz(w, [&](TQelClientDataSet& rp, TQelClientDataSet&) {
                        // A mapped value overrides the default.
                        if (w.numer == "0000001")
                            rp.FieldByName("PODSTAWA").SetAsString("N");
                    });
                } catch (const Error& e) {
                    // Clears what the refused record may have left in the module, because the next
                    // record goes through the same object.
                    dm.Anuluj();
                    remarks.push_back(std::to_string(n) + ": " + e.what());
                }
            }
        });
        return remarks;
    };
    EXPECT_EQ(run(), (std::vector<std::string>{"3: Brak lub błędna data przyjęcia",
                                               "4: Brak danych lekarza przyjmującego",
                                               "6: Brak pacjenta w systemie",
                                               "7: Brak/błędne dane identyfikacyjne",
                                               "8: Brak lub błędna data przyjęcia"}));
    // LIST joins the rows in the order in which the inner query sorts them, here by admission
    // time. It returns a blob, so the cast makes it an ordinary text of limited length.
    const std::string visits =
        "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT R.PACJENT || ' ' || R.ZAKLAD || ' ' || R.WIZYTA || "
        "' ' || R.ROK || '/' || R.NUMER || ' ' || R.PRZ_OSOBA || ' ' || R.PRZ_DATA || ' ' || R.PODSTAWA || ' ' || "
        "R.DOK_UBEZP_TYP_INSTYTUCJI || ' stay ' || P.PACJENT || ' ' || P.RODZAJ || ' ' || P.ZGL_ZAKLAD || ' ' || "
        "P.ZGL_OSOBA || ' ' || P.ZGL_ROK || ' ' || P.ZGL_DATA AS W FROM RUCHPRZYCHODNI R JOIN POBYTY P ON P.KLUCZ = "
        "R.POBYT ORDER BY R.PRZ_DATA)";
    // Numbers in the office's book run from 2026/1 to 2026/3 in the order of writing. Doctor 121
    // in the second and third visit comes from the default number L-2.
    const std::string expected =
        "101 500 1 2026/1 120 2026-12-21 09:00:00.0000 B P stay 101 A 500 120 2026 2026-12-21 09:00:00.0000|"
        "106 500 1 2026/2 121 2026-12-21 12:00:00.0000 B P stay 106 A 500 121 2026 2026-12-21 12:00:00.0000|"
        "101 500 1 2026/3 121 2026-12-21 16:48:00.0000 N P stay 101 A 500 121 2026 2026-12-21 16:48:00.0000";
    EXPECT_EQ(Text(db, visits), expected);
    // Three visits with three different stays: the two visits of patient 101 on one day do not
    // share one.
    EXPECT_EQ(Text(db, "SELECT COUNT(*) || ' ' || COUNT(DISTINCT POBYT) FROM RUCHPRZYCHODNI"), "3 3");

    // The same file again: every visit is already there.
    EXPECT_EQ(run(), (std::vector<std::string>{"1: Wizyta jest już zapisana", "2: Wizyta jest już zapisana",
                                               "3: Brak lub błędna data przyjęcia",
                                               "4: Brak danych lekarza przyjmującego",
                                               "5: Wizyta jest już zapisana", "6: Brak pacjenta w systemie",
                                               "7: Brak/błędne dane identyfikacyjne",
                                               "8: Brak lub błędna data przyjęcia"}));
    EXPECT_EQ(Text(db, visits), expected);
    // A stay without a visit would not show up in the joined query, so the stays are counted by
    // themselves.
    EXPECT_EQ(Text(db, "SELECT COUNT(*) FROM POBYTY"), "3");
}

TEST(ImportPrzychodni, ProceduresGoToTheFirstVisitOfTheDayUnderTheirDictionarySymbol)
{
    test::TempDatabase db;
    Exec(db, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (500, 'Dozodor ogólny', 'P')");
    Exec(db, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER) VALUES (101, 'Nowak', 'Jan', "
             "'85010112345', 'ABC0000001')");
    Exec(db, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, NUMER) VALUES (106, 'Lis', 'Ewa', 'IMP-7')");
    Exec(db, "INSERT INTO OSOBY (KLUCZ, NUMER) VALUES (120, 'L-1')");
    Exec(db, "INSERT INTO OSOBY (KLUCZ, NUMER) VALUES (121, 'L-2')");
    // The dictionary symbol is a code and a suffix joined by an underscore, so "89.00" with no
    // suffix has to match "89.00_".
    Exec(db, "INSERT INTO PROCEDURY (KLUCZ, SYMBOL, NAZWA) VALUES (700, '89.00_', 'Porada')");
    TdmSystem system(db.Db(), {});
    const TDateTime dzien = EncodeDate(2026, 12, 21);
    {
        // Two visits of the patient that day, the earlier one by L-1.
        TdmImportWizyt wizyty(system, 121);
        wizyty.UstawDozodor(500);
        system.RunTransaction([&] {
            // The later visit is written first, so the first visit of the day has to be found by
            // its time and not by the order of writing.
            wizyty.Zapisz({"Nowak", "Jan", "85010112345", "", dzien + 0.5, "L-2", "", ""}, {});
            wizyty.Zapisz({"Nowak", "Jan", "85010112345", "", dzien + 0.375, "L-1", "", ""}, {});
        });
    }
    TdmImportProcedur dm(system, 121);
    EXPECT_EQ(Outcome([&] {
                  dm.SprawdzPrzedImportem();
                  return 0;
              }),
              "Brak dozodoru");
    dm.UstawDozodor(500);
    std::vector<ProceduraImportu> plik(6);
    // Goes to the 09:00 visit. The quantity 0 is stored as 1, and with no doctor given the visit's
    // own, 120, is taken. The time 0.6 is kept as 14:24.
    plik[0] = {"85010112345", "", "89.00", "", "", dzien + 0.6, 0, "", "", "", ""};
    // Not in the dictionary yet: "88.76" and "usg" become the symbol 88.76_USG, entered with the
    // given name. The patient's number is matched in capitals, and L-2 gives doctor 121.
    plik[1] = {"", "abc0000001", "88.76", "usg", "USG jamy brzusznej", dzien, 2, "bez uwag", "L-2", "", ""};
    // Patient 106 has no visit that day. The record is refused, and its new code must not stay in
    // the dictionary.
    plik[2] = {"", "IMP-7", "99.99", "", "Nowa procedura", dzien, 1, "", "", "", ""};
    // The code is not in the dictionary and the record brings no name to add it with, so it is
    // refused.
    plik[3] = {"85010112345", "", "11.11", "", "", dzien, 1, "", "", "", ""};
    plik[4] = {"85010112345", "", "89.00", "", "", EncodeDate(1999, 6, 1), 1, "", "", "", ""};
    plik[5] = {"", "NIEMA", "89.00", "", "", dzien, 1, "", "", "", ""};
    auto run = [&] {
        std::vector<std::string> remarks;
        system.RunTransaction([&] {
            int n = 0;
            for (const ProceduraImportu& p : plik) {
                ++n;
                try {
                    dm.Zapisz(p);
                } catch (const Error& e) {
                    dm.Anuluj();
                    remarks.push_back(std::to_string(n) + ": " + e.what());
                }
            }
        });
        return remarks;
    };
    // Kept apart because the second run must refuse the same four records again.
    const std::vector<std::string> refused{"3: Brak wizyty w gabinecie we wskazanym dniu",
                                           "4: Brak danych o wykonanej procedurze",
                                           "5: Brak lub błędna data wykonania", "6: Brak pacjenta w systemie"};
    EXPECT_EQ(run(), refused);
    // The procedure is joined to its visit by stay, visit number and office, so the admission time
    // in the output shows which of the two visits it went to.
    const std::string records =
        "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT H.PACJENT || ' ' || R.PRZ_DATA || ' ' || "
        "TRIM(P.SYMBOL) || ' ' || TRIM(P.NAZWA) || ' ' || H.OSOBA || ' ' || H.ILOSC || ' ' || COALESCE(H.UWAGI, '-') "
        "|| ' ' || H.DATA AS W FROM HISTORIA H JOIN RUCHPRZYCHODNI R ON R.POBYT = H.POBYT AND R.WIZYTA = H.WIZYTA AND "
        "R.ZAKLAD = H.ZAKLAD JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA ORDER BY P.SYMBOL)";
    const std::string expected =
        "101 2026-12-21 09:00:00.0000 88.76_USG USG jamy brzusznej 121 2 bez uwag 2026-12-21 00:00:00.0000|"
        "101 2026-12-21 09:00:00.0000 89.00_ Porada 120 1 - 2026-12-21 14:24:00.0000";
    EXPECT_EQ(Text(db, records), expected);
    // The refused records added nothing to the dictionary.
    const std::string dictionary = "SELECT CAST(LIST(TRIM(SYMBOL), '|') AS VARCHAR(4000)) FROM (SELECT SYMBOL FROM "
                                   "PROCEDURY ORDER BY SYMBOL)";
    EXPECT_EQ(Text(db, dictionary), "88.76_USG|89.00_");

    // The same file again: both procedures are already recorded.
    std::vector<std::string> again{"1: Procedura jest już zapisana", "2: Procedura jest już zapisana"};
    // Records 1 and 2 come before 3 to 6 in the file, so appending the earlier refusals keeps the
    // order of the remarks.
    again.insert(again.end(), refused.begin(), refused.end());
    EXPECT_EQ(run(), again);
    EXPECT_EQ(Text(db, records), expected);
    EXPECT_EQ(Text(db, dictionary), "88.76_USG|89.00_");
}

TEST(ImportPrzychodni, CurrentOrdersAreBookedOnTheDoctorsDutyOfTheChosenType)
{
    test::TempDatabase db;
    Exec(db, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (500, 'Dozodor ogólny', 'P', 'T')");
    Exec(db, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (510, 'Rejestracja', 'R')");
    Exec(db, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER) VALUES (101, 'Nowak', 'Jan', "
             "'85010112345', 'ABC0000001')");
    Exec(db, "INSERT INTO OSOBY (KLUCZ, NUMER, GRUPA) VALUES (120, 'L-1', 'L')");
    Exec(db, "INSERT INTO OSOBY (KLUCZ, NUMER, GRUPA) VALUES (121, 'L-2', 'L')");
    Exec(db, "INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA) VALUES ('TDZ', 'PORA', 'Porady')");
    Exec(db, "INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA) VALUES ('TDZ', 'ZAB', 'Zabiegi')");
    // L-1 on duty of type PORA on the 29th and 30th, of type ZAB on the 29th.
    Exec(db, "INSERT INTO DYZUR (KLUCZ, OSOBA, ZAKLAD, TYP_DYZURU, DATA_OD) VALUES (801, 120, 500, 'PORA', "
             "'2026-12-29 08:00')");
    Exec(db, "INSERT INTO DYZUR (KLUCZ, OSOBA, ZAKLAD, TYP_DYZURU, DATA_OD) VALUES (802, 120, 500, 'PORA', "
             "'2026-12-30 08:00')");
    // The same doctor, office and day as duty 801 but another type, so the order for the 29th
    // shows whether the chosen type is obeyed.
    Exec(db, "INSERT INTO DYZUR (KLUCZ, OSOBA, ZAKLAD, TYP_DYZURU, DATA_OD) VALUES (803, 120, 500, 'ZAB', "
             "'2026-12-29 14:00')");
    TdmSystem system(db.Db(), {});
    TdmImportZlecen dm(system, 121);
    const TDateTime dzis = EncodeDate(2026, 12, 28);
    // The clock is fixed at 14:24 on the 28th. The third record is for 00:14 that day: its hour
    // has passed but its day has not, so it is not skipped as old and goes on to the search for a
    // duty.
    dm.Dzis = [&] { return dzis + 0.6; };
    // Gives "0" when the check passes. The calls below show the order in which it asks: office,
    // duty type, registration.
    const auto sprawdz = [&] {
        return Outcome([&] {
            dm.SprawdzPrzedImportem();
            return 0;
        });
    };
    EXPECT_EQ(sprawdz(), "Brak dozodoru");
    dm.UstawDozodor(500);
    // PORA has two duties ahead and is still offered once.
    EXPECT_EQ(dm.TypyDyzurow(dzis), (std::vector<std::pair<std::string, std::string>>{{"PORA", "Porady"},
                                                                                      {"ZAB", "Zabiegi"}}));
    EXPECT_EQ(sprawdz(), "Brak typu dyżuru");
    dm.UstawTypDyzuru("PORA");
    EXPECT_EQ(sprawdz(), "Brak rejestracji");
    dm.UstawRejestracje(510);
    EXPECT_EQ(sprawdz(), "0");

    const TDateTime rejestracja = dzis - 3;
    // An order goes to the doctor's duty of the chosen type on the same day: the first, for the
    // 29th at 09:36, to duty 801, and the last, for the 30th at 12:00, to 802. The hour need not
    // be the one at which the duty starts.
    const std::vector<ZlecenieImportu> plik{
        {"Nowak", "Jan", "85010112345", "", rejestracja, dzis + 1 + 0.4, "L-1", "", ""},
        {"Nowak", "Jan", "85010112345", "", rejestracja, dzis - 1 + 0.4, "L-1", "", ""},    // yesterday
        {"Nowak", "Jan", "85010112345", "", rejestracja, dzis + 0.01, "L-1", "", ""},        // today, no duty
        {"Nowak", "Jan", "85010112345", "", rejestracja, dzis + 2 + 0.5, "L-2", "", ""},     // L-2 has none
        {"Nowak", "Jan", "85010112345", "", EncodeDate(1999, 5, 5), dzis + 2, "L-1", "", ""},
        {"Nowak", "Jan", "85010112345", "", rejestracja, dzis + 2 + 0.5, "X", "", ""},
        {"Nowak", "Jan", "", "ABC0000001", rejestracja, dzis + 2 + 0.5, "L-1", "", ""},
    };
    auto run = [&] {
        std::vector<std::string> remarks;
        int pominiete = 0;
        system.RunTransaction([&] {
            int n = 0;
            for (const ZlecenieImportu& z : plik) {
                ++n;
                try {
                    // False means the order was passed over without an error, as yesterday's is;
                    // it is counted, while a refusal becomes a remark.
                    if (!dm.Zapisz(z, {}))
                        ++pominiete;
                } catch (const Error& e) {
                    dm.Anuluj();
                    remarks.push_back(std::to_string(n) + ": " + e.what());
                }
            }
        });
        remarks.push_back("skipped " + std::to_string(pominiete));
        return remarks;
    };
    EXPECT_EQ(run(), (std::vector<std::string>{"3: Brak dyżuru lekarskiego w podanym dniu",
                                               "4: Brak dyżuru lekarskiego w podanym dniu",
                                               "5: Brak lub błędna data rejestracji",
                                               "6: Brak danych lekarza przyjmującego", "skipped 1"}));
    const std::string orders =
        "SELECT CAST(LIST(W, '|') AS VARCHAR(4000)) FROM (SELECT Z.PACJENT || ' ' || Z.ZAKLAD || ' ' || Z.DYZUR || ' "
        "' || Z.TYP || Z.RODZAJ || Z.STAN || ' ' || Z.W_KOLEJCE || ' ' || Z.ZLC_OSOBA || ' ' || Z.ZLC_ZAKLAD || ' ' || "
        "Z.WYK_ZAKLAD || ' ' || Z.DO_KOGO || ' ' || Z.DATA || ' ' || Z.NA_KIEDY || ' stay ' || P.RODZAJ || ' ' || "
        "P.ZGL_ZAKLAD || ' ' || P.ZGL_OSOBA || ' ' || P.ZGL_DATA AS W FROM ZLECENIA Z JOIN POBYTY P ON P.KLUCZ = "
        "Z.POBYT ORDER BY Z.NA_KIEDY)";
    // Person 121 is the one given to the module's constructor, 510 was set with UstawRejestracje
    // and 500 with UstawDozodor, and 120 is the doctor found by L-1. The date 2026-12-25 is the
    // registration date, three days before the fixed day.
    const std::string expected =
        "101 510 801 BJD N 121 510 500 120 2026-12-25 00:00:00.0000 2026-12-29 09:36:00.0000 stay A 510 121 "
        "2026-12-25 00:00:00.0000|"
        "101 510 802 BJD N 121 510 500 120 2026-12-25 00:00:00.0000 2026-12-30 12:00:00.0000 stay A 510 121 "
        "2026-12-25 00:00:00.0000";
    EXPECT_EQ(Text(db, orders), expected);

    // The same file again: both orders are already booked.
    EXPECT_EQ(run(), (std::vector<std::string>{"1: Zlecenie jest już zapisane",
                                               "3: Brak dyżuru lekarskiego w podanym dniu",
                                               "4: Brak dyżuru lekarskiego w podanym dniu",
                                               "5: Brak lub błędna data rejestracji",
                                               "6: Brak danych lekarza przyjmującego",
                                               "7: Zlecenie jest już zapisane", "skipped 1"}));
    EXPECT_EQ(Text(db, orders), expected);
    // Two orders, two stays: the refused, skipped and repeated records left none behind.
    EXPECT_EQ(Text(db, "SELECT COUNT(*) FROM POBYTY"), "2");
}

// A database kept in DOS 852 (the workstation's setting DOS): the duty types
// of the office are offered with their Polish letters.
TEST(ImportPrzychodni, TheDutyTypesOfADos852DatabaseAreOfferedInPolishLetters)
{
    // Columns without a character set keep the DOS 852 bytes, as an old
    // installation's do.
    test::TempDatabaseOptions options;
    // With NONE Firebird converts nothing, so the bytes go in and come out as they are, and the
    // program has to know their coding.
    options.charset = "NONE";
    options.defaultCharset = "NONE";
    options.schema = test::DbSchema::Main;
    auto db = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, options);
    // Set before the module is created and in force to the end of the test, so the names read
    // below are taken as DOS 852.
    ScopedTextCoding coding(TextCoding::Dos852);
    const auto exec = [&](const std::string& sql, const std::vector<Variant>& params) {
        Transaction tr(db->Db());
        ExecuteSql(tr, sql, params);
        tr.Commit();
    };
    exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (500, 'Dozodor', 'P', 'T')", {});
    exec("INSERT INTO OSOBY (KLUCZ, NUMER, GRUPA) VALUES (120, 'L-1', 'L')", {});
    std::int64_t dyzur = 800;
    for (const auto& [ident, nazwa] : {std::pair{"PORA", "Porady ogólne"}, std::pair{"ZAB", "Zabiegi łóżkowe"}}) {
        // The name goes in as a parameter already converted to DOS 852 bytes. Written straight
        // into the statement, the UTF-8 of the literal would be stored instead.
        exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA) VALUES ('TDZ', ?, ?)",
             {Variant(std::string(ident)), Variant(FromUtf8(nazwa, kCodePageDos852))});
        exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ZAKLAD, TYP_DYZURU, DATA_OD) VALUES (?, 120, 500, ?, "
             "'2026-12-29 08:00')",
             {Variant(++dyzur), Variant(std::string(ident))});
    }
    TdmSystem system(db->Db(), {});
    TdmImportZlecen dm(system, 120);
    dm.UstawDozodor(500);
    // The expected names are UTF-8, so equality shows that they were converted on reading and not
    // passed on as raw bytes.
    EXPECT_EQ(dm.TypyDyzurow(EncodeDate(2026, 12, 28)),
              (std::vector<std::pair<std::string, std::string>>{{"PORA", "Porady ogólne"},
                                                                {"ZAB", "Zabiegi łóżkowe"}}));
}
