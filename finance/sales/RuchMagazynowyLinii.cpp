// The stock a sales or purchase invoice line moves: one warehouse document
// ("WZ" for a sale, "PZ" otherwise) per warehouse and invoice, its items
// made or reused through the warehouse facade, and the items taken back
// when their lines are deleted. Everything runs inside the line save's
// transaction, so a refusal takes back the line, the header and the stock
// together.
#include "dSprzedazZakupy.h"

#include "OpisyDefinicji.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelText.h"
#include "dStanyMagazynowe.h"
#include "oMagazynu.h"

namespace qel {

namespace {

// A field missing from the data set reads 0 just like a null one, so the tests below treat both as
// "none".
std::int64_t Klucz(TQelClientDataSet& ds, const char* pole)
{
    DataSetField* f = ds.FindField(pole);
    return !f || f->IsNull() ? 0 : f->AsInteger();
}

} // namespace

// A line moves stock when it names a stock lot, or on a purchase at least a product, for which a
// lot can still be created. It must also be marked "T" in ZDJETOZESTANU and be a counted line.
bool TdmSprzedazZakupy::PozycjaRuchuMagazynu()
{
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    if (!FobjMagazynu || !PozycjaLiczona() || TrimmedText(s, "ZDJETOZESTANU") != "T")
        return false;
    return Klucz(s, "WMAGAZYNIE") >= 1 || (TypDefinicji() == "Z" && Klucz(s, "PRODUKT") >= 1);
}

void TdmSprzedazZakupy::UstawMagazyn(std::int64_t magazyn)
{
    TQelClientDataSet& h = Naglowek();
    TobjMagazynu& o = *FobjMagazynu;
    // The facade is pointed at the warehouse for the header's year and month, and a closed month
    // is refused before any stock document is touched.
    o.UstawDaneMagazynu(magazyn, static_cast<int>(FieldInt(h, "ROK")), static_cast<int>(FieldInt(h, "MIESIAC")));
    if (!o.MagazynOtwarty())
        throw Error(KomunikatySprzedazy::MiesiacZamkniety);
}

// Creates or updates the stock item of the current line and writes the keys of document, item and
// lot back into the line. With those keys a later save of the same line edits its item instead of
// adding a second one.
void TdmSprzedazZakupy::RuchMagazynowyLinii()
{
    if (!PozycjaRuchuMagazynu())
        return;
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    TQelClientDataSet& h = Naglowek();
    TobjMagazynu& o = *FobjMagazynu;
    TdmDokumentyMagazynowe& dm = o.dmDokumentyMagazynowe();
    const bool sprzedaz = TypDefinicji() == "F";
    std::int64_t magazyn = Klucz(s, "Magazyn");
    // A line without a warehouse of its own takes the one of its price list, or 0 when that gives
    // none.
    if (magazyn == 0) {
        const Variant z = FirstValue(zapytanie_, "SELECT zaklad FROM CennikiSprzedazy WHERE klucz = ?",
                                     {Variant(Klucz(s, "CENNIK"))});
        magazyn = z.IsNull() ? 0 : z.AsInteger();
    }
    UstawMagazyn(magazyn);
    // Direction and type are set before a document may be appended below.
    o.SetPrzych_rozch(sprzedaz ? "-" : "+");
    o.SetTyp_dokum(sprzedaz ? "WZ" : "PZ");
    o.SetPodTyp_dokum("XXX");
    const std::int64_t dokument = FieldInt(h, "KLUCZ");
    std::int64_t obrot = Klucz(s, "OBROTYMAGAZYNU");
    // The line's own document comes first; otherwise one already made for this invoice and
    // warehouse is reused, so several lines share it.
    if (obrot == 0) {
        const Variant v = FirstValue(zapytanie_, "SELECT klucz FROM ObrotyMagazynu WHERE do_faktury = ? AND zaklad = ?",
                                     {Variant(dokument), Variant(magazyn)});
        obrot = v.IsNull() ? 0 : v.AsInteger();
    }
    try {
        if (obrot == 0) {
            dm.ObrotyMagazynuAppend(true);
            TQelClientDataSet& w = dm.ObrotyMagazynu;
            w.FieldByName("DATA_WYST").SetValue(h.FieldByName("DATA_REJ").Value());
            w.FieldByName("OPIS").SetValue(h.FieldByName("OPIS").Value());
            w.FieldByName("DO_FAKTURY").SetAsInteger(dokument);
            if (FieldInt(h, "FIRMA") > 0)
                w.FieldByName("FIRMA").SetAsInteger(FieldInt(h, "FIRMA"));
            // The document is saved before its items are opened, because they are opened by its
            // key.
            dm.ObrotyMagazynuZapisz();
            obrot = FieldInt(w, "KLUCZ");
        } else {
            dm.ObrotyMagazynuOtworz(obrot);
        }
        dm.PozycjaObrotuOtworz(obrot);
        s.FieldByName("OBROTYMAGAZYNU").SetAsInteger(obrot);
        TQelClientDataSet& p = dm.PozycjaObrotu;
        const std::int64_t pozycja = Klucz(s, "POZYCJAOBROTU");
        if (pozycja > 0) {
            // The line names an item that is not in its document: the save stops instead of adding
            // another.
            if (!p.Locate("KLUCZ", {Variant(pozycja)}))
                throw Error(KomunikatySprzedazy::BrakPozycjiObrotu);
            p.Edit();
        } else {
            const Variant material = s.FieldByName("Material").Value();
            dm.PozycjaObrotuAppend(0, false);
            s.FieldByName("POZYCJAOBROTU").SetAsInteger(FieldInt(p, "KLUCZ"));
            p.FieldByName("MATERIAL").SetValue(material);
            std::int64_t partia = Klucz(s, "WMAGAZYNIE");
            // Only a purchase gets here, since PozycjaRuchuMagazynu demands a lot on any other
            // line.
            if (partia == 0) {
                // A product bought without a stock lot gets one.
                TdmStanyMagazynowe& st = o.dmStanyMagazynowe();
                st.WMagazynieAppend();
                st.WMagazynie.FieldByName("PRODUKT").SetAsInteger(Klucz(s, "PRODUKT"));
                st.WMagazynie.FieldByName("MATERIAL").SetValue(material);
                st.WMagazynieZapisz();
                partia = FieldInt(st.WMagazynie, "KLUCZ");
                s.FieldByName("WMAGAZYNIE").SetAsInteger(partia);
            }
            p.FieldByName("WMAGAZYNIE").SetAsInteger(partia);
        }
        // Stock is kept in the stock unit, so the item takes ILOSC_EWID and not the invoice's
        // ILOSC.
        p.FieldByName("ILOSC").SetValue(Variant(FieldDecimal(s, "ILOSC_EWID", 6)));
        // Only a receipt gets its value from the invoice. With NETTO 100.00, BRUTTO 123.00,
        // NARZUTY 5.00 and VAT_KOSZTY 9.20, the rule "B" gives 128.00, "K" gives 114.20, and any
        // other or a missing definition 105.00.
        if (!sprzedaz) {
            const TOpisDefDokksiegowego* d = Dokument().Definicja();
            const std::string regula = d ? Trim(d->WartoscPZ) : std::string();
            Decimal w = Decimal::Sum(regula == "B" ? FieldDecimal(s, "BRUTTO") : FieldDecimal(s, "NETTO"),
                                     FieldDecimal(s, "NARZUTY"), 2);
            if (regula == "K")
                w = Decimal::Sum(w, FieldDecimal(s, "VAT_KOSZTY"), 2);
            p.FieldByName("WARTOSC").SetValue(Variant(w));
        }
        dm.PozycjaObrotuZapisz(true);
    } catch (...) {
        // The open item is cancelled before its document, and the error goes on so that the
        // surrounding transaction can be undone.
        dm.PozycjaObrotuAnuluj();
        dm.ObrotyMagazynuAnuluj();
        throw;
    }
}

// Runs while the line still exists, because its keys are gone after the delete. They wait in FWZ
// and FPozycjaWZ for PoUsunieciuZMagazynu; zeros there mean no stock to take back.
void TdmSprzedazZakupy::PrzedUsunieciemZMagazynu()
{
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    FWZ = 0;
    FPozycjaWZ = 0;
    if (!FobjMagazynu || !PozycjaLiczona() || Klucz(s, "WMAGAZYNIE") <= 0 || TrimmedText(s, "ZDJETOZESTANU") != "T")
        return;
    // A closed month throws here, before the keys are noted, so both stay 0.
    UstawMagazyn(Klucz(s, "Magazyn"));
    FWZ = Klucz(s, "OBROTYMAGAZYNU");
    FPozycjaWZ = Klucz(s, "POZYCJAOBROTU");
}

void TdmSprzedazZakupy::PoUsunieciuZMagazynu()
{
    if (FWZ <= 0 || FPozycjaWZ <= 0)
        return;
    const std::int64_t obrot = FWZ, pozycja = FPozycjaWZ;
    // Cleared before the work starts, so an error below cannot leave the keys for the next
    // deletion.
    FWZ = FPozycjaWZ = 0;
    TdmDokumentyMagazynowe& dm = FobjMagazynu->dmDokumentyMagazynowe();
    // The line's deletion is sent first; the stock item goes only after the line that points at
    // it.
    SpecyfikacjaFaktury.ApplyUpdates(0);
    dm.ObrotyMagazynuOtworz(obrot);
    dm.PozycjaObrotuOtworz(obrot);
    if (!dm.PozycjaObrotu.Locate("KLUCZ", {Variant(pozycja)}))
        throw Error(KomunikatySprzedazy::BrakPozycjiObrotu);
    dm.PozycjaObrotuUsun(true);
    // Opened again so that the check sees what is left after the removal. A document whose last
    // item went is deleted too; one still shared by other lines stays.
    dm.PozycjaObrotuOtworz(obrot);
    if (dm.PozycjaObrotu.IsEmpty()) {
        dm.ObrotyMagazynuOtworz(obrot);
        dm.ObrotyMagazynuUsun();
    }
}

} // namespace qel
