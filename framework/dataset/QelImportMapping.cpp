/*
 * Reads values of the current input record by target name, translating names through an optional
 * schema, and writes them into dataset fields by type. Value reads go through InputValue, which
 * settles whether a target means a column, a literal or nothing; the typed readers and the bulk
 * copy only convert its text. The two checks compare a field list or the schema with the input's
 * columns and collect remarks instead of throwing. The free functions at the end build and refresh
 * the target lists a schema is made from.
 */
#include "QelImportMapping.h"

#include "QelDates.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"

#include <algorithm>
#include <map>

namespace qel {

namespace {

const char* const kLinks = "POLACZENIA";
const char* const kTrueValues = "Y;T;YES;TRUE;TAK";
// Left out by UtworzSchemat whatever the caller's own exclusion list says.
const char* const kNeverOffered = "KLUCZ;UTWORZYL;UTWORZONO;ZMIENIAL;ZMIENIANO;PODMIOT_FINANSOWY";

bool IsQuoted(const std::string& source)
{
    return !source.empty() && (source.front() == '"' || source.front() == '\'');
}

// A literal source without its quotes: a leading quote, then a trailing one.
std::string LiteralText(std::string source)
{
    if (!source.empty() && (source.front() == '"' || source.front() == '\'')) {
        const char quote = source.front();
        source.erase(0, 1);
        // Only the quote that opened the literal is removed at the end: 'abc" keeps its double
        // quote.
        if (!source.empty() && source.back() == quote) source.pop_back();
    }
    return Trim(source);
}

// Items are trimmed and empty ones dropped: "A, ,B," gives A and B.
std::vector<std::string> ListItems(const std::string& list, char delimiter)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(delimiter, start);
        if (end == std::string::npos) end = list.size();
        std::string item = Trim(list.substr(start, end - start));
        if (!item.empty()) items.push_back(item);
        start = end + 1;
    }
    return items;
}

bool Offered(TFieldType type)
{
    switch (type) {
    case TFieldType::ftString:
    case TFieldType::ftInteger:
    case TFieldType::ftBoolean:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftDateTime:
    case TFieldType::ftMemo: return true;
    default: return false;
    }
}

} // namespace

void TQelImportMapping::SetSchema(const std::string& schemaText) { schema_.emplace(schemaText); }

void TQelImportMapping::ClearSchema() { schema_.reset(); }

// Out-of-range modes fall back to 0, so a stored 3 acts as the locale format.
int TQelImportMapping::FormatDaty() const
{
    if (!schema_) return 0;
    const int mode = schema_->ReadAsInteger("OGOLNE", "FORMATDATY", 0);
    return mode >= 0 && mode <= 2 ? mode : 0;
}

bool TQelImportMapping::UsuwaniePoOdczycie() const
{
    return schema_ && SameText(Trim(schema_->ReadAsString("OGOLNE", "USUWANIEPOODCZYCIE")), "T");
}

std::string TQelImportMapping::PoleZrodlowe(const std::string& target) const
{
    if (!schema_) return {};
    return Trim(schema_->ReadAsString(kLinks, Trim(target)));
}

// A target without a source falls back to its own name here, whereas InputValue then gives empty
// text under a schema. A literal source keeps its quotes and is looked up like any column name.
std::string TQelImportMapping::ResolvedName(const std::string& name, bool convert) const
{
    // The source is trimmed for the test and the look-up alike, so that
    // IsInputField and InputField never disagree about a column.
    const std::string source = convert ? PoleZrodlowe(UpperCase(name)) : std::string();
    return UpperCase(source.empty() ? name : source);
}

bool TQelImportMapping::IsInputField(const std::string& name, bool convert) const
{
    return PlikImportu && PlikImportu->FindField(ResolvedName(name, convert));
}

bool TQelImportMapping::IsInputField(int nr) const { return PlikImportu && nr >= 0 && PlikImportu->FieldCount() > nr; }

DataSetField* TQelImportMapping::InputField(const std::string& name, bool convert) const
{
    return PlikImportu ? PlikImportu->FindField(ResolvedName(name, convert)) : nullptr;
}

DataSetField* TQelImportMapping::InputField(int nr) const
{
    return IsInputField(nr) ? &PlikImportu->Fields(nr) : nullptr;
}

// A column match is tried first, then the source is taken as a literal: with KRAJ='Polska' and no
// such column the result is Polska.
std::string TQelImportMapping::InputValue(const std::string& name, bool convert) const
{
    if (name.empty()) return {};
    std::string column = UpperCase(name);
    std::string source;
    if (convert && schema_) {
        source = PoleZrodlowe(column);
        // Keeps a target without a source from reading an input column that happens to bear the
        // target's name.
        column = source.empty() ? "???" : UpperCase(source);
    }
    // This comes before the literal case, so even a literal source gives empty text while no input
    // is open.
    if (!PlikImportu || !PlikImportu->Active()) return {};
    if (DataSetField* field = PlikImportu->FindField(column)) return Trim(field->AsString());
    // Without a schema, or with convert off, source is empty and a missing column reads as empty
    // text.
    return source.empty() ? std::string() : LiteralText(source);
}

// A result of 0 can mean a real zero, an unreadable text or a missing column; callers that care
// must look at InputValue.
long long TQelImportMapping::InputInteger(const std::string& name, bool convert) const
{
    long long value = 0;
    return TryParseInteger(InputValue(name, convert), value) ? value : 0;
}

namespace {

// Spaces are removed first so that grouped digits parse: "1 234,50" becomes "1234,50".
double FloatOf(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    double value = 0;
    return TryParseFloat(text, value) ? value : 0;
}

} // namespace

double TQelImportMapping::InputFloat(const std::string& name, bool convert) const
{
    return FloatOf(InputValue(name, convert));
}

// The schema's date mode applies only to names read through the schema; direct column reads use
// mode 0.
TDateTime TQelImportMapping::InputDate(const std::string& name, bool convert) const
{
    return TextToDate(InputValue(name, convert), convert ? FormatDaty() : 0);
}

TDateTime TQelImportMapping::InputTime(const std::string& name, bool convert) const
{
    return TextToTime(InputValue(name, convert));
}

// Unreadable numbers are stored as 0 rather than left out, so the old value is lost.
// PrzepiszWgSchematu avoids this for empty texts by not calling here.
void TQelImportMapping::DoPola(DataSetField& field, const std::string& value) const
{
    switch (field.DataType()) {
    case TFieldType::ftString:
    case TFieldType::ftMemo: field.SetAsString(value); break;
    case TFieldType::ftInteger: {
        long long number = 0;
        field.SetAsInteger(TryParseInteger(value, number) ? number : 0);
        break;
    }
    // Any text outside the list, the empty one included, stores false.
    case TFieldType::ftBoolean: field.SetAsBoolean(IsListItem(value, kTrueValues)); break;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency: field.SetAsFloat(FloatOf(value)); break;
    case TFieldType::ftDate:
    case TFieldType::ftDateTime: field.SetAsDateTime(TextToDate(value, FormatDaty())); break;
    default: break;
    }
}

void TQelImportMapping::PrzepiszWgSchematu(TQelClientDataSet& ds, const std::vector<std::string>& targets,
                                           const std::string& prefix, const std::string& pola,
                                           bool tylkoDlaPrefiksu) const
{
    const std::string chosen = UpperCase(pola);
    const std::string upperPrefix = UpperCase(prefix);
    for (const std::string& line : targets) {
        const std::string target = UpperCase(Trim(line));
        if (target.empty()) continue;
        // The list needs a semicolon at both ends: ";NAZWA;MIASTO;" selects both targets, while
        // "NAZWA;MIASTO" selects neither.
        if (!chosen.empty() && chosen.find(";" + target + ";") == std::string::npos) continue;
        // The value is looked up under the full target name, prefix included; only the destination
        // field name loses the prefix.
        const std::string value = InputValue(target, true);
        if (value.empty()) continue;
        DataSetField* field = nullptr;
        // With prefix "K_", target "K_NAZWA" goes to field NAZWA. If that field is missing, the
        // target is dropped without trying "K_NAZWA".
        if (!upperPrefix.empty() && target.rfind(upperPrefix, 0) == 0)
            field = ds.FindField(target.substr(upperPrefix.size()));
        else if (!tylkoDlaPrefiksu)
            field = ds.FindField(target);
        // Calculated and lookup fields are passed over, as are targets the dataset lacks.
        if (field && field->FieldKind() == TFieldKind::fkData) DoPola(*field, value);
    }
}

bool TQelImportMapping::CheckRequiredFields(const std::string& list, bool convert,
                                            std::vector<std::string>& remarks) const
{
    bool ok = true;
    // Goes on after a missing name so that the remarks list all of them at once.
    for (const std::string& name : ListItems(list, ','))
        if (!IsInputField(name, convert)) {
            remarks.push_back("Brak pola -> " + name);
            ok = false;
        }
    return ok;
}

bool TQelImportMapping::CheckSchemaSources(std::vector<std::string>& remarks) const
{
    // With no schema, no input or no link section there is nothing to compare, which counts as
    // success.
    if (!schema_ || !PlikImportu) return true;
    const ParamSection* links = schema_->FindSection(kLinks);
    if (!links) return true;
    bool ok = true;
    for (int i = 0; i < links->Count(); ++i) {
        const std::string source = Trim(links->ValueFromIndex(i));
        // Empty and quoted sources need no column. An unquoted Warszawa that names none is
        // reported here, although InputValue would return it as text.
        if (source.empty() || IsQuoted(source) || PlikImportu->FindField(source)) continue;
        remarks.push_back("Brak pola -> " + source);
        ok = false;
    }
    return ok;
}

std::vector<std::string> UtworzSchemat(const TQelClientDataSet* ds, const std::vector<std::string>& current,
                                       const std::string& wykluczenie, const std::string& dodatkowo, bool dopisanie,
                                       bool sort, const std::string& prefix)
{
    std::vector<std::string> targets;
    if (dopisanie) targets = current;
    std::vector<std::string> collected;
    if (ds)
        for (const TQelFieldDef& def : ds->FieldDefs()) {
            if (def.Kind != TFieldKind::fkData || !Offered(def.DataType)) continue;
            const std::string name = UpperCase(def.Name);
            // Exclusions are compared with the bare field name, before the prefix is added.
            if (IsListItem(name, wykluczenie) || IsListItem(name, kNeverOffered)) continue;
            collected.push_back(prefix + name);
        }
    // Only the newly collected names are sorted; existing lines stay in front and the extra items
    // at the end, each in their given order.
    if (sort) std::sort(collected.begin(), collected.end());
    targets.insert(targets.end(), collected.begin(), collected.end());
    for (const std::string& item : ListItems(dodatkowo, ';')) targets.push_back(item);
    return targets;
}

// Old sources are matched by trimmed, upper-cased target. From "NAZWA=kol" and targets NAZWA and
// MIASTO come "NAZWA=kol" and "MIASTO=".
std::vector<std::string> AktualizujPolaczenia(const std::vector<std::string>& targets,
                                              const std::vector<std::string>& oldLines)
{
    std::map<std::string, std::string> sources;
    for (const std::string& line : oldLines) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Splits at the first "=", so a source may contain more of them. When a target occurs
        // twice, the later line wins.
        sources[UpperCase(Trim(line.substr(0, eq)))] = line.substr(eq + 1);
    }
    std::vector<std::string> lines;
    for (const std::string& target : targets) {
        const auto it = sources.find(UpperCase(Trim(target)));
        lines.push_back(target + "=" + (it == sources.end() ? std::string() : it->second));
    }
    return lines;
}

} // namespace qel
