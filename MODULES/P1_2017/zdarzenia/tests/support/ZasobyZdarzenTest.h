/*
 * Gives each test a whole send path of its own: a scripted database, a loopback P1 server, and the
 * events module, send object and resources object stacked on top of them. SetUp fills the database
 * and gets the access token, then a test calls Wysylka to choose the event before it uses w or z.
 * Row helpers such as Procedura feed the query helpers, whose datasets are handed to the resources
 * object. What was sent is then read back from two sides, the event table and the requests the
 * server recorded. TearDown checks the sent resources against the FHIR R4 schema.
 */
#pragma once
// The medical event resources' tests: the loopback P1, the P1 parties'
// database made by the updater's scripts, the visit and its records, and
// the JSON compared whole, key by key in wire order.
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

namespace qel::test::zasoby {

using namespace qel::p1;

// A run without an exception gives the text "(no error)", so comparing the result with an expected
// message also fails when nothing was raised. Exceptions not derived from std::exception pass
// through.
inline std::string Blad(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// The date counts whole days and the time is a fraction of a day, so the two are added: hour 12
// adds 0.5. Without a time the result is midnight.
inline TDateTime DT(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return EncodeDate(y, m, d) + EncodeTime(h, n, s, 0);
}

// The whole JSON, keys in their order.
inline void JakWzor(const JsonFhir& z, const std::string& wzor)
{
    // Parsing the pattern and dumping it again drops its own whitespace, so tests may lay it out
    // freely. The indent puts each key on its own line, which keeps a failed comparison readable.
    EXPECT_EQ(z.dump(1), JsonFhir::parse(wzor).dump(1));
}

// An updated resource without its own id and the recorded part of its meta
// (versionId, lastUpdated, source), which the resource's first form lacks.
inline JsonFhir BezWersji(JsonFhir z)
{
    // The resource is taken by value, so the caller's document keeps its id and meta.
    z.erase("id");
    for (const char* k : {"versionId", "lastUpdated", "source"})
        z["meta"].erase(k);
    return z;
}

// Members are destroyed in reverse order of declaration, and the order here relies on that: z
// refers to w, w to dm, and dm to system, which uses the session of db. A new member must stand
// below whatever it refers to.
class ZasobyZdarzen : public ::testing::Test {
protected:
    P1PartiesDatabase db;
    std::unique_ptr<TdmSystem> system = std::make_unique<TdmSystem>(*db.session);
    // A fresh random key for each test. The same key protects the passwords in the company row and
    // is given to the events module, so both must come from this member.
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
        // The text is copied because setenv may invalidate the pointer getenv returned. The flag
        // tells a variable that was unset from one that was empty, so TearDown can restore either
        // state.
        const char* tz = std::getenv("TZ");
        staraStrefa = tz ? tz : "";
        miala = tz != nullptr;
        setenv("TZ", "Europe/Warsaw", 1);
        tzset();
        // The section is appended to the parameters already there, so the earlier ones stay in
        // force.
        db.params.SetParamText(db.params.ParamText() + "[KodSwiadczMZ3]\n1=Porada specjalistyczna\n"
                                                       "3=Hospitalizacja\n");
        db.Zaklad();
        db.Zaklad({{"KLUCZ", Variant(11)}, {"NAZWA", Variant("Oddział Wewnętrzny")}, {"NRJEDNOSTKI", Variant("004")},
                   {"SYMBOL", Variant("4000")}});
        db.Osoba();
        db.Osoba({{"KLUCZ", Variant(101)}, {"NAZWISKO", Variant("Zielińska")}, {"IMIE", Variant("Ewa")},
                  {"GRUPA", Variant("P")}, {"SYMBOL", Variant("0123456P")}, {"TYP_PERSONELU", Variant("13")}});
        // Person 102 has neither SYMBOL nor TYP_PERSONELU, which lets a test name an asserter
        // without a staff kind.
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
        // A fatal failure here skips the test body, but TearDown still runs, with w and z still
        // null.
        ASSERT_TRUE(dm->GenerujTokenJWT()) << dm->Blad;
    }
    void TearDown() override
    {
        // Whatever the test sent, P1 reads as FHIR R4.
        EXPECT_EQ(qel::test::BledySchematuFhirR4(qel::test::WyslaneZasobyFhir(fake)), "");
        // z must go before w, because its destructor still works with the send object it was built
        // on.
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
        // The old z is freed before the next line replaces the send object it refers to. A second
        // call in one test thus starts with new objects over the same database and server, while
        // statusy keeps collecting.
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
        // One text per row, its nine columns trimmed and joined by single spaces. A null USUNIETE
        // or INNE is shown as "-", so the columns keep their places.
        std::vector<std::string> out;
        Transaction t(db.db->Db(), {TransactionMode::ReadOnly});
        Statement st(t, "SELECT ORYG_TYP, ORYG_KLUCZ, ORYG_LP, ZASOB, ID_ZASOBU, WERSJA, ZDARZENIE, "
                        "COALESCE(USUNIETE, '-'), COALESCE(INNE, '-') FROM ZDARZENIA_MEDYCZNE ORDER BY KLUCZ");
        ResultSet rs = st.Open();
        while (rs.Next()) {
            // Inside the loop this w hides the fixture's send object.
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
        // Only paths that begin with "/fhir/" are listed, in recorded order. Method GET, path
        // /fhir/Patient and query a=b give "GET /fhir/Patient?a=b".
        for (const auto& r : fake.Requests())
            if (r.path.rfind("/fhir/", 0) == 0)
                out.push_back(r.method + " " + r.path + (r.query.empty() ? "" : "?" + r.query));
        return out;
    }
    // The body of the last request of that method and path.
    JsonFhir Wyslany(const std::string& metoda, const std::string& sciezka)
    {
        JsonFhir j;
        // Each match overwrites the one before, so the last one wins. Without a match the result
        // stays a null JSON value.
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
        // Each call replaces the dataset, so a reference from an earlier call is no longer valid.
        // The left join keeps history rows without a procedure, with a null MKPM.
        procedury_ = std::make_unique<TQelClientDataSet>();
        procedury_->SetProvider(provider_.get());
        procedury_->QuickExecSQL(std::vector<std::string>{
            "SELECT H.KLUCZ, P.MKPM, P.NAZWA AS OPISPROCEDURY, H.DATA, H.DATA_DO, H.UTWORZYL, H.OSOBA, H.ZAKLAD, "
            "H.DOKASY FROM HISTORIA H LEFT JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA",
            "WHERE H.PACJENT = 1000 AND H.WIZYTA = 5 ORDER BY H.KLUCZ"});
        return *procedury_;
    }
    // k is the key of both the dictionary entry and the history row. The patient and visit are
    // fixed to 1000 and 5, the ones Procedury selects.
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
        // This too ends references from earlier calls. The CASE expressions have no ELSE, so a
        // code they don't list gets a null description.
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
        // Earlier datasets stay valid here, since a growing vector moves only the pointers.
        inne_.push_back(std::make_unique<TQelClientDataSet>());
        inne_.back()->SetProvider(provider_.get());
        inne_.back()->QuickExecSQL(sql);
        return *inne_.back();
    }
    // The visit's entitlement columns as literals.
    TQelClientDataSet& Uprawnienie(const std::string& kolumny)
    {
        // RDB$DATABASE holds exactly one row, so the literals come back as a one-row dataset.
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
    // The deleter is set once and survives reset, so a provider created later still goes back to
    // the system it came from. The datasets are declared below and are therefore destroyed before
    // their provider.
    std::unique_ptr<TQelSqlProvider, ZwolnijProvider> provider_{nullptr, ZwolnijProvider{system.get()}};
    std::unique_ptr<TQelClientDataSet> procedury_, rozpoznania_;
    std::vector<std::unique_ptr<TQelClientDataSet>> inne_;
};

} // namespace qel::test::zasoby
