#pragma once
// What the registration desk's main window decides without any window: the
// user states of the login step from the user's rights, the insurance-service
// states, the window caption of a chosen unit and the message of a number
// search that found nobody. The window gathers the inputs and applies them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TQelProgram;
class TobjPrzychodni;

using StanyNazwane = std::vector<std::pair<std::string, bool>>;

// The desk's user states of the login step, in the order the desk sets them:
// the levels of the patient, declaration and printout rights (with their
// summary states PACJENCI, DEKLARACJE, PRNREJESTRACJA) and the single rights.
// The administrator SYSDBA holds every right.
StanyNazwane StanyUzytkownikaRejestracji(TQelProgram& program);
// ADMINISTRACYJNE/IHASLA = YES: the patient's portal password may be shown
// and set (the patients dataset's custom state PRAWA/IPACJENT).
bool PrawoIPacjenta(TQelProgram& program);

// The six insurance-service states: the waiting-list services follow eWUŚ.
StanyNazwane StanyUslugNFZ(bool jestDostep, bool jestUzytkownik);

// "<profile>, <unit> - <user>" (the template puts "S.TARVEL " in front).
std::string TytulRejestracji(const std::string& profil, const std::string& jednostka,
                             const std::string& uzytkownik);

// "Brak pacjenta o numerze " and the trimmed text.
std::string BrakPacjentaONumerze(const std::string& tekst);

// A new laboratory order of the current patient's stay (the dataset
// Zlecenia of the controller left in insert): after a reserve order was
// taken the orders are opened again with no extra condition; the stay's
// insurance basis, visit type, referral and diagnosis are copied, and a
// unit that sends its patients to the laboratory at their own cost makes
// the order private.
void NoweZlecenieDoLaboratorium(TobjPrzychodni& obj, std::int64_t laboratorium, std::int64_t uzytkownik);

// A state's value in a list (false when not listed).
// An action's state lists with SYSTEM CONNECTED added: every action of the
// desk needs the connection.
std::string ZPolaczeniem(const std::string& stany);

bool StanRejestracji(const StanyNazwane& stany, const std::string& nazwa);

} // namespace qel
