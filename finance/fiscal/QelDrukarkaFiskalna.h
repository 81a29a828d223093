#pragma once
// One fiscal receipt on whichever printer the register names: DF300 and
// PT5V on the serial driver, POSNET over TCP/IP, a serial line or USB;
// QUARTO and NOVITUS wait for a driver of their own. The component opens the
// printer, prints the header, each invoice line and the footer with the
// payment, cleans up after a failure and closes. Every failure of a print
// call raises qel::Error and leaves its message in OstatniBlad.
#include "Posnet.h"
#include "PrDF300.h"

#include <memory>
#include <string>
#include <vector>

namespace qel {

// A line's quantity, unit price and unit as the printer gets them: the
// quantity scaled down by tens (and the unit named "*10", "*100" ...) until
// quantity × price matches the gross within 0.004.
struct TPozycjaParagonu {
    double ilosc = 0;
    double cena = 0;
    std::string jm;
};
// Raises "Błąd zaokrągleń dla : " + the item text when 1000 is not enough.
TPozycjaParagonu SkalujPozycje(const std::string& AOpis, const std::string& AJm, double AIlosc, double ABrutto);

// The POSNET rate index ("A" 0 ... "G" 6; "Z" is "E"); raises "Stawka VAT
// poza dopuszczalnym zakresem - ABCDEFG" for anything else.
int IndeksStawkiPosnet(const std::string& AStawka);

// The POSNET payment type and the name sent with it (empty: none sent) of
// an invoice's payment-form code.
struct TPlatnoscPosnet {
    int typ = 0;
    std::string nazwa;
};
TPlatnoscPosnet PlatnoscPosnet(const std::string& APlatnosc);

// An amount in grosze.
long long Grosze(double AKwota);
// A quantity as the printer prints it: up to three decimals, the program's
// decimal mark.
std::string IloscPosnet(double AIlosc);

// The rate letter of a printer whose rates are given in order ("A" for the
// first): "ZW" and "NP" stand for the rate -2, another text for its number.
// Raises "nierozpoznana stawka VAT : " + description + "=" + rate.
std::string LiteraStawki(const std::string& AStawka, const std::string& AOpisStawki,
                         const std::vector<double>& AStawkiDrukarki);

// An amount of a NOVITUS receipt summary: its type and label.
struct TKwotaNovitus {
    int typ = 0;
    std::string opis;
};
// The receipt's value.
TKwotaNovitus WartoscParagonuNovitus();
// The payment of the whole sum by the payment code's first character.
TKwotaNovitus PlatnoscNovitus(const std::string& APlatnosc);

// The error text of the QUARTO/NOVITUS printers' control: its message when
// its error is set, joined by ", " with the printer's own when that is set;
// "Nierozpoznany błąd" when neither is.
std::string BladQuarto(int ALastError, const std::string& ALastErrorMessage, int ALastNativeError,
                       const std::string& ALastNativeErrorMessage);

// The NOVITUS connection text of an "ip:port" parameter; raises "Brak
// adresu/portu dla drukarki Novitus (TCP/IP)" when either part is empty.
std::string PortConfigNovitus(const std::string& AParam);

class QelFiskal {
public:
    QelFiskal() = default;
    ~QelFiskal();
    QelFiskal(const QelFiskal&) = delete;
    QelFiskal& operator=(const QelFiskal&) = delete;

    // Type "DF300", "PT5V", "QUARTO", "NOVITUS" or "POSNET"; the port a COM
    // number counted from 0, or "ETH" / "USB"; the POSNET or NOVITUS
    // connection parameter. False with the reason in OstatniBlad.
    bool Otwarcie(const std::string& ATyp, const std::string& APort, const std::string& APosnetParam);
    void Zamkniecie();
    void DrukujNaglowek(int AIlPozycji, const std::string& ANaglowek, const std::string& ANIP);
    void DrukujWiersz(const std::string& AStawka, const std::string& AOpisStawki, const std::string& AOpis,
                      const std::string& AJm, double AIlosc, double ABrutto);
    void DrukujStopke(const std::string& AOpisFaktury, const std::string& AOpisDodatkowy,
                      const std::string& APlatnosc);
    // Leaves the printer usable after a failure.
    void ObslugaBledu();

    const std::string& TypFiskal() const { return FTypFiskal; }
    const std::string& PortFiskal() const { return FPortFiskal; }
    const std::string& PosnetParam() const { return FPosnetParam; }
    bool Otwarta() const { return FOtwarta; }
    const std::string& OstatniBlad() const { return FOstatniBlad; }
    double SumaParagonu() const { return FSumaParagonu; }
    int NumerParagonu() const { return FNumerParagonu; }

    // The clock of the serial driver's pauses (the workstation's by default).
    void SetZegar(SerialClock* zegar) { zegar_ = zegar; }
    // How long each POSNET request waits (5000 ms by default).
    void SetCzasOczekiwaniaPosnet(int ms) { czasPosnet_ = ms; }
    // The pause of PT5V before the receipt count is read (1000 ms).
    void SetPrzerwaPT5V(int ms) { przerwaPT5V_ = ms; }

private:
    bool Szeregowa() const { return FTypFiskal == "DF300" || FTypFiskal == "PT5V"; }
    bool Posnet() const { return FTypFiskal == "POSNET"; }
    // The text as the printer's code page has it.
    std::string TekstDrukarki(const std::string& tekst) const;
    // Runs a print step: on failure cancels an open POSNET receipt, keeps
    // the message and raises it again.
    template <typename F>
    void Krok(F&& krok);
    void AnulujPosnet();

    std::unique_ptr<TFiscalDF300> FFiskal;
    std::unique_ptr<TQelPosnet> FPosnet;
    std::string FTypFiskal;
    std::string FPortFiskal;
    std::string FPosnetParam;
    bool FOtwarta = false;
    std::string FOstatniBlad;
    double FSumaParagonu = 0;
    int FNumerParagonu = 0;
    int FWierszParagonu = 0;
    SerialClock* zegar_ = nullptr;
    int czasPosnet_ = 5000;
    int przerwaPT5V_ = 1000;
};

} // namespace qel
