// The download of the drug base into the PHI_ tables of a database made by
// the updater's scripts, from the loopback fake of the vendor's services:
// full and changes runs with their date ranges, the counts by status, the
// rows written (names cleaned, prices with either mark, link rows replaced
// per drug), a rerun changing nothing, and a failure half-way rolled back
// with its "N" row kept.
#include "QelDates.h"
#include "QelFirebird.h"
#include "UslugiBazyLekow.h"
#include "dPharmindex.h"
#include "dPharmindexDownload.h"
#include "dSystem.h"
#include "support/FakeBazaLekow.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::FakeVendor;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;
using qel::test::TestCa;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The access code handed to both service clients in these tests. The failure test searches the
// stored report for it, so it must be a string that no report could contain by chance.
const std::string kCode = "0123456789abcdefghijklmnopqrstuvwxyz";

// Builds one item of a getDrugsByDate reply. The arguments are pasted in as they are, so a name
// with entities has to come already escaped, and atc and subst have to be finished items from Atc
// and SubstItem, joined with + when there are several. The composition, firm and firm id are
// fixed, and the row comparisons rely on them.
std::string Drug(const char* id, const char* name, const char* status, const std::string& atc,
                 const std::string& subst)
{
    return std::string("<item><DrugId>") + id + "</DrugId><DrugShortName>" + name +
           "</DrugShortName><DrugDescComposition>Skład</DrugDescComposition><DrugProdName>Firma</DrugProdName>"
           "<DrugProdID>7</DrugProdID><DrugAtc>" + atc + "</DrugAtc><DrugSubst>" + subst +
           "</DrugSubst><Modified>2026-12-01T10:00:00</Modified><Status>" + status + "</Status></item>";
}
std::string Atc(const char* code) { return std::string("<item><AtcCode>") + code + "</AtcCode></item>"; }
std::string SubstItem(int id) { return "<item><SubstId>" + std::to_string(id) + "</SubstId></item>"; }

// Builds one package of drug 101, so it belongs only with a Drug of that id. The package number
// runs through the other identifiers to keep two packages apart: 5001 gives DrugEan 5905001, ean14
// 05905001 and Bloz7 50017. The price is text, so a test can choose the decimal mark.
std::string Form(int package, const char* name, const char* price, const char* status, int senior)
{
    const std::string p = std::to_string(package);
    // PriceLimit is x, not a number, and is expected in the table as 0. The patient's price keeps
    // its comma in the PAYMENTDISEASE text (3;100;3,20;0;0), while PRICE is stored with a point.
    return "<item><DrugId>101</DrugId><DrugFullName>Pełna " + p + "</DrugFullName><DrugShortName>" + name +
           "</DrugShortName><DrugDosage>500 mg</DrugDosage><DrugForm>tabl.</DrugForm><DrugPackage>30 szt."
           "</DrugPackage><PrescriptionTypeId>1</PrescriptionTypeId><IsReimbursed>1</IsReimbursed><IsNarcPsych>0"
           "</IsNarcPsych><DrugRegNr>R/" + p + "</DrugRegNr><Price>" + price + "</Price><PriceLimit>x</PriceLimit>"
           "<PackageId>" + p + "</PackageId><DrugEan>590" + p + "</DrugEan><ean14>0590" + p +
           "</ean14><SortForm>1</SortForm><SortPackage>2</SortPackage><Bloz7>" + p + "7</Bloz7><nurse>0</nurse>"
           "<nursecont>0</nursecont><senior>" + std::to_string(senior) +
           "</senior><csiozproductid>C" + p + "</csiozproductid><producttypeid>1</producttypeid>"
           "<blooddonor>0</blooddonor><asbestosis>0</asbestosis><zsmopl>0</zsmopl><import>0</import>"
           "<importd>0</importd><excipients>0</excipients><pregn>1</pregn><Modified>2026-12-02T08:30:00</Modified>"
           "<Status>" + status + "</Status><PaymentDisease><item><DiseasePaymentId>3</DiseasePaymentId>"
           "<DiseaseId>100</DiseaseId><PricePatient>3,20</PricePatient><age>0</age></item></PaymentDisease></item>";
}

// Modified is a bare date here, unlike the date and time in Drug and Form; it is expected in
// PHI_SUBST as midnight of that day.
std::string Subst(int id, const char* name, const char* status)
{
    return "<item><SubstId>" + std::to_string(id) + "</SubstId><SubstName>" + name +
           "</SubstName><Modified>2026-11-30</Modified><Status>" + status + "</Status></item>";
}

// GoogleTest makes a new fixture for each test, so each starts with its own database and its own
// fake service. A test sets the replies, runs ImportujPharmindex, and then reads the tables back
// through Select in a separate transaction.
class PharmindexDownload : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        // The fake service has to exist before the settings are filled in, because the client's
        // host is taken from it. The client trusts the same test CA that the service was made
        // with.
        vendor_ = std::make_unique<FakeVendor>(ca_);
        UstawieniaBazyLekow u;
        u.Host = vendor_->Host();
        u.CaFile = ca_.CaFile();
        uslugi_ = std::make_unique<UslugiBazyLekow>(u);
        uslugi_->UstawKodDostepu(kCode);
        dm_ = std::make_unique<TdmPharmindex_v7_4>(*uslugi_);
        // Fixes the end of the requested range at 2026-12-28. It does not set the time stored in
        // PHI_ODCZYTY, which follows the real clock; see Dzisiaj.
        dm_->FDzis = [] { return EncodeDate(2026, 12, 28); };
    }
    // Commits at once, so that the import, which works in another transaction, finds the prepared
    // rows.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    // Returns each value as text in column order, with a null shown as NULL, so that whole results
    // can be compared in one step. Row order is the database's own unless the query has ORDER BY,
    // so queries returning several rows should sort.
    Rows Select(const std::string& sql)
    {
        Transaction t(db_->Db());
        Statement s(t, sql);
        ResultSet r = s.Open();
        Rows out;
        while (r.Next()) {
            std::vector<std::string> row;
            for (unsigned i = 0; i < r.Columns().size(); ++i)
                row.push_back(r.IsNull(i) ? "NULL" : r.Value(i).AsString());
            out.push_back(row);
        }
        return out;
    }
    // The first base: two substances, one drug with two ATC codes, two
    // packages, one market status.
    void FirstReplies()
    {
        // Substance 3 arrives inactive but is still stored and counted as new, which is why the
        // first run reports three new substances. The changes run later uses it for the restored
        // count.
        vendor_->AnswerItems("getSubstAll", Subst(1, "PARACETAMOLUM", "active") + Subst(2, "COFFEINUM", "active") +
                                                Subst(3, "DAWNIEJUM", "inactive"));
        vendor_->AnswerItems("getStatus", "<item><StatusId>active</StatusId><StatusName>Aktywny</StatusName></item>");
        // The name is escaped twice. Parsing the XML turns &amp;lt;b&amp;gt; into the text
        // &lt;b&gt;, so the download still receives HTML entities and has to clean them itself;
        // the stored name is expected to be Apap Forte, without the tag or the mark.
        vendor_->AnswerItems("getDrugsByDate",
                             Drug("101", "Apap&amp;lt;b&amp;gt; Forte&amp;reg;", "active", Atc("N02BE01") + Atc("N02BE51"),
                                  SubstItem(1) + SubstItem(2)));
        // The same price is written once with a comma and once with a point; both must end as
        // 12.34. The senior flag also differs: 1 is stored as T and 0 as null.
        vendor_->AnswerItems("getDrugFormsByDate", Form(5001, "Apap&amp;trade;", "12,34", "active", 1) +
                                                       Form(5002, "Apap", "12.34", "active", 0));
        // This item has no status element, yet its row is expected to have the status active.
        vendor_->AnswerItems("getdrugformmarketstatuslist",
                             "<item><packageid>5001</packageid><marketstatusid>1</marketstatusid>"
                             "<modified>2026-12-03</modified></item>");
    }
    // The replies are ones the vendor's types describe.
    void ExpectValidReplies()
    {
        // The market status operation belongs to a different namespace from the base lists, so its
        // reply has to be built and checked against that one.
        const std::string base = vendor_->Ns("/v74p/base/");
        const std::string market = vendor_->Ns("/marketstatus/");
        EXPECT_EQ(qel::test::VendorReplyProblems(base, qel::test::VendorResult(base, "getSubstAll", Subst(1, "A", "active"))), "");
        EXPECT_EQ(qel::test::VendorReplyProblems(
                      base, qel::test::VendorResult(base, "getDrugsByDate", Drug("101", "A", "active", Atc("N02BE01"), SubstItem(1)))),
                  "");
        EXPECT_EQ(qel::test::VendorReplyProblems(
                      base, qel::test::VendorResult(base, "getDrugFormsByDate", Form(5001, "A", "1,00", "active", 1))),
                  "");
        EXPECT_EQ(qel::test::VendorReplyProblems(
                      market, qel::test::VendorResult(market, "getdrugformmarketstatuslist",
                                                      "<item><packageid>5001</packageid><marketstatusid>1</marketstatusid>"
                                                      "<modified>2026-12-03</modified></item>")),
                  "");
    }
    // Turns the request log into one line per call: the operation and its second parameter, which
    // is the start of the date range. The parameter is found by position, not by name. A call with
    // fewer than two parameters gives a dash, as getStatus does.
    std::vector<std::string> RequestedFrom()
    {
        std::vector<std::string> out;
        for (const auto& r : vendor_->Log())
            out.push_back(r.op + " " + (r.params.size() > 1 ? r.params[1].second : "-"));
        return out;
    }

    // Members are destroyed in reverse order, so the download module goes before the client it
    // holds by reference, and the client before the service it talks to. Keep this order when
    // adding members.
    TestCa ca_;
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<FakeVendor> vendor_;
    std::unique_ptr<UslugiBazyLekow> uslugi_;
    std::unique_ptr<TdmPharmindex_v7_4> dm_;
};

// Builds the expected report: each heading, its count lines and an empty line. The int is the
// zero-based position in NaglowkiListPharmindex, so 4 is the substances, 7 the drugs, 8 the
// packages and 15 the package market statuses. A list with no entry still gives its heading and
// empty line. A full run adds two lines in front, moving every later index by two.
std::vector<std::string> Report(const std::vector<std::pair<int, std::vector<std::string>>>& countsByStep, bool full)
{
    std::vector<std::string> out;
    if (full)
        out = {"Import całości danych", ""};
    const auto& headings = NaglowkiListPharmindex();
    for (std::size_t i = 0; i < headings.size(); ++i) {
        out.push_back(headings[i]);
        for (const auto& [step, lines] : countsByStep)
            if (step == static_cast<int>(i))
                out.insert(out.end(), lines.begin(), lines.end());
        out.push_back("");
    }
    return out;
}

} // namespace

TEST_F(PharmindexDownload, AnEmptyCopyIsAFullRunFrom1900WritingEveryListAndItsReportRow)
{
    // This row does not stop the copy from counting as empty: the run is still full although
    // zawszeWszystko is false. It also gives the emptying something to remove.
    Exec("INSERT INTO PHI_ATC (ATCCODE, ATCNAME, STATUS) VALUES ('Z99', 'Stary', 'active')");
    ExpectValidReplies();
    FirstReplies();
    ASSERT_TRUE(ImportujPharmindex(db_->Db(), *dm_, false, 42)) << dm_->FLastError;
    EXPECT_EQ(dm_->FModifiedFrom, "1900-01-01");
    EXPECT_EQ(dm_->FModifiedTo, "2026-12-28");
    // Every list asked, in the order of the run; getStatus without dates.
    EXPECT_EQ(RequestedFrom(),
              (std::vector<std::string>{"getDiseasePayments 1900-01-01", "getPrescriptions 1900-01-01",
                                        "getDiseases 1900-01-01", "getAtcAll 1900-01-01", "getSubstAll 1900-01-01",
                                        "getStatus -", "getCompanyListByDate 1900-01-01", "getDrugsByDate 1900-01-01",
                                        "getDrugFormsByDate 1900-01-01", "getActiveSubstanceGroup 1900-01-01",
                                        "getActiveComposition 1900-01-01", "getpackagesafetylist 1900-01-01",
                                        "getpregnancycategorylist 1900-01-01", "getdrivingcategorylist 1900-01-01",
                                        "getmarketstatuslist 1900-01-01", "getdrugformmarketstatuslist 1900-01-01"}));
    // Only the five lists given replies in FirstReplies have counts; the other eleven show a
    // heading alone.
    const auto report = Report({{4, {"- nowe : 3"}}, {5, {"- nowe : 1"}}, {7, {"- nowe : 1"}}, {8, {"- nowe : 2"}},
                                {15, {"- nowe : 1"}}},
                               true);
    EXPECT_EQ(dm_->FKomunikaty, report);

    // The old code is gone because a full run empties the tables first, and no ATC reply was set
    // to fill this one again.
    EXPECT_EQ(Select("SELECT ATCCODE FROM PHI_ATC"), Rows{});
    EXPECT_EQ(Select("SELECT SUBSTID, SUBSTNAME, STATUS, CAST(MODIFIED AS VARCHAR(30)) FROM PHI_SUBST ORDER BY 1"),
              (Rows{{"1", "PARACETAMOLUM", "active", "2026-11-30 00:00:00.0000"},
                    {"2", "COFFEINUM", "active", "2026-11-30 00:00:00.0000"},
                    {"3", "DAWNIEJUM", "inactive", "2026-11-30 00:00:00.0000"}}));
    // The codes and substance ids are kept twice: here as text with a line break after each one,
    // including the last, and below as one link row each.
    EXPECT_EQ(Select("SELECT DRUGID, DRUGSHORTNAME, DRUGDESCCOMPOSITION, DRUGPRODNAME, DRUGPRODID, DRUGATC, "
                     "DRUGSUBST, STATUS FROM PHI_DRUGS"),
              (Rows{{"101", "Apap Forte", "Skład", "Firma", "7", "N02BE01\r\nN02BE51\r\n", "1\r\n2\r\n", "active"}}));
    EXPECT_EQ(Select("SELECT DRUGID, ATCCODE FROM PHI_DRUG_ATC ORDER BY 2"), (Rows{{"101", "N02BE01"}, {"101", "N02BE51"}}));
    EXPECT_EQ(Select("SELECT DRUGID, SUBSTID FROM PHI_SKLADNIKI ORDER BY 2"), (Rows{{"101", "1"}, {"101", "2"}}));
    EXPECT_EQ(Select("SELECT PACKAGEID, DRUGID, DRUGSHORTNAME, PRICE, PRICELIMIT, BLOZ7, SENIOR, CIAZA, EAN14, "
                     "SORTPACKAGE, PAYMENTDISEASE, CAST(MODIFIED AS VARCHAR(30)), STATUS FROM PHI_DRUGFORMS ORDER BY 1"),
              (Rows{{"5001", "101", "Apap", "12.34", "0", "50017", "T", "T", "05905001", "2", "3;100;3,20;0;0\r\n",
                     "2026-12-02 08:30:00.0000", "active"},
                    {"5002", "101", "Apap", "12.34", "0", "50027", "NULL", "T", "05905002", "2", "3;100;3,20;0;0\r\n",
                     "2026-12-02 08:30:00.0000", "active"}}));
    EXPECT_EQ(Select("SELECT PACKAGEID, MARKETSTATUSID, STATUS FROM PHI_DRUGFORMMARKETSTATUS"),
              (Rows{{"5001", "1", "active"}}));
    EXPECT_EQ(Select("SELECT STATUSID, STATUSNAME FROM PHI_STATUS"), (Rows{{"active", "Aktywny"}}));
    // OPIS is the report with a line break after every line, the last included, so it can be
    // rebuilt exactly from FKomunikaty.
    std::string opis;
    for (const std::string& l : report)
        opis += l + "\r\n";
    EXPECT_EQ(Select("SELECT KTO, POPRAWNY, OPIS FROM PHI_ODCZYTY"), (Rows{{"42", "T", opis}}));
}

namespace {

// Today as the download's range writes it.
std::string Dzisiaj()
{
    // Uses the real local date, not the fixed FDzis, because the next run starts from the time
    // stored with the previous run's row.
    const std::time_t teraz = std::time(nullptr);
    std::tm czas{};
    localtime_r(&teraz, &czas);
    // Ten characters of the date and the closing zero.
    char tekst[11];
    std::strftime(tekst, sizeof tekst, "%Y-%m-%d", &czas);
    return tekst;
}

} // namespace

TEST_F(PharmindexDownload, AChangesRunCountsByStatusReplacesLinkRowsAndARerunChangesNothing)
{
    FirstReplies();
    ASSERT_TRUE(ImportujPharmindex(db_->Db(), *dm_, false, 1)) << dm_->FLastError;
    // Moves the only run so far to a known day, so that the next start date is 2026-12-20 and not
    // the date on which the test happens to run.
    Exec("UPDATE PHI_ODCZYTY SET CZAS = '2026-12-20 15:00:00'");
    // Changes: substance 1 stays active (a change), 2 goes inactive (a
    // removal), 3 comes back (a restoration), 4 is new; the drug loses an
    // ATC code and a substance.
    vendor_->AnswerItems("getSubstAll", Subst(1, "PARACETAMOLUM", "active") + Subst(2, "COFFEINUM", "inactive") +
                                            Subst(3, "DAWNIEJUM", "active") + Subst(4, "NOWUM", "active"));
    vendor_->AnswerItems("getDrugsByDate",
                         Drug("101", "Apap", "active", Atc("N02BE01"), SubstItem(1)));
    // Both passes get the same replies. In the first, the four substances fall into four different
    // counts. In the second, each status already matches the stored one, so all four are plain
    // changes; substance 2, inactive before and after, is not counted as removed again.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(ImportujPharmindex(db_->Db(), *dm_, false, 1)) << dm_->FLastError;
        // The second run starts from the day of the first, which is today.
        EXPECT_EQ(dm_->FModifiedFrom, run == 0 ? "2026-12-20" : Dzisiaj());
        const auto substLines = run == 0 ? std::vector<std::string>{"- nowe : 1", "- zmiany : 1", "- usunięte : 1",
                                                                    "- przywrócone : 1"}
                                         : std::vector<std::string>{"- zmiany : 4"};
        // Step 5 has no entry although getStatus still answers: a status that is already stored
        // adds no count line to the report.
        EXPECT_EQ(dm_->FKomunikaty, Report({{4, substLines}, {7, {"- zmiany : 1"}}, {8, {"- zmiany : 2"}},
                                            {15, {"- zmiany : 1"}}},
                                           false));
        EXPECT_EQ(Select("SELECT SUBSTID, STATUS FROM PHI_SUBST ORDER BY 1"),
                  (Rows{{"1", "active"}, {"2", "inactive"}, {"3", "active"}, {"4", "active"}}));
        // The row for N02BE51 must be gone. The links of a drug are replaced as a set, so a code
        // missing from the new reply does not linger.
        EXPECT_EQ(Select("SELECT DRUGID, ATCCODE FROM PHI_DRUG_ATC"), (Rows{{"101", "N02BE01"}}));
        EXPECT_EQ(Select("SELECT DRUGID, SUBSTID FROM PHI_SKLADNIKI"), (Rows{{"101", "1"}}));
        EXPECT_EQ(Select("SELECT DRUGATC, DRUGSUBST FROM PHI_DRUGS"), (Rows{{"N02BE01\r\n", "1\r\n"}}));
        EXPECT_EQ(Select("SELECT COUNT(*) FROM PHI_DRUGFORMS"), Rows{{"2"}});
        EXPECT_EQ(Select("SELECT COUNT(*) FROM PHI_STATUS"), Rows{{"1"}});
    }
    EXPECT_EQ(Select("SELECT POPRAWNY FROM PHI_ODCZYTY ORDER BY CZAS"), (Rows{{"T"}, {"T"}, {"T"}}));
}

TEST_F(PharmindexDownload, WithoutASuccessfulRunAFilledCopyIsUpdatedFromAnEmptyDate)
{
    // A row in PHI_SUBST makes the copy count as filled, so the run updates it and does not empty
    // it; that is why Z99 is still there at the end.
    Exec("INSERT INTO PHI_SUBST (SUBSTID, SUBSTNAME, STATUS) VALUES (1, 'STARE', 'active')");
    Exec("INSERT INTO PHI_ATC (ATCCODE, ATCNAME, STATUS) VALUES ('Z99', 'Zostaje', 'active')");
    // A failed run must not serve as a starting point: its day, 2026-12-27, is not used.
    Exec("INSERT INTO PHI_ODCZYTY (CZAS, KTO, POPRAWNY) VALUES ('2026-12-27 10:00:00', 1, 'N')");
    FirstReplies();
    ASSERT_TRUE(ImportujPharmindex(db_->Db(), *dm_, false, 1)) << dm_->FLastError;
    // This is day zero of TDateTime, the value left when no successful run is found. A full run
    // starts from 1900-01-01 instead, so the two cases can be told apart here.
    EXPECT_EQ(dm_->FModifiedFrom, "1899-12-30");
    EXPECT_EQ(vendor_->Log().front().params[1].second, "1899-12-30");
    EXPECT_EQ(Select("SELECT ATCCODE, ATCNAME FROM PHI_ATC"), (Rows{{"Z99", "Zostaje"}}));
    EXPECT_EQ(Select("SELECT SUBSTID, SUBSTNAME FROM PHI_SUBST ORDER BY 1"),
              (Rows{{"1", "PARACETAMOLUM"}, {"2", "COFFEINUM"}, {"3", "DAWNIEJUM"}}));
    // Without the two opening lines of a full run, the four lists before this one take two lines
    // each, which puts the heading at index 8. Substance 1 was already there and counts as a
    // change; 2 and 3 are new.
    EXPECT_EQ(dm_->FKomunikaty[8], "Słownik substancji czynnych");
    EXPECT_EQ(dm_->FKomunikaty[9], "- nowe : 2");
    EXPECT_EQ(dm_->FKomunikaty[10], "- zmiany : 1");
}

TEST_F(PharmindexDownload, AFailureHalfWayRollsEverythingBackAndKeepsItsFailedRunRow)
{
    FirstReplies();
    ASSERT_TRUE(ImportujPharmindex(db_->Db(), *dm_, false, 1)) << dm_->FLastError;
    // Taken after a successful run, so the comparison below would show both rows lost to the
    // emptying and rows left behind by the failed run.
    const Rows substBefore = Select("SELECT SUBSTID, SUBSTNAME, STATUS FROM PHI_SUBST ORDER BY 1");
    const Rows formsBefore = Select("SELECT PACKAGEID, PRICE FROM PHI_DRUGFORMS ORDER BY 1");
    // Substances come before packages in the run, so number 9 has already been handled when the
    // package list fails. The rollback therefore has a real write to undo.
    vendor_->AnswerItems("getSubstAll", Subst(9, "NOWA", "active"));
    // Replaces the earlier reply with an HTTP 500 carrying a fault. The text of the fault, not the
    // status code, is expected in FLastError.
    vendor_->Answer("getDrugFormsByDate", [](httplib::Response& res) {
        res.status = 500;
        res.set_content(qel::test::VendorFault("Baza chwilowo niedostępna"), "text/xml");
    });
    // A full run asked for: the emptying is rolled back too.
    EXPECT_FALSE(ImportujPharmindex(db_->Db(), *dm_, true, 7));
    EXPECT_EQ(dm_->FLastError, "Baza chwilowo niedostępna");
    EXPECT_EQ(Select("SELECT SUBSTID, SUBSTNAME, STATUS FROM PHI_SUBST ORDER BY 1"), substBefore);
    EXPECT_EQ(Select("SELECT PACKAGEID, PRICE FROM PHI_DRUGFORMS ORDER BY 1"), formsBefore);
    const std::vector<std::string>& lines = dm_->FKomunikaty;
    ASSERT_GE(lines.size(), 4u);
    // The failing list, Lista opakowań, keeps its heading but has no counts. Two empty lines
    // follow it and then the two failure lines, so the heading is fifth from the end.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"", "", "WYSTĄPIŁ BŁĄD : Baza chwilowo niedostępna",
                                        "Dane wczytane przed błędem nie zostały zapamiętane"}));
    EXPECT_EQ(lines.front(), "Import całości danych");
    EXPECT_EQ(lines[lines.size() - 5], "Lista opakowań");
    std::string opis;
    for (const std::string& l : lines)
        opis += l + "\r\n";
    // The failed run's row outlives the rollback and holds the whole report, including the lists
    // that went through before the error. KTO is 7, the user passed to this run and not the 1 of
    // the earlier one.
    EXPECT_EQ(Select("SELECT KTO, POPRAWNY, OPIS FROM PHI_ODCZYTY WHERE POPRAWNY = 'N'"), (Rows{{"7", "N", opis}}));
    EXPECT_EQ(Select("SELECT COUNT(*) FROM PHI_ODCZYTY WHERE POPRAWNY = 'T'"), Rows{{"1"}});
    // The access code is in no report.
    EXPECT_EQ(opis.find(kCode), std::string::npos);
}

TEST_F(PharmindexDownload, TheDrugLookUpShowsADownloadedPackage)
{
    FirstReplies();
    ASSERT_TRUE(ImportujPharmindex(db_->Db(), *dm_, false, 1)) << dm_->FLastError;
    TdmSystem system(db_->Db(), [] { return nullptr; });
    TdmPharmindex lookUp(system);
    lookUp.OdczytSlownikow();
    // Opens the list for one package number, given as text; exactly one record is expected.
    lookUp.WykazLekowOtworz(std::string("5001"));
    TQelClientDataSet& w = lookUp.WykazLekow;
    ASSERT_TRUE(w.Active());
    ASSERT_EQ(w.RecordCount(), 1);
    std::vector<std::string> shown;
    for (const char* f : {"PACKAGEID", "DRUGID", "DRUGSHORTNAME", "DRUGFULLNAME", "DRUGPACKAGE", "DRUGEAN", "PRICE"})
        shown.push_back(w.FieldByName(f).AsString());
    EXPECT_EQ(shown, (std::vector<std::string>{"5001", "101", "Apap", "Pełna 5001", "30 szt.", "5905001", "12.34"}));
    // Opening the package also opens its drug. The two names differ, Apap on the package and Apap
    // Forte on the drug, so this shows that the value comes from the drug's own row.
    ASSERT_TRUE(lookUp.PHI_Drugs.Active());
    EXPECT_EQ(lookUp.PHI_Drugs.FieldByName("DRUGSHORTNAME").AsString(), "Apap Forte");
}

TEST_F(PharmindexDownload, AServerWhoseCertificateDoesNotVerifyIsRefusedAndNothingIsWritten)
{
    Exec("INSERT INTO PHI_SUBST (SUBSTID, SUBSTNAME, STATUS) VALUES (1, 'STARE', 'active')");
    // A second authority, unrelated to the one behind the service's certificate. The client below
    // trusts only this one, so the connection has to fail during verification.
    TestCa other;
    UstawieniaBazyLekow u;
    u.Host = vendor_->Host();
    u.CaFile = other.CaFile();
    UslugiBazyLekow untrusted(u);
    untrusted.UstawKodDostepu(kCode);
    TdmPharmindex_v7_4 dm(untrusted);
    EXPECT_FALSE(ImportujPharmindex(db_->Db(), dm, true, 3));
    // Checks only the beginning of the message, since rfind with position 0 matches nowhere else;
    // whatever follows may vary.
    EXPECT_EQ(dm.FLastError.rfind("certyfikat serwera nie jest zaufany", 0), 0u) << dm.FLastError;
    // The service recorded no request, so the refusal came before any call reached it.
    EXPECT_TRUE(vendor_->Log().empty());
    // A full run was asked for, yet the old row is still there: a run that cannot connect must not
    // leave the copy emptied. The attempt itself is still recorded, with its user and N.
    EXPECT_EQ(Select("SELECT SUBSTID, SUBSTNAME FROM PHI_SUBST"), (Rows{{"1", "STARE"}}));
    EXPECT_EQ(Select("SELECT KTO, POPRAWNY FROM PHI_ODCZYTY"), (Rows{{"3", "N"}}));
}
