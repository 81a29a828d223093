/*
 * Works out what a buyer pays for a price item on a day. BiezacaCenaSprzedazy picks a base price,
 * passes it to the source's promotion step and adds the margin, writing the results into the
 * record's calculated fields. CenaPromocyjna sorts the day's rules and lets the first applicable
 * one decide. Data comes through the two source interfaces, and amounts stay in Decimal
 * throughout.
 */
#include "QelCenySprzedazy.h"

#include "QelDateTime.h"
#include "QelFields.h"
#include "QelText.h"

#include <algorithm>
#include <tuple>

namespace qel {

namespace {

const Decimal kSto(100, 0);

// The percent is the part to pay, not the discount. The product keeps 8 decimals so that rounding
// happens once, in the division: 12.3456 at 90 percent is 11.11104, giving 11.11.
Decimal Procentem(const Decimal& Cena, const Decimal& Procent)
{
    return Decimal::Quotient(Decimal::Product(Cena, Procent, kSkalaCeny * 2), kSto, 2);
}

bool DzienWLiscie(const std::string& Dni, int Dzien)
{
    if (Trim(Dni).empty())
        return true;
    // An entry that is not a number becomes 0, which matches no day from 1 to 7.
    for (const std::string& d : SplitString(Dni, ";"))
        if (StrToIntDef(Trim(d), 0) == Dzien)
            return true;
    return false;
}

} // namespace

int DzienTygodniaIso(TDateTime Data)
{
    // DayOfWeek counts from Sunday.
    const int d = DayOfWeek(Data);
    // Sunday 1 becomes 7, Monday 2 becomes 1 and Saturday 7 becomes 6.
    return d == 1 ? 7 : d - 1;
}

bool RegulaPromocjiDotyczy(const RegulaPromocji& Regula, std::int64_t Firma, int DzienTygodnia)
{
    const std::string kod = Trim(Regula.Dotyczy);
    bool dotyczy = false;
    // Code "1" is refused first, as the firm comparison in the last branch would otherwise accept
    // it. For buyer 12, a code "3" rule with firm 0 applies and so does a code "2" rule with firm
    // 12, but a code "4" rule with firm 0 does not.
    if (kod == "1")
        dotyczy = false;
    else if (Firma <= 0)
        dotyczy = kod == "4" || kod == "5";
    else
        dotyczy = ((kod == "3" || kod == "5") && Regula.Firma <= 0) || Regula.Firma == Firma;
    return dotyczy && DzienWLiscie(Regula.DniTygodnia, DzienTygodnia);
}

Decimal CenaPromocyjna(ZrodloPromocji& Zrodlo, std::int64_t CenaSprzedazy, std::int64_t Firma, TDateTime Data,
                       const Decimal& Cena)
{
    std::vector<RegulaPromocji> reguly = Zrodlo.RegulyPromocji(Data);
    // The sort is stable, so rules equal in all three keys keep the order the source gave them,
    // and that order decides between them.
    std::stable_sort(reguly.begin(), reguly.end(), [](const RegulaPromocji& a, const RegulaPromocji& b) {
        return std::tie(a.Dotyczy, a.DlaZakladu, a.SaDni) < std::tie(b.Dotyczy, b.DlaZakladu, b.SaDni);
    });
    const int dzien = DzienTygodniaIso(Data);
    std::int64_t umowa = 0, wersja = 0;
    bool umowaSzukana = false, umowaJest = false;
    // Looks the contract up at most once, and only when a rule needs it; umowa and wersja are then
    // ready for CenaWUmowie.
    auto umowaFirmy = [&] {
        if (!umowaSzukana && Firma > 0)
            umowaJest = Zrodlo.UmowaFirmy(Firma, Data, umowa, wersja);
        umowaSzukana = true;
        return umowaJest;
    };
    for (const RegulaPromocji& r : reguly) {
        if (!RegulaPromocjiDotyczy(r, Firma, dzien))
            continue;
        if (Trim(r.Dotyczy) == "3" && !umowaFirmy())
            continue;
        if (const auto wlasna = Zrodlo.CenaPozycjiPromocji(r.Klucz, CenaSprzedazy))
            return *wlasna;
        if (r.Procent.Units() > 0) {
            if (Firma > 0 && umowaFirmy())
                if (const auto firmowa = Zrodlo.CenaWUmowie(umowa, wersja, CenaSprzedazy))
                    return Procentem(*firmowa, r.Procent);
            return Procentem(Cena, r.Procent);
        }
        // An applicable rule with neither its own price nor a percent still ends the search, so
        // later rules are not tried.
        return Cena;
    }
    return Cena;
}

Decimal CenaZMarza(const Decimal& Cena, const Decimal& Marza)
{
    // A price of 80 with margin 25 gives 80 × 125 / 100 = 100. The sum takes the margin's scale,
    // so 12.5 is not cut to 12.
    return Decimal::Quotient(Decimal::Product(Cena, Decimal::Sum(kSto, Marza, Marza.Scale()), kSkalaCeny * 2), kSto,
                             kSkalaCeny);
}

void BiezacaCenaSprzedazy(TQelFields& Pola, const StanBiezacejCeny& Stan, ZrodloBiezacejCeny& Zrodlo)
{
    auto tekst = [&](const char* pole) { return Trim(Pola.TextOf(pole)); };
    if (Pola.CanCalculate("OpisVat"))
        Pola.FieldByName("OpisVat").SetAsString(Zrodlo.ProcentVatTekst(Stan.RokVAT, tekst("VAT")));
    if (TQelField* f = Pola.FindField("DlaUrzeduOpis"))
        f->SetAsString(tekst("DLAURZEDU") == "O" ? "Vat odwrócony" : "");
    if (!Pola.CanCalculate("BiezacaCena"))
        return;
    const std::int64_t klucz = Pola.IntOf("KLUCZ");
    const TQelField* poleCeny = Pola.FindField("CENA");
    // A missing or null CENA counts as 0, which also opens the way to the procedure's price below.
    Decimal cena = poleCeny && !poleCeny->IsNull() ? poleCeny->Value().AsDecimal(kSkalaCeny) : Decimal(0, kSkalaCeny);
    bool firmowa = false;
    // Cleared before the look-up, so a recalculation for another buyer does not keep an old "Tak".
    if (TQelField* f = Pola.FindField("Firmowe"))
        f->SetAsString("");
    // A firm price needs a given day; only the promotion falls back to today.
    if (Stan.Firma > 0 && Stan.Data > 0 && klucz > 0) {
        const auto c = Zrodlo.CenaFirmowa(klucz, Stan.Firma, Stan.Data, Stan.Pakiet);
        if (c && c->Units() > 0) {
            firmowa = true;
            cena = *c;
            if (TQelField* f = Pola.FindField("Firmowe"))
                f->SetAsString("Tak");
        }
    }
    if (!firmowa && tekst("TYP") == "D" && tekst("RODZAJ") == "R" && cena.IsZero() && klucz > 0) {
        const auto c = Zrodlo.CenaProcedury(klucz);
        if (c && c->Units() > 0)
            cena = *c;
    }
    if (!Stan.BezPromocji)
        cena = Zrodlo.Promocja(klucz, Stan.Firma, Stan.Data > 0 ? Stan.Data : Today(), cena);
    // The margin comes after the promotion: 100 lowered to 80 with margin 10 gives 88, not 90. The
    // firmowa flag still holds after a promotion, so a firm price never gets the margin.
    if (!firmowa && !Stan.Marza.IsZero())
        cena = CenaZMarza(cena, Stan.Marza);
    Pola.FieldByName("BiezacaCena").SetAsVariant(Variant(cena.Rescaled(kSkalaCeny)));
}

} // namespace qel
