/*
 * Starts or binds the settlement root through the shared nfz templates. Both paths pass the same
 * settlement convention, so new and received trees follow one set of rules.
 */
#include "rdz_5_1_5.h"

namespace qel::rdz_5_1_5 {

XmlBindingConvention BindingConvention() { return nfz::SettlementMessageConvention(); }

TXMLKomunikatRozliczDekl* NewKomunikatRozliczDekl(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::NewMessageRoot<TXMLKomunikatRozliczDekl>(doc, namespaces, BindingConvention());
}

TXMLKomunikatRozliczDekl* GetKomunikatRozliczDekl(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::LoadedMessageRoot<TXMLKomunikatRozliczDekl>(doc, namespaces, BindingConvention());
}

} // namespace qel::rdz_5_1_5
