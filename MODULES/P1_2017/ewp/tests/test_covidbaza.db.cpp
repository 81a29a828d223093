// The COVID test-order client on a database made by the updater's scripts:
// the certificates of the owner firm and the identity of the firm, the unit
// and the user reach the token endpoint as the assertion's claims.
#include "QelSecret.h"
#include "dCovid.h"
#include "support/FakeEwp.h"
#include "support/FakeP1Edm.h"
#include "support/P1PartiesDatabase.h"

#include <gtest/gtest.h>
#include <openssl/rand.h>

#include <array>
#include <fstream>
#include <iterator>

using namespace qel;
using namespace qel::p1;
using qel::test::FakeEwp;
using qel::test::P1PartiesDatabase;
using qel::test::Row;
using qel::test::TestCa;

namespace {

SecretKey NowyKlucz()
{
    std::array<unsigned char, 32> b{};
    RAND_bytes(b.data(), static_cast<int>(b.size()));
    return SecretKey(b);
}

std::string Plik(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(CovidDb, TheClaimsOfTheFirmTheUnitAndTheUser)
{
    P1PartiesDatabase db;
    SecretKey klucz = NowyKlucz();
    TestCa ca;
    qel::test::RsaPem wss = qel::test::NewRsaCertificate("Przychodnia WSS", "Haslo-WSS");
    TestCa::ClientPem tls = ca.IssueClient("Przychodnia TLS", 0x4242, "Haslo-TLS");
    FakeEwp fake{ca, wss.cert};
    db.Firma({{"P1_CERT_P1", Variant(wss.key + wss.cert)},
              {"P1_HASLO", Variant(ProtectSecret("Haslo-WSS", "FIRMY.P1_HASLO", klucz))},
              {"P1_CERT_TLS", Variant(tls.key + tls.cert)},
              // Empty: the TLS key opens with the WS-Security password.
              {"P1_HASLO_TLS", Variant(std::string())}});
    db.Zaklad();
    db.Osoba();
    const TestCa::ClientPem tlsWss = ca.IssueClient("Przychodnia TLS", 0x4343, "Haslo-WSS");
    db.Exec("UPDATE FIRMY SET P1_CERT_TLS = ? WHERE KLUCZ = 1", {Variant(tlsWss.key + tlsWss.cert)});
    const std::string entity = "2.16.840.1.113883.3.4424.2.3.1:000000012345";
    const std::string practice = "2.16.840.1.113883.3.4424.2.4.71:000000012345";
    struct Case {
        const char* name;
        Row firm, unit;
        std::string iss, tail;   // the claims after "user_role"
    } cases[] = {
        {"PL with Regon14 and both codes", {}, {}, entity,
         R"("regonZakladu":"01234567800012","kodJednostki":"01","kodKomorki":"003")"},
        {"PL without Regon14", {{"REGON14", Variant(std::string())}}, {}, entity,
         R"("regonZakladu":"01234567800000","kodJednostki":"01","kodKomorki":"003")"},
        {"an empty Typ_swd", {{"TYP_SWD", Variant(std::string())}}, {}, entity,
         R"("regonZakladu":"01234567800012","kodJednostki":"01","kodKomorki":"003")"},
        {"a unit with only NrJednostki", {}, {{"JEDNOSTKA", Variant(std::string())}}, entity,
         R"("regonZakladu":"01234567800012","kodKomorki":"003")"},
        {"a practice", {{"TYP_SWD", Variant("LEK")}}, {}, practice, R"("nrKsiegiRejestrowej":"000000012345")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.Exec("UPDATE FIRMY SET TYP_SWD = 'PL', REGON = '012345678', REGON14 = '01234567800012', "
                "KSIEGA_REJESTROWA = '000000012345', IZBA_LEKARSKA = '2.16.840.1.113883.3.4424.2.4.71' WHERE KLUCZ = 1");
        db.Exec("UPDATE ZAKLADY SET JEDNOSTKA = '01', NRJEDNOSTKI = '003' WHERE KLUCZ = 10");
        for (const auto& [col, val] : c.firm)
            db.Exec("UPDATE FIRMY SET " + col + " = ? WHERE KLUCZ = 1", {val});
        for (const auto& [col, val] : c.unit)
            db.Exec("UPDATE ZAKLADY SET " + col + " = ? WHERE KLUCZ = 10", {val});
        UstawieniaCovid u;
        u.Host = fake.Host();
        u.Http.CaPem = Plik(ca.CaFile());
        TdmCovid::Srodowisko s = TdmCovid::ZBazy(db.Context(), klucz, u);
        const std::time_t teraz = 1900000000;
        s.Zegar = [teraz] { return teraz; };
        fake.clock = [teraz] { return teraz; };
        TdmCovid m(s);
        ASSERT_TRUE(m.GenerujTokenJWT()) << m.LastError() << " " << fake.LastRefusal();
        EXPECT_EQ(fake.Requests().back().clientSerial, 0x4343);
        const TozsamoscP1& t = m.Tozsamosc();
        EXPECT_EQ(fake.LastClaims().dump(),
                  R"({"iss":")" + c.iss + R"(","sub":")" + c.iss + R"(","aud":"https://ezdrowie.gov.pl/token","jti":")" +
                      m.Uuid() + R"(","exp":1900000060,"user_id":")" + t.IdUzytkownika + R"(","user_role":")" +
                      t.RolaBiznesowa + R"(",)" + c.tail + "}");
    }
}
