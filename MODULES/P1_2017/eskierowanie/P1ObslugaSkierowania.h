#pragma once
// The P1 e-referral service, version v20180509: its fourteen operation names
// and, for the ten operations the e-referral exchange calls, their request and
// response records with every type they reach. The exchange replaces each
// request text whole with its own signed envelope (the client's before-send
// hook); the responses are read into the records below.
//
// Not used and so without records: weryfikacjaDokumentuSkierowania,
// wyszukanieSkierowanWystawiajacego, odczytDokumentuAnulowaniaSkierowania,
// wyszukanieDokumentowAnulowaniaSkierowan and the types only they reach.
//
// The types live in their own namespace: several share their names with
// types of the e-prescription service that have other fields.
#include "P1Soap.h"

#include <array>
#include <memory>

namespace qel::p1::eskierowanie {

// --- enumerations (mt) -----------------------------------------------------------------

enum class StatusSkierowaniaEnumMT { WYSTAWIONE, U_REALIZATORA, ZREALIZOWANE, ANULOWANE };

} // namespace qel::p1::eskierowanie

namespace qel::p1 {
template <>
struct EnumP1<eskierowanie::StatusSkierowaniaEnumMT> {
    static std::vector<std::string> Teksty(Usluga);
};
} // namespace qel::p1

namespace qel::p1::eskierowanie {

// The rule-set result of this service: the date first.
using WynikWeryfikacjiZbioruRegulMT = WynikWeryfikacjiZbioruRegulSkierowaniaMT;

// --- message types (mt) ------------------------------------------------------------------

struct DokumentSkierowaniaMT {
    static constexpr Ns kNs = Ns::Mt;
    DaneBinarne tresc;   // the signed referral document
    template <class V>
    void Pola(V& v)
    {
        v.Pole("tresc", tresc);
    }
};

struct DokumentAnulowaniaSkierowaniaMT {
    static constexpr Ns kNs = Ns::Mt;
    DaneBinarne tresc;   // the signed cancellation document
    template <class V>
    void Pola(V& v)
    {
        v.Pole("tresc", tresc);
    }
};

struct NumerSkierowaniaMT {
    static constexpr Ns kNs = Ns::Mt;
    IdentyfikatorDokumentuOIDMT numerSkierowania;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("numerSkierowania", numerSkierowania);
    }
};

struct KluczSkierowaniaMT {
    static constexpr Ns kNs = Ns::Mt;
    std::string kluczSkierowania;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kluczSkierowania", kluczSkierowania);
    }
};

struct KodSkierowaniaMT {
    static constexpr Ns kNs = Ns::Mt;
    std::string kodSkierowania;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kodSkierowania", kodSkierowania);
    }
};

struct KluczIKodSkierowaniaMT {
    static constexpr Ns kNs = Ns::Mt;
    KluczSkierowaniaMT kluczSkierowania;
    std::optional<KodSkierowaniaMT> kodSkierowania;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kluczSkierowania", kluczSkierowania);
        v.Pole("kodSkierowania", kodSkierowania);
    }
};

struct TrescKomentarzaMT {
    static constexpr Ns kNs = Ns::Mt;
    std::string trescKomentarza;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("trescKomentarza", trescKomentarza);
    }
};

// A payer's identifier: the type is in mt, its fields stay in wspolne.
struct IdentyfikatorPlatnikaOIDMT : IdentyfikatorOIDMT {};

// The field is spelled "identyfikarPlatnika" by the service.
struct IdentyfikatorPlatnikaMT {
    static constexpr Ns kNs = Ns::Mt;
    IdentyfikatorPlatnikaOIDMT identyfikarPlatnika;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("identyfikarPlatnika", identyfikarPlatnika);
    }
};

struct KanalyKomunikacjiUslugobiorcyMT {
    static constexpr Ns kNs = Ns::Mt;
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

struct WynikZapisuSkierowaniaMT {
    static constexpr Ns kNs = Ns::Mt;
    std::optional<KluczSkierowaniaMT> kluczSkierowania;
    std::optional<KodSkierowaniaMT> kodSkierowania;
    std::optional<KanalyKomunikacjiUslugobiorcyMT> kanalyKomunikacjiUslugobiorcy;
    WynikWeryfikacjiZbioruRegulMT wynikWeryfikacjiZbioruRegul;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kluczSkierowania", kluczSkierowania);
        v.Pole("kodSkierowania", kodSkierowania);
        v.Pole("kanalyKomunikacjiUslugobiorcy", kanalyKomunikacjiUslugobiorcy);
        v.Pole("wynikWeryfikacjiZbioruRegul", wynikWeryfikacjiZbioruRegul);
    }
};

// Either the task to ask about again, or the write's result.
struct PotwierdzenieOperacjiZapisuMT {
    static constexpr Ns kNs = Ns::Mt;
    std::optional<IdentyfikatorZadaniaMT> identyfikatorZadania;
    std::optional<WynikZapisuSkierowaniaMT> wynikZapisuSkierowania;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("identyfikatorZadania", identyfikatorZadania);
        v.Pole("wynikZapisuSkierowania", wynikZapisuSkierowania);
    }
};

struct KomentarzDoSkierowaniaMT {
    static constexpr Ns kNs = Ns::Mt;
    IdentyfikatorPracownikaMedycznegoOIDMT identyfikatorPracownikaPodmiotu;
    TDateTime dataWprowadzeniaDoSystemu = 0;
    TrescKomentarzaMT trescKomentarza;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("identyfikatorPracownikaPodmiotu", identyfikatorPracownikaPodmiotu);
        v.Pole("dataWprowadzeniaDoSystemu", dataWprowadzeniaDoSystemu);
        v.Pole("trescKomentarza", trescKomentarza);
    }
};

struct SkierowanieIWynikWeryfikacjiDoOdczytuMT {
    static constexpr Ns kNs = Ns::Mt;
    DokumentSkierowaniaMT dokumentSkierowania;
    StatusSkierowaniaEnumMT statusSkierowania = StatusSkierowaniaEnumMT::WYSTAWIONE;
    WynikWeryfikacjiZbioruRegulMT wynikWeryfikacjiSkierowania;
    std::vector<KomentarzDoSkierowaniaMT> komentarze;   // list, items komentarze
    template <class V>
    void Pola(V& v)
    {
        v.Pole("dokumentSkierowania", dokumentSkierowania);
        v.Pole("statusSkierowania", statusSkierowania);
        v.Pole("wynikWeryfikacjiSkierowania", wynikWeryfikacjiSkierowania);
        v.Lista("komentarze", "komentarze", komentarze, false);
    }
};

struct SkierowanieIWynikWeryfikacjiDoRealizacjiMT {
    static constexpr Ns kNs = Ns::Mt;
    DokumentSkierowaniaMT dokumentSkierowania;
    StatusSkierowaniaEnumMT statusSkierowania = StatusSkierowaniaEnumMT::WYSTAWIONE;
    WynikWeryfikacjiZbioruRegulMT wynikWeryfikacjiSkierowania;
    std::vector<KomentarzDoSkierowaniaMT> komentarze;   // list, items komentarze
    KluczSkierowaniaMT kluczSkierowania;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("dokumentSkierowania", dokumentSkierowania);
        v.Pole("statusSkierowania", statusSkierowania);
        v.Pole("wynikWeryfikacjiSkierowania", wynikWeryfikacjiSkierowania);
        v.Lista("komentarze", "komentarze", komentarze, false);
        v.Pole("kluczSkierowania", kluczSkierowania);
    }
};

// --- requests and responses (ws; their fields unqualified) ---------------------------------

struct ZapisDokumentuSkierowaniaRequest {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "ZapisDokumentuSkierowaniaRequest";
    std::optional<DokumentSkierowaniaMT> dokumentSkierowania;
    std::optional<IdentyfikatorZadaniaMT> identyfikatorZadania;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("dokumentSkierowania", dokumentSkierowania);
        v.Pole("identyfikatorZadania", identyfikatorZadania);
    }
};
struct ZapisDokumentuSkierowaniaResponse {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "ZapisDokumentuSkierowaniaResponse";
    std::optional<PotwierdzenieOperacjiZapisuMT> potwierdzenieOperacjiZapisu;
    WynikMT wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("potwierdzenieOperacjiZapisu", potwierdzenieOperacjiZapisu);
        v.Pole("wynik", wynik);
    }
};

struct OdczytDanychDostepowychSkierowaniaRequest {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "OdczytDanychDostepowychSkierowaniaRequest";
    NumerSkierowaniaMT numerSkierowania;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("numerSkierowania", numerSkierowania);
    }
};
struct OdczytDanychDostepowychSkierowaniaResponse {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "OdczytDanychDostepowychSkierowaniaResponse";
    std::optional<KluczIKodSkierowaniaMT> daneDostepoweSkierowania;
    WynikMT wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("daneDostepoweSkierowania", daneDostepoweSkierowania);
        v.Pole("wynik", wynik);
    }
};

struct OdczytDokumentuSkierowaniaRequest {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "OdczytDokumentuSkierowaniaRequest";
    NumerSkierowaniaMT numerSkierowania;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("numerSkierowania", numerSkierowania);
    }
};
struct OdczytDokumentuSkierowaniaResponse {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "OdczytDokumentuSkierowaniaResponse";
    std::optional<SkierowanieIWynikWeryfikacjiDoOdczytuMT> skierowanieIWynikWeryfikacjiDoOdczytu;
    WynikMT wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("skierowanieIWynikWeryfikacjiDoOdczytu", skierowanieIWynikWeryfikacjiDoOdczytu);
        v.Pole("wynik", wynik);
    }
};

struct ZapisDokumentuAnulowaniaSkierowaniaRequest {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "ZapisDokumentuAnulowaniaSkierowaniaRequest";
    DokumentAnulowaniaSkierowaniaMT dokumentAnulowaniaSkierowania;
    NumerSkierowaniaMT numerSkierowania;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("dokumentAnulowaniaSkierowania", dokumentAnulowaniaSkierowania);
        v.Pole("numerSkierowania", numerSkierowania);
    }
};
struct ZapisDokumentuAnulowaniaSkierowaniaResponse {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "ZapisDokumentuAnulowaniaSkierowaniaResponse";
    std::optional<WynikWeryfikacjiZbioruRegulMT> wynikWeryfikacjiZbioruRegulDokumentuAnulowania;
    WynikMT wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("wynikWeryfikacjiZbioruRegulDokumentuAnulowania", wynikWeryfikacjiZbioruRegulDokumentuAnulowania);
        v.Pole("wynik", wynik);
    }
};

struct OdczytDokumentuSkierowaniaDoRealizacjiRequest {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "OdczytDokumentuSkierowaniaDoRealizacjiRequest";
    std::optional<KluczSkierowaniaMT> kluczSkierowania;
    std::optional<KodSkierowaniaMT> kodSkierowania;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kluczSkierowania", kluczSkierowania);
        v.Pole("kodSkierowania", kodSkierowania);
    }
};
struct OdczytDokumentuSkierowaniaDoRealizacjiResponse {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "OdczytDokumentuSkierowaniaDoRealizacjiResponse";
    std::optional<SkierowanieIWynikWeryfikacjiDoRealizacjiMT> skierowanieIWynikWeryfikacjiDoRealizacji;
    WynikMT wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("skierowanieIWynikWeryfikacjiDoRealizacji", skierowanieIWynikWeryfikacjiDoRealizacji);
        v.Pole("wynik", wynik);
    }
};

// The five operations whose responses carry only the result.
struct OdpowiedzSamWynik {
    static constexpr Ns kNs = Ns::Brak;
    WynikMT wynik;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("wynik", wynik);
    }
};

struct OdmowaPrzyjeciaDoRealizacjiSkierowaniaRequest {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "OdmowaPrzyjeciaDoRealizacjiSkierowaniaRequest";
    KluczSkierowaniaMT kluczSkierowania;
    TrescKomentarzaMT trescKomentarza;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kluczSkierowania", kluczSkierowania);
        v.Pole("trescKomentarza", trescKomentarza);
    }
};
struct OdmowaPrzyjeciaDoRealizacjiSkierowaniaResponse : OdpowiedzSamWynik {
    static constexpr const char* kElement = "OdmowaPrzyjeciaDoRealizacjiSkierowaniaResponse";
};

struct PrzyjecieDoRealizacjiSkierowaniaRequest {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "PrzyjecieDoRealizacjiSkierowaniaRequest";
    KluczSkierowaniaMT kluczSkierowania;
    std::optional<TrescKomentarzaMT> trescKomentarza;
    bool czyRealizacjaRefundowana = false;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kluczSkierowania", kluczSkierowania);
        v.Pole("trescKomentarza", trescKomentarza);
        v.Pole("czyRealizacjaRefundowana", czyRealizacjaRefundowana);
    }
};
struct PrzyjecieDoRealizacjiSkierowaniaResponse : OdpowiedzSamWynik {
    static constexpr const char* kElement = "PrzyjecieDoRealizacjiSkierowaniaResponse";
};

struct PrzekazanieInformacjiOBrakachDokumentacjiSkierowaniaRequest {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "PrzekazanieInformacjiOBrakachDokumentacjiSkierowaniaRequest";
    NumerSkierowaniaMT numerSkierowania;
    TrescKomentarzaMT trescKomentarza;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("numerSkierowania", numerSkierowania);
        v.Pole("trescKomentarza", trescKomentarza);
    }
};
struct PrzekazanieInformacjiOBrakachDokumentacjiSkierowaniaResponse : OdpowiedzSamWynik {
    static constexpr const char* kElement = "PrzekazanieInformacjiOBrakachDokumentacjiSkierowaniaResponse";
};

struct RezygnacjaZRealizacjiSkierowaniaRequest {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "RezygnacjaZRealizacjiSkierowaniaRequest";
    NumerSkierowaniaMT numerSkierowania;
    TrescKomentarzaMT trescKomentarza;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("numerSkierowania", numerSkierowania);
        v.Pole("trescKomentarza", trescKomentarza);
    }
};
struct RezygnacjaZRealizacjiSkierowaniaResponse : OdpowiedzSamWynik {
    static constexpr const char* kElement = "RezygnacjaZRealizacjiSkierowaniaResponse";
};

struct ZakonczenieRealizacjiSkierowaniaRequest {
    static constexpr Ns kNs = Ns::Brak;
    static constexpr const char* kElement = "ZakonczenieRealizacjiSkierowaniaRequest";
    NumerSkierowaniaMT numerSkierowania;
    std::optional<TrescKomentarzaMT> trescKomentarza;
    std::optional<IdentyfikatorPlatnikaMT> identyfikatorPlatnika;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("numerSkierowania", numerSkierowania);
        v.Pole("trescKomentarza", trescKomentarza);
        v.Pole("identyfikatorPlatnika", identyfikatorPlatnika);
    }
};
struct ZakonczenieRealizacjiSkierowaniaResponse : OdpowiedzSamWynik {
    static constexpr const char* kElement = "ZakonczenieRealizacjiSkierowaniaResponse";
};

// --- the interface ----------------------------------------------------------------------

// The operation names in the interface's order; each is also the tail of its
// SOAP action ("urn:" + name).
inline constexpr std::array<const char*, 14> kOperacjeObslugiSkierowania = {
    "zapisDokumentuAnulowaniaSkierowania",
    "wyszukanieSkierowanWystawiajacego",
    "odczytDokumentuAnulowaniaSkierowania",
    "odczytDanychDostepowychSkierowania",
    "odczytDokumentuSkierowania",
    "odczytDokumentuSkierowaniaDoRealizacji",
    "odmowaPrzyjeciaDoRealizacjiSkierowania",
    "przekazanieInformacjiOBrakachDokumentacjiSkierowania",
    "przyjecieDoRealizacjiSkierowania",
    "rezygnacjaZRealizacjiSkierowania",
    "weryfikacjaDokumentuSkierowania",
    "wyszukanieDokumentowAnulowaniaSkierowan",
    "zakonczenieRealizacjiSkierowania",
    "zapisDokumentuSkierowania",
};

inline constexpr const char* kSciezkaObslugiSkierowania = "/services/ObslugaSkierowaniaWS";

// The names of the seven call-context attributes, in the order written.
inline constexpr std::array<const char*, 7> kAtrybutyKontekstuSkierowania = {
    "urn:csioz:p1:kontekst:idPodmiotuOidRoot",   "urn:csioz:p1:kontekst:idPodmiotuOidExt",
    "urn:csioz:p1:kontekst:idUzytkownikaOidRoot", "urn:csioz:p1:kontekst:idUzytkownikaOidExt",
    "urn:csioz:p1:kontekst:idMiejscaPracyOidRoot", "urn:csioz:p1:kontekst:idMiejscaPracyOidExt",
    "urn:csioz:p1:kontekst:rolaBiznesowa",
};

// The values of the call context, in the order of kAtrybutyKontekstuSkierowania.
struct WartosciKontekstuSkierowania {
    std::string idPodmiotuOidRoot, idPodmiotuOidExt, idUzytkownikaOidRoot, idUzytkownikaOidExt, idMiejscaPracyOidRoot,
        idMiejscaPracyOidExt, rolaBiznesowa;
};
// The header with the seven attributes, one value each.
KontekstMT KontekstSkierowania(const WartosciKontekstuSkierowania& w);

// The e-referral service bound to one SOAP client (the caller's transport,
// with its TLS client certificate, hooks and log). Valid while that client
// lives; serves one call at a time. Each operation writes the call-context
// header Kontekst() and its request, and returns a new response record;
// faults and unusable replies raise (P1Soap.h).
class ObslugaSkierowaniaWS {
public:
    ObslugaSkierowaniaWS(SoapClient& klient, PrzestrzenieP1 ns);

    KontekstMT& Kontekst() { return kontekst_; }
    const PrzestrzenieP1& Przestrzenie() const { return ns_; }
    SoapClient& Klient() { return klient_; }

    std::unique_ptr<ZapisDokumentuAnulowaniaSkierowaniaResponse>
    zapisDokumentuAnulowaniaSkierowania(const ZapisDokumentuAnulowaniaSkierowaniaRequest& r);
    std::unique_ptr<OdczytDanychDostepowychSkierowaniaResponse>
    odczytDanychDostepowychSkierowania(const OdczytDanychDostepowychSkierowaniaRequest& r);
    std::unique_ptr<OdczytDokumentuSkierowaniaResponse> odczytDokumentuSkierowania(const OdczytDokumentuSkierowaniaRequest& r);
    std::unique_ptr<OdczytDokumentuSkierowaniaDoRealizacjiResponse>
    odczytDokumentuSkierowaniaDoRealizacji(const OdczytDokumentuSkierowaniaDoRealizacjiRequest& r);
    std::unique_ptr<OdmowaPrzyjeciaDoRealizacjiSkierowaniaResponse>
    odmowaPrzyjeciaDoRealizacjiSkierowania(const OdmowaPrzyjeciaDoRealizacjiSkierowaniaRequest& r);
    std::unique_ptr<PrzekazanieInformacjiOBrakachDokumentacjiSkierowaniaResponse>
    przekazanieInformacjiOBrakachDokumentacjiSkierowania(const PrzekazanieInformacjiOBrakachDokumentacjiSkierowaniaRequest& r);
    std::unique_ptr<PrzyjecieDoRealizacjiSkierowaniaResponse>
    przyjecieDoRealizacjiSkierowania(const PrzyjecieDoRealizacjiSkierowaniaRequest& r);
    std::unique_ptr<RezygnacjaZRealizacjiSkierowaniaResponse>
    rezygnacjaZRealizacjiSkierowania(const RezygnacjaZRealizacjiSkierowaniaRequest& r);
    std::unique_ptr<ZakonczenieRealizacjiSkierowaniaResponse>
    zakonczenieRealizacjiSkierowania(const ZakonczenieRealizacjiSkierowaniaRequest& r);
    std::unique_ptr<ZapisDokumentuSkierowaniaResponse> zapisDokumentuSkierowania(const ZapisDokumentuSkierowaniaRequest& r);

    // What a call of the operation hands the transport (its request and
    // header as text); for tests and the golden texts.
    template <class Req>
    WywolanieP1 Wywolanie(const char* operacja, const Req& r) const
    {
        return WywolanieUslugiP1(Usluga::ESkierowanie, ns_, kontekst_, operacja, r);
    }

private:
    template <class Resp, class Req>
    std::unique_ptr<Resp> Wywolaj(const char* operacja, const Req& r);

    SoapClient& klient_;
    PrzestrzenieP1 ns_;
    KontekstMT kontekst_;
};

// Binds the service to the caller's client: an empty address is the default
// endpoint (the settings' host and kSciezkaObslugiSkierowania); sets the
// client's address, SOAP action pattern and content type.
std::unique_ptr<ObslugaSkierowaniaWS> GetObslugaSkierowaniaWS(const std::string& adres, SoapClient& transport,
                                                              const UstawieniaUslugP1& ustawienia = {});

} // namespace qel::p1::eskierowanie
