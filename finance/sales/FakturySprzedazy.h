#pragma once
// The headless side of the sales invoice form ("Wystawianie faktur"): its
// own actions and those whose states it changes, as a table beside the
// template's; its pop-up menu additions; its named states of the NFZ
// contract, the NFZ lines, the XML sent mark, the prepayment deduction line
// and a failed receipt; the printout's report kinds and split-payment flags;
// the JPK classification lists; the NFZ file's proposed name; the
// contractor's unsettled prepayments and the firm's fixed contract on a day.
#include "QelDateTime.h"
#include "QelDecimal.h"
#include "SzablonFakturZakupow.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;

// Every action of the sales form that the template has not, or whose
// states (and caption) the sales form gives anew, in the table's order.
const std::vector<AkcjaSzablonuFaktur>& AkcjeFakturySprzedazy();
const AkcjaSzablonuFaktur* AkcjaFakturySprzedazyWgNazwy(const std::string& nazwa);

// The pop-up menu's additions, after the template's: "NFZ>" opens the NFZ
// submenu, "<" closes it, "-" a separator.
const std::vector<std::string>& MenuFakturySprzedazy();
// The actions that stay hidden whatever the register (they have no effect,
// or a menu entry not offered).
const std::vector<std::string>& UkryteAkcjeFakturySprzedazy();

// What the sales form's own states are computed from.
struct MigawkaFakturySprzedazy {
    bool JestDokument = false;
    std::int64_t UmowaNfz = 0;     // header UMOWA_NFZ
    std::string WyslanoXml;        // header WYSLANO_XML
    std::int64_t Paragon = 0;      // header PARAGON
    bool Zaliczkowy = false;       // the register's sub-kind is "ZAL"
    bool JestLinia = false;
    std::string AutomatLinii;      // the line's AUTOMAT
    std::int64_t CennikLinii = 0;  // the line's CENNIK
    bool ZmianyFakturNFZ = false;  // the user may change the NFZ generator's lines
};
// JESTNFZ, BLOKADAFAKTURYNFZ, JESTXML, ROZLICZENIEZALICZKI, BLEDNYPARAGON.
std::map<std::string, bool> StanyFakturySprzedazy(const MigawkaFakturySprzedazy& m);

// The report kinds the invoice printout offers: the invoices' and the
// prepayments', and the NFZ statements' with the NFZ submenu.
std::string RodzajeWydrukuFaktury(bool menuNfz);

// The printout's split-payment flags: only for an invoice with a firm, the
// amount flag when the gross total reaches the year's threshold, the split
// flag from the header's FRASPLITPAYMENT.
struct FlagiSplitPayment {
    bool Kwota = false, Split = false;
    friend bool operator==(const FlagiSplitPayment&, const FlagiSplitPayment&) = default;
};
FlagiSplitPayment FlagiSplitFaktury(std::int64_t firma, const Decimal& razem, const Decimal& prog,
                                    const std::string& fraSplitPayment);

// The file name proposed for an NFZ file: the prefix ("REF_" or "FRA_"), the
// document's description with every "/" as "_", and ".xml".
std::string NazwaPlikuNFZ(const std::string& prefiks, const std::string& opisDokumentu);

// ---- the header's JPK classification (section VAT of DANE)
const std::vector<std::string>& KlasyfikacjaJPK();
const std::vector<std::string>& KlasyfikacjaGTU();
const std::vector<std::string>& KlasyfikacjaEksportu();
const std::vector<std::string>& TypyDokumentuJPK();
// The kapitation kinds of the NFZ contract tab.
const std::vector<std::string>& RodzajeKapitacji();
// The line's mark for the tax office.
const std::vector<std::string>& OznaczeniaDlaUrzedu();

// ---- prepayments of the contractor
// The gross amounts invoiced on the subject's prepayment invoices (lines of
// price list -1 on registers of sub-kind "ZAL" of the document's year;
// restating lines of corrections taken off) and what the lines of any
// invoice referring to those prepayment lines deducted (corrections'
// restating lines taken off again).
struct ZaliczkiKontrahenta {
    Decimal Wplacono{0, 2}, Rozliczono{0, 2};
    // The warning is due when the two differ after rounding to 2 decimals.
    bool Nierozliczone() const;
};
// The subject: the patient when there is one, else the firm. Every key is
// bound as a parameter.
ZaliczkiKontrahenta ZaliczkiKontrahentaFaktury(TdmSystem& system, std::int64_t firma, std::int64_t pacjent);
inline constexpr const char* kUwagaZaliczki = "UWAGA : Kontrahent posiada nierozliczone faktury zaliczkowe";

// ---- the firm's fixed contract on a day
struct UmowaFirmyNaDzien {
    std::int64_t Klucz = 0, Wersja = 0;
};
// The first fixed contract of the firm valid on the day (starting not later,
// ending empty or not earlier), by its start; nothing when none.
std::optional<UmowaFirmyNaDzien> UmowaFirmyWaznaNaDzien(TdmSystem& system, std::int64_t firma, TDateTime dzien);

// ---- the recipient swap on an invoice with a printed receipt
inline constexpr const char* kPytanieZmianyOdbiorcy =
    "UWAGA\n\rCzy zmienić odbiorcę faktury ?\n\rPARAGON został już wydrukowany !";
// The remarks after a swap from a person to a firm: left alone unless empty,
// then "Faktura dla : " and the person.
std::string UwagiPoZamianieOdbiorcy(const std::string& uwagi, const std::string& opisOsoby);

} // namespace qel
