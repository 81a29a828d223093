// Access authorisation requests on the embedded database against the
// loopback fake of the P1 authorisation service: filing and confirming a
// request, the failures recorded in the row, the IKP account check, and the
// PIN nowhere but in the one request that carries it.
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelSecret.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dDataBase.h"
#include "dE_autoryzacja.h"
#include "dSystem.h"
#include "support/FakeUslugiZgod.h"
#include "support/P1PartiesDatabase.h"
#include "support/SigningFixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace qel;
using namespace qel::p1;
using qel::test::FakeUslugiZgod;
using qel::test::P1PartiesDatabase;

namespace {

namespace fs = std::filesystem;

// A fixed key, so that what the fixture encrypts can be decrypted with the key handed over in
// Ustawienia(). The bytes run 11, 14, 17 and so on up to 31 * 3 + 11 = 104, which stays within one
// byte.
SecretKey Key()
{
    std::array<unsigned char, 32> b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i * 3 + 11);
    return SecretKey(b);
}

const std::string kPin = "7305";

// The order of the members matters: the fake service is built from the certificate of wss, and
// system works on the session of db. Destruction runs in reverse, so system goes before the
// database it uses.
struct Stanowisko {
    qel::testing::Issued wss = [] {
        qel::testing::CertOptions o;
        o.cn = "Przychodnia WSS";
        return qel::testing::Issue(o, nullptr);
    }();
    FakeUslugiZgod fake{wss.certPem()};
    qel::testing::TempDir store, dumps;
    P1PartiesDatabase db;
    std::unique_ptr<TdmSystem> system;

    // With false the FIRMY row is left without certificates and passwords, which is the state the
    // account check answers with -1.
    explicit Stanowisko(bool ustawienia = true)
    {
        db.Firma();
        db.Zaklad();
        db.Osoba();
        db.Pacjent();
        if (ustawienia) {
            // The serial 4343 is checked again in the requests the fake receives, proving that
            // this client certificate was the one presented.
            const auto tls = fake.Ca().IssueClient("Przychodnia TLS", 4343, "TlsHaslo1");
            // Key and certificate go into one file in the folder that Ustawienia() names as the
            // certificate store.
            store.file("tls.pem", tls.key + tls.cert);
            // Each secret is protected under the name of its own column and with the same Key().
            // The number "10F7" is the client certificate's serial in hexadecimal: 0x10F7 = 4343,
            // so it has to change together with the serial above.
            db.Exec("UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_HASLO_TLS = ?, P1_TLS_NUMER = ? WHERE KLUCZ = 1",
                    {Variant(ProtectSecret(wss.pemBundle("WssHaslo1"), "FIRMY.P1_CERT_P1", Key())),
                     Variant(ProtectSecret("WssHaslo1", "FIRMY.P1_HASLO", Key())),
                     Variant(ProtectSecret("TlsHaslo1", "FIRMY.P1_HASLO_TLS", Key())), Variant(std::string("10F7"))});
        }
        ::chmod(dumps.path().c_str(), 0700);
        system = std::make_unique<TdmSystem>(*db.session);
    }

    // Directs the client to the loopback fake and makes it trust the fake's own authority. The key
    // must be the one the constructor protected the FIRMY secrets with.
    UstawieniaKlientaZgodP1 Ustawienia()
    {
        UstawieniaKlientaZgodP1 u;
        u.uslugi.Host = fake.Host();
        u.http.CaFile = fake.Ca().CaFile();
        u.http.TimeoutMs = 10000;
        u.klucz = Key();
        u.magazyn.katalogCertyfikatow = store.path().string();
        u.zrzuty = ZrzutyP1(dumps.path().string());
        return u;
    }

    // The module receives a pointer to the patient data set of the fixture, so it must not outlive
    // the fixture; the tests declare it after s for that reason.
    std::unique_ptr<TdmE_autoryzacja> Modul()
    {
        auto dm = std::make_unique<TdmE_autoryzacja>(*system, db.Context(), Ustawienia());
        dm->dmPacjenci.Pacjenci = &db.PacjentDataSet();
        return dm;
    }

    // Reads the newest row, the one with the highest KLUCZ, and joins its fields with "|". An
    // empty last field leaves a trailing bar, so "1|T|" means stage 1, correct, no error text.
    std::string Row(const std::string& columns)
    {
        auto q = db.session->NewQuery();
        QuickExecSQL(*q, "SELECT " + columns + " FROM AUTORYZACJE_PACJENTA ORDER BY KLUCZ DESC");
        std::string out;
        for (int i = 0; i < q->FieldCount(); ++i)
            out += (i ? "|" : "") + q->Fields(i).AsString();
        return out;
    }

    // Every file of the dump folder and every stored text: none holds the PIN.
    void NoPinStored()
    {
        for (const auto& f : fs::directory_iterator(dumps.path())) {
            std::ifstream in(f.path(), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            // The PIN's four digits may well turn up inside a digest or a signature value;
            // what must never be there is the PIN as a value of its own.
            EXPECT_EQ(s.str().find(">" + kPin + "<"), std::string::npos) << f.path();
            // The quoted form covers a PIN written as an attribute value, the line before covers
            // element text.
            EXPECT_EQ(s.str().find("\"" + kPin + "\""), std::string::npos) << f.path();
            struct stat st{};
            ::stat(f.path().c_str(), &st);
            // The mask drops the file type bits and leaves the permissions: the dump may be read
            // and written by its owner alone.
            EXPECT_EQ(st.st_mode & 0777, 0600u) << f.path();
        }
        // Counts the rows that would betray the PIN: any value in the PIN column, or the digits
        // anywhere in the error text or the request identifier. Zero is the one accepted result.
        auto q = db.session->NewQuery();
        QuickExecSQL(*q, "SELECT COUNT(*) FROM AUTORYZACJE_PACJENTA WHERE PIN IS NOT NULL OR BLAD CONTAINING ? "
                         "OR ID_WNIOSKU CONTAINING ?",
                     "", {Variant(kPin), Variant(kPin)});
        EXPECT_EQ(q->Fields(0).AsInteger(), 0);
    }
};

// Opens the reply of both authorisation operations up to the identifier; each test adds the
// identifier and the two closing tags.
const std::string kIdW = "<wynik><ns2:idWniosku xmlns:ns2=\"http://csioz.gov.pl/p1/uprawnienia/mt/v20180914\">";

} // namespace

// Follows one request through both stages on the same row: filing leaves ETAP 0, confirming moves
// it to 1. Each reply is set on the fake before the call that consumes it.
TEST(TdmE_autoryzacja, ARequestFiledAndConfirmedWithThePin)
{
    Stanowisko s;
    auto dm = s.Modul();
    s.fake.Reply(kIdW + "W-77</ns2:idWniosku></wynik>");
    ASSERT_TRUE(dm->ZlozWniosek(0)) << dm->OstatniBlad();
    // AUTORYZUJE and PACJENT hold the same key, 1000: with the argument 0 the patient is also the
    // person who authorises.
    EXPECT_EQ(s.Row("ETAP, POPRAWNE, ID_WNIOSKU, AUTORYZUJE, OSOBA, PACJENT"), "0|T|W-77|1000|100|1000");
    EXPECT_EQ(dm->Autoryzacje.FieldByName("Opis").AsString(), "Zlecenie autoryzacji przyjęte");

    // No PIN: nothing is sent.
    try {
        // The missing PIN has to be noticed before any traffic, hence the request count of 1
        // checked after the exception.
        dm->AutoryzujWniosek(0);
        ADD_FAILURE() << "no exception";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak identyfikatora wniosku lub PIN-u");
    }
    EXPECT_EQ(s.fake.Requests().size(), 1u);

    dm->UstawPin(kPin);
    s.fake.Reply(kIdW + "W-77</ns2:idWniosku></wynik>");
    ASSERT_TRUE(dm->AutoryzujWniosek(0)) << dm->OstatniBlad();
    EXPECT_EQ(s.Row("ETAP, POPRAWNE, BLAD"), "1|T|");
    EXPECT_EQ(dm->Autoryzacje.FieldByName("Opis").AsString(), "Autoryzacja zatwierdzona");
    const auto seen = s.fake.Requests();
    // Stops the test if the count differs, because seen[1] is read below.
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& r : seen) {
        EXPECT_EQ(r.problems, std::vector<std::string>{}) << r.operation;
        EXPECT_EQ(r.clientSerial, 4343);
    }
    EXPECT_EQ(seen[1].operation, kOpAutoryzujWniosek);
    // The real PIN must reach the service; masking applies to the dump and not to the message
    // sent.
    EXPECT_NE(seen[1].body.find(">" + kPin + "</kodAutoryzacji>"), std::string::npos);
    // The dump of the confirmation shows asterisks where the PIN was.
    std::ifstream in(s.dumps.path() / (std::string(kOpAutoryzujWniosek) + "Request.xml"), std::ios::binary);
    std::stringstream dump;
    dump << in.rdbuf();
    EXPECT_NE(dump.str().find(">****</kodAutoryzacji>"), std::string::npos);
    s.NoPinStored();

    // The PIN served its call: a second confirmation asks for it again.
    EXPECT_THROW(dm->AutoryzujWniosek(0), Error);
}

// Runs several confirmations against one filed request, so each outcome has to overwrite what the
// previous one left in the row. The PIN is set anew before each attempt because a call uses it up.
TEST(TdmE_autoryzacja, FailedConfirmationsAreRecordedInTheRow)
{
    Stanowisko s;
    auto dm = s.Modul();
    s.fake.Reply(kIdW + "W-1</ns2:idWniosku></wynik>");
    ASSERT_TRUE(dm->ZlozWniosek(0));
    // Another request identifier in the reply.
    dm->UstawPin(kPin);
    // The row holds W-1 and the reply names W-2. The exchange itself succeeded, so the method
    // returns true, yet the row is marked N: the return value alone does not tell whether access
    // was authorised.
    s.fake.Reply(kIdW + "W-2</ns2:idWniosku></wynik>");
    EXPECT_TRUE(dm->AutoryzujWniosek(0));
    EXPECT_EQ(s.Row("ETAP, POPRAWNE, BLAD"), "1|N|Brak autoryzacji");
    // A fault of 60 characters is cut to 50 in the row; the whole text is the last error.
    const std::string text60 = "Błąd autoryzacji osoby wskazanej do autoryzacji wniosku 123";
    // Characters are counted, not bytes, since the Polish letters take two bytes each in UTF-8.
    // The guard pins the length at 59, so that the added "4" makes exactly 60 and the cut to 50 is
    // a real one.
    ASSERT_EQ(CharCount(text60), 59u);
    const std::string fault = text60 + "4";
    dm->UstawPin(kPin);
    s.fake.Fault("Blad", "urn:csioz:p1:kodBleduMajor:bladAutoryzacjiWniosku", fault, "ns6");
    EXPECT_FALSE(dm->AutoryzujWniosek(0));
    EXPECT_EQ(dm->OstatniBlad(), fault);
    EXPECT_EQ(s.Row("ETAP, POPRAWNE, BLAD"), "1|N|" + LeftChars(fault, 50));
    // A later success sets the row right again.
    dm->UstawPin(kPin);
    s.fake.Reply(kIdW + "W-1</ns2:idWniosku></wynik>");
    EXPECT_TRUE(dm->AutoryzujWniosek(0));
    EXPECT_EQ(s.Row("ETAP, POPRAWNE, BLAD"), "1|T|");
    s.NoPinStored();
    // A failed filing stores no row.
    s.fake.Fault("Blad", "urn:csioz:p1:kodBleduMajor:bladWewnetrzny", "Nie", "x");
    EXPECT_FALSE(dm->ZlozWniosek(0));
    EXPECT_EQ(dm->OstatniBlad(), "Nie");
    auto q = s.db.session->NewQuery();
    QuickExecSQL(*q, "SELECT COUNT(*) FROM AUTORYZACJE_PACJENTA");
    // The one row is that of the first filing; the three confirmations changed it and the refused
    // filing added none.
    EXPECT_EQ(q->Fields(0).AsInteger(), 1);
}

// The result has three values: 1 for an account, 0 for none, and -1 when the firm's settings are
// absent.
TEST(TdmE_autoryzacja, TheIkpAccountCheck)
{
    {
        Stanowisko s(false);
        EXPECT_EQ(SprawdzKontoIKP(*s.system, s.db.Context(), s.Ustawienia(), {&s.db.PacjentDataSet(), nullptr}), -1);
    }
    Stanowisko s;
    const std::string ok = "<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>";
    // Only the account flag varies. E-mail stays true and SMS false, so a reader that picked the
    // wrong flag would fail one of the two cases below.
    auto kanaly = [](const char* ikp) {
        return std::string("<kanalyKomunikacjiUslugobiorcy><ns3:czyPowiadomieniaEmail>true</ns3:czyPowiadomieniaEmail>"
                           "<ns3:czyPowiadomieniaSMS>false</ns3:czyPowiadomieniaSMS><ns3:czyKontoIKP>") +
               ikp + "</ns3:czyKontoIKP></kanalyKomunikacjiUslugobiorcy>";
    };
    s.fake.Reply(kanaly("true") + ok);
    EXPECT_EQ(SprawdzKontoIKP(*s.system, s.db.Context(), s.Ustawienia(), {&s.db.PacjentDataSet(), nullptr}), 1);
    s.fake.Reply(kanaly("false") + ok);
    EXPECT_EQ(SprawdzKontoIKP(*s.system, s.db.Context(), s.Ustawienia(), {&s.db.PacjentDataSet(), nullptr}), 0);
    s.fake.Fault("Blad", "urn:csioz:p1:kodBleduMajor:bladWewnetrzny", "Nie", "ns6");
    // A fault gives the same 0 as a reply without an account, so the caller cannot tell the two
    // apart by this value.
    EXPECT_EQ(SprawdzKontoIKP(*s.system, s.db.Context(), s.Ustawienia(), {&s.db.PacjentDataSet(), nullptr}), 0);
    // A guardian without identifiers: nothing is sent.
    auto dm = s.Modul();
    bool a = true, b = true, c = true;
    try {
        // The last argument, 1, asks for the guardian instead of the patient, and the fixture
        // supplies no identifiers for one.
        dm->KanalyKomPacjenta(a, b, c, 1);
        ADD_FAILURE() << "no exception";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak danych identyfikacyjnych opiekuna");
    }
    // The three requests are the two replies and the fault above. The refused guardian call adds
    // none, and the first fixture had a fake of its own.
    EXPECT_EQ(s.fake.Requests().size(), 3u);
    for (const auto& r : s.fake.Requests())
        EXPECT_EQ(r.problems, std::vector<std::string>{});
}
