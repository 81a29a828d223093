// "Produkty farmakologiczne" over the demonstration's office (group "P"):
// the formulary, the minimum in packages, the doctor's own list in the
// rights text and the product codes from the registers and Pharmindex.
#include "fProduktyFarmakologiczne.h"

#include "QelActions.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dOsoby.h"
#include "dProduktyMagazynu.h"
#include "dSystem.h"
#include "oMagazynu.h"
#include "sProdukty.h"
#include "support/HostMagazynu.h"
#include "support/QtTestApp.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// Fixture shared by the form tests below. On top of the warehouse host it supplies the person data
// module, the key of the logged-in user and empty formulary and code tables, so a row count in a
// test covers only what that test wrote.
class ProduktyFarmakologiczne : public qel::test::HostMagazynu {
protected:
    void SetUp() override
    {
        qel::test::HostMagazynu::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be checked here before the host's members are used.
        if (HasFatalFailure())
            return;
        RegisterFormFactory("TfrmProduktyFarmakologiczne", [] { return new TfrmProduktyFarmakologiczne(); });
        osoby_ = std::make_unique<TdmOsoby>(*dmSystem());
        // finanse gets a plain pointer while osoby_ keeps the ownership, so TearDown has to take
        // the pointer back before the module is destroyed.
        finanse->dmOsoby = osoby_.get();
        admin = program_->UserKey();
        Exec("DELETE FROM ZAKLADY_PRODUKTOW");
        Exec("DELETE FROM KODY_PRODUKTOW");
    }
    void TearDown() override
    {
        // The form goes first, while the data modules still exist; then the borrowed pointer is
        // cleared, the module destroyed and the host taken down last.
        ReleaseForm(okno);
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so finanse may still be
        // null here.
        if (finanse)
            finanse->dmOsoby = nullptr;
        osoby_.reset();
        qel::test::HostMagazynu::TearDown();
    }
    // Runs one statement in its own transaction and commits it at once, so the change is already
    // in the database when the form next reads or writes.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(*program_->Database(), {});
        ExecuteSql(tr, sql, params);
        tr.Commit();
    }
    std::int64_t Produkt(const char* nazwa)
    {
        return Value("SELECT KLUCZ FROM PRODUKTY WHERE NAZWA_HANDLOWA = ?", {Variant(std::string(nazwa))}).AsInteger();
    }
    // Opens the form through the host with the product key as the fourth parameter; tests pass 0
    // to open it without a product. A false result from the host is accepted as long as a window
    // exists. The reference belongs to okno, which TearDown releases.
    TfrmProduktyFarmakologiczne& Otworz(std::int64_t produkt)
    {
        EXPECT_TRUE(HostMagazynu::Otworz("TfrmProduktyFarmakologiczne", {0, 0, 0, static_cast<int>(produkt)}) || okno);
        auto* f = qobject_cast<TfrmProduktyFarmakologiczne*>(okno.data());
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Installs a fresh scripted interaction whose answers are used up in order: {false, true} says
    // No to the first question and Yes to the second. The recorded questions and errors start
    // again from empty, because the earlier object is replaced.
    void Odpowiedzi(std::vector<bool> tak)
    {
        interaction = std::make_shared<ScriptedInteraction>(std::move(tak), false);
        SetUserInteraction(interaction);
    }
    // The statement must return a single number, usually a COUNT, and have one placeholder, which
    // receives the product key.
    int Wierszy(const char* sql, std::int64_t produkt)
    {
        return static_cast<int>(Value(sql, {Variant(produkt)}).AsInteger());
    }
    // Reads the doctor's list from the stored rights text and not from the form, so it proves what
    // was saved. The product keys come back one per line, joined by a line feed.
    std::string Lista()
    {
        return TQelParamList(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", {Variant(admin)}).AsString())
            .ReadAsMemo(kSekcjaReceptariusza, kKluczReceptariusza);
    }

    std::int64_t admin = 0;

private:
    std::unique_ptr<TdmOsoby> osoby_;
};

TEST(ZakladkaPraw, TheRightsTabFollowsTheUnitsGroupLetter)
{
    // The letters T and G and an empty group share the tab MEDYCYNA; the other letters have a tab
    // of their own.
    const std::pair<const char*, const char*> tabela[] = {
        {"R", "REJESTRACJA"}, {"I", "IZBYPRZYJEC"}, {"O", "ODDZIALY"}, {"B", "BLOKOPERACYJNY"}, {"P", "DOZODORY"},
        {"D", "DIAGNOSTYKA"}, {"Z", "ZUZUZED"},     {"T", "MEDYCYNA"}, {"G", "MEDYCYNA"},       {"", "MEDYCYNA"},
    };
    for (const auto& [grupa, zakladka] : tabela)
        EXPECT_EQ(ZakladkaPrawMedycznych(grupa), zakladka) << grupa;
}

TEST(MinimumOpakowan, PackagesTimesThePackageQuantityRoundHalfAwayFromZeroToFourDecimals)
{
    // 0.33333 x 3 = 0.99999 becomes 1 at four decimals. 0.000025 x 2 = 0.00005 lies exactly
    // between two steps and goes to 0.0001, where rounding half to even would give 0; the negative
    // row shows that the sign does not change the direction.
    const struct {
        double opakowan, wOpak, minimum;
    } tabela[] = {{2.5, 20, 50}, {0.33333, 3, 1}, {0.12344, 1, 0.1234}, {0.000025, 2, 0.0001}, {-0.000025, 2, -0.0001}, {0, 20, 0}};
    for (const auto& w : tabela)
        EXPECT_DOUBLE_EQ(MinimumZOpakowan(w.opakowan, w.wOpak), w.minimum) << w.opakowan << " x " << w.wOpak;
}

TEST_F(ProduktyFarmakologiczne, OpensInTheOfficeWithItsRightsTabAndTheDoctorsBox)
{
    TfrmProduktyFarmakologiczne& f = Otworz(Produkt("Ketonal"));
    EXPECT_EQ(f.windowTitle().toStdString(), "Produkty farmakologiczne");
    auto& p = f.ActionList()->Params();
    // The host works in a unit of group "P", which ZakladkaPrawMedycznych maps to DOZODORY, so the
    // form has to ask for its right under that tab.
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "ZAKLADKA"), "DOZODORY");
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "PRAWO"), "RECEPTARIUSZ");
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "TYPDOTYCZY"), "P");
    EXPECT_EQ(f.FZakladOrg, apteczka);
    EXPECT_EQ(f.Osoba(), admin);
    // isVisibleTo tells whether the widget would show if the form did, so the check does not
    // depend on the window being on screen.
    EXPECT_TRUE(f.cbOsoby->isVisibleTo(&f));
    EXPECT_EQ(f.cbOsoby->text().toStdString(), Trim(program_->UserFirstName()) + " " + Trim(program_->UserLastName()));
    const std::pair<const char*, const char*> akcje[] = {
        {"actKodPobierz", "&Pobierz"},
        {"actPharmindex", "Pharmindex"},
        {"actKodUsun", "Usuń"},
        {"actOpisPharmindex", "Opis produktu z bazy Pharmindex"},
        {"actImportChemioterapii", "Import produktów chemioterapii"},
    };
    for (const auto& [nazwa, tekst] : akcje) {
        // Actions are found by object name, and findChild returns null for a missing one; the
        // assertion stops the test before the pointer is used.
        auto* a = f.findChild<TQelCustomAction*>(nazwa);
        ASSERT_NE(a, nullptr) << nazwa;
        EXPECT_EQ(a->text().toStdString(), tekst);
    }
    EXPECT_EQ(f.findChild<TQelCustomAction*>("actKodPobierz")->toolTip().toStdString(), "&Pobierz nowy kod");
    EXPECT_EQ(f.findChild<TQelCustomAction*>("actKodUsun")->toolTip().toStdString(), "Usuń kod produktu");
    EXPECT_EQ(f.cbReceptariusz->text().toStdString(), "W receptariuszu jednostki");
}

TEST_F(ProduktyFarmakologiczne, TheFormularyIsToggledOnAndOffAskingBeforeTheRemoval)
{
    const std::int64_t ketonal = Produkt("Ketonal");
    TfrmProduktyFarmakologiczne& f = Otworz(ketonal);
    const char* const zapytanie = "SELECT COUNT(*) FROM ZAKLADY_PRODUKTOW WHERE PRODUKT = ?";
    EXPECT_FALSE(f.cbReceptariusz->isChecked());
    EXPECT_FALSE(f.gbReceptariusz->isVisibleTo(&f));
    // click() does nothing on a disabled box, so a disabled one would make the following checks
    // fail for a misleading reason.
    ASSERT_TRUE(f.cbReceptariusz->isEnabled());
    // Ticking the box writes the row at once; no save action is triggered between the click and
    // the count.
    f.cbReceptariusz->click();
    EXPECT_EQ(Wierszy(zapytanie, ketonal), 1);
    EXPECT_EQ(Value("SELECT ZAKLAD FROM ZAKLADY_PRODUKTOW WHERE PRODUKT = ?", {Variant(ketonal)}).AsInteger(),
              apteczka);
    EXPECT_TRUE(f.cbReceptariusz->isChecked());
    EXPECT_TRUE(f.gbReceptariusz->isVisibleTo(&f));

    Odpowiedzi({false, true});
    f.cbReceptariusz->click();
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć produkt z receptariusza ?"});
    EXPECT_EQ(Wierszy(zapytanie, ketonal), 1) << "No keeps the row";
    // The click had already cleared the box before the question was asked, so after No the form
    // has to tick it again to match the row that stayed.
    EXPECT_TRUE(f.cbReceptariusz->isChecked());
    // The second click takes the scripted Yes, and only now does the row go.
    f.cbReceptariusz->click();
    EXPECT_EQ(Wierszy(zapytanie, ketonal), 0);
    EXPECT_FALSE(f.cbReceptariusz->isChecked());
    EXPECT_FALSE(f.gbReceptariusz->isVisibleTo(&f));
    EXPECT_TRUE(interaction->errors.empty());
}

TEST_F(ProduktyFarmakologiczne, TheMinimumTypedInPackagesIsStoredInUnitsAndWithoutAPackageItIsLeftAlone)
{
    const std::int64_t ketonal = Produkt("Ketonal"), paracetamol = Produkt("Paracetamol Polfa");
    // The two products differ in package quantity: with 20 the minimum can be shown in packages,
    // with 0 there is nothing to divide by.
    Exec("UPDATE PRODUKTY SET ILOSC_W_OPAK = 20 WHERE KLUCZ = ?", {Variant(ketonal)});
    Exec("UPDATE PRODUKTY SET ILOSC_W_OPAK = 0 WHERE KLUCZ = ?", {Variant(paracetamol)});
    // Both rows start with a minimum of 7 units, so a change made by either save can be seen.
    for (std::int64_t p : {ketonal, paracetamol})
        Exec("INSERT INTO ZAKLADY_PRODUKTOW (ZAKLAD, PRODUKT, MINIMUM) VALUES (?, ?, 7)",
             {Variant(apteczka), Variant(p)});

    TfrmProduktyFarmakologiczne& f = Otworz(ketonal);
    EXPECT_TRUE(f.cbReceptariusz->isChecked());
    EXPECT_TRUE(f.edMinimumOpk->isVisibleTo(&f));
    // 7 units / 20 per package = 0.35 packages, shown with a decimal comma.
    EXPECT_EQ(f.edMinimumOpk->text().toStdString(), "0,35");
    f.edMinimumOpk->clear();
    // The number is typed with a dot on purpose: the field has to accept it, and after the save it
    // shows the same value with a comma. Real key events are sent because the form must notice the
    // typing and start editing the row.
    QTest::keyClicks(f.edMinimumOpk, "2.5");
    ASSERT_TRUE(f.Akcja("actZapisz")->isEnabled()) << "typing put the formulary row into editing";
    f.Akcja("actZapisz")->trigger();
    EXPECT_TRUE(interaction->errors.empty()) << (interaction->errors.empty() ? "" : interaction->errors[0]);
    // 2.5 packages x 20 units = 50, so the column holds units, not packages.
    EXPECT_DOUBLE_EQ(Value("SELECT MINIMUM FROM ZAKLADY_PRODUKTOW WHERE PRODUKT = ?", {Variant(ketonal)}).AsFloat(),
                     50);
    EXPECT_EQ(f.edMinimumOpk->text().toStdString(), "2,5");

    TfrmProduktyFarmakologiczne& g = Otworz(paracetamol);
    EXPECT_TRUE(g.gbReceptariusz->isVisibleTo(&g));
    EXPECT_FALSE(g.edMinimumOpk->isVisibleTo(&g));
    EXPECT_FALSE(g.lMinimumOpk->isVisibleTo(&g));
    // The package field is hidden for this product, so another column of the formulary row is
    // changed directly in the dataset to give the form something to save.
    TQelClientDataSet& z = g.objMagazynu()->dmProduktyMagazynu().ZakladyProduktow;
    z.Edit();
    z.FieldByName("PARTIA").SetAsFloat(3);
    // The save action takes its enabled state from the form state, so that is refreshed after an
    // edit made behind the widgets.
    g.UpdateFormState();
    ASSERT_TRUE(g.Akcja("actZapisz")->isEnabled());
    g.Akcja("actZapisz")->trigger();
    EXPECT_TRUE(interaction->errors.empty());
    // The result joins both columns: PARTIA has the new 3 and MINIMUM is still 7. A save that
    // recomputed the minimum with a package quantity of 0 would have given 0/3.
    EXPECT_EQ(Value("SELECT CAST(MINIMUM AS INTEGER) || '/' || CAST(PARTIA AS INTEGER) FROM ZAKLADY_PRODUKTOW "
                    "WHERE PRODUKT = ?",
                    {Variant(paracetamol)})
                  .AsString(),
              "7/3");
}

TEST_F(ProduktyFarmakologiczne, TheDoctorsListKeepsOneLinePerProductAndOthersChangesToTheRightsText)
{
    const std::int64_t ketonal = Produkt("Ketonal"), augmentin = Produkt("Augmentin");
    // In the stored text each line of the list is written with a leading dot under its section
    // heading; ReadAsMemo gives the lines back without it.
    Exec("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = ?",
         {Variant("[Receptariusz.produkty]\r\n." + std::to_string(ketonal) + "\r\n"), Variant(admin)});
    TfrmProduktyFarmakologiczne& f = Otworz(ketonal);
    EXPECT_EQ(f.ProduktyOsoby(), std::vector<std::int64_t>{ketonal});
    EXPECT_TRUE(f.cbOsoby->isChecked());

    // An administrator changes a right of the same person meanwhile.
    Exec("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = ?",
         {Variant("[Ogolne]\r\nTylkoWlasniPacjenci=T\r\n[Receptariusz.produkty]\r\n." + std::to_string(ketonal) +
                  "\r\n"),
          Variant(admin)});
    // The same form moves to another product, so it still has whatever it read before the rights
    // text was changed in the database.
    f.OtworzProdukt(augmentin);
    EXPECT_FALSE(f.cbOsoby->isChecked());
    f.cbOsoby->click();
    // setChecked on a box that is already ticked emits no signal, so the handler is called by hand
    // below to simulate a repeated tick.
    f.cbOsoby->setChecked(true);
    f.ZmianaListyOsoby();   // ticked again: still one line
    EXPECT_EQ(Lista(), std::to_string(ketonal) + "\n" + std::to_string(augmentin));
    // TylkoWlasniPacjenci was stored after the form had opened. Writing back the text read at
    // opening would lose it, so the list has to be merged into the current text.
    EXPECT_TRUE(TQelParamList(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", {Variant(admin)}).AsString())
                    .ReadAsBoolean("Ogolne", "TylkoWlasniPacjenci"))
        << "the right saved meanwhile stays";

    // Unticking removes only the line of the product on screen; the other key stays in the list.
    f.cbOsoby->click();
    EXPECT_EQ(Lista(), std::to_string(ketonal));
    f.OtworzProdukt(ketonal);
    EXPECT_TRUE(f.cbOsoby->isChecked());
    f.cbOsoby->click();
    const std::string prawa = Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", {Variant(admin)}).AsString();
    // Once the last product is gone the section heading goes too, so no empty section is left in
    // the rights text.
    EXPECT_EQ(prawa.find("Receptariusz.produkty"), std::string::npos) << prawa;
    EXPECT_TRUE(f.ProduktyOsoby().empty());
    EXPECT_TRUE(interaction->errors.empty());
}

TEST_F(ProduktyFarmakologiczne, OutsideAnOfficeTheDoctorsBoxIsHiddenAndNoPersonDataAreWritten)
{
    // Whichever unit outside group "P" comes first is taken, so the expected tab is worked out
    // from its group instead of being written as a constant.
    const int oddzial = static_cast<int>(Value("SELECT FIRST 1 KLUCZ FROM ZAKLADY WHERE GRUPA <> 'P'").AsInteger());
    ASSERT_GT(oddzial, 0);
    // The unit is switched before the right is inserted, because the insert takes its tab from
    // OrgUnitGroup() of the current unit.
    program_->SetOrgUnitKey(oddzial);
    Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, UTWORZONO) "
         "VALUES (?, 'O', 'F', ?, ?, 'RECEPTARIUSZ', 'NEW', 1, CURRENT_TIMESTAMP)",
         {Variant(admin), Variant(oddzial), Variant(ZakladkaPrawMedycznych(program_->OrgUnitGroup()))});
    const std::string przed = Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", {Variant(admin)}).AsString();
    TfrmProduktyFarmakologiczne& f = Otworz(Produkt("Ketonal"));
    EXPECT_EQ(f.ActionList()->Params().ReadAsString("USERRIGHTS", "ZAKLADKA"),
              ZakladkaPrawMedycznych(program_->OrgUnitGroup()));
    EXPECT_EQ(f.Osoba(), 0);
    EXPECT_FALSE(f.cbOsoby->isVisibleTo(&f));
    // Hiding the box is not enough: it is ticked from code and the handler called directly, and
    // with Osoba() equal to 0 nothing may be written to the rights text.
    f.cbOsoby->setChecked(true);
    f.ZmianaListyOsoby();
    EXPECT_EQ(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", {Variant(admin)}).AsString(), przed);
}

// A register row as the drug-register look-up hands it over.
void WierszRejestru(TQelClientDataSet& ds, const char* typ, const char* kod)
{
    // The fields have to be defined before CreateDataSet. Those not filled below stay null, as
    // only the type, code, BLOZ7 and name matter to the test.
    for (const char* f : {"TYP", "BAZYL", "BLOZ7", "Nazwa", "NAZWA_MN", "POSTAC", "PRODUCENT", "Dawka", "Opakowanie"})
        ds.AddField(f, TFieldType::ftString, 60);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("TYP").SetAsString(typ);
    ds.FieldByName("BAZYL").SetAsString(kod);
    ds.FieldByName("BLOZ7").SetAsString("1234567");
    ds.FieldByName("Nazwa").SetAsString("Ketonal forte");
    // After Post the new row is the current one, and that is the row the form reads.
    ds.Post();
}

TEST_F(ProduktyFarmakologiczne, ASecondCodeOfOneTypeAndAnotherProductsCodeAreRefused)
{
    const std::int64_t ketonal = Produkt("Ketonal"), augmentin = Produkt("Augmentin");
    TfrmProduktyFarmakologiczne& f = Otworz(ketonal);
    TQelClientDataSet pierwszy, drugi;
    WierszRejestru(pierwszy, "BAZYL", "100200");
    WierszRejestru(drugi, "BAZYL", "100300");
    // The product is already stored, so its code goes to the database straight away and the query
    // below finds it without a save.
    f.KodZBazyLekow(pierwszy);
    EXPECT_EQ(Value("SELECT TYP || ':' || KOD || ':' || BLOZ7 FROM KODY_PRODUKTOW WHERE PRODUKT = ?",
                    {Variant(ketonal)})
                  .AsString(),
              "BAZYL:100200:1234567");
    try {
        f.KodZBazyLekow(drugi);
        // Reached only if the call above did not throw; without it a missing refusal would pass
        // unnoticed.
        ADD_FAILURE() << "a second BAZYL code was taken";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Produkt posiada już kod wybranego typu");
    }
    EXPECT_EQ(Wierszy("SELECT COUNT(*) FROM KODY_PRODUKTOW WHERE PRODUKT = ?", ketonal), 1);

    f.OtworzProdukt(augmentin);
    try {
        // Augmentin has no code yet, so the rule of one code per type cannot be what stops this;
        // the refusal comes from 100200 already belonging to Ketonal.
        f.KodZBazyLekow(pierwszy);
        ADD_FAILURE() << "another product's code was taken";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Pobrany kod jest już wykorzystany dla innego produktu");
    }
    EXPECT_EQ(Wierszy("SELECT COUNT(*) FROM KODY_PRODUKTOW WHERE PRODUKT = ?", augmentin), 0);

    // Deleting the code asks first; No keeps it.
    f.OtworzProdukt(ketonal);
    Odpowiedzi({false, true});
    f.findChild<TQelCustomAction*>("actKodUsun")->trigger();
    EXPECT_EQ(Wierszy("SELECT COUNT(*) FROM KODY_PRODUKTOW WHERE PRODUKT = ?", ketonal), 1);
    f.findChild<TQelCustomAction*>("actKodUsun")->trigger();
    // Two entries show that the question is asked on each attempt and that an earlier No is not
    // remembered.
    EXPECT_EQ(interaction->questions,
              (std::vector<std::string>{"Czy usunąć kod z opisu produktu ?", "Czy usunąć kod z opisu produktu ?"}));
    EXPECT_EQ(Wierszy("SELECT COUNT(*) FROM KODY_PRODUKTOW WHERE PRODUKT = ?", ketonal), 0);
}

// A Pharmindex package row as the Pharmindex look-up hands it over.
void WierszPharmindex(TQelClientDataSet& ds, const char* pakiet, int zsmopl)
{
    for (const char* f : {"PACKAGEID", "BLOZ7", "DrugShortName", "DRUGFORM", "DrugProdName", "DrugEAN", "DRUGDOSAGE",
                          "DRUGPACKAGE"})
        ds.AddField(f, TFieldType::ftString, 60);
    // The reporting flag is a number, unlike the text fields around it; 1 means that the package
    // is reported, 0 that it is not.
    ds.AddField("zsmopl", TFieldType::ftInteger, 0);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("PACKAGEID").SetAsString(pakiet);
    ds.FieldByName("BLOZ7").SetAsString("7654321");
    ds.FieldByName("DrugShortName").SetAsString(std::string("Lek ") + pakiet);
    ds.FieldByName("zsmopl").SetAsInteger(zsmopl);
    ds.Post();
}

TEST_F(ProduktyFarmakologiczne, APharmindexCodeMarksANewProductForZsmoplOnlyWhenThePackageIsReported)
{
    struct Case {
        const char* pakiet;
        int zsmopl;
        const char* doZsmopl;
    };
    for (const Case& c : {Case{"9001", 1, "T"}, Case{"9002", 0, ""}}) {
        SCOPED_TRACE(c.pakiet);
        TfrmProduktyFarmakologiczne& f = Otworz(0);
        // The new product is created under the same MATERIAL as Ketonal and is not saved, so the
        // checks below read the datasets and not the database.
        f.objMagazynu()->NowyProduktMagazynu(Value("SELECT MATERIAL FROM PRODUKTY WHERE KLUCZ = ?",
                                                   {Variant(Produkt("Ketonal"))})
                                                 .AsInteger(),
                                             true);
        // The form is told about the new product after the warehouse object has created it and
        // before a code is taken for it.
        f.PoNowymProdukcie();
        TQelClientDataSet ds;
        WierszPharmindex(ds, c.pakiet, c.zsmopl);
        f.KodZPharmindex(ds, "50%");
        TQelClientDataSet& p = f.objMagazynu()->dmProduktyMagazynu().Produkty;
        // Text columns may come back padded with blanks, so values are trimmed before comparing.
        // Package 9001 with flag 1 gives "T"; 9002 with flag 0 leaves the field empty.
        EXPECT_EQ(Trim(p.FieldByName("DO_ZSMOPL").AsString()), c.doZsmopl);
        EXPECT_EQ(Trim(p.FieldByName("ODPLATNOSC").AsString()), "50%");
        TQelClientDataSet& kody = f.objMagazynu()->dmProduktyMagazynu().KodyProduktow;
        EXPECT_EQ(Trim(kody.FieldByName("TYP").AsString()) + ":" + Trim(kody.FieldByName("KOD").AsString()) + ":" +
                      Trim(kody.FieldByName("BLOZ7").AsString()),
                  std::string("PHI:") + c.pakiet + ":7654321");
        // The unsaved product is dropped so that the next case does not start with a pending edit.
        f.objMagazynu()->AnulujProduktMagazynu();
    }

    // On a stored product the code is saved at once and DO_ZSMOPL stays.
    const std::int64_t ketonal = Produkt("Ketonal");
    // The stored "N" contradicts the flag 1 of the package taken next, so an overwrite to "T"
    // would show.
    Exec("UPDATE PRODUKTY SET DO_ZSMOPL = 'N' WHERE KLUCZ = ?", {Variant(ketonal)});
    TfrmProduktyFarmakologiczne& f = Otworz(ketonal);
    TQelClientDataSet ds;
    WierszPharmindex(ds, "9003", 1);
    f.KodZPharmindex(ds, "");
    EXPECT_EQ(Value("SELECT TYP || ':' || KOD FROM KODY_PRODUKTOW WHERE PRODUKT = ?", {Variant(ketonal)}).AsString(),
              "PHI:9003");
    EXPECT_EQ(Trim(f.objMagazynu()->dmProduktyMagazynu().Produkty.FieldByName("DO_ZSMOPL").AsString()), "N");
    f.UpdateFormState();
    EXPECT_TRUE(f.GetFormState("PHARMINDEX"));
    TQelClientDataSet drugi;
    // The package key is different from the one already stored, so the refusal can only be due to
    // the type PHI being taken.
    WierszPharmindex(drugi, "9004", 1);
    try {
        f.KodZPharmindex(drugi, "");
        ADD_FAILURE() << "a second PHI code was taken";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Produkt posiada już kod wybranego typu");
    }
}

} // namespace

namespace {

const std::string kChemia = std::string(QEL_SOURCE_DIR) + "/finance/warehouse/tests/data/chemioterapia/";

// The next chemotherapy files dialog picks the files given (empty: none) and
// answers OK when it can, else Cancel; what its OK showed is kept.
struct OdpowiedzPlikow {
    // okPoPierwszym starts as true although the test expects false, so the check also fails when
    // the dialog never opened and nothing was recorded.
    bool okPoPierwszym = true, okPoDrugim = false;
};
void WybierzPlikiChemii(const std::string& slownik, const std::string& wykaz, OdpowiedzPlikow& stan)
{
    // The handler has to be set before the action is triggered, because the modal dialog blocks
    // until it is closed. The paths are copied into it, but stan is held by reference and must
    // outlive the dialog.
    qeltest::WhenModal([slownik, wykaz, &stan](QWidget* w) {
        auto* d = qobject_cast<TdlgPlikiChemii*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle().toStdString(), "Pobranie słowników produktów chemioterapii");
        std::string nastepny = slownik;
        // Replaces the system file picker. The lambda returns the current value of nastepny, so
        // changing that variable between the two clicks gives each button its own file.
        d->WybierzPlik = [&nastepny] { return nastepny; };
        d->btnSlownik->click();
        stan.okPoPierwszym = d->acnOK->isEnabled();
        nastepny = wykaz;
        d->btnWykaz->click();
        stan.okPoDrugim = d->acnOK->isEnabled();
        (stan.okPoDrugim ? d->btnOK : d->btnCancel)->click();
    });
}

} // namespace

TEST_F(ProduktyFarmakologiczne, TheChemotherapyFilesDialogNeedsBothFiles)
{
    TdlgPlikiChemii d;
    d.Install();
    const std::vector<std::string> etykiety = [&] {
        std::vector<std::string> out;
        for (QLabel* l : d.findChildren<QLabel*>())
            out.push_back(l->text().toStdString());
        return out;
    }();
    EXPECT_EQ(etykiety, (std::vector<std::string>{
                            "Słownik dla produktów chemioterapii *.xml (mniejszy)",
                            "Wykaz produktów chemioterapii *.xml lub *.prh  (większy)",
                            "UWAGA : *.prh to jest spakowany *.xml. Jak prh nie daje się odczytać to należy go "
                            "rozpakować do xml"}));
    const struct {
        // All four combinations of a missing and a given file; OK is allowed only when both are
        // there.
        const char *slownik, *wykaz;
        bool ok;
    } tabela[] = {{"", "", false}, {"/x/slownik.xml", "", false}, {"", "/x/leki.prh", false},
                  {"/x/slownik.xml", "/x/leki.prh", true}};
    for (const auto& w : tabela) {
        SCOPED_TRACE(std::string(w.slownik) + "|" + w.wykaz);
        // One dialog serves all rows, so the paths of the previous row are cleared first; an empty
        // pick would otherwise be judged against old contents.
        d.edSlownik->clear();
        d.edWykaz->clear();
        std::string nastepny = w.slownik;
        d.WybierzPlik = [&nastepny] { return nastepny; };
        d.btnSlownik->click();
        nastepny = w.wykaz;
        d.btnWykaz->click();
        EXPECT_EQ(d.acnOK->isEnabled(), w.ok);
        EXPECT_EQ(d.PlikSlownika() + "|" + d.PlikWykazu(), std::string(w.slownik) + "|" + w.wykaz);
    }
}

TEST_F(ProduktyFarmakologiczne, AWrongChemotherapyFileRollsTheImportBackWithTheModulesMessage)
{
    TfrmProduktyFarmakologiczne& f = Otworz(0);
    auto* import = f.findChild<TQelCustomAction*>("actImportChemioterapii");
    ASSERT_NE(import, nullptr);
    f.UpdateFormState();
    ASSERT_TRUE(import->isEnabled());
    // The counts taken before the import are compared after the refused one: equal numbers of
    // products and groups show that nothing of it was kept.
    const std::int64_t produktow = Value("SELECT COUNT(*) FROM PRODUKTY").AsInteger();
    const std::int64_t grup = Value("SELECT COUNT(*) FROM INDEKS").AsInteger();

    OdpowiedzPlikow stan;
    WybierzPlikiChemii(kChemia + "slownik.xml", "", stan);
    import->trigger();
    EXPECT_FALSE(stan.okPoPierwszym);
    EXPECT_FALSE(stan.okPoDrugim) << "one file keeps OK disabled";
    // With one file missing the helper presses Cancel, which has to end the import silently, with
    // neither an error nor a success message.
    EXPECT_TRUE(interaction->errors.empty());
    EXPECT_TRUE(interaction->infos.empty());

    // The product list given as the dictionary.
    WybierzPlikiChemii(kChemia + "leki.xml", kChemia + "leki.xml", stan);
    import->trigger();
    EXPECT_TRUE(stan.okPoDrugim);
    // The wrong file is recognised by its contents, since the path exists and the dialog accepted
    // it; the message ends with the full path.
    EXPECT_EQ(interaction->errors,
              std::vector<std::string>{"To nie jest plik słownikowy dla leków chemioterapii - " + kChemia + "leki.xml"});
    EXPECT_TRUE(interaction->infos.empty());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PRODUKTY").AsInteger(), produktow);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM INDEKS").AsInteger(), grup);

    // The interaction keeps collecting messages, so the expected error is removed before the run
    // that must have none.
    interaction->errors.clear();
    WybierzPlikiChemii(kChemia + "slownik.xml", kChemia + "leki.prh", stan);
    import->trigger();
    // The streamed text is evaluated only when the check fails, that is when the list has an
    // element, so front() is not called on an empty list.
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.front();
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Wykaz produktów odczytano"});
    EXPECT_GT(Value("SELECT COUNT(*) FROM PRODUKTY WHERE CHEMIOTERAPIA IS NOT NULL").AsInteger(), 0);
    // Progress text must not stay in the status bar once the import has finished.
    EXPECT_TRUE(f.StatusBar->currentMessage().isEmpty());
}
