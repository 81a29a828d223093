/*
 * Lets the user pick a product group through a name field, a kind list and a grid over the Indeks
 * dataset of the form's own module. Install creates the module, sets the conditions that depend on
 * the goods type and reads the list. OpenData is the one place that passes the conditions,
 * gathered in FOpenDataObject, to the module. Enter in the name field, a change of kind and each
 * opening all go through it. Enter or a double click on the grid triggers actPobierz.
 */
#include "sIndeks.h"

#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dProduktyMagazynu.h"
#include "dSystem.h"
#include "oMagazynu.h"
#include "tmpDokumentyMagazynowe.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qel {

TskIndeks::TskIndeks(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skIndeks");
    setWindowTitle(QStringLiteral("Wybór grupy produktów"));
    OwnDataGrid = true;
    SeekEdit()->hide();
    Grid()->hide();
    FOpenDataObject.SetState("SZUKANIE");

    auto* panel = new QWidget(Client());
    panel->setObjectName("pnlWarunki");
    auto* siatka = new QGridLayout(panel);
    siatka->setContentsMargins(0, 0, 0, 0);
    Nazwa = new QLineEdit(panel);
    Nazwa->setObjectName("Nazwa");
    Grupa = new TQelComboBox(panel);
    Grupa->setObjectName("Grupa");
    auto* lNazwa = new QLabel(QStringLiteral("w &Nazwie"), panel);
    lNazwa->setBuddy(Nazwa);
    auto* lGrupa = new QLabel(QStringLiteral("&Rodzaj"), panel);
    lGrupa->setBuddy(Grupa);
    siatka->addWidget(lNazwa, 0, 0);
    siatka->addWidget(Nazwa, 0, 1);
    siatka->addWidget(lGrupa, 0, 2);
    siatka->addWidget(Grupa, 0, 3);
    ClientLayout()->insertWidget(0, panel);

    grid_ = new TQelDBGrid(Client());
    grid_->setObjectName("grIndeks");
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->SetColumns({{"NAZWA", "Nazwa"},
                       {"NAZWA_MNAR", "Nazwa międzynarodowa"},
                       {"SYMBOL", "Symbol"},
                       {"OpisGrupy", "Rodzaj"},
                       {"OpisJM", "JM"}});
    ClientLayout()->insertWidget(1, grid_, 1);

    Nazwa->installEventFilter(this);
    grid_->installEventFilter(this);
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { actPobierz->trigger(); });
    // The module exists only after Install has begun, so changes made before the form is installed
    // read nothing. Errors are shown here because an exception must not escape into Qt's event
    // loop.
    Grupa->OnChange = [this](TQelComboBox&) {
        if (!Installed())
            return;
        try {
            OpenData(false);
            UpdateFormState();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    };
    resize(800, 500);
}

// The module is freed right after this body, but the grid lives until the QWidget base deletes its
// children. Without detaching, the grid would still point to a destroyed dataset in between.
TskIndeks::~TskIndeks() { grid_->SetDataSet(nullptr); }

TQelClientDataSet* TskIndeks::DataSet() const
{
    return ukryjDane_ || !FdmProduktyMagazynu ? nullptr : &FdmProduktyMagazynu->Indeks;
}

void TskIndeks::Install()
{
    // Only the first character counts: "MX" gives "M", and an empty argument stays empty.
    const std::string typ = ArgsAsString(0).substr(0, 1);
    if (!Installed()) {
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak modułu systemowego");
        FdmProduktyMagazynu = std::make_unique<TdmProduktyMagazynu>(*system, ProgramMagazynContext().Produkty);
        grid_->SetDataSet(&FdmProduktyMagazynu->Indeks);
        Grupa->RegisterOpenDataObject("OpisGrupy", "Grupa", nullptr, &FOpenDataObject);
    }
    // The Installed() test matters when the first type is empty: it equals the initial FTyp, yet
    // the groups still have to be set up. For a repeated type the block is skipped, so the chosen
    // kind is not cleared here.
    if (!Installed() || typ != FTyp) {
        // Another kind of goods: its own groups and a list read anew.
        FTyp = typ;
        FdmProduktyMagazynu->SetTypMaterialu(FTyp);
        FdmProduktyMagazynu->Indeks.Close();
        // Any type other than "M", an empty one included, gets the GrupyLeku dictionary.
        Grupa->SetDictionary(FTyp == "M" ? "GrupyMaterialow" : "GrupyLeku");
        Grupa->SetValue("");
        FOpenDataObject.FieldByName("Grupa").SetAsString("");
        FOpenDataObject.FieldByName("OpisGrupy").SetAsString("");
        Grupa->LocalRefresh();
    }
    FOpenDataObject.FieldByName("typ").SetAsString(FTyp);

    // DataSet() returns null while this flag is set, so the base Install sees no dataset. The flag
    // must drop on failure too, or DataSet() would go on returning null.
    ukryjDane_ = true;
    try {
        TqelSeekForm::Install();
    } catch (...) {
        ukryjDane_ = false;
        throw;
    }
    ukryjDane_ = false;
    // Every opening shows the groups as they are now.
    OpenData(true);
    UpdateFormState();
    TQelClientDataSet& indeks = FdmProduktyMagazynu->Indeks;
    if (!indeks.Active() || indeks.IsEmpty())
        Nazwa->setFocus();
    else
        grid_->setFocus();
}

// Only the name is copied here, since Grupa is registered with FOpenDataObject in Install. A call
// made before the module exists stops after the base part.
void TskIndeks::OpenData(bool refresh)
{
    TqelSeekForm::OpenData(refresh);
    if (!FdmProduktyMagazynu)
        return;
    FOpenDataObject.FieldByName("Nazwa_indeksu").SetAsString(Trim(Nazwa->text().toStdString()));
    FdmProduktyMagazynu->IndeksOtworz(FOpenDataObject);
}

bool TskIndeks::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // A handled Enter returns true, also after an error, so the key does not travel on to the
        // base form.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            try {
                if (watched == Nazwa) {
                    OpenData(true);
                    UpdateFormState();
                    TQelClientDataSet& indeks = FdmProduktyMagazynu->Indeks;
                    if (!indeks.Active() || indeks.IsEmpty())
                        InfoMessage("Brak danych dla : " + Nazwa->text().toStdString());
                    else
                        grid_->setFocus();
                    return true;
                }
                if (watched == grid_) {
                    actPobierz->trigger();
                    return true;
                }
            } catch (const std::exception& e) {
                ShowActionError(e);
                return true;
            }
        }
    }
    return TqelSeekForm::eventFilter(watched, event);
}

} // namespace qel
