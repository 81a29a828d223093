/*
 * Starts or opens a 7.1.7 confirmation; root name and default namespace equal those of 6.1.7, so
 * the caller must choose the version before binding.
 */
#include "lxz_7_1_7.h"

namespace qel::lxz_7_1_7 {

XmlBindingConvention BindingConvention() { return XmlBindingConvention::WaitingListMessages(); }

TXMLPotwKolejek_7_1_7* NewPotwKolejek_7_1_7(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::NewMessageRoot<TXMLPotwKolejek_7_1_7>(doc, namespaces, BindingConvention());
}

TXMLPotwKolejek_7_1_7* GetPotwKolejek_7_1_7(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::LoadedMessageRoot<TXMLPotwKolejek_7_1_7>(doc, namespaces, BindingConvention());
}

} // namespace qel::lxz_7_1_7
