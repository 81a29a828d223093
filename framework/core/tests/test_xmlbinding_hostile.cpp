// Outside documents that try to make the parser expand, fetch or hoard.
#include "QelErrors.h"
#include "QelXmlBinding.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <string>

namespace {
using namespace qel;

long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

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
    const long before = PeakRssKb();
    for (const auto& xml : cases) {
        EXPECT_EQ(LoadError(xml), "Dokument XML zawiera deklarację DTD lub encji, której nie przyjmujemy");
    }
    EXPECT_LT(PeakRssKb() - before, 64 * 1024);
}

TEST(XmlBindingHostile, MalformedAndOversizedDocumentsAreRefused) {
    EXPECT_EQ(LoadError("<komunikat>").rfind("Niepoprawny dokument XML", 0), 0u);
    EXPECT_EQ(LoadError("").rfind("Niepoprawny dokument XML", 0), 0u);
    TXMLDocument doc;
    doc.LoadLimits().maxBytes = 1024;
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
    const std::string huge = "<komunikat>" + std::string(50u * 1024u * 1024u, 'a') + "</komunikat>";
    std::string many = "<komunikat>";
    const std::string item = "<swiadczenie id=\"0123456789\" kod=\"abcdefghij\"/>";
    while (many.size() < 50u * 1024u * 1024u) many += item;
    many += "</komunikat>";
    const long before = PeakRssKb();
    for (const std::string* xml : {&huge, static_cast<const std::string*>(&many)}) {
        EXPECT_EQ(LoadError(*xml).rfind("Dokument XML jest zbyt duży", 0), 0u);
    }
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
    EXPECT_EQ(doc.DocumentElement()->ChildNodeCount(), static_cast<int>((xml.size() - 23) / item.size()));
    EXPECT_LT(PeakRssKb() - before, 768L * 1024L);
}

} // namespace
