/*
 * Drives the form controls both from code and as a user would, and checks what is left in the
 * control, in its bound field and in its change handler. RegisterOpenDataObject ties a control to
 * named fields of a TQelOpenDataObject, while SetDataSource ties it to a field of the current
 * record of a TQelClientDataSet. Values travel both ways, and many tests check that a value coming
 * from code or from the field does not count as a user's change. Dictionaries, prompts and rights
 * reach the controls through global setters, so a test that installs a fake takes it out again at
 * its end.
 */
#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QWheelEvent>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

using namespace qel;

namespace {

// Tests below rely on the order as well as on the keys: index 0 is key "1" and index 1 is key "2".
// "X" is there as a key that is not a number.
const std::vector<std::string> kLines{"1=Jeden", "2=Dwa", "X=Iks", "3=Trzy"};

// Combo box: a sequence of calls and the selection it must leave.
struct ComboCase {
    const char* name;
    std::function<void(TQelComboBox&)> act;
    std::string value;
    std::string text;
    // The selected key read as a number; 0 stands both for no selection and for a key such as "X".
    std::int64_t ivalue;
};

class ComboTable : public ::testing::TestWithParam<ComboCase> {};

TEST_P(ComboTable, SelectionFollowsTheCalls)
{
    TQelComboBox combo;
    combo.SetLocalDictionary(kLines);
    int changes = 0;
    // The handler is attached after the dictionary is loaded and before the calls of the case, so
    // the count covers just those calls, including a dictionary reload made by the case itself.
    combo.OnChange = [&](TQelComboBox&) { ++changes; };
    GetParam().act(combo);
    EXPECT_EQ(combo.GetValue(), GetParam().value);
    EXPECT_EQ(combo.GetName(), GetParam().text);
    EXPECT_EQ(combo.GetIValue(), GetParam().ivalue);
    EXPECT_EQ(changes, 0) << "selecting from code must not run the change handler";
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ComboTable,
    ::testing::Values(
        ComboCase{"NothingSelectedAtFirst", [](TQelComboBox&) {}, "", "", 0},
        ComboCase{"SetValue", [](TQelComboBox& c) { c.SetValue("2"); }, "2", "Dwa", 2},
        ComboCase{"SetValueEmptyClears", [](TQelComboBox& c) { c.SetValue("2"); c.SetValue(""); }, "", "", 0},
        ComboCase{"SetValueUnknownClears", [](TQelComboBox& c) { c.SetValue("3"); c.SetValue("9"); }, "", "", 0},
        ComboCase{"NonNumericKeyGivesZero", [](TQelComboBox& c) { c.SetValue("X"); }, "X", "Iks", 0},
        ComboCase{"SetIValue", [](TQelComboBox& c) { c.SetIValue(3); }, "3", "Trzy", 3},
        ComboCase{"SetInitSelects", [](TQelComboBox& c) { c.SetInit("1"); }, "1", "Jeden", 1},
        ComboCase{"RefreshKeepsSelectedKey",
                  [](TQelComboBox& c) {
                      // The initial key is 1 and the selected one 3. The new lines move 3 from the
                      // last place to the first and change its text, so the expected "Trzy nowe"
                      // shows that a refresh looks the key up again and keeps neither the old
                      // index nor the old text.
                      c.SetInit("1");
                      c.SetValue("3");
                      c.SetLocalDictionary({"3=Trzy nowe", "1=Jeden"});
                  },
                  "3", "Trzy nowe", 3},
        ComboCase{"RefreshFallsBackToInitWhenNoneSelected",
                  [](TQelComboBox& c) {
                      // SetInit selects "2" and the empty SetValue clears it again. The refresh
                      // then finds nothing selected and returns to the initial key, which the
                      // clearing did not forget.
                      c.SetInit("2");
                      c.SetValue("");
                      c.LocalRefresh();
                  },
                  "2", "Dwa", 2},
        ComboCase{"RefreshDropsVanishedKey",
                  [](TQelComboBox& c) {
                      // No initial key was set here, so once "X" is gone from the lines there is
                      // nothing to fall back to and the box ends up empty.
                      c.SetValue("X");
                      c.SetLocalDictionary({"1=Jeden"});
                  },
                  "", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComboBox, UserSelectionRunsHandlerAndFillsBothFieldsAtOnce)
{
    TQelOpenDataObject data;
    TQelComboBox combo;
    combo.SetLocalDictionary(kLines);
    combo.RegisterOpenDataObject("OPIS", "KOD", nullptr, &data);
    std::string seenKey;
    data.FieldByName("KOD");
    // The subscriber reads the description at the very moment the key reports its change. If the
    // combo wrote the key first, seenKey would hold the description from before the choice, here
    // an empty one.
    auto sub = data.FieldByName("KOD").Subscribe([&](TQelOpenDataField&) { seenKey = data.FieldByName("OPIS").AsString(); });
    int changes = 0;
    combo.OnChange = [&](TQelComboBox& c) {
        ++changes;
        EXPECT_EQ(c.GetValue(), "2");
    };
    combo.setCurrentIndex(1);  // what a user's choice does
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(data.FieldByName("KOD").AsString(), "2");
    EXPECT_EQ(data.FieldByName("OPIS").AsString(), "Dwa");
    EXPECT_EQ(seenKey, "Dwa") << "the description must be there when the key is told";

    // Now the key field leads: the combo selects "3" and passes "Trzy" on to the description
    // field, yet the handler count stays at 1 because no user made the choice.
    data.FieldByName("KOD").SetAsString("3");
    EXPECT_EQ(combo.GetValue(), "3");
    EXPECT_EQ(data.FieldByName("OPIS").AsString(), "Trzy") << "the description follows a key set by code";
    EXPECT_EQ(changes, 1);

    // Clearing from code also reaches both bound fields; a description left behind would no longer
    // belong to any key.
    combo.SetValue("");
    EXPECT_EQ(data.FieldByName("KOD").AsString(), "");
    EXPECT_EQ(data.FieldByName("OPIS").AsString(), "");
}

class FakeDictionaries : public ControlDictionaries {
public:
    std::map<std::string, std::vector<std::string>> lines;
    std::vector<std::string> DictionaryLines(const std::string& name, const std::string& group) override
    {
        // An unknown name and group give an empty list, as operator[] adds the missing entry. The
        // lookup is by exact spelling, so the combo has to ask with the name it was given, not
        // with the one in a change notice.
        return lines[name + "/" + group];
    }
};

TEST(ComboBox, NamedDictionaryReloadsOnChangeAndGroup)
{
    auto dictionaries = std::make_shared<FakeDictionaries>();
    dictionaries->lines["ProcentyVat/2024"] = {"23=23%", "8=8%"};
    dictionaries->lines["ProcentyVat/2025"] = {"23=23%", "5=5%"};
    SetControlDictionaries(dictionaries);
    TQelComboBox combo;
    combo.SetGroup("2024");
    combo.SetDictionary("ProcentyVat");
    EXPECT_EQ(combo.count(), 2);
    combo.SetValue("8");
    // A new group reloads the lines at once. Key "8" has no line under 2025, so the selection is
    // dropped rather than moved to the line now at its index.
    combo.SetGroup("2025");
    EXPECT_EQ(combo.GetValue(), "") << "8% is gone in 2025";
    combo.SetValue("23");

    // Changing the map tells the combo nothing; it shows the old text until a notice arrives. The
    // first notice names another dictionary and must leave "23%" in place, the second matches
    // although its letter case differs. Both versions have two lines, so the new text is the proof
    // of the reload, not the count.
    dictionaries->lines["ProcentyVat/2025"] = {"0=zw", "23=23 procent"};
    NotifyDictionaryChanged("2025", "Inny");
    EXPECT_EQ(combo.GetName(), "23%") << "another dictionary's change is not ours";
    NotifyDictionaryChanged("2025", "procentyvat");
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.GetValue(), "23");
    EXPECT_EQ(combo.GetName(), "23 procent");
    // The provider is global and would otherwise stay in force for the tests that run later in the
    // same process.
    SetControlDictionaries(nullptr);
}

TEST(CheckListBox, ValueJoinsTickedKeysInLineOrder)
{
    TQelCheckListBox list;
    list.SetLocalDictionary({"A=Alfa", "B=Beta", "C=Gamma"});
    EXPECT_EQ(list.GetValue(), "");
    list.SetChecked(2, true);
    list.SetChecked(0, true);
    EXPECT_EQ(list.GetValue(), "A;C");
    // "Z" has no line and is dropped, and the old ticks on A and C do not add to the new value.
    // The result follows the lines, not the order asked for: "C;B;Z" reads back as "B;C".
    list.SetValue("C;B;Z");
    EXPECT_EQ(list.GetValue(), "B;C");
    // B and C were ticked. In the new order C, D, B the same keys read "C;B", and the new line D
    // starts without a tick.
    list.SetLocalDictionary({"C=Gamma", "D=Delta", "B=Beta"});
    EXPECT_EQ(list.GetValue(), "C;B") << "ticks of remaining keys survive a refresh";
    list.AllCheck();
    EXPECT_EQ(list.GetValue(), "C;D;B");
    list.ClearChecked();
    EXPECT_EQ(list.GetValue(), "");
}

TEST(CheckListBox, BoundFieldFollowsTicksBothWays)
{
    TQelOpenDataObject data;
    TQelCheckListBox list;
    list.SetLocalDictionary({"A=Alfa", "B=Beta"});
    list.RegisterOpenDataObject("WYBOR", &data);
    int changes = 0;
    list.OnChange = [&](TQelCheckListBox&) { ++changes; };
    // Ticking the item itself stands for the user's click: it fills the field and runs the handler
    // once. The field change further down sets the ticks without running it again.
    list.item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(data.FieldByName("WYBOR").AsString(), "B");
    EXPECT_EQ(changes, 1);
    data.FieldByName("WYBOR").SetAsString("A;B");
    EXPECT_EQ(list.GetValue(), "A;B");
    EXPECT_EQ(changes, 1);
}

TEST(Edit, ChangeHandlerSeesTheFieldsOldValue)
{
    TQelOpenDataObject data;
    data.FieldByName("NAZWA").SetAsString("stara");
    TQelEdit edit;
    edit.RegisterOpenDataObject("NAZWA", &data);
    EXPECT_EQ(edit.text().toStdString(), "stara");
    std::string seen;
    // The handler must run before the edit writes its field. That gives it both values at once,
    // the old one in the field and the new one in the edit; written the other way round, seen
    // would be "nowa->nowa".
    edit.OnChange = [&](TQelEdit& e) { seen = data.FieldByName("NAZWA").AsString() + "->" + e.text().toStdString(); };
    edit.setText("nowa");
    EXPECT_EQ(seen, "stara->nowa");
    EXPECT_EQ(data.FieldByName("NAZWA").AsString(), "nowa");
    seen.clear();
    data.FieldByName("NAZWA").SetAsString("z kodu");
    EXPECT_EQ(edit.text().toStdString(), "z kodu");
    EXPECT_EQ(seen, "") << "a value from the field is not a change of the edit";
    // Typing also goes through the bound field. If the field's answer set the text again,
    // QLineEdit would put the cursor at the end, so it would stand at 5 instead of 3 and the next
    // letter would land in the wrong place.
    edit.setText("abcd");
    edit.setCursorPosition(2);
    QTest::keyClicks(&edit, "X");
    EXPECT_EQ(edit.text().toStdString(), "abXcd");
    EXPECT_EQ(edit.cursorPosition(), 3) << "typing inside the text keeps the cursor there";
    edit.SetAsInteger(42);
    EXPECT_EQ(data.FieldByName("NAZWA").AsInteger(), 42);
    // A text that is not wholly a number gives 0; the leading 12 is not taken out of it.
    edit.setText("12a");
    EXPECT_EQ(edit.GetAsInteger(), 0);
}

// Plain controls and an open-data field: field -> control and user -> field.
struct OpenDataCase {
    const char* name;
    // Creates the control and binds it to field "F" of the given object. The pointer comes back
    // without an owner, and the test takes it over.
    std::function<QWidget*(TQelOpenDataObject&)> make;
    std::function<void(TQelOpenDataField&)> setField;
    std::function<std::string(QWidget*)> shown;
    std::string expectShown;
    std::function<void(QWidget*)> userChange;
    std::function<std::string(TQelOpenDataField&)> fieldText;
    std::string expectField;
};

class OpenDataBinding : public ::testing::TestWithParam<OpenDataCase> {};

TEST_P(OpenDataBinding, FollowsBothWays)
{
    const auto& c = GetParam();
    TQelOpenDataObject data;
    // Declared after data, so the control is destroyed first and never outlives the object it is
    // bound to.
    std::unique_ptr<QWidget> control(c.make(data));
    c.setField(data.FieldByName("F"));
    EXPECT_EQ(c.shown(control.get()), c.expectShown);
    c.userChange(control.get());
    EXPECT_EQ(c.fieldText(data.FieldByName("F")), c.expectField);
}

// In each case the user's step starts from the value the field has just set, so the expected field
// text depends on both halves: "Kraków" plus a typed "!" gives "Kraków!", and a check box set to
// true turns to "N" with one click. Dates are compared as whole day numbers to keep the expected
// value a plain string.
INSTANTIATE_TEST_SUITE_P(
    Controls, OpenDataBinding,
    ::testing::Values(
        OpenDataCase{"Edit",
                     [](TQelOpenDataObject& d) { auto* e = new TQelEdit; e->RegisterOpenDataObject("F", &d); return e; },
                     [](TQelOpenDataField& f) { f.SetAsString("Kraków"); },
                     [](QWidget* w) { return static_cast<QLineEdit*>(w)->text().toStdString(); }, "Kraków",
                     [](QWidget* w) { QTest::keyClicks(w, "!"); },
                     [](TQelOpenDataField& f) { return f.AsString(); }, "Kraków!"},
        OpenDataCase{"CheckBox",
                     [](TQelOpenDataObject& d) { auto* e = new TQelCheckBox; e->RegisterOpenDataObject("F", &d); return e; },
                     [](TQelOpenDataField& f) { f.SetAsBoolean(true); },
                     [](QWidget* w) { return std::string(static_cast<QCheckBox*>(w)->isChecked() ? "T" : "N"); }, "T",
                     [](QWidget* w) { static_cast<QCheckBox*>(w)->click(); },
                     [](TQelOpenDataField& f) { return std::string(f.AsBoolean() ? "T" : "N"); }, "N"},
        OpenDataCase{"Date",
                     [](TQelOpenDataObject& d) { auto* e = new TQelDate; e->RegisterOpenDataObject("F", &d); return e; },
                     [](TQelOpenDataField& f) { f.SetAsDateTime(EncodeDate(2024, 2, 29)); },
                     [](QWidget* w) { return static_cast<QDateEdit*>(w)->date().toString("yyyy-MM-dd").toStdString(); },
                     "2024-02-29",
                     [](QWidget* w) { static_cast<QDateEdit*>(w)->setDate(QDate(2025, 1, 2)); },
                     [](TQelOpenDataField& f) { return std::to_string(static_cast<long long>(f.AsDateTime())); },
                     std::to_string(static_cast<long long>(EncodeDate(2025, 1, 2)))},
        OpenDataCase{"ComboKey",
                     [](TQelOpenDataObject& d) {
                         // The bound field "F" holds the key, while the description goes to
                         // "OPIS". The lines are loaded before the binding, so that "X" can be
                         // turned into "Iks" and index 0 into key "1".
                         auto* e = new TQelComboBox;
                         e->SetLocalDictionary(kLines);
                         e->RegisterOpenDataObject("OPIS", "F", nullptr, &d);
                         return e;
                     },
                     [](TQelOpenDataField& f) { f.SetAsString("X"); },
                     [](QWidget* w) { return static_cast<TQelComboBox*>(w)->GetName(); }, "Iks",
                     [](QWidget* w) { static_cast<QComboBox*>(w)->setCurrentIndex(0); },
                     [](TQelOpenDataField& f) { return f.AsString(); }, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives each test its own data set of two records with the cursor on the first. The codes "1" and
// "X" are both keys of kLines, so a combo using those lines can show either record.
class DataSetBinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.AddField("NAZWA", TFieldType::ftString, 40);
        ds.AddField("AKTYWNY", TFieldType::ftBoolean);
        ds.AddField("DATA", TFieldType::ftDate);
        ds.AddField("KOD", TFieldType::ftString, 5);
        ds.CreateDataSet();
        Add("Pierwszy", true, EncodeDate(2024, 1, 5), "1");
        Add("Drugi", false, EncodeDate(2023, 12, 31), "X");
        // Appending leaves the cursor on the last record; the tests expect to start from
        // "Pierwszy".
        ds.First();
    }
    void Add(const std::string& name, bool active, TDateTime date, const std::string& code)
    {
        ds.Append();
        ds.FieldByName("NAZWA").SetAsString(name);
        ds.FieldByName("AKTYWNY").SetAsBoolean(active);
        ds.FieldByName("DATA").SetAsDateTime(date);
        ds.FieldByName("KOD").SetAsString(code);
        ds.Post();
    }
    TQelClientDataSet ds;
};

TEST(DBEdit, ANumberIsShownWholeWhateverItsScale)
{
    TQelClientDataSet ds;
    // The 2 is the number of decimals here, whereas the 3 of the string field below is a length.
    // Taken as a limit on the edit's text, the 2 would cut the amount down to two characters,
    // hence the check that the text is longer than that.
    ds.AddField("KWOTA", TFieldType::ftBCD, 2);
    ds.AddField("KOD", TFieldType::ftString, 3);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName("KWOTA").SetAsFloat(1234.5);
    ds.FieldByName("KOD").SetAsString("ABC");
    ds.Post();
    TQelDBEdit kwota, kod;
    kwota.SetDataSource(&ds, "KWOTA");
    kod.SetDataSource(&ds, "KOD");
    EXPECT_EQ(kwota.text().toStdString(), ds.FieldByName("KWOTA").AsString());
    EXPECT_GT(kwota.text().size(), 2);
    EXPECT_EQ(kod.maxLength(), 3);
}

// An empty date under the mouse wheel stays empty (the wheel is for the
// page until the date has the focus); stepped with the focus, it starts at
// today, never at the day after the empty value (31.12.1899).
TEST(DBDate, AnEmptyDateIsNotSteppedPastTheEmptyValue)
{
    TQelClientDataSet ds;
    ds.AddField("DATA", TFieldType::ftDateTime);
    ds.CreateDataSet();
    ds.Append();
    ds.Post();
    QWidget okno;
    // A second control is needed to hold the focus, so that the wheel reaches the date while it
    // has none.
    auto* inny = new TQelEdit(&okno);
    auto* data = new TQelDBDate(&okno);
    auto* uklad = new QVBoxLayout(&okno);
    uklad->addWidget(inny);
    uklad->addWidget(data);
    data->SetDataSource(&ds, "DATA");
    okno.show();
    inny->setFocus();
    const QPointF srodek(data->width() / 2.0, data->height() / 2.0);
    // One notch upwards, aimed at the middle of the date. It is sent straight to the widget, so
    // the result does not depend on where the real pointer is.
    QWheelEvent kolko(srodek, data->mapToGlobal(srodek), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(data, &kolko);
    EXPECT_TRUE(ds.FieldByName("DATA").IsNull()) << "the wheel over an unfocused date";
    EXPECT_EQ(data->GetDate(), 0);
    // The step has no date to count from, so it gives today itself and not today plus one. The
    // field is filled in the same step, without a separate call to write it.
    data->stepBy(1);
    EXPECT_EQ(data->GetDate(), Today());
    EXPECT_EQ(ds.FieldByName("DATA").AsDateTime(), Today());
}

// The arrow keys on the day or the month of a date step across the end of
// the month and of the year, as on the 1st of January the day before is the
// 31st of December; the year's own step keeps the day and the month; a
// click in the field steps nothing.
TEST(Date, TheArrowKeysStepTheDayAndTheMonthAcrossTheYearsEnd)
{
    struct Przypadek {
        TDateTime od;
        QDateTimeEdit::Section sekcja;
        Qt::Key klawisz;
        TDateTime wynik;
    };
    // The month cases show the day being cut to the length of the target month: from 31 January
    // 2027 one month up is 28 February, while one month down is 31 December 2026, where the 31st
    // exists. The year case leaves day and month alone.
    const Przypadek przypadki[] = {
        {EncodeDate(2027, 1, 1), QDateTimeEdit::DaySection, Qt::Key_Down, EncodeDate(2026, 12, 31)},
        {EncodeDate(2026, 12, 31), QDateTimeEdit::DaySection, Qt::Key_Up, EncodeDate(2027, 1, 1)},
        {EncodeDate(2027, 3, 1), QDateTimeEdit::DaySection, Qt::Key_Down, EncodeDate(2027, 2, 28)},
        {EncodeDate(2026, 12, 15), QDateTimeEdit::MonthSection, Qt::Key_Up, EncodeDate(2027, 1, 15)},
        {EncodeDate(2027, 1, 31), QDateTimeEdit::MonthSection, Qt::Key_Down, EncodeDate(2026, 12, 31)},
        {EncodeDate(2027, 1, 31), QDateTimeEdit::MonthSection, Qt::Key_Up, EncodeDate(2027, 2, 28)},
        {EncodeDate(2027, 1, 1), QDateTimeEdit::YearSection, Qt::Key_Down, EncodeDate(2026, 1, 1)},
    };
    for (const Przypadek& p : przypadki) {
        TQelDate data;
        data.SetDate(p.od);
        data.show();
        data.setFocus();
        // The section is chosen after the focus is set, because gaining the focus can select a
        // section of its own, and the key would then step the wrong part.
        data.setCurrentSection(p.sekcja);
        SCOPED_TRACE(data.text().toStdString() + " " + std::to_string(p.klawisz));
        QTest::keyClick(&data, p.klawisz);
        EXPECT_EQ(data.GetDate(), p.wynik);
        // The section has to survive the change of year, or a second press of the same key would
        // step something else.
        EXPECT_EQ(data.currentSection(), p.sekcja);
    }
    // A click in the field, on any day, places the cursor and keeps the date.
    for (TDateTime dzien : {EncodeDate(2027, 1, 1), EncodeDate(2027, 1, 15)}) {
        QWidget okno;
        auto* data = new TQelDate(&okno);
        (new QVBoxLayout(&okno))->addWidget(data);
        data->SetDate(dzien);
        okno.show();
        QTest::mouseClick(data, Qt::LeftButton, {}, data->rect().center());
        EXPECT_EQ(data->GetDate(), dzien);
        // The second click goes close to the lower left corner, away from the middle of the text;
        // there too it must not work as a step.
        QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(4, data->height() - 4));
        EXPECT_EQ(data->GetDate(), dzien);
    }
    // The last date kept is the day after the empty value.
    TQelDate data;
    // This date is day number 1. One step down would give 0, the number GetDate returns for an
    // empty date, so the key must leave the value alone instead of clearing it.
    data.SetDate(EncodeDate(1899, 12, 31));
    data.show();
    data.setFocus();
    data.setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&data, Qt::Key_Down);
    EXPECT_EQ(data.GetDate(), EncodeDate(1899, 12, 31));
}

TEST_F(DataSetBinding, ControlsFollowTheCursorAndWriteTheirFields)
{
    TQelDBEdit edit;
    TQelDBCheckBox check;
    TQelDBDate date;
    TQelDBComboBox combo;
    // The lines come before the data source, so the key of the current record already has a line
    // to select when the field is bound.
    combo.SetLocalDictionary(kLines);
    edit.SetDataSource(&ds, "NAZWA");
    check.SetDataSource(&ds, "AKTYWNY");
    date.SetDataSource(&ds, "DATA");
    combo.SetDataSource(&ds, "KOD");
    EXPECT_EQ(edit.text().toStdString(), "Pierwszy");
    EXPECT_TRUE(check.isChecked());
    EXPECT_EQ(date.GetDate(), EncodeDate(2024, 1, 5));
    EXPECT_EQ(combo.GetValue(), "1");

    ds.Next();
    EXPECT_EQ(edit.text().toStdString(), "Drugi");
    EXPECT_FALSE(check.isChecked());
    EXPECT_EQ(date.GetDate(), EncodeDate(2023, 12, 31));
    EXPECT_EQ(combo.GetName(), "Iks");

    // The edit is told by UpdateRecord to pass its text to the record. The other three are changed
    // as a user would change them, with no such call. Nothing here calls Edit(), so the dsEdit
    // state checked below was brought about by the controls themselves.
    edit.setText("Drugi zmieniony");
    edit.UpdateRecord();
    check.click();
    date.setDate(QDate(2022, 6, 1));
    combo.setCurrentIndex(combo.KeyIndex("3"));
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    ds.Post();
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "Drugi zmieniony");
    EXPECT_TRUE(ds.FieldByName("AKTYWNY").AsBoolean());
    EXPECT_EQ(ds.FieldByName("DATA").AsDateTime(), EncodeDate(2022, 6, 1));
    EXPECT_EQ(ds.FieldByName("KOD").AsString(), "3");
    ds.First();
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "Pierwszy") << "the other record stays untouched";
    EXPECT_EQ(edit.text().toStdString(), "Pierwszy");
}

TEST_F(DataSetBinding, CheckListAndRadioGroupStoreKeys)
{
    TQelDBCheckListBox list;
    list.SetLocalDictionary({"1=Jeden", "X=Iks", "3=Trzy"});
    list.SetDataSource(&ds, "KOD");
    EXPECT_EQ(list.GetValue(), "1");
    // The second tick is added to the key already stored, so the one field now holds the joined
    // value "1;3".
    list.item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(ds.FieldByName("KOD").AsString(), "1;3");
    // Drops the unsaved "1;3", so the field is back at "1" when the radio group is bound to it.
    ds.Cancel();

    TQelDBRadioGroup radio;
    radio.SetLocalDictionary({"1=Jeden", "X=Iks"});
    radio.SetDataSource(&ds, "KOD");
    EXPECT_EQ(radio.ItemIndex(), 0);
    ds.Next();
    EXPECT_EQ(radio.GetValue(), "X");
    // The buttons are found in the order of the lines, so the first one stands for key "1". The
    // field receives that key and not the index 0 or the text.
    radio.findChildren<QRadioButton*>().at(0)->click();
    EXPECT_EQ(ds.FieldByName("KOD").AsString(), "1");
}

TEST(RadioGroup, TextAndIndexGoToTwoFields)
{
    TQelOpenDataObject data;
    TQelRadioGroup radio;
    radio.SetItems({"Wszyscy", "Aktywni", "Nieaktywni"});
    // These items are plain texts without keys, so the first field gets the text and the second
    // the index counted from 0: the third button gives "Nieaktywni" and 2. Setting the index field
    // alone is enough to move the selection.
    radio.RegisterOpenDataObject("TEKST", "NR", &data);
    radio.findChildren<QRadioButton*>().at(2)->click();
    EXPECT_EQ(data.FieldByName("TEKST").AsString(), "Nieaktywni");
    EXPECT_EQ(data.FieldByName("NR").AsInteger(), 2);
    data.FieldByName("NR").SetAsInteger(1);
    EXPECT_EQ(radio.ItemIndex(), 1);
}

TEST(ScrollBox, ActionSwitchesLockableChildrenAndDisablesPickers)
{
    TQelActionList list;
    TQelAction action("Edycja", &list);
    action.SetActionStates("[FORM]\nEDYCJA");
    // With this set, the action's state decides whether the controls it is linked to can be
    // edited. With EDYCJA switched off the box locks its edit and disables the picker; switched on
    // again, both are released.
    action.SetAlterReadOnly(true);
    TQelScrollBox box;
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    auto* edit = new TQelEdit;
    auto* picker = new TQelDateTimePicker;
    auto* ownEdit = new TQelEdit;
    layout->addWidget(edit);
    layout->addWidget(picker);
    layout->addWidget(ownEdit);
    box.setWidget(inner);
    TQelAction own("Własna", &list);
    own.SetAlterReadOnly(true);
    own.LinkControl(ownEdit);  // follows its own switch
    box.QeAction(&action);
    list.SetFormState("EDYCJA", false);
    list.UpdateFormState(false, true);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(picker->isEnabled());
    EXPECT_FALSE(ownEdit->isReadOnly());
    list.SetFormState("EDYCJA", true);
    list.UpdateFormState(false, true);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(picker->isEnabled());

    // The box can also be locked directly, even while its action's state allows editing.
    box.SetReadOnly(true);
    EXPECT_TRUE(edit->isReadOnly());
    int designChanges = 0;
    box.GdyZmianyProjektu = [&](TQelScrollBox&) { ++designChanges; };
    box.SetZmianyProjektu(true);
    EXPECT_TRUE(box.ZmianyProjektu());
    EXPECT_EQ(designChanges, 1);
}

// The three targets are added one after another, from the weakest to the strongest, and the button
// is clicked after each. The counters show that a click runs one target and does not go on to the
// weaker ones.
TEST(BitBtn, ClickPrefersHandlerThenSingleMenuItemThenAction)
{
    TQelActionList list;
    int actionRuns = 0, itemRuns = 0, ownRuns = 0;
    TQelAction action("Akcja", &list);
    action.OnExecute = [&](TQelAction&) { ++actionRuns; };
    TQelBitBtn button;
    button.Action = &action;
    button.Click();
    EXPECT_EQ(actionRuns, 1);
    QMenu menu;
    menu.addAction("Jedyna", [&] { ++itemRuns; });
    button.PopupMenu = &menu;
    button.Click();
    EXPECT_EQ(itemRuns, 1);
    EXPECT_EQ(actionRuns, 1);
    button.OnClick = [&](TQelBitBtn&) { ++ownRuns; };
    button.Click();
    EXPECT_EQ(ownRuns, 1);
    EXPECT_EQ(itemRuns, 1);
}

TEST(ButtonedEdit, KeyAndTextReachTheBoundFields)
{
    TQelOpenDataObject data;
    TQelButtonedEdit edit;
    edit.RegisterOpenDataObject("NAZWA", "KLUCZ", &data);
    edit.NewDictMenuItem(Variant(7), "Siedem");
    // An entry carries a key and its text. Triggering the second one sends 8 to the key field and
    // "Osiem" to the text field.
    edit.NewDictMenuItem(Variant(8), "Osiem");
    edit.DictMenu()->actions().at(1)->trigger();
    EXPECT_EQ(edit.KeyValue().AsInteger(), 8);
    EXPECT_EQ(data.FieldByName("KLUCZ").AsInteger(), 8);
    EXPECT_EQ(data.FieldByName("NAZWA").AsString(), "Osiem");
    // A right click clears the key of an edit that can be changed; the same call at the end of the
    // test must leave key 3 alone, as the edit is read-only by then.
    edit.RightClick();
    EXPECT_TRUE(edit.KeyValue().IsNull());
    EXPECT_TRUE(data.FieldByName("KLUCZ").IsEmpty());
    data.FieldByName("NAZWA").SetAsString("Z pola");
    data.FieldByName("KLUCZ").SetAsInteger(3);
    EXPECT_EQ(edit.KeyValue().AsInteger(), 3);
    EXPECT_EQ(edit.text().toStdString(), "Z pola");
    edit.SetReadOnly(true);
    edit.RightClick();
    EXPECT_EQ(edit.KeyValue().AsInteger(), 3) << "a read-only edit is not cleared";
}

class FakePrompts : public MemoPromptStore {
public:
    std::map<std::string, std::vector<std::string>> texts;
    std::vector<std::string> PromptTexts(const std::string& address) override { return texts[address]; }
    // Replaces the whole list kept under the address, so the caller has to pass the old texts
    // together with the new one.
    void SavePromptTexts(const std::string& address, const std::vector<std::string>& t) override { texts[address] = t; }
};

class FakeRights : public ControlRights {
public:
    std::set<std::string> granted;
    bool HasUserRight(const std::string& section, const std::string& name, const std::string&) override
    {
        // Rights are entered as "section/name"; the third argument plays no part in the answer.
        return granted.count(section + "/" + name) > 0;
    }
};

TEST(Memo, PromptsComeFromStoreAndFileAndNeedRightToAdd)
{
    auto prompts = std::make_shared<FakePrompts>();
    prompts->texts["TrescMailaFaktury"] = {"Dzień dobry"};
    SetMemoPromptStore(prompts);
    auto rights = std::make_shared<FakeRights>();
    SetControlRights(rights);
    std::string file = testing::TempDir() + "/komunikaty.txt";
    {
        // The inner block closes the stream, so the text is on disk before the memo reads the
        // file.
        std::ofstream out(file);
        // A line in square brackets starts a new prompt and is not part of its text. The lines
        // under it are joined with "\n", and both line endings are accepted: the two lines of the
        // first section become "Przypominamy o wizycie\njutro", with no "\r" left over.
        out << "[Przypomnienie]\r\nPrzypominamy o wizycie\r\njutro\r\n[Odwolanie]\nWizyta odwołana\n";
    }
    TQelMemo memo;
    memo.PopupDataAdress = "TrescMailaFaktury";
    memo.PromptFile = file;
    // The prompts of the store come first, followed by those of the file in file order.
    EXPECT_EQ(memo.PromptTexts(), (std::vector<std::string>{"Dzień dobry", "Przypominamy o wizycie\njutro", "Wizyta odwołana"}));
    memo.SetText("Nowa podpowiedź");
    // Without the right the call throws instead of quietly doing nothing. Once the right is
    // granted, the same text is saved at the end of the list, so the refusal did not lose it.
    EXPECT_THROW(memo.AddCurrentTextToPrompts(), Error);
    rights->granted.insert("ADMINISTRACYJNE/MEMOPOPUP");
    memo.AddCurrentTextToPrompts();
    EXPECT_EQ(prompts->texts["TrescMailaFaktury"].back(), "Nowa podpowiedź");
    // Both the store and the rights are global, so they are taken out again for the tests that
    // follow.
    SetMemoPromptStore(nullptr);
    SetControlRights(nullptr);
}

} // namespace
