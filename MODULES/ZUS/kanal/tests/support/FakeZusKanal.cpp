/*
 * Plays the ZUS sick-leave SOAP channel over local TLS, so that a client can be driven without the
 * real service. Handle checks the HTTP headers and the envelope, records the call, then looks for
 * an answer in order: a scripted one, the stateful session logic of Sesja, the canned table. Sesja
 * and Dokumenty share the open sessions, issued statements, granted numbers and accepted packages,
 * so the calls depend on one another: statement, login, numbers, sending, receipt. They run with
 * mutex_ already held by Handle, while the public setters and getters take that mutex themselves.
 * Signatures are really made and verified, through the xmlsec1 program.
 */
#include "support/FakeZusKanal.h"

#include "QelParamList.h"
#include "QelText.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace qel::test {

namespace {

constexpr const char* kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";

// The buffer is one byte longer than the encoded text because EVP_EncodeBlock also writes a
// closing NUL. For 7 input bytes it is 4 * 3 + 1 = 13, the call returns 12, and the resize drops
// the NUL. Empty input gives an empty string.
std::string Base64(const std::string& raw)
{
    std::string out(4 * ((raw.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(raw.data()), static_cast<int>(raw.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// The local name without its prefix, so "soapenv:Body" compares as "Body"; the namespace has to be
// checked separately through Href. The node must not be null.
std::string Name(const xmlNode* n) { return reinterpret_cast<const char*>(n->name); }
std::string Href(const xmlNode* n) { return n->ns && n->ns->href ? reinterpret_cast<const char*>(n->ns->href) : ""; }

// Both values go into the XML unescaped, so the text has to be valid element content already.
// Handle passes "Client" when it refuses a request and "Server" for a scripted fault.
std::string Fault(const std::string& code, const std::string& text)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope xmlns:soapenv=\"") + kSoap11 +
           "\"><soapenv:Body><soapenv:Fault><faultcode>soapenv:" + code + "</faultcode><faultstring>" + text +
           "</faultstring></soapenv:Fault></soapenv:Body></soapenv:Envelope>";
}

// Every element below the body element is unqualified.
bool Unqualified(const xmlNode* n)
{
    // A namespace counts whether it comes from a prefix or is inherited from a default xmlns,
    // because libxml2 sets ns in both cases. Text and comment nodes are skipped; the first
    // qualified element at any depth ends the search.
    for (const xmlNode* c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && (c->ns || !Unqualified(c)))
            return false;
    return true;
}

// Lets a unique_ptr free the parsed document on every return path. The xmlNode pointers taken from
// the document belong to it and die with it.
struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// Covers element content only: quotes stay as they are, so the result does not suit an attribute
// value. It is also what lets a whole XML document travel as the text of one element, as the
// statements and receipts do.
std::string Escape(const std::string& raw)
{
    std::string out;
    for (char c : raw) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// The unqualified children of that name.
std::vector<xmlNode*> Children(xmlNode* parent, const char* name)
{
    std::vector<xmlNode*> out;
    // Only direct children are looked at and only the local name is compared. A null parent gives
    // an empty list, which lets lookups be chained without a check at each step.
    for (xmlNode* n = parent ? parent->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0)
            out.push_back(n);
    return out;
}
// The first match in document order, or null. Null passes through, so Child(Child(d, "KEDU"),
// "KEDU") is null when either level is absent.
xmlNode* Child(xmlNode* parent, const char* name)
{
    const auto all = Children(parent, name);
    return all.empty() ? nullptr : all.front();
}
// xmlNodeGetContent joins the text of the whole subtree with entities decoded, so an escaped
// document comes back as markup ready to parse. It returns an allocated copy, which is why it is
// freed here. An absent node and an empty one both give an empty string.
std::string Content(xmlNode* n)
{
    if (!n)
        return {};
    xmlChar* c = xmlNodeGetContent(n);
    std::string out = c ? reinterpret_cast<const char*>(c) : "";
    xmlFree(c);
    return out;
}
// A missing attribute, a null node and an empty value all give the same empty string.
std::string Attribute(xmlNode* n, const char* name)
{
    xmlChar* c = n ? xmlGetProp(n, BAD_CAST name) : nullptr;
    std::string out = c ? reinterpret_cast<const char*>(c) : "";
    xmlFree(c);
    return out;
}

// Runs the command through the shell and appends its output, error stream included, to out without
// clearing it first. The result is the wait status of pclose, not the plain exit code, so only a
// comparison with 0 is meaningful; -1 also stands for a shell that could not be started.
int RunCmd(const std::string& cmd, std::string& out)
{
    FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
    if (!p)
        return -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    return ::pclose(p);
}

// mkdtemp replaces the six X characters in place, hence the writable string and data(). The
// directory is new and open to its owner alone; removing it is left to the caller.
std::string PrivateDir(const char* stem)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// The result block that ZUS answers carry, with "0" for success. The values are not escaped,
// unlike in BladPaczki.
std::string Rezultat(const std::string& kod, const std::string& opis)
{
    return "<Rezultat><KodBledu>" + kod + "</KodBledu><OpisBledu>" + opis + "</OpisBledu></Rezultat>";
}

} // namespace

namespace {

// The same text that Rezultat("0", "OK") builds, kept as a constant for the canned table.
constexpr const char* kRez = "<Rezultat><KodBledu>0</KodBledu><OpisBledu>OK</OpisBledu></Rezultat>";

// Canned answers by operation name, built once on first use. Each holds only what goes inside the
// response element; Handle adds the envelope and that element. The result block stands before the
// data in some answers and after it in others, so a reader cannot rely on its position.
const std::map<std::string, std::string>& Wzorcowe()
{
    static const std::map<std::string, std::string> replies = [] {
        const std::string ok = kRez;
        // Two certificates of different fullness: the first has a PESEL, dates and a status, the
        // second only a passport, a series and a number. The lists built on them state their own
        // totals, so pobierzListeZlaUbezpieczonego reports 57 records while carrying these two.
        const std::string zla =
            "<ZaswiadczenieLekarskie><PeselUbezpieczonego>80010112345</PeselUbezpieczonego>"
            "<ImieUbezpieczonego>Anna</ImieUbezpieczonego><NazwiskoUbezpieczonego>Żak</NazwiskoUbezpieczonego>"
            "<NiezdolnoscDoPracyOd>2024-03-01</NiezdolnoscDoPracyOd><NiezdolnoscDoPracyDo>2024-03-10"
            "</NiezdolnoscDoPracyDo><LiczbaDniPobytuWSzpitalu>0</LiczbaDniPobytuWSzpitalu><KodPokrewienstwa>2"
            "</KodPokrewienstwa><StatusZla>WYSLANE</StatusZla><SeriaZla>ZX</SeriaZla><NumerZla>1234567</NumerZla>"
            "</ZaswiadczenieLekarskie>"
            "<ZaswiadczenieLekarskie><PaszportUbezpieczonego>AB123</PaszportUbezpieczonego><SeriaZla>ZY</SeriaZla>"
            "<NumerZla>7654321</NumerZla></ZaswiadczenieLekarskie>";
        // The fields of one full certificate, without a surrounding element: the current and the
        // processed details wrap the same text in differently named elements.
        const std::string pelne =
            "<PeselUbezpieczonego>80010112345</PeselUbezpieczonego><MiejsceUbezpieczenia>ZUS</MiejsceUbezpieczenia>"
            "<ImieUbezpieczonego>Anna</ImieUbezpieczonego><NazwiskoUbezpieczonego>Żak</NazwiskoUbezpieczonego>"
            "<Miejscowosc>Łódź</Miejscowosc><DataUrodzeniaUbezpieczonego>1980-01-01</DataUrodzeniaUbezpieczonego>"
            "<NiezdolnoscDoPracyOd>2024-03-01</NiezdolnoscDoPracyOd><NiezdolnoscDoPracyDo>2024-03-10"
            "</NiezdolnoscDoPracyDo><KodPokrewienstwa>3</KodPokrewienstwa><KodChorobyPierwszy>B</KodChorobyPierwszy>"
            "<PobytStacjonarnyZoz>false</PobytStacjonarnyZoz><NpwzLekarza>1234567</NpwzLekarza>"
            "<NazwiskoLekarza>Nowak</NazwiskoLekarza><ImieLekarza>Jan</ImieLekarza><PwdlNip>5260250274</PwdlNip>"
            "<StatusZla>WYSLANE</StatusZla><DataWystawieniaZla>2024-03-01</DataWystawieniaZla><SeriaZla>ZX</SeriaZla>"
            "<NumerZla>1234567</NumerZla><UkryteDlaPlatnika>true</UkryteDlaPlatnika>";
        return std::map<std::string, std::string>{
            {"pobierzDaneUbezpieczonego",
             "<DaneUbezpieczonego><Imie>Anna</Imie><Nazwisko>Żak</Nazwisko><DataUrodzenia>1980-01-01</DataUrodzenia>"
             "<DataZgonu>2024-05-06</DataZgonu><Adres><KodPocztowy>90-001</KodPocztowy><Miejscowosc>Łódź</Miejscowosc>"
             "<Ulica>Piotrkowska</Ulica><NrDomu>1</NrDomu></Adres><Adres><Miejscowosc>Kraków</Miejscowosc></Adres>"
             "</DaneUbezpieczonego>" + ok},
            {"pobierzCzlonkowRodzinyUbezpieczonego",
             ok + "<CzlonekRodzinyUbezpieczonego><Imie>Ola</Imie><Nazwisko>Żak</Nazwisko><DataUrodzenia>2015-06-07"
                  "</DataUrodzenia></CzlonekRodzinyUbezpieczonego><CzlonekRodzinyUbezpieczonego><Imie>Ewa</Imie>"
                  "<Nazwisko>Żak</Nazwisko><DataUrodzenia>1950-02-03</DataUrodzenia></CzlonekRodzinyUbezpieczonego>"},
            {"pobierzDanePlatnika",
             "<DanePlatnika><PlatnikIstnieje>true</PlatnikIstnieje><Nazwa>Przychodnia sp. z o.o.</Nazwa></DanePlatnika>" + ok},
            {"pobierzAdresyPlacowek",
             "<NazwaPlatnika>Przychodnia sp. z o.o.</NazwaPlatnika><AdresyPlacowek><KodPocztowy>00-001</KodPocztowy>"
             "<Miejscowosc>Warszawa</Miejscowosc><Ulica>Długa</Ulica><NumerDomu>5</NumerDomu><NumerLokalu>2</NumerLokalu>"
             "</AdresyPlacowek>" + ok},
            {"pobierzDaneLekarza",
             "<DaneLekarza><Imie>Jan</Imie><Nazwisko>Nowak</Nazwisko><NumerPrawaWykonywaniaZawodu>1234567"
             "</NumerPrawaWykonywaniaZawodu><StatusLekarza><Status>AKTYWNY</Status></StatusLekarza>"
             "<PosiadanaSpecjalizacja><KodSpecjalizacji>07</KodSpecjalizacji><StopienSpecjalizacji>II"
             "</StopienSpecjalizacji></PosiadanaSpecjalizacja><Adres><Miejscowosc>Gdańsk</Miejscowosc></Adres>"
             "<MiejsceWykonywaniaZawodu><Nazwa>Gabinet</Nazwa><NIP>5260250274</NIP></MiejsceWykonywaniaZawodu>"
             "</DaneLekarza>" + ok},
            {"pobierzMiejsceWykonywaniaZawodu",
             ok + "<MiejsceWykonywaniaZawodu><Nazwa>Gabinet</Nazwa><NIP>5260250274</NIP><AdresEMail>g@example.pl"
                  "</AdresEMail><Miejscowosc>Gdańsk</Miejscowosc></MiejsceWykonywaniaZawodu>"
                  "<MiejsceWykonywaniaZawodu><Nazwa>Szpital</Nazwa></MiejsceWykonywaniaZawodu>"},
            {"pobierzKodChoroby",
             ok + "<LiczbaWszystkichRekordow>1234</LiczbaWszystkichRekordow><NumerStatystycznyChoroby>"
                  "<StatystycznyKodChoroby>J10</StatystycznyKodChoroby><Nazwa>Grypa</Nazwa><Opis>wywołana wirusem"
                  "</Opis></NumerStatystycznyChoroby><NumerStatystycznyChoroby><StatystycznyKodChoroby>J11"
                  "</StatystycznyKodChoroby><Nazwa>Grypa, wirus nieokreślony</Nazwa></NumerStatystycznyChoroby>"},
            {"pobierzOpisChoroby", ok + "<NazwaChoroby>Grypa</NazwaChoroby><OpisChoroby>wywołana wirusem</OpisChoroby>"},
            {"pobierzLiterowyKodChoroby", ok + "<KodA>true</KodA><KodD>false</KodD>"},
            {"sprawdzProfilRehabilitacji", ok + "<ProfilRehabilitacji>narząd ruchu</ProfilRehabilitacji>"},
            {"pobierzSlownikKodowPokrewienstwa",
             "<KodPokrewienstwa><Kod>1</Kod><Opis>dziecko</Opis></KodPokrewienstwa><KodPokrewienstwa><Kod>2</Kod>"
             "<Opis>małżonek</Opis></KodPokrewienstwa>" + ok},
            {"pobierzDaneAsystentow",
             ok + "<DaneAsystenta><Id>A1</Id><Imie>Ewa</Imie><Nazwisko>Kowal</Nazwisko></DaneAsystenta>"},
            {"pobierzListeLekarzyAsystenta",
             "<LekarzeAsystenta><ImiePierwsze>Jan</ImiePierwsze><Nazwisko>Nowak</Nazwisko><NPWZ>1234567</NPWZ>"
             "</LekarzeAsystenta>" + ok},
            {"pobierzUprawnieniaAsystentaDoMiejsc",
             ok + "<UprawnienieAsystentaDoMiejsca><IdMiejsca>M1</IdMiejsca><Nazwa>Gabinet</Nazwa><Miejscowosc>Gdańsk"
                  "</Miejscowosc><UprawnienieDoZla>true</UprawnienieDoZla></UprawnienieAsystentaDoMiejsca>"},
            {"usunUprawnienieAsystentaDoMiejsca", ok},
            {"przywrocUprawnienieAsystentaDoMiejsca", ok},
            {"pobierzListeZlaUbezpieczonego", ok + "<LiczbaWszystkichRekordow>57</LiczbaWszystkichRekordow>" + zla},
            {"pobierzListePrzetworzonychZlaLekarza", ok + "<LiczbaWszystkichRekordow>2</LiczbaWszystkichRekordow>" + zla},
            {"pobierzListeBiezacychZlaLekarza", ok + "<LiczbaWszystkichRekordow>3</LiczbaWszystkichRekordow>" + zla},
            {"pobierzSzczegolyZlaBiezace", ok + "<ZaswiadczenieBiezaceSzczegoly>" + pelne + "</ZaswiadczenieBiezaceSzczegoly>"},
            {"pobierzSzczegolyZlaPrzetworzone",
             ok + "<ZaswiadczeniePrzetworzoneSzczegoly>" + pelne + "</ZaswiadczeniePrzetworzoneSzczegoly>"
                  "<ZaswiadczenieLekarskieKorygujace><IdentyfikatorUbezpieczonego>AB123</IdentyfikatorUbezpieczonego>"
                  "<TypIdentyfikatoraUbezpieczonego>SeriaNumerPaszportu</TypIdentyfikatoraUbezpieczonego>"
                  "<DataUstaniaNiezdolnosciDoPracy>2024-03-05</DataUstaniaNiezdolnosciDoPracy><SeriaNumerZla>ZX7654321"
                  "</SeriaNumerZla></ZaswiadczenieLekarskieKorygujace>"},
            {"pobierzStatusyDrukowZla",
             ok + "<StatusDruku><SeriaNumer>ZX1234567</SeriaNumer><Status>WYDRUKOWANY</Status></StatusDruku>"
                  "<StatusDruku><SeriaNumer>ZX1234568</SeriaNumer><Status>ELEKTRONIZOWANY</Status></StatusDruku>"
                  "<LiczbaWszystkichRekordow>2</LiczbaWszystkichRekordow>"},
            {"pobierzListePowiazanychZla",
             ok + "<PowiazaneZla><Seria>ZX</Seria><Numer>1234568</Numer><StatusPrzetwarzania>PRZETWORZONE"
                  "</StatusPrzetwarzania><DataWystawienia>2024-03-11</DataWystawienia><IdentyfikatorPlatnika>5260250274"
                  "</IdentyfikatorPlatnika><TypIdentyfikatoraPlatnika>N</TypIdentyfikatoraPlatnika></PowiazaneZla>"
                  "<LiczbaPowiazanychZla>1</LiczbaPowiazanychZla>"},
            {"pobierzListeZlaPodobnych",
             ok + "<ZaswiadczenieLekarskie><Wynik>PODOBNE</Wynik><PeselUbezpieczonego>80010112345</PeselUbezpieczonego>"
                  "<NiezdolnoscDoPracyOd>2024-03-01</NiezdolnoscDoPracyOd><SeriaZla>ZX</SeriaZla><NumerZla>1234567"
                  "</NumerZla><StatusPrzetwarzania>PRZETWORZONE</StatusPrzetwarzania></ZaswiadczenieLekarskie>"
                  "<LiczbaZlaPodobnych>1</LiczbaZlaPodobnych>"},
            {"pobierzListePr4Ubezpieczonego",
             ok + "<WniosekPr4><DataWystawienia>2024-02-01</DataWystawienia><NumerStatystycznyChoroby>M54"
                  "</NumerStatystycznyChoroby><NpwzLekarza>1234567</NpwzLekarza><ImieLekarza>Jan</ImieLekarza>"
                  "<NazwiskoLekarza>Nowak</NazwiskoLekarza></WniosekPr4><LiczbaWszystkichRekordow>1"
                  "</LiczbaWszystkichRekordow>"},
            {"walidujWniosek",
             ok + "<RezultatWalidacji><Rezultat>OSTRZEZENIE</Rezultat><BladWalidacji><Rodzaj>OSTRZEZENIE</Rodzaj>"
                  "<KodBledu>W1</KodBledu><OpisBledu>Uwaga</OpisBledu></BladWalidacji></RezultatWalidacji>"},
            {"wyslijWniosek",
             ok + "<RezultatWalidacji><Rezultat>POZYTYWNY</Rezultat></RezultatWalidacji><WynikWyslania>WYSLANO"
                  "</WynikWyslania><UtworzoneUPP><UPP>&lt;UPP/&gt;</UPP></UtworzoneUPP>"},
        };
    }();
    return replies;
}

} // namespace

// An empty string means that the table has no such operation; Handle relies on this to tell a
// missing answer from a found one.
std::string FakeZusKanal::Wzorcowa(const std::string& operacja)
{
    const auto& replies = Wzorcowe();
    const auto it = replies.find(operacja);
    return it == replies.end() ? std::string() : it->second;
}

// The expected Authorization header is built once here and later compared as a whole string. Both
// handlers are registered before Start, so no request can arrive without them. The POST handler
// captures this, so the object has to stay at its address while the server runs.
FakeZusKanal::FakeZusKanal(const TestCa& ca, std::string user, std::string password, std::string ns, std::string path)
    : tls_(ca), authorization_("Basic " + Base64(user + ":" + password)), ns_(std::move(ns)), path_(std::move(path))
{
    tls_.Server().set_tcp_nodelay(true);   // answers without waiting for the delayed acknowledgement
    tls_.Server().Post(path_, [this](const httplib::Request& rq, httplib::Response& rs) { Handle(rq, rs); });
    // The channel is POST only; a GET on any path is answered with 405 and is not recorded.
    tls_.Server().Get(".*", [](const httplib::Request&, httplib::Response& rs) {
        rs.status = 405;
        rs.set_content("Method Not Allowed", "text/plain");
    });
    tls_.Start();
}

// dir_ is set only by ProwadzSesje, so without sessions there is nothing to remove. The error_code
// overload keeps a failed removal from throwing out of the destructor.
FakeZusKanal::~FakeZusKanal()
{
    if (!dir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

// Switches on the stateful answers of Sesja. The CA file is what xmlsec1 checks signatures
// against, and dir_ receives the documents while they are verified. A second call replaces the CA
// file but keeps the directory.
void FakeZusKanal::ProwadzSesje(std::string caFile)
{
    std::lock_guard lock(mutex_);
    caFile_ = std::move(caFile);
    if (dir_.empty())
        dir_ = PrivateDir("qel_fake_zus_");
    sesje_ = true;
}

// Selects the form of the receipts in both places that make them: the answer to wyslijDokumenty
// and that to pobierzUppDlaDokumentu.
void FakeZusKanal::UppJakoCdata(bool on)
{
    std::lock_guard lock(mutex_);
    uppCdata_ = on;
}

// Returns a copy taken under the lock, since requests change the set on the server's threads. The
// other getters of lists work the same way.
std::set<std::string> FakeZusKanal::OtwarteSesje() const
{
    std::lock_guard lock(mutex_);
    return otwarte_;
}

std::vector<std::string> FakeZusKanal::Oswiadczenia() const
{
    std::lock_guard lock(mutex_);
    return oswiadczenia_;
}

// Operation names in order of arrival, repeats included. A call counts once its envelope has
// passed the checks, even if its SOAPAction is then refused; calls stopped earlier, such as a 401,
// are absent.
std::vector<std::string> FakeZusKanal::Operacje() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& r : received_)
        out.push_back(r.operacja);
    return out;
}

// Signs a statement the way a client would before zalogujPodpisem: it puts an unfilled signature
// template into the XML and lets xmlsec1 complete it. The template names ECDSA with SHA-256, so
// the key has to be an elliptic-curve one. It touches no shared state and takes no lock.
std::string FakeZusKanal::PodpiszOswiadczenie(const std::string& oswiadczenie, const std::string& certPem,
                                              const std::string& keyPem)
{
    const std::string dir = PrivateDir("qel_podpis_zus_");
    // Removes the directory, private key included, on the normal return and on each throw below.
    struct Cleanup {
        std::string d;
        ~Cleanup()
        {
            std::error_code ec;
            std::filesystem::remove_all(d, ec);
        }
    } cleanup{dir};
    const std::string method = "http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha256";
    // The digest, signature value and certificate elements are left empty for xmlsec1 to fill. The
    // empty Reference URI covers the whole document, and the enveloped-signature transform takes
    // the signature itself out of the digest.
    const std::string signature =
        "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo>"
        "<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>"
        "<ds:SignatureMethod Algorithm=\"" + method + "\"/><ds:Reference URI=\"\"><ds:Transforms>"
        "<ds:Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/></ds:Transforms>"
        "<ds:DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><ds:DigestValue/></ds:Reference>"
        "</ds:SignedInfo><ds:SignatureValue/><ds:KeyInfo><ds:X509Data><ds:X509Certificate/></ds:X509Data>"
        "</ds:KeyInfo></ds:Signature>";
    // The last "</" opens the closing tag of the root, so the signature becomes the root's last
    // child. In "<O><T>x</T></O>" it lands between "</T>" and "</O>". Text without a closing tag
    // is refused.
    const auto close = oswiadczenie.rfind("</");
    if (close == std::string::npos)
        throw std::runtime_error("not an XML statement");
    std::string tmpl = oswiadczenie;
    tmpl.insert(close, signature);
    // Each stream is a temporary that closes at the end of its statement, so the three files are
    // complete before xmlsec1 reads them.
    std::ofstream(dir + "/tmpl.xml", std::ios::binary) << tmpl;
    std::ofstream(dir + "/key.pem", std::ios::binary) << keyPem;
    std::ofstream(dir + "/cert.pem", std::ios::binary) << certPem;
    std::string out;
    // Listing the certificate after the key, separated by a comma, makes xmlsec1 put it into the
    // X509Certificate element. The login check accepts x509 key data only, so a signature without
    // it would not pass.
    const int rc = RunCmd("xmlsec1 --sign --privkey-pem " + dir + "/key.pem," + dir + "/cert.pem --output " + dir +
                              "/signed.xml " + dir + "/tmpl.xml",
                          out);
    if (rc != 0)
        throw std::runtime_error("xmlsec1 --sign: " + out);
    std::ifstream in(dir + "/signed.xml", std::ios::binary);
    std::stringstream signed_;
    signed_ << in.rdbuf();
    return signed_.str();
}

// Answers the operations that depend on earlier calls. True means that tresc holds the content of
// the response; false leaves the operation to the canned table. The caller holds mutex_ and passes
// an empty tresc, because one branch appends to it. Apart from the statement and the login, each
// operation needs an open session, including those that end up with a canned answer.
bool FakeZusKanal::Sesja(const std::string& operation, xmlNode* element, std::string& tresc)
{
    const std::string ok = Rezultat("0", "OK");
    if (operation == "pobierzOswiadczenie") {
        // The counter and the process id make the marker in Znacznik differ from one statement to
        // the next, which is how the login recognises a statement issued here. The counter is
        // shared with file names, sessions and numbers: starting from 0, a statement gets Z1, the
        // login file the number 2 and the session SES3.
        const std::string statement = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Oswiadczenie><Tresc>Oświadczam, "
                                      "że loguję się do systemu ZUS.</Tresc><Znacznik>Z" +
                                      std::to_string(++licznik_) + "-" + std::to_string(::getpid()) +
                                      "</Znacznik></Oswiadczenie>\n";
        oswiadczenia_.push_back(statement);
        tresc = "<Oswiadczenie>" + Escape(statement) + "</Oswiadczenie>";
        return true;
    }
    if (operation == "zalogujPodpisem") {
        const std::string signed_ = Content(Child(element, "PodpisaneOswiadczenie"));
        bool known = false;
        // Signing changes the text of the document, so it cannot be compared as a whole. The
        // search uses the piece from the opening Znacznik tag up to its closing tag, which
        // survives the signing.
        for (const std::string& s : oswiadczenia_) {
            const auto from = s.find("<Znacznik>");
            const auto to = s.find("</Znacznik>");
            if (signed_.find(s.substr(from, to - from)) != std::string::npos)
                known = true;
        }
        const std::string file = dir_ + "/oswiadczenie" + std::to_string(++licznik_) + ".xml";
        std::ofstream(file, std::ios::binary) << signed_;
        std::string out;
        // Only the signer's certificate counts: a bare key value in the
        // signature would verify without any certificate of the CA.
        const int rc = signed_.empty() ? 1
                                       : RunCmd("xmlsec1 --verify --enabled-key-data x509 --trusted-pem " + caFile_ +
                                                    " " + file,
                                                out);
        std::error_code ec;
        std::filesystem::remove(file, ec);
        // Two independent conditions: the signature verifies against the CA, and the statement was
        // issued by this object. A failure of either gives the same code 902 with an empty session
        // id, inside a normal answer rather than a SOAP fault.
        if (rc != 0 || !known) {
            tresc = "<IdSesji></IdSesji>" + Rezultat("902", "Nie zweryfikowano podpisu oświadczenia");
            return true;
        }
        const std::string id = "SES" + std::to_string(++licznik_);
        otwarte_.insert(id);
        tresc = "<IdSesji>" + id + "</IdSesji>" + ok;
        return true;
    }
    // The session id has two places: "idSesji" inside an "in" element for requests that have one,
    // otherwise "IdSesji" directly under the operation. The names differ in the first letter's
    // case, and XML names are case-sensitive.
    xmlNode* in = Child(element, "in");
    const std::string sesja = in ? Content(Child(in, "idSesji")) : Content(Child(element, "IdSesji"));
    const bool open = otwarte_.count(sesja) > 0;
    const std::string brak = Rezultat(kBrakSesji, "Sesja nie istnieje");
    // Handled ahead of the common check for a closed session because its answers, the refusal
    // included, are wrapped in an "out" element and repeat the session id.
    if (operation == "pobierzSeriaNumerZla") {
        if (!open) {
            tresc = "<out>" + brak + "<idSesji>" + Escape(sesja) + "</idSesji></out>";
            return true;
        }
        std::string paczki;
        for (xmlNode* k : Children(in, "KolekcjaPaczekDokumentowZla")) {
            // Seven digits with leading zeros: a counter of 12 gives "0000012" and the number
            // "ZX0000012". Sixteen characters hold even the largest int with its NUL.
            char numer[16];
            std::snprintf(numer, sizeof numer, "%07d", ++licznik_);
            const std::string sn = std::string("ZX") + numer;
            // Remembered so that Dokumenty later accepts documents bearing this number. The ids of
            // the original and the copy are echoed below, which lets the client match numbers to
            // its packages.
            ponumerowane_.insert(sn);
            paczki += "<KolekcjaPaczekDokumentowZla><Oryginal><idDokumentu>" +
                      Escape(Content(Child(Child(k, "Oryginal"), "idDokumentu"))) + "</idDokumentu></Oryginal><Kopia>"
                      "<idDokumentu>" + Escape(Content(Child(Child(k, "Kopia"), "idDokumentu"))) +
                      "</idDokumentu></Kopia><SeriaNumer>" + sn + "</SeriaNumer></KolekcjaPaczekDokumentowZla>";
        }
        tresc = "<out>" + paczki + ok + "<idSesji>" + Escape(sesja) + "</idSesji></out>";
        return true;
    }
    // The common gate: from here on the session is known to be open. The refusal is a bare result
    // block with the code kBrakSesji.
    if (!open) {
        tresc = brak;
        return true;
    }
    // The id leaves the set, so a later call with it gets the missing-session answer. Numbers
    // granted and packages accepted in the session remain.
    if (operation == "usunSesje") {
        otwarte_.erase(sesja);
        tresc = ok;
        return true;
    }
    if (operation == "pobierzIdentyfikatorDokumentu") {
        // A missing or non-numeric count reads as 0 and gives a successful answer without ids.
        // With a count of 2 and the counter at 5, the ids are 1006 and 1007.
        const long n = std::strtol(Content(Child(element, "IloscIdentyfikatorow")).c_str(), nullptr, 10);
        for (long i = 0; i < n; ++i)
            tresc += "<IdDokumentu>" + std::to_string(1000 + ++licznik_) + "</IdDokumentu>";
        tresc += ok;
        return true;
    }
    if (operation == "walidujDokumenty" || operation == "wyslijDokumenty") {
        tresc = Dokumenty(operation, element);
        return true;
    }
    if (operation == "pobierzUppDlaDokumentu") {
        xmlNode* sn = Child(element, "SeriaNumerZla");
        const std::string seriaNumer = Content(Child(sn, "Seria")) + Content(Child(sn, "Numer"));
        // Has to match the key that Dokumenty stores: the kind, then the series and number, such
        // as "ZLAZX0000012". A receipt exists only for an accepted package, and BezUpp can
        // withhold it even then; both cases give the same 903.
        const std::string key = Content(Child(element, "RodzajDokumentu")) + seriaNumer;
        if (std::find(przyjete_.begin(), przyjete_.end(), key) == przyjete_.end() || bezUpp_.count(key)) {
            tresc = Rezultat("903", "Nie znaleziono dokumentu");
            return true;
        }
        // Escape runs over the whole text, CDATA markers included. After decoding the client
        // therefore sees the literal characters "<![CDATA[" in the element's text, not a CDATA
        // section already resolved by the parser.
        const std::string upp = uppCdata_ ? "<![CDATA[<UPP><SeriaNumer>" + seriaNumer + "</SeriaNumer></UPP>]]>"
                                          : "Potwierdzenie odbioru " + seriaNumer;
        tresc = ok + "<UPP><UPP>" + Escape(upp) + "</UPP></UPP>";
        return true;
    }
    // The insured person's status is the text set through PowiadomionyUbezpieczony; the payer's
    // part of the answer is fixed.
    if (operation == "notyfikujAnulowanieZla") {
        tresc = ok + "<UbezpieczonyStatusWysylki>" + Escape(powiadomiony_) +
                "</UbezpieczonyStatusWysylki><PlatnikStatusWysylki>"
                     "<PlatnikStatusWysylki>WYSLANO</PlatnikStatusWysylki><Nip>5260250274</Nip></PlatnikStatusWysylki>";
        return true;
    }
    // Two payers of different shape: a company with a name and a NIP, and a person with a first
    // name, surname and PESEL. This answer and the next two are not in the canned table, so
    // without sessions or a script these operations end in a fault.
    if (operation == "pobierzPlatnikowUbezpieczonego") {
        tresc = ok + "<Platnik><PlatnikIstnieje>true</PlatnikIstnieje><Nazwa>Firma Sp. z o.o.</Nazwa><NIP>5260250274"
                     "</NIP><ProfilPUE>true</ProfilPUE></Platnik><Platnik><Imie>Jan</Imie><Nazwisko>Kowalski</Nazwisko>"
                     "<Pesel>80010112345</Pesel><ProfilPUE>false</ProfilPUE></Platnik>";
        return true;
    }
    if (operation == "pobierzUprawnieniaNaDzien") {
        tresc = ok + "<MozliwoscWystawianiaZaswiadczenia>true</MozliwoscWystawianiaZaswiadczenia>";
        return true;
    }
    if (operation == "pobierzSlownikPrzyczynAnulowania") {
        tresc = "<Przyczyna><Kod>A</Kod><Nazwa>Błąd</Nazwa><Opis>Błąd</Opis></Przyczyna><Przyczyna><Kod>B</Kod>"
                "<Nazwa>Inna</Nazwa><Opis>Inna przyczyna</Opis></Przyczyna>" + ok;
        return true;
    }
    return false;   // the canned or scripted answer of the operation
}

namespace {

// The series and number of a KEDU document: the first "p1" whose element
// children hold "p1" and "p2".
bool SeriaNumer(xmlNode* n, std::string& out)
{
    // Walks the siblings from n and goes down into each, in document order, so the first matching
    // "p1" wins. A "p1" lacking the inner pair is searched further like any other element. An
    // outer "p1" holding "ZX" and "0000012" gives "ZX0000012"; when nothing matches, out is left
    // untouched.
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (Name(n) == "p1") {
            xmlNode* seria = Child(n, "p1");
            xmlNode* numer = Child(n, "p2");
            if (seria && numer) {
                out = Trim(Content(seria)) + Trim(Content(numer));
                return true;
            }
        }
        if (SeriaNumer(n->children, out))
            return true;
    }
    return false;
}

// The error of a package result (docTypeRef_Rezultat in "Blad").
std::string BladPaczki(const std::string& kod, const std::string& opis)
{
    return "<Blad><KodBledu>" + Escape(kod) + "</KodBledu><OpisBledu>" + Escape(opis) + "</OpisBledu></Blad>";
}

// Looks at n, its following siblings and all their descendants. Names are compared without a
// prefix, so "ds:Signature" is found as "Signature".
bool MaElement(xmlNode* n, const char* name)
{
    for (; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && (Name(n) == name || MaElement(n->children, name)))
            return true;
    return false;
}

} // namespace

// Validates documents and, for wyslijDokumenty, also accepts them. Each document is checked alone,
// then the documents with the same kind and number are judged together as one package. The setting
// of Przyjmuj can force errors or warnings on input that is otherwise correct. It runs under the
// mutex held by Handle.
std::string FakeZusKanal::Dokumenty(const std::string& operation, xmlNode* element)
{
    const bool wysylka = operation == "wyslijDokumenty";
    if (przyjmowanie_ == Przyjmowanie::BladRezultatu)
        return Rezultat("500", "Wewnętrzny błąd systemu");
    // Documents may stand directly under the operation or inside ListaDokumentow. Both places are
    // read, the direct ones first, and this order decides which package counts as the first.
    std::vector<xmlNode*> docs = Children(element, "Dokument");
    for (xmlNode* n : Children(Child(element, "ListaDokumentow"), "Dokument"))
        docs.push_back(n);
    // One certificate as ZUS judges it, for example the original and the copy under one number.
    // The documents keep their own NrRef, but the verdict and the error are common to all of them.
    struct Paczka {
        std::string klucz;
        std::vector<std::string> refs;
        bool odrzucona = false, ostrzezenie = false;
        std::string blad;
    };
    std::vector<Paczka> paczki;
    std::string bledy;
    // Adds an entry to the document-level list. Warnings go into the same list, told apart by
    // Rodzaj; an empty location leaves its element out.
    auto blad = [&](const std::string& ref, const char* rodzaj, const std::string& kod, const std::string& opis,
                    const std::string& lokalizacja) {
        bledy += "<BladWalidacji><NrRef>" + Escape(ref) + "</NrRef><Rodzaj>" + rodzaj + "</Rodzaj><KodBledu>" + kod +
                 "</KodBledu><OpisBledu>" + Escape(opis) + "</OpisBledu>" +
                 (lokalizacja.empty() ? "" : "<Lokalizacja>" + Escape(lokalizacja) + "</Lokalizacja>") +
                 "</BladWalidacji>";
    };
    // Every signature verified at once, each by its own xmlsec1.
    std::vector<std::future<bool>> weryfikacje;
    // The counter moves here, on the calling thread, so the tasks get distinct file names without
    // touching shared state. They work on copies of the text, the file name and the CA path.
    // Futures from std::async wait in their destructors, so the function does not return while an
    // xmlsec1 is still running.
    for (xmlNode* d : docs) {
        const std::string kedu = Content(Child(Child(d, "KEDU"), "KEDU"));
        const std::string file = dir_ + "/dokument" + std::to_string(++licznik_) + ".xml";
        weryfikacje.push_back(std::async(std::launch::async, [kedu, file, ca = caFile_] {
            // Text without the word cannot contain a signature, so no process is started for it.
            // The false is not reported as a bad signature, since the result is read only for
            // documents with a Signature element.
            if (kedu.find("Signature") == std::string::npos)
                return false;
            std::ofstream(file, std::ios::binary) << kedu;
            std::string out;
            const int rc = RunCmd("xmlsec1 --verify --enabled-key-data x509 --trusted-pem " + ca + " " + file, out);
            std::error_code ec;
            std::filesystem::remove(file, ec);
            return rc == 0;
        }));
    }
    // The loop variable is a reference into docs, not a copy: its address minus docs.data() is the
    // index of the matching future further down.
    for (xmlNode*& d : docs) {
        const std::string ref = Attribute(d, "NrRef");
        const std::string kedu = Content(Child(Child(d, "KEDU"), "KEDU"));
        // Blank content is not handed to the parser. It and malformed XML both leave a null
        // document and end in E1.
        std::unique_ptr<xmlDoc, DocDeleter> doc(
            Trim(kedu).empty() ? nullptr
                               : xmlReadMemory(kedu.data(), static_cast<int>(kedu.size()), nullptr, nullptr, XML_PARSE_NONET));
        xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
        std::string sn;
        const bool jestNumer = root && SeriaNumer(root, sn);
        // The kind is part of the key, so a certificate and its cancellation with the same number
        // make two packages: "ZLAZX0000012" and "AZLAZX0000012".
        const std::string klucz = (root && MaElement(root, "ZUSAZLA") ? "AZLA" : "ZLA") + sn;
        // A document without a number matches no package and gets one of its own; otherwise all
        // unnumbered documents would fall into one package and share a verdict.
        auto it = std::find_if(paczki.begin(), paczki.end(), [&](const Paczka& p) { return !sn.empty() && p.klucz == klucz; });
        if (it == paczki.end()) {
            paczki.push_back({klucz, {}, false, false, ""});
            // push_back may move the elements and invalidate iterators, so the position is taken
            // again afterwards.
            it = paczki.end() - 1;
        }
        it->refs.push_back(ref);
        // The checks form a chain and the first failure decides: unreadable content, then the
        // number, then the signature. A number is known if pobierzSeriaNumerZla granted it or
        // ZnanyNumer announced it.
        std::string kod, opis, lokalizacja;
        if (!root) {
            kod = "E1";
            opis = "Pusty dokument";
        } else if (!jestNumer || (!ponumerowane_.count(sn) && !znane_.count(sn))) {
            kod = "E2";
            opis = "Seria i numer nie zostały nadane przez ZUS";
            lokalizacja = "I/p1";
        } else if (MaElement(root, "Signature")) {
            // A future can be read only once; this holds because each document has its own and is
            // visited once.
            if (!weryfikacje[&d - docs.data()].get()) {
                kod = "E3";
                opis = "Podpis dokumentu nie został zweryfikowany";
            }
        } else if (wysylka) {
            // A missing signature is an error only when sending. The same unsigned document passes
            // walidujDokumenty, while a signature that is present has to verify in both
            // operations.
            kod = "E4";
            opis = "Dokument nie jest podpisany";
        }
        if (!kod.empty()) {
            blad(ref, "BLAD", kod, opis, lokalizacja);
            // One bad document rejects its whole package. The package keeps the error of the first
            // one, while the validation list names each.
            it->odrzucona = true;
            if (it->blad.empty())
                it->blad = BladPaczki(kod, opis);
        } else if (przyjmowanie_ == Przyjmowanie::BledyWalidacji && it->refs.size() == 1 && paczki.size() == 1) {
            // refs.size() == 1 means that the document has just opened its package. The forced
            // error thus falls on the first document of the first package, and the warning below
            // on the first document of the second. A document with a real error is not given a
            // forced one.
            blad(ref, "BLAD", "E301", "Niepoprawny kod choroby", "V/p1");
            it->odrzucona = true;
        } else if (przyjmowanie_ == Przyjmowanie::BledyWalidacji && it->refs.size() == 1 && paczki.size() == 2) {
            blad(ref, "OSTRZEZENIE", "W302", "Brak adresu pobytu", "");
            it->ostrzezenie = true;
        }
    }
    std::string wyniki;
    for (std::size_t i = 0; i < paczki.size(); ++i) {
        Paczka& p = paczki[i];
        // A forced rejection is skipped if the first package has already failed, so its real error
        // is kept.
        if (przyjmowanie_ == Przyjmowanie::PierwszaNegatywna && i == 0 && !p.odrzucona) {
            p.odrzucona = true;
            p.blad = BladPaczki("E210", "Dokument odrzucony przez ZUS");
        }
        // A warning does not reject: the package carries W100 but still gets its receipts and is
        // accepted.
        if (przyjmowanie_ == Przyjmowanie::Ostrzezenie && !p.odrzucona) {
            p.ostrzezenie = true;
            p.blad = BladPaczki("W100", "Okres niezgodny z poprzednim zwolnieniem");
        }
        // Rejection outranks a warning if both flags are set on a package.
        const char* wynik = p.odrzucona ? "NEGATYWNY" : p.ostrzezenie ? "OSTRZEZENIE" : "POZYTYWNY";
        std::string refs, upp;
        for (const std::string& ref : p.refs) {
            refs += "<NrRef>" + Escape(ref) + "</NrRef>";
            // One receipt per document, naming its NrRef, whereas pobierzUppDlaDokumentu gives one
            // per series and number.
            const std::string tekst = uppCdata_ ? "<![CDATA[<UPP><NrRef>" + ref + "</NrRef></UPP>]]>"
                                                : "Potwierdzenie odbioru dokumentu " + ref;
            upp += "<UtworzoneUPP><UPP>" + Escape(tekst) + "</UPP></UtworzoneUPP>";
        }
        // Only sending records the key, so a package that was merely validated has no receipt to
        // fetch later.
        if (wysylka && !p.odrzucona)
            przyjete_.push_back(p.klucz);
        wyniki += "<RezultatWysylki>" + refs + "<Wynik>" + wynik + "</Wynik>" + (p.odrzucona ? "" : upp) + p.blad +
                  "</RezultatWysylki>";
    }
    // Validation returns no package results. With BezRezultatow a sending loses them too, but
    // przyjete_ is already filled, so the receipts can still be fetched through
    // pobierzUppDlaDokumentu.
    if (!wysylka || przyjmowanie_ == Przyjmowanie::BezRezultatow)
        wyniki.clear();
    // The outer result stays "0" even if documents fail, because the call itself succeeded. The
    // validation verdict depends on bledy alone: a single warning there makes it NEGATYWNY, while
    // the forced E210 and W100 concern packages and leave it POZYTYWNY.
    return Rezultat("0", "OK") + "<RezultatWalidacji><Rezultat>" + (bledy.empty() ? "POZYTYWNY" : "NEGATYWNY") +
           "</Rezultat>" + bledy + "</RezultatWalidacji>" + wyniki;
}

// Stays in force for later calls until it is set again.
void FakeZusKanal::Przyjmuj(Przyjmowanie p)
{
    std::lock_guard lock(mutex_);
    przyjmowanie_ = p;
}

// Makes a number acceptable that this object did not grant. It is compared as series and number
// without a separator, such as "ZX1234567".
void FakeZusKanal::ZnanyNumer(const std::string& seriaNumer)
{
    std::lock_guard lock(mutex_);
    znane_.insert(seriaNumer);
}

// Takes the kind and the number joined, such as "ZLAZX1234567", as the receipt lookup builds its
// key. The sending is still accepted and its own answer still carries the receipts.
void FakeZusKanal::BezUpp(const std::string& rodzajSeriaNumer)
{
    std::lock_guard lock(mutex_);
    bezUpp_.insert(rodzajSeriaNumer);
}

std::vector<std::string> FakeZusKanal::Przyjete() const
{
    std::lock_guard lock(mutex_);
    return przyjete_;
}

void FakeZusKanal::PowiadomionyUbezpieczony(std::string tekst)
{
    std::lock_guard lock(mutex_);
    powiadomiony_ = std::move(tekst);
}

// A script comes before the session logic and the canned table, and it stays until BezSkryptu
// removes it. While it is in force, Sesja does not run for that operation, so no session, number
// or package changes.
void FakeZusKanal::Odpowiadaj(const std::string& operacja, Odpowiedz odpowiedz)
{
    std::lock_guard lock(mutex_);
    script_[operacja] = std::move(odpowiedz);
}

void FakeZusKanal::BezSkryptu(const std::string& operacja)
{
    std::lock_guard lock(mutex_);
    script_.erase(operacja);
}

// Sets the content alone and leaves the other fields of the answer at their defaults. The lock is
// taken in the overload it calls.
void FakeZusKanal::Odpowiadaj(const std::string& operacja, const std::string& tresc)
{
    Odpowiedz o;
    o.tresc = tresc;
    Odpowiadaj(operacja, std::move(o));
}

std::string FakeZusKanal::Adres() const { return "https://127.0.0.1:" + std::to_string(tls_.Port()) + path_; }

std::vector<FakeZusKanal::Odebrane> FakeZusKanal::Odebrane_() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

// Counts the same recorded calls that Operacje lists.
std::size_t FakeZusKanal::Liczba() const
{
    std::lock_guard lock(mutex_);
    return received_.size();
}

// Refusals come in a fixed order: credentials with 401, content type with 415, then SOAP faults
// with status 500. A call refused for its envelope is not recorded.
void FakeZusKanal::Handle(const httplib::Request& request, httplib::Response& response)
{
    auto fault = [&](const std::string& text) {
        response.status = 500;
        response.set_content(Fault("Client", text), "text/xml; charset=utf-8");
    };
    if (request.get_header_value("Authorization") != authorization_) {
        response.status = 401;
        response.set_header("WWW-Authenticate", "Basic realm=\"zus\"");
        response.set_content("Unauthorized", "text/plain");
        return;
    }
    // The header is compared as an exact string, quotes around utf-8 included, so an equivalent
    // spelling without them gets 415.
    if (request.get_header_value("Content-Type") != "text/xml; charset=\"utf-8\"") {
        response.status = 415;
        response.set_content("Unsupported Media Type", "text/plain");
        return;
    }
    // The document has to outlive element, which Sesja reads further down. The option forbids the
    // parser to fetch anything over the network.
    std::unique_ptr<xmlDoc, DocDeleter> doc(xmlReadMemory(request.body.data(), static_cast<int>(request.body.size()),
                                                          nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NONET));
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root || Name(root) != "Envelope" || Href(root) != kSoap11)
        return fault("Not a SOAP 1.1 envelope");
    xmlNode* body = nullptr;
    // Body has to be the only element of the envelope, so even an empty SOAP Header is refused.
    // Whitespace between elements does not matter.
    for (xmlNode* n = root->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE) {
            if (body || Name(n) != "Body" || Href(n) != kSoap11)
                return fault("The envelope must hold the Body alone");
            body = n;
        }
    if (!body)
        return fault("No Body");
    xmlNode* element = nullptr;
    for (xmlNode* n = body->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE) {
            if (element)
                return fault("More than one body element");
            element = n;
        }
    // The namespace comparison stands before the prefix test: once the name has matched a
    // non-empty ns_, element->ns is known to be set. A default xmlns on the body element is
    // refused even with the right namespace.
    if (!element || Href(element) != ns_ || !element->ns->prefix)
        return fault("The body element must be in the channel namespace through a prefix");
    if (!Unqualified(element))
        return fault("Child elements must be unqualified");
    const std::string operation = Name(element);
    const std::string action = request.get_header_value("SOAPAction");
    {
        // The lock covers only the recording, and the call is stored before the SOAPAction check.
        std::lock_guard lock(mutex_);
        received_.push_back({operation, action, request.get_header_value("Content-Type"), request.body});
    }
    // The quotes belong to the header value: for usunSesje it reads
    // "zus_channel_zla_Binder_usunSesje" with them included.
    if (action != "\"zus_channel_zla_Binder_" + operation + "\"")
        return fault("SOAPAction does not match the operation " + operation);
    Odpowiedz answer;
    {
        // A scripted answer is copied, so it can be used after the lock is released even if the
        // script changes meanwhile. The empty branch is intended: Sesja has already written the
        // content as part of its condition.
        std::lock_guard lock(mutex_);
        const auto it = script_.find(operation);
        if (it != script_.end())
            answer = it->second;
        else if (sesje_ && Sesja(operation, element, answer.tresc))
            ;
        else if (std::string canned = Wzorcowa(operation); !canned.empty())
            answer.tresc = std::move(canned);
        else
            return fault("No answer scripted for " + operation);
    }
    // The delay comes after the lock is released, so other requests and the getters are not held
    // up by it.
    if (answer.opoznienieMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(answer.opoznienieMs));
    response.status = answer.status;
    // A raw body replaces the envelope entirely and goes out with the scripted status and content
    // type, which makes malformed answers possible. It also takes precedence over a scripted
    // fault.
    if (!answer.surowa.empty()) {
        response.set_content(answer.surowa, answer.contentType);
        return;
    }
    // A fault is sent with status 500, whatever status the script set.
    if (answer.fault) {
        response.status = 500;
        response.set_content(Fault("Server", answer.faultString), "text/xml; charset=utf-8");
        return;
    }
    // Only the response element carries the namespace prefix; its children stay unqualified, as is
    // demanded of requests. The content is inserted as it stands, so a script has to supply
    // well-formed XML.
    response.set_content(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope xmlns:soapenv=\"") +
                             kSoap11 + "\"><soapenv:Body><ns2:" + operation + "Response xmlns:ns2=\"" + ns_ + "\">" +
                             answer.tresc + "</ns2:" + operation + "Response></soapenv:Body></soapenv:Envelope>",
                         answer.contentType);
}

// Starts from the caller's parameters and writes the ZUS connection keys over them, pointing at
// this server's actual port. The user and password are arguments of their own: unless they equal
// those given to the constructor, the calls end in 401.
std::string FakeZusKanal::ZmienneKanalu(const std::string& zmienne, const std::string& caFile,
                                        const std::string& user, const std::string& password) const
{
    TQelParamList p(zmienne);
    p.WriteAsString("ZUS", "Host", "127.0.0.1");
    p.WriteAsInteger("ZUS", "Port", Port());
    p.WriteAsString("ZUS", "CaFile", caFile);
    p.WriteAsString("ZUS", "Uzytkownik", user);
    p.WriteAsString("ZUS", "Haslo", password);
    p.WriteAsInteger("ZUS", "LimitPolaczeniaMs", 5000);
    p.WriteAsInteger("ZUS", "LimitWymianyMs", 10000);
    return p.GetParamText();
}

} // namespace qel::test
