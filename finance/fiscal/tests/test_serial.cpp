// The serial port on a pseudo-terminal: opening with the line settings, the
// device kept open for the process, reads that never wait, bounded write
// retries and the error codes with their texts.
#include <Serial.h>

#include <QelParamList.h>

#include "support/PseudoTerminal.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <memory>

namespace qel {
namespace {

// Runs the serial port against a pseudo-terminal: the port object opens one end, and line_ sends
// and receives on the other. Opened devices are cached for the process by port number, so a later
// object on the same port gets the same handle, and Opened() is true only for the object that
// opened the device itself. Because of that cache each test must close the devices and clear the
// paths at its end. The test clock counts pauses, which lets the tests check retries and the
// absence of waiting.
class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override { SetSerialDevicePath(COM_1, line_->DevicePath()); }
    void TearDown() override
    {
        // Comes first, since a cached device would otherwise be reused by the next test, whose
        // pseudo-terminal is a different one.
        CloseCachedSerialPorts();
        for (int port = COM_1; port <= COM_8; ++port)
            SetSerialDevicePath(static_cast<TPortNr>(port), "");
    }
    // Held by pointer so that a test can destroy it in the middle and so hang up the line.
    std::unique_ptr<test::PseudoTerminal> line_ = std::make_unique<test::PseudoTerminal>();
    test::TestClock clock_;
};

TEST_F(SerialPortTest, ANewPortHasTheDefaultLineSettingsAndIsClosed)
{
    TSerialPort port;
    EXPECT_EQ(port.PortNr(), COM_1);
    EXPECT_EQ(port.BaudRate(), br9600);
    EXPECT_EQ(port.ParityBits(), pbNone);
    EXPECT_EQ(port.DataBits(), dbEight);
    EXPECT_EQ(port.StopBits(), sbOne);
    EXPECT_EQ(port.FlowControl(), fcXONXOFF);
    EXPECT_EQ(port.LongDelay(), 500);
    EXPECT_EQ(port.ShortDelay(), 200);
    EXPECT_FALSE(port.Opened());
    // -1 means that the object has no device.
    EXPECT_EQ(port.Port(), -1);
    EXPECT_EQ(port.GetErrorCode(), 0u);
    EXPECT_EQ(port.GetErrorString(), "");
}

TEST_F(SerialPortTest, OpeningSetsTheLineTo9600EightBitsNoParityOneStopBitAndXonXoff)
{
    TSerialPort port;
    ASSERT_TRUE(port.OpenPort()) << port.GetErrorString();
    EXPECT_TRUE(port.Opened());
    termios tio{};
    // The settings are read back from the device itself, not from the object's own fields.
    ASSERT_EQ(::tcgetattr(port.Port(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B9600));
    EXPECT_EQ(::cfgetispeed(&tio), static_cast<speed_t>(B9600));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_NE(tio.c_iflag & IXOFF, 0u);
    // With ICANON off, bytes arrive without waiting for a line end; with ECHO and ISIG off, they
    // are neither sent back nor turned into signals.
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    // Carriage returns must arrive as sent, since translating them to newlines would change the
    // printer's frames. The same holds for output processing below.
    EXPECT_EQ(tio.c_iflag & ICRNL, 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    // This flag is what makes a read on an empty line return at once.
    EXPECT_EQ(::fcntl(port.Port(), F_GETFL) & O_NONBLOCK, O_NONBLOCK);
}

// A pseudo-terminal may refuse parity and byte sizes other than eight bits
// (it has no line to apply them to), so those are left to a real port.
TEST_F(SerialPortTest, TheOtherLineSettingsAreAppliedAsSet)
{
    TSerialPort port;
    // The settings are made before the opening, which applies them to the device.
    port.SetBaudRate(br19200);
    port.SetStopBits(sbTwo);
    port.SetFlowControl(fcRTSCTS);
    ASSERT_TRUE(port.OpenPort()) << port.GetErrorString();
    termios tio{};
    ASSERT_EQ(::tcgetattr(port.Port(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B19200));
    EXPECT_EQ(tio.c_cflag & (CSTOPB | CRTSCTS), static_cast<tcflag_t>(CSTOPB | CRTSCTS));
    // Choosing RTS/CTS must also switch off XON/XOFF, the default.
    EXPECT_EQ(tio.c_iflag & IXOFF, 0u);
}

TEST_F(SerialPortTest, ASecondOpenOnAnOpenObjectFailsAndLeavesThePort)
{
    TSerialPort port;
    ASSERT_TRUE(port.OpenPort());
    const int handle = port.Port();
    // The refusal leaves the object as it was: same handle, still the owner.
    EXPECT_FALSE(port.OpenPort());
    EXPECT_EQ(port.Port(), handle);
    EXPECT_TRUE(port.Opened());
}

TEST_F(SerialPortTest, ANewObjectOnTheSamePortReusesTheDeviceWithoutOwningIt)
{
    int handle = -1;
    {
        TSerialPort first;
        ASSERT_TRUE(first.OpenPort());
        handle = first.Port();
        // Closing only detaches the object; the device stays open in the cache, as the same handle
        // below shows.
        EXPECT_TRUE(first.ClosePort());
        EXPECT_EQ(first.Port(), -1);
        EXPECT_FALSE(first.Opened());
    }
    TSerialPort second;
    EXPECT_TRUE(second.OpenPort());
    EXPECT_EQ(second.Port(), handle);
    // False although OpenPort succeeded: the object uses the device but did not open it. Whether
    // an object can write is therefore not told by Opened().
    EXPECT_FALSE(second.Opened());
    // The device is still open: what is written reaches the other side.
    EXPECT_TRUE(second.WriteString("ok"));
    EXPECT_EQ(line_->Receive(1000), "ok");
}

TEST_F(SerialPortTest, AnObjectOnAnotherPortGetsItsOwnDevice)
{
    test::PseudoTerminal other;
    SetSerialDevicePath(COM_2, other.DevicePath());
    TSerialPort first;
    TSerialPort second;
    // The first object keeps the default, COM_1.
    second.SetPortNr(COM_2);
    ASSERT_TRUE(first.OpenPort());
    ASSERT_TRUE(second.OpenPort());
    EXPECT_NE(first.Port(), second.Port());
    EXPECT_TRUE(second.Opened());
    // Written in the opposite order to the opening, so crossed handles would show up as swapped
    // digits.
    EXPECT_TRUE(second.WriteString("2"));
    EXPECT_TRUE(first.WriteString("1"));
    EXPECT_EQ(other.Receive(1000), "2");
    EXPECT_EQ(line_->Receive(1000), "1");
}

TEST_F(SerialPortTest, ThePortPathsComeFromTheWorkstationSettings)
{
    // The default path counts from 0 while the port names count from 1, so COM8 is ttyS7.
    EXPECT_EQ(SerialDevicePath(COM_8), "/dev/ttyS7");
    TQelParamList ini("[PORTY]\r\nCOM8=/dev/ttyUSB0\r\n");
    SetSerialDevicePaths(ini);
    EXPECT_EQ(SerialDevicePath(COM_8), "/dev/ttyUSB0");
    // A port that the settings don't mention keeps its default path.
    EXPECT_EQ(SerialDevicePath(COM_2), "/dev/ttyS1");
}

TEST_F(SerialPortTest, ReadingAnEmptyQueueFailsAtOnceWithoutPausing)
{
    TSerialPort port;
    port.SetClock(&clock_);
    ASSERT_TRUE(port.OpenPort());
    std::uint8_t b = 0;
    EXPECT_EQ(port.InQueue(), 0);
    EXPECT_FALSE(port.ReadByte(b));
    // 512 is the timeout code; an empty queue is reported as a timeout although no time was spent
    // waiting.
    EXPECT_EQ(port.GetErrorCode(), 512u);
    // A non-empty start value shows that a failed read clears the string instead of leaving old
    // data in it.
    std::string s = "x";
    // Without this the error text checked below could still come from ReadByte.
    port.ClearError();
    EXPECT_FALSE(port.ReadString(s));
    EXPECT_EQ(s, "");
    EXPECT_EQ(port.GetErrorString(), "Przekroczenie czasu oczekiwania podczas transmisji.");
    EXPECT_EQ(clock_.Sleeps(), 0);
}

TEST_F(SerialPortTest, ReadStringTakesEveryWaitingByte)
{
    TSerialPort port;
    port.SetClock(&clock_);
    ASSERT_TRUE(port.OpenPort());
    line_->Send(std::string("\x1bP1#E0\r\n\x1b\\", 10));
    // Bytes may take a moment to cross the pseudo-terminal and the port never waits for them, so
    // this polls in real time, for up to 200 pauses of 1 ms, until all ten are queued. Reading
    // earlier could return part of the frame.
    for (int i = 0; i < 200 && port.InQueue() < 10; ++i)
        ::usleep(1000);
    std::string s;
    EXPECT_TRUE(port.ReadString(s));
    EXPECT_EQ(s, std::string("\x1bP1#E0\r\n\x1b\\", 10));
    EXPECT_EQ(port.InQueue(), 0);
}

TEST_F(SerialPortTest, WritingAnEmptyStringFailsAndAClosedPortWritesNothing)
{
    TSerialPort port;
    EXPECT_FALSE(port.WriteByte(0x05));
    EXPECT_EQ(port.GetErrorString(), "Port nie jest otwarty.");
    ASSERT_TRUE(port.OpenPort());
    // An empty string counts as a failure even on an open port, so callers can't treat false as a
    // broken line alone.
    EXPECT_FALSE(port.WriteString(""));
    EXPECT_TRUE(port.WriteByte(0x05));
    // Exactly one byte arrives, which shows that the write on the closed port was not kept and
    // sent later.
    EXPECT_EQ(line_->Receive(1000), "\x05");
}

TEST_F(SerialPortTest, AWriteToAHungUpLineIsRetriedAtTheShortDelayAndThenFails)
{
    TSerialPort port;
    port.SetClock(&clock_);
    ASSERT_TRUE(port.OpenPort());
    // Destroying the other side hangs up the line while the port still holds its handle, so each
    // write attempt fails.
    line_.reset();
    EXPECT_FALSE(port.WriteByte(0x05));
    // The number of retries is bounded: 500 pauses of the default short delay 200 make 100000 on
    // the test clock, and then the write gives up with code 1024.
    EXPECT_EQ(clock_.Sleeps(), 500);
    EXPECT_EQ(clock_.Slept(), 500 * 200);
    EXPECT_EQ(port.GetErrorCode(), 1024u);
    EXPECT_EQ(port.GetErrorString(), "Blad wejscia/wyjscia podczas transmisji.");
}

TEST_F(SerialPortTest, APortHeldByAnotherProgramIsBusy)
{
    // The other program holds the device the way this one does.
    const int other = ::open(line_->DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0);
    // The port takes an exclusive lock when it opens the device, so a lock held through another
    // handle makes the opening fail.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    TSerialPort port;
    EXPECT_FALSE(port.OpenPort());
    // The code is stored unsigned, so -10 has to be cast before it is compared.
    EXPECT_EQ(port.GetErrorCode(), static_cast<std::uint32_t>(-10));
    EXPECT_EQ(port.GetErrorString(), "Urzadzenie niedostepne (otwarte przez inny program).");
    EXPECT_EQ(port.Port(), -1);
    ::close(other);
    // Closing the other handle released its lock. The same object can now open the port, so a
    // failed opening leaves nothing behind that blocks a retry.
    EXPECT_TRUE(port.OpenPort());
}

// One way in which opening fails, with the expected error. The code is signed here for
// readability, while GetErrorCode returns it unsigned.
struct FailedOpen {
    const char* name;
    std::string path;       // empty: the test's own line
    TBaudRate rate;
    TDataBits dataBits;
    std::int32_t code;
    const char* text;
};

// Adds the parameter to the serial fixture, so that its SetUp, TearDown, line and clock serve
// these cases as well.
class SerialOpenFailureTest : public SerialPortTest, public ::testing::WithParamInterface<FailedOpen> {};

TEST_P(SerialOpenFailureTest, RecordsTheCodeAndTextAndKeepsNoDevice)
{
    const FailedOpen& c = GetParam();
    if (!c.path.empty())
        SetSerialDevicePath(COM_1, c.path);
    TSerialPort port;
    port.SetBaudRate(c.rate);
    port.SetDataBits(c.dataBits);
    EXPECT_FALSE(port.OpenPort());
    EXPECT_EQ(static_cast<std::int32_t>(port.GetErrorCode()), c.code);
    // Bit 16 is set on top of the code. Negative codes already have that bit in two's complement,
    // so -12 stays -12, while a positive 512 would become 66048.
    EXPECT_EQ(port.GetRuntimeError(), c.code | 0x10000);
    EXPECT_EQ(port.GetErrorString(), c.text);
    EXPECT_EQ(port.Port(), -1);
    EXPECT_FALSE(port.Opened());
    // Nothing was kept: a port with sound settings opens the device itself.
    if (c.path.empty()) {
        // Opened() is true only for the object that opens the device, so this fails if the refused
        // opening had left its device in the cache.
        TSerialPort sound;
        EXPECT_TRUE(sound.OpenPort());
        EXPECT_TRUE(sound.Opened());
    }
}

// The first two cases fail at the device: a path that doesn't exist, and one that opens but is no
// terminal. The other two use the test's own working line and fail on a setting: termios on Linux
// has no constant for 14400 baud, and its smallest byte size is five bits. The names become part
// of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SerialOpenFailureTest,
    ::testing::Values(
        FailedOpen{"MissingDevice", "/dev/ttyNoSuchPort9", br9600, dbEight, -1, "Urzadzenie jest niewlasciwe."},
        FailedOpen{"NotATerminal", "/dev/null", br9600, dbEight, -1, "Urzadzenie jest niewlasciwe."},
        FailedOpen{"SpeedTheLineCannotSet", "", br14400, dbEight, -12, "Szybkosc nie obslugiwana przez urzadzenie."},
        FailedOpen{"FourBitBytes", "", br9600, dbFour, -11, "Rozmiar bajtu jest niewlasciwy."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SerialErrorTexts, EveryCodeHasItsTextAndAnyOtherTheGeneralOne)
{
    // Codes are looked up as whole numbers, not as combined flags: 3 is not read as 1 and 2
    // together but gets the general text with its number. The rows 0 and -6 show the same for
    // numbers without an entry.
    const std::pair<std::int32_t, const char*> table[] = {
        {1, "Przepelnienie bufora wejsciowego."},
        {2, "Znak zostal nadpisany przed jego odczytaniem."},
        {4, "Sprzetowo wykryty blad parzystosci."},
        {8, "Sprzetowo wykryty blad ramki."},
        {16, "Sprzetowo wykryte przerwanie transmisji."},
        {256, "Przepelnienie bufora wyjsciowego."},
        {512, "Przekroczenie czasu oczekiwania podczas transmisji."},
        {1024, "Blad wejscia/wyjscia podczas transmisji."},
        {2048, "Urzadzenie podlaczone do portu nie zostalo wybrane."},
        {4096, "Brak papieru."},
        {32768, "Wybrany tryb jest niedopuszczalny."},
        {-1, "Urzadzenie jest niewlasciwe."},
        {-2, "Port jest juz otwarty."},
        {-3, "Port nie jest otwarty."},
        {-4, "Nie mozna utworzyc kolejek."},
        {-5, "Bledne parametry poczatkowe."},
        {-10, "Urzadzenie niedostepne (otwarte przez inny program)."},
        {-11, "Rozmiar bajtu jest niewlasciwy."},
        {-12, "Szybkosc nie obslugiwana przez urzadzenie."},
        {3, "Generalny blad nr. 3"},
        {0, "Generalny blad nr. 0"},
        {-6, "Generalny blad nr. -6"},
    };
    for (const auto& [code, text] : table) {
        TSerialPort port;
        port.SetError(code);
        EXPECT_EQ(port.GetErrorString(), text) << code;
        EXPECT_EQ(port.GetErrorCode(), static_cast<std::uint32_t>(code));
        EXPECT_EQ(port.GetRuntimeError(), code | 0x10000);
    }
    TSerialPort port;
    port.SetError(3);
    // Clearing differs from setting code 0. SetError(0) gives the text "Generalny blad nr. 0" and
    // the runtime value 0x10000, while a cleared port gives an empty text and 0.
    port.ClearError();
    EXPECT_EQ(port.GetErrorCode(), 0u);
    EXPECT_EQ(port.GetRuntimeError(), 0);
    EXPECT_EQ(port.GetErrorString(), "");
}

} // namespace
} // namespace qel
