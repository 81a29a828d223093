// The e-referral exchange on the embedded database against the loopback fake
// of the P1 e-referral service: the writes and reads of the issuing side,
// the fulfilment reports of the receiving side, the result and comment
// texts, what each envelope carries (every request checked by the fake
// against the service's types, its WS-Security signature verified with
// xmlsec1), the received document, the dumps and the parties' reload.
#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelSecret.h"
#include "dE_skierowania.h"
#include "dOsoby.h"
#include "dSystem.h"
#include "dXMLSecure.h"
#include "support/FakeObslugaSkierowania.h"
#include "support/P1KopertyTestowe.h"
#include "support/P1PartiesDatabase.h"
#include "support/P1Schemas.h"
#include "support/SigningFixture.h"
#include "support/ZlecenieSkierowania.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace qel;
using namespace qel::p1;
using qel::test::FakeObslugaSkierowania;
using qel::test::P1PartiesDatabase;

namespace {

namespace fs = std::filesystem;

constexpr const char* kWssHaslo = "WssHaslo1";
constexpr const char* kOsobaHaslo = "OsobaHaslo1";
constexpr const char* kSukces = "<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>";
constexpr const char* kPoz = "urn:csioz:p1:kodWynikuWeryfikacji:pozytywny";
constexpr const char* kBlad = "urn:csioz:p1:kodWynikuWeryfikacji:blad";
constexpr const char* kOstrz = "urn:csioz:p1:kodWynikuWeryfikacji:ostrzezenie";
const char* const kDane = "[Skierowanie]\n"
                          "Spc_rodzaj=Proszę o udzielenie konsultacji specjalistycznej.\n"
                          "Spc_poradnia_kod=1010\n"
                          "Spc_poradnia=Poradnia alergologiczna\n"
                          "Spc_pilnosc=RUTYNOWE\n"
                          "[Skierowanie.Spc_cel]\nOcena leczenia\n";

Variant T(const std::string& s) { return Variant(s); }

SecretKey Key()
{
    std::array<unsigned char, 32> b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i * 3 + 2);
    return SecretKey(b);
}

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

// The text between the start tag of that name (with or without attributes)
// and its end tag, of the n-th element.
std::string Element(const std::string& text, const std::string& name, int n = 0)
{
    std::size_t p = 0;
    for (int i = 0; i <= n; ++i) {
        p = text.find("<" + name, p);
        while (p != std::string::npos && text[p + name.size() + 1] != '>' && text[p + name.size() + 1] != ' ')
            p = text.find("<" + name, p + 1);
        if (p == std::string::npos)
            return "<none>";
        if (i < n)
            ++p;
    }
    const std::size_t gt = text.find('>', p);
    const std::size_t end = text.find("</" + name + ">", gt);
    return end == std::string::npos ? "" : text.substr(gt + 1, end - gt - 1);
}

struct Stanowisko {
    qel::testing::Issued wss = [] {
        qel::testing::CertOptions o;
        o.cn = "Przychodnia WSS";
        return qel::testing::Issue(o, nullptr);
    }();
    qel::testing::Issued lekarz = [] {
        qel::testing::CertOptions o;
        o.cn = "Jan Lekarz";
        return qel::testing::Issue(o, nullptr);
    }();
    FakeObslugaSkierowania fake;
    qel::testing::TempDir store;
    qel::testing::TempDir work;
    P1PartiesDatabase db;
    std::unique_ptr<TdmSystem> system;
    std::unique_ptr<TQelClientDataSet> zlecenie = qel::test::Zlecenie({{"DANE", kDane}});
    std::unique_ptr<TQelClientDataSet> wizyta = qel::test::Wizyta();
    P1Context kontekst;

    Stanowisko()
    {
        SetP1Wire(P1WireValues());
        db.Firma();
        db.Zaklad();
        db.Osoba();
        db.Pacjent();
        const auto tls = fake.Ca().IssueClient("Przychodnia TLS", 4242, "TlsHaslo1");
        store.file("tls.pem", tls.key + tls.cert);
        db.Exec("UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_HASLO_TLS = ?, P1_TLS_NUMER = ? WHERE KLUCZ = 1",
                {T(ProtectSecret(wss.pemBundle(kWssHaslo), "FIRMY.P1_CERT_P1", Key())),
                 T(ProtectSecret(kWssHaslo, "FIRMY.P1_HASLO", Key())),
                 T(ProtectSecret("TlsHaslo1", "FIRMY.P1_HASLO_TLS", Key())), T("1092")});
        db.Exec("UPDATE OSOBY SET CERT = ?, HCERT = ? WHERE KLUCZ = 100",
                {T(lekarz.pemBundle(kOsobaHaslo)), T(ProtectSecret(kOsobaHaslo, qel::kCertificatePasswordColumn, Key()))});
        kontekst = db.Context();
        system = std::make_unique<TdmSystem>(*db.session);
    }

    UstawieniaWymianyP1 Ustawienia()
    {
        UstawieniaWymianyP1 u;
        u.uslugi.Host = fake.Host();
        u.http.CaFile = fake.Ca().CaFile();
        u.http.TimeoutMs = 10000;
        u.klucz = Key();
        u.magazyn.katalogCertyfikatow = store.path().string();
        u.formatCzasu = "yyyy-mm-dd hh:nn";
        u.kontekst = [this] { return kontekst; };
        return u;
    }

    std::unique_ptr<TdmE_skierowania> Modul(UstawieniaWymianyP1 u)
    {
        auto dm = std::make_unique<TdmE_skierowania>(*system, std::move(u));
        dm->dmZlecenia = zlecenie.get();
        dm->dmPacjenci.Pacjenci = &db.PacjentDataSet();
        dm->DaneRozpoznania = wizyta.get();
        return dm;
    }
    std::unique_ptr<TdmE_skierowania> Modul() { return Modul(Ustawienia()); }

    std::string Body(std::size_t i) const { return fake.Requests().at(i).body; }

    // Every request valid against the service's types and signed over its call context.
    void Sprawdz() const
    {
        for (const auto& q : fake.Requests()) {
            SCOPED_TRACE(q.operation);
            EXPECT_EQ(q.problems, std::vector<std::string>{}) << q.body;
            EXPECT_EQ(q.clientSerial, 4242);
            static int n = 0;
            const std::string cert = work.file("wss.pem", wss.certPem());
            const std::string file = work.file("env" + std::to_string(n++) + ".xml", q.body);
            std::string out;
            EXPECT_EQ(RunCmd("xmlsec1 --verify --pubkey-cert-pem " + cert +
                                 " --id-attr:Id http://schemas.xmlsoap.org/soap/envelope/:Body --id-attr:Id "
                                 "http://csioz.gov.pl/p1/kontekst/mt/v20180509:kontekstWywolania " + file,
                             out),
                      0)
                << out;
            // The embedded document: its XAdES verified, signed by the doctor, a valid CDA document.
            const std::string tresc = Element(q.body, "v202:tresc");
            if (tresc == "<none>")
                continue;
            const std::string doc = DecodeBase64(tresc);
            const std::string plik = work.file("doc" + std::to_string(n++) + ".xml", doc);
            const std::string lek = work.file("lekarz.pem", lekarz.certPem());
            std::string wynik;
            EXPECT_EQ(RunCmd("xmlsec1 --verify --pubkey-cert-pem " + lek +
                                 " --id-attr:Id http://uri.etsi.org/01903/v1.3.2#:SignedProperties " + plik,
                             wynik),
                      0)
                << wynik;
            EXPECT_NE(doc.find(EncodeBase64(lekarz.certDer()).substr(0, 60)), std::string::npos);
            const auto bledy = qel::test::ValidateP1Document(doc);
            EXPECT_TRUE(bledy.empty()) << bledy.front();
        }
    }
};

std::string Zapisano(const std::string& zadanie, const std::string& klucz, const std::string& kod,
                     const std::string& weryfikacja = kPoz)
{
    std::string r = "<potwierdzenieOperacjiZapisu>";
    if (!zadanie.empty())
        r += "<ns2:identyfikatorZadania idZadania=\"" + zadanie + "\"/>";
    if (!klucz.empty())
        r += "<ns2:wynikZapisuSkierowania><ns2:kluczSkierowania><ns2:kluczSkierowania>" + klucz +
             "</ns2:kluczSkierowania></ns2:kluczSkierowania><ns2:kodSkierowania><ns2:kodSkierowania>" + kod +
             "</ns2:kodSkierowania></ns2:kodSkierowania><ns2:wynikWeryfikacjiZbioruRegul>"
             "<ns2:dataWeryfikacji>2021-03-05T10:00:00Z</ns2:dataWeryfikacji><ns2:identyfikatorZbioruRegul>ZR"
             "</ns2:identyfikatorZbioruRegul><ns2:wynikWeryfikacji>" + weryfikacja +
             "</ns2:wynikWeryfikacji></ns2:wynikWeryfikacjiZbioruRegul></ns2:wynikZapisuSkierowania>";
    return r + "</potwierdzenieOperacjiZapisu>" + kSukces;
}

class WymianaSkierowanTest : public ::testing::Test {};

TEST_F(WymianaSkierowanTest, AWriteAnsweredWithATaskIsSentAgainWithIt)
{
    Stanowisko s;
    auto dm = s.Modul();
    const std::string dokument = dm->UtworzSkierSpecjalistyka();
    std::string zadanie;
    bool koniec = true;
    s.fake.Reply(Zapisano("Z-1", "", ""));
    EXPECT_FALSE(dm->ZapisSkierowania(dokument, zadanie, koniec));
    EXPECT_FALSE(koniec);
    EXPECT_EQ(zadanie, "Z-1");
    EXPECT_EQ(dm->StatusSkierowania(), "");
    s.fake.Reply(Zapisano("", "KS1", "4321"));
    EXPECT_TRUE(dm->ZapisSkierowania(dokument, zadanie, koniec));
    EXPECT_TRUE(koniec);
    EXPECT_EQ(zadanie, "");
    EXPECT_EQ(dm->KluczSkierowania(), "KS1");
    EXPECT_EQ(dm->KodSkierowania(), "4321");
    EXPECT_EQ(dm->StatusSkierowania(), "WYSTAWIONE");
    const std::string drugi = s.Body(1);
    EXPECT_EQ(Element(s.Body(0), "identyfikatorZadania"), "<none>");
    EXPECT_LT(drugi.find("</dokumentSkierowania>"), drugi.find("<identyfikatorZadania idZadania=\"Z-1\"/>"));
    // The document went out signed by the doctor's stored certificate.
    const std::string podpisany = DecodeBase64(Element(drugi, "v202:tresc"));
    EXPECT_NE(podpisany.find(EncodeBase64(s.lekarz.certDer()).substr(0, 60)), std::string::npos);
    EXPECT_FALSE(JestPamietanyCert());
    s.Sprawdz();
}

TEST_F(WymianaSkierowanTest, ResultsAndRuleVerificationsGiveTheirLines)
{
    struct Przypadek {
        const char* name;
        std::string odpowiedz;
        bool blad, ostrzezenie;
        std::string ostatni;
        std::vector<std::string> linie;
    };
    const std::string regula =
        "<potwierdzenieOperacjiZapisu><ns2:wynikZapisuSkierowania><ns2:kluczSkierowania><ns2:kluczSkierowania>KS"
        "</ns2:kluczSkierowania></ns2:kluczSkierowania><ns2:wynikWeryfikacjiZbioruRegul><ns2:dataWeryfikacji>"
        "2021-03-05T10:00:00Z</ns2:dataWeryfikacji><ns2:identyfikatorZbioruRegul>ZR</ns2:identyfikatorZbioruRegul>"
        "<ns2:wynikWeryfikacji>" + std::string(kOstrz) + "</ns2:wynikWeryfikacji><ns2:wynikWeryfikacjiReguly>"
        "<ns2:kodRegulyWeryfikacji>R</ns2:kodRegulyWeryfikacji><ns2:wynikWeryfikacji>" + kBlad +
        "</ns2:wynikWeryfikacji></ns2:wynikWeryfikacjiReguly></ns2:wynikWeryfikacjiZbioruRegul>"
        "</ns2:wynikZapisuSkierowania></potwierdzenieOperacjiZapisu>" + kSukces;
    const Przypadek przypadki[] = {
        {"internal error without minor",
         "<wynik><ns3:major>urn:csioz:p1:kodBleduMajor:bladWewnetrzny</ns3:major><ns3:komunikat>X</ns3:komunikat></wynik>",
         true, false, "urn:csioz:p1:kodBleduMajor:bladWewnetrzny -> X",
         {"urn:csioz:p1:kodBleduMajor:bladWewnetrzny -> X", ""}},
        {"a warning with an error rule without texts", regula, false, true, "", {"R :  ()"}},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.name);
        Stanowisko s;
        auto dm = s.Modul();
        const std::string dokument = dm->UtworzSkierSpecjalistyka();
        std::string zadanie;
        bool koniec = false;
        s.fake.Reply(c.odpowiedz);
        dm->ZapisSkierowania(dokument, zadanie, koniec);
        EXPECT_EQ(dm->Blad(), c.blad);
        EXPECT_EQ(dm->Ostrzezenie(), c.ostrzezenie);
        EXPECT_EQ(dm->OstatniBlad(), c.ostatni);
        EXPECT_EQ(dm->BledySkierowania(), c.linie);
    }
}

std::string Komentarz(const std::string& root, const std::string& numer, const std::string& czas, const std::string& tekst)
{
    return "<ns2:komentarze><ns2:identyfikatorPracownikaPodmiotu><ns3:extension>" + numer +
           "</ns3:extension><ns3:root>" + root + "</ns3:root></ns2:identyfikatorPracownikaPodmiotu>"
           "<ns2:dataWprowadzeniaDoSystemu>" + czas + "</ns2:dataWprowadzeniaDoSystemu><ns2:trescKomentarza>"
           "<ns2:trescKomentarza>" + tekst + "</ns2:trescKomentarza></ns2:trescKomentarza></ns2:komentarze>";
}

std::string DoRealizacji(const std::string& tresc, const std::string& komentarze)
{
    return "<skierowanieIWynikWeryfikacjiDoRealizacji><ns2:dokumentSkierowania><ns2:tresc>" + tresc +
           "</ns2:tresc></ns2:dokumentSkierowania><ns2:statusSkierowania>U_REALIZATORA</ns2:statusSkierowania>"
           "<ns2:wynikWeryfikacjiSkierowania><ns2:dataWeryfikacji>2021-03-05T10:00:00Z</ns2:dataWeryfikacji>"
           "<ns2:identyfikatorZbioruRegul>ZR</ns2:identyfikatorZbioruRegul><ns2:wynikWeryfikacji>" + std::string(kPoz) +
           "</ns2:wynikWeryfikacji></ns2:wynikWeryfikacjiSkierowania><ns2:komentarze>" + komentarze +
           "</ns2:komentarze><ns2:kluczSkierowania><ns2:kluczSkierowania>KS9</ns2:kluczSkierowania>"
           "</ns2:kluczSkierowania></skierowanieIWynikWeryfikacjiDoRealizacji>" + kSukces;
}

TEST_F(WymianaSkierowanTest, AReferralReadForFulfilmentWithItsCommentsAndDocument)
{
    Stanowisko s;
    auto dm = s.Modul();
    const std::string doc = "<ClinicalDocument xmlns=\"urn:hl7-org:v3\"><title>Skierowanie</title></ClinicalDocument>";
    s.fake.Reply(DoRealizacji(EncodeBase64(doc),
                              Komentarz("2.16.840.1.113883.3.4424.1.6.2", "1234567", "2021-03-05T09:00:00Z", "Pilne") +
                                  Komentarz("2.16.840.1.113883.3.4424.1.6.3", "7654321", "2021-03-06T10:30:00Z",
                                            "Zapraszamy")));
    EXPECT_TRUE(dm->OdczytSkierowaniaDoRealizacji("  KLUCZ1  ", "KOD1"));
    EXPECT_EQ(Element(s.Body(0), "kodSkierowania", 1), "KOD1");
    EXPECT_EQ(Element(s.Body(0), "kluczSkierowania"), "<none>") << "the code only";
    EXPECT_EQ(dm->StatusSkierowania(), "U_REALIZATORA");
    EXPECT_EQ(dm->KluczSkierowania(), "KS9");
    EXPECT_EQ(dm->DokumentSkierowania(), doc);
    EXPECT_EQ(dm->Skierowanie.DocumentElement().LocalName(), "ClinicalDocument");
    const std::string t1 = FormatDateTime("yyyy-mm-dd hh:nn", IsoToDateTime("2021-03-05T09:00:00Z", 0));
    const std::string t2 = FormatDateTime("yyyy-mm-dd hh:nn", IsoToDateTime("2021-03-06T10:30:00Z", 0));
    EXPECT_EQ(dm->Komentarze(), (std::vector<std::string>{t1 + " -> lek. 1234567", "", "Pilne", "", "...", "",
                                                          t2 + " -> piel./poł. 7654321", "", "Zapraszamy"}));

    // The key alone, trimmed; a reply without the document keeps the one read.
    s.fake.Reply(kSukces);
    EXPECT_TRUE(dm->OdczytSkierowaniaDoRealizacji("  KLUCZ2 ", ""));
    EXPECT_EQ(Element(s.Body(1), "kluczSkierowania", 1), "KLUCZ2");
    EXPECT_EQ(dm->DokumentSkierowania(), doc);
    EXPECT_EQ(dm->Skierowanie.DocumentElement().LocalName(), "ClinicalDocument");

    // A document that is not XML is refused and nothing is taken from it.
    s.fake.Reply(DoRealizacji(EncodeBase64("<a><b></a>"), ""));
    try {
        dm->OdczytSkierowaniaDoRealizacji("KLUCZ3", "");
        FAIL() << "taken";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Niepoprawny dokument skierowania z P1");
    }
    EXPECT_EQ(dm->DokumentSkierowania(), doc);
    s.Sprawdz();
}

TEST_F(WymianaSkierowanTest, TheFulfilmentReportsCarryTheirValuesEscaped)
{
    Stanowisko s;
    auto dm = s.Modul();
    EXPECT_TRUE(dm->PrzyjecieDoRealizacji("KS1", "Wynik <pilny> & szybko", false, ""));
    EXPECT_TRUE(dm->ZakonczenieRealizacji("2.16.840.1.113883.3.4424.2.7.9", "000123", "Zakończono"));
    EXPECT_TRUE(dm->OdmowaPrzyjeciaDoRealizacji("KS<2>", "Brak miejsc"));
    EXPECT_TRUE(dm->ZgloszenieBrakow("1.2", "E1", "Brak wyników"));
    EXPECT_TRUE(dm->RezygnacjaZRealizacji("1.3", "E2", "Rezygnacja"));
    const std::string przyjecie = s.Body(0);
    EXPECT_EQ(Element(przyjecie, "czyRealizacjaRefundowana"), "false");
    EXPECT_EQ(Element(przyjecie, "trescKomentarza", 1), "Wynik &lt;pilny&gt; &amp; szybko");
    EXPECT_EQ(Element(s.Body(1), "root"), "2.16.840.1.113883.3.4424.2.7.9.4.1");
    EXPECT_EQ(Element(s.Body(1), "extension"), "000123");
    EXPECT_EQ(Element(s.Body(2), "kluczSkierowania", 1), "KS&lt;2&gt;");
    EXPECT_EQ(Element(s.Body(3), "root"), "1.2.4.1");
    EXPECT_EQ(Element(s.Body(4), "trescKomentarza", 1), "Rezygnacja");
    s.Sprawdz();
}

TEST_F(WymianaSkierowanTest, ReadingADocumentTakesTheNumberGivenOrTheOrdersReferral)
{
    Stanowisko s;
    auto dm = s.Modul();
    EXPECT_TRUE(dm->OdczytDokumentuSkierowania("2.16.1.4.1", "NR-9"));
    EXPECT_TRUE(dm->OdczytDokumentuSkierowania("2.16.1.4.1", ""));
    EXPECT_EQ(Element(s.Body(0), "root"), "2.16.1.4.1") << "taken unchanged";
    EXPECT_EQ(Element(s.Body(0), "extension"), "NR-9");
    const TP1_Zlecenie z(*s.zlecenie, s.wizyta.get());
    EXPECT_EQ(Element(s.Body(1), "extension"), z.NrSkierowania());
    EXPECT_EQ(Element(s.Body(1), "root"), dm->P1_firma()->Id_podmiot() + ".4.1");
    s.Sprawdz();
}

TEST_F(WymianaSkierowanTest, AReportFirstThenAnIssueReloadsThePartiesAndChecksThePhone)
{
    Stanowisko s;
    s.db.Exec("UPDATE ZAKLADY SET TELEFON = NULL WHERE KLUCZ = 10");
    s.db.Exec("UPDATE OSOBY SET SLBTELEFON = NULL, ADRTELEFON = NULL WHERE KLUCZ = 100");
    auto dm = s.Modul();
    EXPECT_TRUE(dm->ZakonczenieRealizacji("1.2", "E1", ""));
    try {
        dm->UtworzSkierSpecjalistyka();
        FAIL() << "built";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak telefonu lekarza i zakładu");
    }
    EXPECT_EQ(s.fake.Requests().size(), 1u);
}

TEST_F(WymianaSkierowanTest, CancellationIsSignedAndSentWithTheReferralsNumber)
{
    Stanowisko s;
    auto dm = s.Modul();
    std::string root, ext;
    const std::string anulowanie = dm->UtworzAnulowanieSkierowania(root, ext);
    EXPECT_EQ(root, dm->P1_firma()->Id_podmiot() + ".4.1");
    EXPECT_TRUE(dm->AnulowanieSkierowania(anulowanie, root, ext));
    EXPECT_EQ(dm->StatusSkierowania(), "ANULOWANE");
    EXPECT_EQ(Element(s.Body(0), "root"), root);
    EXPECT_EQ(Element(s.Body(0), "extension"), ext);
    s.Sprawdz();
}

TEST_F(WymianaSkierowanTest, IncompleteSettingsStopTheCreation)
{
    const std::pair<const char*, const char*> przypadki[] = {
        {"UPDATE FIRMY SET P1_CERT_P1 = NULL", "Brak certyfikatu WS-Security lub hasła"},
        {"UPDATE FIRMY SET P1_TLS_NUMER = NULL", "Brak numeru certyfikatu TLS"},
    };
    for (const auto& [sql, tekst] : przypadki) {
        SCOPED_TRACE(sql);
        Stanowisko s;
        s.db.Exec(sql);
        try {
            s.Modul();
            FAIL() << "created";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), tekst);
        }
    }
}

TEST_F(WymianaSkierowanTest, AMissingDumpFolderWritesNothingAPrivateOneTheLastCall)
{
    for (const bool jest : {false, true}) {
        SCOPED_TRACE(jest);
        Stanowisko s;
        const fs::path dir = s.work.path() / "p1";
        if (jest) {
            fs::create_directory(dir);
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
        }
        auto u = s.Ustawienia();
        u.zrzuty = ZrzutyP1(dir.string());
        auto dm = s.Modul(std::move(u));
        const std::string dokument = dm->UtworzSkierSpecjalistyka();
        std::string zadanie;
        bool koniec = false;
        s.fake.Reply(Zapisano("", "KS1", "1"));
        dm->ZapisSkierowania(dokument, zadanie, koniec);
        std::vector<std::string> pliki;
        if (fs::exists(dir))
            for (const auto& e : fs::directory_iterator(dir))
                pliki.push_back(e.path().filename().string());
        std::sort(pliki.begin(), pliki.end());
        EXPECT_EQ(pliki, jest ? (std::vector<std::string>{"Request.xml", "Response.xml", "Skierowanie.xml"})
                              : std::vector<std::string>{});
    }
}

TEST_F(WymianaSkierowanTest, AGarbledReplyOrAFaultIsRaisedWithItsReason)
{
    Stanowisko s;
    auto dm = s.Modul();
    s.fake.ReplyText("<html><body>Brama</body></html>");
    try {
        dm->OdmowaPrzyjeciaDoRealizacji("KS1", "Brak miejsc");
        FAIL() << "taken";
    } catch (const std::exception& e) {
        const std::string poczatek = "Niepoprawna odpowiedź z P1: ";
        EXPECT_EQ(std::string(e.what()).substr(0, poczatek.size()), poczatek);
        EXPECT_GT(std::string(e.what()).size(), poczatek.size());
    }
    s.fake.Fault("Blad uwierzytelnienia", "urn:csioz:p1:kodBleduMajor:bladUwierzytelnienia");
    try {
        dm->ZakonczenieRealizacji("1.2", "E1", "");
        FAIL() << "taken";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Blad uwierzytelnienia");
    }
    EXPECT_FALSE(dm->Blad()) << "the result state is the reset one";
    EXPECT_EQ(dm->StatusSkierowania(), "");
}

TEST_F(WymianaSkierowanTest, EnvelopesMatchTheirGoldenText)
{
    Stanowisko s;
    auto dm = s.Modul();
    const std::string dokument = dm->UtworzSkierSpecjalistyka();
    std::string zadanie = "Z-<1>";
    bool koniec = false;
    dm->ZapisSkierowania(dokument, zadanie, koniec);
    dm->OdczytDanychSkierowania();
    dm->OdczytDokumentuSkierowania("", "");
    std::string root, ext;
    const std::string anulowanie = dm->UtworzAnulowanieSkierowania(root, ext);
    dm->AnulowanieSkierowania(anulowanie, root, ext);
    dm->OdczytSkierowaniaDoRealizacji("KS&1", "");
    dm->OdmowaPrzyjeciaDoRealizacji("KS1", "Brak \"miejsc\" & terminów");
    dm->PrzyjecieDoRealizacji("KS1", "Przyjęto", true, "");
    dm->ZgloszenieBrakow("1.2.3", "E1", "Brak wyników");
    dm->RezygnacjaZRealizacji("1.2.3", "E1", "Rezygnacja");
    dm->ZakonczenieRealizacji("1.2.3", "E1", "Zakończono");
    const auto seen = s.fake.Requests();
    ASSERT_EQ(seen.size(), 10u);
    for (const auto& q : seen) {
        SCOPED_TRACE(q.operation);
        const std::string path = std::string(QEL_TEST_DATA_DIR) + "/koperta_" + q.operation + ".xml";
        if (std::getenv("QEL_P1_WRITE_GOLDEN") != nullptr)
            std::ofstream(path, std::ios::binary) << qel::test::ZlotaKoperta(q.body, "\r\n");
        std::ifstream in(path, std::ios::binary);
        const std::string zloty((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(qel::test::KopertaDoPorownania(q.body), qel::test::KopertaDoPorownania(zloty));
    }
    // Before signing every line ends with CR LF.
    const std::string koperta = dm->KopertaNiepodpisana("zakonczenieRealizacjiSkierowania");
    EXPECT_EQ(koperta.substr(koperta.size() - 2), "\r\n");
    EXPECT_EQ(koperta.find("\n\r<"), std::string::npos);
    EXPECT_EQ(std::count(koperta.begin(), koperta.end(), '\n'), std::count(koperta.begin(), koperta.end(), '\r'));
    s.Sprawdz();
}

TEST_F(WymianaSkierowanTest, WithoutAStoredCertificateTheDialogSignsOrTheOperationStops)
{
    Stanowisko s;
    s.db.Exec("UPDATE OSOBY SET CERT = NULL, HCERT = NULL WHERE KLUCZ = 100");
    std::vector<std::string> tytuly;
    bool zgoda = true;
    auto u = s.Ustawienia();
    u.podpis = [&](const std::string& tytul, const std::string& dokument) {
        tytuly.push_back(tytul);
        if (!zgoda)
            return false;
        WczytajCert(s.lekarz.pemBundle(kOsobaHaslo), kOsobaHaslo);
        return PodpiszXML(dokument, OpcjePodpisuDokumentu(0, "", false));
    };
    auto dm = s.Modul(std::move(u));
    const std::string dokument = dm->UtworzSkierSpecjalistyka();
    std::string root, ext;
    const std::string anulowanie = dm->UtworzAnulowanieSkierowania(root, ext);
    std::string zadanie;
    bool koniec = false;
    s.fake.Reply(Zapisano("", "KS1", "1"));
    EXPECT_TRUE(dm->ZapisSkierowania(dokument, zadanie, koniec));
    EXPECT_FALSE(JestPamietanyCert());
    zgoda = false;
    try {
        dm->ZapisSkierowania(dokument, zadanie, koniec);
        FAIL() << "sent";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Brak/błąd podpisu: ", 0), 0u) << e.what();
    }
    try {
        dm->AnulowanieSkierowania(anulowanie, root, ext);
        FAIL() << "sent";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak/błąd podpisu");
    }
    EXPECT_EQ(tytuly, (std::vector<std::string>{"Skierowanie do podpisu", "Skierowanie do podpisu",
                                                "Anulowanie skierowania do podpisu"}));
    EXPECT_EQ(s.fake.Requests().size(), 1u) << "nothing sent after a refused signature";
    EXPECT_FALSE(JestPamietanyCert());
}

} // namespace
