// The admission order dialog's rules without its window: the kind label, the
// default queue, the payer of a duty type, the window of days with its
// holidays and the two pickers; the holidays and the duty types' payers read
// from a database made by the updater's scripts.
#include "ZleceniePrzyjecia.h"

#include "QelDates.h"
#include "QelParamList.h"
#include "dGrafiki.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace qel;

namespace {

// A day of 2026 at midnight; tests add a fraction where a time of day should make no difference.
TDateTime Dzien(int m, int d) { return EncodeDate(2026, m, d); }

TEST(ZleceniePrzyjecia, KindLabels)
{
    EXPECT_EQ(OpisTypuZlecenia("P"), "Przeniesienie");
    EXPECT_EQ(OpisTypuZlecenia("Y"), "Z rezerwy");
    EXPECT_EQ(OpisTypuZlecenia("R"), "Rejestracja");
    // An empty kind gets the same label as "R".
    EXPECT_EQ(OpisTypuZlecenia(""), "Rejestracja");
}

TEST(ZleceniePrzyjecia, DefaultQueue)
{
    // Today 1 March; the booked day so many days ahead.
    struct Case {
        const char* name;
        const char* typInstytucji;
        const char* podstawa;
        const char* modul;
        const char* kolejki;
        int dniDyzuru;
        int dniZmiennej;
        bool domyslnieBez;
        int naprzod;
        const char* obecna;
        const char* wynik;
    };
    // A row changes one condition at a time around a base of 19 days ahead, which gives "T". The
    // day limit is inclusive: with 7 days, 7 ahead is still "N" and 8 is "T". A paying patient
    // gives "N" even in a unit not served, while otherwise such a unit gives "T" even one day
    // ahead with no queue as the default.
    const std::vector<Case> cases = {
        {"queue kind T", "N", "", "T", "T", 0, 7, false, 19, "", "T"},
        {"queue kind W", "N", "", "T", "W", 0, 7, false, 19, "", "T"},
        {"queue kind O", "N", "", "T", "O", 0, 7, false, 19, "", "T"},
        {"queue kind B", "N", "", "T", "B", 0, 7, false, 19, "", "T"},
        {"queue kind P", "N", "", "T", "P", 0, 7, false, 19, "", "T"},
        {"queue kind other", "N", "", "T", "X", 0, 7, false, 19, "", "N"},
        {"queue kind empty", "N", "", "T", "", 0, 7, false, 19, "", "N"},
        {"paying patient", "P", "", "T", "T", 0, 7, false, 19, "", "N"},
        {"basis K", "N", "K", "T", "T", 0, 7, false, 19, "", "N"},
        {"paying patient, unit not served", "P", "", "N", "T", 0, 7, false, 19, "", "N"},
        {"unit not served", "N", "", "N", "", 40, 7, true, 1, "", "T"},
        {"days above 30", "N", "", "T", "T", 31, 7, false, 19, "", "N"},
        {"days 30, 30 days ahead", "N", "", "T", "T", 30, 7, false, 30, "", "N"},
        {"days 30, 31 days ahead", "N", "", "T", "T", 30, 7, false, 31, "", "T"},
        {"duty's 0 falls back to the default 7, 7 days ahead", "N", "", "T", "T", 0, 7, false, 7, "", "N"},
        {"duty's 0 falls back to the default 7, 8 days ahead", "N", "", "T", "T", 0, 7, false, 8, "", "T"},
        {"duty's own 10, 8 days ahead", "N", "", "T", "T", 10, 7, false, 8, "", "N"},
        {"default without queue", "N", "", "T", "T", 0, 7, true, 19, "", "N"},
        {"AP-KOLCE kept", "N", "", "T", "", 0, 7, false, 19, "K", "K"},
        {"AP-KOLCE kept without queue kind", "P", "", "T", "T", 0, 7, false, 19, "K", "K"},
        {"earlier N replaced", "N", "", "T", "T", 0, 7, false, 19, "N", "T"},
    };
    for (const Case& c : cases) {
        // The conditions only point to the duty, so d has to live until the call below; a new pair
        // for every case keeps values from leaking into the next.
        TDyzurLekPiel d;
        d.ModulObslugi = c.modul;
        d.Kolejki_ocz = c.kolejki;
        d.DniBezKolejki = c.dniDyzuru;
        WarunkiKolejki w;
        w.dyzur = &d;
        w.typInstytucji = c.typInstytucji;
        w.podstawa = c.podstawa;
        // The times of day differ on purpose. For 8 days ahead the plain difference is 8 + 0.4 -
        // 0.7 = 7.7, which cut to whole days would be 7 and give "N", so the dates have to be
        // compared without their times.
        w.dzien = Dzien(3, 1) + c.naprzod + 0.4;
        w.dzis = Dzien(3, 1) + 0.7;
        w.dniBezKolejki = c.dniZmiennej;
        w.domyslnieBezKolejki = c.domyslnieBez;
        // Goes through KolejkaPodstawy, which takes the queue already set into account: "K" is
        // kept, while "N" or an empty one is replaced by the default.
        EXPECT_EQ(KolejkaPodstawy(c.obecna, w), c.wynik) << c.name;
    }
    // No duty is assigned here. Even 19 days ahead the answer is "N", since there is no duty whose
    // queue kind could ask for one.
    WarunkiKolejki bezDyzuru;
    bezDyzuru.dzien = Dzien(3, 20);
    bezDyzuru.dzis = Dzien(3, 1);
    EXPECT_EQ(DomyslnaKolejka(bezDyzuru), "N") << "no start duty";
}

TEST(ZleceniePrzyjecia, QueueVariablesOfTheProgram)
{
    WarunkiKolejki w;
    // Both start with values other than the defaults, so the checks show that missing variables
    // are written as 7 and false rather than left alone.
    w.dniBezKolejki = 0;
    w.domyslnieBezKolejki = true;
    ZmienneKolejki(TQelParamList(), w);
    EXPECT_EQ(w.dniBezKolejki, 7);
    EXPECT_FALSE(w.domyslnieBezKolejki);
    TQelParamList zmienne;
    // Both variables are read from the section Firma, and the flag is the letter "T", not a
    // number.
    zmienne.WriteAsInteger("Firma", "DniBezKolejki", 12);
    zmienne.WriteAsString("Firma", "DomyslnieBezKolejki", "T");
    ZmienneKolejki(zmienne, w);
    EXPECT_EQ(w.dniBezKolejki, 12);
    EXPECT_TRUE(w.domyslnieBezKolejki);
}

TEST(ZleceniePrzyjecia, PayerOfTheDutyType)
{
    // Duty type to payer letter. INN has a letter that is neither P nor N, and SPE used below is
    // missing, so both must leave the payer as it was.
    const std::map<std::string, std::string> platnicy = {{"KOM", "P"}, {"POR", "N"}, {"INN", "X"}};
    struct Case {
        const char* name;
        const char* typ;
        const char* kasa;
        bool zmiana;
        PlatnikPodstawy wynik;
    };
    const PlatnikPodstawy przed{"N", "07"};
    // The return value tells whether anything changed. "N without a branch" starts from N with 07
    // and ends with the same, so it is false, while "P" clears the branch and "12" replaces 07,
    // both true.
    const std::vector<Case> cases = {
        {"P clears the branch", "KOM", "12", true, {"P", ""}},
        {"N with the patient's branch", "POR", "12", true, {"N", "12"}},
        {"N without a branch keeps the basis's", "POR", "", false, {"N", "07"}},
        {"another letter", "INN", "12", false, przed},
        {"no letter", "SPE", "12", false, przed},
    };
    for (const Case& c : cases) {
        // A fresh copy for every case, because UstawPlatnika changes it in place.
        PlatnikPodstawy p = przed;
        EXPECT_EQ(UstawPlatnika(platnicy, c.typ, c.kasa, p), c.zmiana) << c.name;
        EXPECT_EQ(p, c.wynik) << c.name;
    }
    PlatnikPodstawy zPrywatnego{"P", ""};
    // The branch stays empty, but the payer goes from P to N, and that alone counts as a change.
    EXPECT_TRUE(UstawPlatnika(platnicy, "POR", "", zPrywatnego));
    EXPECT_EQ(zPrywatnego, (PlatnikPodstawy{"N", ""})) << "N without a branch still names the fund";
}

TEST(ZleceniePrzyjecia, PickersKeepFromBeforeTo)
{
    // Times of day are dropped from both arguments. The end is the start plus 13 days plus the
    // holidays, so 10 March with one holiday ends on 24 March, both days included.
    OkresGrafiku o = UstawOkresGrafiku(Dzien(3, 10) + 0.5, Dzien(3, 2) + 0.3, 1);
    EXPECT_EQ(o, (OkresGrafiku{Dzien(3, 10), Dzien(3, 24), Dzien(3, 2), Dzien(3, 11), Dzien(3, 10)}));

    OkresGrafiku a = o;
    // A From still before To moves alone; only the last value, which is equal to From, goes with
    // it.
    ZmienOdGrafiku(a, Dzien(3, 12));
    EXPECT_EQ(a, (OkresGrafiku{Dzien(3, 12), Dzien(3, 24), Dzien(3, 2), Dzien(3, 11), Dzien(3, 12)}));
    // From now falls on To, so To is pushed one day further, to 25 March.
    ZmienOdGrafiku(a, Dzien(3, 24));
    EXPECT_EQ(a, (OkresGrafiku{Dzien(3, 24), Dzien(3, 25), Dzien(3, 2), Dzien(3, 11), Dzien(3, 24)}));

    // Starts again from the first window, so that the changes made to a do not carry over.
    OkresGrafiku b = o;
    ZmienDoGrafiku(b, Dzien(3, 20));
    EXPECT_EQ(b, (OkresGrafiku{Dzien(3, 10), Dzien(3, 20), Dzien(3, 2), Dzien(3, 11), Dzien(3, 10)}));
    // The mirror case: To lands on From, and From is pulled back to 9 March, with the last value
    // following it.
    ZmienDoGrafiku(b, Dzien(3, 10));
    EXPECT_EQ(b, (OkresGrafiku{Dzien(3, 9), Dzien(3, 10), Dzien(3, 2), Dzien(3, 11), Dzien(3, 9)}));
}

class ZleceniePrzyjeciaBaza : public qel::test::RegisterDatabaseTest {};

TEST_F(ZleceniePrzyjeciaBaza, WindowGrowsByTheHolidaysOfTypeS)
{
    // In the 14 days from 10 March: two holidays of type S and one of
    // another type; one S the day before and one on the 15th day.
    for (auto [d, typ] : std::vector<std::pair<TDateTime, const char*>>{{Dzien(3, 9), "S"},
                                                                         {Dzien(3, 10), "S"},
                                                                         {Dzien(3, 15), "K"},
                                                                         {Dzien(3, 23), "S"},
                                                                         {Dzien(3, 24), "S"}})
        Exec("INSERT INTO SWIETA (DATA, TYP, NAZWA) VALUES (?, ?, 'X')", {Variant::FromDateTime(d), Variant(typ)});
    TdmGrafiki grafiki(*system_);
    // The fraction 0.6 must not matter: the 14 days run from 10 to 23 March as whole days, so the
    // holiday on the 10th counts although it is stored at midnight.
    const int swieta = grafiki.SwietaWOkresie(Dzien(3, 10) + 0.6, 14);
    EXPECT_EQ(swieta, 2);
    // 10 March plus 13 days plus 2 holidays is 25 March. The holiday on the 24th lies inside this
    // longer window but does not extend it again.
    EXPECT_EQ(UstawOkresGrafiku(Dzien(3, 10) + 0.6, Dzien(3, 1), swieta).doKiedy, Dzien(3, 25));
    EXPECT_EQ(grafiki.SwietaWOkresie(Dzien(4, 1), 14), 0);
    // Without holidays the window is 14 days including its first, 1 to 14 April.
    EXPECT_EQ(UstawOkresGrafiku(Dzien(4, 1), Dzien(3, 1), 0).doKiedy, Dzien(4, 14));
}

TEST_F(ZleceniePrzyjeciaBaza, PayersOfTheDutyTypes)
{
    // The comparison at the end is with the whole map, so duty types already in the database have
    // to go first.
    Exec("DELETE FROM SLOWNIKI_PLACOWE WHERE TYP = 'TDZ'");
    Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, PLATNIK) VALUES ('TDZ', 'KOM', 'Komercyjny', 'P')");
    Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, PLATNIK) VALUES ('TDZ', 'POR', 'Poradnia', 'N')");
    // An empty payer here and a null one in the next row must both be left out of the map rather
    // than appear with an empty letter.
    Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, PLATNIK) VALUES ('TDZ', 'SPE', 'Bez', '')");
    Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA) VALUES ('TDZ', 'INN', 'Bez')");
    // Has a payer but another TYP, so it shows that only the rows of 'TDZ' are read.
    Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, PLATNIK) VALUES ('XYZ', 'ABC', 'Obcy', 'P')");
    TdmGrafiki grafiki(*system_);
    EXPECT_EQ(grafiki.PlatnicyRodzajowPracy(), (std::map<std::string, std::string>{{"KOM", "P"}, {"POR", "N"}}));
}

} // namespace

namespace {

TEST_F(ZleceniePrzyjeciaBaza, UnitAndPersonMenus)
{
    // Units: served and active ones of group P listed by name; one of another
    // group, one not served, one inactive left out.
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (10, 'Poradnia B', 'P', 'T', NULL)");
    // Has the higher key but the earlier name, so the expected order shows sorting by name and not
    // by key.
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (11, 'Poradnia A', 'P', 'T', 'T')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (12, 'Pracownia', 'D', 'T', 'T')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (13, 'Poradnia C', 'P', 'N', 'T')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (14, 'Poradnia D', 'P', 'T', 'N')");
    // Persons: two with duties in unit 10 from Monday 9 March on (one twice),
    // one whose duty was before, one with a duty in unit 13 (not served).
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (501, 'Nowak', 'Anna')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (502, 'Kowalska', 'Ewa')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (503, 'Adamski', 'Jan')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (504, 'Bielak', 'Olga')");
    // Duty keys count up in the loop; the five duties differ only in person, unit and time, and
    // each lasts a tenth of a day.
    int klucz = 1;
    for (auto [osoba, zaklad, dzien] : std::vector<std::tuple<int, int, TDateTime>>{
             {501, 10, Dzien(3, 9) + 0.33}, {501, 10, Dzien(3, 12) + 0.33}, {502, 10, Dzien(3, 20) + 0.5},
             {503, 10, Dzien(3, 8) + 0.5}, {504, 13, Dzien(3, 10) + 0.5}})
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO) "
             "VALUES (?, ?, 1, ?, 'POR', ?, ?)",
             {Variant(klucz++), Variant(osoba), Variant(zaklad), Variant::FromDateTime(dzien),
              Variant::FromDateTime(dzien + 0.1)});
    TdmGrafiki grafiki(*system_);
    using P = TdmGrafiki::PozycjaMenu;
    // Unit 10 has a null AKTYWNY and is still listed: null counts as active, and only unit 14 with
    // 'N' drops out as inactive.
    EXPECT_EQ(grafiki.ZakladyGrafiku("P"), (std::vector<P>{{11, "Poradnia A"}, {10, "Poradnia B"}}));
    // Nowak has two duties in the window but appears once, and Kowalska comes first by surname
    // although her key is higher.
    EXPECT_EQ(grafiki.OsobyGrafiku(10, Dzien(3, 9) + 0.9), (std::vector<P>{{502, "Kowalska Ewa"}, {501, "Nowak Anna"}}));
    // Person 504 does have a duty in unit 13 in this period, so the empty result comes from the
    // unit and not from a lack of duties.
    EXPECT_EQ(grafiki.OsobyGrafiku(13, Dzien(3, 9)), std::vector<P>{}) << "a unit the module does not serve";
}

} // namespace
