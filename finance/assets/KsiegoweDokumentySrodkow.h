#pragma once
// The accounting documents an asset document is booked through, over the
// accounting document module: the current definition's data and lines, the
// current accounting document's number, period and symbols, the booking data
// of the lines (PozycjaKsiegowania, naming the item's asset), the auxiliary
// records, and the posting itself. The owner keeps the module (with the
// accounting document open) and the definition.
#include "KsiegoweSrodkowVat.h"
#include "dSrodki.h"

#include <map>
#include <memory>

namespace qel {

class TdmDokumentyKsiegowe;
struct TOpisDefDokksiegowego;

// The VAT members come from AssetAccountingVat over the same module.
class TKsiegoweDokumentySrodkow : public AssetAccountingVat, private srodki::OdbiorcaDekretu {
public:
    TKsiegoweDokumentySrodkow(TdmSystem& system, TdmDokumentyKsiegowe& modul, TOpisDefDokksiegowego& definicja);
    ~TKsiegoweDokumentySrodkow() override;

    std::string DefinitionData() override;
    bool HasDocument() override;
    std::int64_t DocumentOriginal() override;
    std::string DocumentNumber() override;
    bool DocumentEditing() override;
    void EditDocument() override;
    void SetDocumentNumber(const std::string& number) override;
    void SaveDocument() override;

    srodki::DokumentDekretu PostingDocument() override;
    std::vector<srodki::LiniaDekretu> PostingLines() override;
    srodki::OdbiorcaDekretu& PostingReceiver() override { return *this; }
    void ClearBookings() override;
    // Dekretuj with no clearing, writing after each booking data, inside the
    // caller's write transaction.
    void Post(const std::function<void(const std::string&)>& progress) override;

private:
    void Dane(std::size_t linia, const srodki::DaneLiniiDekretu& dane) override;
    void Suma(std::size_t linia, const Decimal& kwota) override;
    void Wpis(std::size_t linia, const srodki::WpisDekretu& wpis) override;
    std::vector<std::pair<std::int64_t, Decimal>> Ewidencja(const std::string& ident, int rok, int miesiacOd,
                                                            int miesiacDo) override;
    Decimal WartoscEwidencji(const std::string& ident, std::int64_t dotyczy, TDateTime od, TDateTime doDnia) override;

    TdmSystem& system_;
    TdmDokumentyKsiegowe& modul_;
    TOpisDefDokksiegowego& definicja_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
};

} // namespace qel
