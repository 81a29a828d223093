/*
 * Turns P1 message records into SOAP text and back, and runs the calls to the platform. Values are
 * written through the Tekst overloads and read through the Czytaj overloads, which raise
 * NiepoprawnaOdpowiedzP1 on text they cannot take. DialektP1 ties both to the shared runtime by
 * supplying prefixes, namespace URIs and the enumeration texts of the service. WyslijP1 sends a
 * request and OdczytajOdpowiedzP1 parses a ready text; both end in Sprawdz, which raises a fault
 * as BladOperacjiP1 or returns the one response element. A client must go through UstawKlientaP1
 * before its first call.
 */
#include "P1Soap.h"

#include "QelDates.h"
#include "QelEncoding.h"
#include "QelText.h"
#include "QelXmlText.h"

#include <libxml/tree.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace qel::p1 {

PrzestrzenieP1 PrzestrzenieUslugi(Usluga usluga, const std::string& baza)
{
    std::string b = Trim(baza);
    // A base ending in "/" would otherwise give "//p1/..." in each namespace. Replies are matched
    // by exact comparison with ns.ws, so one extra slash would get good responses refused.
    while (!b.empty() && b.back() == '/')
        b.pop_back();
    PrzestrzenieP1 ns;
    if (usluga == Usluga::ERecepta) {
        ns.ws = b + "/p1/erecepta/ws/v20170510";
        ns.mt = b + "/p1/erecepta/mt/v20170510";
        ns.wspolne = b + "/p1/wspolne/mt/v20170510";
        ns.kontekst = b + "/p1/kontekst/mt/v20170510";
        ns.wyjatki = b + "/p1/wyjatki/mt/v20170510";
    } else {
        ns.ws = b + "/p1/eskierowanie/ws/v20180509";
        ns.mt = b + "/p1/eskierowanie/mt/v20180509";
        ns.wspolne = b + "/p1/wspolne/mt/v20180509";
        ns.kontekst = b + "/p1/kontekst/mt/v20180509";
        ns.wyjatki = b + "/p1/wyjatki/mt/v20180509";
    }
    // This one does not depend on the base or the service, so a changed base leaves it alone.
    ns.wsu = kWsuNamespace;
    return ns;
}

UstawieniaUslugP1 UstawieniaUslugP1ZIni(const TQelParamList& ini)
{
    // Starts from the defaults of the struct; an entry that is blank after trimming leaves its
    // default in place.
    UstawieniaUslugP1 u;
    const std::string host = Trim(ini.ReadAsString("P1", "AdresUslug"));
    const std::string baza = Trim(ini.ReadAsString("P1", "BazaPrzestrzeni"));
    if (!host.empty())
        u.Host = host;
    if (!baza.empty())
        u.BazaPrzestrzeni = baza;
    return u;
}

void KontekstMT::Dodaj(const std::string& nazwaAtrybutu, const std::string& wartoscAtrybutu)
{
    AtrybutMT a;
    a.nazwa = nazwaAtrybutu;
    a.wartosc = {wartoscAtrybutu};
    atrybut.push_back(std::move(a));
}

bool WynikMT::Sukces() const { return UpperCase(major).find("SUKCES") != std::string::npos; }

namespace {

// Puts the service's prefix before each name and keeps the order of nazwy. That order matters:
// callers use a text's position as the numeric value of the enumerator.
std::vector<std::string> Kody(Usluga usluga, const char* recepta, const char* skierowanie,
                              const std::vector<const char*>& nazwy)
{
    std::vector<std::string> out;
    for (const char* n : nazwy)
        out.push_back(std::string(usluga == Usluga::ERecepta ? recepta : skierowanie) + n);
    return out;
}

} // namespace

// The names must stand in the order of KodBleduMajorMT, because DialektP1 writes the text at the
// enumerator's index and reads by casting the matching index back. For example, bladWewnetrzny is
// at index 5 in both; a name inserted in one place only would shift the codes after it.
std::vector<std::string> EnumP1<KodBleduMajorMT>::Teksty(Usluga usluga)
{
    return Kody(usluga, "urn:csioz:p1:erecepta:kodBleduMajor:", "urn:csioz:p1:kodBleduMajor:",
                {"bladPodpisuKomunikatu", "kontoZablokowane", "niepoprawnyKomunikat", "bladUwierzytelnienia",
                 "bladAutoryzacji", "bladWewnetrzny", "bladPodpisuKomunikatuWSS", "bladUwierzytelnieniaWSS",
                 "przekroczonyCzas"});
}

std::vector<std::string> EnumP1<KodBleduMinorMT>::Teksty(Usluga usluga)
{
    std::vector<const char*> nazwy = {"certyfikatNiewazny",    "brakCertyfikatu",
                                      "bladKontekstu",         "brakUprawnienPodmiotu",
                                      "brakUprawnienPracownikaMedycznego", "bladZapisu"};
    // The two extra codes go last, so indexes 0 to 5 mean the same for both services. For
    // e-referrals, reading either text is refused as an unknown value, and writing either
    // enumerator throws std::out_of_range from at().
    if (usluga == Usluga::ERecepta) {
        nazwy.push_back("kontoPodmiotuTymczasowoZablokowane");
        nazwy.push_back("kontoPracownikaMedycznegoTymczasowoZablokowane");
    }
    return Kody(usluga, "urn:csioz:p1:erecepta:kodBleduMinor:", "urn:csioz:p1:kodBleduMinor:", nazwy);
}

std::vector<std::string> EnumP1<KodWynikuWeryfikacjiEnumMT>::Teksty(Usluga usluga)
{
    return Kody(usluga, "urn:csioz:p1:erecepta:kodWynikuWeryfikacji:", "urn:csioz:p1:kodWynikuWeryfikacji:",
                {"pozytywny", "blad", "ostrzezenie"});
}

namespace {

// The prefix of each namespace label, in the order of Ns.
constexpr const char* kPrzedrostki[] = {"", "ws", "mt", "wsp", "k", "w", "wsu"};
// Indexes the table by the numeric value of the label, so a label added to Ns needs its prefix at
// the same position.
const char* Przedrostek(Ns ns) { return kPrzedrostki[static_cast<std::size_t>(ns)]; }

} // namespace

// Uses the same table as DopiszPrzedrostek, so the prefixes declared here are the ones the written
// elements carry. Ns::Brak is left out because it has neither prefix nor URI.
std::vector<std::pair<std::string, std::string>> PrefiksyP1(const PrzestrzenieP1& ns)
{
    return {{Przedrostek(Ns::Ws), ns.ws},          {Przedrostek(Ns::Mt), ns.mt},
            {Przedrostek(Ns::Wspolne), ns.wspolne}, {Przedrostek(Ns::Kontekst), ns.kontekst},
            {Przedrostek(Ns::Wyjatki), ns.wyjatki}, {Przedrostek(Ns::Wsu), ns.wsu}};
}

// --- writing ------------------------------------------------------------------------

namespace detail {

std::string Tekst(const std::string& v) { return v; }
std::string Tekst(int32_t v) { return std::to_string(v); }
std::string Tekst(uint32_t v) { return std::to_string(v); }
// A string literal passed to Tekst would land here, since pointer to bool is preferred over
// building a std::string. Pass text as std::string.
std::string Tekst(bool v) { return v ? "true" : "false"; }
std::string Tekst(TDateTime v) { return DateTimeToIsoUtc("+", ":", v); }
std::string Tekst(const Decimal& v) { return v.ToString(); }
std::string Tekst(const DaneBinarne& v) { return EncodeBase64(v.bajty); }

std::string EscapedText(const std::string& v) { return XmlEscape(XmlCharacterData(v)); }
std::string EscapedAttribute(const std::string& v) { return XmlEscape(XmlCharacterData(v)); }

} // namespace detail

// --- reading ------------------------------------------------------------------------

namespace detail {

namespace {

bool IsElement(xmlNode* n) { return n != nullptr && n->type == XML_ELEMENT_NODE; }

} // namespace

// Looks at direct children only and refuses elements; comments and CDATA sections do not count as
// elements and pass this check.
std::string TekstWezla(_xmlNode* node)
{
    // A simple value holds text only; an element inside it is not one.
    for (xmlNode* n = node->children; n; n = n->next)
        if (IsElement(n))
            throw NiepoprawnaOdpowiedzP1("element " + std::string(reinterpret_cast<const char*>(node->name)) +
                                         " nie jest wartością prostą");
    return SoapText(node);
}

// Text is kept exactly as received, spaces included, while the number, bool and date readers trim
// first. An empty element gives an empty string.
void Czytaj(const std::string& text, const std::string&, std::string& v) { v = text; }

namespace {

long long Calkowita(const std::string& text, const std::string& gdzie, long long min, long long max)
{
    const std::string t = Trim(text);
    // strtoll sets errno on overflow but does not clear it on success, so an ERANGE left by
    // earlier code would make a good number look out of range.
    errno = 0;
    char* end = nullptr;
    const long long v = t.empty() ? 0 : std::strtoll(t.c_str(), &end, 10);
    // The whole text must be used up: "12a" stops at "a" and "1.0" at the point, so both are
    // refused. Empty text is tested first because end is still null then.
    if (t.empty() || end == nullptr || *end != '\0' || errno == ERANGE || v < min || v > max)
        throw NiepoprawnaOdpowiedzP1("niepoprawna liczba w elemencie " + gdzie);
    return v;
}

} // namespace

void Czytaj(const std::string& text, const std::string& gdzie, int32_t& v)
{
    v = static_cast<int32_t>(Calkowita(text, gdzie, INT32_MIN, INT32_MAX));
}

void Czytaj(const std::string& text, const std::string& gdzie, uint32_t& v)
{
    // long long holds the full unsigned range, so the limits are compared before narrowing:
    // 4294967295 passes, while 4294967296 and -1 are refused instead of wrapping round.
    v = static_cast<uint32_t>(Calkowita(text, gdzie, 0, UINT32_MAX));
}

void Czytaj(const std::string& text, const std::string& gdzie, bool& v)
{
    const std::string t = Trim(text);
    // Only these four spellings count, and case matters: "True" is refused.
    if (t == "true" || t == "1")
        v = true;
    else if (t == "false" || t == "0")
        v = false;
    else
        throw NiepoprawnaOdpowiedzP1("niepoprawna wartość logiczna w elemencie " + gdzie);
}

void Czytaj(const std::string& text, const std::string& gdzie, TDateTime& v)
{
    const std::string t = Trim(text);
    // xsd:dateTime: a date, "T" and a time; the reader of ISO texts takes the rest.
    const TDateTime unread = -1e9;
    // "2017-05-10T08:30:00" has 19 characters with "T" at index 10; a date alone is too short and
    // is refused. The length test comes first so that t[10] exists. The fallback value lies far
    // outside real dates, so getting it back means the text was not read.
    v = t.size() >= 19 && t[10] == 'T' ? IsoToDateTime(t, unread) : unread;
    if (v == unread)
        throw NiepoprawnaOdpowiedzP1("niepoprawna data w elemencie " + gdzie);
}

void Czytaj(const std::string& text, const std::string& gdzie, Decimal& v)
{
    std::string t = Trim(text);
    // xsd:decimal allows a leading plus, so "+12.50" is parsed as "12.50".
    if (!t.empty() && t.front() == '+')
        t.erase(0, 1);
    // xsd:decimal knows only the point as separator, so a text with a comma is refused before it
    // reaches the parser.
    if (t.find(',') == std::string::npos)
        if (auto d = Decimal::Parse(t)) {
            v = *d;
            return;
        }
    throw NiepoprawnaOdpowiedzP1("niepoprawna liczba w elemencie " + gdzie);
}

void Czytaj(const std::string& text, const std::string& gdzie, DaneBinarne& v)
{
    // Base64 in XML may be wrapped over lines, so white space is dropped before the alphabet and
    // length are checked. An empty element passes both checks.
    std::string compact;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            compact += c;
    for (char c : compact)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=')
            throw NiepoprawnaOdpowiedzP1("niepoprawne dane Base64 w elemencie " + gdzie);
    // Base64 encodes in groups of four characters, so any other length means the text was cut or
    // damaged.
    if (compact.size() % 4 != 0)
        throw NiepoprawnaOdpowiedzP1("niepoprawne dane Base64 w elemencie " + gdzie);
    v.bajty = DecodeBase64(compact);
}

void BrakElementu(const std::string& gdzie) { throw NiepoprawnaOdpowiedzP1("brak wymaganego elementu " + gdzie); }

// The value itself stays out of the message: a reply's content is never shown.
void NieznanaWartosc(const std::string& gdzie, const std::string&)
{
    throw NiepoprawnaOdpowiedzP1("nieznana wartość w elemencie " + gdzie);
}

void ZaDuzo(const std::string& gdzie) { throw NiepoprawnaOdpowiedzP1("powtórzony element " + gdzie); }

} // namespace detail

std::string detail::NazwaWezla(_xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

// Writes "mt:" for Ns::Mt and nothing for Ns::Brak, which leaves the name unqualified.
void DialektP1::DopiszPrzedrostek(std::string& out, Ns ns)
{
    if (ns == Ns::Brak)
        return;
    out += Przedrostek(ns);
    out += ':';
}

// Returns a reference, so the empty fallback is static and outlives the call. The other results
// point into the caller's PrzestrzenieP1, which must live as long as the dialect. A dialect made
// for writing has no set and gets the empty text.
const std::string& DialektP1::Uri(Ns ns) const
{
    static const std::string brak;
    if (!ns_)
        return brak;
    switch (ns) {
    case Ns::Brak:
        return brak;
    case Ns::Ws:
        return ns_->ws;
    case Ns::Mt:
        return ns_->mt;
    case Ns::Wspolne:
        return ns_->wspolne;
    case Ns::Kontekst:
        return ns_->kontekst;
    case Ns::Wyjatki:
        return ns_->wyjatki;
    case Ns::Wsu:
        return ns_->wsu;
    }
    return brak;
}

// --- the call -------------------------------------------------------------------------

namespace {

// The detail of a fault: bledyOperacji in ws with one unqualified blad.
struct BledyOperacji {
    static constexpr Ns kNs = Ns::Brak;
    BladMT blad;
    template <class V>
    void Pola(V& v)
    {
        v.Pole("blad", blad);
    }
};

// Takes the reply over and tests for a fault first, since a fault also sits in the body and would
// otherwise be reported as a wrong response element.
OdpowiedzP1 Sprawdz(SoapReply reply, const WywolanieP1& w)
{
    if (reply.IsFault()) {
        const SoapFaultParts fault = ReadSoapFault(reply);
        std::optional<BladMT> blad;
        // Both name and namespace must match before the detail is read; any other detail still
        // raises the fault, only without a blad.
        if (fault.detail != nullptr && SoapLocalName(fault.detail) == "bledyOperacji" &&
            SoapNamespace(fault.detail) == w.ns.ws) {
            try {
                BledyOperacji b;
                CzytajP1(w.usluga, w.ns, fault.detail, b);
                // Assigned only after the whole record was read, so a half-filled blad never
                // travels with the fault. A missing kodBleduMajor ends in the handler below too.
                blad = b.blad;
            } catch (const NiepoprawnaOdpowiedzP1&) {
                // Codes not listed: the fault string still tells what failed.
            }
        }
        throw BladOperacjiP1(fault.faultcode, fault.faultstring, fault.faultactor, std::move(blad));
    }
    xmlNode* body = reply.Body();
    xmlNode* element = nullptr;
    int elements = 0;
    // Text nodes between elements are skipped, and a missing body counts as zero elements.
    for (xmlNode* n = body ? body->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE) {
            ++elements;
            element = n;
        }
    // The count is tested first: with zero elements, element is null and must not reach the name
    // functions. The namespace includes the version, so a response of another service version is
    // refused.
    if (elements != 1 || SoapLocalName(element) != w.elementOdpowiedzi || SoapNamespace(element) != w.ns.ws)
        throw NiepoprawnaOdpowiedzP1("treść nie jest odpowiedzią operacji " + w.operacja, reply.Status());
    OdpowiedzP1 out;
    out.reply = std::move(reply);
    // Points into the document the reply was read from, so it may be used only while out.reply is
    // kept.
    out.element = element;
    return out;
}

} // namespace

OdpowiedzP1 OdczytajOdpowiedzP1(const std::string& text, long status, const WywolanieP1& w)
{
    SoapReply reply;
    try {
        reply = ParseSoapReply(text, status);
    } catch (const SoapReplyRefused& e) {
        // Passes on the refusal's own reason, where the next handler gives only a general one.
        throw NiepoprawnaOdpowiedzP1(e.what(), status);
    } catch (const SoapProtocolError&) {
        throw NiepoprawnaOdpowiedzP1("odpowiedź nie jest komunikatem SOAP", status);
    }
    return Sprawdz(std::move(reply), w);
}

OdpowiedzP1 WyslijP1(SoapClient& klient, const WywolanieP1& w)
{
    SoapRequest request;
    request.Operation = w.operacja;
    // The header and body texts carry prefixes without declaring them, so these pairs have to go
    // out with the same request.
    request.Namespaces = PrefiksyP1(w.ns);
    request.HeaderXml = w.naglowek;
    request.BodyXml = w.tresc;
    SoapReply reply;
    try {
        reply = klient.Call(request);
    } catch (const SoapReplyTooLarge&) {
        throw NiepoprawnaOdpowiedzP1("odpowiedź przekracza dopuszczalny rozmiar");
    } catch (const NiepoprawnaOdpowiedzP1&) {
        // NiepoprawnaOdpowiedzP1 is itself a SoapProtocolError. Without this handler, the last one
        // would replace its reason with the general text when the status is 2xx.
        throw;
    } catch (const SoapReplyRefused& e) {
        throw NiepoprawnaOdpowiedzP1(e.what(), e.Status());
    } catch (const SoapProtocolError& e) {
        // An HTTP error page is the transport's failure; a success status
        // with something else than SOAP is a reply that cannot be used.
        if (e.Status() >= 200 && e.Status() < 300)
            throw NiepoprawnaOdpowiedzP1("odpowiedź nie jest komunikatem SOAP", e.Status());
        // A 502 page therefore leaves as a plain SoapProtocolError; a caller that catches only
        // NiepoprawnaOdpowiedzP1 will not see it.
        throw;
    }
    // Stands outside the try block, so what Sprawdz raises reaches the caller unchanged.
    return Sprawdz(std::move(reply), w);
}

void UstawKlientaP1(SoapClient& klient)
{
    // WyslijP1 sets neither of these itself; the pattern's {operation} part stands for the
    // request's operation name.
    klient.SetActionPattern(kWzorAkcjiP1);
    klient.SetContentType(kTypTresciP1);
}

std::string AdresUslugiP1(const std::string& adres, const UstawieniaUslugP1& ustawienia, const std::string& sciezka)
{
    std::string url = Trim(adres);
    // A given address is taken as the complete endpoint: sciezka is not added to it and a trailing
    // "/" stays. Only the host from the settings is joined with sciezka, which must bring its own
    // leading "/".
    if (url.empty()) {
        std::string host = Trim(ustawienia.Host);
        while (!host.empty() && host.back() == '/')
            host.pop_back();
        url = host + sciezka;
    }
    return url;
}

} // namespace qel::p1
