#pragma once
// Rules for new and changed passwords (system variables of [Domyslne]) and
// the password-age rules applied at login.
#include "QelDateTime.h"
#include "QelParamList.h"

#include <optional>
#include <string>

namespace qel {

// Below this no password is accepted, whatever MinDlHasla says.
inline constexpr int kPasswordLengthFloor = 8;

struct PasswordRules {
    int minLength = kPasswordLengthFloor;
    int maxLength = 0;       // 0 = no limit
    bool letters = false;    // an upper-case and a lower-case letter
    bool digits = false;
    bool specials = false;   // a character other than a letter or a digit
};

// MinDlHasla, MaxDlHasla, LiteryWHasle, CyfryWHasle, ZnakiWHasle.
PasswordRules PasswordRulesFromVariables(const TQelParamList& variables);

// The first rule the password breaks, as the message for the user; empty
// when it passes. The whole password is checked (characters, not bytes).
std::string CheckPasswordRules(const std::string& password, const PasswordRules& rules);

// Raises qel::Error with the message when the password breaks a rule.
void EnforcePasswordRules(const std::string& password, const PasswordRules& rules);

enum class PasswordAgeAction {
    None,
    ResetDate,   // no date of the last change: count again from now
    Remind,      // ask whether to change it now
    Force        // the password must be changed before work
};

struct PasswordAge {
    PasswordAgeAction action = PasswordAgeAction::None;
    int daysLeft = 0;   // Remind: days until the change is forced (0 when no forcing)
};

// lastChange empty = NULL in Osoby.OSTATNIAZMHASLA; remindDays/forceDays 0 = off.
PasswordAge EvaluatePasswordAge(std::optional<TDateTime> lastChange, TDateTime now, int remindDays,
                                int forceDays);

// "Hasło wygasa za N dni. Czy zmienić hasło teraz ?"
std::string PasswordReminderText(int daysLeft);

} // namespace qel
