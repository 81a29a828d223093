// Contract settlement statement RUMX 2.5 written and read through its binding.
#include "rumx_2_5.h"
#include "binding_walk_ops.h"
#include "message_schemas.h"
#include "rumx_2_5_walk.h"

#include <gtest/gtest.h>

namespace {
using namespace qel;
using namespace qel::rumx_2_5;
using namespace bindingtest;

const std::string kRootOpen =
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";
// Begins with the bracket that closes the root's start tag, so root attributes can be placed
// between kRootOpen and this text.
const std::string kToDeclarations =
    "><umowa><szablon-rach><poz-umowy><wartosc-poz-dok><poz-umowy-dekl><poz-umowy-dekl-dane><poz-dekl-swd>";
const std::string kFromDeclarations =
    "</poz-dekl-swd></poz-umowy-dekl-dane></poz-umowy-dekl></wartosc-poz-dok></poz-umowy></szablon-rach></umowa>"
    "</komunikat>";

// Builds the statement that the round-trip and golden tests share. The count is handed out before
// saving and is skipped when the pointer is null.
std::string BuildFullStatement(TXMLDocument& doc, int* elements = nullptr) {
    auto* root = NewKomunikatRozliczen_2_5(doc);
    Writer w;
    rumx25walk::Walk(root, w);
    if (elements) *elements = w.elements;
    return doc.SaveToXML();
}

TEST(Rumx25Statement, FullStatementSavesLoadsAndReadsBackEveryValue) {
    TXMLDocument doc;
    int written = 0;
    const std::string saved = BuildFullStatement(doc, &written);
    // Per declaration data: itself, its "poz-dekl-swd", two declarations and
    // two linked providers with two contracts each.
    const int dane = 1 + 1 + 2 + 2 * (1 + 2);
    // Per position: itself, its value, the three parts with two items each.
    const int position = 1 + 1 + (1 + 2) + (1 + 2) + (1 + 2 * dane);
    // Here dane = 10 and position = 2 + 3 + 3 + 21 = 29, which gives 3 + 2 * (1 + 2 * 29) = 121
    // elements.
    EXPECT_EQ(written, 3 + 2 * (1 + 2 * position));

    TXMLDocument loaded;
    loaded.LoadFromXML(saved);
    Checker c;
    // Reading must go through Get, which binds the loaded root. The Checker then meets the
    // elements in the order in which the Writer made them.
    rumx25walk::Walk(GetKomunikatRozliczen_2_5(loaded), c);
    EXPECT_EQ(c.mismatches, 0);
    EXPECT_EQ(c.elements, written);
    // Any element or attribute created by the reading walk would show up as a difference here.
    EXPECT_EQ(loaded.SaveToXML(), saved);
}

TEST(Rumx25Statement, SavedTextIsStableMatchesTheGoldenFileAndValidates) {
    TXMLDocument first, second;
    const std::string a = BuildFullStatement(first);
    // Two separate documents must give identical text. Without that, the comparison with a stored
    // file below could fail from run to run.
    EXPECT_EQ(a, BuildFullStatement(second));
    const std::string golden = DataFile("rumx_2_5_full.xml");
    ASSERT_FALSE(golden.empty()) << "golden file missing";
    EXPECT_EQ(a, golden);
    EXPECT_EQ(messageschemas::SchemaErrors("rumx_2_5_test.xsd", golden), "");
    // Declarations and linked providers stand mixed in the file.
    EXPECT_NE(golden.find("\"/><poz-swd-powiaz "), std::string::npos);
    // Both directions are needed. Two declarations followed by two providers would satisfy the
    // search above, but a declaration after a provider exists only in a mixed order.
    EXPECT_NE(golden.find("</poz-swd-powiaz><poz-dekl "), std::string::npos);
    const struct {
        const char* name;
        std::string text;
    } refused[] = {
        {"a text reason on a value position",
         kRootOpen + "><umowa><szablon-rach><poz-umowy><wartosc-poz-dok><poz-umowy-wart>"
                     "<poz-zposp przyczyna-korekty=\"B\"/></poz-umowy-wart></wartosc-poz-dok></poz-umowy>"
                     "</szablon-rach></umowa></komunikat>"},
        {"a text template number", kRootOpen + "><umowa><szablon-rach id-szablonu=\"x\"/></umowa></komunikat>"},
        {"the 2.8 plan on the contract", kRootOpen + "><umowa typ-planu=\"P\"/></komunikat>"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // Any schema error is enough here, so a refused text must be right in everything but the
        // point its name gives; otherwise it could pass for another reason.
        EXPECT_NE(messageschemas::SchemaErrors("rumx_2_5_test.xsd", r.text), "");
    }
}

TEST(Rumx25Statement, EdgeCasesOfTheStatement) {
    // Each case edits a fresh statement, returns what it read back as text, and names the XML that
    // must remain afterwards. The body also reveals side effects of getters and of failed calls.
    struct Case {
        const char* name;
        std::function<std::string(TXMLKomunikatRozliczen_2_5*)> run;
        std::string result;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"przyczyna-korekty is a number on poz-zposp and text on poz-swiad",
         [](auto* r) {
             auto* value = r->GetUmowa()->Add()->Add()->GetWartoscpozdok();
             auto* zposp = value->GetPozumowywart()->Add();
             zposp->SetPrzyczynakorekty(7);
             auto* swiad = value->GetPozumowyilosc()->Add();
             swiad->SetPrzyczynakorekty("7");
             // The first value goes through std::to_string and the second is joined as text, so
             // the two getters must keep their different types for this line to compile.
             return std::to_string(zposp->GetPrzyczynakorekty()) + "/" + swiad->GetPrzyczynakorekty();
         },
         "7/7",
         kRootOpen + "><umowa><szablon-rach><poz-umowy><wartosc-poz-dok><poz-umowy-wart>"
                     "<poz-zposp przyczyna-korekty=\"7\"/></poz-umowy-wart><poz-umowy-ilosc>"
                     "<poz-swiad przyczyna-korekty=\"7\"/></poz-umowy-ilosc></wartosc-poz-dok></poz-umowy>"
                     "</szablon-rach></umowa></komunikat>"},
        {"the template numbers and the bill type take negative numbers",
         [](auto* r) {
             auto* t = r->GetUmowa()->Add();
             t->SetIdszablonu(-12);
             // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit
             // in int, so a plain minus before it would give a wider type.
             t->SetIdszablonukor(-2147483647 - 1);
             t->SetTyprach(-3);
             return std::to_string(t->GetIdszablonu()) + " " + std::to_string(t->GetIdszablonukor()) + " " +
                    std::to_string(t->GetTyprach());
         },
         "-12 -2147483648 -3",
         kRootOpen + "><umowa><szablon-rach id-szablonu=\"-12\" id-szablonu-kor=\"-2147483648\" typ-rach=\"-3\"/>"
                     "</umowa></komunikat>"},
        {"wersja is text on komunikat and a number on poz-dekl",
         [](auto* r) {
             r->SetWersja("2.5");
             // Each getter on the way creates its missing element, and each Add appends one item,
             // so this chain builds the whole path down to one declaration.
             auto* d = r->GetUmowa()->Add()->Add()->GetWartoscpozdok()->GetPozumowydekl()->Add()->GetPozdeklswd()
                           ->GetPozdekl()->Add();
             d->SetWersja(3);
             return r->GetWersja() + "/" + std::to_string(d->GetWersja());
         },
         "2.5/3", kRootOpen + " wersja=\"2.5\"" + kToDeclarations + "<poz-dekl wersja=\"3\"/>" + kFromDeclarations},
        {"reading umowa before swiadczeniodawca puts it first",
         [](auto* r) {
             // The getters are called for their effect: each creates its element at the end of the
             // root, so the order of first reads becomes the order in the file. Code that needs
             // the provider first must read it first.
             r->GetUmowa();
             r->GetSwiadczeniodawca();
             return std::string("-");
         },
         "-", kRootOpen + "><umowa/><swiadczeniodawca/></komunikat>"},
        {"Items of umowa at its count fails",
         [](auto* r) {
             auto* u = r->GetUmowa();
             u->Add();
             u->Add();
             // Valid indexes run from 0 to Count() - 1. With two templates, index 2 must fail, and
             // the body shows that the failed call added no third one.
             return ErrorOf([&] { u->Items(u->Count()); });
         },
         xmlerr::ListIndexError(2), kRootOpen + "><umowa><szablon-rach/><szablon-rach/></umowa></komunikat>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TXMLDocument doc;
        auto* root = NewKomunikatRozliczen_2_5(doc);
        // The edit has to run before the body is compared, since it is what fills the document.
        EXPECT_EQ(c.run(root), c.result);
        EXPECT_EQ(Body(doc), c.body);
    }
}

// Count and Items see one kind of child, while the position given to Insert counts all children of
// the shared parent.
TEST(Rumx25Statement, TheTwoListsOfPozDeklSwdCountTheirOwnAndInsertAmongAllChildren) {
    TXMLDocument doc;
    auto* swd = NewKomunikatRozliczen_2_5(doc)->GetUmowa()->Add()->Add()->GetWartoscpozdok()->GetPozumowydekl()
                    ->Add()->GetPozdeklswd();
    auto* d = swd->GetPozdekl();
    auto* p = swd->GetPozswdpowiaz();
    EXPECT_EQ(swd->GetPozdekl(), d);
    d->Add()->SetIdinst("d1");
    d->Add()->SetIdinst("d2");
    p->Add()->SetIdswd("p1");
    EXPECT_EQ(d->Count(), 2);
    EXPECT_EQ(p->Count(), 1);

    // Position 2 on the declarations list: before the linked provider, the third declaration.
    d->Insert(2)->SetIdinst("d3");
    ASSERT_EQ(d->Count(), 3);
    EXPECT_EQ(d->Items(2)->GetIdinst(), "d3");
    // Position 1 on the providers list: between d1 and d2, now its first item.
    p->Insert(1)->SetIdswd("p0");
    ASSERT_EQ(p->Count(), 2);
    EXPECT_EQ(p->Items(0)->GetIdswd(), "p0");
    EXPECT_EQ(p->Items(1)->GetIdswd(), "p1");
    EXPECT_EQ(d->Count(), 3);
    // The parent has five children, but three are declarations, so index 3 is already out of range
    // for Items.
    EXPECT_EQ(ErrorOf([&] { d->Items(3); }), xmlerr::ListIndexError(3));
    // Insert is limited by the five children of the parent, not by the two providers, and 6 lies
    // beyond even the end position.
    EXPECT_EQ(ErrorOf([&] { p->Insert(6); }), xmlerr::ListIndexError(6));
    EXPECT_EQ(Body(doc), kRootOpen + kToDeclarations +
                             "<poz-dekl id-inst=\"d1\"/><poz-swd-powiaz id-swd=\"p0\"/><poz-dekl id-inst=\"d2\"/>"
                             "<poz-dekl id-inst=\"d3\"/><poz-swd-powiaz id-swd=\"p1\"/>" +
                             kFromDeclarations);
    EXPECT_EQ(messageschemas::SchemaErrors("rumx_2_5_test.xsd", doc.SaveToXML()), "");
}

TEST(Rumx25Statement, EveryElementIsBoundToItsOwnClass) {
    TXMLDocument doc;
    // The text holds one of each element, so each binding class appears once in the result.
    doc.LoadFromXML(kRootOpen + "><swiadczeniodawca/><umowa><szablon-rach><poz-umowy><wartosc-poz-dok>"
                                "<poz-umowy-wart><poz-zposp/></poz-umowy-wart><poz-umowy-ilosc><poz-swiad/>"
                                "</poz-umowy-ilosc><poz-umowy-dekl><poz-umowy-dekl-dane><poz-dekl-swd><poz-dekl/>"
                                "<poz-swd-powiaz><umowa-powiaz/></poz-swd-powiaz></poz-dekl-swd>"
                                "</poz-umowy-dekl-dane></poz-umowy-dekl></wartosc-poz-dok></poz-umowy>"
                                "</szablon-rach></umowa></komunikat>");
    std::vector<std::string> got;
    BoundClasses(GetKomunikatRozliczen_2_5(doc), got);
    // Both path prefixes end in a slash for joining child names; the entries for the elements
    // themselves cut that last character off.
    const std::string k = "komunikat/umowa/szablon-rach/poz-umowy/wartosc-poz-dok/";
    const std::string dekl = k + "poz-umowy-dekl/poz-umowy-dekl-dane/poz-dekl-swd/";
    const std::vector<std::string> expected = {
        "komunikat = qel::rumx_2_5::TXMLKomunikatRozliczen_2_5",
        "komunikat/swiadczeniodawca = qel::rumx_2_5::TXMLSwiadczeniodawca",
        "komunikat/umowa = qel::rumx_2_5::TXMLUmowa_2_5",
        "komunikat/umowa/szablon-rach = qel::rumx_2_5::TXMLSzablonrach_2_5",
        "komunikat/umowa/szablon-rach/poz-umowy = qel::rumx_2_5::TXMLPozumowy",
        k.substr(0, k.size() - 1) + " = qel::rumx_2_5::TXMLWartoscpozdok",
        k + "poz-umowy-wart = qel::rumx_2_5::TXMLPozumowywart",
        k + "poz-umowy-wart/poz-zposp = qel::rumx_2_5::TXMLPozzposp",
        k + "poz-umowy-ilosc = qel::rumx_2_5::TXMLPozumowyilosc",
        k + "poz-umowy-ilosc/poz-swiad = qel::rumx_2_5::TXMLPozswiad_2_5",
        k + "poz-umowy-dekl = qel::rumx_2_5::TXMLPozumowydekl",
        k + "poz-umowy-dekl/poz-umowy-dekl-dane = qel::rumx_2_5::TXMLPozumowydekldane_2_5",
        dekl.substr(0, dekl.size() - 1) + " = qel::rumx_2_5::TXMLPozdeklswd",
        dekl + "poz-dekl = qel::rumx_2_5::TXMLPozdekl_2_5",
        dekl + "poz-swd-powiaz = qel::rumx_2_5::TXMLPozswdpowiaz",
        dekl + "poz-swd-powiaz/umowa-powiaz = qel::rumx_2_5::TXMLUmowapowiaz",
    };
    // The lists are compared whole and in document order, so an extra, missing or moved binding
    // fails as well as a wrong class.
    EXPECT_EQ(got, expected);
}

} // namespace
