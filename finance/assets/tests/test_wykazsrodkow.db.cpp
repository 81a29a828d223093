// The asset list on a database made by the updater's scripts: its statement
// under the conditions object (every typed value a parameter, only the
// list's own columns as an order), the state filter at the module's month,
// and the row calculation with its grouping levels and values.
#include "dSrodki.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "SlownikiSrodkow.h"
#include "KsiegoweSrodkowTestowe.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::Raised;

namespace {

// The module is set to October 2026. Items 50 and 60 exist from the start, but there are no asset
// records: each test adds the ones it needs.
class WykazSrodkow : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        params_.SetParamText(SlownikiSrodkowTekst());
        SrodkiProgramContext c;
        c.Params = &params_;
        c.RokPrzetwarzany = 2026;
        c.MiesiacPrzetwarzany = 10;
        c.OpenWithCondition = test::OpenWithSavedCondition;
        dm_ = std::make_unique<TdmSrodki>(*system_, c);
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, IDENT) VALUES (1, 'Poradnia lekarza rodzinnego', 'POZ', "
             "'POZ-1')");
        // Unit 2 lies under unit 1, so a record in unit 2 shows a different unit name when the
        // list goes by parent units.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, IDENT, NADRZEDNY) VALUES (2, 'Gabinet zabiegowy', 'GZ', "
             "'GZ-1', 1)");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA, SWW) VALUES (60, 'S', 'Aparat EKG', '6', '669')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA) VALUES (50, 'S', 'Krzesło', ' ')");
        Exec("INSERT INTO KLASYFIKACJASRODKOW (GRUPA, KST, NAZWA) VALUES ('6', '669', "
             "'Pozostałe urządzenia techniczne')");
        Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, NR_DOKUM) VALUES (1, 'D/1')");
    }
    void TearDown() override
    {
        // Released before the base class tears down, since the module works on the fixture's
        // system.
        dm_.reset();
        RegisterDatabaseTest::TearDown();
    }
    // A record of the chairs in a state, with a dated document item of a kind.
    void Rekord(int klucz, const char* stan, const char* typ = nullptr, const char* data = nullptr, int zaklad = 1)
    {
        // Kind 2 is equipment, which the list leaves out by default. A test that wants to see
        // these records has to set Wyposazenie or change the kind.
        Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, STAN, ZAKLAD, ILOSC) VALUES "
             "(?, 50, ?, '2', ?, ?, 1)",
             {Variant(klucz), Variant("W/" + std::to_string(klucz)), Variant(std::string(stan)), Variant(zaklad)});
        // Without a kind the record has no document at all. When a kind is given, a date must be
        // given too, because it is turned into a string below.
        if (!typ)
            return;
        // Document keys start above 100, so record 3 gets document 103 and no record's document
        // collides with document 1 from SetUp.
        Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, NR_DOKUM, DATA_WYST) VALUES (?, ?, ?)",
             {Variant(100 + klucz), Variant("D/" + std::to_string(klucz)), Variant(std::string(data))});
        // For a transfer the record is the receiving side: its key goes to SRODEKPRZENIESIONY, and
        // 99 stands as the giving asset. For other kinds the record itself is in SRODEKWEWIDENCJI.
        const bool doCelu = std::string(typ) == "-";
        Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, "
             "SRODEKPRZENIESIONY) VALUES (?, 1, ?, 50, ?, ?)",
             {Variant(100 + klucz), Variant(std::string(typ)), Variant(doCelu ? 99 : klucz),
              Variant(doCelu ? klucz : 0)});
    }
    // Walks the open list from its start and returns the keys in list order, each with a space
    // after it.
    std::string Klucze()
    {
        std::string wynik;
        for (dm_->WykazSrodkow.First(); !dm_->WykazSrodkow.Eof(); dm_->WykazSrodkow.Next())
            wynik += std::to_string(FieldInt(dm_->WykazSrodkow, "KLUCZ")) + " ";
        return wynik;
    }
    TQelParamList params_;
    std::unique_ptr<TdmSrodki> dm_;
};

} // namespace

TEST_F(WykazSrodkow, TheStateFilterFollowsTheChosenMonth)
{
    Rekord(1, "C", "P", "2026-02-10");
    Rekord(2, "L", "U", "2026-11-20"); // disposed of after the chosen month
    Rekord(3, "L", "U", "2026-03-05"); // during the year
    Rekord(4, "L", "U", "2025-06-01"); // in an earlier year
    // No document, so only the stored state N can place this record.
    Rekord(5, "N");
    Rekord(6, "C", "P", "2026-11-15"); // received after the chosen month
    Rekord(7, "C", "-", "2026-12-01"); // moved in after it
    dm_->SetMiesiacSrodkow(10);
    struct Przypadek {
        const char* stan;
        bool zawsze;
        const char* klucze;
    };
    // Record 2 is stored as L but was still active in October, so it counts under C and not under
    // L. Record 3 left in March: it is listed under L and CN and in the first case, but not under
    // C. Record 4 left in an earlier year and appears only under L or without a filter. Records 6
    // and 7 arrived after October, so only the unfiltered list has them.
    const Przypadek przypadki[] = {
        {"", true, "1 2 3 "}, {"CN", false, "1 2 3 5 "}, {"N", false, "5 "},
        {"C", false, "1 2 "}, {"L", false, "3 4 "},     {"", false, "1 2 3 4 5 6 7 "},
    };
    TQelOpenDataObject warunki;
    // All seven records are equipment; without this field the list would be empty in every case.
    warunki.FieldByName("Wyposazenie").SetAsBoolean(true);
    warunki.FieldByName("SrodkiOrder").SetAsString("S.Klucz");
    for (const Przypadek& p : przypadki) {
        // Choosing a state closes the list, so it has to be opened again before rows can be read.
        // The state is kept in the module, which is why the same conditions object serves all
        // cases.
        dm_->WykazSrodkowWgStanu(p.stan, p.zawsze);
        EXPECT_FALSE(dm_->WykazSrodkow.Active());
        dm_->WykazSrodkowOtworz(warunki);
        EXPECT_EQ(Klucze(), p.klucze) << "'" << p.stan << "' " << p.zawsze;
    }
}

TEST_F(WykazSrodkow, TheConditionsEnterTheStatementAsParametersAndOnlyTheListsColumnsOrderIt)
{
    // The expected statement is put together from pieces that the cases share. The join to the
    // unit is kept apart because the case with parent units replaces just that piece.
    const std::string kolumny =
        "SELECT I.KLUCZ AS I_KLUCZ, I.TYP, I.GRUPA, I.SYMBOL, I.NAZWA, I.PRODUCENT, I.OPIS, I.VAT, I.SWW, S.*, "
        "Z.NAZWA AS Z_NAZWA, F.NAZWA AS F_NAZWA, O.NAZWISKO, O.IMIE FROM INDEKS I JOIN SRODKITRWALE S ON "
        "S.SRODEK = I.KLUCZ ";
    const std::string podmioty =
        "LEFT JOIN FIRMY F ON F.KLUCZ = S.DOSTAWCA LEFT JOIN OSOBY O ON O.KLUCZ = S.ODPOWIEDZIALNY ";
    const std::string zaklad = "JOIN ZAKLADY Z ON Z.KLUCZ = S.ZAKLAD ";
    struct Przypadek {
        const char* opis;
        std::function<void(TQelOpenDataObject&)> wypelnij;
        std::string sql;
        std::vector<std::string> parametry;
    };
    const Przypadek przypadki[] = {
        {"nothing set: assets other than equipment", [](auto&) {},
         kolumny + zaklad + podmioty + "WHERE S.Ksiegowosc <> ? ORDER BY I.NAZWA", {"2"}},
        {"a unit by key, over the asset conditions",
         [](auto& o) {
             // The unit condition follows the asset conditions, and so do the parameters "2", "C",
             // "2": the first is the equipment kind, the last the key of the unit.
             o.FieldByName("ZakladSrodka").SetAsInteger(2);
             o.FieldByName("StanSrodka").SetAsString("C");
         },
         kolumny + zaklad + podmioty + "WHERE S.Ksiegowosc <> ? AND S.Stan = ? AND Z.KLUCZ = ? ORDER BY I.NAZWA",
         {"2", "C", "2"}},
        {"units by their ident, depreciated ones, under their parents, a chosen order",
         [](auto& o) {
             // The quote and the rest of the text must arrive whole inside one parameter, with
             // only the wildcards added around it.
             o.FieldByName("SymbolZakladu").SetAsString("POZ' OR 1=1 --");
             o.FieldByName("Amortyzowane").SetAsBoolean(true);
             o.FieldByName("JednostkiNadrzedne").SetAsBoolean(true);
             // The order is typed in mixed case and comes out in the list's own spelling:
             // "s.nr_inwent desc" becomes "S.NR_INWENT DESC". Z_NAZWA is accepted without a table
             // alias because it is the name of a result column.
             o.FieldByName("SrodkiOrder").SetAsString("s.nr_inwent desc, I.Nazwa, Z_NAZWA");
         },
         kolumny + "JOIN ZAKLADY Z ON Z.KLUCZ = (SELECT N.KLUCZ FROM ZAKLADY_NADRZEDNE(S.ZAKLAD) N) " + podmioty +
             "WHERE S.Ksiegowosc <> ? AND Z.IDENT LIKE ? AND (S.AMORTYZACJA IN ('L', 'D', 'P', 'S') OR S.AMORTYZACJA1 IN ('L', 'D', 'P', "
             "'S')) ORDER BY S.NR_INWENT DESC, I.NAZWA, Z_NAZWA",
         {"2", "%POZ' OR 1=1 --%"}},
    };
    for (const Przypadek& p : przypadki) {
        TQelOpenDataObject o;
        p.wypelnij(o);
        // Builds the statement without opening the list, so its text can be compared before the
        // database sees it.
        const SqlFragment z = dm_->ZapytanieWykazuSrodkow(o);
        EXPECT_EQ(z.sql, p.sql) << p.opis;
        std::vector<std::string> parametry;
        for (const Variant& v : z.params)
            parametry.push_back(v.AsString());
        EXPECT_EQ(parametry, p.parametry) << p.opis;
        dm_->WykazSrodkowOtworz(o);
        // This test adds no asset records, so the list is empty; being active shows that the
        // database accepted the statement and its parameters.
        EXPECT_TRUE(dm_->WykazSrodkow.Active()) << p.opis << ": the statement runs";
    }
    // In turn a second statement, a function call, a column the list does not have, a column
    // position and a direction given twice.
    for (const char* order : {"I.Nazwa; DELETE FROM SRODKITRWALE", "RDB$GET_CONTEXT('SYSTEM', 'DB_NAME')",
                              "I.Haslo", "1", "I.Nazwa DESC DESC"}) {
        TQelOpenDataObject o;
        o.FieldByName("SrodkiOrder").SetAsString(order);
        EXPECT_EQ(Raised([&] { dm_->WykazSrodkowOtworz(o); }), std::string("Niedozwolony porządek listy : ") + order);
        // The last case above left the list open, so this also shows that a refused order leaves
        // no earlier rows behind.
        EXPECT_FALSE(dm_->WykazSrodkow.Active()) << order;
    }
}

TEST_F(WykazSrodkow, ASavedConditionASetsComponentsAndOneRecord)
{
    Rekord(1, "C");
    Rekord(2, "C", nullptr, nullptr, 2);
    // Makes record 2 a component of the set whose main record is 1.
    Exec("UPDATE SRODKITRWALE SET ZESTAW = 1 WHERE KLUCZ = 2");
    TQelOpenDataObject o;
    o.FieldByName("Wyposazenie").SetAsBoolean(true);
    // The saved condition names its parameter, and SqlParams supplies the value as name=value.
    // Only record 2 is in unit 2.
    o.FieldByName("Sql").SetAsString("ZAKLAD = :ZAKLAD");
    o.FieldByName("SqlParams").SetAsString("ZAKLAD=2");
    dm_->WykazSrodkowOtworz(o);
    EXPECT_EQ(Klucze(), "2 ");
    EXPECT_EQ(FieldText(dm_->WykazSrodkow, "Z_NAZWA"), "Gabinet zabiegowy");
    // Under its parent unit the record shows the parent's name.
    o.FieldByName("JednostkiNadrzedne").SetAsBoolean(true);
    dm_->WykazSrodkowOtworz(o);
    EXPECT_EQ(Klucze(), "2 ");
    EXPECT_EQ(FieldText(dm_->WykazSrodkow, "Z_NAZWA"), "Poradnia lekarza rodzinnego");
    // Lists the components of set 1, so record 2 is found and the main record is not.
    dm_->WykazSrodkowZestawu(1);
    EXPECT_EQ(Klucze(), "2 ");
    // Picks one record by its key without a conditions object; unit 1 is its own unit here.
    dm_->WykazSrodkowSrodekTrwaly(1);
    EXPECT_EQ(Klucze(), "1 ");
    EXPECT_EQ(FieldText(dm_->WykazSrodkow, "Z_NAZWA"), "Poradnia lekarza rodzinnego");
}

TEST_F(WykazSrodkow, ARowIsDescribedGroupedAndValued)
{
    // The values are chosen so that sums and plans can be told apart: 1000.10 + 2000.20 = 3000.30
    // in the first plan, and 3000 from the current value alone in the second. DANE gives 1000 as
    // KUP, the base of the percentages below.
    Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, STAN, ZAKLAD, ILOSC, WART_BO, WART_BIEZACA, "
         "AMORT_BO, AMORT_BIEZACA, WART_BIEZACA1, DATA_ZAK, DANE) VALUES (20, 60, 'ST/6/1', '0', 'C', 2, 1, 1000.10, "
         "2000.20, 1000.10, 2000.20, 3000, '2025-02-10', ?)",
         {Variant(std::string("[Wartosc]\nKUP=1000\n"))});
    Rekord(1, "N");
    // Moves the record from equipment to kind 1, so the default list includes it beside the fixed
    // asset.
    Exec("UPDATE SRODKITRWALE SET KSIEGOWOSC = '1' WHERE KLUCZ = 1");
    struct Przypadek {
        int grupowanie;
        const char* poziomy;
    };
    // Grouping 1 is unit then group, 2 is group then unit, 3 is group then classification, and 0
    // leaves both levels empty. Item 50 has a blank group, so its description begins with blanks
    // where the other has "6 ".
    const Przypadek przypadki[] = {
        {0, "|;|;"},
        {1, "Gabinet zabiegowy|6 Urządzenia techniczne;Poradnia lekarza rodzinnego|  Wartości niematerialne i prawne;"},
        {2, "6 Urządzenia techniczne|Gabinet zabiegowy;  Wartości niematerialne i prawne|Poradnia lekarza rodzinnego;"},
        {3, "6 Urządzenia techniczne|669 Pozostałe urządzenia techniczne;  Wartości niematerialne i prawne| ;"},
    };
    TQelOpenDataObject o;
    // Descending keys put record 20 before record 1; the expected texts rely on that order.
    o.FieldByName("SrodkiOrder").SetAsString("S.KLUCZ DESC");
    for (const Przypadek& p : przypadki) {
        // The grouping goes into the data set's state before the list is opened, so the levels of
        // the new rows follow it.
        dm_->WykazSrodkow.GetQelDataSetCustomState().WriteAsInteger("CALCULATE", "GRUPOWANIE", p.grupowanie);
        dm_->WykazSrodkowOtworz(o);
        std::string poziomy;
        for (dm_->WykazSrodkow.First(); !dm_->WykazSrodkow.Eof(); dm_->WykazSrodkow.Next())
            poziomy += FieldText(dm_->WykazSrodkow, "Poziom1") + "|" + FieldText(dm_->WykazSrodkow, "Poziom2") + ";";
        EXPECT_EQ(poziomy, p.poziomy) << p.grupowanie;
    }
    // SUMY is set and the list opened again before the value columns are read. After opening, the
    // list stands on its first row, record 20.
    dm_->WykazSrodkow.GetQelDataSetCustomState().WriteAsBoolean("CALCULATE", "SUMY", true);
    dm_->WykazSrodkowOtworz(o);
    TQelClientDataSet& w = dm_->WykazSrodkow;
    std::string opisy;
    for (const char* pole : {"OpisStanu", "OpisSrodka", "OpisRodzaju", "OpisKlasyfikacji", "Brutto", "Brutto1",
                             "Wart_ogolem", "Amort_calkowite", "Amort_calkowite1", "Proc_kup", "Proc_reszta"})
        opisy += w.FieldByName(pole).AsString() + "|";
    // Proc_kup is 1000 / 3000.30 * 100 = 33.33000033, and Proc_reszta is what remains to 100.
    // Amort_calkowite is 1000.10 + 2000.20 = 3000.3, while the second plan has no depreciation and
    // gives 0.
    EXPECT_EQ(opisy, "Czynny|Aparat EKG, nr_inwent. ST/6/1|Urządzenia techniczne|Pozostałe urządzenia techniczne|"
                     "3000.3|3000|3000.3|3000.3|0|33.33000033|66.66999967|");
    w.Next();
    opisy.clear();
    for (const char* pole : {"OpisStanu", "OpisRodzaju", "OpisKlasyfikacji", "Proc_kup", "Proc_reszta"})
        opisy += w.FieldByName(pole).AsString() + "|";
    // Without a KUP value the percentage is empty and the rest is the full 100. An intangible
    // asset has an empty classification, unlike the "..." expected below for a fixed asset.
    EXPECT_EQ(opisy, "Nieczynny|Wartości niematerialne i prawne|||100|");
    // A fixed asset without a KST symbol says so.
    Exec("UPDATE INDEKS SET SWW = NULL WHERE KLUCZ = 60");
    dm_->WykazSrodkowSrodekTrwaly(20);
    EXPECT_EQ(FieldText(dm_->WykazSrodkow, "OpisKlasyfikacji"), "...");
}

TEST_F(WykazSrodkow, TheProjectionFillsTheMonthsStillToComeUpToTheChosenOne)
{
    // Received in December 2025 for 12 000; linear 12 % in the tax plan, 6 %
    // in the balance plan; written off by documents in January to June 2026
    // (the processed year).
    Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, STAN, ZAKLAD, ILOSC, WART_BIEZACA, "
         "AMORT_BIEZACA, WART_BIEZACA1, AMORT_BIEZACA1, BILANSOWY, AMORTYZACJA, SEZONOWY, STAWKA, PRZYSPIESZENIE, "
         "BILANSOWY1, AMORTYZACJA1, SEZONOWY1, STAWKA1, PRZYSPIESZENIE1, DATA_ZAK, DATA_P_UZYTK) VALUES (20, 60, "
         "'ST/6/1', '0', 'C', 1, 1, 12000, 720, 12000, 360, 'T', 'L', 'C', 12, 1, 'T', 'L', 'C', 6, 1, '2025-12-10', "
         "'2025-12-10')");
    Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, NR_DOKUM, ROK, MIESIAC, DATA_WYST, TYP_NALICZENIA) VALUES (200, 'P/1', "
         "2025, 12, '2025-12-10', 'P')");
    // The receipt brings 12000 into both plans, in agreement with WART_BIEZACA and WART_BIEZACA1
    // of the record.
    Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, ILOSC, "
         "WPRZYCHOD, WPRZYCHOD1) VALUES (200, 1, 'P', 60, 20, 1, 12000, 12000)");
    // Each month writes off 12000 * 12 % / 12 = 120 in the tax plan and 12000 * 6 % / 12 = 60 in
    // the balance plan. Six months make the 720 and 360 stored on the record.
    for (int m = 1; m <= 6; ++m) {
        Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, NR_DOKUM, ROK, MIESIAC, DATA_WYST, TYP_NALICZENIA) VALUES (?, ?, "
             "2026, ?, ?, 'A')",
             {Variant(200 + m), Variant("A/" + std::to_string(m)), Variant(m),
              Variant::FromDateTime(EncodeDate(2026, m, 28))});
        Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, APRZYCHOD, "
             "APRZYCHOD1) VALUES (?, 1, 'A', 60, 20, 120, 60)",
             {Variant(200 + m)});
    }
    test::KsiegoweTestowe definicja;
    dm_->dmDokumentyKsiegowe = &definicja;
    // Set before any record is opened, together with SUMY, since the checks read Tabela straight
    // after the opening.
    dm_->LiczenieTabeli = true;
    dm_->WykazSrodkow.GetQelDataSetCustomState().WriteAsBoolean("CALCULATE", "SUMY", true);
    // October 2026 has six booked and four projected months: 10 * 120 = 1200. March 2027 opens
    // with a full year, 12 * 120 = 1440, and adds 3 * 120 = 360, together 1800. February 2028
    // opens with 2 * 1440 = 2880 and reaches 3120. The balance plan gives half of each amount.
    struct Przypadek {
        const char* opis;
        int rok, miesiac;
        const char* tabela;
    };
    // ARok WBZ ABZ Amort_ogolem_BO, the same of the balance plan, then U1..U12 and U1_1..U1_12.
    const Przypadek przypadki[] = {
        {"the processed year: July to October projected", 2026, 10,
         "1200 12000 1200 0 | 600 12000 600 0 | 120 120 120 120 120 120 120 120 120 120 0 0 | "
         "60 60 60 60 60 60 60 60 60 60 0 0"},
        {"the next year: the rest of the processed year carried into its opening", 2027, 3,
         "360 12000 1800 1440 | 180 12000 900 720 | 120 120 120 0 0 0 0 0 0 0 0 0 | 60 60 60 0 0 0 0 0 0 0 0 0"},
        {"two years on: each projected year closed into the next one's opening", 2028, 2,
         "240 12000 3120 2880 | 120 12000 1560 1440 | 120 120 0 0 0 0 0 0 0 0 0 0 | 60 60 0 0 0 0 0 0 0 0 0 0"},
        {"an earlier year: nothing projected", 2025, 12,
         "0 12000 0 0 | 0 12000 0 0 | 0 0 0 0 0 0 0 0 0 0 0 0 | 0 0 0 0 0 0 0 0 0 0 0 0"},
    };
    for (const Przypadek& p : przypadki) {
        // Year and month are set before the record is opened, because its opening calculates the
        // table for them.
        dm_->SetRokSrodkow(p.rok);
        dm_->SetMiesiacSrodkow(p.miesiac);
        dm_->WykazSrodkowSrodekTrwaly(20);
        // Stops the test if the record is not there, since the table would then say nothing about
        // it.
        ASSERT_EQ(FieldInt(dm_->WykazSrodkow, "KLUCZ"), 20);
        TQelClientDataSet& t = dm_->Tabela;
        // Shortens a number for comparison: "1200.000000" loses its trailing zeros to become
        // "1200.", and then the point. The search stops at the point, so zeros of the whole part
        // stay and "0.000000" becomes "0".
        const auto liczba = [&](const std::string& pole) {
            std::string s = std::to_string(t.FieldByName(pole).AsFloat());
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.')
                s.pop_back();
            return s;
        };
        std::string tabela;
        // The empty suffix gives the tax plan's columns, and "1" those of the balance plan.
        for (const std::string b : {"", "1"})
            tabela += liczba("ARok" + b) + " " + liczba("WBZ" + b) + " " + liczba("ABZ" + b) + " " +
                      liczba("Amort_ogolem_BO" + b) + " | ";
        // The underscore keeps the plans apart: U11 is November of the tax plan, while U1_1 is
        // January of the balance plan.
        for (const std::string u : {"U", "U1_"})
            for (int m = 1; m <= 12; ++m)
                tabela += liczba(u + std::to_string(m)) + (m < 12 ? " " : u == "U" ? " | " : "");
        EXPECT_EQ(tabela, p.tabela) << p.opis;
        EXPECT_EQ(t.State(), TDataSetState::dsBrowse) << "the record is posted";
    }
}
