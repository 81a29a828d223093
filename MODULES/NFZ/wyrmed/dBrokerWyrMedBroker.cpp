// The exchange of the medical-device orders with the NFZ broker: login,
// one executeService, logout; the envelopes are written here (libxml2's
// writer, every value escaped) and posted in place of what the SOAP client
// would write; replies are parsed under the runtime's load limits before
// anything is read from them. The password never reaches a log, an error
// text or a dump; the session and token identifiers are masked in the dumps.
#include "dBrokerWyrMed.h"

#include "AuthorizationWyrMed.h"
#include "BrokerKoperty.h"
#include "QelCodePages.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNumbers.h"
#include "QelPasswordHash.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "QelXmlBinding.h"
#include "QelZip.h"
#include "ServiceBrokerWyrMed.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <sstream>

namespace qel {

using nfzbroker::kMaska;
using nfzbroker::Pisarz;
using nfzbroker::ElementZPrefiksem;
using nfzbroker::NowyPlikRoboczy;
using nfzbroker::PierwszyElement;

namespace {

// The branches whose providers log in with a provider type, all the
// branches and the provider types, as whole codes.
bool KodNaLiscie(const char* lista, const std::string& kod)
{
    // Entries are compared whole, so "1" does not match a list holding "01;11" as a substring
    // search would. An empty code matches nothing in a list without empty entries.
    std::stringstream s(lista);
    for (std::string k; std::getline(s, k, ';');)
        if (k == kod)
            return true;
    return false;
}

// The message types and textload namespaces of the exchanges (after the
// e-ZWM schema base).
constexpr const char* kTypZlecenia = "/xml/e-zpo/dok-zlecenia/v2.1";
// Each of these paths begins with a slash and is appended to EzwmSchemaBase as it stands when the
// envelope is written.
constexpr const char* kTypAnulowania = "/xml/e-zpo/dok-anulowania-zlec/v2.1";
constexpr const char* kTypStatusu = "/ws/broker/nfz/xml/e-zpo/statusy/status-zlecenia";
constexpr const char* kTypWeryfikacji = "/xml/e-zpo/dok-wynik-weryfikacji";
constexpr const char* kTypPdf = "/xml/e-zpo/dok-zlecenia-pdf";
constexpr const char* kNsDokumentu = "/ws/broker/nfz/xml/e-zpo/document/v2.1";
constexpr const char* kNsStatusu = "/ws/broker/nfz/xml/e-zpo/status-request/v2.1";
constexpr const char* kNsPobrania = "/ws/broker/nfz/xml/e-zpo/document-request/v2.1";
constexpr const char* kWersjaUslugi = "2.1";

using DocPtr = std::unique_ptr<xmlDoc, void (*)(xmlDoc*)>;

// The returned pointer owns the tree. Nodes found in it die with it, so callers copy the texts
// they need into strings while it is in scope.
DocPtr Wczytaj(const std::string& xml)
{
    return DocPtr(ParseOutsideXml(xml, XmlLoadLimits{}), xmlFreeDoc);
}

// A missing element reads as empty text, so callers need no null check of their own.
std::string TekstWezla(xmlNode* n) { return n ? SoapText(n) : std::string(); }

} // namespace

std::string TdmBrokerWyrMed::AtrybutWezlaZpo(_xmlNode* Node, const char* Nazwa)
{
    return nfzbroker::AtrybutElementu(Node, Nazwa);
}

std::string TdmBrokerWyrMed::KatalogRoboczy() const
{
    // The context's directory wins over the program's. With neither the call raises, and as
    // WyslijDoBrokera asks for it before logging in, nothing has been sent by then.
    if (!context_.KatalogRoboczy.empty())
        return context_.KatalogRoboczy;
    if (TQelProgram* program = TQelProgram::Current())
        return program->TempDirectory();
    throw Error("Brak katalogu roboczego programu");
}

// Hooks both SOAP clients to the same two members: whatever the client composed is replaced by
// envelope_ just before sending, and the raw reply lands in reply_. Each call must therefore fill
// envelope_ first, and calls cannot overlap. The handlers hold this, one reason the module must
// not be copied or moved.
void TdmBrokerWyrMed::PrzygotujBroker()
{
    const nfzbroker::BrokerNFZSettings settings = nfzbroker::ReadBrokerNFZSettings(Ini());
    FAuth = nfzbroker::GetAuthWyrMed(settings);
    FServiceBroker = nfzbroker::GetServiceBrokerWyrMed(settings);
    for (SoapClient* client : {&FAuth->Client(), &FServiceBroker->Client()}) {
        client->SetContentType("text/xml; charset=utf-8");
        client->SetBeforeSend([this](const std::string&, std::string& request) { request = envelope_; });
        client->SetAfterReceive([this](const std::string&, const std::string& reply) { reply_ = reply; });
    }
}

// ---- login and logout -----------------------------------------------------------

void TdmBrokerWyrMed::ZalogujWyrMed()
{
    // Checks the installation data and the account, sends the login and leaves the session and
    // token identifiers in FSessionId and FAuthTokenId. Missing data raises before anything is
    // sent; a login refused by the broker only sets FBladLogowania and FOstatniBlad, which the
    // caller has to look at.
    FBladLogowania = false;
    FOstatniBlad.clear();
    FidntSwd.clear();
    FType.clear();
    const TQelParamList& zmienne = Zmienne();
    FId_ow = Trim(zmienne.ReadAsString("Domyslne", "KCh", ""));
    // Codes are two digits, so "7" is refused where "07" passes.
    if (!KodNaLiscie("01;02;03;04;05;06;07;08;09;10;11;12;13;14;15;16", FId_ow))
        throw Error("Brak lub błędny oddział NFZ w danych instalacji");
    // Only the listed branches need a provider type, and of the types only SWD needs an
    // identifier. Elsewhere both stay empty, as cleared above, so nothing is carried over from an
    // earlier login.
    if (KodNaLiscie(nfzbroker::kOddzialyZTypem, FId_ow)) {
        FType = UpperCase(Trim(zmienne.ReadAsString("Firma", "EWUS_TYP", "")));
        if (!KodNaLiscie(nfzbroker::kTypy, FType))
            throw Error("Brak typu świadczeniodawcy w danych instalacji");
        if (FType == "SWD") {
            FidntSwd = Trim(zmienne.ReadAsString("Firma", "EWUS_IDENT", ""));
            if (FidntSwd.empty())
                throw Error("Brak identyfikatora świadczeniodawcy w danych instalacji");
        }
    }
    TQelServiceLogin konto;
    if (context_.KontoNFZ)
        konto = context_.KontoNFZ();
    else if (TQelProgram* program = TQelProgram::Current())
        konto = program->eWUS();
    FLogin = konto.usr;
    // The old password is wiped before the new one replaces it, and the account's copy right after
    // it is taken over, which leaves FPass as the one to look after.
    WipeString(FPass);
    FPass = konto.psw;
    WipeString(konto.psw);
    FIdntLek = konto.idntLek;
    if (FLogin.empty() || FPass.empty())
        throw Error("Brak danych logowania");

    const nfzbroker::BrokerNFZSettings settings = nfzbroker::ReadBrokerNFZSettings(Ini());
    // The password is not part of this structure but a separate argument. The dump below can thus
    // be built from the same data with the mask in its place, without touching the real envelope.
    const nfzbroker::DaneLogowaniaBrokera dane{FId_ow, FType, FidntSwd, FIdntLek, FLogin, std::string()};
    envelope_ = nfzbroker::KopertaLogowaniaBrokera(settings, dane, FPass);
    // Wipes the login envelope, which contains the password, on every way out of the function,
    // exceptions included.
    struct Wipe {
        std::string& text;
        ~Wipe() { WipeString(text); }
    } wipe{envelope_};
    Zrzut("login_Request.xml", nfzbroker::KopertaLogowaniaBrokera(settings, dane, kMaska));
    SoapRequest request;
    request.Action = request.Operation = "login";
    request.Namespaces = nfzbroker::EnvelopeNamespaces(settings);
    // A placeholder only: the BeforeSend handler puts envelope_ in place of the message built
    // around it.
    request.BodyXml = "<auth:login/>";
    // Emptied so that a call without any answer can be told from one that was answered; the error
    // text chosen further down depends on it.
    reply_.clear();
    std::string bladWywolania;
    try {
        FAuth->Client().Call(request);
    } catch (const std::exception& e) {
        // A failed login shows through the reply read below; without a reply
        // (no connection, an untrusted certificate) through this text.
        bladWywolania = e.what();
    }
    // The identifiers of an earlier session go before the reply is read, so an unreadable reply
    // cannot leave them in use.
    FSessionId.clear();
    FAuthTokenId.clear();
    std::string loginReturn, faultstring;
    try {
        DocPtr doc = Wczytaj(reply_);
        xmlNode* root = xmlDocGetRootElement(doc.get());
        FSessionId = Trim(AtrybutWezlaZpo(PierwszyElement(root, "session"), "id"));
        FAuthTokenId = Trim(AtrybutWezlaZpo(PierwszyElement(root, "authToken"), "id"));
        loginReturn = TekstWezla(ElementZPrefiksem(root, "ns1", "loginReturn"));
        faultstring = TekstWezla(PierwszyElement(root, "faultstring"));
    } catch (const std::exception&) {
        // With no reply at all the connection's own error is the useful text; a reply that came
        // but could not be read gets the general message about a wrong answer.
        faultstring = reply_.empty() && !bladWywolania.empty() ? bladWywolania
                                                                : std::string(nfzbroker::kNiepoprawnaOdpowiedzBrokera);
    }
    // Written after the reply is read, because the identifiers to be masked are known only then.
    Zrzut("login_Response.xml",
          nfzbroker::Zamaskowany(reply_, {FSessionId, FAuthTokenId}));
    // With a short or missing loginReturn the login counts as failed when there is a fault text or
    // no session identifier. A longer one goes on to the check for a password about to expire,
    // which may show the user a warning.
    if (CharCount(loginReturn) < 7) {
        if (!faultstring.empty() || FSessionId.empty()) {
            FBladLogowania = true;
            FOstatniBlad = faultstring.empty() ? std::string(nfzbroker::kNiepoprawnaOdpowiedzBrokera)
                                               : XmlDecodeReferences(DecodePolishCharRefs(faultstring));
        }
        return;
    }
    if (const std::string ostrzezenie = nfzbroker::OstrzezenieWygasnieciaHasla(loginReturn); !ostrzezenie.empty())
        InfoMessage(ostrzezenie);
}

void TdmBrokerWyrMed::WylogujWyrMed()
{
    const nfzbroker::BrokerNFZSettings settings = nfzbroker::ReadBrokerNFZSettings(Ini());
    // The identifiers are used here but not cleared: Zapisz still needs them after the logout to
    // mask the logged request and reply.
    envelope_ = nfzbroker::KopertaWylogowaniaBrokera(settings, FSessionId, FAuthTokenId);
    Zrzut("logout_Request.xml", nfzbroker::KopertaWylogowaniaBrokera(settings, kMaska, kMaska));
    SoapRequest request;
    request.Action = request.Operation = "logout";
    request.Namespaces = nfzbroker::EnvelopeNamespaces(settings);
    request.BodyXml = "<auth:logout/>";
    reply_.clear();
    try {
        FAuth->Client().Call(request);
    } catch (const std::exception&) {
        // The logout's outcome does not matter.
    }
    Zrzut("logout_Response.xml", nfzbroker::Zamaskowany(reply_, {FSessionId, FAuthTokenId}));
}

// ---- the broker call -------------------------------------------------------------

std::string TdmBrokerWyrMed::KopertaBrokera(bool doZrzutu) const
{
    // Writes the executeService envelope from the action, message type, namespace and identifiers
    // that the calling exchange has set beforehand. For a dump it gives the same structure with
    // masked identifiers and without the attachment's content.
    const nfzbroker::BrokerNFZSettings settings = nfzbroker::ReadBrokerNFZSettings(Ini());
    // The context's version counts unless it is 0; then the running program's is taken, and 0
    // remains when there is none.
    const double wersja = context_.WersjaProgramu != 0 ? context_.WersjaProgramu
                          : TQelProgram::Current()    ? TQelProgram::Current()->ProgramVersion()
                                                      : 0;
    Pisarz p;
    p.Deklaracja("UTF-8");
    p.Otworz("soapenv:Envelope");
    p.Atrybut("xmlns:soapenv", nfzbroker::kSoapEnvelope);
    p.Atrybut("xmlns:com", settings.CommonNamespace);
    p.Atrybut("xmlns:brok", settings.BrokerNamespace);
    p.Otworz("soapenv:Header");
    p.Otworz("com:session");
    p.Atrybut("id", doZrzutu ? kMaska : FSessionId);
    p.Atrybut("xmlns:ns1", settings.CommonNamespace);
    p.Zamknij();
    p.Otworz("com:authToken");
    p.Atrybut("id", doZrzutu ? kMaska : FAuthTokenId);
    p.Atrybut("xmlns:ns1", settings.CommonNamespace);
    p.Zamknij();
    p.Zamknij();
    p.Otworz("soapenv:Body");
    p.Otworz("brok:executeService");
    p.Otworz("com:location");
    p.Element("com:namespace", settings.EzwmLocation());
    p.Element("com:localname", FId_akcji);
    p.Element("com:version", kWersjaUslugi);
    p.Zamknij();
    p.Element("brok:date", nfzbroker::DataWywolania());
    p.Otworz("brok:payload");
    p.Otworz("brok:textload");
    p.Otworz("v1:komunikat");
    p.Atrybut("xmlns:v1", settings.EzwmSchemaBase + FTextloadNs);
    p.Atrybut("typ", settings.EzwmSchemaBase + FTypKomunikatu);
    p.Atrybut("nazwa-sys", settings.NazwaSystemuWyrMed);
    p.Atrybut("wersja-sys", FloatToText(wersja));
    // A sent document gets its numbers from the reply, so they are named only when asking about an
    // order NFZ already knows.
    if (FId_akcji != "putDocument") {
        p.Atrybut("nr-zlecenia-nfz", FNFZ_nrZlec);
        p.Atrybut("id-tech-dokumentu-nfz", FNFZ_idDok);
    }
    p.Zamknij();
    p.Zamknij();
    if (FId_akcji == "putDocument") {
        p.Otworz("brok:streamload");
        p.Atrybut("name", FZipName);
        // The archive is read from disk at this point, so the work file has to exist until the
        // envelope is built.
        p.Element("brok:stream", doZrzutu ? std::string("...") : FileToBase64(FZipPath));
        p.Zamknij();
    }
    // Closes, from the inside out, the payload, executeService, the body and the envelope. The
    // calls name no element, so one Zamknij too many or too few above shifts all of them.
    p.Zamknij();
    p.Zamknij();
    p.Zamknij();
    p.Zamknij();
    return p.Tekst();
}

// One executeService; its reply's textload in FRespTextload. A failure
// raises with its text.
void TdmBrokerWyrMed::WywolajBroker()
{
    const nfzbroker::BrokerNFZSettings settings = nfzbroker::ReadBrokerNFZSettings(Ini());
    envelope_ = KopertaBrokera(false);
    // Kept apart from envelope_, which the logout overwrites before the log row is written.
    // FResponse is copied from reply_ for the same reason.
    FRequest = envelope_;
    Zrzut("BrokRequest.xml", KopertaBrokera(true));
    SoapRequest request;
    request.Action = request.Operation = "executeService";
    request.Namespaces = nfzbroker::EnvelopeNamespaces(settings);
    request.BodyXml = "<brok:executeService/>";
    // reply_ still holds the login's answer; without this a call that gets no reply would log that
    // answer as its own.
    reply_.clear();
    FResponse.clear();
    FRespTextload.clear();
    SoapReply reply;
    try {
        reply = nfzbroker::Wywolanie(FServiceBroker->Client(), request);
    } catch (...) {
        // Whatever arrived before the failure is kept, so the log row can show it next to the
        // error text.
        FResponse = reply_;
        Zrzut("BrokResponse.xml", nfzbroker::Zamaskowany(reply_, {FSessionId, FAuthTokenId}));
        throw;
    }
    FResponse = reply_;
    Zrzut("BrokResponse.xml", nfzbroker::Zamaskowany(reply_, {FSessionId, FAuthTokenId}));
    if (reply.IsFault()) {
        nfzbroker::BrokerNFZSettings plain = settings;
        plain.PlainFaults = true;
        nfzbroker::RaiseBrokerFault(reply, plain);
    }
}

// Reads the reply's textload: the identifiers, the problems, the status and
// the fetched document.
void TdmBrokerWyrMed::OdczytajOdpowiedz(bool statusy, bool dokument)
{
    // Works on FResponse, so it must follow WywolajBroker. The message is the first element inside
    // the textload, whatever its name; text nodes before it are skipped.
    DocPtr doc = Wczytaj(FResponse);
    xmlNode* root = xmlDocGetRootElement(doc.get());
    xmlNode* textload = ElementZPrefiksem(root, "ns3", "textload");
    xmlNode* wynik = nullptr;
    for (xmlNode* n = textload ? textload->children : nullptr; n && !wynik; n = n->next)
        if (n->type == XML_ELEMENT_NODE)
            wynik = n;
    if (!wynik)
        throw Error("Odpowiedź brokera NFZ nie zawiera komunikatu");
    // Only a send learns its numbers from the reply. For a status or a document they were set from
    // the order row and stay as asked.
    if (!statusy && !dokument) {
        FNFZ_idDok = AtrybutWezlaZpo(wynik, "id-tech-dokumentu-nfz");
        FNFZ_nrZlec = AtrybutWezlaZpo(wynik, "nr-zlecenia-nfz");
    }
    std::string wykaz;
    for (xmlNode* n = wynik->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (SoapLocalName(n) == "problem")
            wykaz += DecodePolishCharRefs(AtrybutWezlaZpo(n, "kod-problemu")) + " : " +
                     DecodePolishCharRefs(AtrybutWezlaZpo(n, "opis")) + "\n";
        else if (statusy && SoapLocalName(n) == "status-info")
            FStatusZlec = AtrybutWezlaZpo(PierwszyElement(n->children, "status-zlecenia"), "status");
    }
    FWykazBledow = wykaz;
    // A completed call may still report problems. One with code A1 and description x gives the
    // line "A1 : x" and makes FPoprawnosc false, while the exchange itself counts as successful.
    FPoprawnosc = wykaz.empty();
    if (dokument && FPoprawnosc) {
        // The archive is unpacked only as a test that it is a ZIP with a single entry; it is
        // stored packed. When problems were reported this is skipped and FDocumentPdfZip stays
        // empty.
        const std::string zip = DecodeBase64(Trim(TekstWezla(ElementZPrefiksem(root, "ns3", "stream"))));
        if (!IsZipArchive(zip) || !UnpackSingleEntry(zip))
            throw Error("Pobrany dokument nie jest poprawnym archiwum ZIP");
        FDocumentPdfZip = zip;
    }
}

// ---- the exchanges ----------------------------------------------------------------

int TdmBrokerWyrMed::WyslijDoBrokera(int Rodzaj, std::int64_t Klucz, const std::string& Dokument,
                                     std::int64_t Wersja)
{
    FOstatniBlad.clear();
    FWykazBledow.clear();
    // Emptied so that a failed send cannot hand the numbers of an earlier order to Zapisz.
    FNFZ_idDok.clear();
    FNFZ_nrZlec.clear();
    FPoprawnosc = true;
    FId_akcji = "putDocument";
    // Rodzaj 1 is the order and any other value the cancellation; AnulujDokument passes 2.
    FTypKomunikatu = Rodzaj == 1 ? kTypZlecenia : kTypAnulowania;
    FTextloadNs = kNsDokumentu;
    // Key 15, version 2 and Rodzaj 1 give "Zlecenie_15_ver_2_rodzaj_1", used for the work files
    // and for the entry inside the archive.
    const std::string nazwa = "Zlecenie_" + std::to_string(Klucz) + "_ver_" + std::to_string(Wersja) + "_rodzaj_" +
                              std::to_string(Rodzaj);
    std::string katalog = KatalogRoboczy();
    if (!katalog.empty() && katalog.back() != '/')
        katalog += '/';
    const std::string xml = katalog + nazwa + ".xml";
    FZipName = nazwa + ".zip";
    FZipPath = katalog + FZipName;
    // Set up before the files are written, so both are removed on every exit, even when the second
    // cannot be created or the login fails.
    struct Sprzatanie {
        std::string a, b;
        ~Sprzatanie()
        {
            ::unlink(a.c_str());
            ::unlink(b.c_str());
        }
    } sprzatanie{xml, FZipPath};
    // The document exactly as signed.
    NowyPlikRoboczy(xml, Dokument);
    NowyPlikRoboczy(FZipPath, PackBytes(nazwa + ".xml", Dokument));
    ZalogujWyrMed();
    // Leaves before the broker call, so neither the order row nor the log is touched.
    if (FBladLogowania)
        throw Error(FOstatniBlad);
    int wynik = 0;
    try {
        WywolajBroker();
        OdczytajOdpowiedz(false, false);
        wynik = 1;
    } catch (const std::exception& e) {
        // The error is kept as text instead of being passed on, so that the logout below still
        // runs and the caller can log the failed exchange.
        FOstatniBlad = DecodePolishCharRefs(e.what());
    }
    WylogujWyrMed();
    return wynik;
}

int TdmBrokerWyrMed::PobierzStatusZBrokera(const std::string& NrZlec, const std::string& IdDok)
{
    FOstatniBlad.clear();
    FWykazBledow.clear();
    FPoprawnosc = true;
    FId_akcji = "getDocumentStatus";
    FTypKomunikatu = kTypStatusu;
    FTextloadNs = kNsStatusu;
    // Set before the call, because KopertaBrokera writes them into the request.
    FNFZ_nrZlec = NrZlec;
    FNFZ_idDok = IdDok;
    // A status left from an earlier query must not pass for the answer to this one.
    FStatusZlec.clear();
    ZalogujWyrMed();
    int wynik = 0;
    try {
        WywolajBroker();
        OdczytajOdpowiedz(true, false);
        wynik = 1;
    } catch (const std::exception& e) {
        FOstatniBlad = DecodePolishCharRefs(e.what());
    }
    WylogujWyrMed();
    return wynik;
}

int TdmBrokerWyrMed::PobierzDokumentZBrokera(const std::string& NrZlec, const std::string& IdDok, bool Pdf)
{
    FOstatniBlad.clear();
    FWykazBledow.clear();
    FPoprawnosc = true;
    FId_akcji = "getDocument";
    // The verification result and the printable document are fetched by the same action; only the
    // message type differs.
    FTypKomunikatu = Pdf ? kTypPdf : kTypWeryfikacji;
    FTextloadNs = kNsPobrania;
    FNFZ_nrZlec = NrZlec;
    FNFZ_idDok = IdDok;
    // A reply that reports problems brings no document, and the previous one must not be taken for
    // it.
    FDocumentPdfZip.clear();
    ZalogujWyrMed();
    int wynik = 0;
    try {
        WywolajBroker();
        OdczytajOdpowiedz(false, true);
        wynik = 1;
    } catch (const std::exception& e) {
        FOstatniBlad = DecodePolishCharRefs(e.what());
    }
    WylogujWyrMed();
    return wynik;
}

int TdmBrokerWyrMed::Zapisz(const char* operacja, const char* anulowanie, int wynik, bool status,
                             const std::function<void()>& zmiana)
{
    if (wynik == 1) {
        try {
            // The change is made and saved in the order row first, since its success decides what
            // the log row reports.
            WyrobyMedyczne.Edit();
            zmiana();
            WyrobyMedyczneZapisz();
        } catch (const std::exception& e) {
            // A failed save leaves the row in editing; it is cancelled so that the log row is
            // added against the stored version.
            if (Editing(WyrobyMedyczne))
                WyrobyMedyczne.Cancel();
            // What NFZ gave stays known: the order is recovered by asking its
            // status, not by sending it again.
            const std::string tekst = std::string(e.what()) + "\nNFZ: nr zlecenia " + FNFZ_nrZlec +
                                      ", identyfikator dokumentu " + FNFZ_idDok;
            if (TQelProgram* program = TQelProgram::Current())
                program->LogAppend("Wyroby medyczne: " + tekst);
            FOstatniBlad = tekst;
            // The exchange is now recorded as failed: POPRAWNOSC_KOM becomes "N" and BLEDY takes
            // the text above with the NFZ numbers.
            wynik = 0;
        }
    }
    WyrMedKomAppend();
    WyrMedKom.FieldByName("DATA_GEN").SetAsDateTime(context_.Zegar ? context_.Zegar() : Now());
    WyrMedKom.FieldByName("OPERACJA").SetAsString(operacja);
    WyrMedKom.FieldByName("ANULOWANIE").SetAsString(anulowanie);
    WyrMedKom.FieldByName("REQUEST").SetAsString(nfzbroker::Zamaskowany(FRequest, {FSessionId, FAuthTokenId}));
    WyrMedKom.FieldByName("RESPONSE").SetAsString(nfzbroker::Zamaskowany(FResponse, {FSessionId, FAuthTokenId}));
    WyrMedKom.FieldByName("POPRAWNOSC_KOM").SetAsString(wynik == 1 ? "T" : "N");
    WyrMedKom.FieldByName("POPRAWNOSC_DOK").SetAsString(FPoprawnosc ? "T" : "N");
    WyrMedKom.FieldByName("BLEDY").SetAsString(wynik == 0 ? FOstatniBlad : FWykazBledow);
    // Copied after the order row was saved, so the log shows the state this exchange led to.
    // PobierzWeryfikacje passes false, because it leaves the state alone.
    if (wynik == 1 && status)
        WyrMedKom.FieldByName("STATUS").SetAsString(WyrobyMedyczne.FieldByName("STATUS").AsString());
    WyrMedKomZapisz();
    return wynik;
}

int TdmBrokerWyrMed::WyslijDokument()
{
    std::string dokument;
    // Built and signed first: a missing datum raises here, before the login, and the row and the
    // log stay as they were.
    UtworzDokumentZlecenia(dokument);
    FRequest.clear();
    FResponse.clear();
    const int wynik = WyslijDoBrokera(1, WyrobyMedyczne.FieldByName("KLUCZ").AsInteger(), dokument,
                                      WyrobyMedyczne.FieldByName("WERSJA").AsInteger());
    return Zapisz("putDocument", "N", wynik, true, [this] {
        WyrobyMedyczne.FieldByName("WYSLANY").SetAsString("T");
        WyrobyMedyczne.FieldByName("STATUS").SetAsString("+");
        // WYSLANY and the state follow the completed call, PRZYJETY only a reply without problems.
        // With problems the order is thus marked as sent and PRZYJETY keeps its earlier value.
        if (FPoprawnosc)
            WyrobyMedyczne.FieldByName("PRZYJETY").SetAsString("T");
        WyrobyMedyczne.FieldByName("NR_ZLEC_NFZ").SetAsString(FNFZ_nrZlec);
        WyrobyMedyczne.FieldByName("ID_DOK_NFZ").SetAsString(FNFZ_idDok);
    });
}

int TdmBrokerWyrMed::AnulujDokument()
{
    std::string dokument;
    UtworzDokumentAnulowania(dokument);
    FRequest.clear();
    FResponse.clear();
    const int wynik = WyslijDoBrokera(2, WyrobyMedyczne.FieldByName("KLUCZ").AsInteger(), dokument,
                                      WyrobyMedyczne.FieldByName("WERSJA").AsInteger());
    // Logged under the same operation as a send; the "T" makes WyliczWyrMedKom describe it as a
    // cancellation.
    return Zapisz("putDocument", "T", wynik, true, [this] {
        WyrobyMedyczne.FieldByName("WYSLANY").SetAsString("T");
        WyrobyMedyczne.FieldByName("STATUS").SetAsString("A");
        if (FPoprawnosc)
            WyrobyMedyczne.FieldByName("PRZYJETY").SetAsString("T");
        WyrobyMedyczne.FieldByName("NR_ZLEC_NFZ").SetAsString(FNFZ_nrZlec);
        WyrobyMedyczne.FieldByName("ID_DOK_NFZ").SetAsString(FNFZ_idDok);
    });
}

int TdmBrokerWyrMed::PobierzStatus()
{
    // Emptied before the exchange, so that a failure before the broker call cannot log the texts
    // of an earlier one.
    FRequest.clear();
    FResponse.clear();
    const int wynik = PobierzStatusZBrokera(WyrobyMedyczne.FieldByName("NR_ZLEC_NFZ").AsString(),
                                            WyrobyMedyczne.FieldByName("ID_DOK_NFZ").AsString());
    return Zapisz("getDocumentStat", "N", wynik, true, [this] {
        WyrobyMedyczne.FieldByName("STATUS").SetAsString(FStatusZlec);
        WyrobyMedyczne.FieldByName("STATUSDOK").SetAsString(FStatusZlec);
    });
}

int TdmBrokerWyrMed::PobierzWeryfikacje()
{
    FRequest.clear();
    FResponse.clear();
    const int wynik = PobierzDokumentZBrokera(WyrobyMedyczne.FieldByName("NR_ZLEC_NFZ").AsString(),
                                              WyrobyMedyczne.FieldByName("ID_DOK_NFZ").AsString(), false);
    return Zapisz("getDocumentWer", "N", wynik, false, [this] {
        // With problems reported, the result stored earlier in PDFZIPWER is kept.
        if (FPoprawnosc)
            WyrobyMedyczne.FieldByName("PDFZIPWER").SetAsString(FDocumentPdfZip);
    });
}

int TdmBrokerWyrMed::PobierzDokument()
{
    FRequest.clear();
    FResponse.clear();
    const int wynik = PobierzDokumentZBrokera(WyrobyMedyczne.FieldByName("NR_ZLEC_NFZ").AsString(),
                                              WyrobyMedyczne.FieldByName("ID_DOK_NFZ").AsString(), true);
    return Zapisz("getDocument", "N", wynik, true, [this] {
        // The state changes whenever the call completed, while PDFZIP is replaced only when the
        // reply named no problems and its archive passed the check in OdczytajOdpowiedz.
        WyrobyMedyczne.FieldByName("STATUS").SetAsString("!");
        if (FPoprawnosc)
            WyrobyMedyczne.FieldByName("PDFZIP").SetAsString(FDocumentPdfZip);
    });
}

} // namespace qel
