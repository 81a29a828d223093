/*
 * Starts or opens a RUMX 2.8 statement by passing its root class, the caller's namespaces and the
 * shared settlement convention to the nfz message helpers.
 */
#include "rumx_2_8.h"

namespace qel::rumx_2_8 {

XmlBindingConvention BindingConvention() { return nfz::SettlementMessageConvention(); }

TXMLKomunikatRozliczen_2_8* NewKomunikatRozliczen_2_8(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::NewMessageRoot<TXMLKomunikatRozliczen_2_8>(doc, namespaces, BindingConvention());
}

TXMLKomunikatRozliczen_2_8* GetKomunikatRozliczen_2_8(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::LoadedMessageRoot<TXMLKomunikatRozliczen_2_8>(doc, namespaces, BindingConvention());
}

} // namespace qel::rumx_2_8
