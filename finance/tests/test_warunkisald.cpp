/*
 * Exercises the helpers behind financial balances: account keys, the entity condition, the balance
 * text and the condition of the document list. The last two tests run tables of cases through one
 * loop. For the document list, each case fills a filter, has the fragment built from it and
 * compares the SQL text and the bound values separately, so a value written into the text would
 * fail.
 */
#include "QelDateTime.h"
#include "QelOpenData.h"
#include "QelSalda.h"

#include <gtest/gtest.h>

using namespace qel;

TEST(Salda, KeysOfAnAccount)
{
    // Keys are padded with zeros to six digits, and longer ones are kept whole rather than cut.
    EXPECT_EQ(KluczSkladnika(7), "000007");
    EXPECT_EQ(KluczSkladnika(1234567), "1234567");
    EXPECT_EQ(KluczSkladnika(123456), "123456");
    std::string klucze = " ;000012;000345;";
    // Each call takes its key out of the string, so the order of these three matters: 12, then
    // 345, then 0 once nothing is left. The blank first part is passed over.
    EXPECT_EQ(PierwszyKluczKonta(klucze), 12);
    EXPECT_EQ(PierwszyKluczKonta(klucze), 345);
    EXPECT_EQ(PierwszyKluczKonta(klucze), 0);
    std::string zle = ";abc;1;";
    // A part that is not a number gives 0 but is still removed, leaving "1;", so a 0 does not by
    // itself mean that the list is used up.
    EXPECT_EQ(PierwszyKluczKonta(zle), 0);
    EXPECT_EQ(zle, "1;");
}

TEST(Salda, EntityCondition)
{
    // Zero and negative keys both mean no entity, stored either as NULL or as 0. The parentheses
    // keep the OR together when the condition is joined to others with AND.
    EXPECT_EQ(WarunekPodmiotuFinansowego(0, "P"), " (P.Podmiot_finansowy IS NULL OR P.Podmiot_finansowy = 0) ");
    EXPECT_EQ(WarunekPodmiotuFinansowego(5), "Podmiot_finansowy = 5");
    EXPECT_EQ(WarunekPodmiotuFinansowego(-3), " (Podmiot_finansowy IS NULL OR Podmiot_finansowy = 0) ");
}

TEST(Salda, BalanceDescription)
{
    struct Case { int ilosc; const char* rozliczone; double wn, ma; const char* opis; };
    const Case cases[] = {
        {0, "N", 0, 0, "Brak salda za rok 2024"},   {2, "N", 5, 0, "Saldo : ???"},
        {1, "T", 0, 0, "Saldo : ROZLICZONE"},       {1, "N", 1234567.5, 0, "Saldo : WN 1 234 567,50 zł"},
        {1, "N", 0, 40, "Saldo : MA 40,00 zł"},     {1, "N", 0, 0, ""},
        {1, "N", 999.995, 0, "Saldo : WN 1 000,00 zł"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpisSaldaDokumentu(c.ilosc, 2024, c.rozliczone, c.wn, c.ma), c.opis) << c.opis;
}

TEST(Salda, DocumentListConditionKeepsValuesApart)
{
    struct Case {
        const char* nazwa;
        std::vector<std::pair<const char*, Variant>> pola;
        int tryb;
        const char* sql;
        std::vector<Variant> wartosci;
    };
    const TDateTime p = EncodeDate(2024, 3, 1), k = EncodeDate(2024, 3, 31);
    // Values are listed in the order of their question marks. The end date 31 March is bound as 1
    // April with "<", so the whole last day counts. From ";4;x;6" the "x" is dropped, which leaves
    // two placeholders.
    const Case cases[] = {
        {"nothing set", {}, 0, "", {}},
        {"firm of the documents",
         {{"WykazDokumentowKsiegowychTypDotyczy", Variant("K")}, {"WykazDokumentowKsiegowychDotyczy", Variant(7)}},
         0, "DK.TypDotyczy = ? AND DK.Firma = ?", {Variant("K"), Variant(7)}},
        {"apostrophe stays a value",
         {{"WykazDokumentowKsiegowychTypDotyczy", Variant("K' OR 1=1 --")}}, 0, "DK.TypDotyczy = ?",
         {Variant("K' OR 1=1 --")}},
        {"registration dates, exclusive end",
         {{"WykazDokumentowKsiegowychDataPocz", Variant::FromDateTime(p)},
          {"WykazDokumentowKsiegowychDataKon", Variant::FromDateTime(k)}},
         0, "DK.Data_rej >= ? AND DK.Data_rej < ? AND DK.Rok >= ? AND DK.Rok <= ?",
         {Variant::FromDateTime(p), Variant::FromDateTime(k + 1), Variant(2024), Variant(2024)}},
        {"before the period", {{"WykazDokumentowKsiegowychDataPocz", Variant::FromDateTime(p)}}, 2,
         "DK.Data_rej < ? AND DK.Rok >= ?", {Variant::FromDateTime(p), Variant(2024)}},
        {"approval and kinds",
         {{"WykazDokumentowKsiegowychZatwierdzenie", Variant(2)}, {"RodzajRejestruVAT", Variant(3)},
          {"RejestryVAT", Variant(";4;x;6")}},
         0, "DK.Zatwierdzil IS NULL AND DK.Typ = ? AND DK.Definicja IN (?, ?)",
         {Variant("R"), Variant(4), Variant(6)}},
        {"open balance",
         {{"WykazDokumentowKsiegowychSaldo", Variant(1)}, {"WykazDokumentowKsiegowychRokSalda", Variant(2024)}}, 0,
         "(SELECT DS.Rozliczone  FROM DANE_SALDA_DOKUMENTU(DK.Klucz, DK.Firma, DK.Pacjent, DK.Rok) DS) = ?",
         {Variant("N")}},
        {"postings of an account",
         {{"WykazDokumentowKsiegowychDlaKlucze", Variant(";000012;")}}, 0,
         "(SELECT COUNT(PD2.Dokument) FROM PozDokumentowKsiegowych PD2 WHERE PD2.Dokument = DK.Klucz AND "
         "PD2.Klucze LIKE ?) > 0",
         {Variant("%;000012;%")}},
    };
    for (const auto& c : cases) {
        // A new filter for each case keeps fields set by an earlier one from adding conditions.
        TQelOpenDataObject filtr;
        for (const auto& [nazwa, wartosc] : c.pola)
            filtr.FieldByName(nazwa).SetValue(wartosc);
        const SqlFragment w = WarunekWykazuDokumentowKsiegowych(filtr, c.tryb);
        EXPECT_EQ(w.sql, c.sql) << c.nazwa;
        // Must stop the test on a mismatch, because the loop below indexes the expected values by
        // the actual count.
        ASSERT_EQ(w.params.size(), c.wartosci.size()) << c.nazwa;
        for (std::size_t i = 0; i < w.params.size(); ++i)
            EXPECT_EQ(w.params[i].AsString(), c.wartosci[i].AsString()) << c.nazwa << " " << i;
    }
}
