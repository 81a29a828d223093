/*
 * Turns a JSON report definition and open datasets into pages of positioned items, then paints
 * them to a painter, a PDF or a printer. Parse checks the definition first, and the engine relies
 * on those checks, above all that no band is taller than the room on a page. After the layout,
 * datasets and variables are set, Prepare places the bands, moving the shared y_ down the page and
 * expanding bracketed expressions as it goes. The prepared report holds finished text, images and
 * bar shapes in millimetres, so painting needs neither the engine nor the datasets.
 */
#include "QelReportEngine.h"
#include "QelText.h"

#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelRtfMemo.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <nlohmann/json.hpp>
#include <zint.h>

#include <cctype>
#include <cmath>
#include <cstdio>

namespace qel {

namespace {

using json = nlohmann::json;

// Stands for the page count until the last page is known.
const QString kPagesMark = QStringLiteral("\x01PAGES\x01");

// Puts the same prefix before each layout error, so the user sees that the definition is at fault
// and not the data. As it never returns, the if/else chains below can end in a call to it without
// leaving a value unset.
[[noreturn]] void LayoutFault(const std::string& what)
{
    throw Error("Uszkodzona definicja raportu: " + what);
}

// A missing key and an explicit null both give the default, but a value of another type is
// refused: "12" in quotes is an error, not the number 12. Str and Bool keep the same rule.
double Num(const json& j, const char* key, double def)
{
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return def;
    if (!it->is_number())
        LayoutFault(std::string("\"") + key + "\" nie jest liczbą");
    return it->get<double>();
}

std::string Str(const json& j, const char* key, const std::string& def = {})
{
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return def;
    if (!it->is_string())
        LayoutFault(std::string("\"") + key + "\" nie jest tekstem");
    return it->get<std::string>();
}

bool Bool(const json& j, const char* key, bool def)
{
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return def;
    if (!it->is_boolean())
        LayoutFault(std::string("\"") + key + "\" nie jest wartością logiczną");
    return it->get<bool>();
}

// Starts from a copy of base and replaces just the keys that are given, so an object that says
// only "bold": true keeps the family and size of the report font. The size must be positive
// because PaintPage hands it to QFont as a point size.
ReportFont ReadFont(const json& j, const ReportFont& base)
{
    ReportFont f = base;
    if (!j.is_object())
        LayoutFault("\"font\" nie jest obiektem");
    f.Family = Str(j, "family", f.Family);
    f.Size = Num(j, "size", f.Size);
    f.Bold = Bool(j, "bold", f.Bold);
    f.Italic = Bool(j, "italic", f.Italic);
    f.Underline = Bool(j, "underline", f.Underline);
    if (f.Size <= 0)
        LayoutFault("rozmiar czcionki musi być dodatni");
    return f;
}

// Reads the keys of all kinds whatever the object is; those that do not concern its kind are left
// unused when it is placed and painted. An unknown type or alignment stops the parse instead of
// falling back to a default.
ReportObject ReadObject(const json& j, const ReportFont& baseFont)
{
    if (!j.is_object())
        LayoutFault("obiekt pasma nie jest obiektem");
    ReportObject o;
    const std::string type = Str(j, "type", "text");
    if (type == "text") o.Kind = ReportObjectKind::Text;
    else if (type == "line") o.Kind = ReportObjectKind::Line;
    else if (type == "box") o.Kind = ReportObjectKind::Box;
    else if (type == "picture") o.Kind = ReportObjectKind::Picture;
    else if (type == "barcode") o.Kind = ReportObjectKind::Barcode;
    else if (type == "rtf") o.Kind = ReportObjectKind::Rtf;
    else LayoutFault("nieznany rodzaj obiektu \"" + type + "\"");
    o.X = Num(j, "x", 0);
    o.Y = Num(j, "y", 0);
    o.Width = Num(j, "width", 0);
    o.Height = Num(j, "height", 0);
    // The end of a line defaults to its start, so a horizontal rule needs no y2: x 10, y 5 and x2
    // 190 give an end at (190, 5).
    o.X2 = Num(j, "x2", o.X);
    o.Y2 = Num(j, "y2", o.Y);
    // One field carries the content of each kind under a different key: an expression for pictures
    // and rtf, the encoded data for barcodes, plain text otherwise. PlaceBand interprets it by
    // Kind.
    o.Text = Str(j, o.Kind == ReportObjectKind::Picture || o.Kind == ReportObjectKind::Rtf ? "source"
                    : o.Kind == ReportObjectKind::Barcode                                  ? "data"
                                                                                            : "text");
    o.Format = Str(j, "format");
    o.Font = baseFont;
    if (auto it = j.find("font"); it != j.end()) {
        o.Font = ReadFont(*it, baseFont);
        // Font is already merged with the base font, so it cannot show whether the object named
        // one itself; this flag keeps that fact.
        o.FontGiven = true;
    }
    const std::string align = Str(j, "align", "left");
    if (align == "left") o.Align = ReportAlign::Left;
    else if (align == "center") o.Align = ReportAlign::Center;
    else if (align == "right") o.Align = ReportAlign::Right;
    else LayoutFault("nieznane wyrównanie \"" + align + "\"");
    const std::string valign = Str(j, "valign", "top");
    if (valign == "top") o.VAlign = ReportVAlign::Top;
    else if (valign == "middle") o.VAlign = ReportVAlign::Middle;
    else if (valign == "bottom") o.VAlign = ReportVAlign::Bottom;
    else LayoutFault("nieznane wyrównanie pionowe \"" + valign + "\"");
    o.Wrap = Bool(j, "wrap", false);
    o.Frame = Bool(j, "frame", false);
    o.Pen = Num(j, "pen", 0.2);
    o.Fill = Str(j, "fill");
    // Checked while parsing, since PlaceBand converts the name to a QColor without testing it. An
    // empty name means no fill.
    if (!o.Fill.empty() && !QColor::isValidColorName(QString::fromStdString(o.Fill)))
        LayoutFault("błędny kolor \"" + o.Fill + "\"");
    o.KeepAspect = Bool(j, "keepAspect", true);
    o.BarcodeKind = Str(j, "kind", "code128");
    o.BarcodeSize = static_cast<int>(Num(j, "size", 0));
    // PlaceBand passes the size to zint for Data Matrix symbols only; 0 leaves the choice of size
    // to zint.
    if (o.BarcodeSize < 0 || o.BarcodeSize > 48) LayoutFault("błędny rozmiar symbolu kodu");
    o.BarcodeQuietZone = Bool(j, "quietZone", false);
    o.PrintWhen = Str(j, "printWhen");
    o.Tag = Str(j, "tag");
    // Lines are exempt because they are drawn between two points and do not use width and height.
    if (o.Kind != ReportObjectKind::Line && (o.Width < 0 || o.Height < 0))
        LayoutFault("ujemny rozmiar obiektu");
    return o;
}

// A missing or null band comes back with Present unset, and PlaceBand then skips it, so callers
// need no test of their own. The height is taken as given and is not compared with the extent of
// the objects in the band.
ReportBand ReadBand(const json& parent, const char* key, const ReportFont& font)
{
    ReportBand band;
    auto it = parent.find(key);
    if (it == parent.end() || it->is_null())
        return band;
    if (!it->is_object())
        LayoutFault(std::string("pasmo \"") + key + "\" nie jest obiektem");
    band.Present = true;
    band.Height = Num(*it, "height", 0);
    if (auto w = it->find("printWhen"); w != it->end() && w->is_string())
        band.PrintWhen = w->get<std::string>();
    // Used by NewPage for the page header: with 2, the header first appears on the second page.
    band.FromPage = static_cast<int>(Num(*it, "fromPage", 1));
    if (band.Height < 0)
        LayoutFault(std::string("ujemna wysokość pasma \"") + key + "\"");
    if (auto objs = it->find("objects"); objs != it->end()) {
        if (!objs->is_array())
            LayoutFault(std::string("\"objects\" pasma \"") + key + "\" nie jest listą");
        for (const auto& o : *objs)
            band.Objects.push_back(ReadObject(o, font));
    }
    return band;
}

// Splits at semicolons and commas, drops spaces wherever they stand and leaves out empty names:
// "A; B,,C" gives A, B and C.
std::vector<std::string> SplitNames(const std::string& text)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == ';' || c == ',') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else if (c != ' ') {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// data band itself plus its dataset, groups, detail and sub-reports.
void ReadMasterData(ReportMasterData& m, const json& parent, const char* key, const ReportFont& font)
{
    const json& md = parent.at(key);
    if (!md.is_object()) LayoutFault(std::string("pasmo \"") + key + "\" nie jest obiektem");
    m.Present = true;
    m.DataSet = Str(md, "dataset");
    if (m.DataSet.empty()) LayoutFault(std::string("pasmo \"") + key + "\" bez zbioru danych");
    // Reads the same JSON object a second time, now for the height, condition and objects, which
    // lie beside the dataset and the groups.
    m.Band = ReadBand(parent, key, font);
    m.BeforeRecord = Str(md, "beforeRecord");
    if (auto gs = md.find("groups"); gs != md.end()) {
        if (!gs->is_array()) LayoutFault("\"groups\" nie jest listą");
        for (const auto& g : *gs) {
            if (!g.is_object()) LayoutFault("grupa nie jest obiektem");
            ReportGroup group;
            group.Condition = Str(g, "condition");
            if (group.Condition.empty()) LayoutFault("grupa bez warunku (\"condition\")");
            group.Header = ReadBand(g, "header", font);
            group.Footer = ReadBand(g, "footer", font);
            group.NewPage = Bool(g, "newPage", false);
            group.HideWhenEmpty = Str(g, "hideWhenEmpty");
            m.Groups.push_back(std::move(group));
        }
    }
    if (auto d = md.find("detail"); d != md.end()) {
        if (!d->is_object()) LayoutFault("pasmo \"detail\" nie jest obiektem");
        auto& det = m.Detail;
        det.Present = true;
        det.DataSet = Str(*d, "dataset");
        if (det.DataSet.empty()) LayoutFault("pasmo \"detail\" bez zbioru danych");
        det.MasterFields = SplitNames(Str(*d, "masterFields"));
        det.DetailFields = SplitNames(Str(*d, "detailFields"));
        // The two lists must be equally long. "A;B" against "C" stops the parse, while "A;;B"
        // against "C;D" passes, since SplitNames has dropped the empty name.
        if (det.MasterFields.size() != det.DetailFields.size())
            LayoutFault("różna liczba pól \"masterFields\" i \"detailFields\"");
        det.Band = ReadBand(md, "detail", font);
    }
    if (auto subs = md.find("subReports"); subs != md.end()) {
        if (!subs->is_array()) LayoutFault("\"subReports\" nie jest listą");
        for (const auto& sj : *subs) {
            if (!sj.is_object()) LayoutFault("podraport nie jest obiektem");
            ReportSubReport sub;
            sub.Name = Str(sj, "name");
            if (sub.Name.empty()) LayoutFault("podraport bez nazwy (\"name\")");
            // ReadMasterData and ReadBand look a band up by key in its parent, but a sub-report is
            // an element of an array. Wrapping it in an object under its own name gives them that
            // key, and error messages then quote the sub-report's name.
            json holder = json::object();
            holder[sub.Name] = sj;
            // The recursion gives a sub-report its own groups, detail and further sub-reports, all
            // read under the same rules as the main data band.
            ReadMasterData(sub.Data, holder, sub.Name.c_str(), font);
            sub.Header = ReadBand(sj, "header", font);
            sub.PrintEmpty = Bool(sj, "printEmpty", false);
            sub.NewPage = Bool(sj, "newPage", false);
            sub.Footer = ReadBand(sj, "footer", font);
            m.SubReports.push_back(std::move(sub));
        }
    }
}

// Walks the data band, its detail, groups and sub-reports at every depth. EnsureRoom starts one
// new page and does not measure again, so a band taller than room would run into the footer even
// on an empty page.
void CheckBandHeights(const ReportMasterData& m, double room)
{
    for (const ReportBand* b : {&m.Band, &m.Detail.Band})
        if (b->Height > room) LayoutFault("pasmo wyższe niż strona");
    for (const auto& g : m.Groups)
        if (g.Header.Height > room || g.Footer.Height > room) LayoutFault("pasmo wyższe niż strona");
    for (const auto& sub : m.SubReports) {
        if (sub.Header.Height > room || sub.Footer.Height > room) LayoutFault("pasmo wyższe niż strona");
        CheckBandHeights(sub.Data, room);
    }
}

// Strips blanks and tabs but keeps line breaks. Text made of nothing else gives an empty string.
std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Puts a space wherever the number of digits still to come is a multiple of three. For "1234567"
// that is before the 2 and before the 5, giving "1 234 567". The input must be digits alone, as a
// sign would be counted as a digit.
std::string GroupThousands(const std::string& digits)
{
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ' ';
        out += digits[static_cast<std::size_t>(i)];
    }
    return out;
}

std::string Pad2(int v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

Variant VariantFromJson(const json& j)
{
    if (j.is_boolean()) return Variant(j.get<bool>());
    // Integers are tested before is_number, which is true for them too; in the other order they
    // would all become floating point. Null, arrays and objects end as a null Variant.
    if (j.is_number_integer()) return Variant(j.get<std::int64_t>());
    if (j.is_number()) return Variant(j.get<double>());
    if (j.is_string()) return Variant(j.get<std::string>());
    return Variant();
}

// Splits "F('a', 'b')" arguments: quoted texts or bare words.
std::vector<std::string> SplitArguments(const std::string& text)
{
    std::vector<std::string> out;
    std::string cur;
    // quoted is true between apostrophes. any remembers that the current argument had a quoted
    // part, so its blanks are kept and an empty '' still counts as an argument.
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\'') {
                // A doubled apostrophe inside quotes stands for one, so 'it''s' yields it's; a
                // single one closes the quoted part.
                if (i + 1 < text.size() && text[i + 1] == '\'') { cur += '\''; ++i; }
                else quoted = false;
            } else {
                cur += c;
            }
        } else if (c == '\'') {
            if (!any) cur = Trim(cur);   // blanks before an opening apostrophe
            quoted = true; any = true;
        } else if (c == ',') {
            out.push_back(any ? cur : Trim(cur));
            cur.clear(); any = false;
        } else if (!(any && (c == ' ' || c == '\t'))) {
            cur += c;
        }
    }
    // Empty input gives no arguments, but once a comma has been seen the last argument is added
    // even when blank: "a," gives "a" and an empty text.
    if (!Trim(cur).empty() || any || !out.empty())
        out.push_back(any ? cur : Trim(cur));
    return out;
}

}  // namespace

// The first matching form wins: n or f followed by a digit, then a pattern containing yyyy, then
// d, dt or t. Any other format, the empty one included, falls through to AsString. Null prints as
// nothing under every format, so a missing value never looks like a zero.
std::string FormatReportValue(const Variant& value, const std::string& format)
{
    if (value.IsNull())
        return {};
    if (format.size() >= 2 && (format[0] == 'n' || format[0] == 'f') && std::isdigit(static_cast<unsigned char>(format[1]))) {
        const int decimals = std::atoi(format.c_str() + 1);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, value.AsFloat());
        std::string s = buf;
        // The sign is taken off so that GroupThousands sees digits only. With n2, 1234567.891 is
        // first printed as "1234567.89", then split at the point and joined as "1 234 567,89"; f2
        // gives "1234567,89".
        bool negative = !s.empty() && s[0] == '-';
        if (negative) s.erase(0, 1);
        std::string whole = s, frac;
        if (auto dot = s.find('.'); dot != std::string::npos) {
            whole = s.substr(0, dot);
            frac = s.substr(dot + 1);
        }
        // The test works on the rounded digits: -0.004 with n2 has become 0.00 and loses its sign,
        // while -0.006 has become 0.01 and keeps it.
        if (negative && whole.find_first_not_of('0') == std::string::npos && frac.find_first_not_of('0') == std::string::npos)
            negative = false;   // no "-0,00"
        if (format[0] == 'n') whole = GroupThousands(whole);
        return (negative ? "-" : "") + whole + (frac.empty() ? "" : "," + frac);
    }
    if (format.find("yyyy") != std::string::npos)
        return FormatDateTime(format, value.AsDateTime());
    if (format == "d" || format == "dt" || format == "t") {
        const TDateTime dt = value.AsDateTime();
        int y, m, d, h, n, sec, ms;
        DecodeDate(dt, y, m, d);
        DecodeTime(dt, h, n, sec, ms);
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", y, m, d);
        const std::string time = Pad2(h) + ":" + Pad2(n);
        if (format == "d") return date;
        if (format == "t") return time;
        return std::string(date) + " " + time;
    }
    return value.AsString();
}

bool TQelReportLayout::DeclaresVariable(const std::string& name) const
{
    for (const auto& v : Variables)
        if (UpperCase(v.first) == UpperCase(name)) return true;
    return false;
}

// The order matters: the report font is read before the bands, because their objects start from
// it, and heights are checked at the end, when the page, margins, header and footer are all known.
TQelReportLayout TQelReportLayout::Parse(const std::string& text)
{
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        LayoutFault(e.what());
    }
    if (!j.is_object())
        LayoutFault("definicja nie jest obiektem");
    TQelReportLayout l;
    try {
        l.Name = Str(j, "name");
        if (auto it = j.find("font"); it != j.end())
            l.Font = ReadFont(*it, l.Font);
        if (auto p = j.find("page"); p != j.end()) {
            if (!p->is_object()) LayoutFault("\"page\" nie jest obiektem");
            const std::string size = Str(*p, "size", "A4");
            if (size == "A4") { l.PageWidth = 210; l.PageHeight = 297; }
            else if (size == "A5") { l.PageWidth = 148; l.PageHeight = 210; }
            else if (size == "A3") { l.PageWidth = 297; l.PageHeight = 420; }
            else if (size != "custom") LayoutFault("nieznany rozmiar strony \"" + size + "\"");
            // An explicit width or height overrides the named size, and the landscape swap comes
            // after both. A4 with landscape ends as 297 by 210, and a custom page 100 wide and 50
            // high becomes 50 by 100 under landscape.
            l.PageWidth = Num(*p, "width", l.PageWidth);
            l.PageHeight = Num(*p, "height", l.PageHeight);
            const std::string orientation = Str(*p, "orientation", "portrait");
            if (orientation == "landscape") std::swap(l.PageWidth, l.PageHeight);
            else if (orientation != "portrait") LayoutFault("nieznana orientacja \"" + orientation + "\"");
            if (auto m = p->find("margins"); m != p->end()) {
                if (!m->is_array() || m->size() != 4)
                    LayoutFault("\"margins\" musi mieć cztery liczby (lewy, górny, prawy, dolny)");
                for (const auto& v : *m)
                    if (!v.is_number()) LayoutFault("\"margins\" musi mieć cztery liczby (lewy, górny, prawy, dolny)");
                // Margins are read after the swap and do not turn with the page: the first number
                // is the left edge of the page as it is printed, in either orientation.
                l.MarginLeft = (*m)[0].get<double>();
                l.MarginTop = (*m)[1].get<double>();
                l.MarginRight = (*m)[2].get<double>();
                l.MarginBottom = (*m)[3].get<double>();
            }
        }
        if (l.PageWidth <= l.MarginLeft + l.MarginRight || l.PageHeight <= l.MarginTop + l.MarginBottom)
            LayoutFault("marginesy nie mieszczą się na stronie");
        if (auto v = j.find("variables"); v != j.end()) {
            if (!v->is_object()) LayoutFault("\"variables\" nie jest obiektem");
            for (auto it = v->begin(); it != v->end(); ++it)
                l.Variables.emplace_back(it.key(), VariantFromJson(it.value()));
        }
        if (auto d = j.find("datasets"); d != j.end()) {
            if (!d->is_array()) LayoutFault("\"datasets\" nie jest listą");
            for (const auto& n : *d) {
                if (!n.is_string()) LayoutFault("\"datasets\" musi być listą nazw");
                // The names are only recorded here; Prepare compares them with the datasets that
                // were added.
                l.DataSets.push_back(n.get<std::string>());
            }
        }
        auto bands = j.find("bands");
        if (bands == j.end() || !bands->is_object())
            LayoutFault("brak pasm (\"bands\")");
        l.Title = ReadBand(*bands, "title", l.Font);
        l.PageHeader = ReadBand(*bands, "pageHeader", l.Font);
        l.PageFooter = ReadBand(*bands, "pageFooter", l.Font);
        l.LastPageFooter = ReadBand(*bands, "lastPageFooter", l.Font);
        // Both footers start at the same height on the page, the one reserved for the ordinary
        // footer, so a taller last footer would reach into the bottom margin. The small tolerance
        // absorbs rounding in the decimal heights.
        if (l.LastPageFooter.Present && l.LastPageFooter.Height > l.PageFooter.Height + 1e-9)
            LayoutFault("stopka ostatniej strony wyższa niż stopka strony");
        l.Summary = ReadBand(*bands, "summary", l.Font);
        if (auto md = bands->find("masterData"); md != bands->end())
            ReadMasterData(l.MasterData, *bands, "masterData", l.Font);
    } catch (const json::exception& e) {
        LayoutFault(e.what());
    }
    // What is left for the other bands on each page. A page of 297 with margins of 10 and 10, a
    // header of 20 and a footer of 15 leaves 242. If header and footer leave less than nothing,
    // even a band of height 0 fails the check.
    const double room = l.PageHeight - l.MarginTop - l.MarginBottom - l.PageHeader.Height - l.PageFooter.Height;
    for (const ReportBand* b : {&l.Title, &l.Summary})
        if (b->Height > room) LayoutFault("pasmo wyższe niż strona");
    CheckBandHeights(l.MasterData, room);
    return l;
}

// ---------------------------------------------------------------- engine

void TQelReportEngine::SetLayout(TQelReportLayout layout)
{
    layout_ = std::move(layout);
}

// Names are stored in upper case, so lookups ignore case, and adding a name again replaces the
// earlier entry. Only the pointer is kept, so the dataset must stay alive until Prepare has
// finished.
void TQelReportEngine::AddDataSet(const std::string& name, TQelClientDataSet* dataSet)
{
    dataSets_[UpperCase(name)] = dataSet;
}

TQelClientDataSet* TQelReportEngine::FindDataSet(const std::string& name) const
{
    auto it = dataSets_.find(UpperCase(name));
    return it == dataSets_.end() ? nullptr : it->second;
}

void TQelReportEngine::SetVariable(const std::string& name, const Variant& value)
{
    variables_[UpperCase(name)] = value;
}

bool TQelReportEngine::HasVariable(const std::string& name) const
{
    return variables_.count(UpperCase(name)) > 0 || layout_.DeclaresVariable(name);
}

// A value given through SetVariable wins over the default in the layout. An unknown name gives
// null, the same as a variable set to null, which is why ValueOf asks HasVariable first.
Variant TQelReportEngine::Variable(const std::string& name) const
{
    if (auto it = variables_.find(UpperCase(name)); it != variables_.end())
        return it->second;
    for (const auto& v : layout_.Variables)
        if (UpperCase(v.first) == UpperCase(name)) return v.second;
    return Variant();
}

// Tries a dataset field, then the variables, then OnGetValue, and throws when none of them knows
// the name. A dotted name whose dataset is unknown goes on to the later steps, but an unknown
// field of a known dataset is an error at once. An empty or closed dataset yields null, which
// prints as blank.
Variant TQelReportEngine::ValueOf(const std::string& name)
{
    if (auto dot = name.find('.'); dot != std::string::npos) {
        const std::string dsName = name.substr(0, dot);
        const std::string field = name.substr(dot + 1);
        if (auto* ds = FindDataSet(dsName)) {
            auto* f = ds->FindField(field);
            if (!f) throw Error("Nieznane pole raportu: " + name);
            if (ds->IsEmpty() || !ds->Active()) return Variant();
            return f->Value();
        }
    }
    if (HasVariable(name))
        return Variable(name);
    Variant v;
    bool handled = false;
    if (OnGetValue) OnGetValue(name, v, handled);
    if (handled) return v;
    throw Error("Nieznana zmienna raportu: " + name);
}

std::string TQelReportEngine::Evaluate(const std::string& expression, const std::string& format)
{
    std::string expr = Trim(expression);
    std::string fmt = format;
    // A format after the bar replaces the one of the object: "KWOTA|n2" becomes KWOTA with n2.
    // When the expression contains an apostrophe it is not split, as the bar may belong to a
    // quoted argument.
    if (auto bar = expr.rfind('|'); bar != std::string::npos && expr.find('\'') == std::string::npos) {
        fmt = Trim(expr.substr(bar + 1));
        expr = Trim(expr.substr(0, bar));
    }
    const std::string up = UpperCase(expr);
    // Built-in words are tested before datasets and variables, so a variable named PAGE is not
    // reachable in brackets. Pages are appended as they are started, hence the count so far is the
    // number of the current page.
    if (up == "PAGE") return std::to_string(out_ ? out_->PageCount() : 0);
    if (up == "PAGES") return kPagesMark.toStdString();
    if (up == "LINE") return std::to_string(line_);
    if (up == "DATE") return FormatReportValue(Variant::FromDateTime(Today()), fmt.empty() ? "d" : fmt);
    const auto open = expr.find('(');
    if (open != std::string::npos && !expr.empty() && expr.back() == ')') {
        const std::string fn = UpperCase(Trim(expr.substr(0, open)));
        const std::string inner = expr.substr(open + 1, expr.size() - open - 2);
        if (fn == "SUM" || fn == "COUNT") {
            // Only totals that CollectAggregates registered can be printed. The function and the
            // argument are compared in upper case, the form in which they were stored.
            for (const auto& a : aggregates_)
                if (a.Function == fn && a.Argument == UpperCase(Trim(inner))) {
                    // aggregateLevel_ must be set before the band is placed, as it picks the
                    // running total to print. With two groups there are three levels, 0 to 2, and
                    // std::min keeps a larger value on the last one.
                    const double v = a.Levels[std::min(aggregateLevel_, a.Levels.size() - 1)];
                    if (fn == "COUNT") return FormatReportValue(Variant(static_cast<std::int64_t>(v)), fmt);
                    return FormatReportValue(Variant(v), fmt);
                }
            throw Error("Suma poza stopką grupy lub podsumowaniem: " + expr);
        }
        if (OnFunction) {
            // The callback gets the function name as written, not in upper case, and its text is
            // returned without applying fmt. An empty result means it does not know the function,
            // which leads to the error below.
            if (auto r = OnFunction(Trim(expr.substr(0, open)), SplitArguments(inner)))
                return *r;
        }
        throw Error("Nieznana funkcja raportu: " + expr);
    }
    return FormatReportValue(ValueOf(expr), fmt);
}

// Replaces each bracketed expression by its value and copies the rest. On page 2, "Strona [PAGE] z
// [PAGES]" gives "Strona 2 z " followed by the mark that Prepare later replaces. An opening
// bracket without a closing one is kept as plain text. Brackets do not nest: the first closing one
// ends the expression.
std::string TQelReportEngine::Expand(const std::string& text, const std::string& defaultFormat)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto open = text.find('[', pos);
        if (open == std::string::npos) {
            out.append(text, pos, std::string::npos);
            break;
        }
        const auto close = text.find(']', open + 1);
        if (close == std::string::npos) {
            out.append(text, pos, std::string::npos);
            break;
        }
        out.append(text, pos, open - pos);
        out += Evaluate(text.substr(open + 1, close - open - 1), defaultFormat);
        pos = close + 1;
    }
    return out;
}

// Finds the SUM and COUNT expressions of a band before any record is read, since a footer is
// printed after the records it totals. "[SUM(Poz.KWOTA)|n2]" is registered as SUM with the
// argument POZ.KWOTA; the format is dropped because it only matters when printing.
void TQelReportEngine::CollectAggregates(const ReportBand& band)
{
    for (const auto& o : band.Objects) {
        const std::string& t = o.Text;
        std::size_t pos = 0;
        while ((pos = t.find('[', pos)) != std::string::npos) {
            const auto close = t.find(']', pos);
            if (close == std::string::npos) break;
            std::string expr = Trim(t.substr(pos + 1, close - pos - 1));
            if (auto bar = expr.rfind('|'); bar != std::string::npos) expr = Trim(expr.substr(0, bar));
            const auto open = expr.find('(');
            if (open != std::string::npos && expr.back() == ')') {
                const std::string fn = UpperCase(Trim(expr.substr(0, open)));
                const std::string arg = UpperCase(Trim(expr.substr(open + 1, expr.size() - open - 2)));
                if (fn == "SUM" || fn == "COUNT") {
                    bool known = false;
                    for (const auto& a : aggregates_) known = known || (a.Function == fn && a.Argument == arg);
                    // The same function and argument are kept once, so several footers showing one
                    // sum share its totals and a record is not added to duplicates.
                    if (!known) {
                        Aggregate a;
                        a.Function = fn;
                        a.Argument = arg;
                        a.Levels.assign(aggregateDepth_, 0.0);
                        aggregates_.push_back(std::move(a));
                    }
                }
            }
            pos = close + 1;
        }
    }
}

// Adds the current record to all levels at once: COUNT adds 1, SUM the value of its argument. Each
// level then differs only in when it was last cleared, so this must run once for each record that
// is to be totalled.
void TQelReportEngine::Accumulate()
{
    for (auto& a : aggregates_) {
        double v = 1;
        if (a.Function == "SUM") v = ValueOf(a.Argument).AsFloat();
        for (auto& level : a.Levels) level += v;
    }
}

// Clears one level and leaves the others running, so that a group can start again from zero while
// the wider totals go on. A level beyond the range is ignored.
void TQelReportEngine::ResetAggregates(std::size_t level)
{
    for (auto& a : aggregates_)
        if (level < a.Levels.size()) a.Levels[level] = 0;
}

// Fixes the band's objects at the current y_ on the last page and evaluates their expressions at
// that moment, so the datasets must already stand on the right record. It does not break pages
// itself; callers secure the space with EnsureRoom. Only the objects' conditions are tested here,
// while BandShown answers for the band's own.
void TQelReportEngine::PlaceBand(const ReportBand& band)
{
    if (!band.Present) return;
    auto& page = out_->Pages.back();
    const double left = layout_.MarginLeft;
    for (const auto& o : band.Objects) {
        if (!o.PrintWhen.empty() && !ConditionHolds(o.PrintWhen)) continue;
        PreparedItem it;
        it.Kind = o.Kind;
        it.Font = o.Font;
        it.Align = o.Align;
        it.VAlign = o.VAlign;
        it.Wrap = o.Wrap;
        it.Frame = o.Frame;
        it.Pen = o.Pen;
        it.KeepAspect = o.KeepAspect;
        if (!o.Fill.empty()) it.Fill = QColor(QString::fromStdString(o.Fill));
        it.Tag = o.Tag.empty() ? std::string() : Expand(o.Tag);
        if (o.Kind == ReportObjectKind::Line) {
            // The rectangle is built from the two end points, so its width or height is negative
            // when the line runs left or up. PaintPage takes the same points back from its
            // corners.
            it.Rect = QRectF(QPointF(left + o.X, y_ + o.Y), QPointF(left + o.X2, y_ + o.Y2));
        } else {
            it.Rect = QRectF(left + o.X, y_ + o.Y, o.Width, o.Height);
        }
        switch (o.Kind) {
        case ReportObjectKind::Text:
            it.Text = QString::fromStdString(Expand(o.Text, o.Format));
            break;
        case ReportObjectKind::Picture: {
            std::string expr = Trim(o.Text);
            // The source may be written with or without brackets. It goes to ValueOf and not to
            // Expand, because the raw bytes of the image are needed, not formatted text.
            if (expr.size() >= 2 && expr.front() == '[' && expr.back() == ']') expr = expr.substr(1, expr.size() - 2);
            const Variant v = expr.empty() ? Variant() : ValueOf(expr);
            if (!v.IsNull()) {
                const std::string bytes = v.AsString();
                // Bytes that Qt cannot decode give a null image, which PaintPage skips, just as
                // for a null value.
                it.Picture = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
            }
            break;
        }
        case ReportObjectKind::Rtf: {
            std::string expr = Trim(o.Text);
            if (expr.size() >= 2 && expr.front() == '[' && expr.back() == ']') expr = expr.substr(1, expr.size() - 2);
            const Variant v = expr.empty() ? Variant() : ValueOf(expr);
            it.Text = v.IsNull() ? QString() : RtfMemoHtml(v.AsString());
            break;
        }
        case ReportObjectKind::Barcode: {
            const std::string data = Expand(o.Text);
            // Without data there is nothing to encode; the item is still added, with no bars.
            if (data.empty()) break;
            zint_symbol* sym = ZBarcode_Create();
            const std::string kind = o.BarcodeKind;
            if (kind == "code128") sym->symbology = BARCODE_CODE128;
            else if (kind == "ean13") sym->symbology = BARCODE_EANX;
            else if (kind == "code39") sym->symbology = BARCODE_CODE39;
            else if (kind == "qr") sym->symbology = BARCODE_QRCODE;
            else if (kind == "datamatrix") sym->symbology = BARCODE_DATAMATRIX;
            else if (kind == "pdf417") sym->symbology = BARCODE_PDF417;
            else if (kind == "itf") sym->symbology = BARCODE_C25INTER;
            else {
                ZBarcode_Delete(sym);
                throw Error("Nieznany rodzaj kodu kreskowego: " + kind);
            }
            sym->input_mode = UNICODE_MODE;
            sym->show_hrt = 0;
            if (sym->symbology == BARCODE_DATAMATRIX) {
                sym->option_2 = o.BarcodeSize;
                // With no size given zint chooses one from the amount of data, and this option
                // limits the choice to square symbols.
                if (o.BarcodeSize == 0) sym->option_3 = DM_SQUARE;
            }
            sym->output_options |= o.BarcodeQuietZone ? BARCODE_QUIET_ZONES : BARCODE_NO_QUIET_ZONES;
            const int rc = ZBarcode_Encode_and_Buffer_Vector(sym, reinterpret_cast<const unsigned char*>(data.data()),
                                                              static_cast<int>(data.size()), 0);
            // Zint reports warnings with codes below ZINT_ERROR, and those symbols are still
            // printed. The message is copied before the symbol is deleted because errtxt is part
            // of it.
            if (rc >= ZINT_ERROR) {
                const std::string why = sym->errtxt;
                ZBarcode_Delete(sym);
                throw Error("Błędne dane kodu kreskowego \"" + data + "\": " + why);
            }
            if (sym->vector && sym->vector->width > 0 && sym->vector->height > 0) {
                // Bars are stored as fractions of the symbol, which lets PaintPage stretch them to
                // the object's rectangle. In a symbol 200 wide, a bar at 20 with width 4 becomes
                // 0.1 and 0.02; in an object 50 mm wide it starts 5 mm from the left and is 1 mm
                // wide.
                const double w = sym->vector->width, h = sym->vector->height;
                for (auto* r = sym->vector->rectangles; r; r = r->next)
                    it.Bars.emplace_back(r->x / w, r->y / h, r->width / w, r->height / h);
            }
            ZBarcode_Delete(sym);
            break;
        }
        default:
            break;
        }
        page.Items.push_back(std::move(it));
    }
    // Moves on by the declared height, even when objects were left out by their conditions or
    // reach below the band.
    y_ += band.Height;
}

// The page is appended before its header is placed, so PAGE in the header already gives the new
// number. inPageBand_ is set while a page header or footer is being placed and cleared afterwards.
void TQelReportEngine::NewPage()
{
    out_->Pages.emplace_back();
    y_ = layout_.MarginTop;
    inPageBand_ = true;
    if (static_cast<int>(out_->Pages.size()) >= layout_.PageHeader.FromPage)
        PlaceBand(layout_.PageHeader);
    else
        y_ += layout_.PageHeader.Height;   // the room stays the same on every page
    inPageBand_ = false;
}

bool TQelReportEngine::BandShown(const ReportBand& band)
{
    return ConditionHolds(band.PrintWhen);
}

// An empty condition holds. Otherwise the first comparison operator outside brackets divides the
// text, both sides are expanded, and the results are compared. A condition without an operator
// holds when it expands to something other than an empty text or "0".
bool TQelReportEngine::ConditionHolds(const std::string& condition)
{
    const std::string cond = Trim(condition);
    if (cond.empty()) return true;
    // The operator outside the expressions in brackets.
    static const char* const ops[] = {">=", "<=", "<>", ">", "<", "="};
    int depth = 0;
    for (std::size_t i = 0; i < cond.size(); ++i) {
        if (cond[i] == '[') ++depth;
        else if (cond[i] == ']') --depth;
        // Operators inside brackets belong to the expression there, so "[F(A>1)] = 5" is divided
        // at the equals sign.
        if (depth != 0) continue;
        // The two-character operators come first in the list; otherwise ">=" would match as ">"
        // and leave "=" at the start of the right side.
        for (const char* op : ops) {
            const std::string o = op;
            if (cond.compare(i, o.size(), o) != 0) continue;
            const std::string a = Trim(Expand(cond.substr(0, i))), b = Trim(Expand(cond.substr(i + o.size())));
            // The comparison is numeric only when both sides are numbers to their last character;
            // std::stod alone would accept "12 szt". So 9 is less than 10, while as text "9" would
            // come after "10". An empty side makes std::stod throw and leads to the text
            // comparison.
            bool numbers = !a.empty() && !b.empty();
            double x = 0, y = 0;
            try {
                std::size_t n = 0;
                x = std::stod(a, &n);
                numbers = numbers && n == a.size();
                y = std::stod(b, &n);
                numbers = numbers && n == b.size();
            } catch (...) {
                numbers = false;
            }
            const int c = numbers ? (x < y ? -1 : x > y ? 1 : 0) : a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
            if (o == ">=") return c >= 0;
            if (o == "<=") return c <= 0;
            if (o == "<>") return c != 0;
            if (o == ">") return c > 0;
            if (o == "<") return c < 0;
            return c == 0;
        }
    }
    const std::string v = Trim(Expand(cond));
    return !v.empty() && v != "0";
}

void TQelReportEngine::FinishPage(bool last)
{
    // Without a footer of its own the last page gets the ordinary one.
    const ReportBand& footer = last && layout_.LastPageFooter.Present ? layout_.LastPageFooter : layout_.PageFooter;
    if (!footer.Present) return;
    const double keep = y_;
    // The footer has a fixed place: on a page of 297 with a bottom margin of 10 and a footer of 15
    // it starts at 272. y_ is moved only for the placing and then restored.
    y_ = layout_.PageHeight - layout_.MarginBottom - layout_.PageFooter.Height;
    inPageBand_ = true;
    PlaceBand(footer);
    inPageBand_ = false;
    y_ = keep;
}

// Closes the page and opens another when the band would pass the top of the footer. With that
// limit at 272 and y_ at 268, a band of 4 still fits and one of 5 moves to the next page. The
// tolerance keeps rounding in the added heights from breaking a page that is exactly full.
void TQelReportEngine::EnsureRoom(double height)
{
    const double limit = layout_.PageHeight - layout_.MarginBottom - layout_.PageFooter.Height;
    if (y_ + height > limit + 1e-9) {
        FinishPage();
        NewPage();
    }
}

TQelPreparedReport TQelReportEngine::Prepare()
{
    TQelPreparedReport report;
    report.PageWidth = layout_.PageWidth;
    report.PageHeight = layout_.PageHeight;
    // Evaluate and the placing methods reach the report through out_, a pointer to this local
    // object, so it is only good during Prepare; reset clears it at the end.
    out_ = &report;
    aggregates_.clear();
    const auto& md = layout_.MasterData;
    // One level for each group and one more, which the summary prints as level 0. The depth has to
    // be set before CollectAggregates, which sizes the totals by it.
    aggregateDepth_ = md.Groups.size() + 1;
    for (const auto& g : md.Groups) CollectAggregates(g.Footer);
    CollectAggregates(layout_.Summary);
    aggregateLevel_ = 0;

    struct Reset {
        TQelReportEngine* e;
        ~Reset() { e->out_ = nullptr; }
    } reset{this};

    // A declared dataset the form did not give would print as blanks.
    for (const auto& name : layout_.DataSets)
        if (!FindDataSet(name)) throw Error("Brak zbioru danych raportu: " + name);
    // A page must exist before any band is placed, since PlaceBand writes to the last one.
    NewPage();
    EnsureRoom(layout_.Title.Height);
    PlaceBand(layout_.Title);

    if (md.Present) RunData(md, true);
    // Selects the level for the summary again, as aggregateLevel_ is shared state and decides
    // which totals SUM and COUNT print.
    aggregateLevel_ = 0;
    EnsureRoom(layout_.Summary.Height);
    PlaceBand(layout_.Summary);
    FinishPage(true);

    // The total is known only now, so the marks left by PAGES are replaced in the texts already
    // placed. The space for the text was fixed earlier and does not change.
    const QString total = QString::number(report.PageCount());
    for (auto& p : report.Pages)
        for (auto& it : p.Items)
            if (it.Text.contains(kPagesMark)) it.Text.replace(kPagesMark, total);
    return report;
}

// ---------------------------------------------------------------- painting

void TQelPreparedReport::PaintPage(QPainter& painter, int page, double k) const
{
    // k is the number of device units in a millimetre, and stored rectangles are multiplied by it.
    // A page outside the range paints nothing.
    if (page < 0 || page >= PageCount()) return;
    auto mm = [k](const QRectF& r) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); };
    for (const auto& it : Pages[static_cast<std::size_t>(page)].Items) {
        const QRectF r = mm(it.Rect);
        QPen pen(Qt::black);
        // A thin pen at a low resolution would fall below one device unit; the minimum keeps the
        // line visible.
        pen.setWidthF(std::max(it.Pen * k, 1.0));
        switch (it.Kind) {
        case ReportObjectKind::Text: {
            QFont f(QString::fromStdString(it.Font.Family));
            // The size is in points, which Qt converts by the resolution of the device, so it is
            // not multiplied by k.
            f.setPointSizeF(it.Font.Size);
            f.setBold(it.Font.Bold);
            f.setItalic(it.Font.Italic);
            f.setUnderline(it.Font.Underline);
            painter.setFont(f);
            painter.setPen(Qt::black);
            if (it.Fill.isValid()) painter.fillRect(r, it.Fill);
            int flags = it.Wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
            flags |= it.Align == ReportAlign::Left ? Qt::AlignLeft : it.Align == ReportAlign::Center ? Qt::AlignHCenter : Qt::AlignRight;
            flags |= it.VAlign == ReportVAlign::Top ? Qt::AlignTop : it.VAlign == ReportVAlign::Middle ? Qt::AlignVCenter : Qt::AlignBottom;
            // The clip cuts text that does not fit its rectangle. It is lifted before the frame is
            // drawn, because half of the pen's width lies outside the rectangle and would be cut
            // off.
            painter.save();
            painter.setClipRect(r);
            painter.drawText(r, flags, it.Text);
            painter.restore();
            if (it.Frame) {
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
            }
            break;
        }
        case ReportObjectKind::Line:
            painter.setPen(pen);
            // Uses the corners of the unscaled rectangle, which are the line's two end points even
            // when its width or height is negative.
            painter.drawLine(QPointF(it.Rect.left() * k, it.Rect.top() * k), QPointF(it.Rect.right() * k, it.Rect.bottom() * k));
            break;
        case ReportObjectKind::Box:
            painter.setPen(pen);
            painter.setBrush(it.Fill.isValid() ? QBrush(it.Fill) : QBrush(Qt::NoBrush));
            painter.drawRect(r);
            painter.setBrush(Qt::NoBrush);
            break;
        case ReportObjectKind::Picture:
            if (!it.Picture.isNull()) {
                QRectF target = r;
                if (it.KeepAspect) {
                    // Fits the whole image into the rectangle and keeps it at the top left: 400 by
                    // 200 pixels in a square of 100 units is drawn as 100 by 50. Small images are
                    // enlarged in the same way.
                    QSizeF s = QSizeF(it.Picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
                    target = QRectF(r.topLeft(), s);
                }
                painter.drawImage(target, it.Picture);
            }
            break;
        case ReportObjectKind::Rtf:
            PaintRtfMemo(painter, it.Text, it.Font, r);
            break;
        case ReportObjectKind::Barcode:
            for (const auto& b : it.Bars)
                painter.fillRect(QRectF(r.x() + b.x() * r.width(), r.y() + b.y() * r.height(), b.width() * r.width(), b.height() * r.height()),
                                 Qt::black);
            break;
        }
    }
}

void TQelPreparedReport::ExportPdf(const std::string& fileName, const std::string& title) const
{
    // Built in memory, then the file is replaced whole (a link at the name is not followed).
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    writer.setTitle(QString::fromStdString(title));
    // The page margins are zero because item positions already include those of the layout.
    // PageWidth and PageHeight are already swapped for landscape, so Portrait keeps them from
    // being turned again.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(PageWidth, PageHeight), QPageSize::Millimeter),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer))
        throw Error("Nie można utworzyć pliku PDF " + fileName);
    // At 300 dots per inch this is about 11.81 units in a millimetre, so a width of 210 mm comes
    // to about 2480 units.
    const double k = writer.resolution() / 25.4;
    for (int i = 0; i < PageCount(); ++i) {
        // Starting the painter already opens the first page, so a new one is requested only from
        // the second on.
        if (i > 0) writer.newPage();
        PaintPage(painter, i, k);
    }
    // The PDF is completed when painting ends, so the buffer must not be read before this call.
    painter.end();
    WriteFileBytes(fileName, buffer.data().toStdString());
}

void TQelPreparedReport::Print(QPrinter& printer) const
{
    // Places the origin at the corner of the paper and not of the printable area, as item
    // positions are measured from the paper's edge.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(PageWidth, PageHeight), QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error("Nie można rozpocząć drukowania");
    const double k = printer.resolution() / 25.4;
    for (int i = 0; i < PageCount(); ++i) {
        if (i > 0) printer.newPage();
        PaintPage(painter, i, k);
    }
    painter.end();
}

// Takes a point in millimetres on the page and searches the items from the last painted back, so
// of overlapping items the one on top answers. Items without a tag are passed over and do not hide
// a tagged one beneath. The rectangle is normalized because a line may have a negative width or
// height.
std::string TQelPreparedReport::TagAt(int page, double x, double y) const
{
    if (page < 0 || page >= PageCount()) return {};
    const auto& items = Pages[static_cast<std::size_t>(page)].Items;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (!it->Tag.empty() && it->Rect.normalized().contains(x, y)) return it->Tag;
    return {};
}

}  // namespace qel
