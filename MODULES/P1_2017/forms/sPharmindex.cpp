/*
 * Lets the user find a drug package in the Pharmindex data by name, ingredient or ATC code, and
 * pick it together with a payment level. A search puts the controls into FOpenDataObject, opens
 * WykazLekow in the form's own data module and shows it through PokazWyniki. From there a change
 * of row runs ZmianaPakietu, which brings the template's hidden grid, the detail pages, the
 * refunds and the payment level in line with the current package. ATC codes can also come from a
 * tree that reads them from the same module. The chosen level leaves the form through
 * OdplatnoscPharmindex.
 */
#include "sPharmindex.h"
#include "QelFieldValues.h"

#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dPharmindex.h"
#include "dSystem.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace qel {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The payment levels of a prescription when the program has no dictionary
// OdplatnoscRecepty of its own.
const std::vector<std::string> kOdplatnosci = {"100=100%", "B=Bezpłatnie", "R=Ryczałt", "30=30%", "50=50%"};

} // namespace

// One string for the whole program, handed out by reference. Each state test of a look-up
// overwrites it with the level shown in Odplatnosc, and so does the pick, so a caller has to read
// it before another look-up is used.
std::string& OdplatnoscPharmindex()
{
    static std::string value;
    return value;
}

// ---- the look-up ---------------------------------------------------------------------

TskPharmindex::TskPharmindex(QWidget* parent)
    : TqelSeekForm(parent), refundacja_(std::make_unique<TQelClientDataSet>())
{
    setObjectName("skPharmindex");
    setWindowTitle(QStringLiteral("Wybór produktu z bazy Pharmindex"));
    // Its frame fits a 1366x768 screen with the title bar.
    resize(1100, 700);
    TdmSystem* system = dmSystem();
    if (!system)
        throw std::logic_error("Pharmindex look-up opened before the system data module");
    FdmPharmindex = std::make_unique<TdmPharmindex>(*system);
    FdmPharmindex->OdczytSlownikow();
    FOpenDataObject.FieldByName("Status_produktu").SetAsString("active");
    refundacja_->Name = "Refundacja";
    TdmPharmindex::DefiniujRefundacje(*refundacja_);

    // The conditions.
    auto* panel = new QGridLayout;
    edNazwa = new QLineEdit(Client());
    edNazwa->setObjectName("edNazwa");
    auto* lNazwa = new QLabel(QStringLiteral("w &Nazwie"), Client());
    lNazwa->setBuddy(edNazwa);
    panel->addWidget(lNazwa, 0, 0);
    panel->addWidget(edNazwa, 0, 1);
    auto* tryb = new QGroupBox(QStringLiteral("Szukaj w nazwie"), Client());
    tryb->setObjectName("rgTryb");
    auto* trybLayout = new QHBoxLayout(tryb);
    rgTryb = new QButtonGroup(this);
    // The button ids 0, 1 and 2 equal the positions in Tryby, and OpenData uses the id both as the
    // TrybSzukania value and as the index of the caption. A new mode has to keep the two in step.
    int id = 0;
    for (const char* text : {"Produktu", "Składników", "Obu"}) {
        auto* b = new QRadioButton(QString::fromUtf8(text), tryb);
        b->setObjectName(QStringLiteral("rbTryb%1").arg(id));
        rgTryb->addButton(b, id++);
        trybLayout->addWidget(b);
        Tryby.push_back(b);
    }
    Tryby[2]->setChecked(true);
    panel->addWidget(tryb, 0, 2, 2, 1);
    edATC = new QLineEdit(Client());
    edATC->setObjectName("edATC");
    edATC->setMaximumWidth(140);
    auto* lATC = new QLabel(QStringLiteral("kod &ATC"), Client());
    lATC->setBuddy(edATC);
    btnATC = new QToolButton(Client());
    btnATC->setObjectName("btnATC");
    btnATC->setText(QStringLiteral("..."));
    btnATC->setToolTip(QStringLiteral("Wybór kodu ATC"));
    auto* atc = new QHBoxLayout;
    atc->addWidget(edATC);
    atc->addWidget(btnATC);
    atc->addStretch(1);
    panel->addWidget(lATC, 1, 0);
    panel->addLayout(atc, 1, 1);
    auto* filtry = new QHBoxLayout;
    cbRefundowane = new QCheckBox(QStringLiteral("Refundowane"), Client());
    cbRefundowane->setObjectName("cbRefundowane");
    cbDlaSeniora = new QCheckBox(QStringLiteral("Dla seniora"), Client());
    cbDlaSeniora->setObjectName("cbDlaSeniora");
    cbCiaza = new QCheckBox(QStringLiteral("Dla kobiet w ciąży"), Client());
    cbCiaza->setObjectName("cbCiaza");
    for (QCheckBox* b : {cbRefundowane, cbDlaSeniora, cbCiaza})
        filtry->addWidget(b);
    btnZamienniki = new QPushButton(QStringLiteral("Zamienniki"), Client());
    btnZamienniki->setObjectName("btnZamienniki");
    filtry->addWidget(btnZamienniki);
    filtry->addStretch(1);
    lOdplatnosc = new QLabel(QStringLiteral("Odpłatność"), Client());
    lOdplatnosc->setObjectName("lOdplatnosc");
    Odplatnosc = new TQelComboBox(Client());
    Odplatnosc->setObjectName("Odplatnosc");
    Odplatnosc->SetDictionary("OdplatnoscRecepty");
    if (Odplatnosc->count() == 0)
        Odplatnosc->SetLocalDictionary(kOdplatnosci);
    lOdplatnosc->setBuddy(Odplatnosc);
    filtry->addWidget(lOdplatnosc);
    filtry->addWidget(Odplatnosc);
    panel->addLayout(filtry, 2, 0, 1, 3);
    panel->setColumnStretch(1, 1);
    ClientLayout()->insertLayout(0, panel);

    // The list, the pages and the package's description line.
    SeekEdit()->hide();
    Grid()->hide();
    auto* splitter = new QSplitter(Qt::Vertical, Client());
    splitter->setObjectName("splitter");
    dataGrid_ = new TQelDBGrid(splitter);
    dataGrid_->setObjectName("gridLeki");
    dataGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dataGrid_->ShowValueHints = true;
    dataGrid_->installEventFilter(this);
    Strony = new QTabWidget(splitter);
    Strony->setObjectName("PageControl");
    splitter->addWidget(dataGrid_);
    splitter->addWidget(Strony);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    ClientLayout()->addWidget(splitter, 1);
    lOpisProduktu = new QLabel(Client());
    lOpisProduktu->setObjectName("lOpisProduktu");
    lOpisProduktu->setWordWrap(true);
    ClientLayout()->addWidget(lOpisProduktu);

    Dane.Utworz(Strony, nullptr);
    Dane.Skladniki->setToolTip(QStringLiteral("Podwójne kliknięcie wyszukuje wg składnika"));
    auto* szczegolowe = new QWidget;
    szczegolowe->setObjectName("tsDaneSzczegolowe");
    auto* sv = new QGridLayout(szczegolowe);
    int n = 0;
    for (const SekcjaOpisuLeku& s : SekcjeOpisuLeku()) {
        auto* action = new TQelAction(QString::fromUtf8(s.caption), ActionList());
        action->setObjectName(s.action);
        action->SetActionStates(std::string("[FORM]\n") + s.state);
        // The handler runs long after the loop, so it keeps its own copies of these texts. The
        // section itself is read from PHI_Drugs at the click and belongs to the drug current then.
        const std::string caption = s.caption, field = s.field;
        action->OnExecute = [this, caption, field](TQelAction&) {
            PokazSekcjeLeku(FdlgPHI_browser, caption, FieldTextIfPresent(FdmPharmindex->PHI_Drugs, field.c_str()), this);
        };
        auto* button = new QPushButton(QString::fromUtf8(s.caption), szczegolowe);
        button->setObjectName(QString("btn") + QString(s.action).mid(3));
        action->LinkControl(button);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        // Two buttons to a row: the fourth section, n = 3, lands in row 1, column 1.
        sv->addWidget(button, n / 2, n % 2);
        ++n;
        AkcjeTekstow.push_back(action);
    }
    sv->setRowStretch(5, 1);
    Strony->insertTab(1, szczegolowe, QStringLiteral("Dane szczegółowe"));
    gridRefundacji_ = new TQelDBGrid;
    gridRefundacji_->setObjectName("gridRefundacja");
    gridRefundacji_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridRefundacji_->SetDataSet(refundacja_.get());
    gridRefundacji_->SetColumns({{"DiseaseTypeOpis", "Rodzaj wskazania"},
                                 {"KodOdplatnosci", "Odpłatność"},
                                 {"CenaPac", "Cena pacjenta"},
                                 {"DiseaseDesc", "Wskazanie"},
                                 {"Age", "Ref. zależna od wieku"}});
    Strony->insertTab(3, gridRefundacji_, QStringLiteral("Refundacja"));
    Strony->setCurrentIndex(0);

    actZamienniki = new TQelAction(QStringLiteral("Zamienniki"), ActionList());
    actZamienniki->setObjectName("actZamienniki");
    actZamienniki->SetActionStates("[FORM]\nZAMIENNIKI");
    actZamienniki->OnExecute = [this](TQelAction&) { Zamienniki(); };
    actZamienniki->LinkControl(btnZamienniki);
    connect(btnZamienniki, &QPushButton::clicked, actZamienniki, &QAction::trigger);

    // The pick hands over the payment level chosen then.
    actPobierz->OnExecute = [this](TQelAction&) {
        // Both values are set before Pobierz, so code that it calls already finds the chosen
        // level.
        odplatnoscWyboru_ = Odplatnosc->GetValue();
        OdplatnoscPharmindex() = odplatnoscWyboru_;
        Pobierz();
    };

    // Wraps a handler so that an exception ends in a message instead of passing into Qt's event
    // loop. The work is copied into the returned lambda, which is called after the constructor has
    // finished.
    auto guarded = [](const std::function<void()>& work) {
        return [work] {
            try {
                work();
            } catch (const std::exception& e) {
                ShowActionError(e);
            }
        };
    };
    connect(edNazwa, &QLineEdit::returnPressed, this, guarded([this] { SzukajNazwy(); }));
    edATC->installEventFilter(this);
    connect(btnATC, &QToolButton::clicked, this, guarded([this] { WybierzATC(); }));
    connect(Dane.Skladniki, &QListWidget::itemDoubleClicked, this,
            [this, guarded](QListWidgetItem* item) { guarded([this, item] { SzukajSkladnika(Dane.Skladniki->row(item)); })(); });
    // idClicked comes from a user's click and not from setChecked. With both edits empty there is
    // no search to repeat.
    connect(rgTryb, &QButtonGroup::idClicked, this, guarded([this] {
                if (Installed() && !(Trim(edNazwa->text().toStdString()).empty() &&
                                     Trim(edATC->text().toStdString()).empty()))
                    Szukaj(edNazwa->text().toStdString());
            }));
    connect(dataGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this] { ZmianaPakietu(); }));
    connect(dataGrid_, &QAbstractItemView::doubleClicked, this, [this] {
        if (zWynikiem_)
            actPobierz->trigger();
    });
    connect(gridRefundacji_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this] { ZmianaRefundacji(); }));
}

TskPharmindex::~TskPharmindex()
{
    // The grids are child widgets: they let go of the module's lists first.
    dataGrid_->SetDataSet(nullptr);
    gridRefundacji_->SetDataSet(nullptr);
    // The tree holds a plain pointer to the module from SetPharmindex, so it is released while the
    // module still lives.
    ReleaseForm(FtrSeekPhiATC);
    delete FdlgPHI_browser.data();
}

// Returns null while Install runs the template's part, so the template finds no list to show in
// its own grid.
TQelClientDataSet* TskPharmindex::DataSet() const
{
    return ukryjDane_ || !FdmPharmindex ? nullptr : &FdmPharmindex->WykazLekow;
}

// OnSetResult must be assigned before the first Install: zWynikiem_ is taken from it once and then
// decides whether the pick button and the payment level are shown, and whether Enter and a double
// click pick a row.
void TskPharmindex::Install()
{
    if (!Installed()) {
        FOpenDataObject.SetState("SZUKANIE");
        TdmPharmindex::WypelnijRefundacje(*refundacja_, {});
        zWynikiem_ = static_cast<bool>(OnSetResult);
        if (auto* b = findChild<QPushButton*>("btnPobierz"))
            b->setVisible(zWynikiem_);
        lOdplatnosc->setVisible(zWynikiem_);
        Odplatnosc->setVisible(zWynikiem_);
    }
    // The template shows nothing of the list: the data grid does.
    ukryjDane_ = true;
    try {
        TqelSeekForm::Install();
    } catch (...) {
        // The flag has to fall on the failing path too, or DataSet would go on returning null.
        ukryjDane_ = false;
        throw;
    }
    ukryjDane_ = false;
    UpdateFormState();
    edNazwa->setFocus();
}

// With neither a name nor a code the present list is left alone. The check boxes start no search
// of their own and count from the next one. The code is not copied here: SzukajATC and WybierzATC
// put it into ATC_produktu, and leaving the edit clears it.
void TskPharmindex::OpenData(bool)
{
    const std::string nazwa = Trim(edNazwa->text().toStdString());
    if (nazwa.empty() && Trim(edATC->text().toStdString()).empty())
        return;
    FOpenDataObject.FieldByName("Nazwa_produktu").SetAsString(nazwa);
    // checkedId is -1 when no button is checked; the lower bound turns that into mode 0 and keeps
    // the index into Tryby valid.
    const int tryb = std::max(0, rgTryb->checkedId());
    FOpenDataObject.FieldByName("TrybSzukania").SetAsInteger(tryb);
    FOpenDataObject.FieldByName("OpisTrybu").SetAsString(Tryby[static_cast<std::size_t>(tryb)]->text().toStdString());
    FOpenDataObject.FieldByName("Refundowane").SetAsBoolean(cbRefundowane->isChecked());
    FOpenDataObject.FieldByName("DlaSeniora").SetAsBoolean(cbDlaSeniora->isChecked());
    FOpenDataObject.FieldByName("Ciaza").SetAsBoolean(cbCiaza->isChecked());
    FdmPharmindex->WykazLekowOtworz(FOpenDataObject);
}

// The text serves only SeekText and the message; what is searched comes from the edits and the
// conditions through OpenData.
void TskPharmindex::Szukaj(const std::string& text)
{
    if (Trim(edNazwa->text().toStdString()).empty() && Trim(edATC->text().toStdString()).empty())
        return;
    SeekText = text;
    OpenData(true);
    // Runs for an empty result too, so the previous packages and their details are gone before the
    // message appears.
    PokazWyniki();
    TQelClientDataSet& w = FdmPharmindex->WykazLekow;
    if (!w.Active() || w.IsEmpty()) {
        InfoMessage("Brak danych dla : " + text);
        return;
    }
    // If the focus was in edATC, this move empties it and drops the ATC condition, so the code no
    // longer narrows a later search by name.
    dataGrid_->setFocus();
}

void TskPharmindex::SzukajNazwy()
{
    SeekObject = edNazwa;
    Szukaj(edNazwa->text().toStdString());
}

// The code is trimmed and put in upper case, so " n02b" is searched as "N02B". An empty edit
// clears the condition and starts no search.
void TskPharmindex::SzukajATC()
{
    const std::string code = UpperCase(Trim(edATC->text().toStdString()));
    SeekObject = edATC;
    FOpenDataObject.FieldByName("ATC_produktu").SetAsString(code);
    if (!code.empty())
        Szukaj(code);
}

// The tree is made at the first use and kept. It gets the module before each opening, because its
// Install throws without one. An empty code starts no search.
void TskPharmindex::WybierzATC()
{
    if (!FtrSeekPhiATC)
        FtrSeekPhiATC = new TtrSeekPhiATC();
    FtrSeekPhiATC->SetPharmindex(FdmPharmindex.get());
    const std::string code = ExecuteTreeSeek(FtrSeekPhiATC);
    if (code.empty())
        return;
    edATC->setText(Q(code));
    FOpenDataObject.FieldByName("ATC_produktu").SetAsString(code);
    // Pending events, such as repaints after the tree closes, are handled before the search; keys
    // and clicks stay queued and cannot start a second search in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    SeekObject = edATC;
    Szukaj(code);
}

// A row outside the list gives no item and ends the call. The name is copied out before the
// search, because the search shows a new package in Dane and the item may not outlast that. The
// search mode stays as the user set it.
void TskPharmindex::SzukajSkladnika(int row)
{
    QListWidgetItem* item = Dane.Skladniki->item(row);
    if (!item)
        return;
    const std::string name = item->text().toStdString();
    edNazwa->setText(Q(name));
    SeekObject = edNazwa;
    Szukaj(name);
}

// Opens the list by the current package's group number alone, through the overload that takes it,
// so the name, the code and the filters are not passed. A group of 0 or less does nothing.
void TskPharmindex::Zamienniki()
{
    const std::int64_t grupa = FieldIntIfPresent(FdmPharmindex->WykazLekow, "EQUIVALENTGROUPID");
    if (grupa <= 0)
        return;
    FdmPharmindex->WykazLekowOtworz(grupa);
    PokazWyniki();
}

void TskPharmindex::PokazWyniki()
{
    TQelClientDataSet& w = FdmPharmindex->WykazLekow;
    dataGrid_->SetDataSet(nullptr);
    dataGrid_->SetDataSet(&w);
    dataGrid_->SetColumns({{"DRUGFULLNAME_txt", "Nazwa"},
                           {"DRUGFORM", "Postać"},
                           {"DRUGDOSAGE", "Dawka"},
                           {"DRUGPACKAGE", "Opakowanie"},
                           {"PRICE", "Cena det"},
                           {"WskaznikRefundacji", "Ref."},
                           {"WskaznikSeniora", "S"},
                           {"WskaznikCiazy", "C"},
                           {"PRICELIMIT", "Limit ceny"},
                           {"WskaznikNarkotyku", "Nark."},
                           {"COMPANYNAME", "Producent"},
                           {"DRUGEAN", "EAN (Kod kreskowy)"},
                           {"EAN14", "EAN 14 znakowy"},
                           {"CSIOZPRODUCTID", "Kod CSIOZ"}});
    if (w.Active() && !w.IsEmpty()) {
        w.First();
        dataGrid_->selectRow(0);
    }
    // An empty list has no row to select, so this call brings the details in line with it. With
    // rows, selectRow may already have run it through currentRowChanged, so it has to stand being
    // run twice.
    ZmianaPakietu();
}

// RecNo counts from 1 and grid rows from 0, so record 3 becomes row 2. The hidden grid needs a
// column and as many rows as the list for that cell to exist; with no current record it is left
// without rows.
void TskPharmindex::SynchronizujSiatke()
{
    // The template takes its row from its own (hidden) grid.
    TQelClientDataSet& w = FdmPharmindex->WykazLekow;
    if (!w.Active() || w.RecNo() <= 0) {
        Grid()->setRowCount(0);
        return;
    }
    if (Grid()->columnCount() == 0)
        Grid()->setColumnCount(1);
    if (Grid()->rowCount() != w.RecordCount())
        Grid()->setRowCount(w.RecordCount());
    Grid()->setCurrentCell(w.RecNo() - 1, 0);
}

// The hidden grid is synchronised first, so that the template and the pages show the same package.
// A package with ISREIMBURSED below 1 gets the level "100" and an empty refund list. A reimbursed
// one gets its refund rows, the first of which sets the level; if it has none, the level stays as
// it was.
void TskPharmindex::ZmianaPakietu()
{
    SynchronizujSiatke();
    TdmPharmindex& dm = *FdmPharmindex;
    TQelClientDataSet& w = dm.WykazLekow;
    dataGrid_->SetNewHint();
    Dane.Pokaz(dm);
    lOpisProduktu->setText(Q(FieldTextIfPresent(w, "OpisProduktu")));
    // Keeps FOdczytProduktu raised until the method ends, also by an exception. Refilling the
    // refund grid and selecting its first row can fire currentRowChanged, and ZmianaRefundacji
    // must not act on a half-loaded list.
    struct Odczyt {
        bool& flag;
        explicit Odczyt(bool& f) : flag(f) { flag = true; }
        ~Odczyt() { flag = false; }
    } odczyt(FOdczytProduktu);
    std::vector<WierszRefundacji> wiersze;
    if (w.Active() && !w.IsEmpty()) {
        if (FieldIntIfPresent(w, "ISREIMBURSED") < 1)
            Odplatnosc->SetValue("100");
        else
            wiersze = dm.RefundacjaPakietu();
    }
    TdmPharmindex::WypelnijRefundacje(*refundacja_, wiersze);
    gridRefundacji_->SetDataSet(nullptr);
    gridRefundacji_->SetDataSet(refundacja_.get());
    if (!wiersze.empty()) {
        refundacja_->First();
        gridRefundacji_->selectRow(0);
        Odplatnosc->SetValue(PoziomOdplatnosci(wiersze.front().PaymentTypeId, Odplatnosc->GetValue()));
    }
    UpdateFormState();
}

// Follows the user's move in the refund grid. It stands aside while ZmianaPakietu loads the
// refunds, when there are none, and when the package is not reimbursed, so that its level "100"
// stays.
void TskPharmindex::ZmianaRefundacji()
{
    if (FOdczytProduktu || refundacja_->IsEmpty() || FieldIntIfPresent(FdmPharmindex->WykazLekow, "ISREIMBURSED") < 1)
        return;
    Odplatnosc->SetValue(PoziomOdplatnosci(refundacja_->FieldByName("PaymentTypeId").AsInteger(),
                                           Odplatnosc->GetValue()));
    UpdateFormState();
}

// Sets the states that the constructor gave its actions. A section counts as present only if
// something is left after trimming, so a text of spaces does not switch it on. ZAMIENNIKI uses the
// same test as Zamienniki, a group above 0.
void TskPharmindex::ActionListQelTestForm()
{
    TqelSeekForm::ActionListQelTestForm();
    if (!FdmPharmindex)
        return;
    TQelClientDataSet& drug = FdmPharmindex->PHI_Drugs;
    for (const SekcjaOpisuLeku& s : SekcjeOpisuLeku())
        SetFormState(s.state, !Trim(FieldTextIfPresent(drug, s.field)).empty());
    OdplatnoscPharmindex() = Odplatnosc->GetValue();
    SetFormState("ZAMIENNIKI", FieldIntIfPresent(FdmPharmindex->WykazLekow, "EQUIVALENTGROUPID") > 0);
}

bool TskPharmindex::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edATC && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keypad Enter carries KeypadModifier, which is masked out so that both Enter keys search;
        // with Ctrl, Shift or Alt the key goes on to the template.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            try {
                SzukajATC();
            } catch (const std::exception& e) {
                ShowActionError(e);
            }
            return true;
        }
    }
    // Leaving the ATC edit empties it, and the code it held stops narrowing
    // the searches.
    if (watched == edATC && event->type() == QEvent::FocusOut) {
        edATC->clear();
        FOpenDataObject.FieldByName("ATC_produktu").SetAsString("");
    }
    if (watched == dataGrid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && zWynikiem_) {
            actPobierz->trigger();
            return true;
        }
    }
    return TqelSeekForm::eventFilter(watched, event);
}

// ---- the ATC tree -------------------------------------------------------------------

TtrSeekPhiATC::TtrSeekPhiATC(QWidget* parent) : TqelTreeSeekForm(parent)
{
    setObjectName("trSeekPhiATC");
    setWindowTitle(QStringLiteral("Wybór kodu ATC"));
    resize(700, 600);
    List()->setHorizontalHeaderLabels({QStringLiteral("Kod ATC"), QStringLiteral("Opis kodu"), QString(), QString()});
    List()->setColumnHidden(2, true);
    List()->setColumnHidden(3, true);
}

// Reads the codes once and keeps the tree for later openings. filled_ is set last, so a failed
// reading is tried again at the next Install, and clearing Rows first drops what the failed
// attempt had gathered.
void TtrSeekPhiATC::Install()
{
    if (!filled_) {
        if (!FdmPharmindex)
            throw std::logic_error("the ATC tree needs the look-up's Pharmindex module");
        // Override cursors stack, so this call needs exactly one restore on either path.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            Rows.clear();
            const auto kody = FdmPharmindex->KodyATC();
            Rows.reserve(kody.size());
            for (const auto& k : kody) {
                // The row carries the three keys derived from its code, and its last text joins
                // code and name, as in "A10 : name".
                const KluczeATC keys = KluczeKoduATC(k.Code);
                Rows.push_back(TreeSeekRow{keys.Key1, keys.Key2, keys.Key3, k.Name, k.Name, k.Name, k.Code,
                                           k.Code + " : " + k.Name});
            }
            UtworzDrzewo(true, true, true);
        } catch (...) {
            QGuiApplication::restoreOverrideCursor();
            throw;
        }
        QGuiApplication::restoreOverrideCursor();
        filled_ = true;
    }
    TqelTreeSeekForm::Install();
}

// Registration makes no form; each call of the factory does, and the constructor then throws if
// the system data module is not there yet.
void ZarejestrujPharmindex()
{
    RegisterFormFactory("TskPharmindex", [] { return new TskPharmindex(); });
}

} // namespace qel
