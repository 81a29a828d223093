#include "QelMemoPrompts.h"

#include "QelDataSetProvider.h"
#include "QelErrors.h"
#include "QelParamList.h"

namespace qel {
namespace {

const char* kOwnSection = "PodpowiedziMemo";

std::string SharedSection(const std::string& address) { return std::string(kOwnSection) + "." + address; }

std::string ReadText(TQelDataSetProvider& provider, const std::string& sql, const std::vector<Variant>& params)
{
    auto result = provider.Open(sql, params);
    return result.Rows.empty() ? std::string() : result.Rows.front().at(0).AsString();
}

} // namespace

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
    if (userKey_ <= 0) return texts;
    TQelParamList settings(ReadText(provider_, "SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", {Variant(userKey_)}));
    if (const ParamSection* section = settings.FindSection(kOwnSection))
        for (int i = 0; i < section->Count(); ++i)
            if (section->Names(i) == address) texts.push_back(DecodePromptText(section->ValueFromIndex(i)));
    return texts;
}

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
        for (int i = section.Count() - 1; i >= 0; --i)
            if (section.Names(i) == address) section.Delete(i);
        for (const auto& t : texts) section.Add(address + "=" + EncodePromptText(t));
        provider_.Execute("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = ?",
                          {Variant(settings.GetParamText()), Variant(userKey_)});
    });
}

} // namespace qel
