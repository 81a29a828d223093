#include "PodstawaPobytu.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelText.h"

namespace qel {

void TestDatySkierowania(TQelClientDataSet& APobyt, TDateTime AData)
{
    if (DateOf(AData) < DateOf(FieldDateIfPresent(APobyt, "SKR_DATA")))
        throw Error("Data skierowania późniejsza od daty wizyty");
}

void DomyslnyTypPobytu(TQelClientDataSet& APobyt, const std::string& ATypDlaNFZ, const std::string& ADomyslny)
{
    if (!TrimmedTextIfPresent(APobyt, "TYPWIZYTY").empty())
        return;
    const std::string platnik = TrimmedTextIfPresent(APobyt, "DOK_UBEZP_TYP_INSTYTUCJI");
    APobyt.FieldByName("TYPWIZYTY").SetAsString(platnik != "P" ? ATypDlaNFZ : ADomyslny);
}

void PrzedZapisemPodstawy(TQelClientDataSet& APobyt, const std::string& ATypDlaNFZ, const std::string& ADomyslny,
                          const DokumentUbezpieczeniaZrodla& AZrodla)
{
    DomyslnyTypPobytu(APobyt, ATypDlaNFZ, ADomyslny);
    UporzadkujDokumentUbezpieczenia(APobyt, AZrodla);
}

} // namespace qel
