/*
 * Checks and normalises contact data purely by its characters. Both phone functions share one
 * prefix rule, so a non-empty result of NormalizePhoneNumber always passes IsPhoneNumber.
 */
#include "QelContact.h"

#include "QelText.h"

namespace qel {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of a leading "+dd" country prefix, 0 when there is none.
std::size_t CountryPrefixLength(const std::string& text)
{
    return text.size() >= 3 && text[0] == '+' && IsDigit(text[1]) && IsDigit(text[2]) ? 3 : 0;
}

std::size_t Utf8Length(const std::string& text, std::size_t from)
{
    // The guard keeps substr from throwing when the start lies past the end.
    return from < text.size() ? CharCount(std::string_view(text).substr(from)) : 0;
}

} // namespace

std::string NormalizePhoneNumber(const std::string& text)
{
    const std::size_t prefixLength = CountryPrefixLength(text);
    std::string digits;
    for (std::size_t i = prefixLength; i < text.size(); ++i) {
        if (IsDigit(text[i]))
            digits += text[i];
    }
    // Dropped before the count is checked: "+48 012 345 67 89" gives "+48123456789".
    if (!digits.empty() && digits.front() == '0')
        digits.erase(0, 1);
    if (digits.size() != 9)
        return {};
    return text.substr(0, prefixLength) + digits;
}

bool IsPhoneNumber(const std::string& text)
{
    const std::size_t prefixLength = CountryPrefixLength(text);
    // Cannot wrap below zero, since the prefix length is 3 only for texts of at least 3
    // characters.
    if (text.size() - prefixLength != 9)
        return false;
    for (std::size_t i = prefixLength; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return false;
    }
    return true;
}

bool IsEmailAddress(const std::string& text)
{
    const std::size_t at = text.find('@');
    if (at == std::string::npos || at == 0)
        return false;
    // The length is counted in characters, not bytes.
    return Utf8Length(text, at + 1) >= 5 && text.find('.', at + 1) != std::string::npos;
}

} // namespace qel
