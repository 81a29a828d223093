// The e-referral interface: the requests of the operations in use, valid
// against the published common types and the service's own types; replies
// of the service read into their records; the calls reaching the loopback
// fake of the service with the action of each operation.
#include "P1ObslugaSkierowania.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "support/FakeObslugaSkierowania.h"
#include "support/SkierowaniaSchemas.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qel;
using namespace qel::p1;
using namespace qel::p1::eskierowanie;
using qel::test::FakeObslugaSkierowania;
using qel::test::ValidateSkierowanieElement;
using qel::test::ValidateSkierowanieEnvelope;

namespace {

// Builds the requests of the e-referral service, checks their texts against the schemas, and reads
// canned replies back into the response records. Bound serves the tests that need no network: it
// pairs a service with a client and turns a request into an envelope, or the inner XML of a reply
// into a typed response. The canned replies are put together from the shared pieces kOk and
// kWeryfikacja, and where a full reply is new to a test its text is first held against the schema,
// so that a reading test does not rest on a reply the schemas refuse. The last test sends real
// calls through curl to a loopback fake and compares what the fake recorded with the order of the
// calls.
std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    // Each message ends with its own line break, so the envelope streamed after the list in a
    // failing assertion starts on a fresh line.
    for (const auto& l : lines)
        text += l + "\n";
    return text;
}

// A service bound to a client that never sends (the requests' texts only).
struct Bound {
    // Must stay declared before the service: members are initialised in this order and the service
    // is created from the client. They are destroyed in reverse, so the service goes first.
    SoapClient client;
    // An empty address makes the service choose its default one, which it writes into the client.
    std::unique_ptr<ObslugaSkierowaniaWS> service = GetObslugaSkierowaniaWS("", client);
    // Fills the call context through the reference that Kontekst() returns, so that later calls of
    // Wywolanie carry it in their header. The seven values are given by position, as root and
    // extension pairs followed by the role; the call context test shows which attribute each one
    // lands in.
    Bound()
    {
        service->Kontekst() = KontekstSkierowania({"2.16.840.1.113883.3.4424.2.3.1", "000000012345",
                                                   "2.16.840.1.113883.3.4424.1.6.2", "1234567",
                                                   "2.16.840.1.113883.3.4424.2.3.3", "000000012345-003",
                                                   "LEKARZ_LEK_DENTYSTA_FELCZER"});
    }
    // Takes the call as the service builds it and lays its namespaces, header and body into a
    // SoapRequest, whose text the static SoapClient::Envelope gives without sending. The operation
    // name is plain text that the compiler does not match against Req, so the caller has to pair
    // the two.
    template <class Req>
    std::string Envelope(const char* operation, const Req& r) const
    {
        const WywolanieP1 w = service->Wywolanie(operation, r);
        SoapRequest s;
        s.Namespaces = PrefiksyP1(w.ns);
        s.HeaderXml = w.naglowek;
        s.BodyXml = w.tresc;
        return SoapClient::Envelope(s);
    }
    // Resp has to be named by the caller, while Req is deduced. The children are the inner XML of
    // the response element, written with the prefixes ns2 and ns3 for the nested types and with
    // none for the top elements.
    template <class Resp, class Req>
    Resp Read(const char* operation, const Req& r, const std::string& children) const
    {
        // The call is built even though nothing is sent, because both reading steps take it to
        // know what they are reading a reply to.
        const WywolanieP1 w = service->Wywolanie(operation, r);
        // Two steps: the fake wraps the children in a full envelope for the operation, which is
        // opened as if it had come with HTTP status 200, and the result is then read into Resp. An
        // exception from either step reaches the test.
        return CzytajOdpowiedzP1<Resp>(
            w, OdczytajOdpowiedzP1(FakeObslugaSkierowania::ResponseEnvelope(operation, children), 200, w));
    }
};

// A response element as its own text, for the schema.
std::string ResponseElement(const std::string& element, const std::string& children)
{
    // The prefixes declared here must be the ones the children use: ns2 for the service's types,
    // ns3 for the common ones. No default namespace is declared, so unprefixed children such as
    // wynik are in no namespace, which is how the schema check sees them.
    const auto& d = FakeObslugaSkierowania::Definicja();
    return "<ns4:" + element + " xmlns:ns4=\"" + d.ws + "\" xmlns:ns2=\"" + d.mt + "\" xmlns:ns3=\"" + d.wspolne +
           "\">" + children + "</ns4:" + element + ">";
}

// The referral number shared by the requests. Its extension and root also stand spelled out in the
// expected bodies of zakonczenieRealizacjiSkierowania, so a change here has to be made there too.
NumerSkierowaniaMT Numer()
{
    NumerSkierowaniaMT n;
    n.numerSkierowania.extension = "S000000000000000001234";
    n.numerSkierowania.root = "2.16.840.1.113883.3.4424.2.7.123.4.1";
    return n;
}

// Wraps a text in its record, also for fields that take std::nullopt when there is no comment.
TrescKomentarzaMT Komentarz(const std::string& t) { return {t}; }

// A successful result, put after the operation's own element in the replies, and used alone where
// that element is to be absent.
const std::string kOk = "<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>";
// The inside of a verification result without its enclosing element, because that element is named
// wynikWeryfikacjiZbioruRegul in a write and wynikWeryfikacjiSkierowania in a read. The name
// wynikWeryfikacji occurs at two levels, once for the whole set and once inside the single rule,
// so a reader has to go by the parent element.
const std::string kWeryfikacja =
    "<ns2:dataWeryfikacji>2021-03-05T10:15:00Z</ns2:dataWeryfikacji><ns2:identyfikatorZbioruRegul>ZR-1"
    "</ns2:identyfikatorZbioruRegul><ns2:wynikWeryfikacji>urn:csioz:p1:kodWynikuWeryfikacji:ostrzezenie"
    "</ns2:wynikWeryfikacji><ns2:wynikWeryfikacjiReguly><ns2:kodRegulyWeryfikacji>REG.1</ns2:kodRegulyWeryfikacji>"
    "<ns2:wynikWeryfikacji>urn:csioz:p1:kodWynikuWeryfikacji:ostrzezenie</ns2:wynikWeryfikacji><ns2:opisProblemu>"
    "Brak telefonu</ns2:opisProblemu></ns2:wynikWeryfikacjiReguly>";

// Compares the operation names as vectors, so their order counts as well as their spelling. The
// rest covers the three sources of the address: the default, a host from the settings, and an
// address given outright.
TEST(ObslugaSkierowania, TheInterfaceNamesItsFourteenOperationsAndItsDefaultEndpoint)
{
    // The fake's list is the service's table.
    EXPECT_EQ(std::vector<std::string>(kOperacjeObslugiSkierowania.begin(), kOperacjeObslugiSkierowania.end()),
              FakeObslugaSkierowania::Operacje());
    SoapClient client;
    // Creating the service is what sets the client's address, so the checks read client.Url() and
    // not a property of the service.
    auto service = GetObslugaSkierowaniaWS("", client);
    EXPECT_EQ(client.Url(), "https://sus.ezdrowie.gov.pl/services/ObslugaSkierowaniaWS");
    EXPECT_EQ(service->Przestrzenie().ws, "http://csioz.gov.pl/p1/eskierowanie/ws/v20180509");
    EXPECT_EQ(service->Przestrzenie().wspolne, "http://csioz.gov.pl/p1/wspolne/mt/v20180509");
    UstawieniaUslugP1 test;
    // The host ends in a slash on purpose: joined with the service's path it must still give a
    // single slash before "services".
    test.Host = "https://isus.ezdrowie.gov.pl/";
    // The returned service is dropped at once; only the address it leaves in the client matters
    // here.
    GetObslugaSkierowaniaWS("", client, test);
    EXPECT_EQ(client.Url(), "https://isus.ezdrowie.gov.pl/services/ObslugaSkierowaniaWS");
    GetObslugaSkierowaniaWS(" https://inny/adres ", client);
    EXPECT_EQ(client.Url(), "https://inny/adres");
}

// The header is compared as one text, so a changed order, prefix or space between elements fails
// as much as a wrong value.
TEST(ObslugaSkierowania, TheCallContextHoldsTheSevenAttributesInOrder)
{
    const Bound b;
    EXPECT_EQ(b.service->Wywolanie("odczytDokumentuSkierowania", OdczytDokumentuSkierowaniaRequest{Numer()}).naglowek,
              "<k:kontekstWywolania>"
              "<k:atrybut nazwa=\"urn:csioz:p1:kontekst:idPodmiotuOidRoot\"><k:wartosc>2.16.840.1.113883.3.4424.2.3.1"
              "</k:wartosc></k:atrybut>"
              "<k:atrybut nazwa=\"urn:csioz:p1:kontekst:idPodmiotuOidExt\"><k:wartosc>000000012345</k:wartosc></k:atrybut>"
              "<k:atrybut nazwa=\"urn:csioz:p1:kontekst:idUzytkownikaOidRoot\"><k:wartosc>2.16.840.1.113883.3.4424.1.6.2"
              "</k:wartosc></k:atrybut>"
              "<k:atrybut nazwa=\"urn:csioz:p1:kontekst:idUzytkownikaOidExt\"><k:wartosc>1234567</k:wartosc></k:atrybut>"
              "<k:atrybut nazwa=\"urn:csioz:p1:kontekst:idMiejscaPracyOidRoot\"><k:wartosc>2.16.840.1.113883.3.4424.2.3.3"
              "</k:wartosc></k:atrybut>"
              "<k:atrybut nazwa=\"urn:csioz:p1:kontekst:idMiejscaPracyOidExt\"><k:wartosc>000000012345-003</k:wartosc>"
              "</k:atrybut>"
              "<k:atrybut nazwa=\"urn:csioz:p1:kontekst:rolaBiznesowa\"><k:wartosc>LEKARZ_LEK_DENTYSTA_FELCZER</k:wartosc>"
              "</k:atrybut></k:kontekstWywolania>");
}

// Collects the requests in a table, validates each envelope against the schemas, and compares the
// body text too where a case gives one. At the end two envelopes are spoiled by hand, to show that
// the validation can fail at all.
TEST(ObslugaSkierowania, EveryRequestInUseIsValidAgainstTheSchemas)
{
    const Bound b;
    ZapisDokumentuSkierowaniaRequest zapis;
    zapis.dokumentSkierowania = DokumentSkierowaniaMT{{"<ClinicalDocument/>"}};
    // The second form of a write: no document, only the identifier of a task, as for asking again
    // about a write that was left unfinished.
    ZapisDokumentuSkierowaniaRequest ponownie;
    ponownie.identyfikatorZadania = IdentyfikatorZadaniaMT{"Z-17"};
    ZapisDokumentuAnulowaniaSkierowaniaRequest anulowanie{DokumentAnulowaniaSkierowaniaMT{{"<a/>"}}, Numer()};
    OdczytDokumentuSkierowaniaDoRealizacjiRequest doRealizacji;
    doRealizacji.kluczSkierowania = KluczSkierowaniaMT{"K-1"};
    doRealizacji.kodSkierowania = KodSkierowaniaMT{"1234"};
    // Only the code is set here, so the key must be left out of the request altogether and the
    // result must still validate.
    OdczytDokumentuSkierowaniaDoRealizacjiRequest poKodzie;
    poKodzie.kodSkierowania = KodSkierowaniaMT{"1234"};
    PrzyjecieDoRealizacjiSkierowaniaRequest przyjecieTak{{"K-1"}, Komentarz("Przyjęto"), true};
    // The false flag matters: it has to be written as an element of its own, since a request
    // without it does not validate. The comment is absent and must leave no empty element.
    PrzyjecieDoRealizacjiSkierowaniaRequest przyjecieNie{{"K-1"}, std::nullopt, false};
    ZakonczenieRealizacjiSkierowaniaRequest bezPlatnika{Numer(), std::nullopt, std::nullopt};
    ZakonczenieRealizacjiSkierowaniaRequest zPlatnikiem{Numer(), Komentarz("Wizyta 5 III"), IdentyfikatorPlatnikaMT{}};
    // The optional already holds a value because an empty IdentyfikatorPlatnikaMT was passed
    // above. Without that, reaching through the arrow would be undefined behaviour.
    zPlatnikiem.identyfikatorPlatnika->identyfikarPlatnika.extension = "07";
    zPlatnikiem.identyfikatorPlatnika->identyfikarPlatnika.root = "2.16.840.1.113883.3.4424.3.1";

    // One request with the name shown in failures. The envelope is stored as finished text, so the
    // loop below needs no knowledge of the request types.
    struct Case {
        const char* name;
        std::string envelope;
        std::string body;      // the request element; empty: not compared
    };
    // A body is spelled out for the cases where an optional part is present or left out, or where
    // the flag changes. In the others the schemas alone decide.
    const Case cases[] = {
        {"zapis", b.Envelope("zapisDokumentuSkierowania", zapis), ""},
        {"zapis z zadaniem", b.Envelope("zapisDokumentuSkierowania", ponownie),
         "<ws:ZapisDokumentuSkierowaniaRequest><identyfikatorZadania idZadania=\"Z-17\"/>"
         "</ws:ZapisDokumentuSkierowaniaRequest>"},
        {"dane dostępowe", b.Envelope("odczytDanychDostepowychSkierowania", OdczytDanychDostepowychSkierowaniaRequest{Numer()}), ""},
        {"odczyt", b.Envelope("odczytDokumentuSkierowania", OdczytDokumentuSkierowaniaRequest{Numer()}), ""},
        {"anulowanie", b.Envelope("zapisDokumentuAnulowaniaSkierowania", anulowanie), ""},
        {"do realizacji", b.Envelope("odczytDokumentuSkierowaniaDoRealizacji", doRealizacji), ""},
        {"do realizacji po kodzie", b.Envelope("odczytDokumentuSkierowaniaDoRealizacji", poKodzie), ""},
        {"odmowa", b.Envelope("odmowaPrzyjeciaDoRealizacjiSkierowania",
                              OdmowaPrzyjeciaDoRealizacjiSkierowaniaRequest{{"K-1"}, Komentarz("Brak miejsc")}), ""},
        {"przyjęcie true", b.Envelope("przyjecieDoRealizacjiSkierowania", przyjecieTak),
         "<ws:PrzyjecieDoRealizacjiSkierowaniaRequest><kluczSkierowania><mt:kluczSkierowania>K-1</mt:kluczSkierowania>"
         "</kluczSkierowania><trescKomentarza><mt:trescKomentarza>Przyjęto</mt:trescKomentarza></trescKomentarza>"
         "<czyRealizacjaRefundowana>true</czyRealizacjaRefundowana></ws:PrzyjecieDoRealizacjiSkierowaniaRequest>"},
        {"przyjęcie false", b.Envelope("przyjecieDoRealizacjiSkierowania", przyjecieNie),
         "<ws:PrzyjecieDoRealizacjiSkierowaniaRequest><kluczSkierowania><mt:kluczSkierowania>K-1</mt:kluczSkierowania>"
         "</kluczSkierowania><czyRealizacjaRefundowana>false</czyRealizacjaRefundowana>"
         "</ws:PrzyjecieDoRealizacjiSkierowaniaRequest>"},
        {"braki", b.Envelope("przekazanieInformacjiOBrakachDokumentacjiSkierowania",
                             PrzekazanieInformacjiOBrakachDokumentacjiSkierowaniaRequest{Numer(), Komentarz("Brak RTG")}), ""},
        {"rezygnacja", b.Envelope("rezygnacjaZRealizacjiSkierowania",
                                  RezygnacjaZRealizacjiSkierowaniaRequest{Numer(), Komentarz("Pacjent zrezygnował")}), ""},
        {"zakończenie bez płatnika", b.Envelope("zakonczenieRealizacjiSkierowania", bezPlatnika),
         "<ws:ZakonczenieRealizacjiSkierowaniaRequest><numerSkierowania><mt:numerSkierowania><wsp:extension>"
         "S000000000000000001234</wsp:extension><wsp:root>2.16.840.1.113883.3.4424.2.7.123.4.1</wsp:root>"
         "</mt:numerSkierowania></numerSkierowania></ws:ZakonczenieRealizacjiSkierowaniaRequest>"},
        {"zakończenie z płatnikiem", b.Envelope("zakonczenieRealizacjiSkierowania", zPlatnikiem),
         "<ws:ZakonczenieRealizacjiSkierowaniaRequest><numerSkierowania><mt:numerSkierowania><wsp:extension>"
         "S000000000000000001234</wsp:extension><wsp:root>2.16.840.1.113883.3.4424.2.7.123.4.1</wsp:root>"
         "</mt:numerSkierowania></numerSkierowania><trescKomentarza><mt:trescKomentarza>Wizyta 5 III"
         "</mt:trescKomentarza></trescKomentarza><identyfikatorPlatnika><mt:identyfikarPlatnika><wsp:extension>07"
         "</wsp:extension><wsp:root>2.16.840.1.113883.3.4424.3.1</wsp:root></mt:identyfikarPlatnika>"
         "</identyfikatorPlatnika></ws:ZakonczenieRealizacjiSkierowaniaRequest>"},
    };
    // The checks are EXPECT and not ASSERT, so a failing request does not hide the ones after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto errors = ValidateSkierowanieEnvelope(c.envelope);
        EXPECT_TRUE(errors.empty()) << JoinLines(errors) << c.envelope;
        if (!c.body.empty()) {
            // The first "<ws:" is the start of the request element: the header uses another
            // prefix, and a namespace declaration reads "xmlns:ws=" without the bracket.
            const auto at = c.envelope.find("<ws:");
            const auto end = c.envelope.find("</soapenv:Body>");
            // substr takes a length, hence end - at. If the closing Body tag is not found, npos is
            // passed on and the rest of the envelope is compared, which fails with the whole text
            // visible.
            EXPECT_EQ(c.envelope.substr(at, end == std::string::npos ? end : end - at), c.body);
        }
    }
    // The schemas refuse what the service would: the payer's field spelled
    // in full, a refund flag left out.
    std::string wrong = b.Envelope("zakonczenieRealizacjiSkierowania", zPlatnikiem);
    // The search text is 23 characters long: 3 for "mt:", 19 for the name and 1 for the bracket.
    // This replaces the opening tag.
    wrong.replace(wrong.find("mt:identyfikarPlatnika>"), 23, "mt:identyfikatorPlatnika>");
    // The opening tag no longer matches, so the same search now finds the closing one. Both must
    // change, or the text would be refused for being malformed and not for the name.
    wrong.replace(wrong.find("mt:identyfikarPlatnika>"), 23, "mt:identyfikatorPlatnika>");
    EXPECT_FALSE(ValidateSkierowanieEnvelope(wrong).empty());
    std::string noFlag = b.Envelope("przyjecieDoRealizacjiSkierowania", przyjecieNie);
    // Removes the element from its opening tag to its closing one, with the length taken from the
    // same text. Were the flag not in the envelope, find would give npos and erase would throw, so
    // the test cannot pass by accident.
    noFlag.erase(noFlag.find("<czyRealizacjaRefundowana>"),
                 std::string("<czyRealizacjaRefundowana>false</czyRealizacjaRefundowana>").size());
    EXPECT_FALSE(ValidateSkierowanieEnvelope(noFlag).empty());
}

// Here the service answers with a task in place of a result. The reply still counts as a success,
// so a caller has to look at which of the two optional parts is present and must not take Sukces()
// as a sign that a key was given.
TEST(ObslugaSkierowania, AWriteWithATaskLeavesTheWriteUnfinished)
{
    const Bound b;
    const std::string children =
        "<potwierdzenieOperacjiZapisu><ns2:identyfikatorZadania idZadania=\"Z-17\"/></potwierdzenieOperacjiZapisu>" + kOk;
    EXPECT_TRUE(ValidateSkierowanieElement(ResponseElement("ZapisDokumentuSkierowaniaResponse", children)).empty());
    // An empty request is enough, since only the reply is under test.
    const auto r = b.Read<ZapisDokumentuSkierowaniaResponse>("zapisDokumentuSkierowania",
                                                             ZapisDokumentuSkierowaniaRequest{}, children);
    // ASSERT stops the test before the next lines reach into an empty optional.
    ASSERT_TRUE(r.potwierdzenieOperacjiZapisu);
    ASSERT_TRUE(r.potwierdzenieOperacjiZapisu->identyfikatorZadania);
    EXPECT_EQ(r.potwierdzenieOperacjiZapisu->identyfikatorZadania->idZadania, "Z-17");
    EXPECT_FALSE(r.potwierdzenieOperacjiZapisu->wynikZapisuSkierowania);
    EXPECT_TRUE(r.wynik.Sukces());
}

// The finished form of a write, opposite to the test with a task: the result is present and the
// task identifier is absent.
TEST(ObslugaSkierowania, AWriteWithTheKeyAndTheCode)
{
    const Bound b;
    // kluczSkierowania and kodSkierowania are each nested in an element of the same name: the
    // outer one is the field, the inner one the text inside its record. A reader that stops at the
    // outer name would miss a level.
    const std::string children =
        "<potwierdzenieOperacjiZapisu><ns2:wynikZapisuSkierowania><ns2:kluczSkierowania><ns2:kluczSkierowania>K-1"
        "</ns2:kluczSkierowania></ns2:kluczSkierowania><ns2:kodSkierowania><ns2:kodSkierowania>1234"
        "</ns2:kodSkierowania></ns2:kodSkierowania><ns2:kanalyKomunikacjiUslugobiorcy><ns2:czyPowiadomieniaEmail>true"
        "</ns2:czyPowiadomieniaEmail><ns2:czyPowiadomieniaSMS>false</ns2:czyPowiadomieniaSMS><ns2:czyKontoIKP>true"
        "</ns2:czyKontoIKP></ns2:kanalyKomunikacjiUslugobiorcy><ns2:wynikWeryfikacjiZbioruRegul>" +
        kWeryfikacja + "</ns2:wynikWeryfikacjiZbioruRegul></ns2:wynikZapisuSkierowania></potwierdzenieOperacjiZapisu>" +
        kOk;
    EXPECT_TRUE(ValidateSkierowanieElement(ResponseElement("ZapisDokumentuSkierowaniaResponse", children)).empty());
    const auto r = b.Read<ZapisDokumentuSkierowaniaResponse>("zapisDokumentuSkierowania",
                                                             ZapisDokumentuSkierowaniaRequest{}, children);
    ASSERT_TRUE(r.potwierdzenieOperacjiZapisu && r.potwierdzenieOperacjiZapisu->wynikZapisuSkierowania);
    // A reference into r, valid because r lives to the end of the test.
    const WynikZapisuSkierowaniaMT& w = *r.potwierdzenieOperacjiZapisu->wynikZapisuSkierowania;
    EXPECT_FALSE(r.potwierdzenieOperacjiZapisu->identyfikatorZadania);
    ASSERT_TRUE(w.kluczSkierowania && w.kodSkierowania && w.kanalyKomunikacjiUslugobiorcy);
    EXPECT_EQ(w.kluczSkierowania->kluczSkierowania, "K-1");
    EXPECT_EQ(w.kodSkierowania->kodSkierowania, "1234");
    // The three flags are true, false, true, so reading the SMS flag from either neighbour would
    // be noticed.
    EXPECT_TRUE(w.kanalyKomunikacjiUslugobiorcy->czyPowiadomieniaEmail);
    EXPECT_FALSE(w.kanalyKomunikacjiUslugobiorcy->czyPowiadomieniaSMS);
    EXPECT_TRUE(w.kanalyKomunikacjiUslugobiorcy->czyKontoIKP);
    EXPECT_EQ(w.wynikWeryfikacjiZbioruRegul.identyfikatorZbioruRegul, "ZR-1");
    EXPECT_EQ(w.wynikWeryfikacjiZbioruRegul.wynikWeryfikacji, KodWynikuWeryfikacjiEnumMT::ostrzezenie);
    // The size is asserted first because the next line indexes the vector.
    ASSERT_EQ(w.wynikWeryfikacjiZbioruRegul.wynikWeryfikacjiReguly.size(), 1u);
    EXPECT_EQ(w.wynikWeryfikacjiZbioruRegul.wynikWeryfikacjiReguly[0].opisProblemu,
              std::optional<std::string>("Brak telefonu"));
}

// Builds a list whose wrapper and entries are both named ns2:komentarze. The two entries differ
// only in their text, so the text is what shows whether their order was kept.
std::string Komentarze()
{
    std::string out = "<ns2:komentarze>";
    // The explicit std::string is needed, as two character pointers cannot be added with a plus
    // sign.
    for (const char* t : {"Pierwszy komentarz", "Drugi komentarz"})
        out += std::string("<ns2:komentarze><ns2:identyfikatorPracownikaPodmiotu><ns3:extension>1234567"
                           "</ns3:extension><ns3:root>2.16.840.1.113883.3.4424.1.6.2</ns3:root>"
                           "</ns2:identyfikatorPracownikaPodmiotu><ns2:dataWprowadzeniaDoSystemu>2021-03-06T08:00:00Z"
                           "</ns2:dataWprowadzeniaDoSystemu><ns2:trescKomentarza><ns2:trescKomentarza>") +
               t + "</ns2:trescKomentarza></ns2:trescKomentarza></ns2:komentarze>";
    return out + "</ns2:komentarze>";
}

// Reads the same kind of content by two operations: once with comments, and once for fulfilment
// with a key and no comments.
TEST(ObslugaSkierowania, AReadWithTwoCommentsInTheOrderReceived)
{
    const Bound b;
    const std::string children = "<skierowanieIWynikWeryfikacjiDoOdczytu><ns2:dokumentSkierowania><ns2:tresc>"
                                 "PENsaW5pY2FsRG9jdW1lbnQvPg==</ns2:tresc></ns2:dokumentSkierowania>"
                                 "<ns2:statusSkierowania>U_REALIZATORA</ns2:statusSkierowania>"
                                 "<ns2:wynikWeryfikacjiSkierowania>" +
                                 kWeryfikacja + "</ns2:wynikWeryfikacjiSkierowania>" + Komentarze() +
                                 "</skierowanieIWynikWeryfikacjiDoOdczytu>" + kOk;
    EXPECT_TRUE(ValidateSkierowanieElement(ResponseElement("OdczytDokumentuSkierowaniaResponse", children)).empty());
    const auto r = b.Read<OdczytDokumentuSkierowaniaResponse>("odczytDokumentuSkierowania",
                                                              OdczytDokumentuSkierowaniaRequest{Numer()}, children);
    ASSERT_TRUE(r.skierowanieIWynikWeryfikacjiDoOdczytu);
    const auto& s = *r.skierowanieIWynikWeryfikacjiDoOdczytu;
    // The record gives the content of the document and not the encoded text that stands in the
    // reply.
    EXPECT_EQ(s.dokumentSkierowania.tresc.bajty, "<ClinicalDocument/>");
    EXPECT_EQ(s.statusSkierowania, StatusSkierowaniaEnumMT::U_REALIZATORA);
    ASSERT_EQ(s.komentarze.size(), 2u);
    EXPECT_EQ(s.komentarze[0].trescKomentarza.trescKomentarza, "Pierwszy komentarz");
    EXPECT_EQ(s.komentarze[1].trescKomentarza.trescKomentarza, "Drugi komentarz");
    EXPECT_EQ(s.komentarze[0].identyfikatorPracownikaPodmiotu.extension, "1234567");
    // Only the day is compared, so the check does not depend on how the time of 08:00 is held.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", s.komentarze[1].dataWprowadzeniaDoSystemu), "2021-03-06");

    // Read for fulfilment: the same four fields, then the key.
    const std::string realizacja = "<skierowanieIWynikWeryfikacjiDoRealizacji><ns2:dokumentSkierowania><ns2:tresc>"
                                   "PGEvPg==</ns2:tresc></ns2:dokumentSkierowania><ns2:statusSkierowania>WYSTAWIONE"
                                   "</ns2:statusSkierowania><ns2:wynikWeryfikacjiSkierowania>" +
                                   kWeryfikacja +
                                   "</ns2:wynikWeryfikacjiSkierowania><ns2:kluczSkierowania><ns2:kluczSkierowania>"
                                   "K-9</ns2:kluczSkierowania></ns2:kluczSkierowania>"
                                   "</skierowanieIWynikWeryfikacjiDoRealizacji>" +
                                   kOk;
    EXPECT_TRUE(
        ValidateSkierowanieElement(ResponseElement("OdczytDokumentuSkierowaniaDoRealizacjiResponse", realizacja)).empty());
    // The expected type and the operation name change together. The request is left empty because
    // it has no bearing on how this reply is read.
    const auto d = b.Read<OdczytDokumentuSkierowaniaDoRealizacjiResponse>(
        "odczytDokumentuSkierowaniaDoRealizacji", OdczytDokumentuSkierowaniaDoRealizacjiRequest{}, realizacja);
    ASSERT_TRUE(d.skierowanieIWynikWeryfikacjiDoRealizacji);
    EXPECT_EQ(d.skierowanieIWynikWeryfikacjiDoRealizacji->kluczSkierowania.kluczSkierowania, "K-9");
    // A reply without the comments element gives an empty list and is no error.
    EXPECT_TRUE(d.skierowanieIWynikWeryfikacjiDoRealizacji->komentarze.empty());
    EXPECT_EQ(d.skierowanieIWynikWeryfikacjiDoRealizacji->dokumentSkierowania.tresc.bajty, "<a/>");
}

// The status must match a listed text exactly. An unknown one refuses the whole reply, so that no
// record comes out with a made-up status.
TEST(ObslugaSkierowania, TheStatusIsReadAsListedOnly)
{
    // The texts are asked for a given service, as the table is looked up by it. The vector
    // comparison fixes their order too.
    EXPECT_EQ(EnumP1<StatusSkierowaniaEnumMT>::Teksty(Usluga::ESkierowanie),
              (std::vector<std::string>{"WYSTAWIONE", "U_REALIZATORA", "ZREALIZOWANE", "ANULOWANE"}));
    const Bound b;
    // Only the status varies between the replies, so a difference in outcome can come from nothing
    // else.
    auto with = [&](const char* status) {
        return std::string("<skierowanieIWynikWeryfikacjiDoOdczytu><ns2:dokumentSkierowania><ns2:tresc>PGEvPg=="
                           "</ns2:tresc></ns2:dokumentSkierowania><ns2:statusSkierowania>") +
               status + "</ns2:statusSkierowania><ns2:wynikWeryfikacjiSkierowania>" + kWeryfikacja +
               "</ns2:wynikWeryfikacjiSkierowania></skierowanieIWynikWeryfikacjiDoOdczytu>" + kOk;
    };
    // "U REALIZATORA" has a space where the listed text has an underscore.
    EXPECT_THROW(b.Read<OdczytDokumentuSkierowaniaResponse>("odczytDokumentuSkierowania",
                                                            OdczytDokumentuSkierowaniaRequest{Numer()}, with("U REALIZATORA")),
                 NiepoprawnaOdpowiedzP1);
    // The same frame with a listed status is readable, which shows that the exception above was
    // caused by the status.
    const auto r = b.Read<OdczytDokumentuSkierowaniaResponse>(
        "odczytDokumentuSkierowania", OdczytDokumentuSkierowaniaRequest{Numer()}, with("ANULOWANE"));
    EXPECT_EQ(r.skierowanieIWynikWeryfikacjiDoOdczytu->statusSkierowania, StatusSkierowaniaEnumMT::ANULOWANE);
}

// Sends replies that hold only the result through five operations, then a partial reply, then a
// failed result and a missing one. An absent element must come out as an empty optional and not as
// a default record that looks filled.
TEST(ObslugaSkierowania, RepliesWithoutTheOptionalPartsGiveAbsentFields)
{
    const Bound b;
    EXPECT_FALSE(b.Read<ZapisDokumentuSkierowaniaResponse>("zapisDokumentuSkierowania", ZapisDokumentuSkierowaniaRequest{}, kOk)
                     .potwierdzenieOperacjiZapisu);
    EXPECT_FALSE(b.Read<OdczytDanychDostepowychSkierowaniaResponse>("odczytDanychDostepowychSkierowania",
                                                                    OdczytDanychDostepowychSkierowaniaRequest{Numer()}, kOk)
                     .daneDostepoweSkierowania);
    EXPECT_FALSE(b.Read<OdczytDokumentuSkierowaniaResponse>("odczytDokumentuSkierowania",
                                                            OdczytDokumentuSkierowaniaRequest{Numer()}, kOk)
                     .skierowanieIWynikWeryfikacjiDoOdczytu);
    EXPECT_FALSE(b.Read<ZapisDokumentuAnulowaniaSkierowaniaResponse>(
                      "zapisDokumentuAnulowaniaSkierowania", ZapisDokumentuAnulowaniaSkierowaniaRequest{}, kOk)
                     .wynikWeryfikacjiZbioruRegulDokumentuAnulowania);
    EXPECT_FALSE(b.Read<OdczytDokumentuSkierowaniaDoRealizacjiResponse>(
                      "odczytDokumentuSkierowaniaDoRealizacji", OdczytDokumentuSkierowaniaDoRealizacjiRequest{}, kOk)
                     .skierowanieIWynikWeryfikacjiDoRealizacji);
    // The key without the code.
    const auto d = b.Read<OdczytDanychDostepowychSkierowaniaResponse>(
        "odczytDanychDostepowychSkierowania", OdczytDanychDostepowychSkierowaniaRequest{Numer()},
        "<daneDostepoweSkierowania><ns2:kluczSkierowania><ns2:kluczSkierowania>K-1</ns2:kluczSkierowania>"
        "</ns2:kluczSkierowania></daneDostepoweSkierowania>" + kOk);
    ASSERT_TRUE(d.daneDostepoweSkierowania);
    EXPECT_EQ(d.daneDostepoweSkierowania->kluczSkierowania.kluczSkierowania, "K-1");
    // A missing code stays distinguishable from an empty one.
    EXPECT_FALSE(d.daneDostepoweSkierowania->kodSkierowania);
    // A result that is no success is the caller's to judge; a missing one is refused.
    const auto nie = b.Read<ZakonczenieRealizacjiSkierowaniaResponse>(
        "zakonczenieRealizacjiSkierowania", ZakonczenieRealizacjiSkierowaniaRequest{},
        "<wynik><ns3:major>urn:csioz:p1:kodMajor:Blad</ns3:major><ns3:komunikat>Nie</ns3:komunikat></wynik>");
    // Reading does not throw on the major code Blad; the caller has to ask Sukces().
    EXPECT_FALSE(nie.wynik.Sukces());
    // With no children there is no wynik at all, and then the reply itself is refused.
    EXPECT_THROW(b.Read<ZakonczenieRealizacjiSkierowaniaResponse>("zakonczenieRealizacjiSkierowania",
                                                                 ZakonczenieRealizacjiSkierowaniaRequest{}, ""),
                 NiepoprawnaOdpowiedzP1);
}

// Gives a curl transport fit for talking to the given fake, shared because the client takes it as
// a shared pointer.
std::shared_ptr<CurlHttpTransport> Transport(const FakeObslugaSkierowania& fake)
{
    HttpOptions o;
    // The fake brings its own certificate authority, so curl has to be told its file; a system's
    // own store would not know it.
    o.CaFile = fake.Ca().CaFile();
    // Ten seconds bound a call that gets no answer, so the test fails instead of hanging.
    o.TimeoutMs = 10000;
    return std::make_shared<CurlHttpTransport>(o);
}

// Makes ten successful calls and one that ends in a fault, then compares the fake's record with
// the list of expected operations. The order of the calls and the order of that list have to be
// kept the same.
TEST(ObslugaSkierowania, EveryOperationInUseReachesTheServiceWithItsAction)
{
    // Declared before the client and the service, so it outlives both.
    FakeObslugaSkierowania fake(false);
    SoapClient client("", Transport(fake));
    UstawieniaUslugP1 settings;
    // Only the host is replaced. The path remains the service's own, which the check of
    // seen[i].path relies on.
    settings.Host = fake.Host();
    auto service = GetObslugaSkierowaniaWS("", client, settings);
    service->Kontekst() = KontekstSkierowania({"2.16.840.1.113883.3.4424.2.3.1", "000000012345",
                                               "2.16.840.1.113883.3.4424.1.6.2", "1234567",
                                               "2.16.840.1.113883.3.4424.2.3.3", "000000012345-003",
                                               "LEKARZ_LEK_DENTYSTA_FELCZER"});
    // Has to be set before the call it answers. The task in it is what the first assertion reaches
    // through two optionals without testing them.
    fake.Reply("<potwierdzenieOperacjiZapisu><ns2:identyfikatorZadania idZadania=\"Z-1\"/></potwierdzenieOperacjiZapisu>" +
               kOk);
    ZapisDokumentuSkierowaniaRequest zapis;
    zapis.dokumentSkierowania = DokumentSkierowaniaMT{{"<ClinicalDocument/>"}};
    EXPECT_EQ(service->zapisDokumentuSkierowania(zapis)->potwierdzenieOperacjiZapisu->identyfikatorZadania->idZadania,
              "Z-1");
    // The returned records are dropped from here on, because these calls are judged by what the
    // fake recorded. A call that throws ends the test.
    service->zapisDokumentuAnulowaniaSkierowania({DokumentAnulowaniaSkierowaniaMT{{"<a/>"}}, Numer()});
    service->odczytDanychDostepowychSkierowania({Numer()});
    service->odczytDokumentuSkierowania({Numer()});
    OdczytDokumentuSkierowaniaDoRealizacjiRequest doRealizacji;
    doRealizacji.kodSkierowania = KodSkierowaniaMT{"1234"};
    service->odczytDokumentuSkierowaniaDoRealizacji(doRealizacji);
    service->odmowaPrzyjeciaDoRealizacjiSkierowania({{"K-1"}, Komentarz("Brak miejsc")});
    service->przekazanieInformacjiOBrakachDokumentacjiSkierowania({Numer(), Komentarz("Brak RTG")});
    service->przyjecieDoRealizacjiSkierowania({{"K-1"}, std::nullopt, true});
    service->rezygnacjaZRealizacjiSkierowania({Numer(), Komentarz("Rezygnacja")});
    EXPECT_TRUE(service->zakonczenieRealizacjiSkierowania({Numer(), std::nullopt, std::nullopt})->wynik.Sukces());
    // Prepares the next answer as a fault, with a text and the two error codes that the handler
    // below expects back.
    fake.Fault("Błąd kontekstu", "urn:csioz:p1:kodBleduMajor:niepoprawnyKomunikat",
               "urn:csioz:p1:kodBleduMinor:bladKontekstu");
    try {
        service->odczytDokumentuSkierowania({Numer()});
        // Reached only if no exception came. It records a failure but lets the test go on to the
        // recorded requests.
        ADD_FAILURE() << "no fault";
    } catch (const BladOperacjiP1& e) {
        EXPECT_EQ(std::string(e.what()), "Błąd kontekstu");
        // A fault may come without details, so their presence is asserted before they are read.
        ASSERT_TRUE(e.Blad());
        EXPECT_EQ(e.Blad()->kodBleduMajor, KodBleduMajorMT::niepoprawnyKomunikat);
        EXPECT_EQ(e.Blad()->kodBleduMinor, std::optional(KodBleduMinorMT::bladKontekstu));
    }

    // Eleven entries: the ten calls above in their order, then the second
    // odczytDokumentuSkierowania, which was answered with the fault but still reached the fake. A
    // call added above needs its entry here.
    const char* expected[] = {"zapisDokumentuSkierowania",
                              "zapisDokumentuAnulowaniaSkierowania",
                              "odczytDanychDostepowychSkierowania",
                              "odczytDokumentuSkierowania",
                              "odczytDokumentuSkierowaniaDoRealizacji",
                              "odmowaPrzyjeciaDoRealizacjiSkierowania",
                              "przekazanieInformacjiOBrakachDokumentacjiSkierowania",
                              "przyjecieDoRealizacjiSkierowania",
                              "rezygnacjaZRealizacjiSkierowania",
                              "zakonczenieRealizacjiSkierowania",
                              "odczytDokumentuSkierowania"};
    const auto seen = fake.Requests();
    // Equal sizes are required before the loop, as it uses one index for both lists.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(seen[i].operation, expected[i]);
        // The quotation marks belong to the action value, so for zapisDokumentuSkierowania the
        // fake must have seen "urn:zapisDokumentuSkierowania" including the quotes.
        EXPECT_EQ(seen[i].action, std::string("\"urn:") + expected[i] + "\"");
        EXPECT_EQ(seen[i].path, "/services/ObslugaSkierowaniaWS");
        // Compared with an empty vector, not tested with empty(), so a failure prints the problems
        // themselves.
        EXPECT_EQ(seen[i].problems, std::vector<std::string>{});
    }
}

} // namespace
