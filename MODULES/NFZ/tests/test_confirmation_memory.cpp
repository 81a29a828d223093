// What a large confirmation costs once loaded: counting its lists binds
// nothing, and walking every item binds each once, within a stated
// multiple of the text on top of the tree.
#include "swz_8_7_0.h"
#include "../../../framework/core/tests/support/PeakMemory.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using namespace qel;
using namespace qel::swz_8_7_0;

const char* const kOpen =
    "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" xmlns:nfz=\"www.nfz.gov.pl/xml/swd-platnik/1\" "
    "typ=\"SWZ\" wersja=\"8.7\"><potw-danych>";
const char* const kClose = "</potw-danych></komunikat>";

// Empty service sets, each holding one empty service: the smallest items
// whose bindings make lists of their own.
std::string EmptyConfirmation(std::size_t bytes, int& sets)
{
    std::string xml = kOpen;
    const std::string item = "<potw-zest-swiad><potw-swiadcz/></potw-zest-swiad>";
    sets = 0;
    while (xml.size() < bytes) {
        xml += item;
        ++sets;
    }
    return xml + kClose;
}

class ConfirmationMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        xml = EmptyConfirmation(8u * 1024u * 1024u, sets);
        doc.LoadFromXML(xml);
        root = GetKomunikatPotwSwiadcz(doc);
    }
    std::string xml;
    int sets = 0;
    TXMLDocument doc;
    TXMLKomunikatPotwSwiadcz_8_7_0* root = nullptr;
};

TEST_F(ConfirmationMemory, CountingTheItemsBindsNone)
{
    int counted = 0;
    TXMLPotwzestswiad_8_7_0List* list = root->GetPotwdanych()->GetPotwzestswiad();
    const std::size_t before = doc.BindingCount();
    const std::size_t growth = qeltest::PeakGrowth([&] { counted = list->Count(); });
    EXPECT_EQ(counted, sets);
    EXPECT_EQ(doc.BindingCount(), before);
    // The list of the item nodes and nothing per item beyond it.
    EXPECT_LT(growth, 16u * static_cast<std::size_t>(sets) + 1024u * 1024u);
}

TEST_F(ConfirmationMemory, WalkingEveryItemStaysWithinTwentyFourTimesTheText)
{
    int services = 0;
    const std::size_t growth = qeltest::PeakGrowth([&] {
        TXMLPotwzestswiad_8_7_0List* list = root->GetPotwdanych()->GetPotwzestswiad();
        for (int i = 0; i < list->Count(); ++i)
            services += list->Items(i)->GetPotwswiadcz()->Count();
    });
    EXPECT_EQ(services, sets);
    RecordProperty("walk_bytes_per_text_byte", std::to_string(static_cast<double>(growth) / xml.size()));
    EXPECT_LT(growth, 24u * xml.size()) << growth / 1024 / 1024 << " MB for " << xml.size() / 1024 / 1024 << " MB";
}

} // namespace
