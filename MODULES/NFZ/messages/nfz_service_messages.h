#pragma once
// What the service-report message units of this folder share: the namespaces
// declared on the root "komunikat" and the two ways to reach that root.
#include "QelErrors.h"
#include "QelXmlBinding.h"

#include <string>

namespace qel::nfz {

// Namespaces declared on the root; the payer's published values are the defaults.
struct MessageNamespaces {
    std::string defaultNamespace = "www.csioz.gov.pl/xml/swd-platnik/1";
    std::string nfzNamespace = "www.nfz.gov.pl/xml/swd-platnik/1";

    // The NFZ web host: the "nfz" namespace up to its path.
    std::string NfzHost() const { return nfzNamespace.substr(0, nfzNamespace.find('/')); }
};

// Name matching and insert rules of the service reports and their confirmations.
inline XmlBindingConvention ServiceMessageConvention() { return XmlBindingConvention::NfzServiceReports(); }
// Name matching and insert rules of the declarations report and the settlement statements (DKX, RUMX 2.1/2.4).
inline XmlBindingConvention DeclarationMessageConvention() { return XmlBindingConvention::NfzDeclarationMessages(); }
// Name matching and insert rules of the service report SWX 7.5, the contract
// settlements and the payer's answers to declarations (RUMX 2.5/2.8, DKZ, WDX, RDZ).
inline XmlBindingConvention SettlementMessageConvention() { return XmlBindingConvention::NfzSettlementMessages(); }

// Empties the document and starts a message bound to Root, with the default
// namespace and the "nfz" prefix declared on it; the convention is the one of
// the message's family (the service reports' unless told).
template <class Root>
Root* NewMessageRoot(TXMLDocument& doc, const MessageNamespaces& namespaces,
                     const XmlBindingConvention& convention = ServiceMessageConvention()) {
    doc.SetConvention(convention);
    doc.Clear();
    auto* root = doc.GetDocBinding<Root>("komunikat");
    root->DeclareNamespace("", namespaces.defaultNamespace);
    root->DeclareNamespace("nfz", namespaces.nfzNamespace);
    return root;
}

// The root of a loaded message; a document whose root is not "komunikat" in
// the message namespace (or is already bound to another message) is refused
// and nothing is bound: a message of another payer or format read as this
// one would give its values wrong meanings.
template <class Root>
Root* LoadedMessageRoot(TXMLDocument& doc, const MessageNamespaces& namespaces = {},
                        const XmlBindingConvention& convention = ServiceMessageConvention()) {
    // Another root is the runtime's to refuse, as for any binding.
    if (doc.DocumentElementLocalName() == "komunikat" && doc.DocumentElementNamespaceURI() != namespaces.defaultNamespace)
        throw Error("Komunikat nie jest w przestrzeni nazw " + namespaces.defaultNamespace + " (jest w " +
                    (doc.DocumentElementNamespaceURI().empty() ? std::string("żadnej")
                                                               : doc.DocumentElementNamespaceURI()) +
                    ")");
    doc.SetConvention(convention);
    return doc.GetDocBinding<Root>("komunikat");
}

} // namespace qel::nfz
