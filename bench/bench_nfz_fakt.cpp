// What the user waits for when the invoice form writes the electronic
// invoice: the FAKT of an NFZ invoice with 2 000 lines over 80 products (40
// by services, 40 by capitation over 40 services), and of its correction
// restating every line and changing one in eleven of them. Milliseconds
// printed (goal: under 2 s each).
#include "BenchNumbers.h"
#include "HostFakturyNFZ.h"
#include "QelFirebird.h"
#include "QelXmlBinding.h"
#include "FakturaElektronicznaNFZ.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace qel;

namespace {

// QEL_BENCH_FAKT_SCALE (default 1) shrinks the sizes for a quick run.
const double kScale = bench::Scale("QEL_BENCH_FAKT_SCALE", 1.0);
// Truncated to a whole number; at full scale the 2000 lines give 25 to each of the 80 products.
const int kLines = static_cast<int>(2000 * kScale);
// The statement that makes the invoice lines has this 80 written into its SQL, as well as the 40
// that splits services from capitation, so a change here must be carried over there.
constexpr int kProducts = 80;

std::string S(int v) { return std::to_string(v); }

double Milisekundy(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// Seeds an invoice and its correction, commits, then writes each as an XML file and times only the
// writing. Index 0 stands for the invoice and 1 for the correction in the loop and in both result
// arrays.
int main()
{
    test::TempDatabaseOptions options;
    options.schema = test::DbSchema::Main;
    test::TempDatabase db(test::DbTarget::Embedded, options);
    {
        Transaction t(db.Db());
        ExecuteSql(t, "INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, KOD_PLATNIKA) VALUES (40, 0, '07-26-040', 2026, "
                      "'07')");
        // Product keys run from 1 to 80, and the contract's plan below reuses them as its own
        // keys; the invoice lines rely on that when they name a product as MOD(I, 80) + 1.
        ExecuteSql(t, "INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD) SELECT I + 1, 1, 2026, "
                      "'5.' || LPAD(I, 6, '0'), 'Produkt ' || I FROM " +
                          bench::Numbers(kProducts) + " WHERE I < " + S(kProducts));
        ExecuteSql(t, "INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, ILOSC, CENA, "
                      "ID_PAKIETU) SELECT KLUCZ, 40, 0, KLUCZ, 1, 3, 1000, 1, 1 FROM PRODUKTY_KONTRAKTU");
        ExecuteSql(t, "INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) SELECT I + 1, 'S.' || LPAD(I, 4, '0'), 'Usluga' "
                      "FROM " + bench::Numbers(40) + " WHERE I < 40");
        // Each text supplies the key, the key of the original document and the correction flag.
        // Document 101 points back to 100, which has to be there first.
        for (const char* d : {"100, NULL, 'N'", "101, 100, 'T'"})
            ExecuteSql(t, std::string("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, VATORYGKLUCZ, VATKOREKTA, ROK, MIESIAC, "
                                      "ROK_ROZL_NFZ, MIESIAC_ROZL_NFZ, UMOWA_NFZ, KAPITACJA, ODDZIAL_NFZ, OPIS, "
                                      "DATA_WYST, VATMIESIAC, VATROK, RAZEM, SZABLON_RACH_NFZ) VALUES (") +
                              d + ", 2026, 4, 2026, 3, 40, 'N', '07', 'Marzec', '2026-04-02', 4, 2026, 0, 7)");
        // The invoice's lines: the first 40 products by services, the others by
        // capitation, one of the 40 services a line.
        ExecuteSql(t, "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, PRODUKT_UMOWY, KAPITACJA_NFZ, SWIADCZENIE, ILOSC, "
                      "CENA, WAGA_NFZ, BRUTTO, WYROZNIK_NFZ, DOPLATA_PACJ, NETTO, VAT, TYPVAT) SELECT 100, I + 1, MOD(I, 80) + 1, "
                      "CASE WHEN MOD(I, 80) < 40 THEN 'N' ELSE 'T' END, "
                      "CASE WHEN MOD(I, 80) < 40 THEN NULL ELSE MOD(I / 80, 40) + 1 END, MOD(I, 7) + 1, 10.5, 1.0125, "
                      "(MOD(I, 7) + 1) * 10.5, 1, 0, (MOD(I, 7) + 1) * 10.5, 0, CASE WHEN MOD(I, 3) = 0 THEN 'A' ELSE 'Z' END FROM " +
                          bench::Numbers(kLines) + " WHERE I < " + S(kLines));
        // The correction: every line restated, then the lines after it with one in eleven changed.
        ExecuteSql(t, "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, LPORYGINALU, PRODUKT_UMOWY, KAPITACJA_NFZ, "
                      "SWIADCZENIE, ILOSC, CENA, WAGA_NFZ, BRUTTO, WYROZNIK_NFZ, DOPLATA_PACJ, NETTO, VAT, TYPVAT) SELECT 101, LP, "
                      "LP, PRODUKT_UMOWY, KAPITACJA_NFZ, SWIADCZENIE, ILOSC, CENA, WAGA_NFZ, BRUTTO, 1, 0, NETTO, VAT, TYPVAT "
                      "FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = 100");
        ExecuteSql(t, "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, PRODUKT_UMOWY, KAPITACJA_NFZ, SWIADCZENIE, ILOSC, "
                      "CENA, WAGA_NFZ, BRUTTO, WYROZNIK_NFZ, DOPLATA_PACJ, NETTO, VAT, TYPVAT) SELECT 101, LP + 100000, "
                      "PRODUKT_UMOWY, KAPITACJA_NFZ, SWIADCZENIE, ILOSC + CASE WHEN MOD(LP, 11) = 0 THEN 1 ELSE 0 END, "
                      "CENA, WAGA_NFZ, BRUTTO + CASE WHEN MOD(LP, 11) = 0 THEN CENA ELSE 0 END, 1, 0, "
                      "NETTO + CASE WHEN MOD(LP, 11) = 0 THEN CENA ELSE 0 END, VAT, TYPVAT FROM SPECYFIKACJAFAKTURY "
                      "WHERE DOKUMENT = 100");
        // The seeding is committed and its transaction ends with this block, before the system
        // that reads the data is created.
        t.Commit();
    }
    std::unique_ptr<Transaction> work;
    TdmSystem system(db.Db(), [&] { return work.get(); });
    HostFakturyNFZ host(system, 2026, 4);
    TXMLDocument xml;
    FakturaElektronicznaNFZ fakt(system, host, xml);
    // Both documents are written to this one path in the temporary directory.
    const std::string plik = (std::filesystem::temp_directory_path() / "bench_nfz_fakt.xml").string();
    double czasy[2] = {0, 0};
    std::uintmax_t rozmiary[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        // Loads document 100 in the first pass and 101 in the second. It runs before the clock
        // starts, so reading the header is not counted.
        host.DokumentyKsiegowe().QuickExecSQL("SELECT * FROM DokumentyKsiegowe WHERE klucz = ?", {},
                                              {Variant(std::int64_t{100 + i})});
        const auto start = std::chrono::steady_clock::now();
        if (i == 0)
            fakt.ZapiszFaktureElektrDoXMLNFZ(plik);
        else
            fakt.ZapiszFaktureElektrDoXMLNFZKorekta(plik);
        czasy[i] = Milisekundy(start);
        // Taken right after the writing and outside the timed part, because the next pass writes
        // to the same file.
        rozmiary[i] = std::filesystem::file_size(plik);
    }
    std::filesystem::remove(plik);
    std::printf("%d lines over %d products and 40 services\n", kLines, kProducts);
    std::printf("FAKT of the invoice: %.0f ms (%ju bytes)\n", czasy[0], rozmiary[0]);
    // The correction holds every line twice, restated and new, hence 2 * kLines.
    std::printf("FAKT of its correction (%d lines): %.0f ms (%ju bytes)\n", 2 * kLines, czasy[1], rozmiary[1]);
    return 0;
}
