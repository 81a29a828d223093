#pragma once
// Exceptions of the suite. Failures carry a Polish message for the user; a
// silent abort ends an action without any message (the user said "no").
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qel {

// A failure whose message is shown to the user as it stands.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// Changes of a dataset that could not be written. The message joins the
// texts of the failures; each failure is kept as it was thrown, so that a
// caller can tell them apart by their data (a database error's codes and
// names) and not by the text.
class ApplyError : public Error {
public:
    ApplyError(const std::string& message, std::vector<std::exception_ptr> causes)
        : Error(message), causes_(std::move(causes))
    {
    }
    const std::vector<std::exception_ptr>& Causes() const { return causes_; }

private:
    std::vector<std::exception_ptr> causes_;
};

// Ends the running action without a message, as when the user cancels.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "SilentAbort"; }
};

// Lines of a message joined as the programs always join them: LF then CR.
inline constexpr const char* kMessageLineBreak = "\n\r";

} // namespace qel
