// Contract settlement statement RUMX 2.1 written and read through its binding.
#include "rumx_2_1.h"
#include "binding_walk_ops.h"
#include "message_schemas.h"
#include "rumx_2_1_walk.h"

#include <gtest/gtest.h>

namespace {
using namespace qel;
using namespace qel::rumx_2_1;
using namespace bindingtest;

// The tests fill a statement by a shared walk, check the loaded copy by the same walk, and compare
// the text with a golden file and a schema. The others look at replacing an old message, at the
// value types of single attributes, and at three lists that share one parent element. The contract
// is itself the list of templates and a template the list of positions, so Items calls can be
// chained down the tree. The root tag is left open here, and tests append "/>" or ">" with
// content.
const std::string kRootOpen =
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";

// The given document gets a new root, so it need not be empty. The count is optional and comes
// from the writer.
std::string BuildFullStatement(TXMLDocument& doc, int* elements = nullptr) {
    auto* root = NewKomunikatRozliczenia(doc);
    Writer w;
    rumx21walk::Walk(root, w);
    if (elements) *elements = w.elements;
    return doc.SaveToXML();
}

TEST(Rumx21Statement, FullStatementSavesLoadsAndReadsBackEveryValue) {
    TXMLDocument doc;
    int written = 0;
    const std::string saved = BuildFullStatement(doc, &written);
    // Root, provider, contract; two templates of two positions, each with its
    // value (three valuations) and its settlement (two of each of three kinds).
    EXPECT_EQ(written, 3 + 2 * (1 + 2 * (1 + 4 + 1 + 6)));

    TXMLDocument loaded;
    loaded.LoadFromXML(saved);
    Checker c;
    rumx21walk::Walk(GetKomunikatRozliczenia(loaded), c);
    EXPECT_EQ(c.mismatches, 0);
    // Equal counts prove that the checker covered the whole statement. A position has 1 + 4 + 1 +
    // 6 = 12 elements, a template 1 + 2 * 12 = 25, and the document 3 + 2 * 25 = 53.
    EXPECT_EQ(c.elements, written);
    EXPECT_EQ(loaded.SaveToXML(), saved);
}

TEST(Rumx21Statement, SavedTextIsStableMatchesTheGoldenFileAndValidates) {
    TXMLDocument first, second;
    const std::string a = BuildFullStatement(first);
    EXPECT_EQ(a, BuildFullStatement(second));
    const std::string golden = DataFile("rumx_2_1_full.xml");
    ASSERT_FALSE(golden.empty()) << "golden file missing";
    EXPECT_EQ(a, golden);
    // An empty result means that the schema found no errors; the refused texts below must give a
    // non-empty one.
    EXPECT_EQ(messageschemas::SchemaErrors("rumx_2_1_test.xsd", golden), "");
    // The three kinds of settlement position stand mixed in each "poz-rozlicz".
    TXMLDocument loaded;
    loaded.LoadFromXML(golden);
    // Indexes start at 0, so this is the settlement of the second position in the second template.
    auto* settlement = GetKomunikatRozliczenia(loaded)->GetUmowa()->Items(1)->Items(1)->GetPozrozlicz();
    std::string kinds;
    // A space follows each name, the last one too, so the expected text ends with a space.
    for (TXMLNode* child : settlement->ChildElements()) kinds += child->NodeName() + " ";
    EXPECT_EQ(kinds, "poz-zposp poz-swiad poz-dekl poz-zposp poz-swiad poz-dekl ");
    const struct {
        const char* name;
        std::string text;
    } refused[] = {
        {"a text template identifier", kRootOpen + "><umowa><szablon-rach id-szablonu=\"A\"/></umowa></komunikat>"},
        {"a negative position identifier",
         kRootOpen + "><umowa><szablon-rach><poz-umowy><poz-rozlicz><poz-zposp id-poz-rozl=\"-1\"/></poz-rozlicz>"
                     "</poz-umowy></szablon-rach></umowa></komunikat>"},
        {"a member of 2.4 in 2.1", kRootOpen + "><umowa><szablon-rach nr-aneksu-ugodowego=\"1\"/></umowa></komunikat>"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // Only the presence of an error is required, so the validator's wording may change without
        // breaking the test.
        EXPECT_NE(messageschemas::SchemaErrors("rumx_2_1_test.xsd", r.text), "");
    }
}

TEST(Rumx21Statement, AFreshStatementCarriesOnlyTheTwoDeclarationsAndAnOldMessageIsDropped) {
    TXMLDocument doc;
    doc.LoadFromXML(DataFile("rumx_2_1_full.xml"));
    // The old root and contract are bound first, so that there are bindings to drop. The count of
    // 1 at the end is then the new root alone.
    GetKomunikatRozliczenia(doc)->GetUmowa();
    NewKomunikatRozliczenia(doc);
    EXPECT_EQ(doc.SaveToXML(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kRootOpen + "/>\n");
    EXPECT_EQ(doc.BindingCount(), 1u);
}

TEST(Rumx21Statement, ValueKindsOfTheStatementsAttributes) {
    TXMLDocument doc;
    auto* root = NewKomunikatRozliczenia(doc);
    root->SetWersja("2.1");
    auto* contract = root->GetUmowa();
    EXPECT_EQ(contract->Count(), 0);
    auto* tpl = contract->Add();
    EXPECT_EQ(contract->Count(), 1);
    tpl->SetIdszablonu(-7);
    // The smallest 32-bit int is written as a subtraction because 2147483648 does not fit in an
    // int, and the minus sign would be applied only afterwards.
    tpl->SetIdszablonukor(-2147483647 - 1);
    tpl->SetTyprach(-1);
    auto* pos = tpl->Add();
    // No element on this path was added by hand: the getter creates the settlement, and Add then
    // puts the first declaration position into it.
    pos->GetPozrozlicz()->GetPozdekl()->Add()->SetWersja(4294967295u);
    // The rate is text, so "12.500" keeps its final zeros; a number would come back without them.
    pos->GetWartoscpozdok()->GetPozumowyilosc()->SetCenastawka("12.500");
    EXPECT_EQ(root->GetWersja(), "2.1");
    EXPECT_EQ(tpl->GetIdszablonu(), -7);
    EXPECT_EQ(tpl->GetIdszablonukor(), -2147483647 - 1);
    EXPECT_EQ(tpl->GetTyprach(), -1);
    EXPECT_EQ(pos->GetPozrozlicz()->GetPozdekl()->Items(0)->GetWersja(), 4294967295u);
    EXPECT_EQ(pos->GetWartoscpozdok()->GetPozumowyilosc()->GetCenastawka(), "12.500");
    // Unsigned everywhere else: a negative text is a conversion error.
    pos->SetAttribute("wyroznik", "-1");
    EXPECT_EQ(ErrorOf([&] { pos->GetWyroznik(); }), xmlerr::ConversionError("UnicodeString", "Cardinal"));
    // This attribute was never set. Reading it as a number raises an error that names Null as the
    // source type and does not quietly give 0.
    EXPECT_EQ(ErrorOf([&] { root->GetIdnalicz(); }), xmlerr::ConversionError("Null", "Int64"));
}

TEST(Rumx21Statement, TheThreeListsOfASettlementSeeOnlyTheirOwnChildren) {
    TXMLDocument doc;
    // The kinds are mixed on purpose, in the order z, d, s, z, s, so a list that took neighbouring
    // children for its own would show foreign identifiers.
    doc.LoadFromXML(kRootOpen +
                    "><umowa><szablon-rach><poz-umowy><poz-rozlicz>"
                    "<poz-zposp id-inst=\"z1\"/><poz-dekl id-inst=\"d1\"/><poz-swiad id-inst=\"s1\"/>"
                    "<poz-zposp id-inst=\"z2\"/><poz-swiad id-inst=\"s2\"/>"
                    "</poz-rozlicz></poz-umowy></szablon-rach></umowa></komunikat>");
    auto* settlement = GetKomunikatRozliczenia(doc)->GetUmowa()->Items(0)->Items(0)->GetPozrozlicz();
    auto* z = settlement->GetPozzposp();
    auto* s = settlement->GetPozswiad();
    auto* d = settlement->GetPozdekl();
    // Asking again returns the same list object, so the pointers taken here can be used for the
    // changes below.
    EXPECT_EQ(settlement->GetPozzposp(), z);
    // The parameter is generic because the three lists have different types and share only Count,
    // Items and GetIdinst.
    auto ids = [](auto* list) {
        std::string out;
        for (int i = 0; i < list->Count(); ++i) out += list->Items(i)->GetIdinst() + ";";
        return out;
    };
    EXPECT_EQ(ids(z), "z1;z2;");
    EXPECT_EQ(ids(s), "s1;s2;");
    EXPECT_EQ(ids(d), "d1;");
    struct Case {
        const char* name;
        std::function<void()> change;
        int zposp, swiad, dekl;
    } cases[] = {
        {"a service position leaves the others alone", [&] { s->Add()->SetIdinst("s3"); }, 2, 3, 1},
        {"a declaration position leaves the others alone", [&] { d->Add()->SetIdinst("d2"); }, 2, 3, 2},
        {"a service position inserted at 0", [&] { s->Insert(0)->SetIdinst("s0"); }, 2, 4, 2},
    };
    // The changes add up on one settlement, so the order of the cases matters. From 2, 2 and 1
    // positions the counts go to 2/3/1, 2/3/2 and 2/4/2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(z->Count(), c.zposp);
        EXPECT_EQ(s->Count(), c.swiad);
        EXPECT_EQ(d->Count(), c.dekl);
    }
    // Insert counts the children of all three kinds: the new one is first of
    // all, ahead of every "poz-zposp"; Items counts the list's own.
    EXPECT_EQ(ids(s), "s0;s1;s2;s3;");
    // Add appends behind the children of every kind: "s3" and then "d2" stand at the end, not
    // beside the earlier positions of their own kind.
    EXPECT_EQ(Body(doc), kRootOpen +
                             "><umowa><szablon-rach><poz-umowy><poz-rozlicz><poz-swiad id-inst=\"s0\"/>"
                             "<poz-zposp id-inst=\"z1\"/><poz-dekl id-inst=\"d1\"/><poz-swiad id-inst=\"s1\"/>"
                             "<poz-zposp id-inst=\"z2\"/><poz-swiad id-inst=\"s2\"/><poz-swiad id-inst=\"s3\"/>"
                             "<poz-dekl id-inst=\"d2\"/></poz-rozlicz></poz-umowy></szablon-rach></umowa></komunikat>");
    // The schema accepts the kinds in this mixed order, so inserting and appending need not group
    // them.
    EXPECT_EQ(messageschemas::SchemaErrors("rumx_2_1_test.xsd", doc.SaveToXML()), "");
    std::vector<std::string> tree;
    // The walk starts at the settlement, so paths begin there. Nine lines are expected: the
    // settlement and its eight positions, including those added above.
    BoundClasses(settlement, tree);
    const std::vector<std::string> expected = {
        "poz-rozlicz = qel::rumx_2_1::TXMLPozrozlicz", "poz-rozlicz/poz-swiad = qel::rumx_2_1::TXMLPozswiad",
        "poz-rozlicz/poz-zposp = qel::rumx_2_1::TXMLPozzposp",  "poz-rozlicz/poz-dekl = qel::rumx_2_1::TXMLPozdekl",
        "poz-rozlicz/poz-swiad = qel::rumx_2_1::TXMLPozswiad", "poz-rozlicz/poz-zposp = qel::rumx_2_1::TXMLPozzposp",
        "poz-rozlicz/poz-swiad = qel::rumx_2_1::TXMLPozswiad", "poz-rozlicz/poz-swiad = qel::rumx_2_1::TXMLPozswiad",
        "poz-rozlicz/poz-dekl = qel::rumx_2_1::TXMLPozdekl",
    };
    EXPECT_EQ(tree, expected);
}

} // namespace
