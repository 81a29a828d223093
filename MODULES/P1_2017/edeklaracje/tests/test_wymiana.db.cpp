// The e-declarations exchange on the embedded database against the loopback
// fake of the P1 e-declaration service: every request checked by the fake
// against the service's types and its call context, its WS-Security
// signature verified with xmlsec1, the TLS client certificate; the page of
// the search in WykazDek, the details with the document encoded once and
// twice, acceptance and refusal, the result texts, the faults, hostile
// replies, the settings that stop a call and the dumps.
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelSecret.h"
#include "dE_deklaracje.h"
#include "dSystem.h"
#include "support/FakeDeklaracjaPoz.h"
#include "support/P1PartiesDatabase.h"
#include "support/SigningFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace qel;
using namespace qel::p1;
using qel::test::FakeDeklaracjaPoz;
using qel::test::P1PartiesDatabase;

namespace {

namespace fs = std::filesystem;

// Opens the WS-Security bundle of the bench. The constructor of Stanowisko encrypts the bundle
// with it and stores the same text in P1_HASLO, so both uses must agree.
constexpr const char* kWssHaslo = "WssHaslo1";
// Strona and Szczegoly append this result after their own element, and acceptance gets it as the
// whole reply.
constexpr const char* kSukces = "<Wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></Wynik>";
// The expected uuid column of the details test repeats this number as a literal, so a change here
// has to be made there too.
constexpr const char* kNumer = "7f1c2a4e-0b9d-4c51-9e3a-2d6f8b1c0a11";

Variant T(const std::string& s) { return Variant(s); }

// Local time of the tests: the clinic's zone, so that UTC conversion shows.
class Strefa : public ::testing::Environment {
public:
    // Warsaw is an hour ahead of UTC in winter, so a time sent or shown without conversion differs
    // from the expected text. tzset makes the C library pick up the new TZ.
    void SetUp() override
    {
        ::setenv("TZ", "Europe/Warsaw", 1);
        ::tzset();
    }
};
// Registered while statics are initialised, before the tests run, and owned by GoogleTest from
// then on. The variable exists just to make the call happen at namespace scope.
const auto* const kStrefa = ::testing::AddGlobalTestEnvironment(new Strefa);

SecretKey Key()
{
    // A fixed key with distinct bytes 1, 6, 11 up to 31 * 5 + 1 = 156, which still fits a byte. It
    // must be the same on each call, because the bench encrypts with one Key() and the module
    // receives another.
    std::array<unsigned char, 32> b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i * 5 + 1);
    return SecretKey(b);
}

std::string Data(const std::string& name)
{
    // A file that cannot be opened gives an empty string here and no error, so a wrong data path
    // shows up later as a failed comparison or parse.
    std::ifstream in(fs::path(QEL_EDEKLARACJE_DATA) / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Appends both output streams of the command to out. The result is the wait status from pclose and
// not the plain exit code: 0 means a normal exit with 0, and -1 also stands for a pipe that could
// not be opened.
int RunCmd(const std::string& cmd, std::string& out)
{
    FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
    if (!p)
        return -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    return ::pclose(p);
}

// Builds one row of the search result. The issue time is fixed at 08:15 UTC, which the list has to
// show as 09:15 local time; status and type are the raw codes of the service, without Polish
// letters.
std::string Wynik(const std::string& numer, const std::string& status, const std::string& typ)
{
    return "<ns2:wynikWyszukiwaniaDeklaracjiUslugobiorcy><ns2:numerDeklaracji>" + numer +
           "</ns2:numerDeklaracji><ns2:statusDeklaracji>" + status +
           "</ns2:statusDeklaracji><ns2:dataWystawieniaDeklaracji>2026-12-01T08:15:00Z</ns2:dataWystawieniaDeklaracji>"
           "<ns2:typDeklaracji>" + typ + "</ns2:typDeklaracji>"
           "<ns2:identyfikatorPracownikaWystawcy><ns3:extension>1234567</ns3:extension>"
           "<ns3:root>2.16.840.1.113883.3.4424.1.6.2</ns3:root></ns2:identyfikatorPracownikaWystawcy>"
           "<ns2:wystawcaNazwa>Jan Kowalski</ns2:wystawcaNazwa></ns2:wynikWyszukiwaniaDeklaracjiUslugobiorcy>";
}

// Wraps rows made by Wynik into a page. The three counters are taken as given and are not derived
// from the rows, so a test can announce 23 results in all while the page carries three.
std::string Strona(const std::string& wyniki, int ile, int stron, int naStronie)
{
    return "<WynikiWyszukiwaniaDeklaracjiUslugobiorcy>" + wyniki + "<ns2:naStronie>" + std::to_string(naStronie) +
           "</ns2:naStronie><ns2:liczbaStron>" + std::to_string(stron) +
           "</ns2:liczbaStron><ns2:liczbaWszystkichWynikowSeplniajacychKryteriaWyszukiwania>" + std::to_string(ile) +
           "</ns2:liczbaWszystkichWynikowSeplniajacychKryteriaWyszukiwania></WynikiWyszukiwaniaDeklaracjiUslugobiorcy>" +
           kSukces;
}

// The content goes in exactly as passed: the caller encodes it once or twice. The status travels
// beside the document, not inside it.
std::string Szczegoly(const std::string& trescBase64, const std::string& status = "WYSTAWIONA")
{
    return "<eDekPoz><ns2:tresc>" + trescBase64 + "</ns2:tresc><ns2:status>" + status + "</ns2:status></eDekPoz>" +
           kSukces;
}

// One complete bench per test: the fake service, a database with its company row, and the
// certificates. The member order matters, since system refers to the session of db and is
// destroyed before it. Modules refer to system and to this object, so a test declares its module
// after the bench and the bench must stay where it is.
struct Stanowisko {
    qel::testing::Issued wss = [] {
        qel::testing::CertOptions o;
        o.cn = "Przychodnia WSS";
        return qel::testing::Issue(o, nullptr);
    }();
    FakeDeklaracjaPoz fake;
    qel::testing::TempDir store;
    qel::testing::TempDir work;
    P1PartiesDatabase db;
    std::unique_ptr<TdmSystem> system;
    P1Context kontekst;

    Stanowisko()
    {
        SetP1Wire(P1WireValues());
        db.Firma();
        db.Zaklad();
        db.Osoba();
        db.Pacjent();
        // The serial number and the password have to match the company row written below, and
        // Sprawdz expects the same serial on each request.
        const auto tls = fake.Ca().IssueClient("Przychodnia TLS", 4242, "TlsHaslo1");
        // Key and certificate share one file, the key first. The folder is handed to the module as
        // katalogCertyfikatow.
        store.file("tls.pem", tls.key + tls.cert);
        // Each secret is protected under the name of its own column with the shared Key(). The TLS
        // number is the certificate's serial in hexadecimal: 4242 = 0x1092, hence "1092".
        db.Exec("UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_HASLO_TLS = ?, P1_TLS_NUMER = ? WHERE KLUCZ = 1",
                {T(ProtectSecret(wss.pemBundle(kWssHaslo), "FIRMY.P1_CERT_P1", Key())),
                 T(ProtectSecret(kWssHaslo, "FIRMY.P1_HASLO", Key())),
                 T(ProtectSecret("TlsHaslo1", "FIRMY.P1_HASLO_TLS", Key())), T("1092")});
        // Taken once the rows exist and the company row is complete; the module gets this stored
        // context through the callback in Ustawienia.
        kontekst = db.Context();
        system = std::make_unique<TdmSystem>(*db.session);
    }

    // Builds new settings on each call, so a test may alter its copy before passing it to Modul,
    // as the dumps test does. The context callback captures this, which ties the settings to the
    // life of the bench.
    UstawieniaWymianyP1 Ustawienia()
    {
        UstawieniaWymianyP1 u;
        u.uslugi.Host = fake.Host();
        u.http.CaFile = fake.Ca().CaFile();
        u.http.TimeoutMs = 10000;
        u.klucz = Key();
        u.magazyn.katalogCertyfikatow = store.path().string();
        u.kontekst = [this] { return kontekst; };
        return u;
    }

    std::unique_ptr<TdmE_deklaracje> Modul(UstawieniaWymianyP1 u)
    {
        return std::make_unique<TdmE_deklaracje>(*system, std::move(u));
    }
    std::unique_ptr<TdmE_deklaracje> Modul() { return Modul(Ustawienia()); }

    // Every request valid against the service's types, with its call
    // context, over the client certificate, signed over the context.
    void Sprawdz() const
    {
        // Static, so the numbering goes on across calls and benches and a second check does not
        // reuse the name of an earlier envelope.
        static int n = 0;
        // With no recorded request the loop checks nothing and passes, so tests that depend on a
        // request also check the count or index the list.
        for (const auto& q : fake.Requests()) {
            SCOPED_TRACE(q.operation);
            EXPECT_EQ(q.problems, std::vector<std::string>{}) << q.body;
            EXPECT_EQ(q.clientSerial, 4242);
            const std::string cert = work.file("wss.pem", wss.certPem());
            const std::string file = work.file("env" + std::to_string(n++) + ".xml", q.body);
            std::string out;
            // The public key comes from the bench's own certificate, so a signature made with
            // another key fails. The two --id-attr options tell xmlsec1 that Id on the Body and on
            // the call context is an identifier; without them the references of the signature
            // could not be resolved.
            EXPECT_EQ(RunCmd("xmlsec1 --verify --pubkey-cert-pem " + cert +
                                 " --id-attr:Id http://schemas.xmlsoap.org/soap/envelope/:Body --id-attr:Id "
                                 "http://csioz.gov.pl/p1/kontekst/mt/v20180509:kontekstWywolania " + file,
                             out),
                      0)
                << out;
        }
    }
};

// The page of two declarations, the first one's details read.
void NaStronieISzczegoly(Stanowisko& s, TdmE_deklaracje& dm)
{
    // Each reply is set before the call that consumes it. Afterwards the list holds two rows, the
    // first is current and read, and the fake has recorded requests 0 and 1, so the next call of a
    // test is request 2. An ASSERT here leaves just this helper, not the calling test.
    s.fake.Reply(Strona(Wynik(kNumer, "WYSTAWIONA", "LEKARZ") + Wynik("u-2", "ANULOWANA", "POLOZNA_POLOZNY"), 12, 2, 2));
    ASSERT_TRUE(dm.OdczytWykazuDeklaracji(0, 0, -1, -1, "", "", 10, 0)) << dm.OstatniBlad();
    s.fake.Reply(Szczegoly(EncodeBase64(Data("deklaracja_lekarz.xml"))));
    ASSERT_TRUE(dm.SzczegolyDeklaracji()) << dm.OstatniBlad();
}

} // namespace

// Covers the search in both directions: how the reply lands in the rows and counters, and how the
// arguments appear in the request.
TEST(WymianaDeklaracjiTest, APageOfTheSearchFillsTheListAndItsCounters)
{
    Stanowisko s;
    auto dm = s.Modul();
    s.fake.Reply(Strona(Wynik(kNumer, "WYSTAWIONA", "LEKARZ") + Wynik("u-2", "WYGASLA", "PIELEGNIARKA_PIELEGNIARZ") +
                            Wynik("u-3", "ZAAKCEPTOWANA", "POLOZNA_POLOZNY"),
                        23, 3, 3));
    // The end date carries 0.75 of a day, that is 18:00, to show that the time part is dropped.
    // Type 0 and status 1 are expected in the request as LEKARZ and WYSTAWIONA, and the last
    // argument 1 as page number 1.
    ASSERT_TRUE(dm->OdczytWykazuDeklaracji(EncodeDate(2026, 11, 1), EncodeDate(2026, 12, 1) + 0.75, 0, 1, "", "", 10, 1))
        << dm->OstatniBlad();
    EXPECT_EQ(dm->WyszukanoIlosc(), 23);
    EXPECT_EQ(dm->WyszukanoStron(), 3);
    EXPECT_EQ(dm->WyszukanoNaStronie(), 3);
    TQelClientDataSet& w = dm->WykazDek;
    ASSERT_EQ(w.RecordCount(), 3);
    // Joins the columns of a row into one string, so a single comparison shows any column that
    // differs along with its neighbours.
    std::vector<std::string> wiersze;
    for (w.First(); !w.Eof(); w.Next())
        wiersze.push_back(w.FieldByName("Numer").AsString() + "|" + w.FieldByName("Status").AsString() + "|" +
                          w.FieldByName("Typ").AsString() + "|" + w.FieldByName("Data").DisplayText() + "|" +
                          w.FieldByName("PracRoot").AsString() + "|" + w.FieldByName("PracExt").AsString() + "|" +
                          w.FieldByName("PodmiotRoot").AsString() + "|" + w.FieldByName("WystawcaNazwa").AsString() +
                          "|" + (w.FieldByName("Odczytano").AsBoolean() ? "T" : "N"));
    // The part shared by the three rows: 08:15 UTC has become 09:15, the empty field is
    // PodmiotRoot, for which the reply carries nothing, and N marks a row whose details have not
    // been read.
    const std::string p = "|01-12-2026 09:15|2.16.840.1.113883.3.4424.1.6.2|1234567||Jan Kowalski|N";
    // Codes become display texts: WYGASLA gains its Polish letter and the double forms keep the
    // feminine half, so POLOZNA_POLOZNY reads POŁOŻNA.
    EXPECT_EQ(wiersze, (std::vector<std::string>{std::string(kNumer) + "|WYSTAWIONA|LEKARZ" + p,
                                                 "u-2|WYGASŁA|PIELĘGNIARKA" + p, "u-3|ZAAKCEPTOWANA|POŁOŻNA" + p}));
    s.Sprawdz();
    ASSERT_EQ(s.fake.Requests().size(), 1u);
    const auto q = s.fake.Requests()[0];
    EXPECT_EQ(q.operation, "odczytDeklaracjiPoz");
    EXPECT_EQ(q.action, "\"urn:odczytDeklaracjiPoz\"");
    // "Data do" goes as the start of its day, both dates in UTC; the page from 0.
    EXPECT_NE(q.body.find("<mt:dataWystawieniaOd>2026-10-31T23:00:00+00:00</mt:dataWystawieniaOd>"), std::string::npos)
        << q.body;
    // Local midnight of 1 December is 23:00 UTC on 30 November; had the 18:00 been kept, this
    // would read 17:00 on 1 December.
    EXPECT_NE(q.body.find("<mt:dataWystawieniaDo>2026-11-30T23:00:00+00:00</mt:dataWystawieniaDo>"), std::string::npos)
        << q.body;
    EXPECT_NE(q.body.find("<wsp:numerStrony>1</wsp:numerStrony>"), std::string::npos);
    EXPECT_NE(q.body.find("<mt:typDeklaracji>LEKARZ</mt:typDeklaracji><mt:statusDeklaracji>WYSTAWIONA"),
              std::string::npos);

    // An empty page empties the list.
    s.fake.Reply(Strona("", 0, 0, 0));
    ASSERT_TRUE(dm->OdczytWykazuDeklaracji(0, 0, -1, -1, "", "", 10, 0));
    EXPECT_EQ(w.RecordCount(), 0);
    EXPECT_EQ(dm->WyszukanoIlosc(), 0);
    // A success with no page element at all is accepted as well and also leaves the list empty.
    s.fake.Reply(kSukces);
    ASSERT_TRUE(dm->OdczytWykazuDeklaracji(0, 0, -1, -1, "", "", 10, 0));
    EXPECT_EQ(w.RecordCount(), 0);
}

// The module has to recognise by itself how often the content was encoded, since nothing else in
// the reply differs between the two passes.
TEST(WymianaDeklaracjiTest, DetailsCompleteTheRowFromADocumentEncodedOnceOrTwice)
{
    for (const bool dwaRazy : {false, true}) {
        SCOPED_TRACE(dwaRazy);
        Stanowisko s;
        auto dm = s.Modul();
        s.fake.Reply(Strona(Wynik(kNumer, "WYSTAWIONA", "LEKARZ"), 1, 1, 1));
        ASSERT_TRUE(dm->OdczytWykazuDeklaracji(0, 0, -1, -1, "", "", 10, 0));
        // Encoding this text again gives the second variant, whose first decoding yields Base64
        // instead of XML.
        const std::string raz = EncodeBase64(Data("deklaracja_lekarz.xml"));
        s.fake.Reply(Szczegoly(dwaRazy ? EncodeBase64(raz) : raz));
        ASSERT_TRUE(dm->SzczegolyDeklaracji()) << dm->OstatniBlad();
        // Compared byte for byte with the sample file, so neither path may alter line ends or the
        // encoding of the text.
        EXPECT_EQ(dm->TrescXML(), Data("deklaracja_lekarz.xml"));
        EXPECT_EQ(dm->SzczNumerDek(), kNumer);
        EXPECT_EQ(dm->SzczStatusDek(), "WYSTAWIONA");
        TQelClientDataSet& w = dm->WykazDek;
        EXPECT_TRUE(w.FieldByName("Odczytano").AsBoolean());
        // The columns filled by the details, joined in a fixed order; a changed order here needs
        // the same change in the expected text.
        std::string opis;
        for (const char* f : {"PacNazwImie", "PacAdres", "PacPesel", "PacTelefon", "NFZ", "OpiekPelny", "PracNazwImie",
                              "PracPWZ", "PracKtora", "TypDeklaracji", "uuid", "KtoraDeklaracja"})
            opis += w.FieldByName(f).AsString() + "|";
        EXPECT_EQ(opis, "Nowak Anna|00-950 Warszawa Długa 5/12|85030512346|+48601234567|07|"
                        "Nowak Piotr, 00-951 Warszawa Krótka 7, 601111222|Kowalski Jan|1234567|2|LEKARZ|"
                        "7f1c2a4e-0b9d-4c51-9e3a-2d6f8b1c0a11|1|");
        // This date is shown without a time, unlike the Data column of the search.
        EXPECT_EQ(w.FieldByName("DataWyst").DisplayText(), "01-12-2026");
        EXPECT_EQ(w.FieldByName("PacDataUr").DisplayText(), "05-03-1985");
        // The patient by the exact PESEL, the professional by the exact licence number.
        EXPECT_EQ(w.FieldByName("KluczPacjenta").AsInteger(), 1000);
        EXPECT_EQ(w.FieldByName("KluczPrac").AsInteger(), 100);
        EXPECT_NE(w.FieldByName("OpisPac").AsString().find("Nowak"), std::string::npos);
        EXPECT_NE(w.FieldByName("OpisPrac").AsString().find("Kowalski"), std::string::npos);
        s.Sprawdz();
        // Request 0 was the search, so the details request is 1; it has to carry the number of the
        // current row.
        EXPECT_NE(s.fake.Requests()[1].body.find(std::string("<NumerDeklaracjiPozUUID>") + kNumer), std::string::npos);
    }
}

// A shortened number that is a prefix of the registered one must not match. The details still
// succeed; the keys stay 0 and the patient's description stays empty.
TEST(WymianaDeklaracjiTest, OnlyAnExactPeselAndLicenceNumberFindTheRegisters)
{
    Stanowisko s;
    auto dm = s.Modul();
    s.fake.Reply(Strona(Wynik(kNumer, "WYSTAWIONA", "LEKARZ"), 1, 1, 1));
    ASSERT_TRUE(dm->OdczytWykazuDeklaracji(0, 0, -1, -1, "", "", 10, 0));
    std::string dok = Data("deklaracja_lekarz.xml");
    // Eleven digits are replaced by the first ten. If the sample no longer held the number, find
    // would give npos and replace would throw.
    dok.replace(dok.find("85030512346"), 11, "8503051234");
    // The tag is part of the search text so that this element is the one changed: 10 characters of
    // tag and 7 digits make the 17 replaced.
    dok.replace(dok.find("<numerPWZ>1234567"), 17, "<numerPWZ>123456");
    s.fake.Reply(Szczegoly(EncodeBase64(dok)));
    ASSERT_TRUE(dm->SzczegolyDeklaracji()) << dm->OstatniBlad();
    EXPECT_EQ(dm->WykazDek.FieldByName("KluczPacjenta").AsInteger(), 0);
    EXPECT_EQ(dm->WykazDek.FieldByName("KluczPrac").AsInteger(), 0);
    EXPECT_EQ(dm->WykazDek.FieldByName("OpisPac").AsString(), "");
}

// Both calls take the declaration number from the current row, so the page and the details have to
// be read first.
TEST(WymianaDeklaracjiTest, AcceptanceAndRefusalSendTheRowsNumberAndTheEscapedComment)
{
    Stanowisko s;
    auto dm = s.Modul();
    NaStronieISzczegoly(s, *dm);
    s.fake.Reply(kSukces);
    EXPECT_TRUE(dm->AkceptacjaDeklaracji()) << dm->OstatniBlad();
    // The code ends in lower case here, unlike kSukces, and must count as success too.
    s.fake.Reply("<Wynik><ns3:major>urn:csioz:p1:kodMajor:sukces</ns3:major></Wynik>");
    EXPECT_TRUE(dm->OdmowaAkceptacjaDeklaracji("Adres <poza> rejonem & \"inny\" lekarz")) << dm->OstatniBlad();
    s.Sprawdz();
    const auto q = s.fake.Requests();
    // The page, the details, the acceptance and the refusal, in that order; the indexes 2 and 3
    // below rest on this.
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[2].operation, "realizacjaDeklaracjiPoz");
    EXPECT_NE(q[2].body.find(std::string("<NumerDeklaracjiPozUUID>") + kNumer + "</NumerDeklaracjiPozUUID>"),
              std::string::npos);
    EXPECT_EQ(q[3].operation, "odmowaRealizacjiDeklaracjiPoz");
    // The angle brackets and the ampersand are escaped, while the quotation marks may stay as they
    // are in element text.
    EXPECT_NE(q[3].body.find(std::string("<AnulowanieDeklaracji><mt:numerDeklaracji>") + kNumer +
                             "</mt:numerDeklaracji><mt:TrescKomentarzaAnulowaniaMT>Adres &lt;poza&gt; rejonem &amp; "
                             "\"inny\" lekarz</mt:TrescKomentarzaAnulowaniaMT></AnulowanieDeklaracji>"),
              std::string::npos)
        << q[3].body;
}

TEST(WymianaDeklaracjiTest, AResultThatIsNoSuccessGivesMajorMinorAndMessage)
{
    // The expected text is built from the parts present: " : " precedes the minor code and " -> "
    // the message, and a missing part takes its separator with it.
    const std::pair<std::string, std::string> przypadki[] = {
        {"<Wynik><ns3:major>urn:csioz:p1:kodMajor:Blad</ns3:major><ns3:minor>urn:x:minor</ns3:minor>"
         "<ns3:komunikat>Deklaracja już zrealizowana</ns3:komunikat></Wynik>",
         "urn:csioz:p1:kodMajor:Blad : urn:x:minor -> Deklaracja już zrealizowana"},
        {"<Wynik><ns3:major>BLAD</ns3:major><ns3:komunikat>Brak</ns3:komunikat></Wynik>", "BLAD -> Brak"},
        {"<Wynik><ns3:major>BLAD</ns3:major></Wynik>", "BLAD"},
    };
    Stanowisko s;
    auto dm = s.Modul();
    NaStronieISzczegoly(s, *dm);
    for (const auto& [wynik, tekst] : przypadki) {
        SCOPED_TRACE(tekst);
        s.fake.Reply(wynik);
        // The same row is tried again in each pass, so a refused acceptance must leave the module
        // usable for the next call.
        EXPECT_FALSE(dm->AkceptacjaDeklaracji());
        EXPECT_EQ(dm->OstatniBlad(), tekst);
        EXPECT_TRUE(dm->Blad());
    }
    // A search that ends without success keeps the two rows read earlier, whereas a successful one
    // with no results empties the list.
    s.fake.Reply("<Wynik><ns3:major>BLAD</ns3:major></Wynik>");
    EXPECT_FALSE(dm->OdczytWykazuDeklaracji(0, 0, -1, -1, "", "", 10, 0));
    EXPECT_EQ(dm->WykazDek.RecordCount(), 2) << "the list stays as it was";
}

// Goes through the codes of the table used by the module, so a code added there is tested without
// a change here.
TEST(WymianaDeklaracjiTest, EachFaultKindEndsTheCallWithItsText)
{
    Stanowisko s;
    auto dm = s.Modul();
    NaStronieISzczegoly(s, *dm);
    for (const std::string& major : EnumP1<KodBleduMajorMT>::Teksty(edeklaracje::kKodyDeklaracjiPoz)) {
        SCOPED_TRACE(major);
        // The fault text ends with the part of the code after its last colon, which makes it
        // different for each code. OstatniBlad must give just that text, without the major or
        // minor code.
        s.fake.Fault("Odmowa: " + major.substr(major.rfind(':') + 1), major,
                     "urn:csioz:p1:kodBleduMinor:brakUprawnienPodmiotu");
        EXPECT_FALSE(dm->OdmowaAkceptacjaDeklaracji("Powód odmowy"));
        EXPECT_EQ(dm->OstatniBlad(), "Odmowa: " + major.substr(major.rfind(':') + 1));
    }
}

TEST(WymianaDeklaracjiTest, HostileOrGarbledRepliesAreRefused)
{
    // The entity would expand to 4 * 10 = 40 characters, too few for size to be the reason of the
    // refusal.
    const std::string dtd = "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                            "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>&b;"
                            "</soap:Body></soap:Envelope>";
    Stanowisko s;
    auto dm = s.Modul();
    NaStronieISzczegoly(s, *dm);
    // A page that is not SOAP, an envelope with a DTD, and a proper envelope whose response is
    // empty: each has to end with the same opening text.
    for (const std::string& tekst : {std::string("<html><body>Brama</body></html>"), dtd,
                                     FakeDeklaracjaPoz::ResponseEnvelope("realizacjaDeklaracjiPoz", "")}) {
        SCOPED_TRACE(tekst);
        s.fake.ReplyText(tekst);
        EXPECT_FALSE(dm->AkceptacjaDeklaracji());
        // rfind with position 0 tests for a prefix, so whatever detail follows it is left open.
        EXPECT_EQ(dm->OstatniBlad().rfind("Niepoprawna odpowiedź z P1: ", 0), 0u) << dm->OstatniBlad();
    }
    // A declaration document that is no XML, or one with a DTD, is refused and the row stays unread.
    s.fake.Reply(Strona(Wynik(kNumer, "WYSTAWIONA", "LEKARZ"), 1, 1, 1));
    // The helper had already read the first row, so the list is loaded again to get a row with
    // Odczytano unset.
    ASSERT_TRUE(dm->OdczytWykazuDeklaracji(0, 0, -1, -1, "", "", 10, 0));
    // Both texts are properly encoded in Base64, so it is the document that gets refused: the
    // first leaves an element open, the second declares an external entity.
    for (const std::string& dok : {std::string("<DeklaracjaPOZ><a></DeklaracjaPOZ>"),
                                   std::string("<!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                               "<DeklaracjaPOZ><danePacjenta><pesel>&e;</pesel></danePacjenta>"
                                               "</DeklaracjaPOZ>")}) {
        s.fake.Reply(Szczegoly(EncodeBase64(dok)));
        EXPECT_FALSE(dm->SzczegolyDeklaracji());
        EXPECT_EQ(dm->OstatniBlad(), kNiepoprawnyDokumentDeklaracji);
        EXPECT_FALSE(dm->WykazDek.FieldByName("Odczytano").AsBoolean());
    }
}

// Missing settings are thrown as Error, unlike answers of the service, for which the call returns
// false and sets OstatniBlad.
TEST(WymianaDeklaracjiTest, MissingCertificatesStopTheCallBeforeAnythingIsSent)
{
    const std::pair<const char*, const char*> przypadki[] = {
        {"UPDATE FIRMY SET P1_CERT_P1 = NULL", "Brak certyfikatu WS-Security lub hasła"},
        {"UPDATE FIRMY SET P1_HASLO = NULL", "Brak certyfikatu WS-Security lub hasła"},
        {"UPDATE FIRMY SET P1_TLS_NUMER = NULL", "Brak numeru certyfikatu TLS"},
    };
    for (const auto& [sql, tekst] : przypadki) {
        SCOPED_TRACE(sql);
        // A new bench for each case, so the column cleared by one case is filled again in the
        // next.
        Stanowisko s;
        s.db.Exec(sql);
        auto dm = s.Modul();
        try {
            dm->OdczytWykazuDeklaracji(0, 0, -1, -1, "", "", 10, 0);
            // Reached when no exception came; FAIL records the failure and returns from the test.
            FAIL() << "sent";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), tekst);
        }
        EXPECT_TRUE(s.fake.Requests().empty());
        // The load is retried with the next call.
        s.db.Exec("UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_TLS_NUMER = ? WHERE KLUCZ = 1",
                  {T(ProtectSecret(s.wss.pemBundle(kWssHaslo), "FIRMY.P1_CERT_P1", Key())),
                   T(ProtectSecret(kWssHaslo, "FIRMY.P1_HASLO", Key())), T("1092")});
        // The same module object is used again, which shows that a failed load is not remembered.
        s.fake.Reply(kSukces);
        EXPECT_TRUE(dm->OdczytWykazuDeklaracji(0, 0, -1, -1, "", "", 10, 0)) << dm->OstatniBlad();
    }
}

// The certificate repeats the name, serial and password of the right one, so its issuer is the one
// thing the service can object to.
TEST(WymianaDeklaracjiTest, AClientCertificateTheServiceDoesNotKnowIsRefusedAndReported)
{
    Stanowisko s;
    qel::test::TestCa obcy;
    const auto tls = obcy.IssueClient("Przychodnia TLS", 4242, "TlsHaslo1");
    // Takes the place of the bench's tls.pem before the module is created; the company row still
    // fits, because the serial and the password are unchanged.
    s.store.file("tls.pem", tls.key + tls.cert);
    auto dm = s.Modul();
    EXPECT_FALSE(dm->OdczytWykazuDeklaracji(0, 0, -1, -1, "", "", 10, 0));
    EXPECT_EQ(dm->OstatniBlad().rfind("Brak połączenia z usługą " + s.fake.Url() +
                                          " : serwer nie przyjął certyfikatu klienta TLS",
                                      0),
              0u)
        << dm->OstatniBlad();
    EXPECT_TRUE(dm->WykazDek.IsEmpty());
    // The connection ends before any request is recorded, and the failure is reported through
    // OstatniBlad instead of an exception.
    EXPECT_TRUE(s.fake.Requests().empty());
}

TEST(WymianaDeklaracjiTest, DumpsGoOnlyIntoAPrivateFolder)
{
    for (const bool prywatny : {false, true}) {
        SCOPED_TRACE(prywatny);
        Stanowisko s;
        const fs::path dir = s.work.path() / "p1";
        fs::create_directory(dir);
        // Mode 0700 for the private folder and 0750 for the other. The replace option sets the
        // mode exactly, whatever the umask gave the new folder.
        fs::permissions(dir, prywatny ? fs::perms::owner_all : fs::perms::owner_all | fs::perms::group_read |
                                                                  fs::perms::group_exec,
                        fs::perm_options::replace);
        auto u = s.Ustawienia();
        u.zrzuty = ZrzutyP1(dir.string());
        auto dm = s.Modul(std::move(u));
        // Run in both passes, so it also shows that the calls succeed when the folder is refused
        // and nothing is dumped.
        NaStronieISzczegoly(s, *dm);
        std::vector<std::string> pliki;
        for (const auto& e : fs::directory_iterator(dir)) {
            pliki.push_back(e.path().filename().string());
            // The files themselves must have mode 0600, readable and writable by the owner alone.
            EXPECT_EQ(fs::status(e).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        }
        // A directory iterator gives no fixed order. After sorting by bytes, capital T comes
        // before the lower-case names.
        std::sort(pliki.begin(), pliki.end());
        // A request and a response for each of the two calls, plus the document as received and as
        // decoded. With group access to the folder the list has to be empty.
        EXPECT_EQ(pliki, prywatny ? (std::vector<std::string>{"Tresc_Response.xml", "odczytDeklaracjiPoz_Request.xml",
                                                              "odczytDeklaracjiPoz_Response.xml",
                                                              "odczytSzczegolowDeklaracjiPoz_Request.xml",
                                                              "odczytSzczegolowDeklaracjiPoz_Response.xml",
                                                              "vTresc64_Response.txt"})
                                  : std::vector<std::string>{});
        if (prywatny) {
            std::ifstream in(dir / "Tresc_Response.xml", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), Data("deklaracja_lekarz.xml"));
        }
    }
}
