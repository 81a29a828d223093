// The NFZ files of an invoice: the refund bill and the electronic invoice
// writers over the invoice form's services.
#include "dSprzedazZakupy.h"

#include "FakturaElektronicznaNFZ.h"
#include "QelXmlBinding.h"
#include "RachunekREF.h"

namespace qel {

void TdmSprzedazZakupy::ZapiszFaktureDoXMLNFZ_2_2(UslugiFakturyNFZ& faktura, const std::string& plik)
{
    TXMLDocument doc;
    qel::ZapiszFaktureDoXMLNFZ_2_2(system_, faktura, doc, plik);
}

void TdmSprzedazZakupy::ZapiszFaktureDoXMLNFZKorekta_2_2(UslugiFakturyNFZ& faktura, const std::string& plik)
{
    TXMLDocument doc;
    qel::ZapiszFaktureDoXMLNFZKorekta_2_2(system_, faktura, doc, plik);
}

std::string TdmSprzedazZakupy::ZapiszFaktureElektrDoXMLNFZ(UslugiFakturyNFZ& faktura, const std::string& plik)
{
    TXMLDocument doc;
    return FakturaElektronicznaNFZ(system_, faktura, doc).ZapiszFaktureElektrDoXMLNFZ(plik);
}

std::string TdmSprzedazZakupy::ZapiszFaktureElektrDoXMLNFZKorekta(UslugiFakturyNFZ& faktura, const std::string& plik)
{
    TXMLDocument doc;
    return FakturaElektronicznaNFZ(system_, faktura, doc).ZapiszFaktureElektrDoXMLNFZKorekta(plik);
}

} // namespace qel
