// Contract settlement statement RUMX 2.4 written and read through its binding.
#include "rumx_2_4.h"
#include "binding_walk_ops.h"
#include "message_schemas.h"
#include "rumx_2_4_walk.h"

#include <gtest/gtest.h>

namespace {
using namespace qel;
using namespace qel::rumx_2_4;
using namespace bindingtest;

// The start tag is left open, without its closing bracket, so a test can append attributes, "/>"
// for an empty message, or ">" and children.
const std::string kRootOpen =
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\"";

// Fills a new statement through the shared walk and returns the saved text. The Writer counts the
// elements it passes; a caller that does not need the count leaves the pointer null.
std::string BuildFullStatement(TXMLDocument& doc, int* elements = nullptr) {
    auto* root = NewKomunikatRozliczen_2_4(doc);
    Writer w;
    rumx24walk::Walk(root, w);
    if (elements) *elements = w.elements;
    return doc.SaveToXML();
}

TEST(Rumx24Statement, FullStatementSavesLoadsAndReadsBackEveryValue) {
    TXMLDocument doc;
    int written = 0;
    const std::string saved = BuildFullStatement(doc, &written);
    // Per declaration data: itself, its "poz-dekl-swd", two declarations and
    // two linked providers with two contracts each.
    const int dane = 1 + 1 + 2 + 2 * (1 + 2);
    // Per position: itself, its value, the three parts with two items each.
    const int position = 1 + 1 + (1 + 2) + (1 + 2) + (1 + 2 * dane);
    // With dane = 10 and position = 29 this is 3 + 2 * (1 + 58) = 121: three elements that occur
    // once, then two templates of two positions each. A change in the walk's repetitions must be
    // followed here.
    EXPECT_EQ(written, 3 + 2 * (1 + 2 * position));

    TXMLDocument loaded;
    loaded.LoadFromXML(saved);
    Checker c;
    // The same walk now runs with a Checker over the loaded text, so writing and checking cannot
    // drift apart in order. The root is taken with Get, because New would replace the loaded
    // message.
    rumx24walk::Walk(GetKomunikatRozliczen_2_4(loaded), c);
    EXPECT_EQ(c.mismatches, 0);
    // Zero mismatches alone would also hold for a walk that visited nothing, so the number of
    // elements must match too.
    EXPECT_EQ(c.elements, written);
    // Getters can create missing elements, so an unchanged text after the reading walk shows that
    // reading found everything in place.
    EXPECT_EQ(loaded.SaveToXML(), saved);
}

TEST(Rumx24Statement, SavedTextIsStableMatchesTheGoldenFileAndValidates) {
    TXMLDocument first, second;
    const std::string a = BuildFullStatement(first);
    EXPECT_EQ(a, BuildFullStatement(second));
    const std::string golden = DataFile("rumx_2_4_full.xml");
    ASSERT_FALSE(golden.empty()) << "golden file missing";
    EXPECT_EQ(a, golden);
    EXPECT_EQ(messageschemas::SchemaErrors("rumx_2_4_test.xsd", golden), "");
    // Each text breaks the schema at one point and is otherwise meant to fit. These cases give
    // weight to the empty error list above, which a schema that accepts everything would also
    // produce.
    const struct {
        const char* name;
        std::string text;
    } refused[] = {
        {"the payer's charge on the declarations part",
         kRootOpen + "><umowa><szablon-rach><poz-umowy><wartosc-poz-dok><poz-umowy-dekl oplata-plat=\"1\"/>"
                     "</wartosc-poz-dok></poz-umowy></szablon-rach></umowa></komunikat>"},
        {"a text reason on a declaration position",
         kRootOpen + "><umowa><szablon-rach><poz-umowy><wartosc-poz-dok><poz-umowy-dekl><poz-umowy-dekl-dane>"
                     "<poz-dekl-swd><poz-dekl przyczyna-korekty=\"B\"/></poz-dekl-swd></poz-umowy-dekl-dane>"
                     "</poz-umowy-dekl></wartosc-poz-dok></poz-umowy></szablon-rach></umowa></komunikat>"},
        {"the 2.1 settlement under a position",
         kRootOpen + "><umowa><szablon-rach><poz-umowy><poz-rozlicz/></poz-umowy></szablon-rach></umowa></komunikat>"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_NE(messageschemas::SchemaErrors("rumx_2_4_test.xsd", r.text), "");
    }
}

TEST(Rumx24Statement, AFreshStatementCarriesOnlyTheTwoDeclarationsAndAnOldMessageIsDropped) {
    TXMLDocument doc;
    doc.LoadFromXML(DataFile("rumx_2_4_full.xml"));
    // Reading the contract binds a second element beside the root, so the single binding counted
    // at the end proves that the old bindings went away with the old message.
    GetKomunikatRozliczen_2_4(doc)->GetUmowa();
    NewKomunikatRozliczen_2_4(doc);
    // The whole saved text is compared here, with the XML declaration and both line ends.
    EXPECT_EQ(doc.SaveToXML(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kRootOpen + "/>\n");
    EXPECT_EQ(doc.BindingCount(), 1u);
}

// An attribute name can carry text on one element and a number on another: "przyczyna-korekty" is
// text on "poz-swiad" and a number on "poz-dekl", "wersja" is text on the root and a number on
// "poz-dekl".
TEST(Rumx24Statement, OneNameHasItsOwnKindOnEachElement) {
    TXMLDocument doc;
    auto* root = NewKomunikatRozliczen_2_4(doc);
    auto* contract = root->GetUmowa();
    EXPECT_EQ(contract->Count(), 0);
    auto* tpl = contract->Add();
    EXPECT_EQ(contract->Count(), 1);
    tpl->SetIdszablonu(-3);
    tpl->SetIdszablonukor(-4);
    tpl->SetTyprach(-5);
    auto* value = tpl->Add()->GetWartoscpozdok();
    auto* service = value->GetPozumowyilosc();
    // The rate is text, so its trailing zeros must come back as written.
    service->SetCenastawka("12.500");
    auto* serviceItem = service->Add();
    serviceItem->SetPrzyczynakorekty("K-01");
    auto* declarations = value->GetPozumowydekl();
    EXPECT_EQ(declarations->Count(), 0);
    auto* data = declarations->Add();
    EXPECT_EQ(declarations->Count(), 1);
    data->SetOplataplat("100.00");
    auto* declaration = data->GetPozdeklswd()->GetPozdekl()->Add();
    // The largest unsigned 32-bit value; passing through a signed 32-bit type would turn it into
    // -1.
    declaration->SetPrzyczynakorekty(4294967295u);
    declaration->SetWersja(0);
    root->SetWersja("2.4");

    EXPECT_EQ(tpl->GetIdszablonu(), -3);
    EXPECT_EQ(tpl->GetIdszablonukor(), -4);
    EXPECT_EQ(tpl->GetTyprach(), -5);
    EXPECT_EQ(service->GetCenastawka(), "12.500");
    EXPECT_EQ(serviceItem->GetPrzyczynakorekty(), "K-01");
    EXPECT_EQ(declaration->GetPrzyczynakorekty(), 4294967295u);
    EXPECT_EQ(root->GetWersja(), "2.4");
    EXPECT_EQ(data->GetOplataplat(), "100.00");
    // The charge belongs to the declaration data. It must not appear on the list element above it.
    EXPECT_FALSE(declarations->HasAttribute("oplata-plat"));
    // The untyped setter puts text where the typed getter expects a number. The getter must then
    // fail with the conversion error and not return a default.
    declaration->SetAttribute("przyczyna-korekty", "K-01");
    EXPECT_EQ(ErrorOf([&] { declaration->GetPrzyczynakorekty(); }),
              xmlerr::ConversionError("UnicodeString", "Int64"));
    // The failed read leaves "K-01" in place, and a version of 0 is written out, not dropped.
    EXPECT_EQ(Body(doc), kRootOpen +
                             " wersja=\"2.4\"><umowa><szablon-rach id-szablonu=\"-3\" id-szablonu-kor=\"-4\" "
                             "typ-rach=\"-5\"><poz-umowy><wartosc-poz-dok><poz-umowy-ilosc cena-stawka=\"12.500\">"
                             "<poz-swiad przyczyna-korekty=\"K-01\"/></poz-umowy-ilosc><poz-umowy-dekl>"
                             "<poz-umowy-dekl-dane oplata-plat=\"100.00\"><poz-dekl-swd><poz-dekl "
                             "przyczyna-korekty=\"K-01\" wersja=\"0\"/></poz-dekl-swd></poz-umowy-dekl-dane>"
                             "</poz-umowy-dekl></wartosc-poz-dok></poz-umowy></szablon-rach></umowa></komunikat>");
}

TEST(Rumx24Statement, TheTwoListsOfDeclarationsAndProvidersSeeOnlyTheirOwnChildren) {
    TXMLDocument doc;
    // Providers and declarations alternate under one parent, so a list that used plain child
    // positions would return elements of the wrong kind.
    doc.LoadFromXML(kRootOpen +
                    "><umowa><szablon-rach><poz-umowy><wartosc-poz-dok><poz-umowy-dekl><poz-umowy-dekl-dane>"
                    "<poz-dekl-swd><poz-swd-powiaz id-swd=\"p1\"/><poz-dekl id-inst=\"d1\"/>"
                    "<poz-swd-powiaz id-swd=\"p2\"/><poz-dekl id-inst=\"d2\"/></poz-dekl-swd>"
                    "</poz-umowy-dekl-dane></poz-umowy-dekl></wartosc-poz-dok></poz-umowy></szablon-rach></umowa>"
                    "</komunikat>");
    auto* swd = GetKomunikatRozliczen_2_4(doc)->GetUmowa()->Items(0)->Items(0)->GetWartoscpozdok()
                    ->GetPozumowydekl()->Items(0)->GetPozdeklswd();
    auto* d = swd->GetPozdekl();
    auto* p = swd->GetPozswdpowiaz();
    // A second read returns the same list object, so a pointer held by a caller stays usable.
    EXPECT_EQ(swd->GetPozdekl(), d);
    ASSERT_EQ(d->Count(), 2);
    ASSERT_EQ(p->Count(), 2);
    EXPECT_EQ(d->Items(0)->GetIdinst() + d->Items(1)->GetIdinst(), "d1d2");
    EXPECT_EQ(p->Items(0)->GetIdswd() + p->Items(1)->GetIdswd(), "p1p2");
    // The first Add creates a provider, the second a contract inside it.
    p->Add()->Add()->SetNrumowy("U3");
    EXPECT_EQ(d->Count(), 2);
    EXPECT_EQ(p->Count(), 3);
    // The new declaration lands after the provider just added, yet the providers list still has
    // three items and its last one keeps contract "U3".
    d->Add();
    EXPECT_EQ(d->Count(), 3);
    EXPECT_EQ(p->Count(), 3);
    EXPECT_EQ(p->Items(2)->Count(), 1);
    EXPECT_EQ(p->Items(2)->Items(0)->GetNrumowy(), "U3");
    EXPECT_EQ(messageschemas::SchemaErrors("rumx_2_4_test.xsd", doc.SaveToXML()), "");
}

} // namespace
