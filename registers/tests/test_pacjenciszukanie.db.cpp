// Finding patients: the statements each search mode builds (typed values
// only ever parameters), and each mode run on a database made by the
// updater's scripts.
#include "dPacjenci.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "support/RegisterDatabaseTest.h"

#include "QelFirebird.h"
#include "QelIndexStatistics.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qel;

namespace {

using Fill = std::function<void(TQelOpenDataObject&)>;

// Flattens the parameters for comparison, for example "7|12". An empty value at the front leaves
// no trace, since the separator is added just when the text already has something in it.
std::string Joined(const std::vector<Variant>& params)
{
    std::string s;
    for (const Variant& v : params)
        s += (s.empty() ? "" : "|") + v.AsString();
    return s;
}

// Builds the statement without a database. An error thrown by the builder reaches the caller,
// which the refusal tests use.
ZapytaniePacjentow Build(const std::string& state, const Fill& fill, OpcjeSzukaniaPacjentow opcje = {})
{
    TQelOpenDataObject w;
    w.SetState(state);
    fill(w);
    return BudujSzukaniePacjentow(w, opcje);
}

// The same day some years earlier (28 February for a 29th).
TDateTime YearsBack(TDateTime day, int years)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(day, y, m, d);
    // 29 February does not exist in most years, so it becomes the 28th, even when the target year
    // is a leap year: 29 February 2024 less 4 years gives 28 February 2020.
    return EncodeDate(y - years, m, m == 2 && d == 29 ? 28 : d);
}

void Set(TQelOpenDataObject& w, const char* name, Variant v) { w.FieldByName(name).SetValue(std::move(v)); }

// Compares the whole text, line breaks included, and the parameters in the order of their question
// marks. A change to the layout of a statement has to be repeated here.
TEST(SzukaniePacjentow, StatementsOfTheThreeModes)
{
    // COALESCE keeps a missing name from turning the whole key into NULL. Character 1 sorts before
    // any letter, so surname Nowak with any first name comes before Nowakowa. The index named in
    // the plan test further down serves this search, so the text must stay the same as in its
    // definition.
    const std::string kNameUpper = "UPPER(COALESCE(P.Nazwisko, '')) || ASCII_CHAR(1) || UPPER(COALESCE(P.Imie, ''))";
    struct Case {
        const char* name;
        std::string state;
        Fill fill;
        std::string sql, params;
    } cases[] = {
        {"surname in lower case, active only", "SZUKANIE",
         [](auto& w) {
             Set(w, "NazwiskoImie", Variant("kowal"));
             // Active takes in patients whose flag was never set, hence the IS NULL branch.
             // Inactive, tested below, asks for 'N' alone.
             Set(w, "Aktywnosc", Variant("T"));
         },
         "SELECT * FROM Pacjenci P\nWHERE P.Klucz <> 0 AND ((" + kNameUpper +
             " STARTING WITH ?) AND (P.Aktywny IS NULL OR P.Aktywny = 'T'))\nORDER BY " + kNameUpper,
         "KOWAL"},
        {"PESEL cut at the semicolon, of the clinic's patients with a number", "SZUKANIE",
         [](auto& w) {
             Set(w, "Rodzaj", Variant("pesel"));
             // The semicolon and what follows are dropped. The same value goes in twice: Firebird
             // can use an index for STARTING WITH a parameter but not for LIKE, while LIKE without
             // a wildcard matches the whole number.
             Set(w, "Pozostale", Variant("80010112357;Nowak"));
             Set(w, "PacjenciPoradni", Variant(true));
             // Clinic and number are tested inside EXISTS, so the join table cannot repeat a
             // patient in the result.
             Set(w, "PoradniaPacjenta", Variant(std::int64_t{7}));
             Set(w, "NumerPoradni", Variant("12"));
         },
         "SELECT * FROM Pacjenci P\nWHERE P.Klucz <> 0 AND (UPPER(P.PESEL) STARTING WITH ? AND UPPER(P.PESEL) LIKE ? "
         "AND EXISTS (SELECT 1 FROM PacjenciPoradni PP WHERE PP.Pacjent = P.Klucz AND PP.Zaklad = ? AND PP.Numer = "
         "?))\nORDER BY P.Nazwisko, P.Imie",
         "80010112357|80010112357|7|12"},
        {"a typed wildcard and quote stay in the value", "SZUKANIE",
         [](auto& w) {
             Set(w, "Rodzaj", Variant("DOWOD"));
             // The text begins with a wildcard, so there is no fixed beginning for STARTING WITH
             // and LIKE stands alone.
             Set(w, "Pozostale", Variant("%' OR 1=1 --"));
             Set(w, "Aktywnosc", Variant("N"));
         },
         "SELECT * FROM Pacjenci P\nWHERE P.Klucz <> 0 AND ((UPPER(P.DOWOD) LIKE ?) AND P.Aktywny = 'N')\nORDER BY "
         "P.Nazwisko, P.Imie",
         "%' OR 1=1 --"},
        {"declaration number", "SZUKANIE",
         [](auto& w) {
             Set(w, "Rodzaj", Variant("Deklaracja"));
             Set(w, "Pozostale", Variant("42"));
         },
         "SELECT * FROM Pacjenci P\nWHERE P.Klucz <> 0 AND (EXISTS (SELECT 1 FROM DeklaracjeNFZ D WHERE D.Pacjent = "
         "P.Klucz AND D.Numer = ?))\nORDER BY P.Nazwisko, P.Imie",
         "42"},
        {"nothing typed, clinic box off: nothing", "SZUKANIE",
         [](auto& w) {
             // A clinic without its box ticked is no condition, and the active flag by itself is
             // not enough to search on. The statement comes back empty.
             Set(w, "PoradniaPacjenta", Variant(std::int64_t{7}));
             Set(w, "Aktywnosc", Variant("T"));
         },
         "", ""},
        {"printout of the day's own statements with a saved condition", "DRUKWYKAZUPACJENTOW",
         [](auto& w) {
             Set(w, "TrybEWUS", Variant(std::int64_t{2}));
             // Noon is given on purpose: the time is cut off and the day becomes the half-open
             // range from 4 March up to, but not including, 5 March.
             Set(w, "DataEWUS", Variant::FromDateTime(EncodeDate(2026, 3, 4) + 0.5));
             // The saved condition is put in brackets, so an OR inside it cannot loosen the
             // conditions before it. Its parameters follow the two dates.
             Set(w, "Sql", Variant("P.Plec = ?"));
             Set(w, "SqlParams", Variant("K"));
             // The order is rebuilt and not copied: "p.Numer desc" comes out as "P.Numer DESC".
             Set(w, "Order", Variant("p.Numer desc, P.Nazwisko"));
         },
         "SELECT * FROM Pacjenci P\nWHERE P.Klucz > 0 AND (EXISTS (SELECT 1 FROM Odpowiedzi_ewus E WHERE E.Pacjent "
         "= P.Klucz AND E.Data_cwu >= ? AND E.Data_cwu < ? AND E.Test_cwu = 'OSW') AND (P.Plec = ?))\nORDER BY "
         "P.Numer DESC, P.Nazwisko",
         "2026-03-04|2026-03-05|K"},
        {"printout without conditions", "DRUKWYKAZUPACJENTOW", [](auto& w) { Set(w, "TrybEWUS", Variant(std::int64_t{9})); },
         "SELECT * FROM Pacjenci P\nWHERE P.Klucz > 0\nORDER BY P.Nazwisko, P.Imie", ""},
        {"SMS of booked visits, women up to 2 years", "SMSMAIL",
         [](auto& w) {
             // Booked visits bring in the joins and the extra columns. The state 'D' is the first
             // parameter because the join stands before the WHERE part.
             Set(w, "SMSMailUwzgledniajKolejki", Variant(true));
             Set(w, "SMSMailDataPocz", Variant::FromDateTime(EncodeDate(2026, 3, 1)));
             // The last day counts in full, so the parameter is the day after it, 1 April.
             Set(w, "SMSMailDataKon", Variant::FromDateTime(EncodeDate(2026, 3, 31)));
             Set(w, "SMSMailOsoba", Variant(std::int64_t{5}));
             Set(w, "PlecPacjenta", Variant("K"));
             Set(w, "WiekPacjenta", Variant(true));
             // Up to 2 completed years means a third birthday still to come, so the parameter is
             // -(2 + 1) = -3. On 10 March 2026 the earliest birth date accepted is 11 March 2023.
             Set(w, "WiekDo", Variant(std::int64_t{2}));
             Set(w, "UwzgledniacTypSMSMail", Variant(true));
             // Type M asks for patients with a mail address that is neither NULL nor empty.
             Set(w, "TypSMSMail", Variant("M"));
             // With 2, just an outright 'N' shuts a patient out, and consent that was never
             // recorded passes.
             Set(w, "SMSMarketing", Variant(std::int64_t{2}));
         },
         "SELECT P.*,\n  Zl.Na_kiedy AS Zl_Na_kiedy,\n  ZK.Nazwa AS ZK_Nazwa, OS.Nazwisko AS OS_Nazwisko, OS.Imie AS "
         "OS_Imie\nFROM\n  Pacjenci P JOIN Zlecenia ZL\n  ON Zl.Pacjent = P.Klucz AND Zl.Typ IN ('B', 'G', 'A') AND "
         "Zl.Stan = ?\n  JOIN Zaklady ZK ON ZK.Klucz = Zl.Wyk_zaklad\n  JOIN Osoby OS ON OS.Klucz = Zl.Do_kogo\nWHERE "
         "P.Klucz > 0 AND ((P.AdrMail IS NOT NULL AND P.AdrMail <> '') AND P.Plec = ? AND P.DataUrodzenia >= "
         "DATEADD(DAY, 1, DATEADD(YEAR, ?, CURRENT_DATE)) AND Zl.Na_kiedy >= ? AND Zl.Na_kiedy < ? AND Zl.Do_kogo = ? "
         "AND (P.Zgoda_marketing IS NULL OR P.Zgoda_marketing <> 'N'))\nORDER BY P.Nazwisko, P.Imie, Zl.Na_kiedy",
         "D|K|-3|2026-03-01|2026-04-01|5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZapytaniePacjentow z = Build(c.state, c.fill);
        EXPECT_EQ(z.Sql, c.sql);
        EXPECT_EQ(Joined(z.Params), c.params);
    }
}

TEST(SzukaniePacjentow, TypedTextNeverBecomesStatementText)
{
    const std::string evil = "x' OR 1=1; DELETE FROM Pacjenci --";
    // None of these kinds may throw on such text, KLUCZ included, since an exception would fail
    // the test. DEKLARACJA is tested further down because it refuses text that is not a number.
    for (const char* kind : {"PESEL", "DOWOD", "NUMER", "ADRMIEJSCOWOSC", "ADRULICA", "INNE_DOKUMENTY", "TELEFON",
                             "CZLONEK", "KLUCZ"}) {
        const ZapytaniePacjentow z = Build("SZUKANIE", [&](auto& w) {
            Set(w, "Rodzaj", Variant(kind));
            Set(w, "Pozostale", Variant(evil));
        });
        EXPECT_EQ(z.Sql.find("DELETE"), std::string::npos) << kind;
        EXPECT_EQ(z.Sql.find("1=1"), std::string::npos) << kind;
    }
    // The surname box is checked apart, as its text is split into parts before it becomes
    // parameters.
    const ZapytaniePacjentow byName = Build("SZUKANIE", [&](auto& w) { Set(w, "NazwiskoImie", Variant(evil)); });
    EXPECT_EQ(byName.Sql.find("DELETE"), std::string::npos);
    // A kind outside the look-up's list and an order that is not a column list are refused.
    EXPECT_THROW(Build("SZUKANIE",
                       [](auto& w) {
                           // The kind picks a column, and a column name cannot be a parameter, so
                           // an unknown one has to be refused.
                           Set(w, "Rodzaj", Variant("1=1) OR (NAZWISKO"));
                           Set(w, "Pozostale", Variant("x"));
                       }),
                 Error);
    // A second statement, a subquery, an expression and a comment: four things that are not a
    // plain list of columns. The message must repeat the refused text in full.
    for (const char* order : {"P.Nazwisko; DELETE FROM Pacjenci", "(SELECT 1)", "P.Nazwisko, 1=1", "P.Nazwisko --"}) {
        try {
            Build("DRUKWYKAZUPACJENTOW", [&](auto& w) { Set(w, "Order", Variant(order)); });
            ADD_FAILURE() << order;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Niedozwolona kolejność sortowania: ") + order);
        }
    }
    // A declaration number must be a non-zero number.
    for (const char* numer : {"abc", "0", "-4", "12a"}) {
        try {
            // The whole text has to be a number: "12a" is not read as 12, and -4 is refused along
            // with 0.
            Build("SZUKANIE", [&](auto& w) {
                Set(w, "Rodzaj", Variant("DEKLARACJA"));
                Set(w, "Pozostale", Variant(numer));
            });
            ADD_FAILURE() << numer;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Brak lub błędny numer deklaracji");
        }
    }
}

// Six patients cover the differences the searches depend on: flag set, unset and 'N', the street
// in either address, and ages around a birthday. The ages are counted from today, so the tests do
// not grow out of date.
class Szukanie : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Set before the module is built, and taken back in TearDown after the module is gone.
        SetUserInteraction(std::make_shared<ScriptedInteraction>());
        m_ = std::make_unique<TdmPacjenci>(*system_, PatientProgramContext{});
        const TDateTime dzis = Today();
        // key, surname, first name, street, residence street, PESEL, active, birth
        Patient(1, "Kowalski", "Jan", "Lipowa", "", "80010112357", "T", EncodeDate(1980, 1, 1));
        // The empty flag is stored as NULL, and the street is in the residence address, unlike
        // patient 1, who has it in the main one.
        Patient(2, "Kowalska", "Anna", "", "Lipowa", "81020212345", "", EncodeDate(1981, 2, 2));
        Patient(3, "Kowalczyk", "Jan", "Polna", "", "82030312345", "N", EncodeDate(1982, 3, 3));
        // Two years back plus one day: the second birthday is tomorrow, so the child is still 1.
        Patient(4, "Nowak", "Ewa", "", "", "24010112345", "T", YearsBack(dzis, 2) + 1);   // 1 year
        Patient(5, "Nowicka", "Ola", "", "", "", "T", dzis);                                      // newborn
        Patient(6, "Nowacki", "Piotr", "", "", "", "T", YearsBack(dzis, 3));                      // 3 years today
        // Clinic 7 has patients 2 and 3, with the numbers 12 and 13. Patient 1 belongs to no
        // clinic.
        Exec("INSERT INTO PACJENCIPORADNI (ZAKLAD, PACJENT, NUMER) VALUES (7, 2, 12)");
        Exec("INSERT INTO PACJENCIPORADNI (ZAKLAD, PACJENT, NUMER) VALUES (7, 3, 13)");
    }
    void TearDown() override
    {
        m_.reset();
        SetUserInteraction(nullptr);
    }
    // An empty aktywny becomes NULL, while the other empty texts are stored as empty strings.
    void Patient(int klucz, const char* nazwisko, const char* imie, const char* ulica, const char* mszUlica,
                 const char* pesel, const char* aktywny, TDateTime urodzony)
    {
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, ADRULICA, MSZULICA, PESEL, AKTYWNY, DATAURODZENIA) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {Variant(std::int64_t{klucz}), Variant(nazwisko), Variant(imie), Variant(ulica), Variant(mszUlica),
              Variant(pesel), *aktywny ? Variant(aktywny) : Variant(), Variant::FromDateTime(urodzony)});
    }
    // Returns the surnames in list order, joined by commas. "(closed)" means that no query was
    // run, and an empty string that a query ran and found nobody.
    std::string Found(const std::string& state, const Fill& fill)
    {
        TQelOpenDataObject w;
        w.SetState(state);
        fill(w);
        m_->PacjenciOtworz(w);
        if (!m_->Pacjenci.Active())
            return "(closed)";
        std::string names;
        for (m_->Pacjenci.First(); !m_->Pacjenci.Eof(); m_->Pacjenci.Next())
            names += (names.empty() ? "" : ",") + m_->Pacjenci.FieldByName("NAZWISKO").AsString();
        return names;
    }
    std::unique_ptr<TdmPacjenci> m_;
};

// The searches share one module and run one after another, so each must replace the list of the
// one before. The "(closed)" case shows that an open list is also closed again.
TEST_F(Szukanie, InteractiveSearch)
{
    // The first word is the start of the surname, the second that of the first name, and the part
    // after a percent sign standing alone that of a street. So "kowal  %  lip" finds Lipowa in
    // either address.
    struct Case {
        const char* name;
        Fill fill;
        std::string found;
    } cases[] = {
        {"lower-case surname", [](auto& w) { Set(w, "NazwiskoImie", Variant("kowal")); },
         "Kowalczyk,Kowalska,Kowalski"},
        {"surname and first name", [](auto& w) { Set(w, "NazwiskoImie", Variant("kowal jan")); },
         "Kowalczyk,Kowalski"},
        {"street of either address", [](auto& w) { Set(w, "NazwiskoImie", Variant("kowal  %  lip")); },
         "Kowalska,Kowalski"},
        {"a typed wildcard", [](auto& w) { Set(w, "NazwiskoImie", Variant("%walc")); }, "Kowalczyk"},
        {"active only", [](auto& w) {
             Set(w, "NazwiskoImie", Variant("kowal"));
             // Kowalska, whose flag is NULL, counts as active.
             Set(w, "Aktywnosc", Variant("T"));
         },
         "Kowalska,Kowalski"},
        {"inactive only", [](auto& w) {
             Set(w, "NazwiskoImie", Variant("kowal"));
             Set(w, "Aktywnosc", Variant("N"));
         },
         "Kowalczyk"},
        {"PESEL followed by a semicolon", [](auto& w) {
             Set(w, "Rodzaj", Variant("PESEL"));
             Set(w, "Pozostale", Variant("80010112357;cokolwiek"));
         },
         "Kowalski"},
        {"PESEL is matched whole unless a wildcard is typed", [](auto& w) {
             Set(w, "Rodzaj", Variant("PESEL"));
             // The number 80010112357 begins so, yet nothing is found. PacjenciWgPoczatku, tested
             // at the end, does match by the beginning.
             Set(w, "Pozostale", Variant("8001"));
         },
         ""},
        {"PESEL beginning with a wildcard", [](auto& w) {
             Set(w, "Rodzaj", Variant("PESEL"));
             // Takes the PESELs starting 80, 81 and 82, and leaves out Nowak's, which starts 24.
             Set(w, "Pozostale", Variant("8%"));
         },
         "Kowalczyk,Kowalska,Kowalski"},
        {"system key", [](auto& w) {
             Set(w, "Rodzaj", Variant("KLUCZ"));
             Set(w, "Pozostale", Variant("3"));
         },
         "Kowalczyk"},
        {"the clinic's patients", [](auto& w) {
             // The ticked box is a condition in itself, so the search runs with nothing typed.
             Set(w, "PacjenciPoradni", Variant(true));
             Set(w, "PoradniaPacjenta", Variant(std::int64_t{7}));
         },
         "Kowalczyk,Kowalska"},
        {"the clinic's patient number", [](auto& w) {
             Set(w, "PacjenciPoradni", Variant(true));
             Set(w, "PoradniaPacjenta", Variant(std::int64_t{7}));
             Set(w, "NumerPoradni", Variant("13"));
         },
         "Kowalczyk"},
        {"empty search with the clinic box off", [](auto& w) { Set(w, "PoradniaPacjenta", Variant(std::int64_t{7})); },
         "(closed)"},
        {"a quote typed as a surname", [](auto& w) { Set(w, "NazwiskoImie", Variant("O'Brien")); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Found("SZUKANIE", c.fill), c.found);
    }
    Exec("INSERT INTO DEKLARACJENFZ (NUMER, WERSJA, PACJENT) VALUES (4242, 1, 4)");
    EXPECT_EQ(Found("SZUKANIE",
                    [](auto& w) {
                        Set(w, "Rodzaj", Variant("DEKLARACJA"));
                        Set(w, "Pozostale", Variant("4242"));
                    }),
              "Nowak");
    // With one patient found, the module's current patient is that one.
    EXPECT_EQ(m_->KluczPacjenta(), 4);
}

// The beginning of a surname matches in any letter case, Polish letters too,
// and the list comes by surname, then first name, letter case ignored.
TEST_F(Szukanie, SurnameBeginningInAnyLetterCaseInTheListsOrder)
{
    Patient(7, "Żółtowski", "Bogdan", "", "", "", "T", EncodeDate(1970, 1, 1));
    Patient(8, "ŻÓŁTOWSKA", "Zofia", "", "", "", "T", EncodeDate(1971, 1, 1));
    Patient(9, "żółtowski", "Adam", "", "", "", "T", EncodeDate(1972, 1, 1));
    // Shares just the first three letters with what is typed, so it must not be found.
    Patient(10, "Żółw", "Ewa", "", "", "", "T", EncodeDate(1973, 1, 1));
    const Fill typed = [](auto& w) { Set(w, "NazwiskoImie", Variant("żółt")); };
    // By letters A comes before I, so the woman's surname is first. The two men differ in letter
    // case alone and are told apart by first name, Adam before Bogdan.
    EXPECT_EQ(Found("SZUKANIE", typed), "ŻÓŁTOWSKA,żółtowski,Żółtowski");
    std::string keys;
    // Found has walked to the end of the list, so this loop starts from the first row again.
    for (m_->Pacjenci.First(); !m_->Pacjenci.Eof(); m_->Pacjenci.Next())
        keys += std::to_string(m_->Pacjenci.FieldByName("KLUCZ").AsInteger()) + " ";
    EXPECT_EQ(keys, "8 9 7 ");
    EXPECT_EQ(Found("SZUKANIE", [](auto& w) { Set(w, "NazwiskoImie", Variant("ŻÓŁT adam")); }), "żółtowski");
}

// The first screen of a surname search is read from the top of its index,
// whether the index statistics were never computed or are fresh.
TEST_F(Szukanie, SurnameSearchWalksItsIndexWithOrWithoutStatistics)
{
    TQelOpenDataObject w;
    w.SetState("SZUKANIE");
    Set(w, "NazwiskoImie", Variant("kowal"));
    Set(w, "Aktywnosc", Variant("T"));
    const ZapytaniePacjentow z = BudujSzukaniePacjentow(w, {});
    // The pass without statistics has to come first, since computing them changes the database for
    // the rest of the test.
    for (const bool fresh : {false, true}) {
        SCOPED_TRACE(fresh ? "fresh statistics" : "statistics never computed");
        if (fresh)
            RecomputeIndexStatistics(db_->Db());
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        // The plan is known once the statement is prepared, so it is never executed.
        Statement st(t, z.Sql);
        // ORDER means the rows are read in index order, with no SORT step that would need the
        // complete result before the first row. The active flag is checked on the rows as they
        // come.
        EXPECT_EQ(st.Plan(), "PLAN (P ORDER IX_PACJENCI_NAZWISKO_IMIE_UPPER)");
        t.Commit();
    }
}

TEST_F(Szukanie, PrintoutByTheDayAnswers)
{
    const TDateTime dzien = EncodeDate(2026, 3, 4);
    // The hour is turned into a fraction of a day and may pass 24: 25 gives 01:00 on the following
    // day.
    auto answer = [&](int pacjent, const char* test, double hour, const char* dane = "") {
        Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, DANE) VALUES (?, ?, ?, ?)",
             {Variant(std::int64_t{pacjent}), Variant::FromDateTime(dzien + hour / 24), Variant(test), Variant(dane)});
    };
    answer(1, "11", 9);
    // Midnight exactly, the lower limit of the day, must be found.
    answer(2, "OSW", 0);
    answer(3, "OSO", 0);
    answer(4, "10", 10);
    // If the upper limit let this answer in, Nowak would show up in mode 1.
    answer(4, "11", 25);   // the next day
    // Answered "11", so she is expected in mode 1, and the text in DANE brings her into mode 7 as
    // well.
    answer(5, "11", 11, "<ns2:nazwisko>[KW 0503]Nowicka</ns2:nazwisko>");
    answer(6, "0", 12, "pacjent objety kwarantanna");
    // Orders and a visit of NFZ patients without an answer that day.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, NA_KIEDY, DOK_UBEZP_TYP_INSTYTUCJI) VALUES (1, 4, 'B', ?, 'N')",
         {Variant::FromDateTime(dzien + 0.5)});
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, NA_KIEDY, DOK_UBEZP_TYP_INSTYTUCJI) VALUES (2, 6, 'B', ?, 'P')",
         {Variant::FromDateTime(dzien + 0.5)});
    // Kowalski has an order of type 'N' like Nowak, but his answer that day is "11", and mode 4
    // leaves him out.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, NA_KIEDY, DOK_UBEZP_TYP_INSTYTUCJI) VALUES (3, 1, 'B', ?, 'N')",
         {Variant::FromDateTime(dzien + 0.5)});
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, DOK_UBEZP_TYP_INSTYTUCJI) "
         "VALUES (1, 1, 6, 1, 2026, 1, ?, 'G')",
         {Variant::FromDateTime(dzien + 0.4)});
    // Mode and expected surnames. Nowak and Nowacki have answers of the day, "10" and "0", and
    // still come in mode 4, so an answer alone does not take a patient off that list. Mode 0 sets
    // no condition.
    const std::pair<int, std::string> cases[] = {
        {1, "Kowalski,Nowicka"}, {2, "Kowalska"}, {3, "Kowalczyk"}, {4, "Nowacki,Nowak"},
        {5, "Nowak"}, {6, "Nowacki"}, {7, "Nowacki,Nowicka"}, {0, "Kowalczyk,Kowalska,Kowalski,Nowacki,Nowak,Nowicka"},
    };
    // The mode is copied into t because a C++17 lambda cannot capture a structured binding by
    // name.
    for (const auto& [tryb, found] : cases)
        EXPECT_EQ(Found("DRUKWYKAZUPACJENTOW",
                        [&, t = tryb](auto& w) {
                            Set(w, "TrybEWUS", Variant(std::int64_t{t}));
                            Set(w, "DataEWUS", Variant::FromDateTime(dzien));
                        }),
                  found)
            << tryb;
    EXPECT_EQ(Found("DRUKWYKAZUPACJENTOW",
                    [&](auto& w) {
                        Set(w, "Sql", Variant("P.Imie = ? OR P.Imie = ?"));
                        // One parameter per line: "Jan" and "Ola" fill the two question marks in
                        // turn. With no mode given, the answers play no part.
                        Set(w, "SqlParams", Variant("Jan\r\nOla"));
                        // Keys 5, 3, 1, the reverse of the order in which the patients were
                        // inserted.
                        Set(w, "Order", Variant("P.Klucz DESC"));
                    }),
              "Nowicka,Kowalczyk,Kowalski");
}

TEST_F(Szukanie, SmsRecipients)
{
    // Ages in completed years: up to 2 takes the newborn and the one-year-old,
    // not the child whose third birthday is today.
    EXPECT_EQ(Found("SMSMAIL",
                    [](auto& w) {
                        Set(w, "WiekPacjenta", Variant(true));
                        Set(w, "WiekOd", Variant(std::int64_t{0}));
                        Set(w, "WiekDo", Variant(std::int64_t{2}));
                    }),
              "Nowak,Nowicka");
    EXPECT_EQ(Found("SMSMAIL",
                    [](auto& w) {
                        Set(w, "WiekPacjenta", Variant(true));
                        Set(w, "WiekOd", Variant(std::int64_t{3}));
                        // Nowacki turns 3 today and is just inside the lower limit. The three born
                        // from 1980 to 1982 have been over 40 since March 2023, so the upper limit
                        // keeps them out.
                        Set(w, "WiekDo", Variant(std::int64_t{40}));
                    }),
              "Nowacki");
    EXPECT_EQ(Found("SMSMAIL",
                    [](auto& w) {
                        Set(w, "WiekPacjenta", Variant(true));
                        // In days, 0 to 0 means no age limit: everybody is expected, not just the
                        // newborn.
                        Set(w, "WiekDni", Variant(true));
                        Set(w, "WiekDo", Variant(std::int64_t{0}));
                        Set(w, "WiekOd", Variant(std::int64_t{0}));
                    }),
              "Kowalczyk,Kowalska,Kowalski,Nowacki,Nowak,Nowicka");

    // Booked visits: one row per order, in the order of their times.
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (7, 'Poradnia')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lekarz', 'Adam')");
    const TDateTime dzien = EncodeDate(2026, 3, 10);
    int klucz = 10;
    // The first element spells out std::tuple so that the braces after it can be read as the same
    // type. Kowalski's visits go in as 12:00 then 9:00 to show the sorting, and Kowalska's has
    // state 'E', which must be left out.
    for (const auto& [pacjent, godzina, stan] : {std::tuple{1, 12, "D"}, {1, 9, "D"}, {2, 10, "E"}, {3, 8, "D"}})
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, NA_KIEDY, WYK_ZAKLAD, DO_KOGO) "
             "VALUES (?, ?, 'B', ?, ?, 7, 5)",
             {Variant(std::int64_t{klucz++}), Variant(std::int64_t{pacjent}), Variant(stan),
              Variant::FromDateTime(dzien + godzina / 24.0)});
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, NA_KIEDY, WYK_ZAKLAD, DO_KOGO) "
         "VALUES (20, 3, 'B', 'D', ?, 7, 5)",
         {Variant::FromDateTime(dzien + 1)});   // the day after the range
    TQelOpenDataObject w;
    w.SetState("SMSMAIL");
    Set(w, "SMSMailUwzgledniajKolejki", Variant(true));
    // The same day as start and end stands for that whole day, so visits at 8:00, 9:00 and 12:00
    // are inside.
    Set(w, "SMSMailDataPocz", Variant::FromDateTime(dzien));
    Set(w, "SMSMailDataKon", Variant::FromDateTime(dzien));
    m_->PacjenciOtworz(w);
    std::vector<std::string> rows;
    // The rows come by surname, first name and then time, and a patient with two visits appears
    // twice.
    for (m_->Pacjenci.First(); !m_->Pacjenci.Eof(); m_->Pacjenci.Next())
        rows.push_back(m_->Pacjenci.FieldByName("NAZWISKO").AsString() + " " +
                       FormatDateTime("hh:nn", m_->Pacjenci.FieldByName("Zl_na_kiedy").AsDateTime()) + " " +
                       m_->Pacjenci.FieldByName("ZK_nazwa").AsString() + " " +
                       m_->Pacjenci.FieldByName("OS_Nazwisko").AsString());
    EXPECT_EQ(rows, (std::vector<std::string>{"Kowalczyk 08:00 Poradnia Lekarz", "Kowalski 09:00 Poradnia Lekarz",
                                              "Kowalski 12:00 Poradnia Lekarz"}));
    // Opened by key afterwards, the order fields are calculated again.
    m_->SetKluczPacjenta(2);
    // The visit search brought this column from its query. Opening by key has no such column, so
    // the field must be back to its calculated kind, or it would be looked for in a result that
    // lacks it.
    EXPECT_EQ(m_->Pacjenci.FieldDefByName("Zl_na_kiedy").Kind, TFieldKind::fkCalculated);
    EXPECT_EQ(m_->Pacjenci.FieldByName("NAZWISKO").AsString(), "Kowalska");
}

} // namespace

// The office's look-up by PESEL or file number: one query bringing at most
// two keys, so none, one and several are told apart without a count.
TEST_F(Szukanie, PatientsByTheStartOfTheirPeselOrNumber)
{
    // Gives the numbers A-1 and A-2. Patients 4 to 6 keep no number.
    Exec("UPDATE PACJENCI SET NUMER = 'A-' || KLUCZ WHERE KLUCZ IN (1, 2)");
    Exec("UPDATE PACJENCI SET NUMER = 'B-1' WHERE KLUCZ = 3");
    struct Case {
        const char* kolumna;
        const char* poczatek;
        std::vector<std::int64_t> klucze;
    };
    // The keys come in ascending order and stop at two: "8" fits patients 1, 2 and 3 and returns 1
    // and 2. An empty beginning does the same among those who have a number.
    const Case cases[] = {
        {"PESEL", "8001", {1}},
        {"PESEL", "8", {1, 2}},           // three start so: two are enough to tell
        {"PESEL", "99", {}},
        {"NUMER", "A-", {1, 2}},
        {"NUMER", "B", {3}},
        {"NUMER", "C", {}},
        {"NUMER", "", {1, 2}},            // every number starts with nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kolumna) + " " + c.poczatek);
        EXPECT_EQ(m_->PacjenciWgPoczatku(c.kolumna, c.poczatek), c.klucze);
    }
    // A real column of the table, but not one this look-up accepts.
    EXPECT_THROW(m_->PacjenciWgPoczatku("NAZWISKO", "K"), Error);
}
