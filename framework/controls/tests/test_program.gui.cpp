/*
 * Checks that combo boxes take their entries from a program's dictionaries while a
 * ProgramControlSources built on that program is alive, and that replacing a dictionary reloads a
 * combo already showing it.
 */
#include "QelControls.h"
#include "QelControlsProgram.h"
#include "QelProgram.h"
#include "support/QtTestApp.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

TEST(ProgramSources, ComboReadsProgramDictionaryAndReloadsOnItsChange)
{
    TQelProgram program("TEST", "Test", 1.0, 17.0);
    program.SetDictionary("", "RodzajWizyty", DictionaryLoadMode::Clear, "P=Pierwsza\nK=Kontrolna");
    program.SetDictionary("2024", "ProcentyVat", DictionaryLoadMode::Clear, "23=23%\n8=8%");
    ProgramControlSources sources(program);

    TQelComboBox kinds;
    kinds.SetDictionary("RodzajWizyty");
    kinds.SetValue("K");
    EXPECT_EQ(kinds.GetName(), "Kontrolna");

    TQelComboBox vat;
    vat.SetGroup("2024");
    vat.SetDictionary("ProcentyVat");
    EXPECT_EQ(vat.count(), 2);
    vat.SetGroup("2099");
    EXPECT_EQ(vat.count(), 0) << "no such group and no plain section";

    // The combo is not touched after this call: its value K survives the reload, while the name
    // shown for it follows the new text.
    program.SetDictionary("", "RodzajWizyty", DictionaryLoadMode::Clear, "K=Kontrolna wizyta\nT=Teleporada");
    EXPECT_EQ(kinds.count(), 2);
    EXPECT_EQ(kinds.GetValue(), "K");
    EXPECT_EQ(kinds.GetName(), "Kontrolna wizyta");
}

} // namespace
