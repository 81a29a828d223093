/*
 * Instantiates the shared nfz root templates for the SWZ 6.4 confirmation, one to start a message,
 * one to read it.
 */
#include "swz_6_4_0.h"

namespace qel::swz_6_4_0 {

TXMLKomunikatPotwSwiadcz* NewKomunikatPotwSwiadcz(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::NewMessageRoot<TXMLKomunikatPotwSwiadcz>(doc, namespaces);
}

TXMLKomunikatPotwSwiadcz* GetKomunikatPotwSwiadcz(TXMLDocument& doc) {
    return nfz::LoadedMessageRoot<TXMLKomunikatPotwSwiadcz>(doc);
}

} // namespace qel::swz_6_4_0
