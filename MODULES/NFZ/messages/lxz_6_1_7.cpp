/*
 * Gives the 6.1.7 confirmation its two entry points, both passing the waiting-list convention
 * explicitly, because the shared root templates would otherwise fall back on the rules of the
 * service reports.
 */
#include "lxz_6_1_7.h"

namespace qel::lxz_6_1_7 {

XmlBindingConvention BindingConvention() { return XmlBindingConvention::WaitingListMessages(); }

TXMLKomunikatPotwKolejki_6_1_7* NewKomunikatPotwKolejki_6_1_7(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::NewMessageRoot<TXMLKomunikatPotwKolejki_6_1_7>(doc, namespaces, BindingConvention());
}

TXMLKomunikatPotwKolejki_6_1_7* GetKomunikatPotwKolejki_6_1_7(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::LoadedMessageRoot<TXMLKomunikatPotwKolejki_6_1_7>(doc, namespaces, BindingConvention());
}

} // namespace qel::lxz_6_1_7
