/*
 * Opens, configures, reads and writes serial lines through termios, keeping device handles for the
 * whole process and not per port object. OpenPort first looks for the path in the shared Devices
 * table; otherwise it opens, locks and configures the device and then stores it there, while
 * ClosePort merely lets go of the number. Transfers go byte by byte through Retried, which repeats
 * them with pauses. Failed transfers end in SetError, which keeps a code and a Polish text for the
 * caller. InitPrinter uses the port to open a printer and send its first two commands.
 */
#include "Serial.h"

#include <QelParamList.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace qel {

namespace {

// Counts the repeats after the first attempt, so Retried makes at most 501 attempts with 500
// pauses between them.
constexpr int kRetries = 500;
// Port codes of this layer (the operating system's own numbers are kept
// as they come when they have no code here).
constexpr std::int32_t kWrongDevice = -1;
constexpr std::int32_t kAlreadyOpen = -2;
constexpr std::int32_t kNotOpen = -3;
constexpr std::int32_t kBadParameters = -5;
constexpr std::int32_t kDeviceBusy = -10;
constexpr std::int32_t kBadByteSize = -11;
constexpr std::int32_t kBadSpeed = -12;
constexpr std::int32_t kTimeout = 512;
constexpr std::int32_t kInputOutput = 1024;

// Several system errors fold into one code of this layer; the rest pass through with their own
// number, and SerialErrorText then shows that number in its general message.
std::int32_t CodeOfErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTTY: return kWrongDevice;
    case EALREADY: return kAlreadyOpen;
    case EBADF: return kNotOpen;
    case EBUSY: return kDeviceBusy;
    case EIO: return kInputOutput;
    case EAGAIN:   // nothing moved within the retries
    case ETIMEDOUT: return kTimeout;
    default: return error;
    }
}

// Owns the open handles; a TSerialPort holds just a copy of the number. The mutex guards both maps
// and is not recursive, so a function holding it must not call another that takes it.
struct Devices {
    std::mutex mutex;
    std::map<int, std::string> paths;   // port ordinal -> path set for the process
    std::map<std::string, int> open;    // device path -> handle open for the process

    ~Devices()
    {
        for (auto& [path, fd] : open)
            ::close(fd);
    }
};

Devices& TheDevices()
{
    // Created on first use, so it is ready even for a call made during static initialisation, and
    // destroyed at normal process exit, which closes the remaining handles.
    static Devices devices;
    return devices;
}

class WallClock : public SerialClock {
public:
    void Sleep(int milliseconds) override
    {
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    std::int64_t NowMs() override
    {
        // The steady clock does not jump when the system time is changed, so differences between
        // two readings are reliable; a single reading is not a time of day.
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

// Returns false for a rate with no termios constant here and leaves speed untouched; ConfigureLine
// reports that as kBadSpeed.
bool SpeedOf(TBaudRate rate, speed_t& speed)
{
    switch (rate) {
    case br110: speed = B110; return true;
    case br300: speed = B300; return true;
    case br600: speed = B600; return true;
    case br1200: speed = B1200; return true;
    case br2400: speed = B2400; return true;
    case br4800: speed = B4800; return true;
    case br9600: speed = B9600; return true;
    case br19200: speed = B19200; return true;
    case br38400: speed = B38400; return true;
    default: return false;   // 14400, 56000, 128000, 256000: no such line speed here
    }
}

} // namespace

int BaudRateValue(TBaudRate rate)
{
    // Indexed directly by the enumerator, so the order must match TBaudRate, and a value added
    // there needs its entry here.
    static constexpr int kValues[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 128000, 256000};
    return kValues[rate];
}

// A path set for the process wins over the default, which for COM1, ordinal 0, is /dev/ttyS0. The
// text is returned as a copy, so it stays valid after the lock is released.
std::string SerialDevicePath(TPortNr port)
{
    auto& devices = TheDevices();
    std::lock_guard lock(devices.mutex);
    auto found = devices.paths.find(port);
    if (found != devices.paths.end())
        return found->second;
    return "/dev/ttyS" + std::to_string(static_cast<int>(port));
}

// An empty path removes the override and brings the default back. A port that is already open
// keeps its handle; the new path counts from the next OpenPort.
void SetSerialDevicePath(TPortNr port, const std::string& path)
{
    auto& devices = TheDevices();
    std::lock_guard lock(devices.mutex);
    if (path.empty())
        devices.paths.erase(port);
    else
        devices.paths[port] = path;
}

// Reads the keys COM1 to COM8 of the PORTY section. A missing or empty entry leaves an earlier
// override in place instead of clearing it.
void SetSerialDevicePaths(const TQelParamList& ini)
{
    for (int port = COM_1; port <= COM_8; ++port) {
        std::string path = ini.ReadAsString("PORTY", "COM" + std::to_string(port + 1));
        if (!path.empty())
            SetSerialDevicePath(static_cast<TPortNr>(port), path);
    }
}

// Port objects are not told about this and keep the number of a closed handle, which the system
// may give to another file. Call ClosePort on them first.
void CloseCachedSerialPorts()
{
    auto& devices = TheDevices();
    std::lock_guard lock(devices.mutex);
    for (auto& [path, fd] : devices.open)
        ::close(fd);
    devices.open.clear();
}

SerialClock& SystemSerialClock()
{
    static WallClock clock;
    return clock;
}

// The numbers must agree with the constants at the top of the file, since SetError looks up its
// text here.
std::string SerialErrorText(std::int32_t code)
{
    switch (code) {
    case 1: return "Przepelnienie bufora wejsciowego.";
    case 2: return "Znak zostal nadpisany przed jego odczytaniem.";
    case 4: return "Sprzetowo wykryty blad parzystosci.";
    case 8: return "Sprzetowo wykryty blad ramki.";
    case 16: return "Sprzetowo wykryte przerwanie transmisji.";
    case 256: return "Przepelnienie bufora wyjsciowego.";
    case 512: return "Przekroczenie czasu oczekiwania podczas transmisji.";
    case 1024: return "Blad wejscia/wyjscia podczas transmisji.";
    case 2048: return "Urzadzenie podlaczone do portu nie zostalo wybrane.";
    case 4096: return "Brak papieru.";
    case 32768: return "Wybrany tryb jest niedopuszczalny.";
    case -1: return "Urzadzenie jest niewlasciwe.";
    case -2: return "Port jest juz otwarty.";
    case -3: return "Port nie jest otwarty.";
    case -4: return "Nie mozna utworzyc kolejek.";
    case -5: return "Bledne parametry poczatkowe.";
    case -10: return "Urzadzenie niedostepne (otwarte przez inny program).";
    case -11: return "Rozmiar bajtu jest niewlasciwy.";
    case -12: return "Szybkosc nie obslugiwana przez urzadzenie.";
    default: return "Generalny blad nr. " + std::to_string(code);
    }
}

TSerialPort::TSerialPort() : clock_(&SystemSerialClock()) {}

// Returns false without setting an error when this object already holds a port. A device found in
// the table is taken over as it stands, without being configured again, so changed line settings
// do not reach it until CloseCachedSerialPorts has run.
bool TSerialPort::OpenPort()
{
    if (FPort != -1 || FOpened)
        return false;
    const std::string path = SerialDevicePath(FPortNr);
    auto& devices = TheDevices();
    {
        std::lock_guard lock(devices.mutex);
        // The lookup has to come before the open: the flock below belongs to one opening of the
        // device, so a second open within this same process would be refused as busy.
        auto cached = devices.open.find(path);
        if (cached != devices.open.end()) {
            FPort = cached->second;
            return true;
        }
    }
    // Never the controlling terminal; reads and writes never block (reads
    // take only what waits, writes are retried).
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetError();
        return false;
    }
    // Exclusive: the terminal refuses further opens, and the lock stops
    // another program even where the terminal would let it in.
    ::ioctl(fd, TIOCEXCL);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because the close that follows may overwrite errno.
        const int error = errno;
        ::close(fd);
        // A held lock is sorted out here because on Linux EWOULDBLOCK equals EAGAIN, which
        // CodeOfErrno would report as a time-out.
        SetError(error == EWOULDBLOCK ? kDeviceBusy : CodeOfErrno(error));
        return false;
    }
    if (const std::int32_t code = ConfigureLine(fd); code != 0) {
        // A device whose line could not be set is not kept: the next open
        // tries again with its own settings.
        ::close(fd);
        SetError(code);
        FOpened = false;
        return false;
    }
    {
        std::lock_guard lock(devices.mutex);
        // Stored only after the lock and the configuration succeeded, so a later lookup finds a
        // device that is ready for use.
        devices.open[path] = fd;
    }
    FPort = fd;
    FOpened = true;
    return true;
}

// Returns 0 or an error code and stops at the first failure. Settings written by earlier steps
// then remain on the device, and OpenPort closes the handle.
std::int32_t TSerialPort::ConfigureLine(int fd)
{
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return CodeOfErrno(errno);
    // Bytes as they come: no line editing, echo, signals or translation.
    tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CLOCAL ignores the modem control lines, so a printer that does not raise carrier still
    // works; CREAD switches the receiver on.
    tio.c_cflag |= CLOCAL | CREAD;
    // With both values at 0 a read returns immediately, with 0 bytes when nothing waits, and
    // Retried counts that as an attempt that moved nothing.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
        return CodeOfErrno(errno);

    // Each step reads the settings, changes one and writes them back.
    // A setting the device refuses is a wrong start parameter (the speed
    // step has its own code).
    auto step = [fd](auto change) -> std::int32_t {
        termios t{};
        if (::tcgetattr(fd, &t) != 0)
            return CodeOfErrno(errno);
        if (std::int32_t code = change(t); code != 0)
            return code;
        if (::tcsetattr(fd, TCSANOW, &t) != 0)
            return errno == EINVAL ? kBadParameters : CodeOfErrno(errno);
        return 0;
    };
    const TBaudRate rate = FBaudRate;
    const TParityBits parity = FParityBits;
    const TDataBits dataBits = FDataBits;
    const TStopBits stopBits = FStopBits;
    const TFlowControl flow = FFlowControl;

    // A speed can be refused by the table, by the termios calls or only when written; the last
    // arrives as kBadParameters and is turned into kBadSpeed below.
    if (auto code = step([&](termios& t) -> std::int32_t {
            speed_t speed{};
            if (!SpeedOf(rate, speed) || ::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0)
                return kBadSpeed;
            return 0;
        }))
        return code == kBadParameters ? kBadSpeed : code;
    FBaudRate = rate;
    if (auto code = step([&](termios& t) -> std::int32_t {
            // All three bits are cleared first, so no parity left by an earlier user of the device
            // survives. With CMSPAR, PARODD selects mark and its absence selects space.
            t.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD | CMSPAR);
            switch (parity) {
            case pbNone: break;
            case pbOdd: t.c_cflag |= PARENB | PARODD; break;
            case pbEven: t.c_cflag |= PARENB; break;
            case pbMark: t.c_cflag |= PARENB | PARODD | CMSPAR; break;
            case pbSpace: t.c_cflag |= PARENB | CMSPAR; break;
            }
            return 0;
        }))
        return code;
    FParityBits = parity;
    if (auto code = step([&](termios& t) -> std::int32_t {
            tcflag_t size = 0;
            switch (dataBits) {
            case dbFour: return kBadByteSize;   // no four-bit bytes on this line
            case dbFive: size = CS5; break;
            case dbSix: size = CS6; break;
            case dbSeven: size = CS7; break;
            case dbEight: size = CS8; break;
            }
            // CSIZE is a field of several bits, so it must be cleared before the new size is put
            // in; otherwise old and new bits would mix.
            t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | size;
            return 0;
        }))
        return code;
    FDataBits = dataBits;
    if (auto code = step([&](termios& t) -> std::int32_t {
            switch (stopBits) {
            case sbOne: t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB); break;
            case sbTwo: t.c_cflag |= CSTOPB; break;
            case sbOnePointFive:
                // One and a half stop bits exist only with five-bit bytes,
                // where the line gives them for the two-stop-bit setting.
                if (dataBits != dbFive)
                    return kBadParameters;
                t.c_cflag |= CSTOPB;
                break;
            }
            return 0;
        }))
        return code;
    FStopBits = stopBits;
    if (auto code = step([&](termios& t) -> std::int32_t {
            // The printer's own XON/XOFF towards us (IXON) keeps what the
            // device had.
            t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
            t.c_iflag &= ~static_cast<tcflag_t>(IXOFF | INPCK);
            switch (flow) {
            case fcNone: break;
            case fcRTSCTS: t.c_cflag |= CRTSCTS; break;
            case fcXONXOFF:
                t.c_iflag |= IXOFF;
                // A byte received with a parity error is replaced.
                if (parity != pbNone)
                    t.c_iflag |= INPCK;
                break;
            }
            return 0;
        }))
        return code;
    FFlowControl = flow;
    return 0;
}

// The device stays open and locked in the shared table, so the next OpenPort on this path gets the
// same handle back. CloseCachedSerialPorts is what releases it to other programs.
bool TSerialPort::ClosePort()
{
    FPort = -1;
    FOpened = false;
    return true;
}

// A closed port and a failed query both give 0, so callers cannot tell them from an empty queue.
int TSerialPort::InQueue()
{
    if (FPort == -1)
        return 0;
    int waiting = 0;
    if (::ioctl(FPort, FIONREAD, &waiting) != 0)
        return 0;
    return waiting;
}

// Expects transfer to move exactly one byte and return 1. Errors are retried as well as empty
// results, and the error kept is that of the last attempt. The longest wait is 500 pauses of
// FShortDelay plus the transfers themselves.
bool TSerialPort::Retried(const std::function<long()>& transfer)
{
    int error = 0;
    for (int attempt = 0;; ++attempt) {
        const long moved = transfer();
        if (moved == 1)
            return true;
        // errno is taken before Pause, which may change it. A result of 0 sets no errno, so EAGAIN
        // stands in for it and ends as kTimeout.
        error = moved < 0 ? errno : EAGAIN;
        if (attempt == kRetries)
            break;
        Pause(FShortDelay);
    }
    // Nothing moved within the retries (a line held by XOFF stays full) is
    // a time-out; anything else is the system's own error.
    SetError(CodeOfErrno(error));
    return false;
}

// Does not wait for data to arrive: an empty queue is a time-out straight away, so code expecting
// an answer has to poll.
bool TSerialPort::ReadByte(std::uint8_t& b)
{
    if (FPort == -1) {
        SetError(kNotOpen);
        return false;
    }
    if (InQueue() < 1) {
        SetError(kTimeout);
        return false;
    }
    return Retried([&] { return ::read(FPort, &b, 1); });
}

bool TSerialPort::ReadString(std::string& s)
{
    s.clear();
    if (FPort == -1) {
        SetError(kNotOpen);
        return false;
    }
    // The count is taken once, so bytes arriving during the loop are left for the next call.
    const int waiting = InQueue();
    if (waiting <= 0) {
        SetError(kTimeout);
        return false;
    }
    for (int i = 0; i < waiting; ++i) {
        std::uint8_t b = 0;
        // On a failure the bytes read so far stay in s, although the call returns false.
        if (!ReadByte(b))
            return false;
        s.push_back(static_cast<char>(b));
    }
    return true;
}

bool TSerialPort::WriteByte(std::uint8_t b)
{
    if (FPort == -1) {
        SetError(kNotOpen);
        return false;
    }
    return Retried([&] { return ::write(FPort, &b, 1); });
}

// Success means that the system accepted the bytes, not that they have left the line. A failure
// partway leaves the earlier bytes sent, so the other side may hold an incomplete frame. An empty
// text returns false without touching the stored error.
bool TSerialPort::WriteString(const std::string& s)
{
    if (FPort == -1) {
        SetError(kNotOpen);
        return false;
    }
    if (s.empty())
        return false;
    for (char c : s)
        if (!WriteByte(static_cast<std::uint8_t>(c)))
            return false;
    return true;
}

void TSerialPort::ClearError()
{
    FErrorCode = 0;
    FRuntimeError = 0;
    FErrorString.clear();
}

// Reads errno, so it must directly follow the failed system call.
void TSerialPort::SetError()
{
    SetError(CodeOfErrno(errno));
}

void TSerialPort::SetError(std::int32_t code)
{
    FErrorCode = static_cast<std::uint32_t>(code);
    // Bit 16 is added to the code: 512 becomes 66048. In the small negative codes of this layer
    // that bit is already set, so they keep their value.
    FRuntimeError = code | 0x10000;
    FErrorString = SerialErrorText(code);
}

// The order matters, as both commands need the open port. FP_ERR_OPER_IO is set here for a failed
// open only, and a refused command leaves the port open.
bool TCustomFiscal::InitPrinter()
{
    if (!OpenPort()) {
        FPrinterError = FP_ERR_OPER_IO;
        return false;
    }
    if (!Cancel())
        return false;
    return SetErr2App();
}

} // namespace qel
