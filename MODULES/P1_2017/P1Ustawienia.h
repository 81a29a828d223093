#pragma once
// The folder of the diagnostic dumps a P1 exchange writes, on the one dump
// writer of P1Zrzuty. The certificate settings are read by
// OdczytajCertyfikatyP1 (P1CertyfikatTLS.h).
#include "QelParamList.h"

#include <string>

namespace qel::p1 {

// The diagnostic dumps: [PROGRAM] KATALOGP1 of system.ini. Only an existing
// folder owned by the user, closed to others (mode 0700), is used; files are
// written as given (UTF-8), mode 0600, a name written again replaced. A dump
// that cannot be written fails the call it records.
class ZrzutyP1 {
public:
    ZrzutyP1() = default;
    explicit ZrzutyP1(const std::string& katalog);
    static ZrzutyP1 ZIni(const TQelParamList& ini);

    bool Wlaczone() const { return !katalog_.empty(); }
    // The folder with a trailing "/", or empty.
    const std::string& Katalog() const { return katalog_; }
    // Writes the file when the folder is set; a name with a path separator
    // is refused; a failure raises qel::Error with the system's text.
    void Zapisz(const std::string& nazwa, const std::string& tekst) const;

private:
    std::string katalog_;
};

} // namespace qel::p1
