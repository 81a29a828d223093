#pragma once
// Named states of a form and the state conditions of its actions. An action
// names the SYSTEM, FORM and USER states it needs; the form recomputes its
// states and every action is then enabled, shown or made read-only. Kept
// free of widgets so that forms without windows and tests can use it.
#include "QelParamList.h"

#include <array>
#include <string>
#include <vector>

namespace qel {

enum class StateSection { System, Form, User };

// Section header text: "SYSTEM", "FORM", "USER".
const char* StateSectionName(StateSection section);

// The SYSTEM, FORM and USER flags of one form, kept as state parameters
// (sections SYSTEM, FORM, USER of NAME=T/F lines). Names compare without
// regard to letter case; a flag never set reads false.
class FormStateFlags {
public:
    bool Get(StateSection section, const std::string& name) const;
    void Set(StateSection section, const std::string& name, bool value);
    void ClearSection(StateSection section);
    void Clear();
    const TQelParamList& Params() const { return params_; }

private:
    TQelParamList params_;
};

// One listed state; a leading "!" asks for the state to be unset.
struct StateCondition {
    std::string name;
    bool negated = false;
    bool operator==(const StateCondition&) const = default;
};

// The state lists of an action: sections [SYSTEM], [FORM] and [USER].
class ActionStateLists {
public:
    ActionStateLists() = default;
    // Reads "[FORM]" headers followed by state names, one a line or separated
    // by blanks, commas or semicolons. Sections other than the three are
    // skipped.
    static ActionStateLists Parse(const std::string& text);

    bool HasSection(StateSection section) const { return present_[Index(section)]; }
    const std::vector<StateCondition>& Conditions(StateSection section) const
    {
        return lists_[Index(section)];
    }
    void SetSection(StateSection section, std::vector<StateCondition> conditions);
    void RemoveSection(StateSection section);

    // Every listed condition of every section holds; an absent section
    // always holds.
    bool Holds(const FormStateFlags& flags) const;

    // Back to text, one section header and one name a line.
    std::string Text() const;

private:
    static std::size_t Index(StateSection section) { return static_cast<std::size_t>(section); }
    std::array<std::vector<StateCondition>, 3> lists_;
    std::array<bool, 3> present_{false, false, false};
};

// Whether all the action's lists hold now.
bool QelActionActive(const ActionStateLists& lists, const FormStateFlags& flags);

// How a failing state list shows on an action and its controls.
struct ActionAlterFlags {
    bool alterReadOnly = false;  // controls turn read-only instead of disabled
    bool alterVisible = false;   // the action is hidden
    bool alterEnabled = true;    // the action is disabled
};

struct ActionFlags {
    bool enabled = true;
    bool visible = true;
    bool readOnly = false;
    bool operator==(const ActionFlags&) const = default;
};

// Enabled, visible and read-only of an action that is (not) active.
ActionFlags EvaluateActionFlags(bool active, const ActionAlterFlags& alter);

} // namespace qel
