/*
 * Turns one record of a document into bookings on the lines of a definition. For each line in
 * turn, DekretujRekord checks the conditions with LiniaPasuje, gets the amount from Kwota, applies
 * sign and percentage, and then books one item or adds to the line's total. Results stay in the
 * definition passed in, so the caller clears it before the first record and writes it after the
 * last. The order of the definition's lines matters, since the symbol and the state of a
 * percentage split pass from one line to the next within a call.
 */
#include "DekretacjaSpecyfikacji.h"

#include "OpisyDefinicji.h"
#include "QelDates.h"

namespace qel {

namespace {

// The price list of customs duty.
constexpr std::int64_t kCennikCla = -11;

// The amounts a definition line's code takes of a record.
struct KwotaKodu {
    Decimal kwota{0, 4}, wlt{0, 4};
    bool opisZCennika = false;   // the description comes from the price list
    bool symbolSad = false;      // the symbol becomes UC_SAD
};

// Matches codes by case, so "V" and "v" are different families. The fixed codes are tested first,
// because "N_" or "V_" would otherwise fall into the prefix branches below. A code that fits
// nothing leaves the amount at zero, which makes the caller skip the line.
KwotaKodu Kwota(const std::string& kod, const TRekordSpecyfikacji& r, const Decimal& vat, const Decimal& brutto,
                const Decimal& wartoscWZ)
{
    const int s = r.Znak < 0 ? -1 : 1;
    auto zn = [s](const Decimal& d) { return s < 0 ? d.Negated() : d; };
    KwotaKodu k;
    const std::string cennik = std::to_string(r.Cennik);
    const bool clo = r.Cennik == kCennikCla;
    if (kod == "B_")
        k.kwota = zn(brutto);
    else if (kod == "N_")
        k.kwota = zn(r.Netto);
    else if (kod == "Z_")
        k.kwota = zn(r.Zaplata);
    else if (kod == "EZ_")
        k.kwota = zn(r.EZaplata);
    else if (kod == "W_") {
        k.kwota = zn(r.WltPLN);
        k.wlt = zn(r.WltNetto);
    } else if (kod == "V_")
        k.kwota = zn(vat);
    else if (kod == "PV_") {
        // Taken as it stands, without zn, so the record's Znak does not change it; the same holds
        // for IV_.
        k.kwota = r.UC_PVAT;
        k.symbolSad = true;
    } else if (kod == "IV_") {
        k.kwota = r.UC_VAT;
        k.symbolSad = true;
    } else if (kod.size() > 1 && kod[0] == 'N') {
        if (kod == "N" + r.TypVat)
            k.kwota = zn(r.Netto);
    } else if (kod.size() > 1 && kod[0] == 'V') {
        if (kod == "V" + r.TypVat)
            k.kwota = zn(vat);
    } else if (kod.size() > 1 && kod[0] == 'v') {
        k.opisZCennika = true;
        // With price list 5 and VAT type "A", both "v5" and "vA5" take the VAT, while "vB5" leaves
        // zero.
        if (kod == "v" + cennik || kod == "v" + r.TypVat + cennik)
            k.kwota = zn(vat);
        k.symbolSad = clo;
    } else if (kod.size() > 1 && kod[0] == 'b') {
        k.opisZCennika = true;
        if (kod == "b" + cennik) {
            k.kwota = zn(brutto);
            k.symbolSad = clo;
        }
    } else if (kod.size() > 1 && kod[0] == 'w') {
        k.opisZCennika = true;
        if (kod == "w" + cennik)
            k.kwota = zn(wartoscWZ);
    } else if (!kod.empty() && kod == cennik) {
        k.opisZCennika = true;
        k.kwota = zn(r.Netto);
        k.symbolSad = clo;
    }
    return k;
}

// An empty condition accepts every value.
bool Pasuje(const std::string& warunek, const std::string& wartosc) { return warunek.empty() || warunek == wartosc; }

// Whether the definition line takes the record.
bool LiniaPasuje(const TOpisPozDefDokksiegowego& l, const TRekordSpecyfikacji& r, const TDokumentDekretacji& d)
{
    if (!l.DoKsiegowania)
        return false;
    // Periods are compared as dates of their first day, so the turn of the year works: a December
    // document with VAT in January of the next year passes "+". A sign other than the three
    // rejects the record.
    if (!l.TypVatu.empty()) {
        const TDateTime okres = PeriodFirstDay(d.Rok, d.Miesiac), okresVat = PeriodFirstDay(d.VatRok, d.VatMiesiac);
        if (!((l.TypVatu == "-" && okresVat < okres) || (l.TypVatu == "0" && okresVat == okres) ||
              (l.TypVatu == "+" && okresVat > okres)))
            return false;
    }
    if (!Pasuje(l.DotyczyVat, r.RozliczenieVat) || !Pasuje(l.DlaUrzedu, r.DlaUrzedu) ||
        !Pasuje(l.WierszVat7, r.WierszVat7))
        return false;
    if (!l.Korekta.empty() && (l.Korekta == "T") != d.KorektaVat)
        return false;
    // Zero accepts every price item, a positive key only its own, and a negative key none.
    if (l.PozCennika < 0 || (l.PozCennika > 0 && l.PozCennika != r.PozCennika))
        return false;
    if (!Pasuje(l.GrupyFirm, d.GrupaFirmy))
        return false;
    if (!l.TypPlatnosci.empty() && (d.TypDefinicji != "F" || l.TypPlatnosci != d.TypPlatnosci))
        return false;
    if (!Pasuje(l.RodzajFaktury, d.RodzajDok))
        return false;
    if ((l.TypDotyczy == "K" || l.TypDotyczy == "C") && l.TypDotyczy != d.TypDotyczy)
        return false;
    return true;
}

} // namespace

void DekretujRekord(TOpisDefDokksiegowego& definicja, int ATryb, const TRekordSpecyfikacji& r,
                    const TDokumentDekretacji& d)
{
    const std::int64_t podmiot = d.TypDotyczy == "K" ? d.Firma : (d.TypDotyczy == "C" ? d.Pacjent : 0);
    const std::int64_t zaklad = r.Zaklad != 0 ? r.Zaklad : d.Zaklad;
    const Decimal wartoscWZ = r.ZdjetoZeStanu == "T" ? r.WartoscWZ : Decimal(0, 2);
    // Starts as the document's symbol; once a code asks for UC_SAD, that symbol holds for the
    // remaining lines of this call.
    std::string symbol = d.Symbol;
    // The percentage split: the amount split, the percent given out and
    // the amounts given out.
    Decimal podstawa(0, 2), sumaProcent(0, 2), rozdzielone(0, 2), rozdzieloneWlt(0, 2);
    const Decimal sto(100, 0);
    for (const std::unique_ptr<TOpisPozDefDokksiegowego>& wsk : definicja.Skladniki) {
        const TOpisPozDefDokksiegowego& l = *wsk;
        if (!LiniaPasuje(l, r, d))
            continue;
        Decimal vat = r.Vat, brutto = r.Brutto;
        // The VAT is replaced by VatKoszty and the gross rebuilt from it: net 100, VAT 23 and
        // VatKoszty 10 give VAT 10 and gross 110.
        if (l.VatKoszty == "K") {
            vat = r.VatKoszty;
            brutto = Decimal::Sum(r.Netto, r.VatKoszty, 2);
        } else if (l.VatKoszty == "O") {
            // As the rule stands: the non-deductible VAT comes off the gross
            // once more.
            vat = Decimal::Difference(r.Vat, r.VatKoszty, 2);
            // With the same numbers, vat is 13 and brutto is 100 + 13 - 10 = 103.
            brutto = Decimal::Difference(Decimal::Sum(r.Netto, vat, 4), r.VatKoszty, 2);
        }
        const KwotaKodu k = Kwota(l.TypKwoty, r, vat, brutto, wartoscWZ);
        if (k.symbolSad)
            symbol = d.UcSad;
        Decimal kwota = k.kwota.Rescaled(2), wlt = k.wlt.Rescaled(2);
        // Tested after rounding to two places and before the split, so a line with no amount uses
        // up none of the percentages.
        if (kwota.IsZero())
            continue;
        // The two signs multiply: taking back (-1) a line marked "-" gives +1.
        const Decimal znak(l.Znak == "-" ? -ATryb : ATryb, 0);
        kwota = Decimal::Product(kwota, znak, 2);
        wlt = Decimal::Product(wlt, znak, 2);
        const Decimal procent = Decimal::FromDouble(l.Procent, 2);
        if (Decimal(0, 2) < procent) {
            sumaProcent = Decimal::Sum(sumaProcent, procent, 2);
            // A new split starts when none is open, when the amount differs, or when the
            // percentages would pass 100. For one amount, lines of 60, 40 and 60 percent make a
            // full split and then the start of another.
            if (podstawa.IsZero() || !(podstawa == kwota) || sto < sumaProcent) {
                podstawa = kwota;
                sumaProcent = procent;
                rozdzielone = rozdzieloneWlt = Decimal(0, 2);
            }
            Decimal udzial, udzialWlt;
            // The line that reaches 100 percent takes the remainder, so the shares add up to the
            // amount. For 100.01 split 33.33, 33.33 and 33.34 percent, the first two get 33.33
            // each and the last 33.35; by its own percentage it would get 33.34 and a hundredth
            // would be lost.
            if (!(sumaProcent < sto)) {
                udzial = Decimal::Difference(kwota, rozdzielone, 2);
                udzialWlt = Decimal::Difference(wlt, rozdzieloneWlt, 2);
            } else {
                udzial = Decimal::Quotient(Decimal::Product(kwota, procent, 4), sto, 2);
                udzialWlt = Decimal::Quotient(Decimal::Product(wlt, procent, 4), sto, 2);
            }
            rozdzielone = Decimal::Sum(rozdzielone, udzial, 2);
            rozdzieloneWlt = Decimal::Sum(rozdzieloneWlt, udzialWlt, 2);
            kwota = udzial;
            wlt = udzialWlt;
        }
        TDaneDoKsiegowania& dane = definicja.DaneDoKsiegowania(l);
        dane.Symbol = symbol;
        if (k.opisZCennika) {
            if (r.PozCennika >= 1)
                dane.Opis = d.NazwaPozycjiCennika ? d.NazwaPozycjiCennika() : std::string();
            else
                dane.Opis = d.NazwaCennika ? d.NazwaCennika(r.Cennik) : std::string();
        }
        // Here the amount adds up across records in dane.Kwota; the items below carry quantities
        // with a zero amount.
        if (l.Operacja != "Ksg") {
            dane.Kwota = Decimal::Sum(dane.Kwota, kwota, 2);
            dane.WltKwota = Decimal::Sum(dane.WltKwota, wlt, 2);
            if (l.Ewidencja.empty() || !d.EwidencjaPomocnicza)
                continue;
            const bool kem = l.Operacja == "KEM", ker = l.Operacja == "KER";
            // For month 5, KEM reads month 5 alone, and the other operations read months 1 to 5.
            for (const auto& [jednostka, ilosc] : d.EwidencjaPomocnicza(l.Ewidencja, d.Rok, kem ? d.Miesiac : 1, d.Miesiac)) {
                const Decimal zero(0, 0);
                // Zero quantities are left out; negative ones count only for KER.
                if (!(zero < ilosc) && !(ker && ilosc < zero))
                    continue;
                dane.PozycjaKsiegowania("M", jednostka, l.Klucze, r.Klasyfikacja1, r.Klasyfikacja2, r.Klasyfikacja3,
                                        ilosc, Decimal(0, 2), "", "", 0, Decimal(0, 2), "", "");
            }
            continue;
        }
        // Key 0 on the definition line means the document's own subject: type "K" with key 0 and
        // firm 17 books on 17. An empty type books with subject 0, while a type whose subject
        // cannot be found is not booked.
        std::string typ = l.TypDotyczy;
        std::int64_t dotyczy = 0;
        if (typ == "M" && l.Dotyczy == 0 && zaklad >= 1)
            dotyczy = zaklad;
        else if (typ == "M" && l.Dotyczy >= 1)
            dotyczy = l.Dotyczy;
        else if ((typ == "K" || typ == "C") && l.Dotyczy == 0 && podmiot >= 1)
            dotyczy = podmiot;
        else if (!typ.empty() && l.Dotyczy > 0)
            dotyczy = l.Dotyczy;
        else if (!typ.empty())
            continue;
        dane.PozycjaKsiegowania(typ, dotyczy, l.Klucze, r.Klasyfikacja1, r.Klasyfikacja2, r.Klasyfikacja3,
                                Decimal(1, 0), kwota, "", "", 0, wlt, d.WltKraj, "");
    }
}

} // namespace qel
