// "Farmakoterapia" of a visit in the running office on the demonstration
// database, over the warehouse (a receipt brings three batches into the
// office's kit; the drugs are marked in "Wybór stanu"): the form docks with the visit's day,
// a new administration carries the visit's admission time, marked batches
// are saved at once with their cost, an administration of a procedure and a
// cancelled visit allow nothing, the unit group chooses the rights tab, the
// menu brings an open form forward for the patient again, and the kit's
// posted day takes no new administration.
#include "QelActions.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelForms.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dRuchPrzychodni.h"
#include "fFarmakoterapiaDozodoru.h"
#include "oFinanse.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "QelDBGrid.h"
#include "dSystem.h"
#include "sStanyMagazynowe.h"
#include "support/ApteczkaTestowa.h"
#include "support/QtTestApp.h"
#include "support/WindowTestHelpers.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace qel;

namespace {

using qel::test::Picture;

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

class FarmakoterapiaDemo : public test::DemoOfficeTest {
protected:
    // The demo patient's new visit, admitted at 14:20 of the day (today
    // when none is given), and three batches in the office's kit.
    void Wizyta(TDateTime dzien = 0)
    {
        window->ActionList()->UpdateFormState(true, false);
        window->PolePesel()->setFocus();
        SzukajPesel("56071412365");
        ASSERT_GT(obj->Pacjent(), 0) << Errors();
        UtworzZapiszWizyte();
        przyjecie_ = (dzien > 0 ? dzien : DateOf(Now())) + (14 * 60 + 20) / 1440.0;
        TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
        rp.Edit();
        rp.FieldByName("PRZ_DATA").SetAsDateTime(przyjecie_);
        // The eWUŚ answer of another day describes that day.
        if (dzien > 0 && Trim(rp.FieldByName("DOK_UBEZP_TYP_DOKUM").AsString()) == "W")
            for (const char* pole : {"DOK_UBEZP_POCZATEK", "DOK_UBEZP_KONIEC"})
                rp.FieldByName(pole).SetAsDateTime(dzien);
        rp.Post();
        rp.MergeChangeLog();
        const std::int64_t kit = obj->IntOf("Dozodor");
        qel::test::ApteczkaTestowa apteczka(
            *dmSystem(), [this](const std::string& sql, const std::vector<Variant>& p) { Exec(sql, p); }, kit);
        apteczka.Produkt(9001, "Ketonal");
        for (std::int64_t klucz : {9011, 9012, 9013})
            apteczka.Partia(klucz, 9001, "S" + std::to_string(klucz), DateOf(Now()) + 400);
        apteczka.Przyjecie(DateOf(Now()) - 1, {{9011, "10", "2.5"}, {9012, "10", "3"}, {9013, "10", "1.75"}});
    }
    // The next "Wybór stanu" marks the batches and hands them over; its
    // warehouse and multi-selection argument kept.
    void MarkBatches(std::vector<std::int64_t> klucze)
    {
        qeltest::WhenModal([this, klucze](QWidget* w) {
            auto* look = qobject_cast<TskStanyMagazynowe*>(w);
            ASSERT_NE(look, nullptr);
            magazynWyboru_ = look->ArgsAsInteger(1);
            wielePozycji_ = look->ArgsAsBoolean(5);
            TQelClientDataSet& list = *look->DataSet();
            QItemSelectionModel* sel = look->DataGrid()->selectionModel();
            sel->clearSelection();
            serieWyboru_.clear();
            for (int row = 0; row < list.RecordCount(); ++row) {
                list.SetRecNo(row + 1);
                serieWyboru_.push_back(Trim(list.FieldByName("SERIA").AsString()));
                if (std::find(klucze.begin(), klucze.end(), list.FieldByName("KLUCZ").AsInteger()) != klucze.end())
                    sel->select(look->DataGrid()->model()->index(row, 0),
                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
            look->actPobierz->trigger();
        });
    }
    TfrmFarmakoterapiaDozodoru* Farmakoterapia()
    {
        window->ActionList()->UpdateFormState(true, false);
        EXPECT_TRUE(window->Akcja("actFarmakoterapia")->Execute()) << Errors();
        QApplication::processEvents();
        return qobject_cast<TfrmFarmakoterapiaDozodoru*>(window->DockPageControl()->currentWidget());
    }
    bool Wlaczona(TfrmFarmakoterapiaDozodoru* f, TQelCustomAction* a)
    {
        f->UpdateFormState();
        return a->QelActionActive();
    }
    TDateTime przyjecie_ = 0;
    std::int64_t magazynWyboru_ = 0;
    bool wielePozycji_ = false;
    std::vector<std::string> serieWyboru_;
};

} // namespace

TEST_F(FarmakoterapiaDemo, TheVisitsAdministrationsAreRecordedFromTheOfficesKit)
{
    ASSERT_NO_FATAL_FAILURE(Wizyta());
    TfrmFarmakoterapiaDozodoru* f = Farmakoterapia();
    ASSERT_NE(f, nullptr) << Errors();
    QTabWidget* strony = window->DockPageControl();
    EXPECT_EQ(strony->tabText(strony->indexOf(f)).toStdString(), "Farmakoterapia");
    EXPECT_EQ(f->Dane()->DataPodania(), DateOf(przyjecie_));
    // On the accounting documents template, over the visit's finance context,
    // whose accounting module the warehouse documents are given.
    TfrmDokumentyKsiegoweTemplate* ksiegowe = f;
    EXPECT_NE(ksiegowe->dmDokumentyKsiegowe(), nullptr);
    EXPECT_EQ(ksiegowe->objFinanse(), dynamic_cast<TobjFinanse*>(f->ParamObject()));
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

    MarkBatches({9011, 9012, 9013});
    ASSERT_TRUE(Wlaczona(f, f->actPONowa)) << Errors();
    f->actPONowa->trigger();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE HISTORIA = ? AND ILOSC_DAWEK = 1",
                    {Variant(podanie)}).AsInteger(),
              3) << Errors();
    EXPECT_DOUBLE_EQ(Value("SELECT KOSZT FROM HISTORIA WHERE KLUCZ = ?", {Variant(podanie)}).AsFloat(), 7.25);
    EXPECT_EQ(magazynWyboru_, obj->IntOf("Dozodor"));
    EXPECT_TRUE(wielePozycji_);
    // The look-up lists the kit's stock: the demo's receipt (less what its
    // administration took) and the three batches brought in here.
    std::sort(serieWyboru_.begin(), serieWyboru_.end());
    EXPECT_EQ(serieWyboru_, (std::vector<std::string>{"A2401", "A2402", "K2401", "K2402", "P2401", "P2402", "S9011",
                                                      "S9012", "S9013"}));
    for (std::int64_t klucz : {9011, 9012, 9013})
        EXPECT_DOUBLE_EQ(Value("SELECT ILOSC FROM WMAGAZYNIE WHERE KLUCZ = ?", {Variant(klucz)}).AsFloat(), 9)
            << "one dose taken from batch " << klucz;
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

    const std::vector<TQelCustomAction*> zmiany{f->actOMUsun, f->actPONowa, f->actOMCanEdit, f->actOMDataCanEdit};
    h.Edit();
    h.FieldByName("PROCEDURA").SetAsInteger(5);
    h.Post();
    h.MergeChangeLog();
    for (TQelCustomAction* a : zmiany)
        EXPECT_FALSE(Wlaczona(f, a)) << "with a procedure: " << a->objectName().toStdString();
    EXPECT_TRUE(f->GetFormState("OPERACJA"));
    h.Edit();
    h.FieldByName("PROCEDURA").SetAsInteger(0);
    h.Post();
    h.MergeChangeLog();
    EXPECT_TRUE(Wlaczona(f, f->actPONowa));

    obj->WizytaAnulowana = true;
    for (TQelCustomAction* a : std::vector<TQelCustomAction*>{f->actOMNowy, f->actOMUsun, f->actPONowa, f->actOMCanEdit,
                                                             f->actOMDataCanEdit})
        EXPECT_FALSE(Wlaczona(f, a)) << "cancelled visit: " << a->objectName().toStdString();
    obj->WizytaAnulowana = false;
}

// The day the demo's kit document was posted: the tab says so, offers no
// new administration, and the day's issue document takes no new drug.
TEST_F(FarmakoterapiaDemo, ThePostedDayOfTheKitTakesNoNewDrug)
{
    const TDateTime dzien = DateOf(Value("SELECT FIRST 1 O.DATA_WYST FROM OBROTYMAGAZYNU O JOIN DOKUMENTYKSIEGOWE D "
                                         "ON D.ORYGINAL = O.KLUCZ AND D.TYP = 'E' WHERE O.TYP_DOKUM = 'RW' AND "
                                         "O.PODTYP_DOKUM = 'PLP'")
                                       .AsDateTime());
    ASSERT_GT(dzien, 0) << "the demo posts its kit's day";
    ASSERT_NO_FATAL_FAILURE(Wizyta(dzien));
    TfrmFarmakoterapiaDozodoru* f = Farmakoterapia();
    ASSERT_NE(f, nullptr) << Errors();
    EXPECT_EQ(f->Dane()->DataPodania(), dzien);
    EXPECT_EQ(f->TekstStatusu().toStdString(), "Dokument apteczki jest zadekretowany");
    auto* nowe = f->findChild<QToolButton*>("btnOMNowy");
    ASSERT_NE(nowe, nullptr);
    f->UpdateFormState();
    EXPECT_FALSE(nowe->isEnabled());
    EXPECT_FALSE(Wlaczona(f, f->actPONowa));
    std::string blad;
    try {
        f->Dane()->DokumentFarmakoterapii(obj->IntOf("Dozodor"), dzien);
    } catch (const std::exception& e) {
        blad = e.what();
    }
    EXPECT_EQ(blad, "Dokument rozchodowy jest już zadekretowany");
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
