// What the user waits for with the NFZ invoices made from the contract plan:
// the supplementary invoice of a month over 200 products with two unit
// shares each, part of every product already invoiced, created on the sales
// invoice form's test host. Seconds printed (goal: under 5 s).
#include "BenchNumbers.h"
#include "HostFakturyNFZ.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "TworzenieFakturyNFZ.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

using namespace qel;

namespace {

// QEL_BENCH_CAPITATION_SCALE (default 1) shrinks the sizes for a quick run.
const double kScale = bench::Scale("QEL_BENCH_CAPITATION_SCALE", 1.0);
const int kProducts = std::max(1, static_cast<int>(200 * kScale));

std::string S(int v) { return std::to_string(v); }

double Sekundy(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    test::TempDatabaseOptions options;
    options.schema = test::DbSchema::Main;
    test::TempDatabase db(test::DbTarget::Embedded, options);
    {
        Transaction t(db.Db());
        ExecuteSql(t, "INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, KOD_PLATNIKA) VALUES (40, 0, '06-26-040', 2026, "
                      "'07')");
        ExecuteSql(t, "INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD) SELECT I + 1, 1, 2026, "
                      "'5.' || LPAD(I, 6, '0'), 'Porada ' || I FROM " +
                          bench::Numbers(kProducts) + " WHERE I < " + S(kProducts));
        ExecuteSql(t, "INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, ILOSC, CENA, "
                      "ID_PAKIETU) SELECT KLUCZ, 40, 0, KLUCZ, 1, 3, 100, 2.5, 1 FROM PRODUKTY_KONTRAKTU");
        ExecuteSql(t, "INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD, ILOSC) SELECT P.KLUCZ, 10 + N.I, 50 FROM "
                      "PRODUKTY_UMOWY P CROSS JOIN " +
                          bench::Numbers(2) + " WHERE N.I < 2");
        // An invoice of the month billing 30 of every product.
        ExecuteSql(t, "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, UMOWA_NFZ, KAPITACJA, ROK_ROZL_NFZ, MIESIAC_ROZL_NFZ) "
                      "VALUES (900, 40, 'N', 2026, 3)");
        ExecuteSql(t, "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, PRODUKT_UMOWY, ILOSC, BRUTTO) SELECT 900, KLUCZ, "
                      "KLUCZ, 30, 75 FROM PRODUKTY_KONTRAKTU");
        t.Commit();
    }
    std::unique_ptr<Transaction> work;
    TdmSystem system(db.Db(), [&] { return work.get(); });
    TQelParamList zmienne;
    HostFakturyNFZ host(system, 2026, 4);
    TworzenieFakturyNFZ tworzenie(system, host, zmienne);

    StanFakturyNFZ s;
    s.RokRozl = 2026;
    s.MiesiacRozl = 3;
    s.OpisUmowy = "06-26-040.0 : AOS";
    s.Uzupelniajaca = true;
    const auto start = std::chrono::steady_clock::now();
    tworzenie.SzablonyUmowy(s, "40/0");
    tworzenie.WczytajLimityProduktow(s);
    system.RunTransaction([&] { tworzenie.Utworz(s); });
    const double sekundy = Sekundy(start);
    std::printf("%d products with two unit shares each, part of every one invoiced\n", kProducts);
    std::printf("supplementary invoice (%lld lines): %.2f s\n",
                static_cast<long long>(host.SpecyfikacjaFaktury().RecordCount()), sekundy);
    return 0;
}
