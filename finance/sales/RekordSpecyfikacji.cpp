/*
 * Copies the columns of a data set's current row into the amounts record, one function for the
 * document header and one for an invoice line. Each writes only its own fields, so both can fill
 * the same record, in either order.
 */
#include "RekordSpecyfikacji.h"

#include "QelFieldValues.h"

namespace qel {

namespace {

// A null key reads 0, so the record does not tell "no key" from a stored 0.
std::int64_t Klucz(TQelClientDataSet& ds, const char* pole)
{
    DataSetField& f = ds.FieldByName(pole);
    return f.IsNull() ? 0 : f.AsInteger();
}

} // namespace

// WltPLN is not written here; a reused record keeps its old value there.
void SpecyfikacjaDoRekordu(TQelClientDataSet& linia, bool sprzedaz, TRekordSpecyfikacji& rekord)
{
    rekord.Netto = FieldDecimal(linia, "NETTO", 4);
    rekord.TypVat = TrimmedText(linia, "TYPVAT");
    rekord.RozliczenieVat = TrimmedText(linia, "VATTYP");
    rekord.DlaUrzedu = TrimmedText(linia, "DLAURZEDU");
    if (rekord.DlaUrzedu.empty())
        rekord.DlaUrzedu = sprzedaz ? "FP" : "ZP";
    rekord.WierszVat7 = TrimmedText(linia, "WIERSZVAT7");
    rekord.Vat = FieldDecimal(linia, "VAT");
    rekord.VatKoszty = FieldDecimal(linia, "VAT_KOSZTY");
    rekord.Brutto = FieldDecimal(linia, "BRUTTO");
    rekord.Bonifikata = FieldDecimal(linia, "BONIFIKATA");
    rekord.Ilosc_ewid = FieldDecimal(linia, "ILOSC_EWID", 6);
    // This column may be absent from the data set; the record then keeps the WartoscWZ it had.
    if (DataSetField* wz = linia.FindField("WartoscWZ"))
        rekord.WartoscWZ = wz->IsNull() ? Decimal(0, 2) : wz->Value().AsDecimal(2);
    rekord.ZdjetoZeStanu = TrimmedText(linia, "ZDJETOZESTANU");
    rekord.Zaklad = Klucz(linia, "ZAKLAD");
    rekord.Cennik = Klucz(linia, "CENNIK");
    rekord.PozCennika = Klucz(linia, "POZYCJACENNIKA");
    rekord.Klasyfikacja1 = Klucz(linia, "KLASYFIKACJA1");
    rekord.Klasyfikacja2 = Klucz(linia, "KLASYFIKACJA2");
    rekord.Klasyfikacja3 = Klucz(linia, "KLASYFIKACJA3");
    rekord.WltNetto = FieldDecimal(linia, "WLT_NETTO", 4);
    rekord.EZaplata = FieldDecimal(linia, "EZAPLATA");
    // LPORYGINALU 3 gives -1; null or 0 gives 1.
    rekord.Znak = Klucz(linia, "LPORYGINALU") >= 1 ? -1 : 1;
}

void NaglowekDoRekordu(TQelClientDataSet& naglowek, TRekordSpecyfikacji& rekord)
{
    rekord.UC_PVAT = FieldDecimal(naglowek, "UC_PODSTAWA_VAT");
    rekord.UC_VAT = FieldDecimal(naglowek, "UC_VAT");
    rekord.Zaplata = FieldDecimal(naglowek, "ZAPLATA");
}

} // namespace qel
