/*
 * Binds the settlement root either from a document or from message text; the text path loads
 * first, then joins the document path.
 */
#include "rdz.h"

namespace qel::rdz {

XmlBindingConvention BindingConvention() { return XmlBindingConvention::PayerDocuments(); }

TXMLKomunikatRozlDeklaracji* GetKomunikatRozlDeklaracji(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    // An empty document gets its root by name here, so the loaded-root call below runs only when a
    // root exists.
    if (!doc.HasDocumentElement()) {
        doc.SetConvention(BindingConvention());
        return doc.GetDocBinding<TXMLKomunikatRozlDeklaracji>("komunikat", namespaces.defaultNamespace);
    }
    return nfz::LoadedMessageRoot<TXMLKomunikatRozlDeklaracji>(doc, namespaces, BindingConvention());
}

TXMLKomunikatRozlDeklaracji* WczytajKomunikatRozlDeklaracji(TXMLDocument& doc, const std::string& xml,
                                                          const MessageNamespaces& namespaces) {
    doc.SetConvention(BindingConvention());
    doc.Clear();
    doc.LoadFromXML(xml);
    return GetKomunikatRozlDeklaracji(doc, namespaces);
}

} // namespace qel::rdz
