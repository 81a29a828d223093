/*
 * Creates or fetches the typed root of an SWX 8.7 message through the shared nfz templates, and
 * passes on the common service-message binding convention.
 */
#include "swx_8_7_0.h"

namespace qel::swx_8_7_0 {

XmlBindingConvention BindingConvention() { return nfz::ServiceMessageConvention(); }

TXMLKomunikatSwiad_8_7_0* NewKomunikatSwiad(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::NewMessageRoot<TXMLKomunikatSwiad_8_7_0>(doc, namespaces);
}

TXMLKomunikatSwiad_8_7_0* GetKomunikatSwiad(TXMLDocument& doc) {
    return nfz::LoadedMessageRoot<TXMLKomunikatSwiad_8_7_0>(doc);
}

} // namespace qel::swx_8_7_0
