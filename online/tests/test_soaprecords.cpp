// The record runtime of the SOAP services through two dialects shaped as the
// services speak: one with prefixed elements in each record's namespace, the
// empty form <x/> and a strict reader; one with names, list wrappers taken
// from a registry, unprefixed elements, nil marks and a lenient reader.
#include "QelSoapRecords.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <functional>
#include <stdexcept>

using namespace qel;

namespace {

// xmlNodeGetContent joins the text of all descendants into a newly allocated buffer, which is
// copied and then released with xmlFree.
std::string Tekst(xmlNode* n)
{
    xmlChar* c = xmlNodeGetContent(n);
    std::string out = c ? reinterpret_cast<const char*>(c) : "";
    xmlFree(c);
    return out;
}

// Used for element text and attribute values alike, so quotes are escaped in both places, although
// only attributes need it.
void Escaped(std::string& out, const std::string& v)
{
    for (char c : v) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
}

// --- prefixed, strict ------------------------------------------------------------

enum class P { Brak, A, B };

// A dialect is a set of static rules passed to soap::ZapiszElement and soap::CzytajElement. Here
// the context handed to the naming functions is the namespace of the record being processed, so
// the prefix of a field changes with the record that holds it.
struct Kwalifikowany {
    using Przestrzen = P;
    using Kontekst = P;
    using Nazwa = soap::NazwaXml<P>;
    static constexpr P kBezPrzestrzeni = P::Brak;
    // The namespace for list items when the field names none: "punkty" holds b:punkt, while
    // "stale" passes P::A and holds a:punkt.
    static constexpr P kPozycjeList = P::B;
    // Records and wrappers without content are written as <pusty/> and <stale/>. An empty string
    // field still gets both tags, as in <nazwa></nazwa>.
    static constexpr bool kPustyKrotko = true;
    static constexpr bool kScisle = true;
    template <class R>
    static constexpr P KontekstRekordu()
    {
        return R::kNs;
    }
    static Nazwa NazwaPola(P ctx, const char* pole) { return {ctx, pole}; }
    // Attributes ignore the record's namespace and take the one given with the field: id stays
    // unprefixed and ref becomes b:ref.
    static Nazwa NazwaAtrybutu(P, const char* pole, P ns) { return {ns, pole}; }
    // A null name means the member has no item element of its own, so a vector passed to Pole is
    // written as repeated elements, as with tag.
    static Nazwa ElementListy(P, const char*) { return {P::Brak, nullptr}; }
    static void DopiszPrzedrostek(std::string& out, P ns) { out += ns == P::A ? "a:" : ns == P::B ? "b:" : ""; }
    // Returns references, so the strings are static and outlive the call.
    static const std::string& Uri(P ns)
    {
        static const std::string brak, a = "urn:a", b = "urn:b";
        return ns == P::A ? a : ns == P::B ? b : brak;
    }
    static void DopiszWartosc(std::string& out, const char*, const std::string& v) { Escaped(out, v); }
    static void DopiszWartosc(std::string& out, const char*, int v) { out += std::to_string(v); }
    static void DopiszAtrybut(std::string& out, const std::string& v) { Escaped(out, v); }
    static bool Nil(xmlNode*) { return false; }
    static void CzytajWartosc(xmlNode* n, std::string& v) { v = Tekst(n); }
    static void CzytajWartosc(xmlNode* n, int& v)
    {
        const std::string t = Tekst(n);
        char* end = nullptr;
        // The whole text must be a number. For "x1" strtol converts nothing and end stays on the
        // x, so the value is refused; empty text leaves end on the terminating zero and needs its
        // own test.
        v = static_cast<int>(std::strtol(t.c_str(), &end, 10));
        if (t.empty() || *end)
            throw std::runtime_error(std::string("liczba ") + reinterpret_cast<const char*>(n->name));
    }
    // This and the next function always throw, so a strict read ends at the first missing or
    // repeated element.
    [[noreturn]] static void Brak(const std::string& n) { throw std::runtime_error("brak " + n); }
    [[noreturn]] static void Powtorzony(const std::string& n) { throw std::runtime_error("powtórzony " + n); }
};

struct Punkt {
    static constexpr P kNs = P::B;
    std::string x;
    std::optional<int> y;
    // The visitor's type is a template parameter, so this one list of fields serves both writing
    // and reading. Its order is also the order in which the elements are written.
    template <class V>
    void Pola(V& v)
    {
        v.Pole("x", x);
        v.Pole("y", y);
    }
};

// Has no child elements, so it shows how a record is written when there is nothing to put between
// its tags.
struct Pusty {
    static constexpr P kNs = P::B;
    std::optional<std::string> id;
    template <class V>
    void Pola(V& v)
    {
        v.Atrybut("id", id);
    }
};

// The record has no namespace, so its own fields are unprefixed even though the element around
// them is a:w. Points inside it switch to b because Punkt declares that namespace.
struct Wiadomosc {
    static constexpr P kNs = P::Brak;
    std::optional<std::string> id;   // attribute
    std::optional<std::string> ref;  // attribute in B
    std::string nazwa;
    std::vector<std::string> tag;    // repeated
    std::vector<Punkt> punkty;       // wrapper "punkty" of "punkt" in B
    std::vector<Punkt> stale;        // wrapper "stale", required
    std::optional<Pusty> pusty;
    template <class V>
    void Pola(V& v)
    {
        v.Atrybut("id", id);
        v.Atrybut("ref", ref, P::B);
        v.Pole("nazwa", nazwa);
        v.Pole("tag", tag);
        // The flag says whether the wrapper is required. With false an empty list writes nothing
        // and its absence is accepted; with true on the next line, <stale/> is written even when
        // empty and a missing one is an error.
        v.Lista("punkty", "punkt", punkty, false);
        v.Lista("stale", "punkt", stale, true, P::A);
        v.Pole("pusty", pusty);
    }
};

// The caller supplies the outer element's name. The result uses prefixes without declaring them,
// so it can be parsed only inside a root that does, which Dokument provides.
std::string ZapiszKw(const Wiadomosc& w)
{
    std::string out;
    soap::ZapiszElement(Kwalifikowany{}, out, Kwalifikowany::Nazwa{P::A, "w"}, w);
    return out;
}

// The first element of the text, inside a root declaring both namespaces.
struct Dokument {
    explicit Dokument(const std::string& element)
    {
        const std::string text = "<r xmlns:a=\"urn:a\" xmlns:b=\"urn:b\" "
                                 "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" +
                                 element + "</r>";
        // XML_PARSE_NONET forbids network access during parsing. Malformed text gives a null
        // document, in which case the loop below does not run and element_ stays null.
        doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET);
        for (xmlNode* n = doc ? xmlDocGetRootElement(doc)->children : nullptr; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE) {
                element_ = n;
                break;
            }
    }
    // Freeing the document frees its nodes too, so element_ must not be used after this object is
    // gone.
    ~Dokument() { xmlFreeDoc(doc); }
    xmlDoc* doc = nullptr;
    xmlNode* element_ = nullptr;
};

template <class D, class T>
T Czytaj(const D& d, const std::string& element)
{
    Dokument doc(element);
    // Value-initialised, so fields that the text does not mention come back empty. The result owns
    // its data and remains valid after the document is freed on return.
    T out{};
    soap::CzytajElement(d, doc.element_, out);
    return out;
}

// --- registry names, unprefixed, lenient ----------------------------------------------

enum class Q { Brak, Kanal };

// Here the context is the record's type name, and names are looked up by type and member, as a
// registry would do. Nothing but the outer element is written with a prefix.
struct Rejestrowy {
    using Przestrzen = Q;
    using Kontekst = const char*;
    using Nazwa = soap::NazwaXml<Q>;
    static constexpr Q kBezPrzestrzeni = Q::Brak;
    static constexpr Q kPozycjeList = Q::Brak;
    static constexpr bool kPustyKrotko = false;
    static constexpr bool kScisle = false;
    template <class R>
    static constexpr const char* KontekstRekordu()
    {
        return R::kTyp;
    }
    // The registry: member renames and list items, by record type and member.
    static Nazwa NazwaPola(const char* typ, const char* pole)
    {
        // strcmp compares the characters; the two pointers may differ even when the names are
        // equal.
        if (!std::strcmp(typ, "Karta") && !std::strcmp(pole, "in_"))
            return {Q::Brak, "in"};
        return {Q::Brak, pole};
    }
    static Nazwa NazwaAtrybutu(const char* typ, const char* pole, Q) { return NazwaPola(typ, pole); }
    static Nazwa ElementListy(const char* typ, const char* pole)
    {
        // A name returned here turns the vector into a wrapper with items: Pozycje holds Pozycja
        // elements. Uwagi has no entry, so its values are repeated without a wrapper.
        if (!std::strcmp(typ, "Karta") && !std::strcmp(pole, "Pozycje"))
            return {Q::Brak, "Pozycja"};
        return {Q::Brak, nullptr};
    }
    static void DopiszPrzedrostek(std::string& out, Q ns)
    {
        if (ns == Q::Kanal)
            out += "k:";
    }
    // Gives the empty URI for every namespace, Kanal included. The outer element is handed to the
    // reader as a node, so its namespace does not have to be matched here.
    static const std::string& Uri(Q)
    {
        static const std::string brak;
        return brak;
    }
    static void DopiszWartosc(std::string& out, const char*, const std::string& v) { Escaped(out, v); }
    static void DopiszAtrybut(std::string& out, const std::string& v) { Escaped(out, v); }
    static bool Nil(xmlNode* n)
    {
        // The attribute is looked up by namespace, so the prefix used in the text does not matter.
        // A missing attribute gives null, which counts as not nil.
        xmlChar* v = xmlGetNsProp(n, BAD_CAST "nil", BAD_CAST "http://www.w3.org/2001/XMLSchema-instance");
        const bool nil = v && std::strcmp(reinterpret_cast<const char*>(v), "true") == 0;
        xmlFree(v);
        return nil;
    }
    static void CzytajWartosc(xmlNode* n, std::string& v) { v = Tekst(n); }
    // Unlike their strict counterparts, this function and the next return, so reading carries on
    // after a missing or repeated element.
    static void Brak(const std::string&) {}
    static void Powtorzony(const std::string&) {}
};

struct Wpis {
    static constexpr const char* kTyp = "Wpis";
    std::string Kod;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("Kod", Kod);
    }
};

// The wrapping types decide how emptiness is written. A plain unique_ptr always gets an element,
// marked nil when null. An optional unique_ptr has three states: left out, present as nil, and
// present with content.
struct Karta {
    static constexpr const char* kTyp = "Karta";
    std::optional<std::string> NrRef;                 // attribute
    std::string Opis;
    std::unique_ptr<Wpis> in_;                        // written "in"; nil when empty
    std::vector<Wpis> Pozycje;                        // wrapper of "Pozycja"
    std::optional<std::vector<std::string>> Uwagi;    // repeated, present when any
    std::optional<std::unique_ptr<Wpis>> Dodatek;
    template <class V>
    void Pola(V& v)
    {
        v.Atrybut("NrRef", NrRef);
        v.Pole("Opis", Opis);
        v.Pole("in_", in_);
        v.Pole("Pozycje", Pozycje);
        v.Pole("Uwagi", Uwagi);
        v.Pole("Dodatek", Dodatek);
    }
};

std::string ZapiszRj(const Karta& k)
{
    std::string out;
    soap::ZapiszElement(Rejestrowy{}, out, Rejestrowy::Nazwa{Q::Kanal, "karta"}, k);
    return out;
}

} // namespace

// Each case writes a record, compares the text, reads it back and writes it again. Equal text the
// second time shows that nothing was lost, without needing an equality operator on the records.
TEST(SoapRecords, PrefixedDialectWritesEachFieldInItsRecordsNamespaceAndReadsItBack)
{
    struct Case {
        const char* name;
        std::function<void(Wiadomosc&)> fill;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"required fields only", [](Wiadomosc& w) { w.nazwa = "x"; },
         "<a:w><nazwa>x</nazwa><stale/></a:w>"},
        {"attributes, escaping, repeated and wrapped items",
         [](Wiadomosc& w) {
             w.id = "1\"";
             w.ref = "r";
             w.nazwa = "a<b&c";
             w.tag = {"t1", "t2"};
             // The first point has y and the second does not, so the second is written without a
             // b:y element.
             w.punkty = {Punkt{"p", 5}, Punkt{"q", std::nullopt}};
             // Zero is a value and not an absence, so <b:y>0</b:y> is written.
             w.stale = {Punkt{"s", 0}};
             // The optional is set but the record inside is empty, which gives <pusty/>; an unset
             // optional writes nothing.
             w.pusty = Pusty{};
         },
         "<a:w id=\"1&quot;\" b:ref=\"r\"><nazwa>a&lt;b&amp;c</nazwa><tag>t1</tag><tag>t2</tag>"
         "<punkty><b:punkt><b:x>p</b:x><b:y>5</b:y></b:punkt><b:punkt><b:x>q</b:x></b:punkt></punkty>"
         "<stale><a:punkt><b:x>s</b:x><b:y>0</b:y></a:punkt></stale><pusty/></a:w>"},
        {"an empty record with an attribute",
         [](Wiadomosc& w) {
             w.nazwa = "";
             w.pusty = Pusty{"7"};
         },
         "<a:w><nazwa></nazwa><stale/><pusty id=\"7\"/></a:w>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wiadomosc w;
        c.fill(w);
        const std::string text = ZapiszKw(w);
        EXPECT_EQ(text, c.expected);
        // Unqualified children of an element in a: the root's default namespace is none.
        const Wiadomosc back = Czytaj<Kwalifikowany, Wiadomosc>(Kwalifikowany{}, text);
        EXPECT_EQ(ZapiszKw(back), c.expected);
    }
}

// Each text has a single defect, so the expected message identifies the rule that caught it.
TEST(SoapRecords, StrictReaderRefusesMissingRepeatedAndBadValues)
{
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // An element in the wrong namespace does not count as the field, so b:nazwa is reported as a
    // missing nazwa. An optional element may be absent but not repeated. The bad number shows that
    // the checks reach into list items.
    const std::vector<Case> cases = {
        {"required element missing", "<a:w><stale/></a:w>", "brak nazwa"},
        {"required element repeated", "<a:w><nazwa>a</nazwa><nazwa>b</nazwa><stale/></a:w>", "powtórzony nazwa"},
        {"element in another namespace", "<a:w><b:nazwa>a</b:nazwa><stale/></a:w>", "brak nazwa"},
        {"required wrapper missing", "<a:w><nazwa>a</nazwa></a:w>", "brak stale"},
        {"optional element repeated", "<a:w><nazwa>a</nazwa><stale/><pusty/><pusty/></a:w>", "powtórzony pusty"},
        {"bad number in an item",
         "<a:w><nazwa>a</nazwa><stale><a:punkt><b:x>s</b:x><b:y>x1</b:y></a:punkt></stale></a:w>", "liczba y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Czytaj<Kwalifikowany, Wiadomosc>(Kwalifikowany{}, c.text);
            ADD_FAILURE() << "read without an error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

// A round trip like the one for the prefixed dialect, with attention to the difference between
// absent, empty and nil.
TEST(SoapRecords, RegistryDialectWritesRenamesWrappersAndNilAndReadsThemBack)
{
    struct Case {
        const char* name;
        std::function<void(Karta&)> fill;
        std::string expected;
    };
    // With nothing set, NrRef, Uwagi and Dodatek are left out because they are optional, while
    // Opis and Pozycje appear empty and the null record "in" is marked nil. Calling emplace() on
    // Dodatek sets the optional with a null pointer inside, which is then written as nil.
    const std::vector<Case> cases = {
        {"nothing set: the nil record and the empty wrapper", [](Karta&) {},
         "<k:karta><Opis></Opis><in xsi:nil=\"true\"/><Pozycje></Pozycje></k:karta>"},
        {"everything set",
         [](Karta& k) {
             k.NrRef = "n&1";
             k.Opis = "o";
             k.in_ = std::make_unique<Wpis>(Wpis{"i"});
             k.Pozycje = {Wpis{"1"}, Wpis{"2"}};
             k.Uwagi = std::vector<std::string>{"u1", "u2"};
             k.Dodatek = std::make_unique<Wpis>(Wpis{"d"});
         },
         "<k:karta NrRef=\"n&amp;1\"><Opis>o</Opis><in><Kod>i</Kod></in>"
         "<Pozycje><Pozycja><Kod>1</Kod></Pozycja><Pozycja><Kod>2</Kod></Pozycja></Pozycje>"
         "<Uwagi>u1</Uwagi><Uwagi>u2</Uwagi><Dodatek><Kod>d</Kod></Dodatek></k:karta>"},
        {"an optional null record is written nil", [](Karta& k) { k.Dodatek.emplace(); },
         "<k:karta><Opis></Opis><in xsi:nil=\"true\"/><Pozycje></Pozycje><Dodatek xsi:nil=\"true\"/></k:karta>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Karta k;
        c.fill(k);
        const std::string text = ZapiszRj(k);
        EXPECT_EQ(text, c.expected);
        // Dokument declares a, b and xsi but not k, so the declaration is spliced into the opening
        // tag. The text skipped is just "<k:karta", which keeps any attributes that follow it.
        const std::string declared = "<k:karta xmlns:k=\"urn:k\"" + text.substr(std::strlen("<k:karta"));
        const Karta back = Czytaj<Rejestrowy, Karta>(Rejestrowy{}, declared);
        EXPECT_EQ(ZapiszRj(back), c.expected);
    }
}

// The text leaves out NrRef and Pozycje, repeats Opis, marks three elements nil and adds the
// unknown Obcy. None of that raises an error in this dialect.
TEST(SoapRecords, LenientReaderKeepsMissingFieldsEmptyTakesTheFirstOfRepeatedAndReadsNilEmpty)
{
    const Karta k = Czytaj<Rejestrowy, Karta>(
        Rejestrowy{}, "<karta><Opis>pierwszy</Opis><Opis>drugi</Opis><in xsi:nil=\"true\"/>"
                      "<Uwagi xsi:nil=\"true\"/><Dodatek xsi:nil=\"true\"/><Obcy>x</Obcy></karta>");
    EXPECT_FALSE(k.NrRef.has_value());
    EXPECT_EQ(k.Opis, "pierwszy");
    EXPECT_EQ(k.in_, nullptr);
    EXPECT_TRUE(k.Pozycje.empty());
    ASSERT_TRUE(k.Uwagi.has_value());
    // A nil element of a repeated field still counts as one item, with an empty string as its
    // value.
    EXPECT_EQ(*k.Uwagi, std::vector<std::string>{""});
    // The element was there, so the optional is set, and nil leaves the pointer inside it null.
    ASSERT_TRUE(k.Dodatek.has_value());
    EXPECT_EQ(*k.Dodatek, nullptr);

    // An optional list with no element stays absent.
    const Karta bez = Czytaj<Rejestrowy, Karta>(Rejestrowy{}, "<karta><Pozycje/></karta>");
    // An absent element leaves the optional unset, in contrast to the nil elements above, which
    // set it.
    EXPECT_FALSE(bez.Uwagi.has_value());
    EXPECT_FALSE(bez.Dodatek.has_value());
    EXPECT_EQ(bez.Opis, "");
    EXPECT_TRUE(bez.Pozycje.empty());
}
