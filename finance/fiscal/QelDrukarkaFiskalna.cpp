/*
 * Takes one fiscal receipt through a fixed sequence: Otwarcie picks the driver from the type text,
 * DrukujNaglowek connects and starts the receipt, DrukujWiersz adds lines, and DrukujStopke pays
 * the sum and reads the receipt number. FTypFiskal decides the branch taken, while FSumaParagonu
 * and FWierszParagonu carry the total and the line number from step to step. The print steps run
 * inside Krok, which stores the error message and cancels a POSNET receipt before the exception
 * goes on. A serial receipt is cancelled by ObslugaBledu, which the caller has to run.
 */
#include "QelDrukarkaFiskalna.h"

#include <QelCodePages.h>
#include <QelErrors.h>
#include <QelNiedostepne.h>
#include <QelNumbers.h>
#include <QelText.h>

#include <cmath>

namespace qel {

// The price has whole grosze, so a gross that does not divide evenly is expressed in a larger
// unit. Three pieces for 10.00 give 3.33 and 9.99, off by 0.01; dividing the quantity by ten gives
// 0.3 at 33.33, which is 9.999 and fits, so "szt" becomes "szt*10".
TPozycjaParagonu SkalujPozycje(const std::string& AOpis, const std::string& AJm, double AIlosc, double ABrutto)
{
    TPozycjaParagonu w;
    // A zero quantity counts as one, which also keeps the divisions below defined.
    w.ilosc = AIlosc == 0 ? 1 : AIlosc;
    w.cena = RoundValue(2, ABrutto / w.ilosc);
    int skala = 1;
    // The tolerance is under half a grosz, so an accepted product still rounds to the gross.
    while (std::fabs(w.cena * w.ilosc - ABrutto) > 0.004) {
        w.ilosc /= 10;
        w.cena = RoundValue(2, ABrutto / w.ilosc);
        skala *= 10;
        // The factor 1000 is still tried; the limit trips on the fourth division, when the factor
        // reaches 10000.
        if (skala > 1000)
            throw Error("Błąd zaokrągleń dla : " + AOpis);
    }
    w.jm = skala > 1 ? AJm + "*" + std::to_string(skala) : AJm;
    return w;
}

// The first character picks the index, but "Z" is replaced only when it is the whole text: "z"
// gives 4, while "ZW" keeps its Z, is not in the list and raises. An empty text raises too.
int IndeksStawkiPosnet(const std::string& AStawka)
{
    std::string stawka = UpperCase(AStawka);
    if (stawka == "Z")
        stawka = "E";
    static const std::string kStawki = "ABCDEFG";
    const std::size_t indeks = stawka.empty() ? std::string::npos : kStawki.find(stawka[0]);
    if (indeks == std::string::npos)
        throw Error("Stawka VAT poza dopuszczalnym zakresem - ABCDEFG");
    return static_cast<int>(indeks);
}

// The first character decides, and its case matters. A code without a case of its own, an empty
// one included, gives type 0 and no name, and DrukujStopke then leaves the name parameter out.
TPlatnoscPosnet PlatnoscPosnet(const std::string& APlatnosc)
{
    switch (APlatnosc.empty() ? '\0' : APlatnosc[0]) {
    case '/': return {6, "Przelew/gotówka"};
    case 'A': return {6, "Akredytywa"};
    case 'C': return {3, ""};
    case 'E':
    case 'P': return {8, ""};
    case 'I': return {6, "Inkaso"};
    case 'K': return {6, "Kompensata"};
    case 'L': return {6, "Zapłacono elektronicznie"};
    case 'N': return {6, "Inne"};
    case 'R': return {6, "Przedpłata"};
    case 'T': return {2, ""};
    case 'U': return {4, ""};
    case 'W': return {6, "Wg umowy"};
    case 'Y': return {6, "Za zaliczeniem pocztowym"};
    default: return {0, ""};
    }
}

// The product may land just beside a whole number: 0.29 * 100 is slightly under 29 in binary, and
// plain truncation would lose a grosz.
long long Grosze(double AKwota) { return std::llround(RoundValue(0, AKwota * 100)); }

std::string IloscPosnet(double AIlosc) { return FloatToText(RoundValue(3, AIlosc)); }

// With printer rates 23, 8, 5, 0 and -2 in that order, "8" gives "B" and "zw" gives "E". The
// comparison is exact, entries after the seventh are ignored, and the first match wins when a rate
// is repeated.
std::string LiteraStawki(const std::string& AStawka, const std::string& AOpisStawki,
                         const std::vector<double>& AStawkiDrukarki)
{
    const std::string stawka = UpperCase(AStawka);
    const double szukana = (stawka == "ZW" || stawka == "NP") ? -2 : ParseFloatDef(stawka, 0);
    for (std::size_t i = 0; i < AStawkiDrukarki.size() && i < 7; ++i)
        if (AStawkiDrukarki[i] == szukana)
            return std::string(1, static_cast<char>('A' + i));
    throw Error("nierozpoznana stawka VAT : " + AOpisStawki + "=" + AStawka);
}

TKwotaNovitus WartoscParagonuNovitus() { return {7, "Wartość paragonu"}; }

// The letters do not mean the same as in PlatnoscPosnet, so the two tables must be kept apart: "P"
// is a transfer here, and "G" and "Z" are cash. An empty code falls to type 14.
TKwotaNovitus PlatnoscNovitus(const std::string& APlatnosc)
{
    switch (APlatnosc.empty() ? '\0' : APlatnosc[0]) {
    case 'C': return {2, "Zapłata czekiem"};
    case 'G':
    case 'Z': return {0, "Zapłata gotówką"};
    case 'P': return {4, "Przelew"};
    case 'T': return {1, "Zapłata kartą"};
    case 'U': return {3, "Kupon/bon"};
    default: return {14, "Zapłata inna"};
    }
}

std::string BladQuarto(int ALastError, const std::string& ALastErrorMessage, int ALastNativeError,
                       const std::string& ALastNativeErrorMessage)
{
    std::string tekst;
    if (ALastError != 0)
        tekst = ALastErrorMessage;
    if (ALastNativeError != 0)
        AppendWithSeparator(tekst, ", ", ALastNativeErrorMessage);
    // The codes decide, not the texts: an error that is set but has an empty message does not
    // bring up the fallback.
    return ALastError == 0 && ALastNativeError == 0 ? "Nierozpoznany błąd" : tekst;
}

std::string PortConfigNovitus(const std::string& AParam)
{
    std::string reszta = Trim(AParam);
    // Both calls work on the same string, so their order matters: for "kasa:6001" the first takes
    // the host and leaves the port for the second.
    const std::string host = TextBeforeChar(reszta, ':');
    const std::string port = TextBeforeChar(reszta, ':');
    if (host.empty() || port.empty())
        throw Error("Brak adresu/portu dla drukarki Novitus (TCP/IP)");
    return "PortName=TCP/IP;Host=" + host + ";" + "Port=" + port + ";" + "Timeout=20000";
}

// The POSNET driver outlives Zamkniecie, so it gets its last Close here whatever FOtwarta says;
// the serial driver goes with its unique_ptr.
QelFiskal::~QelFiskal()
{
    if (FPosnet)
        FPosnet->Close(true);
}

// PT5V needs a second step, from Windows-1250 to Mazovia. Texts with a length limit are cut by the
// callers while still in UTF-8, before the conversion.
std::string QelFiskal::TekstDrukarki(const std::string& tekst) const
{
    const std::string bajty = FromUtf8(tekst, kCodePageWindows1250);
    if (FTypFiskal == "PT5V")
        return ConvertPolishLetters(bajty, kCodePageWindows1250, kCodePageMazovia);
    return bajty;
}

// Checks the arguments and prepares the driver object; the connection itself is made in
// DrukujNaglowek. After a failure FOtwarta is false, and the print calls then return without
// printing or raising.
bool QelFiskal::Otwarcie(const std::string& ATyp, const std::string& APort, const std::string& APosnetParam)
{
    try {
        // Must come before the new type is stored, because Zamkniecie reads the old FTypFiskal to
        // know what to close. A failed close does not stop the new opening.
        Zamkniecie();
    } catch (const std::exception&) {
        FOtwarta = false;
    }
    FOstatniBlad.clear();
    FTypFiskal = ATyp;
    FPortFiskal = APort;
    FPosnetParam = APosnetParam;
    try {
        long long numer = 0;
        const bool liczbowy = TryParseInteger(APort, numer);
        if (ATyp == "DF300" || ATyp == "PT5V") {
            // Ports count from 0, so "0" stands for COM1 and "7" for COM8; a longer text such as
            // "ETH" is refused for these printers.
            if (CharCount(APort) > 2 || (liczbowy && (numer < 0 || numer > COM_8)))
                throw Error("Błędy opis portu drukarki");
            FFiskal = std::make_unique<TFiscalDF300>();
            FFiskal->SetPortNr(static_cast<TPortNr>(liczbowy ? numer : 0));
            if (zegar_)
                FFiskal->SetClock(zegar_);
        } else if (ATyp == "QUARTO") {
            if (CharCount(APort) > 2)
                throw Error("Błędy opis portu drukarki");
            throw Error(TekstFunkcjiNiedostepnej("drukarka " + ATyp));
        } else if (ATyp == "NOVITUS") {
            if (CharCount(APort) > 2) {
                if (APort != "ETH")
                    throw Error("Błędny opis portu dla drukarki Novitus");
                // Called for its check alone; the returned text is dropped.
                PortConfigNovitus(APosnetParam);
            }
            throw Error(TekstFunkcjiNiedostepnej("drukarka " + ATyp));
        } else if (ATyp == "POSNET") {
            if (!FPosnet)
                FPosnet = std::make_unique<TQelPosnet>();
        } else {
            throw Error("Nierozpoznany typ drukarki");
        }
    } catch (const std::exception& e) {
        FOstatniBlad = e.what();
        return false;
    }
    FOtwarta = true;
    return true;
}

// For a serial printer the driver object is destroyed, for POSNET the connection is closed and the
// object kept for the next Otwarcie. A second call does nothing.
void QelFiskal::Zamkniecie()
{
    if (!FOtwarta)
        return;
    if (Szeregowa())
        FFiskal.reset();
    else if (Posnet()) {
        if (FPosnet && FPosnet->Opened())
            FPosnet->Close(false);
    } else
        throw Error("Nierozpoznany typ drukarki");
    FOtwarta = false;
}

// Both the inner handlers of the POSNET steps and Krok call this for the same failure, so it has
// to return quietly when there is no open connection.
void QelFiskal::AnulujPosnet()
{
    if (!FPosnet || !FPosnet->Opened())
        return;
    try {
        FPosnet->SendTrCancel();
    } catch (const std::exception&) {
        // The printer that did not take the cancel has the receipt cancelled
        // at the next connection.
    }
    FPosnet->Close(true);
}

template <typename F>
void QelFiskal::Krok(F&& krok)
{
    try {
        krok();
    } catch (const std::exception& e) {
        // The message is stored before the cancel, and the bare throw passes on the original
        // exception, so the caller sees the first cause and not a trouble met while cancelling.
        FOstatniBlad = e.what();
        if (Posnet())
            AnulujPosnet();
        throw;
    }
}

// Resets the sum, the receipt number and the line counter, so it must come before the lines. The
// item count and header text go to serial printers, the NIP to POSNET.
void QelFiskal::DrukujNaglowek(int AIlPozycji, const std::string& ANaglowek, const std::string& ANIP)
{
    if (!FOtwarta)
        return;
    FSumaParagonu = 0;
    FNumerParagonu = 0;
    FWierszParagonu = 0;
    Krok([&] {
        if (Szeregowa()) {
            // Initialisation can fail in the port or in the printer; the port's text is preferred
            // when there is one.
            if (!FFiskal->Opened() && !FFiskal->InitPrinter())
                throw Error(FFiskal->GetErrorString().empty() ? FFiskal->GetPrinterErrorString()
                                                              : FFiskal->GetErrorString());
            if (!FFiskal->TranBegin(AIlPozycji, 1, TekstDrukarki(ANaglowek), "", ""))
                throw Error(FFiskal->GetPrinterErrorString());
        } else if (Posnet()) {
            // DrukujStopke closes the connection after a finished receipt, so the next receipt
            // connects again here.
            if (!FPosnet->Opened()) {
                long long numer = 0;
                // A name longer than two characters passes through unchanged, and a port number is
                // shifted by one: "0" becomes "COM1".
                const std::string typ = CharCount(FPortFiskal) > 2
                                            ? FPortFiskal
                                            : "COM" + std::to_string((TryParseInteger(FPortFiskal, numer) ? numer : 0) + 1);
                FPosnet->SetCzasOczekiwania(czasPosnet_);
                FPosnet->Open(typ, FPosnetParam, "");
            }
            FPosnet->SendTrInit();
            if (!ANIP.empty())
                FPosnet->SendNIP(TekstDrukarki(ANIP));
        }
    });
}

void QelFiskal::DrukujWiersz(const std::string& AStawka, const std::string& AOpisStawki, const std::string& AOpis,
                             const std::string& AJm, double AIlosc, double ABrutto)
{
    (void)AOpisStawki;   // used by the rate letters of the printers that take rate numbers
    if (!FOtwarta)
        return;
    Krok([&] {
        // Counted before the checks, so a refused line still uses up its number.
        ++FWierszParagonu;
        const std::string jm = AJm.empty() ? "jdn" : AJm;
        if (Trim(AOpis).empty())
            throw Error("Brak opisu pozycji faktury - do paragonu musi wystąpić");
        // The group serves the serial branch; POSNET works out its own index from the same text.
        TTypePTU grupa = PTU_EMPTY;
        switch (AStawka.empty() ? '\0' : AStawka[0]) {
        case 'A': grupa = PTU_A; break;
        case 'B': grupa = PTU_B; break;
        case 'C': grupa = PTU_C; break;
        case 'D': grupa = PTU_D; break;
        case 'E': grupa = PTU_E; break;
        case 'Z': grupa = PTU_Z; break;
        default: break;
        }
        const TPozycjaParagonu w = SkalujPozycje(AOpis, jm, AIlosc, ABrutto);
        if (Szeregowa()) {
            // The gross goes in as given and is not recomputed from the scaled quantity and price,
            // so the remainder allowed by SkalujPozycje stays out of it.
            if (!FFiskal->TranItem(true, FWierszParagonu, TekstDrukarki(LeftChars(AOpis, 35)), w.ilosc,
                                   TekstDrukarki(w.jm), grupa, w.cena, ABrutto, 0))
                throw Error(FFiskal->GetPrinterErrorString());
        } else if (Posnet()) {
            try {
                // Worked out before the request is begun, so a wrong rate raises with no
                // half-built line.
                const int stawka = IndeksStawkiPosnet(AStawka);
                FPosnet->NewRequest("trline");
                FPosnet->RequestParam("na", TekstDrukarki(LeftChars(AOpis, 49)));
                FPosnet->RequestParam("vt", std::to_string(stawka));
                FPosnet->RequestParam("pr", std::to_string(Grosze(w.cena)));
                FPosnet->RequestParam("il", IloscPosnet(w.ilosc));
                FPosnet->RequestParam("jm", TekstDrukarki(LeftChars(w.jm, 4)));
                FPosnet->SendRequest();
            } catch (const std::exception&) {
                AnulujPosnet();
                throw;
            }
        }
        // Reached only when the printer branch did not raise, so the footer's total leaves refused
        // lines out.
        FSumaParagonu += ABrutto;
    });
}

void QelFiskal::DrukujStopke(const std::string& AOpisFaktury, const std::string& AOpisDodatkowy,
                             const std::string& APlatnosc)
{
    (void)AOpisFaktury;     // printed by the printers with a receipt summary
    (void)AOpisDodatkowy;
    if (!FOtwarta)
        return;
    Krok([&] {
        if (Szeregowa()) {
            if (!FFiskal->TranEnd(0, 0, "", "", "", "", 0, FSumaParagonu))
                throw Error(FFiskal->GetPrinterErrorString());
            // A clock given through SetZegar times this pause as well as the driver's own.
            if (FTypFiskal == "PT5V")
                (zegar_ ? *zegar_ : SystemSerialClock()).Sleep(przerwaPT5V_);
            std::string numerUnikatowy;
            int paragony = 0;
            TDateTime data = 0;
            double gotowka = 0;
            // TranEnd has already succeeded here; the printer's receipt count becomes the number
            // of the receipt just printed.
            if (!FFiskal->GetPrinterInfo(numerUnikatowy, paragony, data, gotowka))
                throw Error(FFiskal->GetPrinterErrorString());
            FNumerParagonu = paragony;
        } else if (Posnet()) {
            try {
                const TPlatnoscPosnet platnosc = PlatnoscPosnet(APlatnosc);
                // One text serves the payment and both totals, so they cannot differ by a grosz.
                // Rounding also removes the drift of added doubles: 0.1 + 0.2 gives exactly 30.
                const std::string suma = std::to_string(Grosze(FSumaParagonu));
                FPosnet->NewRequest("trpayment");
                FPosnet->RequestParam("ty", std::to_string(platnosc.typ));
                FPosnet->RequestParam("re", "0");
                FPosnet->RequestParam("wa", suma);
                if (!platnosc.nazwa.empty())
                    FPosnet->RequestParam("na", TekstDrukarki(platnosc.nazwa));
                FPosnet->SendRequest();
                FPosnet->NewRequest("trend");
                FPosnet->RequestParam("to", suma);
                FPosnet->RequestParam("fp", suma);
                FPosnet->SendRequest();
                FNumerParagonu = FPosnet->GetParagonNr();
            } catch (const std::exception&) {
                AnulujPosnet();
                throw;
            }
            FPosnet->Close(false);
        }
    });
}

// Has work only for a serial printer, since Krok has already dealt with POSNET. FFiskal is null
// after closing, and the result of TranCancel is ignored.
void QelFiskal::ObslugaBledu()
{
    if (Szeregowa() && FFiskal)
        FFiskal->TranCancel();
}

} // namespace qel
