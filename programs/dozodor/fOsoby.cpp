/*
 * Looks people up by the beginning of a surname and edits the surname and first name of one
 * person. The list copies its rows from a read-only transaction into an in-memory data set, and
 * its Popraw action opens the person form with the selected key. That form moves between viewing
 * and editing through the form state EDIT, and saving goes in three steps: a check, the update
 * inside the action's transaction, and leaving EDIT after the commit.
 */
#include "fOsoby.h"

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelProgram.h"
#include "QelProgramSession.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace qel {

namespace {

// Throws instead of returning null, so the callers can start a transaction on the result without a
// check of their own.
Connection& Db()
{
    TQelProgram* program = TQelProgram::Current();
    if (!program || !program->Database())
        throw Error("Brak połączenia z bazą danych");
    return *program->Database();
}

// The transaction of the form's database action, so that a statement run on it is committed or
// rolled back together with the action. A list with another kind of runner is a programming error,
// hence logic_error and not the Error used for user messages.
Transaction& OpenTransaction(TQelActionList& list)
{
    auto* runner = dynamic_cast<ConnectionTransactionRunner*>(list.Runner());
    if (!runner)
        throw std::logic_error("the form has no database transaction runner");
    return runner->Current();
}

// The form is the button's Qt parent and so owns it. Positions count from the front of the button
// row: PersonEditForm inserts at 1, 2 and 3 in turn, which keeps its buttons in that order.
QPushButton* AddButton(TqelEditForm& form, TQelCustomAction* action, int position)
{
    auto* button = new QPushButton(action->text(), &form);
    action->LinkControl(button);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    form.ButtonLayout()->insertWidget(position, button);
    return button;
}

} // namespace

void SetPeopleRights(TQelActionList& list)
{
    auto& p = list.Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "DOMYSLNIE", "SEEK");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "Z");
}

PeopleListForm::PeopleListForm(QWidget* parent) : TqelSeekForm(parent), dataSet_(std::make_unique<TQelClientDataSet>())
{
    setWindowTitle(QStringLiteral("Osoby"));
    SetPeopleRights(*ActionList());
    // These four fields stand in the order of the SELECT in OpenData, which copies values by
    // index; change both together.
    dataSet_->AddField("KLUCZ", TFieldType::ftInteger);
    dataSet_->AddField("NAZWISKO", TFieldType::ftString, 50);
    dataSet_->AddField("IMIE", TFieldType::ftString, 20);
    dataSet_->AddField("NAZWA", TFieldType::ftString, 40);
    dataSet_->CreateDataSet();

    actPopraw = new TQelAction(QStringLiteral("Popraw"), ActionList());
    actPopraw->SetActionStates("[FORM]\nISDATA\n[USER]\nEDIT");
    actPopraw->OnExecute = [this](TQelAction&) {
        Pobierz();
        FormRef<PersonEditForm> edit;
        FormOptions options;
        // Argument 0 is what PersonEditForm::Install reads as the person's key.
        options.args = {static_cast<int>(LastSeek().key)};
        options.unitKey = FZakladOrg;
        options.unitName = FNazwaZakladuOrg;
        options.masterForm = this;
        ExecuteForm(edit, options);
    };
    AddButton(*this, actPopraw, 1);
}

// Replaces the rows held in memory with a fresh result. UPPER on both sides makes the prefix match
// ignore case, so "kow" finds "Kowal"; the typed text goes in as a parameter and never becomes
// part of the SQL.
void PeopleListForm::OpenData(bool refresh)
{
    dataSet_->EmptyDataSet();
    Transaction transaction(Db(), TransactionOptions{TransactionMode::ReadOnly});
    Statement statement(transaction,
                        "SELECT KLUCZ, NAZWISKO, IMIE, NAZWA FROM OSOBY"
                        " WHERE UPPER(NAZWISKO) STARTING WITH UPPER(?) ORDER BY NAZWISKO, IMIE");
    statement.SetParams({Variant(SeekText)});
    for (auto rows = statement.Open(); rows.Next();) {
        dataSet_->Append();
        for (int c = 0; c < 4; ++c)
            dataSet_->Fields(c).SetValue(rows.Value(static_cast<unsigned>(c)));
        dataSet_->Post();
    }
    transaction.Commit();
    // Appending leaves the cursor on the last row added.
    dataSet_->First();
}

PersonEditForm::PersonEditForm(QWidget* parent) : TqelEditForm(parent)
{
    setWindowTitle(QStringLiteral("Osoba"));
    SetPeopleRights(*ActionList());
    auto* fields = new QFormLayout;
    nazwisko_ = new QLineEdit(Client());
    nazwisko_->setObjectName("edNazwisko");
    imie_ = new QLineEdit(Client());
    imie_->setObjectName("edImie");
    fields->addRow(QStringLiteral("Nazwisko"), nazwisko_);
    fields->addRow(QStringLiteral("Imię"), imie_);
    ClientLayout()->addLayout(fields);
    ClientLayout()->addStretch(1);

    // The editors are writable only while editing.
    auto* editing = new TQelAction(QStringLiteral("Edycja"), ActionList());
    editing->SetActionStates("[FORM]\nEDIT");
    editing->SetAlterReadOnly(true);
    editing->LinkControl(nazwisko_);
    editing->LinkControl(imie_);

    actPopraw = new TQelAction(QStringLiteral("Popraw"), ActionList());
    actPopraw->SetActionStates("[FORM]\n!EDIT\n[USER]\nEDIT");
    actPopraw->OnExecute = [this](TQelAction&) {
        SetFormState("EDIT", true);
        UpdateFormState();
        nazwisko_->setFocus();
    };
    actZapisz = new TQelDBAction(QStringLiteral("Zapisz"), ActionList());
    actZapisz->SetActionStates("[FORM]\nEDIT");
    // The text is trimmed before the test, so a surname of spaces alone is refused as well, before
    // the update runs.
    actZapisz->BeforeTransaction = [this](TQelDBAction&) {
        if (nazwisko_->text().trimmed().isEmpty())
            throw Error("Proszę podać nazwisko");
    };
    actZapisz->InsideTransaction = [this](TQelDBAction&) {
        Statement statement(OpenTransaction(*ActionList()), "UPDATE OSOBY SET NAZWISKO = ?, IMIE = ? WHERE KLUCZ = ?");
        statement.SetParams({Variant(nazwisko_->text().trimmed().toStdString()),
                             Variant(imie_->text().trimmed().toStdString()),
                             Variant(static_cast<std::int64_t>(klucz_))});
        statement.Execute();
        // Called after the update but before the commit, so an exception thrown here still undoes
        // the update.
        if (AfterUpdate)
            AfterUpdate();
    };
    // Editing ends only once the commit has succeeded; after a failed save the typed names stay in
    // the editors, ready for another try.
    actZapisz->AfterCommit = [this](TQelDBAction&) {
        SetFormState("EDIT", false);
        UpdateFormState();
    };
    actAnuluj = new TQelAction(QStringLiteral("Anuluj"), ActionList());
    actAnuluj->SetActionStates("[FORM]\nEDIT");
    actAnuluj->OnExecute = [this](TQelAction&) {
        SetFormState("EDIT", false);
        // Puts the stored names back over the typed ones.
        OpenData(true);
        UpdateFormState();
    };
    AddButton(*this, actPopraw, 1);
    AddButton(*this, actZapisz, 2);
    AddButton(*this, actAnuluj, 3);
}

// The new key is compared with the old one before it replaces it: a first install with key 7
// differs from the initial 0 and loads the person, a repeated one with 7 does not load again here.
void PersonEditForm::Install()
{
    const int key = ArgsAsInteger(0);
    const bool changed = key != klucz_;
    klucz_ = key;
    TqelEditForm::Install();
    if (changed && !GetFormState("EDIT"))
        OpenData(false);
}

void PersonEditForm::OpenData(bool refresh)
{
    Transaction transaction(Db(), TransactionOptions{TransactionMode::ReadOnly});
    Statement statement(transaction, "SELECT NAZWISKO, IMIE FROM OSOBY WHERE KLUCZ = ?");
    statement.SetParams({Variant(static_cast<std::int64_t>(klucz_))});
    auto rows = statement.Open();
    if (rows.Next()) {
        nazwisko_->setText(QString::fromStdString(rows.Value(0u).AsString()));
        imie_->setText(QString::fromStdString(rows.Value(1u).AsString()));
    } else {
        // Without a row for the key the editors are emptied, so the previous person's names do not
        // stay on view.
        nazwisko_->clear();
        imie_->clear();
    }
    rows.Close();
    transaction.Commit();
}

} // namespace qel
