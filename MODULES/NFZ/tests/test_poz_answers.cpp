// The payer's three answers to POZ declarations (DKZ, WDX, RDZ 5.1.5): a
// received message is read through its binding, and a new one is started
// by its factory.
#include "binding_walk_ops.h"
#include "dkz_5_1_5.h"
#include "rdz_5_1_5.h"
#include "wdx_5_1_5.h"

#include <gtest/gtest.h>

namespace {
using namespace qel;
using namespace bindingtest;

// Open start tag shared by the expected texts of all three messages. The cases continue it with
// attributes or with ">" and the children.
const std::string kRootOpen =
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";

// The text of a data file as the runtime saves it once loaded.
std::string Resaved(const std::string& name) {
    // Gives the yardstick for the tests that reading changes nothing. The file is loaded and saved
    // without any getter call, so differences of layout between the stored file and the saver's
    // output do not count.
    TXMLDocument d;
    d.LoadFromXML(DataFile(name));
    return d.SaveToXML();
}

// "waga/kod/opis" of a problem.
template <class P> std::string ProblemOf(P* p) { return p->GetWaga() + "/" + p->GetKod() + "/" + p->GetOpis(); }

// Reads the header value by value, then flattens the nested groups into lines and compares them as
// a whole. The last step saves the document again to show that no getter has altered it.
TEST(DkzConfirmation, TheSampleLoadsAndEveryValueIsRead) {
    using namespace qel::dkz_5_1_5;
    TXMLDocument doc;
    doc.LoadFromXML(DataFile("dkz_5_1_5_sample.xml"));
    auto* r = GetKomunikatPotwDeklaracji(doc);
    EXPECT_EQ(r->GetTyp(), "DKZ");
    EXPECT_EQ(r->GetWersja(), "5.1.5");
    EXPECT_EQ(r->GetNfzwersja(), "5.1");
    EXPECT_EQ(r->GetIdodb(), "123456789");
    EXPECT_EQ(r->GetIdinstodb(), "1");
    // The recipient's number takes the largest unsigned 32-bit value, while the sender's below is
    // 812. A swap of the two getters or a signed conversion would show.
    EXPECT_EQ(r->GetNrgenodb(), 4294967295u);
    EXPECT_EQ(r->GetIdnad(), "07");
    EXPECT_EQ(r->GetIdinstnad(), "0701");
    EXPECT_EQ(r->GetNrgen(), 812u);
    EXPECT_EQ(r->GetCzasgen(), "2026-03-02T10:15:00");
    EXPECT_EQ(r->GetNfzinfoapliknad(), "Portal 2.3");
    EXPECT_EQ(r->GetNfzinfokontaktnad(), "Dział ewidencji, tel. 22 555 01 02");
    auto* s = r->GetSwiadczeniodawca();
    EXPECT_EQ(s->GetTypidswd() + "|" + s->GetIdswd() + "|" + s->GetIdinst() + "|" + s->GetInfokontakt(),
              "NIP|5260001122|1|rejestracja@przychodnia.pl");
    EXPECT_EQ(ProblemOf(r->GetProblem()), "2/K001/Raport przyjęty z uwagami");
    auto* report = r->GetPotwsprawrozliczdeklpoz();
    EXPECT_EQ(report->GetNfzidinst(), "1");
    EXPECT_EQ(report->GetIdspraw(), 315u);
    // The report's wersja is a number, unlike the root's wersja, which is text such as "5.1.5".
    EXPECT_EQ(report->GetWersja(), 2u);
    EXPECT_EQ(report->GetRok() + "-" + report->GetMiesiac(), "2026-02");
    EXPECT_EQ(report->GetNfzumowa(), "07-00-00123-26-01");
    ASSERT_EQ(report->Count(), 2);
    std::vector<std::string> got;
    // Three levels are flattened here: a group gives a line with its own problem, and each
    // declaration under it gives an indented line with its problems in brackets. Declaration 1002
    // has none, so its line is just the number.
    for (int g = 0; g < report->Count(); ++g) {
        auto* group = report->Items(g);
        got.push_back(group->GetTypdekl() + ": " + ProblemOf(group->GetProblem()));
        // The group holds one problem and one potw-poz-spraw element, and the declarations are the
        // items of the latter, not of the group.
        auto* items = group->GetPotwpozspraw();
        for (int i = 0; i < items->Count(); ++i) {
            auto* item = items->Items(i);
            std::string line = "  " + std::to_string(item->GetIddekl());
            // Here the declaration itself is the list, so Count and Items reach its problems
            // without a collection in between.
            for (int p = 0; p < item->Count(); ++p) line += " [" + ProblemOf(item->Items(p)) + "]";
            got.push_back(line);
        }
    }
    const std::vector<std::string> expected = {
        "L: 1/D010/Brak daty wyboru w dwóch deklaracjach",
        "  1001 [3/P101/PESEL niezgodny z CWU] [1/P102/Brak daty wyboru]",
        "  1002",
        "P: 0/D000/Bez uwag",
        "  2001 [2/P201/Deklaracja złożona u innego świadczeniodawcy]",
    };
    EXPECT_EQ(got, expected);
    // Reading changed nothing: every member read was there.
    EXPECT_EQ(doc.SaveToXML(), Resaved("dkz_5_1_5_sample.xml"));
}

// Each case works on a new root and returns a text. The table then checks both that result and the
// document left behind, which brings out the elements and attributes that mere reading creates.
TEST(DkzConfirmation, EdgeCasesOfTheConfirmation) {
    using namespace qel::dkz_5_1_5;
    struct Case {
        const char* name;
        // The signature gives the generic lambdas below their argument type, so each case can say
        // auto* for the root.
        std::function<std::string(TXMLKomunikatPotwDeklaracji*)> run;
        std::string result;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"wersja of komunikat is text and reads empty",
         [](auto* r) { return "[" + r->GetWersja() + "]"; }, "[]", kRootOpen + " wersja=\"\"/>"},
        {"wersja of the report is unsigned and fails naming Int64",
         [](auto* r) {
             // Getting the report already creates its element, and the failed read leaves wersja
             // empty in it. Both appear in the expected body although nothing was set.
             auto* p = r->GetPotwsprawrozliczdeklpoz();
             return ErrorOf([&] { p->GetWersja(); });
         },
         xmlerr::ConversionError("Null", "Int64"),
         kRootOpen + "><potw-spraw-rozlicz-dekl-poz wersja=\"\"/></komunikat>"},
        {"id-dekl 4294967295",
         [](auto* r) {
             // The first Add makes a deklaracje group and the second, on its potw-poz-spraw, makes
             // a declaration. Mixing up the two levels would move id-dekl to the wrong element.
             auto* d = r->GetPotwsprawrozliczdeklpoz()->Add()->GetPotwpozspraw()->Add();
             d->SetIddekl(4294967295u);
             return std::to_string(d->GetIddekl());
         },
         "4294967295",
         kRootOpen + "><potw-spraw-rozlicz-dekl-poz><deklaracje><potw-poz-spraw><potw-dekl-poz id-dekl=\"4294967295\"/>"
                     "</potw-poz-spraw></deklaracje></potw-spraw-rozlicz-dekl-poz></komunikat>"},
        {"the prefixed members are written under nfz:, info-kontakt without it",
         [](auto* r) {
             // The two version attributes are set to different values, so the body shows that
             // neither setter writes to the other's attribute.
             r->SetWersja("5.1.5");
             r->SetNfzwersja("5.1");
             r->GetSwiadczeniodawca()->SetInfokontakt("tel");
             r->GetPotwsprawrozliczdeklpoz()->SetNfzumowa("U");
             return r->GetWersja() + " " + r->GetNfzwersja();
         },
         "5.1.5 5.1",
         kRootOpen + " wersja=\"5.1.5\" nfz:wersja=\"5.1\"><swiadczeniodawca info-kontakt=\"tel\"/>"
                     "<potw-spraw-rozlicz-dekl-poz nfz:umowa=\"U\"/></komunikat>"},
        {"potw-poz-spraw read before problem comes first",
         [](auto* r) {
             auto* g = r->GetPotwsprawrozliczdeklpoz()->Add();
             // Called only for its effect: it creates the element, which therefore stands before
             // problem. The order of children follows the first access and not a fixed order.
             g->GetPotwpozspraw();
             g->GetProblem()->SetKod("D1");
             // The second GetProblem must find the element made by the first. A new one would read
             // empty and add another problem to the body.
             return g->GetProblem()->GetKod();
         },
         "D1",
         kRootOpen + "><potw-spraw-rozlicz-dekl-poz><deklaracje><potw-poz-spraw/><problem kod=\"D1\"/></deklaracje>"
                     "</potw-spraw-rozlicz-dekl-poz></komunikat>"},
        {"the problems of a declaration are its items only",
         [](auto* r) {
             auto* d = r->GetPotwsprawrozliczdeklpoz()->Add()->GetPotwpozspraw()->Add();
             d->Add()->SetKod("b");
             // Inserting at 0 puts "a" before the "b" added earlier, so the items read "ab". With
             // two items the valid indexes are 0 and 1, and Items(2) raises the index error.
             d->Insert(0)->SetKod("a");
             return d->Items(0)->GetKod() + d->Items(1)->GetKod() + "|" + ErrorOf([&] { d->Items(2); });
         },
         "ab|" + xmlerr::ListIndexError(2),
         kRootOpen + "><potw-spraw-rozlicz-dekl-poz><deklaracje><potw-poz-spraw><potw-dekl-poz><problem kod=\"a\"/>"
                     "<problem kod=\"b\"/></potw-dekl-poz></potw-poz-spraw></deklaracje>"
                     "</potw-spraw-rozlicz-dekl-poz></komunikat>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TXMLDocument doc;
        auto* root = NewKomunikatPotwDeklaracji(doc);
        // The case has to run before Body is taken, since the expected body describes what the
        // case leaves behind.
        EXPECT_EQ(c.run(root), c.result);
        EXPECT_EQ(Body(doc), c.body);
    }
}

// Reads the whole sample into flat lines: a report, its groups, their verified declarations, and
// under each declaration its problems followed by its contract position.
TEST(WdxVerification, TheSampleLoadsAndEveryValueIsRead) {
    using namespace qel::wdx_5_1_5;
    TXMLDocument doc;
    doc.LoadFromXML(DataFile("wdx_5_1_5_sample.xml"));
    auto* r = GetKomunikatWeryfikacjiDekl(doc);
    EXPECT_EQ(r->GetTyp() + "|" + r->GetWersja() + "|" + r->GetNfzwersja() + "|" + r->GetIdodb() + "|" +
                  r->GetIdinstodb() + "|" + r->GetIdnad() + "|" + r->GetIdinstnad() + "|" + r->GetCzasgen() + "|" +
                  r->GetNfzinfoapliknad() + "|" + r->GetNfzinfokontaktnad(),
              "WDX|5.1.5|5.1|123456789|1|07|0701|2026-03-05T08:00:00|Portal 2.3|Dział ewidencji");
    EXPECT_EQ(r->GetNrgen(), 4294967295u);
    auto* s = r->GetSwiadczeniodawca();
    EXPECT_EQ(s->GetTypidswd() + "|" + s->GetIdswd() + "|" + s->GetIdinst() + "|" + s->GetNfzinfokontakt(),
              "NIP|5260001122|1|tel. 22 555 00 00");
    auto* reports = r->GetNfzraportweryfdeklpoz();
    // A second call must return the same object, so a collection pointer may be kept and used
    // beside later calls.
    EXPECT_EQ(r->GetNfzraportweryfdeklpoz(), reports);
    ASSERT_EQ(reports->Count(), 2);
    std::vector<std::string> got;
    // The indentation of the lines shows the depth: none for a report, one space for a group, two
    // for a declaration and three for its problems and contract position.
    for (int i = 0; i < reports->Count(); ++i) {
        auto* rep = reports->Items(i);
        got.push_back(std::to_string(rep->GetIdweryf()) + " " + rep->GetIdinst() + " " +
                      std::to_string(rep->GetIdspraw()) + " v" + std::to_string(rep->GetWersja()) + " " +
                      rep->GetRok() + "-" + rep->GetMiesiac() + " " + rep->GetUmowa());
        for (int g = 0; g < rep->Count(); ++g) {
            auto* group = rep->Items(g);
            got.push_back(" " + group->GetTypdekl());
            for (int d = 0; d < group->Count(); ++d) {
                auto* v = group->Items(d);
                // The brackets keep empty values visible: declaration 2001 gives "P [] []", where
                // a lost or shifted value would otherwise be hard to notice.
                got.push_back("  " + std::to_string(v->GetIddekl()) + " " + v->GetStatusweryf() + " [" +
                              v->GetPrzyczwycof() + "] [" + v->GetDatawycof() + "]");
                // A declaration has both this list of problems and a single contract position. The
                // list counts only the problems, although both kinds are children of the same
                // element.
                auto* problems = v->GetNfzproblemdekl();
                for (int p = 0; p < problems->Count(); ++p) {
                    auto* pr = problems->Items(p);
                    got.push_back("   " + pr->GetWaga() + "/" + pr->GetKod() + "/" + pr->GetOpis() + "/" +
                                  pr->GetDodwyjasnienia());
                }
                auto* pos = v->GetNfzpozycjaumowy();
                // The wyroznik is text in this message, and the second declaration has "A". In the
                // settlement message the member of the same name is a number.
                got.push_back("   = " + pos->GetProdkontr() + " " + pos->GetWyroznik() + " " + pos->GetProdjedn());
            }
        }
    }
    const std::vector<std::string> expected = {
        "901 1 315 v2 2026-02 07-00-00123-26-01",
        " L",
        "  1001 W [3] [2026-02-20]",
        "   3/W101/Wybór u innego lekarza/Deklaracja z 2026-02-18",
        "   1/W102/Adres niepełny/",
        "   = 01.0010.094.01 1 5.01.00.0000001",
        "902 1 316 v1 2026-03 07-00-00123-26-01",
        " P",
        "  2001 P [] []",
        "   0/W000/Bez uwag/Zweryfikowana",
        "   2/W201/Data urodzenia różna od CWU/1980-01-01",
        "   = 01.0020.094.01 A 5.01.00.0000002",
    };
    EXPECT_EQ(got, expected);
    // Shows that the values printed as [] were present but empty in the sample. Had they been
    // absent, reading them would have added attributes and changed the text.
    EXPECT_EQ(doc.SaveToXML(), Resaved("wdx_5_1_5_sample.xml"));
}

// Builds the message out of its usual reading order on purpose. The expected text then shows that
// children stand where their creation put them and that no getter sorts them.
TEST(WdxVerification, ChildrenStandInCreationOrder) {
    using namespace qel::wdx_5_1_5;
    TXMLDocument doc;
    auto* r = NewKomunikatWeryfikacjiDekl(doc);
    auto* reports = r->GetNfzraportweryfdeklpoz();
    reports->Add()->SetIdweryf(1);
    r->GetSwiadczeniodawca()->SetNfzinfokontakt("k");
    // The first Add creates a deklaracje group in the report, the second a verified declaration in
    // that group.
    auto* v = reports->Items(0)->Add()->Add();
    // The position is created before any problem, so the children are first [position], then
    // [position, a] after the Add, and [z, position, a] after the insert at 0.
    v->GetNfzpozycjaumowy()->SetWyroznik("W");
    v->GetNfzproblemdekl()->Add()->SetKod("a");
    v->GetNfzproblemdekl()->Insert(0)->SetKod("z");
    // Two problems are counted although the element has three children, as the contract position
    // is left out of the count.
    EXPECT_EQ(v->GetNfzproblemdekl()->Count(), 2);
    EXPECT_EQ(v->GetNfzproblemdekl()->Items(0)->GetKod(), "z");
    // There is one report, so index 1 is already past the end.
    EXPECT_EQ(ErrorOf([&] { reports->Items(1); }), xmlerr::ListIndexError(1));
    // This failed read is what puts id-dekl="" into the body below. Without the line, the expected
    // text would have to lose that attribute.
    EXPECT_EQ(ErrorOf([&] { v->GetIddekl(); }), xmlerr::ConversionError("Null", "Int64"));
    // The report added first stands before the provider read after it; an
    // insert at 0 counts every child of the verification, the contract
    // position too.
    EXPECT_EQ(Body(doc), kRootOpen + "><nfz:raport-weryf-dekl-poz id-weryf=\"1\"><nfz:deklaracje>"
                                     "<nfz:weryf-dekl-poz id-dekl=\"\"><nfz:problem-dekl kod=\"z\"/>"
                                     "<nfz:pozycja-umowy wyroznik=\"W\"/><nfz:problem-dekl kod=\"a\"/>"
                                     "</nfz:weryf-dekl-poz></nfz:deklaracje></nfz:raport-weryf-dekl-poz>"
                                     "<swiadczeniodawca nfz:info-kontakt=\"k\"/></komunikat>");
}

// The settlement has four levels that are each a list of the next: the bill template, its
// positions, their statistics and the categories. The loops follow these levels directly, without
// a collection object in between.
TEST(RdzSettlement, TheSampleLoadsAndEveryValueIsRead) {
    using namespace qel::rdz_5_1_5;
    TXMLDocument doc;
    doc.LoadFromXML(DataFile("rdz_5_1_5_sample.xml"));
    auto* r = GetKomunikatRozliczDekl(doc);
    EXPECT_EQ(r->GetTyp() + "|" + r->GetWersja() + "|" + r->GetNfzwersja() + "|" + r->GetIdodb() + "|" +
                  r->GetIdinstodb() + "|" + r->GetIdnad() + "|" + r->GetIdinstnad() + "|" + r->GetCzasgen() + "|" +
                  r->GetNfzinfoapliknad() + "|" + r->GetNfzinfokontaktnad(),
              "RDZ|5.1.5|5.1|123456789|1|07|0701|2026-03-10T12:00:00|Portal 2.3|Dział rozliczeń");
    EXPECT_EQ(r->GetNrgen(), 77u);
    auto* s = r->GetSwiadczeniodawca();
    EXPECT_EQ(s->GetTypidswd() + "|" + s->GetIdswd() + "|" + s->GetIdinst() + "|" + s->GetNfzinfokontakt(),
              "NIP|5260001122|1|tel. 22 555 00 00");
    auto* bill = r->GetNfzszablonrachdeklpoz();
    // The annex number is joined as text, while the counts below go through to_string because
    // their getters return numbers.
    EXPECT_EQ(bill->GetUmowa() + " " + bill->GetRok() + "-" + bill->GetMiesiac() + " #" + bill->GetNraneksu(),
              "07-00-00123-26-01 2026-02 #3");
    std::vector<std::string> got;
    for (int i = 0; i < bill->Count(); ++i) {
        auto* pos = bill->Items(i);
        // The first position carries 4294967295 as its wyroznik, so the unsigned range is checked
        // on loaded text as well as through the setter in the edge cases.
        got.push_back(pos->GetProdkontr() + " " + std::to_string(pos->GetWyroznik()) + " " + pos->GetProdjedn() +
                      " " + std::to_string(pos->GetLbdekl()));
        for (int k = 0; k < pos->Count(); ++k) {
            auto* stat = pos->Items(k);
            // One line per criterion with its categories appended, for example " WIEK: 0-6=120
            // 7-19=300". The third line, " DPS: T=0", shows that a written zero is read as a value
            // and not as an absent one.
            std::string line = " " + stat->GetKryterium() + ":";
            for (int c = 0; c < stat->Count(); ++c)
                line += " " + stat->Items(c)->GetKategoria() + "=" + std::to_string(stat->Items(c)->GetLbdekl());
            got.push_back(line);
        }
    }
    const std::vector<std::string> expected = {
        "01.0010.094.01 4294967295 5.01.00.0000001 1520",
        " WIEK: 0-6=120 7-19=300",
        " DPS: T=0",
        "01.0020.094.01 2 5.01.00.0000002 980",
        " WIEK: 65-75=410",
    };
    EXPECT_EQ(got, expected);
    // The sample is reloaded and saved on its own for comparison, so an attribute or element added
    // by any getter above would fail here.
    EXPECT_EQ(doc.SaveToXML(), Resaved("rdz_5_1_5_sample.xml"));
}

// Uses the same scheme as the confirmation cases: run on a new root, then compare the returned
// text and the body left behind.
TEST(RdzSettlement, EdgeCasesOfTheSettlement) {
    using namespace qel::rdz_5_1_5;
    struct Case {
        const char* name;
        std::function<std::string(TXMLKomunikatRozliczDekl*)> run;
        std::string result;
        std::string body;
    };
    // Begins with the bracket that closes the root's start tag and ends inside the position's
    // start tag, so that a case can add the position's attributes. The last case has no position
    // and spells out its own text.
    const std::string bill = "><nfz:szablon-rach-dekl-poz><nfz:pozyc-rach-poz";
    const std::vector<Case> cases = {
        {"wyroznik is unsigned",
         [](auto* r) {
             auto* p = r->GetNfzszablonrachdeklpoz()->Add();
             // Has to come before the setter, as the error arises only while the value is absent.
             // The setter then fills the attribute the failed read left behind, so wyroznik
             // appears once in the body.
             const std::string missing = ErrorOf([&] { p->GetWyroznik(); });
             p->SetWyroznik(4294967295u);
             return missing + "|" + std::to_string(p->GetWyroznik());
         },
         xmlerr::ConversionError("Null", "Int64") + "|4294967295",
         kRootOpen + bill + " wyroznik=\"4294967295\"/></nfz:szablon-rach-dekl-poz></komunikat>"},
        {"lb-dekl of a position and of a category, each its own",
         [](auto* r) {
             auto* p = r->GetNfzszablonrachdeklpoz()->Add();
             p->SetLbdekl(10);
             // Adds a statistic and then a category under the position. Both the position and the
             // category have an lb-dekl, and the differing values 10 and 4 show that neither
             // access reaches the other element.
             auto* k = p->Add()->Add();
             const std::string missing = ErrorOf([&] { k->GetLbdekl(); });
             k->SetLbdekl(4);
             return std::to_string(p->GetLbdekl()) + "/" + std::to_string(k->GetLbdekl()) + "|" + missing;
         },
         "10/4|" + xmlerr::ConversionError("Null", "Int64"),
         kRootOpen + bill + " lb-dekl=\"10\"><nfz:stat-rach-poz><nfz:stat-rach-poz-kateg lb-dekl=\"4\"/>"
                            "</nfz:stat-rach-poz></nfz:pozyc-rach-poz></nfz:szablon-rach-dekl-poz></komunikat>"},
        {"the bill template read before the provider comes first",
         [](auto* r) {
             // Two getter calls with their results dropped are enough to create both elements, in
             // this order. The returned "-" only fills the result column, as the body is what
             // matters here.
             r->GetNfzszablonrachdeklpoz();
             r->GetSwiadczeniodawca();
             return std::string("-");
         },
         "-", kRootOpen + "><nfz:szablon-rach-dekl-poz/><swiadczeniodawca/></komunikat>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, because elements created by one case would otherwise
        // appear in the next one's body.
        TXMLDocument doc;
        auto* root = NewKomunikatRozliczDekl(doc);
        EXPECT_EQ(c.run(root), c.result);
        EXPECT_EQ(Body(doc), c.body);
    }
}

} // namespace
