// What the COVID dialog sends about its patient, and the search, the
// registration and the order query against the loopback service.
#include "QelErrors.h"
#include "oCovidPacjent.h"
#include "support/FakeEwp.h"
#include "support/FakeP1Edm.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace qel;
using namespace qel::p1;
using qel::test::FakeEwp;
using qel::test::TestCa;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Failure(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

PacjentCovid Kowalski()
{
    PacjentCovid p;
    p.Pesel = "85010112345";
    p.Dowod = "ABC123456";
    p.TypDowodu = "1";
    p.Imie = "Jan";
    p.Nazwisko = "Kowalski";
    p.AdrKodTeryt = "1465011";
    p.AdrKodMiasta = "0918123";
    p.AdrUlica = "Marszałkowska";
    p.AdrDom = "10";
    p.AdrLokal = "";
    p.Telefon = "601234567";
    return p;
}

struct Usluga {
    TestCa ca;
    qel::test::RsaPem wss = qel::test::NewRsaCertificate("Przychodnia WSS", "Haslo-WSS");
    FakeEwp fake{ca, wss.cert};
    TestCa::ClientPem tls = ca.IssueClient("Przychodnia TLS", 0x4242, "Haslo-TLS");

    TdmCovid::Srodowisko Srodowisko()
    {
        TdmCovid::Srodowisko s;
        s.Ustawienia.Host = fake.Host();
        s.Ustawienia.Http.CaPem = ReadFile(ca.CaFile());
        s.Certyfikaty = [this](CertyfikatyEdm& c) {
            c.PemWss = wss.key + wss.cert;
            c.HasloWss = "Haslo-WSS";
            c.PemTlsCaly = tls.key + tls.cert;
            c.HasloTls = "Haslo-TLS";
        };
        s.Tozsamosc = [] {
            TozsamoscP1 t;
            t.IdPodmiotu = "2.16.840.1.113883.3.4424.2.3.1:000000012345";
            t.IdUzytkownika = "2.16.840.1.113883.3.4424.1.6.2:1234567";
            t.RolaBiznesowa = "LEK";
            t.Regon14 = "01234567800012";
            t.KodKomorki = "003";
            return t;
        };
        return s;
    }
};

} // namespace

TEST(CovidPacjent, TheIdentificationObject)
{
    PacjentCovid bezPesel = Kowalski();
    bezPesel.Pesel.clear();
    PacjentCovid paszport = bezPesel;
    paszport.TypDowodu = "2";
    PacjentCovid innyDokument = bezPesel;
    innyDokument.TypDowodu = "3";
    PacjentCovid nic;
    struct Case {
        const char* name;
        PacjentCovid p;
        std::string result;
    } cases[] = {
        {"a PESEL", Kowalski(), R"({"identyfikator":"85010112345","typ":"PESEL"})"},
        {"an identity card", bezPesel, R"({"identyfikator":"ABC123456","typ":"INNY"})"},
        {"a passport", paszport, R"({"identyfikator":"ABC123456","typ":"INNY"})"},
        {"another document", innyDokument, kBrakPeselDowodPaszport},
        {"nothing", nic, kBrakPeselDowodPaszport},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string got;
        try {
            got = IdentyfikacjaCovid(c.p).dump();
        } catch (const std::exception& e) {
            got = e.what();
        }
        EXPECT_EQ(got, c.result);
    }
}

TEST(CovidPacjent, ThePersonObjectAsSent)
{
    PacjentCovid bezPesel = Kowalski();
    bezPesel.Pesel.clear();
    bezPesel.AdrPanstwo = "DE";
    bezPesel.Telefon = "+49301234567";
    PacjentCovid zamieszkanie = Kowalski();
    zamieszkanie.MszKodTeryt = "0264011";
    zamieszkanie.MszKodMiasta = "0986283";
    zamieszkanie.MszUlica = "Świdnicka";
    zamieszkanie.MszDom = "5";
    zamieszkanie.MszLokal = "2";
    PacjentCovid bezTeryt = Kowalski();
    bezTeryt.AdrKodTeryt.clear();
    PacjentCovid bezTelefonu = Kowalski();
    bezTelefonu.Telefon.clear();
    struct Case {
        const char* name;
        PacjentCovid p;
        std::string result;
    } cases[] = {
        {"with PESEL, the address, Polska, +48", Kowalski(),
         R"({"imie":"Jan","nazwisko":"Kowalski","pesel":"85010112345","nrTelefonu":"+48601234567",)"
         R"("obywatelstwo":"Polska","idZawodMedyczny":"5","id_wojewodztwo":"14","id_powiat":"65","id_gmina":"01",)"
         R"("id_miejscowosc":"0918123","ulica":"Marszałkowska","nrDomu":"10"})"},
        {"without PESEL, a country, a foreign phone", bezPesel,
         R"({"imie":"Jan","nazwisko":"Kowalski","nrTelefonu":"+49301234567","nrDokumentu":"ABC123456",)"
         R"("obywatelstwo":"DE","idZawodMedyczny":"5","id_wojewodztwo":"14","id_powiat":"65","id_gmina":"01",)"
         R"("id_miejscowosc":"0918123","ulica":"Marszałkowska","nrDomu":"10"})"},
        {"the place of residence before the address", zamieszkanie,
         R"({"imie":"Jan","nazwisko":"Kowalski","pesel":"85010112345","nrTelefonu":"+48601234567",)"
         R"("obywatelstwo":"Polska","idZawodMedyczny":"5","id_wojewodztwo":"02","id_powiat":"64","id_gmina":"01",)"
         R"("id_miejscowosc":"0986283","ulica":"Świdnicka","nrDomu":"5","nrLokalu":"2"})"},
        {"no territorial code", bezTeryt, kBrakKoduTerytorialnego},
        {"no phone", bezTelefonu, kBrakTelefonu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string got;
        try {
            got = DanePacjentaCovid(c.p).dump();
        } catch (const std::exception& e) {
            got = e.what();
        }
        EXPECT_EQ(got, c.result);
    }
}

TEST(CovidPacjent, AKnownPatientIsFoundAndAnUnknownOneRegistered)
{
    Usluga u;
    TdmCovid covid(u.Srodowisko());
    TobjCovidPacjent obj(covid);
    // 404: registered without a message, the new identifier kept.
    EXPECT_EQ(obj.Wyszukaj(Kowalski()), "");
    ASSERT_EQ(u.fake.Registered().size(), 1u);
    EXPECT_EQ(u.fake.Registered()[0].dump(), DanePacjentaCovid(Kowalski()).dump());
    EXPECT_EQ(obj.IdPacjenta(), 1000);
    // Now known.
    EXPECT_EQ(obj.Wyszukaj(Kowalski()), kPacjentWyszukany);
    EXPECT_EQ(obj.IdPacjenta(), 1000);
    EXPECT_EQ(u.fake.Registered().size(), 1u);
    // An identifier that is not a number: 0, still found.
    u.fake.Znana("85010112345", "abc");
    EXPECT_EQ(obj.Wyszukaj(Kowalski()), kPacjentWyszukany);
    EXPECT_EQ(obj.IdPacjenta(), 0);
    // The orders of a known person; the answer is kept as it came.
    EXPECT_EQ(obj.Zlecenia(Kowalski()), kZleceniaWyszukane);
    EXPECT_EQ(covid.ResponseText(), R"([{"idZlecenia":"1","status":"ZLECONE"}])");
}

TEST(CovidPacjent, TheFailuresOfTheClicks)
{
    Usluga u;
    TdmCovid covid(u.Srodowisko());
    TobjCovidPacjent obj(covid);
    PacjentCovid nic;
    EXPECT_EQ(Failure([&] { obj.Wyszukaj(nic); }), kBrakPeselDowodPaszport);
    EXPECT_EQ(Failure([&] { obj.Zlecenia(nic); }), kBrakPeselDowodPaszport);
    // A patient without a phone: the search is sent, the registration is not.
    PacjentCovid bezTelefonu = Kowalski();
    bezTelefonu.Telefon.clear();
    EXPECT_EQ(Failure([&] { obj.Wyszukaj(bezTelefonu); }), kBrakTelefonu);
    EXPECT_TRUE(u.fake.Registered().empty());
    // Another completed status: no registration, the status named.
    u.fake.NextAnswer(204, "");
    EXPECT_EQ(Failure([&] { obj.Wyszukaj(Kowalski()); }), "Błąd wywołania usługi EWP : 204");
    EXPECT_TRUE(u.fake.Registered().empty());
    EXPECT_EQ(obj.IdPacjenta(), 0);
    // The orders of a person the service does not know.
    EXPECT_EQ(Failure([&] { obj.Zlecenia(Kowalski()); }), "Błąd wywołania usługi EWP : 404");
    // A failed token stops the click.
    u.fake.NextTokenAnswer(500, "");
    EXPECT_EQ(Failure([&] { obj.Wyszukaj(Kowalski()); }), "Błąd pobrania tokenu : 500");
}
