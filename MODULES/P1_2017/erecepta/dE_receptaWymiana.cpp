// The exchange machinery of the e-prescription module: the certificate
// settings, the parties, the package of signed documents, the envelope of
// each operation and its signature, the proxy's hooks and the evaluation of
// results.
#include "dE_recepta.h"

#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelPasswordHash.h"
#include "QelText.h"
#include "dRecepty.h"
#include "dSystem.h"
#include "dXMLSecure.h"

namespace qel {

using namespace qel::p1;

namespace {

constexpr const char* kSoapEnv = "http://schemas.xmlsoap.org/soap/envelope/";
// Every line of a hand-built envelope ends with a line feed and a carriage return.
constexpr const char* kKoniecLinii = "\n\r";

// Element text passes through E and attribute values through A, so that a "<" or "&" inside a
// value is not read as markup.
std::string E(const std::string& v) { return detail::EscapedText(v); }
std::string A(const std::string& v) { return detail::EscapedAttribute(v); }

// Collects an envelope line by line. The call operator appends its text as it stands, so callers
// escape what they put into it, while Wartosc escapes the value and the namespace itself.
class Linie {
public:
    void operator()(const std::string& l) { out_ += l + kKoniecLinii; }
    // <name xmlns="ns">value</name>
    void Wartosc(const std::string& name, const std::string& ns, const std::string& v)
    {
        (*this)("<" + name + " xmlns=\"" + A(ns) + "\">" + E(v) + "</" + name + ">");
    }
    // Gives out the buffer itself, so KopertaNiepodpisana can move the finished text out instead
    // of copying it.
    std::string& Tekst() { return out_; }

private:
    std::string out_;
};

} // namespace

// --- creation -----------------------------------------------------------------------------

TdmE_recepta::TdmE_recepta(TdmSystem& system, UstawieniaE_recepty ustawienia)
    : system_(&system), ust_(std::move(ustawienia))
{
    context_ = ust_.kontekst ? ust_.kontekst() : P1Context{};
    // The client has to exist before the next two steps: the certificates are attached to it and
    // the proxy is built on it.
    klient_ = std::make_unique<SoapClient>();
    OdczytajCertyfikaty();
    FObslugaReceptyWS = GetObslugaReceptyWS(ust_.adres, *klient_, ust_.uslugi);
    if (ust_.log)
        klient_->SetLog(ust_.log);
    // Both hooks hold a plain pointer to this module. The first replaces the outgoing request with
    // the signed envelope, the second keeps the reply in FResponse.
    klient_->SetBeforeSend([this](const std::string& op, std::string& request) { PrzedWyslaniem(op, request); });
    klient_->SetAfterReceive([this](const std::string& op, const std::string& reply) { PoOdebraniu(op, reply); });
}

TdmE_recepta::~TdmE_recepta() = default;

void TdmE_recepta::OdczytajCertyfikaty()
{
    // Fills FCertWSS as well as the client. KopertaSOAP signs every envelope with that
    // certificate, so this has to run before the first operation.
    PodlaczCertyfikatyP1(context_, ust_.klucz, ust_.magazyn, ust_.http, *klient_, FCertWSS);
}

// --- the parties ----------------------------------------------------------------------------

void TdmE_recepta::PobierzDanePodstawowe()
{
    // The context is asked for on each call, because the user or the unit may have changed since
    // the parties were loaded.
    const P1Context teraz = ust_.kontekst ? ust_.kontekst() : context_;
    // Nothing goes out under the identity of a user or unit no longer current.
    if (FPobranoPodstawoweDane &&
        (teraz.UserKey != FKontekstStron.UserKey || teraz.OrgUnitKey != FKontekstStron.OrgUnitKey ||
         teraz.OrgUnitOwner != FKontekstStron.OrgUnitOwner)) {
        FPobranoPodstawoweDane = false;
        // The plain pointers are cleared together with the objects they point to. FP1_zaklad goes
        // before FP1_firma, since it was built on a reference to it.
        Firma = nullptr;
        Zaklad = nullptr;
        Lekarz = nullptr;
        FP1_LekarzPiel.reset();
        FP1_zaklad.reset();
        FP1_firma.reset();
    }
    // Taken over only after the comparison above; the constructors below read the new context from
    // here.
    context_ = teraz;
    if (!FPobranoPodstawoweDane) {
        try {
            FP1_firma = std::make_unique<TP1_Firma>(context_);
            FP1_zaklad = std::make_unique<TP1_zaklad>(context_, *FP1_firma);
            FP1_LekarzPiel = std::make_unique<TP1_LekarzPiel>(context_);
            FP1_LekarzPiel->PobierzDane(0, "", false);
            // Errors are raised only when all three parties have been loaded. The first party with
            // errors ends the load.
            FP1_firma->WywalBledy();
            FP1_zaklad->WywalBledy();
            FP1_LekarzPiel->WywalBledy();
            // One telephone is enough: a blank one at the establishment passes when the doctor has
            // one, and the other way round. Spaces alone count as blank.
            if (Trim(FP1_zaklad->Telefon()).empty() && Trim(FP1_LekarzPiel->Telefon()).empty())
                throw Error(kBrakTelefonuRecepty);
        } catch (...) {
            // A failed load leaves no half-built set behind, and as the flag is still false the
            // next call loads everything again.
            FP1_LekarzPiel.reset();
            FP1_zaklad.reset();
            FP1_firma.reset();
            throw;
        }
        FPobranoPodstawoweDane = true;
        // Remembers for whom the parties were loaded. The next call compares its user, unit and
        // unit owner with these and reloads on any difference.
        FKontekstStron = context_;
    }
    Firma = FP1_firma.get();
    Zaklad = FP1_zaklad.get();
    Lekarz = FP1_LekarzPiel.get();
    // The caller assigns dmRecepty and the patient dataset beforehand. The check comes after the
    // parties are stored, so a call that fails here does not make the next one load them again.
    if (!dmRecepty || !dmPacjenci.Pacjenci)
        throw Error(kBrakDanychRecepty);
    Naglowek = &dmRecepty->NaglowekRecepty;
    Recepty = &dmRecepty->Recepty;
    try {
        // Unlike the three parties, the patient is built anew on every call, because it depends on
        // the header and the patient dataset that are open now.
        FP1_Pacjent =
            std::make_unique<TP1_Pacjent>(context_, *dmPacjenci.Pacjenci, dmPacjenci.Memo, &dmRecepty->NaglowekRecepty);
        FP1_Pacjent->WywalBledy();
    } catch (...) {
        FP1_Pacjent.reset();
        throw;
    }
    Pacjent = FP1_Pacjent.get();
}

void TdmE_recepta::ZwolnijPacjenta()
{
    // Only the patient is dropped; the firm, the establishment and the doctor stay loaded.
    // PobierzDanePodstawowe builds the patient again.
    Pacjent = nullptr;
    FP1_Pacjent.reset();
}

// --- signing and the package ------------------------------------------------------------------

std::string TdmE_recepta::Podpisz(const std::string& dokument, const char* tytul)
{
    bool podpisano = false;
    // A remembered certificate signs without asking. Otherwise the callback is given the title and
    // the document, and if there is no callback either, the signature counts as missing.
    if (JestPamietanyCert()) {
        OpcjePodpisu o;
        // Asks for a XAdES signature placed inside the document. The enveloped transform leaves
        // the signature element out of the digest, which would otherwise have to cover itself.
        o.AxAdES = true;
        o.ATimeStamp = false;
        o.AEnveloping = false;
        o.ATransformEnveloped = true;
        o.AIncludeKeyValue = true;
        o.AIncludeSubject = false;
        o.ASHA2 = false;
        podpisano = PodpiszXML(dokument, o);
    } else if (ust_.podpis) {
        podpisano = ust_.podpis(tytul, dokument);
    }
    if (!podpisano)
        throw Error(kBrakPodpisu);
    // The callback reports only success or failure, and the signed text is fetched here. A
    // callback therefore has to sign through the same signing module, as PodpiszXML does, or its
    // result would not be found.
    return WynikPodpisu();
}

std::string TdmE_recepta::PodpiszPozycje(const std::string& dokument, std::int64_t pozycja)
{
    // The unsigned document is dumped before signing, so a failed signature does not prevent the
    // dump. Item 2 is written as Recepta_2.xml.
    ust_.zrzuty.Zapisz("Recepta_" + std::to_string(pozycja) + ".xml", dokument);
    return Podpisz(dokument, kPodpisPozycji);
}

std::string TdmE_recepta::PodpiszAnulowanie(const std::string& dokument)
{
    ust_.zrzuty.Zapisz("Anulowanie.xml", dokument);
    return Podpisz(dokument, kPodpisAnulowania);
}

void TdmE_recepta::PrzygotujPakiet()
{
    // A second run replaces the package of the first instead of adding to it.
    FRecepta.clear();
    // The user's own certificate signs every item; without one the certificate
    // chosen in the dialog for the first item is kept for the others.
    StrazCertyfikatu straz(*system_, ust_.klucz, context_.UserKey);
    int lp = 0;
    Pozycje([&] {
        PozycjaRecepty p;
        // lp is the place in the package, counted from 1 in the order of the visit, and pozycja is
        // the number in the database. Items with POZYCJA 1 and 3 get lp 1 and 2.
        p.lp = ++lp;
        p.pozycja = Recepty->FieldByName("POZYCJA").AsInteger();
        p.xml = DokumentPozycji();
        std::string podpisany = PodpiszPozycje(p.xml, p.pozycja);
        // The signed XML travels as the text of one element, hence Base64. p.xml keeps the
        // document as it was before signing.
        p.tresc = EncodeBase64Utf8(podpisany);
        FRecepta.push_back(std::move(p));
    });
}

ZapisPakietuReceptRequest TdmE_recepta::PakietDlaUslugi() const
{
    // A signed package is required even when only the identifier of a task is to be sent.
    if (FRecepta.empty())
        throw Error(kBrakDanychRecepty);
    ZapisPakietuReceptRequest r;
    // With a task identifier the request asks about a package handed over earlier and carries no
    // documents. KopertaNiepodpisana makes the same choice on the same member, and the two have to
    // agree.
    if (!FIdZadania.empty()) {
        r.pakietRecept.identyfikatorZadania = IdentyfikatorZadaniaMT{FIdZadania};
    } else {
        for (const PozycjaRecepty& p : FRecepta) {
            // Only the number is filled in. PrzedWyslaniem replaces the whole request text with an
            // envelope built from FRecepta, and the signed contents are taken from there.
            ReceptaMT m;
            m.identyfikatorDokumentuWPakiecie = p.lp;
            r.pakietRecept.recepty.push_back(m);
        }
    }
    return r;
}

// --- the envelope ---------------------------------------------------------------------------

std::string TdmE_recepta::KopertaNiepodpisana(const std::string& op)
{
    // The proxy's namespaces are used when there is a proxy; otherwise they are worked out from
    // the base in the settings.
    const PrzestrzenieP1& ns = FObslugaReceptyWS ? FObslugaReceptyWS->Przestrzenie()
                                                 : PrzestrzenieUslugi(Usluga::ERecepta, ust_.uslugi.BazaPrzestrzeni);
    if (!Firma || !Zaklad || !Lekarz)
        throw Error(kBrakDanychRecepty);
    Linie t;
    t(std::string("<soapenv:Envelope xmlns:soapenv=\"") + kSoapEnv + "\" xmlns:v20=\"" + A(ns.ws) +
      "\" xmlns:v201=\"" + A(ns.kontekst) + "\" xmlns:v202=\"" + A(ns.mt) + "\">");
    t("<soapenv:Header>");
    // KopertaSOAP names this element, without its prefix, as the part to sign. A change of the
    // name has to be made in both places.
    t("<v201:kontekstWywolania>");
    // The workplace is the establishment (the register of part V) also for a
    // cell known by part VII, whose own extension names no establishment.
    const std::pair<const char*, std::string> atrybuty[] = {
        {"urn:csioz:p1:erecepta:kontekst:idPodmiotuOidRoot", Firma->Id_podmiotu_root()},
        {"urn:csioz:p1:erecepta:kontekst:idPodmiotuOidExt", Firma->Id_podmiotu_ext()},
        {"urn:csioz:p1:erecepta:kontekst:idUzytkownikaOidRoot", Lekarz->Id_uzytkownika_root()},
        {"urn:csioz:p1:erecepta:kontekst:idUzytkownikaOidExt", Lekarz->Id_uzytkownika_ext()},
        {"urn:csioz:p1:erecepta:kontekst:idMiejscaPracyOidRoot", kIdMiejscaPracyRootRecepty},
        {"urn:csioz:p1:erecepta:kontekst:idMiejscaPracyOidExt", Zaklad->Id_nadrzedna_ext()},
        {"urn:csioz:p1:erecepta:kontekst:rolaBiznesowa", Lekarz->Id_rolabiznesowa()},
    };
    for (const auto& [nazwa, wartosc] : atrybuty) {
        t(std::string("<v201:atrybut nazwa=\"") + nazwa + "\">");
        t("<v201:wartosc>" + E(wartosc) + "</v201:wartosc>");
        t("</v201:atrybut>");
    }
    t("</v201:kontekstWywolania>");
    t("</soapenv:Header>");
    t("<soapenv:Body>");
    const std::string& ws = ns.ws;
    const std::string& mt = ns.mt;
    const std::string& wsp = ns.wspolne;
    // The request element makes ws the default namespace. Its children reset it with an empty
    // xmlns, or they would inherit ws.
    auto otworz = [&](const std::string& element) { t("<" + element + " xmlns=\"" + A(ws) + "\">"); };
    // Writes two nested elements of the same name: the outer one in no namespace, the inner one
    // with the value in the mt namespace.
    auto opakowany = [&](const std::string& name, const std::string& value) {
        t("<" + name + " xmlns=\"\">");
        t.Wartosc(name, mt, value);
        t("</" + name + ">");
    };
    // The extension comes before the root, in the arguments as in the output. Both are plain
    // strings, so the compiler does not notice a swap.
    auto identyfikator = [&](const std::string& name, const std::string& ext, const std::string& root) {
        t("<" + name + " xmlns=\"" + A(mt) + "\">");
        t.Wartosc("extension", wsp, ext);
        t.Wartosc("root", wsp, root);
        t("</" + name + ">");
    };
    // Holds the name of the element to close at the end. It stays empty for zapisPakietuRecept,
    // which closes its own prefixed element.
    std::string element;
    if (op == "zapisPakietuRecept") {
        t("<v20:ZapisPakietuReceptRequest>");
        t("<pakietRecept>");
        if (!FIdZadania.empty()) {
            t("<v202:identyfikatorZadania idZadania=\"" + A(FIdZadania) + "\"/>");
        } else {
            t("<v202:recepty>");
            for (const PozycjaRecepty& p : FRecepta) {
                t("<v202:recepta>");
                t("<v202:identyfikatorDokumentuWPakiecie>" + std::to_string(p.lp) +
                  "</v202:identyfikatorDokumentuWPakiecie>");
                t("<v202:tresc>" + E(p.tresc) + "</v202:tresc>");
                t("</v202:recepta>");
            }
            t("</v202:recepty>");
        }
        t("</pakietRecept>");
        t("</v20:ZapisPakietuReceptRequest>");
    } else if (op == "odczytPakietuRecept") {
        element = "OdczytPakietuReceptRequest";
        otworz(element);
        // The key is read from the current header row at the moment of sending, so Naglowek must
        // be set and stand on the right prescription.
        opakowany("kluczPakietuRecept", Trim(Naglowek->FieldByName("P1_KLUCZ").AsString()));
    } else if (op == "zapisDokumentuAnulowaniaRecepty") {
        element = "ZapisDokumentuAnulowaniaReceptyRequest";
        otworz(element);
        // The key comes from the current item row and the content from FAnulowanie, so both must
        // belong to the same item before the call.
        opakowany("kluczRecepty", Trim(Recepty->FieldByName("P1_KLUCZ").AsString()));
        t("<dokumentAnulowaniaRecepty xmlns=\"\">");
        t.Wartosc("tresc", mt, FAnulowanie);
        t("</dokumentAnulowaniaRecepty>");
    } else if (op == "wyszukanieReceptWystawiajacego") {
        element = "WyszukanieReceptWystawiajacegoRequest";
        otworz(element);
        t("<kryteriaWyszukiwaniaRecept xmlns=\"\">");
        identyfikator("numerRecepty", FNrReceptyExtension, FNrReceptyRoot);
        t("</kryteriaWyszukiwaniaRecept>");
    } else if (op == "odczytDanychDostepowychPakietuRecept") {
        element = "OdczytDanychDostepowychPakietuReceptRequest";
        otworz(element);
        opakowany("kluczRecepty", FKluczRecepty);
    } else if (op == "rozszerzoneWyszukiwanieReceptUslugobiorcy") {
        element = "RozszerzoneWyszukiwanieReceptUslugobiorcyRequest";
        otworz(element);
        t("<rozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy xmlns=\"\">");
        // Each limit stands alone: a date of zero or less leaves that side of the range open.
        if (FWR_DataDo > 0)
            t.Wartosc("dataWystawieniaReceptyDo", mt, DateTimeToIsoUtc("+", ":", FWR_DataDo));
        if (FWR_DataOd > 0)
            t.Wartosc("dataWystawieniaReceptyOd", mt, DateTimeToIsoUtc("+", ":", FWR_DataOd));
        // Without a patient the identifier is still written, with an empty extension and root.
        identyfikator("idUslugobiorcy", Pacjent ? Pacjent->Extension() : "", Pacjent ? Pacjent->Root() : "");
        if (!FWR_nazwaLeku.empty())
            t.Wartosc("nazwaLeku", mt, FWR_nazwaLeku);
        // The status is an index into the enumeration's texts: 0 picks the first and 4 the fifth.
        // Any other value, such as -1, leaves the condition out.
        if (FWR_Status >= 0 && FWR_Status <= 4)
            t.Wartosc("statusRecepty", mt,
                      EnumP1<StatusReceptyEnumMT>::Teksty(Usluga::ERecepta).at(static_cast<std::size_t>(FWR_Status)));
        t("<parametryStronicowania xmlns=\"" + A(mt) + "\">");
        t.Wartosc("rozmiarStrony", wsp, std::to_string(FWR_rozmiarStrony));
        t.Wartosc("numerStrony", wsp, std::to_string(FWR_nrStrony));
        t.Wartosc("kierunekSortowania", wsp, "ROSNACO");
        t.Wartosc("czyPodacLiczbeRek", wsp, "true");
        t("</parametryStronicowania>");
        t("</rozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy>");
    } else {
        // The envelope is built in the hook before sending, so an unknown name stops the call
        // there. A new operation needs its own branch above.
        throw Error("Nieznana operacja usługi P1: " + op);
    }
    if (!element.empty())
        t("</" + element + ">");
    t("</soapenv:Body>");
    t("</soapenv:Envelope>");
    return std::move(t.Tekst());
}

std::string TdmE_recepta::KopertaSOAP(const std::string& operacja)
{
    const std::string koperta = KopertaNiepodpisana(operacja);
    // This signature uses the certificate in FCertWSS, not the one that signs the documents. It
    // covers the named context element of the header.
    if (!PodpiszWSS(koperta, FCertWSS.cert, FCertWSS.haslo, "kontekstWywolania"))
        throw Error(kBladPodpisuWssRecepty + BladPodpisu());
    return WynikPodpisu();
}

// --- the hooks ------------------------------------------------------------------------------

void TdmE_recepta::PrzedWyslaniem(const std::string& operacja, std::string& request)
{
    // Cleared first, so that after a failed call FResponse does not still show the reply to the
    // previous one.
    FResponse.clear();
    request = KopertaSOAP(operacja);
    ust_.zrzuty.Zapisz("Request.xml", request);
}

void TdmE_recepta::PoOdebraniu(const std::string&, const std::string& reply)
{
    // Line by line, each line ended by CR LF.
    std::string out;
    std::size_t start = 0;
    // "a", LF, "b" becomes "a", CR LF, "b", CR LF. A reply that already ends with a line feed gets
    // no extra empty line, empty lines inside it are kept, and an empty reply stays empty.
    while (start < reply.size()) {
        std::size_t end = reply.find('\n', start);
        std::string line = reply.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out += line + "\r\n";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    FResponse = std::move(out);
    ust_.zrzuty.Zapisz("Response.xml", FResponse);
}

// --- results --------------------------------------------------------------------------------

bool TdmE_recepta::SprawdzWynik(const WynikMT& wynik, bool wyjatek)
{
    // Set on success too, so the minor code of an earlier operation does not linger.
    FBladMinor = wynik.minor.value_or("");
    // Success does not touch FBlad or FOstatniBlad; an error recorded earlier stays until other
    // code clears it.
    if (wynik.Sukces())
        return true;
    std::string t = wynik.major;
    AppendWithSeparator(t, " : ", wynik.minor.value_or(""));
    AppendWithSeparator(t, " -> ", wynik.komunikat.value_or(""));
    // Recorded before the throw, so the error can be read from the module after the exception has
    // been caught as well.
    FBlad = true;
    FOstatniBlad = t;
    if (wyjatek)
        throw Error(t);
    return false;
}

std::string TdmE_recepta::OpisWeryfikacji(const std::string& prefiks, const WynikWeryfikacjiZbioruRegulMT* wynik)
{
    if (!wynik)
        return {};
    std::string out;
    for (const WynikWeryfikacjiRegulyMT& r : wynik->wynikWeryfikacjiReguly) {
        // Only errors and warnings get a label. Rules with another outcome are listed too, without
        // one.
        std::string t;
        if (r.wynikWeryfikacji == KodWynikuWeryfikacjiEnumMT::blad)
            t = "BŁĄD:";
        else if (r.wynikWeryfikacji == KodWynikuWeryfikacjiEnumMT::ostrzezenie)
            t = "OSTRZEŻENIE:";
        AppendWithSeparator(t, "\n", r.opisProblemu.value_or(""));
        AppendWithSeparator(t, ", \n", r.miejsceWystapieniaBledu.value_or(""));
        // With the prefix "Poz. 2", an error and the problem "X", the entry reads "Poz. 2 ->
        // BŁĄD:" with X on the next line.
        AppendWithSeparator(out, "\n", prefiks + " -> " + t);
    }
    return out;
}

std::string TdmE_recepta::OpisWeryfikacjiPakietu(const std::vector<WeryfikowanaReceptaMT>& lista)
{
    std::string out;
    // The number shown is the one the reply gives for the place in the package, which can differ
    // from POZYCJA in the database.
    for (const WeryfikowanaReceptaMT& w : lista)
        AppendWithSeparator(out, "\n",
                            OpisWeryfikacji("Poz. " + std::to_string(w.numerReceptyWPakiecie), &w.wynikWeryfikacjiZbioruRegul));
    return out;
}

} // namespace qel
