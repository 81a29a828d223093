// The fixed-asset module's item test and recalculation: the change of an
// item since it was remembered applied to its asset (both plans), to the
// header's totals and, for a receipt to a VAT register, to the accounting
// document's VAT summary; and the removal of an item before its delete.
#include "dSrodki.h"

#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"

namespace qel {

namespace {

// Rounds an amount to two places; used on sums and differences so that binary fractions do not
// build up in stored money.
double Kw(double v) { return RoundValue(2, v); }

// Kinds that change neither the asset nor the totals.
bool BezZmianWartosci(const std::string& typ) { return !typ.empty() && std::string("RW").find(typ) != std::string::npos; }

} // namespace

// Adds the four amounts to the header's totals of one plan. ABilans is the column suffix: empty
// for the tax plan, 1 for the balance plan. The header is left in edit, so posting it is up to the
// caller.
void TdmSrodki::DoDokumentu(TQelClientDataSet& ADokument, const std::string& ABilans, double AWPrzychod,
                            double AWRozchod, double AAPrzychod, double AARozchod)
{
    if (!Editing(ADokument))
        ADokument.Edit();
    const std::pair<const char*, double> kwoty[] = {
        {"WPRZYCHOD", AWPrzychod}, {"WROZCHOD", AWRozchod}, {"APRZYCHOD", AAPrzychod}, {"AROZCHOD", AARozchod}};
    for (const auto& [kolumna, kwota] : kwoty) {
        DataSetField& f = ADokument.FieldByName(kolumna + ABilans);
        // The amount is a difference, not a new total: a header total of 1000 with a change of 300
        // becomes 1300, and a removal passes negative amounts.
        f.SetAsFloat(Kw(f.AsFloat() + kwota));
    }
}

// The item's amounts for one plan: its changes since remembered (znak 1),
// or all its values negated (znak -1, a removal).
srodki::KwotyDoSrodka TdmSrodki::KwotyPozycji(const std::string& ABilans, double znak, bool zmiany)
{
    TQelClientDataSet& p = PozycjeDokSrodkow;
    const auto kwota = [&](const std::string& pole) {
        const double teraz = p.FieldByName(pole).AsFloat();
        // For changes the result is the present value less the remembered one, so 1200 raised to
        // 1500 gives 300. The sign is used only for a removal, where 1500 gives -1500.
        return srodki::Kwota(zmiany ? Kw(teraz - Zapamietana(pole.c_str())) : znak * teraz);
    };
    const std::string& b = ABilans;
    srodki::KwotyDoSrodka k;
    k.wp = kwota("WPRZYCHOD" + b);
    k.wr = kwota("WROZCHOD" + b);
    k.ap = kwota("APRZYCHOD" + b);
    k.ar = kwota("AROZCHOD" + b);
    // VAT has a single column without a plan suffix, so both plans receive the same amount.
    k.vt = kwota("VAT");
    k.wbo = kwota("WBO" + b);
    k.abo = kwota("ABO" + b);
    k.wkr = kwota("WKOREKTA" + b);
    k.akr = kwota("AKOREKTA" + b);
    // The cost parts are kept for the tax plan only; for the balance plan these amounts are left
    // as the structure starts them.
    if (b.empty()) {
        k.kup = kwota("KUP");
        k.nkup = kwota("NKUP");
        k.nkup8 = kwota("NKUP8");
        k.akup = kwota("AKUP");
        k.ankup = kwota("ANKUP");
        k.ankup8 = kwota("ANKUP8");
    }
    const int ilosc = static_cast<int>(FieldInt(p, "ILOSC"));
    // Quantity follows the same rule as the amounts: 3 pieces changed to 5 give 2, and a removal
    // of 5 gives -5.
    k.ilosc = zmiany ? ilosc - poprzedniaIlosc_ : -ilosc;
    // This mark tells DoSrodka to undo an equipment transfer instead of making one.
    k.kasowanie = !zmiany;
    return k;
}

// Tests the item first and applies it afterwards, so a failed test throws before any amount
// reaches the asset, the header or the VAT. The tests look at the member Typ_naliczenia, while the
// final step goes by the row's own TYP_NALICZENIA.
void TdmSrodki::PozycjeDokSrodkowTestujIPrzelicz(TQelClientDataSet& ADokument)
{
    TQelClientDataSet& p = PozycjeDokSrodkow;
    const int ilosc = static_cast<int>(FieldInt(p, "ILOSC"));
    // 1. Quantity.
    const bool korekta = TrimmedText(ADokument, "KOREKTA") == "T";
    // A receipt on a correcting document may have no pieces, as it can change the value alone. The
    // kinds - and U need a quantity on a correction too.
    if (((Typ_naliczenia == "P" && !korekta) || Typ_naliczenia == "-" || Typ_naliczenia == "U") && ilosc == 0)
        throw Error("Brak ilości");
    // 2. A set's values are its components'.
    if (Typ_naliczenia == "P") {
        bool wartosci = false;
        for (const char* pole : {"WPRZYCHOD", "WROZCHOD", "APRZYCHOD", "AROZCHOD", "WPRZYCHOD1", "WROZCHOD1",
                                 "APRZYCHOD1", "AROZCHOD1"})
            wartosci = wartosci || p.FieldByName(pole).AsFloat() != 0;
        // The count of components is queried only when some value is not zero, so a set can still
        // be received with all eight amounts empty.
        if (wartosci && work_.Value("SELECT COUNT(KLUCZ) FROM SRODKITRWALE WHERE ZESTAW = ?",
                                    {Variant(FieldInt(p, "SRODEKWEWIDENCJI"))})
                                .AsInteger() > 0)
            throw Error("W zestawie środków wartości występują tylko dla składników");
    }
    // 3. One write-off of an asset in a month.
    if (Typ_naliczenia == "A" && p.State() == TDataSetState::dsInsert &&
        work_.Exists("SELECT FIRST 1 D.KLUCZ FROM DOKUMENTYSRODKOW D, POZYCJEDOKSRODKOW P WHERE D.KLUCZ = P.DOKUMENT "
                     "AND D.ROK = ? AND D.MIESIAC = ? AND P.TYP_NALICZENIA = 'A' AND P.SRODEKWEWIDENCJI = ?",
                     {Variant(rok_), Variant(miesiac_), Variant(FieldInt(p, "SRODEKWEWIDENCJI"))}))
        throw Error("Istnieje już dokument amortyzacyjny dla środka w danym miesiącu");
    // The item's asset must be the current record before the tests below and DoSrodka, which both
    // work on SrodkiTrwale.
    AktywujSrodekPozycji();
    TQelClientDataSet& s = SrodkiTrwale;
    // 4. Equipment cannot give more than it holds, and all of it takes all its value.
    if ((Typ_naliczenia == "U" || Typ_naliczenia == "-") && s.Active() && !s.IsEmpty() &&
        TrimmedText(s, "KSIEGOWOSC") == "2") {
        // The item's earlier outflow is added back, since the sums have already taken it off. With
        // 600 left and 400 taken by this item the limit is 1000, so 700 is accepted and 1000.01 is
        // not.
        const double calosc = Kw(SumyBiezacego(rok_, miesiac_).plany[0].wartOgolem.ToDouble() + Zapamietana("WROZCHOD"));
        const double wr = p.FieldByName("WROZCHOD").AsFloat();
        // The same is done for pieces: 6 in the record and 4 taken earlier make 10 available.
        const int stan = static_cast<int>(FieldInt(s, "ILOSC")) + poprzedniaIlosc_;
        if (Kw(wr) > calosc)
            throw Error("Podana wartość przekracza wartość całkowitą");
        if (ilosc > stan)
            throw Error("Podana ilość przekracza aktualny stan");
        // Taking all 10 pieces must take the full 1000, otherwise value would remain on a record
        // with no pieces.
        if (ilosc == stan && Kw(wr) < calosc)
            throw Error("Podana wartość jest za mała");
    }
    // 5. What leaves one place comes into the other.
    if (Typ_naliczenia == "-")
        for (const std::string b : {"", "1"}) {
            // The incoming side is overwritten with the outgoing one, so whatever was entered
            // there is lost. It comes before the differences are computed, so the header receives
            // equal amounts on both sides.
            p.FieldByName("WPRZYCHOD" + b).SetAsFloat(p.FieldByName("WROZCHOD" + b).AsFloat());
            p.FieldByName("APRZYCHOD" + b).SetAsFloat(p.FieldByName("AROZCHOD" + b).AsFloat());
        }
    // 6. Money to 2 places.
    for (const std::string b : {"", "1"})
        for (const char* pole : {"WPRZYCHOD", "WROZCHOD", "APRZYCHOD", "AROZCHOD", "WKOREKTA", "AKOREKTA", "WBO", "ABO"})
            if (DataSetField& f = p.FieldByName(pole + b); !f.IsNull())
                f.SetAsFloat(Kw(f.AsFloat()));
    for (const char* pole : {"VAT", "BRUTTO"})
        if (DataSetField& f = p.FieldByName(pole); !f.IsNull())
            f.SetAsFloat(Kw(f.AsFloat()));
    // 7. The change applied once.
    const std::string typ = TrimmedText(p, "TYP_NALICZENIA");
    if (BezZmianWartosci(typ))
        return;
    // The tax plan carries the equipment transfer, and the target's key is written into the item
    // during this call.
    DoSrodka(KwotyPozycji("", 1, true), "");
    DoSrodka(KwotyPozycji("1", 1, true), "1");
    DoDokumentu(ADokument, "", ZmianaWPrzychodu(), ZmianaWRozchodu(), ZmianaAPrzychodu(), ZmianaARozchodu());
    DoDokumentu(ADokument, "1", ZmianaWPrzychodu1(), ZmianaWRozchodu1(), ZmianaAPrzychodu1(), ZmianaARozchodu1());
    if (typ == "P" && RejestrVat())
        PozycjeDokSrodkowPrzeliczVat(ADokument);
}

// Brings the accounting document's VAT into line with the item. The header takes the difference,
// while the register takes the old amounts out and puts the new ones in, because the VAT type may
// have changed as well.
void TdmSrodki::PozycjeDokSrodkowPrzeliczVat(TQelClientDataSet& ADokument)
{
    AssetAccountingDocuments& k = *dmDokumentyKsiegowe;
    TQelClientDataSet& p = PozycjeDokSrodkow;
    const int rok = k.DocumentVatYear();
    const bool wstawiany = k.DocumentInserting();
    if (!k.DocumentEditing() && !wstawiany)
        k.EditDocument();
    k.AddToVatHeader(ZmianaWPrzychodu(), ZmianaVat(), ZmianaBrutto(), 0, 0);
    // For a document that already exists, a net amount changed from 100 to 150 gives the header 50
    // and the register -100 followed by 150. The old entry is addressed by the remembered VAT type
    // and the settings held in the dataset's custom state, not by the present fields.
    if (!wstawiany) {
        const TQelParamList& vat = ADokument.GetQelDataSetCustomState();
        k.AddToVatRegister(rok, zapamietanyTypVat_, vat.ReadAsString("VAT", "VATTYP"),
                           vat.ReadAsString("VAT", "DLAURZEDU"), vat.ReadAsString("VAT", "WIERSZVAT7"),
                           -Zapamietana("WPRZYCHOD"), -Zapamietana("VAT"), -Zapamietana("BRUTTO"), 0);
    }
    k.AddToVatRegister(rok, TrimmedText(p, "TYPVAT"), TrimmedText(ADokument, "VATTYP"),
                       TrimmedText(ADokument, "DLAURZEDU"), "", p.FieldByName("WPRZYCHOD").AsFloat(),
                       p.FieldByName("VAT").AsFloat(), p.FieldByName("BRUTTO").AsFloat(), 0);
}

// Takes an item's effect back before its row is deleted. The asset is changed only when the caller
// insists or the document is a correction, and ABezDokumentu leaves the header and the VAT
// untouched.
void TdmSrodki::PozycjeDokSrodkowPrzeliczUsuniecie(TQelClientDataSet& ADokument, bool ABezDokumentu,
                                                   bool AZawszeDoSrodka)
{
    TQelClientDataSet& p = PozycjeDokSrodkow;
    const std::string typ = TrimmedText(p, "TYP_NALICZENIA");
    if (BezZmianWartosci(typ))
        return;
    if (AZawszeDoSrodka || TrimmedText(ADokument, "KOREKTA") == "T") {
        AktywujSrodekPozycji();
        if (!Editing(SrodkiTrwale))
            SrodkiTrwale.Edit();
        // The balance plan goes first on purpose. DoSrodka clears doUsuniecia_ at its start and
        // only the tax plan can set it, so the reverse order would wipe the flag before
        // SrodkiZapisz.
        DoSrodka(KwotyPozycji("1", -1, false), "1");
        DoSrodka(KwotyPozycji("", -1, false), "");
        SrodkiZapisz();
    }
    if (ABezDokumentu)
        return;
    // Full values are negated here, not differences, since the whole item disappears from the
    // totals.
    const auto minus = [&](const std::string& pole) { return -p.FieldByName(pole).AsFloat(); };
    DoDokumentu(ADokument, "", minus("WPRZYCHOD"), minus("WROZCHOD"), minus("APRZYCHOD"), minus("AROZCHOD"));
    DoDokumentu(ADokument, "1", minus("WPRZYCHOD1"), minus("WROZCHOD1"), minus("APRZYCHOD1"), minus("AROZCHOD1"));
    if (typ == "P" && RejestrVat())
        PozycjeDokSrodkowUsunVat(ADokument);
}

// Takes the item's whole net, VAT and gross amounts out of the VAT header and register. The
// register entry is found by the remembered type and the settings in the custom state, under which
// it was entered.
void TdmSrodki::PozycjeDokSrodkowUsunVat(TQelClientDataSet& ADokument)
{
    AssetAccountingDocuments& k = *dmDokumentyKsiegowe;
    TQelClientDataSet& p = PozycjeDokSrodkow;
    const int rok = k.DocumentVatYear();
    if (!k.DocumentEditing())
        k.EditDocument();
    const double netto = p.FieldByName("WPRZYCHOD").AsFloat(), vat = p.FieldByName("VAT").AsFloat(),
                 brutto = p.FieldByName("BRUTTO").AsFloat();
    k.AddToVatHeader(-netto, -vat, -brutto, 0, 0);
    const TQelParamList& stan = ADokument.GetQelDataSetCustomState();
    k.AddToVatRegister(rok, zapamietanyTypVat_, stan.ReadAsString("VAT", "VATTYP"), stan.ReadAsString("VAT", "DLAURZEDU"),
                       "", -netto, -vat, -brutto, 0);
}

} // namespace qel
