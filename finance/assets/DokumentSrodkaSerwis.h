#pragma once
// An asset document driven without its forms: each step runs what the
// document and item forms run, in their order, in one database transaction,
// so that a failure anywhere takes the whole step back (the database, and the
// header, item and asset datasets return to what they held before it, the
// typed values kept).
#include <cstdint>

namespace qel {

class TdmSrodki;

class DokumentSrodkaSerwis {
public:
    explicit DokumentSrodkaSerwis(TdmSrodki& srodki) : dm_(srodki) {}

    // A new header of the module's kind, sub-kind and period (unit 0: none).
    void NowyDokument(std::int64_t zaklad, bool korekta);
    // Saves the header alone (its test first); false when the transfer
    // question was answered No (nothing saved).
    bool ZapiszDokument();
    // A new item of the current header (number 0: the next one), or the
    // current item put into edit: either remembers what its change is
    // measured against.
    void NowaPozycja(std::int64_t pozycja = 0);
    void EdytujPozycje();
    // The item's test and recalculation, then the item, its asset and the
    // header saved. Refused with "Pozycja nie była edytowana" when the item
    // was not appended or put into edit since its last save (its change
    // would be applied twice). False when the transfer question was
    // answered No.
    bool ZapiszPozycje();
    // The current item taken out of the header's totals, its VAT and (with
    // zawszeDoSrodka or in a correction) its asset, then deleted, and the
    // header saved.
    void UsunPozycje(bool bezDokumentu = false, bool zawszeDoSrodka = false);
    // Cancels the pending item and header.
    void Anuluj();

private:
    TdmSrodki& dm_;
    bool edytowana_ = false;
};

} // namespace qel
