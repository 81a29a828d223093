// The payer's waiting-lists confirmations 6.1.7 and 7.1.7 read through their bindings.
#include "lxz_6_1_7.h"
#include "lxz_7_1_7.h"
#include "binding_walk_ops.h"

#include <gtest/gtest.h>

namespace {
using namespace qel;
using namespace bindingtest;

// Open start tag for expected texts. Both confirmation versions use it, since their roots carry
// the same name and the same two declarations.
const std::string kRootOpen =
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";

// The values of one problem of a list, in declaration order.
template <class P> std::vector<std::string> ProblemOf(P* p) {
    // Works on the problem type of either version, as it needs nothing but these five getters. The
    // braces evaluate them from left to right, and the expected vectors below rely on that order.
    return {p->GetWaga(), p->GetKod(), p->GetListazakw(), p->GetListaniepubl(), p->GetOpis()};
}

// Reads a stored sample and not a text made by the binding, so a name misspelled alike in a getter
// and its setter cannot go unnoticed.
TEST(Lxz617Confirmation, AHandWrittenConfirmationReadsEveryValue) {
    using namespace qel::lxz_6_1_7;
    TXMLDocument doc;
    doc.LoadFromXML(DataFile("lxz_6_1_7_sample.xml"));
    auto* root = GetKomunikatPotwKolejki_6_1_7(doc);
    // Comparing the values as one vector prints all ten when one differs, which makes two swapped
    // attributes easy to see. Distinct values such as "6" and "6.1.7" keep the two version
    // attributes apart.
    EXPECT_EQ((std::vector<std::string>{root->GetTyp(), root->GetWersja(), root->GetNfzwersja(), root->GetIdodb(),
                                        root->GetIdinstodb(), root->GetIdnad(), root->GetIdinstnad(),
                                        root->GetCzasgen(), root->GetNfzinfoapliknad(), root->GetNfzinfokontaktnad()}),
              (std::vector<std::string>{"LXZ", "6", "6.1.7", "120012345", "1", "07", "2", "2026-12-05T10:11:12",
                                        "Portal NFZ", "12 345 67 89"}));
    // The largest unsigned 32-bit value, 2^32 - 1. A getter that went through a signed 32-bit
    // integer could not return it.
    EXPECT_EQ(root->GetNrgen(), 4294967295u);
    auto* swd = root->GetSwiadczeniodawca();
    EXPECT_EQ((std::vector<std::string>{swd->GetTypidswd(), swd->GetIdswd(), swd->GetIdinst(), swd->GetNfzinfokontakt()}),
              (std::vector<std::string>{"1", "120012345", "3", "Małopolska"}));
    auto* problem = root->GetProblem();
    EXPECT_EQ((std::vector<std::string>{problem->GetWaga(), problem->GetKod(), problem->GetOpis()}),
              (std::vector<std::string>{"1", "P01", "Komunikat przyjęty z uwagami"}));

    auto* lists = root->GetPotwdanychsprawloczek();
    // Has to be an ASSERT: the lines below index into the list, and going on with fewer items
    // would end in an index error and not in a clear count.
    ASSERT_EQ(lists->Count(), 2);
    auto* first = lists->Items(0);
    EXPECT_EQ((std::vector<std::string>{first->GetNfzidtechkomorg(), first->GetKodproc(), first->GetWersja()}),
              (std::vector<std::string>{"15", "5.01.00.0000011", "07"}));
    // An item of the outer list is itself a list. It has attributes of its own, and Count and
    // Items on it reach its problems.
    ASSERT_EQ(first->Count(), 2);
    EXPECT_EQ(ProblemOf(first->Items(0)), (std::vector<std::string>{"2", "L01", "T", "N", "Brak statystyki"}));
    EXPECT_EQ(ProblemOf(first->Items(1)), (std::vector<std::string>{"3", "L02", "N", "T", "Zła data oceny"}));
    // A list without problems: its three attributes and no items.
    auto* clean = lists->Items(1);
    EXPECT_EQ(clean->Count(), 0);
    // Names come with their prefix and in the order of the file. They are checked before any
    // attribute of this item is read, because reading an absent attribute can add it.
    EXPECT_EQ(clean->AttributeNames(), (std::vector<std::string>{"nfz:id-tech-kom-org", "kod-proc", "wersja"}));
    EXPECT_EQ(clean->GetWersja(), "1");

    // The free-date lists hold problems of the same type.
    auto* dates = root->GetPotwdanychsprawltermin();
    ASSERT_EQ(dates->Count(), 1);
    auto* dateList = dates->Items(0);
    EXPECT_EQ((std::vector<std::string>{dateList->GetNfzidtechkomorg(), dateList->GetKodproc(), dateList->GetWersja()}),
              (std::vector<std::string>{"17", "5.01.00.0000012", "2"}));
    ASSERT_EQ(dateList->Count(), 1);
    // The declared type makes the compiler check that the free-date lists give out the same
    // problem type as the waiting lists. The ClassOf comparison below adds the check at run time,
    // since a pointer would also accept a derived class.
    TXMLListaproblem_6_1_7* sameType = dateList->Items(0);
    EXPECT_EQ(ProblemOf(sameType), (std::vector<std::string>{"4", "T01", "T", "T", "Termin w przeszłości"}));
    EXPECT_EQ(ClassOf(*sameType), ClassOf(*first->Items(0)));
}

// Here the confirmed lists sit in a single collection, and each one carries its year and month,
// where 6.1.7 has two collections without them. The header values and problems are otherwise read
// in the same way.
TEST(Lxz717Confirmation, AHandWrittenConfirmationReadsEveryValue) {
    using namespace qel::lxz_7_1_7;
    TXMLDocument doc;
    doc.LoadFromXML(DataFile("lxz_7_1_7_sample.xml"));
    auto* root = GetPotwKolejek_7_1_7(doc);
    EXPECT_EQ((std::vector<std::string>{root->GetTyp(), root->GetWersja(), root->GetNfzwersja(), root->GetIdodb(),
                                        root->GetIdinstodb(), root->GetIdnad(), root->GetIdinstnad(),
                                        root->GetCzasgen(), root->GetNfzinfoapliknad(), root->GetNfzinfokontaktnad()}),
              (std::vector<std::string>{"LXZ", "7", "7.1.7", "120012345", "1", "07", "2", "2026-12-05T10:11:12",
                                        "Portal NFZ", "12 345 67 89"}));
    EXPECT_EQ(root->GetNrgen(), 81u);
    auto* swd = root->GetSwiadczeniodawca();
    EXPECT_EQ((std::vector<std::string>{swd->GetTypidswd(), swd->GetIdswd(), swd->GetIdinst(), swd->GetNfzinfokontakt()}),
              (std::vector<std::string>{"1", "120012345", "3", "Małopolska"}));
    auto* problem = root->GetProblem();
    EXPECT_EQ((std::vector<std::string>{problem->GetWaga(), problem->GetKod(), problem->GetOpis()}),
              (std::vector<std::string>{"1", "P01", "Komunikat przyjęty z uwagami"}));
    auto* lists = root->GetPotwdanych();
    ASSERT_EQ(lists->Count(), 2);
    auto* first = lists->Items(0);
    // The year and month are compared as text like the rest, so "07" in the last place must keep
    // its zero.
    EXPECT_EQ((std::vector<std::string>{first->GetRok(), first->GetMiesiac(), first->GetNfzidtechkomorg(),
                                        first->GetKodproc(), first->GetWersja()}),
              (std::vector<std::string>{"2026", "11", "15", "5.01.00.0000011", "07"}));
    ASSERT_EQ(first->Count(), 2);
    EXPECT_EQ(ProblemOf(first->Items(0)), (std::vector<std::string>{"2", "L01", "T", "N", "Brak statystyki"}));
    EXPECT_EQ(ProblemOf(first->Items(1)), (std::vector<std::string>{"3", "L02", "N", "T", "Zła data oceny"}));
    auto* clean = lists->Items(1);
    EXPECT_EQ(clean->Count(), 0);
    // Count covers the list's own items only, so this also shows that the element has no other
    // child nodes.
    EXPECT_EQ(clean->ChildNodeCount(), 0);
    // Asks for presence and not for the value, because an absent text attribute reads as an empty
    // string and the getter could not tell the two apart.
    EXPECT_FALSE(clean->HasAttribute("kod-proc"));
}

TEST(LxzConfirmations, AFreshConfirmationCarriesOnlyTheTwoDeclarations) {
    TXMLDocument a, b;
    qel::lxz_6_1_7::NewKomunikatPotwKolejki_6_1_7(a);
    qel::lxz_7_1_7::NewPotwKolejek_7_1_7(b);
    // One expected text serves both factories: despite their different names, each starts a
    // komunikat root with the same declarations and no attributes or children.
    const std::string fresh = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kRootOpen + "/>\n";
    EXPECT_EQ(a.SaveToXML(), fresh);
    EXPECT_EQ(b.SaveToXML(), fresh);
}

// Builds one list confirmation in each version and compares the exact text. Only the technical
// identifier takes the nfz: prefix; its neighbours stay plain.
TEST(LxzConfirmations, ListConfirmationsWriteTheTechnicalIdentifierUnderItsPrefix) {
    TXMLDocument a, b;
    auto* old = qel::lxz_6_1_7::NewKomunikatPotwKolejki_6_1_7(a)->GetPotwdanychsprawloczek()->Add();
    old->SetNfzidtechkomorg("15");
    old->SetKodproc("K");
    old->SetWersja("07");
    // The path is different in 7.1.7: potw-danych holds potw-lista items, where 6.1.7 has
    // potw-danych-spraw-l-oczek with potw-lista-oczek.
    auto* current = qel::lxz_7_1_7::NewPotwKolejek_7_1_7(b)->GetPotwdanych()->Add();
    current->SetRok("2026");
    current->SetMiesiac("11");
    current->SetNfzidtechkomorg("15");
    current->SetKodproc("K");
    current->SetWersja("07");
    EXPECT_EQ(Body(a), kRootOpen +
                           "><potw-danych-spraw-l-oczek><potw-lista-oczek nfz:id-tech-kom-org=\"15\" kod-proc=\"K\" "
                           "wersja=\"07\"/></potw-danych-spraw-l-oczek></komunikat>");
    EXPECT_EQ(Body(b), kRootOpen +
                           "><potw-danych><potw-lista rok=\"2026\" miesiac=\"11\" nfz:id-tech-kom-org=\"15\" "
                           "kod-proc=\"K\" wersja=\"07\"/></potw-danych></komunikat>");
    // Attributes stand in the order in which they were set, so rearranging the setters above would
    // change both this list and the saved text.
    EXPECT_EQ(current->AttributeNames(),
              (std::vector<std::string>{"rok", "miesiac", "nfz:id-tech-kom-org", "kod-proc", "wersja"}));
}

TEST(LxzConfirmations, HostileTextIsRefusedThroughEveryEntryPointAndNothingIsBound) {
    // Entity b stands for ten times the ten characters of a. Its 100 characters are few, so the
    // text has to be refused for something other than its length.
    const std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE komunikat [<!ENTITY a \"aaaaaaaaaa\">"
                             "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><komunikat typ=\"&b;\"/>";
    const std::string dtd = "<?xml version=\"1.0\"?><!DOCTYPE komunikat SYSTEM \"file:///etc/passwd\"><komunikat/>";
    // Built once, outside the loops, since the attribute value alone takes 50 MiB. The loops pass
    // it by pointer and do not copy it.
    const std::string huge = kRootOpen + " typ=\"" + std::string(50u * 1024 * 1024, 'x') + "\"/>";
    // The two getters return different root types. Wrapping them in lambdas that drop the result
    // lets one table hold both, and a new version needs only one more entry.
    const std::function<void(TXMLDocument&)> entries[] = {
        [](TXMLDocument& d) { qel::lxz_6_1_7::GetKomunikatPotwKolejki_6_1_7(d); },
        [](TXMLDocument& d) { qel::lxz_7_1_7::GetPotwKolejek_7_1_7(d); },
    };
    for (const auto& entry : entries)
        for (const std::string* text : {&bomb, &dtd, &huge}) {
            // A new document for each of the 2 * 3 = 6 combinations, so the binding count cannot
            // be affected by an earlier attempt.
            TXMLDocument doc;
            EXPECT_NE(ErrorOf([&] {
                          doc.LoadFromXML(*text);
                          // Runs only if the load has let the text through. Either call may be the
                          // one that refuses, as the test checks just that an error was raised.
                          entry(doc);
                      }),
                      "(no error)");
            EXPECT_EQ(doc.BindingCount(), 0u);
        }
}

} // namespace
