#include "lox_7_3_0.h"

namespace qel::lox_7_3_0 {

XmlBindingConvention BindingConvention() { return XmlBindingConvention::WaitingListMessages(); }

TXMLKomunikatKolejki_7_3* NewKomunikatKolejki_7_3(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::NewMessageRoot<TXMLKomunikatKolejki_7_3>(doc, namespaces, BindingConvention());
}

TXMLKomunikatKolejki_7_3* GetKomunikatKolejki_7_3(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::LoadedMessageRoot<TXMLKomunikatKolejki_7_3>(doc, namespaces, BindingConvention());
}

} // namespace qel::lox_7_3_0
