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

std::unique_ptr<docTypeRef_Dokument2> Dok2(const std::string& nrRef, const std::string& kedu)
{
    auto d = std::make_unique<docTypeRef_Dokument2>();
    if (!nrRef.empty())
        d->NrRef = nrRef;
    d->KEDU = std::make_unique<docTypeRef_KEDU2>();
    d->KEDU->KEDU = kedu;
    return d;
}
docTypeRef_Dokument2 Dok2V(const std::string& nrRef, const std::string& kedu) { return std::move(*Dok2(nrRef, kedu)); }

std::unique_ptr<docTypeRef_Dokument> Dok(const std::string& nrRef, const std::string& kedu)
{
    auto d = std::make_unique<docTypeRef_Dokument>();
    if (!nrRef.empty())
        d->NrRef = nrRef;
    d->KEDU = std::make_unique<docTypeRef_KEDU>();
    d->KEDU->KEDU = kedu;
    return d;
}

std::string Envelope(const std::string& body)
{
    SoapRequest r;
    r.Namespaces = ZusNamespaces(ZusKanalUstawienia{});
    r.BodyXml = body;
    return SoapClient::Envelope(r);
}

// A signed document with markup, an ampersand, a carriage return and Polish letters.
const std::string kSigned1 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KEDU wersja=\"5.5\"><a>Zażółć &amp; \"ja\"</a></KEDU>";
const std::string kSigned2 = "<KEDU><b>kopia &lt;1&gt;</b></KEDU>";

struct Golden {
    const char* name;
    std::function<std::string()> write;
    std::string expected;
};

std::vector<Golden> GoldenCases()
{
    std::vector<Golden> g;
    g.push_back({"pobierzOswiadczenie", [] { return ZapiszZadanie("pobierzOswiadczenie", pobierzOswiadczenie{}); },
                 "<zus:pobierzOswiadczenie></zus:pobierzOswiadczenie>"});
    g.push_back({"zalogujPodpisem",
                 [] {
                     zalogujPodpisem r;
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
                     r.IloscIdentyfikatorow = Decimal(12, 0);
                     return ZapiszZadanie("pobierzIdentyfikatorDokumentu", r);
                 },
                 "<zus:pobierzIdentyfikatorDokumentu><IdSesji>S3sja01</IdSesji>"
                 "<IloscIdentyfikatorow>12</IloscIdentyfikatorow></zus:pobierzIdentyfikatorDokumentu>"});
    g.push_back({"pobierzSeriaNumerZla",
                 [] {
                     pobierzSeriaNumerZla r;
                     r.in_ = std::make_unique<Kom_PobierzSeriaNumerZla_We>();
                     for (int i = 1; i <= 5; ++i) {
                         KolekcjaPaczekDokumentowZla p;
                         p.Oryginal = std::make_unique<Dokument>();
                         p.Oryginal->idDokumentu = "O" + std::to_string(i);
                         p.Kopia = std::make_unique<Dokument>();
                         p.Kopia->idDokumentu = "K" + std::to_string(i);
                         r.in_->KolekcjaPaczekDokumentowZla.push_back(std::move(p));
                     }
                     r.in_->idSesji = "S3sja01";
                     return ZapiszZadanie("pobierzSeriaNumerZla", r);
                 },
                 [] {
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
                     a.NrRef = "P1";
                     a.Oryginal = Dok("1", "<o/>");
                     a.Kopia = Dok("2", "<k/>");
                     docTypeRef_ParaDokumentowZla b;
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
                     r.Tryb = TrybWystawianiaEnumeracja::Alternatywny;
                     docTypeRef_ListaDokumentow list;
                     list.push_back(Dok2V("1", "<a/>"));
                     list.push_back(Dok2V("2", "<b/>"));
                     list.push_back(Dok2V("3", "<c/>"));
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
                     r.Dokument.push_back(Dok2V("1", kSigned1));
                     r.Dokument.push_back(Dok2V("2", kSigned2));
                     r.Dokument.push_back(Dok2V("3", kSigned1));
                     r.Dokument.push_back(Dok2V("4", kSigned2));
                     return ZapiszZadanie("wyslijDokumenty", r);
                 },
                 [] {
                     const std::string e1 = "&lt;?xml version=\"1.0\" encoding=\"UTF-8\"?&gt;&#xD;\n&lt;KEDU wersja=\"5.5\"&gt;"
                                            "&lt;a&gt;Zażółć &amp;amp; \"ja\"&lt;/a&gt;&lt;/KEDU&gt;";
                     const std::string e2 = "&lt;KEDU&gt;&lt;b&gt;kopia &amp;lt;1&amp;gt;&lt;/b&gt;&lt;/KEDU&gt;";
                     std::string s = "<zus:wyslijDokumenty><IdSesji>S3sja01</IdSesji><Tryb>Biezacy</Tryb>";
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
                     for (const char* n : {"1234567", "7654321"}) {
                         docTypeRef_SeriaNumerZla s;
                         s.Seria = "ZX";
                         s.Numer = n;
                         r.DaneNotyfikacji->SeriaNumerZla.push_back(std::move(s));
                     }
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

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

DocPtr Parse(const std::string& text)
{
    return DocPtr(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET));
}

// A canned response element in the channel namespace.
DocPtr Response(const std::string& operation, const std::string& children)
{
    return Parse("<ns2:" + operation + "Response xmlns:ns2=\"http://zus.pl/b2b/zus/channel/dozodorowe\" "
                 "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" + children + "</ns2:" + operation +
                 "Response>");
}

template <class R>
R Read(const std::string& operation, const std::string& children)
{
    DocPtr doc = Response(operation, children);
    EXPECT_TRUE(doc);
    R out;
    CzytajOdpowiedz(xmlDocGetRootElement(doc.get()), out);
    return out;
}

const char* kOk = "<Rezultat><KodBledu>0</KodBledu><OpisBledu></OpisBledu></Rezultat>";

} // namespace

TEST(ZusKomunikaty, GoldenRequestBodiesValidAgainstThePublishedDescription)
{
    for (const Golden& g : GoldenCases()) {
        const std::string body = g.write();
        EXPECT_EQ(body, g.expected) << g.name;
        EXPECT_EQ(test::ValidateZusEnvelope(Envelope(body)), std::vector<std::string>{}) << g.name;
    }
}

TEST(ZusKomunikaty, SignedDocumentsArriveUnchangedAfterUnescaping)
{
    wyslijDokumenty r;
    r.IdSesji = "S3sja01";
    r.Dokument.push_back(Dok2V("1", kSigned1));
    r.Dokument.push_back(Dok2V("2", kSigned2));
    DocPtr doc = Parse(Envelope(ZapiszZadanie("wyslijDokumenty", r)));
    ASSERT_TRUE(doc);
    std::vector<std::string> texts;
    for (xmlNode* body = xmlDocGetRootElement(doc.get())->children; body; body = body->next)
        for (xmlNode* op = body->children; op; op = op->next)
            for (xmlNode* d = op->children; d; d = d->next)
                if (d->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(d->name)) == "Dokument") {
                    xmlChar* text = xmlNodeGetContent(d->children->children);
                    texts.emplace_back(reinterpret_cast<const char*>(text));
                    xmlFree(text);
                }
    EXPECT_EQ(texts, (std::vector<std::string>{kSigned1, kSigned2}));
}

TEST(ZusKomunikaty, OptionalFieldsAndNil)
{
    // An assigned empty text is an empty element; a required record left
    // empty is nil; NrRef only when assigned.
    zalogujPodpisem z;
    z.NumerPrawaWykonywaniaZawodu = std::string();
    EXPECT_EQ(ZapiszZadanie("zalogujPodpisem", z),
              "<zus:zalogujPodpisem><PodpisaneOswiadczenie></PodpisaneOswiadczenie><MetodaWeryfikacji>certyfikat"
              "</MetodaWeryfikacji><NumerPrawaWykonywaniaZawodu></NumerPrawaWykonywaniaZawodu></zus:zalogujPodpisem>");
    pobierzSeriaNumerZla s;
    EXPECT_EQ(ZapiszZadanie("pobierzSeriaNumerZla", s),
              "<zus:pobierzSeriaNumerZla><in xsi:nil=\"true\"/></zus:pobierzSeriaNumerZla>");
    EXPECT_EQ(test::ValidateZusEnvelope(Envelope(ZapiszZadanie("pobierzSeriaNumerZla", s))), std::vector<std::string>{});
    walidujDokumenty w;
    w.IdSesji = "S1";
    w.Dokument = Dok2("", "x");
    EXPECT_EQ(ZapiszZadanie("walidujDokumenty", w),
              "<zus:walidujDokumenty><IdSesji>S1</IdSesji><Tryb>Biezacy</Tryb><Dokument><KEDU><KEDU>x</KEDU></KEDU>"
              "</Dokument></zus:walidujDokumenty>");
}

TEST(ZusKomunikaty, ReadsOutIntoOutAndNilAsEmpty)
{
    const auto r = Read<pobierzSeriaNumerZlaResponse>(
        "pobierzSeriaNumerZla",
        "<out><KolekcjaPaczekDokumentowZla><Oryginal><idDokumentu>O1</idDokumentu></Oryginal><Kopia><idDokumentu>K1"
        "</idDokumentu></Kopia><SeriaNumer>ZX1234567   </SeriaNumer></KolekcjaPaczekDokumentowZla>"
        "<KolekcjaPaczekDokumentowZla><Oryginal><idDokumentu>O2</idDokumentu></Oryginal><Kopia><idDokumentu "
        "xsi:nil=\"true\"/></Kopia><SeriaNumer xsi:nil=\"true\"/></KolekcjaPaczekDokumentowZla>"
        "<Rezultat xsi:nil=\"true\"/><idSesji>S1</idSesji></out>");
    ASSERT_TRUE(r.out_);
    ASSERT_EQ(r.out_->KolekcjaPaczekDokumentowZla.size(), 2u);
    const auto& p1 = r.out_->KolekcjaPaczekDokumentowZla[0];
    const auto& p2 = r.out_->KolekcjaPaczekDokumentowZla[1];
    EXPECT_EQ(p1.Oryginal->idDokumentu, "O1");
    EXPECT_EQ(p1.Kopia->idDokumentu, "K1");
    EXPECT_EQ(p1.SeriaNumer, "ZX1234567   ");
    EXPECT_EQ(p2.Oryginal->idDokumentu, "O2");
    EXPECT_EQ(p2.Kopia->idDokumentu, "");
    EXPECT_EQ(p2.SeriaNumer, "");
    EXPECT_EQ(r.out_->Rezultat, nullptr);
    EXPECT_EQ(r.out_->idSesji, "S1");
}

TEST(ZusKomunikaty, InlineListsInOrderAndOmittedOptionalListsClear)
{
    const auto ids = Read<pobierzIdentyfikatorDokumentuResponse>(
        "pobierzIdentyfikatorDokumentu",
        std::string("<IdDokumentu>c</IdDokumentu><IdDokumentu>a</IdDokumentu><IdDokumentu>b</IdDokumentu>") + kOk);
    EXPECT_TRUE(ids.IdDokumentu.Specified());
    EXPECT_EQ(*ids.IdDokumentu, (std::vector<std::string>{"c", "a", "b"}));
    ASSERT_TRUE(ids.Rezultat);
    EXPECT_EQ(ids.Rezultat->KodBledu, "0");

    const auto none = Read<rezerwujSeriaNumerZlaResponse>("rezerwujSeriaNumerZla", kOk);
    EXPECT_FALSE(none.SeriaNumerZla.Specified());
    EXPECT_TRUE(none.SeriaNumerZla->empty());

    const auto upr = Read<pobierzUprawnieniaNaDzienResponse>("pobierzUprawnieniaNaDzien", kOk);
    EXPECT_FALSE(upr.MozliwoscWystawianiaZaswiadczenia.Specified());
    const auto upr2 = Read<pobierzUprawnieniaNaDzienResponse>(
        "pobierzUprawnieniaNaDzien", std::string(kOk) + "<MozliwoscWystawianiaZaswiadczenia>false</MozliwoscWystawianiaZaswiadczenia>");
    EXPECT_TRUE(upr2.MozliwoscWystawianiaZaswiadczenia.Specified());
    EXPECT_FALSE(*upr2.MozliwoscWystawianiaZaswiadczenia);
}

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
    const auto& w = **r.RezultatWalidacji;
    EXPECT_EQ(w.Rezultat, RezultatWalidacjiEnumeracja::OSTRZEZENIE);
    ASSERT_EQ(w.BladWalidacji->size(), 1u);
    EXPECT_EQ(*(*w.BladWalidacji)[0].NrRef, (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE((*w.BladWalidacji)[0].Lokalizacja.Specified());
    ASSERT_TRUE(r.RezultatWysylki.Specified());
    ASSERT_EQ(r.RezultatWysylki->size(), 2u);
    const auto& a = (*r.RezultatWysylki)[0];
    EXPECT_EQ(a.NrRef, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(a.Wynik, RezultatWalidacjiEnumeracja::OSTRZEZENIE);
    ASSERT_EQ(a.UtworzoneUPP->size(), 2u);
    EXPECT_EQ((*a.UtworzoneUPP)[0].UPP, "<UPP>1</UPP>");
    EXPECT_EQ((*a.UtworzoneUPP)[1].UPP, "<UPP>2</UPP>");
    ASSERT_TRUE(a.Blad.Specified());
    EXPECT_EQ((*a.Blad)->OpisBledu, "Uwaga");
    const auto& b = (*r.RezultatWysylki)[1];
    EXPECT_EQ(b.NrRef, (std::vector<std::string>{"3"}));
    EXPECT_EQ(b.Wynik, RezultatWalidacjiEnumeracja::NEGATYWNY);
    EXPECT_FALSE(b.UtworzoneUPP.Specified());
    EXPECT_FALSE(b.Blad.Specified());
}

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
             Read<walidujDokumentyResponse>("walidujDokumenty", std::string(kOk) +
                                                                    "<RezultatWalidacji><Rezultat>pozytywny</Rezultat>"
                                                                    "</RezultatWalidacji>");
         },
         "Odpowiedź usługi ZUS: wartość \"pozytywny\" elementu Rezultat nie jest wartością wyliczenia "
         "RezultatWalidacjiEnumeracja"},
        {"boolean",
         [] {
             Read<pobierzUprawnieniaNaDzienResponse>(
                 "pobierzUprawnieniaNaDzien",
                 std::string(kOk) + "<MozliwoscWystawianiaZaswiadczenia>tak</MozliwoscWystawianiaZaswiadczenia>");
         },
         "Odpowiedź usługi ZUS: wartość \"tak\" elementu MozliwoscWystawianiaZaswiadczenia nie jest wartością logiczną"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << c.name << ": read";
        } catch (const ZusBladOdpowiedzi& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
    }
}

TEST(ZusKomunikaty, CopiesAreMaskedWithCrLf)
{
    EXPECT_EQ(TekstKopii("<a><IdSesji>S3cret</IdSesji><in><idSesji>x1</idSesji></in><zus:PodpisaneOswiadczenie>&lt;p&gt;"
                         "</zus:PodpisaneOswiadczenie><IdSesji/><b>t\nu</b></a>"),
              "<a>\r\n<IdSesji>********</IdSesji>\r\n<in>\r\n<idSesji>********</idSesji>\r\n</in>\r\n"
              "<zus:PodpisaneOswiadczenie>********</zus:PodpisaneOswiadczenie>\r\n<IdSesji/>\r\n<b>t\r\nu</b>\r\n</a>\r\n");
}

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
    EXPECT_EQ(test::ValidateZusEnvelope(Envelope("<zus:usunSesje><IdSesji>S1</IdSesji></zus:usunSesje>")),
              std::vector<std::string>{});
}
