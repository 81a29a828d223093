/*
 * Readies a document for this report's binding: creating and opening both set the same convention
 * before requesting the root, and creating also clears the document and declares two namespaces.
 */
#include "swx_8_7_0.h"

namespace qel::swx_8_7_0 {

XmlBindingConvention BindingConvention() { return XmlBindingConvention::NfzServiceReports(); }

TXMLKomunikatSwiad_8_7_0* NewKomunikatSwiad(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    doc.SetConvention(BindingConvention());
    // Must precede the root request, or the new root would be cleared too.
    doc.Clear();
    auto* root = doc.GetDocBinding<TXMLKomunikatSwiad_8_7_0>("komunikat");
    root->DeclareNamespace("", namespaces.defaultNamespace);
    root->DeclareNamespace("nfz", namespaces.nfzNamespace);
    return root;
}

TXMLKomunikatSwiad_8_7_0* GetKomunikatSwiad(TXMLDocument& doc) {
    doc.SetConvention(BindingConvention());
    return doc.GetDocBinding<TXMLKomunikatSwiad_8_7_0>("komunikat");
}

} // namespace qel::swx_8_7_0
