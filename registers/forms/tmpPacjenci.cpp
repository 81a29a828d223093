/*
 * Builds the patient card, with its pages, commands, menus and read-only header, over one patient
 * module that is either lent through the parameter object or created here. The constructor only
 * lays out widgets and wires actions; Install picks the module, binds the editors and applies the
 * opening arguments, so the commands need Install to have run. A save does its checks before the
 * transaction and its writes inside it, then either publishes the new key or puts the typed record
 * back. ActionListQelTestForm turns the edit states of three datasets into the form states that
 * the actions' conditions name.
 */
#include "tmpPacjenci.h"

#include "QelControls.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNiedostepne.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dPacjenci.h"
#include "dSystem.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace qel {

namespace {

// The hourglass while a long write runs.
struct Klepsydra {
    // Qt keeps override cursors on a stack, so each object pushes one and must pop exactly one;
    // nested objects keep the hourglass until the outermost ends.
    Klepsydra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Runs during stack unwinding too, so a write that throws does not leave the hourglass on the
    // screen.
    ~Klepsydra() { QApplication::restoreOverrideCursor(); }
};

// Moves `second` into the row of `first`, beside it.
void Obok(QFormLayout* page, QWidget* first, QWidget* second)
{
    // Stays -1 when `first` is not in this layout, and then both widgets are left where they are.
    int row = -1;
    QFormLayout::ItemRole role{};
    page->getWidgetPosition(first, &row, &role);
    if (row < 0)
        return;
    // The cell must be free before setWidget can put the box there. If `second` had a row of its
    // own, that row stays behind empty and the caller removes it; for a widget that was never in
    // the page the removal does nothing.
    page->removeWidget(first);
    page->removeWidget(second);
    auto* box = new QWidget(page->parentWidget());
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(first, 1);
    line->addWidget(second, 1);
    page->setWidget(row, QFormLayout::FieldRole, box);
}

// A text of the record shown beside the data, never written.
TQelDBEdit* Podglad(QWidget* parent, const char* name)
{
    // The editors made here join neither the list of Pole nor memoEdits_, so PostActiveControl
    // does not write them back. They show nothing until PodlaczDane gives them a field.
    auto* edit = new TQelDBEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->SetLockable(false);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

} // namespace

std::function<void(std::int64_t, const std::string&)>& OknoPowiadomienPacjenta()
{
    // One function object for the whole program. The returned reference is what the program
    // assigns to, and it has to do so before a form's first Install, where the command's
    // visibility is decided.
    static std::function<void(std::int64_t, const std::string&)> okno;
    return okno;
}

std::int64_t& TfrmPacjenciTemplate::NowyPacjent()
{
    // Shared by all forms of this class and 0 until a save commits; a later save of an existing
    // patient sets it back to 0, so it must be read before another save.
    static std::int64_t klucz = 0;
    return klucz;
}

QAction* TfrmPacjenciTemplate::Pozycja(QMenu* menu, const QString& caption, TQelCustomAction* action)
{
    // The entry is a separate QAction because each menu gives the command its own caption;
    // triggering it runs the real action, with that action's checks and transaction.
    QAction* entry = menu->addAction(caption);
    connect(entry, &QAction::triggered, action, &QAction::trigger);
    auto follow = [entry, action] { entry->setEnabled(action->isEnabled()); };
    // The entry is the context object of the connection, so the connection ends with the entry and
    // the lambda cannot run on a deleted one.
    connect(action, &QAction::changed, entry, follow);
    // The changed signal reports later changes only; this call copies the state the action has
    // now.
    follow();
    pozycje_.emplace_back(action, entry);
    return entry;
}

void TfrmPacjenciTemplate::Ukryj(TQelCustomAction* action, bool hide)
{
    // Null for an action without a button, such as actKontakty, which is reached from the menu
    // alone.
    if (QPushButton* b = Przycisk(action))
        b->setVisible(!hide);
    // The loop runs to the end because one action can have several entries: actNowy stands in both
    // the main menu and the pop-up.
    for (const auto& [a, entry] : pozycje_)
        if (a == action)
            entry->setVisible(!hide);
}

TfrmPacjenciTemplate::TfrmPacjenciTemplate(QWidget* parent) : TfrmRejestrTemplate(parent)
{
    setObjectName("frmPacjenciTemplate");
    setWindowTitle(QStringLiteral("Kartoteka pacjentów"));

    // The top panel: who the patient is.
    auto* top = new QHBoxLayout;
    // The three previews are created here but bound in PodlaczDane, since no module exists while
    // the constructor runs.
    edNazwImieAdres_ = Podglad(Client(), "edNazwImieAdres");
    edKlucz_ = Podglad(Client(), "edKLUCZ");
    edKlucz_->setMaximumWidth(110);
    top->addWidget(edNazwImieAdres_, 1);
    top->addWidget(edKlucz_);
    ClientLayout()->insertLayout(0, top);

    strona_ = NowaStrona(QStringLiteral("Dane osobowe"));
    Pole(strona_, "NAZWISKO", QStringLiteral("Nazwisko"));
    Pole(strona_, "IMIE", QStringLiteral("Pierwsze imię"));
    Pole(strona_, "DRUGIEIMIE", QStringLiteral("Drugie imię"));
    Pole(strona_, "NUMER", QStringLiteral("Numer"));
    TQelDBEdit* pesel = Pole(strona_, "PESEL", QStringLiteral("Pesel"));
    edPoprawnyPesel_ = Podglad(strona_->parentWidget(), "edPoprawnyPesel");
    edPoprawnyPesel_->setMaximumWidth(30);
    // The check mark is not a row of the page, so Obok just moves it beside the number and no
    // empty row has to be removed afterwards.
    Obok(strona_, pesel, edPoprawnyPesel_);
    Pole(strona_, "NIP", QStringLiteral("NIP"));
    cbPlec_ = new TQelDBComboBox(strona_->parentWidget());
    cbPlec_->setObjectName("cbPLEC");
    cbPlec_->SetDictionary("Plec");
    strona_->addRow(QStringLiteral("Płeć"), cbPlec_);
    cbTypDowodu_ = new TQelDBComboBox(strona_->parentWidget());
    cbTypDowodu_->setObjectName("cbTYPDOWODU");
    cbTypDowodu_->SetDictionary("TypDowodu");
    strona_->addRow(QStringLiteral("Dowód"), cbTypDowodu_);
    Obok(strona_, cbTypDowodu_, Pole(strona_, "DOWOD", QString()));
    // Pole added a row of its own for DOWOD; the editor now sits beside the
    // kind, so the empty row goes.
    strona_->removeRow(strona_->rowCount() - 1);
    Pole(strona_, "DATAURODZENIA", QStringLiteral("Data urodzenia"));
    Pole(strona_, "MIEJSCEURODZ", QStringLiteral("Miejsce urodzenia"));
    Pole(strona_, "DATAZGONU", QStringLiteral("Data zgonu"));
    TQelDBEdit* ojciec = PoleDodatkowe(strona_, "ImieOjca", QStringLiteral("Imię ojca / matki"));
    TQelDBEdit* matka = PoleDodatkowe(strona_, "ImieMatki", QString());
    Obok(strona_, ojciec, matka);
    // The mother's editor came with a row of its own, which Obok emptied. It is the last row only
    // because nothing was added since, so this line must directly follow.
    strona_->removeRow(strona_->rowCount() - 1);

    // The base class created actCanEdit and linked it to the tab pages; only its condition is set
    // here. Names under [FORM] are states of the form, those under [USER] states of the user, and
    // "!" negates.
    actCanEdit->SetActionStates("[FORM]\nCANEDIT\n[USER]\nEDIT");
    actTelefonyCanEdit = new TQelAction(QStringLiteral("Edycja telefonów"), ActionList());
    actTelefonyCanEdit->SetAlterReadOnly(true);
    // TELEFONYCANEDIT is worked out in ActionListQelTestForm and is false while the patient is
    // edited, whereas CanEdit is false while a phone is edited.
    actTelefonyCanEdit->SetActionStates("[FORM]\nTELEFONYCANEDIT\n[USER]\nEDIT");

    actNowy = new TQelAction(QStringLiteral("&Nowy"), ActionList());
    actNowy->SetActionStates("[FORM]\n!EDIT\n!SEEKING\n[USER]\nNEW");
    actNowy->OnExecute = [this](TQelAction&) {
        // Key 0 starts a new patient. This has to come before the focus call below, which does
        // nothing unless the dataset is in dsInsert.
        FdmPacjenci->SetKluczPacjenta(0);
        PokazStrone(QStringLiteral("Dane osobowe"));
        UpdateFormState();
        UstawFokusNaNazwisku();
    };

    actSzukaj = new TQelAction(QStringLiteral("&Szukaj"), ActionList());
    actSzukaj->SetActionStates("[FORM]\n!EDIT\n!SEEKING");
    actSzukaj->OnExecute = [this](TQelAction&) {
        FormOptions options;
        options.args = {Arg(std::string()), Arg(std::string()), Arg(false), Arg(std::string()), Arg(FZakladOrg)};
        // The chosen patient becomes the module's current one, with its
        // details, rather than a bare re-read of the patient table.
        options.onSetResult = [this](TqelForm& form) {
            auto* seek = qobject_cast<TskPacjenci*>(&form);
            if (!seek)
                return;
            // The look-up must hand over its result first; SeekResultKey is read only after that,
            // and a key of 0 leaves the current patient in place.
            seek->DoSetResult();
            if (SeekResultKey() > 0 && FdmPacjenci)
                FdmPacjenci->SetKluczPacjenta(SeekResultKey());
            UpdateFormState();
        };
        OtworzWybor(skPacjenci, options);
    };

    actZapisz = new TQelDBAction(QStringLiteral("&Zapisz"), ActionList());
    // The condition is narrower than EDIT: a phone row being edited sets EDIT but does not enable
    // this command.
    actZapisz->SetActionStates("[FORM]\nPACJENTPORADNIAEDIT\n[USER]\nEDIT");
    // The patient's checks and their questions come before the transaction.
    actZapisz->BeforeTransaction = [this](TQelDBAction&) {
        // Taken now because posting ends the insert state; the later steps can tell a new patient
        // from an existing one only by this flag.
        wstawiany_ = FdmPacjenci->Pacjenci.State() == TDataSetState::dsInsert;
        // Remembered before the checks run, so a rollback brings back the values as they were
        // typed, without what the checks may have changed.
        ZapamietajRekord();
        FdmPacjenci->PacjenciPrzedZapisem();
    };
    actZapisz->InsideTransaction = [this](TQelDBAction&) {
        TdmPacjenci& dm = *FdmPacjenci;
        // The second test catches a record already posted in the dataset but not yet written: it
        // is no longer in edit, yet ChangeCount is above 0.
        if (Edytowany(dm.Pacjenci) || dm.Pacjenci.ChangeCount() > 0)
            dm.PacjenciZapisz();
        const std::string telefon = dm.Pacjenci.Active() ? dm.Pacjenci.FieldByName("ADRTELEFON").AsString() : "";
        // Only for an inserted patient. Saving an existing one with the same ADRTELEFON adds no
        // row, otherwise each save would add the number again.
        if (wstawiany_ && !telefon.empty()) {
            // The number typed with the address starts the phone list.
            if (!dm.SynchronizacjaTelefonow)
                dm.PodlaczTelefonyPacjenta();
            dm.TelefonyPacjenta.Append();
            dm.TelefonyPacjenta.FieldByName("TELEFON").SetAsString(telefon);
            dm.TelefonyPacjenta.Post();
        }
        dm.PoradniaZapisz();
    };
    actZapisz->AfterCommit = [this](TQelDBAction&) {
        // Example: inserting a patient with key 512 sets both values to 512; correcting that
        // patient and saving again sets both to 0.
        nowyPacjent_ = wstawiany_ ? FdmPacjenci->Pacjenci.FieldByName("KLUCZ").AsInteger() : 0;
        NowyPacjent() = nowyPacjent_;
        wstawiany_ = false;
        UpdateFormState();
    };
    actZapisz->AfterRollback = [this](TQelDBAction&) {
        TdmPacjenci& dm = *FdmPacjenci;
        // A phone row refused inside the transaction goes with it.
        if (Edytowany(dm.TelefonyPacjenta))
            dm.TelefonyPacjenta.Cancel();
        if (dm.TelefonyPacjenta.Active() && dm.TelefonyPacjenta.ChangeCount() > 0)
            dm.TelefonyPacjenta.CancelUpdates();
        PrzywrocRekord();
        wstawiany_ = false;
        UpdateFormState();
    };

    actAnuluj = new TQelAction(QStringLiteral("&Anuluj"), ActionList());
    actAnuluj->SetActionStates("[FORM]\nPACJENTPORADNIAEDIT");
    actAnuluj->OnExecute = [this](TQelAction&) {
        // Guarded because the patient may be unchanged while only PacjenciPoradni is edited, which
        // enables this command as well.
        if (Edytowany(FdmPacjenci->Pacjenci))
            FdmPacjenci->PacjenciAnuluj();
        FdmPacjenci->PoradniaAnuluj();
        UpdateFormState();
        // In a modal form cancelling the edit also closes the window, and the opener gets Cancel.
        if (IsModalForm())
            SetModalResult(ModalResult::Cancel);
    };

    actUsun = new TQelDBAction(QStringLiteral("Usuń"), ActionList());
    actUsun->SetActionStates("[FORM]\n!EDIT\nISDATA\nCANDELETE\n[USER]\nNEW");
    actUsun->BeforeTransaction = [](TQelDBAction&) {
        // Asked before the transaction, so no transaction waits for the answer; the throw ends the
        // command with nothing deleted.
        if (!AskYesNo("Czy usunąć dane osoby z systemu ?"))
            throw SilentAbort();
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) {
        // Set after the question was answered, so the hourglass covers the deletion and not the
        // dialog.
        Klepsydra klepsydra;
        FdmPacjenci->PacjenciUsun();
    };
    actUsun->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    // A copy of the handler as it is now; assigning a new AfterCommit later would not change what
    // a rollback does.
    actUsun->AfterRollback = actUsun->AfterCommit;

    actWyczysc = new TQelAction(QStringLiteral("Wyczyść"), ActionList());
    actWyczysc->SetActionStates("[FORM]\n!EDIT\n!SEEKING\nISDATA");
    actWyczysc->OnExecute = [this](TQelAction&) {
        // A virtual call, so a descendant's own data is cleared by the same command.
        WyczyscDane();
        UpdateFormState();
    };

    actZameldowanieDoMieszkania = new TQelAction(QStringLiteral("Przepisz z zameldowania"), ActionList());
    // !EDIT is absent on purpose of the condition: the address can be copied while the patient is
    // being edited, but not while a phone row is.
    actZameldowanieDoMieszkania->SetActionStates("[FORM]\nISDATA\n!TELEFONYEDIT\n[USER]\nEDIT");
    actZameldowanieDoMieszkania->OnExecute = [this](TQelAction&) {
        FdmPacjenci->PrzepiszZameldowanieDoZamieszkania();
        UpdateFormState();
    };
    actWyczyscZamieszkanie = new TQelAction(QStringLiteral("Wyczyść dane zamieszkania"), ActionList());
    actWyczyscZamieszkanie->SetActionStates("[FORM]\nISDATA\n!TELEFONYEDIT\n[USER]\nEDIT");
    actWyczyscZamieszkanie->OnExecute = [this](TQelAction&) {
        FdmPacjenci->WyczyscZamieszkanie();
        UpdateFormState();
    };

    actPowiadomieniaPacjenta =
        new TQelAction(QStringLiteral("Wysłane/odebrane powiadomienia SMS i e-mail"), ActionList());
    actPowiadomieniaPacjenta->SetActionStates("[FORM]\nISDATA\n!EDIT");
    actPowiadomieniaPacjenta->OnExecute = [this](TQelAction&) {
        // Looked up at each run, so a function assigned after the form was built is the one that
        // gets called.
        const auto& okno = OknoPowiadomienPacjenta();
        if (!okno)
            FunkcjaNiedostepna("powiadomienia pacjenta");
        TQelClientDataSet& p = FdmPacjenci->Pacjenci;
        okno(p.FieldByName("KLUCZ").AsInteger(), p.FieldByName("NazwImieAdres").AsString());
    };
    actKontakty = new TQelAction(QStringLiteral("Rozmowy telefoniczne z pacjentem"), ActionList());
    actKontakty->SetActionStates("[FORM]\nISDATA\n!EDIT");
    actKontakty->OnExecute = [this](TQelAction&) {
        TQelClientDataSet& p = FdmPacjenci->Pacjenci;
        DialogOptions o;
        o.args = {Arg(static_cast<int>(p.FieldByName("KLUCZ").AsInteger())),
                  Arg(p.FieldByName("NazwImieAdres").AsString()), Arg(std::string("T")), Arg(std::string("R"))};
        o.masterForm = this;
        o.release = true;
        ExecuteDialogByName("TdlgKontakty", o, "Rozmowy telefoniczne z pacjentem");
    };

    // Closing while the patient is edited saves first.
    actKoniec->BeforeExecute = [this](TQelAction&) {
        // If the save does not succeed the throw stops the closing, and the window stays open with
        // the edit in it.
        if (GetFormState("EDIT") && !actZapisz->Execute())
            throw SilentAbort();
    };

    // The order of these calls is the order of the buttons from top to bottom, as Polecenie puts
    // each new one below the earlier ones.
    Polecenie(actSzukaj, "btnSzukaj");
    Polecenie(actNowy, "btnNowy");
    Polecenie(actWyczysc, "btnWyczysc");
    Polecenie(actZapisz, "btnZapisz");
    Polecenie(actAnuluj, "btnAnuluj");
    Polecenie(actUsun, "btnUsun");
    Polecenie(actPowiadomieniaPacjenta, "btnPowiadomienia");

    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName("mmPacjent");
    mnPacjent_ = menuBar_->addMenu(QStringLiteral("Pacjent"));
    mnPacjent_->setObjectName("mnPacjent");
    Pozycja(mnPacjent_, QStringLiteral("&Nowy pacjent"), actNowy);
    Pozycja(mnPacjent_, QStringLiteral("&Szukaj pacjenta"), actSzukaj);
    Pozycja(mnPacjent_, QStringLiteral("&Zapisz dane pacjenta"), actZapisz);
    Pozycja(mnPacjent_, QStringLiteral("&Anuluj zmiany"), actAnuluj);
    Pozycja(mnPacjent_, QStringLiteral("Usuń pacjenta z systemu"), actUsun);
    Pozycja(mnPacjent_, QStringLiteral("Wyczyść zawartość formatki"), actWyczysc);
    // Kept in a field because Install hides it together with the call history entry, the only one
    // below it.
    sepKontakty_ = mnPacjent_->addSeparator();
    Pozycja(mnPacjent_, QStringLiteral("Rozmowy telefoniczne z pacjentem"), actKontakty);
    // The menu bar belongs above everything when the form's own layout is a vertical box;
    // otherwise it goes to the top of the client area.
    if (auto* outer = qobject_cast<QVBoxLayout*>(layout()))
        outer->setMenuBar(menuBar_);
    else
        ClientLayout()->setMenuBar(menuBar_);

    pmPacjent_ = new QMenu(this);
    pmPacjent_->setObjectName("pmPacjent");
    Pozycja(pmPacjent_, QStringLiteral("&Nowy pacjent"), actNowy);
    Pozycja(pmPacjent_, QStringLiteral("&Wybór pacjenta"), actSzukaj);
    Pozycja(pmPacjent_, QStringLiteral("&Zapisz zmiany"), actZapisz);
    Pozycja(pmPacjent_, QStringLiteral("&Anuluj zmiany"), actAnuluj);
    Pozycja(pmPacjent_, QStringLiteral("Usuń pacjenta z systemu"), actUsun);
    Pozycja(pmPacjent_, QStringLiteral("Wyczyść formatkę"), actWyczysc);
    Strony()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the point in the tab widget's coordinates, while popup expects screen
    // coordinates.
    connect(Strony(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmPacjent_->popup(Strony()->mapToGlobal(at)); });
}

// The module is let go here, while this class's editors and lists still exist; the base destructor
// then finds no dataset attached.
TfrmPacjenciTemplate::~TfrmPacjenciTemplate() { ZwolnijModul(); }

TQelClientDataSet* TfrmPacjenciTemplate::GlownyZbior() const
{
    // Null before Install and after ZwolnijModul; the base class treats that as no data and no
    // editing.
    return FdmPacjenci ? &FdmPacjenci->Pacjenci : nullptr;
}

QLineEdit* TfrmPacjenciTemplate::EdytorDodatkowy(const std::string& field) const
{
    // Searches the fields added by PoleDodatkowe only; those added by Pole are found with Edytor.
    for (const auto& [name, edit] : memoEdits_)
        if (name == field)
            return edit;
    return nullptr;
}

TQelDBEdit* TfrmPacjenciTemplate::PoleDodatkowe(QFormLayout* page, const char* field, const QString& label)
{
    auto* edit = new TQelDBEdit(page->parentWidget());
    edit->setObjectName(QString("ed") + field);
    page->addRow(label, edit);
    // A list apart from that of Pole, because these fields live in PacjenciMemo and not in the
    // main dataset.
    memoEdits_.emplace_back(field, edit);
    // Fields added by the constructor are bound later by PodlaczDane; a descendant adding one in
    // KonfigurujFormatke comes after that step and needs the binding here.
    if (FdmPacjenci)
        edit->SetDataSource(&FdmPacjenci->PacjenciMemo, field);
    return edit;
}

void TfrmPacjenciTemplate::OtworzRekord(std::int64_t klucz)
{
    // A key of 0 is ignored, since SetKluczPacjenta(0) would start a new patient instead of
    // reopening one.
    if (klucz > 0)
        FdmPacjenci->SetKluczPacjenta(klucz);
}

bool TfrmPacjenciTemplate::Edytowany(const TQelClientDataSet& ds) const
{
    return ds.Active() && Editing(ds);
}

bool TfrmPacjenciTemplate::Zadokowana() const
{
    // The const_cast is needed because indexOf takes a non-const widget pointer; nothing is
    // changed through it.
    return DockSite && DockSite->indexOf(const_cast<TfrmPacjenciTemplate*>(this)) >= 0;
}

bool TfrmPacjenciTemplate::CanEdit() const
{
    if (!FdmPacjenci)
        return false;
    const TQelClientDataSet& p = FdmPacjenci->Pacjenci;
    // Needs an open dataset with a row, or one being inserted, and a key above 0. The order
    // matters: FieldByName is reached only when the dataset is active.
    const bool klucz = p.Active() && !(p.IsEmpty() && p.State() != TDataSetState::dsInsert) &&
                       const_cast<TQelClientDataSet&>(p).FieldByName("KLUCZ").AsInteger() > 0;
    // An open look-up locks the form unless it is docked, and a phone row in edit locks it in both
    // cases.
    return klucz && !(IsSeeking() && !Zadokowana()) && !Edytowany(FdmPacjenci->TelefonyPacjenta);
}

void TfrmPacjenciTemplate::ActionListQelTestForm()
{
    // Must come first: the base sets EDIT from the main dataset alone, and the line further down
    // replaces it with the wider meaning.
    TfrmRejestrTemplate::ActionListQelTestForm();
    const bool pacjent = FdmPacjenci && Edytowany(FdmPacjenci->Pacjenci);
    const bool telefony = FdmPacjenci && Edytowany(FdmPacjenci->TelefonyPacjenta);
    const bool poradnia = FdmPacjenci && Edytowany(FdmPacjenci->PacjenciPoradni);
    SetFormState("PACJENTEDIT", pacjent);
    SetFormState("TELEFONYEDIT", telefony);
    SetFormState("PORADNIAEDIT", poradnia);
    SetFormState("PACJENTPORADNIAEDIT", pacjent || poradnia);
    SetFormState("EDIT", pacjent || telefony || poradnia);
    // The phones while the patient is not edited, the patient while the
    // phones are not: one of the two at a time.
    bool telefonyMozna = false;
    if (FdmPacjenci) {
        TQelClientDataSet& p = FdmPacjenci->Pacjenci;
        const bool klucz = p.Active() && (!p.IsEmpty() || p.State() == TDataSetState::dsInsert) &&
                           p.FieldByName("KLUCZ").AsInteger() > 0;
        // Takes the user's EDIT state in as well, so TELEFONYCANEDIT already answers the whole
        // question for code that reads just this state.
        telefonyMozna = klucz && !(IsSeeking() && !Zadokowana()) && !pacjent && GetUserState("EDIT");
    }
    SetFormState("TELEFONYCANEDIT", telefonyMozna);
}

void TfrmPacjenciTemplate::WybierzModul()
{
    if (TdmPacjenci* lent = ModulZParametru<TdmPacjenci>("dmPacjenci")) {
        external_ = true;
        FdmPacjenci = lent;
        return;
    }
    external_ = false;
    // The own module is created once and kept, together with the system module it was built on,
    // which ZwolnijWlasnyModul needs back.
    if (!own_) {
        system_ = &LookUpSystem();
        own_ = std::make_unique<TdmPacjenci>(*system_, ProgramPacjenciContext());
    }
    FdmPacjenci = own_.get();
}

void TfrmPacjenciTemplate::PodlaczDane()
{
    TdmPacjenci* dm = FdmPacjenci;
    // Binds the editors made by Pole and moves the change observer; the lines below cover what the
    // base class does not know about.
    PodlaczZbior(dm ? &dm->Pacjenci : nullptr);
    TQelClientDataSet* p = dm ? &dm->Pacjenci : nullptr;
    edNazwImieAdres_->SetDataSource(p, p ? "NazwImieAdres" : "");
    edKlucz_->SetDataSource(p, p ? "KLUCZ" : "");
    edPoprawnyPesel_->SetDataSource(p, p ? "PoprawnyPesel" : "");
    cbPlec_->SetDataSource(p, p ? "PLEC" : "");
    cbTypDowodu_->SetDataSource(p, p ? "TYPDOWODU" : "");
    // A null module unbinds everything, which is how ZwolnijModul uses this method.
    for (const auto& [name, edit] : memoEdits_)
        edit->SetDataSource(dm ? &dm->PacjenciMemo : nullptr, dm ? name : std::string());
}

void TfrmPacjenciTemplate::ZwolnijModul()
{
    // The order matters: the pointer is cleared and the editors and observer are detached while
    // the datasets still exist, and only then is the own module freed. A lent module is merely
    // forgotten.
    FdmPacjenci = nullptr;
    PodlaczDane();
    ZwolnijWlasnyModul(own_, system_);
}

void TfrmPacjenciTemplate::Install()
{
    if (!Installed()) {
        // One-time setup. The module must be chosen before PodlaczDane binds to it, and
        // KonfigurujFormatke comes last so that descendants find the data bound.
        WybierzModul();
        SetFormState("CANDELETE", !external_);
        PodlaczDane();
        // The memo editors keep their typed texts through the base's
        // writing of the main editors, and are written after them.
        auto glowne = ActionList()->PostActiveControl;
        // Wraps the handler set by the base constructor, held by value in `glowne`. It must be
        // done once only, as a repeat would wrap the wrapper.
        ActionList()->PostActiveControl = [this, glowne] {
            std::vector<std::pair<TQelDBEdit*, QString>> typed;
            for (const auto& [name, edit] : memoEdits_)
                typed.emplace_back(edit, edit->text());
            if (glowne)
                glowne();
            for (const auto& [edit, text] : typed) {
                if (edit->text() != text)
                    edit->setText(text);
                edit->UpdateRecord();
            }
        };
        if (external_) {
            // Only the caller decides which patient is shown.
            for (TQelCustomAction* a : std::initializer_list<TQelCustomAction*>{actSzukaj, actNowy, actWyczysc})
                Ukryj(a, true);
            // For a lent module argument 0 says whether deleting is allowed; it drives the
            // visibility and the CANDELETE state alike, so the two agree.
            Ukryj(actUsun, !ArgsAsBoolean(0));
            SetFormState("CANDELETE", ArgsAsBoolean(0));
        }
        Ukryj(actPowiadomieniaPacjenta, OknoPowiadomienPacjenta() == nullptr);
        // The call history belongs to the programs that link the exchange.
        Ukryj(actKontakty, !DialogFactoryRegistered("TdlgKontakty"));
        sepKontakty_->setVisible(DialogFactoryRegistered("TdlgKontakty"));
        KonfigurujFormatke();
    }
    // What a caller asks of a modal form: the patient of argument 2, a new
    // one (key 0) starting with the surname, first name, e-mail and phone.
    if (external_ && IsModalForm() && !Edytowany(FdmPacjenci->Pacjenci) && ArgsAsBoolean(1)) {
        // Outside the one-time block, so a form shown again opens the patient of the new call. A
        // lent patient already in edit is skipped and keeps its changes. Example: arguments 1 =
        // true and 2 = 512 open patient 512, while 2 = 0 starts a new one and fills it from
        // arguments 3 to 6.
        FdmPacjenci->SetKluczPacjenta(ArgsAsInteger(2));
        if (ArgsAsInteger(2) == 0) {
            TQelClientDataSet& p = FdmPacjenci->Pacjenci;
            p.FieldByName("NAZWISKO").SetAsString(ArgsAsString(3));
            p.FieldByName("IMIE").SetAsString(ArgsAsString(4));
            p.FieldByName("ADRMAIL").SetAsString(ArgsAsString(5));
            p.FieldByName("ADRTELEFON").SetAsString(ArgsAsString(6));
        }
    }
    TfrmRejestrTemplate::Install();
    UpdateFormState();
}

void TfrmPacjenciTemplate::showEvent(QShowEvent* event)
{
    TfrmRejestrTemplate::showEvent(event);
    // Runs at each showing, but moves the focus only when a new patient is being entered.
    UstawFokusNaNazwisku();
}

void TfrmPacjenciTemplate::UstawFokusNaNazwisku()
{
    if (!FdmPacjenci || FdmPacjenci->Pacjenci.State() != TDataSetState::dsInsert)
        return;
    // The page comes first, because an editor on a hidden tab cannot take the focus.
    PokazStrone(QStringLiteral("Dane osobowe"));
    if (TQelDBEdit* edit = Edytor("NAZWISKO"))
        edit->setFocus();
}

void TfrmPacjenciTemplate::WyczyscDane()
{
    if (FdmPacjenci)
        FdmPacjenci->PacjenciWyczysc();
}

void TfrmPacjenciTemplate::SaveFormMemory()
{
    TfrmRejestrTemplate::SaveFormMemory();
    // A lent module keeps its patient for the caller, who may still read it after this form is
    // done.
    if (!external_ && FdmPacjenci)
        WyczyscDane();
    ReleaseForm(skPacjenci);
}

} // namespace qel
