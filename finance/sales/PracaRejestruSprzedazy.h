#pragma once
// The work over a whole register month of sales and purchase documents:
// every document of the accounting module's current definition, year and
// month, in document-number order, has its VAT data built again from its
// lines, is posted again through its owner's posting, or has only the
// posting its definition made taken away. The whole month is one
// transaction: a failure on any document keeps nothing of the run, and the
// remark line of that document tells why. Also the settlement of a chosen
// balance's difference on a booking line typed by hand.
#include "QelDecimal.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class TdmSprzedazZakupy;
class TdmSystem;

// The remarks.
namespace UwagiRejestru {
inline constexpr const char* Zaktualizowano = " - zaktualizowano";
inline constexpr const char* DekretacjeUsunieto = " - dekretację usunięto";
inline constexpr const char* Zadekretowano = " - zadekretowano";
inline constexpr const char* NiezgodnoscStron = " - zadekretowano, niezgodność stron";
inline constexpr const char* Blad = " - błąd : ";
} // namespace UwagiRejestru

// What a run reports while it goes: a new remark line with the document's
// symbol, a text appended to it, one document done.
struct TPostepRejestru {
    std::function<void(const std::string& opis)> Dokument;
    std::function<void(const std::string& tekst)> Dopisz;
    std::function<void()> Licznik;
};

// The amount a booking line typed by hand takes to settle a balance:
// when the credit sum is at least the debit sum, the debit side gets the
// difference (less what transfer orders already cover, on a document of
// type "P"); otherwise the credit side gets it.
struct TRozliczenieSalda {
    bool Winien = false;   // false: the credit side
    Decimal Kwota{0, 2};
};
TRozliczenieSalda RozliczenieSalda(const Decimal& sWinien, const Decimal& sMa, const Decimal& przelew,
                                   const std::string& typDokumentu);

class TPracaRejestruSprzedazy {
public:
    // The sales module bound to an accounting module whose definition,
    // year and month name the register month.
    TPracaRejestruSprzedazy(TdmSystem& system, TdmSprzedazZakupy& sprzedaz);

    // The keys of the register month's documents by document number.
    std::vector<std::int64_t> Dokumenty();
    // Each document's VAT sections and register lines built again from its
    // lines; the header's totals stay.
    void AktualizacjaVat(const TPostepRejestru& postep);
    // Each document posted again by dekretacjaDokumentu (the owner's whole
    // posting of the current document, inside the run's transaction), or
    // with tylkoUsun the booking lines made by definitions deleted and the
    // header's debit and credit set to what the remaining lines hold (0
    // when none remain).
    void Dekretacja(bool tylkoUsun, const std::function<void()>& dekretacjaDokumentu, const TPostepRejestru& postep);

private:
    void Przebieg(const TPostepRejestru& postep, const std::function<void()>& krok);

    TdmSystem& system_;
    TdmSprzedazZakupy& sprzedaz_;
};

} // namespace qel
