#include "QelReportEngine.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside a namespace.
static void InitReportsQrc()
{
    Q_INIT_RESOURCE(reports);
}

namespace qel {

void InitBuiltInReportResources()
{
    static const bool done = (InitReportsQrc(), true);
    (void)done;
}

}  // namespace qel
