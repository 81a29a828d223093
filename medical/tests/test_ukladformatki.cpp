// The layout text of a data-entry form: section names, the keys each kind
// of control stores, reading back what was written, the checks of a layout
// from outside, the designer's grid and which concepts fit which control.
#include "UkladFormatki.h"

#include "QelErrors.h"
#include "QelParamList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

using R = TRodzajKontrolki;

// Fills only the kind and the geometry, with height before width as in the expected texts. The
// other fields keep their defaults, so each test sets just the ones it is about and a control is
// unbound until kluczPojecia and polaZmienna are given.
TKontrolkaUkladu K(R r, int top, int left, int h, int w)
{
    TKontrolkaUkladu k;
    k.rodzaj = r;
    k.top = top;
    k.left = left;
    k.height = h;
    k.width = w;
    return k;
}

TEST(UkladFormatki, SectionNameIsTopAndLeftInFiveCharacters)
{
    // Each number is padded on the left to five characters, so 16 becomes three blanks and 16.
    // Five is a minimum: 123456 keeps its six digits instead of being cut.
    EXPECT_EQ(NazwaSekcjiUkladu(16, 8), "   16/    8");
    EXPECT_EQ(NazwaSekcjiUkladu(0, 123456), "    0/123456");
}

TEST(UkladFormatki, TextSortedTopToBottomWithTheKeysOfEachKind)
{
    TKontrolkaUkladu etykieta = K(R::Etykieta, 16, 8, 13, 50);
    etykieta.caption = "Waga";
    etykieta.autoSize = true;
    etykieta.alignment = 2;
    TKontrolkaUkladu pole = K(R::PoleEdycyjne, 16, 64, 21, 80);
    pole.kluczPojecia = 7;
    pole.polaZmienna = "WAGA";
    pole.text = "WAGA : Waga ciała";
    TKontrolkaUkladu przelacznik = K(R::Przelacznik, 8, 8, 40, 200);
    przelacznik.kluczPojecia = 9;
    przelacznik.polaZmienna = "BOL";
    przelacznik.caption = "Ból";
    przelacznik.columns = 3;
    TKontrolkaUkladu uwagi = K(R::Uwagi, 48, 8, 60, 300);
    uwagi.alignment = 1;
    uwagi.text = "Uwagi";
    TKontrolkaUkladu wskaznik = K(R::Wskaznik, 120, 8, 17, 100);
    wskaznik.kluczPojecia = 4;
    wskaznik.polaZmienna = "PALI";
    wskaznik.caption = "Pali";
    wskaznik.alignment = 1;
    TKontrolkaUkladu data = K(R::PoleDaty, 120, 120, 21, 90);
    // Key order follows the kind: a label writes Caption, AutoSize and Alignment, while the edit
    // field below writes AutoSize and then Text.
    data.kluczPojecia = 2;
    data.polaZmienna = "DATA";
    // No concept is set here, so the expected section for this choice ends at TypPola, without
    // KluczPojecia or PolaZmienna.
    TKontrolkaUkladu wybor = K(R::ListaWyboru, 144, 8, 21, 90);

    // The controls go in out of order on purpose. The text must come out by top and then left, so
    // 16/8 stands before 16/64 and 120/8 before 120/120.
    const std::string tekst = TekstUkladu({uwagi, pole, etykieta, przelacznik, wybor, data, wskaznik});
    EXPECT_EQ(tekst,
              "[    8/    8]\r\nTop=8\r\nLeft=8\r\nHeight=40\r\nWidth=200\r\nTypPola=TDBMPRZELACZNIK\r\n"
              "KluczPojecia=9\r\nPolaZmienna=BOL\r\nCaption=Ból\r\nColumns=3\r\n"
              "[   16/    8]\r\nTop=16\r\nLeft=8\r\nHeight=13\r\nWidth=50\r\nTypPola=TTEXT\r\nCaption=Waga\r\n"
              "AutoSize=T\r\nAlignment=2\r\n"
              "[   16/   64]\r\nTop=16\r\nLeft=64\r\nHeight=21\r\nWidth=80\r\nTypPola=TDBMPOLE\r\nKluczPojecia=7\r\n"
              "PolaZmienna=WAGA\r\nAutoSize=F\r\nText=WAGA : Waga ciała\r\n"
              "[   48/    8]\r\nTop=48\r\nLeft=8\r\nHeight=60\r\nWidth=300\r\nTypPola=TDBMNOTES\r\nAlignment=1\r\n"
              "Text=Uwagi\r\n"
              "[  120/    8]\r\nTop=120\r\nLeft=8\r\nHeight=17\r\nWidth=100\r\nTypPola=TDBMWSKAZNIK\r\n"
              "KluczPojecia=4\r\nPolaZmienna=PALI\r\nCaption=Pali\r\nAlignment=1\r\n"
              "[  120/  120]\r\nTop=120\r\nLeft=120\r\nHeight=21\r\nWidth=90\r\nTypPola=TDBMPOLE\r\n"
              "KluczPojecia=2\r\nPolaZmienna=DATA\r\n"
              "[  144/    8]\r\nTop=144\r\nLeft=8\r\nHeight=21\r\nWidth=90\r\nTypPola=TDBMWYBOR\r\n");

    // Read back: the same controls, the date field as an edit field until
    // its concept says "D"; the notes keep their alignment, the radio group
    // and the check box their captions.
    std::vector<TKontrolkaUkladu> odczyt = OdczytajUklad(tekst);
    // Must hold before going on, because odczyt[5] is indexed below.
    ASSERT_EQ(odczyt.size(), 7u);
    // Reading fills sekcja with the section's name, which the controls built by hand leave unset.
    // It is cleared so that the comparison of whole records looks only at the stored properties.
    for (TKontrolkaUkladu& k : odczyt)
        k.sekcja.clear();
    data.rodzaj = R::PoleEdycyjne;
    // The order read is the order of the sections in the text, which puts the date field at index
    // 5.
    EXPECT_EQ(odczyt, (std::vector<TKontrolkaUkladu>{przelacznik, etykieta, pole, uwagi, wskaznik, data, wybor}));
    EXPECT_EQ(RodzajDlaPojecia(odczyt[5].rodzaj, 'D'), R::PoleDaty);
    EXPECT_EQ(RodzajDlaPojecia(odczyt[5].rodzaj, 'N'), R::PoleEdycyjne);
}

TEST(UkladFormatki, ASectionWithoutAKnownTypeMakesNoControl)
{
    // Only the third section makes a control: the first has no TypPola and the second names an
    // unknown type. The third writes its type in lower case and is still recognised, so the letter
    // case of TypPola does not matter.
    const std::vector<TKontrolkaUkladu> k = OdczytajUklad(
        "[   16/    8]\r\nTop=16\r\nLeft=8\r\n"
        "[   24/    8]\r\nTop=24\r\nTypPola=TBUTTON\r\n"
        "[   32/    8]\r\nTop=32\r\nLeft=x\r\nTypPola=tdbmwybor\r\nKluczPojecia=5\r\nCaption=nie czytany\r\n");
    ASSERT_EQ(k.size(), 1u);
    // Only the outer blanks go: the padding after the slash stays. The name read is therefore not
    // equal to the padded one that NazwaSekcjiUkladu gives for the same place.
    EXPECT_EQ(k[0].sekcja, "32/    8") << "names are read trimmed";
    EXPECT_EQ(k[0].rodzaj, R::ListaWyboru);
    EXPECT_EQ(k[0].top, 32);
    EXPECT_EQ(k[0].left, 0) << "a number that does not read is 0";
    EXPECT_EQ(k[0].kluczPojecia, 5);
    EXPECT_EQ(k[0].caption, "") << "a choice keeps no caption";
}

TEST(UkladFormatki, ALabelIsNeverBoundAndUnboundControlsStoreNoConcept)
{
    // The label is given a concept on purpose, to show that writing drops it. The edit field has
    // none, so its two concept keys are left out rather than written as 0 or empty.
    TKontrolkaUkladu e = K(R::Etykieta, 0, 0, 10, 10);
    e.kluczPojecia = 5;
    e.polaZmienna = "X";
    TKontrolkaUkladu p = K(R::PoleEdycyjne, 8, 0, 10, 10);
    const TQelParamList t(TekstUkladu({e, p}));
    EXPECT_FALSE(t.IsKey("    0/    0", "KluczPojecia"));
    EXPECT_FALSE(t.IsKey("    8/    0", "KluczPojecia"));
    EXPECT_FALSE(t.IsKey("    8/    0", "PolaZmienna"));
}

TEST(UkladFormatki, SectionsFromOutsideAreChecked)
{
    // An empty blad means that the layout is accepted. The numbers refused are a word, digits with
    // a letter after them (1x) and a value too large for a 32-bit int. The messages quote the
    // section name trimmed, as it is read.
    struct Case {
        const char* tekst;
        const char* blad;
    } const cases[] = {
        {"[   16/    8]\r\nTop=16\r\nTypPola=TTEXT\r\n", ""},
        {"[   16/    8]\r\nTop=16\r\nTypPola=TDBMLISTA\r\n", "Nieznany rodzaj kontrolki w sekcji [16/    8]"},
        {"[a]\r\nTop=16\r\n", "Nieznany rodzaj kontrolki w sekcji [a]"},
        {"[   16/    8]\r\nTop=szesnaście\r\nTypPola=TTEXT\r\n",
         "Niepoprawna wartość klucza Top w sekcji [16/    8]"},
        {"[b]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=1x\r\n", "Niepoprawna wartość klucza KluczPojecia w sekcji [b]"},
        {"[c]\r\nTypPola=TDBMPRZELACZNIK\r\nColumns=99999999999\r\n",
         "Niepoprawna wartość klucza Columns w sekcji [c]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tekst);
        // Stays empty when nothing is thrown, so the one comparison after the try serves accepted
        // and refused layouts alike.
        std::string blad;
        try {
            SprawdzSekcjeUkladu(TQelParamList(c.tekst), 0);
        } catch (const Error& e) {
            blad = e.what();
        }
        EXPECT_EQ(blad, c.blad);
    }
}

TEST(UkladFormatki, GridRules)
{
    // A point goes down to a multiple of 8: 21 gives 16 and 35 gives 32. Below zero it still goes
    // down, so -1 gives -8 and not 0.
    EXPECT_EQ(PunktNaSiatce(21, 35), (TPunktSiatki{16, 32}));
    EXPECT_EQ(PunktNaSiatce(8, 7), (TPunktSiatki{8, 0}));
    EXPECT_EQ(PunktNaSiatce(-1, 0), (TPunktSiatki{-8, 0}));
    struct Case {
        int dx, dy;
        std::optional<TPunktSiatki> want;
    } const cases[] = {
        {13, 5, TPunktSiatki{8, 0}}, {5, 5, std::nullopt},       {-13, 5, TPunktSiatki{-8, 0}},
        {7, -7, std::nullopt},       {8, 0, TPunktSiatki{8, 0}}, {-20, -17, TPunktSiatki{-16, -16}},
        {0, 31, TPunktSiatki{0, 24}},
    };
    // A shift is cut towards zero, unlike a point: -13 gives -8 and -20 gives -16. When both parts
    // come to 0, as for 5 and 5, there is no move at all and the result is nullopt.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "/" + std::to_string(c.dy));
        EXPECT_EQ(PrzesuniecieNaSiatce(c.dx, c.dy), c.want);
    }
    // The shift is cut to the grid first and then added: 13 and 5 become 8 and 0, so 16/16 moves
    // to 24/16. A shift of -30 becomes -24, which would take 8 to -16 and is held at 0.
    EXPECT_EQ(PolozeniePoPrzesunieciu(16, 16, 13, 5), (TPunktSiatki{24, 16}));
    EXPECT_EQ(PolozeniePoPrzesunieciu(16, 16, 5, 5), std::nullopt);
    EXPECT_EQ(PolozeniePoPrzesunieciu(8, 8, -30, 0), (TPunktSiatki{0, 8})) << "never negative";
    EXPECT_EQ(PolozeniePoPrzesunieciu(0, 0, -30, -9), std::nullopt) << "at the edge already: no move";
}

TEST(UkladFormatki, WhichConceptsFitWhichControl)
{
    // The accepted letters are collected in this order, so the strings in pasuja must keep it too.
    // D is accepted by both the date field and the edit field.
    const std::string typy = "INCDTWUBV";
    struct Case {
        R rodzaj;
        const char* pasuja;
    } const cases[] = {
        {R::PoleDaty, "D"},     {R::PoleEdycyjne, "INCDT"}, {R::ListaWyboru, "W"}, {R::Przelacznik, "W"},
        {R::Uwagi, "UV"},        {R::Wskaznik, "B"},         {R::Etykieta, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(NazwaRodzaju(c.rodzaj));
        std::string pasuja;
        for (char t : typy)
            if (PasujeDoRodzaju(c.rodzaj, t))
                pasuja += t;
        EXPECT_EQ(pasuja, c.pasuja);
    }
}

TEST(UkladFormatki, KindsNamesAndStoredTypes)
{
    std::vector<std::string> nazwy, typy;
    // The order of kRodzajeKontrolek is checked as well, since names and types are gathered by
    // walking it.
    for (R r : kRodzajeKontrolek) {
        nazwy.push_back(NazwaRodzaju(r));
        typy.push_back(TypPolaRodzaju(r));
    }
    EXPECT_EQ(nazwy, (std::vector<std::string>{"Etykieta", "Pole edycyjne", "Pole daty", "Lista wyboru",
                                               "Przełącznik", "Uwagi", "Wskaźnik"}));
    // TDBMPOLE stands twice, for the edit field and the date field. The stored type alone cannot
    // tell them apart, which is why RodzajDlaPojecia needs the concept's type after reading.
    EXPECT_EQ(typy, (std::vector<std::string>{"TTEXT", "TDBMPOLE", "TDBMPOLE", "TDBMWYBOR", "TDBMPRZELACZNIK",
                                              "TDBMNOTES", "TDBMWSKAZNIK"}));
}

} // namespace
