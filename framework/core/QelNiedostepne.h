#pragma once
// Every call into a part of the suite that is not built yet fails with this
// one message, never a silent success: the prefix and what was asked (the
// action's caption or a short description).
#include "QelErrors.h"

#include <string>

namespace qel {

inline constexpr const char* kFunkcjaNiedostepna = "Funkcja jeszcze niedostępna : ";
inline std::string TekstFunkcjiNiedostepnej(const std::string& co) { return kFunkcjaNiedostepna + co; }
[[noreturn]] inline void FunkcjaNiedostepna(const std::string& co) { throw Error(TekstFunkcjiNiedostepnej(co)); }

} // namespace qel
