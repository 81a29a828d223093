/*
 * Reads one boolean setting of the current unit, answering false when the object, module, open
 * record, field or value is missing.
 */
#include "oDaneWizytyPrzychodni.h"

#include "dZaklady.h"

namespace qel {

bool UstawienieZakladu(DaneWizytyPrzychodni* obiekt, const std::string& nazwa)
{
    TdmZaklady* zaklady = obiekt ? obiekt->dmZaklady() : nullptr;
    if (!zaklady || !zaklady->ZakladyMemo.Active())
        return false;
    DataSetField* pole = zaklady->ZakladyMemo.FindField(nazwa);
    return pole && !pole->IsNull() && pole->AsBoolean();
}

} // namespace qel
