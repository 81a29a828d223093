/*
 * Decides from a form's named flags whether an action is active and how an inactive one shows.
 * Flags are written into FormStateFlags, and an action's conditions are read from text by Parse or
 * given through SetSection. Holds compares the two section by section, and EvaluateActionFlags
 * turns the answer into enabled, visible and read-only. No result is stored, so a caller has to
 * evaluate again after a flag changes.
 */
#include "QelActionStates.h"
#include "QelText.h"

#include <cctype>

namespace qel {

namespace {

// Brackets are not separators: a header is seen only where a token would start, so in "EDIT[FORM]"
// the whole text is one name.
bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';';
}

// This order is also the order in which Text writes the sections.
constexpr StateSection kSections[] = {StateSection::System, StateSection::Form, StateSection::User};

} // namespace

const char* StateSectionName(StateSection section)
{
    switch (section) {
    case StateSection::System: return "SYSTEM";
    case StateSection::Form: return "FORM";
    case StateSection::User: return "USER";
    }
    return "";
}

bool FormStateFlags::Get(StateSection section, const std::string& name) const
{
    return params_.ReadAsBoolean(StateSectionName(section), name, false);
}

void FormStateFlags::Set(StateSection section, const std::string& name, bool value)
{
    // Names are stored in upper case, while Get passes its name on as given and relies on the
    // list's lookup ignoring case.
    params_.WriteAsBoolean(StateSectionName(section), UpperCase(name), value);
}

void FormStateFlags::ClearSection(StateSection section)
{
    params_.DelSection(StateSectionName(section));
}

void FormStateFlags::Clear()
{
    params_.ClearAll();
}

// For example, "[FORM] edit, !locked" gives the Form section the conditions EDIT and negated
// LOCKED.
ActionStateLists ActionStateLists::Parse(const std::string& text)
{
    ActionStateLists result;
    int current = -1;  // before any header, or in a foreign section
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsSeparator(text[i])) {
            ++i;
            continue;
        }
        std::size_t start = i;
        if (text[i] == '[') {
            std::size_t close = text.find(']', i);
            // A header without its closing bracket swallows the rest of the text, and i then
            // passes the end and stops the loop.
            if (close == std::string::npos)
                close = text.size();
            std::string header = UpperCase(text.substr(i + 1, close - i - 1));
            current = -1;
            for (StateSection s : kSections)
                if (header == StateSectionName(s))
                    current = static_cast<int>(Index(s));
            // The section counts as present even if no name follows. A repeated header adds to the
            // same list.
            if (current >= 0)
                result.present_[static_cast<std::size_t>(current)] = true;
            i = close + 1;
            continue;
        }
        while (i < text.size() && !IsSeparator(text[i]))
            ++i;
        // Tested only after i has moved past the token; skipping earlier would loop forever on it.
        if (current < 0)
            continue;
        std::string token = text.substr(start, i - start);
        StateCondition condition;
        if (token[0] == '!') {
            condition.negated = true;
            token.erase(0, 1);
        }
        // A lone "!" names no state and is dropped.
        if (token.empty())
            continue;
        condition.name = UpperCase(token);
        result.lists_[static_cast<std::size_t>(current)].push_back(std::move(condition));
    }
    return result;
}

void ActionStateLists::SetSection(StateSection section, std::vector<StateCondition> conditions)
{
    for (auto& c : conditions)
        c.name = UpperCase(c.name);
    lists_[Index(section)] = std::move(conditions);
    present_[Index(section)] = true;
}

void ActionStateLists::RemoveSection(StateSection section)
{
    lists_[Index(section)].clear();
    present_[Index(section)] = false;
}

bool ActionStateLists::Holds(const FormStateFlags& flags) const
{
    for (StateSection s : kSections) {
        if (!HasSection(s))
            continue;
        // A condition fails when the flag equals its negation: an unset flag fails a plain name,
        // and a set flag fails a "!" name. A present but empty section therefore holds.
        for (const auto& c : Conditions(s))
            if (flags.Get(s, c.name) == c.negated)
                return false;
    }
    return true;
}

// Parse reads this form back. A name containing a blank, which SetSection accepts, would return as
// two conditions.
std::string ActionStateLists::Text() const
{
    std::string text;
    for (StateSection s : kSections) {
        if (!HasSection(s))
            continue;
        text += '[';
        text += StateSectionName(s);
        text += "]\n";
        for (const auto& c : Conditions(s)) {
            if (c.negated)
                text += '!';
            text += c.name;
            text += '\n';
        }
    }
    return text;
}

bool QelActionActive(const ActionStateLists& lists, const FormStateFlags& flags)
{
    return lists.Holds(flags);
}

ActionFlags EvaluateActionFlags(bool active, const ActionAlterFlags& alter)
{
    ActionFlags flags;
    if (active)
        return flags;
    // Read-only takes precedence over disabling, which is on by default, so both set leaves the
    // action enabled. Hiding is decided separately and can join either.
    if (alter.alterReadOnly)
        flags.readOnly = true;  // stays enabled: its controls only stop taking edits
    else if (alter.alterEnabled)
        flags.enabled = false;
    if (alter.alterVisible)
        flags.visible = false;
    return flags;
}

} // namespace qel
