/*
 * Starts or opens an SWX 7.5 report through the nfz message helpers, with the same settlement
 * convention for a new document and a loaded one.
 */
#include "swx_7_5_0.h"

namespace qel::swx_7_5_0 {

XmlBindingConvention BindingConvention() { return nfz::SettlementMessageConvention(); }

TXMLKomunikatSwiad7* NewKomunikatSwiad(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::NewMessageRoot<TXMLKomunikatSwiad7>(doc, namespaces, BindingConvention());
}

TXMLKomunikatSwiad7* GetKomunikatSwiad(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::LoadedMessageRoot<TXMLKomunikatSwiad7>(doc, namespaces, BindingConvention());
}

} // namespace qel::swx_7_5_0
