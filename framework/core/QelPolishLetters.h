#pragma once
// The nine Polish letter pairs and their plain Latin forms, shared by the
// text and code-page units of this library (internal).

namespace qel::polish {

struct Letter {
    char32_t upper;
    char32_t lower;
    char latinUpper;
    char latinLower;
};

inline constexpr Letter kLetters[] = {
    {U'Ą', U'ą', 'A', 'a'}, {U'Ć', U'ć', 'C', 'c'}, {U'Ę', U'ę', 'E', 'e'},
    {U'Ł', U'ł', 'L', 'l'}, {U'Ń', U'ń', 'N', 'n'}, {U'Ó', U'ó', 'O', 'o'},
    {U'Ś', U'ś', 'S', 's'}, {U'Ź', U'ź', 'Z', 'z'}, {U'Ż', U'ż', 'Z', 'z'},
};

inline const Letter* Find(char32_t cp)
{
    for (const Letter& l : kLetters)
        if (l.upper == cp || l.lower == cp)
            return &l;
    return nullptr;
}

// The plain letter for a Polish one; 0 for any other character.
inline char Plain(char32_t cp)
{
    const Letter* l = Find(cp);
    if (!l)
        return 0;
    return cp == l->upper ? l->latinUpper : l->latinLower;
}

} // namespace qel::polish
