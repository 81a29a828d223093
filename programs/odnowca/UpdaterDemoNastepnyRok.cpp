#include "UpdaterDemoNastepnyRok.h"

#include "dSystem.h"
#include "oFinanse.h"

namespace qel {

void AddDemoNextYearChart(Connection& connection, Transaction& tr)
{
    // The context's modules work in the demo's transaction.
    TdmSystem system(connection, [&tr] { return &tr; });
    TobjFinanse finanse(system);
    finanse.UtworzNastepnyPlanKont(0);
}

} // namespace qel
