#pragma once
// What a patient (or the patient's carer) declares in a statement of
// insurance taken when the national check cannot confirm the right to
// publicly funded care.
#include "QelDateTime.h"

#include <string>
#include <vector>

namespace qel {

struct DaneOswiadczenia {
    TDateTime Data = 0;             // the day, no time part
    std::string Podstawa;           // "1", "2", "5" ...
    std::string Tytul;              // "U", "N", "CH" ...
    bool Telefonicznie = false;
    std::string Rodzaj;             // [OswiadczenieRodzaj]
    std::string SposobZlozenia;     // [Oswiadczenie_SposobZlozenia]
    std::string PotwTozsamosci;     // [Oswiadczenie_PotwierdzenieTozsamosci]
    std::string PotwTozsamosciOpiekuna;
};

// The insurance titles offered, "basis;title=text" in the order shown: eight
// for the patient's own statement ("OSW"), ten for a carer's (any other
// kind), the two titles of minors only there.
std::vector<std::string> TytulyOswiadczenia(const std::string& Typ);

// Splits a title key at its first ";" into basis and title.
void PodzielTytulOswiadczenia(const std::string& klucz, std::string& podstawa, std::string& tytul);

} // namespace qel
