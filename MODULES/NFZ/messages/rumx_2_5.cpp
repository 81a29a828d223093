/*
 * Starts or binds the 2.5 statement root through the shared nfz templates. Both paths pass the
 * settlement convention, where the 2.1 and 2.4 bindings use the declaration one.
 */
#include "rumx_2_5.h"

namespace qel::rumx_2_5 {

XmlBindingConvention BindingConvention() { return nfz::SettlementMessageConvention(); }

TXMLKomunikatRozliczen_2_5* NewKomunikatRozliczen_2_5(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::NewMessageRoot<TXMLKomunikatRozliczen_2_5>(doc, namespaces, BindingConvention());
}

TXMLKomunikatRozliczen_2_5* GetKomunikatRozliczen_2_5(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::LoadedMessageRoot<TXMLKomunikatRozliczen_2_5>(doc, namespaces, BindingConvention());
}

} // namespace qel::rumx_2_5
