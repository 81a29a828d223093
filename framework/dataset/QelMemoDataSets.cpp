/*
 * Presents text held in one column of a master dataset as editable data: either one record with a
 * field per entry, or rows cut from delimited lines. Both datasets observe the master, and a
 * notification runs through MasterChanged to Reload, which parses the text and refills the
 * dataset. Edits travel the other way: the current text is parsed again, the affected entry or
 * section is replaced, and StoreInMaster puts the result into the master's column without posting
 * it. The flags loading_ and writing_ keep the two directions from triggering each other. Fields
 * must be defined before anything can be shown.
 */
#include "QelMemoDataSets.h"

#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"

#include <cctype>
#include <cstdio>

namespace qel {

namespace {

// Empty parts are kept so that positions stay meaningful: "a;;b" gives "a", "" and "b", and "a;"
// gives "a" and "". An empty text gives one empty part, so the result has at least one element.
std::vector<std::string> SplitKeepEmpty(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> parts;
    // An empty delimiter would be found at every start position without moving on, and the loop
    // below would not end.
    if (delimiter.empty()) return {text};
    std::size_t start = 0;
    while (true) {
        std::size_t p = text.find(delimiter, start);
        parts.push_back(text.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + delimiter.size();
    }
    return parts;
}

// Accepts mixed line ends. Two different break characters in a row count as one break, two equal
// ones as two: "a\r\n\r\nb" gives "a", "" and "b". A break at the very end adds no empty last
// line.
std::vector<std::string> SplitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c) ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would keep finding it.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
    return s;
}

std::string JoinLines(const std::vector<std::string>& lines, const char* br) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += br;
        out += lines[i];
    }
    return out;
}

// Expects an upper-case letter, as ParseMemoStructureLine delivers it. Several letters share one
// field type, so the layout keeps the letter itself: Reload and DataChanged need it to tell apart
// the ways of storing the text. An unknown letter becomes a string field.
TFieldType TypeOfLetter(char letter) {
    switch (letter) {
    case 'I': return TFieldType::ftInteger;
    case 'N': return TFieldType::ftFloat;
    case 'D':
    case 'T': return TFieldType::ftDateTime;
    case 'B': return TFieldType::ftBoolean;
    case 'M':
    case 'U':
    case 'V': return TFieldType::ftMemo;
    default: return TFieldType::ftString;
    }
}

// The section a multi-line field keeps its text in: its own "<section>.<key>",
// or, with no key, the whole section itself.
std::string MemoSection(const QelMemoFieldLayout& layout) {
    return layout.Key.empty() ? layout.Section : layout.Section + "." + layout.Key;
}

bool IsBlank(const std::string& line) { return Trim(line).empty(); }

// Raw lines: the section's lines without the blank ones that only separate
// it from the next section.
std::string RawSectionText(const ParamSection& section) {
    std::vector<std::string> lines = section.Lines();
    while (!lines.empty() && IsBlank(lines.back())) lines.pop_back();
    return JoinLines(lines, "\n");
}

// Stores raw lines as the whole section. A line in the form of a section
// header would split the section when the text is read again.
void WriteRawSection(TQelParamList& list, const std::string& name, const std::string& text) {
    std::vector<std::string> lines = SplitTextLines(text);
    while (!lines.empty() && IsBlank(lines.back())) lines.pop_back();
    // Text made of blank lines alone removes the section instead of leaving an empty one.
    if (lines.empty()) {
        list.DelSection(name);
        return;
    }
    // The check runs over all lines before the section is touched, so a refused text leaves the
    // list as it was.
    for (const auto& line : lines) {
        std::string t = Trim(line);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']')
            throw Error("Wiersz " + t + " nie może występować w danych sekcji " + name);
    }
    ParamSection& section = list.GetSection(name);
    // The blank lines at the end of the old section are put back behind the new ones, so the gap
    // before the next section survives. Old lines "x", "", "" with the new text "y" become "y",
    // "", "". They are gathered from the back and therefore added again in reverse.
    std::vector<std::string> separators;
    const std::vector<std::string> old = section.Lines();
    for (auto it = old.rbegin(); it != old.rend() && IsBlank(*it); ++it) separators.push_back(*it);
    section.Clear();
    for (auto& line : lines) section.Add(std::move(line));
    for (auto it = separators.rbegin(); it != separators.rend(); ++it) section.Add(*it);
}

struct TextLine {
    std::string text;
    std::string end;   // "\r\n", "\n", "\r", or "" for a last line without one
};

// Joining text and end of all the lines gives back the input exactly, which lets KeepLineEnds copy
// untouched lines byte for byte. A "\r\n" pair is one end of length 2; a lone "\r" or "\n" has
// length 1.
std::vector<TextLine> SplitWithEnds(const std::string& s) {
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t p = s.find_first_of("\r\n", start);
        if (p == std::string::npos) {
            lines.push_back({s.substr(start), ""});
            break;
        }
        std::size_t len = s[p] == '\r' && p + 1 < s.size() && s[p + 1] == '\n' ? 2 : 1;
        lines.push_back({s.substr(start, p - start), s.substr(p, len)});
        start = p + len;
    }
    return lines;
}

// The rewritten text with the line ends the master text had: the parameter
// text writes one kind of line end, while the other programs' texts may mix
// them. Lines kept as they were keep their own ends; a changed line takes the
// end of the line it replaces, an added one that of the line before it.
std::string KeepLineEnds(const std::string& original, const std::string& rewritten) {
    if (original.empty()) return rewritten;
    std::vector<TextLine> a = SplitWithEnds(original);
    std::vector<TextLine> b = SplitWithEnds(rewritten);
    // Finds the equal lines at the start and at the end; what lies between counts as changed.
    // Example: the original "a\nb\nc" and the rewritten "a\r\nX\r\nY\r\nc" give prefix 1, suffix 1
    // and one replaced line. X takes the "\n" of b, Y takes the "\n" of X, and the result is
    // "a\nX\nY\nc".
    std::size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix].text == b[prefix].text) ++prefix;
    std::size_t suffix = 0;
    // Subtracting the prefix keeps one line from being counted at both ends. When "x", "x" shrinks
    // to "x", the prefix is 1 and the suffix stays 0.
    while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
           a[a.size() - 1 - suffix].text == b[b.size() - 1 - suffix].text)
        ++suffix;
    std::vector<TextLine> out(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(prefix));
    std::size_t replaced = a.size() - prefix - suffix;
    for (std::size_t i = prefix; i < b.size() - suffix; ++i) {
        TextLine line = b[i];
        std::size_t offset = i - prefix;
        if (offset < replaced) line.end = a[prefix + offset].end;
        else if (!out.empty() && !out.back().end.empty()) line.end = out.back().end;
        out.push_back(std::move(line));
    }
    out.insert(out.end(), a.end() - static_cast<std::ptrdiff_t>(suffix), a.end());
    std::string text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        text += out[i].text;
        // A line that is no longer the last one needs an end.
        std::string end = out[i].end;
        // Happens when lines are added after a text that had no final line end: "a" rewritten as
        // "a" and "b" becomes "a\r\nb". The end of the preceding line is preferred, and "\r\n" is
        // the fallback.
        if (end.empty() && i + 1 < out.size()) end = i > 0 && !out[i - 1].end.empty() ? out[i - 1].end : "\r\n";
        text += end;
    }
    return text;
}

// Puts the master into edit and stores the memo text there.
void StoreInMaster(TQelClientDataSet& master, const std::string& field, const std::string& rewritten) {
    DataSetField& memo = master.FieldByName(field);
    const std::string text = memo.IsNull() ? rewritten : KeepLineEnds(memo.AsString(), rewritten);
    // Unchanged text returns before Edit, so a change without effect does not put the master into
    // edit state.
    if (!memo.IsNull() && memo.AsString() == text) return;
    // Only a browsing master needs Edit; one already being edited or inserted takes the text into
    // its pending record.
    if (master.State() == TDataSetState::dsBrowse) master.Edit();
    memo.SetAsString(text);
}

} // namespace

// Needs at least five parts and a name, otherwise it throws. "Ile;n;10;Dane;Liczba" gives type
// 'N', size 10, section "Dane", key "Liczba" and, with no label given, the label "Ile". A size
// that is not a number becomes 0, an empty type becomes 'C', and parts after the eighth are
// ignored.
QelMemoFieldLayout ParseMemoStructureLine(const std::string& line) {
    std::vector<std::string> parts = SplitKeepEmpty(line, ";");
    if (parts.size() < 5) throw Error("Niepoprawna linia struktury pól: " + line);
    QelMemoFieldLayout layout;
    layout.Name = Trim(parts[0]);
    std::string type = Trim(parts[1]);
    // The cast to unsigned char is required because toupper is undefined for negative values,
    // which bytes above 127 can have as plain char.
    layout.Type = type.empty() ? 'C' : static_cast<char>(std::toupper(static_cast<unsigned char>(type[0])));
    long long size = 0;
    layout.Size = TryParseInteger(Trim(parts[2]), size) ? static_cast<int>(size) : 0;
    layout.Section = Trim(parts[3]);
    layout.Key = Trim(parts[4]);
    if (parts.size() > 5) layout.DisplayLabel = Trim(parts[5]);
    if (parts.size() > 6) layout.UnitCode = Trim(parts[6]);
    if (parts.size() > 7) layout.UnitText = Trim(parts[7]);
    if (layout.DisplayLabel.empty()) layout.DisplayLabel = layout.Name;
    if (layout.Name.empty()) throw Error("Niepoprawna linia struktury pól: " + line);
    return layout;
}

// ---------------------------------------------------------------- memo record

TQelMemoRecordDataSet::TQelMemoRecordDataSet() { SetLogChanges(false); }

// The registered callback captures this, so it has to be withdrawn before the object goes. The
// master must therefore still exist here, unless the link was cleared earlier with
// SetDataSource(nullptr).
TQelMemoRecordDataSet::~TQelMemoRecordDataSet() {
    if (master_ && observer_) master_->RemoveDataObserver(observer_);
}

// Keeps the rule the rest of the class relies on: layouts_[i], oldTexts_[i] and hasOld_[i]
// describe field i. Blank structure lines are skipped for fields and layouts alike, so the indexes
// stay in step. Fields added later lie past the end of layouts_ and are treated as not belonging
// to the text. The closing MasterChanged fills the record at once if a master is already linked.
void TQelMemoRecordDataSet::QelCreateFieldStructure(FieldHandler onChange, TextHandler onGetText) {
    Close();
    ClearFieldDefs();
    layouts_.clear();
    onChange_ = std::move(onChange);
    onGetText_ = std::move(onGetText);
    for (const auto& line : QelMemoStructure) {
        if (Trim(line).empty()) continue;
        QelMemoFieldLayout layout = ParseMemoStructureLine(line);
        TQelFieldDef def;
        def.Name = layout.Name;
        def.DataType = TypeOfLetter(layout.Type);
        def.Size = def.DataType == TFieldType::ftString ? layout.Size : 0;
        def.DisplayLabel = layout.DisplayLabel;
        AddFieldDef(def);
        layouts_.push_back(std::move(layout));
    }
    oldTexts_.assign(layouts_.size(), std::string());
    hasOld_.assign(layouts_.size(), 0);
    MasterChanged();
}

// The old observer is removed before master_ changes, because its number belongs to the old
// master. With a null master, observer_ becomes 0 and MasterChanged closes the dataset.
void TQelMemoRecordDataSet::SetDataSource(TQelClientDataSet* master) {
    if (master_ && observer_) master_->RemoveDataObserver(observer_);
    master_ = master;
    observer_ = master_ ? master_->AddDataObserver([this] { MasterChanged(); }) : 0;
    MasterChanged();
}

void TQelMemoRecordDataSet::SetDataField(const std::string& fieldName) {
    dataField_ = fieldName;
    MasterChanged();
}

// A missing or closed master, an unset column name and an unknown column all read as empty text,
// so callers need no checks of their own.
std::string TQelMemoRecordDataSet::MasterText() const {
    if (!master_ || !master_->Active() || dataField_.empty()) return {};
    DataSetField* f = master_->FindField(dataField_);
    return f ? f->AsString() : std::string();
}

void TQelMemoRecordDataSet::MasterChanged() {
    // While DataChanged is storing, a notification from the master is the echo of this dataset's
    // own change; reloading then would throw away the record being edited.
    if (writing_ || loading_) return;
    bool masterOpen = master_ && master_->Active() && !dataField_.empty() && FieldCount() > 0;
    if (!masterOpen) {
        Close();
        return;
    }
    Reload();
}

// Gives the stored form of one entry, taken from the text passed in rather than from the field.
// 'U' and 'V' read a whole section, the others a single key. An index past the structure throws
// through at().
std::string TQelMemoRecordDataSet::EntryText(const std::string& memo, int fieldIndex) const {
    const auto& layout = layouts_.at(static_cast<std::size_t>(fieldIndex));
    TQelParamList list(memo);
    if (layout.Type == 'U') return list.ReadAsMemo(MemoSection(layout));
    if (layout.Type == 'V') {
        const ParamSection* s = list.FindSection(MemoSection(layout));
        return s ? RawSectionText(*s) : std::string();
    }
    return list.ReadAsString(layout.Section, layout.Key);
}

void TQelMemoRecordDataSet::Reload() {
    if (FieldCount() == 0) return;
    // Makes DataChanged return at once, so filling the fields does not write the values back to
    // the master. Both exits below must clear it, or later edits would no longer reach the text.
    loading_ = true;
    try {
        if (!Active()) CreateDataSet();
        // A pending edit is dropped first; the dataset then gets exactly one new record, even when
        // the master's text is empty.
        Cancel();
        EmptyDataSet();
        TQelParamList list(MasterText());
        Append();
        // Fields past the structure (calculated ones) are not the text's.
        for (int i = 0; i < static_cast<int>(layouts_.size()); ++i) {
            const auto& layout = layouts_[static_cast<std::size_t>(i)];
            // Stays null unless a case below finds a usable text, so a missing key and an
            // unreadable number both show as an empty field.
            Variant value;
            bool present = list.IsKey(layout.Section, layout.Key);
            std::string text = present ? list.ReadAsString(layout.Section, layout.Key) : std::string();
            switch (layout.Type) {
            case 'I': {
                long long n;
                if (TryParseInteger(text, n)) value = Variant(static_cast<std::int64_t>(n));
                break;
            }
            case 'N': {
                double d;
                if (TryParseFloat(text, d)) value = Variant(d);
                break;
            }
            case 'D':
            case 'T': {
                double d;
                if (TryParseFloat(text, d)) value = Variant::FromDateTime(d);
                break;
            }
            case 'B': {
                // A blank entry stays null, so "not given" remains distinct from false.
                if (present && !Trim(text).empty()) value = Variant(list.ReadAsBoolean(layout.Section, layout.Key, false));
                break;
            }
            case 'M':
                // Multi-line text under a single key is kept on one line with "<br/>" marks:
                // "a<br/>b" becomes two lines here, and DataChanged turns them back.
                if (!text.empty()) value = Variant(ReplaceAll(text, "<br/>", "\n"));
                break;
            case 'U':
            case 'V': {
                std::string memo = EntryText(list.GetParamText(), i);
                if (!memo.empty()) value = Variant(memo);
                break;
            }
            default:
                if (!text.empty()) value = Variant(text);
            }
            Fields(i).SetValue(value);
        }
        Post();
        // Cleared before the observers are told, so a field that one of them changes is written to
        // the master as an ordinary edit.
        loading_ = false;
    } catch (...) {
        loading_ = false;
        throw;
    }
    NotifyObservers();
}

// Carries one changed field into the master's text. The text is read afresh from the master and
// parsed whole, so the other entries are carried along and only this field's entry or section is
// replaced. Changes during loading, or without a master and column, stay local.
void TQelMemoRecordDataSet::DataChanged(int fieldIndex) {
    if (loading_ || !master_ || dataField_.empty()) return;
    std::size_t i = static_cast<std::size_t>(fieldIndex);
    // Fields past the structure, such as calculated ones, have no entry in the text.
    if (i >= layouts_.size()) return;
    const auto& layout = layouts_[i];
    std::string memo = MasterText();
    // Has to be taken before the store below, because afterwards the master holds the new text.
    // QelOldValue returns it.
    oldTexts_[i] = EntryText(memo, fieldIndex);
    hasOld_[i] = 1;
    TQelParamList list(memo);
    const Variant& v = CurrentValue(fieldIndex);
    switch (layout.Type) {
    case 'I':
        // A null value is written as an empty text, here and in the other typed cases; Reload
        // turns that back into null.
        if (v.IsNull()) list.WriteAsString(layout.Section, layout.Key, "");
        else list.WriteAsInteger(layout.Section, layout.Key, v.AsInteger());
        break;
    case 'N':
        if (v.IsNull()) list.WriteAsString(layout.Section, layout.Key, "");
        else list.WriteAsFloat(layout.Section, layout.Key, v.AsFloat());
        break;
    case 'D':
        // A date value of 0 counts as no date and is stored empty, like null.
        if (v.IsNull() || v.AsDateTime() == 0) list.WriteAsString(layout.Section, layout.Key, "");
        else list.WriteAsDateTime(layout.Section, layout.Key, v.AsDateTime());
        break;
    case 'T':
        if (v.IsNull()) list.WriteAsString(layout.Section, layout.Key, "");
        else list.WriteAsFloat(layout.Section, layout.Key, TimeOf(v.AsDateTime()));
        break;
    case 'B':
        if (v.IsNull()) list.WriteAsString(layout.Section, layout.Key, "");
        else list.WriteAsBoolean(layout.Section, layout.Key, v.AsBoolean());
        break;
    case 'M':
        // "\r\n" must be replaced first. In the other order "a\r\nb" would become "a\r<br/>b" with
        // a stray "\r" left in the entry.
        list.WriteAsString(layout.Section, layout.Key, ReplaceAll(ReplaceAll(v.AsString(), "\r\n", "<br/>"), "\n", "<br/>"));
        break;
    case 'U':
        list.WriteAsMemo(MemoSection(layout), v.AsString());
        break;
    case 'V':
        WriteRawSection(list, MemoSection(layout), v.AsString());
        break;
    default:
        list.WriteAsString(layout.Section, layout.Key, v.AsString());
    }
    // Holds back MasterChanged during the store. It is cleared on the error path too, since a flag
    // left set would stop the record from following its master.
    writing_ = true;
    try {
        StoreInMaster(*master_, dataField_, list.GetParamText());
        writing_ = false;
    } catch (...) {
        writing_ = false;
        throw;
    }
    // Runs after the store, so the handler already finds the new text in the master.
    if (onChange_) onChange_(Fields(fieldIndex));
}

// The first matching layout wins. A field that owns a whole section is found with an empty key.
DataSetField* TQelMemoRecordDataSet::FieldByIdent(const std::string& section, const std::string& key) {
    std::string s = UpperName(section), k = UpperName(key);
    for (std::size_t i = 0; i < layouts_.size(); ++i)
        if (UpperName(layouts_[i].Section) == s && UpperName(layouts_[i].Key) == k) return &Fields(static_cast<int>(i));
    return nullptr;
}

std::string TQelMemoRecordDataSet::QelOldValue(DataSetField& field) {
    std::size_t i = static_cast<std::size_t>(field.Index());
    if (i >= layouts_.size()) return {};
    // A separate flag is needed because an empty old text is a valid answer. Before the first
    // change the entry as it stands now is returned.
    if (i < hasOld_.size() && hasOld_[i]) return oldTexts_[i];
    return EntryText(MasterText(), field.Index());
}

std::string TQelMemoRecordDataSet::FieldText(DataSetField& field) {
    return onGetText_ ? onGetText_(field) : field.DisplayText();
}

// Builds an address such as "Osoby.Opis.Dane.Imie" from table, column, section and key, with the
// master's Name standing in for an empty TableName. Without a master, or for a field outside the
// structure, the base class answers.
std::string TQelMemoRecordDataSet::FieldAddressOf(int fieldIndex) const {
    if (!master_ || static_cast<std::size_t>(fieldIndex) >= layouts_.size())
        return TQelClientDataSet::FieldAddressOf(fieldIndex);
    const auto& layout = layouts_[static_cast<std::size_t>(fieldIndex)];
    std::string owner = master_->TableName.empty() ? master_->Name : master_->TableName;
    return owner + "." + dataField_ + "." + layout.Section + "." + layout.Key;
}

// ---------------------------------------------------------------- memo file

TQelMemoFileDataSet::TQelMemoFileDataSet() { SetLogChanges(false); }

// As in the record dataset, the callback captures this and must be withdrawn while the master
// still exists.
TQelMemoFileDataSet::~TQelMemoFileDataSet() {
    if (master_ && observer_) master_->RemoveDataObserver(observer_);
}

void TQelMemoFileDataSet::SetDataSource(TQelClientDataSet* master) {
    if (master_ && observer_) master_->RemoveDataObserver(observer_);
    master_ = master;
    observer_ = master_ ? master_->AddDataObserver([this] { MasterChanged(); }) : 0;
    MasterChanged();
}

void TQelMemoFileDataSet::SetDataField(const std::string& fieldName) {
    dataField_ = fieldName;
    MasterChanged();
}

void TQelMemoFileDataSet::MasterChanged() {
    // Without a master the rows are left alone, so the dataset can also be filled directly through
    // LoadFromString and used on its own.
    if (writing_ || loading_ || !master_ || dataField_.empty() || FieldCount() == 0) return;
    if (!master_->Active()) {
        Close();
        return;
    }
    Reload();
}

void TQelMemoFileDataSet::Reload() {
    if (!master_ || !master_->Active()) return;
    DataSetField* f = master_->FindField(dataField_);
    std::string memo = f ? f->AsString() : std::string();
    // With no section name the table owns the whole memo. Otherwise just that section's lines are
    // read, and a missing section gives an empty table.
    if (SectionName.empty()) {
        LoadFromString(memo);
        return;
    }
    TQelParamList list(memo);
    const ParamSection* section = list.FindSection(SectionName);
    LoadFromStrings(section ? section->Lines() : std::vector<std::string>{});
}

void TQelMemoFileDataSet::LoadFromString(const std::string& text) { LoadFromStrings(SplitTextLines(text)); }

// Replaces all rows, with controls disabled while they are built, and ends on the first record.
// The value at position i of a line goes to field i; surplus values are ignored and missing ones
// leave their fields null.
void TQelMemoFileDataSet::LoadFromStrings(const std::vector<std::string>& lines) {
    loading_ = true;
    try {
        if (!Active()) CreateDataSet();
        Cancel();
        EmptyDataSet();
        DisableControls();
        for (const auto& line : lines) {
            if (Trim(line).empty()) continue;
            std::vector<std::string> values = SplitKeepEmpty(line, Delimiter);
            Append();
            for (int i = 0; i < FieldCount() && i < static_cast<int>(values.size()); ++i) {
                if (FieldDefs()[static_cast<std::size_t>(i)].Kind != TFieldKind::fkData) continue;
                std::string value = Trim(values[static_cast<std::size_t>(i)]);
                if (value.empty()) continue;
                TFieldType t = Fields(i).DataType();
                // An error from a text field escapes and ends the load, whereas one from the other
                // types just leaves that field empty.
                if (t == TFieldType::ftString || t == TFieldType::ftMemo) {
                    Fields(i).SetAsString(value);
                } else {
                    try {
                        Fields(i).SetAsString(value);
                    } catch (const Error&) {
                        // an unreadable number stays empty
                    }
                }
            }
            Post();
        }
        EnableControls();
        First();
        loading_ = false;
    } catch (...) {
        loading_ = false;
        EnableControls();
        throw;
    }
}

std::vector<std::string> TQelMemoFileDataSet::SaveToStrings() const {
    std::vector<std::string> lines;
    for (int r = 0; r < StoredRowCount(); ++r) {
        const auto& values = StoredRowValues(r);
        std::string line;
        for (int i = 0; i < FieldCount(); ++i) {
            if (FieldDefs()[static_cast<std::size_t>(i)].Kind != TFieldKind::fkData) continue;
            if (i > 0) line += Delimiter;
            const Variant& v = values[static_cast<std::size_t>(i)];
            if (v.IsNull()) continue;
            if (v.Kind() == VariantKind::Float) {
                char buf[40];
                // Fifteen significant digits hide binary rounding tails, so 0.1 is written as 0.1
                // before the comma is put in.
                std::snprintf(buf, sizeof buf, "%.15g", v.AsFloat());
                std::string number = buf;
                // The Polish decimal comma, unless it is the delimiter itself.
                if (Delimiter.find(',') == std::string::npos)
                    for (auto& ch : number)
                        if (ch == '.') ch = ',';
                line += number;
            } else {
                line += Trim(v.AsString());
            }
        }
        lines.push_back(line);
    }
    return lines;
}

std::string TQelMemoFileDataSet::SaveToString() const { return JoinLines(SaveToStrings(), "\r\n"); }

void TQelMemoFileDataSet::ValidateRecord() {
    for (int i = 0; i < FieldCount(); ++i) {
        const Variant& v = CurrentValue(i);
        // Values are written without quoting, so one containing the delimiter would fall into two
        // columns on the next load. An empty delimiter is passed over because a search for it
        // succeeds in any text and would refuse every value.
        if (v.IsNull() || Delimiter.empty()) continue;
        if (v.AsString().find(Delimiter) != std::string::npos)
            throw Error("Znak " + Delimiter + kMessageLineBreak + "nie może występować w danych (pole " +
                        FieldDefs()[static_cast<std::size_t>(i)].Name + ")");
    }
    if (KeyField.empty()) return;
    int k = FieldByName(KeyField).Index();
    // Keys are compared trimmed, as they are saved: "A1" and "A1 " count as duplicates. Letter
    // case matters.
    std::string key = Trim(CurrentValue(k).AsString());
    for (int r = 0; r < StoredRowCount(); ++r) {
        // Without this, an edited record would clash with its own stored row.
        if (StoredRowIsCurrent(r)) continue;
        if (Trim(StoredRowValues(r)[static_cast<std::size_t>(k)].AsString()) == key)
            throw Error("Istnieje już identyfikator " + key);
    }
}

void TQelMemoFileDataSet::RecordStored() {
    // Posting rows during a load would otherwise write a half-filled table over the text it is
    // being read from.
    if (!loading_) WriteBack();
}

void TQelMemoFileDataSet::WriteBack() {
    if (!master_ || dataField_.empty() || !master_->Active()) return;
    DataSetField& memo = master_->FieldByName(dataField_);
    std::string text;
    if (SectionName.empty()) {
        text = SaveToString();
    } else {
        // Starts from the master's present text, so the other sections are carried over. A table
        // without rows removes its section.
        TQelParamList list(memo.AsString());
        std::vector<std::string> lines = SaveToStrings();
        if (lines.empty()) {
            list.DelSection(SectionName);
        } else {
            ParamSection& section = list.GetSection(SectionName);
            section.Clear();
            for (auto& l : lines) section.Add(std::move(l));
        }
        text = list.GetParamText();
    }
    // Keeps the master's notification from reloading the table in the middle of storing a record;
    // as in DataChanged, both exits clear it.
    writing_ = true;
    try {
        StoreInMaster(*master_, dataField_, text);
        writing_ = false;
    } catch (...) {
        writing_ = false;
        throw;
    }
}

} // namespace qel
