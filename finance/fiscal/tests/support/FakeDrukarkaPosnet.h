#pragma once
// A POSNET fiscal printer on TCP 127.0.0.1 (any free port) or on the other
// side of a pseudo-terminal, answering in its own thread. It speaks the
// printers' frames: STX, the request name, TAB, each field as a two-letter
// name, its value and a TAB, "#" and the CRC-16 (0x1021, start 0) of that
// body in four upper-case hexadecimal digits, ETX; a refusal is the frame
// "ERR" with "cm" (the request) and "?c" (the error code).
//
// It keeps a journal of receipts ("trinit" opens, "trnipset" names the
// buyer, "trline" adds a line, "trpayment" a payment, "trend" completes
// with the next number, "prncancel" cancels) and answers "scnt" with its
// counter in "bt" and "sdev" with the device status "ds" and the printer
// status "ps" (2 while a receipt is open). A receipt left open when a
// connection breaks stays open, as on the printer.
#include "PseudoTerminal.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qel::test {

struct ZadaniePosnet {
    std::string nazwa;
    std::vector<std::pair<std::string, std::string>> pola;
    bool operator==(const ZadaniePosnet&) const = default;
};

struct ParagonPosnet {
    std::string nip;
    std::vector<ZadaniePosnet> linie;       // "trline" with its fields
    std::vector<ZadaniePosnet> platnosci;   // "trpayment" with its fields
    std::string suma;                       // "to"
    std::string zaplacono;                  // "fp"
    int numer = 0;
    bool zakonczony = false;
    bool anulowany = false;
};

class FakeDrukarkaPosnet {
public:
    enum class Rodzaj { Tcp, Terminal };
    explicit FakeDrukarkaPosnet(Rodzaj rodzaj = Rodzaj::Tcp);
    ~FakeDrukarkaPosnet();
    FakeDrukarkaPosnet(const FakeDrukarkaPosnet&) = delete;
    FakeDrukarkaPosnet& operator=(const FakeDrukarkaPosnet&) = delete;

    // "127.0.0.1:<port>" of the TCP kind; the device path of the terminal kind.
    std::string Adres() const;
    std::string SciezkaUrzadzenia() const;
    // The line settings of the terminal kind (the device side's).
    bool UstawieniaLinii(termios& t) const { return linia_ && ::tcgetattr(linia_->Master(), &t) == 0; }

    // Every request received and answered (or refused), in order.
    std::vector<ZadaniePosnet> Zadania() const;
    std::vector<std::string> NazwyZadan() const;
    std::vector<ParagonPosnet> Paragony() const;
    int Zakonczone() const;
    bool ParagonOtwarty() const;
    int Polaczenia() const;
    void WyczyscZadania();

    // The next request of this name is refused with the code.
    void Odmow(const std::string& nazwa, int kod);
    // The next answer carries a wrong check sum.
    void ZlaSumaNastepnejOdpowiedzi();
    // "scnt" answers this text as the counter.
    void LicznikTekstem(const std::string& tekst);
    // The device status answered to "sdev" (0: ready).
    void UstawStatusUrzadzenia(int status);
    // The connection is closed, unanswered, at the next request of this name.
    void ZamknijPrzy(const std::string& nazwa);
    // After answering the `ktory`-th request of this name it stops answering;
    // what comes while it is silent is lost.
    void ZamilknijPo(const std::string& nazwa, int ktory);
    void Wznow();
    bool Milczy() const;

private:
    void Petla();
    void Przetworz(int fd, std::string& bufor);
    // The answer frame for one request body; empty: none sent.
    std::string Odpowiedz(const std::string& cialo, bool& zamknij);
    std::string Wykonaj(const ZadaniePosnet& z);
    static std::string Crc(const std::string& cialo);
    static std::string Zbuduj(const std::string& nazwa, const std::vector<std::pair<std::string, std::string>>& pola);

    Rodzaj rodzaj_;
    int nasluch_ = -1;
    int port_ = 0;
    std::unique_ptr<PseudoTerminal> linia_;
    std::thread watek_;
    std::atomic<bool> koniec_{false};

    mutable std::mutex mutex_;
    std::vector<ZadaniePosnet> zadania_;
    std::vector<ParagonPosnet> paragony_;
    bool otwarty_ = false;
    int licznik_ = 0;
    int polaczenia_ = 0;
    std::map<std::string, int> odmowy_;
    bool zlaSuma_ = false;
    std::string licznikTekstem_;
    int statusUrzadzenia_ = 0;
    std::string zamknijPrzy_;
    std::string milczPo_;
    int milczPoKtorym_ = 0;
    bool milczy_ = false;
};

} // namespace qel::test
