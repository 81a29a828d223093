// The e-ZLA exchange of a certificate with no window, on a database made by
// the updater's scripts, against the loopback fake of the ZUS channel (every
// request checked against the channel's published description; the fake
// verifies the signed statement and the signed documents with xmlsec1): a
// sending from the certificate to its accepted documents, a sending whose
// answer was never stored read back instead of sent again, and a sending
// killed (SIGKILL) at random moments, 50 times: each time the database holds
// all of each of its writes or none, ZUS never takes the package twice, and
// the next sending completes it.
#include "WymianaZwolnien.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SlownikiZwolnien.h"
#include "dSystem.h"
#include "dXMLSecure.h"
#include "dZUS_2021.h"
#include "dZwolnienia.h"
#include "support/FakeZusKanal.h"
#include "support/KilledWrite.h"
#include "support/QelTempDatabase.h"
#include "support/WorkRunner.h"
#include "support/ZusSchemas.h"
#include "zla_podpis_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace qel;
namespace fs = std::filesystem;

namespace {

const char* kUser = "gabinet01";
const char* kPassword = "Tajne!haslo";
const char* kCertPass = "Lekarz#2026";
// What a child sending is told by its parent: the channel's port, the CA
// of its TLS certificate, the doctor's certificate and the signers' CA.
const char* kPortEnv = "QEL_EZLA_FAKE_PORT";
const char* kTlsCaEnv = "QEL_EZLA_FAKE_CA";
const char* kCertEnv = "QEL_EZLA_CERT";

// The users' CA and the doctor's certificate it issued.
const zlapodpis::Pki& Podpisy() { return zlapodpis::P(); }

ConnectionOptions Baza(const std::string& plik)
{
    ConnectionOptions o;
    o.database = plik;
    o.charset = "UTF8";
    return o;
}

// The logged user 7 (the doctor) for the audit columns.
class Sesja : public DataSetSession {
public:
    std::int64_t UserKey() override { return 7; }
    TDateTime ServerTime() override { return Now(); }
};

// The doctor, the practice's firm, the patient and his certificate of
// today for five days, not yet sent.
void Przygotuj(Connection& c)
{
    Transaction t(c);
    const auto exec = [&](const std::string& sql, const std::vector<Variant>& p = {}) { ExecuteSql(t, sql, p); };
    exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (7, 'Żółkiewska', 'Łucja', '1234567')");
    exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL, NIP) "
         "VALUES (3, 'Przychodnia Zdrowie Sp. z o.o.', '00-950', 'Warszawa', 'Polna', '1', '2', '526-025-02 74')");
    exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (5, 'Poradnia', 'P', '[Domyslne]\r\n')");
    exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA, MSZKODPOCZTOWY, MSZMIEJSCOWOSC, "
         "MSZULICA, MSZDOM, MSZLOKAL, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL) VALUES "
         "(1, 'Kowalski', 'Jan', '02270803628', ?, '01-234', 'Kraków', 'Długa', '5', '6', '30-001', 'Kraków', "
         "'Rynek', '9', '')",
         {Variant::FromDateTime(EncodeDate(2002, 7, 8))});
    exec("INSERT INTO ZWOLNIENIA (PACJENT, POBYT, ZAKLAD, WIZYTA, LP, DLAKOGO, LEKARZ, DATA, UBEZPIECZONY, ODDNIA, "
         "DODNIA, SZPITAL, WSKAZANIA, CHOROBA, KREWNY, PLT_NAZWA, PLT_NIP, PLT_NIP_TYP, TRYB, PRZYPADEK, "
         "OBSLUGABLEDOW, UTWORZYL, UTWORZONO) VALUES (1, 10, 5, 1, 1, 1, 7, CURRENT_DATE, '1', CURRENT_DATE, "
         "CURRENT_DATE + 4, 0, '1', 'J06', '0', 'Zakłady Krakowskie', '', '0', 'B', 1, 'N', 7, CURRENT_TIMESTAMP)");
    t.Commit();
}

// One workstation of the office on the database: its connection, system
// module, sick-leave module with the patient's data, and the exchange over
// it signing with the doctor's certificate; its writes run by `runner`.
class Stanowisko {
public:
    Stanowisko(const std::string& plik, int port, const std::string& tlsCa, const std::string& cert,
               const std::string& robocze)
        : polaczenie_(Baza(plik))
    {
        polaczenie_.Connect();
        system_ = std::make_unique<TdmSystem>(polaczenie_, [this] { return work_.get(); });
        runner = std::make_unique<test::WorkRunner>(polaczenie_, work_);
        TQelParamList ini;
        zmienne_.WriteAsString("ZUS", "Host", "127.0.0.1");
        zmienne_.WriteAsInteger("ZUS", "Port", port);
        zmienne_.WriteAsString("ZUS", "CaFile", tlsCa);
        zmienne_.WriteAsString("ZUS", "Uzytkownik", kUser);
        zmienne_.WriteAsString("ZUS", "Haslo", kPassword);
        zmienne_.WriteAsInteger("ZUS", "LimitPolaczeniaMs", 5000);
        zmienne_.WriteAsInteger("ZUS", "LimitWymianyMs", 10000);
        zmienne_.WriteAsString("ZUS", "Producent", "Gabinet-Soft");
        ZwolnieniaKontekst k;
        k.Zus = zus::ReadUstawieniaZUS_2021(ini, zmienne_);
        k.Formats = &formaty_;
        k.Params = &parametry_;
        k.FirmaJednostki = [] { return std::int64_t{3}; };
        k.ZmienneProgramu = &zmienne_;
        dm = std::make_unique<TdmZwolnienia>(*system_, std::move(k));
        dm->Lekarz = 7;
        pacjenci_.SetProvider(system_->NewProviders(1).front());
        pacjenci_.CommandText = "SELECT P.*, P.NAZWISKO || ' ' || P.IMIE AS NazwiskoImieWiek FROM PACJENCI P "
                                "WHERE P.KLUCZ = 1";
        pacjenci_.Open();
        dm->Pacjenci = &pacjenci_;
        dm->SynchronizacjaZwolnienia = true;
        dm->ZwolnieniaOtworz(1, 10, 5, 1);
        dm->SynchronizujZUS();
        PodpisyWymianyZUS p;
        p.StrazPodpisu = [cert] { return std::make_unique<StrazCertyfikatu>(cert, kCertPass); };
        p.PlikRoboczy = [robocze] {
            static std::atomic<int> n{0};
            return robocze + "/oswiadczenie" + std::to_string(::getpid()) + "_" + std::to_string(++n) + ".sig.xml";
        };
        wymiana = std::make_unique<TWymianaZwolnien>(*dm, std::move(p));
    }
    ~Stanowisko()
    {
        wymiana.reset();
        dm.reset();
        pacjenci_.Close();
        if (work_)
            work_->Rollback();
        work_.reset();
        system_.reset();
        polaczenie_.Disconnect();
    }
    Stanowisko(const Stanowisko&) = delete;
    Stanowisko& operator=(const Stanowisko&) = delete;

    // "Utwórz" and "Numery z ZUS" as the page runs them.
    void UtworzIPonumeruj()
    {
        wymiana->SprawdzDaneDoWysylki();
        ASSERT_TRUE(wymiana->Zaloguj());
        runner->Run([&] { wymiana->UtworzDane(); });
        dm->OdswiezZwolnienia();
        dm->SynchronizujZUS();
        runner->Run([&] { wymiana->PobierzNumeryZZUS(false); });
        dm->OdswiezZwolnienia();
        dm->SynchronizujZUS();
    }
    // "Wyślij do ZUS" as the page runs it after its question; `gotowe`
    // called once the session is open, before anything is written.
    void Wyslij(const std::function<void()>& gotowe = {})
    {
        if (!wymiana->Zaloguj())
            throw Error("not logged in");
        if (gotowe)
            gotowe();
        const bool odczytane = wymiana->OdczytajPrzerwaneWysylki(*runner) > 0;
        dm->OdswiezZwolnienia();
        dm->SynchronizujZUS();
        if (odczytane)
            return;
        runner->Run([&] { wymiana->PrzygotujWysylke(); });
        wymiana->WyslijPrzygotowane(*runner);
        dm->OdswiezZwolnienia();
        dm->SynchronizujZUS();
    }

    std::unique_ptr<test::WorkRunner> runner;
    std::unique_ptr<TdmZwolnienia> dm;
    std::unique_ptr<TWymianaZwolnien> wymiana;

private:
    Connection polaczenie_;
    std::unique_ptr<Transaction> work_;
    std::unique_ptr<TdmSystem> system_;
    TQelParamList zmienne_;
    TQelParamList formaty_{"[Display]\r\nDateFormat=dd.mm.yyyy\r\nDateTimeFormat=dd.mm.yyyy hh:nn\r\n"};
    TQelParamList parametry_{NazwyPanstwISOText()};
    TQelClientDataSet pacjenci_;
};

// Each row of the statement, its columns joined by "|" ("-" for null).
std::vector<std::string> Wiersze(const std::string& plik, const std::string& sql)
{
    Connection c(Baza(plik));
    c.Connect();
    std::vector<std::string> out;
    {
        Transaction t(c, {TransactionMode::ReadOnly});
        Statement st(t, sql);
        ResultSet rs = st.Open();
        while (rs.Next()) {
            std::string w;
            for (unsigned i = 0; i < rs.Columns().size(); ++i)
                w += (i ? "|" : "") + (rs.IsNull(i) ? std::string("-") : Trim(rs.Value(i).AsString()));
            out.push_back(w);
        }
    }
    c.Disconnect();
    return out;
}

// Each document: payer, sending and document status, its kind, series and
// number, whether its signed texts and receipts are stored, whether its
// sending was sent.
const char* kStanDokumentow =
    "SELECT P.STATUS || W.STATUS || D.STATUS, D.PLATNIK, D.RODZAJ || D.SERIADOK || D.NUMERDOK, "
    "IIF(D.PORYGINAL IS NULL OR D.PORYGINAL = '', 'niepodpisany', 'podpisany'), "
    "IIF(D.PKOPIA IS NULL OR D.PKOPIA = '', 'niepodpisana', 'podpisana'), "
    "IIF(D.UPPO IS NULL OR D.UPPO = '', '-', 'UPP'), IIF(D.UPPK IS NULL OR D.UPPK = '', '-', 'UPP'), "
    "IIF(W.WYSLANO IS NULL, 'niewysłana', 'wysłana') "
    "FROM DOKUMENTY_ZWOLNIENIA D JOIN WYSYLKA_ZWOLNIENIA W ON W.NUMER = D.NUMER AND W.PLATNIK = D.PLATNIK AND "
    "W.WYSYLKA = D.WYSYLKA JOIN PLATNICY_ZWOLNIENIA P ON P.NUMER = D.NUMER AND P.LP = D.PLATNIK ORDER BY D.LP";

// The documents of the fixture's sending in one of its three stored states
// ("numbered", "signed", "accepted"), else their rows.
std::string StanWysylki(const std::string& plik)
{
    const std::vector<std::string> w = Wiersze(plik, kStanDokumentow);
    const auto wszystkie = [&](const std::string& poczatek, const std::string& koniec) {
        if (w.size() != 2)
            return false;
        for (const std::string& r : w)
            if (!r.starts_with(poczatek) || !r.ends_with(koniec))
                return false;
        return true;
    };
    if (wszystkie("DDD|", "|niepodpisany|niepodpisana|-|-|niewysłana"))
        return "numbered";
    if (wszystkie("DDD|", "|podpisany|podpisana|-|-|niewysłana"))
        return "signed";
    if (wszystkie("PPP|", "|podpisany|podpisana|UPP|UPP|wysłana"))
        return "accepted";
    std::string out;
    for (const std::string& r : w)
        out += r + "\n";
    return out;
}

// The channel with its session, knowing the series and numbers stored.
std::unique_ptr<test::FakeZusKanal> Kanal(const test::TestCa& ca, const std::string& caLekarzy,
                                          const std::vector<std::string>& numery = {})
{
    auto k = std::make_unique<test::FakeZusKanal>(ca, kUser, kPassword);
    k->ProwadzSesje(caLekarzy);
    for (const std::string& n : numery)
        k->ZnanyNumer(n);
    return k;
}

// How many times the channel took each package ("ZLA" + series + number:
// a certificate's original and copy).
std::map<std::string, int> Przyjecia(const test::FakeZusKanal& k)
{
    std::map<std::string, int> out;
    for (const std::string& d : k.Przyjete())
        ++out[d];
    return out;
}

std::size_t Wysylki(const test::FakeZusKanal& k)
{
    std::size_t n = 0;
    for (const std::string& o : k.Operacje())
        n += o == "wyslijDokumenty";
    return n;
}

class WymianaZwolnien : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::path(test::DiskTempDir()) / ("wymiana_zla_" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "robocze");
        fs::permissions(folder_ / "robocze", fs::perms::owner_all, fs::perm_options::replace);
        plik_ = (folder_ / "baza.fdb").string();
        NowaBaza();
        caLekarzy_ = (folder_ / "ca-lekarzy.pem").string();
        std::ofstream(caLekarzy_, std::ios::binary) << Podpisy().ca.certPem();
        cert_ = KonwersjaCertyfikatu(Podpisy().lekarz.pkcs12(kCertPass), kCertPass);
        interakcja_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        poprzednia_ = SetUserInteraction(interakcja_);
        SetDataSetSession(std::make_shared<Sesja>());
    }
    void TearDown() override
    {
        SetDataSetSession(nullptr);
        SetUserInteraction(poprzednia_);
        ZapomnijCert();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // The fixture's database made again from the template.
    void NowaBaza()
    {
        fs::copy_file(test::SchemaTemplateFile(test::DbSchema::Main), plik_, fs::copy_options::overwrite_existing);
        Connection c(Baza(plik_));
        c.Connect();
        Przygotuj(c);
        c.Disconnect();
    }
    std::unique_ptr<Stanowisko> Otworz(const test::FakeZusKanal& k, const std::string& plik = {})
    {
        return std::make_unique<Stanowisko>(plik.empty() ? plik_ : plik, k.Port(), ca_.CaFile(), cert_,
                                            (folder_ / "robocze").string());
    }
    static void Poprawne(const test::FakeZusKanal& k)
    {
        for (const auto& r : k.Odebrane_())
            EXPECT_EQ(test::ValidateZusEnvelope(r.body), std::vector<std::string>{}) << r.operacja;
    }
    // "ZLA" + series + number of each document, by item.
    std::vector<std::string> Numery(const std::string& plik)
    {
        return Wiersze(plik, "SELECT RODZAJ || SERIADOK || NUMERDOK FROM DOKUMENTY_ZWOLNIENIA ORDER BY LP");
    }

    // The certificate with two payers, two sendings each and one document
    // pair per sending (references 3 * (item - 1) + 0, 1, 2 for the package,
    // the original and the copy; identifiers "ID<item>O" and "ID<item>K").
    void DwaPlatnicyPoDwieWysylki()
    {
        Connection c(Baza(plik_));
        c.Connect();
        {
            Transaction t(c);
            const auto exec = [&](const std::string& sql, const std::vector<Variant>& p = {}) { ExecuteSql(t, sql, p); };
            exec("UPDATE ZWOLNIENIA SET NUMER = 100");
            int lp = 0;
            for (int platnik = 1; platnik <= 2; ++platnik) {
                exec("INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP, WYSYLKA, PRZYPADEK, STATUS, NAZWA, NIP, AKTUALNY, "
                     "WRAZLIWY, PUE, POWIADAMIANIE, UTWORZYL, UTWORZONO) VALUES (100, ?, 2, 1, 'D', 'Biuro', "
                     "'5260250274', 'T', 'N', 'T', 'T', 7, CURRENT_TIMESTAMP)",
                     {Variant(platnik)});
                for (int wysylka = 1; wysylka <= 2; ++wysylka) {
                    exec("INSERT INTO WYSYLKA_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, PRZYPADEK, STATUS, WYSTAWIONO, "
                         "UTWORZYL, UTWORZONO) VALUES (100, ?, ?, 1, 'D', CURRENT_DATE, 7, CURRENT_TIMESTAMP)",
                         {Variant(platnik), Variant(wysylka)});
                    const int m = 3 * lp++;
                    exec("INSERT INTO DOKUMENTY_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, LP, STATUS, RODZAJ, ODDNIA, DODNIA, "
                         "SZPITAL, NRREFPACZ, NRREFORYG, NRREFKOPIA, IDORYG, IDKOPIA, UTWORZYL, UTWORZONO) VALUES (100, "
                         "?, ?, ?, 'D', 'ZLA', CURRENT_DATE, CURRENT_DATE + 4, 0, ?, ?, ?, ?, ?, 7, CURRENT_TIMESTAMP)",
                         {Variant(platnik), Variant(wysylka), Variant(lp), Variant(std::to_string(m)),
                          Variant(std::to_string(m + 1)), Variant(std::to_string(m + 2)),
                          Variant("ID" + std::to_string(lp) + "O"), Variant("ID" + std::to_string(lp) + "K")});
                }
            }
            t.Commit();
        }
        c.Disconnect();
    }
    // Each document's payer, sending and document status and error text.
    std::vector<std::string> Statusy()
    {
        return Wiersze(plik_, "SELECT P.STATUS || W.STATUS || D.STATUS || ':' || COALESCE(D.OPISBLEDU, '') "
                              "FROM DOKUMENTY_ZWOLNIENIA D JOIN WYSYLKA_ZWOLNIENIA W ON W.NUMER = D.NUMER AND "
                              "W.PLATNIK = D.PLATNIK AND W.WYSYLKA = D.WYSYLKA JOIN PLATNICY_ZWOLNIENIA P ON "
                              "P.NUMER = D.NUMER AND P.LP = D.PLATNIK ORDER BY D.LP");
    }

    fs::path folder_;
    std::string plik_, caLekarzy_, cert_;
    test::TestCa ca_;
    std::shared_ptr<ScriptedInteraction> interakcja_;
    std::shared_ptr<UserInteraction> poprzednia_;
};

// From the certificate to its accepted documents: the payers of ZUS, a
// sending and a numbered pair of documents each, signed and sent in one
// request, the receipts stored with every row accepted.
TEST_F(WymianaZwolnien, ASendingTakesTheCertificateToAcceptedDocuments)
{
    auto kanal = Kanal(ca_, caLekarzy_);
    {
        auto s = Otworz(*kanal);
        s->UtworzIPonumeruj();
        EXPECT_EQ(StanWysylki(plik_), "numbered");
        s->Wyslij();
        EXPECT_EQ(s->wymiana->WynikWysylki().front(), "WYSŁANE DOKUMENTY");
    }
    EXPECT_EQ(StanWysylki(plik_), "accepted");
    const std::vector<std::string> numery = Numery(plik_);
    ASSERT_EQ(numery.size(), 2u);
    EXPECT_NE(numery[0], numery[1]);
    EXPECT_EQ(Przyjecia(*kanal), (std::map<std::string, int>{{numery[0], 1}, {numery[1], 1}}))
        << "each payer's package once";
    EXPECT_EQ(Wysylki(*kanal), 1u);
    Poprawne(*kanal);
}

// The program ended after ZUS took the package and before its answer was
// stored: the next sending reads the receipts back from ZUS, stores them
// and sends nothing (nor while the channel cannot tell); the package
// reached ZUS once.
TEST_F(WymianaZwolnien, ASendingWhoseAnswerWasNotStoredIsReadBackAndNotSentAgain)
{
    auto kanal = Kanal(ca_, caLekarzy_);
    {
        auto s = Otworz(*kanal);
        s->UtworzIPonumeruj();
        ASSERT_TRUE(s->wymiana->Zaloguj());
        s->runner->Run([&] { s->wymiana->PrzygotujWysylke(); });
        // What the sending sends, with nothing of its answer stored.
        std::vector<std::string> wpisy;
        s->runner->Run([&] {
            for (const auto& w : s->wymiana->DokumentyDoWymiany(true))
                wpisy.push_back(w.tekst);
        });
        zus::docTypeRef_ListaDokumentow lista;
        const auto refs = Wiersze(plik_, "SELECT NRREFORYG, NRREFKOPIA FROM DOKUMENTY_ZWOLNIENIA ORDER BY LP");
        std::size_t i = 0;
        for (const std::string& r : refs) {
            const auto bar = r.find('|');
            for (const std::string& ref : {r.substr(0, bar), r.substr(bar + 1)}) {
                zus::docTypeRef_Dokument2 d;
                d.NrRef = ref;
                d.KEDU = std::make_unique<zus::docTypeRef_KEDU2>();
                d.KEDU->KEDU = wpisy.at(i++);
                lista.push_back(std::move(d));
            }
        }
        std::unique_ptr<zus::wyslijDokumentyResponse> odpowiedz;
        ASSERT_TRUE(s->dm->dmZUS().WysylkaDokumentow(zus::TrybWystawianiaEnumeracja::Biezacy, std::move(lista),
                                                     odpowiedz));
    }
    EXPECT_EQ(StanWysylki(plik_), "signed");
    auto s = Otworz(*kanal);
    // While the channel does not answer the question, nothing is sent.
    test::FakeZusKanal::Odpowiedz awaria;
    awaria.fault = true;
    awaria.faultString = "Serwis niedostępny";
    kanal->Odpowiadaj("pobierzUppDlaDokumentu", awaria);
    try {
        s->Wyslij();
        ADD_FAILURE() << "sent without knowing what ZUS holds";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), kNieSprawdzonoPrzyjecia);
    }
    EXPECT_EQ(StanWysylki(plik_), "signed");
    EXPECT_EQ(Wysylki(*kanal), 1u);
    kanal->BezSkryptu("pobierzUppDlaDokumentu");
    s->Wyslij();
    EXPECT_EQ(s->wymiana->WynikWysylki().front(), "DOKUMENTY PRZYJĘTE JUŻ WCZEŚNIEJ PRZEZ ZUS");
    s.reset();
    EXPECT_EQ(StanWysylki(plik_), "accepted");
    EXPECT_EQ(Wysylki(*kanal), 1u);
    for (const auto& [dokument, razy] : Przyjecia(*kanal))
        EXPECT_EQ(razy, 1) << dokument;
    Poprawne(*kanal);
}

// A document of the last sendings found by its reference or identifier
// takes the status (by its precedence) with its payer and sending, and the
// description; one of an earlier sending is not found.
TEST_F(WymianaZwolnien, ADocumentOfTheLastSendingIsMarkedByReferenceOrByIdentifier)
{
    DwaPlatnicyPoDwieWysylki();
    auto kanal = Kanal(ca_, caLekarzy_);
    auto s = Otworz(*kanal);
    struct Wiersz {
        const char* ref;
        const char* status;
        bool poId;
        const char* opis;
        std::vector<std::string> stan;
    };
    const Wiersz tabela[] = {
        // The second payer's last sending, by the reference of the original.
        {"10", "O", false, "ZLA (2:2:4 - oryginał)", {"DDD:", "DDD:", "ODD:", "OOO:e1"}},
        // A document of an earlier sending is not found: nothing changes.
        {"1", "B", false, "", {"DDD:", "DDD:", "ODD:", "OOO:e1"}},
        // The first payer's last sending, by the identifier of the copy.
        {"ID2K", "B", true, "ZLA (1:2:2 - kopia)", {"BDD:", "BBB:e3", "ODD:", "OOO:e1"}},
        // "O" never goes over "B"; the document still takes the text.
        {"ID2O", "O", true, "ZLA (1:2:2 - oryginał)", {"BDD:", "BBB:e4", "ODD:", "OOO:e1"}},
    };
    int krok = 0;
    for (const Wiersz& w : tabela) {
        SCOPED_TRACE(w.ref);
        std::string opis;
        s->runner->Run([&] { opis = s->wymiana->OznaczDokument(w.ref, w.status, w.poId, "e" + std::to_string(++krok)); });
        EXPECT_EQ(opis, w.opis);
        EXPECT_EQ(Statusy(), w.stan);
    }
}

// Each document an error of ZUS names in the last sendings is marked with
// the error's status and text, and the result gets a line per reference.
TEST_F(WymianaZwolnien, AnErrorOfZusMarksEachDocumentItNamesAndGivesItsLine)
{
    DwaPlatnicyPoDwieWysylki();
    auto kanal = Kanal(ca_, caLekarzy_);
    auto s = Otworz(*kanal);
    TWymianaZwolnien& w = *s->wymiana;
    // A warning about the second payer's original of its last sending, then
    // an error about the first payer's original and the second payer's copy,
    // then an error about a document of an earlier sending (not found).
    s->runner->Run([&] { w.DodajLinieBledu({{"10"}, "O", "Ostrzeżenie ", "W3 : Brak adresu"}); });
    EXPECT_EQ(Statusy(), (std::vector<std::string>{"DDD:", "DDD:", "ODD:", "OOO:Ostrzeżenie W3 : Brak adresu"}));
    s->runner->Run([&] {
        w.DodajLinieBledu({{"4", "11"}, "B", "Błąd ", "E12 : Zły PESEL, ZLA/I"});
        w.DodajLinieBledu({{"1"}, "B", "Błąd ", "105 : Płatnik nie istnieje"});
    });
    EXPECT_EQ(Statusy(), (std::vector<std::string>{"BDD:", "BBB:Błąd E12 : Zły PESEL, ZLA/I", "BDD:",
                                                   "BBB:Błąd E12 : Zły PESEL, ZLA/I"}));
    EXPECT_EQ(w.WynikWysylki(), (std::vector<std::string>{
                                    "ZLA (2:2:4 - oryginał) --> Ostrzeżenie W3 : Brak adresu",
                                    "ZLA (1:2:2 - oryginał) --> Błąd E12 : Zły PESEL, ZLA/I",
                                    "ZLA (2:2:4 - kopia) --> Błąd E12 : Zły PESEL, ZLA/I",
                                    " --> Błąd 105 : Płatnik nie istnieje",
                                }));
}

// A correction (case 3) of a certificate with two payers: each payer's
// correcting document names the series and number of that payer's own
// document of its earlier sending, never the other payer's.
TEST_F(WymianaZwolnien, ACorrectionForTheSecondPayerRefersToThatPayersOwnEarlierDocument)
{
    {
        Connection c(Baza(plik_));
        c.Connect();
        Transaction t(c);
        const auto exec = [&](const std::string& sql, const std::vector<Variant>& p = {}) { ExecuteSql(t, sql, p); };
        exec("UPDATE ZWOLNIENIA SET NUMER = 100, PRZYPADEK = 3");
        // Each payer: the first sending with its numbered certificate, the
        // second (the correction's) still empty.
        for (int platnik = 1; platnik <= 2; ++platnik) {
            exec("INSERT INTO PLATNICY_ZWOLNIENIA (NUMER, LP, WYSYLKA, PRZYPADEK, STATUS, NAZWA, NIP, AKTUALNY, "
                 "WRAZLIWY, PUE, POWIADAMIANIE, UTWORZYL, UTWORZONO) VALUES (100, ?, 2, 3, 'D', 'Biuro', '5260250274', "
                 "'T', 'N', 'T', 'T', 7, CURRENT_TIMESTAMP)",
                 {Variant(platnik)});
            for (int wysylka = 1; wysylka <= 2; ++wysylka)
                exec("INSERT INTO WYSYLKA_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, PRZYPADEK, STATUS, WYSTAWIONO, UTWORZYL, "
                     "UTWORZONO) VALUES (100, ?, ?, ?, ?, CURRENT_DATE, 7, CURRENT_TIMESTAMP)",
                     {Variant(platnik), Variant(wysylka), Variant(wysylka == 1 ? 1 : 3),
                      Variant(std::string(wysylka == 1 ? "P" : "D"))});
            const int m = 3 * (platnik - 1);
            exec("INSERT INTO DOKUMENTY_ZWOLNIENIA (NUMER, PLATNIK, WYSYLKA, LP, STATUS, RODZAJ, ODDNIA, DODNIA, SZPITAL, "
                 "NRREFPACZ, NRREFORYG, NRREFKOPIA, SERIADOK, NUMERDOK, UTWORZYL, UTWORZONO) VALUES (100, ?, 1, ?, 'P', "
                 "'ZLA', CURRENT_DATE, CURRENT_DATE + 4, 0, ?, ?, ?, 'ZX', ?, 7, CURRENT_TIMESTAMP)",
                 {Variant(platnik), Variant(platnik), Variant(std::to_string(m)), Variant(std::to_string(m + 1)),
                  Variant(std::to_string(m + 2)), Variant("000000" + std::to_string(platnik))});
        }
        t.Commit();
        c.Disconnect();
    }
    auto kanal = Kanal(ca_, caLekarzy_);
    {
        auto s = Otworz(*kanal);
        s->runner->Run([&] { s->wymiana->UtworzDaneWysylki(3, false); });
    }
    EXPECT_EQ(interakcja_->errors, std::vector<std::string>{});
    const auto teksty = Wiersze(plik_, "SELECT PLATNIK, WYSYLKA, ORYGINAL || ASCII_CHAR(1) || KOPIA FROM "
                                       "DOKUMENTY_ZWOLNIENIA WHERE WYSYLKA = 2 ORDER BY LP");
    ASSERT_EQ(teksty.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(teksty[i].substr(0, 4));
        EXPECT_EQ(teksty[i].substr(0, 4), std::to_string(i + 1) + "|2|");
        const std::string wlasny = "000000" + std::to_string(i + 1), cudzy = "000000" + std::to_string(2 - i);
        EXPECT_NE(teksty[i].find(wlasny), std::string::npos);
        EXPECT_EQ(teksty[i].find(cudzy), std::string::npos);
    }
    Poprawne(*kanal);
}

// Each answer of ZUS to a sending stored as it came: the lines of the
// result, each document's statuses and error text, its receipts, the
// sending's time only when accepted, and what ZUS holds.
TEST_F(WymianaZwolnien, SendingStoresEachAnswerOfZusAsItCame)
{
    using P = test::FakeZusKanal::Przyjmowanie;
    const std::string p1o = "ZLA (1:1:1 - oryginał) --> ", p1k = "ZLA (1:1:1 - kopia) --> ";
    const std::string p2o = "ZLA (2:1:2 - oryginał) --> ", p2k = "ZLA (2:1:2 - kopia) --> ";
    const std::string przyjety = "Przyjęty do ZUS ";
    const std::string bezPue = "Pracodawca(-y) pacjenta nie ma(-ją) profilu w PUE";
    const std::string e210 = "Błąd E210 : Dokument odrzucony przez ZUS";
    const std::string w100 = "Ostrzeżenie W100 : Okres niezgodny z poprzednim zwolnieniem";
    const std::string e903 = "903 : Nie znaleziono dokumentu";
    const std::string upp = "Potwierdzenie odbioru dokumentu ";
    // {1}: the series and number of the first document.
    const std::string pobrany = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<upp>Potwierdzenie odbioru {1}</upp>";
    struct Wiersz {
        const char* nazwa;
        P przyjmowanie;
        bool cdata;
        bool bezUppDrugiego;   // the receipt of the second document cannot be fetched
        bool awaria;           // the call fails with a fault
        std::vector<std::string> linie;
        std::vector<std::string> statusy;
        std::vector<std::string> upp;
        std::vector<int> przyjete;   // documents ZUS holds, by item
    };
    const std::vector<Wiersz> tabela = {
        {"all positive", P::Pozytywne, false, false, false,
         {"WYSŁANE DOKUMENTY", p1o + przyjety, p1k + przyjety, p2o + przyjety, p2k + przyjety, "", "UWAGA", bezPue},
         {"PPP:Przyjęty do ZUS", "PPP:Przyjęty do ZUS"},
         {upp + "1|" + upp + "2", upp + "4|" + upp + "5"},
         {1, 2}},
        {"receipts in CDATA", P::Pozytywne, true, false, false,
         {"WYSŁANE DOKUMENTY", p1o + przyjety, p1k + przyjety, p2o + przyjety, p2k + przyjety, "", "UWAGA", bezPue},
         {"PPP:Przyjęty do ZUS", "PPP:Przyjęty do ZUS"},
         {"<UPP><NrRef>1</NrRef></UPP>|<UPP><NrRef>2</NrRef></UPP>",
          "<UPP><NrRef>4</NrRef></UPP>|<UPP><NrRef>5</NrRef></UPP>"},
         {1, 2}},
        {"one package refused", P::PierwszaNegatywna, false, false, false,
         {"WYSŁANE DOKUMENTY", p1o + e210, p1k + e210, p2o + przyjety, p2k + przyjety, "", "UWAGA", bezPue},
         {"BBB:" + e210, "PPP:Przyjęty do ZUS"},
         {"-|-", upp + "4|" + upp + "5"},
         {2}},
        {"accepted with a warning", P::Ostrzezenie, false, false, false,
         {"WYSŁANE DOKUMENTY", p1o + w100, p1k + w100, p2o + w100, p2k + w100, "", "UWAGA", bezPue},
         {"PPP:" + w100, "PPP:" + w100},
         {upp + "1|" + upp + "2", upp + "4|" + upp + "5"},
         {1, 2}},
        {"no package result: receipts fetched, one fetch failing", P::BezRezultatow, false, true, false,
         {"WYSŁANE DOKUMENTY", "ZLA(1:1:1) --> Przyjęty do ZUS", "ZLA(2:1:2) --> " + e903, "", "UWAGA", bezPue},
         {"PPP:", "DDD:" + e903},
         {pobrany + "|" + pobrany, "-|-"},
         {1, 2}},
        {"an error result without package results", P::BladRezultatu, false, false, false,
         {"WYSTĄPIŁY BŁĘDY/OSTRZEŻENIA", "500 : Wewnętrzny błąd systemu", "", "WYSŁANE DOKUMENTY",
          "ZLA(1:1:1) --> " + e903, "ZLA(2:1:2) --> " + e903, "", "UWAGA", bezPue},
         {"DDD:" + e903, "DDD:" + e903},
         {"-|-", "-|-"},
         {}},
        {"validation errors with and without a location", P::BledyWalidacji, false, false, false,
         {"WYSTĄPIŁY BŁĘDY/OSTRZEŻENIA", p1o + "Błąd E301 : Niepoprawny kod choroby, V/p1",
          p2o + "Ostrzeżenie W302 : Brak adresu pobytu", "", "WYSŁANE DOKUMENTY", p1o + "Błąd ", p1k + "Błąd ",
          p2o + "Ostrzeżenie ", p2k + "Ostrzeżenie ", "", "UWAGA", bezPue},
         {"BBB:Błąd", "PPP:Ostrzeżenie"},
         {"-|-", upp + "4|" + upp + "5"},
         {2}},
        {"a failing call", P::Pozytywne, false, false, true,
         {"WYSTĄPIŁY BŁĘDY/OSTRZEŻENIA", "Kanał niedostępny", "", "", "UWAGA", bezPue},
         {"DDD:", "DDD:"},
         {"-|-", "-|-"},
         {}},
    };
    for (const Wiersz& w : tabela) {
        SCOPED_TRACE(w.nazwa);
        NowaBaza();
        auto kanal = Kanal(ca_, caLekarzy_);
        auto s = Otworz(*kanal);
        s->UtworzIPonumeruj();
        const std::vector<std::string> numery = Numery(plik_);
        ASSERT_EQ(numery.size(), 2u);
        kanal->Przyjmuj(w.przyjmowanie);
        kanal->UppJakoCdata(w.cdata);
        if (w.bezUppDrugiego)
            kanal->BezUpp(numery[1]);
        if (w.awaria) {
            test::FakeZusKanal::Odpowiedz awaria;
            awaria.fault = true;
            awaria.faultString = "Kanał niedostępny";
            kanal->Odpowiadaj("wyslijDokumenty", awaria);
        }
        s->Wyslij();
        EXPECT_EQ(s->wymiana->WynikWysylki(), w.linie);
        s.reset();
        EXPECT_EQ(Statusy(), w.statusy);
        std::vector<std::string> uppy = w.upp;
        for (std::string& u : uppy)
            for (auto pos = u.find("{1}"); pos != std::string::npos; pos = u.find("{1}"))
                u.replace(pos, 3, numery[0].substr(3));
        EXPECT_EQ(Wiersze(plik_, "SELECT UPPO, UPPK FROM DOKUMENTY_ZWOLNIENIA ORDER BY LP"), uppy);
        // Sent only when accepted: the sending's time with its "P".
        std::vector<std::string> wyslane;
        for (const std::string& st : w.statusy)
            wyslane.push_back(st[1] == 'P' ? "P|1" : std::string(1, st[1]) + "|0");
        EXPECT_EQ(Wiersze(plik_, "SELECT STATUS, CASE WHEN WYSLANO IS NULL THEN 0 ELSE 1 END FROM WYSYLKA_ZWOLNIENIA "
                                 "ORDER BY PLATNIK"),
                  wyslane);
        std::vector<std::string> przyjete;
        for (int i : w.przyjete)
            przyjete.push_back(numery[static_cast<std::size_t>(i - 1)]);
        EXPECT_EQ(kanal->Przyjete(), przyjete);
        // Every text sent was the signed one.
        for (const auto& r : kanal->Odebrane_()) {
            if (r.operacja == "wyslijDokumenty") {
                EXPECT_EQ(r.body.find("Seria i numer nie"), std::string::npos);
            }
        }
        Poprawne(*kanal);
    }
}

// A sending after a refusal: the refused rows go back to "D" without their
// error text, and only the refused package is sent again; nothing accepted
// is sent twice.
TEST_F(WymianaZwolnien, ASendingAfterARefusalResetsTheRefusedRowsAndSendsNothingTwice)
{
    auto kanal = Kanal(ca_, caLekarzy_);
    auto s = Otworz(*kanal);
    s->UtworzIPonumeruj();
    const std::vector<std::string> numery = Numery(plik_);
    ASSERT_EQ(numery.size(), 2u);
    kanal->Przyjmuj(test::FakeZusKanal::Przyjmowanie::PierwszaNegatywna);
    s->Wyslij();
    ASSERT_EQ(Statusy(), (std::vector<std::string>{"BBB:Błąd E210 : Dokument odrzucony przez ZUS",
                                                   "PPP:Przyjęty do ZUS"}));
    // What the second sending takes: the refused document reset.
    std::vector<std::string> refs;
    s->runner->Run([&] {
        for (const auto& w : s->wymiana->DokumentyDoWymiany(true))
            refs.push_back(w.ref);
        EXPECT_EQ(Statusy(), (std::vector<std::string>{"BBB:Błąd E210 : Dokument odrzucony przez ZUS",
                                                       "PPP:Przyjęty do ZUS"}))
            << "not yet committed";
    });
    EXPECT_EQ(refs, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Statusy(), (std::vector<std::string>{"DDD:", "PPP:Przyjęty do ZUS"}));
    kanal->Przyjmuj(test::FakeZusKanal::Przyjmowanie::Pozytywne);
    s->Wyslij();
    EXPECT_EQ(s->wymiana->WynikWysylki(),
              (std::vector<std::string>{"WYSŁANE DOKUMENTY", "ZLA (1:1:1 - oryginał) --> Przyjęty do ZUS ",
                                        "ZLA (1:1:1 - kopia) --> Przyjęty do ZUS ", "", "UWAGA",
                                        "Pracodawca(-y) pacjenta nie ma(-ją) profilu w PUE"}));
    s.reset();
    EXPECT_EQ(Statusy(), (std::vector<std::string>{"PPP:Przyjęty do ZUS", "PPP:Przyjęty do ZUS"}));
    // The second sending carried the refused document alone.
    std::vector<std::string> wysylki;
    for (const auto& r : kanal->Odebrane_())
        if (r.operacja == "wyslijDokumenty")
            wysylki.push_back(r.body);
    ASSERT_EQ(wysylki.size(), 2u);
    for (const auto& [ref, jest] : std::vector<std::pair<std::string, bool>>{{"1", true}, {"2", true}, {"4", false},
                                                                             {"5", false}})
        EXPECT_EQ(wysylki[1].find("NrRef=\"" + ref + "\"") != std::string::npos, jest) << ref;
    EXPECT_EQ(kanal->Przyjete(), (std::vector<std::string>{numery[1], numery[0]}));
    Poprawne(*kanal);
}

// The annulment of an accepted certificate: an AZLA per accepted ZLA in a
// new sending of each payer, their identifiers in one request; sending them
// tells ZUS with the series and numbers, the reason and the place of the
// practice, and keeps whether the insured person was notified (the answer
// read in any letter case).
TEST_F(WymianaZwolnien, AnnulmentMakesAnAzlaPerAcceptedZlaAndTellsZus)
{
    auto kanal = Kanal(ca_, caLekarzy_);
    auto s = Otworz(*kanal);
    s->UtworzIPonumeruj();
    const std::vector<std::string> numery = Numery(plik_);
    ASSERT_EQ(numery.size(), 2u);
    s->Wyslij();
    ASSERT_EQ(StanWysylki(plik_), "accepted");
    {
        Connection c(Baza(plik_));
        c.Connect();
        Transaction t(c);
        ExecuteSql(t, "UPDATE ZWOLNIENIA SET KODANULOWANIA = 'A', PRZYCZYNAANULOWANIA = 'Błędna data'");
        t.Commit();
        c.Disconnect();
    }
    s->dm->OdswiezZwolnienia();
    s->dm->SynchronizujZUS();
    ASSERT_TRUE(s->wymiana->SprawdzPrzyczyneAnulowania());
    const std::size_t identyfikatory = kanal->Operacje().size();
    s->runner->Run([&] { s->wymiana->Anuluj(); });
    s->dm->OdswiezZwolnienia();
    s->dm->SynchronizujZUS();
    EXPECT_EQ(Wiersze(plik_, "SELECT PRZYPADEK FROM ZWOLNIENIA"), std::vector<std::string>{"2"});
    EXPECT_EQ(Wiersze(plik_, "SELECT LP, PRZYPADEK, WYSYLKA, STATUS FROM PLATNICY_ZWOLNIENIA ORDER BY LP"),
              (std::vector<std::string>{"1|2|2|D", "2|2|2|D"}));
    EXPECT_EQ(Wiersze(plik_, "SELECT PLATNIK, WYSYLKA, PRZYPADEK, STATUS FROM WYSYLKA_ZWOLNIENIA ORDER BY PLATNIK, WYSYLKA"),
              (std::vector<std::string>{"1|1|1|P", "1|2|2|D", "2|1|1|P", "2|2|2|D"}));
    EXPECT_EQ(Wiersze(plik_, "SELECT PLATNIK, WYSYLKA, LP, STATUS, 'ZLA' || SERIADOK || NUMERDOK FROM "
                             "DOKUMENTY_ZWOLNIENIA WHERE RODZAJ = 'AZLA' ORDER BY LP"),
              (std::vector<std::string>{"1|2|3|D|" + numery[0], "2|2|4|D|" + numery[1]}));
    const std::vector<std::string> operacje = kanal->Operacje();
    EXPECT_EQ(std::vector<std::string>(operacje.begin() + static_cast<long>(identyfikatory), operacje.end()),
              std::vector<std::string>{"pobierzIdentyfikatorDokumentu"});
    EXPECT_NE(kanal->Odebrane_().back().body.find("<IloscIdentyfikatorow>2</IloscIdentyfikatorow>"), std::string::npos);
    for (const std::string& w : Wiersze(plik_, "SELECT IDORYG, ORYGINAL FROM DOKUMENTY_ZWOLNIENIA WHERE RODZAJ = 'AZLA'")) {
        const std::string id = w.substr(0, w.find('|'));
        EXPECT_NE(w.find("id_dokumentu=\"" + id + "\""), std::string::npos) << w;
    }

    // Sending the annulments tells ZUS; the insured person was not notified.
    kanal->PowiadomionyUbezpieczony("false");
    s->Wyslij();
    EXPECT_EQ(s->wymiana->WynikWysylki(),
              (std::vector<std::string>{"WYSŁANE DOKUMENTY", "AZLA (1:2:3 - oryginał) --> Przyjęty do ZUS ",
                                        "AZLA (2:2:4 - oryginał) --> Przyjęty do ZUS ", "", "UWAGA",
                                        "Pacjenta należy powiadomić o anulowaniu zwolnienia"}));
    EXPECT_EQ(Wiersze(plik_, "SELECT MAPROFILPUE FROM ZWOLNIENIA"), std::vector<std::string>{"N"});
    std::vector<std::string> powiadomienia;
    for (const auto& r : kanal->Odebrane_())
        if (r.operacja == "notyfikujAnulowanieZla")
            powiadomienia.push_back(r.body);
    ASSERT_EQ(powiadomienia.size(), 1u);
    for (const std::string& n : numery)
        EXPECT_NE(powiadomienia[0].find("<SeriaNumerZla><Seria>ZX</Seria><Numer>" + n.substr(5) +
                                        "</Numer></SeriaNumerZla>"),
                  std::string::npos)
            << n;
    EXPECT_NE(powiadomienia[0].find("<DodatkoweInformacje>A, Błędna data</DodatkoweInformacje>"), std::string::npos);
    const std::string miejsce = LeftChars(s->dm->dmZUS().MiejscowoscPraktyki(), 26);
    EXPECT_FALSE(miejsce.empty());
    EXPECT_NE(powiadomienia[0].find("<MiejsceWykonywaniaZawodu>" + miejsce + "</MiejsceWykonywaniaZawodu>"),
              std::string::npos);

    // The answer in any letter case.
    const std::pair<const char*, bool> odpowiedzi[] = {{"true", true}, {"TRUE", true}, {"tak", false}, {"", false}};
    for (const auto& [tekst, powiadomiony] : odpowiedzi) {
        SCOPED_TRACE(tekst);
        kanal->PowiadomionyUbezpieczony(tekst);
        s->wymiana->PowiadomOAnulowaniu();
        EXPECT_EQ(s->wymiana->UbezpieczonyPowiadomiony(), powiadomiony);
    }
    Poprawne(*kanal);
}

} // namespace

// The child's sending: the certificate of the database it is given, sent
// to the channel its parent runs; "ready" once its session is open.
TEST(ZabicieWysylkiZLA, Child)
{
    const std::string plik = test::ChildDatabase();
    if (plik.empty())
        GTEST_SKIP() << "run by the kill test";
    auto interakcja = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    SetUserInteraction(interakcja);
    SetDataSetSession(std::make_shared<Sesja>());
    std::ifstream in(std::getenv(kCertEnv), std::ios::binary);
    std::stringstream cert;
    cert << in.rdbuf();
    const std::string robocze = fs::path(plik).parent_path().string() + "/robocze";
    Stanowisko s(plik, std::atoi(std::getenv(kPortEnv)), std::getenv(kTlsCaEnv), cert.str(), robocze);
    s.Wyslij([] { std::cout << "ready" << std::endl; });
    std::cout << "done" << std::endl;
}

namespace {

TEST_F(WymianaZwolnien, ASendingKilledAnywhereLeavesWholeWritesAndTheNextSendingCompletesIt)
{
    // The certificate numbered once: every round starts from that copy.
    std::vector<std::string> numery;
    {
        auto kanal = Kanal(ca_, caLekarzy_);
        Otworz(*kanal)->UtworzIPonumeruj();
        numery = Numery(plik_);
    }
    ASSERT_EQ(StanWysylki(plik_), "numbered");
    std::vector<std::string> seriaNumer;
    for (const std::string& n : numery)
        seriaNumer.push_back(n.substr(3));
    const std::string certyfikat = (folder_ / "lekarz.cert").string();
    std::ofstream(certyfikat, std::ios::binary) << cert_;
    ::setenv(kCertEnv, certyfikat.c_str(), 1);
    ::setenv(kTlsCaEnv, ca_.CaFile().c_str(), 1);
    const std::string runda = (folder_ / "runda.fdb").string();
    const std::string zamki = (folder_ / "zamki").string();
    // One round: a fresh copy and channel, the child killed after `po`
    // (none: left to end); then what is stored and what the channel took.
    struct Wynik {
        test::KilledRound proces;
        std::string stan;
        std::size_t wysylek = 0;
    };
    std::unique_ptr<test::FakeZusKanal> kanal;
    const auto Runda = [&](std::optional<std::chrono::microseconds> po) {
        fs::copy_file(plik_, runda, fs::copy_options::overwrite_existing);
        kanal = Kanal(ca_, caLekarzy_, seriaNumer);
        ::setenv(kPortEnv, std::to_string(kanal->Port()).c_str(), 1);
        Wynik w;
        w.proces = test::RunChildWrite("ZabicieWysylkiZLA.Child", runda, zamki, po);
        w.stan = StanWysylki(runda);
        w.wysylek = Wysylki(*kanal);
        return w;
    };
    const Wynik calosc = Runda(std::nullopt);
    ASSERT_TRUE(calosc.proces.finished);
    ASSERT_EQ(calosc.stan, "accepted");
    test::KillDelays opoznienia(calosc.proces.writing + calosc.proces.writing / 4);
    std::map<std::string, int> stany;
    int odczytane = 0;
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        const Wynik w = Runda(opoznienia.Next());
        EXPECT_TRUE(w.proces.started);
        ASSERT_TRUE(w.stan == "numbered" || w.stan == "signed" || w.stan == "accepted") << w.stan;
        ++stany[w.stan];
        EXPECT_LE(w.wysylek, 1u);
        // Nothing stored of a package ZUS never took.
        if (w.wysylek == 0) {
            EXPECT_NE(w.stan, "accepted");
        }
        // The next sending, on the same channel, completes it (the page
        // offers none once everything is accepted).
        if (w.stan != "accepted") {
            auto s = Otworz(*kanal, runda);
            s->Wyslij();
            odczytane += !s->wymiana->WynikWysylki().empty() &&
                         s->wymiana->WynikWysylki().front() == "DOKUMENTY PRZYJĘTE JUŻ WCZEŚNIEJ PRZEZ ZUS";
        }
        EXPECT_EQ(StanWysylki(runda), "accepted");
        EXPECT_EQ(Wysylki(*kanal), 1u) << "the package went to ZUS once";
        for (const auto& [dokument, razy] : Przyjecia(*kanal))
            EXPECT_EQ(razy, 1) << dokument;
        Poprawne(*kanal);
        if (HasFatalFailure() || HasFailure())
            break;
    }
    std::printf("killed e-ZLA sending: %d rounds left it numbered, %d signed, %d accepted; %d read back "
                "(sending %lld us)\n",
                stany["numbered"], stany["signed"], stany["accepted"], odczytane,
                static_cast<long long>(calosc.proces.writing.count()));
}

} // namespace
