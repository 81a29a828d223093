// Writing the requests (golden bodies, each checked against the channel's
// published description) and reading canned responses.
#include "zus_2021.h"

#include "support/ZusSchemas.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qel;
using namespace qel::zus;

namespace {

// Builds the document record that the validate and send requests carry. An empty nrRef leaves
// NrRef unassigned instead of assigning empty text, and that difference decides whether the NrRef
// attribute is written at all. The text goes into the KEDU field of a KEDU record, which is why
// the golden bodies show two nested KEDU elements around each document.
std::unique_ptr<docTypeRef_Dokument2> Dok2(const std::string& nrRef, const std::string& kedu)
{
    auto d = std::make_unique<docTypeRef_Dokument2>();
    if (!nrRef.empty())
        d->NrRef = nrRef;
    d->KEDU = std::make_unique<docTypeRef_KEDU2>();
    d->KEDU->KEDU = kedu;
    return d;
}
// By-value form for the requests that keep their documents in a vector. The record is moved out of
// the temporary pointer, which lives until the end of the return expression, so the moved-from
// object is released only after the result exists.
docTypeRef_Dokument2 Dok2V(const std::string& nrRef, const std::string& kedu) { return std::move(*Dok2(nrRef, kedu)); }

// Same rules as Dok2, for the separate document type used by the Oryginal and Kopia halves of a
// nadajSeriaNumerZla pair.
std::unique_ptr<docTypeRef_Dokument> Dok(const std::string& nrRef, const std::string& kedu)
{
    auto d = std::make_unique<docTypeRef_Dokument>();
    if (!nrRef.empty())
        d->NrRef = nrRef;
    d->KEDU = std::make_unique<docTypeRef_KEDU>();
    d->KEDU->KEDU = kedu;
    return d;
}

// Turns a written body into a complete SOAP text. The bodies use the prefixes zus: and, for nil,
// xsi: without declaring them, so they are fragments that can be parsed or validated only inside
// this envelope. Default-constructed channel settings are enough here because just the namespaces
// are taken from them.
std::string Envelope(const std::string& body)
{
    SoapRequest r;
    r.Namespaces = ZusNamespaces(ZusKanalUstawienia{});
    r.BodyXml = body;
    return SoapClient::Envelope(r);
}

// A signed document with markup, an ampersand, a carriage return and Polish letters.
const std::string kSigned1 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KEDU wersja=\"5.5\"><a>Zażółć &amp; \"ja\"</a></KEDU>";
// Contains entities of its own, so escaping has to act on the ampersand as well: &lt; must travel
// as &amp;lt;. If existing entities were left as they are, the receiver would unescape one level
// too many and get a different document.
const std::string kSigned2 = "<KEDU><b>kopia &lt;1&gt;</b></KEDU>";

// One request with the exact body it must produce. The expected text is computed while the list is
// being built, but write runs later, inside the test loop, so a writing error appears under its
// own case.
struct Golden {
    // Shown in failure messages only. It may carry a remark after the operation name, so it must
    // not be passed to ZapiszZadanie as the operation.
    const char* name;
    std::function<std::string()> write;
    std::string expected;
};

// Builds the cases for the session, document and cancellation requests. Expected bodies are
// written out by hand, not derived from the writer, so a change in element order, escaping or
// omission of fields shows up as a text difference. A new case also has to pass validation in the
// test that walks this list.
std::vector<Golden> GoldenCases()
{
    std::vector<Golden> g;
    // A request without fields is written as an opening and a closing tag, not as a self-closed
    // element. The self-closed form appears in these bodies together with xsi:nil.
    g.push_back({"pobierzOswiadczenie", [] { return ZapiszZadanie("pobierzOswiadczenie", pobierzOswiadczenie{}); },
                 "<zus:pobierzOswiadczenie></zus:pobierzOswiadczenie>"});
    g.push_back({"zalogujPodpisem",
                 [] {
                     zalogujPodpisem r;
                     // The declaration is itself XML but travels as text, so its angle brackets
                     // and the bare ampersand must all be escaped. Otherwise it would become child
                     // elements of PodpisaneOswiadczenie, and the & would make the body malformed.
                     r.PodpisaneOswiadczenie = "<Oswiadczenie>Tak & nie</Oswiadczenie>";
                     r.MetodaWeryfikacji = MetodaUwierzytelnienia::ePuap;
                     return ZapiszZadanie("zalogujPodpisem", r);
                 },
                 "<zus:zalogujPodpisem><PodpisaneOswiadczenie>&lt;Oswiadczenie&gt;Tak &amp; nie&lt;/Oswiadczenie&gt;"
                 "</PodpisaneOswiadczenie><MetodaWeryfikacji>ePuap</MetodaWeryfikacji></zus:zalogujPodpisem>"});
    g.push_back({"pobierzUprawnieniaNaDzien",
                 [] {
                     pobierzUprawnieniaNaDzien r;
                     r.IdSesji = "S3sja01";
                     // The date is written as year, month, day with leading zeros and no time
                     // part: 2024, 3, 5 becomes 2024-03-05.
                     r.Data = EncodeDate(2024, 3, 5);
                     return ZapiszZadanie("pobierzUprawnieniaNaDzien", r);
                 },
                 "<zus:pobierzUprawnieniaNaDzien><IdSesji>S3sja01</IdSesji><Data>2024-03-05</Data>"
                 "</zus:pobierzUprawnieniaNaDzien>"});
    g.push_back({"usunSesje",
                 [] {
                     usunSesje r;
                     r.IdSesji = "S3sja01";
                     return ZapiszZadanie("usunSesje", r);
                 },
                 "<zus:usunSesje><IdSesji>S3sja01</IdSesji></zus:usunSesje>"});
    g.push_back({"pobierzIdentyfikatorDokumentu",
                 [] {
                     pobierzIdentyfikatorDokumentu r;
                     r.IdSesji = "S3sja01";
                     // The count is held as a Decimal yet must appear as a plain whole number, 12,
                     // with no decimal point or trailing zeros.
                     r.IloscIdentyfikatorow = Decimal(12, 0);
                     return ZapiszZadanie("pobierzIdentyfikatorDokumentu", r);
                 },
                 "<zus:pobierzIdentyfikatorDokumentu><IdSesji>S3sja01</IdSesji>"
                 "<IloscIdentyfikatorow>12</IloscIdentyfikatorow></zus:pobierzIdentyfikatorDokumentu>"});
    g.push_back({"pobierzSeriaNumerZla",
                 [] {
                     pobierzSeriaNumerZla r;
                     // The field in_ is written as element in, without the underscore. The record
                     // has to be created first: left null, it is written as nil, which the test of
                     // optional fields checks separately.
                     r.in_ = std::make_unique<Kom_PobierzSeriaNumerZla_We>();
                     for (int i = 1; i <= 5; ++i) {
                         KolekcjaPaczekDokumentowZla p;
                         p.Oryginal = std::make_unique<Dokument>();
                         p.Oryginal->idDokumentu = "O" + std::to_string(i);
                         p.Kopia = std::make_unique<Dokument>();
                         p.Kopia->idDokumentu = "K" + std::to_string(i);
                         r.in_->KolekcjaPaczekDokumentowZla.push_back(std::move(p));
                     }
                     // In this record the session identifier is a member of the inner record,
                     // starts with a small letter and comes after the packages, unlike the IdSesji
                     // that opens most of the other requests. XML names are case-sensitive, so the
                     // two spellings are not interchangeable.
                     r.in_->idSesji = "S3sja01";
                     return ZapiszZadanie("pobierzSeriaNumerZla", r);
                 },
                 [] {
                     // Built by a loop that mirrors the one filling the request: pass 1 gives O1
                     // and K1, pass 5 gives O5 and K5. SeriaNumer is not assigned in the request
                     // yet appears as an empty element, because it is a required text and required
                     // texts are written even when empty.
                     std::string s = "<zus:pobierzSeriaNumerZla><in>";
                     for (int i = 1; i <= 5; ++i)
                         s += "<KolekcjaPaczekDokumentowZla><Oryginal><idDokumentu>O" + std::to_string(i) +
                              "</idDokumentu></Oryginal><Kopia><idDokumentu>K" + std::to_string(i) +
                              "</idDokumentu></Kopia><SeriaNumer></SeriaNumer></KolekcjaPaczekDokumentowZla>";
                     return s + "<idSesji>S3sja01</idSesji></in></zus:pobierzSeriaNumerZla>";
                 }()});
    g.push_back({"nadajSeriaNumerZla",
                 [] {
                     nadajSeriaNumerZla r;
                     r.IdSesji = "S3sja01";
                     docTypeRef_ParaDokumentowZla a;
                     // NrRef becomes an attribute in the start tag, not a child element. It can
                     // sit on the pair and on each of its two documents independently.
                     a.NrRef = "P1";
                     a.Oryginal = Dok("1", "<o/>");
                     a.Kopia = Dok("2", "<k/>");
                     docTypeRef_ParaDokumentowZla b;
                     // The second pair carries no NrRef on the pair or on its documents. The
                     // expected body then has bare ParaDokumentow, Oryginal and Kopia tags, which
                     // shows that an unassigned reference is left out and not written as an empty
                     // attribute.
                     b.Oryginal = Dok("", "<o2/>");
                     b.Kopia = Dok("", "<k2/>");
                     r.ParaDokumentow.push_back(std::move(a));
                     r.ParaDokumentow.push_back(std::move(b));
                     return ZapiszZadanie("nadajSeriaNumerZla", r);
                 },
                 "<zus:nadajSeriaNumerZla><IdSesji>S3sja01</IdSesji>"
                 "<ParaDokumentow NrRef=\"P1\"><Oryginal NrRef=\"1\"><KEDU><KEDU>&lt;o/&gt;</KEDU></KEDU></Oryginal>"
                 "<Kopia NrRef=\"2\"><KEDU><KEDU>&lt;k/&gt;</KEDU></KEDU></Kopia></ParaDokumentow>"
                 "<ParaDokumentow><Oryginal><KEDU><KEDU>&lt;o2/&gt;</KEDU></KEDU></Oryginal>"
                 "<Kopia><KEDU><KEDU>&lt;k2/&gt;</KEDU></KEDU></Kopia></ParaDokumentow></zus:nadajSeriaNumerZla>"});
    g.push_back({"walidujDokumenty",
                 [] {
                     walidujDokumenty r;
                     r.IdSesji = "S3sja01";
                     // Uses the value other than Biezacy, which is what a request writes when Tryb
                     // is left alone, so this case proves that the assigned value reaches the
                     // body.
                     r.Tryb = TrybWystawianiaEnumeracja::Alternatywny;
                     docTypeRef_ListaDokumentow list;
                     list.push_back(Dok2V("1", "<a/>"));
                     list.push_back(Dok2V("2", "<b/>"));
                     list.push_back(Dok2V("3", "<c/>"));
                     // The list is assigned as a whole and written as one ListaDokumentow element
                     // with a Dokument for each entry, in list order. The single Dokument field of
                     // the same request stays unassigned and therefore leaves no element behind.
                     r.ListaDokumentow = std::move(list);
                     return ZapiszZadanie("walidujDokumenty", r);
                 },
                 "<zus:walidujDokumenty><IdSesji>S3sja01</IdSesji><Tryb>Alternatywny</Tryb><ListaDokumentow>"
                 "<Dokument NrRef=\"1\"><KEDU><KEDU>&lt;a/&gt;</KEDU></KEDU></Dokument>"
                 "<Dokument NrRef=\"2\"><KEDU><KEDU>&lt;b/&gt;</KEDU></KEDU></Dokument>"
                 "<Dokument NrRef=\"3\"><KEDU><KEDU>&lt;c/&gt;</KEDU></KEDU></Dokument>"
                 "</ListaDokumentow></zus:walidujDokumenty>"});
    g.push_back({"wyslijDokumenty",
                 [] {
                     wyslijDokumenty r;
                     r.IdSesji = "S3sja01";
                     r.Tryb = TrybWystawianiaEnumeracja::Biezacy;
                     // The documents repeat directly under the operation element, with no list
                     // element around them, in contrast to walidujDokumenty. The two texts
                     // alternate so that a document written in the wrong place would change the
                     // body.
                     r.Dokument.push_back(Dok2V("1", kSigned1));
                     r.Dokument.push_back(Dok2V("2", kSigned2));
                     r.Dokument.push_back(Dok2V("3", kSigned1));
                     r.Dokument.push_back(Dok2V("4", kSigned2));
                     return ZapiszZadanie("wyslijDokumenty", r);
                 },
                 [] {
                     // The carriage return is written as the reference &#xD; while the line feed
                     // stays raw. An XML parser turns a literal CR LF pair into a single LF, which
                     // would alter the signed text, but a character reference survives. Quotes
                     // need no escaping in element text, and the &amp; already in the document
                     // becomes &amp;amp;.
                     const std::string e1 = "&lt;?xml version=\"1.0\" encoding=\"UTF-8\"?&gt;&#xD;\n&lt;KEDU wersja=\"5.5\"&gt;"
                                            "&lt;a&gt;Zażółć &amp;amp; \"ja\"&lt;/a&gt;&lt;/KEDU&gt;";
                     const std::string e2 = "&lt;KEDU&gt;&lt;b&gt;kopia &amp;lt;1&amp;gt;&lt;/b&gt;&lt;/KEDU&gt;";
                     std::string s = "<zus:wyslijDokumenty><IdSesji>S3sja01</IdSesji><Tryb>Biezacy</Tryb>";
                     // Odd positions take the first text and even ones the second, matching the
                     // order of the pushes: 1 and 3 are kSigned1, 2 and 4 are kSigned2.
                     for (int i = 1; i <= 4; ++i)
                         s += "<Dokument NrRef=\"" + std::to_string(i) + "\"><KEDU><KEDU>" + (i % 2 ? e1 : e2) +
                              "</KEDU></KEDU></Dokument>";
                     return s + "</zus:wyslijDokumenty>";
                 }()});
    g.push_back({"pobierzUppDlaDokumentu",
                 [] {
                     pobierzUppDlaDokumentu r;
                     r.IdSesji = "S3sja01";
                     r.RodzajDokumentu = RodzajDokumentuEnumeracja::AZLA;
                     // A nested record given by pointer: it must be created before its fields are
                     // set, and its element then holds the series and the number as two separate
                     // children.
                     r.SeriaNumerZla = std::make_unique<docTypeRef_SeriaNumerZla>();
                     r.SeriaNumerZla->Seria = "ZX";
                     r.SeriaNumerZla->Numer = "1234567";
                     return ZapiszZadanie("pobierzUppDlaDokumentu", r);
                 },
                 "<zus:pobierzUppDlaDokumentu><IdSesji>S3sja01</IdSesji><RodzajDokumentu>AZLA</RodzajDokumentu>"
                 "<SeriaNumerZla><Seria>ZX</Seria><Numer>1234567</Numer></SeriaNumerZla></zus:pobierzUppDlaDokumentu>"});
    g.push_back({"pobierzSlownikPrzyczynAnulowania",
                 [] {
                     pobierzSlownikPrzyczynAnulowania r;
                     r.IdSesji = "S3sja01";
                     return ZapiszZadanie("pobierzSlownikPrzyczynAnulowania", r);
                 },
                 "<zus:pobierzSlownikPrzyczynAnulowania><IdSesji>S3sja01</IdSesji>"
                 "</zus:pobierzSlownikPrzyczynAnulowania>"});
    g.push_back({"notyfikujAnulowanieZla",
                 [] {
                     notyfikujAnulowanieZla r;
                     r.IdSesji = "S3sja01";
                     r.DaneNotyfikacji = std::make_unique<docTypeRef_NotyfikujAnulowanieZlaIn>();
                     // Two numbers under one series show that each certificate gets its own
                     // SeriaNumerZla element, repeated directly inside DaneNotyfikacji in the
                     // order added.
                     for (const char* n : {"1234567", "7654321"}) {
                         docTypeRef_SeriaNumerZla s;
                         s.Seria = "ZX";
                         s.Numer = n;
                         r.DaneNotyfikacji->SeriaNumerZla.push_back(std::move(s));
                     }
                     // Polish letters are expected as they stand, in the encoding of this source,
                     // and not as numeric character references.
                     r.DaneNotyfikacji->MiejsceWykonywaniaZawodu = "Kraków";
                     r.DaneNotyfikacji->DodatkoweInformacje = "B, Błąd w danych";
                     return ZapiszZadanie("notyfikujAnulowanieZla", r);
                 },
                 "<zus:notyfikujAnulowanieZla><IdSesji>S3sja01</IdSesji><DaneNotyfikacji>"
                 "<SeriaNumerZla><Seria>ZX</Seria><Numer>1234567</Numer></SeriaNumerZla>"
                 "<SeriaNumerZla><Seria>ZX</Seria><Numer>7654321</Numer></SeriaNumerZla>"
                 "<MiejsceWykonywaniaZawodu>Kraków</MiejsceWykonywaniaZawodu>"
                 "<DodatkoweInformacje>B, Błąd w danych</DodatkoweInformacje></DaneNotyfikacji>"
                 "</zus:notyfikujAnulowanieZla>"});
    g.push_back({"pobierzPlatnikowUbezpieczonego (Pesel)",
                 [] {
                     pobierzPlatnikowUbezpieczonego r;
                     r.IdSesji = "S3sja01";
                     r.Ubezpieczony = std::make_unique<docTypeRef_IdentyfikacjaUbezpieczonego>();
                     r.Ubezpieczony->Pesel = "80010112345";
                     return ZapiszZadanie("pobierzPlatnikowUbezpieczonego", r);
                 },
                 "<zus:pobierzPlatnikowUbezpieczonego><IdSesji>S3sja01</IdSesji><Ubezpieczony>"
                 "<Pesel>80010112345</Pesel></Ubezpieczony></zus:pobierzPlatnikowUbezpieczonego>"});
    // The identification record exists but none of its fields is assigned. That gives an empty
    // Ubezpieczony element, which the published description accepts. It is a different case from a
    // null required record, which is written as nil.
    g.push_back({"pobierzPlatnikowUbezpieczonego (no identification)",
                 [] {
                     pobierzPlatnikowUbezpieczonego r;
                     r.IdSesji = "S3sja01";
                     r.Ubezpieczony = std::make_unique<docTypeRef_IdentyfikacjaUbezpieczonego>();
                     return ZapiszZadanie("pobierzPlatnikowUbezpieczonego", r);
                 },
                 "<zus:pobierzPlatnikowUbezpieczonego><IdSesji>S3sja01</IdSesji><Ubezpieczony></Ubezpieczony>"
                 "</zus:pobierzPlatnikowUbezpieczonego>"});
    return g;
}

// Lets unique_ptr release a libxml2 document. xmlFreeDoc frees the whole tree with it, so node
// pointers taken from a DocPtr are valid only as long as that DocPtr lives.
struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

// Returns an empty pointer when the text is not well-formed, so callers check the result before
// use. The option forbids network access while parsing. Blank text and CDATA nodes are kept in the
// tree, since no option asks for their removal or merging.
DocPtr Parse(const std::string& text)
{
    return DocPtr(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET));
}

// A canned response element in the channel namespace.
DocPtr Response(const std::string& operation, const std::string& children)
{
    // Only the outer element carries the channel's prefix; the children are inserted as given and
    // stay unqualified, as the channel's own elements do. The xsi declaration is there so that
    // canned children can use xsi:nil. The operation is passed without the Response suffix, which
    // is added here to both tags.
    return Parse("<ns2:" + operation + "Response xmlns:ns2=\"http://zus.pl/b2b/zus/channel/dozodorowe\" "
                 "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" + children + "</ns2:" + operation +
                 "Response>");
}

// Reads a canned reply into the record type named by the caller. The type cannot be deduced from
// the arguments, so it is given explicitly and must belong to the operation passed. If
// CzytajOdpowiedz throws, the exception passes through to the caller and the parsed tree is still
// released.
template <class R>
R Read(const std::string& operation, const std::string& children)
{
    DocPtr doc = Response(operation, children);
    // EXPECT is needed here because the ASSERT macros return without a value and so do not compile
    // in a function that returns a record.
    EXPECT_TRUE(doc);
    R out;
    CzytajOdpowiedz(xmlDocGetRootElement(doc.get()), out);
    return out;
}

// Successful outcome shared by many replies. It is a plain character pointer, so joining it with a
// literal needs a std::string on one side. Some replies put it before their data and others after,
// which is why it is added by each caller and not by Response.
const char* kOk = "<Rezultat><KodBledu>0</KodBledu><OpisBledu></OpisBledu></Rezultat>";

} // namespace

// Checks each body twice: the exact comparison catches any change in what is written, and the
// validation catches an expected text that is itself wrong. EXPECT is used throughout, so one
// failing case does not hide the ones after it.
TEST(ZusKomunikaty, GoldenRequestBodiesValidAgainstThePublishedDescription)
{
    for (const Golden& g : GoldenCases()) {
        const std::string body = g.write();
        EXPECT_EQ(body, g.expected) << g.name;
        // Comparing with an empty list, instead of asking whether the result is empty, makes a
        // failure print the validator's messages.
        EXPECT_EQ(test::ValidateZusEnvelope(Envelope(body)), std::vector<std::string>{}) << g.name;
    }
}

// Round trip through a real parser: the documents are written, wrapped, parsed and read back, and
// must equal the originals character for character. This matters for signed texts, where even a
// changed line ending alters the content that was signed.
TEST(ZusKomunikaty, SignedDocumentsArriveUnchangedAfterUnescaping)
{
    wyslijDokumenty r;
    r.IdSesji = "S3sja01";
    r.Dokument.push_back(Dok2V("1", kSigned1));
    r.Dokument.push_back(Dok2V("2", kSigned2));
    DocPtr doc = Parse(Envelope(ZapiszZadanie("wyslijDokumenty", r)));
    ASSERT_TRUE(doc);
    std::vector<std::string> texts;
    // The loops go down one level at a time: children of the envelope, then the operation element,
    // then its fields. Sibling elements such as IdSesji and Tryb are passed over by the name
    // check, which compares the local name without a prefix.
    for (xmlNode* body = xmlDocGetRootElement(doc.get())->children; body; body = body->next)
        for (xmlNode* op = body->children; op; op = op->next)
            for (xmlNode* d = op->children; d; d = d->next)
                if (d->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(d->name)) == "Dokument") {
                    // The first step down reaches the outer KEDU and the second the inner one.
                    // Taking the first child without checking its type works because the writer
                    // puts no white space between elements; indented output would place a text
                    // node there. The returned string is a separate allocation that the caller
                    // must free.
                    xmlChar* text = xmlNodeGetContent(d->children->children);
                    texts.emplace_back(reinterpret_cast<const char*>(text));
                    xmlFree(text);
                }
    // Compares both content and number. The carriage return in kSigned1 is found again only
    // because it was written as a character reference.
    EXPECT_EQ(texts, (std::vector<std::string>{kSigned1, kSigned2}));
}

// Pins down how unassigned, empty and null values differ in the written body. The comparisons are
// exact, so an additional optional element would fail the test just as a missing one would.
TEST(ZusKomunikaty, OptionalFieldsAndNil)
{
    // An assigned empty text is an empty element; a required record left
    // empty is nil; NrRef only when assigned.
    zalogujPodpisem z;
    // The request is otherwise untouched. The body therefore also shows the defaults: the required
    // PodpisaneOswiadczenie as an empty element and MetodaWeryfikacji as certyfikat. The optional
    // number appears solely because empty text was assigned to it.
    z.NumerPrawaWykonywaniaZawodu = std::string();
    EXPECT_EQ(ZapiszZadanie("zalogujPodpisem", z),
              "<zus:zalogujPodpisem><PodpisaneOswiadczenie></PodpisaneOswiadczenie><MetodaWeryfikacji>certyfikat"
              "</MetodaWeryfikacji><NumerPrawaWykonywaniaZawodu></NumerPrawaWykonywaniaZawodu></zus:zalogujPodpisem>");
    pobierzSeriaNumerZla s;
    EXPECT_EQ(ZapiszZadanie("pobierzSeriaNumerZla", s),
              "<zus:pobierzSeriaNumerZla><in xsi:nil=\"true\"/></zus:pobierzSeriaNumerZla>");
    // The nil form is validated as well, since a self-closed element with xsi:nil is acceptable
    // only where the description declares the element nillable and the envelope declares the
    // prefix.
    EXPECT_EQ(test::ValidateZusEnvelope(Envelope(ZapiszZadanie("pobierzSeriaNumerZla", s))), std::vector<std::string>{});
    walidujDokumenty w;
    w.IdSesji = "S1";
    // The single-document form of the request: ListaDokumentow is unassigned and absent, Tryb
    // falls back to Biezacy, and the empty reference gives a Dokument without an attribute.
    w.Dokument = Dok2("", "x");
    EXPECT_EQ(ZapiszZadanie("walidujDokumenty", w),
              "<zus:walidujDokumenty><IdSesji>S1</IdSesji><Tryb>Biezacy</Tryb><Dokument><KEDU><KEDU>x</KEDU></KEDU>"
              "</Dokument></zus:walidujDokumenty>");
}

// Checks that nil is accepted at several depths and maps to the empty value of the field's kind: a
// text becomes an empty string, a record held by pointer becomes null.
TEST(ZusKomunikaty, ReadsOutIntoOutAndNilAsEmpty)
{
    const auto r = Read<pobierzSeriaNumerZlaResponse>(
        "pobierzSeriaNumerZla",
        "<out><KolekcjaPaczekDokumentowZla><Oryginal><idDokumentu>O1</idDokumentu></Oryginal><Kopia><idDokumentu>K1"
        "</idDokumentu></Kopia><SeriaNumer>ZX1234567   </SeriaNumer></KolekcjaPaczekDokumentowZla>"
        "<KolekcjaPaczekDokumentowZla><Oryginal><idDokumentu>O2</idDokumentu></Oryginal><Kopia><idDokumentu "
        "xsi:nil=\"true\"/></Kopia><SeriaNumer xsi:nil=\"true\"/></KolekcjaPaczekDokumentowZla>"
        "<Rezultat xsi:nil=\"true\"/><idSesji>S1</idSesji></out>");
    // ASSERT stops the test at this point, because the following lines go through the pointer and
    // index the list.
    ASSERT_TRUE(r.out_);
    ASSERT_EQ(r.out_->KolekcjaPaczekDokumentowZla.size(), 2u);
    const auto& p1 = r.out_->KolekcjaPaczekDokumentowZla[0];
    const auto& p2 = r.out_->KolekcjaPaczekDokumentowZla[1];
    EXPECT_EQ(p1.Oryginal->idDokumentu, "O1");
    EXPECT_EQ(p1.Kopia->idDokumentu, "K1");
    // The three trailing spaces must survive: texts are taken as received, without trimming. Code
    // that compares or splits the number has to allow for them.
    EXPECT_EQ(p1.SeriaNumer, "ZX1234567   ");
    EXPECT_EQ(p2.Oryginal->idDokumentu, "O2");
    EXPECT_EQ(p2.Kopia->idDokumentu, "");
    EXPECT_EQ(p2.SeriaNumer, "");
    EXPECT_EQ(r.out_->Rezultat, nullptr);
    EXPECT_EQ(r.out_->idSesji, "S1");
}

// Separates three situations a caller must tell apart: a list or value that came, one that did not
// come, and a value that came but equals the default.
TEST(ZusKomunikaty, InlineListsInOrderAndOmittedOptionalListsClear)
{
    const auto ids = Read<pobierzIdentyfikatorDokumentuResponse>(
        "pobierzIdentyfikatorDokumentu",
        std::string("<IdDokumentu>c</IdDokumentu><IdDokumentu>a</IdDokumentu><IdDokumentu>b</IdDokumentu>") + kOk);
    EXPECT_TRUE(ids.IdDokumentu.Specified());
    // The order c, a, b is deliberately unsorted, so the check would fail if the reader sorted the
    // entries or reversed them.
    EXPECT_EQ(*ids.IdDokumentu, (std::vector<std::string>{"c", "a", "b"}));
    ASSERT_TRUE(ids.Rezultat);
    EXPECT_EQ(ids.Rezultat->KodBledu, "0");

    const auto none = Read<rezerwujSeriaNumerZlaResponse>("rezerwujSeriaNumerZla", kOk);
    // A list missing from the reply is not Specified, yet going through it still gives a usable
    // empty list. Callers can therefore loop over it without asking first.
    EXPECT_FALSE(none.SeriaNumerZla.Specified());
    EXPECT_TRUE(none.SeriaNumerZla->empty());

    const auto upr = Read<pobierzUprawnieniaNaDzienResponse>("pobierzUprawnieniaNaDzien", kOk);
    // For a boolean the distinction matters most: here the permission was not stated at all, while
    // the next reply states false. Both would look the same to a caller that reads the value
    // without checking Specified.
    EXPECT_FALSE(upr.MozliwoscWystawianiaZaswiadczenia.Specified());
    const auto upr2 = Read<pobierzUprawnieniaNaDzienResponse>(
        "pobierzUprawnieniaNaDzien", std::string(kOk) + "<MozliwoscWystawianiaZaswiadczenia>false</MozliwoscWystawianiaZaswiadczenia>");
    EXPECT_TRUE(upr2.MozliwoscWystawianiaZaswiadczenia.Specified());
    EXPECT_FALSE(*upr2.MozliwoscWystawianiaZaswiadczenia);
}

// Reads a full send reply with warnings. One send result covers documents 1 and 2 together and
// holds two UPP texts and an error record; the second covers document 3 and holds only its
// reference and outcome.
TEST(ZusKomunikaty, ReadsSendResults)
{
    const auto r = Read<wyslijDokumentyResponse>(
        "wyslijDokumenty",
        "<Rezultat><KodBledu>0</KodBledu><OpisBledu>OK</OpisBledu></Rezultat>"
        "<RezultatWalidacji><Rezultat>OSTRZEZENIE</Rezultat><BladWalidacji><NrRef>1</NrRef><NrRef>2</NrRef>"
        "<Rodzaj>OSTRZEZENIE</Rodzaj><KodBledu>W1</KodBledu><OpisBledu>Uwaga</OpisBledu></BladWalidacji>"
        "</RezultatWalidacji>"
        "<RezultatWysylki><NrRef>1</NrRef><NrRef>2</NrRef><Wynik>OSTRZEZENIE</Wynik>"
        "<UtworzoneUPP><UPP><![CDATA[<UPP>1</UPP>]]></UPP></UtworzoneUPP><UtworzoneUPP><UPP>&lt;UPP&gt;2&lt;/UPP&gt;</UPP></UtworzoneUPP>"
        "<Blad><KodBledu>W1</KodBledu><OpisBledu>Uwaga</OpisBledu></Blad></RezultatWysylki>"
        "<RezultatWysylki><NrRef>3</NrRef><Wynik>NEGATYWNY</Wynik></RezultatWysylki>");
    ASSERT_TRUE(r.RezultatWalidacji.Specified());
    // Two steps are needed: the first star goes through the optional field, the second through the
    // pointer to the record inside it. The reference stays valid because r lives to the end of the
    // test.
    const auto& w = **r.RezultatWalidacji;
    EXPECT_EQ(w.Rezultat, RezultatWalidacjiEnumeracja::OSTRZEZENIE);
    ASSERT_EQ(w.BladWalidacji->size(), 1u);
    // NrRef repeats within a single validation error, so one error can concern several documents.
    // Here the list is optional and needs a star, whereas the NrRef list of a send result below is
    // a plain member.
    EXPECT_EQ(*(*w.BladWalidacji)[0].NrRef, (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE((*w.BladWalidacji)[0].Lokalizacja.Specified());
    ASSERT_TRUE(r.RezultatWysylki.Specified());
    ASSERT_EQ(r.RezultatWysylki->size(), 2u);
    const auto& a = (*r.RezultatWysylki)[0];
    EXPECT_EQ(a.NrRef, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(a.Wynik, RezultatWalidacjiEnumeracja::OSTRZEZENIE);
    ASSERT_EQ(a.UtworzoneUPP->size(), 2u);
    // The first UPP came as a CDATA section and the second with escaped brackets. Both must give
    // the same kind of plain text, with the inner markup kept as characters and not read as
    // elements.
    EXPECT_EQ((*a.UtworzoneUPP)[0].UPP, "<UPP>1</UPP>");
    EXPECT_EQ((*a.UtworzoneUPP)[1].UPP, "<UPP>2</UPP>");
    ASSERT_TRUE(a.Blad.Specified());
    EXPECT_EQ((*a.Blad)->OpisBledu, "Uwaga");
    const auto& b = (*r.RezultatWysylki)[1];
    EXPECT_EQ(b.NrRef, (std::vector<std::string>{"3"}));
    EXPECT_EQ(b.Wynik, RezultatWalidacjiEnumeracja::NEGATYWNY);
    // Absent parts of the second result must not pick up anything from the first one, whose
    // receipts and error were read just before.
    EXPECT_FALSE(b.UtworzoneUPP.Specified());
    EXPECT_FALSE(b.Blad.Specified());
}

// A reply value outside its type must raise ZusBladOdpowiedzi instead of falling back to a
// default. The full message is compared, so it has to name the value, the element and, for
// enumerations, the type.
TEST(ZusKomunikaty, UnknownLiteralsAndBadValuesAreRefused)
{
    struct Case {
        const char* name;
        std::function<void()> read;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"unknown package result",
         [] {
             Read<wyslijDokumentyResponse>("wyslijDokumenty", std::string(kOk) +
                                                                  "<RezultatWysylki><NrRef>1</NrRef><Wynik>NIEZNANY"
                                                                  "</Wynik></RezultatWysylki>");
         },
         "Odpowiedź usługi ZUS: wartość \"NIEZNANY\" elementu Wynik nie jest wartością wyliczenia "
         "RezultatWalidacjiEnumeracja"},
        {"program name instead of the literal",
         [] {
             // Literals are matched with their case: the small-letter pozytywny is refused even
             // though NEGATYWNY and OSTRZEZENIE, in capitals, are accepted in the send results.
             Read<walidujDokumentyResponse>("walidujDokumenty", std::string(kOk) +
                                                                    "<RezultatWalidacji><Rezultat>pozytywny</Rezultat>"
                                                                    "</RezultatWalidacji>");
         },
         "Odpowiedź usługi ZUS: wartość \"pozytywny\" elementu Rezultat nie jest wartością wyliczenia "
         "RezultatWalidacjiEnumeracja"},
        {"boolean",
         [] {
             // The word tak is no XML boolean, so it is refused and not taken as false. The
             // wording differs from the enumeration messages, since there is no enumeration type
             // to name.
             Read<pobierzUprawnieniaNaDzienResponse>(
                 "pobierzUprawnieniaNaDzien",
                 std::string(kOk) + "<MozliwoscWystawianiaZaswiadczenia>tak</MozliwoscWystawianiaZaswiadczenia>");
         },
         "Odpowiedź usługi ZUS: wartość \"tak\" elementu MozliwoscWystawianiaZaswiadczenia nie jest wartością logiczną"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            // Reached only when the read did not throw. An exception of another type is not caught
            // here and makes the whole test fail, so the kind of exception is checked too.
            ADD_FAILURE() << c.name << ": read";
        } catch (const ZusBladOdpowiedzi& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
    }
}

// The copy breaks the line after each tag that is followed by another tag, turns a lone LF inside
// text into CR LF and ends with CR LF. IdSesji is masked in both spellings and
// PodpisaneOswiadczenie also under a prefix. The mask has a fixed width: S3cret and x1 both become
// eight asterisks, so the length does not show. A self-closed element has nothing to mask and
// stays as it is.
TEST(ZusKomunikaty, CopiesAreMaskedWithCrLf)
{
    EXPECT_EQ(TekstKopii("<a><IdSesji>S3cret</IdSesji><in><idSesji>x1</idSesji></in><zus:PodpisaneOswiadczenie>&lt;p&gt;"
                         "</zus:PodpisaneOswiadczenie><IdSesji/><b>t\nu</b></a>"),
              "<a>\r\n<IdSesji>********</IdSesji>\r\n<in>\r\n<idSesji>********</idSesji>\r\n</in>\r\n"
              "<zus:PodpisaneOswiadczenie>********</zus:PodpisaneOswiadczenie>\r\n<IdSesji/>\r\n<b>t\r\nu</b>\r\n</a>\r\n");
}

// Shows that the validator used by the other tests does reject wrong bodies, without which their
// empty error lists would prove little.
TEST(ZusKomunikaty, ThePublishedDescriptionRefusesOtherForms)
{
    // The documents of wyslijDokumenty wrapped in one Dokument element, and
    // a qualified child, are not what the channel takes.
    const std::string wrapped =
        "<zus:wyslijDokumenty><IdSesji>S1</IdSesji><Tryb>Biezacy</Tryb><Dokument><Dokument NrRef=\"1\"><KEDU><KEDU>x"
        "</KEDU></KEDU></Dokument></Dokument></zus:wyslijDokumenty>";
    EXPECT_FALSE(test::ValidateZusEnvelope(Envelope(wrapped)).empty());
    const std::string qualified = "<zus:usunSesje><zus:IdSesji>S1</zus:IdSesji></zus:usunSesje>";
    EXPECT_FALSE(test::ValidateZusEnvelope(Envelope(qualified)).empty());
    // The same request with an unprefixed child passes, so the refusal just above comes from the
    // prefix on IdSesji and from nothing else in the body.
    EXPECT_EQ(test::ValidateZusEnvelope(Envelope("<zus:usunSesje><IdSesji>S1</IdSesji></zus:usunSesje>")),
              std::vector<std::string>{});
}

// ---- The look-ups ----------------------------------------------------------------

namespace {

// Builds the paging record used by the look-up requests: the number of the first record and the
// number of records wanted.
std::unique_ptr<docTypeRef_Stronicowanie> Strona(std::int64_t od, std::int64_t ile)
{
    auto s = std::make_unique<docTypeRef_Stronicowanie>();
    s->RekordyOd = od;
    s->LiczbaRekordow = ile;
    return s;
}
// Identifies the insured person by Pesel alone; the other ways of identification stay unassigned
// and produce no elements.
std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezp(const char* pesel)
{
    auto u = std::make_unique<docTypeRef_IdentyfikacjaUbezpieczonego>();
    u->Pesel = pesel;
    return u;
}

// Expected form of Strona(1, 50). The two must be changed together, because the look-up cases
// build the request with one and the golden body with the other.
const std::string kStrona = "<Stronicowanie><RekordyOd>1</RekordyOd><LiczbaRekordow>50</LiczbaRekordow></Stronicowanie>";

// Cases for the look-up operations, kept in the same form as GoldenCases. They concentrate on
// paging, sorting and filtering, and on which optional parts leave no trace when unassigned.
std::vector<Golden> LookUpCases()
{
    std::vector<Golden> g;
    g.push_back({"pobierzKodChoroby without sorting or filtering",
                 [] {
                     pobierzKodChoroby r;
                     r.IdSesji = "S1";
                     r.Stronicowanie = Strona(1, 50);
                     return ZapiszZadanie("pobierzKodChoroby", r);
                 },
                 "<zus:pobierzKodChoroby><IdSesji>S1</IdSesji>" + kStrona + "</zus:pobierzKodChoroby>"});
    g.push_back({"pobierzKodChoroby with two sorting conditions and an OR filter",
                 [] {
                     pobierzKodChoroby r;
                     r.IdSesji = "S1";
                     r.Stronicowanie = Strona(1, 50);
                     // Each inner pair is a column and a direction. The conditions are written in
                     // the order listed, and the columns here are not in alphabetical order, so
                     // any reordering would be noticed.
                     r.Sortowanie = docTypeRef_KodChorobySortowanie{
                         {KodChorobyEnumeracja::NazwaChoroby, SortowanieEnumeracja::DESC},
                         {KodChorobyEnumeracja::StatystycznyKodChoroby, SortowanieEnumeracja::ASC}};
                     auto f = std::make_unique<docTypeRef_KodChorobyFiltrowanie>();
                     f->WarunekFiltrowania.push_back({KodChorobyEnumeracja::StatystycznyKodChoroby,
                                                      OperatorEnum::startsWith, "J1"});
                     // The enumerators contains_ and OR_ end in an underscore that must not reach
                     // the body, where the literals are contains and OR. The filter value is
                     // ordinary text, so its ampersand is escaped like any other.
                     f->WarunekFiltrowania.push_back({KodChorobyEnumeracja::NazwaChoroby, OperatorEnum::contains_,
                                                      "grypa & katar"});
                     f->LogiczneZlaczenieWarunkow = OperatorAndOrEnum::OR_;
                     r.Filtrowanie = std::move(f);
                     return ZapiszZadanie("pobierzKodChoroby", r);
                 },
                 "<zus:pobierzKodChoroby><IdSesji>S1</IdSesji>" + kStrona +
                     "<Sortowanie><WarunekSortowania><Kolumna>NazwaChoroby</Kolumna><Kierunek>DESC</Kierunek>"
                     "</WarunekSortowania><WarunekSortowania><Kolumna>StatystycznyKodChoroby</Kolumna><Kierunek>ASC"
                     "</Kierunek></WarunekSortowania></Sortowanie><Filtrowanie><WarunekFiltrowania><Kolumna>"
                     "StatystycznyKodChoroby</Kolumna><Operator>startsWith</Operator><Wartosc>J1</Wartosc>"
                     "</WarunekFiltrowania><WarunekFiltrowania><Kolumna>NazwaChoroby</Kolumna><Operator>contains"
                     "</Operator><Wartosc>grypa &amp; katar</Wartosc></WarunekFiltrowania><LogiczneZlaczenieWarunkow>"
                     "OR</LogiczneZlaczenieWarunkow></Filtrowanie></zus:pobierzKodChoroby>"});
    g.push_back({"pobierzListeZlaUbezpieczonego with its required fields only",
                 [] {
                     pobierzListeZlaUbezpieczonego r;
                     r.IdSesji = "S1";
                     r.Ubezpieczony = Ubezp("80010112345");
                     r.Stronicowanie = Strona(1, 50);
                     // Sortowanie, Filtrowanie and the other optional parts are left alone, so the
                     // body shows the smallest form of this request that the description accepts.
                     r.KontekstDostepu = KontekstDostepu::WyszukanieZla;
                     return ZapiszZadanie("pobierzListeZlaUbezpieczonego", r);
                 },
                 "<zus:pobierzListeZlaUbezpieczonego><IdSesji>S1</IdSesji><Ubezpieczony><Pesel>80010112345</Pesel>"
                 "</Ubezpieczony>" + kStrona + "<KontekstDostepu>WyszukanieZla</KontekstDostepu>"
                 "</zus:pobierzListeZlaUbezpieczonego>"});
    g.push_back({"pobierzListeBiezacychZlaLekarza sorted, filtered, of one facility",
                 [] {
                     pobierzListeBiezacychZlaLekarza r;
                     r.IdSesji = "S1";
                     r.Stronicowanie = Strona(1, 50);
                     r.Sortowanie = docTypeRef_ZaswiadczenieLekarskiePueSortowanie{
                         {ZaswiadczenieLekarskiePueKolumnyEnumeracja::PobytWSzpitaluDo, SortowanieEnumeracja::ASC}};
                     auto f = std::make_unique<docTypeRef_ZaswiadczenieLekarskiePueFiltrowanie>();
                     f->WarunekFiltrowania.push_back({ZaswiadczenieLekarskiePueKolumnyEnumeracja::Status,
                                                      OperatorEnum::equalTo, "WYSLANE"});
                     // The joining operator is written even though a single condition leaves
                     // nothing to join. AND_ appears in the body as AND.
                     f->LogiczneZlaczenieWarunkow = OperatorAndOrEnum::AND_;
                     r.Filtrowanie = std::move(f);
                     r.KontekstDostepu = KontekstDostepu::SzczegolyPlatnik;
                     r.NipPlacowki = "5260250274";
                     return ZapiszZadanie("pobierzListeBiezacychZlaLekarza", r);
                 },
                 "<zus:pobierzListeBiezacychZlaLekarza><IdSesji>S1</IdSesji>" + kStrona +
                     "<Sortowanie><WarunekSortowania><Kolumna>PobytWSzpitaluDo</Kolumna><Kierunek>ASC</Kierunek>"
                     "</WarunekSortowania></Sortowanie><Filtrowanie><WarunekFiltrowania><Kolumna>Status</Kolumna>"
                     "<Operator>equalTo</Operator><Wartosc>WYSLANE</Wartosc></WarunekFiltrowania>"
                     "<LogiczneZlaczenieWarunkow>AND</LogiczneZlaczenieWarunkow></Filtrowanie><KontekstDostepu>"
                     "SzczegolyPlatnik</KontekstDostepu><NipPlacowki>5260250274</NipPlacowki>"
                     "</zus:pobierzListeBiezacychZlaLekarza>"});
    g.push_back({"pobierzStatusyDrukowZla with a condition without a value",
                 [] {
                     pobierzStatusyDrukowZla r;
                     r.IdSesji = "S1";
                     r.Stronicowanie = Strona(1, 50);
                     r.Sortowanie = docTypeRef_DrukZlaSortowanie{{DrukZlaKolumnyEnumeracja::SeriaNumer,
                                                                  SortowanieEnumeracja::DESC}};
                     auto f = std::make_unique<docTypeRef_DrukZlaFiltrowanie>();
                     // The condition is added empty and then filled field by field, so that its
                     // value stays unassigned. The body then has no Wartosc element at all, which
                     // suits isEmpty, an operator that needs no value. The joining operator is not
                     // set either and is written as AND, its default.
                     f->WarunekFiltrowania.emplace_back();
                     f->WarunekFiltrowania.back().Kolumna = DrukZlaKolumnyEnumeracja::Status;
                     f->WarunekFiltrowania.back().Operator = OperatorEnum::isEmpty;
                     r.Filtrowanie = std::move(f);
                     return ZapiszZadanie("pobierzStatusyDrukowZla", r);
                 },
                 "<zus:pobierzStatusyDrukowZla><IdSesji>S1</IdSesji>" + kStrona +
                     "<Sortowanie><WarunekSortowania><Kolumna>SeriaNumer</Kolumna><Kierunek>DESC</Kierunek>"
                     "</WarunekSortowania></Sortowanie><Filtrowanie><WarunekFiltrowania><Kolumna>Status</Kolumna>"
                     "<Operator>isEmpty</Operator></WarunekFiltrowania><LogiczneZlaczenieWarunkow>AND"
                     "</LogiczneZlaczenieWarunkow></Filtrowanie></zus:pobierzStatusyDrukowZla>"});
    g.push_back({"pobierzListeZlaPodobnych",
                 [] {
                     pobierzListeZlaPodobnych r;
                     r.IdSesji = "S1";
                     r.DaneZla = std::make_unique<docTypeRef_DaneZla>();
                     // The dates of this record are held as text and written unchanged, unlike the
                     // Data field of pobierzUprawnieniaNaDzien, which takes a date value. The
                     // caller therefore supplies the year-month-day form itself.
                     r.DaneZla->DataWystawieniaZla = "2024-03-01";
                     r.DaneZla->PaszportUbezpieczonego = "AB123";
                     r.DaneZla->NiezdolnoscDoPracyOd = "2024-03-01";
                     r.DaneZla->NiezdolnoscDoPracyDo = "2024-03-10";
                     r.DaneZla->KodPokrewienstwa = "2";
                     // Each entry pairs an identifier with its type, and DanePlatnika repeats
                     // directly inside DaneZla. Two entries with different types show that the
                     // pairs are kept together.
                     r.DaneZla->DanePlatnika.push_back({"5260250274", "N"});
                     r.DaneZla->DanePlatnika.push_back({"80010112345", "P"});
                     return ZapiszZadanie("pobierzListeZlaPodobnych", r);
                 },
                 "<zus:pobierzListeZlaPodobnych><IdSesji>S1</IdSesji><DaneZla><DataWystawieniaZla>2024-03-01"
                 "</DataWystawieniaZla><PaszportUbezpieczonego>AB123</PaszportUbezpieczonego><NiezdolnoscDoPracyOd>"
                 "2024-03-01</NiezdolnoscDoPracyOd><NiezdolnoscDoPracyDo>2024-03-10</NiezdolnoscDoPracyDo>"
                 "<KodPokrewienstwa>2</KodPokrewienstwa><DanePlatnika><IdentyfikatorPlatnika>5260250274"
                 "</IdentyfikatorPlatnika><TypIdentyfikatoraPlatnika>N</TypIdentyfikatoraPlatnika></DanePlatnika>"
                 "<DanePlatnika><IdentyfikatorPlatnika>80010112345</IdentyfikatorPlatnika><TypIdentyfikatoraPlatnika>"
                 "P</TypIdentyfikatoraPlatnika></DanePlatnika></DaneZla></zus:pobierzListeZlaPodobnych>"});
    // DaneZla is required, so a null record is written as nil and not left out. Compare a missing
    // Stronicowanie or Sortowanie, where the rule depends on whether the field is required.
    g.push_back({"pobierzListeZlaPodobnych without data",
                 [] {
                     pobierzListeZlaPodobnych r;
                     r.IdSesji = "S1";
                     return ZapiszZadanie("pobierzListeZlaPodobnych", r);
                 },
                 "<zus:pobierzListeZlaPodobnych><IdSesji>S1</IdSesji><DaneZla xsi:nil=\"true\"/>"
                 "</zus:pobierzListeZlaPodobnych>"});
    g.push_back({"pobierzLiterowyKodChoroby",
                 [] {
                     pobierzLiterowyKodChoroby r;
                     r.IdSesji = "S1";
                     r.DataPoczatkuNiezdolnosci = "2024-03-01";
                     r.StatystycznyKodChoroby = "J10";
                     r.Ubezpieczony = Ubezp("80010112345");
                     return ZapiszZadanie("pobierzLiterowyKodChoroby", r);
                 },
                 "<zus:pobierzLiterowyKodChoroby><IdSesji>S1</IdSesji><DataPoczatkuNiezdolnosci>2024-03-01"
                 "</DataPoczatkuNiezdolnosci><StatystycznyKodChoroby>J10</StatystycznyKodChoroby><Ubezpieczony><Pesel>"
                 "80010112345</Pesel></Ubezpieczony></zus:pobierzLiterowyKodChoroby>"});
    g.push_back({"pobierzListePr4Ubezpieczonego",
                 [] {
                     pobierzListePr4Ubezpieczonego r;
                     r.IdSesji = "S1";
                     r.Stronicowanie = Strona(1, 50);
                     r.Ubezpieczony = Ubezp("80010112345");
                     r.DataDo = "2024-12-31";
                     r.KontekstDostepu = KontekstDostepu::WystawienieZla;
                     return ZapiszZadanie("pobierzListePr4Ubezpieczonego", r);
                 },
                 "<zus:pobierzListePr4Ubezpieczonego><IdSesji>S1</IdSesji>" + kStrona +
                     "<Ubezpieczony><Pesel>80010112345</Pesel></Ubezpieczony><DataDo>2024-12-31</DataDo>"
                     "<KontekstDostepu>WystawienieZla</KontekstDostepu></zus:pobierzListePr4Ubezpieczonego>"});
    g.push_back({"wyslijWniosek",
                 [] {
                     wyslijWniosek r;
                     r.IdSesji = "S1";
                     // The application is XML carried as text. Its brackets are escaped, but the
                     // quotes around the attribute value stay as they are, since they have no
                     // special meaning in element text.
                     r.DokumentXml = "<PR4 a=\"1\">x</PR4>";
                     // This literal does contain an underscore and keeps it. The underscore is
                     // thus dropped for particular enumerators only, such as OR_, and not by a
                     // general rule.
                     r.TypDokumentu = RodzajWnioskuEnumeracja::PR_4;
                     return ZapiszZadanie("wyslijWniosek", r);
                 },
                 "<zus:wyslijWniosek><IdSesji>S1</IdSesji><DokumentXml>&lt;PR4 a=\"1\"&gt;x&lt;/PR4&gt;</DokumentXml>"
                 "<TypDokumentu>PR_4</TypDokumentu></zus:wyslijWniosek>"});
    g.push_back({"usunUprawnienieAsystentaDoMiejsca",
                 [] {
                     usunUprawnienieAsystentaDoMiejsca r;
                     r.IdSesji = "S1";
                     r.IdAsystenta = "A1";
                     r.IdMiejsca = "M1";
                     return ZapiszZadanie("usunUprawnienieAsystentaDoMiejsca", r);
                 },
                 "<zus:usunUprawnienieAsystentaDoMiejsca><IdSesji>S1</IdSesji><IdAsystenta>A1</IdAsystenta><IdMiejsca>"
                 "M1</IdMiejsca></zus:usunUprawnienieAsystentaDoMiejsca>"});
    return g;
}

} // namespace

// Applies the same pair of checks as the first golden test, so a look-up body has to match its
// expected text and the published description.
TEST(ZusKomunikaty, LookUpRequestBodiesValidAgainstThePublishedDescription)
{
    for (const Golden& g : LookUpCases()) {
        const std::string body = g.write();
        EXPECT_EQ(body, g.expected) << g.name;
        EXPECT_EQ(test::ValidateZusEnvelope(Envelope(body)), std::vector<std::string>{}) << g.name;
    }
}

// Goes through the access contexts one by one, because each enumerator has its own literal.
// Validation confirms that the description lists the literal, which comparing with a table in this
// test alone could not show.
TEST(ZusKomunikaty, EachAccessContextLiteral)
{
    const std::vector<std::pair<KontekstDostepu, std::string>> cases = {
        {KontekstDostepu::WystawienieZla, "WystawienieZla"},
        {KontekstDostepu::WyszukanieZla, "WyszukanieZla"},
        {KontekstDostepu::SzczegolyAnulowanie, "SzczegolyAnulowanie"},
        {KontekstDostepu::SzczegolyNowe, "SzczegolyNowe"},
        {KontekstDostepu::SzczegolyPlatnik, "SzczegolyPlatnik"},
    };
    for (const auto& [value, literal] : cases) {
        pobierzDaneUbezpieczonego r;
        r.IdSesji = "S1";
        r.Ubezpieczony = Ubezp("80010112345");
        r.KontekstDostepu = value;
        const std::string body = ZapiszZadanie("pobierzDaneUbezpieczonego", r);
        EXPECT_EQ(body, "<zus:pobierzDaneUbezpieczonego><IdSesji>S1</IdSesji><Ubezpieczony><Pesel>80010112345</Pesel>"
                        "</Ubezpieczony><KontekstDostepu>" + literal + "</KontekstDostepu>"
                        "</zus:pobierzDaneUbezpieczonego>");
        EXPECT_EQ(test::ValidateZusEnvelope(Envelope(body)), std::vector<std::string>{}) << literal;
    }
}

// Both requests come from the same object, so the only difference between the two bodies is the
// assignment of Sortowanie. It is assigned after KontekstDostepu but written before it: the order
// of elements does not depend on the order of assignment.
TEST(ZusKomunikaty, SortingAssignedEmptyIsAnEmptyElementNeverAssignedIsAbsent)
{
    pobierzListePrzetworzonychZlaLekarza r;
    r.IdSesji = "S1";
    r.Stronicowanie = Strona(1, 50);
    r.KontekstDostepu = KontekstDostepu::WyszukanieZla;
    const std::string without = ZapiszZadanie("pobierzListePrzetworzonychZlaLekarza", r);
    EXPECT_EQ(without, "<zus:pobierzListePrzetworzonychZlaLekarza><IdSesji>S1</IdSesji>" + kStrona +
                           "<KontekstDostepu>WyszukanieZla</KontekstDostepu></zus:pobierzListePrzetworzonychZlaLekarza>");
    EXPECT_EQ(test::ValidateZusEnvelope(Envelope(without)), std::vector<std::string>{});
    // An empty list counts as assigned. To leave sorting out, the field must stay unassigned;
    // giving it a list without conditions is not the same.
    r.Sortowanie = docTypeRef_ZaswiadczenieLekarskieKsiSortowanie{};
    // The published description wants at least one condition in a Sortowanie:
    // the channel refuses this form, which a caller therefore never sends.
    const std::string empty = ZapiszZadanie("pobierzListePrzetworzonychZlaLekarza", r);
    EXPECT_EQ(empty, "<zus:pobierzListePrzetworzonychZlaLekarza><IdSesji>S1</IdSesji>" + kStrona +
                         "<Sortowanie></Sortowanie><KontekstDostepu>WyszukanieZla</KontekstDostepu>"
                         "</zus:pobierzListePrzetworzonychZlaLekarza>");
    EXPECT_FALSE(test::ValidateZusEnvelope(Envelope(empty)).empty());
}

// Collects reply forms in which a value is nil, missing or given, and checks what a caller sees in
// each case.
TEST(ZusKomunikaty, LookUpRepliesWithNilAndPaging)
{
    // A place of practice whose IdMiejsca comes nil reads empty.
    const auto m = Read<pobierzMiejsceWykonywaniaZawoduResponse>(
        "pobierzMiejsceWykonywaniaZawodu",
        std::string(kOk) + "<MiejsceWykonywaniaZawodu><Nazwa>Gabinet</Nazwa><IdMiejsca xsi:nil=\"true\"/>"
                           "</MiejsceWykonywaniaZawodu><MiejsceWykonywaniaZawodu><Nazwa>Szpital</Nazwa><IdMiejsca>M7"
                           "</IdMiejsca></MiejsceWykonywaniaZawodu>");
    ASSERT_EQ(m.MiejsceWykonywaniaZawodu->size(), 2u);
    // The nil identifier still occupies its place in the list: two places came, two are read, and
    // only the second has an identifier that can be used.
    EXPECT_EQ(*m.MiejsceWykonywaniaZawodu->at(0).IdMiejsca, "");
    EXPECT_EQ(*m.MiejsceWykonywaniaZawodu->at(1).IdMiejsca, "M7");

    // The daily limit and the PUE profile nil: false.
    const auto u = Read<pobierzDaneUbezpieczonegoResponse>(
        "pobierzDaneUbezpieczonego",
        std::string(kOk) + "<PrzekroczonyDziennyLimitDostepow xsi:nil=\"true\"/>");
    EXPECT_FALSE(u.DaneUbezpieczonego.Specified());
    // This flag is a plain boolean with no Specified state, so nil and false cannot be told apart
    // after reading. DaneUbezpieczonego, which did not come at all, is on the other hand reported
    // as not Specified.
    EXPECT_FALSE(u.PrzekroczonyDziennyLimitDostepow);
    const auto limit = Read<pobierzDaneUbezpieczonegoResponse>(
        "pobierzDaneUbezpieczonego", std::string(kOk) + "<PrzekroczonyDziennyLimitDostepow>true"
                                                        "</PrzekroczonyDziennyLimitDostepow>");
    EXPECT_TRUE(limit.PrzekroczonyDziennyLimitDostepow);
    const auto pl = Read<pobierzDanePlatnikaResponse>(
        "pobierzDanePlatnika",
        "<DanePlatnika><PlatnikIstnieje>true</PlatnikIstnieje><Imie>Jan</Imie><MaProfilPue xsi:nil=\"true\"/>"
        "</DanePlatnika>" + std::string(kOk));
    EXPECT_EQ(*(*pl.DanePlatnika)->Imie, "Jan");
    // Nazwa was not in the reply, while Imie was. A payer can thus be described by either, and
    // callers check Specified before relying on one of them.
    EXPECT_FALSE((*pl.DanePlatnika)->Nazwa.Specified());
    EXPECT_FALSE((*pl.DanePlatnika)->MaProfilPue);

    // Paging: the total beside the page.
    const auto lista = Read<pobierzListeZlaUbezpieczonegoResponse>(
        "pobierzListeZlaUbezpieczonego",
        std::string(kOk) + "<LiczbaWszystkichRekordow>57</LiczbaWszystkichRekordow><ZaswiadczenieLekarskie>"
                           "<SeriaZla>ZX</SeriaZla></ZaswiadczenieLekarskie><ZaswiadczenieLekarskie><SeriaZla>ZY"
                           "</SeriaZla><KodPokrewienstwa>3</KodPokrewienstwa></ZaswiadczenieLekarskie>");
    // The total is independent of the number of records received: the reply says 57 but carries
    // two. Paging has to use this field and not the size of the list.
    EXPECT_EQ(*lista.LiczbaWszystkichRekordow, 57);
    ASSERT_EQ(lista.ZaswiadczenieLekarskie->size(), 2u);
    EXPECT_EQ(*lista.ZaswiadczenieLekarskie->at(1).SeriaZla, "ZY");
    // The literal is 3, while the enumerator is _3, because a C++ name cannot begin with a digit.
    // The reader translates between the two, so the underscore form is not valid in a reply.
    EXPECT_EQ(*lista.ZaswiadczenieLekarskie->at(1).KodPokrewienstwa, KodyPokrewienstwaEnumeracja::_3);
    EXPECT_FALSE(lista.ZaswiadczenieLekarskie->at(0).KodPokrewienstwa.Specified());
    const auto pusta = Read<pobierzListeZlaUbezpieczonegoResponse>("pobierzListeZlaUbezpieczonego", kOk);
    // Without records the reply may leave out the total too. It is then not Specified, which
    // differs from a total of zero.
    EXPECT_FALSE(pusta.LiczbaWszystkichRekordow.Specified());
    EXPECT_FALSE(pusta.ZaswiadczenieLekarskie.Specified());
}

// Reads a certificate in which nearly all fields are nil, next to a certificate that is nil as a
// whole. Neither may throw, and the few given values must land in their own fields.
TEST(ZusKomunikaty, SimilarCertificateWithMostFieldsNilReadsEmpty)
{
    // Holds the end of a tag, not a whole element: it is appended to an opening such as <Wynik and
    // closes it. A piece that already ends with > must not be joined with it.
    const std::string nil = " xsi:nil=\"true\"/>";
    std::string item = "<ZaswiadczenieLekarskie><Wynik" + nil;
    for (const char* f : {"PeselUbezpieczonego", "PaszportUbezpieczonego", "ImieUbezpieczonego", "NazwiskoUbezpieczonego",
                          "NiezdolnoscDoPracyOd", "NiezdolnoscDoPracyDo", "PobytWSzpitaluOd", "PobytWSzpitaluDo",
                          "LiczbaDniPobytuWSzpitalu", "KodPokrewienstwa", "DataUrodzeniaOsobySpokrewnionej",
                          "IdentyfikatorPlatnika", "TypIdentyfikatoraPlatnika", "StatystycznyNumerChoroby",
                          "NpwzLekarza", "NazwiskoLekarza", "ImieLekarza", "StatusZla", "DataWystawieniaZla"})
        item += std::string("<") + f + nil;
    item += "<SeriaZla>ZX</SeriaZla><NumerZla" + nil + "<StatusPrzetwarzania>ANULOWANE</StatusPrzetwarzania>"
            "<KodPrzyczynyAnulowania" + nil + "</ZaswiadczenieLekarskie>";
    const std::string reply = std::string(kOk) + item + "<ZaswiadczenieLekarskie" + nil + "<LiczbaZlaPodobnych" + nil;
    // The canned reply is validated before it is read, so the test covers a form the description
    // allows. The outer element is repeated here because Read adds its own and takes only the
    // children.
    EXPECT_EQ(test::ValidateZusElement(
                  "<ns2:pobierzListeZlaPodobnychResponse xmlns:ns2=\"http://zus.pl/b2b/zus/channel/dozodorowe\" "
                  "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" + reply +
                  "</ns2:pobierzListeZlaPodobnychResponse>"),
              std::vector<std::string>{});
    const auto r = Read<pobierzListeZlaPodobnychResponse>("pobierzListeZlaPodobnych", reply);
    // A nil item still counts as an item, hence two entries. Code that loops over the list has to
    // expect a record with no content.
    ASSERT_EQ(r.ZaswiadczenieLekarskie.size(), 2u);
    const docTypeRef_ZlaPodobne& z = r.ZaswiadczenieLekarskie[0];
    EXPECT_EQ(z.Wynik, "");
    EXPECT_EQ(*z.PeselUbezpieczonego, "");
    // Dates are numeric after reading, and a nil date becomes 0.0. Code that shows or compares
    // such a date must treat zero as no date.
    EXPECT_EQ(*z.NiezdolnoscDoPracyOd, 0.0);
    // The number of days is kept as text, so nil gives an empty string here and not zero.
    // Converting it to a number needs a check for empty first.
    EXPECT_EQ(*z.LiczbaDniPobytuWSzpitalu, "");
    EXPECT_EQ(*z.DataWystawieniaZla, 0.0);
    EXPECT_EQ(*z.SeriaZla, "ZX");
    EXPECT_EQ(*z.NumerZla, "");
    EXPECT_EQ(z.StatusPrzetwarzania, "ANULOWANE");
    EXPECT_EQ(*z.KodPrzyczynyAnulowania, "");
    // This element was not in the reply at all, and so it is the one reported as not Specified.
    EXPECT_FALSE(z.KodChorobyPierwszy.Specified());
    // The nil item reads as an empty record.
    EXPECT_EQ(r.ZaswiadczenieLekarskie[1].StatusPrzetwarzania, "");
    EXPECT_EQ(r.LiczbaZlaPodobnych, "");
}

// Extends the refusal checks to the look-up replies and to two further kinds of value, whole
// numbers and dates, each with its own wording in the message.
TEST(ZusKomunikaty, LookUpRepliesWithUnlistedLiteralsAreRefused)
{
    struct Case {
        const char* name;
        std::function<void()> read;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"print status",
         [] {
             Read<pobierzStatusyDrukowZlaResponse>(
                 "pobierzStatusyDrukowZla",
                 std::string(kOk) + "<StatusDruku><SeriaNumer>ZX1</SeriaNumer><Status>ZGUBIONY</Status></StatusDruku>");
         },
         "Odpowiedź usługi ZUS: wartość \"ZGUBIONY\" elementu Status nie jest wartością wyliczenia "
         "StatusDrukuEnumeracja"},
        {"kinship under the program's name",
         [] {
             // The underscore form is the enumerator's name and not what the service sends.
             // Accepting it would mean that names had been mistaken for literals; the paging test
             // reads the bare digit 3 successfully.
             Read<pobierzListeBiezacychZlaLekarzaResponse>(
                 "pobierzListeBiezacychZlaLekarza",
                 std::string(kOk) + "<ZaswiadczenieLekarskie><KodPokrewienstwa>_1</KodPokrewienstwa>"
                                    "</ZaswiadczenieLekarskie>");
         },
         "Odpowiedź usługi ZUS: wartość \"_1\" elementu KodPokrewienstwa nie jest wartością wyliczenia "
         "KodyPokrewienstwaEnumeracja"},
        {"identifier type of a correcting certificate",
         [] {
             // The value sits inside a nested record, and the message still names the innermost
             // element and its enumeration, not the record around it.
             Read<pobierzSzczegolyZlaPrzetworzoneResponse>(
                 "pobierzSzczegolyZlaPrzetworzone",
                 std::string(kOk) + "<ZaswiadczenieLekarskieKorygujace><TypIdentyfikatoraUbezpieczonego>NIP"
                                    "</TypIdentyfikatoraUbezpieczonego></ZaswiadczenieLekarskieKorygujace>");
         },
         "Odpowiedź usługi ZUS: wartość \"NIP\" elementu TypIdentyfikatoraUbezpieczonego nie jest wartością "
         "wyliczenia TypIdUbezpieczonegoEnumeracja"},
        {"paging total",
         [] {
             // The total is optional, but that excuses only its absence: a value that is present
             // and is not a whole number is an error.
             Read<pobierzKodChorobyResponse>("pobierzKodChoroby",
                                             std::string(kOk) + "<LiczbaWszystkichRekordow>dużo</LiczbaWszystkichRekordow>");
         },
         "Odpowiedź usługi ZUS: wartość \"dużo\" elementu LiczbaWszystkichRekordow nie jest liczbą całkowitą"},
        {"date of a family member",
         [] {
             // The day-first form with dots is refused. Dates in the replies follow the
             // year-month-day order of XML, so 7 June 2015 would have to arrive as 2015-06-07.
             Read<pobierzCzlonkowRodzinyUbezpieczonegoResponse>(
                 "pobierzCzlonkowRodzinyUbezpieczonego",
                 std::string(kOk) + "<CzlonekRodzinyUbezpieczonego><Imie>A</Imie><Nazwisko>B</Nazwisko>"
                                    "<DataUrodzenia>07.06.2015</DataUrodzenia></CzlonekRodzinyUbezpieczonego>");
         },
         "Odpowiedź usługi ZUS: wartość \"07.06.2015\" elementu DataUrodzenia nie jest datą"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            // Guards against a silent success: without this line a reader that accepted the bad
            // value would leave the case with no check at all.
            ADD_FAILURE() << c.name << ": read";
        } catch (const ZusBladOdpowiedzi& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
    }
}
