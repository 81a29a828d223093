// The edits and reads of stored certificate texts: series and number (on
// the tree and on the text alone), the identifier, the payer notification,
// the related certificate, the signing date and the read-backs. The fixture
// is an unnumbered certificate as the builder stores it (nil series and
// number, line breaks between tags).
#include "dZUS_2021.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace qel;
using namespace qel::zus;

namespace {

// A file that cannot be opened gives an empty text here; Tresc then throws std::out_of_range,
// because substr starts at npos.
std::string Fixture()
{
    // Binary mode keeps the stored line breaks as they are, which the byte-for-byte comparisons of
    // the text edits depend on.
    std::ifstream in(std::string(QEL_TEST_DATA_DIR) + "/zla_bez_numeru.xml", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text from the content element on, as the library writes the tree.
std::string Tresc(const std::string& dok)
{
    const auto from = dok.find("<ZUSZLA");
    const auto to = dok.find("</ZUSZLA>");
    // The 9 is the length of the closing tag "</ZUSZLA>", so the tag itself is part of the result.
    return dok.substr(from, to + 9 - from);
}

const std::string kNaglowek =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KEDU xmlns=\"http://www.zus.pl/2015/KED_ZLA_1.1\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" wersja_schematu=\"1.1\">";

// The fixture's content as loaded and written again, with the parts given.
std::string Zawartosc(const std::string& numer, const std::string& id, const std::string& viii)
{
    // The period and "ORYGINAŁ" are fixed from the fixture. There are no line breaks between the
    // tags, so a comparison with this text also shows that loading and writing drops the fixture's
    // breaks.
    return "<ZUSZLA id_dokumentu=\"" + id + "\" kolejnosc=\"1\"><I><p1>" + numer +
           "</p1><p2>ORYGINAŁ</p2></I><IV><p1><p1>2021-12-01</p1><p2>2021-12-14</p2></p1></IV><VIII>" + viii +
           "</VIII></ZUSZLA>";
}
const std::string kNil = "<p1 xsi:nil=\"true\"/><p2 xsi:nil=\"true\"/>";
const std::string kViii = "<p1>2021-12-01</p1><p2>2021-12-01</p2><p6>false</p6><p7>true</p7><p8>5260250274</p8>";

class EdycjeZLA : public ::testing::Test {
protected:
    // The clock is injected and fixed: 0.4 of a day is 09:36 on 2026-12-19. DataPodpisu therefore
    // gives the same date on every run.
    TdmZUS_2021 modul_{UstawieniaZUS_2021{}, [] { return EncodeDate(2026, 12, 19) + 0.4; }};
    std::string dok_ = Fixture();
};

struct Polaczone {
    const char* wartosc;
    const char* seria;
    const char* numer;
};

TEST_F(EdycjeZLA, TheCombinedValueIsSplitAndReplacesTheNilElementsOfTheText)
{
    // The first two characters become the series and up to ten of the rest the number, without the
    // spaces around it. "XY12345678901234" leaves "1234567890" and drops the final "1234"; "X" is
    // all series and leaves an empty number.
    const Polaczone cases[] = {
        {"XY1234567", "XY", "1234567"},
        {"XY 123 ", "XY", "123"},
        {"XY12345678901234", "XY", "1234567890"},
        {"X", "X", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wartosc);
        // The "?" marks show that both outputs are written, including the empty number of "X".
        std::string seria = "?", numer = "?";
        const std::string wynik = modul_.NumeryZLA(dok_, c.wartosc, seria, numer);
        EXPECT_EQ(seria, c.seria);
        EXPECT_EQ(numer, c.numer);
        std::string oczekiwany = dok_;
        // The expected text is the fixture with just these two elements replaced and the line
        // break between them kept, so any reformatting elsewhere fails the comparison.
        oczekiwany.replace(oczekiwany.find("<p1 xsi:nil=\"true\"/>\n<p2 xsi:nil=\"true\"/>"),
                           std::string("<p1 xsi:nil=\"true\"/>\n<p2 xsi:nil=\"true\"/>").size(),
                           "<p1>" + seria + "</p1>\n<p2>" + numer + "</p2>");
        EXPECT_EQ(wynik, oczekiwany);
    }
}

TEST_F(EdycjeZLA, ANumberedTextComesBackUnchangedWithTheValuesSplit)
{
    std::string seria, numer;
    const std::string numerowany = modul_.NumeryZLA(dok_, "AB0000000001", seria, numer);
    // The text already carries AB0000000001, so it is returned as it stands, while the outputs
    // take the parts of the value passed in, not the number found in the text.
    EXPECT_EQ(modul_.NumeryZLA(numerowany, "XY1234567", seria, numer), numerowany);
    EXPECT_EQ(seria, "XY");
    EXPECT_EQ(numer, "1234567");
    // Not XML at all: never fails, changes nothing.
    EXPECT_EQ(modul_.NumeryZLA("nie XML", "XY1", seria, numer), "nie XML");
}

TEST_F(EdycjeZLA, TheTreeNumberingLeavesNoNilAnywhere)
{
    const std::string wynik = modul_.NumeryZLA(dok_, "ZX", "0000012345");
    // The overload with series and number as inputs goes through the tree, so the whole document
    // is compared, with the declaration, the root and the final line break.
    EXPECT_EQ(wynik, kNaglowek + Zawartosc("<p1>ZX</p1><p2>0000012345</p2>", "0", kViii) + "</KEDU>\n");
    EXPECT_EQ(wynik.find("xsi:nil"), std::string::npos);
    std::string seria, numer;
    modul_.PobierzNumeryZLA(wynik, seria, numer);
    EXPECT_EQ(seria + "/" + numer, "ZX/0000012345");
    // The variables still hold ZX and 0000012345 here, so the lone "/" proves that nil elements
    // overwrite them with empty strings.
    modul_.PobierzNumeryZLA(dok_, seria, numer);
    EXPECT_EQ(seria + "/" + numer, "/");
}

TEST_F(EdycjeZLA, TheIdentifierAndTheNotificationAreWrittenInPlace)
{
    // The new value is above 2147483647, so it would not fit a signed 32-bit number.
    EXPECT_EQ(Tresc(modul_.IdentyfikatorZLA(dok_, "4000000777")), Zawartosc(kNil, "4000000777", kViii));
    const std::string viiiFalse =
        "<p1>2021-12-01</p1><p2>2021-12-01</p2><p6>false</p6><p7>false</p7><p8>5260250274</p8>";
    EXPECT_EQ(Tresc(modul_.PowiadamianieZLA(dok_, false)), Zawartosc(kNil, "0", viiiFalse));
    // The fixture's p7 is already true; writing it again must leave one p7 with the same value.
    EXPECT_EQ(Tresc(modul_.PowiadamianieZLA(dok_, true)), Zawartosc(kNil, "0", kViii));
    // Only p2 of VIII takes the clock's date, without its time; p1 keeps its own.
    EXPECT_EQ(Tresc(modul_.DataPodpisu(dok_)),
              Zawartosc(kNil, "0", "<p1>2021-12-01</p1><p2>2026-12-19</p2><p6>false</p6><p7>true</p7>"
                                   "<p8>5260250274</p8>"));
}

TEST_F(EdycjeZLA, TheRelatedCertificateStandsAfterThePresentP1ToP4)
{
    const std::string p5 = "<p5><p1>ZY</p1><p2>0000000042</p2></p5>";
    EXPECT_EQ(Tresc(modul_.NumeryPowiazaneZLA(dok_, "ZY", "0000000042")),
              Zawartosc(kNil, "0", "<p1>2021-12-01</p1><p2>2021-12-01</p2>" + p5 +
                                       "<p6>false</p6><p7>true</p7><p8>5260250274</p8>"));
    std::string pelny = dok_;
    // A replacement of zero length inserts p3 and p4 before p6, so the new p5 has to find its
    // place after both of them and not directly after p2.
    pelny.replace(pelny.find("<p6>"), 0, "<p3>uzasadnienie</p3>\n<p4><p1>ZA</p1><p2>1</p2></p4>\n");
    EXPECT_EQ(Tresc(modul_.NumeryPowiazaneZLA(pelny, "ZY", "0000000042")),
              Zawartosc(kNil, "0", "<p1>2021-12-01</p1><p2>2021-12-01</p2><p3>uzasadnienie</p3><p4><p1>ZA</p1>"
                                   "<p2>1</p2></p4>" + p5 + "<p6>false</p6><p7>true</p7><p8>5260250274</p8>"));
}

TEST_F(EdycjeZLA, ThePeriodIsReadAsDates)
{
    // Starting from 1 makes an output that was not written visible; the second read must likewise
    // replace the dates of the first with 0.
    TDateTime pocz = 1, kon = 1;
    modul_.PobierzDatyZLA(dok_, pocz, kon);
    EXPECT_EQ(pocz, EncodeDate(2021, 12, 1));
    EXPECT_EQ(kon, EncodeDate(2021, 12, 14));
    std::string bezOkresu = dok_;
    // The 5 is the length of "</IV>", so the element is cut out whole and the text stays
    // well-formed.
    bezOkresu.replace(bezOkresu.find("<IV>"), bezOkresu.find("</IV>") + 5 - bezOkresu.find("<IV>"), "");
    modul_.PobierzDatyZLA(bezOkresu, pocz, kon);
    EXPECT_EQ(pocz, 0);
    EXPECT_EQ(kon, 0);
}

TEST_F(EdycjeZLA, ATextThatIsNotTheCertificateRaisesTheLibrarysMessage)
{
    // The three texts fail differently: tags left open, no markup at all, and well-formed XML with
    // another root. The four-argument NumeryZLA returns "nie XML" unchanged, but the tree-based
    // calls below must throw.
    for (const std::string& zly : {std::string("<KEDU><ZUSZLA>"), std::string("nie XML"), std::string("<INNY/>")}) {
        SCOPED_TRACE(zly);
        EXPECT_THROW(modul_.NumeryZLA(zly, "ZX", "1"), Error);
        EXPECT_THROW(modul_.IdentyfikatorZLA(zly, "1"), Error);
        EXPECT_THROW(modul_.PowiadamianieZLA(zly, true), Error);
        EXPECT_THROW(modul_.NumeryPowiazaneZLA(zly, "ZX", "1"), Error);
        std::string seria, numer;
        EXPECT_THROW(modul_.PobierzNumeryZLA(zly, seria, numer), Error);
    }
}

} // namespace
