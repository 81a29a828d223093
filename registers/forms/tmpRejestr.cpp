/*
 * Gives the register forms their common frame: tabbed data pages, a column of command buttons, and
 * editors bound to one main dataset. PodlaczZbior binds the editors and observes the dataset, so
 * its changes refresh the form state. Before an action runs, typed texts are pushed into the
 * fields; a save then remembers the record and, after a rollback, puts it back into edit.
 * Descendants supply the dataset through GlownyZbior and the reopening through OtworzRekord, and
 * can have the usual commands built by UtworzPoleceniaRejestru.
 */
#include "tmpRejestr.h"

#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {
// The hourglass while a long write runs.
struct Klepsydra {
    // Pushes one cursor onto Qt's stack of override cursors; the destructor takes that one off
    // again.
    Klepsydra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Also reached when the write throws, so the normal cursor comes back after a failure.
    ~Klepsydra() { QApplication::restoreOverrideCursor(); }
};
} // namespace

TfrmRejestrTemplate::TfrmRejestrTemplate(QWidget* parent) : TqelEditForm(parent)
{
    auto* row = new QHBoxLayout;
    pages_ = new QTabWidget(Client());
    pages_->setObjectName("pcDane");
    row->addWidget(pages_, 1);
    commandPanel_ = new QWidget(Client());
    commandPanel_->setObjectName("pnPolecenia");
    commands_ = new QVBoxLayout(commandPanel_);
    commands_->setContentsMargins(0, 0, 0, 5);
    // The stretch must remain the last item: Polecenie inserts in front of it.
    commands_->addStretch(1);
    row->addWidget(commandPanel_);
    ClientLayout()->addLayout(row, 1);

    // Every editor's typed text reaches its field before an action runs.
    ActionList()->PostActiveControl = [this] {
        // The texts are taken first: writing one field refreshes every editor
        // from the record, which would drop the others' typed texts.
        std::vector<std::pair<TQelDBEdit*, QString>> typed;
        for (const auto& [name, edit] : edits_)
            typed.emplace_back(edit, edit->text());
        for (const auto& [edit, text] : typed) {
            // Puts back a text that writing an earlier field has refreshed away. Example: with two
            // fields typed, writing the first resets the second to its old value, and here the
            // typed one returns before it is written.
            if (edit->text() != text)
                edit->setText(text);
            edit->UpdateRecord();
        }
        // Only after all texts are written, so whatever the editor does on losing the focus finds
        // the record up to date.
        if (QWidget* focus = window()->focusWidget())
            focus->clearFocus();
    };

    actCanEdit = new TQelAction(QStringLiteral("Edycja"), ActionList());
    actCanEdit->SetAlterReadOnly(true);
    // Linking the tab widget lets this one action govern all data pages; descendants set the
    // condition.
    actCanEdit->LinkControl(pages_);
}

TfrmRejestrTemplate::~TfrmRejestrTemplate()
{
    // A descendant lets go of its dataset before its module goes; this is
    // the last guard.
    PodlaczZbior(nullptr);
}

QFormLayout* TfrmRejestrTemplate::NowaStrona(const QString& caption)
{
    auto* page = new QWidget(pages_);
    auto* layout = new QFormLayout(page);
    pages_->addTab(page, caption);
    return layout;
}

void TfrmRejestrTemplate::PrzewijaneStrony()
{
    // Each page is taken out and put back at the same index, so the count is unchanged after every
    // pass. Pages added later are not wrapped, so call this once when all pages exist.
    for (int i = 0; i < pages_->count(); ++i) {
        QWidget* page = pages_->widget(i);
        // Read before removeTab, which discards it; PokazStrone finds pages by this caption.
        const QString caption = pages_->tabText(i);
        pages_->removeTab(i);
        QScrollArea* area = VerticalScrollArea(nullptr);
        area->setWidget(page);
        pages_->insertTab(i, area, caption);
    }
    // Removing and inserting tabs moves the current one, so the first page is selected again.
    pages_->setCurrentIndex(0);
}

TQelDBEdit* TfrmRejestrTemplate::Pole(QFormLayout* page, const char* field, const QString& label)
{
    auto* edit = new TQelDBEdit(page->parentWidget());
    edit->setObjectName(QString("ed") + field);
    page->addRow(label, edit);
    // The list is what PodlaczZbior rebinds and PostActiveControl writes; an editor left out of it
    // would get neither.
    edits_.emplace_back(field, edit);
    // Without a dataset yet, the binding is left to PodlaczZbior.
    if (observed_)
        edit->SetDataSource(observed_, field);
    return edit;
}

TQelDBEdit* TfrmRejestrTemplate::Edytor(const std::string& field) const
{
    // The first editor of that field wins if a field was added twice.
    for (const auto& [name, edit] : edits_)
        if (name == field)
            return edit;
    return nullptr;
}

QPushButton* TfrmRejestrTemplate::Polecenie(TQelCustomAction* action, const char* name)
{
    auto* button = new QPushButton(action->text(), commandPanel_);
    button->setObjectName(name);
    action->LinkControl(button);
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // Before the stretch that keeps the buttons at the top.
    commands_->insertWidget(commands_->count() - 1, button);
    buttons_.emplace_back(action, button);
    return button;
}

QPushButton* TfrmRejestrTemplate::Przycisk(const TQelCustomAction* action) const
{
    for (const auto& [a, b] : buttons_)
        if (a == action)
            return b;
    return nullptr;
}

void TfrmRejestrTemplate::PodlaczZbior(TQelClientDataSet* dataSet)
{
    // Attaching the same dataset again changes nothing, so it never gets a second observer from
    // this form.
    if (observed_ == dataSet)
        return;
    // The old dataset must still exist here, which is why a module has to be detached before it is
    // freed. An observer_ of 0 means none is registered.
    if (observed_ && observer_)
        observed_->RemoveDataObserver(observer_);
    observer_ = 0;
    observed_ = dataSet;
    for (const auto& [name, edit] : edits_)
        edit->SetDataSource(dataSet, dataSet ? name : std::string());
    if (dataSet)
        observer_ = dataSet->AddDataObserver([this] { UpdateFormState(); });
}

TfrmRejestrTemplate::PoleceniaRejestru TfrmRejestrTemplate::UtworzPoleceniaRejestru(const OperacjeRejestru& op)
{
    PoleceniaRejestru p;
    // Tells whether a finished save or cancel closes the form: only a modal one, and then unless
    // konczyModalny is set and returns false. The lambdas hold copies of `op`, so the caller's
    // structure may go, but the key behind kluczWyniku must outlive the commands.
    auto konczy = [this, op] { return IsModalForm() && (!op.konczyModalny || op.konczyModalny()); };

    p.nowy = new TQelAction(op.nowyTekst, ActionList());
    p.nowy->SetActionStates("[FORM]\n!EDIT\n!SEEKING\n[USER]\nNEW");
    p.nowy->OnExecute = [this, op](TQelAction&) {
        op.nowy();
        PokazStrone(op.stronaNowego);
        if (TQelDBEdit* edit = Edytor(op.poleNowego))
            edit->setFocus();
        UpdateFormState();
    };
    p.szukaj = new TQelAction(QStringLiteral("&Szukaj"), ActionList());
    p.szukaj->SetActionStates("[FORM]\n!EDIT\n!SEEKING");
    p.szukaj->OnExecute = [op](TQelAction&) { op.szukaj(); };

    p.zapisz = new TQelDBAction(QStringLiteral("&Zapisz"), ActionList());
    p.zapisz->SetActionStates("[FORM]\nEDIT\n[USER]\nEDIT");
    // The register's questions are answered before the write transaction.
    p.zapisz->BeforeTransaction = [this, op](TQelDBAction&) {
        // Unlike the patient form, the checks run first here, so the remembered record includes
        // the changes they made.
        if (op.przedZapisem)
            op.przedZapisem();
        ZapamietajRekord();
    };
    p.zapisz->InsideTransaction = [op](TQelDBAction&) { op.zapisz(); };
    p.zapisz->AfterCommit = [this, op, konczy](TQelDBAction&) {
        UpdateFormState();
        if (konczy()) {
            // The result is stored before SetModalResult, so the opener finds the key ready when
            // the form closes.
            if (op.przedWynikiem)
                op.przedWynikiem();
            if (op.kluczWyniku)
                ZapiszWynik(*op.kluczWyniku);
            SetModalResult(ModalResult::OK);
        }
    };
    p.zapisz->AfterRollback = [this](TQelDBAction&) { PrzywrocRekord(); };

    p.anuluj = new TQelAction(QStringLiteral("&Anuluj"), ActionList());
    p.anuluj->SetActionStates("[FORM]\nEDIT");
    p.anuluj->OnExecute = [this, op, konczy](TQelAction&) {
        op.anuluj();
        UpdateFormState();
        if (konczy())
            SetModalResult(ModalResult::Cancel);
    };

    p.usun = new TQelDBAction(QStringLiteral("Usuń"), ActionList());
    p.usun->SetActionStates(op.stanyUsuniecia);
    p.usun->BeforeTransaction = [op](TQelDBAction&) {
        // A refusal throws before the transaction, so op.usun is not reached.
        if (!AskYesNo(op.pytanieUsuniecia))
            throw SilentAbort();
    };
    p.usun->InsideTransaction = [op](TQelDBAction&) {
        Klepsydra klepsydra;
        op.usun();
    };
    p.usun->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };

    p.wyczysc = new TQelAction(QStringLiteral("Wyczyść"), ActionList());
    p.wyczysc->SetActionStates("[FORM]\n!EDIT\n!SEEKING\nISDATA");
    p.wyczysc->OnExecute = [this, op](TQelAction&) {
        op.wyczysc();
        UpdateFormState();
    };

    Polecenie(p.szukaj, "btnSzukaj");
    Polecenie(p.nowy, op.nowyPrzycisk);
    Polecenie(p.wyczysc, "btnWyczysc");
    Polecenie(p.usun, "btnUsun");
    Polecenie(p.zapisz, "btnZapisz");
    Polecenie(p.anuluj, "btnAnuluj");
    return p;
}

void TfrmRejestrTemplate::UkryjPoleceniaWyboru(const std::vector<TQelCustomAction*>& actions)
{
    // Worked out anew at each call, so a form once opened modally shows the buttons again when it
    // is used docked with its own module.
    const bool hide = external_ || IsModalForm();
    for (TQelCustomAction* action : actions)
        if (QPushButton* button = Przycisk(action))
            button->setVisible(!hide);
}

void TfrmRejestrTemplate::ZapamietajRekord()
{
    // Dropped first, so that a save without an edited record cannot bring back the record of an
    // earlier save.
    zapamietany_.reset();
    TQelClientDataSet* ds = GlownyZbior();
    if (!ds || !ds->Active() || (ds->State() != TDataSetState::dsEdit && ds->State() != TDataSetState::dsInsert))
        return;
    auto z = std::make_unique<Zapamietany>();
    z->klucz = ds->FieldByName("KLUCZ").AsInteger();
    z->nowy = ds->State() == TDataSetState::dsInsert;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        DataSetField& f = ds->Fields(i);
        // Only stored, writable fields are kept, as the others could not be set again on
        // restoring.
        if (f.FieldKind() == TFieldKind::fkData && !f.Def().ReadOnly)
            z->pola.emplace_back(f.FieldName(), f.Value());
    }
    zapamietany_ = std::move(z);
}

void TfrmRejestrTemplate::PrzywrocRekord()
{
    // Moved out, so one remembered record is restored at most once.
    std::unique_ptr<Zapamietany> z = std::move(zapamietany_);
    TQelClientDataSet* ds = GlownyZbior();
    if (!z || !ds)
        return;
    // Example: a check refuses the save while the record is in dsEdit with ChangeCount 0; the
    // typed values are still in the buffer and reopening would only lose them.
    if (ds->Active() && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert) &&
        ds->ChangeCount() == 0)
        return;   // refused before anything was posted: the edit is still there
    // Cancel must precede CancelUpdates: first the open edit is dropped, then the changes already
    // posted.
    if (ds->Active() && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert))
        ds->Cancel();
    if (ds->Active() && ds->ChangeCount() > 0)
        ds->CancelUpdates();
    // Example: record 512 was posted and the write rolled back; it is read again, put into edit
    // and given the typed values. A new record was never stored, so the dataset is empty and
    // Append starts it afresh.
    OtworzRekord(z->klucz);
    if (!ds->Active())
        return;
    if (ds->IsEmpty())
        ds->Append();
    else
        ds->Edit();
    for (const auto& [name, value] : z->pola)
        if (DataSetField* f = ds->FindField(name))
            f->SetValue(value);
    UpdateFormState();
}

void TfrmRejestrTemplate::PokazStrone(const QString& caption)
{
    for (int i = 0; i < pages_->count(); ++i)
        if (pages_->tabText(i) == caption)
            pages_->setCurrentIndex(i);
}

void TfrmRejestrTemplate::SledzWybor(TqelForm* form)
{
    if (!form)
        return;
    SeekForm = form;
    // Its closing changes SEEKING and with it CANEDIT. Connected once per
    // look-up (a functor connection cannot be made unique by Qt).
    const char* kSledzi = "qelSledzacyRejestr";
    // The mark on the look-up names the form that follows it, so a look-up opened repeatedly does
    // not collect a connection per opening.
    if (form->property(kSledzi).value<QObject*>() != this) {
        form->setProperty(kSledzi, QVariant::fromValue(static_cast<QObject*>(this)));
        // Closed comes while the window is still on screen: the closed
        // look-up is no longer the one searched in.
        connect(form, &TqelForm::Closed, this, [this](TqelForm* closed) {
            // Compared first, because another look-up may have taken over SeekForm in the
            // meantime.
            if (SeekForm == closed)
                SeekForm = nullptr;
            UpdateFormState();
        });
        connect(form, &QObject::destroyed, this, [this] { UpdateFormState(); });
    }
    UpdateFormState();
}

bool TfrmRejestrTemplate::HasData() const
{
    const TQelClientDataSet* ds = GlownyZbior();
    // A record being inserted or edited counts as data even when IsEmpty() is true.
    return ds && ds->Active() &&
           (!ds->IsEmpty() || ds->State() == TDataSetState::dsInsert || ds->State() == TDataSetState::dsEdit);
}

bool TfrmRejestrTemplate::IsSeeking() const
{
    // A look-up that exists but is hidden does not count as searching.
    return GlownyZbior() && SeekForm && TqelForm::FormIsVisible(SeekForm.data());
}

bool TfrmRejestrTemplate::CanEdit() const
{
    if (!GlownyZbior())
        return false;
    // A docked form stays editable beside an open look-up; any other is locked until the look-up
    // closes.
    const bool docked = DockSite && DockSite->indexOf(const_cast<TfrmRejestrTemplate*>(this)) >= 0;
    return !IsSeeking() || docked;
}

void TfrmRejestrTemplate::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    const TQelClientDataSet* ds = GlownyZbior();
    // Covers the main dataset only; a descendant with more datasets sets EDIT again after calling
    // this method.
    SetFormState("EDIT",
                 ds && ds->Active() && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert));
}

void TfrmRejestrTemplate::ZapiszWynik(std::int64_t& kluczProgramu)
{
    // Needs a dataset positioned on the saved record. Both copies are written before OnSetResult,
    // so the handler can read either.
    wynik_ = GlownyZbior()->FieldByName("KLUCZ").AsInteger();
    kluczProgramu = wynik_;
    if (OnSetResult)
        OnSetResult(*this);
}

} // namespace qel
