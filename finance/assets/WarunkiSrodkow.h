#pragma once
// The asset conditions shared by the asset lists: built from the fields of a
// conditions object, joined with " AND ", every typed value a parameter.
// The statements they go into name the asset record "S" and its item "I".
#include "QelOpenData.h"
#include "QelSqlText.h"

namespace qel::srodki {

// Fields read (a missing one reads as empty, 0 or false): Ksiegowosc (a
// ";"-list of kinds), Wyposazenie, NazwaSrodka, NrInwentSrodka, StanSrodka,
// Podzial, RodzajSrodka, GrupaSrodka, Bilansowy, Cennosc, TypAmo,
// Odpowiedzialny. A "%" typed in a name or number keeps its wildcard meaning.
SqlFragment WarunkiSrodkow(const TQelOpenDataObject& warunki);

// Whether the text is a plain column name (a letter or "_", then letters,
// digits and "_"), as the lists' orders may name.
bool NazwaKolumny(const std::string& tekst);

} // namespace qel::srodki
