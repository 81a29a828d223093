// What the doctor waits for around an e-referral: a rehabilitation referral
// with five entries and five coexisting diagnoses built from its order row
// and finished as the text that is signed (the parties loaded once, as the
// exchange holds them), and a received e-referral of 200 KB parsed and read
// back into referral data. The median of the repetitions is the figure
// (goal: below 20 ms each).
#include "BenchReporter.h"
#include "P1_Skierowania.h"
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "dDataBase.h"
#include "support/QelTempDatabase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using qel::Variant;

// Measures two separate paths: referral data turned into a document, and a received document
// turned back into referral data. The first takes the firm, unit, doctor and patient from a
// database fixture that is made once and shared, and its order and visit from one-row tables in
// memory. The second needs no database, because its input is generated as text. Both keep the size
// of the result, which stops the work from being optimised away and shows afterwards whether there
// was real content.
struct Setup {
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<qel::TdmDataBase> session;
    // The context holds plain pointers to these two lists, so they live in the same object and
    // must not be replaced while the parties are in use. The code 0701 is the speciality given to
    // the doctor below.
    qel::TQelParamList params{"[KodyPanstwISO]\nPL=616\n[SpecjalnosciLekarskie]\n0701=alergologia\n"};
    qel::TQelParamList variables{"[Firma]\nKlucz=1\n[Domyslne]\nKCh=07\n"};
    qel::P1Context ctx;
    // Declared before the patient table that reads through it, so it is destroyed after that
    // table.
    std::unique_ptr<qel::TQelSqlProvider> provider;
    qel::TQelClientDataSet pacjenci;
    std::unique_ptr<qel::TP1_Firma> firma;
    std::unique_ptr<qel::TP1_zaklad> zaklad;
    std::unique_ptr<qel::TP1_LekarzPiel> lekarz;
    std::unique_ptr<qel::TP1_Pacjent> pacjent;

    Setup()
    {
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Main;
        db = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        {
            // The block ends the transaction before the session connects. Without the commit the
            // session's own connection wouldn't see these rows.
            qel::Transaction t(db->Db());
            qel::ExecuteSql(t, "INSERT INTO FIRMY (KLUCZ, NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, "
                               "ADRTELEFON, TYP_SWD, KOD_SWIADCZ, KSIEGA_REJESTROWA, P1_OID, REGON, REGON14) VALUES "
                               "(1, 'Przychodnia', '00-950', 'Warszawa', 'Ulica Długa', '5', '221234567', 'PL', "
                               "'071/1', '000000012345', '2.16.840.1.113883.3.4424.2.7.123', '012345678', "
                               "'01234567800012')");
            // FIRMA = 1 ties the unit to the firm inserted above; the context repeats both keys as
            // 10 and 1.
            qel::ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, JEDNOSTKA, NRJEDNOSTKI, SYMBOL, TELEFON, UMOWA, "
                               "ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRUL_PLAC, ADRULICA, ADRDOM, FIRMA) VALUES (10, "
                               "'Poradnia', '01', '003', '1010', '227654321', '0710/2021', '00-951', 'Warszawa', "
                               "'ul.', 'Krótka', '7', 1)");
            qel::ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA, SYMBOL, TYP_PERSONELU, SPEC1, "
                               "SLBTELEFON) VALUES (100, 'Kowalski', 'Jan', 'L', '1234567', '11', '0701', '601202303')");
            qel::ExecuteSql(t, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC, DATAURODZENIA, KASACHORYCH, "
                               "MSZKODPOCZTOWY, MSZMIEJSCOWOSC, MSZULICA, MSZDOM) VALUES (1000, 'Nowak', 'Anna', "
                               "'85030512346', 'K', DATE '1985-03-05', '07', '02-001', 'Warszawa', 'ul. Polna', '12')");
            t.Commit();
        }
        session = std::make_unique<qel::TdmDataBase>();
        session->Connect(db->Options());
        ctx.Session = session.get();
        ctx.Params = &params;
        ctx.Variables = &variables;
        // The user, unit and owner keys must name rows inserted above, since the parties are
        // loaded through this context.
        ctx.UserKey = 100;
        ctx.UserGroup = std::string(1, 'L');
        ctx.OrgUnitKey = 10;
        ctx.OrgUnitOwner = 1;
        provider = std::make_unique<qel::TQelSqlProvider>(db->Db());
        pacjenci.SetProvider(provider.get());
        // Fills the table with patient 1000 before the patient object is built on it.
        pacjenci.QuickExecSQL("SELECT * FROM PACJENCI WHERE KLUCZ = 1000", {}, {});
        firma = std::make_unique<qel::TP1_Firma>(ctx);
        zaklad = std::make_unique<qel::TP1_zaklad>(ctx, *firma);
        lekarz = std::make_unique<qel::TP1_LekarzPiel>(ctx);
        // The doctor's data is loaded by a separate call after construction; 100 is the key
        // inserted into OSOBY.
        lekarz->PobierzDane(100, "", false);
        pacjent = std::make_unique<qel::TP1_Pacjent>(ctx, pacjenci, nullptr, nullptr);
    }
};

Setup& Parties()
{
    // Made on the first call and kept until the program ends, so repetitions don't pay for the
    // database again. That first call comes before the timed loop.
    static Setup s;
    return s;
}

void Row(qel::TQelClientDataSet& ds, const std::vector<std::pair<std::string, std::string>>& values)
{
    // The columns have to be defined before the data set is created, and the row can be added only
    // after that. DANE is a memo because it carries a whole multi-line text; the other values are
    // strings, even the numeric key.
    for (const auto& [k, v] : values)
        ds.AddField(k, k == "DANE" ? qel::TFieldType::ftMemo : qel::TFieldType::ftString, 4000);
    ds.CreateDataSet();
    ds.Append();
    for (const auto& [k, v] : values)
        ds.FieldByName(k).SetAsString(v);
    ds.Post();
}

void BM_RehabilitationReferralBuilt(benchmark::State& state)
{
    Setup& s = Parties();
    // The order's data is text in sections: short values are written as name=value, while longer
    // ones fill a section of their own. It ends with the heading [Rehabilitacja], so that the
    // lines added next belong to that section.
    std::string dane = "[Skierowanie]\nDgn_poradnia_kod=1300\nDgn_poradnia=Poradnia rehabilitacyjna\n"
                       "Dgn_pilnosc=PILNE!\n[Skierowanie.Dgn_rodzaj]\nRehabilitacja lecznicza\n"
                       "[Skierowanie.Dgn_cel]\nPoprawa sprawności\n[Rehabilitacja]\n";
    // The first pass adds RehRodzaj1=Zabieg 1 and RehIlosc1=10.
    for (int i = 1; i <= 5; ++i)
        dane += "RehRodzaj" + std::to_string(i) + "=Zabieg " + std::to_string(i) + "\nRehIlosc" + std::to_string(i) +
                "=10\n";
    // A separate loop, because each of these entries opens a new section. Mixed into the loop
    // above, they would leave the next RehRodzaj line outside [Rehabilitacja].
    for (int i = 1; i <= 5; ++i)
        dane += "[Rehabilitacja.RehParametry" + std::to_string(i) + "]\nparametry " + std::to_string(i) +
                "\n[Rehabilitacja.RehOkolica" + std::to_string(i) + "]\nokolica " + std::to_string(i) + "\n";
    qel::TQelClientDataSet zlecenie;
    Row(zlecenie, {{"KLUCZ", "1234"}, {"CHOROBA", "M17"}, {"OpisChoroby", "Gonartroza"}, {"WEWNETRZNE", "N"}, {"DANE", dane}});
    qel::TQelClientDataSet wizyta;
    std::vector<std::pair<std::string, std::string>> diagnoses = {{"CHOROBAZAS1", "M17"}, {"OpisChZas1", "Gonartroza"}};
    // Gives the coexisting diagnoses the codes I11 to I15, each with its description under the
    // same number.
    for (int i = 1; i <= 5; ++i) {
        diagnoses.emplace_back("CHOROBAWSP" + std::to_string(i), "I1" + std::to_string(i));
        diagnoses.emplace_back("OpisChWsp" + std::to_string(i), "Rozpoznanie współistniejące " + std::to_string(i));
    }
    Row(wizyta, diagnoses);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The order object and the document are made anew in each pass, so reading the row is
        // timed too and nothing is left over from the previous document. The parties are reused.
        qel::TP1_Zlecenie z(zlecenie, &wizyta);
        qel::P1Document doc;
        bytes = qel::ZbudujSkierowanie(doc, qel::RodzajSkierowania::DiagZab,
                                       {*s.firma, *s.zaklad, *s.lekarz, *s.pacjent}, z,
                                       qel::TytulSkierowaniaDiagZab("REH"))
                    .size();
        benchmark::DoNotOptimize(bytes);
    }
    // Catches a build that returns quickly with little or no content, which would otherwise look
    // like a good time.
    if (bytes < 5000)
        state.SkipWithError("the document is too short");
}

std::string Received()
{
    std::string paragraphs;
    // The size is tested before each addition, so the text reaches at least 200 000 bytes and goes
    // over by less than one paragraph. The number i makes the paragraphs differ.
    for (int i = 0; paragraphs.size() < 200000; ++i)
        paragraphs += "<paragraph>Wynik badania " + std::to_string(i) +
                      ": opis z poprzednich wizyt, zalecenia i uwagi lekarza kierującego<br/>kolejny wiersz</paragraph>";
    // The long text shares one section with a short first paragraph and a coded entry, so the
    // reader has to handle both the text and the entry.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ClinicalDocument xmlns=\"urn:hl7-org:v3\">"
           "<id root=\"2.16.840.1.113883.3.4424.2.7.999.4.1\" extension=\"S000000000000000000042\"/>"
           "<code code=\"57832-8\"><translation code=\"02.10\" displayName=\"Skierowanie\"/></code>"
           "<title>Skierowanie na zabieg</title><effectiveTime value=\"20210305\"/>"
           "<component><structuredBody><component><section><templateId root=\"2.16.840.1.113883.3.4424.13.10.3.6\"/>"
           "<text><paragraph ID=\"ENC_1\">Opis</paragraph>" +
           paragraphs +
           "</text><entry><templateId root=\"2.16.840.1.113883.3.4424.13.10.4.6\"/><encounter><code code=\"4580\" "
           "displayName=\"Oddział\"/></encounter></entry></section></component></structuredBody></component>"
           "</ClinicalDocument>";
}

void BM_ReceivedReferralRead(benchmark::State& state)
{
    // Generated once, outside the loop, so the time covers parsing and reading alone.
    const std::string xml = Received();
    std::size_t read = 0;
    for (auto _ : state) {
        // Declared before the referral object that is read from it, so it outlives that object.
        qel::P1Document doc;
        doc.LoadFromXML(xml);
        const qel::TP1_Zlecenie z(doc);
        read = z.CelWykonano().size();
        benchmark::DoNotOptimize(read);
    }
    // The limit is half the size of the generated paragraphs. A reader that returned only the
    // first paragraph, "Opis", would give 4 bytes and fail here.
    if (read < 100000)
        state.SkipWithError("the document was not read");
}

} // namespace

QEL_BENCH_GOAL(BM_RehabilitationReferralBuilt, 20);
QEL_BENCH_GOAL(BM_ReceivedReferralRead, 20);
// Five repetitions of 50 builds, with the mean, median and spread reported in place of the single
// runs.
BENCHMARK(BM_RehabilitationReferralBuilt)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->ReportAggregatesOnly(true);
// Fewer passes than for building: 20 in each of the five repetitions, so 100 reads.
BENCHMARK(BM_ReceivedReferralRead)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

QEL_BENCH_MAIN()
