/*
 * Starts or loads a confirmation. Both ways give the nfz root helpers the same convention; loading
 * also sets it on the document and empties it before the text is parsed.
 */
#include "fzz_1_06.h"

namespace qel::fzz_1_06 {

XmlBindingConvention BindingConvention() { return XmlBindingConvention::PayerDocuments(); }

TXMLKomPotwFaktur* NewKomPotwFaktur(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::NewMessageRoot<TXMLKomPotwFaktur>(doc, namespaces, BindingConvention());
}

TXMLKomPotwFaktur* WczytajKomPotwFaktur(TXMLDocument& doc, const std::string& xml,
                                       const MessageNamespaces& namespaces) {
    doc.SetConvention(BindingConvention());
    doc.Clear();
    doc.LoadFromXML(xml);
    // The root is checked last because it exists only after the load.
    return nfz::LoadedMessageRoot<TXMLKomPotwFaktur>(doc, namespaces, BindingConvention());
}

} // namespace qel::fzz_1_06
