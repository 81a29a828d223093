#pragma once
// The people register of the program: a look-up list over Osoby and the
// edit form of one person, saved in the three steps of a database action.
#include "QelClientDataSet.h"
#include "QelForms.h"
#include "QelOpenData.h"
#include "QelSqlConditionStore.h"

#include <memory>

class QLineEdit;
class QMenu;

namespace qel {

class LoggedClientDataSet;
class TdmSystem;
class TQelButtonedEdit;
class TQelComboBox;
class TQelDBGrid;
class TQelSqlProvider;

// Kind and sub-kind of the people list's saved conditions in Warunki_FR.
inline constexpr const char* kPeopleConditionKind = "OSOBY";
inline constexpr const char* kPeopleConditionSubKind = "LISTA";

// Built-in lines of the person groups dictionary, for bases that have none.
void RegisterPeopleDictionaries();

// The rights of the register: the visits right of the unit's tab; without a
// stored value the user may only look.
void SetPeopleRights(TQelActionList& list);

// The list narrows by the typed surname, the person group and a saved SQL
// condition; every change of a condition control opens it again.
class PeopleListForm : public TqelSeekForm {
    Q_OBJECT
public:
    explicit PeopleListForm(QWidget* parent = nullptr);
    ~PeopleListForm() override;
    TQelClientDataSet* DataSet() const override { return dataSet_.get(); }
    void OpenData(bool refresh) override;
    TQelAction* actPopraw = nullptr;

    TQelDBGrid* DataGrid() const { return dataGrid_; }
    TQelComboBox* GroupCombo() const { return group_; }
    TQelButtonedEdit* ConditionEdit() const { return condition_; }
    // The conditions saved for this list, by name.
    std::vector<SqlConditionRecord> SavedConditions();
    // Takes a saved condition (checked again before use) and reopens the list.
    void ChooseCondition(std::int64_t key);
    // Asks for a new condition (SQL right) and stores it; reopens the list.
    void NewCondition();
    void ClearCondition();
    // The menu of the condition's choose button, built anew at each click.
    QMenu* ConditionMenu();

private:
    void Reopen();
    SqlConditionStore& Store();

    std::unique_ptr<TQelClientDataSet> dataSet_;
    TQelOpenDataObject filter_;   // Warunek, KluczWarunku, Sql, SqlParams
    std::unique_ptr<TQelSqlProvider> conditionProvider_;
    std::unique_ptr<SqlConditionStore> store_;
    TQelDBGrid* dataGrid_;
    TQelComboBox* group_;
    TQelButtonedEdit* condition_;
    QMenu* conditionMenu_;
};

class PersonEditForm : public TqelEditForm {
    Q_OBJECT
public:
    explicit PersonEditForm(QWidget* parent = nullptr);
    ~PersonEditForm() override;
    void Install() override;
    void OpenData(bool refresh) override;

    QLineEdit* NazwiskoEdit() const { return nazwisko_; }
    QLineEdit* ImieEdit() const { return imie_; }
    TQelAction* actPopraw = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    int Klucz() const { return klucz_; }

    // Runs inside the save transaction after the update (tests force a
    // rollback through it).
    std::function<void()> AfterUpdate;

    // The person's row, through a provider of the system data module: its
    // apply runs in the transaction of the form's action. Null without the
    // data modules (the form then writes on the program's connection).
    LoggedClientDataSet* Person();

private:
    void OpenPerson(LoggedClientDataSet& person);

    int klucz_ = 0;
    std::unique_ptr<LoggedClientDataSet> person_;
    TdmSystem* system_ = nullptr;
    TQelSqlProvider* provider_ = nullptr;
    QLineEdit* nazwisko_;
    QLineEdit* imie_;
};

} // namespace qel
