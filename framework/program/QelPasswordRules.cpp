#include "QelPasswordRules.h"

#include "QelErrors.h"

#include <cmath>
#include <cstdint>

namespace qel {

namespace {

// Characters of a UTF-8 text; every non-ASCII letter counts as a letter of
// its case only for the Polish letters, the rest as special characters.
struct CharClasses {
    int count = 0;
    bool upper = false;
    bool lower = false;
    bool digit = false;
    bool special = false;
};

CharClasses Classify(const std::string& text)
{
    static const char32_t kUpperPl[] = {U'Ą', U'Ć', U'Ę', U'Ł', U'Ń', U'Ó', U'Ś', U'Ź', U'Ż'};
    static const char32_t kLowerPl[] = {U'ą', U'ć', U'ę', U'ł', U'ń', U'ó', U'ś', U'ź', U'ż'};
    CharClasses c;
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t cp = b;
        int extra = 0;
        if (b >= 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else if (b >= 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if (b >= 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        }
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += extra + 1;
        ++c.count;
        if (cp >= 'A' && cp <= 'Z')
            c.upper = true;
        else if (cp >= 'a' && cp <= 'z')
            c.lower = true;
        else if (cp >= '0' && cp <= '9')
            c.digit = true;
        else {
            bool letter = false;
            for (char32_t u : kUpperPl)
                if (u == cp) {
                    c.upper = letter = true;
                }
            for (char32_t l : kLowerPl)
                if (l == cp) {
                    c.lower = letter = true;
                }
            if (!letter)
                c.special = true;
        }
    }
    return c;
}

} // namespace

PasswordRules PasswordRulesFromVariables(const TQelParamList& variables)
{
    PasswordRules rules;
    int minLength = variables.ReadAsInteger("Domyslne", "MinDlHasla", 0);
    rules.minLength = minLength > kPasswordLengthFloor ? minLength : kPasswordLengthFloor;
    int maxLength = variables.ReadAsInteger("Domyslne", "MaxDlHasla", 0);
    rules.maxLength = maxLength > 0 ? (maxLength < rules.minLength ? rules.minLength : maxLength) : 0;
    rules.letters = variables.ReadAsBoolean("Domyslne", "LiteryWHasle", false);
    rules.digits = variables.ReadAsBoolean("Domyslne", "CyfryWHasle", false);
    rules.specials = variables.ReadAsBoolean("Domyslne", "ZnakiWHasle", false);
    return rules;
}

std::string CheckPasswordRules(const std::string& password, const PasswordRules& rules)
{
    if (password.empty())
        return "Brak hasła";
    CharClasses c = Classify(password);
    if (c.count < rules.minLength)
        return "Za krótkie hasło, minimum znaków : " + std::to_string(rules.minLength);
    if (rules.maxLength > 0 && c.count > rules.maxLength)
        return "Za długie hasło, maksimum znaków : " + std::to_string(rules.maxLength);
    if (rules.digits && !c.digit)
        return "W haśle musi wystąpić conajmniej jedna cyfra";
    if (rules.letters && !c.upper)
        return "W haśle musi wystąpić conajmniej jedna duża litera";
    if (rules.letters && !c.lower)
        return "W haśle musi wystąpić conajmniej jedna mała litera";
    if (rules.specials && !c.special)
        return "W haśle musi wystąpić conajmniej jeden znak specjalny";
    return {};
}

void EnforcePasswordRules(const std::string& password, const PasswordRules& rules)
{
    std::string message = CheckPasswordRules(password, rules);
    if (!message.empty())
        throw Error(message);
}

PasswordAge EvaluatePasswordAge(std::optional<TDateTime> lastChange, TDateTime now, int remindDays,
                                int forceDays)
{
    PasswordAge age;
    if (remindDays <= 0 && forceDays <= 0)
        return age;
    if (!lastChange) {
        age.action = PasswordAgeAction::ResetDate;
        return age;
    }
    const double days = std::floor(now) - std::floor(*lastChange);
    if (forceDays > 0 && days >= forceDays) {
        age.action = PasswordAgeAction::Force;
        return age;
    }
    if (remindDays > 0 && days >= remindDays) {
        age.action = PasswordAgeAction::Remind;
        age.daysLeft = forceDays > 0 ? static_cast<int>(forceDays - days) : 0;
    }
    return age;
}

std::string PasswordReminderText(int daysLeft)
{
    if (daysLeft > 0)
        return "Hasło wygasa za " + std::to_string(daysLeft) + " dni. Czy zmienić hasło teraz ?";
    return "Hasło nie było zmieniane od dawna. Czy zmienić hasło teraz ?";
}

} // namespace qel
