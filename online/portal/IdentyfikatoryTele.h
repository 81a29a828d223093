#pragma once
// The identifiers under which the maker's online service knows our patients
// and firms, and the patients' initial portal passwords. The rules' figures
// (offset, weights, the password's letter, the scrambler's alphabet and key
// material) are the installation's settings, agreed with the service; the
// alphabet and the key material are secrets, stored protected. Nothing is
// built in: while a setting is missing or malformed no identifier and no
// password is given.
#include "QelContact.h"
#include "QelSecret.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qel {

class TQelParamList;

// Section "Telemedycyna": PrzesuniecieIdentyfikatora, WagiIdentyfikatora,
// LiteraHasla, and the protected AlfabetHasla and KluczHasla.
struct UstawieniaIdentyfikatorow {
    std::int64_t Przesuniecie = 0;  // added to the record key (0 or more)
    std::string Wagi;               // digits, the weight of the last digit first
    std::string Litera;             // one letter added to the login code
    std::string Alfabet;            // distinct letters and digits
    std::string Klucz;              // digits: the scrambler's key material

    UstawieniaIdentyfikatorow() = default;
    UstawieniaIdentyfikatorow(const UstawieniaIdentyfikatorow&) = default;
    UstawieniaIdentyfikatorow& operator=(const UstawieniaIdentyfikatorow&) = default;
    ~UstawieniaIdentyfikatorow();

    bool IdentyfikatoryKompletne() const;  // offset and weights usable
    bool HaslaKompletne() const;           // letter, alphabet and key usable
};

// Reads the settings; klucz gives the installation's secret key and is asked
// only when a protected value is present. A secret stored unprotected is
// taken as not set.
UstawieniaIdentyfikatorow CzytajUstawieniaIdentyfikatorow(const TQelParamList& zmienne,
                                                          const std::function<SecretKey()>& klucz);

class IdentyfikatoryTele final : public OnlineServiceIdentifiers {
public:
    explicit IdentyfikatoryTele(UstawieniaIdentyfikatorow ustawienia);

    // The key moved by the offset, in decimal, and a check digit: the sum of
    // the digits times the weights (from the last digit, the weights repeated)
    // modulo 10. Empty for a key below 1 or incomplete settings.
    std::string IdentWithCheckDigit(std::int64_t recordKey) const override;
    // The key back; 0 for anything but digits with the right check digit
    // that give a key of 1 or more.
    std::int64_t IdentFromCheckDigit(const std::string& text) const override;

    // The text folded to plain letters and digits (Polish letters become
    // their plain letters, every other character is dropped), each character
    // moved along the alphabet by its key digit and its position. Empty
    // without an alphabet or with a key that is not digits.
    std::string ScrambleText(const std::string& text, const std::string& digitKey) const override;
    // The key material turned round by count positions.
    std::string ScrambleKey(int count) const override;

    // The login code followed by the letter, scrambled under the key chosen
    // by the patient key. Empty for an empty code or incomplete settings.
    std::string HasloPoczatkowePacjenta(const std::string& kodLogowania, std::int64_t kluczPacjenta) const;

private:
    UstawieniaIdentyfikatorow u_;
};

} // namespace qel
