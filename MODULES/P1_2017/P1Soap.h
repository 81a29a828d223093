#pragma once
// The SOAP machinery shared by the P1 services (e-prescriptions, e-referrals):
// the namespace sets of each service version, message records with one writer
// and one reader, the common types (call context, result, fault, identifiers,
// task identifier, rule-verification results) and the call itself.
//
// A message record is a record of the shared runtime (QelSoapRecords.h): a
// plain struct with its fields in schema order; an optional field is a
// std::optional (its present flag), a repeated field or a list a std::vector.
// Each record names the namespace of its fields (kNs) and lists its fields in
// Pola(v); the runtime's writer and reader walk that list in the P1 dialect
// (DialektP1):
//   - the children of a request or response element are unqualified, those
//     of every other type are in the namespace of the schema declaring it;
//   - fields stand in the listed order; optional fields only when present;
//   - a repeated field is one element per item, a list a wrapper holding one
//     item element per item; the items are fields of the list's own type and
//     so qualified in its namespace (mt), also where the wrapper is a child
//     of a request or response element and itself unqualified;
//   - simple types: std::string (string), int32_t (int), uint32_t (unsigned
//     int), bool, TDateTime (dateTime), Decimal (decimal), DaneBinarne
//     (base64Binary) and the enumerations, written exactly as listed.
#include "QelDateTime.h"
#include "QelDecimal.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelSoap.h"
#include "QelSoapRecords.h"

#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <memory>
#include <string>
#include <vector>

struct _xmlNode;

namespace qel::p1 {

// --- services, namespaces and settings -------------------------------------------

enum class Usluga { ERecepta, ESkierowanie };

inline constexpr const char* kBazaPrzestrzeniP1 = "http://csioz.gov.pl";
inline constexpr const char* kHostUslugP1 = "https://sus.ezdrowie.gov.pl";
inline constexpr const char* kWsuNamespace =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";

// The namespaces of one service version: operation messages (ws), message
// types (mt), the service's copies of the shared schemas.
struct PrzestrzenieP1 {
    std::string ws, mt, wspolne, kontekst, wyjatki, wsu;
};
// "v20170510" for e-prescriptions, "v20180509" for e-referrals, under the base.
PrzestrzenieP1 PrzestrzenieUslugi(Usluga usluga, const std::string& baza = kBazaPrzestrzeniP1);

// Where the platform is: the host of the default endpoints and the base of
// every namespace. [P1] AdresUslug and [P1] BazaPrzestrzeni of system.ini
// override the defaults (a test platform).
struct UstawieniaUslugP1 {
    std::string Host = kHostUslugP1;
    std::string BazaPrzestrzeni = kBazaPrzestrzeniP1;
};
UstawieniaUslugP1 UstawieniaUslugP1ZIni(const TQelParamList& ini);

// The label of a namespace as the records name it.
enum class Ns { Brak, Ws, Mt, Wspolne, Kontekst, Wyjatki, Wsu };

// The Content-Type and the SOAP action pattern of every P1 client.
inline constexpr const char* kTypTresciP1 = "text/xml; charset=\"utf-8\"";
inline constexpr const char* kWzorAkcjiP1 = "urn:{operation}";

// --- errors -----------------------------------------------------------------------

// A reply the call cannot use (not the operation's response, a required
// element missing, a value not listed, over the size cap, not SOAP):
// "Niepoprawna odpowiedź z P1" + ": " + the reason. Nothing of it is used.
inline constexpr const char* kNiepoprawnaOdpowiedzP1 = "Niepoprawna odpowiedź z P1";
class NiepoprawnaOdpowiedzP1 : public SoapProtocolError {
public:
    explicit NiepoprawnaOdpowiedzP1(const std::string& powod, long status = 0)
        : SoapProtocolError(std::string(kNiepoprawnaOdpowiedzP1) + ": " + powod, status), powod_(powod) {}
    const std::string& Powod() const { return powod_; }

private:
    std::string powod_;
};

// --- simple values ------------------------------------------------------------------

// The bytes of a base64Binary field (an embedded document).
struct DaneBinarne {
    std::string bajty;
    friend bool operator==(const DaneBinarne& a, const DaneBinarne& b) { return a.bajty == b.bajty; }
};

// An enumeration's listed texts, in order, for the service: EnumP1<T>::Teksty(usluga).
template <class T>
struct EnumP1;

// --- common types (wspolne, kontekst, wyjatki) ------------------------------------------

// One call-context attribute (kontekst).
struct AtrybutMT {
    static constexpr Ns kNs = Ns::Kontekst;
    std::optional<std::string> nazwa;   // attribute
    std::vector<std::string> wartosc;   // one or more
    template <class V>
    void Pola(V& v)
    {
        v.Atrybut("nazwa", nazwa);
        v.Pole("wartosc", wartosc);
    }
};

// The call-context header kontekstWywolania.
struct KontekstMT {
    static constexpr Ns kNs = Ns::Kontekst;
    std::optional<std::string> Id;      // wsu:Id attribute
    std::vector<AtrybutMT> atrybut;
    template <class V>
    void Pola(V& v)
    {
        v.Atrybut("Id", Id, Ns::Wsu);
        v.Pole("atrybut", atrybut);
    }
    // Adds an attribute with one value.
    void Dodaj(const std::string& nazwaAtrybutu, const std::string& wartoscAtrybutu);
};

// The result every response ends with.
struct WynikMT {
    static constexpr Ns kNs = Ns::Wspolne;
    std::string major;
    std::optional<std::string> minor;
    std::optional<std::string> komunikat;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("major", major);
        v.Pole("minor", minor);
        v.Pole("komunikat", komunikat);
    }
    // Success: major holds "SUKCES" in any letter case, also inside a longer code.
    bool Sukces() const;
};

// An identifier as an OID root and an extension; extension first.
struct IdentyfikatorOIDMT {
    static constexpr Ns kNs = Ns::Wspolne;
    std::string extension;
    std::string root;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("extension", extension);
        v.Pole("root", root);
    }
};
// The named identifiers add nothing; a derived type keeps its base's fields
// in wspolne also where it belongs to mt (NumerReceptyOIDMT).
struct IdentyfikatorUslugodawcyOIDMT : IdentyfikatorOIDMT {};
struct IdentyfikatorUslugobiorcyOIDMT : IdentyfikatorOIDMT {};
struct IdentyfikatorPracownikaMedycznegoOIDMT : IdentyfikatorOIDMT {};
struct IdentyfikatorDokumentuOIDMT : IdentyfikatorOIDMT {};
struct IdentyfikatorPodmiotuOIDMT : IdentyfikatorOIDMT {};

// A processing task of the platform: idZadania is an attribute.
struct IdentyfikatorZadaniaMT {
    static constexpr Ns kNs = Ns::Wspolne;
    std::string idZadania;
    template <class V>
    void Pola(V& v)
    {
        v.Atrybut("idZadania", idZadania);
    }
};

enum class KodBleduMajorMT {
    bladPodpisuKomunikatu,
    kontoZablokowane,
    niepoprawnyKomunikat,
    bladUwierzytelnienia,
    bladAutoryzacji,
    bladWewnetrzny,
    bladPodpisuKomunikatuWSS,
    bladUwierzytelnieniaWSS,
    przekroczonyCzas,
};
enum class KodBleduMinorMT {
    certyfikatNiewazny,
    brakCertyfikatu,
    bladKontekstu,
    brakUprawnienPodmiotu,
    brakUprawnienPracownikaMedycznego,
    bladZapisu,
    // e-prescription service only
    kontoPodmiotuTymczasowoZablokowane,
    kontoPracownikaMedycznegoTymczasowoZablokowane,
};
template <>
struct EnumP1<KodBleduMajorMT> {
    static std::vector<std::string> Teksty(Usluga usluga);
};
template <>
struct EnumP1<KodBleduMinorMT> {
    static std::vector<std::string> Teksty(Usluga usluga);
};

// The error description of a fault (wyjatki).
struct BladMT {
    static constexpr Ns kNs = Ns::Wyjatki;
    KodBleduMajorMT kodBleduMajor = KodBleduMajorMT::bladWewnetrzny;
    std::optional<KodBleduMinorMT> kodBleduMinor;
    std::optional<std::string> opis;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kodBleduMajor", kodBleduMajor);
        v.Pole("kodBleduMinor", kodBleduMinor);
        v.Pole("opis", opis);
    }
};

// A SOAP fault of a P1 service: the message is the fault string; the blad of
// a bledyOperacji detail travels with it when its codes are listed ones.
class BladOperacjiP1 : public SoapFault {
public:
    BladOperacjiP1(std::string faultcode, std::string faultstring, std::string faultactor,
                   std::optional<BladMT> blad)
        : SoapFault(std::move(faultcode), std::move(faultstring), std::move(faultactor)), blad_(std::move(blad)) {}
    const std::optional<BladMT>& Blad() const { return blad_; }

private:
    std::optional<BladMT> blad_;
};

// The three outcomes of a rule check; their texts differ per service.
enum class KodWynikuWeryfikacjiEnumMT { pozytywny, blad, ostrzezenie };
template <>
struct EnumP1<KodWynikuWeryfikacjiEnumMT> {
    static std::vector<std::string> Teksty(Usluga usluga);
};

// One rule's result (mt of each service).
struct WynikWeryfikacjiRegulyMT {
    static constexpr Ns kNs = Ns::Mt;
    std::string kodRegulyWeryfikacji;
    KodWynikuWeryfikacjiEnumMT wynikWeryfikacji = KodWynikuWeryfikacjiEnumMT::pozytywny;
    std::optional<std::string> opisProblemu;
    std::optional<std::string> miejsceWystapieniaBledu;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("kodRegulyWeryfikacji", kodRegulyWeryfikacji);
        v.Pole("wynikWeryfikacji", wynikWeryfikacji);
        v.Pole("opisProblemu", opisProblemu);
        v.Pole("miejsceWystapieniaBledu", miejsceWystapieniaBledu);
    }
};

// A rule set's result, e-prescription order: the result first, no date.
struct WynikWeryfikacjiZbioruRegulMT {
    static constexpr Ns kNs = Ns::Mt;
    KodWynikuWeryfikacjiEnumMT wynikWeryfikacji = KodWynikuWeryfikacjiEnumMT::pozytywny;
    std::string identyfikatorZbioruRegul;
    std::vector<WynikWeryfikacjiRegulyMT> wynikWeryfikacjiReguly;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("wynikWeryfikacji", wynikWeryfikacji);
        v.Pole("identyfikatorZbioruRegul", identyfikatorZbioruRegul);
        v.Pole("wynikWeryfikacjiReguly", wynikWeryfikacjiReguly);
    }
};

// A rule set's result, e-referral order: the date, the set, then the result.
struct WynikWeryfikacjiZbioruRegulSkierowaniaMT {
    static constexpr Ns kNs = Ns::Mt;
    TDateTime dataWeryfikacji = 0;
    std::string identyfikatorZbioruRegul;
    KodWynikuWeryfikacjiEnumMT wynikWeryfikacji = KodWynikuWeryfikacjiEnumMT::pozytywny;
    std::vector<WynikWeryfikacjiRegulyMT> wynikWeryfikacjiReguly;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("dataWeryfikacji", dataWeryfikacji);
        v.Pole("identyfikatorZbioruRegul", identyfikatorZbioruRegul);
        v.Pole("wynikWeryfikacji", wynikWeryfikacji);
        v.Pole("wynikWeryfikacjiReguly", wynikWeryfikacjiReguly);
    }
};

// The WS-Security utility types; no operation uses them as a field.
struct AttributedDateTime {
    std::string wartosc;
    std::optional<std::string> Id;
};
struct AttributedURI {
    std::string wartosc;
    std::optional<std::string> Id;
};
using Created = AttributedDateTime;
using Expires = AttributedDateTime;

// --- writing and reading ---------------------------------------------------------------

// Prefixes the writer gives the namespaces (declared on the envelope).
std::vector<std::pair<std::string, std::string>> PrefiksyP1(const PrzestrzenieP1& ns);

namespace detail {
std::string Tekst(const std::string& v);
std::string Tekst(int32_t v);
std::string Tekst(uint32_t v);
std::string Tekst(bool v);
std::string Tekst(TDateTime v);
std::string Tekst(const Decimal& v);
std::string Tekst(const DaneBinarne& v);
std::string EscapedText(const std::string& v);
std::string EscapedAttribute(const std::string& v);

std::string TekstWezla(_xmlNode* node);
void Czytaj(const std::string& text, const std::string& gdzie, std::string& v);
void Czytaj(const std::string& text, const std::string& gdzie, int32_t& v);
void Czytaj(const std::string& text, const std::string& gdzie, uint32_t& v);
void Czytaj(const std::string& text, const std::string& gdzie, bool& v);
void Czytaj(const std::string& text, const std::string& gdzie, TDateTime& v);
void Czytaj(const std::string& text, const std::string& gdzie, Decimal& v);
void Czytaj(const std::string& text, const std::string& gdzie, DaneBinarne& v);
std::string NazwaWezla(_xmlNode* node);
[[noreturn]] void BrakElementu(const std::string& gdzie);
[[noreturn]] void NieznanaWartosc(const std::string& gdzie, const std::string& text);
[[noreturn]] void ZaDuzo(const std::string& gdzie);
} // namespace detail

// How the P1 services write and read the records of the shared runtime
// (QelSoapRecords.h): each field in its record's namespace (kNs) under the
// name Pola gives it, prefixed as PrefiksyP1 declares; an empty record as
// <x/>; the enumerations' texts of the service (EnumP1); on reading, elements
// matched by namespace and name, a required element missing or one repeated
// raising NiepoprawnaOdpowiedzP1.
class DialektP1 {
public:
    using Przestrzen = Ns;
    using Kontekst = Ns;
    using Nazwa = soap::NazwaXml<Ns>;
    static constexpr Ns kBezPrzestrzeni = Ns::Brak;
    static constexpr Ns kPozycjeList = Ns::Mt;
    static constexpr bool kPustyKrotko = true;
    static constexpr bool kScisle = true;

    // The writer needs the service only; the reader the namespaces too.
    explicit DialektP1(Usluga usluga, const PrzestrzenieP1* ns = nullptr) : usluga_(usluga), ns_(ns) {}

    template <class R>
    static constexpr Ns KontekstRekordu()
    {
        return R::kNs;
    }
    static Nazwa NazwaPola(Ns ctx, const char* pole) { return {ctx, pole}; }
    static Nazwa NazwaAtrybutu(Ns, const char* pole, Ns ns) { return {ns, pole}; }
    static Nazwa ElementListy(Ns, const char*) { return {Ns::Brak, nullptr}; }
    static void DopiszPrzedrostek(std::string& out, Ns ns);
    const std::string& Uri(Ns ns) const;

    template <class T>
    void DopiszWartosc(std::string& out, const char*, const T& v) const
    {
        if constexpr (std::is_enum_v<T>)
            out += detail::EscapedText(EnumP1<T>::Teksty(usluga_).at(static_cast<std::size_t>(v)));
        else
            out += detail::EscapedText(detail::Tekst(v));
    }
    static void DopiszAtrybut(std::string& out, const std::string& v) { out += detail::EscapedAttribute(v); }

    static bool Nil(_xmlNode*) { return false; }
    template <class T>
    void CzytajWartosc(_xmlNode* node, T& v) const
    {
        if constexpr (std::is_enum_v<T>) {
            const std::string text = detail::TekstWezla(node);
            const auto teksty = EnumP1<T>::Teksty(usluga_);
            for (std::size_t i = 0; i < teksty.size(); ++i)
                if (teksty[i] == text) {
                    v = static_cast<T>(i);
                    return;
                }
            detail::NieznanaWartosc(detail::NazwaWezla(node), text);
        } else {
            detail::Czytaj(detail::TekstWezla(node), detail::NazwaWezla(node), v);
        }
    }
    [[noreturn]] static void Brak(const std::string& nazwa) { detail::BrakElementu(nazwa); }
    [[noreturn]] static void Powtorzony(const std::string& nazwa) { detail::ZaDuzo(nazwa); }

private:
    Usluga usluga_;
    const PrzestrzenieP1* ns_;
};

// The element text of a record (namespaces declared by the envelope, PrefiksyP1).
template <class T>
std::string ZapiszP1(Usluga usluga, Ns ns, const std::string& name, const T& rekord)
{
    std::string out;
    soap::ZapiszElement(DialektP1(usluga), out, DialektP1::Nazwa{ns, name.c_str()}, rekord);
    return out;
}

// Reads a record from the element's children and attributes; a required
// element missing or a value not listed raises NiepoprawnaOdpowiedzP1.
template <class T>
void CzytajP1(Usluga usluga, const PrzestrzenieP1& ns, _xmlNode* node, T& rekord)
{
    soap::CzytajElement(DialektP1(usluga, &ns), node, rekord);
}

// --- the call -------------------------------------------------------------------------

// What a typed operation hands the call.
struct WywolanieP1 {
    Usluga usluga = Usluga::ERecepta;
    PrzestrzenieP1 ns;
    std::string operacja;            // also the tail of the SOAP action
    std::string elementOdpowiedzi;   // the response element's name (in ws)
    std::string naglowek;            // the kontekstWywolania element
    std::string tresc;               // the request element
};

// Posts the request through the client (its hooks, action pattern and
// content type) and returns the reply positioned at the response element,
// which it checks. A fault raises BladOperacjiP1, a reply the call cannot
// use NiepoprawnaOdpowiedzP1, a transport failure SoapTransportError.
struct OdpowiedzP1 {
    SoapReply reply;
    _xmlNode* element = nullptr;
};
OdpowiedzP1 WyslijP1(SoapClient& klient, const WywolanieP1& wywolanie);

// A reply text read as the response element of the operation (what
// WyslijP1 does after the transport; for tests of canned replies).
OdpowiedzP1 OdczytajOdpowiedzP1(const std::string& text, long status, const WywolanieP1& wywolanie);

// Reads a response record from the checked element; a required element
// missing or a value not listed raises NiepoprawnaOdpowiedzP1.
template <class T>
T CzytajOdpowiedzP1(const WywolanieP1& w, const OdpowiedzP1& odpowiedz)
{
    T rekord{};
    CzytajP1(w.usluga, w.ns, odpowiedz.element, rekord);
    return rekord;
}

// What a call of a service's operation hands the transport: the request
// element and the call-context header as text, and the response element the
// reply must hold (the request's name with "Request" replaced).
template <class Req>
WywolanieP1 WywolanieUslugiP1(Usluga usluga, const PrzestrzenieP1& ns, const KontekstMT& kontekst,
                              const char* operacja, const Req& r)
{
    WywolanieP1 w;
    w.usluga = usluga;
    w.ns = ns;
    w.operacja = operacja;
    std::string odpowiedz = Req::kElement;
    odpowiedz.replace(odpowiedz.size() - 7, 7, "Response");
    w.elementOdpowiedzi = odpowiedz;
    w.naglowek = ZapiszP1(usluga, Ns::Kontekst, "kontekstWywolania", kontekst);
    w.tresc = ZapiszP1(usluga, Ns::Ws, Req::kElement, r);
    return w;
}

// One call: sent through the client, its response element read into Resp.
template <class Resp>
std::unique_ptr<Resp> WywolajUslugeP1(SoapClient& klient, const WywolanieP1& w)
{
    const OdpowiedzP1 odpowiedz = WyslijP1(klient, w);
    return std::make_unique<Resp>(CzytajOdpowiedzP1<Resp>(w, odpowiedz));
}

// Sets a client up for a P1 service: the action pattern and the content type.
void UstawKlientaP1(SoapClient& klient);

// The endpoint of a service: the address when given, else the settings' host
// (without a trailing "/") followed by the service's path.
std::string AdresUslugiP1(const std::string& adres, const UstawieniaUslugP1& ustawienia, const std::string& sciezka);

} // namespace qel::p1
