// The device orders' benchmarks share one database of the rows an order is
// built from and the doctor's stored certificate: building and signing 100
// orders (bench_device_documents) and sending 50 of them to the loopback broker
// (bench_device_order_exchange).
#pragma once
#include "BenchReporter.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "dBrokerWyrMed.h"
#include "dOsoby.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dXMLSecure.h"
#include "oDaneWizyty.h"
#include "support/QelTempDatabase.h"
#include "support/FakeBroker.h"
#include "support/SigningFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Orders made in one pass of the benchmark loop. The measured time is divided by this count, so
// the reported figure is for one order however large the batch is.
constexpr int kDokumenty = 100;
constexpr int kWymiany = 50;

// The database is made on the first call and kept in a function-local static, so later callers in
// the process get the same rows. If an insert throws, the static stays uninitialised and the next
// call starts over with a new database.
inline qel::test::TempDatabase& Database()
{
    static std::unique_ptr<qel::test::TempDatabase> db = [] {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        auto d = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction t(d->Db());
        // The rows refer to each other by fixed keys that the rest of the file repeats: firm 1,
        // patient 11, doctor 5, stay 22, visit 33. Changing a key here means changing it in
        // Stanowisko too.
        for (const char* sql : {
                 "INSERT INTO FIRMY (KLUCZ, NAZWA, REGON, KOD_SWIADCZ, ADRMIEJSCOWOSC, ADRKODPOCZTOWY, ADRULICA, "
                 "ADRDOM) VALUES (1, 'Przychodnia', '123456785', '060/123456', 'Kraków', '31-100', 'Długa', '5')",
                 "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC) VALUES (11, 'Kowalska', 'Anna', "
                 "'80010112345', 'K')",
                 "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PLEC, NUMER, SYMBOL, TYP_PERSONELU) VALUES (5, "
                 "'Lekarski', 'Jan', 'M', '5', '1234567', 'LEK')",
                 "INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_OSOBA, "
                 "DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_NUMER) VALUES (1, 22, 33, 11, 1, 2022, 1, 5, "
                 "'U', 'K', 'K/1')",
                 "INSERT INTO WYROBY_MEDYCZNE (KLUCZ, WERSJA, PACJENT, POBYT, ZAKLAD, DATA_WYST, RODZAJ, W_KOD_MZ, "
                 "W_KOD_PRZEDM, W_NAZWA_PRZEDM, W_STOMIA_RODZAJ, W_STOMIA_LICZBA, W_RODZAJ, W_LB_NA_MIES, "
                 "W_OKRES_DLUG, W_OKRES_ROK, W_OKRES_MIES, W_ICD10, W_KRYTERIUM) VALUES (500, 1, 11, 22, 1, "
                 "'2022-03-21', 'W', 'P.093', 'P.093.01', 'Worek stomijny', 'K', 1, 'M', 30, 12, 2022, 3, 'K63.2', "
                 "'10=Stomia trwała' || ASCII_CHAR(13) || ASCII_CHAR(10) || '9=Wyłonienie jelita' || ASCII_CHAR(13) "
                 "|| ASCII_CHAR(10) || '11=Przetoka' || ASCII_CHAR(13) || ASCII_CHAR(10) || '12=Powikłania')"})
            qel::ExecuteSql(t, sql);
        // The rows must be committed before the database is handed out, because the modules read
        // it through other transactions.
        t.Commit();
        return d;
    }();
    return *db;
}

// The doctor's workstation: the stored certificate, the visit and the module.
struct Stanowisko {
    // The context comes by value: what the caller has set (account, working folder, program
    // version) is kept, and the constructor adds the variables, the key and the user. It stores
    // the result for Otworz and does not create the order module itself.
    explicit Stanowisko(qel::BrokerWyrMedContext kontekst = {})
        : system(Database().Db(), {}), wizyta(system, qel::KontekstWizyty{}), ruch(system)
    {
        {
            // The password that protects the PKCS#12 bundle must be the one stored by ZapiszHCert,
            // otherwise the stored certificate could not be opened for signing. The block ends the
            // life of this staff module before the visit is set up.
            qel::testing::CertOptions o;
            o.cn = "Jan Lekarski";
            const qel::testing::Issued cert = qel::testing::Issue(o, nullptr);
            // Opened with the same klucz that the context receives below, so what is stored here
            // and what the order module reads use one key.
            qel::TdmOsoby osoby(system, klucz);
            osoby.OsobyOtworz(5);
            osoby.ZapiszCert(cert.pkcs12("tajne"));
            osoby.ZapiszHCert("tajne");
            osoby.OsobyZapisz();
        }
        zmienne.WriteAsString("Firma", "Klucz", "1");
        zmienne.WriteAsString("Firma", "InstalacjaRUMDlugi", "1234567890");
        zmienne.WriteAsString("Domyslne", "KCh", "06");
        zmienne.WriteAsString("Firma", "EWUS_TYP", "LEK");
        // The context holds pointers to this object's own lists, so the object has to stay where
        // it is while dm exists. It also means that a setting written to ini after construction is
        // seen through the context.
        kontekst.Variables = &zmienne;
        kontekst.Ini = &ini;
        kontekst.Klucz = klucz;
        // User 5 is the doctor whose row has just received the certificate; another number would
        // point at a person without one.
        kontekst.Uzytkownik = [] { return std::int64_t{5}; };
        kontekst.GrupaUzytkownika = [] { return std::string("L"); };
        wizyta.FRodzajObiektu = "P";
        // Patient, stay and visit must agree with the RUCHPRZYCHODNI row, which holds 11, 22 and
        // 33.
        wizyta.UstawPacjentaPobytWizyte(11, 22, 33);
        wizyta.SetQelObject("dmRuchPrzychodni", &ruch);
        // The three datasets are filled by direct queries, one row each, in place of the steps a
        // user would take to reach the visit.
        ruch.RuchPrzychodni.QuickExecSQL("SELECT * FROM RUCHPRZYCHODNI WHERE ID_NFZ = 1");
        wizyta.dmPacjenci().Pacjenci.QuickExecSQL("SELECT * FROM PACJENCI WHERE KLUCZ = 11");
        wizyta.dmOsoby().Osoby.QuickExecSQL("SELECT * FROM OSOBY WHERE KLUCZ = 5");
        kontekst_ = kontekst;
    }
    // Kept apart from the constructor so that a caller can still write settings to ini first, as
    // the sending benchmark does with the host and the CA file. The visit is attached before the
    // orders are opened, since the module takes its patient and stay from there.
    void Otworz()
    {
        dm = std::make_unique<qel::TdmBrokerWyrMed>(system, kontekst_);
        dm->SetobjDaneWizyty(&wizyta);
        dm->WyrobyMedyczneOtwarcie();
    }
    // Runs before any member is destroyed. The call takes no argument: the certificate it forgets
    // is held outside this object and would otherwise outlast it.
    ~Stanowisko() { qel::ZapomnijCert(); }

    // Declaration order matters here: system comes before wizyta and ruch, which are constructed
    // from it, and dm comes last, so it is destroyed first while the lists and the visit it points
    // to still exist.
    qel::TdmSystem system;
    const qel::SecretKey klucz{std::array<unsigned char, 32>{9, 8, 7}};
    qel::TQelParamList zmienne, ini;
    qel::TobjDaneWizyty wizyta;
    qel::TdmRuchPrzychodni ruch;
    qel::BrokerWyrMedContext kontekst_;
    std::unique_ptr<qel::TdmBrokerWyrMed> dm;
};

inline void BM_ZleceniaPodpisane(benchmark::State& state)
{
    Stanowisko st;
    st.Otworz();
    qel::TdmBrokerWyrMed& dm = *st.dm;
    std::string dokument;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Each pass overwrites dokument, so only the last order's text remains for the check after
        // the loop.
        for (int i = 0; i < kDokumenty; ++i)
            dm.UtworzDokumentZlecenia(dokument);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%d orders built and signed: %.1f ms per document\n", kDokumenty, ms / kDokumenty);
        // Manual time is given in seconds for one order: 2500 ms for 100 orders becomes 0.025.
        state.SetIterationTime(ms / 1000.0 / kDokumenty);
    }
    // Searched once and outside the clock, so the check adds nothing to the measured time.
    if (dokument.find("SignatureValue") == std::string::npos)
        state.SkipWithError("the orders were not signed");
}

// Sending them: each order built, signed, zipped and sent to the fake broker
// over HTTPS on 127.0.0.1 (a login, an executeService and a logout), the
// order row and its log row written (goal: under 300 ms an exchange).
inline void BM_ZleceniaWyslane(benchmark::State& state)
{
    // Declared before the workstation, so the broker is still there when the workstation's module
    // is destroyed.
    qel::test::FakeBroker fake;
    fake.AddUser("lekarz1", "haslo");
    fake.AnswerService("putDocument", "<s:odp xmlns:s=\"urn:nfz:test\" id-tech-dokumentu-nfz=\"ID-1\" "
                                      "nr-zlecenia-nfz=\"ZL/1\"/>");
    // The process number in the name keeps two runs at the same time out of each other's folder;
    // the mode set below leaves it to its owner alone.
    const std::string katalog = std::filesystem::temp_directory_path() / ("bench_wymiana_" + std::to_string(::getpid()));
    std::filesystem::create_directories(katalog);
    ::chmod(katalog.c_str(), 0700);
    qel::BrokerWyrMedContext c;
    c.KontoNFZ = [] {
        qel::TQelServiceLogin k;
        k.usr = "lekarz1";
        k.psw = "haslo";
        return k;
    };
    c.KatalogRoboczy = katalog;
    c.WersjaProgramu = 17;
    // The context is copied here, so its fields must be complete by now. The ini list can still be
    // filled, because the copy only points to it.
    Stanowisko st(c);
    st.ini.WriteAsString("BROKER_NFZ", "EzwmHost", fake.Settings().EzwmHost);
    st.ini.WriteAsString("BROKER_NFZ", "CaFile", fake.Settings().CaFile);
    st.Otworz();
    int wyslane = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kWymiany; ++i)
            wyslane += st.dm->WyslijDokument();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%d orders sent: %.1f ms per exchange\n", kWymiany, ms / kWymiany);
        state.SetIterationTime(ms / 1000.0 / kWymiany);
    }
    // Each send has to add 1: two passes of 50 must give 100. A smaller sum reports the module's
    // last error text.
    if (wyslane != kWymiany * static_cast<int>(state.iterations()))
        state.SkipWithError(("a send failed: " + st.dm->FOstatniBlad).c_str());
    std::filesystem::remove_all(katalog);
}

} // namespace
