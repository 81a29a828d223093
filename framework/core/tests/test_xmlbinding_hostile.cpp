// Outside documents that try to make the parser expand, fetch or hoard.
#include "QelErrors.h"
#include "QelXmlBinding.h"
#include "support/PeakMemory.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {
using namespace qel;

// Peak resident size of the process, in kilobytes on Linux. It is a high-water mark that does not
// fall when memory is freed, so the difference between two readings shows only growth beyond the
// earlier peak.
long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Each call loads into a fresh document with default limits, so nothing carries over between
// cases. The result is the message of the qel Error, or "(loaded)" when nothing was thrown; any
// other exception type passes through and fails the calling test.
std::string LoadError(const std::string& xml) {
    TXMLDocument doc;
    try {
        doc.LoadFromXML(xml);
    } catch (const Error& e) {
        return e.what();
    }
    return "(loaded)";
}

TEST(XmlBindingHostile, DocumentsWithDtdOrEntitiesAreRefusedUnexpanded) {
    std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
    // Each entity refers ten times to the one before it, and lol1 to the plain lol. Expanding
    // &lol9; would therefore give 10^9 copies of "lol", about 3 GB, from a document of under a
    // kilobyte.
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) laughs += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
        laughs += "\">\n";
    }
    laughs += "]>\n<komunikat typ=\"&lol9;\">&lol9;</komunikat>";
    const std::string cases[] = {
        laughs,
        "<?xml version=\"1.0\"?><!DOCTYPE k [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]><k>&xxe;</k>",
        "<?xml version=\"1.0\"?><!DOCTYPE k SYSTEM \"http://127.0.0.1:9/evil.dtd\"><k/>",
        "<?xml version=\"1.0\"?><!DOCTYPE k [<!ENTITY % p SYSTEM \"http://127.0.0.1:9/p\"> %p;]><k/>",
    };
    // Read after the documents are built, so their own memory is not counted against the parser.
    const long before = PeakRssKb();
    for (const auto& xml : cases) {
        // One message for all four cases: the document is turned down for having the declaration,
        // not for what expanding or fetching it led to.
        EXPECT_EQ(LoadError(xml), "Dokument XML zawiera deklarację DTD lub encji, której nie przyjmujemy");
    }
    EXPECT_LT(PeakRssKb() - before, 64 * 1024);
}

TEST(XmlBindingHostile, MalformedAndOversizedDocumentsAreRefused) {
    // rfind with position 0 can match only at the start, so this is a "starts with" check that
    // leaves the rest of the message free.
    EXPECT_EQ(LoadError("<komunikat>").rfind("Niepoprawny dokument XML", 0), 0u);
    EXPECT_EQ(LoadError("").rfind("Niepoprawny dokument XML", 0), 0u);
    // Prefixes without a declaration: not namespace-well-formed.
    struct Case {
        const char* name;
        const char* xml;
    };
    const Case undeclared[] = {
        {"element", "<komunikat><nfz:problem/></komunikat>"},
        {"root", "<nfz:komunikat/>"},
        {"attribute", "<komunikat nfz:typ=\"1\"/>"},
    };
    for (const auto& c : undeclared) {
        SCOPED_TRACE(c.name);
        const std::string error = LoadError(c.xml);
        EXPECT_EQ(error.rfind("Niepoprawny dokument XML: ", 0), 0u) << error;
        // The message has to name the prefix that was not declared, so the reader can find it in
        // the document.
        EXPECT_NE(error.find("nfz"), std::string::npos) << error;
    }
    // The counterpart of the cases above: the same prefix on an element and an attribute loads
    // once it is declared.
    EXPECT_EQ(LoadError("<komunikat xmlns:nfz=\"urn:x\"><nfz:problem nfz:typ=\"1\"/></komunikat>"), "(loaded)");
    TXMLDocument doc;
    // The limits belong to the document and are changed in place before loading. LoadError makes
    // its own document with default limits, which is why the load below is written out by hand.
    doc.LoadLimits().maxBytes = 1024;
    // 3 bytes of opening tag, 2000 of text and 4 of closing tag give the 2007 in the expected
    // message.
    std::string big = "<k>" + std::string(2000, 'x') + "</k>";
    EXPECT_EQ([&] {
        try {
            doc.LoadFromXML(big);
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::string();
    }(), "Dokument XML jest zbyt duży (2007 bajtów)");
    // A failed load keeps the document as it was.
    EXPECT_FALSE(doc.HasDocumentElement());
}

TEST(XmlBindingHostile, FiftyMegabyteDocumentsAreRefusedBeforeParsing) {
    // Two shapes of the same size: one huge text node here, and below it a very large number of
    // small elements.
    const std::string huge = "<komunikat>" + std::string(50u * 1024u * 1024u, 'a') + "</komunikat>";
    std::string many = "<komunikat>";
    const std::string item = "<swiadczenie id=\"0123456789\" kod=\"abcdefghij\"/>";
    while (many.size() < 50u * 1024u * 1024u) many += item;
    many += "</komunikat>";
    const long before = PeakRssKb();
    // Pointers keep the two 50 MB strings from being copied into the list. The cast gives both
    // entries one type, since many is not const and huge is.
    for (const std::string* xml : {&huge, static_cast<const std::string*>(&many)}) {
        EXPECT_EQ(LoadError(*xml).rfind("Dokument XML jest zbyt duży", 0), 0u);
    }
    // 16 MB of allowed growth is less than a third of one of these documents.
    EXPECT_LT(PeakRssKb() - before, 16 * 1024);
}

TEST(XmlBindingHostile, LargeDocumentWithinTheLimitParsesInBoundedMemory) {
    std::string xml = "<komunikat>";
    const std::string item = "<swiadczenie id=\"0123456789\" kod=\"abcdefghij\"/>";
    while (xml.size() < 30u * 1024u * 1024u) xml += item;
    xml += "</komunikat>";
    const long before = PeakRssKb();
    TXMLDocument doc;
    doc.LoadFromXML(xml);
    // 23 is the length of the opening tag (11) plus the closing tag (12), so the division is
    // exact. With items of 47 bytes the loop stops at 669304 of them, and there is no whitespace
    // between them that could add child nodes.
    EXPECT_EQ(doc.DocumentElement()->ChildNodeCount(), static_cast<int>((xml.size() - 23) / item.size()));
    EXPECT_LT(PeakRssKb() - before, 768L * 1024L);
}

TEST(XmlBindingHostile, ShapesWhoseTreeWouldDwarfTheTextAreRefusedBeforeParsing) {
    struct Case { const char* name; std::string xml; std::string message; };
    std::string attributes = "<k";
    // The names differ, a0 to a99999, so the number of attributes is the only thing wrong with
    // this element.
    for (int i = 0; i < 100000; ++i) attributes += " a" + std::to_string(i) + "=\"1\"";
    attributes += "/>";
    const std::string tooMany = "Dokument XML ma zbyt wiele elementów i atrybutów jak na swoją wielkość (";
    std::string empties = "<k>";
    std::size_t count = 0;
    // Each element takes 4 bytes, so the loop ends with 4194304 of them in 16777223 bytes of text.
    // The message counts one more, for the enclosing k.
    for (; empties.size() < 16u * 1024u * 1024u; ++count) empties += "<a/>";
    empties += "</k>";
    const std::string emptiesMessage = tooMany + std::to_string(count + 1) + " elementów, 0 atrybutów w " +
                                       std::to_string(empties.size()) + " bajtach)";
    std::string shortAttributes = "<k>";
    // count is reused from the loop above, so emptiesMessage has to be built before this line.
    // Four attributes per element stay far below the limit of 256, which leaves the total as the
    // reason for refusal.
    for (count = 0; shortAttributes.size() < 16u * 1024u * 1024u; ++count) shortAttributes += "<a b='' c='' d='' e=''/>";
    shortAttributes += "</k>";
    const std::string shortMessage = tooMany + std::to_string(count + 1) + " elementów, " + std::to_string(4 * count) +
                                     " atrybutów w " + std::to_string(shortAttributes.size()) + " bajtach)";
    const Case cases[] = {
        {"attributes", attributes, "Element dokumentu XML ma zbyt wiele atrybutów (100000, dopuszczalne 256)"},
        {"empty elements", empties, emptiesMessage},
        {"short attributes", shortAttributes, shortMessage},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        std::string message;
        const std::size_t growth = qeltest::PeakGrowth([&] { message = LoadError(c.xml); });
        EXPECT_EQ(message, c.message) << c.name;
        // The bound is no larger than the two 16 MB texts themselves.
        EXPECT_LT(growth, 16u * 1024u * 1024u) << c.name << ": refused before any tree was built";
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
    }
    // An element with a few attributes, and the limit moved by the caller.
    EXPECT_EQ(LoadError("<k a='1' b='2' c='x=y'/>"), "(loaded)");
    // The same text that has just loaded under the default limits is refused here, because its
    // three attributes exceed the lowered limit of two.
    TXMLDocument doc;
    doc.LoadLimits().maxAttributesPerElement = 2;
    EXPECT_THROW(doc.LoadFromXML("<k a='1' b='2' c='x=y'/>"), Error);
}

// `levels` nested elements each declaring `perLevel` namespaces, then
// elements named with the outermost prefix (the last one found among the
// declarations in scope) up to about `bytes`.
std::string NamespaceStorm(int levels, int perLevel, std::size_t bytes) {
    // The e elements are left open, so every level stays in scope where the filler goes. The
    // filler uses p0_0 and p0_1, so a result that is meant to load needs perLevel of at least 2.
    std::string xml = "<k>";
    for (int d = 0; d < levels; ++d) {
        xml += "<e";
        for (int i = 0; i < perLevel; ++i)
            xml += " xmlns:p" + std::to_string(d) + "_" + std::to_string(i) + "=\"urn:" + std::to_string(d) + ":" +
                   std::to_string(i) + "\"";
        xml += ">";
    }
    std::string closing;
    for (int d = 0; d < levels; ++d) closing += "</e>";
    closing += "</k>";
    while (xml.size() + closing.size() < bytes) xml += "<p0_0:x p0_1:a=\"1\"/>";
    return xml + closing;
}

TEST(XmlBindingHostile, NamespaceDeclarationsPiledUpAreRefusedBeforeParsing) {
    // Loading 8 MB of the first shape took 88 s before the bound: every prefix
    // was looked up among 20 000 declarations.
    const std::size_t eightMb = 8u * 1024u * 1024u;
    struct Case { const char* name; std::string xml; std::string message; };
    // The limits are inclusive: 65 and 129 are refused, while 64 per element and 128 in scope load
    // further down. The first case breaks both limits and expects the per-element message, so that
    // check has to win.
    const Case cases[] = {
        {"200 on each of 100 levels", NamespaceStorm(100, 200, eightMb),
         "Element dokumentu XML deklaruje zbyt wiele przestrzeni nazw (200, dopuszczalne 64)"},
        {"65 on one element", NamespaceStorm(1, 65, 4096),
         "Element dokumentu XML deklaruje zbyt wiele przestrzeni nazw (65, dopuszczalne 64)"},
        {"60 on each of 3 levels", NamespaceStorm(3, 60, eightMb),
         "Dokument XML deklaruje zbyt wiele przestrzeni nazw na kolejnych poziomach (180, dopuszczalne 128)"},
        {"1 on each of 129 levels", NamespaceStorm(129, 1, 4096),
         "Dokument XML deklaruje zbyt wiele przestrzeni nazw na kolejnych poziomach (129, dopuszczalne 128)"},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(LoadError(c.xml), c.message) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.name;
    }
    // The most the limits let through: 64 declarations on each of two levels
    // and 8 MB of elements whose prefix is found last; it costs about what an
    // ordinary document of its size does (0.7 s against 0.4 s here).
    const std::string most = NamespaceStorm(2, 64, eightMb);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LoadError(most), "(loaded)");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Declarations going out of scope free their room; the limits are the caller's.
    EXPECT_EQ(LoadError("<k><a xmlns:a='urn:a'/><b xmlns:b='urn:b'/></k>"), "(loaded)");
    TXMLDocument doc;
    doc.LoadLimits().maxNamespacesInScope = 1;
    // The siblings a and b declare one namespace each, but not at the same time, so a limit of one
    // is enough.
    EXPECT_NO_THROW(doc.LoadFromXML("<k><a xmlns:a='urn:a'/><b xmlns:b='urn:b'/></k>"));
    // The default namespace of k counts too, and it is still in scope at b, which makes two.
    EXPECT_THROW(doc.LoadFromXML("<k xmlns='urn:k'><b xmlns:b='urn:b'/></k>"), Error);
}

TEST(XmlBindingHostile, MeasuringCountsNamespaceDeclarationsOnEachElementAndInScope) {
    struct Case { const char* xml; std::size_t perElement, inScope; };
    // Row by row: only xmlns and xmlns:a count in the first, not look-alike names or text inside a
    // value. In the second, m sees 1 + 2 + 1 = 4, and n only 2, since l has closed. A self-closed
    // element and a comment add nothing to what follows. Siblings repeating a prefix do not add
    // up. An unquoted value does not hide the declaration after it.
    const Case cases[] = {
        {"<k xmlns='urn:k' xmlns:a = \"urn:a\" a:b='xmlns:c=1' xmlnsx='1' x:xmlns='2'/>", 2, 2},
        {"<k xmlns:a='1'><l xmlns:b='2' xmlns:c='3'><m xmlns:d='4'/></l><n xmlns:e='5'/></k>", 2, 4},
        {"<k xmlns:a='1'/><!-- <l xmlns:b='2'> --><m xmlns:c='3' xmlns:d='4'/>", 2, 2},
        {"<k><l xmlns:a='1'></l><l xmlns:a='1'></l><l xmlns:a='1'/></k>", 1, 1},
        {"<k a=b=c xmlns:d='1'/>", 1, 1},
    };
    for (const Case& c : cases) {
        const XmlTextShape shape = MeasureXmlText(c.xml);
        EXPECT_EQ(shape.mostNamespaceDeclarations, c.perElement) << c.xml;
        EXPECT_EQ(shape.mostNamespacesInScope, c.inScope) << c.xml;
    }
}

TEST(XmlBindingHostile, MeasuringCountsNodesOutsideCommentsAndQuotedValues) {
    struct Case { const char* xml; std::size_t elements, attributes, textNodes, most; };
    // A > inside quotes does not end the tag, the XML declaration adds no attributes, a CDATA
    // section is one text node whatever it contains, and whitespace alone between tags is not
    // counted as text.
    const Case cases[] = {
        {"<k a='1' b=\"x>=y\"><l/>tekst</k>", 2, 2, 1, 2},
        {"<?xml version=\"1.0\"?><!-- <a b='1'/> --><k/>", 1, 0, 0, 0},
        {"<k><![CDATA[<a b='1'/>]]></k>", 1, 0, 1, 0},
        {"<k>\n  <l/>\n</k>", 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const XmlTextShape shape = MeasureXmlText(c.xml);
        EXPECT_EQ(shape.elements, c.elements) << c.xml;
        EXPECT_EQ(shape.attributes, c.attributes) << c.xml;
        EXPECT_EQ(shape.textNodes, c.textNodes) << c.xml;
        EXPECT_EQ(shape.mostAttributes, c.most) << c.xml;
    }
}

TEST(XmlBindingHostile, ParsedTreeStaysWithinTheStatedMultipleOfTheText) {
    // A settlement-like document: the tree is a stated multiple of its text.
    std::string xml = "<komunikat>";
    const std::string item =
        "\n  <swiadczenie id-swiad=\"12345\" data=\"2024-01-15\" kod=\"5.01.00.0000089\" il=\"1\"/>";
    while (xml.size() < 16u * 1024u * 1024u) xml += item;
    xml += "</komunikat>";
    TXMLDocument doc;
    const std::size_t growth = qeltest::PeakGrowth([&] { doc.LoadFromXML(xml); });
    // Puts the measured ratio in the test report, so a drift can be seen before the bound below is
    // reached.
    RecordProperty("peak_growth_per_text_byte", std::to_string(static_cast<double>(growth) / xml.size()));
    // The bound is computed from the document's own limits, so it moves with them: ratio times
    // text size, plus a fixed slack.
    EXPECT_LE(growth, doc.LoadLimits().maxTreeToTextRatio * xml.size() + doc.LoadLimits().treeSlackBytes)
        << growth / 1024 / 1024 << " MB for " << xml.size() / 1024 / 1024 << " MB";
}

TEST(XmlBindingHostile, OnlyRegularFilesAreLoaded) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::string dir = ::testing::TempDir() + "xmlfifo" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string fifo = dir + "/komunikat.xml";
    // The FIFO has no writer, so an ordinary blocking open for reading would hang the test rather
    // than fail it. The file type has to be found out without waiting on such an open.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    TXMLDocument doc;
    try {
        doc.LoadFromFile(fifo);
        ADD_FAILURE() << "a FIFO was read";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Plik " + fifo + " nie jest zwykłym plikiem");
    }
    try {
        doc.LoadFromFile(dir);
        ADD_FAILURE() << "a folder was read";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Plik " + dir + " nie jest zwykłym plikiem");
    }
    std::filesystem::remove_all(dir);
}

TEST(XmlBindingHostile, SavingReplacesALinkAtTheNameNotItsTarget) {
    const std::string dir = ::testing::TempDir() + "xmlsave" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string victim = dir + "/ofiara.txt";
    { std::ofstream(victim) << "nie do ruszenia"; }
    std::filesystem::create_symlink(victim, dir + "/komunikat.xml");
    TXMLDocument doc;
    doc.LoadFromXML("<k a='1'/>");
    doc.SaveToFile(dir + "/komunikat.xml");
    std::ifstream in(victim);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "nie do ruszenia");
    // The name must now hold a file of its own. The reload below shows that this file has the
    // saved content.
    EXPECT_FALSE(std::filesystem::is_symlink(dir + "/komunikat.xml"));
    TXMLDocument again;
    again.LoadFromFile(dir + "/komunikat.xml");
    EXPECT_EQ(again.DocumentElement()->GetAttribute("a"), "1");
    std::filesystem::remove_all(dir);
}

// A list of 40 000 items walked item by item: each step must not rebuild
// the list (that made the walk quadratic: minutes).
class Item : public TXMLNode {};
class ItemList : public TXMLBindingList<Item> {};
class Holder : public TXMLNode {
public:
    ItemList* Items() { return items_; }
    // items_ is null until this hook has run. The registration and the collection use the same
    // tag, "poz", and the holder keeps a plain pointer that it does not delete.
    void AfterConstruction() override {
        RegisterChildNode<Item>("poz");
        items_ = CreateCollection<ItemList>("poz");
    }

private:
    ItemList* items_ = nullptr;
};

TEST(XmlBindingHostile, WalkingAListIsLinear) {
    auto walk = [](int count) {
        std::string xml = "<k>";
        // Every poz is followed by an inny, so an index in the list is not an index among the
        // children, and the list has to pass over half of them.
        for (int i = 0; i < count; ++i) xml += "<poz/><inny/>";
        xml += "</k>";
        TXMLDocument doc;
        doc.LoadFromXML(xml);
        ItemList* list = doc.GetDocBinding<Holder>("k")->Items();
        // Parsing and binding are done by now, so only the walk is timed.
        const auto start = std::chrono::steady_clock::now();
        int seen = 0;
        // Count() is called again on every step, so it has to be as cheap as Items(i) for the walk
        // to stay linear.
        for (int i = 0; i < list->Count(); ++i) seen += list->Items(i) != nullptr;
        EXPECT_EQ(seen, count);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    walk(1000);   // warm up
    // The best of three runs of each size, so that a run the machine's load
    // preempts does not decide the ratio.
    auto best = [&](int count) { return std::min({walk(count), walk(count), walk(count)}); };
    const double small = best(10000);
    const double large = best(40000);
    EXPECT_LT(large, 2.0) << "40 000 items";
    // Four times the items: about four times the time, far from sixteen.
    EXPECT_LT(large, 8 * small + 0.05) << small << " s for 10 000, " << large << " s for 40 000";

    // The list follows changes made through it and through the holder.
    TXMLDocument doc;
    doc.LoadFromXML("<k><poz/><poz/></k>");
    Holder* holder = doc.GetDocBinding<Holder>("k");
    ItemList* list = holder->Items();
    EXPECT_EQ(list->Count(), 2);
    list->Add();
    EXPECT_EQ(list->Count(), 3);
    // This child is added through the holder, not the list, so a count remembered by the list must
    // be renewed here.
    holder->AddChild("poz", 0);
    EXPECT_EQ(list->Count(), 4);
    list->Delete(1);
    EXPECT_EQ(list->Count(), 3);
    // Remove returns the index the item had: 2, the last of three.
    EXPECT_EQ(list->Remove(list->Items(2)), 2);
    EXPECT_EQ(list->Count(), 2);
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    // An index outside the list throws instead of giving null, here on an empty list.
    EXPECT_THROW(list->Items(0), Error);
}

} // namespace
