#pragma once
// The NFZ data checks as the medical modules call them. A check only returns
// the ";"-separated codes of what failed; the caller stores them with the
// record it tested. The base class answers as an installation without the
// checks: no codes and no messages. The full checks over the database derive
// from it and are handed to the modules by the program or the visit object.
#include "QelDateTime.h"

#include <string>

namespace qel {

class TQelFields;

class SprawdzeniaNFZ {
public:
    virtual ~SprawdzeniaNFZ() = default;
    // Every check of an outpatient visit (the patient's and the visit's fields).
    virtual std::string TestNFZWizyty(TQelFields& pacjent, TQelFields& wizyta);
    // One service given to a patient, against the main diagnosis and the
    // first and last day of the stay (whole days).
    virtual std::string TestNFZSwiadczenia(TQelFields& swiadczenie, const std::string& rozpoznanie,
                                           TDateTime poczatek, TDateTime koniec);
    // Every check of a hospital stay: the patient, the stay, the ward row and
    // the hospital stay record.
    virtual std::string TestNFZPobytu(TQelFields& pacjent, TQelFields& pobyt, TQelFields& ruchOddzialowy,
                                      TQelFields& ruchSzpitalny);
    // The referral data of a record (an order's basis, or a stay's with
    // `szpital`).
    virtual std::string TestNFZSkierowania(TQelFields& rekord, bool szpital);
    // The messages of the codes, joined by the separator; with a scope,
    // codes whose scope list is not empty and lacks it are left out.
    virtual std::string OpisyBledowNFZ(const std::string& kody, const std::string& zakres,
                                       const std::string& separator);
};

} // namespace qel
