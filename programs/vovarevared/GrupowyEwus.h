#pragma once
// What the group eWUŚ checks take from the user's rights text: the NFZ
// installations the user has an eWUŚ login for, and the login a run sends
// for the installation chosen. Headless.
#include "QelParamList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class SecretKey;

struct InstalacjaNFZ {
    std::int64_t Klucz = 0;
    std::string Oddzial;
    std::string KodSwiadcz;
};

struct PozycjaInstalacji {
    std::int64_t Klucz = 0;
    std::string Tekst;   // "07 : 123 (Mazowiecki)"
};

// The installations (in the order given) whose rights section "EWUS.<key>"
// has a user name; the branch's name is its code's key in the section
// "OddzialyNFZ" of the program parameters.
std::vector<PozycjaInstalacji> InstalacjeZLoginemEwus(const std::vector<InstalacjaNFZ>& instalacje,
                                                      const TQelParamList& prawa, const TQelParamList& parametry);

struct LoginEwus {
    std::string usr;
    std::string psw;   // clear text, in memory only
};

// The login of a run: the one the wizard was opened with; for a chosen
// installation the keys "USR" and "PSW" of its rights section when its
// "USR" is set. The password is read in every stored form (protected, the
// older Base64 and plain); the key is loaded only for a protected one.
LoginEwus LoginGrupowyEwus(const TQelParamList& prawa, std::int64_t instalacja, const LoginEwus& otwarcia,
                           const std::function<SecretKey()>& klucz);

} // namespace qel
