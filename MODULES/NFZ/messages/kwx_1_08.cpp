#include "kwx_1_08.h"

namespace qel::kwx_1_08 {

XmlBindingConvention BindingConvention() { return XmlBindingConvention::WaitingListMessages(); }

TXMLKomunikatKolejkiDILO* NewKomunikatKolejkiDILO(TXMLDocument& doc) {
    doc.SetConvention(BindingConvention());
    doc.Clear();
    return doc.GetDocBinding<TXMLKomunikatKolejkiDILO>("komunikat");
}

TXMLKomunikatKolejkiDILO* GetKomunikatKolejkiDILO(TXMLDocument& doc) {
    // The message has no namespace: the root must be in none.
    return nfz::LoadedMessageRoot<TXMLKomunikatKolejkiDILO>(doc, nfz::MessageNamespaces{"", ""}, BindingConvention());
}

} // namespace qel::kwx_1_08
