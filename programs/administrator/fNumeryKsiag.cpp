/*
 * Lets the register-book counters of a chosen year be edited in a grid. The year box calls
 * OtworzRok, which reopens the data module's dataset for that year; the grid shows it, and a data
 * observer refreshes the form states. While a counter is being edited the year box is disabled and
 * closing is refused, so an edit ends with "Zapisz" or "Anuluj". The first Install must pick the
 * year before opening the data and attaching the grid.
 */
#include "fNumeryKsiag.h"
#include "AkcjaOkna.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMenuItems.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dNumeryKsiag.h"
#include "dSystem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>


namespace qel {

namespace {

int ThisYear()
{
    int y = 0, m = 0, d = 0;
    DecodeDate(Now(), y, m, d);
    return y;
}

} // namespace

TfrmNumeryKsiag::TfrmNumeryKsiag(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmNumeryKsiag");
    setWindowTitle(QStringLiteral("Numeracja ksiąg"));
    if (!dmSystem())
        throw Error("Brak połączenia z bazą danych");
    dm_ = std::make_unique<TdmNumeryKsiag>(*dmSystem());
    // The module receives the program's parameters if they contain the section of counter kinds;
    // otherwise it keeps its own. This comes before DoEdycji so that the module is prepared with
    // the right set.
    if (TQelProgram* program = TQelProgram::Current())
        if (program->ProgramParams().FindSection("RodzajeNumerowKsiag"))
            dm_->ProgramParams.SetParamText(program->ProgramParams().GetParamText());
    dm_->DoEdycji();

    auto* gora = new QHBoxLayout;
    auto* etykieta = new QLabel(QStringLiteral("Rok"), Client());
    rok_ = new TQelComboBox(Client());
    rok_->setObjectName("cbRok");
    rok_->SetDictionary("Lata");
    etykieta->setBuddy(rok_);
    gora->addWidget(etykieta);
    gora->addWidget(rok_);
    gora->addStretch(1);
    ClientLayout()->addLayout(gora);
    // An error while opening the year is shown here instead of escaping from the combo box's
    // event. The states are refreshed either way.
    rok_->OnChange = [this](TQelComboBox&) {
        try {
            OtworzRok();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
        UpdateFormState();
    };

    grid_ = new TQelDBGrid(Client());
    grid_->setObjectName("grdNumeryKsiag");
    grid_->SetColumns({{"OpisRodzaju", "Rodzaj numeracji", 320, true},
                       {"OpisZakladu", "Jednostka organizacyjna", 380, true},
                       {"NUMER", "Numer", 100, true}});
    ClientLayout()->addWidget(grid_, 1);

    // Post runs inside a transaction of the system module. With no edit in progress the action
    // does nothing.
    auto* actZapisz = AkcjaOkna(*this, "actZapisz", QStringLiteral("&Zapisz"), "[FORM]\nEDIT", [this] {
        TQelClientDataSet& ds = dm_->NumeryKsiag;
        if (Editing(ds))
            dmSystem()->RunTransaction([&] { ds.Post(); });
    });
    auto* actAnuluj = AkcjaOkna(*this, "actAnuluj", QStringLiteral("Anuluj"), "[FORM]\nEDIT", [this] {
        if (Editing(dm_->NumeryKsiag))
            dm_->NumeryKsiag.Cancel();
    });
    // Its states do not ask for !EDIT, so it is also offered while a counter is being edited.
    auto* actZEwidencji = AkcjaOkna(*this, "actZEwidencji", QStringLiteral("Z ewidencji"), "[FORM]",
                                    [this] { dm_->UstawZEwidencji(Rok()); });
    DodajPrzycisk(actZapisz, "btZapisz", 0);
    DodajPrzycisk(actAnuluj, "btAnuluj", 1);
    DodajPrzycisk(actZEwidencji, "btZEwidencji", 2);
    // The grid's own menu offers the counter from its register too.
    auto* menu = new QMenu(grid_);
    AddActionMenuItem(menu, actZEwidencji, QStringLiteral("Numer z ewidencji"));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint& p) { menu->popup(grid_->viewport()->mapToGlobal(p)); });
    resize(900, 560);
}

TfrmNumeryKsiag::~TfrmNumeryKsiag()
{
    // The grid is a child widget and outlives dm_, which is destroyed as a member before the base
    // class deletes the children. Detaching it keeps it from holding a dataset that is gone.
    grid_->SetDataSet(nullptr);
}

int TfrmNumeryKsiag::Rok() const
{
    return static_cast<int>(rok_->GetIValue());
}

void TfrmNumeryKsiag::OtworzRok()
{
    dm_->OtworzRok(Rok());
}

void TfrmNumeryKsiag::Install()
{
    // This part belongs to the first Install; later ones keep the chosen year and its open data.
    if (!Installed()) {
        const int rok = ThisYear();
        const std::string klucz = IntToStr(rok);
        // The years of the program's dictionary; without it the years
        // around this one.
        if (rok_->KeyIndex(klucz) < 0) {
            std::vector<std::string> lata;
            // For the year 2024 this lists 2025 down to 2014, twelve entries such as "2025=2025",
            // where key and text are the same.
            for (int r = rok + 1; r >= rok - 10; --r)
                lata.push_back(IntToStr(r) + "=" + IntToStr(r));
            rok_->SetLocalDictionary(lata);
        }
        // The year is set before OtworzRok, which reads it back through Rok(). The grid gets the
        // dataset once it has been opened.
        rok_->SetValue(klucz);
        rok_->SetInit(klucz);
        OtworzRok();
        grid_->SetDataSet(&dm_->NumeryKsiag);
        dm_->NumeryKsiag.AddDataObserver([this] { UpdateFormState(); });
    }
    TqelEditForm::Install();
}

void TfrmNumeryKsiag::CheckClose()
{
    // The exception stops the closing, so an unfinished edit is not lost; the base class is asked
    // after that.
    if (Editing(dm_->NumeryKsiag))
        throw Error("Dane w trakcie edycji");
    TqelEditForm::CheckClose();
}

void TfrmNumeryKsiag::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    const bool edycja = dm_ && Editing(dm_->NumeryKsiag);
    SetFormState("EDIT", edycja);
    // The year stays while a counter is being edited.
    if (rok_)
        rok_->setEnabled(!edycja);
}

void ZarejestrujNumeryKsiag()
{
    if (!FormFactoryRegistered("TfrmNumeryKsiag"))
        RegisterFormFactory("TfrmNumeryKsiag", [] { return new TfrmNumeryKsiag(); });
}

} // namespace qel
