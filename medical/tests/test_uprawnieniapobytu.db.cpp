// Eligibility periods generated for a stay on a database made by the
// updater's scripts: the table of stays, answers and documents with the
// periods they give or the refusal they meet, the answers that count
// whoever opened them, nothing kept by a failed or false run, and the
// one-day periods of NFZ services given before admission.
#include "oDaneWizyty.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// A TDateTime counts days and its fraction is the time of day, so hours are divided by 24. In the
// tables below, adding 0.375 to a day means 09:00 and adding 0.5 means noon.
TDateTime Day(int y, int m, int d, int h = 0) { return EncodeDate(y, m, d) + h / 24.0; }

// The operation id is the part that matters, as it becomes the number of the period. The time
// inside is the same for all answers, while the expected periods follow DATA_CWU, so the day of a
// check comes from its row and not from this text.
std::string Xml(const std::string& operation)
{
    return "<ns2:status_cwu_odp id_operacji=\"" + operation + "\" data_czas_operacji=\"2024-06-03T09:00:00\"/>";
}

// One row of ODPOWIEDZI_EWUS. The value of test decides how extra is read: "11" makes a check and
// puts extra into its XML, other values make a statement and need extra to be a number. The title
// is stored for statements only.
struct Answer {
    int patient;
    TDateTime at;
    const char* test;   // "11", "OSW", "OSO"
    const char* extra;  // operation id of a check, statement number of a statement
    const char* title;  // statement's insurance title
};

// The insurance fields of the stay as written at admission. An empty string here is stored as
// NULL, which is how the cases describe a missing branch, document or title.
struct StayData {
    const char* payer;    // DOK_UBEZP_TYP_INSTYTUCJI
    const char* branch;   // DOK_UBEZP_ODDZIAL_NFZ
    const char* docType;  // DOK_UBEZP_TYP_DOKUM
    const char* title;    // DOK_UBEZP_TYTUL_UBEZP
    const char* number;   // DOK_UBEZP_NUMER
};

class StayPeriods : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, KASACHORYCH) VALUES (1, 'Kowalski', 'Jan', '07')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, KASACHORYCH) VALUES (2, 'Nowak', 'Anna', '07')");
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, SCHEM_KROTN) VALUES (1, 'P1', 'K1')");
        variables_.WriteAsString("Domyslne", "KCh", "07");
        answers_ = std::make_shared<ScriptedInteraction>();
        // The previous interaction is kept so that TearDown can put it back. Otherwise later tests
        // in the same process would go on talking to this fixture's script.
        previous_ = SetUserInteraction(answers_);
    }
    void TearDown() override { SetUserInteraction(previous_); }

    // The context holds pointers to the fixture's own lists, so the object must not outlive the
    // fixture. The clock stands at 10:00 on 20 June 2024, after the stays in the tables, so the
    // results do not depend on the day the tests run.
    std::unique_ptr<TobjDaneWizyty> Object(const char* kind)
    {
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Formats = &formats_;
        k.Zegar = [] { return Day(2024, 6, 20, 10); };
        auto o = std::make_unique<TobjDaneWizyty>(*system_, k);
        o->FRodzajObiektu = kind;
        return o;
    }
    std::unique_ptr<TdmSwiadczeniaPacjenta> Services()
    {
        SwiadczeniaPacjentaContext c;
        c.Variables = &variables_;
        c.Formats = &formats_;
        return std::make_unique<TdmSwiadczeniaPacjenta>(*system_, c);
    }
    // Only the admission time goes into the stay's row. The discharge is handed to the run as an
    // argument, and the kind tested is the one set on the object, since RODZAJ is 'S' here for
    // each stay.
    void Stay(std::int64_t key, int patient, const StayData& s, TDateTime from)
    {
        // The pointer is tested before it is read, so a null pointer and an empty string both give
        // NULL.
        auto text = [](const char* v) { return v && *v ? Variant(std::string(v)) : Variant(); };
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ, "
             "DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_NUMER) VALUES (?, ?, 'S', ?, ?, ?, ?, ?, ?)",
             {Variant(key), Variant(patient), Variant::FromDateTime(from), text(s.payer), text(s.branch),
              text(s.docType), text(s.title), text(s.number)});
    }
    // NR_OSW has two uses. For a statement it holds the statement's own number from the start; for
    // a check it starts as NULL and the run later puts the key of the period there. A statement
    // with an empty title is stored with NULL, which the test of a failed write relies on.
    void Store(const Answer& a)
    {
        const std::string test = a.test;
        const bool check = test == "11";
        Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, DANE, NR_OSW, DOK_UBEZP_TYTUL_UBEZP, "
             "DOK_UBEZP_OSW_PDST) VALUES (?, ?, ?, ?, ?, ?, ?)",
             {Variant(a.patient), Variant::FromDateTime(a.at), Variant(test),
              check ? Variant(Xml(a.extra)) : Variant(),
              check ? Variant() : Variant(static_cast<std::int64_t>(std::stoi(a.extra))),
              check || !*a.title ? Variant() : Variant(std::string(a.title)),
              check ? Variant() : Variant(std::string("A"))});
    }
    // The stored periods of a stay, one line each in number order.
    std::vector<std::string> Periods(std::int64_t stay)
    {
        // A dataset of its own reads the table afresh, so the tests see what reached the database
        // and not changes still waiting in the module's datasets.
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        q.CommandText = "SELECT * FROM UPRAWNIENIA WHERE POBYT = ? ORDER BY LP";
        q.Params = {Variant(stay)};
        q.Open();
        std::vector<std::string> rows;
        // Blank and NULL values both show as a dash, so a private payer without a branch reads
        // "P/-".
        auto t = [&](const char* f) {
            const std::string v = Trim(q.FieldByName(f).AsString());
            return v.empty() ? std::string("-") : v;
        };
        auto d = [&](const char* f) {
            return q.FieldByName(f).IsNull() ? std::string("-") : FormatDateTime("mm-dd", q.FieldByName(f).AsDateTime());
        };
        // The parts are number, payer/branch, document, title, statement type, first and last day,
        // document number and IDENT. "1 N/07 O 10 P 06-03..06-05 41 0" is period 1 from statement
        // 41 with title 10 and type P, lasting from 3 to 5 June.
        for (q.First(); !q.Eof(); q.Next())
            rows.push_back(t("LP") + " " + t("DOK_UBEZP_TYP_INSTYTUCJI") + "/" + t("DOK_UBEZP_ODDZIAL_NFZ") + " " +
                           t("DOK_UBEZP_TYP_DOKUM") + " " + t("DOK_UBEZP_TYTUL_UBEZP") + " " +
                           t("DOK_UBEZP_OSW_TYP") + " " + d("DOK_UBEZP_POCZATEK") + ".." + d("DOK_UBEZP_KONIEC") +
                           " " + t("DOK_UBEZP_NUMER") + " " + t("IDENT"));
        q.Close();
        return rows;
    }
    // Each check of the patient and the number of the period it points to.
    std::vector<std::string> Links(int patient)
    {
        // The LEFT JOIN keeps checks that point to no period, which then show a dash as in "06-03
        // 14->-". Statements are left out because their NR_OSW is their own number and not a
        // period's key.
        TQelClientDataSet q;
        q.SetProvider(&system_->GeneralProvider());
        q.CommandText = "SELECT E.DATA_CWU, U.LP FROM ODPOWIEDZI_EWUS E LEFT JOIN UPRAWNIENIA U ON U.KLUCZ = E.NR_OSW "
                        "WHERE E.PACJENT = ? AND E.TEST_CWU = '11' ORDER BY E.DATA_CWU";
        q.Params = {Variant(patient)};
        q.Open();
        std::vector<std::string> rows;
        for (q.First(); !q.Eof(); q.Next())
            rows.push_back(FormatDateTime("mm-dd hh", q.FieldByName("DATA_CWU").AsDateTime()) + "->" +
                           (q.FieldByName("LP").IsNull() ? std::string("-") : q.FieldByName("LP").AsString()));
        q.Close();
        return rows;
    }

    TQelParamList variables_;
    TQelParamList formats_{"[Display]\r\nDateFormat=dd.mm.yyyy\r\n"};
    // Shared with the installed interaction, so a test can read from here the messages that the
    // run showed.
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
};

// The usual stay: NFZ payer, branch 07, document W with title EL. Its number OP-0 appears in no
// expected period, because for this stay the numbers come from the answers.
const StayData kNfzEwus{"N", "07", "W", "EL", "OP-0"};

TEST_F(StayPeriods, TableOfStays)
{
    const std::string warning = std::string("UWAGA") + kMessageLineBreak + kMessageLineBreak +
                                "Brak kompletu danych eWUŚ / oświadczeń";
    // One row is a stay with its answers, and what the run must leave behind. When error is null
    // the run must return result; otherwise it must throw exactly that text. Periods and links are
    // compared in both cases.
    struct Case {
        const char* name;
        const char* kind;   // "S" hospital, "P" clinic
        StayData stay;
        TDateTime from, to;
        std::vector<Answer> answers;
        // Passed as the last argument of the run. With true, a June 2024 stay with an uncovered
        // day keeps the periods found and shows the warning; with false the same stay is refused
        // and nothing is stored.
        bool keepWhatIs;
        // Puts one period numbered OP-X under the stay before the run. The expected list still
        // shows OP-X and the check stays unlinked, so the refusal changes nothing.
        bool generatedBefore;
        // Expected: an error text, or the result, the periods, the checks'
        // links and the message shown.
        const char* error;
        bool result;
        std::vector<std::string> periods;
        std::vector<std::string> links;
        std::string message;
    };
    // Days decide and not hours: the first case admits at 09:36 (0.4), yet the check at 09:00 the
    // same day counts. Likewise the check at noon on 4 June counts for a stay that ends at 00:00
    // that day.
    const TDateTime d3 = Day(2024, 6, 3), d4 = Day(2024, 6, 4), d5 = Day(2024, 6, 5), d6 = Day(2024, 6, 6),
                    d7 = Day(2024, 6, 7);
    // A check covers its own day. A statement lasts to the day before the next answer, or to
    // discharge: one on 3 June followed by a check on 5 June covers 3 and 4 June. With admission
    // document K-77 and the first check on 4 June, the document covers 1 to 3 June. A private
    // payer with a document gets one period for the whole stay, title U when none was given, and
    // checks are ignored. A stay discharged by 31 January 2013 with days uncovered gives false
    // without an error or message, even when keepWhatIs is true.
    const std::vector<Case> cases = {
        {"a check on each of three days",
         "S", kNfzEwus, d3 + 0.4, d5 + 0.5,
         {{1, d3 + 0.375, "11", "OP-1", ""}, {1, d4 + 0.375, "11", "OP-2", ""}, {1, d5 + 0.375, "11", "OP-3", ""}},
         false, false, nullptr, true,
         {"1 N/07 W EL - 06-03..06-03 OP-1 0", "2 N/07 W EL - 06-04..06-04 OP-2 0",
          "3 N/07 W EL - 06-05..06-05 OP-3 0"},
         {"06-03 09->1", "06-04 09->2", "06-05 09->3"}, ""},
        {"a statement on the first day lasts to discharge",
         "S", kNfzEwus, d3 + 0.4, d5 + 0.5, {{1, d3, "OSW", "41", "10"}}, false, false, nullptr, true,
         {"1 N/07 O 10 P 06-03..06-05 41 0"}, {}, ""},
        {"a carer's statement",
         "P", kNfzEwus, d3, d4, {{1, d3, "OSO", "42", "12"}}, false, false, nullptr, true,
         {"1 N/07 O 12 O 06-03..06-04 42 0"}, {}, ""},
        {"a day missing, what is there kept with a warning",
         "S", kNfzEwus, d3, d7, {{1, d3 + 0.375, "11", "OP-1", ""}, {1, d5, "OSW", "43", "10"}}, true, false, nullptr,
         true, {"1 N/07 W EL - 06-03..06-03 OP-1 0", "2 N/07 O 10 P 06-05..06-07 43 0"}, {"06-03 09->1"}, warning},
        {"a day missing without keeping what is there",
         "S", kNfzEwus, d3, d7, {{1, d3 + 0.375, "11", "OP-1", ""}, {1, d5, "OSW", "43", "10"}}, false, false,
         "Brak kompletu danych eWUŚ / oświadczeń", false, {}, {"06-03 09->-"}, ""},
        {"two checks on one day give one period",
         "S", kNfzEwus, d3, d4,
         {{1, d3 + 0.375, "11", "OP-1", ""}, {1, d3 + 0.6, "11", "OP-2", ""}, {1, d4 + 0.375, "11", "OP-3", ""}},
         false, false, nullptr, true, {"1 N/07 W EL - 06-03..06-03 OP-1 0", "2 N/07 W EL - 06-04..06-04 OP-3 0"},
         {"06-03 09->1", "06-03 14->-", "06-04 09->2"}, ""},
        {"a statement until the day before the next answer",
         "S", kNfzEwus, d3, d6, {{1, d3, "OSW", "44", "10"}, {1, d5 + 0.375, "11", "OP-5", ""}}, true, false,
         nullptr, true, {"1 N/07 O 10 P 06-03..06-04 44 0", "2 N/07 W EL - 06-05..06-05 OP-5 0"}, {"06-05 09->2"},
         warning},
        {"admission document, first check on the fourth day",
         "S", {"N", "07", "K", "10", "K-77"}, Day(2024, 6, 1, 8), d5,
         {{1, d4 + 0.375, "11", "OP-4", ""}, {1, d5 + 0.375, "11", "OP-5", ""}}, false, false, nullptr, true,
         {"1 N/07 K 10 - 06-01..06-03 K-77 0", "2 N/07 W EL - 06-04..06-04 OP-4 0",
          "3 N/07 W EL - 06-05..06-05 OP-5 0"},
         {"06-04 09->2", "06-05 09->3"}, ""},
        {"private payer with a document: the whole stay",
         "S", {"P", "", "K", "", "K-9"}, d3, d5, {{1, d3 + 0.375, "11", "OP-1", ""}}, false, false, nullptr, true,
         {"1 P/- K U - 06-03..06-05 K-9 0"}, {"06-03 09->-"}, ""},
        {"private payer without a document",
         "S", {"P", "", "", "10", ""}, d3, d5, {}, false, false, "Błedny opis uprawnień przy przyjęciu do szpitala",
         false, {}, {}, ""},
        {"NFZ payer without a branch",
         "S", {"N", "", "W", "EL", ""}, d3, d5, {}, false, false, "Brak danych o oddziale NFZ", false, {}, {}, ""},
        {"second run",
         "S", kNfzEwus, d3, d3, {{1, d3 + 0.375, "11", "OP-1", ""}}, false, true,
         "Uprawnienia dla pobytu już wygenerowano", false, {"1 N/07 W EL - 06-03..06-03 OP-X 0"}, {"06-03 09->-"}, ""},
        {"no answer nor document, discharged on the control day",
         "S", kNfzEwus, Day(2013, 1, 30), Day(2013, 2, 1, 12), {}, false, false, "Brak danych z e-WUŚ / oświadczeń",
         false, {}, {}, ""},
        {"no answer nor document, discharged the day before: false",
         "S", kNfzEwus, Day(2013, 1, 29), Day(2013, 1, 31, 12), {}, false, false, nullptr, false, {}, {}, ""},
        {"January 2013 with a day missing: false, nothing kept",
         "S", kNfzEwus, Day(2013, 1, 29), Day(2013, 1, 31),
         {{1, Day(2013, 1, 29, 9), "11", "OP-1", ""}, {1, Day(2013, 1, 31, 9), "11", "OP-3", ""}}, true, false, nullptr,
         false, {}, {"01-29 09->-", "01-31 09->-"}, ""},
        {"January 2013 covered day by day",
         "S", kNfzEwus, Day(2013, 1, 30), Day(2013, 1, 31),
         {{1, Day(2013, 1, 30, 9), "11", "OP-1", ""}, {1, Day(2013, 1, 31, 9), "11", "OP-2", ""}}, false, false,
         nullptr, true, {"1 N/07 W EL - 01-30..01-30 OP-1 0", "2 N/07 W EL - 01-31..01-31 OP-2 0"},
         {"01-30 09->1", "01-31 09->2"}, ""},
        {"another patient's answers do not count",
         "S", kNfzEwus, d3, d4, {{2, d3 + 0.375, "11", "OP-1", ""}, {2, d4 + 0.375, "11", "OP-2", ""}}, false, false,
         "Brak danych z e-WUŚ / oświadczeń", false, {}, {}, ""},
        {"answers outside the stay do not count",
         "P", kNfzEwus, d4, d4, {{1, d3 + 0.375, "11", "OP-1", ""}, {1, d4 + 0.5, "11", "OP-2", ""},
                                 {1, d5, "OSW", "45", "10"}},
         false, false, nullptr, true, {"1 N/07 W EL - 06-04..06-04 OP-2 0"}, {"06-03 09->-", "06-04 12->1"}, ""},
    };
    // Each case has its own stay number, from 101 up, so Periods never mixes the rows of two
    // cases.
    int stay = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++stay;
        // Answers belong to the patient and not to the stay, and the stays here share patient 1.
        // Left in place, the answers of one case would count in the next.
        Exec("DELETE FROM ODPOWIEDZI_EWUS");
        Stay(stay, 1, c.stay, c.from);
        for (const Answer& a : c.answers)
            Store(a);
        if (c.generatedBefore)
            Exec("INSERT INTO UPRAWNIENIA (POBYT, WIZYTA, NUMER, LP, KLUCZ, IDENT, DOK_UBEZP_TYP_INSTYTUCJI, "
                 "DOK_UBEZP_ODDZIAL_NFZ, DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_POCZATEK, "
                 "DOK_UBEZP_KONIEC, DOK_UBEZP_NUMER) VALUES (?, 0, 1, 1, ?, 0, 'N', '07', 'W', 'EL', ?, ?, 'OP-X')",
                 {Variant(stay), Variant(stay * 10), Variant::FromDateTime(DateOf(c.from)),
                  Variant::FromDateTime(DateOf(c.to))});
        // The messages pile up in the shared script, so they are emptied before each run. The
        // comparison below then sees those of this case only.
        answers_->infos.clear();
        // New modules for each case, with nothing opened in them beforehand. This is why both
        // datasets are expected to be closed again at the end.
        auto object = Object(c.kind);
        auto services = Services();
        if (c.error) {
            // The ADD_FAILURE matters: if the run threw nothing, the message would not be compared
            // and the missing error would pass unseen.
            try {
                object->UtworzUprawnieniaPobytu(stay, 0, c.from, c.to, *services, nullptr, c.keepWhatIs);
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()), c.error);
            }
        } else {
            EXPECT_EQ(object->UtworzUprawnieniaPobytu(stay, 0, c.from, c.to, *services, nullptr, c.keepWhatIs),
                      c.result);
        }
        // Checked after refusals and false results too, since a run that gives no periods must
        // leave neither rows nor links behind.
        EXPECT_EQ(Periods(stay), c.periods);
        EXPECT_EQ(Links(1), c.links);
        // One message at most, and none for a refusal or a false result: the exception or the
        // return value alone tells the caller.
        EXPECT_EQ(answers_->infos, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        // The stay was read for the run: the module's datasets are closed again.
        EXPECT_FALSE(services->Uprawnienia.Active());
        EXPECT_FALSE(object->dmPacjenci().Odpowiedzi_EWUS.Active());
    }
}

TEST_F(StayPeriods, NothingIsReturnedForNoStay)
{
    auto object = Object("S");
    auto services = Services();
    // Stay key 0 gives true and writes nothing, so a caller without a stay does not take it for a
    // failure.
    EXPECT_TRUE(object->UtworzUprawnieniaPobytu(0, 0, Day(2024, 6, 3), Day(2024, 6, 4), *services, nullptr, false));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM UPRAWNIENIA").AsInteger(), 0);
}

// The answers count by the stay's patient and their time, however and on
// whomever the caller opened the dataset; the caller's view comes back.
TEST_F(StayPeriods, AnswersOfTheStaysPatientInTimeOrderWhoeverOpenedThem)
{
    // The answers are stored out of time order, and patient 2 has checks at the same hours. A
    // wrong order or patient would show up in the periods as another number, such as OT-1.
    Stay(200, 1, kNfzEwus, Day(2024, 6, 3));
    Store({1, Day(2024, 6, 4, 9), "11", "OP-2", ""});
    Store({1, Day(2024, 6, 3, 9), "11", "OP-1", ""});
    // At 07:00 this is the first answer of 3 June, before the check at 09:00, so the day must come
    // from statement 50. The check on 4 June then ends the statement after one day.
    Store({1, Day(2024, 6, 3, 7), "OSW", "50", "10"});
    Store({2, Day(2024, 6, 3, 9), "11", "OT-1", ""});
    Store({2, Day(2024, 6, 4, 9), "11", "OT-2", ""});

    auto object = Object("S");
    auto services = Services();
    TQelClientDataSet& o = object->dmPacjenci().Odpowiedzi_EWUS;

    // Opened newest first on the stay's patient: the day still starts with
    // its first answer (the statement), and the dataset stays open.
    object->dmPacjenci().OdpowiedziEwusOtworz(1);
    // The query is replaced by one that sorts the other way, and the patient's parameter is not
    // set again. Read in this order, 3 June would begin with the 09:00 check.
    o.Close();
    o.CommandText = "SELECT * FROM ODPOWIEDZI_EWUS WHERE pacjent = ? ORDER BY Data_cwu DESC";
    o.Open();
    // Opens the stay in the object's own stays module. That makes the difference from the table
    // test: the periods of the run then stay open in services instead of being closed.
    object->dmPobyty().PobytyOtworz(200);
    ASSERT_TRUE(object->UtworzUprawnieniaPobytu(200, 0, Day(2024, 6, 3), Day(2024, 6, 4), *services, nullptr, false));
    EXPECT_EQ(Periods(200), (std::vector<std::string>{"1 N/07 O 10 P 06-03..06-03 50 0",
                                                      "2 N/07 W EL - 06-04..06-04 OP-2 0"}));
    EXPECT_TRUE(o.Active());
    // The run must not leave a filter behind, or the caller would see only some of the patient's
    // answers.
    EXPECT_FALSE(o.Filtered());
    EXPECT_TRUE(services->Uprawnienia.Active()) << "the stay was the module's own: the periods stay shown";
    EXPECT_EQ(services->Uprawnienia.RecordCount(), 2);
    // No change may be left waiting in the open dataset, because a later save would send it to the
    // database again.
    EXPECT_EQ(services->Uprawnienia.ChangeCount(), 0);
    EXPECT_EQ(object->dmPobyty().KluczPobytu(), 200);

    // Opened on another patient: only the stay's patient's answers count,
    // and the other patient's answers are shown again afterwards.
    Stay(201, 1, kNfzEwus, Day(2024, 6, 3));
    // The dataset now shows patient 2 while stay 201 belongs to patient 1, so the run cannot
    // simply use the rows it finds open.
    object->dmPacjenci().OdpowiedziEwusOtworz(2);
    Exec("DELETE FROM UPRAWNIENIA");
    ASSERT_TRUE(object->UtworzUprawnieniaPobytu(201, 0, Day(2024, 6, 3), Day(2024, 6, 4), *services, nullptr, true));
    EXPECT_EQ(Periods(201), (std::vector<std::string>{"1 N/07 O 10 P 06-03..06-03 50 0",
                                                      "2 N/07 W EL - 06-04..06-04 OP-2 0"}));
    ASSERT_TRUE(o.Active());
    // Patient 2 has two answers and patient 1 three, so the count alone already tells whose rows
    // are shown; the loop then confirms it row by row.
    EXPECT_EQ(o.RecordCount(), 2);
    for (o.First(); !o.Eof(); o.Next())
        EXPECT_EQ(o.FieldByName("PACJENT").AsInteger(), 2);
    EXPECT_EQ(object->dmPobyty().KluczPobytu(), 200) << "the stays module keeps its own stay";
}

// A stay record handed in is used as it is, not the stored one.
TEST_F(StayPeriods, TheGivenStayRecordDecides)
{
    // As stored, this stay has a private payer and no document, a combination the table test
    // expects to be refused. The run can succeed only if it uses the record handed in.
    Stay(300, 1, {"P", "", "", "", ""}, Day(2024, 6, 3));
    auto object = Object("S");
    auto services = Services();
    object->dmPobyty().PobytyOtworz(300);
    TQelClientDataSet& stay = object->dmPobyty().Pobyty;
    // The edits stay in the dataset without being posted. The run must therefore read the current
    // values of the given record and not those in the database.
    stay.Edit();
    stay.FieldByName("DOK_UBEZP_TYP_DOKUM").SetAsString("Z");
    stay.FieldByName("DOK_UBEZP_NUMER").SetAsString("Z-1");
    ASSERT_TRUE(object->UtworzUprawnieniaPobytu(300, 0, Day(2024, 6, 3), Day(2024, 6, 4), *services, &stay, false));
    // The record still has no title, so the period gets U, as for the private payer in the table.
    EXPECT_EQ(Periods(300), (std::vector<std::string>{"1 P/- Z U - 06-03..06-04 Z-1 0"}));
    // Drops the edits, so that the stored stay is left as it was.
    stay.Cancel();
}

// A write that fails half-way keeps no period and no answer link, in the
// database or in the datasets.
TEST_F(StayPeriods, AFailedWriteKeepsNothing)
{
    Stay(400, 1, kNfzEwus, Day(2024, 6, 3));
    // This check comes first in time and would give a period and a link. The statement on the next
    // day then fails, so there is something to take back.
    Store({1, Day(2024, 6, 3, 9), "11", "OP-1", ""});
    Store({1, Day(2024, 6, 4), "OSW", "51", ""});   // a statement without a title cannot be saved
    auto object = Object("S");
    auto services = Services();
    // The stay and the answers are opened beforehand so that the datasets remain open after the
    // error and can be examined as well as the tables.
    object->dmPobyty().PobytyOtworz(400);
    object->dmPacjenci().OdpowiedziEwusOtworz(1);
    try {
        object->UtworzUprawnieniaPobytu(400, 0, Day(2024, 6, 3), Day(2024, 6, 4), *services, nullptr, false);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak tytułu ubezpieczenia");
    }
    EXPECT_TRUE(Periods(400).empty());
    // The check points to no period again: its link is undone together with the period.
    EXPECT_EQ(Links(1), (std::vector<std::string>{"06-03 09->-"}));
    TQelClientDataSet& u = services->Uprawnienia;
    // Leftover rows here would be written by the next save, although the run they came from had
    // failed.
    EXPECT_EQ(u.ChangeCount(), 0);
    EXPECT_TRUE(u.IsEmpty());
    TQelClientDataSet& o = object->dmPacjenci().Odpowiedzi_EWUS;
    // The answers must be open again for the patient after the error, and not only after a
    // successful run.
    ASSERT_TRUE(o.Active());
    EXPECT_EQ(o.ChangeCount(), 0);
    EXPECT_FALSE(o.Filtered());
    // A check must have lost its link, while the statement rightly keeps its own number 51. That
    // is why rows other than "11" may hold a value.
    for (o.First(); !o.Eof(); o.Next())
        EXPECT_TRUE(o.FieldByName("NR_OSW").IsNull() || o.FieldByName("TEST_CWU").AsString() != "11");
    // Mended, the same run goes through.
    Exec("UPDATE ODPOWIEDZI_EWUS SET DOK_UBEZP_TYTUL_UBEZP = '10' WHERE TEST_CWU = 'OSW'");
    // The same object and services are used again without reopening anything. The title was mended
    // directly in the table, so the run must read the answers anew and must not trip over anything
    // the failed one left.
    EXPECT_TRUE(object->UtworzUprawnieniaPobytu(400, 0, Day(2024, 6, 3), Day(2024, 6, 4), *services, nullptr, false));
    EXPECT_EQ(Periods(400), (std::vector<std::string>{"1 N/07 W EL - 06-03..06-03 OP-1 0",
                                                      "2 N/07 O 10 P 06-04..06-04 51 0"}));
    EXPECT_EQ(Links(1), (std::vector<std::string>{"06-03 09->1"}));
}

// --- days of NFZ services before admission -----------------------------------------

TEST_F(StayPeriods, DaysOfServicesBeforeAdmission)
{
    // A to of 0 means no end and is stored as NULL. Only services with dokasy "T" count; "T" in
    // blocked or cancelled takes a service out, while null and "N" leave it in.
    struct Service {
        TDateTime from, to;
        const char* dokasy;
        const char* blocked;
        const char* cancelled;
    };
    // The checks are times for patient 1, each stored as one answer. The stay's own period is
    // added to the expected list later, so periods names only the new ones, numbered from 2.
    struct Case {
        const char* name;
        const char* branch;
        std::vector<Service> services;
        std::vector<TDateTime> checks;
        const char* error;
        bool result;
        std::vector<std::string> periods;   // after the stay's own period (number 1)
    };
    // Admission is on 5 June at 10:00, so 4 June is the last day that can give a period. A service
    // at 12:24 on 5 June (admission + 0.1) gives none.
    const TDateTime admission = Day(2024, 6, 5, 10);
    const TDateTime d1 = Day(2024, 6, 1), d2 = Day(2024, 6, 2), d3 = Day(2024, 6, 3), d4 = Day(2024, 6, 4);
    // Each day of a counted service before admission needs a check and gives one period, however
    // many services or checks share the day. A service from 4 to 6 June gives 4 June only. With
    // services on 3 and 4 June and a check on the 4th alone, the result is false and the covered
    // day is not kept either.
    const std::vector<Case> cases = {
        {"no services before admission", "07", {{admission + 0.1, admission + 0.2, "T", nullptr, nullptr}}, {},
         nullptr, true, {}},
        {"a check on each day", "07", {{d3 + 0.3, d4 + 0.4, "T", nullptr, nullptr}}, {d3 + 0.4, d4 + 0.2, d4 + 0.3},
         nullptr, true, {"2 N/07 W EL - 06-03..06-03 OP-06-03 0", "3 N/07 W EL - 06-04..06-04 OP-06-04 0"}},
        {"two days, a check on one: false, nothing kept", "07", {{d3 + 0.3, d4 + 0.4, "T", nullptr, nullptr}},
         {d4 + 0.3}, nullptr, false, {}},
        {"the service runs into the stay: only days before admission", "07",
         {{d4 + 0.3, admission + 1, "T", nullptr, nullptr}}, {d4 + 0.5}, nullptr, true,
         {"2 N/07 W EL - 06-04..06-04 OP-06-04 0"}},
        {"a service without an end runs to the day before admission", "07", {{d4 + 0.3, 0, "T", nullptr, nullptr}},
         {d4 + 0.5}, nullptr, true, {"2 N/07 W EL - 06-04..06-04 OP-06-04 0"}},
        {"services not for NFZ, blocked or cancelled do not count", "07",
         {{d1, d1, "N", nullptr, nullptr}, {d2, d2, "T", "T", nullptr}, {d3, d3, "T", nullptr, "T"},
          {d4, d4, "T", "N", "N"}},
         {d4 + 0.5}, nullptr, true, {"2 N/07 W EL - 06-04..06-04 OP-06-04 0"}},
        {"a day two services share gives one period", "07",
         {{d4, d4, "T", nullptr, nullptr}, {d4 + 0.5, d4 + 0.6, "T", nullptr, nullptr}}, {d4 + 0.5}, nullptr, true,
         {"2 N/07 W EL - 06-04..06-04 OP-06-04 0"}},
        {"a stay without a branch", "", {{d4, d4, "T", nullptr, nullptr}}, {d4 + 0.5}, "Brak danych o oddziale NFZ",
         false, {}},
    };
    int stay = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++stay;
        Exec("DELETE FROM ODPOWIEDZI_EWUS");
        Stay(stay, 1, {"N", c.branch, "W", "EL", ""}, admission);
        // The stay already has a period of its own from 5 to 8 June as number 1. The new periods
        // must take the numbers after it, although their days come earlier.
        Exec("INSERT INTO UPRAWNIENIA (POBYT, WIZYTA, NUMER, LP, KLUCZ, IDENT, DOK_UBEZP_TYP_INSTYTUCJI, "
             "DOK_UBEZP_ODDZIAL_NFZ, DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_POCZATEK, DOK_UBEZP_KONIEC) "
             "VALUES (?, 0, 1, 1, ?, 0, 'N', '07', 'W', 'EL', ?, ?)",
             {Variant(stay), Variant(stay * 10), Variant::FromDateTime(DateOf(admission)),
              Variant::FromDateTime(DateOf(admission) + 3)});
        // Keys go up from ten times the stay number: stay 501 has 5010 for its period and 5011
        // onwards for services. Ten or more services in one case would run into the keys of stay
        // 502.
        int key = stay * 10;
        for (const Service& s : c.services) {
            // Only a null pointer gives NULL here, unlike the helper in Stay, which also turns an
            // empty string into NULL.
            auto text = [](const char* v) { return v ? Variant(std::string(v)) : Variant(); };
            Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, DATA_OD, DATA_DO, "
                 "ILOSC, DOKASY, BLOKADANFZ, ANULOWANO) VALUES (?, 1, ?, 0, 10, 1, ?, ?, 1, ?, ?, ?)",
                 {Variant(++key), Variant(stay), Variant::FromDateTime(s.from),
                  s.to > 0 ? Variant::FromDateTime(s.to) : Variant(), text(s.dokasy), text(s.blocked),
                  text(s.cancelled)});
        }
        // The id is made from the check's day, so 3 June gives OP-06-03 and the expected line
        // shows which day the number came from. The temporary string lives until Store returns,
        // which is long enough for its pointer. Patient 2's check after the loop falls on 3 June,
        // the very day that is uncovered in the case expected to give false.
        for (TDateTime at : c.checks)
            Store({1, at, "11", ("OP-" + FormatDateTime("mm-dd", at)).c_str(), ""});
        // Another patient's check never counts.
        Store({2, d3 + 0.5, "11", "OT", ""});
        auto object = Object("S");
        auto services = Services();
        if (c.error) {
            try {
                object->UtworzUprawnieniaZeSwiadczen(1, stay, 0, admission, *services);
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()), c.error);
            }
        } else {
            EXPECT_EQ(object->UtworzUprawnieniaZeSwiadczen(1, stay, 0, admission, *services), c.result);
        }
        // The stay's own period must come through unchanged in each case, errors included. It was
        // stored without a document number, hence the dash before IDENT.
        std::vector<std::string> expected = {"1 N/07 W EL - 06-05..06-08 - 0"};
        expected.insert(expected.end(), c.periods.begin(), c.periods.end());
        EXPECT_EQ(Periods(stay), expected);
        // Holds after false and after an error too: periods prepared for the covered days must not
        // wait in the dataset for a later save.
        EXPECT_EQ(services->Uprawnienia.ChangeCount(), 0);
    }
}

} // namespace
