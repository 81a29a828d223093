#pragma once
// The updater's demonstration installation for tests. Making one runs the
// whole demonstration set-up (units, persons, dictionaries, an office's
// visits, a certificate with a fresh RSA key), which costs the tests more
// than anything they check; so each test program makes it once a day, in
// the build's template folder, and every test gets a copy of it.
#include <string>

namespace qel::test {

// The demonstration in `folder` (made when missing), the
// administrator's and the demo doctor's password `password`: a copy of this
// test program's demonstration of today, with its system.ini, its databases'
// addresses and its users' password verifiers made for `folder` as the
// updater's demonstration set-up makes them. Its two databases started as
// copies of the build's templates. Empty when done, else what failed.
std::string MakeDemoCopy(const std::string& folder, const std::string& password);

// Gives the demo user `login` of the copy in `folder` what the finance
// windows ask of a user, as the administrator's program would: the patient
// settlement (MEDYCYNA / ROZLICZANIE) and this year's sales registers and
// invoices (REJESTRY / REJESTR_<key>, FAKTURY / FAKTURY_<key>, NEW).
void PrawaFinansoweDemo(const std::string& folder, const std::string& login);

} // namespace qel::test
