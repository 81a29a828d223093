// The sick-leave dictionaries and the country names as the program's
// parameters read them.
#include "SlownikiZwolnien.h"

#include "QelParamList.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

using namespace qel;

namespace {

// The section's lines as key and text, in their order.
std::vector<std::pair<std::string, std::string>> Wpisy(const TQelParamList& p, const char* section)
{
    std::vector<std::pair<std::string, std::string>> r;
    // A section that does not exist gives an empty list, which then differs from the expected
    // entries and fails the test.
    if (const ParamSection* s = p.FindSection(section))
        for (const std::string& line : s->Lines()) {
            // Only the first "=" separates, so "A=B=C" gives the key "A" and the text "B=C". A
            // line without one becomes a key with an empty text.
            const std::size_t eq = line.find('=');
            r.emplace_back(line.substr(0, eq), eq == std::string::npos ? std::string() : line.substr(eq + 1));
        }
    return r;
}

} // namespace

TEST(SlownikiZwolnien, EverySectionWithItsKeysAndTexts)
{
    const TQelParamList p(ZwolnieniaDictionariesText());
    struct Case {
        const char* section;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    // Whole lists are compared, so an extra, missing or reordered entry fails as surely as a
    // changed text. The keys are compared as text, including the "0" that only one section has.
    const Case cases[] = {
        {"ZwolnieniaUbezpieczenie", {{"1", "ZUS"}, {"2", "KRUS"}, {"3", "Inny w Polsce"}, {"4", "Inne państwo"}}},
        {"ZwolnieniaTypDokumentu", {{"1", "NIP"}, {"2", "Paszport"}}},
        {"ZwolnieniaWskazania", {{"1", "Powinien leżeć"}, {"2", "Może chodzić"}}},
        {"ZwolnieniaPokrewienstwo",
         {{"0", "Siebie"}, {"1", "dziecka"}, {"2", "innego czł.rodziny"}, {"3", "innej osoby"}}},
        {"ZwolnieniaKody", {{"A", "A"}, {"B", "B"}, {"C", "C"}, {"D", "D"}, {"E", "E"}}},
        {"ZwolnieniaPrzypadki",
         {{"1", "Nowe zwolnienie"},
          {"2", "Anulowane zwolnienie"},
          {"3", "Korekta zwolnienia"},
          {"4", "Nowe zwolnienie z okresem wstecznym"},
          {"5", "Korekta zwolnienia z dodaniem okresu wstecznego"},
          {"6", "Korekta zwolnienia z okresem wstecznym"},
          {"7", "Anulowanie błędnego zwolnienia wydanego pacjentowi"},
          {"8", "Korekta błędnego zwolnienia wydanego pacjentowi"},
          {"9", "Korekta błędnego zwolnienia wydanego pacjentowi z dodaniem okresu wstecznego"},
          {"11", "Korekta anulowanego zwolnienia"},
          {"12", "Korekta anulowanego zwolnienia z dodaniem okresu wstecznego"},
          {"13", "Korekta anulowanego zwolnienia z okresem wstecznym"}}},
        {"StatusWysylkiZwolnienia", {{"D", "Do wysłania"}, {"P", "Wysłano"}, {"O", "Ostrzeżenie"}, {"B", "Błąd"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Wpisy(p, c.section), c.entries) << c.section;
    }
    // The case numbers go from 9 to 11; reading the absent 10 must return the caller's default and
    // not a neighbouring entry.
    EXPECT_EQ(p.ReadAsString("ZwolnieniaPrzypadki", "10", "-"), "-");
}

TEST(SlownikiZwolnien, CountryNamesByTheirTwoLetterCodes)
{
    const TQelParamList p(NazwyPanstwISOText());
    const auto wpisy = Wpisy(p, "NazwyPanstwISO");
    // The count is of lines, so a lost or an added country shows here even if its code and name
    // are well formed.
    EXPECT_EQ(wpisy.size(), 249u);
    for (const auto& [k, nazwa] : wpisy)
        EXPECT_TRUE(!nazwa.empty() && k.size() == 2 && std::isupper(static_cast<unsigned char>(k[0])) &&
                    std::isupper(static_cast<unsigned char>(k[1])))
            << k;
    const std::pair<const char*, const char*> known[] = {
        {"PL", "Polska"}, {"DE", "Niemcy"}, {"NL", "Holandia"}, {"NO", "Norwegia"}, {"UA", "Ukraina"}};
    // These names are read by key as the program's parameters are, not through Wpisy. The empty
    // default makes a missing code fail the comparison.
    for (const auto& [code, name] : known)
        EXPECT_EQ(p.ReadAsString("NazwyPanstwISO", code, ""), name) << code;
}
