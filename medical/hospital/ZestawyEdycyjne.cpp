/*
 * Pairs the distinct non-blank set codes of active procedures with their parameter texts in the
 * order the query sorts them.
 */
#include "ZestawyEdycyjne.h"

#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"

namespace qel {

std::vector<std::pair<std::string, std::string>> ZestawyEdycyjneProcedur(TdmSystem& system,
                                                                         const TQelParamList* params)
{
    std::vector<std::pair<std::string, std::string>> out;
    // Without parameters no text could be found, so the empty list goes back before a provider is
    // taken.
    if (!params)
        return out;
    ScopedProvider q(system);
    const auto zestawy =
        q->Open("SELECT DISTINCT TRIM(ZESTAW) FROM PROCEDURY WHERE COALESCE(TRIM(ZESTAW), '') <> '' AND "
                "COALESCE(TRIM(AKTYWNA), '') IN ('', 'T') AND COALESCE(TYP, '') <> 'L' ORDER BY 1",
                {});
    for (const auto& w : zestawy.Rows) {
        const std::string zestaw = Trim(w[0].AsString());
        const std::string tekst = Trim(params->ReadAsString("ZestawyFormatek", zestaw));
        if (!tekst.empty())
            out.emplace_back(zestaw, tekst);
    }
    return out;
}

} // namespace qel
