/*
 * Builds the window that shows the ICD-10 table in a grid above its edit fields and turns its
 * buttons into calls on the data module held in dm_. The buttons, the grid and the field panel are
 * switched by the form states SADANE, EDIT and IMPORT, which ActionListQelTestForm works out and a
 * data observer refreshes. An import runs inside one call while events are still being handled, so
 * import_ marks that time and keeps the window open.
 */
#include "fICD10.h"
#include "AkcjaOkna.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dICD10.h"
#include "dSystem.h"
#include "tSeekICD10.h"

#include <QApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>

namespace qel {

// Returned by reference, so a caller can put another chooser in place of the file dialog. A
// cancelled dialog gives an empty string.
std::function<std::string()>& TfrmICD10::WybierzPlik()
{
    static std::function<std::string()> wybor = [] {
        return QFileDialog::getOpenFileName(nullptr, QString(), QString(),
                                            QStringLiteral("Pliki XML (*.xml);;Wszystkie pliki (*.*)"))
            .toStdString();
    };
    return wybor;
}

TfrmICD10::TfrmICD10(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmICD10");
    setWindowTitle(QStringLiteral("Rozpoznania ICD-10"));
    auto& p = ActionList()->Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "KARTOTEKI");
    p.WriteAsString("USERRIGHTS", "PRAWO", "ICD10");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");

    auto* podzial = new QSplitter(Qt::Vertical, Client());
    grid_ = new TQelDBGrid(podzial);
    grid_->setObjectName("grdICD10");
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->SetColumns({{"ROZDZIAL", "Rozdział"}, {"GRUPA", "Grupa"}, {"PODGRUPA", "Podgrupa"}, {"KOD", "ICD-10"},
                       {"KOD4", " ", 40}, {"ETYKIETA", "Nazwa rozpoznania", 420}});
    pola_ = new QWidget(podzial);
    pola_->setObjectName("pnlPola");
    podzial->addWidget(grid_);
    podzial->addWidget(pola_);
    ClientLayout()->addWidget(podzial, 1);
    auto* form = new QFormLayout(pola_);
    // The data set does not exist yet while the fields are being built, so each field is kept with
    // its column name and bound in one loop once dm_ is open.
    std::vector<std::pair<TQelDBEdit*, const char*>> wiazania;
    auto pole = [&](const char* name, const QString& label, const char* field, int width) {
        auto* e = new TQelDBEdit(pola_);
        e->setObjectName(name);
        e->setMaxLength(width);
        form->addRow(label, e);
        wiazania.emplace_back(e, field);
    };
    pole("edRozdzial", QStringLiteral("Rozdział"), "ROZDZIAL", 7);
    pole("edGrupa", QStringLiteral("Grupa"), "GRUPA", 7);
    pole("edPodgrupa", QStringLiteral("Podgrupa"), "PODGRUPA", 7);
    pole("edKod", QStringLiteral("ICD-10"), "KOD", 3);
    pole("edKod4", QStringLiteral("Rozszerzenie"), "KOD4", 2);
    pole("edOdnosnik", QStringLiteral("Wsk.kodu pdstawowego (+) / dodatkowego (*)"), "ODNOSNIK", 1);
    pole("edEtykieta", QStringLiteral("Nazwa"), "ETYKIETA", 250);
    status_ = new QLabel(pola_);
    status_->setObjectName("lblStatus");
    form->addRow(QString(), status_);

    // dmSystem() is dereferenced just below, so without a connection the constructor ends here
    // with an error.
    if (!dmSystem())
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmICD10>(*dmSystem());
    dm_->ICD10Otworz();
    grid_->SetDataSet(&dm_->ICD10);
    for (auto& [e, field] : wiazania)
        e->SetDataSource(&dm_->ICD10, field);
    // The returned number is kept because the destructor needs it to take the observer off again.
    observer_ = dm_->ICD10.AddDataObserver([this] { UpdateFormState(); });

    auto* actCanEdit = new TQelAction(QString(), ActionList());
    actCanEdit->setObjectName("actCanEdit");
    // The names under [FORM] are the states set in ActionListQelTestForm, and "!" asks for the
    // state to be off. A state renamed in one place must be renamed in both.
    actCanEdit->SetActionStates("[FORM]\nSADANE\n!IMPORT\n[USER]\nEDIT");
    actCanEdit->SetAlterReadOnly(true);
    actCanEdit->LinkControl(pola_);
    auto* actGrid = new TQelAction(QString(), ActionList());
    actGrid->setObjectName("actGridEnabled");
    // The grid is tied to the same test as the search, so the user cannot move to another row in
    // the middle of an edit or an import.
    actGrid->SetActionStates("[FORM]\n!EDIT\n!IMPORT");
    actGrid->LinkControl(grid_);

    auto akcja = [this](const char* name, const QString& caption, const char* states, std::function<void()> run) {
        return AkcjaOkna(*this, name, caption, states, std::move(run));
    };
    auto* actNowe = akcja("actNowe", QStringLiteral("&Nowe"), "[FORM]\n!EDIT\n!IMPORT\n[USER]\nNEW",
                          [this] { dm_->ICD10Append(); });
    auto* actSzukaj = akcja("actSzukaj", QStringLiteral("&Szukaj"), "[FORM]\n!EDIT\n!IMPORT", [this] { Szukaj(); });
    auto* actZapisz = akcja("actZapisz", QStringLiteral("&Zapisz"), "[FORM]\nEDIT\n!IMPORT\n[USER]\nEDIT",
                            [this] { dm_->ICD10Zapisz(); });
    // No [USER] section here: giving up an edit needs no right of its own.
    auto* actAnuluj = akcja("actAnuluj", QStringLiteral("&Anuluj"), "[FORM]\nEDIT\n!IMPORT",
                            [this] { dm_->ICD10Anuluj(); });
    auto* actUsun = akcja("actUsun", QStringLiteral("Usuń"), "[FORM]\n!EDIT\nSADANE\n!IMPORT\n[USER]\nNEW", [this] {
        if (AskYesNo("Czy usunąć rozpoznanie (rozdział, ...) ?"))
            dm_->ICD10Usun();
    });
    auto* actImport = akcja("actImport", QStringLiteral("Import wykazu ICD-10"),
                            "[FORM]\n!EDIT\n!IMPORT\n[USER]\nNEW", [this] { Importuj(); });
    DodajPrzycisk(actNowe, "btNowe", 0);
    DodajPrzycisk(actSzukaj, "btSzukaj", 1);
    DodajPrzycisk(actZapisz, "btZapisz", 2);
    DodajPrzycisk(actAnuluj, "btAnuluj", 3);
    DodajPrzycisk(actUsun, "btUsun", 4);
    DodajPrzycisk(actImport, "btImport", 5);
}

TfrmICD10::~TfrmICD10()
{
    // Deleting through the QPointer is harmless when no tree is open, as data() is then null.
    delete drzewo_.data();
    if (dm_) {
        // Done while dm_ still lives: the members are destroyed after this body but before the
        // child widgets, so the grid would otherwise outlast its data set, and the observer would
        // call into a half-destroyed form.
        dm_->ICD10.RemoveDataObserver(observer_);
        grid_->SetDataSet(nullptr);
    }
}

void TfrmICD10::Install() { TqelEditForm::Install(); }

void TfrmICD10::CheckClose()
{
    // The progress callback of the import handles pending events, so a close request can arrive
    // while Importuj is still on the stack. Throwing here stops the close before the form and dm_
    // go away under the running import.
    if (import_)
        throw SilentAbort();
    UpdateFormState();
    TqelEditForm::CheckClose();
}

void TfrmICD10::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    SetFormState("SADANE", dm_ && dm_->ICD10.Active() && !dm_->ICD10.IsEmpty());
    SetFormState("EDIT", dm_ && Editing(dm_->ICD10));
    SetFormState("IMPORT", import_);
}

void TfrmICD10::Szukaj()
{
    // The code chosen in the tree: with a part after its first "." the row
    // of that code and extension, else the first row of the code.
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    // The second test covers a tree that was destroyed while it was open: the QPointer is then
    // null.
    if (!ExecuteForm(drzewo_, o) || !drzewo_)
        return;
    // Copied out first, because the next step deletes the form that holds the text.
    const std::string tekst = Trim(drzewo_->ResultText());
    // Made anew at each search: a row saved or imported meanwhile is in it.
    delete drzewo_.data();
    if (!tekst.empty() && !dm_->Szukaj(tekst))
        InfoMessage("Brak rozpoznania " + tekst);
}

void TfrmICD10::Importuj()
{
    // An empty chooser function counts as a cancelled choice, since calling an empty std::function
    // would throw.
    const std::string plik = WybierzPlik() ? WybierzPlik()() : std::string();
    if (plik.empty())
        return;
    // The flag and the states are set before the first row is read, so the buttons are already off
    // when the callbacks below let events through.
    import_ = true;
    UpdateFormState();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImportICD10Opcje opcje;
    // The wait cursor is lifted for the question, so the user answers with a normal pointer, and
    // is put back before the import goes on. Each set needs its restore, as Qt keeps override
    // cursors on a stack.
    opcje.Pytanie = [](const std::string& q) {
        QApplication::restoreOverrideCursor();
        const bool tak = AskYesNo(q);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return tak;
    };
    opcje.Postep = [this](int n) {
        status_->setText(QString::fromStdString("Odczytano " + std::to_string(n)));
        // Lets the label repaint during the long call. It also delivers clicks and close requests,
        // which the IMPORT state and CheckClose hold off.
        QApplication::processEvents();
        return true;
    };
    WynikImportuICD10 w;
    try {
        w = dm_->Importuj(plik, opcje);
    } catch (...) {
        // A failed import must not leave the form locked or the wait cursor showing, so both are
        // undone before the exception goes on to the caller.
        import_ = false;
        QApplication::restoreOverrideCursor();
        UpdateFormState();
        throw;
    }
    import_ = false;
    QApplication::restoreOverrideCursor();
    status_->setText(QString::fromStdString("Odczytano " + std::to_string(w.Odczytano)));
    // An import that was not carried out shows just the count of rows read, with no message.
    if (w.Wykonano)
        InfoMessage("Słownik ICD-10 odczytano");
}

void ZarejestrujICD10()
{
    // The test makes a repeated call harmless.
    if (!FormFactoryRegistered("TfrmICD10"))
        RegisterFormFactory("TfrmICD10", [] { return new TfrmICD10(); });
}

} // namespace qel
