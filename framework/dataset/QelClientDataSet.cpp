/*
 * Keeps a set of records in memory: rows_ owns them, view_ lists the ones that pass the filter in
 * index order, and cur_ is a position in view_. Opening fills rows_ through provider_ or leaves it
 * empty. An edit works on buffer_, and Post moves it into a row and marks that row's status.
 * ApplyUpdates turns the marked rows and deleted_ into a delta for the provider. Calculated fields
 * are filled in when a row is reached, steered by its calcDirty and calcValid marks. Moving the
 * cursor first posts a pending edit, so a record that cannot be posted also stops the move.
 */
#include "QelClientDataSet.h"
#include "QelNameFold.h"

#include "QelCodePages.h"
#include "QelCollation.h"
#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <unordered_set>

namespace qel {

namespace {

// The slot is a static inside a function, so it is built at first use and can be set from another
// unit's start-up code, whatever order the units start in. It is empty until SetDataSetSession is
// called, so users of CurrentDataSetSession must test for null.
std::shared_ptr<DataSetSession>& SessionSlot() {
    static std::shared_ptr<DataSetSession> session;
    return session;
}

std::shared_ptr<DictionarySource>& DictionarySlot() {
    static std::shared_ptr<DictionarySource> source;
    return source;
}

// Gives CurrentValue something to refer to when there is no current row. It returns a reference,
// so the null value has to outlive the call.
const Variant& NullValue() {
    static const Variant null;
    return null;
}

// A text made up of blanks alone gives an empty result. TrimStrings and TrimStringField pass just
// a space as blanks, so tabs and line breaks at the ends of a stored text are kept there.
std::string Trim(const std::string& s, const char* blanks = " \t\r\n") {
    std::size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

// Splits a field list at semicolons and drops empty parts: "A; B;;C" gives A, B and C. After a
// closing semicolon start equals the size, which substr still accepts, and the empty part found
// there is dropped too.
std::vector<std::string> SplitNames(const std::string& names) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= names.size()) {
        std::size_t semi = names.find(';', start);
        std::string part = Trim(names.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
        if (!part.empty()) out.push_back(part);
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    return out;
}

bool IsTextType(TFieldType t) { return t == TFieldType::ftString || t == TFieldType::ftMemo; }
bool IsIntegerType(TFieldType t) {
    return t == TFieldType::ftSmallint || t == TFieldType::ftInteger || t == TFieldType::ftLargeint;
}
bool IsFloatType(TFieldType t) { return t == TFieldType::ftFloat || t == TFieldType::ftCurrency; }
bool IsDateType(TFieldType t) {
    return t == TFieldType::ftDateTime || t == TFieldType::ftDate || t == TFieldType::ftTime;
}

// Whether a value already has the kind its field stores.
bool HasFieldKind(TFieldType t, VariantKind k) {
    // Null fits a field of whatever type; CheckRequired looks for missing values at Post.
    if (k == VariantKind::Null) return true;
    if (IsTextType(t)) return k == VariantKind::Text;
    if (IsIntegerType(t)) return k == VariantKind::Integer;
    if (IsFloatType(t)) return k == VariantKind::Float;
    if (t == TFieldType::ftBoolean) return k == VariantKind::Boolean;
    if (t == TFieldType::ftBCD) return false;   // the scale must be checked
    if (t == TFieldType::ftDateTime) return k == VariantKind::DateTime;
    if (t == TFieldType::ftBlob) return k == VariantKind::Blob;
    // ftDate and ftTime end up here even for a DateTime value, so Coerce still gets to cut off the
    // time or the day.
    return false;
}

bool TextMatches(const std::string& value, const std::string& wanted, bool caseInsensitive, bool partial) {
    // An empty value is the beginning of every text, yet it looks for an empty one.
    if (wanted.empty()) return value.empty();
    if (!caseInsensitive) {
        // compare clips the length to the value, so a value shorter than the wanted text comes out
        // unequal instead of reading past its end.
        if (partial) return value.compare(0, wanted.size(), wanted) == 0;
        return value == wanted;
    }
    return PolishFoldMatches(value, wanted, partial);
}

bool IsNumericKind(VariantKind k) {
    return k == VariantKind::Integer || k == VariantKind::Float || k == VariantKind::Decimal ||
           k == VariantKind::Boolean;
}

// Order of two values of one column: nulls first.
int CompareValues(const Variant& a, const Variant& b) {
    // Texts and whole numbers, the usual keys, without any conversion.
    const std::string* ta = a.TextIf();
    const std::string* tb = b.TextIf();
    if (ta && tb) return PolishCompare(*ta, *tb);
    const std::int64_t* ia = a.IntegerIf();
    const std::int64_t* ib = b.IntegerIf();
    // Compared as 64-bit integers, because a double cannot tell large neighbours apart:
    // 9007199254740992 and 9007199254740993 would come out equal.
    if (ia && ib) return *ia < *ib ? -1 : (*ia == *ib ? 0 : 1);
    VariantKind ka = a.Kind(), kb = b.Kind();
    // Null counts as 0 and a value as 1, so null against a value gives 0 - 1 = -1, and two nulls
    // give 0.
    if (ka == VariantKind::Null || kb == VariantKind::Null)
        return (ka == VariantKind::Null ? 0 : 1) - (kb == VariantKind::Null ? 0 : 1);
    if ((IsNumericKind(ka) || ka == VariantKind::DateTime) && (IsNumericKind(kb) || kb == VariantKind::DateTime)) {
        double x = a.AsFloat(), y = b.AsFloat();
        if (ka == VariantKind::DateTime) x = a.AsDateTime();
        if (kb == VariantKind::DateTime) y = b.AsDateTime();
        return x < y ? -1 : (x == y ? 0 : 1);
    }
    // What is left, such as a text against a number, is compared as plain text by bytes, so the
    // text "10" comes before the integer 9.
    std::string sa = a.AsString(), sb = b.AsString();
    return sa < sb ? -1 : (sa == sb ? 0 : 1);
}

} // namespace

// Formats with a decimal comma and spaces between thousands, whatever separators the format itself
// uses. With "#,##0.00", 1234567.891 has two required decimals, is rounded to 1234567.89 and comes
// out as "1 234 567,89". A '0' after the dot is a decimal that is kept, a '#' one that is dropped
// when it is a trailing zero. The whole part has at least one digit, so 0.5 with "#.##" gives
// "0,5".
std::string FormatNumber(double value, const std::string& format) {
    std::size_t dot = format.find('.');
    int maxDec = 0, minDec = 0;
    if (dot != std::string::npos) {
        for (std::size_t i = dot + 1; i < format.size(); ++i) {
            if (format[i] == '0') { ++maxDec; ++minDec; }
            else if (format[i] == '#') ++maxDec;
            else break;
        }
    }
    // Digits are grouped by thousands when the whole part of the format has a
    // separator between its placeholders: a comma, or a space as in "### ##0.00".
    const std::string whole = format.substr(0, dot);
    // Only a space between placeholders asks for grouping. In "### ##0" the first placeholder is
    // at 0, the space at 3 and the last placeholder at 6. A space before or after the placeholders
    // does not count.
    const std::size_t firstDigit = whole.find_first_of("#0");
    const std::size_t lastDigit = whole.find_last_of("#0");
    bool group = whole.find(',') != std::string::npos ||
                 (firstDigit != std::string::npos &&
                  whole.find(' ', firstDigit) < lastDigit);
    // Rounded before printing, so that RoundValue decides the halves and not snprintf. The digits
    // are then made from the absolute value, and the sign is put back at the end.
    value = RoundValue(maxDec, value);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", maxDec, std::fabs(value));
    std::string digits = buf;
    std::string intPart = digits.substr(0, digits.find('.'));
    std::string frac = maxDec > 0 ? digits.substr(digits.find('.') + 1) : std::string();
    while (static_cast<int>(frac.size()) > minDec && !frac.empty() && frac.back() == '0') frac.pop_back();
    if (group) {
        std::string grouped;
        int n = static_cast<int>(intPart.size());
        for (int i = 0; i < n; ++i) {
            // A space goes where the number of digits still to come divides by three. With the 7
            // digits of 1234567 that is before positions 1 and 4.
            if (i > 0 && (n - i) % 3 == 0) grouped += ' ';
            grouped += intPart[static_cast<std::size_t>(i)];
        }
        intPart = grouped;
    }
    // The minus is left out when the digits shown are all zero, so -0.004 with two decimals reads
    // "0,00" and not "-0,00".
    std::string out = (value < 0 && (intPart != "0" || frac.find_first_not_of('0') != std::string::npos)) ? "-" : "";
    out += intPart;
    if (!frac.empty()) out += "," + frac;
    return out;
}

namespace {

std::string TwoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// Replaces the tokens yyyy, yy, mm, dd, hh, nn and ss in either letter case and copies other
// characters as they stand. "mm" is the month wherever it appears; minutes are "nn".
std::string FormatDate(TDateTime value, const std::string& format) {
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(value, y, mo, d, h, mi, s, ms);
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        // Tries one token at the current place and moves i past it on a match. The longer "yyyy"
        // has to be tried before "yy", or a four-digit year would come out as the two-digit year
        // twice.
        auto at = [&](const char* token) {
            std::size_t n = std::char_traits<char>::length(token);
            if (format.size() - i < n) return false;
            for (std::size_t k = 0; k < n; ++k)
                if (std::tolower(static_cast<unsigned char>(format[i + k])) != token[k]) return false;
            i += n;
            return true;
        };
        char buf[8];
        if (at("yyyy")) { std::snprintf(buf, sizeof buf, "%04d", y); out += buf; }
        else if (at("yy")) out += TwoDigits(y % 100);
        else if (at("mm")) out += TwoDigits(mo);
        else if (at("dd")) out += TwoDigits(d);
        else if (at("hh")) out += TwoDigits(h);
        else if (at("nn")) out += TwoDigits(mi);
        else if (at("ss")) out += TwoDigits(s);
        else out += format[i++];
    }
    return out;
}

// The word after the first FROM outside quotes, without quotes.
std::string WordAfterFrom(const std::string& sql) {
    // Positions found in this upper-case copy are used on sql itself, so UpperName must keep the
    // length of the text.
    std::string upper = UpperName(sql);
    char quote = 0;
    for (std::size_t i = 0; i + 4 <= upper.size(); ++i) {
        char c = upper[i];
        // Text in quotes is skipped. A doubled quote inside a literal closes it and opens it again
        // at the next character, so the rest of the literal is still skipped.
        if (quote) { if (c == quote) quote = 0; continue; }
        if (c == '\'' || c == '"') { quote = c; continue; }
        if (upper.compare(i, 4, "FROM") != 0) continue;
        // FROM has to stand as a whole word: DATE_FROM fails the test before it and FROM_DAY the
        // test after it.
        bool before = i == 0 || !(std::isalnum(static_cast<unsigned char>(upper[i - 1])) || upper[i - 1] == '_');
        bool after = i + 4 == upper.size() || !(std::isalnum(static_cast<unsigned char>(upper[i + 4])) || upper[i + 4] == '_');
        if (!before || !after) continue;
        std::size_t p = i + 4;
        while (p < sql.size() && std::isspace(static_cast<unsigned char>(sql[p]))) ++p;
        std::size_t e = p;
        while (e < sql.size() && !std::isspace(static_cast<unsigned char>(sql[e])) && sql[e] != ',' && sql[e] != ';' && sql[e] != ')') ++e;
        std::string word = sql.substr(p, e - p);
        word.erase(std::remove(word.begin(), word.end(), '"'), word.end());
        return word;
    }
    // A statement without FROM, such as a plain UPDATE, leaves TableName empty, and FieldAddressOf
    // then falls back to the dataset's Name.
    return {};
}

// Opening brackets are skipped along with blanks, so "(SELECT ..." is still recognised as a
// SELECT.
std::string FirstWord(const std::string& sql) {
    std::size_t p = sql.find_first_not_of(" \t\r\n(");
    if (p == std::string::npos) return {};
    std::size_t e = p;
    while (e < sql.size() && std::isalpha(static_cast<unsigned char>(sql[e]))) ++e;
    return UpperName(sql.substr(p, e - p));
}

// Text values re-coded at the boundary to a DOS 852 database.
// A database of another coding gets the values as they are, and a text of
// plain ASCII is the same in both codings: neither is copied.
void TranslateValues(std::vector<Variant>& values, const std::vector<TQelFieldDef>* defs, TQelTranslateMode mode, bool toDOS) {
    if (mode == TQelTranslateMode::qeltrNone) return;
    bool always = mode == TQelTranslateMode::qeltrAlways;
    if (!always && CurrentTextCoding() != TextCoding::Dos852) return;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // With defs given, only text columns are re-coded, and values beyond the list are left
        // alone. Without defs, as for statement parameters, each text value is a candidate.
        if (defs && (i >= defs->size() || !IsTextType((*defs)[i].DataType))) continue;
        const std::string* text = values[i].TextIf();
        if (!text || std::all_of(text->begin(), text->end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            continue;
        values[i] = Variant(TranslateDOS852(*text, toDOS, always));
    }
}

// Clears the flag on the way out even when a handler throws; otherwise calculating_ would stay set
// and Calculate would return at once from then on. It sets the flag to false and not to its
// earlier value, so it must be used where the flag is known to be off, as Calculate checks
// beforehand.
struct FlagGuard {
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
};

} // namespace

void SetDataSetSession(std::shared_ptr<DataSetSession> session) { SessionSlot() = std::move(session); }
// Returns a bare pointer while the slot holds a shared one: setting another session may destroy
// the object, so callers should fetch the pointer when they need it and not keep it.
DataSetSession* CurrentDataSetSession() { return SessionSlot().get(); }
void SetDictionarySource(std::shared_ptr<DictionarySource> source) { DictionarySlot() = std::move(source); }
DictionarySource* CurrentDictionarySource() { return DictionarySlot().get(); }

// Looks up a code's text, first in the dictionary source and then in the built-in "code=text"
// lines, which also serve when the source knows no text for the code. The '=' must come directly
// after the code: for code "1" the line "10=x" is passed over, because its second character is
// '0'. The first matching line wins, and an unknown or blank code gives an empty text.
std::string DictionaryTextOr(const std::string& dictionary, const std::string& code,
                             const std::vector<std::string>& builtIn)
{
    const std::string kod = Trim(code);
    if (kod.empty())
        return {};
    if (DictionarySource* source = CurrentDictionarySource()) {
        const std::string text = source->DictionaryText(dictionary, kod);
        if (!text.empty())
            return text;
    }
    for (const std::string& line : builtIn)
        if (line.size() > kod.size() && line.compare(0, kod.size(), kod) == 0 && line[kod.size()] == '=')
            return line.substr(kod.size() + 1);
    return {};
}

// ---------------------------------------------------------------- fields

const TQelFieldDef& DataSetField::Def() const { return ds_->FieldDefs()[static_cast<std::size_t>(index_)]; }
// A negative row_ stands for the current record. A field tied to a row position reads the stored
// row, except when that row is the one being edited, where the unsaved value in the buffer is
// wanted. row_ counts from 0 and RecNo from 1, so row_ 4 is record 5.
const Variant& DataSetField::Value() const {
    if (row_ < 0 || (ds_->RecNo() == row_ + 1 && ds_->State() != TDataSetState::dsBrowse))
        return ds_->CurrentValue(index_);
    return ds_->ValueAt(row_, index_);
}
// A write goes to the record in edit whatever row_ says, so a field tied to another row must not
// be used for writing.
void DataSetField::SetValue(const Variant& value) { ds_->SetFieldValue(index_, value); }

// Picks the text in a fixed order: the field's own handler, then its dictionary, then its display
// format, then the plain value. The handler comes before the null test, so it can supply a text
// for an empty field.
std::string DataSetField::DisplayText() const {
    if (!ds_->getTextHandlers_.empty()) {
        auto it = ds_->getTextHandlers_.find(FoldedName(FieldName()));
        if (it != ds_->getTextHandlers_.end()) return it->second(*this);
    }
    const Variant& v = Value();
    std::string dictionary = ds_->DictionaryOf(FieldName());
    if (!dictionary.empty()) {
        // Without a dictionary source the code goes on below and shows the stored code itself.
        if (auto* source = CurrentDictionarySource()) return v.IsNull() ? std::string() : source->DictionaryText(dictionary, v.AsString());
    }
    if (v.IsNull()) return {};
    const std::string& format = Def().DisplayFormat;
    TFieldType t = DataType();
    if (IsFloatType(t) || t == TFieldType::ftBCD) {
        if (!format.empty()) return FormatNumber(v.AsFloat(), format);
        if (t == TFieldType::ftCurrency) return FormatNumber(v.AsFloat(), "#,##0.00");
        return v.AsString();
    }
    if (IsDateType(t)) {
        if (!format.empty()) return FormatDate(v.AsDateTime(), format);
        if (t == TFieldType::ftDate) return FormatDate(v.AsDateTime(), "yyyy-mm-dd");
        if (t == TFieldType::ftTime) return FormatDate(v.AsDateTime(), "hh:nn:ss");
        // A moment exactly at midnight is shown as a date alone, any other with its time to the
        // second.
        return FormatDate(v.AsDateTime(), TimeOf(v.AsDateTime()) == 0 ? "yyyy-mm-dd" : "yyyy-mm-dd hh:nn:ss");
    }
    return v.AsString();
}

// An empty optional means the field has no handler, which differs from a handler that answered
// with an empty text. A field index out of range counts as having none.
std::optional<std::string> TQelClientDataSet::HandlerTextAt(int position, int fieldIndex) const {
    if (getTextHandlers_.empty() || fieldIndex < 0 || fieldIndex >= static_cast<int>(FieldDefs().size()))
        return std::nullopt;
    auto it = getTextHandlers_.find(UpperName(FieldDefs()[static_cast<std::size_t>(fieldIndex)].Name));
    if (it == getTextHandlers_.end()) return std::nullopt;
    // The field object lives for this one call, so a handler must not keep a reference to it. The
    // cast is needed because DataSetField holds a pointer through which the dataset can be
    // written.
    const DataSetField row(const_cast<TQelClientDataSet*>(this), fieldIndex, position);
    return it->second(row);
}

void TQelClientDataSet::SetOnGetText(const std::string& fieldName, GetTextEvent handler) {
    if (handler) getTextHandlers_[UpperName(fieldName)] = std::move(handler);
    else getTextHandlers_.erase(UpperName(fieldName));
}

void DataSetField::SetOnChange(std::function<void(DataSetField&)> handler) {
    std::string key = UpperName(FieldName());
    if (handler) ds_->changeHandlers_[key] = std::move(handler);
    else ds_->changeHandlers_.erase(key);
    // The fields stay as they are: only the handlers are bound again.
    ds_->BindChangeHandlers();
}

// ---------------------------------------------------------------- dataset

TQelClientDataSet::TQelClientDataSet() = default;
TQelClientDataSet::~TQelClientDataSet() = default;

// The structure may change only while the dataset is closed, because the rows and the edit buffer
// hold one value per definition, found by position. Names are compared folded, so two that differ
// only in letter case clash.
void TQelClientDataSet::AddFieldDef(const TQelFieldDef& def) {
    if (Active()) throw Error("Nie można zmienić struktury otwartego zbioru danych " + Name);
    if (FieldIndex(def.Name) >= 0) throw Error("Pole " + def.Name + " już istnieje");
    defs_.push_back(def);
    RebuildFieldIndex();
}

void TQelClientDataSet::AddField(const std::string& name, TFieldType type, int size, TFieldKind kind) {
    TQelFieldDef def;
    def.Name = name;
    def.DataType = type;
    def.Size = size;
    def.Kind = kind;
    AddFieldDef(def);
}

void TQelClientDataSet::ClearFieldDefs() {
    if (Active()) throw Error("Nie można zmienić struktury otwartego zbioru danych " + Name);
    defs_.clear();
    RebuildFieldIndex();
}

// The reference points into defs_, so it must not be kept over AddFieldDef or Open, which may
// reallocate or replace the list. A change of Name or Kind made through it reaches byName_ and
// dataFields_ only at the next RebuildFieldIndex.
TQelFieldDef& TQelClientDataSet::FieldDefByName(const std::string& name) {
    int i = FieldIndex(name);
    if (i < 0) throw Error("Brak pola " + name);
    return defs_[static_cast<std::size_t>(i)];
}

// Rebuilds whatever is derived from defs_: the name index, the list of data fields, the field
// objects, the change handlers and the resolved key and index positions. It must follow each
// change of the list, since the rest of the class works by position.
void TQelClientDataSet::RebuildFieldIndex() {
    byName_.clear();
    dataFields_.clear();
    hasCalcFields_ = false;
    std::vector<std::pair<std::string, TFieldKind>> names;
    for (std::size_t i = 0; i < defs_.size(); ++i) {
        // emplace keeps the first entry, so if a query returns two columns of one name, the name
        // finds the earlier one; the later one is still reached by its position.
        byName_.emplace(UpperName(defs_[i].Name), static_cast<int>(i));
        if (defs_[i].Kind == TFieldKind::fkData) dataFields_.push_back(static_cast<int>(i));
        else hasCalcFields_ = true;
        names.emplace_back(defs_[i].Name, defs_[i].Kind);
        // Existing field objects are reused, so a pointer from FindField stays valid while its
        // position exists. It is tied to that position and not to the name: after opening another
        // query it may stand for a different column.
        if (i >= fields_.size()) fields_.push_back(std::unique_ptr<DataSetField>(new DataSetField(this, static_cast<int>(i))));
    }
    fields_.resize(defs_.size());
    BindChangeHandlers();
    qelFields_.Define(names);
    qelFields_.SetDependencies(&deps_);
    qelFields_.SetCalculationGate([this](const std::string& name) { return CanCalculate(*this, name); });
    keyCalcFields_ = ResolveFields(keyCalcNames_);
    indexFields_ = ResolveFields(indexNames_);
}

// Handlers are stored by name, and this table merely points at them by position, so they survive a
// change of the field order. A handler whose field is absent waits until a later field set has it.
// Erasing a handler frees what its entry points to, so this must run after each change of
// changeHandlers_.
void TQelClientDataSet::BindChangeHandlers() {
    changeByIndex_.assign(defs_.size(), nullptr);
    for (const auto& [name, handler] : changeHandlers_) {
        auto it = byName_.find(name);
        if (it != byName_.end()) changeByIndex_[static_cast<std::size_t>(it->second)] = &handler;
    }
}

int TQelClientDataSet::FieldIndex(const std::string& name) const {
    auto it = byName_.find(FoldedName(name));
    return it == byName_.end() ? -1 : it->second;
}

DataSetField& TQelClientDataSet::Fields(int index) { return *fields_.at(static_cast<std::size_t>(index)); }

DataSetField* TQelClientDataSet::FindField(const std::string& name) {
    int i = FieldIndex(name);
    return i < 0 ? nullptr : fields_[static_cast<std::size_t>(i)].get();
}

DataSetField& TQelClientDataSet::FieldByName(const std::string& name) {
    DataSetField* f = FindField(name);
    if (!f) throw Error("Brak pola " + name);
    return *f;
}

// Unknown names are left out without an error. That lets index and key names be set before the
// fields exist; RebuildFieldIndex resolves them again once they do.
std::vector<int> TQelClientDataSet::ResolveFields(const std::string& names) const {
    std::vector<int> out;
    for (const auto& n : SplitNames(names)) {
        int i = FieldIndex(n);
        if (i >= 0) out.push_back(i);
    }
    return out;
}

void TQelClientDataSet::CheckActive() const {
    if (!Active()) throw Error("Zbiór danych " + Name + " nie jest otwarty");
}

void TQelClientDataSet::CheckEditing() const {
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        throw Error("Zbiór danych " + Name + " nie jest w trybie edycji");
}

// Turns a value into the kind its field stores, or throws an Error naming the value and the field.
// Blank text becomes null for the types other than text, while a text field keeps it as it is.
Variant TQelClientDataSet::Coerce(int fieldIndex, const Variant& value) const {
    const auto& def = defs_[static_cast<std::size_t>(fieldIndex)];
    TFieldType t = def.DataType;
    if (HasFieldKind(t, value.Kind())) return value;
    const std::string* text = value.TextIf();
    bool blank = text && Trim(*text).empty();
    if (IsTextType(t)) return Variant(value.AsString());
    if (blank) return Variant();
    auto bad = [&]() { return Error("Niepoprawna wartość " + value.AsString() + " (pole " + def.Name + ")"); };
    if (IsIntegerType(t)) {
        std::int64_t i;
        // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        if (value.Kind() == VariantKind::Float || value.Kind() == VariantKind::Decimal)
            return Variant(static_cast<std::int64_t>(std::llround(value.AsFloat())));
        if (text) {
            long long n;
            if (!TryParseInteger(*text, n)) throw bad();
            return Variant(static_cast<std::int64_t>(n));
        }
        if (!value.TryAsInteger(i)) throw bad();
        return Variant(i);
    }
    if (IsFloatType(t) || t == TFieldType::ftBCD) {
        double d;
        if (text) { if (!TryParseFloat(*text, d)) throw bad(); }
        else d = value.AsFloat();
        if (t == TFieldType::ftBCD) {
            // A Decimal is taken over as a Decimal and not by way of the double, so no binary
            // rounding gets in; def.Size is the scale in both branches.
            if (value.Kind() == VariantKind::Decimal) return Variant(value.AsDecimal(def.Size));
            return Variant(Decimal::FromDouble(d, def.Size));
        }
        return Variant(d);
    }
    if (t == TFieldType::ftBoolean) return Variant(value.AsBoolean());
    if (IsDateType(t)) {
        TDateTime dt = value.AsDateTime();
        if (text && dt == 0) throw bad();
        // The whole part of the value is the day and the fraction the time: 45000.75 is stored as
        // 45000 in a date field and as 0.75 in a time field.
        if (t == TFieldType::ftDate) dt = DateOf(dt);
        if (t == TFieldType::ftTime) dt = TimeOf(dt);
        return Variant::FromDateTime(dt);
    }
    if (t == TFieldType::ftBlob) return Variant::FromBlob(value.AsString());
    return value;
}

// ---------------------------------------------------------------- open / close

std::unique_ptr<TQelClientDataSet::Row> TQelClientDataSet::NewRow(std::vector<Variant> values) {
    auto row = std::make_unique<Row>();
    // Ids grow with each row made. Bookmarks and the change log use them to name a row, and
    // RestoreSavePoint relies on their order to tell rows made after the save point.
    row->id = nextId_++;
    row->values = std::move(values);
    // The provider delivers data columns alone; the calculated fields, which stand after them in
    // defs_, get null values here until they are calculated.
    row->values.resize(defs_.size());
    return row;
}

void TQelClientDataSet::CreateDataSet() {
    if (Active()) return;
    if (defs_.empty()) throw Error("Zbiór danych " + Name + " nie ma zdefiniowanych pól");
    if (BeforeOpen) BeforeOpen(*this);
    // Counts the times the set of rows is replaced as a whole: on creating, opening, closing and
    // emptying. A save point from another generation is ignored, since its row ids mean nothing
    // for the new rows.
    ++generation_;
    rows_.clear();
    deleted_.clear();
    view_.clear();
    state_ = TDataSetState::dsBrowse;
    cur_ = -1;
    eof_ = bof_ = true;
    if (AfterOpen) AfterOpen(*this);
    AfterMove();
}

void TQelClientDataSet::Open() {
    if (Active()) return;
    // Runs before the checks below, so the handler may still set the command, its parameters or
    // the field definitions.
    if (BeforeOpen) BeforeOpen(*this);
    if (!provider_ && !CommandText.empty()) throw Error("Zbiór danych " + Name + " nie ma dostawcy danych");
    ++generation_;
    // Without a command the dataset opens empty on the fields defined by the module, as an
    // in-memory table.
    if (!provider_ || CommandText.empty()) {
        if (defs_.empty()) throw Error("Zbiór danych " + Name + " nie ma zdefiniowanych pól");
        rows_.clear();
    } else {
        // Re-coding works on a copy, so Params keep their own coding and are not converted a
        // second time when the dataset is opened again.
        std::vector<Variant> params = Params;
        TranslateValues(params, nullptr, QelTranslateMode, true);
        provider_->CustomState = &GetQelDataSetCustomState();
        // The number of fields that are not data, which is how many values NewRow will add to each
        // row.
        provider_->RowRoom = static_cast<std::size_t>(std::count_if(
            defs_.begin(), defs_.end(), [](const TQelFieldDef& d) { return d.Kind != TFieldKind::fkData; }));
        TQelProviderResult result = provider_->Open(CommandText, params);
        for (auto& values : result.Rows) TranslateValues(values, &result.Fields, QelTranslateMode, false);
        // Fields the module defined keep their settings; calculated ones follow the data.
        std::vector<TQelFieldDef> merged;
        for (auto& f : result.Fields) {
            TQelFieldDef def = f;
            def.Kind = TFieldKind::fkData;
            int i = FieldIndex(f.Name);
            if (i >= 0 && defs_[static_cast<std::size_t>(i)].Kind == TFieldKind::fkData) {
                const auto& own = defs_[static_cast<std::size_t>(i)];
                // A restriction set on either side holds, while display settings come from the
                // module when it gave them. A data field the module defined but the query does not
                // return is dropped, because this loop runs over the result's fields.
                def.Required = own.Required || f.Required;
                def.ReadOnly = own.ReadOnly || f.ReadOnly;
                def.InKey = own.InKey || f.InKey;
                if (!own.DisplayFormat.empty()) def.DisplayFormat = own.DisplayFormat;
                if (!own.DisplayLabel.empty()) def.DisplayLabel = own.DisplayLabel;
                if (!own.EditMask.empty()) def.EditMask = own.EditMask;
            }
            merged.push_back(std::move(def));
        }
        for (const auto& own : defs_)
            if (own.Kind != TFieldKind::fkData) merged.push_back(own);
        // The new definitions must be in place before the rows are made: NewRow sizes a row by
        // defs_, and Coerce reads the type from it.
        defs_ = std::move(merged);
        RebuildFieldIndex();
        rows_.clear();
        rows_.reserve(result.Rows.size());
        std::size_t dataCount = result.Fields.size();
        for (auto& values : result.Rows) {
            auto row = NewRow(std::move(values));
            // Data fields come first in the merged list, in the order of the result, so position i
            // means the same in both. Values that already have the right kind are not touched.
            for (std::size_t i = 0; i < dataCount; ++i) {
                if (!HasFieldKind(defs_[i].DataType, row->values[i].Kind()))
                    row->values[i] = Coerce(static_cast<int>(i), row->values[i]);
            }
            rows_.push_back(std::move(row));
        }
    }
    deleted_.clear();
    state_ = TDataSetState::dsBrowse;
    RebuildView(nullptr);
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    if (AfterOpen) AfterOpen(*this);
    AfterMove();
}

// Drops a pending edit and the unsent changes without posting them; a caller who wants to keep
// them must call Post and ApplyUpdates first. Closing a closed dataset does nothing, and the
// handlers do not run.
void TQelClientDataSet::Close() {
    if (!Active()) return;
    if (BeforeClose) BeforeClose(*this);
    ++generation_;
    state_ = TDataSetState::dsInactive;
    buffer_.clear();
    rows_.clear();
    view_.clear();
    deleted_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    if (AfterClose) AfterClose(*this);
    NotifyObservers();
}

// ---------------------------------------------------------------- statements

DataSetField* TQelClientDataSet::QuickExecSQL(const std::vector<std::string>& sqlLines, const std::string& resultField,
                                              const std::vector<Variant>& params) {
    std::string text;
    for (const auto& line : sqlLines) {
        if (!text.empty()) text += "\n";
        text += line;
    }
    return QuickExecSQL(text, resultField, params);
}

DataSetField* TQelClientDataSet::QuickExecSQL(const std::string& sql, const std::string& resultField,
                                              const std::vector<Variant>& params) {
    Close();
    CommandText = sql;
    Params = params;
    TableName = WordAfterFrom(sql);
    // A SELECT leaves the dataset open on its rows and returns the named field, or null when no
    // name was given or no such column came back. Other statements are executed through the
    // provider, and the dataset stays closed.
    if (FirstWord(sql) == "SELECT") {
        // A missing provider is tolerated here when BeforeOpen is set, because Open runs that
        // handler before it looks for the provider itself.
        if (!provider_ && !BeforeOpen) throw Error("Zbiór danych " + Name + " nie ma dostawcy danych");
        Open();
        return resultField.empty() ? nullptr : FindField(resultField);
    }
    if (!provider_) throw Error("Zbiór danych " + Name + " nie ma dostawcy danych");
    std::vector<Variant> values = params;
    TranslateValues(values, nullptr, QelTranslateMode, true);
    provider_->CustomState = &GetQelDataSetCustomState();
    provider_->Execute(sql, values);
    return nullptr;
}

// Sends the logged changes and returns how many failed. With nothing changed it returns 0 before
// it asks for a provider or a table, so a dataset without either can be saved as long as it is
// untouched.
int TQelClientDataSet::ApplyUpdates(int maxErrors) {
    CheckActive();
    CheckBrowseMode();
    if (ChangeCount() == 0) return 0;
    if (!provider_) throw Error("Zbiór danych " + Name + " nie ma dostawcy danych");
    std::string table = EffectiveUpdateTable();
    if (table.empty()) throw Error("Nie określono tabeli do zapisu zmian zbioru danych " + Name);
    // A negative maxErrors means no limit on failures, 0 that the first one is already too many.
    int limit = maxErrors < 0 ? INT_MAX : maxErrors;
    TQelDataSetDelta delta = Delta();
    // The copy is re-coded for the database, while delta keeps the row ids by record position,
    // which are used below to turn a failure's RecordIndex back into a row.
    TQelDataSetDelta sent = delta;
    for (auto& r : sent.Records) {
        TranslateValues(r.NewValues, &sent.Fields, QelTranslateMode, true);
        TranslateValues(r.OldValues, &sent.Fields, QelTranslateMode, true);
    }
    provider_->CustomState = &GetQelDataSetCustomState();
    TQelApplyResult result = provider_->ApplyUpdates(sent, table, limit);
    if (result.Ok()) {
        MergeRows(nullptr);
        return 0;
    }
    // Within the tolerance the written changes leave the log; beyond it the
    // transaction is lost, so every change stays for another try.
    if (static_cast<int>(result.Failures.size()) <= limit) {
        // With a limit of 2, two failures among ten records take the other eight out of the log;
        // three failures leave all ten in it.
        std::unordered_set<std::size_t> failed;
        for (const auto& f : result.Failures) failed.insert(f.RecordIndex);
        std::vector<std::uint64_t> written;
        for (std::size_t i = 0; i < delta.Records.size(); ++i)
            if (!failed.count(i)) written.push_back(delta.Records[i].RowId);
        MergeRows(&written);
    }
    // When a collector is active the failures go to it and the caller gets their number; otherwise
    // one ApplyError carries all the messages and causes. The log has been cleaned by then, so a
    // retry after the exception sends only what is still unwritten.
    if (UpdateErrorList::Active()) {
        for (const auto& f : result.Failures) UpdateErrorList::Add(f.Message, f.Cause);
    } else {
        std::string message;
        std::vector<std::exception_ptr> causes;
        for (const auto& f : result.Failures) {
            if (!message.empty()) message += kMessageLineBreak;
            message += f.Message;
            causes.push_back(f.Cause);
        }
        throw ApplyError(message, std::move(causes));
    }
    return static_cast<int>(result.Failures.size());
}

// ---------------------------------------------------------------- cursor

TQelClientDataSet::Row* TQelClientDataSet::CurrentRow() const {
    if (cur_ < 0 || cur_ >= static_cast<int>(view_.size())) return nullptr;
    return view_[static_cast<std::size_t>(cur_)];
}

// The row under the filter test comes first, so that a filter handler reading fields gets that row
// and not the one at the cursor. Then comes the edit buffer, then the stored row, and null when
// there is no row.
const Variant& TQelClientDataSet::CurrentValue(int fieldIndex) const {
    std::size_t i = static_cast<std::size_t>(fieldIndex);
    if (filterRow_) return filterRow_->values[i];
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return buffer_[i];
    Row* row = CurrentRow();
    return row ? row->values[i] : NullValue();
}

void TQelClientDataSet::CopyCurrentRecord(TQelFields& fields)
{
    std::vector<std::pair<std::string, TFieldKind>> defs;
    for (const TQelFieldDef& d : FieldDefs())
        defs.emplace_back(d.Name, d.Kind);
    fields.Define(defs);
    // The copied fields get a pointer to this dataset's own state, not a copy, so they must not be
    // used for longer than the dataset lives.
    fields.SetQelDataSetCustomState(&GetQelDataSetCustomState());
    if (!Active())
        return;   // a closed dataset: the fields, without values
    for (int i = 0; i < FieldCount(); ++i)
        fields.SetValue(i, CurrentValue(i), false);
}

// Reads a stored row by its place in the view, without moving the cursor and without looking at
// the edit buffer. Asking for a calculated field may run the calculation first. While calculation
// is switched off, that field gives whatever the row holds, which may be null. A position outside
// the view throws std::out_of_range.
const Variant& TQelClientDataSet::ValueAt(int position, int fieldIndex) const {
    Row* row = view_.at(static_cast<std::size_t>(position));
    std::size_t f = static_cast<std::size_t>(fieldIndex);
    if (!row->calcValid && IsCalculatedKind(defs_.at(f).Kind)) {
        // Filling in the calculated values is not a change of the dataset.
        const_cast<TQelClientDataSet*>(this)->EnsureCalculatedIn(view_, static_cast<std::size_t>(position));
    }
    return row->values[f];
}

// Brings the position into range: with 4 rows left, 4 becomes 3, as after deleting the last one.
// An empty view gives -1, which CurrentRow reads as no row.
void TQelClientDataSet::MoveTo(int position) {
    int n = static_cast<int>(view_.size());
    cur_ = n == 0 ? -1 : std::clamp(position, 0, n - 1);
}

void TQelClientDataSet::AfterMove() {
    EnsureCalculated(CurrentRow());
    if (AfterScroll) AfterScroll(*this);
    NotifyObservers();
}

void TQelClientDataSet::ScrollTo(int position) {
    if (BeforeScroll) BeforeScroll(*this);
    MoveTo(position);
    // With at least one row both flags go down, and First, Last and MoveBy raise theirs after this
    // call. With none, both are up.
    bof_ = eof_ = view_.empty();
    AfterMove();
}

void TQelClientDataSet::First() {
    CheckActive();
    CheckBrowseMode();
    ScrollTo(0);
    bof_ = true;
}

void TQelClientDataSet::Last() {
    CheckActive();
    CheckBrowseMode();
    ScrollTo(static_cast<int>(view_.size()) - 1);
    eof_ = true;
}

// eof_ goes up only on the step that finds no further row, and the cursor stays on the last one. A
// loop that runs until the end therefore still handles the last row: with 3 rows, the third call
// sets eof_. No scroll handler runs on that step.
void TQelClientDataSet::Next() {
    CheckActive();
    CheckBrowseMode();
    if (cur_ + 1 < static_cast<int>(view_.size())) {
        ScrollTo(cur_ + 1);
    } else {
        eof_ = true;
        bof_ = view_.empty();
    }
}

void TQelClientDataSet::Prior() {
    CheckActive();
    CheckBrowseMode();
    if (cur_ > 0) {
        ScrollTo(cur_ - 1);
    } else {
        bof_ = true;
        eof_ = view_.empty();
    }
}

// The cursor stops at the ends, and the flag shows that the distance went further. With 5 rows,
// the cursor at position 3 and a distance of 4, the target 7 becomes 4 and eof_ is set.
void TQelClientDataSet::MoveBy(int distance) {
    CheckActive();
    CheckBrowseMode();
    int target = cur_ + distance;
    int n = static_cast<int>(view_.size());
    if (n == 0) return;
    ScrollTo(target);
    if (target >= n) eof_ = true;
    if (target < 0) bof_ = true;
}

// Counts from 1, with 0 for no record. During an insert it gives the place the new row is to take,
// though cur_ still stands on the old row.
int TQelClientDataSet::RecNo() const {
    if (state_ == TDataSetState::dsInsert) return insertPos_ + 1;
    return cur_ < 0 ? 0 : cur_ + 1;
}

void TQelClientDataSet::SetRecNo(int recNo) {
    CheckActive();
    CheckBrowseMode();
    ScrollTo(recNo - 1);
}

// ---------------------------------------------------------------- editing

void TQelClientDataSet::CheckBrowseMode() {
    // A pending edit is posted, not dropped. If a check in Post throws, the exception goes through
    // the calling method before it moves anything, and the record stays in edit.
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) Post();
}

void TQelClientDataSet::Append() {
    CheckActive();
    CheckBrowseMode();
    // Set after the pending record is posted and read by Insert, which tells the two ways of
    // adding a row apart by this flag.
    appending_ = true;
    Insert();
}

void TQelClientDataSet::Insert() {
    CheckActive();
    CheckBrowseMode();
    // Read and cleared at once, so a BeforeInsert handler that throws does not turn the next plain
    // Insert into an Append.
    bool appending = appending_;
    appending_ = false;
    if (BeforeInsert) BeforeInsert(*this);
    if (BeforeScroll) BeforeScroll(*this);
    buffer_.assign(defs_.size(), Variant());
    bufferDirty_.assign(defs_.size(), 1);
    bufferCalcValid_ = false;
    // A plain insert goes before the current row; an append, or an insert with no current row,
    // goes to the end. cur_ is left alone, so Cancel can return to the row that was current.
    insertPos_ = appending || cur_ < 0 ? static_cast<int>(view_.size()) : cur_;
    appendingRow_ = appending;
    state_ = TDataSetState::dsInsert;
    eof_ = bof_ = false;
    // Runs once the state is dsInsert, because SetFieldValue refuses to write outside an edit. The
    // calculation after it is needed for a handler that sets nothing, where no assignment would
    // have started one.
    if (OnNewRecord) OnNewRecord(*this);
    Calculate(buffer_, bufferDirty_, bufferCalcValid_);
    if (AfterInsert) AfterInsert(*this);
    if (AfterScroll) AfterScroll(*this);
    NotifyObservers();
}

// On a dataset without a current row, Edit starts an insert instead. When an edit or insert is
// already under way it does nothing, so a caller need not check the state.
void TQelClientDataSet::Edit() {
    CheckActive();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
    Row* row = CurrentRow();
    if (!row) {
        Insert();
        return;
    }
    if (BeforeEdit) BeforeEdit(*this);
    QelDataTest(TQelDataTestMode::qeltmBeforeEdit);
    // The edit works on a copy. The stored row stays as it was until Post, so Cancel has only to
    // drop the buffer.
    buffer_ = row->values;
    bufferDirty_ = row->calcDirty;
    // An empty list means the row has not been calculated yet, so the fields all count as changed.
    if (bufferDirty_.empty()) bufferDirty_.assign(defs_.size(), 1);
    bufferCalcValid_ = row->calcValid;
    state_ = TDataSetState::dsEdit;
    if (AfterEdit) AfterEdit(*this);
    NotifyObservers();
}

void TQelClientDataSet::SetFieldValue(int fieldIndex, const Variant& value) {
    CheckEditing();
    std::size_t i = static_cast<std::size_t>(fieldIndex);
    const auto& def = defs_.at(i);
    if (def.ReadOnly) throw Error("Nie można zmienić pola " + def.Name + " (tylko do odczytu)");
    Variant v = Coerce(fieldIndex, value);
    // Setting the value a field already has ends here, without recalculation, change handler or
    // notification. This also ends the loop when two change handlers set each other's fields to
    // settled values.
    if (buffer_[i] == v && buffer_[i].Kind() == v.Kind()) return;
    buffer_[i] = std::move(v);
    if (def.Kind == TFieldKind::fkData) {
        // The mark goes on before Calculate, which hands it to the calculation to show what
        // changed. Calculation comes before the change handler, so the handler reads calculated
        // fields that match the new value. If calculation is switched off, bufferCalcValid_ stays
        // false and QelCalculateEnable catches up.
        bufferDirty_[i] = 1;
        bufferCalcValid_ = false;
        DataChanged(fieldIndex);
        Calculate(buffer_, bufferDirty_, bufferCalcValid_);
    }
    if (const auto* handler = changeByIndex_[i]) (*handler)(*fields_[i]);
    NotifyObservers();
}

// Only ftString fields are trimmed, memo texts keep their spaces. Looking at the first and last
// character avoids copying the texts that need no change.
void TQelClientDataSet::TrimStrings() {
    if (DisableStringTrim) return;
    for (std::size_t i = 0; i < defs_.size(); ++i) {
        if (defs_[i].DataType != TFieldType::ftString) continue;
        const std::string* s = buffer_[i].TextIf();
        if (!s || s->empty()) continue;
        if (s->front() != ' ' && s->back() != ' ') continue;
        buffer_[i] = Variant(Trim(*s, " "));
    }
}

// Stamps who and when: the fields for creation on an insert, those for modification on an edit.
// Fields the dataset does not have are skipped, and without a session nothing is stamped.
void TQelClientDataSet::FillAudit() {
    if (!SaveUserDataOnChanges) return;
    if (customState_ && customState_->ReadAsBoolean("STAN", "PRZETWARZANIE", false)) return;
    DataSetSession* session = CurrentDataSetSession();
    if (!session) return;
    bool inserting = state_ == TDataSetState::dsInsert;
    int who = FieldIndex(inserting ? WhoCreatedFieldName : WhoModifiedFieldName);
    int when = FieldIndex(inserting ? WhenCreatedFieldName : WhenModifiedFieldName);
    // Written straight into the buffer, so the stamp also reaches a field marked ReadOnly, which
    // SetFieldValue would refuse, and no change handler runs.
    if (who >= 0) buffer_[static_cast<std::size_t>(who)] = Coerce(who, Variant(session->UserKey()));
    if (when >= 0) buffer_[static_cast<std::size_t>(when)] = Coerce(when, Variant::FromDateTime(session->ServerTime()));
}

void TQelClientDataSet::CheckRequired() {
    for (std::size_t i = 0; i < defs_.size(); ++i) {
        const auto& def = defs_[i];
        if (def.Required && def.Kind == TFieldKind::fkData && buffer_[i].IsNull())
            throw Error("Pole " + (def.DisplayLabel.empty() ? def.Name : def.DisplayLabel) + " musi mieć wartość");
    }
}

void TQelClientDataSet::Post() {
    CheckActive();
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
    if (BeforePost) BeforePost(*this);
    QelDataTest(TQelDataTestMode::qeltmBeforePost);
    // The order matters: trimming and the stamps come before the checks, so a required audit field
    // is filled by the time CheckRequired looks at it. An exception from one of these steps leaves
    // the record in edit, since buffer_ is moved into a row only further down.
    TrimStrings();
    FillAudit();
    CheckRequired();
    ValidateRecord();
    Row* stored;
    if (state_ == TDataSetState::dsInsert) {
        auto row = NewRow(std::move(buffer_));
        row->calcDirty = std::move(bufferDirty_);
        row->calcValid = bufferCalcValid_;
        // With logging off the row counts as unmodified, so ApplyUpdates does not send it.
        row->status = logChanges_ ? TUpdateStatus::usInserted : TUpdateStatus::usUnmodified;
        stored = row.get();
        int n = static_cast<int>(view_.size());
        if (appendingRow_ || insertPos_ >= n) {
            rows_.push_back(std::move(row));
        } else {
            // The insert position refers to the view, which may be filtered or sorted, so the
            // matching place in rows_ is found through the row that stands there.
            Row* before = view_[static_cast<std::size_t>(insertPos_)];
            auto it = std::find_if(rows_.begin(), rows_.end(), [&](const auto& r) { return r.get() == before; });
            rows_.insert(it, std::move(row));
        }
        // buffer_ has been moved into the row, so the state has to change before anything reads a
        // field; CurrentValue would otherwise read the emptied buffer.
        state_ = TDataSetState::dsBrowse;
        if (filtered_ || !indexFields_.empty()) {
            // The new row takes its sorted place, or drops out of the view when the filter rejects
            // it; the cursor then stays near its old position.
            RebuildView(stored);
        } else {
            int pos = std::min(insertPos_, n);
            view_.insert(view_.begin() + pos, stored);
            cur_ = pos;
        }
    } else {
        stored = CurrentRow();
        // The original values are kept at the first change only. A row edited from 5 to 6 and then
        // to 7 still has 5 as its original, which Delta sends as the old value. An inserted row
        // stays inserted however often it is edited.
        if (logChanges_ && stored->status == TUpdateStatus::usUnmodified) {
            stored->original = stored->values;
            stored->status = TUpdateStatus::usModified;
        }
        stored->values = std::move(buffer_);
        stored->calcDirty = std::move(bufferDirty_);
        stored->calcValid = bufferCalcValid_;
        state_ = TDataSetState::dsBrowse;
        if (filtered_ || !indexFields_.empty()) RebuildView(stored);
    }
    buffer_.clear();
    bufferDirty_.clear();
    eof_ = bof_ = false;
    EnsureCalculated(CurrentRow());
    RecordStored();
    if (AfterPost) AfterPost(*this);
    NotifyObservers();
}

void TQelClientDataSet::Cancel() {
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
    if (BeforeCancel) BeforeCancel(*this);
    state_ = TDataSetState::dsBrowse;
    buffer_.clear();
    bufferDirty_.clear();
    // An insert did not move cur_, so the cursor is back on the row that was current before it;
    // MoveTo merely brings it into range.
    MoveTo(cur_);
    eof_ = bof_ = view_.empty();
    EnsureCalculated(CurrentRow());
    if (AfterCancel) AfterCancel(*this);
    NotifyObservers();
}

void TQelClientDataSet::Delete() {
    CheckActive();
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (!CurrentRow()) throw Error("Zbiór danych " + Name + " jest pusty");
    // A pending edit is dropped and not posted: checking values that are about to go could block
    // the delete.
    if (state_ == TDataSetState::dsEdit) {
        state_ = TDataSetState::dsBrowse;
        buffer_.clear();
        bufferDirty_.clear();
    }
    // The test first: a handler may delete the row's details, and a refused
    // delete must leave them (outside a transaction they would be gone).
    QelDataTest(TQelDataTestMode::qeltmBeforeDelete);
    if (BeforeDelete) BeforeDelete(*this);
    RecordDeleting();
    if (BeforeScroll) BeforeScroll(*this);
    Row* row = CurrentRow();
    view_.erase(view_.begin() + cur_);
    RemoveRow(row);
    // cur_ now points to the row that followed the deleted one, or, when the last one was deleted,
    // is brought back to the new last row.
    MoveTo(cur_);
    eof_ = bof_ = view_.empty();
    RecordStored();
    if (AfterDelete) AfterDelete(*this);
    AfterMove();
}

void TQelClientDataSet::RemoveRow(Row* row) {
    auto it = std::find_if(rows_.begin(), rows_.end(), [&](const auto& r) { return r.get() == row; });
    if (it == rows_.end()) return;
    std::unique_ptr<Row> owned = std::move(*it);
    rows_.erase(it);
    // The database has not seen an inserted row, so deleting it leaves nothing to send. The same
    // holds for every row while logging is off.
    if (!logChanges_ || owned->status == TUpdateStatus::usInserted) return;
    // Delta reads the old values of a deleted row from original, which an unmodified row does not
    // have yet. A modified row keeps the ones saved at its first change.
    if (owned->status == TUpdateStatus::usUnmodified) owned->original = owned->values;
    owned->status = TUpdateStatus::usDeleted;
    deleted_.push_back(std::move(owned));
}

// ---------------------------------------------------------------- bookmarks, locate, filter, index

TBookmark TQelClientDataSet::GetBookmark() const {
    // The bookmark is the row's id and not its position, so it still finds the row after sorting
    // or filtering; 0 stands for no row.
    Row* row = CurrentRow();
    return row ? row->id : 0;
}

bool TQelClientDataSet::BookmarkValid(TBookmark bookmark) const {
    return bookmark != 0 && std::any_of(view_.begin(), view_.end(), [&](Row* r) { return r->id == bookmark; });
}

void TQelClientDataSet::GotoBookmark(TBookmark bookmark) {
    CheckActive();
    CheckBrowseMode();
    for (std::size_t i = 0; i < view_.size(); ++i) {
        if (view_[i]->id == bookmark) {
            ScrollTo(static_cast<int>(i));
            return;
        }
    }
    throw Error("Nie znaleziono rekordu w zbiorze danych " + Name);
}

// Searches the view from its first row and moves the cursor to the first match; without one the
// cursor stays where it was. A pending edit is posted in either case. An unknown field name, or a
// number of values other than the number of fields, throws instead of returning false.
bool TQelClientDataSet::Locate(const std::string& fieldNames, const std::vector<Variant>& values, TLocateOptions options) {
    CheckActive();
    CheckBrowseMode();
    std::vector<std::string> names = SplitNames(fieldNames);
    if (names.size() != values.size()) throw Error("Liczba wartości nie odpowiada liczbie pól: " + fieldNames);
    std::vector<int> idx;
    std::vector<Variant> wanted;
    for (std::size_t k = 0; k < names.size(); ++k) {
        int i = FieldByName(names[k]).Index();
        idx.push_back(i);
        const auto& t = defs_[static_cast<std::size_t>(i)].DataType;
        if (IsTextType(t)) {
            wanted.push_back(values[k].IsNull() ? Variant() : Variant(values[k].AsString()));
        } else {
            try {
                wanted.push_back(Coerce(i, values[k]));
            } catch (const Error&) {
                return false;   // a value the field cannot hold matches no row
            }
        }
    }
    for (std::size_t r = 0; r < view_.size(); ++r) {
        Row* row = view_[r];
        // Calculated fields can be searched too, so a row's values are brought up to date before
        // they are compared.
        if (hasCalcFields_) EnsureCalculatedIn(view_, r);
        bool match = true;
        for (std::size_t k = 0; k < idx.size() && match; ++k) {
            const Variant& v = row->values[static_cast<std::size_t>(idx[k])];
            const Variant& w = wanted[k];
            const std::string* ws = w.TextIf();
            const std::string* vs = v.TextIf();
            if (ws && vs) {
                match = TextMatches(*vs, *ws, options.CaseInsensitive, options.PartialKey);
            } else if (w.IsNull() || v.IsNull()) {
                // Null matches null and nothing else.
                match = w.IsNull() && v.IsNull();
            } else if (ws) {
                match = false;
            } else {
                match = CompareValues(v, w) == 0;
            }
        }
        if (match) {
            ScrollTo(static_cast<int>(r));
            return true;
        }
    }
    return false;
}

bool TQelClientDataSet::PassesFilter(Row* row) {
    if (!filtered_ || !OnFilterRecord) return true;
    if (hasCalcFields_) EnsureCalculated(row);
    // From here CurrentValue gives the values of this row. The pointer must be cleared also when
    // the handler throws, or later reads would go on showing the tested row.
    filterRow_ = row;
    try {
        bool ok = OnFilterRecord(*this);
        filterRow_ = nullptr;
        return ok;
    } catch (...) {
        filterRow_ = nullptr;
        throw;
    }
}

// Makes the view anew: filter, calculated index fields, sort, then the cursor. keep names the row
// the cursor should follow; with null it follows the current one.
void TQelClientDataSet::RebuildView(Row* keep) {
    // Must be read before the view is cleared, because CurrentRow looks it up there.
    Row* current = keep ? keep : CurrentRow();
    view_.clear();
    view_.reserve(rows_.size());
    if (hasCalcFields_ && filtered_ && OnFilterRecord && CalculatesOnProvider()) {
        // The filter reads calculated values: the provider calculates them in groups first.
        std::vector<Row*> all;
        all.reserve(rows_.size());
        for (auto& r : rows_) all.push_back(r.get());
        for (std::size_t i = 0; i < all.size(); ++i) EnsureCalculatedIn(all, i);
    }
    for (auto& r : rows_)
        if (PassesFilter(r.get())) view_.push_back(r.get());
    // Sorting by a calculated field needs its value in all the rows of the view, so they are
    // calculated now and not when the cursor reaches them.
    if (hasCalcFields_ && std::any_of(indexFields_.begin(), indexFields_.end(), [this](int f) {
            return IsCalculatedKind(defs_[static_cast<std::size_t>(f)].Kind);
        })) {
        for (std::size_t i = 0; i < view_.size(); ++i) EnsureCalculatedIn(view_, i);
    }
    if (!indexFields_.empty()) {
        // Texts are ordered by their Polish sort keys, made once per row.
        const std::size_t n = view_.size(), m = indexFields_.size();
        // One flat array holds the keys of all rows: the key of row r and index field k is at r *
        // m + k, so with two index fields row 3, field 1 is at 7.
        std::vector<std::string> textKeys(n * m);
        std::vector<std::uint8_t> hasKey(n * m, 0);
        for (std::size_t r = 0; r < n; ++r)
            for (std::size_t k = 0; k < m; ++k)
                if (const std::string* t = view_[r]->values[static_cast<std::size_t>(indexFields_[k])].TextIf()) {
                    textKeys[r * m + k] = PolishSortKey(*t);
                    hasKey[r * m + k] = 1;
                }
        // Positions are sorted and not the rows, so the keys can stay where they are. The sort is
        // stable: rows with equal keys keep their order from rows_.
        std::vector<std::size_t> order(n);
        for (std::size_t r = 0; r < n; ++r) order[r] = r;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            for (std::size_t k = 0; k < m; ++k) {
                int c;
                if (hasKey[a * m + k] && hasKey[b * m + k]) {
                    c = textKeys[a * m + k].compare(textKeys[b * m + k]);
                } else {
                    // At least one of the two is not a text here, such as a null or a number, and
                    // CompareValues puts nulls first.
                    std::size_t f = static_cast<std::size_t>(indexFields_[k]);
                    c = CompareValues(view_[a]->values[f], view_[b]->values[f]);
                }
                if (c != 0) return c < 0;
            }
            return false;
        });
        std::vector<Row*> sorted(n);
        for (std::size_t r = 0; r < n; ++r) sorted[r] = view_[order[r]];
        view_ = std::move(sorted);
    }
    // When the row to follow has left the view, the cursor keeps its old position as far as there
    // are rows, and goes to -1 in an empty view.
    auto it = std::find(view_.begin(), view_.end(), current);
    if (it != view_.end()) cur_ = static_cast<int>(it - view_.begin());
    else MoveTo(cur_ < 0 ? 0 : cur_);
}

void TQelClientDataSet::SetFiltered(bool filtered) {
    if (filtered_ == filtered) return;
    CheckBrowseMode();
    filtered_ = filtered;
    Refresh();
}

// Applies the filter and the order again to the rows in memory; it does not read from the
// provider. New data needs Close and Open.
void TQelClientDataSet::Refresh() {
    if (!Active()) return;
    CheckBrowseMode();
    RebuildView(nullptr);
    eof_ = bof_ = view_.empty();
    AfterMove();
}

// On an open dataset an unknown name throws before anything has changed. On a closed one the names
// are merely stored, and RebuildFieldIndex resolves them when the fields are known.
void TQelClientDataSet::SetIndexFieldNames(const std::string& names) {
    if (Active())
        for (const auto& n : SplitNames(names)) FieldByName(n);
    indexNames_ = names;
    indexFields_ = ResolveFields(names);
    if (Active()) Refresh();
}

// Clears the rows together with the change log, so the removed rows are not sent as deletes by
// ApplyUpdates. A pending edit is cancelled, not posted.
void TQelClientDataSet::EmptyDataSet() {
    CheckActive();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) Cancel();
    ++generation_;
    rows_.clear();
    view_.clear();
    deleted_.clear();
    calcCache_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    NotifyObservers();
}

// ---------------------------------------------------------------- change log

void TQelClientDataSet::SetLogChanges(bool on) { logChanges_ = on; }

int TQelClientDataSet::ChangeCount() const {
    int n = static_cast<int>(deleted_.size());
    for (const auto& r : rows_)
        if (r->status != TUpdateStatus::usUnmodified) ++n;
    return n;
}

TUpdateStatus TQelClientDataSet::UpdateStatus() const {
    if (state_ == TDataSetState::dsInsert) return TUpdateStatus::usInserted;
    Row* row = CurrentRow();
    return row ? row->status : TUpdateStatus::usUnmodified;
}

// Gives the value from before the logged changes. For a row not yet changed this is the stored
// value, which during an edit is still the one from before the edit. A record being inserted has
// no old value and gives null.
Variant TQelClientDataSet::OldValue(int fieldIndex) const {
    Row* row = CurrentRow();
    if (!row || state_ == TDataSetState::dsInsert) return Variant();
    std::size_t i = static_cast<std::size_t>(fieldIndex);
    return row->status == TUpdateStatus::usModified ? row->original[i] : row->values[i];
}

TQelDataSetDelta TQelClientDataSet::Delta() const {
    TQelDataSetDelta delta;
    for (int i : dataFields_) delta.Fields.push_back(defs_[static_cast<std::size_t>(i)]);
    // Picks the data fields in the order of delta.Fields, so value i of a record belongs to field
    // i there. Calculated fields are not sent.
    auto project = [this](const std::vector<Variant>& v) {
        std::vector<Variant> out;
        out.reserve(dataFields_.size());
        for (int i : dataFields_) out.push_back(v[static_cast<std::size_t>(i)]);
        return out;
    };
    // Deletes stand first in the list, ahead of inserts and modifications, so a new row can take
    // over the key of a deleted one when the records are carried out in this order.
    for (const auto& r : deleted_) {
        TQelDeltaRecord rec;
        rec.Kind = TUpdateKind::ukDelete;
        rec.OldValues = project(r->original);
        rec.RowId = r->id;
        delta.Records.push_back(std::move(rec));
    }
    for (const auto& r : rows_) {
        if (r->status == TUpdateStatus::usUnmodified) continue;
        TQelDeltaRecord rec;
        rec.RowId = r->id;
        rec.NewValues = project(r->values);
        if (r->status == TUpdateStatus::usInserted) {
            rec.Kind = TUpdateKind::ukInsert;
        } else {
            rec.Kind = TUpdateKind::ukModify;
            rec.OldValues = project(r->original);
        }
        delta.Records.push_back(std::move(rec));
    }
    return delta;
}

// Takes changes out of the log and keeps the current values as the new starting point. A null list
// means every row, an empty one none. Deleted rows that are chosen are gone for good.
void TQelClientDataSet::MergeRows(const std::vector<std::uint64_t>* only) {
    std::unordered_set<std::uint64_t> ids;
    if (only) ids.insert(only->begin(), only->end());
    auto chosen = [&](const Row& r) { return !only || ids.count(r.id) > 0; };
    for (auto& r : rows_) {
        if (!chosen(*r)) continue;
        r->status = TUpdateStatus::usUnmodified;
        r->original.clear();
        r->original.shrink_to_fit();
    }
    deleted_.erase(std::remove_if(deleted_.begin(), deleted_.end(), [&](const auto& r) { return chosen(*r); }),
                   deleted_.end());
}

void TQelClientDataSet::MergeChangeLog() {
    CheckBrowseMode();
    MergeRows(nullptr);
}

// Undoes the logged changes in memory: inserted rows go, modified ones get their original values
// back, deleted ones return. The provider is not asked.
void TQelClientDataSet::CancelUpdates() {
    if (!Active()) return;
    Cancel();
    Row* current = CurrentRow();
    std::vector<std::unique_ptr<Row>> kept;
    kept.reserve(rows_.size() + deleted_.size());
    for (auto& r : rows_) {
        if (r->status == TUpdateStatus::usInserted) {
            // The inserted row is destroyed when rows_ is replaced below, so it must not be passed
            // on as the row to follow.
            if (r.get() == current) current = nullptr;
            continue;
        }
        if (r->status == TUpdateStatus::usModified) {
            r->values = std::move(r->original);
            r->original.clear();
            r->status = TUpdateStatus::usUnmodified;
            // The calculated values belong to the undone data; with an empty dirty list the next
            // calculation treats every field as changed.
            r->calcValid = false;
            r->calcDirty.clear();
        }
        kept.push_back(std::move(r));
    }
    // Returned rows go to the end, since their old place is not recorded; an index puts them back
    // in order in the view.
    for (auto& r : deleted_) {
        r->values = std::move(r->original);
        r->original.clear();
        r->status = TUpdateStatus::usUnmodified;
        r->calcValid = false;
        r->calcDirty.clear();
        kept.push_back(std::move(r));
    }
    deleted_.clear();
    rows_ = std::move(kept);
    RebuildView(current);
    eof_ = bof_ = view_.empty();
    AfterMove();
}

// Copies what is needed to undo a failed save: the edit buffer, the change log and the cursor.
// Unmodified rows are not copied, as the row itself keeps its original values if the save changes
// it, so the cost follows the number of changes and not of rows.
TQelClientDataSet::SavePoint TQelClientDataSet::TakeSavePoint() const {
    SavePoint point;
    point.generation = generation_;
    point.state = state_;
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) point.buffer = buffer_;
    point.insertPos = insertPos_;
    point.appendingRow = appendingRow_;
    Row* current = CurrentRow();
    point.currentRowId = current ? current->id : 0;
    point.nextRowId = nextId_;
    const bool editing = state_ == TDataSetState::dsEdit;
    for (const auto& r : rows_)
        if (r->status != TUpdateStatus::usUnmodified || (editing && r.get() == current))
            point.rows.push_back({r->id, r->status, r->values, r->original});
    for (const auto& r : deleted_) point.deleted.push_back({r->id, r->status, r->values, r->original});
    return point;
}

void TQelClientDataSet::RestoreSavePoint(const SavePoint& point) {
    // The dataset was closed, reopened or emptied in the meantime, so the recorded ids do not fit
    // its rows.
    if (!Active() || generation_ != point.generation) return;
    buffer_.clear();
    bufferDirty_.clear();
    state_ = TDataSetState::dsBrowse;
    // Rows the save made go; the others get back their values and status.
    std::unordered_map<std::uint64_t, const LoggedRow*> logged;
    for (const auto& r : point.rows) logged.emplace(r.id, &r);
    std::vector<std::unique_ptr<Row>> kept;
    kept.reserve(rows_.size());
    for (auto& r : rows_) {
        // Ids grow, so a row with this id or a higher one was made after the save point was taken.
        if (r->id >= point.nextRowId) continue;
        auto it = logged.find(r->id);
        if (it != logged.end()) {
            r->status = it->second->status;
            r->values = it->second->values;
            r->original = it->second->original;
        } else if (r->status == TUpdateStatus::usModified) {
            // The row was unmodified at the save point, so its original values are the ones it had
            // then.
            r->values = std::move(r->original);
            r->original.clear();
            r->status = TUpdateStatus::usUnmodified;
        } else {
            r->status = TUpdateStatus::usUnmodified;
        }
        r->calcValid = false;
        r->calcDirty.clear();
        kept.push_back(std::move(r));
    }
    rows_ = std::move(kept);
    deleted_.clear();
    for (const auto& d : point.deleted) {
        auto row = std::make_unique<Row>();
        row->id = d.id;
        row->status = d.status;
        row->values = d.values;
        row->original = d.original;
        deleted_.push_back(std::move(row));
    }
    Row* current = nullptr;
    for (auto& r : rows_)
        if (r->id == point.currentRowId) current = r.get();
    // The view still holds pointers to rows just dropped, so it is cleared before RebuildView and
    // CurrentRow use it.
    view_.clear();
    cur_ = -1;
    RebuildView(current);
    eof_ = bof_ = view_.empty();
    if (point.state == TDataSetState::dsEdit || point.state == TDataSetState::dsInsert) {
        // Puts the user back into the record with what was typed, without running the edit or
        // insert handlers again. Everything is marked changed, so the calculated fields are made
        // anew from the buffer.
        buffer_ = point.buffer;
        buffer_.resize(defs_.size());
        bufferDirty_.assign(defs_.size(), 1);
        bufferCalcValid_ = false;
        insertPos_ = std::min(point.insertPos, static_cast<int>(view_.size()));
        appendingRow_ = point.appendingRow;
        state_ = point.state;
        eof_ = bof_ = false;
        Calculate(buffer_, bufferDirty_, bufferCalcValid_);
    } else {
        EnsureCalculated(CurrentRow());
    }
    NotifyObservers();
}

// Runs a save and, when it throws, restores the rows and the edit in progress before passing the
// exception on. After a successful save nothing is restored.
void TQelClientDataSet::SaveOrKeepEditing(const std::function<void()>& save) {
    const SavePoint point = TakeSavePoint();
    try {
        save();
    } catch (...) {
        try {
            RestoreSavePoint(point);
        } catch (...) {
            // the save's own failure is what the caller must see
        }
        // The inner handler has ended by now, so this rethrows the exception of save and not one
        // from the restore.
        throw;
    }
}

namespace {
// Nests the datasets: for A and B, A's save point is taken first, then B's, and only then does
// save run. A failure restores B and then A on its way out. Null entries are passed over.
void SaveOrKeepEditingFrom(const std::vector<TQelClientDataSet*>& dataSets, std::size_t from,
                           const std::function<void()>& save) {
    if (from == dataSets.size()) {
        save();
        return;
    }
    if (!dataSets[from]) {
        SaveOrKeepEditingFrom(dataSets, from + 1, save);
        return;
    }
    dataSets[from]->SaveOrKeepEditing([&] { SaveOrKeepEditingFrom(dataSets, from + 1, save); });
}
} // namespace

void SaveOrKeepEditing(const std::vector<TQelClientDataSet*>& dataSets, const std::function<void()>& save) {
    SaveOrKeepEditingFrom(dataSets, 0, save);
}

// ---------------------------------------------------------------- calculation

void TQelClientDataSet::SetQelCalcDependency(const std::vector<std::string>& lines) { deps_.SetLines(lines); }

// The kept results were filed under keys made of other fields, so they are dropped with the old
// list.
void TQelClientDataSet::SetQelKeyCalcFields(const std::string& names) {
    keyCalcNames_ = names;
    keyCalcFields_ = ResolveFields(names);
    calcCache_.clear();
}

bool TQelClientDataSet::CanCalculate(TQelClientDataSet& dataSet, const std::string& fieldName) {
    return calcDisable_ == 0;
}

void TQelClientDataSet::QelCalculateDisable() { ++calcDisable_; }

// Calls nest, and the last one catches up on the current record alone; other rows are calculated
// when they are reached. A call without a matching disable does nothing.
void TQelClientDataSet::QelCalculateEnable() {
    if (calcDisable_ == 0) return;
    if (--calcDisable_ > 0 || !Active()) return;
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
        Calculate(buffer_, bufferDirty_, bufferCalcValid_);
    else
        EnsureCalculated(CurrentRow());
    NotifyObservers();
}

// For use when something outside the row that a calculation depends on has changed. Rows are only
// marked here; the current record is calculated at once, the rest as they are visited.
void TQelClientDataSet::ClearCalcData() {
    calcCache_.clear();
    for (auto& r : rows_) {
        r->calcValid = false;
        r->calcDirty.clear();
    }
    if (!Active()) return;
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) {
        bufferDirty_.assign(defs_.size(), 1);
        Calculate(buffer_, bufferDirty_, bufferCalcValid_);
    } else {
        EnsureCalculated(CurrentRow());
    }
    NotifyObservers();
}

void TQelClientDataSet::EnsureCalculated(Row* row) {
    if (!row || !hasCalcFields_ || row->calcValid) return;
    if (row->calcDirty.empty()) row->calcDirty.assign(defs_.size(), 1);
    Calculate(row->values, row->calcDirty, row->calcValid);
}

bool TQelClientDataSet::CalculatesOnProvider() const {
    return QelCalcMode == TQelCalcMode::qelcmOnBoth && provider_ && QelRemoteCalcCount > 0;
}

// Makes sure one row of a sequence is calculated and, when the provider does the work, takes the
// following rows along. With QelRemoteCalcCount at 20, asking for position 40 handles 40 to 59, so
// the next 19 calls return at once. Rows already valid are skipped.
void TQelClientDataSet::EnsureCalculatedIn(const std::vector<Row*>& sequence, std::size_t position) {
    Row* row = sequence.at(position);
    if (!hasCalcFields_ || row->calcValid) return;
    Row* current = CurrentRow();
    if (row == current || !CalculatesOnProvider()) {
        EnsureCalculated(row);
        return;
    }
    // The current record stays with the client.
    std::size_t end = std::min(sequence.size(), position + static_cast<std::size_t>(QelRemoteCalcCount));
    for (std::size_t i = position; i < end; ++i) {
        Row* r = sequence[i];
        if (r->calcValid || r == current) continue;
        if (r->calcDirty.empty()) r->calcDirty.assign(defs_.size(), 1);
        Calculate(r->values, r->calcDirty, r->calcValid, true);
    }
}

// The separator keeps the parts apart: "1" with "23" and "12" with "3" would otherwise both make
// the key "123".
std::string TQelClientDataSet::CalcKeyOf(const std::vector<Variant>& values) const {
    std::string key;
    for (int i : keyCalcFields_) {
        key += values[static_cast<std::size_t>(i)].AsString();
        key += '\x1f';
    }
    return key;
}

void TQelClientDataSet::Calculate(std::vector<Variant>& values, std::vector<std::uint8_t>& dirty, bool& valid,
                                  bool onProvider) {
    if (!hasCalcFields_) {
        valid = true;
        return;
    }
    // Returns with valid still false, so the record is calculated later. The calculating_ test
    // keeps a handler that reads calculated fields from starting a second calculation on the
    // shared qelFields_.
    if (calcDisable_ > 0 || calculating_) return;
    if (dirty.size() != defs_.size()) dirty.assign(defs_.size(), 1);
    std::string key;
    if (!keyCalcFields_.empty()) {
        key = CalcKeyOf(values);
        auto it = calcCache_.find(key);
        if (it != calcCache_.end()) {
            // Values kept for this key: only what differs since then counts as changed.
            bool any = false;
            for (std::size_t i = 0; i < defs_.size(); ++i) {
                if (defs_[i].Kind == TFieldKind::fkData) {
                    // The marks are made anew by comparing with the kept record: a field that
                    // differs from it counts as changed, even if it was calculated before, because
                    // the calculated values now come from that record.
                    dirty[i] = !(it->second[i] == values[i]);
                    any = any || dirty[i];
                } else {
                    values[i] = it->second[i];
                }
            }
            // The same data under the same key: the kept values are right, and no handler or
            // provider is called.
            if (!any) {
                valid = true;
                return;
            }
        }
    }
    if (OnCalcFields || onProvider) {
        FlagGuard guard(calculating_);
        if (!customState_) customState_ = std::make_unique<TQelParamList>();
        qelFields_.SetQelDataSetCustomState(customState_.get());
        qelFields_.SetDisableCount(calcDisable_);
        // qelFields_ is one working record shared by all the rows, so it is loaded in full before
        // each calculation.
        for (std::size_t i = 0; i < defs_.size(); ++i) qelFields_.SetValue(static_cast<int>(i), values[i], dirty[i] != 0);
        bool done = false;
        if (onProvider) {
            provider_->CustomState = customState_.get();
            // The provider may decline by returning false, and then the local handler does the
            // calculation.
            done = provider_->CalculateRecord(qelFields_);
        }
        if (!done && OnCalcFields) OnCalcFields(qelFields_);
        // Results are brought to the type of their field, so a handler may set a number as text;
        // one that cannot be converted throws. Data fields are not copied back, so a handler
        // cannot change them this way.
        for (std::size_t i = 0; i < defs_.size(); ++i)
            if (defs_[i].Kind != TFieldKind::fkData) values[i] = Coerce(static_cast<int>(i), qelFields_.RField(static_cast<int>(i)).Value());
    }
    std::fill(dirty.begin(), dirty.end(), 0);
    valid = true;
    if (!keyCalcFields_.empty()) calcCache_[key] = values;
}

// ---------------------------------------------------------------- dictionaries, state, data test

std::string TQelClientDataSet::DictionaryOf(const std::string& fieldName) const {
    // Entries have the form "field=dictionary", with names compared without regard to letter case.
    // Lines without '=' are passed over, and the first match wins.
    if (QelDictionaryList.empty()) return {};
    std::string wanted = UpperName(fieldName);
    for (const auto& line : QelDictionaryList) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (UpperName(Trim(line.substr(0, eq))) == wanted) return Trim(line.substr(eq + 1));
    }
    return {};
}

TQelParamList& TQelClientDataSet::GetQelDataSetCustomState() {
    if (!customState_) customState_ = std::make_unique<TQelParamList>();
    return *customState_;
}

// Asks the module whether a step may go on. It returns normally when it may and throws when not,
// so callers place it before their own changes to the record. The handler gets the edit buffer
// during an edit and the stored row otherwise.
void TQelClientDataSet::QelDataTest(TQelDataTestMode mode) {
    if (!OnQelDataSetDataTest) return;
    for (std::size_t i = 0; i < defs_.size(); ++i) qelFields_.SetValue(static_cast<int>(i), CurrentValue(static_cast<int>(i)), false);
    qelFields_.SetQelDataSetCustomState(&GetQelDataSetCustomState());
    std::string message;
    switch (OnQelDataSetDataTest(*this, qelFields_, mode, message)) {
    case TQelDataTestResult::qeldtOK:
        return;
    case TQelDataTestResult::qeldtConfirm:
        // The user has already answered the question, so a refusal ends the step with SilentAbort
        // and not with another message.
        if (!AskYesNo(message + kMessageLineBreak + "Czy kontynuować pracę ?")) throw SilentAbort();
        return;
    case TQelDataTestResult::qeldtAbort:
        throw Error(message);
    }
}

// ---------------------------------------------------------------- observers

int TQelClientDataSet::AddDataObserver(std::function<void()> observer) {
    observers_.emplace_back(nextObserver_, std::move(observer));
    return nextObserver_++;
}

void TQelClientDataSet::RemoveDataObserver(int id) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [id](const auto& o) { return o.first == id; }),
                     observers_.end());
}

void TQelClientDataSet::EnableControls() {
    // Calls nest: the observers are told once, when the last of them has enabled the controls
    // again, and not for the changes made in between.
    if (controlsDisabled_ > 0 && --controlsDisabled_ == 0) NotifyObservers();
}

void TQelClientDataSet::NotifyObservers() {
    if (controlsDisabled_ > 0 || observers_.empty()) return;
    // Works on a copy, because an observer may add or remove observers while it runs. One removed
    // during the round is still called in that round.
    auto copy = observers_;
    for (auto& o : copy) o.second();
}

// The index counts the stored rows in rows_, not the positions of the view, so it differs from
// RecNo once a filter or an index is set.
bool TQelClientDataSet::StoredRowIsCurrent(int index) const {
    return state_ == TDataSetState::dsEdit && rows_.at(static_cast<std::size_t>(index)).get() == CurrentRow();
}

std::string TQelClientDataSet::FieldAddressOf(int fieldIndex) const {
    std::string owner = TableName.empty() ? Name : TableName;
    return owner + "." + defs_.at(static_cast<std::size_t>(fieldIndex)).Name;
}

// ---------------------------------------------------------------- helpers

std::string FieldAddress(DataSetField& field) { return field.DataSet().FieldAddressOf(field.Index()); }

// Lists the keys from the current record to the last one without moving the cursor, ready for an
// SQL IN. From record 3 of 5, with the values 7, null and 9, it gives "(7, 9)". With no key it
// returns an empty text and not "()", so the caller must test for that. Only integer fields are
// accepted, since the values are written without quotes.
std::string DataSetKeyList(TQelClientDataSet& dataSet, const std::string& fieldName) {
    DataSetField& field = dataSet.FieldByName(fieldName);
    if (!IsIntegerType(field.DataType())) throw Error("Pole " + fieldName + " nie jest polem liczb całkowitych");
    if (!dataSet.Active() || dataSet.RecNo() == 0) return {};
    std::string list;
    for (int pos = dataSet.RecNo() - 1; pos < dataSet.RecordCount(); ++pos) {
        const Variant& v = dataSet.ValueAt(pos, field.Index());
        if (v.IsNull()) continue;
        if (!list.empty()) list += ", ";
        list += std::to_string(v.AsInteger());
    }
    return list.empty() ? std::string() : "(" + list + ")";
}

void TrimStringField(DataSetField& field) {
    if (field.IsNull()) return;
    std::string value = field.AsString();
    std::string trimmed = Trim(value, " ");
    // Assigned only when something was cut off, so a field without outer spaces is not marked as
    // changed and needs no edit.
    if (trimmed != value) field.SetAsString(trimmed);
}

// Gives date and date-time fields a display format, but leaves a format set earlier as it is;
// plain time fields are passed over. Open keeps the format, as it carries the display settings of
// matching data fields over.
void UstawFormatDaty(TQelClientDataSet& dataSet, const std::string& format) {
    if (format.empty()) return;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TQelFieldDef& def = dataSet.FieldDefByName(dataSet.Fields(i).FieldName());
        const bool date = def.DataType == TFieldType::ftDateTime || def.DataType == TFieldType::ftDate;
        if (date && def.DisplayFormat.empty()) def.DisplayFormat = format;
    }
}

} // namespace qel
