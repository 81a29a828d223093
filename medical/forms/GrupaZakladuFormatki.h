#pragma once
// The unit group of an office form (visit, procedures): kept in the rights
// parameters of its action list as the kind letter and the rights tab, and
// chosen before installation from argument 1 or the kind of unit served.
#include "QelForms.h"

#include <string>

namespace qel {

class TQelActionList;

// TYPDOTYCZY = the letter; ZAKLADKA = its tab when the letter has one.
void ZapiszGrupeZakladu(TQelActionList& lista, const std::string& grupa);
// Argument 1 when given, "O" for a hospital ward, "Z" for a procedures room;
// empty: the form keeps its own.
std::string GrupaPrzedInstalacja(const Args& args, const TQelOpenDataObject* obiekt);
// The request with the tab and kind the rights parameters hold.
UserRightsRequest PrawaGrupyZakladu(const TQelActionList& lista, UserRightsRequest request);

} // namespace qel
