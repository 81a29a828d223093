// The patient, encounter, procedure and diagnosis resources of a medical
// event and the signature of a send, against the loopback P1 (which checks
// every resource against its profile's rules, searches patients, keeps
// versions and deletions and verifies a Provenance's signature with
// xmlsec1) on a database made by the updater's scripts. The JSON is
// compared whole, key by key in wire order.
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelFirebirdErrors.h"
#include "QelParamList.h"
#include "QelSecret.h"
#include "QelText.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZdarzMed.h"
#include "oWysylkiZdarzen.h"
#include "oZasobyZdarzen.h"
#include "support/FakeP1Edm.h"
#include "support/FhirR4Schemat.h"
#include "support/P1PartiesDatabase.h"
#include "support/ProfileZdarzenFhir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <openssl/rand.h>
#include <sstream>
#include <tuple>

using namespace qel;
using namespace qel::p1;
using qel::test::FakeP1Edm;
using qel::test::P1PartiesDatabase;
using qel::test::TestCa;

namespace {

std::string Blad(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

TDateTime DT(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return EncodeDate(y, m, d) + EncodeTime(h, n, s, 0);
}

// The whole JSON, keys in their order.
void JakWzor(const JsonFhir& z, const std::string& wzor)
{
    EXPECT_EQ(z.dump(1), JsonFhir::parse(wzor).dump(1));
}

// An updated resource without its own id and the recorded part of its meta
// (versionId, lastUpdated, source), which the resource's first form lacks.
JsonFhir BezWersji(JsonFhir z)
{
    z.erase("id");
    for (const char* k : {"versionId", "lastUpdated", "source"})
        z["meta"].erase(k);
    return z;
}

class ZasobyZdarzen : public ::testing::Test {
protected:
    P1PartiesDatabase db;
    std::unique_ptr<TdmSystem> system = std::make_unique<TdmSystem>(*db.session);
    SecretKey klucz = [] {
        std::array<unsigned char, 32> b{};
        RAND_bytes(b.data(), static_cast<int>(b.size()));
        return SecretKey(b);
    }();
    TestCa ca;
    qel::test::RsaPem wss = qel::test::NewRsaCertificate("Przychodnia WSS", "Haslo-WSS");
    TestCa::ClientPem tls = ca.IssueClient("Przychodnia TLS", 0x4242, "Haslo-TLS");
    FakeP1Edm fake{ca, wss.cert};
    std::unique_ptr<TdmZdarzMed> dm;
    std::unique_ptr<TobjWysylkaZdarzen> w;
    std::unique_ptr<TobjZasobyZdarzen> z;
    std::vector<std::string> statusy;
    std::string staraStrefa;
    bool miala = false;

    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        staraStrefa = tz ? tz : "";
        miala = tz != nullptr;
        setenv("TZ", "Europe/Warsaw", 1);
        tzset();
        db.params.SetParamText(db.params.ParamText() + "[KodSwiadczMZ3]\n1=Porada specjalistyczna\n"
                                                       "3=Hospitalizacja\n");
        db.Zaklad();
        db.Zaklad({{"KLUCZ", Variant(11)}, {"NAZWA", Variant("Oddział Wewnętrzny")}, {"NRJEDNOSTKI", Variant("004")},
                   {"SYMBOL", Variant("4000")}});
        db.Osoba();
        db.Osoba({{"KLUCZ", Variant(101)}, {"NAZWISKO", Variant("Zielińska")}, {"IMIE", Variant("Ewa")},
                  {"GRUPA", Variant("P")}, {"SYMBOL", Variant("0123456P")}, {"TYP_PERSONELU", Variant("13")}});
        db.Osoba({{"KLUCZ", Variant(102)}, {"NAZWISKO", Variant("Biurowa")}, {"IMIE", Variant("Ola")},
                  {"GRUPA", Variant("A")}, {"SYMBOL", Variant("")}, {"TYP_PERSONELU", Variant("")},
                  {"PESEL", Variant("80010112345")}});
        db.Pacjent();
        db.Firma({{"P1_CERT_P1", Variant(wss.key + wss.cert)},
                  {"P1_HASLO", Variant(ProtectSecret("Haslo-WSS", "FIRMY.P1_HASLO", klucz))},
                  {"P1_CERT_TLS", Variant(tls.key + tls.cert)},
                  {"P1_HASLO_TLS", Variant(ProtectSecret("Haslo-TLS", "FIRMY.P1_HASLO_TLS", klucz))}});
        qel::test::DodajProfileZdarzen(fake.profiles);
        TdmZdarzMed::Srodowisko s;
        s.System = system.get();
        s.Kontekst = db.Context();
        s.Klucz = klucz;
        s.Ustawienia.Host = fake.Host();
        s.Ustawienia.Http.CaPem = ReadFileBytes(ca.CaFile());
        dm = std::make_unique<TdmZdarzMed>(std::move(s));
        ASSERT_TRUE(dm->GenerujTokenJWT()) << dm->Blad;
    }
    void TearDown() override
    {
        // Whatever the test sent, P1 reads as FHIR R4.
        EXPECT_EQ(qel::test::BledySchematuFhirR4(qel::test::WyslaneZasobyFhir(fake)), "");
        z.reset();
        w.reset();
        if (miala)
            setenv("TZ", staraStrefa.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // The send of the event (mode, main key) for patient 1000 by user 100
    // in unit 10.
    void Wysylka(char modul, const std::string& kluczGlowny, UstawieniaZasobowFhir u = {})
    {
        z.reset();
        w = std::make_unique<TobjWysylkaZdarzen>(*dm, u);
        w->UstalZdarzenie(modul, kluczGlowny);
        w->WczytajStanZdarzenia(1000);
        const P1Context k = db.Context();
        w->UstawMiejscePracy(k);
        w->PobierzPacjentaP1(k, db.PacjentDataSet(), nullptr);
        w->PobierzLekarza(k);
        z = std::make_unique<TobjZasobyZdarzen>(*w, k);
        z->UstawStatus = [this](const std::string& s) { statusy.push_back(s); };
    }
    std::vector<std::string> Wiersze()
    {
        std::vector<std::string> out;
        Transaction t(db.db->Db(), {TransactionMode::ReadOnly});
        Statement st(t, "SELECT ORYG_TYP, ORYG_KLUCZ, ORYG_LP, ZASOB, ID_ZASOBU, WERSJA, ZDARZENIE, "
                        "COALESCE(USUNIETE, '-'), COALESCE(INNE, '-') FROM ZDARZENIA_MEDYCZNE ORDER BY KLUCZ");
        ResultSet rs = st.Open();
        while (rs.Next()) {
            std::string w;
            for (int i = 0; i < 9; ++i)
                w += (i ? " " : "") + Trim(rs.Value(i).AsString());
            out.push_back(w);
        }
        return out;
    }
    std::vector<std::string> Zadania()
    {
        std::vector<std::string> out;
        for (const auto& r : fake.Requests())
            if (r.path.rfind("/fhir/", 0) == 0)
                out.push_back(r.method + " " + r.path + (r.query.empty() ? "" : "?" + r.query));
        return out;
    }
    // The body of the last request of that method and path.
    JsonFhir Wyslany(const std::string& metoda, const std::string& sciezka)
    {
        JsonFhir j;
        for (const auto& r : fake.Requests())
            if (r.method == metoda && r.path == sciezka)
                j = JsonFhir::parse(r.body);
        return j;
    }
    // A patient P1 already knows: the one the register names.
    std::string ZnanyPacjent()
    {
        return fake.Seed("Patient", R"({"resourceType":"Patient","meta":{"profile":[)"
                                    R"("https://ezdrowie.gov.pl/fhir/StructureDefinition/PLPatient"]},)"
                                    R"("identifier":[{"system":)"
                                    R"("urn:oid:2.16.840.1.113883.3.4424.1.1.616","value":"85030512346"}],)"
                                    R"("name":[{"family":"Nowak","given":["Anna"]}],"gender":"female",)"
                                    R"("birthDate":"1985-03-05"})");
    }
    // The procedure records of visit 5 of stay 0, as the history module
    // holds them.
    TQelClientDataSet& Procedury()
    {
        if (!provider_)
            provider_.reset(system->NewProvider());
        procedury_ = std::make_unique<TQelClientDataSet>();
        procedury_->SetProvider(provider_.get());
        procedury_->QuickExecSQL(std::vector<std::string>{
            "SELECT H.KLUCZ, P.MKPM, P.NAZWA AS OPISPROCEDURY, H.DATA, H.DATA_DO, H.UTWORZYL, H.OSOBA, H.ZAKLAD, "
            "H.DOKASY FROM HISTORIA H LEFT JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA",
            "WHERE H.PACJENT = 1000 AND H.WIZYTA = 5 ORDER BY H.KLUCZ"});
        return *procedury_;
    }
    void Procedura(int k, const char* mkpm, TDateTime od, TDateTime doKiedy, int utworzyl, int osoba,
                   const char* doKasy = "T", int zaklad = 10)
    {
        db.Exec("UPDATE OR INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) VALUES (?, ?, ?) MATCHING (KLUCZ)",
                {Variant(k), Variant(std::string("Procedura ") + mkpm), Variant(std::string(mkpm))});
        db.Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, WIZYTA, ZAKLAD, PROCEDURA, DATA, DATA_DO, UTWORZYL, OSOBA, "
                "DOKASY) VALUES (?, 1000, 5, ?, ?, ?, ?, ?, ?, ?)",
                {Variant(k), Variant(zaklad), Variant(k), Variant::FromDateTime(od), Variant::FromDateTime(doKiedy),
                 Variant(utworzyl), Variant(osoba), Variant(std::string(doKasy))});
    }
    // A visit row with its diagnosis slots.
    TQelClientDataSet& Rozpoznania(const std::string& warunek = "ID_NFZ = 1")
    {
        if (!provider_)
            provider_.reset(system->NewProvider());
        rozpoznania_ = std::make_unique<TQelClientDataSet>();
        rozpoznania_->SetProvider(provider_.get());
        // The descriptions as the visit module looks them up.
        rozpoznania_->QuickExecSQL(
            "SELECT R.*, CAST(CASE R.CHOROBAZAS1 WHEN 'J11' THEN 'Grypa' END AS VARCHAR(200)) AS OPISCHZAS1, "
            "CAST(CASE R.CHOROBAWSP2 WHEN 'I10' THEN 'Nadciśnienie' WHEN 'I11' THEN 'Choroba nadciśnieniowa' END "
            "AS VARCHAR(200)) AS OPISCHWSP2 FROM RUCHPRZYCHODNI R WHERE " + warunek);
        return *rozpoznania_;
    }
    // A row or rows of any query (kept until the end of the test).
    TQelClientDataSet& Zapytanie(const std::string& sql)
    {
        if (!provider_)
            provider_.reset(system->NewProvider());
        inne_.push_back(std::make_unique<TQelClientDataSet>());
        inne_.back()->SetProvider(provider_.get());
        inne_.back()->QuickExecSQL(sql);
        return *inne_.back();
    }
    // The visit's entitlement columns as literals.
    TQelClientDataSet& Uprawnienie(const std::string& kolumny)
    {
        return Zapytanie("SELECT " + kolumny + " FROM RDB$DATABASE");
    }
    struct ZwolnijProvider {
        TdmSystem* s = nullptr;
        void operator()(TQelSqlProvider* p) const
        {
            if (s)
                s->FreeProvider(p);
        }
    };
    std::unique_ptr<TQelSqlProvider, ZwolnijProvider> provider_{nullptr, ZwolnijProvider{system.get()}};
    std::unique_ptr<TQelClientDataSet> procedury_, rozpoznania_;
    std::vector<std::unique_ptr<TQelClientDataSet>> inne_;
};

} // namespace

// ------------------------------------------------------------------ patient

TEST_F(ZasobyZdarzen, PatientWithAndWithoutAFlatPhonesAndTheInsuringPersonsContact)
{
    db.Pacjent({{"NAZWISKO", Variant("Nowak")}, {"IMIE", Variant("Piotr")}, {"PESEL", Variant("60010112345")},
                {"PLEC", Variant("M")}, {"MSZLOKAL", Variant("")}},
               1001);
    db.Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY, SMSY, AKTUALNY) VALUES "
            "(1, '601202303', 1001, 'C', 'N', 'T')");
    db.Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY, SMSY, AKTUALNY) VALUES "
            "(2, '500100200', 1000, 'C', 'T', 'T')");
    db.Exec("UPDATE PACJENCI SET ADRMAIL = 'anna.nowak@example.pl', UBEZPIECZENIE = 'B', UBEZPIECZYCIEL = 1001 "
            "WHERE KLUCZ = 1000");
    struct Case {
        const char* nazwa;
        const char* lokal;
        bool kontakty;
        std::string wzor;
    } cases[] = {
        {"flat 4, no contacts", "4", false, R"({"resourceType":"Patient","meta":{"profile":[
            "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLPatient"],"security":[{
            "system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]},
            "identifier":[{"system":"urn:oid:2.16.840.1.113883.3.4424.1.1.616","value":"85030512346"}],
            "name":[{"family":"Nowak","given":["Anna"]}],"gender":"female","birthDate":"1985-03-05",
            "address":[{"line":["ul. Polna 12/4"],"city":"Warszawa","postalCode":"02-001","country":"PL"}]})"},
        {"no flat, phones, e-mail and the insuring person's phone", "", true,
         R"({"resourceType":"Patient","meta":{"profile":[
            "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLPatient"],"security":[{
            "system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]},
            "identifier":[{"system":"urn:oid:2.16.840.1.113883.3.4424.1.1.616","value":"85030512346"}],
            "name":[{"family":"Nowak","given":["Anna"]}],
            "telecom":[{"system":"phone","value":"500100200"},{"system":"sms","value":"500100200"},
                       {"system":"email","value":"anna.nowak@example.pl"}],
            "gender":"female","birthDate":"1985-03-05",
            "address":[{"line":["ul. Polna 12"],"city":"Warszawa","postalCode":"02-001","country":"PL"}],
            "contact":[{"telecom":[{"system":"phone","value":"601202303"}]}]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nazwa);
        db.Exec("UPDATE PACJENCI SET MSZLOKAL = ? WHERE KLUCZ = 1000", {Variant(std::string(c.lokal))});
        Wysylka('G', "12345");
        if (c.kontakty) {
            TdmPacjenci pacjenci(*system);
            pacjenci.SynchronizacjaTelefonow = true;
            pacjenci.PacjenciOtworz(1000);
            z->Kontakt = KontaktPacjenta(pacjenci);
            z->KontaktUbezpieczajacy = KontaktUbezpieczajacego(*system, {}, pacjenci.Pacjenci);
        }
        JakWzor(z->ZasobPatient(), c.wzor);
    }
    // Insured on one's own, or through a person with no phone nor e-mail: no
    // contact.
    db.Exec("DELETE FROM TELEFONY WHERE DOTYCZY = 1001");
    TdmPacjenci pacjenci(*system);
    pacjenci.PacjenciOtworz(1000);
    EXPECT_FALSE(KontaktUbezpieczajacego(*system, {}, pacjenci.Pacjenci).has_value());
    db.Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY, SMSY, AKTUALNY) VALUES "
            "(3, '601202303', 1001, 'C', 'N', 'T')");
    db.Exec("UPDATE PACJENCI SET UBEZPIECZENIE = 'W' WHERE KLUCZ = 1000");
    TdmPacjenci wlasne(*system);
    wlasne.PacjenciOtworz(1000);
    EXPECT_FALSE(KontaktUbezpieczajacego(*system, {}, wlasne.Pacjenci).has_value());
}

TEST_F(ZasobyZdarzen, APatientNotKnownIsSearchedCreatedAndReadThenReadOnlyAndUnchanged)
{
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    // Searched by the national number and the names, 404, created, read.
    EXPECT_EQ(Zadania(), (std::vector<std::string>{
                             "GET /fhir/Patient?plpatient=urn%3Aoid%3A2.16.840.1.113883.3.4424.1.1.616%7C85030512346&"
                             "plfamily=Nowak&plgiven=Anna",
                             "POST /fhir/Patient", "GET /fhir/Patient/1"}));
    EXPECT_TRUE(w->ZDMWyslano);
    EXPECT_EQ(w->Pac.IdZasobu, 1);
    EXPECT_EQ(w->Pac.Wersja, 1);
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"PAC 1000 0 Patient 1 1 0 - -"}));
    Transaction t(db.db->Db(), {TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(t, "SELECT WYSLANO FROM ZDARZENIA_MEDYCZNE").AsString(),
              Wyslany("POST", "/fhir/Patient").dump());
    const std::string dane = QueryValue(t, "SELECT DANE FROM ZDARZENIA_MEDYCZNE").AsString();
    t.Commit();
    EXPECT_EQ(w->ReferencjePodpisuTarget, (std::vector<std::string>{"Patient;1;1"}));
    EXPECT_EQ(w->ReferencjePodpisu, (std::vector<std::string>{fake.Host() + "/fhir/Patient/1/_history/1@" + dane}));

    // The next send reads the recorded patient: unchanged, no row, not sent.
    Wysylka('G', "12345");
    EXPECT_EQ(w->Pac.IdZasobu, 1);
    z->WyslijPacjenta();
    EXPECT_EQ(Zadania().back(), "GET /fhir/Patient/1");
    EXPECT_EQ(Zadania().size(), 4u);
    EXPECT_FALSE(w->ZDMWyslano);
    EXPECT_EQ(Wiersze().size(), 1u);
    // The recorded row is left as it was.
    Transaction t2(db.db->Db(), {TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(t2, "SELECT WYSLANO FROM ZDARZENIA_MEDYCZNE").AsString(),
              Wyslany("POST", "/fhir/Patient").dump());
    t2.Commit();
    EXPECT_EQ(w->ReferencjePodpisuTarget, (std::vector<std::string>{"Patient;1;1"}));
}

TEST_F(ZasobyZdarzen, TheSearchLinesByIdentifierRootAndAFoundPatient)
{
    // Without a national number: birth date and gender, the names as single
    // values whatever they hold.
    db.Exec("UPDATE PACJENCI SET PESEL = NULL, TYPDOWODU = '2', DOWOD = 'AB123', NAZWISKO = 'Nowak & Syn|Ska', "
            "IMIE = 'Anna=Maria' WHERE KLUCZ = 1000");
    Wysylka('G', "12345");
    ASSERT_NE(w->PacjentP1->Root(), "2.16.840.1.113883.3.4424.1.1.616");
    EXPECT_FALSE(z->SzukajPacjentaP1());
    const auto r = fake.Requests().back();
    EXPECT_EQ(r.query, "birthdate=1985-03-05&gender=female&plfamily=Nowak%20%26%20Syn%7CSka&plgiven=Anna%3DMaria");
    EXPECT_EQ(r.params, (std::multimap<std::string, std::string>{
                            {"birthdate", "1985-03-05"}, {"gender", "female"}, {"plfamily", "Nowak & Syn|Ska"},
                            {"plgiven", "Anna=Maria"}}));

    // Found: the first resource's id read, no create, recorded with 0 before.
    db.Exec("UPDATE PACJENCI SET PESEL = '85030512346', NAZWISKO = 'Nowak', IMIE = 'Anna' WHERE KLUCZ = 1000");
    const std::string id = ZnanyPacjent();
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    const auto z2 = Zadania();
    EXPECT_EQ(z2.back(), "GET /fhir/Patient/" + id);
    EXPECT_EQ(std::count_if(z2.begin(), z2.end(), [](const std::string& s) { return s.rfind("POST", 0) == 0; }), 0);
    EXPECT_FALSE(w->ZDMWyslano);
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"PAC 1000 0 Patient " + id + " 1 0 - -"}));
}

TEST_F(ZasobyZdarzen, AnAnswerWithoutAnIdOrAPatientWithoutAnIdentifierStopsBeforeAnythingIsRecorded)
{
    Wysylka('G', "12345");
    // The create answered with success but no id.
    fake.NextFhirAnswer(201, "application/fhir+xml", "<Patient xmlns=\"http://hl7.org/fhir\"><meta/></Patient>",
                        "POST");
    EXPECT_EQ(Blad([&] { z->WyslijPacjenta(); }), "Brak id pacjenta w odpowiedzi z P1");
    EXPECT_TRUE(Wiersze().empty());
    EXPECT_EQ(w->Pac.IdZasobu, 0);
    EXPECT_TRUE(w->ReferencjePodpisu.empty());
    // A search whose first resource has no id.
    fake.NextFhirAnswer(200, "application/fhir+xml",
                        "<Bundle xmlns=\"http://hl7.org/fhir\"><entry><resource><Patient><id value=\"x\"/></Patient>"
                        "</resource></entry></Bundle>");
    EXPECT_EQ(Blad([&] { z->WyslijPacjenta(); }), "Brak id pacjenta w odpowiedzi z P1");
    // No identifier at all: nothing goes out.
    db.Exec("UPDATE PACJENCI SET PESEL = NULL, TYPDOWODU = NULL, DOWOD = NULL WHERE KLUCZ = 1000");
    Wysylka('G', "12345");
    const std::size_t przed = fake.Requests().size();
    EXPECT_EQ(Blad([&] { z->WyslijPacjenta(); }), "Brak identyfikatora pacjenta (Pesel, dowód, paszport) dla P1");
    EXPECT_EQ(fake.Requests().size(), przed);
    EXPECT_TRUE(Wiersze().empty());
}

// ---------------------------------------------------------------- encounter

TEST_F(ZasobyZdarzen, TheEncounterIdentifierNewAndRecorded)
{
    struct Case {
        std::string rodzaj, klucz, wyslano, wynik;
    } cases[] = {
        {"RPR", "12345", "", "RPR" + std::string(28, '0') + "12345"},
        {"RPR", "1", "", "RPR" + std::string(32, '0') + "1"},
        {"RPR", "10", "", "RPR" + std::string(31, '0') + "10"},
        {"IZP", "100", "", "IZP" + std::string(30, '0') + "100"},
        {"RPR", "12345", R"({"resourceType":"Encounter","identifier":[{"system":"s","value":"RPR12345)" +
                             std::string(28, '0') + R"("}]})",
         "RPR12345" + std::string(28, '0')},
        {"RPR", "12345", "nie json", "RPR" + std::string(28, '0') + "12345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.klucz + " " + c.wyslano);
        EXPECT_EQ(IdentyfikatorSpotkania(c.rodzaj, c.klucz, c.wyslano), c.wynik);
        EXPECT_EQ(c.wynik.size(), 36u);
    }
}

TEST_F(ZasobyZdarzen, TheThreeEncounterVariants)
{
    ASSERT_NO_FATAL_FAILURE(Wysylka('G', "12345"));
    z->WyslijPacjenta();
    const std::string pacjent = std::to_string(w->Pac.IdZasobu);

    DaneSpotkania wizyta;
    wizyta.Rodzaj = "RPR";
    wizyta.Klucz = "12345";
    wizyta.Poczatek = DT(2026, 3, 2, 9, 0);
    wizyta.Koniec = DT(2026, 3, 2, 9, 15);
    wizyta.SystemPlatnika = "urn:oid:2.16.840.1.113883.3.4424.3.1";
    wizyta.WartoscPlatnika = "07";
    wizyta.KodSwiadczenia = "1";
    wizyta.SkrData = DT(2026, 3, 1);
    wizyta.SkrRoot = "2.16.840.1.113883.3.4424.2.7.999.2.1";
    wizyta.SkrExtension = "0001";
    wizyta.TypInstytucji = "N";
    wizyta.OddzialNfz = "07";

    DaneSpotkania pobyt;
    pobyt.Rodzaj = "RSP";
    pobyt.Klucz = "31";
    pobyt.Poczatek = DT(2026, 3, 1, 9, 0);
    pobyt.Stan = "W";
    pobyt.KodSwiadczenia = "3";
    pobyt.TrybPrzyjecia = "1";
    pobyt.SkrData = DT(2026, 3, 1);
    pobyt.SkrNumerZgl = "Z/7";
    pobyt.TypInstytucji = "P";
    db.Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_DATA, RODZAJ) VALUES (31, 1000, TIMESTAMP '2026-03-01 08:00:00', "
            "'S')");
    db.Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, PRZ_DATA, WYP_DATA) VALUES (31, 2, 10, "
            "TIMESTAMP '2026-03-03 10:00:00', NULL)");
    db.Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, PRZ_DATA, WYP_DATA) VALUES (31, 1, 11, "
            "TIMESTAMP '2026-03-01 09:00:00', TIMESTAMP '2026-03-03 10:00:00')");
    db.Exec("INSERT INTO PRZEPUSTKIODDZIALU (KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD, DATA_DO) VALUES (2, 31, 10, 2, "
            "TIMESTAMP '2026-03-05 08:00:00', NULL)");
    db.Exec("INSERT INTO PRZEPUSTKIODDZIALU (KLUCZ, POBYT, ZAKLAD, WIZYTA, DATA_OD, DATA_DO) VALUES (1, 31, 10, 2, "
            "TIMESTAMP '2026-03-04 08:00:00', TIMESTAMP '2026-03-04 18:00:00')");
    WczytajPobytSzpitalny(*db.session, 31, 10, 2, pobyt);

    DaneSpotkania izba;
    izba.Rodzaj = "IZP";
    izba.Klucz = "41";
    izba.Poczatek = DT(2026, 3, 2, 10, 0);
    izba.Koniec = DT(2026, 3, 2, 10, 15);
    izba.ZglData = DT(2026, 3, 2, 10, 0);
    izba.OdmData = DT(2026, 3, 2, 10, 5);

    const std::string meta = R"("meta":{"profile":["https://ezdrowie.gov.pl/fhir/StructureDefinition/PLMedicalEvent"],
        "security":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]})";
    const std::string podmiot = R"("subject":{"reference":"Patient/)" + pacjent +
                                R"(","type":"Patient","identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.1.1.616",
        "value":"85030512346"},"display":"Anna Nowak")";
    const std::string uczestnik = R"("participant":[{"extension":[{"url":
        "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLFunction","valueCoding":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.11.1.80","code":"11"}}],"individual":{"identifier":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.1.6.2","value":"1234567"},"display":"Jan Kowalski"}}])";
    const std::string jednostka10 = R"({"system":"urn:oid:2.16.840.1.113883.3.4424.2.3.3","value":"000000012345-003"})";
    const std::string jednostka11 = R"({"system":"urn:oid:2.16.840.1.113883.3.4424.2.3.3","value":"000000012345-004"})";
    const std::string dostawca = R"({"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.2.3.1",
        "value":"000000012345"},"extension":[{"url":"https://ezdrowie.gov.pl/fhir/StructureDefinition/PLPayorReference",)";
    const std::string regon = R"({"url":"https://ezdrowie.gov.pl/fhir/StructureDefinition/REGONNumber",
        "valueIdentifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.2.2.2","value":"01234567800012"}})";
    const std::string identyfikator = R"("identifier":[{"system":"urn:oid:2.16.840.1.113883.3.4424.2.7.123.15.1",
        "value":")";
    struct Case {
        const DaneSpotkania* d;
        std::string wzor;
    } cases[] = {
        {&wizyta, R"({"resourceType":"Encounter",)" + meta + "," + identyfikator + "RPR" + std::string(28, '0') +
                      R"(12345"}],"status":"finished","class":{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.34",
            "code":"1","display":"Porada specjalistyczna"},)" + podmiot + R"(,"extension":[{"url":
            "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLInsuranceReference","valueReference":{"identifier":
            {"system":"urn:oid:2.16.840.1.113883.3.4424.3.1","value":"07"}}}]},
            "basedOn":[{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.2.7.999.2.1","value":"0001"}}],)" +
                      uczestnik + R"(,"period":{"start":"2026-03-02T08:00:00+00:00","end":"2026-03-02T08:15:00+00:00"},
            "location":[{"location":{"identifier":)" + jednostka10 + R"(}}],"serviceProvider":)" + dostawca +
                      R"("valueReference":{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.3.1","value":"07"}}},
            {"url":"https://ezdrowie.gov.pl/fhir/StructureDefinition/PLContractNumber","valueIdentifier":{"system":
            "urn:oid:2.16.840.1.113883.3.4424.8.6.1.7","value":"0710/2021"}},)" + regon + "]}}"},
        {&pobyt, R"({"resourceType":"Encounter",)" + meta + "," + identyfikator + "RSP" + std::string(31, '0') +
                     R"(31"}],"status":"in-progress","statusHistory":[
            {"status":"onleave","period":{"start":"2026-03-04T07:00:00+00:00","end":"2026-03-04T17:00:00+00:00"}},
            {"status":"onleave","period":{"start":"2026-03-05T07:00:00+00:00"}}],
            "class":{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.34","code":"3","display":"Hospitalizacja"},)" +
                     podmiot + R"(},"basedOn":[{"identifier":{"system":
            "urn:oid:2.16.840.1.113883.3.4424.2.7.123.12.1","value":"Z/7"}}],)" + uczestnik +
                     R"(,"period":{"start":"2026-03-01T08:00:00+00:00"},
            "hospitalization":{"admitSource":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.3.24","code":"1"}]}},
            "location":[{"location":{"identifier":)" + jednostka11 + R"(},"period":{"start":"2026-03-01T08:00:00+00:00",
            "end":"2026-03-03T09:00:00+00:00"}},{"location":{"identifier":)" + jednostka10 +
                     R"(},"period":{"start":"2026-03-03T09:00:00+00:00"}}],"serviceProvider":)" + dostawca +
                     R"("valueReference":{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.1.1.616",
            "value":"85030512346"}}},)" + regon + "]}}"},
        {&izba, R"({"resourceType":"Encounter",)" + meta + "," + identyfikator + "IZP" + std::string(31, '0') +
                    R"(41"}],"status":"finished","class":{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.34",
            "code":"4","display":"Porada"},)" + podmiot + "}," + uczestnik +
                    R"(,"period":{"start":"2026-03-02T09:00:00+00:00","end":"2026-03-02T09:15:00+00:00"},
            "location":[{"location":{"identifier":)" + jednostka10 + R"(},"period":{"start":"2026-03-02T09:00:00+00:00",
            "end":"2026-03-02T09:05:00+00:00"}}],"serviceProvider":)" + dostawca +
                    R"("valueReference":{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.1.1.616",
            "value":"85030512346"}}},)" + regon + "]}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d->Rodzaj);
        JakWzor(z->ZasobEncounter(*c.d, {}), c.wzor);
        // And P1 takes it.
        z->WyslijEncounter(*c.d);
    }
    EXPECT_EQ(w->Rpr.IdZasobu, 2);
    EXPECT_EQ(w->Rsp.IdZasobu, 3);
    EXPECT_EQ(w->Izp.IdZasobu, 4);
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"PAC 1000 0 Patient 1 1 0 - -", "RPR 12345 0 Encounter 2 1 2 - -",
                                                   "RSP 31 0 Encounter 3 1 3 - -", "IZP 41 0 Encounter 4 1 4 - -"}));
    // A discharged stay with a discharge mode is finished.
    pobyt.Stan = "Z";
    pobyt.TrybWypisu = "2";
    const JsonFhir wypis = z->ZasobEncounter(pobyt, {});
    EXPECT_EQ(wypis["status"], "finished");
    EXPECT_EQ(wypis["hospitalization"].dump(),
              R"({"admitSource":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.3.24","code":"1"}]},)"
              R"("dischargeDisposition":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.3.21","code":"2"}]}})");
    // What an encounter cannot go without: the class of a visit or stay and
    // the place of a stay; a class missing from the dictionary goes without
    // its display (FHIR has no empty text).
    wizyta.KodSwiadczenia = "";
    EXPECT_EQ(Blad([&] { (void)z->ZasobEncounter(wizyta, {}); }), "Brak kodu świadczenia MZ");
    wizyta.KodSwiadczenia = "9";
    EXPECT_EQ(z->ZasobEncounter(wizyta, {})["class"].dump(),
              R"({"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.34","code":"9"})");
    pobyt.Miejsca.clear();
    EXPECT_EQ(Blad([&] { (void)z->ZasobEncounter(pobyt, {}); }),
              "Brak pobytu na oddziale (ruchu oddziałowego) dla zdarzenia medycznego");
}

TEST_F(ZasobyZdarzen, ARecordedEncounterKeepsItsIdentifierAndAnUnchangedOneIsNotSent)
{
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    DaneSpotkania d;
    d.Rodzaj = "RPR";
    d.Klucz = "12345";
    d.Poczatek = DT(2026, 3, 2, 9, 0);
    d.KodSwiadczenia = "1";
    z->WyslijEncounter(d);
    const std::string nowy = "RPR" + std::string(28, '0') + "12345";
    EXPECT_EQ(Wyslany("POST", "/fhir/Encounter")["identifier"][0]["value"], nowy);
    // The identifier an older send used stays.
    const std::string stary = "RPR12345" + std::string(28, '0');
    JsonFhir wyslano = Wyslany("POST", "/fhir/Encounter");
    wyslano["identifier"][0]["value"] = stary;
    db.Exec("UPDATE ZDARZENIA_MEDYCZNE SET WYSLANO = ? WHERE ORYG_TYP = 'RPR'", {Variant(wyslano.dump())});
    dm->ZDMOtworz();
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    const std::size_t przed = Zadania().size();
    z->WyslijEncounter(d);
    EXPECT_EQ(Zadania().size(), przed);   // the same JSON: nothing sent
    EXPECT_FALSE(w->ZDMWyslano);
    EXPECT_EQ(w->ReferencjePodpisuTarget, (std::vector<std::string>{"Patient;1;1", "Encounter;2;1"}));
    w->WyczyscListy();
    d.Koniec = DT(2026, 3, 2, 9, 15);
    z->WyslijEncounter(d);
    EXPECT_TRUE(w->ZDMWyslano);
    EXPECT_EQ(Zadania().back(), "PUT /fhir/Encounter/2");
    const JsonFhir put = Wyslany("PUT", "/fhir/Encounter/2");
    EXPECT_EQ(put["identifier"][0]["value"], stary);
    EXPECT_EQ(put["id"], "2");
    EXPECT_EQ(put["meta"]["versionId"], "1");
    EXPECT_EQ(w->Rpr.Wersja, 2);
    EXPECT_EQ(w->ReferencjePodpisuTarget, (std::vector<std::string>{"Encounter;2;2"}));
    // The signature entry names the version now current, with its answer;
    // P1 still reads the first version by its address.
    const std::string wpis = w->ReferencjePodpisu.at(0);
    EXPECT_EQ(wpis.substr(0, wpis.find('@')), fake.Host() + "/fhir/Encounter/2/_history/2");
    ASSERT_TRUE(dm->ZDMGet("Encounter", "2/_history/2")) << dm->Blad;
    EXPECT_EQ(dm->OdpowiedzBase64, wpis.substr(wpis.find('@') + 1));
    ASSERT_TRUE(dm->ZDMGet("Encounter", "2/_history/1")) << dm->Blad;
    EXPECT_EQ(dm->Zasob.WersjaId, "1");
}

TEST_F(ZasobyZdarzen, TheContractSystemByBranchAndProviderKind)
{
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    DaneSpotkania d;
    d.Rodzaj = "RPR";
    d.Klucz = "12345";
    d.KodSwiadczenia = "1";
    struct Case {
        const char* typSwd;
        const char* instytucja;
        const char* oddzial;
        const char* umowa;     // the unit's; empty: the firm's NFZ number
        std::string system;    // empty: no contract extension
    } cases[] = {
        {"PL", "N", "07", "0710/2021", "urn:oid:2.16.840.1.113883.3.4424.8.6.1.7"},
        {"PL", "N", "12", "0710/2021", "urn:oid:2.16.840.1.113883.3.4424.8.6.1.12"},
        {"LEK", "N", "07", "0710/2021", "urn:oid:2.16.840.1.113883.3.4424.8.6.2.7"},
        {"PL", "N", "00", "0710/2021", ""},
        {"PL", "P", "07", "0710/2021", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typSwd) + " " + c.instytucja + " " + c.oddzial + " " + c.umowa);
        db.Exec("UPDATE FIRMY SET TYP_SWD = ? WHERE KLUCZ = 1", {Variant(std::string(c.typSwd))});
        db.Exec("UPDATE ZAKLADY SET UMOWA = ? WHERE KLUCZ = 10", {Variant(std::string(c.umowa))});
        w->UstawMiejscePracy(db.Context());
        d.TypInstytucji = c.instytucja;
        d.OddzialNfz = c.oddzial;
        const JsonFhir e = z->ZasobEncounter(d, {})["serviceProvider"]["extension"];
        std::string system;
        for (const auto& x : e)
            if (x["url"] == "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLContractNumber")
                system = x["valueIdentifier"]["system"];
        EXPECT_EQ(system, c.system);
        // The REGON only for a healthcare entity.
        EXPECT_EQ(e.back()["url"] == "https://ezdrowie.gov.pl/fhir/StructureDefinition/REGONNumber",
                  std::string(c.typSwd) == "PL");
    }
}

// --------------------------------------------------------------- procedures

TEST_F(ZasobyZdarzen, ProceduresWithAndWithoutAPerformerAndTheTenMinuteEnd)
{
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    Procedura(501, "89.00", DT(2026, 3, 2, 9, 0), DT(2026, 3, 2, 9, 0), 100, 100);
    Procedura(502, "93.01", DT(2026, 3, 2, 9, 5), DT(2026, 3, 2, 9, 35), 100, 101, "N", 11);
    Procedura(503, "", DT(2026, 3, 2, 9, 5), DT(2026, 3, 2, 9, 35), 100, 101);
    TQelClientDataSet& pr = Procedury();
    const std::string poczatek = R"({"resourceType":"Procedure","meta":{"profile":[
        "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLMedicalEventProcedure"],"security":[{"system":
        "urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]},"status":"completed","code":{"coding":[{"system":
        "urn:oid:2.16.840.1.113883.3.4424.11.2.6",)";
    const std::string pacjent = R"("subject":{"reference":"Patient/1","type":"Patient","identifier":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.1.1.616","value":"85030512346"}},"encounter":{"reference":"Encounter/55",
        "type":"Encounter"},)";
    const std::string lekarz = R"("asserter":{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.1.6.2",
        "value":"1234567"},"display":"Jan Kowalski","extension":[{"url":
        "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLFunction","valueCoding":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.11.1.80","code":"11"}}]})";
    pr.First();
    JakWzor(z->ZasobProcedure(pr, "55", {}),
            poczatek + R"("code":"89.00","display":"Procedura 89.00"}]},)" + pacjent +
                R"("performedPeriod":{"start":"2026-03-02T08:00:00+00:00","end":"2026-03-02T08:10:00+00:00"},)" +
                lekarz + R"(,"location":{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.2.3.3",
                "value":"000000012345-003"}}})");
    pr.Next();
    JakWzor(z->ZasobProcedure(pr, "55", {}),
            poczatek + R"("code":"93.01","display":"Procedura 93.01"}]},)" + pacjent +
                R"("performedPeriod":{"start":"2026-03-02T08:05:00+00:00","end":"2026-03-02T08:35:00+00:00"},)" +
                lekarz + R"(,"performer":[{"function":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.80",
                "code":"13"}]},"actor":{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.1.6.3",
                "value":"0123456P"},"display":"Ewa Zielińska"}}],"location":{"identifier":{"system":
                "urn:oid:2.16.840.1.113883.3.4424.2.3.3","value":"000000012345-004"}}})");
    // FHIR R4 as HL7 publishes it takes the procedure; an object in place of
    // the performer array, or an empty display, it refuses.
    const JsonFhir procedura = z->ZasobProcedure(pr, "55", {});
    EXPECT_EQ(qel::test::BledySchematuFhirR4({procedura.dump()}), "");
    JsonFhir obiekt = procedura;
    obiekt["performer"] = procedura["performer"][0];
    JsonFhir pusty = procedura;
    pusty["code"]["coding"][0]["display"] = "";
    EXPECT_EQ(qel::test::BledySchematuFhirR4({procedura.dump(), obiekt.dump(), pusty.dump()}),
              "2 Procedure: performer: type \"array\"\n"
              "3 Procedure: code/coding/0/display: pattern \"^[ \\\\r\\\\n\\\\t\\\\S]+$\"\n");

    // Sent in order; the one not to be settled is not in the claim's list;
    // a record without a procedure code is not a procedure.
    w->WyczyscListy();
    z->WyslijProcedury(pr, "55", true);
    EXPECT_EQ(statusy, (std::vector<std::string>{"Zapis procedury 89.00 ...", "Zapis procedury 93.01 ...",
                                                 "Wysyłanie informacji o usuniętych procedurach ..."}));
    EXPECT_EQ(w->Procedury, (std::vector<std::string>{"2"}));
    EXPECT_EQ(w->ReferencjePodpisuTarget, (std::vector<std::string>{"Procedure;2;1", "Procedure;3;1"}));
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"PAC 1000 0 Patient 1 1 0 - -", "PRC 501 0 Procedure 2 1 55 - -",
                                                   "PRC 502 0 Procedure 3 1 55 - -"}));
}

TEST_F(ZasobyZdarzen, TheAsserterFallsBackToThePerformerAndWithoutAStaffKindStops)
{
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    // Created by an administrative employee without a staff kind: stopped.
    Procedura(501, "89.00", DT(2026, 3, 2, 9, 0), DT(2026, 3, 2, 9, 20), 102, 100);
    const std::size_t przed = Zadania().size();
    EXPECT_EQ(Blad([&] { z->WyslijProcedury(Procedury(), "55", true); }), "Brak typu personelu dla : Ola Biurowa");
    EXPECT_EQ(Zadania().size(), przed);
    // No creator recorded: the performer asserts, and performs as himself.
    db.Exec("UPDATE HISTORIA SET UTWORZYL = NULL, OSOBA = 101");
    TQelClientDataSet& pr = Procedury();
    pr.First();
    const JsonFhir p = z->ZasobProcedure(pr, "55", {});
    EXPECT_EQ(p["asserter"]["display"], "Ewa Zielińska");
    EXPECT_FALSE(p.contains("performer"));
}

TEST_F(ZasobyZdarzen, ADeletedProcedureRecordDeletesItsProcedureAfterTheProvenance)
{
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    DaneSpotkania d;
    d.Rodzaj = "RPR";
    d.Klucz = "12345";
    d.Poczatek = DT(2026, 3, 2, 9, 0);
    d.KodSwiadczenia = "1";
    z->WyslijEncounter(d);
    const std::string sp = std::to_string(w->Rpr.IdZasobu);
    Procedura(501, "89.00", DT(2026, 3, 2, 9, 0), DT(2026, 3, 2, 9, 20), 100, 100);
    Procedura(502, "93.01", DT(2026, 3, 2, 9, 0), DT(2026, 3, 2, 9, 20), 100, 100);
    z->WyslijProcedury(Procedury(), sp, true);
    z->PodpiszWyslaneDane("Dokument_12345", DT(2026, 3, 2, 9, 30), "12345", sp);
    ASSERT_GT(w->Id_Provenance, 0);
    const std::string prov = std::to_string(w->Id_Provenance);

    db.Exec("DELETE FROM HISTORIA WHERE KLUCZ = 502");
    Wysylka('G', "12345");
    EXPECT_EQ(std::to_string(w->Id_Provenance), prov);
    const std::size_t przed = fake.Requests().size();
    z->WyslijProcedury(Procedury(), sp, false);
    std::vector<std::string> potem;
    const auto r = fake.Requests();
    for (std::size_t i = przed; i < r.size(); ++i)
        potem.push_back(r[i].method + " " + r[i].path);
    EXPECT_EQ(potem, (std::vector<std::string>{"DELETE /fhir/Provenance/" + prov, "DELETE /fhir/Procedure/4"}));
    EXPECT_EQ(fake.Deleted(), (std::vector<std::string>{"Provenance/" + prov, "Procedure/4"}));
    EXPECT_EQ(w->Id_Provenance, 0);
    const auto wiersze = Wiersze();
    EXPECT_EQ(wiersze[3], "PRC 502 0 Procedure 4 1 " + sp + " U -");
    EXPECT_EQ(wiersze[4], "PDP 12345 0 Provenance " + prov + " 1 " + sp + " U -");
}

// ---------------------------------------------------------------- diagnoses

TEST_F(ZasobyZdarzen, ConditionsOfAMainAndAConcurrentSlotAndARareDisease)
{
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    const std::string wspolne = R"("subject":{"reference":"Patient/1","type":"Patient","identifier":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.1.1.616","value":"85030512346"}},"encounter":{"reference":"Encounter/55",
        "type":"Encounter"},"recordedDate":"2026-03-02T08:00:00+00:00","asserter":{"identifier":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.1.6.2","value":"1234567"},"display":"Jan Kowalski","extension":[{"url":
        "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLFunction","valueCoding":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.11.1.80","code":"11"}}]},"extension":[{"url":
        "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLLocation","valueIdentifier":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.2.3.3","value":"000000012345-003"}}]})";
    auto wzor = [&](const std::string& kat, const std::string& katOpis, const std::string& system,
                    const std::string& kod, const std::string& opis) {
        return R"({"resourceType":"Condition","meta":{"profile":[
            "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLMedicalEventDiagnosis"],"security":[{"system":
            "urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]},"category":[{"coding":[{"system":
            "urn:oid:2.16.840.1.113883.3.4424.11.1.78","code":")" +
               kat + R"(","display":")" + katOpis + R"("}]}],"code":{"coding":[{"system":")" + system +
               R"(","code":")" + kod + R"(","display":")" + opis + R"("}]},)" + wspolne;
    };
    const TDateTime data = DT(2026, 3, 2, 9, 0);
    JakWzor(z->ZasobCondition(100, data, "Grypa", "J11", "urn:oid:2.16.840.1.113883.6.3", "główne", "main", "55", {}),
            wzor("main", "główne", "urn:oid:2.16.840.1.113883.6.3", "J11", "Grypa"));

    db.Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, ZAKLAD, ROK, NUMER, PACJENT, CHOROBAZAS1, CHOROBAWSP2, "
            "ORPHANET) VALUES (1, 0, 10, 2026, 1, 1000, 'J11', 'I10', '558')");
    w->WyczyscListy();
    z->WyslijRozpoznania("12345", Rozpoznania(), true, 100, data, "55");
    EXPECT_EQ(statusy, (std::vector<std::string>{"Wysyłanie informacji o usuniętych rozpoznaniach ...",
                                                 "Zapis rozpoznania J11 ...", "Zapis rozpoznania I10 ...",
                                                 "Zapis rozpoznania 558 ..."}));
    EXPECT_EQ(w->Rozpoznania, (std::vector<std::string>{"CHR1=2", "CHR5=3", "CHR9=4"}));
    const auto zasoby = fake.Resources();
    JakWzor(JsonFhir::parse(zasoby.at("Condition/2").json),
            wzor("main", "główne", "urn:oid:2.16.840.1.113883.6.3", "J11", "Grypa"));
    JakWzor(JsonFhir::parse(zasoby.at("Condition/3").json),
            wzor("concurrent", "współistniejące", "urn:oid:2.16.840.1.113883.6.3", "I10", "Nadciśnienie"));
    JakWzor(JsonFhir::parse(zasoby.at("Condition/4").json),
            wzor("concurrent", "współistniejące", "urn:oid:2.16.840.1.113883.3.4424.11.3.22", "558", "ORPHANET"));
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"PAC 1000 0 Patient 1 1 0 - -",
                                                   "CHR1 12345 1 Condition 2 1 55 - CHR1, J11 : Grypa",
                                                   "CHR5 12345 1 Condition 3 1 55 - CHR5, I10 : Nadciśnienie",
                                                   "CHR9 12345 1 Condition 4 1 55 - CHR9, 558 : ORPHANET"}));
}

TEST_F(ZasobyZdarzen, ARemovedConcurrentDiseaseIsDeletedAfterTheProvenanceAndFilledAgainGetsANewId)
{
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    DaneSpotkania d;
    d.Rodzaj = "RPR";
    d.Klucz = "12345";
    d.Poczatek = DT(2026, 3, 2, 9, 0);
    d.KodSwiadczenia = "1";
    z->WyslijEncounter(d);
    const std::string sp = std::to_string(w->Rpr.IdZasobu);
    const TDateTime data = DT(2026, 3, 2, 9, 0);
    db.Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, ZAKLAD, ROK, NUMER, PACJENT, CHOROBAZAS1, CHOROBAWSP2) "
            "VALUES (1, 0, 10, 2026, 1, 1000, 'J11', 'I10')");
    z->WyslijRozpoznania("12345", Rozpoznania(), true, 100, data, sp);
    EXPECT_TRUE(fake.Deleted().empty());   // a new event deletes nothing
    z->PodpiszWyslaneDane("Dokument_12345", data, "12345", sp);
    const std::string prov1 = std::to_string(w->Id_Provenance);
    EXPECT_TRUE(fake.ProvenanceProblems().empty()) << fake.ProvenanceProblems().front();

    // The second concurrent disease removed: a send whose only change is the
    // deletion withdraws the Provenance, deletes, then signs anew.
    db.Exec("UPDATE RUCHPRZYCHODNI SET CHOROBAWSP2 = NULL");
    Wysylka('G', "12345");
    const std::size_t przed = fake.Requests().size();
    z->WyslijPacjenta();
    z->WyslijEncounter(d);
    z->WyslijRozpoznania("12345", Rozpoznania(), false, 100, data, sp);
    ASSERT_TRUE(w->ZDMWyslano);
    z->PodpiszWyslaneDane("Dokument_12345", data, "12345", sp);
    std::vector<std::string> potem;
    const auto r = fake.Requests();
    for (std::size_t i = przed; i < r.size(); ++i)
        if (r[i].method != "GET")
            potem.push_back(r[i].method + " " + r[i].path);
    EXPECT_EQ(potem, (std::vector<std::string>{"DELETE /fhir/Provenance/" + prov1, "DELETE /fhir/Condition/4",
                                               "POST /fhir/Provenance"}));
    EXPECT_TRUE(fake.ProvenanceProblems().empty());
    const JsonFhir nowy = Wyslany("POST", "/fhir/Provenance");
    EXPECT_FALSE(nowy.contains("id"));
    EXPECT_EQ(nowy["target"].dump(), R"([{"reference":"Patient/1","type":"Patient"},)"
                                     R"({"reference":"Encounter/)" + sp + R"(","type":"Encounter"},)"
                                     R"({"reference":"Condition/3","type":"Condition"}])");

    // Filled again: a new Condition with a new id.
    db.Exec("UPDATE RUCHPRZYCHODNI SET CHOROBAWSP2 = 'I11'");
    Wysylka('G', "12345");
    z->WyslijRozpoznania("12345", Rozpoznania(), false, 100, data, sp);
    EXPECT_EQ(Zadania().back(), "POST /fhir/Condition");
    EXPECT_EQ(w->Rozpoznania.back(), "CHR5=" + std::to_string(std::stoi(prov1) + 2));
    EXPECT_EQ(Wiersze().back(), "CHR5 12345 2 Condition " + std::to_string(std::stoi(prov1) + 2) + " 1 " + sp +
                                    " - CHR5, I11 : Choroba nadciśnieniowa");
}

// ------------------------------------------------------------- measurements

TEST(PomiaryWizyty, TheNewestCompleteRowOfEachKindAndUnreadableData)
{
    TQelParamList par;
    par.SetParamText("[POZ_tyton]\n1=Pali codziennie\n2=Nie pali\n");
    struct Case {
        const char* nazwa;
        std::vector<WierszPomiaru> wiersze;   // newest first
        std::string wynik;   // sys/dia/arytmia masa wzrost pas bmi tyton:opis
    } cases[] = {
        {"the newer pressure lacks its diastolic value: the older complete row",
         {{"PCK", R"({"skurczowe":"150","rozkurczowe":""})"},
          {"PCK", R"({"skurczowe":"120","rozkurczowe":"80","arytmia":"T"})"},
          {"PCK", R"({"skurczowe":"130","rozkurczowe":"85"})"}},
         "120/80/T 0 0 0 0 :"},
        {"mass 80 kg and height 180 cm", {{"MSA", R"({"masa":80,"wzrost":"180","ObwodPasa":"92"})"}},
         "0/0/N 80 180 92 24.7 :"},
        {"a half rounds away from zero (72.25 kg, 170 cm: 25.0 exactly)",
         {{"MSA", R"({"masa":72.25,"wzrost":"170"})"}}, "0/0/N 72.25 170 0 25 :"},
        {"mass without a height", {{"MSA", R"({"masa":80.5,"wzrost":"","ObwodPasa":"x"})"}},
         "0/0/N 80.5 0 0 0 :"},
        {"a row without a mass leaves its height and waist out; the older row gives them",
         {{"MSA", R"({"wzrost":"175","ObwodPasa":"90"})"}, {"MSA", R"({"masa":70,"wzrost":"175"})"}},
         "0/0/N 70 175 0 22.9 :"},
        {"values of another kind count as 0: a text mass, a number height",
         {{"MSA", R"({"masa":"80","wzrost":180})"}, {"PCK", R"({"skurczowe":120,"rozkurczowe":"80"})"}},
         "0/0/N 0 0 0 0 :"},
        {"unreadable, empty and unknown rows are passed over",
         {{"PCK", "{nie json"}, {"PCK", ""}, {"XYZ", R"({"skurczowe":"1"})"}, {"TYT", R"({"tyton":""})"},
          {"TYT", R"({"tyton":"2"})"}, {"TYT", R"({"tyton":"1"})"}},
         "0/0/N 0 0 0 0 2:Nie pali"},
        {"a smoking code the section lacks has an empty display", {{"TYT", R"({"tyton":"7"})"}},
         "0/0/N 0 0 0 0 7:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nazwa);
        const PomiaryWizyty p = WybierzPomiary(c.wiersze, par);
        std::ostringstream o;
        o << p.Skurczowe << "/" << p.Rozkurczowe << "/" << (p.Arytmia ? "T" : "N") << " " << p.Masa << " "
          << p.Wzrost << " " << p.ObwodPasa << " " << p.Bmi << " " << p.Tyton << ":" << p.TytonOpis;
        EXPECT_EQ(o.str(), c.wynik);
    }
}

TEST_F(ZasobyZdarzen, TheVisitsMeasurementsAsObservationsAndTheKindsGoneDeleted)
{
    db.params.SetParamText(db.params.ParamText() + "[POZ_tyton]\n1=Pali codziennie\n");
    auto pomiar = [&](int k, TDateTime czas, const char* rodzaj, const char* dane) {
        db.Exec("INSERT INTO POMIARY_PACJENTOW (KLUCZ, UPACJENTA, PACJENT, CZAS, RODZAJ, DANE, POBYT, ZAKLAD, "
                "WIZYTA) VALUES (?, 1, 1000, ?, ?, ?, 0, 10, 5)",
                {Variant(k), Variant::FromDateTime(czas), Variant(std::string(rodzaj)), Variant(std::string(dane))});
    };
    pomiar(1, DT(2026, 3, 2, 9, 1), "PCK", R"({"skurczowe":"130","rozkurczowe":"85","arytmia":"N"})");
    pomiar(2, DT(2026, 3, 2, 9, 5), "PCK", R"({"skurczowe":"140","rozkurczowe":""})");
    pomiar(3, DT(2026, 3, 2, 9, 2), "MSA", R"({"masa":80,"wzrost":"180","ObwodPasa":"92"})");
    pomiar(4, DT(2026, 3, 2, 9, 3), "TYT", R"({"tyton":"9"})");
    // Another visit's row is not this visit's.
    db.Exec("INSERT INTO POMIARY_PACJENTOW (KLUCZ, UPACJENTA, PACJENT, CZAS, RODZAJ, DANE, POBYT, ZAKLAD, WIZYTA) "
            "VALUES (9, 1, 1000, ?, 'PCK', '{\"skurczowe\":\"190\",\"rozkurczowe\":\"100\"}', 0, 10, 6)",
            {Variant::FromDateTime(DT(2026, 3, 2, 10, 0))});
    const PomiaryWizyty p = WybierzPomiary(CzytajPomiaryWizyty(*db.session, 0, 10, 5), db.params);
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    const TDateTime data = DT(2026, 3, 2, 9, 0);
    z->WyslijPomiary("12345", p, true, data, "55");
    EXPECT_TRUE(fake.Deleted().empty());   // a new visit deletes nothing
    const std::string wspolne = R"("subject":{"reference":"Patient/1","type":"Patient","identifier":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.1.1.616","value":"85030512346"}},"encounter":{"reference":"Encounter/55",
        "type":"Encounter"})";
    const std::string wykonanie = R"(,"effectiveDateTime":"2026-03-02T08:00:00+00:00","performer":[{"identifier":
        {"system":"urn:oid:2.16.840.1.113883.3.4424.1.6.2","value":"1234567"},"display":"Jan Kowalski"}],)";
    auto poczatek = [&](const std::string& profil, const std::string& system, const std::string& kod,
                        const std::string& opis) {
        return R"({"resourceType":"Observation","meta":{"profile":["https://ezdrowie.gov.pl/fhir/StructureDefinition/)" +
               profil + R"("],"security":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]},
               "status":"final","code":{"coding":[{"system":")" + system + R"(","code":")" + kod +
               R"(","display":")" + opis + R"("}]},)" + wspolne;
    };
    const std::string loinc = "urn:oid:2.16.840.1.113883.6.1";
    auto ilosc = [](const std::string& wartosc, const std::string& jednostka) {
        return R"("valueQuantity":{"value":)" + wartosc +
               R"(,"system":"urn:oid:2.16.840.1.113883.6.8","code":")" + jednostka + R"("}})";
    };
    const auto zasoby = fake.Resources();
    ASSERT_EQ(zasoby.size(), 8u);   // the patient and seven observations
    JakWzor(JsonFhir::parse(zasoby.at("Observation/2").json),
            poczatek("PLBloodPressure", loinc, "85354-9", "Pomiar ciśnienia krwi") + wykonanie +
                R"("component":[{"code":{"coding":[{"system":"urn:oid:2.16.840.1.113883.6.1","code":"8480-6",
                "display":"Ciśnienie skurczowe"}]},"valueQuantity":{"value":130,"system":"urn:oid:2.16.840.1.113883.6.8",
                "code":"mm[Hg]"}},{"code":{"coding":[{"system":"urn:oid:2.16.840.1.113883.6.1","code":"8462-4",
                "display":"Ciśnienie rozkurczowe"}]},"valueQuantity":{"value":85,"system":"urn:oid:2.16.840.1.113883.6.8",
                "code":"mm[Hg]"}}]})");
    JakWzor(JsonFhir::parse(zasoby.at("Observation/3").json),
            poczatek("PLAnthropometricMeasurements", "urn:oid:2.16.840.1.113883.3.4424.11.2.6", "89.59",
                     "Inne nieinwazyjne badania serca i układu naczyniowego") +
                wykonanie + R"("valueCodeableConcept":{"coding":[{"system":
                "urn:oid:2.16.840.1.113883.3.4424.11.1.122","code":"1","display":"Rytm serca miarowy"}]}})");
    JakWzor(JsonFhir::parse(zasoby.at("Observation/4").json),
            poczatek("PLAnthropometricMeasurements", loinc, "29463-7", "Masa ciała") + wykonanie + ilosc("80", "kg"));
    JakWzor(JsonFhir::parse(zasoby.at("Observation/5").json),
            poczatek("PLAnthropometricMeasurements", loinc, "56114-2", "Obwód pasa") + wykonanie + ilosc("92", "cm"));
    JakWzor(JsonFhir::parse(zasoby.at("Observation/6").json),
            poczatek("PLAnthropometricMeasurements", loinc, "8302-2", "Wzrost") + wykonanie + ilosc("180", "cm"));
    JakWzor(JsonFhir::parse(zasoby.at("Observation/7").json),
            poczatek("PLAnthropometricMeasurements", loinc, "LP35925-4", "Współczynnik masy ciała (BMI)") + wykonanie +
                ilosc("24.7", "kg/m2"));
    // A code the dictionary lacks goes without a display: FHIR has no empty text.
    JakWzor(JsonFhir::parse(zasoby.at("Observation/8").json),
            poczatek("PLSmokingStatus", loinc, "72166-2", "Palenie papierosów") +
                R"(,"valueCodeableConcept":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.73",
                "code":"9"}]}})");
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"PAC 1000 0 Patient 1 1 0 - -",
                                                   "PCK 12345 1 Observation 2 1 55 - Ciśnienie krwi 130/85",
                                                   "ART 12345 1 Observation 3 1 55 - Rytm serca miarowy",
                                                   "MSA 12345 1 Observation 4 1 55 - Masa ciała 80 kg",
                                                   "OBP 12345 1 Observation 5 1 55 - Obwód pasa 92 cm",
                                                   "WZR 12345 1 Observation 6 1 55 - Wzrost 180 cm",
                                                   "BMI 12345 1 Observation 7 1 55 - Współczynnik masy ciała (BMI) 24,7",
                                                   "TYT 12345 1 Observation 8 1 55 - Palenie tytoniu 9 ->"}));

    // Unchanged: nothing sent. The height gone: "WZR" and "BMI" deleted,
    // the mass updated; the waist goes only with the mass.
    Wysylka('G', "12345");
    const std::size_t przed = fake.Requests().size();
    z->WyslijPomiary("12345", p, false, data, "55");
    EXPECT_EQ(fake.Requests().size(), przed);
    EXPECT_FALSE(w->ZDMWyslano);
    db.Exec("UPDATE POMIARY_PACJENTOW SET DANE = '{\"masa\":81.5}' WHERE KLUCZ = 3");
    Wysylka('G', "12345");
    z->WyslijPomiary("12345", WybierzPomiary(CzytajPomiaryWizyty(*db.session, 0, 10, 5), db.params), false, data,
                     "55");
    std::vector<std::string> potem;
    const auto r = fake.Requests();
    for (std::size_t i = przed; i < r.size(); ++i)
        if (r[i].method != "GET")
            potem.push_back(r[i].method + " " + r[i].path);
    EXPECT_EQ(potem, (std::vector<std::string>{"DELETE /fhir/Observation/6", "DELETE /fhir/Observation/7",
                                               "PUT /fhir/Observation/4"}));
    EXPECT_EQ(Wiersze().back(), "MSA 12345 2 Observation 4 2 55 - Masa ciała 81,5 kg");
    EXPECT_EQ(JsonFhir::parse(fake.Resources().at("Observation/4").json)["valueQuantity"]["value"].dump(), "81.5");
}

// ------------------------------------------------------- entitlement, claim

TEST(RodzajUprawnien, TheDocumentKindsAndTheStatementCodes)
{
    const UstawieniaZasobowFhir u;
    struct Case {
        const char *inst, *dok, *kto, *podstawa;
        std::string wynik;   // profile class-code class-value name statement-code
    } cases[] = {
        {"N", "W", "", "", "PLEntitlementEWUS DE EWUŚ eWUŚ "},
        {"N", "O", "P", "1", "PLEntitlementOS OS Oświadczenie Oświadczenie pacjenta OUW"},
        {"N", "O", "O", "1", "PLEntitlementOS OS Oświadczenie Oświadczenie opiekuna OUP"},
        {"N", "O", "P", "2", "PLEntitlementOS OS Oświadczenie Oświadczenie pacjenta ODW"},
        {"N", "O", "O", "7", "PLEntitlementOS OS Oświadczenie Oświadczenie opiekuna OMP"},
        {"N", "O", "P", "7", "PLEntitlementOS OS Oświadczenie  "},
        {"N", "O", "O", "9", "PLEntitlementOS OS Oświadczenie Oświadczenie opiekuna OCP"},
        {"N", "O", "P", "5", "PLEntitlementOS OS Oświadczenie Oświadczenie pacjenta OZW"},
        {"N", "O", "O", "", "PLEntitlementOS OS Oświadczenie  "},
        {"I", "Z", "", "", "PLEntitlementEKUZ E Europejska Karta Ubezpieczenia Zdrowotnego Europejska Karta "
                           "Ubezpieczenia Zdrowotnego "},
        {"I", "P", "", "", "PLEntitlementEKUZ O Poświadczenie Poświadczenie "},
        {"I", "E", "", "", "PLEntitlementEKUZ F Formularz serii E Formularz serii E "},
        {"I", "C", "", "", "PLEntitlementEKUZ C Certyfikat Certyfikat "},
        {"I", "ZP", "", "", "-"},
        {"I", "W", "", "", "-"},
        {"N", "Z", "", "", "-"},
        {"", "", "", "", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inst) + c.dok + c.kto + c.podstawa);
        const RodzajUprawnien r = UstalRodzajUprawnien(c.inst, c.dok, c.kto, c.podstawa, u);
        EXPECT_EQ(r.Kind == RodzajUprawnien::Brak ? std::string("-")
                                                  : r.Profil + " " + r.KodKlasy + " " + r.WartoscKlasy + " " + r.Nazwa +
                                                        " " + r.KodOswiadczenia,
                  c.wynik);
    }
}

TEST_F(ZasobyZdarzen, CoverageOfEachDocumentKindAndAKindGoneDeletesItAndTheClaim)
{
    db.params.SetParamText(db.params.ParamText() + "[DokUbezp_Panstwa]\nDE=Niemcy\n");
    Wysylka('G', "12345");
    z->Slowniki = "[UE_KODY]\nAT=AUT\nDE=DEU\n";
    z->WyslijPacjenta();
    const TDateTime wizyta = DT(2026, 3, 2, 9, 0);
    DaneSpotkania d;
    d.Rodzaj = "RPR";
    d.Klucz = "12345";
    d.Poczatek = wizyta;
    d.KodSwiadczenia = "1";
    z->WyslijEncounter(d);
    ASSERT_EQ(w->Rpr.IdZasobu, 2);
    const std::string poczatek = R"({"resourceType":"Coverage","meta":{"profile":[
        "https://ezdrowie.gov.pl/fhir/StructureDefinition/)";
    const std::string pacjent = R"("beneficiary":{"reference":"Patient/1","type":"Patient","identifier":{"system":
        "urn:oid:2.16.840.1.113883.3.4424.1.1.616","value":"85030512346"}},)";
    const std::string spotkanie = R"("extension":[{"url":
        "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLEntitlementEncounterReference","valueReference":{
        "reference":"Encounter/2","type":"Encounter"}}]})";
    const std::string data = R"({"url":"https://ezdrowie.gov.pl/fhir/StructureDefinition/PLEntitlementDocumentDate",
        "valueDateTime":"2026-03-02T08:00:00+00:00"})";
    // eWUŚ: the visit time as the document date, the NFZ branch as payer.
    z->WyslijUprawnienia("12345",
                         Uprawnienie("'N' AS DOK_UBEZP_TYP_INSTYTUCJI, 'W' AS DOK_UBEZP_TYP_DOKUM, "
                                     "'E123' AS DOK_UBEZP_NUMER, CAST(NULL AS TIMESTAMP) AS DOK_UBEZP_POCZATEK"),
                         wizyta, "07", "urn:oid:2.16.840.1.113883.3.4424.3.1", "2");
    EXPECT_EQ(w->Id_Coverage, 3);
    JakWzor(JsonFhir::parse(fake.Resources().at("Coverage/3").json),
            poczatek + R"(PLEntitlementEWUS"],"security":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83",
            "code":"N"}]},"status":"active","type":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.93",
            "code":"EL","display":"świadczeniobiorca, którego prawo do świadczeń opieki zdrowotnej zostało potwierdzone dokumentem elektronicznym, o którym mowa w art. 50 ust. 3 ustawy"}]},)" +
                pacjent + R"("payor":[{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.3.1","value":"07"}}],
            "class":[{"type":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.92","code":"DE"}]},
            "value":"EWUŚ","extension":[)" + data + R"(,{"url":
            "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLEntitlementDocumentIdentifier","valueString":"E123"}]}],)" +
                spotkanie);
    EXPECT_EQ(Wiersze().back(), "UPR 12345 0 Coverage 3 1 2 - eWUŚ");

    // An EHIC of AOK in Germany, no payer: the patient's own identifier,
    // the period, the issuing department with the country. The same Lp.
    const TDateTime od = DT(2026, 1, 1), doKiedy = DT(2026, 12, 31);
    TQelClientDataSet& ekuz = Uprawnienie(
        "'I' AS DOK_UBEZP_TYP_INSTYTUCJI, 'Z' AS DOK_UBEZP_TYP_DOKUM, '' AS DOK_UBEZP_NUMER, "
        "CAST('2026-01-01' AS TIMESTAMP) AS DOK_UBEZP_POCZATEK, CAST('2026-12-31' AS TIMESTAMP) AS DOK_UBEZP_KONIEC, "
        "'DE' AS DOK_UBEZP_PANSTWO, 'AOK' AS DOK_UBEZP_FIRMA_AKRONIM, '108310400' AS DOK_UBEZP_FIRMA_KOD");
    (void)od;
    (void)doKiedy;
    z->WyslijUprawnienia("12345", ekuz, wizyta, "", "", "2");
    JakWzor(BezWersji(JsonFhir::parse(fake.Resources().at("Coverage/3").json)),
            poczatek + R"(PLEntitlementEKUZ"],"security":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83",
            "code":"N"}]},"status":"active","type":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.93",
            "code":"UE","display":"Europejska Karta Ubezpieczenia Zdrowotnego"}]},)" +
                pacjent + R"("payor":[{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.1.1.616",
            "value":"85030512346"}}],"class":[{"type":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.92",
            "code":"E"}]},"value":"Europejska Karta Ubezpieczenia Zdrowotnego","extension":[)" + data + R"(,{"url":
            "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLEntitlementDocumentIssuingDepartment","extension":[
            {"url":"name","valueString":"AOK"},{"url":"identifier","valueIdentifier":{"value":"108310400"}},
            {"url":"countryCode","valueCoding":{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.95","code":"DEU",
            "display":"Niemcy"}}]}]}],"period":{"start":"2026-01-01","end":"2026-12-31"},)" + spotkanie);
    EXPECT_EQ(Wiersze().back(), "UPR 12345 0 Coverage 3 2 2 - Europejska Karta Ubezpieczenia Zdrowotnego");

    // A guardian's statement on basis 7.
    z->WyslijUprawnienia("12345",
                         Uprawnienie("'N' AS DOK_UBEZP_TYP_INSTYTUCJI, 'O' AS DOK_UBEZP_TYP_DOKUM, "
                                     "'O' AS DOK_UBEZP_OSW_TYP, '7' AS DOK_UBEZP_OSW_PDST"),
                         wizyta, "07", "urn:oid:2.16.840.1.113883.3.4424.3.1", "2");
    const JsonFhir os = JsonFhir::parse(fake.Resources().at("Coverage/3").json);
    EXPECT_EQ(os["class"][0]["extension"][1].dump(),
              R"({"url":"https://ezdrowie.gov.pl/fhir/StructureDefinition/PLEntitlementDocumentStatementCode",)"
              R"("valueCoding":{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.94","code":"OMP",)"
              R"("display":"Oświadczenie opiekuna"}})");

    // A claim sent, then a paper document of another kind: the Coverage
    // and the Claim naming it are deleted.
    db.Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL) VALUES (9, '5.30.00.0000011')");
    db.Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, DOKASY, PRODUKT, "
            "WYROZNIK, DATA_OD, DATA_DO, ILOSC, ILOSC_ROZL, PUNKTY) VALUES (1, 1000, 0, 5, 10, 9, 'T', 81, 1, "
            "'2026-03-02 09:00', '2026-03-02 09:20', 1, 1, 12)");
    TQelClientDataSet& uslugi = Zapytanie("SELECT 1 FROM RDB$DATABASE");
    OtworzSwiadczeniaZdarzenia(uslugi, 1000, 0, 10, 5);
    z->WyslijSwiadczenia("12345", uslugi, "07", "urn:oid:2.16.840.1.113883.3.4424.3.1", wizyta, wizyta, "2");
    ASSERT_EQ(fake.Resources().count("Claim/4"), 1u);
    w->ZDMWyslano = false;
    z->WyslijUprawnienia("12345", Uprawnienie("'N' AS DOK_UBEZP_TYP_INSTYTUCJI, 'Z' AS DOK_UBEZP_TYP_DOKUM"), wizyta,
                         "07", "urn:oid:2.16.840.1.113883.3.4424.3.1", "2");
    EXPECT_TRUE(w->ZDMWyslano);
    EXPECT_EQ(fake.Deleted(), (std::vector<std::string>{"Coverage/3", "Claim/4"}));
    const auto wiersze = Wiersze();
    EXPECT_EQ(wiersze[wiersze.size() - 2], "UPR 12345 0 Coverage 3 3 2 U Oświadczenie opiekuna");
    EXPECT_EQ(wiersze.back(), "NFZ 12345 0 Claim 4 1 2 U -");
}

TEST_F(ZasobyZdarzen, TheClaimItsItemsPointsPricesAndTheDeletionWhenNothingIsSettled)
{
    db.params.SetParamText(db.params.ParamText() + "[POZ_EfektyProgramu]\nE1=Efekt pierwszy\n");
    // No contract of the unit nor of the firm.
    db.Exec("UPDATE ZAKLADY SET UMOWA = '' WHERE KLUCZ = 10");
    db.Exec("UPDATE FIRMY SET KOD_SWIADCZ = ''");
    // The contract 7, annexes 0 and 1; annex 1 prices March and April.
    db.Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS) VALUES (7, 0)");
    db.Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS) VALUES (7, 1)");
    int k = 0;
    db.Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, KOD_PROD, NAZWA_PROD) VALUES (81, '02.1010.001.02', 'Porada')");
    for (const auto& [aneks, miesiac, cena] : {std::tuple{0, 3, 1.0}, std::tuple{1, 3, 12.34567}, std::tuple{1, 4, 20.5}})
        db.Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, CENA) VALUES "
                "(?, 7, ?, 81, 1, ?, ?)",
                {Variant(++k), Variant(aneks), Variant(miesiac), Variant(cena)});
    db.Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL) VALUES (1, '5.01.00.0000054')");
    db.Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL) VALUES (2, '5.30.00.0000011')");
    auto swiadczenie = [&](int klucz, int sw, const char* anul, const char* blok, const char* kasa, double punkty,
                           double bazowe, const char* grupera, const char* od, const char* doKiedy) {
        db.Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, ANULOWANO, "
                "BLOKADANFZ, DOKASY, UMOWA_NFZ, PRODUKT, WYROZNIK, DATA_OD, DATA_DO, ILOSC, ILOSC_ROZL, PUNKTY, "
                "PUNKTY_BAZOWE, WERSJA_GRUPERA, POZ_EFEKTY_PROG, FL_RATUJACE_ZYCIE) VALUES (?, 1000, 0, 5, 10, ?, ?, "
                "?, ?, 7, 81, 1, ?, ?, 1.5, 1.33335, ?, ?, ?, ';E1;E2', ?)",
                {Variant(klucz), Variant(sw), Variant(std::string(anul)), Variant(std::string(blok)),
                 Variant(std::string(kasa)), Variant(std::string(od)), Variant(std::string(doKiedy)), Variant(punkty),
                 Variant(bazowe), Variant(std::string(grupera)), Variant(std::string(klucz == 1 ? "T" : "N"))});
    };
    swiadczenie(1, 1, "N", "N", "T", 120, 0, "G1", "2021-05-04 10:20", "2021-04-05 11:00");
    swiadczenie(2, 2, "N", "N", "T", 0, 15, "", "2021-03-04 10:20", "2021-03-04 10:40");
    swiadczenie(3, 2, "T", "N", "T", 5, 0, "", "2021-03-04 10:20", "2021-03-04 10:40");   // cancelled
    swiadczenie(4, 2, "N", "T", "T", 5, 0, "", "2021-03-04 10:20", "2021-03-04 10:40");   // blocked
    swiadczenie(5, 2, "N", "N", "N", 5, 0, "", "2021-03-04 10:20", "2021-03-04 10:40");   // not to the fund
    db.Exec("INSERT INTO SPECJALNE_ROZLICZENIA (SWIADCZENIE_PACJENTA, SPECJ_ROZLICZENIE) VALUES (2, 'S1')");
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    DaneSpotkania d;
    d.Rodzaj = "RPR";
    d.Klucz = "12345";
    d.Poczatek = DT(2026, 3, 2, 9, 0);
    d.KodSwiadczenia = "1";
    z->WyslijEncounter(d);
    const std::string sp = std::to_string(w->Rpr.IdZasobu);
    z->WyslijUprawnienia("12345", Uprawnienie("'N' AS DOK_UBEZP_TYP_INSTYTUCJI, 'W' AS DOK_UBEZP_TYP_DOKUM"),
                         d.Poczatek, "07", "urn:oid:2.16.840.1.113883.3.4424.3.1", sp);
    const std::string cov = std::to_string(w->Id_Coverage);
    auto uslugi = [&]() -> TQelClientDataSet& {
        TQelClientDataSet& ds = Zapytanie("SELECT 1 FROM RDB$DATABASE");
        OtworzSwiadczeniaZdarzenia(ds, 1000, 0, 10, 5);
        return ds;
    };
    z->WyslijSwiadczenia("12345", uslugi(), "07", "urn:oid:2.16.840.1.113883.3.4424.3.1",
                         DT(2026, 3, 2, 9, 0), DT(2026, 3, 2, 9, 0), sp);
    const std::string def = "https://ezdrowie.gov.pl/fhir/StructureDefinition/";
    auto pozycja = [&](int nr, const std::string& symbol, const std::string& efekt, const std::string& okres,
                       const std::string& cena, const std::string& czynnik, const std::string& punkty,
                       const std::string& specjalne, bool ratowanie) {
        return R"({"sequence":)" + std::to_string(nr) + R"(,"category":{"coding":[{"code":"02.1010.001.02"}]},
            "productOrService":{"coding":[{"code":")" + symbol + R"("}])" + efekt + R"(},"modifier":[{"coding":[{
            "code":"1"}]}],"servicedPeriod":)" + okres + R"(,"quantity":{"value":1.3334},"unitPrice":{"value":)" +
               cena + "}," + czynnik + R"("encounter":[{"reference":"Encounter/)" + sp + R"(","type":"Encounter"}],
            "extension":[{"url":")" + def + R"(PLNationalHealthFundPoints","valueDecimal":)" + punkty + "}," +
               specjalne + R"({"url":")" + def + R"(PLNationalHealthFundBillingItemRealQuantity","valueDecimal":1.5},
            {"url":")" + def + R"(PLEmergencyTreatment","valueBoolean":)" + (ratowanie ? "true" : "false") + "}]}";
    };
    JakWzor(JsonFhir::parse(fake.Resources().at("Claim/" + std::to_string(std::stoi(cov) + 1)).json),
            R"({"resourceType":"Claim","meta":{"profile":[")" + def + R"(PLMedicalEventNationalHealthFundClaim"],
            "security":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]},"status":"active",
            "type":{"coding":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.64","code":"1"}]},"use":"claim",
            "patient":{"reference":"Patient/1","type":"Patient","identifier":{"system":
            "urn:oid:2.16.840.1.113883.3.4424.1.1.616","value":"85030512346"}},"billablePeriod":{"start":"2026-03",
            "end":"2026-03"},"created":"2026-03-02T08:00:00+00:00","provider":{"identifier":{"system":
            "urn:oid:2.16.840.1.113883.3.4424.2.3.1","value":"000000012345"}},"priority":{"coding":[{"system":
            "urn:oid:2.16.840.1.113883.3.4424.11.1.65","code":"normalny"}]},"insurance":[{"sequence":1,"focal":true,
            "identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.3.1","value":"07"},"coverage":{"reference":
            "Coverage/)" + cov + R"(","type":"Coverage"},"businessArrangement":"Brak_danych"}],"item":[)" +
                pozycja(1, "5.30.00.0000011", "",
                        R"({"start":"2021-03-03T23:00:00+00:00","end":"2021-03-03T23:00:00+00:00"})", "12.3457", "",
                        "15", R"({"url":")" + def + R"(PLNationalHealthFundSpecialSettlement","valueCode":"S1"},)",
                        false) +
                "," +
                pozycja(2, "5.01.00.0000054",
                        R"(,"extension":[{"url":")" + def + R"(PLServiceProvidedEffect","valueCoding":{"system":
                        "urn:oid:2.16.840.1.113883.3.4424.11.1.100","code":"E1","display":"Efekt pierwszy"}}])",
                        R"({"start":"2021-05-03T22:00:00+00:00","end":"2021-04-04T22:00:00+00:00"})", "20.5",
                        R"("factor":120,)", "1", "", true) +
                "]}");
    EXPECT_EQ(Wiersze().back(), "NFZ 12345 0 Claim " + std::to_string(std::stoi(cov) + 1) + " 1 " + sp + " - -");

    // Every service cancelled: the Claim deleted; sent again later: a new
    // Claim, never the deleted id updated.
    db.Exec("UPDATE SWIADCZENIA_PACJENTA SET ANULOWANO = 'T'");
    z->WyslijSwiadczenia("12345", uslugi(), "07", "urn:oid:2.16.840.1.113883.3.4424.3.1",
                         DT(2026, 3, 2, 9, 0), DT(2026, 3, 2, 9, 0), sp);
    EXPECT_EQ(fake.Deleted(), (std::vector<std::string>{"Claim/" + std::to_string(std::stoi(cov) + 1)}));
    db.Exec("UPDATE SWIADCZENIA_PACJENTA SET ANULOWANO = 'N' WHERE KLUCZ = 2");
    z->WyslijSwiadczenia("12345", uslugi(), "07", "urn:oid:2.16.840.1.113883.3.4424.3.1",
                         DT(2026, 3, 2, 9, 0), DT(2026, 3, 2, 9, 0), sp);
    EXPECT_EQ(Zadania().back(), "POST /fhir/Claim");
    EXPECT_EQ(CenaUmowy(*db.session, 7, 81, DT(2021, 6, 1)), 0.0);   // no price that month

    // A settled service without its code: an item cannot go without what
    // was given, so the claim is not sent; one without a product code goes
    // without its category (FHIR has no empty text).
    db.Exec("UPDATE SWIADCZENIA SET SYMBOL = NULL WHERE KLUCZ = 2");
    const std::size_t przed = fake.Requests().size();
    EXPECT_EQ(Blad([&] {
                  z->WyslijSwiadczenia("12345", uslugi(), "07", "urn:oid:2.16.840.1.113883.3.4424.3.1",
                                       DT(2026, 3, 2, 9, 0), DT(2026, 3, 2, 9, 0), sp);
              }),
              "Brak kodu świadczenia (Symbol) w pozycji 1 rozliczenia NFZ zdarzenia medycznego");
    EXPECT_EQ(fake.Requests().size(), przed);
    db.Exec("UPDATE SWIADCZENIA SET SYMBOL = '5.30.00.0000011' WHERE KLUCZ = 2");
    db.Exec("UPDATE PRODUKTY_KONTRAKTU SET KOD_PROD = NULL WHERE KLUCZ = 81");
    const JsonFhir bezKategorii = z->ZasobClaim(uslugi(), "07", "urn:oid:2.16.840.1.113883.3.4424.3.1",
                                                DT(2026, 3, 2, 9, 0), DT(2026, 3, 2, 9, 0), sp, {});
    EXPECT_FALSE(bezKategorii["item"][0].contains("category"));
    EXPECT_EQ(bezKategorii["item"][0]["productOrService"].dump(), R"({"coding":[{"code":"5.30.00.0000011"}]})");
}

// --------------------------------------------------------------- the send

TEST(OknaZdarzen, TheChecksAndPeriodsOfTheThreeKinds)
{
    const TDateTime dzien = EncodeDate(2026, 3, 2);
    auto godz = [&](int h, int n, int d = 0) { return dzien + d + EncodeTime(h, n, 0, 0); };
    auto tekst = [](const OknoZdarzenia& o) {
        return FormatDateTime("hh:nn", o.Poczatek) + "-" + FormatDateTime("dd hh:nn", o.Koniec) + " " +
               (o.DataDokumentu > 0 ? FormatDateTime("hh:nn", o.DataDokumentu) : std::string("-"));
    };
    struct Case {
        const char* nazwa;
        std::function<OknoZdarzenia()> okno;
        std::string wynik;   // the period and document date, or the refusal
    } cases[] = {
        {"a visit without procedures: 15 minutes",
         [&] { return OknoWizyty(godz(9, 0), {}); }, "09:00-02 09:15 09:00"},
        {"a procedure ending 3 h 10 after admission: accepted with its 10 minutes",
         [&] { return OknoWizyty(godz(9, 0), {{"89.00", godz(9, 0), godz(12, 0)}}); }, "09:00-02 12:10 09:00"},
        {"ending 3 h 30 after admission: refused",
         [&] { return OknoWizyty(godz(9, 0), {{"89.00", godz(9, 0), godz(12, 20)}}); },
         "Data wykonania/zakończenia procedury późniejsza od końca wizyty"},
        {"a procedure earlier the same day widens the period",
         [&] { return OknoWizyty(godz(9, 0), {{"89.00", godz(7, 30), godz(7, 40)}, {"", godz(1, 0), godz(1, 0)}}); },
         "07:30-02 09:15 09:00"},
        {"a procedure the day before: refused",
         [&] { return OknoWizyty(godz(9, 0), {{"89.00", godz(23, 0, -1), godz(23, 10, -1)}}); },
         "Data wykonania procedury wcześniejsza od daty wizyty"},
        {"admission room: advice 5 minutes after registration gives 15 minutes",
         [&] { return OknoIzbyPrzyjec(godz(10, 0), godz(10, 5), 0, {}); }, "10:00-02 10:15 -"},
        {"admission room: no advice",
         [&] { return OknoIzbyPrzyjec(godz(10, 0), 0, 0, {}); },
         "Brak daty odmowy/porady lub wcześniejsza od daty zgłoszenia"},
        {"admission room: a document earlier that day moves to a minute after registration",
         [&] { return OknoIzbyPrzyjec(godz(10, 0), godz(11, 0), godz(8, 0), {}); }, "10:00-02 11:00 10:01"},
        {"admission room: a document later that day moves to 5 minutes before the advice",
         [&] { return OknoIzbyPrzyjec(godz(10, 0), godz(11, 0), godz(18, 0), {}); }, "10:00-02 11:00 10:55"},
        {"admission room: a document of a later day",
         [&] { return OknoIzbyPrzyjec(godz(10, 0), godz(11, 0), godz(9, 0, 1), {}); },
         "Data dokumentu uprawnień późniejsza od daty odmowy/porady"},
        {"admission room: a procedure before registration",
         [&] { return OknoIzbyPrzyjec(godz(10, 0), godz(11, 0), 0, {{"89.00", godz(9, 50), godz(10, 10)}}); },
         "Data wykonania procedury wcześniejsza od daty zgłoszenia"},
        {"admission room: a procedure after the advice (no margin)",
         [&] { return OknoIzbyPrzyjec(godz(10, 0), godz(11, 0), 0, {{"89.00", godz(10, 50), godz(11, 1)}}); },
         "Data zakończenia procedury późniejsza od daty odmowy/porady"},
        {"hospital: a document at 10:00 for a 14:00 admission gives 14:01",
         [&] {
             return OknoPobytuSzpitalnego(godz(14, 0), godz(12, 0, 3), true, godz(10, 0),
                                          {{"89.00", godz(15, 0), godz(15, 30)}});
         },
         "14:00-05 12:00 14:01"},
        {"hospital: a document later on the discharge day gives 5 minutes before it",
         [&] {
             return OknoPobytuSzpitalnego(godz(14, 0, -3), godz(12, 0), true, godz(13, 0),
                                          {{"89.00", godz(15, 0, -3), godz(15, 30, -3)}});
         },
         "14:00-02 12:00 11:55"},
        {"hospital: a document after the discharge day",
         [&] {
             return OknoPobytuSzpitalnego(godz(14, 0, -3), godz(12, 0), true, godz(9, 0, 1),
                                          {{"89.00", godz(15, 0, -3), godz(15, 30, -3)}});
         },
         "Data dokumentu uprawnień późniejsza od daty wypisu"},
        {"hospital: a procedure ending 5 minutes before discharge",
         [&] {
             return OknoPobytuSzpitalnego(godz(14, 0, -3), godz(12, 0), true, 0,
                                          {{"89.00", godz(11, 0), godz(11, 55)}});
         },
         "Data zakończenia procedury późniejsza od daty wypisu (minimum 10 minut przed wypisem"},
        {"hospital: a procedure before admission",
         [&] {
             return OknoPobytuSzpitalnego(godz(14, 0, -3), godz(12, 0), true, 0,
                                          {{"89.00", godz(13, 0, -3), godz(13, 30, -3)}});
         },
         "Data wykonania procedury wcześniejsza od daty przyjęcia"},
        {"hospital: not discharged, the window not checked",
         [&] {
             return OknoPobytuSzpitalnego(godz(14, 0, -3), 0, false, 0, {{"89.00", godz(13, 0, -3), godz(13, 30, -3)}});
         },
         "14:00-30 00:00 -"},
        {"hospital: a stay without procedures",
         [&] { return OknoPobytuSzpitalnego(godz(14, 0, -3), godz(12, 0), true, 0, {{"", godz(15, 0), godz(15, 0)}}); },
         "Brak danych o procedurach"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nazwa);
        std::string wynik;
        try {
            wynik = tekst(c.okno());
        } catch (const std::exception& e) {
            wynik = e.what();
        }
        EXPECT_EQ(wynik, c.wynik);
    }
}

TEST_F(ZasobyZdarzen, AVisitIsSentInOrderAnUnchangedOneSignsNothingAndAFailedSigningIsMadeUpFor)
{
    db.Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, ZAKLAD, WIZYTA, ROK, NUMER, PACJENT, PRZ_DATA, PRZ_OSOBA, "
            "CHOROBAZAS1, CHOROBAWSP2, KODSWIADCZMZ3, DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_TYP_DOKUM, "
            "DOK_UBEZP_ODDZIAL_NFZ) VALUES (1, 0, 10, 5, 2026, 1, 1000, '2026-03-02 09:00', 100, 'J11', 'I10', '1', "
            "'N', 'W', '07')");
    Procedura(1, "89.00", DT(2026, 3, 2, 9, 5), DT(2026, 3, 2, 9, 20), 100, 100);
    db.Exec("INSERT INTO POMIARY_PACJENTOW (KLUCZ, UPACJENTA, PACJENT, CZAS, RODZAJ, DANE, POBYT, ZAKLAD, WIZYTA) "
            "VALUES (1, 1, 1000, '2026-03-02 09:02', 'TYT', '{\"tyton\":\"1\"}', 0, 10, 5)");
    db.Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, KOD_PROD, NAZWA_PROD) VALUES (81, '02.1010.001.02', 'Porada')");
    db.Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL) VALUES (2, '5.30.00.0000011')");
    db.Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, DOKASY, PRODUKT, "
            "WYROZNIK, DATA_OD, DATA_DO, ILOSC, ILOSC_ROZL, PUNKTY) VALUES (1, 1000, 0, 5, 10, 2, 'T', 81, 1, "
            "'2026-03-02 09:00', '2026-03-02 09:20', 1, 1, 12)");
    const TDateTime teraz = DT(2026, 3, 2, 12, 0);
    auto wyslij = [&] {
        Wysylka('G', "1");
        TobjWysylkiZdarzen s(*w, db.Context());
        s.UstawStatus = [this](const std::string& t) { statusy.push_back(t); };
        statusy.clear();
        const std::size_t przed = fake.Requests().size();
        s.WyslijWizyte(Rozpoznania(), Procedury(), 1000, [&] { return teraz; });
        std::vector<std::string> zmiany;
        const auto r = fake.Requests();
        for (std::size_t i = przed; i < r.size(); ++i)
            if (r[i].method != "GET" && r[i].path.rfind("/fhir/", 0) == 0)
                zmiany.push_back(r[i].method + " " + r[i].path);
        return zmiany;
    };
    EXPECT_EQ(wyslij(), (std::vector<std::string>{"POST /fhir/Patient", "POST /fhir/Encounter", "POST /fhir/Procedure",
                                                  "POST /fhir/Condition", "POST /fhir/Condition",
                                                  "POST /fhir/Observation", "POST /fhir/Coverage", "POST /fhir/Claim",
                                                  "POST /fhir/Provenance"}));
    EXPECT_EQ(statusy, (std::vector<std::string>{
                           "Pobieranie tokenu autoryzacyjnego ...", "Pobranie/zapis danych pacjenta ...",
                           "Zapis podstawowych danych wizyty ...", "Zapis procedury 89.00 ...",
                           "Wysyłanie informacji o usuniętych procedurach ...",
                           "Wysyłanie informacji o usuniętych rozpoznaniach ...", "Zapis rozpoznania J11 ...",
                           "Zapis rozpoznania I10 ...", "Zapis danych pomiarowych ...", "Zapis uprawnień ...",
                           "Zapis świadczeń NFZ ...", "Podpisywanie wysłanych danych ..."}));
    EXPECT_TRUE(fake.ProvenanceProblems().empty());
    // The encounter's period: admission to the procedure's end + 10 minutes.
    const JsonFhir spotkanie = Wyslany("POST", "/fhir/Encounter");
    EXPECT_EQ(spotkanie["period"].dump(),
              R"({"start":"2026-03-02T08:00:00+00:00","end":"2026-03-02T08:30:00+00:00"})");
    // The claim names the event's resources.
    const JsonFhir claim = Wyslany("POST", "/fhir/Claim");
    EXPECT_EQ(claim["diagnosis"].size(), 2u);
    EXPECT_EQ(claim["procedure"][0]["procedureReference"]["reference"], "Procedure/3");
    EXPECT_EQ(claim["insurance"][0]["coverage"]["reference"], "Coverage/7");

    // Unchanged: nothing sent, nothing signed.
    EXPECT_EQ(wyslij(), std::vector<std::string>{});
    EXPECT_FALSE(w->ZDMWyslano);
    EXPECT_EQ(statusy.back(), "Zapis świadczeń NFZ ...");

    // A concurrent disease removed, the new signature refused: the deletion
    // stays; the next unchanged send signs.
    db.Exec("UPDATE RUCHPRZYCHODNI SET CHOROBAWSP2 = NULL");
    fake.NextFhirAnswer(500, "text/plain", "awaria", "POST");
    EXPECT_NE(Blad([&] { wyslij(); }), "(no error)");
    EXPECT_EQ(fake.Resources().count("Provenance/10"), 0u);
    EXPECT_EQ(wyslij(), (std::vector<std::string>{"POST /fhir/Provenance"}));
    EXPECT_EQ(statusy.back(), "Podpisywanie wysłanych danych ...");
    EXPECT_TRUE(fake.ProvenanceProblems().empty());
    EXPECT_EQ(wyslij(), std::vector<std::string>{});

    // A visit failing a check is refused before anything goes out.
    db.Exec("UPDATE RUCHPRZYCHODNI SET KODSWIADCZMZ3 = NULL");
    const std::size_t przed = fake.Requests().size();
    Wysylka('G', "1");
    TobjWysylkiZdarzen s(*w, db.Context());
    EXPECT_EQ(Blad([&] { s.WyslijWizyte(Rozpoznania(), Procedury(), 1000, [&] { return teraz; }); }),
              "Brak kodu świadczenia MZ");
    db.Exec("UPDATE RUCHPRZYCHODNI SET KODSWIADCZMZ3 = '1', CHOROBAZAS1 = NULL");
    EXPECT_EQ(Blad([&] { s.WyslijWizyte(Rozpoznania(), Procedury(), 1000, [&] { return teraz; }); }),
              "Brak choroby zasadniczej");
    EXPECT_EQ(fake.Requests().size(), przed);
}

TEST_F(ZasobyZdarzen, AnAdmissionRoomStayAndAHospitalStaySignedOnlyOnceDischarged)
{
    const TDateTime teraz = DT(2026, 3, 4, 12, 0);
    auto zmiany = [&](std::size_t przed) {
        std::vector<std::string> out;
        const auto r = fake.Requests();
        for (std::size_t i = przed; i < r.size(); ++i)
            if (r[i].method != "GET" && r[i].path.rfind("/fhir/", 0) == 0)
                out.push_back(r[i].method + " " + r[i].path);
        return out;
    };
    // The admission room: advice 5 minutes after registration, a statement
    // document dated before registration that day.
    TQelClientDataSet& izba = Uprawnienie(
        "77 AS KLUCZ, 10 AS ZAKLAD, CAST('2026-03-02 10:00' AS TIMESTAMP) AS ZGL_DATA, "
        "CAST('2026-03-02 10:05' AS TIMESTAMP) AS ODM_DATA, 100 AS ZGL_OSOBA, 'J11' AS CHOROBAZAS1, "
        "'Grypa' AS OPISCHZAS1, 'N' AS DOK_UBEZP_TYP_INSTYTUCJI, 'W' AS DOK_UBEZP_TYP_DOKUM, "
        "'07' AS DOK_UBEZP_ODDZIAL_NFZ, CAST('2026-03-02 08:00' AS TIMESTAMP) AS DOK_UBEZP_DATA_WYST");
    Wysylka('I', "77");
    TobjWysylkiZdarzen s(*w, db.Context());
    s.UstawStatus = [this](const std::string& t) { statusy.push_back(t); };
    std::size_t przed = fake.Requests().size();
    s.WyslijIzbePrzyjec(izba, Procedury(), 1000, [&] { return teraz; });
    EXPECT_EQ(zmiany(przed), (std::vector<std::string>{"POST /fhir/Patient", "POST /fhir/Encounter",
                                                       "POST /fhir/Condition", "POST /fhir/Coverage",
                                                       "POST /fhir/Provenance"}));
    EXPECT_EQ(statusy[2], "Zapis podstawowych danych pobytu ...");
    EXPECT_EQ(Wyslany("POST", "/fhir/Encounter")["period"].dump(),
              R"({"start":"2026-03-02T09:00:00+00:00","end":"2026-03-02T09:15:00+00:00"})");
    EXPECT_EQ(Wyslany("POST", "/fhir/Coverage")["class"][0]["extension"][0]["valueDateTime"],
              "2026-03-02T09:01:00+00:00");
    TQelClientDataSet& bezLekarza = Uprawnienie(
        "78 AS KLUCZ, CAST('2026-03-02 10:00' AS TIMESTAMP) AS ZGL_DATA, CAST('2026-03-02 10:05' AS TIMESTAMP) AS "
        "ODM_DATA, 0 AS ZGL_OSOBA, 'J11' AS CHOROBAZAS1");
    przed = fake.Requests().size();
    EXPECT_EQ(Blad([&] { s.WyslijIzbePrzyjec(bezLekarza, Procedury(), 1000, [&] { return teraz; }); }),
              "Brak lekarza przyjmującego");
    EXPECT_EQ(fake.Requests().size(), przed);

    // A hospital stay still on the ward: sent, not signed; discharged: signed.
    Procedura(1, "89.00", DT(2026, 3, 1, 10, 0), DT(2026, 3, 1, 10, 30), 100, 100);
    db.Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, PRZ_DATA) VALUES (31, 1, 10, "
            "'2026-03-01 09:00')");
    auto ruch = [&](const char* stan, const char* wypis) -> TQelClientDataSet& {
        return Uprawnienie(std::string("31 AS POBYT, CAST('2026-03-01 09:00' AS TIMESTAMP) AS PRZ_DATA, ") +
                           "CAST(" + wypis + " AS TIMESTAMP) AS WYP_DATA, '" + stan + "' AS STAN, '1' AS WYP_TRYB");
    };
    TQelClientDataSet& oddzial = Uprawnienie(
        "31 AS POBYT, 1 AS WIZYTA, 10 AS ZAKLAD, '3' AS KODSWIADCZMZ3, 'J11' AS CHOROBAZAS1, 'Grypa' AS OPISCHZAS1, "
        "100 AS LEKARZ, CAST('2026-03-01 09:00' AS TIMESTAMP) AS PRZ_DATA, "
        "CAST('2026-03-03 10:00' AS TIMESTAMP) AS WYP_DATA");
    TQelClientDataSet& pobyt = Uprawnienie("31 AS KLUCZ, '1' AS ZGL_TRYB, 'N' AS DOK_UBEZP_TYP_INSTYTUCJI, "
                                           "'W' AS DOK_UBEZP_TYP_DOKUM, '07' AS DOK_UBEZP_ODDZIAL_NFZ");
    Wysylka('O', "31");
    TobjWysylkiZdarzen h(*w, db.Context());
    przed = fake.Requests().size();
    h.WyslijPobytSzpitalny(ruch("W", "NULL"), oddzial, pobyt, Procedury(), 1000, [&] { return teraz; });
    EXPECT_EQ(zmiany(przed), (std::vector<std::string>{"POST /fhir/Encounter", "POST /fhir/Procedure",
                                                       "POST /fhir/Condition", "POST /fhir/Coverage"}));
    Wysylka('O', "31");
    TobjWysylkiZdarzen h2(*w, db.Context());
    przed = fake.Requests().size();
    h2.WyslijPobytSzpitalny(ruch("Z", "'2026-03-03 10:00'"), oddzial, pobyt, Procedury(), 1000,
                            [&] { return teraz; });
    const auto potem = zmiany(przed);
    ASSERT_FALSE(potem.empty());
    EXPECT_EQ(potem.back(), "POST /fhir/Provenance");
    EXPECT_TRUE(fake.ProvenanceProblems().empty());
    // Without any procedure record: refused before anything goes out.
    db.Exec("DELETE FROM HISTORIA");
    przed = fake.Requests().size();
    EXPECT_EQ(Blad([&] {
                  h2.WyslijPobytSzpitalny(ruch("Z", "'2026-03-03 10:00'"), oddzial, pobyt, Procedury(), 1000,
                                          [&] { return teraz; });
              }),
              "Brak danych o procedurach");
    EXPECT_EQ(fake.Requests().size(), przed);
}

TEST_F(ZasobyZdarzen, ABulkRunLogsEachRowGoesOnAfterAFailureAndStopsAfterTheRowOfTheStop)
{
    Wysylka('G', "1");
    TobjWysylkiZdarzen s(*w, db.Context());
    std::string sql;
    for (int i = 1; i <= 10; ++i)
        sql += std::string(i > 1 ? " UNION ALL " : "") + "SELECT " + std::to_string(i) +
               " AS NR, CAST('Pacjent " + std::to_string(i) + "' AS VARCHAR(40)) AS NAZWIMIE FROM RDB$DATABASE";
    TQelClientDataSet& lista = Zapytanie(sql + " ORDER BY 1");
    std::vector<std::string> log;
    auto dopisz = [&](const std::string& t, bool doOstatniej) {
        if (doOstatniej && !log.empty())
            log.back() += t;
        else
            log.push_back(t);
    };
    w->Przerwanie = true;   // left from an earlier run: cleared at the start
    s.WyslijZbiorczo(lista, "Dane do ZDM z dnia 02-03-2026", kZdmWizytaWyslana, [&] {
        const int nr = lista.FieldByName("NR").AsInteger();
        w->ZDMWyslano = nr != 2;
        if (nr == 1)
            throw Error("Brak choroby zasadniczej");
        if (nr == 3)
            w->Przerwanie = true;   // "Przerwij" pressed during the third row
    }, dopisz);
    EXPECT_EQ(log, (std::vector<std::string>{"Dane do ZDM z dnia 02-03-2026", "",
                                             "Pacjent 1 -> Brak choroby zasadniczej",
                                             "Pacjent 2 -> Brak danych do wysłania (nie uległy zmianie od ostatniej "
                                             "wysyłki)",
                                             "Pacjent 3 -> Informację o wizycie w gabinecie wysłano"}));
    // A lost connection ends the run.
    log.clear();
    EXPECT_THROW(s.WyslijZbiorczo(lista, "Dane do ZDM z dnia 02-03-2026", kZdmWizytaWyslana,
                                  [&] { throw ConnectionLostError("Utracono połączenie z bazą danych", -902, {}); }, dopisz),
                 ConnectionLostError);
    EXPECT_EQ(log, (std::vector<std::string>{"Dane do ZDM z dnia 02-03-2026", "", "Pacjent 1 -> "}));
}

// ---------------------------------------------------------------- signature

TEST_F(ZasobyZdarzen, TheSignedDocumentItsIdsTheTargetsAndTheProvenance)
{
    Wysylka('G', "12345");
    z->WyslijPacjenta();
    DaneSpotkania d;
    d.Rodzaj = "RPR";
    d.Klucz = "12345";
    d.Poczatek = DT(2026, 3, 2, 9, 0);
    d.KodSwiadczenia = "1";
    z->WyslijEncounter(d);
    const std::string sp = std::to_string(w->Rpr.IdZasobu);
    const auto referencje = w->ReferencjePodpisu;
    const std::string dokument = z->DokumentPodpisu("Dokument_12345");
    auto czesc = [&](std::size_t i) {
        const std::string& e = referencje[i];
        return std::pair{e.substr(0, e.find('@')), e.substr(e.find('@') + 1)};
    };
    EXPECT_EQ(dokument, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><dokument Id=\"Dokument_12345\">"
                        "<element Id=\"Dokument_12345_ref_1\" URI=\"" + czesc(0).first + "\"><dane>" +
                            czesc(0).second + "</dane></element><element Id=\"Dokument_12345_ref_2\" URI=\"" +
                            czesc(1).first + "\"><dane>" + czesc(1).second + "</dane></element></dokument>");
    EXPECT_EQ(w->ReferencjePodpisu, (std::vector<std::string>{"Dokument_12345_ref_1|" + referencje[0],
                                                               "Dokument_12345_ref_2|" + referencje[1]}));
    // An attribute value with markup is escaped.
    w->ReferencjePodpisu = {"https://p1/fhir/X/1/_history/1?a=1&b=\"2\"@QUJD"};
    EXPECT_EQ(z->DokumentPodpisu("D<1>"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><dokument Id=\"D&lt;1&gt;\">"
                                          "<element Id=\"D&lt;1&gt;_ref_1\" URI=\"https://p1/fhir/X/1/_history/1?a=1&amp;"
                                          "b=&quot;2&quot;\"><dane>QUJD</dane></element></dokument>");

    w->ReferencjePodpisu = referencje;
    const TDateTime kiedy = DT(2026, 3, 2, 9, 30);
    z->PodpiszWyslaneDane("Dokument_12345", kiedy, "12345", sp);
    EXPECT_TRUE(fake.ProvenanceProblems().empty()) << fake.ProvenanceProblems().front();
    const JsonFhir p = Wyslany("POST", "/fhir/Provenance");
    const std::string podpisany = DecodeBase64(p["signature"][0]["data"].get<std::string>());
    JsonFhir bez = p;
    bez["signature"][0]["data"] = "";
    JakWzor(bez, R"({"resourceType":"Provenance","meta":{"profile":[
        "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLMedicalEventProvenance"],"security":[{"system":
        "urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]},"target":[{"reference":"Patient/1","type":"Patient"},
        {"reference":"Encounter/)" + sp + R"(","type":"Encounter"}],"recorded":"2026-03-02T08:30:00+00:00",
        "agent":[{"who":{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.2.3.1","value":"000000012345"}}}],
        "signature":[{"type":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.86","code":"1.2.840.10065.1.12.1.14"}],
        "when":"2026-03-02T08:30:00+00:00","who":{"identifier":{"system":"urn:oid:2.16.840.1.113883.3.4424.2.3.1",
        "value":"000000012345"}},"targetFormat":"application/fhir+json","sigFormat":"application/signature+xml",
        "data":""}]})");
    // The signed text is the document with the signature, and it verifies.
    const std::size_t tresc = dokument.find("<element");
    EXPECT_NE(podpisany.find(dokument.substr(tresc, dokument.size() - tresc - std::string("</dokument>").size())),
              std::string::npos);
    EXPECT_NE(podpisany.find("Reference URI=\"#Dokument_12345_ref_1\""), std::string::npos);
    EXPECT_NE(podpisany.find("Reference URI=\"#Dokument_12345_ref_2\""), std::string::npos);
    EXPECT_EQ(Wiersze().back(), "PDP 12345 0 Provenance " + std::to_string(w->Id_Provenance) + " 1 " + sp + " - -");
    // A second signature of the event replaces the recorded Provenance.
    z->WyslijPodpis("12345", podpisany, kiedy, sp);
    EXPECT_EQ(Zadania().back(), "PUT /fhir/Provenance/" + std::to_string(w->Id_Provenance));
    // A changed signed text is refused by P1 with the reason.
    std::string zmieniony = podpisany;
    zmieniony.replace(zmieniony.find("_ref_1\" URI=\"") + 13, 5, "xxxxx");
    EXPECT_EQ(Blad([&] { z->WyslijPodpis("12345", zmieniony, kiedy, sp); }).rfind(
                  "Provenance: podpis nie jest poprawny", 0),
              0u);
    EXPECT_EQ(CzasPodpisu("RPR", kiedy), DT(2026, 3, 2, 9, 29));
    EXPECT_EQ(CzasPodpisu("RSP", kiedy), kiedy);
}

TEST_F(ZasobyZdarzen, AResourceBreakingItsProfileIsRefusedWithTheRule)
{
    UstawieniaZasobowFhir u;
    u.OidIcd10 = "1.2.3";
    u.OidKategoriiRozpoznania = "1.2.4";
    Wysylka('G', "12345", u);
    z->WyslijPacjenta();
    db.Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, ZAKLAD, ROK, NUMER, PACJENT, CHOROBAZAS1) "
            "VALUES (1, 0, 10, 2026, 1, 1000, 'J11')");
    EXPECT_EQ(Blad([&] { z->WyslijRozpoznania("12345", Rozpoznania(), true, 100, DT(2026, 3, 2), "55"); }),
              "PLMedicalEventDiagnosis: /category/0/coding/0/system musi być "
              "urn:oid:2.16.840.1.113883.3.4424.11.1.78");
    EXPECT_EQ(Wiersze().size(), 1u);
    // The settings of the program variables, each with its published default.
    TQelParamList zmienne;
    zmienne.SetParamText("[P1]\nFhirOidIcd10=2.16.840.1.113883.6.3.1\nFhirProfilPacjenta= \n");
    const UstawieniaZasobowFhir z2 = UstawieniaZasobowFhirZ(zmienne);
    EXPECT_EQ(z2.OidIcd10, "2.16.840.1.113883.6.3.1");
    EXPECT_EQ(z2.ProfilPacjenta, "PLPatient");
    EXPECT_EQ(z2.KodTypuPodpisu, "1.2.840.10065.1.12.1.14");
    EXPECT_EQ(z2.OidPesel, "2.16.840.1.113883.3.4424.1.1.616");
}
