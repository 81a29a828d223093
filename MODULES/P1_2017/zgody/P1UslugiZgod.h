#pragma once
// The P1 consents service (ObslugaZgodPacjentaWS) and the access-authorisation
// service (ObslugaUprawnienDoDokMedWS): their namespaces and endpoint paths
// (each a setting of [P1] in system.ini, defaults the published ones), the
// reply records of their nine operations, the fault codes of both, and the
// two interfaces. Every request is sent empty: the owning module writes the
// whole envelope in the client's before-send hook.
#include "P1Soap.h"

#include <memory>

namespace qel::p1 {

// Paths after the namespace base and the service host; [P1] keys of the same names.
struct SciezkiZgodP1 {
    std::string ZgodyWs = "/p1/zgody/ws/v20190530";
    std::string ZgodyMt = "/p1/zgody/mt/v20190530";
    std::string ZgodyWspolne = "/p1/wspolne/mt/v20180509";
    std::string ZgodyKontekst = "/p1/kontekst/mt/v20180509";
    std::string ZgodyWyjatki = "/p1/wyjatki/mt/v20190530";
    std::string ZgodyAdres = "/services/ObslugaZgodPacjentaWS";
    std::string UprawnieniaWs = "/p1/uprawnienia/ws/v20180914";
    std::string UprawnieniaMt = "/p1/uprawnienia/mt/v20180914";
    std::string UprawnieniaWspolne = "/p1/wspolne/mt/v20180509";
    std::string UprawnieniaKontekst = "/p1/kontekst/mt/v20180509";
    std::string UprawnieniaWyjatki = "/p1/wyjatki/mt/v20180509";
    std::string UprawnieniaAdres = "/services/ObslugaUprawnienDoDokMedWS";
    std::string ZgodaNaSwiadczenie = "/p1/zgodaNaSwiadczenie/mt/v20190528";
};
SciezkiZgodP1 SciezkiZgodP1ZIni(const TQelParamList& ini);

PrzestrzenieP1 PrzestrzenieZgod(const SciezkiZgodP1& s, const std::string& baza = kBazaPrzestrzeniP1);
PrzestrzenieP1 PrzestrzenieUprawnien(const SciezkiZgodP1& s, const std::string& baza = kBazaPrzestrzeniP1);
// The namespace of the consent document.
std::string PrzestrzenZgodyNaSwiadczenie(const SciezkiZgodP1& s, const std::string& baza = kBazaPrzestrzeniP1);

// --- fault codes -------------------------------------------------------------------------

// On the wire "urn:csioz:p1:kodBleduMajor:" + name.
inline constexpr const char* kKodyBleduMajorZgod[] = {
    "bladPodpisuKomunikatu", "kontoZablokowane",        "niepoprawnyKomunikat",    "bladUwierzytelnienia",
    "bladAutoryzacji",       "bladWewnetrzny",          "bladPodpisuKomunikatuWSS", "bladUwierzytelnieniaWSS",
    "przekroczonyCzas",      "bladWeryfikacjiWniosku",  "bladOdczytu",             "bladWalidacjiParametrow",
    "bladAutoryzacjiWniosku", "bladZapisu"};
// On the wire "urn:csioz:p1:kodBleduMinor:" + name: the consents service...
inline constexpr const char* kKodyBleduMinorZgod[] = {
    "certyfikatNiewazny", "brakCertyfikatu", "bladKontekstu", "brakUprawnienPodmiotu",
    "brakUprawnienPracownikaMedycznego", "obiektJuzIstnieje", "brakDanych"};
// ... and the access-authorisation service.
inline constexpr const char* kKodyBleduMinorUprawnien[] = {
    "certyfikatNiewazny", "brakCertyfikatu", "bladKontekstu", "brakUprawnienPodmiotu",
    "brakUprawnienPracownikaMedycznego", "obiektJuzIstnieje", "bladAutoryzacjiOsobyWskazanejDoAutoryzacjiWniosku",
    "bladAutoryzacjiPracownikaMedycznego", "brakDanych", "niepoprawnyPESEL"};
inline constexpr const char* kPrzedrostekKoduMajor = "urn:csioz:p1:kodBleduMajor:";
inline constexpr const char* kPrzedrostekKoduMinor = "urn:csioz:p1:kodBleduMinor:";

// --- consents: reply records -----------------------------------------------------------------

enum class StatusZgodyNaSwiadczenieMedyczneEnumMT { WYSTAWIONA, PODPISANA, ODEBRANA, WYCOFANA };
template <>
struct EnumP1<StatusZgodyNaSwiadczenieMedyczneEnumMT> {
    static std::vector<std::string> Teksty(Usluga);
};

// The three access-consent reads answer a Base64 result document.
struct OdczytZgodyNaDostepResponse {
    static constexpr Ns kNs = Ns::Brak;
    std::optional<DaneBinarne> wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("wynik", wynik);
    }
};

struct WynikRejestracjiDokumentuZgodyMT {
    static constexpr Ns kNs = Ns::Wspolne;
    std::string numerZgody;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("numerZgody", numerZgody);
    }
};

struct ZapisZgodyNaSwiadczenieMedyczneResponse {
    static constexpr Ns kNs = Ns::Brak;
    WynikRejestracjiDokumentuZgodyMT numerZgody;
    WynikMT wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("numerZgody", numerZgody);
        v.Pole("wynik", wynik);
    }
};

struct WynikSprawdzeniaMT {
    static constexpr Ns kNs = Ns::Mt;
    DaneBinarne wynikSprawdzenia;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("wynikSprawdzenia", wynikSprawdzenia);
    }
};

struct DokumentZgodyMT {
    static constexpr Ns kNs = Ns::Mt;
    DaneBinarne tresc;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("tresc", tresc);
    }
};

struct OdczytZgodyNaSwiadczenieMedyczneResponse {
    static constexpr Ns kNs = Ns::Brak;
    std::optional<WynikSprawdzeniaMT> wynikSprawdzenia;
    std::optional<DokumentZgodyMT> dokumentZgody;
    WynikMT wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("wynikSprawdzenia", wynikSprawdzenia);
        v.Pole("dokumentZgody", dokumentZgody);
        v.Pole("wynik", wynik);
    }
};

struct WynikWyszukiwaniaZgodyNaSwiadczenieMedyczne {
    static constexpr Ns kNs = Ns::Mt;
    std::optional<TDateTime> dataAkceptacji;
    TDateTime dataRejestracji = 0;
    IdentyfikatorUslugobiorcyOIDMT identyfikatorSwiadczeniobiorcy;
    std::string numerZgody;
    StatusZgodyNaSwiadczenieMedyczneEnumMT statusZgody = StatusZgodyNaSwiadczenieMedyczneEnumMT::WYSTAWIONA;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("dataAkceptacji", dataAkceptacji);
        v.Pole("dataRejestracji", dataRejestracji);
        v.Pole("identyfikatorSwiadczeniobiorcy", identyfikatorSwiadczeniobiorcy);
        v.Pole("numerZgody", numerZgody);
        v.Pole("statusZgody", statusZgody);
    }
};

struct WyszukiwanieZgodyNaSwiadczenieMedyczneResponse {
    static constexpr Ns kNs = Ns::Brak;
    std::vector<WynikWyszukiwaniaZgodyNaSwiadczenieMedyczne> wyniki;
    WynikMT wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Lista("wynikiWyszukiwaniaZgodyNaSwiadczenieMedyczne", "wynikWyszukiwaniaZgodyNaSwiadczenieMedyczne", wyniki,
                false);
        v.Pole("wynik", wynik);
    }
};

// --- authorisations: reply records ----------------------------------------------------------------

struct KanalyKomunikacjiUslugobiorcyMT {
    static constexpr Ns kNs = Ns::Wspolne;
    bool czyPowiadomieniaEmail = false;
    bool czyPowiadomieniaSMS = false;
    bool czyKontoIKP = false;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("czyPowiadomieniaEmail", czyPowiadomieniaEmail);
        v.Pole("czyPowiadomieniaSMS", czyPowiadomieniaSMS);
        v.Pole("czyKontoIKP", czyKontoIKP);
    }
};

struct OdczytKanalowKomunikacjiUslugobiorcyResponse {
    static constexpr Ns kNs = Ns::Brak;
    std::optional<KanalyKomunikacjiUslugobiorcyMT> kanalyKomunikacjiUslugobiorcy;
    WynikMT wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kanalyKomunikacjiUslugobiorcy", kanalyKomunikacjiUslugobiorcy);
        v.Pole("wynik", wynik);
    }
};

struct WynikNadanieDostepuDokMedMT {
    static constexpr Ns kNs = Ns::Mt;
    std::string idWniosku;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("idWniosku", idWniosku);
    }
};

struct WniosekONadanieUprawnienResponse {
    static constexpr Ns kNs = Ns::Brak;
    WynikNadanieDostepuDokMedMT wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("wynik", wynik);
    }
};

// --- the operations ----------------------------------------------------------------------------

inline constexpr const char* kOpInformacje = "odczytZgodyNaDostepDoInformacjiOStanieZdrowiaPacjenta";
inline constexpr const char* kOpDokumentacja = "odczytZgodyNaDostepDoDokumentacjiMedycznejPacjenta";
inline constexpr const char* kOpDokumentacjaP1 = "odczytZgodyNaDostepDoDokumentacjiMedycznejPacjentaDlaPracownikaPodmiotu";
inline constexpr const char* kOpZapisZgody = "zapisZgodyNaSwiadczenieMedyczne";
inline constexpr const char* kOpOdczytZgody = "odczytZgodyNaSwiadczenieMedyczne";
inline constexpr const char* kOpWyszukiwanieZgody = "wyszukiwanieZgodyNaSwiadczenieMedyczne";
inline constexpr const char* kOpKanaly = "odczytKanalowKomunikacjiUslugobiorcy";
inline constexpr const char* kOpZlozWniosek = "zlozWniosekONadanieUprawnienDoDanychPacjenta";
inline constexpr const char* kOpAutoryzujWniosek = "autoryzujWniosekONadanieUprawnienDoDanychPacjenta";

// The request element of an operation: its name with a capital first letter
// and "Request" (the response: "Response").
std::string ElementZadania(const std::string& operacja);
std::string ElementOdpowiedzi(const std::string& operacja);

class ObslugaZgodPacjentaWS {
public:
    ObslugaZgodPacjentaWS(SoapClient& klient, PrzestrzenieP1 ns);
    const PrzestrzenieP1& Przestrzenie() const { return ns_; }

    std::unique_ptr<OdczytZgodyNaDostepResponse> odczytZgodyNaDostepDoInformacjiOStanieZdrowiaPacjenta();
    std::unique_ptr<OdczytZgodyNaDostepResponse> odczytZgodyNaDostepDoDokumentacjiMedycznejPacjenta();
    std::unique_ptr<OdczytZgodyNaDostepResponse> odczytZgodyNaDostepDoDokumentacjiMedycznejPacjentaDlaPracownikaPodmiotu();
    std::unique_ptr<ZapisZgodyNaSwiadczenieMedyczneResponse> zapisZgodyNaSwiadczenieMedyczne();
    std::unique_ptr<OdczytZgodyNaSwiadczenieMedyczneResponse> odczytZgodyNaSwiadczenieMedyczne();
    std::unique_ptr<WyszukiwanieZgodyNaSwiadczenieMedyczneResponse> wyszukiwanieZgodyNaSwiadczenieMedyczne();

private:
    SoapClient& klient_;
    PrzestrzenieP1 ns_;
};

class ObslugaUprawnienDoDokMedWS {
public:
    ObslugaUprawnienDoDokMedWS(SoapClient& klient, PrzestrzenieP1 ns);
    const PrzestrzenieP1& Przestrzenie() const { return ns_; }

    std::unique_ptr<OdczytKanalowKomunikacjiUslugobiorcyResponse> odczytKanalowKomunikacjiUslugobiorcy();
    std::unique_ptr<WniosekONadanieUprawnienResponse> zlozWniosekONadanieUprawnienDoDanychPacjenta();
    std::unique_ptr<WniosekONadanieUprawnienResponse> autoryzujWniosekONadanieUprawnienDoDanychPacjenta();

private:
    SoapClient& klient_;
    PrzestrzenieP1 ns_;
};

// Binds the client to the service's endpoint on the host (the action
// pattern and content type of every P1 client).
std::unique_ptr<ObslugaZgodPacjentaWS> GetObslugaZgodPacjentaWS(SoapClient& klient, const UstawieniaUslugP1& u,
                                                                const SciezkiZgodP1& s);
std::unique_ptr<ObslugaUprawnienDoDokMedWS> GetObslugaUprawnienDoDokMedWS(SoapClient& klient,
                                                                          const UstawieniaUslugP1& u,
                                                                          const SciezkiZgodP1& s);

} // namespace qel::p1
