// Windows the office's forms open by name, in the running program on the
// demonstration database: the units look-up ("Apteczka" of the drugs given,
// the unit of the care card and of the admission order) takes the chosen
// unit, the desk's printouts ("Drukuj oświadczenie") open, and the admission
// data's "Nowy ubezpieczyciel" / "Dane ubezpieczyciela" show the patient form.
#include "QelForms.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "fPacjenci.h"
#include "prnRejestracja.h"
#include "rPodstawaPrzyjecia.h"
#include "sFirmy.h"
#include "sSrodki.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

class OknaPoImieniu : public test::DemoOfficeTest {};

} // namespace

// Each caller's group of units: the look-up opens modally, shows that group's
// units and hands the chosen one back as its callers read it.
TEST_F(OknaPoImieniu, TheUnitsLookUpOpensForEachCallerAndHandsBackTheChosenUnit)
{
    for (const char* grupa : {"P", "B"}) {
        SCOPED_TRACE(grupa);
        Exec("UPDATE ZAKLADY SET GRUPA = ? WHERE KLUCZ = (SELECT MIN(KLUCZ) FROM ZAKLADY)",
             {Variant(std::string(grupa))});
        FormRef<TqelForm> okno;
        TQelOpenDataObject wybor;
        FormOptions o;
        o.modal = true;
        o.masterForm = window.get();
        o.releaseAfterClose = true;
        o.paramObject = &wybor;
        o.args = {Arg(std::string(grupa))};
        std::int64_t pokazany = 0;
        qeltest::WhenModal([&](QWidget* w) {
            auto* sk = qobject_cast<TskZaklady*>(w);
            ASSERT_NE(sk, nullptr) << w->metaObject()->className();
            ASSERT_GT(sk->DataGrid()->model()->rowCount(), 0);
            sk->DataGrid()->selectRow(0);
            pokazany = sk->DataSet()->FieldByName("KLUCZ").AsInteger();
            sk->Pobierz();
        });
        std::string blad;
        try {
            EXPECT_TRUE(ExecuteFormByName("TskZaklady", okno, o, "Wybór jednostki organizacyjnej"));
        } catch (const std::exception& e) {
            blad = e.what();
        }
        EXPECT_EQ(blad, "");
        EXPECT_GT(pokazany, 0);
        EXPECT_EQ(wybor.IntOf("KLUCZ"), pokazany);
        EXPECT_EQ(SeekResultKey(), pokazany) << "the drugs tab reads the look-up's result key";
    }
}

TEST_F(OknaPoImieniu, ThePatientsStatementPrintoutOpens)
{
    FormRef<TqelForm> druk;
    FormOptions o;
    o.masterForm = window.get();
    o.paramObject = obj;
    o.args = {Arg(std::string("OW1"))};
    std::string blad;
    try {
        ExecuteFormByName("TprnRejestracja", druk, o, "Drukuj oświadczenie");
    } catch (const std::exception& e) {
        blad = e.what();
    }
    EXPECT_EQ(blad, "");
    ASSERT_NE(qobject_cast<TprnRejestracja*>(druk.data()), nullptr);
    TqelForm::CloseExternally(druk.data());
}

// The admission data's frame takes the program's patient form: modal, a
// new insurer saved by its OK and handed back by key.
TEST_F(OknaPoImieniu, TheAdmissionDataShowsThePatientFormForANewInsurer)
{
    OtoczeniePodstawy otoczenie = OtoczenieProgramu();
    ASSERT_TRUE(otoczenie.FormularzPacjenta) << "set by the running program";
    TdmPacjenci modul(*dmSystem());
    modul.SetKluczPacjenta(0);
    std::string pokazany;
    qeltest::WhenModal([&](QWidget* w) {
        pokazany = w->metaObject()->className();
        auto* f = qobject_cast<TfrmPacjenci*>(w);
        if (!f) {
            TqelForm::CloseExternally(qobject_cast<TqelForm*>(w));
            return;
        }
        f->Edytor("NAZWISKO")->setText(QStringLiteral("Zielińska"));
        f->Edytor("IMIE")->setText(QStringLiteral("Maria"));
        f->Edytor("PESEL")->setText("80010112241");
        try {
            f->actKoniec->Execute();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        if (f->isVisible()) {
            ADD_FAILURE() << Errors();
            TqelForm::CloseExternally(f);
        }
    });
    EXPECT_TRUE(otoczenie.FormularzPacjenta(modul, true));
    EXPECT_EQ(pokazany, "qel::TfrmPacjenci");
    Transaction tr(dmDataBase()->Connection(), TransactionOptions{TransactionMode::ReadOnly});
    const std::int64_t nowy = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '80010112241'").AsInteger();
    tr.Commit();
    EXPECT_GT(nowy, 0);
    EXPECT_EQ(modul.KluczPacjenta(), nowy);
}

// The asset look-up as the account picker opens it for a subject of type
// "R" (by class, modally, no arguments) and in the equipment mode of a unit:
// each lists its own assets of the demonstration and hands back the chosen
// record's key.
TEST_F(OknaPoImieniu, TheAssetLookUpListsTheDemoAssetsOfItsModeAndHandsBackTheChosenOne)
{
    const struct {
        Args args;
        const char* numer;
        const char* obrazek;
    } przypadki[] = {{{}, "ST/6/0001", "skSrodki-demo.png"},
                     {{Arg(true)}, "WYP/0001", "skSrodkiWyposazenie-demo.png"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.numer);
        FormRef<TqelForm> okno;
        FormOptions o;
        o.modal = true;
        o.masterForm = window.get();
        o.releaseAfterClose = true;
        o.args = p.args;
        std::vector<std::string> numery;
        qeltest::WhenModal([&](QWidget* w) {
            auto* sk = qobject_cast<TskSrodki*>(w);
            ASSERT_NE(sk, nullptr) << w->metaObject()->className();
            ASSERT_NE(sk->DataSet(), nullptr);
            for (sk->DataSet()->First(); !sk->DataSet()->Eof(); sk->DataSet()->Next())
                numery.push_back(Trim(sk->DataSet()->FieldByName("NR_INWENT").AsString()));
            sk->DataSet()->First();
            EXPECT_TRUE(qeltest::SaveScreenshot(sk, p.obrazek));
            sk->Pobierz();
        });
        std::string blad;
        try {
            EXPECT_TRUE(ExecuteFormByName("TskSrodki", okno, o, "Wybór środka"));
        } catch (const std::exception& e) {
            blad = e.what();
        }
        EXPECT_EQ(blad, "");
        EXPECT_EQ(numery, std::vector<std::string>{p.numer});
        EXPECT_EQ(SeekResultKey(),
                  Value("SELECT KLUCZ FROM SRODKITRWALE WHERE NR_INWENT = ?", {Variant(std::string(p.numer))})
                      .AsInteger());
    }
}

// A unit picked through "Wybór jednostki organizacyjnej" narrows the list to
// that unit's assets (none: the demonstration's are all in the family
// doctor's office); the clear button brings back every unit.
TEST_F(OknaPoImieniu, TheAssetLookUpNarrowsTheListToAPickedUnit)
{
    FormRef<TqelForm> okno;
    FormOptions o;
    o.modal = true;
    o.masterForm = window.get();
    o.releaseAfterClose = true;
    std::string jednostka, pokazana;
    std::vector<std::string> wJednostce, poWyczyszczeniu;
    qeltest::WhenModal([&](QWidget* w) {
        auto* sk = qobject_cast<TskSrodki*>(w);
        ASSERT_NE(sk, nullptr) << w->metaObject()->className();
        auto numery = [sk] {
            std::vector<std::string> out;
            for (sk->DataSet()->First(); !sk->DataSet()->Eof(); sk->DataSet()->Next())
                out.push_back(Trim(sk->DataSet()->FieldByName("NR_INWENT").AsString()));
            return out;
        };
        qeltest::WhenModal([&](QWidget* z) {
            auto* sz = qobject_cast<TskZaklady*>(z);
            ASSERT_NE(sz, nullptr) << z->metaObject()->className();
            TQelClientDataSet* ds = sz->DataSet();
            for (ds->First(); !ds->Eof(); ds->Next())
                if (Trim(ds->FieldByName("NAZWA").AsString()) != "Gabinet lekarza rodzinnego")
                    break;
            ASSERT_FALSE(ds->Eof());
            sz->DataGrid()->selectRow(ds->RecNo() - 1);
            jednostka = Trim(ds->FieldByName("NAZWA").AsString());
            sz->Pobierz();
        });
        auto* wybierz = sk->findChild<QToolButton*>("ZakladWybierz");
        ASSERT_TRUE(wybierz && wybierz->isVisible());
        QTest::mouseClick(wybierz, Qt::LeftButton);
        pokazana = sk->findChild<QLineEdit*>("Zaklad")->text().toStdString();
        wJednostce = numery();
        auto* wyczysc = sk->findChild<QToolButton*>("ZakladWyczysc");
        ASSERT_TRUE(wyczysc && wyczysc->isVisible());
        QTest::mouseClick(wyczysc, Qt::LeftButton);
        poWyczyszczeniu = numery();
        sk->close();
    });
    ExecuteFormByName("TskSrodki", okno, o, "Wybór środka");
    EXPECT_NE(jednostka, "");
    EXPECT_EQ(pokazana, jednostka);
    EXPECT_EQ(wJednostce, std::vector<std::string>{});
    EXPECT_EQ(poWyczyszczeniu, std::vector<std::string>{"ST/6/0001"});
}
