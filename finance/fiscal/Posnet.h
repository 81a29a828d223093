#pragma once
// The POSNET fiscal printers over TCP/IP, a serial line or USB: named
// requests with named text parameters, each sent as one frame and answered
// by one frame. Every failure raises qel::Error with a Polish message.
//
// The frame on the line: STX, the request name, TAB, each parameter as its
// two-letter name followed by its value and a TAB, then "#", the CRC-16
// (polynomial 0x1021, start 0) of the bytes from the name to the last TAB as
// four upper-case hexadecimal digits, and ETX. The printer answers with a
// frame of the same form under the request's name, holding the values it
// reports, or with the name "ERR" and the fields "cm" (the request) and "?c"
// (its error code). Values are 8-bit texts (Windows-1250); control bytes in
// them are sent as blanks.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qel {

namespace posnet {

// The statuses a request or a connection ends with besides the printer's
// own error codes.
inline constexpr int kBrakPolaczenia = 10001;       // the connection could not be made
inline constexpr int kCzasMinal = 10002;            // no answer within the wait
inline constexpr int kZlaSumaKontrolna = 10003;     // an answer with a wrong check sum
inline constexpr int kBlednaOdpowiedz = 10004;      // an answer that is not a frame of this protocol
inline constexpr int kPolaczenieZerwane = 10005;    // the printer closed the connection
inline constexpr int kBrakUrzadzeniaUsb = 10006;    // no device with the serial number
inline constexpr int kBledneParametryPortu = 10007; // the serial settings text cannot be used

// Printer status bit: a receipt is open.
inline constexpr int kStanParagonOtwarty = 0x0002;

// The Polish text of a status or error code.
std::string TekstBledu(int kod);

// CRC-16 of a frame's body as the four hexadecimal digits of the frame.
std::string SumaKontrolna(const std::string& cialo);

using Parametry = std::vector<std::pair<std::string, std::string>>;
// The body of a frame (name, TAB, each parameter and a TAB) and the frame.
std::string Cialo(const std::string& nazwa, const Parametry& parametry);
std::string Ramka(const std::string& cialo);

// A frame read back: its name and values. False when the bytes are not one
// whole frame; `sumaZgodna` says whether its check sum matched.
struct Odpowiedz {
    std::string nazwa;
    std::map<std::string, std::string> wartosci;
};
bool CzytajRamke(const std::string& ramka, Odpowiedz& odpowiedz, bool& sumaZgodna);

// The serial line settings of a settings text such as "9600,8,N,1,H".
struct UstawieniaLinii {
    int predkosc = 9600;
    int bityDanych = 8;
    char parzystosc = 'N';
    int bityStopu = 1;
    char sterowanie = 'H';   // H RTS/CTS, X XON/XOFF, N none
};
bool CzytajUstawieniaLinii(const std::string& tekst, UstawieniaLinii& ustawienia);

// The connection's bytes: a TCP socket or a serial device.
class Lacze {
public:
    virtual ~Lacze() = default;
    virtual bool Wyslij(const std::string& bajty) = 0;
    // Bytes that arrived within `czekajMs`; empty when none. `zamkniete` is
    // set when the other side closed the connection.
    virtual std::string Odbierz(int czekajMs, bool& zamkniete) = 0;
};

} // namespace posnet

inline constexpr const char* kDomyslneUstawieniaPosnet = "9600,8,N,1,H";

class TQelPosnet {
public:
    TQelPosnet() = default;
    ~TQelPosnet();
    TQelPosnet(const TQelPosnet&) = delete;
    TQelPosnet& operator=(const TQelPosnet&) = delete;

    // "ETH" with "ip:port", "USB" with the printer's serial number, or a
    // serial port name ("COM1" ... "COM8") with its settings text (empty
    // for 9600,8,N,1,H). The debug file, when named, gets every frame sent
    // and received. Nothing when already open.
    void Open(const std::string& ATyp, const std::string& AParam, const std::string& ADebugFile);
    // Nothing unless open or `ABlad`; otherwise releases the connection.
    void Close(bool ABlad);

    void NewRequest(const std::string& ACommand);
    void RequestParam(const std::string& AParam, const std::string& AValue);
    // Sends the request built, waits for its answer and checks it; the
    // request is dropped whether or not it passed.
    void SendRequest();
    // A request with its parameters as one text: fields "nameValue"
    // separated by TAB.
    void SendRequestEx(const std::string& ACommand, const std::string& AParams);
    void SendTrInit();
    void SendNIP(const std::string& ANip);
    void SendTrCancel();
    // The printer's receipt counter; 0 when it is not a number.
    int GetParagonNr();

    bool Opened() const { return FOpened; }
    const std::string& Typ() const { return FTyp; }
    int GlobalStatus() const { return globalStatus; }
    int PrinterStatus() const { return printerStatus; }
    // How long a request waits for its answer (5000 ms).
    void SetCzasOczekiwania(int ms) { czasOczekiwania_ = ms; }
    int CzasOczekiwania() const { return czasOczekiwania_; }
    // Where the USB printers' devices are looked up by serial number.
    static void SetKatalogUrzadzenUsb(const std::string& katalog);

private:
    // Sends one request and returns its answer's values; raises the
    // request's status when it did not pass.
    std::map<std::string, std::string> Wykonaj(const std::string& nazwa, const posnet::Parametry& parametry);
    [[noreturn]] void BladUrzadzenia(int kod);
    void Zapisz(const char* kierunek, const std::string& bajty);

    std::string FTyp;
    bool FOpened = false;
    std::unique_ptr<posnet::Lacze> lacze_;
    int globalStatus = -1;
    int printerStatus = -1;
    bool requestTemp_ = false;
    std::string requestName_;
    posnet::Parametry requestParams_;
    std::string debugFile_;
    int czasOczekiwania_ = 5000;
};

} // namespace qel
