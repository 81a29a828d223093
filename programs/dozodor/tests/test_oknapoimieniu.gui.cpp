// Windows the office's forms open by name, in the running program on the
// demonstration database: the units look-up ("Apteczka" of the drugs given,
// the unit of the care card and of the admission order) takes the chosen
// unit, the desk's printouts ("Drukuj oświadczenie") open, and the admission
// data's "Nowy ubezpieczyciel" / "Dane ubezpieczyciela" show the patient form.
#include "QelForms.h"
#include "QelOpenData.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "fPacjenci.h"
#include "prnRejestracja.h"
#include "rPodstawaPrzyjecia.h"
#include "sFirmy.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QApplication>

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
