/*
 * Search window for NFZ services, with its own panel of search controls, row navigation and accept
 * and cancel buttons. The constructor builds the panel and routes its buttons to the template's
 * actions, while the shared search controls trigger refreshes that OpenData answers from the
 * services module. Install binds the controls and picks the year on the first opening, then
 * searches again at every opening with whatever year is selected. Przejdz keeps the grid's row and
 * the data set's record in step.
 */
#include "sSwiadczeniaNFZ.h"

#include "QelActions.h"
#include "QelControls.h"
#include "dSwiadczenia.h"
#include "dSystem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace qel {

namespace {

TdmSystem& System()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw std::logic_error("look-up window opened before the system data module");
    return *system;
}

} // namespace

// The module and the search object are set up before the controls, whose handlers reach them
// through OpenData. The panel is put into the client layout first, and Utworz then finds the
// panel's own box layout and places the search fields at its top, above the button row.
TskSwiadczeniaNFZ::TskSwiadczeniaNFZ(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skSwiadczeniaNFZ");
    setWindowTitle(QStringLiteral("Świadczenia NFZ"));
    SeekEdit()->hide();
    GridColumns = {{"AKTYWNE", " "}, {"SYMBOL", "Symbol"}, {"NAZWA", "Nazwa świadczenia"}};
    GridColumnWidths = {{"NAZWA", 600}};
    FdmSwiadczenia = std::make_unique<TdmSwiadczenia>(System());
    FOpenDataObject.SetState("SZUKANIE");

    // A panel of its own: the search controls, the navigator, "Pobierz" and
    // "Anuluj" of the template and the hint.
    pnSzukanie = new QWidget(Client());
    pnSzukanie->setObjectName("pnSzukanie");
    auto* panel = new QVBoxLayout(pnSzukanie);
    panel->setContentsMargins(0, 0, 0, 0);
    ClientLayout()->insertWidget(0, pnSzukanie);
    Warunki.Utworz(*this, pnSzukanie);
    auto* rzad = new QHBoxLayout;
    auto przycisk = [&](QToolButton*& b, const char* name, const QString& text) {
        b = new QToolButton(pnSzukanie);
        b->setObjectName(name);
        b->setText(text);
        rzad->addWidget(b);
    };
    przycisk(btnPierwszy, "btnPierwszy", QStringLiteral("|<"));
    przycisk(btnPoprzedni, "btnPoprzedni", QStringLiteral("<"));
    przycisk(btnNastepny, "btnNastepny", QStringLiteral(">"));
    przycisk(btnOstatni, "btnOstatni", QStringLiteral(">|"));
    przycisk(btnOdswiez, "btnOdswiez", QStringLiteral("Odśwież"));
    connect(btnPierwszy, &QToolButton::clicked, this, [this] { Przejdz(0); });
    // With no current row Qt reports -1, so this asks for -2 and the next button asks for 0;
    // Przejdz brings both to the first row.
    connect(btnPoprzedni, &QToolButton::clicked, this, [this] { Przejdz(Grid()->currentRow() - 1); });
    connect(btnNastepny, &QToolButton::clicked, this, [this] { Przejdz(Grid()->currentRow() + 1); });
    connect(btnOstatni, &QToolButton::clicked, this, [this] { Przejdz(Grid()->rowCount() - 1); });
    connect(btnOdswiez, &QToolButton::clicked, this, [this] {
        try {
            RefreshData();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    auto* pobierz = new QPushButton(QStringLiteral("Pobierz"), pnSzukanie);
    pobierz->setObjectName("btnPobierzSwiadczenie");
    // The button is linked to the template's action and its click triggers that action, so
    // accepting from this panel takes the same path as the template's own button. The cancel
    // button below works alike.
    actPobierz->LinkControl(pobierz);
    connect(pobierz, &QPushButton::clicked, actPobierz, &QAction::trigger);
    auto* anuluj = new QPushButton(QStringLiteral("Anuluj"), pnSzukanie);
    anuluj->setObjectName("btnAnulujSwiadczenie");
    actAnuluj->LinkControl(anuluj);
    connect(anuluj, &QPushButton::clicked, actAnuluj, &QAction::trigger);
    rzad->addStretch(1);
    rzad->addWidget(pobierz);
    rzad->addWidget(anuluj);
    panel->addLayout(rzad);
    lblPodpowiedz = new QLabel(QStringLiteral("Wpisz potrzebne wartości do pola szukania i wciśnij ENTER. Znak % "
                                              "zastępuje dowolny ciąg znaków."),
                               pnSzukanie);
    lblPodpowiedz->setObjectName("lblPodpowiedz");
    panel->addWidget(lblPodpowiedz);
    pnSzukanie->setToolTip(lblPodpowiedz->text());
    // The panel's buttons stand for the template's own.
    for (const char* name : {"btnPobierz", "btnAnuluj"})
        if (auto* own = findChild<QPushButton*>(name))
            own->hide();
    resize(900, 480);
}

TskSwiadczeniaNFZ::~TskSwiadczeniaNFZ() = default;

TQelClientDataSet* TskSwiadczeniaNFZ::DataSet() const
{
    return FdmSwiadczenia ? &FdmSwiadczenia->Swiadczenia : nullptr;
}

void TskSwiadczeniaNFZ::Install()
{
    if (!Installed()) {
        Warunki.Powiaz(FOpenDataObject);
        Warunki.Aktywne->SetValue("T");
        // The year of the first opening; later the user's choice stays.
        Warunki.WybierzRok(ArgsAsInteger(0));
    }
    TqelSeekForm::Install();
    // Needs the base Install before it, since Zmiana ignores a form that is not installed. From
    // the second opening on the year is not reset, so this repeats the search with the year left
    // in the combo box.
    WarunkiWyszukiwaniaNFZ::Zmiana(*this, *Warunki.Rok);
}

void TskSwiadczeniaNFZ::OpenData(bool refresh)
{
    TqelSeekForm::OpenData(refresh);
    TQelClientDataSet& ds = FdmSwiadczenia->Swiadczenia;
    // The search object is read again when the data set is closed, on a first opening or when a
    // search control started the refresh. The refresh button leaves SeekObject unset, so an open
    // data set is just closed and reopened.
    if (!refresh || SeekObject || !ds.Active()) {
        FdmSwiadczenia->SwiadczeniaOtworz(FOpenDataObject);
        return;
    }
    ds.Close();
    ds.Open();
}

void TskSwiadczeniaNFZ::Przejdz(int wiersz)
{
    QTableWidget* grid = Grid();
    // An empty grid has to be left here: the upper bound below would be -1, under the lower bound
    // 0, and std::clamp is undefined for such a range.
    if (grid->rowCount() == 0)
        return;
    wiersz = std::clamp(wiersz, 0, grid->rowCount() - 1);
    grid->selectRow(wiersz);
    grid->setCurrentCell(wiersz, 0);
    // Grid rows count from 0 and records from 1, so row 4 is record 5. This holds as long as the
    // grid lists the records in data set order.
    if (TQelClientDataSet* ds = DataSet(); ds && ds->Active())
        ds->SetRecNo(wiersz + 1);
}

bool TskSwiadczeniaNFZ::eventFilter(QObject* watched, QEvent* event)
{
    Warunki.Zdarzenie(watched, event);
    return TqelSeekForm::eventFilter(watched, event);
}

} // namespace qel
