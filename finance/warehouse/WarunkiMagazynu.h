#pragma once
// The pieces the warehouse's search lists are built of: conditions joined
// by AND, typed text as a LIKE pattern of its own (its "%", "_" and "\"
// escaped), and an order taken only from the list's own columns.
#include "QelText.h"
#include "QelVariant.h"

#include <initializer_list>
#include <string>

namespace qel::magazyn {

inline void DodajWarunek(std::string& where, const std::string& condition)
{
    if (!where.empty())
        where += " AND ";
    where += condition;
}

// The text escaped for LIKE ... ESCAPE '\'.
inline std::string WzorzecLike(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// "%TEXT%" of the upper-cased text.
inline Variant Zawiera(const std::string& text)
{
    return Variant("%" + WzorzecLike(UpperCase(text)) + "%");
}

// An order as written by a form, compared without regard to letter case
// and blanks; empty when it is not one of the allowed ones.
inline std::string DozwolonyPorzadek(const std::string& given, std::initializer_list<const char*> allowed)
{
    auto normal = [](const std::string& s) {
        std::string out;
        for (char c : UpperCase(s))
            if (c != ' ')
                out += c;
        return out;
    };
    const std::string g = normal(given);
    for (const char* a : allowed)
        if (normal(a) == g)
            return a;
    return {};
}

} // namespace qel::magazyn
