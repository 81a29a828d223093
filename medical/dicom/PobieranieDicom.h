#pragma once
// Retrieving a patient's images of a day from a device, and sending one
// DICOM file to a node.
#include "UrzadzeniaDicom.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

struct WynikPobrania {
    std::vector<std::string> Pliki;   // the images written, in order received
    int LiczbaZgloszona = 0;          // the images the device reported sent
};

// Asks the device at patient root, image level, for the patient's images of
// the day (YYYYMMDD) and retrieves each one it lists by its unique keys:
// method 2 moves them to DESTINATION and receives them on LOCALPORT;
// otherwise they come by C-GET with LOCALAE calling REMOTEAE.
// Each image is written to a new file of `nowyPlik`. No image raises "Brak
// danych na serwerze"; a network failure raises its reason.
WynikPobrania PobierzObrazy(const UrzadzenieDicom& urzadzenie, const std::string& idPacjenta,
                            const std::string& dzien, const std::function<std::string()>& nowyPlik);

// Whether the file is a DICOM file holding an encapsulated PDF (by its SOP
// class); false for anything unreadable.
bool JestZakodowanymPdf(const std::string& plik);

struct WynikWyslania {
    std::uint16_t Status = 0;   // the store status the node answered
    bool Sukces() const { return Status == 0; }
};

// Sends one DICOM file by C-STORE; a file that cannot be read or a node that
// cannot be reached raises qel::Error with the reason.
WynikWyslania WyslijPlikDicom(const std::string& plik, const std::string& host, int port,
                              const std::string& tytulWywolujacy, const std::string& tytulWywolywany);

} // namespace qel
