// The binding of the NFZ dictionaries file read through its typed
// accessors: the root's attributes, the criteria, the groups with their
// periods and items, and an item's features with its repeated lists.
#include "SlownikiWyrMed.h"

#include "QelErrors.h"
#include "QelXmlBinding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using namespace qel::SlownikiWyrMed;

namespace {

// Loads the sample dictionaries file into an XML document and walks it through typed objects, from
// the root down to the lens data of one item, checking values at each level. The objects are
// reached through plain pointers that the tests do not delete, and the document stays in scope
// while they are used. A second test feeds in a document with a different root.
const std::string kPlik = std::string(QEL_TEST_DATA_DIR) + "/slowniki_wyrmed.xml";

TEST(SlownikiWyrMed, ReadsTheFileThroughItsClasses)
{
    TXMLDocument doc;
    doc.LoadFromFile(kPlik);
    TXMLKomunikatType* k = GetKomunikat(doc);
    EXPECT_EQ(k->GetTyp() + "|" + k->GetWersja() + "|" + k->GetKod_slow() + "|" + k->GetRodz_dystr() + "|" +
                  k->GetSymbol() + "|" + k->GetData_pub() + "|" + k->GetData_obow() + "|" + k->GetData_gen(),
              "SLW|1.0|WYR_MED|P|WM|2024-01-02|2024-01-15|2024-01-02T10:00:00");
    // The year and the technical version are read as numbers, while the dates above stay text
    // exactly as the file writes them.
    EXPECT_EQ(k->GetRok(), 2024);
    EXPECT_EQ(k->GetWer_tech(), 3);

    TXMLSlownikiType* slowniki = k->GetSlowniki();
    std::vector<std::string> kryteria;
    for (int i = 0; i < slowniki->Count(); ++i)
        kryteria.push_back(std::to_string(slowniki->Items(i)->GetKod()) + "=" + slowniki->Items(i)->GetNazwa());
    // The binding keeps the file's order 3, 17, 1; sorting is left to whoever reads the list.
    EXPECT_EQ(kryteria, (std::vector<std::string>{"3=Stomia jelitowa", "17=Wada wzroku u dziecka",
                                                  "1=Nietrzymanie moczu"}));

    TXMLPoz_gr_srodkowType* grupy = k->GetPoz_gr_srodkow();
    // ASSERT rather than EXPECT, because the indexed access that follows needs the entries to
    // exist.
    ASSERT_EQ(grupy->Count(), 2);
    TXMLDane_grupyType* a = grupy->Items(0);
    EXPECT_EQ(a->GetId(), 1);
    EXPECT_EQ(a->GetSkrot() + "|" + a->GetNazwa() + "|" + a->GetStatus(), "GA|Grupa A|A");
    TXMLOkres_grupyType* okres = a->GetOkres_grupy();
    EXPECT_EQ(okres->GetOkres_od(), "2024-01-01");
    EXPECT_EQ(okres->GetLimit_il_grupy(), 10);
    ASSERT_EQ(okres->Count(), 2);
    // The code comes back in the lower case of the file. The import test expects this group for
    // device "C.D", so letter case is evened out outside the binding.
    EXPECT_EQ(okres->Items(1)->GetKod_srodka(), "c.d");

    TXMLPoz_slowTypeList* pozycje = k->GetPoz_slow();
    // The binding gives all eight items, the one of kind "N" at index 7 included; leaving it out
    // is the import's work.
    ASSERT_EQ(pozycje->Count(), 8);
    TXMLDane_pozType* p = pozycje->Items(0)->GetDane_poz();
    EXPECT_EQ(p->GetKod() + "|" + p->GetNazwa() + "|" + p->GetRodzaj(), "P.111.01|Soczewki okularowe|T");
    TXMLCechy_pozType* c = p->GetCechy_poz();
    EXPECT_EQ(c->GetLimit_il(), 2);
    EXPECT_EQ(c->GetRefundacja(), 100);
    ASSERT_EQ(c->GetKryteria()->Count(), 2);
    EXPECT_EQ(c->GetKryteria()->Items(1)->GetKod_kryterium(), 17);
    ASSERT_EQ(c->GetWykluczenia()->Count(), 1);
    EXPECT_EQ(c->GetWykluczenia()->Items(0)->GetKod_wyklucz(), "P.112");
    // A repeated element with no occurrences gives a list with count 0, so it can be looped over
    // without a special case.
    EXPECT_EQ(c->GetZalezny_okres_uzyw()->Count(), 0);
    TXMLSoczewkiType* s = c->GetSoczewki();
    EXPECT_EQ(s->GetTyp() + "|" + s->GetSfera_min() + "|" + s->GetSfera_max(), "B|-6|6");
    EXPECT_EQ(pozycje->Items(7)->GetDane_poz()->GetRodzaj(), "N");
}

TEST(SlownikiWyrMed, AnotherRootIsRefusedAndNothingBound)
{
    TXMLDocument doc;
    doc.LoadFromXML("<slowniki/>");
    EXPECT_THROW(GetKomunikat(doc), Error);
    // The refusal has to come before anything is bound, so a document with a wrong root is not
    // left half bound.
    EXPECT_EQ(doc.BindingCount(), 0u);
}

} // namespace
