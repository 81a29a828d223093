/*
 * Shows the list of persons filtered by typed words, group and a saved SQL condition, and edits
 * one person in a separate form. The filters meet in PeopleListForm::OpenData, where the persons
 * module builds its statement and the condition is wrapped around it; a change of group or
 * condition ends in Reopen. "Popraw" in the list opens TfrmOsoby with the found person's key, and
 * that form starts editing on its own "Popraw". Without a system module the list form can still be
 * built, over an empty placeholder dataset, but opening the list or the conditions raises an
 * error.
 */
#include "fOsoby.h"

#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelSqlConditions.h"
#include "QelSqlProvider.h"
#include "QelUserInteraction.h"
#include "dOsoby.h"
#include "dSystem.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace qel {

// Parameters, variables and formats are handed over when a program object exists; without one the
// module keeps what its constructor gave it.
std::unique_ptr<TdmOsoby> NewPersonsModule(TdmSystem& system)
{
    auto module = std::make_unique<TdmOsoby>(system);
    if (TQelProgram* program = TQelProgram::Current()) {
        module->ProgramParams = program->ProgramParams();
        module->ProgramVariables = program->ProgramVariables();
        module->UstawFormaty(program->ProgramFormats());
    }
    return module;
}

// The module was built on a reference to the system module "from". If that is no longer the
// program's current one, the object is given up without running its destructor; otherwise it is
// deleted. The pointer ends empty either way.
void ReleasePersonsModule(std::unique_ptr<TdmOsoby>& module, TdmSystem* from)
{
    if (module && dmSystem() != from)
        (void)module.release();
    module.reset();
}

void RegisterPeopleDictionaries()
{
    // Each line pairs a code with its label, as L with Lekarz. The section name has to match the
    // one the list form gives to group_->SetDictionary.
    TQelProgram::RegisterDefaultParams("dozodor.osoby",
                                       "[GrupyOsob]\nL=Lekarz\nP=Pielęgniarka\nR=Rejestratorka\nA=Administracja\n"
                                       "I=Inny personel\n");
}

namespace {
// The defaults must be known before the first login reads the parameters.
[[maybe_unused]] const bool kPeopleDictionaries = (RegisterPeopleDictionaries(), true);
} // namespace

// TfrmOsoby fills the same USERRIGHTS section with other values, so the list and the edit form ask
// for different rights.
void SetPeopleRights(TQelActionList& list)
{
    auto& p = list.Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "DOMYSLNIE", "SEEK");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "Z");
}

PeopleListForm::PeopleListForm(QWidget* parent) : TqelSeekForm(parent)
{
    setWindowTitle(QStringLiteral("Osoby"));
    SetPeopleRights(*ActionList());
    if (TdmSystem* system = dmSystem()) {
        // Remembered so that the destructor can tell whether the same system module is still
        // there.
        system_ = system;
        osoby_ = NewPersonsModule(*system);
    } else {
        // Gives the grid a dataset to bind to when there is no database module.
        placeholder_ = std::make_unique<TQelClientDataSet>();
    }

    // Condition panel above the seek edit.
    auto* panel = new QHBoxLayout;
    panel->addWidget(new QLabel(QStringLiteral("Grupa"), Client()));
    group_ = new TQelComboBox(Client());
    group_->setObjectName("cbGrupa");
    group_->setPlaceholderText(QStringLiteral("(wszystkie)"));
    group_->SetDictionary("GrupyOsob");
    group_->setMinimumContentsLength(16);
    group_->OnChange = [this](TQelComboBox&) { RunHandler([this] { Reopen(); }); };
    panel->addWidget(group_);
    auto* allGroups = new QToolButton(Client());
    allGroups->setObjectName("btWszystkieGrupy");
    allGroups->setText(QStringLiteral("×"));
    allGroups->setToolTip(QStringLiteral("Wszystkie grupy"));
    connect(allGroups, &QToolButton::clicked, this, [this] {
        RunHandler([this] {
            // An empty value stands for all groups, and OpenData passes it on to OsobyLista as it
            // is.
            group_->SetValue({});
            Reopen();
        });
    });
    panel->addWidget(allGroups);
    panel->addWidget(new QLabel(QStringLiteral("Warunek"), Client()));
    condition_ = new TQelButtonedEdit(Client());
    condition_->setObjectName("edWarunek");
    condition_->setPlaceholderText(QStringLiteral("(bez warunku)"));
    // filter_ carries the chosen condition from the edit to OpenData, which reads its Sql and
    // SqlParams fields.
    condition_->RegisterOpenDataObject("Warunek", "KluczWarunku", &filter_);
    // Made once and left empty; ConditionMenu fills it anew each time it is opened.
    conditionMenu_ = new QMenu(this);
    condition_->OnLeftButtonClick = [this](TQelButtonedEdit& edit) {
        RunHandler([&] { ConditionMenu()->popup(edit.mapToGlobal(edit.rect().bottomLeft())); });
    };
    condition_->OnRightButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { ClearCondition(); }); };
    panel->addWidget(condition_, 1);
    ClientLayout()->insertLayout(0, panel);

    // The data grid takes the place of the template's plain table, which
    // stays hidden as the row source of "Pobierz".
    Grid()->hide();
    dataGrid_ = new TQelDBGrid(Client());
    dataGrid_->setObjectName("gridOsoby");
    dataGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);   // a look-up list, edited in its form
    dataGrid_->SetDataSet(DataSet());
    dataGrid_->SetColumns({{"NAZWISKO", "Nazwisko", 160, true},
                           {"IMIE", "Imię", 110, true},
                           {"NAZWA", "Użytkownik", 100, true},
                           {"GRUPA", "Grupa", 50, true}});
    ClientLayout()->addWidget(dataGrid_, 1);
    connect(dataGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        TQelClientDataSet* list = DataSet();
        // RecNo counts from 1 and table rows from 0, so record 3 makes row 2 current. The hidden
        // table has to follow the visible grid, or "Pobierz" would take another person.
        if (list->Active() && list->RecNo() > 0)
            Grid()->setCurrentCell(list->RecNo() - 1, 0);
    });

    actPopraw = new TQelAction(QStringLiteral("Popraw"), ActionList());
    actPopraw->SetActionStates("[FORM]\nISDATA\n[USER]\nEDIT");
    actPopraw->OnExecute = [this](TQelAction&) {
        // Has to come first: it takes over the current row, whose key LastSeek returns below.
        Pobierz();
        FormRef<TfrmOsoby> edit;
        FormOptions options;
        // TfrmOsoby::Install reads this key as its argument 0.
        options.args = {static_cast<int>(LastSeek().key)};
        options.unitKey = FZakladOrg;
        options.unitName = FNazwaZakladuOrg;
        options.masterForm = this;
        ExecuteForm(edit, options);
    };
    DodajPrzycisk(actPopraw, nullptr, 1);
}

PeopleListForm::~PeopleListForm()
{
    // The grid lets go of the dataset before it goes.
    dataGrid_->SetDataSet(nullptr);
    // The store works through a reference to the provider, so it goes before the provider is
    // freed.
    store_.reset();
    // A provider of a data module already gone went with it.
    if (conditionProvider_ && system_ && dmSystem() == system_)
        system_->FreeProvider(conditionProvider_);
    // Last, because the dataset the grid was showing is a member of this module.
    ReleasePersonsModule(osoby_, system_);
}

// The dataset belongs to the module or to the form, never to the caller. The constructor binds the
// grid to it, so the choice between the two must be made before that.
TQelClientDataSet* PeopleListForm::DataSet() const
{
    return osoby_ ? static_cast<TQelClientDataSet*>(&osoby_->Osoby) : placeholder_.get();
}

// Made on first use. It also connects the condition edit with the store, which is why the methods
// below call it even when they ignore the result.
SqlConditionStore& PeopleListForm::Store()
{
    if (!store_) {
        if (!osoby_)
            throw Error("Brak połączenia z bazą danych");
        // The stored conditions are written in the form's transaction (the
        // session's, which the system's providers follow).
        conditionProvider_ = system_->NewProvider();
        store_ = std::make_unique<ProviderSqlConditionStore>(
            *conditionProvider_, [this](const std::function<void()>& work) {
                // The runner is looked up at each write, not when the store is made.
                TransactionRunner* runner = ActionList()->Runner();
                if (!runner)
                    throw std::logic_error("the form has no database transaction runner");
                runner->Run(work);
            });
        condition_->SetConditionMode(store_.get(), kPeopleConditionKind, kPeopleConditionSubKind);
    }
    return *store_;
}

std::vector<SqlConditionRecord> PeopleListForm::SavedConditions()
{
    return Store().List(kPeopleConditionKind, kPeopleConditionSubKind);
}

// Loads the condition and, if its text has parameters, asks for their values, offering the saved
// ones to start with. Cancelling drops the condition altogether, so it never runs with values left
// unconfirmed.
void PeopleListForm::ChooseCondition(std::int64_t key)
{
    Store();
    condition_->LoadCondData(key);
    const std::string& text = condition_->Condition().Text;
    if (!SqlParamNames(text).empty()) {
        std::string values = condition_->Condition().Params;
        if (!SqlParamsDialog(text, values)) {
            ClearCondition();
            return;
        }
        condition_->SetCondParams(values);
    }
    Reopen();
}

void PeopleListForm::NewCondition()
{
    Store();
    if (!condition_->NewCondData())
        return;
    // ChooseCondition loads the record by its key, so it must be stored first. A new condition is
    // then asked for its parameter values just like an old one.
    condition_->SaveCondData();
    ChooseCondition(condition_->Condition().Key);
}

void PeopleListForm::ClearCondition()
{
    Store();
    condition_->ClearCondData();
    Reopen();
}

// Rebuilt at each opening, since the saved conditions and the entries allowed depend on the
// moment. SavedConditions goes through Store, so the edit is connected before an entry can use it.
QMenu* PeopleListForm::ConditionMenu()
{
    conditionMenu_->clear();
    for (const auto& record : SavedConditions()) {
        // The key is copied because the record is gone by the time the entry is clicked.
        const std::int64_t key = record.Key;
        QAction* item = conditionMenu_->addAction(QString::fromStdString(record.Name),
                                                  this, [this, key] { RunHandler([this, key] { ChooseCondition(key); }); });
        item->setToolTip(QString::fromStdString(record.Description));
    }
    conditionMenu_->addSeparator();
    QAction* add = conditionMenu_->addAction(QStringLiteral("Nowy warunek SQL..."), this,
                                             [this] { RunHandler([this] { NewCondition(); }); });
    add->setEnabled(CanEditSqlConditions());
    QAction* show = conditionMenu_->addAction(QStringLiteral("Podgląd / edycja warunku..."), this, [this] {
        RunHandler([this] {
            // A false result means there is nothing to store, and the list stays as it is.
            if (condition_->UpdateCondData()) {
                condition_->SaveCondData();
                Reopen();
            }
        });
    });
    // Showing needs just a condition in the edit, while adding and deleting also depend on
    // CanEditSqlConditions.
    show->setEnabled(condition_->IsCond());
    QAction* remove = conditionMenu_->addAction(QStringLiteral("Usuń warunek"), this, [this] {
        RunHandler([this] {
            condition_->DeleteCondData();
            Reopen();
        });
    });
    remove->setEnabled(condition_->CondSaved() && CanEditSqlConditions());
    return conditionMenu_;
}

// The states come after the data, because "Popraw" depends on ISDATA, which a new filter may
// change.
void PeopleListForm::Reopen()
{
    RefreshData();
    UpdateFormState();
}

void PeopleListForm::OpenData(bool refresh)
{
    if (!osoby_)
        throw Error("Brak połączenia z bazą danych");
    // The typed words and the group are values of the module's statement;
    // the saved condition only wraps it, checked and with its own values bound.
    const std::string condition = filter_.FieldByName("Sql").AsString();
    const std::string values = filter_.FieldByName("SqlParams").AsString();
    // The function gets the finished statement with its values before it runs. Text and values are
    // replaced together, since the condition may bring values of its own and the two must keep
    // matching.
    osoby_->OsobyLista(SeekText, group_->GetValue(), [&](std::string& sql, std::vector<Variant>& params) {
        SqlFragment wrapped = SqlConditionFilter(sql, params, condition, values);
        sql = std::move(wrapped.sql);
        params = std::move(wrapped.params);
    });
    osoby_->Osoby.First();
}

TfrmOsoby::TfrmOsoby(QWidget* parent) : TfrmOsobyTemplate(parent)
{
    setObjectName("frmOsoby");
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "KARTOTEKI");
    p.WriteAsString("USERRIGHTS", "PRAWO", "OSOBY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    QFormLayout* zawodowe = NowaStrona(QStringLiteral("Dane zawodowe"));
    Pole(zawodowe, "NUMER", QStringLiteral("Numer"));
    Pole(zawodowe, "SYMBOL", QStringLiteral("Nr prawa wykonywania zawodu"));
    Pole(zawodowe, "TYP_PERSONELU", QStringLiteral("Typ personelu"));
    Pole(zawodowe, "KDR_TYTUL", QStringLiteral("Tytuł"));
    // A person shown is changed only after "Popraw", as the office's form
    // always did.
    actCanEdit->SetActionStates("[FORM]\nCANEDIT\nEDIT");
    actPopraw = new TQelAction(QStringLiteral("Popraw"), ActionList());
    actPopraw->SetActionStates("[FORM]\n!EDIT\nISDATA\n[USER]\nEDIT");
    actPopraw->OnExecute = [this](TQelAction&) {
        // The dataset enters editing first, the refreshed state then opens the fields, and the
        // cursor goes to the surname last, when it can be typed in.
        dmOsoby()->Osoby.Edit();
        UpdateFormState();
        NazwiskoEdit()->setFocus();
    };
    Polecenie(actPopraw, "btnPopraw");
    // The template's own handler is copied before being replaced, so the template must have set it
    // by now. AfterUpdate runs after it in the same step and is skipped when saving throws.
    auto save = actZapisz->InsideTransaction;
    actZapisz->InsideTransaction = [this, save](TQelDBAction& action) {
        save(action);
        if (AfterUpdate)
            AfterUpdate();
    };
}

void TfrmOsoby::Install()
{
    TfrmOsobyTemplate::Install();
    const std::int64_t key = ArgsAsInteger(0);
    // An open form that is not modal moves to the person asked for, unless an edit is under way.
    // Showing person 7 and called with 9, it loads 9; during an edit it stays with 7, and a later
    // call with 9 can still switch.
    if (!IsModalForm() && key > 0 && key != klucz_ && !GetFormState("EDIT")) {
        dmOsoby()->SetKluczOsoby(key);
        UpdateFormState();
    }
    // Read back from the module, so it names the person actually held even when the argument was
    // ignored.
    klucz_ = dmOsoby()->KluczOsoby();
}

QLineEdit* TfrmOsoby::NazwiskoEdit() const { return Edytor("NAZWISKO"); }

QLineEdit* TfrmOsoby::ImieEdit() const { return Edytor("IMIE"); }

// Null while there is no persons module. The dataset is the module's own member and must not be
// deleted or kept longer than the module.
LoggedClientDataSet* TfrmOsoby::Person() const
{
    return dmOsoby() ? &dmOsoby()->Osoby : nullptr;
}

} // namespace qel
