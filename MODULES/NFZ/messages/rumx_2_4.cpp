/*
 * Starts or binds the 2.4 statement root through the shared nfz templates. Both paths pass the
 * declaration convention, the same one that the 2.1 binding uses.
 */
#include "rumx_2_4.h"

namespace qel::rumx_2_4 {

XmlBindingConvention BindingConvention() { return nfz::DeclarationMessageConvention(); }

TXMLKomunikatRozliczen_2_4* NewKomunikatRozliczen_2_4(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::NewMessageRoot<TXMLKomunikatRozliczen_2_4>(doc, namespaces, BindingConvention());
}

TXMLKomunikatRozliczen_2_4* GetKomunikatRozliczen_2_4(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::LoadedMessageRoot<TXMLKomunikatRozliczen_2_4>(doc, namespaces, BindingConvention());
}

} // namespace qel::rumx_2_4
