/*
 * Runs the exchange of POZ declarations with P1: a search fills the in-memory list WykazDek, and
 * details, acceptance and refusal then work on its current row. A public operation passes through
 * Operacja, which loads certificates and identity once, runs the call and turns an Error into
 * false plus FOstatniBlad. The Zadanie... methods build requests from member fields, so an
 * operation sets those fields first. The client's hooks sign the outgoing envelope and keep the
 * reply. Details also read the declaration document by path and look up the patient and the worker
 * in the local database.
 */
#include "dE_deklaracje.h"
#include "QelXmlText.h"

#include "QelDates.h"
#include "QelDateTime.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelPasswordHash.h"
#include "QelPodmioty.h"
#include "QelText.h"
#include "QelXmlBinding.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "dXMLSecure.h"

#include <libxml/tree.h>

#include <cctype>
#include <cmath>

namespace qel {

using namespace qel::p1;
using namespace qel::p1::edeklaracje;

namespace {

constexpr const char* kWyszukaniePusto = "";

// An element without a namespace counts as having the empty one, so it matches only when ns is
// empty too.
bool TaSamaPrzestrzen(xmlNode* n, const std::string& ns)
{
    const std::string uri = n->ns && n->ns->href ? qel::Text(n->ns->href) : std::string();
    return uri == ns;
}

// The first element of that name and namespace inside `in`, in document order.
xmlNode* Pierwszy(xmlNode* in, const std::string& name, const std::string& ns)
{
    for (xmlNode* c = in ? in->children : nullptr; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (qel::Text(c->name) == name && TaSamaPrzestrzen(c, ns))
            return c;
        // The search goes down into an element before trying its next sibling, which gives
        // document order. The depth of the hit does not matter.
        if (xmlNode* d = Pierwszy(c, name, ns))
            return d;
    }
    return nullptr;
}

std::string Zawartosc(xmlNode* n)
{
    // libxml2 returns a newly allocated string with the text of the node and its descendants
    // joined, so it is copied and then released with xmlFree.
    xmlChar* t = xmlNodeGetContent(n);
    std::string out = qel::Text(t);
    xmlFree(t);
    return out;
}

std::vector<std::string> Kroki(const std::string& sciezka)
{
    // Splits at dots: "danePacjenta.pesel" gives "danePacjenta" and "pesel". A path without a dot
    // gives one step, and an empty path gives one empty step.
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = sciezka.find('.', start);
        out.push_back(sciezka.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            return out;
        start = dot + 1;
    }
}

bool JestBase64(const std::string& text)
{
    // Tests the alphabet and the length, not the place of the padding. Whitespace is skipped and
    // not counted: "QUJD" followed by a line break has n = 4 and passes, "QUJ" has n = 3 and
    // fails, and blank text fails on n = 0.
    std::size_t n = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=')
            return false;
        ++n;
    }
    return n > 0 && n % 4 == 0;
}

std::string BezOdstepow(const std::string& text)
{
    // Drops the same four whitespace characters that JestBase64 tolerates; the two lists must stay
    // equal.
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            out += c;
    return out;
}

std::string Polaczone(const std::vector<std::string>& czesci, const std::string& sep)
{
    std::string out;
    for (const std::string& c : czesci)
        AppendWithSeparator(out, sep, Trim(c));
    return out;
}

} // namespace

// --- texts --------------------------------------------------------------------------------------

std::string OpisStatusuDeklaracji(StatusDeklaracjiEnumMT status)
{
    // These are the texts shown in the list, with Polish letters, unlike the XML texts of EnumP1.
    // There is no default branch, so a value outside the enumeration ends in the empty text below.
    switch (status) {
    case StatusDeklaracjiEnumMT::ANULOWANA:
        return "ANULOWANA";
    case StatusDeklaracjiEnumMT::WYGASLA:
        return "WYGASŁA";
    case StatusDeklaracjiEnumMT::WYCOFANA:
        return "WYCOFANA";
    case StatusDeklaracjiEnumMT::WYSTAWIONA:
        return "WYSTAWIONA";
    case StatusDeklaracjiEnumMT::ZAAKCEPTOWANA:
        return "ZAAKCEPTOWANA";
    }
    return {};
}

std::string OpisTypuDeklaracji(typDeklaracji typ)
{
    switch (typ) {
    case typDeklaracji::LEKARZ:
        return "LEKARZ";
    case typDeklaracji::PIELEGNIARKA_PIELEGNIARZ:
        return "PIELĘGNIARKA";
    case typDeklaracji::POLOZNA_POLOZNY:
        return "POŁOŻNA";
    }
    return {};
}

std::string ListaTypuDeklaracji(const std::string& opisTypu)
{
    // Compares with the exact texts of OpisTypuDeklaracji, Polish letters included, so a change
    // there must be repeated here. Any other text, the empty one too, gives "L".
    if (opisTypu == "PIELĘGNIARKA")
        return "P";
    if (opisTypu == "POŁOŻNA")
        return "O";
    return "L";
}

const std::vector<SciezkaDeklaracji>& SciezkiDeklaracji()
{
    // Pairs a WykazDek field with the path of its value in the document. Positions matter:
    // SzczegolyDeklaracji takes the PWZ number from index 6 and the PESEL from index 13, so an
    // entry inserted before them shifts both. Each field name must also exist in DefiniujWykaz.
    static const std::vector<SciezkaDeklaracji> s = {
        {"DataWyst", "dataWystawienia"},
        {"uuid", "uuidDeklaracji"},
        {"TypDeklaracji", "typDeklaracji"},
        {"KtoraDeklaracja", "swiadczeniodawca.ktoraDeklaracjaWRoku"},
        {"PracImie", "pracownikMedyczny.imie"},
        {"PracNazwisko", "pracownikMedyczny.nazwisko"},
        {"PracPWZ", "pracownikMedyczny.numerPWZ"},
        {"PracKtora", "pracownikMedyczny.ktoraDeklaracjaWRoku"},
        {"PacImie", "danePacjenta.imie"},
        {"PacNazwisko", "danePacjenta.nazwisko"},
        {"PacRodowe", "danePacjenta.nazwiskoRodowe"},
        {"PacDataUr", "danePacjenta.dataUrodzenia"},
        {"PacPlec", "danePacjenta.plec"},
        {"PacPesel", "danePacjenta.pesel"},
        {"PacKodMiejsc", "danePacjenta.adresZamieszkania.kodPocztowyMiejscowosc"},
        {"PacUlica", "danePacjenta.adresZamieszkania.ulica"},
        {"PacDomLokal", "danePacjenta.adresZamieszkania.numerDomuMieszkania"},
        {"PacTelefon", "danePacjenta.numerTelefonu"},
        {"PacMail", "danePacjenta.adresEmail"},
        {"OpiekImie", "danePacjenta.daneOpiekunow.imie"},
        {"OpiekNazwisko", "danePacjenta.daneOpiekunow.nazwisko"},
        {"OpiekTelefon", "danePacjenta.daneOpiekunow.numerTelefonu"},
        {"OpiekKodMiejsc", "danePacjenta.daneOpiekunow.adresZamieszkania.kodPocztowyMiejscowosc"},
        {"OpiekUlica", "danePacjenta.daneOpiekunow.adresZamieszkania.ulica"},
        {"OpiekDomLokal", "danePacjenta.daneOpiekunow.adresZamieszkania.numerDomuMieszkania"},
        {"Ekuz", "danePacjenta.numerEKUZ"},
        {"NFZ", "danePacjenta.kodOW"},
    };
    return s;
}

// Returns one value per path, in the order of the paths, so callers can pair both lists by index.
// A document that cannot be parsed or has no root raises, while a path that is not found merely
// gives an empty text.
std::vector<std::string> WartosciSciezekDeklaracji(const std::string& dokument, const std::vector<std::string>& sciezki)
{
    xmlDoc* doc = nullptr;
    try {
        doc = ParseOutsideXml(dokument, XmlLoadLimits{});
    } catch (const Error&) {
        // The parser's own message is replaced, so the caller gets the same text for each way a
        // document can fail to load.
        throw Error(kNiepoprawnyDokumentDeklaracji);
    }
    if (doc == nullptr)
        throw Error(kNiepoprawnyDokumentDeklaracji);
    // Frees the document on every way out, including the raise for a missing root just below; it
    // must therefore be set up before that check.
    struct Zwolnij {
        xmlDoc* d;
        ~Zwolnij() { xmlFreeDoc(d); }
    } zwolnij{doc};
    xmlNode* root = xmlDocGetRootElement(doc);
    if (root == nullptr)
        throw Error(kNiepoprawnyDokumentDeklaracji);
    // The root's namespace is required of every step, so an element of another namespace is passed
    // over even when its name fits.
    const std::string ns = root->ns && root->ns->href ? qel::Text(root->ns->href) : std::string();
    // The document element is the first step's scope, and may itself be searched for.
    xmlNode wrapper{};
    // The wrapper lives on the stack and only points at the root; the document does not know it,
    // so it needs no freeing.
    wrapper.children = root;
    std::vector<std::string> out;
    for (const std::string& s : sciezki) {
        xmlNode* n = &wrapper;
        for (const std::string& k : Kroki(s)) {
            // Each step takes the first match at any depth under the previous hit and never goes
            // back to try another. For "pracownikMedyczny.imie" the first pracownikMedyczny is
            // fixed, then the first imie inside it is taken.
            n = Pierwszy(n, k, ns);
            if (n == nullptr)
                break;
        }
        // A missing element and an empty one both give an empty text; the caller cannot tell them
        // apart.
        out.push_back(n ? Zawartosc(n) : std::string());
    }
    return out;
}

std::string DokumentDeklaracji(const std::string& tresc)
{
    // The content may arrive as plain XML or as Base64. The declaration's name in the text marks
    // the plain form, and Base64 text is decoded. Anything else, empty content included, is
    // refused.
    if (tresc.find("DeklaracjaPOZ") != std::string::npos)
        return tresc;
    if (!JestBase64(tresc))
        throw Error(kNiepoprawnyDokumentDeklaracji);
    return DecodeBase64(BezOdstepow(tresc));
}

// --- the module --------------------------------------------------------------------------------

TdmE_deklaracje::TdmE_deklaracje(TdmSystem& system, UstawieniaWymianyP1 ustawienia)
    : system_(system), ust_(std::move(ustawienia))
{
    // The context source is optional; without one the default context is used.
    // PobierzDanePodstawowe asks for it again before the first call.
    context_ = ust_.kontekst ? ust_.kontekst() : P1Context{};
    query_.Name = "E_deklaracjeRejestry";
    query_.SetProvider(system_.NewProvider());
    klient_ = std::make_unique<SoapClient>();
    UstawieniaDeklaracjiPoz u;
    u.uslugi = ust_.uslugi;
    // The port keeps a reference to *klient_, so the client must exist before this line and must
    // not be replaced while the port is in use.
    FDeklaracjaPozWS = GetDeklaracjaPozWS(ust_.adres, *klient_, u);
    if (ust_.log)
        klient_->SetLog(ust_.log);
    // Both hooks capture this, so the object must stay at its address as long as the client can
    // call them.
    klient_->SetBeforeSend([this](const std::string& op, std::string& request) { PrzedWyslaniem(op, request); });
    klient_->SetAfterReceive([this](const std::string& op, const std::string& reply) { PoOdebraniu(op, reply); });
    DefiniujWykaz();
}

TdmE_deklaracje::~TdmE_deklaracje()
{
    // The passwords stay in memory from the first call on, as signing needs them for every
    // message, so they are overwritten here and not merely released.
    WipeString(FCertyfikaty.haslo);
    WipeString(FCertyfikaty.hasloTls);
}

void TdmE_deklaracje::DefiniujWykaz()
{
    // The fields must all be defined before CreateDataSet at the end. Up to "KomentarzAnulowania"
    // they come from the search; those from "DataWyst" to "NFZ" carry the names listed in
    // SciezkiDeklaracji and stay empty until the details are read.
    auto s = [this](const char* name, int size) { WykazDek.AddField(name, TFieldType::ftString, size); };
    s("Numer", 50);
    s("Status", 25);
    s("Typ", 25);
    WykazDek.AddField("Data", TFieldType::ftDateTime);
    s("PodmiotRoot", 50);
    s("PodmiotExt", 25);
    s("PracRoot", 50);
    s("PracExt", 25);
    s("PodmiotNazwa", 80);
    s("WystawcaNazwa", 80);
    WykazDek.AddField("KomentarzAnulowania", TFieldType::ftMemo);
    WykazDek.AddField("Odczytano", TFieldType::ftBoolean);
    WykazDek.AddField("DataWyst", TFieldType::ftDateTime);
    s("uuid", 50);
    s("TypDeklaracji", 30);
    s("KtoraDeklaracja", 20);
    s("PracImie", 50);
    s("PracNazwisko", 50);
    s("PracPWZ", 20);
    s("PracKtora", 20);
    s("PacImie", 50);
    s("PacNazwisko", 50);
    s("PacRodowe", 50);
    WykazDek.AddField("PacDataUr", TFieldType::ftDateTime);
    s("PacPlec", 15);
    s("PacPesel", 15);
    s("PacKodMiejsc", 50);
    s("PacUlica", 50);
    s("PacDomLokal", 10);
    s("PacTelefon", 15);
    s("PacMail", 80);
    s("OpiekImie", 50);
    s("OpiekNazwisko", 50);
    s("OpiekTelefon", 15);
    s("OpiekKodMiejsc", 50);
    s("OpiekUlica", 50);
    s("OpiekDomLokal", 10);
    s("Ekuz", 20);
    s("NFZ", 2);
    // Local database keys found by SzczegolyDeklaracji; 0 means not looked up yet or not found.
    WykazDek.AddField("KluczPacjenta", TFieldType::ftInteger);
    WykazDek.AddField("KluczPrac", TFieldType::ftInteger);
    // 101 characters hold two names of 50 and the space between them.
    for (const char* c : {"PacNazwImie", "PracNazwImie", "OpiekNazwImie"})
        WykazDek.AddField(c, TFieldType::ftString, 101, TFieldKind::fkCalculated);
    // 112 characters hold the postal code with town (50), the street (50), the house number (10)
    // and two spaces.
    for (const char* c : {"PacAdres", "OpiekAdres"})
        WykazDek.AddField(c, TFieldType::ftString, 112, TFieldKind::fkCalculated);
    // The longest guardian text is 101 + 2 + 112 + 2 + 15 = 232 characters, so it fits in 250.
    WykazDek.AddField("OpiekPelny", TFieldType::ftString, 250, TFieldKind::fkCalculated);
    WykazDek.AddField("OpisPac", TFieldType::ftString, 250, TFieldKind::fkCalculated);
    WykazDek.AddField("OpisPrac", TFieldType::ftString, 250, TFieldKind::fkCalculated);
    WykazDek.FieldDefByName("Data").DisplayFormat = "dd-mm-yyyy hh:nn";
    WykazDek.FieldDefByName("DataWyst").DisplayFormat = "dd-mm-yyyy";
    WykazDek.FieldDefByName("PacDataUr").DisplayFormat = "dd-mm-yyyy";
    WykazDek.OnCalcFields = [this](TQelFields& f) { ObliczWykaz(f); };
    WykazDek.CreateDataSet();
}

void TdmE_deklaracje::ObliczWykaz(TQelFields& f)
{
    // TextOf gives the parts as text, and Polaczone trims them before joining, so padding in a
    // stored value does not reach the joined text.
    auto nazwImie = [&f](const char* nazwisko, const char* imie) {
        return Polaczone({f.TextOf(nazwisko), f.TextOf(imie)}, " ");
    };
    auto adres = [&f](const char* kod, const char* ulica, const char* dom) {
        return Polaczone({f.TextOf(kod), f.TextOf(ulica), f.TextOf(dom)}, " ");
    };
    const std::string opiekun = nazwImie("OpiekNazwisko", "OpiekImie");
    const std::string opiekAdres = adres("OpiekKodMiejsc", "OpiekUlica", "OpiekDomLokal");
    f.FieldByName("PacNazwImie").SetAsString(nazwImie("PacNazwisko", "PacImie"));
    f.FieldByName("PracNazwImie").SetAsString(nazwImie("PracNazwisko", "PracImie"));
    f.FieldByName("OpiekNazwImie").SetAsString(opiekun);
    f.FieldByName("PacAdres").SetAsString(adres("PacKodMiejsc", "PacUlica", "PacDomLokal"));
    f.FieldByName("OpiekAdres").SetAsString(opiekAdres);
    f.FieldByName("OpiekPelny").SetAsString(Polaczone({opiekun, opiekAdres, f.TextOf("OpiekTelefon")}, ", "));
    std::string opisPac, opisPrac;
    // The descriptions come from the database through query_, which SzczegolyDeklaracji uses too.
    // A key of 0, as in a row fresh from the search, costs no query and leaves the description
    // empty.
    const std::int64_t pac = f.IntOf("KluczPacjenta");
    const std::int64_t prac = f.IntOf("KluczPrac");
    if (pac > 0)
        NazwaIAdresPodmiotuWZapytaniu(query_, "C", pac, opisPac);
    if (prac > 0)
        NazwaIAdresPodmiotuWZapytaniu(query_, "P", prac, opisPrac);
    f.FieldByName("OpisPac").SetAsString(opisPac);
    f.FieldByName("OpisPrac").SetAsString(opisPrac);
}

void TdmE_deklaracje::PobierzDanePodstawowe()
{
    // Set only at the very end, so a set-up that failed is tried again in full by the next
    // operation, while a successful one is not repeated.
    if (FPobranoPodstawoweDane)
        return;
    context_ = ust_.kontekst ? ust_.kontekst() : context_;
    try {
        // The certificates are checked (revealed and wiped again) and the
        // transport gets the TLS certificate by its number.
        KluczWssP1 sprawdzony;
        // sprawdzony serves this check alone; PrzedWyslaniem obtains the signing key anew for each
        // message from FCertyfikaty, read on the next line.
        PodlaczCertyfikatyP1(context_, ust_.klucz, ust_.magazyn, ust_.http, *klient_, sprawdzony);
        FCertyfikaty = OdczytajCertyfikatyP1(context_.SessionOrCurrent(), context_.OrgUnitOwner);
        FP1_firma = std::make_unique<TP1_Firma>(context_);
        // The unit object is built on the firm object, so the firm comes first here and is
        // released last in the handler below.
        FP1_zaklad = std::make_unique<TP1_zaklad>(context_, *FP1_firma);
        FP1_LekarzPiel = std::make_unique<TP1_LekarzPiel>(context_);
        FP1_LekarzPiel->PobierzDane(0, "", true);
        FP1_firma->WywalBledy();
        FP1_zaklad->WywalBledy();
        FP1_LekarzPiel->WywalBledy();
    } catch (...) {
        // A partly loaded identity is dropped, dependants before the firm, and the exception goes
        // on to the caller of the operation.
        FP1_LekarzPiel.reset();
        FP1_zaklad.reset();
        FP1_firma.reset();
        throw;
    }
    WartosciKontekstuDeklaracji w;
    w.idPodmiotuOidRoot = FP1_firma->Id_podmiotu_root();
    w.idPodmiotuOidExt = FP1_firma->Id_podmiotu_ext();
    w.idUzytkownikaOidRoot = FP1_LekarzPiel->Id_uzytkownika_root();
    w.idUzytkownikaOidExt = FP1_LekarzPiel->Id_uzytkownika_ext();
    w.idMiejscaPracyOidRoot = FP1_zaklad->Id_miejscepracy_root_skr();
    w.idMiejscaPracyOidExt = FP1_zaklad->Id_miejscepracy_ext_skr();
    // Replaces the port's whole call context; later calls send this one, as nothing else here
    // changes it.
    FDeklaracjaPozWS->Kontekst() = KontekstDeklaracji(w);
    FPobranoPodstawoweDane = true;
}

void TdmE_deklaracje::SprawdzWynik(const WynikMT& wynik)
{
    if (wynik.Sukces())
        return;
    std::string t = wynik.major;
    // The message joins the parts in order: major "A", minor "B" and komunikat "C" read "A : B ->
    // C". A missing minor or komunikat is passed as empty text.
    AppendWithSeparator(t, " : ", wynik.minor.value_or(""));
    AppendWithSeparator(t, " -> ", wynik.komunikat.value_or(""));
    // FBlad marks an answer in which the service reported failure. Other errors caught by Operacja
    // leave it false, so the two kinds can be told apart.
    FBlad = true;
    throw Error(t);
}

template <class F>
bool TdmE_deklaracje::Operacja(F&& f)
{
    // Stands outside the try block: a failed set-up raises to the caller instead of returning
    // false, and the previous call's FOstatniBlad is then still there.
    PobierzDanePodstawowe();
    FOstatniBlad.clear();
    FBlad = false;
    try {
        f();
        return true;
    } catch (const Error& e) {
        FOstatniBlad = e.what();
        return false;
    }
}

void TdmE_deklaracje::Zrzut(const std::string& nazwa, const std::string& tekst) const
{
    try {
        ust_.zrzuty.Zapisz(nazwa, tekst);
    } catch (const Error&) {
        // A dump that cannot be written is not the call's failure.
    }
}

std::string TdmE_deklaracje::NumerBiezacy() const
{
    // The row operations need a current row. Without one this raises, and as they call it inside
    // Operacja, the user's call returns false with this text.
    if (!WykazDek.Active() || WykazDek.IsEmpty())
        throw Error("Brak danych");
    // FieldByName is not const, hence the cast; the data set is only read here.
    return Trim(const_cast<TQelClientDataSet&>(WykazDek).FieldByName("Numer").AsString());
}

// --- requests -------------------------------------------------------------------------------------

OdczytDeklaracjiPozRequest TdmE_deklaracje::ZadanieWykazu() const
{
    OdczytDeklaracjiPozRequest r;
    KryteriaWyszukiwaniaDeklaracjiMT& k = r.KryteriaWyszukiwaniaDeklaracji;
    // A date of 0 or less means no limit on that side, and the criterion is left out. DateOf cuts
    // off the time of day.
    if (FDataOd > 0)
        k.dataWystawieniaOd = DateOf(FDataOd);
    if (FDataDo > 0)
        k.dataWystawieniaDo = DateOf(FDataDo);
    // The number is the enumerator's own position, 0 for LEKARZ to 2 for POLOZNA_POLOZNY. A value
    // outside the range, such as -1, means any type.
    if (FTypDekl >= 0 && FTypDekl <= 2)
        k.typDeklaracji = static_cast<typDeklaracji>(FTypDekl);
    // Only three of the five statuses can be searched for, so the number needs this table: 1 means
    // WYSTAWIONA here, while a direct cast would give WYGASLA.
    static const StatusDeklaracjiEnumMT statusy[] = {StatusDeklaracjiEnumMT::ANULOWANA,
                                                     StatusDeklaracjiEnumMT::WYSTAWIONA,
                                                     StatusDeklaracjiEnumMT::ZAAKCEPTOWANA};
    if (FStatusDekl >= 0 && FStatusDekl <= 2)
        k.statusDeklaracji = statusy[FStatusDekl];
    // The patient's identifier is sent only when both halves are given; half of one is ignored,
    // and the search is then not limited to a patient.
    if (!FPacRoot.empty() && !FPacExt.empty()) {
        IdentyfikatorUslugobiorcyOIDMT id;
        id.extension = FPacExt;
        id.root = FPacRoot;
        k.idUslugobiorcy = id;
    }
    ParametryStronicowaniaMT p;
    // The signs are checked before the cast to unsigned, as -1 would become 4294967295. A size of
    // 0 or less gives 10 rows, and a negative page gives page 0, the first.
    p.rozmiarStrony = static_cast<uint32_t>(FRozmStrony > 0 ? FRozmStrony : 10);
    p.numerStrony = static_cast<uint32_t>(FStrona > 0 ? FStrona : 0);
    p.kierunekSortowania = KierunekSortowaniaEnumMT::ROSNACO;
    // Asks for the count of records; the counters in the answer are optional and read as 0 when
    // absent.
    p.czyPodacLiczbeRek = true;
    k.parametryStronicowania = p;
    return r;
}

OdczytSzczegolowDeklaracjiPozRequest TdmE_deklaracje::ZadanieSzczegolow() const
{
    OdczytSzczegolowDeklaracjiPozRequest r;
    // Takes the number from FSzczNumerDek, so the operation must have copied it from the current
    // row beforehand.
    r.NumerDeklaracjiPozUUID = FSzczNumerDek;
    return r;
}

RealizacjaDeklaracjiPozRequest TdmE_deklaracje::ZadanieAkceptacji() const
{
    RealizacjaDeklaracjiPozRequest r;
    r.NumerDeklaracjiPozUUID = FSzczNumerDek;
    return r;
}

OdmowaRealizacjiDeklaracjiPozRequest TdmE_deklaracje::ZadanieOdmowy() const
{
    OdmowaRealizacjiDeklaracjiPozRequest r;
    r.AnulowanieDeklaracji.numerDeklaracji = FSzczNumerDek;
    // The comment goes out as the caller gave it, without trimming or a check for empty text.
    r.AnulowanieDeklaracji.TrescKomentarzaAnulowaniaMT = FSzczKomAnulowania;
    return r;
}

// --- operations -----------------------------------------------------------------------------------

bool TdmE_deklaracje::OdczytWykazuDeklaracji(TDateTime ADataOd, TDateTime ADataDo, int ATypDekl, int AStatusDekl,
                                             const std::string& APacRoot, const std::string& APacExt, int ARozmStrony,
                                             int AStrona)
{
    return Operacja([&] {
        // The criteria are kept in fields because ZadanieWykazu reads them from there; it must be
        // called after this block.
        FDataOd = ADataOd;
        FDataDo = ADataDo;
        FTypDekl = ATypDekl;
        FStatusDekl = AStatusDekl;
        FPacRoot = Trim(APacRoot);
        FPacExt = Trim(APacExt);
        FRozmStrony = ARozmStrony;
        FStrona = AStrona;
        // Zeroed before the call, so a failed search does not show the counters of the previous
        // one.
        FWyszukanoIlosc = FWyszukanoStron = FWyszukanoNaStronie = 0;
        const auto odp = FDeklaracjaPozWS->odczytDeklaracjiPoz(ZadanieWykazu());
        // The old rows are removed only after this check, so a search that fails here or earlier
        // leaves the previous list in place.
        SprawdzWynik(odp->Wynik);
        if (!WykazDek.Active())
            WykazDek.Open();
        // The rows mirror the service's answer and are not user edits, so no change log is kept
        // for them.
        WykazDek.SetLogChanges(false);
        WykazDek.EmptyDataSet();
        // An answer without a result record is still a success: the list is empty and the counters
        // stay 0.
        if (!odp->WynikiWyszukiwaniaDeklaracjiUslugobiorcy)
            return;
        const WynikiWyszukiwaniaDeklaracjiUslugobiorcyMT& w = *odp->WynikiWyszukiwaniaDeklaracjiUslugobiorcy;
        FWyszukanoIlosc = w.liczbaWszystkichWynikowSeplniajacychKryteriaWyszukiwania.value_or(0);
        FWyszukanoStron = w.liczbaStron.value_or(0);
        FWyszukanoNaStronie = w.naStronie.value_or(0);
        for (const WynikWyszukiwaniaDeklaracjiUslugobiorcyMT& d : w.wynikWyszukiwaniaDeklaracjiUslugobiorcy) {
            WykazDek.Append();
            WykazDek.FieldByName("Numer").SetAsString(d.numerDeklaracji);
            WykazDek.FieldByName("Status").SetAsString(OpisStatusuDeklaracji(d.statusDeklaracji));
            WykazDek.FieldByName("Typ").SetAsString(OpisTypuDeklaracji(d.typDeklaracji));
            WykazDek.FieldByName("Data").SetAsDateTime(d.dataWystawieniaDeklaracji);
            if (d.identyfikatorPodmiotuWystawcy) {
                WykazDek.FieldByName("PodmiotRoot").SetAsString(d.identyfikatorPodmiotuWystawcy->root);
                WykazDek.FieldByName("PodmiotExt").SetAsString(d.identyfikatorPodmiotuWystawcy->extension);
            }
            if (d.identyfikatorPracownikaWystawcy) {
                WykazDek.FieldByName("PracRoot").SetAsString(d.identyfikatorPracownikaWystawcy->root);
                WykazDek.FieldByName("PracExt").SetAsString(d.identyfikatorPracownikaWystawcy->extension);
            }
            WykazDek.FieldByName("PodmiotNazwa").SetAsString(d.podmiotNazwa.value_or(""));
            WykazDek.FieldByName("WystawcaNazwa").SetAsString(d.wystawcaNazwa.value_or(""));
            WykazDek.FieldByName("KomentarzAnulowania").SetAsString(d.TrescKomentarzaAnulowaniaMT.value_or(""));
            WykazDek.FieldByName("Odczytano").SetAsBoolean(false);
            // Zero keys keep ObliczWykaz from querying the database for each row added.
            WykazDek.FieldByName("KluczPacjenta").SetAsInteger(0);
            WykazDek.FieldByName("KluczPrac").SetAsInteger(0);
            WykazDek.Post();
        }
        // The row operations use the current row, so the list is left at its start and not on the
        // last row added.
        WykazDek.First();
    });
}

bool TdmE_deklaracje::SzczegolyDeklaracji()
{
    return Operacja([&] {
        FSzczNumerDek = NumerBiezacy();
        // Cleared first, so a failed call cannot leave the previous declaration's details beside
        // the new number.
        FSzczStatusDek.clear();
        FSzczKomAnulowania.clear();
        FTrescXML.clear();
        const auto odp = FDeklaracjaPozWS->odczytSzczegolowDeklaracjiPoz(ZadanieSzczegolow());
        SprawdzWynik(odp->Wynik);
        if (odp->eDekPoz) {
            if (odp->eDekPoz->status)
                FSzczStatusDek = OpisStatusuDeklaracji(*odp->eDekPoz->status);
            FSzczKomAnulowania = odp->eDekPoz->TrescKomentarzaAnulowaniaMT.value_or("");
            if (odp->eDekPoz->tresc) {
                // Written before the content is interpreted, so the dump exists even when
                // DokumentDeklaracji refuses it. The bytes are encoded again just for this dump.
                Zrzut("vTresc64_Response.txt", EncodeBase64(odp->eDekPoz->tresc->bajty));
                // Must come after the call, since PrzedWyslaniem clears FTrescXML on each send.
                FTrescXML = DokumentDeklaracji(odp->eDekPoz->tresc->bajty);
                Zrzut("Tresc_Response.xml", FTrescXML);
            }
        }
        std::vector<std::string> sciezki;
        for (const SciezkaDeklaracji& s : SciezkiDeklaracji())
            sciezki.emplace_back(s.sciezka);
        // An empty document gives empty values; one that does not read is refused.
        const std::vector<std::string> wartosci = FTrescXML.empty()
                                                       ? std::vector<std::string>(sciezki.size())
                                                       : WartosciSciezekDeklaracji(FTrescXML, sciezki);
        std::int64_t pacjent = 0, pracownik = 0;
        // Indexes 13 and 6 are the positions of "PacPesel" and "PracPWZ" in SciezkiDeklaracji.
        const std::string pesel = Trim(wartosci[13]);
        const std::string pwz = Trim(wartosci[6]);
        // Returns 0 when no row fits; of several with the same value, the lowest key wins. The
        // query is closed at once because ObliczWykaz uses the same query_ when the row's
        // calculated fields are worked out.
        auto klucz = [this](const char* sql, const std::string& wartosc) -> std::int64_t {
            query_.QuickExecSQL(sql, {}, {Variant(wartosc)});
            const std::int64_t k = query_.IsEmpty() ? 0 : query_.FieldByName("KLUCZ").AsInteger();
            query_.Close();
            return k;
        };
        // An empty number is not looked up, as it could match a person stored without one.
        if (!pesel.empty())
            pacjent = klucz("SELECT FIRST 1 KLUCZ FROM PACJENCI WHERE PESEL = ? ORDER BY KLUCZ", pesel);
        if (!pwz.empty())
            pracownik = klucz("SELECT FIRST 1 KLUCZ FROM OSOBY WHERE SYMBOL = ? ORDER BY KLUCZ", pwz);
        // Editing starts after the call, the document and the lookups have succeeded, so a failure
        // in any of them leaves the row as it was.
        WykazDek.Edit();
        try {
            WykazDek.FieldByName("Odczytano").SetAsBoolean(true);
            const auto& s = SciezkiDeklaracji();
            for (std::size_t i = 0; i < s.size(); ++i) {
                const std::string pole = s[i].pole;
                // These two are the date fields among the paths; the others are stored as trimmed
                // text.
                if (pole == "DataWyst" || pole == "PacDataUr")
                    WykazDek.FieldByName(pole).SetAsDateTime(IsoToDateTime(Trim(wartosci[i]), 0));
                else
                    WykazDek.FieldByName(pole).SetAsString(Trim(wartosci[i]));
            }
            WykazDek.FieldByName("KluczPacjenta").SetAsInteger(pacjent);
            WykazDek.FieldByName("KluczPrac").SetAsInteger(pracownik);
            // A comment already brought by the search stays when the details carry none.
            if (!FSzczKomAnulowania.empty())
                WykazDek.FieldByName("KomentarzAnulowania").SetAsString(FSzczKomAnulowania);
            WykazDek.Post();
        } catch (...) {
            // A value that cannot be stored, such as an unreadable date that raises, undoes the
            // whole edit; the row does not stay half filled or in edit mode.
            WykazDek.Cancel();
            throw;
        }
    });
}

bool TdmE_deklaracje::AkceptacjaDeklaracji()
{
    return Operacja([&] {
        FSzczNumerDek = NumerBiezacy();
        // Only the service is told. The row in WykazDek keeps its old status until the list is
        // read again.
        SprawdzWynik(FDeklaracjaPozWS->realizacjaDeklaracjiPoz(ZadanieAkceptacji())->Wynik);
    });
}

bool TdmE_deklaracje::OdmowaAkceptacjaDeklaracji(const std::string& APowod)
{
    return Operacja([&] {
        FSzczNumerDek = NumerBiezacy();
        // Must be set before ZadanieOdmowy runs, which takes the reason from this field.
        FSzczKomAnulowania = APowod;
        SprawdzWynik(FDeklaracjaPozWS->odmowaRealizacjiDeklaracjiPoz(ZadanieOdmowy())->Wynik);
    });
}

// --- the hooks ------------------------------------------------------------------------------------

void TdmE_deklaracje::PrzedWyslaniem(const std::string& operacja, std::string& request)
{
    // Every send, also an acceptance or a refusal, drops the last reply and document, so neither
    // can be taken for the result of a call that got no answer.
    FResponse.clear();
    FTrescXML.clear();
    // The certificate and password for signing are local to this call and fetched for each
    // message, not kept in the module.
    KluczWssP1 klucz;
    klucz.cert = CertyfikatWssP1(FCertyfikaty, ust_.klucz);
    klucz.haslo = HasloP1(FCertyfikaty, ust_.klucz);
    if (!PodpiszWSS(request, klucz.cert, klucz.haslo, "kontekstWywolania"))
        throw Error(kBladPodpisuWssDeklaracji + BladPodpisu());
    // The signer hands over its result separately, so it is read right after signing. Nothing may
    // change the text afterwards, or the signature would no longer match.
    request = WynikPodpisu();
    Zrzut(operacja + "_Request.xml", request);
}

void TdmE_deklaracje::PoOdebraniu(const std::string& operacja, const std::string& reply)
{
    // The raw text is kept apart from the parsed records, so it stays available after the
    // operation, until the next send clears it.
    FResponse = reply;
    Zrzut(operacja + "_Response.xml", reply);
}

} // namespace qel
