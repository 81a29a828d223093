/*
 * Starts a schedule message by handing its root type to the shared starter, which applies the same
 * convention itself.
 */
#include "kolce_kol_pac_v41.h"

#include "kolce_wspolne.h"

namespace qel::kolce_kol_pac_v41 {

XmlBindingConvention BindingConvention() { return XmlBindingConvention::WaitingListMessages(); }

TXMLKomunikat* NewKomunikat(TXMLDocument& doc, const std::string& namespaceURI)
{
    return kolce::NowyKomunikat<TXMLKomunikat>(doc, namespaceURI);
}

} // namespace qel::kolce_kol_pac_v41
