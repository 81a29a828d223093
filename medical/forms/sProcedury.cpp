/*
 * Runs a search window for procedures: the edits, boxes and ticks are gathered into one condition
 * object, the data module opens its list from that object, and a grid of the window's own shows
 * the rows. The template's grid stays hidden and is only kept on the same record number. Install
 * has to come first, because it creates the module that reading and choosing depend on, and it
 * settles conditions and columns before the list is opened. When a row is taken, the chosen
 * procedure can also be opened in a dataset the caller supplied.
 */
#include "sProcedury.h"

#include "QelActions.h"
#include "QelProgram.h"
#include "QelConditionQuery.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "dSystem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace qel {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Returns a reference so that callers need no null check: a missing system module ends in an
// exception here, before a procedure module is built on it.
TdmSystem& System()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw std::logic_error("look-up window opened before the system data module");
    return *system;
}

// Saved conditions run through the controls' filter, in a read-only
// transaction of the session.
ProceduryContext LookUpContext()
{
    ProceduryContext context;
    // The program and its connection are looked up when a saved condition is run, not when the
    // context is built, so the lambda keeps no pointer of its own to either.
    context.OpenWithCondition = [](TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params,
                                   const std::string& condition, const std::string& paramLines) {
        TQelProgram* program = TQelProgram::Current();
        Connection* connection = program ? program->Database() : nullptr;
        if (!connection)
            throw std::logic_error("saved condition outside a logged-in program");
        OpenListWithCondition(ds, *connection, sql, params, condition, paramLines,
                              SqlConditionScope{{"PROCEDURY", "PROCEDURYZAKLADU"}});
    };
    return context;
}

// Splits each line at its first '=': "T=Aktywna" shows "Aktywna" and stores "T" as the item's
// data. A line without '=' serves as both text and key. With emptyFirst, row 0 has an empty key,
// which stands for no choice.
void Fill(QComboBox* box, const std::vector<std::string>& lines, bool emptyFirst)
{
    box->clear();
    if (emptyFirst)
        box->addItem(QString(), QString());
    for (const std::string& line : lines) {
        const std::size_t eq = line.find('=');
        const std::string key = eq == std::string::npos ? line : line.substr(0, eq);
        const std::string text = eq == std::string::npos ? line : line.substr(eq + 1);
        box->addItem(Q(text), Q(key));
    }
}

std::string Key(const QComboBox* box) { return box->currentData().toString().toStdString(); }

// A key that is not in the box falls back to row 0, which is the empty row in boxes filled with
// emptyFirst, so an unknown key does not leave the previous choice standing.
void Select(QComboBox* box, const std::string& key)
{
    const int i = box->findData(Q(key));
    box->setCurrentIndex(i < 0 ? 0 : i);
}

// The program's procedure types, else the built-in ones.
std::vector<std::string> TypesDictionary()
{
    // A missing program, a missing section and a section without lines all fall through to the
    // built-in types, so the type box is not left without entries by an empty setting.
    if (TQelProgram* program = TQelProgram::Current())
        if (const ParamSection* section = program->ProgramParams().FindSection("TypyProcedur"))
            if (!section->Lines().empty())
                return section->Lines();
    return DomyslneTypyProcedur();
}

// "Nazwa procedury": the width of some 60 characters of a procedure's name.
constexpr int kSzerokoscNazwy = 420;

} // namespace

TskProcedury::TskProcedury(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skProcedury");
    setWindowTitle(QStringLiteral("Wybór procedury"));
    SeekEdit()->hide();
    ResultKeyField = "KLUCZ";

    auto* panel = new QGridLayout;
    auto edit = [&](const char* name, const QString& label, int row, int column) {
        auto* e = new QLineEdit(Client());
        e->setObjectName(name);
        auto* l = new QLabel(label, Client());
        l->setBuddy(e);
        panel->addWidget(l, row, column);
        panel->addWidget(e, row, column + 1);
        e->installEventFilter(this);
        // The handler captures e by value: it runs long after this helper and the constructor have
        // returned. Exceptions are caught inside it because they must not travel through Qt's
        // signal delivery.
        connect(e, &QLineEdit::returnPressed, this, [this, e] {
            try {
                SeekEnter(e);
            } catch (const std::exception& ex) {
                ShowActionError(ex);
            }
        });
        return e;
    };
    edNazwa = edit("edNazwa", QStringLiteral("&Nazwa"), 0, 0);
    edMKPM = edit("edMKPM", QStringLiteral("ICD-&9"), 0, 2);
    edSymbol = edit("edSymbol", QStringLiteral("&Symbol"), 1, 0);
    edKodNFZ = edit("edKodNFZ", QStringLiteral("Kod &NFZ"), 1, 2);
    cbTyp = new QComboBox(Client());
    cbTyp->setObjectName("cbTyp");
    auto* typLabel = new QLabel(QStringLiteral("&Typ"), Client());
    typLabel->setBuddy(cbTyp);
    panel->addWidget(typLabel, 2, 0);
    panel->addWidget(cbTyp, 2, 1);
    cbAktywna = new QComboBox(Client());
    cbAktywna->setObjectName("cbAktywna");
    Fill(cbAktywna, {"T=Aktywna", "N=Nieaktywna"}, true);
    panel->addWidget(cbAktywna, 2, 3);
    cbDlaNFZ = new QCheckBox(QStringLiteral("Dla rozliczeń z  NFZ"), Client());
    cbDlaNFZ->setObjectName("cbDlaNFZ");
    cbDlaZakladu = new QCheckBox(QStringLiteral("Dla zakładu"), Client());
    cbDlaZakladu->setObjectName("cbDlaZakladu");
    panel->addWidget(cbDlaNFZ, 3, 1);
    panel->addWidget(cbDlaZakladu, 3, 3);
    ClientLayout()->insertLayout(0, panel);

    Grid()->hide();
    dataGrid_ = new TQelDBGrid(Client());
    dataGrid_->setObjectName("gridDane");
    dataGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ClientLayout()->addWidget(dataGrid_, 1);
    dataGrid_->installEventFilter(this);
    connect(dataGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // The grid's own order and filter move the list; the hidden
        // template grid only follows the record number.
        TQelClientDataSet* ds = DataSet();
        if (!ds || !ds->Active() || ds->RecNo() <= 0)
            return;
        // The hidden grid is grown just far enough to have the cell about to be made current. For
        // record 5 it gets at least 5 rows and cell (4, 0) becomes current, since records count
        // from 1 and rows from 0.
        if (Grid()->rowCount() < ds->RecNo())
            Grid()->setRowCount(ds->RecNo());
        if (Grid()->columnCount() == 0)
            Grid()->setColumnCount(1);
        Grid()->setCurrentCell(ds->RecNo() - 1, 0);
    });
    connect(dataGrid_, &QAbstractItemView::doubleClicked, actPobierz, &QAction::trigger);

    // Changes made before the first Install are harmless here, as Search returns until the window
    // is installed; later ones made by code need their signals blocked.
    for (QComboBox* box : {cbTyp, cbAktywna})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { Search(); });
    for (QCheckBox* box : {cbDlaNFZ, cbDlaZakladu})
        connect(box, &QCheckBox::toggled, this, [this] { Search(); });
}

TskProcedury::~TskProcedury()
{
    // The grid outlives the module (a child widget): let go of its list first.
    dataGrid_->SetDataSet(nullptr);
}

void TskProcedury::AttachGrid()
{
    // Setting the list only when it differs lets a repeated Install keep the grid attached as it
    // is.
    if (dataGrid_->DataSet() != DataSet())
        dataGrid_->SetDataSet(DataSet());
    // The name is read whole: it is given the room the short codes leave.
    std::vector<TQelGridColumn> columns;
    for (const auto& [field, caption] : GridColumns)
        columns.push_back({field, caption, field == "NAZWA" ? kSzerokoscNazwy : 0});
    // Columns are compared by count, field, title and width, and replaced only on a difference, so
    // reopening the window with the same arguments leaves the grid's columns untouched.
    const auto& shown = dataGrid_->Model().Columns();
    if (columns.size() != shown.size() ||
        !std::equal(columns.begin(), columns.end(), shown.begin(), [](const TQelGridColumn& a, const TQelGridColumn& b) {
            return a.FieldName == b.FieldName && a.Title == b.Title && a.Width == b.Width;
        }))
        dataGrid_->SetColumns(std::move(columns));
}

void TskProcedury::Search()
{
    if (!Installed())
        return;
    try {
        RefreshData();
    } catch (const std::exception& e) {
        ShowActionError(e);
    }
}

bool TskProcedury::eventFilter(QObject* watched, QEvent* event)
{
    // The key is consumed after the row is taken, so the grid does not handle the same Enter a
    // second time.
    if (watched == dataGrid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            actPobierz->trigger();
            return true;
        }
    }
    // Leaving a search edit clears it, as in the look-up template.
    if (event->type() == QEvent::FocusOut)
        for (QLineEdit* e : {edNazwa, edMKPM, edSymbol, edKodNFZ})
            if (watched == e)
                e->clear();
    return TqelSeekForm::eventFilter(watched, event);
}

// The first call builds the module and the starting choices; later calls reuse them and apply only
// what the arguments change. The module must exist before the unit is checked, and the columns
// must be set before AttachGrid compares them.
void TskProcedury::Install()
{
    const bool first = !Installed();
    if (first) {
        dm_ = std::make_unique<TdmProcedury>(System(), LookUpContext());
        warunki_.SetState("SZUKANIE");
        for (QComboBox* box : {cbTyp, cbAktywna})
            box->blockSignals(true);
        Fill(cbTyp, TypesDictionary(), true);
        Select(cbAktywna, "T");
        for (QComboBox* box : {cbTyp, cbAktywna})
            box->blockSignals(false);
    }
    const std::int64_t zaklad = ArgsAsInteger(0);
    TQelOpenDataField& zakladField = warunki_.FieldByName("zaklad");
    const bool unitChanged = first || zakladField.AsInteger() != zaklad;
    // On a repeated Install the window already counts as installed, so each tick changed below
    // would start a search with half-set conditions if its signals were not blocked.
    for (QCheckBox* box : {cbDlaNFZ, cbDlaZakladu})
        box->blockSignals(true);
    // A unit without procedures of its own loses the box and its tick. The tick is not restored
    // when a later call names a unit that has some; the box then reappears unticked.
    if (unitChanged) {
        const bool linked = dm_->ZakladMaProcedury(zaklad);
        cbDlaZakladu->setVisible(linked);
        zakladField.SetValue(Variant(zaklad));
        if (linked)
            cbDlaZakladu->setText(Q(ArgsAsString(1).empty() ? "Dla zakładu" : ArgsAsString(1)));
        else
            cbDlaZakladu->setChecked(false);
    }
    nfzHidden_ = ArgsAsBoolean(3);
    cbDlaNFZ->setVisible(!nfzHidden_);
    if (first) {
        cbDlaNFZ->setChecked(ArgsAsBoolean(2));
        // isHidden tells whether the box was hidden on purpose. isVisible would not do, being
        // false for every child until the window itself is shown.
        if (!cbDlaZakladu->isHidden())
            cbDlaZakladu->setChecked(true);
    }
    for (QCheckBox* box : {cbDlaNFZ, cbDlaZakladu})
        box->blockSignals(false);
    priceShown_ = ArgsAsBoolean(4);
    oldNameShown_ = !ArgsAsBoolean(5);
    // An empty preset keeps the type chosen earlier; a given one replaces it without starting a
    // search.
    if (!ArgsAsChar(6).empty()) {
        cbTyp->blockSignals(true);
        Select(cbTyp, ArgsAsChar(6));
        cbTyp->blockSignals(false);
    }
    SetColumns();
    AttachGrid();
    if (unitChanged || !dm_->WykazProcedur.Active() || dm_->WykazProcedur.IsEmpty())
        OpenData(false);
    TqelSeekForm::Install();
    edNazwa->setFocus();
}

// Rebuilds the list from the flags Install has just set. With argument 3, 4 and 5 all false there
// are 7 columns: the four fixed ones, NFZ, the old name and the activity mark.
void TskProcedury::SetColumns()
{
    GridColumns = {{"MKPM", "ICD-9"}, {"SYMBOL", "Symbol"}, {"NAZWA", "Nazwa procedury"}, {"TYP", "Typ"}};
    if (!nfzHidden_)
        GridColumns.push_back({"NFZ", "NFZ"});
    if (priceShown_)
        GridColumns.push_back({"CENA", "Cena"});
    if (oldNameShown_)
        GridColumns.push_back({"STARA_NAZWA", "Stara nazwa"});
    GridColumns.push_back({"OpisAktywna", "Nieakt."});
}

void TskProcedury::FillConditions()
{
    auto text = [](QLineEdit* e) { return Variant(e->text().trimmed().toStdString()); };
    warunki_.FieldByName("Nazwa").SetValue(text(edNazwa));
    warunki_.FieldByName("MKPM").SetValue(text(edMKPM));
    warunki_.FieldByName("Symbol").SetValue(text(edSymbol));
    warunki_.FieldByName("KodBadaniaNFZ").SetValue(text(edKodNFZ));
    warunki_.FieldByName("Typ").SetValue(Variant(Key(cbTyp)));
    warunki_.FieldByName("OpisTypu").SetValue(Variant(cbTyp->currentText().toStdString()));
    warunki_.FieldByName("Aktywna").SetValue(Variant(Key(cbAktywna)));
    warunki_.FieldByName("OpisAktywnosci").SetValue(Variant(cbAktywna->currentText().toStdString()));
    // A hidden box counts as unticked. If the first Install gets true for both arguments 2 and 3,
    // the NFZ box is ticked but hidden, and DlaNFZ is still false.
    warunki_.FieldByName("DlaNFZ").SetValue(Variant(!cbDlaNFZ->isHidden() && cbDlaNFZ->isChecked()));
    warunki_.FieldByName("DlaZakladu").SetValue(Variant(!cbDlaZakladu->isHidden() && cbDlaZakladu->isChecked()));
}

void TskProcedury::OpenData(bool refresh)
{
    TQelClientDataSet& list = dm_->WykazProcedur;
    FillConditions();
    // The conditions have been refilled by now, so a refresh of an open list already uses what the
    // controls show at this moment.
    if (refresh && list.Active()) {
        list.Close();
        dm_->WykazProcedurOtworz(warunki_);
        return;
    }
    if (SeekObject || !SeekText.empty() || !list.Active())
        dm_->WykazProcedurOtworz(warunki_);
}

// Does nothing on a closed or empty list, or when the caller handed over no "Procedura" object;
// that object is optional. The key comes from the list's current record, so the record must not
// move before this call.
void TskProcedury::SetResult()
{
    TQelClientDataSet& list = dm_->WykazProcedur;
    if (!list.Active() || list.IsEmpty())
        return;
    if (TQelOpenDataObject* param = ParamObject())
        if (auto* target = param->GetQelObjectAs<ProceduraDoZbioru>("Procedura"))
            TdmProcedury::OtworzProcedure(target->DataSet, list.FieldByName("KLUCZ").AsInteger());
}

} // namespace qel
