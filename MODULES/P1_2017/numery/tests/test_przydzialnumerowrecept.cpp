// The reader of the fund's prescription-number allocation file: blocks in
// document order, the typed reads and their failures, the bind of the root.
#include "PrzydzialNumerowRecept.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// The serials are 1-50, 51-100 and 201-250, each a block of 50. The first two are neighbours on
// purpose useful here: this reader hands out the blocks as they stand and joins none.
const char* const kPlik =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<komunikat typ=\"NRR\" wersja=\"1.0\" id-odb=\"123\" id-nad=\"7\" nr-gen=\"12\" czas-gen=\"2026-12-01T10:00\">"
    "<wniosek id=\"55\" nr_wniosku=\"9\" liczba_bloczkow=\"3\" data_transferu=\"2026-12-01\">"
    "<swiadczeniodawca kod=\"4711\" nazwa=\"Przychodnia\" nip=\"1234567890\" nr_umowy=\"07/1\"/>"
    "<lekarz kod=\"3\" pesel=\"56071412365\" nazwisko=\"Nowak\" imiona=\"Jan\" nr_prawa=\"1234567\"/>"
    "<bloczki lp_bloczka=\"1\" nr_recepty_od=\"010700000000000000018\" nr_recepty_do=\"010700000000000000508\" "
    "liczba_recept=\"50\"/>"
    "<bloczki lp_bloczka=\"2\" nr_recepty_od=\"010700000000000000518\" nr_recepty_do=\"010700000000000001008\" "
    "liczba_recept=\"50\"/>"
    "<bloczki lp_bloczka=\"3\" nr_recepty_od=\"010700000000000002018\" nr_recepty_do=\"010700000000000002508\" "
    "liczba_recept=\"50\"/>"
    "</wniosek></komunikat>";

std::string Plik(const std::string& lekarz, const std::string& wniosek = "liczba_bloczkow=\"0\"")
{
    // Both arguments are raw attribute text, so a test can leave an attribute out, empty it or
    // give it a wrong value. The text has no bloczki elements, which agrees with the default count
    // of 0.
    return "<komunikat><wniosek " + wniosek + "><lekarz " + lekarz + "/></wniosek></komunikat>";
}

} // namespace

TEST(PrzydzialNumerowRecept, TheRequestsBlocksReadInDocumentOrderWithTheirTypedValues)
{
    // The typed nodes are plain pointers that the test does not delete, and doc stays in scope for
    // as long as they are used.
    TXMLDocument doc;
    doc.LoadFromXML(kPlik);
    TXMLKomunikatType* k = KomunikatZDokumentu(doc);
    EXPECT_EQ(k->Get_typ(), "NRR");
    EXPECT_EQ(k->Get_id_nad(), 7);
    EXPECT_EQ(k->Get_nr_gen(), 12);
    TXMLWniosekType* w = k->Get_wniosek();
    EXPECT_EQ(w->Get_liczba_bloczkow(), 3);
    EXPECT_EQ(w->Get_swiadczeniodawca()->Get_kod(), 4711);
    EXPECT_EQ(w->Get_swiadczeniodawca()->Get_nr_umowy(), "07/1");
    EXPECT_EQ(w->Get_lekarz()->Get_nr_prawa(), "1234567");
    EXPECT_EQ(w->Get_lekarz()->Get_pesel(), "56071412365");
    TXMLBloczkiTypeList* b = w->Get_bloczki();
    ASSERT_EQ(b->Count(), 3);
    // Each block becomes one string of ordinal, first number, last number and count, so a single
    // comparison checks order and values together. The prescription numbers are read as text: 21
    // digits do not fit a 64-bit integer, and the leading zero would be lost.
    std::vector<std::string> odczyt;
    for (int i = 0; i < b->Count(); ++i)
        odczyt.push_back(std::to_string(b->Items(i)->Get_lp_bloczka()) + ":" + b->Items(i)->Get_nr_recepty_od() + "-" +
                         b->Items(i)->Get_nr_recepty_do() + ":" + std::to_string(b->Items(i)->Get_liczba_recept()));
    EXPECT_EQ(odczyt, (std::vector<std::string>{"1:010700000000000000018-010700000000000000508:50",
                                                "2:010700000000000000518-010700000000000001008:50",
                                                "3:010700000000000002018-010700000000000002508:50"}));
}

TEST(PrzydzialNumerowRecept, ATextReadByValueFailsWhenMissingOrEmptyWhileAPlainTextReadsEmpty)
{
    // nrPrawaCzyta tells whether reading nr_prawa should return a value; false means that it must
    // throw.
    struct Case {
        const char* lekarz;
        bool nrPrawaCzyta;
    };
    // The cases are the attribute missing, present but empty, and filled. The first two must fail
    // alike.
    for (const Case& c : {Case{"pesel=\"1\"", false}, Case{"nr_prawa=\"\"", false}, Case{"nr_prawa=\"77\"", true}}) {
        TXMLDocument doc;
        doc.LoadFromXML(Plik(c.lekarz));
        TXMLLekarzType* l = KomunikatZDokumentu(doc)->Get_wniosek()->Get_lekarz();
        if (c.nrPrawaCzyta)
            EXPECT_EQ(l->Get_nr_prawa(), "77");
        else
            EXPECT_THROW(l->Get_nr_prawa(), std::exception) << c.lekarz;
        // nazwisko is missing in all three cases and reads as an empty string, so whether a
        // missing attribute throws depends on the getter.
        EXPECT_EQ(l->Get_nazwisko(), "") << "a missing plain text is empty: " << c.lekarz;
    }
}

TEST(PrzydzialNumerowRecept, AnEmptyOrAbsentOrWrongIntegerFails)
{
    // In order: the attribute empty, absent with only id given, and filled with a word instead of
    // digits. None of them may quietly read as 0.
    for (const char* wniosek : {"liczba_bloczkow=\"\"", "id=\"1\"", "liczba_bloczkow=\"trzy\""}) {
        TXMLDocument doc;
        doc.LoadFromXML(Plik("nr_prawa=\"1\"", wniosek));
        EXPECT_THROW(KomunikatZDokumentu(doc)->Get_wniosek()->Get_liczba_bloczkow(), std::exception) << wniosek;
    }
}

TEST(PrzydzialNumerowRecept, OnlyAKomunikatRootBindsAndAnEmptyDocumentGetsOne)
{
    // wniosek is a known element, but only inside komunikat; as the root it is refused.
    TXMLDocument obcy;
    obcy.LoadFromXML("<wniosek liczba_bloczkow=\"1\"/>");
    EXPECT_THROW(KomunikatZDokumentu(obcy), std::exception);

    // Nothing is loaded into this document, so the bind itself has to create the root element.
    TXMLDocument pusty;
    TXMLKomunikatType* k = KomunikatZDokumentu(pusty);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(pusty.DocumentElementLocalName(), "komunikat");
    // wniosek does not exist in the new document either, yet its getter gives a node that can be
    // used at once, with an empty block list.
    TXMLBloczkiTypeList* b = k->Get_wniosek()->Get_bloczki();
    EXPECT_EQ(b->Count(), 0);
    // Block 2 goes in first, Insert(0) puts 1 before it and Add puts 3 at the end, so position and
    // order of creation differ.
    b->Add()->Set_lp_bloczka(2);
    b->Insert(0)->Set_lp_bloczka(1);
    b->Add()->Set_lp_bloczka(3);
    ASSERT_EQ(b->Count(), 3);
    // Packs the three ordinals into one number by position: 1 * 100 + 2 * 10 + 3 = 123. Another
    // order of the same blocks gives another number, such as 213.
    EXPECT_EQ(b->Items(0)->Get_lp_bloczka() * 100 + b->Items(1)->Get_lp_bloczka() * 10 + b->Items(2)->Get_lp_bloczka(),
              123);
}
