/*
 * Turns the grid's model into a plain table of texts and numbers and writes that table as CSV,
 * XLSX or ODS. GridExportData reads the model once; the writers see only its result, so all three
 * formats carry the same columns and rows. ExportGridTable checks the user's right and picks the
 * writer by the file's ending. Each writer builds the whole document first, CSV and ODS in memory
 * and XLSX in a temporary folder, and hands the bytes to WriteFileBytes last, so an error while
 * building is raised before the user's file is touched.
 */
#include "QelGridExport.h"

#include "QelControlLinks.h"
#include "QelEncoding.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelXmlText.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace qel {
namespace {

std::string XmlCellText(const std::string& s)
{
    return XmlEscape(XmlCharacterData(s));
}

// Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 gives "0.3", where 17
// digits would give 0.30000000000000004.
std::string NumberText(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// A zip built entry by entry in memory; the first entry may be stored uncompressed.
class ZipWriter {
public:
    // Opens an empty archive over a memory buffer that libzip grows. The source is
    // reference-counted: the open archive owns one reference and this object the other, which
    // keeps the bytes readable after zip_close has dropped the archive's.
    ZipWriter()
    {
        zip_error_t error;
        zip_error_init(&error);
        source_ = zip_source_buffer_create(nullptr, 0, 0, &error);
        if (source_) {
            zip_source_keep(source_);  // read back after the close
            zip_ = zip_open_from_source(source_, ZIP_TRUNCATE, &error);
        }
        zip_error_fini(&error);
        if (!zip_) {
            if (source_) {
                zip_source_free(source_);  // the reference the failed open did not take
                // Our own reference is released here too, because the destructor does not run when
                // a constructor throws.
                zip_source_free(source_);
            }
            throw Error("Błąd zapisu pliku eksportu");
        }
    }
    ~ZipWriter()
    {
        // Still set only when Close was not reached or failed; discarding drops the archive
        // without writing it.
        if (zip_) zip_discard(zip_);
        zip_source_free(source_);
    }
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Entries land in the archive in the order of the calls. libzip does not read the content here
    // but in zip_close, hence the text is kept in contents_.
    void Add(const std::string& name, std::string content, bool stored = false)
    {
        contents_.push_back(std::move(content));
        const std::string& data = contents_.back();
        // The last argument 0 leaves the buffer's ownership with contents_; libzip must not free
        // it.
        zip_source_t* source = zip_source_buffer(zip_, data.data(), data.size(), 0);
        if (!source) throw Error("Błąd zapisu pliku eksportu");
        zip_int64_t index = zip_file_add(zip_, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // zip_file_add takes over the source only when it succeeds, so after a failure it is
            // still ours to free.
            zip_source_free(source);
            throw Error("Błąd zapisu pliku eksportu");
        }
        if (stored) zip_set_file_compression(zip_, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }

    // The archive's bytes.
    std::string Close()
    {
        if (zip_close(zip_) != 0) throw Error("Błąd zapisu pliku eksportu");
        // A successful zip_close has freed the archive, and the destructor must not discard it
        // again. After a failed one the pointer stays set and the destructor frees it.
        zip_ = nullptr;
        std::string bytes;
        if (zip_source_open(source_) != 0) throw Error("Błąd zapisu pliku eksportu");
        char buffer[65536];
        for (;;) {
            // A read gives the number of bytes, 0 at the end and a negative value on error.
            const zip_int64_t n = zip_source_read(source_, buffer, sizeof buffer);
            if (n < 0) {
                zip_source_close(source_);
                throw Error("Błąd zapisu pliku eksportu");
            }
            if (n == 0) break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        zip_source_close(source_);
        return bytes;
    }

private:
    zip_source_t* source_ = nullptr;
    zip_t* zip_ = nullptr;
    std::vector<std::string> contents_;  // the buffers live until the close
};

// A folder of our own under the system's temporary folder, removed with its contents.
class PrivateTempFolder {
public:
    PrivateTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qel-export-XXXXXX").string();
        // mkdtemp replaces the X characters in the pattern itself and creates the folder for the
        // current user alone, so the name is known only after the call.
        if (!::mkdtemp(pattern.data())) throw Error("Nie można utworzyć folderu tymczasowego");
        path_ = pattern;
    }
    ~PrivateTempFolder()
    {
        std::error_code ec;
        // The error_code form reports a failed removal in ec instead of throwing, since an
        // exception leaving a destructor would end the program.
        std::filesystem::remove_all(path_, ec);
    }
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The longest text a spreadsheet cell holds, in characters.
constexpr std::size_t kMaxCellText = 32767;

// At most `bytes` bytes of UTF-8 text, not cutting a character.
std::string Utf8Prefix(const std::string& s, std::size_t bytes)
{
    if (s.size() <= bytes) return s;
    while (bytes > 0 && (static_cast<unsigned char>(s[bytes]) & 0xC0) == 0x80) --bytes;
    return s.substr(0, bytes);
}

// Only the text is lowered, so the tail must be given in lower case: "DANE.XLSX" ends with
// ".xlsx".
bool EndsWith(const std::string& s, const std::string& tail)
{
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}

} // namespace

bool CanExportGrid() { return ControlUserHasRight("ADMINISTRACYJNE", "EXPORTGRIDA", "YES"); }

// Headers and cells follow the same list of visible columns, so position i in a row belongs to
// header i. Every cell keeps the text as shown; integer, float and decimal values also carry a
// double, and any other kind is exported as text only.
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
    // The apostrophe goes in before quoting, so it ends up inside the quotes: the text =A1;B
    // becomes "'=A1;B". Numeric cells are exempt, or -5 would reach the spreadsheet as text.
    auto field = [](const GridExportCell& cell) {
        std::string t = cell.Text;
        if (!cell.Numeric && !t.empty() && (t[0] == '=' || t[0] == '+' || t[0] == '-' || t[0] == '@')) t = "'" + t;
        // Quotes are needed where the value holds a separator, a quote or a line break, and also
        // for a space at either end, which a reader might trim.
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
    // Titles become cells with Numeric false, so they get the same apostrophe and quoting as other
    // text.
    for (const auto& h : table.Headers) header.push_back({h});
    line(header);
    for (const auto& row : table.Rows) line(row);
    return out;
}

void WriteGridCsv(const GridExportTable& table, const std::string& fileName)
{
    WriteFileBytes(fileName, GridCsvText(table));
}

void WriteGridXlsx(const GridExportTable& table, const std::string& fileName)
{
    // The library writes only to a named file: it writes in a folder of our own,
    // and the user's file is then replaced whole (never written through a link).
    PrivateTempFolder folder;
    const std::string built = (folder.Path() / "eksport.xlsx").string();
    lxw_workbook_options options{};
    std::string tmpdir = folder.Path().string();
    // The library's own working files go to the same folder and disappear with it.
    options.tmpdir = tmpdir.data();
    lxw_workbook* workbook = workbook_new_opt(built.c_str(), &options);
    if (!workbook) throw Error("Nie można utworzyć pliku " + fileName);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Dane");
    // Holds the first error met. Writing goes on after it, because the workbook has to reach
    // workbook_close in any case to be freed.
    lxw_error failed = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    auto text = [&](lxw_row_t r, lxw_col_t c, const std::string& value) {
        // A cell holds at most 32767 characters; longer text is cut there.
        lxw_error e = worksheet_write_string(sheet, r, c, value.c_str(), nullptr);
        // The library refuses an over-long text instead of shortening it, hence the second try.
        // The limit is applied in bytes, and a character takes at least one, so the cut text
        // cannot exceed the character limit.
        if (e == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
            e = worksheet_write_string(sheet, r, c, Utf8Prefix(value, kMaxCellText).c_str(), nullptr);
        if (e != LXW_NO_ERROR && failed == LXW_NO_ERROR) failed = e;
    };
    if (sheet) {
        for (std::size_t c = 0; c < table.Headers.size(); ++c) text(0, static_cast<lxw_col_t>(c), table.Headers[c]);
        for (std::size_t r = 0; r < table.Rows.size(); ++r) {
            // Row 0 holds the titles, so the first data row is 1.
            const auto row = static_cast<lxw_row_t>(r + 1);
            for (std::size_t c = 0; c < table.Rows[r].size(); ++c) {
                const GridExportCell& cell = table.Rows[r][c];
                if (cell.Numeric) {
                    lxw_error e = worksheet_write_number(sheet, row, static_cast<lxw_col_t>(c), cell.Number, nullptr);
                    if (e != LXW_NO_ERROR && failed == LXW_NO_ERROR) failed = e;
                } else {
                    text(row, static_cast<lxw_col_t>(c), cell.Text);
                }
            }
        }
    }
    // Closing writes the file and frees the workbook in every case.
    const lxw_error closed = workbook_close(workbook);
    if (failed != LXW_NO_ERROR || closed != LXW_NO_ERROR)
        throw Error("Błąd zapisu pliku " + fileName + " : " + lxw_strerror(failed != LXW_NO_ERROR ? failed : closed));
    // Reached only when no cell and not the closing failed; the folder still exists here, as it is
    // removed on leaving the function.
    WriteFileBytes(fileName, ReadFileBytes(built));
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
            // A spreadsheet calculates with office:value, while the paragraph inside the cell
            // keeps the text as the grid showed it.
            if (cell.Numeric)
                content << "<table:table-cell office:value-type=\"float\" office:value=\"" << NumberText(cell.Number) << "\">";
            else
                content << "<table:table-cell office:value-type=\"string\">";
            content << "<text:p>" << XmlCellText(cell.Text) << "</text:p></table:table-cell>";
        }
        content << "</table:table-row>";
    };
    std::vector<GridExportCell> header;
    for (const auto& h : table.Headers) header.push_back({h});
    row(header);
    for (const auto& r : table.Rows) row(r);
    content << "</table:table></office:spreadsheet></office:body></office:document-content>";

    ZipWriter zip;
    // OpenDocument wants the mimetype entry first and uncompressed, so that the file's type can be
    // read at a fixed place; keep this call ahead of the others.
    zip.Add("mimetype", "application/vnd.oasis.opendocument.spreadsheet", true);
    zip.Add("META-INF/manifest.xml",
            R"(<?xml version="1.0" encoding="UTF-8"?>)"
            R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">)"
            R"(<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>)"
            R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>)"
            R"(</manifest:manifest>)");
    zip.Add("content.xml", content.str());
    WriteFileBytes(fileName, zip.Close());
}

// The right is checked before any writer runs. An ending other than .xlsx or .ods, or none at all,
// gives CSV: "dane.txt" is written as CSV text under that name.
void ExportGridTable(const GridExportTable& table, const std::string& fileName)
{
    if (!CanExportGrid()) throw Error("Brak uprawnień do eksportu danych z tabel");
    if (EndsWith(fileName, ".xlsx")) WriteGridXlsx(table, fileName);
    else if (EndsWith(fileName, ".ods")) WriteGridOds(table, fileName);
    else WriteGridCsv(table, fileName);
}

} // namespace qel
