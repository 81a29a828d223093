#pragma once
// The NFZ invoice generator's choices and the work behind its dialog: the
// templates of a contract, the corrected invoice of a correction and its
// chain, whether the data are complete, and the creation of the document
// with its lines, its correction link and its posting on the invoice form's
// current document. Every value placed in a statement is an integer of the
// choices or of the database.
#include "QelClientDataSet.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelParamList;
class UslugiFakturyNFZ;

inline constexpr const char* kSzablonZafakturowany = "Szablon rachunku jest już zafakturowany";
inline constexpr const char* kOkresWczesniejszy = "Okres księgowy wcześniejszy od okresu rozliczeniowego NFZ";
inline constexpr const char* kBrakFaktury = "Brak faktury";
inline constexpr const char* kPlikInnejUmowy = "Wybrany plik nie zawiera rozliczenia deklaracji dla umowy ";

struct StanFakturyNFZ {
    bool Korekta = false;
    int RokRozl = 0, MiesiacRozl = 0;
    // The choices.
    std::string Kapitacja = "N";
    bool TransportPOZ = false, Ryczalt = false, Reczna = false, Uzupelniajaca = false;
    std::string OpisUmowy;          // the chosen contract's description
    std::string StawkaVat = "E", PKWiU = "86", JednMiary;
    std::array<std::int64_t, 3> Klasyfikacja{0, 0, 0};   // 0: none chosen
    std::string RodzajDok;                                // "": none chosen
    // Derived by the handlers.
    std::int64_t Umowa = 0, Aneks = 0;
    std::int64_t Szablon = 0;
    int TypRach = 1;
    std::string UmowaUgody;
    std::int64_t Oryginal = 0, OrgSzablon = 0, KluczOrg = 0;
    std::vector<std::int64_t> SzablonyOrg;   // the correction chain's templates
    std::string OpisFakturyOrg;
    // Capitation from a declaration-settlement message ("T"): the chosen
    // message number (0 none), whether it is the chosen contract's, the text
    // beside the list, and the settlement period of the corrected invoice.
    std::int64_t Plik = 0;
    bool PlikDlaUmowy = false;
    std::string OpisPoprPliku;
    int RokKapitacji = 0, MiesiacKapitacji = 0;
};

class TworzenieFakturyNFZ {
public:
    TworzenieFakturyNFZ(TdmSystem& system, UslugiFakturyNFZ& faktura, const TQelParamList& zmienne)
        : system_(system), faktura_(faktura), zmienne_(zmienne)
    {
    }

    // The contract chosen (key "klucz/aneks", "" none): its template entries
    // "szablon/typ/szablon_kor=description", unbilled only; FUmowaUgody from
    // the service rows.
    std::vector<std::string> SzablonyUmowy(StanFakturyNFZ& s, const std::string& kluczUmowy);
    // After the template list: the corrected invoice of a correction looked
    // up from the selected entry (or the month's flat-rate invoice).
    void OryginalUmowy(StanFakturyNFZ& s, const std::string& kluczSzablonu);
    // A template entry chosen ("" none): its number, bill type and, for a
    // correction, the chain of the corrected invoice.
    void SzablonWybrany(StanFakturyNFZ& s, const std::string& kluczSzablonu);
    // The settlement period's declaration-settlement messages no capitation
    // document uses yet (a correction: also the year's earlier months), as
    // entries "number=file name (m-c: month)".
    std::vector<std::string> ListaPlikow(const StanFakturyNFZ& s);
    // A message chosen (0 none) for the contract "klucz/aneks": whether the
    // message is the contract's and, for a correction, the capitation
    // invoice of the message's own year and month that it corrects.
    void PlikWybrany(StanFakturyNFZ& s, const std::string& kluczUmowy, std::int64_t numer);
    // Form state "DATA_EXISTS".
    static bool DaneKompletne(const StanFakturyNFZ& s, bool plikDlaUmowy = false);

    // The chosen contract's product limits of the settlement month, which a
    // supplementary invoice bills what is left of (the dialog loads them when
    // the contract is chosen with "F-ra uzupełniająca" checked).
    void WczytajLimityProduktow(const StanFakturyNFZ& s);
    TQelClientDataSet LimityNaProdukt;

    // Creates the document with its lines and posts it; runs inside the
    // caller's transaction. Returns the new document's key.
    std::int64_t Utworz(StanFakturyNFZ& s);

private:
    std::string Symbol(std::int64_t klucz);
    void PowiazZ(std::int64_t klucz);

    TdmSystem& system_;
    UslugiFakturyNFZ& faktura_;
    const TQelParamList& zmienne_;
};

} // namespace qel
