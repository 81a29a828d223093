#include "ZUS_ZLA_2021.h"

namespace qel::ZUS_ZLA_2021 {

XmlBindingConvention BindingConvention() { return XmlBindingConvention::SickLeaveDocument(); }

namespace {
const char* const kRoot = "KEDU";
}

TXMLDokumentTyp* NowyDokument(TXMLDocument& doc) {
    doc.SetConvention(BindingConvention());
    doc.Clear();
    return doc.GetDocBinding<TXMLDokumentTyp>(kRoot);
}

TXMLDokumentTyp* WczytajDokument(TXMLDocument& doc, const std::string& xml) {
    doc.SetConvention(BindingConvention());
    try {
        doc.LoadFromXML(xml);
        return doc.GetDocBinding<TXMLDokumentTyp>(kRoot);
    } catch (...) {
        // A refused text leaves the earlier tree in the component and a wrong
        // root leaves the text unbound: neither may pass for the document asked for.
        doc.Clear();
        throw;
    }
}

std::string TekstDokumentu(const TXMLDocument& doc) { return doc.SaveToXML(); }

TXMLT_NZla_kedu* WstawP5(TXMLT_DIZLA_kedu& sekcja) {
    // A section that already names a related certificate keeps its one "p5".
    if (sekcja.HasChildElement("p5")) return sekcja.GetP5();
    int przed = 0;
    for (TXMLNode* child : sekcja.ChildElements()) {
        const std::string name = child->LocalName();
        if (name == "p1" || name == "p2" || name == "p3" || name == "p4") ++przed;
    }
    return sekcja.AddChild("p5", przed)->As<TXMLT_NZla_kedu>();
}

} // namespace qel::ZUS_ZLA_2021
