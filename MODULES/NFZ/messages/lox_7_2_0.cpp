#include "lox_7_2_0.h"

namespace qel::lox_7_2_0 {

XmlBindingConvention BindingConvention() { return XmlBindingConvention::WaitingListMessages(); }

TXMLKomunikatKolejki_7_2_0* NewKomunikatKolejki_7_2_0(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::NewMessageRoot<TXMLKomunikatKolejki_7_2_0>(doc, namespaces, BindingConvention());
}

TXMLKomunikatKolejki_7_2_0* GetKomunikatKolejki_7_2_0(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::LoadedMessageRoot<TXMLKomunikatKolejki_7_2_0>(doc, namespaces, BindingConvention());
}

} // namespace qel::lox_7_2_0
