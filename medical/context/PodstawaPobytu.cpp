#include "PodstawaPobytu.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"

namespace qel {

void TestDatySkierowania(TQelClientDataSet& APobyt, TDateTime AData)
{
    if (DateOf(AData) < DateOf(FieldDateIfPresent(APobyt, "SKR_DATA")))
        throw Error("Data skierowania późniejsza od daty wizyty");
}

} // namespace qel
