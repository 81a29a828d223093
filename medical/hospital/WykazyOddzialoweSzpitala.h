#pragma once
// The office's ward lists (the hospital patient look-up and the patient
// history's wards page) over the hospital movement module; the office
// installs them at start in place of the stand-ins.
#include "WykazRuchuOddzialowego.h"
#include "dRuchSzpitalny.h"

#include <memory>

namespace qel {

class TdmSystem;

std::unique_ptr<WykazRuchuOddzialowego> NowyWykazRuchuOddzialowegoSzpitala(TdmSystem& system,
                                                                           RuchSzpitalnyContext context);
std::unique_ptr<RuchOddzialowyPacjenta> NowyRuchOddzialowyPacjentaSzpitala(TdmSystem& system,
                                                                           RuchSzpitalnyContext context);

} // namespace qel
