/*
 * Routes questions and messages to one process-wide interaction object, or to a silent default
 * while none is installed. The free functions look that object up on each call, and a single mutex
 * guards both its pointer and the error log. The scripted variant replays prepared answers through
 * the same interface.
 */
#include "QelUserInteraction.h"
#include "QelErrors.h"

#include <mutex>

namespace qel {

namespace {

class SilentInteraction : public UserInteraction {
public:
    bool AskYesNo(const std::string&) override { return false; }
    void InfoMessage(const std::string&) override {}
    void ErrorMessage(const std::string&) override {}
};

std::mutex gMutex;
std::shared_ptr<UserInteraction> gInteraction;
std::function<void(const std::string&)> gShownErrorLog;

} // namespace

UserInteraction& CurrentUserInteraction()
{
    static SilentInteraction silent;
    std::lock_guard lock(gMutex);
    // The reference carries no ownership: the shared_ptr in gInteraction, or the one
    // SetUserInteraction hands back after a swap, keeps the object alive.
    return gInteraction ? *gInteraction : silent;
}

std::shared_ptr<UserInteraction> SetUserInteraction(std::shared_ptr<UserInteraction> interaction)
{
    std::lock_guard lock(gMutex);
    std::swap(gInteraction, interaction);
    return interaction;
}

bool AskYesNo(const std::string& text)
{
    return CurrentUserInteraction().AskYesNo(text);
}

bool AskYesNoLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += kMessageLineBreak;
        text += lines[i];
    }
    return AskYesNo(text);
}

void InfoMessage(const std::string& text)
{
    CurrentUserInteraction().InfoMessage(text);
}

void ErrorMessage(const std::string& text)
{
    // Copied under the lock but called after its release: gMutex is not recursive, so a log that
    // itself called ErrorMessage or SetShownErrorLog would otherwise deadlock.
    std::function<void(const std::string&)> log;
    {
        std::lock_guard lock(gMutex);
        log = gShownErrorLog;
    }
    if (log)
        log(text);
    CurrentUserInteraction().ErrorMessage(text);
}

void SetShownErrorLog(std::function<void(const std::string& text)> log)
{
    std::lock_guard lock(gMutex);
    gShownErrorLog = std::move(log);
}

bool AskSecret(const std::string& text, std::string& answer)
{
    return CurrentUserInteraction().AskSecret(text, answer);
}

bool ScriptedInteraction::AskSecret(const std::string& text, std::string& answer)
{
    secretQuestions.push_back(text);
    // The question is recorded even when the answers have run out; answer then stays untouched.
    if (nextSecret_ >= secretAnswers.size())
        return false;
    answer = secretAnswers[nextSecret_++];
    return true;
}

bool ScriptedInteraction::AskYesNo(const std::string& text)
{
    questions.push_back(text);
    if (next_ < answers_.size())
        return answers_[next_++];
    return defaultAnswer_;
}

} // namespace qel
