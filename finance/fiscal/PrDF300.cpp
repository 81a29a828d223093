#include "PrDF300.h"

#include <QelDecimal.h>
#include <QelErrors.h>
#include <QelNumbers.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qel {

namespace {

constexpr char ESC = 0x1B;
constexpr std::uint8_t ENQ = 0x05;
constexpr std::uint8_t CAN = 0x18;
constexpr std::uint8_t BEL = 0x07;
constexpr char CR = 0x0D;
constexpr char FF = 0x0C;
const std::string kFrameStart{ESC, 'P'};
const std::string kFrameEnd{ESC, '\\'};

// Transport markers left in FPrinterErrno by the steps of an exchange.
constexpr int kNothingRead = 1;
constexpr int kSomethingRead = 2;
constexpr int kNotWritten = 11;
constexpr int kWrongTag = 21;
constexpr int kWrongField = 22;

// How often a reply still arriving is looked at.
constexpr int kAnswerPollMs = 20;
constexpr int kStatusPollMs = 100;

int YearOfPrinter(int yy) { return yy < 50 ? 2000 + yy : 1900 + yy; }

std::string Joined(std::initializer_list<int> numbers)
{
    std::string text;
    for (int n : numbers) {
        if (!text.empty())
            text += ';';
        text += std::to_string(n);
    }
    return text;
}

[[noreturn]] void MalformedField(const std::string& field)
{
    throw Error("Niepoprawna liczba w odpowiedzi drukarki fiskalnej: '" + field + "'");
}

} // namespace

char RateLetter(TTypePTU ptu)
{
    switch (ptu) {
    case PTU_A: return 'A';
    case PTU_B: return 'B';
    case PTU_C: return 'C';
    case PTU_D: return 'D';
    case PTU_E: return 'E';
    case PTU_Z: return 'Z';
    case PTU_EMPTY: break;
    }
    return '\0';
}

std::string TFiscalDF300::CheckBytes(const std::string& data)
{
    std::uint8_t sum = 0xFF;
    for (char c : data)
        sum ^= static_cast<std::uint8_t>(c);
    char text[3];
    std::snprintf(text, sizeof text, "%02X", sum);
    return text;
}

std::string TFiscalDF300::Amount(double value)
{
    return Decimal::FromDouble(value, 2).ToString();
}

void TFiscalDF300::BuildFrame(const std::string& data, bool withCheckBytes)
{
    FOrderBuffer = kFrameStart + data;
    if (withCheckBytes)
        FOrderBuffer += CheckBytes(data);
    FOrderBuffer += kFrameEnd;
}

bool TFiscalDF300::WriteOrder()
{
    ProcessMessages();
    return WriteString(FOrderBuffer);
}

bool TFiscalDF300::ClearBuffer()
{
    std::string discarded;
    ReadString(discarded);
    return true;
}

bool TFiscalDF300::WaitStatus(int factor)
{
    ProcessMessages();
    ClearBuffer();
    if (!WriteByte(ENQ)) {
        FPrinterErrno = kNotWritten;
        return false;
    }
    FPrinterErrno = kNothingRead;
    int last = -1;
    bool found = false;
    for (int poll = 0; poll < factor * 50; ++poll) {
        std::uint8_t b = 0;
        if (ReadByte(b)) {
            FPrinterErrno = kSomethingRead;
            last = b;
            if (b >= 0x60 && b <= 0x6F) {
                found = true;
                break;
            }
        }
        Pause(kStatusPollMs);
    }
    if (last >= 0)
        FPrinterStatus = last;
    return found;
}

bool TFiscalDF300::ReadAnswer()
{
    ProcessMessages();
    FAnswerBuffer.clear();
    FPrinterErrno = kNothingRead;
    // The reply is taken as soon as its frame end has come, waiting at most
    // twice the long delay for it.
    std::string raw;
    const std::int64_t deadline = Clock().NowMs() + 2 * static_cast<std::int64_t>(FLongDelay);
    for (;;) {
        if (InQueue() > 0) {
            std::string chunk;
            ReadString(chunk);   // what was read before a failed byte counts too
            raw += chunk;
        }
        if (raw.find(kFrameEnd) != std::string::npos)
            break;
        const std::int64_t left = deadline - Clock().NowMs();
        if (left <= 0)
            break;
        Pause(static_cast<int>(std::min<std::int64_t>(left, kAnswerPollMs)));
    }
    std::size_t i = 0;
    while (i < raw.size() && raw[i] != ESC) {
        FPrinterErrno = kSomethingRead;
        ++i;
    }
    if (i == raw.size())
        return false;
    FPrinterErrno = kSomethingRead;
    if (++i == raw.size())
        return false;
    if (raw[i] != 'P')
        return true;   // no frame start: an empty body, which no tag matches
    for (++i; i < raw.size() && raw[i] != ESC; ++i)
        FAnswerBuffer += raw[i];
    return i < raw.size();
}

bool TFiscalDF300::CheckTag(const char* tag)
{
    const std::string expected(tag);
    if (FAnswerBuffer.compare(0, expected.size(), expected) != 0)
        return false;
    FAnswerBuffer.erase(0, expected.size());
    return true;
}

bool TFiscalDF300::TakeField(char separator, std::string& field)
{
    const std::size_t at = FAnswerBuffer.find(separator);
    if (at == std::string::npos)
        return false;
    field = FAnswerBuffer.substr(0, at);
    FAnswerBuffer.erase(0, at + 1);
    return true;
}

bool TFiscalDF300::TakeInteger(char separator, int& value)
{
    std::string field;
    if (!TakeField(separator, field))
        return false;
    long long number = 0;
    if (!TryParseInteger(field, number) || number < INT32_MIN || number > INT32_MAX)
        MalformedField(field);
    value = static_cast<int>(number);
    return true;
}

bool TFiscalDF300::TakeDecimal(char separator, double& value)
{
    std::string field;
    if (!TakeField(separator, field))
        return false;
    if (std::count(field.begin(), field.end(), '.') + std::count(field.begin(), field.end(), ',') > 1)
        return false;
    if (!TryParseFloat(field, value))
        MalformedField(field);
    return true;
}

bool TFiscalDF300::GetErrorNumber()
{
    FPrinterErrno = kNotWritten;
    BuildFrame("#n", false);
    if (!WriteOrder())
        return false;
    if (!ReadAnswer())
        return false;
    FPrinterErrno = kWrongTag;
    if (!CheckTag("1#E"))
        return false;
    FPrinterErrno = kWrongField;
    long long number = 0;
    if (!TryParseInteger(FAnswerBuffer, number) || number < INT32_MIN || number > INT32_MAX)
        MalformedField(FAnswerBuffer);
    FAnswerBuffer.clear();
    FPrinterErrno = static_cast<int>(number);
    return true;
}

void TFiscalDF300::TransportError()
{
    switch (FPrinterErrno) {
    case 0: FPrinterError = FP_ERR_UNKNOWN_CMD; break;
    case kNothingRead: FPrinterError = FP_ERR_READ; break;
    case kSomethingRead: FPrinterError = FP_ERR_UNKNOWN_READ; break;
    case kNotWritten: FPrinterError = FP_ERR_WRITE; break;
    default: FPrinterError = FP_ERR_UNKNOWN_ERR; break;
    }
}

void TFiscalDF300::ReplyError()
{
    switch (FPrinterErrno) {
    case kWrongTag: FPrinterError = FP_ERR_UNKNOWN_ANSWER; break;
    case kWrongField: FPrinterError = FP_ERR_ANSWER_ITEM; break;
    default: TransportError(); break;
    }
}

bool TFiscalDF300::StatusPasses(int status, Success success)
{
    switch (success) {
    case Success::Status4Set: return (status & 4) != 0;
    case Success::Status4Clear: return (status & 4) == 0;
    case Success::Status1Clear: return (status & 1) == 0;
    case Success::Status1And4Set: return (status & 5) == 5;
    }
    return false;
}

bool TFiscalDF300::Run(int factor, Success success, ErrorTable errors, OnSuccess onSuccess)
{
    if (!WriteOrder()) {
        FPrinterError = FP_ERR_WRITE;
        return false;
    }
    if (!WaitStatus(factor)) {
        TransportError();
        return false;
    }
    if (StatusPasses(FPrinterStatus, success)) {
        if (onSuccess == OnSuccess::NoError)
            FPrinterError = FP_ERR_NO_ERROR;
        return true;
    }
    if (!GetErrorNumber()) {
        ReplyError();
        return false;
    }
    FPrinterError = FP_ERR_UNKNOWN_ERR;
    for (const auto& [number, error] : errors)
        if (number == FPrinterErrno) {
            FPrinterError = error;
            break;
        }
    return false;
}

bool TFiscalDF300::CheckTransaction(bool mustBeOpen)
{
    if (!WaitStatus(10)) {
        TransportError();
        return false;
    }
    const bool open = (FPrinterStatus & 2) != 0;
    if (mustBeOpen && !open) {
        FPrinterError = FP_ERR_NO_TRAN_MODE;
        return false;
    }
    if (!mustBeOpen && open) {
        FPrinterError = FP_ERR_TRAN_MODE;
        return false;
    }
    return true;
}

TDateTime TFiscalDF300::DateOfPrinter(int year, int month, int day)
{
    TDateTime date = 0;
    if (!TryEncodeDate(YearOfPrinter(year), month, day, date))
        MalformedField(std::to_string(year) + ";" + std::to_string(month) + ";" + std::to_string(day));
    return date;
}

bool TFiscalDF300::SetErr2App()
{
    BuildFrame("1#e", true);
    return Run(10, Success::Status4Set, {{0, FP_ERR_UNKNOWN_CMD}});
}

bool TFiscalDF300::Cancel()
{
    ProcessMessages();
    if (!WriteByte(CAN) || !TranCancel()) {
        FPrinterError = FP_ERR_WRITE;
        return false;
    }
    return true;
}

bool TFiscalDF300::TranCancel()
{
    BuildFrame("0$e", true);
    return WriteOrder();
}

bool TFiscalDF300::GetTime(TDateTime& DateTime)
{
    FPrinterErrno = kNotWritten;
    BuildFrame("0#c", false);
    if (!WriteOrder()) {
        FPrinterError = FP_ERR_WRITE;
        return false;
    }
    int yy = 0, month = 0, day = 0, hour = 0, minute = 0;
    bool read = ReadAnswer();
    if (read) {
        FPrinterErrno = kWrongTag;
        read = CheckTag("1#C");
    }
    if (read) {
        FPrinterErrno = kWrongField;
        read = TakeInteger(';', yy) && TakeInteger(';', month) && TakeInteger(';', day) && TakeInteger(';', hour) &&
               TakeInteger(';', minute);
    }
    if (!read) {
        ReplyError();
        return false;
    }
    if (!WaitStatus(10)) {
        TransportError();
        return false;
    }
    if (FPrinterStatus & 4) {
        TDateTime time = 0;
        if (!TryEncodeTime(hour, minute, 0, 0, time))
            MalformedField(std::to_string(hour) + ";" + std::to_string(minute));
        DateTime = DateOfPrinter(yy, month, day) + time;
        return true;
    }
    if (!GetErrorNumber()) {
        ReplyError();
        return false;
    }
    switch (FPrinterErrno) {
    case 0: FPrinterError = FP_ERR_UNKNOWN_CMD; break;
    case 1: FPrinterError = FP_ERR_NOT_INIT_RTC; break;
    case 5: FPrinterError = FP_ERR_READ_RTC; break;
    default: FPrinterError = FP_ERR_UNKNOWN_ERR; break;
    }
    return false;
}

bool TFiscalDF300::SetTime(TDateTime DateTime)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    DecodeDateTime(DateTime, year, month, day, hour, minute, second, msec);
    BuildFrame(Joined({year % 100, month, day, hour, minute, 0}) + "$c", true);
    return Run(10, Success::Status4Set,
               {{0, FP_ERR_UNKNOWN_CMD},
                {2, FP_ERR_ERR_CHECK_BYTE},
                {3, FP_ERR_PARAM_COUNT},
                {5, FP_ERR_WRITE_RTC},
                {6, FP_ERR_READ_TOT},
                {7, FP_ERR_ERR_DATE},
                {8, FP_ERR_NO_ZERO_TOT},
                {10, FP_ERR_RANGE_RTC}},
               OnSuccess::Unchanged);
}

bool TFiscalDF300::ReadPrinterInfo(TPrinterInfo& info)
{
    FPrinterErrno = kNotWritten;
    BuildFrame("#s", false);
    if (!WriteOrder())
        return false;
    if (!ReadAnswer())
        return false;
    info = TPrinterInfo{};
    info.PTUCount = static_cast<int>(std::count(FAnswerBuffer.begin(), FAnswerBuffer.end(), '/')) / 2 - 2;
    FPrinterErrno = kWrongTag;
    if (!CheckTag("1#X"))
        return false;
    FPrinterErrno = kWrongField;
    if (!TakeInteger(';', info.ErrorNumber) || !TakeInteger(';', info.WorkMode) || !TakeInteger(';', info.TransMode) ||
        !TakeInteger(';', info.TRF) || !TakeInteger(';', info.Denom) || !TakeInteger(';', info.ResetRAMCount) ||
        !TakeInteger(';', info.Year) || !TakeInteger(';', info.Month) || !TakeInteger('/', info.Day))
        return false;
    const bool withRates = info.PTUCount >= 1 && info.PTUCount <= 6;
    if (withRates) {
        int* rates[] = {&info.PTU_A, &info.PTU_B, &info.PTU_C, &info.PTU_D, &info.PTU_E, &info.PTU_F};
        for (int k = 0; k < info.PTUCount; ++k) {
            double rate = 0;
            if (!TakeDecimal('/', rate))
                return false;
            *rates[k] = static_cast<int>(std::lround(rate));
        }
    }
    if (!TakeInteger('/', info.ParagonNumber))
        return false;
    if (withRates) {
        double* totals[] = {&info.TOT_A, &info.TOT_B, &info.TOT_C, &info.TOT_D, &info.TOT_E, &info.TOT_F};
        for (int k = 0; k < info.PTUCount; ++k)
            if (!TakeDecimal('/', *totals[k]))
                return false;
    }
    if (!TakeDecimal('/', info.TOT_Z) || !TakeDecimal('/', info.Cash))
        return false;
    info.UniqueNo = FAnswerBuffer;
    FAnswerBuffer.clear();
    return true;
}

bool TFiscalDF300::GetPtu(int& A, int& B, int& C, int& D)
{
    TPrinterInfo info;
    if (!ReadPrinterInfo(info)) {
        ReplyError();
        return false;
    }
    A = info.PTU_A;
    B = info.PTU_B;
    C = info.PTU_C;
    D = info.PTU_D;
    FPrinterError = FP_ERR_NO_ERROR;
    return true;
}

bool TFiscalDF300::SetPtu(int A, int B, int C, int D)
{
    if (A < 0 || B < 0 || C < 0 || D < 0) {
        FPrinterError = FP_ERR_PTU;
        return false;
    }
    // The header names how many rates follow.
    std::string data = "4$p";
    for (int rate : {A, B, C, D})
        data += std::to_string(static_cast<unsigned>(rate)) + "/";
    BuildFrame(data, true);
    return Run(10, Success::Status4Set,
               {{0, FP_ERR_UNKNOWN_CMD},
                {1, FP_ERR_NOT_INIT_RTC},
                {2, FP_ERR_CHECK_BYTE},
                {5, FP_ERR_OPER_RTC},
                {8, FP_ERR_NO_ZERO_TOT},
                {11, FP_ERR_PTU}});
}

bool TFiscalDF300::GetPtuTotalizers(int& Count, int& A, int& B, int& C, int& D, int& E, int& F, double& TotA,
                                    double& TotB, double& TotC, double& TotD, double& TotE, double& TotF,
                                    double& TotZ)
{
    TPrinterInfo info;
    if (!ReadPrinterInfo(info)) {
        FPrinterError = FP_ERR_WRITE;
        return false;
    }
    Count = info.PTUCount;
    A = info.PTU_A;
    B = info.PTU_B;
    C = info.PTU_C;
    D = info.PTU_D;
    E = info.PTU_E;
    F = info.PTU_F;
    TotA = info.TOT_A;
    TotB = info.TOT_B;
    TotC = info.TOT_C;
    TotD = info.TOT_D;
    TotE = info.TOT_E;
    TotF = info.TOT_F;
    TotZ = info.TOT_Z;
    FPrinterError = FP_ERR_NO_ERROR;
    return true;
}

bool TFiscalDF300::TranBegin(int Items, int Lines, const std::string& Line1, const std::string& Line2,
                             const std::string& Line3)
{
    if (Items < 0) {
        FPrinterError = FP_ERR_ITEM_COUNT;
        return false;
    }
    if (Lines < 0 || Lines > 3) {
        FPrinterError = FP_ERR_LINE_COUNT;
        return false;
    }
    if (Items > 48)
        Items = 0;
    if (!CheckTransaction(false))
        return false;
    std::string data = std::to_string(Items);
    if (Lines > 0) {
        data += ";" + std::to_string(Lines) + "$h" + Line1 + CR;
        if (Lines >= 2)
            data += Line2 + CR;
        if (Lines == 3)
            data += Line3 + CR;
    } else {
        data += "$h";
    }
    BuildFrame(data, true);
    return Run(10, Success::Status1Clear,
               {{0, FP_ERR_UNKNOWN_CMD},
                {1, FP_ERR_NOT_INIT_RTC},
                {2, FP_ERR_CHECK_BYTE},
                {4, FP_ERR_PARAM},
                {5, FP_ERR_READ_RTC},
                {15, FP_ERR_NAME},
                {40, FP_ERR_NO_HEADER}});
}

bool TFiscalDF300::TranItem(bool Context, int ItemNo, const std::string& ItemName, double Count,
                            const std::string& Descr, TTypePTU PTU, double OneBrutto, double Brutto, double Rebate)
{
    auto outside = [](double value) { return value < 0 || value > 1000000; };
    if (ItemNo < 0) {
        FPrinterError = FP_ERR_ITEM_NUMBER;
        return false;
    }
    if (outside(Count)) {
        FPrinterError = FP_ERR_ITEM_COUNT;
        return false;
    }
    if (outside(OneBrutto)) {
        FPrinterError = FP_ERR_ONE_BRUTTO;
        return false;
    }
    if (outside(Brutto)) {
        FPrinterError = FP_ERR_BRUTTO;
        return false;
    }
    if (outside(Rebate)) {
        FPrinterError = FP_ERR_REBATE;
        return false;
    }
    if (!CheckTransaction(true))
        return false;
    std::string data = std::to_string(ItemNo) + ";" + (Rebate > 0 ? "1" : "0") + "$l" + ItemName + CR + Amount(Count) +
                       CR + RateLetter(PTU) + "/" + Amount(OneBrutto) + "/" + Amount(Brutto) + "/";
    if (Rebate > 0)
        data += Amount(Rebate) + "/";
    BuildFrame(data, true);
    return Run(10, Success::Status4Set,
               {{0, FP_ERR_UNKNOWN_CMD},
                {1, FP_ERR_NOT_INIT_RTC},
                {2, FP_ERR_CHECK_BYTE},
                {4, FP_ERR_ITEM_NUMBER},
                {16, FP_ERR_NAME},
                {17, FP_ERR_COUNT},
                {18, FP_ERR_PTU},
                {19, FP_ERR_ONE_BRUTTO},
                {20, FP_ERR_BRUTTO},
                {21, FP_ERR_NO_TRAN_MODE},
                {22, FP_ERR_STORNO}});
}

bool TFiscalDF300::TranEnd(int Rebate, int Lines, const std::string& Code, const std::string& Line1,
                           const std::string& Line2, const std::string& Line3, double Payment, double Total)
{
    if (Payment < 0 || Payment >= 1000000) {
        FPrinterError = FP_ERR_PAYMENT;
        return false;
    }
    if (Total < 0 || Total > 1000000) {
        FPrinterError = FP_ERR_TOTAL;
        return false;
    }
    if (Code.size() > 3) {
        FPrinterError = FP_ERR_CODE_TOO_LONG;
        return false;
    }
    if (Rebate < 0 || Rebate > 100) {
        FPrinterError = FP_ERR_REBATE;
        return false;
    }
    if (Lines < 0 || Lines > 3) {
        FPrinterError = FP_ERR_LINE_COUNT;
        return false;
    }
    if (!CheckTransaction(true))
        return false;
    const std::string code = Code.empty() ? std::string("   ") : Code;
    std::string data = "1;" + std::to_string(Rebate);
    if (Lines > 0) {
        data += ";" + std::to_string(Lines) + "$e" + code + CR + Line1 + CR;
        if (Lines >= 2)
            data += Line2 + CR;
        if (Lines == 3)
            data += Line3 + CR;
    } else {
        data += "$e" + code + CR;
    }
    data += Amount(Payment) + "/" + Amount(Total) + "/";
    BuildFrame(data, true);
    return Run(30, Success::Status1And4Set,
               {{0, FP_ERR_UNKNOWN_CMD},
                {1, FP_ERR_NOT_INIT_RTC},
                {2, FP_ERR_CHECK_BYTE},
                {4, FP_ERR_PARAM},
                {5, FP_ERR_OPER_RTC},
                {6, FP_ERR_FISCAL_MODUL},
                {23, FP_ERR_ITEM_COUNT},
                {24, FP_ERR_BUF_OVERFLOW},
                {25, FP_ERR_CODE},
                {26, FP_ERR_PAYMENT},
                {27, FP_ERR_TOTAL},
                {28, FP_ERR_TOT_OVERFLOW},
                {29, FP_ERR_NO_TRAN_MODE}});
}

bool TFiscalDF300::PrintDayReport()
{
    BuildFrame("#r", true);
    return Run(10, Success::Status4Set,
               {{0, FP_ERR_UNKNOWN_CMD},
                {1, FP_ERR_NOT_INIT_RTC},
                {2, FP_ERR_CHECK_BYTE},
                {3, FP_ERR_PARAM_COUNT},
                {6, FP_ERR_FISCAL_MODUL},
                {7, FP_ERR_DATE},
                {35, FP_ERR_ZERO_TOT},
                {36, FP_ERR_EXIST},
                {37, FP_ERR_KEY_BREAK}});
}

bool TFiscalDF300::PrintPeriodReport(TDateTime DateBegin, TDateTime DateEnd)
{
    if (DateOf(DateBegin) > DateOf(DateEnd)) {
        FPrinterError = FP_ERR_DATE;
        return false;
    }
    int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
    DecodeDate(DateBegin, y1, m1, d1);
    DecodeDate(DateEnd, y2, m2, d2);
    BuildFrame(Joined({y1 % 100, m1, d1, y2 % 100, m2, d2}) + "#o", true);
    return Run(30, Success::Status4Set,
               {{0, FP_ERR_UNKNOWN_CMD},
                {1, FP_ERR_NOT_INIT_RTC},
                {2, FP_ERR_CHECK_BYTE},
                {3, FP_ERR_PARAM_COUNT},
                {4, FP_ERR_PARAM},
                {6, FP_ERR_FISCAL_MODUL}});
}

bool TFiscalDF300::PrintCashStat()
{
    BuildFrame("0#t", true);
    return Run(30, Success::Status4Set, {{0, FP_ERR_UNKNOWN_CMD}, {1, FP_ERR_NOT_INIT_RTC}, {2, FP_ERR_CHECK_BYTE}});
}

bool TFiscalDF300::SetDisplayText(const std::string& Text)
{
    BuildFrame(std::string("2$d") + FF + Text, false);
    return Run(10, Success::Status4Set, {{0, FP_ERR_UNKNOWN_CMD}, {4, FP_ERR_PARAM}, {9, FP_ERR_OPER_IO}});
}

bool TFiscalDF300::SetVoiceMessage(bool Enable)
{
    BuildFrame(std::string(Enable ? "1" : "0") + "#x", true);
    return Run(10, Success::Status4Set, {{0, FP_ERR_UNKNOWN_CMD}});
}

bool TFiscalDF300::Beep()
{
    ProcessMessages();
    if (!WriteByte(BEL)) {
        FPrinterError = FP_ERR_WRITE;
        return false;
    }
    FPrinterError = FP_ERR_NO_ERROR;
    return true;
}

bool TFiscalDF300::DBCheckBegin()
{
    BuildFrame("0#b", true);
    return Run(10, Success::Status4Set,
               {{0, FP_ERR_UNKNOWN_CMD}, {1, FP_ERR_NOT_INIT_RTC}, {2, FP_ERR_CHECK_BYTE}, {4, FP_ERR_DBCHECK_MODE}});
}

bool TFiscalDF300::DBCheckItem(const std::string& ItemName, TTypePTU PTU)
{
    BuildFrame("1#b" + ItemName + CR + RateLetter(PTU) + "/", true);
    return Run(10, Success::Status4Set,
               {{0, FP_ERR_UNKNOWN_CMD},
                {1, FP_ERR_NOT_INIT_RTC},
                {2, FP_ERR_CHECK_BYTE},
                {4, FP_ERR_NO_DBCHECK_MODE},
                {38, FP_ERR_NAME},
                {39, FP_ERR_PTU}});
}

bool TFiscalDF300::DBCheckEnd()
{
    BuildFrame("2#b", true);
    return Run(10, Success::Status4Clear,
               {{0, FP_ERR_UNKNOWN_CMD}, {1, FP_ERR_NOT_INIT_RTC}, {2, FP_ERR_CHECK_BYTE}, {4, FP_ERR_NO_DBCHECK_MODE}});
}

bool TFiscalDF300::GetRAMLastEntry(TDateTime& Date)
{
    TPrinterInfo info;
    if (!ReadPrinterInfo(info)) {
        TransportError();
        return false;
    }
    Date = DateOfPrinter(info.Year, info.Month, info.Day);
    return true;
}

bool TFiscalDF300::GetPrinterInfo(std::string& UniqeNo, int& Parags, TDateTime& Date, double& Cash)
{
    TPrinterInfo info;
    if (!ReadPrinterInfo(info)) {
        FPrinterError = FP_ERR_WRITE;
        return false;
    }
    UniqeNo = info.UniqueNo;
    Parags = info.ParagonNumber;
    Date = DateOfPrinter(info.Year, info.Month, info.Day);
    Cash = info.Cash;
    FPrinterError = FP_ERR_NO_ERROR;
    return true;
}

bool TFiscalDF300::OpenSafe()
{
    BuildFrame(std::string("1$d") + FF, false);
    return Run(10, Success::Status4Set, {{0, FP_ERR_UNKNOWN_CMD}, {4, FP_ERR_PARAM}, {9, FP_ERR_OPER_IO}});
}

} // namespace qel
