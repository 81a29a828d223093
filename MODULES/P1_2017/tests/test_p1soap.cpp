// The P1 message records as the e-prescription service writes and reads
// them: canned replies read into records (and refused when the call cannot
// use them), the six requests the exchange sends as golden text valid
// against the published types, the operation names and actions against the
// service description.
#include "P1ObslugaRecepty.h"
#include "QelDates.h"
#include "support/P1ServiceSchemas.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace qel;
using namespace qel::p1;
using namespace qel::test;

namespace {

// The canned replies and the calls that read them both take their namespaces from here, so they
// agree with each other. The test of the namespaces checks the addresses themselves as literal
// text.
const PrzestrzenieP1 kNs = PrzestrzenieUslugi(Usluga::ERecepta);

// Builds what a reader has to know about a call: the namespaces, the operation and the response
// element expected. The element is the operation with a capital first letter and "Response", so
// "zapisPakietuRecept" gives "ZapisPakietuReceptResponse".
WywolanieP1 Call(const char* operation)
{
    WywolanieP1 w;
    w.ns = kNs;
    w.operacja = operation;
    std::string e = operation;
    // The cast to unsigned char is needed because toupper is undefined for a negative char value.
    e[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(e[0])));
    w.elementOdpowiedzi = e + "Response";
    return w;
}

// A reply of the service: its response element holding these children, with
// prefixes other than ours (the service picks its own).
std::string Reply(const char* operation, const std::string& children)
{
    std::string e = operation;
    e[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(e[0])));
    e += "Response";
    // No default namespace is declared, so a child written without a prefix, such as wynik, is in
    // no namespace. Inside it the children use r: for the service's message types and c: for the
    // common ones.
    return "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:r=\"" + kNs.mt +
           "\" xmlns:c=\"" + kNs.wspolne + "\"><S:Body><q:" + e + " xmlns:q=\"" + kNs.ws + "\">" + children + "</q:" + e +
           "></S:Body></S:Envelope>";
}

template <class T>
T Read(const char* operation, const std::string& children)
{
    // The same call description serves both steps: the first turns the text into a checked reply,
    // the second reads its element into the record T. A reply that is refused raises here, so the
    // tests that use Read expect a usable one.
    const WywolanieP1 w = Call(operation);
    return CzytajOdpowiedzP1<T>(w, OdczytajOdpowiedzP1(Reply(operation, children), 200, w));
}

// The smallest result a reply can carry. major is required, so a canned reply that is meant to be
// read ends with this or has a wynik of its own.
const std::string kOk = "<wynik><c:major>urn:csioz:p1:kodMajor:Sukces</c:major></wynik>";

std::string Envelope(const WywolanieP1& w)
{
    SoapRequest r;
    // The header and body of a call are fragments that use prefixes without declaring them. The
    // declarations come from here, and they must be made from the call's own namespaces, or the
    // prefixes would stand for the wrong service.
    r.Namespaces = PrefiksyP1(w.ns);
    r.HeaderXml = w.naglowek;
    r.BodyXml = w.tresc;
    return SoapClient::Envelope(r);
}

} // namespace

TEST(P1Soap, NamespacesOfBothServicesFollowTheBaseAndTheirVersion)
{
    // This base ends with a slash and the one of the second service does not, yet both give a
    // single slash before "p1". Only ws and mt carry the service's name; the other three differ
    // between the services in their version alone.
    const PrzestrzenieP1 r = PrzestrzenieUslugi(Usluga::ERecepta, "http://csioz.gov.pl/");
    EXPECT_EQ(r.ws, "http://csioz.gov.pl/p1/erecepta/ws/v20170510");
    EXPECT_EQ(r.mt, "http://csioz.gov.pl/p1/erecepta/mt/v20170510");
    EXPECT_EQ(r.wspolne, "http://csioz.gov.pl/p1/wspolne/mt/v20170510");
    EXPECT_EQ(r.kontekst, "http://csioz.gov.pl/p1/kontekst/mt/v20170510");
    EXPECT_EQ(r.wyjatki, "http://csioz.gov.pl/p1/wyjatki/mt/v20170510");
    // This one is a fixed address of the WS-Security standard, so neither the base nor the version
    // takes part in it.
    EXPECT_EQ(r.wsu, "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd");
    const PrzestrzenieP1 s = PrzestrzenieUslugi(Usluga::ESkierowanie, "https://test.p1");
    EXPECT_EQ(s.ws, "https://test.p1/p1/eskierowanie/ws/v20180509");
    EXPECT_EQ(s.mt, "https://test.p1/p1/eskierowanie/mt/v20180509");
    EXPECT_EQ(s.wspolne, "https://test.p1/p1/wspolne/mt/v20180509");
    EXPECT_EQ(s.kontekst, "https://test.p1/p1/kontekst/mt/v20180509");
    EXPECT_EQ(s.wyjatki, "https://test.p1/p1/wyjatki/mt/v20180509");
}

TEST(P1Soap, TheOperationNamesAndActionsAreThoseOfTheServiceDescription)
{
    const auto wsdl = WsdlOperations();
    // Stops the test if the description was not read in full. Otherwise a short list would only
    // show up as a long, unclear difference between the vectors below.
    ASSERT_EQ(wsdl.size(), 26u);
    // The description lacks the two newest operations; the rest stand in its order.
    std::vector<std::string> ours;
    // The entries are compared as std::string because comparing two char pointers would compare
    // addresses, not text. Dropping the two names leaves 26, and the vectors are then compared in
    // order as well as by content.
    for (const char* op : kOperacjeObslugiRecepty)
        if (std::string(op) != "odczytKluczyReceptUslugobiorcy" && std::string(op) != "rozszerzoneWyszukiwanieReceptUslugobiorcy")
            ours.push_back(op);
    EXPECT_EQ(ours, wsdl);
    for (const auto& op : wsdl)
        EXPECT_EQ(WsdlSoapAction(op), "urn:" + op);
}

TEST(P1Soap, ResultSuccessIsSukcesInAnyCaseAnywhereInMajor)
{
    // The word is searched for inside the text and without regard to case, so
    // "CzesciowySUKCESzapisu" counts as success although the word stands in the middle. An empty
    // major is not a success.
    struct Case {
        const char* major;
        bool sukces;
    } cases[] = {
        {"urn:csioz:p1:kodMajor:Sukces", true},
        {"sukces", true},
        {"urn:csioz:p1:erecepta:kodMajor:CzesciowySUKCESzapisu", true},
        {"urn:csioz:p1:kodMajor:Blad", false},
        {"", false},
    };
    for (const auto& c : cases) {
        WynikMT w;
        w.major = c.major;
        EXPECT_EQ(w.Sukces(), c.sukces) << c.major;
    }
}

TEST(P1Soap, AReplyWithOnlyWynikLeavesTheResultPartAbsent)
{
    // An optional element that is not in the reply must stay empty in the record. So the missing
    // minor is nullopt and not an empty text, and the missing confirmation is no record at all,
    // while the operation still counts as successful.
    const auto r = Read<ZapisPakietuReceptResponse>(
        "zapisPakietuRecept", "<wynik><c:major>urn:csioz:p1:kodMajor:sukces</c:major><c:komunikat>Przyjęto</c:komunikat></wynik>");
    EXPECT_FALSE(r.potwierdzenieOperacjiZapisu.has_value());
    EXPECT_EQ(r.wynik.major, "urn:csioz:p1:kodMajor:sukces");
    EXPECT_FALSE(r.wynik.minor.has_value());
    EXPECT_EQ(r.wynik.komunikat, std::optional<std::string>("Przyjęto"));
    EXPECT_TRUE(r.wynik.Sukces());
}

TEST(P1Soap, APackageWriteReadsTheTaskAsAnElementAndTheVerifiedDocuments)
{
    // In a reply the task's number is a child element, while the request for the same task writes
    // it as an attribute, as the golden text idZadania="Z-77" shows. A reply with a task has no
    // write result yet, so both parts of the confirmation are optional.
    const auto task = Read<ZapisPakietuReceptResponse>(
        "zapisPakietuRecept", "<potwierdzenieOperacjiZapisu><r:idZadania>Z-77</r:idZadania></potwierdzenieOperacjiZapisu>" + kOk);
    ASSERT_TRUE(task.potwierdzenieOperacjiZapisu);
    EXPECT_EQ(task.potwierdzenieOperacjiZapisu->idZadania, std::optional<std::string>("Z-77"));
    EXPECT_FALSE(task.potwierdzenieOperacjiZapisu->wynikZapisuPakietuRecept);

    // The first prescription has a key and a rule set with one broken rule, the second has neither
    // a key nor rules. Together they show that the optional parts are read per document and are
    // not carried over from one to the next.
    const auto done = Read<ZapisPakietuReceptResponse>(
        "zapisPakietuRecept",
        "<potwierdzenieOperacjiZapisu><r:wynikZapisuPakietuRecept><r:kluczPakietuRecept>KP1</r:kluczPakietuRecept>"
        "<r:kodPakietuRecept>1234</r:kodPakietuRecept><r:wynikWeryfikacji>"
        "<r:weryfikowanaRecepta><r:numerReceptyWPakiecie>1</r:numerReceptyWPakiecie><r:kluczRecepty>KR1</r:kluczRecepty>"
        "<r:wynikWeryfikacjiZbioruRegul><r:wynikWeryfikacji>urn:csioz:p1:erecepta:kodWynikuWeryfikacji:ostrzezenie</r:wynikWeryfikacji>"
        "<r:identyfikatorZbioruRegul>ZR</r:identyfikatorZbioruRegul><r:wynikWeryfikacjiReguly>"
        "<r:kodRegulyWeryfikacji>REG.1</r:kodRegulyWeryfikacji>"
        "<r:wynikWeryfikacji>urn:csioz:p1:erecepta:kodWynikuWeryfikacji:blad</r:wynikWeryfikacji>"
        "<r:opisProblemu>Brak dawki</r:opisProblemu><r:miejsceWystapieniaBledu>/a/b</r:miejsceWystapieniaBledu>"
        "</r:wynikWeryfikacjiReguly></r:wynikWeryfikacjiZbioruRegul></r:weryfikowanaRecepta>"
        "<r:weryfikowanaRecepta><r:numerReceptyWPakiecie>2</r:numerReceptyWPakiecie><r:wynikWeryfikacjiZbioruRegul>"
        "<r:wynikWeryfikacji>urn:csioz:p1:erecepta:kodWynikuWeryfikacji:pozytywny</r:wynikWeryfikacji>"
        "<r:identyfikatorZbioruRegul>ZR</r:identyfikatorZbioruRegul></r:wynikWeryfikacjiZbioruRegul></r:weryfikowanaRecepta>"
        "</r:wynikWeryfikacji></r:wynikZapisuPakietuRecept></potwierdzenieOperacjiZapisu>" + kOk);
    // Both levels are optional, so they are checked together before the reference below goes
    // through them; ASSERT leaves the test here if either is absent.
    ASSERT_TRUE(done.potwierdzenieOperacjiZapisu && done.potwierdzenieOperacjiZapisu->wynikZapisuPakietuRecept);
    const auto& w = *done.potwierdzenieOperacjiZapisu->wynikZapisuPakietuRecept;
    EXPECT_EQ(w.kluczPakietuRecept, std::optional<std::string>("KP1"));
    EXPECT_EQ(w.kodPakietuRecept, std::optional<std::string>("1234"));
    ASSERT_EQ(w.wynikWeryfikacji.size(), 2u);
    EXPECT_EQ(w.wynikWeryfikacji[0].numerReceptyWPakiecie, 1);
    EXPECT_EQ(w.wynikWeryfikacji[0].kluczRecepty, std::optional<std::string>("KR1"));
    // The enum value is found by the whole code as the e-prescription service writes it, ending in
    // "ostrzezenie" here. The set's result and the rule's result are read apart, so a set with a
    // warning can hold a rule with an error.
    EXPECT_EQ(w.wynikWeryfikacji[0].wynikWeryfikacjiZbioruRegul.wynikWeryfikacji, KodWynikuWeryfikacjiEnumMT::ostrzezenie);
    ASSERT_EQ(w.wynikWeryfikacji[0].wynikWeryfikacjiZbioruRegul.wynikWeryfikacjiReguly.size(), 1u);
    const auto& rule = w.wynikWeryfikacji[0].wynikWeryfikacjiZbioruRegul.wynikWeryfikacjiReguly[0];
    EXPECT_EQ(rule.kodRegulyWeryfikacji, "REG.1");
    EXPECT_EQ(rule.wynikWeryfikacji, KodWynikuWeryfikacjiEnumMT::blad);
    EXPECT_EQ(rule.opisProblemu, std::optional<std::string>("Brak dawki"));
    EXPECT_EQ(rule.miejsceWystapieniaBledu, std::optional<std::string>("/a/b"));
    EXPECT_EQ(w.wynikWeryfikacji[1].numerReceptyWPakiecie, 2);
    // A second document without a key must give an empty optional, and one without rules an empty
    // list, not the values of the document before it.
    EXPECT_FALSE(w.wynikWeryfikacji[1].kluczRecepty);
    EXPECT_TRUE(w.wynikWeryfikacji[1].wynikWeryfikacjiZbioruRegul.wynikWeryfikacjiReguly.empty());
}

TEST(P1Soap, StatusesOfAPackageComeFromTheListWrapperAndItsItems)
{
    // The list arrives as one wrapper element with an item for each prescription. The record has
    // no wrapper: its field is the vector of the items, so this reply gives a vector of size 1.
    const auto r = Read<OdczytPakietuReceptResponse>(
        "odczytPakietuRecept",
        "<pakietReceptIWynikowWeryfikacji><r:receptaIWynikWeryfikacji><r:statusRecepty>CZESCIOWO_ZREALIZOWANA</r:statusRecepty>"
        "<r:przyczynaZablokowaniaRecepty>PRODUKT_MOZE_ZOSTAC_UZYTY_W_CELU_POZAMEDYCZNYNM</r:przyczynaZablokowaniaRecepty>"
        "<r:dokumentRealizacjiRecepty><r:tresc>QUJD</r:tresc></r:dokumentRealizacjiRecepty>"
        "<r:dokumentRealizacjiRecepty><r:tresc>REVG</r:tresc></r:dokumentRealizacjiRecepty>"
        "<r:weryfikowanyDokument><r:numerReceptyWPakiecie>3</r:numerReceptyWPakiecie><r:wynikWeryfikacjiZbioruRegul>"
        "<r:wynikWeryfikacji>urn:csioz:p1:erecepta:kodWynikuWeryfikacji:pozytywny</r:wynikWeryfikacji>"
        "<r:identyfikatorZbioruRegul>ZR</r:identyfikatorZbioruRegul></r:wynikWeryfikacjiZbioruRegul></r:weryfikowanyDokument>"
        "<r:recepta><r:identyfikatorDokumentuWPakiecie>3</r:identyfikatorDokumentuWPakiecie><r:tresc>PGEvPg==</r:tresc></r:recepta>"
        "</r:receptaIWynikWeryfikacji></pakietReceptIWynikowWeryfikacji>" + kOk);
    ASSERT_EQ(r.pakietReceptIWynikowWeryfikacji.size(), 1u);
    const auto& p = r.pakietReceptIWynikowWeryfikacji[0];
    EXPECT_EQ(p.statusRecepty, StatusReceptyEnumMT::CZESCIOWO_ZREALIZOWANA);
    EXPECT_EQ(p.przyczynaZablokowaniaRecepty, PrzyczynaZablokowaniaReceptyEnumMT::PRODUKT_MOZE_ZOSTAC_UZYTY_W_CELU_POZAMEDYCZNYNM);
    // This element is repeated directly in the item, without a wrapper, and the order of the reply
    // is kept. The contents travel as Base64 and are held decoded, so "QUJD" is compared as "ABC".
    ASSERT_EQ(p.dokumentRealizacjiRecepty.size(), 2u);
    EXPECT_EQ(p.dokumentRealizacjiRecepty[0].tresc.bajty, "ABC");
    EXPECT_EQ(p.dokumentRealizacjiRecepty[1].tresc.bajty, "DEF");
    // A document of cancellation that was not sent stays absent, unlike the fulfilment documents,
    // which are a list and would be empty.
    EXPECT_FALSE(p.dokumentAnulowaniaRecepty);
    EXPECT_EQ(p.weryfikowanyDokument.numerReceptyWPakiecie, 3);
    EXPECT_EQ(p.recepta.identyfikatorDokumentuWPakiecie, 3);
    EXPECT_EQ(p.recepta.tresc.bajty, "<a/>");
}

TEST(P1Soap, IdentifiersAreReadExtensionThenRootAlsoInsideAPrescriptionNumber)
{
    // In the number the extension stands before the root, and both are in the common namespace
    // although the element around them is not. The extension is kept as text, since its leading
    // zeros belong to it.
    const auto r = Read<WyszukanieReceptWystawiajacegoResponse>(
        "wyszukanieReceptWystawiajacego",
        "<wynikiWyszukiwaniaRecept><r:wynikWyszukiwaniaRecept><r:kluczRecepty>KR</r:kluczRecepty><r:kluczPakietu>KP</r:kluczPakietu>"
        "<r:dataWystawieniaRecepty>2026-12-18T09:30:00Z</r:dataWystawieniaRecepty>"
        "<r:numerRecepty><c:extension>0000000000000000001234</c:extension><c:root>2.16.840.1.113883.3.4424.2.7.1.2</c:root></r:numerRecepty>"
        "<r:statusRecepty>WYSTAWIONA</r:statusRecepty></r:wynikWyszukiwaniaRecept></wynikiWyszukiwaniaRecept>" + kOk);
    ASSERT_EQ(r.wynikiWyszukiwaniaRecept.size(), 1u);
    const auto& w = r.wynikiWyszukiwaniaRecept[0];
    EXPECT_EQ(w.kluczRecepty, "KR");
    EXPECT_EQ(w.kluczPakietu, "KP");
    EXPECT_EQ(w.numerRecepty.extension, "0000000000000000001234");
    EXPECT_EQ(w.numerRecepty.root, "2.16.840.1.113883.3.4424.2.7.1.2");
    EXPECT_EQ(w.statusRecepty, StatusReceptyEnumMT::WYSTAWIONA);
    // The time is compared as text written back in UTC: 09:30 with "Z" must come out as 09:30 with
    // "+00:00". This shows that reading does not shift it to local time.
    EXPECT_EQ(DateTimeToIsoUtc("+", ":", w.dataWystawieniaRecepty), "2026-12-18T09:30:00+00:00");
}

TEST(P1Soap, AccessDataReadsTheKeysInOrderAndThePackagesKeyAndCode)
{
    // Both numbers share the root "R" and differ in their extension, so checking the keys and the
    // second extension proves that each key keeps its own number and that the order of the reply
    // is kept.
    const auto r = Read<OdczytDanychDostepowychPakietuReceptResponse>(
        "odczytDanychDostepowychPakietuRecept",
        "<kodIKluczePakietuIRecept><r:kluczeINumeryRecept>"
        "<r:kluczINumerRecepty><r:kluczRecepty>K1</r:kluczRecepty><r:numerRecepty><c:extension>1</c:extension><c:root>R</c:root></r:numerRecepty></r:kluczINumerRecepty>"
        "<r:kluczINumerRecepty><r:kluczRecepty>K2</r:kluczRecepty><r:numerRecepty><c:extension>2</c:extension><c:root>R</c:root></r:numerRecepty></r:kluczINumerRecepty>"
        "</r:kluczeINumeryRecept><r:kluczIKodPakietuRecept><r:kluczPakietuRecept>KP</r:kluczPakietuRecept>"
        "<r:kodPakietuRecept>9876</r:kodPakietuRecept></r:kluczIKodPakietuRecept></kodIKluczePakietuIRecept>" + kOk);
    ASSERT_TRUE(r.kodIKluczePakietuIRecept);
    const auto& k = *r.kodIKluczePakietuIRecept;
    ASSERT_EQ(k.kluczeINumeryRecept.size(), 2u);
    EXPECT_EQ(k.kluczeINumeryRecept[0].kluczRecepty, "K1");
    EXPECT_EQ(k.kluczeINumeryRecept[1].kluczRecepty, "K2");
    EXPECT_EQ(k.kluczeINumeryRecept[1].numerRecepty.extension, "2");
    EXPECT_EQ(k.kluczIKodPakietuRecept.kluczPakietuRecept, "KP");
    EXPECT_EQ(k.kluczIKodPakietuRecept.kodPakietuRecept, "9876");
}

TEST(P1Soap, AnExtendedSearchWithCountZeroAndNoResultsGivesAnEmptyList)
{
    // The wrapper is here with a count and no items. That must read as a present record with an
    // empty list and the count 0, which a caller can tell apart from a reply without the wrapper
    // and from one without a count.
    const auto none = Read<RozszerzoneWyszukiwanieReceptUslugobiorcyResponse>(
        "rozszerzoneWyszukiwanieReceptUslugobiorcy",
        "<wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy><r:liczbaDokumentow>0</r:liczbaDokumentow>"
        "</wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy>" + kOk);
    ASSERT_TRUE(none.wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy);
    EXPECT_TRUE(none.wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy->wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy.empty());
    EXPECT_EQ(none.wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy->liczbaDokumentow, std::optional<int32_t>(0));

    const auto one = Read<RozszerzoneWyszukiwanieReceptUslugobiorcyResponse>(
        "rozszerzoneWyszukiwanieReceptUslugobiorcy",
        "<wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy><r:wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy>"
        "<r:dataWystawieniaRecepty>2026-12-01T08:00:00Z</r:dataWystawieniaRecepty><r:iloscLeku>2.5</r:iloscLeku>"
        "<r:kluczRecepty>KR</r:kluczRecepty><r:nazwaPrzepisanegoLeku>Opatrunek</r:nazwaPrzepisanegoLeku>"
        "<r:numerRecepty><c:extension>5</c:extension><c:root>R</c:root></r:numerRecepty>"
        "<r:rodzajLeku>WYROB_MEDYCZNY</r:rodzajLeku><r:statusMozliwosciRealizacjiRecepty>true</r:statusMozliwosciRealizacjiRecepty>"
        "<r:statusRecepty>CZESCIOWO_ZREALIZOWANA</r:statusRecepty>"
        "<r:daneDokumentuRealizacjiRecepty><r:dataWystawieniaDokumentuRealizacji>2026-12-02T10:00:00Z</r:dataWystawieniaDokumentuRealizacji>"
        "<r:nazwaWydanegoLeku>Opatrunek A</r:nazwaWydanegoLeku></r:daneDokumentuRealizacjiRecepty>"
        "</r:wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy><r:liczbaDokumentow>1</r:liczbaDokumentow>"
        "</wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy>" + kOk);
    // Unlike the prescriber's search, this wrapper stays in the record because it holds the count
    // next to the items. So the items are reached through the optional and then through the list
    // of the same name.
    const auto& items = one.wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy->wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].rodzajLeku, RodzajLekuEnumMT::WYROB_MEDYCZNY);
    EXPECT_EQ(items[0].statusRecepty, StatusReceptyEnumMT::CZESCIOWO_ZREALIZOWANA);
    // The quantity is compared by its text and not as a floating-point number, so the check shows
    // that "2.5" comes back as it was sent.
    EXPECT_EQ(items[0].iloscLeku->ToString(), "2.5");
    EXPECT_EQ(items[0].statusMozliwosciRealizacjiRecepty, std::optional<bool>(true));
    EXPECT_EQ(items[0].nazwaPrzepisanegoLeku, std::optional<std::string>("Opatrunek"));
    ASSERT_EQ(items[0].daneDokumentuRealizacjiRecepty.size(), 1u);
    EXPECT_EQ(items[0].daneDokumentuRealizacjiRecepty[0].nazwaWydanegoLeku, std::optional<std::string>("Opatrunek A"));
}

TEST(P1Soap, AFaultGivesItsStringAndTheCodesOfItsDetail)
{
    // The detail uses three kinds of names: the outer element is in the service's namespace, blad
    // is in none, and the codes are in the namespace of exceptions. The prefixes ns2 and ns3 are
    // the reply's own, so the reader has to go by namespace.
    const std::string fault =
        "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><S:Fault><faultcode>S:Server</faultcode>"
        "<faultstring>Brak uprawnień podmiotu</faultstring><detail><ns2:bledyOperacji xmlns:ns2=\"" + kNs.ws +
        "\" xmlns:ns3=\"" + kNs.wyjatki + "\"><blad><ns3:kodBleduMajor>urn:csioz:p1:erecepta:kodBleduMajor:bladAutoryzacji</ns3:kodBleduMajor>"
        "<ns3:kodBleduMinor>urn:csioz:p1:erecepta:kodBleduMinor:kontoPracownikaMedycznegoTymczasowoZablokowane</ns3:kodBleduMinor>"
        "<ns3:opis>Konto zablokowane</ns3:opis></blad></ns2:bledyOperacji></detail></S:Fault></S:Body></S:Envelope>";
    try {
        // A fault is raised as an exception while the reply is being read, before any record is
        // made of it. FAIL ends the whole test if nothing is raised, so the second fault is only
        // tried after the first was recognised.
        OdczytajOdpowiedzP1(fault, 500, Call("zapisPakietuRecept"));
        FAIL() << "a fault was read as a reply";
    } catch (const BladOperacjiP1& e) {
        EXPECT_EQ(std::string(e.what()), "Brak uprawnień podmiotu");
        // The error record is optional, so it has to be checked before its codes are read.
        ASSERT_TRUE(e.Blad());
        EXPECT_EQ(e.Blad()->kodBleduMajor, KodBleduMajorMT::bladAutoryzacji);
        EXPECT_EQ(e.Blad()->kodBleduMinor, KodBleduMinorMT::kontoPracownikaMedycznegoTymczasowoZablokowane);
        EXPECT_EQ(e.Blad()->opis, std::optional<std::string>("Konto zablokowane"));
    }
    // Without detail: the string alone.
    try {
        // The detail may be missing. The exception then still carries the faultstring as its text,
        // and only the record with the codes is empty.
        OdczytajOdpowiedzP1("<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><S:Fault>"
                            "<faultcode>S:Server</faultcode><faultstring>Przekroczony czas</faultstring></S:Fault></S:Body></S:Envelope>",
                            500, Call("zapisPakietuRecept"));
        FAIL();
    } catch (const BladOperacjiP1& e) {
        EXPECT_EQ(std::string(e.what()), "Przekroczony czas");
        EXPECT_FALSE(e.Blad());
    }
}

TEST(P1Soap, RepliesTheCallCannotUseAreRefusedWithTheirReason)
{
    // Each message has the same opening and then its own reason, with the name of the element
    // where there is one. The first reply is well formed but belongs to another operation; the
    // rest of the table breaks the content or the XML itself.
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"another operation's response", Reply("odczytPakietuRecept", kOk),
         "Niepoprawna odpowiedź z P1: treść nie jest odpowiedzią operacji zapisPakietuRecept"},
        {"no wynik", Reply("zapisPakietuRecept", ""), "Niepoprawna odpowiedź z P1: brak wymaganego elementu wynik"},
        {"wynik without major", Reply("zapisPakietuRecept", "<wynik><c:minor>x</c:minor></wynik>"),
         "Niepoprawna odpowiedź z P1: brak wymaganego elementu major"},
        {"wynik in the wrong namespace", Reply("zapisPakietuRecept", "<wynik><r:major>Sukces</r:major></wynik>"),
         "Niepoprawna odpowiedź z P1: brak wymaganego elementu major"},
        {"an unlisted status", Reply("odczytPakietuRecept",
                                     "<pakietReceptIWynikowWeryfikacji><r:receptaIWynikWeryfikacji><r:statusRecepty>CZESCIOWO ZREALIZOWANA"
                                     "</r:statusRecepty></r:receptaIWynikWeryfikacji></pakietReceptIWynikowWeryfikacji>" + kOk),
         "Niepoprawna odpowiedź z P1: nieznana wartość w elemencie statusRecepty"},
        {"a number that is not one", Reply("zapisPakietuRecept",
                                           "<potwierdzenieOperacjiZapisu><r:wynikZapisuPakietuRecept><r:wynikWeryfikacji><r:weryfikowanaRecepta>"
                                           "<r:numerReceptyWPakiecie>jeden</r:numerReceptyWPakiecie></r:weryfikowanaRecepta></r:wynikWeryfikacji>"
                                           "</r:wynikZapisuPakietuRecept></potwierdzenieOperacjiZapisu>" + kOk),
         "Niepoprawna odpowiedź z P1: niepoprawna liczba w elemencie numerReceptyWPakiecie"},
        {"two results", Reply("zapisPakietuRecept", kOk + kOk), "Niepoprawna odpowiedź z P1: powtórzony element wynik"},
        {"garbage", "to nie jest XML", "Niepoprawna odpowiedź z P1: odpowiedź nie jest komunikatem SOAP"},
        {"an HTML page", "<html><body><h1>Service Unavailable</h1></body></html>",
         "Niepoprawna odpowiedź z P1: odpowiedź nie jest komunikatem SOAP"},
        {"a document type", "<!DOCTYPE S:Envelope [<!ENTITY x \"y\">]>" + Reply("zapisPakietuRecept", kOk),
         "Niepoprawna odpowiedź z P1: odpowiedź nie jest komunikatem SOAP"},
        {"an entity", Reply("zapisPakietuRecept", "<wynik><c:major>&x;</c:major></wynik>"),
         "Niepoprawna odpowiedź z P1: odpowiedź nie jest komunikatem SOAP"},
        {"cut short", Reply("zapisPakietuRecept", kOk).substr(0, 200),
         "Niepoprawna odpowiedź z P1: odpowiedź nie jest komunikatem SOAP"},
    };
    // A major under the prefix r: is in the wrong namespace and so counts as missing. The status
    // with a space in place of its underscore is refused, not read as something near it. A
    // document type or an entity makes the reply no SOAP message at all, as does one cut after 200
    // characters with its envelope still open.
    for (const auto& c : cases) {
        // The status case is a package read; the others a package write.
        const bool odczyt = std::string(c.name) == "an unlisted status";
        // Both steps stand in the try, so a case passes whichever of them refuses the reply. An
        // exception of another type is not caught here and fails the test.
        try {
            const WywolanieP1 w = Call(odczyt ? "odczytPakietuRecept" : "zapisPakietuRecept");
            const OdpowiedzP1 o = OdczytajOdpowiedzP1(c.text, 200, w);
            if (odczyt)
                CzytajOdpowiedzP1<OdczytPakietuReceptResponse>(w, o);
            else
                CzytajOdpowiedzP1<ZapisPakietuReceptResponse>(w, o);
            // ADD_FAILURE records the failure and goes on, so one reply that was wrongly read does
            // not hide the cases after it, as FAIL would.
            ADD_FAILURE() << c.name << " was read";
        } catch (const NiepoprawnaOdpowiedzP1& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
    }
}

// --- the requests the exchange sends ---------------------------------------------------

namespace {

// Gives the tests one shared service whose call context is filled on first use. Any test can
// therefore be the first to call it, and no test may add attributes of its own without changing
// the header the others see.
ObslugaReceptyWS& Service()
{
    // The statics are set up in the order written: the service is built on the client and must
    // come after it.
    static SoapClient client("https://p1.test/services/ObslugaReceptyWS");
    static ObslugaReceptyWS service(client, kNs);
    // The initialiser of a static runs once, so the attributes are added a single time. If they
    // were added at every call, the header would grow and the golden header below would no longer
    // match.
    static bool once = [] {
        const char* names[] = {"idPodmiotuOidRoot", "idPodmiotuOidExt", "idUzytkownikaOidRoot", "idUzytkownikaOidExt",
                               "idMiejscaPracyOidRoot", "idMiejscaPracyOidExt", "rolaBiznesowa"};
        const char* values[] = {"2.16.840.1.113883.3.4424.2.3.1", "000000012345", "2.16.840.1.113883.3.4424.1.6.2",
                                "1234567", "2.16.840.1.113883.3.4424.2.3.2", "000000012345-001", "LEKARZ_LEK_DENTYSTA_FELCZER"};
        // The two arrays are paired by index and the limit 7 is the length of both, so an
        // attribute is added to both at the same place and the limit raised. The order here is the
        // order in the header.
        for (int i = 0; i < 7; ++i)
            service.Kontekst().Dodaj(std::string("urn:csioz:p1:erecepta:kontekst:") + names[i], values[i]);
        return true;
    }();
    (void)once;
    return service;
}

} // namespace

TEST(P1Soap, TheSixRequestsAreWrittenAsGivenAndValidAgainstThePublishedTypes)
{
    ZapisPakietuReceptRequest pakiet;
    // Each document is its number in the package and its raw bytes. The writer encodes the bytes,
    // so "<r1/>" given here appears in the golden text as Base64, and a caller must not encode
    // them first.
    pakiet.pakietRecept.recepty = {{1, {"<r1/>"}}, {2, {"<r2/>"}}};
    ZapisPakietuReceptRequest ponownie;
    // The same request type sent a second time with the task's number and no documents. A package
    // holds one or the other; the schema test below shows that both together are refused.
    ponownie.pakietRecept.identyfikatorZadania = IdentyfikatorZadaniaMT{"Z-77"};
    OdczytPakietuReceptRequest odczyt;
    odczyt.kluczPakietuRecept.kluczPakietuRecept = "KP1";
    ZapisDokumentuAnulowaniaReceptyRequest anulowanie;
    anulowanie.kluczRecepty.kluczRecepty = "KR1";
    anulowanie.dokumentAnulowaniaRecepty.tresc.bajty = "<anulowanie/>";
    WyszukanieReceptWystawiajacegoRequest wyszukanie;
    // The values go in by position, the extension first and then the root, which is also the order
    // they are written in. Both are plain strings, so swapping them would still compile.
    wyszukanie.kryteriaWyszukiwaniaRecept.numerRecepty = NumerReceptyOIDMT{{"0000000000000000001234", "2.16.840.1.113883.3.4424.2.7.1.2"}};
    OdczytDanychDostepowychPakietuReceptRequest dostep;
    // The "&" is here to show that the writer escapes texts: the golden request has "&amp;", while
    // the record holds the plain character.
    dostep.kluczRecepty.kluczRecepty = "KR & 1";
    RozszerzoneWyszukiwanieReceptUslugobiorcyRequest rozszerzone;
    // The order of these assignments does not matter, since the writer sets the order of the
    // elements. In the golden text the end of the period stands before its start, and the
    // published types are checked against that.
    auto& k = rozszerzone.rozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy;
    k.dataWystawieniaReceptyDo = IsoToDateTime("2026-12-31T23:00:00Z", 0);
    k.dataWystawieniaReceptyOd = IsoToDateTime("2026-01-01T00:00:00Z", 0);
    k.idUslugobiorcy.extension = "44051401458";
    k.idUslugobiorcy.root = "2.16.840.1.113883.3.4424.1.1.616";
    k.nazwaLeku = "Paracetamol";
    k.statusRecepty = StatusReceptyEnumMT::CZESCIOWO_ZREALIZOWANA;
    // Filled by position: page size 50, page number 2, the direction and whether to give the
    // number of records. The two numbers would compile in either order, so the golden text is what
    // tells them apart.
    k.parametryStronicowania = ParametryStronicowaniaMT{50, 2, KierunekSortowaniaEnumMT::ROSNACO, true};

    // The calls are built while the table is initialised, so the requests above have to be
    // complete by then; a later change to them would not reach the table.
    struct Case {
        WywolanieP1 call;
        std::string golden;
    } cases[] = {
        {Service().Wywolanie("zapisPakietuRecept", pakiet),
         "<ws:ZapisPakietuReceptRequest><pakietRecept><mt:recepty><mt:recepta><mt:identyfikatorDokumentuWPakiecie>1"
         "</mt:identyfikatorDokumentuWPakiecie><mt:tresc>PHIxLz4=</mt:tresc></mt:recepta><mt:recepta>"
         "<mt:identyfikatorDokumentuWPakiecie>2</mt:identyfikatorDokumentuWPakiecie><mt:tresc>PHIyLz4=</mt:tresc></mt:recepta>"
         "</mt:recepty></pakietRecept></ws:ZapisPakietuReceptRequest>"},
        {Service().Wywolanie("zapisPakietuRecept", ponownie),
         "<ws:ZapisPakietuReceptRequest><pakietRecept><mt:identyfikatorZadania idZadania=\"Z-77\"/></pakietRecept>"
         "</ws:ZapisPakietuReceptRequest>"},
        {Service().Wywolanie("odczytPakietuRecept", odczyt),
         "<ws:OdczytPakietuReceptRequest><kluczPakietuRecept><mt:kluczPakietuRecept>KP1</mt:kluczPakietuRecept>"
         "</kluczPakietuRecept></ws:OdczytPakietuReceptRequest>"},
        {Service().Wywolanie("zapisDokumentuAnulowaniaRecepty", anulowanie),
         "<ws:ZapisDokumentuAnulowaniaReceptyRequest><kluczRecepty><mt:kluczRecepty>KR1</mt:kluczRecepty></kluczRecepty>"
         "<dokumentAnulowaniaRecepty><mt:tresc>PGFudWxvd2FuaWUvPg==</mt:tresc></dokumentAnulowaniaRecepty>"
         "</ws:ZapisDokumentuAnulowaniaReceptyRequest>"},
        {Service().Wywolanie("wyszukanieReceptWystawiajacego", wyszukanie),
         "<ws:WyszukanieReceptWystawiajacegoRequest><kryteriaWyszukiwaniaRecept><mt:numerRecepty>"
         "<wsp:extension>0000000000000000001234</wsp:extension><wsp:root>2.16.840.1.113883.3.4424.2.7.1.2</wsp:root>"
         "</mt:numerRecepty></kryteriaWyszukiwaniaRecept></ws:WyszukanieReceptWystawiajacegoRequest>"},
        {Service().Wywolanie("odczytDanychDostepowychPakietuRecept", dostep),
         "<ws:OdczytDanychDostepowychPakietuReceptRequest><kluczRecepty><mt:kluczRecepty>KR &amp; 1</mt:kluczRecepty>"
         "</kluczRecepty></ws:OdczytDanychDostepowychPakietuReceptRequest>"},
        {Service().Wywolanie("rozszerzoneWyszukiwanieReceptUslugobiorcy", rozszerzone),
         "<ws:RozszerzoneWyszukiwanieReceptUslugobiorcyRequest><rozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy>"
         "<mt:dataWystawieniaReceptyDo>2026-12-31T23:00:00+00:00</mt:dataWystawieniaReceptyDo>"
         "<mt:dataWystawieniaReceptyOd>2026-01-01T00:00:00+00:00</mt:dataWystawieniaReceptyOd>"
         "<mt:idUslugobiorcy><wsp:extension>44051401458</wsp:extension><wsp:root>2.16.840.1.113883.3.4424.1.1.616</wsp:root>"
         "</mt:idUslugobiorcy><mt:nazwaLeku>Paracetamol</mt:nazwaLeku><mt:statusRecepty>CZESCIOWO_ZREALIZOWANA</mt:statusRecepty>"
         "<mt:parametryStronicowania><wsp:rozmiarStrony>50</wsp:rozmiarStrony><wsp:numerStrony>2</wsp:numerStrony>"
         "<wsp:kierunekSortowania>ROSNACO</wsp:kierunekSortowania><wsp:czyPodacLiczbeRek>true</wsp:czyPodacLiczbeRek>"
         "</mt:parametryStronicowania></rozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy>"
         "</ws:RozszerzoneWyszukiwanieReceptUslugobiorcyRequest>"},
    };
    for (const auto& c : cases) {
        // The golden text fixes the exact wording of the body and the schema check its validity.
        // Neither replaces the other: a valid body could still hold a value in the wrong field.
        EXPECT_EQ(c.call.tresc, c.golden) << c.call.operacja;
        const std::string envelope = Envelope(c.call);
        // Comparing with an empty list, not just asking whether it is empty, makes a failure print
        // the validator's messages.
        EXPECT_EQ(ValidateP1Envelope(envelope), std::vector<std::string>{}) << c.call.operacja << "\n" << envelope;
    }
    // The header is checked once, for one operation, as it comes from the shared context. The
    // attributes must stand in the order they were added, each with its full name and its value in
    // an element of its own.
    EXPECT_EQ(Service().Wywolanie("odczytPakietuRecept", odczyt).naglowek,
              "<k:kontekstWywolania><k:atrybut nazwa=\"urn:csioz:p1:erecepta:kontekst:idPodmiotuOidRoot\">"
              "<k:wartosc>2.16.840.1.113883.3.4424.2.3.1</k:wartosc></k:atrybut>"
              "<k:atrybut nazwa=\"urn:csioz:p1:erecepta:kontekst:idPodmiotuOidExt\"><k:wartosc>000000012345</k:wartosc></k:atrybut>"
              "<k:atrybut nazwa=\"urn:csioz:p1:erecepta:kontekst:idUzytkownikaOidRoot\">"
              "<k:wartosc>2.16.840.1.113883.3.4424.1.6.2</k:wartosc></k:atrybut>"
              "<k:atrybut nazwa=\"urn:csioz:p1:erecepta:kontekst:idUzytkownikaOidExt\"><k:wartosc>1234567</k:wartosc></k:atrybut>"
              "<k:atrybut nazwa=\"urn:csioz:p1:erecepta:kontekst:idMiejscaPracyOidRoot\">"
              "<k:wartosc>2.16.840.1.113883.3.4424.2.3.2</k:wartosc></k:atrybut>"
              "<k:atrybut nazwa=\"urn:csioz:p1:erecepta:kontekst:idMiejscaPracyOidExt\"><k:wartosc>000000012345-001</k:wartosc></k:atrybut>"
              "<k:atrybut nazwa=\"urn:csioz:p1:erecepta:kontekst:rolaBiznesowa\"><k:wartosc>LEKARZ_LEK_DENTYSTA_FELCZER</k:wartosc>"
              "</k:atrybut></k:kontekstWywolania>");
}

TEST(P1Soap, TheSchemaCheckRefusesWhatThePublishedTypesDoNotAllow)
{
    // Guards the check itself: a root before its extension, a qualified
    // request child, both choices of a package.
    ZapisPakietuReceptRequest both;
    // A task's number and documents are alternatives in the published type, so a request with both
    // must fail the check. The writer itself does not stop it and writes what the record holds.
    both.pakietRecept.identyfikatorZadania = IdentyfikatorZadaniaMT{"Z"};
    both.pakietRecept.recepty = {{1, {"x"}}};
    WywolanieP1 w = Service().Wywolanie("zapisPakietuRecept", both);
    EXPECT_FALSE(ValidateP1Envelope(Envelope(w)).empty());
    WyszukanieReceptWystawiajacegoRequest wyszukanie;
    wyszukanie.kryteriaWyszukiwaniaRecept.numerRecepty = NumerReceptyOIDMT{{"1", "R"}};
    w = Service().Wywolanie("wyszukanieReceptWystawiajacego", wyszukanie);
    std::string swapped = w.tresc;
    // 54 is the length of the text searched for: 32 characters for the extension and 22 for the
    // root. If the writer stopped producing that text, find would give npos and replace would
    // throw, so the test could not go on with an unchanged request.
    swapped.replace(swapped.find("<wsp:extension>1</wsp:extension><wsp:root>R</wsp:root>"), 54,
                    "<wsp:root>R</wsp:root><wsp:extension>1</wsp:extension>");
    w.tresc = swapped;
    EXPECT_FALSE(ValidateP1Envelope(Envelope(w)).empty());
    // The call is built again from the request, which drops the swapped order. Otherwise the next
    // refusal could come from the previous change.
    w = Service().Wywolanie("wyszukanieReceptWystawiajacego", wyszukanie);
    // Both tags are changed, 28 characters for the opening one and 29 for the closing one. With
    // only one changed the XML would not be well formed, and the refusal would say nothing about
    // the namespace of the child.
    w.tresc.replace(w.tresc.find("<kryteriaWyszukiwaniaRecept>"), 28, "<ws:kryteriaWyszukiwaniaRecept>");
    w.tresc.replace(w.tresc.find("</kryteriaWyszukiwaniaRecept>"), 29, "</ws:kryteriaWyszukiwaniaRecept>");
    EXPECT_FALSE(ValidateP1Envelope(Envelope(w)).empty());
}

TEST(P1Soap, TheCodeListsAndTheRuleSetOrderFollowTheService)
{
    using M = KodBleduMajorMT;
    using N = KodBleduMinorMT;
    using W = KodWynikuWeryfikacjiEnumMT;
    // The enum's number is the index into the list of texts, so the texts must stand in the order
    // the enum declares its values. The same value gives two codes: the e-prescription one has
    // "erecepta:" in it, the e-referral one has not.
    EXPECT_EQ(EnumP1<M>::Teksty(Usluga::ERecepta).at(static_cast<int>(M::przekroczonyCzas)),
              "urn:csioz:p1:erecepta:kodBleduMajor:przekroczonyCzas");
    EXPECT_EQ(EnumP1<M>::Teksty(Usluga::ESkierowanie).at(static_cast<int>(M::przekroczonyCzas)),
              "urn:csioz:p1:kodBleduMajor:przekroczonyCzas");
    EXPECT_EQ(EnumP1<M>::Teksty(Usluga::ERecepta).size(), 9u);
    EXPECT_EQ(EnumP1<N>::Teksty(Usluga::ERecepta).size(), 8u);
    // The e-referral list is shorter, 6 codes against 8. A value whose number is 6 or more has no
    // text there, and at() would throw for it.
    EXPECT_EQ(EnumP1<N>::Teksty(Usluga::ESkierowanie).size(), 6u);
    EXPECT_EQ(EnumP1<N>::Teksty(Usluga::ESkierowanie).back(), "urn:csioz:p1:kodBleduMinor:bladZapisu");
    // The whole list is compared, so moving a value in the enum without moving its text shows up
    // here.
    EXPECT_EQ(EnumP1<W>::Teksty(Usluga::ERecepta),
              (std::vector<std::string>{"urn:csioz:p1:erecepta:kodWynikuWeryfikacji:pozytywny",
                                        "urn:csioz:p1:erecepta:kodWynikuWeryfikacji:blad",
                                        "urn:csioz:p1:erecepta:kodWynikuWeryfikacji:ostrzezenie"}));
    EXPECT_EQ(EnumP1<W>::Teksty(Usluga::ESkierowanie),
              (std::vector<std::string>{"urn:csioz:p1:kodWynikuWeryfikacji:pozytywny", "urn:csioz:p1:kodWynikuWeryfikacji:blad",
                                        "urn:csioz:p1:kodWynikuWeryfikacji:ostrzezenie"}));
    // The e-prescription result stands first; the e-referral one after its date and set.
    WynikWeryfikacjiZbioruRegulMT recepta;
    recepta.wynikWeryfikacji = W::blad;
    recepta.identyfikatorZbioruRegul = "ZR";
    EXPECT_EQ(ZapiszP1(Usluga::ERecepta, Ns::Mt, "wynik", recepta),
              "<mt:wynik><mt:wynikWeryfikacji>urn:csioz:p1:erecepta:kodWynikuWeryfikacji:blad</mt:wynikWeryfikacji>"
              "<mt:identyfikatorZbioruRegul>ZR</mt:identyfikatorZbioruRegul></mt:wynik>");
    WynikWeryfikacjiZbioruRegulSkierowaniaMT skierowanie;
    skierowanie.dataWeryfikacji = IsoToDateTime("2026-12-18T10:00:00Z", 0);
    skierowanie.identyfikatorZbioruRegul = "ZR";
    skierowanie.wynikWeryfikacji = W::ostrzezenie;
    EXPECT_EQ(ZapiszP1(Usluga::ESkierowanie, Ns::Mt, "wynik", skierowanie),
              "<mt:wynik><mt:dataWeryfikacji>2026-12-18T10:00:00+00:00</mt:dataWeryfikacji>"
              "<mt:identyfikatorZbioruRegul>ZR</mt:identyfikatorZbioruRegul>"
              "<mt:wynikWeryfikacji>urn:csioz:p1:kodWynikuWeryfikacji:ostrzezenie</mt:wynikWeryfikacji></mt:wynik>");
    // A code of the other service is not one of this service's.
    const std::string fault =
        "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><S:Fault><faultcode>S:Server</faultcode>"
        "<faultstring>Błąd</faultstring><detail><b:bledyOperacji xmlns:b=\"" + kNs.ws + "\" xmlns:w=\"" + kNs.wyjatki +
        "\"><blad><w:kodBleduMajor>urn:csioz:p1:kodBleduMajor:bladWewnetrzny</w:kodBleduMajor></blad></b:bledyOperacji>"
        "</detail></S:Fault></S:Body></S:Envelope>";
    // The code is well formed but lacks "erecepta:", so it is none of this service's. In a fault
    // that only leaves the error record empty and keeps the faultstring, whereas an unknown value
    // in a normal reply has the reply refused.
    try {
        OdczytajOdpowiedzP1(fault, 500, Call("odczytPakietuRecept"));
        FAIL();
    } catch (const BladOperacjiP1& e) {
        EXPECT_EQ(std::string(e.what()), "Błąd");
        EXPECT_FALSE(e.Blad());
    }
}

TEST(P1Soap, TheCallContextIsWrittenWithItsWsuIdAndAttributesAndReadBack)
{
    // The attributes are a vector of pairs and not a map, because their order and the order of
    // their values are part of the expected text.
    struct Case {
        const char* name;
        std::optional<std::string> id;
        std::vector<std::pair<std::string, std::vector<std::string>>> atrybuty;
        std::string expected;
    };
    // A missing Id leaves the attribute out. An empty value is written as an opening and a closing
    // tag, while a context without attributes is one self-closed element. Quotes are escaped
    // inside the Id, and "<" and "&" in the values and names.
    const std::vector<Case> cases = {
        {"no identifier", std::nullopt, {{"urn:a", {"1"}}},
         "<k:kontekstWywolania><k:atrybut nazwa=\"urn:a\"><k:wartosc>1</k:wartosc></k:atrybut></k:kontekstWywolania>"},
        {"an identifier, escaped texts, two values", std::string("ctx-\"1\""), {{"urn:a", {"1", "x<y"}}, {"urn:b&c", {""}}},
         "<k:kontekstWywolania wsu:Id=\"ctx-&quot;1&quot;\"><k:atrybut nazwa=\"urn:a\"><k:wartosc>1</k:wartosc>"
         "<k:wartosc>x&lt;y</k:wartosc></k:atrybut><k:atrybut nazwa=\"urn:b&amp;c\"><k:wartosc></k:wartosc></k:atrybut>"
         "</k:kontekstWywolania>"},
        {"nothing but the element", std::nullopt, {}, "<k:kontekstWywolania/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KontekstMT k;
        k.Id = c.id;
        for (const auto& [nazwa, wartosci] : c.atrybuty) {
            AtrybutMT a;
            a.nazwa = nazwa;
            a.wartosc = wartosci;
            k.atrybut.push_back(a);
        }
        const std::string text = ZapiszP1(Usluga::ERecepta, Ns::Kontekst, "kontekstWywolania", k);
        EXPECT_EQ(text, c.expected);
        // The written fragment does not declare k: or wsu:, so it cannot be parsed alone. It is
        // put in an envelope as its header, which declares the prefixes, and then read like a
        // reply.
        SoapRequest r;
        r.Namespaces = PrefiksyP1(kNs);
        r.HeaderXml = text;
        const SoapReply reply = ParseSoapReply(SoapClient::Envelope(r), 200);
        KontekstMT back;
        // The element is looked up by its namespace and name, and the namespaces passed to
        // CzytajP1 have to be those the envelope was written with.
        CzytajP1(Usluga::ERecepta, kNs, SoapChild(reply.Header(), kNs.kontekst, "kontekstWywolania"), back);
        EXPECT_EQ(back.Id, c.id);
        // Writing the record again and comparing the text covers every attribute and value at
        // once, with the order and the escaping. For "x<y" it shows that the text was unescaped on
        // reading and escaped only once on writing.
        EXPECT_EQ(ZapiszP1(Usluga::ERecepta, Ns::Kontekst, "kontekstWywolania", back), c.expected);
    }
}
