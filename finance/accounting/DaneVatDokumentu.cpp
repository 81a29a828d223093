// The VAT data of an accounting document: the amounts by rate letter in the
// header's DANE text, the header totals and the lines of the VAT register.
#include "dDokumentyKsiegowe.h"

#include "QelFieldValues.h"
#include "QelKwoty.h"
#include "QelParamList.h"
#include "QelText.h"
#include "RoczneDaneFinansowe.h"

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace qel {

namespace {

// The number of decimals amounts of this code are stored and summed at; rates and factors use more
// places only while a product is being worked out.
constexpr int kMiejsca = 2;

// Text that doesn't parse counts as 0.00, so a rate or field with no entry yet can be added to
// without a separate check. "12.5" comes back as 12.50.
Decimal Liczba(const std::string& tekst)
{
    const std::optional<Decimal> d = Decimal::Parse(Trim(tekst));
    return d ? d->Rescaled(kMiejsca) : Decimal(0, kMiejsca);
}

Decimal R(const Decimal& d) { return d.Rescaled(kMiejsca); }

// Stored with "." as the mark, whatever the workstation's locale.
void Zapisz(TQelParamList& dane, const std::string& sekcja, const std::string& klucz, const Decimal& d)
{
    dane.WriteAsString(sekcja, klucz, R(d).ToString());
}

// Keys in [VAT] that WyczyscDaneVAT carries over. It pairs them with the values it read by
// position, so both of its loops must walk this same array.
const char* const kZnacznikiVat[] = {"KlasGTU", "KlasJPK", "KlasExport", "TypDokum", "KorPdstOpod"};

} // namespace

// DANE is parsed afresh on each call, so the answer reflects what was last written to the header
// field. Changes still held in a caller's own TQelParamList are not seen until that list is
// written back.
Decimal TdmDokumentyKsiegowe::KwotaDanych(const std::string& sekcja, const std::string& klucz)
{
    const TQelParamList dane(FieldText(DokumentyKsiegowe, "DANE"));
    return Liczba(dane.ReadAsString(sekcja, klucz));
}

// ROKVAT wins, then VATROK, then the module's own year; 0 or a negative number counts as not
// given. With ROKVAT 0 and VATROK 2023 the answer is 2023.
int TdmDokumentyKsiegowe::RokStawkiVatDokumentu()
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    if (Biezacy(h)) {
        if (const std::int64_t r = FieldInt(h, "ROKVAT"); r > 0)
            return static_cast<int>(r);
        if (const std::int64_t r = FieldInt(h, "VATROK"); r > 0)
            return static_cast<int>(r);
    }
    return rok_;
}

// A percent above 0 in the header overrides the yearly data. A header value of 0 therefore can't
// express "no cost share"; it falls through to the year's figure.
Decimal TdmDokumentyKsiegowe::ProcentKosztowVat(int rok)
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    if (Biezacy(h)) {
        const Decimal wlasny = FieldDecimal(h, "VATKOSZTOWY");
        if (Decimal(0, kMiejsca) < wlasny)
            return wlasny;
    }
    if (rok == rok_ && roczne_)
        return roczne_->ProcentKosztow();
    // Another year's share: from the finance context's cache of yearly data;
    // a module without one reads that year's parameters alone.
    if (roczne_ && roczne_->DaneRoczneKontekstu)
        return roczne_->DaneRoczneKontekstu(podmiot_, rok).ProcentKosztow();
    const TRoczneDaneFinansowe inny(system_, podmiot_, rok, roczne_ ? roczne_->Program() : nullptr);
    return inny.ProcentKosztow();
}

// Adds the amounts to what the rate letter already holds, so a caller takes a posting back by
// passing it negated. The gross in DANE is the sum of the new net and VAT totals; the brutto
// argument goes to the register line alone. With 100.00 and 23.00 stored, a call with -40.00 and
// -9.20 leaves 60.00, 13.80 and 73.80.
void TdmDokumentyKsiegowe::DoRozliczeniaVAT(int rokStawki, const std::string& stawka, const std::string& rozliczenie,
                                            std::string dlaUrzedu, const std::string& wierszVat7,
                                            const Decimal& netto, const Decimal& vat, const Decimal& brutto,
                                            const Decimal& vatKoszty)
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    const Decimal n = R(netto), v = R(vat), b = R(brutto), k = R(vatKoszty);
    TQelParamList dane(FieldText(h, "DANE"));
    const Decimal sumaN = Decimal::Sum(Liczba(dane.ReadAsString("Netto", stawka)), n, kMiejsca);
    const Decimal sumaV = Decimal::Sum(Liczba(dane.ReadAsString("Vat", stawka)), v, kMiejsca);
    Zapisz(dane, "Netto", stawka, sumaN);
    Zapisz(dane, "Vat", stawka, sumaV);
    Zapisz(dane, "Brutto", stawka, Decimal::Sum(sumaN, sumaV, kMiejsca));
    // Written back before the register is looked at, so the totals by rate are kept even when the
    // register's data set is not open and the method returns early.
    h.FieldByName("DANE").SetAsString(dane.ParamText());
    // A caller that leaves the code empty gets "FP" for a sales definition and "ZP" otherwise,
    // also when no definition is loaded.
    if (dlaUrzedu.empty())
        dlaUrzedu = opis_ && opis_->DotyczySprzedazy() ? "FP" : "ZP";
    if (!rejestry_->RejestryVAT.Active())
        return;
    // The cost share is asked for only where it counts: kind "P" without an
    // amount of VAT to costs.
    const Decimal procent =
        rozliczenie == "P" && k.IsZero() ? ProcentKosztowVat(rokStawki) : Decimal(0, kMiejsca);
    rejestry_->DoRejestruVAT(static_cast<int>(FieldInt(h, "VATROK")), static_cast<int>(FieldInt(h, "VATMIESIAC")),
                             rokStawki, stawka, rozliczenie, dlaUrzedu, wierszVat7, n, v, b, procent, k);
}

// The arguments are changes, not new totals: each is added to the header's present value, and a
// negative one reduces it.
void TdmDokumentyKsiegowe::DoNaglowkaVAT(const Decimal& netto, const Decimal& vat, const Decimal& brutto,
                                         const Decimal& wlt, const Decimal& wltPln)
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    h.QelCalculateDisable();
    // Turns calculation on again however the method is left, also when setting a field throws. It
    // is off meanwhile so the five fields change as one step.
    struct Wlacz {
        TQelClientDataSet& h;
        ~Wlacz() { h.QelCalculateEnable(); }
    } wlacz{h};
    const std::pair<const char*, const Decimal*> pola[] = {
        {"NETTO", &netto}, {"VAT", &vat}, {"RAZEM", &brutto}, {"WLT_RAZEM", &wlt}, {"WLT_PLN", &wltPln}};
    for (const auto& [pole, d] : pola)
        h.FieldByName(pole).SetValue(Variant(Decimal::Sum(FieldDecimal(h, pole), *d, kMiejsca)));
}

// Empties the amounts by rate while keeping the document's markers from [VAT]. The header totals
// and the register lines are not touched here.
void TdmDokumentyKsiegowe::WyczyscDaneVAT()
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    TQelParamList dane(FieldText(h, "DANE"));
    // The markers are read before anything is deleted: [VAT] and [Vat] differ only in case, so
    // they survive even where section names are matched without regard to case.
    std::vector<std::string> znaczniki;
    for (const char* z : kZnacznikiVat)
        znaczniki.push_back(dane.ReadAsString("VAT", z));
    for (const char* s : {"Netto", "Vat", "Brutto"})
        dane.DelSection(s);
    // Only markers that had a value are written back, so no blank entries appear in [VAT].
    for (std::size_t i = 0; i < znaczniki.size(); ++i)
        if (!Trim(znaczniki[i]).empty())
            dane.WriteAsString("VAT", kZnacznikiVat[i], znaczniki[i]);
    h.FieldByName("DANE").SetAsString(dane.ParamText());
}

// Rate letters whose net, VAT and gross are all 0 leave [Netto]; the zero
// entries of [Vat] and [Brutto] stay.
void TdmDokumentyKsiegowe::UsunZeroweStawki()
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    if (!Editing(h))
        return;
    TQelParamList dane(FieldText(h, "DANE"));
    const ParamSection* netto = dane.FindSection("Netto");
    if (!netto)
        return;
    // Letters are collected first and deleted afterwards, because deleting inside the loop would
    // shift the indexes it counts by. An unreadable amount counts as 0 here, through Liczba.
    std::vector<std::string> zerowe;
    for (int i = 0; i < netto->Count(); ++i) {
        const std::string litera = Trim(netto->Names(i));
        if (litera.empty())
            continue;
        if (Liczba(netto->ValueFromIndex(i)).IsZero() && Liczba(dane.ReadAsString("Vat", litera)).IsZero() &&
            Liczba(dane.ReadAsString("Brutto", litera)).IsZero())
            zerowe.push_back(litera);
    }
    // With nothing to remove DANE is not assigned, so the header record isn't changed needlessly.
    if (zerowe.empty())
        return;
    ParamSection& s = dane.GetSection("Netto");
    // The index is looked up again for each letter, since every deletion moves the entries after
    // it.
    for (const std::string& litera : zerowe)
        if (const int i = s.IndexOfName(litera); i >= 0)
            s.Delete(i);
    h.FieldByName("DANE").SetAsString(dane.ParamText());
}

// Shows [Netto] of DANE as a table with one row per rate letter. Only the letter and the net
// amount are stored in that section; the rest is calculated, so a letter removed by
// UsunZeroweStawki has no row even if its zero VAT entry remains.
void TdmDokumentyKsiegowe::UstawTabeleStawek()
{
    TQelMemoFileDataSet& t = DKNettoVatBrutto;
    t.Name = "DKNettoVatBrutto";
    t.SectionName = "Netto";
    t.Delimiter = "=";
    t.KeyField = "Stawka";
    t.AddField("Stawka", TFieldType::ftString, 1);
    t.AddField("Netto", TFieldType::ftFloat, 0);
    t.AddField("Opis", TFieldType::ftString, 7, TFieldKind::fkCalculated);
    t.AddField("Procent", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    t.AddField("Vat", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    t.AddField("Brutto", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    t.OnCalcFields = [this](TQelFields& f) {
        TQelClientDataSet& h = DokumentyKsiegowe;
        const std::string litera = Trim(f.TextOf("Stawka"));
        const Decimal netto = Liczba(f.TextOf("Netto"));
        // Unlike RokStawkiVatDokumentu, this doesn't fall back on the module's year: without a
        // year in the header the description stays empty, VAT is 0 and gross equals net.
        int rok = 0;
        if (Biezacy(h)) {
            rok = static_cast<int>(FieldInt(h, "ROKVAT"));
            if (rok == 0)
                rok = static_cast<int>(FieldInt(h, "VATROK"));
        }
        std::string opis;
        Decimal vat(0, kMiejsca);
        if (rok > 0 && !litera.empty() && kontekst_.Parametry) {
            ProcentVatTekst(*kontekst_.Parametry, rok, litera, opis);
            const Decimal procent = ProcentVat(*kontekst_.Parametry, rok, litera);
            // The VAT shown is the stored amount, not net times percent, so a VAT value corrected
            // by hand appears as entered. For a rate of 0 percent Procent is left unset and VAT
            // stays 0.
            if (Decimal(0, 0) < procent) {
                f.FieldByName("Procent").SetAsFloat(procent.ToDouble());
                vat = KwotaDanych("Vat", litera);
            }
        }
        f.FieldByName("Opis").SetAsString(opis);
        f.FieldByName("Vat").SetAsFloat(vat.ToDouble());
        f.FieldByName("Brutto").SetAsFloat(Decimal::Sum(netto, vat, kMiejsca).ToDouble());
    };
    t.CreateDataSet();
    t.SetDataField("DANE");
    t.SetDataSource(&DokumentyKsiegowe);
}

// ---- register fields of a type "R" definition

namespace {

// Whether a register field row carries a rate and a VAT value.
bool PoleZVat(TQelClientDataSet& wiersz)
{
    const std::string vat = Trim(FieldText(wiersz, "Vat"));
    return !vat.empty() && vat != "-";
}

} // namespace

// Can be called again for another definition: the columns are created once, while the rows and the
// fields of DaneRejestru are rebuilt each time.
void TdmDokumentyKsiegowe::UstawPolaRejestru()
{
    TQelMemoFileDataSet& p = PolaRejestru;
    if (p.FieldCount() == 0) {
        p.Name = "PolaRejestru";
        p.Delimiter = "\t";
        p.KeyField = "Klucz";
        p.AddField("Klucz", TFieldType::ftInteger);
        p.AddField("Ident", TFieldType::ftString, 5);
        p.AddField("Blokada", TFieldType::ftString, 1);
        p.AddField("Nazwa", TFieldType::ftString, 40);
        p.AddField("Vat", TFieldType::ftString, 1);
        p.AddField("DoPola1", TFieldType::ftInteger);
        p.AddField("WspPola1", TFieldType::ftFloat);
        p.AddField("DoPola2", TFieldType::ftInteger);
        p.AddField("WspPola2", TFieldType::ftFloat);
        p.AddField("Waluta", TFieldType::ftString, 1);
        p.CreateDataSet();
    }
    DaneRejestru.Name = "DaneRejestru";
    // Detached from the header while its fields are rebuilt; it is attached again at the end only
    // if the definition yields at least one field.
    DaneRejestru.SetDataSource(nullptr);
    // Stays empty for a definition of another type or for none, so loading it clears the rows of
    // the previous definition.
    std::vector<std::string> wiersze;
    if (opis_ && UpperCase(Trim(opis_->Typ)) == "R")
        if (const ParamSection* s = opis_->Dane.FindSection("PolaRejestru"))
            wiersze = s->Lines();
    p.LoadFromStrings(wiersze);
    std::vector<std::string> struktura;
    std::set<std::int64_t> numery;
    for (p.First(); !p.Eof(); p.Next()) {
        // A number of 0 or less, or one already used, is skipped because the field names are built
        // from it. Two rows numbered 3 give one R3, shaped by the first.
        const std::int64_t numer = FieldInt(p, "Klucz");
        if (numer <= 0 || !numery.insert(numer).second)
            continue;
        const std::string k = IntToStr(numer);
        // The amount, rate letter and VAT of one field share the key but sit in different
        // sections: for number 3, R3, S3 and V3 are all stored under R3, in [DaneRejestru],
        // [StawkiVat] and [WartosciVat].
        struktura.push_back("R" + k + ";N;0;DaneRejestru;R" + k);
        if (PoleZVat(p)) {
            struktura.push_back("S" + k + ";C;1;StawkiVat;R" + k);
            struktura.push_back("V" + k + ";N;0;WartosciVat;R" + k);
        }
    }
    p.First();
    DaneRejestru.QelMemoStructure = std::move(struktura);
    DaneRejestru.QelCreateFieldStructure([this](DataSetField& pole) { ZmianaDanejRejestru(pole); }, nullptr);
    if (DaneRejestru.QelMemoStructure.empty())
        return;
    DaneRejestru.SetDataField("DANE");
    DaneRejestru.SetDataSource(&DokumentyKsiegowe);
}

// The change rules of the register fields. The field's new value is already
// in DANE; everything the rule writes goes into DANE and the header
// directly, so no other field's rule runs.
void TdmDokumentyKsiegowe::ZmianaDanejRejestru(DataSetField& pole)
{
    const std::string nazwa = pole.FieldName();
    if (BlokadaOnChangeDanychRejestru || nazwa.size() < 2)
        return;
    // Held for the whole rule, so a change event raised by the writes below returns at once. The
    // guard releases it on every return and on an exception; otherwise later edits would be
    // ignored.
    BlokadaOnChangeDanychRejestru = true;
    struct Odblokuj {
        bool& blokada;
        ~Odblokuj() { blokada = false; }
    } odblokuj{BlokadaOnChangeDanychRejestru};

    TQelMemoRecordDataSet& d = DaneRejestru;
    TQelClientDataSet& h = DokumentyKsiegowe;
    const char rodzaj = static_cast<char>(std::toupper(static_cast<unsigned char>(nazwa[0])));
    // The key starts with "R" whichever of the three fields changed, matching the structure made
    // in UstawPolaRejestru.
    const std::string k = nazwa.substr(1), klucz = "R" + k;
    const bool saStawka = d.FindField("S" + k) != nullptr, saVat = d.FindField("V" + k) != nullptr;
    const int rok = RokStawkiVatDokumentu();
    const std::string rozliczenie = TrimmedText(h, "VATTYP");
    const Decimal zero(0, kMiejsca);
    // The product keeps 8 decimals and only the quotient goes to 2, so rounding happens once:
    // 150.00 at 23 percent gives 34.50. Without a letter or parameters the VAT is 0.00.
    const auto vatOd = [&](const Decimal& kwota, const std::string& litera) {
        if (!kontekst_.Parametry || litera.empty())
            return zero;
        const Decimal procent = ProcentVat(*kontekst_.Parametry, rok, litera);
        return Decimal::Quotient(Decimal::Product(kwota, procent, 8), Decimal(100, 0), kMiejsca);
    };
    // One rate's amounts into the rates, the register and the header; a
    // field without a rate letter counts nowhere until it gets one.
    const auto doStawki = [&](const std::string& litera, const Decimal& netto, const Decimal& vat) {
        if (litera.empty())
            return;
        const Decimal brutto = Decimal::Sum(netto, vat, kMiejsca);
        DoRozliczeniaVAT(rok, litera, rozliczenie, "", "", netto, vat, brutto, zero);
        DoNaglowkaVAT(netto, vat, brutto, zero, zero);
    };
    // Starts from the header's current DANE, so a branch holding its own parsed copy must write
    // that copy back before calling this, or its changes would be missed.
    const auto zapiszVat = [&](const Decimal& vat) {
        TQelParamList dane(FieldText(h, "DANE"));
        Zapisz(dane, "WartosciVat", klucz, vat);
        h.FieldByName("DANE").SetAsString(dane.ParamText());
    };
    // The value before the edit. The rules post the difference from it, because the old amount is
    // already in the rate and header totals.
    const std::string stary = d.QelOldValue(pole);
    // The amount typed goes into DANE as every amount of the text does:
    // two decimals and ".".
    if (rodzaj == 'R' || rodzaj == 'V') {
        const char* sekcja = rodzaj == 'R' ? "DaneRejestru" : "WartosciVat";
        TQelParamList dane(FieldText(h, "DANE"));
        const std::string tekst = dane.ReadAsString(sekcja, klucz);
        // Empty text is left empty instead of becoming "0.00", and DANE is assigned only when the
        // form differs, as with "12.5".
        if (!Trim(tekst).empty() && Liczba(tekst).ToString() != tekst) {
            Zapisz(dane, sekcja, klucz, Liczba(tekst));
            h.FieldByName("DANE").SetAsString(dane.ParamText());
        }
    }

    if (rodzaj == 'R') {
        const Decimal roznica = Decimal::Difference(KwotaDanych("DaneRejestru", klucz), Liczba(stary), kMiejsca);
        TQelMemoFileDataSet& p = PolaRejestru;
        // Locate also places PolaRejestru on this field's definition row, which the target fields,
        // factors and VAT check below are read from.
        if (roznica.IsZero() || !p.Locate("Klucz", {Variant(static_cast<std::int64_t>(std::stoll(k)))}))
            return;
        TQelParamList dane(FieldText(h, "DANE"));
        // Passes the change on to up to two other fields, multiplied by a factor: a change of
        // 50.00 with factor -1 lowers the target by 50.00. A target that is not among the fields
        // is skipped. Each sum goes into the same parsed copy, so both may name one target.
        for (const auto& [doPola, wsp] : {std::pair{"DoPola1", "WspPola1"}, std::pair{"DoPola2", "WspPola2"}}) {
            const std::int64_t cel = FieldInt(p, doPola);
            const std::string celKlucz = "R" + IntToStr(cel);
            if (cel <= 0 || !d.FindField(celKlucz))
                continue;
            const Decimal czynnik = Decimal::FromDouble(p.FieldByName(wsp).AsFloat(), 6);
            Zapisz(dane, "DaneRejestru", celKlucz,
                   Decimal::Sum(Liczba(dane.ReadAsString("DaneRejestru", celKlucz)),
                                Decimal::Product(roznica, czynnik, kMiejsca), kMiejsca));
        }
        // Must come before the VAT step, since KwotaDanych and zapiszVat read the header field and
        // not this copy.
        h.FieldByName("DANE").SetAsString(dane.ParamText());
        if (!PoleZVat(p) || !saStawka || !saVat)
            return;
        const std::string litera = Trim(dane.ReadAsString("StawkiVat", klucz));
        // VAT is worked out from the whole new amount, and its difference from the stored VAT is
        // taken before that is overwritten. Going from 100.00 to 150.00 at 23 percent with 23.00
        // stored, 34.50 is saved, and 50.00 net with 11.50 VAT is posted.
        const Decimal vat = vatOd(KwotaDanych("DaneRejestru", klucz), litera);
        const Decimal roznicaVat = Decimal::Difference(vat, KwotaDanych("WartosciVat", klucz), kMiejsca);
        zapiszVat(vat);
        doStawki(litera, roznica, roznicaVat);
    } else if (rodzaj == 'S') {
        const std::string nowa = Trim(pole.AsString()), dawna = Trim(stary);
        if (UpperCase(nowa) == UpperCase(dawna) || !d.FindField(klucz) || !saVat)
            return;
        const Decimal kwota = KwotaDanych("DaneRejestru", klucz);
        const Decimal vat = KwotaDanych("WartosciVat", klucz);
        // The old letter gives back the full amount with the VAT as stored, not recalculated, so a
        // hand-entered VAT comes off exactly. Moving 100.00 with 23.00 to an 8 percent letter
        // posts -100.00 and -23.00, then 100.00 and 8.00.
        if (!dawna.empty())
            doStawki(dawna, kwota.Negated(), vat.Negated());
        const Decimal nowyVat = vatOd(kwota, nowa);
        zapiszVat(nowyVat);
        if (!nowa.empty())
            doStawki(nowa, kwota, nowyVat);
    } else if (rodzaj == 'V') {
        // A VAT amount typed by hand is accepted as it is and only its difference is posted, with
        // net 0: 23.00 changed to 23.01 adds 0.01 to VAT and gross.
        const Decimal roznica = Decimal::Difference(KwotaDanych("WartosciVat", klucz), Liczba(stary), kMiejsca);
        if (roznica.IsZero())
            return;
        if (saStawka)
            doStawki(Trim(TQelParamList(FieldText(h, "DANE")).ReadAsString("StawkiVat", klucz)), zero, roznica);
    }
}

} // namespace qel
