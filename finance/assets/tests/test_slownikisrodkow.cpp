// The register's dictionaries as the program's default parameters.
#include "SlownikiSrodkow.h"

#include "QelParamList.h"
#include "QelProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

TEST(SlownikiSrodkow, TheSectionsAndTheirTextsAreTheProgramsDefaults)
{
    // Called twice on purpose: the last check of this test relies on the second call adding
    // nothing to the default text.
    ZarejestrujSlownikiSrodkow();
    ZarejestrujSlownikiSrodkow();
    const TQelParamList domyslne(TQelProgram::DefaultParamsText());
    // This copy serves the list of section names, which is compared in order, so moving or adding
    // a section in the text fails the test.
    const TQelParamList slowniki(SlownikiSrodkowTekst());
    std::vector<std::string> sekcje;
    for (int i = 0; i < slowniki.Count(); ++i)
        sekcje.push_back(slowniki.SectionName(i));
    EXPECT_EQ(sekcje, (std::vector<std::string>{"PodzialSrodkowKsiegowy", "GrupySrodkow", "StanSrodka",
                                                "CennoscSrodka", "SezonowoscSrodka", "AmortyzacjaSrodka",
                                                "TypAmortyzacji", "NaliczeniaSrodkow", "Procent_kup"}));
    struct {
        const char* sekcja;
        const char* klucz;
        const char* tekst;
    } const wpisy[] = {
        {"PodzialSrodkowKsiegowy", "0", "Srodki trwałe"},
        {"PodzialSrodkowKsiegowy", "3", "Rozliczenie kosztów w czasie"},
        {"GrupySrodkow", "6", "Urządzenia techniczne"},
        {"GrupySrodkow", "8", "Narzędzia, przyrządy, ruchomości, wyposażenie"},
        {"StanSrodka", "L", "Zlikwidowany"},
        {"CennoscSrodka", "N", "Niskowartościowy"},
        {"SezonowoscSrodka", "S", "Sezonowy"},
        {"AmortyzacjaSrodka", "P", "Przyśpieszona"},
        {"TypAmortyzacji", "U", "Umorzenie"},
        {"NaliczeniaSrodkow", "-", "Przeniesienie środka"},
        {"NaliczeniaSrodkow", "K", "Korekty"},
        {"Procent_kup", "Proc_nkup8", "NKUP art 8"},
        {"Procent_kup", "Proc_reszta", "bez powyższych"},
    };
    for (const auto& w : wpisy)
        EXPECT_EQ(domyslne.ReadAsString(w.sekcja, w.klucz), w.tekst) << w.sekcja << "/" << w.klucz;
    // Registered once, however often asked.
    const std::string wszystko = TQelProgram::DefaultParamsText();
    // The first and the last place of the header coincide only if it does not occur twice. A
    // missing header would give npos on both sides, so it is the reads above that prove the
    // section is there.
    EXPECT_EQ(wszystko.find("[NaliczeniaSrodkow]"), wszystko.rfind("[NaliczeniaSrodkow]"));
}
