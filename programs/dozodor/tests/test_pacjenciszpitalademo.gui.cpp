// The hospital patients in the office on the demonstration database, through
// the real program: "Pacjent szpitala" lists the demo's current ward stay
// from the hospital movement module and makes the chosen patient current;
// the history browser then shows that patient's ward stays with their memo.
#include "HistoriaPacjenta.h"
#include "QelForms.h"
#include "UpdaterDemo.h"
#include "WykazRuchuOddzialowego.h"
#include "dPacjenci.h"
#include "fHistoriaPacjenta.h"
#include "prgDozodor.h"
#include "sPobytyStatystyki.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QAction>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

class PacjenciSzpitalaDemo : public test::DemoOfficeTest {};

TEST_F(PacjenciSzpitalaDemo, LookUpListsTheWardStaysAndTheHistoryShowsThem)
{
    std::vector<std::string> wiersze;
    std::string blad;
    qeltest::WhenModal([&](QWidget* w) {
        auto* sk = qobject_cast<TskPobytyStatystyki*>(w);
        if (!sk) {
            blad = "not the look-up";
            return;
        }
        TQelClientDataSet* ds = sk->DataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            wiersze.push_back(ds->FieldByName("NazwImie").AsString() + "|" + ds->FieldByName("PESEL").AsString() +
                              "|" + ds->FieldByName("NAZWA").AsString() + "|" +
                              ds->FieldByName("KsiegaSzpitala").AsString() + "|" +
                              ds->FieldByName("OpisStanu").AsString());
        sk->resize(900, 400);
        qeltest::SaveScreenshot(sk, "skPobytyStatystyki.png");
        ds->First();
        sk->Pobierz();
    });
    window->ActionList()->UpdateFormState(true, false);
    QAction* akcja = window->findChild<QAction*>("actPacjentSzpitala");
    ASSERT_NE(akcja, nullptr);
    akcja->trigger();
    ASSERT_EQ(blad, "");
    // The demo holds one current ward stay, its state in the demo's words.
    const std::string pesel = "73030381249";
    EXPECT_EQ(wiersze, (std::vector<std::string>{"Mazur Katarzyna|" + pesel +
                                                 "|Oddział chorób wewnętrznych|57/2026|Na oddziale"}))
        << (interaction->errors.empty() ? "" : interaction->errors.back());
    EXPECT_EQ(obj->dmPacjenci().Pacjenci.FieldByName("PESEL").AsString(), pesel);

    window->ActionList()->UpdateFormState(true, true);
    window->findChild<QAction*>("actHistoria")->trigger();
    auto* f = qobject_cast<TfrmHistoriaPacjenta*>(window->FHistoriaPacjenta.data());
    ASSERT_NE(f, nullptr) << (interaction->errors.empty() ? "" : interaction->errors.back());
    EXPECT_TRUE(f->lblOddzialy->isHidden()) << f->lblOddzialy->text().toStdString();
    TQelClientDataSet& oddzialy = f->Dane().dmRuchSzpitalny().WykazRuchuOddzialowego();
    ASSERT_TRUE(oddzialy.Active());
    EXPECT_EQ(oddzialy.RecordCount(), 1);
    EXPECT_EQ(oddzialy.FieldByName("PESEL").AsString(), pesel);
    EXPECT_EQ(f->Dane().dmRuchSzpitalny().RuchOddzialowyMemo().FieldByName("AlergieLeki").AsString(), "Penicylina");
    f->close();
}

} // namespace
