/*
 * Registers patients and their orders with the NFZ waiting lists through a SOAP broker and records
 * the answers. An exchange has a fixed order: log in, build the message from the open patient and
 * order rows, call a service, then log the exchange and stamp the rows. The message, reply, status
 * and error sit in shared KOLCE_ members, so they are cleared before an exchange and must be read
 * before the next one. Single sends, group walks and lookups share the same call and logging
 * steps; a group walk keeps one session open for its whole selection.
 */
#include "dAP_KOLCE.h"

#include "BrokerKoperty.h"
#include "QelCodePages.h"
#include "QelContact.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelFirebirdErrors.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "QelSoap.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "QelXmlText.h"
#include "ServiceBrokerKolce.h"
#include "ZapytanieSystemu.h"
#include "dPacjenci.h"
#include "dZlecenia.h"
#include "kolce_kol_pac_v41.h"
#include "kolce_pac_v41.h"
#include "kolce_wspolne.h"

#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include <array>
#include <cmath>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace qel {

namespace {

using nfzbroker::AtrybutElementu;
using nfzbroker::DataWywolania;
using nfzbroker::IdentyfikatoryOdpowiedzi;
using nfzbroker::kMaska;
using nfzbroker::kOddzialy;
using nfzbroker::kOddzialyZTypem;
using nfzbroker::kSoapEnvelope;
using nfzbroker::kTypy;
using nfzbroker::Pisarz;
using nfzbroker::PierwszyElement;
using nfzbroker::PierwszyWOdpowiedzi;
using nfzbroker::Wywolanie;
using nfzbroker::Zamaskowany;

// A code is looked for in the text, as the payer's login rules for the
// waiting lists have it: one that occurs anywhere in it is accepted.
bool JestNaLiscie(const char* lista, const std::string& kod)
{
    // An empty code is found at position 0 and so counts as present, which is why the refusals in
    // Zaloguj test for empty before they call this.
    return std::string_view(lista).find(kod) != std::string_view::npos;
}

// A sending service carries KOLCE_wysylka as its payload and answers with a message_ext element.
// KopertaUslugi, the dump hook and WywolajUsluge all branch on this test, so a new sending service
// has to be listed here to get its payload out and its status read.
bool UslugaWysylajaca(const std::string& usluga)
{
    return usluga == "dodPac" || usluga == "aktPac" || usluga == "dodHarmPac" || usluga == "aktHarmPac";
}

// List services take their conditions as named parameters and have their status read from the
// reply's text. A service that neither this test nor the sending one knows leaves KOLCE_status
// empty after the call.
bool UslugaListy(const std::string& usluga) { return usluga == "listPac" || usluga == "listHarmPac"; }

// The territorial codes the installations need fixed by their locality
// (capitals, trimmed, compared exactly).
const char* KodTerytorialnyMiejscowosci(const std::string& miejscowosc)
{
    static const std::array<std::pair<const char*, const char*>, 4> kody = {
        {{"ŁÓDŹ", "1061011"}, {"KRAKOW", "1261011"}, {"ZGIERZ", "1020031"}, {"PABIANICE", "1008021"}}};
    // With spaces and case evened out, " zgierz " becomes ZGIERZ and gives 1020031. A locality
    // outside the table gives nullptr, and the patient's own code is then left as it is.
    const std::string klucz = UpperCase(Trim(miejscowosc));
    for (const auto& [nazwa, kod] : kody)
        if (klucz == nazwa)
            return kod;
    return nullptr;
}

} // namespace

// The account is handed over as a callback, so Zaloguj asks for it at login time and a password
// changed in the meantime is picked up. The callback and the two pointers refer to the program
// itself, which therefore has to outlive the context.
KolceProgramContext KolceProgramContext::ZProgramu(TQelProgram& program)
{
    KolceProgramContext c;
    c.Ini = &program.IniFile();
    c.Variables = &program.ProgramVariables(0);
    c.KontoNFZ = [&program] { return program.eWUS(); };
    return c;
}

// The settings are read from context_, not from the parameter, which has been moved from by then;
// members are initialised in the order of their declaration, so context_ must stay declared before
// settings_. Without an Ini the settings are defaults and the dump folder stays empty, which turns
// dumping off.
TdmAP_KOLCE::TdmAP_KOLCE(TdmSystem& system, KolceProgramContext context)
    : system_(system), context_(std::move(context)),
      settings_(context_.Ini ? nfzbroker::ReadBrokerNFZSettings(*context_.Ini) : nfzbroker::BrokerNFZSettings{}),
      xml_kolce_pac_v41_(std::make_unique<TXMLDocument>(kolce_pac_v41::BindingConvention())),
      xml_kolce_kol_pac_v41_(std::make_unique<TXMLDocument>(kolce_kol_pac_v41::BindingConvention())),
      xml_(std::make_unique<TXMLDocument>())
{
    BlokadaKomWygasnieciaHasla = false;
    BezWyswietlaniaKomunikatuHasla = false;
    // The dump folder is read once.
    if (context_.Ini)
        FKatalogNFZ = Trim(context_.Ini->ReadAsString("PROGRAM", "KATALOGNFZ", ""));
    // Zrzut joins folder, operation and ending without a separator of its own: "dump" has to
    // become "dump/" to give "dump/login_Request.xml".
    if (!FKatalogNFZ.empty() && FKatalogNFZ.back() != '/')
        FKatalogNFZ += '/';
    FId_schematu = settings_.KolceLocation();
    FWersja = "4.1";
    FAuth = nfzbroker::GetAuthNFZ(settings_, "", nullptr, 1);
    FServiceBroker = nfzbroker::GetServiceBrokerKolce(settings_);
    PrzygotujKlienta(FAuth->Client(), true);
    PrzygotujKlienta(FServiceBroker->Client(), false);
}

// The password stays in FPass between logins and the last envelope stays in envelope_, so both are
// overwritten before their memory is given back.
TdmAP_KOLCE::~TdmAP_KOLCE()
{
    WipeString(FPass);
    WipeString(envelope_);
}

// Both hooks capture this and work on the module's members, so the clients must not make a call
// once the module is gone. The auth flag tells which envelope builder produces the dump: login and
// logout for one client, executeService for the other.
void TdmAP_KOLCE::PrzygotujKlienta(SoapClient& client, bool auth)
{
    client.SetContentType("text/xml; charset=utf-8");
    // The envelope goes out as this module wrote it.
    client.SetBeforeSend([this, auth](const std::string& operation, std::string& request) {
        // The text the client built from BodyXml is replaced as a whole. A caller must therefore
        // have filled envelope_ before the call; the short BodyXml given in the requests does not
        // reach the broker.
        request = envelope_;
        if (auth)
            Zrzut(operation, "_Request.xml",
                  operation == "login" ? KopertaLogowania(true) : KopertaWylogowania(true));
        else {
            Zrzut(operation, "_Request.xml", KopertaUslugi(true));
            if (UslugaWysylajaca(FId_akcji))
                Zrzut(operation, "_wysylka.xml", KOLCE_wysylka);
        }
    });
    // The reply is dumped before anything is read from it.
    client.SetAfterReceive([this](const std::string& operation, const std::string& reply) {
        // reply_ keeps the raw text, because WywolajUsluge logs it and searches it afterwards. The
        // session identifiers are masked in the dumped copy alone.
        reply_ = reply;
        if (!FKatalogNFZ.empty())
            Zrzut(operation, "_Response.xml",
                  Zamaskowany(reply, IdentyfikatoryOdpowiedzi(reply, {FSessionId, FAuthTokenId})));
    });
}

// An empty folder means no dumps. The name comes from the SOAP operation, not the service, so
// dodPac and aktHarmPac both go to executeService_Request.xml.
void TdmAP_KOLCE::Zrzut(const std::string& operacja, const char* koncowka, const std::string& tekst) const
{
    if (FKatalogNFZ.empty())
        return;
    WritePrivateFileBytes(FKatalogNFZ + operacja + koncowka, tekst);
}

// ---- Envelopes ---------------------------------------------------------------

std::string TdmAP_KOLCE::KopertaLogowania(bool doZrzutu) const
{
    // The copy for the dump gets an empty password; the envelope to be sent gets FPass.
    return nfzbroker::KopertaLogowaniaBrokera(settings_, {FId_ow, FType, FidntSwd, FIdntLek, FLogin, std::string()},
                                              doZrzutu ? std::string() : FPass);
}

std::string TdmAP_KOLCE::KopertaWylogowania(bool doZrzutu) const
{
    return nfzbroker::KopertaWylogowaniaBrokera(settings_, doZrzutu ? kMaska : FSessionId,
                                                doZrzutu ? kMaska : FAuthTokenId);
}

// Zamknij ends the innermost open element, so the order of these calls is the structure of the
// envelope, and an added Otworz needs its own Zamknij at the right depth. The session and token
// come from the last successful Zaloguj and are masked in the dump's copy.
std::string TdmAP_KOLCE::KopertaUslugi(bool doZrzutu) const
{
    Pisarz p;
    p.Deklaracja("UTF-8");
    p.Otworz("soapenv:Envelope");
    p.Atrybut("xmlns:soapenv", kSoapEnvelope);
    p.Atrybut("xmlns:com", settings_.CommonNamespace);
    p.Atrybut("xmlns:brok", settings_.BrokerNamespace);
    p.Otworz("soapenv:Header");
    p.Otworz("com:session");
    p.Atrybut("id", doZrzutu ? kMaska : FSessionId);
    p.Atrybut("xmlns:ns1", settings_.CommonNamespace);
    p.Zamknij();
    p.Otworz("com:authToken");
    p.Atrybut("id", doZrzutu ? kMaska : FAuthTokenId);
    p.Atrybut("xmlns:ns1", settings_.CommonNamespace);
    p.Zamknij();
    p.Zamknij();
    p.Otworz("soapenv:Body");
    p.Otworz("brok:executeService");
    p.Otworz("com:location");
    p.Element("com:namespace", FId_schematu);
    p.Element("com:localname", FId_akcji);
    p.Element("com:version", FWersja);
    p.Zamknij();
    p.Element("brok:date", DataWywolania());
    // The parameters point at members, so whatever they hold at this moment goes out.
    // UstalIdentyfikatorPacjenta must have run before either list service, and
    // TestZleceniaWKolceDilo fills the place and procedure codes for listHarmPac.
    std::vector<std::pair<const char*, const std::string*>> params;
    if (FId_akcji == "listPac")
        params = {{"kod-ow-nfz", &FId_ow}, {"id-swd", &FidntSwd}, {"osoba", &FOsoba}, {"typ-id", &FTypIdPac},
                  {"id-osoby", &FIdPac}};
    else if (FId_akcji == "listHarmPac")
        params = {{"kod-ow-nfz", &FId_ow}, {"id-swd", &FidntSwd}, {"kod-tech-miejsca", &FKodTechMiejsca},
                  {"kod-proc", &FKodProc},  {"osoba", &FOsoba},     {"typ-id", &FTypIdPac},
                  {"id-osoby", &FIdPac}};
    if (!params.empty()) {
        p.Otworz("brok:params");
        for (const auto& [name, value] : params) {
            p.Otworz("brok:item");
            p.Element("brok:name", name);
            p.Element("brok:value", *value);
            p.Zamknij();
        }
        p.Zamknij();
    }
    // The payload element is written for the list services too, where it stays empty; a textload
    // is added when there is a message to send.
    p.Otworz("brok:payload");
    if (UslugaWysylajaca(FId_akcji)) {
        p.Otworz("brok:textload");
        p.Tresc(KOLCE_wysylka);
        p.Zamknij();
    }
    p.Zamknij();
    p.Zamknij();
    p.Zamknij();
    p.Zamknij();
    return p.Tekst();
}

// ---- Session -------------------------------------------------------------------

std::int64_t TdmAP_KOLCE::ZakladZlecenia()
{
    if (!dmZlecenia)
        return 0;
    TQelClientDataSet& z = dmZlecenia->Zlecenia;
    // An order of TYP "C" belongs to the unit that ordered it, any other to the unit that performs
    // it. The login, the place code and the checks all use this choice, so they agree on one unit.
    // Without an orders module the unit is 0.
    return TrimmedTextIfPresent(z, "TYP") == "C" ? FieldIntIfPresent(z, "ZLC_ZAKLAD")
                                                 : FieldIntIfPresent(z, "WYK_ZAKLAD");
}

// Collects the branch, provider type and identifier, calls login and keeps the session and token
// for later envelopes. The open order decides the unit and so the installation, which means the
// order must be open before the login. Missing data raises before anything is sent.
void TdmAP_KOLCE::Zaloguj()
{
    const std::int64_t zaklad = ZakladZlecenia();
    const TQelParamList noVariables;
    const TQelParamList& zmienne = context_.Variables ? *context_.Variables : noVariables;
    std::int64_t instalacja = 0;
    {
        ZapytanieSystemu z(system_);
        instalacja = z.Wartosc("SELECT INSTALACJA_NFZ FROM Zaklady WHERE klucz = ?", {Variant(zaklad)}).AsInteger();
        FidntSwd.clear();
        FType.clear();
        // With an installation on the unit, branch and identifier come from its row and the type
        // is "SWD" where the branch needs one. Without it the program variables give the branch
        // here and the type and identifier further down. An installation whose row is not found
        // leaves the branch empty and is refused below.
        if (instalacja > 0) {
            const auto rows =
                z.Wiersze("SELECT oddzial, kod_swiadcz FROM Instalacje_NFZ WHERE klucz = ?", {Variant(instalacja)});
            FId_ow = rows.empty() ? std::string() : Trim(rows.front()[0].AsString());
            if (JestNaLiscie(kOddzialyZTypem, FId_ow)) {
                FType = "SWD";
                FidntSwd = rows.empty() ? std::string() : Trim(rows.front()[1].AsString());
            }
        } else {
            FId_ow = Trim(zmienne.ReadAsString("domyslne", "KCh", ""));
        }
    }
    if (FId_ow.empty() || !JestNaLiscie(kOddzialy, FId_ow))
        throw Error("Brak lub błędny oddział NFZ w danych instalacji");
    if (JestNaLiscie(kOddzialyZTypem, FId_ow)) {
        if (instalacja <= 0)
            FType = UpperCase(Trim(zmienne.ReadAsString("Firma", "EWUS_TYP", "")));
        if (FType.empty() || !JestNaLiscie(kTypy, FType))
            throw Error("Brak typu świadczeniodawcy w danych instalacji");
        // The identifier is required for type "SWD" alone. A branch outside kOddzialyZTypem skips
        // the whole block and logs in with an empty type.
        if (FType == "SWD") {
            if (instalacja <= 0)
                FidntSwd = Trim(zmienne.ReadAsString("Firma", "EWUS_IDENT", ""));
            if (FidntSwd.empty())
                throw Error("Brak identyfikatora świadczeniodawcy w danych instalacji");
        }
    }
    const TQelServiceLogin konto = context_.KontoNFZ ? context_.KontoNFZ() : TQelServiceLogin{};
    FLogin = konto.usr;
    WipeString(FPass);
    FPass = konto.psw;
    FIdntLek = konto.idntLek;
    if (FLogin.empty() || FPass.empty())
        throw Error("Brak danych logowania");

    FloginReturn.clear();
    SoapRequest request;
    request.Action = request.Operation = operation_ = "login";
    request.Namespaces = nfzbroker::EnvelopeNamespaces(settings_);
    request.BodyXml = "<auth:login/>";
    envelope_ = KopertaLogowania();
    // The login envelope holds the password in plain text. The guard overwrites it on return and
    // on a raised error alike, and it has to come after envelope_ is filled and before the call.
    struct Wipe {
        std::string& text;
        ~Wipe() { WipeString(text); }
    } wipe{envelope_};
    SoapReply reply;
    reply = Wywolanie(FAuth->Client(), request);
    if (reply.IsFault())
        nfzbroker::RaiseBrokerFault(reply, settings_);
    const std::string session = Trim(AtrybutElementu(PierwszyWOdpowiedzi(reply, "session"), "id"));
    const std::string token = Trim(AtrybutElementu(PierwszyWOdpowiedzi(reply, "authToken"), "id"));
    if (session.empty() || token.empty())
        throw Error(kNiepoprawnaOdpowiedzBrokera);
    // The members change once both values are known to be there, so a reply with a session but no
    // token does not leave a mixed pair behind.
    FSessionId = session;
    FAuthTokenId = token;
    FloginReturn = SoapText(PierwszyWOdpowiedzi(reply, "loginReturn"));
    // The session is already usable here; what follows concerns the password's expiry warning
    // alone, so leaving early still means a successful login.
    if (BlokadaKomWygasnieciaHasla || CharCount(FloginReturn) <= 6)
        return;
    const std::string ostrzezenie = nfzbroker::OstrzezenieWygasnieciaHasla(FloginReturn);
    if (!ostrzezenie.empty() && !BezWyswietlaniaKomunikatuHasla)
        InfoMessage(ostrzezenie);
}

// Uses the session and token of the last login and raises when the broker answers with a fault.
// Callers that must not lose an earlier error go through WylogujPoWymianie or SesjaGrupy.
void TdmAP_KOLCE::Wyloguj()
{
    SoapRequest request;
    request.Action = request.Operation = operation_ = "logout";
    request.Namespaces = nfzbroker::EnvelopeNamespaces(settings_);
    request.BodyXml = "<auth:logout/>";
    envelope_ = KopertaWylogowania();
    SoapReply reply;
    reply = Wywolanie(FAuth->Client(), request);
    if (reply.IsFault())
        nfzbroker::RaiseBrokerFault(reply, settings_);
}

// Calls one service and sorts its answer into the KOLCE_ members. For a sending service the
// message must already be in KOLCE_wysylka, since the envelope is built from it here. A fault or a
// "NODATA" answer to a sending service is raised, so the callers' next step, the log row, is not
// reached.
void TdmAP_KOLCE::WywolajUsluge(const std::string& usluga)
{
    FId_akcji = usluga;
    SoapRequest request;
    request.Action = request.Operation = operation_ = "executeService";
    request.Namespaces = nfzbroker::EnvelopeNamespaces(settings_);
    request.BodyXml = "<brok:executeService/>";
    envelope_ = KopertaUslugi();
    FRequest = envelope_;
    SoapReply reply;
    // The receive hook fills reply_. It is emptied first so that the text of an earlier call
    // cannot be taken for this one's.
    reply_.clear();
    reply = Wywolanie(FServiceBroker->Client(), request);
    const std::string& text = reply_;
    // The reply is stored before the fault is raised, so the text that explains a refusal can
    // still be read after the error.
    FResponse = text;
    KOLCE_odpowiedz = text;
    KOLCE_status.clear();
    KOLCE_opis.clear();
    if (reply.IsFault())
        nfzbroker::RaiseBrokerFault(reply, settings_);
    if (UslugaWysylajaca(usluga)) {
        xmlNode* message = PierwszyWOdpowiedzi(reply, "message_ext");
        // For an accepted schedule the text attribute read below is more than a description:
        // ZapiszWymiane stores KOLCE_opis as the order's identifier on the list.
        KOLCE_status = Trim(AtrybutElementu(message, "status"));
        // Some brokers escape the description once more than XML needs.
        KOLCE_opis = XmlDecodeReferences(DecodePolishCharRefs(AtrybutElementu(message, "text")));
        if (KOLCE_status == "NODATA")
            throw Error(KOLCE_opis);
    } else if (UslugaListy(usluga)) {
        // A list reply has no status of its own here: the word nodata anywhere in the text gives
        // "NODATA", anything else that is not a fault gives "OK".
        KOLCE_status = text.find("nodata") != std::string::npos ? "NODATA" : "OK";
    }
}

// Has to run before the message is built, because the builders write KOLCE_wysylka. It also keeps
// the log row of a list call, which has no message, from showing the previous one.
void TdmAP_KOLCE::WyczyscWymiane()
{
    KOLCE_wysylka.clear();
    KOLCE_odpowiedz.clear();
    KOLCE_status.clear();
    KOLCE_opis.clear();
    KOLCE_error.clear();
}

// ---- Patient -------------------------------------------------------------------

namespace {

// The identifier of a patient row: the PESEL, else the identity document of
// types 1 to 4. False when neither is there.
bool IdentyfikatorWiersza(const std::string& pesel, const std::string& typDowodu, const std::string& dowod,
                          std::string& rodzaj, std::string& identyfikator)
{
    if (!pesel.empty()) {
        rodzaj = "P";
        identyfikator = pesel;
        return true;
    }
    if (dowod.empty())
        return false;
    static const std::array<std::pair<const char*, const char*>, 4> typy = {
        {{"1", "D"}, {"2", "T"}, {"3", "R"}, {"4", "I"}}};
    for (const auto& [typ, kod] : typy)
        if (typDowodu == typ) {
            rodzaj = kod;
            identyfikator = dowod;
            return true;
        }
    // The output strings are not touched on failure, so the members the caller cleared beforehand
    // stay empty and can be tested.
    return false;
}

} // namespace

// Sets FTypIdPac, FIdPac and FOsoba together. The patient's own PESEL or document comes first with
// FOsoba "P"; failing that, the row named in UBEZPIECZYCIEL is tried with "O". For example, a
// child with neither PESEL nor document whose UBEZPIECZYCIEL row has a PESEL gives "P", that PESEL
// and "O". False means that no usable identifier was found in either row.
bool TdmAP_KOLCE::UstalIdentyfikatorPacjenta()
{
    FTypIdPac.clear();
    FIdPac.clear();
    FOsoba = "P";
    if (!dmPacjenci)
        return false;
    TQelClientDataSet& p = dmPacjenci->Pacjenci;
    IdentyfikatorWiersza(TrimmedTextIfPresent(p, "Pesel"), TrimmedTextIfPresent(p, "TypDowodu"),
                         TrimmedTextIfPresent(p, "Dowod"), FTypIdPac, FIdPac);
    const std::int64_t ubezpieczyciel = FieldIntIfPresent(p, "UBEZPIECZYCIEL");
    if ((FTypIdPac.empty() || FIdPac.empty()) && ubezpieczyciel > 0) {
        ZapytanieSystemu z(system_);
        const auto rows =
            z.Wiersze("SELECT Pesel, TypDowodu, Dowod FROM Pacjenci WHERE klucz = ?", {Variant(ubezpieczyciel)});
        FOsoba = "O";
        if (!rows.empty())
            IdentyfikatorWiersza(Trim(rows.front()[0].AsString()), Trim(rows.front()[1].AsString()),
                                 Trim(rows.front()[2].AsString()), FTypIdPac, FIdPac);
    }
    return !FTypIdPac.empty() && !FIdPac.empty();
}

// Raises the first thing missing before a login or a message is attempted. The identifier test
// comes first because it also fails when there is no patient module, which makes the use of
// dmPacjenci below possible.
void TdmAP_KOLCE::SprawdzDaneWysylki()
{
    if (!UstalIdentyfikatorPacjenta())
        throw Error("Brak identyfikatora pacjenta - pesel, ...");
    TQelClientDataSet& p = dmPacjenci->Pacjenci;
    auto kodPocztowy = [](const std::string& kod) { return !kod.empty() && kod != "-"; };
    // The untrimmed text decides which address is meant, the trimmed texts decide whether it is
    // complete. A residence town of blanks alone thus selects the residence address and is then
    // refused, and the registered address is not used in its place. ZbudujKomunikatPacjenta
    // chooses the same way, and the two must stay in step.
    if (!FieldTextIfPresent(p, "MSZMIEJSCOWOSC").empty()) {
        if (!kodPocztowy(TrimmedTextIfPresent(p, "MSZKODPOCZTOWY")) ||
            TrimmedTextIfPresent(p, "MSZMIEJSCOWOSC").empty() || TrimmedTextIfPresent(p, "MSZDOM").empty())
            throw Error("Brak komletu danych adresu zamieszkania - kod pocztowy, miejscowość, ulica, dom");
    } else if (!kodPocztowy(TrimmedTextIfPresent(p, "ADRKODPOCZTOWY")) ||
               TrimmedTextIfPresent(p, "ADRMIEJSCOWOSC").empty() || TrimmedTextIfPresent(p, "ADRDOM").empty()) {
        throw Error("Brak komletu danych adresu zameldowania - kod pocztowy, miejscowość, ulica, dom");
    }
    TQelClientDataSet* z = dmZlecenia ? &dmZlecenia->Zlecenia : nullptr;
    const std::int64_t zaklad = ZakladZlecenia();
    if (TrimmedTextIfPresent(z, "DOK_UBEZP_TYP_INSTYTUCJI") != "N" ||
        TrimmedTextIfPresent(z, "DOK_UBEZP_ODDZIAL_NFZ").empty())
        throw Error("Brak/błędne dane płatnika - oddział NFZ");
    ZapytanieSystemu q(system_);
    const int firma = context_.Variables ? context_.Variables->ReadAsInteger("Firma", "Klucz", 0) : 0;
    if (Trim(q.Wartosc("SELECT KOD_SWIADCZ FROM Firmy WHERE klucz = ?", {Variant(firma)}).AsString()).empty())
        throw Error("Brak identyfikatora NFZ dla firmy");
    if (Trim(q.Wartosc("SELECT Kod_oddz_NFZ FROM Zaklady WHERE klucz = ?", {Variant(zaklad)}).AsString()).empty())
        throw Error("Brak kodu NFZ dla dozodoru/oddziału");
    // In a group reservation the run brings its own procedure and code, so an order with no
    // procedure is let through here and completed later by ZapiszWymiane or WczytajPozycje.
    if (!FGrupowaRezerwacja) {
        const std::int64_t procedura = FieldIntIfPresent(z, "PROCEDURA");
        if (procedura == 0)
            throw Error("Brak danych procedury");
        if (Trim(q.Wartosc("SELECT KodBadaniaNFZ FROM Procedury WHERE klucz = ?", {Variant(procedura)}).AsString())
                .empty())
            throw Error("Brak kodu NFZ w opisie procedury");
    }
    // An oncology order is described by its card number and stage, any other by PRZYPADEK; the
    // schedule builder relies on the same split.
    if (FDilo) {
        if (TrimmedTextIfPresent(z, "ONKOLOGIA_KARTA").empty())
            throw Error("Brak numeru karty DILO");
        if (TrimmedTextIfPresent(z, "ONKOLOGIA_ETAP").empty())
            throw Error("Brak etapu DILO");
    } else if (TrimmedTextIfPresent(z, "PRZYPADEK").empty()) {
        throw Error("Brak opisu pilny/stabilny");
    }
}

// Builds the patient message used by both dodPac and aktPac and leaves its text in KOLCE_wysylka.
// It can also write to the patient's row, when the locality has a fixed territorial code.
void TdmAP_KOLCE::ZbudujKomunikatPacjenta()
{
    if (!dmPacjenci)
        throw Error("Brak danych pacjenta");
    TQelClientDataSet& p = dmPacjenci->Pacjenci;
    auto* root =
        kolce_pac_v41::NewKomunikat(*xml_kolce_pac_v41_, settings_.NfzWebAddress + kolce_pac_v41::kNamespacePath);
    auto* pac = root->GetPac();
    // A message without an identifier is of no use to the list.
    if (!UstalIdentyfikatorPacjenta())
        throw Error("Brak identyfikatora pacjenta - pesel, ...");
    pac->SetTypid(FTypIdPac);
    pac->SetIdosoby(FIdPac);
    pac->SetOsoba(FOsoba);

    auto* dane = pac->GetPacdane();
    dane->SetImie(TrimmedTextIfPresent(p, "IMIE"));
    if (const std::string imie2 = TrimmedTextIfPresent(p, "DRUGIEIMIE"); !imie2.empty())
        dane->SetImie2(imie2);
    dane->SetNazwisko(TrimmedTextIfPresent(p, "NAZWISKO"));

    auto* adres = pac->GetPacadres();
    const std::string panstwo = TrimmedTextIfPresent(p, "ADRPANSTWO");
    adres->SetPanstwo(panstwo.empty() ? "PL" : panstwo);
    // One prefix picks the whole address: MSZ when a residence town is entered, otherwise ADR.
    // Fields of the two addresses are not mixed, while country and telephone come from the ADR
    // columns in both cases.
    const bool zamieszkanie = !FieldTextIfPresent(p, "MSZMIEJSCOWOSC").empty();
    const std::string pre = zamieszkanie ? "MSZ" : "ADR";
    if (!zamieszkanie && TrimmedTextIfPresent(p, "ADRMIEJSCOWOSC").empty())
        throw Error("Brak miejscowości zamieszkania");
    const std::string miejscowosc = TrimmedTextIfPresent(p, pre + "MIEJSCOWOSC");
    adres->SetKodpocztowy(TrimmedTextIfPresent(p, pre + "KODPOCZTOWY"));
    adres->SetMiejscowosc(miejscowosc);
    if (const std::string ulica = TrimmedTextIfPresent(p, pre + "ULICA"); !ulica.empty())
        adres->SetUlica(ulica);
    adres->SetNrdomu(TrimmedTextIfPresent(p, pre + "DOM"));
    if (const std::string lokal = TrimmedTextIfPresent(p, pre + "LOKAL"); !lokal.empty())
        adres->SetNrlok(lokal);
    const std::string kolumnaTeryt = pre + "KODTERYT";
    const char* kod = KodTerytorialnyMiejscowosci(miejscowosc);
    // The corrected code is saved in the patient's row and then read back below as the value to
    // send. The save happens before the call, so the correction stays even if the broker refuses
    // the message. An equal code causes no write.
    if (kod && TrimmedTextIfPresent(p, kolumnaTeryt) != kod) {
        p.Edit();
        p.FieldByName(kolumnaTeryt).SetAsString(kod);
        dmPacjenci->PacjenciZapisz();
    }
    if (const std::string teryt = TrimmedTextIfPresent(p, kolumnaTeryt); !teryt.empty())
        adres->SetTeryt(teryt);
    else if (adres->GetPanstwo() == "PL")
        throw Error("Brak kodu terytorialnego");

    // The telephone is optional: a number that is empty or not recognised as a telephone number is
    // left out without an error.
    if (const std::string telefon = TrimmedTextIfPresent(p, "ADRTELEFON"); !telefon.empty() && IsPhoneNumber(telefon))
        pac->GetPackontakt()->SetTelefon(telefon);

    KOLCE_wysylka = kolce::TekstKomunikatu(*xml_kolce_pac_v41_);
}

// ---- Schedule -----------------------------------------------------------------

namespace {

std::string DataTekst(TDateTime t) { return FormatDateTime("yyyy-mm-dd", t); }
// In this format nn stands for minutes, as mm is the month.
std::string CzasTekst(TDateTime t) { return FormatDateTime("hh:nn:ss", t); }

// A diagnosis code as the list takes it: four characters (a letter and three
// digits) cut to the category's three.
std::string KodRozpoznania(std::string kod)
{
    // "J451" becomes "J45"; "J45" and the five characters of "J45.1" stay as they are, since the
    // dot counts as a character.
    if (CharCount(kod) == 4)
        kod = LeftChars(kod, 3);
    return kod;
}

// Entitlements that admit a patient out of turn.
constexpr std::array<const char*, 17> kUprawnieniaPozaKolejnoscia = {
    "47CZN", "47C0A", "47CRP", "24A",  "24BŻ", "24BF", "24BABW", "24CŻ",  "24CF",
    "24CABW", "47CZ", "47CIB", "47CIW", "47CK", "47CC", "47CDN",  "47CZND"};

// Switched on for the span of the object, off again on every path.
struct Wlaczony {
    bool& flaga;
    explicit Wlaczony(bool& f) : flaga(f) { flaga = true; }
    // The flag ends at false, not at its earlier value. Two of these on the same flag must not be
    // nested, or the inner one would switch it off for the rest of the outer span.
    ~Wlaczony() { flaga = false; }
    Wlaczony(const Wlaczony&) = delete;
    Wlaczony& operator=(const Wlaczony&) = delete;
};

} // namespace

// Builds the order's schedule message and leaves it in KOLCE_wysylka. ADzialanie 1 adds an entry,
// 2 changes its date, 3 strikes it off as performed and 4 strikes it off with the order's own
// reason; 1 and 2 write the date part, 3 and 4 the removal part. FDilo and the group members must
// be set before the call. The order may be edited and saved on the way when its diagnosis is
// filled in.
void TdmAP_KOLCE::ZbudujKomunikatHarmonogramu(int dzialanie)
{
    if (!dmZlecenia)
        throw Error("Brak danych zlecenia");
    TQelClientDataSet& z = dmZlecenia->Zlecenia;
    ZapytanieSystemu q(system_);
    auto* root = kolce_kol_pac_v41::NewKomunikat(*xml_kolce_kol_pac_v41_,
                                                 settings_.NfzWebAddress + kolce_kol_pac_v41::kNamespacePath);
    auto* harmonogram = root->GetHarmonogram();
    const std::string typ = TrimmedTextIfPresent(z, "TYP");
    const std::int64_t zaklad = ZakladZlecenia();

    const TQelParamList noVariables;
    const TQelParamList& zmienne = context_.Variables ? *context_.Variables : noVariables;
    harmonogram->SetKodownfz(Trim(zmienne.ReadAsString("Domyslne", "KCh", "")));
    harmonogram->SetIdswd(Trim(q.Wartosc("SELECT KOD_SWIADCZ FROM Firmy WHERE klucz = ?",
                                         {Variant(zmienne.ReadAsInteger("Firma", "Klucz", 0))})
                                   .AsString()));
    harmonogram->SetKodtechmiejsca(
        Trim(q.Wartosc("SELECT Kod_oddz_NFZ FROM Zaklady WHERE klucz = ?", {Variant(zaklad)}).AsString()));

    const std::int64_t procedura = FieldIntIfPresent(z, "PROCEDURA");
    // An order without a procedure gets the code of the group run. With a procedure the code comes
    // from its own description and must not be empty.
    if (procedura < 1) {
        harmonogram->SetKodproc(FKodGrupowejProcedury);
    } else {
        const std::string kod =
            Trim(q.Wartosc("SELECT KodBadaniaNFZ FROM Procedury WHERE klucz = ?", {Variant(procedura)}).AsString());
        if (kod.empty())
            throw Error("Brak kodu badania NFZ dla procedury");
        harmonogram->SetKodproc(kod);
    }

    UstalIdentyfikatorPacjenta();
    auto* pac = harmonogram->GetPac();
    pac->SetTypid(FTypIdPac);
    pac->SetIdosoby(FIdPac);
    pac->SetOsoba(FOsoba);

    std::string idNfz;
    TDateTime zapis = 0;
    // An order that replaces another one, named in PRZENIESIENIE, takes the list identifier and
    // the entry date from that earlier order, because that is the entry the list knows. Its own
    // columns are used when PRZENIESIENIE is below 1. FDilo picks ID_DILO or ID_KOLCE in both
    // cases.
    if (const std::int64_t przeniesienie = FieldIntIfPresent(z, "PRZENIESIENIE"); przeniesienie < 1) {
        idNfz = TrimmedTextIfPresent(z, FDilo ? "ID_DILO" : "ID_KOLCE");
        zapis = FieldDateIfPresent(z, "DATA");
    } else {
        const auto rows =
            q.Wiersze("SELECT id_kolce, id_dilo, data FROM Zlecenia WHERE klucz = ?", {Variant(przeniesienie)});
        if (!rows.empty())
            idNfz = Trim(rows.front()[FDilo ? 1 : 0].AsString());
        if (idNfz.empty())
            throw Error("Przenoszona rezerwacja nie jest zarejestrowana w NFZ");
        // The row can be read without another test: had the query found nothing, the identifier
        // would be empty and the error above raised.
        zapis = rows.front()[2].IsNull() ? 0 : rows.front()[2].AsDateTime();
    }

    auto* poz = harmonogram->GetPoz();
    poz->SetIdpozswd(IntToStr(FieldIntIfPresent(z, "KLUCZ")));
    poz->SetDatazapisu(DataTekst(zapis));
    poz->SetCzaszapisu(CzasTekst(zapis));

    // The diagnosis is looked for in turn in the order, in the patient's latest stay or visit at
    // the unit, and in the group's justification, which goes out as Powod instead. A text under
    // three characters counts as missing at the first two steps. With none of the three the
    // message is refused.
    if (const std::string choroba = TrimmedTextIfPresent(z, "CHOROBA"); CharCount(choroba) >= 3) {
        poz->SetRozpoznanie(KodRozpoznania(choroba));
    } else {
        const Variant pacjent(FieldIntIfPresent(z, "PACJENT"));
        const std::vector<std::vector<Variant>> rows =
            typ == "C" ? q.Wiersze("SELECT CHOROBAZAS1 FROM RuchOddzialowy WHERE pacjent = ? AND zaklad = ? "
                                   "ORDER BY Pobyt DESC, Numer DESC",
                                   {pacjent, Variant(FieldIntIfPresent(z, "ZLC_ZAKLAD"))})
                       : q.Wiersze("SELECT CHOROBAZAS1 FROM RuchPrzychodni WHERE pacjent = ? AND zaklad = ? "
                                   "ORDER BY Pobyt DESC",
                                   {pacjent, Variant(FieldIntIfPresent(z, "WYK_ZAKLAD"))});
        const std::string zPobytu = rows.empty() ? std::string() : Trim(rows.front()[0].AsString());
        if (CharCount(zPobytu) >= 3) {
            const std::string kod = KodRozpoznania(zPobytu);
            poz->SetRozpoznanie(kod);
            // A diagnosis taken from the stay is written back to the order and saved at once,
            // before the message is sent, so later messages find it in the order.
            Wlaczony doKolce(dmZlecenia->DoKolceDilo);
            if (z.State() != TDataSetState::dsEdit && z.State() != TDataSetState::dsInsert)
                z.Edit();
            z.FieldByName("CHOROBA").SetAsString(kod);
            dmZlecenia->ZleceniaZapisz(true);
        } else if (!FGrupoweUzasadnienie.empty()) {
            poz->SetPowod(FGrupoweUzasadnienie);
        } else {
            throw Error("Brak rozpoznania");
        }
    }

    poz->SetOperowanastrona(TrimmedTextIfPresent(z, "OPEROWANA_STRONA"));
    // Anything other than "L" or "P", an empty value included, is sent as "N".
    if (poz->GetOperowanastrona() != "L" && poz->GetOperowanastrona() != "P")
        poz->SetOperowanastrona("N");

    const std::string przywrocenie = TrimmedTextIfPresent(z, "PRZYWROCENIE");
    if (dzialanie == 1) {
        // The two answers exclude each other: PRZYWROCENIE "2" gives T and N, "1" gives N and T,
        // and any other value gives N for both.
        poz->SetZgloszodinnegoswd(przywrocenie == "2" ? "T" : "N");
        poz->SetPrzywrocenie(przywrocenie == "1" ? "T" : "N");
    }

    if (dzialanie == 1 || dzialanie == 2) {
        auto* termin = poz->GetPoztermin();
        const std::string podstawa = TrimmedTextIfPresent(z, "PODSTAWA");
        const TDateTime data = FieldDateIfPresent(z, "DATA");
        const TDateTime naKiedy = FieldDateIfPresent(z, "NA_KIEDY");
        std::string kategoria;
        if (FDilo) {
            kategoria = "3";
            termin->SetKategoriaswb(kategoria);
            termin->SetKategoriamed("N");
        } else {
            // PODSTAWA decides first: N gives 6, K gives 5, P and R give 4. Otherwise the days are
            // compared without their time: an order entered on Monday at 14:20 for Monday at 09:00
            // is "1", the same order for Tuesday is "2". The category then decides which of the
            // fields below are required.
            if (podstawa == "N")
                kategoria = "6";
            else if (podstawa == "K")
                kategoria = "5";
            else if (podstawa == "P" || podstawa == "R")
                kategoria = "4";
            else
                kategoria = DateOf(naKiedy) == DateOf(data) ? "1" : "2";
            termin->SetKategoriaswb(kategoria);
            if (kategoria == "4") {
                std::string sql = "SELECT Uprawnienie_PO FROM Uprawnienia_dodatkowe WHERE pacjent = ? AND "
                                  "Uprawnienie_PO IN (";
                // The parameters must follow the order of the question marks: the patient, the 17
                // entitlements, then the order's day twice, 20 values in all. The document has to
                // be issued by that day and either not yet ended or without an end date.
                std::vector<Variant> params{Variant(FieldIntIfPresent(z, "PACJENT"))};
                for (std::size_t i = 0; i < kUprawnieniaPozaKolejnoscia.size(); ++i) {
                    sql += i ? ", ?" : "?";
                    params.emplace_back(std::string(kUprawnieniaPozaKolejnoscia[i]));
                }
                sql += ") AND DOK_PO_DATA_WYST <= ? AND (DOK_PO_DATA_DO >= ? OR DOK_PO_DATA_DO IS NULL)";
                params.push_back(Variant::FromDateTime(DateOf(data)));
                params.push_back(Variant::FromDateTime(DateOf(data)));
                const auto rows = q.Wiersze(sql, params);
                if (rows.empty())
                    throw Error("Brak opisu uprawnienia dla przyjęcia poza kolejnością");
                termin->SetUprawdod(Trim(rows.front()[0].AsString()));
            }
            // Categories 1 and 5 go out with "N" and need no PRZYPADEK. For 2, 4 and 6 it has to
            // be "1" or "2", which become "S" and "P"; other values are refused.
            if (kategoria == "1" || kategoria == "5") {
                termin->SetKategoriamed("N");
            } else {
                const std::string przypadek = TrimmedTextIfPresent(z, "PRZYPADEK");
                if (przypadek == "1")
                    termin->SetKategoriamed("S");
                else if (przypadek == "2")
                    termin->SetKategoriamed("P");
                else
                    throw Error("Brak opisu pilny/stabilny");
            }
        }
        // The place on the list accompanies 2, 3, 4 and 6, so oncology orders have it too.
        if (kategoria != "1" && kategoria != "5")
            termin->SetNrnaliscie(static_cast<std::int32_t>(FieldIntIfPresent(z, "NR_KOLEJKI")));
        termin->SetDokladnoscterminu("D");
        termin->SetPlanowanytermin(DataTekst(naKiedy));
        if (dzialanie == 2) {
            poz->SetIdpoz(idNfz);
            auto* zmiana = termin->GetZmianaterminukategorii();
            // A change without a stated reason is sent as "5". Reason "10" must come with a
            // description, or the message is refused. The moment of the change is the order's
            // DATA, while the new date itself is NA_KIEDY set above.
            std::string powod = TrimmedTextIfPresent(z, "PRZYCZYNA_REZYGNACJI");
            if (powod.empty())
                powod = "5";
            zmiana->SetPowodzmianyterminu(powod);
            if (powod == "10") {
                const std::string opis = TrimmedTextIfPresent(z, "PRZYCZYNA_REZYGNACJI_OPIS");
                if (opis.empty())
                    throw Error("Brak opisu innej przyczyny zmiany terminu");
                zmiana->SetPowodzmianyterminuopis(opis);
            }
            zmiana->SetDatazmiany(DataTekst(data));
            zmiana->SetCzaszmiany(CzasTekst(data));
            if (const std::string km = TrimmedTextIfPresent(z, "POWOD_ZM_KM"); !km.empty())
                zmiana->SetPowodzmianykatmedopis(km);
        }
    } else {
        // A removal names the entry by the identifier found above and takes its day from WYK_DATA.
        // Performance has the fixed reason "1" and repeats the day as the date of performance.
        poz->SetIdpoz(idNfz);
        auto* skreslenie = poz->GetPozskreslenie();
        const TDateTime wykonanie = FieldDateIfPresent(z, "WYK_DATA");
        skreslenie->SetSkresleniedata(DataTekst(wykonanie));
        if (dzialanie == 3) {
            skreslenie->SetSkresleniepowod("1");
            skreslenie->SetDatawyk(DataTekst(wykonanie));
        } else {
            const std::string powod = TrimmedTextIfPresent(z, "PRZYCZYNA_REZYGNACJI");
            skreslenie->SetSkresleniepowod(powod);
            // Reason "9" opens a second level with its own code, and within it code "13" adds the
            // description. For other reasons both columns are ignored.
            if (powod == "9") {
                const std::string inna = TrimmedTextIfPresent(z, "PRZYCZYNA_REZYGNACJI_INNA");
                auto* inne = skreslenie->GetSkreslenieinne();
                inne->SetSkreslenieinnekod(inna);
                if (inna == "13")
                    inne->SetSkreslenieinneopis(TrimmedTextIfPresent(z, "PRZYCZYNA_REZYGNACJI_OPIS"));
            }
        }
    }

    // The document is added whatever the ADzialanie. A DILO card takes precedence; an e-referral
    // is written when P1_KLUCZ is filled, and an order with neither goes out without a document.
    if (FDilo) {
        auto* dilo = poz->GetPoztermin()->GetDokument()->GetDilo();
        dilo->SetNumerkartydilo(TrimmedTextIfPresent(z, "ONKOLOGIA_KARTA"));
        dilo->SetKodetapusso(TrimmedTextIfPresent(z, "ONKOLOGIA_ETAP"));
    } else if (!TrimmedTextIfPresent(z, "P1_KLUCZ").empty()) {
        auto* skierowanie = poz->GetPoztermin()->GetDokument()->GetEskier();
        skierowanie->SetRoot(TrimmedTextIfPresent(z, "SKR_ROOT"));
        skierowanie->SetExtension(TrimmedTextIfPresent(z, "SKR_EXTENSION"));
    }
    KOLCE_wysylka = kolce::TekstKomunikatu(*xml_kolce_kol_pac_v41_);
}

// ---- Operations -----------------------------------------------------------------

namespace {

// What KOLCE_error shows of a failure: Polish letters written as references
// turned back, entities undone.
std::string OpisBledu(const std::exception& e) { return XmlUnescape(DecodePolishCharRefs(e.what())); }

bool JestDsEdycji(const TQelClientDataSet& ds)
{
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

constexpr double kSekunda = 1.0 / 86400.0;

// The time in whole seconds (the log's times are compared second by second).
TDateTime PelneSekundy(TDateTime t) { return std::floor(t * 86400.0 + 1e-6) / 86400.0; }

// Recognises the one failure ZapiszWymiane may retry, a clash on the log's unique key of patient
// and time. Any other database error, and any error that is not from the database, gives false and
// is passed on.
bool NaruszaKluczLogu(const std::exception& e)
{
    const DatabaseError* db = FindDatabaseError(e);
    return db && UpperCase(db->ConstraintName()) == "UQ_AP_KOLCE_PACJENT_DATA";
}

// The session of a group operation, closed when the walk ends in any way.
class SesjaGrupy {
public:
    explicit SesjaGrupy(TdmAP_KOLCE& m) : m_(m) {}
    ~SesjaGrupy()
    {
        try {
            m_.Wyloguj();
        } catch (const std::exception&) {
            // The orders' results are already told; a logout the broker
            // refuses ends the session on its side anyway.
        }
    }
    SesjaGrupy(const SesjaGrupy&) = delete;
    SesjaGrupy& operator=(const SesjaGrupy&) = delete;

private:
    TdmAP_KOLCE& m_;
};

} // namespace

// A logout that fails is reported when nothing failed before it. An earlier error is the reason
// the user needs, so it is not overwritten. Nothing is raised from here.
void TdmAP_KOLCE::WylogujPoWymianie()
{
    try {
        Wyloguj();
    } catch (const std::exception& e) {
        if (KOLCE_error.empty())
            KOLCE_error = OpisBledu(e);
    }
}

// Records a finished exchange: first the log row, committed by itself, then the patient's mark if
// AOznacz asks for it, then the order's stamps. ARodzaj 0 is a patient message, 1 to 4 are the
// schedule's ADzialanie and 5 is a list lookup. FId_akcji, KOLCE_wysylka, KOLCE_odpowiedz and
// KOLCE_opis must still be those of the call just made.
void TdmAP_KOLCE::ZapiszWymiane(int ARodzaj, bool AOznacz, int APlusSek)
{
    if (!dmPacjenci)
        throw Error("Brak danych pacjenta");
    TQelClientDataSet& log = dmPacjenci->Ap_kolce;
    // Rows are appended and not read here, so the log is opened on patient 0 rather than on the
    // patient's history.
    if (!log.Active())
        log.QuickExecSQL("SELECT * FROM Ap_kolce WHERE Pacjent = 0");
    const std::int64_t pacjent = FieldIntIfPresent(dmPacjenci->Pacjenci, "KLUCZ");
    const std::int64_t zlecenie = dmZlecenia ? FieldIntIfPresent(dmZlecenia->Zlecenia, "KLUCZ") : 0;
    // Another workstation may log the same patient at the same second: the
    // unique key refuses the second row, which then takes the next second.
    for (int proba = 0;; ++proba) {
        TDateTime t = PelneSekundy(Now() + APlusSek * kSekunda);
        {
            ZapytanieSystemu q(system_);
            const Variant last = q.Wartosc("SELECT MAX(Data) FROM AP_kolce WHERE pacjent = ?", {Variant(pacjent)});
            if (!last.IsNull()) {
                const TDateTime l = last.AsDateTime();
                // The new row must be at least a whole second after the patient's last one. If the
                // last is 10:00:05 and the clock gives 10:00:05, the row gets 10:00:06; if the
                // last lies ahead at 10:00:09, it gets 10:00:10. The tiny margins absorb the
                // rounding of times kept as fractions of a day.
                if (l >= t || t - l < kSekunda - 1e-9)
                    t = PelneSekundy(l + kSekunda + 1e-9);
            }
        }
        std::int64_t klucz = 0;
        {
            ZapytanieSystemu q(system_);
            klucz = q.Wartosc("SELECT KLUCZ FROM DAJ_AP_KOLCE", {}).AsInteger();
        }
        log.Append();
        log.FieldByName("KLUCZ").SetAsInteger(klucz);
        log.FieldByName("DZIALANIE").SetAsString(FId_akcji);
        log.FieldByName("RODZAJ").SetAsInteger(ARodzaj);
        log.FieldByName("TYP").SetAsString(FDilo ? "O" : "S");
        log.FieldByName("PACJENT").SetAsInteger(pacjent);
        log.FieldByName("DATA").SetAsDateTime(t);
        log.FieldByName("ZLECENIE").SetAsInteger(zlecenie);
        log.FieldByName("WYSYLKA").SetAsString(KOLCE_wysylka);
        log.FieldByName("ODPOWIEDZ").SetAsString(KOLCE_odpowiedz);
        log.Post();
        try {
            system_.RunTransaction([&] { log.ApplyUpdates(0); });
            break;
        } catch (const std::exception& e) {
            // The refused row is dropped before the loop appends a new one, otherwise both would
            // be pending at the next attempt. The next round reads the latest time and takes a new
            // KLUCZ. After 21 attempts, or on any other error, the failure goes to the caller.
            log.CancelUpdates();
            if (!NaruszaKluczLogu(e) || proba >= 20)
                throw;
        }
    }
    if (AOznacz)
        PacjentDoKolceDilo();
    // A patient message says nothing about the order, and a lookup stamps it in WczytajPozycje
    // after comparing the dates, so 0 and 5 are left out here.
    if (dmZlecenia && ARodzaj >= 1 && ARodzaj <= 4) {
        TQelClientDataSet& z = dmZlecenia->Zlecenia;
        Wlaczony doKolce(dmZlecenia->DoKolceDilo);
        if (!JestDsEdycji(z))
            z.Edit();
        // A group reservation also puts the order in the queue with "K" and gives it the run's
        // procedure if it has none.
        if (FGrupowaRezerwacja) {
            z.FieldByName("W_KOLEJCE").SetAsString("K");
            if (FieldIntIfPresent(z, "PROCEDURA") == 0)
                z.FieldByName("PROCEDURA").SetAsInteger(FGrupowaProcedura);
        }
        z.FieldByName(FDilo ? "W_AP_DILO" : "W_AP_KOLCE").SetAsString(FieldTextIfPresent(z, "STAN"));
        z.FieldByName(FDilo ? "DATA_AP_DILO" : "DATA_AP_KOLCE").SetAsDateTime(Now());
        // The answer's text becomes the identifier that later changes and removals send as Idpoz.
        // W_AP_KOLCE or W_AP_DILO holds the STAN that was reported; a filled W_AP_DILO is what
        // makes WyslijGrupe treat the order as oncology.
        z.FieldByName(FDilo ? "ID_DILO" : "ID_KOLCE").SetAsString(KOLCE_opis);
        dmZlecenia->ZleceniaZapisz(true);
    }
}

// Marks the patient as known to the list; the "T" written here is what Rezerwacje reads to decide
// whether the patient is new. SaveUserDataOnChanges is off for this save and is put back to its
// earlier value on any exit, an error included.
void TdmAP_KOLCE::PacjentDoKolceDilo()
{
    TQelClientDataSet& p = dmPacjenci->Pacjenci;
    const bool audit = p.SaveUserDataOnChanges;
    p.SaveUserDataOnChanges = false;
    struct Przywroc {
        TQelClientDataSet& ds;
        bool value;
        ~Przywroc() { ds.SaveUserDataOnChanges = value; }
    } przywroc{p, audit};
    if (!JestDsEdycji(p))
        p.Edit();
    p.FieldByName("W_AP_KOLCE").SetAsString("T");
    p.FieldByName("DATA_AP_KOLCE").SetAsDateTime(Now());
    dmPacjenci->PacjenciZapisz();
}

// Asks the list whether it has the patient. Errors are not raised: they give false and are left in
// KOLCE_error, so a caller that must tell "not there" from "could not ask" has to look at that
// member. With ALogowanie false a session must already be open.
bool TdmAP_KOLCE::TestPacjentaWKolceDilo(bool ALogowanie)
{
    if (!UstalIdentyfikatorPacjenta())
        return false;
    bool zalogowany = false;
    bool wynik = false;
    try {
        if (ALogowanie) {
            Zaloguj();
            zalogowany = true;
        }
        WyczyscWymiane();
        WywolajUsluge("listPac");
        wynik = KOLCE_status == "OK";
    } catch (const std::exception& e) {
        KOLCE_error = OpisBledu(e);
        wynik = false;
    }
    if (zalogowany)
        WylogujPoWymianie();
    return wynik;
}

// A patient thought to be new is first looked up, and one already on the list is just marked, not
// added again. A correction sends aktPac, a new patient dodPac, and with neither needed nothing is
// sent. It needs an open session, and it overwrites the KOLCE_ members.
void TdmAP_KOLCE::ZarejestrujPacjenta(bool nowy, bool korekta, int plusSek)
{
    if (nowy && TestPacjentaWKolceDilo(false)) {
        PacjentDoKolceDilo();
        nowy = false;
    }
    if (korekta || nowy) {
        WyczyscWymiane();
        ZbudujKomunikatPacjenta();
        WywolajUsluge(korekta ? "aktPac" : "dodPac");
        ZapiszWymiane(0, true, plusSek);
    }
}

// Sends the patient if needed and then the order; with ACykl the rest of its chain follows.
// Missing data is raised by the checks before the login, while failures of the exchange itself do
// not leave the method but end up in KOLCE_error. A caller has to handle both.
void TdmAP_KOLCE::Wyslij_Kolce_kol_pac(int ADzialanie, bool ANowyPacjent, bool AKorekta, bool ACykl, bool ALogin,
                                       int APlusSek)
{
    SprawdzDaneWysylki();
    bool zalogowany = false;
    try {
        if (ALogin) {
            Zaloguj();
            zalogowany = true;
        }
        ZarejestrujPacjenta(ANowyPacjent, AKorekta, APlusSek);
        // The patient step may have left its message and reply behind; the schedule starts from
        // empty members.
        WyczyscWymiane();
        ZbudujKomunikatHarmonogramu(ADzialanie);
        WywolajUsluge(ADzialanie == 1 ? "dodHarmPac" : "aktHarmPac");
        // One second more than the patient's row, so the log shows the patient message before the
        // schedule.
        ZapiszWymiane(ADzialanie, false, APlusSek + 1);

        TQelClientDataSet& z = dmZlecenia->Zlecenia;
        const std::int64_t kontynuacja = FieldIntIfPresent(z, "KONTYNUACJA");
        if (ADzialanie == 1 && ACykl && kontynuacja > 0) {
            // The chain's later waiting orders, one a day, completed from
            // its head.
            const std::int64_t glowa = FieldIntIfPresent(z, "KLUCZ");
            // The head's values are copied now because ZleceniaOtworz below replaces the row that
            // z stands on. After a chain Zlecenia is left on the last order opened, not on the
            // head.
            const std::string przypadek = FieldTextIfPresent(z, "PRZYPADEK");
            const std::int64_t procedura = FieldIntIfPresent(z, "PROCEDURA");
            const std::string choroba = KodRozpoznania(TrimmedTextIfPresent(z, "CHOROBA"));
            TDateTime dzien = DateOf(FieldDateIfPresent(z, "NA_KIEDY"));
            Wlaczony blokada(dmZlecenia->BlokadaTestuKolejki);
            std::vector<std::vector<Variant>> dalsze;
            {
                ZapytanieSystemu q(system_);
                dalsze = q.Wiersze("SELECT Klucz, Na_kiedy FROM Zlecenia WHERE Na_kiedy >= ? AND stan = 'D' AND "
                                   "klucz <> ? AND kontynuacja = ? AND W_AP_KOLCE IS NULL AND W_AP_DILO IS NULL "
                                   "ORDER BY Na_kiedy",
                                   {Variant::FromDateTime(dzien + 1), Variant(glowa), Variant(kontynuacja)});
            }
            int g = 1;
            for (const auto& row : dalsze) {
                const TDateTime naKiedy = row[1].IsNull() ? 0 : DateOf(row[1].AsDateTime());
                // The rows come in date order, so comparing with the last day sent is enough. With
                // the head on the 10th and rows on the 11th, 11th and 13th, the first of the 11th
                // and the 13th are sent.
                if (naKiedy <= dzien)
                    continue;
                dzien = naKiedy;
                dmZlecenia->ZleceniaOtworz(row[0].AsInteger());
                // An order that already matches the head is sent without being edited or saved.
                // Otherwise the gaps are filled: PRZYPADEK is overwritten with the head's value,
                // PODSTAWA "S" becomes "K", and procedure and diagnosis are set where missing.
                const bool doUzupelnienia =
                    TrimmedTextIfPresent(z, "W_KOLEJCE") != "K" || FieldIntIfPresent(z, "PROCEDURA") == 0 ||
                    CharCount(TrimmedTextIfPresent(z, "CHOROBA")) < 3 ||
                    FieldTextIfPresent(z, "PRZYPADEK") != przypadek || TrimmedTextIfPresent(z, "PODSTAWA") == "S";
                if (doUzupelnienia) {
                    if (!JestDsEdycji(z))
                        z.Edit();
                    if (TrimmedTextIfPresent(z, "W_KOLEJCE") != "K")
                        z.FieldByName("W_KOLEJCE").SetAsString("K");
                    if (FieldIntIfPresent(z, "PROCEDURA") == 0)
                        z.FieldByName("PROCEDURA").SetAsInteger(procedura);
                    if (CharCount(TrimmedTextIfPresent(z, "CHOROBA")) < 3)
                        z.FieldByName("CHOROBA").SetAsString(choroba);
                    z.FieldByName("PRZYPADEK").SetAsString(przypadek);
                    if (TrimmedTextIfPresent(z, "PODSTAWA") == "S")
                        z.FieldByName("PODSTAWA").SetAsString("K");
                    // The queue number is worked out after the fields above are filled and before
                    // the save.
                    dmZlecenia->NrKolejki(z);
                    dmZlecenia->ZleceniaZapisz(true);
                }
                WyczyscWymiane();
                ZbudujKomunikatHarmonogramu(1);
                WywolajUsluge("dodHarmPac");
                // With APlusSek 0 the head's patient row asks for +0 seconds and its schedule for
                // +1, the first later order for +2 and the next for +3.
                ZapiszWymiane(1, false, APlusSek + g + 1);
                ++g;
            }
        }
    } catch (const std::exception& e) {
        // The first failure ends the chain. Orders sent before it keep their stamps and log rows.
        KOLCE_error = OpisBledu(e);
    }
    if (zalogowany)
        WylogujPoWymianie();
}

// Walks the orders already opened in Zlecenia and sends each one as a change or removal within one
// session. A failed login ends the walk before the first order. A failure while building or
// sending concerns one order: its text goes to KOLCE_error, the callback sees it, and the walk
// moves on.
void TdmAP_KOLCE::WyslijGrupe(int dzialanie, bool wykreslenia, const Powiadomienie& komunikat)
{
    // These members survive from an earlier reservation run. Left as they were, ZapiszWymiane
    // would put the orders back in the queue, and the builder would accept the old code and
    // justification.
    FGrupowaRezerwacja = false;
    FGrupowaProcedura = 0;
    FKodGrupowejProcedury.clear();
    FGrupoweUzasadnienie.clear();
    Zaloguj();
    // Created after the login, so a refused login is not followed by a logout. From here the
    // session is closed however the walk ends.
    SesjaGrupy sesja(*this);
    TQelClientDataSet& z = dmZlecenia->Zlecenia;
    while (z.Active() && !z.Eof()) {
        KOLCE_error.clear();
        dmPacjenci->PacjenciOtworz(FieldIntIfPresent(z, "PACJENT"));
        try {
            if (wykreslenia) {
                // The order becomes a resignation with reason "8", dated on its planned day. The
                // row is left in edit because the builder reads the values from it; ZapiszWymiane
                // saves it along with the stamps.
                Wlaczony doKolce(dmZlecenia->DoKolceDilo);
                if (!JestDsEdycji(z))
                    z.Edit();
                z.FieldByName("STAN").SetAsString("R");
                z.FieldByName("PRZYCZYNA_REZYGNACJI").SetAsString("8");
                z.FieldByName("WYK_DATA").SetAsDateTime(FieldDateIfPresent(z, "NA_KIEDY"));
            }
            // Decided anew for every order, since one selection may hold both kinds; it picks the
            // columns for the identifier and the stamps.
            FDilo = !TrimmedTextIfPresent(z, "W_AP_DILO").empty();
            WyczyscWymiane();
            ZbudujKomunikatHarmonogramu(dzialanie);
            WywolajUsluge("aktHarmPac");
            ZapiszWymiane(dzialanie, false, 1);
        } catch (const std::exception& e) {
            // Drops the edits that have not been saved, so the walk can leave the row without
            // taking them along.
            if (JestDsEdycji(z))
                z.Cancel();
            KOLCE_error = OpisBledu(e);
        }
        if (komunikat)
            komunikat(*this);
        z.Next();
    }
}

void TdmAP_KOLCE::WyslijWykonania(const Powiadomienie& AKomunikat) { WyslijGrupe(3, false, AKomunikat); }
// Strikings-off and resignations both send 4. The first rewrites the order as a resignation on the
// way, the second expects the reason and date to be in it already.
void TdmAP_KOLCE::WyslijWykreslenia(const Powiadomienie& AKomunikat) { WyslijGrupe(4, true, AKomunikat); }
void TdmAP_KOLCE::WyslijRezygnacje(const Powiadomienie& AKomunikat) { WyslijGrupe(4, false, AKomunikat); }
void TdmAP_KOLCE::WyslijZmianyTerminu(const Powiadomienie& AKomunikat) { WyslijGrupe(2, false, AKomunikat); }

// Walks the caller's query, not Zlecenia, and opens the order and patient of every row it takes.
// One walk serves both directions: wyslij sends the reservation, otherwise the list is asked about
// it and the answer is kept in FSynchronizacja for the callback.
void TdmAP_KOLCE::Rezerwacje(bool wyslij, const Powiadomienie& komunikat, TQelClientDataSet& query,
                             std::int64_t procedura, const std::string& kod, const std::string& uzasadnienie)
{
    FGrupowaRezerwacja = true;
    FGrupowaProcedura = procedura;
    FKodGrupowejProcedury = kod;
    FGrupoweUzasadnienie = uzasadnienie;
    Zaloguj();
    SesjaGrupy sesja(*this);
    std::int64_t poprzedniPacjent = 0, poprzedniCykl = 0;
    TDateTime poprzedniDzien = 0;
    int licznik = 0;
    for (; query.Active() && !query.Eof(); query.Next()) {
        const std::int64_t pacjent = FieldIntIfPresent(query, "PACJENT");
        const std::int64_t cykl = FieldIntIfPresent(query, "KONTYNUACJA");
        const TDateTime dzien = DateOf(FieldDateIfPresent(query, "NA_KIEDY"));
        bool bierz = true;
        if (pacjent == poprzedniPacjent) {
            ++licznik;
            // Takes one order per patient, chain and day, which relies on the query's order.
            // Patient 7 in chain 3 with days 5, 5 and 6 has the first and third rows taken. Orders
            // outside any chain share the value 0 and are thinned out in the same way. Skipped
            // rows do not reach the callback.
            bierz = cykl != poprzedniCykl || dzien > poprzedniDzien;
        } else {
            licznik = 0;
        }
        poprzedniPacjent = pacjent;
        poprzedniCykl = cykl;
        poprzedniDzien = dzien;
        if (!bierz)
            continue;
        KOLCE_error.clear();
        dmZlecenia->ZleceniaOtworz(FieldIntIfPresent(query, "KLUCZ"));
        dmPacjenci->PacjenciOtworz(pacjent);
        try {
            FDilo = false;
            WyczyscWymiane();
            const bool nowy = TrimmedTextIfPresent(dmPacjenci->Pacjenci, "W_AP_KOLCE") != "T";
            // The counter goes on as seconds, so several orders of one patient ask for later and
            // later log times. Skipped rows raise it too, which just leaves a gap.
            if (wyslij)
                Wyslij_Kolce_kol_pac(1, nowy, false, false, false, licznik);
            else
                FSynchronizacja = TestZleceniaWKolceDilo(nowy, false, false);
        } catch (const std::exception& e) {
            // What arrives here is mainly missing data raised by the checks; the two calls above
            // keep exchange errors to themselves in KOLCE_error. Unsaved edits of both rows are
            // dropped before the next order is opened.
            if (JestDsEdycji(dmZlecenia->Zlecenia))
                dmZlecenia->Zlecenia.Cancel();
            if (JestDsEdycji(dmPacjenci->Pacjenci))
                dmPacjenci->PacjenciAnuluj();
            KOLCE_error = OpisBledu(e);
        }
        if (komunikat)
            komunikat(*this);
    }
}

void TdmAP_KOLCE::WyslijRezerwacje(const Powiadomienie& AKomunikat, TQelClientDataSet& AQuery,
                                   std::int64_t AProcedura, const std::string& AKodProcedury,
                                   const std::string& AUzasadnienie)
{
    Rezerwacje(true, AKomunikat, AQuery, AProcedura, AKodProcedury, AUzasadnienie);
}

void TdmAP_KOLCE::PobierzRezerwacje(const Powiadomienie& AKomunikat, TQelClientDataSet& AQuery,
                                    std::int64_t AProcedura, const std::string& AKodProcedury,
                                    const std::string& AUzasadnienie)
{
    Rezerwacje(false, AKomunikat, AQuery, AProcedura, AKodProcedury, AUzasadnienie);
}

// Looks among the direct children of the loaded row for the one whose name attribute matches. True
// with an empty text means the field is there without a value; false means it is absent. The text
// is emptied in either case before the search.
bool TdmAP_KOLCE::ZnajdzPole(const std::string& nazwa, std::string& wartosc)
{
    wartosc.clear();
    TXMLNode* root = xml_->HasDocumentElement() ? xml_->DocumentElement() : nullptr;
    if (!root)
        return false;
    for (TXMLNode* pole : root->ChildElements())
        if (pole->HasAttribute("name") && pole->GetAttribute("name") == nazwa) {
            wartosc = pole->Text();
            return true;
        }
    return false;
}

bool TdmAP_KOLCE::WczytajPozycje()
{
    // The first row of the list reply, as one element of the broker's
    // table-field namespace, through the safe load.
    const std::string wiersz = XmlTagValueNS(KOLCE_odpowiedz, "ns1", "tr");
    // The fragment cut from the reply has lost the declaration of its ns1 prefix and would not
    // parse alone. The wrapping element declares it again and serves as the root ZnajdzPole
    // searches.
    xml_->LoadFromXML("<ns1:tr xmlns:ns1=\"" + XmlEscape(settings_.CommonNamespace + "/tablefield") + "\">" + wiersz +
                      "</ns1:tr>");
    TQelClientDataSet& z = dmZlecenia->Zlecenia;
    Wlaczony doKolce(dmZlecenia->DoKolceDilo);
    std::string status, termin, zapis, nr, idPoz, rozpoznanie;
    // An entry that is not active, or has no planned date, counts as not found: the result is
    // false and the order is left untouched.
    if (!ZnajdzPole("status", status) || Trim(status) != "AKTYWNY")
        return false;
    if (!ZnajdzPole("planowany-termin", termin))
        return false;
    // Both dates are compared by day and must agree before anything is written, so an entry for
    // another date cannot be tied to this order. A difference is raised, not returned as false,
    // and the caller shows it as the error.
    if (DateOf(TextToDateYMD(Trim(termin), true)) != DateOf(FieldDateIfPresent(z, "NA_KIEDY")))
        throw Error("Niezgodność terminów realizacji");
    ZnajdzPole("data-zapisu", zapis);
    if (DateOf(TextToDateYMD(Trim(zapis), true)) != DateOf(FieldDateIfPresent(z, "DATA")))
        throw Error("Niezgodność daty zapisu");
    ZnajdzPole("nr-na-liscie", nr);
    // A missing or unreadable number becomes 0, and the order then keeps the NR_KOLEJKI it has.
    const std::int64_t numer = StrToIntDef(Trim(nr), 0);
    ZnajdzPole("id-poz", idPoz);
    ZnajdzPole("rozpoznanie", rozpoznanie);
    idPoz = Trim(idPoz);
    rozpoznanie = Trim(rozpoznanie);
    if (!JestDsEdycji(z))
        z.Edit();
    z.FieldByName(FDilo ? "W_AP_DILO" : "W_AP_KOLCE").SetAsString(FieldTextIfPresent(z, "STAN"));
    z.FieldByName(FDilo ? "DATA_AP_DILO" : "DATA_AP_KOLCE").SetAsDateTime(Now());
    z.FieldByName(FDilo ? "ID_DILO" : "ID_KOLCE").SetAsString(idPoz);
    if (numer > 0 && numer != FieldIntIfPresent(z, "NR_KOLEJKI"))
        z.FieldByName("NR_KOLEJKI").SetAsInteger(numer);
    if (rozpoznanie != TrimmedTextIfPresent(z, "CHOROBA"))
        z.FieldByName("CHOROBA").SetAsString(rozpoznanie);
    if (FGrupowaRezerwacja) {
        const std::int64_t procedura = FieldIntIfPresent(z, "PROCEDURA");
        std::string kod;
        if (procedura > 0) {
            ZapytanieSystemu q(system_);
            kod = Trim(
                q.Wartosc("SELECT KodBadaniaNFZ FROM Procedury WHERE klucz = ?", {Variant(procedura)}).AsString());
        }
        // The order gets the run's procedure when it has none or when its procedure has a
        // different NFZ code. Another procedure with the same code is kept.
        if (procedura == 0 || kod != FKodGrupowejProcedury)
            z.FieldByName("PROCEDURA").SetAsInteger(FGrupowaProcedura);
    }
    dmZlecenia->ZleceniaZapisz(true);
    return true;
}

// Looks the order up on the list and, when an active entry matches, copies the entry's data into
// the order. Missing data is raised before the login; later failures give false with the text in
// KOLCE_error. False with an empty KOLCE_error means that the list has no active entry for it.
bool TdmAP_KOLCE::TestZleceniaWKolceDilo(bool ANowyPacjent, bool AKorekta, bool ALogowanie)
{
    SprawdzDaneWysylki();
    TQelClientDataSet& z = dmZlecenia->Zlecenia;
    {
        ZapytanieSystemu q(system_);
        FKodTechMiejsca =
            Trim(q.Wartosc("SELECT Kod_oddz_NFZ FROM Zaklady WHERE klucz = ?", {Variant(ZakladZlecenia())}).AsString());
        FKodProc = FGrupowaRezerwacja
                       ? FKodGrupowejProcedury
                       : Trim(q.Wartosc("SELECT KodBadaniaNFZ FROM Procedury WHERE klucz = ?",
                                        {Variant(FieldIntIfPresent(z, "PROCEDURA"))})
                                  .AsString());
    }
    if (FKodProc.empty())
        throw Error("Brak kodu badania NFZ dla procedury");
    bool zalogowany = false;
    bool wynik = false;
    try {
        if (ALogowanie) {
            Zaloguj();
            zalogowany = true;
        }
        ZarejestrujPacjenta(ANowyPacjent, AKorekta, 0);
        WyczyscWymiane();
        WywolajUsluge("listHarmPac");
        // The lookup is logged before its answer is judged, so a reply with no entry or with
        // differing dates leaves a trace too.
        ZapiszWymiane(5, false, 1);
        wynik = KOLCE_status == "OK" && WczytajPozycje();
    } catch (const std::exception& e) {
        // WczytajPozycje may fail after it has begun to edit the order; the unsaved values are
        // dropped here.
        if (JestDsEdycji(z))
            z.Cancel();
        KOLCE_error = OpisBledu(e);
        wynik = false;
    }
    if (zalogowany)
        WylogujPoWymianie();
    return wynik;
}

} // namespace qel
