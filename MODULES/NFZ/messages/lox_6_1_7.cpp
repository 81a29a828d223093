#include "lox_6_1_7.h"

namespace qel::lox_6_1_7 {

XmlBindingConvention BindingConvention() { return XmlBindingConvention::WaitingListMessages(); }

TXMLKomunikatKolejki_6_1_7* NewKomunikatKolejki_6_1_7(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::NewMessageRoot<TXMLKomunikatKolejki_6_1_7>(doc, namespaces, BindingConvention());
}

TXMLKomunikatKolejki_6_1_7* GetKomunikatKolejki_6_1_7(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::LoadedMessageRoot<TXMLKomunikatKolejki_6_1_7>(doc, namespaces, BindingConvention());
}

std::string StoredReportText(const std::string& stored) {
    // A text that declares itself ("utf-8", "windows-1250" or, as this
    // program writes it, "UTF-8") is parsed as declared: a second declaration
    // in front would make it unreadable.
    std::size_t start = stored.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < stored.size() && (stored[start] == ' ' || stored[start] == '\t' || stored[start] == '\r' ||
                                     stored[start] == '\n'))
        ++start;
    if (stored.compare(start, 5, "<?xml") == 0) return stored;
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + stored;
}

TXMLKomunikatKolejki_6_1_7* LoadStoredReport(TXMLDocument& doc, const std::string& stored,
                                             const MessageNamespaces& namespaces) {
    doc.LoadFromXML(StoredReportText(stored));
    return GetKomunikatKolejki_6_1_7(doc, namespaces);
}

} // namespace qel::lox_6_1_7
