#pragma once
// Types shared by the serial fiscal printer drivers: VAT rate groups, the
// printer's reported state and the outcome of every printer operation with
// its Polish text.
#include <string>

namespace qel {

// VAT rate group of a receipt item.
enum TTypePTU { PTU_A, PTU_B, PTU_C, PTU_D, PTU_E, PTU_Z, PTU_EMPTY };

// The printer's state as its status-read command reports it.
struct TPrinterInfo {
    int ErrorNumber = 0;
    int WorkMode = 0;
    int TransMode = 0;
    int TRF = 0;
    int Denom = 0;
    int ResetRAMCount = 0;
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int PTUCount = 0;
    int PTU_A = 0;
    int PTU_B = 0;
    int PTU_C = 0;
    int PTU_D = 0;
    int PTU_E = 0;
    int PTU_F = 0;
    int ParagonNumber = 0;
    double TOT_A = 0;
    double TOT_B = 0;
    double TOT_C = 0;
    double TOT_D = 0;
    double TOT_E = 0;
    double TOT_F = 0;
    double TOT_Z = 0;
    double Cash = 0;
    std::string UniqueNo;
};

// Outcome of the last printer operation. The doubled spellings are values of
// their own, distinct from the plain ones.
enum TPrinterError {
    FP_ERR_PTU,
    FP_ERR_NAME,
    FP_ERR_READ,
    FP_ERR_CODE,
    FP_ERR_DATE,
    FP_ERR_EXIST,
    FP_ERR_COUNT,
    FP_ERR_TOTAL,
    FP_ERR_WRITE,
    FP_ERR_PARAM,
    FP_ERR_STORNO,
    FP_ERR_BRUTTO,
    FP_ERR_REBATE,
    FP_ERR_PAYMENT,
    FP_ERR_OPER_IO,
    FP_ERR_NO_ERROR,
    FP_ERR_ERR_DATE,
    FP_ERR_READ_TOT,
    FP_ERR_READ_RTC,
    FP_ERR_OPER_RTC,
    FP_ERR_ZERO_TOT,
    FP_ERR_UNDEFINED,
    FP_ERR_NO_HEADER,
    FP_FP_ERR_BRUTTO,
    FP_ERR_WRITE_RTC,
    FP_ERR_RANGE_RTC,
    FP_ERR_TRAN_MODE,
    FP_ERR_KEY_BREAK,
    FP_ERR_ONE_BRUTTO,
    FP_ERR_LINE_COUNT,
    FP_ERR_CHECK_BYTE,
    FP_ERR_ITEM_COUNT,
    FP_ERR_ITEM_NUMBER,
    FP_ERR_ANSWER_ITEM,
    FP_ERR_PARAM_COUNT,
    FP_ERR_NO_ZERO_TOT,
    FP_ERR_UNKNOWN_CMD,
    FP_ERR_UNKNOWN_ERR,
    FP_ERR_UNKNOWN_READ,
    FP_ERR_FISCAL_MODUL,
    FP_ERR_BUF_OVERFLOW,
    FP_ERR_TOT_OVERFLOW,
    FP_ERR_NOT_INIT_RTC,
    FP_ERR_NO_TRAN_MODE,
    FP_ERR_DBCHECK_MODE,
    FP_ERR_CODE_TOO_LONG,
    FP_ERR_ERR_CHECK_BYTE,
    FP_ERR_UNKNOWN_ANSWER,
    FP_ERR_NO_DBCHECK_MODE,
};

inline constexpr int kPrinterErrorCount = FP_ERR_NO_DBCHECK_MODE + 1;

// The text shown for an outcome (8-bit, without Polish letters); an ordinal
// outside the type gives the text of an error without information.
std::string PrinterErrorText(int error);

} // namespace qel
