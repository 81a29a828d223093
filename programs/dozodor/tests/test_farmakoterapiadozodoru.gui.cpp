// "Farmakoterapia" of a visit in the running office on the demonstration
// database, over the test warehouse: the form docks with the visit's day,
// a new administration carries the visit's admission time, marked batches
// are saved at once with their cost, an administration of a procedure and a
// cancelled visit allow nothing, the unit group chooses the rights tab, and
// the menu brings an open form forward for the patient again.
#include "QelActions.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dRuchPrzychodni.h"
#include "fFarmakoterapiaDozodoru.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"
#include "../../../medical/tests/support/MagazynTestowy.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

void Picture(QWidget& window, const char* name)
{
    const char* dir = std::getenv("QEL_SCREENSHOT_DIR");
    if (!dir || !*dir)
        return;
    QDir().mkpath(dir);
    EXPECT_TRUE(window.grab().save(QString(dir) + "/" + name + ".png"));
}

class FarmakoterapiaDemo : public test::DemoOfficeTest {
protected:
    void BeforeWindow() override
    {
        previousMaker_ = SetWarehouseMaker([this](TdmSystem& s) {
            auto m = std::make_unique<qel::test::MagazynTestowy>(s);
            magazyn_ = m.get();
            return m;
        });
    }
    void TearDown() override
    {
        DemoOfficeTest::TearDown();
        SetWarehouseMaker(previousMaker_);
    }
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(dmDataBase()->Connection(), TransactionOptions{TransactionMode::ReadOnly});
        Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v;
    }
    // The demo patient's new visit, admitted today at 14:20, and three
    // batches in the office's kit.
    void Wizyta()
    {
        window->ActionList()->UpdateFormState(true, false);
        window->PolePesel()->setFocus();
        window->PolePesel()->setText("56071412365");
        QTest::keyClick(window->PolePesel(), Qt::Key_Return);
        ASSERT_GT(obj->Pacjent(), 0) << Errors();
        UtworzZapiszWizyte();
        przyjecie_ = DateOf(Now()) + (14 * 60 + 20) / 1440.0;
        TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
        rp.Edit();
        rp.FieldByName("PRZ_DATA").SetAsDateTime(przyjecie_);
        rp.Post();
        rp.MergeChangeLog();
        const std::int64_t kit = obj->IntOf("Dozodor");
        Exec("INSERT INTO PRODUKTY (KLUCZ, NAZWA_HANDLOWA) VALUES (9001, 'Ketonal')");
        for (auto [klucz, cena] : {std::pair{9011, 2.5}, std::pair{9012, 3.0}, std::pair{9013, 1.75}})
            Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, SERIA, ILOSC, CENA) VALUES (?, ?, 9001, 'S1', 10, ?)",
                 {Variant(klucz), Variant(kit), Variant(cena)});
    }
    TfrmFarmakoterapiaDozodoru* Farmakoterapia()
    {
        window->ActionList()->UpdateFormState(true, false);
        EXPECT_TRUE(window->Akcja("actFarmakoterapia")->Execute()) << Errors();
        QApplication::processEvents();
        return qobject_cast<TfrmFarmakoterapiaDozodoru*>(window->DockPageControl()->currentWidget());
    }
    bool Wlaczona(TfrmFarmakoterapiaDozodoru* f, TQelAction* a)
    {
        f->UpdateFormState();
        return a->QelActionActive();
    }
    TDateTime przyjecie_ = 0;
    WarehouseMaker previousMaker_;
    qel::test::MagazynTestowy* magazyn_ = nullptr;
};

} // namespace

TEST_F(FarmakoterapiaDemo, TheVisitsAdministrationsAreRecordedFromTheOfficesKit)
{
    ASSERT_NO_FATAL_FAILURE(Wizyta());
    TfrmFarmakoterapiaDozodoru* f = Farmakoterapia();
    ASSERT_NE(f, nullptr) << Errors();
    QTabWidget* strony = window->DockPageControl();
    EXPECT_EQ(strony->tabText(strony->indexOf(f)).toStdString(), "Farmakoterapia");
    ASSERT_NE(magazyn_, nullptr) << "the form works over the installed warehouse";
    EXPECT_EQ(f->Dane()->DataPodania(), DateOf(przyjecie_));
    for (TQelAction* a : {f->actOMSzukaj, f->actOMWyczysc, f->actOMDrukuj})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();

    ASSERT_TRUE(Wlaczona(f, f->actOMNowy)) << Errors();
    auto* nowe = f->findChild<QToolButton*>("btnOMNowy");
    ASSERT_NE(nowe, nullptr);
    EXPECT_EQ(nowe->text().toStdString(), "Nowe");
    nowe->click();
    TQelClientDataSet& h = f->Dane()->dmHistoriaFarmakoterapii().Historia;
    ASSERT_FALSE(h.IsEmpty()) << Errors();
    const std::int64_t podanie = h.FieldByName("KLUCZ").AsInteger();
    EXPECT_EQ(Value("SELECT DATA FROM HISTORIA WHERE KLUCZ = ?", {Variant(podanie)}).AsDateTime(), przyjecie_);
    EXPECT_EQ(Value("SELECT RODZAJ FROM HISTORIA WHERE KLUCZ = ?", {Variant(podanie)}).AsString(), "L");

    magazyn_->Zaznaczone = {9011, 9012, 9013};
    ASSERT_TRUE(Wlaczona(f, f->actPONowa)) << Errors();
    f->actPONowa->trigger();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE HISTORIA = ? AND ILOSC_DAWEK = 1",
                    {Variant(podanie)}).AsInteger(),
              3) << Errors();
    EXPECT_DOUBLE_EQ(Value("SELECT KOSZT FROM HISTORIA WHERE KLUCZ = ?", {Variant(podanie)}).AsFloat(), 7.25);
    EXPECT_EQ(magazyn_->Wybory.back().Magazyn, obj->IntOf("Dozodor"));
    EXPECT_TRUE(magazyn_->Wybory.back().WielePozycji);
    Picture(*window, "frmFarmakoterapiaDozodoru");

    // With items the administration is not deletable, its date not editable.
    f->UpdateFormState();
    EXPECT_FALSE(Wlaczona(f, f->actOMUsun));
    EXPECT_FALSE(Wlaczona(f, f->actOMDataCanEdit));
    EXPECT_TRUE(Wlaczona(f, f->actPOUsun));

    // The context menu offers the form's actions under its own captions.
    std::vector<std::string> menu;
    for (QAction* a : f->MenuKontekstowe()->actions())
        menu.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    EXPECT_EQ(menu, (std::vector<std::string>{"Nowy dokument podania leków", "Zapisz zmiany dokumentu",
                                              "Anuluj zmiany dokumentu", "Usuń dokument", "-", "Nowa pozycja",
                                              "Zapisz zmiany", "Anuluj zmiany", "Usuń pozycję", "-",
                                              "Opis produktu z bazy Pharmindex"}));

    // The menu again: the same form, for the patient, brought forward.
    strony->setCurrentIndex(0);
    EXPECT_EQ(Farmakoterapia(), f);
    EXPECT_EQ(f->FZakladOrg, obj->IntOf("Dozodor"));
}

TEST_F(FarmakoterapiaDemo, AnAdministrationOfAProcedureAndACancelledVisitAllowNoChange)
{
    ASSERT_NO_FATAL_FAILURE(Wizyta());
    TfrmFarmakoterapiaDozodoru* f = Farmakoterapia();
    ASSERT_NE(f, nullptr) << Errors();
    ASSERT_TRUE(Wlaczona(f, f->actOMNowy));
    f->actOMNowy->trigger();
    TQelClientDataSet& h = f->Dane()->dmHistoriaFarmakoterapii().Historia;
    ASSERT_FALSE(h.IsEmpty()) << Errors();
    EXPECT_TRUE(Wlaczona(f, f->actOMUsun)) << "an administration without items can be deleted";
    EXPECT_TRUE(Wlaczona(f, f->actOMDataCanEdit));

    const std::vector<TQelAction*> zmiany{f->actOMUsun, f->actPONowa, f->actOMCanEdit, f->actOMDataCanEdit};
    h.Edit();
    h.FieldByName("PROCEDURA").SetAsInteger(5);
    h.Post();
    h.MergeChangeLog();
    for (TQelAction* a : zmiany)
        EXPECT_FALSE(Wlaczona(f, a)) << "with a procedure: " << a->objectName().toStdString();
    EXPECT_TRUE(f->GetFormState("OPERACJA"));
    h.Edit();
    h.FieldByName("PROCEDURA").SetAsInteger(0);
    h.Post();
    h.MergeChangeLog();
    EXPECT_TRUE(Wlaczona(f, f->actPONowa));

    obj->WizytaAnulowana = true;
    for (TQelAction* a : {f->actOMNowy, f->actOMUsun, f->actPONowa, f->actOMCanEdit, f->actOMDataCanEdit})
        EXPECT_FALSE(Wlaczona(f, a)) << "cancelled visit: " << a->objectName().toStdString();
    obj->WizytaAnulowana = false;
}

TEST_F(FarmakoterapiaDemo, TheUnitGroupChoosesTheRightsTab)
{
    TfrmFarmakoterapiaDozodoru f;
    const auto& p = f.ActionList()->Params();
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "ZAKLADKA"), "DOZODORY");
    EXPECT_EQ(p.ReadAsString("USERRIGHTS", "TYPDOTYCZY"), "P");
    struct Case {
        const char* grupa;
        const char* zakladka;
    };
    for (const Case& c : {Case{"D", "DIAGNOSTYKA"}, Case{"Z", "ZUZUZED"}, Case{"O", "ODDZIALY"}, Case{"X", "ODDZIALY"},
                          Case{"P", "DOZODORY"}}) {
        f.SetGrupaZakladu(c.grupa);
        EXPECT_EQ(p.ReadAsString("USERRIGHTS", "ZAKLADKA"), c.zakladka) << c.grupa;
        EXPECT_EQ(p.ReadAsString("USERRIGHTS", "TYPDOTYCZY"), c.grupa);
        EXPECT_EQ(f.GrupaZakladu(), c.grupa);
    }
}
