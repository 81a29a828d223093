/*
 * Starts or binds the statement root through the shared nfz templates. Both paths pass the same
 * declaration convention, so new and loaded trees follow one set of rules.
 */
#include "rumx_2_1.h"

namespace qel::rumx_2_1 {

XmlBindingConvention BindingConvention() { return nfz::DeclarationMessageConvention(); }

TXMLKomunikatRozliczenia* NewKomunikatRozliczenia(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::NewMessageRoot<TXMLKomunikatRozliczenia>(doc, namespaces, BindingConvention());
}

TXMLKomunikatRozliczenia* GetKomunikatRozliczenia(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::LoadedMessageRoot<TXMLKomunikatRozliczenia>(doc, namespaces, BindingConvention());
}

} // namespace qel::rumx_2_1
