// What the user waits for with the NFZ invoice generator: the services
// invoice of a month of a 20-doctor clinic (15 000 settlement rows in two
// templates over 40 products and five units) created on the sales invoice
// form's test host, then its correction from a correction template of the
// first template. Seconds printed (goal: under 10 s each).
#include "BenchNumbers.h"
#include "BenchReporter.h"
#include "HostFakturyNFZ.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "TworzenieFakturyNFZ.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <chrono>
#include <cstdio>
#include <string>

using namespace qel;

namespace {

// QEL_BENCH_INVOICE_SCALE (default 1) shrinks the sizes for a quick run.
const double kScale = bench::Scale("QEL_BENCH_INVOICE_SCALE", 1.0);
// The cast truncates, so a scale of 0.1 gives 1500 rows. Products, units and templates keep their
// numbers at each scale.
const int kRows = static_cast<int>(15000 * kScale);
constexpr int kProducts = 40;
constexpr int kUmowa = 40;

std::string S(int v) { return std::to_string(v); }

// The steady clock doesn't jump when the system time is set, so the difference can't turn negative
// during a run.
double Sekundy(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// Fills and commits a temporary database, then takes the invoice and its correction through the
// same three steps: list the contract's templates, choose one, create the document in a
// transaction. Both go through one host and one TworzenieFakturyNFZ, so the order matters.
int main()
{
    test::TempDatabaseOptions options;
    options.schema = test::DbSchema::Main;
    test::TempDatabase db(test::DbTarget::Embedded, options);
    {
        Transaction t(db.Db());
        ExecuteSql(t, "INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, KOD_PLATNIKA) VALUES (40, 0, '06-26-040', 2026, "
                      "'07')");
        // The WHERE cuts the number source at exactly 40 rows: keys 1 to 40, codes 5.000000 to
        // 5.000039.
        ExecuteSql(t, "INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD) SELECT I + 1, 1, 2026, "
                      "'5.' || LPAD(I, 6, '0'), 'Porada ' || I FROM " +
                          bench::Numbers(kProducts) + " WHERE I < " + S(kProducts));
        // Each contract position takes its product's key as its own, so the next insert can go on
        // from PRODUKTY_UMOWY.KLUCZ alone.
        ExecuteSql(t, "INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, ILOSC, CENA, "
                      "ID_PAKIETU) SELECT KLUCZ, 40, 0, KLUCZ, 1, 3, 1000, 1, 1 FROM PRODUKTY_KONTRAKTU");
        // Units 10 to 14 get 200 each, which adds up to the 1000 of the position.
        ExecuteSql(t, "INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD, ILOSC) SELECT P.KLUCZ, 10 + N.I, 200 FROM "
                      "PRODUKTY_UMOWY P CROSS JOIN " +
                          bench::Numbers(5) + " WHERE N.I < 5");
        // Every settled service of the month, in templates 7 and 8; the
        // correction template 9 restates a tenth of template 7.
        ExecuteSql(t, "INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, ZAKLAD, PRODUKT, WYROZNIK, PUNKTY, "
                      "OPLATA_PACJENTA) SELECT I + 1, MOD(I, 3000) + 1, 10 + MOD(I / 40, 5), MOD(I, 40) + 1, 1, "
                      "MOD(I, 9) + 1, 0 FROM " +
                          bench::Numbers(kRows) + " WHERE I < " + S(kRows));
        // Even keys go to template 7 and odd ones to 8. Key I + 1 and product MOD(I, 40) + 1 have
        // the same parity, so template 7 holds the 20 even products, spread over the five units.
        ExecuteSql(t, "INSERT INTO ROZLICZENIA_SWIADCZEN (KLUCZ, SWIADCZENIE, UMOWA_NFZ, MIESIAC, SZABLON_RACHUNKU, "
                      "TYP_DOKUMENTU, TYP_RACH_NFZ, PRODUKT, ILOSC_ROZL, PUNKTY_ROZL, CENA, POPRAWNOSC) SELECT KLUCZ, "
                      "KLUCZ, 40, 3, 7 + MOD(KLUCZ, 2), 1, '1', PRODUKT, 1, PUNKTY, 0, '00' FROM SWIADCZENIA_PACJENTA");
        // Restates the rows whose keys end in 1 (1500 at full scale) with one point more. The
        // offset of 100000 keeps the new keys clear of the originals as long as kRows stays below
        // it.
        ExecuteSql(t, "INSERT INTO ROZLICZENIA_SWIADCZEN (KLUCZ, SWIADCZENIE, UMOWA_NFZ, MIESIAC, SZABLON_RACHUNKU, "
                      "SZABLON_KOR, TYP_DOKUMENTU, TYP_RACH_NFZ, PRODUKT, ILOSC_ROZL, PUNKTY_ROZL, CENA, POPRAWNOSC) "
                      "SELECT KLUCZ + 100000, SWIADCZENIE, 40, 3, 9, 7, 2, '1', PRODUKT, 1, PUNKTY_ROZL + 1, 0, '02' FROM "
                      "ROZLICZENIA_SWIADCZEN WHERE SZABLON_RACHUNKU = 8 AND MOD(KLUCZ, 10) = 1");
        t.Commit();
    }
    std::unique_ptr<Transaction> work;
    // The callback reads work at the moment of the call. Nothing fills work in this program, so it
    // gives null, and the creation runs inside RunTransaction instead.
    TdmSystem system(db.Db(), [&] { return work.get(); });
    TQelParamList zmienne;
    HostFakturyNFZ host(system, 2026, 4);
    TworzenieFakturyNFZ tworzenie(system, host, zmienne);

    StanFakturyNFZ f;
    f.RokRozl = 2026;
    f.MiesiacRozl = 3;
    f.OpisUmowy = "06-26-040.0 : AOS";
    auto start = std::chrono::steady_clock::now();
    // The text matches the contract inserted above: KLUCZ 40, ANEKS 0.
    tworzenie.SzablonyUmowy(f, "40/0");
    tworzenie.SzablonWybrany(f, "7/1/");
    system.RunTransaction([&] { tworzenie.Utworz(f); });
    const double faktura = Sekundy(start);
    // Read before the correction is created, because the last printf asks the same host again and
    // then reports the correction's lines.
    const std::int64_t linie = host.SpecyfikacjaFaktury().RecordCount();

    StanFakturyNFZ k;
    k.Korekta = true;
    k.RokRozl = 2026;
    k.MiesiacRozl = 3;
    k.OpisUmowy = f.OpisUmowy;
    start = std::chrono::steady_clock::now();
    tworzenie.SzablonyUmowy(k, "40/0");
    // The first and last parts match SZABLON_RACHUNKU 9 and the SZABLON_KOR 7 that its rows carry;
    // the invoice's text leaves the last part empty.
    tworzenie.SzablonWybrany(k, "9/1/7");
    system.RunTransaction([&] { tworzenie.Utworz(k); });
    const double korekta = Sekundy(start);
    std::printf("%d settlement rows in two templates, %d products in 5 units\n", kRows, kProducts);
    std::printf("services invoice (%lld lines): %.2f s\n", static_cast<long long>(linie), faktura);
    std::printf("its correction (%lld lines): %.2f s\n",
                static_cast<long long>(host.SpecyfikacjaFaktury().RecordCount()), korekta);
    // Goals are in milliseconds, hence the factor of 1000 on the measured seconds below. The names
    // must match those given to PrintFigure.
    qel::bench::RegisterGoal("nfz_services_invoice", 10000);
    qel::bench::RegisterGoal("nfz_services_invoice_correction", 10000);
    qel::bench::PrintFigure("nfz_services_invoice", faktura * 1000);
    qel::bench::PrintFigure("nfz_services_invoice_correction", korekta * 1000);
    return 0;
}
