#pragma once
// How long a program waits for a database server, from system.ini:
//   [PROGRAM]
//   LIMITPOLACZENIA=10        seconds a connect may wait for the server
//   BRAKODPOWIEDZI=30         seconds a call waits for an answer before the
//                             server is checked (0: never checked)
//   SPRAWDZANIEPOLACZENIA=60  seconds between the checks that each side is
//                             still there
// A missing key keeps the default of ConnectionOptions; values are clamped
// to sane ranges.
#include "QelFirebirdConnection.h"
#include "QelParamList.h"

namespace qel {

void ReadConnectionLimits(const TQelParamList& ini, ConnectionOptions& options);

} // namespace qel
