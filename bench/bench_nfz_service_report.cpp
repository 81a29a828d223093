// A month's service report of a clinic of 20 doctors: 21 working days of 25
// visits each (10 500 visits, 15 000 services, special settlements on a
// tenth, 300 chemotherapy positions with two invoice lines each, one
// procedure with its performer per service), written through the patient,
// entitlement, referral, position, procedure and personnel builders with all
// their checks and saved into one document. Seconds and the peak memory.
#include "QelIndexStatistics.h"
#include "BenchReporter.h"
#include "QelClientDataSet.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "dKomunikacjaNFZ.h"
#include "dSystem.h"
#include "oXML.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>
#include <libxml/tree.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using qel::Variant;

constexpr int kLekarze = 20, kDni = 21, kWizytDziennie = 25;
// 20 * 21 * 25 = 10500.
constexpr int kWizyty = kLekarze * kDni * kWizytDziennie;   // 10 500
// 15000 - 10500 = 4500: visits 1 to 4500 get two services and the other 6000 get one, 15000
// together. The visits must stay between 7500 and 15000 for this split to reach that total.
constexpr int kPodwojne = 15000 - kWizyty;                   // visits with a second service
// Counted in services, not visits: the first 300 service keys, which belong to visits 1 to 150
// with two services each.
constexpr int kChemia = 300;

// Fills the database in one transaction: first the shared rows (contract, points, doctors, the
// drug invoice), then visit by visit the patient, the entitlement and the services. The fixed keys
// used here come back in kSwiadczenia and in the calls of the benchmark, so they have to change
// together.
void Dane(qel::Connection& db)
{
    qel::Transaction t(db);
    qel::ExecuteSql(t, "INSERT INTO FIRMY (KLUCZ, NAZWA, REGON, TYP_SWD) VALUES (901, 'Szpital', '123456789', 'PL')");
    qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, NRJEDNOSTKI, KOD_ODDZ_NFZ) VALUES (901, 'Poradnia', '0123', '0012')");
    qel::ExecuteSql(t, "INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK) VALUES (1, 0, '07-24-001', 2024)");
    qel::ExecuteSql(t, "INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, CENA, ID_PAKIETU) "
                       "VALUES (1, 1, 0, 500, 1, 3, 1.0, 9)");
    // Tied to the contract position above by ID_PAKIETU 9. The services below carry PRODUKT 500
    // and SWIADCZENIE 7, so they lead to both rows.
    qel::ExecuteSql(t, "INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, PUNKTY, STATUS_AKT) "
                       "VALUES (1, 7, 2024, 9, 12.5, 'A')");
    // Keys 1001 to 1020, the range that both 1001 + MOD(S.KLUCZ, 20) in the query and 1001 + w %
    // 20 in the referral stay within.
    for (int l = 1; l <= kLekarze; ++l)
        qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, SYMBOL, TYP_PERSONELU) VALUES (?, '5425740', '11')", {Variant(1000 + l)});
    qel::ExecuteSql(t, "INSERT INTO FIRMY (KLUCZ, NAZWA, NIP) VALUES (902, 'Hurtownia', '1234567890')");
    qel::ExecuteSql(t, "INSERT INTO OBROTYMAGAZYNU (KLUCZ, FIRMA, FAKTURA, DATA_WYST) VALUES (1, 902, 'FV/1', '2024-03-01')");
    qel::ExecuteSql(t, "INSERT INTO PRODUKTY (KLUCZ, ILOSC_J_MIARY, CHEMIOTERAPIA) VALUES (1, 10, 'T')");
    qel::ExecuteSql(t, "INSERT INTO WMAGAZYNIE (KLUCZ, PRODUKT) VALUES (1, 1)");
    // This line and the next are the two invoice lines, keys 1 and 2, that each chemotherapy
    // service is linked to below. Both lead through stock item 1 to the product marked
    // CHEMIOTERAPIA.
    qel::ExecuteSql(t, "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, WMAGAZYNIE, CENA) VALUES (1, 1, 1, 1, 3)");
    qel::ExecuteSql(t, "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, WMAGAZYNIE, CENA) VALUES (2, 1, 2, 1, 3)");
    std::int64_t klucz = 0;
    for (int w = 1; w <= kWizyty; ++w) {
        // Visit 1 gives patient 2, visit 2000 gives patient 1 and visit 2001 patient 2 again. The
        // first 2000 visits thus name each patient once, which is why the insert below stops
        // there: going on would repeat a key.
        const int pacjent = 1 + w % 2000;
        if (w <= 2000)
            qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC) VALUES (?, 'Nowak', 'Jan', "
                               "'44051401359', 'M')",
                            {Variant(pacjent)});
        // Stay and visit both get the number w, so the benchmark's look-up by POBYT and WIZYTA
        // finds one row for each visit.
        qel::ExecuteSql(t, "INSERT INTO UPRAWNIENIA (POBYT, WIZYTA, NUMER, LP, PACJENT, DOK_UBEZP_TYP_INSTYTUCJI, "
                           "DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_NUMER, DOK_UBEZP_ODDZIAL_NFZ) "
                           "VALUES (?, ?, 1, 1, ?, 'N', 'U', 'K', 'A1', '07')",
                        {Variant(w), Variant(w), Variant(pacjent)});
        for (int s = 0; s < (w <= kPodwojne ? 2 : 1); ++s) {
            // Runs on across the visits, so the keys rise with the visit number and end at 15000.
            // Every tenth key gets the special settlement 'A', 1500 in all.
            ++klucz;
            const bool chemia = klucz <= kChemia;
            qel::ExecuteSql(t,
                            "INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, UMOWA_NFZ, PRODUKT, "
                            "WYROZNIK, DATA_OD, DATA_DO, ZMIENIANO, ILOSC, ILOSC_ROZL, PUNKTY, SWIADCZENIE, "
                            "WERSJA_GRUPERA, ILOSC_SUBST_CHEM, SPEC_ROZL) VALUES (?, ?, ?, ?, 901, 1, 500, 1, "
                            "'2024-03-04', '2024-03-04', '2024-03-05', 1, 1, 0, 7, ?, ?, ?)",
                            {Variant(klucz), Variant(pacjent), Variant(w), Variant(w),
                             chemia ? Variant("CHEMIA") : Variant(), chemia ? Variant(2.5) : Variant(),
                             klucz % 10 == 0 ? Variant("A") : Variant()});
            if (chemia)
                for (int p = 1; p <= 2; ++p)
                    qel::ExecuteSql(t, "INSERT INTO FAKTURY_SWIADCZENIA_PACJENTA (SWIADCZENIE_PACJENTA, POZYCJA_OBROTU, "
                                       "ILOSC_SUBST_CZ) VALUES (?, ?, 0.1)",
                                    {Variant(klucz), Variant(p)});
        }
    }
    // The commit comes before the statistics are recomputed, so that they count the rows just
    // inserted.
    t.Commit();
    // As a working database has them after the updater's maintenance.
    qel::RecomputeIndexStatistics(db);
}

// The order by visit is a requirement of the loop that reads this: it opens a new set whenever
// WIZYTA changes, so unsorted rows would split one visit over several sets. The CAST columns add
// fixed values beside those of the tables.
const char* const kSwiadczenia =
    "SELECT CAST('' AS VARCHAR(10)) AS Instalacja, CAST('' AS VARCHAR(10)) AS id_swiadczenia, "
    "CAST('5.01.00' AS VARCHAR(20)) AS symbol, CAST('5.01.00.0000001' AS VARCHAR(20)) AS kod_prod, "
    "Z.TYPODDZIALU AS TypOddzialu, CAST('' AS VARCHAR(10)) AS id_procedury, S.DATA_OD AS data, "
    "Z.NRJEDNOSTKI AS NrJednostki, Z.KOD_ODDZ_NFZ AS kod_oddz_nfz, CAST('O' AS VARCHAR(1)) AS typ, "
    "1001 + MOD(S.KLUCZ, 20) AS osoba, S.* FROM SWIADCZENIA_PACJENTA S JOIN ZAKLADY Z ON Z.KLUCZ = S.ZAKLAD "
    "ORDER BY S.WIZYTA, S.KLUCZ";

// One iteration writes the whole month: it reads the services in visit order, builds the node tree
// with its checks, turns it into an XML text and lets everything go again. The database is filled
// before the loop and stays out of the time.
void BM_NfzServiceReportMonth(benchmark::State& state)
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    Dane(db.Db());
    std::unique_ptr<qel::Transaction> work;
    // The lambda holds a reference to work, not its value, so the system sees the transaction that
    // each iteration creates.
    qel::TdmSystem system(db.Db(), [&] { return work.get(); });
    qel::TQelParamList params, variables;
    for (auto _ : state) {
        work = std::make_unique<qel::Transaction>(db.Db());
        qel::TdmKomunikacjaNFZ dm(system, qel::KomunikacjaNFZContext{&params, &variables});
        qel::TQelClientDataSet sw, a, b;
        sw.SetProvider(system.NewProvider());
        a.SetProvider(system.NewProvider());
        b.SetProvider(system.NewProvider());
        // The look-ups run row after row with the same statements: they stay
        // prepared for the whole report (freed with the providers below).
        for (qel::TQelClientDataSet* ds : {&a, &b})
            static_cast<qel::TQelSqlProvider*>(ds->Provider())->KeepPrepared(true);
        qel::TQelXMLNode komunikat;
        std::string bledy;
        sw.QuickExecSQL(kSwiadczenia);
        // Gets the full row set once, ahead of the loop. First() below then starts at the first
        // row wherever this call left the cursor.
        dm.OdczytyMiesiaca(sw, 2024);
        // No visit has the key -1, so the first row opens a set and dane is set before a service
        // is added to it.
        std::int64_t wizyta = -1;
        qel::TQelXMLNode* zestaw = nullptr;
        qel::TQelXMLNode* dane = nullptr;
        for (sw.First(); !sw.Eof(); sw.Next()) {
            const std::int64_t w = sw.FieldByName("WIZYTA").AsInteger();
            if (w != wizyta) {
                wizyta = w;
                auto z = std::make_unique<qel::TQelXMLNode>();
                // The raw pointer is taken before the move, which leaves z empty. The tree owns
                // the node from then on, and zestaw and dane just point into it.
                zestaw = z.get();
                komunikat.AddNode("zestaw-swiadczen", std::move(z));
                dane = &zestaw->NodeByName("dane-zestawu");
                qel::TQelXMLNode& pacjent = dane->NodeByName("pacjent");
                dm.XMLDajPacjenta(pacjent, a, b, sw.FieldByName("PACJENT").AsInteger(), false, false, false, false,
                                  sw.FieldByName("DATA_OD").AsDateTime(), "", 8);
                // XMLDajPacjenta and XMLDaneSkierowania are handed the same dataset, so this query
                // must stand between them, directly before XMLUprawnienie reads its row.
                a.QuickExecSQL("SELECT * FROM UPRAWNIENIA WHERE POBYT = ? AND WIZYTA = ?", {},
                               {Variant(w), Variant(w)});
                qel::TQelXMLNode& upr = pacjent.NodeByName("uprawnienie");
                dm.XMLUprawnienie(upr, a, 1);
                dm.TestujUprawnienie(upr, bledy);
                dm.XMLDaneSkierowania(*dane, a, sw.FieldByName("DATA_OD").AsDateTime(), 901, 901, 1001 + w % 20, "0123",
                                      "0012", "5425740", "11", "", "", 8);
                dm.TestujSkierowanie(dane->NodeByName("zlecenie"), bledy);
            }
            auto s = std::make_unique<qel::TQelXMLNode>();
            // Moving the unique_ptr doesn't move the node, so the reference stays good after
            // AddNode takes the ownership.
            qel::TQelXMLNode& swiadczenie = *s;
            dane->AddNode("swiadczenie", std::move(s));
            qel::TQelXMLNode& procedura = swiadczenie.NodeByName("procedura");
            dm.XMLUstawProcedureICD9(procedura, sw, "89.00", 0, 45383.0 + 31, 8);
            dm.TestujPersonelRealizujacy(procedura.NodeByName("personel-proc"), bledy);
            qel::TQelXMLNode& pozycja = swiadczenie.NodeByName("nfz:pozycja-rozl");
            dm.XMLPozycjaRozliczeniowa(pozycja, sw, b, 2024, 3, 0, 0, 0, true, 8, 0, false, false);
            dm.TestujPozycjeRozliczeniowa(pozycja, 0, 0, bledy);
        }
        xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
        xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST "komunikat");
        // From here the document owns root, and xmlFreeDoc below frees the whole tree with it.
        xmlDocSetRootElement(doc, root);
        komunikat.SaveToXMLNode(root);
        xmlChar* text = nullptr;
        int size = 0;
        // libxml2 allocates the text, so it has to be given back with xmlFree; size is its length
        // in bytes.
        xmlDocDumpMemoryEnc(doc, &text, &size, "UTF-8");
        state.counters["document_MiB"] = size / 1048576.0;
        xmlFree(text);
        xmlFreeDoc(doc);
        for (qel::TQelClientDataSet* ds : {&sw, &a, &b}) {
            ds->Close();
            // The provider is fetched before it is detached, since the dataset no longer knows it
            // afterwards. The dataset is closed and let go first so that it never points at a
            // freed provider.
            auto* p = static_cast<qel::TQelSqlProvider*>(ds->Provider());
            ds->SetProvider(nullptr);
            system.FreeProvider(p);
        }
        // The rollback leaves the tables as Dane filled them, so a further iteration would start
        // from the same data.
        work->Rollback();
        work.reset();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, hence the division by 1024. It is the peak of the whole
    // process, so filling the database counts too.
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
// The initializer registers the goal of 30000 ms before main starts. The value itself isn't
// needed, so main casts it to void to keep the compiler quiet.
const int kGoal = qel::bench::RegisterGoal("BM_NfzServiceReportMonth", 30000);
BENCHMARK(BM_NfzServiceReportMonth)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    (void)kGoal;
    // Takes the library's own flags out of argv; it has to come before the run, which they
    // control.
    benchmark::Initialize(&argc, argv);
    qel::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // After the run, because the reporter gets its times while the benchmarks execute.
    reporter.PrintFigures();
    benchmark::Shutdown();
    return 0;
}
