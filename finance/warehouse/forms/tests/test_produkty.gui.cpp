// "Wybór produktu" over the products of a database made by the updater's
// scripts: the unit's stock and formulary, the search, the doctor's own
// formulary and the caller's dataset.
#include "sProdukty.h"

#include "OknaMagazynu.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelForms.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dOsoby.h"
#include "dProduktyMagazynu.h"
#include "dSystem.h"
#include "oFinanse.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Sets up a small stock with two units, one doctor and four products whose stock and formularies
// differ on purpose, so each filter of the look-up leaves a different list. Tests open the window
// through Open, pick a row with Wybierz and read the outcome through Names and Kolumny, or through
// Zapisany, which goes to the database and not to the window. Open keeps one window between calls,
// so what a user left in it can be tested as well.
class ProductLookUp : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        previousEnvironment_ = SetFormEnvironment(std::make_shared<qel::test::TestFormEnvironment>(
            std::make_shared<qel::test::WorkRunner>(db_->Db(), work_), true));
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Gabinet zabiegowy', 'P')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (20, 'Księgowość', 'K')");
        // The doctor's rights are a text of sections and entries. This entry has nothing to do
        // with the formulary and is there to show that saving the formulary leaves the others
        // alone.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PRAWA) VALUES (2, 'Nowak', 'Jan', ?)",
             {Variant(std::string("[Ogolne]\r\nTylkoWlasniPacjenci=T\r\n"))});
        // Products 1 and 2 share group 1 and product 3 has group 2, which lets the tests filter by
        // name and by group with different results. Product 9 below belongs to type 'M' and must
        // stay out of the drug lists.
        Produkt(1, 1, "Amoksil", "5901234123457");
        Produkt(2, 1, "Amotaks", "5909990000012");
        Produkt(3, 2, "Ketonal", "5900000000017");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA) VALUES (9, 'M', 'OPA', 'GAZ', 'Gaza')");
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK) VALUES (9, 9, 'Gaza jałowa', 1)");
        // The only stock: 40 pieces of product 1. With 20 to a pack the look-up should show 2
        // packs.
        Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, MATERIAL, PRODUKT, SERIA, ILOSC, WARTOSC, CENA) VALUES "
             "(31, 10, 1, 1, 'A1', 40, 40, 1)");
        // Unit 10's formulary holds product 3 alone, which has no stock, so the formulary filter
        // and the stock filter can't be mistaken for each other.
        Exec("INSERT INTO ZAKLADY_PRODUKTOW (ZAKLAD, PRODUKT) VALUES (10, 3)");
        program_ = std::make_unique<TQelProgram>("DOZODOR", "Dozodor", 17.07, 17.07);
        TQelProgram::SessionState s;
        // The deleter does nothing because db_ owns the connection. An ordinary shared_ptr would
        // destroy it together with the session.
        s.database = std::shared_ptr<Connection>(&db_->Db(), [](Connection*) {});
        s.userKey = 2;
        program_->AttachSession(std::move(s));
        osoby_ = std::make_unique<TdmOsoby>(*system_);
        lekarz_ = std::make_unique<ModulNazwany<TdmOsoby>>(osoby_.get());
        wizyta_.SetQelObject("dmOsoby", lekarz_.get());
    }
    // Takes things down in the reverse order of their use: the windows first, then the entry in
    // wizyta_, which points at lekarz_, then lekarz_ before the osoby_ it wraps. Only after that
    // do the program, the form environment and the system module go.
    void TearDown() override
    {
        look_.reset();
        ReleaseForm(byName_);
        wizyta_.SetQelObject("dmOsoby", nullptr);
        lekarz_.reset();
        osoby_.reset();
        program_.reset();
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
        RegisterDatabaseTest::TearDown();
    }
    // Adds a product and makes sure that its group exists. Group 1 gets the AMX texts, any other
    // number the KET ones.
    void Produkt(int klucz, int grupa, const char* nazwa, const char* kod)
    {
        // MATCHING (KLUCZ) turns the second call for the same group into an update. Products 1 and
        // 2 both pass group 1, and a plain INSERT would fail on the repeated key.
        Exec("UPDATE OR INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, NAZWA_MNAR) VALUES (?, 'L', 'LEK', ?, ?, "
             "?) MATCHING (KLUCZ)",
             {Variant(grupa), Variant(grupa == 1 ? "AMX" : "KET"),
              Variant(grupa == 1 ? "Amoksycylina" : "Ketoprofen"),
              Variant(grupa == 1 ? "Amoxicillinum" : "Ketoprofenum")});
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, PRODUCENT, ILOSC_W_OPAK, KOD_KRESKOWY) VALUES "
             "(?, ?, ?, 'Wytwórca', 20, ?)",
             {Variant(klucz), Variant(grupa), Variant(nazwa), Variant(kod)});
    }
    // Installs the look-up with new arguments. An existing window is used again with whatever it
    // still holds, so a test that needs a fresh one calls look_.reset() first.
    TskProdukty& Open(Args args, TQelOpenDataObject* parametr = nullptr)
    {
        if (!look_)
            look_ = std::make_unique<TskProdukty>();
        // The arguments and the parameter object have to be in place before Install(), which sets
        // the window up from them.
        look_->SetArguments(std::move(args));
        look_->SetParamObject(parametr);
        look_->Install();
        return *look_;
    }
    // Lists the trade names in the order of the dataset, with a star after each product marked as
    // being in the person's formulary. The walk leaves the cursor at the end, so call Wybierz
    // afterwards when a certain row must be current.
    std::vector<std::string> Names()
    {
        TQelClientDataSet& ds = look_->dmProduktyMagazynu()->WykazProduktow;
        // Keeps a list that was never opened apart from one that is open and has no rows.
        if (!ds.Active())
            return {"(closed)"};
        std::vector<std::string> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(Trim(ds.FieldByName("NAZWA_HANDLOWA").AsString()) +
                          (Trim(ds.FieldByName("WReceptariuszuOsoby").AsString()).empty() ? "" : "*"));
        return out;
    }
    // Makes the product's row current and refreshes the actions, which depend on it. A failed
    // ASSERT here leaves only this helper and not the calling test.
    void Wybierz(int klucz)
    {
        TQelClientDataSet& ds = look_->dmProduktyMagazynu()->WykazProduktow;
        ASSERT_TRUE(ds.Locate("KLUCZ", {Variant(klucz)}));
        look_->UpdateFormState();
    }
    // Reads the stored formulary from the database, one product key to a line: the entries .3 and
    // .1 come back as "3\n1".
    std::string Zapisany()
    {
        return TQelParamList(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = 2").AsString())
            .ReadAsMemo("Receptariusz", "produkty");
    }
    // Maps the field of each visible column to its title. The map sorts by field name, so the
    // order of columns in the grid is not checked.
    std::map<std::string, std::string> Kolumny()
    {
        std::map<std::string, std::string> out;
        for (const TQelGridColumn& c : look_->DataGrid()->Model().Columns())
            if (c.Visible)
                out[c.FieldName] = c.Title;
        return out;
    }

    std::unique_ptr<TQelProgram> program_;
    std::unique_ptr<TdmOsoby> osoby_;
    std::unique_ptr<ModulNazwany<TdmOsoby>> lekarz_;
    TQelOpenDataObject wizyta_;
    std::unique_ptr<TskProdukty> look_;
    FormRef<TqelForm> byName_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
};

// The arguments of a doctor's opening: drugs, unit 10 with its name, and the stock shown.
Args Lekarza() { return {std::string("L"), 10, std::string("Gabinet zabiegowy"), true}; }

TEST_F(ProductLookUp, TheDoctorsFormularyIsTitledWithTheNameAndKeepsEachProductOnce)
{
    TskProdukty& f = Open(Lekarza(), &wizyta_);
    EXPECT_EQ(f.windowTitle().toStdString(), "Wybór produktu");
    EXPECT_EQ(f.Osoba(), 2);
    // SYMBOL is absent here, although it shows when the look-up is opened without a person. The
    // person's column is titled with the first name and an initial.
    EXPECT_EQ(Kolumny(), (std::map<std::string, std::string>{{"WReceptariuszuOsoby", "Jan N."},
                                                             {"KOD_KRESKOWY", "Kod kreskowy"},
                                                             {"NAZWA_HANDLOWA", "Nazwa handlowa"},
                                                             {"NAZWA_MNAR", "Nazwa międzynarodowa"},
                                                             {"OPIS_1", "Opis"},
                                                             {"StanBiezacyZakladuOpk", "Opakowania"},
                                                             {"PRODUCENT", "Producent"},
                                                             {"OpisGrupy", "Grupa"},
                                                             {"DO_ZSMOPL", "ZSSOMPL"}}));
    EXPECT_EQ(f.DlaOsoby->text().toStdString(), "Jan Nowak");
    // isVisibleTo() is used because the window has not been shown yet, when isVisible() would be
    // false for each of its widgets.
    EXPECT_TRUE(f.DlaOsoby->isVisibleTo(&f));
    EXPECT_EQ(f.actRecDopisz->text().toStdString(), "Dołącz do receptariusza");
    EXPECT_EQ(f.actRecUsun->text().toStdString(), "Usuń z receptariusza");
    EXPECT_TRUE(f.findChild<QWidget*>("btnRecDopisz")->isVisibleTo(&f));
    EXPECT_TRUE(f.findChild<QWidget*>("btnRecUsun")->isVisibleTo(&f));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Amoksil", "Amotaks", "Ketonal"}));

    Wybierz(3);
    EXPECT_TRUE(f.actRecDopisz->isEnabled());
    EXPECT_FALSE(f.actRecUsun->isEnabled());
    f.actRecDopisz->trigger();
    // The database already holds the product at this point: adding it is stored at once, without
    // waiting for the window to close.
    EXPECT_EQ(Zapisany(), "3");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Amoksil", "Amotaks", "Ketonal*"}));
    EXPECT_FALSE(f.actRecDopisz->isEnabled()) << "the product is in the formulary";
    EXPECT_TRUE(f.actRecUsun->isEnabled());

    // Another workstation of the same doctor added product 1 meanwhile: this
    // list still shows it outside, and adding it again keeps one entry.
    Exec("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = 2",
         {Variant(std::string("[Ogolne]\r\nTylkoWlasniPacjenci=T\r\n[Receptariusz.produkty]\r\n.3\r\n.1\r\n"))});
    Wybierz(1);
    f.actRecDopisz->trigger();
    // The stored text had 3 and 1 while the window knew only 3. Adding 1 must start from the
    // stored text and skip the key already there, giving 3, 1 and not 3, 1, 1.
    EXPECT_EQ(Zapisany(), "3\n1");
    EXPECT_EQ(f.ProduktyOsoby(), (std::vector<std::int64_t>{3, 1}));
    EXPECT_TRUE(TQelParamList(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = 2").AsString())
                    .ReadAsBoolean("Ogolne", "TylkoWlasniPacjenci"))
        << "the rest of the rights text stays";

    Wybierz(3);
    f.actRecUsun->trigger();
    EXPECT_EQ(Zapisany(), "1");
    // Only product 1 is left in the formulary, so the star has moved from Ketonal to Amoksil,
    // which also shows that the list took in the other workstation's entry.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Amoksil*", "Amotaks", "Ketonal"}));
    f.resize(1000, 400);
    f.show();
    EXPECT_TRUE(qeltest::SaveScreenshot(&f, "skProdukty.png"));
}

TEST_F(ProductLookUp, TickingTheDoctorsListShowsItOnlyAndUntickingListsAllWithTheListKept)
{
    Exec("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = 2",
         {Variant(std::string("[Receptariusz.produkty]\r\n.3\r\n.2\r\n"))});
    TskProdukty& f = Open(Lekarza(), &wizyta_);
    f.DlaOsoby->setChecked(true);
    // The condition keeps the stored order, 3 before 2, while the rows below come by name, so
    // Amotaks (2) stands before Ketonal (3).
    EXPECT_EQ(f.Warunki().TextOf("ListaProduktow"), "3, 2");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Amotaks*", "Ketonal*"}));
    f.DlaOsoby->setChecked(false);
    // Unticking empties the condition only. The stored formulary stays as it was, as the stars and
    // Zapisany() show.
    EXPECT_EQ(f.Warunki().TextOf("ListaProduktow"), "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Amoksil", "Amotaks*", "Ketonal*"}));
    EXPECT_EQ(Zapisany(), "3\n2");
    // An empty list with the box ticked shows nothing, not every product.
    Exec("UPDATE OSOBY SET PRAWA = NULL WHERE KLUCZ = 2");
    Open(Lekarza(), &wizyta_);
    // The box was unticked above, so this is a real change. QCheckBox signals nothing when
    // setChecked() repeats the present state.
    f.DlaOsoby->setChecked(true);
    EXPECT_EQ(Names(), std::vector<std::string>{});
}

TEST_F(ProductLookUp, TheUnitsFormularyAndStockFollowTheUnitAndTheStockArgument)
{
    struct Case {
        const char* name;
        int zaklad;
        bool stany;
        // The expected side of a case: whether the unit's formulary box shows, and whether the
        // stock box and column do.
        bool receptariusz, stan;
    };
    // The stock needs both a unit and the stock argument, while the formulary box needs only the
    // unit. The first case asks for stock without a unit and must get neither.
    for (const Case& c : {Case{"NoUnitWithStock", 0, true, false, false}, Case{"UnitWithStock", 10, true, true, true},
                          Case{"UnitWithoutStock", 10, false, true, false}}) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so that boxes ticked in the previous one don't filter this
        // one.
        look_.reset();
        TskProdukty& f = Open({std::string("L"), c.zaklad, std::string("Gabinet zabiegowy"), c.stany});
        EXPECT_EQ(f.WReceptariuszu->isVisibleTo(&f), c.receptariusz);
        EXPECT_EQ(f.Niezerowe->isVisibleTo(&f), c.stan);
        EXPECT_EQ(Kolumny().count("StanBiezacyZakladuOpk"), c.stan ? 1u : 0u);
        EXPECT_EQ(Kolumny().count("SYMBOL"), 1u) << "no person: the symbol shows";
        EXPECT_EQ(Kolumny().count("WReceptariuszuOsoby"), 0u);
        Wybierz(1);
        // No parameter object was given, so there is no person whose formulary could take the
        // product, even with a row chosen.
        EXPECT_FALSE(f.actRecDopisz->isEnabled());
        EXPECT_FALSE(f.findChild<QWidget*>("btnRecDopisz")->isVisibleTo(&f));
        if (c.receptariusz) {
            EXPECT_EQ(f.WReceptariuszu->text().toStdString(), "W receptatiuszu dla : Gabinet zabiegowy");
        }
        if (c.stan) {
            Wybierz(1);
            // 40 pieces in packs of 20 make 2.0 packs.
            EXPECT_EQ(look_->dmProduktyMagazynu()->WykazProduktow.FieldByName("StanBiezacyZakladuOpk").AsFloat(), 2.0);
            f.Niezerowe->setChecked(true);
            EXPECT_EQ(Names(), std::vector<std::string>{"Amoksil"});
            // Unticked before the formulary is tried: its only product, Ketonal, has no stock.
            f.Niezerowe->setChecked(false);
        }
        if (c.receptariusz) {
            f.WReceptariuszu->setChecked(true);
            EXPECT_EQ(Names(), std::vector<std::string>{"Ketonal"});
        }
    }
}

TEST_F(ProductLookUp, ANameWithoutAGroupIsSearchedAndAGroupRestrictsWhenAsked)
{
    // The fifth argument, the group, is 0, so the name in the sixth goes into the search field.
    // "amo" finds both Amoksil and Amotaks, whatever the case of the letters.
    TskProdukty& f = Open({std::string("L"), 0, std::string(), false, 0, std::string("amo")});
    EXPECT_FALSE(f.DlaMaterialu->isVisibleTo(&f));
    EXPECT_EQ(f.Nazwa->text().toStdString(), "amo");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Amoksil", "Amotaks"}));
    // The next Open uses the same window, where a leftover "amo" would get in the way of finding
    // Ketonal.
    f.Nazwa->setText("");
    // Group 2 is given with its name, and the closing true asks for the group's box to be ticked
    // from the start.
    Open({std::string("L"), 0, std::string(), false, 2, std::string("Ketoprofen"), true});
    EXPECT_TRUE(f.DlaMaterialu->isVisibleTo(&f));
    EXPECT_EQ(f.DlaMaterialu->text().toStdString(), "Dla grupy : Ketoprofen");
    EXPECT_TRUE(f.DlaMaterialu->isChecked());
    EXPECT_EQ(Names(), std::vector<std::string>{"Ketonal"});
    f.DlaMaterialu->setChecked(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Amoksil", "Amotaks", "Ketonal"}));
    // Materials: their own groups, no international name nor ZSMOPL mark.
    look_.reset();
    // Only the type is passed, so the look-up also has to manage without the trailing arguments.
    Open({std::string("M")});
    EXPECT_EQ(Names(), std::vector<std::string>{"Gaza jałowa"});
    // Two counts that can't be negative add up to 0 only when both columns are hidden.
    EXPECT_EQ(Kolumny().count("NAZWA_MNAR") + Kolumny().count("DO_ZSMOPL"), 0u);
    EXPECT_EQ(look_->Grupa->Dictionary(), "GrupyMaterialow");
}

TEST_F(ProductLookUp, TheFinanceContextGivesTheFormularyOnlyInAnOfficeUnit)
{
    TobjFinanse finanse(*system_, nullptr, 10);
    finanse.dmOsoby = osoby_.get();
    // Pairs of unit and expected person. Unit 10 has group 'P' and gives doctor 2, unit 20 has
    // group 'K' and gives nobody.
    for (const auto& [jednostka, osoba] : {std::pair{10, 2}, std::pair{20, 0}}) {
        SCOPED_TRACE(jednostka);
        // The program's unit is what decides: the finance object and the look-up's arguments name
        // unit 10 in both rounds.
        program_->SetOrgUnitKey(jednostka);
        TskProdukty& f = Open(Lekarza(), &finanse);
        EXPECT_EQ(f.Osoba(), osoba);
        EXPECT_EQ(f.DlaOsoby->isVisibleTo(&f), osoba > 0);
        EXPECT_EQ(Kolumny().count("WReceptariuszuOsoby"), osoba > 0 ? 1u : 0u);
    }
}

TEST_F(ProductLookUp, TheCallersDatasetHoldsTheChosenProductOpenedByName)
{
    // The window's class has to be registered before ExecuteFormByName can find it by its name.
    RejestrujOknaMagazynu();
    TQelClientDataSet produkt;
    TQelSqlProvider* dostawca = system_->NewProvider();
    produkt.SetProvider(dostawca);
    ProduktWyboru cel(produkt);
    FormOptions o;
    o.args = {std::string("L"), 10, std::string("Gabinet zabiegowy"), true};
    // Wrapped in cel, the caller's dataset goes in as the parameter object, where the other tests
    // pass the doctor or the finance context.
    o.paramObject = &cel;
    ASSERT_TRUE(ExecuteFormByName("TskProdukty", byName_, o) || byName_);
    auto* f = dynamic_cast<TskProdukty*>(byName_.data());
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->dmProduktyMagazynu()->WykazProduktow.Locate("KLUCZ", {Variant(2)}));
    f->Pobierz();
    EXPECT_EQ(SeekResultKey(), 2);
    ASSERT_TRUE(produkt.Active());
    // One row: the caller's dataset gets the chosen product and not a copy of the whole list.
    EXPECT_EQ(produkt.RecordCount(), 1);
    EXPECT_EQ(produkt.FieldByName("KLUCZ").AsInteger(), 2);
    EXPECT_EQ(Trim(produkt.FieldByName("NAZWA_HANDLOWA").AsString()), "Amotaks");
    // Closed and detached first, because the dataset must not keep a provider that has been freed.
    produkt.Close();
    produkt.SetProvider(nullptr);
    system_->FreeProvider(dostawca);
}

} // namespace
