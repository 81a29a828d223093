// The device order's and cancellation's bindings on their own: a received
// text read through the typed accessors (the integers as numbers, the two
// element lists in document order, the attribute set by name), the two
// documents' classes kept apart, and an insert into a list.
#include "dokument_anulowania_zlecenia_v21.h"
#include "dokument_zlecenia_v21.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {
using namespace qel;
namespace z = qel::dokument_zlecenia_v21;
namespace a = qel::dokument_anulowania_zlecenia_v21;

// The two bindings use the same class names in different namespaces. Being distinct types, a
// pointer to one document's root cannot be passed where the other's is expected.
static_assert(!std::is_same_v<z::TXMLDokumentzpo, a::TXMLDokumentzpo>);
static_assert(!std::is_same_v<z::TXMLDokumentzpo_zlecenie, a::TXMLDokumentzpo_zlecenie>);
// These elements are lists themselves: okulary holds the soczewka items and uzasad-zaopatrz the
// kryterium-przyznania items, next to their own attributes.
static_assert(std::is_base_of_v<TXMLNodeCollection, z::TXMLDokumentzpo_zlecenie_okresleniewyrobmed_okulary>);
static_assert(std::is_base_of_v<TXMLNodeCollection, z::TXMLDokumentzpo_zlecenie_okresleniewyrobmed_wyrobmed_uzasadzaopatrz>);
// Checks the accessor's return type without calling it or needing an object. Another integer width
// would stop the build here.
static_assert(std::is_same_v<decltype(std::declval<z::TXMLDokumentzpo_zlecenie_okresleniewyrobmed_okulary_soczewka&>().GetOs()),
                             std::int32_t>);

const char* const kNs = "https://ezwm.nfz.gov.pl/xml/e-zpo/dok-zlecenia/v2.1";

} // namespace

TEST(DokumentZleceniaBinding, AReceivedOrderReadsThroughTheTypedAccessors)
{
    // The convention is handed over at construction, before the text is loaded and bound.
    TXMLDocument doc(z::BindingConvention());
    // The first literal is wrapped in std::string because a literal and a character pointer cannot
    // be joined with +.
    doc.LoadFromXML(std::string("<dokument-zpo xmlns=\"") + kNs +
                    "\" nr-wersji=\"2\"><zlecenie><pacjent><potw-uprawnien><oswiadczenie osoba-sklad=\"4\"/>"
                    "</potw-uprawnien><kobieta-w-ciazy/></pacjent><okreslenie-wyrob-med>"
                    "<okulary odleglosc-zrenic=\"64\"><soczewka oko=\"L\" os=\"10\"/><soczewka oko=\"P\" os=\"180\"/>"
                    "</okulary><wyrob-med><stomia rodzaj=\"K\" stomia-liczba-przetok=\"2\"/><rodzaj-zaopatrzenia>"
                    "<zaopatrzenie-comiesieczne lb-szt-na-mies=\"30\" okres-zaop-dlug=\"12\"/></rodzaj-zaopatrzenia>"
                    "<uzasad-zaopatrz kod-icd10=\"K63\" dod-informacje=\"Uwagi\"><kryterium-przyznania kod-kryterium=\"10\"/>"
                    "<kryterium-przyznania kod-kryterium=\"9\"/></uzasad-zaopatrz></wyrob-med></okreslenie-wyrob-med>"
                    "</zlecenie></dokument-zpo>");
    // Binds the loaded root by name. No namespace is given here, unlike in the cancellation test,
    // which starts from an empty document.
    auto* root = doc.GetDocBinding<z::TXMLDokumentzpo>("dokument-zpo");
    EXPECT_EQ(root->GetNrwersji(), 2);
    auto* zlecenie = root->GetZlecenie();
    EXPECT_EQ(zlecenie->GetPacjent()->GetPotwuprawnien()->GetOswiadczenie()->GetOsobasklad(), 4);
    // The element is present without content, and its accessor gives text, so the value read is
    // the empty string.
    EXPECT_EQ(zlecenie->GetPacjent()->GetKobietawciazy(), "");
    auto* okulary = zlecenie->GetOkresleniewyrobmed()->GetOkulary();
    EXPECT_EQ(okulary->GetOdleglosczrenic(), 64);
    ASSERT_EQ(okulary->Count(), 2);
    // Joining the two values checks content and order at once: "L" then "P", as in the text.
    EXPECT_EQ(okulary->Items(0)->GetOko() + okulary->Items(1)->GetOko(), "LP");
    EXPECT_EQ(okulary->Items(1)->GetOs(), 180);
    auto* wyrob = zlecenie->GetOkresleniewyrobmed()->GetWyrobmed();
    EXPECT_EQ(wyrob->GetStomia()->GetStomialiczbaprzetok(), 2);
    EXPECT_EQ(wyrob->GetRodzajzaopatrzenia()->GetZaopatrzeniecomiesieczne()->GetLbsztnamies(), 30);
    EXPECT_EQ(wyrob->GetRodzajzaopatrzenia()->GetZaopatrzeniecomiesieczne()->GetOkreszaopdlug(), 12);
    auto* uzasad = wyrob->GetUzasadzaopatrz();
    EXPECT_EQ(uzasad->GetKodicd10(), "K63");
    // Read by the attribute's name in the XML instead of through a typed accessor.
    EXPECT_EQ(uzasad->GetAttribute("dod-informacje"), "Uwagi");
    // Stops the test if the count differs, before the items are indexed.
    ASSERT_EQ(uzasad->Count(), 2);
    // The codes are chosen so that document order differs from sorted order: "10" stands before
    // "9" and must stay there.
    EXPECT_EQ(uzasad->Items(0)->GetKodkryterium() + "," + uzasad->Items(1)->GetKodkryterium(), "10,9");
    // An item inserted before the first stands first; the lenses keep theirs.
    uzasad->Insert(0)->SetKodkryterium("1");
    // The list is now 1, 10, 9: the former first item has moved to index 1, and the new one was
    // given its code after the insert.
    EXPECT_EQ(uzasad->Items(0)->GetKodkryterium() + "," + uzasad->Items(1)->GetKodkryterium(), "1,10");
    EXPECT_EQ(okulary->Count(), 2);
}

// Nothing is loaded here; the tree comes from the calls alone, so their order decides the order of
// attributes and elements in the saved text.
TEST(DokumentAnulowaniaBinding, TheCancellationBuildsInTheOrderItsAccessorsAreCalled)
{
    TXMLDocument doc(a::BindingConvention());
    // With a namespace given, the empty document receives a root that carries it as its default
    // xmlns.
    auto* root = doc.GetDocBinding<a::TXMLDokumentzpo>("dokument-zpo",
                                                       "https://ezwm.nfz.gov.pl/xml/e-zpo/dok-anulowania-zlec/v2.1");
    root->SetTypnad("S");
    root->SetNrwersji(3);
    auto* dane = root->GetZlecenie()->GetDaneanulowania();
    dane->SetTrybanulowania("C");
    // Reached again on the following line and in the check below, yet the saved text has one
    // mies-anulowania with both attributes: repeated access returns to the same child.
    dane->GetMiesanulowania()->SetMiesod("2022-03");
    dane->GetMiesanulowania()->SetLbmies(4);
    dane->GetPodmiotanulujacyzlecenia()->GetSwd()->SetKodswd("060/1");
    EXPECT_EQ(dane->GetMiesanulowania()->GetLbmies(), 4);
    // The whole text is compared, including the XML declaration and the final newline. typ-nad
    // precedes nr-wersji because it was set first.
    EXPECT_EQ(doc.SaveToXML(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<dokument-zpo xmlns=\"https://ezwm.nfz.gov.pl/xml/e-zpo/dok-anulowania-zlec/v2.1\" typ-nad=\"S\" "
              "nr-wersji=\"3\"><zlecenie><dane-anulowania tryb-anulowania=\"C\"><mies-anulowania mies-od=\"2022-03\" "
              "lb-mies=\"4\"/><podmiot-anulujacy-zlecenia><swd kod-swd=\"060/1\"/></podmiot-anulujacy-zlecenia>"
              "</dane-anulowania></zlecenie></dokument-zpo>\n");
}
