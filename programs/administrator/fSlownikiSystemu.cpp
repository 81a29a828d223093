/*
 * Builds a tabbed window of editable grids from a layout table, one grid per dictionary, and keeps
 * their data in the TdmSlownikiSystemu module. The constructor makes the widgets, and the first
 * Install opens the module and binds each grid to its data set. Keys and focus changes of the
 * grids pass through eventFilter, which posts, appends and deletes rows in the data sets; Zapisz
 * then stores them together and Anuluj drops them. The default bank account list is derived from
 * the "Banki" rows, so KontaDomyslne rebuilds it after they change. Two small subclasses supply
 * the layouts, and one of them also hides tabs by a variant number.
 */
#include "fSlownikiSystemu.h"
#include "AdministratorForms.h"
#include "AkcjaOkna.h"
#include "QelActions.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "fZmienneSystemu.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

TQelProgram& Program()
{
    return ProgramAdministratora();
}

// An appended row not yet posted counts as edited too, since it needs a Post just like a changed
// one.
bool Edytowany(const TQelClientDataSet& ds)
{
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

} // namespace

// siatki_ keeps pointers to the entries of dm_->Uklad(), so that container must not be changed or
// moved while the window lives.
TfrmSlownikiSystemu::TfrmSlownikiSystemu(const char* nazwa, const QString& tytul,
                                         const std::vector<SlownikSystemu>& uklad, QWidget* parent)
    : TqelEditForm(parent), dm_(std::make_unique<TdmSlownikiSystemu>(uklad))
{
    setObjectName(nazwa);
    setWindowTitle(tytul);
    tabs_ = new QTabWidget(Client());
    tabs_->setObjectName("pcSlowniki");
    ClientLayout()->addWidget(tabs_, 1);
    QWidget* strona = nullptr;
    std::string zakladka;
    for (const SlownikSystemu& s : dm_->Uklad()) {
        // A new page starts whenever the tab name differs from the previous entry's, so entries of
        // one tab must stand together. Names A, A, B give two pages, but A, B, A give three.
        if (!strona || zakladka != s.zakladka) {
            strona = new QWidget(tabs_);
            new QVBoxLayout(strona);
            tabs_->addTab(strona, Q(s.zakladka));
            zakladka = s.zakladka;
        }
        QWidget* miejsce = strona;
        // An empty panel name puts the grid directly on the page. The first character is read, so
        // panel must not be null.
        if (*s.panel) {
            auto* grupa = new QGroupBox(Q(s.panel), strona);
            new QVBoxLayout(grupa);
            strona->layout()->addWidget(grupa);
            miejsce = grupa;
        }
        // The default account box exists only in a layout with "Banki"; otherwise domyslne_ stays
        // null, which KontaDomyslne tests.
        if (std::string(s.sekcja) == "Banki") {
            auto* wiersz = new QWidget(miejsce);
            auto* fl = new QFormLayout(wiersz);
            domyslne_ = new QComboBox(wiersz);
            domyslne_->setObjectName("cbKontoBankowe");
            fl->addRow(QStringLiteral("Domyślnie"), domyslne_);
            miejsce->layout()->addWidget(wiersz);
            connect(domyslne_, &QComboBox::currentIndexChanged, this, [this] {
                // KontaDomyslne changes the index while it refills the box, and those changes must
                // not be written to the module as the user's choice.
                if (wypelnianie_)
                    return;
                dm_->UstawKontoBankowe(domyslne_->currentData().toString().toStdString());
                UpdateFormState();
            });
        }
        auto* grid = new TQelDBGrid(miejsce);
        grid->setObjectName(QStringLiteral("grd") + Q(s.sekcja));
        std::vector<TQelGridColumn> kolumny;
        for (const PoleSlownika& p : s.pola)
            kolumny.push_back({p.nazwa, p.tytul, p.rozmiar > 20 ? 360 : 120});
        grid->SetColumns(std::move(kolumny));
        grid->installEventFilter(this);
        miejsce->layout()->addWidget(grid);
        siatki_.emplace_back(grid, &s);
    }
    auto akcja = [this](const char* name, const QString& caption, const char* states, std::function<void()> run) {
        return AkcjaOkna(*this, name, caption, states, std::move(run));
    };
    auto* actZapisz = akcja("actZapisz", QStringLiteral("&Zapisz"), "[FORM]\nEDIT", [this] { Zapisz(); });
    auto* actAnuluj = akcja("actAnuluj", QStringLiteral("&Anuluj"), "[FORM]\nEDIT", [this] { Anuluj(); });
    DodajPrzycisk(actZapisz, "btZapisz", 0);
    DodajPrzycisk(actAnuluj, "btAnuluj", 1);
    resize(1250, 600);
}

// The grids are child widgets and are destroyed by the base class, after dm_ is already gone. They
// are detached here, while the data sets still exist, so that no grid is left holding a pointer to
// a destroyed one.
TfrmSlownikiSystemu::~TfrmSlownikiSystemu()
{
    for (auto& [grid, s] : siatki_) {
        grid->removeEventFilter(this);
        grid->SetDataSet(nullptr);
    }
}

void TfrmSlownikiSystemu::Install()
{
    // Opening and binding happen once; a repeated pass would add a second observer to each data
    // set. The module must be open before KontaDomyslne reads the "Banki" rows.
    if (!Installed()) {
        dm_->Otworz(*Program().Database());
        for (auto& [grid, s] : siatki_) {
            TQelMemoFileDataSet& ds = dm_->Slownik(s->sekcja);
            grid->SetDataSet(&ds);
            ds.AddDataObserver([this] {
                UpdateFormState();
            });
        }
        KontaDomyslne();
    }
    TqelEditForm::Install();
    tabs_->setCurrentIndex(0);
}

void TfrmSlownikiSystemu::CheckClose()
{
    UpdateFormState();
    if (dm_->Edycja())
        throw Error("Dane w trakcie edycji");
    TqelEditForm::CheckClose();
}

void TfrmSlownikiSystemu::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    SetFormState("EDIT", dm_ && dm_->Edycja());
}

// Rebuilds the box from the "Banki" rows as they are now, saved or not, and selects the module's
// account again. The first entry is blank and stands for no default account.
void TfrmSlownikiSystemu::KontaDomyslne()
{
    if (!domyslne_)
        return;
    wypelnianie_ = true;
    domyslne_->clear();
    domyslne_->addItem(QString(), QString());
    TQelMemoFileDataSet& banki = dm_->Slownik("Banki");
    for (const std::string& linia : banki.SaveToStrings()) {
        // The account is the text before the first '=': "123=Bank" gives "123". With no '=' the
        // find gives npos and the whole line is taken.
        const std::string konto = linia.substr(0, linia.find('='));
        domyslne_->addItem(Q(linia), Q(konto));
    }
    const int i = domyslne_->findData(Q(dm_->KontoBankowe()));
    // An account missing from the rows is added as the last entry, so the refill does not lose it.
    // With two banks the blank and the banks are 0 to 2, the added one is 3, and count() - 1
    // selects it.
    if (i < 0 && !dm_->KontoBankowe().empty())
        domyslne_->addItem(Q(dm_->KontoBankowe()), Q(dm_->KontoBankowe()));
    domyslne_->setCurrentIndex(i >= 0 ? i : domyslne_->count() - 1);
    // With no account set the blank entry is selected, whatever the search returned.
    if (dm_->KontoBankowe().empty())
        domyslne_->setCurrentIndex(0);
    wypelnianie_ = false;
}

// Returning true stops the event before the grid sees it; false or the base call lets it go on.
// Exceptions from the data set are shown here, because they must not escape into Qt's event loop.
bool TfrmSlownikiSystemu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::KeyPress) {
        for (auto& [grid, s] : siatki_) {
            if (watched != grid)
                continue;
            TQelClientDataSet& ds = dm_->Slownik(s->sekcja);
            try {
                if (event->type() == QEvent::FocusOut) {
                    // Leaving the grid posts its pending entry (a refusal keeps
                    // it in edit).
                    if (Edytowany(ds) && !grid->isAncestorOf(QApplication::focusWidget()))
                        ds.Post();
                    return false;
                }
                // A key the cell's editor passed on (its Return) belongs to
                // the editor, which hands its text over only afterwards.
                if (QApplication::focusWidget() != grid)
                    return false;
                auto* key = static_cast<QKeyEvent*>(event);
                // Down appends only from the last row or in an empty dictionary: with 3 records
                // row 2 appends, while row 1 just moves on.
                const bool ostatni = ds.IsEmpty() || grid->currentIndex().row() == ds.RecordCount() - 1;
                if (key->key() == Qt::Key_Insert || (key->key() == Qt::Key_Down && ostatni && !Edytowany(ds))) {
                    // A pending entry is posted before the append. If Post throws, Append is not
                    // reached and the user stays with the refused entry.
                    if (Edytowany(ds))
                        ds.Post();
                    ds.Append();
                    grid->setCurrentIndex(grid->model()->index(grid->model()->rowCount() - 1, 0));
                    UpdateFormState();
                    return true;
                }
                if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier) && !ds.IsEmpty()) {
                    // AskYesNo is reached only for dictionaries where PytanieOUsuniecie is true;
                    // the others delete at once. The key is consumed even when the user declines.
                    if (!PytanieOUsuniecie(*s) ||
                        AskYesNo(std::string("Czy usunąć pozycję słownika") + kMessageLineBreak +
                                 "(może to spowodować nieczytelność niektórych danych)"))
                        ds.Delete();
                    if (std::string(s->sekcja) == "Banki")
                        KontaDomyslne();
                    UpdateFormState();
                    return true;
                }
                // Outside an edit Return is not handled here and goes on to the base class.
                if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && Edytowany(ds)) {
                    ds.Post();
                    if (std::string(s->sekcja) == "Banki")
                        KontaDomyslne();
                    UpdateFormState();
                    return true;
                }
            } catch (const std::exception& e) {
                ShowActionError(e);
                return true;
            }
        }
    }
    return TqelEditForm::eventFilter(watched, event);
}

// The program's data is reloaded after the save, so that it picks up the values just stored; if
// the save throws, neither the reload nor the refill runs.
void TfrmSlownikiSystemu::Zapisz()
{
    TQelProgram& program = Program();
    dm_->Zapisz(*program.Database());
    program.ReloadSystemAndEntityData();
    KontaDomyslne();
}

// The cancel can change both the bank rows and the chosen account, so the box is built again from
// the module.
void TfrmSlownikiSystemu::Anuluj()
{
    dm_->Anuluj();
    KontaDomyslne();
}

TfrmSlownikiMedyczneRozne::TfrmSlownikiMedyczneRozne(QWidget* parent)
    : TfrmSlownikiSystemu("frmSlownikiMedyczneRozne", QStringLiteral("Pozostałe słowniki medyczne"), SlownikiMedyczne(),
                          parent)
{
}

TfrmSlownikiRozne::TfrmSlownikiRozne(QWidget* parent)
    : TfrmSlownikiSystemu("frmSlownikiRozne", QStringLiteral("Słowniki różne"), SlownikiRozne(), parent)
{
}

// The base Install comes first, because it selects tab 0 and would undo the choice made here.
// Variant 1 hides one tab, variant 2 hides two and opens on "Jednostki miary", and other values
// leave all tabs visible. Hidden tabs keep their grids bound to the data.
void TfrmSlownikiRozne::Install()
{
    TfrmSlownikiSystemu::Install();
    const int wariant = ArgsAsInteger(0);
    auto ukryj = [this](const char* tytul) {
        // Tabs are matched by their visible title, so a title changed in the layout must be
        // changed here too; an unmatched one is passed over without an error.
        for (int i = 0; i < Zakladki()->count(); ++i)
            if (Zakladki()->tabText(i) == QString::fromUtf8(tytul))
                Zakladki()->setTabVisible(i, false);
    };
    if (wariant == 1)
        ukryj("Grupy towarowe");
    if (wariant == 2) {
        ukryj("Banki");
        ukryj("Grupy firm");
        for (int i = 0; i < Zakladki()->count(); ++i)
            if (Zakladki()->tabText(i) == QStringLiteral("Jednostki miary"))
                Zakladki()->setCurrentIndex(i);
    }
}

void OtworzSlownikiMedyczneRozne(TQelProgram& program)
{
    OtworzModalniePodBlokada(program, kSlownikiNiedostepne, "TfrmSlownikiMedyczneRozne", "Pozostałe słowniki medyczne");
}

// The variant travels as argument 0, which TfrmSlownikiRozne::Install reads back.
void OtworzSlownikiRozne(TQelProgram& program, int wariant)
{
    OtworzModalniePodBlokada(program, kSlownikiNiedostepne, "TfrmSlownikiRozne", "Słowniki różne", {Arg(wariant)});
}

// Each name is tested before it is registered, so repeated calls add nothing.
void ZarejestrujSlownikiSystemu()
{
    if (!FormFactoryRegistered("TfrmSlownikiMedyczneRozne"))
        RegisterFormFactory("TfrmSlownikiMedyczneRozne", [] { return new TfrmSlownikiMedyczneRozne(); });
    if (!FormFactoryRegistered("TfrmSlownikiRozne"))
        RegisterFormFactory("TfrmSlownikiRozne", [] { return new TfrmSlownikiRozne(); });
}

} // namespace qel
