#pragma once
// Referral columns shared by stays, visits and orders: the descriptions of
// who referred the patient and why, and the check of the referring
// physician's licence number.
#include "QelClientDataSet.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qel {

class TQelFields;

// What the descriptions need from the rest of the program; empty parts
// leave their descriptions as they are.
struct ReferralContext {
    // ICD-10 description of a code.
    std::function<std::string(const std::string&)> OpisICD10;
    // Voivodeship, district and commune of a territorial code.
    std::function<std::string(const std::string&)> OpisKoduTerytorialnego;
    // The program's date format; empty: the referral date is left out.
    std::string DateFormat;
    // Key of the user's own firm (program variables Firma/Klucz).
    std::int64_t WlasnaFirma = 0;
};

// Fills the referral descriptions of a record; query is a spare dataset on
// the main database for the look-ups.
void WyliczPolaSkierowania(TQelFields& fields, TQelClientDataSet& query, const ReferralContext& context);

// The referring-physician test, before post only: kinds "11" and "12" must
// carry a well-formed licence number (an empty one passes).
void TestLekarzaKierujacego(TQelFields& fields, TQelDataTestMode mode, std::string& message,
                            TQelDataTestResult& result);

} // namespace qel
