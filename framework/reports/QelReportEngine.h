#pragma once
// Our own report engine: a JSON layout (see docs/reports.md) filled from
// client datasets and variables, laid out into pages in millimetres and
// painted with QPainter (printer, PDF, preview).

#include "QelVariant.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPainter;
class QPrinter;

namespace qel {

class TQelClientDataSet;

struct ReportFont {
    std::string Family = "DejaVu Sans";
    double Size = 9;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

enum class ReportObjectKind { Text, Line, Box, Picture, Barcode, Rtf };
enum class ReportAlign { Left, Center, Right };
enum class ReportVAlign { Top, Middle, Bottom };

struct ReportObject {
    ReportObjectKind Kind = ReportObjectKind::Text;
    double X = 0, Y = 0, Width = 0, Height = 0;   // mm inside the band
    double X2 = 0, Y2 = 0;                         // end of a line
    std::string Text;                              // text, picture or rich-text source, barcode data
    std::string Format;                            // default format of the expressions
    ReportFont Font;
    bool FontGiven = false;
    ReportAlign Align = ReportAlign::Left;
    ReportVAlign VAlign = ReportVAlign::Top;
    bool Wrap = false;
    bool Frame = false;
    double Pen = 0.2;                              // mm
    std::string Fill;                              // "#rrggbb" or empty
    bool KeepAspect = true;
    std::string BarcodeKind = "code128";
    // Data Matrix: 0 the smallest square symbol that holds the data, else
    // the symbol size number of the symbology (1 10x10 ... 30 16x48).
    int BarcodeSize = 0;
    // Quiet zone around the symbol; none by default (the layout leaves room).
    bool BarcodeQuietZone = false;
    // The object prints only while this holds; the band's printWhen rules.
    std::string PrintWhen;
    std::string Tag;
};

struct ReportBand {
    bool Present = false;
    double Height = 0;
    std::vector<ReportObject> Objects;
    // "[Zwolnienia.PACJENT] > 0": the band prints only while this holds
    // (operators > < >= <= = <>, numbers compared as numbers); without an
    // operator, while the text is neither empty nor "0". Empty: always.
    std::string PrintWhen;
    // The page header: the first page it is printed on.
    int FromPage = 1;
};

struct ReportGroup {
    std::string Condition;   // expression whose change starts a new group
    ReportBand Header;
    ReportBand Footer;
    bool NewPage = false;        // each group after the first starts a page
    std::string HideWhenEmpty;   // variable: header and footer hidden while it is empty
};

struct ReportDetail {
    bool Present = false;
    std::string DataSet;
    std::vector<std::string> MasterFields;
    std::vector<std::string> DetailFields;
    ReportBand Band;
};

struct ReportSubReport;

struct ReportMasterData {
    bool Present = false;
    std::string DataSet;
    ReportBand Band;
    std::vector<ReportGroup> Groups;   // outermost first
    ReportDetail Detail;
    std::vector<ReportSubReport> SubReports;   // printed after each record, in order
    std::string BeforeRecord;   // script function called before each record
};

// Another dataset printed whole after each master record (its own groups and
// sums); the dataset is usually refilled for that record by the form.
struct ReportSubReport {
    std::string Name;
    ReportBand Header;
    ReportMasterData Data;
    ReportBand Footer;   // sums of the whole sub-report
    bool PrintEmpty = false;   // header and footer printed also without records
    bool NewPage = false;      // starts on a page of its own
};

struct TQelReportLayout {
    std::string Name;
    double PageWidth = 210, PageHeight = 297;           // mm
    double MarginLeft = 10, MarginTop = 10, MarginRight = 10, MarginBottom = 10;
    ReportFont Font;
    std::vector<std::pair<std::string, Variant>> Variables;   // declared, in order
    std::vector<std::string> DataSets;   // the report datasets it names; each must be given
    ReportBand Title, PageHeader, PageFooter, Summary;
    // Printed in place of the page footer on the last page, in its room.
    ReportBand LastPageFooter;
    ReportMasterData MasterData;

    bool DeclaresVariable(const std::string& name) const;

    // Reads a layout; a damaged one raises qel::Error naming the fault.
    static TQelReportLayout Parse(const std::string& json);
};

// One object placed on a prepared page (mm from the page's top-left corner).
struct PreparedItem {
    ReportObjectKind Kind = ReportObjectKind::Text;
    QRectF Rect;
    QString Text;
    ReportFont Font;
    ReportAlign Align = ReportAlign::Left;
    ReportVAlign VAlign = ReportVAlign::Top;
    bool Wrap = false;
    bool Frame = false;
    double Pen = 0.2;
    QColor Fill;
    QImage Picture;
    bool KeepAspect = true;
    std::vector<QRectF> Bars;   // barcode modules in 0..1 of the object's rectangle
    std::string Tag;
};

struct PreparedPage {
    std::vector<PreparedItem> Items;
};

class TQelPreparedReport {
public:
    double PageWidth = 210, PageHeight = 297;
    std::vector<PreparedPage> Pages;

    int PageCount() const { return static_cast<int>(Pages.size()); }
    // Paints one page; `pixelsPerMm` maps the layout to the device.
    void PaintPage(QPainter& painter, int page, double pixelsPerMm) const;
    void ExportPdf(const std::string& fileName, const std::string& title = {}) const;
    void Print(QPrinter& printer) const;
    // The tag of the topmost object at a point of a page (mm), empty when none.
    std::string TagAt(int page, double xMm, double yMm) const;
};

class TQelReportEngine {
public:
    // (name, arguments) → value; nullopt when the function is not known.
    using FunctionHandler = std::function<std::optional<std::string>(const std::string&, const std::vector<std::string>&)>;
    // Last chance for a name no dataset or variable knows.
    using GetValueHandler = std::function<void(const std::string&, Variant&, bool& handled)>;

    void SetLayout(TQelReportLayout layout);
    const TQelReportLayout& Layout() const { return layout_; }

    void AddDataSet(const std::string& name, TQelClientDataSet* dataSet);
    TQelClientDataSet* FindDataSet(const std::string& name) const;
    void ClearDataSets() { dataSets_.clear(); }

    // Every declared variable starts with its layout value; any name may be set.
    void SetVariable(const std::string& name, const Variant& value);
    bool HasVariable(const std::string& name) const;
    Variant Variable(const std::string& name) const;
    void ClearVariables() { variables_.clear(); }

    FunctionHandler OnFunction;
    GetValueHandler OnGetValue;
    // Before each record of the main data (the record is current), before its
    // group headers; the form may refill the sub-reports' datasets here.
    std::function<void(TQelClientDataSet& master)> OnBeforeMasterRecord;
    // Before each sub-report of a master record, by the sub-report's name.
    std::function<void(const std::string& name, TQelClientDataSet& dataSet)> OnBeforeSubReport;

    TQelPreparedReport Prepare();

    // Text of one expression list ("Razem: [Lista.KWOTA|n2]") at the current records.
    std::string Expand(const std::string& text, const std::string& defaultFormat = {});

private:
    struct Aggregate {
        std::string Function;   // SUM, COUNT
        std::string Argument;
        std::vector<double> Levels;   // 0 report, 1.. groups
    };

    std::string Evaluate(const std::string& expression, const std::string& format);
    Variant ValueOf(const std::string& name);
    void PlaceBand(const ReportBand& band);
    bool BandShown(const ReportBand& band);
    bool ConditionHolds(const std::string& condition);
    void NewPage();
    void FinishPage(bool last = false);
    void EnsureRoom(double height);
    void CollectAggregates(const ReportBand& band);
    void Accumulate();
    void ResetAggregates(std::size_t level);
    // The records of one master data (the report's or a sub-report's).
    void RunData(const ReportMasterData& md, bool top);
    void RunSubReport(const ReportSubReport& sub);
    bool GroupBandShown(const ReportGroup& group);

    TQelReportLayout layout_;
    std::map<std::string, TQelClientDataSet*> dataSets_;
    std::map<std::string, Variant> variables_;
    std::vector<Aggregate> aggregates_;   // of the data being printed
    std::size_t aggregateLevel_ = 0;
    std::size_t aggregateDepth_ = 1;      // levels of that data: its groups + 1
    std::size_t line_ = 0;                // [LINE]: the record's number in its data

    TQelPreparedReport* out_ = nullptr;
    double y_ = 0;
    bool inPageBand_ = false;
};

// Number and date formatting of report expressions: "n2" (1 234,50),
// "f2" (1234,50), "d" (2026-12-17), "dt", "t", a date pattern with "yyyy"
// ("dd-mm-yyyy", "dd.mm.yyyy"); other formats give the plain text.
std::string FormatReportValue(const Variant& value, const std::string& format);

// Registers the built-in layouts (":/reports/...") of this static library.
void InitBuiltInReportResources();

}  // namespace qel
