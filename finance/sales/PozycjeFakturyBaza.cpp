// What the invoice form's lines read of the database beside the sales
// module: the unit of a price list.
#include "PozycjeFaktury.h"

#include "QelClientDataSet.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelSqlProvider.h"

namespace qel {

std::optional<ZakladCennika> ZakladCennikaWBazie(TdmSystem& system, std::int64_t zaklad)
{
    if (zaklad <= 0)
        return std::nullopt;
    TQelClientDataSet q;
    ScopedProvider provider(system);
    q.SetProvider(&*provider);
    q.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    q.CommandText = "SELECT NAZWA, GRUPA, TYPODDZIALU FROM ZAKLADY WHERE KLUCZ = ?";
    q.Params = {Variant(zaklad)};
    q.Open();
    std::optional<ZakladCennika> z;
    if (!q.IsEmpty())
        z = ZakladCennika{FieldText(q, "NAZWA"), FieldText(q, "GRUPA"), FieldText(q, "TYPODDZIALU")};
    q.Close();
    q.SetProvider(nullptr);
    return z;
}

} // namespace qel
