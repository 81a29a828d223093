#pragma once
// Printout form template: a tree of the reports a printout form offers, the
// condition pages beside "Warunki ogólne", a print preview docked in the
// form, printing, PDF export and mailing. The reports' layouts are built in
// (TQelReport::Report) or stored by users in the table Wydruki_FR.

#include "QelForms.h"
#include "QelReportEngine.h"

#include "QelClientDataSet.h"
#include "QelOpenData.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QToolBar;

namespace qel {

class TdmDokumenty;
class SqlConditionStore;
class TQelReportSqlPage;

// One row of Wydruki_FR: TYP the form's definition type, PODTYP the report
// type, KLUCZ_DOD the extra key (0 none), DEFINICJA our JSON layout.
struct StoredReportDefinition {
    std::int64_t Key = 0;
    std::string Type;
    std::string SubType;
    std::int64_t ExtraKey = 0;
    std::string Name;
    std::string Definition;
    std::string AdditionalData;
    bool Default = false;
};

struct ReportPicture {
    std::string Ident;
    std::string Name;
    std::string Bytes;
};

// What the printouts need of the session: stored definitions, the owner
// firm, the pictures and who prints. The program installs it after login.
class ReportEnvironment {
public:
    virtual ~ReportEnvironment() = default;
    // Every stored definition of a form's definition type.
    virtual std::vector<StoredReportDefinition> LoadDefinitions(const std::string& type) = 0;
    // Inserts (Key 0, the new key written back) or updates a definition.
    virtual void SaveDefinition(StoredReportDefinition& definition) = 0;
    // Owner firm fields (names, address, BANK, KONTO ...), in order.
    virtual std::vector<std::pair<std::string, Variant>> OwnerFirm() = 0;
    // Systemu_dane.LOGO (empty when none) and the rows of Rysunki.
    virtual std::string Logo() = 0;
    virtual std::vector<ReportPicture> Pictures() = 0;
    virtual std::string ProgramName() = 0;
    virtual std::string UserName() = 0;
    // The saved SQL conditions the printouts offer on their SQL page; null
    // offers none (a condition can still be typed).
    virtual SqlConditionStore* SqlConditions() { return nullptr; }
};

std::shared_ptr<ReportEnvironment> SetReportEnvironment(std::shared_ptr<ReportEnvironment> environment);
ReportEnvironment* CurrentReportEnvironment();

// "a;b;c" offers a report whose type is one of the items; empty offers all.
bool ReportOffered(const std::string& offeredTypes, const std::string& reportType);

// The owner firm dataset "Właściciel": one record of the given fields.
void FillOwnerFirmDataSet(TQelClientDataSet& dataSet, const std::vector<std::pair<std::string, Variant>>& fields);
// Adds the named fields, empty, that the owner firm dataset lacks (an
// installation without an owner firm prints empty lines).
void EnsureOwnerFirmFields(TQelClientDataSet& dataSet, const std::vector<std::string>& names);
// The pictures dataset "Rysunki": one record, a blob field "Logo" for a
// non-empty logo and one per picture named IDENT_NAZWA (ordered by both);
// with none of them the single field "BrakRysunkow".
void FillPicturesDataSet(TQelClientDataSet& dataSet, const std::string& logo, std::vector<ReportPicture> pictures);

class TqelReportForm;

// Report descriptor: one report a printout form offers.
class TQelReport {
public:
    using Event = std::function<void(TQelReport&)>;

    std::string ReportType;        // three-letter kind code
    std::string Caption;           // shown in the report tree
    std::string Report;            // built-in layout: JSON text or a ":/..." resource
    bool ExtraKey = false;         // stored definitions follow the form's extra key
    QWidget* ConditionTab = nullptr;
    TQelClientDataSet* MainDataSet = nullptr;
    bool StandardVisible = true;
    bool SqlVisible = false;
    std::string SqlType;
    bool DividePDF = false;
    bool GroupMail = false;
    TQelOpenDataObject* Carrier = nullptr;   // its fields become report variables
    std::vector<std::string> AdditionalData;

    Event OnBegin, AfterPrint, OnSelect, OnStartDividePDF, OnNextDividePDF;
    // True at the end; otherwise the file name of the next part.
    std::function<bool(TQelReport&, std::string& fileName)> OnEOFDividePDF;

    void BeginReport() { if (OnBegin) OnBegin(*this); }
    const std::vector<std::string>& GetReportAdditionalData() const { return AdditionalData; }
    std::string BuiltInLayoutText() const;
};

enum class ReportParamKind { None = 0, OpenDataObject = 1, DataSet = 2, Other = 3 };

class TqelReportForm : public TqelForm {
    Q_OBJECT
public:
    explicit TqelReportForm(QWidget* parent = nullptr);
    ~TqelReportForm() override;

    // Reports are added by the printout form, in the order shown.
    TQelReport& AddReport(std::unique_ptr<TQelReport> report);
    const std::vector<std::unique_ptr<TQelReport>>& Reports() const { return reports_; }
    std::vector<TQelReport*> OfferedReports() const;
    bool SelectReport(const std::string& reportType);
    TQelReport* CurrentReport() const { return current_; }

    std::string DefinitionType;    // TYP of the form's stored definitions
    void SetParamDataSet(TQelClientDataSet* dataSet) { paramDataSet_ = dataSet; }
    void SetParamOther(void* object) { paramOther_ = object; }
    ReportParamKind ParamKind() const { return paramKind_; }
    std::int64_t ReportExtraKey() const { return extraKey_; }
    std::string ExtraKeyCaption() const;   // " Raport tylko dla : " + name

    // Virtual hooks, in their fixed order.
    void Install() override;
    using TqelForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;
    virtual bool SqlConditionsAllowed(ReportParamKind kind) { return kind == ReportParamKind::None; }
    virtual std::string MemoFieldData(const std::string& table, const std::string& field) { return {}; }
    virtual std::string MemoFieldDictionary(const std::string& table, const std::string& field,
                                            const std::string& value) { return {}; }
    virtual void ReportGetValue(const std::string& name, Variant& value, bool& handled) {}
    virtual void AfterShowReport() {}
    virtual void ShowSelectedReport() {}
    virtual void AfterStoreInDocuments() {}
    virtual void BeforeMail() {}                       // throws to abort
    virtual void SendMail(const std::string& fileName) {}
    virtual void AfterGroupMail() {}
    // Stores a finished PDF in the documents of the folder opened before:
    // by default as a new document of the subject's folder (kind TypTeczek,
    // made with OpisTeczki when missing) through dmDokumenty, when the
    // program gave one.
    virtual void StoreInDocuments(const std::string& pdfFile);
    // Shows a finished PDF (our viewer).
    virtual void ShowPdf(const std::string& pdfFile);

    // 0 normal, 1 first part of a split export, 2 next part.
    void StartReport(int mode);
    void SetReportVariable(const std::string& name, const Variant& value);
    void ReportVariable(const std::string& name, const Variant& value) { SetReportVariable(name, value); }
    Variant GetReportVariable(const std::string& name) const { return engine_.Variable(name); }
    std::string GetReportType() const { return current_ ? current_->ReportType : std::string(); }
    std::string ReportType() const { return GetReportType(); }

    // The layout the current report prints with: a stored one of its type
    // (and extra key) when present and sound, else the built-in one.
    const TQelReportLayout& CurrentLayout() const { return engine_.Layout(); }
    bool CurrentLayoutIsStored() const { return currentStored_.has_value(); }
    const std::optional<StoredReportDefinition>& CurrentStoredDefinition() const { return currentStored_; }

    // Runs the report (StartReport(0)) and prepares its pages.
    const TQelPreparedReport& RunReport();
    const TQelPreparedReport& Prepared() const { return prepared_; }
    void ShowPreview();
    void PrintReport(QPrinter& printer);
    void ExportPdf(const std::string& fileName);

    void MailReport();
    void GroupMailReport();
    bool GroupMailActive() const { return groupMail_; }
    bool StopRequested = false;

    // "Otwórz (jako pdf) i zapamiętaj w dokumentach".
    bool ObslugaDokumentow = false;
    bool RaportDoDokumentow = false;
    std::string TypTeczek = "M";
    std::string OpisTeczki;
    // The documents carrier: its folders opened for the report's subject.
    TdmDokumenty* dmDokumenty = nullptr;
    void actDoDokumentowExecute();

    // The stored definition editor (design right); saving needs the save right.
    bool CanPrint() const { return GetUserState("SEEK"); }
    bool CanChangeDesign() const { return GetUserState("EDIT"); }
    bool CanSaveDesign() const { return GetUserState("NEW"); }
    // Stores a changed layout of the current report; a damaged one is refused.
    void SaveDefinitionText(const std::string& text);
    void EditDefinition();

    // Report variables of the conditions; the printout sets them in OnBegin.
    std::string WarunekZakresu, WarunekOkresu, WarunekInny;
    // The SQL condition in use (name, description, text, parameters).
    std::string SqlNazwa, SqlOpis, SqlTekst, SqlParametry;

    // Toolbar actions of the template.
    TQelAction* actPodglad = nullptr;
    TQelAction* actDrukuj = nullptr;
    TQelAction* actPDF = nullptr;
    TQelAction* actMail = nullptr;
    TQelAction* actGroupMail = nullptr;
    TQelAction* actStop = nullptr;
    TQelAction* actDoDokumentow = nullptr;
    TQelAction* actDefinicja = nullptr;

    TQelClientDataSet& OwnerDataSet() { return owner_; }
    TQelClientDataSet& PicturesDataSet() { return pictures_; }
    TQelReportEngine& Engine() { return engine_; }
    QPrintPreviewWidget* Preview() const { return preview_; }
    // A click on an object of the preview passes the object's tag text.
    std::function<void(TqelReportForm&, const std::string& tag)> OnPreviewClick;
    // The tag of the object under a point of the preview's page view
    // (viewport coordinates); empty off the pages or objects.
    std::string PreviewTagAt(const QPoint& viewportPos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    static const char* kVariableCategory;   // "WarunkiRaportu"

private:
    ReportParamKind CurrentParamKind() const;
    void CreateActions(QToolBar* bar);
    void RefreshActions();
    void LoadStoredDefinitions();
    void LoadOwnerAndPictures();
    void FillTree();
    void ChooseLayout();
    void AddReportDataSets();
    void ShowSqlPage(const TQelReport& report);
    std::string NewWorkingPdf() const;

    std::vector<std::unique_ptr<TQelReport>> reports_;
    std::vector<StoredReportDefinition> stored_;
    TQelReport* current_ = nullptr;
    std::optional<StoredReportDefinition> currentStored_;
    std::optional<StoredReportDefinition> candidate_;   // the row a save updates, sound or not
    TQelReportEngine engine_;
    TQelPreparedReport prepared_;
    TQelClientDataSet owner_, pictures_;
    std::string offered_;
    std::int64_t extraKey_ = 0;
    std::string extraKeyName_;
    ReportParamKind paramKind_ = ReportParamKind::None;
    TQelClientDataSet* paramDataSet_ = nullptr;
    void* paramOther_ = nullptr;
    bool groupMail_ = false;

    QTreeWidget* tree_ = nullptr;
    QTabWidget* conditions_ = nullptr;
    QWidget* generalPage_ = nullptr;
    TQelReportSqlPage* sqlPage_ = nullptr;
    QLabel* extraKeyLabel_ = nullptr;
    QPrintPreviewWidget* preview_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace qel
