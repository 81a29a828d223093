/*
 * Turns a payment row into plain data and moves it onto an invoice line or off it again.
 * ERozliczenieZWiersza takes the snapshot, CenaPlatnosci settles which price item it stands for,
 * and PobierzEPlatnosc calls that while filling the line. The line's EROZLICZENIE then holds the
 * payment's key until UsunEPlatnosc clears it. No function here posts the line, so saving or
 * cancelling stays with the caller.
 */
#include "EPlatnosciFaktury.h"

#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dSystem.h"

#include <algorithm>

namespace qel {

namespace K = KomunikatyEPlatnosci;

ERozliczenieFaktury ERozliczenieZWiersza(TQelClientDataSet& e)
{
    ERozliczenieFaktury p;
    p.Klucz = FieldInt(e, "KLUCZ");
    p.IdCennik = FieldInt(e, "ID_CENNIK");
    p.IdCena = FieldInt(e, "ID_CENA");
    p.Dzialanie = TrimmedText(e, "DZIALANIE");
    p.Opis = FieldTextIfPresent(e, "Opis");
    p.Ilosc = FieldNumber(e, "ILOSC");
    p.Winien = FieldNumber(e, "WINIEN");
    p.Ma = FieldNumber(e, "MA");
    return p;
}

void NowaEPlatnosc(const std::function<std::int64_t(const std::string&)>& wybierzFilie,
                   const std::function<bool(std::int64_t)>& utworz)
{
    // The branch is asked for first, so an exception from the choice leaves before utworz is
    // called and before a message appears.
    const std::int64_t filia = wybierzFilie(K::WybierzFilie);
    InfoMessage(utworz(filia) ? K::Utworzono : K::Nierozpoznany);
}

// The payment's own pair counts only when both keys are above 0: list 3 with item 0 falls through
// to the action. If several price items share the action, the lowest klucz wins, which keeps the
// answer repeatable.
CenaEPlatnosci CenaPlatnosci(TdmSystem& system, const ERozliczenieFaktury& platnosc)
{
    if (platnosc.IdCennik > 0 && platnosc.IdCena > 0)
        return {platnosc.IdCennik, platnosc.IdCena};
    if (platnosc.Dzialanie.empty())
        return {};
    TQelClientDataSet q;
    q.SetProvider(&system.GeneralProvider());
    q.QuickExecSQL("SELECT FIRST 1 klucz, cennik FROM CenySprzedazy WHERE TeleDzialanie = ? ORDER BY klucz", {},
                   {Variant(platnosc.Dzialanie)});
    CenaEPlatnosci c;
    if (!q.IsEmpty())
        c = {FieldInt(q, "CENNIK"), FieldInt(q, "KLUCZ")};
    q.Close();
    return c;
}

void PobierzEPlatnosc(TdmSystem& system, TQelClientDataSet& s, const ERozliczenieFaktury& p,
                      const std::vector<std::int64_t>& cennikiRejestru)
{
    if (p.IdCennik > 0 && p.IdCena > 0) {
        // Compared before Edit, so a refusal leaves the line unchanged. A key of 0 on the line
        // conflicts with nothing: for a payment naming list 4 and item 12, a line with list 0 and
        // item 12 passes, one with list 5 raises.
        const std::int64_t cennik = FieldInt(s, "CENNIK"), cena = FieldInt(s, "POZYCJACENNIKA");
        if ((cennik > 0 && cennik != p.IdCennik) || (cena > 0 && cena != p.IdCena))
            throw Error(K::Niezgodnosc);
    }
    const CenaEPlatnosci c = CenaPlatnosci(system, p);
    if (!Editing(s))
        s.Edit();
    // An empty register list allows no price list; the line then loses both keys but still takes
    // the amounts below.
    const bool dozwolony = c.Cennik > 0 && c.Cena > 0 &&
                           std::find(cennikiRejestru.begin(), cennikiRejestru.end(), c.Cennik) != cennikiRejestru.end();
    if (dozwolony) {
        TQelClientDataSet q;
        q.SetProvider(&system.GeneralProvider());
        q.QuickExecSQL("SELECT vat, Sww, JM FROM CenySprzedazy WHERE klucz = ?", {}, {Variant(c.Cena)});
        s.FieldByName("CENNIK").SetAsInteger(c.Cennik);
        s.FieldByName("POZYCJACENNIKA").SetAsInteger(c.Cena);
        if (!q.IsEmpty()) {
            s.FieldByName("TYPVAT").SetValue(q.FieldByName("VAT").Value());
            s.FieldByName("SWW").SetValue(q.FieldByName("SWW").Value());
            s.FieldByName("JM").SetValue(q.FieldByName("JM").Value());
        }
        q.Close();
        const Variant zaklad =
            FirstValue(q, "SELECT FIRST 1 zaklad FROM JednostkiWykonujace WHERE CenaSprzedazy = ? ORDER BY zaklad",
                       {Variant(c.Cena)});
        // Without a unit for the price item the line keeps the ZAKLAD it had.
        if (!zaklad.IsNull() && zaklad.AsInteger() > 0)
            s.FieldByName("ZAKLAD").SetAsInteger(zaklad.AsInteger());
    } else {
        s.FieldByName("POZYCJACENNIKA").Clear();
        s.FieldByName("CENNIK").Clear();
    }
    s.FieldByName("OPIS").SetAsString(p.Opis);
    s.FieldByName("ILOSC").SetAsFloat(p.Ilosc);
    s.FieldByName("BRUTTO").SetAsFloat(p.Ma);
    s.FieldByName("EROZLICZENIE").SetAsInteger(p.Klucz);
    s.FieldByName("EZAPLATA").SetAsFloat(p.Ma);
    // The discount is the amount due less the amount paid: WINIEN 100 and MA 80 note 20. Otherwise
    // DANE is not touched.
    if (p.Ma < p.Winien)
        s.FieldByName("DANE").SetAsString(std::string(K::Rabat) + FormatNumber(p.Winien - p.Ma, "### ##0.00") +
                                          " zł");
}

// Only the link and the paid amount are cleared; price item, quantity and gross stay as they are
// on the line.
void UsunEPlatnosc(TQelClientDataSet& s)
{
    if (!Editing(s))
        s.Edit();
    s.FieldByName("EROZLICZENIE").Clear();
    s.FieldByName("EZAPLATA").Clear();
}

} // namespace qel
