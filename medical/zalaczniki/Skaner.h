#pragma once
// Scanning devices behind one interface: the sources there are, and pages
// read from one of them as raw pixel rows. The SANE implementation talks to
// the local SANE library; tests use its "test" backend.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

struct StronaSkanu {
    int Szerokosc = 0;
    int Wysokosc = 0;
    bool Kolor = false;                  // RGB triples, else one grey byte
    std::vector<unsigned char> Piksele;  // rows top to bottom, 8 bits a sample
};

class Skaner {
public:
    virtual ~Skaner() = default;
    // The sources' names; the library is loaded on first use, a failure
    // raises "Błąd ładowania biblioteki obsługi skanowania".
    virtual std::vector<std::string> Zrodla() = 0;
    // Reads the pages the source gives (one from a flatbed, each sheet of a
    // feeder), each handed to `strona` as it is complete. Stops early when
    // `przerwij` is set; a device failure raises its reason.
    virtual void Skanuj(int zrodlo, const std::function<void(StronaSkanu&&)>& strona,
                        const std::atomic<bool>& przerwij) = 0;
};

// The SANE library of this machine.
std::unique_ptr<Skaner> NowySkanerSane();
// The scanner the dialogs use; by default SANE, a test puts its own.
std::function<std::unique_ptr<Skaner>()>& FabrykaSkanera();

} // namespace qel
