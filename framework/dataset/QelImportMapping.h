#pragma once
// Typed access to the current record of an import's input table through an
// import schema, and the bulk copy of mapped values into a target dataset.
//
// A schema is a parameter text: section OGOLNE holds FORMATDATY (0 locale
// format with fall-backs, 1 year-month-day, 2 day-month-year) and the other
// options; section POLACZENIA holds one line per target, "TARGET=source". A
// source is the name of an input column or a literal value in apostrophes or
// double quotes ('Warszawa'); an unquoted source that names no column of the
// file is refused by CheckSchemaSources, so a schema made for one layout is
// not silently applied to another.
#include "QelClientDataSet.h"
#include "QelParamList.h"

#include <optional>
#include <string>
#include <vector>

namespace qel {

class TQelImportMapping {
public:
    // The open input, or none.
    TQelClientDataSet* PlikImportu = nullptr;

    // The current schema (its parameter text); ClearSchema leaves none.
    void SetSchema(const std::string& schemaText);
    void ClearSchema();
    bool JestSchemat() const { return schema_.has_value(); }
    // The FORMATDATY mode of the current schema (0 without one).
    int FormatDaty() const;
    // The schema's option "Usuwaj plik po odczycie" (USUWANIEPOODCZYCIE "T").
    bool UsuwaniePoOdczycie() const;

    // The trimmed source of a target in the current schema; empty without one.
    std::string PoleZrodlowe(const std::string& target) const;
    bool JestPoleZrodlowe(const std::string& target) const { return !PoleZrodlowe(target).empty(); }

    // The input has a column of the name (through the schema when convert).
    bool IsInputField(const std::string& name, bool convert = true) const;
    // The input has at least nr + 1 columns.
    bool IsInputField(int nr) const;
    DataSetField* InputField(const std::string& name, bool convert = true) const;
    DataSetField* InputField(int nr) const;

    // The trimmed text of the input column the target maps to; a literal
    // source gives its text without the quotes; a target whose source is
    // empty gives empty text (it reads the name "???"); no input, empty.
    std::string InputValue(const std::string& name, bool convert = true) const;
    long long InputInteger(const std::string& name, bool convert = true) const;
    double InputFloat(const std::string& name, bool convert = true) const;
    TDateTime InputDate(const std::string& name, bool convert = true) const;
    TDateTime InputTime(const std::string& name, bool convert = true) const;

    // Writes a text into a field by its type: text as it is; integer (0 when
    // unreadable); Boolean true when the value is one of Y, T, YES, TRUE, TAK
    // (any case); float without blanks, "." or "," as the decimal mark;
    // dates in the schema's FORMATDATY mode. Other types are left as they are.
    void DoPola(DataSetField& field, const std::string& value) const;

    // Copies the current input record into the current record of `ds` along
    // the targets: a target is skipped unless ";TARGET;" occurs in `pola`
    // (when given); an empty value never clears a field; a target starting
    // with `prefix` goes to the field without it, others (unless
    // `tylkoDlaPrefiksu`) to the field of their own name.
    void PrzepiszWgSchematu(TQelClientDataSet& ds, const std::vector<std::string>& targets,
                            const std::string& prefix = {}, const std::string& pola = {},
                            bool tylkoDlaPrefiksu = false) const;

    // Every ","-separated name of the list must be an input column (through
    // the schema when convert); each missing one adds "Brak pola -> " + name.
    bool CheckRequiredFields(const std::string& list, bool convert, std::vector<std::string>& remarks) const;
    // Every non-empty unquoted source of the schema must be an input column;
    // each that is not adds "Brak pola -> " + source.
    bool CheckSchemaSources(std::vector<std::string>& remarks) const;

private:
    std::string ResolvedName(const std::string& name, bool convert) const;

    std::optional<TQelParamList> schema_;
};

// The target list of an import kind: the current lines first when `dopisanie`,
// then APrefix + the upper-cased name of every data field of `ds` of the
// offered types (text, integer, Boolean, float, currency, date-time, memo,
// timestamp) not excluded by `wykluczenie` ("NAME;" items) nor one of the
// audit and key fields, sorted when `sort`; then the ";"-separated items of
// `dodatkowo` in their order.
std::vector<std::string> UtworzSchemat(const TQelClientDataSet* ds, const std::vector<std::string>& current,
                                       const std::string& wykluczenie, const std::string& dodatkowo, bool dopisanie,
                                       bool sort, const std::string& prefix);

// The POLACZENIA lines of a schema brought up to the target list: every
// target with its old source (or none); targets no longer listed are dropped.
std::vector<std::string> AktualizujPolaczenia(const std::vector<std::string>& targets,
                                              const std::vector<std::string>& oldLines);

} // namespace qel
