#pragma once
// The data of the accounting voucher printout: one document of the calling
// module with its booking lines, optionally limited to balance-sheet or
// off-balance accounts and to account templates, ordered by the report
// type, and the account sums folded by a sum template. The templates never
// reach a statement: the lines are narrowed through the chart and the sums
// are folded in memory.
#include "QelDataSumDataSet.h"
#include "QelOpenData.h"
#include "dDokumentyKsiegowe.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qel {

class TdmSystem;

// The ranges of accounts, in the order of the condition box.
inline constexpr const char* kZakresyKontPK[] = {"Wszystkie", "Bilansowe", "Pozabilansowe"};

// The range line of the printout: the range unless it is "Wszystkie", then
// "szablon(-y) : " and the templates when given, joined with ", ".
std::string WarunekZakresuPK(int zakres, const std::string& szablon);

// The order of the lines for a report type: by the line symbol for "PKS",
// by the line description for "PKO", by position otherwise.
std::string PorzadekPozycjiPK(const std::string& typRaportu);

// Sums the lines into the sum dataset (its fields made on first use):
// one row per account, subject and subject type with the debit and credit
// summed; Fragment is the account symbol laid on the sum template
// (NalozMaske with "?") when the template is not empty; ordered by
// Fragment and account symbol.
void SumujPozycjePK(TQelDataSumDataSet& sumy, TQelClientDataSet& pozycje, const std::string& szablonSum);

class TPolecenieKsiegowania {
public:
    explicit TPolecenieKsiegowania(TdmSystem& system, KontekstDokumentowKsiegowych kontekst = {});

    // The calling module's definition, yearly data and month.
    void UstawObiektyModulu(const TdmDokumentyKsiegowe& wywolujacy);
    std::int64_t Dokument = 0;
    int Zakres = 0;              // index of kZakresyKontPK
    std::string Szablon;         // account templates, ";"-separated
    std::string SzablonSum;      // the sum template

    // The begin of a report of that type: the document list opened on the
    // document's key, the document and its lines opened (none when the key
    // is gone), and for "SUM" the sums.
    void Przygotuj(const std::string& typRaportu);

    TdmDokumentyKsiegowe& Modul() { return *modul_; }
    TQelOpenDataObject& Warunki() { return warunki_; }
    TQelDataSumDataSet Sumy;

private:
    std::unique_ptr<TdmDokumentyKsiegowe> modul_;
    TQelOpenDataObject warunki_;
};

} // namespace qel
