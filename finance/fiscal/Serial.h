#pragma once
// A serial port for byte-by-byte exchanges with a fiscal printer, and the
// abstract fiscal printer on such a port.
//
// The port numbers COM_1 ... COM_8 name device paths of the workstation:
// system.ini [PORTY] COM1 ... COM8, by default /dev/ttyS0 ... /dev/ttyS7 (a
// USB adapter's path, such as /dev/ttyUSB0, is set there). A device once
// opened stays open for the rest of the process, one handle per device:
// every later open of the same port reuses it and closing an object never
// closes it. Nothing here raises: every failure is a false result with the
// last error kept as a code and a Polish text.
#include "PrConsts.h"

#include <QelDateTime.h>

#include <cstdint>
#include <functional>
#include <string>

namespace qel {

class TQelParamList;

enum TPortNr { COM_1, COM_2, COM_3, COM_4, COM_5, COM_6, COM_7, COM_8 };
enum TBaudRate {
    br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200, br38400, br56000, br128000, br256000
};
enum TParityBits { pbNone, pbOdd, pbEven, pbMark, pbSpace };
enum TDataBits { dbFour, dbFive, dbSix, dbSeven, dbEight };
enum TStopBits { sbOne, sbOnePointFive, sbTwo };
enum TFlowControl { fcNone, fcRTSCTS, fcXONXOFF };

// Bits per second of a speed.
int BaudRateValue(TBaudRate rate);

// The device path of a port: the one set for the process, else the default.
std::string SerialDevicePath(TPortNr port);
// Sets the paths of the ports from system.ini [PORTY] COM1 ... COM8; a port
// without a key keeps its default.
void SetSerialDevicePaths(const TQelParamList& ini);
void SetSerialDevicePath(TPortNr port, const std::string& path);
// Closes every device held open for the process (the end of the program).
void CloseCachedSerialPorts();

// The text of a port error code (negative codes are the port layer's own).
std::string SerialErrorText(std::int32_t code);

// Every pause of the port and the printer drivers goes through this, so the
// waits can be driven by something other than the wall clock.
class SerialClock {
public:
    virtual ~SerialClock() = default;
    virtual void Sleep(int milliseconds) = 0;
    // Milliseconds since an arbitrary start, never going back.
    virtual std::int64_t NowMs() = 0;
};
// The workstation's clock: real pauses.
SerialClock& SystemSerialClock();

class TSerialPort {
public:
    TSerialPort();
    virtual ~TSerialPort() = default;
    TSerialPort(const TSerialPort&) = delete;
    TSerialPort& operator=(const TSerialPort&) = delete;

    // Opens the port's device with the line settings (or takes the device
    // already open for the process). False when this object is already open.
    bool OpenPort();
    // Always true; the device itself stays open for the process.
    bool ClosePort();
    // Bytes waiting in the input queue; 0 when the port is closed.
    int InQueue();
    // One waiting byte; false at once when nothing waits.
    bool ReadByte(std::uint8_t& b);
    // Every byte waiting now; false when nothing waited or a read failed.
    bool ReadString(std::string& s);
    bool WriteByte(std::uint8_t b);
    // False for an empty string.
    bool WriteString(const std::string& s);

    std::uint32_t GetErrorCode() const { return FErrorCode; }
    std::string GetErrorString() const { return FErrorString; }
    std::int32_t GetRuntimeError() const { return FRuntimeError; }
    void ClearError();
    // Records the last operating-system error, mapped onto the port's codes.
    void SetError();
    // Records the given code.
    void SetError(std::int32_t code);

    TPortNr PortNr() const { return FPortNr; }
    void SetPortNr(TPortNr value) { FPortNr = value; }
    TBaudRate BaudRate() const { return FBaudRate; }
    void SetBaudRate(TBaudRate value) { FBaudRate = value; }
    TParityBits ParityBits() const { return FParityBits; }
    void SetParityBits(TParityBits value) { FParityBits = value; }
    TDataBits DataBits() const { return FDataBits; }
    void SetDataBits(TDataBits value) { FDataBits = value; }
    TStopBits StopBits() const { return FStopBits; }
    void SetStopBits(TStopBits value) { FStopBits = value; }
    TFlowControl FlowControl() const { return FFlowControl; }
    void SetFlowControl(TFlowControl value) { FFlowControl = value; }
    int LongDelay() const { return FLongDelay; }
    void SetLongDelay(int value) { FLongDelay = value; }
    int ShortDelay() const { return FShortDelay; }
    void SetShortDelay(int value) { FShortDelay = value; }
    bool Opened() const { return FOpened; }
    // The device handle; -1 when closed.
    int Port() const { return FPort; }

    // The clock of the pauses; the workstation's clock unless set.
    void SetClock(SerialClock* clock) { clock_ = clock ? clock : &SystemSerialClock(); }
    SerialClock& Clock() const { return *clock_; }

protected:
    void Pause(int milliseconds) { clock_->Sleep(milliseconds); }

    int FPort = -1;
    TPortNr FPortNr = COM_1;
    TBaudRate FBaudRate = br9600;
    TParityBits FParityBits = pbNone;
    TDataBits FDataBits = dbEight;
    TStopBits FStopBits = sbOne;
    TFlowControl FFlowControl = fcXONXOFF;
    std::uint32_t FErrorCode = 0;
    std::int32_t FRuntimeError = 0;
    std::string FErrorString;
    bool FOpened = false;
    int FShortDelay = 200;
    int FLongDelay = 500;

private:
    // One byte moved, retried at the short delay; the error recorded when
    // it never moved.
    bool Retried(const std::function<long()>& transfer);
    // The line settings in their order; the code of the first failure, 0 when
    // all were applied.
    std::int32_t ConfigureLine(int fd);
    SerialClock* clock_;
};

// The abstract fiscal printer on a serial port: the operations every serial
// driver offers, each returning true on success or false with the reason in
// GetPrinterError.
class TCustomFiscal : public TSerialPort {
public:
    // Opens the port, cancels whatever the printer was receiving and switches
    // it to reporting errors to the program.
    bool InitPrinter();
    bool FinitPrinter() { return ClosePort(); }
    TPrinterError GetPrinterError() const { return FPrinterError; }
    std::string GetPrinterErrorString() const { return PrinterErrorText(FPrinterError); }

    // Called once before each step of a command, so that the windows can
    // repaint while the printer is waited for.
    void SetProcessMessages(std::function<void()> processMessages) { processMessages_ = std::move(processMessages); }

    virtual bool ClearBuffer() = 0;
    virtual bool SetErr2App() = 0;
    virtual bool Cancel() = 0;
    virtual bool GetTime(TDateTime& DateTime) = 0;
    virtual bool SetTime(TDateTime DateTime) = 0;
    virtual bool GetPtu(int& A, int& B, int& C, int& D) = 0;
    virtual bool SetPtu(int A, int B, int C, int D) = 0;
    virtual bool GetPtuTotalizers(int& Count, int& A, int& B, int& C, int& D, int& E, int& F, double& TotA,
                                  double& TotB, double& TotC, double& TotD, double& TotE, double& TotF,
                                  double& TotZ) = 0;
    virtual bool TranBegin(int Items, int Lines, const std::string& Line1, const std::string& Line2,
                           const std::string& Line3) = 0;
    virtual bool TranItem(bool Context, int ItemNo, const std::string& ItemName, double Count,
                          const std::string& Descr, TTypePTU PTU, double OneBrutto, double Brutto,
                          double Rebate) = 0;
    virtual bool TranEnd(int Rebate, int Lines, const std::string& Code, const std::string& Line1,
                         const std::string& Line2, const std::string& Line3, double Payment, double Total) = 0;
    virtual bool TranCancel() = 0;
    virtual bool PrintDayReport() = 0;
    virtual bool PrintPeriodReport(TDateTime DateBegin, TDateTime DateEnd) = 0;
    virtual bool PrintCashStat() = 0;
    virtual bool SetDisplayText(const std::string& Text) = 0;
    virtual bool SetVoiceMessage(bool Enable) = 0;
    virtual bool Beep() = 0;
    virtual bool DBCheckBegin() = 0;
    virtual bool DBCheckItem(const std::string& ItemName, TTypePTU PTU) = 0;
    virtual bool DBCheckEnd() = 0;
    virtual bool GetRAMLastEntry(TDateTime& Date) = 0;
    virtual bool GetPrinterInfo(std::string& UniqeNo, int& Parags, TDateTime& Date, double& Cash) = 0;
    virtual bool OpenSafe() = 0;

protected:
    void ProcessMessages()
    {
        if (processMessages_)
            processMessages_();
    }

    std::string FOrderBuffer;
    std::string FAnswerBuffer;
    TPrinterError FPrinterError = FP_ERR_NO_ERROR;
    int FPrinterStatus = 0;
    int FPrinterErrno = 0;

private:
    std::function<void()> processMessages_;
};

} // namespace qel
