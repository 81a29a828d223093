/*
 * Builds or opens the declaration report root in a caller's document, handing both cases to the
 * shared nfz helpers with one binding convention, so written and loaded reports follow the same
 * rules.
 */
#include "dkx_5_1_6.h"

namespace qel::dkx_5_1_6 {

XmlBindingConvention BindingConvention() { return nfz::DeclarationMessageConvention(); }

TXMLKomunikatDeklaracji* NewKomunikatDeklaracji(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::NewMessageRoot<TXMLKomunikatDeklaracji>(doc, namespaces, BindingConvention());
}

TXMLKomunikatDeklaracji* GetKomunikatDeklaracji(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::LoadedMessageRoot<TXMLKomunikatDeklaracji>(doc, namespaces, BindingConvention());
}

} // namespace qel::dkx_5_1_6
