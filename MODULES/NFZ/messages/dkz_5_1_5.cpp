/*
 * Connects the confirmation binding to the shared NFZ message helpers; both root functions pass
 * the same BindingConvention(), so a new root and a loaded one follow the same name matching and
 * insert rules.
 */
#include "dkz_5_1_5.h"

namespace qel::dkz_5_1_5 {

XmlBindingConvention BindingConvention() { return nfz::SettlementMessageConvention(); }

TXMLKomunikatPotwDeklaracji* NewKomunikatPotwDeklaracji(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::NewMessageRoot<TXMLKomunikatPotwDeklaracji>(doc, namespaces, BindingConvention());
}

TXMLKomunikatPotwDeklaracji* GetKomunikatPotwDeklaracji(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::LoadedMessageRoot<TXMLKomunikatPotwDeklaracji>(doc, namespaces, BindingConvention());
}

} // namespace qel::dkz_5_1_5
