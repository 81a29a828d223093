#pragma once
// What a program working with P1 sets up once: the exchange settings its P1
// modules are made with, and the P1 windows the office and the desk both open
// by name (the user's signing certificate, the e-referral download with its
// context and exchange, the person form it shows a doctor in).
#include "P1Ustawienia.h"

namespace qel {

class TQelProgram;

// What the program's P1 exchange modules are sent with: [P1] of system.ini
// (hosts, namespaces; CaFile: the CAs the endpoint is checked against, empty
// for the system's trust store), the installation's key, the certificate
// store of [PodpisElektroniczny], the dump folder, the display date-time
// format and the logged-in user's context, read at each call.
p1::UstawieniaWymianyP1 UstawieniaWymianyProgramu(TQelProgram& program);

// Registers "TdlgCertOsoby", "TDlgPobranieSkierowaniaZP1" and "TfrmOsoby"
// where not registered yet, and gives the e-referral download the current
// program's context and exchange unless a test installed its own.
void ZarejestrujOknaP1Programu();

} // namespace qel
