// The stocktaking settlement on a database made by the updater's scripts:
// every asset beside its item of the month, the objects not on record, the
// values recorded or the asset's own sums, the four filter steps, the
// grouping levels, and the order limited to the view's columns.
#include "dSrodki.h"

#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "SlownikiSrodkow.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace qel;

namespace {

class RozliczenieInwent : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // The dictionaries are loaded before the module is built, as it receives only a pointer to
        // params_.
        params_.SetParamText(SlownikiSrodkowTekst());
        SrodkiProgramContext c;
        c.Params = &params_;
        c.RokPrzetwarzany = 2026;
        c.MiesiacPrzetwarzany = 3;
        dm_ = std::make_unique<TdmSrodki>(*system_, c);
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (1, 'Poradnia lekarza rodzinnego', 'POZ')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (2, 'Pracownia RTG', 'RTG')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA, SWW) VALUES (60, 'S', 'Aparat EKG', '6', '669')");
        Exec("INSERT INTO KLASYFIKACJASRODKOW (GRUPA, KST, NAZWA) VALUES ('6', '669', "
             "'Pozostałe urządzenia techniczne')");
        // Asset 1 counted in agreement, 2 not counted, 3 counted in another
        // unit with a surplus, 4 received on 5 March, 5 liquidated last year,
        // 6 liquidated on 10 January, 7 equipment; and a cupboard not on
        // record. Asset 2 is counted in April only.
        Srodek(1, 1, "0", "C", "P", "2026-02-10");
        // Asset 2 has the same data as asset 1 but no item in the March document, only one in
        // April's, so it shows whether items are matched by month.
        Srodek(2, 1, "0", "C", "P", "2026-02-10");
        Srodek(3, 2, "0", "C", "P", "2026-02-10");
        Srodek(4, 1, "0", "C", "P", "2026-03-05");
        Srodek(5, 1, "0", "L", "U", "2025-06-01");
        Srodek(6, 1, "0", "L", "U", "2026-01-10");
        Srodek(7, 1, "2", "C", "P", "2026-02-10");
        Exec("INSERT INTO INWENTARYZACJASRODKOW (KLUCZ, ZAKLAD, ROK, MIESIAC, NR_DOKUM, TYPSRODKOW) VALUES "
             "(500, 1, 2026, 3, '              1', 'S')");
        Exec("INSERT INTO INWENTARYZACJASRODKOW (KLUCZ, ZAKLAD, ROK, MIESIAC, NR_DOKUM, TYPSRODKOW) VALUES "
             "(501, 1, 2026, 4, '              1', 'S')");
        // Item 1 finds 1 piece against 1 on record. Item 2 finds 2 against 1 for asset 3, which
        // belongs to unit 2 although the document is of unit 1. Item 3 has asset 0 and only a
        // description, so it is an object not on record.
        Pozycja(500, 1, 1, "", 1, 1, "600.00", "300.00");
        Pozycja(500, 2, 3, "", 2, 1, "100.00", "0.00");
        Pozycja(500, 3, 0, "Szafa", 1, 0, "0.00", "0.00");
        Pozycja(501, 1, 2, "", 1, 1, "1.00", "0.00");
        // An asset whose catalogue item is missing is left out, counted or not.
        Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, STAN, ZAKLAD, ILOSC) VALUES "
             "(8, 999, 'E/8', '0', 'C', 1, 1)");
        Pozycja(500, 4, 8, "", 1, 1, "1.00", "0.00");
    }
    void TearDown() override
    {
        // The module was built on *system_, so it goes before the base TearDown.
        dm_.reset();
        RegisterDatabaseTest::TearDown();
    }
    // Writes the asset, a document with key 100 + klucz and its single item, all with value 1000
    // and depreciation 250, so the asset's own net value is 750. The date goes only into
    // DATA_WYST, while the document's period stays February 2026; assets 2 and 4 therefore differ
    // only by that date, and so do 5 and 6.
    void Srodek(int klucz, int zaklad, const char* ksiegowosc, const char* stan, const char* typ, const char* data)
    {
        Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, STAN, ZAKLAD, ILOSC, WART_BIEZACA, "
             "AMORT_BIEZACA) VALUES (?, 60, ?, ?, ?, ?, 1, 1000, 250)",
             {Variant(klucz), Variant("E/" + std::to_string(klucz)), Variant(std::string(ksiegowosc)),
              Variant(std::string(stan)), Variant(zaklad)});
        Exec("INSERT INTO DOKUMENTYSRODKOW (KLUCZ, NR_DOKUM, DATA_WYST, ROK, MIESIAC, TYP_NALICZENIA) VALUES "
             "(?, ?, ?, 2026, 2, 'P')",
             {Variant(100 + klucz), Variant("D/" + std::to_string(klucz)), Variant(std::string(data))});
        Exec("INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, SRODEKWEWIDENCJI, ILOSC, "
             "WPRZYCHOD, APRZYCHOD) VALUES (?, 1, ?, 60, ?, 1, 1000, 250)",
             {Variant(100 + klucz), Variant(std::string(typ)), Variant(klucz)});
    }
    // ilosc is the quantity found and ewidencja the quantity on record; their difference makes a
    // surplus or a shortage. A srodek of 0 with a text in opis describes an object not on record.
    void Pozycja(int dokument, int pozycja, int srodek, const char* opis, int ilosc, int ewidencja,
                 const char* wartosc, const char* amortyzacja)
    {
        Exec("INSERT INTO POZYCJEINWSRODKOW (DOKUMENT, POZYCJA, SRODEKWEWIDENCJI, INNYSRODEK, ILOSC, EWIDENCJA, "
             "WARTOSC, AMORTYZACJA) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {Variant(dokument), Variant(pozycja), Variant(srodek), Variant(std::string(opis)), Variant(ilosc),
              Variant(ewidencja), Variant(std::string(wartosc)), Variant(std::string(amortyzacja))});
    }
    // Fills the conditions an opening needs; 0 for zakres or zgodnosc leaves that step out. The
    // stocktaking is fixed at March 2026, whatever month the module is set to. Ordering by S.Klucz
    // gives the expected strings a fixed row order, with the object not on record first.
    void Warunki(TQelOpenDataObject& o, int zakres = 0, int zgodnosc = 0)
    {
        o.FieldByName("RokInwent").SetAsInteger(2026);
        o.FieldByName("MiesiacInwent").SetAsInteger(3);
        o.FieldByName("SrodkiOrder").SetAsString("S.Klucz");
        o.FieldByName("ZakresRoznicInwent").SetAsInteger(zakres);
        o.FieldByName("ZgodnoscZakladowInwent").SetAsInteger(zgodnosc);
    }
    // The rows: the asset's key, or "x" for an object not on record.
    std::string Wiersze()
    {
        std::string wynik;
        TQelClientDataSet& r = dm_->RozliczenieInwent;
        for (r.First(); !r.Eof(); r.Next())
            wynik += (wynik.empty() ? "" : " ") +
                     (FieldInt(r, "KLUCZ") > 0 ? std::to_string(FieldInt(r, "KLUCZ")) : std::string("x"));
        return wynik;
    }
    // Declared before dm_ because the module's context points to it, so it is destroyed after the
    // module.
    TQelParamList params_;
    std::unique_ptr<TdmSrodki> dm_;
};

} // namespace

TEST_F(RozliczenieInwent, TheFilterStepsInTurn)
{
    struct Przypadek {
        const char* nazwa;
        int miesiac;
        const char* stan;
        // With an empty state this flag decides whether the filter works at all: the first case
        // passes false and gets every row despite range 1 and units 1. A state such as "L" filters
        // even when the flag is false.
        bool zawsze;
        // Range 1 drops only asset 1, found 1 against 1. For the units, assets 2, 4 and 6 have no
        // stocktaking item and fall out of both answers: 1 leaves asset 1, whose unit is the
        // document's, and 2 leaves asset 3 and the object not on record.
        int zakres, zgodnosc;
        const char* wiersze;
    } przypadki[] = {
        {"not filtered", 3, "", false, 1, 1, "x 1 2 3 4 5 6"},
        {"the empty state", 3, "", true, 0, 0, "x 1 2 3 4 6"},
        {"range 1: not counted or differing", 3, "", true, 1, 0, "x 2 3 4 6"},
        {"range 2: counted in agreement", 3, "", true, 2, 0, "1"},
        {"range 3: counted", 3, "", true, 3, 0, "x 1 3"},
        {"range 4: not counted", 3, "", true, 4, 0, "2 4 6"},
        {"units agree", 3, "", true, 0, 1, "1"},
        {"units differ", 3, "", true, 0, 2, "x 3"},
        {"February: an asset received in March is left out", 2, "", true, 0, 0, "x 1 2 3 6"},
        {"liquidated by the month's end", 3, "L", false, 0, 0, "x 5 6"},
    };
    // Asset 5, liquidated in 2025, is left out of the empty state, while asset 6, liquidated in
    // January of the same year, stays; state "L" returns both. Asset 7 is missing throughout
    // because equipment must be asked for.
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Moves only the month by which the assets are judged. In the February case asset 4, dated
        // 5 March, disappears, yet the March items and the object not on record remain.
        dm_->SetMiesiacSrodkow(p.miesiac);
        dm_->RozlInwentWgStanu(p.stan, p.zawsze);
        // Setting the state must leave the view closed, even after the case before had opened it;
        // the new filter takes effect at the opening below.
        EXPECT_FALSE(dm_->RozliczenieInwent.Active());
        // A new object for each case, so no condition carries over from the one before.
        TQelOpenDataObject o;
        Warunki(o, p.zakres, p.zgodnosc);
        dm_->RozliczenieInwentOtwarcie(o);
        EXPECT_EQ(Wiersze(), p.wiersze);
    }
    // Equipment: only asset 7, no item of the month's fixed-asset stocktaking.
    dm_->RozlInwentWgStanu("", false);
    // The last case left state "L" behind, which is why the state is cleared first; otherwise
    // asset 7, in state "C", would be judged by that filter.
    TQelOpenDataObject o;
    Warunki(o);
    o.FieldByName("Wyposazenie").SetAsBoolean(true);
    dm_->RozliczenieInwentOtwarcie(o);
    EXPECT_EQ(Wiersze(), "7");
    // A unit: its assets and the items of its stocktakings.
    TQelOpenDataObject jednostka;
    Warunki(jednostka);
    // Asset 3 is the only one in unit 2. The object not on record drops out because its document
    // belongs to unit 1.
    jednostka.FieldByName("ZakladSrodka").SetAsInteger(2);
    dm_->RozliczenieInwentOtwarcie(jednostka);
    EXPECT_EQ(Wiersze(), "3");
}

TEST_F(RozliczenieInwent, RowValuesDescriptionsAndGroupingLevels)
{
    dm_->RozlInwentWgStanu("", false);
    TQelClientDataSet& r = dm_->RozliczenieInwent;
    for (int grupowanie = 0; grupowanie <= 3; ++grupowanie) {
        SCOPED_TRACE(grupowanie);
        // The grouping is read from the data set's custom state, so it is written before the
        // opening, and the view is opened again for each value.
        r.QelDataSetCustomState().WriteAsInteger("CALCULATE", "GRUPOWANIE", grupowanie);
        TQelOpenDataObject o;
        Warunki(o);
        dm_->RozliczenieInwentOtwarcie(o);
        std::string wynik;
        for (r.First(); !r.Eof(); r.Next()) {
            // A null is written as "-", so a missing value cannot pass for a recorded 0.00.
            for (const char* pole : {"Wart_srodka", "Amort_srodka", "Ewid_srodka", "Brutto", "Nadwyzki", "Niedobory",
                                     "Wartosc_ewid"})
                wynik += (r.FieldByName(pole).IsNull() ? std::string("-") : FieldDecimal(r, pole).ToString()) + "/";
            for (const char* pole : {"OpisDokumentu", "OpisKlasyfikacji", "Poziom1", "Poziom2"})
                wynik += r.FieldByName(pole).AsString() + "/";
            wynik += "\n";
        }
        const std::string rodzaj = "6 Urządzenia techniczne";
        const std::string klasa = "669 Pozostałe urządzenia techniczne";
        const std::string poz = "Poradnia lekarza rodzinnego", rtg = "Pracownia RTG";
        const std::string poziomy[4][2] = {{"", ""}, {poz, rodzaj}, {rodzaj, poz}, {rodzaj, klasa}};
        // Builds the expected Poziom1 and Poziom2 for an asset in the given unit: nothing for
        // grouping 0, unit then kind for 1, kind then unit for 2, and kind then class for 3, where
        // the unit plays no part.
        const auto p = [&](const std::string& zaklad) {
            if (grupowanie == 0)
                return std::string("/");
            if (grupowanie == 3)
                return poziomy[3][0] + "/" + poziomy[3][1];
            const std::string z = zaklad;
            return grupowanie == 1 ? z + "/" + rodzaj : rodzaj + "/" + z;
        };
        // Not counted: found 0 against 1 on record, a shortage of the whole value.
        const std::string wlasne = "750.00/250.00/1.00/1000.00/0.00/1000.00/-/";
        // Rows run from the object not on record through assets 1 to 6. Asset 1 shows its recorded
        // values, 600.00 + 300.00 = 900.00 gross. Asset 3 has one piece above the 1 on record, a
        // surplus of 100.00. The others show their own sums, 1000.00 - 250.00 = 750.00, with no
        // document. The first row has neither unit nor kind, so a level made of code and name is
        // only the space between them.
        EXPECT_EQ(wynik,
                  "0.00/0.00/0.00/0.00/0.00/0.00/-/1/S/3/2026//" + std::string(grupowanie == 0 ? "/" : grupowanie == 1 ? "/ " : grupowanie == 2 ? " /" : " / ") + "/\n"
                  "600.00/300.00/1.00/900.00/0.00/0.00/900.00/1/S/3/2026/Pozostałe urządzenia techniczne/" + p(poz) + "/\n" +
                  wlasne + "/Pozostałe urządzenia techniczne/" + p(poz) + "/\n"
                  "100.00/0.00/1.00/100.00/100.00/0.00/100.00/1/S/3/2026/Pozostałe urządzenia techniczne/" + p(rtg) + "/\n" +
                  wlasne + "/Pozostałe urządzenia techniczne/" + p(poz) + "/\n" +
                  wlasne + "/Pozostałe urządzenia techniczne/" + p(poz) + "/\n" +
                  wlasne + "/Pozostałe urządzenia techniczne/" + p(poz) + "/\n");
    }
}

TEST_F(RozliczenieInwent, OnlyTheViewsColumnsOrderIt)
{
    for (const char* order : {"INW.Nr_dokum DESC, I.Nazwa", "ILOSC_1", "NAZWA_INW, PI.Pozycja"}) {
        TQelOpenDataObject o;
        Warunki(o);
        o.FieldByName("SrodkiOrder").SetAsString(order);
        EXPECT_NO_THROW(dm_->RozliczenieInwentOtwarcie(o)) << order;
    }
    // The order must consist of the view's own columns. A second statement, a subquery and columns
    // under the prefixes F and X each make the opening throw, even though "Nazwa" and "Klucz" are
    // accepted under other prefixes.
    for (const char* order : {"I.Nazwa; DELETE FROM SRODKITRWALE", "(SELECT 1)", "F.Nazwa", "X.Klucz"}) {
        TQelOpenDataObject o;
        Warunki(o);
        o.FieldByName("SrodkiOrder").SetAsString(order);
        EXPECT_THROW(dm_->RozliczenieInwentOtwarcie(o), Error) << order;
    }
}
