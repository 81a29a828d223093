#pragma once
// The DF300 and PT5V fiscal printers on a serial line: escape-framed
// commands with check bytes, a one-byte status answered to ENQ and
// escape-framed replies. Nothing raises except a malformed number in a
// reply, which reaches the caller as qel::Error.
#include "Serial.h"

#include <initializer_list>
#include <utility>

namespace qel {

class TFiscalDF300 : public TCustomFiscal {
public:
    bool ClearBuffer() override;
    bool SetErr2App() override;
    bool Cancel() override;
    bool GetTime(TDateTime& DateTime) override;
    bool SetTime(TDateTime DateTime) override;
    bool GetPtu(int& A, int& B, int& C, int& D) override;
    bool SetPtu(int A, int B, int C, int D) override;
    bool GetPtuTotalizers(int& Count, int& A, int& B, int& C, int& D, int& E, int& F, double& TotA, double& TotB,
                          double& TotC, double& TotD, double& TotE, double& TotF, double& TotZ) override;
    bool TranBegin(int Items, int Lines, const std::string& Line1, const std::string& Line2,
                   const std::string& Line3) override;
    bool TranItem(bool Context, int ItemNo, const std::string& ItemName, double Count, const std::string& Descr,
                  TTypePTU PTU, double OneBrutto, double Brutto, double Rebate) override;
    bool TranEnd(int Rebate, int Lines, const std::string& Code, const std::string& Line1, const std::string& Line2,
                 const std::string& Line3, double Payment, double Total) override;
    bool TranCancel() override;
    bool PrintDayReport() override;
    bool PrintPeriodReport(TDateTime DateBegin, TDateTime DateEnd) override;
    bool PrintCashStat() override;
    bool SetDisplayText(const std::string& Text) override;
    bool SetVoiceMessage(bool Enable) override;
    bool Beep() override;
    bool DBCheckBegin() override;
    bool DBCheckItem(const std::string& ItemName, TTypePTU PTU) override;
    bool DBCheckEnd() override;
    bool GetRAMLastEntry(TDateTime& Date) override;
    bool GetPrinterInfo(std::string& UniqeNo, int& Parags, TDateTime& Date, double& Cash) override;
    bool OpenSafe() override;

    // The check bytes of a frame's data: 0xFF XOR every byte, as two
    // upper-case hexadecimal digits.
    static std::string CheckBytes(const std::string& data);
    // An amount or quantity as the printer reads it: two decimals, ".".
    static std::string Amount(double value);

private:
    using ErrorTable = std::initializer_list<std::pair<int, TPrinterError>>;
    enum class Success { Status4Set, Status4Clear, Status1Clear, Status1And4Set };
    enum class OnSuccess { NoError, Unchanged };

    // FOrderBuffer := frame start + data (+ check bytes) + frame end.
    void BuildFrame(const std::string& data, bool withCheckBytes);
    bool WriteOrder();
    bool WaitStatus(int factor);
    bool ReadAnswer();
    bool CheckTag(const char* tag);
    // The text up to the separator, removed with it; false when missing.
    bool TakeField(char separator, std::string& field);
    bool TakeInteger(char separator, int& value);
    // A decimal field ("12.50" or "12,50"); false when the field is missing
    // or holds more than one decimal mark.
    bool TakeDecimal(char separator, double& value);
    bool GetErrorNumber();
    bool ReadPrinterInfo(TPrinterInfo& info);
    // The status byte of an open receipt, checked before the command; false
    // with the error set when the state is wrong or the query failed.
    bool CheckTransaction(bool mustBeOpen);
    void TransportError();
    void ReplyError();
    // Writes the built frame, waits for the status and tests it; on a
    // refusal asks the printer for its error number and maps it.
    bool Run(int factor, Success success, ErrorTable errors, OnSuccess onSuccess = OnSuccess::NoError);
    static bool StatusPasses(int status, Success success);
    static TDateTime DateOfPrinter(int year, int month, int day);
};

// The rate letter of a group ("A" ... "E", "Z"; a zero byte for no group).
char RateLetter(TTypePTU ptu);

} // namespace qel
