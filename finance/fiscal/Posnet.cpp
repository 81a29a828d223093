/*
 * Drives a fiscal printer over TCP or a serial line by exchanging checksummed text frames. Open
 * builds the link, reads the printer's status and cancels a receipt left open; after that the
 * commands go through Wykonaj, which sends one frame and waits for the answer bearing the same
 * name. Both kinds of link stand behind Lacze, so the exchange does not depend on the connection
 * type. A request can also be collected in steps, with NewRequest first, then RequestParam, then
 * SendRequest. Failures are reported as exceptions carrying a code and its text.
 */
#include "Posnet.h"

#include "Serial.h"

#include <QelErrors.h>
#include <QelNumbers.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qel {

namespace posnet {

namespace {

// A request that did not pass, with its status.
class BladRozkazu : public Error {
public:
    explicit BladRozkazu(int status)
        : Error("Błądny status rozkazu : " + std::to_string(status) + " : " + TekstBledu(status)), status_(status)
    {
    }
    int Status() const { return status_; }

private:
    int status_;
};

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kTab = '\t';

// A tab inside a value would end its field early, and a start or end byte would cut the frame, so
// each control character becomes a space. The unsigned cast keeps bytes from 0x80 up, such as
// accented letters, from counting as control characters.
std::string Bezpieczna(const std::string& wartosc)
{
    std::string s = wartosc;
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return s;
}

} // namespace

std::string TekstBledu(int kod)
{
    switch (kod) {
    case 0: return "Brak błędu";
    case kBrakPolaczenia: return "Nie można połączyć się z drukarką";
    case kCzasMinal: return "Drukarka nie odpowiedziała w wyznaczonym czasie";
    case kZlaSumaKontrolna: return "Błędna suma kontrolna odpowiedzi drukarki";
    case kBlednaOdpowiedz: return "Nierozpoznana odpowiedź drukarki";
    case kPolaczenieZerwane: return "Drukarka zamknęła połączenie";
    case kBrakUrzadzeniaUsb: return "Nie znaleziono drukarki o podanym numerze seryjnym";
    case kBledneParametryPortu: return "Błędne parametry portu szeregowego";
    default: return "Błąd drukarki nr " + std::to_string(kod);
    }
}

// CRC-16 with polynomial 0x1021, start value 0 and the highest bit first, written as four
// uppercase hex digits: "123456789" gives "31C3". Leading zeros are kept because CzytajRamke
// compares exactly four characters.
std::string SumaKontrolna(const std::string& cialo)
{
    std::uint16_t crc = 0;
    for (const char ch : cialo) {
        crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(ch) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    char hex[5];
    std::snprintf(hex, sizeof hex, "%04X", crc);
    return hex;
}

// The name and each parameter end with a tab: "trinit" with bm = 1 becomes "trinit", tab, "bm1",
// tab. A request without parameters still has the tab after its name. Only the values are cleaned,
// so names must be free of control characters.
std::string Cialo(const std::string& nazwa, const Parametry& parametry)
{
    std::string cialo = nazwa;
    cialo += kTab;
    for (const auto& [nazwaParametru, wartosc] : parametry)
        cialo += nazwaParametru + Bezpieczna(wartosc) + kTab;
    return cialo;
}

// The checksum covers the body alone, without the start byte, "#" or the end byte.
std::string Ramka(const std::string& cialo) { return kStx + cialo + "#" + SumaKontrolna(cialo) + kEtx; }

// Returns false for a frame that is not built correctly. A wrong checksum is reported only through
// sumaZgodna, so the caller must test both; Wykonaj turns them into two different error codes.
bool CzytajRamke(const std::string& ramka, Odpowiedz& odpowiedz, bool& sumaZgodna)
{
    sumaZgodna = false;
    if (ramka.size() < 7 || ramka.front() != kStx || ramka.back() != kEtx)
        return false;
    // The last "#" is the separator, since a value may contain one too. After it come four digits
    // and the end byte, hence the 6; with at least 7 bytes in the frame this puts the "#" at index
    // 1 or later, so hash - 1 below cannot wrap around.
    const std::size_t hash = ramka.rfind('#');
    if (hash == std::string::npos || hash + 6 != ramka.size())
        return false;
    const std::string cialo = ramka.substr(1, hash - 1);
    sumaZgodna = SumaKontrolna(cialo) == ramka.substr(hash + 1, 4);
    const std::size_t tab = cialo.find(kTab);
    if (tab == std::string::npos || tab == 0)
        return false;
    odpowiedz = {};
    odpowiedz.nazwa = cialo.substr(0, tab);
    std::size_t pos = tab + 1;
    while (pos < cialo.size()) {
        const std::size_t koniec = cialo.find(kTab, pos);
        if (koniec == std::string::npos)
            return false;
        const std::string pole = cialo.substr(pos, koniec - pos);
        // The first two characters of a field are its name and the rest its value, so a field of
        // exactly two has an empty value. If a name is repeated, the last value stays.
        if (pole.size() < 2)
            return false;
        odpowiedz.wartosci[pole.substr(0, 2)] = pole.substr(2);
        pos = koniec + 1;
    }
    return true;
}

// Reads speed, data bits, parity, stop bits and flow control, in this order: "9600,8,N,1,H" gives
// 9600, 8, 'N', 1 and 'H'. Letters must be uppercase and spaces are not trimmed from the last
// three parts. The result is filled part by part, so after false it may be half changed and must
// not be used.
bool CzytajUstawieniaLinii(const std::string& tekst, UstawieniaLinii& u)
{
    std::vector<std::string> pola;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t przecinek = tekst.find(',', pos);
        pola.push_back(tekst.substr(pos, przecinek == std::string::npos ? std::string::npos : przecinek - pos));
        if (przecinek == std::string::npos)
            break;
        pos = przecinek + 1;
    }
    if (pola.size() != 5)
        return false;
    long long liczba = 0;
    if (!TryParseInteger(pola[0], liczba) || liczba <= 0)
        return false;
    u.predkosc = static_cast<int>(liczba);
    if (!TryParseInteger(pola[1], liczba) || liczba < 5 || liczba > 8)
        return false;
    u.bityDanych = static_cast<int>(liczba);
    if (pola[2].size() != 1 || std::string("NOEMS").find(pola[2][0]) == std::string::npos)
        return false;
    u.parzystosc = pola[2][0];
    if (pola[3] == "1")
        u.bityStopu = 1;
    else if (pola[3] == "2")
        u.bityStopu = 2;
    else
        return false;
    if (pola[4].size() != 1 || std::string("HXN").find(pola[4][0]) == std::string::npos)
        return false;
    u.sterowanie = pola[4][0];
    return true;
}

namespace {

// Bytes over a descriptor that polls (a socket or a terminal).
class LaczeDeskryptora : public Lacze {
public:
    bool Wyslij(const std::string& bajty) override
    {
        std::size_t wyslane = 0;
        while (wyslane < bajty.size()) {
            // One call may take only part of the bytes, so the loop goes on from wyslane.
            // MSG_NOSIGNAL makes a connection closed by the other side an error here instead of a
            // SIGPIPE that would end the process.
            const ssize_t n = ::send(Deskryptor(), bajty.data() + wyslane, bajty.size() - wyslane, MSG_NOSIGNAL);
            if (n > 0) {
                wyslane += static_cast<std::size_t>(n);
                continue;
            }
            // send works on sockets only; for a serial device it fails with ENOTSOCK and the same
            // bytes go out through write.
            if (n < 0 && errno == ENOTSOCK) {
                const ssize_t w = ::write(Deskryptor(), bajty.data() + wyslane, bajty.size() - wyslane);
                if (w > 0) {
                    wyslane += static_cast<std::size_t>(w);
                    continue;
                }
            }
            if (errno != EAGAIN && errno != EINTR)
                return false;
            // The output is full, so wait for room. The one-second limit applies to each wait, not
            // to the whole transfer, and after a false result part of the frame may already have
            // been sent.
            pollfd p{Deskryptor(), POLLOUT, 0};
            if (::poll(&p, 1, 1000) <= 0)
                return false;
        }
        return true;
    }
    // Waits once and reads at most 1024 bytes, so a frame may arrive in pieces that the caller has
    // to join. An empty result with zamkniete false means that nothing came this time; zamkniete
    // is set on end of stream or a real read error.
    std::string Odbierz(int czekajMs, bool& zamkniete) override
    {
        zamkniete = false;
        std::string odebrane;
        pollfd p{Deskryptor(), POLLIN, 0};
        if (::poll(&p, 1, czekajMs) <= 0)
            return odebrane;
        char bufor[1024];
        const ssize_t n = ::read(Deskryptor(), bufor, sizeof bufor);
        if (n > 0)
            odebrane.assign(bufor, static_cast<std::size_t>(n));
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            zamkniete = true;
        return odebrane;
    }

protected:
    virtual int Deskryptor() const = 0;
};

class LaczeTcp : public LaczeDeskryptora {
public:
    // Takes ownership of the descriptor and closes it on destruction, so the caller must not close
    // it too.
    explicit LaczeTcp(int fd) : fd_(fd) {}
    ~LaczeTcp() override { ::close(fd_); }

protected:
    int Deskryptor() const override { return fd_; }

private:
    int fd_;
};

// The printer's serial device; the device itself stays open for the process
// like every serial port of the program.
class LaczeSzeregowe : public LaczeDeskryptora {
public:
    explicit LaczeSzeregowe(std::unique_ptr<TSerialPort> port) : port_(std::move(port)) {}
    ~LaczeSzeregowe() override { port_->ClosePort(); }

protected:
    int Deskryptor() const override { return port_->Port(); }

private:
    std::unique_ptr<TSerialPort> port_;
};

// Tries the host's addresses in turn and returns the first connected socket, or -1 when the name
// does not resolve or no address answers. The waiting time applies to each address separately, so
// the whole call can take longer than czekajMs.
int PolaczTcp(const std::string& host, const std::string& port, int czekajMs)
{
    addrinfo wskazowki{};
    wskazowki.ai_family = AF_UNSPEC;
    wskazowki.ai_socktype = SOCK_STREAM;
    addrinfo* adresy = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &wskazowki, &adresy) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* a = adresy; a && fd < 0; a = a->ai_next) {
        // In non-blocking mode connect returns at once and poll limits the wait. The socket stays
        // in this mode afterwards, which is why Wyslij has to handle EAGAIN.
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            bool polaczone = false;
            if (errno == EINPROGRESS) {
                pollfd p{fd, POLLOUT, 0};
                int blad = 0;
                socklen_t dl = sizeof blad;
                // A socket also becomes writable when its connection fails, so only SO_ERROR equal
                // to 0 proves success.
                polaczone = ::poll(&p, 1, czekajMs) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &blad, &dl) == 0 &&
                            blad == 0;
            }
            if (!polaczone) {
                ::close(fd);
                // Resetting to -1 lets the loop go on to the next address and keeps a closed
                // descriptor from being returned.
                fd = -1;
            }
        }
    }
    ::freeaddrinfo(adresy);
    if (fd >= 0) {
        // Sends small frames at once instead of holding them back to be merged with later data.
        const int tak = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &tak, sizeof tak);
    }
    return fd;
}

// The br9600 returned for an unknown speed is only a filler; the caller must check znana before
// using the result.
TBaudRate Predkosc(int bitow, bool& znana)
{
    for (int r = br110; r <= br256000; ++r)
        if (BaudRateValue(static_cast<TBaudRate>(r)) == bitow) {
            znana = true;
            return static_cast<TBaudRate>(r);
        }
    znana = false;
    return br9600;
}

// One value for the whole process: a change through SetKatalogUrzadzenUsb affects every later USB
// Open, whichever object makes it.
std::string KatalogUsb = "/dev/serial/by-id";

} // namespace

} // namespace posnet

using namespace posnet;

void TQelPosnet::SetKatalogUrzadzenUsb(const std::string& katalog) { KatalogUsb = katalog; }

TQelPosnet::~TQelPosnet()
{
    if (FOpened)
        Close(false);
}

// Always throws. Open, RequestParam and SendRequest rely on this and have no return after the
// call.
void TQelPosnet::BladUrzadzenia(int kod)
{
    throw Error("Błąd drukarki " + std::to_string(kod) + " : " + TekstBledu(kod));
}

// The file is opened and closed for each entry, so what was exchanged before a crash of the
// program is already handed to the system. A file that cannot be opened is skipped silently and
// does not stop printing.
void TQelPosnet::Zapisz(const char* kierunek, const std::string& bajty)
{
    if (debugFile_.empty())
        return;
    std::ofstream plik(debugFile_, std::ios::app | std::ios::binary);
    plik << kierunek << ' ' << bajty << '\n';
}

// ATyp chooses the meaning of AParam: host:port for "ETH", the serial number for "USB", line
// settings for "COM1" to "COM8". On an object already open the call does nothing, even with other
// parameters. FOpened is set only after the printer has reported status 0.
void TQelPosnet::Open(const std::string& ATyp, const std::string& AParam, const std::string& ADebugFile)
{
    if (FOpened)
        return;
    FTyp = ATyp;
    debugFile_ = ADebugFile;
    try {
        if (ATyp.empty())
            throw Error("Nie można utworzyć opisu urządzenia");
        if (ATyp == "ETH") {
            const std::size_t dwukropek = AParam.find(':');
            const std::string host = AParam.substr(0, dwukropek);
            const std::string port = dwukropek == std::string::npos ? std::string() : AParam.substr(dwukropek + 1);
            if (host.empty() || port.empty())
                throw Error("Brak adresu drukarki - ip:port");
            const int fd = PolaczTcp(host, port, czasOczekiwania_);
            if (fd < 0)
                BladUrzadzenia(kBrakPolaczenia);
            lacze_ = std::make_unique<LaczeTcp>(fd);
        } else {
            std::string sciezka;
            // For a COM port an empty AParam means the default settings. For USB AParam holds the
            // serial number, so the defaults are put back further down.
            std::string ustawienia = AParam.empty() ? kDomyslneUstawieniaPosnet : AParam;
            TPortNr numer = COM_1;
            if (ATyp == "USB") {
                if (AParam.empty())
                    throw Error("Brak numeru seryjnego drukarki dla połączenia przez USB");
                // A USB printer is a serial device named after its serial number.
                std::error_code blad;
                // With the error code passed in, a missing directory gives an empty listing
                // instead of an exception, and the result is the "printer not found" error.
                for (const auto& wpis : std::filesystem::directory_iterator(KatalogUsb, blad))
                    if (wpis.path().filename().string().find(AParam) != std::string::npos) {
                        sciezka = wpis.path().string();
                        break;
                    }
                if (sciezka.empty())
                    BladUrzadzenia(kBrakUrzadzeniaUsb);
                ustawienia = kDomyslneUstawieniaPosnet;
            } else {
                long long nr = 0;
                // The length is tested first, so the prefix and number can be cut out. "COM3"
                // gives 3 and then the port value 2; "COM9" is refused.
                if (ATyp.size() < 4 || ATyp.compare(0, 3, "COM") != 0 || !TryParseInteger(ATyp.substr(3), nr) ||
                    nr < 1 || nr > 8)
                    BladUrzadzenia(kBrakPolaczenia);
                numer = static_cast<TPortNr>(nr - 1);
            }
            UstawieniaLinii u;
            bool znana = false;
            if (!CzytajUstawieniaLinii(ustawienia, u))
                BladUrzadzenia(kBledneParametryPortu);
            const TBaudRate predkosc = Predkosc(u.predkosc, znana);
            if (!znana)
                BladUrzadzenia(kBledneParametryPortu);
            auto port = std::make_unique<TSerialPort>();
            port->SetPortNr(numer);
            port->SetDevicePath(sciezka);
            port->SetBaudRate(predkosc);
            // Maps 5 to 8 data bits onto values 1 to 4, so TDataBits must keep that numbering.
            port->SetDataBits(static_cast<TDataBits>(u.bityDanych - 4));
            port->SetParityBits(u.parzystosc == 'O'   ? pbOdd
                                : u.parzystosc == 'E' ? pbEven
                                : u.parzystosc == 'M' ? pbMark
                                : u.parzystosc == 'S' ? pbSpace
                                                      : pbNone);
            port->SetStopBits(u.bityStopu == 2 ? sbTwo : sbOne);
            port->SetFlowControl(u.sterowanie == 'H' ? fcRTSCTS : u.sterowanie == 'X' ? fcXONXOFF : fcNone);
            if (!port->OpenPort())
                throw Error("Błąd drukarki " + std::to_string(kBrakPolaczenia) + " : " + TekstBledu(kBrakPolaczenia) +
                            " (" + port->GetErrorString() + ")");
            lacze_ = std::make_unique<LaczeSzeregowe>(std::move(port));
        }
        // Bytes left on the line by an earlier connection are not answers.
        bool zamkniete = false;
        while (!lacze_->Odbierz(0, zamkniete).empty()) {
        }
        std::map<std::string, std::string> stan;
        try {
            stan = Wykonaj("sdev", {});
        } catch (const BladRozkazu& b) {
            // The device did not open until it has told its status.
            BladUrzadzenia(b.Status());
        }
        globalStatus = static_cast<int>(ParseFloatDef(stan["ds"], -1));
        printerStatus = static_cast<int>(ParseFloatDef(stan["ps"], -1));
        // Any device status other than 0 stops the opening, including the -1 given as the default
        // for an unreadable one.
        if (globalStatus != 0)
            throw Error("Drukarka nie jest gotowa, status : " + std::to_string(globalStatus));
        // A receipt left open by a connection that broke off was never
        // completed: it is cancelled before anything else is printed.
        if (printerStatus > 0 && (printerStatus & kStanParagonOtwarty))
            Wykonaj("prncancel", {});
    } catch (...) {
        // FOpened is still false here, so Close(false) would return at once and keep the link;
        // true forces the cleanup.
        Close(true);
        throw;
    }
    FOpened = true;
}

void TQelPosnet::Close(bool ABlad)
{
    if (!FOpened && !ABlad)
        return;
    // Destroying the link closes the socket or the port. The later resets drop a half-built
    // request and the last known status, so a new Open starts fresh.
    lacze_.reset();
    requestTemp_ = false;
    requestParams_.clear();
    globalStatus = -1;
    printerStatus = -1;
    FOpened = false;
}

std::map<std::string, std::string> TQelPosnet::Wykonaj(const std::string& nazwa, const Parametry& parametry)
{
    auto bladRozkazu = [](int status) { return BladRozkazu(status); };
    // Tests the link and not FOpened, because Open itself sends "sdev" and possibly "prncancel"
    // before it sets that flag.
    if (!lacze_)
        throw bladRozkazu(kBrakPolaczenia);
    bool zamkniete = false;
    // Answers are matched by name only, so a late reply to an earlier request of the same name
    // must be thrown away before this one is sent.
    while (!lacze_->Odbierz(0, zamkniete).empty()) {
    }
    const std::string ramka = Ramka(Cialo(nazwa, parametry));
    Zapisz(">", ramka);
    if (zamkniete || !lacze_->Wyslij(ramka))
        throw bladRozkazu(kPolaczenieZerwane);
    using Zegar = std::chrono::steady_clock;
    // One deadline covers the whole exchange: noise and answers to other requests do not extend
    // it. The steady clock keeps it right when the system time is changed.
    const auto koniec = Zegar::now() + std::chrono::milliseconds(czasOczekiwania_);
    std::string bufor;
    for (;;) {
        const auto zostalo = std::chrono::duration_cast<std::chrono::milliseconds>(koniec - Zegar::now()).count();
        if (zostalo <= 0)
            throw bladRozkazu(kCzasMinal);
        bufor += lacze_->Odbierz(static_cast<int>(zostalo), zamkniete);
        if (zamkniete)
            throw bladRozkazu(kPolaczenieZerwane);
        // Whole frames, one at a time; bytes before a frame start are noise.
        for (;;) {
            const std::size_t start = bufor.find('\x02');
            if (start == std::string::npos) {
                bufor.clear();
                break;
            }
            const std::size_t stop = bufor.find('\x03', start);
            if (stop == std::string::npos) {
                // The frame is not complete yet: its beginning stays in the buffer and the next
                // read is added after it.
                bufor.erase(0, start);
                break;
            }
            const std::string odebrana = bufor.substr(start, stop - start + 1);
            bufor.erase(0, stop + 1);
            Zapisz("<", odebrana);
            Odpowiedz odpowiedz;
            bool sumaZgodna = false;
            // Structure and checksum are tested before the name, so a damaged frame ends the
            // request even if it answered an earlier one.
            if (!CzytajRamke(odebrana, odpowiedz, sumaZgodna))
                throw bladRozkazu(kBlednaOdpowiedz);
            if (!sumaZgodna)
                throw bladRozkazu(kZlaSumaKontrolna);
            if (odpowiedz.nazwa == "ERR") {
                if (odpowiedz.wartosci["cm"] != nazwa)
                    continue;   // the late answer of an earlier request
                long long kod = 0;
                // An error answer without a readable, nonzero code counts as unrecognised, as code
                // 0 would otherwise read as "no error".
                if (!TryParseInteger(odpowiedz.wartosci["?c"], kod) || kod == 0)
                    throw bladRozkazu(kBlednaOdpowiedz);
                throw bladRozkazu(static_cast<int>(kod));
            }
            if (odpowiedz.nazwa != nazwa)
                continue;
            return odpowiedz.wartosci;
        }
    }
}

// Only starts collecting; nothing is sent until SendRequest. Parameters of an earlier request that
// was not sent are dropped.
void TQelPosnet::NewRequest(const std::string& ACommand)
{
    requestTemp_ = true;
    requestName_ = ACommand;
    requestParams_.clear();
}

void TQelPosnet::RequestParam(const std::string& AParam, const std::string& AValue)
{
    if (!requestTemp_)
        BladUrzadzenia(kBlednaOdpowiedz);
    requestParams_.emplace_back(AParam, AValue);
}

void TQelPosnet::SendRequest()
{
    if (!requestTemp_)
        BladUrzadzenia(kBlednaOdpowiedz);
    // The request is closed before sending, so after a failure a second SendRequest throws instead
    // of repeating the command; it has to be built anew.
    requestTemp_ = false;
    const Parametry parametry = std::move(requestParams_);
    requestParams_.clear();
    Wykonaj(requestName_, parametry);
}

// Takes the parameters as tab-separated text: "bm1", tab, "ni5" gives bm = 1 and ni = 5. Empty
// fields are skipped, and a request being collected by NewRequest is left untouched.
void TQelPosnet::SendRequestEx(const std::string& ACommand, const std::string& AParams)
{
    Parametry parametry;
    std::size_t pos = 0;
    while (pos < AParams.size()) {
        std::size_t koniec = AParams.find('\t', pos);
        if (koniec == std::string::npos)
            koniec = AParams.size();
        const std::string pole = AParams.substr(pos, koniec - pos);
        if (!pole.empty())
            parametry.emplace_back(pole.substr(0, 2), pole.size() > 2 ? pole.substr(2) : std::string());
        pos = koniec + 1;
    }
    Wykonaj(ACommand, parametry);
}

void TQelPosnet::SendTrInit() { Wykonaj("trinit", {{"bm", "1"}}); }

void TQelPosnet::SendNIP(const std::string& ANip) { Wykonaj("trnipset", {{"ni", ANip}}); }

void TQelPosnet::SendTrCancel() { Wykonaj("prncancel", {}); }

// Returns 0 when the number is missing, unreadable, negative or too large for an int. A failed
// request still throws, so 0 does not stand for a lost connection.
int TQelPosnet::GetParagonNr()
{
    auto wartosci = Wykonaj("scnt", {});
    long long numer = 0;
    if (!TryParseInteger(wartosci["bt"], numer) || numer < 0 || numer > 2147483647)
        return 0;
    return static_cast<int>(numer);
}

} // namespace qel
