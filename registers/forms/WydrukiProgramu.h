#pragma once
// The printouts' environment of a logged-in program: the stored report
// definitions, the installation's firm as "Właściciel", the program's and
// the user's names and the saved SQL conditions of the printouts. Every
// program installs it after the login and removes it at the logout.

namespace qel {

class TQelProgram;

void ZainstalujWydrukiProgramu(TQelProgram& program);
void UsunWydrukiProgramu();

}  // namespace qel
