#pragma once
// Stored prompt texts of memos: the shared ones in the system data lists
// (SYSTEMU_DANE.WYKAZYDANYCH, section "PodpowiedziMemo.<field address>", one
// text a line) and a user's own in his settings (OSOBY.PRAWA, section
// "PodpowiedziMemo", lines "<field address>=<text>"); addresses compare
// without regard to letter case, as the section names do. Line breaks inside
// a text are kept as "\n", a backslash as "\\".
#include "QelControlLinks.h"

#include <cstdint>
#include <functional>

namespace qel {

class TQelDataSetProvider;

std::string EncodePromptText(const std::string& text);
std::string DecodePromptText(const std::string& line);

class ProviderMemoPromptStore : public MemoPromptStore {
public:
    // userKey 0: no own texts. The saves run in runWrite's transaction, which
    // the provider must work in (without one the provider refuses or logs
    // the write, see QelWriteGuard.h).
    using WriteRunner = std::function<void(const std::function<void()>& work)>;
    ProviderMemoPromptStore(TQelDataSetProvider& provider, std::int64_t userKey, WriteRunner runWrite = {})
        : provider_(provider), userKey_(userKey), runWrite_(std::move(runWrite)) {}
    // The shared texts, then the user's own.
    std::vector<std::string> PromptTexts(const std::string& address) override;
    // Replaces the shared texts of the address.
    void SavePromptTexts(const std::string& address, const std::vector<std::string>& texts) override;
    std::vector<std::string> SharedTexts(const std::string& address);
    std::vector<std::string> OwnTexts(const std::string& address);
    void SaveOwnTexts(const std::string& address, const std::vector<std::string>& texts);
    // Copies the texts of every address that starts with `prefix` (letter
    // case ignored) to the address `target` makes of it: the shared texts to
    // the shared ones, the user's own to his own, each only where the target
    // address has no text of that kind yet; one transaction. The number of
    // addresses written.
    int CopyPromptTexts(const std::string& prefix, const std::function<std::string(const std::string&)>& target);

private:
    void Write(const std::function<void()>& work) { runWrite_ ? runWrite_(work) : work(); }
    TQelDataSetProvider& provider_;
    std::int64_t userKey_;
    WriteRunner runWrite_;
};

} // namespace qel
