#pragma once
// The accounting documents a warehouse posting writes into, over the
// accounting document module: the definition's lines as the posting reads
// them, the booking data it fills, and the posting itself. The owner keeps
// the module (with the accounting document open) and the definition.
#include "dDokumentyMagazynowe.h"

#include <map>

namespace qel {

class TdmDokumentyKsiegowe;
struct TOpisDefDokksiegowego;

class TKsiegowaniaMagazynu : public AccountingDocuments {
public:
    TKsiegowaniaMagazynu(TdmDokumentyKsiegowe& modul, TOpisDefDokksiegowego& definicja);
    ~TKsiegowaniaMagazynu() override;

    std::int64_t DefinitionKey() override;
    const std::vector<PostingDefinitionLine>& DefinitionLines() override;
    PostingLineData& LineData(std::size_t line) override;
    void AddEntry(std::size_t line, const PostingEntry& entry) override;
    void ClearBookings() override;
    AccountingExpressions* YearlyExpressions() override;
    // Posts inside the caller's write transaction.
    void Post(std::int64_t definition, int clearingMode) override;

private:
    class Wyrazenia;
    void PrzeniesOpisy();

    TdmDokumentyKsiegowe& modul_;
    TOpisDefDokksiegowego& definicja_;
    std::vector<PostingDefinitionLine> linie_;
    std::map<std::size_t, PostingLineData> dane_;
    std::unique_ptr<Wyrazenia> wyrazenia_;
};

} // namespace qel
