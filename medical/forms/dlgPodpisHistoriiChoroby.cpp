/*
 * Shows the current medical record document and its earlier signatures, and signs the document on
 * OK. Install reads the context from the arguments and the parameter object, lists the stored
 * signatures and proposes a kind of signature. Podpisz signs and stores within one transaction,
 * and after a failure the list is read again. The kind is 0 for plain, 1 for qualified and 2 for
 * qualified with time; the last one used is shared by all dialogs of the program's run.
 */
#include "dlgPodpisHistoriiChoroby.h"

#include "PodpisHistorii.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "dHistoriaXML.h"
#include "dOsoby.h"
#include "dSystem.h"
#include "oTestyNFZiPodpisu.h"
#include "rmkXML.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

namespace qel {

namespace {

// The value -1 means that nothing has been signed yet in this run, which makes Install choose the
// kind by the user's certificate.
int& Ostatni()
{
    static int rodzaj = -1;
    return rodzaj;
}

TdmSystem& System()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    return *system;
}

// A missing object and a missing field both give 0, so the caller can't tell them from a stored 0.
std::int64_t Pole(TQelOpenDataObject* obj, const char* name)
{
    TQelOpenDataField* f = obj ? obj->FindField(name) : nullptr;
    return f ? f->AsInteger() : 0;
}

} // namespace

int TdlgPodpisHistoriiChoroby::OstatniRodzajPodpisu() { return Ostatni(); }
void TdlgPodpisHistoriiChoroby::UstawOstatniRodzajPodpisu(int rodzaj) { Ostatni() = rodzaj; }

TdlgPodpisHistoriiChoroby::TdlgPodpisHistoriiChoroby(QWidget* parent) : TdlgDialogs(parent)
{
    setWindowTitle(QStringLiteral("Podpis elektroniczny historii choroby"));
    dm_ = std::make_unique<TdmHistoriaXML>(System());
    // The user's stored certificate is loaded for the dialog's life, or the
    // first one chosen is cached; dropped with the dialog.
    podpis_ = UtworzPodpisHistoriiChoroby();

    pcStrony = new QTabWidget(DataArea());
    pcStrony->setObjectName("pcStrony");
    xmlBiezacy = new TrmkXML(pcStrony);
    xmlBiezacy->setObjectName("xmlBiezacy");
    pcStrony->addTab(xmlBiezacy, QStringLiteral("Bieżąca historia choroby"));
    auto* wczesniejsze = new QWidget(pcStrony);
    auto* lay = new QHBoxLayout(wczesniejsze);
    grdPodpisy = new QTableWidget(0, 2, wczesniejsze);
    grdPodpisy->setObjectName("grdPodpisy");
    grdPodpisy->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Kto")});
    grdPodpisy->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPodpisy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPodpisy->verticalHeader()->setVisible(false);
    grdPodpisy->horizontalHeader()->setStretchLastSection(true);
    xmlWczesniejszy = new TrmkXML(wczesniejsze);
    xmlWczesniejszy->setObjectName("xmlWczesniejszy");
    lay->addWidget(grdPodpisy, 1);
    lay->addWidget(xmlWczesniejszy, 2);
    pcStrony->addTab(wczesniejsze, QStringLiteral("Wcześniejsze podpisy"));
    DataLayout()->addWidget(pcStrony, 1);
    connect(grdPodpisy, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { PokazWczesniejszy(row); });

    // The radio buttons go to the front of the base dialog's button row, expected at index 1 of
    // the layout around btnOK. If the item there is not a box layout, they are not inserted.
    auto* bar = qobject_cast<QBoxLayout*>(btnOK->parentWidget()->layout()->itemAt(1)->layout());
    auto* kind = new QWidget(this);
    auto* kindLayout = new QHBoxLayout(kind);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    kindLayout->addWidget(new QLabel(QStringLiteral("Rodzaj podpisu :"), kind));
    rbZwykly = new QRadioButton(QStringLiteral("Zwykły"), kind);
    rbZwykly->setObjectName("rbZwykly");
    rbKwalifikowany = new QRadioButton(QStringLiteral("Kwalifikowany"), kind);
    rbKwalifikowany->setObjectName("rbKwalifikowany");
    rbZCzasem = new QRadioButton(QStringLiteral("Z czasem"), kind);
    rbZCzasem->setObjectName("rbZCzasem");
    kindLayout->addWidget(rbZwykly);
    kindLayout->addWidget(rbKwalifikowany);
    kindLayout->addWidget(rbZCzasem);
    if (bar != nullptr)
        bar->insertWidget(0, kind);
    btnOK->setText(QStringLiteral("Podpisz"));
    // OK runs the signing instead of the usual action. It is enabled by MOZEPODPISAC, which
    // Install sets from argument 5.
    acnOK->OnExecute = [this](TQelAction&) { Podpisz(); };
    acnOK->SetActionStates("[FORM]\nMOZEPODPISAC");
    resize(860, 600);
}

TdlgPodpisHistoriiChoroby::~TdlgPodpisHistoriiChoroby() = default;

// Arguments: 0 type letter, 1 group, 2 subgroup, 3 key of the data, 4 title of the document, 5
// whether signing is allowed, 6 whether only a qualified signature is accepted. Runs once per
// dialog.
void TdlgPodpisHistoriiChoroby::Install()
{
    if (Installed())
        return;
    TdlgDialogs::Install();
    typ_ = ArgsAsString(0);
    grupa_ = ArgsAsString(1);
    podgrupa_ = ArgsAsString(2);
    kluczDanych_ = ArgsAsInteger(3);
    mozePodpisac_ = ArgsAsBoolean(5);
    const bool tylkoKwalifikowany = ArgsAsBoolean(6);
    SetFormState("MOZEPODPISAC", mozePodpisac_);
    ActionList()->UpdateFormState(false, true);
    std::string tytul = "Podpis elektroniczny historii choroby";
    if (typ_ == "I")
        tytul += " - izba przyjęć";
    else if (typ_ == "S")
        tytul += " - oddział szpitalny";
    else if (typ_ == "A")
        tytul += " - ambulatorium";
    setWindowTitle(QString::fromStdString(tytul));
    // The patient, stay and visit must be set before PokazPodpisy below, which selects the
    // signatures by them. For type "I" the visit is always 0, even if the parameter object has
    // one.
    pacjent_ = Pole(ParamObject, "Pacjent");
    pobyt_ = Pole(ParamObject, "Pobyt");
    wizyta_ = typ_ == "I" ? 0 : Pole(ParamObject, "Wizyta");
    xmlBiezacy->SetTytul(ArgsAsString(4));
    PokazPodpisy();
    TQelOpenDataField* dokument = ParamObject ? ParamObject->FindField("HistoriaChorobyXML") : nullptr;
    xmlBiezacy->SetXML(dokument ? dokument->AsString() : std::string());

    int rodzaj = Ostatni();
    // When a qualified signature is required, a remembered 2 stays 2, while -1, 0 and 1 all become
    // 1, and the plain kind can't be selected.
    if (tylkoKwalifikowany) {
        rodzaj = rodzaj == 2 ? 2 : 1;
        rbZwykly->setEnabled(false);
    } else if (rodzaj < 0) {
        // With nothing remembered, a user who has a certificate starts with the qualified kind;
        // without one, or without a session, the plain kind is proposed. The proposal is not
        // remembered until a signing succeeds.
        const DataSetSession* sesja = CurrentDataSetSession();
        rodzaj = sesja && OsobaMaCertyfikat(System(), const_cast<DataSetSession*>(sesja)->UserKey()) ? 1 : 0;
    }
    (rodzaj == 2 ? rbZCzasem : rodzaj == 1 ? rbKwalifikowany : rbZwykly)->setChecked(true);
}

// Opens the signatures again and rebuilds the grid, in record order because PokazWczesniejszy
// finds the record by the row number.
void TdlgPodpisHistoriiChoroby::PokazPodpisy()
{
    dm_->OtworzPodpisy(pacjent_, pobyt_, kluczDanych_, podgrupa_, grupa_, typ_, wizyta_);
    TQelClientDataSet& ds = dm_->PozycjeHistoriXML;
    // Without the blocker a change of the current cell could move the record in the middle of the
    // loop below.
    QSignalBlocker blocker(grdPodpisy);
    grdPodpisy->setRowCount(0);
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const int row = grdPodpisy->rowCount();
        grdPodpisy->insertRow(row);
        grdPodpisy->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(ds.FieldByName("UTWORZONO").DisplayText())));
        grdPodpisy->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(ds.FieldByName("KtoUtworzyl").AsString())));
    }
    blocker.unblock();
    // The last signature is selected, with signals on again so that its document appears; an empty
    // list needs the direct call to clear the view.
    if (grdPodpisy->rowCount() > 0)
        grdPodpisy->setCurrentCell(grdPodpisy->rowCount() - 1, 0);
    else
        PokazWczesniejszy(-1);
}

// Shows the signature of a grid row, where row 0 is record 1. A row outside the data clears the
// view.
void TdlgPodpisHistoriiChoroby::PokazWczesniejszy(int row)
{
    TQelClientDataSet& ds = dm_->PozycjeHistoriXML;
    if (row < 0 || !ds.Active() || row >= ds.RecordCount()) {
        xmlWczesniejszy->SetTytul("");
        xmlWczesniejszy->SetXML("");
        return;
    }
    ds.SetRecNo(row + 1);
    xmlWczesniejszy->SetTytul(ds.FieldByName("KtoUtworzyl").AsString());
    try {
        xmlWczesniejszy->SetXML(ds.FieldByName("XML").AsString());
    } catch (const Error&) {
        // A stored text that is not a document still shows its author.
        xmlWczesniejszy->SetXML("");
    }
}

// The same numbers are kept by Ostatni and understood by Install, so the three places must change
// together. With no button checked the result is 0.
int TdlgPodpisHistoriiChoroby::RodzajPodpisu() const
{
    return rbZCzasem->isChecked() ? 2 : rbKwalifikowany->isChecked() ? 1 : 0;
}

// Signs the document shown and stores it. Each way of not finishing leaves by an exception, so a
// normal return means that the signature was saved.
void TdlgPodpisHistoriiChoroby::Podpisz()
{
    // Checked here as well as by the action's state, so that the rule holds however the method is
    // called.
    if (!mozePodpisac_)
        throw Error("Brak uprawnień do podpisywania historii choroby\n\rlub dane wizyty zablokowane/anulowane");
    if (!AskYesNo("Czy podpisać dane historii choroby ?"))
        throw SilentAbort();
    const int rodzaj = RodzajPodpisu();
    const std::string dokument = xmlBiezacy->XML();
    // The context may be absent or of another class; the cast then gives null and the refresh of
    // the stay's statuses is left out.
    auto* kontekst = dynamic_cast<TobjTestyNFZiPodpisu*>(ParamObject);
    try {
        System().RunTransaction([&] {
            // Kind 0 stores the document unchanged. Kinds 1 and 2 pass it through podpis_, with
            // the second argument true only for 2, the signature with time.
            const std::string tekst = rodzaj == 0 ? dokument : podpis_->Podpisz(dokument, rodzaj == 2);
            dm_->ZapiszPodpis(tekst);
            // The signature's lock on changes takes effect at once.
            if (kontekst)
                kontekst->PobierzStatusyPobytu(pacjent_, pobyt_, wizyta_, true);
        });
    } catch (...) {
        // The unsaved rows are dropped from both data sets before the list is read again, so a
        // failed signature neither appears in the grid nor waits to be written with the next one.
        // The error then goes on to the caller.
        dm_->HistoriaXML.CancelUpdates();
        dm_->PozycjeHistoriXML.CancelUpdates();
        PokazPodpisy();
        throw;
    }
    // Reached only after the transaction succeeded, so a refused or failed signing doesn't change
    // the kind proposed next time.
    Ostatni() = rodzaj;
}

} // namespace qel
