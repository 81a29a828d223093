#pragma once
// The desk logged in with the schedule board shown: the family practice (20),
// the X-ray room (21) and the treatment room (22) under the registration
// unit, a doctor (701) and a nurse (702) with a duty each on a day of this
// week that is not past, and the patient found by PESEL.
#include "QelDates.h"
#include "QelWorkDayDiagram.h"
#include "dGrafiki.h"
#include "dlgZleceniePrzyjecia.h"
#include "fGrafikPracyPrzychodni.h"
#include "rGrafikPracyPrzychodni.h"
#include "support/DeskWindowTest.h"
#include "support/DriverOkien.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <string>
#include <vector>

namespace qel::test {

using qeltest::DriverOkien;

// Answers the question about a place taken meanwhile as told, any other
// question with yes; records the questions.
class OdpowiedzNaZajety : public ScriptedInteraction {
public:
    explicit OdpowiedzNaZajety(bool tak) : ScriptedInteraction({}, true), tak_(tak) {}
    bool AskYesNo(const std::string& text) override
    {
        questions.push_back(text);
        return text.rfind("Zaznaczony termin został w międzyczasie zajęty", 0) == 0 ? tak_ : true;
    }

private:
    bool tak_;
};

// The booking dialog on the row of the duty with its first hour marked;
// null, with a failure and the window closed, for another window.
inline TdlgZleceniePrzyjecia* PierwszaGodzinaDyzuru(QWidget* w, std::int64_t dyzur)
{
    auto* dlg = qobject_cast<TdlgZleceniePrzyjecia*>(w);
    if (!dlg) {
        ADD_FAILURE() << "not the booking dialog";
        w->close();
        return nullptr;
    }
    for (int r = 0; r < dlg->LokalnyWykazDyzorow.RecordCount(); ++r) {
        dlg->PokazWiersz(r);
        if (dlg->LokalnyWykazDyzorow.FieldByName("KLUCZ").AsInteger() == dyzur)
            break;
    }
    dlg->Kontrolka<QListWidget>("clbGodziny")->item(0)->setCheckState(Qt::Checked);
    return dlg;
}

inline std::string Ts(TDateTime t)
{
    return FormatDateTime("yyyy-mm-dd hh:nn", t);
}

class Board : public qel::test::DeskWindowTest {
protected:
    void SetUp() override
    {
        DeskWindowTest::SetUp();
        ReceptionistWithAPatient();
        Exec("UPDATE PACJENCI SET KASACHORYCH = '07' WHERE KLUCZ = 612");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, NADRZEDNY) VALUES (20, 'Poradnia rodzinna', "
             "'P', 'T', 12)");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, NADRZEDNY) VALUES (21, 'Pracownia RTG', 'D', "
             "'T', 12)");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, NADRZEDNY) VALUES (22, 'Gabinet zabiegowy', "
             "'Z', 'T', 12)");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (701, 'Lekarz', 'Jan', 'L')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (702, 'Pielęgniarka', 'Ewa', 'P')");
        Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, KOLOR, PLATNIK) VALUES ('TDZ', 'POR', 'Porada', "
             "0, 'N')");
        Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, KOLOR, PLATNIK) VALUES ('TDZ', 'PRY', 'Prywatnie', "
             "65280, 'P')");
        // A day of this week that is not past (today, or tomorrow when it
        // is no Sunday).
        dzien = DayOfWeek(Today()) == 1 ? Today() : Today() + 1;
        poniedzialek = PoniedzialekTygodnia(Today());
        Duty(1, 701, 20, dzien + 8 / 24.0, dzien + 12 / 24.0);
        Duty(2, 702, 20, dzien + 13 / 24.0, dzien + 15 / 24.0);
    }
    void Duty(int klucz, int osoba, int zaklad, TDateTime od, TDateTime doKiedy, const char* typ = "POR",
              int limit = 15)
    {
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO) "
             "VALUES (?, ?, 1, ?, ?, ?, ?, ?, 1)",
             {Variant(klucz), Variant(osoba), Variant(zaklad), Variant(std::string(typ)), Variant(Ts(od)),
              Variant(Ts(doKiedy)), Variant(limit)});
    }
    void Order(int klucz, const char* stan, TDateTime naKiedy, int dyzur = 1, int doKogo = 701)
    {
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, RODZAJ, STAN, DATA, NA_KIEDY, DYZUR, ZAKLAD, WYK_ZAKLAD, "
             "DO_KOGO) VALUES (?, 612, 'B', 'J', ?, ?, ?, ?, 12, 20, ?)",
             {Variant(klucz), Variant(std::string(stan)), Variant(Ts(naKiedy - 3)), Variant(Ts(naKiedy)),
              Variant(dyzur), Variant(doKogo)});
    }
    void Login()
    {
        Start("ANNA");
        window->move(0, 0);
        window->resize(1366, 740);
        obj = window->ObiektPrzychodni();
        board = qobject_cast<TfrmGrafikPracyPrzychodni*>(window->FGrafikPracyPrzychodni.data());
        ASSERT_NE(board, nullptr);
        window->DockPageControl()->setCurrentWidget(board);
        QApplication::processEvents();
    }
    // The patient found by PESEL on the panel (her orders opened).
    void Patient(const char* pesel = "80010112345")
    {
        EXPECT_TRUE(d.Click("Pacjent", "QAbstractButton"));
        EXPECT_TRUE(d.Type("szukaj wg Pesel", pesel));
        EXPECT_TRUE(d.Key(Qt::Key_Return));
        window->DockPageControl()->setCurrentWidget(board);
        window->OdswiezStany();
    }
    // A value as stored now.
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
        Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v;
    }
    TQelWorkDayDiagram* Wdd() const { return board->Ramka()->WDD(); }
    // A click on a person's column at a minute of the duty's day.
    void ClickDay(int kolumna, int minuta)
    {
        const int wiersz = static_cast<int>(dzien - poniedzialek) + 1;
        QTest::mouseClick(Wdd()->viewport(), Qt::LeftButton, {}, Wdd()->PointAt(kolumna, wiersz, minuta));
    }
    bool Enabled(const char* akcja) const { return board->Akcja(akcja)->isEnabled(); }
    std::vector<std::string> Columns() const
    {
        std::vector<std::string> out;
        for (const auto& k : Wdd()->Data().ColumnList())
            out.push_back(k->ColumnName);
        return out;
    }

    DriverOkien d;
    TobjPrzychodni* obj = nullptr;
    TfrmGrafikPracyPrzychodni* board = nullptr;
    TDateTime dzien = 0, poniedzialek = 0;
};

} // namespace qel::test
