/*
 * Finds what is left of each prepaid line and books it as negative lines on the current final
 * invoice. RozliczenieZaliczki reads the rests under the lock, sets the guards and adds lines one
 * by one; Potracenie decides the amounts of each. Every saved line lowers the header's RAZEM,
 * which limits the next one, so lines are taken in LP order until the invoice or the prepayment is
 * used up.
 */
#include "RozliczenieZaliczki.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelSessions.h"
#include "QelText.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"

namespace qel {

namespace {

const Decimal kZero{0, 2};
const Decimal kProg{1, 4};   // 0.0001

// The guards of the line rules set while the deduction fills its lines,
// cleared on every path.
struct StrazeZaliczki {
    TdmSprzedazZakupy& s;
    explicit StrazeZaliczki(TdmSprzedazZakupy& m) : s(m)
    {
        s.SetZmianyWartosci(true);
        s.SetZmianyVat(true);
        s.SetImportSpecyfikacji(true);
    }
    // Sets the flags to false instead of restoring earlier values, so the caller should not be
    // relying on one of them when this object is created.
    ~StrazeZaliczki()
    {
        s.SetZmianyWartosci(false);
        s.SetZmianyVat(false);
        s.SetImportSpecyfikacji(false);
    }
    StrazeZaliczki(const StrazeZaliczki&) = delete;
    StrazeZaliczki& operator=(const StrazeZaliczki&) = delete;
};

} // namespace

KwotyPotracenia Potracenie(const PozycjaZaliczki& p, const Decimal& razem)
{
    KwotyPotracenia k;
    // Nothing left on either side gives all zeros, which DodajPozycjeZaliczki takes as no line to
    // add.
    if (!(kZero < p.PozostaloBrutto) || !(kZero < razem))
        return k;
    if (!(razem < p.PozostaloBrutto)) {
        // The whole rest: its own net and VAT.
        k.Brutto = p.PozostaloBrutto;
        // Taking the remaining net and VAT as they are brings both down to exactly zero, whatever
        // earlier partial deductions rounded.
        k.Netto = p.PozostaloNetto;
        k.Vat = p.PozostaloVat;
        return k;
    }
    k.Brutto = razem.Rescaled(2);
    // A prepaid line of 100.00 net and 123.00 gross against RAZEM 50.00 gives net 5000 / 123 =
    // 40.65 and VAT 9.35. A zero gross cannot divide, so the whole amount then counts as net.
    k.Netto = p.Brutto.IsZero()
                  ? k.Brutto
                  : Decimal::Quotient(Decimal::Product(k.Brutto, p.Netto, 8), p.Brutto, 2);
    k.Vat = Decimal::Difference(k.Brutto, k.Netto, 2);
    return k;
}

// Every transaction deducting the same prepayment must lock this same name; invoice 15 gives
// "FAKTURAZALICZKOWA.15".
std::string BlokadaZaliczki(std::int64_t fraZal) { return "FAKTURAZALICZKOWA." + std::to_string(fraZal); }

std::vector<PozycjaZaliczki> PozycjeZaliczkiDoRozliczenia(TdmSystem& system, std::int64_t fraZal)
{
    // The lock comes before the query, so a second transaction sums the deductions only after the
    // first has finished. Outside a write transaction the list is read without a lock and may be
    // out of date by the time it is used.
    if (system.WriteTransactionOpen())
        LockResourceInTransaction(system, BlokadaZaliczki(fraZal));
    TQelClientDataSet q;
    q.SetProvider(&system.GeneralProvider());
    q.QuickExecSQL("SELECT S.LP, S.NETTO, S.VAT, S.BRUTTO, S.SWW, S.TYPVAT, S.TYPCENY, "
                   "(SELECT SUM(D.NETTO) FROM SPECYFIKACJAFAKTURY D WHERE D.FRA_ZAL = S.DOKUMENT AND "
                   "D.LP_ZAL = S.LP) AS DNETTO, "
                   "(SELECT SUM(D.VAT) FROM SPECYFIKACJAFAKTURY D WHERE D.FRA_ZAL = S.DOKUMENT AND "
                   "D.LP_ZAL = S.LP) AS DVAT, "
                   "(SELECT SUM(D.BRUTTO) FROM SPECYFIKACJAFAKTURY D WHERE D.FRA_ZAL = S.DOKUMENT AND "
                   "D.LP_ZAL = S.LP) AS DBRUTTO "
                   "FROM SPECYFIKACJAFAKTURY S WHERE S.DOKUMENT = ? AND S.CENNIK = -1 ORDER BY S.LP",
                   {}, {Variant(fraZal)});
    std::vector<PozycjaZaliczki> wynik;
    for (q.First(); !q.Eof(); q.Next()) {
        PozycjaZaliczki p;
        p.Lp = static_cast<int>(FieldInt(q, "LP"));
        p.Netto = FieldDecimal(q, "NETTO");
        p.Vat = FieldDecimal(q, "VAT");
        p.Brutto = FieldDecimal(q, "BRUTTO");
        // Deductions are stored negative, so adding them gives the rest: 123.00 + (-50.00) =
        // 73.00.
        p.PozostaloNetto = Decimal::Sum(p.Netto, FieldDecimal(q, "DNETTO"), 2);
        p.PozostaloVat = Decimal::Sum(p.Vat, FieldDecimal(q, "DVAT"), 2);
        p.PozostaloBrutto = Decimal::Sum(p.Brutto, FieldDecimal(q, "DBRUTTO"), 2);
        p.Sww = TrimmedText(q, "SWW");
        p.TypVat = TrimmedText(q, "TYPVAT");
        p.TypCeny = TrimmedText(q, "TYPCENY");
        // Used-up lines drop out here. So does a deduction line found on this invoice, which also
        // has CENNIK -1 but a negative gross.
        if (kProg < p.PozostaloBrutto.Rescaled(4))
            wynik.push_back(p);
    }
    q.Close();
    return wynik;
}

void DodajPozycjeZaliczki(TdmSprzedazZakupy& sprzedaz, std::int64_t fraZal, const std::string& symbol,
                          const PozycjaZaliczki& pozycja)
{
    TQelClientDataSet& h = sprzedaz.dmDokumentyKsiegowe()->DokumentyKsiegowe;
    // RAZEM is read at this moment, so it must already include the lines saved before.
    const KwotyPotracenia k = Potracenie(pozycja, FieldDecimal(h, "RAZEM"));
    if (k.Brutto.IsZero())
        return;
    TQelClientDataSet& s = sprzedaz.SpecyfikacjaFaktury;
    sprzedaz.NowaPozSpecyfikacji(0, true);
    s.QelCalculateEnable();
    try {
        // Expects the guards of StrazeZaliczki to be on. Without them the price list rule would
        // empty the line, and the net rule would put its own VAT and gross over those from
        // Potracenie.
        s.FieldByName("CENNIK").SetAsInteger(-1);
        s.FieldByName("FRA_ZAL").SetAsInteger(fraZal);
        s.FieldByName("LP_ZAL").SetAsInteger(pozycja.Lp);
        s.FieldByName("OPIS").SetAsString(std::string(KomunikatyZaliczki::Przedplata) + symbol +
                                          KomunikatyZaliczki::Pozycja + std::to_string(pozycja.Lp));
        s.FieldByName("SWW").SetAsString(pozycja.Sww);
        s.FieldByName("TYPVAT").SetAsString(pozycja.TypVat);
        s.FieldByName("TYPCENY").SetAsString(pozycja.TypCeny.empty() ? std::string("N") : pozycja.TypCeny);
        // The minus sign is what lowers the rest when PozycjeZaliczkiDoRozliczenia next sums the
        // lines pointing here.
        s.FieldByName("NETTO").SetValue(Variant(k.Netto.Negated()));
        s.FieldByName("VAT").SetValue(Variant(k.Vat.Negated()));
        s.FieldByName("BRUTTO").SetValue(Variant(k.Brutto.Negated()));
        sprzedaz.SpecyfikacjaFakturyZapisz();
    } catch (...) {
        // A line still being edited is dropped before the error goes on, so no half-filled line
        // stays open in the data set.
        if (Editing(s))
            s.Cancel();
        throw;
    }
}

int RozliczenieZaliczki(TdmSystem& system, TdmSprzedazZakupy& sprzedaz, std::int64_t fraZal,
                        const std::string& symbol)
{
    if (!sprzedaz.dmDokumentyKsiegowe())
        throw Error("Brak modułu dokumentów księgowych");
    // Required because the lock is taken only inside a write transaction.
    if (!system.WriteTransactionOpen())
        throw Error("Rozliczenie zaliczki poza transakcją zapisu");
    const std::vector<PozycjaZaliczki> pozycje = PozycjeZaliczkiDoRozliczenia(system, fraZal);
    if (pozycje.empty())
        return 0;
    TQelClientDataSet& h = sprzedaz.dmDokumentyKsiegowe()->DokumentyKsiegowe;
    StrazeZaliczki straze(sprzedaz);
    int dodane = 0;
    // With RAZEM 100.00 and rests of 60.00 and 80.00, the first line takes 60.00, RAZEM falls to
    // 40.00, and the second takes 40.00.
    for (const PozycjaZaliczki& p : pozycje) {
        // The header's totals follow each saved line.
        if (!(kZero < FieldDecimal(h, "RAZEM")))
            break;
        DodajPozycjeZaliczki(sprzedaz, fraZal, symbol, p);
        ++dodane;
    }
    return dodane;
}

} // namespace qel
