#pragma once
// What the service-report message units of this folder share: the namespaces
// declared on the root "komunikat" and the two ways to reach that root.
#include "QelXmlBinding.h"

#include <string>

namespace qel::nfz {

// Namespaces declared on the root; the payer's published values are the defaults.
struct MessageNamespaces {
    std::string defaultNamespace = "www.csioz.gov.pl/xml/swd-platnik/1";
    std::string nfzNamespace = "www.nfz.gov.pl/xml/swd-platnik/1";
};

// Name matching and insert rules of the service reports and their confirmations.
inline XmlBindingConvention ServiceMessageConvention() { return XmlBindingConvention::NfzServiceReports(); }

// Empties the document and starts a message bound to Root, with the default
// namespace and the "nfz" prefix declared on it.
template <class Root>
Root* NewMessageRoot(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    doc.SetConvention(ServiceMessageConvention());
    doc.Clear();
    auto* root = doc.GetDocBinding<Root>("komunikat");
    root->DeclareNamespace("", namespaces.defaultNamespace);
    root->DeclareNamespace("nfz", namespaces.nfzNamespace);
    return root;
}

// The root of a loaded message; a document whose root is not "komunikat"
// (or is already bound to another message) is refused and nothing is bound.
template <class Root>
Root* LoadedMessageRoot(TXMLDocument& doc) {
    doc.SetConvention(ServiceMessageConvention());
    return doc.GetDocBinding<Root>("komunikat");
}

} // namespace qel::nfz
