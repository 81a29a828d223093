#include "Podmioty.h"

#include "QelClientDataSet.h"
#include "QelPodmioty.h"

namespace qel {

std::string NazwaIAdresFirmyWZapytaniu(TQelClientDataSet& query, std::int64_t firma)
{
    std::string tekst;
    NazwaIAdresPodmiotuWZapytaniu(query, "K", firma, tekst);
    return tekst;
}

std::string NazwaIAdresPodmiotuFinansowego(TQelClientDataSet& query, std::int64_t podmiot)
{
    if (podmiot <= 0)
        return {};
    DataSetField* f = query.QuickExecSQL("SELECT FIRMA FROM PODMIOTY_FINANSOWE WHERE KLUCZ = ?", "FIRMA",
                                         {Variant(podmiot)});
    const std::int64_t firma = f && query.RecordCount() > 0 ? f->AsInteger() : 0;
    query.Close();
    return NazwaIAdresFirmyWZapytaniu(query, firma);
}

} // namespace qel
