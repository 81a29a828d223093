#include "PrConsts.h"

namespace qel {

std::string PrinterErrorText(int error)
{
    switch (error) {
    case FP_ERR_PTU: return "Bledne oznaczenie stawki PTU lub stawka nieaktywna";
    case FP_ERR_NAME: return "Zbyt dlugie opisy w dodatkoych liniach naglowka";
    case FP_ERR_READ: return "Blad podczas czytania z portu";
    case FP_ERR_CODE:
        return "Bledny kod terminala/kasjera ( zla dlugosc lub format ), lub bledna tresc dodatkowych lini";
    case FP_ERR_DATE: return "Aktualnie ustawiona data jest wczesniejsza od daty ostatniego zapisu w pamieci";
    case FP_ERR_EXIST: return "Juz istnieje zapis o tej dacie";
    case FP_ERR_COUNT: return "Bledne oznaczenia ilosci";
    case FP_ERR_TOTAL: return "Bledna suma calkowita TOTAL lub bledna kwota RABAT";
    case FP_ERR_WRITE: return "Blad podczas pisania do portu";
    case FP_ERR_PARAM: return "Blad danych";
    case FP_ERR_STORNO: return "Blad operacji STORNO";
    case FP_ERR_BRUTTO: return "Blad wartosci BRUTTO lub RABAT ( syntaktyka, zakres lub brak )";
    case FP_ERR_REBATE: return "Blad wartosci RABAT ( syntaktyka, zakres lub brak )";
    case FP_ERR_PAYMENT:
        return "Blad kwoty WPLATA ( syntaktyka; jezeli roznica WPLATA-TOTAL <= 0 to napisy gotowka i reszta nie "
               "beda drukowane ! )";
    case FP_ERR_OPER_IO: return "Blad operacji wejscia / wyjscia";
    case FP_ERR_NO_ERROR: return "Operacja prebiegla pomyslnie";
    case FP_ERR_READ_TOT: return "Blad odczytu totalizerow";
    case FP_ERR_READ_RTC: return "Blad odczytu zegara RTC";
    case FP_ERR_OPER_RTC:
    case FP_ERR_LINE_COUNT:
    case FP_ERR_ITEM_NUMBER: return "";
    case FP_ERR_ZERO_TOT: return "Zerowy stan totalizerow";
    case FP_ERR_UNDEFINED: return "Niezdefiniowany blad";
    case FP_ERR_NO_HEADER: return "Brak naglowka w pamieci fiskalnej";
    case FP_ERR_WRITE_RTC: return "Blad przy zapisie zegara";
    case FP_ERR_RANGE_RTC: return "Blad zakresu zegara: przekroczone +/- 30 min";
    case FP_ERR_TRAN_MODE: return "Drukarka jest juz w trybie transakcji";
    case FP_ERR_KEY_BREAK: return "Operacja przerwana z klawiatury";
    case FP_ERR_ONE_BRUTTO: return "Blad wartosci CENA ( syntaktyka, zakres lub brak )";
    case FP_ERR_CHECK_BYTE: return "Blad bajtu kontrolnego";
    case FP_ERR_ITEM_COUNT: return "Bledna liczba rekordow ( lini ) paragonu";
    case FP_ERR_ANSWER_ITEM: return "Blad w elemencie odpowiedzi";
    case FP_ERR_PARAM_COUNT: return "Bledna ilosc parametrow";
    case FP_ERR_NO_ZERO_TOT: return "Nie zerowe totalizery";
    case FP_ERR_UNKNOWN_CMD: return "Nierozpoznawalna komenda";
    case FP_ERR_UNKNOWN_ERR: return "Nierozpoznywalny blad";
    case FP_ERR_UNKNOWN_READ: return "Odczytano cos ale nie wiadomo co";
    case FP_ERR_FISCAL_MODUL: return "Blad operacji z modulem fiskalnym";
    case FP_ERR_BUF_OVERFLOW: return "Przepelnienie bufora drukarki paragonowej";
    case FP_ERR_TOT_OVERFLOW: return "Przepelnienie totalizera ( max. 2.684.354.56 dla jednej grupy podatkowej";
    case FP_ERR_NOT_INIT_RTC: return "Nie zainicjowano zegara RTC";
    case FP_ERR_NO_TRAN_MODE: return "Nie zostal wlaczony tryb transakcji";
    case FP_ERR_DBCHECK_MODE: return "Drukarka jest w trybie kontroli bazy";
    case FP_ERR_CODE_TOO_LONG: return "Kod drukarki jest za dlugi";
    case FP_ERR_UNKNOWN_ANSWER: return "Nierozpoznawalna odpowiedz";
    case FP_ERR_NO_DBCHECK_MODE: return "Drukarka nie jest w trybie kontroli bazy";
    default: return "Brak informacji o tym bledzie";
    }
}

} // namespace qel
