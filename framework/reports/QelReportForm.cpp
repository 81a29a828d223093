/*
 * Runs a report from the user's choice to paper, PDF or e-mail. Install reads the form's
 * arguments, loads stored definitions and fills the tree; choosing an entry sets current_, which
 * nearly every later step reads. Each output then goes through StartReport, which picks a layout,
 * registers datasets, calls the report's handlers and sets variables, and through the engine's
 * Prepare, whose pages land in prepared_. Preview, printing, export and click lookup all work on
 * those same pages. Definitions, owner data and pictures come from one process-wide environment,
 * and the form also works with none set.
 */
#include "QelReportForm.h"
#include "QelReportSqlPage.h"

#include "QelAcrobat.h"
#include "QelContentKinds.h"
#include "QelErrors.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dDokumenty.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QToolBar>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>

namespace qel {

namespace {

// Guards the gEnv pointer itself, not the calls made later on the environment it points to.
std::mutex gEnvMutex;
std::shared_ptr<ReportEnvironment> gEnv;

// Changes the letters a to z alone; other bytes, such as those of Polish letters in UTF-8, stay as
// they are. Comparisons made through it therefore ignore case for ASCII but not for "ł" and "Ł".
std::string UpperAscii(std::string s)
{
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

const char* TqelReportForm::kVariableCategory = "WarunkiRaportu";

// Installs the new environment and hands back the previous one, so that a caller can put it back
// later. Because the old pointer is returned, the old environment is not destroyed while the mutex
// is held.
std::shared_ptr<ReportEnvironment> SetReportEnvironment(std::shared_ptr<ReportEnvironment> environment)
{
    std::lock_guard<std::mutex> lock(gEnvMutex);
    std::swap(gEnv, environment);
    return environment;
}

// The caller gets a plain pointer without a share in the ownership: it is valid only while the
// environment stays installed or somebody else holds it. Null when none is set, which callers here
// check.
ReportEnvironment* CurrentReportEnvironment()
{
    std::lock_guard<std::mutex> lock(gEnvMutex);
    return gEnv.get();
}

// Tells whether a report type is in a semicolon-separated list; a blank list offers everything.
// Case and spaces round the items are ignored: "PK; fa" offers "FA". A list of separators alone,
// such as ";", is not blank and offers nothing.
bool ReportOffered(const std::string& offeredTypes, const std::string& reportType)
{
    if (Trim(offeredTypes).empty())
        return true;
    // Whole items only: "PK" must not be offered by "PKX".
    std::size_t pos = 0;
    // The bound is inclusive because pos may equal the size after a trailing semicolon; substr
    // then gives an empty item, which is skipped. With "PK; fa" (size 6) pos goes 0, 3, 7 and the
    // loop ends.
    while (pos <= offeredTypes.size()) {
        auto end = offeredTypes.find(';', pos);
        if (end == std::string::npos) end = offeredTypes.size();
        const std::string item = Trim(offeredTypes.substr(pos, end - pos));
        if (!item.empty() && UpperAscii(item) == UpperAscii(Trim(reportType)))
            return true;
        pos = end + 1;
    }
    return false;
}

// Rebuilds the dataset from scratch as a single record, one field per pair. The column types
// follow the kinds of the values, so the structure can differ from one call to the next.
void FillOwnerFirmDataSet(TQelClientDataSet& ds, const std::vector<std::pair<std::string, Variant>>& fields)
{
    ds.Close();
    ds.ClearFieldDefs();
    ds.Name = "Właściciel";
    // No owner known (a form opened without a unit): the dataset stays closed.
    if (fields.empty())
        return;
    for (const auto& [name, value] : fields) {
        TFieldType type = TFieldType::ftString;
        switch (value.Kind()) {
        case VariantKind::Integer: type = TFieldType::ftLargeint; break;
        case VariantKind::Float: type = TFieldType::ftFloat; break;
        case VariantKind::DateTime: type = TFieldType::ftDateTime; break;
        case VariantKind::Blob: type = TFieldType::ftBlob; break;
        default: break;
        }
        // Whatever is not a number, date or blob becomes text of width 250, null values included;
        // the other types take no width.
        ds.AddField(name, type, type == TFieldType::ftString ? 250 : 0);
    }
    ds.CreateDataSet();
    ds.Append();
    // The values go in only after CreateDataSet and Append: before them there is no record to
    // write to.
    for (const auto& [name, value] : fields) ds.FieldByName(name).SetValue(value);
    ds.Post();
}

// Makes sure that the given fields exist, so a layout can name them even when the owner data lack
// them. Existing values are kept and absent fields become empty texts; with nothing absent the
// dataset is left untouched.
void EnsureOwnerFirmFields(TQelClientDataSet& w, const std::vector<std::string>& names)
{
    // The current values are copied out first, because FillOwnerFirmDataSet closes the dataset and
    // drops its fields before it writes the new record.
    std::vector<std::pair<std::string, Variant>> fields;
    const bool row = w.Active() && !w.IsEmpty();
    for (int i = 0; row && i < w.FieldCount(); ++i)
        fields.emplace_back(w.Fields(i).FieldName(), w.Fields(i).Value());
    bool missing = false;
    // Without a record each name counts as absent, so a closed or empty dataset ends up with one
    // record of empty texts.
    for (const std::string& n : names)
        if (!row || !w.FindField(n)) {
            fields.emplace_back(n, Variant(std::string()));
            missing = true;
        }
    if (missing)
        FillOwnerFirmDataSet(w, fields);
}

// Builds one record with a blob field per picture, named Ident_Name, and "Logo" when there is one.
// The pictures are taken by value, since they are sorted and their bytes moved out.
void FillPicturesDataSet(TQelClientDataSet& ds, const std::string& logo, std::vector<ReportPicture> pictures)
{
    ds.Close();
    ds.ClearFieldDefs();
    ds.Name = "Rysunki";
    // The order decides which picture wins when two give the same field name. The sort is stable,
    // so among equal Ident and Name the one given first is kept.
    std::stable_sort(pictures.begin(), pictures.end(), [](const ReportPicture& a, const ReportPicture& b) {
        return a.Ident != b.Ident ? a.Ident < b.Ident : a.Name < b.Name;
    });
    std::vector<std::pair<std::string, std::string>> fields;
    if (!logo.empty()) fields.emplace_back("Logo", logo);
    for (auto& p : pictures) {
        const std::string name = Trim(p.Ident) + "_" + Trim(p.Name);
        bool taken = false;
        // Names differing only in ASCII case count as the same field: after "A_b" a picture giving
        // "a_B" is dropped. The logo cannot be pushed out, because a picture's name holds an
        // underscore and "Logo" does not.
        for (const auto& f : fields) taken = taken || UpperAscii(f.first) == UpperAscii(name);
        if (!taken) fields.emplace_back(name, std::move(p.Bytes));
    }
    if (fields.empty()) {
        // With no pictures a one-character dummy field is used, so the dataset can still be
        // created, opened and hold its one record.
        ds.AddField("BrakRysunkow", TFieldType::ftString, 1);
        ds.CreateDataSet();
        ds.Append();
        ds.Post();
        return;
    }
    for (const auto& f : fields) ds.AddField(f.first, TFieldType::ftBlob);
    ds.CreateDataSet();
    ds.Append();
    for (const auto& f : fields)
        if (!f.second.empty()) ds.FieldByName(f.first).SetValue(Variant::FromBlob(f.second));
    ds.Post();
}

// Report holds either a resource path or the layout text itself; the leading ":/" decides. An
// unreadable resource raises an error, while an empty Report is returned as it is and refused by
// ChooseLayout.
std::string TQelReport::BuiltInLayoutText() const
{
    if (Report.rfind(":/", 0) == 0) {
        QFile f(QString::fromStdString(Report));
        if (!f.open(QIODevice::ReadOnly))
            throw Error("Brak wbudowanej definicji raportu " + Report);
        return f.readAll().toStdString();
    }
    return Report;
}

// ---------------------------------------------------------------- form

TqelReportForm::TqelReportForm(QWidget* parent) : TqelForm(parent)
{
    // Must come before the first layout is read: paths beginning with ":/" can be opened only once
    // the resources of the static library are registered.
    InitBuiltInReportResources();
    owner_.Name = "Właściciel";
    pictures_.Name = "Rysunki";
    // Gives the pictures dataset its dummy record at once, so it is usable even if no environment
    // ever fills it.
    FillPicturesDataSet(pictures_, {}, {});

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    outer->addWidget(bar);
    CreateActions(bar);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    outer->addWidget(splitter);

    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    tree_ = new QTreeWidget(left);
    tree_->setHeaderHidden(true);
    tree_->setObjectName("ReportTree");
    leftLayout->addWidget(tree_, 1);
    // The condition pages scroll down: on a small screen their boxes keep
    // the height they need instead of being squeezed.
    auto* conditionsArea = VerticalScrollArea(left);
    conditions_ = new QTabWidget(conditionsArea);
    generalPage_ = new QWidget(conditions_);
    auto* general = new QVBoxLayout(generalPage_);
    extraKeyLabel_ = new QLabel(generalPage_);
    extraKeyLabel_->setObjectName("ExtraKeyLabel");
    extraKeyLabel_->setVisible(false);
    general->addWidget(extraKeyLabel_);
    general->addStretch(1);
    conditions_->addTab(generalPage_, QStringLiteral("Warunki ogólne"));
    // The SQL page is a tab only for a report that offers it.
    sqlPage_ = new TQelReportSqlPage(this);
    sqlPage_->hide();
    // The form keeps its own copies of the condition, and StartReport passes those copies to the
    // layout. A change on the page reaches the report only through this handler.
    sqlPage_->OnChanged = [this] {
        SqlNazwa = sqlPage_->Name();
        SqlOpis = sqlPage_->Description();
        SqlTekst = sqlPage_->Text();
        SqlParametry = sqlPage_->Params();
    };
    conditionsArea->setWidget(conditions_);
    leftLayout->addWidget(conditionsArea, 3);
    status_ = new QLabel(left);
    leftLayout->addWidget(status_);

    preview_ = new QPrintPreviewWidget(splitter);
    preview_->setObjectName("ReportPreview");
    // The preview widget may ask for painting at any time, for instance after a change of zoom.
    // The handler only repaints the prepared pages and never runs the report, so no query or
    // handler is repeated.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        if (prepared_.PageCount() > 0) prepared_.Print(*printer);
    });
    // Mouse events of a graphics view arrive at its viewport, so the filter has to sit there and
    // not on the preview widget.
    if (auto* view = preview_->findChild<QGraphicsView*>()) view->viewport()->installEventFilter(this);
    splitter->setStretchFactor(1, 3);

    // Errors are shown here because an exception must not travel through Qt's signal delivery. An
    // empty item, which comes when the tree is cleared, is ignored.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
        if (!item) return;
        try {
            SelectReport(item->data(0, Qt::UserRole).toString().toStdString());
            ShowSelectedReport();
        } catch (const Error& e) {
            ErrorMessage(e.what());
        }
    });

    // Functions of layout expressions are matched by name and by argument count together. A known
    // name with the wrong count gives nullopt, which the engine treats as an unknown function.
    engine_.OnFunction = [this](const std::string& name, const std::vector<std::string>& args) -> std::optional<std::string> {
        if (name == "DanePolaMemo" && args.size() == 2) return MemoFieldData(args[0], args[1]);
        if (name == "SlownikPolaMemo" && args.size() == 3) return MemoFieldDictionary(args[0], args[1], args[2]);
        return std::nullopt;
    };
    engine_.OnGetValue = [this](const std::string& name, Variant& value, bool& handled) { ReportGetValue(name, value, handled); };
}

TqelReportForm::~TqelReportForm() = default;

void TqelReportForm::CreateActions(QToolBar* bar)
{
    // Creates one action, stores it in the given member and puts it on the toolbar. The function
    // is captured by value because it outlives this call, whereas the reference to the member is
    // used only here.
    auto make = [&](TQelAction*& action, const char* text, std::function<void()> run) {
        action = new TQelAction(QString::fromUtf8(text), ActionList());
        action->OnExecute = [run](TQelAction&) { run(); };
        bar->addAction(action);
    };
    make(actPodglad, "Podgląd", [this] { ShowPreview(); });
    make(actDrukuj, "Drukuj", [this] {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() == QDialog::Accepted) PrintReport(printer);
    });
    make(actPDF, "Zapisz jako PDF", [this] {
        const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Zapisz jako PDF"), QString(),
                                                          QStringLiteral("PDF (*.pdf)"));
        if (!name.isEmpty()) ExportPdf(name.toStdString());
    });
    make(actMail, "Wyślij e-mailem", [this] { MailReport(); });
    make(actGroupMail, "Wyślij grupowo", [this] { GroupMailReport(); });
    // Only raises a flag. GroupMailReport looks at it between two parts, so a part already started
    // is still finished and sent.
    make(actStop, "Przerwij", [this] { StopRequested = true; });
    make(actDoDokumentow, "Otwórz (jako pdf) i zapamiętaj w dokumentach", [this] { actDoDokumentowExecute(); });
    make(actDefinicja, "Definicja raportu", [this] { EditDefinition(); });
}

// Must be called again when the chosen report or the rights change. The test of any comes first in
// each condition, so current_ is not touched while no report is chosen.
void TqelReportForm::RefreshActions()
{
    const bool any = current_ != nullptr;
    for (TQelAction* a : {actPodglad, actDrukuj, actPDF, actMail}) a->setEnabled(any && CanPrint());
    actGroupMail->setVisible(any && current_->GroupMail);
    actGroupMail->setEnabled(any && CanPrint());
    actStop->setVisible(any && current_->GroupMail);
    actDoDokumentow->setVisible(ObslugaDokumentow && RaportDoDokumentow);
    actDoDokumentow->setEnabled(any && CanPrint());
    actDefinicja->setEnabled(any && CanChangeDesign());
}

// The form takes ownership. The returned reference stays valid when more reports are added, since
// growth of the vector moves the pointers and not the reports.
TQelReport& TqelReportForm::AddReport(std::unique_ptr<TQelReport> report)
{
    reports_.push_back(std::move(report));
    // A kind's own conditions page waits hidden until its kind is chosen:
    // a child of the form outside the tabs, it would lie over the controls.
    if (QWidget* page = reports_.back()->ConditionTab; page && page->parentWidget() == this)
        page->hide();
    return *reports_.back();
}

std::vector<TQelReport*> TqelReportForm::OfferedReports() const
{
    std::vector<TQelReport*> out;
    for (const auto& r : reports_)
        if (ReportOffered(offered_, r->ReportType)) out.push_back(r.get());
    return out;
}

// Key 0 means that the form was opened without an extra key; then, or with a blank name, the
// caption is empty and Install hides the label.
std::string TqelReportForm::ExtraKeyCaption() const
{
    if (extraKey_ == 0 || Trim(extraKeyName_).empty()) return {};
    return " Raport tylko dla : " + extraKeyName_;
}

void TqelReportForm::Install()
{
    offered_ = ArgsAsString(0);
    extraKey_ = ArgsAsInteger(1);
    extraKeyName_ = ArgsAsString(2);
    const std::string caption = ExtraKeyCaption();
    extraKeyLabel_->setText(QString::fromStdString(caption));
    extraKeyLabel_->setVisible(!caption.empty());

    // Has to be known before FillTree, which selects the first report and through ShowSqlPage asks
    // whether SQL conditions are allowed for this kind.
    paramKind_ = CurrentParamKind();

    LoadStoredDefinitions();
    LoadOwnerAndPictures();
    FillTree();
    TqelForm::Install();
    RefreshActions();
}

void TqelReportForm::SetUserRights(const UserRightsRequest& request)
{
    TqelForm::SetUserRights(request);
    paramKind_ = CurrentParamKind();
    SetUserState("SQL", SqlConditionsAllowed(paramKind_));
}

// The first match wins: a dataset goes before a parameter object, and that before any other
// parameter.
ReportParamKind TqelReportForm::CurrentParamKind() const
{
    if (paramDataSet_) return ReportParamKind::DataSet;
    if (ParamObject()) return ReportParamKind::OpenDataObject;
    if (paramOther_) return ReportParamKind::Other;
    return ReportParamKind::None;
}

// The old list is cleared first, so without an environment or a definition type the form falls
// back on built-in layouts and not on definitions loaded earlier.
void TqelReportForm::LoadStoredDefinitions()
{
    stored_.clear();
    if (auto* env = CurrentReportEnvironment(); env && !DefinitionType.empty())
        stored_ = env->LoadDefinitions(DefinitionType);
}

void TqelReportForm::LoadOwnerAndPictures()
{
    auto* env = CurrentReportEnvironment();
    if (!env) return;
    FillOwnerFirmDataSet(owner_, env->OwnerFirm());
    FillPicturesDataSet(pictures_, env->Logo(), env->Pictures());
}

// Lists the offered reports and selects the first. The type is stored in the item's user data and
// serves as the key for SelectReport, so the shown caption may be anything.
void TqelReportForm::FillTree()
{
    // With signals on, setCurrentItem would reach the tree's handler, which also calls
    // ShowSelectedReport. The first report is therefore selected by a direct call below.
    QSignalBlocker block(tree_);
    tree_->clear();
    QTreeWidgetItem* first = nullptr;
    for (TQelReport* r : OfferedReports()) {
        auto* item = new QTreeWidgetItem(tree_);
        item->setText(0, QString::fromStdString(r->Caption.empty() ? r->ReportType : r->Caption));
        item->setData(0, Qt::UserRole, QString::fromStdString(r->ReportType));
        if (!first) first = item;
    }
    if (first) {
        tree_->setCurrentItem(first);
        SelectReport(first->data(0, Qt::UserRole).toString().toStdString());
    } else {
        current_ = nullptr;
    }
}

// Switches to an offered report: takes the previous report's condition page out, puts the new one
// in, and refreshes the SQL page and the actions. Returns false, with nothing changed, when the
// type is not offered. Selecting the current report again is allowed, as the checks on parent and
// tab index prevent a second insertion.
bool TqelReportForm::SelectReport(const std::string& reportType)
{
    for (TQelReport* r : OfferedReports()) {
        if (r->ReportType != reportType) continue;
        if (current_ && current_->ConditionTab && current_ != r) {
            QWidget* page = current_->ConditionTab;
            const int i = conditions_->indexOf(page);
            if (i >= 0) conditions_->removeTab(i);
            // Out of the tabs (or of the standard page) the page stays a
            // child of the form: hidden, it cannot lie over its controls.
            if (page->parentWidget() == generalPage_) {
                generalPage_->layout()->removeWidget(page);
                page->setParent(this);
            }
            page->hide();
        }
        current_ = r;
        // A kind's own page titled as the standard one, with the standard
        // page shown, goes onto it: one tab of that title, not two.
        const int general = conditions_->indexOf(generalPage_);
        const bool onGeneral = r->ConditionTab && r->StandardVisible &&
                               r->ConditionTab->windowTitle() == conditions_->tabText(general);
        if (onGeneral && r->ConditionTab->parentWidget() != generalPage_) {
            auto* layout = static_cast<QVBoxLayout*>(generalPage_->layout());
            // The last layout entry is the stretch that pushes everything up, so the page goes
            // just before it. With the label and the stretch (count 2) it is inserted at 1.
            layout->insertWidget(layout->count() - 1, r->ConditionTab);
            r->ConditionTab->show();
        } else if (!onGeneral && r->ConditionTab && conditions_->indexOf(r->ConditionTab) < 0) {
            conditions_->addTab(r->ConditionTab, r->ConditionTab->windowTitle());
        }
        conditions_->setTabVisible(general, r->StandardVisible);
        ShowSqlPage(*r);
        // A kind without the standard page shows its own: the hidden
        // standard tab must not stay the current one.
        if (!r->StandardVisible && r->ConditionTab && conditions_->indexOf(r->ConditionTab) >= 0)
            conditions_->setCurrentWidget(r->ConditionTab);
        // The pages belong to the previous report; dropping them keeps the preview and the click
        // lookup from using them under the new one.
        prepared_ = {};
        if (r->OnSelect) r->OnSelect(*r);
        if (installed_) RefreshActions();
        return true;
    }
    return false;
}

// Adds, updates or removes the SQL tab for the given report. Both the report and the parameter
// kind must allow it; StartReport relies on the tab being present before it asks for parameters.
void TqelReportForm::ShowSqlPage(const TQelReport& report)
{
    const bool wanted = report.SqlVisible && SqlConditionsAllowed(paramKind_);
    const int at = conditions_->indexOf(sqlPage_);
    if (!wanted) {
        if (at >= 0) {
            conditions_->removeTab(at);
            sqlPage_->setParent(this);
            sqlPage_->hide();
        }
        return;
    }
    auto* env = CurrentReportEnvironment();
    // Store, right and kind are set again on each selection, also when the tab is already there,
    // because the next report may use another list kind.
    sqlPage_->SetStore(env ? env->SqlConditions() : nullptr);
    sqlPage_->RefreshRight();
    // Conditions are kept per list kind: one of another kind does not apply.
    sqlPage_->SetKind(report.SqlType.empty() ? report.ReportType : report.SqlType);
    if (at < 0)
        conditions_->addTab(sqlPage_, sqlPage_->windowTitle());
}

// Picks the layout for the current report, which must be set, and gives it to the engine. A stored
// definition goes before the built-in one, and one for the exact extra key before one for all
// keys. With key 7 and stored keys 0, 5, 7, key 0 is noted, 5 skipped and 7 taken.
void TqelReportForm::ChooseLayout()
{
    currentStored_.reset();
    candidate_.reset();
    const StoredReportDefinition* best = nullptr;
    const std::int64_t wanted = current_->ExtraKey ? extraKey_ : 0;
    for (const auto& d : stored_) {
        if (d.SubType != current_->ReportType) continue;
        if (d.ExtraKey == wanted) { best = &d; break; }
        if (d.ExtraKey == 0 && !best) best = &d;   // a definition for all keys
    }
    if (best) {
        // Remembered before parsing, so that a damaged definition can still be opened and repaired
        // in the editor. currentStored_ is set only once parsing has succeeded.
        candidate_ = *best;
        try {
            engine_.SetLayout(TQelReportLayout::Parse(best->Definition));
            currentStored_ = *best;
            // Values set for an earlier run are dropped here, so StartReport has to set its
            // variables after this call.
            engine_.ClearVariables();
            return;
        } catch (const Error& e) {
            InfoMessage("Zapamiętana definicja raportu \"" + (best->Name.empty() ? current_->ReportType : best->Name) +
                        "\" jest uszkodzona; drukowanie według definicji wbudowanej." + kMessageLineBreak + e.what());
        }
    }
    const std::string builtIn = current_->BuiltInLayoutText();
    if (Trim(builtIn).empty())
        throw Error("Brak definicji raportu " + current_->ReportType);
    engine_.SetLayout(TQelReportLayout::Parse(builtIn));
    engine_.ClearVariables();
}

// Registers the datasets under the names layouts use for them. The engine keeps plain pointers, so
// the datasets must live as long as it may read them; a main dataset without a name is known as
// "Dane".
void TqelReportForm::AddReportDataSets()
{
    engine_.ClearDataSets();
    engine_.AddDataSet("Właściciel", &owner_);
    engine_.AddDataSet("Rysunki", &pictures_);
    if (current_->MainDataSet)
        engine_.AddDataSet(current_->MainDataSet->Name.empty() ? "Dane" : current_->MainDataSet->Name, current_->MainDataSet);
}

// Brings the form, engine and data to the point where Prepare can run. Mode 1 opens a divided run,
// mode 2 moves to its next part, and any other value starts an ordinary report.
void TqelReportForm::StartReport(int mode)
{
    if (!current_) throw Error("Nie wybrano raportu");
    // Emptied on each start, so that texts left by an earlier run do not reach this one; the
    // handlers called below can fill them again.
    WarunekZakresu.clear();
    WarunekOkresu.clear();
    WarunekInny.clear();
    UpdateFormState();
    ChooseLayout();
    AddReportDataSets();
    // The condition's parameters are asked before the list is read.
    if (current_->SqlVisible && SqlConditionsAllowed(paramKind_) && conditions_->indexOf(sqlPage_) >= 0 &&
        !sqlPage_->EnsureParams())
        throw SilentAbort();
    switch (mode) {
    case 1:
        if (current_->OnStartDividePDF) current_->OnStartDividePDF(*current_);
        break;
    case 2:
        if (current_->OnNextDividePDF) current_->OnNextDividePDF(*current_);
        break;
    default:
        current_->BeginReport();
        break;
    }
    // Checked after the handlers, since they are the ones that can open or fill the list. A report
    // without a main dataset is not checked.
    if (current_->MainDataSet && (!current_->MainDataSet->Active() || current_->MainDataSet->IsEmpty()))
        throw Error("Brak danych do drukowania");
    if (current_->SqlVisible && SqlConditionsAllowed(paramKind_)) {
        SetReportVariable("Sql", Variant(SqlTekst));
        SetReportVariable("SqlNazwa", Variant(SqlNazwa));
        SetReportVariable("SqlOpis", Variant(SqlOpis));
        SetReportVariable("SqlParametry", Variant(SqlParametry));
    }
    // Set after the handlers, which may have changed these texts; set earlier, the report would
    // show them empty.
    SetReportVariable("WarunekZakresu", Variant(WarunekZakresu));
    SetReportVariable("WarunekOkresu", Variant(WarunekOkresu));
    SetReportVariable("WarunekInny", Variant(WarunekInny));
    std::string program, author;
    if (auto* env = CurrentReportEnvironment()) {
        program = env->ProgramName();
        author = env->UserName();
    }
    SetReportVariable("WarunekProgram", Variant(program));
    SetReportVariable("WarunekAutor", Variant(author));
    // The dash appears only between two non-empty parts: "P" and "A" give "P - A", while "P" with
    // no author gives "P".
    SetReportVariable("WarunekProgramIAutor", Variant(program.empty() || author.empty() ? program + author : program + " - " + author));
    // The carrier's fields come last, so a field named like one of the variables above replaces
    // its value.
    if (current_->Carrier)
        for (int i = 0; i < current_->Carrier->FieldCount(); ++i) {
            auto& f = current_->Carrier->Field(i);
            SetReportVariable(f.Name(), f.Value());
        }
}

// Names the layout does not declare are silently skipped, so one common set of variables can be
// offered to every layout.
void TqelReportForm::SetReportVariable(const std::string& name, const Variant& value)
{
    if (engine_.Layout().DeclaresVariable(name))
        engine_.SetVariable(name, value);
}

const TQelPreparedReport& TqelReportForm::RunReport()
{
    if (!CanPrint()) throw Error("Brak uprawnień do drukowania raportu");
    // Cleared before the start: if StartReport throws, no pages of an earlier run remain to be
    // shown or printed. The returned reference holds until prepared_ is next replaced.
    prepared_ = {};
    StartReport(0);
    prepared_ = engine_.Prepare();
    if (status_) status_->setText(QString("Stron: %1").arg(prepared_.PageCount()));
    return prepared_;
}

// Turns a click in the preview into the tag of the report object under it. It finds the page sheet
// hit, converts the point to millimetres and asks the prepared report; the result is empty outside
// the sheets or where no tagged object lies.
std::string TqelReportForm::PreviewTagAt(const QPoint& viewportPos) const
{
    const auto* view = preview_->findChild<QGraphicsView*>();
    if (!view || !view->scene() || prepared_.PageCount() == 0) return {};
    // The pages in reading order, whatever the view mode.
    QList<QGraphicsItem*> pages = view->scene()->items();
    // Top-level items are the sheets; items with a parent are parts of them and would spoil the
    // numbering. After the sort the position in the list equals the page index in prepared_.
    pages.erase(std::remove_if(pages.begin(), pages.end(), [](const QGraphicsItem* i) { return i->parentItem() != nullptr; }),
                pages.end());
    std::sort(pages.begin(), pages.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
        const QPointF pa = a->scenePos(), pb = b->scenePos();
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    const QPointF scenePoint = view->mapToScene(viewportPos);
    for (int page = 0; page < static_cast<int>(pages.size()) && page < prepared_.PageCount(); ++page) {
        const QGraphicsItem* item = pages[page];
        // A page's bounds hold the paper from (0, 0) with an equal shadow border round it.
        const QRectF bounds = item->boundingRect();
        // bounds.left() is negative, so adding it twice takes off the border on both sides. Bounds
        // from -25 with width 850 give paper 800 wide; on a 210 mm page a click at 400 is then 105
        // mm.
        const QSizeF paper(bounds.width() + 2 * bounds.left(), bounds.height() + 2 * bounds.top());
        if (paper.width() <= 0 || paper.height() <= 0) continue;
        const QPointF local = item->mapFromScene(scenePoint);
        if (!QRectF(QPointF(0, 0), paper).contains(local)) continue;
        return prepared_.TagAt(page, local.x() / paper.width() * prepared_.PageWidth,
                               local.y() / paper.height() * prepared_.PageHeight);
    }
    return {};
}

bool TqelReportForm::eventFilter(QObject* watched, QEvent* event)
{
    // Reacts to a left button release on the preview's viewport when a handler is set. The event
    // is still passed on below, so the view's own mouse handling keeps working, and handler errors
    // are shown here because they must not leave Qt's event delivery.
    if (event->type() == QEvent::MouseButtonRelease && OnPreviewClick) {
        const auto* view = preview_->findChild<QGraphicsView*>();
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (view && watched == view->viewport() && mouse->button() == Qt::LeftButton) {
            const std::string tag = PreviewTagAt(mouse->position().toPoint());
            if (!tag.empty()) {
                try {
                    OnPreviewClick(*this, tag);
                } catch (const std::exception& e) {
                    ShowActionError(e);
                }
            }
        }
    }
    return TqelForm::eventFilter(watched, event);
}

// The report runs first, because updatePreview makes the widget ask for painting and that request
// draws whatever prepared_ holds.
void TqelReportForm::ShowPreview()
{
    RunReport();
    preview_->updatePreview();
    AfterShowReport();
}

void TqelReportForm::PrintReport(QPrinter& printer)
{
    RunReport();
    prepared_.Print(printer);
    // Reached only if the report was run and printed without an exception.
    if (current_->AfterPrint) current_->AfterPrint(*current_);
}

void TqelReportForm::ExportPdf(const std::string& fileName)
{
    RunReport();
    prepared_.ExportPdf(fileName, current_->Caption);
    if (current_->AfterPrint) current_->AfterPrint(*current_);
}

std::string TqelReportForm::NewWorkingPdf() const
{
    // Printouts hold patient data: the file goes to the private working folder.
    return NowyPlikRoboczy("P");
}

// Does the steps of RunReport itself, because BeforeMail has to come after the variables are set
// and before the pages are laid out. The working file is removed on success and on failure, so
// SendMail must be done with it when it returns.
void TqelReportForm::MailReport()
{
    if (!CanPrint()) throw Error("Brak uprawnień do drukowania raportu");
    StartReport(0);
    BeforeMail();
    prepared_ = engine_.Prepare();
    const std::string file = NewWorkingPdf();
    try {
        prepared_.ExportPdf(file, current_ ? current_->Caption : std::string());
        SendMail(file);
    } catch (...) {
        QFile::remove(QString::fromStdString(file));
        throw;
    }
    QFile::remove(QString::fromStdString(file));
}

// Sends a divided report part by part. StartReport(1) opens the run; then each round asks
// OnEOFDividePDF for the end and the next file name, prepares that part, exports it and sends it.
// The stop flag ends the loop normally, so AfterGroupMail runs then too.
void TqelReportForm::GroupMailReport()
{
    if (!CanPrint()) throw Error("Brak uprawnień do drukowania raportu");
    // The run lets pending events through between parts: a second start
    // (or the form's other actions) must not run inside it.
    if (groupMail_) return;
    groupMail_ = true;
    StopRequested = false;
    std::vector<TQelAction*> wylaczone;
    // The stop action is left out on purpose of this list, as it must work during the run. Only
    // actions that were enabled are noted, so the ones disabled before stay disabled afterwards.
    for (TQelAction* a : {actPodglad, actDrukuj, actPDF, actMail, actGroupMail, actDoDokumentow, actDefinicja})
        if (a && a->isEnabled()) {
            a->setEnabled(false);
            wylaczone.push_back(a);
        }
    // Its destructor enables the noted actions again on every way out of the method, exceptions
    // included.
    struct Przywrocenie {
        std::vector<TQelAction*>& akcje;
        ~Przywrocenie()
        {
            for (TQelAction* a : akcje) a->setEnabled(true);
        }
    } przywrocenie{wylaczone};
    try {
        StartReport(1);
        BeforeMail();
        while (true) {
            QCoreApplication::processEvents();   // lets the stop button through
            if (StopRequested) break;
            std::string name;
            // Without the handler there is no way to tell the parts apart, so the run ends at
            // once. At the end of the data the name is not looked at; before it, a blank name is
            // an error.
            if (!current_->OnEOFDividePDF || current_->OnEOFDividePDF(*current_, name)) break;
            if (Trim(name).empty()) throw Error("Brak nazwy pliku PDF");
            StartReport(2);
            prepared_ = engine_.Prepare();
            prepared_.ExportPdf(name, current_->Caption);
            SendMail(name);
        }
    } catch (...) {
        try {
            AfterGroupMail();
        } catch (...) {
            // The first failure is the one to show.
        }
        groupMail_ = false;
        throw;
    }
    try {
        AfterGroupMail();
    } catch (...) {
        groupMail_ = false;
        throw;
    }
    groupMail_ = false;
}

// Prepares the report as a PDF, opens it and stores it among the documents. Errors are shown here
// and do not reach the caller; a silent abort ends without a message.
void TqelReportForm::actDoDokumentowExecute()
{
    if (!ObslugaDokumentow || !RaportDoDokumentow) return;
    std::string file;
    try {
        RunReport();
        file = NewWorkingPdf();
        prepared_.ExportPdf(file, current_->Caption);
        ShowPdf(file);
        StoreInDocuments(file);
        AfterStoreInDocuments();
    } catch (const SilentAbort&) {
        // file stays empty until the working name is made, so a failure in RunReport leaves
        // nothing to remove. After success the file is kept, unlike in MailReport.
        if (!file.empty()) QFile::remove(QString::fromStdString(file));
    } catch (const std::exception& e) {
        if (!file.empty()) QFile::remove(QString::fromStdString(file));
        ErrorMessage(e.what());
    }
}

void TqelReportForm::StoreInDocuments(const std::string& pdfFile)
{
    // Without the documents module this does nothing. The folder type is set first, as it is
    // passed separately from the file.
    if (!dmDokumenty) return;
    dmDokumenty->SetTypTeczek(TypTeczek);
    dmDokumenty->ZapiszPlikJakoDokument(pdfFile, current_ ? current_->Caption : std::string(), OpisTeczki);
}

void TqelReportForm::ShowPdf(const std::string& pdfFile)
{
    OpenPdfFile(pdfFile, false, nullptr);
}

// Checks, stores and reloads a changed layout. ChooseLayout must have run for the current report
// before, as EditDefinition does, because candidate_ decides whether a record is changed or added.
void TqelReportForm::SaveDefinitionText(const std::string& text)
{
    if (!current_) throw Error("Nie wybrano raportu");
    if (!CanSaveDesign()) throw Error("Brak uprawnień do zapamiętywania zmian raportu");
    TQelReportLayout::Parse(text);   // a damaged layout is never stored
    auto* env = CurrentReportEnvironment();
    if (!env) throw Error("Brak połączenia z bazą definicji raportów");
    StoredReportDefinition def;
    const std::int64_t wanted = current_->ExtraKey ? extraKey_ : 0;
    // Only a definition for exactly this key is overwritten. With key 7 and just a definition for
    // all keys found, a new one is made for 7 and the general one stays as it was.
    if (candidate_ && candidate_->ExtraKey == wanted) {
        def = *candidate_;   // also repairs a damaged stored layout in place
    } else {
        def.Type = DefinitionType;
        def.SubType = current_->ReportType;
        def.ExtraKey = wanted;
        def.Name = current_->Caption;
        for (const auto& line : current_->AdditionalData) def.AdditionalData += line + "\n";
    }
    def.Definition = text;
    env->SaveDefinition(def);
    // Reading the definitions back and choosing again makes candidate_ and the engine's layout
    // follow what is now stored.
    LoadStoredDefinitions();
    ChooseLayout();
}

void TqelReportForm::EditDefinition()
{
    if (!current_) throw Error("Nie wybrano raportu");
    if (!CanChangeDesign()) throw Error("Brak uprawnień do zmiany projektu raportu");
    // Refreshes candidate_ for the current report, so the editor gets the stored text, even a
    // damaged one, and falls back on the built-in layout when nothing is stored.
    ChooseLayout();
    const std::string text = candidate_ ? candidate_->Definition : current_->BuiltInLayoutText();
    QDialog dlg(this);
    dlg.setWindowTitle(QString::fromStdString("Definicja raportu " + current_->ReportType));
    auto* layout = new QVBoxLayout(&dlg);
    auto* editor = new QPlainTextEdit(&dlg);
    editor->setPlainText(QString::fromStdString(text));
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(editor);
    auto* buttons = new QDialogButtonBox(&dlg);
    auto* save = buttons->addButton(QStringLiteral("Zapisz"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    save->setEnabled(CanSaveDesign());
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    // The dialog closes only after a successful save; on an error the message is shown and the
    // typed text stays in the editor. The captured locals outlive the handler because exec blocks
    // until the dialog ends.
    connect(save, &QPushButton::clicked, &dlg, [&]() {
        try {
            SaveDefinitionText(editor->toPlainText().toStdString());
            dlg.accept();
        } catch (const Error& e) {
            ErrorMessage(e.what());
        }
    });
    dlg.resize(800, 600);
    dlg.exec();
}

}  // namespace qel
