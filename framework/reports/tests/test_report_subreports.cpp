/*
 * Prepares reports from JSON layouts over in-memory datasets and compares the texts that land on
 * each page, in printing order. A test creates the Qt application, gives the engine a layout,
 * registers datasets under the names the layout uses, sets its callbacks and then calls Prepare.
 * The engine gets the datasets by address, so the callbacks can refill the detail rows while
 * Prepare runs, and the expected texts show whether rows or sums of an earlier record leaked into
 * a later one. Damaged layouts, a missing dataset and a missing record function are checked by the
 * message of the error thrown. The owner firm's dataset is checked without an engine.
 */
#include "QelReportEngine.h"
#include "QelReportForm.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace qel;

// Gives the tests one application per process, as Qt allows no second one at a time. argc and argv
// are static because QGuiApplication keeps referring to them for as long as it lives.
QGuiApplication& App()
{
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    // Has to come before the constructor below, which picks the platform plugin. A platform
    // already chosen in the environment is kept; otherwise the tests run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

// Flattens the items' texts, page by page and in the order the items stand on a page. A negative
// page takes them all together; a number past the last page gives an empty list, not an error.
std::vector<std::string> Texts(const TQelPreparedReport& r, int page = -1)
{
    std::vector<std::string> t;
    for (int p = 0; p < r.PageCount(); ++p)
        if (page < 0 || p == page)
            for (const auto& it : r.Pages[p].Items) t.push_back(it.Text.toStdString());
    return t;
}

// Staff rows grouped by unit; the sums of each staff member are refilled
// before the member's record is printed, as the summary printout does.
struct Fixture {
    // One visits and one procedures dataset serve all staff members in turn, so at any moment they
    // hold the rows of a single person.
    TQelClientDataSet staff, visits, procedures;
    // Keyed by the value of OSOBA. The callbacks look people up with operator[], so a name without
    // an entry would count as one with no rows.
    std::map<std::string, std::vector<std::pair<std::string, double>>> visitsOf, proceduresOf;

    // The two rows of Poradnia A stand next to each other and make one group with a count of 2;
    // Poradnia B makes a second one with a count of 1.
    Fixture()
    {
        staff.AddField("ZAKLAD", TFieldType::ftString, 40);
        staff.AddField("OSOBA", TFieldType::ftString, 40);
        staff.CreateDataSet();
        for (auto [z, o] : std::vector<std::pair<std::string, std::string>>{
                 {"Poradnia A", "Nowak"}, {"Poradnia A", "Kowalska"}, {"Poradnia B", "Zięba"}}) {
            staff.Append();
            staff.FieldByName("ZAKLAD").SetAsString(z);
            staff.FieldByName("OSOBA").SetAsString(o);
            staff.Post();
        }
        // Both detail datasets get the same two fields, so that Fill can serve either. They are
        // opened but stay empty until a callback fills them.
        for (auto* ds : {&visits, &procedures}) {
            ds->AddField("OPIS", TFieldType::ftString, 40);
            ds->AddField("ILOSC", TFieldType::ftFloat);
            ds->CreateDataSet();
        }
        // Kowalska has no procedures and Zięba no visits, so each sub-report is empty once, after
        // a person for whom it had rows. The sums to expect are 2 + 3 = 5 and 4 for visits, 1 and
        // 5 + 6 = 11 for procedures.
        visitsOf = {{"Nowak", {{"porada", 2}, {"kontrola", 3}}}, {"Kowalska", {{"porada", 4}}}, {"Zięba", {}}};
        proceduresOf = {{"Nowak", {{"EKG", 1}}}, {"Kowalska", {}}, {"Zięba", {{"USG", 5}, {"RTG", 6}}}};
    }

    // Replaces the contents of a detail dataset, which must be open and have the fields OPIS and
    // ILOSC. An empty list leaves it without records.
    static void Fill(TQelClientDataSet& ds, const std::vector<std::pair<std::string, double>>& rows)
    {
        // Without this the rows of the person before would stay and be printed and summed again.
        ds.EmptyDataSet();
        for (const auto& [o, i] : rows) {
            ds.Append();
            ds.FieldByName("OPIS").SetAsString(o);
            ds.FieldByName("ILOSC").SetAsFloat(i);
            ds.Post();
        }
    }
};

// The same COUNT() is used at two levels: in the group footer it counts the staff of one unit (2,
// then 1), in the summary all of them (3). The n0 format prints the float 2.0 as "2". Wizyty has a
// header band and Procedury has none, so both shapes of a sub-report are covered.
const char* kSummaryLayout = R"({"bands": {
  "masterData": {"dataset": "Osoby", "height": 5,
    "objects": [{"width": 60, "height": 5, "text": "[Osoby.OSOBA]"}],
    "groups": [{"condition": "[Osoby.ZAKLAD]", "newPage": true,
                "header": {"height": 5, "objects": [{"width": 60, "height": 5, "text": "== [Osoby.ZAKLAD]"}]},
                "footer": {"height": 5, "objects": [{"width": 60, "height": 5, "text": "osób [COUNT()]"}]}}],
    "subReports": [
      {"name": "Wizyty", "dataset": "Wizyty", "height": 5,
       "objects": [{"width": 60, "height": 5, "text": "w [Wizyty.OPIS] [Wizyty.ILOSC|n0]"}],
       "header": {"height": 5, "objects": [{"width": 60, "height": 5, "text": "Wizyty w gabinecie"}]},
       "footer": {"height": 5, "objects": [{"width": 60, "height": 5, "text": "razem w [SUM(Wizyty.ILOSC)|n0]"}]}},
      {"name": "Procedury", "dataset": "Procedury", "height": 5,
       "objects": [{"width": 60, "height": 5, "text": "p [Procedury.OPIS] [Procedury.ILOSC|n0]"}],
       "footer": {"height": 5, "objects": [{"width": 60, "height": 5, "text": "razem p [SUM(Procedury.ILOSC)|n0]"}]}}]},
  "summary": {"height": 5, "objects": [{"width": 60, "height": 5, "text": "RAZEM osób [COUNT()]"}]}}})";

}  // namespace

// Follows the whole path of a master record: the callback refills both details, each sub-report
// prints them with its own sum, then the next record starts over. The texts check what was
// printed, the event list when the callbacks came.
TEST(ReportSubReports, EachMasterRecordPrintsItsRefilledSubReportsWithTheirOwnSums)
{
    App();
    Fixture f;
    TQelReportEngine engine;
    engine.SetLayout(TQelReportLayout::Parse(kSummaryLayout));
    // The names must be those of the layout's "dataset" entries, since the placeholders such as
    // [Osoby.OSOBA] use them too.
    engine.AddDataSet("Osoby", &f.staff);
    engine.AddDataSet("Wizyty", &f.visits);
    engine.AddDataSet("Procedury", &f.procedures);
    std::vector<std::string> events;
    // The master stands on the record about to be printed, so its OSOBA picks the rows. Both
    // details are refilled here, before either sub-report begins.
    engine.OnBeforeMasterRecord = [&](TQelClientDataSet& m) {
        const std::string who = m.FieldByName("OSOBA").AsString();
        events.push_back("rekord " + who);
        Fixture::Fill(f.visits, f.visitsOf[who]);
        Fixture::Fill(f.procedures, f.proceduresOf[who]);
    };
    // The record count noted here shows that the refill was already done when the sub-report was
    // announced, and that an empty sub-report is announced as well.
    engine.OnBeforeSubReport = [&](const std::string& name, TQelClientDataSet& ds) {
        events.push_back(name + " " + std::to_string(ds.RecordCount()));
    };
    const auto r = engine.Prepare();

    // Each unit on its own page; the first group does not leave a blank page.
    ASSERT_EQ(r.PageCount(), 2);
    // Kowalska's "razem w 4" would read 9 if Nowak's 5 were carried over. Her empty Procedury
    // leaves neither a row nor a "razem p 0". The group footer comes after the sub-reports of the
    // unit's last person.
    EXPECT_EQ(Texts(r, 0), (std::vector<std::string>{
                               "== Poradnia A", "Nowak", "Wizyty w gabinecie", "w porada 2", "w kontrola 3",
                               "razem w 5", "p EKG 1", "razem p 1",
                               "Kowalska", "Wizyty w gabinecie", "w porada 4", "razem w 4",
                               "osób 2"}));
    // An empty sub-report prints nothing; the master's sums ignore the sub-reports' records.
    EXPECT_EQ(Texts(r, 1), (std::vector<std::string>{"== Poradnia B", "Zięba", "p USG 5", "p RTG 6", "razem p 11",
                                                     "osób 1", "RAZEM osób 3"}));
    // Each person gives one "rekord" event and then one event per sub-report in layout order, also
    // with a count of 0.
    EXPECT_EQ(events, (std::vector<std::string>{"rekord Nowak", "Wizyty 2", "Procedury 1", "rekord Kowalska",
                                                "Wizyty 1", "Procedury 0", "rekord Zięba", "Wizyty 0",
                                                "Procedury 2"}));
}

// Checks two levels of sums inside one sub-report: the footer of each payer's group and the footer
// of the whole sub-report, both started afresh for the next master record.
TEST(ReportSubReports, SubReportGroupsKeepTheirOwnFooters)
{
    App();
    TQelClientDataSet master, sums;
    master.AddField("OSOBA", TFieldType::ftString, 20);
    master.CreateDataSet();
    for (const char* o : {"A", "B"}) {
        master.Append();
        master.FieldByName("OSOBA").SetAsString(o);
        master.Post();
    }
    sums.AddField("PLATNIK", TFieldType::ftString, 20);
    sums.AddField("ILOSC", TFieldType::ftFloat);
    sums.CreateDataSet();
    // Both footers use SUM(S.ILOSC), so only the band they stand in decides which rows are added:
    // those of one PLATNIK or those of the whole sub-report.
    const char* layout = R"({"bands": {"masterData": {"dataset": "M", "height": 5,
        "objects": [{"width": 60, "height": 5, "text": "[M.OSOBA]"}],
        "subReports": [{"name": "S", "dataset": "S", "height": 5,
           "objects": [{"width": 60, "height": 5, "text": "[S.ILOSC|n0]"}],
           "groups": [{"condition": "[S.PLATNIK]",
              "footer": {"height": 5, "objects": [{"width": 60, "height": 5, "text": "[S.PLATNIK]: [SUM(S.ILOSC)|n0]"}]}}],
           "footer": {"height": 5, "objects": [{"width": 60, "height": 5, "text": "suma [SUM(S.ILOSC)|n0]"}]}}]}}})";
    TQelReportEngine engine;
    engine.SetLayout(TQelReportLayout::Parse(layout));
    engine.AddDataSet("M", &master);
    engine.AddDataSet("S", &sums);
    // Refills at the sub-report's own callback instead of the master record's. There is just one
    // sub-report, so its name is not looked at, and the current record of master tells which rows
    // to load.
    engine.OnBeforeSubReport = [&](const std::string&, TQelClientDataSet&) {
        sums.EmptyDataSet();
        const bool a = master.FieldByName("OSOBA").AsString() == "A";
        // The two NFZ rows are adjacent and form one group. B has the payer NFZ again, so a group
        // sum kept from A would show up as 3 + 7 = 10 instead of 7.
        for (auto [p, i] : a ? std::vector<std::pair<const char*, double>>{{"NFZ", 1}, {"NFZ", 2}, {"Firma", 4}}
                             : std::vector<std::pair<const char*, double>>{{"NFZ", 7}}) {
            sums.Append();
            sums.FieldByName("PLATNIK").SetAsString(p);
            sums.FieldByName("ILOSC").SetAsFloat(i);
            sums.Post();
        }
    };
    const auto r = engine.Prepare();
    // For A the groups give 1 + 2 = 3 and 4, together 7. The footer "NFZ: 3" must name the group
    // just closed, although the next row already holds Firma.
    EXPECT_EQ(Texts(r), (std::vector<std::string>{"A", "1", "2", "NFZ: 3", "4", "Firma: 4", "suma 7", "B", "7",
                                                  "NFZ: 7", "suma 7"}));
}

// Three people print a header page each, and four of the six sub-reports have rows, so seven pages
// are expected. A page started for an empty sub-report would make it nine.
TEST(ReportSubReports, ASubReportOnAPageOfItsOwnStartsNoPageWhenItPrintsNothing)
{
    App();
    Fixture f;
    // Each person is a group of their own, and the master band has height 0 and no objects, so the
    // group header is all that a person's first page shows besides the footer.
    const char* layout = R"({"bands": {
      "masterData": {"dataset": "Osoby", "height": 0,
        "groups": [{"condition": "[Osoby.OSOBA]", "newPage": true,
                    "header": {"height": 5, "objects": [{"width": 60, "height": 5, "text": "[Osoby.OSOBA]"}]}}],
        "subReports": [
          {"name": "Wizyty", "dataset": "Wizyty", "height": 5, "newPage": true,
           "objects": [{"width": 60, "height": 5, "text": "w [Wizyty.OPIS]"}]},
          {"name": "Procedury", "dataset": "Procedury", "height": 5, "newPage": true,
           "objects": [{"width": 60, "height": 5, "text": "p [Procedury.OPIS]"}]}]},
      "pageFooter": {"height": 5, "objects": [{"width": 60, "height": 5, "text": "s[PAGE]"}]}}})";
    TQelReportEngine engine;
    engine.SetLayout(TQelReportLayout::Parse(layout));
    engine.AddDataSet("Osoby", &f.staff);
    engine.AddDataSet("Wizyty", &f.visits);
    engine.AddDataSet("Procedury", &f.procedures);
    // The same refill as in the first test; here the emptiness of a dataset decides whether a page
    // is started.
    engine.OnBeforeMasterRecord = [&](TQelClientDataSet& m) {
        const std::string who = m.FieldByName("OSOBA").AsString();
        Fixture::Fill(f.visits, f.visitsOf[who]);
        Fixture::Fill(f.procedures, f.proceduresOf[who]);
    };
    const auto r = engine.Prepare();
    // Kept as one list per page, so a blank page would show as an extra entry holding only its
    // footer.
    std::vector<std::vector<std::string>> pages;
    for (int p = 0; p < r.PageCount(); ++p) pages.push_back(Texts(r, p));
    // The page numbers run on without a gap: after Kowalska's visits on s5 comes Zięba's header on
    // s6, with no page for the missing procedures or visits.
    EXPECT_EQ(pages, (std::vector<std::vector<std::string>>{
                         {"Nowak", "s1"}, {"w porada", "w kontrola", "s2"}, {"p EKG", "s3"},
                         {"Kowalska", "s4"}, {"w porada", "s5"},
                         {"Zięba", "s6"}, {"p USG", "p RTG", "s7"}}));
}

// The group is tied to a variable by "hideWhenEmpty": an empty value drops its header and its
// footer, while the rows and the summary are printed either way.
TEST(ReportSubReports, GroupBandsHiddenWhileTheirCaptionVariableIsEmpty)
{
    App();
    TQelClientDataSet ds;
    ds.AddField("Poziom1", TFieldType::ftString, 20);
    ds.AddField("Poziom3", TFieldType::ftString, 20);
    ds.CreateDataSet();
    for (auto [p1, p3] : std::vector<std::pair<const char*, const char*>>{{"X", "a"}, {"X", "b"}, {"Y", "c"}}) {
        ds.Append();
        ds.FieldByName("Poziom1").SetAsString(p1);
        ds.FieldByName("Poziom3").SetAsString(p3);
        ds.Post();
    }
    // The variable starts out empty in the layout itself; the value set on the engine later takes
    // its place.
    const char* layout = R"({"variables": {"Naglowek1": ""}, "bands": {"masterData": {"dataset": "D", "height": 5,
        "objects": [{"width": 60, "height": 5, "text": "[D.Poziom3]"}],
        "groups": [{"condition": "[D.Poziom1]", "hideWhenEmpty": "Naglowek1",
           "header": {"height": 5, "objects": [{"width": 60, "height": 5, "text": "[Naglowek1]: [D.Poziom1]"}]},
           "footer": {"height": 5, "objects": [{"width": 60, "height": 5, "text": "razem [COUNT()]"}]}}]},
        "summary": {"height": 5, "objects": [{"width": 60, "height": 5, "text": "RAZEM [COUNT()]"}]}}})";
    struct Przypadek {
        const char* naglowek;
        std::vector<std::string> teksty;
    };
    // The rows are the same in both cases. X has two rows and Y one, so the visible footers count
    // 2 and 1, and the summary counts 3 whether the group's bands are shown or not.
    for (const auto& p : std::vector<Przypadek>{
             {"", {"a", "b", "c", "RAZEM 3"}},
             {"Jednostka", {"Jednostka: X", "a", "b", "razem 2", "Jednostka: Y", "c", "razem 1", "RAZEM 3"}}}) {
        // A new engine for each case keeps the variable of one case out of the next.
        TQelReportEngine engine;
        engine.SetLayout(TQelReportLayout::Parse(layout));
        engine.AddDataSet("D", &ds);
        engine.SetVariable("Naglowek1", Variant(std::string(p.naglowek)));
        EXPECT_EQ(Texts(engine.Prepare()), p.teksty) << p.naglowek;
    }
}

// Each layout must end in an Error whose message names the fault. The first part covers faults
// found while parsing, the second one found only when the report is prepared.
TEST(ReportSubReports, DamagedSubReportsAreRefused)
{
    struct Przypadek {
        const char* nazwa;
        const char* layout;
        const char* fragment;
    };
    // Only a part of the message is compared, so its remaining wording may change without breaking
    // the test.
    const std::vector<Przypadek> przypadki = {
        {"not a list", R"({"bands": {"masterData": {"dataset": "M", "subReports": {}}}})", "\"subReports\" nie jest listą"},
        {"no name", R"({"bands": {"masterData": {"dataset": "M", "subReports": [{"dataset": "S"}]}}})", "podraport bez nazwy"},
        {"no dataset", R"({"bands": {"masterData": {"dataset": "M", "subReports": [{"name": "S"}]}}})", "bez zbioru danych"},
        {"too high", R"({"bands": {"masterData": {"dataset": "M", "subReports": [{"name": "S", "dataset": "S", "height": 400}]}}})",
         "pasmo wyższe niż strona"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The line after Parse is reached only when nothing was thrown, and then records the
        // failure. An exception of another type is not caught here and fails the test as well.
        try {
            TQelReportLayout::Parse(p.layout);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(p.fragment), std::string::npos) << e.what();
        }
    }
    // A sub-report's dataset the form did not give is reported, as the master's is.
    App();
    TQelClientDataSet m;
    m.AddField("A", TFieldType::ftString, 5);
    m.CreateDataSet();
    TQelReportEngine engine;
    // Parsing succeeds although no dataset "Brak" exists: names are matched with datasets only in
    // Prepare.
    engine.SetLayout(TQelReportLayout::Parse(
        R"({"bands": {"masterData": {"dataset": "M", "subReports": [{"name": "S", "dataset": "Brak"}]}}})"));
    // The master is registered but has no rows, so the missing dataset must be reported even with
    // no record for which its sub-report would print.
    engine.AddDataSet("M", &m);
    try {
        engine.Prepare();
        ADD_FAILURE() << "printed";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak zbioru danych raportu: Brak");
    }
}

// Without stored values the dataset gets its name but stays closed; filling the same object again
// with a value opens it.
TEST(ReportOwnerFirm, NoStoredOwnerFirmLeavesTheDatasetEmpty)
{
    TQelClientDataSet ds;
    FillOwnerFirmDataSet(ds, {});
    EXPECT_EQ(ds.Name, "Właściciel");
    EXPECT_FALSE(ds.Active());
    FillOwnerFirmDataSet(ds, {{"NAZWA1", Variant(std::string("Przychodnia"))}});
    // An ASSERT, so that the field is not read from a dataset that did not open.
    ASSERT_TRUE(ds.Active());
    EXPECT_EQ(ds.FieldByName("NAZWA1").AsString(), "Przychodnia");
}

// The layout names a function called before each record of a data band; the
// form refills, for that record, a dataset the band prints from.
TEST(ReportRecordFunction, CalledBeforeEachRecordOfItsDataWithThatRecordCurrent)
{
    App();
    // The sub-report runs over items; visit belongs to no band and is only read through [V.DATA],
    // so its contents must be right at the moment each item is printed.
    TQelClientDataSet master, items, visit;
    master.AddField("NAZWA", TFieldType::ftString, 20);
    items.AddField("OPIS", TFieldType::ftString, 20);
    items.AddField("WYKONANIE", TFieldType::ftInteger);
    visit.AddField("DATA", TFieldType::ftString, 20);
    for (auto* ds : {&master, &items, &visit}) ds->CreateDataSet();
    master.Append();
    master.FieldByName("NAZWA").SetAsString("Karta");
    master.Post();
    for (auto [o, w] : std::vector<std::pair<const char*, int>>{{"EKG", 7}, {"USG", 0}, {"RTG", 9}}) {
        items.Append();
        items.FieldByName("OPIS").SetAsString(o);
        items.FieldByName("WYKONANIE").SetAsInteger(w);
        items.Post();
    }
    // "beforeRecord" gives the function's bare name, without brackets or arguments, hence the "/0"
    // in the expected calls.
    const char* layout = R"({"bands": {"masterData": {"dataset": "M", "height": 5,
        "objects": [{"width": 60, "height": 5, "text": "[M.NAZWA]"}],
        "subReports": [{"name": "D", "dataset": "D", "height": 5, "beforeRecord": "NowaLinia",
           "objects": [{"width": 90, "height": 5, "text": "[D.OPIS] [V.DATA]"}]}]}}})";
    TQelReportEngine engine;
    engine.SetLayout(TQelReportLayout::Parse(layout));
    engine.AddDataSet("M", &master);
    engine.AddDataSet("D", &items);
    engine.AddDataSet("V", &visit);
    std::vector<std::string> calls;
    // An empty optional answers that the name is not known here; a string, even an empty one,
    // answers that the function was run.
    engine.OnFunction = [&](const std::string& name,
                            const std::vector<std::string>& args) -> std::optional<std::string> {
        if (name != "NowaLinia") return std::nullopt;
        // Notes the item current at the time of the call, which proves that the function runs
        // after the move to the record and not before it.
        calls.push_back(items.FieldByName("OPIS").AsString() + "/" + std::to_string(args.size()));
        // Needed for USG, whose WYKONANIE is 0: without emptying, it would print "wizyta 7" left
        // from EKG.
        visit.EmptyDataSet();
        if (const auto w = items.FieldByName("WYKONANIE").AsInteger(); w > 0) {
            visit.Append();
            visit.FieldByName("DATA").SetAsString("wizyta " + std::to_string(w));
            visit.Post();
        }
        return std::string();
    };
    const auto r = engine.Prepare();
    // With no record in visit the placeholder prints as empty text, so the blank before it remains
    // in "USG ".
    EXPECT_EQ(Texts(r), (std::vector<std::string>{"Karta", "EKG wizyta 7", "USG ", "RTG wizyta 9"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"EKG/0", "USG/0", "RTG/0"}));

    // Without the function the report stops instead of printing stale rows.
    engine.OnFunction = nullptr;
    // The same engine is prepared a second time with only the function taken away, so the error
    // can come from nothing else.
    try {
        engine.Prepare();
        ADD_FAILURE() << "printed without its record function";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Nieznana funkcja raportu: NowaLinia()");
    }
}

namespace {

// A band printed only while its condition holds, and a page header that
// starts on the second page.
TEST(ReportBandConditions, PrintWhenAndPageHeaderFromPageTwo)
{
    App();
    TQelClientDataSet rows;
    rows.AddField("OPIS", TFieldType::ftString, 40);
    rows.AddField("PACJENT", TFieldType::ftInteger);
    rows.CreateDataSet();
    // The values of PACJENT cover a positive, a zero and a negative number, to tell "greater than
    // zero" from "not zero" in the conditions below.
    for (auto [o, p] : std::vector<std::pair<std::string, int>>{{"pierwszy", 5}, {"bez", 0}, {"ujemny", -1}, {"drugi", 7}}) {
        rows.Append();
        rows.FieldByName("OPIS").SetAsString(o);
        rows.FieldByName("PACJENT").SetAsInteger(p);
        rows.Post();
    }
    // A comparison goes by number, so "> 0" keeps 5 and 7. A field alone holds when it is not
    // zero, which lets -1 through. Text is compared without quotes, as in "= bez", and an empty
    // condition prints every row.
    struct Case {
        const char* condition;
        std::vector<std::string> printed;
    } cases[] = {
        {"[Wiersze.PACJENT] > 0", {"pierwszy", "drugi"}},
        {"[Wiersze.PACJENT] <= 0", {"bez", "ujemny"}},
        {"[Wiersze.PACJENT] <> 5", {"bez", "ujemny", "drugi"}},
        {"[Wiersze.OPIS] = bez", {"bez"}},
        {"[Wiersze.PACJENT]", {"pierwszy", "ujemny", "drugi"}},
        {"", {"pierwszy", "bez", "ujemny", "drugi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        TQelReportEngine e;
        // The condition is pasted into a JSON string as it stands, so a new case must not hold a
        // quotation mark or backslash unless it is escaped for JSON.
        e.SetLayout(TQelReportLayout::Parse(std::string(R"({"bands": {"masterData": {"dataset": "Wiersze",
          "height": 5, "printWhen": ")") + c.condition + R"(", "objects": [{"width": 60, "height": 5,
          "text": "[Wiersze.OPIS]"}]}}})"));
        e.AddDataSet("Wiersze", &rows);
        EXPECT_EQ(Texts(e.Prepare()), c.printed);
    }

    // Thirty rows of 20 mm: the header only from page 2, in the same room.
    TQelClientDataSet many;
    many.AddField("N", TFieldType::ftInteger);
    many.CreateDataSet();
    for (int i = 1; i <= 30; ++i) {
        many.Append();
        many.FieldByName("N").SetAsInteger(i);
        many.Post();
    }
    TQelReportEngine e;
    // The header has "fromPage" 2, yet its height of 10 must stay reserved on page 1, or that page
    // would have more room for rows than the others.
    e.SetLayout(TQelReportLayout::Parse(R"({"bands": {
      "pageHeader": {"height": 10, "fromPage": 2, "objects": [{"width": 60, "height": 5, "text": "Nagłówek"}]},
      "masterData": {"dataset": "N", "height": 20, "objects": [{"width": 60, "height": 5, "text": "[N.N]"}]},
      "pageFooter": {"height": 6, "objects": [{"width": 60, "height": 5, "text": "- [PAGE] -"}]}}})"));
    e.AddDataSet("N", &many);
    const TQelPreparedReport r = e.Prepare();
    // At least three pages make sure that the first two are both full; a last page may hold fewer
    // rows and could not be compared.
    ASSERT_GE(r.PageCount(), 3);
    for (int p = 0; p < r.PageCount(); ++p) {
        const auto t = Texts(r, p);
        EXPECT_EQ(std::count(t.begin(), t.end(), "Nagłówek"), p == 0 ? 0 : 1) << p;
        // The footer is the last item of its page, after the rows, and counts pages from 1 while p
        // counts from 0.
        EXPECT_EQ(t.back(), "- " + std::to_string(p + 1) + " -");
    }
    // Page 1 holds as many rows as the others: the room stays the same.
    EXPECT_EQ(Texts(r, 0).size(), Texts(r, 1).size() - 1);
}

} // namespace
