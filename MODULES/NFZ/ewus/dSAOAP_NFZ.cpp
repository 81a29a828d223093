/*
 * Checks patients' insurance status with the NFZ eWUŚ broker, one PESEL at a time or over a
 * dataset of patients. The entry routines set the mode and flags, log in, check and log out, in
 * that order, since checks and logout send the session and token identifiers the login stored.
 * Each check writes a query as XML text, sends it as the textload of executeService and reads the
 * answer into the F fields. From there mode "G" writes the dataset's current row, while other
 * modes fill the global OstatniaOdpowiedzEWUS, from which the class interface at the end copies
 * its reply.
 */
#include "dSAOAP_NFZ.h"

#include "BrokerKoperty.h"
#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelPasswordHash.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "QelXmlBinding.h"
#include "QelXmlText.h"

#include <libxml/tree.h>

#include <memory>

namespace qel {

// One result for the whole program: the next check overwrites it, so a caller copies what it needs
// first. A check that throws leaves the previous values here.
WynikSprawdzeniaEWUS OstatniaOdpowiedzEWUS;

namespace {

// Lets unique_ptr free the whole libxml2 tree, also when reading it throws. Nodes found in the
// tree die with it, so only copied strings may leave the reader.
struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// The first element of that namespace and local name, in document order.
xmlNode* Pierwszy(xmlNode* n, const std::string& ns, const char* nazwa)
{
    // Goes depth first: the element itself, then its descendants, then the next sibling. A null
    // start gives null, so a missing root needs no check of its own.
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (SoapLocalName(n) == nazwa && SoapNamespace(n) == ns)
            return n;
        if (xmlNode* f = Pierwszy(n->children, ns, nazwa))
            return f;
    }
    return nullptr;
}

// A missing element and a missing attribute both give an empty string, so the result of Pierwszy
// can be passed in unchecked.
std::string Atrybut(xmlNode* n, const char* nazwa)
{
    return n ? SoapAttribute(n, nazwa).value_or(std::string()) : std::string();
}

// The password never reaches a message through an error that echoes it.
std::string BezHasla(std::string tekst, const std::string& haslo)
{
    // An empty password would match at every position and the loop would never end. The search
    // resumes after the three asterisks, so a password "*" in "a*b" gives "a***b" and is not found
    // again inside its own mask.
    if (!haslo.empty())
        for (std::size_t p = tekst.find(haslo); p != std::string::npos; p = tekst.find(haslo, p + 3))
            tekst.replace(p, haslo.size(), "***");
    return tekst;
}

// Shows the busy cursor for the scope, takes it away on every path.
class Klepsydra {
public:
    // Keeps a reference to the hook, not a copy, so the function object must outlive the scope. An
    // empty hook is allowed and does nothing.
    explicit Klepsydra(const std::function<void(bool)>& hook) : hook_(hook)
    {
        if (hook_)
            hook_(true);
    }
    ~Klepsydra()
    {
        if (hook_)
            hook_(false);
    }
    Klepsydra(const Klepsydra&) = delete;
    Klepsydra& operator=(const Klepsydra&) = delete;

private:
    const std::function<void(bool)>& hook_;
};

// Sets the text alternative and leaves anyValue unset, as paramValue allows just one of the two.
nfzbroker::loginParam Poswiadczenie(const char* nazwa, const std::string& wartosc)
{
    nfzbroker::loginParam p;
    p.name_ = nazwa;
    p.value.stringValue = wartosc;
    return p;
}

} // namespace

// Leaves the cursor hook and the log unset; SprawdzanieUprawnienEWUSProgramu adds them. The
// database version ends up in the query as the version of the sending system.
KontekstEWUS KontekstEWUSProgramu(TQelProgram& program)
{
    KontekstEWUS k;
    k.Ustawienia = nfzbroker::ReadBrokerNFZSettings(program.IniFile());
    k.WersjaBazy = program.DataBaseVersion();
    return k;
}

// The parameter is moved from here, so the body must read the member kontekst_. With no client
// given, each service gets its own one, and kind 0 with an empty address selects the eWUŚ
// endpoint.
TdmSAOAP_NFZ::TdmSAOAP_NFZ(KontekstEWUS kontekst) : kontekst_(std::move(kontekst))
{
    FAuth = nfzbroker::GetAuthNFZ(kontekst_.Ustawienia, std::string(), nullptr, 0);
    FServiceBroker = nfzbroker::GetServiceBrokerNFZ(kontekst_.Ustawienia);
    for (SoapClient* c : {&FAuth->Client(), &FServiceBroker->Client()}) {
        // Keeps the raw reply of the latest call of either service, which OdczytajOdpowiedz later
        // stores beside the parsed fields. The handler captures this, so neither client may be
        // used after this object is gone.
        c->SetAfterReceive([this](const std::string&, const std::string& reply) { odpowiedz_ = reply; });
        if (kontekst_.Log)
            c->SetLog(kontekst_.Log);
    }
}

TdmSAOAP_NFZ::~TdmSAOAP_NFZ() { WipeString(FPass); }

std::string TdmSAOAP_NFZ::PrzestrzenStatusu() const
{
    std::string root = kontekst_.Ustawienia.EwusStatusRoot;
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    return root + kEwusStatusPath + FWersjaEWUS1;
}

// The domain and the login are sent even when empty; the type and the two identifiers are left out
// when empty. The result holds a second copy of the password, which the caller has to wipe.
nfzbroker::login TdmSAOAP_NFZ::ZadanieLogowania() const
{
    nfzbroker::login r;
    r.credentials.push_back(Poswiadczenie("domain", FId_ow));
    if (!FType.empty())
        r.credentials.push_back(Poswiadczenie("type", FType));
    if (!FidntSwd.empty())
        r.credentials.push_back(Poswiadczenie("idntSwd", FidntSwd));
    if (!FIdntLek.empty())
        r.credentials.push_back(Poswiadczenie("idntLek", FIdntLek));
    r.credentials.push_back(Poswiadczenie("login", FLogin));
    r.password = FPass;
    return r;
}

// The result goes into the payload as ready XML, so each text value is escaped here.
std::string TdmSAOAP_NFZ::ZapytanieStatusu(const std::string& pesel) const
{
    const std::string ns = PrzestrzenStatusu();
    return "<ewus:status_cwu_pyt xmlns:ewus=\"" + XmlEscape(ns) + "\"><ewus:numer_pesel>" + XmlEscape(pesel) +
           "</ewus:numer_pesel><ewus:system_swiad nazwa=\"" + XmlEscape(kontekst_.Ustawienia.NazwaSystemuWyrMed) +
           "\" wersja=\"" + FormatNumber(kontekst_.WersjaBazy, "#0.00") + "\"></ewus:system_swiad></ewus:status_cwu_pyt>";
}

// The location namespace is the bare domain plus a path, without a scheme. Its version FWersjaEWUS
// is separate from FWersjaEWUS1, which ends the namespace of the message inside the payload;
// changing one does not change the other.
nfzbroker::executeService TdmSAOAP_NFZ::ZadanieSprawdzenia(const std::string& pesel) const
{
    nfzbroker::executeService r;
    r.location.namespace_ = kontekst_.Ustawienia.NfzDomain + kEwusLocationPath;
    r.location.localname = kEwusUsluga;
    r.location.version = FWersjaEWUS;
    r.date = Now();
    r.payload.textload = nfzbroker::textload{ZapytanieStatusu(pesel)};
    return r;
}

void TdmSAOAP_NFZ::LoginNFZ(const std::string& ALogin, const std::string& APass, const std::string& AId_ow,
                            const std::string& AType, const std::string& AidntSwd, const std::string& AIdntLek)
{
    FLogin = ALogin;
    WipeString(FPass);
    FPass = APass;
    FId_ow = AId_ow;
    FType = AType;
    FidntSwd = AidntSwd;
    FIdntLek = AIdntLek;
    // The old session is forgotten before anything can fail, so a refused login does not leave the
    // identifiers of an earlier one in use.
    FSessionId.clear();
    FAuthTokenId.clear();
    FloginReturn.clear();
    if (Trim(FLogin).empty() || FPass.empty())
        throw Error("Brak danych logowania");
    nfzbroker::login request = ZadanieLogowania();
    // Wipes the request's copy of the password on leaving, also when the login throws. FPass
    // stays, because WeryfikacjaGrupowa needs it to mask error texts, and is wiped by the
    // destructor.
    struct Wipe {
        std::string& text;
        ~Wipe() { WipeString(text); }
    } wipe{request.password};
    FloginReturn = FAuth->login(request);
    FSessionId = FAuth->Received().session->id;
    FAuthTokenId = FAuth->Received().token->id;
    OdczytajLogowanie(FloginReturn);
}

void TdmSAOAP_NFZ::OdczytajLogowanie(const std::string& loginReturn)
{
    // Cleared before the early returns, so a warning from an earlier login is not taken for this
    // one's. FBlokadaKomWygasnieciaHasla drops the warning altogether, while
    // FBezWyswietlaniaKomunikatuHasla still records it and only skips the message box.
    OstatniaOdpowiedzEWUS.KomunikatHasla.clear();
    if (FBlokadaKomWygasnieciaHasla || CharCount(loginReturn) <= 6)
        return;
    const std::string ostrzezenie = nfzbroker::OstrzezenieWygasnieciaHasla(loginReturn, " ");
    if (ostrzezenie.empty())
        return;
    OstatniaOdpowiedzEWUS.KomunikatHasla = ostrzezenie;
    if (!FBezWyswietlaniaKomunikatuHasla)
        InfoMessage(ostrzezenie);
}

void TdmSAOAP_NFZ::LogoutNFZ()
{
    FAuth->Send().session = nfzbroker::session{FSessionId};
    FAuth->Send().token = nfzbroker::authToken{FAuthTokenId};
    FAuth->logout(std::string());
}

// The login fills the received headers of FAuth, a different service object, so the identifiers
// are copied into the headers FServiceBroker sends. An answer without a textload is read as empty
// text and gives an empty status.
void TdmSAOAP_NFZ::Sprawdz(const std::string& pesel)
{
    FServiceBroker->Send().session = nfzbroker::session{FSessionId};
    FServiceBroker->Send().token = nfzbroker::authToken{FAuthTokenId};
    // Both clients write this field, so without clearing it the reply to the login or to the
    // previous patient could be stored with this one.
    odpowiedz_.clear();
    const nfzbroker::executeServiceReturn answer = FServiceBroker->executeService(ZadanieSprawdzenia(pesel));
    OdczytajOdpowiedz(answer.payload.textload ? answer.payload.textload->xml : std::string(), odpowiedz_);
}

void TdmSAOAP_NFZ::OdczytajOdpowiedz(const std::string& textload, const std::string& calaOdpowiedz)
{
    // Everything is read before anything is kept: an answer that cannot be
    // read leaves the last one as it was.
    std::string statusCwu, statusUbezp, nazwisko, imie, oznRec, informacje;
    // The message inside the payload is read by the same guarded parser as
    // every outside text; an empty payload gives empty values.
    if (!Trim(textload).empty()) {
        std::unique_ptr<xmlDoc, DocDeleter> doc(ParseOutsideXml(textload, XmlLoadLimits{}));
        xmlNode* root = xmlDocGetRootElement(doc.get());
        const std::string ns = PrzestrzenStatusu();
        // Searches the whole message from the root, so the depth at which an element stands does
        // not matter. The names are kept untrimmed, while both status values are trimmed because
        // they are joined and compared as codes.
        auto wartosc = [&](const char* nazwa) { return DecodePolishCharRefs(SoapText(Pierwszy(root, ns, nazwa))); };
        statusCwu = Trim(wartosc("status_cwu"));
        statusUbezp = Trim(wartosc("status_ubezp"));
        nazwisko = wartosc("nazwisko");
        imie = wartosc("imie");
        oznRec = DecodePolishCharRefs(Atrybut(Pierwszy(root, ns, "status_ubezp"), "ozn_rec"));
        // Each entry's level and text; its code is not shown.
        if (xmlNode* info = Pierwszy(root, ns, "informacje_dodatkowe"))
            for (xmlNode* i : SoapChildren(info, ns, "informacja"))
                AppendWithSeparator(informacje, "; ",
                                    DecodePolishCharRefs(Atrybut(i, "poziom")) + " - " +
                                        DecodePolishCharRefs(Atrybut(i, "wartosc")),
                                    0);
    }
    const std::string dane = DecodePolishCharRefs(calaOdpowiedz);
    FStatus_cwu = statusCwu;
    FStatus_ubezp = statusUbezp;
    FNazwisko = nazwisko;
    FImie = imie;
    FOzn_rec = oznRec;
    // Set before the mode is tested, because ZapiszWiersz takes the additional information from
    // here. In mode "G" the other fields of the global result stay as they were.
    OstatniaOdpowiedzEWUS.Informacje = informacje;
    if (FTryb == "G") {
        ZapiszWiersz(dane);
        return;
    }
    OstatniaOdpowiedzEWUS.Nazwisko = FNazwisko;
    OstatniaOdpowiedzEWUS.Imie = FImie;
    OstatniaOdpowiedzEWUS.Dane = dane;
    OstatniaOdpowiedzEWUS.Ozn_rec = FOzn_rec;
    OstatniaOdpowiedzEWUS.CzasSprawdzenia = Now();
}

// Works on the row the dataset stands on, so FWykazPacjentow must be set and positioned. The two
// codes are joined, "1" and "1" giving "11", the one status that does not put "?" into Blad.
void TdmSAOAP_NFZ::ZapiszWiersz(const std::string& dane)
{
    TQelClientDataSet& w = *FWykazPacjentow;
    const std::string status = FStatus_cwu + FStatus_ubezp;
    w.Edit();
    w.FieldByName("Status").SetAsString(status);
    w.FieldByName("OpisStatusu").SetAsString(OpisStatusuEWUS(status, ""));
    if (status != "11")
        w.FieldByName("Blad").SetAsString("?");
    std::string s = FNazwisko;
    // A surname may arrive with a nine-byte prefix: "[KW12345]NOWAK" puts "KW12345" into Uwagi and
    // leaves "NOWAK". With nothing after the prefix the surname is empty. The prefix takes
    // precedence over the additional information.
    if (s.rfind("[KW", 0) == 0 && s.size() >= 9) {
        w.FieldByName("Uwagi").SetAsString(s.substr(1, 7));
        s = s.size() > 9 ? s.substr(9) : std::string();
    } else if (!OstatniaOdpowiedzEWUS.Informacje.empty()) {
        w.FieldByName("Uwagi").SetAsString(OstatniaOdpowiedzEWUS.Informacje);
    }
    w.FieldByName("NazwImieEWUS").SetAsString(s + " " + FImie);
    w.FieldByName("ozn_rec").SetAsString(FOzn_rec);
    w.FieldByName("Dane").SetAsString(dane);
    w.Post();
}

std::string TdmSAOAP_NFZ::WeryfikacjaUprawnien(const std::string& APesel)
{
    FPesel = APesel;
    Sprawdz(FPesel);
    // Joined only after the check has succeeded, for example "1" and "0" to "10". The other fields
    // of the result were filled by OdczytajOdpowiedz.
    OstatniaOdpowiedzEWUS.Status = FStatus_cwu + FStatus_ubezp;
    return OstatniaOdpowiedzEWUS.Status;
}

void TdmSAOAP_NFZ::WeryfikacjaGrupowa()
{
    if (!FWykazPacjentow)
        return;
    TQelClientDataSet& w = *FWykazPacjentow;
    for (w.First(); !w.Eof(); w.Next()) {
        const std::string pesel = TrimmedText(w, "Pesel");
        if (pesel.empty())
            continue;
        // An error is written into its own row and the loop goes on with the next patient. Rows
        // without a PESEL are skipped unchanged.
        try {
            Sprawdz(pesel);
        } catch (const std::exception& e) {
            // The error may have come from ZapiszWiersz between Edit and Post; cancelling drops
            // the half-filled values before the message is written.
            if (Editing(w))
                w.Cancel();
            w.Edit();
            w.FieldByName("OpisStatusu").SetAsString(DecodePolishCharRefs(BezHasla(e.what(), FPass)));
            w.Post();
        }
    }
}

// ---- entry routines ---------------------------------------------------------------

void SprawdzUprawnieniaEWUS(const KontekstEWUS& kontekst, const std::string& ALogin, const std::string& AHaslo,
                            const std::string& AId_ow, const std::string& AType, const std::string& AIdntSwd,
                            const std::string& AIdntLek, const std::string& APesel, std::string& AOdpowiedz)
{
    // Stays as the answer when the login or the check throws.
    AOdpowiedz = "?";
    Klepsydra klepsydra(kontekst.Klepsydra);
    TdmSAOAP_NFZ dm(kontekst);
    dm.FTryb = "I";
    dm.LoginNFZ(ALogin, AHaslo, AId_ow, AType, AIdntSwd, AIdntLek);
    AOdpowiedz = dm.WeryfikacjaUprawnien(APesel);
    dm.LogoutNFZ();
}

void SprawdzUprawnieniaGrupowoEWUS(const KontekstEWUS& kontekst, const std::string& ALogin,
                                   const std::string& AHaslo, const std::string& AId_ow, const std::string& AType,
                                   const std::string& AIdntSwd, const std::string& AIdntLek,
                                   TQelClientDataSet& AWykazPacjentow, bool ABlokadaKomWygasnieciaHasla,
                                   bool ABezWyswietlaniaKomunikatuHasla)
{
    Klepsydra klepsydra(kontekst.Klepsydra);
    TdmSAOAP_NFZ dm(kontekst);
    // The mode, the dataset and both password flags must be set before LoginNFZ, which already
    // reads the flags when it handles the login's reply. The dataset is held by pointer and
    // remains the caller's.
    dm.FTryb = "G";
    dm.FWykazPacjentow = &AWykazPacjentow;
    dm.FBlokadaKomWygasnieciaHasla = ABlokadaKomWygasnieciaHasla;
    dm.FBezWyswietlaniaKomunikatuHasla = ABezWyswietlaniaKomunikatuHasla;
    dm.LoginNFZ(ALogin, AHaslo, AId_ow, AType, AIdntSwd, AIdntLek);
    dm.WeryfikacjaGrupowa();
    dm.LogoutNFZ();
}

void SprawdzanieUprawnienEWUS_NFZ::SprawdzUprawnieniaEWUS(const std::string& login, const std::string& haslo,
                                                          const std::string& oddzialNFZ,
                                                          const std::string& typNadawcy,
                                                          const std::string& identNadawcy,
                                                          const std::string& idntLek, const std::string& pesel,
                                                          OdpowiedzEWUS_Sprawdzenia& odpowiedz)
{
    std::string status;
    // The qualification is needed because this method's own name hides the free function. If the
    // check throws, odpowiedz is left untouched.
    qel::SprawdzUprawnieniaEWUS(kontekst_ ? kontekst_() : KontekstEWUS{}, login, haslo, oddzialNFZ, typNadawcy,
                                identNadawcy, idntLek, pesel, status);
    const WynikSprawdzeniaEWUS& o = OstatniaOdpowiedzEWUS;
    odpowiedz.Status = o.Status;
    odpowiedz.Nazwisko = o.Nazwisko;
    odpowiedz.Imie = o.Imie;
    odpowiedz.Odpowiedz = o.Dane;
    odpowiedz.UprRec = o.Ozn_rec;
    odpowiedz.Informacje = o.Informacje;
    odpowiedz.Czas = o.CzasSprawdzenia;
}

std::unique_ptr<SprawdzanieUprawnienEWUS> SprawdzanieUprawnienEWUSProgramu(TQelProgram& program,
                                                                           std::function<void(bool)> klepsydra)
{
    // The context is built anew for every check, so the settings are read from the program each
    // time. The program is captured by reference and must outlive the returned object; the cursor
    // hook is copied into each context.
    return std::make_unique<SprawdzanieUprawnienEWUS_NFZ>([&program, klepsydra = std::move(klepsydra)] {
        KontekstEWUS k = KontekstEWUSProgramu(program);
        k.Klepsydra = klepsydra;
        k.Log = [&program](const std::string& line) { program.LogAppend(line); };
        return k;
    });
}

} // namespace qel
