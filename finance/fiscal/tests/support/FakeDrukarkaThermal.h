#pragma once
// A DF300/PT5V fiscal printer on the other side of a pseudo-terminal,
// speaking the printers' serial protocol: it answers ENQ with its status
// byte, checks the check bytes of every frame, keeps a journal of receipts
// and answers the error, state and clock queries. The test runs it: each
// call of Obsluz takes what has come on the line and answers it (the tests'
// clock calls it at every pause of the driver). A script can make it refuse
// a command, send garbage before a status, spoil or split a reply, or stop
// answering and resume.
#include "PseudoTerminal.h"

#include <map>
#include <string>
#include <vector>

namespace qel::test {

struct PozycjaParagonu {
    int numer = 0;
    std::string nazwa;
    std::string ilosc;
    char stawka = 0;
    std::string cena;
    std::string brutto;
    std::string rabat;   // empty without a rebate
};

struct ParagonFiskalny {
    int numer = 0;   // given when the receipt is completed
    std::vector<PozycjaParagonu> pozycje;
    std::string wplata;
    std::string suma;
    bool zakonczony = false;
    bool anulowany = false;
};

class FakeDrukarkaThermal {
public:
    // How the next reply is spoilt.
    enum class Odpowiedz { Poprawna, BezPoczatkuRamki, ZlyZnacznik, WDwochCzesciach };

    FakeDrukarkaThermal();

    const std::string& SciezkaUrzadzenia() const { return linia_.DevicePath(); }

    // Takes what has come on the line (waiting up to `czekajMs` for it) and
    // answers it.
    void Obsluz(int czekajMs = 1);

    // Every byte received, and the command frames (frame start to frame end)
    // in the order received.
    const std::string& Odebrane() const { return odebrane_; }
    const std::vector<std::string>& Ramki() const { return ramki_; }
    void WyczyscOdebrane();

    // Every receipt opened, in order.
    const std::vector<ParagonFiskalny>& Paragony() const { return paragony_; }
    int Zakonczone() const;
    int Anulowane() const;
    bool ParagonOtwarty() const { return otwarty_; }
    int Status() const;
    int NumerOstatniegoBledu() const { return ostatniBlad_; }

    // The next frame with this command code ("$h", "#e", ...) is refused
    // with the printer's error number.
    void Odmow(const std::string& kod, int numerBledu) { odmowy_[kod] = numerBledu; }
    // Bytes sent before the next status byte.
    void SmieciPrzedStatusem(std::string bajty) { smieci_ = std::move(bajty); }
    void NastepnaOdpowiedz(Odpowiedz jak) { nastepnaOdpowiedz_ = jak; }
    // Noise on the line changes a byte of the next frame received.
    void ZaklocNastepnaRamke() { zaklocenie_ = true; }
    // The state reply holds this many VAT rates (1 to 6).
    void UstawLiczbeStawek(int liczba) { liczbaStawek_ = liczba; }
    // The state reply is this body (tag included) instead of the printer's own.
    void UstawCialoStanu(std::string cialo) { cialoStanu_ = std::move(cialo); }
    // Stops answering once it has answered the status after the `ktora`-th
    // accepted frame with the code; everything received then is lost.
    void ZamilknijPo(const std::string& kod, int ktora);
    // Stops answering after sending this many more bytes.
    void ZamilknijPoBajtach(int bajtow) { budzetWysylki_ = bajtow; }
    void Wznow();
    bool Milczy() const { return milczy_; }

    // The check bytes of a frame's data as the protocol defines them.
    static std::string BajtyKontrolne(const std::string& dane);

private:
    void Przetworz();
    void Wykonaj(const std::string& cialo);
    void Przyjmij();
    void Odrzuc(int numer);
    void OdpowiedzRamka(const std::string& cialo);
    void Wyslij(const std::string& bajty);
    std::string CialoStanu() const;
    static bool MaBajtyKontrolne(const std::string& kod);

    PseudoTerminal linia_;
    std::string wejscie_;
    std::string odebrane_;
    std::vector<std::string> ramki_;
    std::vector<ParagonFiskalny> paragony_;
    std::map<std::string, int> odmowy_;
    std::string smieci_;
    Odpowiedz nastepnaOdpowiedz_ = Odpowiedz::Poprawna;
    std::string zaleglaCzesc_;
    int liczbaStawek_ = 4;
    std::string cialoStanu_;
    std::string milczPoKodzie_;
    int milczPoKtorej_ = 0;
    bool milczPoStatusie_ = false;
    int budzetWysylki_ = -1;
    bool milczy_ = false;
    bool otwarty_ = false;
    bool trf_ = true;      // the last transaction was completed
    bool cmd_ = true;      // the last command was accepted
    bool kontrolaBazy_ = false;
    bool zaklocenie_ = false;
    int ostatniBlad_ = 0;
    int licznikParagonow_ = 0;
    double gotowka_ = 0;
};

} // namespace qel::test
