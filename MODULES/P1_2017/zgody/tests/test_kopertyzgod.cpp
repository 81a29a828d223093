// The envelopes of the consents and access-authorisation services: for each
// of the nine operations the text the module signs, checked against the
// published common P1 types and the services' own types, signed with
// WS-Security and verified by xmlsec1; the reply readers, the result check
// and the fault text.
#include "P1KlientZgod.h"
#include "QelDates.h"
#include "QelDateTime.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "dXMLSecure.h"
#include "support/SigningFixture.h"
#include "support/ZgodySchemas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace qel;
using namespace qel::p1;
using qel::test::ValidateZgodyEnvelope;

namespace {

// The role and identifiers of the caller, which end up in the header's call context. No root is
// set for the workplace, although the envelope is expected to carry idMiejscaPracyOidRoot, so that
// value does not come from here.
KontekstWywolaniaP1 Kontekst()
{
    KontekstWywolaniaP1 k;
    k.podmiotRoot = "2.16.840.1.113883.3.4424.2.3.1";
    k.podmiotExt = "000000012345";
    k.uzytkownikRoot = "2.16.840.1.113883.3.4424.1.6.2";
    k.uzytkownikExt = "1234567";
    k.miejscePracyExt = "000000012345-01-003";
    k.rolaBiznesowa = "LEKARZ_LEK_DENTYSTA_FELCZER";
    return k;
}

// Fills the data of all nine operations at once; the envelope builder takes what the given
// operation needs. The patient and the addressee are different people, so a mix-up shows in the
// expected bodies. The PIN is held by pointer, so the caller's object has to live as long as the
// returned data is used.
DaneZadaniaZgod Dane(const PinP1* pin = nullptr)
{
    DaneZadaniaZgod d;
    // The pairs are extension first, root second, the order in which the envelope writes them too.
    d.pacjent = {"85030512346", "2.16.840.1.113883.3.4424.1.1.616"};
    d.adresat = {"70010112345", "2.16.840.1.113883.3.4424.1.1.616"};
    d.pracownik = {"7654321", "2.16.840.1.113883.3.4424.1.6.2"};
    d.zPracownikiem = true;
    d.podmiot = {"000000012345", "2.16.840.1.113883.3.4424.2.3.1"};
    d.autoryzujacy = d.adresat;
    // Local time. In Warsaw in July it is two hours ahead of UTC, so 10:15 appears in the envelope
    // as 08:15 with the offset +00:00.
    d.teraz = EncodeDate(2026, 7, 14) + EncodeTime(10, 15, 0, 0);
    d.dokumentZgody = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><v20:trescZgody/>";
    d.numerZgody = "ZG-1";
    d.idWniosku = "W-77";
    d.pin = pin;
    return d;
}

// Drives the signing test. A further operation would need an entry here, a body in the table of
// cases and, if it belongs to the authorisation service, a place in NsOf().
const char* kOperacje[] = {kOpInformacje,  kOpDokumentacja,      kOpDokumentacjaP1, kOpZapisZgody, kOpOdczytZgody,
                           kOpWyszukiwanieZgody, kOpKanaly, kOpZlozWniosek, kOpAutoryzujWniosek};

// Compares by content, since op is a std::string. Three operations belong to the authorisation
// service; any other name falls through to the namespaces of the consents service.
PrzestrzenieP1 NsOf(const std::string& op)
{
    const bool upr = op == kOpKanaly || op == kOpZlozWniosek || op == kOpAutoryzujWniosek;
    return upr ? PrzestrzenieUprawnien(SciezkiZgodP1{}) : PrzestrzenieZgod(SciezkiZgodP1{});
}

// Collects standard output and standard error together, so a failed check can show what the tool
// said. The result is the wait status of pclose, not the bare exit code: 0 means success, and an
// exit code of 1 typically arrives as 256. If the command cannot be started the result is -1.
int RunCmd(const std::string& cmd, std::string& out)
{
    out.clear();
    FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
    if (!p)
        return -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    return ::pclose(p);
}

// Keeps one certificate per test, used in two ways: the bundle with the key signs inside the
// program, while the file with the certificate alone lets xmlsec1 verify independently. op_ must
// be set before Verify() is called, because the namespace of the call context is derived from it.
class Podpis : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel::testing::CertOptions o;
        o.cn = "Przychodnia WSS";
        cert_ = qel::testing::Issue(o, nullptr);
        certFile_ = dir_.file("wss.pem", cert_.certPem());
    }
    // xmlsec1 verifies the signature over the body and the call context.
    void Verify(const std::string& signedText)
    {
        std::string out;
        // Without a DTD, xmlsec1 does not know which attributes are identifiers. The two options
        // name Id on the Body and on kontekstWywolania, so that the references of the signature
        // can be resolved.
        const int rc = RunCmd("xmlsec1 --verify --pubkey-cert-pem " + certFile_ +
                               " --id-attr:Id http://schemas.xmlsoap.org/soap/envelope/:Body"
                               " --id-attr:Id " + NsOf(op_).kontekst + ":kontekstWywolania " +
                               dir_.file("env.xml", signedText),
                           out);
        // The tool's own output becomes the failure message.
        EXPECT_EQ(rc, 0) << out;
    }
    std::string op_;
    qel::testing::Issued cert_;
    qel::testing::TempDir dir_;
    std::string certFile_;
};

} // namespace

// Every operation's envelope is valid, ends its lines with LF CR, carries the
// seven attributes in order, and verifies once signed over the body and the
// call context.
TEST_F(Podpis, EveryOperationsEnvelopeValidatesAndVerifiesSigned)
{
    // Lives outside the loop because Dane() stores its address.
    PinP1 pin("1234");
    for (const char* op : kOperacje) {
        SCOPED_TRACE(op);
        op_ = op;
        const std::string env = KopertaZgodP1(NsOf(op), op, Kontekst(), Dane(&pin));
        EXPECT_EQ(ValidateZgodyEnvelope(env), std::vector<std::string>{});
        // Two LF CR pairs in a row would contain CR LF in the middle, so this check also rules out
        // empty lines, not just the usual line end.
        EXPECT_EQ(env.find("\r\n"), std::string::npos);
        EXPECT_EQ(env.substr(env.size() - 2), "\n\r");
        std::size_t at = 0;
        for (const char* n : {"idPodmiotuOidRoot", "idPodmiotuOidExt", "idUzytkownikaOidRoot", "idUzytkownikaOidExt",
                              "idMiejscaPracyOidRoot", "idMiejscaPracyOidExt", "rolaBiznesowa"}) {
            // Each search starts where the previous name was found, so an attribute out of order
            // is missed and the test stops. It has to stop there, since npos would be no valid
            // start for the next search.
            at = env.find(std::string("nazwa=\"urn:csioz:p1:kontekst:") + n + "\"", at);
            ASSERT_NE(at, std::string::npos) << n;
        }
        ASSERT_TRUE(PodpiszWSS(env, cert_.pemBundle("haslo"), "haslo", "kontekstWywolania")) << BladPodpisu();
        // The signing function keeps its result in the module, not in its return value. It is
        // copied out first and then cleared, so that no signed text carries over to the next
        // operation.
        const std::string signedText = WynikPodpisu();
        ZapomnijWynikPodpisu();
        // Checked a second time because signing changes the header of an envelope that was already
        // found valid.
        EXPECT_EQ(ValidateZgodyEnvelope(signedText), std::vector<std::string>{});
        Verify(signedText);
    }
}

// The body of each operation, whole.
TEST(KopertaZgod, TheBodiesOfTheNineOperations)
{
    // The leading zero would be lost if the PIN were ever handled as a number.
    PinP1 pin("0912");
    const std::string zg = "http://csioz.gov.pl/p1/zgody/mt/v20190530";
    const std::string up = "http://csioz.gov.pl/p1/uprawnienia/mt/v20180914";
    const std::string w = "http://csioz.gov.pl/p1/wspolne/mt/v20180509";
    // Builds the expected text of one identifier. The outer element is in the namespace of the
    // service, its two children in that of the common types, and every tag end is followed by LF
    // CR.
    auto id = [&](const std::string& name, const std::string& ns, const std::string& ext, const std::string& root) {
        return "<" + name + " xmlns=\"" + ns + "\">\n\r<extension xmlns=\"" + w + "\">" + ext +
               "</extension>\n\r<root xmlns=\"" + w + "\">" + root + "</root>\n\r</" + name + ">\n\r";
    };
    const std::string pesel = "2.16.840.1.113883.3.4424.1.1.616";
    const std::string czas = "<waznoscNaDataCzas xmlns=\"" + zg + "\">2026-07-14T08:15:00+00:00</waznoscNaDataCzas>\n\r";
    // The expected bodies are complete texts, so a changed order, namespace or line end fails the
    // comparison even where the schema would accept it.
    struct Case {
        const char* op;
        std::string body;
    } cases[] = {
        {kOpInformacje, "<zadanie xmlns=\"\">\n\r" + id("identyfikatorPacjenta", zg, "85030512346", pesel) +
                            id("identyfikatorOsobyZainteresowanejDostepemDoInformacji", zg, "70010112345", pesel) +
                            "</zadanie>\n\r"},
        {kOpDokumentacja, "<zadanie xmlns=\"\">\n\r" + id("identyfikatorPacjenta", zg, "85030512346", pesel) +
                              id("identyfikatorOsobyZainteresowanejDostepemDoInformacji", zg, "70010112345", pesel) +
                              czas + "</zadanie>\n\r"},
        {kOpDokumentacjaP1, "<zadanie xmlns=\"\">\n\r" + id("identyfikatorPacjenta", zg, "85030512346", pesel) +
                                id("identyfikatorPracownika", zg, "7654321", "2.16.840.1.113883.3.4424.1.6.2") +
                                id("identyfikatorPodmiotu", zg, "000000012345", "2.16.840.1.113883.3.4424.2.3.1") +
                                czas + "</zadanie>\n\r"},
        {kOpZapisZgody, "<dokumentZgody xmlns=\"\">\n\r<tresc xmlns=\"" + zg + "\">" +
                            EncodeBase64(Dane().dokumentZgody) + "</tresc>\n\r</dokumentZgody>\n\r"},
        {kOpOdczytZgody, "<numerZgody xmlns=\"\">ZG-1</numerZgody>\n\r"},
        {kOpWyszukiwanieZgody, "<kryteriaWyszukiwaniaZgodyNaSwiadczenieMedyczne xmlns=\"\">\n\r<numerZgody xmlns=\"" +
                                   zg + "\">ZG-1</numerZgody>\n\r</kryteriaWyszukiwaniaZgodyNaSwiadczenieMedyczne>\n\r"},
        {kOpKanaly, "<daneUslugobiorcy xmlns=\"\">\n\r" + id("identyfikatorUslugobiorcy", up, "70010112345", pesel) +
                        "</daneUslugobiorcy>\n\r"},
        {kOpZlozWniosek, "<wniosekONadanieUprawnienDoDanychPacjenta xmlns=\"\">\n\r" +
                             id("identyfikatorPacjenta", up, "85030512346", pesel) +
                             id("identyfikatorOsobyAutoryzujacej", up, "70010112345", pesel) +
                             "</wniosekONadanieUprawnienDoDanychPacjenta>\n\r"},
        {kOpAutoryzujWniosek, "<autoryzacja xmlns=\"\">\n\r<idWniosku xmlns=\"" + up + "\">W-77</idWniosku>\n\r"
                              "<kodAutoryzacji xmlns=\"" + up + "\">0912</kodAutoryzacji>\n\r</autoryzacja>\n\r"},
    };
    // The validity time is converted from local time, so the zone must be fixed before an envelope
    // is built, and tzset makes the C library take it up. The setting stays for the rest of the
    // process.
    setenv("TZ", "Europe/Warsaw", 1);
    tzset();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        const std::string env = KopertaZgodP1(NsOf(c.op), c.op, Kontekst(), Dane(&pin));
        // The match includes the Body tag, which ties the request element to the first place
        // inside the body and to the service's ws namespace.
        const std::string open = "<soapenv:Body>\n\r<" + ElementZadania(c.op) + " xmlns=\"" + NsOf(c.op).ws + "\">\n\r";
        const std::size_t b = env.find(open);
        ASSERT_NE(b, std::string::npos);
        const std::size_t e = env.find("</" + ElementZadania(c.op) + ">");
        // Cuts out what lies between the opening text and the closing tag. With b = 100, an
        // opening of 60 characters and e = 400, the cut starts at 160 and is 240 long.
        EXPECT_EQ(env.substr(b + open.size(), e - b - open.size()), c.body);
    }
    // The dump's form: the PIN's characters as asterisks, nothing else changed.
    const std::string masked = KopertaZgodP1(NsOf(kOpAutoryzujWniosek), kOpAutoryzujWniosek, Kontekst(), Dane(&pin), true);
    // The expected dump is the real envelope with four characters replaced; the + 1 steps over the
    // ">" so that the tag stays whole. Both texts keep the same length.
    std::string expected = KopertaZgodP1(NsOf(kOpAutoryzujWniosek), kOpAutoryzujWniosek, Kontekst(), Dane(&pin));
    expected.replace(expected.find(">0912<") + 1, 4, "****");
    EXPECT_EQ(masked, expected);
    EXPECT_EQ(masked.find("0912"), std::string::npos);
}

// An identifier holding "&" and "<" is sent escaped and the envelope stays valid.
TEST(KopertaZgod, AnAmpersandAndALessThanAreEscaped)
{
    DaneZadaniaZgod d = Dane();
    // One special value goes into the body and another into the header, as the two parts are
    // written separately.
    d.pacjent.extension = "A&B<C";
    KontekstWywolaniaP1 k = Kontekst();
    k.miejscePracyExt = "X&<Y";
    const std::string env = KopertaZgodP1(NsOf(kOpInformacje), kOpInformacje, k, d);
    // The ampersand has to be escaped once only: a second pass would turn "&lt;" into "&amp;lt;"
    // and this search would fail.
    EXPECT_NE(env.find(">A&amp;B&lt;C</extension>"), std::string::npos);
    EXPECT_NE(env.find("<v201:wartosc>X&amp;&lt;Y</v201:wartosc>"), std::string::npos);
    EXPECT_EQ(ValidateZgodyEnvelope(env), std::vector<std::string>{});
}

// Success does not depend on letter case and is recognised with or without the urn prefix. Its
// text is the message, or "SUKCES" when that is absent or empty. A failure joins major, minor and
// message with " : " and " -> ", leaving out a separator when a part beside it is missing. A minor
// of two blanks loses the colon but keeps its blanks, hence the three spaces in "Blad   -> k".
TEST(SprawdzWynikP1, TheResultCheck)
{
    struct Case {
        const char* major;
        std::optional<std::string> minor, komunikat;
        bool ok;
        std::string text;
    } cases[] = {
        {"urn:csioz:p1:kodMajor:Sukces", std::nullopt, std::nullopt, true, "SUKCES"},
        {"urn:csioz:p1:kodMajor:sukces", std::nullopt, std::string("Zgoda jest"), true, "Zgoda jest"},
        {"SUKCES", std::string(""), std::string(""), true, "SUKCES"},
        {"urn:csioz:p1:kodMajor:Blad", std::string("urn:minor:x"), std::string("Brak zgody"), false,
         "urn:csioz:p1:kodMajor:Blad : urn:minor:x -> Brak zgody"},
        {"urn:csioz:p1:kodMajor:Blad", std::nullopt, std::string("Brak zgody"), false,
         "urn:csioz:p1:kodMajor:Blad -> Brak zgody"},
        {"urn:csioz:p1:kodMajor:Blad", std::string("m"), std::nullopt, false, "urn:csioz:p1:kodMajor:Blad : m"},
        {"", std::string("m"), std::string("k"), false, "m -> k"},
        {"Blad", std::string("  "), std::string("k"), false, "Blad   -> k"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.major);
        WynikMT w;
        w.major = c.major;
        w.minor = c.minor;
        w.komunikat = c.komunikat;
        std::string wynik, blad;
        EXPECT_EQ(SprawdzWynikP1(w, wynik, blad, false), c.ok);
        EXPECT_EQ(c.ok ? wynik : blad, c.text);
        if (!c.ok) {
            try {
                // With the last argument true the same failure is thrown as an exception, carrying
                // the text that the quiet form puts in blad.
                SprawdzWynikP1(w, wynik, blad, true);
                ADD_FAILURE() << "no exception";
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()), c.text);
            }
        }
    }
}

TEST(OdczytZgody, TheResultOfAnAccessConsentRead)
{
    setenv("TZ", "Europe/Warsaw", 1);
    tzset();
    // The reply has two elements called wynik at different levels: the outer one carries this
    // whole document in Base64, the inner one the verdict. The reader must decode the first to
    // reach the second.
    const std::string doc = "<ns2:wynikSprawdzenia xmlns:ns2=\"urn:x\"><wynik>ZGODA_UDZIELONA</wynik>"
                            "<waznoscNaDataCzas>2026-07-14T08:15:00+00:00</waznoscNaDataCzas></ns2:wynikSprawdzenia>";
    const std::string reply = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                              "<ns4:R xmlns:ns4=\"urn:ws\"><wynik>" + EncodeBase64(doc) + "</wynik></ns4:R></s:Body></s:Envelope>";
    const WynikOdczytuZgodyP1 w = OdczytajWynikZgodyP1(reply);
    EXPECT_EQ(w.wynikXML, doc);
    EXPECT_EQ(w.wynik, "ZGODA_UDZIELONA");
    // The document's 08:15 UTC comes back as 10:15, the summer time of the zone set above.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", w.naCzas), "2026-07-14 10:15:00");

    // A reply without a result is no error for the reader: the texts stay empty and the time is
    // zero, so callers have to look at the content.
    const WynikOdczytuZgodyP1 none = OdczytajWynikZgodyP1("<s:Envelope><s:Body><R/></s:Body></s:Envelope>");
    EXPECT_EQ(none.wynikXML, "");
    EXPECT_EQ(none.wynik, "");
    EXPECT_EQ(none.naCzas, 0);
}

TEST(OdczytZgody, TheFaultTextIsTheOpisOfTheFaultsNamespaceUnderAnyPrefix)
{
    const std::string wyj = "http://csioz.gov.pl/p1/wyjatki/mt/v20190530";
    // Varies the prefix and the namespace separately, to show that the second decides and the
    // first does not.
    auto fault = [&](const std::string& prefix, const std::string& opisNs) {
        return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
               "<faultcode>soap:Server</faultcode><faultstring>Blad</faultstring><detail>"
               "<ns4:bledyOperacji xmlns:ns4=\"urn:ws\" xmlns:" + prefix + "=\"" + opisNs + "\"><blad><" + prefix +
               ":kodBleduMajor>urn:csioz:p1:kodBleduMajor:bladWewnetrzny</" + prefix + ":kodBleduMajor><" + prefix +
               ":opis>Pacjent nie istnieje</" + prefix + ":opis></blad></ns4:bledyOperacji></detail></soap:Fault>"
               "</soap:Body></soap:Envelope>";
    };
    EXPECT_EQ(TekstBleduP1(fault("ns6", wyj), wyj, "komunikat"), "Pacjent nie istnieje");
    EXPECT_EQ(TekstBleduP1(fault("x", wyj), wyj, "komunikat"), "Pacjent nie istnieje");
    // The same element under a foreign namespace is not taken, and the caller's default text is
    // returned. Unparsable and empty replies below fall back to it in the same way, without an
    // exception.
    EXPECT_EQ(TekstBleduP1(fault("ns6", "urn:inna"), wyj, "komunikat"), "komunikat");
    EXPECT_EQ(TekstBleduP1("<nie xml", wyj, "komunikat"), "komunikat");
    EXPECT_EQ(TekstBleduP1("", wyj, "komunikat"), "komunikat");
}
