/*
 * Keeps the line's values in a map keyed by upper-case column name and recomputes dependent
 * columns when one changes. Ustaw stores a value first and then lets Zmieniono pick the rule by
 * column; rules store their results through Ustaw again, so one typed value can travel from
 * quantity to amount, VAT and currency. The guards, shared by reference, stop that recursion from
 * coming back to the column it started from. Wczytaj stays outside both the rules and the change
 * list, so a line is loaded with it before any rule runs. PrzedZapisem comes last, after the
 * edits.
 */
#include "RegulyLinii.h"

#include "QelErrors.h"
#include "QelText.h"

namespace qel {

namespace {

const Decimal kSto(100, 0);
const Variant kPusty;

Decimal Zero(int miejsca) { return Decimal(0, miejsca); }

// Strictly positive: zero fails, so a value that passes can be used as a divisor.
bool Dodatnia(const Decimal& d) { return Zero(d.Scale()) < d; }

} // namespace

// The guards are held by reference, so the caller's struct must outlive this object and a flag set
// there counts from the next rule on. The document data is this object's own; a rate changed later
// at the caller is not seen here.
TRegulyLinii::TRegulyLinii(TStrazeSpecyfikacji& straze, TDokumentLinii dokument)
    : straze_(straze), dokument_(std::move(dokument))
{
}

void TRegulyLinii::Wczytaj(const std::string& pole, const Variant& wartosc) { wartosci_[UpperCase(pole)] = wartosc; }

const Variant& TRegulyLinii::Wartosc(const std::string& pole) const
{
    // A column not loaded reads as null, the same as one loaded with null.
    auto it = wartosci_.find(UpperCase(pole));
    return it == wartosci_.end() ? kPusty : it->second;
}

Decimal TRegulyLinii::Liczba(const std::string& pole, int miejsca) const
{
    const Variant& v = Wartosc(pole);
    return v.IsNull() ? Zero(miejsca) : v.AsDecimal(miejsca);
}

std::string TRegulyLinii::Tekst(const std::string& pole) const { return Trim(Wartosc(pole).AsString()); }

std::int64_t TRegulyLinii::Calkowita(const std::string& pole) const
{
    const Variant& v = Wartosc(pole);
    return v.IsNull() ? 0 : v.AsInteger();
}

// Stores without running a rule, for values whose own rule must not start. A column stored twice
// is listed once, at its first place.
void TRegulyLinii::Zapisz(const std::string& pole, const Variant& wartosc)
{
    const std::string nazwa = UpperCase(pole);
    wartosci_[nazwa] = wartosc;
    for (const std::string& z : zmienione_)
        if (z == nazwa)
            return;
    zmienione_.push_back(nazwa);
}

void TRegulyLinii::Ustaw(const std::string& pole, const Variant& wartosc)
{
    // The value goes in first because the rule reads it back from the map.
    Zapisz(pole, wartosc);
    Zmieniono(pole);
}

void TRegulyLinii::Zmieniono(const std::string& pole)
{
    // Columns without a branch, such as TYPCENY or VAT_KOSZTY, are only stored. CENA and ILOSC
    // share the amount rule; ILOSC also converts the package quantity.
    const std::string p = UpperCase(pole);
    if (p == "CENNIK")
        ZmianaCennika();
    else if (p == "CENA")
        ZmianaIlosciCeny();
    else if (p == "ILOSC")
        ZmianaIlosci();
    else if (p == "ILOSC_EWID")
        ZmianaIlosciEwid();
    else if (p == "TYPVAT")
        ZmianaTypuVat();
    else if (p == "NETTO")
        ZmianaNetto();
    else if (p == "VAT")
        ZmianaVat();
    else if (p == "BRUTTO")
        ZmianaBrutto();
    else if (p == "BONIFIKATA")
        ZmianaBonifikaty();
    else if (p == "WLT_CENA")
        ZmianaWltCeny();
    else if (p == "WLT_NETTO")
        ZmianaWltNetto();
}

bool TRegulyLinii::WalutaDozwolona() const
{
    if (!dokument_.Waluta)
        return false;
    // A null CENNIK reads 0 and is allowed. Of the negative lists only the two transport ones
    // pass; prepayment (-1) and customs duty (-11) do not.
    const std::int64_t cennik = Calkowita("CENNIK");
    return cennik >= 0 || cennik == kCennikTransportStatystyczny || cennik == kCennikTransportInny;
}

Decimal TRegulyLinii::StawkaLinii() const
{
    const std::string typ = Tekst("TYPVAT");
    if (typ.empty() || !dokument_.Stawka)
        return Zero(kMiejscaKwoty);
    return dokument_.Stawka(typ);
}

Decimal TRegulyLinii::Waga() const
{
    // A missing or zero weight counts as 1, which keeps the divisor in CenaZKwoty from being zero.
    const Decimal waga = Liczba("WAGA_NFZ", kMiejscaCeny);
    return waga.IsZero() ? Decimal(1, 0) : waga;
}

// Empties what belonged to the previous price list, then fills in what the new one gives. It tests
// ZmianyWartosci without setting it, so the zeros stored below still run their own rules.
void TRegulyLinii::ZmianaCennika()
{
    if (straze_.ZmianyWartosci || straze_.ImportSpecyfikacji)
        return;
    for (const char* p : {"PROCEDURA", "WMAGAZYNIE", "OBROTYMAGAZYNU", "POZYCJAOBROTU", "ZDJETOZESTANU"})
        Zapisz(p, kPusty);
    if (Calkowita("EROZLICZENIE") == 0)
        Zapisz("OPIS", kPusty);
    // ILOSC is zeroed first: with no quantity left, CenaZKwoty does not divide when the zero
    // amounts follow.
    for (const char* p : {"ILOSC", "CENA", "NETTO", "VAT", "BRUTTO"})
        Ustaw(p, Variant(Zero(std::string(p) == "ILOSC" ? kMiejscaIlosci
                              : std::string(p) == "CENA" ? kMiejscaCeny
                                                         : kMiejscaKwoty)));
    ZakladCennika = 0;
    const std::int64_t cennik = Calkowita("CENNIK");
    // Only a positive key is looked up. For the special lists and for none, TYPCENY keeps its
    // value and ZakladCennika stays 0.
    if (cennik > 0 && dokument_.Cennik) {
        const auto [typCeny, zaklad] = dokument_.Cennik(cennik);
        Zapisz("TYPCENY", Variant(typCeny));
        ZakladCennika = zaklad;
    }
    if (cennik == kCennikPrzedplata)
        Zapisz("OPIS", Variant(KomunikatyLinii::Przedplata));
    else if (cennik == kCennikTransportStatystyczny)
        Zapisz("OPIS", Variant(KomunikatyLinii::TransportStatystyczny));
    else if (cennik == kCennikTransportInny)
        Zapisz("OPIS", Variant(KomunikatyLinii::TransportInny));
    else if (cennik == kCennikClo) {
        Zapisz("OPIS", Variant(KomunikatyLinii::Clo));
        // Both currency values are zeroed by hand, because WalutaDozwolona refuses this list and
        // the rule of WLT_CENA would not carry the zero on to WLT_NETTO.
        Ustaw("WLT_CENA", Variant(Zero(kMiejscaCeny)));
        Ustaw("WLT_NETTO", Variant(Zero(kMiejscaKwoty)));
    }
    Zapisz("POZYCJACENNIKA", kPusty);
}

// Turns quantity and price into the net on an "N" line and into the gross on any other, an empty
// TYPCENY included. While the guard is set, CenaZKwoty cannot work the price back out of the
// amount just stored.
void TRegulyLinii::ZmianaIlosciCeny()
{
    if (straze_.ZmianyIlosciCeny || straze_.ImportSpecyfikacji)
        return;
    Straz s(straze_.ZmianyIlosciCeny);
    Decimal jednostkowa = Liczba("CENA", kMiejscaCeny);
    const Decimal waga = Liczba("WAGA_NFZ", kMiejscaCeny);
    // The weighted price is rounded to 2 places before it meets the quantity: 1.2345 x 1.5 =
    // 1.85175 becomes 1.85, and 3 units give 5.55, not 5.56.
    if (!waga.IsZero())
        jednostkowa = Decimal::Product(jednostkowa, waga, kMiejscaKwoty);
    const Decimal kwota = Decimal::Product(Liczba("ILOSC", kMiejscaIlosci), jednostkowa, kMiejscaKwoty);
    Ustaw(Tekst("TYPCENY") == "N" ? "NETTO" : "BRUTTO", Variant(kwota));
}

void TRegulyLinii::ZmianaIlosci()
{
    // When ILOSC itself came from ILOSC_EWID, the amount is still recomputed here but the
    // conversion back stops on ZmianyOpak.
    ZmianaIlosciCeny();
    PrzeliczOpakowania(true);
}

void TRegulyLinii::ZmianaIlosciEwid() { PrzeliczOpakowania(false); }

// One of the invoice and stock quantities from the other, with the units
// in a package; not rounded.
void TRegulyLinii::PrzeliczOpakowania(bool zIlosci)
{
    if (straze_.ZmianyOpak || straze_.ImportSpecyfikacji)
        return;
    // A missing, zero or negative package content leaves the other quantity as it is; it is also
    // the divisor below.
    const Decimal wOpak = Liczba("ILOSC_W_OPAK", kMiejscaIlosci);
    if (!Dodatnia(wOpak))
        return;
    // With 12 in a package, ILOSC 2 gives ILOSC_EWID 24, and ILOSC_EWID 10 gives ILOSC 0.833333.
    // The guard keeps that result from being turned back into 9.999996.
    Straz s(straze_.ZmianyOpak);
    if (zIlosci)
        Ustaw("ILOSC_EWID", Variant(Decimal::Product(Liczba("ILOSC", kMiejscaIlosci), wOpak, kMiejscaIlosci)));
    else
        Ustaw("ILOSC", Variant(Decimal::Quotient(Liczba("ILOSC_EWID", kMiejscaIlosci), wOpak, kMiejscaIlosci)));
}

// Keeps the net and moves the VAT and gross. NETTO 100.05 at 23 percent gives 23.0115, stored as
// 23.01; storing VAT runs ZmianaVat, which makes BRUTTO 123.06.
void TRegulyLinii::ZmianaTypuVat()
{
    if (straze_.ZmianyVat || straze_.ImportSpecyfikacji)
        return;
    Straz s(straze_.ZmianyVat);
    const Decimal vat = Decimal::Quotient(Decimal::Product(Liczba("NETTO", kMiejscaKwoty), StawkaLinii(), 8), kSto,
                                          kMiejscaKwoty);
    Ustaw("VAT", Variant(vat));
}

// The currency amount of a PLN amount typed or computed: the net on a
// purchase, the gross on a sale.
void TRegulyLinii::WalutaZKwoty(const Decimal& kwota)
{
    // ZmianyWltNetto is set when the PLN amount itself came from the currency amount, so that
    // amount is not converted back. The rate must be positive because it divides.
    if (straze_.BlokadaWaluty || Tekst("DO_FRY") == "N" || straze_.ZmianyWltNetto || !WalutaDozwolona() ||
        !Dodatnia(dokument_.WltKurs))
        return;
    Straz s(straze_.ZmianyWltNetto);
    // 430.00 at a rate of 4.3000 gives 100.00. Storing it runs ZmianaWltNetto, which adjusts
    // WLT_CENA but leaves the PLN amount alone under this guard.
    Ustaw("WLT_NETTO", Variant(Decimal::Quotient(kwota, dokument_.WltKurs, kMiejscaKwoty)));
}

// The price back from an amount typed on a line of that price type.
void TRegulyLinii::CenaZKwoty(const Decimal& kwota, const char* typCeny)
{
    const Decimal ilosc = Liczba("ILOSC", kMiejscaIlosci);
    if (straze_.ImportSpecyfikacji || straze_.ZmianyIlosciCeny || Tekst("TYPCENY") != typCeny || !Dodatnia(ilosc))
        return;
    // A net of 10.00 for 3 units gives a price of 3.33. Without the guard the price rule would put
    // 3 x 3.33 = 9.99 over the typed 10.00.
    Straz s(straze_.ZmianyIlosciCeny);
    Ustaw("CENA", Variant(Decimal::Quotient(kwota, Decimal::Product(ilosc, Waga(), 10), kMiejscaKwoty)));
}

// The net leads: price first, then VAT and gross, then the currency amount. NETTO 100.00 at 23
// percent gives VAT 23.00 and BRUTTO 123.00. Storing BRUTTO still runs its rule, so a "B" line
// gets its price from the new gross and a sale its currency amount.
void TRegulyLinii::ZmianaNetto()
{
    if (straze_.Zaokraglanie)
        return;
    const Decimal netto = Liczba("NETTO", kMiejscaKwoty);
    CenaZKwoty(netto, "N");
    if (!straze_.ZmianyWartosci && !straze_.ImportSpecyfikacji) {
        Straz s(straze_.ZmianyWartosci);
        const Decimal vat =
            Decimal::Quotient(Decimal::Product(netto, StawkaLinii(), 8), kSto, kMiejscaKwoty);
        Ustaw("VAT", Variant(vat));
        Ustaw("BRUTTO", Variant(Decimal::Sum(netto, vat, kMiejscaKwoty)));
    }
    // Read again from the map, though under the guards the net is still the one read above. A
    // purchase converts from the net, a sale from the gross in ZmianaBrutto.
    if (dokument_.Typ == "Z")
        WalutaZKwoty(Liczba("NETTO", kMiejscaKwoty));
}

// The gross leads and must stay as typed, so VAT is the remainder and not computed from the rate.
// BRUTTO 100.00 at 23 percent gives NETTO 10000 / 123 = 81.30 and VAT 18.70, which add up exactly.
void TRegulyLinii::ZmianaBrutto()
{
    if (straze_.Zaokraglanie)
        return;
    const Decimal brutto = Liczba("BRUTTO", kMiejscaKwoty);
    CenaZKwoty(brutto, "B");
    if (!straze_.ZmianyWartosci && !straze_.ZmianyVat && !straze_.ImportSpecyfikacji) {
        Straz s(straze_.ZmianyWartosci);
        const Decimal netto = Decimal::Quotient(Decimal::Product(brutto, kSto, 8),
                                                Decimal::Sum(StawkaLinii(), kSto, 8), kMiejscaKwoty);
        Ustaw("NETTO", Variant(netto));
        Ustaw("VAT", Variant(Decimal::Difference(brutto, netto, kMiejscaKwoty)));
    }
    if (dokument_.Typ == "F")
        WalutaZKwoty(Liczba("BRUTTO", kMiejscaKwoty));
}

void TRegulyLinii::ZmianaVat()
{
    if (straze_.ZmianyWartosci || straze_.ImportSpecyfikacji || straze_.Zaokraglanie)
        return;
    // The guard keeps ZmianaBrutto from splitting the new sum again and replacing the VAT just
    // entered.
    Straz s(straze_.ZmianyWartosci);
    Ustaw("BRUTTO",
          Variant(Decimal::Sum(Liczba("NETTO", kMiejscaKwoty), Liczba("VAT", kMiejscaKwoty), kMiejscaKwoty)));
}

// Rescales the price from the previous discount to the new one, since the undiscounted price is
// not stored. With 10 percent before, CENA 90.0000 and 20 percent now, the price is 80 x 90 / 90 =
// 80.0000.
void TRegulyLinii::ZmianaBonifikaty()
{
    if (straze_.ImportSpecyfikacji)
        return;
    const Decimal poprzednia = BonifikataPrzedEdycja;
    const Decimal nowa = Liczba("BONIFIKATA", kMiejscaKwoty);
    // Both 0 and 100 are accepted. The old discount is put back before the throw, so the line does
    // not keep a refused value.
    if (nowa < Zero(kMiejscaKwoty) || kSto < nowa) {
        Zapisz("BONIFIKATA", Variant(poprzednia));
        throw Error(KomunikatyLinii::ZakresBonifikaty);
    }
    const Decimal dzielnik = Decimal::Difference(kSto, poprzednia, kMiejscaKwoty);
    if (dzielnik.IsZero()) {
        // Away from a full discount the price cannot be found again.
        Zapisz("BONIFIKATA", Variant(poprzednia));
        throw SilentAbort();
    }
    const Decimal cena = Decimal::Quotient(
        Decimal::Product(Decimal::Difference(kSto, nowa, kMiejscaKwoty), Liczba("CENA", kMiejscaCeny), 8), dzielnik, 5);
    // Moved on before the price is stored: the next change must start from the discount this price
    // already contains.
    BonifikataPrzedEdycja = nowa;
    Ustaw("CENA", Variant(cena.Rescaled(kMiejscaCeny)));
}

void TRegulyLinii::ZmianaWltCeny()
{
    if (straze_.BlokadaWaluty || Tekst("DO_FRY") == "N" || straze_.ZmianyWltCeny || !WalutaDozwolona())
        return;
    Straz s(straze_.ZmianyWltCeny);
    // ILOSC 3 at 33.3333 gives 100.00. ZmianaWltNetto then carries it into PLN, but does not
    // replace the typed price, because ZmianyWltCeny is set.
    Ustaw("WLT_NETTO", Variant(Decimal::Product(Liczba("ILOSC", kMiejscaIlosci), Liczba("WLT_CENA", kMiejscaCeny),
                                                kMiejscaKwoty)));
}

void TRegulyLinii::ZmianaWltNetto()
{
    if (straze_.BlokadaWaluty || Tekst("DO_FRY") == "N")
        return;
    const Decimal wltNetto = Liczba("WLT_NETTO", kMiejscaKwoty);
    const Decimal ilosc = Liczba("ILOSC", kMiejscaIlosci);
    if (!straze_.ZmianyWltCeny && WalutaDozwolona() && Dodatnia(ilosc)) {
        Straz s(straze_.ZmianyWltCeny);
        Ustaw("WLT_CENA", Variant(Decimal::Quotient(wltNetto, ilosc, kMiejscaCeny)));
    }
    // Skipped when the currency amount came from PLN. Otherwise 100.00 at 4.3000 puts 430.00 into
    // the gross of a sale, or the net of another document, and that column's rule recomputes the
    // rest.
    if (!straze_.ZmianyWltNetto && WalutaDozwolona()) {
        Straz s(straze_.ZmianyWltNetto);
        const Decimal kwota = Decimal::Product(dokument_.WltKurs, wltNetto, kMiejscaKwoty);
        Ustaw(dokument_.Typ == "F" ? "BRUTTO" : "NETTO", Variant(kwota));
    }
}

void TRegulyLinii::PrzedZapisem()
{
    // Held to the end, so nothing stored here makes net, VAT and gross recompute each other. Straz
    // restores the earlier value when a check throws, too.
    Straz wartosci(straze_.ZmianyWartosci);
    if (dokument_.Typ == "Z") {
        const std::string vatTyp = Tekst("VATTYP");
        const Decimal vat = Liczba("VAT", kMiejscaKwoty);
        Decimal koszty = Zero(kMiejscaKwoty);
        // These types put the whole VAT into costs, "P" the document's percent of it (VAT 23.00 at
        // 40 percent gives 9.20), and any other type none.
        if (vatTyp == "B" || vatTyp == "N" || vatTyp == "Z")
            koszty = vat;
        else if (vatTyp == "P") {
            const Decimal procent = dokument_.ProcentKosztow ? dokument_.ProcentKosztow() : Zero(kMiejscaKwoty);
            koszty = Decimal::Quotient(Decimal::Product(procent, vat, 8), kSto, kMiejscaKwoty);
        }
        Ustaw("VAT_KOSZTY", Variant(koszty));
    }
    if (!straze_.ImportSpecyfikacji) {
        if (Calkowita("LPORYGINALU") < 0)
            throw Error(KomunikatyLinii::UjemnyOryginal);
        // Stored with Zapisz, so the price list rule, which empties the line, is not started.
        if (!Wartosc("CENNIK").IsNull() && Calkowita("CENNIK") == 0)
            Zapisz("CENNIK", kPusty);
    }
    if (Tekst("ZDJETOZESTANU") == "T") {
        const Decimal ilosc = Liczba("ILOSC", kMiejscaIlosci);
        if (ilosc < Zero(kMiejscaIlosci))
            throw Error(KomunikatyLinii::UjemnaIlosc);
        // A zero quantity needs a Yes; without a Pytanie callback the answer counts as No and the
        // save is refused.
        if (ilosc.IsZero() && !(dokument_.Pytanie && dokument_.Pytanie(KomunikatyLinii::ZerowaIlosc)))
            throw Error(KomunikatyLinii::BrakIlosci);
    }
    // Needed besides ZmianyWartosci: with it the net and gross rules return at once, so rounding
    // leaves price and currency amounts untouched. Null amounts become 0.00.
    Straz zaokraglanie(straze_.Zaokraglanie);
    for (const char* p : {"NETTO", "VAT", "BRUTTO", "VAT_KOSZTY"})
        Ustaw(p, Variant(Liczba(p, kMiejscaKwoty)));
}

} // namespace qel
