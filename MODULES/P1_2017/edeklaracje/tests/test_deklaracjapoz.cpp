// The e-declaration service interface: the request bodies of the four
// operations as the records write them (golden files, valid against the
// service's types), the call context, the reply records read from sample
// replies, the faults, and the declaration document's reading by dotted
// paths.
#include "P1DeklaracjaPoz.h"
#include "QelDateTime.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "dE_deklaracje.h"
#include "support/DeklaracjePozSchemas.h"
#include "support/FakeDeklaracjaPoz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace qel;
using namespace qel::p1;
using namespace qel::p1::edeklaracje;
using qel::test::FakeDeklaracjaPoz;

namespace {

namespace fs = std::filesystem;

// Reads a file of the test data directory byte for byte, without newline conversion. A file that
// cannot be opened gives an empty string, so the mistake shows up as a failed comparison in the
// calling test.
std::string Data(const std::string& name)
{
    std::ifstream in(fs::path(QEL_EDEKLARACJE_DATA) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Local time of the tests: the clinic's zone, so that UTC conversion shows.
class Strefa : public ::testing::Environment {
public:
    // Midnight in Warsaw is 23:00 UTC of the day before in winter. In a UTC environment the two
    // would be equal, and a forgotten conversion would pass unnoticed. tzset makes the C library
    // take up the new TZ value.
    void SetUp() override
    {
        ::setenv("TZ", "Europe/Warsaw", 1);
        ::tzset();
    }
};
// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// object and deletes it, so nothing here may do so.
const auto* const kStrefa = ::testing::AddGlobalTestEnvironment(new Strefa);

// A service interface with a complete call context on a client of its own, for tests that build
// calls without sending them. The order of the members matters: klient is declared before ws
// because it is passed to the call that creates ws, and it is destroyed after it.
struct Port {
    SoapClient klient;
    std::unique_ptr<DeklaracjaPozWS> ws = GetDeklaracjaPozWS("", klient);
    Port()
    {
        WartosciKontekstuDeklaracji w{"2.16.840.1.113883.3.4424.2.3.1", "000000012345", "2.16.840.1.113883.3.4424.1.6.2",
                                      "1234567", "2.16.840.1.113883.3.4424.2.3.2", "000000012345-1"};
        ws->Kontekst() = KontekstDeklaracji(w);
    }
};

// The request records of the four operations, as the exchange fills them.
OdczytDeklaracjiPozRequest Wyszukanie()
{
    OdczytDeklaracjiPozRequest r;
    auto& k = r.KryteriaWyszukiwaniaDeklaracji;
    // Local midnight: 1 November in Warsaw is 2026-10-31T23:00:00 in UTC, and 1 December is
    // 2026-11-30T23:00:00. The golden file of this search therefore depends on the zone set by
    // Strefa.
    k.dataWystawieniaOd = EncodeDate(2026, 11, 1);
    k.dataWystawieniaDo = EncodeDate(2026, 12, 1);
    k.typDeklaracji = typDeklaracji::PIELEGNIARKA_PIELEGNIARZ;
    k.statusDeklaracji = StatusDeklaracjiEnumMT::WYSTAWIONA;
    IdentyfikatorUslugobiorcyOIDMT pacjent;
    pacjent.extension = "85030512346";
    pacjent.root = "2.16.840.1.113883.3.4424.1.1.616";
    k.idUslugobiorcy = pacjent;
    ParametryStronicowaniaMT p;
    p.rozmiarStrony = 10;
    // Pages are counted from zero here, so this asks for the first page of ten results. The zero
    // is a real value and is not the same as leaving the field out.
    p.numerStrony = 0;
    p.czyPodacLiczbeRek = true;
    k.parametryStronicowania = p;
    return r;
}

} // namespace

// Checks the default names and addresses first, then that settings replace the base of the
// namespaces and the host, and last that an address given in the call wins over both.
TEST(DeklaracjaPozTest, NamespacesAndEndpointAreThePublishedOnesByDefault)
{
    const PrzestrzenieP1 ns = PrzestrzenieDeklaracjiPoz();
    EXPECT_EQ(ns.ws, "http://csioz.gov.pl/p1/eDeklaracjaPoz/ws/v20190820");
    EXPECT_EQ(ns.mt, "http://csioz.gov.pl/p1/eDeklaracjaPoz/mt/v20190820");
    EXPECT_EQ(ns.wspolne, "http://csioz.gov.pl/p1/wspolne/mt/v20180509");
    EXPECT_EQ(ns.kontekst, "http://csioz.gov.pl/p1/kontekst/mt/v20180509");
    EXPECT_EQ(ns.wyjatki, "http://csioz.gov.pl/p1/wyjatki/mt/v20180509");
    Port p;
    // The client was created without an address; GetDeklaracjaPozWS has put it there, from the
    // default host and the path of the service.
    EXPECT_EQ(p.klient.Url(), "https://sus.ezdrowie.gov.pl/services/ObslugaDeklaracjiPozWS");
    SoapRequest r;
    r.Operation = "odczytDeklaracjiPoz";
    EXPECT_EQ(p.klient.ActionFor(r), "urn:odczytDeklaracjiPoz");

    UstawieniaDeklaracjiPoz u;
    // Both values end in a slash on purpose. The expected results have a single slash at the
    // joint, so the join has to cope with a base or host written either way.
    u.uslugi.BazaPrzestrzeni = "http://test.p1.local/";
    u.uslugi.Host = "https://p1.test:8443/";
    EXPECT_EQ(PrzestrzenieDeklaracjiPoz(u).ws, "http://test.p1.local/p1/eDeklaracjaPoz/ws/v20190820");
    SoapClient c;
    GetDeklaracjaPozWS("", c, u);
    EXPECT_EQ(c.Url(), "https://p1.test:8443/services/ObslugaDeklaracjiPozWS");
    // The settings still name p1.test as the host, yet the explicit address is used as it stands,
    // without the service path being added.
    GetDeklaracjaPozWS("https://inny/adres", c, u);
    EXPECT_EQ(c.Url(), "https://inny/adres");
}

// Each request record is turned into a call, compared with its golden file, and then wrapped in a
// whole envelope that has to pass both the schema and the context check. The golden file pins the
// exact text, the envelope check shows that this text is valid, so a golden file updated with a
// wrong body still fails.
TEST(DeklaracjaPozTest, RequestBodiesEqualTheirGoldenFilesAndValidate)
{
    Port p;
    OdczytSzczegolowDeklaracjiPozRequest szcz;
    szcz.NumerDeklaracjiPozUUID = "7f1c2a4e-0b9d-4c51-9e3a-2d6f8b1c0a11";
    RealizacjaDeklaracjiPozRequest real;
    real.NumerDeklaracjiPozUUID = "7f1c2a4e-0b9d-4c51-9e3a-2d6f8b1c0a11";
    OdmowaRealizacjiDeklaracjiPozRequest odm;
    odm.AnulowanieDeklaracji.numerDeklaracji = "7f1c2a4e-0b9d-4c51-9e3a-2d6f8b1c0a11";
    // Contains angle brackets, an ampersand, quotation marks and Polish letters, so the golden
    // file also pins how the writer escapes text and encodes it in UTF-8.
    odm.AnulowanieDeklaracji.TrescKomentarzaAnulowaniaMT = "Pacjent <nie> mieszka w rejonie & \"wyprowadził się\"";
    // A search with no criteria set at all. Its golden file shows what the writer leaves out when
    // the optional fields are empty.
    OdczytDeklaracjiPozRequest bezKryteriow;
    const struct {
        const char* plik;
        WywolanieP1 w;
    } cases[] = {
        {"tresc_odczytDeklaracjiPoz.xml", p.ws->Wywolanie("odczytDeklaracjiPoz", Wyszukanie())},
        {"tresc_odczytDeklaracjiPoz_pusty.xml", p.ws->Wywolanie("odczytDeklaracjiPoz", bezKryteriow)},
        {"tresc_odczytSzczegolowDeklaracjiPoz.xml", p.ws->Wywolanie("odczytSzczegolowDeklaracjiPoz", szcz)},
        {"tresc_realizacjaDeklaracjiPoz.xml", p.ws->Wywolanie("realizacjaDeklaracjiPoz", real)},
        {"tresc_odmowaRealizacjiDeklaracjiPoz.xml", p.ws->Wywolanie("odmowaRealizacjiDeklaracjiPoz", odm)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plik);
        // The golden files end with a newline that the body does not have, so it is added before
        // comparing.
        EXPECT_EQ(c.w.tresc + "\n", Data(c.plik));
        SoapRequest r;
        r.Operation = c.w.operacja;
        r.Namespaces = PrefiksyP1(c.w.ns);
        r.HeaderXml = c.w.naglowek;
        r.BodyXml = c.w.tresc;
        EXPECT_EQ(qel::test::ValidateDeklaracjaPozEnvelope(SoapClient::Envelope(r)), std::vector<std::string>{});
        EXPECT_EQ(qel::test::ProblemyKontekstuDeklaracji(SoapClient::Envelope(r)), std::vector<std::string>{});
    }
    // The response element is derived from the operation when the call is built, and is needed
    // later to find the reply in its envelope.
    EXPECT_EQ(cases[0].w.elementOdpowiedzi, "OdczytDeklaracjiPozResponse");
    // The schema tells a body out of order, or a status with Polish letters.
    SoapRequest zly;
    zly.Operation = "odczytDeklaracjiPoz";
    zly.Namespaces = PrefiksyP1(cases[0].w.ns);
    // The header comes from a call that has just validated, so the problems found below can only
    // come from the body.
    zly.HeaderXml = cases[0].w.naglowek;
    // Each body has one flaw. The first puts typDeklaracji before dataWystawieniaOd, although both
    // elements are right in themselves; the second writes the status as WYGASŁA where the schema
    // knows WYGASLA.
    for (const char* body : {"<ws:OdczytDeklaracjiPozRequest><KryteriaWyszukiwaniaDeklaracji><mt:typDeklaracji>LEKARZ"
                             "</mt:typDeklaracji><mt:dataWystawieniaOd>2026-10-31T23:00:00+00:00</mt:dataWystawieniaOd>"
                             "</KryteriaWyszukiwaniaDeklaracji></ws:OdczytDeklaracjiPozRequest>",
                             "<ws:OdczytDeklaracjiPozRequest><KryteriaWyszukiwaniaDeklaracji><mt:statusDeklaracji>"
                             "WYGASŁA</mt:statusDeklaracji></KryteriaWyszukiwaniaDeklaracji></ws:OdczytDeklaracjiPozRequest>"}) {
        zly.BodyXml = body;
        EXPECT_FALSE(qel::test::ValidateDeklaracjaPozEnvelope(SoapClient::Envelope(zly)).empty()) << body;
    }
}

TEST(DeklaracjaPozTest, RequestBodiesValidateAgainstThePublishedDefinitions)
{
    // GTEST_SKIP returns from the test, so the failure below is reached only once the definitions
    // exist. Adding them turns this test red until the comparison is written.
    if (!qel::test::SaPublikowaneDefinicjeDeklaracjiPoz())
        GTEST_SKIP() << "the published e-declaration definitions are not in the repository: "
                     << qel::test::PublikowaneDefinicjeDeklaracjiPoz() << " is missing";
    // The definitions are there: the test has to validate against them.
    FAIL() << "validate the request bodies against " << qel::test::PublikowaneDefinicjeDeklaracjiPoz();
}

TEST(DeklaracjaPozTest, CallContextCarriesItsSevenAttributesAsAttributesAndValues)
{
    Port p;
    const std::string h = p.ws->Wywolanie("realizacjaDeklaracjiPoz", RealizacjaDeklaracjiPozRequest{}).naglowek;
    // Cuts the newline at the end of the golden file. The header is compared as a whole, so the
    // order of the attributes counts as well as their values.
    EXPECT_EQ(h, Data("naglowek_kontekstWywolania.xml").substr(0, Data("naglowek_kontekstWywolania.xml").size() - 1));
    KontekstMT k = p.ws->Kontekst();
    // The Id is set on a copy, so the context held by the service interface keeps its own. Only
    // the opening tag is compared, since the content has been checked above.
    k.Id = "id-1";
    const std::string z = ZapiszP1(kKodyDeklaracjiPoz, Ns::Kontekst, "kontekstWywolania", k);
    EXPECT_EQ(z.substr(0, z.find('>') + 1), "<k:kontekstWywolania wsu:Id=\"id-1\">");
}

namespace {

// Wraps the children in the response element of the operation, inside a SOAP envelope with the
// namespaces of the fake's definition. The samples use the ns2 and ns3 prefixes without declaring
// them, so they can be read only through this function.
std::string Odpowiedz(const std::string& operacja, const std::string& children)
{
    return FakeDeklaracjaPoz::ResponseEnvelope(operacja, children);
}

// Reads a sample reply along the same path as a real one: the envelope is opened with status 200,
// then its content goes into the response record. The request is left empty because only the
// call's description is used, that is its expected response element and namespaces. Errors of
// either step pass through to the caller.
template <class Resp, class Req>
Resp Czytaj(const std::string& operacja, const std::string& children)
{
    Port p;
    const WywolanieP1 w = p.ws->Wywolanie(operacja.c_str(), Req{});
    return CzytajOdpowiedzP1<Resp>(w, OdczytajOdpowiedzP1(Odpowiedz(operacja, children), 200, w));
}

// The problems of a reply envelope against the service's types (a reply carries no call context).
std::vector<std::string> Problemy(const std::string& envelope)
{
    std::vector<std::string> p = qel::test::ValidateDeklaracjaPozEnvelope(envelope);
    // The text has to equal the validator's message exactly. If that message is reworded, it is no
    // longer removed here and the checks of valid replies start to fail.
    p.erase(std::remove(p.begin(), p.end(), "no kontekstWywolania header"), p.end());
    return p;
}

constexpr const char* kSukces = "<Wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></Wynik>";

} // namespace

TEST(DeklaracjaPozTest, SearchRepliesRoundTripThroughTheRecords)
{
    // Two results that differ in their optional elements: the first has an issuer and no comment,
    // the second a comment and no issuer. The dates are written once with milliseconds and an
    // offset and once with Z, so both forms have to be readable.
    const std::string strona =
        "<WynikiWyszukiwaniaDeklaracjiUslugobiorcy>"
        "<ns2:wynikWyszukiwaniaDeklaracjiUslugobiorcy>"
        "<ns2:numerDeklaracji>u-1</ns2:numerDeklaracji><ns2:statusDeklaracji>WYGASLA</ns2:statusDeklaracji>"
        "<ns2:dataWystawieniaDeklaracji>2026-12-01T08:15:00.000+00:00</ns2:dataWystawieniaDeklaracji>"
        "<ns2:typDeklaracji>POLOZNA_POLOZNY</ns2:typDeklaracji>"
        "<ns2:identyfikatorPodmiotuWystawcy><ns3:extension>000000012345</ns3:extension>"
        "<ns3:root>2.16.840.1.113883.3.4424.2.3.1</ns3:root></ns2:identyfikatorPodmiotuWystawcy>"
        "<ns2:podmiotNazwa>Przychodnia</ns2:podmiotNazwa>"
        "</ns2:wynikWyszukiwaniaDeklaracjiUslugobiorcy>"
        "<ns2:wynikWyszukiwaniaDeklaracjiUslugobiorcy>"
        "<ns2:numerDeklaracji>u-2</ns2:numerDeklaracji><ns2:statusDeklaracji>WYSTAWIONA</ns2:statusDeklaracji>"
        "<ns2:dataWystawieniaDeklaracji>2026-12-02T10:00:00Z</ns2:dataWystawieniaDeklaracji>"
        "<ns2:typDeklaracji>LEKARZ</ns2:typDeklaracji>"
        "<ns2:TrescKomentarzaAnulowaniaMT>brak</ns2:TrescKomentarzaAnulowaniaMT>"
        "</ns2:wynikWyszukiwaniaDeklaracjiUslugobiorcy>"
        "<ns2:naStronie>2</ns2:naStronie><ns2:liczbaStron>3</ns2:liczbaStron>"
        "<ns2:liczbaWszystkichWynikowSeplniajacychKryteriaWyszukiwania>22"
        "</ns2:liczbaWszystkichWynikowSeplniajacychKryteriaWyszukiwania>"
        "</WynikiWyszukiwaniaDeklaracjiUslugobiorcy>";
    // The page element stands before Wynik, in the order that the schema check on the next line
    // also requires.
    const auto r = Czytaj<OdczytDeklaracjiPozResponse, OdczytDeklaracjiPozRequest>("odczytDeklaracjiPoz", strona + kSukces);
    EXPECT_EQ(Problemy(Odpowiedz("odczytDeklaracjiPoz", strona + kSukces)), std::vector<std::string>{})
        << "the sample reply itself is valid";
    ASSERT_TRUE(r.WynikiWyszukiwaniaDeklaracjiUslugobiorcy);
    const auto& w = *r.WynikiWyszukiwaniaDeklaracjiUslugobiorcy;
    ASSERT_EQ(w.wynikWyszukiwaniaDeklaracjiUslugobiorcy.size(), 2u);
    const auto& a = w.wynikWyszukiwaniaDeklaracjiUslugobiorcy[0];
    EXPECT_EQ(a.numerDeklaracji, "u-1");
    EXPECT_EQ(a.statusDeklaracji, StatusDeklaracjiEnumMT::WYGASLA);
    EXPECT_EQ(a.typDeklaracji, typDeklaracji::POLOZNA_POLOZNY);
    ASSERT_TRUE(a.identyfikatorPodmiotuWystawcy);
    EXPECT_EQ(a.identyfikatorPodmiotuWystawcy->extension, "000000012345");
    EXPECT_EQ(a.identyfikatorPodmiotuWystawcy->root, "2.16.840.1.113883.3.4424.2.3.1");
    // An optional element missing from the reply has to stay empty in the record and must not turn
    // into a default value, which a caller could take for real data.
    EXPECT_FALSE(a.identyfikatorPracownikaWystawcy);
    EXPECT_EQ(a.podmiotNazwa, std::optional<std::string>("Przychodnia"));
    EXPECT_FALSE(a.wystawcaNazwa);
    EXPECT_FALSE(a.TrescKomentarzaAnulowaniaMT);
    EXPECT_EQ(w.wynikWyszukiwaniaDeklaracjiUslugobiorcy[1].TrescKomentarzaAnulowaniaMT,
              std::optional<std::string>("brak"));
    EXPECT_EQ(w.naStronie, std::optional<int32_t>(2));
    EXPECT_EQ(w.liczbaStron, std::optional<int32_t>(3));
    EXPECT_EQ(w.liczbaWszystkichWynikowSeplniajacychKryteriaWyszukiwania, std::optional<int32_t>(22));
    EXPECT_TRUE(r.Wynik.Sukces());

    // No page element; a page element without items.
    const auto brak = Czytaj<OdczytDeklaracjiPozResponse, OdczytDeklaracjiPozRequest>("odczytDeklaracjiPoz", kSukces);
    // The two cases differ for the caller: without the element there is no page at all, while an
    // empty element gives a page whose list is empty and whose counters are unset.
    EXPECT_FALSE(brak.WynikiWyszukiwaniaDeklaracjiUslugobiorcy);
    const auto pusta = Czytaj<OdczytDeklaracjiPozResponse, OdczytDeklaracjiPozRequest>(
        "odczytDeklaracjiPoz", std::string("<WynikiWyszukiwaniaDeklaracjiUslugobiorcy/>") + kSukces);
    ASSERT_TRUE(pusta.WynikiWyszukiwaniaDeklaracjiUslugobiorcy);
    EXPECT_TRUE(pusta.WynikiWyszukiwaniaDeklaracjiUslugobiorcy->wynikWyszukiwaniaDeklaracjiUslugobiorcy.empty());
    EXPECT_FALSE(pusta.WynikiWyszukiwaniaDeklaracjiUslugobiorcy->naStronie);

    // The counter is matched on the service's spelling only.
    const auto inna = Czytaj<OdczytDeklaracjiPozResponse, OdczytDeklaracjiPozRequest>(
        "odczytDeklaracjiPoz", std::string("<WynikiWyszukiwaniaDeklaracjiUslugobiorcy><ns2:"
                                           "liczbaWszystkichWynikowSpelniajacychKryteriaWyszukiwania>5</ns2:"
                                           "liczbaWszystkichWynikowSpelniajacychKryteriaWyszukiwania>"
                                           "</WynikiWyszukiwaniaDeklaracjiUslugobiorcy>") +
                                   kSukces);
    ASSERT_TRUE(inna.WynikiWyszukiwaniaDeklaracjiUslugobiorcy);
    // The counter arrives under another spelling, so its 5 is passed over and the field stays
    // empty. The reply as a whole is still accepted, which means that an unknown element is no
    // error.
    EXPECT_FALSE(inna.WynikiWyszukiwaniaDeklaracjiUslugobiorcy->liczbaWszystkichWynikowSeplniajacychKryteriaWyszukiwania);
}

TEST(DeklaracjaPozTest, DetailAcceptanceAndRefusalRepliesAreRead)
{
    // The content travels as Base64. The record decodes it while reading, so bajty below holds the
    // document itself and not the encoded text.
    const std::string tresc = EncodeBase64("<DeklaracjaPOZ/>");
    const std::string szczegoly = "<eDekPoz><ns2:tresc>" + tresc + "</ns2:tresc><ns2:status>ANULOWANA</ns2:status>"
                                  "<ns2:TrescKomentarzaAnulowaniaMT>Zmiana</ns2:TrescKomentarzaAnulowaniaMT></eDekPoz>" +
                                  kSukces;
    EXPECT_EQ(Problemy(Odpowiedz("odczytSzczegolowDeklaracjiPoz", szczegoly)), std::vector<std::string>{});
    const auto s = Czytaj<OdczytSzczegolowDeklaracjiPozResponse, OdczytSzczegolowDeklaracjiPozRequest>(
        "odczytSzczegolowDeklaracjiPoz", szczegoly);
    ASSERT_TRUE(s.eDekPoz);
    EXPECT_EQ(s.eDekPoz->tresc->bajty, "<DeklaracjaPOZ/>");
    EXPECT_EQ(s.eDekPoz->status, std::optional(StatusDeklaracjiEnumMT::ANULOWANA));
    EXPECT_EQ(s.eDekPoz->TrescKomentarzaAnulowaniaMT, std::optional<std::string>("Zmiana"));
    const auto bez = Czytaj<OdczytSzczegolowDeklaracjiPozResponse, OdczytSzczegolowDeklaracjiPozRequest>(
        "odczytSzczegolowDeklaracjiPoz", kSukces);
    EXPECT_FALSE(bez.eDekPoz);
    const auto a = Czytaj<RealizacjaDeklaracjiPozResponse, RealizacjaDeklaracjiPozRequest>(
        "realizacjaDeklaracjiPoz",
        "<Wynik><ns3:major>urn:csioz:p1:kodMajor:Blad</ns3:major><ns3:minor>m</ns3:minor>"
        "<ns3:komunikat>Deklaracja zrealizowana</ns3:komunikat></Wynik>");
    // A reply can be well formed and still report a failure. Reading it raises nothing, so a
    // caller has to look at Sukces() itself.
    EXPECT_FALSE(a.Wynik.Sukces());
    EXPECT_EQ(a.Wynik.minor, std::optional<std::string>("m"));
    const auto o = Czytaj<OdmowaRealizacjiDeklaracjiPozResponse, OdmowaRealizacjiDeklaracjiPozRequest>(
        "odmowaRealizacjiDeklaracjiPoz", "<Wynik><ns3:major>SUKCES</ns3:major></Wynik>");
    // The bare word SUKCES counts as success too, besides the full urn:csioz:p1:kodMajor:Sukces
    // used in kSukces.
    EXPECT_TRUE(o.Wynik.Sukces());
    EXPECT_FALSE(o.Wynik.minor);
    // A reply without its required Wynik, or with a status not listed, is refused.
    EXPECT_THROW((Czytaj<RealizacjaDeklaracjiPozResponse, RealizacjaDeklaracjiPozRequest>("realizacjaDeklaracjiPoz", "")),
                 NiepoprawnaOdpowiedzP1);
    // WYGASŁA is the text shown to users, not the code of the service, which is WYGASLA. Wynik is
    // present here, so the status alone causes the refusal.
    EXPECT_THROW((Czytaj<OdczytSzczegolowDeklaracjiPozResponse, OdczytSzczegolowDeklaracjiPozRequest>(
                     "odczytSzczegolowDeklaracjiPoz",
                     std::string("<eDekPoz><ns2:status>WYGASŁA</ns2:status></eDekPoz>") + kSukces)),
                 NiepoprawnaOdpowiedzP1);
}

TEST(DeklaracjaPozTest, EveryFaultKindOfBledyOperacjiIsRaisedWithItsCodes)
{
    // The texts come in the order of the enum. The loop below relies on that when it compares the
    // index of a text with the numeric value of the code read back, so a new or moved code shows
    // up here first.
    const std::vector<std::string> majors = EnumP1<KodBleduMajorMT>::Teksty(kKodyDeklaracjiPoz);
    ASSERT_EQ(majors.size(), 9u);
    EXPECT_EQ(majors[0], "urn:csioz:p1:kodBleduMajor:bladPodpisuKomunikatu");
    EXPECT_EQ(majors[8], "urn:csioz:p1:kodBleduMajor:przekroczonyCzas");
    const std::vector<std::string> minors = EnumP1<KodBleduMinorMT>::Teksty(kKodyDeklaracjiPoz);
    ASSERT_EQ(minors.size(), 6u);
    Port p;
    const WywolanieP1 w = p.ws->Wywolanie("realizacjaDeklaracjiPoz", RealizacjaDeklaracjiPozRequest{});
    const auto& d = FakeDeklaracjaPoz::Definicja();
    for (std::size_t i = 0; i < majors.size(); ++i) {
        SCOPED_TRACE(majors[i]);
        // There are nine major codes and six minor ones, so the minor ones start again after the
        // sixth: i = 6 takes minor 0 and i = 8 takes minor 2. Each code of both kinds is used at
        // least once.
        const std::string minor = minors[i % minors.size()];
        const std::string text =
            std::string("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                        "<faultcode>soap:Server</faultcode><faultstring>Błąd ") +
            std::to_string(i) + "</faultstring><detail><ns4:bledyOperacji xmlns:ns4=\"" + d.ws + "\" xmlns:ns5=\"" +
            d.wyjatki + "\"><blad><ns5:kodBleduMajor>" + majors[i] + "</ns5:kodBleduMajor><ns5:kodBleduMinor>" + minor +
            "</ns5:kodBleduMinor><ns5:opis>opis</ns5:opis></blad></ns4:bledyOperacji></detail></soap:Fault></soap:Body>"
            "</soap:Envelope>";
        // The exception is caught by hand because its content is checked. An exception of another
        // type leaves the test and fails it.
        try {
            OdczytajOdpowiedzP1(text, 500, w);
            ADD_FAILURE() << "no fault raised";
        } catch (const BladOperacjiP1& e) {
            // The message is the faultstring with its Polish letters intact; the number in it
            // proves that it belongs to this round of the loop.
            EXPECT_EQ(std::string(e.what()), "Błąd " + std::to_string(i));
            ASSERT_TRUE(e.Blad());
            EXPECT_EQ(static_cast<std::size_t>(e.Blad()->kodBleduMajor), i);
            EXPECT_EQ(static_cast<std::size_t>(*e.Blad()->kodBleduMinor), i % minors.size());
            EXPECT_EQ(e.Blad()->opis, std::optional<std::string>("opis"));
        }
    }
}

TEST(DeklaracjaPozTest, DocumentValuesAreFoundByDottedPathsInTheDocumentsNamespace)
{
    const std::string dok = Data("deklaracja_lekarz.xml");
    // The paths are taken from SciezkiDeklaracji itself, in its order. The expected values are
    // matched by position, so adding or moving a path there means changing the list below at the
    // same place.
    std::vector<std::string> sciezki;
    for (const auto& s : SciezkiDeklaracji())
        sciezki.emplace_back(s.sciezka);
    const std::vector<std::string> w = WartosciSciezekDeklaracji(dok, sciezki);
    // The empty string near the end keeps the place of a path without a value. Results are never
    // shortened, so each value stays at the index of its path.
    const std::vector<std::string> expected = {
        "2026-12-01T09:15:00", "7f1c2a4e-0b9d-4c51-9e3a-2d6f8b1c0a11", "LEKARZ", "1", "Jan", "Kowalski", "1234567", "2",
        "Anna", "Nowak", "Wiśniewska", "1985-03-05", "K", "85030512346", "00-950 Warszawa", "Długa", "5/12",
        "+48601234567", "anna.nowak@example.pl", "Piotr", "Nowak", "601111222", "00-951 Warszawa", "Krótka", "7", "",
        "07"};
    EXPECT_EQ(w, expected);
    // An element of another namespace is not the one searched for; an absent one is empty.
    EXPECT_EQ(WartosciSciezekDeklaracji("<a:DeklaracjaPOZ xmlns:a=\"urn:d\" xmlns:b=\"urn:x\"><b:imie>X</b:imie>"
                                        "<a:imie>Y</a:imie></a:DeklaracjaPOZ>",
                                        {"imie", "danePacjenta.imie", "DeklaracjaPOZ.imie"}),
              (std::vector<std::string>{"Y", "", "Y"}));
}

TEST(DeklaracjaPozTest, TheDocumentIsDecodedOnceOrTwiceAndHostileDocumentsAreRefused)
{
    const std::string dok = Data("deklaracja_lekarz.xml");
    // A document given as plain XML comes back unchanged, and one still in Base64 is decoded. Text
    // that is neither, as in the third case, raises Error.
    EXPECT_EQ(DokumentDeklaracji(dok), dok);
    EXPECT_EQ(DokumentDeklaracji(EncodeBase64(dok)), dok);
    EXPECT_THROW(DokumentDeklaracji("nie jest <base64>"), Error);
    const char* const wrogie[] = {
        "<!DOCTYPE DeklaracjaPOZ [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><DeklaracjaPOZ>&e;</DeklaracjaPOZ>",
        "<DeklaracjaPOZ><niedomkniety></DeklaracjaPOZ>",
    };
    // The first text declares an external entity, the second has a tag that is never closed. Both
    // have to end in the same fixed message, so a caller can show it without passing on details of
    // the parser or of the document.
    for (const char* t : wrogie) {
        try {
            WartosciSciezekDeklaracji(t, {"niedomkniety"});
            ADD_FAILURE() << t;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), kNiepoprawnyDokumentDeklaracji);
        }
    }
    // Five thousand nested start tags, none of them closed. The reader has to answer with Error
    // and must not crash on the depth.
    std::string gleboki = "<DeklaracjaPOZ>";
    for (int i = 0; i < 5000; ++i)
        gleboki += "<a>";
    EXPECT_THROW(WartosciSciezekDeklaracji(gleboki, {"a"}), Error);
}

// Keeps apart three forms of the same value: the code sent to the service, the Polish text shown
// to users, and the one-letter list code.
TEST(DeklaracjaPozTest, StatusAndTypeTexts)
{
    const std::vector<std::string> statusy = {
        OpisStatusuDeklaracji(StatusDeklaracjiEnumMT::ANULOWANA), OpisStatusuDeklaracji(StatusDeklaracjiEnumMT::WYGASLA),
        OpisStatusuDeklaracji(StatusDeklaracjiEnumMT::WYCOFANA), OpisStatusuDeklaracji(StatusDeklaracjiEnumMT::WYSTAWIONA),
        OpisStatusuDeklaracji(StatusDeklaracjiEnumMT::ZAAKCEPTOWANA)};
    EXPECT_EQ(statusy, (std::vector<std::string>{"ANULOWANA", "WYGASŁA", "WYCOFANA", "WYSTAWIONA", "ZAAKCEPTOWANA"}));
    // The code on the wire stays without Polish letters, although the text shown for the same
    // status is WYGASŁA. Mixing the two would produce requests that the schema refuses.
    EXPECT_EQ(EnumP1<StatusDeklaracjiEnumMT>::Teksty(kKodyDeklaracjiPoz)[1], "WYGASLA");
    const std::vector<std::string> typy = {OpisTypuDeklaracji(typDeklaracji::LEKARZ),
                                           OpisTypuDeklaracji(typDeklaracji::PIELEGNIARKA_PIELEGNIARZ),
                                           OpisTypuDeklaracji(typDeklaracji::POLOZNA_POLOZNY)};
    EXPECT_EQ(typy, (std::vector<std::string>{"LEKARZ", "PIELĘGNIARKA", "POŁOŻNA"}));
    // The argument is the shown text with its Polish letters, not the service's code. A midwife
    // gives O, since P already stands for the nurse.
    EXPECT_EQ(ListaTypuDeklaracji("LEKARZ"), "L");
    EXPECT_EQ(ListaTypuDeklaracji("PIELĘGNIARKA"), "P");
    EXPECT_EQ(ListaTypuDeklaracji("POŁOŻNA"), "O");
}

namespace {

// Gives a transport that checks the server against the fake's own certificate authority. It sets
// no client certificate, which the last test depends on. The limit of ten seconds ends a call that
// gets no answer, so the test run does not hang.
std::shared_ptr<CurlHttpTransport> Transport(const FakeDeklaracjaPoz& fake)
{
    HttpOptions o;
    o.CaFile = fake.Ca().CaFile();
    o.TimeoutMs = 10000;
    return std::make_shared<CurlHttpTransport>(o);
}

} // namespace

// Sends all four operations over a real connection and then looks at what the fake recorded: the
// operation, the action header, the content type and the problems found by its checks. The last
// part changes a request on its way out to see the fault for a malformed message.
TEST(DeklaracjaPozTest, EveryOperationReachesTheServiceWithItsActionAndAValidBody)
{
    FakeDeklaracjaPoz fake(false);
    SoapClient client("", Transport(fake));
    UstawieniaDeklaracjiPoz u;
    u.uslugi.Host = fake.Host();
    auto ws = GetDeklaracjaPozWS("", client, u);
    Port p;
    // The context is borrowed from a Port, whose own client sends nothing. Without these values
    // the fake would report problems with the context attributes of each request.
    ws->Kontekst() = p.ws->Kontekst();
    // The replies are prepared in the order of the calls below. Only the first carries a page
    // element; the other three hold just the result, which is why the detail call gives no
    // eDekPoz.
    fake.Reply(std::string("<WynikiWyszukiwaniaDeklaracjiUslugobiorcy/>") + kSukces);
    for (int i = 0; i < 3; ++i)
        fake.Reply(kSukces);
    EXPECT_TRUE(ws->odczytDeklaracjiPoz(Wyszukanie())->WynikiWyszukiwaniaDeklaracjiUslugobiorcy);
    OdczytSzczegolowDeklaracjiPozRequest szcz;
    szcz.NumerDeklaracjiPozUUID = "u-1";
    EXPECT_FALSE(ws->odczytSzczegolowDeklaracjiPoz(szcz)->eDekPoz);
    RealizacjaDeklaracjiPozRequest real;
    real.NumerDeklaracjiPozUUID = "u-1";
    ws->realizacjaDeklaracjiPoz(real);
    OdmowaRealizacjiDeklaracjiPozRequest odm;
    odm.AnulowanieDeklaracji = {"u-1", "Powód"};
    ws->odmowaRealizacjiDeklaracjiPoz(odm);
    std::vector<std::string> operacje;
    for (const auto& q : fake.Requests()) {
        SCOPED_TRACE(q.operation);
        operacje.push_back(q.operation);
        EXPECT_EQ(q.problems, std::vector<std::string>{}) << q.body;
        // The quotation marks are part of the header value: SOAP 1.1 sends the action as a quoted
        // string.
        EXPECT_EQ(q.action, "\"urn:" + q.operation + "\"");
        EXPECT_EQ(q.contentType, "text/xml; charset=\"utf-8\"");
    }
    EXPECT_EQ(operacje, (std::vector<std::string>{"odczytDeklaracjiPoz", "odczytSzczegolowDeklaracjiPoz",
                                                  "realizacjaDeklaracjiPoz", "odmowaRealizacjiDeklaracjiPoz"}));
    // A request the service cannot take gets the fault of a malformed message.
    fake.DropReplies();
    // Changes the finished envelope just before it is sent, so the record and its writer stay out
    // of the matter. Both tags are renamed, which keeps the text well-formed XML and leaves only a
    // name unknown to the schema.
    client.SetBeforeSend([](const std::string&, std::string& request) {
        // The numbers are the lengths of the tags replaced: 20 characters for the opening tag and
        // 21 for the closing one with its slash. If the writer used another prefix, find would
        // give npos and replace would throw std::out_of_range.
        request.replace(request.find("<mt:numerDeklaracji>"), 20, "<mt:numerDeklaracjiX>");
        request.replace(request.find("</mt:numerDeklaracji>"), 21, "</mt:numerDeklaracjiX>");
    });
    try {
        ws->odmowaRealizacjiDeklaracjiPoz(odm);
        ADD_FAILURE() << "taken";
    } catch (const BladOperacjiP1& e) {
        ASSERT_TRUE(e.Blad());
        // The fault comes back over the same path as a real one and carries the major code named
        // in the fake's definition.
        EXPECT_EQ(e.Blad()->kodBleduMajor, KodBleduMajorMT::niepoprawnyKomunikat);
    }
}

TEST(DeklaracjaPozTest, ACallWithoutAClientCertificateIsRefusedByTheService)
{
    // The fake now asks for a client certificate, and Transport provides none.
    FakeDeklaracjaPoz fake(true);
    SoapClient client("", Transport(fake));
    UstawieniaDeklaracjiPoz u;
    u.uslugi.Host = fake.Host();
    auto ws = GetDeklaracjaPozWS("", client, u);
    RealizacjaDeklaracjiPozRequest real;
    real.NumerDeklaracjiPozUUID = "u-1";
    // The expected type is the transport error, not BladOperacjiP1: the connection is refused
    // before a SOAP answer can exist. The empty list of requests confirms that the call never got
    // as far as the checks of the envelope, so the unset context plays no part.
    EXPECT_THROW(ws->realizacjaDeklaracjiPoz(real), SoapTransportError);
    EXPECT_TRUE(fake.Requests().empty());
}
