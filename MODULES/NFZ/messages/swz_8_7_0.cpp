/*
 * Binds the shared nfz root templates to the 8.7 confirmation type, so creating and reading use
 * the same root class.
 */
#include "swz_8_7_0.h"

namespace qel::swz_8_7_0 {

TXMLKomunikatPotwSwiadcz_8_7_0* NewKomunikatPotwSwiadcz(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::NewMessageRoot<TXMLKomunikatPotwSwiadcz_8_7_0>(doc, namespaces);
}

TXMLKomunikatPotwSwiadcz_8_7_0* GetKomunikatPotwSwiadcz(TXMLDocument& doc) {
    return nfz::LoadedMessageRoot<TXMLKomunikatPotwSwiadcz_8_7_0>(doc);
}

} // namespace qel::swz_8_7_0
