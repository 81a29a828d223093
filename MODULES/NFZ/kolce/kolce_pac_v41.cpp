/*
 * Starts a patient message; the convention is set before the root is bound, and the namespace is
 * written as an ordinary attribute.
 */
#include "kolce_pac_v41.h"

namespace qel::kolce_pac_v41 {

XmlBindingConvention BindingConvention() { return XmlBindingConvention::WaitingListMessages(); }

TXMLKomunikat* NewKomunikat(TXMLDocument& doc, const std::string& namespaceURI)
{
    doc.SetConvention(BindingConvention());
    doc.Clear();
    auto* root = doc.GetDocBinding<TXMLKomunikat>("komunikat");
    root->SetAttribute("xmlns", namespaceURI);
    return root;
}

} // namespace qel::kolce_pac_v41
