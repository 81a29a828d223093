#include "IdentyfikatoryTele.h"

#include "QelParamList.h"
#include "QelSecret.h"

#include <gtest/gtest.h>

#include <array>

namespace qel {
namespace {

constexpr const char* kAlfabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

UstawieniaIdentyfikatorow Ustawienia()
{
    UstawieniaIdentyfikatorow u;
    u.Przesuniecie = 1000;
    u.Wagi = "73";
    u.Litera = "P";
    u.Alfabet = kAlfabet;
    u.Klucz = "31415926";
    return u;
}

TEST(IdentyfikatoryTele, TheIdentifierIsTheMovedKeyWithItsCheckDigitAndBack)
{
    const IdentyfikatoryTele id(Ustawienia());
    struct Case {
        std::int64_t klucz;
        const char* tekst;
    };
    // 1001: 1*7 + 0*3 + 0*7 + 1*3 = 10; 13345: 5*7 + 4*3 + 3*7 + 3*3 + 1*7 = 84.
    const Case cases[] = {{1, "10010"}, {12345, "133454"}, {999999999999998999LL, "9999999999999999990"}};
    for (const Case& c : cases) {
        EXPECT_EQ(id.IdentWithCheckDigit(c.klucz), c.tekst) << c.klucz;
        EXPECT_EQ(id.IdentFromCheckDigit(c.tekst), c.klucz) << c.tekst;
    }
    for (std::int64_t klucz : {0LL, -5LL, 999999999999999000LL})
        EXPECT_EQ(id.IdentWithCheckDigit(klucz), "") << klucz;
    // A wrong check digit, blanks, letters, too short or too long, and a key
    // below 1 once the offset is taken off.
    for (const char* tekst : {"133455", "", "1", " 10010", "10010 ", "1001O", "-10010", "10003", "9993",
                              "99999999999999999990"})
        EXPECT_EQ(id.IdentFromCheckDigit(tekst), 0) << tekst;
}

TEST(IdentyfikatoryTele, TheScramblerFoldsTheTextAndMovesEachCharacterByItsKeyDigitAndPlace)
{
    const IdentyfikatoryTele id(Ustawienia());
    // "Łódź 7" folds to "Lodz7": L+3, o+2, d+5, z+4 (round to "3"), 7+7.
    EXPECT_EQ(id.ScrambleText("Łódź 7", "31"), "Oqi3E");
    EXPECT_EQ(id.ScrambleText("-_ /", "31"), "");
    EXPECT_EQ(id.ScrambleText("abc", ""), "");
    EXPECT_EQ(id.ScrambleText("abc", "3a"), "");
    struct Case {
        int ilosc;
        const char* klucz;
    };
    const Case cases[] = {{0, "31415926"}, {3, "15926314"}, {8, "31415926"}, {11, "15926314"}, {-1, "63141592"}};
    for (const Case& c : cases)
        EXPECT_EQ(id.ScrambleKey(c.ilosc), c.klucz) << c.ilosc;
}

TEST(IdentyfikatoryTele, TheInitialPasswordIsTheCodeWithTheLetterUnderTheKeyOfThePatient)
{
    const IdentyfikatoryTele id(Ustawienia());
    // Patient 1 and 9 take the key turned by one ("14159263"), patient 2 by two.
    EXPECT_EQ(id.HasloPoczatkowePacjenta("10010", 1), "2539DW");
    EXPECT_EQ(id.HasloPoczatkowePacjenta("10010", 9), "2539DW");
    EXPECT_EQ(id.HasloPoczatkowePacjenta("10010", 2), "527D6a");
    EXPECT_EQ(id.HasloPoczatkowePacjenta("", 1), "");
}

TEST(IdentyfikatoryTele, IncompleteOrMalformedSettingsGiveNoIdentifierAndNoPassword)
{
    struct Case {
        const char* nazwa;
        void (*zmiana)(UstawieniaIdentyfikatorow&);
        bool identyfikatory;
    };
    const Case cases[] = {
        {"no weights", [](UstawieniaIdentyfikatorow& u) { u.Wagi.clear(); }, false},
        {"weights not digits", [](UstawieniaIdentyfikatorow& u) { u.Wagi = "7a"; }, false},
        {"negative offset", [](UstawieniaIdentyfikatorow& u) { u.Przesuniecie = -1; }, false},
        {"no letter", [](UstawieniaIdentyfikatorow& u) { u.Litera.clear(); }, true},
        {"letter not in the alphabet", [](UstawieniaIdentyfikatorow& u) { u.Alfabet = "ABCDEFGHIJ"; }, true},
        {"alphabet with a repeat", [](UstawieniaIdentyfikatorow& u) { u.Alfabet = "AABCDEFGHIJKLMNOP"; }, true},
        {"alphabet with a blank", [](UstawieniaIdentyfikatorow& u) { u.Alfabet = "ABCDEFGHIJKLMNOP "; }, true},
        {"no key material", [](UstawieniaIdentyfikatorow& u) { u.Klucz.clear(); }, true},
        {"key material not digits", [](UstawieniaIdentyfikatorow& u) { u.Klucz = "31x5"; }, true},
    };
    for (const Case& c : cases) {
        UstawieniaIdentyfikatorow u = Ustawienia();
        c.zmiana(u);
        const IdentyfikatoryTele id(u);
        EXPECT_EQ(id.IdentWithCheckDigit(1), c.identyfikatory ? "10010" : "") << c.nazwa;
        EXPECT_EQ(id.IdentFromCheckDigit("10010"), c.identyfikatory ? 1 : 0) << c.nazwa;
        if (c.identyfikatory) {
            EXPECT_EQ(id.HasloPoczatkowePacjenta("10010", 1), "") << c.nazwa;
            EXPECT_EQ(id.ScrambleText("abc", "31"), "") << c.nazwa;
            EXPECT_EQ(id.ScrambleKey(1), "") << c.nazwa;
        }
    }
}

TEST(IdentyfikatoryTele, TheSettingsAreReadWithTheSecretsOnlyFromTheirProtectedForm)
{
    std::array<unsigned char, 32> bytes{};
    bytes.fill(9);
    const SecretKey key(bytes);
    TQelParamList zmienne;
    zmienne.WriteAsString("Telemedycyna", "PrzesuniecieIdentyfikatora", " 1000 ");
    zmienne.WriteAsString("Telemedycyna", "WagiIdentyfikatora", "73");
    zmienne.WriteAsString("Telemedycyna", "LiteraHasla", "P");
    zmienne.WriteAsString("Telemedycyna", "AlfabetHasla", ProtectSecret(kAlfabet, "SYSTEMU_DANE.ZMIENNE", key));
    zmienne.WriteAsString("Telemedycyna", "KluczHasla", ProtectSecret("31415926", "SYSTEMU_DANE.ZMIENNE", key));
    int pytania = 0;
    const UstawieniaIdentyfikatorow u = CzytajUstawieniaIdentyfikatorow(zmienne, [&] {
        ++pytania;
        return key;
    });
    EXPECT_EQ(u.Przesuniecie, 1000);
    EXPECT_EQ(u.Wagi, "73");
    EXPECT_EQ(u.Litera, "P");
    EXPECT_EQ(u.Alfabet, kAlfabet);
    EXPECT_EQ(u.Klucz, "31415926");
    EXPECT_EQ(pytania, 2);
    EXPECT_EQ(IdentyfikatoryTele(u).HasloPoczatkowePacjenta("10010", 1), "2539DW");

    // A secret stored in clear is not taken, nor is an offset that is not a number.
    zmienne.WriteAsString("Telemedycyna", "KluczHasla", "31415926");
    zmienne.WriteAsString("Telemedycyna", "PrzesuniecieIdentyfikatora", "tysiac");
    pytania = 0;
    const UstawieniaIdentyfikatorow z = CzytajUstawieniaIdentyfikatorow(zmienne, [&] {
        ++pytania;
        return key;
    });
    EXPECT_EQ(z.Klucz, "");
    EXPECT_EQ(z.Alfabet, kAlfabet);
    EXPECT_EQ(pytania, 1);
    EXPECT_FALSE(z.IdentyfikatoryKompletne());
    EXPECT_FALSE(z.HaslaKompletne());
    // Nothing set at all.
    const UstawieniaIdentyfikatorow pusty = CzytajUstawieniaIdentyfikatorow(TQelParamList(), {});
    EXPECT_FALSE(pusty.IdentyfikatoryKompletne());
    EXPECT_FALSE(pusty.HaslaKompletne());
}

} // namespace
} // namespace qel
