#pragma once
// The e-prescription exchange module: builds the documents of the items of
// a prescription with the parties it loaded, has them signed, wraps them in
// the signed envelope of the operation, talks to the P1 e-prescription
// service and stores its answers with the prescription (the header and item
// rows of TdmRecepty). The prescriptions form only calls it.
//
// No transaction is open while P1 is asked or the signature dialog waits:
// each operation reads what it needs, signs and calls P1, then writes every
// answer in one short transaction of the system module. An operation called
// inside an open write transaction is refused. One workstation at a time
// works with P1 on one prescription (an exclusive resource lock of the
// header while the operation runs).
#include "P1CertyfikatTLS.h"
#include "P1ObslugaRecepty.h"
#include "P1Ustawienia.h"
#include "P1_Recepta.h"
#include "QelHttpClient.h"
#include "QelSecret.h"
#include "QelSoap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class Connection;
class TQelClientDataSet;
class TdmRecepty;
class TdmSystem;

inline constexpr const char* kBrakTelefonuRecepty = "Brak telefonu lekarza i zakładu";
inline constexpr const char* kPodpisPozycji = "Pozycja recepty do podpisu";
inline constexpr const char* kPodpisAnulowania = "Anulowana pozycja recepty do podpisu";
inline constexpr const char* kBrakPodpisu = "Brak/błąd podpisu";
inline constexpr const char* kBladPodpisuWssRecepty = "Błąd podpisu WS-Security : ";
inline constexpr const char* kBrakDanychRecepty = "Brak danych recepty";
inline constexpr const char* kNiezgodneDaneP1 = "Dane z P1 nie są zgodne z receptą";
inline constexpr const char* kBrakIdPacjentaRecepty = "Brak danych identyfikacyjnych pacjenta";
inline constexpr const char* kDaneZablokowane = "Dane zablokowane przez : ";
inline constexpr const char* kNieWysylanoWTransakcji = "Wymiana z P1 nie może działać w otwartej transakcji zapisu";
inline constexpr const char* kNieDaSieWyslac = " -> recepty prawdopodobnie nie da się wysłać";
inline constexpr const char* kPrzekroczonyCzas =
    " -> przekroczony czas na przetworzenie w P1, recepta do ponownego wysłania";
// The root of the establishment register the call context names.
inline constexpr const char* kIdMiejscaPracyRootRecepty = "2.16.840.1.113883.3.4424.2.3.2";

// One row of a search of the patient's prescriptions.
struct WierszWykazuRecept {
    TDateTime DataWyst = 0;
    TDateTime RealOd = 0;   // 0: not given
    TDateTime RealDo = 0;
    std::string Nazwa, Rodzaj, Status, Ilosc, Opakowanie, Odplatnosc;
    std::string Realizacja;   // one line per dispensing
};

// Where the module's calls go, what they are sent with, and the lock.
struct UstawieniaE_recepty : p1::UstawieniaWymianyP1 {
    // The exclusive lock of a prescription while an operation works with P1:
    // the connection, user and connection id of the session; no connection:
    // no lock.
    Connection* blokady = nullptr;
    int uzytkownik = 0;
    int idPolaczenia = 0;
};

class TdmE_recepta {
public:
    // The documents alone, over parties and datasets handed to it.
    explicit TdmE_recepta(const P1Context& context = {});
    // The exchange: reads the certificate settings (raises when they are
    // incomplete) and binds the service.
    TdmE_recepta(TdmSystem& system, UstawieniaE_recepty ustawienia);
    ~TdmE_recepta();
    TdmE_recepta(const TdmE_recepta&) = delete;
    TdmE_recepta& operator=(const TdmE_recepta&) = delete;

    // The parties, loaded (and checked) by the exchange before any document.
    const TP1_Firma* Firma = nullptr;
    const TP1_zaklad* Zaklad = nullptr;
    const TP1_LekarzPiel* Lekarz = nullptr;
    const TP1_Pacjent* Pacjent = nullptr;
    // The prescription module's header and items, standing on the
    // prescription and the item.
    TQelClientDataSet* Naglowek = nullptr;
    TQelClientDataSet* Recepty = nullptr;
    // The day a cancellation is dated (0: today).
    TDateTime Dzis = 0;

    // The trees of the last documents built.
    P1Document Recepta;
    P1Document Anulowanie;

    // The e-prescription document of the current item, finished.
    std::string DokumentPozycji();
    // The document cancelling the current item, finished.
    std::string DokumentAnulowania();

    // --- the exchange: the owner's modules -------------------------------------------
    TdmRecepty* dmRecepty = nullptr;
    PacjentP1 dmPacjenci;

    // --- the five operations ----------------------------------------------------------
    // Sends the current prescription; true when P1 accepted it and its keys
    // were stored.
    bool WyslijRecepte();
    // Recovers the keys of a prescription whose sending ended in an error;
    // true when found and stored.
    bool OdczytDanychPakietu();
    // Reads the statuses of the items (raises a failed result).
    bool OdczytStatusow();
    // Cancels the items that may be cancelled.
    bool AnulowanieRecepty();
    // The patient's prescriptions registered in P1, appended to Wykaz.
    bool WyszukiwanieRecept(TDateTime dataOd, TDateTime DataDo, const std::string& nazwaLeku, int Status, int nrStrony,
                            std::vector<WierszWykazuRecept>& Wykaz, int rozmiarStrony, int& Ilosc);

    const std::string& OstatniBlad() const { return FOstatniBlad; }
    bool Ostrzezenie() const { return FOstrzezenie; }
    bool Blad() const { return FBlad; }
    bool BrakZadania() const { return FBrakZadania; }
    const std::string& Response() const { return FResponse; }
    int IloscPozycjiDoAnulowania() const { return FIloscPozycjiDoAnulowania; }
    int IloscAnulowanych() const { return FIloscAnulowanych; }
    int IloscOstrzezen() const { return FIloscOstrzezen; }
    int IloscBledow() const { return FIloscBledow; }
    TDateTime CertWSSValidDate() const { return FCertWSS.waznosc; }

    // --- the shared machinery (public for the tests of its texts) -----------------------
    // The result check: success when major, upper-cased, holds "SUKCES";
    // otherwise major " : " minor " -> " komunikat marks Blad and
    // OstatniBlad, raised when asked.
    bool SprawdzWynik(const p1::WynikMT& wynik, bool wyjatek);
    static std::string OpisWeryfikacji(const std::string& prefiks, const p1::WynikWeryfikacjiZbioruRegulMT* wynik);
    static std::string OpisWeryfikacjiPakietu(const std::vector<p1::WeryfikowanaReceptaMT>& lista);
    // The envelope of the operation before it is signed (lines ended LF CR).
    std::string KopertaNiepodpisana(const std::string& operacja);
    // The signed envelope of the operation.
    std::string KopertaSOAP(const std::string& operacja);

private:
    struct PozycjaRecepty {
        int lp = 0;
        std::int64_t pozycja = 0;   // the item's POZYCJA
        std::string tresc;          // Base64 of the signed document's UTF-8 bytes
        std::string xml;            // the document as built, for the item's XML column
    };

    void Sprawdz() const;
    void OdczytajCertyfikaty();
    void PobierzDanePodstawowe();
    void ZwolnijPacjenta();
    void PrzygotujPakiet();
    std::string PodpiszPozycje(const std::string& dokument, std::int64_t pozycja);
    std::string PodpiszAnulowanie(const std::string& dokument);
    std::string Podpisz(const std::string& dokument, const char* tytul);
    p1::ZapisPakietuReceptRequest PakietDlaUslugi() const;
    void PrzedWyslaniem(const std::string& operacja, std::string& request);
    void PoOdebraniu(const std::string& operacja, const std::string& reply);

    bool ZapisPakietu(std::string& idZadania);
    bool SzukajPakietuRecepty(const std::string& root, const std::string& extension);
    bool OdczytDanychDostepowych(const std::string& kluczRecepty);
    void AnulujPozycje();

    // The operation's frame: no open write transaction, the header's lock,
    // the parties, the patient freed and the lock let go at the end.
    class Operacja;
    void Zapisz(const std::function<void()>& praca);
    std::string Teraz() const;
    TDateTime Czas() const;
    std::int64_t KluczNaglowka() const;
    void Pozycje(const std::function<void()>& naPozycji);
    bool NaPozycji(std::int64_t pozycja);

    P1Context context_;
    TdmSystem* system_ = nullptr;
    UstawieniaE_recepty ust_;
    std::unique_ptr<SoapClient> klient_;
    std::unique_ptr<p1::ObslugaReceptyWS> FObslugaReceptyWS;
    p1::KluczWssP1 FCertWSS;                     // in clear, wiped with the module

    bool FPobranoPodstawoweDane = false;
    P1Context FKontekstStron;                    // whom the parties were loaded for
    std::unique_ptr<TP1_Firma> FP1_firma;
    std::unique_ptr<TP1_zaklad> FP1_zaklad;
    std::unique_ptr<TP1_LekarzPiel> FP1_LekarzPiel;
    std::unique_ptr<TP1_Pacjent> FP1_Pacjent;

    std::vector<PozycjaRecepty> FRecepta;
    std::string FIdZadania;
    std::string FKluczPakietu, FKodPakietu, FKluczRecepty;
    std::vector<std::pair<std::string, std::string>> FKluczeRecept;   // number, key
    std::string FNrReceptyRoot, FNrReceptyExtension;
    TDateTime FWR_DataOd = 0, FWR_DataDo = 0;
    std::string FWR_nazwaLeku;
    int FWR_Status = -1, FWR_nrStrony = 0, FWR_rozmiarStrony = 0;
    std::string FAnulowanie;                     // Base64 of the signed cancellation
    std::vector<std::int64_t> FAnulowane;        // items P1 cancelled in this run
    bool FBlad = false, FOstrzezenie = false, FBrakZadania = false;
    std::string FBladMinor;
    std::string FOstatniBlad;
    std::string FResponse;
    int FIloscPozycjiDoAnulowania = 0, FIloscAnulowanych = 0, FIloscOstrzezen = 0, FIloscBledow = 0;
};

} // namespace qel
