// Posting a month's write-off document of 500 assets into its accounting
// document: a definition of 10 lines, 4 of them over the asset's accounts
// (3 account lines each), through a recording accounting module.
#include "BenchReporter.h"
#include "KsiegoweSrodkowTestowe.h"
#include "QelFirebird.h"
#include "dSrodki.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Times the posting engine with the accounting side replaced by a recorder in memory. Baza fills a
// temporary database, gives TdmSrodki the recorder Zapis and opens document 1 with its items, so
// the timed call starts from that open state. Entries come back through Wpis into a pending list,
// and Post adds its size to zapisanych, which the benchmark compares with the expected count. The
// fixture is static and its counters are not reset, so that count stands for exactly one pass.
constexpr int kSrodki = 500;

// Plays both roles of the accounting side: it supplies the document header and the definition
// lines, and PostingReceiver returns the same object, so the results arrive here too.
class Zapis : public qel::test::KsiegoweTestowe, public qel::srodki::OdbiorcaDekretu {
public:
    std::vector<qel::srodki::LiniaDekretu> linie;
    // wpisow counts entries as they arrive, zapisanych those still pending when Post runs; a batch
    // dropped by ClearBookings shows in the first and not in the second.
    std::size_t wpisow = 0, zapisanych = 0;
    qel::Decimal razem{0, 2};

    qel::srodki::DokumentDekretu PostingDocument() override
    {
        qel::srodki::DokumentDekretu d;
        d.Rok = 2026;
        d.Miesiac = 6;
        d.Okres = d.OkresVat = qel::EncodeDate(2026, 6, 1);
        return d;
    }
    std::vector<qel::srodki::LiniaDekretu> PostingLines() override { return linie; }
    qel::srodki::OdbiorcaDekretu& PostingReceiver() override { return *this; }
    void ClearBookings() override { biezace_.clear(); }
    void Post(const std::function<void(const std::string&)>&) override
    {
        // The size has to be added before the list is emptied. A second Post with no new entries
        // then adds 0.
        zapisanych += biezace_.size();
        biezace_.clear();
    }
    void Dane(std::size_t, const qel::srodki::DaneLiniiDekretu&) override {}
    void Suma(std::size_t, const qel::Decimal&) override {}
    void Wpis(std::size_t, const qel::srodki::WpisDekretu& w) override
    {
        ++wpisow;
        razem = qel::Decimal::Sum(razem, w.Kwota, 2);
        biezace_.push_back(w);
    }
    std::vector<std::pair<std::int64_t, qel::Decimal>> Ewidencja(const std::string&, int, int, int) override
    {
        return {};
    }
    qel::Decimal WartoscEwidencji(const std::string&, std::int64_t, qel::TDateTime, qel::TDateTime) override
    {
        return {};
    }

private:
    std::vector<qel::srodki::WpisDekretu> biezace_;
};

struct Baza {
    Baza()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        qel::Transaction tr(db->Db());
        qel::Statement(tr, "INSERT INTO DOKUMENTYSRODKOW (KLUCZ, ROK, MIESIAC, TYP_NALICZENIA, TYP_DOKUM, NR_DOKUM, "
                           "ZAKLAD) VALUES (1, 2026, 6, 'A', 'AM', '1', 1)")
            .Execute();
        qel::Statement indeks(tr, "INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA, SWW) VALUES (?, 'S', ?, '6', '669')");
        qel::Statement srodek(tr, "INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, STAN, ZAKLAD, "
                                  "ILOSC) VALUES (?, ?, ?, '0', 'C', 1, 1)");
        // 200.01 is 150.01 + 50, and its last digit makes the percentages uneven: 30% is 60.003
        // and 70% is 140.007. Split 30, 30 and 40 over three accounts and simply rounded, it gives
        // 60.00, 60.00 and 80.00, which is 0.01 short of the whole.
        qel::Statement pozycja(tr, "INSERT INTO POZYCJEDOKSRODKOW (DOKUMENT, POZYCJA, TYP_NALICZENIA, SRODEK, "
                                   "SRODEKWEWIDENCJI, APRZYCHOD, APRZYCHOD1, AKUP, ANKUP, ANKUP8) "
                                   "VALUES (1, ?, 'A', ?, ?, 200.01, 200.01, 150.01, 50, 0)");
        qel::Statement konto(tr, "INSERT INTO KONTASRODKOW (SRODEKTRWALY, ROK, LP, KLUCZE, TYPDOTYCZY, DOTYCZY, "
                                 "PROCENT) VALUES (?, 2026, ?, ?, 'M', ?, ?)");
        // The loop variable serves as key, link and item position at once: asset 7 is index 7,
        // inventory number ST/7 and item 7 of document 1.
        for (int s = 1; s <= kSrodki; ++s) {
            indeks.SetParams({qel::Variant(s), qel::Variant("Środek " + std::to_string(s))});
            indeks.Execute();
            srodek.SetParams({qel::Variant(s), qel::Variant(s), qel::Variant("ST/" + std::to_string(s))});
            srodek.Execute();
            pozycja.SetParams({qel::Variant(s), qel::Variant(s), qel::Variant(s)});
            pozycja.Execute();
            // Accounts ;401; to ;403; take 30, 30 and 40 percent, together 100. The expected entry
            // count rests on there being three of them.
            for (int lp = 1; lp <= 3; ++lp) {
                konto.SetParams({qel::Variant(s), qel::Variant(lp), qel::Variant(";40" + std::to_string(lp) + ";"),
                                 qel::Variant(lp), qel::Variant(lp == 3 ? 40.0 : 30.0)});
                konto.Execute();
            }
        }
        tr.Commit();
        system = std::make_unique<qel::TdmSystem>(db->Db(), [] { return static_cast<qel::Transaction*>(nullptr); });
        qel::SrodkiProgramContext c;
        c.RokPrzetwarzany = 2026;
        c.MiesiacPrzetwarzany = 6;
        dm = std::make_unique<qel::TdmSrodki>(*system, c);
        dm->dmDokumentyKsiegowe = &ksiegowe;
        dm->Typ_naliczenia = "A";
        dm->Typ_dokum = "AM";
        dm->SymbolDokumentuSrodka = [](qel::TQelFields&) { return std::string("1/A/AM/6/2026"); };
        // 10 lines: 4 over the asset's accounts, 6 to subjects (two pairs of
        // split "Ksg" lines among them).
        const auto linia = [](const char* operacja, const char* typ, int procent, const char* dane) {
            qel::srodki::LiniaDekretu l;
            l.Operacja = operacja;
            l.TypKwoty = typ;
            l.Procent = qel::Decimal(procent, 0).Rescaled(6);
            l.Klucze = ";400;";
            l.TypDotyczy = "M";
            l.Dane = std::string("[Dekretacja]\n") + dane;
            return l;
        };
        // Positions matter: indexes 8 and 9 are the Ksw lines that the loop below gives a unit.
        // The assets are in group 6, so GrupaSrodkow=6 books one entry per asset and
        // GrupaSrodkow=8 none.
        ksiegowe.linie = {linia("KKS", "_A+", 0, ""),          linia("KKS", "_A+", 0, "AmoBilansowe=T"),
                          linia("KKS", "_A+", 0, "Procent_kup=Proc_kup"),
                          linia("KKS", "_A+", 0, "Procent_kup=Proc_nkup"),
                          linia("Ksg", "_A+", 30, ""),         linia("Ksg", "_A+", 70, ""),
                          linia("Ksg", "_A+", 0, "Procent_kup=Proc_kup"),
                          linia("Ksg", "_A+", 0, "Procent_kup=Proc_nkup"),
                          linia("Ksw", "_A+", 0, "GrupaSrodkow=6"), linia("Ksw", "_A+", 0, "GrupaSrodkow=8")};
        // The group lines name their unit (a "Ksw" line on the document's
        // unit books nothing).
        for (std::size_t i = 8; i < 10; ++i)
            ksiegowe.linie[i].Dotyczy = 1;
        // The document is opened first, then its items, both here in the fixture so that their
        // cost stays outside the timed loop.
        dm->DokumentySrodkowOtwarcie(1);
        dm->PozycjeDokSrodkowOtwarcie(1, false, 0);
    }
    // Members are destroyed from the bottom up: dm goes before the recorder it points to and the
    // system it was built on, and the database goes last.
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmSystem> system;
    Zapis ksiegowe;
    std::unique_ptr<qel::TdmSrodki> dm;
};

void BM_AssetWriteOffDocumentOf500ItemsPosted(benchmark::State& state)
{
    static Baza b;
    for (auto _ : state)
        b.dm->DekretujDokument({}, false);
    // Per item: 4 lines x 3 accounts, 2 + 2 split lines, 1 group line.
    if (b.ksiegowe.zapisanych != static_cast<std::size_t>(kSrodki) * 17)
        state.SkipWithError(("booking entries: " + std::to_string(b.ksiegowe.zapisanych)).c_str());
    state.counters["items"] = kSrodki;
    state.counters["entries"] = static_cast<double>(b.ksiegowe.zapisanych);
}
// One iteration fits the running total: 500 x 17 = 8500 entries after one pass, while a second
// would bring it to 17000 and trip the check.
BENCHMARK(BM_AssetWriteOffDocumentOf500ItemsPosted)->Unit(benchmark::kMillisecond)->Iterations(1);
QEL_BENCH_GOAL(BM_AssetWriteOffDocumentOf500ItemsPosted, 1000);

} // namespace

QEL_BENCH_MAIN()
