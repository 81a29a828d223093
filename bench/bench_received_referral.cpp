// A received e-referral of 200 KB: its form opened on the order (the
// document read from the first P1 history row, the issuer, unit,
// practitioner and referral data shown) and its summary "SP1" printed to
// PDF (ms per opening and print; the goal is under 500 ms). The exchange is
// not asked: opening and printing call no P1 service.
#include "BenchOkna.h"
#include "BenchReporter.h"
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelParamList.h"
#include "WymianaSkierowania.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "fSkierowaniaZP1.h"
#include "oVovarevared.h"
#include "pP1.h"
#include "support/QelTempDatabase.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>

namespace {

using namespace qel;

// Opens the e-referral form on a seeded order and exports its printout to PDF, timing both
// together with a clock of its own. The order, its patient and its unit go into a temporary
// database, with the enlarged document in SKIEROWANIA_P1. BezWymiany takes the place of the
// exchange: each call returns at once with an empty or false result and contacts no service. The
// form environment, system module, exchange factory and form factory are installed before the loop
// and put back or cleared after it.
class BezWymiany : public WymianaSkierowania {
public:
    std::string UtworzSkierowanie(const std::string&) override { return {}; }
    NumerSkierowaniaP1 NumerSkierowania() override { return {}; }
    bool ZapisSkierowania(const std::string&, std::string&, bool&) override { return false; }
    bool OdczytDanychSkierowania() override { return false; }
    bool OdczytDokumentuSkierowania(const std::string&, const std::string&) override { return false; }
    bool AnulowanieSkierowania() override { return false; }
    bool ZgloszenieBrakow(const std::string&, const std::string&, const std::string&) override { return false; }
    bool RezygnacjaZRealizacji(const std::string&, const std::string&, const std::string&) override { return false; }
    bool ZakonczenieRealizacji(const std::string&, const std::string&, const std::string&) override { return false; }
    WynikP1 Wynik() const override { return {}; }
};

// The sample received e-referral with a narrative grown to about 200 KB.
std::string Dokument200KB()
{
    // If the sample cannot be opened, xml stays empty, no closing tag is found below and an empty
    // document is returned without any error here.
    std::ifstream in(std::string(QEL_SOURCE_DIR) + "/programs/odnowca/sql/demo/skierowanie_pobrane.xml",
                     std::ios::binary);
    std::string xml{std::istreambuf_iterator<char>(in), {}};
    std::string opis;
    // The limit counts bytes of UTF-8, 204 800 in all; at about 105 bytes each, that takes some 1
    // 900 paragraphs.
    for (int i = 0; opis.size() < 200 * 1024; ++i)
        opis += "<paragraph>Wynik badania kontrolnego numer " + std::to_string(i) +
                " bez zmian w porównaniu z poprzednim badaniem.</paragraph>";
    // The paragraphs go just before the first closing text tag, so they join that narrative and
    // the XML stays well formed. Without the test, inserting at npos would throw.
    const std::size_t p = xml.find("</text>");
    if (p != std::string::npos)
        xml.insert(p, opis);
    return xml;
}

void BM_ReceivedReferralOpenAndPrint(benchmark::State& state)
{
    qel::bench::OffscreenApp("bench_received_referral");
    auto env = std::make_shared<qel::bench::SysdbaEnvironment>();
    auto before = SetFormEnvironment(env);
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    std::unique_ptr<Transaction> work;
    TdmSystem system(db.Db(), [&work] { return work.get(); });
    SetDmSystem(&system);
    const std::string dokument = Dokument200KB();
    {
        // The block ends this transaction before any form is opened, and the commit makes its rows
        // visible to others. Order key 700 and unit key 10 are used again below and have to match.
        Transaction t(db.Db());
        ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA) VALUES (10, 'P', 'Poradnia')");
        ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Lewandowski', 'Tomasz')");
        ExecuteSql(t, "INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, TYP, RODZAJ, STAN, DATA, P1_RODZAJ, "
                      "P1_STATUS, SKR_ROOT, SKR_EXTENSION) VALUES (700, 1, 0, 10, 'T', 'J', 'O', CURRENT_TIMESTAMP, "
                      "'P1_RL', 'U_REALIZATORA', '2.16.840.1.113883.3.4424.2.7.123.4.1', 'S000000000000000001234')");
        ExecuteSql(t, "INSERT INTO SKIEROWANIA_P1 (ZLECENIE, LP, OPERACJA, DOKUMENT) VALUES (700, 1, 'POB', ?)",
                   {Variant(dokument)});
        t.Commit();
    }
    TQelParamList variables, formats;
    // k takes pointers to the two lists, so they are declared first and outlive both k and obj.
    KontekstWizyty k;
    k.Variables = &variables;
    k.Formats = &formats;
    TobjPrzychodni obj(system, k);
    obj.SetState("DOZODORLEKARSKI");
    obj.SetZaklad(10);
    obj.FieldByName("dozodor").SetAsInteger(10);
    obj.FieldByName("NazwaDozodoru").SetAsString("Poradnia");
    UstawFabrykeWymianySkierowan([](TobjDaneWizyty&) { return std::unique_ptr<WymianaSkierowania>(new BezWymiany); });
    RegisterFormFactory("TprnP1", [] { return new TprnP1(); });
    QTemporaryDir dir;
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        // The order is opened before the clock starts, so ms_per_open_and_print leaves it out. The
        // benchmark's own time per iteration includes it, and the closing of the windows too.
        obj.dmZlecenia().ZleceniaOtworz(700);
        const auto start = std::chrono::steady_clock::now();
        FormRef<TfrmSkierowaniaZP1> form;
        FormOptions o;
        o.paramObject = &obj;
        o.unitKey = 10;
        o.floating = true;
        ExecuteForm(form, o);
        form->actDrukuj->Execute();
        // The cast gives null both when there is no printout and when it is of another type. The
        // loop then stops, and that round is not counted in n.
        auto* prn = qobject_cast<TprnP1*>(form->Wydruk());
        if (!prn) {
            state.SkipWithError("no printout");
            break;
        }
        prn->ExportPdf(dir.filePath("sp1.pdf").toStdString());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++n;
        // Tested after the time is taken, so it does not add to the figure. Without it, a form
        // that opened quickly because it showed no document would pass as a good result.
        if (form->Pole("STytul")->text().isEmpty())
            state.SkipWithError("the document was not read");
        TqelForm::CloseExternally(prn);
        TqelForm::CloseExternally(form.data());
        ReleaseForm(form);
    }
    state.counters["ms_per_open_and_print"] = n ? total / n : 0;
    UnregisterFormFactory("TprnP1");
    UstawFabrykeWymianySkierowan({});
    // system is local to this function, so the global pointer to it has to be cleared before the
    // function returns.
    SetDmSystem(nullptr);
    SetFormEnvironment(before);
}
BENCHMARK(BM_ReceivedReferralOpenAndPrint)->Iterations(5)->Unit(benchmark::kMillisecond);
QEL_BENCH_GOAL(BM_ReceivedReferralOpenAndPrint, 500);

} // namespace

QEL_BENCH_MAIN()
