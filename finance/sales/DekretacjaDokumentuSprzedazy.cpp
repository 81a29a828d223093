// The posting of a sales or purchase document from its module: the
// document's values for the posting of a record, the three orders in which
// the owners post (the whole document; a line saved; a line deleted) and
// the writing of the booking data into the booking lines.
#include "DekretacjaSpecyfikacji.h"
#include "OpisyDefinicji.h"
#include "QelBezKontrolek.h"
#include "QelEwidencjaPomocnicza.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"

namespace qel {

// Hands out the definition that the postings gather in. Both pointers are tested here because
// ZapiszDekretacje later dereferences FdmDokumentyKsiegowe without a test of its own, so an owner
// must call this before it posts anything.
TOpisDefDokksiegowego& TdmSprzedazZakupy::DefinicjaDekretacji()
{
    if (!FdmDokumentyKsiegowe || !FOpisDefDokksiegowego)
        throw Error("Brak definicji dokumentu księgowego");
    return *FOpisDefDokksiegowego;
}

void TdmSprzedazZakupy::NaglowekDoRekordu(TRekordSpecyfikacji& ARekord) { qel::NaglowekDoRekordu(Naglowek(), ARekord); }

// Reads the invoice line the cursor stands on. The currency amounts are set last, so the values of
// this class's own methods are the ones that stay in the record.
void TdmSprzedazZakupy::SpecyfikacjaDoRekordu(TRekordSpecyfikacji& ARekord)
{
    qel::SpecyfikacjaDoRekordu(SpecyfikacjaFaktury, TypDefinicji() == "F", ARekord);
    ARekord.WltNetto = WartoscWalutowaPozycji();
    ARekord.WltPLN = WartoscPLNWaluty();
}

// Gathers the header's values into one object that serves every record of a posting. Its look-ups
// capture this and slownik by reference, so the result must not outlive either of them.
TDokumentDekretacji TdmSprzedazZakupy::DokumentDekretacji(const TSlownikCennika& slownik)
{
    TQelClientDataSet& h = Naglowek();
    TDokumentDekretacji d;
    d.Rok = static_cast<int>(FieldInt(h, "ROK"));
    d.Miesiac = static_cast<int>(FieldInt(h, "MIESIAC"));
    d.VatRok = static_cast<int>(FieldInt(h, "VATROK"));
    d.VatMiesiac = static_cast<int>(FieldInt(h, "VATMIESIAC"));
    d.TypDefinicji = TypDefinicji();
    d.TypDotyczy = TrimmedText(h, "TYPDOTYCZY");
    d.Firma = FieldInt(h, "FIRMA");
    d.Pacjent = FieldInt(h, "PACJENT");
    d.Zaklad = FieldInt(h, "ZAKLAD");
    d.KorektaVat = TrimmedText(h, "VATKOREKTA") == "T";
    d.RodzajDok = TrimmedText(h, "RODZAJDOK");
    d.TypPlatnosci = Trim(TQelParamList(FieldText(h, "DANE")).ReadAsString("Ogolne", "TypPlatnosci"));
    // A document without a firm, or a firm without a group, leaves the group empty; such a
    // document then passes only definition lines that set no group condition.
    if (d.Firma > 0) {
        const Variant g = FirstValue(zapytanie_, "SELECT GRUPA FROM FIRMY WHERE KLUCZ = ?", {Variant(d.Firma)});
        d.GrupaFirmy = g.IsNull() ? std::string() : Trim(g.AsString());
    }
    d.WltKraj = TrimmedText(h, "WLT_KRAJ");
    d.UcSad = TrimmedText(h, "UC_SAD");
    d.Symbol = FdmDokumentyKsiegowe ? FdmDokumentyKsiegowe->SymbolDekretacji() : std::string();
    // Evaluated when called, not when built: one object made before a loop still gives the name
    // from the line the cursor is on at that moment.
    d.NazwaPozycjiCennika = [this] {
        DataSetField* f = SpecyfikacjaFaktury.FindField("NazwaPozCennika");
        return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
    };
    d.NazwaCennika = [&slownik](std::int64_t cennik) {
        auto it = slownik.find(cennik);
        return it == slownik.end() ? std::string() : it->second;
    };
    d.EwidencjaPomocnicza = [this](const std::string& ident, int rok, int od, int doM) {
        return WierszeEwidencjiPomocniczej(zapytanie_, ident, rok, od, doM);
    };
    return d;
}

void TdmSprzedazZakupy::DekretujSpecyfikacje(int ATryb, const TRekordSpecyfikacji& ARekord,
                                             const TSlownikCennika& ASlownikCennika)
{
    DekretujRekord(DefinicjaDekretacji(), ATryb, ARekord, DokumentDekretacji(ASlownikCennika));
}

// Writes what the DekretujRekord calls have gathered. Postings of the whole document pass 1; those
// of a single line pass 0 and are renumbered afterwards.
void TdmSprzedazZakupy::ZapiszDekretacje(TOpisDefDokksiegowego& definicja, int czyszczenie)
{
    TdmDokumentyKsiegowe& m = *FdmDokumentyKsiegowe;
    m.Dekretuj(definicja, czyszczenie, false);
    if (czyszczenie == 0)
        m.PrzenumerujPK();
}

// Clears the old booking data, posts the header, then each line, and writes once at the end, so
// the header and all lines add up in the same definition.
void TdmSprzedazZakupy::DekretacjaDokumentu(const TSlownikCennika& ASlownikCennika)
{
    TOpisDefDokksiegowego& definicja = DefinicjaDekretacji();
    definicja.WyczyscKsiegowania(true);
    const TDokumentDekretacji dokument = DokumentDekretacji(ASlownikCennika);
    TRekordSpecyfikacji naglowek;
    NaglowekDoRekordu(naglowek);
    DekretujRekord(definicja, 1, naglowek, dokument);
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    if (s.Active()) {
        BezKontrolek bez(s);
        for (s.First(); !s.Eof(); s.Next()) {
            TRekordSpecyfikacji linia;
            SpecyfikacjaDoRekordu(linia);
            DekretujRekord(definicja, 1, linia, dokument);
        }
    }
    ZapiszDekretacje(definicja, 1);
}

void TdmSprzedazZakupy::SpecyfikacjaFakturyZapiszIDekretuj(const TSlownikCennika& ASlownikCennika)
{
    TOpisDefDokksiegowego& definicja = DefinicjaDekretacji();
    // Copied by value before the save starts, so the callback can take back the amounts as they
    // were before the edit.
    const TRekordSpecyfikacji przed = *FRekordSpecyfikacji;
    ZapiszSpecyfikacje([&] {
        definicja.WyczyscKsiegowania(true);
        const TDokumentDekretacji dokument = DokumentDekretacji(ASlownikCennika);
        TRekordSpecyfikacji po;
        SpecyfikacjaDoRekordu(po);
        // Takes back the old line, then posts the new one: a net of 100 changed to 120 gathers
        // -100 + 120 = 20. The new record goes last because symbol and description are
        // overwritten, not added, and must come from it.
        DekretujRekord(definicja, -1, przed, dokument);
        DekretujRekord(definicja, 1, po, dokument);
        ZapiszDekretacje(definicja, 0);
    });
}

void TdmSprzedazZakupy::SpecyfikacjaFakturyUsunIDekretuj(const TSlownikCennika& ASlownikCennika)
{
    TOpisDefDokksiegowego& definicja = DefinicjaDekretacji();
    // A deleted line has only a taking back, with no second posting; its values are read from the
    // current row inside the callback.
    UsunSpecyfikacje([&] {
        TRekordSpecyfikacji linia;
        SpecyfikacjaDoRekordu(linia);
        definicja.WyczyscKsiegowania(true);
        DekretujRekord(definicja, -1, linia, DokumentDekretacji(ASlownikCennika));
        ZapiszDekretacje(definicja, 0);
    });
}

} // namespace qel
