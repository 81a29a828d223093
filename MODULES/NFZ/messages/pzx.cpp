/*
 * Starts or binds the report's root through the shared nfz templates, naming no binding convention
 * of its own.
 */
#include "pzx.h"

namespace qel::pzx {

TXMLKomunikatPoradyZb* NewKomunikatPoradyZb(TXMLDocument& doc, const MessageNamespaces& namespaces) {
    return nfz::NewMessageRoot<TXMLKomunikatPoradyZb>(doc, namespaces);
}

TXMLKomunikatPoradyZb* GetKomunikatPoradyZb(TXMLDocument& doc) {
    return nfz::LoadedMessageRoot<TXMLKomunikatPoradyZb>(doc);
}

} // namespace qel::pzx
