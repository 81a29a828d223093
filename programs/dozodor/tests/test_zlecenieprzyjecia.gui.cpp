// The admission order dialog opened by name through the office program on
// the demonstration database: the window of days grown by the public
// holiday with the office's duties in it, the hours of a duty ticked through
// the slot marks, the device pages of a person working with a device, the
// first free term moving the window or its message, and the booking's two
// actions not built yet.
#include "QelNiedostepne.h"
#include "oPrzychodniWtyczki.h"
#include "dlgZleceniePrzyjecia.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>

#include <gtest/gtest.h>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// The demo's office duties: keys 1 to 21 on the working days ahead but the
// holiday on day 10.
std::vector<std::int64_t> OfficeDuties(int fromDay, int toDay)
{
    std::vector<std::int64_t> out;
    for (int i = fromDay; i <= toDay; ++i)
        if (QDate::currentDate().addDays(i).dayOfWeek() <= 5 && i != 10)
            out.push_back(i);
    return out;
}

// An outside form module taking the dialog's identifier; it keeps the value
// call back as a module would.
class FakeModul : public ZewnetrzneOprogramowanie {
public:
    std::vector<std::string> dziennik;
    Wywolanie dane;
    std::vector<std::string> Podlacz(const std::string& ident, void*, TQelOpenDataObject*, Wywolanie d,
                                     Wywolanie) override
    {
        dziennik.push_back("podlacz " + ident);
        dane = std::move(d);
        return {"AKCEPTACJAREZERWACJI"};
    }
    void Odlacz(const std::string& ident, void*) override
    {
        dziennik.push_back("odlacz " + ident);
        dane = nullptr;
    }
    void Wywolaj(const std::string& ident, const std::string& z, void*) override
    {
        dziennik.push_back("wywolaj " + ident + " " + z);
    }
};

class ZleceniePrzyjecia : public test::DemoOfficeTest {
protected:
    // Opens the dialog by name and runs step inside it; then cancels it.
    void Open(std::int64_t unit, std::int64_t person, const std::function<void(TdlgZleceniePrzyjecia&)>& step,
              const std::string& kind = "R")
    {
        bool shown = false;
        qeltest::WhenModal([&](QWidget* w) {
            auto* d = qobject_cast<TdlgZleceniePrzyjecia*>(w);
            if (d) {
                shown = true;
                step(*d);
            }
            if (auto* dlg = qobject_cast<QDialog*>(w))
                dlg->reject();
        });
        DialogOptions o;
        o.args = {Arg(static_cast<int>(unit)), Arg(static_cast<int>(person)), Arg(kind)};
        o.paramObject = obj;
        ExecuteDialogByName("TdlgZleceniePrzyjecia", o);
        EXPECT_TRUE(shown);
    }
    static std::vector<std::int64_t> Keys(TdlgZleceniePrzyjecia& d)
    {
        std::vector<std::int64_t> out;
        TQelClientDataSet& w = d.LokalnyWykazDyzorow;
        for (w.First(); !w.Eof(); w.Next())
            out.push_back(w.FieldByName("KLUCZ").AsInteger());
        return out;
    }
    static std::string Run(TQelAction* a)
    {
        try {
            a->Execute();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(ZleceniePrzyjecia, TheOfficeDutiesOfFourteenDaysAndOneForTheHolidayWithTheirHoursMarked)
{
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        EXPECT_EQ(d.windowTitle(), QString("Zlecenie przyjęcia do dozodoru - rezerwacja terminów"));
        EXPECT_EQ(d.lbTyp->text(), QString("Rejestracja"));
        EXPECT_EQ(d.dtOd->date(), QDate::currentDate());
        EXPECT_EQ(d.dtDo->date(), QDate::currentDate().addDays(14)) << "13 days on and one for the holiday";
        EXPECT_EQ(Keys(d), OfficeDuties(1, 14));
        EXPECT_FALSE(d.TrybAparatow());
        EXPECT_TRUE(d.pcStrony->isTabVisible(0));
        EXPECT_FALSE(d.pcStrony->isTabVisible(1)) << "no person, no devices";
        // The first duty: 16 places of 15 minutes, the first two taken.
        d.PokazWiersz(0);
        ASSERT_EQ(d.clbGodziny->count(), 16);
        EXPECT_EQ(d.clbGodziny->item(0)->flags() & Qt::ItemIsEnabled, Qt::ItemFlags());
        EXPECT_EQ(d.clbGodziny->item(1)->flags() & Qt::ItemIsEnabled, Qt::ItemFlags());
        EXPECT_EQ(d.lbZaznaczono->text(), QString(" Zaznaczono: 0"));
        EXPECT_FALSE(d.actRezerwacja->isEnabled()) << "nothing marked: the booking is not offered";
        d.clbGodziny->item(2)->setCheckState(Qt::Checked);
        EXPECT_EQ(d.lbZaznaczono->text(), QString(" Zaznaczono: 1"));
        EXPECT_EQ(d.LokalnyWykazDyzorow.FieldByName("Zaznaczone").AsInteger(), 3);
        EXPECT_EQ(d.grdDyzury->item(0, d.grdDyzury->columnCount() - 1)->text().toStdString(),
                  d.LokalnyWykazDyzorow.FieldByName("OpisZaznaczenia").AsString());
        EXPECT_FALSE(d.LokalnyWykazDyzorow.FieldByName("OpisZaznaczenia").AsString().empty());
        EXPECT_TRUE(d.actRezerwacja->isEnabled());
        qeltest::SaveScreenshot(&d, "dlgZleceniePrzyjecia.png");
        EXPECT_EQ(Run(d.actRezerwacja), "Funkcja jeszcze niedostępna : &Rezerwacja");
        EXPECT_EQ(Run(d.actDoRezerwy), "Funkcja jeszcze niedostępna : &Do rezerwy na");
        // "Odznacz wszystko" and a reload leave no mark.
        d.actOdznaczWszystko->Execute();
        EXPECT_EQ(d.lbZaznaczono->text(), QString(" Zaznaczono: 0"));
        d.clbGodziny->item(3)->setCheckState(Qt::Checked);
        d.LoadData();
        EXPECT_EQ(d.Zaznaczenia().IloscZaznaczona(), 0);
        EXPECT_EQ(d.LokalnyWykazDyzorow.FieldByName("Zaznaczone").AsInteger(), 0);
    });
}

TEST_F(ZleceniePrzyjecia, APersonWithAnActiveDeviceGetsTheDevicePages)
{
    Open(obj->Zaklad(), obj->Osoba(), [&](TdlgZleceniePrzyjecia& d) {
        EXPECT_TRUE(d.TrybAparatow());
        EXPECT_FALSE(d.pcStrony->isTabVisible(0));
        EXPECT_TRUE(d.pcStrony->isTabVisible(1));
        ASSERT_EQ(d.clbAparaty->count(), 1);
        EXPECT_EQ(d.clbAparaty->item(0)->text(), QString("Aparat USG"));
        EXPECT_EQ(Keys(d), OfficeDuties(1, 14));
        d.pcStrony->setCurrentIndex(1);
        d.clbAparaty->item(0)->setCheckState(Qt::Checked);
        EXPECT_TRUE(d.Zaznaczenia().Aparaty.at(0).wybrany);
        qeltest::SaveScreenshot(&d, "dlgZleceniePrzyjecia-aparaty.png");
    });
}

TEST_F(ZleceniePrzyjecia, TheFirstFreeTermMovesTheWindowOrSaysThereIsNone)
{
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        // From the day after the full second duty on.
        const std::vector<std::int64_t> duties = OfficeDuties(1, 21);
        ASSERT_GE(duties.size(), 3u);
        const int third = static_cast<int>(duties[2]);
        d.dtOd->setDate(QDate::currentDate().addDays(duties[1]));
        d.actPierwszaWolna->Execute();
        EXPECT_EQ(d.dtOd->date(), QDate::currentDate().addDays(third));
        ASSERT_FALSE(Keys(d).empty());
        EXPECT_EQ(Keys(d).front(), third) << "the list reloaded from the found day";
        EXPECT_TRUE(interaction->infos.empty());
    });
    Open(999999, 0, [&](TdlgZleceniePrzyjecia& d) {
        const QDate od = d.dtOd->date();
        d.actPierwszaWolna->Execute();
        EXPECT_EQ(interaction->infos, std::vector<std::string>{"Nie znaleziono wolnego terminu"});
        EXPECT_EQ(d.dtOd->date(), od);
        EXPECT_TRUE(Keys(d).empty());
    });
}

TEST_F(ZleceniePrzyjecia, TheUnitButtonOnlyWhereTheUnitAllowsMovingAndThePersonMenuReloadsTheList)
{
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        EXPECT_TRUE(d.btnZaklad->isHidden());
        EXPECT_TRUE(d.menuZakladow->actions().isEmpty());
    });
    Exec("UPDATE ZAKLADY SET DANE = ? WHERE KLUCZ = ?",
         {Variant(std::string("[Domyslne]\r\nDopuszczacZmianeZakladuGrafiku=T\r\n")), Variant(obj->Zaklad())});
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        EXPECT_FALSE(d.btnZaklad->isHidden());
        ASSERT_FALSE(d.menuZakladow->actions().isEmpty());
        const std::vector<std::int64_t> before = Keys(d);
        QAction* other = nullptr;
        for (QAction* a : d.menuZakladow->actions())
            if (a->text() != d.btnZaklad->text())
                other = a;
        ASSERT_NE(other, nullptr) << "the demo's diagnostic room is a unit of the same group";
        other->trigger();
        EXPECT_EQ(d.btnZaklad->text(), other->text());
        EXPECT_NE(d.ZakladWykonujacy(), obj->Zaklad());
        EXPECT_EQ(Keys(d), before) << "the executing unit changes, the listed duties stay";
        // The person menu: everyone, then the demo doctor with her device.
        const QList<QAction*> people = d.menuOsob->actions();
        ASSERT_EQ(people.size(), 2);
        EXPECT_EQ(people[0]->text(), QString("Wszyscy"));
        d.clbGodziny->item(3)->setCheckState(Qt::Checked);
        const QString doctor = people[1]->text();
        people[1]->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(d.btnOsoba->text(), doctor);
        EXPECT_TRUE(d.TrybAparatow());
        EXPECT_EQ(d.Zaznaczenia().IloscZaznaczona(), 0) << "the list reloaded";
        EXPECT_EQ(Keys(d), before);
    });
}

TEST_F(ZleceniePrzyjecia, TheOutsideModuleIsAttachedAtTheEndOfInstallAndDetachedWithTheDialog)
{
    FakeModul modul;
    ZewnetrzneOprogramowanie* before = obj->Wtyczki;
    obj->Wtyczki = &modul;
    std::string unit;
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        ASSERT_NE(d.Modul(), nullptr);
        EXPECT_EQ(modul.dziennik, std::vector<std::string>{"podlacz ZLECENIEPRZYJECIA"});
        ASSERT_TRUE(modul.dane);
        unit = modul.dane("ZAKLADGRAFIKU", "[]");
    });
    obj->Wtyczki = before;
    EXPECT_EQ(unit, std::to_string(obj->Zaklad()));
    EXPECT_EQ(modul.dziennik, (std::vector<std::string>{"podlacz ZLECENIEPRZYJECIA", "odlacz ZLECENIEPRZYJECIA"}));
}

TEST_F(ZleceniePrzyjecia, TheDaysOfTheWeekAndHoursNarrowTheListAtTheRefresh)
{
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        EXPECT_TRUE(d.pnWarunek->isHidden());
        d.chWarunek->setChecked(true);
        EXPECT_FALSE(d.pnWarunek->isHidden());
        ASSERT_EQ(d.clbDniTygodnia->count(), 6);
        const int day = QDate::currentDate().addDays(OfficeDuties(1, 14).front()).dayOfWeek();
        d.clbDniTygodnia->item(day - 1)->setCheckState(Qt::Checked);
        EXPECT_EQ(Keys(d), OfficeDuties(1, 14)) << "the conditions apply at the refresh";
        d.actOdswiez->Execute();
        std::vector<std::int64_t> expected;
        for (std::int64_t k : OfficeDuties(1, 14))
            if (QDate::currentDate().addDays(k).dayOfWeek() == day)
                expected.push_back(k);
        EXPECT_EQ(Keys(d), expected);
        // Office hours 08:00-12:00 lie outside 13:00-15:00.
        d.chWGodz->setChecked(true);
        d.teOd->setTime(QTime(13, 0));
        d.teDo->setTime(QTime(15, 0));
        d.actOdswiez->Execute();
        EXPECT_EQ(Keys(d), std::vector<std::int64_t>{});
        d.chWarunek->setChecked(false);
        d.actOdswiez->Execute();
        EXPECT_EQ(Keys(d), OfficeDuties(1, 14)) << "a hidden condition holds nothing";
    });
}

TEST_F(ZleceniePrzyjecia, TheKindOfTheBookingNamedByItsLetter)
{
    const std::pair<const char*, const char*> cases[] = {
        {"P", "Przeniesienie"}, {"Y", "Z rezerwy"}, {"R", "Rejestracja"}, {"", "Rejestracja"}};
    for (const auto& [kind, label] : cases)
        Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
            EXPECT_EQ(d.lbTyp->text().toStdString(), label) << kind;
        }, kind);
}

TEST_F(ZleceniePrzyjecia, ThePickersKeepFromBeforeTo)
{
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        const QDate today = QDate::currentDate();
        d.dtOd->setDate(today.addDays(20));
        EXPECT_EQ(d.dtOd->date(), today.addDays(20));
        EXPECT_EQ(d.dtDo->date(), today.addDays(21));
        EXPECT_EQ(Keys(d), OfficeDuties(20, 21));
        d.dtDo->setDate(today.addDays(18));
        EXPECT_EQ(d.dtOd->date(), today.addDays(17));
        EXPECT_EQ(d.dtDo->date(), today.addDays(18));
        EXPECT_EQ(Keys(d), OfficeDuties(17, 18));
    });
}

TEST_F(ZleceniePrzyjecia, MarkingTheWholeListSkipsTheFullDutyAndClearingEmptiesIt)
{
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        const std::vector<std::int64_t> duties = OfficeDuties(1, 14);
        d.actZaznaczWszystko->Execute();
        std::vector<std::int64_t> marked;
        TQelClientDataSet& w = d.LokalnyWykazDyzorow;
        for (w.First(); !w.Eof(); w.Next())
            if (w.FieldByName("Zaznaczone").AsInteger() != 0)
                marked.push_back(w.FieldByName("KLUCZ").AsInteger());
        std::vector<std::int64_t> expected = duties;
        expected.erase(expected.begin() + 1); // the second office duty is full
        EXPECT_EQ(marked, expected);
        EXPECT_EQ(d.lbZaznaczono->text().toStdString(), " Zaznaczono: " + std::to_string(expected.size()));
        EXPECT_TRUE(d.actRezerwacja->isEnabled());
        d.actOdznaczWszystko->Execute();
        EXPECT_EQ(d.lbZaznaczono->text(), QString(" Zaznaczono: 0"));
        EXPECT_FALSE(d.actRezerwacja->isEnabled());
    });
}

} // namespace
