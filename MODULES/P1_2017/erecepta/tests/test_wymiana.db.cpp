// The e-prescription exchange on the embedded database against the loopback
// fake of the P1 e-prescription service: sending, reading after an error,
// statuses, cancellation and search, each as a table of the fake's answers
// and the rows they leave; the settings and signing texts; the envelopes
// (golden text, the WS-Security signature and each document's XAdES
// verified with xmlsec1, the published schemas checked by the fake); the
// parties reloaded after a change of user; two workstations on one
// prescription; the dump folder.
#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelSecret.h"
#include "QelSessions.h"
#include "QelSqlProvider.h"
#include "QelFirebird.h"
#include "dE_recepta.h"
#include "support/KilledWrite.h"
#include "dOsoby.h"
#include "dRecepty.h"
#include "dSystem.h"
#include "dXMLSecure.h"
#include "support/FakeObslugaRecepty.h"
#include "support/OdpowiedziP1Recept.h"
#include "support/P1KopertyTestowe.h"
#include "support/P1Schemas.h"
#include "support/ReceptaDatabase.h"
#include "support/SigningFixture.h"
#include "support/StanowiskoRecepty.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <thread>

using namespace qel;
using namespace qel::p1;
using qel::test::FakeObslugaRecepty;
using qel::test::ReceptaDatabase;
using namespace qel::test::odpowiedzi;
using qel::test::Key;
using qel::test::kOsobaHaslo;
using qel::test::kWssHaslo;
using qel::test::Row;
using qel::test::Stanowisko;

namespace {

namespace fs = std::filesystem;

Variant T(const std::string& s) { return Variant(s); }

// Binary, because envelopes use LF CR and documents CR LF, and both are compared as they are. A
// file that cannot be opened reads as empty.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a shell command and appends its output and error output to out. The result is the status
// pclose gives, where 0 means the command ended with exit code 0, or -1 when it could not be
// started.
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

// The text of every element of that local name (any prefix).
std::vector<std::string> Elementy(const std::string& text, const std::string& name)
{
    // A text search, not a parser, so it also works on a piece cut out of an envelope. Entities
    // are not decoded, self-closing elements are skipped, and for an element with children the
    // result is just the text before the first child.
    std::vector<std::string> out;
    std::size_t p = 0;
    while ((p = text.find(name, p)) != std::string::npos) {
        const std::size_t lt = text.rfind('<', p);
        // A hit counts when the nearest "<" to its left opens a start tag whose name ends exactly
        // here. In "<ns2:tresc>" the name is found at 5, the first blank or ">" stands at 10, and
        // 5 plus its length of 5 is 10. A longer name, an attribute value or a closing tag fails
        // one of the tests.
        const bool start = lt != std::string::npos && text[lt + 1] != '/' &&
                           text.find_first_of(" >", lt) == p + name.size() &&
                           (lt + 1 == p || text[p - 1] == ':') && text.substr(lt + 1, p - lt - 1).find(' ') == std::string::npos;
        const std::size_t gt = text.find('>', p);
        if (start && gt != std::string::npos && text[gt - 1] != '/') {
            const std::size_t end = text.find('<', gt);
            out.push_back(text.substr(gt + 1, end - gt - 1));
            p = end;
        } else {
            // Steps past a hit that was no start tag; without it the search would find the same
            // place for ever.
            p += name.size();
        }
    }
    return out;
}

// What xmlsec1 says of a document signed with an enveloped XAdES signature,
// and of an envelope signed over its call context.
std::string Weryfikuj(const qel::testing::TempDir& dir, const std::string& certPem, const std::string& text,
                      bool koperta)
{
    // The counter gives each call its own pair of file names, so a later document does not replace
    // one that a failed check still points to. It goes up with the second name, which lets the
    // certificate and the document share a number.
    static int n = 0;
    const std::string cert = dir.file("cert" + std::to_string(n) + ".pem", certPem);
    const std::string file = dir.file("doc" + std::to_string(n++) + ".xml", text);
    std::string out;
    // The signatures refer to the parts they cover by Id. Without a DTD xmlsec1 does not know
    // which attributes are identifiers, so they are named here: Body and the call context for an
    // envelope, the signed properties for a document.
    const std::string ids = koperta ? " --id-attr:Id http://schemas.xmlsoap.org/soap/envelope/:Body --id-attr:Id "
                                      "http://csioz.gov.pl/p1/kontekst/mt/v20170510:kontekstWywolania"
                                    : " --id-attr:Id http://uri.etsi.org/01903/v1.3.2#:SignedProperties";
    const int rc = RunCmd("xmlsec1 --verify --pubkey-cert-pem " + cert + ids + " " + file, out);
    // Empty on success, otherwise what xmlsec1 printed, so comparing the result with an empty
    // string puts the tool's own explanation into the failure message.
    return rc == 0 ? std::string() : out;
}

// Every request the fake took: valid against the published schemas, its
// WS-Security signature and each document's XAdES verified, each document a
// valid CDA document.
void SprawdzZadania(Stanowisko& s)
{
    for (const auto& q : s.fake.Requests()) {
        SCOPED_TRACE(q.operation);
        EXPECT_EQ(q.problems, std::vector<std::string>{}) << q.body;
        EXPECT_EQ(q.clientSerial, 4242);
        // Two different keys are at work: the envelope is verified with the WS-Security
        // certificate and the documents inside with the doctor's. Swapped certificates would fail
        // both checks.
        EXPECT_EQ(Weryfikuj(s.work, s.wss.certPem(), q.body, true), "");
        // Documents travel as base64 in "tresc". A request without one, such as a status query or
        // a call with a task number, skips this loop and has just its envelope checked.
        for (const std::string& tresc : Elementy(q.body, "tresc")) {
            const std::string doc = DecodeBase64(tresc);
            EXPECT_EQ(Weryfikuj(s.work, s.lekarz.certPem(), doc, false), "");
            // Signed by the doctor's certificate (the key value travels with it).
            const auto certs = Elementy(doc, "X509Certificate");
            ASSERT_FALSE(certs.empty());
            std::string der = certs.front();
            // The certificate's base64 may be broken into lines inside the XML, so white space is
            // dropped before the comparison. The parameter is unsigned char because isspace is
            // undefined for negative values.
            der.erase(std::remove_if(der.begin(), der.end(), [](unsigned char c) { return std::isspace(c); }), der.end());
            EXPECT_EQ(der, EncodeBase64(s.lekarz.certDer()));
            // Prescriptions alone go through the CDA schema here; for a cancellation document the
            // signature is what this helper checks. The front() in the message is evaluated when
            // the expectation fails, that is when the list has an entry.
            if (q.operation == "zapisPakietuRecept") {
                const auto errors = qel::test::ValidateP1Document(doc);
                EXPECT_TRUE(errors.empty()) << errors.front();
            }
        }
    }
}

class WymianaTest : public ::testing::Test {
protected:
    // The P1 values are shared by the process, so they are put back to their defaults before each
    // test.
    void SetUp() override { SetP1Wire(P1WireValues()); }
};

// --- sending ---------------------------------------------------------------------------------

struct Wysylka {
    // One row is a prescription of that many items, the replies it gets and the columns left
    // afterwards. Column values are compared as text, with "<null>" for null and the items joined
    // as "1=K1;2=K2".
    const char* name;
    int pozycji;
    std::vector<std::string> odpowiedzi;   // the fake's replies, in order, one call each
    bool wynik;                            // of the last call
    bool blad, ostrzezenie, brakZadania;
    std::string zadanieNaglowka;           // header's task before the calls
    std::string klucz, kod, zadanie, wersja;
    std::string kluczePozycji;
    std::string uwagi;
};

TEST_F(WymianaTest, SendingStoresWhatPOneAnswered)
{
    const std::string przetwarzanie = "urn:csioz:p1:erecepta:kodMajor:Sukces";
    // Keys go to items by the number in the reply, not by its order. A rule error on one item
    // withholds the whole package: item 1 of PK4 came with a key and still ends null. A lost task
    // clears the task and sets the version to 1, so that the package can be sent anew.
    const Wysylka przypadki[] = {
        {"accepted at once", 2, {Przyjety("PK1", "1234", {{1, "K1"}, {2, "K2"}})}, true, false, false, false, "",
         "PK1", "1234", "<null>", "<null>", "1=K1;2=K2", "<null>"},
        {"verified documents in reverse order", 3, {Przyjety("PK2", "5678", {{3, "K3"}, {2, "K2"}, {1, "K1"}})}, true,
         false, false, false, "", "PK2", "5678", "<null>", "<null>", "1=K1;2=K2;3=K3", "<null>"},
        {"taken for processing", 1, {Zadanie("Z-77")}, false, false, false, false, "", "<null>", "<null>", "Z-77",
         "<null>", "1=<null>", "<null>"},
        {"warnings with keys", 2, {Przyjety("PK3", "1111", {{1, "K1", kOstrz, "Sprawdź dawkę"}, {2, "K2"}})}, true,
         false, true, false, "", "PK3", "1111", "<null>", "<null>", "1=K1;2=K2",
         "Wysyłka 2021-03-05 10:30\n\nPoz. 1 -> OSTRZEŻENIE:\nSprawdź dawkę"},
        {"a rule error stores no key", 2, {Przyjety("PK4", "2222", {{1, "K1"}, {2, "", kBlad, "Zły lek"}})}, false, true,
         false, false, "", "<null>", "<null>", "<null>", "<null>", "1=<null>;2=<null>",
         "Wysyłka 2021-03-05 10:30\n\nPoz. 2 -> BŁĄD:\nZły lek -> recepty prawdopodobnie nie da się wysłać"},
        {"a lost task", 1, {Wynik("urn:csioz:p1:kodMajor:bladWewnetrzny", "urn:csioz:p1:erecepta:BrakZadania", "Brak")},
         false, true, false, true, "Z-1", "<null>", "<null>", "<null>", "1", "1=<null>",
         "Wysyłka 2021-03-05 10:30\n\nurn:csioz:p1:kodMajor:bladWewnetrzny : urn:csioz:p1:erecepta:BrakZadania -> "
         "Brak -> przekroczony czas na przetworzenie w P1, recepta do ponownego wysłania"},
        {"a success without the confirmation", 1, {kSukces}, false, true, false, false, "", "<null>", "<null>",
         "<null>", "<null>", "1=<null>",
         "Wysyłka 2021-03-05 10:30\n\nNiepoprawna odpowiedź z P1: brak potwierdzenia operacji zapisu -> recepty "
         "prawdopodobnie nie da się wysłać"},
    };
    (void)przetwarzanie;
    for (const Wysylka& c : przypadki) {
        SCOPED_TRACE(c.name);
        Stanowisko s(c.pozycji);
        if (!c.zadanieNaglowka.empty()) {
            // Written straight to the table, behind the data set that is already open, so the
            // prescription has to be opened again before the module reads it.
            s.r.db.Exec("UPDATE NAGLOWEKRECEPTY SET P1_ID_ZADANIA = ? WHERE KLUCZ = 500", {T(c.zadanieNaglowka)});
            s.recepty->ReceptyPacjentaOtworz(500);
        }
        auto dm = s.Modul();
        bool wynik = false;
        for (const std::string& o : c.odpowiedzi) {
            s.fake.Reply(o);
            // A reply is queued right before the call that takes it. The result of the last call
            // is the one compared.
            wynik = dm->WyslijRecepte();
        }
        EXPECT_EQ(wynik, c.wynik);
        EXPECT_EQ(dm->Blad(), c.blad);
        EXPECT_EQ(dm->Ostrzezenie(), c.ostrzezenie);
        EXPECT_EQ(dm->BrakZadania(), c.brakZadania);
        EXPECT_EQ(s.H("P1_KLUCZ"), c.klucz);
        EXPECT_EQ(s.H("P1_KOD_DOSTEPU"), c.kod);
        EXPECT_EQ(s.H("P1_ID_ZADANIA"), c.zadanie);
        EXPECT_EQ(s.H("P1_WERSJA"), c.wersja);
        EXPECT_EQ(s.H("UWAGI"), c.uwagi);
        // Cut at the minute, because the seconds are not part of what is expected. The moment is
        // there in the failed cases too, and that is how a failed sending differs from one that
        // was not tried.
        EXPECT_EQ(s.H("P1_WYSLANO").substr(0, 16), "2021-03-05 10:30");
        EXPECT_EQ(s.P("P1_KLUCZ"), c.kluczePozycji);
        // After a success the items also carry the root of their numbers, the firm's identifier
        // followed by .2.1. The expected text is built for as many items as the case has.
        if (c.wynik) {
            const TP1_Firma firma(s.r.context);
            std::string root;
            for (int p = 1; p <= c.pozycji; ++p)
                root += (p > 1 ? ";" : "") + std::to_string(p) + "=" + firma.Id_podmiot() + ".2.1";
            EXPECT_EQ(s.P("P1_ROOT"), root);
        }
        // The raw reply is kept whatever it said, including the refused and incomplete ones.
        EXPECT_NE(s.H("P1_RESPONSE").find("ZapisPakietuReceptResponse"), std::string::npos);
        // The item's XML column holds the document as built, unsigned.
        EXPECT_EQ(s.P("XML").find("ds:Signature"), std::string::npos);
        EXPECT_NE(s.P("XML").find("<ClinicalDocument"), std::string::npos);
        SprawdzZadania(s);
    }
}

TEST_F(WymianaTest, TheSecondCallSendsTheTaskOnlyAndStoresTheKeys)
{
    Stanowisko s(2);
    auto dm = s.Modul();
    s.fake.Reply(Zadanie("Z-9"));
    // A task number means that P1 is still working: the result is false, yet neither an error nor
    // a warning is set. A caller has to look at the flags to tell this from a failure.
    EXPECT_FALSE(dm->WyslijRecepte());
    EXPECT_FALSE(dm->Blad());
    EXPECT_FALSE(dm->Ostrzezenie());
    EXPECT_EQ(s.H("P1_ID_ZADANIA"), "Z-9");
    s.fake.Reply(Przyjety("PK9", "9999", {{1, "K1"}, {2, "K2"}}));
    EXPECT_TRUE(dm->WyslijRecepte()) << dm->OstatniBlad();
    EXPECT_EQ(s.H("P1_ID_ZADANIA"), "<null>");
    EXPECT_EQ(s.H("P1_KLUCZ"), "PK9");
    EXPECT_EQ(s.P("P1_KLUCZ"), "1=K1;2=K2");
    const auto seen = s.fake.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(Elementy(seen[0].body, "tresc").size(), 2u);
    // The first call carried both documents. The second asks about the task and must not carry
    // them again, or P1 would be given the prescription a second time.
    EXPECT_EQ(Elementy(seen[1].body, "tresc").size(), 0u) << "the task only";
    EXPECT_NE(seen[1].body.find("idZadania=\"Z-9\""), std::string::npos);
    SprawdzZadania(s);
}

TEST_F(WymianaTest, AReplyNamingAnUnknownItemStoresNothing)
{
    Stanowisko s(1);
    auto dm = s.Modul();
    // The package has one item and the reply names two. The key for item 1 would fit, but the
    // reply as a whole does not belong to this prescription, so that key is not stored either and
    // the call throws.
    s.fake.Reply(Przyjety("PK1", "1234", {{1, "K1"}, {2, "K2"}}));
    try {
        dm->WyslijRecepte();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Dane z P1 nie są zgodne z receptą");
    }
    EXPECT_EQ(s.H("P1_KLUCZ"), "<null>");
    EXPECT_EQ(s.P("P1_KLUCZ"), "1=<null>");
}

TEST_F(WymianaTest, AFaultOrAGarbledReplyIsAnErrorOfTheSending)
{
    struct Przypadek {
        const char* name;
        std::function<void(FakeObslugaRecepty&)> skrypt;
        std::string uwagi;
    };
    // Either reply ends with a false result, the error flag and a remark, not with an exception.
    // That differs from a reply about unknown items, which throws.
    const Przypadek przypadki[] = {
        {"fault", [](FakeObslugaRecepty& f) { f.Fault("Blad uwierzytelnienia", "urn:csioz:p1:erecepta:kodBleduMajor:bladUwierzytelnienia"); },
         "Wysyłka 2021-03-05 10:30\n\nBlad uwierzytelnienia -> recepty prawdopodobnie nie da się wysłać"},
        {"not SOAP", [](FakeObslugaRecepty& f) { f.ReplyText("<html/>"); },
         "Wysyłka 2021-03-05 10:30\n\nNiepoprawna odpowiedź z P1: "},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.name);
        Stanowisko s(1);
        auto dm = s.Modul();
        c.skrypt(s.fake);
        EXPECT_FALSE(dm->WyslijRecepte());
        EXPECT_TRUE(dm->Blad());
        // Compared up to the length of the expected text, since after "Niepoprawna odpowiedź z P1:
        // " comes a detail of the parsing that the test does not fix.
        EXPECT_EQ(s.H("UWAGI").substr(0, c.uwagi.size()), c.uwagi);
        EXPECT_EQ(s.H("P1_KLUCZ"), "<null>");
    }
}

TEST_F(WymianaTest, AWriteFailingAfterPOneAcceptedNamesThePackageKeyAndCode)
{
    Stanowisko s(1);
    s.r.db.Exec("CREATE EXCEPTION E_ZAPIS 'Zapis odrzucony'");
    // The store of P1's answer is refused (the moment of the sending, stored
    // before the package leaves, is not).
    s.r.db.Exec("CREATE TRIGGER T_ZAPIS FOR NAGLOWEKRECEPTY BEFORE UPDATE AS BEGIN IF (NEW.P1_KLUCZ IS NOT NULL) THEN "
                "EXCEPTION E_ZAPIS; END");
    // Declared before the module, so the vector the log callback refers to outlives it.
    std::vector<std::string> log;
    auto u = s.Ustawienia();
    u.log = [&log](const std::string& l) { log.push_back(l); };
    auto dm = s.Modul(std::move(u));
    s.fake.Reply(Przyjety("PK7", "7777", {{1, "K1"}}));
    std::string tekst;
    try {
        dm->WyslijRecepte();
        FAIL() << "stored";
    } catch (const Error& e) {
        tekst = e.what();
    }
    // P1 holds the package at this point and the database does not. The message therefore carries
    // the package key and the access code, which would otherwise be lost together with the refused
    // write.
    const std::string poczatek = "Nie zapisano danych recepty przyjętej w P1 (klucz pakietu PK7, kod dostępu 7777) : ";
    EXPECT_EQ(tekst.substr(0, poczatek.size()), poczatek);
    EXPECT_NE(tekst.find("Zapis odrzucony"), std::string::npos);
    // The text thrown is also in the log, word for word and once.
    EXPECT_EQ(std::count(log.begin(), log.end(), tekst), 1);
    // Nothing half written: the item keeps no key, the header no package.
    EXPECT_EQ(s.P("P1_KLUCZ"), "1=<null>");
    EXPECT_EQ(s.H("P1_KLUCZ"), "<null>");
}

// --- reading after an error -------------------------------------------------------------

std::string Znalezione(const std::vector<std::pair<std::string, std::string>>& wyniki)
{
    // A pair here is the prescription's key and then its package's key. The rows share one number,
    // so two pairs stand for two registrations of the same item.
    std::string r = "<wynikiWyszukiwaniaRecept>";
    for (const auto& [recepta, pakiet] : wyniki)
        r += "<ns2:wynikWyszukiwaniaRecept><ns2:kluczRecepty>" + recepta + "</ns2:kluczRecepty><ns2:kluczPakietu>" +
             pakiet + "</ns2:kluczPakietu><ns2:dataWystawieniaRecepty>2021-03-05T10:00:00Z</ns2:dataWystawieniaRecepty>"
             "<ns2:numerRecepty><ns3:extension>" + std::string(qel::test::kNumerPozycji) +
             "</ns3:extension><ns3:root>2.16.840.1.113883.3.4424.2.7.123.2.1</ns3:root></ns2:numerRecepty>"
             "<ns2:statusRecepty>WYSTAWIONA</ns2:statusRecepty></ns2:wynikWyszukiwaniaRecept>";
    return r + "</wynikiWyszukiwaniaRecept>" + kSukces;
}

std::string DaneDostepowe(const std::string& pakiet, const std::string& kod,
                          const std::vector<std::pair<std::string, std::string>>& klucze)
{
    // The pairs are the other way about than in the search result: first the item's number, then
    // its key. The number is what lets the reader match a key to an item.
    std::string r = "<kodIKluczePakietuIRecept><ns2:kluczeINumeryRecept>";
    for (const auto& [numer, klucz] : klucze)
        r += "<ns2:kluczINumerRecepty><ns2:kluczRecepty>" + klucz + "</ns2:kluczRecepty><ns2:numerRecepty><ns3:extension>" +
             numer + "</ns3:extension><ns3:root>2.16.840.1.113883.3.4424.2.7.123.2.1</ns3:root></ns2:numerRecepty>"
             "</ns2:kluczINumerRecepty>";
    return r + "</ns2:kluczeINumeryRecept><ns2:kluczIKodPakietuRecept><ns2:kluczPakietuRecept>" + pakiet +
           "</ns2:kluczPakietuRecept><ns2:kodPakietuRecept>" + kod +
           "</ns2:kodPakietuRecept></ns2:kluczIKodPakietuRecept></kodIKluczePakietuIRecept>" + kSukces;
}

TEST_F(WymianaTest, ReadingAfterAnErrorKeepsWhatPOneMayHold)
{
    struct Odczyt {
        const char* name;
        // The replies in the order of the calls. Reading takes two: a search by the item's number,
        // then the access data of the package found. When the search finds nothing or fails there
        // is no second call, and the script has one entry.
        std::vector<std::function<void(FakeObslugaRecepty&)>> skrypt;
        bool wynik;
        std::string klucz, kod, zadanie, wyslano, kluczPozycji, status;
        std::string uwagiPoczatek;
    };
    // A fixture made just to learn the item's number, which the replies below have to repeat. This
    // relies on a new fixture giving the same number.
    const std::string n = Stanowisko(1).recepty->Recepty.FieldByName("P1_numer").AsString();
    ASSERT_EQ(n.size(), 22u);
    // A found package replaces key and code, clears the task and the old item status and keeps the
    // moment of sending. Not found clears that moment too, which makes the prescription unsent. A
    // failed call or an error result says nothing about what P1 holds, so the old values stay and
    // a remark is added.
    const Odczyt przypadki[] = {
        {"found",
         {[](FakeObslugaRecepty& f) { f.Reply(Znalezione({{"KR1", "PK1"}})); },
          [n](FakeObslugaRecepty& f) { f.Reply(DaneDostepowe("PK1", "4321", {{n, "KR1"}})); }},
         true, "PK1", "4321", "<null>", "2021-03-01 08:00:00", "1=KR1", "1=<null>", "<null>"},
        {"several found, the last kept",
         {[](FakeObslugaRecepty& f) { f.Reply(Znalezione({{"KR1", "PK1"}, {"KR2", "PK2"}})); },
          [n](FakeObslugaRecepty& f) { f.Reply(DaneDostepowe("PK2", "8765", {{n, "KR2"}})); }},
         true, "PK2", "8765", "<null>", "2021-03-01 08:00:00", "1=KR2", "1=<null>", "<null>"},
        {"not found clears the record of the send",
         {[](FakeObslugaRecepty& f) { f.Reply(Znalezione({})); }},
         false, "<null>", "<null>", "<null>", "<null>", "1=<null>", "1=<null>", "<null>"},
        {"a failed call keeps everything",
         {[](FakeObslugaRecepty& f) { f.Fault("Serwis niedostepny"); }},
         false, "OLD", "0000", "Z-5", "2021-03-01 08:00:00", "1=KOLD", "1=WYSTAWIONA",
         "Pobranie danych 2021-03-05 10:30\n\nSerwis niedostepny"},
        {"an error result keeps everything",
         {[](FakeObslugaRecepty& f) { f.Reply(Wynik("urn:csioz:p1:kodMajor:bladWewnetrzny", "", "Awaria")); }},
         false, "OLD", "0000", "Z-5", "2021-03-01 08:00:00", "1=KOLD", "1=WYSTAWIONA",
         "Pobranie danych 2021-03-05 10:30\n\nurn:csioz:p1:kodMajor:bladWewnetrzny -> Awaria"},
    };
    for (const Odczyt& c : przypadki) {
        SCOPED_TRACE(c.name);
        Stanowisko s(1);
        // Starts with old values in the columns, so that keeping, replacing and clearing give
        // three different outcomes. On empty columns the first and the last would look the same.
        s.r.db.Exec("UPDATE NAGLOWEKRECEPTY SET P1_KLUCZ = 'OLD', P1_KOD_DOSTEPU = '0000', P1_ID_ZADANIA = 'Z-5', "
                    "P1_WYSLANO = '2021-03-01 08:00:00' WHERE KLUCZ = 500");
        s.r.db.Exec("UPDATE RECEPTY SET P1_KLUCZ = 'KOLD', P1_STATUS = 'WYSTAWIONA' WHERE RECEPTA = 500");
        s.recepty->ReceptyPacjentaOtworz(500);
        auto dm = s.Modul();
        for (const auto& k : c.skrypt)
            k(s.fake);
        EXPECT_EQ(dm->OdczytDanychPakietu(), c.wynik);
        EXPECT_EQ(s.H("P1_KLUCZ"), c.klucz);
        EXPECT_EQ(s.H("P1_KOD_DOSTEPU"), c.kod);
        EXPECT_EQ(s.H("P1_ID_ZADANIA"), c.zadanie);
        EXPECT_EQ(s.H("P1_WYSLANO").substr(0, 19), c.wyslano.substr(0, 19));
        EXPECT_EQ(s.P("P1_KLUCZ"), c.kluczPozycji);
        EXPECT_EQ(s.P("P1_STATUS"), c.status);
        EXPECT_EQ(s.H("UWAGI").substr(0, c.uwagiPoczatek.size()), c.uwagiPoczatek);
        SprawdzZadania(s);
        const auto seen = s.fake.Requests();
        ASSERT_FALSE(seen.empty());
        // The search has to ask for this item's number, which is the last extension in the
        // request.
        EXPECT_EQ(Elementy(seen[0].body, "extension").back(), n);
    }
}

// P1 took the package and the program ended before its answer was stored
// (here the store is refused, which leaves what a kill there leaves): the
// prescription is left failed, not unsent, so it is not offered for sending
// again; its reading after an error reads back what P1 holds and stores it.
// P1 saw the package once.
TEST_F(WymianaTest, APackageTakenByPOneWhoseAnswerWasNotStoredIsReadBackNotSentAgain)
{
    Stanowisko s(1);
    const std::string n = s.recepty->Recepty.FieldByName("P1_numer").AsString();
    s.r.db.Exec("CREATE EXCEPTION E_ZAPIS 'Zapis odrzucony'");
    // The trigger fires when a package key is being written. The moment of sending is stored
    // earlier without a key and passes, which leaves the state of a program that ended between the
    // two writes.
    s.r.db.Exec("CREATE TRIGGER T_ZAPIS FOR NAGLOWEKRECEPTY BEFORE UPDATE AS BEGIN IF (NEW.P1_KLUCZ IS NOT NULL) THEN "
                "EXCEPTION E_ZAPIS; END");
    auto dm = s.Modul();
    s.fake.Reply(Przyjety("PK7", "7777", {{1, "K1"}}));
    EXPECT_THROW(dm->WyslijRecepte(), Error);
    // Removed before the reading, which has to write the same column.
    s.r.db.Exec("DROP TRIGGER T_ZAPIS");
    // Failed (the form's state of a failed sending): sent at a moment,
    // neither a package key nor a task.
    EXPECT_EQ(s.H("P1_WYSLANO").substr(0, 16), "2021-03-05 10:30");
    // Together with the moment above this is the failed state. It differs from an unsent
    // prescription by that moment alone, and it is what sends the user to the reading and not to a
    // second sending.
    EXPECT_EQ(s.H("P1_KLUCZ") + "|" + s.H("P1_ID_ZADANIA"), "<null>|<null>");
    s.recepty->ReceptyPacjentaOtworz(500);
    s.fake.Reply(Znalezione({{"K1", "PK7"}}));
    s.fake.Reply(DaneDostepowe("PK7", "7777", {{n, "K1"}}));
    EXPECT_TRUE(dm->OdczytDanychPakietu()) << dm->OstatniBlad();
    EXPECT_EQ(s.H("P1_KLUCZ") + "|" + s.H("P1_KOD_DOSTEPU"), "PK7|7777");
    EXPECT_EQ(s.P("P1_KLUCZ"), "1=K1");
    // Counts the requests that handed over a package. The search and the access data are other
    // operations and do not count.
    std::size_t pakiety = 0;
    for (const auto& q : s.fake.Requests())
        pakiety += q.operation == "zapisPakietuRecept";
    EXPECT_EQ(pakiety, 1u);
    SprawdzZadania(s);
}

// A sending cut off at random points, 50 rounds: the workstation's own
// attachment is killed (what the database sees of a killed program) a
// random time after the sending starts. The prescription is then never
// sent, failed or registered, never in part; the user's way on (sending
// again a never-sent one, reading a failed one after its error) ends
// registered; P1 never took the package twice.
TEST_F(WymianaTest, ASendingCutOffAtRandomPointsEndsRegisteredAndPOneTakesThePackageOnce)
{
    Stanowisko s(1);
    const std::string n = s.recepty->Recepty.FieldByName("P1_numer").AsString();
    // A workstation on an attachment of its own.
    struct Druga {
        // The order of the members matters: they are destroyed from the last to the first, so the
        // module goes before the data sets it points to, and the connection the others work on
        // goes last.
        std::unique_ptr<Connection> polaczenie;
        std::unique_ptr<TdmSystem> system;
        std::unique_ptr<TdmRecepty> recepty;
        std::unique_ptr<TQelSqlProvider> provider;
        TQelClientDataSet pacjenci;
        std::unique_ptr<TdmE_recepta> dm;
        // The id of this workstation's attachment, taken while it is alive, so that another
        // connection can end it later.
        std::int64_t id = 0;
    };
    const auto druga = [&s] {
        auto d = std::make_unique<Druga>();
        // The struct lives on the heap because the module keeps a pointer to the pacjenci member;
        // returning the unique_ptr moves the pointer and leaves the struct where it is.
        d->polaczenie = s.r.db.db->OpenAnother();
        {
            Transaction t(*d->polaczenie, {TransactionMode::ReadOnly});
            d->id = QueryValue(t, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").AsInteger();
        }
        d->system = std::make_unique<TdmSystem>(*d->polaczenie, WorkTransactionSource{});
        ReceptyContext rc;
        rc.Formats = &s.formats;
        d->recepty = std::make_unique<TdmRecepty>(*d->system, rc);
        d->recepty->ReceptyPacjentaOtworz(500);
        d->provider = std::make_unique<TQelSqlProvider>(*d->polaczenie);
        d->pacjenci.SetProvider(d->provider.get());
        d->pacjenci.QuickExecSQL("SELECT * FROM PACJENCI WHERE KLUCZ = 1000");
        d->dm = std::make_unique<TdmE_recepta>(*d->system, s.Ustawienia());
        d->dm->dmRecepty = d->recepty.get();
        d->dm->dmPacjenci.Pacjenci = &d->pacjenci;
        return d;
    };
    const auto pakiety = [&s] {
        std::size_t k = 0;
        for (const auto& q : s.fake.Requests())
            k += q.operation == "zapisPakietuRecept";
        return k;
    };
    // Names the three states a prescription may be in. For a mixture it returns the raw columns,
    // which match none of the names, so the assertion fails and shows what was left half written.
    const auto stan = [&s](const std::string& pakiet) {
        const std::string wyslano = s.H("P1_WYSLANO"), klucz = s.H("P1_KLUCZ"), zadanie = s.H("P1_ID_ZADANIA");
        const std::string pozycja = s.P("P1_KLUCZ");
        if (wyslano == "<null>" && klucz == "<null>" && zadanie == "<null>" && pozycja == "1=<null>")
            return std::string("never sent");
        if (wyslano != "<null>" && klucz == "<null>" && zadanie == "<null>" && pozycja == "1=<null>")
            return std::string("failed");
        if (klucz == pakiet && zadanie == "<null>" && pozycja == "1=K" + pakiet)
            return std::string("registered");
        return wyslano + "|" + klucz + "|" + zadanie + "|" + pozycja;
    };
    const auto odNowa = [&s] {
        // Back to an unsent prescription. Replies still queued are dropped as well, or the next
        // sending would get the answer meant for an earlier round.
        s.r.db.Exec("UPDATE NAGLOWEKRECEPTY SET P1_KLUCZ = NULL, P1_KOD_DOSTEPU = NULL, P1_ID_ZADANIA = NULL, "
                    "P1_WYSLANO = NULL, UWAGI = NULL WHERE KLUCZ = 500");
        s.r.db.Exec("UPDATE RECEPTY SET P1_KLUCZ = NULL WHERE RECEPTA = 500");
        s.fake.DropReplies();
    };
    // The sending uninterrupted, for its length.
    auto d = druga();
    // One sending that runs to its end, as a measure of how long it takes and as proof that the
    // second workstation can send at all before any is cut off.
    s.fake.Reply(Przyjety("P0", "1000", {{1, "KP0"}}));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(d->dm->WyslijRecepte()) << d->dm->OstatniBlad();
    const auto trwanie = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_EQ(stan("P0"), "registered");
    d.reset();
    // The range is a quarter longer than the measured sending: for 400 ms it is 500 ms. Cuts may
    // thus also come after the last write, which is how a round can end registered.
    test::KillDelays opoznienia(trwanie + trwanie / 4);
    std::map<std::string, int> po;
    for (int i = 1; i <= 50; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        odNowa();
        // Each round has its own key and code: round 7 uses package P7, code 1007 and item key
        // KP7. Values left from another round would therefore not pass for this one's.
        const std::string pakiet = "P" + std::to_string(i);
        const std::string kod = std::to_string(1000 + i);
        const std::size_t przed = pakiety();
        auto ofiara = druga();
        s.fake.Reply(Przyjety(pakiet, kod, {{1, "K" + pakiet}}));
        // The sending runs in its own thread, since this one has to cut it off. Whatever it throws
        // is caught there, because an exception leaving a thread ends the program.
        std::thread watek([&] {
            try {
                ofiara->dm->WyslijRecepte();
            } catch (...) {
                // cut off
            }
        });
        std::this_thread::sleep_for(opoznienia.Next());
        {
            Transaction t(s.r.db.db->Db());
            // Deleting an attachment's row from this monitoring table is Firebird's way of closing
            // it from another connection. It takes effect with the commit, and the victim's open
            // transaction is rolled back.
            ExecuteSql(t, "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?", {Variant(ofiara->id)});
            t.Commit();
        }
        // The module is in use until the thread ends, so the join has to come before the
        // workstation is destroyed.
        watek.join();
        ofiara.reset();
        // Read through the fixture's own connection, which was not cut, so it sees what was
        // committed.
        const std::string zostalo = stan(pakiet);
        ++po[zostalo];
        ASSERT_TRUE(zostalo == "never sent" || zostalo == "failed" || zostalo == "registered") << zostalo;
        // Whether the fake took this round's package, independent of what the database says. The
        // comparison of the two decides which way on is the right one.
        const bool wzial = pakiety() > przed;
        if (zostalo == "failed" && wzial)
            ++po["failed, held by P1"];
        // If the cut came before the call, the reply is still queued and the search below would
        // receive it as its answer.
        s.fake.DropReplies();
        auto dalej = druga();
        if (zostalo == "failed") {
            if (wzial) {
                s.fake.Reply(Znalezione({{"K" + pakiet, pakiet}}));
                s.fake.Reply(DaneDostepowe(pakiet, kod, {{n, "K" + pakiet}}));
                EXPECT_TRUE(dalej->dm->OdczytDanychPakietu()) << dalej->dm->OstatniBlad();
            } else {
                // P1 has nothing, so the reading returns false and clears the moment of sending.
                // The prescription is unsent again and goes on to the sending below.
                s.fake.Reply(Znalezione({}));
                EXPECT_FALSE(dalej->dm->OdczytDanychPakietu());
                EXPECT_EQ(stan(pakiet), "never sent");
            }
        }
        // Asks for the state again and does not use the earlier one, because the reading may just
        // have turned a failed prescription into an unsent one.
        if (stan(pakiet) == "never sent") {
            // The rule the whole order of writes exists for: the moment of sending is committed
            // before the package leaves, so an unsent prescription cannot be one that P1 holds.
            EXPECT_FALSE(wzial) << "P1 holds a package the database says was never sent";
            s.fake.Reply(Przyjety(pakiet, kod, {{1, "K" + pakiet}}));
            EXPECT_TRUE(dalej->dm->WyslijRecepte()) << dalej->dm->OstatniBlad();
        }
        EXPECT_EQ(stan(pakiet), "registered");
        // Counted over the round, with the cut-off sending and the way on together. Zero would
        // mean a lost prescription and two a doubled one.
        EXPECT_EQ(pakiety() - przed, 1u) << "P1 took the package once";
    }
    std::printf("cut-off sendings: %d never sent, %d failed (%d of them held by P1), %d registered (sending %lld us)\n",
                po["never sent"], po["failed"], po["failed, held by P1"], po["registered"],
                static_cast<long long>(trwanie.count()));
    // If the cuts had all come too late, the rounds above would have shown nothing; at least one
    // has to have hit a sending under way.
    EXPECT_GT(po["failed"] + po["never sent"], 0);
}

// --- statuses ------------------------------------------------------------------------------

std::string Statusy(const std::vector<std::pair<int, std::string>>& lista)
{
    // The pairs are item number and status. The number appears twice in the reply, with the
    // verification and with the document.
    std::string r = "<pakietReceptIWynikowWeryfikacji>";
    for (const auto& [numer, status] : lista)
        r += "<ns2:receptaIWynikWeryfikacji><ns2:statusRecepty>" + status +
             "</ns2:statusRecepty><ns2:weryfikowanyDokument><ns2:numerReceptyWPakiecie>" + std::to_string(numer) +
             "</ns2:numerReceptyWPakiecie><ns2:wynikWeryfikacjiZbioruRegul>" + Weryfikacja(kPoz, "") +
             "</ns2:wynikWeryfikacjiZbioruRegul></ns2:weryfikowanyDokument><ns2:recepta><ns2:identyfikatorDokumentuWPakiecie>" +
             std::to_string(numer) + "</ns2:identyfikatorDokumentuWPakiecie><ns2:tresc>PGEvPg==</ns2:tresc></ns2:recepta>"
             "</ns2:receptaIWynikWeryfikacji>";
    return r + "</pakietReceptIWynikowWeryfikacji>" + kSukces;
}

TEST_F(WymianaTest, StatusesGoToTheirItemsOrNoneIsWritten)
{
    Stanowisko s(3);
    s.r.db.Exec("UPDATE NAGLOWEKRECEPTY SET P1_KLUCZ = 'PK1' WHERE KLUCZ = 500");
    s.recepty->ReceptyPacjentaOtworz(500);
    auto dm = s.Modul();
    // The order 3, 1, 2 shows that statuses are matched by number. The code CZESCIOWO_ZREALIZOWANA
    // is stored as the Polish text with a space and its diacritics, while the other two are stored
    // as they came.
    s.fake.Reply(Statusy({{3, "CZESCIOWO_ZREALIZOWANA"}, {1, "ZREALIZOWANA"}, {2, "ZABLOKOWANA"}}));
    EXPECT_TRUE(dm->OdczytStatusow());
    EXPECT_EQ(s.P("P1_STATUS"), "1=ZREALIZOWANA;2=ZABLOKOWANA;3=CZĘŚCIOWO ZREALIZOWANA");
    EXPECT_EQ(Elementy(s.fake.Requests()[0].body, "kluczPakietuRecept").back(), "PK1");

    // Item 1 exists and item 4 does not. The status for item 1 comes first in the reply, so
    // writing while reading would already have changed it.
    s.fake.Reply(Statusy({{1, "ANULOWANA"}, {4, "WYSTAWIONA"}}));
    try {
        dm->OdczytStatusow();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Dane z P1 nie są zgodne z receptą");
    }
    EXPECT_EQ(s.P("P1_STATUS"), "1=ZREALIZOWANA;2=ZABLOKOWANA;3=CZĘŚCIOWO ZREALIZOWANA") << "nothing written";

    // An error result throws here, whereas a sending returns false and leaves a remark. The text
    // is major code, minor code and message, as "major : minor -> message".
    s.fake.Reply(Wynik("urn:csioz:p1:kodMajor:bladAutoryzacji", "brak", "Odmowa"));
    try {
        dm->OdczytStatusow();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "urn:csioz:p1:kodMajor:bladAutoryzacji : brak -> Odmowa");
    }
    SprawdzZadania(s);
}

// --- cancellation ----------------------------------------------------------------------------

TEST_F(WymianaTest, CancellationSkipsDispensedItemsAndCountsEachOutcome)
{
    struct Anulowanie {
        const char* name;
        std::string statusy;                   // P1_STATUS of items 1..4 ("" none)
        std::vector<std::string> odpowiedzi;   // one per item sent
        // The first number counts the items that were tried, not those of the prescription. A
        // warning counts as cancelled as well: 3 tried, 3 cancelled, 1 warning in the first case.
        int doAnulowania, anulowanych, ostrzezen, bledow;
        bool blad;
        std::string statusyPo;
        std::string uwagi;
    };
    // A rule error concerns one item, so the others are still tried and the error flag stays off.
    // An error result concerns the service: the loop stops after the second item, 2 tried and 1
    // cancelled, and items 3 and 4 are left as they were.
    const Anulowanie przypadki[] = {
        {"the first dispensed is skipped", "ZREALIZOWANA,WYSTAWIONA,,WYSTAWIONA",
         {Anulowano("", ""), Anulowano(kOstrz, "Uwaga"), Anulowano("", "")}, 3, 3, 1, 0, false,
         "1=ZREALIZOWANA;2=ANULOWANA;3=ANULOWANA;4=ANULOWANA",
         "Anulowanie 2021-03-05 10:30\n\nPoz. 3 -> OSTRZEŻENIE:\nUwaga"},
        {"a rule error goes on", ",,,", {Anulowano(kBlad, "Zrealizowana"), Anulowano("", ""), Anulowano("", ""), Anulowano("", "")},
         4, 3, 0, 1, false, "1=<null>;2=ANULOWANA;3=ANULOWANA;4=ANULOWANA",
         "Anulowanie 2021-03-05 10:30\n\nPoz. 1 -> BŁĄD:\nZrealizowana"},
        {"an error result stops", ",,,",
         {Anulowano("", ""), Wynik("urn:csioz:p1:kodMajor:bladWewnetrzny", "", "Awaria")}, 2, 1, 0, 1, true,
         "1=ANULOWANA;2=<null>;3=<null>;4=<null>",
         "Anulowanie 2021-03-05 10:30\n\nurn:csioz:p1:kodMajor:bladWewnetrzny -> Awaria"},
        {"nothing to cancel", "ZREALIZOWANA,ANULOWANA,ZABLOKOWANA,ZREALIZOWANA", {}, 0, 0, 0, 0, false,
         "1=ZREALIZOWANA;2=ANULOWANA;3=ZABLOKOWANA;4=ZREALIZOWANA", "<null>"},
    };
    for (const Anulowanie& c : przypadki) {
        SCOPED_TRACE(c.name);
        Stanowisko s(4);
        s.r.db.Exec("UPDATE RECEPTY SET P1_KLUCZ = 'K' || POZYCJA WHERE RECEPTA = 500");
        // The added comma ends the fourth entry, so the loop finds one for each of the four items:
        // ",,," becomes four empty entries.
        std::string statusy = c.statusy + ",";
        for (int p = 1; p <= 4; ++p) {
            const std::size_t k = statusy.find(',');
            const std::string st = statusy.substr(0, k);
            statusy.erase(0, k + 1);
            // An empty entry leaves the column null, which counts as an item that can be
            // cancelled.
            if (!st.empty())
                s.r.db.Exec("UPDATE RECEPTY SET P1_STATUS = ? WHERE RECEPTA = 500 AND POZYCJA = ?", {T(st), Variant(p)});
        }
        s.recepty->ReceptyPacjentaOtworz(500);
        auto dm = s.Modul();
        for (const std::string& o : c.odpowiedzi)
            s.fake.Reply(o);
        // True even where an error stopped the work. What happened has to be read from the
        // counters, the error flag and the remarks.
        EXPECT_TRUE(dm->AnulowanieRecepty());
        EXPECT_EQ(dm->IloscPozycjiDoAnulowania(), c.doAnulowania);
        EXPECT_EQ(dm->IloscAnulowanych(), c.anulowanych);
        EXPECT_EQ(dm->IloscOstrzezen(), c.ostrzezen);
        EXPECT_EQ(dm->IloscBledow(), c.bledow);
        EXPECT_EQ(dm->Blad(), c.blad);
        EXPECT_EQ(s.P("P1_STATUS"), c.statusyPo);
        EXPECT_EQ(s.H("UWAGI"), c.uwagi);
        // One request for each item tried; items already dispensed, cancelled or blocked cause no
        // call.
        EXPECT_EQ(s.fake.Requests().size(), static_cast<std::size_t>(c.doAnulowania));
        EXPECT_EQ(s.dialogi, 0) << "the stored certificate signs";
        SprawdzZadania(s);
    }
}

// --- search ---------------------------------------------------------------------------------

TEST_F(WymianaTest, SearchFillsTheListAndSendsOnlyTheCriteriaGiven)
{
    Stanowisko s(1);
    auto dm = s.Modul();
    // One prescription dispensed twice. The second dispensing gives no amount, and the total of 7
    // is larger than the one row returned, so the count and the length of the list can be told
    // apart.
    const std::string wynik =
        "<wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy>"
        "<ns2:wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy><ns2:dataWystawieniaRecepty>2021-03-05T09:00:00Z</ns2:dataWystawieniaRecepty>"
        "<ns2:kluczRecepty>K1</ns2:kluczRecepty><ns2:nazwaPrzepisanegoLeku>Amlodipinum</ns2:nazwaPrzepisanegoLeku>"
        "<ns2:numerRecepty><ns3:extension>1</ns3:extension><ns3:root>2</ns3:root></ns2:numerRecepty>"
        "<ns2:rodzajLeku>RECEPTUROWY</ns2:rodzajLeku><ns2:statusMozliwosciRealizacjiRecepty>true</ns2:statusMozliwosciRealizacjiRecepty>"
        "<ns2:statusRecepty>CZESCIOWO_ZREALIZOWANA</ns2:statusRecepty><ns2:wielkoscOpakowania>28 tabl.</ns2:wielkoscOpakowania>"
        "<ns2:poziomOdplatnosciRecepty>30%</ns2:poziomOdplatnosciRecepty>"
        "<ns2:daneDokumentuRealizacjiRecepty><ns2:dataWystawieniaDokumentuRealizacji>2021-03-06T10:00:00Z</ns2:dataWystawieniaDokumentuRealizacji>"
        "<ns2:iloscLeku>1.5</ns2:iloscLeku><ns2:nazwaWydanegoLeku>Amlodipinum Teva</ns2:nazwaWydanegoLeku><ns2:wielkoscOpakowania>28 tabl.</ns2:wielkoscOpakowania></ns2:daneDokumentuRealizacjiRecepty>"
        "<ns2:daneDokumentuRealizacjiRecepty><ns2:dataWystawieniaDokumentuRealizacji>2021-03-07T10:00:00Z</ns2:dataWystawieniaDokumentuRealizacji>"
        "<ns2:nazwaWydanegoLeku>Amlodipinum</ns2:nazwaWydanegoLeku><ns2:wielkoscOpakowania>28 tabl.</ns2:wielkoscOpakowania></ns2:daneDokumentuRealizacjiRecepty>"
        "</ns2:wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy>"
        "<ns2:liczbaDokumentow>7</ns2:liczbaDokumentow></wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy>" +
        std::string(kSukces);
    s.fake.Reply(wynik);
    std::vector<WierszWykazuRecept> wykaz;
    int ilosc = -1;
    // Zero dates, an empty name and a status of -1 mean that the criterion is not used. The 2 is
    // the page, looked for in the request below.
    EXPECT_TRUE(dm->WyszukiwanieRecept(0, 0, "", -1, 2, wykaz, 25, ilosc));
    EXPECT_EQ(ilosc, 7);
    ASSERT_EQ(wykaz.size(), 1u);
    EXPECT_EQ(wykaz[0].Nazwa, "Amlodipinum");
    EXPECT_EQ(wykaz[0].Rodzaj, "Recepturowy");
    // Two fields make this text: the status and the flag that the prescription can still be
    // dispensed, which adds "do realizacji".
    EXPECT_EQ(wykaz[0].Status, "częściowo zrealizowana, do realizacji");
    EXPECT_EQ(wykaz[0].Ilosc, "1") << "no amount given";
    EXPECT_EQ(wykaz[0].Opakowanie, "28 tabl.");
    EXPECT_EQ(wykaz[0].Odplatnosc, "30%");
    // A line for each dispensing, joined by CR LF. The dates are turned to day first, 1.5 is shown
    // as 1,5, and the missing amount reads as 1.
    EXPECT_EQ(wykaz[0].Realizacja, "06-03-2021 --> wydano 1,5 opk. (28 tabl.) : Amlodipinum Teva\r\n"
                                   "07-03-2021 --> wydano 1 opk. (28 tabl.) : Amlodipinum");
    const std::string body = s.fake.Requests()[0].body;
    const std::size_t a = body.find("<rozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy");
    const std::size_t b = body.find("</rozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy>");
    ASSERT_NE(a, std::string::npos);
    // Only the criteria are searched, cut out from their start tag to their end tag, since the
    // same names could stand elsewhere in the envelope.
    const std::string kryteria = body.substr(a, b - a);
    EXPECT_EQ(kryteria.find("dataWystawienia"), std::string::npos);
    EXPECT_EQ(kryteria.find("nazwaLeku"), std::string::npos);
    EXPECT_EQ(kryteria.find("statusRecepty"), std::string::npos);
    EXPECT_NE(kryteria.find("<idUslugobiorcy"), std::string::npos);
    EXPECT_NE(kryteria.find("<numerStrony xmlns=\"http://csioz.gov.pl/p1/wspolne/mt/v20170510\">2</numerStrony>"),
              std::string::npos);

    // No result part: Ilosc 0 and nothing appended.
    s.fake.Reply(kSukces);
    wykaz.clear();
    // The same call with dates, name and status filled in. Status 2 goes out as ZREALIZOWANA.
    EXPECT_TRUE(dm->WyszukiwanieRecept(EncodeDate(2021, 1, 1), EncodeDate(2021, 3, 31), "Amlo", 2, 0, wykaz, 10, ilosc));
    // The variable still held 7 from the first call, so 0 shows that it is set even when the reply
    // has no result part.
    EXPECT_EQ(ilosc, 0);
    EXPECT_TRUE(wykaz.empty());
    const std::string body2 = s.fake.Requests()[1].body;
    EXPECT_NE(body2.find(">ZREALIZOWANA</statusRecepty>"), std::string::npos);
    EXPECT_NE(body2.find(">Amlo</nazwaLeku>"), std::string::npos);
    SprawdzZadania(s);
}

TEST_F(WymianaTest, SearchRefusesAPatientWithoutIdentifier)
{
    // A newborn known by the guardian's identifier only.
    Stanowisko s(1);
    s.r.db.Pacjent({{"PESEL", T("70010112345")}, {"IMIE", T("Piotr")}}, 1001);
    // The guardian has an identifier and the patient points to the guardian, yet the search needs
    // the patient's own. It has to refuse before any request goes out, or it could list another
    // person's prescriptions.
    s.r.db.Exec("UPDATE PACJENCI SET PESEL = NULL, UBEZPIECZYCIEL = 1001 WHERE KLUCZ = 1000");
    auto dm = s.Modul();
    dm->dmPacjenci.Pacjenci = &s.r.db.PacjentDataSet();
    std::vector<WierszWykazuRecept> wykaz;
    int ilosc = 0;
    try {
        dm->WyszukiwanieRecept(0, 0, "", -1, 0, wykaz, 10, ilosc);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak danych identyfikacyjnych pacjenta");
    }
    EXPECT_TRUE(s.fake.Requests().empty());
}

// --- settings and signing -------------------------------------------------------------------

TEST_F(WymianaTest, IncompleteSettingsStopTheCreation)
{
    struct Przypadek {
        const char* name;
        std::string sql;
        std::string tekst;
    };
    // A missing certificate and a missing password share one text, because neither is of use
    // without the other.
    const Przypadek przypadki[] = {
        {"no certificate", "UPDATE FIRMY SET P1_CERT_P1 = NULL", "Brak certyfikatu WS-Security lub hasła"},
        {"no password", "UPDATE FIRMY SET P1_HASLO = NULL", "Brak certyfikatu WS-Security lub hasła"},
        {"no TLS number", "UPDATE FIRMY SET P1_TLS_NUMER = NULL", "Brak numeru certyfikatu TLS"},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.name);
        Stanowisko s(1);
        // Done before the module is made: the settings are read at its creation, and that is where
        // the error has to come from.
        s.r.db.Exec(c.sql);
        try {
            s.Modul();
            FAIL() << "created";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.tekst);
        }
    }
}

TEST_F(WymianaTest, NeitherPhoneStopsTheOperationBeforeAnythingIsSent)
{
    Stanowisko s(1);
    s.r.db.Exec("UPDATE ZAKLADY SET TELEFON = NULL WHERE KLUCZ = 10");
    // Clears both of the doctor's numbers after the establishment's, so that there is none left to
    // fall back on.
    s.r.db.Exec("UPDATE OSOBY SET SLBTELEFON = NULL, ADRTELEFON = NULL WHERE KLUCZ = 100");
    auto dm = s.Modul();
    try {
        dm->WyslijRecepte();
        FAIL() << "sent";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak telefonu lekarza i zakładu");
    }
    EXPECT_TRUE(s.fake.Requests().empty());
    // The check comes before the moment of sending is stored, so the prescription stays unsent and
    // can be sent once a number is filled in.
    EXPECT_EQ(s.H("P1_WYSLANO"), "<null>");
}

TEST_F(WymianaTest, WithoutAFirmTheSettingsComeFromTheSystemRow)
{
    Stanowisko s(1, true, false);
    // The values are encrypted under the name of the table and column they are stored in, so the
    // strings here have to name SYSTEMU_DANE and not the firm's table.
    s.r.db.Exec("UPDATE SYSTEMU_DANE SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_TLS_NUMER = ?",
                {T(ProtectSecret(s.wss.pemBundle(kWssHaslo), "SYSTEMU_DANE.P1_CERT_P1", Key())),
                 T(ProtectSecret(kWssHaslo, "SYSTEMU_DANE.P1_HASLO", Key())), T("1092")});
    s.kontekst.OrgUnitOwner = 0;
    auto dm = s.Modul();
    // The date comes out of the certificate itself, so a value in this range of 190 to 210 days
    // shows that both secrets were decrypted and the password opened the certificate.
    EXPECT_GT(dm->CertWSSValidDate(), Now() + 190);
    EXPECT_LT(dm->CertWSSValidDate(), Now() + 210);
}

TEST_F(WymianaTest, WithoutAStoredCertificateTheDialogIsAskedOncePerPackage)
{
    Stanowisko s(5, false);
    auto dm = s.Modul();
    s.fake.Reply(Przyjety("PK1", "1", {{1, "K1"}, {2, "K2"}, {3, "K3"}, {4, "K4"}, {5, "K5"}}));
    EXPECT_TRUE(dm->WyslijRecepte()) << dm->OstatniBlad();
    // Five documents need five signatures, but the certificate chosen for the first is remembered
    // for the rest of the package. The dialog is therefore shown once.
    EXPECT_EQ(s.dialogi, 1);
    EXPECT_EQ(s.tytuly, std::vector<std::string>{"Pozycja recepty do podpisu"});
    // The remembered certificate must not outlast the operation, or a later package would be
    // signed without asking.
    EXPECT_FALSE(JestPamietanyCert()) << "forgotten at the end";
    SprawdzZadania(s);

    // A refused signature: nothing sent, nothing stored.
    auto u = s.Ustawienia();
    // Stands in for a user who closes the dialog: the callback returns false and no certificate is
    // chosen.
    u.podpis = [&s](const std::string& tytul, const std::string&) {
        s.tytuly.push_back(tytul);
        return false;
    };
    auto odmowa = s.Modul(std::move(u));
    try {
        odmowa->WyslijRecepte();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak/błąd podpisu");
    }
    EXPECT_FALSE(JestPamietanyCert()) << "forgotten after the error";
    // Still the one request of the first sending, and the key stored by it is untouched: the
    // refusal came before anything was sent or written.
    EXPECT_EQ(s.fake.Requests().size(), 1u);
    EXPECT_EQ(s.H("P1_KLUCZ"), "PK1");
}

TEST_F(WymianaTest, AStoredCertificateSignsFiveItemsWithoutTheDialog)
{
    Stanowisko s(5);
    auto dm = s.Modul();
    s.fake.Reply(Przyjety("PK1", "1", {{1, "K1"}, {2, "K2"}, {3, "K3"}, {4, "K4"}, {5, "K5"}}));
    EXPECT_TRUE(dm->WyslijRecepte()) << dm->OstatniBlad();
    EXPECT_EQ(s.dialogi, 0);
    EXPECT_EQ(Elementy(s.fake.Requests()[0].body, "tresc").size(), 5u);
    EXPECT_EQ(s.P("P1_KLUCZ"), "1=K1;2=K2;3=K3;4=K4;5=K5");
    SprawdzZadania(s);
}

// --- the envelope ----------------------------------------------------------------------------

TEST_F(WymianaTest, TheCallContextNamesTheEstablishment)
{
    struct Przypadek {
        const char* name;
        Row firma, zaklad;
        std::string ext;
    };
    // The three kinds of establishment all have to give the same extension: the firm's twelve
    // digits, a dash and 01. The number must not depend on NRJEDNOSTKI being filled in or on the
    // type of the firm.
    const Przypadek przypadki[] = {
        {"a cell with part VII", {}, {}, "000000012345-01"},
        {"an establishment without part VII", {}, {{"NRJEDNOSTKI", Variant()}}, "000000012345-01"},
        {"a practice", {{"TYP_SWD", T("PR")}}, {}, "000000012345-01"},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.name);
        Stanowisko s(1);
        for (const auto& [k, v] : c.firma)
            s.r.db.Exec("UPDATE FIRMY SET " + k + " = ? WHERE KLUCZ = 1", {v});
        for (const auto& [k, v] : c.zaklad)
            s.r.db.Exec("UPDATE ZAKLADY SET " + k + " = ? WHERE KLUCZ = 10", {v});
        auto dm = s.Modul();
        // An empty list of statuses is enough, since the call is made for the sake of its
        // envelope.
        s.fake.Reply(Statusy({}));
        dm->OdczytStatusow();
        const std::string body = s.fake.Requests().at(0).body;
        const std::string a = "<v201:atrybut nazwa=\"urn:csioz:p1:erecepta:kontekst:idMiejscaPracyOidExt\">";
        const std::size_t p = body.find(a);
        ASSERT_NE(p, std::string::npos) << body;
        // The text is cut at the attribute's start tag, so the first "wartosc" after it is this
        // attribute's value and not that of one standing earlier.
        EXPECT_EQ(Elementy(body.substr(p), "wartosc").front(), c.ext);
        const std::string r = "<v201:atrybut nazwa=\"urn:csioz:p1:erecepta:kontekst:idMiejscaPracyOidRoot\">";
        EXPECT_EQ(Elementy(body.substr(body.find(r)), "wartosc").front(), "2.16.840.1.113883.3.4424.2.3.2");
        SprawdzZadania(s);
    }
}

TEST_F(WymianaTest, EnvelopesMatchTheirGoldenText)
{
    Stanowisko s(2);
    // Keys with markup characters, which a real key need not have, so that the golden envelopes
    // also show the escaping.
    s.r.db.Exec("UPDATE NAGLOWEKRECEPTY SET P1_KLUCZ = 'PK<1>' WHERE KLUCZ = 500");
    s.r.db.Exec("UPDATE RECEPTY SET P1_KLUCZ = 'K&' || POZYCJA WHERE RECEPTA = 500");
    s.recepty->ReceptyPacjentaOtworz(500);
    // Goes to the first item before its number is read, since the field gives the value of the
    // current row.
    s.recepty->Recepty.First();
    const std::string numer = s.recepty->Recepty.FieldByName("P1_numer").AsString();
    auto dm = s.Modul();
    // The order of the calls is fixed, because the envelopes are picked by their index below. The
    // sending has to come after the status query and the cancellation, as it replaces the keys set
    // above.
    s.fake.Reply(Statusy({}));
    dm->OdczytStatusow();
    s.fake.Reply(Anulowano("", ""));
    s.fake.Reply(Anulowano("", ""));
    dm->AnulowanieRecepty();
    s.fake.Reply(Przyjety("PK1", "1", {{1, "K1"}, {2, "K2"}}));
    dm->WyslijRecepte();
    s.fake.Reply(Znalezione({{"KR1", "PK1"}}));
    s.fake.Reply(DaneDostepowe("PK1", "1", {{numer, "KR1"}}));
    dm->OdczytDanychPakietu();
    std::vector<WierszWykazuRecept> wykaz;
    int ilosc = 0;
    s.fake.Reply(kSukces);
    dm->WyszukiwanieRecept(EncodeDate(2021, 1, 1), EncodeDate(2021, 3, 31), "Amlo & <x>", 4, 1, wykaz, 10, ilosc);
    const auto seen = s.fake.Requests();
    // One status query, two cancellations, one sending, two calls for the reading and one search
    // make 7. Index 2 is the second cancellation, which differs from the first by its item and has
    // no golden file.
    ASSERT_EQ(seen.size(), 7u);
    const std::pair<std::size_t, const char*> koperty[] = {
        {0, "odczytPakietuRecept"},          {1, "zapisDokumentuAnulowaniaRecepty"},
        {3, "zapisPakietuRecept"},           {4, "wyszukanieReceptWystawiajacego"},
        {5, "odczytDanychDostepowychPakietuRecept"}, {6, "rozszerzoneWyszukiwanieReceptUslugobiorcy"},
    };
    for (const auto& [i, nazwa] : koperty) {
        SCOPED_TRACE(nazwa);
        EXPECT_EQ(seen[i].operation, nazwa);
        const std::string path = std::string(QEL_TEST_DATA_DIR) + "/koperta_" + nazwa + ".xml";
        if (std::getenv("QEL_P1_WRITE_GOLDEN") != nullptr)
            std::ofstream(path, std::ios::binary) << qel::test::ZlotaKoperta(seen[i].body, "\n\r");
        // Both sides go through the same preparation, so the golden file may be stored in a form
        // that is easier to read than the envelope as sent.
        EXPECT_EQ(qel::test::KopertaDoPorownania(seen[i].body), qel::test::KopertaDoPorownania(ReadFile(path)));
    }
    // Before signing every line ends with LF CR.
    const std::string koperta = dm->KopertaNiepodpisana("odczytPakietuRecept");
    // Looks for the wrong order of the pair. It also rules out empty lines, since LF CR LF CR has
    // a CR LF in its middle; the equal counts below then rule out a lone LF or CR.
    EXPECT_EQ(koperta.find("\r\n"), std::string::npos);
    EXPECT_EQ(koperta.substr(koperta.size() - 2), "\n\r");
    EXPECT_EQ(std::count(koperta.begin(), koperta.end(), '\n'), std::count(koperta.begin(), koperta.end(), '\r'));
    SprawdzZadania(s);
}

// --- the parties, the lock and the dumps -------------------------------------------------------

TEST_F(WymianaTest, AUserChangeReloadsTheParties)
{
    Stanowisko s(1);
    s.r.db.Osoba({{"KLUCZ", Variant(101)}, {"PESEL", T("80010100017")}, {"NAZWISKO", T("Nowa")},
                  {"SYMBOL", T("7654321")}});
    auto dm = s.Modul();
    s.fake.Reply(Statusy({}));
    dm->OdczytStatusow();
    // The user changes while the module stays open. The parties loaded for the first user must not
    // serve the second call, or it would go out in the wrong person's name.
    s.kontekst.UserKey = 101;
    s.fake.Reply(Statusy({}));
    dm->OdczytStatusow();
    const auto seen = s.fake.Requests();
    ASSERT_EQ(seen.size(), 2u);
    const std::string a = "<v201:atrybut nazwa=\"urn:csioz:p1:erecepta:kontekst:idUzytkownikaOidExt\">";
    const std::string pierwszy = Elementy(seen[0].body.substr(seen[0].body.find(a)), "wartosc").front();
    const std::string drugi = Elementy(seen[1].body.substr(seen[1].body.find(a)), "wartosc").front();
    EXPECT_NE(pierwszy, drugi);
    // The identifier in the call context is the new person's SYMBOL.
    EXPECT_EQ(drugi, "7654321");
}

// The engine's id of a connection: a session row names its attachment, and
// one whose attachment is gone is taken for a program that ended.
int IdPolaczenia(Connection& c)
{
    // Taken in a short read-only transaction that ends with the function, so no open transaction
    // is left on the connection.
    Transaction t(c, {TransactionMode::ReadOnly});
    return static_cast<int>(QueryValue(t, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").AsInteger());
}

TEST_F(WymianaTest, TwoWorkstationsCannotSendOnePrescriptionAtOnce)
{
    Stanowisko s(1);
    // The other workstation's session holds the prescription.
    auto inna = s.r.db.db->OpenAnother();
    const int idInnej = IdPolaczenia(*inna);
    // The session row comes first because the refusal names the holder by it: the text below ends
    // in the name given here.
    RegisterSession(*inna, SessionRow{200, Now(), idInnej, "KOWALSKA", "PC2", "DOZODOR", 10});
    // The resource is the table's name and the key of the prescription header, which is the name
    // the module locks as well. Another spelling here would let both send.
    ASSERT_TRUE(ResourceAssign(*inna, 200, idInnej, {"NAGLOWEKRECEPTY_500=1"}));
    auto u = s.Ustawienia();
    // The connection the lock is taken on. Together with the user and the id of the attachment it
    // tells the holder apart from the others.
    u.blokady = &s.r.db.db->Db();
    u.uzytkownik = 100;
    u.idPolaczenia = IdPolaczenia(s.r.db.db->Db());
    auto dm = s.Modul(std::move(u));
    try {
        dm->WyslijRecepte();
        FAIL() << "sent";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Dane zablokowane przez : KOWALSKA");
    }
    EXPECT_TRUE(s.fake.Requests().empty());
    ResourceRelease(*inna, 200, idInnej, {"NAGLOWEKRECEPTY_500"});
    s.fake.Reply(Przyjety("PK1", "1", {{1, "K1"}}));
    // The same module that was refused sends now, so the refusal left no state behind that would
    // block it.
    EXPECT_TRUE(dm->WyslijRecepte()) << dm->OstatniBlad();
    EXPECT_EQ(s.fake.Requests().size(), 1u);
    EXPECT_TRUE(ResourceHolders(*inna, "NAGLOWEKRECEPTY_500", idInnej).empty()) << "let go after the operation";
}

TEST_F(WymianaTest, TwoConnectionsSendingAtOnceGiveOnePackage)
{
    Stanowisko s;
    const int idPierwszego = IdPolaczenia(s.r.db.db->Db());
    // The first workstation needs a session row, since the second one's error has to name it.
    RegisterSession(s.r.db.db->Db(), SessionRow{100, Now(), idPierwszego, "KOWALSKI", "PC1", "DOZODOR", 10});
    auto u = s.Ustawienia();
    u.blokady = &s.r.db.db->Db();
    u.uzytkownik = 100;
    u.idPolaczenia = idPierwszego;
    auto pierwszy = s.Modul(std::move(u));
    // The other workstation: its own attachment, system module and prescription module.
    auto polaczenie = s.r.db.db->OpenAnother();
    // A full second workstation: the lock is worth testing only when nothing is shared but the
    // database and the service.
    TdmSystem system2(*polaczenie, WorkTransactionSource{});
    ReceptyContext rc;
    rc.Formats = &s.formats;
    TdmRecepty recepty2(system2, rc);
    recepty2.ReceptyPacjentaOtworz(500);
    auto u2 = s.Ustawienia();
    u2.blokady = polaczenie.get();
    u2.uzytkownik = 200;
    u2.idPolaczenia = IdPolaczenia(*polaczenie);
    auto drugi = std::make_unique<TdmE_recepta>(system2, std::move(u2));
    drugi->dmRecepty = &recepty2;
    TQelSqlProvider provider2(*polaczenie);
    TQelClientDataSet pacjenci2;
    pacjenci2.SetProvider(&provider2);
    pacjenci2.QuickExecSQL("SELECT * FROM PACJENCI WHERE KLUCZ = 1000");
    drugi->dmPacjenci.Pacjenci = &pacjenci2;

    // The reply is held back for 1500 ms and the second workstation asks after 700 ms, about the
    // middle of the wait. Much shorter times could let the first finish before the second asks.
    s.fake.Delay(std::chrono::milliseconds(1500));
    s.fake.Reply(Przyjety("PK1", "1", {{1, "K1"}}));
    bool wyslano = false;
    std::string bladPierwszego;
    std::thread watek([&] {
        try {
            wyslano = pierwszy->WyslijRecepte();
        } catch (const std::exception& e) {
            // The exception is kept as text, because it cannot leave the thread; it is compared
            // once the thread has ended.
            bladPierwszego = e.what();
        }
    });
    // The second asks while the first waits for P1.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    std::string bladDrugiego;
    try {
        drugi->WyslijRecepte();
    } catch (const Error& e) {
        bladDrugiego = e.what();
    }
    // The thread writes the two variables read below, so they may be looked at only after the
    // join.
    watek.join();
    EXPECT_EQ(bladPierwszego, "");
    EXPECT_TRUE(wyslano);
    EXPECT_EQ(bladDrugiego, "Dane zablokowane przez : KOWALSKI");
    EXPECT_EQ(s.fake.Requests().size(), 1u) << "P1 sees one package";
    EXPECT_EQ(s.H("P1_KLUCZ"), "PK1");
}

TEST_F(WymianaTest, NoCallInsideAnOpenWriteTransaction)
{
    Stanowisko s(1);
    auto dm = s.Modul();
    // A rollback can undo rows but cannot take a package back from P1, so the module has to refuse
    // while a write transaction is open. FAIL leaves the lambda here, not the test.
    s.system->RunTransaction([&] {
        try {
            dm->WyslijRecepte();
            FAIL() << "sent";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), kNieWysylanoWTransakcji);
        }
    });
    EXPECT_TRUE(s.fake.Requests().empty());
}

TEST_F(WymianaTest, TheDumpFolderHoldsTheLastCallOnly)
{
    struct Przypadek {
        const char* name;
        int mode;   // 0: missing
        bool dumps;
    };
    // The dumps hold patients' data, so the folder has to be there already and be closed to other
    // users. In the other two cases nothing is written, and the calls go on without an error.
    const Przypadek przypadki[] = {{"missing", 0, false}, {"open to others", 0755, false}, {"private", 0700, true}};
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.name);
        Stanowisko s(2);
        const fs::path dir = s.work.path() / "p1";
        if (c.mode != 0) {
            fs::create_directory(dir);
            ::chmod(dir.c_str(), static_cast<mode_t>(c.mode));
        }
        auto u = s.Ustawienia();
        u.zrzuty = ZrzutyP1(dir.string());
        auto dm = s.Modul(std::move(u));
        s.fake.Reply(Przyjety("PK1", "1", {{1, "K1"}, {2, "K2"}}));
        dm->WyslijRecepte();
        s.fake.Reply(Anulowano("", ""));
        s.fake.Reply(Anulowano("", ""));
        dm->AnulowanieRecepty();
        std::vector<std::string> pliki;
        // A folder that is not there counts as one without files, because iterating over it would
        // throw.
        if (fs::exists(dir))
            for (const auto& e : fs::directory_iterator(dir))
                pliki.push_back(e.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before the comparison.
        std::sort(pliki.begin(), pliki.end());
        if (!c.dumps) {
            EXPECT_TRUE(pliki.empty());
            continue;
        }
        // Prescriptions have a file for each item. The two cancellations share one name, as do the
        // three requests and the three responses, so the last one written remains.
        EXPECT_EQ(pliki, (std::vector<std::string>{"Anulowanie.xml", "Recepta_1.xml", "Recepta_2.xml", "Request.xml",
                                                   "Response.xml"}));
        const auto seen = s.fake.Requests();
        EXPECT_EQ(ReadFile((dir / "Request.xml").string()), seen.back().body);
        EXPECT_NE(ReadFile((dir / "Response.xml").string()).find("ZapisDokumentuAnulowaniaReceptyResponse"),
                  std::string::npos);
        // The items' XML columns come as one text, "1=...;2=...". Item 2 is the last, so its
        // document runs from behind ";2=" to the end, and the dump equals the column, that is the
        // document before signing.
        EXPECT_EQ(ReadFile((dir / "Recepta_2.xml").string()), s.P("XML").substr(s.P("XML").find(";2=") + 3));
        EXPECT_EQ(ReadFile((dir / "Request.xml").string()).find(kWssHaslo), std::string::npos);
        struct stat st {};
        ::stat((dir / "Request.xml").c_str(), &st);
        // The low nine bits are the permissions: reading and writing for the owner, nothing for
        // others.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

// --- texts ---------------------------------------------------------------------------------

TEST(WymianaTexts, ResultsAndRuleVerifications)
{
    WynikWeryfikacjiZbioruRegulMT w;
    w.wynikWeryfikacji = KodWynikuWeryfikacjiEnumMT::blad;
    // The three rules cover the shapes of the text: an error with a message and a place, a warning
    // without a place, and a positive result with neither.
    w.wynikWeryfikacjiReguly = {
        {"R1", KodWynikuWeryfikacjiEnumMT::blad, std::string("Brak dawki"), std::string("pozycja 1")},
        {"R2", KodWynikuWeryfikacjiEnumMT::ostrzezenie, std::string("Duża ilość"), std::nullopt},
        {"R3", KodWynikuWeryfikacjiEnumMT::pozytywny, std::nullopt, std::nullopt},
    };
    // The place follows the message after a comma, a space and a line break. The positive rule
    // adds its heading with no verdict behind it, which is why the text ends in "Poz. 1 -> ".
    EXPECT_EQ(TdmE_recepta::OpisWeryfikacji("Poz. 1", &w),
              "Poz. 1 -> BŁĄD:\nBrak dawki, \npozycja 1\nPoz. 1 -> OSTRZEŻENIE:\nDuża ilość\nPoz. 1 -> ");
    EXPECT_EQ(TdmE_recepta::OpisWeryfikacji("Poz. 1", nullptr), "");
    WeryfikowanaReceptaMT a{1, std::nullopt, w};
    WeryfikowanaReceptaMT b{2, std::nullopt, {}};
    // The number of the item in the package makes the heading "Poz. 1". The other item has no rule
    // results and adds nothing, not even a heading or an empty line.
    EXPECT_EQ(TdmE_recepta::OpisWeryfikacjiPakietu({b, a}),
              "Poz. 1 -> BŁĄD:\nBrak dawki, \npozycja 1\nPoz. 1 -> OSTRZEŻENIE:\nDuża ilość\nPoz. 1 -> ");
}

} // namespace
