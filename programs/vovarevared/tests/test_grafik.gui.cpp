// The desk's schedule board as a receptionist uses it: docked by the unit
// choice, the week of the family practice's duties per person, a duty
// clicked, the week moved, the booking dialog on the duty and the board
// reloaded after it, the states of the patient's orders, the move of an
// order to a colleague's duty, the booking outside the time table with the
// order form cancelled, and the fill of such a booking by unit group and
// payer.
#include "GrafikPrzychodni.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelWorkDayDiagram.h"
#include "dGrafiki.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dZlecenia.h"
#include "dlgZleceniePrzyjecia.h"
#include "fGrafikPracyPrzychodni.h"
#include "rGrafikPracyPrzychodni.h"
#include "support/BoardWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;
using qel::test::Board;
using qel::test::OdpowiedzNaZajety;
using qel::test::Ts;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

TEST_F(Board, TheUnitChoiceDocksTheBoardWithTheWeekOfDuties)
{
    Login();
    EXPECT_EQ(board->windowTitle().toStdString(), "Grafik pracy przychodni");
    EXPECT_EQ(board->FZakladOrg, 12);
    DriverOkien b(board);
    for (const char* c : {"Rodzaj dozodoru", "Lek. / Piel.", "Diagnostyka", "Zabiegowe", "< tydzień", "tydzień >",
                          "Zlecenia pacjenta", "Bieżące", "Do realizacji", "Nie zrealizowane",
                          "Rezerwa", "Skierowania z P1", "Z dnia", "Na kiedy", "Nr", "NFZ", "Ap-kolce", "Wpłata",
                          "Gdzie", "Do kogo", "Typ wizyty", "Choroba", "Płatnik", "Skierowanie", "Wystawione"})
        EXPECT_TRUE(b.Find(QString::fromUtf8(c))) << c;
    EXPECT_FALSE(b.Find("w Znanym Lekarzu"));
    EXPECT_TRUE(qeltest::OffScreen(window.get()).isEmpty())
        << qeltest::OffScreen(window.get()).join("; ").toStdString();
    EXPECT_EQ(Columns(), (std::vector<std::string>{"Lekarz Jan", "Pielęgniarka Ewa"}));
    EXPECT_EQ(board->findChild<QLabel*>("pnlTydzien")->text().toStdString(), OpisTygodniaTablicy(poniedzialek));
    // The day window: 08:00 to 15:00 from 07:55, 7 hours + 3.
    EXPECT_EQ(std::vector<int>({Wdd()->Data().StartMinuteOfDay, Wdd()->Data().MinutesPerDay}),
              std::vector<int>({475, 600}));
    EXPECT_FALSE(b.Find("Uwagi lekarza"));   // no duty selected yet

    ClickDay(1, 10 * 60 + 20);
    ASSERT_NE(board->Ramka()->WybranyDyzur(), nullptr);
    EXPECT_EQ(board->Ramka()->WybranyDyzur()->klucz, 1);
    EXPECT_EQ(obj->DyzurLekPiel, board->Ramka()->WybranyDyzur());
    EXPECT_EQ(board->findChild<QLabel*>("pnlDyzur")->text().toStdString(),
              "  " + FormatDateTime("dd-mm-yyyy, dddd", dzien) + " (Poradnia rodzinna - Porada  08:00 - 12:00)");
    // The doctor's messages for the registration, beside the board.
    ASSERT_TRUE(b.Click("Uwagi lekarza"));
    TqelForm* uwagi = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("Komunikaty dla rejestracji"))
            uwagi = qobject_cast<TqelForm*>(w);
    ASSERT_NE(uwagi, nullptr);
    EXPECT_EQ(uwagi->ArgsAsInteger(0), 701);
    EXPECT_EQ(uwagi->ArgsAsString(1), "Lekarz Jan");
    TqelForm::CloseExternally(uwagi);
    EXPECT_TRUE(Enabled("actOpisDyzuru"));
    EXPECT_FALSE(Enabled("actPozaHarmonogramem"));   // no patient
    EXPECT_FALSE(Enabled("actWykazZlecen"));         // nobody booked
    // A click beside the duties: the time of the click, no duty.
    ClickDay(2, 9 * 60 + 50);
    EXPECT_EQ(board->Ramka()->WybranyDyzur(), nullptr);
    EXPECT_EQ(board->findChild<QLabel*>("pnlDyzur")->text().toStdString(),
              "  " + FormatDateTime("dd-mm-yyyy 10:00, dddd", dzien));
    EXPECT_FALSE(Enabled("actOpisDyzuru"));

    // The week forward and back, never before today.
    ASSERT_TRUE(b.Click("tydzień >"));
    EXPECT_EQ(board->Ramka()->StartOfWeek(), poniedzialek + 7);
    EXPECT_TRUE(Columns().empty());
    ASSERT_TRUE(b.Click("< tydzień"));
    ASSERT_TRUE(b.Click("< tydzień"));
    EXPECT_EQ(board->Ramka()->StartOfWeek(), poniedzialek);
    EXPECT_EQ(Columns().size(), 2u);

    // The diagnostics group has no duties.
    ASSERT_TRUE(b.Click("Diagnostyka"));
    EXPECT_EQ(obj->TextOf("GrupaZakladowGrafiku"), "D");
    EXPECT_TRUE(Columns().empty());
}

TEST_F(Board, TheBookingDialogRunsOnTheDutyAndTheWeekIsReadAgain)
{
    Login();
    Patient();
    ClickDay(1, 9 * 60);
    ASSERT_TRUE(Enabled("actOpisDyzuru"));
    TDutyData* przed = board->Ramka()->WybranyDyzur();
    std::string tytul, typ;
    qeltest::WhenModal([&](QWidget* w) {
        tytul = w->windowTitle().toStdString();
        typ = obj->TextOf("TypZleceniaGrafiku");
        w->close();
    });
    ASSERT_TRUE(d.ContextMenu("Lekarz Jan", "Opis dyżuru / rezerwacja") ||
                board->Akcja("actOpisDyzuru")->Execute());
    EXPECT_EQ(tytul, "Zlecenie przyjęcia do dozodoru - rezerwacja terminów");
    EXPECT_EQ(typ, "R");
    // Read again: no duty stays selected, the duties are new objects.
    EXPECT_EQ(board->Ramka()->WybranyDyzur(), nullptr);
    EXPECT_EQ(obj->DyzurLekPiel, nullptr);
    EXPECT_EQ(Columns().size(), 2u);
    (void)przed;
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.back();
}

TEST_F(Board, TheStatesAndTheMoveOfThePatientsOrders)
{
    Order(801, "D", Today() - 1);
    Order(802, "E", Today() - 1);
    Order(803, "R", dzien + 9 / 24.0);
    Order(804, "D", dzien + 10 / 24.0, 1, 703);   // to a doctor without a duty this week
    Login();
    Patient();
    TQelClientDataSet& z = obj->dmZlecenia().Zlecenia;
    ASSERT_TRUE(z.Active());
    struct P {
        int klucz;
        bool przeniesienie;
    };
    for (const P& p : {P{801, false}, P{802, true}, P{803, false}, P{804, true}}) {
        ASSERT_TRUE(z.Locate("KLUCZ", {Variant(p.klucz)})) << p.klucz;
        board->OdswiezStany();
        EXPECT_EQ(Enabled("actPrzeniesZlecenie"), p.przeniesienie) << p.klucz;
        EXPECT_TRUE(Enabled("actOpisZlecenia")) << p.klucz;
    }
    // The order of a doctor without a duty goes to the colleague's duty of
    // the unit, after the message; the booking dialog moves it ("P").
    std::string typ;
    std::int64_t dyzurDialogu = 0;
    qeltest::WhenModal([&](QWidget* w) {
        typ = obj->TextOf("TypZleceniaGrafiku");
        dyzurDialogu = obj->DyzurLekPiel ? obj->DyzurLekPiel->klucz : 0;
        w->close();
    });
    ASSERT_TRUE(z.Locate("KLUCZ", {Variant(804)}));
    board->OdswiezStany();
    ASSERT_TRUE(board->Akcja("actPrzeniesZlecenie")->Execute());
    EXPECT_EQ(interaction->infos, (std::vector<std::string>{"W bieżącym grafiku brak odpowiedniego dyżuru\n\r"
                                                            "Pobrano dane dla innej osoby"}));
    EXPECT_EQ(typ, "P");
    EXPECT_EQ(dyzurDialogu, 1);
    EXPECT_EQ(obj->IntOf("PrzenoszoneZlecenie"), 804);

    // The order being edited stops every action at the guard.
    ASSERT_TRUE(z.Locate("KLUCZ", {Variant(802)}));
    z.Edit();
    board->OdswiezStany();
    std::string blad;
    try {
        board->Akcja("actOpisZlecenia")->Execute();
    } catch (const Error& e) {
        blad = e.what();
    }
    EXPECT_EQ(blad, "Najpierw proszę zakończyć lub anulować edycję");
    z.Cancel();
}

TEST_F(Board, ABookingOutsideTheTimeTableIsFilledByGroupAndPayerAndNotWrittenWhenCancelled)
{
    Duty(3, 701, 21, dzien + 14 / 24.0, dzien + 15 / 24.0, "PRY");
    Duty(4, 702, 22, dzien + 8 / 24.0, dzien + 9 / 24.0, "INNY");
    Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, KOLOR, PLATNIK) VALUES ('TDZ', 'INNY', 'Inny', 0, 'X')");
    Login();
    Patient();
    // The duty of the family practice, the form cancelled: nothing written.
    ClickDay(1, 9 * 60);
    ASSERT_TRUE(Enabled("actPozaHarmonogramem"));
    const Variant przed = obj->dmZlecenia().Zlecenia.RecordCount();
    std::string tytul;
    std::string pacjent;
    QRect ramka;
    bool anulowano = false;
    qeltest::WhenModal([&](QWidget* w) {
        tytul = w->windowTitle().toStdString();
        ramka = w->frameGeometry();
        pacjent = obj->dmZlecenia().Zlecenia.FieldByName("PACJENT").AsString();
        anulowano = DriverOkien(w).Click("Anuluj");
        if (!anulowano)
            static_cast<TqelForm*>(w)->SetModalResult(ModalResult::Cancel);
    });
    ASSERT_TRUE(board->Akcja("actPozaHarmonogramem")->Execute());
    EXPECT_EQ(tytul, "Zlecenie przyjęcia");
    EXPECT_TRUE(DriverOkien::Screen().contains(ramka)) << ramka.width() << "x" << ramka.height();
    EXPECT_TRUE(anulowano);
    EXPECT_EQ(pacjent, "612");
    Transaction tr(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
    EXPECT_EQ(QueryValue(tr, "SELECT COUNT(*) FROM ZLECENIA", {}).AsInteger(), 0);
    tr.Commit();
    EXPECT_EQ(obj->dmZlecenia().Zlecenia.State(), TDataSetState::dsBrowse);

    // The fill, by the duty's unit group and its work's payer.
    struct P {
        int dyzur;
        const char* kasa;
        const char* typ;
        const char* instytucja;
        const char* oddzial;
    };
    for (const P& p : {P{1, "07", "B", "N", "07"}, P{1, "", "B", "P", ""}, P{3, "07", "G", "P", ""},
                       P{4, "07", "A", "N", "07"}}) {
        obj->dmPacjenci().Pacjenci.Edit();
        obj->dmPacjenci().Pacjenci.FieldByName("KASACHORYCH").SetAsString(p.kasa);
        obj->dmPacjenci().Pacjenci.Post();
        TQelClientDataSet& w = obj->dmGrafiki().WykazDyzorow;
        TQelOpenDataObject o;
        o.FieldByName("PoczTygodniaGrafiku").SetAsDateTime(poniedzialek);
        o.FieldByName("KonTygodniaGrafiku").SetAsDateTime(poniedzialek + 7);
        obj->dmGrafiki().WykazGrafikowOtworz(o);
        std::unique_ptr<TDyzurLekPiel> dyzur;
        for (w.First(); !w.Eof() && !dyzur; w.Next())
            if (w.FieldByName("KLUCZ").AsInteger() == p.dyzur)
                dyzur = DyzurZWykazu(w);
        ASSERT_TRUE(dyzur) << p.dyzur;
        NoweZleceniePozaHarmonogramem(*obj, *dyzur, dzien + 0.3, 501, obj->dmGrafiki().PlatnicyRodzajowPracy());
        TQelClientDataSet& z = obj->dmZlecenia().Zlecenia;
        EXPECT_EQ(std::vector<std::string>({z.FieldByName("TYP").AsString(), z.FieldByName("RODZAJ").AsString(),
                                            z.FieldByName("STAN").AsString(), z.FieldByName("POZAGRAFIKIEM").AsString(),
                                            z.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").AsString(),
                                            z.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").AsString()}),
                  std::vector<std::string>({p.typ, "J", "D", "!", p.instytucja, p.oddzial}))
            << p.dyzur << " " << p.kasa;
        EXPECT_EQ(std::vector<std::int64_t>({z.FieldByName("PACJENT").AsInteger(), z.FieldByName("DYZUR").AsInteger(),
                                             z.FieldByName("WYK_ZAKLAD").AsInteger(),
                                             z.FieldByName("DO_KOGO").AsInteger(), z.FieldByName("ZAKLAD").AsInteger(),
                                             z.FieldByName("ZLC_OSOBA").AsInteger()}),
                  std::vector<std::int64_t>({612, p.dyzur, dyzur->zaklad, dyzur->osoba, 12, 501}));
        EXPECT_EQ(z.FieldByName("NA_KIEDY").AsDateTime(), dyzur->data_od);
        z.Cancel();
    }
    (void)przed;
}

// The orders of a duty: the order chosen binds its patient at the desk.
TEST_F(Board, TheOrdersOfADutyBindTheChosenOrdersPatient)
{
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (613, 'Zieliński', 'Adam', '80010254321')");
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, RODZAJ, STAN, DATA, NA_KIEDY, DYZUR, ZAKLAD, WYK_ZAKLAD, "
         "DO_KOGO) VALUES (901, 613, 'B', 'J', 'D', ?, ?, 1, 12, 20, 701)",
         {Variant(Ts(Today())), Variant(Ts(dzien + 9 / 24.0))});
    Login();
    ClickDay(1, 9 * 60);
    ASSERT_NE(board->Ramka()->WybranyDyzur(), nullptr);
    EXPECT_EQ(board->Ramka()->WybranyDyzur()->IloscPacjentow, 1);
    ASSERT_TRUE(Enabled("actWykazZlecen"));
    ASSERT_TRUE(Enabled("actDrukWykazuZlecen"));
    std::string tytul;
    qeltest::WhenModal([&](QWidget* w) {
        tytul = w->windowTitle().toStdString();
        DriverOkien m(w);
        EXPECT_TRUE(m.ClickCell("Pacjent", 0));
        if (!m.Click("Pobierz", "QAbstractButton"))
            w->close();
    });
    ASSERT_TRUE(board->Akcja("actWykazZlecen")->Execute());
    EXPECT_EQ(tytul, "Wykaz zleceń dyżuru");
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.back();
    EXPECT_EQ(obj->Pacjent(), 613);
    EXPECT_EQ(obj->dmPacjenci().Pacjenci.FieldByName("KLUCZ").AsInteger(), 613);
}

// The last place of a duty taken by another desk while this one books it:
// asked after the rollback; "Tak" books the end of the queue, "Nie" writes
// nothing; the board reads the week again either way, so the place is never
// shown free, and the duty's occupancy equals its orders.
TEST_F(Board, ThePlaceTakenMeanwhileIsAskedAndTheBoardShowsItTaken)
{
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (613, 'Zieliński', 'Adam', '80010254321')");
    // One place of a whole hour, the nurse's duty moved after it.
    Exec("DELETE FROM DYZUR WHERE KLUCZ = 2");
    Duty(5, 702, 20, dzien + 13 / 24.0, dzien + 14 / 24.0, "POR", 60);
    Login();
    Patient();
    for (const bool tak : {true, false}) {
        SCOPED_TRACE(tak ? "Tak" : "Nie");
        Exec("DELETE FROM ZLECENIA");
        board->LoadData();
        ClickDay(2, 13 * 60 + 20);
        ASSERT_NE(board->Ramka()->WybranyDyzur(), nullptr);
        ASSERT_EQ(board->Ramka()->WybranyDyzur()->klucz, 5);
        ASSERT_EQ(board->Ramka()->WybranyDyzur()->IloscPacjentow, 0);
        interaction->questions.clear();
        auto odpowiedzi = std::make_shared<OdpowiedzNaZajety>(tak);
        auto poprzednia = SetUserInteraction(odpowiedzi);
        std::string zajety;
        qeltest::WhenModal([&](QWidget* w) {
            TdlgZleceniePrzyjecia* dlg = test::PierwszaGodzinaDyzuru(w, 5);
            if (!dlg)
                return;
            // The other desk books the same place first.
            Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, DYZUR, NA_KIEDY, STAN, TYP) VALUES (GEN_ID(GEN_ZLECENIA, 1), "
                 "613, 5, ?, 'D', 'B')",
                 {Variant(Ts(dzien + 13 / 24.0))});
            try {
                dlg->Akcja("actRezerwacja")->Execute();
            } catch (const std::exception& e) {
                zajety = e.what();
            }
            for (int i = 0; i < 5 && dlg->result() != QDialog::Accepted; ++i)
                QCoreApplication::processEvents();
            for (const std::string& q : odpowiedzi->questions)
                if (q.rfind("Zaznaczony termin został w międzyczasie zajęty", 0) == 0)
                    zajety = q.substr(0, q.find('\n'));
            if (dlg->result() != QDialog::Accepted)
                dlg->close();
        });
        board->Akcja("actOpisDyzuru")->Execute();
        SetUserInteraction(poprzednia);
        EXPECT_EQ(zajety, "Zaznaczony termin został w międzyczasie zajęty");
        Transaction tr(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
        const std::int64_t zlecenia =
            QueryValue(tr, "SELECT COUNT(*) FROM ZLECENIA WHERE DYZUR = 5", {}).AsInteger();
        const std::int64_t wlasne =
            QueryValue(tr, "SELECT COUNT(*) FROM ZLECENIA WHERE DYZUR = 5 AND PACJENT = 612", {}).AsInteger();
        const std::int64_t zajete = QueryValue(tr, "SELECT ZAJETE FROM DYZUR WHERE KLUCZ = 5", {}).AsInteger();
        tr.Commit();
        EXPECT_EQ(wlasne, tak ? 1 : 0);
        EXPECT_EQ(zlecenia, tak ? 2 : 1);
        EXPECT_EQ(zajete, zlecenia);
        // The board read the week again: the duty shows its orders.
        const TDyzurLekPiel* po = nullptr;
        for (TDutyData* x : Wdd()->Data().AllDutyDataList())
            if (auto* d = dynamic_cast<TDyzurLekPiel*>(x); d && d->klucz == 5)
                po = d;
        ASSERT_NE(po, nullptr);
        EXPECT_EQ(po->IloscPacjentow, zlecenia);
    }
}

} // namespace
