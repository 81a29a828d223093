/*
 * Ties the element names of the allocation file to their typed nodes, level by level from
 * "komunikat" down, and sets up the block list that Get_bloczki returns.
 */
#include "PrzydzialNumerowRecept.h"

namespace qel {

void TXMLWniosekType::AfterConstruction()
{
    RegisterChildNode<TXMLSwiadczeniodawcaType>("swiadczeniodawca");
    RegisterChildNode<TXMLLekarzType>("lekarz");
    RegisterChildNode<TXMLBloczkiType>("bloczki");
    FBloczki = CreateCollection<TXMLBloczkiTypeList>("bloczki");
}

void TXMLKomunikatType::AfterConstruction() { RegisterChildNode<TXMLWniosekType>("wniosek"); }

TXMLKomunikatType* KomunikatZDokumentu(TXMLDocument& dokument)
{
    return dokument.GetDocBinding<TXMLKomunikatType>("komunikat");
}

} // namespace qel
