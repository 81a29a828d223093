// The fund's number files read into pools: the three layouts, the number
// split, the merging of neighbouring blocks, and the files refused with
// their messages.
#include "PlikNumerowRecept.h"

#include "QelErrors.h"
#include "QelXmlBinding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <string>
#include <vector>

using namespace qel;

namespace {

// A prescription number: leading digits, branch, the serial on 16 digits, type.
std::string Nr(std::int64_t serial, const std::string& oddzial = "07", const std::string& typ = "8",
               const std::string& poczatek = "01")
{
    // Builds the 21 characters of a number as 2 for poczatek, 2 for oddzial, 16 for the serial and
    // 1 for typ, so Nr(50) is 01, 07, 0000000000000050, 8. The serial must be zero or more with at
    // most 16 digits: a longer one makes the padding length wrap round, and a minus sign would
    // land behind the padding zeros.
    std::string s = std::to_string(serial);
    return poczatek + oddzial + std::string(16 - s.size(), '0') + s + typ;
}

std::string Bloczek(std::int64_t od, std::int64_t do_, const std::string& oddzial = "07", const std::string& typ = "8")
{
    // Both ends get the same branch and type, so a block whose ends differ in either has to be put
    // together by hand, as the test of skipped blocks does.
    return "<bloczki nr_recepty_od=\"" + Nr(od, oddzial, typ) + "\" nr_recepty_do=\"" + Nr(do_, oddzial, typ) + "\"/>";
}

std::string UkladB(const std::string& bloczki, int liczba, const std::string& lekarz = "nr_prawa=\"1234567\" "
                                                                                      "pesel=\"56071412365\"")
{
    // The block count is passed apart from the blocks so that a test can make the two disagree.
    // The personel element keeps a licence number of its own, 7654321, which shows in the result
    // which of the two elements was read.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><komunikat typ=\"NRR\"><wniosek liczba_bloczkow=\"" +
           std::to_string(liczba) + "\"><lekarz " + lekarz + "/><personel nr_prawa=\"7654321\" pesel=\"70010112345\"/>" +
           bloczki + "</wniosek></komunikat>";
}

std::string UkladC(const std::string& ilRec, std::int64_t od, std::int64_t do_)
{
    // Only the first, second and last number are written, however large the count. With il_rec 25
    // and 101 to 125 the file is accepted on three nr elements, so the count is held against the
    // span 125 - 101 + 1 and not against the elements. ilRec is text so that it can also be empty.
    return "<recepty><lekarz pr_zawod=\"1234567\" il_rec=\"" + ilRec + "\"><nr>" + Nr(od) + "</nr><nr>" + Nr(od + 1) +
           "</nr><nr>" + Nr(do_) + "</nr></lekarz></recepty>";
}

std::string UkladA(const std::string& zakresy)
{
    // This layout carries no count, so nothing in it can contradict the number of ranges.
    return "<komunikat typ=\"NR_REC\"><swiadczeniodawca><osoba_upr nr-prawa=\"1234567\">" + zakresy +
           "</osoba_upr></swiadczeniodawca></komunikat>";
}

std::string Opis(const std::vector<ZakresNumerowRecept>& pule)
{
    // Gives each pool as leading digits/branch/type:first-last; in the order of the vector, for
    // example 01/07/8:1-50; so one string comparison covers the number of pools, their order and
    // their fields. No pools give an empty string.
    std::string s;
    for (const ZakresNumerowRecept& z : pule)
        s += z.Poczatek + "/" + z.Oddzial + "/" + z.Typ + ":" + std::to_string(z.Od) + "-" + std::to_string(z.Do) + ";";
    return s;
}

std::string Blad(const std::string& tekst)
{
    // Returns the message of whatever standard exception the reader throws, be it the reader's own
    // or the parser's, and a fixed marker when the text is read without one.
    try {
        CzytajPlikNumerowRecept(tekst, "07");
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(przyjęty)";
}

} // namespace

TEST(PlikNumerowRecept, ANumberIsCutIntoLeadingDigitsBranchSerialAndType)
{
    // The cut goes by position: 02, 12, then the 16 characters 0000000001234567, then 9. The
    // serial is compared as a number, so its leading zeros are gone.
    const NumerReceptyZPliku n = PodzielNumerRecepty("021200000000012345679");
    EXPECT_EQ(n.Poczatek, "02");
    EXPECT_EQ(n.Oddzial, "12");
    EXPECT_EQ(n.Numer, 1234567);
    EXPECT_EQ(n.Typ, "9");
    // Four characters are used up by the leading digits and the branch, which leaves nothing for
    // the serial or the type.
    EXPECT_THROW(PodzielNumerRecepty("0112"), Error) << "no serial";
}

TEST(PlikNumerowRecept, NeighbouringBlocksOfOneKindMakeOnePool)
{
    // liczba has to equal the number of blocks in the row, or the file would be refused before any
    // pool could be compared. pule is in the format of Opis.
    struct Przypadek {
        const char* name;
        std::string bloczki;
        int liczba;
        std::string pule;
    };
    // Two blocks join when the second starts one past the end of the first and the leading digits,
    // branch and type agree: 50 + 1 = 51 joins, while 52 leaves 51 out and keeps two pools.
    // Joining carries on along a chain, so 101-150, 151-200 and 201-250 end as 101-250. A block of
    // one number, 7-7, gives no pool.
    const Przypadek przypadki[] = {
        {"1-50 and 51-100", Bloczek(1, 50) + Bloczek(51, 100), 2, "01/07/8:1-100;"},
        {"1-50 and 52-100", Bloczek(1, 50) + Bloczek(52, 100), 2, "01/07/8:1-50;01/07/8:52-100;"},
        {"a single number", Bloczek(7, 7), 1, ""},
        {"another branch next", Bloczek(1, 50) + Bloczek(51, 100, "12"), 2, "01/07/8:1-50;01/12/8:51-100;"},
        {"another type next", Bloczek(1, 50) + Bloczek(51, 100, "07", "9"), 2, "01/07/8:1-50;01/07/9:51-100;"},
        {"three in a row", Bloczek(101, 150) + Bloczek(151, 200) + Bloczek(201, 250), 3, "01/07/8:101-250;"},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.name);
        const PlikNumerowRecept p = CzytajPlikNumerowRecept(UkladB(c.bloczki, c.liczba), "07");
        EXPECT_EQ(p.Uklad, UkladPlikuNumerow::B);
        // The number of lekarz is expected, although personel in the same text has one too.
        EXPECT_EQ(p.NrPrawa, "1234567");
        EXPECT_EQ(Opis(p.Pule), c.pule);
    }
}

TEST(PlikNumerowRecept, TheThreeLayoutsGiveTheDoctorAndThePools)
{
    // Two ranges that meet at 50 and 51 show that layout A merges neighbours just as layout B
    // does.
    const PlikNumerowRecept a = CzytajPlikNumerowRecept(
        UkladA("<zakres nr-pocz=\"" + Nr(1) + "\" nr-konc=\"" + Nr(50) + "\"/><zakres nr-pocz=\"" + Nr(51) +
               "\" nr-konc=\"" + Nr(80) + "\"/>"),
        "07");
    EXPECT_EQ(a.Uklad, UkladPlikuNumerow::A);
    EXPECT_EQ(a.NrPrawa, "1234567");
    EXPECT_EQ(Opis(a.Pule), "01/07/8:1-80;");

    // The count agrees with the range here: 125 - 101 + 1 = 25.
    const PlikNumerowRecept c = CzytajPlikNumerowRecept(UkladC("25", 101, 125), "07");
    EXPECT_EQ(c.Uklad, UkladPlikuNumerow::C);
    EXPECT_EQ(c.NrPrawa, "1234567");
    EXPECT_EQ(Opis(c.Pule), "01/07/8:101-125;");

    // "personel" stands in when "lekarz" lacks its licence number.
    const PlikNumerowRecept b = CzytajPlikNumerowRecept(UkladB(Bloczek(1, 50), 1, "pesel=\"56071412365\""), "07");
    EXPECT_EQ(b.NrPrawa, "7654321");
}

TEST(PlikNumerowRecept, BadFilesAreRefusedWithTheirMessages)
{
    // Layouts B and C share this message for a count that does not fit the numbers.
    const std::string niezgodnosc = "Niezgodność w numeracji recept";
    struct Przypadek {
        const char* name;
        std::string tekst;
        std::string blad;
    };
    // Counts must fit exactly: 101-126 holds 26 numbers against a stated 25, and layout B is
    // refused with two blocks for a count of 1 as well as with one block for a count of 3. A
    // missing count and a zero count get the same message. In the last row both elements have
    // nr_prawa but empty, so the fallback to personel finds no value either and the conversion
    // error comes out.
    const Przypadek przypadki[] = {
        {"unknown layout", "<inny><lekarz/></inny>", "Nie rozpoznano struktury pliku"},
        {"layout C, 101-126 for 25", UkladC("25", 101, 126), niezgodnosc},
        {"layout C, no count", UkladC("", 101, 125), "Brak danych o ilości recept"},
        {"layout C, count 0", UkladC("0", 101, 125), "Brak danych o ilości recept"},
        {"layout B, more blocks than counted", UkladB(Bloczek(1, 50) + Bloczek(51, 100), 1), niezgodnosc},
        {"layout B, fewer blocks than counted", UkladB(Bloczek(1, 50), 3), niezgodnosc},
        {"layout A without a provider", "<komunikat typ=\"NR_REC\"><inny/></komunikat>",
         "Nie rozpoznano struktury pliku"},
        {"layout B, empty nr_prawa everywhere",
         "<komunikat><wniosek liczba_bloczkow=\"1\"><lekarz nr_prawa=\"\" pesel=\"1\"/><personel nr_prawa=\"\" "
         "pesel=\"1\"/>" + Bloczek(1, 50) + "</wniosek></komunikat>",
         xmlerr::ConversionError("Null", "UnicodeString")},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Blad(c.tekst), c.blad);
    }
    // A garbled text and one declaring entities are refused by the parser.
    EXPECT_NE(Blad("<komunikat><bloczki></komunikat>"), "(przyjęty)");
    // Compared only with the marker for an accepted text, so the wording of the refusal is left
    // open.
    EXPECT_NE(Blad("<!DOCTYPE k [<!ENTITY e \"x\">]><komunikat><bloczki/></komunikat>"), "(przyjęty)");
}

// Blocks that make no pool, each on a line of its own among good ones: every
// one is told by its line and left out; the good blocks are read and merged
// as if the bad ones were not there.
TEST(PlikNumerowRecept, BlocksThatMakeNoPoolAreToldByTheirLineAndLeftOut)
{
    const std::string pominiety = "Blok numerów recept w wierszu ";
    const std::string blokB = "<bloczki nr_recepty_od=\"";
    // Bloczek serves where both ends are of one kind; the other rows are assembled by hand. For
    // the negative number, replace overwrites the 16 serial characters from offset 4 with a minus
    // sign and 15 digits, because Nr(-5) would put zeros before the sign.
    const std::vector<std::string> linie = {
        Bloczek(1, 50),                                                            // line 2: good
        Bloczek(100, 60),                                                          // 3: reversed
        Bloczek(0, 0),                                                             // 4: zero
        blokB + Nr(5).replace(4, 16, "-000000000000005") + "\" nr_recepty_do=\"" + Nr(9) + "\"/>",   // 5: negative
        blokB + "0107123\" nr_recepty_do=\"0107124\"/>",                           // 6: seven characters
        blokB + Nr(200, "07") + "\" nr_recepty_do=\"" + Nr(300, "06") + "\"/>",      // 7: two branches
        blokB + Nr(200, "07", "8") + "\" nr_recepty_do=\"" + Nr(300, "07", "9") + "\"/>",   // 8: two types
        Bloczek(51, 80),                                                           // 9: good, extends line 2
    };
    std::string bloczki;
    for (const std::string& l : linie)
        bloczki += "\n" + l;
    // The count of 8 includes the six bad blocks. It is the blocks present in the file that must
    // match it, not those that remain after the bad ones are left out.
    const std::string tekst = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><komunikat typ=\"NRR\"><wniosek "
                              "liczba_bloczkow=\"8\"><lekarz nr_prawa=\"1234567\" pesel=\"56071412365\"/>" +
                              bloczki + "\n</wniosek></komunikat>";
    const PlikNumerowRecept p = CzytajPlikNumerowRecept(tekst, "07");
    // 1-50 and 51-80 still join, although six skipped blocks stand between them.
    EXPECT_EQ(Opis(p.Pule), "01/07/8:1-80;");
    EXPECT_EQ(p.Pominiete,
              (std::vector<std::string>{
                  pominiety + "3 pominięty: numer końcowy 60 jest mniejszy od początkowego 100",
                  pominiety + "4 pominięty: numer 0 nie jest numerem recepty (zerowy lub ujemny)",
                  pominiety + "5 pominięty: numer -5 nie jest numerem recepty (zerowy lub ujemny)",
                  pominiety + "6 pominięty: numer recepty \"0107123\" ma 7 znaków zamiast 21",
                  pominiety + "7 pominięty: początek i koniec zakresu należą do różnych oddziałów NFZ (07 i 06)",
                  pominiety + "8 pominięty: początek i koniec zakresu są numerami różnego rodzaju (01/8 i 01/9)",
              }));

    // Layout A by its elements' lines; layout C's one range by its first number's.
    const PlikNumerowRecept a = CzytajPlikNumerowRecept(
        UkladA("\n<zakres nr-pocz=\"" + Nr(90) + "\" nr-konc=\"" + Nr(10) + "\"/>\n<zakres nr-pocz=\"" + Nr(1) +
               "\" nr-konc=\"" + Nr(9) + "\"/>"),
        "07");
    // The reversed range 90-10 costs only itself; the good one after it is still read.
    EXPECT_EQ(Opis(a.Pule), "01/07/8:1-9;");
    EXPECT_EQ(a.Pominiete, (std::vector<std::string>{pominiety + "2 pominięty: numer końcowy 10 jest mniejszy od "
                                                                 "początkowego 90"}));
    // The serials 5 to 7 match the count of 3, so the branch of the last number is the only thing
    // wrong. The file is then read without an exception and yields a message but no pool.
    const PlikNumerowRecept c = CzytajPlikNumerowRecept(
        "<recepty><lekarz pr_zawod=\"1234567\" il_rec=\"3\">\n<nr>" + Nr(5, "07") + "</nr><nr>" + Nr(6) +
            "</nr><nr>" + Nr(7, "06") + "</nr></lekarz></recepty>",
        "07");
    EXPECT_EQ(Opis(c.Pule), "");
    EXPECT_EQ(c.Pominiete, (std::vector<std::string>{pominiety + "2 pominięty: początek i koniec zakresu należą do "
                                                                 "różnych oddziałów NFZ (07 i 06)"}));
}

#ifdef QEL_DEMO_DATA_DIR
// The number file among the demo data: the demo doctor's one pool of two
// neighbouring blocks, beside the doctor's stored pools 1-100 and 101-150.
TEST(PlikNumerowRecept, TheDemosNumberFileIsOnePoolOfTheDemoDoctor)
{
    // Binary mode hands the parser the bytes of the file unchanged, with no translation of line
    // ends.
    std::ifstream in(std::string(QEL_DEMO_DATA_DIR) + "/numery_recept.xml", std::ios::binary);
    ASSERT_TRUE(in);
    // The extra parentheses around the first argument keep the line from being parsed as a
    // function declaration.
    const std::string tekst((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const PlikNumerowRecept p = CzytajPlikNumerowRecept(tekst, "06");
    EXPECT_EQ(p.NrPrawa, "1345678");
    EXPECT_EQ(Opis(p.Pule), "01/06/8:201-300;");
}
#endif
