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
// The visit controller's state in the procedures program.
inline constexpr const char* kStanZabiegowoDiagnostyczny = "ZABIEGOWODIAGNOSTYCZNY";
// Argument 1 when given; in the procedures program the room's group ("D" a
// diagnostic room, else "Z"); "O" for a hospital ward, "Z" for a procedures
// room of the office; empty: the form keeps its own.
std::string GrupaPrzedInstalacja(const Args& args, const TQelOpenDataObject* obiekt);
// The request with the tab and kind the rights parameters hold.
UserRightsRequest PrawaGrupyZakladu(const TQelActionList& lista, UserRightsRequest request);

// The group letter (Zaklady.GRUPA) of the office session's unit; empty when
// the object is not an office session or the unit has none.
std::string GrupaZakladuSesji(const TQelOpenDataObject* obiekt);
// The rights tab and kind letter a form of a unit group reads its rights
// under.
struct GrupaPraw {
    std::string Zakladka;
    std::string TypDotyczy;
};
// A procedure record: "O", "P" and "D" their own, any other the procedures room.
GrupaPraw GrupaPrawRekordu(const std::string& grupa);
// The procedure printouts: "D" and "P" their own, any other the procedures room.
GrupaPraw GrupaPrawWydrukuProcedur(const std::string& grupa);
// A room of the procedures program: "D" the diagnostic rooms, any other the
// treatment rooms.
GrupaPraw GrupaPrawPokoju(const std::string& grupa);
// Writes them into the rights parameters of the action list.
void ZapiszGrupePraw(TQelActionList& lista, const GrupaPraw& grupa);

} // namespace qel
