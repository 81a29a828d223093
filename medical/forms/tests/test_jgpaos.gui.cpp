// The JGP dialogs on a database made by the updater's scripts: the groups of
// the unit marked for the visit, the filter, taking a group once, and the
// dialog of earlier procedures with its 30-day limit.
#include "jgpAOS.h"

#include "QelDateTime.h"
#include "QelDialogs.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"
#include "oDaneWizytyPrzychodni.h"
#include "oTestyNFZiPodpisu.h"
#include "sSwiadczenia.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/WindowTestHelpers.h"
#include "support/NullVisit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

using qel::test::Column;

using VisitObject = test::NullVisit;

// Runs the two JGP dialogs for real against a small register database and checks both what they
// show and what they store. The fixture builds one clinic visit of 2024-03-15 with its procedures,
// three candidate groups and the contract rows behind them, then hands the visit to the dialogs
// through a visit object that also carries the patient-services module. Each test queues a
// callback with WhenModal before it opens a dialog, because the opening call blocks until the
// callback clicks a button. Scripted answers stand in for the user, and errors are read back from
// the same object.
class JgpDialogs : public qel::test::RegisterDatabaseTest {
protected:
    // The base SetUp comes first because the inserts and system_ need the database. The visit
    // fields are filled before the services module is opened for patient 1, stay 100, unit 5,
    // visit 1, and those four numbers must agree with the RUCHPRZYCHODNI row.
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        previous_ = SetUserInteraction(answers_);
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA) VALUES (5, 'Poradnia', 'K1', 'A')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, GRUPA) VALUES (7, 'Pracownia', 'K7', 'L')");
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, PACJENT, POBYT, ZAKLAD, WIZYTA, ROK, NUMER, PRZ_DATA, CHOROBAZAS1) "
             "VALUES (1, 1, 100, 5, 1, 2024, 1, '2024-03-15 10:00', 'K30')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, NFZ) VALUES (1, 'Badanie A', '89.00', 'T')");
        // One row with quantity 2, so the dialog counts two procedures of list A and not one. It
        // belongs to the visit's own stay, 100.
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PROCEDURA, ILOSC, DATA, DOKASY) VALUES "
             "(10, 1, 100, 5, 1, 1, 2, '2024-03-15', 'T')");
        // Rows 12 and 13 belong to other stays and another unit. They lie on either side of the
        // 30-day limit, which falls on 2024-02-14 for a visit on 2024-03-15.
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PROCEDURA, ILOSC, DATA, DOKASY) VALUES "
             "(12, 1, 90, 7, 1, 1, 1, '2024-02-01', 'N')");
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PROCEDURA, ILOSC, DATA, DOKASY) VALUES "
             "(13, 1, 91, 7, 1, 1, 1, '2024-03-01', 'N')");
        // Puts code 89.00 on list A of version 3. This ties the procedure above to the conditions
        // of G1 and G2.
        Exec("INSERT INTO JGP_AOS_LPROC (WERSJA, KOD_LISTY, KOD_ICD9, RANGA_ICD9) VALUES (3, 'A', '89.00', '4')");
        // The visit has 2 procedures of list A: G1 asks for 3 and stays unmarked, G2 asks for 2
        // and is met, and G3 has no condition and is met as well.
        Grupa(1, "G1", "1;ICD9;A;3");
        Grupa(2, "G2", "1;ICD9;A;2");
        Grupa(3, "G3", "");
        obj_.FieldByName("pacjent").SetAsInteger(1);
        obj_.FieldByName("pobyt").SetAsInteger(100);
        obj_.FieldByName("wizyta").SetAsInteger(1);
        obj_.FieldByName("zaklad").SetAsInteger(5);
        obj_.FieldByName("PoczatekPobytu").SetAsDateTime(EncodeDate(2024, 3, 15));
        obj_.FieldByName("KoniecPobytu").SetAsDateTime(EncodeDate(2024, 3, 15));
        sp_ = std::make_unique<TdmSwiadczeniaPacjenta>(*system_);
        sp_->SetObjDaneWizyty(&obj_);
        sp_->SwiadczeniaPacjentaOtworz(1, 100, 5, 1);
        modul_ = std::make_unique<SwiadczeniaPacjentaObiekt>(sp_.get());
        obj_.SetQelObject("dmSwiadczeniaPacjenta", modul_.get());
    }
    // The visit object drops its pointer to the module before the services data behind that module
    // is destroyed. The interaction and system set in SetUp are global, so they are put back for
    // the next test.
    void TearDown() override
    {
        obj_.SetQelObject("dmSwiadczeniaPacjenta", nullptr);
        sp_.reset();
        SetUserInteraction(previous_);
        SetDmSystem(nullptr);
    }
    // Stores one group with the whole chain that links it to the visit: service, unit, points,
    // contract product and contract item. The joins rest on shared values: n is the service key,
    // 100 + n the product key, and kod appears both as the service symbol and as the group's
    // product code. Year 2024 and month 3 match the visit date.
    void Grupa(int n, const std::string& grupa, const std::string& warunki)
    {
        const std::string kod = "5.01.00.000000" + IntToStr(n);
        const std::string produkt = IntToStr(100 + n);
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) VALUES (?, ?, ?)",
             {Variant(n), Variant(kod), Variant("Grupa " + grupa)});
        Exec("INSERT INTO SWIADCZENIA_ZAKLADU (KLUCZ, ZAKLAD, SWIADCZENIE) VALUES (?, 5, ?)", {Variant(n), Variant(n)});
        Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, PUNKTY) VALUES (?, ?, 2024, 1, 1)",
             {Variant(n), Variant(n)});
        // The unit is given here by its symbol K1, while the other tables use its key 5.
        Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, STATUS_AKT, KOD_PROD, ZAKLAD) VALUES "
             "(?, 1, 2024, 'A', ?, 'K1')",
             {Variant(produkt), Variant(kod)});
        Exec("INSERT INTO SWIADCZENIA_PRODUKTU (SWIADCZENIE, PRODUKT) VALUES (?, ?)", {Variant(n), Variant(produkt)});
        Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, PRODUKT, WYROZNIK, MIESIAC, ANEKS, ID_PAKIETU) VALUES "
             "(?, 9, ?, 1, 3, 0, 1)",
             {Variant(n), Variant(produkt)});
        Exec("INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD) VALUES (?, 5)", {Variant(n)});
        Exec("INSERT INTO JGP_AOS_GRUPY (KOD_PROD, WERSJA, GRUPA, NAZWA, PUNKTY) VALUES (?, '3', ?, ?, ?)",
             {Variant(kod), Variant(grupa), Variant("Grupa " + grupa), Variant(10.0 * n)});
        // A condition such as "1;ICD9;A;3" becomes one row: position 1, list type ICD9, list A,
        // quantity 3. G3 passes an empty string and gets no rows.
        for (const WarunekJGP& w : WarunkiJGP(warunki))
            Exec("INSERT INTO JGP_AOS_PARAM (WERSJA, GRUPA, LP, TYP_LISTY, KOD_LISTY, ILOSC) VALUES (3, ?, ?, ?, ?, ?)",
                 {Variant(grupa), Variant(w.Lp), Variant(w.TypListy), Variant(w.KodListy), Variant(w.Ilosc)});
    }

    // Declared first and so destroyed last, because the services data keeps a pointer to it.
    VisitObject obj_;
    std::unique_ptr<TdmSwiadczeniaPacjenta> sp_;
    std::unique_ptr<SwiadczeniaPacjentaObiekt> modul_;
    // Eight prepared yes answers, so a confirmation asked on the way does not stop a test.
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>(8, true));
    std::shared_ptr<UserInteraction> previous_;
};

TEST_F(JgpDialogs, GroupsMarkedFilteredAndTakenOnce)
{
    // An ASSERT inside the callback leaves just the callback, so this flag proves to the test body
    // that the dialog really came up.
    bool seen = false;
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TjgpAOS*>(w);
        ASSERT_NE(dlg, nullptr);
        seen = true;
        EXPECT_EQ(dlg->windowTitle().toStdString(), "Jednorodne grupy pacjentów");
        EXPECT_EQ(dlg->edChoroba->text().toStdString(), "K30");
        EXPECT_EQ(dlg->mmIlosci->toPlainText().toStdString(), "Lista A  ilosc procedur 2");
        EXPECT_EQ(Column(dlg->grdGrupy, 1), (std::vector<std::string>{"G1", "G2", "G3"}));
        EXPECT_EQ(Column(dlg->grdGrupy, 0), (std::vector<std::string>{"", "+", "+"}));
        // The current row is G1, which is not marked, so it cannot be taken. The conditions box
        // checked next also describes G1.
        EXPECT_FALSE(dlg->acnOK->isEnabled());
        EXPECT_EQ(dlg->mmWarunki->toPlainText().toStdString(), "Lista A  procedur 3");
        // Filtering removes G1, the current row becomes G2, and OK turns on.
        dlg->cbTylkoDoPobrania->setChecked(true);
        EXPECT_EQ(Column(dlg->grdGrupy, 1), (std::vector<std::string>{"G2", "G3"}));
        EXPECT_TRUE(dlg->acnOK->isEnabled());
        EXPECT_TRUE(qeltest::SaveScreenshot(dlg, "jgpAOS.png"));
        dlg->btnOK->click();
    });
    FormRef<TjgpAOS> dialog;
    DialogOptions options;
    options.paramObject = &obj_;
    EXPECT_TRUE(ExecuteDialog(dialog, options));
    ASSERT_TRUE(seen);
    delete dialog.data();
    EXPECT_EQ("AOS_3", Value("SELECT WERSJA_GRUPERA FROM SWIADCZENIA_PACJENTA WHERE PACJENT = 1").AsString());
    // Service keys equal the group numbers, so 2 means that G2 was stored.
    EXPECT_EQ(2, Value("SELECT SWIADCZENIE FROM SWIADCZENIA_PACJENTA WHERE PACJENT = 1").AsInteger());

    // A second group is refused and the dialog stays open.
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TjgpAOS*>(w);
        ASSERT_NE(dlg, nullptr);
        // The filter was remembered.
        EXPECT_TRUE(dlg->cbTylkoDoPobrania->isChecked());
        // Emptied so that the message checked below can come just from this click.
        answers_->errors.clear();
        dlg->btnOK->click();
        EXPECT_TRUE(dlg->isVisible());
        ASSERT_FALSE(answers_->errors.empty());
        EXPECT_EQ(answers_->errors.back(), "Świadczenie JGP jest już zarejestrowane");
        // The filter state outlives one dialog, as checked above, so it is switched off again
        // before closing.
        dlg->cbTylkoDoPobrania->setChecked(false);
        dlg->btnCancel->click();
    });
    EXPECT_FALSE(ExecuteDialog(dialog, options));
    delete dialog.data();
    EXPECT_EQ(1, Value("SELECT COUNT(*) FROM SWIADCZENIA_PACJENTA WHERE PACJENT = 1").AsInteger());
}

TEST_F(JgpDialogs, EarlierProceduresWithinTheirDatesAreChosen)
{
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TjgpAOS_OP*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle().toStdString(), "Procedury wcześniejsze lub z innych jednostek");
        // 30 days before 2024-03-15 is 2024-02-14, since February 2024 has 29 days.
        EXPECT_EQ(FromQDate(dlg->deOd->date()), EncodeDate(2024, 2, 14));
        // The box cannot come within the last 30 days before the visit.
        dlg->deOd->setDate(ToQDate(EncodeDate(2024, 3, 1)));
        EXPECT_EQ(FromQDate(dlg->deOd->date()), EncodeDate(2024, 2, 14));
        // From 2024-02-14 on, the list holds the procedure of 2024-03-01. The visit's own
        // procedure, row 10, is not offered.
        ASSERT_EQ(dlg->lbProcedury->count(), 1);
        EXPECT_FALSE(dlg->acnOK->isEnabled());
        dlg->deOd->setDate(ToQDate(EncodeDate(2024, 1, 1)));
        // Going back to 2024-01-01 adds the procedure of 2024-02-01, which comes first in the
        // list. Checking item 0 therefore yields key 12.
        ASSERT_EQ(dlg->lbProcedury->count(), 2);
        dlg->lbProcedury->item(0)->setCheckState(Qt::Checked);
        EXPECT_TRUE(dlg->acnOK->isEnabled());
        EXPECT_TRUE(qeltest::SaveScreenshot(dlg, "jgpAOS_OP.png"));
        dlg->btnOK->click();
    });
    std::string klucze;
    // The chosen keys come back as text; a single key has no separator.
    EXPECT_TRUE(WybierzObceProcedury(obj_, false, klucze));
    EXPECT_EQ("12", klucze);
}

} // namespace
