/*
 * Pins down the XML text helpers with small tables of input and expected output, walked by a loop
 * that prints what identifies a failing row. The first tests cover characters and escaping, the
 * middle ones find and edit tags in raw strings without a parser, and the node test parses a real
 * document with libxml2 and compares node pointers. The tests share no state, so a row can be
 * added or moved freely.
 */
#include "QelXmlText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace qel;

// The mapping cannot be undone: both quote kinds become a backtick, and one sign may grow into a
// spaced word, so "a<b>c" comes out longer than it went in. Polish letters pass unchanged.
TEST(XmlText, PlainXmlTextReplacesMarkupCharacters)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"\"Kowalski\" i 'syn'", "`Kowalski` i `syn`"},
        {"[nr 5]", "(nr 5)"},
        {"Kowalski&Syn", "Kowalski i Syn"},
        {"a<b>c", "a mniejsze b większe c"},
        {"Żółć", "Żółć"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainXmlText(c.in), c.out) << c.in;
}

// Polish letters lose their marks, spaces vanish, and "-", "/" and "\" turn into "_". An "x" goes
// in front when the result would start with "_" or a digit, or be empty: "-kod" becomes "_kod",
// then "x_kod". "%" needs none, since "proc" starts with a letter.
TEST(XmlText, ElementNameFromFreeText)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"Nazwa", "Nazwa"},
        {"Łączna kwota", "Lacznakwota"},
        {"VAT-23%", "VAT_23proc"},
        {"nr#1/2\\3", "nrhash1_2_3"},
        {"_ukryty", "x_ukryty"},
        {"-kod", "x_kod"},
        {"2024 rok", "x2024rok"},  // a name may not start with a digit
        {"%", "proc"},
        {"(!)", "x"},
        {"", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlElementName(c.in), c.out) << c.in;
}

TEST(XmlText, EscapeAndUnescape)
{
    // Apostrophes stay as they are when escaping, although the way back does decode &apos;.
    EXPECT_EQ(XmlEscape("a & b < c > d \"e\" 'f'"), "a &amp; b &lt; c &gt; d &quot;e&quot; 'f'");

    struct Case { const char* in; const char* out; };
    // An ampersand that starts none of the five named entities becomes "-", so unescaping raw text
    // loses data: "&#261;" gives "-#261;". The exception is &#xD;, which is dropped and leaves the
    // plain line feed after it.
    const Case cases[] = {
        {"a &amp; b", "a & b"},
        {"&lt;x&gt;", "<x>"},
        {"&quot;cytat&quot; &apos;x&apos;", "\"cytat\" 'x'"},
        {"wiersz&#xD;\nnastępny", "wiersz\nnastępny"},
        {"&amp;lt;", "&lt;"},               // a decoded "&" is not read again
        {"&amp;amp;", "&amp;"},
        {"Kowalski & Syn", "Kowalski - Syn"},
        {"&nbsp;&#261;", "-nbsp;-#261;"},
        {"&", "-"},
        {"&amp", "-amp"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlUnescape(c.in), c.out) << c.in;

    // The round trip holds because escaping turns both bare ampersands into &amp; first, so none
    // is left to be replaced by "-".
    const std::string text = "R&D <\"Żółw\"> & więcej";
    EXPECT_EQ(XmlUnescape(XmlEscape(text)), text);
}

TEST(XmlText, DecodeReferencesOfATextEscapedOnceMore)
{
    struct Case { const char* in; const char* out; };
    // Unlike XmlUnescape, whatever cannot be decoded stays as written. Decimal 322 and hex 142 are
    // the same letter, but the "x" must be lower case. Zero, control codes other than tab, line
    // feed and return, surrogates, values above 10FFFF and numbers too big for 32 bits remain
    // text.
    const Case cases[] = {
        {"a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;", "a & b <c> \"d\" 'e'"},
        {"Nieprawid&#322;owe has&#x142;o &#X142;", "Nieprawidłowe hasło &#X142;"},
        {"&#128512; &#x1F600;", "\xF0\x9F\x98\x80 \xF0\x9F\x98\x80"},
        {"&amp;lt;", "&lt;"},               // one pass
        {"&amp;#322;", "&#322;"},
        {"A & B &nbsp; &amp &#; &#x; &#12a; &", "A & B &nbsp; &amp &#; &#x; &#12a; &"},
        {"&#0; &#8; &#xD800; &#x110000; &#99999999999;", "&#0; &#8; &#xD800; &#x110000; &#99999999999;"},
        {"&#9;&#10;&#13;", "\t\n\r"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlDecodeReferences(c.in), c.out) << c.in;
}

TEST(XmlText, BreakLinesBetweenTags)
{
    // A CRLF goes in just where ">" directly meets "<". Text or even one space between two tags
    // keeps them on the same line, as the next case shows.
    EXPECT_EQ(XmlBreakLines("<a><b>x</b></a>"), "<a>\r\n<b>x</b>\r\n</a>");
    EXPECT_EQ(XmlBreakLines("<a> <b/></a>"), "<a> <b/>\r\n</a>");
    EXPECT_EQ(XmlBreakLines(""), "");
}

TEST(XmlText, TagValuePrefersTheStartTagWithoutAttributes)
{
    struct Case { const char* xml; const char* tag; const char* out; };
    // A start tag with attributes counts only when no bare one exists, so "drugi" wins over the
    // earlier "pierwszy". The whole name must match, prefix included. A self-closing tag is not
    // paired with a later stray end tag, and inner markup is returned undecoded. Absent, unclosed
    // and empty elements all give "", so callers cannot tell them apart.
    const Case cases[] = {
        {"<a><b>1</b></a>", "b", "1"},
        {"<b id=\"1\">pierwszy</b><b>drugi</b>", "b", "drugi"},
        {"<b id=\"1\">pierwszy</b><c/>", "b", "pierwszy"},
        {"<b\n  id=\"1\">wiersz</b>", "b", "wiersz"},
        {"<bb>nie</bb><b>tak</b>", "b", "tak"},
        {"<bb x=\"1\">nie</bb>", "b", ""},
        {"<b/>", "b", ""},
        {"<b id=\"1\"/><x>y</x></b>", "b", ""},
        {"<b>bez końca", "b", ""},
        {"<a>x</a>", "b", ""},
        {"<b></b>", "b", ""},
        {"<b>a<c>d</c></b>", "b", "a<c>d</c>"},
        {"<ns:b>z prefiksem</ns:b>", "b", ""},
        {"<ns:b>z prefiksem</ns:b>", "ns:b", "z prefiksem"},
        {"<b>1</b>", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlTagValue(c.xml, c.tag), c.out) << c.xml << " / " << c.tag;
}

TEST(XmlText, TagValueWithPrefix)
{
    // Status carries an attribute and Kod does not, so the prefixed lookup meets both forms of
    // start tag.
    const std::string soap =
        "<soap:Envelope xmlns:soap=\"s\"><soap:Body><ns2:Status xmlns:ns2=\"x\">OK</ns2:Status>"
        "<ns2:Kod>7</ns2:Kod></soap:Body></soap:Envelope>";
    struct Case { std::string xml; const char* prefix; const char* tag; const char* out; };
    // "?" accepts any prefix or none. A named prefix falls back to the bare tag, but not to
    // another prefix: ns3 finds "<Kod>" yet not "<ns2:Kod>". Text such as "a:Kod" inside an
    // element is no tag and is skipped.
    const Case cases[] = {
        {soap, "ns2", "Kod", "7"},
        {soap, "ns2", "Status", "OK"},
        {soap, "?", "Status", "OK"},
        {soap, "?", "Kod", "7"},
        {soap, "ns3", "Kod", ""},
        {"<Kod>9</Kod>", "ns3", "Kod", "9"},  // falls back to the plain tag
        {"<Kod>9</Kod>", "?", "Kod", "9"},
        {"<Kod>9</Kod>", "", "Kod", "9"},
        {"<a:Kody>1</a:Kody><b:Kod>2</b:Kod>", "?", "Kod", "2"},
        {"<x>a:Kod</x><p:Kod>3</p:Kod>", "?", "Kod", "3"},
        {soap, "?", "Brak", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlTagValueNS(c.xml, c.prefix, c.tag), c.out) << c.prefix << ":" << c.tag;
}

TEST(XmlText, AttributeValueOfTheFirstStartTag)
{
    // The spaces around "=" after kod must be tolerated, and xkod sits there as a name that merely
    // ends in kod. ns:Wynik comes before Wynik, so a search ignoring prefixes would return "OK"
    // instead of "plain".
    const std::string xml =
        "<root><Pozycja nr=\"1\" kod = \"A1\" xkod=\"zly\"/><Pozycja nr=\"2\"/>"
        "<ns:Wynik status=\"OK\" opis=\"\"/><Wynik status=\"plain\"/></root>";
    struct Case { const char* tag; const char* attr; const char* out; };
    const Case cases[] = {
        {"Pozycja", "nr", "1"},
        {"Pozycja", "kod", "A1"},
        {"<Pozycja", "nr", "1"},
        {"Pozycja", "brak", ""},
        {"Pozycja", "od", ""},       // only a whole attribute name counts
        {"Wynik", "status", "plain"},
        {"ns:Wynik", "status", "OK"},
        {"ns:Wynik", "opis", ""},
        {"Brak", "nr", ""},
        {"root", "nr", ""},          // attributes of later elements are not this tag's
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlAttrValue(xml, c.tag, c.attr), c.out) << c.tag << "@" << c.attr;

    EXPECT_EQ(XmlAttrValueNS(xml, "ns", "Wynik", "status"), "OK");
    // An unknown prefix falls back to the tag without one, as with element values.
    EXPECT_EQ(XmlAttrValueNS(xml, "zz", "Wynik", "status"), "plain");
    EXPECT_EQ(XmlAttrValueNS(xml, "", "Pozycja", "nr"), "1");
    EXPECT_EQ(XmlAttrValue("<a x=\"bez końca", "a", "x"), "");
}

TEST(XmlText, InsertAfterEndTagAndRemoveElement)
{
    // The insertion follows the first end tag alone. A self-closing element has no end tag, so the
    // text in the next case comes back unchanged.
    EXPECT_EQ(InsertAfterEndTag("<a><b>1</b><b>2</b></a>", "b", "<c/>"), "<a><b>1</b><c/><b>2</b></a>");
    EXPECT_EQ(InsertAfterEndTag("<a><b/></a>", "b", "<c/>"), "<a><b/></a>");
    EXPECT_EQ(InsertAfterEndTag("<a></a>", "a", "!"), "<a></a>!");

    struct Case { const char* xml; const char* tag; const char* out; };
    // Removal takes the first element whose start tag has no attributes. When its end tag is
    // absent, everything from the start tag to the end of the text goes: "<a><b>bez końca<c/>"
    // shrinks to "<a>".
    const Case cases[] = {
        {"<a><b>1</b><c/><b>2</b></a>", "b", "<a><c/><b>2</b></a>"},
        {"<a><b x=\"1\">1</b></a>", "b", "<a><b x=\"1\">1</b></a>"},
        {"<a><b>bez końca<c/>", "b", "<a>"},
        {"<a><c/></a>", "b", "<a><c/></a>"},
        {"<b></b>", "b", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveXmlElement(c.xml, c.tag), c.out) << c.xml;
}

// The tests reach libxml2 through qelcore's link only, without its include
// folder; these are its documented C entry points.
struct _xmlDoc;
extern "C" {
// The caller owns the returned document and frees it with xmlFreeDoc. Nodes reached from it belong
// to it and die with it.
_xmlDoc* xmlReadMemory(const char* buffer, int size, const char* url, const char* encoding, int options);
void xmlFreeDoc(_xmlDoc* doc);
_xmlNode* xmlDocGetRootElement(const _xmlDoc* doc);
_xmlNode* xmlFirstElementChild(_xmlNode* parent);
_xmlNode* xmlNextElementSibling(_xmlNode* node);
}

namespace {

// Frees the tree on every way out of the test, including the early return of a failed ASSERT.
struct DocDeleter {
    void operator()(_xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// Same value as libxml2's XML_PARSE_NONET, which forbids network access while parsing.
constexpr int kParseNoNet = 1 << 11;

} // namespace

TEST(XmlText, NodeByPathWalksChildElements)
{
    // The text before Data and the comment before Pozycje are there to be stepped over, since a
    // path counts elements alone.
    const std::string xml =
        "<r:Raport xmlns:r=\"urn:r\"><r:Naglowek>tekst<Data>2024-01-05</Data></r:Naglowek>"
        "<!-- Naglowek --><Pozycje><Pozycja>1</Pozycja><Pozycja>2</Pozycja></Pozycje></r:Raport>";
    std::unique_ptr<_xmlDoc, DocDeleter> doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "x.xml", nullptr, kParseNoNet));
    ASSERT_TRUE(doc);
    _xmlNode* root = xmlDocGetRootElement(doc.get());
    _xmlNode* naglowek = xmlFirstElementChild(root);
    _xmlNode* data = xmlFirstElementChild(naglowek);
    _xmlNode* pozycje = xmlNextElementSibling(naglowek);
    _xmlNode* pierwsza = xmlFirstElementChild(pozycje);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(pierwsza, nullptr);

    struct Case { const char* path; _xmlNode* node; };
    // Paths start below the root and do not name it, and an empty path is the root itself. A step
    // without a prefix matches a prefixed element, while a wrong prefix matches nothing. Among
    // equal siblings the first is returned.
    const Case cases[] = {
        {"Naglowek", naglowek},
        {"r:Naglowek", naglowek},
        {"Naglowek.Data", data},
        {"r:Naglowek.Data", data},
        {"Pozycje.Pozycja", pierwsza},
        {"", root},
        {"Pozycje.Brak", nullptr},
        {"Brak.Data", nullptr},
        {"x:Naglowek", nullptr},
        {"Data", nullptr},              // only children, not deeper elements
        {"Naglowek.Data.Dalej", nullptr},
    };
    // Both lookups must give the same node for each of these paths.
    for (const auto& c : cases) {
        EXPECT_EQ(XmlNodeByLocalPath(root, c.path), c.node) << c.path;
        EXPECT_EQ(XmlNodeByPath(root, c.path), c.node) << c.path;
    }
    EXPECT_EQ(XmlNodeByPath(nullptr, "a.b"), nullptr);
}

TEST(XmlText, CharacterDataKeepsOnlyWhatXmlCanHold)
{
    struct Case { const char* name; std::string in; std::string out; };
    const std::string r = "\xEF\xBF\xBD";   // U+FFFD
    // Forbidden but well-formed characters are dropped, while broken UTF-8 yields one U+FFFD per
    // byte: ED B0 80 would decode to the surrogate DC00, so it gives three. Literals are split
    // after hex escapes because a following "b" would be read as another hex digit, and the
    // explicit lengths 11 and 3 keep an embedded NUL from ending the string.
    const Case cases[] = {
        {"ControlsDropped", std::string("a\x01" "b\x08" "c\x0b" "d\x0c" "e\x1f" "f", 11), "abcdef"},
        {"NulDropped", std::string("a\0b", 3), "ab"},
        {"TabLineFeedReturnKept", "a\tb\nc\rd", "a\tb\nc\rd"},
        {"DeleteKept", "a\x7f" "b", "a\x7f" "b"},
        {"PolishKept", "Zażółć gęślą jaźń", "Zażółć gęślą jaźń"},
        {"FourByteKept", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"StrayContinuation", "a\x80" "b", "a" + r + "b"},
        {"CutAtTheEnd", "ab\xE2\x82", "ab" + r + r},
        {"Overlong", "\xC1\xBF", r + r},
        {"Surrogate", "\xED\xB0\x80", r + r + r},
        {"AboveUnicode", "\xF4\x90\x80\x80", r + r + r + r},
        {"Cp1250Bytes", "\xB9\xE6", r + r},
        {"NonCharactersDropped", "a\xEF\xBF\xBE" "b\xEF\xBF\xBF" "c", "abc"},
        {"ReplacementKept", r, r},
        {"Empty", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlCharacterData(c.in), c.out) << c.name;
}
