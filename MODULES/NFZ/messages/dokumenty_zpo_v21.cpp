/*
 * Both 2.1 documents get the payer-document convention, so order and cancellation match names by
 * the same rules.
 */
#include "dokument_anulowania_zlecenia_v21.h"
#include "dokument_zlecenia_v21.h"

namespace qel {

XmlBindingConvention dokument_zlecenia_v21::BindingConvention() { return XmlBindingConvention::PayerDocuments(); }
XmlBindingConvention dokument_anulowania_zlecenia_v21::BindingConvention()
{
    return XmlBindingConvention::PayerDocuments();
}

} // namespace qel
