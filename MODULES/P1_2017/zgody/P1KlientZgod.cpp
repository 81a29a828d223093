/*
 * Builds, signs and reads the SOAP messages of a client for the P1 patient consent and access
 * rights services. The client's constructor hooks two callbacks into klient_: before a send, an
 * envelope is composed from dane_ and the loaded business data, signed and put in place of the
 * outgoing request; after a reply, the text is kept and, for three query operations, its decoded
 * result too. The preparing methods attach certificates and load firma_, zaklad_ and lekarz_; they
 * belong before a call, since the envelope takes its context values from those objects. The free
 * functions do the text work and keep no state between calls.
 */
#include "P1KlientZgod.h"

#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelText.h"
#include "QelXmlBinding.h"
#include "QelXmlText.h"
#include "dXMLSecure.h"

#include <libxml/tree.h>
#include <openssl/crypto.h>

namespace qel::p1 {

// Overwrites the characters before dropping them: clear() alone only resets the length, and a
// plain memset on a dying buffer may be optimised away. Covers size() bytes, so call it while the
// string still has its full length.
void WytrzyjTekst(std::string& s)
{
    if (!s.empty())
        OPENSSL_cleanse(s.data(), s.size());
    s.clear();
}

void PinP1::Ustaw(const std::string& pin)
{
    // The old PIN is wiped first because a reserve that reallocates would free the old buffer with
    // its characters still in it.
    Wyczysc();
    pin_.reserve(pin.size() + 1);
    pin_.assign(pin);
}

void PinP1::Wyczysc() { WytrzyjTekst(pin_); }

// Both parts are needed to identify anything, so one blank part, even one of spaces only, makes
// the whole identifier empty.
bool IdentyfikatorP1::Pusty() const { return Trim(extension).empty() || Trim(root).empty(); }

namespace {

constexpr const char* kSoapEnv = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kKoniec = "\n\r";

std::string E(const std::string& v) { return detail::EscapedText(v); }
std::string A(const std::string& v) { return detail::EscapedAttribute(v); }

// The number of characters of a UTF-8 text.
std::size_t Znaki(const std::string& s)
{
    // Counts each byte except UTF-8 continuation bytes (binary 10xxxxxx). "żaba" is 5 bytes, C5 BC
    // 61 62 61; BC is skipped, which gives 4.
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Collects the envelope line by line. Values and namespaces are escaped here, but element names go
// in as they are, so pass only fixed names, never input.
class Tekst {
public:
    void Linia(const std::string& l) { out_ += l + kKoniec; }
    // The wrapper element is in the namespace ns while its two children are in wspolne, with
    // extension written before root.
    void Id(const std::string& name, const std::string& ns, const IdentyfikatorP1& id, const std::string& wspolne)
    {
        Linia("<" + name + " xmlns=\"" + A(ns) + "\">");
        Linia("<extension xmlns=\"" + A(wspolne) + "\">" + E(id.extension) + "</extension>");
        Linia("<root xmlns=\"" + A(wspolne) + "\">" + E(id.root) + "</root>");
        Linia("</" + name + ">");
    }
    void Wartosc(const std::string& name, const std::string& ns, const std::string& v)
    {
        Linia("<" + name + " xmlns=\"" + A(ns) + "\">" + E(v) + "</" + name + ">");
    }
    std::string& Out() { return out_; }

private:
    std::string out_;
};

} // namespace

// Composes the whole unsigned envelope: the call context in the header, then one body element
// whose content depends on op. Values that are blank still produce their elements. With maskujPin
// the PIN is replaced by asterisks, so such a text is for display and not for sending.
std::string KopertaZgodP1(const PrzestrzenieP1& ns, const std::string& op, const KontekstWywolaniaP1& k,
                          const DaneZadaniaZgod& d, bool maskujPin)
{
    Tekst t;
    t.Linia(std::string("<soapenv:Envelope xmlns:soapenv=\"") + kSoapEnv + "\" xmlns:v20=\"" + A(ns.ws) +
            "\" xmlns:v202=\"" + A(ns.ws) + "\" xmlns:v201=\"" + A(ns.kontekst) + "\">");
    t.Linia("<soapenv:Header>");
    t.Linia("<v201:kontekstWywolania>");
    const std::pair<const char*, std::string> atrybuty[] = {
        {"urn:csioz:p1:kontekst:idPodmiotuOidRoot", k.podmiotRoot},
        {"urn:csioz:p1:kontekst:idPodmiotuOidExt", k.podmiotExt},
        {"urn:csioz:p1:kontekst:idUzytkownikaOidRoot", k.uzytkownikRoot},
        {"urn:csioz:p1:kontekst:idUzytkownikaOidExt", k.uzytkownikExt},
        {"urn:csioz:p1:kontekst:idMiejscaPracyOidRoot", kIdMiejscaPracyRoot},
        {"urn:csioz:p1:kontekst:idMiejscaPracyOidExt", k.miejscePracyExt},
        {"urn:csioz:p1:kontekst:rolaBiznesowa", k.rolaBiznesowa},
    };
    for (const auto& [nazwa, wartosc] : atrybuty) {
        t.Linia(std::string("<v201:atrybut nazwa=\"") + nazwa + "\">");
        t.Linia("<v201:wartosc>" + E(wartosc) + "</v201:wartosc>");
        t.Linia("</v201:atrybut>");
    }
    t.Linia("</v201:kontekstWywolania>");
    t.Linia("</soapenv:Header>");
    t.Linia("<soapenv:Body>");
    const std::string element = ElementZadania(op);
    t.Linia("<" + element + " xmlns=\"" + A(ns.ws) + "\">");
    const std::string& mt = ns.mt;
    const std::string& wsp = ns.wspolne;
    const std::string teraz = DateTimeToIsoUtc("+", ":", d.teraz);
    if (op == kOpInformacje || op == kOpDokumentacja) {
        // The xmlns="" cancels the default namespace set on the enclosing request element. Without
        // it this element would inherit ns.ws; its children then name their own namespace again.
        t.Linia("<zadanie xmlns=\"\">");
        t.Id("identyfikatorPacjenta", mt, d.pacjent, wsp);
        t.Id("identyfikatorOsobyZainteresowanejDostepemDoInformacji", mt, d.adresat, wsp);
        if (op == kOpDokumentacja)
            t.Wartosc("waznoscNaDataCzas", mt, teraz);
        t.Linia("</zadanie>");
    } else if (op == kOpDokumentacjaP1) {
        t.Linia("<zadanie xmlns=\"\">");
        t.Id("identyfikatorPacjenta", mt, d.pacjent, wsp);
        // Without an employee the element is left out altogether, not written empty.
        if (d.zPracownikiem)
            t.Id("identyfikatorPracownika", mt, d.pracownik, wsp);
        t.Id("identyfikatorPodmiotu", mt, d.podmiot, wsp);
        t.Wartosc("waznoscNaDataCzas", mt, teraz);
        t.Linia("</zadanie>");
    } else if (op == kOpZapisZgody) {
        t.Linia("<dokumentZgody xmlns=\"\">");
        // Base64 keeps the markup of the consent document from being read as part of the envelope,
        // so the document travels byte for byte.
        t.Wartosc("tresc", mt, EncodeBase64(d.dokumentZgody));
        t.Linia("</dokumentZgody>");
    } else if (op == kOpOdczytZgody) {
        t.Linia("<numerZgody xmlns=\"\">" + E(d.numerZgody) + "</numerZgody>");
    } else if (op == kOpWyszukiwanieZgody) {
        t.Linia("<kryteriaWyszukiwaniaZgodyNaSwiadczenieMedyczne xmlns=\"\">");
        t.Wartosc("numerZgody", mt, d.numerZgody);
        t.Linia("</kryteriaWyszukiwaniaZgodyNaSwiadczenieMedyczne>");
    } else if (op == kOpKanaly) {
        t.Linia("<daneUslugobiorcy xmlns=\"\">");
        t.Id("identyfikatorUslugobiorcy", mt, d.autoryzujacy, wsp);
        t.Linia("</daneUslugobiorcy>");
    } else if (op == kOpZlozWniosek) {
        t.Linia("<wniosekONadanieUprawnienDoDanychPacjenta xmlns=\"\">");
        t.Id("identyfikatorPacjenta", mt, d.pacjent, wsp);
        t.Id("identyfikatorOsobyAutoryzujacej", mt, d.autoryzujacy, wsp);
        t.Linia("</wniosekONadanieUprawnienDoDanychPacjenta>");
    } else if (op == kOpAutoryzujWniosek) {
        t.Linia("<autoryzacja xmlns=\"\">");
        t.Wartosc("idWniosku", mt, d.idWniosku);
        // The PIN goes straight into the text, never through another copy.
        std::string& out = t.Out();
        out += "<kodAutoryzacji xmlns=\"" + A(mt) + "\">";
        // A null PIN still gives an empty kodAutoryzacji element.
        if (d.pin != nullptr) {
            if (maskujPin)
                out.append(Znaki(d.pin->Tekst()), '*');
            else {
                // The escaped PIN is a further copy of the secret, so it gets a name of its own
                // and can be wiped after use.
                std::string e = E(d.pin->Tekst());
                out += e;
                WytrzyjTekst(e);
            }
        }
        out += std::string("</kodAutoryzacji>") + kKoniec;
        t.Linia("</autoryzacja>");
    } else {
        // A new operation needs a branch above; otherwise it ends here and nothing is sent.
        throw Error("Nieznana operacja usługi P1: " + op);
    }
    t.Linia("</" + element + ">");
    t.Linia("</soapenv:Body>");
    t.Linia("</soapenv:Envelope>");
    // Out() returns a reference, so without the move the text, which may hold the PIN, would be
    // copied once more.
    return std::move(t.Out());
}

// Plain text search, not a parser: returns the raw content, still escaped, of the first unprefixed
// element of that name, or an empty string if there is none. From <wynik xmlns="x">AB</wynik> it
// returns AB. A tag without attributes wins even when one with attributes stands earlier. The
// content ends at the first closing tag, so the element must not contain another of the same name.
std::string TekstElementuP1(const std::string& text, const std::string& name)
{
    std::size_t start = std::string::npos;
    const std::string plain = "<" + name + ">";
    std::size_t p = text.find(plain);
    if (p != std::string::npos) {
        start = p + plain.size();
    } else {
        // The space after the name keeps a longer name with the same beginning from matching.
        const std::string open = "<" + name + " ";
        p = text.find(open);
        if (p != std::string::npos) {
            const std::size_t gt = text.find('>', p);
            // A self-closing tag has no content and no closing tag of its own; taking it as a
            // start would run on to the end tag of a later element.
            if (gt != std::string::npos && text[gt - 1] != '/')
                start = gt + 1;
        }
    }
    if (start == std::string::npos)
        return {};
    const std::size_t end = text.find("</" + name + ">", start);
    if (end == std::string::npos)
        return {};
    return text.substr(start, end - start);
}

// Unpacks two layers: the reply's wynik holds base64, which decodes to an XML text with its own
// wynik and waznoscNaDataCzas. A reply without wynik gives an untouched result, whose empty
// wynikXML tells callers that there was nothing to read; a missing time gives 0.
WynikOdczytuZgodyP1 OdczytajWynikZgodyP1(const std::string& reply)
{
    WynikOdczytuZgodyP1 w;
    std::string b64;
    // Base64 in XML may be broken into lines, so whitespace is removed before decoding.
    for (char c : TekstElementuP1(reply, "wynik"))
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            b64 += c;
    if (b64.empty())
        return w;
    w.wynikXML = DecodeBase64(b64);
    w.wynik = XmlUnescape(TekstElementuP1(w.wynikXML, "wynik"));
    const std::string czas = Trim(TekstElementuP1(w.wynikXML, "waznoscNaDataCzas"));
    w.naCzas = czas.empty() ? 0 : IsoToDateTime(czas, 0);
    return w;
}

namespace {

// Depth-first search in document order through n, its following siblings and all their
// descendants. An empty ns accepts any namespace. Returns null when nothing matches, and accepts a
// null n.
xmlNode* Pierwszy(xmlNode* n, const char* name, const std::string& ns)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        const bool nsOk = ns.empty() || (n->ns && n->ns->href && ns == reinterpret_cast<const char*>(n->ns->href));
        if (xmlStrcmp(n->name, BAD_CAST name) == 0 && nsOk)
            return n;
        if (xmlNode* f = Pierwszy(n->children, name, ns))
            return f;
    }
    return nullptr;
}

} // namespace

// Takes the service's own description from opis inside blad, and falls back to message when the
// reply is empty, cannot be parsed or lacks these elements. An opis that is present but empty
// replaces message with an empty text.
std::string TekstBleduP1(const std::string& reply, const std::string& wyjatki, const std::string& message)
{
    if (reply.empty())
        return message;
    xmlDoc* doc = nullptr;
    try {
        doc = ParseOutsideXml(reply, XmlLoadLimits{});
    } catch (const Error&) {
        return message;
    }
    std::string out = message;
    if (xmlNode* blad = Pierwszy(xmlDocGetRootElement(doc), "blad", ""))
        if (xmlNode* opis = Pierwszy(blad->children, "opis", wyjatki)) {
            // xmlNodeGetContent hands over an allocated copy, which must be released with xmlFree;
            // the document is freed separately below.
            xmlChar* c = xmlNodeGetContent(opis);
            out = c ? reinterpret_cast<const char*>(c) : "";
            xmlFree(c);
        }
    xmlFreeDoc(doc);
    return out;
}

// Success means that major contains SUKCES in any letter case; wynik is then set and blad left
// alone. Otherwise blad is set and wynik left alone, and with wyjatek the same text is also
// thrown.
bool SprawdzWynikP1(const WynikMT& w, std::string& wynik, std::string& blad, bool wyjatek)
{
    if (UpperCase(w.major).find("SUKCES") != std::string::npos) {
        const std::string k = w.komunikat.value_or("");
        wynik = k.empty() ? "SUKCES" : k;
        return true;
    }
    std::string t = w.major;
    // The separator appears only between two non-blank parts. Major "BLAD", minor "X" and message
    // "Y" give "BLAD : X -> Y"; without the minor it is "BLAD -> Y".
    auto dolacz = [&t](const char* sep, const std::string& czesc) {
        if (!Trim(t).empty() && !Trim(czesc).empty())
            t += sep;
        t += czesc;
    };
    dolacz(" : ", w.minor.value_or(""));
    dolacz(" -> ", w.komunikat.value_or(""));
    blad = t;
    if (wyjatek)
        throw Error(t);
    return false;
}

// --- the client's state -------------------------------------------------------------------

KlientZgodP1::KlientZgodP1(Usluga usluga, P1Context context, UstawieniaKlientaZgodP1 ustawienia)
    : usluga_(usluga), context_(std::move(context)), ust_(std::move(ustawienia))
{
    // One of the two service pointers is set, by usluga, and Przestrzenie() relies on that: with
    // zgody_ null it dereferences uprawnienia_.
    if (usluga_ == Usluga::Zgody)
        zgody_ = GetObslugaZgodPacjentaWS(klient_, ust_.uslugi, ust_.sciezki);
    else
        uprawnienia_ = GetObslugaUprawnienDoDokMedWS(klient_, ust_.uslugi, ust_.sciezki);
    // Both callbacks capture this, so they stay tied to this very object and its address.
    klient_.SetBeforeSend([this](const std::string& op, std::string& request) { PrzedWyslaniem(op, request); });
    klient_.SetAfterReceive([this](const std::string& op, const std::string& reply) { PoOdebraniu(op, reply); });
}

KlientZgodP1::~KlientZgodP1()
{
    dane_.pin = nullptr;
}

const PrzestrzenieP1& KlientZgodP1::Przestrzenie() const
{
    return zgody_ ? zgody_->Przestrzenie() : uprawnienia_->Przestrzenie();
}

TDateTime KlientZgodP1::Teraz() const { return ust_.zegar ? ust_.zegar() : Now(); }

void KlientZgodP1::PobierzUstawieniaP1()
{
    if (pobranoUstawienia_)
        return;
    PodlaczCertyfikatyP1(context_, ust_.klucz, ust_.magazyn, ust_.http, klient_, wss_);
    // Set only after the certificates are attached, so a call that threw is tried again next time.
    // Once set, later changes to ust_ have no effect here.
    pobranoUstawienia_ = true;
}

// Loads the business data once. Either all three objects are loaded and accepted, or none is kept
// and the next call starts afresh.
void KlientZgodP1::PrzygotujPodstawoweP1()
{
    if (pobranoPodstawowe_)
        return;
    PobierzUstawieniaP1();
    try {
        firma_ = std::make_unique<TP1_Firma>(context_);
        // Takes the company object as an argument, so firma_ has to exist first; the cleanup below
        // releases them in reverse order.
        zaklad_ = std::make_unique<TP1_zaklad>(context_, *firma_);
        lekarz_ = std::make_unique<TP1_LekarzPiel>(context_);
        lekarz_->PobierzDane(0, "", false);
        std::string bledy;
        // Gathers the errors of all three objects before throwing, so the user sees them together
        // and not one per attempt.
        for (const TP1_DataObject* o : {static_cast<const TP1_DataObject*>(firma_.get()),
                                        static_cast<const TP1_DataObject*>(zaklad_.get()),
                                        static_cast<const TP1_DataObject*>(lekarz_.get())})
            for (const std::string& b : o->Bledy())
                bledy += (bledy.empty() ? "" : "\n\r") + b;
        if (!bledy.empty())
            throw Error(bledy);
        // One telephone number is enough, from either the facility or the practitioner.
        if (Trim(zaklad_->Telefon()).empty() && Trim(lekarz_->Telefon()).empty())
            throw Error(kBrakTelefonu);
    } catch (...) {
        lekarz_.reset();
        zaklad_.reset();
        firma_.reset();
        throw;
    }
    pobranoPodstawowe_ = true;
}

std::string KlientZgodP1::TekstBledu(const std::string& message) const
{
    return TekstBleduP1(response_, Przestrzenie().wyjatki, message);
}

// Replaces the outgoing request with a signed envelope built from dane_, so dane_ must be filled
// for this operation before the call. Objects not loaded leave their context values empty.
void KlientZgodP1::PrzedWyslaniem(const std::string& operacja, std::string& request)
{
    // A call that fails before its reply must not take its text from an earlier one.
    response_.clear();
    wynikOdczytu_ = {};
    KontekstWywolaniaP1 k;
    if (firma_) {
        k.podmiotRoot = firma_->Id_podmiotu_root();
        k.podmiotExt = firma_->Id_podmiotu_ext();
    }
    if (lekarz_) {
        k.uzytkownikRoot = lekarz_->Id_uzytkownika_root();
        k.uzytkownikExt = lekarz_->Id_uzytkownika_ext();
        k.rolaBiznesowa = lekarz_->Id_rolabiznesowa();
    }
    if (zaklad_)
        k.miejscePracyExt = zaklad_->Id_miejscepracy_ext();
    std::string koperta = KopertaZgodP1(Przestrzenie(), operacja, k, dane_);
    // The last argument names the header element that KopertaZgodP1 writes; the two must change
    // together.
    const bool podpisano = PodpiszWSS(koperta, wss_.cert, wss_.haslo, "kontekstWywolania");
    // The unsigned envelope may carry the PIN in the clear, so it is wiped whether or not the
    // signing succeeded.
    WytrzyjTekst(koperta);
    std::string podpisana = WynikPodpisu();
    // The signer's stored result is fetched and then dropped at once, before the success check, so
    // it does not linger on the failure path either.
    ZapomnijWynikPodpisu();
    if (!podpisano) {
        WytrzyjTekst(podpisana);
        throw Error(kBladPodpisuWss + BladPodpisu());
    }
    if (Zrzuty().Wlaczone()) {
        try {
            if (operacja == kOpAutoryzujWniosek && dane_.pin != nullptr && !dane_.pin->Pusty()) {
                // The dump shows the signed text with the PIN's characters as asterisks.
                const std::string otwarcie = "<kodAutoryzacji xmlns=\"" + detail::EscapedAttribute(Przestrzenie().mt) + "\">";
                // Masking is done on a copy, because changing the signed text itself would alter
                // what is sent. The opening tag searched for has to match, character for
                // character, the one KopertaZgodP1 writes.
                std::string zrzut = podpisana;
                const std::size_t p = zrzut.find(otwarcie);
                if (p != std::string::npos) {
                    const std::size_t s = p + otwarcie.size();
                    const std::size_t e = zrzut.find("</kodAutoryzacji>", s);
                    if (e != std::string::npos)
                        zrzut.replace(s, e - s, std::string(Znaki(zrzut.substr(s, e - s)), '*'));
                }
                Zrzuty().Zapisz(operacja + "Request.xml", zrzut);
                WytrzyjTekst(zrzut);
            } else {
                Zrzuty().Zapisz(operacja + "Request.xml", podpisana);
            }
            if (operacja == kOpZapisZgody)
                Zrzuty().Zapisz(operacja + "_DokZgody.xml", dane_.dokumentZgody);
        } catch (...) {
            WytrzyjTekst(podpisana);
            throw;
        }
    }
    // The earlier content is overwritten before the signed text takes its place.
    WytrzyjTekst(request);
    request = std::move(podpisana);
}

// Keeps the reply for TekstBledu and decodes the result for the three access queries; for other
// operations the stored result is reset, so it never belongs to an earlier call.
void KlientZgodP1::PoOdebraniu(const std::string& operacja, const std::string& reply)
{
    response_ = reply;
    wynikOdczytu_ = {};
    if (operacja == kOpInformacje || operacja == kOpDokumentacja || operacja == kOpDokumentacjaP1)
        wynikOdczytu_ = OdczytajWynikZgodyP1(reply);
    Zrzuty().Zapisz(operacja + "Response.xml", reply);
    if (!wynikOdczytu_.wynikXML.empty())
        Zrzuty().Zapisz(operacja + "_wynik.xml", wynikOdczytu_.wynikXML);
}

} // namespace qel::p1
