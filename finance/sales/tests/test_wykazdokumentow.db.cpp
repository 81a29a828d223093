// The document list joined with the lines on a database made by the
// updater's scripts: which documents and lines the conditions list, the
// line columns of a document without lines, the saved condition through
// the saved-condition filter, the refused sort text, and the calculated
// fields of a list row.
#include "support/BazaSprzedazy.h"

#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelOpenData.h"
#include "QelSqlCheck.h"
#include "QelText.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

namespace {

// Seeds one small set of documents whose differences make each condition visible: a list that is
// too wide or too narrow shows up as a wrong "document/line" text.
class Wykaz : public BazaSprzedazy {
protected:
    void SetUp() override
    {
        // Has to come first, since the inserts below run on the database that the base fixture
        // provides.
        BazaSprzedazy::SetUp();
        // Firm 1 has the tax number and firm 2, its branch through CENTRALA, has none. The printed
        // number of document 10 is therefore taken from firm 1, while the address is the branch's
        // own.
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NIP) VALUES (1, 'Centrala', '111-222-33-44')");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, CENTRALA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL) "
             "VALUES (2, 'Oddział', 1, '00-950', 'Warszawa', 'Lipowa', '5', '7')");
        // The spaces around the names are deliberate: the row test expects "Nowak Anna" without
        // them.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (3, ' Nowak ', 'Anna ')");
        // Sales: 10 with two lines (a firm, gotówka "G"), 11 without lines
        // (a patient, "GK"), 12 with a receipt; a correction 13 of 10;
        // purchase 20 with a receipt; register 30.
        Dokument(10, kSprzedaz, "F", "1", "[Ogolne]\r\nTypPlatnosci=G\r\n");
        // The two sides differ by 0.01, which is enough for the "?" in NiezgodnoscStron.
        Exec("UPDATE DOKUMENTYKSIEGOWE SET FIRMA = 2, TYPDOTYCZY = 'K', WINIEN = 10, MA = 9.99 WHERE KLUCZ = 10");
        // The extra column names and the values pair up by position. Two pieces at 50 make the net
        // 100, and the row test expects the unit prices 50 net and 61.5 gross, which is 123 / 2.
        Linia(10, 1, 100, 23, 123, 0, ", CENNIK, POZYCJACENNIKA, TYPVAT, ILOSC, CENA, TYPCENY",
              {Variant(5), Variant(6), Variant("A"), Variant(2.0), Variant(50.0), Variant("N")});
        // Has no price columns, so its unit prices are expected as 0 and its VatOpis as empty.
        Linia(10, 2, 10, 0.8, 10.8);
        Dokument(11, kSprzedaz, "F", "2", "[Ogolne]\nTypPlatnosci=GK\n");
        Exec("UPDATE DOKUMENTYKSIEGOWE SET PACJENT = 3, TYPDOTYCZY = 'C' WHERE KLUCZ = 11");
        Dokument(12, kSprzedaz, "F", "3");
        Exec("UPDATE DOKUMENTYKSIEGOWE SET PARAGON = 1 WHERE KLUCZ = 12");
        Linia(12, 1, 1, 0, 1);
        // Document 13 corrects 10. The last argument of its first line marks the reversed amounts:
        // SP_netto is expected as -100 while NETTO_1 stays 100.00, which is why the saved
        // condition NETTO_1 > 50 still lists 13/1.
        Dokument(13, kSprzedaz, "F", "4", {}, 10);
        Linia(13, 1, 100, 23, 123, 1);
        Linia(13, 2, 90, 20.7, 110.7);
        Dokument(20, kZakup, "Z", "1");
        Exec("UPDATE DOKUMENTYKSIEGOWE SET PARAGON = 1 WHERE KLUCZ = 20");
        Linia(20, 1, 5, 0, 5, 0, ", CENNIK", {Variant(5)});
        Dokument(30, kRejestr, "R", "1");
        // Price list 9 differs from the 5 that the register case asks for, so listing 30/1 proves
        // that registers ignore the price list.
        Linia(30, 1, 7, 0, 7, 0, ", CENNIK", {Variant(9)});
        KontekstSprzedazy k;
        k.Parametry = &parametry_;
        k.OpenWithCondition = OpenWithSavedCondition;
        sprzedaz_ = std::make_unique<TdmSprzedazZakupy>(*system_, k);
    }
    // Serves as the hook for a saved condition. Being static, it fits a plain callback without a
    // fixture object. The filter returns the text and its values as one fragment, and both must be
    // assigned before Open, or the markers would have no matching values.
    static void OpenWithSavedCondition(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params,
                                       const std::string& condition, const std::string& lines)
    {
        const SqlFragment f = SqlConditionFilter(sql, params, condition, lines);
        ds.CommandText = f.sql;
        ds.Params = f.params;
        ds.Open();
    }
    // The listed rows as "document/line".
    std::vector<std::string> Lista(TQelOpenDataObject& o)
    {
        // A reference to the data module's own dataset, so it shows what the next call opens.
        TQelClientDataSet& w = sprzedaz_->WykazDokumentow;
        sprzedaz_->WykazDokumentowOtworz(o);
        std::vector<std::string> out;
        // A closed dataset gets a text of its own, to tell "nothing was asked" from an open list
        // without rows, which gives an empty vector.
        if (!w.Active())
            return {"(zamknięta)"};
        // A document without lines still yields one row from the join. Its LP is null and reads as
        // an empty text, hence "11/".
        for (w.First(); !w.Eof(); w.Next())
            out.push_back(w.FieldByName("KLUCZ").AsString() + "/" + w.FieldByName("LP").AsString());
        return out;
    }
    // Sets the state that turns the statement conditions on, and a year shared by the whole seed,
    // so that the case's own fields decide the result.
    static void Zestawienie(TQelOpenDataObject& o)
    {
        o.SetState("ZESTAWIENIASPRZEDAZYZAKUPU");
        o.FieldByName("WykazDokumentowKsiegowychRok").SetAsString("2026");
    }
};

} // namespace

TEST_F(Wykaz, WhatTheConditionsList)
{
    struct Przypadek {
        const char* nazwa;
        bool zestawienie;
        std::vector<std::pair<const char*, Variant>> pola;
        std::vector<std::string> wiersze;
    };
    // Documents 10, 20 and 30 share the number 1, so the default order falls back on their keys.
    // The payment type "g" finds G in document 10 and not GK in 11. Kind 9 sets no type condition,
    // so the registers 2 and 3 can list a purchase and a register together. The saved condition
    // with kwota=50 keeps the nets 100, 100 and 90 and drops 10, 1, 5 and 7.
    const std::vector<Przypadek> przypadki = {
        {"OnlyOrder", false, {{"order", Variant("DK.Klucz")}}, {"(zamknięta)"}},
        {"Year", false, {{"WykazDokumentowKsiegowychRok", Variant("2026")}},
         // In number order: the numbers are right-aligned.
         {"10/1", "10/2", "20/1", "30/1", "11/", "12/1", "13/1", "13/2"}},
        {"KeyBeatsYearAndMonth", false,
         {{"WykazDokumentowKsiegowychKlucz", Variant(11)}, {"WykazDokumentowKsiegowychRok", Variant("2025")},
          {"WykazDokumentowKsiegowychMiesiac", Variant(5)}},
         {"11/"}},
        {"FirmSubject", false,
         {{"WykazDokumentowKsiegowychTypDotyczy", Variant("K")}, {"WykazDokumentowKsiegowychDotyczy", Variant(2)}},
         {"10/1", "10/2"}},
        {"Sales", true, {}, {"10/1", "10/2", "11/", "12/1", "13/1", "13/2"}},
        {"SalesWithReceipt", true, {{"RodzajSprzedazyParagony", Variant(1)}}, {"12/1"}},
        {"PurchasesIgnoreReceipts", true,
         {{"RodzajSprzedazyZakupu", Variant(1)}, {"RodzajSprzedazyParagony", Variant(2)}}, {"20/1"}},
        {"PriceListOfPurchases", true, {{"RodzajSprzedazyZakupu", Variant(1)}, {"CennikSprzedazyZakupu", Variant(5)}},
         {"20/1"}},
        {"RegistersIgnorePriceLists", true,
         {{"RodzajSprzedazyZakupu", Variant(2)}, {"CennikSprzedazyZakupu", Variant(5)}}, {"30/1"}},
        {"PaymentTypeWholeValue", true, {{"TypPlatnosciSprzedazyZakupu", Variant("g")}}, {"10/1", "10/2"}},
        {"PaymentTypeGK", true, {{"TypPlatnosciSprzedazyZakupu", Variant("GK")}}, {"11/"}},
        {"Registers", true, {{"RodzajSprzedazyZakupu", Variant(9)}, {"RejestrySprzedazyZakupu", Variant("2;3")}},
         {"20/1", "30/1"}},
        {"SavedCondition", false,
         {{"Sql", Variant("NETTO_1 > :kwota")}, {"SqlParams", Variant("kwota=50")},
          {"order", Variant("DK.Klucz, SF.Lp")}},
         {"10/1", "13/1", "13/2"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // A fresh object for each case, or the fields of one would limit the next. The dataset,
        // however, is shared, so each opening has to replace the rows of the case before.
        TQelOpenDataObject o;
        if (p.zestawienie)
            Zestawienie(o);
        for (const auto& [pole, w] : p.pola)
            o.FieldByName(pole).SetValue(w);
        EXPECT_EQ(Lista(o), p.wiersze);
    }
}

TEST_F(Wykaz, ASortTextNamingAnotherColumnIsRefused)
{
    TQelOpenDataObject o;
    o.FieldByName("WykazDokumentowKsiegowychRok").SetAsString("2026");
    // The second text begins with a valid column: one bad item refuses the whole text, and the
    // message quotes all of it.
    for (const char* zla : {"FR.Haslo", "DK.Rok, (SELECT 1 FROM Firmy)", "Q.Rok"}) {
        SCOPED_TRACE(zla);
        o.FieldByName("order").SetAsString(zla);
        try {
            sprzedaz_->WykazDokumentowOtworz(o);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Niedozwolona kolejność sortowania: ") + zla);
        }
        // The refusal comes before anything is opened.
        EXPECT_FALSE(sprzedaz_->WykazDokumentow.Active());
    }
    // The same object with a good sort text works again, so a refusal leaves nothing behind. The 8
    // rows are the seven lines and the one row of document 11.
    o.FieldByName("order").SetAsString("FR.Nazwa DESC, NETTO_1, SF.Lp");
    EXPECT_EQ(Lista(o).size(), 8u);
}

TEST_F(Wykaz, TheCalculatedFieldsOfTheRows)
{
    TQelOpenDataObject o;
    o.FieldByName("WykazDokumentowKsiegowychRok").SetAsString("2026");
    o.FieldByName("order").SetAsString("DK.Klucz, SF.Lp");
    sprzedaz_->WykazDokumentowOtworz(o);
    TQelClientDataSet& w = sprzedaz_->WykazDokumentow;
    std::vector<std::string> wiersze;
    for (w.First(); !w.Eof(); w.Next()) {
        std::string r;
        // The order of these names is the order of the golden columns. Each value ends with a bar,
        // so an empty field still holds its place.
        for (const char* f : {"OpisDokumentu", "OpisKontrahenta", "NiezgodnoscStron", "FR_NIP_wydruku", "FR_Adres",
                              "TypPlatnosci", "OpisTypuPlatnosci", "SP_netto", "SP_vat", "SP_brutto", "VatOpis",
                              "CenaNetto", "CenaBrutto", "NETTO_1", "ROK_1"})
            r += w.FieldByName(f).AsString() + "|";
        wiersze.push_back(r);
    }
    // In the row of document 11 everything after GK is empty, ROK_1 included, so that column comes
    // from the line and not from the document. SP_netto prints the plain number 100 and NETTO_1
    // prints 100.00.
    EXPECT_EQ(wiersze, (std::vector<std::string>{
                           "1/F/FV/3/2026|Oddział|?|111-222-33-44|00-950 Warszawa Lipowa 5 m. 7|G|Gotówka|100|23|123|23|50|61.5|100.00|2026|",
                           "1/F/FV/3/2026|Oddział|?|111-222-33-44|00-950 Warszawa Lipowa 5 m. 7|G|Gotówka|10|0.8|10.8||0|0|10.00|2026|",
                           "2/F/FV/3/2026|Nowak Anna||||GK||||||||||",
                           "3/F/FV/3/2026|||||||1|0|1||0|0|1.00|2026|",
                           "4/F/FV/3/2026|||||||-100|-23|-123||0|0|100.00|2026|",
                           "4/F/FV/3/2026|||||||90|20.7|110.7||0|0|90.00|2026|",
                           "1/Z/FZ/3/2026|||||||5|0|5||0|0|5.00|2026|",
                           "1/R/RS/3/2026|||||||7|0|7||0|0|7.00|2026|"}));
}
