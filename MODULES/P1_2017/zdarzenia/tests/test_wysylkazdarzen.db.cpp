// The rules every medical-event resource follows, against the loopback P1
// on a database made by the updater's scripts: create, update only when
// changed, nothing when unchanged (the signature entries kept), sequence
// numbers and a deleted row, deletion with the signature withdrawn first,
// a resource breaking its profile refused, the main event and its recorded
// state per mode, and two connections sending one event.
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelSecret.h"
#include "QelText.h"
#include "dSystem.h"
#include "dZdarzMed.h"
#include "oWysylkaZdarzen.h"
#include "support/FakeP1Edm.h"
#include "support/FhirR4Schemat.h"
#include "support/P1PartiesDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <openssl/rand.h>


using namespace qel;
using namespace qel::p1;
using qel::test::FakeP1Edm;
using qel::test::P1PartiesDatabase;
using qel::test::Row;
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

// The minimal resource of these tests and its profile's rules.
qel::test::RegulyProfiluFhir ProfilTestowy()
{
    return {"PLTest", "Basic", {"resourceType", "id", "meta", "code", "subject"}, {"meta", "code", "subject"},
            {{"/code/coding/0/system", "urn:oid:1.2.3"}}, {{"/subject/reference", "Patient/"}}, {}, {}};
}

class WysylkaZdarzen : public ::testing::Test {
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

    void SetUp() override
    {
        db.Zaklad();
        db.Osoba();
        db.Pacjent();
        db.Firma({{"P1_CERT_P1", Variant(wss.key + wss.cert)},
                  {"P1_HASLO", Variant(ProtectSecret("Haslo-WSS", "FIRMY.P1_HASLO", klucz))},
                  {"P1_CERT_TLS", Variant(tls.key + tls.cert)},
                  {"P1_HASLO_TLS", Variant(ProtectSecret("Haslo-TLS", "FIRMY.P1_HASLO_TLS", klucz))}});
        fake.profiles.Dodaj(ProfilTestowy());
        TdmZdarzMed::Srodowisko s;
        s.System = system.get();
        s.Kontekst = db.Context();
        s.Kontekst.OrgUnitOwner = 1;
        s.Klucz = klucz;
        s.Ustawienia.Host = fake.Host();
        s.Ustawienia.Http.CaPem = ReadFileBytes(ca.CaFile());
        dm = std::make_unique<TdmZdarzMed>(std::move(s));
        ASSERT_TRUE(dm->GenerujTokenJWT()) << dm->Blad;
    }
    // Whatever the send put on the wire, P1 reads as FHIR R4.
    void TearDown() override { EXPECT_EQ(qel::test::BledySchematuFhirR4(qel::test::WyslaneZasobyFhir(fake)), ""); }
    std::unique_ptr<TobjWysylkaZdarzen> Wysylka(RezerwacjaWysylki r = {})
    {
        auto w = std::make_unique<TobjWysylkaZdarzen>(*dm, UstawieniaZasobowFhir{}, r);
        w->UstalZdarzenie('G', "900");
        w->WczytajStanZdarzenia(1000);
        return w;
    }
    // The resource: its code's display and the patient it names.
    static std::function<JsonFhir(const StanZasobu&)> Zasob(TobjWysylkaZdarzen& w, const std::string& opis,
                                                            const std::string& pacjent = "Patient/12")
    {
        return [&w, opis, pacjent](const StanZasobu& s) {
            JsonFhir z = NowyZasob("Basic");
            w.DodajMeta(z, s, "PLTest");
            JsonFhir& kod = DodajElementTablicy(DodajObiekt(z, "code"), "coding");
            kod["system"] = "urn:oid:1.2.3";
            kod["display"] = opis;
            DodajObiekt(z, "subject")["reference"] = pacjent;
            return z;
        };
    }
    std::vector<std::string> Wiersze()
    {
        std::vector<std::string> out;
        Transaction t(db.db->Db(), {TransactionMode::ReadOnly});
        Statement st(t, "SELECT ORYG_TYP, ORYG_KLUCZ, ORYG_LP, ZASOB, ID_ZASOBU, WERSJA, ZDARZENIE, GLOWNY_TYP, "
                        "GLOWNY_KLUCZ, PACJENT, COALESCE(USUNIETE, '-'), COALESCE(INNE, '-') FROM ZDARZENIA_MEDYCZNE "
                        "ORDER BY KLUCZ");
        ResultSet rs = st.Open();
        while (rs.Next()) {
            std::string w;
            for (int i = 0; i < 12; ++i)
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
                out.push_back(r.method + " " + r.path);
        return out;
    }
    Variant Wartosc(const std::string& sql)
    {
        Transaction t(db.db->Db(), {TransactionMode::ReadOnly});
        return QueryValue(t, sql);
    }
};

const ZasobWysylki kProcedura{"Basic", "PRC", "501", NumeracjaZasobu::Brak, false, "55", ""};
const ZasobWysylki kRozpoznanie{"Basic", "CHR1", "900", NumeracjaZasobu::Kolejna, false, "55", "CHR1, J11 : Grypa"};

} // namespace

TEST_F(WysylkaZdarzen, CreatedThenUpdatedOnlyWhenChanged)
{
    auto w = Wysylka();
    StanZasobu s = w->Synchronizuj(kProcedura, Zasob(*w, "Grypa"));
    EXPECT_TRUE(w->ZDMWyslano);
    EXPECT_EQ(s.Id, 1);
    EXPECT_EQ(s.Wersja, 1);
    EXPECT_EQ(Zadania(), (std::vector<std::string>{"POST /fhir/Basic"}));
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"PRC 501 0 Basic 1 1 55 RPR 900 1000 - -"}));
    const std::string wyslano =
        R"({"resourceType":"Basic","meta":{"profile":["https://ezdrowie.gov.pl/fhir/StructureDefinition/PLTest"],)"
        R"("security":[{"system":"urn:oid:2.16.840.1.113883.3.4424.11.1.83","code":"N"}]},)"
        R"("code":{"coding":[{"system":"urn:oid:1.2.3","display":"Grypa"}]},"subject":{"reference":"Patient/12"}})";
    EXPECT_EQ(Wartosc("SELECT WYSLANO FROM ZDARZENIA_MEDYCZNE").AsString(), wyslano);
    const std::string dane = Wartosc("SELECT DANE FROM ZDARZENIA_MEDYCZNE").AsString();
    EXPECT_EQ(DecodeBase64(dane), dm->Odpowiedz);
    EXPECT_EQ(Trim(Wartosc("SELECT PROFIL FROM ZDARZENIA_MEDYCZNE").AsString()),
              "https://ezdrowie.gov.pl/fhir/StructureDefinition/PLTest");
    EXPECT_EQ(w->ReferencjePodpisuTarget, (std::vector<std::string>{"Basic;1;1"}));
    EXPECT_EQ(w->ReferencjePodpisu, (std::vector<std::string>{fake.Host() + "/fhir/Basic/1/_history/1@" + dane}));

    // The same again: nothing sent, the recorded version signs.
    w->WyczyscListy();
    s = w->Synchronizuj(kProcedura, Zasob(*w, "Grypa"));
    EXPECT_FALSE(w->ZDMWyslano);
    EXPECT_EQ(Zadania().size(), 1u);
    EXPECT_EQ(w->ReferencjePodpisuTarget, (std::vector<std::string>{"Basic;1;1"}));
    EXPECT_EQ(w->ReferencjePodpisu, (std::vector<std::string>{fake.Host() + "/fhir/Basic/1/_history/1@" + dane}));

    // Changed: replaced under its id with the recorded meta, a row for the
    // new version.
    w->WyczyscListy();
    s = w->Synchronizuj(kProcedura, Zasob(*w, "Grypa A"));
    EXPECT_TRUE(w->ZDMWyslano);
    EXPECT_EQ(Zadania(), (std::vector<std::string>{"POST /fhir/Basic", "PUT /fhir/Basic/1"}));
    const auto put = nlohmann::ordered_json::parse(fake.Requests().back().body);
    EXPECT_EQ(put["id"], "1");
    EXPECT_EQ(put["meta"]["versionId"], "1");
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"PRC 501 0 Basic 1 1 55 RPR 900 1000 - -",
                                                   "PRC 501 0 Basic 1 2 55 RPR 900 1000 - -"}));
    EXPECT_EQ(w->ReferencjePodpisuTarget, (std::vector<std::string>{"Basic;1;2"}));
}

TEST_F(WysylkaZdarzen, SequenceNumbersAndARowMarkedDeleted)
{
    auto w = Wysylka();
    w->Synchronizuj(kRozpoznanie, Zasob(*w, "Grypa"));
    w->Synchronizuj(kRozpoznanie, Zasob(*w, "Grypa A"));   // the same id, one Lp higher
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"CHR1 900 1 Basic 1 1 55 RPR 900 1000 - CHR1, J11 : Grypa",
                                                   "CHR1 900 2 Basic 1 2 55 RPR 900 1000 - CHR1, J11 : Grypa"}));
    db.Exec("UPDATE ZDARZENIA_MEDYCZNE SET USUNIETE = 'U' WHERE ORYG_LP = 2");
    dm->ZDMOtworz();
    // Lp above 0 marked deleted: a new resource, whatever it holds.
    const StanZasobu s = w->Synchronizuj(kRozpoznanie, Zasob(*w, "Grypa A"));
    EXPECT_EQ(s.Id, 2);
    EXPECT_EQ(Zadania(), (std::vector<std::string>{"POST /fhir/Basic", "PUT /fhir/Basic/1", "POST /fhir/Basic"}));
    EXPECT_EQ(Wiersze().back(), "CHR1 900 3 Basic 2 1 55 RPR 900 1000 - CHR1, J11 : Grypa");
    // Without a sequence number the mark is consulted only where asked.
    db.Exec("UPDATE ZDARZENIA_MEDYCZNE SET ORYG_TYP = 'PDP', ORYG_LP = 0 WHERE ORYG_LP = 3");
    db.Exec("UPDATE ZDARZENIA_MEDYCZNE SET USUNIETE = 'U' WHERE ORYG_TYP = 'PDP'");
    dm->ZDMOtworz();
    EXPECT_EQ(w->Stan({"Basic", "PDP", "900", NumeracjaZasobu::Brak, true, "", ""}).Id, 0);
    EXPECT_EQ(w->Stan({"Basic", "PDP", "900", NumeracjaZasobu::Brak, false, "", ""}).Id, 2);
}

TEST_F(WysylkaZdarzen, ADeletionWithdrawsTheSignatureFirstAndMarksTheRow)
{
    auto w = Wysylka();
    w->Synchronizuj(kProcedura, Zasob(*w, "Grypa"));
    // Until the signature's withdrawal is there a deletion fails plainly.
    EXPECT_EQ(Blad([&] { w->Usun(kProcedura); }),
              "Funkcja jeszcze niedostępna : wycofanie podpisu zdarzenia medycznego");
    EXPECT_EQ(fake.Resources().count("Basic/1"), 1u);
    std::vector<std::string> kolejnosc;
    w->UsunPodpis = [&] { kolejnosc.push_back("podpis, zasób jest: " + std::to_string(fake.Resources().count("Basic/1"))); };
    w->ZDMWyslano = false;
    EXPECT_TRUE(w->Usun(kProcedura));
    EXPECT_EQ(kolejnosc, (std::vector<std::string>{"podpis, zasób jest: 1"}));
    EXPECT_EQ(Zadania(), (std::vector<std::string>{"POST /fhir/Basic", "DELETE /fhir/Basic/1"}));
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"PRC 501 0 Basic 1 1 55 RPR 900 1000 U -"}));
    EXPECT_TRUE(w->ZDMWyslano);
    // Nothing recorded: nothing to delete.
    EXPECT_FALSE(w->Usun({"Basic", "PRC", "502", NumeracjaZasobu::Brak, false, "55", ""}));
    EXPECT_EQ(kolejnosc.size(), 1u);
}

TEST_F(WysylkaZdarzen, AResourceBreakingItsProfileIsRefusedWithTheRuleAndNothingRecorded)
{
    auto w = Wysylka();
    EXPECT_EQ(Blad([&] { w->Synchronizuj(kProcedura, Zasob(*w, "Grypa", "Pacjent 12")); }),
              "PLTest: /subject/reference musi mieć postać Patient/id");
    EXPECT_TRUE(Wiersze().empty());
    EXPECT_FALSE(w->ZDMWyslano);
    EXPECT_TRUE(w->ReferencjePodpisu.empty());
}

TEST_F(WysylkaZdarzen, TheMainEventAndItsRecordedStatePerMode)
{
    auto wiersz = [&](int k, const std::string& typ, const std::string& klucz, int wersja, const std::string& id,
                      const std::string& glowny, const std::string& gklucz, const std::string& dane) {
        db.Exec("INSERT INTO ZDARZENIA_MEDYCZNE (KLUCZ, PACJENT, ORYG_TYP, ORYG_KLUCZ, ORYG_LP, ZASOB, ID_ZASOBU, "
                "WERSJA, DATA_WERSJI, PROFIL, ZDARZENIE, GLOWNY_TYP, GLOWNY_KLUCZ, WYSLANO, DANE) "
                "VALUES (?, 1000, ?, ?, 0, 'Encounter', ?, ?, CURRENT_TIMESTAMP, 'p', ?, ?, ?, ?, ?)",
                {Variant(k), Variant(typ), Variant(klucz), Variant(id), Variant(wersja), Variant(id), Variant(glowny),
                 Variant(gklucz), Variant("{\"v\":" + std::to_string(wersja) + "}"), Variant(dane)});
    };
    wiersz(1, "PAC", "1000", 1, "7", "RPR", "900", EncodeBase64Utf8("<Patient/>"));
    wiersz(2, "PAC", "1000", 2, "7", "RPR", "900", EncodeBase64Utf8("<Patient v='2'/>"));
    wiersz(3, "RPR", "900", 1, "11", "RPR", "900", "nie base64 !");
    wiersz(4, "RSP", "31", 3, "12", "RSP", "31", EncodeBase64Utf8("<Encounter/>"));
    wiersz(5, "IZP", "41", 1, "x", "IZP", "41", "");
    db.Exec("INSERT INTO ZDARZENIA_MEDYCZNE (KLUCZ, PACJENT, ORYG_TYP, ORYG_KLUCZ, ORYG_LP, ZASOB, ID_ZASOBU, WERSJA, "
            "DATA_WERSJI, PROFIL, ZDARZENIE, GLOWNY_TYP, GLOWNY_KLUCZ) VALUES (6, 1000, 'PDP', '900', 0, "
            "'Provenance', '99', 1, CURRENT_TIMESTAMP, 'p', '11', 'RPR', '900')");
    struct Case {
        char modul;
        std::string klucz;
        std::string glowny;        // type, version, id, JSON last sent, answer
        std::int64_t provenance;
        std::size_t wierszy;       // rows the events list holds
    } cases[] = {
        {'G', "900", "RPR 1 11 {\"v\":1} ", 99, 4},
        {'O', "31", "RSP 3 12 {\"v\":3} <Encounter/>", 0, 3},
        {'I', "41", "IZP 1 0 {\"v\":1} ", 0, 3},
        {'G', "901", "RPR 0 0  ", 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.modul) + " " + c.klucz);
        TobjWysylkaZdarzen w(*dm, {});
        w.UstalZdarzenie(c.modul, c.klucz);
        dm->ZDMOtworz();
        w.WczytajStanZdarzenia(1000);
        const StanZdarzenia& g = w.Glowne();
        EXPECT_EQ(w.GlownyTyp() + " " + std::to_string(g.Wersja) + " " + std::to_string(g.IdZasobu) + " " +
                      g.Wyslano + " " + g.Dane,
                  c.glowny);
        EXPECT_EQ(g.Klucz, c.klucz);
        EXPECT_EQ(w.Pac.Wersja, 2);
        EXPECT_EQ(w.Pac.IdZasobu, 7);
        EXPECT_EQ(w.Pac.Dane, "<Patient v='2'/>");
        EXPECT_EQ(w.Id_Provenance, c.provenance);
        EXPECT_EQ(dm->ZDM.RecordCount(), static_cast<int>(c.wierszy));
    }
    TobjWysylkaZdarzen w(*dm, {});
    EXPECT_EQ(Blad([&] { w.UstalZdarzenie('X', "1"); }), "Nieznany rodzaj zdarzenia medycznego : X");
    EXPECT_EQ(Blad([&] { w.WczytajStanZdarzenia(1000); }), "Nie ustalono zdarzenia medycznego");
}

TEST_F(WysylkaZdarzen, TwoConnectionsSendingOneEvent)
{
    auto drugie = db.db->OpenAnother();
    auto id = [](Connection& c) {
        Transaction t(c);
        return static_cast<int>(QueryValue(t, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").AsInteger());
    };
    auto a = Wysylka({&db.db->Db(), 100, id(db.db->Db())});
    auto b = Wysylka({drugie.get(), 100, id(*drugie)});
    std::string odmowa;
    a->RamkaWysylki([&] {
        EXPECT_TRUE(a->Wysylka);
        a->Synchronizuj(kRozpoznanie, Zasob(*a, "Grypa"));
        odmowa = Blad([&] { b->RamkaWysylki([&] { b->Synchronizuj(kRozpoznanie, Zasob(*b, "Grypa B")); }); });
        // No re-entry while the send runs.
        EXPECT_EQ(Blad([&] { a->RamkaWysylki([] {}); }), "Trwa wysyłanie danych");
    });
    EXPECT_EQ(odmowa, "Zasób ZDARZENIE_MED.RPR.900* jest zarezerwowany przez inne połączenie");
    EXPECT_FALSE(b->Wysylka);
    EXPECT_FALSE(a->Wysylka);
    b->RamkaWysylki([&] { b->Synchronizuj(kRozpoznanie, Zasob(*b, "Grypa B")); });
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"CHR1 900 1 Basic 1 1 55 RPR 900 1000 - CHR1, J11 : Grypa",
                                                   "CHR1 900 2 Basic 1 2 55 RPR 900 1000 - CHR1, J11 : Grypa"}));
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM ZASOBY").AsInteger(), 0);
    // A failing send releases its reservation too.
    EXPECT_EQ(Blad([&] { a->RamkaWysylki([] { throw Error("przerwano"); }); }), "przerwano");
    EXPECT_EQ(Wartosc("SELECT COUNT(*) FROM ZASOBY").AsInteger(), 0);
    EXPECT_FALSE(a->Wysylka);
}

TEST_F(WysylkaZdarzen, TheStylesheetOfTheDocuments)
{
    db.Exec("UPDATE SYSTEMU_DANE SET P1_TRANSFORMATA = NULL");
    EXPECT_EQ(Blad([&] { TransformataP1(*db.session); }), kBrakTransformatyP1);
    db.Exec("UPDATE SYSTEMU_DANE SET P1_TRANSFORMATA = '<xsl:stylesheet/>'");
    EXPECT_EQ(TransformataP1(*db.session), "<xsl:stylesheet/>");
}

TEST_F(WysylkaZdarzen, TheWorkplaceOfTheTokenForAHealthcareEntityAndAPractice)
{
    db.Exec("UPDATE FIRMY SET KSIEGA_REJESTROWA = '000000012345', IZBA_LEKARSKA = '2.16.840.1.113883.3.4424.2.4.71' "
            "WHERE KLUCZ = 1");
    db.Exec("UPDATE ZAKLADY SET JEDNOSTKA = '01', NRJEDNOSTKI = '003' WHERE KLUCZ = 10");
    struct Case {
        const char* typ;
        std::string miejsce;
    } cases[] = {
        {"PL", "2.16.840.1.113883.3.4424.2.3.3#000000012345-003"},
        {"LEK", "2.16.840.1.113883.3.4424.2.4.71.1#000000012345-003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typ);
        db.Exec("UPDATE FIRMY SET TYP_SWD = ? WHERE KLUCZ = 1", {Variant(std::string(c.typ))});
        TobjWysylkaZdarzen w(*dm, {});
        P1Context k = db.Context();
        k.OrgUnitOwner = 1;
        w.UstawMiejscePracy(k);
        EXPECT_EQ(dm->IdOrganizacjiPodrzednej, c.miejsce);
        ASSERT_TRUE(dm->GenerujTokenJWT()) << dm->Blad;
        EXPECT_EQ(fake.LastClaims()["child-organization"], c.miejsce);
    }
}

namespace {

// The hospital's controller in the test: the current stay of the fixture
// rows of Pobyty, DaneRuchuSzpitalnego and RuchOddzialowy.
class SzpitalWPamieci : public KontrolerSzpitalaEDM {
public:
    SzpitalWPamieci(TdmSystem& system, std::int64_t pobyt) : system_(system), pobyt_(pobyt)
    {
        provider_ = system_.NewProvider();
        q_.SetProvider(provider_);
        wypisy_.SetProvider(provider_);
    }
    ~SzpitalWPamieci() override
    {
        q_.Close();
        wypisy_.Close();
        system_.FreeProvider(provider_);
    }
    std::int64_t Pacjent() override
    {
        q_.QuickExecSQL(std::vector<std::string>{"SELECT PACJENT FROM POBYTY WHERE KLUCZ = :k"}, {}, {Variant(pobyt_)});
        return q_.FieldByName("PACJENT").AsInteger();
    }
    RuchSzpitalny BiezacyRuchSzpitalny() override
    {
        q_.QuickExecSQL(std::vector<std::string>{"SELECT POBYT, PRZ_DATA, WYP_DATA FROM DANERUCHUSZPITALNEGO WHERE POBYT = :k"},
                        {}, {Variant(pobyt_)});
        return {q_.FieldByName("POBYT").AsString(), q_.FieldByName("PRZ_DATA").AsDateTime(),
                q_.FieldByName("WYP_DATA").AsDateTime()};
    }
    PobytIzby BiezacyPobytIzby() override
    {
        q_.QuickExecSQL(std::vector<std::string>{"SELECT KLUCZ, ZGL_DATA FROM POBYTY WHERE KLUCZ = :k"}, {}, {Variant(pobyt_)});
        return {q_.FieldByName("KLUCZ").AsString(), q_.FieldByName("ZGL_DATA").AsDateTime()};
    }
    TQelClientDataSet& OtworzWypisyOddzialu(const TQelOpenDataObject& f) override
    {
        const TDateTime dzien = std::floor(f.DateTimeOf("RuchOddzialuPoczatek"));
        wypisy_.QuickExecSQL(
            std::vector<std::string>{"SELECT D.POBYT, D.WYP_DATA, R.ZAKLAD FROM DANERUCHUSZPITALNEGO D, RUCHODDZIALOWY R",
                                     "WHERE R.POBYT = D.POBYT AND R.ZAKLAD = :z AND D.WYP_DATA >= :od AND D.WYP_DATA < :do",
                                     "ORDER BY D.WYP_DATA"},
            {}, {Variant(f.IntOf("RuchOddzialuZaklad")), Variant::FromDateTime(dzien), Variant::FromDateTime(dzien + 1)});
        return wypisy_;
    }
    void ZamknijWszystko() override { wypisy_.Close(); }

private:
    TdmSystem& system_;
    std::int64_t pobyt_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet q_, wypisy_;
};

} // namespace

TEST_F(WysylkaZdarzen, TheHospitalModesThroughTheHospitalsController)
{
    // Without the hospital's controller the modes say they are not there.
    EXPECT_EQ(Blad([] { KontrolerSzpitala("Elektroniczna dokumentacja medyczna pobytu szpitalnego"); }),
              "Funkcja jeszcze niedostępna : Elektroniczna dokumentacja medyczna pobytu szpitalnego");
    db.Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, ZGL_DATA, RODZAJ) VALUES (31, 1000, "
            "TIMESTAMP '2026-03-01 08:00:00', 'S')");
    db.Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PRZ_DATA, WYP_DATA) VALUES (1, 31, "
            "TIMESTAMP '2026-03-01 09:00:00', TIMESTAMP '2026-03-05 12:00:00')");
    db.Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD) VALUES (31, 1, 10)");
    for (const auto& [k, typ, wersja, id] : {std::tuple{1, "RSP", 1, "12"}, std::tuple{2, "RSP", 2, "12"},
                                              std::tuple{3, "IZP", 1, "14"}, std::tuple{4, "PAC", 1, "7"}})
        db.Exec("INSERT INTO ZDARZENIA_MEDYCZNE (KLUCZ, PACJENT, ORYG_TYP, ORYG_KLUCZ, ORYG_LP, ZASOB, ID_ZASOBU, "
                "WERSJA, DATA_WERSJI, PROFIL, ZDARZENIE, GLOWNY_TYP, GLOWNY_KLUCZ) VALUES (?, 1000, ?, ?, 0, "
                "'Encounter', ?, ?, CURRENT_TIMESTAMP, 'p', ?, ?, ?)",
                {Variant(k), Variant(std::string(typ)), Variant(std::string(typ) == "PAC" ? "1000" : "31"),
                 Variant(std::string(id)), Variant(wersja), Variant(std::string(id)), Variant(std::string(typ)),
                 Variant(std::string(typ) == "PAC" ? "1" : "31")});
    SzpitalWPamieci szpital(*system, 31);
    BiezacyKontrolerSzpitala() = &szpital;
    struct Case {
        char modul;
        std::string wynik;   // main type, key, version, id
    } cases[] = {{'O', "RSP 31 2 12"}, {'I', "IZP 31 1 14"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.modul));
        TobjWysylkaZdarzen w(*dm, {});
        w.WczytajZdarzenieSzpitala(c.modul, KontrolerSzpitala("pobyt"));
        const StanZdarzenia& g = w.Glowne();
        EXPECT_EQ(w.GlownyTyp() + " " + g.Klucz + " " + std::to_string(g.Wersja) + " " + std::to_string(g.IdZasobu),
                  c.wynik);
        EXPECT_EQ(w.Pac.IdZasobu, 7);
        EXPECT_EQ(dm->ZDM.RecordCount(), c.modul == 'O' ? 3 : 2);
    }
    TobjWysylkaZdarzen w(*dm, {});
    EXPECT_EQ(Blad([&] { w.WczytajZdarzenieSzpitala('G', szpital); }), "Nieznany rodzaj zdarzenia medycznego : G");
    // The ward's discharges of a day.
    TQelOpenDataObject f;
    f.FieldByName("RuchOddzialuPoczatek").SetValue(Variant::FromDateTime(EncodeDate(2026, 3, 5)));
    f.FieldByName("RuchOddzialuZaklad").SetAsInteger(10);
    EXPECT_EQ(KontrolerSzpitala("wypisy").OtworzWypisyOddzialu(f).RecordCount(), 1);
    BiezacyKontrolerSzpitala() = nullptr;
}

TEST_F(WysylkaZdarzen, ThePatientAsAP1PartyAndItsIdentifiers)
{
    TobjWysylkaZdarzen w(*dm, {});
    dm->Pacjent = 0;
    w.PobierzPacjentaP1(db.Context(), db.PacjentDataSet(), nullptr);
    ASSERT_NE(w.PacjentP1, nullptr);
    const std::string pesel = db.PacjentDataSet().FieldByName("PESEL").AsString();
    EXPECT_EQ(w.dmEDM().FIdPacjenta, "2.16.840.1.113883.3.4424.1.1.616#" + pesel);
    // Plain text: the query's writer escapes it once.
    EXPECT_EQ(w.dmEDM().FIdPacjentaQuery, pesel + "^^^&2.16.840.1.113883.3.4424.1.1.616&ISO");
    EXPECT_EQ(dm->Pacjent, 1000);
    w.PobierzLekarza(db.Context());
    ASSERT_NE(w.LekarzPiel, nullptr);
    EXPECT_EQ(w.LekarzPiel->Id_uzytkownika_root(), "2.16.840.1.113883.3.4424.1.6.2");
}
