// The end of a visit on an e-referral with the real P1 exchange against the
// loopback fake of the P1 e-referral service, on a database made by the
// updater's scripts: the completion reaches P1 and the order and its P1 row
// are written; with P1 down or without the P1 settings the user is asked
// "Wystąpiły błędy przy wysyłaniu do P1" with the reason and the order stays.
#include "ObslugaDozodoru.h"
#include "QelDates.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "RealizacjaP1.h"
#include "dE_skierowania.h"
#include "dOsoby.h"
#include "dSystem.h"
#include "support/FakeObslugaSkierowania.h"
#include "support/P1PartiesDatabase.h"
#include "support/SigningFixture.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::p1;

namespace {

// Ends visits made on an e-referral and checks the question asked, the request sent and the state
// the order is left in. The fixture seeds the parties, the encrypted signing and TLS settings and
// one open order, and fills the context passed to TestyZakonczeniaObslugi. Realizacja builds the
// exchange with a factory that reads the fixture's fields when it runs, so a test can change the
// service or the settings first. Scripted answers stand in for the user, and the previous
// interaction is restored after each call.
constexpr int kPatient = 1000, kOrder = 710;
const std::string kRoot = "2.16.840.1.113883.3.4424.2.7.1.22.12345.4.1";
constexpr const char* kExt = "0000123";

// A fixed 32-byte key, the same at each call, so the exchange can decrypt what SetUp encrypted.
// Byte i is i * 11 + 5 modulo 256: byte 0 is 5, byte 22 is 247 and byte 23, from 258, wraps to 2.
SecretKey Key()
{
    std::array<unsigned char, 32> b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i * 11 + 5);
    return SecretKey(b);
}

Variant T(const std::string& s) { return Variant(s); }

class RealizacjaP1Test : public ::testing::Test {
public:
    void SetUp() override
    {
        SetP1Wire(P1WireValues());
        db.Firma();
        db.Zaklad();
        db.Osoba();
        db.Pacjent();
        // 4242 in hexadecimal is 1092, the number written to P1_TLS_NUMER below; the two have to
        // agree.
        const auto tls = fake->Ca().IssueClient("Przychodnia TLS", 4242, "TlsHaslo1");
        // Key and certificate share one PEM file, in the directory that Realizacja passes as the
        // certificate store.
        store.file("tls.pem", tls.key + tls.cert);
        // Each secret is protected under the name of its own column, with the key that Realizacja
        // hands to the exchange. A different key here would leave the settings unreadable there.
        db.Exec("UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_HASLO_TLS = ?, P1_TLS_NUMER = ? WHERE KLUCZ = 1",
                {T(ProtectSecret(wss.pemBundle("WssHaslo1"), "FIRMY.P1_CERT_P1", Key())),
                 T(ProtectSecret("WssHaslo1", "FIRMY.P1_HASLO", Key())),
                 T(ProtectSecret("TlsHaslo1", "FIRMY.P1_HASLO_TLS", Key())), T("1092")});
        // The starting state is 'N' with P1_STATUS 'U_REALIZATORA'; the tests compare it with what
        // the call leaves. Root and extension are those that Referral gives for the visit.
        db.Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, SKR_ROOT, SKR_EXTENSION, P1_STATUS) "
                "VALUES (?, ?, 'T', 'N', ?, ?, 'U_REALIZATORA')",
                {Variant(kOrder), Variant(kPatient), T(kRoot), T(kExt)});
        system = std::make_unique<TdmSystem>(*db.session);
        // Kept as a string so that the address is still at hand once the fake is destroyed.
        host = fake->Host();
        k.system = system.get();
        k.uzytkownik = 100;
        k.nazwaUzytkownika = "Jan Kowalski";
        // A fixed clock, 18 December 2026 at 09:05, in place of the current time.
        k.teraz = [] { return EncodeDate(2026, 12, 18) + EncodeTime(9, 5, 0, 0); };
        kontekst = db.Context();
    }

    // The settings are put together inside the lambda, when an exchange module is wanted, not when
    // this is called. The lambda holds this, so the result must not outlive the fixture. With the
    // fake gone, the certificate file comes from the saved caFile.
    RealizacjaESkierowaniaP1 Realizacja()
    {
        return RealizacjaESkierowaniaP1([this] {
            UstawieniaWymianyP1 u;
            u.uslugi.Host = host;
            u.http.CaFile = fake ? fake->Ca().CaFile() : caFile;
            u.http.TimeoutMs = 5000;
            u.klucz = Key();
            u.magazyn.katalogCertyfikatow = store.path().string();
            u.kontekst = [this] { return kontekst; };
            return std::make_unique<TdmE_skierowania>(*system, u);
        });
    }

    StanWizytyDoZakonczenia Referral() const
    {
        StanWizytyDoZakonczenia s;
        s.pacjent = kPatient;
        s.kodKontynuacji = "1";
        s.skrRoot = kRoot;
        s.skrExtension = kExt;
        s.informacjaDlaKierujacego = "T";
        return s;
    }

    // Returns the first column as text, with NULL turned into an empty string. The queries used
    // here yield a row.
    std::string Value(const std::string& sql)
    {
        auto q = db.session->NewQuery();
        QuickExecSQL(*q, sql);
        return q->Fields(0).IsNull() ? std::string() : q->Fields(0).AsString();
    }

    qel::testing::Issued wss = [] {
        qel::testing::CertOptions o;
        o.cn = "Przychodnia WSS";
        return qel::testing::Issue(o, nullptr);
    }();
    std::unique_ptr<qel::test::FakeObslugaSkierowania> fake = std::make_unique<qel::test::FakeObslugaSkierowania>();
    std::string host, caFile;
    qel::testing::TempDir store;
    qel::test::P1PartiesDatabase db;
    // Declared after db because it is built on db's session; members are destroyed in reverse
    // order, so it goes before the session does.
    std::unique_ptr<TdmSystem> system;
    // Holds plain pointers to system and to the exchange of the running test, which sets p1 before
    // the call.
    KontekstZakonczenia k;
    P1Context kontekst;
};

// The expected question, word for word, with the program's own line break between its three lines.
const std::string kWyslac = std::string("Wizyta odbyła się na podstawie e-skierowania") + kMessageLineBreak +
                            "a nie wysłano do P1 informacji o zakończeniu jego realizacji." + kMessageLineBreak +
                            "Czy wysłać tę informację ?";

TEST_F(RealizacjaP1Test, TheCompletionReachesPOneAndTheOrderIsWritten)
{
    RealizacjaESkierowaniaP1 p1 = Realizacja();
    k.p1 = &p1;
    // One answer is enough: a completion that succeeds asks just whether to send.
    auto answers = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    auto before = SetUserInteraction(answers);
    EXPECT_TRUE(TestyZakonczeniaObslugi(k, {}, Referral()));
    SetUserInteraction(before);
    EXPECT_EQ(answers->questions, std::vector<std::string>{kWyslac});
    const auto seen = fake->Requests();
    // Fatal, as the lines below index the first request.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].operation, "zakonczenieRealizacjiSkierowania");
    EXPECT_EQ(seen[0].problems, std::vector<std::string>{}) << seen[0].body;
    EXPECT_NE(seen[0].body.find("<root xmlns=\"http://csioz.gov.pl/p1/wspolne/mt/v20180509\">" + kRoot + "</root>"),
              std::string::npos)
        << "the root given back its branch";
    // Cuts the comment out of the request, from its opening words to the closing tag, so the
    // comparison also fails on text added behind the expected sentences.
    const std::size_t a = seen[0].body.find("Zakończenie realizacji skierowania");
    ASSERT_NE(a, std::string::npos);
    EXPECT_EQ(seen[0].body.substr(a, seen[0].body.find("</trescKomentarza>", a) - a),
              "Zakończenie realizacji skierowania\n\nWydano informację dla lekarza kierującego");
    // From N/U_REALIZATORA the order moves to W/ZREALIZOWANE, together with one 'ZRZ' row in
    // SKIEROWANIA_P1.
    EXPECT_EQ(Value("SELECT STAN || '/' || P1_STATUS FROM ZLECENIA WHERE KLUCZ = 710"), "W/ZREALIZOWANE");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SKIEROWANIA_P1 WHERE ZLECENIE = 710 AND OPERACJA = 'ZRZ'"), "1");
}

TEST_F(RealizacjaP1Test, WithPOneDownOrWithoutSettingsTheUserIsToldTheReason)
{
    // Both cases run on one fixture without a new SetUp, so changes add up: the service is already
    // gone when the second case clears the certificate. The second still reports the missing
    // certificate, not the connection.
    struct Przypadek {
        const char* name;
        std::function<void(RealizacjaP1Test&)> przygotuj;
        std::string powod;   // the reason's beginning
    };
    const Przypadek przypadki[] = {
        {"P1 down",
         [](RealizacjaP1Test& t) {
             // Saved before the reset, since Realizacja can no longer ask the fake for it
             // afterwards.
             t.caFile = t.fake->Ca().CaFile();
             t.fake.reset();
         },
         ""},
        {"no settings", [](RealizacjaP1Test& t) { t.db.Exec("UPDATE FIRMY SET P1_CERT_P1 = NULL"); },
         "Brak certyfikatu WS-Security lub hasła"},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.name);
        c.przygotuj(*this);
        RealizacjaESkierowaniaP1 p1 = Realizacja();
        k.p1 = &p1;
        // Yes to sending, then No to ending the visit in spite of the error; the No makes the call
        // return false.
        auto answers = std::make_shared<ScriptedInteraction>(std::vector<bool>{true, false});
        auto before = SetUserInteraction(answers);
        EXPECT_FALSE(TestyZakonczeniaObslugi(k, {}, Referral()));
        SetUserInteraction(before);
        ASSERT_EQ(answers->questions.size(), 2u);
        // The second question is a fixed first line, the reason and a fixed last line. Both ends
        // are checked first, and what remains between them is the reason.
        const std::string& q = answers->questions[1];
        const std::string first = std::string("Wystąpiły błędy przy wysyłaniu do P1") + kMessageLineBreak;
        const std::string last = std::string(kMessageLineBreak) + "Czy zakończyć obsługę wizyty ?";
        ASSERT_EQ(q.substr(0, first.size()), first);
        // Strictly greater, so the reason has at least one character and the length computed below
        // cannot wrap round.
        ASSERT_GT(q.size(), first.size() + last.size());
        EXPECT_EQ(q.substr(q.size() - last.size()), last);
        const std::string powod = q.substr(first.size(), q.size() - first.size() - last.size());
        EXPECT_FALSE(powod.empty());
        // An empty c.powod matches whatever the reason is, so "P1 down" asks just for a non-empty
        // one, while "no settings" fixes its beginning.
        EXPECT_EQ(powod.substr(0, c.powod.size()), c.powod);
        // The order is untouched after each case, so the second one starts from the same row as
        // the first.
        EXPECT_EQ(Value("SELECT STAN || '/' || P1_STATUS FROM ZLECENIA WHERE KLUCZ = 710"), "N/U_REALIZATORA");
    }
}

} // namespace
