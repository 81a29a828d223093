#pragma once
// Receiving DICOM objects: a received data set checked and written as a
// DICOM file, and the listener that answers one device at a time.
#include "WorklistDicom.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace qel {

// What became of one received object.
struct PrzyjecieObiektu {
    bool Przyjety = false;
    std::uint16_t Status = 0;   // the store status answered to the sender
    std::string Powod;          // why it was refused
};

// A data set received in transfer syntax `transferSyntax` (its UID) and kept
// in `plikSurowy` (with an empty `transferSyntax`: a DICOM file with its meta
// header), written as a DICOM file with meta header to `plikDocelowy`.
// Refused, with `plikDocelowy` removed: empty, above `maxRozmiar`, nested
// deeper than kMaxZagniezdzenieDicom or wider than kMaxPozycjiDicom items or
// kMaxElementowDicom elements (checked before the toolkit reads it),
// unreadable, or without SOP Class or SOP Instance UID.
PrzyjecieObiektu ZapiszOdebranyObiekt(const std::string& plikSurowy, const std::string& transferSyntax,
                                      std::uint64_t maxRozmiar, const std::string& plikDocelowy);

// Something the listener tells its owner, on the listener's thread.
struct ZdarzenieNasluchu {
    enum class Rodzaj {
        Odpowiedz,          // the worklist answer was sent
        Obraz,              // an image was written: Tekst is the file
        KoniecOczekiwania,  // the listener stopped by itself: Tekst is the status
        Dziennik,           // a refused caller or object, for the program log
    };
    Rodzaj rodzaj;
    std::string Tekst;
};

struct UstawieniaNasluchu {
    int Port = 104;
    std::string HostUrzadzenia;     // only this host may call
    std::string TytulWywolywany;    // the called title a caller must use
    std::uint64_t MaxRozmiar = 200ull * 1024 * 1024;
    bool Worklista = true;          // answer worklist queries
    DaneWorklisty Dane;
    // A new, empty file for a received image.
    std::function<std::string()> NowyPlik;
};

class NasluchDicom {
public:
    using Zdarzenia = std::function<void(const ZdarzenieNasluchu&)>;
    NasluchDicom() = default;
    NasluchDicom(const NasluchDicom&) = delete;
    NasluchDicom& operator=(const NasluchDicom&) = delete;
    ~NasluchDicom();

    // Opens the port and serves callers on a thread of its own. A port that
    // cannot be opened raises "Nie można nasłuchiwać na porcie " + port +
    // " : " + reason.
    void Start(UstawieniaNasluchu ustawienia, Zdarzenia zdarzenia);
    // Ends listening (an association in progress is aborted); waits for the thread.
    void Stop();
    bool Dziala() const { return dziala_; }

private:
    struct Stan;
    std::shared_ptr<Stan> stan_;
    std::thread watek_;
    std::atomic<bool> dziala_{false};
};

// The toolkit's settings of this program, made once before any exchange.
void PrzygotujBibliotekeDicom();

// The listening message of a failed port.
std::string KomunikatNasluchu(int port, const std::string& powod);

} // namespace qel
