#pragma once
// Account templates unpacked against a year's chart of accounts: "201-?-?"
// (every account two levels below 201 whose parts are one character
// long), "201-K" (the firms' accounts under 201), "402-??;403". Each
// account found comes with its key string and its analytic subject. The
// chart is read in memory only; nothing here raises.
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

struct TOpisDefinicjiKonta;
class TListaSkladnikow;

// One account a template denotes.
struct TKontoSzablonu {
    std::string Klucze;       // ";000012;000345;"
    std::string Konto;        // "201-01"
    std::string TypDotyczy;   // the subject's kind, empty for none
    std::int64_t Dotyczy = 0;
    bool operator==(const TKontoSzablonu&) const = default;
};

// The document's three classifications: a dictionary and its element each.
struct TKlasyfikacjeSzablonu {
    std::int64_t Slownik[3]{};
    std::int64_t Element[3]{};
};

// One alternative of a template (no ";" split) unpacked under the chart's
// synthetic accounts and its dictionaries. TypDotyczy/dotyczy: the subject
// asked for (empty/0 for none); ewidencja: posting accounts only.
std::vector<TKontoSzablonu> RozpakujSzablonKont(const TOpisDefinicjiKonta* syntetyka, const TListaSkladnikow& slowniki,
                                                const std::string& szablon, const std::string& TypDotyczy,
                                                std::int64_t dotyczy, bool ewidencja,
                                                const TKlasyfikacjeSzablonu& klasyfikacje = {});

// The alternatives of a ";"-list, each trimmed, up to the first empty one,
// their accounts in order.
std::vector<TKontoSzablonu> RozpakujSzablonyKont(const TOpisDefinicjiKonta* syntetyka,
                                                 const TListaSkladnikow& slowniki, const std::string& szablon,
                                                 const std::string& TypDotyczy, std::int64_t dotyczy, bool ewidencja,
                                                 const TKlasyfikacjeSzablonu& klasyfikacje = {});

} // namespace qel
