// The EDM document transactions against the loopback P1 on a database made
// by the updater's scripts: the identity and its refusals, the token request
// (golden text, signature verified by the token service), the ITI-41, ITI-43
// and ITI-18 envelopes (golden texts, valid against the published XDS.b and
// ebRS 3.0 schemas, signature and assertion checked by the fake), the
// answers and error lists, and the submission metadata. QEL_P1_WRITE_GOLDEN=1
// writes the golden files afresh.
#include "P1_Firma.h"
#include "P1_Osoby.h"
#include "P1Zrzuty.h"
#include "QelDateTime.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelSecret.h"
#include "QelText.h"
#include "dEDM.h"
#include "dSystem.h"
#include "dZdarzMed.h"
#include "QelFirebird.h"
#include "oDokumentyEDM.h"
#include "oWysylkaZdarzen.h"
#include "support/FakeP1Edm.h"
#include "support/P1PartiesDatabase.h"
#include "support/PlikiWzorcowe.h"
#include "support/P1Schemas.h"

#include <gtest/gtest.h>
#include <openssl/rand.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace qel;
using namespace qel::p1;
using qel::test::FakeP1Edm;
using qel::test::P1PartiesDatabase;
using qel::test::Row;
using qel::test::TestCa;

namespace {

// Sends token, submission, retrieval and query requests from TdmEDM to a fake P1 and checks what
// went out, what came back and what was kept. Przygotuj builds a chain in which the later parts
// use the earlier ones: database, system, events module, document transactions; it is taken down
// in reverse. A document call needs an assertion fetched first by GenerujToken. Fixed clocks and
// GUIDs make the texts repeatable. WysylkaDokumentowEDM puts the sender on top, which draws ids,
// counts versions and records them in ZDARZENIA_MEDYCZNE.
Variant T(const char* s) { return Variant(std::string(s)); }

std::string Golden(const std::string& name, const std::string& text) { return qel::test::PlikWzorcowy(name, text); }

// Turns the exception of a call into its text, so refusals can be compared like any string. A call
// that throws nothing gives "(no error)", which shows up in the failed comparison. Anything not
// derived from std::exception passes through.
std::string Blad(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

const char* kSts = "/services/ObslugaGenerowanieTokenuSamlWS";
const char* kIti41 = "/services/xds-iti41";
const char* kIti43 = "/services/xds-iti43";
const char* kIti18 = "/services/ObslugaEdmIti18WS";

class DokumentyEDM : public ::testing::Test {
protected:
    std::unique_ptr<P1PartiesDatabase> db;
    std::unique_ptr<TdmSystem> system;
    // A fresh random key for each test. The same one protects the passwords put in the database
    // and goes to the module as s.Klucz, without which it could not open them.
    SecretKey klucz = [] {
        std::array<unsigned char, 32> b{};
        RAND_bytes(b.data(), static_cast<int>(b.size()));
        return SecretKey(b);
    }();
    // Members are initialised in order of declaration: tls and fake are built from ca, and fake
    // also takes the certificate of wss. Moving either above what it uses would hand it an object
    // not yet constructed.
    TestCa ca;
    qel::test::RsaPem wss = qel::test::NewRsaCertificate("Przychodnia WSS", "Haslo-WSS");
    TestCa::ClientPem tls = ca.IssueClient("Przychodnia TLS", 0x4242, "Haslo-TLS");
    FakeP1Edm fake{ca, wss.cert};
    std::unique_ptr<TdmZdarzMed> dm;
    std::unique_ptr<TdmEDM> edm;
    std::string katalog;

    // The parties with the changes given, then the events module and the
    // document transactions for patient 1000.
    void Przygotuj(const Row& firma = {}, const Row& osoba = {}, const Row& pacjent = {})
    {
        // A test may call this once per case, so the former chain goes first, users before what
        // they use: edm holds a pointer into dm, dm was given one to system, and system was made
        // on the session of db.
        edm.reset();
        dm.reset();
        system.reset();
        db.reset();
        db = std::make_unique<P1PartiesDatabase>();
        db->Zaklad();
        db->Osoba(osoba);
        db->Pacjent(pacjent);
        // The newborn's row points to patient 1001 as its guardian, so that row has to exist too;
        // the other cases do without it.
        if (pacjent.count("UBEZPIECZYCIEL"))
            db->Pacjent({{"IMIE", T("Ewa")}, {"DRUGIEIMIE", Variant()}, {"PESEL", T("90010154321")}}, 1001);
        Row f = firma;
        // The certificate fields are set after the copy, so a case cannot replace them. Key and
        // certificate go into one PEM text, and each password is protected under the name of its
        // own column.
        f["P1_CERT_P1"] = Variant(wss.key + wss.cert);
        f["P1_HASLO"] = Variant(ProtectSecret("Haslo-WSS", "FIRMY.P1_HASLO", klucz));
        f["P1_CERT_TLS"] = Variant(tls.key + tls.cert);
        f["P1_HASLO_TLS"] = Variant(ProtectSecret("Haslo-TLS", "FIRMY.P1_HASLO_TLS", klucz));
        db->Firma(f);
        system = std::make_unique<TdmSystem>(*db->session);
        if (!katalog.empty())
            std::filesystem::remove_all(katalog);
        // mkdtemp replaces the six X in place, so katalog holds the real folder name afterwards.
        katalog = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/edmdumpXXXXXX";
        ASSERT_NE(mkdtemp(katalog.data()), nullptr);
        ::chmod(katalog.c_str(), 0700);
        TdmZdarzMed::Srodowisko s;
        s.System = system.get();
        s.Kontekst = db->Context();
        s.Kontekst.OrgUnitOwner = 1;
        if (osoba.count("GRUPA"))
            s.Kontekst.UserGroup = osoba.at("GRUPA").AsString();
        s.Klucz = klucz;
        s.Ustawienia.Host = fake.Host();
        // The fake's certificate comes from this test's own authority, so the client has to be
        // given that authority as its root.
        s.Ustawienia.Http.CaPem = ReadFileBytes(ca.CaFile());
        s.Ustawienia.KatalogZrzutow = katalog;
        s.ZglosBladUstawienia = false;
        dm = std::make_unique<TdmZdarzMed>(std::move(s));
        edm = std::make_unique<TdmEDM>(&dm->EdmSoap(), dm->Kontekst());
        // One patient in two notations: root#number here, number^^^&root&ISO in the one for the
        // query. The PESEL and the OID are the same in both and have to change together.
        edm->FIdPacjenta = "2.16.840.1.113883.3.4424.1.1.616#85030512346";
        edm->FIdPacjentaQuery = "85030512346^^^&2.16.840.1.113883.3.4424.1.1.616&ISO";
        // Two clocks are set, UTC and local. The local 10:30:15 comes back as
        // creationTime=20260305103015 for a document without service times.
        edm->TerazUtc = [] { return std::string("2026-03-05T09:30:00Z"); };
        edm->Teraz = [] { return EncodeDate(2026, 3, 5) + EncodeTime(10, 30, 15, 0); };
        edm->NowyGuid = [] { return std::string("5d3c2b1a-0f9e-4d8c-b7a6-112233445566"); };
    }
    void TearDown() override
    {
        edm.reset();
        dm.reset();
        system.reset();
        db.reset();
        if (!katalog.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(katalog, ec);
        }
    }
    // Paths in order of arrival. Only those under /services/ count, so any other request the fake
    // receives does not disturb the comparisons.
    std::vector<std::string> SoapPaths()
    {
        std::vector<std::string> out;
        for (const auto& r : fake.Requests())
            if (r.path.rfind("/services/", 0) == 0)
                out.push_back(r.path);
        return out;
    }
    std::string Zrzut(const std::string& nazwa)
    {
        // Binary mode keeps the line ends of the dump as written. A file that is not there gives
        // "(none)", which differs from an empty one.
        std::ifstream in(katalog + "/" + nazwa, std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("(none)");
    }
};

// The document sent in these tests and its metadata.
const std::string kDokument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ClinicalDocument xmlns=\"urn:hl7-org:v3\">"
                              "<title>Informacja dla lekarza POZ – Łódź</title></ClinicalDocument>";

struct Strony {
    // zaklad is constructed from firma, and members are built in order of declaration, so firma
    // has to stand above it.
    TP1_Firma firma;
    TP1_zaklad zaklad;
    TP1_LekarzPiel lekarz;
    TP1_Pacjent pacjent;
    Strony(P1PartiesDatabase& db, const P1Context& c)
        : firma(c, 1), zaklad(c, firma, 10), lekarz(c), pacjent(c, db.PacjentDataSet(), nullptr, nullptr)
    {
        lekarz.PobierzDane(0, "", true);
    }
};

OpisDokumentuEDM Opis(const std::string& dziedzina)
{
    OpisDokumentuEDM o;
    o.IdDokumentu = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
    o.PoczatekUslugi = EncodeDate(2026, 3, 4) + EncodeTime(8, 15, 0, 0);
    o.Repozytorium = "1.4.6.4.7.2.8";
    o.NazwaFormatu = o.KodFormatu = "urn:extPL:pl-cda";
    o.KodDziedziny = dziedzina;
    // An empty domain code stands for a document without a practice setting, so the name is
    // emptied with it.
    o.NazwaDziedziny = dziedzina.empty() ? "" : "Choroby wewnętrzne";
    o.NazwaKlasy = "Informacja dla lekarza kierującego/POZ";
    o.KodKlasy = "08.90";
    o.NazwaLoinc = "Letter";
    o.KodLoinc = "51852-2";
    o.Tytul = "Informacja dla lekarza POZ";
    o.Wersja = "1";
    o.KluczZrodla = "900";
    o.IdZdarzenia = "RPR900";
    // "RPR900" has 6 characters; resize adds 30 zeros to reach 36, the length of a GUID in text.
    o.IdZdarzenia.resize(36, '0');
    // Hash and size are taken from the very bytes that ElementDokumentu encodes. The size counts
    // bytes, so a Polish letter in UTF-8 weighs more than one.
    o.Skrot = Sha1Hex(kDokument);
    o.Rozmiar = kDokument.size();
    return o;
}

// Joins the three parts of a submission in the order sent: document entry, package, and the
// association made for o.IdDokumentu. Wersja has to begin with a number, or std::stoi throws. nowy
// chooses between REGISTER and MODIFY, and powod becomes the UpdateReason slot of a change.
std::string Metadane(TdmEDM& edm, const Strony& s, const OpisDokumentuEDM& o, bool nowy, const std::string& powod)
{
    return edm.ExtrinsicObject(o, s.zaklad, s.lekarz, s.pacjent, s.firma) + "\n\r" +
           edm.RegistryPackage(nowy, s.pacjent, std::stoi(o.Wersja), o.KluczZrodla, powod, o.Tytul, s.lekarz, s.zaklad,
                               s.firma) +
           "\n\r" + edm.Association(o.IdDokumentu);
}

std::string ElementDokumentu(const OpisDokumentuEDM& o)
{
    // The id repeats the one in the metadata, by which the content is paired with its entry.
    return "<xdsb:Document id=\"urn:uuid:" + o.IdDokumentu + "\">" + EncodeBase64(kDokument) + "</xdsb:Document>";
}

} // namespace

TEST_F(DokumentyEDM, TheIdentityIsRefusedBeforeAnyRequestIsBuilt)
{
    struct Case {
        const char* nazwa;
        Row firma, osoba;
        std::string blad;
    } cases[] = {
        {"bez ksiegi", {{"KSIEGA_REJESTROWA", Variant()}}, {}, "Brak danych identyfikacyjnych firmy dla P1"},
        {"praktyka bez izby", {{"TYP_SWD", T("PR")}, {"IZBA_LEKARSKA", Variant()}}, {},
         "Brak danych identyfikacyjnych praktyki lekarskiej dla P1"},
        {"rejestratorka", {}, {{"GRUPA", T("R")}, {"TYP_PERSONELU", T("90")}},
         "Jan Kowalski nie jest lekarzem/pielęgniarką/położną"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        Przygotuj(c.firma, c.osoba);
        // No token has been fetched, yet the calls throw the identity's error and do not report
        // the lack of a token: the identity is checked first. Blad turns the exception into text.
        for (const std::function<bool()>& wywolanie :
             std::vector<std::function<bool()>>{[&] { return edm->GenerujToken("CREATE"); },
                                                [&] { return edm->ZapiszDokument("", ""); },
                                                [&] { return edm->PobierzDokument("1", "2"); },
                                                [&] { return edm->WyszukajDokumenty(); }})
            EXPECT_EQ(Blad([&] { wywolanie(); }), c.blad);
        EXPECT_EQ(SoapPaths(), std::vector<std::string>{});
    }
}

TEST_F(DokumentyEDM, TheIdentityNamesTheRoleOfEachProfession)
{
    struct Case {
        Row osoba;
        std::string rola;
    } cases[] = {
        {{}, "medical doctor"},
        {{{"TYP_PERSONELU", T("12")}}, "dentist"},
        {{{"GRUPA", T("P")}, {"TYP_PERSONELU", T("21")}}, "nurse"},
        {{{"GRUPA", T("O")}, {"TYP_PERSONELU", T("22")}}, "midwife"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rola);
        P1PartiesDatabase nowa;
        nowa.Zaklad();
        nowa.Osoba(c.osoba);
        nowa.Firma();
        P1Context k = nowa.Context();
        k.OrgUnitOwner = 1;
        if (c.osoba.count("GRUPA"))
            k.UserGroup = c.osoba.at("GRUPA").AsString();
        const TozsamoscEDM t = TozsamoscDlaEDM(k);
        EXPECT_EQ(t.IdPodmiotu, "2.16.840.1.113883.3.4424.2.3.1#000000012345");
        // The register in the OID depends on the group: the doctor and the dentist, whose rows
        // here name no GRUPA, get the one ending in 2, nurse and midwife the one ending in 3. The
        // dentist differs from the doctor by TYP_PERSONELU alone, which changes the role and not
        // the OID.
        EXPECT_EQ(t.IdUzytkownika, (c.osoba.count("GRUPA") ? "2.16.840.1.113883.3.4424.1.6.3" : "2.16.840.1.113883.3.4424.1.6.2") +
                                       std::string("#1234567"));
        EXPECT_EQ(t.RolaFunkcjonalna, c.rola);
        EXPECT_EQ(t.CelUzycia, "RECORDMGT");
    }
}

TEST_F(DokumentyEDM, TheTokenRequestIsItsGoldenTextAndTheServiceAcceptsItsSignature)
{
    Przygotuj();
    // Builds the request text without sending it; the token is asked for only by the call to
    // GenerujToken below.
    const std::string zadanie = edm->ZadanieTokenu("CREATE");
    EXPECT_EQ(zadanie, Golden("edm_token.xml", zadanie));
    ASSERT_TRUE(edm->GenerujToken("CREATE")) << edm->Blad();
    EXPECT_EQ(fake.SoapProblems(), std::vector<std::string>{});
    EXPECT_TRUE(edm->MaAsercje());
    EXPECT_EQ(edm->Blad(), "");
    // The answer holding the assertion reaches no dump.
    EXPECT_EQ(Zrzut("GenerujToken_odpowiedz.xml"), "(none)");
    EXPECT_TRUE(std::filesystem::is_empty(katalog));
}

TEST_F(DokumentyEDM, AFailedTokenLeavesNoAssertionAndNoDocumentGoesOut)
{
    Przygotuj();
    // An assertion is held before the first case, so its failure has to drop the one in hand and
    // not merely fetch no new one.
    ASSERT_TRUE(edm->GenerujToken("CREATE")) << edm->Blad();
    struct Case {
        const char* nazwa;
        int status;
        std::string odpowiedz, blad;
    } cases[] = {
        {"bez asercji", 200,
         "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><x/></s:Body></s:Envelope>",
         kBrakAsercji},
        {"nie XML", 200, "Service Unavailable", "(parse)"},
        {"blad HTTP", 500, "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault/></s:Body></s:Envelope>",
         "Błąd HTTP 500 w operacji GenerujToken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        fake.NextSoapAnswer(kSts, c.status, c.odpowiedz);
        EXPECT_FALSE(edm->GenerujToken("CREATE"));
        // The parser's message is not fixed here, so for the text that is not XML any non-empty
        // error will do.
        if (std::string(c.blad) != "(parse)")
            EXPECT_EQ(edm->Blad(), c.blad);
        else
            EXPECT_FALSE(edm->Blad().empty());
        EXPECT_FALSE(edm->MaAsercje());
        // Neither call may reach the network: without an assertion both stop at kBrakTokenuEDM,
        // and the count of requests stays as it was.
        const std::size_t przed = SoapPaths().size();
        EXPECT_FALSE(edm->ZapiszDokument("", ""));
        EXPECT_EQ(edm->Blad(), kBrakTokenuEDM);
        EXPECT_FALSE(edm->WyszukajDokumenty());
        EXPECT_EQ(edm->Blad(), kBrakTokenuEDM);
        EXPECT_EQ(SoapPaths().size(), przed);
    }
}

TEST_F(DokumentyEDM, TheThreeEnvelopesAreTheirGoldenTextsAndTheServicesAcceptThem)
{
    Przygotuj();
    Strony s(*db, dm->Kontekst());
    const OpisDokumentuEDM o = Opis("");
    const std::string metadane = Metadane(*edm, s, o, true, "");
    const std::string iti41 = edm->ZadanieIti41(metadane, ElementDokumentu(o));
    EXPECT_EQ(iti41, Golden("edm_iti41.xml", iti41));
    const std::string iti43 = edm->ZadanieIti43("1.4.6.4.7.2.8", "2.16.840.1.113883.3.4424.2.7.123.19.1^900.1");
    EXPECT_EQ(iti43, Golden("edm_iti43.xml", iti43));
    // The golden text names the platform by a fixed host.
    std::string iti18 = edm->ZadanieIti18("5d3c2b1a-0f9e-4d8c-b7a6-112233445566");
    // The host of the fake stands in the address, so it is swapped for a fixed one before
    // comparing. The check also guards the replace: a find that returned npos would make it throw.
    ASSERT_NE(iti18.find("<a:To>" + fake.Host() + "/services/ObslugaEdmIti18WS</a:To>"), std::string::npos);
    iti18.replace(iti18.find(fake.Host()), fake.Host().size(), "https://p1.test");
    EXPECT_EQ(iti18, Golden("edm_iti18.xml", iti18));
    // The query's patient goes on the wire escaped once, by the writer.
    EXPECT_NE(iti18.find("<rim:Value>'85030512346^^^&amp;2.16.840.1.113883.3.4424.1.1.616&amp;ISO'</rim:Value>"),
              std::string::npos);

    ASSERT_TRUE(edm->GenerujToken("CREATE")) << edm->Blad();
    ASSERT_TRUE(edm->ZapiszDokument(metadane, ElementDokumentu(o))) << edm->Blad();
    ASSERT_EQ(fake.XdsDocuments().size(), 1u);
    EXPECT_EQ(fake.XdsDocuments()[0].bytes, kDokument);
    // The part after the caret is KluczZrodla, a dot and Wersja: 900 and 1 give 900.1.
    EXPECT_EQ(fake.XdsDocuments()[0].uniqueId, "2.16.840.1.113883.3.4424.2.7.123.19.1^900.1");
    // The assertion sits in the security header right after the signature.
    const std::string& wyslane = edm->Zadanie();
    // back() is the assertion issued last, thus the one this submission had to use. It is read
    // before the READ token adds another.
    const std::string asercja = fake.Assertions().back();
    EXPECT_NE(wyslane.find("</ds:Signature>" + asercja), std::string::npos);
    ASSERT_TRUE(edm->GenerujToken("READ")) << edm->Blad();
    EXPECT_TRUE(edm->PobierzDokument("1.4.6.4.7.2.8", "2.16.840.1.113883.3.4424.2.7.123.19.1^900.1")) << edm->Blad();
    EXPECT_TRUE(edm->WyszukajDokumenty()) << edm->Blad();
    EXPECT_NE(edm->Zadanie().find("<wsse:Security SOAP-ENV:mustUnderstand=\"1\" "), std::string::npos);
    EXPECT_NE(edm->Odpowiedz().find("<rim:ObjectRef id=\"urn:uuid:" + o.IdDokumentu + "\"/>"), std::string::npos);
    EXPECT_EQ(fake.SoapProblems(), std::vector<std::string>{});
    // Building the envelopes sent nothing. The submission and the reading each take a token of
    // their own, and the one for READ serves both the retrieval and the query.
    EXPECT_EQ(SoapPaths(), (std::vector<std::string>{kSts, kIti41, kSts, kIti43, kIti18}));
}

TEST_F(DokumentyEDM, AnswersWithoutSuccessOrWithAnErrorListFailWithTheListAndItsDump)
{
    Przygotuj();
    Strony s(*db, dm->Kontekst());
    const OpisDokumentuEDM o = Opis("");
    const std::string metadane = Metadane(*edm, s, o, true, "");
    const std::string lista = "<rs:RegistryErrorList xmlns:rs=\"urn:oasis:names:tc:ebxml-regrep:xsd:rs:3.0\">"
                              "<rs:RegistryError errorCode=\"XDSRegistryError\" codeContext=\"Brak pacjenta\"/>"
                              "</rs:RegistryErrorList>";
    // ITI-41 and ITI-43 answer in a SOAP 1.2 envelope, ITI-18 in SOAP 1.1, as the two namespaces
    // show.
    const std::string s12 = "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body>";
    const std::string s11 = "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>";
    // Success is judged differently by service. ITI-41 needs a Success status; its error starts
    // with "Wystąpił błąd" when HTTP was fine and with the HTTP status when it was not. ITI-43 and
    // ITI-18 fail on an error list, whose text is the whole error. An ITI-43 answer without a list
    // passes, even if its body holds an unknown element.
    struct Case {
        const char* nazwa;
        const char* sciezka;
        std::function<bool()> wywolanie;
        int status;
        std::string odpowiedz;
        bool wynik;
        std::string blad, zrzut;
    } cases[] = {
        {"ITI-41 bez Success", kIti41, [&] { return edm->ZapiszDokument(metadane, ElementDokumentu(o)); }, 200,
         s12 + "<rs:RegistryResponse xmlns:rs=\"urn:oasis:names:tc:ebxml-regrep:xsd:rs:3.0\" "
               "status=\"urn:oasis:names:tc:ebxml-regrep:ResponseStatusType:Failure\">" + lista +
             "</rs:RegistryResponse></e:Body></e:Envelope>",
         false, "Wystąpił błąd\n\r" + lista, "ZapiszDokumentError.txt"},
        {"ITI-41 Fault", kIti41, [&] { return edm->ZapiszDokument(metadane, ElementDokumentu(o)); }, 500,
         s12 + "<e:Fault><e:Reason>x</e:Reason></e:Fault></e:Body></e:Envelope>", false,
         "Błąd HTTP 500 w operacji ZapiszDokument\n\r<e:Fault><e:Reason>x</e:Reason></e:Fault>",
         "ZapiszDokumentError.txt"},
        {"ITI-43 bez listy", kIti43, [&] { return edm->PobierzDokument("1", "2"); }, 200,
         s12 + "<cokolwiek/></e:Body></e:Envelope>", true, "", "(none)"},
        {"ITI-43 z lista", kIti43, [&] { return edm->PobierzDokument("1", "2"); }, 200,
         s12 + "<x:RetrieveDocumentSetResponse xmlns:x=\"urn:ihe:iti:xds-b:2007\"><rs:RegistryResponse "
               "xmlns:rs=\"urn:oasis:names:tc:ebxml-regrep:xsd:rs:3.0\" status=\"F\">" + lista +
             "</rs:RegistryResponse></x:RetrieveDocumentSetResponse></e:Body></e:Envelope>",
         false, lista, "PobierzDokumentError.txt"},
        {"ITI-18 z lista", kIti18, [&] { return edm->WyszukajDokumenty(); }, 200,
         s11 + "<q:AdhocQueryResponse xmlns:q=\"urn:oasis:names:tc:ebxml-regrep:xsd:query:3.0\">" + lista +
             "</q:AdhocQueryResponse></e:Body></e:Envelope>",
         false, lista, "WyszukajDokumentyError.txt"},
        {"ITI-18 nie XML", kIti18, [&] { return edm->WyszukajDokumenty(); }, 200, "Bad gateway", false, "(parse)",
         "WyszukajDokumentyError.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        // Several cases write to the same dump name, so an earlier dump must go or it could pass
        // for this one. Removing a file that is not there is no error.
        std::filesystem::remove(katalog + "/" + c.zrzut);
        ASSERT_TRUE(edm->GenerujToken("CREATE")) << edm->Blad();
        fake.NextSoapAnswer(c.sciezka, c.status, c.odpowiedz);
        EXPECT_EQ(c.wywolanie(), c.wynik);
        if (c.blad == "(parse)") {
            EXPECT_FALSE(edm->Blad().empty());
            EXPECT_EQ(Zrzut(c.zrzut), edm->Blad());
        } else {
            EXPECT_EQ(edm->Blad(), c.blad);
            EXPECT_EQ(Zrzut(c.zrzut), c.zrzut == "(none)" ? "(none)" : c.blad);
        }
        // The raw answer is kept whether the call succeeds or fails, so the caller can still look
        // at it.
        EXPECT_EQ(edm->Odpowiedz(), c.odpowiedz);
    }
    EXPECT_EQ(fake.XdsDocuments().size(), 0u);
}

TEST_F(DokumentyEDM, TheMetadataAreTheirGoldenTextsAndNumberTheirIds)
{
    Przygotuj();
    Strony s(*db, dm->Kontekst());
    struct Case {
        const char* plik;
        std::string tekst;
    } cases[] = {
        {"edm_extrinsic.xml", edm->ExtrinsicObject(Opis(""), s.zaklad, s.lekarz, s.pacjent, s.firma)},
        {"edm_extrinsic_dziedzina.xml", edm->ExtrinsicObject(Opis("07"), s.zaklad, s.lekarz, s.pacjent, s.firma)},
        {"edm_package_nowy.xml", edm->RegistryPackage(true, s.pacjent, 1, "900", "", "Informacja dla lekarza POZ",
                                                      s.lekarz, s.zaklad, s.firma)},
        {"edm_package_zmiana.xml", edm->RegistryPackage(false, s.pacjent, 2, "900", "Poprawiono rozpoznanie",
                                                        "Informacja dla lekarza POZ", s.lekarz, s.zaklad, s.firma)},
        {"edm_association.xml", edm->Association("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plik);
        EXPECT_EQ(c.tekst, Golden(c.plik, c.tekst));
    }
    // Without a practice setting six classifications and identifiers 7 and
    // 8; with one seven, and 8 and 9.
    auto ids = [](const std::string& t, const char* element) {
        std::vector<std::string> out;
        for (std::size_t p = t.find(element); p != std::string::npos; p = t.find(element, p + 1)) {
            // Takes the first id attribute after the element's start; 5 is the length of the text
            // searched for, from the space to the quote. The trailing space in the element names
            // given keeps longer names that begin alike from matching.
            const std::size_t a = t.find(" id=\"", p) + 5;
            out.push_back(t.substr(a, t.find('"', a) - a));
        }
        return out;
    };
    EXPECT_EQ(ids(cases[0].tekst, "<rim:Classification "),
              (std::vector<std::string>{"EO_ID_1", "EO_ID_2", "EO_ID_3", "EO_ID_4", "EO_ID_5", "EO_ID_6"}));
    EXPECT_EQ(ids(cases[0].tekst, "<rim:ExternalIdentifier "), (std::vector<std::string>{"EO_ID_7", "EO_ID_8"}));
    EXPECT_EQ(ids(cases[1].tekst, "<rim:Classification ").size(), 7u);
    EXPECT_EQ(ids(cases[1].tekst, "<rim:ExternalIdentifier "), (std::vector<std::string>{"EO_ID_8", "EO_ID_9"}));
    EXPECT_EQ(ids(cases[2].tekst, "<rim:Classification "),
              (std::vector<std::string>{"RP_ID_1", "RP_ID_2", "RP_ID_6"}));
    EXPECT_NE(cases[2].tekst.find("nodeRepresentation=\"REGISTER\""), std::string::npos);
    // A new document has no reason for change, so the slot is left out and not sent empty.
    EXPECT_EQ(cases[2].tekst.find("UpdateReason"), std::string::npos);
    EXPECT_NE(cases[3].tekst.find("nodeRepresentation=\"MODIFY\""), std::string::npos);
    EXPECT_NE(cases[3].tekst.find("<rim:Slot name=\"UpdateReason\">\r\n<rim:ValueList>\r\n<rim:Value>Poprawiono rozpoznanie"),
              std::string::npos);
}

TEST_F(DokumentyEDM, TheServiceTimesAndThePatientShapeTheDocumentEntry)
{
    // Slots of the entry as "name=value|value" lines.
    auto sloty = [](const std::string& t) {
        std::vector<std::string> out;
        const std::string z = "<rim:Slot name=\"";
        for (std::size_t p = t.find(z); p != std::string::npos; p = t.find(z, p + 1)) {
            const std::size_t a = p + z.size();
            std::string linia = t.substr(a, t.find('"', a) - a) + "=";
            const std::size_t koniec = t.find("</rim:Slot>", p);
            bool pierwsza = true;
            // Stays within the slot, since a value of the next one lies beyond koniec. When no
            // value is left, find gives npos, which is larger than koniec and also ends the loop.
            // The 11 below is the length of the opening rim:Value tag.
            for (std::size_t v = t.find("<rim:Value>", p); v < koniec; v = t.find("<rim:Value>", v + 1)) {
                const std::size_t b = v + 11;
                linia += (pierwsza ? "" : "|") + t.substr(b, t.find("</rim:Value>", b) - b);
                pierwsza = false;
            }
            if (linia.rfind("author", 0) != 0 && linia.rfind("codingScheme", 0) != 0)
                out.push_back(linia);
        }
        return out;
    };
    struct Case {
        const char* nazwa;
        // With a PESEL the patient's name is enough. Without one, birth date and sex follow in
        // PID-7 and PID-8, and a newborn with a guardian adds PID-21 with the guardian's PESEL,
        // 90010154321 from row 1001.
        Row pacjent;
        // 0 stands for a time not given. With a start of 08:15 and no stop the service ends ten
        // minutes later, at 08:25, and creationTime is that end with seconds, 20260304082500. With
        // neither time the service slots are left out and creationTime is the clock's 10:30:15.
        // With both, creationTime is the stop.
        TDateTime start, stop;
        std::vector<std::string> oczekiwane;
    } cases[] = {
        {"PESEL, wizyta", {}, EncodeDate(2026, 3, 4) + EncodeTime(8, 15, 0, 0), 0,
         {"creationTime=20260304082500", "serviceStartTime=202603040815", "serviceStopTime=202603040825",
          "sourcePatientInfo=PID-5|Nowak^Anna^^^"}},
        {"PESEL, bez czasow", {}, 0, 0, {"creationTime=20260305103015", "sourcePatientInfo=PID-5|Nowak^Anna^^^"}},
        {"paszport", {{"PESEL", Variant()}, {"TYPDOWODU", T("2")}, {"DOWOD", T("C01 X00 T47")}, {"ADRPANSTWO", T("DE")}},
         EncodeDate(2026, 3, 4) + EncodeTime(8, 0, 0, 0), EncodeDate(2026, 3, 6) + EncodeTime(12, 0, 0, 0),
         {"creationTime=20260306120000", "serviceStartTime=202603040800", "serviceStopTime=202603061200",
          "sourcePatientInfo=PID-5|Nowak^Anna^^^|PID-7|19850305|PID-8|F"}},
        {"noworodek z opiekunem",
         {{"PESEL", Variant()}, {"IMIE", T("Noworodek")}, {"DRUGIEIMIE", Variant()}, {"UBEZPIECZYCIEL", Variant(1001)}},
         0, 0,
         {"creationTime=20260305103015",
          "sourcePatientInfo=PID-5|Nowak^Noworodek^^^|PID-7|19850305|PID-8|F|PID-21|90010154321^^^&amp;"
          "2.16.840.1.113883.3.4424.1.1.616&amp;ISO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        Przygotuj({}, {}, c.pacjent);
        Strony s(*db, dm->Kontekst());
        OpisDokumentuEDM o = Opis("");
        o.PoczatekUslugi = c.start;
        o.KoniecUslugi = c.stop;
        std::vector<std::string> wynik;
        for (const std::string& l : sloty(edm->ExtrinsicObject(o, s.zaklad, s.lekarz, s.pacjent, s.firma)))
            if (l.rfind("creationTime", 0) == 0 || l.rfind("service", 0) == 0 || l.rfind("sourcePatientInfo", 0) == 0)
                wynik.push_back(l);
        EXPECT_EQ(wynik, c.oczekiwane);
    }
}

// --- the document sends -----------------------------------------------------

namespace {

struct Wysylki {
    // dokumenty is made from *wysylka, so it stands below it and is destroyed first. Both are held
    // by pointer, which keeps their addresses when Nowe returns the struct by value.
    std::unique_ptr<TobjWysylkaZdarzen> wysylka;
    std::unique_ptr<TobjDokumentyEDM> dokumenty;
    std::vector<std::string> komunikaty;
};

} // namespace

class WysylkaDokumentowEDM : public DokumentyEDM {
protected:
    // The visit's memo. A test appends to it to make the visit differ from what was sent; a
    // document already made by Dokument keeps the memo it copied.
    std::string pamiec = "[Inne.WywiadLekarski]\nBól głowy\n";
    // Shared by all senders of a test, so the number in an id tells its place among all the ids
    // drawn.
    int guid = 0;

    // Event, its stored state, workplace, doctor and patient are set before TobjDokumentyEDM is
    // made from the sender. The argument is the reservation the sender works with; tests with one
    // connection leave it at the default.
    Wysylki Nowe(RezerwacjaWysylki r = {})
    {
        Wysylki w;
        w.wysylka = std::make_unique<TobjWysylkaZdarzen>(*dm, UstawieniaZasobowFhir{}, r);
        w.wysylka->UstalZdarzenie('G', "900");
        w.wysylka->WczytajStanZdarzenia(1000);
        P1Context k = dm->Kontekst();
        w.wysylka->UstawMiejscePracy(k);
        w.wysylka->PobierzLekarza(k);
        w.wysylka->PobierzPacjentaP1(k, db->PacjentDataSet(), nullptr);
        // The sender has a TdmEDM of its own, so the fixed clocks are carried over from edm, which
        // takes no part in the sending.
        w.wysylka->dmEDM().TerazUtc = edm->TerazUtc;
        w.wysylka->dmEDM().Teraz = edm->Teraz;
        w.dokumenty = std::make_unique<TobjDokumentyEDM>(*w.wysylka);
        w.dokumenty->NowyGuid = [this] {
            char b[40];
            std::snprintf(b, sizeof b, "00000000-0000-4000-8000-%012d", ++guid);
            return std::string(b);
        };
        w.dokumenty->Teraz = edm->Teraz;
        return w;
    }
    DokumentEDMDoWyslania Dokument(const std::string& powod = {})
    {
        DokumentEDMDoWyslania d;
        d.Rodzaj = "ILK";
        d.KluczGlowny = "900";
        d.IdSpotkania = "55";
        d.Poczatek = EncodeDate(2026, 3, 4) + EncodeTime(8, 15, 0, 0);
        d.KodDziedziny = "07";
        d.NazwaDziedziny = "Choroby wewnętrzne";
        d.Powod = powod;
        const std::string dane = pamiec;
        d.Buduj = [dane](const StronyDokumentuEDM& s) {
            return InfoDlaLekKierujacego(
                s,
                [dane](const std::string& k) {
                    if (k == "PRZ_DATA")
                        return Variant::FromDateTime(EncodeDate(2026, 3, 4));
                    if (k == "CHOROBAZAS1")
                        return Variant(std::string("G44.2"));
                    if (k == "DANE")
                        return Variant(dane);
                    return Variant();
                },
                UstawieniaDokumentowEDM{});
        };
        return d;
    }
    // True does not mean sent: a refused token or submission also gives true, with the error among
    // komunikaty. False is the result for a document that has not changed, when nothing goes out.
    // A change without a reason throws.
    bool Wyslij(Wysylki& w, const DokumentEDMDoWyslania& d)
    {
        return w.dokumenty->WyslijDokumentEDM(d, [&w](const std::string& t) { w.komunikaty.push_back(t); });
    }
    std::vector<std::string> Wiersze()
    {
        std::vector<std::string> out;
        Transaction t(db->db->Db(), {TransactionMode::ReadOnly});
        Statement st(t, "SELECT ORYG_TYP, ORYG_KLUCZ, ORYG_LP, ZASOB, ID_ZASOBU, WERSJA, ZDARZENIE, GLOWNY_TYP, "
                        "GLOWNY_KLUCZ, PACJENT FROM ZDARZENIA_MEDYCZNE ORDER BY KLUCZ");
        ResultSet rs = st.Open();
        while (rs.Next()) {
            std::string w;
            // The bound is the number of columns selected above and changes with it. Trim takes
            // off the blanks with which CHAR columns are padded.
            for (int i = 0; i < 10; ++i)
                w += (i ? " " : "") + Trim(rs.Value(i).AsString());
            out.push_back(w);
        }
        return out;
    }
    std::size_t Iti41() const
    {
        std::size_t n = 0;
        for (const auto& r : fake.Requests())
            n += r.path == "/services/xds-iti41";
        return n;
    }
};

TEST_F(WysylkaDokumentowEDM, VersionsAreSentOnlyWhenChangedAndKeepTheirLogicalId)
{
    Przygotuj();
    Wysylki w = Nowe();
    ASSERT_TRUE(Wyslij(w, Dokument()));
    EXPECT_EQ(w.komunikaty, std::vector<std::string>{kDokumentWyslano});
    EXPECT_EQ(fake.SoapProblems(), std::vector<std::string>{});
    // An unchanged visit: nothing goes out.
    EXPECT_FALSE(Wyslij(w, Dokument("bez znaczenia")));
    EXPECT_EQ(Iti41(), 1u);
    // A changed visit needs a reason before anything is asked.
    pamiec += "[LekKier.LK_wsk_inne]\nKontrola za miesiąc\n";
    // A change without a reason has to stop the send before the token is asked for, so requests to
    // all services are counted, not only ITI-41.
    const std::size_t przed = SoapPaths().size();
    EXPECT_EQ(Blad([&] { Wyslij(w, Dokument()); }), kBrakPowoduZmian);
    EXPECT_EQ(SoapPaths().size(), przed);
    ASSERT_TRUE(Wyslij(w, Dokument("Dopisano zalecenia")));
    // One logical id, the first drawn, with WERSJA going from 1 to 2. The new version adds a row
    // and leaves the old one. After the version come IdSpotkania 55, the event RPR 900 and patient
    // 1000.
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{
                             "ILK 900 0 EDM_ILK 00000000-0000-4000-8000-000000000001 1 55 RPR 900 1000",
                             "ILK 900 0 EDM_ILK 00000000-0000-4000-8000-000000000001 2 55 RPR 900 1000"}));
    const auto x = fake.XdsDocuments();
    ASSERT_EQ(x.size(), 2u);
    EXPECT_EQ(x[0].id, "urn:uuid:00000000-0000-4000-8000-000000000001");
    // Ids are drawn for what is built to be sent: 1 sent, 2 sent.
    EXPECT_EQ(x[1].id, "urn:uuid:00000000-0000-4000-8000-000000000002");
    EXPECT_EQ(x[1].uniqueId, "2.16.840.1.113883.3.4424.2.7.123.19.1^900.2");
    for (const auto& dokument : x)
        EXPECT_EQ(qel::test::ValidateP1Document(dokument.bytes), std::vector<std::string>{});
    EXPECT_NE(x[0].metadata.find("nodeRepresentation=\"REGISTER\""), std::string::npos);
    EXPECT_NE(x[1].metadata.find("nodeRepresentation=\"MODIFY\""), std::string::npos);
    EXPECT_NE(x[1].metadata.find("<rim:Value>Dopisano zalecenia</rim:Value>"), std::string::npos);
    EXPECT_NE(x[1].bytes.find("<setId root=\"2.16.840.1.113883.3.4424.2.7.123.7.2\" "
                              "extension=\"00000000-0000-4000-8000-000000000001\"/>\r\n<versionNumber value=\"2\"/>"),
              std::string::npos);
    // What is recorded is what was sent, with its hash and the answer.
    Transaction t(db->db->Db(), {TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(t, "SELECT WYSLANO FROM ZDARZENIA_MEDYCZNE WHERE WERSJA = 2").AsString(), x[1].bytes);
    EXPECT_EQ(Trim(QueryValue(t, "SELECT PROFIL FROM ZDARZENIA_MEDYCZNE WHERE WERSJA = 2").AsString()),
              Sha1Hex(x[1].bytes));
    EXPECT_NE(QueryValue(t, "SELECT DANE FROM ZDARZENIA_MEDYCZNE WHERE WERSJA = 2").AsString().find(
                  "ResponseStatusType:Success"),
              std::string::npos);
}

TEST_F(WysylkaDokumentowEDM, AFailedSendRecordsNothingAndTheNextSendsTheSameVersion)
{
    Przygotuj();
    Wysylki w = Nowe();
    // The token refused: no document goes out.
    fake.NextSoapAnswer(kSts, 200, "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body/></s:Envelope>");
    EXPECT_TRUE(Wyslij(w, Dokument()));
    EXPECT_EQ(w.komunikaty, std::vector<std::string>{kBrakAsercji});
    EXPECT_EQ(Iti41(), 0u);
    // The repository refuses.
    w.komunikaty.clear();
    const std::string odmowa =
        "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><rs:RegistryResponse "
        "xmlns:rs=\"urn:oasis:names:tc:ebxml-regrep:xsd:rs:3.0\" status=\"urn:oasis:names:tc:ebxml-regrep:"
        "ResponseStatusType:Failure\"><rs:RegistryErrorList><rs:RegistryError codeContext=\"Brak spotkania\"/>"
        "</rs:RegistryErrorList></rs:RegistryResponse></e:Body></e:Envelope>";
    // The refusal comes with HTTP 200, so it has to be read from the status in the body.
    fake.NextSoapAnswer(kIti41, 200, odmowa);
    EXPECT_TRUE(Wyslij(w, Dokument()));
    EXPECT_EQ(w.komunikaty, std::vector<std::string>{
                                "Wystąpił błąd\n\r<rs:RegistryErrorList><rs:RegistryError codeContext=\"Brak "
                                "spotkania\"/></rs:RegistryErrorList>"});
    EXPECT_EQ(Wiersze(), std::vector<std::string>{});
    w.komunikaty.clear();
    EXPECT_TRUE(Wyslij(w, Dokument()));
    EXPECT_EQ(w.komunikaty, std::vector<std::string>{kDokumentWyslano});
    ASSERT_EQ(fake.XdsDocuments().size(), 1u);
    // Still version 1, and no reason for change was asked for, as the two failures left no row to
    // compare with.
    EXPECT_EQ(fake.XdsDocuments()[0].uniqueId, "2.16.840.1.113883.3.4424.2.7.123.19.1^900.1");
    EXPECT_EQ(Wiersze(), std::vector<std::string>{
                             "ILK 900 0 EDM_ILK 00000000-0000-4000-8000-000000000003 1 55 RPR 900 1000"});
    // Its id is the third drawn: the token's failure and the refusal drew one each.
    // The copy of the document reaches the diagnostic folder.
    EXPECT_EQ(Zrzut("InfoDlaLekKierujacego.xml"), fake.XdsDocuments()[0].bytes);
}

TEST_F(WysylkaDokumentowEDM, TwoConnectionsSendingOneDocumentMakeOneVersion)
{
    Przygotuj();
    auto drugie = db->db->OpenAnother();
    auto id = [](Connection& c) {
        Transaction t(c);
        return static_cast<int>(QueryValue(t, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").AsInteger());
    };
    Wysylki a = Nowe({&db->db->Db(), 100, id(db->db->Db())});
    Wysylki b = Nowe({drugie.get(), 100, id(*drugie)});
    std::string odmowa;
    DokumentEDMDoWyslania d = Dokument();
    // Kept apart because d.Buduj is replaced below; calling d.Buduj from inside the replacement
    // would recurse.
    const auto buduj = d.Buduj;
    // The second workstation tries while the first one is sending.
    d.Buduj = [&](const StronyDokumentuEDM& s) {
        // Runs while the send of a is under way and holds the event. Both senders share one
        // thread, so b has to refuse at once; waiting for a would never end.
        odmowa = Blad([&] { Wyslij(b, Dokument()); });
        return buduj(s);
    };
    ASSERT_TRUE(Wyslij(a, d));
    EXPECT_EQ(odmowa, "Zasób ZDARZENIE_MED.RPR.900* jest zarezerwowany przez inne połączenie");
    // The event is free again by now, yet b sends nothing: it was set up before a sent, and still
    // finds the version that a recorded.
    EXPECT_FALSE(Wyslij(b, Dokument()));
    EXPECT_EQ(Iti41(), 1u);
    EXPECT_EQ(Wiersze().size(), 1u);
}
