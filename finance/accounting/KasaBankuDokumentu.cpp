// The cash and bank entries of a cash report or bank statement: each
// receipt or payment with its KP/KW or entry number, its own booking lines
// on the cash or bank account and the VAT account (LPDEFINICJI -1 to -8),
// advances to staff, currency entries, and the report's receipt and payment
// totals in its header. Saving an entry is one step in one transaction: the
// checks, the numbers, the entry's own lines and then the totals, once.
#include "dDokumentyKsiegowe.h"

#include "FlagaNaCzas.h"
#include "PolaDokumentowKsiegowych.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelSessions.h"
#include "QelText.h"
#include "dSystem.h"

#include <tuple>

namespace qel {

namespace K = KomunikatyDokumentow;

namespace KomunikatyKasyBanku {
inline constexpr const char* BrakKwoty = "Brak kwoty";
inline constexpr const char* BrakDaty = "Brak daty dokumentu";
inline constexpr const char* BrakZaliczkobiorcy = "Brak zaliczkobiorcy";
inline constexpr const char* NumerKpKw = "Istnieje już podany numer KP/KW";
inline constexpr const char* NumerWyciagu = "Istnieje już podany numer pozycji wyciągu";
} // namespace KomunikatyKasyBanku

namespace KB = KomunikatyKasyBanku;

namespace {

constexpr int kDostawcaKasyBanku = 7;

void UstawKwote(TQelClientDataSet& ds, const char* pole, const Decimal& d) { ds.FieldByName(pole).SetValue(Variant(d)); }

// With tryb -1 an amount of 12.50 becomes -12.50, so saving and deleting share the same booking
// code.
Decimal Iloczyn(int tryb, const Decimal& d) { return Decimal::Product(Decimal(tryb, 0), d, 2); }

} // namespace

void TdmDokumentyKsiegowe::PodlaczKaseBank()
{
    TQelClientDataSet& k = DokumentyKasyBanku;
    // The receipt and payment split, the descriptions, the KP/KW text and
    // the operation's text.
    for (const auto& [pole, typ, rozmiar] : std::vector<std::tuple<const char*, TFieldType, int>>{
             {"Wplata", TFieldType::ftFloat, 0},          {"Wplata_VAT", TFieldType::ftFloat, 0},
             {"Wyplata", TFieldType::ftFloat, 0},         {"Wyplata_VAT", TFieldType::ftFloat, 0},
             {"OpisDotyczy", TFieldType::ftString, 100},  {"OpisZaliczkobiorcy", TFieldType::ftString, 100},
             {"WplacajacyWyplacajacy", TFieldType::ftString, 100}, {"OpisAutomatu", TFieldType::ftString, 100},
             {"OpisAutomatuIKto", TFieldType::ftString, 200}, {"OpisAutomatuISymbol", TFieldType::ftString, 150},
             {"KPKW", TFieldType::ftString, 40},          {"OpisDokumentu", TFieldType::ftString, 300},
             {"NiezgodnoscStron", TFieldType::ftString, 1}})
        k.AddField(pole, typ, rozmiar, TFieldKind::fkCalculated);
    k.OnCalcFields = [this](TQelFields& pola) { ObliczPolaKasyBanku(pola, *kontekstPol_); };
    // An entry whose settlement already stands in an interest note must not change, so the edit is
    // refused before it begins. While wSumach_ is set neither this check nor the snapshot below
    // runs.
    k.BeforeEdit = [this](TQelClientDataSet& ds) {
        if (wSumach_)
            return;
        const Variant dok(FieldInt(ds, "DOKUMENT"));
        if (Istnieje("SELECT FIRST 1 1 FROM Pozycje_sald P, Pozycje_not_odsetkowych S WHERE S.Saldo = P.Saldo AND "
                     "S.Nota > 0 AND P.DedaRere = ? AND P.Dokument = ? AND S.Max_dok >= ?",
                     {Variant(FieldInt(ds, "LP")), dok, dok}))
            throw Error(K::NotaOdsetkowa);
    };
    k.AfterEdit = [this](TQelClientDataSet& ds) {
        if (wSumach_)
            return;
        // Keeps the values from before the edit. DedaRereZapisz books only the difference from
        // them, so without this snapshot an edited entry would be booked a second time in full.
        kb_.Kwota = FieldDecimal(ds, "KWOTA");
        kb_.Vat = FieldDecimal(ds, "VAT");
        kb_.WKwota = FieldDecimal(ds, "WLT_RAZEM");
        kb_.Zaliczkobiorca = FieldInt(ds, "ZALICZKOBIORCA");
        kb_.SymbolZaliczki = TrimmedText(ds, "SYMBOLZAL");
        kb_.Zaliczka = JestZaliczka();
    };
    k.AfterOpen = [this](TQelClientDataSet& ds) {
        UstawFormatDaty(ds, kontekst_.DateFormat);
        // The currency: the amount and the amount in currency follow each
        // other at the rate; a new currency or rate clears the latter.
        auto przelicz = [this](bool zKwoty) {
            TQelClientDataSet& e = DokumentyKasyBanku;
            // The flag stops the two amounts from answering each other. At a rate of 3.0000 a
            // KWOTA of 100.00 gives 33.33 in currency, and the way back would turn KWOTA into
            // 99.99.
            if (obslugaWaluty_ || TrimmedText(e, "WLT_KRAJ").empty())
                return;
            const Decimal kurs = FieldDecimal(e, "WLT_KURS", 4);
            // Without a positive rate nothing is recalculated, which also keeps the division below
            // from a zero divisor.
            if (!(Decimal(0, 4) < kurs))
                return;
            TFlagaNaCzas f(obslugaWaluty_, true);
            if (zKwoty)
                UstawKwote(e, "WLT_RAZEM", Decimal::Quotient(FieldDecimal(e, "KWOTA"), kurs, 2));
            else
                UstawKwote(e, "KWOTA", Decimal::Product(kurs, FieldDecimal(e, "WLT_RAZEM"), 2));
        };
        ds.FieldByName("KWOTA").SetOnChange([przelicz](DataSetField&) { przelicz(true); });
        ds.FieldByName("WLT_RAZEM").SetOnChange([przelicz](DataSetField&) { przelicz(false); });
        for (const char* pole : {"WLT_KRAJ", "WLT_KURS"})
            ds.FieldByName(pole).SetOnChange([this](DataSetField&) {
                if (obslugaWaluty_)
                    return;
                // Set so that clearing the currency amount does not recalculate KWOTA from an
                // empty field.
                TFlagaNaCzas f(obslugaWaluty_, true);
                DokumentyKasyBanku.FieldByName("WLT_RAZEM").Clear();
            });
        // A change of the first field clears the ones that depend on it. Code that fills an entry
        // must therefore set TYP before DEFINICJA, TYPDOTYCZY before DOTYCZY, and DEFINICJA before
        // the advance fields, or the later change wipes the earlier value.
        for (const auto& [pole, czyszczone] :
             {std::pair<const char*, std::vector<const char*>>{"TYP", {"DEFINICJA"}},
              std::pair<const char*, std::vector<const char*>>{"TYPDOTYCZY", {"DOTYCZY"}},
              std::pair<const char*, std::vector<const char*>>{"DEFINICJA", {"ZALICZKOBIORCA", "SYMBOLZAL"}}}) {
            // The handler outlives this loop, so it keeps its own copy of the list.
            const std::vector<const char*> c = czyszczone;
            ds.FieldByName(pole).SetOnChange([this, c](DataSetField&) {
                for (const char* n : c)
                    DokumentyKasyBanku.FieldByName(n).Clear();
            });
        }
    };
}

void TdmDokumentyKsiegowe::DedaRereOtwarcie(std::int64_t dokument)
{
    // The document's type for the KP/KW texts.
    DokumentyKasyBanku.GetQelDataSetCustomState().WriteAsString(
        StanLiczenia::Sekcja, StanLiczenia::Dedarere,
        Biezacy(DokumentyKsiegowe) ? TrimmedText(DokumentyKsiegowe, "TYP") : std::string());
    Otworz(DokumentyKasyBanku, kDostawcaKasyBanku, "SELECT * FROM DokumentyKasyBanku WHERE Dokument = ? ORDER BY Lp",
           {Variant(dokument)});
}

void TdmDokumentyKsiegowe::DedaRereAppend()
{
    TQelClientDataSet& k = DokumentyKasyBanku;
    TQelClientDataSet& h = DokumentyKsiegowe;
    if (!Biezacy(h))
        return;
    if (!k.Active())
        DedaRereOtwarcie(klucz_);
    // The proposed number goes above both the stored entries and the loaded ones: with 4 stored
    // and 5 loaded the new entry gets 6. It is only a proposal, as NumerPozycjiKasyBanku settles
    // it when saving.
    std::int64_t lp =
        FirstValue(query_, "SELECT MAX(Lp) FROM DokumentyKasyBanku WHERE Dokument = ?", {Variant(klucz_)}).AsInteger();
    for (k.First(); !k.Eof(); k.Next())
        lp = std::max(lp, FieldInt(k, "LP"));
    k.Append();
    k.FieldByName("KLUCZ").SetAsInteger(
        FirstValue(query_, "SELECT GEN_ID(GEN_DOKUMENTYKASYBANKU, 1) FROM RDB$DATABASE").AsInteger());
    k.FieldByName("DOKUMENT").SetAsInteger(klucz_);
    k.FieldByName("LP").SetAsInteger(lp + 1);
    k.FieldByName("ROK").SetValue(h.FieldByName("ROK").Value());
    k.FieldByName("MIESIAC").SetValue(h.FieldByName("MIESIAC").Value());
    k.FieldByName("TYPDOTYCZY").SetAsString("K");
    k.FieldByName("PODMIOT_FINANSOWY").SetAsInteger(podmiot_);
    // A new entry starts with the date of the entry saved last, which DedaRereZapisz remembers.
    if (dataWystKB_ != 0)
        k.FieldByName("DATA_WYST").SetAsDateTime(dataWystKB_);
    // An empty snapshot makes the whole amount count as the difference when the entry is saved.
    kb_ = {};
}

// The checks of an entry before anything is written.
void TdmDokumentyKsiegowe::KontrolaPozycjiKasyBanku()
{
    TQelClientDataSet& k = DokumentyKasyBanku;
    const Decimal kwota = FieldDecimal(k, "KWOTA"), vat = FieldDecimal(k, "VAT");
    // Only an entry with both amounts at zero is refused; VAT alone, or a negative amount, passes.
    if (kwota.IsZero() && vat.IsZero())
        throw Error(KB::BrakKwoty);
    if (k.FieldByName("DATA_WYST").IsNull())
        throw Error(KB::BrakDaty);
    if (FieldInt(k, "DEFINICJA") < 0 && FieldInt(k, "ZALICZKOBIORCA") <= 0)
        throw Error(KB::BrakZaliczkobiorcy);
}

// The entry number and the KP/KW or statement number, under the
// document's locks inside the saving transaction.
void TdmDokumentyKsiegowe::NumerPozycjiKasyBanku()
{
    TQelClientDataSet& k = DokumentyKasyBanku;
    const std::string rodzaj = TrimmedText(DokumentyKsiegowe, "TYP");
    const std::int64_t dokument = FieldInt(k, "DOKUMENT");
    // Taken before the highest Lp is read, so that two workstations saving to one document do not
    // read the same maximum.
    Zablokuj("DOKUMENTYKASYBANKU." + std::to_string(dokument));
    if (k.State() == TDataSetState::dsInsert) {
        const std::int64_t zajety =
            FirstValue(query_, "SELECT MAX(Lp) FROM DokumentyKasyBanku WHERE Dokument = ?", {Variant(dokument)})
                .AsInteger();
        // Another entry may have been saved since the number was proposed: with 5 proposed and 5
        // stored by now, this entry becomes 6. An existing entry keeps its Lp, since its booking
        // lines refer to it.
        if (FieldInt(k, "LP") <= zajety)
            k.FieldByName("LP").SetAsInteger(zajety + 1);
    }
    const std::string typ = TrimmedText(k, "TYP");
    const std::string wpisany = TrimmedText(k, "NUMER");
    // A text that is not a number counts as 0 and is replaced by the next number, just like an
    // empty one.
    const std::int64_t numer = StrToIntDef(wpisany, 0);
    // Read after the renumbering above, so that the checks below leave out this very entry and
    // saving it again with its own number passes.
    const Variant lp(FieldInt(k, "LP"));
    // In a document of type K a number may repeat between entries of different TYP, but not within
    // one. In type B it must be unique in the whole document. Other types leave NUMER as it is.
    if (rodzaj == "K") {
        if (numer > 0) {
            Zablokuj("DOKUMENTYKASYBANKU." + std::to_string(dokument) + "." + typ);
            if (Istnieje("SELECT FIRST 1 1 FROM DokumentyKasyBanku WHERE dokument = ? AND typ = ? AND lp <> ? AND "
                         "TRIM(numer) = ?",
                         {Variant(dokument), Variant(typ), lp, Variant(std::to_string(numer))}))
                throw Error(KB::NumerKpKw);
        } else {
            k.FieldByName("NUMER").SetAsString(std::to_string(NrKpKw(dokument, typ)));
        }
    } else if (rodzaj == "B") {
        if (numer > 0) {
            if (Istnieje("SELECT FIRST 1 1 FROM DokumentyKasyBanku WHERE dokument = ? AND lp <> ? AND TRIM(numer) = ?",
                         {Variant(dokument), lp, Variant(std::to_string(numer))}))
                throw Error(KB::NumerWyciagu);
        } else {
            k.FieldByName("NUMER").SetAsString(std::to_string(NrPozycjiWyciagu(dokument)));
        }
    }
}

void TdmDokumentyKsiegowe::DedaRereZapisz()
{
    TQelClientDataSet& k = DokumentyKasyBanku;
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    TQelClientDataSet& h = DokumentyKsiegowe;
    if (!Editing(k))
        return;
    // Empty amounts become zero, as the checks and the differences below work on numbers.
    for (const char* pole : {"KWOTA", "VAT"})
        if (k.FieldByName(pole).IsNull())
            UstawKwote(k, pole, Decimal(0, 2));
    KontrolaPozycjiKasyBanku();
    if (FieldInt(k, "ZALICZKOBIORCA") <= 0)
        k.FieldByName("SYMBOLZAL").SetAsString("");
    // The header's own question (a document sent to XML) before the write.
    const bool naglowekEdytowany = Editing(h);
    // Taken before the booking touches the header: ZapiszSumyNaglowka works out from it what this
    // entry moved.
    const TSumyNaglowka przed = SumyNaglowka();
    TSumyNaglowka po = przed;
    // With the header already in edit, KsiegujDedaRere neither opens nor saves it, and the totals
    // are left to ZapiszSumyNaglowka.
    if (!naglowekEdytowany)
        h.Edit();
    const int dedaRere = dedaRere_;
    try {
    SaveOrKeepEditing({&k, &p, &h}, [&] {
        system_.RunTransaction([&] {
            NumerPozycjiKasyBanku();
            // The number may just have changed, so it is read only now.
            const int lp = static_cast<int>(FieldInt(k, "LP"));
            dedaRere_ = lp;
            // The entry's own lines must be loaded before booking, or PozycjaWlasna would not find
            // them and would add new ones. The comparison uses the number remembered before the
            // transaction, because dedaRere_ has already been overwritten.
            if (!p.Active() || (otwarcieDlaKasyBanku_ && dedaRere != lp))
                PozDokumentowOtworz(klucz_, lp, true);
            // An entry changed from 100.00 to 130.00 passes 30.00; a new one passes its full
            // amount.
            KsiegujDedaRere(1, TrimmedText(k, "TYP"), Decimal::Difference(FieldDecimal(k, "VAT"), kb_.Vat, 2),
                            Decimal::Difference(FieldDecimal(k, "KWOTA"), kb_.Kwota, 2));
            // Posted only after the booking, which still writes DEDARERE and DEDARERE_VAT into the
            // entry being edited.
            k.Post();
            k.ApplyUpdates(0);
            if (p.ChangeCount() > 0)
                p.ApplyUpdates(0);
            ZapiszSumyNaglowka(przed, naglowekEdytowany, po);
        });
    });
    } catch (...) {
        dedaRere_ = dedaRere;
        // A header the user was editing before the save stays in edit with its values; only an
        // edit opened here is given up.
        if (!naglowekEdytowany && Editing(h))
            h.Cancel();
        throw;
    }
    // Done after the transaction, so the header shows new totals only when they are really stored.
    if (!naglowekEdytowany)
        UstawSumyNaglowka(po);
    dataWystKB_ = FieldDate(k, "DATA_WYST");
    kb_ = {};
}

void TdmDokumentyKsiegowe::DedaRereAnuluj()
{
    if (Editing(DokumentyKasyBanku))
        DokumentyKasyBanku.Cancel();
    kb_ = {};
}

void TdmDokumentyKsiegowe::DedaRereUsun()
{
    TQelClientDataSet& k = DokumentyKasyBanku;
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    TQelClientDataSet& h = DokumentyKsiegowe;
    if (!Biezacy(k))
        return;
    // An unfinished edit is dropped first, so that the amounts taken back are the booked ones and
    // not those just typed.
    if (Editing(k))
        k.Cancel();
    const int lp = static_cast<int>(FieldInt(k, "LP"));
    const bool naglowekEdytowany = Editing(h);
    const TSumyNaglowka przed = SumyNaglowka();
    TSumyNaglowka po = przed;
    if (!naglowekEdytowany)
        h.Edit();
    try {
    SaveOrKeepEditing({&k, &p, &h}, [&] {
        system_.RunTransaction([&] {
            dedaRere_ = lp;
            if (!p.Active() || otwarcieDlaKasyBanku_)
                PozDokumentowOtworz(klucz_, lp, true);
            kb_ = {};
            kb_.Zaliczka = JestZaliczka();
            // The full amounts go in with their own sign; tryb -1 turns them round inside.
            KsiegujDedaRere(-1, TrimmedText(k, "TYP"), FieldDecimal(k, "VAT"), FieldDecimal(k, "KWOTA"));
            p.First();
            // After a delete the cursor already stands on the following line, so Next is called
            // only for lines that stay. This also removes lines of the entry that the reversal did
            // not bring to zero.
            while (!p.Eof()) {
                if (FieldInt(p, "DEDARERE") == lp)
                    p.Delete();
                else
                    p.Next();
            }
            // The entry goes last because the booking above still reads its number, date and
            // symbols.
            k.Delete();
            k.ApplyUpdates(0);
            if (p.ChangeCount() > 0)
                p.ApplyUpdates(0);
            ZapiszSumyNaglowka(przed, naglowekEdytowany, po);
        });
    });
    } catch (...) {
        if (!naglowekEdytowany && Editing(h))
            h.Cancel();
        throw;
    }
    if (!naglowekEdytowany)
        UstawSumyNaglowka(po);
}

namespace {
// The position in this list is the index in TSumyNaglowka, so both must keep the same order and
// length. The names serve as dataset fields and as columns of the UPDATE.
const char* const kSumyNaglowka[] = {"WINIEN", "MA", "WPLATY", "WPLATY_VAT", "WYPLATY", "WYPLATY_VAT"};
}

TdmDokumentyKsiegowe::TSumyNaglowka TdmDokumentyKsiegowe::SumyNaglowka()
{
    TSumyNaglowka s;
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = FieldDecimal(DokumentyKsiegowe, kSumyNaglowka[i]);
    return s;
}

// The totals an entry moved are added in the database, so that entries
// saved at the same time on two workstations both count; a header the user
// is editing is saved whole as usual. po: the totals as stored.
void TdmDokumentyKsiegowe::ZapiszSumyNaglowka(const TSumyNaglowka& przed, bool edytowany, TSumyNaglowka& po)
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    if (edytowany) {
        DokumentyZapisz();
        return;
    }
    // Read before Cancel, which throws away the totals the booking has put into the header. From
    // here on only the differences count.
    const TSumyNaglowka teraz = SumyNaglowka();
    h.Cancel();
    std::string set;
    std::vector<Variant> params;
    for (std::size_t i = 0; i < teraz.size(); ++i) {
        const Decimal d = Decimal::Difference(teraz[i], przed[i], 2);
        if (d.IsZero())
            continue;
        if (!set.empty())
            set += ", ";
        // When WPLATY went from 500.00 to 530.00 here, 30.00 is added; if another workstation has
        // meanwhile stored 600.00, the result is 630.00 and not 530.00.
        set += std::string(kSumyNaglowka[i]) + " = COALESCE(" + kSumyNaglowka[i] + ", 0) + ?";
        params.emplace_back(d);
    }
    if (!set.empty()) {
        // The key is added last, since its placeholder stands after those of the totals.
        params.emplace_back(klucz_);
        system_.GeneralProvider().Execute("UPDATE DokumentyKsiegowe SET " + set + " WHERE klucz = ?", params);
    }
    // Read back because the stored totals may include entries saved elsewhere, which the
    // differences alone do not show.
    query_.QuickExecSQL("SELECT WINIEN, MA, WPLATY, WPLATY_VAT, WYPLATY, WYPLATY_VAT FROM DokumentyKsiegowe "
                        "WHERE klucz = ?",
                        {}, {Variant(klucz_)});
    for (std::size_t i = 0; i < po.size(); ++i)
        po[i] = FieldDecimal(query_, kSumyNaglowka[i]);
    query_.Close();
}

// The stored totals shown in the header without a change to write.
void TdmDokumentyKsiegowe::UstawSumyNaglowka(const TSumyNaglowka& sumy)
{
    TQelClientDataSet& h = DokumentyKsiegowe;
    // A header with changes of its own is left alone: MergeChangeLog below would mark those
    // changes as already saved, and they would never be written.
    if (!Biezacy(h) || Editing(h) || h.ChangeCount() > 0)
        return;
    // Kept over the header's edit and post, so that the date offered for the next entry comes out
    // unchanged.
    const TDateTime data = dataWystKB_;
    TFlagaNaCzas automat(ZapisAutomatyczny, true);
    h.Edit();
    for (std::size_t i = 0; i < sumy.size(); ++i)
        UstawKwote(h, kSumyNaglowka[i], sumy[i]);
    h.Post();
    // Makes the new totals the original values, so a later save has nothing to send for them.
    h.MergeChangeLog();
    dataWystKB_ = data;
}

void TdmDokumentyKsiegowe::DedaRereWyczysc()
{
    if (Editing(DokumentyKasyBanku))
        DokumentyKasyBanku.Cancel();
    DokumentyKasyBanku.Close();
}

bool TdmDokumentyKsiegowe::JestZaliczka()
{
    TQelClientDataSet& k = DokumentyKasyBanku;
    // An advance needs TYP Y, a definition not below zero, a person and a template of advance
    // accounts.
    if (!k.Active() || TrimmedText(k, "TYP") != "Y" || FieldInt(k, "DEFINICJA") < 0 ||
        FieldInt(k, "ZALICZKOBIORCA") <= 0 || !opis_ || Trim(opis_->Zaliczki).empty())
        return false;
    // Besides answering, this refills KontaDekretu, from which PozycjaWlasna takes the advance
    // account. Only a template giving exactly one account counts, as there would otherwise be no
    // clear account to book on.
    KontaDekretu.clear();
    return RozpakujSzablon(Trim(opis_->Zaliczki), "P", FieldInt(k, "ZALICZKOBIORCA"), true) == 1;
}

// One own line of the entry: the line of that origin moves by the amounts;
// at zero it goes.
void TdmDokumentyKsiegowe::PozycjaWlasna(int lpDefinicji, const Decimal& winien, const Decimal& ma, bool zaliczka)
{
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    TQelClientDataSet& k = DokumentyKasyBanku;
    const int lp = static_cast<int>(FieldInt(k, "LP"));
    bool jest = false;
    // A line is known by the entry's number together with its LPDEFINICJI, so each kind of own
    // line is looked for separately.
    for (p.First(); !p.Eof(); p.Next())
        if (FieldInt(p, "DEDARERE") == lp && FieldInt(p, "LPDEFINICJI") == lpDefinicji) {
            jest = true;
            break;
        }
    // The arguments are movements, not final amounts: 100.00 on the line and 30.00 passed give
    // 130.00, while -100.00 brings it to zero and removes it. Passing two zeros keeps the amounts
    // and rewrites the rest of the line. The caller must have made sure that opis_ is set.
    const Decimal w = Decimal::Sum(jest ? FieldDecimal(p, "WINIEN") : Decimal(0, 2), winien, 2);
    const Decimal m = Decimal::Sum(jest ? FieldDecimal(p, "MA") : Decimal(0, 2), ma, 2);
    if (w.IsZero() && m.IsZero()) {
        if (jest)
            p.Delete();
        return;
    }
    if (jest) {
        p.Edit();
    } else {
        NowaPozDok(false);
        // These two fields are what the search above goes by, so without them the next save would
        // add another line.
        p.FieldByName("LPDEFINICJI").SetAsInteger(lpDefinicji);
        p.FieldByName("DEDARERE").SetAsInteger(lp);
    }
    // Only -3 and -4 go to the VAT account; the corrections -5 to -8 stay on the same account as
    // the main line.
    const bool vat = lpDefinicji == -3 || lpDefinicji == -4;
    if (vat) {
        p.FieldByName("KLUCZE").SetAsString(opis_->Klucze_VAT);
        p.FieldByName("TYPDOTYCZY").SetAsString(opis_->TypDotyczy_VAT);
        p.FieldByName("DOTYCZY").SetAsInteger(opis_->Dotyczy_VAT);
        p.FieldByName("SYMBOL").SetAsString(TrimmedText(k, "SYMBOL"));
    } else if (zaliczka && !KontaDekretu.empty()) {
        p.FieldByName("KLUCZE").SetAsString(KontaDekretu.front().Klucze);
        p.FieldByName("TYPDOTYCZY").SetAsString("P");
        p.FieldByName("DOTYCZY").SetAsInteger(FieldInt(k, "ZALICZKOBIORCA"));
        p.FieldByName("SYMBOL").SetAsString(TrimmedText(k, "SYMBOLZAL"));
    } else {
        p.FieldByName("KLUCZE").SetAsString(opis_->Klucze);
        p.FieldByName("TYPDOTYCZY").SetAsString(opis_->TypDotyczy);
        p.FieldByName("DOTYCZY").SetAsInteger(opis_->Dotyczy);
        p.FieldByName("SYMBOL").SetAsString(TrimmedText(k, "SYMBOL"));
    }
    for (const char* pole : {"DATA_REJ", "DATA_WYST", "DATA_OTRZ", "DATA_PLAT", "DATA_ZAPLATY"})
        p.FieldByName(pole).SetValue(k.FieldByName("DATA_WYST").Value());
    UstawKwote(p, "WINIEN", w);
    UstawKwote(p, "MA", m);
    // Only the main lines carry currency. The amount is set whole from the entry and not added up,
    // and it is zero without a currency.
    if (lpDefinicji == -1 || lpDefinicji == -2) {
        const std::string waluta = TrimmedText(k, "WLT_KRAJ");
        p.FieldByName("WLT_KRAJ").SetAsString(waluta);
        const Decimal wlt = waluta.empty() ? Decimal(0, 2) : FieldDecimal(k, "WLT_RAZEM");
        UstawKwote(p, lpDefinicji == -1 ? "WLT_WINIEN" : "WLT_MA", wlt);
    }
    p.Post();
}

// The entry's effect on the report: its receipt or payment totals and its
// own booking lines; tryb 1 a saved entry with the changes since its edit
// began, -1 a deleted entry with its amount and VAT.
void TdmDokumentyKsiegowe::KsiegujDedaRere(int tryb, const std::string& typ, const Decimal& vat,
                                           const Decimal& kwota)
{
    TQelClientDataSet& k = DokumentyKasyBanku;
    TQelClientDataSet& h = DokumentyKsiegowe;
    const bool edytowany = Editing(h);
    if (!edytowany)
        h.Edit();
    // Tells whether the entry is an advance now, while kb_.Zaliczka tells what it was before the
    // edit; the two together decide how the totals move.
    const bool zaliczka = JestZaliczka();
    Decimal dP(0, 2), dQ(0, 2);
    const Decimal kw = FieldDecimal(k, "KWOTA"), vt = FieldDecimal(k, "VAT");
    if (tryb == 1) {
        UstawKwote(k, "DEDARERE", zaliczka ? Decimal(0, 2) : kw);
        UstawKwote(k, "DEDARERE_VAT", zaliczka ? Decimal(0, 2) : vt);
        // Advances stay out of the report's totals. An ordinary entry going from 100.00 to 130.00
        // moves them by 30.00; one that becomes an advance moves them by -100.00, and an advance
        // of 130.00 turned ordinary by 130.00.
        if (!kb_.Zaliczka) {
            dP = kb_.Kwota.Negated();
            dQ = kb_.Vat.Negated();
        }
        if (!zaliczka) {
            dP = Decimal::Sum(kw, dP, 2);
            dQ = Decimal::Sum(vt, dQ, 2);
        }
    } else if (!zaliczka) {
        dP = kw.Negated();
        dQ = vt.Negated();
    }
    const bool odejmowac = opis_ && opis_->Odejmowac_VAT;
    // The main total then holds the amount without VAT: 123.00 with 23.00 of VAT adds 100.00 to it
    // and 23.00 to the VAT total.
    if (odejmowac)
        dP = Decimal::Difference(dP, dQ, 2);
    // The lines move by the passed differences also for an advance, which is booked even though
    // the totals leave it out.
    const Decimal D = Iloczyn(tryb, kwota), V = Iloczyn(tryb, vat);
    // Every TYP other than W is booked as a payment, advances of TYP Y included.
    const bool wplata = typ == "W";
    const char* pole = wplata ? "WPLATY" : "WYPLATY";
    const std::string poleVat = std::string(pole) + "_VAT";
    if (!dP.IsZero())
        UstawKwote(h, pole, Decimal::Sum(FieldDecimal(h, pole), dP, 2));
    if (!dQ.IsZero())
        UstawKwote(h, poleVat.c_str(), Decimal::Sum(FieldDecimal(h, poleVat), dQ, 2));
    if (opis_ && (!opis_->Klucze.empty() || !opis_->Klucze_VAT.empty())) {
        TFlagaNaCzas automat(ZapisAutomatyczny, true);
        const bool klucze = !opis_->Klucze.empty(), kluczeVat = !opis_->Klucze_VAT.empty();
        const bool czerwony = opis_->Czerwony_VAT;
        const Decimal zero(0, 2);
        if (wplata) {
            if (!D.IsZero() && klucze)
                PozycjaWlasna(-1, D, zero, zaliczka);
            if (!V.IsZero() && kluczeVat) {
                // VAT is taken off the cash or bank account either as a negative debit or as a
                // credit. A receipt of 123.00 with 23.00 of VAT debits 123.00 in -1, then debits
                // -23.00 in -7 or credits 23.00 in -5, and debits 23.00 to the VAT account in -3.
                if (odejmowac && klucze) {
                    if (czerwony)
                        PozycjaWlasna(-7, V.Negated(), zero, zaliczka);
                    else
                        PozycjaWlasna(-5, zero, V, zaliczka);
                }
                PozycjaWlasna(-3, V, zero, false);
            }
        } else {
            if (!D.IsZero() && klucze)
                PozycjaWlasna(-2, zero, D, zaliczka);
            if (!V.IsZero() && kluczeVat) {
                // The mirror of the receipt: 123.00 credited in -2, then -23.00 credited in -8 or
                // 23.00 debited in -6, and 23.00 credited to the VAT account in -4.
                if (odejmowac && klucze) {
                    if (czerwony)
                        PozycjaWlasna(-8, zero, V.Negated(), zaliczka);
                    else
                        PozycjaWlasna(-6, V, zero, zaliczka);
                }
                PozycjaWlasna(-4, zero, V, false);
            }
        }
        // With the amount unchanged the main line was not touched above, yet a new person, advance
        // symbol or date must still reach the lines.
        if (D.IsZero() && tryb == 1) {
            TQelClientDataSet& p = PozDokumentowKsiegowych;
            const int lp = static_cast<int>(FieldInt(k, "LP"));
            const bool zmianaZaliczki = FieldInt(k, "ZALICZKOBIORCA") != kb_.Zaliczkobiorca ||
                                        TrimmedText(k, "SYMBOLZAL") != kb_.SymbolZaliczki;
            if (zmianaZaliczki && klucze) {
                // A movement of zero leaves the amounts and has the account, subject and symbol
                // written anew.
                PozycjaWlasna(wplata ? -1 : -2, zero, zero, zaliczka);
            } else {
                const TDateTime data = FieldDate(k, "DATA_WYST");
                for (p.First(); !p.Eof(); p.Next()) {
                    // Lines that already have the entry's date are skipped, so an edit that
                    // changes nothing leaves no line updates to send.
                    if (FieldInt(p, "DEDARERE") != lp || FieldDate(p, "DATA_WYST") == data)
                        continue;
                    p.Edit();
                    for (const char* d : {"DATA_REJ", "DATA_WYST", "DATA_OTRZ", "DATA_PLAT", "DATA_ZAPLATY"})
                        p.FieldByName(d).SetValue(k.FieldByName("DATA_WYST").Value());
                    p.Post();
                }
            }
        }
    }
    // Saves the header only when this method opened it; otherwise the caller finishes the edit.
    if (!edytowany)
        DokumentyZapisz();
}

} // namespace qel
