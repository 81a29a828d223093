// The outcome texts of the fiscal printer operations, every value in one table.
#include <PrConsts.h>

#include <gtest/gtest.h>

namespace qel {
namespace {

// Pins the mapping from a printer operation's outcome to its text, and with it the numeric order
// of the enum. A single table holds the rows in ordinal order, and a loop uses the row index as
// the expected numeric value, so a value added, dropped or moved in the middle shifts the rows
// after it and fails. Two calls outside the range then show what an unknown number gives.
TEST(PrinterErrorTexts, EveryValueHasItsText)
{
    // This text serves both for numbers outside the enum and for three values inside it (ordinals
    // 16, 23 and 46), so seeing it does not prove that the number was out of range.
    const char* const kNone = "Brak informacji o tym bledzie";
    // Row order is part of the test: FP_ERR_PTU must be 0 and FP_ERR_NO_DBCHECK_MODE 48. Success
    // is FP_ERR_NO_ERROR at ordinal 15, not 0, so an outcome can't be tested for success by
    // comparing it with zero. Three values (19, 29 and 32) have an empty text, which differs from
    // the "no information" text.
    const std::pair<TPrinterError, const char*> table[] = {
        {FP_ERR_PTU, "Bledne oznaczenie stawki PTU lub stawka nieaktywna"},
        {FP_ERR_NAME, "Zbyt dlugie opisy w dodatkoych liniach naglowka"},
        {FP_ERR_READ, "Blad podczas czytania z portu"},
        {FP_ERR_CODE, "Bledny kod terminala/kasjera ( zla dlugosc lub format ), lub bledna tresc dodatkowych lini"},
        {FP_ERR_DATE, "Aktualnie ustawiona data jest wczesniejsza od daty ostatniego zapisu w pamieci"},
        {FP_ERR_EXIST, "Juz istnieje zapis o tej dacie"},
        {FP_ERR_COUNT, "Bledne oznaczenia ilosci"},
        {FP_ERR_TOTAL, "Bledna suma calkowita TOTAL lub bledna kwota RABAT"},
        {FP_ERR_WRITE, "Blad podczas pisania do portu"},
        {FP_ERR_PARAM, "Blad danych"},
        {FP_ERR_STORNO, "Blad operacji STORNO"},
        {FP_ERR_BRUTTO, "Blad wartosci BRUTTO lub RABAT ( syntaktyka, zakres lub brak )"},
        {FP_ERR_REBATE, "Blad wartosci RABAT ( syntaktyka, zakres lub brak )"},
        {FP_ERR_PAYMENT, "Blad kwoty WPLATA ( syntaktyka; jezeli roznica WPLATA-TOTAL <= 0 to napisy gotowka i reszta "
                         "nie beda drukowane ! )"},
        {FP_ERR_OPER_IO, "Blad operacji wejscia / wyjscia"},
        {FP_ERR_NO_ERROR, "Operacja prebiegla pomyslnie"},
        {FP_ERR_ERR_DATE, kNone},
        {FP_ERR_READ_TOT, "Blad odczytu totalizerow"},
        {FP_ERR_READ_RTC, "Blad odczytu zegara RTC"},
        {FP_ERR_OPER_RTC, ""},
        {FP_ERR_ZERO_TOT, "Zerowy stan totalizerow"},
        {FP_ERR_UNDEFINED, "Niezdefiniowany blad"},
        {FP_ERR_NO_HEADER, "Brak naglowka w pamieci fiskalnej"},
        {FP_FP_ERR_BRUTTO, kNone},
        {FP_ERR_WRITE_RTC, "Blad przy zapisie zegara"},
        {FP_ERR_RANGE_RTC, "Blad zakresu zegara: przekroczone +/- 30 min"},
        {FP_ERR_TRAN_MODE, "Drukarka jest juz w trybie transakcji"},
        {FP_ERR_KEY_BREAK, "Operacja przerwana z klawiatury"},
        {FP_ERR_ONE_BRUTTO, "Blad wartosci CENA ( syntaktyka, zakres lub brak )"},
        {FP_ERR_LINE_COUNT, ""},
        {FP_ERR_CHECK_BYTE, "Blad bajtu kontrolnego"},
        {FP_ERR_ITEM_COUNT, "Bledna liczba rekordow ( lini ) paragonu"},
        {FP_ERR_ITEM_NUMBER, ""},
        {FP_ERR_ANSWER_ITEM, "Blad w elemencie odpowiedzi"},
        {FP_ERR_PARAM_COUNT, "Bledna ilosc parametrow"},
        {FP_ERR_NO_ZERO_TOT, "Nie zerowe totalizery"},
        {FP_ERR_UNKNOWN_CMD, "Nierozpoznawalna komenda"},
        {FP_ERR_UNKNOWN_ERR, "Nierozpoznywalny blad"},
        {FP_ERR_UNKNOWN_READ, "Odczytano cos ale nie wiadomo co"},
        {FP_ERR_FISCAL_MODUL, "Blad operacji z modulem fiskalnym"},
        {FP_ERR_BUF_OVERFLOW, "Przepelnienie bufora drukarki paragonowej"},
        {FP_ERR_TOT_OVERFLOW, "Przepelnienie totalizera ( max. 2.684.354.56 dla jednej grupy podatkowej"},
        {FP_ERR_NOT_INIT_RTC, "Nie zainicjowano zegara RTC"},
        {FP_ERR_NO_TRAN_MODE, "Nie zostal wlaczony tryb transakcji"},
        {FP_ERR_DBCHECK_MODE, "Drukarka jest w trybie kontroli bazy"},
        {FP_ERR_CODE_TOO_LONG, "Kod drukarki jest za dlugi"},
        {FP_ERR_ERR_CHECK_BYTE, kNone},
        {FP_ERR_UNKNOWN_ANSWER, "Nierozpoznawalna odpowiedz"},
        {FP_ERR_NO_DBCHECK_MODE, "Drukarka nie jest w trybie kontroli bazy"},
    };
    // Stops before the loop when the row count and the constant disagree, as a missing row would
    // otherwise show up as a long run of shifted mismatches.
    ASSERT_EQ(std::size(table), static_cast<std::size_t>(kPrinterErrorCount));
    // The literal catches the case where the enum and the table grow together.
    ASSERT_EQ(kPrinterErrorCount, 49);
    for (std::size_t i = 0; i < std::size(table); ++i) {
        EXPECT_EQ(static_cast<int>(table[i].first), static_cast<int>(i));
        EXPECT_EQ(PrinterErrorText(table[i].first), table[i].second) << "ordinal " << i;
    }
    // 49 is the first number past the last value 48, and -1 the nearest below 0; both must fall
    // back to the general text.
    EXPECT_EQ(PrinterErrorText(49), kNone);
    EXPECT_EQ(PrinterErrorText(-1), kNone);
}

} // namespace
} // namespace qel
