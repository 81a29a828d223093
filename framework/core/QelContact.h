#pragma once
// Phone numbers, e-mail addresses and the identifiers the maker's online
// service knows firms and patients by.
#include <cstdint>
#include <string>

namespace qel {

// A "+" followed by two digits is kept as the country prefix; of the rest
// only the digits count, and one leading 0 is dropped. The prefix and the
// digits when exactly 9 digits remain, else empty text.
std::string NormalizePhoneNumber(const std::string& text);

// An optional "+" with two digits, then exactly 9 digits and nothing else.
bool IsPhoneNumber(const std::string& text);

// An at sign that is not first, at least 5 characters after it, and a "."
// somewhere after it.
bool IsEmailAddress(const std::string& text);

// The identifiers and default portal passwords of the online service. Their
// rules belong to the service, so the online-service module supplies them;
// passwords are to come from the installation's secret key, so that nobody
// can work them out from a record key.
class OnlineServiceIdentifiers {
public:
    virtual ~OnlineServiceIdentifiers() = default;

    // The external numeric identifier of a firm or patient with its check
    // digit, and the record key back from it (0 for a malformed text).
    virtual std::string IdentWithCheckDigit(std::int64_t recordKey) const = 0;
    virtual std::int64_t IdentFromCheckDigit(const std::string& text) const = 0;

    // The reversible scrambler of texts under a digit key, and the digit key
    // for a count.
    virtual std::string ScrambleText(const std::string& text, const std::string& digitKey) const = 0;
    virtual std::string ScrambleKey(int count) const = 0;
};

} // namespace qel
