/*
 * Lists the messages one user sent to the registration desk within a period and lets that user
 * add, change or delete them. OpenData reads the period through the messages module, PokazListe
 * fills the table and PokazBiezacy copies the current row into the two edits. Typing just raises
 * zmieniony_; ZapiszZmiany does the writing when an edit is left, another row is chosen or the
 * form closes, and then reads the list again. nowy_ marks a message that has no row yet, and
 * fromCode_ silences the signal handlers while the code itself fills the controls.
 */
#include "fKomunikatyOsoby.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelMessages.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dDataBase.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>

#include <cmath>

namespace qel {

namespace {

// Both names go to NowyKomunikat when a message is created; a later save passes just the key,
// title and text.
constexpr const char* kNadawca = "DOZODOR";
constexpr const char* kOdbiorca = "Rejestracja";
// The edit counts characters, not bytes: 100 letters "ą" fit in the title and take 200 bytes as
// UTF-8.
constexpr int kDlugoscTytulu = 100;

// The caller hands the cell to setItem, which makes the table its owner, so nobody deletes it
// here.
QTableWidgetItem* Komorka(const std::string& text)
{
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

TfrmKomunikatyOsoby::TfrmKomunikatyOsoby(QWidget* parent) : TqelListForm(parent)
{
    setObjectName("frmKomunikatyOsoby");
    setWindowTitle(QStringLiteral("Komunikaty dla rejestracji"));

    auto* gora = new QHBoxLayout;
    gora->addWidget(new QLabel(QStringLiteral("Za okres od"), Client()));
    edOkresOd = new TQelDate(Client());
    edOkresOd->setObjectName("edOkresOd");
    gora->addWidget(edOkresOd);
    gora->addWidget(new QLabel(QStringLiteral("do"), Client()));
    edOkresDo = new TQelDate(Client());
    edOkresDo->setObjectName("edOkresDo");
    gora->addWidget(edOkresDo);
    gora->addStretch(1);
    lblOsoba = new QLabel(Client());
    lblOsoba->setObjectName("lblOsoba");
    gora->addWidget(lblOsoba);
    ClientLayout()->addLayout(gora);
    auto okres = [this](TQelDate&) {
        RunHandler([this] {
            // Install sets both dates before the module exists; these two tests keep that from
            // opening the list too early.
            if (!fromCode_ && Installed())
                OpenData(true);
        });
    };
    edOkresOd->OnChange = okres;
    edOkresDo->OnChange = okres;

    auto* podzial = new QSplitter(Qt::Vertical, Client());
    Lista = new QTableWidget(0, 3, podzial);
    Lista->setObjectName("grdKomunikaty");
    Lista->setHorizontalHeaderLabels({QStringLiteral("Utworzony"), QStringLiteral("Tytuł"), QStringLiteral("Utworzył")});
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->verticalHeader()->hide();
    Lista->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(Lista, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        // A move between columns of the same row arrives here too and must not save anything.
        if (fromCode_ || row == previous)
            return;
        // The target's key is read before saving, because ZapiszZmiany reloads the list and the
        // row number may then belong to another message.
        RunHandler([this, row] {
            // Moving to another message writes what was typed, as leaving
            // the edit does.
            const int cel = row >= 0 && row < static_cast<int>(module_->Komunikaty().size())
                                ? module_->Komunikaty()[static_cast<std::size_t>(row)].klucz
                                : 0;
            if (nowy_ || zmieniony_) {
                ZapiszZmiany();
                if (cel > 0)
                    PrzejdzDo(cel);
            }
            PokazBiezacy();
        });
    });

    auto* dolny = new QWidget(podzial);
    auto* pola = new QFormLayout(dolny);
    pola->setContentsMargins(0, 0, 0, 0);
    edTytul = new QLineEdit(dolny);
    edTytul->setObjectName("edTytul");
    edTytul->setMaxLength(kDlugoscTytulu);
    pola->addRow(QStringLiteral("Tytuł"), edTytul);
    mmTresc = new TQelMemo(dolny);
    mmTresc->setObjectName("mmTresc");
    pola->addRow(QStringLiteral("Treść"), mmTresc);
    podzial->addWidget(Lista);
    podzial->addWidget(dolny);
    ClientLayout()->addWidget(podzial, 1);

    connect(edTytul, &QLineEdit::textEdited, this, [this] { ZmianaTekstu(); });
    // Unlike textEdited, textChanged also fires when code sets the text, so ZmianaTekstu has to
    // test fromCode_.
    connect(mmTresc, &QPlainTextEdit::textChanged, this, [this] { ZmianaTekstu(); });
    connect(edTytul, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { ZapiszZmiany(); }); });
    // The memo has no editingFinished signal; eventFilter watches for its loss of focus instead.
    mmTresc->installEventFilter(this);

    actCanEdit = new TQelAction(QStringLiteral("Edycja"), ActionList());
    actCanEdit->setObjectName("actCanEdit");
    // DOZMIANY is worked out by DoZmiany and published in ActionListQelTestForm.
    actCanEdit->SetActionStates("[FORM]\nDOZMIANY");
    actCanEdit->SetAlterReadOnly(true);
    actCanEdit->LinkControl(edTytul);
    actCanEdit->LinkControl(mmTresc);

    actNowy = new TQelAction(QStringLiteral("Nowy"), ActionList());
    actNowy->setObjectName("actNowy");
    // EDIT is on while a message is new or has unsaved text, so another one cannot be started in
    // the meantime.
    actNowy->SetActionStates("[FORM]\n!EDIT");
    actNowy->OnExecute = [this](TQelAction&) { Nowy(); };

    actUsun = new TQelAction(QStringLiteral("Usuń"), ActionList());
    actUsun->setObjectName("actUsun");
    actUsun->SetActionStates("[FORM]\n!EDIT\nDOZMIANY");
    actUsun->OnExecute = [this](TQelAction&) { Usun(); };

    DodajPrzycisk(actNowy, "btNowy", 0);
    DodajPrzycisk(actUsun, "btUsun", 1);
}

// Defined here because the header only declares TdmSTarvel, and unique_ptr needs the complete type
// to delete the module.
TfrmKomunikatyOsoby::~TfrmKomunikatyOsoby() = default;

// Returns the shared function by reference, so assigning to it replaces the maker for every form;
// a form notices at the next Install that needs a module. The session is looked up at each call,
// not once.
TfrmKomunikatyOsoby::ModulKomunikatow& TfrmKomunikatyOsoby::NowyModul()
{
    static ModulKomunikatow source = [](int user) {
        TdmDataBase* session = dmDataBase();
        if (!session)
            throw Error("Brak połączenia z bazą danych");
        return std::make_unique<TdmSTarvel>(session->Connection(), user);
    };
    return source;
}

// May run again on a form already shown: the period chosen by the user then stays, and the list is
// reopened at the end for the new arguments.
void TfrmKomunikatyOsoby::Install()
{
    const bool pierwszy = !Installed();
    if (pierwszy) {
        fromCode_ = true;
        // Opened on 20 March, the form starts with the period from 6 March to 20 March.
        edOkresOd->SetDate(Today() - 14);
        edOkresDo->SetDate(Today());
        fromCode_ = false;
    }
    // The user is known before the template's first opening of the list.
    Fosoba = ArgsAsInteger(0);
    FNazwa = ArgsAsString(1);
    if (!module_ || moduleUser_ != Fosoba) {
        module_ = NowyModul()(Fosoba);
        // The read receipts are not this form's business.
        module_->SynchronizujOdebrane = false;
        // Set after the module is made: if the maker throws, the next Install tries again.
        moduleUser_ = Fosoba;
    }
    lblOsoba->setText(QString::fromStdString(FNazwa));
    TqelListForm::Install();
    if (!pierwszy)
        OpenData(true);
}

void TfrmKomunikatyOsoby::OpenData(bool refresh)
{
    TqelListForm::OpenData(refresh);
    if (!module_)
        return;
    // Pending text is dropped, not written, so whoever needs it kept calls ZapiszZmiany before
    // this.
    nowy_ = false;
    zmieniony_ = false;
    module_->OpenSent(Fosoba, edOkresOd->GetDate(), edOkresDo->GetDate());
    // The newest message is the current one.
    const auto& rows = module_->Komunikaty();
    // With an empty list the key is 0 and no row becomes current.
    PokazListe(rows.empty() ? 0 : rows.back().klucz);
}

void TfrmKomunikatyOsoby::PokazListe(int klucz)
{
    // Resizing the table and setting the current cell emit currentCellChanged, which would
    // otherwise start a save halfway through the filling.
    fromCode_ = true;
    const auto& rows = module_->Komunikaty();
    Lista->setRowCount(static_cast<int>(rows.size()));
    // Stays -1 when the key is not among the rows, as may happen when the period does not cover
    // the message; then no cell is current and the edits are emptied.
    int biezacy = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i);
        Lista->setItem(r, 0, Komorka(FormatDateTime("dd.mm.yyyy hh:nn", rows[i].utworzony)));
        Lista->setItem(r, 1, Komorka(rows[i].tytul));
        Lista->setItem(r, 2, Komorka(rows[i].ktoUtworzyl));
        if (rows[i].klucz == klucz)
            biezacy = r;
    }
    Lista->resizeColumnToContents(0);
    Lista->resizeColumnToContents(2);
    Lista->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    if (biezacy >= 0)
        Lista->setCurrentCell(biezacy, 1);
    else
        Lista->setCurrentCell(-1, -1);
    fromCode_ = false;
    // The row signal was silenced above, so the edits are filled here.
    PokazBiezacy();
}

// Table row i shows element i of the module's list. The pointer leads into that list, so it must
// not be used after OpenSent; callers copy the key first. Null for a new message and when no row
// is current.
const TKomunikat* TfrmKomunikatyOsoby::Biezacy() const
{
    if (!module_ || nowy_)
        return nullptr;
    const int row = Lista->currentRow();
    const auto& rows = module_->Komunikaty();
    return row >= 0 && row < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(row)] : nullptr;
}

// Searches the rows already loaded, without asking the database.
bool TfrmKomunikatyOsoby::PrzejdzDo(int klucz)
{
    const auto& rows = module_->Komunikaty();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].klucz == klucz) {
            fromCode_ = true;
            Lista->setCurrentCell(static_cast<int>(i), 1);
            fromCode_ = false;
            PokazBiezacy();
            return true;
        }
    return false;
}

void TfrmKomunikatyOsoby::PokazBiezacy()
{
    const TKomunikat* k = Biezacy();
    fromCode_ = true;
    // A new message has no row to copy from, so the edits keep their content.
    if (!nowy_) {
        edTytul->setText(k ? QString::fromStdString(k->tytul) : QString());
        mmTresc->SetText(k ? k->tresc : std::string());
    }
    fromCode_ = false;
    zmieniony_ = false;
    UpdateFormState();
}

void TfrmKomunikatyOsoby::ZmianaTekstu()
{
    if (fromCode_)
        return;
    zmieniony_ = true;
    UpdateFormState();
}

bool TfrmKomunikatyOsoby::DoZmiany() const
{
    if (nowy_)
        return true;
    // A date is a count of days with the time as its fraction: floor turns today's noon, N.5, into
    // N, which equals Today(). The day is asked at each call, so a message shown before midnight
    // can no longer be changed after it.
    const TKomunikat* k = Biezacy();
    // Only the author's messages of today may still change.
    return k && k->utworzyl == Fosoba && Fosoba > 0 && std::floor(k->utworzony) == Today();
}

void TfrmKomunikatyOsoby::ZapiszZmiany()
{
    if (!module_ || !zmieniony_)
        return;
    // The title is stored trimmed, the text exactly as typed; trimming the text below serves just
    // the test for emptiness.
    const std::string tytul = Trim(edTytul->text().toStdString());
    const std::string tresc = mmTresc->Text();
    if (nowy_) {
        // Nothing typed yet: no empty message reaches the desk.
        if (tytul.empty() && Trim(tresc).empty())
            return;
        const int klucz = module_->NowyKomunikat(kNadawca, kOdbiorca, tytul, tresc);
        // Cleared before PokazListe, since Biezacy returns null while nowy_ is set. If the insert
        // throws, both flags stay and the text is still pending.
        nowy_ = false;
        zmieniony_ = false;
        module_->OpenSent(Fosoba, edOkresOd->GetDate(), edOkresDo->GetDate());
        PokazListe(klucz);
        return;
    }
    const TKomunikat* k = Biezacy();
    if (!k || !DoZmiany())
        return;
    // OpenSent below refills the list that k points into.
    const int klucz = k->klucz;
    module_->ZapiszKomunikat(klucz, tytul, tresc);
    zmieniony_ = false;
    module_->OpenSent(Fosoba, edOkresOd->GetDate(), edOkresDo->GetDate());
    PokazListe(klucz);
}

// Writes nothing to the database; the record appears with the first save of typed text.
void TfrmKomunikatyOsoby::Nowy()
{
    if (!AskYesNo("Czy utworzyć nowy komunikat ?"))
        return;
    nowy_ = true;
    zmieniony_ = false;
    fromCode_ = true;
    // This removes the highlight but not the current cell, which is why Biezacy tests nowy_ before
    // looking at the row.
    Lista->clearSelection();
    edTytul->clear();
    mmTresc->SetText({});
    fromCode_ = false;
    UpdateFormState();
    edTytul->setFocus();
}

void TfrmKomunikatyOsoby::Usun()
{
    const TKomunikat* k = Biezacy();
    if (!k || !DoZmiany())
        return;
    // Taken before the question, so the answer concerns the message that was current when it was
    // asked.
    const int klucz = k->klucz;
    if (!AskYesNo("Czy usunąć bieżący komunikat ?"))
        return;
    module_->UsunKomunikat(klucz);
    OpenData(true);
}

void TfrmKomunikatyOsoby::CheckClose()
{
    // Saving comes first, as the flags that announce unsaved text are cleared next; the template's
    // check then runs with EDIT off.
    ZapiszZmiany();
    // A new message never typed is simply dropped.
    nowy_ = false;
    zmieniony_ = false;
    UpdateFormState();
    TqelListForm::CheckClose();
}

bool TfrmKomunikatyOsoby::HasData() const
{
    return module_ && !module_->Komunikaty().empty();
}

void TfrmKomunikatyOsoby::ActionListQelTestForm()
{
    TqelListForm::ActionListQelTestForm();
    // Before Install there is no module to take the states from.
    if (!Installed() || !module_)
        return;
    const TKomunikat* k = Biezacy();
    SetFormState("JESTKOMUNIKAT", !module_->Komunikaty().empty());
    SetFormState("ODCZYTANY", k && k->odebraneBiezacy);
    SetFormState("JESTTRESC", !Trim(mmTresc->Text()).empty());
    SetFormState("EDIT", nowy_ || zmieniony_);
    SetFormState("DOZMIANY", DoZmiany());
}

bool TfrmKomunikatyOsoby::eventFilter(QObject* watched, QEvent* event)
{
    // FocusOut also comes when another window is activated, so switching to a different program
    // saves the text as well.
    if (watched == mmTresc && event->type() == QEvent::FocusOut)
        RunHandler([this] { ZapiszZmiany(); });
    return TqelListForm::eventFilter(watched, event);
}

} // namespace qel
