#pragma once
// The posting of one asset document item: every line of the accounting
// document's definition is tried on the item (its asset filters, the VAT
// period, the VAT correction), takes its amount kind with its sign and share,
// splits consecutive "Ksg" lines so that their parts add up, and books the
// result to the line's subject, to the units of an auxiliary record
// ("KEM"/"KER") or over the asset's accounts of the year ("KKS"). Pure: the
// accounting side is reached through the receiver.
#include "QelDateTime.h"
#include "QelDecimal.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qel::srodki {

// One line of the definition as posting reads it; `Dane` is its parameter
// text (the section "Dekretacja").
struct LiniaDekretu {
    bool DoKsiegowania = true;
    std::string Operacja, TypKwoty, Znak;
    Decimal Procent{0, 6};
    std::string TypVatu, DotyczyVat, TypDotyczy;
    std::int64_t Dotyczy = 0;
    std::string Klucze, Szablon, Ewidencja, Dane;
};

// One account line of the asset for the accounting year.
struct KontoSrodka {
    std::string TypDotyczy;
    std::int64_t Dotyczy = 0;
    std::string Klucze;
    Decimal Procent{0, 6};
    std::string Strona, Ewidencja, Znak;
};

// The accounting document and the asset header being posted.
struct DokumentDekretu {
    int Rok = 0, Miesiac = 0;
    // The first days of its period and of its VAT period.
    TDateTime Okres = 0, OkresVat = 0;
    std::string VatTyp;
    bool KorektaVat = false;
    std::string Symbol, VatOrygSymbol;
    // The asset module's kind ("P" receipt, "-" transfer, "A" write-off ..),
    // the asset document's symbol, its unit, source unit and firm.
    std::string Rodzaj, OpisDokumentu;
    std::int64_t Zaklad = 0, ZakladPoch = 0, Firma = 0;
};

// One item with its asset.
struct PozycjaDekretu {
    std::int64_t Srodek = 0;
    std::string Grupa, Kst, Podzial, Ksiegowosc, Bilansowy, Bilansowy1, TypAmo, TypAmo1, Nazwa, NrInwent, TypVat;
    // Amounts by column: WPRZYCHOD .. AROZCHOD and their "1" twins, VAT,
    // BRUTTO, AKUP, ANKUP, ANKUP8.
    std::map<std::string, Decimal> Kwoty;
    // The asset's shares by name ("Proc_kup" ..), for items of other kinds
    // than a write-off.
    std::map<std::string, Decimal> Procenty;
};

struct DaneLiniiDekretu {
    std::int64_t Srodek = 0;
    std::string Symbol, Opis;
    friend bool operator==(const DaneLiniiDekretu&, const DaneLiniiDekretu&) = default;
};

// One amount and weight for a subject, keys and side of a line's booking.
struct WpisDekretu {
    std::string Klucze;
    Decimal Kwota{0, 2};
    Decimal Waga{0, 6};
    std::string Strona, TypDotyczy;
    std::int64_t Dotyczy = 0;
    friend bool operator==(const WpisDekretu&, const WpisDekretu&) = default;
};

class OdbiorcaDekretu {
public:
    virtual ~OdbiorcaDekretu() = default;
    // The line's booking data: its asset, symbol and description.
    virtual void Dane(std::size_t linia, const DaneLiniiDekretu& dane) = 0;
    // Adds to the booking data's total only (the weights come apart).
    virtual void Suma(std::size_t linia, const Decimal& kwota) = 0;
    // PozycjaKsiegowania: the amount and weight, also added to the total.
    virtual void Wpis(std::size_t linia, const WpisDekretu& wpis) = 0;
    // The per-unit quantities of an auxiliary record over the months.
    virtual std::vector<std::pair<std::int64_t, Decimal>> Ewidencja(const std::string& ident, int rok, int miesiacOd,
                                                                    int miesiacDo) = 0;
    // The prorated value of an auxiliary record for a unit in [od, do).
    virtual Decimal WartoscEwidencji(const std::string& ident, std::int64_t dotyczy, TDateTime od, TDateTime doDnia) = 0;
};

void DekretujPozycje(const DokumentDekretu& dokument, const PozycjaDekretu& pozycja,
                     const std::vector<LiniaDekretu>& linie, const std::vector<KontoSrodka>& konta,
                     OdbiorcaDekretu& odbiorca);

} // namespace qel::srodki
