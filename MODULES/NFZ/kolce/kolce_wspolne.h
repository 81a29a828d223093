#pragma once
// What the two AP-KOLCE messages share: how a message document is started.
#include "QelXmlBinding.h"

#include <string>

namespace qel::kolce {

// Empties the document and starts a message bound to Root: the root in no
// namespace (so are the elements made under it), the message namespace
// written on it as its plain "xmlns"; the waiting-list messages' rules.
template <class Root>
Root* NowyKomunikat(TXMLDocument& doc, const std::string& namespaceURI)
{
    doc.SetConvention(XmlBindingConvention::WaitingListMessages());
    doc.Clear();
    auto* root = doc.GetDocBinding<Root>("komunikat");
    root->SetAttribute("xmlns", namespaceURI);
    return root;
}

// The text of a message as a broker payload: the document's text without
// its declaration and without empty namespace declarations, a line break
// between adjacent tags.
std::string TekstKomunikatu(const TXMLDocument& doc);

} // namespace qel::kolce
