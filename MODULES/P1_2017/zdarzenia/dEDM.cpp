/*
 * Builds the SOAP requests for a security token and for saving, fetching and finding documents,
 * signs them, sends them through TobjEdmSoap and judges the answers. GenerujToken has to succeed
 * first: it keeps the SAML assertion in asercja_, and Dokumentowe, which the three document
 * operations share, refuses to send without it. Each operation starts with Przygotuj, which clears
 * the last request, answer and error but keeps the assertion, so one token can serve several
 * document requests. The outcome is a bool, with details left in zadanie_, odpowiedz_ and blad_;
 * missing identity data is thrown instead.
 */
#include "dEDM.h"

#include "P1Zrzuty.h"
#include "P1_Firma.h"
#include "P1_Osoby.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "QelText.h"
#include "QelXmlBinding.h"
#include "QelXmlText.h"
#include "QelFields.h"
#include "QelModuleWork.h"
#include "dDataBase.h"
#include "oEdmSoap.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace qel::p1 {

namespace {

// The token request and the search use SOAP 1.1, saving and fetching use SOAP 1.2. The version is
// carried only by the namespace bound to the envelope's prefix.
constexpr const char* kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kSoap12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char* kWsse = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
constexpr const char* kWsu = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
constexpr const char* kWst = "http://docs.oasis-open.org/ws-sx/ws-trust/200512";
constexpr const char* kWstIssue = "http://docs.oasis-open.org/ws-sx/ws-trust/200512/Issue";
constexpr const char* kSaml = "urn:oasis:names:tc:SAML:2.0:assertion";
constexpr const char* kXacml = "urn:oasis:names:tc:SAML:2.0:profiles:attribute:XACML";
constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXs = "http://www.w3.org/2001/XMLSchema";
constexpr const char* kWsa = "http://www.w3.org/2005/08/addressing";
constexpr const char* kWsaAnonimowy = "http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous";
constexpr const char* kXop = "http://www.w3.org/2004/08/xop/include";
constexpr const char* kXdsb = "urn:ihe:iti:xds-b:2007";
constexpr const char* kLcm = "urn:oasis:names:tc:ebxml-regrep:xsd:lcm:3.0";
constexpr const char* kRim = "urn:oasis:names:tc:ebxml-regrep:xsd:rim:3.0";
constexpr const char* kQuery = "urn:oasis:names:tc:ebxml-regrep:xsd:query:3.0";
constexpr const char* kRs = "urn:oasis:names:tc:ebxml-regrep:xsd:rs:3.0";

// The element's XML text without a declaration and without the namespace
// declarations of its ancestors.
std::string TekstElementu(P1Node n)
{
    // Level 0 and format 0 add no indentation or line breaks, so the text that gets signed is
    // exactly the tree as built. The buffer belongs to this function, hence the copy into a string
    // before it is freed.
    xmlBuffer* b = xmlBufferCreate();
    xmlNodeDump(b, n.Handle()->doc, n.Handle(), 0, 0);
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(b)), static_cast<std::size_t>(xmlBufferLength(b)));
    xmlBufferFree(b);
    return out;
}

// A fragment of our own making (metadata, the document element) put under
// the node; its prefixes are those in scope there.
void WstawFragment(P1Node rodzic, const std::string& fragment)
{
    // An empty fragment is allowed and adds nothing; only text that is present but cannot be
    // parsed is an error.
    if (fragment.empty())
        return;
    xmlNode* lista = nullptr;
    // Parsing in the context of the parent lets the fragment use prefixes such as rim without
    // declaring them, so the parent's namespaces must be set before this call. XML_PARSE_NONET
    // keeps the parser from fetching anything over the network.
    const xmlParserErrors e = xmlParseInNodeContext(rodzic.Handle(), fragment.data(), static_cast<int>(fragment.size()),
                                                    XML_PARSE_NONET, &lista);
    // The parser can report no error and still give no nodes, which is refused as well. Nodes not
    // yet attached to the tree belong to this function and are freed before the throw.
    if (e != XML_ERR_OK || !lista) {
        if (lista)
            xmlFreeNodeList(lista);
        throw Error("Niepoprawny fragment XML żądania");
    }
    // From here the document owns the nodes and frees them with itself.
    xmlAddChildList(rodzic.Handle(), lista);
}

// The envelope of a document request: SOAP-ENV of the version given, the
// WS-Addressing prefix "a" when asked, xsd and xsi.
P1Node Koperta(P1Document& d, const char* soap, bool adresowanie)
{
    P1Node env = d.CreateDocumentElement("SOAP-ENV:Envelope");
    env.SetAttribute("xmlns:SOAP-ENV", soap);
    if (adresowanie)
        env.SetAttribute("xmlns:a", kWsa);
    env.SetAttribute("xmlns:xsd", kXs);
    env.SetAttribute("xmlns:xsi", kXsi);
    return env;
}

// The child is added even when the text is empty.
void Wartosc(P1Node rodzic, const std::string& nazwa, const std::string& tekst)
{
    rodzic.AddChild(nazwa).SetText(tekst);
}

} // namespace

// Each setting starts from the default in the structure and is replaced only by a value that is
// not blank after trimming, so a key holding just spaces leaves the default in force.
UstawieniaDokumentowEDM UstawieniaDokumentowEDMZZmiennych(const TQelParamList& z)
{
    UstawieniaDokumentowEDM u;
    auto czytaj = [&](const char* klucz, std::string& cel) {
        const std::string v = Trim(z.ReadAsString("P1", klucz, ""));
        if (!v.empty())
            cel = v;
    };
    czytaj("EdmRepozytorium", u.Repozytorium);
    czytaj("EdmFormat", u.Format);
    czytaj("EdmSlot", u.PrzedrostekSlotow);
    czytaj("EdmKlasyDokumentow", u.KlasyDokumentow);
    return u;
}

// Collects who is asking: the organisation from its FIRMY row and the person from TP1_LekarzPiel.
// It throws when the organisation's root or extension is blank or when the person's profession
// code has no role here, so a returned identity has these filled in.
TozsamoscEDM TozsamoscDlaEDM(const P1Context& c)
{
    // The owner from the context comes first; 0 means not set and falls back to the program
    // variable Firma/Klucz.
    std::int64_t firma = c.OrgUnitOwner;
    if (firma == 0)
        firma = c.VariablesOrEmpty().ReadAsInteger("Firma", "Klucz", 0);
    auto q = c.SessionOrCurrent().NewQuery();
    QuickExecSQL(*q, {"SELECT Typ_swd, Kod_swiadcz, KSIEGA_REJESTROWA, Izba_lekarska", "FROM FIRMY", "WHERE klucz = :klucz"},
                 "", {Variant(firma)});
    auto col = [&](const char* name) { return Trim(q->FieldByName(name).AsString()); };
    TozsamoscEDM t;
    t.RodzajPodmiotu = col("TYP_SWD");
    // A blank type counts as "PL". That choice decides both where the root comes from and which of
    // the two error messages is used.
    if (t.RodzajPodmiotu.empty())
        t.RodzajPodmiotu = "PL";
    const bool pl = t.RodzajPodmiotu == "PL";
    // For "PL" the root is fixed and only the register number comes from the row: number 000123
    // gives "2.16.840.1.113883.3.4424.2.3.1#000123". For other types the root is read from
    // IZBA_LEKARSKA, so that column must be filled too.
    t.RootPodmiotu = pl ? std::string("2.16.840.1.113883.3.4424.2.3.1") : col("IZBA_LEKARSKA");
    t.ExtPodmiotu = col("KSIEGA_REJESTROWA");
    if (t.RootPodmiotu.empty() || t.ExtPodmiotu.empty())
        throw Error(pl ? kBrakDanychFirmyEDM : kBrakDanychPraktykiEDM);
    t.IdPodmiotu = t.RootPodmiotu + "#" + t.ExtPodmiotu;
    TP1_LekarzPiel lekarz(c);
    lekarz.PobierzDane(0, "", true);
    lekarz.WywalBledy();
    t.IdUzytkownika = lekarz.Id_uzytkownika_root() + "#" + lekarz.Id_uzytkownika_ext();
    // The role is sent as the functional-role attribute of the token request. A code outside these
    // four stops the operation before anything is sent.
    const std::string& kod = lekarz.Kod();
    if (kod == "LEK")
        t.RolaFunkcjonalna = "medical doctor";
    else if (kod == "LEKD")
        t.RolaFunkcjonalna = "dentist";
    else if (kod == "PIEL")
        t.RolaFunkcjonalna = "nurse";
    else if (kod == "POL")
        t.RolaFunkcjonalna = "midwife";
    else
        throw Error(lekarz.Imie() + " " + lekarz.Nazwisko() + " nie jest lekarzem/pielęgniarką/położną");
    t.CelUzycia = "RECORDMGT";
    return t;
}

// The connection may be null: the request builders still work, and Podpisz is where a missing
// connection is refused.
TdmEDM::TdmEDM(TobjEdmSoap* soap, P1Context kontekst) : soap_(soap), kontekst_(std::move(kontekst)) {}

// The identity is read once and then reused for the life of the object, so later changes in the
// database are not seen. The flag is set after the read, so a read that throws is tried again on
// the next call.
const TozsamoscEDM& TdmEDM::Tozsamosc()
{
    if (!maTozsamosc_) {
        tozsamosc_ = TozsamoscDlaEDM(kontekst_);
        maTozsamosc_ = true;
    }
    return tozsamosc_;
}

// Sets the answer and the error directly, without sending; the stored request and the assertion
// stay as they were.
void TdmEDM::UstawWynik(const std::string& odpowiedz, const std::string& blad)
{
    odpowiedz_ = odpowiedz;
    blad_ = blad;
}

// The callers run this outside their try blocks, so an exception from reading the identity reaches
// the caller of the operation instead of becoming a false result with blad_.
void TdmEDM::Przygotuj()
{
    zadanie_.clear();
    odpowiedz_.clear();
    blad_.clear();
    Tozsamosc();
}

std::string TdmEDM::ZadanieTokenu(const std::string& akcja)
{
    const TozsamoscEDM& t = Tozsamosc();
    P1Document d;
    P1Node env = d.CreateDocumentElement("soapenv:Envelope");
    env.SetAttribute("xmlns:soapenv", kSoap11);
    env.SetAttribute("xmlns:wsse", kWsse);
    env.SetAttribute("xmlns:wsu", kWsu);
    env.SetAttribute("xmlns:wst", kWst);
    env.SetAttribute("xmlns:saml", kSaml);
    env.AddChild("soapenv:Header");
    P1Node rst = env.AddChild("soapenv:Body").AddChild("wst:RequestSecurityToken");
    Wartosc(rst, "wst:RequestType", kWstIssue);
    P1Node authn = rst.AddChild("saml:AuthnStatement");
    // TerazUtc, when set, replaces the clock, which makes the request text repeatable.
    authn.SetAttribute("AuthnInstant", TerazUtc ? TerazUtc() : NowIsoUtc());
    Wartosc(authn.AddChild("saml:AuthnContext"), "saml:AuthnContextClassRef",
            "urn:oasis:names:tc:SAML:2.0:ac:classes:PasswordProtectedTransport");
    P1Node atr = rst.AddChild("saml:AttributeStatement");
    atr.SetAttribute("xmlns:xacmlprof", kXacml);
    atr.SetAttribute("xmlns:xsi", kXsi);
    // The xs prefix appears only inside the xsi:type values, such as "xs:anyURI", and not in any
    // element name. It must still be declared, or those values would not resolve.
    atr.SetAttribute("xmlns:xs", kXs);
    struct Atrybut {
        const char* nazwa;
        bool uri;
        std::string wartosc;
    };
    // The uri flag selects three things together: NameFormat, DataType and xsi:type. The
    // organisation id has it set and gets the uri format, "#anyURI" and "xs:anyURI"; the role has
    // it clear and gets unspecified, "#string" and "xs:string".
    const Atrybut atrybuty[] = {
        {"urn:oasis:names:tc:SAML:attribute:subject-id", true, t.IdUzytkownika},
        {"urn:oasis:names:tc:xspa:1.0:subject:organization-id", true, t.IdPodmiotu},
        {"urn:oasis:names:tc:xacml:1.0:resource:resource-id", true, FIdPacjenta},
        {"urn:oasis:names:tc:xspa:1.0:subject:functional-role", false, t.RolaFunkcjonalna},
        {"urn:oasis:names:tc:xacml:1.0:action:action-id", false, akcja},
        {"urn:oasis:names:tc:xacml:2.0:action:purpose", false, t.CelUzycia},
    };
    for (const Atrybut& a : atrybuty) {
        P1Node n = atr.AddChild("saml:Attribute");
        n.SetAttribute("Name", a.nazwa);
        n.SetAttribute("NameFormat", a.uri ? "urn:oasis:names:tc:SAML:2.0:attrname-format:uri"
                                           : "urn:oasis:names:tc:SAML:2.0:attrname-format:unspecified");
        n.SetAttribute("xacmlprof:DataType", a.uri ? "http://www.w3.org/2001/XMLSchema#anyURI"
                                                   : "http://www.w3.org/2001/XMLSchema#string");
        P1Node v = n.AddChild("saml:AttributeValue");
        v.SetAttribute("xsi:type", a.uri ? "xs:anyURI" : "xs:string");
        v.SetText(a.wartosc);
    }
    return TekstElementu(env);
}

std::string TdmEDM::ZadanieIti41(const std::string& metadane, const std::string& dokument) const
{
    P1Document d;
    P1Node env = Koperta(d, kSoap12, false);
    P1Node req = env.AddChild("SOAP-ENV:Body").AddChild("ProvideAndRegisterDocumentSetRequest");
    // The default namespace is the registry's: the metadata writes its
    // VersionInfo and Description without a prefix.
    req.SetAttribute("xmlns", kRim);
    req.SetAttribute("xmlns:xdsb", kXdsb);
    req.SetAttribute("xmlns:xsi", kXsi);
    req.SetAttribute("xmlns:lcm", kLcm);
    req.SetAttribute("xmlns:rim", kRim);
    // The element was created without a prefix and is moved to the xdsb namespace here, so that
    // the default namespace can stay the registry's. The lookup finds the prefix only because it
    // was declared above.
    xmlSetNs(req.Handle(), xmlSearchNs(req.Handle()->doc, req.Handle(), reinterpret_cast<const xmlChar*>("xdsb")));
    P1Node lista = req.AddChild("lcm:SubmitObjectsRequest").AddChild("rim:RegistryObjectList");
    WstawFragment(lista, metadane);
    // The document goes after SubmitObjectsRequest as its sibling, not inside it; both fragments
    // rely on the prefixes declared on the request element.
    WstawFragment(req, dokument);
    return TekstElementu(env);
}

// Here dokument is the document's unique id, not its content as in ZadanieIti41.
std::string TdmEDM::ZadanieIti43(const std::string& repozytorium, const std::string& dokument) const
{
    P1Document d;
    P1Node env = Koperta(d, kSoap12, true);
    P1Node req = env.AddChild("SOAP-ENV:Body").AddChild("RetrieveDocumentSetRequest");
    req.SetAttribute("xmlns", kXdsb);
    // A null prefix asks for the default namespace, so the request element is written without a
    // prefix.
    xmlSetNs(req.Handle(), xmlSearchNs(req.Handle()->doc, req.Handle(), nullptr));
    P1Node dr = req.AddChild("DocumentRequest");
    Wartosc(dr, "RepositoryUniqueId", repozytorium);
    Wartosc(dr, "DocumentUniqueId", dokument);
    return TekstElementu(env);
}

std::string TdmEDM::ZadanieIti18(const std::string& idWiadomosci) const
{
    P1Document d;
    P1Node env = Koperta(d, kSoap11, true);
    P1Node h = env.AddChild("SOAP-ENV:Header");
    Wartosc(h, "a:Action", "urn:ihe:iti:2007:RegistryStoredQuery");
    // The "urn:uuid:" prefix is added here, so the id must be passed without it and without
    // braces.
    Wartosc(h, "a:MessageID", "urn:uuid:" + idWiadomosci);
    Wartosc(h, "a:To", soap_ ? soap_->Ustawienia().Host + soap_->Ustawienia().SciezkaIti18 : std::string());
    Wartosc(h.AddChild("a:ReplyTo"), "a:Address", kWsaAnonimowy);
    P1Node q = env.AddChild("SOAP-ENV:Body").AddChild("AdhocQueryRequest");
    q.SetAttribute("xmlns:lcm", kLcm);
    q.SetAttribute("xmlns:query", kQuery);
    q.SetAttribute("xmlns:rim", kRim);
    q.SetAttribute("xmlns:rs", kRs);
    q.SetAttribute("xmlns:xdsb", kXdsb);
    q.SetAttribute("xmlns:xop", kXop);
    xmlSetNs(q.Handle(), xmlSearchNs(q.Handle()->doc, q.Handle(), reinterpret_cast<const xmlChar*>("query")));
    P1Node opcja = q.AddChild("query:ResponseOption");
    opcja.SetAttribute("returnComposedObjects", "true");
    // ObjectRef asks for references to the matching documents rather than their full metadata.
    opcja.SetAttribute("returnType", "ObjectRef");
    P1Node adhoc = q.AddChild("rim:AdhocQuery");
    adhoc.SetAttribute("id", ihe::kFindDocuments);
    auto slot = [&](const char* nazwa, const std::string& wartosc) {
        P1Node s = adhoc.AddChild("rim:Slot");
        s.SetAttribute("name", nazwa);
        Wartosc(s.AddChild("rim:ValueList"), "rim:Value", wartosc);
    };
    // Stored query values carry their own quoting: a single text stands in apostrophes, and a
    // list, as in the status below, also in parentheses.
    slot("$XDSDocumentEntryPatientId", "'" + FIdPacjentaQuery + "'");
    slot("$XDSDocumentEntryStatus", "('urn:oasis:names:tc:ebxml-regrep:StatusType:Approved')");
    return TekstElementu(env);
}

// The signer leaves its result in the connection object, so it is read straight after signing.
// Only signing errors get the kBladPodpisuWSS prefix; an exception from Wymagaj passes through
// unchanged.
std::string TdmEDM::Podpisz(const std::string& koperta)
{
    if (!soap_)
        throw Error("Nie przygotowano połączenia z P1");
    soap_->Wymagaj();
    try {
        soap_->SignWSS(koperta, soap_->PemWss(), soap_->HasloWss());
    } catch (const std::exception& e) {
        throw Error(std::string(kBladPodpisuWSS) + e.what());
    }
    return soap_->SignedData();
}

bool TdmEDM::GenerujToken(const std::string& akcja)
{
    Przygotuj();
    // The old assertion goes before the new request is made, so a failed attempt cannot leave an
    // earlier token in use.
    WipeString(asercja_);
    asercja_.clear();
    try {
        const std::string podpisane = Podpisz(ZadanieTokenu(akcja));
        soap_->GenerujToken(podpisane, odpowiedz_);
        P1Document d;
        d.LoadFromXML(odpowiedz_);
        P1Node root = d.DocumentElement();
        // The parsed tree is used only to check that an assertion stands where it should; the
        // value itself is then cut from the answer's text. An answer that is well-formed but has
        // no assertion, such as a SOAP fault, ends here.
        if (!root || root.LocalName() != "Envelope" ||
            !XmlNodeByLocalPath(root.Handle(), "Body.RequestSecurityTokenResponseCollection."
                                               "RequestSecurityTokenResponse.RequestedSecurityToken.Assertion"))
            throw Error(kBrakAsercji);
        asercja_ = XmlTagValueNS(odpowiedz_, "?", "RequestedSecurityToken");
        if (Trim(asercja_).empty())
            throw Error(kBrakAsercji);
        return true;
    } catch (const std::exception& e) {
        WipeString(asercja_);
        asercja_.clear();
        blad_ = e.what();
        // The token service's answer is never dumped: it may hold the assertion.
        return false;
    }
}

// Signs, adds the assertion, sends and judges the answer. With sukcesWymagany the answer must
// state success; without it, finding no error list is enough. Both kinds of failure meet at the
// dump at the end.
bool TdmEDM::Dokumentowe(const char* operacja, const std::string& koperta, bool sukcesWymagany,
                         void (TobjEdmSoap::*wyslij)(const std::string&, std::string&))
{
    try {
        // No document request goes out without an assertion.
        if (asercja_.empty())
            throw Error(kBrakTokenuEDM);
        std::string podpisane = Podpisz(koperta);
        // The operation name also selects this step, so the search must pass exactly this text.
        // The edit is made on the signed text itself, which leaves the rest of it byte for byte as
        // signed.
        if (std::string(operacja) == "WyszukajDokumenty") {
            // The SOAP 1.1 peer reads mustUnderstand in the envelope's namespace.
            const std::string znacznik = "<wsse:Security ";
            // The space closing the marker keeps it from matching longer names such as
            // wsse:SecurityTokenReference. If the marker is not found, the text goes on unchanged.
            const std::size_t p = podpisane.find(znacznik);
            if (p != std::string::npos)
                podpisane.insert(p + znacznik.size(), "SOAP-ENV:mustUnderstand=\"1\" ");
        }
        // The assertion is placed right after the signature's end tag, so it can be added only
        // once the envelope is signed. zadanie_ then holds the exact text that is sent.
        zadanie_ = InsertAfterEndTag(podpisane, "ds:Signature", asercja_);
        (soap_->*wyslij)(zadanie_, odpowiedz_);
        // An answer that is not XML fails with the parser's reason.
        P1Document d;
        d.LoadFromXML(odpowiedz_);
        if (sukcesWymagany) {
            // The colon matters: "ResponseStatusType:PartialSuccess" does not contain this text
            // and so counts as a failure.
            if (odpowiedz_.find("ResponseStatusType:Success", 1) == std::string::npos)
                throw Error(kWystapilBlad);
            return true;
        }
        const std::string lista = ListaBledow();
        if (lista.empty())
            return true;
        blad_ = lista;
    } catch (const std::exception& e) {
        blad_ = e.what();
        // The answer may explain the exception, so its error list is added below the message. When
        // nothing was received or the answer cannot be parsed, the list is empty and the message
        // stands alone.
        const std::string lista = ListaBledow();
        if (!lista.empty())
            blad_ = blad_.empty() ? lista : blad_ + "\n\r" + lista;
    }
    ZrzutBledu(operacja);
    return false;
}

// Gives the XML of the first error element found in the stored answer, or an empty text. It is
// also called while another error is being handled, so an answer that does not parse yields an
// empty text instead of a new exception.
std::string TdmEDM::ListaBledow() const
{
    if (odpowiedz_.empty())
        return {};
    P1Document d;
    try {
        d.LoadFromXML(odpowiedz_);
    } catch (const std::exception&) {
        return {};
    }
    P1Node root = d.DocumentElement();
    if (!root || root.LocalName() != "Envelope")
        return {};
    // The paths cover the answers to saving, fetching, a SOAP fault and the search. They use local
    // names, so the prefixes chosen by the server do not matter.
    for (const char* sciezka : {"Body.RegistryResponse.RegistryErrorList",
                                "Body.RetrieveDocumentSetResponse.RegistryResponse.RegistryErrorList", "Body.Fault",
                                "Body.AdhocQueryResponse.RegistryErrorList"})
        if (xmlNode* n = XmlNodeByLocalPath(root.Handle(), sciezka))
            return TekstElementu(P1Node(n));
    return {};
}

// Writes the error text, not the request, to a file named after the operation, such as
// "PobierzDokumentError.txt". Without a connection there is no dump directory and nothing is
// written.
void TdmEDM::ZrzutBledu(const char* operacja) const
{
    if (soap_)
        ZapiszZrzutP1(soap_->Ustawienia().KatalogZrzutow, std::string(operacja) + "Error.txt", blad_);
}

bool TdmEDM::ZapiszDokument(const std::string& metadane, const std::string& dokument)
{
    Przygotuj();
    std::string koperta;
    // Building the envelope can fail here because the caller's fragments are parsed into it. Such
    // an error is reported like a failed send: blad_, a dump and false.
    try {
        koperta = ZadanieIti41(metadane, dokument);
    } catch (const std::exception& e) {
        blad_ = e.what();
        ZrzutBledu("ZapiszDokument");
        return false;
    }
    return Dokumentowe("ZapiszDokument", koperta, true, &TobjEdmSoap::ZapiszDokument);
}

bool TdmEDM::PobierzDokument(const std::string& repozytorium, const std::string& dokument)
{
    Przygotuj();
    // A document is returned without a success check on the status; a listed error or a fault
    // makes the call fail.
    return Dokumentowe("PobierzDokument", ZadanieIti43(repozytorium, dokument), false, &TobjEdmSoap::PobierzDokument);
}

bool TdmEDM::WyszukajDokumenty()
{
    Przygotuj();
    // NowyGuid, when set, supplies the message id in place of a newly generated one. A search that
    // finds nothing still succeeds as long as the answer lists no errors.
    return Dokumentowe("WyszukajDokumenty", ZadanieIti18(NowyGuid ? NowyGuid() : NewGuidNoBraces()), false,
                       &TobjEdmSoap::WyszukajDokumenty);
}

} // namespace qel::p1
