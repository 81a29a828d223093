#include "FakeDrukarkaThermal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qel::test {

namespace {

constexpr char ESC = 0x1B;
constexpr char ENQ = 0x05;
constexpr char CR = 0x0D;
const double kStawki[] = {23, 8, 5, 0, 7, 3};

std::vector<std::string> Podziel(const std::string& tekst, char separator)
{
    std::vector<std::string> czesci;
    std::string biezaca;
    for (char c : tekst) {
        if (c == separator) {
            czesci.push_back(biezaca);
            biezaca.clear();
        } else {
            biezaca += c;
        }
    }
    czesci.push_back(biezaca);
    return czesci;
}

// Amounts on the line are written with "." whatever the locale.
std::string Kwota(double wartosc)
{
    char tekst[64];
    const auto wynik = std::to_chars(tekst, tekst + sizeof tekst, wartosc, std::chars_format::fixed, 2);
    return std::string(tekst, wynik.ptr);
}

double Liczba(const std::string& tekst)
{
    double wartosc = 0;
    std::from_chars(tekst.data(), tekst.data() + tekst.size(), wartosc);
    return wartosc;
}

} // namespace

FakeDrukarkaThermal::FakeDrukarkaThermal() = default;

std::string FakeDrukarkaThermal::BajtyKontrolne(const std::string& dane)
{
    unsigned suma = 0xFF;
    for (char c : dane)
        suma ^= static_cast<unsigned char>(c);
    char tekst[3];
    std::snprintf(tekst, sizeof tekst, "%02X", suma & 0xFFu);
    return tekst;
}

bool FakeDrukarkaThermal::MaBajtyKontrolne(const std::string& kod)
{
    // The queries and the display go without check bytes.
    return !(kod == "#n" || kod == "#s" || kod == "#c" || kod == "$d");
}

int FakeDrukarkaThermal::Zakonczone() const
{
    int liczba = 0;
    for (const auto& p : paragony_)
        liczba += p.zakonczony ? 1 : 0;
    return liczba;
}

int FakeDrukarkaThermal::Anulowane() const
{
    int liczba = 0;
    for (const auto& p : paragony_)
        liczba += p.anulowany ? 1 : 0;
    return liczba;
}

int FakeDrukarkaThermal::Status() const
{
    return 0x60 | (trf_ ? 1 : 0) | (otwarty_ ? 2 : 0) | (cmd_ ? 4 : 0);
}

void FakeDrukarkaThermal::WyczyscOdebrane()
{
    odebrane_.clear();
    ramki_.clear();
}

void FakeDrukarkaThermal::ZamilknijPo(const std::string& kod, int ktora)
{
    milczPoKodzie_ = kod;
    milczPoKtorej_ = ktora;
}

void FakeDrukarkaThermal::Wznow()
{
    milczy_ = false;
    milczPoStatusie_ = false;
    budzetWysylki_ = -1;
}

void FakeDrukarkaThermal::Obsluz(int czekajMs)
{
    if (!zaleglaCzesc_.empty()) {
        std::string czesc;
        czesc.swap(zaleglaCzesc_);
        Wyslij(czesc);
    }
    // A printer that no longer answers has nothing to wait for.
    const std::string przyszlo = linia_.Receive(milczy_ ? 0 : czekajMs);
    odebrane_ += przyszlo;
    wejscie_ += przyszlo;
    Przetworz();
}

void FakeDrukarkaThermal::Przetworz()
{
    while (!wejscie_.empty()) {
        if (milczy_) {
            wejscie_.clear();
            return;
        }
        const char c = wejscie_[0];
        if (c == ENQ) {
            wejscie_.erase(0, 1);
            if (!smieci_.empty()) {
                Wyslij(smieci_);
                smieci_.clear();
            }
            Wyslij(std::string(1, static_cast<char>(Status())));
            if (milczPoStatusie_)
                milczy_ = true;
            continue;
        }
        if (c == ESC) {
            if (wejscie_.size() < 2)
                return;
            if (wejscie_[1] != 'P') {
                wejscie_.erase(0, 1);
                continue;
            }
            const std::size_t koniec = wejscie_.find(std::string{ESC, '\\'}, 2);
            if (koniec == std::string::npos)
                return;   // the rest of the frame is still on its way
            ramki_.push_back(wejscie_.substr(0, koniec + 2));
            std::string cialo = wejscie_.substr(2, koniec - 2);
            wejscie_.erase(0, koniec + 2);
            if (zaklocenie_ && !cialo.empty()) {
                cialo[0] = static_cast<char>(cialo[0] ^ 0x01);
                zaklocenie_ = false;
            }
            Wykonaj(cialo);
            continue;
        }
        // CAN drops a frame being received (none is, between frames); BEL
        // beeps; anything else between frames is line noise.
        wejscie_.erase(0, 1);
    }
}

void FakeDrukarkaThermal::Przyjmij()
{
    cmd_ = true;
}

void FakeDrukarkaThermal::Odrzuc(int numer)
{
    cmd_ = false;
    ostatniBlad_ = numer;
}

void FakeDrukarkaThermal::Wyslij(const std::string& bajty)
{
    std::string wysylane = bajty;
    if (budzetWysylki_ >= 0) {
        if (static_cast<int>(wysylane.size()) >= budzetWysylki_) {
            wysylane.resize(static_cast<std::size_t>(budzetWysylki_));
            milczy_ = true;
            zaleglaCzesc_.clear();
        }
        budzetWysylki_ -= static_cast<int>(wysylane.size());
    }
    if (!wysylane.empty())
        linia_.SendAndWait(wysylane);
}

void FakeDrukarkaThermal::OdpowiedzRamka(const std::string& cialo)
{
    const Odpowiedz jak = nastepnaOdpowiedz_;
    nastepnaOdpowiedz_ = Odpowiedz::Poprawna;
    const std::string koniec{ESC, '\\'};
    switch (jak) {
    case Odpowiedz::Poprawna: Wyslij(std::string{ESC, 'P'} + cialo + koniec); break;
    case Odpowiedz::BezPoczatkuRamki: Wyslij(cialo + koniec); break;
    case Odpowiedz::ZlyZnacznik: Wyslij(std::string{ESC, 'P'} + "1#Q" + cialo.substr(3) + koniec); break;
    case Odpowiedz::WDwochCzesciach: {
        const std::string ramka = std::string{ESC, 'P'} + cialo + koniec;
        const std::size_t polowa = ramka.size() / 2;
        Wyslij(ramka.substr(0, polowa));
        zaleglaCzesc_ = ramka.substr(polowa);
        break;
    }
    }
}

std::string FakeDrukarkaThermal::CialoStanu() const
{
    if (!cialoStanu_.empty())
        return cialoStanu_;
    std::string cialo = "1#X" + std::to_string(ostatniBlad_) + ";1;" + (otwarty_ ? "1" : "0") + ";" +
                        (trf_ ? "1" : "0") + ";0;0;26;12;28/";
    for (int k = 0; k < liczbaStawek_; ++k)
        cialo += Kwota(kStawki[k]) + "/";
    cialo += std::to_string(licznikParagonow_) + "/";
    for (int k = 0; k < liczbaStawek_; ++k) {
        double suma = 0;
        for (const auto& p : paragony_)
            if (p.zakonczony)
                for (const auto& poz : p.pozycje)
                    if (poz.stawka == "ABCDEF"[k])
                        suma += Liczba(poz.brutto);
        cialo += Kwota(suma) + "/";
    }
    cialo += "0.00/" + Kwota(gotowka_) + "/ABC12345678";
    return cialo;
}

void FakeDrukarkaThermal::Wykonaj(const std::string& cialo)
{
    std::size_t i = 0;
    while (i < cialo.size() && ((cialo[i] >= '0' && cialo[i] <= '9') || cialo[i] == ';'))
        ++i;
    if (i + 2 > cialo.size()) {
        Odrzuc(0);
        return;
    }
    const std::string parametry = cialo.substr(0, i);
    const std::string kod = cialo.substr(i, 2);
    std::string dane = cialo.substr(i + 2);
    std::vector<int> p;
    if (!parametry.empty())
        for (const auto& czesc : Podziel(parametry, ';'))
            p.push_back(std::atoi(czesc.c_str()));
    const int p0 = p.empty() ? -1 : p[0];

    if (MaBajtyKontrolne(kod)) {
        if (dane.size() < 2 || BajtyKontrolne(cialo.substr(0, cialo.size() - 2)) != dane.substr(dane.size() - 2)) {
            Odrzuc(2);
            return;
        }
        dane.resize(dane.size() - 2);
    }

    // Queries answer with a reply frame and leave the command state alone.
    if (kod == "#n") {
        OdpowiedzRamka("1#E" + std::to_string(ostatniBlad_));
        return;
    }
    if (kod == "#s") {
        OdpowiedzRamka(CialoStanu());
        return;
    }
    if (kod == "#c")
        OdpowiedzRamka("1#C26;12;28;14;5;");

    // The end of a database check reports success with the command bit clear.
    const bool odwrotnie = kod == "#b" && p0 == 2;
    if (auto odmowa = odmowy_.find(kod); odmowa != odmowy_.end()) {
        const int numer = odmowa->second;
        odmowy_.erase(odmowa);
        Odrzuc(numer);
        if (odwrotnie)
            cmd_ = true;
        return;
    }

    if (kod == "$h") {
        if (otwarty_) {
            Odrzuc(4);
            return;
        }
        paragony_.push_back({});
        otwarty_ = true;
        trf_ = false;
        Przyjmij();
    } else if (kod == "$l") {
        if (!otwarty_) {
            Odrzuc(21);
            return;
        }
        const auto linie = Podziel(dane, CR);
        if (linie.size() != 3) {
            Odrzuc(16);
            return;
        }
        const auto kwoty = Podziel(linie[2], '/');
        const std::string stawki = "ABCDEFGZ";
        if (kwoty.size() < 4 || kwoty[0].size() != 1 || stawki.find(kwoty[0][0]) == std::string::npos) {
            Odrzuc(18);
            return;
        }
        PozycjaParagonu poz;
        poz.numer = p0;
        poz.nazwa = linie[0];
        poz.ilosc = linie[1];
        poz.stawka = kwoty[0][0];
        poz.cena = kwoty[1];
        poz.brutto = kwoty[2];
        if (kwoty.size() > 4)
            poz.rabat = kwoty[3];
        paragony_.back().pozycje.push_back(poz);
        Przyjmij();
    } else if (kod == "$e" && p0 == 0) {
        if (otwarty_) {
            paragony_.back().anulowany = true;
            otwarty_ = false;
        }
        Przyjmij();
    } else if (kod == "$e" && p0 == 1) {
        if (!otwarty_) {
            Odrzuc(29);
            return;
        }
        const auto linie = Podziel(dane, CR);
        const auto kwoty = Podziel(linie.back(), '/');
        if (kwoty.size() != 3) {
            Odrzuc(27);
            return;
        }
        double suma = 0;
        for (const auto& poz : paragony_.back().pozycje)
            suma += Liczba(poz.brutto);
        if (std::fabs(suma - Liczba(kwoty[1])) > 0.005) {
            Odrzuc(27);
            return;
        }
        auto& paragon = paragony_.back();
        paragon.numer = ++licznikParagonow_;
        paragon.wplata = kwoty[0];
        paragon.suma = kwoty[1];
        paragon.zakonczony = true;
        gotowka_ += suma;
        otwarty_ = false;
        trf_ = true;
        Przyjmij();
    } else if (kod == "#b") {
        if (p0 == 0) {
            kontrolaBazy_ = true;
            Przyjmij();
        } else if (!kontrolaBazy_) {
            Odrzuc(4);
            if (odwrotnie)
                cmd_ = true;
        } else if (p0 == 1) {
            Przyjmij();
        } else {
            kontrolaBazy_ = false;
            cmd_ = false;
        }
    } else if (kod == "#e" || kod == "#c" || kod == "$c" || kod == "#r" || kod == "#o" || kod == "#t" ||
               kod == "#x" || kod == "$d" || kod == "$p") {
        Przyjmij();
    } else {
        Odrzuc(0);
        return;
    }
    if (!milczPoKodzie_.empty() && kod == milczPoKodzie_ && --milczPoKtorej_ == 0) {
        milczPoKodzie_.clear();
        milczPoStatusie_ = true;
    }
}

} // namespace qel::test
