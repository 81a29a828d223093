/*
 * Fills the calculated fields of accounting rows: documents, their postings, cash and bank
 * entries, VAT registers and register lines. Each row function takes the row's fields and a
 * TKontekstPol, reads stored columns and writes texts, amounts and marks with Ustaw, while Moze
 * decides whether many of the costlier look-ups run. The look-ups share the one dataset k.Query,
 * so values must be copied out before the next statement is run on it. Answers that repeat from
 * row to row are kept in k.NazwyPodmiotow and in the dataset's custom state. k.Zapytania and
 * k.Zaoszczedzone count the look-ups made and those spared.
 */
#include "PolaDokumentowKsiegowych.h"

#include "OpisyDefinicji.h"
#include "PlanKont.h"
#include "PolaLiczone.h"
#include "PodmiotyNazwy.h"
#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelDates.h"
#include "QelDecimal.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelKwoty.h"
#include "QelParamList.h"
#include "QelSalda.h"
#include "QelText.h"
#include "SymboleDokumentow.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace qel {

namespace {

namespace S = StanLiczenia;

using PolaLiczone::Moze;
using PolaLiczone::Ustaw;

// A set without the field is left alone, so the same calculation can serve datasets with different
// field lists.
void UstawFlage(TQelFields& f, const char* pole, bool v)
{
    if (TQelField* p = f.FindField(pole))
        p->SetAsBoolean(v);
}

// An amount of the row, exact at 2 places; 0 when the set lacks it.
Decimal Kwota(TQelFields& f, const char* pole) { return HasField(f, pole) ? FieldDecimal(f, pole) : Decimal(0, 2); }

// Trimmed because the results are compared with short codes such as "V" or "T"; a padded value
// would match none of them.
std::string Tekst(TQelFields& f, const char* pole) { return Trim(f.TextOf(pole)); }

// May be null when the dataset carries no state, so each caller here tests it before use.
TQelParamList* Stan(TQelFields& f) { return f.QelDataSetCustomState(); }

// No state reads as an empty text, which makes comparisons such as == "ZAL" simply fail.
std::string StanTekst(TQelFields& f, const char* klucz)
{
    const TQelParamList* s = Stan(f);
    return s ? Trim(s->ReadAsString(S::Sekcja, klucz)) : std::string();
}

// No state reads as false, so an option that depends on it stays off.
bool StanFlaga(TQelFields& f, const char* klucz)
{
    const TQelParamList* s = Stan(f);
    return s && s->ReadAsBoolean(S::Sekcja, klucz, false);
}

Variant Int(std::int64_t v) { return Variant(v); }

// A subject's name, or (with a chart) a chart dictionary element's ("W"),
// kept while the rows are shown.
std::string Nazwa(TKontekstPol& k, const std::string& typ, std::int64_t klucz, TPlanKont* plan = nullptr)
{
    // Without a key or a kind there is no subject: no statement is run and nothing is kept.
    if (klucz <= 0 || typ.empty())
        return {};
    // Kind "W" is sought in the chart only when a chart is passed; without one it takes the
    // subjects' path like other kinds.
    const bool element = plan && typ == "W";
    // Key 345 of kind "K" is kept as "K345", element 345 of a 2024 chart as "W2024;345". The year
    // is needed because a chart copied to the next year keeps its keys, so the same key may bear
    // another name there.
    const std::string klucz2 =
        element ? "W" + std::to_string(plan->Rok()) + ";" + std::to_string(klucz) : typ + std::to_string(klucz);
    if (auto z = k.NazwyPodmiotow.find(klucz2); z != k.NazwyPodmiotow.end()) {
        ++k.Zaoszczedzone;
        return z->second;
    }
    ++k.Zapytania;
    std::string n;
    if (element) {
        n = plan->OpisDotyczyKonta(typ, klucz);
    } else {
        n = NazwaPodmiotuWZapytaniu(k.Query, typ, klucz);
        k.Query.Close();
    }
    // An empty name is kept as well, so a subject that was not found is not asked for again on
    // each row.
    k.NazwyPodmiotow.emplace(klucz2, n);
    return n;
}

// The symbol of the current row of the look-up query (its eight columns).
std::string SymbolWiersza(TKontekstPol& k) { return SymbolDokumentuKsiegowegoZRekordu(k.Query, k.Query); }

// Gives an empty text when there are no program parameters or the code is empty, without looking
// for an empty key.
std::string Slownik(const TKontekstPol& k, const char* sekcja, const std::string& kod)
{
    return k.Params && !kod.empty() ? k.Params->ReadAsString(sekcja, kod) : std::string();
}

// Builds OpisKorekty in one of two ways. A document of a type other than "V" is described by what
// was done to it: an ordinary correction or a settled advance, then a VAT correction. A "V"
// document is described by the next VAT correction that follows it.
void Korekty(TQelFields& f, TKontekstPol& k, const TOpisDefDokksiegowego* def, std::int64_t klucz,
             const std::string& typ)
{
    TQelClientDataSet& q = k.Query;
    std::string t;
    if (typ != "V") {
        ++k.Zapytania;
        // VatOrygKlucz points from the correction back to the corrected document, so the search
        // for this row's key finds its correction.
        q.QuickExecSQL("SELECT Zaklad, Definicja, Rok, Miesiac, Oryginal, Typ, Typ_dokum, Nr_dokum "
                       "FROM DokumentyKsiegowe WHERE VatOrygKlucz = ?",
                       {}, {Int(klucz)});
        if (!q.IsEmpty()) {
            t = "Korekta w " + SymbolWiersza(k) + "/K";
            UstawFlage(f, "KorektaZwykla", true);
        } else {
            // The advance is examined only when no ordinary correction was found, so those two
            // texts never stand together.
            q.Close();
            // The definition passed in takes precedence; the dataset's state answers only when
            // there is none.
            const std::string podRodzaj = def ? Trim(def->PodRodzaj) : StanTekst(f, S::PodRodzaj);
            if (typ == "F" && podRodzaj == "ZAL") {
                ++k.Zapytania;
                // COUNT returns a row even when nothing matches, so the number is tested and not
                // whether the result is empty.
                DataSetField* ile =
                    q.QuickExecSQL("SELECT COUNT(Fra_zal) AS ILE FROM SpecyfikacjaFaktury WHERE Fra_zal = ?", "ILE",
                                   {Int(klucz)});
                if (ile && ile->AsInteger() > 0)
                    t = "Zaliczka rozliczona";
                q.Close();
            }
        }
        ++k.Zapytania;
        // This runs whatever the first search found, so an ordinary and a VAT correction can both
        // be named in one text.
        q.QuickExecSQL("SELECT DK.zaklad, DK.definicja, DK.rok, DK.miesiac, DK.oryginal, DK.typ, DK.typ_dokum, "
                       "DK.nr_dokum, DK.VatKorekta FROM RejestryVAT RV "
                       "LEFT JOIN DokumentyKsiegowe DK ON DK.Oryginal = RV.Klucz "
                       "WHERE RV.Wersja = 1 AND RV.Dokument = ? AND DK.Klucz IS NOT NULL ORDER BY RV.Wersja",
                       {}, {Int(klucz)});
        if (!q.IsEmpty()) {
            AppendWithSeparator(t, ", ", "Korekta VAT w " + SymbolWiersza(k));
            UstawFlage(f, "KorektaVAT", true);
        }
        q.Close();
        Ustaw(f, "OpisKorekty", t);
        return;
    }
    // A VAT correction document: its oryginal is the register version it posts.
    ++k.Zapytania;
    q.QuickExecSQL("SELECT dokument, wersja FROM RejestryVAT WHERE klucz = ?", {}, {Int(f.IntOf("ORYGINAL"))});
    if (!q.IsEmpty()) {
        // Both values are copied out before the next statement replaces the row they come from.
        const std::int64_t dokument = FieldInt(q, "DOKUMENT");
        const std::int64_t wersja = FieldInt(q, "WERSJA");
        ++k.Zapytania;
        // A document that posts register version 1 looks for the "V" document posting version 2 of
        // the same source document. The last correction finds none and gets an empty text.
        q.QuickExecSQL("SELECT D.Zaklad, D.Definicja, D.Rok, D.Miesiac, D.Oryginal, D.Typ, D.Typ_dokum, D.Nr_dokum "
                       "FROM DokumentyKsiegowe D, RejestryVAT R WHERE D.Typ = 'V' AND D.Oryginal = R.Klucz AND "
                       "R.Dokument = ? AND R.Wersja = ?",
                       {}, {Int(dokument), Int(wersja + 1)});
        if (!q.IsEmpty()) {
            t = "Korekta w " + SymbolWiersza(k);
            UstawFlage(f, "KorektaVAT", true);
        }
    }
    q.Close();
    Ustaw(f, "OpisKorekty", t);
}

// The corrected documents, the oldest first; a chain coming back stops.
void SeriaKorekt(TQelFields& f, TKontekstPol& k)
{
    TQelClientDataSet& q = k.Query;
    std::vector<std::string> opisy;
    // Holds the row's own key from the start. With A correcting B and B pointing back to A, the
    // loop describes B, fails to insert A and ends.
    std::unordered_set<std::int64_t> byly{f.IntOf("KLUCZ")};
    for (std::int64_t klucz = f.IntOf("VATORYGKLUCZ"); klucz > 0 && byly.insert(klucz).second;) {
        ++k.Zapytania;
        q.QuickExecSQL("SELECT VatOrygKlucz, Zaklad, Definicja, Rok, Miesiac, Oryginal, Typ, Typ_dokum, Nr_dokum, "
                       "data_wyst, VatKorekta FROM DokumentyKsiegowe WHERE klucz = ?",
                       {}, {Int(klucz)});
        // A link to a document that is not there ends the chain; the documents found so far are
        // still shown.
        if (q.IsEmpty())
            break;
        // These columns are read before SymbolWiersza, which is handed the same query for look-ups
        // of its own and may leave this row.
        const std::int64_t dalej = FieldInt(q, "VATORYGKLUCZ");
        const bool korekta = TrimmedText(q, "VATKOREKTA") == "T";
        const TDateTime data = FieldDate(q, "DATA_WYST");
        std::string s = SymbolWiersza(k) + (korekta ? "/K" : "");
        s += " z dn." + FormatDateTime(k.DateFormat, data);
        opisy.push_back(s);
        klucz = dalej;
    }
    q.Close();
    // The links run from newest to oldest: a row pointing to 20, which points to 10, collects 20,
    // 10 and shows 10, 20.
    std::reverse(opisy.begin(), opisy.end());
    std::string t;
    for (const std::string& o : opisy)
        AppendWithSeparator(t, ", ", o);
    Ustaw(f, "OpisSeriiKorekt", t);
}

// Whether the definition takes VAT off the own account; the module's
// definition answers without a statement, the last one read is kept.
bool OdejmowacVat(TQelFields& f, TKontekstPol& k, const TOpisDefDokksiegowego* def)
{
    const std::int64_t definicja = f.IntOf("DEFINICJA");
    const std::int64_t rok = f.IntOf("ROK");
    // Key and year must both agree, as a definition is identified by the pair.
    if (def && def->Klucz == definicja && def->Rok == rok) {
        ++k.Zaoszczedzone;
        return def->Odejmowac_VAT;
    }
    TQelParamList* s = Stan(f);
    // The state keeps one pair, such as "12;2024", with its answer. Neighbouring rows of one
    // definition cost one statement; a row of another definition overwrites the pair.
    const std::string klucz = std::to_string(definicja) + ";" + std::to_string(rok);
    if (s && s->ReadAsString(S::Sekcja, "OdejmowacVatDefinicji") == klucz) {
        ++k.Zaoszczedzone;
        return s->ReadAsString(S::Sekcja, "OdejmowacVat") == "T";
    }
    ++k.Zapytania;
    DataSetField* p = k.Query.QuickExecSQL(
        "SELECT Odejmowac_vat FROM DefinicjeDokKsiegowych WHERE klucz = ? AND rok = ?", "ODEJMOWAC_VAT",
        {Int(definicja), Int(rok)});
    // A definition that is not found counts as "N", and that answer is kept too.
    const bool t = p && p->AsString() == "T";
    k.Query.Close();
    // Key and answer are written together; a key stored alone would be matched with the previous
    // definition's answer. Without a state each call that def does not answer runs the statement.
    if (s) {
        s->WriteAsString(S::Sekcja, "OdejmowacVatDefinicji", klucz);
        s->WriteAsString(S::Sekcja, "OdejmowacVat", t ? "T" : "N");
    }
    return t;
}

// Works out the closing balances and compares the opening ones with the closing balances of the
// previous report of the same definition.
void RaportKasowy(TQelFields& f, TKontekstPol& k, const TOpisDefDokksiegowego* def)
{
    const Decimal bo = Kwota(f, "BO"), boVat = Kwota(f, "BO_VAT");
    // Closing is opening plus receipts less payments: 100.00 + 50.00 - 30.00 = 120.00. The VAT
    // amounts go through the same sum separately.
    const Decimal bz = Decimal::Difference(Decimal::Sum(bo, Kwota(f, "WPLATY"), 2), Kwota(f, "WYPLATY"), 2);
    const Decimal bzVat =
        Decimal::Difference(Decimal::Sum(boVat, Kwota(f, "WPLATY_VAT"), 2), Kwota(f, "WYPLATY_VAT"), 2);
    Ustaw(f, "BZ", bz);
    Ustaw(f, "BZ_VAT", bzVat);
    if (Moze(f, "PoprzednieBZ")) {
        TQelClientDataSet& q = k.Query;
        const std::int64_t definicja = f.IntOf("DEFINICJA");
        // The date must be strictly earlier, otherwise the row could find itself as its own
        // predecessor.
        ++k.Zapytania;
        // The latest earlier report read first through the descending index
        // on (definition, date): one row, not every earlier report.
        q.QuickExecSQL("SELECT FIRST 1 D.BO, D.Wplaty, D.Wyplaty, D.BO_VAT, D.Wplaty_VAT, D.Wyplaty_VAT "
                       "FROM DokumentyKsiegowe D WHERE D.Definicja = ? AND D.Data_rej < ? "
                       "ORDER BY D.Definicja DESC, D.Data_rej DESC",
                       {}, {Int(definicja), Variant::FromDateTime(f.DateOf("DATA_REJ"))});
        // Both marks stay empty for the first report of a definition, which has nothing to be
        // compared with.
        std::string blad, bladVat;
        if (!q.IsEmpty()) {
            const Decimal pbz = Decimal::Difference(
                Decimal::Sum(FieldDecimal(q, "BO"), FieldDecimal(q, "WPLATY"), 2), FieldDecimal(q, "WYPLATY"), 2);
            const Decimal pbzVat = Decimal::Difference(
                Decimal::Sum(FieldDecimal(q, "BO_VAT"), FieldDecimal(q, "WPLATY_VAT"), 2),
                FieldDecimal(q, "WYPLATY_VAT"), 2);
            Ustaw(f, "PoprzednieBZ", pbz);
            Ustaw(f, "PoprzednieBZ_VAT", pbzVat);
            // A previous closing balance of 120.00 against an opening of 110.00 gives "?"; equal
            // amounts give an empty mark.
            blad = Decimal::Difference(pbz, bo, 2).IsZero() ? "" : "?";
            bladVat = Decimal::Difference(pbzVat, boVat, 2).IsZero() ? "" : "?";
        }
        q.Close();
        Ustaw(f, "BladBO", blad);
        Ustaw(f, "BladBO_VAT", bladVat);
    }
    const bool odejmowac = OdejmowacVat(f, k, def);
    Ustaw(f, "BO_netto", odejmowac ? Decimal::Sum(bo, boVat, 2) : Decimal::Difference(bo, boVat, 2));
    Ustaw(f, "BZ_netto", odejmowac ? Decimal::Sum(bz, bzVat, 2) : Decimal::Difference(bz, bzVat, 2));
}

} // namespace

// The two negative markers are tested before the general nonzero case, which would otherwise call
// them "Automat". 0 means no automatic origin and gives an empty text.
std::string WskaznikAutomatu(std::int64_t LpDefinicji)
{
    if (LpDefinicji == -100)
        return "Import";
    if (LpDefinicji == -200)
        return "Z BZ";
    return LpDefinicji != 0 ? "Automat" : std::string();
}

// Adds both sides after bringing each to 2 places. 100 and 0 with "EUR" give the amount followed
// by "EUR"; a zero sum or a blank currency gives WltKraj as it came.
std::string OpisWaluty(double WltWinien, double WltMa, const std::string& WltKraj)
{
    const Decimal suma = Decimal::Sum(Decimal::FromDouble(WltWinien, 2), Decimal::FromDouble(WltMa, 2), 2);
    if (!suma.IsZero() && !Trim(WltKraj).empty())
        return suma.ToString() + " " + WltKraj;
    return WltKraj;
}

// The part that needs no definition and no names: symbol, mismatch mark and balance. BezSalda
// spares the balance look-up.
void ObliczPolaDokumentuZPol(TQelFields& f, TKontekstPol& k, bool BezSalda)
{
    if (Moze(f, "OpisDokumentu")) {
        // The symbol's own look-ups (a unit, a source document) are not counted.
        std::string s = SymbolDokumentuKsiegowegoWZapytaniu(
            &k.Query, f.IntOf("ZAKLAD"), f.IntOf("DEFINICJA"), static_cast<int>(f.IntOf("ROK")),
            static_cast<int>(f.IntOf("MIESIAC")), f.IntOf("ORYGINAL"), Tekst(f, "TYP"), Tekst(f, "TYP_DOKUM"),
            Tekst(f, "NR_DOKUM"));
        if (Tekst(f, "VATKOREKTA") == "T")
            s += "/K";
        Ustaw(f, "OpisDokumentu", s);
    }
    Ustaw(f, "NiezgodnoscStron", Decimal::Difference(Kwota(f, "WINIEN"), Kwota(f, "MA"), 2).IsZero() ? "" : "?");
    const std::int64_t klucz = f.IntOf("KLUCZ");
    // A row without a key has no document whose balance could be read.
    if (BezSalda || klucz <= 0 || !Moze(f, "OpisSalda"))
        return;
    int rok = 0;
    // A year set in the state wins over the row's own, so a whole list can show balances for one
    // chosen year; 0 stands for not set.
    if (const TQelParamList* s = Stan(f))
        rok = s->ReadAsInteger(S::Sekcja, S::RokSalda, 0);
    if (rok == 0)
        rok = static_cast<int>(f.IntOf("ROK"));
    double wn = 0, ma = 0;
    std::string opis;
    ++k.Zapytania;
    SaldoDokumentu(k.Query, klucz, f.IntOf("PACJENT"), f.IntOf("FIRMA"), rok, wn, ma, opis);
    k.Query.Close();
    Ustaw(f, "OpisSalda", opis);
    Ustaw(f, "SaldoWn", Decimal::FromDouble(wn, 2));
    Ustaw(f, "SaldoMa", Decimal::FromDouble(ma, 2));
}

void ObliczPolaDokumentowKsiegowych(TQelFields& f, TKontekstPol& k, const TOpisDefDokksiegowego* def)
{
    ObliczPolaDokumentuZPol(f, k, false);
    // Fills one name field from a key column; the column decides the subject, the letter its kind.
    auto podmiot = [&](const char* pole, const char* typ, const char* kolumna) {
        if (Moze(f, pole))
            Ustaw(f, pole, Nazwa(k, typ, f.IntOf(kolumna)));
    };
    podmiot("OpisFirmy", "K", "FIRMA");
    podmiot("OpisOsoby", "C", "PACJENT");
    podmiot("OpisZakladu", "M", "ZAKLAD");
    // Reads back the fields written just above, so the firm and the person must be named first;
    // the combined text below depends on this one in the same way.
    if (Moze(f, "OpisKontrahenta"))
        Ustaw(f, "OpisKontrahenta", f.TextOf("OpisFirmy") + f.TextOf("OpisOsoby"));
    std::string kto = f.TextOf("OpisZakladu");
    AppendWithSeparator(kto, ", ", f.TextOf("OpisKontrahenta"));
    Ustaw(f, "OpisFirmyPacZakladu", kto);

    const std::int64_t klucz = f.IntOf("KLUCZ");
    // The look-ups that follow start from the saved document, so a row without a key stops here
    // with its names filled.
    if (klucz <= 0)
        return;
    const std::string typ = Tekst(f, "TYP");
    if (Moze(f, "OpisKorekty"))
        Korekty(f, k, def, klucz, typ);
    // Only types "K" and "B" are treated as cash or bank reports with opening and closing
    // balances.
    if (typ == "K" || typ == "B")
        RaportKasowy(f, k, def);
    if (Moze(f, "OpisSeriiKorekt"))
        SeriaKorekt(f, k);
    if (f.IntOf("UMOWA_NFZ") > 0 && Moze(f, "OpisUmowyNFZ")) {
        TQelClientDataSet& q = k.Query;
        ++k.Zapytania;
        q.QuickExecSQL("SELECT U.numer, U.pierwotny_numer, MAX(U.aneks) AS aneks FROM Umowy_nfz U "
                       "WHERE U.klucz = ? GROUP BY U.numer, U.pierwotny_numer",
                       {}, {Int(f.IntOf("UMOWA_NFZ"))});
        // A contract that is not found clears both number fields.
        Ustaw(f, "OpisUmowyNFZ", q.IsEmpty() ? std::string() : TrimmedText(q, "NUMER"));
        Ustaw(f, "OpisUmowyNFZPierwotnej", q.IsEmpty() ? std::string() : TrimmedText(q, "PIERWOTNY_NUMER"));
        q.Close();
    }
    if (Moze(f, "OpisOddzialuNFZ"))
        Ustaw(f, "OpisOddzialuNFZ", Slownik(k, "OddzialyNFZ", Tekst(f, "ODDZIAL_NFZ")));
    if (Moze(f, "OpisTypuRachunkuNFZ"))
        Ustaw(f, "OpisTypuRachunkuNFZ", Slownik(k, "TypyRachunkuNFZ", Tekst(f, "TYP_RACH_NFZ")));
    if (typ == "F" && StanTekst(f, S::PodRodzaj) == "ZAL") {
        TQelClientDataSet& q = k.Query;
        ++k.Zapytania;
        // The IS NULL branch is needed because NULL <> -1 is not true in SQL; without it, lines
        // with no Cennik would drop out of the sums.
        q.QuickExecSQL("SELECT SUM(netto) AS NETTO, SUM(vat) AS VAT, SUM(brutto) AS BRUTTO FROM SpecyfikacjaFaktury "
                       "WHERE dokument = ? AND (Cennik <> -1 OR Cennik IS NULL)",
                       {}, {Int(klucz)});
        Ustaw(f, "ZaliczkaNetto", FieldDecimal(q, "NETTO"));
        Ustaw(f, "ZaliczkaVat", FieldDecimal(q, "VAT"));
        Ustaw(f, "ZaliczkaBrutto", FieldDecimal(q, "BRUTTO"));
        q.Close();
    }
}

// With no definition passed, the VAT setting comes from the dataset's state or from a statement.
void ObliczPolaRaportuKasowego(TQelFields& f, TKontekstPol& k) { RaportKasowy(f, k, nullptr); }

// The chart may be null: the account's fields are then left out, while the origin, currency and
// document texts are still filled.
void ObliczPolaPozycjiDokumentu(TQelFields& f, TKontekstPol& k, TPlanKont* plan)
{
    const std::string typDotyczy = Tekst(f, "TYPDOTYCZY");
    const std::int64_t dotyczy = f.IntOf("DOTYCZY");
    if (plan && Moze(f, "SymbolKonta")) {
        TOpisKonta o;
        // The result is not tested, because after a failed walk the description still holds what
        // was gathered and that is shown. The callback routes object names through Nazwa, so rows
        // with the same object share one look-up.
        plan->SymbolNazwaKonta(Tekst(f, "KLUCZE"), typDotyczy, dotyczy, o,
                               [&](const std::string& typ, std::int64_t d) { return Nazwa(k, typ, d, plan); });
        Ustaw(f, "SymbolKonta", o.symbol);
        Ustaw(f, "NazwaKonta", o.nazwa);
        Ustaw(f, "Bilans", o.bilans);
        UstawFlage(f, "Ewidencja", o.ewidencja);
        // Must follow the call above directly: the chart keeps this value only for the last
        // account it described.
        Ustaw(f, "TypPozycjiZKonta", plan->TypPozycji_z_SymbolNazwaKonta());
        std::string opis = Nazwa(k, typDotyczy, dotyczy);
        // For a fixed asset the text continues after the object's name with " -> ", the inventory
        // number and the asset's name.
        if (const std::int64_t srodek = f.IntOf("SRODEK"); srodek > 0) {
            ++k.Zapytania;
            k.Query.QuickExecSQL("SELECT S.Nr_inwent, I.Nazwa FROM SrodkiTrwale S, Indeks I "
                                 "WHERE S.Klucz = ? AND I.Klucz = S.Srodek",
                                 {}, {Int(srodek)});
            if (!k.Query.IsEmpty()) {
                std::string s = TrimmedText(k.Query, "NR_INWENT");
                AppendWithSeparator(s, ", ", Trim(TranslateDOS852(FieldText(k.Query, "NAZWA"), false)));
                AppendWithSeparator(opis, " -> ", s);
            }
            k.Query.Close();
        }
        Ustaw(f, "OpisDotyczy", opis);
    }
    Ustaw(f, "WskAutomatu", WskaznikAutomatu(f.IntOf("LPDEFINICJI")));
    if (f.FindField("Wlt_opis")) {
        // A dataset without one of the currency columns counts that side as 0.
        const TQelField* wn = f.FindField("WLT_WINIEN");
        const TQelField* ma = f.FindField("WLT_MA");
        Ustaw(f, "Wlt_opis", OpisWaluty(wn ? wn->AsFloat() : 0, ma ? ma->AsFloat() : 0, Tekst(f, "WLT_KRAJ")));
    }
    if (StanFlaga(f, S::OpisDokumentu) && f.FindField("OpisDokumentu")) {
        const std::int64_t dokument = f.IntOf("DOKUMENT");
        TQelParamList* s = Stan(f);
        // Postings of one document usually stand together, so the last symbol is kept. IsKey is
        // needed because an absent key reads as 0 and would match a row whose DOKUMENT is 0.
        if (s && s->IsKey(S::Sekcja, S::KluczDokumentu) &&
            s->ReadAsInteger(S::Sekcja, S::KluczDokumentu, 0) == dokument) {
            ++k.Zaoszczedzone;
            Ustaw(f, "OpisDokumentu", s->ReadAsString(S::Sekcja, S::SymbolDokumentu));
        } else {
            ++k.Zapytania;
            const std::string opis = SymbolDokumentuKsiegowegoZKlucza(dokument, &k.Query);
            Ustaw(f, "OpisDokumentu", opis);
            // Key and symbol are stored as a pair, so that the next row never gets the symbol of a
            // different document.
            if (s) {
                s->WriteAsInteger(S::Sekcja, S::KluczDokumentu, dokument);
                s->WriteAsString(S::Sekcja, S::SymbolDokumentu, opis.empty() ? " " : opis);
            }
        }
    }
}

void ObliczPolaKasyBanku(TQelFields& f, TKontekstPol& k)
{
    const std::string typ = Tekst(f, "TYP");
    // "W" fills the receipt fields and "Y" the payment fields from the same DEDARERE columns; a
    // row of another type writes neither pair.
    if (typ == "W") {
        Ustaw(f, "Wplata", Kwota(f, "DEDARERE"));
        Ustaw(f, "Wplata_VAT", Kwota(f, "DEDARERE_VAT"));
    } else if (typ == "Y") {
        Ustaw(f, "Wyplata", Kwota(f, "DEDARERE"));
        Ustaw(f, "Wyplata_VAT", Kwota(f, "DEDARERE_VAT"));
    }
    const std::string dotyczy = Nazwa(k, Tekst(f, "TYPDOTYCZY"), f.IntOf("DOTYCZY"));
    const std::string zaliczkobiorca = Nazwa(k, "P", f.IntOf("ZALICZKOBIORCA"));
    Ustaw(f, "OpisDotyczy", dotyczy);
    Ustaw(f, "OpisZaliczkobiorcy", zaliczkobiorca);
    // The person taking the advance comes before the object of the entry; the object is shown only
    // when there is no such person.
    const std::string kto = !Trim(zaliczkobiorca).empty() ? zaliczkobiorca : dotyczy;
    Ustaw(f, "WplacajacyWyplacajacy", kto);

    const std::int64_t definicja = f.IntOf("DEFINICJA");
    std::string o;
    // The two negative codes have fixed texts and need no statement. A positive key is looked up
    // with the row's year; 0 and other negative values leave the text empty.
    if (definicja == -11)
        o = "Zwrot zaliczki";
    else if (definicja == -12)
        o = "Pobranie zaliczki";
    else if (definicja > 0) {
        ++k.Zapytania;
        DataSetField* n = k.Query.QuickExecSQL("SELECT nazwa FROM DefinicjeDokKsiegowych WHERE klucz = ? AND rok = ?",
                                               "NAZWA", {Int(definicja), Int(f.IntOf("ROK"))});
        if (n)
            o = Trim(TranslateDOS852(n->AsString(), false));
        k.Query.Close();
    }
    const std::string symbol = f.TextOf("SYMBOL"), opis = f.TextOf("OPIS"), symbolZal = f.TextOf("SYMBOLZAL");
    Ustaw(f, "OpisAutomatu", o);
    std::string s = o;
    // The first filled one is taken: the person or object, then the symbol, then the description.
    AppendWithSeparator(s, ", ", !Trim(kto).empty() ? kto : !Trim(symbol).empty() ? symbol : opis);
    Ustaw(f, "OpisAutomatuIKto", s);
    s = o;
    // Here the advance's symbol is preferred to the entry's own.
    AppendWithSeparator(s, " ", !Trim(symbolZal).empty() ? symbolZal : symbol);
    Ustaw(f, "OpisAutomatuISymbol", s);

    // The prefix appears only when the state says "K"; then "W" gives "KP " and each other type
    // "KW ".
    const std::string p = StanTekst(f, S::Dedarere) == "K" ? (typ == "W" ? "KP " : "KW ") : "";
    const std::string numer = f.TextOf("NUMER");
    s = p;
    AppendWithSeparator(s, " nr ", numer);
    Ustaw(f, "KPKW", s);
    // Number 12 of a cash receipt starts as "KP 12"; the object, the person, the symbol and the
    // description follow in that order.
    s = p + numer;
    AppendWithSeparator(s, " : ", dotyczy);
    AppendWithSeparator(s, ", ", zaliczkobiorca);
    AppendWithSeparator(s, ", ", symbol);
    AppendWithSeparator(s, ", ", opis);
    Ustaw(f, "OpisDokumentu", s);
    Ustaw(f, "NiezgodnoscStron", Kwota(f, "MA") == Kwota(f, "WINIEN") ? "" : "?");
}

void ObliczPolaRejestruVAT(TQelFields& f, TKontekstPol& k)
{
    const std::int64_t dokument = f.IntOf("DOKUMENT");
    // A register row tied to no document leaves both of its texts unwritten.
    if (dokument <= 0)
        return;
    if (Moze(f, "OpisDokumentu")) {
        TQelClientDataSet& q = k.Query;
        ++k.Zapytania;
        q.QuickExecSQL("SELECT zaklad, definicja, rok, miesiac, oryginal, typ, typ_dokum, nr_dokum, VatKorekta "
                       "FROM DokumentyKsiegowe WHERE klucz = ?",
                       {}, {Int(dokument)});
        std::string s;
        if (!q.IsEmpty()) {
            // Read before the symbol is built, since SymbolWiersza passes this query on for
            // further look-ups.
            const bool korekta = TrimmedText(q, "VATKOREKTA") == "T";
            s = SymbolWiersza(k) + (korekta ? "/K" : "");
        }
        q.Close();
        Ustaw(f, "OpisDokumentu", s);
    }
    // Any nonzero DZIALANIE counts as VAT taken out of the books, 0 as VAT posted.
    Ustaw(f, "OpisDzialania", f.IntOf("DZIALANIE") != 0 ? "WYKSIĘGOWANO VAT" : "ZAKSIĘGOWANO VAT");
}

void ObliczPolaPozycjiRejestruVAT(TQelFields& f, TKontekstPol& k)
{
    std::string stawka;
    // The rate's text comes back through the last argument; without program parameters it stays
    // empty.
    if (k.Params)
        ProcentVatTekst(*k.Params, static_cast<int>(f.IntOf("ROKVAT")), Tekst(f, "TYPVAT"), stawka);
    Ustaw(f, "VatOpis", stawka);
    Ustaw(f, "VatRozliczenie", Slownik(k, "RozliczenieVat", Tekst(f, "VATTYP")));
    Ustaw(f, "DlaUrzeduOpis", Slownik(k, "VatDlaUrzedu", Tekst(f, "DLAURZEDU")));
    const TQelField* miesiac = f.FindField("VATMIESIAC");
    // A null month gives an empty text. The dictionary key is the plain number, so March is looked
    // up as "3" and not "03".
    Ustaw(f, "OpisMiesiaca",
          miesiac && !miesiac->IsNull() ? Slownik(k, "Miesiace", std::to_string(miesiac->AsInteger())) : "");
}

} // namespace qel
