/*
 * Turns one item of an asset document into ledger entries, following a list of booking lines. Each
 * line is filtered against the item and document, then given an amount, a share of it and a
 * destination, and the results go to the receiver under the line's index. A destination is an
 * auxiliary record, the asset's own accounts or a single subject. The lines must run in order
 * through one Dekret object, because consecutive "Ksg" lines share a running split. Where a split
 * reaches 100 percent, its last piece is the amount less the earlier pieces, so rounding loses
 * nothing.
 */
#include "KsiegowanieSrodkow.h"

#include "QelParamList.h"
#include "QelText.h"

namespace qel::srodki {

namespace {

const Decimal kSto(100, 0);
const Decimal kZero2(0, 2);

Decimal Plus(const Decimal& a, const Decimal& b, int s) { return Decimal::Sum(a, b, s); }
Decimal Minus(const Decimal& a, const Decimal& b, int s) { return Decimal::Difference(a, b, s); }
// a * procent / 100 at `s` places, rounded once.
Decimal Czesc(const Decimal& a, const Decimal& procent, int s)
{
    // The product keeps the decimal places of both factors, so only the division rounds.
    return Decimal::Quotient(Decimal::Product(a, procent, a.Scale() + procent.Scale()), kSto, s);
}
bool Rowne(const Decimal& a, const Decimal& b) { return !(a < b) && !(b < a); }
bool Ponad(const Decimal& a, const Decimal& b) { return b < a; }

Decimal Kwota(const PozycjaDekretu& p, const std::string& kolumna)
{
    const auto it = p.Kwoty.find(kolumna);
    // A column the item does not carry counts as zero.
    return it == p.Kwoty.end() ? kZero2 : it->second.Rescaled(2);
}

// The amount of the item the line's kind takes (the balance twins with
// "AmoBilansowe").
Decimal KwotaLinii(const PozycjaDekretu& p, const std::string& typ, const std::string& b)
{
    if (typ == "_W+" || typ == "N_")
        return Kwota(p, "WPRZYCHOD" + b);
    if (typ == "_W-")
        return Kwota(p, "WROZCHOD" + b);
    if (typ == "_A+")
        return Kwota(p, "APRZYCHOD" + b);
    if (typ == "_A-")
        return Kwota(p, "AROZCHOD" + b);
    if (typ == "_L+")
        return Minus(Kwota(p, "WPRZYCHOD" + b), Kwota(p, "APRZYCHOD" + b), 2);
    if (typ == "_L-")
        return Minus(Kwota(p, "WROZCHOD" + b), Kwota(p, "AROZCHOD" + b), 2);
    if (typ == "V_")
        return Kwota(p, "VAT");
    if (typ == "B_")
        return Kwota(p, "BRUTTO");
    // The second letter is a VAT kind: "NA" takes the net value, and "VA" the VAT, only of an item
    // whose TypVat is "A". "N_" and "V_" were answered above and take any item.
    if (typ.size() == 2 && (typ[0] == 'N' || typ[0] == 'V'))
        return Trim(p.TypVat) == typ.substr(1) ? Kwota(p, typ[0] == 'N' ? "WPRZYCHOD" + b : "VAT") : kZero2;
    // An unknown kind gives zero, and Linia then skips the line.
    return kZero2;
}

// The share named by "Procent_kup" of a write-off item, from its parts.
Decimal UdzialAmortyzacji(const PozycjaDekretu& p, const std::string& nazwa)
{
    const Decimal kup = Kwota(p, "AKUP"), nkup = Kwota(p, "ANKUP"), nkup8 = Kwota(p, "ANKUP8");
    const Decimal razem = Plus(Plus(kup, nkup, 2), nkup8, 2);
    // A total of zero or less has no shares, and leaving here avoids a division by zero.
    if (!Ponad(razem, kZero2))
        return Decimal(0, 5);
    const auto udzial = [&](const Decimal& a) { return Decimal::Quotient(Decimal::Product(a, kSto, 2), razem, 5); };
    const auto reszta = [&](const Decimal& a) {
        // The quotient is kept at 12 places so that rounding to 5 happens once, in the
        // subtraction. With parts 75, 25 and 0, "Proc_kup" is 75 and "Proc_kup_reszta" is 25.
        return Minus(kSto, Decimal::Quotient(Decimal::Product(a, kSto, 2), razem, 12), 5);
    };
    if (nazwa == "Proc_kup")
        return udzial(kup);
    if (nazwa == "Proc_nkup")
        return udzial(nkup);
    if (nazwa == "Proc_nkup8")
        return udzial(nkup8);
    if (nazwa == "Proc_reszta")
        return reszta(razem);
    if (nazwa == "Proc_kup_reszta")
        return reszta(kup);
    if (nazwa == "Proc_nkup_reszta")
        return reszta(nkup);
    if (nazwa == "Proc_nkup8_reszta")
        return reszta(nkup8);
    return Decimal(0, 5);
}

bool Filtr(const TQelParamList& dane, const char* klucz, const std::string& wartosc)
{
    const std::string w = dane.ReadAsString("Dekretacja", klucz);
    // A line without this key, or with an empty one, accepts any value.
    return w.empty() || Trim(w) == Trim(wartosc);
}

// The running split of consecutive "Ksg" lines taking the same amount.
struct Podzial {
    // jest: a split is open. baza is the amount being split, procent the shares taken so far and
    // kwota what they have booked.
    bool jest = false;
    Decimal baza{0, 2}, procent{0, 6}, kwota{0, 2};
};

class Dekret {
public:
    Dekret(const DokumentDekretu& d, const PozycjaDekretu& p, OdbiorcaDekretu& o) : d_(d), p_(p), o_(o) {}

    // Steps that return early leave the running split untouched, so a line filtered out between
    // two "Ksg" lines does not end it.
    void Linia(std::size_t i, const LiniaDekretu& l, const std::vector<KontoSrodka>& konta)
    {
        if (!l.DoKsiegowania)
            return;
        const TQelParamList dane(l.Dane);
        const bool bilansowe = Trim(dane.ReadAsString("Dekretacja", "AmoBilansowe")) == "T";
        // 1. The asset's filters.
        if (!Filtr(dane, "GrupaSrodkow", p_.Grupa) || !Filtr(dane, "KST", p_.Kst) ||
            !Filtr(dane, "PodzialSrodkow", p_.Podzial) || !Filtr(dane, "PodzialSrodkowKsiegowosc", p_.Ksiegowosc) ||
            !Filtr(dane, "Bilansowy", bilansowe ? p_.Bilansowy1 : p_.Bilansowy) ||
            !Filtr(dane, "TypAmo", bilansowe ? p_.TypAmo1 : p_.TypAmo))
            return;
        // Zero means the line is not tied to one asset.
        if (const int srodek = dane.ReadAsInteger("Dekretacja", "Srodek"); srodek != 0 && srodek != p_.Srodek)
            return;
        // 2. - 4. The VAT period, kind and correction.
        if (!l.TypVatu.empty()) {
            // The sign compares the VAT period with the document's: "-" earlier, "0" the same, "+"
            // later.
            const bool wzieta = (l.TypVatu == "-" && d_.OkresVat < d_.Okres) ||
                                (l.TypVatu == "0" && d_.OkresVat == d_.Okres) ||
                                (l.TypVatu == "+" && d_.OkresVat > d_.Okres);
            if (!wzieta)
                return;
        }
        if (!l.DotyczyVat.empty() && l.DotyczyVat != d_.VatTyp)
            return;
        if (const std::string korekta = Trim(dane.ReadAsString("Dekretacja", "KorektaVat")); !korekta.empty())
            if ((korekta == "T") != d_.KorektaVat)
                return;
        // 5. The amount.
        Decimal kwota = KwotaLinii(p_, l.TypKwoty, bilansowe ? "1" : "");
        if (l.Znak == "-")
            kwota = kwota.Negated();
        if (kwota.IsZero())
            return;
        // 6. The share.
        Decimal udzial = l.Procent;
        const std::string nazwaUdzialu = Trim(dane.ReadAsString("Dekretacja", "Procent_kup"));
        // The line's own percent wins over a named share, and balance lines never use the named
        // one.
        if (udzial.IsZero() && !nazwaUdzialu.empty() && !bilansowe) {
            // A write-off document derives the share from the item's own parts; other documents
            // look it up among the item's percentages.
            if (d_.Rodzaj != "A") {
                const auto it = p_.Procenty.find(nazwaUdzialu);
                udzial = it == p_.Procenty.end() ? Decimal(0, 6) : it->second;
            } else {
                udzial = UdzialAmortyzacji(p_, nazwaUdzialu);
            }
            // A named share that comes to zero books zero. Without a name, a zero percent books
            // the whole amount.
            if (udzial.IsZero())
                kwota = kZero2;
        }
        // 7. The running split of "Ksg" lines.
        if (Ponad(udzial, Decimal(0, 0)) && l.Operacja == "Ksg") {
            podzial_.procent = Plus(podzial_.procent, udzial, 6);
            // A new split starts when none is open, when the amount differs, or when this share
            // would pass 100. The share just added then becomes the first of the new split.
            if (!podzial_.jest || !Rowne(podzial_.baza, kwota) || Ponad(podzial_.procent, kSto)) {
                podzial_.jest = true;
                podzial_.baza = kwota;
                podzial_.procent = udzial.Rescaled(6);
                podzial_.kwota = kZero2;
            }
            // Splitting 10.00 by 33.33, 33.33 and 33.34 books 3.33, 3.33 and then 10.00 - 6.66 =
            // 3.34.
            const bool calosc = !(podzial_.procent < kSto);
            const Decimal czesc = calosc ? Minus(kwota, podzial_.kwota, 2) : Czesc(kwota, udzial, 2);
            podzial_.kwota = Plus(podzial_.kwota, czesc, 2);
            kwota = czesc;
            if (calosc)
                podzial_.jest = false;
        }
        // 8. The booking data.
        DaneLiniiDekretu dl;
        dl.Srodek = p_.Srodek;
        // Receipts show the document's symbol, or the original one for a VAT correction. Other
        // kinds show the description.
        dl.Symbol = d_.Rodzaj != "P" ? d_.OpisDokumentu : (d_.KorektaVat ? d_.VatOrygSymbol : d_.Symbol);
        dl.Opis = Trim(p_.Nazwa) + ", " + p_.NrInwent;
        o_.Dane(i, dl);
        // 9. The destination.
        if (l.Operacja == "KEM" || l.Operacja == "KER") {
            // The amount is handed over once as a sum; the entries below carry zero amounts and
            // the quantities as weights.
            o_.Suma(i, kwota);
            const bool roczna = l.Operacja == "KER";
            // "KER" reads from January up to the document's month, "KEM" that month alone.
            // Negative quantities are passed on only for "KER".
            for (const auto& [zaklad, ilosc] : o_.Ewidencja(l.Ewidencja, d_.Rok, roczna ? 1 : d_.Miesiac, d_.Miesiac))
                if (Ponad(ilosc, Decimal(0, 0)) || (roczna && ilosc < Decimal(0, 0)))
                    o_.Wpis(i, Wpis(l.Klucze, kZero2, ilosc.Rescaled(6), "", "M", zaklad));
        } else if (l.Operacja == "KKS" && p_.Srodek > 0) {
            KontaSrodka(i, l, kwota, konta);
        } else {
            Podmiot(i, l, kwota);
        }
    }

private:
    static WpisDekretu Wpis(const std::string& klucze, const Decimal& kwota, const Decimal& waga,
                            const std::string& strona, const std::string& typ, std::int64_t dotyczy)
    {
        WpisDekretu w;
        w.Klucze = klucze;
        w.Kwota = kwota.Rescaled(2);
        w.Waga = waga.Rescaled(6);
        w.Strona = strona;
        w.TypDotyczy = typ;
        w.Dotyczy = dotyczy;
        return w;
    }

    void Podmiot(std::size_t i, const LiniaDekretu& l, const Decimal& kwota)
    {
        const Decimal jeden(1, 0);
        // The order of the cases matters: the first that fits is used. A line with a subject type
        // that fits none, such as "K" with no subject and no company on the document, books
        // nothing.
        if (l.TypDotyczy == "M" && l.Dotyczy == 0 && l.Operacja == "Ksg") {
            // In a document of kind "-", the outgoing value and depreciation belong to the unit
            // the asset came from, the other amounts to the document's unit.
            const bool zrodlo = d_.Rodzaj == "-" && (l.TypKwoty == "_W-" || l.TypKwoty == "_A-");
            o_.Wpis(i, Wpis(l.Klucze, kwota, jeden, "", "M", zrodlo ? d_.ZakladPoch : d_.Zaklad));
        } else if (l.TypDotyczy == "M" && l.Dotyczy >= 1) {
            o_.Wpis(i, Wpis(l.Klucze, kwota, jeden, "", "M", l.Dotyczy));
        } else if ((l.TypDotyczy == "K" || l.TypDotyczy == "C") && l.Dotyczy == 0 && d_.Firma >= 1) {
            o_.Wpis(i, Wpis(l.Klucze, kwota, jeden, "", l.TypDotyczy, d_.Firma));
        } else if (!l.TypDotyczy.empty() && l.Dotyczy > 0) {
            o_.Wpis(i, Wpis(l.Klucze, kwota, jeden, "", l.TypDotyczy, l.Dotyczy));
        } else if (l.TypDotyczy.empty()) {
            o_.Wpis(i, Wpis(l.Klucze, kwota, jeden, "", "", 0));
        }
    }

    // The share of one account row: its own percent, or the prorated value
    // of its auxiliary record for its unit in the accounting month.
    Decimal ProcentKontaSrodka(const KontoSrodka& k, bool& wlasny)
    {
        // The caller learns through wlasny whether the share is a percent or a value in the
        // auxiliary record's own units, which needs scaling.
        wlasny = Trim(k.Ewidencja).empty();
        if (wlasny)
            return k.Procent.Rescaled(6);
        if (k.TypDotyczy != "M" || k.Dotyczy <= 0)
            return Decimal(0, 6);
        const TDateTime od = EncodeDate(d_.Rok, d_.Miesiac, 1);
        // The end passed on is the first day of the next month, so December runs into January of
        // the next year.
        const TDateTime doDnia = d_.Miesiac == 12 ? EncodeDate(d_.Rok + 1, 1, 1) : EncodeDate(d_.Rok, d_.Miesiac + 1, 1);
        return o_.WartoscEwidencji(k.Ewidencja, k.Dotyczy, od, doDnia).Rescaled(6);
    }

    void KontaSrodka(std::size_t i, const LiniaDekretu& l, const Decimal& A, const std::vector<KontoSrodka>& konta)
    {
        const Decimal jeden(1, 0);
        Decimal suma(0, 6);
        bool bezKredytu = true;
        for (const KontoSrodka& k : konta) {
            suma = Plus(suma, k.Procent, 6);
            if (Trim(k.Ewidencja).empty() && k.Strona == "M")
                bezKredytu = false;
        }
        // The simple split needs percents that total exactly 100 without regard to sign, and no
        // credit row with a percent of its own. It books without naming a side.
        if (!konta.empty() && Rowne(suma, kSto) && bezKredytu) {
            // The simple split over every row.
            Decimal procent(0, 6), razem = kZero2;
            const KontoSrodka* ostatni = nullptr;
            for (const KontoSrodka& k : konta) {
                if (!(procent < kSto))
                    break;
                ostatni = &k;
                Decimal udzial = k.Procent.Rescaled(6);
                if (k.Znak == "-")
                    udzial = udzial.Negated();
                procent = Plus(procent, udzial, 6);
                // The row that brings the total to 100 takes what is left, so the pieces add up to
                // A.
                const Decimal czesc = !(procent < kSto) ? Minus(A, razem, 2) : Czesc(A, udzial, 2);
                razem = Plus(razem, czesc, 2);
                o_.Wpis(i, Wpis(k.Klucze, czesc, jeden, "", k.TypDotyczy, k.Dotyczy));
            }
            // Rows marked "-" can keep the running total below 100. The difference then goes to
            // the last row's account as one more entry.
            const Decimal reszta = Minus(A, razem, 2);
            if (!reszta.IsZero() && ostatni && !ostatni->Klucze.empty())
                o_.Wpis(i, Wpis(ostatni->Klucze, reszta, jeden, "", ostatni->TypDotyczy, ostatni->Dotyczy));
            return;
        }
        bool byly = false;
        const auto podmiotowe = [](const KontoSrodka& k) { return k.TypDotyczy == "M" && k.Dotyczy > 0; };
        const auto bezPodmiotu = [](const KontoSrodka& k) { return Trim(k.TypDotyczy).empty() && k.Dotyczy == 0; };
        const auto winien = [](const KontoSrodka& k) { return k.Strona.empty() || k.Strona == "W"; };
        // Debit rows go first, then credit rows, and each side divides the full amount A. A row
        // with an empty side counts as debit.
        for (const bool ma : {false, true}) {
            std::vector<const KontoSrodka*> grupa;
            for (const KontoSrodka& k : konta)
                if (podmiotowe(k) && (ma ? k.Strona == "M" : winien(k)))
                    grupa.push_back(&k);
            if (!grupa.empty()) {
                byly = true;
                GrupaPodmiotow(i, A, grupa);
            }
        }
        for (const bool ma : {false, true}) {
            Decimal procent(0, 6), razem = kZero2;
            for (const KontoSrodka& k : konta) {
                if (!bezPodmiotu(k) || !(ma ? k.Strona == "M" : winien(k)))
                    continue;
                byly = true;
                const Decimal udzial = k.Procent.Rescaled(6);
                const Decimal znak = k.Znak == "-" ? udzial.Negated() : udzial;
                procent = Plus(procent, znak, 6);
                Decimal czesc;
                // Rows without a subject form runs that each close at exactly 100 and divide A
                // again. With A 200, rows of 60, 40 and 100 percent book 120, 80 and 200.
                if (Rowne(procent, kSto)) {
                    czesc = Minus(A, razem, 2);
                    if (k.Znak == "-")
                        czesc = czesc.Negated();
                    procent = Decimal(0, 6);
                    razem = kZero2;
                } else {
                    czesc = Czesc(A, znak, 2);
                    razem = Plus(razem, czesc, 2);
                }
                o_.Wpis(i, Wpis(k.Klucze, czesc, jeden, k.Strona, "", 0));
            }
        }
        // No row applied, so the whole amount goes to the line's own account. A template line for
        // units takes the document's unit instead of its own subject.
        if (!byly) {
            if (l.TypDotyczy == "M" && !l.Szablon.empty())
                o_.Wpis(i, Wpis(l.Klucze, A, jeden, "", "M", d_.Zaklad));
            else
                o_.Wpis(i, Wpis(l.Klucze, A, jeden, "", l.TypDotyczy, l.Dotyczy));
        }
    }

    void GrupaPodmiotow(std::size_t i, const Decimal& A, const std::vector<const KontoSrodka*>& grupa)
    {
        const Decimal jeden(1, 0);
        std::vector<Decimal> udzialy;
        bool wlasny = true;
        Decimal suma(0, 6);
        for (const KontoSrodka* k : grupa) {
            // wlasny keeps the answer for the last row, which is enough because it is read below
            // only for a group of one.
            Decimal u = ProcentKontaSrodka(*k, wlasny);
            if (k->Znak == "-")
                u = u.Negated();
            udzialy.push_back(u);
            suma = Plus(suma, u, 6);
        }
        // The sum is a divisor below and must not be zero.
        if (suma.IsZero())
            suma = Decimal(100, 0).Rescaled(6);
        // A lone row with its own percent is not scaled up to the whole: 30 percent of 1000 books
        // 300 and leaves the rest unbooked.
        if (grupa.size() == 1 && wlasny && !Ponad(suma, kSto)) {
            Decimal czesc = Czesc(A, suma, 2);
            if (grupa[0]->Znak == "-")
                czesc = czesc.Negated();
            o_.Wpis(i, Wpis(grupa[0]->Klucze, czesc, jeden, grupa[0]->Strona, grupa[0]->TypDotyczy, grupa[0]->Dotyczy));
            return;
        }
        Decimal procent(0, 6), razem = kZero2;
        const KontoSrodka* ostatni = nullptr;
        for (std::size_t n = 0; n < grupa.size() && procent < kSto; ++n) {
            const KontoSrodka& k = *grupa[n];
            ostatni = &k;
            // Shares are scaled to total 100, so quantities of 30 and 90 become 25 and 75 percent.
            const Decimal p = Decimal::Quotient(Decimal::Product(udzialy[n], kSto, 6), suma, 6);
            procent = Plus(procent, p, 6);
            const Decimal czesc = !(procent < kSto) ? Minus(A, razem, 2) : Czesc(A, p, 2);
            razem = Plus(razem, czesc, 2);
            o_.Wpis(i, Wpis(k.Klucze, czesc, jeden, k.Strona, k.TypDotyczy, k.Dotyczy));
        }
        // Rounded shares may stop short of 100. Three equal rows get 33.333333 each, 99.999999
        // together, so 100.00 is booked as three times 33.33 and the missing 0.01 follows on the
        // last row's account.
        const Decimal reszta = Minus(A, razem, 2);
        if (!reszta.IsZero() && ostatni && !ostatni->Klucze.empty())
            o_.Wpis(i, Wpis(ostatni->Klucze, reszta, jeden, ostatni->Strona, ostatni->TypDotyczy, ostatni->Dotyczy));
    }

    // The inputs are held by reference and must outlive this object. podzial_ is the only thing
    // that changes from line to line.
    const DokumentDekretu& d_;
    const PozycjaDekretu& p_;
    OdbiorcaDekretu& o_;
    Podzial podzial_;
};

} // namespace

void DekretujPozycje(const DokumentDekretu& dokument, const PozycjaDekretu& pozycja,
                     const std::vector<LiniaDekretu>& linie, const std::vector<KontoSrodka>& konta,
                     OdbiorcaDekretu& odbiorca)
{
    // A fresh object for each item keeps one item's running split from reaching the next.
    Dekret d(dokument, pozycja, odbiorca);
    for (std::size_t i = 0; i < linie.size(); ++i)
        d.Linia(i, linie[i], konta);
}

} // namespace qel::srodki
