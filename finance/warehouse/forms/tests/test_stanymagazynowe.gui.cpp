// The warehouse-document form template and the stock look-up "Wybór stanu"
// over a drug kit made through the warehouse's modules, on a database made by
// the updater's scripts. With QEL_SCREENSHOT_DIR set the look-up is also
// saved as a picture.
#include "sStanyMagazynowe.h"
#include "tmpDokumentyMagazynowe.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "oFinanse.h"
#include "support/ApteczkaTestowa.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"
#include "support/WindowTestHelpers.h"

#include <QCheckBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

using qel::test::Picture;

// The date of the kit's receipts. It agrees with the year 2024 and month 6 used by the tests and
// lies before the expiry dates of the batches, which are in 2026.
const TDateTime kDzien = EncodeDate(2024, 6, 10);

// The template as a form built on it uses it.
class Formatka : public TfrmDokumentyMagazynoweTemplate {
public:
    // Together with Ksiegowania() below it lets a test run the template's own set-up steps one at
    // a time, so the state between them can be checked.
    void Utworz(TdmSystem& system, TobjFinanse* finanse) { UtworzMagazyn(system, finanse); }
    void Ksiegowania() { PodlaczKsiegowania(); }
    // The states are worked out right after the install, so a test can ask GetFormState() without
    // a refresh of its own.
    void Zainstaluj()
    {
        TfrmDokumentyMagazynoweTemplate::Install();
        UpdateFormState();
    }
};

// Builds a drug kit for two units and hands one facade, magazyn_, to each look-up it opens. The
// tests read the resulting list from the facade's module and not from the grid, while what the
// user sees is read from the window. The document template is tested over the same data, with a
// facade of its own made by Utworz.
class WarehouseWindows : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        previousEnvironment_ = SetFormEnvironment(std::make_shared<qel::test::TestFormEnvironment>(
            std::make_shared<qel::test::WorkRunner>(db_->Db(), work_), true));
        previousInteraction_ = SetUserInteraction(answers_);
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Gabinet zabiegowy', 'P')");
        // Unit 20 differs from unit 10 in this setting, which makes its stock go by visit type.
        // ASCII_CHAR(10) puts the line break between the section and its entry into the SQL
        // literal.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (20, 'Oddział', 'O', "
             "'[Domyslne]' || ASCII_CHAR(10) || 'ApteczkaWgTypuWizyty=T')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        // The kit writes through the fixture's Exec and puts batches and receipts into unit 10
        // unless another unit is passed, as happens with 20 below.
        kit_ = std::make_unique<qel::test::ApteczkaTestowa>(
            *system_, [this](const std::string& sql, const std::vector<Variant>& p) { Exec(sql, p); }, 10);
        kit_->Produkt(1, "Ketonal", "5909990000001");
        kit_->Produkt(2, "Paracetamol", "5909990000002");
        kit_->Partia(11, 1, "AB12", EncodeDate(2026, 11, 30));
        kit_->Partia(12, 2, "CD34", EncodeDate(2026, 11, 30));
        // Batch 13 appears in neither receipt, so it exists with no stock. The tests of the
        // non-zero filter and of the kept list depend on that.
        kit_->Partia(13, 1, "EF56", EncodeDate(2026, 12, 31));
        kit_->Partia(21, 1, "GH78", EncodeDate(2026, 12, 31), 20);
        kit_->Przyjecie(kDzien, {{11, "10", "2.5"}, {12, "5", "4"}});
        kit_->Przyjecie(kDzien, {{21, "3", "2"}}, 20);
        finanse_ = std::make_unique<TobjFinanse>(*system_, nullptr, 10);
        magazyn_ = std::make_unique<TobjMagazynu>(*system_, finanse_.get());
    }
    // The look-up goes first because it holds a plain pointer to magazyn_, and magazyn_ goes
    // before the finance object it was made with. The saved interaction and form environment are
    // then put back.
    void TearDown() override
    {
        ReleaseForm(look_);
        magazyn_.reset();
        finanse_.reset();
        kit_.reset();
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }
    // The look-up opened (not modally) with the eight arguments.
    TskStanyMagazynowe& Open(const ArgumentyStanow& a)
    {
        // Made once and used again by later calls, so a second Open shows what the window keeps
        // from the first. ReleaseForm(look_) forces a new one.
        if (!look_)
            look_ = new TskStanyMagazynowe();
        look_->SetArguments(ArgumentyWyboruStanu(a));
        look_->SetParamObject(magazyn_.get());
        look_->Install();
        return *look_;
    }
    // Sets just the type and the unit. The remaining arguments keep the defaults of
    // ArgumentyStanow until a test changes them.
    static ArgumentyStanow Args(const char* typ, std::int64_t magazyn)
    {
        ArgumentyStanow a;
        a.TypMaterialu = typ;
        a.Magazyn = magazyn;
        return a;
    }
    // Gives the series in the order of the list. A closed list and an empty one both come back as
    // an empty vector, and the walk moves the dataset's cursor.
    std::vector<std::string> Series()
    {
        std::vector<std::string> out;
        TQelClientDataSet& w = magazyn_->dmStanyMagazynowe().WykazStanow;
        if (!w.Active())
            return out;
        for (w.First(); !w.Eof(); w.Next())
            out.push_back(Trim(w.FieldByName("SERIA").AsString()));
        return out;
    }
    // Unlike a list of visible columns, this one keeps the hidden ones with false, so a test can
    // tell a hidden column from one that doesn't exist, for which at() throws.
    std::map<std::string, bool> ColumnsShown(TskStanyMagazynowe& f)
    {
        std::map<std::string, bool> out;
        for (const TQelGridColumn& c : f.DataGrid()->Model().Columns())
            out[c.FieldName] = c.Visible;
        return out;
    }

    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    std::unique_ptr<qel::test::ApteczkaTestowa> kit_;
    std::unique_ptr<TobjFinanse> finanse_;
    std::unique_ptr<TobjMagazynu> magazyn_;
    FormRef<TskStanyMagazynowe> look_;
};

TEST_F(WarehouseWindows, TheDocumentKindAndPeriodReachTheAccountingSideAndTheFacade)
{
    Formatka f;
    f.SetRok(2024);
    f.SetTyp_dokum("RW");
    f.SetPodTyp_dokum("PLP");
    // The year written before the facade existed reaches it when it is made.
    f.Utworz(*system_, finanse_.get());
    EXPECT_EQ(f.objMagazynu()->Rok(), 2024);
    // The month is set only now, with the facade in place, while year, kind and subkind were set
    // before it. Both ways have to reach the facade.
    f.SetMiesiac(6);
    EXPECT_EQ(f.objMagazynu()->Typ_dokum(), "RW");
    EXPECT_EQ(f.objMagazynu()->PodTyp_dokum(), "PLP");
    EXPECT_EQ(f.dmDokumentyMagazynowe()->Typ_dokum, "RW");
    EXPECT_EQ(f.Rodzaj, "RW");
    EXPECT_EQ(f.Podrodzaj, "PLP");
    EXPECT_EQ(f.Miesiac(), 6);
    EXPECT_EQ(f.objMagazynu()->Miesiac(), 6);
    // Another year reaches both; the accounting template drops the register
    // with its kind.
    f.SetRok(2025);
    EXPECT_EQ(f.Rok(), 2025);
    EXPECT_EQ(f.objMagazynu()->Rok(), 2025);
    EXPECT_EQ(f.dmDokumentyMagazynowe()->Rok(), 2025);
    EXPECT_EQ(f.Rodzaj, "");
    // 0 stands for no register chosen.
    EXPECT_EQ(f.DefinicjaDokKsiegowego(), 0);
    EXPECT_EQ(f.actOMZapisz->text().toStdString(), "Zapisz");
    EXPECT_EQ(f.actPONowa->property("Category").toString().toStdString(), "Pozycje obrotu");
    EXPECT_EQ(f.actOMDrukuj->property("Category").toString().toStdString(), "Dokument");
}

// The facade's documents post into the form's accounting module over the
// register the form chose; without one they have no accounting documents.
TEST_F(WarehouseWindows, TheFacadePostsIntoTheFormsAccountingModule)
{
    // A register for the year 2024 and kind 'E', the pair the form asks for below, so key 31 can
    // be chosen.
    Exec("INSERT INTO DEFINICJEDOKKSIEGOWYCH (KLUCZ, ROK, TYP, RODZAJ, PODRODZAJ, NAZWA) VALUES (31, 2024, 'E', 'RW', "
         "'PLP', 'Rozchód leków')");
    Formatka f;
    f.SetParamObject(finanse_.get());
    f.Utworz(*system_, finanse_.get());
    f.Zainstaluj();
    EXPECT_EQ(f.objFinanse(), finanse_.get());
    EXPECT_EQ(f.objMagazynu()->objFinanse(), finanse_.get());
    // Making the facade and installing the form is not enough to connect the accounting module:
    // there is no register yet.
    EXPECT_EQ(f.dmDokumentyMagazynowe()->dmDokumentyKsiegowe, nullptr);
    // The registers of the year and kind are fetched before one of them is chosen by its key.
    f.PobierzWykazDefinicji(2024, "E");
    f.SetDefinicjaDokKsiegowego(31);
    f.Ksiegowania();
    ASSERT_NE(f.dmDokumentyMagazynowe()->dmDokumentyKsiegowe, nullptr);
    EXPECT_EQ(f.dmDokumentyMagazynowe()->dmDokumentyKsiegowe->DefinitionKey(), 31);
    f.SetDefinicjaDokKsiegowego(0);
    // The connection is worked out again on each call. With the register back at 0 the same call
    // that attached the module takes it away.
    f.Ksiegowania();
    EXPECT_EQ(f.dmDokumentyMagazynowe()->dmDokumentyKsiegowe, nullptr);
}

TEST_F(WarehouseWindows, TheWarehouseFormStatesFollowTheDocumentAndItsItem)
{
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (7, 'Hurtownia')");
    // Read before document 900 is inserted, so it is one of the kit's receipts.
    const std::int64_t pz = Value("SELECT MIN(KLUCZ) FROM OBROTYMAGAZYNU").AsInteger();
    // Document 900 has KOREKTA set, points at the receipt through ORYGKLUCZ and names firm 7, but
    // gets no items. Each of these facts turns one of the expected states on or off.
    Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, TYP, NR_DOKUM, DATA_WYST, "
         "PRZYCHOD, ROZCHOD, KOREKTA, ORYGKLUCZ, FIRMA) VALUES (900, 10, 2024, 6, '+', 'PZ', 'L', "
         "LPAD('9', 15, ' '), '2024-06-11', 0, 0, 'T', ?, 7)",
         {Variant(pz)});
    Formatka f;
    f.SetParamObject(finanse_.get());
    f.Utworz(*system_, finanse_.get());
    f.Zainstaluj();
    TdmDokumentyMagazynowe& dm = *f.dmDokumentyMagazynowe();
    struct Case {
        const char* opis;
        std::int64_t dokument;
        bool nowaPozycja;
        std::map<std::string, bool> stany;
    };
    // The second and the last case open the same receipt. They differ only in the appended item,
    // so the three states that change must come from the edit and not from the document.
    const std::vector<Case> cases = {
        {"no document", 0, false,
         {{"JESTOBROTMAGAZYNU", false}, {"JESTPOZYCJAOBROTU", false}, {"DOKUMENTKOREKTY", false},
          {"JESTKORYGOWANYOBROT", false}, {"JESTSPRZEDAWCA", false}, {"NOWAPOZYCJAOBROTU", false},
          {"EDYCJAPOZYCJAOBROTU", false}, {"EDYCJAMAGAZYNU", false}}},
        {"the receipt with its items", pz, false,
         {{"JESTOBROTMAGAZYNU", true}, {"JESTPOZYCJAOBROTU", true}, {"DOKUMENTKOREKTY", false},
          {"JESTKORYGOWANYOBROT", false}, {"JESTSPRZEDAWCA", false}, {"NOWAPOZYCJAOBROTU", false},
          {"EDYCJAPOZYCJAOBROTU", false}, {"EDYCJAMAGAZYNU", false}}},
        {"a correction of it from a firm, without items", 900, false,
         {{"JESTOBROTMAGAZYNU", true}, {"JESTPOZYCJAOBROTU", false}, {"DOKUMENTKOREKTY", true},
          {"JESTKORYGOWANYOBROT", true}, {"JESTSPRZEDAWCA", true}, {"NOWAPOZYCJAOBROTU", false},
          {"EDYCJAPOZYCJAOBROTU", false}, {"EDYCJAMAGAZYNU", false}}},
        {"a new item of the receipt", pz, true,
         {{"JESTOBROTMAGAZYNU", true}, {"JESTPOZYCJAOBROTU", true}, {"DOKUMENTKOREKTY", false},
          {"JESTKORYGOWANYOBROT", false}, {"JESTSPRZEDAWCA", false}, {"NOWAPOZYCJAOBROTU", true},
          {"EDYCJAPOZYCJAOBROTU", true}, {"EDYCJAMAGAZYNU", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opis);
        // Drops an item appended by an earlier round before other data is opened, so that its edit
        // doesn't carry over.
        dm.PozycjaObrotuAnuluj();
        if (c.dokument > 0) {
            dm.ObrotyMagazynuOtworz(c.dokument);
            dm.PozycjaObrotuOtworz(c.dokument);
        } else {
            // Document 0 means none. The module still holds whatever the earlier round opened, so
            // both datasets are closed explicitly.
            dm.ObrotyMagazynu.Close();
            dm.PozycjaObrotu.Close();
        }
        if (c.nowaPozycja)
            dm.PozycjaObrotuAppend(0, false);
        f.UpdateFormState();
        // Collects the actual values under the same names as the expected ones. One comparison
        // then shows every differing state of the case at once.
        std::map<std::string, bool> stany;
        for (const auto& [nazwa, wartosc] : c.stany)
            stany[nazwa] = f.GetFormState(nazwa);
        EXPECT_EQ(stany, c.stany);
        EXPECT_EQ(f.EdycjaWModule(), c.nowaPozycja);
    }
    dm.PozycjaObrotuAnuluj();
    // Still false on the receipt's items, as no invoice line points at them yet. This is the other
    // half of the check at the end.
    EXPECT_FALSE(f.GetFormState("POZYCJADOFAKTURY"));

    // The receipt's first item is a line of a purchase invoice.
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, TYP_DOKUM, NR_DOKUM, ROK, MIESIAC) VALUES (50, 'FZ', '1', 2024, 6)");
    // Takes the item with the lowest key for the invoice line, the one that First() is expected to
    // land on below.
    Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, POZYCJAOBROTU) SELECT 50, MIN(KLUCZ) FROM POZYCJAOBROTU "
         "WHERE OBROTYMAGAZYNU = ?",
         {Variant(pz)});
    // Opened again so that the items are read after the invoice line was added.
    dm.ObrotyMagazynuOtworz(pz);
    dm.PozycjaObrotuOtworz(pz);
    dm.PozycjaObrotu.First();
    f.UpdateFormState();
    EXPECT_TRUE(f.GetFormState("POZYCJADOFAKTURY"));
}

TEST_F(WarehouseWindows, TheModuleIsEditedWhileAProductABatchOrADocumentIs)
{
    Formatka f;
    f.Utworz(*system_, finanse_.get());
    // The test builds the template without Install() first, to show that the question can already
    // be asked and is answered with no.
    EXPECT_FALSE(f.EdycjaWModule()) << "not before the install";
    f.Zainstaluj();
    TobjMagazynu& m = *f.objMagazynu();
    // Each entry opens its own object and puts one dataset into edit. The functions only run in
    // the loop, after the check that nothing is being edited.
    const std::vector<std::pair<const char*, std::function<void()>>> edycje = {
        {"product", [&] { m.OtworzProduktMagazynu(1); f.dmProduktyMagazynu()->Produkty.Edit(); }},
        {"batch", [&] { m.OtworzStanMagazynu(11); f.dsWMagazynie()->Edit(); }},
        {"document", [&] { m.OtworzDokumentObrotu(Value("SELECT MIN(KLUCZ) FROM OBROTYMAGAZYNU").AsInteger());
                           f.dsObrotyMagazynu()->Edit(); }},
    };
    for (const auto& [opis, edycja] : edycje) {
        SCOPED_TRACE(opis);
        // From the second round on this also proves that the cancel at the end of the previous
        // round ended its edit.
        EXPECT_FALSE(f.EdycjaWModule());
        edycja();
        EXPECT_TRUE(f.EdycjaWModule());
        f.UpdateFormState();
        EXPECT_TRUE(f.GetFormState("EDYCJAMAGAZYNU"));
        // Goes through all three datasets and cancels whichever is in edit, so the loop needn't
        // know which one the entry used.
        for (TQelClientDataSet* ds : {&f.dmProduktyMagazynu()->Produkty, f.dsWMagazynie(), f.dsObrotyMagazynu()})
            if (Editing(*ds))
                ds->Cancel();
    }
}

TEST_F(WarehouseWindows, MaterialsShowTheirGroupsAndHideTheDrugColumns)
{
    struct Case {
        const char* typ;
        std::string slownik;
        bool lekowe;
    };
    for (const Case& c : {Case{"M", "GrupyMaterialow", false}, Case{"L", "GrupyLeku", true}}) {
        SCOPED_TRACE(c.typ);
        // A new window for each type, so the columns hidden for materials can't influence the drug
        // list.
        ReleaseForm(look_);
        TskStanyMagazynowe& f = Open(Args(c.typ, 10));
        EXPECT_EQ(f.windowTitle().toStdString(), "Wybór stanu");
        EXPECT_EQ(f.Grupa->Dictionary(), c.slownik);
        const std::map<std::string, bool> shown = ColumnsShown(f);
        for (const char* pole : {"POSTAC", "OPIS", "NazwImie"})
            EXPECT_EQ(shown.at(pole), c.lekowe) << pole;
        EXPECT_FALSE(shown.at("OpisTypuWizyty")) << "the kit keeps no stock by visit type";
    }
    std::vector<std::string> titles;
    // look_ is now the window of the last case, the drugs. Visible is not tested, so titles of
    // hidden columns are in the list too.
    for (const TQelGridColumn& col : look_->DataGrid()->Model().Columns())
        titles.push_back(col.Title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Typ pobytu", "Nazwa", "Symbol", "Postać", "Opis", "Ilość", "JM",
                                                "Opak", "Cena", "Wartość", "Odchylenie", "Seria", "Ważność",
                                                "Pacjent", "Kod kreskowy"}));
    EXPECT_EQ(look_->TylkoNiezerowe->text().toStdString(), "Tylko niezerowe stany");
    Picture(*look_, "skStanyMagazynowe", QSize(1000, 560));
}

TEST_F(WarehouseWindows, TheListIsKeptForOneWarehouseAndReadAgainForAnother)
{
    Open(Args("L", 10));
    EXPECT_EQ(Series(), (std::vector<std::string>{"AB12", "CD34"})) << "the empty batch is left out";
    // Gives the empty batch 13 its first stock behind the look-up's back. The opening that follows
    // must not notice it.
    kit_->Przyjecie(kDzien, {{13, "1", "3"}});
    Open(Args("L", 10));
    EXPECT_EQ(Series(), (std::vector<std::string>{"AB12", "CD34"})) << "the same warehouse keeps the list";
    Open(Args("L", 20));
    EXPECT_EQ(Series(), std::vector<std::string>{"GH78"});
    // Going to unit 20 replaced the kept list, so coming back reads unit 10 again and finds EF56.
    // It stands between the others because both Ketonal batches come before Paracetamol.
    Open(Args("L", 10));
    EXPECT_EQ(Series(), (std::vector<std::string>{"AB12", "EF56", "CD34"}));
}

TEST_F(WarehouseWindows, TheNonZeroBoxIsLockedOnlyWhenTheCallerSaysSo)
{
    struct Case {
        bool niezerowe, doZmiany, zaznaczone, dostepne;
    };
    // The box starts ticked in all three cases. It is locked only with niezerowe true and doZmiany
    // false; without the caller's restriction the user may change it whatever doZmiany says.
    for (const Case& c : {Case{true, false, true, false}, Case{true, true, true, true},
                          Case{false, false, true, true}}) {
        SCOPED_TRACE(std::to_string(c.niezerowe) + std::to_string(c.doZmiany));
        ArgumentyStanow a = Args("L", 10);
        a.TylkoNiezerowe = c.niezerowe;
        a.NiezeroweDoZmiany = c.doZmiany;
        TskStanyMagazynowe& f = Open(a);
        EXPECT_EQ(f.TylkoNiezerowe->isChecked(), c.zaznaczone);
        EXPECT_EQ(f.TylkoNiezerowe->isEnabled(), c.dostepne);
    }
    // Unticked, the empty batch shows too (the list goes by name).
    look_->TylkoNiezerowe->setChecked(false);
    EXPECT_EQ(Series(), (std::vector<std::string>{"AB12", "EF56", "CD34"}));
}

TEST_F(WarehouseWindows, TheVisitTypeIsPresetOnlyWhileEmptyAndTheUsersChoiceSurvives)
{
    TQelProgram program("DOZODOR", "Dozodor", 17.07, 17.07);
    program.ProgramParams().WriteAsString("TypyPobytowSzpitalnych", "O", "Oddział;1");
    program.ProgramParams().WriteAsString("TypyPobytowSzpitalnych", "D", "Dzienny;1");
    // The unit's only batch gets type O. The preset D therefore finds nothing, and choosing O
    // finds GH78.
    Exec("UPDATE WMAGAZYNIE SET TYPWIZYTY = 'O' WHERE KLUCZ = 21");
    ArgumentyStanow a = Args("L", 20);
    a.TypWizyty = "D";
    TskStanyMagazynowe& f = Open(a);
    EXPECT_TRUE(f.TypWizyty->isVisibleTo(&f));
    EXPECT_EQ(f.lTypWizyty->text().toStdString(), "Typ pobytu");
    EXPECT_EQ(f.TypWizyty->itemText(0).toStdString(), "Pozostałe");
    EXPECT_EQ(f.TypWizyty->GetValue(), "D");
    EXPECT_EQ(Series(), std::vector<std::string>{});
    EXPECT_TRUE(ColumnsShown(f).at("OpisTypuWizyty"));

    // Looked up by key, since the position in the box depends on the order of the entries. The
    // change has to filter the list by itself, with no new Open.
    f.TypWizyty->setCurrentIndex(f.TypWizyty->KeyIndex("O"));
    EXPECT_EQ(f.Warunki().TextOf("TypWizyty"), "O");
    EXPECT_EQ(Series(), std::vector<std::string>{"GH78"});
    a.TypWizyty = "D";
    // The caller asks for D once more, but the box already holds O, and only an empty box takes
    // the preset.
    Open(a);
    EXPECT_EQ(f.TypWizyty->GetValue(), "O") << "the user's choice survives";
    EXPECT_EQ(Series(), std::vector<std::string>{"GH78"});

    // Unit 10 doesn't keep its stock by visit type. The condition must go together with the box,
    // or a filter the user can't see would go on limiting the list.
    Open(Args("L", 10));
    EXPECT_FALSE(f.TypWizyty->isVisibleTo(&f));
    EXPECT_EQ(f.Warunki().TextOf("TypWizyty"), "");
}

TEST_F(WarehouseWindows, EveryMarkedBatchReachesTheCallerAndOneRowItsBatch)
{
    // With stock in batch 13 the list has three rows: batch 11 in row 0, 13 in row 1 and 12 in row
    // 2. The rows marked below refer to this order.
    kit_->Przyjecie(kDzien, {{13, "1", "3"}});
    ArgumentyStanow a = Args("L", 10);
    a.WielePozycji = true;
    std::vector<WybranyStan> wynik;
    TskStanyMagazynowe& f = Open(a);
    // Copies the choice out while the look-up is handing it over. Both choices in this test go
    // through here, the second overwriting the first.
    f.OnSetResult = [&wynik](TqelForm& okno) { wynik = static_cast<TskStanyMagazynowe&>(okno).Wybrane(); };
    ASSERT_EQ(Series(), (std::vector<std::string>{"AB12", "EF56", "CD34"}));
    QItemSelectionModel* sel = f.DataGrid()->selectionModel();
    // Row 1 is left out on purpose, to show that the marks needn't be neighbours. Select adds to
    // the marks already made, where ClearAndSelect would keep just the last row.
    for (int row : {0, 2})
        sel->select(f.DataGrid()->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    f.actPobierz->trigger();
    // Each pair is a batch and its product: batch 11 of product 1 and batch 12 of product 2.
    EXPECT_EQ(wynik, (std::vector<WybranyStan>{{11, 1}, {12, 2}}));

    // The same window is opened for a single choice, so multiple selection has to be switched off
    // again. Row 1 then gives batch 13 alone.
    a.WielePozycji = false;
    Open(a);
    EXPECT_FALSE(f.DataGrid()->MultiSelect());
    f.DataGrid()->selectRow(1);
    f.actPobierz->trigger();
    EXPECT_EQ(wynik, (std::vector<WybranyStan>{{13, 1}}));
}

} // namespace
