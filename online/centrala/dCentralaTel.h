#pragma once
// One desk workstation's link to the clinic's telephone exchange, known by
// its extension: login and logout, dialing, the poll of the extension's call
// events, the patients whose phones hold the calling number, and the notes
// of calls (KONTAKTY). The exchange is reached either directly (provider
// "Slican": a line protocol over TCP) or through the call-centre service
// that shares the database (the calls in POLACZENIA, the events in
// KOM_Z_CENTRALI, the workstation's commands in KOM_DO_CENTRALI; "PanaPRO"
// dials over an HTTP form post). Headless: the TCP line is handed in.
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelHttpClient.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelSecret.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;
class TQelSqlProvider;

inline constexpr const char* kCCBrakOpisu = "Brak opisu call center w parametrach systemu";
inline constexpr const char* kCCBrakWewnetrznego = "Brak danych o numerze wewnętrznym";
inline constexpr const char* kCCBrakSerwera = "Brak połączenia z serwerem";
inline constexpr const char* kCCBrakPortu = "Brak numeru portu w adresie url";
inline constexpr const char* kCCPodniesSluchawke = "Proszę podnieść sluchawkę";
inline constexpr const char* kCCTrwaPolaczenie = "Trwa połączenie";
inline constexpr const char* kCCBlednyNumer = "Błędny numer telefonu";
inline constexpr const char* kCCBrakDanychPolaczenia = "Brak danych połączenia";
inline constexpr const char* kCCKontaktIstnieje = "Opis kontaktu już został utworzony";

// The line to the exchange of the telnet provider: one text line out, the
// received text in; the program's is a QTcpSocket on the event loop.
class LiniaCentrali {
public:
    virtual ~LiniaCentrali() = default;
    // Connects to the address, waiting a bounded time; true when connected.
    virtual bool Polacz(const std::string& host, int port) = 0;
    virtual bool Polaczona() const = 0;
    // The line as given, CR LF added.
    virtual void Wyslij(const std::string& linia) = 0;
    virtual void Rozlacz() = 0;
    // Each whole line received (without its CR LF) and the end of the
    // connection from the other side.
    std::function<void(const std::string&)> OnLinia;
    std::function<void()> OnRozlaczenie;
};

// The settings of the section CallCenter of the system variables and of
// system.ini [PROGRAM]; the passwords as stored (protected, or in clear from
// before), revealed only when sent.
struct UstawieniaCentrali {
    std::string Dostawca;
    std::string Url;
    std::string HasloZapisane;
    std::string BALogin;
    std::string BAHasloZapisane;
    std::vector<std::string> Telefony;
    std::string Grupa;
    std::string NrWewnetrzny;
};
UstawieniaCentrali CzytajUstawieniaCentrali(const TQelParamList& zmienne, const TQelParamList& ini);

// The extension as the exchange's login takes it: padded with "_" to four
// characters, or its first four.
std::string NumerWewnetrznyCentrali(const std::string& numer);

// Host and port of "host:port", split at the last colon; the port 0 when
// what follows it is not a number (or there is no colon).
struct AdresCentrali {
    std::string Host;
    int Port = 0;
    bool operator==(const AdresCentrali&) const = default;
};
AdresCentrali PodzielAdresCentrali(const std::string& url);

// "m:ss" of a length in seconds, and the minutes rounded half away from zero
// to two decimals.
std::string DlugoscRozmowy(std::int64_t sekundy);
double MinutyRozmowy(std::int64_t sekundy);

// What the link needs of the program.
struct SrodowiskoCentrali {
    std::function<void(const std::string&)> Log;
    // The installation's key of the protected settings (asked only when one
    // is to be revealed).
    std::function<SecretKey()> Klucz;
    std::function<std::int64_t()> Uzytkownik;
    // The workstation's clock (the time of a command).
    std::function<TDateTime()> CzasStacji;
    // The line of the telnet provider; null: none can be made.
    std::function<std::unique_ptr<LiniaCentrali>()> NowaLinia;
    // The dial post; null: libcurl with the options below.
    std::shared_ptr<HttpTransport> Http;
    HttpOptions OpcjeHttp;
    // Bounds of the answer of the dial service: its body is cut there.
    std::size_t MaksOdpowiedzi = 64u << 10;
};

class TdmCentralaTel {
public:
    TdmCentralaTel(TdmSystem& system, UstawieniaCentrali ustawienia, SrodowiskoCentrali srodowisko);
    // Logs out first.
    ~TdmCentralaTel();
    TdmCentralaTel(const TdmCentralaTel&) = delete;
    TdmCentralaTel& operator=(const TdmCentralaTel&) = delete;

    // The call notes and the callers.
    TQelClientDataSet Kontakty;
    // The program's display date format (the grouping text of the notes by day).
    std::string FormatDaty = "dd-mm-yyyy";
    TQelClientDataSet TelefonPacjenci;

    // --- the exchange link
    void Loguj();
    void Wyloguj();
    void Zadzwon(const std::string& ANumer);
    void Odpytaj();
    void ZamknijPolaczenie(bool AWszystko);
    void ZapiszKomende(const std::string& AKomenda, const std::string& ATelefon);

    bool Zalogowany() const { return FZalogowany; }
    const std::string& Dostawca() const { return ustawienia_.Dostawca; }
    const std::string& Url() const { return ustawienia_.Url; }
    const std::string& Grupa() const { return FGrupa; }
    void SetGrupa(const std::string& v) { FGrupa = v; }
    const std::string& Nr_wewn() const { return FNr_wewn; }
    void SetNr_wewn(const std::string& v) { FNr_wewn = v; }
    const std::vector<std::string>& Telefony() const { return ustawienia_.Telefony; }
    const std::string& NrWewnetrznyStacji() const { return ustawienia_.NrWewnetrzny; }
    bool Polaczenie() const { return FPolaczenie; }
    std::int64_t KluczPolaczenia() const { return FKluczPolaczenia; }
    std::int64_t OstatniePolaczenie() const { return FOstatniePolaczenie; }
    bool Rozmowa() const { return FRozmowa; }
    bool Zawieszona() const { return FZawieszona; }
    const std::string& Numer() const { return FNumer; }
    const std::string& Kierunek() const { return FKierunek; }
    const std::string& Status() const { return FStatus; }
    bool JestPacjent() const { return FJestPacjent; }
    bool Odpytywanie() const { return FOdpytywanie; }
    bool GotowoscDzwonienia() const { return FGotowoscDzwonienia; }
    // The last error the exchange answered (telnet provider), for the
    // panel's status line; empty when none.
    const std::string& BladCentrali() const { return FBlad; }
    // The message the settings gave at creation (a missing port); empty
    // when none.
    const std::string& BladUstawien() const { return bladUstawien_; }

    // --- callers and call notes
    bool WyszukajPacjentow(const std::string& ATelefon);
    bool WyszukajPacjenta(std::int64_t APacjent);
    void DoKontaktow(const std::string& ARodzaj, std::int64_t APacjent, std::int64_t AKlucz_obcy);
    void KontaktyZapisz();
    void KontaktyAnuluj();
    // Notes for statistics and lists: the named values data_pocz, data_kon,
    // pacjent, grupowanie, rozmowca, grupa, kierunek, numer_wewnetrzny.
    void KontaktyOtworz(TQelOpenDataObject& AOpenDataObject);
    // The notes of one subject (the call history of a patient), by call.
    void KontaktyPodmiotu(const std::string& ATyp, const std::string& ARodzaj, const std::string& ATypDotyczy,
                          std::int64_t ADotyczy);
    // The notes of the last call.
    void KontaktyPolaczenia(std::int64_t APolaczenie);

private:
    void Wyslij(const std::string& komenda, const std::string& argumenty, const std::string& doLogu);
    void Odebrano(const std::string& linia);
    void Rozlaczono();
    void OtworzPolaczenie(const std::string& status, std::int64_t polaczenie, bool& nowe);
    void DaneNowego();
    std::string Haslo() const;
    std::string Ujawnij(const std::string& zapisane) const;
    void Loguj(const std::string& tekst) const;
    TDateTime CzasSerwera();
    void Przygotuj(TQelClientDataSet& ds, const char* nazwa, const char* tabela, TQelSqlProvider* provider);
    void PolaKontaktow();
    void OtworzKontakty(const std::string& warunki, const std::vector<Variant>& parametry, int grupowanie);

    TdmSystem& system_;
    UstawieniaCentrali ustawienia_;
    SrodowiskoCentrali srodowisko_;
    TQelSqlProvider* providers_[4] = {};
    TQelClientDataSet query_;
    TQelClientDataSet komendy_;
    ModuleWork work_;
    std::unique_ptr<LiniaCentrali> linia_;
    AdresCentrali adres_;
    std::string bladUstawien_;
    bool ostrzezenieHttp_ = false;
    int grupowanie_ = -1;

    bool FZalogowany = false;
    std::string FGrupa;
    std::string FNr_wewn;
    bool FPolaczenie = false;
    std::int64_t FKluczPolaczenia = 0;
    std::int64_t FOstatniePolaczenie = 0;
    bool FRozmowa = false;
    bool FZawieszona = false;
    std::string FNumer;
    std::string FKierunek;
    std::string FStatus;
    bool FJestPacjent = false;
    bool FOdpytywanie = false;
    bool FGotowoscDzwonienia = false;
    std::string FOstatniaKomenda;
    std::string FBlad;
};

} // namespace qel
