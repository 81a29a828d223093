#pragma once
// The refund bill (REF 2.2 and 2.3) of the invoice form's current
// accounting document: the bill of an NFZ invoice and of its correction,
// built on the caller's XML document and written to the chosen file.
#include "QelDecimal.h"
#include "dKomunikacjaNFZ.h"

#include <string>

namespace qel {

class TdmSystem;
class TXMLDocument;
class UslugiFakturyNFZ;

// A number as the payer's documents write it: rounded to `miejsca`
// decimals with halves away from zero, "." as the decimal mark whatever
// the locale, no grouping, a leading "-" for negatives.
std::string LiczbaDlaPlatnika(double wartosc, int miejsca);
// The same for an exact amount (an amount column read by FieldDecimal and
// the sums of such amounts).
std::string LiczbaDlaPlatnika(const Decimal& wartosc, int miejsca);

// The text form of a serialised payer document (bill or electronic
// invoice): empty default-namespace declarations removed (with the blank
// after them), the encoding in the declaration, CR LF line ends.
std::string TekstDokumentuNFZ(const std::string& xml);
// The file form of a serialised bill: that text after the UTF-8 byte-order mark.
std::string TekstPlikuREF(const std::string& xml);
// Writes the text to a file beside `plik` and renames it over `plik`, so
// that a failure leaves the chosen name as it was and no other file.
void ZapiszPlikNFZ(const std::string& plik, const std::string& tekst);

// Writes the bill of the current document (a document that corrects
// nothing) to `plik`. The tree is built on XMLDoc, which keeps it until the
// next write; the root's header comes from a message module made for the
// call with `kontekst`. Database and file errors reach the caller and leave
// no file under that name: the text goes to a file beside it, renamed over
// it at the end.
void ZapiszFaktureDoXMLNFZ_2_2(TdmSystem& system, UslugiFakturyNFZ& faktura, TXMLDocument& XMLDoc,
                               const std::string& plik, const KomunikacjaNFZContext& kontekst = {});
// The same for a correction (a document whose VATORYGKLUCZ is not 0).
void ZapiszFaktureDoXMLNFZKorekta_2_2(TdmSystem& system, UslugiFakturyNFZ& faktura, TXMLDocument& XMLDoc,
                                      const std::string& plik, const KomunikacjaNFZContext& kontekst = {});

} // namespace qel
