/*
 * Lets the user pick one medical device from the order module's dictionary, narrowed by code, by
 * part of the name and by criterion. The edits, the criterion list and each opening all lead to
 * one filter call, which passes the conditions to the module, whose dataset the grid shows. The
 * module must be assigned before the window is installed. On acceptance the chosen code is kept
 * and the dataset is left on that row, because the caller shares the same dataset.
 */
#include "sWyrobyMed.h"

#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "ZasadyWyrobowMed.h"
#include "dBrokerWyrMed.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace qel {

// Each line is "key=text", with the code repeated in the text: code "K1" named "Opis" gives "K1=K1
// : Opis". The loop leaves the criteria dataset past its last row.
std::vector<std::string> ListaKryteriowWyrMed(TdmBrokerWyrMed& dm)
{
    dm.WyrMedKryteriaOtwarcie();
    TQelClientDataSet& k = dm.WyrMedKryteria;
    std::vector<std::string> linie;
    for (k.First(); !k.Eof(); k.Next()) {
        const std::string kod = Trim(k.FieldByName("KOD").AsString());
        linie.push_back(kod + "=" + kod + " : " + Trim(k.FieldByName("NAZWA").AsString()));
    }
    return linie;
}

TskWyrobyMed::TskWyrobyMed(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skWyrobyMed");
    setWindowTitle(QStringLiteral("Wybór wyrobu medycznego"));
    OwnDataGrid = true;
    ResultKeyField = "KOD_PRZEDM";
    SeekEdit()->hide();
    Grid()->hide();

    auto* panel = new QWidget(Client());
    panel->setObjectName("pnlWarunki");
    auto* siatka = new QGridLayout(panel);
    siatka->setContentsMargins(0, 0, 0, 0);
    edKod = new QLineEdit(panel);
    edKod->setObjectName("edKod");
    edNazwa = new QLineEdit(panel);
    edNazwa->setObjectName("edNazwa");
    cbKryterium = new TQelComboBox(panel);
    cbKryterium->setObjectName("cbKryterium");
    int kolumna = 0;
    for (auto [tytul, kontrolka] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"Kod wyrobu", edKod}, {"W nazwie", edNazwa}, {"Kryterium", cbKryterium}}) {
        auto* l = new QLabel(QString::fromUtf8(tytul), panel);
        l->setBuddy(kontrolka);
        siatka->addWidget(l, 0, kolumna);
        siatka->addWidget(kontrolka, 1, kolumna);
        ++kolumna;
    }
    siatka->setColumnStretch(1, 1);
    siatka->setColumnStretch(2, 2);
    ClientLayout()->insertWidget(0, panel);

    grdWyroby = new TQelDBGrid(Client());
    grdWyroby->setObjectName("grdWyroby");
    grdWyroby->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdWyroby->SetColumns({{"KOD_PRZEDM", "Kod wyrobu", 120, true},
                           {"KOD_MZ", "Kod MZ", 0, false},
                           {"NAZWA", "Nazwa wyrobu", 560, true}});
    ClientLayout()->insertWidget(1, grdWyroby, 1);

    // Typing in one edit searches by it alone; leaving an edit clears it.
    connect(edKod, &QLineEdit::textEdited, this, [this](const QString& t) {
        RunHandler([&] { FiltrujWyroby(t.toStdString(), std::string()); });
    });
    connect(edNazwa, &QLineEdit::textEdited, this, [this](const QString& t) {
        RunHandler([&] { FiltrujWyroby(std::string(), t.toStdString()); });
    });
    // Changes made while the window fills or presets the list are ignored; Install runs the search
    // itself once everything is set.
    cbKryterium->OnChange = [this](TQelComboBox&) {
        if (Installed() && !wypelnianie_)
            RunHandler([this] { FiltrujWyroby(std::string(), std::string()); });
    };
    edKod->installEventFilter(this);
    edNazwa->installEventFilter(this);
    grdWyroby->installEventFilter(this);
    connect(grdWyroby, &QAbstractItemView::doubleClicked, this, [this] { actPobierz->trigger(); });
    resize(800, 500);
}

// The grid is a child widget, destroyed only after this body, so it is first detached from the
// dataset, which belongs to the module.
TskWyrobyMed::~TskWyrobyMed() { grdWyroby->SetDataSet(nullptr); }

TQelClientDataSet* TskWyrobyMed::DataSet() const
{
    return FdmBrokerWyrMed ? &FdmBrokerWyrMed->WyrMedSlownik : nullptr;
}

void TskWyrobyMed::Install()
{
    if (!FdmBrokerWyrMed)
        throw Error("Brak modułu zleceń wyrobów medycznych");
    // Binding the grid and loading the criteria happen on the first opening only; the steps below
    // repeat on every opening.
    if (!Installed()) {
        grdWyroby->SetDataSet(&FdmBrokerWyrMed->WyrMedSlownik);
        wypelnianie_ = true;
        cbKryterium->SetLocalDictionary(ListaKryteriowWyrMed(*FdmBrokerWyrMed));
        wypelnianie_ = false;
    }
    wypelnianie_ = true;
    // The first argument of the call is the criterion to start with.
    cbKryterium->SetValue(ArgsAsString(0));
    wypelnianie_ = false;
    edKod->clear();
    edNazwa->clear();
    // A choice from an earlier opening must not pass for the result of this one.
    wynik_.clear();
    TqelSeekForm::Install();
    FiltrujWyroby(std::string(), std::string());
    UpdateFormState();
}

void TskWyrobyMed::FiltrujWyroby(const std::string& kod, const std::string& nazwa)
{
    if (!FdmBrokerWyrMed)
        return;
    FdmBrokerWyrMed->WyrMedSlownikFiltruj(kod, nazwa, cbKryterium->GetValue());
    UpdateFormState();
}

void TskWyrobyMed::SetResult()
{
    TQelClientDataSet& ds = FdmBrokerWyrMed->WyrMedSlownik;
    // Stays empty when the dictionary is closed or the search found no rows.
    wynik_ = ds.Active() && !ds.IsEmpty() ? ds.FieldByName("KOD_PRZEDM").AsString() : std::string();
    // The caller reads the chosen row of the dictionary itself.
    grdWyroby->CloseFilter();
    // The code is read before the grid's filter is closed and located afterwards, so the dataset
    // stands on the chosen row even if closing the filter moved it.
    if (!wynik_.empty())
        ds.Locate("KOD_PRZEDM", {Variant(wynik_)});
}

bool TskWyrobyMed::eventFilter(QObject* watched, QEvent* event)
{
    // Only the text goes; the rows found by it stay listed, so the user can move from the edit to
    // the grid and choose.
    if (event->type() == QEvent::FocusOut && (watched == edKod || watched == edNazwa))
        static_cast<QLineEdit*>(watched)->clear();
    if (event->type() == QEvent::KeyPress && watched == grdWyroby) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            actPobierz->trigger();
            // Enter is consumed here, so neither the grid nor the base form handles it a second
            // time.
            return true;
        }
    }
    return TqelSeekForm::eventFilter(watched, event);
}

} // namespace qel
