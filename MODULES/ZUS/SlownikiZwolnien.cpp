/*
 * Supplies fixed parameter text in which a bracketed section name is followed by code=name lines,
 * each ended by CRLF. The case numbers and status letters are the same codes that
 * StanyZwolnien.cpp branches on, so neither side can be renumbered alone.
 */
#include "SlownikiZwolnien.h"

namespace qel {

std::string ZwolnieniaDictionariesText()
{
    // Adjacent literals join into one string, so each line needs its own \r\n; without it two
    // entries would run together.
    return "[ZwolnieniaUbezpieczenie]\r\n"
           "1=ZUS\r\n"
           "2=KRUS\r\n"
           "3=Inny w Polsce\r\n"
           "4=Inne państwo\r\n"
           "[ZwolnieniaTypDokumentu]\r\n"
           "1=NIP\r\n"
           "2=Paszport\r\n"
           "[ZwolnieniaWskazania]\r\n"
           "1=Powinien leżeć\r\n"
           "2=Może chodzić\r\n"
           "[ZwolnieniaPokrewienstwo]\r\n"
           "0=Siebie\r\n"
           "1=dziecka\r\n"
           "2=innego czł.rodziny\r\n"
           "3=innej osoby\r\n"
           "[ZwolnieniaKody]\r\n"
           "A=A\r\n"
           "B=B\r\n"
           "C=C\r\n"
           "D=D\r\n"
           "E=E\r\n"
           "[ZwolnieniaPrzypadki]\r\n"
           "1=Nowe zwolnienie\r\n"
           "2=Anulowane zwolnienie\r\n"
           "3=Korekta zwolnienia\r\n"
           "4=Nowe zwolnienie z okresem wstecznym\r\n"
           "5=Korekta zwolnienia z dodaniem okresu wstecznego\r\n"
           "6=Korekta zwolnienia z okresem wstecznym\r\n"
           "7=Anulowanie błędnego zwolnienia wydanego pacjentowi\r\n"
           "8=Korekta błędnego zwolnienia wydanego pacjentowi\r\n"
           "9=Korekta błędnego zwolnienia wydanego pacjentowi z dodaniem okresu wstecznego\r\n"
           "11=Korekta anulowanego zwolnienia\r\n"
           "12=Korekta anulowanego zwolnienia z dodaniem okresu wstecznego\r\n"
           "13=Korekta anulowanego zwolnienia z okresem wstecznym\r\n"
           "[StatusWysylkiZwolnienia]\r\n"
           "D=Do wysłania\r\n"
           "P=Wysłano\r\n"
           "O=Ostrzeżenie\r\n"
           "B=Błąd\r\n";
}

std::string NazwyPanstwISOText()
{
    // The included text continues this expression, so it may hold only string literals and no
    // semicolon; the one below ends the statement.
    return "[NazwyPanstwISO]\r\n"
#include "NazwyPanstwISO.inc"
        ;
}

} // namespace qel
