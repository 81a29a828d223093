/*
 * Builds the contexts that firm and patient modules get from the running program, and the search
 * window the register look-ups derive from. A descendant supplies the register and its dataset;
 * FillConditions hands over the panel's values, Search reruns the query, and the visible grid's
 * current row is mirrored into the hidden table. The key taken there lets SetResult load the row
 * into the caller's object, where WybranyKluczRejestru reads it back. The saved-condition runner
 * is the one piece of state kept here outside the window.
 */
#include "RegisterForms.h"

#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelForms.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelText.h"
#include "UslugiFirm.h"
#include "dSystem.h"

#include <algorithm>
#include <stdexcept>

namespace qel {

namespace {
// The static is built on first use, so the runner may be set at any point of start-up.
// ProgramFirmyContext copies it: a context made earlier keeps its runner when a later call
// replaces or clears this one.
decltype(FirmyProgramContext::OpenWithCondition)& FirmyListaZWarunkiem()
{
    static decltype(FirmyProgramContext::OpenWithCondition) runner;
    return runner;
}
} // namespace

void SetFirmyListaZWarunkiem(decltype(FirmyProgramContext::OpenWithCondition) runner)
{
    FirmyListaZWarunkiem() = std::move(runner);
}

FirmyProgramContext ProgramFirmyContext()
{
    FirmyProgramContext c;
    c.OpenWithCondition = FirmyListaZWarunkiem();
    // Params, Variables and Formats point into the running program, so the context must not
    // outlive it. Without a program they keep their defaults, while the date chooser is still set.
    if (TQelProgram* program = TQelProgram::Current()) {
        c.Params = &program->ProgramParams();
        c.Variables = &program->ProgramVariables();
        c.Formats = &program->ProgramFormats();
        c.Uslugi = ReadUslugiMFSettings(program->IniFile());
        // The key of the firm's protected P1 values, when the installation
        // names one; without it a protected value is refused where it is
        // read or written, naming the missing key.
        if (!SecretKeyPath(program->IniFile()).empty()) {
            try {
                c.Secrets = LoadSecretKey(program->IniFile());
            } catch (const Error&) {
            }
        }
    }
    if (FormEnvironment* environment = CurrentFormEnvironment())
        c.Runner = environment->Runner();
    c.ChooseDate = [](TDateTime proposed, TDateTime latest) -> std::optional<TDateTime> {
        const TDateTime d = ChooseDate(proposed, latest);
        if (d == 0)
            return std::nullopt;
        return d;
    };
    return c;
}

PatientProgramContext ProgramPacjenciContext()
{
    PatientProgramContext c;
    if (TQelProgram* program = TQelProgram::Current()) {
        c.Params = &program->ProgramParams();
        c.Variables = &program->ProgramVariables();
        c.Formats = &program->ProgramFormats();
        c.ProgramId = UpperCase(program->ProgramId());
        c.OrgUnitKey = program->OrgUnitKey();
    }
    c.Identifiers = BiezaceUslugiFirm().Identyfikatory;
    return c;
}

TdmSystem& LookUpSystem()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw std::logic_error("look-up window opened before the system data module");
    return *system;
}

// A line is split at its first '=': "T=Aktywna" shows "Aktywna" with the data "T", "=" gives a
// blank entry with an empty key, and a line without '=' serves as both text and key.
void FillKinds(QComboBox* box, const std::vector<std::string>& lines)
{
    box->clear();
    for (const std::string& line : lines) {
        const auto eq = line.find('=');
        box->addItem(Qs(eq == std::string::npos ? line : line.substr(eq + 1)),
                     Qs(eq == std::string::npos ? line : line.substr(0, eq)));
    }
}

void FillDictionary(QComboBox* box, const std::string& section)
{
    box->clear();
    // The blank entry goes in before the section is looked up, so a missing program or section
    // still leaves one choice, with an empty key.
    box->addItem(QString(), QString());
    TQelProgram* program = TQelProgram::Current();
    const ParamSection* s = program ? program->ProgramParams().FindSection(section) : nullptr;
    if (!s)
        return;
    for (int i = 0; i < s->Count(); ++i)
        if (!s->Names(i).empty())
            box->addItem(Qs(s->ValueFromIndex(i)), Qs(s->Names(i)));
}

std::string ComboKey(const QComboBox* box)
{
    return box->currentData().toString().toStdString();
}

void SelectComboKey(QComboBox* box, const std::string& key)
{
    const int index = box->findData(Qs(key));
    box->setCurrentIndex(index < 0 ? 0 : index);
}

} // namespace qel

#include "QelDBGrid.h"
#include "QelOpenData.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qel {

// Only the activity box gets its entries here, starting at "T"; cbRodzaj and cbGrupa are created
// empty. panel_ is an empty third row, open to further controls through Panel().
RegisterSeekForm::RegisterSeekForm(const QString& nameLabel, QWidget* parent) : TqelSeekForm(parent)
{
    SeekEdit()->hide();
    auto* box = new QVBoxLayout;
    auto* row1 = new QHBoxLayout;
    auto* label = new QLabel(nameLabel, Client());
    edNazwa = new QLineEdit(Client());
    edNazwa->setObjectName("edNazwa");
    label->setBuddy(edNazwa);
    row1->addWidget(label);
    row1->addWidget(edNazwa, 1);
    auto* row2 = new QHBoxLayout;
    cbRodzaj = new QComboBox(Client());
    cbRodzaj->setObjectName("cbRodzaj");
    edPozostale = new QLineEdit(Client());
    edPozostale->setObjectName("edPozostale");
    cbGrupa = new QComboBox(Client());
    cbGrupa->setObjectName("cbGrupa");
    cbAktywnosc = new QComboBox(Client());
    cbAktywnosc->setObjectName("cbAktywnosc");
    FillKinds(cbAktywnosc, {"=", "T=Aktywna", "N=Nieaktywna"});
    SelectComboKey(cbAktywnosc, "T");
    row2->addWidget(cbRodzaj);
    row2->addWidget(edPozostale, 1);
    row2->addWidget(new QLabel(QStringLiteral("Grupa"), Client()));
    row2->addWidget(cbGrupa);
    row2->addWidget(cbAktywnosc);
    panel_ = new QHBoxLayout;
    box->addLayout(row1);
    box->addLayout(row2);
    box->addLayout(panel_);
    ClientLayout()->insertLayout(0, box);

    Grid()->hide();
    dataGrid_ = new TQelDBGrid(Client());
    dataGrid_->setObjectName("gridDane");
    dataGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ClientLayout()->addWidget(dataGrid_, 1);
    dataGrid_->installEventFilter(this);
    lastEntered_ = edNazwa;
    edNazwa->installEventFilter(this);
    edPozostale->installEventFilter(this);
    connect(dataGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // The grid's own order and filter move the dataset: the hidden
        // table only has to point at the same record number.
        TQelClientDataSet* ds = DataSet();
        if (!ds || !ds->Active() || ds->RecNo() <= 0)
            return;
        // Record numbers start at 1 and table rows at 0: record 5 needs at least five rows and
        // selects row 4. setCurrentCell can't select a cell that doesn't exist, so the table is
        // grown first.
        if (Grid()->rowCount() < ds->RecNo())
            Grid()->setRowCount(ds->RecNo());
        if (Grid()->columnCount() == 0)
            Grid()->setColumnCount(1);
        Grid()->setCurrentCell(ds->RecNo() - 1, 0);
    });
    connect(dataGrid_, &QAbstractItemView::doubleClicked, actPobierz, &QAction::trigger);

    connect(edNazwa, &QLineEdit::returnPressed, this, [this] { Search(); });
    connect(edPozostale, &QLineEdit::returnPressed, this, [this] { Search(); });
    // activated fires only on the user's own choice, so SelectComboKey in code starts no search.
    // cbRodzaj isn't connected: a new kind takes effect with the next search.
    connect(cbGrupa, &QComboBox::activated, this, [this] { Search(); });
    connect(cbAktywnosc, &QComboBox::activated, this, [this] { Search(); });
}

// A descendant's members are already destroyed when this runs, so one that owns the dataset has to
// call OdlaczSiatke in its own destructor; the repeated call here just sets null again.
RegisterSeekForm::~RegisterSeekForm()
{
    OdlaczSiatke();
}

void RegisterSeekForm::OdlaczSiatke()
{
    dataGrid_->SetDataSet(nullptr);
}

void RegisterSeekForm::PodlaczSiatke()
{
    if (dataGrid_->DataSet() != DataSet())
        dataGrid_->SetDataSet(DataSet());
    std::vector<TQelGridColumn> columns;
    for (const auto& [field, caption] : GridColumns)
        columns.push_back({field, caption});
    // Columns are replaced only when a field, a caption or their order differs. The sizes must be
    // compared first, because std::equal would read past the end of a shorter second list.
    if (columns.size() != dataGrid_->Model().Columns().size() ||
        !std::equal(columns.begin(), columns.end(), dataGrid_->Model().Columns().begin(),
                    [](const TQelGridColumn& a, const TQelGridColumn& b) {
                        return a.FieldName == b.FieldName && a.Title == b.Title;
                    }))
        dataGrid_->SetColumns(std::move(columns));
}

void RegisterSeekForm::SetColumnDialog(bool on)
{
    if (on)
        dataGrid_->OnTitleClick = nullptr;
    else
        dataGrid_->OnTitleClick = [](TQelDBGrid&, int) {};
}

// Focus is only noted and the event still reaches the edit; Enter in the grid is consumed after
// triggering actPobierz, the same action as a double click.
bool RegisterSeekForm::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == edNazwa || watched == edPozostale) && event->type() == QEvent::FocusIn)
        lastEntered_ = static_cast<QLineEdit*>(watched);
    if (watched == dataGrid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            actPobierz->trigger();
            return true;
        }
    }
    return TqelSeekForm::eventFilter(watched, event);
}

void RegisterSeekForm::Search()
{
    // A search the database refuses leaves the list as it was: the
    // statement that read it is read again.
    TQelClientDataSet* ds = DataSet();
    const bool wasOpen = ds && ds->Active();
    const std::string sql = wasOpen ? ds->CommandText : std::string();
    const std::vector<Variant> params = wasOpen ? ds->Params : std::vector<Variant>();
    // OpenRequest() is true only while RefreshData runs, which lets descendants tell a panel
    // search from other refreshes. Both the normal and the failing path have to clear it.
    openRequest_ = true;
    try {
        RefreshData();
    } catch (const std::exception& e) {
        openRequest_ = false;
        // The old statement is read again only if a list was open before and is closed now; a
        // dataset still active is left alone. The search's own failure is reported last, once the
        // list is back.
        if (wasOpen && !ds->Active()) {
            try {
                ds->CommandText = sql;
                ds->Params = params;
                ds->Open();
            } catch (const std::exception&) {
                ds->Close();   // the first failure is the one reported
            }
            ShowDataSet();
            UpdateFormState();
        }
        ShowActionError(e);
    }
    openRequest_ = false;
}

// Only the key comes from the list; the row is read from the register that Rejestr() names.
// Without a parameter object or a key above 0 nothing is loaded.
void RegisterSeekForm::SetResult()
{
    if (TQelOpenDataObject* cel = ParamObject(); cel && LastSeek().key > 0)
        ZaladujWybranyWiersz(LookUpSystem(), Rejestr(), LastSeek().key, *cel);
}

// The caller names the field that takes the activity key. An untouched activity box gives "T"
// there and "Aktywna" in OpisAktywnosci; blanks alone in an edit count as empty.
void RegisterSeekForm::FillConditions(TQelOpenDataObject& warunki, const char* activeField) const
{
    warunki.SetState("SZUKANIE");
    warunki.FieldByName("Nazwa").SetValue(Variant(edNazwa->text().trimmed().toStdString()));
    warunki.FieldByName("Rodzaj").SetValue(Variant(ComboKey(cbRodzaj)));
    warunki.FieldByName("OpisRodzaju").SetValue(Variant(cbRodzaj->currentText().toStdString()));
    warunki.FieldByName("Pozostale").SetValue(Variant(edPozostale->text().trimmed().toStdString()));
    warunki.FieldByName("Grupa").SetValue(Variant(ComboKey(cbGrupa)));
    warunki.FieldByName("OpisGrupy").SetValue(Variant(cbGrupa->currentText().toStdString()));
    warunki.FieldByName(activeField).SetValue(Variant(ComboKey(cbAktywnosc)));
    warunki.FieldByName("OpisAktywnosci").SetValue(Variant(cbAktywnosc->currentText().toStdString()));
}

std::int64_t WybranyKluczRejestru(const std::string& lookUp, QWidget* master, const std::string& caption,
                                  const Args& args)
{
    // The chosen row lands in the object (a cancelled look-up leaves it
    // empty), so the freed form's result need not be read.
    TQelOpenDataObject wybor;
    FormRef<TqelForm> okno;
    FormOptions o;
    o.modal = true;
    o.masterForm = master;
    o.releaseAfterClose = true;
    // wybor lives on this stack frame, so the look-up must stay modal: the window has to be done
    // with the object before this function returns.
    o.paramObject = &wybor;
    o.args = args;
    ExecuteFormByName(lookUp, okno, o, caption);
    return wybor.IntOf("KLUCZ");
}

} // namespace qel
