#include "QelGridExport.h"

#include "QelControlLinks.h"
#include "QelDBGrid.h"
#include "QelErrors.h"

#include <zip.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace qel {
namespace {

std::string XmlEscape(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // Control characters other than tab and line breaks are not XML.
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string NumberText(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string ColumnName(std::size_t index)
{
    std::string name;
    std::size_t n = index + 1;
    while (n > 0) {
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
        n = (n - 1) / 26;
    }
    return name;
}

// A zip written entry by entry; the first entry may be stored uncompressed.
class ZipWriter {
public:
    explicit ZipWriter(const std::string& fileName)
    {
        int error = 0;
        zip_ = zip_open(fileName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!zip_) throw Error("Nie można utworzyć pliku " + fileName);
    }
    ~ZipWriter()
    {
        if (zip_) zip_discard(zip_);
    }
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    void Add(const std::string& name, std::string content, bool stored = false)
    {
        contents_.push_back(std::move(content));
        const std::string& data = contents_.back();
        zip_source_t* source = zip_source_buffer(zip_, data.data(), data.size(), 0);
        if (!source) throw Error("Błąd zapisu pliku eksportu");
        zip_int64_t index = zip_file_add(zip_, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            throw Error("Błąd zapisu pliku eksportu");
        }
        if (stored) zip_set_file_compression(zip_, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }

    void Close()
    {
        if (zip_close(zip_) != 0) throw Error("Błąd zapisu pliku eksportu");
        zip_ = nullptr;
    }

private:
    zip_t* zip_ = nullptr;
    std::vector<std::string> contents_;  // the buffers live until the close
};

bool EndsWith(const std::string& s, const std::string& tail)
{
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}

} // namespace

bool CanExportGrid() { return ControlUserHasRight("ADMINISTRACYJNE", "EXPORTGRIDA", "YES"); }

GridExportTable GridExportData(const TQelGridModel& model)
{
    GridExportTable table;
    std::vector<int> columns;
    for (std::size_t c = 0; c < model.Columns().size(); ++c) {
        if (!model.Columns()[c].Visible) continue;
        columns.push_back(static_cast<int>(c));
        table.Headers.push_back(model.headerData(static_cast<int>(c), Qt::Horizontal).toString().toStdString());
    }
    int rows = model.rowCount();
    table.Rows.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        std::vector<GridExportCell> row;
        for (int c : columns) {
            GridExportCell cell;
            cell.Text = model.DisplayText(r, c);
            const Variant& v = model.Value(r, c);
            auto kind = v.Kind();
            if (kind == VariantKind::Integer || kind == VariantKind::Float || kind == VariantKind::Decimal) {
                cell.Numeric = true;
                cell.Number = v.AsFloat();
            }
            row.push_back(std::move(cell));
        }
        table.Rows.push_back(std::move(row));
    }
    return table;
}

std::string GridCsvText(const GridExportTable& table)
{
    auto field = [](const GridExportCell& cell) {
        std::string t = cell.Text;
        if (!cell.Numeric && !t.empty() && (t[0] == '=' || t[0] == '+' || t[0] == '-' || t[0] == '@')) t = "'" + t;
        bool quote = t.find_first_of(";\"\r\n") != std::string::npos || (!t.empty() && (t.front() == ' ' || t.back() == ' '));
        if (!quote) return t;
        std::string q = "\"";
        for (char c : t) q += c == '"' ? std::string("\"\"") : std::string(1, c);
        return q + "\"";
    };
    std::string out = "\xEF\xBB\xBF";
    auto line = [&](const std::vector<GridExportCell>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? ";" : "") + field(cells[i]);
        out += "\r\n";
    };
    std::vector<GridExportCell> header;
    for (const auto& h : table.Headers) header.push_back({h});
    line(header);
    for (const auto& row : table.Rows) line(row);
    return out;
}

void WriteGridCsv(const GridExportTable& table, const std::string& fileName)
{
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) throw Error("Nie można utworzyć pliku " + fileName);
    out << GridCsvText(table);
    if (!out) throw Error("Błąd zapisu pliku " + fileName);
}

void WriteGridXlsx(const GridExportTable& table, const std::string& fileName)
{
    std::ostringstream sheet;
    sheet << R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
          << R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    auto row = [&](std::size_t r, const std::vector<GridExportCell>& cells) {
        sheet << "<row r=\"" << r + 1 << "\">";
        for (std::size_t c = 0; c < cells.size(); ++c) {
            std::string ref = ColumnName(c) + std::to_string(r + 1);
            if (cells[c].Numeric)
                sheet << "<c r=\"" << ref << "\"><v>" << NumberText(cells[c].Number) << "</v></c>";
            else
                sheet << "<c r=\"" << ref << "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" << XmlEscape(cells[c].Text)
                      << "</t></is></c>";
        }
        sheet << "</row>";
    };
    std::vector<GridExportCell> header;
    for (const auto& h : table.Headers) header.push_back({h});
    row(0, header);
    for (std::size_t r = 0; r < table.Rows.size(); ++r) row(r + 1, table.Rows[r]);
    sheet << "</sheetData></worksheet>";

    ZipWriter zip(fileName);
    zip.Add("[Content_Types].xml",
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
            R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
            R"(<Default Extension="xml" ContentType="application/xml"/>)"
            R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
            R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
            R"(</Types>)");
    zip.Add("_rels/.rels",
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
            R"(</Relationships>)");
    zip.Add("xl/workbook.xml",
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
            R"(<sheets><sheet name="Dane" sheetId="1" r:id="rId1"/></sheets></workbook>)");
    zip.Add("xl/_rels/workbook.xml.rels",
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
            R"(</Relationships>)");
    zip.Add("xl/worksheets/sheet1.xml", sheet.str());
    zip.Close();
}

void WriteGridOds(const GridExportTable& table, const std::string& fileName)
{
    std::ostringstream content;
    content << R"(<?xml version="1.0" encoding="UTF-8"?>)"
            << R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
            << R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
            << R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">)"
            << R"(<office:body><office:spreadsheet><table:table table:name="Dane">)";
    auto row = [&](const std::vector<GridExportCell>& cells) {
        content << "<table:table-row>";
        for (const auto& cell : cells) {
            if (cell.Numeric)
                content << "<table:table-cell office:value-type=\"float\" office:value=\"" << NumberText(cell.Number) << "\">";
            else
                content << "<table:table-cell office:value-type=\"string\">";
            content << "<text:p>" << XmlEscape(cell.Text) << "</text:p></table:table-cell>";
        }
        content << "</table:table-row>";
    };
    std::vector<GridExportCell> header;
    for (const auto& h : table.Headers) header.push_back({h});
    row(header);
    for (const auto& r : table.Rows) row(r);
    content << "</table:table></office:spreadsheet></office:body></office:document-content>";

    ZipWriter zip(fileName);
    zip.Add("mimetype", "application/vnd.oasis.opendocument.spreadsheet", true);
    zip.Add("META-INF/manifest.xml",
            R"(<?xml version="1.0" encoding="UTF-8"?>)"
            R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">)"
            R"(<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>)"
            R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>)"
            R"(</manifest:manifest>)");
    zip.Add("content.xml", content.str());
    zip.Close();
}

void ExportGridTable(const GridExportTable& table, const std::string& fileName)
{
    if (!CanExportGrid()) throw Error("Brak uprawnień do eksportu danych z tabel");
    if (EndsWith(fileName, ".xlsx")) WriteGridXlsx(table, fileName);
    else if (EndsWith(fileName, ".ods")) WriteGridOds(table, fileName);
    else WriteGridCsv(table, fileName);
}

} // namespace qel
