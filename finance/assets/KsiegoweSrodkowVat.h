#pragma once
// The VAT side of the accounting document an asset document is booked on,
// answered by the accounting document module: its definition's VAT register
// and default rate, the header's VAT kind and year, and the amounts added
// to the document's rates, register and header. An adapter of the whole
// accounting side derives from it and answers the document members.
#include "dSrodki.h"

namespace qel {

class TdmDokumentyKsiegowe;

class AssetAccountingVat : public AssetAccountingDocuments {
public:
    explicit AssetAccountingVat(TdmDokumentyKsiegowe& dokumenty) : dokumenty_(dokumenty) {}

    std::int64_t DefinitionKey() override;
    bool DefinitionConcernsVatRegister() override;
    std::string DefinitionDefaultVatRate() override;
    std::string DocumentVatKind() override;
    int DocumentVatYear() override;
    bool DocumentInserting() override;
    // The amounts are rounded to two places, halves away from zero.
    void AddToVatHeader(double net, double vat, double gross, double other1, double other2) override;
    void AddToVatRegister(int year, const std::string& rateType, const std::string& settlementKind,
                          const std::string& officeKind, const std::string& vat7Row, double net, double vat,
                          double gross, double other) override;

protected:
    TdmDokumentyKsiegowe& Dokumenty() const { return dokumenty_; }

private:
    TdmDokumentyKsiegowe& dokumenty_;
};

} // namespace qel
