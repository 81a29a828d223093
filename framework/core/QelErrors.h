#pragma once
// Exceptions of the suite. Failures carry a Polish message for the user; a
// silent abort ends an action without any message (the user said "no").
#include <stdexcept>
#include <string>

namespace qel {

// A failure whose message is shown to the user as it stands.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// Ends the running action without a message, as when the user cancels.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "SilentAbort"; }
};

// Lines of a message joined as the programs always join them: LF then CR.
inline constexpr const char* kMessageLineBreak = "\n\r";

} // namespace qel
