/*
 * Keeps a record's fields findable by name without regard to case, and decides whether a
 * calculated field needs working out again. Names are folded to upper case both when stored and
 * when looked up, so the maps need no special comparison. The changed flags set along with the
 * values are matched against the declared sources of a calculation to reach that decision.
 */
#include "QelFields.h"

#include "QelErrors.h"
#include "QelNameFold.h"


namespace qel {

namespace {

// Lower-case two-byte UTF-8 Polish letters and their upper-case pairs.
struct LetterPair { const char* lower; const char* upper; };
// Each letter takes two bytes in either case, so folding never alters a name's length.
constexpr LetterPair kPolish[] = {
    {"ą", "Ą"}, {"ć", "Ć"}, {"ę", "Ę"}, {"ł", "Ł"}, {"ń", "Ń"},
    {"ó", "Ó"}, {"ś", "Ś"}, {"ź", "Ź"}, {"ż", "Ż"},
};

std::string Trimmed(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

} // namespace

// Handles ASCII and the Polish letters of the table: "ł" (C5 82) becomes "Ł" (C5 81). Other bytes
// stay as they are, so "ü" and "Ü" remain different names.
void FoldNameInPlace(std::string& name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x80) {
            if (c >= 'a' && c <= 'z') name[i] = static_cast<char>(c - 32);
            continue;
        }
        if (i + 1 < name.size()) {
            for (const auto& p : kPolish) {
                if (name[i] == p.lower[0] && name[i + 1] == p.lower[1]) {
                    name[i] = p.upper[0];
                    name[i + 1] = p.upper[1];
                    ++i;
                    break;
                }
            }
        }
    }
}

// Reuses one buffer per thread to spare lookups an allocation. The reference holds its text only
// until the next call on the same thread; use UpperName for a name that is kept.
const std::string& FoldedName(const std::string& name) {
    thread_local std::string folded;
    folded.assign(name);
    FoldNameInPlace(folded);
    return folded;
}

std::string UpperName(const std::string& name) {
    std::string out(name);
    FoldNameInPlace(out);
    return out;
}

// "Total = Price; Qty" stores TOTAL with the sources PRICE and QTY. A line without "=" or without
// a name stays in lines_ but declares nothing, and a later line for the same name replaces the
// earlier one.
void CalcDependencies::SetLines(const std::vector<std::string>& lines) {
    lines_ = lines;
    sources_.clear();
    for (const auto& line : lines) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string name = UpperName(Trimmed(line.substr(0, eq)));
        if (name.empty()) continue;
        std::vector<std::string> sources;
        std::string rest = line.substr(eq + 1);
        std::size_t start = 0;
        while (start <= rest.size()) {
            std::size_t semi = rest.find(';', start);
            std::string part = Trimmed(rest.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
            if (!part.empty()) sources.push_back(UpperName(part));
            if (semi == std::string::npos) break;
            start = semi + 1;
        }
        sources_[name] = std::move(sources);
    }
}

// Null means the name was not declared, which differs from a declared name with an empty list. The
// pointer does not outlive the next SetLines.
const std::vector<std::string>* CalcDependencies::SourcesOf(const std::string& nameOrGroup) const {
    auto it = sources_.find(UpperName(nameOrGroup));
    return it == sources_.end() ? nullptr : &it->second;
}

void TQelFields::Define(const std::vector<std::pair<std::string, TFieldKind>>& fields) {
    fields_.clear();
    byName_.clear();
    fields_.reserve(fields.size());
    for (const auto& f : fields) AddField(f.first, f.second);
}

// The index is taken before the field is added. When a name repeats, emplace keeps the first one,
// and the later field is reachable by index only.
void TQelFields::AddField(const std::string& name, TFieldKind kind) {
    byName_.emplace(UpperName(name), static_cast<int>(fields_.size()));
    fields_.emplace_back(name, kind);
}

int TQelFields::IndexOf(const std::string& name) const {
    auto it = byName_.find(FoldedName(name));
    return it == byName_.end() ? -1 : it->second;
}

TQelField* TQelFields::FindField(const std::string& name) {
    int i = IndexOf(name);
    return i < 0 ? nullptr : &fields_[static_cast<std::size_t>(i)];
}

std::string TQelFields::TextOf(const std::string& name)
{
    TQelField* field = FindField(name);
    return field ? field->AsString() : std::string();
}

std::int64_t TQelFields::IntOf(const std::string& name)
{
    TQelField* field = FindField(name);
    return field && !field->IsNull() ? field->AsInteger() : 0;
}

TDateTime TQelFields::DateOf(const std::string& name)
{
    TQelField* field = FindField(name);
    return field && !field->IsNull() ? field->AsDateTime() : 0;
}

TQelField& TQelFields::FieldByName(const std::string& name) {
    TQelField* f = FindField(name);
    if (!f) throw Error("Brak pola " + name);
    return *f;
}

// The caller decides the changed flag; the old and new values are not compared. An index out of
// range throws.
void TQelFields::SetValue(int index, const Variant& value, bool changed) {
    auto& f = fields_.at(static_cast<std::size_t>(index));
    f.value_ = value;
    f.changed_ = changed;
}

void TQelFields::MarkAllChanged() {
    for (auto& f : fields_) f.changed_ = true;
}

// The disable count and the gate can each refuse first. After that, a name with no declared
// sources may be calculated, while a declared one needs a changed source: with "Total=Price;Qty",
// a change of Qty is enough. Sources the record lacks are passed over, so "Total=" with nothing
// after it gives false.
bool TQelFields::CanCalculate(const std::string& nameOrGroup) const {
    if (disableCount_ > 0) return false;
    if (gate_ && !gate_(nameOrGroup)) return false;
    if (!deps_ || deps_->Empty()) return true;
    const auto* sources = deps_->SourcesOf(nameOrGroup);
    if (!sources) return true;
    for (const auto& s : *sources) {
        auto it = byName_.find(s);
        if (it != byName_.end() && fields_[static_cast<std::size_t>(it->second)].changed_) return true;
    }
    return false;
}

} // namespace qel
