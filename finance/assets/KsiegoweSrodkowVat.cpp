/*
 * Answers the VAT questions about the current definition and document, and passes VAT amounts on
 * to the accounting module. Nothing is cached, so each answer reflects the module at the moment of
 * the call. Amounts arrive as doubles and become decimals here.
 */
#include "KsiegoweSrodkowVat.h"

#include "QelDecimal.h"
#include "QelFieldValues.h"
#include "dDokumentyKsiegowe.h"

namespace qel {

namespace {

// For example 0.125 becomes 0.13 and -0.125 becomes -0.13.
Decimal Kwota(double d) { return Decimal::FromDouble(d, 2); }

} // namespace

std::int64_t AssetAccountingVat::DefinitionKey() { return dokumenty_.DefinicjaDokKsiegowego(); }

bool AssetAccountingVat::DefinitionConcernsVatRegister()
{
    const TOpisDefDokksiegowego* opis = dokumenty_.OpisDefDokksiegowego();
    // Without a current definition the pointer is null and the answer is no.
    return opis && opis->DotyczyRejestruVat();
}

std::string AssetAccountingVat::DefinitionDefaultVatRate()
{
    const TOpisDefDokksiegowego* opis = dokumenty_.OpisDefDokksiegowego();
    return opis ? opis->DomyslnaStawkaVAT : std::string();
}

std::string AssetAccountingVat::DocumentVatKind() { return TrimmedText(dokumenty_.DokumentyKsiegowe, "VATTYP"); }

int AssetAccountingVat::DocumentVatYear()
{
    return static_cast<int>(FieldInt(dokumenty_.DokumentyKsiegowe, "VATROK"));
}

bool AssetAccountingVat::DocumentInserting()
{
    // A document opened for editing answers false; only a new, unsaved one counts.
    return dokumenty_.DokumentyKsiegowe.State() == TDataSetState::dsInsert;
}

void AssetAccountingVat::AddToVatHeader(double net, double vat, double gross, double other1, double other2)
{
    // Each amount is rounded by itself, so the parts may miss the gross by a cent: 1.004 and 1.004
    // give 1.00 each, while 2.008 gives 2.01.
    dokumenty_.DoNaglowkaVAT(Kwota(net), Kwota(vat), Kwota(gross), Kwota(other1), Kwota(other2));
}

void AssetAccountingVat::AddToVatRegister(int year, const std::string& rateType, const std::string& settlementKind,
                                          const std::string& officeKind, const std::string& vat7Row, double net,
                                          double vat, double gross, double other)
{
    dokumenty_.DoRozliczeniaVAT(year, rateType, settlementKind, officeKind, vat7Row, Kwota(net), Kwota(vat),
                                Kwota(gross), Kwota(other));
}

} // namespace qel
