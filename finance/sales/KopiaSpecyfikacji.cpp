// The lines of a document filled from another document's lines: a copy of
// an invoice (ordinary lines), a correction restating the corrected lines
// ("before" lines, LPORYGINALU set) and repeating them as the lines to be
// edited ("after" lines), or the "before" lines only. A correction of lines
// that moved stock links its lines to warehouse correction documents: made
// here for the stock the corrected invoice moved itself, required for the
// stock moved by separate warehouse documents. Everything runs inside the
// caller's transaction; the caller posts the document afterwards.
#include "dSprzedazZakupy.h"

#include "FunkcjeMagazynu.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "SymboleDokumentow.h"
#include "dDokumentyKsiegowe.h"
#include "dSystem.h"
#include "dDokumentyMagazynowe.h"
#include "oMagazynu.h"

#include <utility>
#include <vector>

namespace qel {

namespace K = KomunikatySprzedazy;

namespace {

// An absent field and a null one both read as 0, so callers test for a real key with a single ">
// 0".
std::int64_t Klucz(TQelClientDataSet& ds, const char* pole)
{
    DataSetField* f = ds.FindField(pole);
    return !f || f->IsNull() ? 0 : f->AsInteger();
}

// The warehouse documents of the corrected invoice, in the order first met.
struct MapaObrotow {
    // Pairs of an original warehouse document and a value, searched one by one. In m1 the value is
    // the key of the existing correction document. In m2 it is first the warehouse of the line
    // and, after the second pass, the key of the correction document made for it.
    std::vector<std::pair<std::int64_t, std::int64_t>> wpisy;
    std::int64_t* Znajdz(std::int64_t obrot)
    {
        for (auto& [k, v] : wpisy)
            if (k == obrot)
                return &v;
        return nullptr;
    }
    // The first value for a document wins and later ones are ignored, so several lines of one
    // warehouse document give one entry. Adding may move the entries, so a pointer from Znajdz is
    // not to be kept across this call.
    void Dodaj(std::int64_t obrot, std::int64_t wartosc)
    {
        if (!Znajdz(obrot))
            wpisy.emplace_back(obrot, wartosc);
    }
};

} // namespace

// Throws when a document would correct itself or when another document already names the same
// original in VATORYGKLUCZ. The document being saved is left out of the search: with original 50
// and current 70, a row 60 pointing at 50 is refused, while row 70 itself can be saved again.
void TdmSprzedazZakupy::SprawdzKorygowanyDokument(std::int64_t oryginal, std::int64_t biezacy)
{
    // The test for a key above 0 lets an ordinary document through when both keys are still 0.
    if (oryginal > 0 && oryginal == biezacy)
        throw Error(K::KorygowanieSiebie);
    if (oryginal <= 0)
        return;
    // The corrected invoice's row is locked first: a correction another
    // workstation links to it at the same moment is either seen below or
    // waits for this transaction.
    if (system_.WriteTransactionOpen())
        ZBlokadaWiersza(zapytanie_, [&] {
            zapytanie_.QuickExecSQL("SELECT KLUCZ FROM DokumentyKsiegowe WHERE KLUCZ = ? WITH LOCK", {},
                                    {Variant(oryginal)});
        });
    zapytanie_.QuickExecSQL("SELECT FIRST 1 ZAKLAD, DEFINICJA, ROK, MIESIAC, ORYGINAL, TYP, TYP_DOKUM, NR_DOKUM "
                            "FROM DokumentyKsiegowe WHERE VATORYGKLUCZ = ? AND KLUCZ <> ? ORDER BY KLUCZ",
                            {}, {Variant(oryginal), Variant(biezacy)});
    if (zapytanie_.IsEmpty()) {
        zapytanie_.Close();
        return;
    }
    // The symbol is built from the row still open in the query, so this has to come before Close.
    const std::string symbol = SymbolDokumentuKsiegowegoZRekordu(zapytanie_, true);
    zapytanie_.Close();
    throw Error(std::string(K::JuzKorygowany) + symbol + K::ZnakKorekty);
}

// Reads the header values of the corrected document by key. When no row is found the result keeps
// its initial values except Symbol, which is asked for by key in either case.
DaneKorygowanego TdmSprzedazZakupy::DaneKorygowanegoDokumentu(std::int64_t klucz)
{
    DaneKorygowanego d;
    zapytanie_.QuickExecSQL("SELECT SYMBOL, DATA_WYST, ZAKLAD, DANE, FRASPLITPAYMENT, UMOWA_NFZ, KAPITACJA, "
                            "ODDZIAL_NFZ, TYP_RACH_NFZ, ROK_ROZL_NFZ, MIESIAC_ROZL_NFZ FROM DokumentyKsiegowe "
                            "WHERE KLUCZ = ?",
                            {}, {Variant(klucz)});
    if (!zapytanie_.IsEmpty()) {
        d.SymbolDostawcy = TrimmedText(zapytanie_, "SYMBOL");
        d.DataWyst = zapytanie_.FieldByName("DATA_WYST").Value();
        d.Zaklad = FieldInt(zapytanie_, "ZAKLAD");
        d.Dane = zapytanie_.FieldByName("DANE").IsNull() ? std::string() : zapytanie_.FieldByName("DANE").AsString();
        d.SplitPayment = zapytanie_.FieldByName("FRASPLITPAYMENT").Value();
        d.UmowaNfz = FieldInt(zapytanie_, "UMOWA_NFZ");
        d.Kapitacja = TrimmedText(zapytanie_, "KAPITACJA");
        d.OddzialNfz = zapytanie_.FieldByName("ODDZIAL_NFZ").Value();
        d.TypRachNfz = static_cast<int>(FieldInt(zapytanie_, "TYP_RACH_NFZ"));
        d.RokRozlNfz = static_cast<int>(FieldInt(zapytanie_, "ROK_ROZL_NFZ"));
        d.MiesiacRozlNfz = static_cast<int>(FieldInt(zapytanie_, "MIESIAC_ROZL_NFZ"));
    }
    zapytanie_.Close();
    d.Symbol = SymbolDokumentuKsiegowegoZKlucza(klucz);
    return d;
}

// With kopiowanie the source is zrodloKopii and each source line gives one new line; otherwise it
// is the header's VATORYGKLUCZ and the work goes in up to three passes. tylkoOryginal stops after
// the "before" lines. ZerujKorekte zeroes the quantity and amounts of lines made by kopia(false),
// which includes plain copies.
void TdmSprzedazZakupy::KopiujSpecyfikacjeFaktury(bool ZerujKorekte, bool kopiowanie, bool tylkoOryginal,
                                                  std::int64_t zrodloKopii)
{
    TQelClientDataSet& h = Naglowek();
    TQelClientDataSet& s = SpecyfikacjaFaktury;
    const std::int64_t dokument = FieldInt(h, "KLUCZ");
    const std::int64_t zrodlo = kopiowanie ? zrodloKopii : FieldInt(h, "VATORYGKLUCZ");
    // Both documents need a key, so the new header has to be saved before this is called; without
    // one nothing is changed.
    if (zrodlo <= 0 || dokument <= 0)
        return;
    const bool sprzedaz = TypDefinicji() == "F";

    // Declared before q and zrodla, which hold its address, so that it is destroyed after them.
    ScopedProvider provider(system_);
    TQelClientDataSet q;
    q.SetProvider(&*provider);

    // The contract data of an NFZ invoice go with it.
    q.QuickExecSQL("SELECT UMOWA_NFZ, KAPITACJA, ROK_ROZL_NFZ, MIESIAC_ROZL_NFZ, TYP_RACH_NFZ, ODDZIAL_NFZ "
                   "FROM DokumentyKsiegowe WHERE KLUCZ = ?",
                   {}, {Variant(zrodlo)});
    if (!q.IsEmpty() && FieldInt(q, "UMOWA_NFZ") > 0) {
        if (!Editing(h))
            h.Edit();
        for (const char* pole :
             {"UMOWA_NFZ", "KAPITACJA", "ROK_ROZL_NFZ", "MIESIAC_ROZL_NFZ", "TYP_RACH_NFZ", "ODDZIAL_NFZ"})
            h.FieldByName(pole).SetValue(q.FieldByName(pole).Value());
        // This save comes before the lines are read, so the contract data stay on the header even
        // when the source has no lines and the method returns below.
        Dokument().Zapisz();
    }
    q.Close();

    // The source's own lines, not those it restates.
    TQelClientDataSet zrodla;
    zrodla.SetProvider(&*provider);
    // When a correction is itself corrected, its "before" lines have LPORYGINALU set and are left
    // out. From a source with 3 "before" and 3 "after" lines, only the 3 "after" lines are read.
    zrodla.CommandText = "SELECT * FROM SpecyfikacjaFaktury WHERE DOKUMENT = ? AND LPORYGINALU IS NULL ORDER BY LP";
    zrodla.Params = {Variant(zrodlo)};
    zrodla.Open();
    if (zrodla.IsEmpty())
        return;

    // m1 holds the documents of lines whose stock was moved separately (ZDJETOZESTANU other than
    // T), m2 those the corrected invoice moved itself (T). They need different treatment, so a
    // line looks only in the map of its own kind.
    MapaObrotow m1, m2;
    TStrazeSpecyfikacji& g = straze_;
    const TStrazeSpecyfikacji przed = g;
    // The five flags change together; true keeps the line rules quiet while values are copied.
    // BlokadaWaluty is not among them and is switched separately around the "before" lines.
    auto strzez = [&g](bool on) {
        g.ZmianyIlosciCeny = g.ZmianyWartosci = g.ZmianyVat = g.ZmianyOpak = g.ImportSpecyfikacji = on;
    };
    // A field set with the line rules running for that one assignment.
    auto zRegulami = [&](const char* pole, const Variant& wartosc) {
        // The flags end up on again after success and after an exception, whatever they were
        // before, so this is for use only between strzez(true) and koniec.
        strzez(false);
        try {
            s.FieldByName(pole).SetValue(wartosc);
        } catch (...) {
            strzez(true);
            throw;
        }
        strzez(true);
    };
    auto ma = [&s](const std::string& pole) { return s.FindField(pole) != nullptr; };
    auto kopiuj = [&](const char* pole) {
        if (ma(pole) && zrodla.FindField(pole))
            s.FieldByName(pole).SetValue(zrodla.FieldByName(pole).Value());
    };
    auto kwota = [&](const char* pole) { return Variant(FieldDecimal(zrodla, pole, 2)); };
    // Finds the item of a correction document that corrects the given original item. Without one
    // it returns key 0 and sets the quantity to 0. It reuses q, so no result may be left open
    // there for use after the call.
    auto pozycjaKorekty = [&](std::int64_t obrot, std::int64_t oryginal, Decimal* ilosc) {
        q.QuickExecSQL("SELECT FIRST 1 KLUCZ, ILOSC FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = ? AND ORYGKLUCZ = ?", {},
                       {Variant(obrot), Variant(oryginal)});
        const std::int64_t k = q.IsEmpty() ? 0 : FieldInt(q, "KLUCZ");
        if (ilosc)
            *ilosc = q.IsEmpty() ? Decimal(0, kMiejscaIlosci) : FieldDecimal(q, "ILOSC", kMiejscaIlosci);
        q.Close();
        return k;
    };

    // One source line into one new line.
    auto kopia = [&](bool przedKorekta) {
        // Opens the new line; everything down to SpecyfikacjaFakturyZapisz is set on this one row,
        // which is then posted before the next source line is read.
        NowaPozSpecyfikacji(0, false);
        if (przedKorekta)
            s.FieldByName("LPORYGINALU").SetAsInteger(FieldInt(zrodla, "LP"));
        for (const char* pole : {"CENNIK", "POZYCJACENNIKA", "OPIS", "DANE", "FRA_ZAL", "LP_ZAL", "JM", "SWW", "TYPVAT",
                                 "VATTYP", "DLAURZEDU", "WIERSZVAT7", "WNT", "TYPCENY", "KAPITACJA_NFZ", "WAGA_NFZ"})
            kopiuj(pole);
        for (const char* pole : {"NARZUTY", "DOPLATA_PACJ"})
            if (ma(pole))
                s.FieldByName(pole).SetValue(kwota(pole));
        // A classification of 0 or less is not copied, so whatever the new line already holds
        // stays in place.
        for (const char* pole : {"KLASYFIKACJA1", "KLASYFIKACJA2", "KLASYFIKACJA3"})
            if (FieldInt(zrodla, pole) > 0)
                kopiuj(pole);
        for (const char* pole : {"ZAKLAD", "PRODUKT_UMOWY", "WYROZNIK_NFZ", "SWIADCZENIE", "AUTOMAT"})
            if (zrodla.FindField(pole) && !zrodla.FieldByName(pole).IsNull() &&
                !Trim(zrodla.FieldByName(pole).AsString()).empty())
                kopiuj(pole);
        const bool po = !przedKorekta;
        const std::int64_t obrot = Klucz(zrodla, "OBROTYMAGAZYNU");
        const bool zeStanu = TrimmedText(zrodla, "ZDJETOZESTANU") == "T";
        bool bezIlosciICeny = false;
        // For an "after" line or a copy with WLT_CENA above 0, only that price is assigned, with
        // the rules running, and CENA is not copied. A "before" line takes CENA unchanged, because
        // it has to restate the source.
        auto cena = [&] {
            if (po && Decimal(0, kMiejscaCeny) < FieldDecimal(zrodla, "WLT_CENA", kMiejscaCeny))
                zRegulami("WLT_CENA", Variant(FieldDecimal(zrodla, "WLT_CENA", kMiejscaCeny)));
            else
                s.FieldByName("CENA").SetValue(Variant(FieldDecimal(zrodla, "CENA", kMiejscaCeny)));
        };
        if (Klucz(zrodla, "WMAGAZYNIE") > 0) {
            for (const char* pole : {"WMAGAZYNIE", "ILOSC_W_OPAK", "JM_EWID"})
                kopiuj(pole);
            if (kopiowanie) {
                // A copy is a new sale or purchase of the same goods: its
                // line moves the stock again on a document of its own, so
                // no stock moves without a warehouse document.
                kopiuj("PRODUKT");
                s.FieldByName("ZDJETOZESTANU").SetAsString("T");
                kopiuj("ILOSC_EWID");
            } else if (po && !zeStanu && obrot > 0) {
                // The pointer cannot be null here: the first pass put the document of each such
                // line into m1 or threw because it had no correction.
                const std::int64_t korekta = *m1.Znajdz(obrot);
                s.FieldByName("OBROTYMAGAZYNU").SetAsInteger(korekta);
                cena();
                s.FieldByName("BONIFIKATA").SetValue(zrodla.FieldByName("BONIFIKATA").Value());
                Decimal ilosc(0, kMiejscaIlosci);
                // The quantity comes from the warehouse correction and not from the source line.
                // If the invoice had 10 and the correction item says 7, ILOSC_EWID becomes 7;
                // without a matching item it becomes 0. Price and discount are set earlier, so the
                // rules run by this assignment find them on the line.
                const std::int64_t pozycja = pozycjaKorekty(korekta, Klucz(zrodla, "POZYCJAOBROTU"), &ilosc);
                if (pozycja > 0)
                    zRegulami("POZYCJAOBROTU", Variant(pozycja));
                zRegulami("ILOSC_EWID", Variant(ilosc));
                s.FieldByName("ZDJETOZESTANU").SetAsString("N");
                // The block below is skipped, so the quantity of the warehouse correction stands
                // and ZerujKorekte does not act on this line.
                bezIlosciICeny = true;
            } else if (po && zeStanu && obrot > 0 && m2.Znajdz(obrot)) {
                // By now the second pass has replaced the warehouse key in m2 with the key of the
                // new correction document. Without that order the line would be linked to a
                // warehouse key.
                const std::int64_t korekta = *m2.Znajdz(obrot);
                s.FieldByName("OBROTYMAGAZYNU").SetAsInteger(korekta);
                const std::int64_t pozycja = pozycjaKorekty(korekta, Klucz(zrodla, "POZYCJAOBROTU"), nullptr);
                if (pozycja > 0)
                    s.FieldByName("POZYCJAOBROTU").SetAsInteger(pozycja);
                s.FieldByName("ZDJETOZESTANU").SetAsString("T");
                kopiuj("ILOSC_EWID");
            } else {
                // "Before" lines, and "after" lines with no warehouse document, keep the source's
                // own links. N marks them as not moving stock themselves, because they only
                // restate a movement already made.
                kopiuj("OBROTYMAGAZYNU");
                kopiuj("POZYCJAOBROTU");
                s.FieldByName("ZDJETOZESTANU").SetAsString("N");
                kopiuj("ILOSC_EWID");
            }
        }
        if (!bezIlosciICeny) {
            // For a corrected line of 5 at 10.00, ZerujKorekte gives quantity 0 and NETTO, VAT and
            // BRUTTO 0.00, while the price of 10.00 is still set below.
            if (po && ZerujKorekte)
                s.FieldByName("ILOSC").SetValue(Variant(Decimal(0, kMiejscaIlosci)));
            else
                kopiuj("ILOSC");
            cena();
            s.FieldByName("BONIFIKATA").SetValue(zrodla.FieldByName("BONIFIKATA").Value());
            // The amounts are set after the price, since assigning WLT_CENA runs the rules, which
            // may change them. Copied amounts are taken from the source and not worked out again,
            // so its rounding is kept. With WLT_NETTO above 0 the rest is left to the rules.
            if (po && ZerujKorekte) {
                for (const char* pole : {"NETTO", "VAT", "BRUTTO"})
                    s.FieldByName(pole).SetValue(Variant(Decimal(0, 2)));
            } else if (po && Decimal(0, 2) < FieldDecimal(zrodla, "WLT_NETTO", 2)) {
                zRegulami("WLT_NETTO", kwota("WLT_NETTO"));
            } else {
                for (const char* pole : {"NETTO", "VAT", "BRUTTO"})
                    s.FieldByName(pole).SetValue(kwota(pole));
            }
            if (przedKorekta)
                for (const char* pole : {"WLT_CENA", "WLT_NETTO"})
                    s.FieldByName(pole).SetValue(kwota(pole));
        }
        SpecyfikacjaFakturyZapisz();
    };

    TQelClientDataSet* dokumenty = FdmDokumentyKsiegowe ? &FdmDokumentyKsiegowe->DokumentyKsiegowe : nullptr;
    // Puts the guards back to their state on entry and pairs the two DisableControls calls. It has
    // to run exactly once on each way out, so both the catch block and the normal path call it.
    auto koniec = [&] {
        g.ZmianyIlosciCeny = przed.ZmianyIlosciCeny;
        g.ZmianyWartosci = przed.ZmianyWartosci;
        g.ZmianyVat = przed.ZmianyVat;
        g.ZmianyOpak = przed.ZmianyOpak;
        g.ImportSpecyfikacji = przed.ImportSpecyfikacji;
        g.BlokadaWaluty = przed.BlokadaWaluty;
        s.EnableControls();
        if (dokumenty)
            dokumenty->EnableControls();
    };
    s.DisableControls();
    if (dokumenty)
        dokumenty->DisableControls();
    strzez(true);
    try {
        if (!Editing(h))
            h.Edit();
        // First pass: the copies, or the "before" lines with the warehouse
        // documents they lead to.
        for (zrodla.First(); !zrodla.Eof(); zrodla.Next()) {
            if (kopiowanie) {
                kopia(false);
                continue;
            }
            g.BlokadaWaluty = true;
            kopia(true);
            g.BlokadaWaluty = przed.BlokadaWaluty;
            const std::int64_t obrot = Klucz(zrodla, "OBROTYMAGAZYNU");
            if (obrot <= 0)
                continue;
            if (TrimmedText(zrodla, "ZDJETOZESTANU") != "T") {
                if (m1.Znajdz(obrot))
                    continue;
                // The correction with the lowest key is taken when there are several. When there
                // is none the whole operation stops, because the "after" line would have no
                // corrected quantity to take.
                const Variant korekta = FirstValue(
                    q, "SELECT FIRST 1 KLUCZ FROM ObrotyMagazynu WHERE ORYGKLUCZ = ? ORDER BY KLUCZ", {Variant(obrot)});
                if (korekta.IsNull())
                    throw Error(std::string(K::BrakKorektyMagazynu) + OpisObrotuMagazynu(q, obrot) + "\n\r" +
                                K::NaPodstawieKorekty);
                m1.Dodaj(obrot, korekta.AsInteger());
            } else {
                // The warehouse is stored only for the time being, to choose where the second pass
                // makes the correction document.
                m2.Dodaj(obrot, Klucz(zrodla, "WMAGAZYNIE"));
            }
        }
        if (!kopiowanie && !tylkoOryginal) {
            // Second pass: a correction document for each warehouse document
            // the corrected invoice made itself, filled with its items.
            if (!m2.wpisy.empty() && !FobjMagazynu)
                throw Error("Brak obsługi magazynu");
            // wartosc is a reference into the map, so the assignment below changes the entry that
            // the third pass reads.
            for (auto& [obrot, wartosc] : m2.wpisy) {
                const Variant zaklad =
                    FirstValue(q, "SELECT ZAKLAD FROM WMagazynie WHERE KLUCZ = ?", {Variant(wartosc)});
                UstawMagazyn(zaklad.IsNull() ? 0 : zaklad.AsInteger());
                TobjMagazynu& o = *FobjMagazynu;
                // The correction keeps the direction and type of the original movement: "-" and WZ
                // for a sale, "+" and PZ otherwise. KOREKTA and ORYGKLUCZ mark it as a correction.
                o.SetPrzych_rozch(sprzedaz ? "-" : "+");
                o.SetTyp_dokum(sprzedaz ? "WZ" : "PZ");
                o.SetPodTyp_dokum("XXX");
                TdmDokumentyMagazynowe& dm = o.dmDokumentyMagazynowe();
                try {
                    dm.ObrotyMagazynuAppend(true);
                    TQelClientDataSet& w = dm.ObrotyMagazynu;
                    w.FieldByName("DATA_WYST").SetValue(h.FieldByName("DATA_REJ").Value());
                    w.FieldByName("OPIS").SetValue(h.FieldByName("OPIS").Value());
                    w.FieldByName("DO_FAKTURY").SetAsInteger(dokument);
                    if (FieldInt(h, "FIRMA") > 0)
                        w.FieldByName("FIRMA").SetAsInteger(FieldInt(h, "FIRMA"));
                    w.FieldByName("ORYGKLUCZ").SetAsInteger(obrot);
                    w.FieldByName("KOREKTA").SetAsString("T");
                    // The document is saved before its KLUCZ is read and before the original's
                    // items are fetched into it. Those items must exist before the third pass,
                    // which looks them up by ORYGKLUCZ.
                    dm.ObrotyMagazynuZapisz();
                    wartosc = FieldInt(w, "KLUCZ");
                    dm.PobierzPozycjeOryginalu();
                } catch (...) {
                    // An open item is cancelled before its document; the exception then goes on to
                    // the outer catch, which cancels the invoice line and header.
                    dm.PozycjaObrotuAnuluj();
                    dm.ObrotyMagazynuAnuluj();
                    throw;
                }
            }
            // Third pass: the "after" lines.
            for (zrodla.First(); !zrodla.Eof(); zrodla.Next())
                kopia(false);
        }
        if (!Editing(h))
            h.Edit();
        Dokument().Zapisz();
    } catch (...) {
        // Only the rows in edit are cancelled here. Lines and warehouse documents already posted
        // are undone by the caller's rollback.
        if (Editing(s))
            s.Cancel();
        if (Editing(h))
            h.Cancel();
        koniec();
        throw;
    }
    koniec();
    if (FdmDokumentyKsiegowe)
        FdmDokumentyKsiegowe->OdswiezNaglowek();
}

} // namespace qel
