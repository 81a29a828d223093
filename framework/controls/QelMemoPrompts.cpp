/*
 * Keeps the prompt texts of memo fields in two database columns that hold whole parameter lists.
 * Shared texts have one section per address in SYSTEMU_DANE, a text on each line; a user's own
 * texts share a single section in the OSOBY row, as address=text lines. Every text is encoded to
 * fit one line and decoded on reading. A change reads the complete list, alters its own section
 * and writes the list back inside one Write call, because the UPDATE replaces the column with
 * everything else stored in it.
 */
#include "QelMemoPrompts.h"

#include "QelDataSetProvider.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"

#include <algorithm>

namespace qel {
namespace {

const char* kOwnSection = "PodpowiedziMemo";

std::string SharedSection(const std::string& address) { return std::string(kOwnSection) + "." + address; }

// First column of the first row. No row gives an empty text, which the callers parse as a list
// without sections.
std::string ReadText(TQelDataSetProvider& provider, const std::string& sql, const std::vector<Variant>& params)
{
    auto result = provider.Open(sql, params);
    return result.Rows.empty() ? std::string() : result.Rows.front().at(0).AsString();
}

} // namespace

// Backslashes are doubled so that a typed \n is not taken for a line break later: C:\new is stored
// as C:\\new. Carriage returns are dropped, so CR LF comes back as LF alone.
std::string EncodePromptText(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c != '\r') out += c;
    }
    return out;
}

// Both characters of a pair are consumed together, so in \\n the second backslash does not start a
// new escape and the result is \n as typed. An unknown pair gives its second character, and a lone
// backslash at the end stays.
std::string DecodePromptText(const std::string& line)
{
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            char next = line[++i];
            out += next == 'n' ? '\n' : next;
        } else {
            out += line[i];
        }
    }
    return out;
}

std::vector<std::string> ProviderMemoPromptStore::SharedTexts(const std::string& address)
{
    TQelParamList lists(ReadText(provider_, "SELECT WYKAZYDANYCH FROM SYSTEMU_DANE", {}));
    std::vector<std::string> texts;
    if (const ParamSection* section = lists.FindSection(SharedSection(address)))
        for (const auto& line : section->Lines())
            if (!line.empty()) texts.push_back(DecodePromptText(line));
    return texts;
}

std::vector<std::string> ProviderMemoPromptStore::OwnTexts(const std::string& address)
{
    std::vector<std::string> texts;
    // Without a logged-in user there are no own texts; reading gives an empty list, while
    // SaveOwnTexts raises.
    if (userKey_ <= 0) return texts;
    TQelParamList settings(ReadText(provider_, "SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", {Variant(userKey_)}));
    // An address has one line for each of its texts, so the section is walked by index rather than
    // looked up by name.
    if (const ParamSection* section = settings.FindSection(kOwnSection))
        for (int i = 0; i < section->Count(); ++i)
            if (SameText(section->Names(i), address)) texts.push_back(DecodePromptText(section->ValueFromIndex(i)));
    return texts;
}

// Shared texts come first, then the user's own; a text present in both appears twice.
std::vector<std::string> ProviderMemoPromptStore::PromptTexts(const std::string& address)
{
    auto texts = SharedTexts(address);
    for (auto& t : OwnTexts(address)) texts.push_back(std::move(t));
    return texts;
}

void ProviderMemoPromptStore::SavePromptTexts(const std::string& address, const std::vector<std::string>& texts)
{
    // Read and written in one transaction: another workstation's change to
    // another address is not lost between them.
    Write([&] {
        TQelParamList lists(ReadText(provider_, "SELECT WYKAZYDANYCH FROM SYSTEMU_DANE", {}));
        ParamSection& section = lists.GetSection(SharedSection(address));
        // The given texts replace all earlier ones; an empty vector therefore removes the
        // address's shared texts.
        section.Clear();
        for (const auto& t : texts) section.Add(EncodePromptText(t));
        provider_.Execute("UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(lists.GetParamText())});
    });
}

void ProviderMemoPromptStore::SaveOwnTexts(const std::string& address, const std::vector<std::string>& texts)
{
    if (userKey_ <= 0) throw Error("Brak zalogowanego użytkownika");
    Write([&] {
        TQelParamList settings(ReadText(provider_, "SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", {Variant(userKey_)}));
        ParamSection& section = settings.GetSection(kOwnSection);
        // Backwards, so that a deletion does not shift the lines still to be visited.
        for (int i = section.Count() - 1; i >= 0; --i)
            if (SameText(section.Names(i), address)) section.Delete(i);
        for (const auto& t : texts) section.Add(address + "=" + EncodePromptText(t));
        provider_.Execute("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = ?",
                          {Variant(settings.GetParamText()), Variant(userKey_)});
    });
}

// Copies the texts of every address starting with the prefix, letter case ignored, to the address
// that target returns; an empty answer skips it. Addresses that already have texts are left alone.
// The result counts target addresses, not texts, and one filled both in the shared and in the own
// part counts twice.
int ProviderMemoPromptStore::CopyPromptTexts(const std::string& prefix,
                                             const std::function<std::string(const std::string&)>& target)
{
    const std::string upperPrefix = UpperCase(prefix);
    auto matches = [&](const std::string& address) { return UpperCase(address).rfind(upperPrefix, 0) == 0; };
    int written = 0;
    Write([&] {
        TQelParamList lists(ReadText(provider_, "SELECT WYKAZYDANYCH FROM SYSTEMU_DANE", {}));
        // The head ends with the dot: "PodpowiedziMemo.F1.OPIS" yields the address "F1.OPIS", and
        // the own section's name, having no dot, does not match.
        const std::string head = SharedSection("");
        // Collected before anything is written, because GetSection below may add sections to the
        // list being walked.
        std::vector<std::pair<std::string, std::vector<std::string>>> shared;
        for (int i = 0; i < lists.Count(); ++i) {
            const std::string name = lists.SectionName(i);
            if (UpperCase(name).rfind(UpperCase(head), 0) == 0 && matches(name.substr(head.size())))
                shared.emplace_back(name.substr(head.size()), lists.Get(i).Lines());
        }
        bool changed = false;
        for (const auto& [address, lines] : shared) {
            const std::string to = target(address);
            const ParamSection* existing = lists.FindSection(SharedSection(to));
            // A target section holding nothing but empty lines counts as free.
            bool hasText = false;
            if (existing)
                for (const auto& line : existing->Lines())
                    hasText = hasText || !line.empty();
            if (hasText || to.empty())
                continue;
            ParamSection& section = lists.GetSection(SharedSection(to));
            section.Clear();
            for (const auto& line : lines)
                if (!line.empty()) section.Add(line);
            changed = true;
            ++written;
        }
        if (changed)
            provider_.Execute("UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(lists.GetParamText())});

        // Leaves only the lambda; the shared copies made above stay and are counted.
        if (userKey_ <= 0) return;
        TQelParamList settings(ReadText(provider_, "SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", {Variant(userKey_)}));
        const int ownIndex = settings.IndexOf(kOwnSection);
        if (ownIndex < 0) return;
        ParamSection* own = &settings.Get(ownIndex);
        std::vector<std::pair<std::string, std::string>> copies;   // target address, encoded text
        std::vector<std::string> targets;
        for (int i = 0; i < own->Count(); ++i) {
            const std::string address = own->Names(i);
            if (!matches(address)) continue;
            const std::string to = target(address);
            // Starts as true for an empty target, which skips the search and the line.
            bool hasText = to.empty();
            for (int j = 0; j < own->Count() && !hasText; ++j)
                hasText = SameText(own->Names(j), to);
            if (hasText) continue;
            copies.emplace_back(to, own->ValueFromIndex(i));
            if (std::find(targets.begin(), targets.end(), to) == targets.end()) targets.push_back(to);
        }
        if (copies.empty()) return;
        // Added only after the loop, so the check above sees just the old lines. Two lines of
        // address A going to B are both copied, and B is counted once; adding at once would make
        // the second find B taken.
        for (const auto& [to, text] : copies) own->Add(to + "=" + text);
        written += static_cast<int>(targets.size());
        provider_.Execute("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = ?",
                          {Variant(settings.GetParamText()), Variant(userKey_)});
    });
    return written;
}

} // namespace qel
