#pragma once
// Work-form and dialog templates and the routines that open them. A work
// form is created once, docked as a page of the main window's page control
// and handed its arguments and parameter object; its actions follow named
// states and the user's rights.
#include "QelActions.h"
#include "QelOpenData.h"

#include <QDialog>
#include <QTabWidget>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class QEventLoop;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QTreeWidget;
class QVBoxLayout;
class QHBoxLayout;

namespace qel {

class TQelClientDataSet;

// One install argument: integer, Boolean, character, text or number.
using Arg = std::variant<int, bool, char, std::string, double>;
using Args = std::vector<Arg>;

// A form variable: cleared by the framework when the form is destroyed.
template <class T> using FormRef = QPointer<T>;

std::string ArgAsString(const Args& args, int index);     // "" when missing
int ArgAsInteger(const Args& args, int index);            // 0 when missing
bool ArgAsBoolean(const Args& args, int index);           // false when missing
std::string ArgAsChar(const Args& args, int index);       // "" for character 0 or missing

// ---------------------------------------------------------------------------
// What forms need of the logged-in session: rights, the user's form memory
// and the transaction runner of the connection. The main window installs it
// after login and removes it at logout.
class FormEnvironment {
public:
    virtual ~FormEnvironment() = default;
    // The user's stored right value for the tab, right and object (0: none);
    // nothing when no value is stored.
    virtual std::optional<std::string> UserRightValue(const std::string& tab, const std::string& right,
                                                      int objectKey) = 0;
    virtual bool IsSysdba() = 0;
    // The user's form memory text (Osoby.EKRAN) and storing it back.
    virtual std::string LoadFormMemory() = 0;
    virtual void StoreFormMemory(const std::string& text) = 0;
    virtual std::shared_ptr<TransactionRunner> Runner() = 0;
};

std::shared_ptr<FormEnvironment> SetFormEnvironment(std::shared_ptr<FormEnvironment> environment);
FormEnvironment* CurrentFormEnvironment();

// The page control work forms dock into by default (the main window's).
void SetDefaultDockSite(QTabWidget* site);
QTabWidget* DefaultDockSite();

// The last look-up result: the chosen key and the dataset it came from.
struct LastSeekResult {
    std::int64_t key = 0;
    TQelClientDataSet* dataSet = nullptr;
};
LastSeekResult& LastSeek();
inline std::int64_t SeekResultKey() { return LastSeek().key; }
inline std::int64_t SeekIntegerKey() { return LastSeek().key; }
inline TQelClientDataSet* SeekResultDataSet() { return LastSeek().dataSet; }

enum class ModalResult { None, OK, Cancel };

struct UserRightsRequest {
    std::string Zakladka;     // rights tab
    std::string Prawo;        // right
    std::string Domyslne;     // value when none is stored
    std::string Prefix;       // prefix of the user states set
    int Dotyczy = 0;          // object key
    std::string TypDotyczy;   // given: the form's unit is the object
    std::string Rodzaj;       // kind: F, R or U
};

class TqelForm;
using FormEvent = std::function<void(TqelForm&)>;

// ---------------------------------------------------------------------------
class TqelForm : public QWidget {
    Q_OBJECT
public:
    explicit TqelForm(QWidget* parent = nullptr);
    ~TqelForm() override;

    TQelActionList* ActionList() const { return actionList_; }

    std::string ArgsAsString(int i) const { return ArgAsString(args_, i); }
    int ArgsAsInteger(int i) const { return ArgAsInteger(args_, i); }
    bool ArgsAsBoolean(int i) const { return ArgAsBoolean(args_, i); }
    std::string ArgsAsChar(int i) const { return ArgAsChar(args_, i); }
    const Args& Arguments() const { return args_; }
    void SetArguments(Args args) { args_ = std::move(args); }

    TQelOpenDataObject* ParamObject() const { return paramObject_; }
    void SetParamObject(TQelOpenDataObject* object) { paramObject_ = object; }

    bool GetFormState(const std::string& n) const { return actionList_->GetFormState(n); }
    void SetFormState(const std::string& n, bool v) { actionList_->SetFormState(n, v); }
    bool GetUserState(const std::string& n) const { return actionList_->GetUserState(n); }
    void SetUserState(const std::string& n, bool v) { actionList_->SetUserState(n, v); }
    bool GetSystemState(const std::string& n) const { return actionList_->GetSystemState(n); }
    void SetSystemState(const std::string& n, bool v) { actionList_->SetSystemState(n, v); }
    void UpdateFormState() { actionList_->UpdateFormState(true, false); }

    // Virtual operations, in their fixed order.
    // Runs at every opening; Installed() is still false during the first.
    virtual void Install();
    // Refuses closing (throws) while the form is editing.
    virtual void CheckClose();
    // Before the form memory is stored at close: close sub-forms here.
    virtual void SaveFormMemory() {}
    virtual void SetUserRights(const UserRightsRequest& request);
    void SetUserRights();   // from the [USERRIGHTS] parameters of the action list
    virtual void OpenData(bool refresh) {}
    virtual void SetResult() {}
    // Closes the forms whose master is this one, last opened first; an
    // exception or a refused close stops it.
    virtual void CloseChildForms();

    bool Installed() const { return installed_; }
    ModalResult Result() const { return modalResult_; }
    void SetModalResult(ModalResult result);   // closes a modal form
    bool IsModalForm() const { return modalForm_; }

    static bool FormIsVisible(const QWidget* form);
    // Closes without the close tests; nothing for a null or hidden form.
    static void CloseExternally(QWidget* form);
    // Tries to close: false when the close tests refused (message shown).
    bool TryClose();
    // The opener's close test and CheckClose: false when one refused (its
    // message shown, a silent abort silent).
    bool RunCloseTests();

    // The form's memory section (its class name) in the user's memory text.
    std::string MemorySection() const;

    // Fields of the opener.
    FormEvent OnSetResult, OnCloseTest, OnNotModalOK, OnNotModalCancel;
    int FZakladOrg = 0;
    std::string FNazwaZakladuOrg;
    QPointer<QWidget> FMasterForm;
    bool ReleaseAfterClose = false;
    QPointer<QTabWidget> DockSite;   // the page control holding the form

    // Used by the launchers.
    void PrepareModal(bool modal) { modalForm_ = modal; }
    bool RunModal();
    void LoadFormMemory();
    void StoreFormMemory();
    int OpeningOrder() const { return order_; }

signals:
    void Closed(TqelForm* form);

protected:
    void closeEvent(QCloseEvent* event) override;
    // A form that shows again (a docked page chosen, a window reopened)
    // computes its states anew: the session may have changed meanwhile.
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Recomputes the FORM states (the action list's test event).
    virtual void ActionListQelTestForm() {}

    bool installed_ = false;

private:
    TQelActionList* actionList_;
    Args args_;
    TQelOpenDataObject* paramObject_ = nullptr;
    ModalResult modalResult_ = ModalResult::None;
    bool modalForm_ = false;
    bool closingExternally_ = false;
    int order_ = 0;
    QEventLoop* loop_ = nullptr;
};

// All work forms alive, in opening order.
std::vector<TqelForm*> OpenForms();

// ---------------------------------------------------------------------------
// Edit form: a client area, a bottom panel with the close button ("Zamknij",
// or "OK" for a modal form) and the docking states.
class TqelEditForm : public TqelForm {
    Q_OBJECT
public:
    explicit TqelEditForm(QWidget* parent = nullptr);

    QWidget* Client() const { return client_; }
    QVBoxLayout* ClientLayout() const { return clientLayout_; }
    QHBoxLayout* ButtonLayout() const { return buttonLayout_; }
    QPushButton* CloseButton() const { return closeButton_; }
    TQelAction* actKoniec = nullptr;
    // Docks a floating form into the main window's page control, and back.
    TQelAction* actDokowanie = nullptr;
    TQelAction* actOdlaczenie = nullptr;

    void Install() override;
    // A button of the bottom panel at that position that runs the action and
    // follows its state.
    QPushButton* DodajPrzycisk(TQelCustomAction* action, const char* name, int position);
    // The user cannot close the docked form (closing from outside still can).
    void SetBlokadaZamykania(bool value) { setProperty("BlokadaZamykania", value); }
    bool BlokadaZamykania() const { return property("BlokadaZamykania").toBool(); }

protected:
    void ActionListQelTestForm() override;
    // Register states: the form has data, a look-up is open, the data editable.
    virtual bool HasData() const { return false; }
    virtual bool IsSeeking() const { return false; }
    virtual bool CanEdit() const { return false; }

private:
    QWidget* client_;
    QVBoxLayout* clientLayout_;
    QHBoxLayout* buttonLayout_;
    QPushButton* closeButton_;
};

// List form: opens its data in OpenData.
class TqelListForm : public TqelEditForm {
    Q_OBJECT
public:
    explicit TqelListForm(QWidget* parent = nullptr) : TqelEditForm(parent) {}
    void Install() override;
    void RefreshData() { OpenData(true); }
};

// Look-up form: a seek edit, a grid over the form's dataset, "&Pobierz" and
// "Anuluj".
class TqelSeekForm : public TqelEditForm {
    Q_OBJECT
public:
    explicit TqelSeekForm(QWidget* parent = nullptr);

    std::string ResultKeyField = "klucz";
    // The grid's columns as field and caption; empty: every field by name.
    std::vector<std::pair<std::string, std::string>> GridColumns;
    // Widths in pixels of the grid's columns by field name; the others fit
    // their contents.
    std::vector<std::pair<std::string, int>> GridColumnWidths;
    std::string SeekText;
    QObject* SeekObject = nullptr;
    // The look-up shows its rows in a data grid of its own, which moves the
    // dataset's cursor: the template's grid stays empty (a big list is not
    // copied into it) and "Pobierz" takes the dataset's current row.
    bool OwnDataGrid = false;

    QLineEdit* SeekEdit() const { return seekEdit_; }
    QTableWidget* Grid() const { return grid_; }
    TQelAction* actPobierz = nullptr;
    TQelAction* actAnuluj = nullptr;

    // The look-up's data; the grid shows it after each OpenData.
    virtual TQelClientDataSet* DataSet() const { return nullptr; }

    void Install() override;
    void RefreshData();
    // Enter in a seek edit: the text becomes the seek text, the data are
    // opened anew; an empty result is reported, else the grid gets focus.
    void SeekEnter(QLineEdit* edit);
    // Takes the current row: the opener's handler, or DoSetResult.
    void Pobierz();
    void DoSetResult();

protected:
    void ShowDataSet();
    void ActionListQelTestForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* seekEdit_;
    QTableWidget* grid_;
};

// Tree look-up: rows of up to three key levels; the result is the Result
// text of the chosen last-level row.
struct TreeSeekRow {
    std::string Key1, Key2, Key3, Name1, Name2, Name3, Result;
    std::string Opis = {};   // the row's description line
};

class TqelTreeSeekForm : public TqelEditForm {
    Q_OBJECT
public:
    explicit TqelTreeSeekForm(QWidget* parent = nullptr);

    std::vector<TreeSeekRow> Rows;
    void UtworzDrzewo(bool level1, bool level2, bool level3);
    QTreeWidget* Tree() const { return tree_; }
    // The list page: last-level rows whose text holds every typed word.
    QTableWidget* List() const { return list_; }
    QLineEdit* FilterEdit() const { return filter_; }
    QTabWidget* Pages() const { return pages_; }
    QLabel* DescriptionPanel() const { return description_; }
    void FiltrujListe(const QString& words);
    const std::string& ResultText() const { return result_; }
    // Chooses the current row of the page shown; false when it is not a
    // last-level row.
    bool Pobierz();
    TQelAction* actPobierz = nullptr;
    void Install() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The description panel's text for a row; the template shows its Opis.
    virtual std::string OpisWiersza(const TreeSeekRow& row) const { return row.Opis; }

private:
    int CurrentRowIndex() const;
    void PokazOpis();

    QTabWidget* pages_;
    QTreeWidget* tree_;
    QLineEdit* filter_;
    QTableWidget* list_;
    QLabel* description_;
    std::string result_;
};

// Batch-work form: a counter, remarks, a transactional and a plain run and
// a cancel button that the running work polls.
class TqelWorkForm : public TqelForm {
    Q_OBJECT
public:
    explicit TqelWorkForm(QWidget* parent = nullptr);

    bool Working() const { return working_; }
    bool Cancel() const { return cancel_; }
    int Licznik() const { return licznik_; }
    int SkokLicznika = 10;
    std::string TekstLicznika = "Wykonano";
    std::string TekstPytania = "Czy rozpocząć obliczenia ?";
    std::string TekstPytaniaDrukowania = "Czy drukować uwagi / wykaz błędów ?";
    bool BezKomunikatow = false;

    TQelDBAction* actDBExecute = nullptr;
    TQelAction* actExecute = nullptr;
    TQelAction* actCancel = nullptr;
    TQelAction* actDoPliku = nullptr;

    virtual void ClearResults();
    void DoUwag(const std::string& text, bool append = false);
    void PlusLicznik();
    virtual void RefreshCounter();
    QString Uwagi() const;
    QLabel* CounterLabel() const { return counter_; }
    // Saves the remarks; asks before overwriting an existing file.
    bool SaveRemarks(const std::string& fileName);
    TQelAction* actDrukuj = nullptr;
    // Prints the remark lines, 50 to a page; long lines wrap.
    void PrintRemarks(QPrinter& printer) const;

protected:
    // Lets the user pick the printer; false cancels the printing.
    virtual bool SelectPrinter(QPrinter& printer);
    virtual void ExecuteDBWork() {}
    virtual void ExecuteWork() {}
    void ActionListQelTestForm() override;

private:
    void WyswietlLicznik();

    bool working_ = false;
    bool cancel_ = false;
    int licznik_ = 0;
    QLabel* counter_;
    QPlainTextEdit* uwagi_;
};

// ---------------------------------------------------------------------------
// Modal dialog: data area, OK and Cancel; each dialog sets its OK states.
class TdlgDialogs : public QDialog {
    Q_OBJECT
public:
    explicit TdlgDialogs(QWidget* parent = nullptr);

    TQelActionList* ActionList() const { return actionList_; }
    TQelAction* acnOK;
    TQelAction* acnCancel;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QScrollArea* ScrollBox() const { return scroll_; }
    QWidget* DataArea() const { return dataArea_; }
    QVBoxLayout* DataLayout() const { return dataLayout_; }

    std::string ArgsAsString(int i) const { return ArgAsString(args_, i); }
    int ArgsAsInteger(int i) const { return ArgAsInteger(args_, i); }
    bool ArgsAsBoolean(int i) const { return ArgAsBoolean(args_, i); }
    std::string ArgsAsChar(int i) const { return ArgAsChar(args_, i); }
    void SetArguments(Args args) { args_ = std::move(args); }

    bool GetFormState(const std::string& n) const { return actionList_->GetFormState(n); }
    void SetFormState(const std::string& n, bool v) { actionList_->SetFormState(n, v); }
    bool GetUserState(const std::string& n) const { return actionList_->GetUserState(n); }
    void SetUserState(const std::string& n, bool v) { actionList_->SetUserState(n, v); }

    QPointer<QWidget> MasterForm;
    TQelOpenDataObject* ParamObject = nullptr;
    int Value = 0;
    bool Installed() const { return installed_; }
    virtual void Install() { installed_ = true; }

private:
    TQelActionList* actionList_;
    QScrollArea* scroll_;
    QWidget* dataArea_;
    QVBoxLayout* dataLayout_;
    Args args_;
    bool installed_ = false;
};

// ---------------------------------------------------------------------------
struct FormOptions {
    Args args;
    std::string unitName;          // organisational unit of the rights
    int unitKey = 0;
    FormEvent onSetResult, onCloseTest, onNotModalCancel, onNotModalOK;
    // A dialog opened by name hands its result through this after OK,
    // before it is freed.
    std::function<void(QDialog&)> onDialogResult;
    QTabWidget* dockSite = nullptr;   // null: the main window's page control
    bool floating = false;            // shown as its own window
    QWidget* masterForm = nullptr;
    bool releaseAfterClose = false;
    bool modal = false;
    TQelOpenDataObject* paramObject = nullptr;
};

// Puts a window that opens over another (a look-up, a dialog) over the
// middle of its owner (the screen's, without one), no larger than the
// owner's screen and with its title bar on it.
void PlaceOverOwner(QWidget* window, QWidget* owner);

// A frameless scroll area that scrolls down only, for a panel of fields: it
// asks for the width its panel needs, so that fields beside one another are
// never cut at its edge, and the panel keeps the height its boxes need.
QScrollArea* VerticalScrollArea(QWidget* parent);

// Opens an existing or new form: see ExecuteForm.
bool ExecuteFormInstance(TqelForm* form, const FormOptions& options);

// Creates the form when the variable is empty, sets rights, installs, docks
// and shows it; true when a modal form closed with OK. Without any of SEEK,
// EDIT and NEW the form is released and "Brak uprawnień" raised.
template <class T> bool ExecuteForm(FormRef<T>& form, const FormOptions& options = {})
{
    if (!form)
        form = new T();
    TqelForm* base = form.data();
    return ExecuteFormInstance(base, options);
}

// Forms opened by name: a program registers the factory of each form it
// offers; a form of a part not built yet is simply not registered, and
// opening it gives the stand-in message with the caller's caption.
using FormFactory = std::function<TqelForm*()>;
void RegisterFormFactory(const std::string& name, FormFactory factory);
void UnregisterFormFactory(const std::string& name);
bool FormFactoryRegistered(const std::string& name);
// As ExecuteForm, the form made by the factory of `name` when the reference
// is empty; an unregistered name raises "Funkcja jeszcze niedostępna : "
// and the caption (the name when the caption is empty).
bool ExecuteFormByName(const std::string& name, FormRef<TqelForm>& form, const FormOptions& options = {},
                       const std::string& caption = {});

// Dialogs opened by name the same way: a name with a dialog factory (and no
// form factory) opened through ExecuteFormByName runs that dialog modally
// with the options' arguments, parameter object and master form, released
// afterwards; the result is its OK.
class TdlgDialogs;
using DialogFactory = std::function<TdlgDialogs*()>;
void RegisterDialogFactory(const std::string& name, DialogFactory factory);
void UnregisterDialogFactory(const std::string& name);
bool DialogFactoryRegistered(const std::string& name);

// Closes a form from outside and releases it; the reference reads null.
void ReleaseFormWidget(QWidget* form);
template <class T> void ReleaseForm(FormRef<T>& form)
{
    if (!form)
        return;
    ReleaseFormWidget(form.data());
    form = nullptr;
}

struct DialogOptions {
    Args args;
    QWidget* masterForm = nullptr;
    bool release = false;
    TQelOpenDataObject* paramObject = nullptr;
    int value = 0;
};

bool ExecuteDialogInstance(TdlgDialogs* dialog, const DialogOptions& options);
// Makes the dialog registered under the name, runs it as ExecuteDialog and
// frees it; true on OK. An unregistered name gives the stand-in message with
// the caption.
bool ExecuteDialogByName(const std::string& name, const DialogOptions& options, const std::string& caption = {});

template <class T> bool ExecuteDialog(FormRef<T>& dialog, const DialogOptions& options = {})
{
    if (!dialog)
        dialog = new T();
    bool ok = false;
    try {
        ok = ExecuteDialogInstance(dialog.data(), options);
    } catch (...) {
        if (options.release && dialog) {
            delete dialog.data();
            dialog = nullptr;
        }
        throw;
    }
    if (options.release && dialog) {
        delete dialog.data();
        dialog = nullptr;
    }
    return ok;
}

// Shows a tree look-up modally; the chosen value text, empty on cancel.
template <class T> std::string ExecuteTreeSeek(FormRef<T>& form)
{
    FormOptions options;
    options.modal = true;
    if (!ExecuteForm(form, options) || !form)
        return {};
    return form->ResultText();
}

// True on OK with the chosen value in result; result unchanged otherwise.
template <class T>
bool ExecuteTreeSeekArgs(FormRef<T>& form, std::string& result, const Args& args, bool release,
                         TQelOpenDataObject* paramObject = nullptr)
{
    FormOptions options;
    options.modal = true;
    options.args = args;
    options.paramObject = paramObject;
    bool ok = ExecuteForm(form, options) && form && !form->ResultText().empty();
    if (ok)
        result = form->ResultText();
    if (release)
        ReleaseForm(form);
    return ok;
}

} // namespace qel
