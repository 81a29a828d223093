#pragma once
// The outside form module of the admission order dialog: attached under
// "ZLECENIEPRZYJECIA" at the end of the dialog's set-up and detached when the
// dialog goes. The module reads the executing unit and the type and day of
// the first marked duty, and may take over the acceptance of a booking.
#include "oPrzychodniWtyczki.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TQelClientDataSet;

class TModulZleceniaPrzyjecia {
public:
    static constexpr const char* kIdent = "ZLECENIEPRZYJECIA";

    // AWykaz: the dialog's duty list with its mark columns; AZaklad: the
    // executing unit, read at each call. AWtyczki may be null (no modules).
    TModulZleceniaPrzyjecia(ZewnetrzneOprogramowanie* AWtyczki, TQelClientDataSet& AWykaz,
                            const std::int64_t& AZaklad, std::string AFormatDaty);
    ~TModulZleceniaPrzyjecia();
    TModulZleceniaPrzyjecia(const TModulZleceniaPrzyjecia&) = delete;
    TModulZleceniaPrzyjecia& operator=(const TModulZleceniaPrzyjecia&) = delete;

    void Podlacz(void* AForma, TQelOpenDataObject* AWejscie);
    void Odlacz();
    // The module's events (upper-case).
    const std::vector<std::string>& Funkcje() const { return funkcje_; }
    bool Obsluguje(const std::string& AZdarzenie) const;
    // Calls the event when the module handles it.
    void Wywolaj(const std::string& AZdarzenie);
    // Set by the module: it accepts the booking itself.
    bool ZewnetrznaAkceptacjaRezerwacji() const { return akceptacja_; }
    // Before a booking: a module handling "REZERWACJA" is called with the
    // acceptance set and may clear it; true without such a module.
    bool AkceptujeRezerwacje();

    // The module's two calls back: a value, null for an unknown name; a
    // setter, "false" for an unknown name.
    std::string Wartosc(const std::string& APolecenie, const std::string& AArgumentyJson);
    std::string Ustaw(const std::string& APolecenie, const std::string& AArgumentyJson);

private:
    ZewnetrzneOprogramowanie* wtyczki_;
    TQelClientDataSet& wykaz_;
    const std::int64_t& zaklad_;
    std::string formatDaty_;
    void* forma_ = nullptr;
    bool podlaczony_ = false;
    bool akceptacja_ = false;
    std::vector<std::string> funkcje_;
};

} // namespace qel
