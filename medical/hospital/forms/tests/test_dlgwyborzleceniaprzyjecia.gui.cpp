// The choice of a waiting admission order driven offscreen over a database
// made by the updater's scripts: the patient, the prompt, the orders with
// their three columns, OK keeping the order under the cursor and Cancel
// taking none; the admission room opening the patient through it.
#include "support/QtTestApp.h"

#include "QelDBGrid.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "dlgWyborZleceniaPrzyjecia.h"
#include "oSzpitala.h"
#include "support/CzasTestow.h"
#include "support/RegisterDatabaseTest.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qel;
using qel::test::At;

namespace {

// One patient with two waiting orders for two different wards, and an admission room object
// standing ready to take him in. The tests either build the dialog over that object themselves or
// let the object open it.
class WyborZlecenia : public qel::test::RegisterDatabaseTest {
protected:
  void SetUp() override {
    RegisterDatabaseTest::SetUp();
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC, "
         "ADRMIEJSCOWOSC, ADRULICA, ADRDOM) VALUES (1, "
         "'Kowalski', "
         "'Jan', '80010112357', 'M', 'Kraków', 'Długa', '1')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (42, 'Oddział "
         "wewnętrzny', 'O')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (43, 'Oddział "
         "chirurgiczny', 'O')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (40, 'Izba "
         "przyjęć', 'I', ?)",
         {Variant(
             std::string("[Domyslne]\r\nAutomatyczneUtworzenieWizyty=T\r\n"))});
    // Order 901 is for ward 42 on 3 March and 902 for ward 43 on 9 March. Key and date rise
    // together, and the wards differ so that the third column tells the rows apart.
    for (const auto &[klucz, oddzial, naKiedy] :
         std::vector<std::tuple<int, int, TDateTime>>{
             {901, 42, At(2026, 3, 3, 8)}, {902, 43, At(2026, 3, 9, 8)}})
      Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, ZLC_ZAKLAD, "
           "WYK_ZAKLAD, DATA, NA_KIEDY) VALUES (?, 1, "
           "'C', 'D', 12, ?, ?, ?)",
           {Variant(klucz), Variant(oddzial),
            Variant::FromDateTime(At(2026, 2, 20, 9)),
            Variant::FromDateTime(naKiedy)});
    KontekstWizyty k;
    k.Variables = &variables_;
    // The clock is fixed at 10:00 on 2 March 2026, one day before the first order is due, so the
    // result does not depend on the day the tests are run.
    k.Zegar = [] { return At(2026, 3, 2, 10); };
    obj_ = std::make_unique<TobjSzpitala>(*system_, k);
    obj_->SetState("IZBAPRZYJEC");
    obj_->FieldByName("IzbaPrzyjec").SetAsInteger(40);
    obj_->FieldByName("OsobaPrzyjmujaca").SetAsInteger(5);
    obj_->SetZaklad(40);
    obj_->FDataPobytu = At(2026, 3, 2, 10);
    obj_->dmPacjenci().PacjenciOtworz(1);
    // Connects the dialog to the object. The OK and Cancel test needs this, since there the dialog
    // is opened from inside PacjentIzbyPrzyjec and not by the test.
    PodlaczWyborZleceniaPrzyjecia(*obj_);
  }
  void TearDown() override {
    obj_.reset();
    RegisterDatabaseTest::TearDown();
  }

  // The object gets the address of variables_ through the context, so this member is declared
  // first and outlives obj_.
  TQelParamList variables_;
  std::unique_ptr<TobjSzpitala> obj_;
};

TEST_F(WyborZlecenia, ShowsThePatientThePromptAndTheOrders) {
  // Of the two orders the call settles on 902, which has both the later date and the higher key.
  // It comes before the dialogs, which are given nothing but obj_ to read from.
  ASSERT_EQ(obj_->ZleceniePrzyjecia(1, 0, 0), 902);
  const std::string pacjent =
      TrimmedText(obj_->dmPacjenci().Pacjenci, "NazwImieAdres");
  ASSERT_FALSE(pacjent.empty());
  struct Przypadek {
    std::string argument, pytanie;
  };
  // Without an argument the dialog shows its own prompt, in which the two spaces after "oznacza"
  // belong to the expected text. With an argument, that text replaces the prompt.
  for (const Przypadek &p :
       {Przypadek{"", "Pacjent oczekuje na przyjęcie do szpitala, akceptacja "
                      "oznacza  realizację zlecenia"},
        Przypadek{"Czy przyjąć na oddział ?", "Czy przyjąć na oddział ?"}}) {
    SCOPED_TRACE(p.pytanie);
    TdlgWyborZleceniaPrzyjecia dlg;
    // An empty text is not passed on at all, so the first case tests a missing argument and not an
    // empty one.
    if (!p.argument.empty())
      dlg.SetArguments({Arg(p.argument)});
    dlg.ParamObject = obj_.get();
    dlg.Install();
    EXPECT_EQ(dlg.windowTitle(), QString("Wybór zlecenia przyjęcia"));
    EXPECT_EQ(dlg.lbPacjent->text(), QString::fromStdString(pacjent));
    EXPECT_EQ(dlg.lbPytanie->text(), QString::fromStdString(p.pytanie));
    TQelGridModel &m = dlg.grdZlecenia->Model();
    ASSERT_EQ(m.columnCount(), 3);
    std::vector<std::string> tytuly, oddzialy;
    for (int c = 0; c < 3; ++c)
      tytuly.push_back(
          m.headerData(c, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(tytuly,
              (std::vector<std::string>{"Z dnia", "Na kiedy", "Na oddział"}));
    // The count is asserted before the loop reads rows 0 and 1. The order due on 3 March comes
    // first, so ward 42 stands above ward 43.
    ASSERT_EQ(m.rowCount(), 2);
    for (int r = 0; r < 2; ++r)
      oddzialy.push_back(m.DisplayText(r, 2));
    EXPECT_EQ(oddzialy, (std::vector<std::string>{"Oddział wewnętrzny",
                                                  "Oddział chirurgiczny"}));
    // Read-only: no cell opens an editor.
    EXPECT_EQ(dlg.grdZlecenia->editTriggers(),
              QAbstractItemView::NoEditTriggers);
  }
}

TEST_F(WyborZlecenia, OkKeepsTheOrderUnderTheCursorAndCancelTakesNone) {
  struct Przypadek {
    const char *nazwa;
    bool ok;
    // The new stay's ZGL_PLAN|ZGL_TRYB and the order the module is on.
    std::string pobyt;
    // The key of the chosen order, or 0 when none was taken.
    std::int64_t zlecenie;
  };
  for (const Przypadek &p :
       {Przypadek{"OK on the first order", true, "T|6", 901},
        Przypadek{"Cancel", false, "N|3", 0}}) {
    SCOPED_TRACE(p.nazwa);
    bool pokazany = false;
    qeltest::WhenModal([&](QWidget *w) {
      auto *dlg = qobject_cast<TdlgWyborZleceniaPrzyjecia *>(w);
      ASSERT_NE(dlg, nullptr);
      pokazany = true;
      // Row 0 is selected in both cases. With OK this gives 901, although a direct call of
      // ZleceniePrzyjecia settles on 902, so the cursor decides. With Cancel it shows that a
      // selected row alone is not taken.
      dlg->grdZlecenia->selectRow(0);
      (p.ok ? dlg->btnOK : dlg->btnCancel)->click();
    });
    obj_->PacjentIzbyPrzyjec(1, 0);
    EXPECT_TRUE(pokazany);
    TQelClientDataSet &pb = obj_->dmPobyty().Pobyty;
    EXPECT_EQ(TrimmedText(pb, "ZGL_PLAN") + "|" + TrimmedText(pb, "ZGL_TRYB"),
              p.pobyt);
    EXPECT_EQ(obj_->ZleceniePrzyjeciaModul().KluczZlecenia(), p.zlecenie);
    // Both cases share obj_ and the database, so the movement begun by the first is dropped and
    // everything closed before the second asks for the same patient again.
    obj_->AnulujRuchSzpitalny();
    obj_->ZamknijWszystko();
  }
}

// The dialog is displayed with show(), which does not block, so no modal handler is needed here.
TEST_F(WyborZlecenia, Screenshot) {
  obj_->ZleceniePrzyjecia(1, 0, 0);
  TdlgWyborZleceniaPrzyjecia dlg;
  dlg.ParamObject = obj_.get();
  dlg.Install();
  dlg.show();
  EXPECT_TRUE(qeltest::SaveScreenshot(&dlg, "dlgWyborZleceniaPrzyjecia.png"));
}

} // namespace
