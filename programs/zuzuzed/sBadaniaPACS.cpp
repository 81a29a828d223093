/*
 * Lets the user find an imaging study by stage, dates, patient or number, with its own filters and
 * grid in place of those of the seek form. The controls write into FOpenDataObject, and each
 * reading passes that object to the history module's list query. The constructor only builds and
 * connects the controls; the first Install creates the data module, sets the starting filters and
 * reads the list. Until then filter changes cause no reading.
 */
#include "sBadaniaPACS.h"

#include "BadaniePACS.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "dHistoria.h"
#include "dSystem.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTableWidget>

namespace qel::zuzuzed {

TskBadaniaPACS::TskBadaniaPACS(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skBadaniaPACS");
    setWindowTitle(QString::fromUtf8(kTytul));
    // Every column of the list without scrolling; within a 1366x768 screen.
    resize(1120, 560);
    // The filters below are the look-up's edits.
    SeekEdit()->hide();
    OwnDataGrid = true;
    Grid()->hide();

    auto* filtr = new QGridLayout;
    // Puts the label in the given column and its field in the next, so calls use columns 0, 2 and
    // 4 while the stretch below goes to 1, 3 and 5. The buddy link lets the label's & letter move
    // the focus to the field.
    auto etykieta = [this, filtr](const char* tekst, QWidget* pole, int wiersz, int kolumna) {
        auto* l = new QLabel(QString::fromUtf8(tekst), Client());
        l->setBuddy(pole);
        filtr->addWidget(l, wiersz, kolumna);
        filtr->addWidget(pole, wiersz, kolumna + 1);
        return l;
    };
    cbEtap_ = new TQelComboBox(Client());
    cbEtap_->setObjectName("cbEtap");
    // The empty line lists every stage.
    std::vector<std::string> etapy = DomyslnySlownikHistorii("EtapyPACS");
    etapy.insert(etapy.begin(), "=");
    cbEtap_->SetLocalDictionary(etapy);
    QLabel* lbEtap = etykieta("&Etap", cbEtap_, 0, 0);
    edOd_ = new TQelDate(Client());
    edOd_->setObjectName("edOd");
    etykieta("&Od", edOd_, 0, 2);
    edDo_ = new TQelDate(Client());
    edDo_->setObjectName("edDo");
    etykieta("&Do", edDo_, 0, 4);
    edNazwisko_ = new TQelEdit(Client());
    edNazwisko_->setObjectName("edNazwiskoImie");
    etykieta("&Nazwisko i imię (+ ulica)", edNazwisko_, 1, 0);
    edPesel_ = new TQelEdit(Client());
    edPesel_->setObjectName("edPesel");
    edPesel_->setMaxLength(11);
    etykieta("pe&Sel", edPesel_, 1, 2);
    edBadanie_ = new TQelEdit(Client());
    edBadanie_->setObjectName("edBadanie");
    // Accepts nothing or up to 18 digits, which always fits a signed 64-bit integer. An empty
    // field is valid too, so Enter still works there and can lift the filter.
    edBadanie_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,18}"), edBadanie_));
    etykieta("&Badanie", edBadanie_, 1, 4);
    filtr->setColumnStretch(1, 2);
    filtr->setColumnStretch(3, 1);
    filtr->setColumnStretch(5, 1);
    ClientLayout()->insertLayout(0, filtr);

    grdBadania_ = new TQelDBGrid(Client());
    grdBadania_->setObjectName("grdBadania");
    // With editing off, a double click cannot open a cell editor and is free to choose the study.
    grdBadania_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBadania_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdBadania_->SetColumns({{"NazwImieAdres", "Pacjent", 260},
                             {"PESEL", "PESEL", 100},
                             {"KLUCZ", "Badanie", 80},
                             {"DATA", "Data", 140},
                             {"ETAPPACS", "Stan badania", 110},
                             {"MKPM", "ICD - 9", 70},
                             {"NAZWAPROCEDURY", "Procedura", 260}});
    ClientLayout()->addWidget(grdBadania_, 1);
    // Goes through the action, so choosing by double click and by actPobierz follow one path.
    connect(grdBadania_, &QAbstractItemView::doubleClicked, this, [this] { actPobierz->trigger(); });

    // The controls write the filter object's fields.
    cbEtap_->RegisterOpenDataObject("OpisEtapu", "EtapPACS", lbEtap, &FOpenDataObject);
    edOd_->RegisterOpenDataObject("DataOdProcedurDozodoru", &FOpenDataObject);
    edDo_->RegisterOpenDataObject("DataDoProcedurDozodoru", &FOpenDataObject);
    edNazwisko_->RegisterOpenDataObject("NazwiskoImie", &FOpenDataObject);
    edPesel_->RegisterOpenDataObject("Pesel", &FOpenDataObject);
    edBadanie_->RegisterOpenDataObject("Badanie", &FOpenDataObject);
    // The stage and the dates read the list again at every change; the text fields below wait for
    // Enter, so typing does not start a reading for each letter.
    cbEtap_->OnChange = [this](TQelComboBox&) { RunHandler([this] { Otworz(); }); };
    edOd_->OnChange = [this](TQelDate&) { RunHandler([this] { Otworz(); }); };
    edDo_->OnChange = [this](TQelDate&) { RunHandler([this] { Otworz(); }); };
    for (TQelEdit* e : {edNazwisko_, edPesel_, edBadanie_})
        connect(e, &QLineEdit::returnPressed, this, [this, e] { RunHandler([this, e] { SeekEnter(e); }); });
}

// The grid is a child widget and outlives the members, FdmHistoria among them, so it must let go
// of the dataset before that is destroyed.
TskBadaniaPACS::~TskBadaniaPACS() { grdBadania_->SetDataSet(nullptr); }

// Null until Install has made the history module.
TQelClientDataSet* TskBadaniaPACS::DataSet() const { return FdmHistoria ? &FdmHistoria->WykazHistorii : nullptr; }

void TskBadaniaPACS::Install()
{
    // Taken before the base Install below, while Installed() still tells a first opening from a
    // later one. Later openings keep the user's filters.
    const bool pierwsza = !Installed();
    if (pierwsza) {
        // The copy comes first, so the state and filters set below override the controller's
        // values. Filtering then changes this form's object, not the controller's.
        if (TQelOpenDataObject* kontroler = ParamObject())
            FOpenDataObject.Copy(*kontroler);
        FOpenDataObject.SetState("BADANIAPACS");
        // Without a system module FdmHistoria stays empty and OpenData returns early, leaving the
        // list blank.
        if (!FdmHistoria)
            if (TdmSystem* system = dmSystem()) {
                FdmHistoria = std::make_unique<TdmHistoria>(*system);
                // Changes only the displayed text: the field keeps its code, and a null stage
                // shows as blank. The dictionary is the one that fills the stage filter.
                FdmHistoria->WykazHistorii.SetOnGetText("ETAPPACS", [](const DataSetField& f) {
                    return f.IsNull() ? std::string() : OpisKoduHistorii("EtapyPACS", f.AsString());
                });
                grdBadania_->SetDataSet(&FdmHistoria->WykazHistorii);
            }
        FOpenDataObject.FieldByName("EtapPACS").SetAsString("W");
        const TDateTime dzis = Today();
        // Each date goes into the control and from there into the filter field, so both agree
        // before the first reading. Should SetDate fire OnChange, Otworz ignores it, as the form
        // is not yet installed.
        edOd_->SetDate(hl7::PoczatekOkresuBadan(dzis));
        FOpenDataObject.FieldByName("DataOdProcedurDozodoru").SetAsDateTime(edOd_->GetDate());
        edDo_->SetDate(dzis);
        FOpenDataObject.FieldByName("DataDoProcedurDozodoru").SetAsDateTime(edDo_->GetDate());
    }
    TqelSeekForm::Install();
    // One reading, made after all the starting filters are set.
    if (pierwsza)
        RefreshData();
}

void TskBadaniaPACS::OpenData(bool refresh)
{
    if (!FdmHistoria)
        return;
    TqelSeekForm::OpenData(refresh);
    FdmHistoria->WykazHistoriiOtworz(FOpenDataObject);
    // Cleared after each reading, so an object set for the previous list does not carry over to
    // the new one.
    SeekObject = nullptr;
}

void TskBadaniaPACS::Otworz()
{
    if (Installed())
        RefreshData();
}

} // namespace qel::zuzuzed
