#pragma once
// The invoice form's services the NFZ invoice generator borrows, over the
// accounting documents and their invoice lines: the header with its
// key from DAJ_DOKUMENTYKSIEGOWE and its number, the document's gross total
// from its lines, and the lines themselves, their numbers and calculation,
// through the sales and purchase documents module bound to the host's
// header as to a sales invoice. It stands for the sales invoice form until
// that form exists; the posting is recorded, not done; a correction's lines are the sales
// module's copy, as the invoice form lends it.
#include "OpisyDefinicji.h"
#include "UslugiFakturyNFZ.h"
#include "dSprzedazZakupy.h"

#include <memory>

namespace qel {

class TdmDokumentyKsiegowe;
class TdmSystem;
class TQelSqlProvider;

class HostFakturyNFZ : public UslugiFakturyNFZ, private DokumentSprzedazy {
public:
    // The sales type and document kind of the host's documents: one number
    // series a month.
    static constexpr const char* kTypDokumentu = "S";
    static constexpr const char* kRodzajDokumentu = "FNFZ";

    HostFakturyNFZ(TdmSystem& system, int rok, int miesiac);
    ~HostFakturyNFZ() override;

    int Rok() const override { return rok_; }
    int Miesiac() const override { return miesiac_; }
    TQelClientDataSet& DokumentyKsiegowe() override { return dokumenty_; }
    void UtworzNowyDokument() override;
    void DokumentyZapisz() override;
    void OdswiezDane() override;
    void UstawDateSprzed() override {}
    TDateTime DataSprzedazy() const override { return 0; }
    void SetFakturaNFZ(bool on) override { fakturaNFZ_ = on; }
    void SetAutomatyczneLiczenie(bool on) override { liczenieDokumentu_ = on; }
    std::array<int, 3> NumerySlownikowKlasyfikacji() const override { return {0, 0, 0}; }
    std::vector<std::string> SlownikKlasyfikacji(int) const override { return {}; }
    std::vector<std::string> RodzajeFaktur() const override { return {}; }
    void PodlaczDaneKontrahenta() override {}
    void PobierzDaneKontrahenta() override {}
    void DekretacjaDokumentu() override { ++dekretacje; }
    std::string SymbolDokumentuKsiegowego(std::int64_t klucz) override;
    TQelClientDataSet& SpecyfikacjaFaktury() override { return sprzedaz_->SpecyfikacjaFaktury; }
    void NowaPozSpecyfikacji(int lp, bool bezLiczenia) override;
    // The line rules run unless the lines are filled as they are.
    void SetLiczeniePozycji(bool on) override { sprzedaz_->SetImportSpecyfikacji(!on); }
    void SpecyfikacjaFakturyZapisz() override;
    void SpecyfikacjaFakturyAnuluj() override;
    void KopiujSpecyfikacjeFaktury(bool zerujKorekte, int kopiowanie, bool tylkoOryginal) override;
    void SetTworzenieSpecyfikacjiNFZ(bool on) override { sprzedaz_->SetTworzenieSpecyfikacjiNFZ(on); }

    bool TworzenieSpecyfikacjiNFZ() const { return sprzedaz_->TworzenieSpecyfikacjiNFZ(); }
    TdmSprzedazZakupy& Sprzedaz() { return *sprzedaz_; }
    int dekretacje = 0;

private:
    // The header as the sales module reads it.
    TQelClientDataSet& Naglowek() override { return dokumenty_; }
    int RokModulu() override { return rok_; }
    std::int64_t Podmiot() override { return 0; }
    const TOpisDefDokksiegowego* Definicja() override { return &definicja_; }
    Decimal ProcentKosztowVat(int) override { return Decimal(0, 2); }
    // RAZEM from the lines.
    void PrzeliczRazem();
    void Zapisz() override { DokumentyZapisz(); }

    TdmSystem& system_;
    int rok_, miesiac_;
    // Numbers the documents: one number series a month.
    std::unique_ptr<TdmDokumentyKsiegowe> numeracja_;
    TQelSqlProvider* prvDokumenty_ = nullptr;
    TQelClientDataSet dokumenty_;
    // The host's documents are sales invoices of the document kind above.
    TOpisDefDokksiegowego definicja_;
    std::unique_ptr<TdmSprzedazZakupy> sprzedaz_;
    bool fakturaNFZ_ = false;
    bool liczenieDokumentu_ = true;
};

} // namespace qel
