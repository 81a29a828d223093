/*
 * Asks the REGON company register over SOAP and turns its answer into field values for a firm row.
 * A question runs as one session on a TdmBRI object: Zaloguj stores the session id in FSId,
 * Wywolaj sends it with the question, TrescOdpowiedziRegon unpacks the XML carried as text in the
 * reply, and Wyloguj ends the session. That text then goes to PolaFirmyZDanychRegon or
 * PolaFirmyZPelnegoRaportu, whose name and value pairs UzupelnijFirme writes into the dataset. The
 * session id and last answer are members used without a lock, so one object serves one question at
 * a time.
 */
#include "dBRI.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelSecret.h"
#include "QelText.h"
#include "QelXmlText.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstring>
#include <functional>

namespace qel {

namespace {

constexpr const char* kSoap12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char* kAddressing = "http://www.w3.org/2005/08/addressing";
constexpr const char* kSciezka = "/wsBIR/UslugaBIRzewnPubl.svc";

// Frees the whole tree, so an xmlNode pointer taken from it is valid only while its DocPtr lives.
struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

// Data only: no network, no document type (so no entity of its own), the
// predefined entities and character references decoded by the parser.
DocPtr ParsujDane(const std::string& text)
{
    // xmlReadMemory takes its length as an int, so a longer text is refused before the cast could
    // change the size.
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX))
        return nullptr;
    // NOCDATA merges CDATA sections into plain text nodes. The two quiet flags keep the parser
    // from printing; a malformed text shows only as a null result.
    DocPtr doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA));
    if (doc && (doc->intSubset != nullptr || doc->extSubset != nullptr))
        return nullptr;
    return doc;
}

bool JestElement(xmlNode* n, const char* name)
{
    // Compares the local name only, since libxml2 keeps the prefix in the node's namespace: s:Body
    // and soap:Body both match "Body".
    return n && n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// The first element of that local name in document order below the node.
xmlNode* Znajdz(xmlNode* node, const char* name)
{
    // Depth first: a node is tested before its children, and its children before its next sibling.
    // The start node itself is not tested, and a null start gives null, which lets lookups be
    // chained.
    for (xmlNode* n = node ? node->children : nullptr; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (JestElement(n, name))
            return n;
        if (xmlNode* found = Znajdz(n, name))
            return found;
    }
    return nullptr;
}

std::string TekstWezla(xmlNode* n)
{
    if (!n)
        return {};
    xmlChar* c = xmlNodeGetContent(n);
    std::string out = c ? reinterpret_cast<const char*>(c) : "";
    xmlFree(c);
    return out;
}

std::string ZapiszWezel(xmlDoc* doc, xmlNode* n)
{
    xmlBuffer* buf = xmlBufferCreate();
    xmlNodeDump(buf, doc, n, 0, 0);
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<std::size_t>(xmlBufferLength(buf)));
    xmlBufferFree(buf);
    return out;
}

// The first part of a multipart (MTOM) reply, the reply itself otherwise.
std::string CzescXml(const HttpReply& reply)
{
    const std::string type = LowerCase(reply.ContentType);
    if (type.rfind("multipart/", 0) != 0)
        return reply.Body;
    std::string boundary;
    // The parameter is searched for in the lower-cased copy, and its offset is then used on the
    // original header; the 9 is the length of "boundary=".
    const auto at = type.find("boundary=");
    if (at != std::string::npos) {
        // The boundary as written in the header (its case kept).
        std::string raw = reply.ContentType.substr(at + 9);
        // A quoted value ends at the next quote: "uuid:b1" has its closing quote at 8, so 7
        // characters from position 1 are taken. An unquoted one ends at a semicolon, blank or tab.
        if (!raw.empty() && raw[0] == '"') {
            const auto end = raw.find('"', 1);
            boundary = raw.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        } else {
            boundary = raw.substr(0, raw.find_first_of("; \t"));
        }
    }
    if (boundary.empty())
        return reply.Body;
    const std::string marker = "--" + boundary;
    const auto first = reply.Body.find(marker);
    if (first == std::string::npos)
        return reply.Body;
    const auto headersEnd = reply.Body.find("\r\n\r\n", first);
    if (headersEnd == std::string::npos)
        return {};
    // The line break before the next marker belongs to the marker, so it is left out of the
    // content. With no further marker the rest of the body is taken.
    const auto next = reply.Body.find("\r\n" + marker, headersEnd + 4);
    return reply.Body.substr(headersEnd + 4, next == std::string::npos ? std::string::npos : next - headersEnd - 4);
}

std::string Sciezka(const std::string& url)
{
    const auto scheme = url.find("://");
    const auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? std::string() : url.substr(slash);
}

} // namespace

UstawieniaRegon UstawieniaRegonZIni(const TQelParamList& ini)
{
    UstawieniaRegon u;
    u.Adres = Trim(ini.ReadAsString("REGON", "ADRES", ""));
    const std::string klucz = Trim(ini.ReadAsString("REGON", "KLUCZ", ""));
    if (u.Adres.empty() || klucz.empty())
        throw Error("Brak ustawień usługi REGON (system.ini [REGON] ADRES, KLUCZ)");
    if (LowerCase(u.Adres).rfind("https://", 0) != 0)
        throw Error("Adres usługi REGON musi zaczynać się od https://");
    if (!IsProtectedSecret(klucz))
        throw Error("Klucz usługi REGON nie jest zabezpieczony");
    // The name "REGON.KLUCZ" must be the one the value was protected under; a value protected
    // under another name raises an error.
    u.KluczUzytkownika = RevealSecret(klucz, "REGON.KLUCZ", LoadSecretKey(ini));
    if (std::string v = Trim(ini.ReadAsString("REGON", "PRZESTRZEN", "")); !v.empty())
        u.Przestrzen = v;
    u.AdresTo = Trim(ini.ReadAsString("REGON", "WSA_TO", ""));
    return u;
}

std::function<std::unique_ptr<UslugaRegon>()> FabrykaRegonZIni(const TQelParamList& ini)
{
    return [&ini]() -> std::unique_ptr<UslugaRegon> { return std::make_unique<TdmBRI>(UstawieniaRegonZIni(ini)); };
}

TdmBRI::TdmBRI(UstawieniaRegon ustawienia, std::shared_ptr<HttpTransport> transport)
    : ustawienia_(std::move(ustawienia)), transport_(std::move(transport))
{
    if (!transport_)
        transport_ = std::make_shared<CurlHttpTransport>();
}

// tresc goes into the envelope as it stands, so callers must escape their values. operacja names
// the action, the body element and the expected result element, so the three cannot drift apart.
std::string TdmBRI::Wywolaj(const std::string& operacja, const std::string& tresc, bool zDataContract)
{
    const std::string action = ustawienia_.Przestrzen + "/IUslugaBIRzewnPubl/" + operacja;
    const std::string to =
        "<wsa:To>" + XmlEscape(ustawienia_.AdresTo.empty() ? ustawienia_.Adres : ustawienia_.AdresTo) + "</wsa:To>";
    const std::string act = "<wsa:Action>" + XmlEscape(action) + "</wsa:Action>";
    // Each line ends with a lone CR, as the service's own clients write it.
    std::string env;
    env += std::string("<soap:Envelope xmlns:soap=\"") + kSoap12 + "\" xmlns:ns=\"" + XmlEscape(ustawienia_.Przestrzen) +
           "\"" +
           (zDataContract ? " xmlns:dat=\"" + XmlEscape(ustawienia_.Przestrzen + "/DataContract") + "\"" : std::string()) +
           ">\r";
    env += std::string("<soap:Header xmlns:wsa=\"") + kAddressing + "\">\r";
    env += (operacja == "Zaloguj" ? act + "\r" + to : to + "\r" + act) + "\r";
    env += "</soap:Header>\r";
    env += "<soap:Body>\r";
    env += "<ns:" + operacja + ">\r" + tresc + "</ns:" + operacja + ">\r";
    env += "</soap:Body>\r";
    env += "</soap:Envelope>\r";

    HttpRequest request;
    request.Method = "POST";
    request.Url = ustawienia_.Adres;
    if (!FSId.empty())
        request.Headers.emplace_back("sid", FSId);
    request.Headers.emplace_back("Content-Type", "application/soap+xml; charset=\"utf-8\"");
    request.Body = env;
    const HttpReply reply = transport_->Send(request);

    DocPtr doc = ParsujDane(CzescXml(reply));
    if (!doc)
        throw Error("Błędna odpowiedź rejestru REGON (" + operacja + ", HTTP " + std::to_string(reply.Status) + ")");
    xmlNode* root = xmlDocGetRootElement(doc.get());
    xmlNode* body = nullptr;
    for (xmlNode* n = root ? root->children : nullptr; n; n = n->next)
        if (JestElement(n, "Body"))
            body = n;
    if (!JestElement(root, "Envelope") || !body)
        throw Error("Błędna odpowiedź rejestru REGON (" + operacja + ")");
    // The fault is read before the HTTP status because SOAP faults usually arrive with an error
    // status, and their reason says more than the number.
    if (xmlNode* fault = Znajdz(body, "Fault")) {
        std::string powod = Trim(TekstWezla(Znajdz(fault, "Text")));
        if (powod.empty())
            powod = Trim(TekstWezla(fault));
        throw Error("Błąd usługi REGON : " + powod);
    }
    if (!reply.Ok())
        throw Error("Błąd usługi REGON : HTTP " + std::to_string(reply.Status));
    // For Zaloguj this is ZalogujResult. A missing element is an error, while an empty one returns
    // empty text for the caller to judge. Reading the text undoes one level of escaping, so XML
    // carried as text comes back ready to be parsed.
    xmlNode* result = Znajdz(body, (operacja + "Result").c_str());
    if (!result)
        throw Error("Błędna odpowiedź rejestru REGON (" + operacja + ")");
    return TekstWezla(result);
}

void TdmBRI::Zaloguj()
{
    // FSId must be empty here, or Wywolaj would send the old id with the login; both public
    // methods clear it first. An empty result means the login was refused.
    FSId = Trim(Wywolaj("Zaloguj",
                        "<ns:pKluczUzytkownika>" + XmlEscape(ustawienia_.KluczUzytkownika) + "</ns:pKluczUzytkownika>\r",
                        false));
    if (FSId.empty())
        throw Error("Usługa REGON odmówiła zalogowania");
}

void TdmBRI::Wyloguj()
{
    Wywolaj("Wyloguj", "<ns:pIdentyfikatorSesji>" + XmlEscape(FSId) + "</ns:pIdentyfikatorSesji>\r", false);
    FSId.clear();
}

std::string TdmBRI::DaneRegon(const std::string& nip)
{
    FSId.clear();
    FDaneRegon.clear();
    FNIP.clear();
    // Drops dashes, blanks and tabs, so 526-025 02-74 becomes 5260250274; other characters stay.
    for (char c : nip)
        if (c != '-' && c != ' ' && c != '\t')
            FNIP += c;
    FRegon.clear();
    if (FNIP.empty())
        throw Error("Nie podano NIP");
    // Tested before the login, so the user key is not posted to an address with another path. The
    // constructor takes settings unchecked.
    if (ustawienia_.Adres.empty() || Sciezka(ustawienia_.Adres).find(kSciezka) == std::string::npos)
        throw Error("Błędny adres usługi REGON");
    Zaloguj();
    const std::string wynik = Wywolaj(
        "DaneSzukajPodmioty",
        "<ns:pParametryWyszukiwania>\r<dat:Nip>" + XmlEscape(FNIP) + "</dat:Nip>\r</ns:pParametryWyszukiwania>\r",
        true);
    // An error code raises here, before Wyloguj, and so ends the question without a logout;
    // nothing found gives empty text and still logs out.
    FDaneRegon = TrescOdpowiedziRegon(wynik, true);
    Wyloguj();
    return FDaneRegon;
}

std::string TdmBRI::PelneDaneRegon(const std::string& regon)
{
    FSId.clear();
    FDaneRegon.clear();
    FNIP.clear();
    FRegon = Trim(regon);
    if (FRegon.empty())
        throw Error("Nie podano numeru REGON");
    if (ustawienia_.Adres.empty() || Sciezka(ustawienia_.Adres).find(kSciezka) == std::string::npos)
        throw Error("Błędny adres usługi REGON");
    Zaloguj();
    const std::string wynik = Wywolaj("DanePobierzPelnyRaport",
                                      "<ns:pRegon>" + XmlEscape(FRegon) + "</ns:pRegon>\r<ns:pNazwaRaportu>" +
                                          std::string(kNazwaRaportu) + "</ns:pNazwaRaportu>\r",
                                      true);
    FDaneRegon = TrescOdpowiedziRegon(wynik, false);
    Wyloguj();
    return FDaneRegon;
}

std::string TrescOdpowiedziRegon(const std::string& wynik, bool wyszukiwanie)
{
    if (Trim(wynik).empty())
        return {};
    DocPtr doc = ParsujDane(wynik);
    if (!doc)
        throw Error("Błędna odpowiedź rejestru REGON");
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root)
        throw Error("Błędna odpowiedź rejestru REGON");
    if (wyszukiwanie) {
        // Znajdz returns the first match, so one element of each name is removed. It must be
        // unlinked before it is freed, or its neighbours would still point at it.
        for (const char* name : {"RegonLink", "Typ", "SilosID"})
            if (xmlNode* n = Znajdz(root, name)) {
                xmlUnlinkNode(n);
                xmlFreeNode(n);
            }
        if (xmlNode* kod = Znajdz(root, "ErrorCode")) {
            if (Trim(TekstWezla(kod)) == "4")
                return {};
            std::string opis = Trim(TekstWezla(Znajdz(root, "ErrorMessagePl")));
            throw Error("Błąd usługi REGON : " + (opis.empty() ? Trim(TekstWezla(kod)) : opis));
        }
    }
    std::string out;
    // The wrapper is dropped and its element children are written one after another, skipping
    // white space between them. A document with any other root is written whole.
    if (JestElement(root, "root")) {
        for (xmlNode* n = root->children; n; n = n->next)
            if (n->type == XML_ELEMENT_NODE)
                out += ZapiszWezel(doc.get(), n);
    } else {
        out = ZapiszWezel(doc.get(), root);
    }
    return out;
}

namespace {

// The answer as a tree; its elements are read by local name.
class OdpowiedzRegon {
public:
    // The text may hold several sibling elements, which is no document by itself, so a root is put
    // around it. Empty text then parses and is caught by the element check; a text cut short fails
    // in the parser.
    explicit OdpowiedzRegon(const std::string& xml) : doc_(ParsujDane("<root>" + xml + "</root>"))
    {
        // The register answers with elements; bare text is not an answer.
        xmlNode* root = doc_ ? xmlDocGetRootElement(doc_.get()) : nullptr;
        bool elementy = false;
        for (xmlNode* n = root ? root->children : nullptr; n && !elementy; n = n->next)
            elementy = n->type == XML_ELEMENT_NODE;
        if (!elementy)
            throw Error("Błędna odpowiedź rejestru REGON");
    }
    // The first element of that name, its text trimmed; empty when absent.
    std::string Wartosc(const std::string& name) const
    {
        return Trim(TekstWezla(Znajdz(xmlDocGetRootElement(doc_.get()), name.c_str())));
    }
    // The first non-empty of a ","-separated list of names.
    std::string Pierwsza(const std::string& names) const
    {
        for (const std::string& name : SplitString(names, ","))
            if (std::string v = Wartosc(Trim(name)); !v.empty())
                return v;
        return {};
    }

private:
    DocPtr doc_;
};

} // namespace

std::vector<std::pair<std::string, std::string>> PolaFirmyZDanychRegon(const std::string& xml)
{
    const OdpowiedzRegon o(xml);
    // One number serves both fields; UzupelnijFirme later cuts REGON to nine characters and leaves
    // REGON14 as given.
    const std::string regon = o.Wartosc("Regon");
    return {{"NAZWA", o.Wartosc("Nazwa")},
            {"ADRWOJEWODZTWO", o.Wartosc("Wojewodztwo")},
            {"ADRPOWIAT", o.Wartosc("Powiat")},
            {"ADRGMINA", o.Wartosc("Gmina")},
            {"ADRMIEJSCOWOSC", o.Wartosc("Miejscowosc")},
            {"ADRKODPOCZTOWY", o.Wartosc("KodPocztowy")},
            {"ADRULICA", o.Wartosc("Ulica")},
            {"ADRDOM", o.Wartosc("NrNieruchomosci")},
            {"ADRLOKAL", o.Wartosc("NrLokalu")},
            {"REGON14", regon},
            {"REGON", regon}};
}

std::vector<std::pair<std::string, std::string>> PolaFirmyZPelnegoRaportu(const std::string& xml)
{
    const OdpowiedzRegon o(xml);
    // For "Ulica_Nazwa" this tries lokpraw_adSiedzUlica_Nazwa, then the same name under praw_,
    // fiz_ and lokfiz_, and returns the first non-empty value.
    auto siedziba = [&](const std::string& part) {
        std::string names;
        for (const char* prefix : {"lokpraw_", "praw_", "fiz_", "lokfiz_"})
            names += std::string(names.empty() ? "" : ",") + prefix + "adSiedz" + part;
        return o.Pierwsza(names);
    };
    std::string nazwa = o.Pierwsza("lokpraw_nazwa,praw_nazwa,fiz_nazwa,lokfiz_nazwa");
    // Without a company name the surname and given names are joined; an empty part is skipped
    // together with its blank, so none is left at the end.
    if (nazwa.empty()) {
        for (const char* name : {"fiz_nazwisko", "fiz_imie1", "fiz_imie2"})
            if (std::string v = o.Wartosc(name); !v.empty())
                nazwa += (nazwa.empty() ? "" : " ") + v;
    }
    // The order inside each list is the priority. REGON may come from a 14-character number, such
    // as 01234567800000, which UzupelnijFirme shortens to 012345678.
    return {{"NIP", o.Pierwsza("lokpraw_nip,praw_nip,fiz_nip")},
            {"NAZWA", nazwa},
            {"ADRWOJEWODZTWO", siedziba("Wojewodztwo_Nazwa")},
            {"ADRPOWIAT", siedziba("Powiat_Nazwa")},
            {"ADRGMINA", siedziba("Gmina_Nazwa")},
            {"ADRPOCZTA", siedziba("MiejscowoscPoczty_Nazwa")},
            {"ADRMIEJSCOWOSC", siedziba("Miejscowosc_Nazwa")},
            {"ADRKODPOCZTOWY", siedziba("KodPocztowy")},
            {"ADRULICA", siedziba("Ulica_Nazwa")},
            {"ADRDOM", siedziba("NumerNieruchomosci")},
            {"ADRLOKAL", siedziba("NumerLokalu")},
            {"ADRTELEFON", o.Pierwsza("praw_numerTelefonu,fiz_numerTelefonu,fizC_numerTelefonu")},
            {"KORMAIL", o.Pierwsza("praw_adresEmail,praw_adresEmail2,fiz_adresEmail")},
            {"REGON14", o.Pierwsza("lokpraw_regon14,praw_regon14,lokfiz_regon14")},
            {"REGON", o.Pierwsza("praw_regon14,fiz_regon9,lokfiz_regon9,lokfiz_regon14")}};
}

void UzupelnijFirme(TQelClientDataSet& firmy, const std::vector<std::pair<std::string, std::string>>& pola)
{
    if (!firmy.Active() || (firmy.IsEmpty() && firmy.State() != TDataSetState::dsInsert))
        throw Error("Brak danych firmy");
    // A row already in edit or insert is used as it is. The method does not post, so saving or
    // cancelling stays with the caller.
    if (firmy.State() != TDataSetState::dsEdit && firmy.State() != TDataSetState::dsInsert)
        firmy.Edit();
    for (const auto& [name, raw] : pola) {
        if (raw.empty())
            continue;
        DataSetField& field = firmy.FieldByName(name);
        const std::string biezaca = Trim(field.AsString());
        if (!biezaca.empty() && biezaca != "-")
            continue;
        std::string value = raw;
        // 02123 becomes 02-123. Shorter values stay as they are, and characters past the fifth are
        // dropped.
        if (name == "ADRKODPOCZTOWY" && value.find('-') == std::string::npos && value.size() >= 5)
            value = value.substr(0, 2) + "-" + value.substr(2, 3);
        if (name == "REGON")
            value = value.substr(0, 9);
        field.SetAsString(value);
    }
}

} // namespace qel
