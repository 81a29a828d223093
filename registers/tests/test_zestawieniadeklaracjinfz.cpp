// The declaration statistics' age bounds with their two checks, and the
// order and summing keys of each grouping.
#include "dDeklaracjeNFZ.h"
#include "dZestawieniaDeklaracjiNFZ.h"

#include "QelDataSumDataSet.h"
#include "QelErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace qel;

namespace {

// Folds both outcomes into one text, so that a single table can hold accepted bounds and refusals:
// the four numbers with their unit, as in "6/18/0/0 M", or the message of the qel Error that was
// thrown. An exception of another type is not caught here and fails the test.
std::string Opis(const std::array<std::string, 4>& teksty, const std::string& jednostka)
{
    try {
        const GraniceWiekuDeklaracji g = GraniceWiekuZTekstow(teksty, jednostka);
        return std::to_string(g.Wiek6) + "/" + std::to_string(g.Wiek18) + "/" + std::to_string(g.Wiek40) + "/" +
               std::to_string(g.Wiek65) + " " + g.LWiek6;
    } catch (const Error& e) {
        return e.what();
    }
}

TEST(ZestawieniaDeklaracji, AgeBoundsAndTheirChecks)
{
    struct Przypadek {
        std::array<std::string, 4> teksty;
        std::string jednostka, wynik;
    };
    const std::string odLewej = "Grupy wiekowe należy wypełniać od lewej do prawej !\n\rDopuszczalne jest "
                                "niewypełnienie jedynie ostatnich grup wiekowych !";
    // A text that is no number counts as an empty one. So {" 6 ", "x", "", ""} gives 6/0/0/0, with
    // the blanks round the 6 dropped and the empty unit read as L, and "abc" alone gets the
    // message for nothing filled in. A gap before a filled group, as in {"6", "", "40", ""}, gets
    // the other message.
    const std::vector<Przypadek> cases{
        {{"6", "18", "40", "65"}, "L", "6/18/40/65 L"},
        {{"6", "18", "", ""}, "M", "6/18/0/0 M"},
        {{" 6 ", "x", "", ""}, "", "6/0/0/0 L"},
        {{"", "", "", ""}, "L", "Powinna zostać wypełniona przynajmniej jedna grupa wiekowa !"},
        {{"abc", "", "", ""}, "L", "Powinna zostać wypełniona przynajmniej jedna grupa wiekowa !"},
        {{"", "18", "", ""}, "L", odLewej},
        {{"6", "", "40", ""}, "L", odLewej},
        {{"6", "18", "", "65"}, "L", odLewej},
    };
    for (const Przypadek& c : cases)
        EXPECT_EQ(Opis(c.teksty, c.jednostka), c.wynik) << c.teksty[0] << "," << c.teksty[1] << "," << c.teksty[2];
}

TEST(ZestawieniaDeklaracji, OrderAndSummingKeysPerGrouping)
{
    // Each pair is the sort order and the summing keys of one grouping, 0 to 3. Both begin with
    // the list and name the grouping's columns in the same sequence. They differ at the end, where
    // the order has the birth date and the keys have the age group. The space before the first DK
    // belongs to the expected text.
    const std::vector<std::pair<std::string, std::string>> expected{
        {" DK.Lista, DK.DataUrodzenia", "Lista;GrupaWiekowa"},
        {" DK.Lista, DK.Opiekun, DK.DataUrodzenia", "Lista;OsobyNazwImie;GrupaWiekowa"},
        {" DK.Lista, DK.Placowka, DK.DataUrodzenia", "Lista;NazwaZakladu;GrupaWiekowa"},
        {" DK.Lista, DK.Szkola_regon, DK.Szkola_typ, DK.Szkola_typ_plat, DK.DataUrodzenia",
         "Lista;Szkola_regon;Szkola_typ;Szkola_typ_plat;GrupaWiekowa"},
    };
    // The order the list opens with, each column one the list accepts.
    const std::vector<std::string> order{
        "D.LISTA, D.DATAURODZENIA", "D.LISTA, D.OPIEKUN, D.DATAURODZENIA", "D.LISTA, D.PLACOWKA, D.DATAURODZENIA",
        "D.LISTA, D.SZKOLA_REGON, D.SZKOLA_TYP, D.SZKOLA_TYP_PLAT, D.DATAURODZENIA"};
    for (int i = 0; i < 4; ++i) {
        const GrupowanieDeklaracji g = GrupowanieZestawieniaDeklaracji(i);
        EXPECT_EQ(std::make_pair(g.Order, g.Klucze), expected[static_cast<std::size_t>(i)]) << i;
        // The same order is rewritten for the list: the alias DK becomes the one passed in, the
        // column names go to upper case and the leading space is gone, so " DK.Lista,
        // DK.DataUrodzenia" becomes "D.LISTA, D.DATAURODZENIA".
        EXPECT_EQ(KolejnoscWykazuDeklaracji(g.Order, "D"), order[static_cast<std::size_t>(i)]) << i;
    }
}

TEST(ZestawieniaDeklaracji, ConditionText)
{
    // Only the date is set, so this also fixes the default: a fresh range asks for current
    // declarations. The date appears in the text only in that state; below, StanNa stays set but
    // is no longer printed.
    ZakresZestawieniaDeklaracji z;
    z.StanNa = "2026-12-01";
    EXPECT_EQ(WarunekZakresuDeklaracji(z), "aktualność : Aktualne, stan na: 2026-12-01");
    z.RodzajListy = "Medycyna szkolna";
    z.Aktualne = false;
    z.TylkoOstatnieWersje = true;
    z.Weryfikacja = "Według statusu weryfikacji";
    z.Status = "Odrzucone wszystkie";
    z.Miesiac = "Listopad";
    z.Rok = "2026";
    z.Opiekun = "Kowalska Anna";
    z.ListaSzkolna = true;
    z.Regon = "123456785";
    z.Szkola = "SP 1";
    z.TypMEN = "Szkoła podstawowa";
    z.RegonSpozaWykazu = true;
    EXPECT_EQ(WarunekZakresuDeklaracji(z),
              "Medycyna szkolna, aktualność : Tylko ostatnie wersje, Według statusu weryfikacji, Odrzucone wszystkie, "
              "Listopad 2026, Kowalska Anna, 123456785 SP 1, Szkoła podstawowa, REGON szkoły spoza wykazu szkół");
    // With Aktualne and this flag both false the text falls back to "Wszystko".
    z.TylkoOstatnieWersje = false;
    // One flag governs the whole school part: Regon, Szkola, TypMEN and RegonSpozaWykazu are still
    // set, yet none of them reaches the text.
    z.ListaSzkolna = false;
    // The month is printed only along with a year: Miesiac still holds "Listopad" but disappears.
    z.Rok.clear();
    z.Status.clear();
    EXPECT_EQ(WarunekZakresuDeklaracji(z),
              "Medycyna szkolna, aktualność : Wszystko, Według statusu weryfikacji, Kowalska Anna");
}

TEST(ZestawieniaDeklaracji, ListSummedPerCarerAndAgeGroup)
{
    TQelClientDataSet wykaz;
    for (const char* name : {"LISTA", "OSOBYNAZWIMIE", "NAZWAZAKLADU", "SZKOLA_REGON", "SZKOLA_TYP", "SZKOLA_TYP_PLAT",
                             "SZKOLA_NAZWA", "OpisListy", "NrGrupyWiekowej", "GrupaWiekowa"})
        wykaz.AddField(name, TFieldType::ftString, 100);
    wykaz.CreateDataSet();
    // Fills the four columns that groupings 0 and 1 depend on; the facility and school columns
    // stay unset.
    auto row = [&](const char* lista, const char* osoba, const char* nr, const char* grupa) {
        wykaz.Append();
        wykaz.FieldByName("LISTA").SetAsString(lista);
        wykaz.FieldByName("OSOBYNAZWIMIE").SetAsString(osoba);
        wykaz.FieldByName("NrGrupyWiekowej").SetAsString(nr);
        wykaz.FieldByName("GrupaWiekowa").SetAsString(grupa);
        wykaz.Post();
    };
    // The first and third rows are equal with another age group between them, so summing has to
    // find an earlier row again and not just compare neighbours. Grouping 0 counts rows one, three
    // and four together as 3, while grouping 1 splits them into 2 for one carer and 1 for the
    // other.
    row("L", "Kowalska Anna", "1", "Do 6 lat");
    row("L", "Kowalska Anna", "2", "Od 7 lat     do 18 lat");
    row("L", "Kowalska Anna", "1", "Do 6 lat");
    row("L", "Nowak Piotr", "1", "Do 6 lat");
    row("P", "Kowalska Anna", "1", "Do 6 lat");
    for (int grupowanie : {0, 1}) {
        // Made anew for each grouping, so that the counts start from zero; the list itself is
        // shared by both passes.
        TQelDataSumDataSet podsumowanie;
        UtworzPodsumowanieDeklaracji(podsumowanie);
        EXPECT_EQ(podsumowanie.FieldCount(), 14);
        SumujDeklaracje(podsumowanie, wykaz, grupowanie);
        std::vector<std::string> rows;
        for (podsumowanie.First(); !podsumowanie.Eof(); podsumowanie.Next())
            rows.push_back(podsumowanie.FieldByName("Key").AsString() + " " +
                           podsumowanie.FieldByName("GrupaWiekowa").AsString() + " " +
                           std::to_string(podsumowanie.FieldByName("Ilosc").AsInteger()));
        // In the order of their keys: list, object, age group.
        const std::vector<std::string> expected =
            grupowanie == 0 ? std::vector<std::string>{"L|Wszyscy opiekunowie|1 Do 6 lat 3",
                                                       "L|Wszyscy opiekunowie|2 Od 7 lat     do 18 lat 1",
                                                       "P|Wszyscy opiekunowie|1 Do 6 lat 1"}
                            : std::vector<std::string>{"L|Kowalska Anna|1 Do 6 lat 2",
                                                       "L|Kowalska Anna|2 Od 7 lat     do 18 lat 1",
                                                       "L|Nowak Piotr|1 Do 6 lat 1", "P|Kowalska Anna|1 Do 6 lat 1"};
        EXPECT_EQ(rows, expected) << grupowanie;
    }
}

TEST(ZestawieniaDeklaracji, SummedRowDescriptionsPerGrouping)
{
    // The columns are the object's description, the first level and the key. Each extends the one
    // before: list "L" goes in front, the age group number 2 behind. The grouping picks which
    // argument describes the object: none, carer, facility, or REGON and school name joined by " :
    // ".
    const std::vector<std::array<std::string, 3>> expected{
        {"Wszyscy opiekunowie", "L|Wszyscy opiekunowie", "L|Wszyscy opiekunowie|2"},
        {"Kowalska Anna", "L|Kowalska Anna", "L|Kowalska Anna|2"},
        {"Przychodnia", "L|Przychodnia", "L|Przychodnia|2"},
        {"123456785 : SP 1", "L|123456785 : SP 1", "L|123456785 : SP 1|2"},
    };
    for (int i = 0; i < 4; ++i) {
        const OpisWierszaPodsumowania w =
            OpiszWierszPodsumowania(i, "L", "Kowalska Anna", "Przychodnia", "123456785", "SP 1", 2);
        // The outer parentheses keep the macro from splitting its argument at the commas inside
        // the template list and the braces.
        EXPECT_EQ((std::array<std::string, 3>{w.OpisObiektu, w.Poziom1, w.Key}), expected[static_cast<std::size_t>(i)])
            << i;
    }
    EXPECT_EQ(std::string(kPacjentTylkoZRejestracji),
              "Pobranie pacjenta z raportu tylko\n\rtylko z programu rejestracji przychodni");
}

} // namespace
