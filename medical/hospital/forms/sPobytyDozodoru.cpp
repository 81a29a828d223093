/*
 * Shows the visits of one day in a grid of its own and leaves the chosen one as the current row of
 * DataSet(). The constructor builds the controls and the conditions in warunki_ without reading
 * data; Install then makes the data module, takes over the arguments and starts the first reading.
 * OpenData completes warunki_ with the person and hands it to the module's query. A change of the
 * day or of the box goes through Otworz, which closes the list and has it read again.
 */
#include "sPobytyDozodoru.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "dRuchPrzychodni.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <cmath>

namespace qel {

TskPobytyDozodoru::TskPobytyDozodoru(ModulWizyt nowyModul, QWidget* parent)
    : TqelSeekForm(parent), nowyModul_(std::move(nowyModul))
{
    setObjectName("skPobytyDozodoru");
    setWindowTitle(QStringLiteral("Pobyty w gabinecie"));
    // The list is the day's; there is nothing to type.
    SeekEdit()->hide();
    // The visits in a data grid of the form's own.
    OwnDataGrid = true;
    Grid()->hide();
    grdPobyty = new TQelDBGrid(Client());
    grdPobyty->setObjectName("grdPobyty");
    grdPobyty->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPobyty->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPobyty->SetColumns({{"OpisAnulowaniaSkrocony", " ", 30},
                           {"NazwImie", "Nazwisko i imię", 180},
                           {"PESEL", "PESEL", 100},
                           {"PRZ_DATA", "Przyjęty", 120},
                           {"OpisTypuWizyty", "Typ wizyty", 120},
                           {"OpisProgramMed", "Prog.med/status", 120},
                           {"OpisPlatnika", "Płatnik", 120},
                           {"OsobyNazwImie", "Lekarz / pielęgniarka", 160}});
    ClientLayout()->addWidget(grdPobyty, 1);
    connect(grdPobyty, &QAbstractItemView::doubleClicked, this, [this] { actPobierz->trigger(); });
    warunki_.SetState("POBYTYDOZODORU");
    warunki_.FieldByName("Zaklad").Clear();
    // Left empty on purpose: Install fills in the controller's day only while this field is empty,
    // so a day picked later survives another opening of the form.
    warunki_.FieldByName("DataRejestracji").Clear();
    warunki_.FieldByName("osoba").SetAsInteger(0);

    auto* panel = new QHBoxLayout;
    edDataRejestracji = new TQelDate(Client());
    edDataRejestracji->setObjectName("DataRejestracji");
    edDataRejestracji->SetMaxDate(Today());
    edDataRejestracji->RegisterOpenDataObject("DataRejestracji", &warunki_);
    panel->addWidget(edDataRejestracji);
    cbDlaOsoby = new TQelCheckBox(Client());
    cbDlaOsoby->setObjectName("DlaOsoby");
    cbDlaOsoby->setVisible(false);
    panel->addWidget(cbDlaOsoby);
    panel->addStretch();
    ClientLayout()->insertLayout(0, panel);

    // A change of the day or of the box opens the list anew.
    edDataRejestracji->OnChange = [this](TQelDate&) { RunHandler([this] { Otworz(); }); };
    cbDlaOsoby->OnChange = [this](TQelCheckBox&) { RunHandler([this] { Otworz(); }); };
}

// Members are destroyed before the base class and its child widgets, so the grid would outlive dm_
// and point at a destroyed data set if it were not detached here.
TskPobytyDozodoru::~TskPobytyDozodoru() { grdPobyty->SetDataSet(nullptr); }

TQelClientDataSet* TskPobytyDozodoru::DataSet() const
{
    return dm_ ? &dm_->WykazRuchuPrzychodni : nullptr;
}

void TskPobytyDozodoru::Install()
{
    // The module is made at the first opening and kept, so the text handler and the grid's binding
    // are set once.
    if (!dm_) {
        dm_ = nowyModul_();
        dm_->WykazRuchuPrzychodni.SetOnGetText("PRZ_DATA", [](const DataSetField& f) {
            return f.IsNull() ? std::string() : FormatDateTime("yyyy-mm-dd hh:nn", f.AsDateTime());
        });
        grdPobyty->SetDataSet(&dm_->WykazRuchuPrzychodni);
    }
    FOsoba = ArgsAsInteger(0);
    tylkoWlasni_ = ArgsAsBoolean(2);
    if (TQelOpenDataObject* controller = ParamObject()) {
        warunki_.FieldByName("Zaklad").SetAsInteger(controller->FieldByName("zaklad").AsInteger());
        // Floor drops the time of day: 45000.75 becomes 45000.
        if (warunki_.FieldByName("DataRejestracji").IsEmpty()) {
            // The control holds no day after today; the field takes its day.
            edDataRejestracji->SetDate(std::floor(controller->FieldByName("DataPrzyjecia").AsDateTime()));
            warunki_.FieldByName("DataRejestracji").SetAsDateTime(edDataRejestracji->GetDate());
        }
    }
    cbDlaOsoby->setVisible(FOsoba > 0);
    if (FOsoba > 0) {
        cbDlaOsoby->setText(QString::fromStdString(ArgsAsString(1)));
        if (tylkoWlasni_)
            cbDlaOsoby->setChecked(true);
        cbDlaOsoby->setEnabled(!tylkoWlasni_);
    }
    TqelSeekForm::Install();
    // Rows read for earlier arguments are dropped before the list is filled again.
    if (dm_)
        dm_->WykazRuchuPrzychodni.Close();
    RefreshData();
}

std::int64_t TskPobytyDozodoru::OsobaWykazu() const
{
    if (FOsoba <= 0)
        return 0;
    // With FOsoba 12 and the box clear the result is 0; ticked, or with tylkoWlasni_ set, it is
    // 12.
    return tylkoWlasni_ || cbDlaOsoby->isChecked() ? FOsoba : 0;
}

void TskPobytyDozodoru::OpenData(bool refresh)
{
    if (!dm_)
        return;
    TqelSeekForm::OpenData(refresh);
    // The box is not bound to warunki_, so the person is worked out anew before each query.
    warunki_.FieldByName("osoba").SetAsInteger(OsobaWykazu());
    dm_->WykazRuchuPrzychodniOtworz(warunki_);
    SeekObject = nullptr;
}

void TskPobytyDozodoru::Otworz()
{
    // Changes made while the form is still being set up are ignored; Install ends with a refresh
    // of its own.
    if (!Installed() || !dm_)
        return;
    dm_->WykazRuchuPrzychodni.Close();
    RefreshData();
}

} // namespace qel
