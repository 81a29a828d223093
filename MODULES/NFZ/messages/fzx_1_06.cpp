/*
 * Starts a new message: convention first, then emptying the document, then binding the root
 * "komunikat".
 */
#include "fzx_1_06.h"

namespace qel::fzx_1_06 {

XmlBindingConvention BindingConvention() { return XmlBindingConvention::PayerDocuments(); }

TXMLKomunikatFaktury* NewKomunikatFaktury(TXMLDocument& doc) {
    doc.SetConvention(BindingConvention());
    doc.Clear();
    return doc.GetDocBinding<TXMLKomunikatFaktury>("komunikat");
}

} // namespace qel::fzx_1_06
