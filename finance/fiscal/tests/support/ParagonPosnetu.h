#pragma once
// The receipt component on a POSNET printer played by the fake, and the
// golden requests of the tests' two-line receipt.
#include "FakeDrukarkaPosnet.h"
#include "KomunikatBledu.h"

#include <QelDrukarkaFiskalna.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel::test {

inline const char* kNip = "5260250995";

// Header with the NIP, "Usługa" (rate A, no unit, 1 × 10.00) and "Badanie"
// (rate z, 2 szt for 2.30), then the footer with the payment code.
inline void DrukujParagon(QelFiskal& f, const std::string& platnosc = "P")
{
    f.DrukujNaglowek(0, "", kNip);
    f.DrukujWiersz("A", "23%", "Usługa", "", 1, 10.00);
    f.DrukujWiersz("z", "zw", "Badanie", "szt", 2, 2.30);
    f.DrukujStopke("Faktura 1/12/2026", "", platnosc);
}

inline std::vector<ZadaniePosnet> ZadaniaParagonu(const std::vector<std::pair<std::string, std::string>>& platnosc)
{
    return {
        {"sdev", {}},
        {"trinit", {{"bm", "1"}}},
        {"trnipset", {{"ni", kNip}}},
        {"trline", {{"na", "Us\xB3uga"}, {"vt", "0"}, {"pr", "1000"}, {"il", "1"}, {"jm", "jdn"}}},
        {"trline", {{"na", "Badanie"}, {"vt", "4"}, {"pr", "115"}, {"il", "2"}, {"jm", "szt"}}},
        {"trpayment", platnosc},
        {"trend", {{"to", "1230"}, {"fp", "1230"}}},
        {"scnt", {}},
    };
}

inline std::string Opis(const std::vector<ZadaniePosnet>& zadania)
{
    std::string s;
    for (const auto& z : zadania) {
        s += z.nazwa;
        for (const auto& [n, w] : z.pola)
            s += " " + n + "=" + w;
        s += "\n";
    }
    return s;
}

} // namespace qel::test
