// What the user waits for with the NFZ invoices made from the contract plan,
// created on the sales invoice form's test host: the capitation invoice of a
// declaration-settlement message of 60 positions with three criteria of four
// categories each, and the supplementary invoice of a month over 200
// products with two unit shares each, part of every product already
// invoiced. Seconds printed for each (goal: under 5 s each).
#include "BenchNumbers.h"
#include "BenchReporter.h"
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
// The product is truncated, so a scale of 0.001 would give 0; the lower bound of 1 keeps at least
// one product and one position in every run.
const int kProducts = std::max(1, static_cast<int>(200 * kScale));
const int kPositions = std::max(1, static_cast<int>(60 * kScale));

// The message: every position a capitation product of the other contract's plan.
std::string Komunikat()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<komunikat xmlns=\"www.csioz.gov.pl/xml/swd-platnik/1\" typ=\"Z_RDP\"><swiadczeniodawca/>\n"
                      "<szablon-rach-dekl-poz umowa=\"06-26-041\" rok=\"2026\" miesiac=\"3\">\n";
    // The code K.p and the unit S1 must match the KOD_PROD of the products and the SYMBOL of the
    // service inserted in main, as the message refers to them only by these texts.
    for (int p = 0; p < kPositions; ++p) {
        xml += " <pozyc-rach-poz prod-kontr=\"K." + std::to_string(p) + "\" prod-jedn=\"S1\">\n";
        for (int k = 0; k < 3; ++k) {
            xml += "  <stat-rach-poz kryterium=\"" + std::to_string(k) + "\">";
            // The count differs between neighbours: position 5, criterion 1, category 3 gets 10 +
            // 5 + 1 + 3 = 19, and the four categories of position 0, criterion 0 add up to 10 + 11
            // + 12 + 13 = 46.
            for (int c = 0; c < 4; ++c)
                xml += "<stat-rach-poz-kateg kategoria=\"" + std::to_string(c) + "\" lb-dekl=\"" +
                       std::to_string(10 + p + k + c) + "\"/>";
            xml += "</stat-rach-poz>\n";
        }
        xml += " </pozyc-rach-poz>\n";
    }
    return xml + "</szablon-rach-dekl-poz></komunikat>\n";
}

std::string S(int v) { return std::to_string(v); }

// Uses the steady clock, so a change of the system time during a run can't distort the figure.
double Sekundy(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// Seeds two contracts in one committed transaction, then times the capitation invoice on contract
// 41 and the supplementary one on contract 40. Both go through the same TdmSystem and parameter
// list, but each has its own host, creator and state.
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
        // Has no WHERE, so it takes every product present. It must run before the capitation
        // products are added, or they would enter the plan of contract 40 too.
        ExecuteSql(t, "INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, ILOSC, CENA, "
                      "ID_PAKIETU) SELECT KLUCZ, 40, 0, KLUCZ, 1, 3, 100, 2.5, 1 FROM PRODUKTY_KONTRAKTU");
        // Units 10 and 11 get 50 each, which together make the 100 planned for the product.
        ExecuteSql(t, "INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD, ILOSC) SELECT P.KLUCZ, 10 + N.I, 50 FROM "
                      "PRODUKTY_UMOWY P CROSS JOIN " +
                          bench::Numbers(2) + " WHERE N.I < 2");
        // An invoice of the month billing 30 of every product.
        ExecuteSql(t, "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, UMOWA_NFZ, KAPITACJA, ROK_ROZL_NFZ, MIESIAC_ROZL_NFZ) "
                      "VALUES (900, 40, 'N', 2026, 3)");
        // Also unfiltered and bound to the same place in the order. The amount is 30 * 2.5 = 75,
        // and 70 of the 100 planned units stay unbilled.
        ExecuteSql(t, "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, PRODUKT_UMOWY, ILOSC, BRUTTO) SELECT 900, KLUCZ, "
                      "KLUCZ, 30, 75 FROM PRODUKTY_KONTRAKTU");
        // The capitation contract: its products, their service with points
        // and the month's message in the register.
        ExecuteSql(t, "INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK, KOD_PLATNIKA) VALUES (41, 0, '06-26-041', 2026, "
                      "'07')");
        // Keys start at 10000 to stay clear of the first contract's products, which take 1 to
        // kProducts; the two ranges stay apart while kProducts is below 10000.
        ExecuteSql(t, "INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD) SELECT 10000 + I, 1, "
                      "2026, 'K.' || I, 'Stawka kapitacyjna ' || I FROM " +
                          bench::Numbers(kPositions) + " WHERE I < " + S(kPositions));
        // The bound on KLUCZ picks just the capitation products, the counterpart of the unfiltered
        // insert above.
        ExecuteSql(t, "INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, ILOSC, CENA, "
                      "ID_PAKIETU) SELECT KLUCZ, 41, 0, KLUCZ, 1, 3, 1000, 12.5, 1 FROM PRODUKTY_KONTRAKTU WHERE KLUCZ "
                      ">= 10000");
        ExecuteSql(t, "INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) VALUES (71, 'S1', 'Kapitacja')");
        ExecuteSql(t, "INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, PUNKTY) VALUES (71, 71, 2026, "
                      "1, 1)");
        // The number 107 is what PlikWybrany is given later, and the year, month and contract
        // number agree with the state set up for the capitation invoice.
        ExecuteSql(t, "INSERT INTO KOMUNIKACJANFZ (KLUCZ, TYP, NUMER, ROK, MIESIAC, NAZWAPLIKU, XML) VALUES (1, 'Z_RDP', "
                      "107, 2026, 3, 'RDP_107.xml', ?)",
                   {Variant(Komunikat())});
        t.Commit();
    }
    std::unique_ptr<Transaction> work;
    // Nothing in main assigns work, so the callback hands out null; the writing below is wrapped
    // in RunTransaction instead.
    TdmSystem system(db.Db(), [&] { return work.get(); });
    TQelParamList zmienne;

    {
        HostFakturyNFZ host(system, 2026, 4);
        TworzenieFakturyNFZ tworzenie(system, host, zmienne);
        StanFakturyNFZ s;
        s.RokRozl = 2026;
        s.MiesiacRozl = 3;
        s.OpisUmowy = "06-26-041.0 : POZ";
        s.Kapitacja = "T";
        // Started after the host and the creator are built, so their construction is not counted.
        // The timed part follows the form: templates of the contract, list of files, choice of a
        // file, creation.
        const auto start = std::chrono::steady_clock::now();
        tworzenie.SzablonyUmowy(s, "41/0");
        const auto pliki = tworzenie.ListaPlikow(s);
        // With an empty list 0 is passed instead of the number of the seeded message.
        tworzenie.PlikWybrany(s, "41/0", pliki.empty() ? 0 : 107);
        system.RunTransaction([&] { tworzenie.Utworz(s); });
        const double sekundy = Sekundy(start);
        std::printf("declaration-settlement message of %d positions, three criteria of four categories each\n",
                    kPositions);
        std::printf("capitation invoice (%lld lines): %.2f s\n",
                    static_cast<long long>(host.SpecyfikacjaFaktury().RecordCount()), sekundy);
        // Goals and figures are in milliseconds, hence the seconds times 1000 below.
        qel::bench::RegisterGoal("nfz_capitation_invoice", 5000);
        qel::bench::PrintFigure("nfz_capitation_invoice", sekundy * 1000);
    }

    HostFakturyNFZ host(system, 2026, 4);
    TworzenieFakturyNFZ tworzenie(system, host, zmienne);

    // A fresh state, so that neither the chosen file nor the capitation flag of the first invoice
    // carries over.
    StanFakturyNFZ s;
    s.RokRozl = 2026;
    s.MiesiacRozl = 3;
    s.OpisUmowy = "06-26-040.0 : AOS";
    s.Uzupelniajaca = true;
    const auto start = std::chrono::steady_clock::now();
    tworzenie.SzablonyUmowy(s, "40/0");
    // The limits are read into the same state that Utworz then works from, and the reading counts
    // towards the measured time.
    tworzenie.WczytajLimityProduktow(s);
    system.RunTransaction([&] { tworzenie.Utworz(s); });
    const double sekundy = Sekundy(start);
    std::printf("%d products with two unit shares each, part of every one invoiced\n", kProducts);
    std::printf("supplementary invoice (%lld lines): %.2f s\n",
                static_cast<long long>(host.SpecyfikacjaFaktury().RecordCount()), sekundy);
    qel::bench::RegisterGoal("nfz_supplementary_invoice", 5000);
    qel::bench::PrintFigure("nfz_supplementary_invoice", sekundy * 1000);
    return 0;
}
