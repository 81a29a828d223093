#pragma once
// The print fields of a domestic bank transfer form: the amount between
// star pairs and in grosze, the accounts' parts, the title and the
// recipient's name and address in 27-character parts, the Elixir code and
// the structured split-payment title. Amounts are written in one fixed form
// whatever the workstation's locale.
#include "QelDecimal.h"

#include <cstdint>
#include <string>

namespace qel {

class TQelFields;
class TQelClientDataSet;

// What a transfer is printed from.
struct TDanePrzelewu {
    std::string TypDotyczy;   // "K" firm, "C" patient
    Decimal Kwota{0, 2}, Vat{0, 2};
    std::string SplitPayment, OdbKonto, ZlcKonto, Tytulem1, Tytulem2;
    std::string Nazwa, Adres, Nip;   // the recipient's; Nip without dashes and blanks
};

struct TPolaPrzelewu {
    std::string KwotaDoDruku;
    std::int64_t KwotaGroszy = 0;
    std::string OdbPrefix, OdbBank, OdbRachunek, ZlcPrefix, ZlcBank, ZlcRachunek;
    std::string TytulemRazem, Tytulem1a, Tytulem1b, Tytulem2a, Tytulem2b;
    std::string OdbNazwa1, OdbNazwa1a, OdbNazwa1b, OdbNazwa2, OdbNazwa2a, OdbNazwa2b;
    std::string TypEliksir, OpisLubSplit;
};

// An amount as "0.00" with "," as the decimal mark and no grouping.
std::string KwotaPrzelewu(const Decimal& Kwota);

// A 26-digit account (blanks and dashes left out) gives its characters 1-2,
// 3-10 and 11-26; another form has no check digits: its bank number is the
// first 8 characters, its account number what follows a blank or dash in
// position 9, else what follows the eighth character.
void RozbijNumerRachunku(const std::string& Konto, std::string& Prefix, std::string& Bank, std::string& Rachunek);

TPolaPrzelewu PolaPrzelewu(const TDanePrzelewu& Dane);

// The print fields of the current transfer of a row's field set; the
// recipient (a firm's transfer name when set, its NIP; a patient) is read
// on the query.
void ObliczPolaPrzelewu(TQelFields& Pola, TQelClientDataSet& Query);

} // namespace qel
