// The medical-events module on a database made by the updater's scripts:
// its set-up (certificates of the owner firm or of the installation,
// identity of a healthcare entity or a practice), the record's look-ups and
// descriptions, and the FHIR calls against the loopback P1 (a malformed
// answer of success fails and records nothing).
#include "QelEncoding.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelSecret.h"
#include "dSystem.h"
#include "dZdarzMed.h"
#include "support/FakeP1Edm.h"
#include "support/P1PartiesDatabase.h"

#include <gtest/gtest.h>
#include <openssl/rand.h>

#include <fstream>
#include <iterator>

using namespace qel;
using qel::test::FakeP1Edm;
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

std::string Blad(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

class ZdarzMed : public ::testing::Test {
protected:
    P1PartiesDatabase db;
    std::unique_ptr<TdmSystem> system = std::make_unique<TdmSystem>(*db.session);
    SecretKey klucz = NowyKlucz();
    TestCa ca;
    qel::test::RsaPem wss = qel::test::NewRsaCertificate("Przychodnia WSS", "Haslo-WSS");
    TestCa::ClientPem tls = ca.IssueClient("Przychodnia TLS", 0x4242, "Haslo-TLS");
    FakeP1Edm fake{ca, wss.cert};
    std::time_t teraz = std::time(nullptr);

    Variant Value(const std::string& sql)
    {
        Transaction t(db.db->Db(), {TransactionMode::ReadOnly});
        return QueryValue(t, sql);
    }
    void SetUp() override
    {
        db.Zaklad();
        db.Osoba();
        db.Pacjent();
    }
    Row Certyfikaty(const std::string& tabela, const std::string& hasloTls = "Haslo-TLS") const
    {
        return {{"P1_CERT_P1", Variant(wss.key + wss.cert)},
                {"P1_HASLO", Variant(ProtectSecret("Haslo-WSS", tabela + ".P1_HASLO", klucz))},
                {"P1_CERT_TLS", Variant(tls.key + tls.cert)},
                {"P1_HASLO_TLS", Variant(ProtectSecret(hasloTls, tabela + ".P1_HASLO_TLS", klucz))}};
    }
    TdmZdarzMed::Srodowisko Srodowisko(std::int64_t wlasciciel = 1)
    {
        TdmZdarzMed::Srodowisko s;
        s.System = system.get();
        s.Kontekst = db.Context();
        s.Kontekst.OrgUnitOwner = wlasciciel;
        s.Klucz = klucz;
        s.Ustawienia.Host = fake.Host();
        s.Ustawienia.Http.CaPem = Plik(ca.CaFile());
        s.Zegar = [this] { return teraz; };
        return s;
    }
    void Wiersz(int k, std::int64_t pacjent, const std::string& typ, const std::string& klucz, int lp, int wersja,
                const std::string& extra = {}, const std::string& glowny = "900")
    {
        db.Exec("INSERT INTO ZDARZENIA_MEDYCZNE (KLUCZ, PACJENT, ORYG_TYP, ORYG_KLUCZ, ORYG_LP, ZASOB, ID_ZASOBU, "
                "WERSJA, DATA_WERSJI, PROFIL, ZDARZENIE, USUNIETE, GLOWNY_TYP, GLOWNY_KLUCZ, INNE) "
                "VALUES (?, ?, ?, ?, ?, 'Encounter', ?, ?, ?, 'p', 'E1', ?, 'RPR', ?, ?)",
                {Variant(100000 + k), Variant(pacjent), Variant(typ), Variant(klucz), Variant(lp), Variant(std::to_string(k)),
                 Variant(wersja), Variant::FromDateTime(EncodeDate(2026, 1, 1) + k / 100.0),
                 extra == "U" ? Variant("U") : Variant(nullptr), Variant(glowny),
                 Variant(extra == "U" ? std::string() : extra)});
    }
};

} // namespace

TEST_F(ZdarzMed, TheSetUpReadsTheOwnerFirmElseTheInstallationAndStopsWithItsMessage)
{
    db.Firma(Certyfikaty("FIRMY"));
    db.Exec("UPDATE SYSTEMU_DANE SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_CERT_TLS = ?, P1_HASLO_TLS = ?",
            {Variant(wss.key + wss.cert), Variant(ProtectSecret("Haslo-WSS", "SYSTEMU_DANE.P1_HASLO", klucz)),
             Variant(tls.key + tls.cert), Variant(std::string())});
    // The installation's row: an empty TLS password takes the WS-Security
    // one, which does not open this TLS key.
    EXPECT_EQ(Blad([&] { TdmZdarzMed dm(Srodowisko(0)); }), p1::kBladKluczaTls);
    db.Exec("UPDATE SYSTEMU_DANE SET P1_HASLO_TLS = ?",
            {Variant(ProtectSecret("Haslo-TLS", "SYSTEMU_DANE.P1_HASLO_TLS", klucz))});
    {
        TdmZdarzMed dm(Srodowisko(0));
        EXPECT_TRUE(dm.Zainstalowany());
        EXPECT_EQ(dm.EdmSoap().NumerTls(), "42 42");
    }
    struct Case {
        const char* name;
        Row firm;
        std::string message;
    } cases[] = {
        {"the owner firm", Certyfikaty("FIRMY"), "(no error)"},
        {"no WS-Security password", {{"P1_HASLO", Variant(std::string())}}, p1::kBrakCertyfikatuWss},
        {"no TLS certificate", {{"P1_CERT_TLS", Variant(std::string())}}, p1::kBrakCertyfikatuTlsEdm},
        {"a password of the installation's row copied", {{"P1_HASLO", Variant(ProtectSecret("Haslo-WSS", "SYSTEMU_DANE.P1_HASLO", klucz))}},
         "*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [col, val] : c.firm)
            db.Exec("UPDATE FIRMY SET " + col + " = ? WHERE KLUCZ = 1", {val});
        const std::string got = Blad([&] { TdmZdarzMed dm(Srodowisko(1)); });
        if (c.message == "*") {
            EXPECT_NE(got, "(no error)");
        } else {
            EXPECT_EQ(got, c.message);
        }
        for (const auto& [col, val] : Certyfikaty("FIRMY"))
            db.Exec("UPDATE FIRMY SET " + col + " = ? WHERE KLUCZ = 1", {val});
    }
    EXPECT_TRUE(fake.Requests().empty());
}

TEST_F(ZdarzMed, TheIdentityOfAHealthcareEntityAndOfAPractice)
{
    db.Firma(Certyfikaty("FIRMY"));
    struct Case {
        const char* name;
        Row firm, unit;
        std::string result;   // provider id + " " + REGON, or the message
    } cases[] = {
        {"PL with Regon14", {}, {}, "2.16.840.1.113883.3.4424.2.3.1:000000012345 01234567800012"},
        {"PL with Regon + 00000", {{"REGON14", Variant(std::string())}}, {},
         "2.16.840.1.113883.3.4424.2.3.1:000000012345 01234567800000"},
        {"PL without unit codes", {}, {{"JEDNOSTKA", Variant(std::string())}, {"NRJEDNOSTKI", Variant(std::string())}},
         kBrakDanychFirmy},
        {"PL without a register book", {{"KSIEGA_REJESTROWA", Variant(std::string())}}, {}, kBrakDanychFirmy},
        {"a practice with its chamber", {{"TYP_SWD", Variant("LEK")}}, {},
         "2.16.840.1.113883.3.4424.2.4.71:000000012345 "},
        {"a practice without its chamber", {{"TYP_SWD", Variant("LEK")}, {"IZBA_LEKARSKA", Variant(std::string())}}, {},
         kBrakDanychPraktyki},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.Exec("UPDATE FIRMY SET TYP_SWD = 'PL', REGON14 = '01234567800012', KSIEGA_REJESTROWA = '000000012345', "
                "IZBA_LEKARSKA = '2.16.840.1.113883.3.4424.2.4.71' WHERE KLUCZ = 1");
        db.Exec("UPDATE ZAKLADY SET JEDNOSTKA = '01', NRJEDNOSTKI = '003' WHERE KLUCZ = 10");
        for (const auto& [col, val] : c.firm)
            db.Exec("UPDATE FIRMY SET " + col + " = ? WHERE KLUCZ = 1", {val});
        for (const auto& [col, val] : c.unit)
            db.Exec("UPDATE ZAKLADY SET " + col + " = ? WHERE KLUCZ = 10", {val});
        std::string got;
        try {
            const TozsamoscP1 t = TozsamoscDlaP1(db.Context());
            got = t.IdPodmiotu + " " + t.Regon14;
            EXPECT_EQ(t.CelUzycia, "CONTT");
            EXPECT_FALSE(t.RolaBiznesowa.empty());
            EXPECT_EQ(t.IdUzytkownika.rfind("2.16.840.1.113883.3.4424.1.6.2:", 0), 0u) << t.IdUzytkownika;
        } catch (const std::exception& e) {
            got = e.what();
        }
        EXPECT_EQ(got, c.result);
    }
}

TEST_F(ZdarzMed, TheRecordsLookUpsAndDescriptions)
{
    db.Firma(Certyfikaty("FIRMY"));
    TdmZdarzMed dm(Srodowisko());
    dm.Pacjent = 1000;
    dm.GlownyTyp = "RPR";
    dm.GlownyKlucz = "900";
    Wiersz(1, 1000, "RPR", "900", 1, 1);
    Wiersz(2, 1000, "RPR", "900", 1, 2);
    Wiersz(3, 1000, "RPR", "900", 2, 5);
    Wiersz(4, 1000, "PDP", "900", 0, 1, "U");
    Wiersz(5, 1000, "PDP", "900", 0, 2);
    Wiersz(6, 1000, "PDP", "900", 0, 3);
    // Another patient's own row sent under another visit.
    Wiersz(7, 2000, "PAC", "2000", 0, 1, {}, "901");
    Wiersz(8, 1000, "PAC", "1000", 0, 1);
    Wiersz(9, 1000, "UPR", "x", 0, 1, "Karta DiLO");
    EXPECT_EQ(dm.WersjaZdarzenia("RPR", "900", 0), 5);
    EXPECT_EQ(dm.WersjaZdarzenia("RPR", "900", 1), 2);
    EXPECT_EQ(dm.WersjaZdarzenia("RPR", "901", 0), 0);
    EXPECT_EQ(dm.LpZdarzenia("RPR", "900"), 2);
    EXPECT_FALSE(dm.UsunieteZdarzenie("PDP", "900", 0));
    EXPECT_EQ(dm.Id_podpisu("E1"), 6);
    db.Exec("UPDATE ZDARZENIA_MEDYCZNE SET USUNIETE = 'U' WHERE KLUCZ = 100006");
    EXPECT_TRUE(dm.UsunieteZdarzenie("PDP", "900", 0));
    // The newest signature not deleted.
    EXPECT_EQ(dm.Id_podpisu("E1"), 5);
    EXPECT_EQ(dm.Id_podpisu("E2"), 0);

    dm.ZDMOtworz();
    std::vector<std::string> lista;
    for (dm.ZDM.First(); !dm.ZDM.Eof(); dm.ZDM.Next())
        lista.push_back(dm.ZDM.FieldByName("ID_ZASOBU").AsString() + " " + dm.ZDM.FieldByName("Opis").AsString());
    // Not the other patient's "PAC" row (7); every row under the main record.
    EXPECT_EQ(lista, (std::vector<std::string>{"1 ", "2 ", "3 ", "4 Podpis historii choroby",
                                               "5 Podpis historii choroby", "6 Podpis historii choroby",
                                               "8 Pacjent : Nowak Anna",
                                               "9 Uprawnienia : Karta DiLO"}));

    // An existing (resource, id, version) row is edited, not added.
    dm.ZDMAppend("E9", "RPR", "900", 3, "Encounter", "2", 2, EncodeDate(2026, 2, 1));
    dm.ZDM.FieldByName("PROFIL").SetAsString("nowy");
    dm.ZDMZapisz();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZDARZENIA_MEDYCZNE").AsInteger(), 9);
    EXPECT_EQ(Value("SELECT ZDARZENIE || ' ' || ORYG_LP || ' ' || PROFIL FROM ZDARZENIA_MEDYCZNE WHERE KLUCZ = 100002")
                  .AsString(),
              "E9 3 nowy");
    // A new one gets its key; the required profile is checked before post.
    dm.ZDMAppend("E9", "RPR", "900", 4, "Condition", "c-1", 1, EncodeDate(2026, 2, 1));
    EXPECT_EQ(Blad([&] { dm.ZDMZapisz(); }), "Pole PROFIL musi mieć wartość");
    dm.ZDM.FieldByName("PROFIL").SetAsString("p");
    dm.ZDMZapisz();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZDARZENIA_MEDYCZNE WHERE ZASOB = 'Condition' AND KLUCZ > 0 AND PACJENT = 1000")
                  .AsInteger(),
              1);
}

TEST_F(ZdarzMed, TheFhirCallsAgainstP1)
{
    db.Firma(Certyfikaty("FIRMY"));
    teraz = 1766000000;
    fake.clock = [this] { return teraz + 2; };
    TdmZdarzMed dm(Srodowisko());
    dm.IdOrganizacjiPodrzednej = "000000012345-01";
    ASSERT_TRUE(dm.GenerujTokenJWT()) << dm.Blad << " / " << fake.LastTokenRefusal();
    const auto claims = fake.LastClaims();
    EXPECT_EQ(claims["exp"].get<long long>(), 1766000060);
    std::vector<std::string> names;
    for (const auto& [k, v] : claims.items())
        names.push_back(k);
    EXPECT_EQ(names, (std::vector<std::string>{"iss", "sub", "aud", "jti", "exp", "user_id", "user_role", "purpose",
                                               "child-organization"}));
    EXPECT_EQ(claims["iss"], "2.16.840.1.113883.3.4424.2.3.1:000000012345");

    ASSERT_TRUE(dm.ZDMPost("Patient", R"({"resourceType":"Patient","meta":{"profile":["pr"]}})")) << dm.Blad;
    EXPECT_EQ(dm.Status, 201);
    EXPECT_EQ(dm.Zasob.Id, "1");
    EXPECT_EQ(dm.Zasob.WersjaId, "1");
    EXPECT_EQ(dm.Zasob.Profil, "pr");
    EXPECT_EQ(DecodeBase64(dm.OdpowiedzBase64), dm.Odpowiedz);
    ASSERT_TRUE(dm.ZDMPut("Patient", "1", R"({"resourceType":"Patient","id":"1"})")) << dm.Blad;
    EXPECT_EQ(dm.Zasob.WersjaId, "2");
    // A search answered 404 succeeds; a read answered 404 fails with its diagnostics.
    EXPECT_TRUE(dm.ZDMSeek("Encounter", {"subject=Patient/1"}));
    EXPECT_EQ(dm.Status, 404);
    EXPECT_FALSE(dm.ZDMGet("Encounter", "77"));
    EXPECT_EQ(dm.Blad, "Zasób Encounter/77 nie istnieje");
    EXPECT_TRUE(dm.ZDMSeek("Patient", {"identifier=a&b=c|d"}));
    EXPECT_EQ(dm.Status, 200);
    EXPECT_EQ(fake.Requests().back().params.find("identifier")->second, "a&b=c|d");
    EXPECT_TRUE(dm.ZDMDelete("Patient", "1"));

    // Malformed answers of success fail and leave no resource to record.
    struct Case {
        const char* name;
        std::string contentType, body, message;
    } cases[] = {
        {"not XML", "application/fhir+xml", "{\"id\":\"1\"}", "Niepoprawna odpowiedź z P1: "},
        {"no id", "application/fhir+xml", R"(<Patient xmlns="http://hl7.org/fhir"><meta/></Patient>)",
         "Niepoprawna odpowiedź z P1: zasób bez identyfikatora"},
        {"not FHIR", "application/xml", R"(<Patient><id value="1"/></Patient>)",
         "Niepoprawna odpowiedź z P1: brak zasobu FHIR"},
        {"a DTD", "application/fhir+xml",
         R"(<?xml version="1.0"?><!DOCTYPE Patient [<!ENTITY x "y">]><Patient xmlns="http://hl7.org/fhir"><id value="&x;"/></Patient>)",
         "Niepoprawna odpowiedź z P1: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.NextFhirAnswer(201, c.contentType, c.body);
        EXPECT_FALSE(dm.ZDMPost("Patient", R"({"resourceType":"Patient"})"));
        EXPECT_EQ(dm.Blad.substr(0, c.message.size()), c.message) << dm.Blad;
        EXPECT_TRUE(dm.Zasob.Id.empty());
    }
    // Every FHIR call carried the token; no credential reached the database.
    const std::string token = fake.IssuedTokens().back();
    for (const auto& r : fake.Requests())
        if (r.path.rfind("/fhir/", 0) == 0) {
            EXPECT_EQ(r.authorization, "Bearer " + token) << r.path;
        }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM FIRMY WHERE P1_HASLO CONTAINING 'Haslo' OR P1_HASLO_TLS CONTAINING 'Haslo'")
                  .AsInteger(),
              0);
}

TEST_F(ZdarzMed, TheDescriptionOfEveryKind)
{
    db.Firma(Certyfikaty("FIRMY"));
    db.Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PRZ_OSOBA, "
            "DOK_UBEZP_TYP_INSTYTUCJI) VALUES (900, 1, 1, 1000, 10, 2026, 1, ?, 100, 'N')",
            {Variant::FromDateTime(EncodeDate(2026, 3, 5))});
    db.Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD) VALUES (31, 1000, 'I', ?, 2026, 10)",
            {Variant::FromDateTime(EncodeDate(2026, 3, 6) + 0.5)});
    db.Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, PRZ_DATA, WYP_DATA) VALUES (1, 41, 1000, ?, ?)",
            {Variant::FromDateTime(EncodeDate(2026, 3, 1)), Variant::FromDateTime(EncodeDate(2026, 3, 9))});
    db.Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, PRZ_DATA, WYP_DATA) VALUES (2, 42, 1000, ?, ?)",
            {Variant::FromDateTime(EncodeDate(2026, 3, 10)), Variant::FromDateTime(EncodeDate(2026, 3, 1))});
    db.Exec("INSERT INTO PROCEDURY (KLUCZ, SYMBOL, MKPM, NAZWA, TYP) VALUES (601, 'USG1', '88.76', 'USG jamy brzusznej', 'G')");
    db.Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, OSOBA, PROCEDURA, DATA) VALUES (51, 1000, 1, 10, 1, 100, 601, ?)",
            {Variant::FromDateTime(EncodeDate(2026, 3, 5))});
    TdmZdarzMed dm(Srodowisko());
    dm.Pacjent = 1000;
    dm.GlownyTyp = "RPR";
    dm.GlownyKlucz = "900";
    struct Case {
        std::string typ, klucz, inne, opis;
    } cases[] = {
        {"PAC", "1000", "", "Pacjent : Nowak Anna"},
        {"RPR", "900", "", "Poradnia Alergologiczna, Kowalski Jan"},
        {"IZP", "31", "", "Odmowa przyjęcia / porada w izbie przyjęć : 06-03-2026"},
        {"RSP", "41", "", "Pobyt szpitalny w okresie 01-03-2026 do 09-03-2026"},
        {"RSP", "42", "", "Pobyt szpitalny od 10-03-2026"},
        {"PRC", "51", "", "88.76 USG jamy brzusznej, Poradnia Alergologiczna, Jan Kowalski"},
        {"PRC", "52", "", "procedura usunięta"},
        {"UPR", "x", "DiLO", "Uprawnienia : DiLO"},
        {"NFZ", "x", "", "Wykaz świadczeń NFZ"},
        {"PDP", "x", "", "Podpis historii choroby"},
        {"ILK", "x", "", "Informacja dla lekarza kierującego"},
        {"ILS", "x", "", "Karta informacyjna leczenia szpitalnego"},
        {"ODP", "x", "", "Informacja o odmowie przyjęcia / poradzie"},
        {"CHR1", "x", "inne", "inne"},
        {"PRC", " ", "bez klucza", "bez klucza"},
    };
    int k = 1;
    for (const auto& c : cases)
        Wiersz(k++, 1000, c.typ, c.klucz, 0, 1, c.inne);
    dm.ZDMOtworz();
    std::vector<std::string> got, want;
    for (dm.ZDM.First(); !dm.ZDM.Eof(); dm.ZDM.Next())
        got.push_back(dm.ZDM.FieldByName("ORYG_TYP").AsString() + " " + dm.ZDM.FieldByName("Opis").AsString());
    for (const auto& c : cases)
        want.push_back(c.typ + " " + c.opis);
    EXPECT_EQ(got, want);
}
