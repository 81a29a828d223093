#pragma once
// Calculated fields and status texts of prescriptions: the number pools, the
// headers, the items and the blank forms, with the codes printed as bar codes
// on paper forms. The routines work on a record's field set.
#include "QelDateTime.h"
#include "QelSqlText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TQelClientDataSet;
class TQelFields;
class TQelParamList;
class TQelOpenDataObject;

struct ReceptyCalcContext {
    TQelClientDataSet* Query = nullptr;       // a spare dataset on the main database
    const TQelParamList* Params = nullptr;    // [WykazSpecjalnosci]
    const TQelParamList* Formats = nullptr;   // [Display] DateFormat
    const TQelParamList* Variables = nullptr; // [Firma] Klucz
    // The program's current organisational unit (blank forms).
    std::int64_t BiezacyZaklad = 0;
};

// The issuer and doctor codes; all three empty unless the REGON has exactly
// 9 characters and the doctor's symbol is not empty.
struct KodyRecepty {
    std::string KodWystawcy;
    std::string KodWystawcyKrotki;
    std::string KodLekarza;
};
KodyRecepty KodyWystawcy(const std::string& regon, const std::string& symbolLekarza, TDateTime dataWystawienia);
// The document number followed by its check digit; empty for no number.
std::string DokumentZKodem(const std::string& dokument);
// The compounded-drug description of an item's RECEPTURA text; empty for
// a text that holds none of its sections.
std::string OpisReceptury(const std::string& receptura);
// "Realizacja do " and the later of both dates plus 365 days, "dd-mm-yyyy".
std::string RealizacjaDo(TDateTime dataWystawienia, TDateTime dataRealizacji);
// The additional entitlement a paper form prints: the header's code ("X"
// none) with the senior ("S") or pregnancy ("C") mark in front.
std::string UprawnieniaDodatkowe(const std::string& uprawnienia, const std::string& senior,
                                 const std::string& ciaza);
// "P", the item, "W", the P1 version, "R", the prescription, padded on the
// left with "0" to 22 characters.
std::string P1Numer(std::int64_t pozycja, std::int64_t wersja, std::int64_t recepta);

struct PoleWyliczaneRecepty {
    const char* name;
    char type;   // S text, I integer, F float, B Boolean, D date-time
    int size;
};
const std::vector<PoleWyliczaneRecepty>& PolaNumerowRecept();
const std::vector<PoleWyliczaneRecepty>& PolaNaglowkaRecepty();
const std::vector<PoleWyliczaneRecepty>& PolaPozycjiRecepty();
const std::vector<PoleWyliczaneRecepty>& PolaPustejRecepty();

void WyliczPolaNumerowRecept(TQelFields& pola, const ReceptyCalcContext& c);
void WyliczPolaNaglowkaRecepty(TQelFields& pola, const ReceptyCalcContext& c);
void WyliczPolaPozycjiRecepty(TQelFields& pola, const ReceptyCalcContext& c);
void WyliczPolaPustejRecepty(TQelFields& pola, const ReceptyCalcContext& c);

// The statements of the prescription lists; an empty statement opens nothing.
struct ZapytaniaRecept {
    SqlFragment naglowki;   // empty when the headers are not asked for
    SqlFragment pozycje;
};
ZapytaniaRecept ReceptyPacjentaSQL(const TQelOpenDataObject& warunki, bool zNaglowkiem, bool tylkoNiedrukowane,
                                   bool bezAnulowanych);
SqlFragment PozycjeReceptPacjentaSQL(std::int64_t pacjent, std::int64_t pobyt, std::int64_t zaklad,
                                     std::int64_t wizyta, bool bezAnulowanych);
SqlFragment NaglowekZReceptaSQL(const TQelOpenDataObject& warunki);

} // namespace qel
