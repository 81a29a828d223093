// The bank transfers of the accounting document module: their lists, the
// recipient's account, the transfer kept equal to the sum of its items, the
// print fields, and the balance lists' sources that stand on transfer items
// and on the VAT of cash and bank entries.
#include "dDokumentyKsiegowe.h"

#include "PolaPrzelewow.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelSalda.h"
#include "QelText.h"
#include "dSystem.h"

#include <tuple>

namespace qel {

namespace {

// Every opening of Przelewy goes through Otworz with 8 and every opening of PozycjePrzelewow with
// 9, whatever the query.
constexpr int kDostawcaPrzelewow = 8, kDostawcaPozycji = 9;

void UstawKwote(TQelClientDataSet& ds, const char* pole, const Decimal& d) { ds.FieldByName(pole).SetValue(Variant(d)); }

} // namespace

// Wires the handlers that keep a transfer equal to its items. The lambdas capture this module, and
// the handlers work only for openings, edits and posts that come after this call.
void TdmDokumentyKsiegowe::PodlaczPrzelewy()
{
    zrodlaQuery_.SetProvider(&system_.GeneralProvider());
    TQelClientDataSet& t = Przelewy;
    // The widths belong together: ODBNAZWA1 holds 54 characters, twice the 27 of OdbNazwa1a and
    // OdbNazwa1b. The fields are calculated, so the SELECT of OtworzPrzelewy does not supply them;
    // ObliczPolaPrzelewu does.
    for (const auto& [pole, typ, rozmiar] : std::vector<std::tuple<const char*, TFieldType, int>>{
             {"KwotaDoDruku", TFieldType::ftString, 20}, {"KwotaGroszy", TFieldType::ftLargeint, 0},
             {"OdbPrefix", TFieldType::ftString, 2},     {"OdbBank", TFieldType::ftString, 8},
             {"OdbRachunek", TFieldType::ftString, 40},  {"ZlcPrefix", TFieldType::ftString, 2},
             {"ZlcBank", TFieldType::ftString, 8},       {"ZlcRachunek", TFieldType::ftString, 40},
             {"TytulemRazem", TFieldType::ftString, 109}, {"Tytulem1a", TFieldType::ftString, 27},
             {"Tytulem1b", TFieldType::ftString, 27},    {"Tytulem2a", TFieldType::ftString, 27},
             {"Tytulem2b", TFieldType::ftString, 27},    {"ODBNAZWA1", TFieldType::ftString, 54},
             {"OdbNazwa1a", TFieldType::ftString, 27},   {"OdbNazwa1b", TFieldType::ftString, 27},
             {"ODBNAZWA2", TFieldType::ftString, 54},    {"OdbNazwa2a", TFieldType::ftString, 27},
             {"OdbNazwa2b", TFieldType::ftString, 27},   {"TypEliksir", TFieldType::ftString, 2},
             {"OpisLubSplit", TFieldType::ftString, 150}})
        t.AddField(pole, typ, rozmiar, TFieldKind::fkCalculated);
    // The calculation receives zrodlaQuery_, which the account lookup and the balance sources
    // below use too, so no code should count on a result left open in it.
    t.OnCalcFields = [this](TQelFields& pola) { ObliczPolaPrzelewu(pola, zrodlaQuery_); };
    t.AfterScroll = [this](TQelClientDataSet& ds) {
        // While the transfer is being edited its items stay as they are; a reload would replace
        // them under a transfer whose sums are still changing.
        if (!SynchronizacjaPrzelewow || Editing(ds))
            return;
        // Without a current row the key is 0, which closes the items, so an empty list shows no
        // items of an earlier transfer.
        const std::int64_t klucz = Biezacy(ds) ? FieldInt(ds, "KLUCZ") : 0;
        if (klucz > 0)
            PozycjePrzelewowOtwarcie(klucz);
        else
            PozycjePrzelewowWyczysc();
    };
    t.BeforePost = [](TQelClientDataSet& ds) {
        const Decimal kwota = FieldDecimal(ds, "KWOTA"), vat = FieldDecimal(ds, "VAT");
        UstawKwote(ds, "KWOTA", kwota);
        UstawKwote(ds, "VAT", vat);
        // VAT above zero sets "T", and an amount without VAT clears the mark. 123.00 with VAT
        // 23.00 gives "T", 100.00 with 0.00 gives "", and when neither is above zero the mark
        // stays as it was. The UPDATE in PrzelewPozycji follows the same rule and must change with
        // it.
        if (Decimal(0, 2) < kwota || Decimal(0, 2) < vat)
            ds.FieldByName("SPLITPAYMENT").SetAsString(Decimal(0, 2) < vat ? "T" : "");
    };
    // The columns come from the query's result, so the field handlers are attached after each
    // opening and not once for all.
    t.AfterOpen = [this](TQelClientDataSet& ds) {
        UstawFormatDaty(ds, kontekst_.DateFormat);
        // The recipient: a new kind clears the recipient and the account, a
        // firm or patient brings its bank account.
        ds.FieldByName("TYPDOTYCZY").SetOnChange([this](DataSetField&) {
            // The account is emptied explicitly because the handler of DOTYCZY returns early on a
            // null value and would leave the old account in place.
            Przelewy.FieldByName("DOTYCZY").Clear();
            Przelewy.FieldByName("ODBKONTO").SetAsString("");
        });
        ds.FieldByName("DOTYCZY").SetOnChange([this](DataSetField& f) {
            // The kind picks the table, so TYPDOTYCZY has to be set before DOTYCZY; setting it
            // afterwards clears the recipient again.
            const std::string typ = TrimmedText(Przelewy, "TYPDOTYCZY");
            const std::int64_t dotyczy = f.IsNull() ? 0 : f.AsInteger();
            // A missing key or a kind other than "K" and "C" leaves the account as it is, for
            // example one typed by hand.
            if (dotyczy <= 0 || (typ != "K" && typ != "C"))
                return;
            const Variant konto = FirstValue(
                zrodlaQuery_, typ == "K" ? "SELECT konto FROM Firmy WHERE klucz = ?" : "SELECT konto FROM Pacjenci WHERE klucz = ?",
                {Variant(dotyczy)});
            // A null account empties ODBKONTO, so the account of the recipient chosen before does
            // not remain on the transfer.
            Przelewy.FieldByName("ODBKONTO").SetAsString(konto.IsNull() ? std::string() : Trim(konto.AsString()));
        });
    };
    TQelClientDataSet& p = PozycjePrzelewow;
    // Remembers the amounts the transfer already contains, so that BeforePost can pass on the
    // change alone. An item edited from 100.00 to 130.00 adds 30.00. For a new item
    // PozycjePrzelewowAppend sets both to zero.
    p.AfterEdit = [this](TQelClientDataSet& ds) {
        kwotaPP_ = FieldDecimal(ds, "KWOTA");
        vatPP_ = FieldDecimal(ds, "VAT");
    };
    p.BeforePost = [this](TQelClientDataSet& ds) {
        for (const char* pole : {"KWOTA", "VAT", "WYPLACONO", "WYPLACONOVAT"})
            UstawKwote(ds, pole, FieldDecimal(ds, pole));
        // Runs before the item itself is posted, with mode 1 and the difference new minus old,
        // which is negative when the item got smaller.
        PrzelewPozycji(FieldInt(ds, "DOKUMENT"), 1, Decimal::Difference(FieldDecimal(ds, "VAT"), vatPP_, 2),
                       Decimal::Difference(FieldDecimal(ds, "KWOTA"), kwotaPP_, 2));
    };
    // The whole item leaves the transfer, hence mode -1 with its full amounts and not a
    // difference.
    p.BeforeDelete = [this](TQelClientDataSet& ds) {
        PrzelewPozycji(FieldInt(ds, "DOKUMENT"), -1, FieldDecimal(ds, "VAT"), FieldDecimal(ds, "KWOTA"));
    };
    p.AfterOpen = [this](TQelClientDataSet& ds) { UstawFormatDaty(ds, kontekst_.DateFormat); };
    // The balance lists' open transfers and the VAT the cash and bank
    // entries paid of a balance.
    if (!ZrodlaWykazuSald.OtwartePrzelewy)
        ZrodlaWykazuSald.OtwartePrzelewy = [this](const TSaldoWykazu& s) {
            // A null payment counts as nothing paid: an item of 500.00 with 200.00 paid out leaves
            // 300.00 open, and an unpaid one its full 500.00. The VAT is reckoned the same way
            // into V.
            zrodlaQuery_.QuickExecSQL(
                "SELECT SUM(kwota - COALESCE(wyplacono, 0)) AS K, SUM(COALESCE(vat, 0) - COALESCE(wyplaconoVat, 0)) "
                "AS V FROM PozycjePrzelewow WHERE " +
                    WarunekPodmiotuFinansowego(s.Podmiot) +
                    " AND TypDotyczy = ? AND dotyczy = ? AND klucze = ? AND symbol = ?",
                {}, {Variant(s.TypDotyczy), Variant(s.Dotyczy), Variant(s.Klucze), Variant(s.Symbol)});
            // Both sums start at zero, which is the answer if the query brings no row.
            std::pair<Decimal, Decimal> w{Decimal(0, 2), Decimal(0, 2)};
            if (!zrodlaQuery_.IsEmpty()) {
                w.first = FieldDecimal(zrodlaQuery_, "K");
                w.second = FieldDecimal(zrodlaQuery_, "V");
            }
            // The query is shared, so both values are copied out first and it is closed before the
            // return.
            zrodlaQuery_.Close();
            return w;
        };
    // Like the source above, it is set only when none is there yet, so a source assigned earlier
    // stays in force.
    if (!ZrodlaWykazuSald.VatZaplaconyKasaBankiem)
        ZrodlaWykazuSald.VatZaplaconyKasaBankiem = [this](std::int64_t saldo) {
            // The entries of the balance lead to the cash and bank lines by document, and within
            // it by DedaRere equal to Lp.
            const Variant v = FirstValue(zrodlaQuery_,
                                         "SELECT SUM(KB.Vat) FROM DokumentyKasyBanku KB, Pozycje_sald PS WHERE "
                                         "PS.Saldo = ? AND KB.Dokument = PS.Dokument AND KB.Lp = PS.DedaRere AND "
                                         "KB.VAT IS NOT NULL",
                                         {Variant(saldo)});
            // SUM over no rows is null, which means that no VAT was paid: zero.
            return v.IsNull() ? Decimal(0, 2) : v.AsDecimal(2);
        };
}

// The entities whose transfers the user sees: one entity, or with group
// handling every entity for an administrator, else the main entity (when the
// user may see it; -1 matches nothing) and the communities of the user's
// rights; the keys are bound.
std::string TdmDokumentyKsiegowe::WarunekPodmiotowPrzelewow(std::int64_t podmiot, std::vector<Variant>& params)
{
    // Here the condition depends on the given entity alone and params stays untouched; the other
    // branches ignore the argument podmiot.
    if (!GrupowaObslugaPodmiotow)
        return WarunekPodmiotuFinansowego(podmiot, "P");
    if (sysdba_)
        return "1 = 1";
    // A transfer of the main entity may be stored without one.
    std::string w = glownyPodmiot_ ? "(P.Podmiot_finansowy IS NULL OR P.Podmiot_finansowy IN (?"
                                   : "(P.Podmiot_finansowy IN (?";
    // One value is bound in either case, so the IN list is never empty, even without communities.
    // With the main entity and communities 5 and 7 the text has three marks and the values 0, 5,
    // 7.
    params.emplace_back(std::int64_t{glownyPodmiot_ ? 0 : -1});
    for (std::int64_t k : WykazWspolnot) {
        w += ", ?";
        params.emplace_back(k);
    }
    // Closes the IN list and the outer bracket. The outer one keeps the OR together when callers
    // append their conditions with AND.
    return w + "))";
}

// Every transfer column with the payer's and the recipient firm's names;
// the payer of the main entity is the firm of the program variables.
void TdmDokumentyKsiegowe::OtworzPrzelewy(const std::string& warunek, const std::vector<Variant>& params)
{
    const std::int64_t glowna =
        ZrodlaWykazuSald.Zmienne ? ZrodlaWykazuSald.Zmienne->ReadAsInteger("Firma", "Klucz", 0) : 0;
    // The firm's key comes first because its mark stands in the JOIN, ahead of all marks of the
    // WHERE part. The condition must hold exactly as many marks as params has values, in the same
    // order.
    std::vector<Variant> p{Variant(glowna)};
    p.insert(p.end(), params.begin(), params.end());
    PozycjePrzelewowWyczysc();
    // A null entity and entity 0 both count as the main one and take the name of the firm bound
    // first. LEFT JOIN keeps transfers without a matching firm, and the key at the end of ORDER BY
    // fixes the order of otherwise equal rows.
    Otworz(Przelewy, kDostawcaPrzelewow,
           "SELECT P.*, CAST(PF.Nazwa AS VARCHAR(60)) AS NazwaPodmiotu, CAST(F.Nazwa AS VARCHAR(60)) AS NazwaFirmy "
           "FROM Przelewy P LEFT JOIN Firmy F ON P.TypDotyczy = 'K' AND F.Klucz = P.Dotyczy "
           "LEFT JOIN Firmy PF ON PF.Klucz = CASE WHEN COALESCE(P.Podmiot_finansowy, 0) = 0 THEN ? "
           "ELSE P.Podmiot_finansowy END WHERE " +
               warunek + " ORDER BY NazwaPodmiotu, NazwaFirmy, P.Data, P.Klucz",
           p);
}

// Each filter field adds its condition only when set. Conditions and values are collected side by
// side, since the marks are filled by position.
void TdmDokumentyKsiegowe::PrzelewyOtwarcie(const TFiltrPrzelewow& f)
{
    std::vector<std::string> warunki;
    std::vector<Variant> params;
    if (f.DataPocz != 0) {
        warunki.push_back("P.Data >= ?");
        params.push_back(Variant::FromDateTime(DateOf(f.DataPocz)));
    }
    // The end day counts in full: an end on the 30th becomes "before the 31st, midnight", so a
    // transfer with an hour on the 30th is still found.
    if (f.DataKon != 0) {
        warunki.push_back("P.Data < ?");
        params.push_back(Variant::FromDateTime(DateOf(f.DataKon) + 1));
    }
    if (f.Status == 1)
        warunki.push_back("P.Druk = 'D'");
    else if (f.Status == 2)
        warunki.push_back("P.Druk = 'E'");
    else if (f.Status == 3)
        warunki.push_back("(P.Druk IS NULL OR P.Druk = '')");
    // SUM over no items is null, and null is neither equal to 0 nor above it. Transfers without
    // items therefore drop out of choices 1 and 2 and are found by choice 3. Items of 100.00 and
    // 50.00 with 120.00 paid give 30.00, so choice 2.
    const std::string suma = "(SELECT SUM(PP.Kwota - COALESCE(PP.Wyplacono, 0)) FROM PozycjePrzelewow PP "
                             "WHERE PP.Dokument = P.Klucz)";
    if (f.Zaplata == 1)
        warunki.push_back(suma + " = 0");
    else if (f.Zaplata == 2)
        warunki.push_back(suma + " > 0");
    else if (f.Zaplata == 3)
        warunki.push_back("NOT EXISTS (SELECT 1 FROM PozycjePrzelewow PP WHERE PP.Dokument = P.Klucz)");
    if (f.Firma > 0) {
        warunki.push_back("P.TypDotyczy = 'K' AND P.Dotyczy = ?");
        params.emplace_back(f.Firma);
    }
    // An empty filter closes the list instead of loading every transfer of the entity.
    if (warunki.empty()) {
        PrzelewyWyczysc();
        return;
    }
    // The entity's values go in first because its condition opens the WHERE text; the filter's
    // values follow in the order their conditions were added.
    std::vector<Variant> wszystkie;
    std::string w = WarunekPodmiotowPrzelewow(podmiot_, wszystkie);
    for (const std::string& s : warunki)
        w += " AND " + s;
    wszystkie.insert(wszystkie.end(), params.begin(), params.end());
    OtworzPrzelewy(w, wszystkie);
}

void TdmDokumentyKsiegowe::PrzelewyOtwarcie(const std::string& typDotyczy, std::int64_t dotyczy,
                                            const std::string& klucze)
{
    std::vector<Variant> params;
    const std::string w = WarunekPodmiotowPrzelewow(podmiot_, params);
    // Empty keys become "%", which matches any text but not null, so transfers with null Klucze
    // are left out even then. A "%" or "_" within the given keys also works as a wildcard.
    params.insert(params.end(),
                  {Variant(typDotyczy), Variant(dotyczy), Variant(klucze.empty() ? std::string("%") : klucze)});
    OtworzPrzelewy(w + " AND P.TypDotyczy = ? AND P.Dotyczy = ? AND P.Klucze LIKE ?", params);
}

void TdmDokumentyKsiegowe::PrzelewyOtwarcie(std::int64_t podmiot, TDateTime pocz, TDateTime kon, int tryb)
{
    std::vector<Variant> params;
    // Both bounds are taken as given and included; unlike in the filter above, the end is not
    // moved to the next day.
    std::string w = WarunekPodmiotowPrzelewow(podmiot, params) +
                    " AND P.Data >= ? AND P.Data <= ? AND P.PRZELEW_Z_LIST IS NULL";
    params.insert(params.end(), {Variant::FromDateTime(pocz), Variant::FromDateTime(kon)});
    // Mode 3 is mode 1 narrowed to a positive amount and both accounts filled; a null account
    // fails the comparison with '' as well. Any other mode adds no condition.
    if (tryb == 1)
        w += " AND (P.Druk IS NULL OR P.Druk = '')";
    else if (tryb == 2)
        w += " AND P.Druk IN ('D', 'E')";
    else if (tryb == 3)
        w += " AND (P.Druk IS NULL OR P.Druk = '') AND P.Kwota > 0 AND P.ZlcKonto <> '' AND P.OdbKonto <> ''";
    OtworzPrzelewy(w, params);
}

void TdmDokumentyKsiegowe::PrzelewyAppend() { PrzelewyAppend(podmiot_); }

void TdmDokumentyKsiegowe::PrzelewyAppend(std::int64_t podmiot)
{
    TQelClientDataSet& t = Przelewy;
    // A condition that is never true opens the list with its columns but no rows, so a transfer
    // can be appended without loading others.
    if (!t.Active())
        OtworzPrzelewy("1 = 0", {});
    // The key is drawn before Append, so a failure leaves no half-filled row, and items can refer
    // to the transfer through DOKUMENT before it is saved.
    const std::int64_t klucz = FirstValue(query_, "SELECT KLUCZ FROM DAJ_PRZELEW").AsInteger();
    if (klucz <= 0)
        throw Error("Nie można pobrać nowego klucza z DAJ_PRZELEW");
    t.Append();
    t.FieldByName("KLUCZ").SetAsInteger(klucz);
    t.FieldByName("PODMIOT_FINANSOWY").SetAsInteger(podmiot);
    t.FieldByName("DATA").SetAsDateTime(Dzis());
    // The sums start at zero and grow as items are posted.
    UstawKwote(t, "KWOTA", Decimal(0, 2));
    UstawKwote(t, "VAT", Decimal(0, 2));
}

void TdmDokumentyKsiegowe::PrzelewyZapisz(bool odswiez)
{
    TQelClientDataSet& t = Przelewy;
    if (!t.Active())
        return;
    t.SaveOrKeepEditing([&] {
        system_.RunTransaction([&] {
            // The open row is posted first so that its change is among those counted and applied
            // below.
            if (Editing(t))
                t.Post();
            if (t.ChangeCount() > 0)
                t.ApplyUpdates(0);
        });
    });
    (void)odswiez;   // the row already holds what was written
}

void TdmDokumentyKsiegowe::PrzelewyAnuluj()
{
    if (Editing(Przelewy))
        Przelewy.Cancel();
}

void TdmDokumentyKsiegowe::PrzelewyUsun()
{
    TQelClientDataSet& t = Przelewy;
    if (!Biezacy(t))
        return;
    if (Editing(t))
        t.Cancel();
    // Read before the deletion, since afterwards another row may be current.
    const Variant klucz(FieldInt(t, "KLUCZ"));
    t.SaveOrKeepEditing([&] {
        system_.RunTransaction([&] {
            // The items are deleted by a direct statement, so BeforeDelete of PozycjePrzelewow
            // does not run and no sums are reckoned for a transfer that is going away. Both
            // deletions share one transaction.
            system_.GeneralProvider().Execute("DELETE FROM PozycjePrzelewow WHERE Dokument = ?", {klucz});
            t.Delete();
            t.ApplyUpdates(0);
        });
    });
    // The items shown still belong to the deleted transfer, so they are loaded again for the row
    // that is now current, or closed.
    if (SynchronizacjaPrzelewow && Biezacy(t))
        PozycjePrzelewowOtwarcie(FieldInt(t, "KLUCZ"));
    else
        PozycjePrzelewowWyczysc();
}

// Changes not yet posted are dropped, in the items and in the transfer, and nothing is saved.
void TdmDokumentyKsiegowe::PrzelewyWyczysc()
{
    PozycjePrzelewowWyczysc();
    if (Editing(Przelewy))
        Przelewy.Cancel();
    Przelewy.Close();
}

void TdmDokumentyKsiegowe::PozycjePrzelewowOtwarcie(std::int64_t dokument)
{
    Otworz(PozycjePrzelewow, kDostawcaPozycji, "SELECT * FROM PozycjePrzelewow WHERE dokument = ? ORDER BY Lp",
           {Variant(dokument)});
}

// The items found can belong to several transfers, so an item's DOKUMENT need not be the transfer
// shown; PrzelewPozycji handles that case.
void TdmDokumentyKsiegowe::PozycjePrzelewowOtwarcie(const std::string& typDotyczy, std::int64_t dotyczy,
                                                    const std::string& symbol, const std::string& klucze)
{
    std::vector<Variant> params{Variant(typDotyczy), Variant(dotyczy), Variant(symbol)};
    std::string sql = "SELECT * FROM PozycjePrzelewow WHERE " + WarunekPodmiotuFinansowego(podmiot_) +
                      " AND TypDotyczy = ? AND Dotyczy = ? AND Symbol = ?";
    // Given keys must match exactly; empty ones drop the condition, so items with any keys are
    // found.
    if (!klucze.empty()) {
        sql += " AND Klucze = ?";
        params.emplace_back(klucze);
    }
    Otworz(PozycjePrzelewow, kDostawcaPozycji, sql + " ORDER BY Lp", params);
}

void TdmDokumentyKsiegowe::PozycjePrzelewowAppend()
{
    TQelClientDataSet& t = Przelewy;
    TQelClientDataSet& p = PozycjePrzelewow;
    if (!Biezacy(t))
        return;
    const std::int64_t dokument = FieldInt(t, "KLUCZ");
    if (!p.Active())
        PozycjePrzelewowOtwarcie(dokument);
    // Past the stored items and those not yet written.
    std::int64_t lp =
        FirstValue(query_, "SELECT MAX(Lp) FROM PozycjePrzelewow WHERE Dokument = ?", {Variant(dokument)}).AsInteger();
    // Only items of this transfer count, as the list may hold others opened by symbol. With 3 the
    // highest stored number and an unsaved item 4, the new one gets 5. The loop moves the current
    // row, which the Append below replaces.
    for (p.First(); !p.Eof(); p.Next())
        if (FieldInt(p, "DOKUMENT") == dokument)
            lp = std::max(lp, FieldInt(p, "LP"));
    p.Append();
    p.FieldByName("DOKUMENT").SetAsInteger(dokument);
    p.FieldByName("LP").SetAsInteger(lp + 1);
    p.FieldByName("PODMIOT_FINANSOWY").SetValue(t.FieldByName("PODMIOT_FINANSOWY").Value());
    // The item starts with the transfer's recipient and keys, by which the opening by symbol later
    // finds it.
    for (const char* pole : {"TYPDOTYCZY", "DOTYCZY", "KLUCZE"})
        p.FieldByName(pole).SetValue(t.FieldByName(pole).Value());
    // Nothing of the new item is in the transfer yet, so its first post must add the full amounts;
    // values left from an earlier edit would falsify the difference.
    kwotaPP_ = Decimal(0, 2);
    vatPP_ = Decimal(0, 2);
}

// The item and its transfer in one transaction; the item number is tested
// again under the transfer's lock.
void TdmDokumentyKsiegowe::PozycjePrzelewowZapisz()
{
    TQelClientDataSet& p = PozycjePrzelewow;
    TQelClientDataSet& t = Przelewy;
    if (!p.Active())
        return;
    // Both datasets are named because posting an item can change the transfer too, and a failed
    // save concerns the two together.
    SaveOrKeepEditing({&p, &t}, [&] {
        system_.RunTransaction([&] {
            if (p.State() == TDataSetState::dsInsert) {
                // The lock is named after the transfer, so saves of new items to the same transfer
                // take turns while other transfers are not held up.
                Zablokuj("POZYCJEPRZELEWOW." + std::to_string(FieldInt(p, "DOKUMENT")));
                const std::int64_t zajety = FirstValue(query_, "SELECT MAX(Lp) FROM PozycjePrzelewow WHERE Dokument = ?",
                                                       {Variant(FieldInt(p, "DOKUMENT"))})
                                                .AsInteger();
                // If two users both drew number 4, the second finds 4 stored and saves the item as
                // 5.
                if (FieldInt(p, "LP") <= zajety)
                    p.FieldByName("LP").SetAsInteger(zajety + 1);
            }
            // The item goes before the transfer: its BeforePost changes the transfer's sums, and
            // the steps below then write them.
            if (Editing(p))
                p.Post();
            if (p.ChangeCount() > 0)
                p.ApplyUpdates(0);
            if (Editing(t))
                t.Post();
            if (t.ChangeCount() > 0)
                t.ApplyUpdates(0);
        });
    });
}

void TdmDokumentyKsiegowe::PozycjePrzelewowAnuluj()
{
    if (Editing(PozycjePrzelewow))
        PozycjePrzelewow.Cancel();
}

void TdmDokumentyKsiegowe::PozycjePrzelewowUsun()
{
    TQelClientDataSet& p = PozycjePrzelewow;
    TQelClientDataSet& t = Przelewy;
    if (!Biezacy(p))
        return;
    // Cancelling restores the posted amounts, which are the ones the transfer contains and
    // BeforeDelete must subtract.
    if (Editing(p))
        p.Cancel();
    SaveOrKeepEditing({&p, &t}, [&] {
        system_.RunTransaction([&] {
            // BeforeDelete runs here, inside the transaction, as PrzelewPozycji demands for an
            // item whose transfer is not the one shown.
            p.Delete();
            p.ApplyUpdates(0);
            if (Editing(t))
                t.Post();
            if (t.ChangeCount() > 0)
                t.ApplyUpdates(0);
        });
    });
}

void TdmDokumentyKsiegowe::PozycjePrzelewowWyczysc()
{
    if (Editing(PozycjePrzelewow))
        PozycjePrzelewow.Cancel();
    PozycjePrzelewow.Close();
}

// An item's change reaches its own transfer: the one shown, or, for items
// opened by symbol while another transfer is shown, the stored one by
// increments in the item's saving transaction.
void TdmDokumentyKsiegowe::PrzelewPozycji(std::int64_t dokument, int tryb, const Decimal& vat, const Decimal& kwota)
{
    // While RealizacjaPrzelewu is set, changes of items leave the transfers' sums alone.
    if (RealizacjaPrzelewu)
        return;
    TQelClientDataSet& t = Przelewy;
    if (Biezacy(t) && FieldInt(t, "KLUCZ") == dokument) {
        UwzglednijWPrzelewie(tryb, vat, kwota);
        return;
    }
    // The UPDATE below goes straight to the database, so outside a transaction it would stand even
    // if saving the item failed. Such items have to be saved through PozycjePrzelewowZapisz or
    // PozycjePrzelewowUsun.
    if (!system_.WriteTransactionOpen())
        throw Error("Zmiana pozycji przelewu poza transakcją zapisu");
    const Decimal m(tryb, 0);
    // The values are bound as amount, VAT, VAT, amount, key; the second pair feeds the CASE. An
    // item of 123.00 with VAT 23.00 added to a stored 100.00 without VAT gives 223.00, VAT 23.00
    // and 'T'.
    system_.GeneralProvider().Execute(
        "UPDATE Przelewy SET KWOTA = COALESCE(KWOTA, 0) + ?, VAT = COALESCE(VAT, 0) + ?, SPLITPAYMENT = "
        "CASE WHEN COALESCE(VAT, 0) + ? > 0 THEN 'T' WHEN COALESCE(KWOTA, 0) + ? > 0 THEN '' ELSE SPLITPAYMENT END "
        "WHERE KLUCZ = ?",
        {Variant(Decimal::Product(m, kwota, 2)), Variant(Decimal::Product(m, vat, 2)),
         Variant(Decimal::Product(m, vat, 2)), Variant(Decimal::Product(m, kwota, 2)), Variant(dokument)});
}

// The transfer's amount and VAT move with its items; a transfer that was
// browsing is posted with the item and written in its transaction.
void TdmDokumentyKsiegowe::UwzglednijWPrzelewie(int tryb, const Decimal& vat, const Decimal& kwota)
{
    TQelClientDataSet& t = Przelewy;
    if (RealizacjaPrzelewu || !Biezacy(t))
        return;
    // A transfer the user is editing stays open with the user's other changes; only one opened
    // here is posted here.
    const bool edytowany = Editing(t);
    if (!edytowany)
        t.Edit();
    const Decimal m(tryb, 0);
    // The mode gives the sign: 200.00 with mode -1 and an item of 50.00 becomes 150.00.
    UstawKwote(t, "KWOTA", Decimal::Sum(FieldDecimal(t, "KWOTA"), Decimal::Product(m, kwota, 2), 2));
    UstawKwote(t, "VAT", Decimal::Sum(FieldDecimal(t, "VAT"), Decimal::Product(m, vat, 2), 2));
    // Post runs BeforePost of Przelewy, which sets SPLITPAYMENT by the new sums. The write to the
    // database follows with ApplyUpdates in the item's saving method.
    if (!edytowany)
        t.Post();
}

} // namespace qel
