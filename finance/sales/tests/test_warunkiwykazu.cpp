// The document list's conditions built from the options of an open-data
// object: golden statement texts and bound values for the basic
// conditions, each statement condition and a saved condition; the sort
// text's checks.
#include "dSprzedazZakupy.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelOpenData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// Renders each value through AsString, so that dates, numbers and strings compare with one list of
// golden texts. The type of a value is lost on the way: an integer 5 and a string "5" look the
// same here, so these tests hold the values and their order but not their types.
std::vector<std::string> Teksty(const std::vector<Variant>& v)
{
    std::vector<std::string> out;
    for (const Variant& x : v)
        out.push_back(x.AsString());
    return out;
}

// Expected when the second argument of WarunkiWykazuDokumentow is 0. NULL and 0 both count as no
// entity, and the text has no marker, so nothing is bound for it.
const char* const kBezPodmiotu = "(DK.Podmiot_finansowy IS NULL OR DK.Podmiot_finansowy = 0)";

} // namespace

TEST(WarunkiWykazu, BasicConditions)
{
    // The markers are positional, so the values must come in the order of the question marks.
    // Seven fields and the entity 7 give ten values, because each of the two dates also bounds
    // DK.Rok with its own year. The last day is inclusive: 2026-03-31 becomes DK.Data_rej <
    // 2026-04-01, which keeps a document registered at any hour of 31 March.
    TQelOpenDataObject o;
    o.FieldByName("WykazDokumentowKsiegowychRok").SetAsString("2026");
    o.FieldByName("WykazDokumentowKsiegowychMiesiac").SetAsInteger(3);
    o.FieldByName("WykazDokumentowKsiegowychDefinicja").SetAsInteger(5);
    o.FieldByName("WykazDokumentowKsiegowychTypDotyczy").SetAsString("K");
    o.FieldByName("WykazDokumentowKsiegowychDotyczy").SetAsInteger(44);
    o.FieldByName("WykazDokumentowKsiegowychDataPocz").SetAsDateTime(EncodeDate(2026, 3, 1));
    o.FieldByName("WykazDokumentowKsiegowychDataKon").SetAsDateTime(EncodeDate(2026, 3, 31));
    const WarunkiWykazuSprzedazy w = WarunkiWykazuDokumentow(o, 7);
    EXPECT_EQ(w.sql, "DK.Podmiot_finansowy = ?\n  AND DK.Rok = ?\n  AND DK.Miesiac = ?\n  AND DK.Definicja = ?"
                     "\n  AND DK.TypDotyczy = ?\n  AND DK.Firma = ?\n  AND DK.Data_rej >= ? AND DK.Rok >= ?"
                     "\n  AND DK.Data_rej < ? AND DK.Rok <= ?");
    EXPECT_EQ(Teksty(w.params), (std::vector<std::string>{"7", "2026", "3", "5", "K", "44", "2026-03-01", "2026",
                                                          "2026-04-01", "2026"}));
    // The saved condition travels in a member of its own and stays empty as long as the Sql field
    // is not set.
    EXPECT_EQ(w.warunek, "");
}

TEST(WarunkiWykazu, AKeyBeatsTheOtherBasicConditions)
{
    // Year and month are set on purpose: neither their text nor their values may appear beside the
    // key, so 12 is the one bound value. The entity condition is not displaced by the key.
    TQelOpenDataObject o;
    o.FieldByName("WykazDokumentowKsiegowychKlucz").SetAsInteger(12);
    o.FieldByName("WykazDokumentowKsiegowychRok").SetAsString("2026");
    o.FieldByName("WykazDokumentowKsiegowychMiesiac").SetAsInteger(3);
    const WarunkiWykazuSprzedazy w = WarunkiWykazuDokumentow(o, 0);
    EXPECT_EQ(w.sql, std::string(kBezPodmiotu) + "\n  AND DK.Klucz = ?");
    EXPECT_EQ(Teksty(w.params), (std::vector<std::string>{"12"}));
}

TEST(WarunkiWykazu, NoConditionNoStatement)
{
    // A sort text is not a condition, and the year "abc" is dropped because it is not a number.
    // With nothing left, even the entity condition is omitted; an empty statement text therefore
    // means that there is nothing to list, not that everything is listed.
    TQelOpenDataObject o;
    o.FieldByName("order").SetAsString("DK.Rok");
    o.FieldByName("WykazDokumentowKsiegowychRok").SetAsString("abc");
    const WarunkiWykazuSprzedazy w = WarunkiWykazuDokumentow(o, 0);
    EXPECT_EQ(w.sql, "");
    EXPECT_TRUE(w.params.empty());
}

TEST(WarunkiWykazu, EachStatementCondition)
{
    // pola are set on top of the state and the year that every case shares. sql and params hold
    // just what follows the entity and year conditions, so a case shows its own effect alone.
    struct Przypadek {
        const char* nazwa;
        std::vector<std::pair<const char*, Variant>> pola;
        std::string sql;
        std::vector<std::string> params;
    };
    // The kind unset gives type F, 1 gives Z, 2 gives R, and 3 gives no type condition. The
    // register list "3;5;x;" keeps 3 and 5, dropping the non-number and the empty tail, with one
    // marker for each kept number. The payment type "g_%" is upper-cased, its wildcards are
    // escaped and it is framed by line feeds, so it matches a whole line of DK.Dane and not the
    // beginning of a longer value.
    const std::vector<Przypadek> przypadki = {
        {"Sales", {}, "DF.Typ = ?", {"F"}},
        {"Purchases", {{"RodzajSprzedazyZakupu", Variant(1)}}, "DF.Typ = ?", {"Z"}},
        {"Registers", {{"RodzajSprzedazyZakupu", Variant(2)}}, "DF.Typ = ?", {"R"}},
        {"AnyType", {{"RodzajSprzedazyZakupu", Variant(3)}}, "", {}},
        {"WithReceipt", {{"RodzajSprzedazyParagony", Variant(1)}}, "DF.Typ = ?\n  AND (DK.Paragon IS NOT NULL AND DK.Paragon <> 0)", {"F"}},
        {"WithoutReceipt", {{"RodzajSprzedazyParagony", Variant(2)}}, "DF.Typ = ?\n  AND (DK.Paragon IS NULL OR DK.Paragon = 0)", {"F"}},
        {"PurchaseIgnoresReceipts", {{"RodzajSprzedazyZakupu", Variant(1)}, {"RodzajSprzedazyParagony", Variant(1)}}, "DF.Typ = ?", {"Z"}},
        {"Registers", {{"RejestrySprzedazyZakupu", Variant("3;5;x;")}}, "DF.Typ = ?\n  AND DK.Definicja IN (?, ?)", {"F", "3", "5"}},
        {"Firm", {{"FirmaSprzedazyZakupu", Variant(8)}}, "DF.Typ = ?\n  AND DK.Firma = ?", {"F", "8"}},
        {"Patient", {{"PacjentSprzedazyZakupu", Variant(9)}}, "DF.Typ = ?\n  AND DK.Pacjent = ?", {"F", "9"}},
        {"Unit", {{"ZakladSprzedazyZakupu", Variant(4)}},
         "DF.Typ = ?\n  AND (SF.Zaklad = ? OR ((SF.Zaklad IS NULL OR SF.Zaklad = 0) AND DK.Zaklad = ?))", {"F", "4", "4"}},
        {"PriceListAndItem", {{"CennikSprzedazyZakupu", Variant(2)}, {"CenaSprzedazyZakupu", Variant(6)}},
         "DF.Typ = ?\n  AND SF.Cennik = ?\n  AND SF.PozycjaCennika = ?", {"F", "2", "6"}},
        {"RegisterIgnoresPrices",
         {{"RodzajSprzedazyZakupu", Variant(2)}, {"CennikSprzedazyZakupu", Variant(2)}, {"CenaSprzedazyZakupu", Variant(6)}},
         "DF.Typ = ?", {"R"}},
        {"PaymentType", {{"TypPlatnosciSprzedazyZakupu", Variant("g_%")}},
         "DF.Typ = ?\n  AND ASCII_CHAR(10) || REPLACE(UPPER(DK.Dane), ASCII_CHAR(13), ASCII_CHAR(10)) || ASCII_CHAR(10) "
         "LIKE ? ESCAPE '\\'",
         {"F", "%\nTYPPLATNOSCI=G\\_\\%\n%"}},
        {"NoProForma", {{"BezProForma", Variant(true)}}, "DF.Typ = ?\n  AND (DF.PodRodzaj IS NULL OR DF.PodRodzaj <> ?)", {"F", "PRF"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        TQelOpenDataObject o;
        // The statement conditions depend on this state: without it no DF.Typ condition is added,
        // as the basic tests show.
        o.SetState("ZESTAWIENIASPRZEDAZYZAKUPU");
        o.FieldByName("WykazDokumentowKsiegowychRok").SetAsString("2026");
        for (const auto& [pole, w] : p.pola)
            o.FieldByName(pole).SetValue(w);
        const WarunkiWykazuSprzedazy w = WarunkiWykazuDokumentow(o, 0);
        // AnyType has an empty tail, so no AND may be left dangling after the year.
        EXPECT_EQ(w.sql, std::string(kBezPodmiotu) + "\n  AND DK.Rok = ?" + (p.sql.empty() ? "" : "\n  AND " + p.sql));
        std::vector<std::string> params{"2026"};
        params.insert(params.end(), p.params.begin(), p.params.end());
        EXPECT_EQ(Teksty(w.params), params);
    }
}

TEST(WarunkiWykazu, SavedConditionAlone)
{
    // The saved condition counts as a condition by itself, so the entity condition is written
    // although no basic field is set. Its text and its named parameter are handed on untouched and
    // are not merged into sql or params.
    TQelOpenDataObject o;
    o.FieldByName("Sql").SetAsString("NETTO_1 > :kwota");
    o.FieldByName("SqlParams").SetAsString("kwota=10");
    const WarunkiWykazuSprzedazy w = WarunkiWykazuDokumentow(o, 3);
    EXPECT_EQ(w.sql, "DK.Podmiot_finansowy = ?");
    EXPECT_EQ(Teksty(w.params), (std::vector<std::string>{"3"}));
    EXPECT_EQ(w.warunek, "NETTO_1 > :kwota");
    EXPECT_EQ(w.parametry, "kwota=10");
}

TEST(WarunkiWykazu, SortText)
{
    // Knows names in upper case only, so the text must be upper-cased before it is asked. An empty
    // alias stands for a column written without a table, such as NETTO_1.
    auto znana = [](const std::string& alias, const std::string& kolumna) {
        return (alias == "DK" && (kolumna == "ROK" || kolumna == "NR_DOKUM")) || (alias == "SF" && kolumna == "LP") ||
               (alias.empty() && kolumna == "NETTO_1");
    };
    // The default order names DK.Miesiac and DK.Klucz, which znana does not know, so an empty text
    // is answered without asking it.
    EXPECT_EQ(KolejnoscWykazuSprzedazy("", znana), "DK.Rok, DK.Miesiac, DK.Nr_dokum, DK.Klucz, SF.Lp");
    EXPECT_EQ(KolejnoscWykazuSprzedazy("dk.rok desc, sf.Lp, netto_1 ASC", znana), "DK.ROK DESC, SF.LP, NETTO_1 ASC");
    // One text for each way to fail: an unknown column, a second statement, a word after the
    // direction, a subquery, an unknown direction, an unknown alias and empty items.
    for (const char* zla : {"DK.Haslo", "DK.Rok; DELETE FROM Firmy", "DK.Rok DESC NULLS", "(SELECT 1)", "DK.Rok UP",
                            "XX.Rok", ","}) {
        SCOPED_TRACE(zla);
        try {
            KolejnoscWykazuSprzedazy(zla, znana);
            // Reached only when nothing was thrown. An exception of another type than Error is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Niedozwolona kolejność sortowania: ") + zla);
        }
    }
}
