// The finance context over a database made by the updater's scripts: the
// visit object it holds, the unit with its group and ward type, the forms it
// asks whether they are editing, the financial entity and the yearly data
// cached per entity and year, the next year's chart, the patient, firm and
// person it opens, the modules it owns or borrows, and the account picker's
// opener.
#include "PlanKont.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelNiedostepne.h"
#include "RoczneDaneFinansowe.h"
#include "dFirmy.h"
#include "dOsoby.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "oFinanse.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::Rows;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

// Gives each test a fresh database and a system module over it. The rows are chosen to tell the
// cases apart: firm 7 has a financial entity and a 2024 chart, firm 9 has neither, and the charts
// without an entity, 2025 and 2026, belong to the main books, entity 0.
class Finanse : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        Transaction t(db_->Db());
        for (const char* sql : {
                 "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, TYPODDZIALU) VALUES (12, 'Oddział', 'G', 'Z')",
                 "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (13, 'Apteka', 'R')",
                 "INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (7, 'Wspólnota Lipowa')",
                 "INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (9, 'Hurtownia')",
                 "INSERT INTO PODMIOTY_FINANSOWE (KLUCZ, FIRMA) VALUES (1, 7)",
                 "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (4, 'Lis', 'Anna')",
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (1, 2025, 'P', 'S', 'Plan 2025')",
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (2, 2026, 'P', 'S', 'Plan 2026')",
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY) VALUES "
                 "(3, 2026, 'K', 'S', '100', 'Kasa', 2)",
                 "INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, NAZWA, PODMIOT_FINANSOWY) VALUES "
                 "(10, 2024, 'P', 'S', 'Plan wspólnoty', 7)",
             })
            ExecuteSql(t, sql, {});
        // Without the commit the rows would be rolled back or stay invisible to the other
        // connections and transactions the tests use.
        t.Commit();
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        SetDmSystem(system_.get());
    }
    // The global pointer is cleared before system_ is destroyed with the fixture.
    void TearDown() override { SetDmSystem(nullptr); }

    // Turns a step into its error text, with an empty string for success, so that outcomes can be
    // compared as plain values.
    std::string Blad(const std::function<void()>& krok)
    {
        try {
            krok();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    // Declared before system_ and so destroyed after it, because the system module works on this
    // database's connection.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
};

TEST_F(Finanse, TheContextKnowsItsUnitVisitAndEditingForms)
{
    // Declared before the context, which only points at it and still clears its name when it goes.
    QelObject wizyta;
    TobjFinanse f(*system_, &wizyta, 12);
    EXPECT_EQ(f.objDaneWizyty(), &wizyta);
    EXPECT_EQ(f.GetQelObject("objDaneWizyty"), &wizyta);
    EXPECT_EQ(std::to_string(f.Zaklad()) + "|" + f.grupa() + "|" + f.TypOddzialu(), "12|G|Z");
    f.SetZaklad(13);
    // Unit 13 has no ward type, so the empty last part shows that the Z of unit 12 was not carried
    // over.
    EXPECT_EQ(std::to_string(f.Zaklad()) + "|" + f.grupa() + "|" + f.TypOddzialu(), "13|R|");
    ASSERT_NE(f.dmZaklady, nullptr);
    EXPECT_EQ(f.dmZaklady->KluczZakladu(), 13);
    f.SetZaklad(0);
    EXPECT_EQ(f.grupa() + "|" + f.TypOddzialu(), "|");
    EXPECT_FALSE(f.dmZaklady->Zaklady.Active());
    bool edytuje = false;
    int forma1 = 0, forma2 = 0;
    EXPECT_FALSE(f.Edycja());
    // The test captures edytuje by reference, so the change further down is seen without
    // registering again: the context asks each time rather than remembering an answer.
    f.RejestrujForme(&forma1, [&] { return edytuje; });
    f.RejestrujForme(&forma2, [] { return false; });
    EXPECT_FALSE(f.Edycja());
    edytuje = true;
    EXPECT_TRUE(f.Edycja());
    // The remaining form answers false, so Edycja turns false although edytuje is still true.
    f.WyRejestrujForme(&forma1);
    EXPECT_FALSE(f.Edycja());

    // Without a visit: its own modules under their names, nothing current.
    TobjFinanse bezWizyty(*system_);
    EXPECT_EQ(bezWizyty.objDaneWizyty(), nullptr);
    EXPECT_FALSE(bezWizyty.ZewnetrzniPacjenci());
    EXPECT_FALSE(bezWizyty.ZewnetrzneOsoby());
    EXPECT_NE(bezWizyty.dmOsoby, nullptr);
    EXPECT_EQ(bezWizyty.dmZaklady, nullptr);
    EXPECT_EQ(bezWizyty.skFirmy, nullptr);
    EXPECT_EQ(bezWizyty.BiezaceRoczneDaneFinansowe(), nullptr);
    EXPECT_EQ(std::to_string(bezWizyty.Podmiot()) + "|" + std::to_string(bezWizyty.Pacjent()) + "|" +
                  std::to_string(bezWizyty.Firma()) + "|" + std::to_string(bezWizyty.Osoba()) + "|" +
                  std::to_string(bezWizyty.Zaklad()) + "|" + (bezWizyty.BlokadaWidokuDekretacji ? "T" : "N"),
              "0|0|0|0|0|N");
    // The named object is a wrapper, so it is the module inside it that must be the same as the
    // one the accessor returns.
    EXPECT_EQ(bezWizyty.GetQelObjectAs<ModulNazwany<TdmPacjenci>>("dmPacjenci")->modul, &bezWizyty.dmPacjenci());
    EXPECT_EQ(bezWizyty.GetQelObjectAs<ModulNazwany<TdmFirmy>>("dmFirmy")->modul, &bezWizyty.dmFirmy());
    EXPECT_EQ(bezWizyty.GetQelObjectAs<ModulNazwany<TdmOsoby>>("dmOsoby")->modul, bezWizyty.dmOsoby);
    EXPECT_NE(bezWizyty.GetQelObject("PlikDoWorda_P"), nullptr);
    EXPECT_NE(bezWizyty.GetQelObject("PlikDoWorda_F"), nullptr);
}

TEST_F(Finanse, TheYearlyDataIsKeptPerEntityAndYearUntilTheEntityChanges)
{
    // Two nulls select the constructor that takes modules, since nullptr does not convert to the
    // integer unit key of the other one.
    TobjFinanse f(*system_, nullptr, nullptr);
    TRoczneDaneFinansowe& d2026 = f.DaneRoczne(0, 2026);
    // Addresses are compared throughout: the same entity and year must give the very same object,
    // not an equal one.
    EXPECT_EQ(&f.DaneRoczne(0, 2026), &d2026);
    EXPECT_EQ(d2026.objFinanse, &f);
    TRoczneDaneFinansowe& d2025 = f.DaneRoczne(0, 2025);
    EXPECT_NE(&d2025, &d2026);
    EXPECT_EQ(f.BiezaceRoczneDaneFinansowe(), &d2025);
    // Going back to 2026 finds the first object again and makes it current, though 2025 was asked
    // for in between.
    EXPECT_EQ(&f.DaneRoczne(0, 2026), &d2026);
    EXPECT_EQ(f.BiezaceRoczneDaneFinansowe(), &d2026);
    // A year without a chart is cached all the same.
    TRoczneDaneFinansowe& pusty = f.DaneRoczne(0, 2030);
    EXPECT_EQ(pusty.PlanKont().Syntetyka(), nullptr);
    EXPECT_EQ(&f.DaneRoczne(0, 2030), &pusty);

    // A firm that keeps no books is the main entity: unchanged, the cache stays.
    f.SetZaklad(12);
    // Firm 9 has no row in PODMIOTY_FINANSOWE, so it maps to 0, which is already current, and the
    // setter returns before emptying anything.
    f.SetPodmiot(9);
    EXPECT_EQ(f.Podmiot(), 0);
    EXPECT_EQ(f.BiezaceRoczneDaneFinansowe(), &pusty);
    // Another entity empties it; the units module follows.
    f.SetPodmiot(7);
    // From here on d2026, d2025 and pusty refer to freed objects and must not be used.
    EXPECT_EQ(f.Podmiot(), 7);
    EXPECT_EQ(f.BiezaceRoczneDaneFinansowe(), nullptr);
    EXPECT_EQ(f.dmZaklady->Podmiot, 7);
    EXPECT_EQ(f.DaneRoczne(7, 2024).PlanKont().Syntetyka()->Nazwa, "Plan wspólnoty");
    // An unknown key maps to 0 as well, but this time 7 was current, so it counts as a change and
    // the 2024 data just cached is dropped.
    f.SetPodmiot(-3);
    EXPECT_EQ(f.Podmiot(), 0);
    EXPECT_EQ(f.BiezaceRoczneDaneFinansowe(), nullptr);
}

TEST_F(Finanse, TheNextYearsChartIsCopiedAndReadAfresh)
{
    TobjFinanse f(*system_);
    EXPECT_EQ(f.OstatniPlanKont(0), 2026);
    EXPECT_EQ(f.OstatniPlanKont(7), 2024);
    EXPECT_EQ(f.OstatniPlanKont(9), 0);
    // Caches 2027 while it has no chart. If the copy left this item in place, the later look at
    // 2027 would still find no chart. The reference ends with the call that makes the copy.
    TRoczneDaneFinansowe& przed = f.DaneRoczne(0, 2027);
    EXPECT_EQ(przed.PlanKont().Syntetyka(), nullptr);
    f.UtworzNastepnyPlanKont(0);
    // The copy reads its source through DaneRoczne, which leaves the source year current, not the
    // new one.
    EXPECT_EQ(f.BiezaceRoczneDaneFinansowe()->Rok(), 2026);
    EXPECT_EQ(f.OstatniPlanKont(0), 2027);
    TRoczneDaneFinansowe& po = f.DaneRoczne(0, 2027);
    ASSERT_NE(po.PlanKont().Syntetyka(), nullptr);
    // Account 100 has key 3 in 2026 and is found under the same key in 2027, so the copy keeps the
    // keys.
    EXPECT_EQ(po.PlanKont().SymbolKontaZKluczy(";000003;", "", 0), "100");
    // Firm 9 has no chart, so its latest year reads 0 and the copy would go into year 1. The call
    // passes without an error and writes no rows there.
    EXPECT_EQ(Blad([&] { f.UtworzNastepnyPlanKont(9); }), "");
    EXPECT_EQ(Rows(db_->Db(), "SELECT COUNT(*) FROM SKLADNIKIKONT WHERE ROK = 1"), (std::vector<std::string>{"0"}));
}

// Two workstations making the next year's chart of one entity at once: one
// chart, the other refused with the message.
TEST_F(Finanse, TwoWorkstationsMakingTheNextChartMakeOne)
{
    // Each workstation has its own connection, system module and context. The members are built in
    // this order and destroyed in reverse, because each one refers to the one before it.
    struct Stanowisko {
        std::unique_ptr<Connection> connection;
        std::unique_ptr<TdmSystem> system;
        std::unique_ptr<TobjFinanse> finanse;
        explicit Stanowisko(std::unique_ptr<Connection> c)
            : connection(std::move(c)),
              system(std::make_unique<TdmSystem>(*connection, [] { return static_cast<Transaction*>(nullptr); })),
              finanse(std::make_unique<TobjFinanse>(*system))
        {
        }
    };
    Stanowisko s1(db_->OpenAnother()), s2(db_->OpenAnother());
    Stanowisko* st[2] = {&s1, &s2};
    std::vector<std::string> wyniki(2);
    // Holds both threads until the second arrives, so that the two copies start as close together
    // as possible.
    std::latch start(2);
    std::vector<std::thread> watki;
    for (int i = 0; i < 2; ++i)
        watki.emplace_back([&, i] {
            start.arrive_and_wait();
            // Each thread writes its own element, so no lock is needed. Blad also keeps the
            // refusal inside the thread, since an exception leaving it would end the program.
            wyniki[static_cast<std::size_t>(i)] = Blad([&] { st[i]->finanse->UtworzNastepnyPlanKont(0); });
        });
    for (auto& t : watki)
        t.join();
    // Either workstation may win, so the results are compared without regard to order: one success
    // and one refusal.
    EXPECT_EQ(std::multiset<std::string>(wyniki.begin(), wyniki.end()),
              (std::multiset<std::string>{"", "Plan kont na rok 2027 już istnieje"}));
    // Exactly one copy: the chart under key 2 with no parent, and account 3 beneath it. Rows left
    // by the refused copy would show up here.
    EXPECT_EQ(Rows(db_->Db(), "SELECT KLUCZ, COALESCE(NADRZEDNY, 0) FROM SKLADNIKIKONT WHERE ROK = 2027 ORDER BY 1"),
              (std::vector<std::string>{"2|0", "3|2"}));
}

TEST_F(Finanse, ThePatientFirmAndPersonAreOpenedThroughTheModules)
{
    TobjFinanse f(*system_);
    f.SetPacjent(-1);
    const std::int64_t pierwszy = f.Pacjent();
    EXPECT_GT(pierwszy, 0);
    EXPECT_EQ(f.FieldByName("pacjent").AsInteger(), pierwszy);
    EXPECT_EQ(f.dmPacjenci().Pacjenci.FieldByName("KLUCZ").AsInteger(), pierwszy);
    // The context now holds the first patient's real key, so -1 is a change again and must give a
    // different patient.
    f.SetPacjent(-1);
    EXPECT_GT(f.Pacjent(), 0);
    EXPECT_NE(f.Pacjent(), pierwszy);
    EXPECT_EQ(f.FieldByName("pacjent").AsInteger(), f.Pacjent());
    f.SetPacjent(0);
    EXPECT_EQ(f.FieldByName("pacjent").AsInteger(), 0);

    f.SetFirma(7);
    EXPECT_EQ(f.FieldByName("firma").AsInteger(), 7);
    EXPECT_EQ(f.dmFirmy().Firmy.FieldByName("NAZWA").AsString(), "Wspólnota Lipowa");
    f.SetOsoba(4);
    EXPECT_EQ(f.FieldByName("osoba").AsInteger(), 4);
    EXPECT_EQ(f.dmOsoby->Osoby.FieldByName("NAZWISKO").AsString(), "Lis");
    f.SetOsoba(0);
    // Passes when the data set is closed and also when it is open but empty; only a person still
    // loaded fails it.
    EXPECT_FALSE(f.dmOsoby->Osoby.Active() && !f.dmOsoby->Osoby.IsEmpty());
}

TEST_F(Finanse, BorrowedModulesOutliveTheContext)
{
    // These stand outside the inner block so that they outlive the context and can be used after
    // it.
    TdmPacjenci pacjenci(*system_);
    TdmOsoby osoby(*system_);
    TdmZaklady zaklady(*system_);
    {
        TobjFinanse f(*system_, &pacjenci, &osoby);
        EXPECT_TRUE(f.ZewnetrzniPacjenci());
        EXPECT_TRUE(f.ZewnetrzneOsoby());
        EXPECT_EQ(&f.dmPacjenci(), &pacjenci);
        EXPECT_EQ(f.dmOsoby, &osoby);
        // With a module already in place SetZaklad uses it instead of making its own, which the
        // key read from zaklady confirms.
        f.dmZaklady = &zaklady;
        f.SetZaklad(12);
        EXPECT_EQ(zaklady.KluczZakladu(), 12);
        f.SetOsoba(4);
        // Takes the lent module back before the context is destroyed, as the header asks of the
        // maker.
        f.dmZaklady = nullptr;
    }
    // Each module opens a record again after the context is gone, which would fail had the context
    // freed it.
    osoby.SetKluczOsoby(4);
    EXPECT_EQ(osoby.Osoby.FieldByName("IMIE").AsString(), "Anna");
    pacjenci.SetKluczPacjenta(0);
    EXPECT_GT(pacjenci.KluczPacjenta(), 0);
    zaklady.SetKluczZakladu(13);
    EXPECT_EQ(zaklady.Zaklady.FieldByName("NAZWA").AsString(), "Apteka");
}

TEST_F(Finanse, TheAccountPickerGoesThroughTheInstalledOpener)
{
    TobjFinanse f(*system_);
    TRoczneDaneFinansowe& dane = f.DaneRoczne(0, 2026);
    // No opener is installed yet, so the call ends in an exception whose text is compared. The
    // opener is static, so a test that left one behind would break this step.
    EXPECT_EQ(Blad([&] { f.WyborKonta(dane, "100", false); }),
              TekstFunkcjiNiedostepnej("wybór konta z planu kont"));
    std::string zapytano;
    TobjFinanse::OtwieraczWyboruKonta() = [&](TobjFinanse& kontekst, TRoczneDaneFinansowe& d, const std::string& s,
                                              bool flaga) {
        zapytano = std::to_string(&kontekst == &f) + "|" + std::to_string(d.Rok()) + "|" + s + "|" +
                   std::to_string(flaga);
        return true;
    };
    EXPECT_TRUE(f.WyborKonta(dane, "100", true));
    // The parts show that the opener got this very context, the 2026 data, the symbol and the
    // flag, all unchanged.
    EXPECT_EQ(zapytano, "1|2026|100|1");
    // The opener captures f and zapytano by reference and would outlive them, so it is removed
    // before the test returns.
    TobjFinanse::OtwieraczWyboruKonta() = nullptr;
}

} // namespace
