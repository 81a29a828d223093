#pragma once
// The P1 service of primary-care (POZ) e-declarations, version v20190820:
// the port DeklaracjaPozWS with its four operations, their request and reply
// records with every type they reach, the declaration types, the enumerations
// and the simple types. The common types (identifiers, result, paging), the
// call context and the faults are those of the v20180509 family (P1Soap.h)
// except the paging parameters and the sort direction, which only this
// service uses.
//
// The e-declarations exchange fills the request records and the runtime
// writes them; the before-send hook signs the envelope so written.
#include "P1Soap.h"

#include <array>
#include <memory>

namespace qel::p1::edeklaracje {

// --- namespaces and settings ------------------------------------------------------------

// The path of the service on the P1 services host.
inline constexpr const char* kSciezkaDeklaracjaPoz = "/services/ObslugaDeklaracjiPozWS";
inline constexpr const char* kWersjaDeklaracjiPoz = "v20190820";
inline constexpr const char* kWersjaWspolnychDeklaracjiPoz = "v20180509";

// The namespaces of the service: ws and mt of the declaration version, the
// common types, call context and faults of their own version, all on the
// settings' base (the published domain by default).
struct UstawieniaDeklaracjiPoz {
    UstawieniaUslugP1 uslugi;
    std::string wersja = kWersjaDeklaracjiPoz;
    std::string wersjaWspolnych = kWersjaWspolnychDeklaracjiPoz;
};
PrzestrzenieP1 PrzestrzenieDeklaracjiPoz(const UstawieniaDeklaracjiPoz& u = {});

// --- enumerations ---------------------------------------------------------------------------

// mt; the XML texts carry no Polish letters.
enum class StatusDeklaracjiEnumMT { ANULOWANA, WYGASLA, WYCOFANA, WYSTAWIONA, ZAAKCEPTOWANA };
enum class typDeklaracji { LEKARZ, PIELEGNIARKA_PIELEGNIARZ, POLOZNA_POLOZNY };
// wspolne
enum class KierunekSortowaniaEnumMT { ROSNACO, MALEJACO };

} // namespace qel::p1::edeklaracje

namespace qel::p1 {
template <>
struct EnumP1<edeklaracje::StatusDeklaracjiEnumMT> {
    static std::vector<std::string> Teksty(Usluga);
};
template <>
struct EnumP1<edeklaracje::typDeklaracji> {
    static std::vector<std::string> Teksty(Usluga);
};
template <>
struct EnumP1<edeklaracje::KierunekSortowaniaEnumMT> {
    static std::vector<std::string> Teksty(Usluga);
};
} // namespace qel::p1

namespace qel::p1::edeklaracje {

// The fault codes of the family as the service's codes list them
// (urn:csioz:p1:kodBleduMajor:..., urn:csioz:p1:kodBleduMinor:...).
inline constexpr Usluga kKodyDeklaracjiPoz = Usluga::ESkierowanie;

// --- common types of this service (wspolne) ---------------------------------------------------

// An issuing provider as the search results name it.
struct IdentyfikatorPodmiotuMedycznegoOIDMT : IdentyfikatorOIDMT {};

struct ParametryStronicowaniaMT {
    static constexpr Ns kNs = Ns::Wspolne;
    uint32_t rozmiarStrony = 0;
    uint32_t numerStrony = 0;   // from 0
    KierunekSortowaniaEnumMT kierunekSortowania = KierunekSortowaniaEnumMT::ROSNACO;
    std::optional<bool> czyPodacLiczbeRek;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("rozmiarStrony", rozmiarStrony);
        v.Pole("numerStrony", numerStrony);
        v.Pole("kierunekSortowania", kierunekSortowania);
        v.Pole("czyPodacLiczbeRek", czyPodacLiczbeRek);
    }
};

// --- declaration types (mt) -----------------------------------------------------------------------

// The declaration as the platform keeps it.
struct eDekPozMT {
    static constexpr Ns kNs = Ns::Mt;
    std::optional<DaneBinarne> tresc;   // the declaration document
    std::optional<StatusDeklaracjiEnumMT> status;
    std::optional<std::string> TrescKomentarzaAnulowaniaMT;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("tresc", tresc);
        v.Pole("status", status);
        v.Pole("TrescKomentarzaAnulowaniaMT", TrescKomentarzaAnulowaniaMT);
    }
};

// A refusal: the declaration's number and the comment.
struct AnulowanieDeklaracjiMT {
    static constexpr Ns kNs = Ns::Mt;
    std::string numerDeklaracji;
    std::string TrescKomentarzaAnulowaniaMT;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("numerDeklaracji", numerDeklaracji);
        v.Pole("TrescKomentarzaAnulowaniaMT", TrescKomentarzaAnulowaniaMT);
    }
};

// Search criteria; every one optional.
struct KryteriaWyszukiwaniaDeklaracjiMT {
    static constexpr Ns kNs = Ns::Mt;
    std::optional<TDateTime> dataWystawieniaOd;
    std::optional<TDateTime> dataWystawieniaDo;
    std::optional<edeklaracje::typDeklaracji> typDeklaracji;
    std::optional<StatusDeklaracjiEnumMT> statusDeklaracji;
    std::optional<IdentyfikatorUslugobiorcyOIDMT> idUslugobiorcy;
    std::optional<ParametryStronicowaniaMT> parametryStronicowania;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("dataWystawieniaOd", dataWystawieniaOd);
        v.Pole("dataWystawieniaDo", dataWystawieniaDo);
        v.Pole("typDeklaracji", typDeklaracji);
        v.Pole("statusDeklaracji", statusDeklaracji);
        v.Pole("idUslugobiorcy", idUslugobiorcy);
        v.Pole("parametryStronicowania", parametryStronicowania);
    }
};

// One declaration found.
struct WynikWyszukiwaniaDeklaracjiUslugobiorcyMT {
    static constexpr Ns kNs = Ns::Mt;
    std::string numerDeklaracji;
    StatusDeklaracjiEnumMT statusDeklaracji = StatusDeklaracjiEnumMT::WYSTAWIONA;
    TDateTime dataWystawieniaDeklaracji = 0;
    edeklaracje::typDeklaracji typDeklaracji = edeklaracje::typDeklaracji::LEKARZ;
    std::optional<IdentyfikatorPodmiotuMedycznegoOIDMT> identyfikatorPodmiotuWystawcy;
    std::optional<IdentyfikatorPracownikaMedycznegoOIDMT> identyfikatorPracownikaWystawcy;
    std::optional<std::string> podmiotNazwa;
    std::optional<std::string> wystawcaNazwa;
    std::optional<std::string> TrescKomentarzaAnulowaniaMT;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("numerDeklaracji", numerDeklaracji);
        v.Pole("statusDeklaracji", statusDeklaracji);
        v.Pole("dataWystawieniaDeklaracji", dataWystawieniaDeklaracji);
        v.Pole("typDeklaracji", typDeklaracji);
        v.Pole("identyfikatorPodmiotuWystawcy", identyfikatorPodmiotuWystawcy);
        v.Pole("identyfikatorPracownikaWystawcy", identyfikatorPracownikaWystawcy);
        v.Pole("podmiotNazwa", podmiotNazwa);
        v.Pole("wystawcaNazwa", wystawcaNazwa);
        v.Pole("TrescKomentarzaAnulowaniaMT", TrescKomentarzaAnulowaniaMT);
    }
};

// One page of results with its counters. The counter of all matching
// results is spelled "...Seplniajacych..." by the service.
struct WynikiWyszukiwaniaDeklaracjiUslugobiorcyMT {
    static constexpr Ns kNs = Ns::Mt;
    std::vector<WynikWyszukiwaniaDeklaracjiUslugobiorcyMT> wynikWyszukiwaniaDeklaracjiUslugobiorcy;
    std::optional<int32_t> naStronie;
    std::optional<int32_t> liczbaStron;
    std::optional<int32_t> liczbaWszystkichWynikowSeplniajacychKryteriaWyszukiwania;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("wynikWyszukiwaniaDeklaracjiUslugobiorcy", wynikWyszukiwaniaDeklaracjiUslugobiorcy);
        v.Pole("naStronie", naStronie);
        v.Pole("liczbaStron", liczbaStron);
        v.Pole("liczbaWszystkichWynikowSeplniajacychKryteriaWyszukiwania",
               liczbaWszystkichWynikowSeplniajacychKryteriaWyszukiwania);
    }
};

// --- requests and replies (ws; their fields unqualified) ---------------------------------------------

struct RealizacjaDeklaracjiPozRequest {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "RealizacjaDeklaracjiPozRequest";
    std::string NumerDeklaracjiPozUUID;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("NumerDeklaracjiPozUUID", NumerDeklaracjiPozUUID);
    }
};
struct RealizacjaDeklaracjiPozResponse {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "RealizacjaDeklaracjiPozResponse";
    WynikMT Wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("Wynik", Wynik);
    }
};

struct OdmowaRealizacjiDeklaracjiPozRequest {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "OdmowaRealizacjiDeklaracjiPozRequest";
    AnulowanieDeklaracjiMT AnulowanieDeklaracji;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("AnulowanieDeklaracji", AnulowanieDeklaracji);
    }
};
struct OdmowaRealizacjiDeklaracjiPozResponse {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "OdmowaRealizacjiDeklaracjiPozResponse";
    WynikMT Wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("Wynik", Wynik);
    }
};

struct OdczytSzczegolowDeklaracjiPozRequest {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "OdczytSzczegolowDeklaracjiPozRequest";
    std::string NumerDeklaracjiPozUUID;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("NumerDeklaracjiPozUUID", NumerDeklaracjiPozUUID);
    }
};
struct OdczytSzczegolowDeklaracjiPozResponse {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "OdczytSzczegolowDeklaracjiPozResponse";
    std::optional<eDekPozMT> eDekPoz;
    WynikMT Wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("eDekPoz", eDekPoz);
        v.Pole("Wynik", Wynik);
    }
};

struct OdczytDeklaracjiPozRequest {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "OdczytDeklaracjiPozRequest";
    KryteriaWyszukiwaniaDeklaracjiMT KryteriaWyszukiwaniaDeklaracji;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("KryteriaWyszukiwaniaDeklaracji", KryteriaWyszukiwaniaDeklaracji);
    }
};
struct OdczytDeklaracjiPozResponse {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "OdczytDeklaracjiPozResponse";
    std::optional<WynikiWyszukiwaniaDeklaracjiUslugobiorcyMT> WynikiWyszukiwaniaDeklaracjiUslugobiorcy;
    WynikMT Wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("WynikiWyszukiwaniaDeklaracjiUslugobiorcy", WynikiWyszukiwaniaDeklaracjiUslugobiorcy);
        v.Pole("Wynik", Wynik);
    }
};

// The fault detail bledyOperacji is read by the shared call (BladOperacjiP1
// with its BladMT); the record form of the same content.
struct BledyOperacji {
    static constexpr Ns kNs = Ns::Brak;
    BladMT blad;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("blad", blad);
    }
};

// --- the call context ---------------------------------------------------------------------------------

inline constexpr std::array<const char*, 7> kAtrybutyKontekstuDeklaracji = {
    "urn:csioz:p1:kontekst:idPodmiotuOidRoot",    "urn:csioz:p1:kontekst:idPodmiotuOidExt",
    "urn:csioz:p1:kontekst:idUzytkownikaOidRoot", "urn:csioz:p1:kontekst:idUzytkownikaOidExt",
    "urn:csioz:p1:kontekst:idMiejscaPracyOidRoot", "urn:csioz:p1:kontekst:idMiejscaPracyOidExt",
    "urn:csioz:p1:kontekst:rolaBiznesowa",
};
inline constexpr const char* kRolaDeklaracji = "PRACOWNIK_ADMINISTRACYJNY";

// The values of the first six attributes; the role is always
// PRACOWNIK_ADMINISTRACYJNY.
struct WartosciKontekstuDeklaracji {
    std::string idPodmiotuOidRoot, idPodmiotuOidExt, idUzytkownikaOidRoot, idUzytkownikaOidExt, idMiejscaPracyOidRoot,
        idMiejscaPracyOidExt;
};
KontekstMT KontekstDeklaracji(const WartosciKontekstuDeklaracji& w);

// --- the port ---------------------------------------------------------------------------------------------

// The operations in the port's order; the SOAP action of each is "urn:" + its name.
inline constexpr std::array<const char*, 4> kOperacjeDeklaracjiPoz = {
    "realizacjaDeklaracjiPoz", "odmowaRealizacjiDeklaracjiPoz", "odczytSzczegolowDeklaracjiPoz", "odczytDeklaracjiPoz"};

// The service bound to one SOAP client (the caller's transport with its TLS
// client certificate and hooks); valid while the client lives. Each call
// writes the call-context header Kontekst() and the request; a fault raises
// BladOperacjiP1, an unusable reply NiepoprawnaOdpowiedzP1, a transport
// failure SoapTransportError. A reply is not judged: its Wynik is the
// caller's to read.
class DeklaracjaPozWS {
public:
    DeklaracjaPozWS(SoapClient& klient, PrzestrzenieP1 ns);

    KontekstMT& Kontekst() { return kontekst_; }
    const PrzestrzenieP1& Przestrzenie() const { return ns_; }
    SoapClient& Klient() { return klient_; }

    std::unique_ptr<RealizacjaDeklaracjiPozResponse> realizacjaDeklaracjiPoz(const RealizacjaDeklaracjiPozRequest& r);
    std::unique_ptr<OdmowaRealizacjiDeklaracjiPozResponse>
    odmowaRealizacjiDeklaracjiPoz(const OdmowaRealizacjiDeklaracjiPozRequest& r);
    std::unique_ptr<OdczytSzczegolowDeklaracjiPozResponse>
    odczytSzczegolowDeklaracjiPoz(const OdczytSzczegolowDeklaracjiPozRequest& r);
    std::unique_ptr<OdczytDeklaracjiPozResponse> odczytDeklaracjiPoz(const OdczytDeklaracjiPozRequest& r);

    // What a call of the operation hands the transport (its request and
    // header as text).
    template <class Req>
    WywolanieP1 Wywolanie(const char* operacja, const Req& r) const
    {
        return WywolanieUslugiP1(kKodyDeklaracjiPoz, ns_, kontekst_, operacja, r);
    }

private:
    template <class Resp, class Req>
    std::unique_ptr<Resp> Wywolaj(const char* operacja, const Req& r);

    SoapClient& klient_;
    PrzestrzenieP1 ns_;
    KontekstMT kontekst_;
};

// Binds the service to the caller's client: an empty address is the service
// URL on the settings' host (kSciezkaDeklaracjaPoz); sets the client's
// address, SOAP action pattern and content type.
std::unique_ptr<DeklaracjaPozWS> GetDeklaracjaPozWS(const std::string& adres, SoapClient& transport,
                                                    const UstawieniaDeklaracjiPoz& ustawienia = {});

} // namespace qel::p1::edeklaracje
