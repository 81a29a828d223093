#pragma once
// Questions and messages from data modules and logic objects go through this
// interface: the windows layer answers with dialogs, batch tools and tests
// with a scripted answerer. Questions are asked before a write transaction
// opens, never inside one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class UserInteraction {
public:
    virtual ~UserInteraction() = default;
    // Yes/No question, caption "Pytanie", No is the default answer.
    virtual bool AskYesNo(const std::string& text) = 0;
    virtual void InfoMessage(const std::string& text) = 0;
    virtual void ErrorMessage(const std::string& text) = 0;
    // A secret (a password, a PIN) typed masked; false when the user
    // cancels. Without a way to ask, nothing is typed.
    virtual bool AskSecret(const std::string& text, std::string& answer) { return false; }
};

// The interaction of this process; without one set, questions answer No and
// messages are dropped (a batch run never blocks on a question).
UserInteraction& CurrentUserInteraction();
// Installs an interaction for the process; returns the previous one.
std::shared_ptr<UserInteraction> SetUserInteraction(std::shared_ptr<UserInteraction> interaction);

bool AskYesNo(const std::string& text);
// The lines joined by LF CR, as every multi-line message of the programs.
bool AskYesNoLines(const std::vector<std::string>& lines);
void InfoMessage(const std::string& text);
void ErrorMessage(const std::string& text);
bool AskSecret(const std::string& text, std::string& answer);

// Every error message shown through ErrorMessage is also handed to this log
// first (the program object writes it to the program log); none by default.
void SetShownErrorLog(std::function<void(const std::string& text)> log);

// Answers questions from a prepared list and records everything it was shown;
// used by tests and by non-interactive runs.
class ScriptedInteraction : public UserInteraction {
public:
    explicit ScriptedInteraction(std::vector<bool> answers = {}, bool defaultAnswer = false)
        : answers_(std::move(answers)), defaultAnswer_(defaultAnswer) {}
    bool AskYesNo(const std::string& text) override;
    void InfoMessage(const std::string& text) override { infos.push_back(text); }
    void ErrorMessage(const std::string& text) override { errors.push_back(text); }
    // Answers from secretAnswers in turn; cancels when they run out.
    bool AskSecret(const std::string& text, std::string& answer) override;

    std::vector<std::string> questions;
    std::vector<std::string> infos;
    std::vector<std::string> errors;
    std::vector<std::string> secretQuestions;
    std::vector<std::string> secretAnswers;

private:
    std::vector<bool> answers_;
    std::size_t next_ = 0;
    std::size_t nextSecret_ = 0;
    bool defaultAnswer_;
};

} // namespace qel
