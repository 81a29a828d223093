// Lines from a warehouse document and the surcharges of a purchase
// invoice's receipt lines: the movement lines of a "WZ" (a "PZ" on
// purchases) that no invoice line refers to yet become lines of the
// invoice, and the invoice's cost lines are spread onto the lines that took
// goods in, as surcharges their receipts carry. Both run inside the
// caller's transaction; the caller posts the invoice afterwards.
#include "dSprzedazZakupy.h"

#include "NarzutyPZ.h"
#include "OpisyDefinicji.h"
#include "QelBezKontrolek.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dDokumentyKsiegowe.h"
#include "dSystem.h"

namespace qel {

// Works in two stages: one query collects the movement lines that no SpecyfikacjaFaktury row names
// in POZYCJAOBROTU, then each becomes an invoice line saved before the next begins. Repeating the
// call for the same document therefore brings only what is still unreferenced. The result is the
// number of lines added, at least 1, because an empty selection throws.
int TdmSprzedazZakupy::PobierzDokumentMagazynu(std::int64_t obrot,
                                               const std::function<std::int64_t(std::int64_t)>& cennikMagazynu,
                                               const std::string& typVat, const Variant& bonifikata)
{
    ScopedProvider provider(system_);
    TQelClientDataSet q;
    q.SetProvider(&*provider);
    const Variant magazyn = FirstValue(q, "SELECT ZAKLAD FROM ObrotyMagazynu WHERE KLUCZ = ?", {Variant(obrot)});
    // The price list is looked up once for the whole document, and only when a callback was given
    // and the document names a warehouse. A result of 0 means CENNIK is not written on the lines.
    const std::int64_t cennik =
        cennikMagazynu && !magazyn.IsNull() ? cennikMagazynu(magazyn.AsInteger()) : std::int64_t{0};
    q.CommandText = "SELECT P.KLUCZ, P.WMAGAZYNIE, P.ILOSC, P.ORYGILOSC, WM.CENA, PR.NAZWA_HANDLOWA, PR.PRODUCENT, "
                    "PR.SWW, PR.VAT, ID.JM, PR.JM_EWID, PR.ILOSC_W_OPAK "
                    "FROM PozycjaObrotu P JOIN WMagazynie WM ON WM.KLUCZ = P.WMAGAZYNIE "
                    "LEFT JOIN Produkty PR ON PR.KLUCZ = WM.PRODUKT LEFT JOIN Indeks ID ON ID.KLUCZ = WM.MATERIAL "
                    "WHERE P.OBROTYMAGAZYNU = ? AND NOT EXISTS (SELECT 1 FROM SpecyfikacjaFaktury SF "
                    "WHERE SF.POZYCJAOBROTU = P.KLUCZ) ORDER BY P.POZYCJA";
    q.Params = {Variant(obrot)};
    q.Open();
    // Thrown before the first line is created, so an invoice with nothing to take stays as it was.
    if (q.IsEmpty())
        throw Error(KomunikatySprzedazy::BrakPozycjiDoPobrania);
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    const bool sprzedaz = TypDefinicji() == "F";
    int linie = 0;
    BezKontrolek bez(s);
    for (q.First(); !q.Eof(); q.Next()) {
        NowaPozSpecyfikacji(0, true);
        // A fallback rate: a product with its own VAT replaces it further down.
        s.FieldByName("TYPVAT").SetAsString(typVat);
        s.QelCalculateEnable();
        // The discount goes only onto sales lines, and a null one leaves the field as the new line
        // has it.
        if (sprzedaz && !bonifikata.IsNull())
            s.FieldByName("BONIFIKATA").SetValue(bonifikata);
        if (cennik != 0)
            s.FieldByName("CENNIK").SetAsInteger(cennik);
        // The goods of the movement line: its lot, taken from stock by the
        // warehouse document, not by the invoice.
        const Decimal wOpak = FieldDecimal(q, "ILOSC_W_OPAK", kMiejscaIlosci);
        // A pack size of zero or less counts as 1, both in the field and in the price below, so
        // the two agree.
        const bool opakowanie = Decimal(0, kMiejscaIlosci) < wOpak;
        s.FieldByName("WMAGAZYNIE").SetAsInteger(FieldInt(q, "WMAGAZYNIE"));
        s.FieldByName("ZDJETOZESTANU").SetAsString("N");
        s.FieldByName("ILOSC_W_OPAK").SetValue(Variant(opakowanie ? wOpak : Decimal(1, 0)));
        s.FieldByName("ILOSC").SetValue(Variant(Decimal(0, kMiejscaIlosci)));
        const std::string nazwa = TrimmedText(q, "NAZWA_HANDLOWA"), producent = TrimmedText(q, "PRODUCENT");
        s.FieldByName("OPIS").SetAsString(!nazwa.empty() && !producent.empty() ? nazwa + ", " + producent : nazwa);
        s.FieldByName("SWW").SetAsString(TrimmedText(q, "SWW"));
        if (!TrimmedText(q, "VAT").empty())
            s.FieldByName("TYPVAT").SetAsString(TrimmedText(q, "VAT"));
        s.FieldByName("JM").SetAsString(TrimmedText(q, "JM"));
        s.FieldByName("JM_EWID").SetAsString(TrimmedText(q, "JM_EWID"));
        // CENA of the lot is multiplied up to the pack: 2.50 with 10 in a pack gives 25.00.
        const Decimal cenaOpak =
            Decimal::Product(FieldDecimal(q, "CENA", kMiejscaCeny), opakowanie ? wOpak : Decimal(1, 0), kMiejscaCeny);
        if (sprzedaz) {
            // Read back from the line, so the price is computed from the discount the field holds.
            // With 25.00 and a discount of 10 the line gets 25.00 × 90 / 100 = 22.50000; purchases
            // take the pack price unreduced.
            const Decimal b = bonifikata.IsNull() ? Decimal(0, 2) : FieldDecimal(s, "BONIFIKATA");
            s.FieldByName("CENA").SetValue(Variant(Decimal::Quotient(
                Decimal::Product(cenaOpak, Decimal::Difference(Decimal(100, 0), b, 2), 8), Decimal(100, 0), 5)));
        } else {
            s.FieldByName("CENA").SetValue(Variant(cenaOpak));
        }
        // The quantity is what the movement line's ILOSC exceeds ORYGILOSC by, to two places: 12
        // and 2 give 10.00.
        s.FieldByName("ILOSC_EWID")
            .SetValue(Variant(Decimal::Difference(FieldDecimal(q, "ILOSC", kMiejscaIlosci),
                                                  FieldDecimal(q, "ORYGILOSC", kMiejscaIlosci), 2)));
        s.FieldByName("OBROTYMAGAZYNU").SetAsInteger(obrot);
        // This key is what the NOT EXISTS of the query looks for; without it the next call would
        // bring the same movement line again.
        s.FieldByName("POZYCJAOBROTU").SetAsInteger(FieldInt(q, "KLUCZ"));
        SpecyfikacjaFakturyZapisz();
        ++linie;
    }
    return linie;
}

// Reads all lines first and writes afterwards, because a line's share depends on the other lines
// too. The inner block ends the first pass before UstawNarzuty walks the same data set again.
void TdmSprzedazZakupy::NarzutyDoPZ()
{
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    const TOpisDefDokksiegowego* d = Dokument().Definicja();
    std::vector<LiniaNarzutow> linie;
    {
        BezKontrolek bez(s);
        for (s.First(); !s.Eof(); s.Next()) {
            // UstawNarzuty skips the same lines, so one that points to an original neither enters
            // the split nor has its surcharge changed.
            if (FieldInt(s, "LPORYGINALU") != 0)
                continue;
            LiniaNarzutow l;
            l.Lp = static_cast<int>(FieldInt(s, "LP"));
            l.Netto = FieldDecimal(s, "NETTO");
            l.Brutto = FieldDecimal(s, "BRUTTO");
            l.VatKoszty = FieldDecimal(s, "VAT_KOSZTY");
            l.ZLotem = FieldInt(s, "WMAGAZYNIE") > 0;
            l.ZdjetoZeStanu = TrimmedText(s, "ZDJETOZESTANU") == "T";
            linie.push_back(l);
        }
    }
    const std::map<int, Decimal> udzialy = RozlozenieNarzutow(linie, d ? Trim(d->WartoscPZ) : std::string());
    UstawNarzuty([&](int lp) {
        // A line missing from the split gets 0, which also overwrites a surcharge left by an
        // earlier run.
        const auto i = udzialy.find(lp);
        return i == udzialy.end() ? Decimal(0, 2) : i->second;
    });
}

// Uses the same writer as the spreading, so exactly the lines that could receive a surcharge are
// set back to 0.
void TdmSprzedazZakupy::UsunNarzutyDoPZ()
{
    UstawNarzuty([](int) { return Decimal(0, 2); });
}

// Asks narzut for the value by LP, for lines that hold a lot and do not point to an original.
// Lines are posted one by one in the data set and sent to the database together at the end.
void TdmSprzedazZakupy::UstawNarzuty(const std::function<Decimal(int lp)>& narzut)
{
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    BezKontrolek bez(s);
    try {
        for (s.First(); !s.Eof(); s.Next()) {
            if (FieldInt(s, "WMAGAZYNIE") <= 0 || FieldInt(s, "LPORYGINALU") != 0)
                continue;
            s.Edit();
            s.FieldByName("NARZUTY").SetValue(Variant(narzut(static_cast<int>(FieldInt(s, "LP")))));
            // The receipt's value follows the surcharge as the line is posted.
            s.Post();
        }
        // With no pending change, nothing is sent.
        if (s.ChangeCount() > 0)
            s.ApplyUpdates(0);
    } catch (...) {
        // Only an edit still open is dropped here, so the data set does not stay in edit mode; the
        // exception then goes on to the caller, who owns the transaction.
        if (Editing(s))
            s.Cancel();
        throw;
    }
}

} // namespace qel
