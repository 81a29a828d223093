// The electronic invoice's binding beside its writers: the interface names
// of the element types, the signature as a text child without a class, the
// position numbers as integers, and the element-list classes adding their
// items in document order.
#include "fakt_rach_1_0.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {
using namespace qel;
using namespace qel::fakt_rach_1_0;

static_assert(std::is_same_v<IXMLPodsumdokwartakt, TXMLPodsumdokwartakt>);
static_assert(std::is_same_v<IXMLNabywca, TXMLNabywca>);
static_assert(std::is_same_v<IXMLSwiadczwartpierwvat, TXMLSwiadczwartpierwvat>);
static_assert(std::is_same_v<IXMLRozliczwartwartaktvat, TXMLRozliczwartwartaktvat>);

} // namespace

TEST(FakturaElektronicznaBinding, TheTreeFollowsTheAccessorsAndTheSignatureIsATextChild) {
    TXMLDocument doc(BindingConvention());
    auto* root = doc.GetDocBinding<TXMLKomunikatFaktura>("komunikat");
    root->DeclareNamespace("", "http://www.nfz.gov.pl/xml/swd-platnik/e-dok-rozlicz/fakt/v2.1");
    root->SetTyp("FAKT");
    auto* poz = root->GetPozycje()->Add();
    poz->SetNrpozycji(3);
    poz->GetRozlicziloscpozkapumowy()->Add()->SetKodswiadcz("S-1");
    poz->GetRozlicziloscpozkapumowy()->Add()->GetSwiadczwartpierw()->SetCenastawkabaz("2.00");
    root->GetPodsumvat()->Add()->SetStawkavat("zw");
    root->SetDsSignature("podpis");
    EXPECT_EQ(root->GetDsSignature(), "podpis");
    EXPECT_EQ(root->GetPozycje()->Items(0)->GetNrpozycji(), 3);
    // The correction's position number was never set: reading it fails and leaves it empty.
    EXPECT_THROW(root->GetPozycje()->Items(0)->GetNrpozycjikoryg(), std::exception);
    EXPECT_EQ(doc.SaveToXML(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<komunikat xmlns=\"http://www.nfz.gov.pl/xml/swd-platnik/e-dok-rozlicz/fakt/v2.1\" typ=\"FAKT\">"
              "<pozycje><dane-pozycji nr-pozycji=\"3\" nr-pozycji-koryg=\"\"><rozlicz-ilosc-poz-kap-umowy>"
              "<swiadczenie kod-swiadcz=\"S-1\"/><swiadczenie><swiadcz-wart-pierw cena-stawka-baz=\"2.00\"/>"
              "</swiadczenie></rozlicz-ilosc-poz-kap-umowy></dane-pozycji></pozycje>"
              "<podsum-vat><podsum-stawki-vat stawka-vat=\"zw\"/></podsum-vat>"
              "<ds:Signature>podpis</ds:Signature></komunikat>\n");
}
