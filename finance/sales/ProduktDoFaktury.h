#pragma once
// The headless side of the patient settlement form: its actions with their
// captions and the states each needs, the form's pop-up menu, the settlement
// states of the current product, and the turning of a performed product
// into one line of the current sales invoice ("Do faktury"): the value with
// the margin of the document's price kind, the lines of its components, the
// line's unit and quantity, written in the caller's transaction.
#include "QelActionStates.h"
#include "QelVariant.h"
#include "QelDecimal.h"
#include "QelDateTime.h"
#include "SzablonFakturZakupow.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qel {

class TdmCennikiSprzedazy;
class TdmRozliczaniePacjenta;
class TdmSprzedazZakupy;

namespace KomunikatyRozliczania {
inline constexpr const char* Tytul = "Rozliczanie finansowe pacjenta";
inline constexpr const char* Pakiet = "Rozliczenie dla pakietu";
inline constexpr const char* DlaFirmy = "dla firmy";
inline constexpr const char* CzyZamknac1 = "Po zamknięciu nie będzie można wykonać żadnych zmian";
inline constexpr const char* CzyZamknac2 = "Czy zamknąć zlecenie wykonania produktu ?";
inline constexpr const char* CzyUsunacZlecenie = "Czy usunąć zlecenie wykonania produktu ?";
inline constexpr const char* CzyUsunacWykonanie = "Czy usunąć opis wykonania produktu ?";
inline constexpr const char* Korekta1 = "Korekta wykonania SPOWODUJE utworzenie ujemnego";
inline constexpr const char* Korekta2 = "rozliczenia kompensującego dotychczasowe";
inline constexpr const char* Korekta3 = "Czy wykonać korektę ?";
inline constexpr const char* CzyDopisac = "Czy dopisać do faktury bieżącą pozycję ?";
inline constexpr const char* CzyUtworzyc = "Czy utworzyć fakturę i dopisać do niej bieżącą pozycję ?";
inline constexpr const char* ZapamietacPropozycje = "Czy zapamiętać wskazane dane ?";
inline constexpr const char* ZapisacRozliczenie = "Czy zapisać wskazane dane ?";
// Refusals of the transfer found again inside its transaction.
inline constexpr const char* WartoscZero = "Produkt o wartości 0 nie może być dopisany do faktury";
inline constexpr const char* CennikNiedozwolony = "Cennik produktu nie jest dozwolony w rejestrze faktury";
inline constexpr const char* JuzNaFakturze = "Produkt jest już dopisany do faktury";
} // namespace KomunikatyRozliczania

// The settlement actions: name, caption, FORM states (each action also
// needs "!EDIT" and "!DRUKOWANIEPARAGONU"), USER states.
const std::vector<AkcjaSzablonuFaktur>& AkcjeRozliczania();
const AkcjaSzablonuFaktur* AkcjaRozliczaniaWgNazwy(const std::string& nazwa);
std::vector<std::string> AktywneAkcjeRozliczania(const FormStateFlags& stany);
// The pop-up menu entries the form adds, "-" a separator.
const std::vector<std::string>& MenuRozliczania();
// The buttons of the panel "Rozliczenie": caption and action.
const std::vector<std::pair<std::string, std::string>>& PrzyciskiRozliczania();

// What the settlement states are computed from.
struct MigawkaRozliczenia {
    bool JestPobyt = false;             // the visit context has a stay
    bool JestProdukt = false;
    bool JestSkladnik = false;
    std::int64_t Faktura = 0;
    std::int64_t BiezacyDokument = 0;   // the form's current document
    std::int64_t Firma = 0;
    double Wartosc = 0;
    std::string Etap, Rozliczenie, Rozliczono, Rodzaj;
    std::int64_t Oryginal = 0, SkorygowanoW = 0;
    std::int64_t Cennik = 0;
    bool SaCenniki = false;              // basic price lists exist
    // "Nowy dokument" or "n&Owa pozycja specyfikacji" is enabled.
    bool NowaPozycjaMozliwa = false;
    std::vector<std::int64_t> CennikiLinii;  // the line's price-list values
};

// The seventeen R_* states.
std::map<std::string, bool> StanyRozliczania(const MigawkaRozliczenia& m);

// ---- "Do faktury"

struct SkladnikPozycji {
    std::string Opis;
    double Cena = 0, Ilosc = 0, Punkty = 0;
    std::string PunktyZl;
    std::int64_t Zaklad = 0;
};

struct PozycjaProduktu {
    double Wartosc = 0;           // rounded to 2 places
    std::int64_t Zaklad = -1;     // -1: none or several
    double Ilosc = -1;            // -1: several components or none
    std::vector<std::string> Linie;
};

// (100 + margin) / 100.
double MnoznikMarzy(const Decimal& marza);
// The product's line: a lump sum ("W") is its value times the multiplier;
// otherwise the components' prices times the multiplier and their
// quantity (units "Z") or points, the sum rounded to 2 places at each step.
PozycjaProduktu WycenaPozycjiProduktu(const std::string& rozliczenie, double wartosc, double mnoznik,
                                      const std::vector<SkladnikPozycji>& skladniki);
// The components of the current product as its calculated fields show them.
std::vector<SkladnikPozycji> SkladnikiPozycji(TdmRozliczaniePacjenta& rp);

// What the invoice form lends the transfer.
struct FakturaProduktu {
    // Whether the form has a current document.
    std::function<bool()> JestDokument;
    // A new document in the current register, saved and its header posted.
    std::function<void()> UtworzDokument;
    // The margin of the document's price kind (0 when none).
    std::function<Decimal()> Marza;
    // The document's discount.
    std::function<Variant()> Bonifikata;
    // Saves the current line and posts it; null: the sales module's save.
    std::function<void()> ZapiszLinie;
    // The default VAT rate of the line.
    std::string StawkaVat;
    std::string Pakiet;        // package value (ident "|" firm)
    int Rok = 0;
    std::int64_t Firma = 0;
    TDateTime Data = 0;
    // The price lists the register allows on its lines; empty: any.
    std::vector<std::int64_t> CennikiLinii;
    bool DowolnyCennik = true;
};

// Writes the current product as a line of the form's invoice (creating the
// invoice when there is none), inside the caller's transaction; the
// product gets the invoice, the line's number and "I". A value of 0, a
// price list the register does not allow or a billed product are refused
// before anything is written. Returns the line's number.
int DopiszProduktDoFaktury(TdmRozliczaniePacjenta& rp, TdmSprzedazZakupy& sprzedaz, TdmCennikiSprzedazy& cenniki,
                           const FakturaProduktu& faktura);

} // namespace qel
