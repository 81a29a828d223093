// One line saved on a sales invoice of 200 lines: the line with its stock
// issue through the invoice's warehouse document, the header's totals, its
// VAT sections and register, and its posting through a definition of 30
// lines into the document's booking lines, in one transaction. Printed:
// milliseconds of the save.
#include "BenchReporter.h"
#include "QelDateTime.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "RoczneDaneFinansowe.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"
#include "oMagazynu.h"
#include "OpisyDefinicji.h"
#include "support/QelTempDatabase.h"
// after the system module
#include "support/ApteczkaTestowa.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// The lines already on the invoice. The benchmark adds one more, so the expected totals are worked
// out for 201.
constexpr int kLinie = 200;
constexpr int kLinieDefinicji = 30;

// Inserts the rows directly by SQL in one transaction, without the modules. The fixed keys are
// used again in the benchmark: definition 1, document 10 and plant 30. No booking lines are
// written here; the benchmark makes them by posting.
void Wypelnij(qel::test::TempDatabase& db)
{
    qel::Transaction t(db.Db());
    qel::ExecuteSql(t, "INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, NAZWA) "
                       "VALUES (1, 2026, 'F', 'FV', 'Sprzedaż')", {});
    qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (30, 'Apteka', 'APT')", {});
    // 100 cash, 201 receivables, 222 VAT, 731 and 732 sales.
    for (const char* w : {"1, 'P', 'S', '', 'Plan', NULL, NULL", "10, 'K', 'S', '100', 'Kasa', 1, 'A'",
                          "11, 'K', 'S', '201', 'Rozrachunki', 1, 'A'", "30, 'K', 'S', '222', 'VAT', 1, 'P'",
                          "23, 'K', 'S', '731', 'Sprzedaż usług', 1, 'P'", "24, 'K', 'S', '732', 'Sprzedaż leków', 1, 'P'"})
        qel::ExecuteSql(t, std::string("INSERT INTO SKLADNIKIKONT (KLUCZ, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, BILANS, "
                                       "ROK) VALUES (") + w + ", 2026)", {});
    // The definition: gross, net and VAT by rate and on the whole, split
    // by percentages, with filters that pass and some that do not.
    const char* const kody[] = {"B_", "N_", "V_", "NA", "VA", "v5", "b5", "w5", "Z_", "NB"};
    // Each entry holds an account key from the rows above, padded with zeros to six digits between
    // semicolons: 000011 is the row with key 11, symbol 201.
    const char* const konta[] = {";000011;", ";000023;", ";000030;", ";000024;", ";000010;"};
    for (int i = 0; i < kLinieDefinicji; ++i) {
        std::string dane = std::string("[Dekretacja]\nKwota=") + kody[i % 10] + "\n";
        if (i >= 10 && i < 20)
            dane += "Procent=50\n";
        // Odd lines ask for FP, the value that DLAURZEDU has on the seeded invoice lines; even
        // ones get the VAT month condition.
        if (i >= 20)
            dane += i % 2 ? "DlaUrzedu=FP\n" : "MiesiacVat=0\n";
        qel::ExecuteSql(t,
                        "INSERT INTO POZDEFINICJIDOKKSIEGOWYCH (KLUCZ, DEFINICJA, ROK, LP, IDENT, OPERACJA, KLUCZE, "
                        "STRONA, DANE) VALUES (?, 1, 2026, ?, 'A', 'Ksg', ?, ?, ?)",
                        {qel::Variant(i + 1), qel::Variant(i + 1), qel::Variant(konta[i % 5]),
                         qel::Variant(i % 5 == 0 || i % 5 == 4 ? "W" : "M"), qel::Variant(dane)});
    }
    const qel::Variant data = qel::Variant::FromDateTime(qel::EncodeDate(2026, 3, 10));
    // The header must agree with its lines: 200 times 100, 23 and 123 gives 20000 net, 4600 VAT
    // and 24600 gross. The same sums stand in DANE under rate A, the rate of all the lines.
    qel::ExecuteSql(t,
                    "INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, "
                    "TYP_DOKUM, NR_DOKUM, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, VATTYP, NETTO, VAT, "
                    "RAZEM, DANE) VALUES (10, 1, 2026, 3, 2026, 3, 'F', 'FV', '              1', ?, ?, ?, ?, ?, 'P', "
                    "?, ?, ?, ?)",
                    {data, data, data, data, data, qel::Variant(100.0 * kLinie), qel::Variant(23.0 * kLinie),
                     qel::Variant(123.0 * kLinie),
                     qel::Variant("[Netto]\nA=" + std::to_string(100 * kLinie) + ".00\n[Vat]\nA=" +
                                  std::to_string(23 * kLinie) + ".00\n[Brutto]\nA=" + std::to_string(123 * kLinie) +
                                  ".00\n")});
    // Two pieces at 50 net make 100, with 23 percent VAT 23, and 123 gross.
    for (int l = 1; l <= kLinie; ++l)
        qel::ExecuteSql(t,
                        "INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, ROK, MIESIAC, ILOSC, CENA, TYPCENY, TYPVAT, "
                        "NETTO, VAT, BRUTTO, DO_FRY, VATTYP, DLAURZEDU) "
                        "VALUES (10, ?, 2026, 3, 2, 50, 'N', 'A', 100, 23, 123, 'T', 'P', 'FP')",
                        {qel::Variant(l)});
    t.Commit();
}

void BM_InvoiceLineSave(benchmark::State& state)
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    Wypelnij(db);
    qel::TdmSystem system(db.Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
    // Registers a pointer to a local object, so it has to be cleared before this function returns.
    // The failed check at the end does not return early, and the clearing is reached either way.
    qel::SetDmSystem(&system);
    // Each statement run through this helper is committed at once in a transaction of its own, so
    // the modules see the pharmacy rows.
    auto wykonaj = [&](const std::string& sql, const std::vector<qel::Variant>& p) {
        qel::Transaction t(db.Db());
        qel::ExecuteSql(t, sql, p);
        t.Commit();
    };
    qel::test::ApteczkaTestowa apteczka(system, wykonaj, 30);
    // The saved line issues goods from stock, so the product and its batch must exist and be
    // received first. The receipt is dated 2 March, before the invoice of 10 March.
    apteczka.Produkt(1, "Lek");
    apteczka.Partia(1, 1, "S1", qel::EncodeDate(2027, 1, 1), 30);
    apteczka.Przyjecie(qel::EncodeDate(2026, 3, 2), {{1, "1000", "2"}}, 30);
    qel::TQelParamList parametry;
    // The rate for A in the invoice's year; it has to be 23 for the new line to come out like the
    // seeded ones.
    parametry.WriteAsString("2026:ProcentyVat", "A", "23");
    qel::TRoczneDaneFinansowe roczne(system, 0, 2026, nullptr);
    double ms = 0;
    std::string wynik;
    for (auto _ : state) {
        qel::KontekstDokumentowKsiegowych k;
        // A fixed day, the date of the invoice, so the result does not depend on when the
        // benchmark is run.
        k.Today = [] { return qel::EncodeDate(2026, 3, 10); };
        k.Parametry = &parametry;
        qel::TdmDokumentyKsiegowe modul(system, k);
        qel::TOpisDefDokksiegowego opis(qel::TZrodloDefinicji{system}, 1, 2026);
        modul.UstawObiektyModulu(&opis, &roczne);
        // Month and key point the ledger module at the seeded invoice. This is done before the
        // sales module is connected to it and opens the lines.
        modul.SetMiesiac(3);
        modul.SetKluczDokumentu(10);
        qel::KontekstSprzedazy s;
        s.Parametry = &parametry;
        qel::TdmSprzedazZakupy m(system, s);
        m.SetdmDokumentyKsiegowe(&modul);
        m.SetOpisDefDokksiegowego(&opis);
        const qel::TdmSprzedazZakupy::TSlownikCennika slownik{{5, "Leki"}};
        qel::MagazynProgramContext c;
        c.Dokumenty.Params = &apteczka.Parametry();
        // Every period is reported as open, so a closed one cannot stop the stock issue.
        c.IsPeriodOpen = [](int, int, const std::string&, int) { return true; };
        qel::TobjMagazynu magazyn(system, nullptr, c);
        m.SetobjMagazynu(&magazyn);
        m.SpecyfikacjaFakturyOtworz(10, true);
        // The invoice as posted before.
        system.RunTransaction([&] { m.DekretacjaDokumentu(slownik); });
        // The new line is appended only after the first posting, so the timed save starts from an
        // invoice whose 200 lines are already booked.
        m.NowaPozSpecyfikacji(0, false);
        qel::TQelClientDataSet& l = m.SpecyfikacjaFaktury;
        // Quantity and price repeat the seeded lines, but net, VAT and gross are not set: the
        // check on the header's net therefore also covers their calculation during the save.
        l.FieldByName("TYPVAT").SetAsString("A");
        l.FieldByName("ILOSC").SetAsFloat(2);
        l.FieldByName("CENA").SetAsFloat(50);
        l.FieldByName("ZDJETOZESTANU").SetAsString("T");
        l.FieldByName("WMAGAZYNIE").SetAsInteger(1);
        l.FieldByName("ILOSC_EWID").SetAsFloat(2);
        // The clock covers the save alone. The library's own iteration time also includes creating
        // the modules and the first posting, so the ms counter is the figure for one saved line.
        const auto od = std::chrono::steady_clock::now();
        m.SpecyfikacjaFakturyZapiszIDekretuj(slownik);
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - od).count();
        // Read inside the loop, because the ledger module ends with the iteration. With 201 lines
        // the text must be 20100.00|73365.00.
        wynik = qel::FieldDecimal(modul.DokumentyKsiegowe, "NETTO").ToString() + "|" +
                qel::FieldDecimal(modul.DokumentyKsiegowe, "WINIEN").ToString();
    }
    // Each line books 365.00 on the debit side of this definition.
    if (wynik != std::to_string(100 * (kLinie + 1)) + ".00|" + std::to_string(365 * (kLinie + 1)) + ".00")
        state.SkipWithError(("the header's net and debit are " + wynik).c_str());
    qel::SetDmSystem(nullptr);
    state.counters["ms"] = ms;
    std::printf("ms for one line saved with its stock issue and its posting by %d definition lines on an invoice "
                "of %d lines: %.0f (goal: under 300)\n",
                kLinieDefinicji, kLinie, ms);
}
// A second iteration would add another line to the stored invoice and give 202 lines, while the
// check expects 201.
BENCHMARK(BM_InvoiceLineSave)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_InvoiceLineSave, 300);

} // namespace

QEL_BENCH_MAIN()
