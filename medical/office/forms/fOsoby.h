#pragma once
// The people register of the program: a look-up list over Osoby and the
// edit form of one person, saved in the three steps of a database action;
// both work through the persons' data module.
#include "QelClientDataSet.h"
#include "QelForms.h"
#include "QelOpenData.h"
#include "QelSqlConditionStore.h"
#include "tmpOsoby.h"

#include <memory>

class QLineEdit;
class QMenu;

namespace qel {

class LoggedClientDataSet;
class TdmOsoby;
class TdmSystem;
class TQelButtonedEdit;
class TQelComboBox;
class TQelDBGrid;
class TQelSqlProvider;

// Kind and sub-kind of the people list's saved conditions in Warunki_FR.
inline constexpr const char* kPeopleConditionKind = "OSOBY";
inline constexpr const char* kPeopleConditionSubKind = "LISTA";

// A persons' module with the program's parameters, variables and formats.
std::unique_ptr<TdmOsoby> NewPersonsModule(TdmSystem& system);
// Frees the module; one whose system data module is gone (the program logged
// out) cannot return its providers and is left behind instead.
void ReleasePersonsModule(std::unique_ptr<TdmOsoby>& module, TdmSystem* from);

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
    // The persons' module list (an empty placeholder without the data modules).
    TQelClientDataSet* DataSet() const override;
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

    TdmSystem* system_ = nullptr;           // the one the module and the provider came from
    std::unique_ptr<TdmOsoby> osoby_;
    std::unique_ptr<TQelClientDataSet> placeholder_;
    TQelOpenDataObject filter_;   // Warunek, KluczWarunku, Sql, SqlParams
    TQelSqlProvider* conditionProvider_ = nullptr;
    std::unique_ptr<SqlConditionStore> store_;
    TQelDBGrid* dataGrid_;
    TQelComboBox* group_;
    TQelButtonedEdit* condition_;
    QMenu* conditionMenu_;
};

// "Kartoteka osobowa" of the program: the register's person template with
// the professional fields. Opened docked from the people list with a key it
// shows that person; "Popraw" opens the person for changes.
class TfrmOsoby : public TfrmOsobyTemplate {
    Q_OBJECT
public:
    explicit TfrmOsoby(QWidget* parent = nullptr);
    void Install() override;

    QLineEdit* NazwiskoEdit() const;
    QLineEdit* ImieEdit() const;
    TQelAction* actPopraw = nullptr;
    std::int64_t Klucz() const { return klucz_; }

    // Runs inside the save transaction after the update (tests force a
    // rollback through it).
    std::function<void()> AfterUpdate;

    // The person register's module and the person's row; null before the
    // first install.
    TdmOsoby* Osoby() const { return dmOsoby(); }
    LoggedClientDataSet* Person() const;

private:
    std::int64_t klucz_ = 0;
};

} // namespace qel
