#pragma once
// The timed import of the procedures program: every PACS definition of a
// kind served here has its exchange read, so that what the imaging systems
// sent back reaches the studies (the one shown in the procedures form is
// changed there).
#include "BadaniaHL7.h"

namespace qel {
class TQelParamList;
}

namespace qel::hl7 {

// The workstation imports when system.ini [PROGRAM] IMPORTHL7 is "TAK"
// (letter case ignored).
bool ImportHL7Wlaczony(const TQelParamList& systemIni);

// For each definition section in order, by its Typ ("AGFA", "PIXEL",
// "ALTRS"): an exchange not installed yet is made on demand and installed
// from that section; an available one is read with the view. Nothing is
// shown: the exchanges keep no log or error lists here.
void ImportHL7(const TQelParamList& definicje, WidokProcedurHL7* widok);

// The program's end: the exchanges let go, the one made at the start too.
void ZwolnijWymianyHL7();

} // namespace qel::hl7
