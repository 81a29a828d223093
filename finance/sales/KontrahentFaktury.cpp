/*
 * Collects a contractor's payment terms and price kinds from the firm or its contract, then writes
 * them into the invoice header. DaneZFirmy and PlatnoscZUmowy only read; UstawDaneKontrahenta
 * writes the values that are set. An unset value means the header keeps what it has, which differs
 * from a set but empty one.
 */
#include "KontrahentFaktury.h"

#include "QelText.h"
#include "dDokumentyKsiegowe.h"
#include "dFirmy.h"
#include "dUmowyStale.h"

namespace qel {

DaneKontrahentaFaktury DaneZFirmy(TdmFirmy& firmy, TdmUmowyStale& umowy, bool zakup, int rok, int miesiac)
{
    DaneKontrahentaFaktury d;
    const std::int64_t firma = firmy.KluczFirmy();
    if (firma <= 0 || !firmy.Firmy.Active() || firmy.Firmy.IsEmpty())
        return d;
    const std::string typ = Trim(firmy.FirmyMemo.FieldByName("TypPlatnosci").AsString());
    if (!typ.empty())
        d.TypPlatnosci = typ;
    const std::int64_t termin = firmy.FirmyMemo.FieldByName("TerminPlat").AsInteger();
    if (termin > 0)
        d.TerminPlat = static_cast<int>(termin);
    // Set for purchases even when the firm's field is empty, so the header's earlier mark is then
    // overwritten.
    if (zakup)
        d.SplitPayment = firmy.Firmy.FieldByName("SPLITPAYMENT").AsString();
    std::string rodzaje = Trim(firmy.FirmyMemo.FieldByName("RodzajeCen").AsString());
    // The contracts of the month are asked only when the firm names no price kinds. The outcome is
    // set even if still empty, which clears an earlier list in the header.
    if (rodzaje.empty())
        rodzaje = umowy.RodzajeCenUmowWMiesiacu(firma, rok, miesiac);
    d.RodzajeCen = rodzaje;
    return d;
}

DaneKontrahentaFaktury PlatnoscZUmowy(TdmUmowyStale& umowy, std::int64_t firma, TDateTime dataWystawienia)
{
    DaneKontrahentaFaktury d;
    std::string typ;
    int termin = 0;
    // Type and term are set together or not at all, so a contract's term never joins another
    // source's type.
    if (firma > 0 && umowy.PlatnoscJedynejUmowy(firma, dataWystawienia, typ, termin)) {
        d.TypPlatnosci = typ;
        d.TerminPlat = termin;
    }
    return d;
}

void UstawDaneKontrahenta(TdmDokumentyKsiegowe& modul, const DaneKontrahentaFaktury& dane)
{
    // The header is neither put in edit nor posted here; both are left to the caller.
    TQelClientDataSet& n = modul.DokumentyKsiegowe;
    if (dane.TerminPlat)
        n.FieldByName("TERMIN_PLAT").SetAsInteger(*dane.TerminPlat);
    if (dane.SplitPayment)
        n.FieldByName("SPLITPAYMENT").SetAsString(*dane.SplitPayment);
    // Leaves early so that the memo is not edited and posted when there is nothing to put in it.
    if (!dane.TypPlatnosci && !dane.RodzajeCen)
        return;
    // The memo values go into the header's DANE text.
    TQelMemoRecordDataSet& memo = modul.DokumentyKsiegoweMemo;
    memo.Edit();
    if (dane.TypPlatnosci)
        memo.FieldByName("TypPlatnosci").SetAsString(*dane.TypPlatnosci);
    if (dane.RodzajeCen)
        memo.FieldByName("RodzajeCen").SetAsString(*dane.RodzajeCen);
    memo.Post();
}

} // namespace qel
