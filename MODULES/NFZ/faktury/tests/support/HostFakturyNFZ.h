#pragma once
// The invoice form's services the NFZ invoice generator borrows, over the
// accounting documents and their specification lines, as the accounting
// and sales subsystems describe them: the key from DAJ_DOKUMENTYKSIEGOWE,
// line numbers, the line calculation from quantity, price and weight. It
// stands for the sales invoice form until that form exists; the posting is
// recorded, not done; a correction copies the corrected document's NFZ
// marks and its own lines as restated lines.
#include "UslugiFakturyNFZ.h"

#include <memory>

namespace qel {

class TdmDokumentyKsiegowe;
class TdmSystem;
class TQelSqlProvider;

class HostFakturyNFZ : public UslugiFakturyNFZ {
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
    TQelClientDataSet& SpecyfikacjaFaktury() override { return specyfikacja_; }
    void NowaPozSpecyfikacji(int lp, bool bezLiczenia) override;
    void SetLiczeniePozycji(bool on) override { liczeniePozycji_ = on; }
    void SpecyfikacjaFakturyZapisz() override;
    void SpecyfikacjaFakturyAnuluj() override;
    void KopiujSpecyfikacjeFaktury(bool zerujKorekte, int kopiowanie, bool tylkoOryginal) override;
    void SetTworzenieSpecyfikacjiNFZ(bool on) override { tworzenieSpecyfikacji_ = on; }

    bool TworzenieSpecyfikacjiNFZ() const { return tworzenieSpecyfikacji_; }
    int dekretacje = 0;

private:
    void Licz();

    TdmSystem& system_;
    int rok_, miesiac_;
    // Numbers the documents: one number series a month.
    std::unique_ptr<TdmDokumentyKsiegowe> numeracja_;
    TQelSqlProvider* prvDokumenty_ = nullptr;
    TQelSqlProvider* prvSpecyfikacja_ = nullptr;
    TQelClientDataSet dokumenty_;
    TQelClientDataSet specyfikacja_;
    bool fakturaNFZ_ = false;
    bool liczenieDokumentu_ = true;
    bool liczeniePozycji_ = true;
    bool tworzenieSpecyfikacji_ = false;
};

} // namespace qel
