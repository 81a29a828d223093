#pragma once
// Export of what a grid shows (its visible columns and the rows its filters
// leave) to CSV, XLSX and ODS. Offered only to users with the right
// ADMINISTRACYJNE/EXPORTGRIDA.
#include <string>
#include <vector>

namespace qel {

class TQelGridModel;

struct GridExportCell {
    std::string Text;
    bool Numeric = false;
    double Number = 0;
};

struct GridExportTable {
    std::vector<std::string> Headers;
    std::vector<std::vector<GridExportCell>> Rows;
};

bool CanExportGrid();

// The model's visible columns, every row in the order shown.
GridExportTable GridExportData(const TQelGridModel& model);

// UTF-8 with a byte-order mark, ";" between values, CR LF line ends. Text
// starting with "=", "+", "-" or "@" gets a leading apostrophe so that a
// spreadsheet does not run it as a formula.
std::string GridCsvText(const GridExportTable& table);
void WriteGridCsv(const GridExportTable& table, const std::string& fileName);
void WriteGridXlsx(const GridExportTable& table, const std::string& fileName);
void WriteGridOds(const GridExportTable& table, const std::string& fileName);
// By the file's extension (.csv, .xlsx, .ods); raises without the right.
void ExportGridTable(const GridExportTable& table, const std::string& fileName);

} // namespace qel
