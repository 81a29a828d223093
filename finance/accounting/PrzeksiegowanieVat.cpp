// VAT re-posting to later periods: the VAT of a purchase item spread evenly
// over the following months or years, or moved as one amount to a later
// month, by new items of the same register version; the chosen item is
// never changed. The dialog's checks live here too, so the dialog only
// shows them.
#include "dRejestryVAT.h"

#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelText.h"
#include "dSystem.h"

#include <algorithm>

namespace qel {

namespace K = KomunikatyPrzeksiegowaniaVat;

TParametryPrzeksiegowaniaVat& ParametryPrzeksiegowaniaVat()
{
    // One set of parameters for the whole program, created at the first call. It is returned by
    // reference, so changes made by one caller are seen by the next.
    static TParametryPrzeksiegowaniaVat parametry;
    return parametry;
}

// Returns the message to show, or an empty text when the parameters can be used.
std::string SprawdzPrzeksiegowanieVat(const TParametryPrzeksiegowaniaVat& p, int rokPozycji, int miesiacPozycji)
{
    const Decimal zero(0, 2);
    // Periods are compared as one number: December 2023 is 202312 and March 2024 is 202403. The
    // item's own month is allowed.
    if (p.Rok * 100 + p.Miesiac < rokPozycji * 100 + miesiacPozycji)
        return K::DoTylu;
    // A single move needs just a non-zero amount, which may be negative; the number of instalments
    // does not matter to it.
    if (p.Rodzaj == 2)
        return p.Netto.IsZero() ? K::BrakKwotyJednorazowej : "";
    if (p.IloscMiesiecy < 0 || p.Netto < zero)
        return K::Ujemne;
    // Instalments are set either by their number or by their net amount, and exactly one of the
    // two must be given.
    if (p.IloscMiesiecy > 0 && zero < p.Netto)
        return K::AlboAlbo;
    if (p.IloscMiesiecy == 0 && p.Netto.IsZero())
        return K::BrakIlosci;
    return {};
}

namespace {

Decimal R(const Decimal& d) { return d.Rescaled(2); }

// x × part / whole at 2 places.
Decimal Udzial(const Decimal& x, const Decimal& czesc, const Decimal& calosc)
{
    // Multiplying first keeps the four decimal places until the one division: 23.00 × 25.00 /
    // 100.00 gives 5.75. The whole must not be zero.
    return Decimal::Quotient(Decimal::Product(x, czesc, 4), calosc, 2);
}

// The net, VAT, VAT in costs and gross amounts of an item, kept together. They are filled by
// position, so the order of the members matters.
struct Kwoty {
    Decimal n, v, k, b;
    Kwoty Ujemne() const { return {n.Negated(), v.Negated(), k.Negated(), b.Negated()}; }
};

} // namespace

void TdmRejestryVAT::PrzeksiegujVatDoPrzodu(const TParametryPrzeksiegowaniaVat& par)
{
    TQelClientDataSet& p = PozycjeRejestruVAT;
    if (!Biezacy(p) || !Biezacy(RejestryVAT))
        return;
    // The amounts and marks are copied before the first Append, which moves the cursor off the
    // chosen item.
    const Kwoty calosc{FieldDecimal(p, "NETTO"), FieldDecimal(p, "VAT"), FieldDecimal(p, "VAT_KOSZTY"),
                       FieldDecimal(p, "BRUTTO")};
    const Decimal zero(0, 2);
    // Every share divides by the net amount; a correction taken out of its
    // month could never be put back by instalments of a negative amount.
    if (calosc.n.IsZero())
        throw Error(K::BezNetto);
    if (par.Rodzaj != 2 && calosc.n < zero)
        throw Error(K::Korekta);
    if (par.Rodzaj != 2 && !(zero < par.Netto) && par.IloscMiesiecy <= 0)
        throw Error(K::BrakIlosci);
    const std::int64_t rejestr = FieldInt(p, "REJESTR");
    const std::int64_t rokStawki = FieldInt(p, "ROKVAT");
    const std::string typVat = TrimmedText(p, "TYPVAT"), vatTyp = TrimmedText(p, "VATTYP"),
                      dlaUrzedu = TrimmedText(p, "DLAURZEDU"), wiersz = TrimmedText(p, "WIERSZVAT7");
    int rok = static_cast<int>(FieldInt(p, "VATROK")), miesiac = static_cast<int>(FieldInt(p, "VATMIESIAC"));
    const TBookmark wybrana = p.GetBookmark();
    system_.RunTransaction([&] {
        // The register is locked before its highest number is read, so that two workstations do
        // not number from the same one.
        Zablokuj(rejestr);
        std::int64_t lp = FirstValue(query_, "SELECT COALESCE(MAX(Lp), 0) FROM PozycjeRejestruVat WHERE rejestr = ?",
                                     {Variant(rejestr)})
                              .AsInteger();
        // Numbers already given out but perhaps not stored count too: with 7 in the table and 9 in
        // ostatnieLp_, the next item gets 10.
        lp = std::max<std::int64_t>(lp, ostatnieLp_);
        auto dodaj = [&](int r, int m, const Kwoty& k) {
            p.Append();
            p.FieldByName("KLUCZ").SetAsInteger(
                FirstValue(query_, "SELECT GEN_ID(GEN_POZYCJEREJESTRUVAT, 1) FROM RDB$DATABASE").AsInteger());
            p.FieldByName("REJESTR").SetAsInteger(rejestr);
            p.FieldByName("LP").SetAsInteger(++lp);
            p.FieldByName("VATROK").SetAsInteger(r);
            p.FieldByName("VATMIESIAC").SetAsInteger(m);
            p.FieldByName("ROKVAT").SetAsInteger(rokStawki);
            p.FieldByName("TYPVAT").SetAsString(typVat);
            p.FieldByName("VATTYP").SetAsString(vatTyp);
            p.FieldByName("DLAURZEDU").SetAsString(dlaUrzedu);
            p.FieldByName("WIERSZVAT7").SetAsString(wiersz);
            p.FieldByName("NETTO").SetValue(Variant(R(k.n)));
            p.FieldByName("VAT").SetValue(Variant(R(k.v)));
            p.FieldByName("VAT_KOSZTY").SetValue(Variant(R(k.k)));
            p.FieldByName("BRUTTO").SetValue(Variant(R(k.b)));
            p.Post();
        };
        auto czesc = [&](const Decimal& n) {
            return Kwoty{R(n), Udzial(calosc.v, n, calosc.n), Udzial(calosc.k, n, calosc.n),
                         Udzial(calosc.b, n, calosc.n)};
        };
        p.DisableControls();
        // Its destructor switches the screen updates back on, also when an exception leaves the
        // block.
        struct Wlacz {
            TQelClientDataSet& p;
            ~Wlacz() { p.EnableControls(); }
        } wlacz{p};
        if (par.Rodzaj == 2) {
            // Moving 40.00 of an item with net 100.00 and VAT 23.00 takes VAT 9.20 along, first as
            // a negative item in the old month, then as a positive one in the new. With
            // WskaznikWyksiegowania set the negative item is left out.
            const Kwoty k = par.WskaznikWyksiegowania || !(R(par.Netto) == calosc.n) ? czesc(par.Netto) : calosc;
            if (!par.WskaznikWyksiegowania)
                dodaj(rok, miesiac, k.Ujemne());
            dodaj(par.Rok, par.Miesiac, k);
        } else {
            // The whole item is first taken out of its own month; the instalments below then put
            // back exactly that sum.
            dodaj(rok, miesiac, calosc.Ujemne());
            rok = par.Rok;
            miesiac = par.Miesiac;
            const Decimal n = zero < par.Netto
                                  ? R(par.Netto)
                                  : Decimal::Quotient(calosc.n, Decimal(par.IloscMiesiecy, 0), 2);
            const Kwoty rata = czesc(n);
            Kwoty reszta = calosc;
            const Decimal jeden(100, 2);
            while (zero < reszta.n) {
                // An instalment that would leave less than 1.00 is replaced by the whole
                // remainder, which also absorbs the rounding of the four amounts. 100.00 in three
                // parts gives 33.33, 33.33 and 33.34.
                if (!(Decimal::Difference(reszta.n, rata.n, 2) < jeden)) {
                    dodaj(rok, miesiac, rata);
                    reszta = {Decimal::Difference(reszta.n, rata.n, 2), Decimal::Difference(reszta.v, rata.v, 2),
                              Decimal::Difference(reszta.k, rata.k, 2), Decimal::Difference(reszta.b, rata.b, 2)};
                } else {
                    dodaj(rok, miesiac, reszta);
                    reszta.n = zero;
                }
                // Kind 1 goes on in the same month of the next year; otherwise the month advances,
                // and December is followed by January of the next year.
                if (par.Rodzaj == 1) {
                    ++rok;
                } else if (++miesiac > 12) {
                    miesiac = 1;
                    ++rok;
                }
            }
        }
        ostatnieLp_ = static_cast<int>(lp);
        if (p.ChangeCount() > 0)
            p.ApplyUpdates(0);
    });
    if (p.BookmarkValid(wybrana))
        p.GotoBookmark(wybrana);
}

} // namespace qel
