/*
 * Creates or opens the report's root by handing both tasks to the shared nfz helpers; both
 * functions pass the same convention, so new and received reports are matched by one set of rules.
 */
#include "wdx_5_1_5.h"

namespace qel::wdx_5_1_5 {

XmlBindingConvention BindingConvention() { return nfz::SettlementMessageConvention(); }

TXMLKomunikatWeryfikacjiDekl* NewKomunikatWeryfikacjiDekl(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::NewMessageRoot<TXMLKomunikatWeryfikacjiDekl>(doc, namespaces, BindingConvention());
}

TXMLKomunikatWeryfikacjiDekl* GetKomunikatWeryfikacjiDekl(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::LoadedMessageRoot<TXMLKomunikatWeryfikacjiDekl>(doc, namespaces, BindingConvention());
}

} // namespace qel::wdx_5_1_5
