/*
 * Turns typed request records into SOAP calls and the replies back into typed records. A port
 * method passes its request to Wywolaj, which writes the body through DialektZus, sends it with
 * the SOAP client and checks the reply's element before reading it. DialektZus takes its names and
 * literals from the registration or, when one is given, from a particular edition of the
 * interface. The client sends through a transport that adds the Basic authentication header, and
 * its hooks save masked copies of both messages when a folder is set. Credentials and the folder
 * have to be set before the calls they should affect.
 */
#include "zus_2021.h"

#include "QelEncoding.h"
#include "QelText.h"
#include "QelSoapRecords.h"
#include "QelXmlText.h"
#include "zus_2021_rejestracja.h"
#include "zus_edycje.h"

#include <libxml/tree.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <set>
#include <type_traits>

namespace qel::zus {

// ---- Settings ------------------------------------------------------------------

std::string ZusKanalUstawienia::Namespace() const { return "http://" + Domena + "/b2b/zus/channel/" + Kanal; }

// The path is a template, either the configured one or the default. With Kanal "gabinety" the
// default becomes "/ws/zus.channel.gabinetyV3:zla", placed after the host and port.
std::string ZusKanalUstawienia::Adres() const
{
    std::string path = Sciezka.empty() ? "/ws/zus.channel.%Kanal%V3:zla" : Sciezka;
    const std::string placeholder = "%Kanal%";
    // The search goes on behind the inserted name, so a channel name that itself contained the
    // placeholder could not make the loop run forever.
    for (std::size_t at = path.find(placeholder); at != std::string::npos; at = path.find(placeholder, at + Kanal.size()))
        path.replace(at, placeholder.size(), Kanal);
    return "https://" + Host + ":" + std::to_string(Port) + path;
}

// Fills the action pattern with the operation's name: "usunSesje" gives
// "zus_channel_zla_Binder_usunSesje" with the default pattern. A configured pattern without the
// placeholder comes back unchanged, so all operations then share one action.
std::string ZusKanalUstawienia::Akcja(const std::string& operation) const
{
    std::string action = AkcjaSoap;
    const std::string placeholder = kPolozenieAkcji;
    for (std::size_t at = action.find(placeholder); at != std::string::npos;
         at = action.find(placeholder, at + operation.size()))
        action.replace(at, placeholder.size(), operation);
    return action;
}

// Starts from the defaults of the settings type and replaces a field just when the "ZUS" section
// holds a usable value. Unusable entries are passed over without an error, so a mistyped number
// shows itself by the default staying in force.
ZusKanalUstawienia ReadZusKanalUstawienia(const TQelParamList& programVariables)
{
    ZusKanalUstawienia out;
    // A blank value counts as missing; it cannot be used to clear a default.
    auto text = [&](const char* key, std::string& field) {
        if (std::string value = Trim(programVariables.ReadAsString("ZUS", key, "")); !value.empty())
            field = std::move(value);
    };
    // The whole text must be a positive number. "1500" is taken, while "1500ms" leaves characters
    // unread, "0" is not positive and a value too long for long long sets the error code, so these
    // three keep the default.
    auto number = [&](const char* key, auto& field) {
        const std::string value = Trim(programVariables.ReadAsString("ZUS", key, ""));
        long long parsed = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
        if (!value.empty() && ec == std::errc() && end == value.data() + value.size() && parsed > 0)
            field = static_cast<std::remove_reference_t<decltype(field)>>(parsed);
    };
    text("Host", out.Host);
    number("Port", out.Port);
    text("Kanal", out.Kanal);
    text("Domena", out.Domena);
    text("AkcjaSOAP", out.AkcjaSoap);
    // The path goes into the address as it stands: only a plain path is taken.
    if (const std::string path = Trim(programVariables.ReadAsString("ZUS", "Sciezka", ""));
        path.size() > 1 && path[0] == '/' &&
        std::all_of(path.begin(), path.end(), [](unsigned char c) { return c > ' ' && c < 0x7f && c != '?' && c != '#'; }))
        out.Sciezka = path;
    // Both limits are in milliseconds and are handed to the HTTP transport that GetZlaPortType
    // creates.
    number("LimitPolaczeniaMs", out.ConnectTimeoutMs);
    number("LimitWymianyMs", out.TimeoutMs);
    number("MaksOdpowiedzi", out.MaxReplyBytes);
    text("CaFile", out.CaFile);
    return out;
}

std::string KatalogZus(const TQelParamList& systemIni) { return Trim(systemIni.ReadAsString("PROGRAM", "KATALOGZUS", "")); }

std::vector<std::pair<std::string, std::string>> ZusNamespaces(const ZusKanalUstawienia& settings)
{
    // The prefix bound here is the one DopiszPrzedrostek writes before the request element, so
    // both must use kZusPrefix.
    return {{kZusPrefix, settings.Namespace()}, {"xsi", kXsiNamespace}};
}

namespace {

// ---- Writing -----------------------------------------------------------------------

void AppendEscaped(std::string& out, const std::string& raw, bool attribute)
{
    // Escaping runs on the result of XmlCharacterData, and the positions below refer to that text
    // and not to the raw argument.
    const std::string text = XmlCharacterData(raw);
    out.reserve(out.size() + text.size() + text.size() / 8);
    // Marks the start of the stretch not yet copied. Plain text is appended in whole runs: for
    // "a<b" the loop appends "a" and "&lt;", sets the mark to 2, and the "b" is added after the
    // loop.
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '\r': entity = "&#xD;"; break;   // a parser would fold it into a line feed
        case '"': entity = attribute ? "&quot;" : nullptr; break;
        // Inside an attribute a parser turns a literal line feed or tab into a space, so both are
        // written as character references there. In element text they survive and are left as they
        // are.
        case '\n': entity = attribute ? "&#xA;" : nullptr; break;
        case '\t': entity = attribute ? "&#x9;" : nullptr; break;
        default: break;
        }
        if (entity) {
            out.append(text, from, i - from);
            out += entity;
            from = i + 1;
        }
    }
    out.append(text, from, std::string::npos);
}

// Formats a date as year, month and day with leading zeros, for example 2021-03-05. The time of
// day and a zone are not written.
std::string DataXsd(XsdDate value)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(value, y, m, d);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", y, m, d);
    return buffer;
}

bool Nil(xmlNode* node)
{
    // libxml2 returns an allocated string, or null when the attribute is absent. The value is held
    // in a string of its own before xmlFree releases the original.
    xmlChar* nil = xmlGetNsProp(node, BAD_CAST "nil", BAD_CAST kXsiNamespace);
    const std::string value = Trim(Text(nil));
    xmlFree(nil);
    return value == "true" || value == "1";
}

// Shared failure path of the value readers. It does not return, so the code after a call may rely
// on the value having been accepted.
[[noreturn]] void Zla(const char* name, const std::string& value, const char* what)
{
    throw ZusBladOdpowiedzi(std::string("Odpowiedź usługi ZUS: wartość \"") + value + "\" elementu " + name +
                            " nie jest " + what);
}

const char* NazwaWezla(xmlNode* n) { return reinterpret_cast<const char*>(n->name); }

enum class PrzestrzenZus { Brak, Kanal };

// How the channel writes and reads the records of the shared runtime
// (QelSoapRecords.h): every wire name, list wrapper and enumeration literal
// from the registration; the request element prefixed "zus", its children
// unqualified, always opened and closed; a null record written nil; on
// reading, unqualified children matched by name, the first one counting, a
// missing one leaving its field empty and a nil one reading empty.
struct DialektZus {
    using Przestrzen = PrzestrzenZus;
    using Kontekst = const char*;   // the record's registered type
    using Nazwa = soap::NazwaXml<PrzestrzenZus>;
    static constexpr PrzestrzenZus kBezPrzestrzeni = PrzestrzenZus::Brak;
    static constexpr PrzestrzenZus kPozycjeList = PrzestrzenZus::Brak;
    static constexpr bool kPustyKrotko = false;
    static constexpr bool kScisle = false;

    template <class R>
    static constexpr const char* KontekstRekordu()
    {
        return R::kTyp;
    }
    // The edition written with; null: the newer one, from its registration.
    const EdycjaKanalu* edycja = nullptr;

    // Without an edition the name comes from the registration. With one it comes from the
    // edition's own table, where a null result marks a member the edition does not have; TypyPol
    // tests for the same thing.
    Nazwa NazwaPola(const char* typ, const char* pole) const
    {
        return {PrzestrzenZus::Brak, edycja ? edycja->NazwaPola(typ, pole) : NazwaXmlPola(typ, pole)};
    }
    Nazwa NazwaAtrybutu(const char* typ, const char* pole, PrzestrzenZus) const { return NazwaPola(typ, pole); }
    Nazwa ElementListy(const char* typ, const char* pole) const
    {
        // The qualification is needed: inside this struct the plain name would find the member
        // function itself and not the lookup of the namespace.
        return {PrzestrzenZus::Brak, edycja ? edycja->ElementListy(typ, pole) : zus::ElementListy(typ, pole)};
    }
    // An edition whose members are all optional writes a record only when it is assigned.
    bool BezNil() const { return edycja && edycja->WszystkieOpcjonalne; }
    // Writes a prefix for the channel namespace and nothing otherwise. Since member and item names
    // are handed out with Brak, the operation element named in Zapisz is the one that gets "zus:".
    static void DopiszPrzedrostek(std::string& out, PrzestrzenZus ns)
    {
        if (ns == PrzestrzenZus::Kanal) {
            out += kZusPrefix;
            out += ':';
        }
    }
    static const std::string& Uri(PrzestrzenZus)
    {
        // The function returns a reference, so the empty string has to be static to outlive the
        // call.
        static const std::string brak;
        return brak;
    }

    static void DopiszWartosc(std::string& out, const char*, const std::string& v) { AppendEscaped(out, v, false); }
    static void DopiszWartosc(std::string& out, const char*, bool v) { out += v ? "true" : "false"; }
    static void DopiszWartosc(std::string& out, const char*, std::int64_t v) { out += std::to_string(v); }
    static void DopiszWartosc(std::string& out, const char*, const Decimal& v) { AppendEscaped(out, v.ToString(), false); }
    static void DopiszWartosc(std::string& out, const char*, XsdDate v) { out += DataXsd(v); }
    // Converts an enumerator to its wire literal by ordinal, which is why the C++ order must match
    // the tables. KodyPokrewienstwaEnumeracja::_3, for instance, is written as "3".
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    void DopiszWartosc(std::string& out, const char* name, E v) const
    {
        const std::size_t ordinal = static_cast<std::size_t>(v);
        const char* newer = edycja ? nullptr : LiteralXml(Enumeracja<E>::kNazwa, ordinal);
        const std::string literal = edycja ? edycja->LiteralXml(Enumeracja<E>::kNazwa, ordinal)
                                           : std::string(newer ? newer : "");
        // An empty literal stands for an ordinal the chosen table does not know. Writing stops
        // with an exception, so no element with an empty enumeration value goes out.
        if (literal.empty())
            throw Error(std::string("Wartość spoza wyliczenia ") + Enumeracja<E>::kNazwa + " w polu " + name);
        AppendEscaped(out, literal, false);
    }
    // Passes true for attribute mode, which adds the escaping of quotes, line feeds and tabs.
    static void DopiszAtrybut(std::string& out, const std::string& v) { AppendEscaped(out, v, true); }

    static bool Nil(xmlNode* n) { return zus::Nil(n); }
    static void CzytajWartosc(xmlNode* n, std::string& v) { v = SoapText(n); }
    static void CzytajWartosc(xmlNode* n, bool& v)
    {
        // XML Schema allows both the words and the digits for a boolean. Anything else, including
        // empty text, is an error and is not read as false.
        const std::string t = Trim(SoapText(n));
        if (t == "true" || t == "1")
            v = true;
        else if (t == "false" || t == "0")
            v = false;
        else
            Zla(NazwaWezla(n), t, "wartością logiczną");
    }
    static void CzytajWartosc(xmlNode* n, std::int64_t& v)
    {
        const std::string t = Trim(SoapText(n));
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // from_chars stops at the first character it cannot use, so the end is compared as well:
        // "12a" parses as 12 but is refused because one character is left over.
        if (t.empty() || ec != std::errc() || end != t.data() + t.size())
            Zla(NazwaWezla(n), t, "liczbą całkowitą");
    }
    static void CzytajWartosc(xmlNode* n, Decimal& v)
    {
        const std::string t = Trim(SoapText(n));
        const auto parsed = Decimal::Parse(t);
        // A decimal comma is refused here whatever Decimal::Parse makes of it, since numbers in
        // XML use a point.
        if (!parsed || t.find(',') != std::string::npos)
            Zla(NazwaWezla(n), t, "liczbą");
        v = *parsed;
    }
    static void CzytajWartosc(xmlNode* n, XsdDate& v)
    {
        const std::string t = Trim(SoapText(n));
        int y = 0, m = 0, d = 0;
        char dash1 = 0, dash2 = 0;
        TDateTime date = 0;
        // The first ten characters must have the form 2021-03-05. What follows the day is not
        // looked at, so "2021-03-05+01:00" gives the same date. TryEncodeDate turns down days that
        // do not exist, such as 2021-02-30.
        if (t.size() < 10 || std::sscanf(t.c_str(), "%4d%c%2d%c%2d", &y, &dash1, &m, &dash2, &d) != 5 || dash1 != '-' ||
            dash2 != '-' || !TryEncodeDate(y, m, d, date))
            Zla(NazwaWezla(n), t, "datą");
        v = date;
    }
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    void CzytajWartosc(xmlNode* n, E& v) const
    {
        // Unlike the other readers this one does not trim: the text goes to the literal lookup as
        // SoapText returns it.
        const std::string t = SoapText(n);
        const int ordinal =
            edycja ? edycja->OrdinalLiteralu(Enumeracja<E>::kNazwa, t) : OrdinalLiteralu(Enumeracja<E>::kNazwa, t);
        if (ordinal < 0)
            Zla(NazwaWezla(n), t, std::string("wartością wyliczenia ").append(Enumeracja<E>::kNazwa).c_str());
        v = static_cast<E>(ordinal);
    }
    static void Brak(const std::string&) {}
    static void Powtorzony(const std::string&) {}
};

template <class R>
std::string Zapisz(const std::string& operation, const R& request, const EdycjaKanalu* edycja = nullptr)
{
    // An edition may lack an operation, and the name is checked before any text is produced. A
    // null edition means the newer interface, where the check is skipped.
    if (edycja && std::find(edycja->Operacje.begin(), edycja->Operacje.end(), operation) == edycja->Operacje.end())
        throw Error("Interfejs kanału ZUS " + edycja->Nazwa + " nie ma operacji " + operation);
    std::string out;
    DialektZus dialekt;
    dialekt.edycja = edycja;
    // The operation's name becomes the prefixed outer element, and the runtime walks the record's
    // members through the dialect, appending to the same string.
    soap::ZapiszElement(dialekt, out, DialektZus::Nazwa{PrzestrzenZus::Kanal, operation.c_str()}, request);
    return out;
}

// Reads a message of an edition: a record the edition does not register is
// not one of its messages.
template <class R>
void Czytaj(const EdycjaKanalu& edycja, xmlNode* element, R& out)
{
    if (!edycja.Typ(R::kTyp))
        throw Error("Interfejs kanału ZUS " + edycja.Nazwa + " nie ma typu " + R::kTyp);
    DialektZus dialekt;
    dialekt.edycja = &edycja;
    soap::CzytajElement(dialekt, element, out);
}

// ---- Copies ------------------------------------------------------------------------

bool Maskowany(std::string_view local)
{
    // Names are compared without their prefix, so callers must strip it first. The two spellings
    // of the session identifier are both listed because the comparison is case sensitive.
    return local == "IdSesji" || local == "idSesji" || local == "PodpisaneOswiadczenie";
}

// ---- Basic authentication over the port's transport ----------------------------------

void Wipe(std::string& s)
{
    // Writing through a volatile pointer keeps the compiler from dropping the zeroing as a store
    // nobody reads. It must come before clear(), after which the size is zero and the loop would
    // do nothing.
    volatile char* p = s.data();
    for (std::size_t i = 0; i < s.size(); ++i)
        p[i] = 0;
    s.clear();
}

} // namespace

// Wraps another transport and adds an Authorization header to the requests passing through it. The
// SOAP client sees an ordinary transport, while the port keeps its own handle to this object and
// can change the credentials without rebuilding the client.
class ZusBasicTransport : public HttpTransport {
public:
    explicit ZusBasicTransport(std::shared_ptr<HttpTransport> inner) : inner_(std::move(inner)) {}
    ~ZusBasicTransport() override { Wipe(header_); }
    // Replaces the stored header; the joined user name and password exist in plain form just until
    // they have been encoded.
    void Ustaw(const std::string& user, const std::string& password)
    {
        std::string pair = user + ":" + password;
        // The old header is overwritten before the assignment, because assigning may move the
        // string to a new buffer and leave the old content behind.
        Wipe(header_);
        header_ = "Basic " + EncodeBase64Utf8(pair);
        Wipe(pair);
    }
    HttpReply Send(const HttpRequest& request) override
    {
        // Until Ustaw has been called there is no header, and the request goes on unchanged
        // without a copy.
        if (header_.empty())
            return inner_->Send(request);
        // The caller's request is const and must not carry the credentials afterwards, so the
        // header is added to a copy and wiped from it once the reply is there.
        HttpRequest copy = request;
        copy.Headers.emplace_back("Authorization", header_);
        HttpReply reply = inner_->Send(copy);
        Wipe(copy.Headers.back().second);
        return reply;
    }
    long TimeoutMs() const override { return inner_->TimeoutMs(); }

private:
    std::shared_ptr<HttpTransport> inner_;
    std::string header_;
};

// Prepares a message for saving: the text of the masked elements is replaced by asterisks, lines
// are broken, and the line ends are made uniform. It scans for tags and does not parse, so it also
// works on text that is not well-formed XML.
std::string TekstKopii(const std::string& message)
{
    std::string masked;
    masked.reserve(message.size());
    std::size_t from = 0;
    // For "<IdSesji>abc</IdSesji>" the tag ends at index 8 and the next "<" is at 12. Everything
    // up to and including index 8 is copied, the asterisks follow, and copying resumes at 12 with
    // the closing tag.
    for (std::size_t lt = message.find('<'); lt != std::string::npos; lt = message.find('<', lt + 1)) {
        std::size_t nameEnd = lt + 1;
        // The slash is among the stop characters, so a closing tag gives an empty name and never
        // matches a masked one.
        while (nameEnd < message.size() && !std::strchr(" \t\r\n/>", message[nameEnd]))
            ++nameEnd;
        std::string_view name(message.data() + lt + 1, nameEnd - lt - 1);
        // Drops a namespace prefix, so that "zus:IdSesji" is compared as "IdSesji".
        if (const auto colon = name.find(':'); colon != std::string_view::npos)
            name.remove_prefix(colon + 1);
        if (!Maskowany(name))
            continue;
        const std::size_t gt = message.find('>', nameEnd);
        // A self-closing element has no text to hide and is copied with the rest.
        if (gt == std::string::npos || message[gt - 1] == '/')
            continue;
        const std::size_t end = message.find('<', gt + 1);
        if (end == std::string::npos)
            break;
        masked.append(message, from, gt + 1 - from);
        // An empty element stays empty, so the copy still shows that no value was sent.
        if (end > gt + 1)
            masked += "********";
        from = end;
        // The loop searches from lt + 1, so stepping back by one makes it look at the tag that
        // begins at end.
        lt = end - 1;
    }
    masked.append(message, from, std::string::npos);
    // Lines are broken after masking, because the scan above works on the message as it was sent.
    const std::string broken = XmlBreakLines(masked);
    std::string out;
    out.reserve(broken.size() + broken.size() / 16 + 2);
    for (std::size_t i = 0; i < broken.size(); ++i) {
        const char c = broken[i];
        // The carriage return of a pair is skipped and the line feed after it writes both
        // characters. "a\r\nb\nc" therefore becomes "a\r\nb\r\nc\r\n", including the line end
        // added at the close.
        if (c == '\r' && i + 1 < broken.size() && broken[i + 1] == '\n')
            continue;
        if (c == '\n' || c == '\r')
            out += "\r\n";
        else
            out += c;
    }
    if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0)
        out += "\r\n";
    return out;
}

// ---- Writers and readers of each message ------------------------------------------------

// Every operation's request and reply records.
#define QEL_ZUS_OPERACJE(X) \
    X(pobierzOswiadczenie2, pobierzOswiadczenieResponse2) \
    X(zalogujPodpisem2, zalogujPodpisemResponse2) \
    X(pobierzUprawnieniaNaDzien2, pobierzUprawnieniaNaDzienResponse2) \
    X(usunSesje2, usunSesjeResponse2) \
    X(pobierzIdentyfikatorDokumentu2, pobierzIdentyfikatorDokumentuResponse2) \
    X(pobierzSeriaNumerZla2, pobierzSeriaNumerZlaResponse2) \
    X(rezerwujSeriaNumerZla2, rezerwujSeriaNumerZlaResponse2) \
    X(nadajSeriaNumerZla2, nadajSeriaNumerZlaResponse2) \
    X(walidujDokumenty2, walidujDokumentyResponse2) \
    X(wyslijDokumenty2, wyslijDokumentyResponse2) \
    X(pobierzUppDlaDokumentu2, pobierzUppDlaDokumentuResponse2) \
    X(pobierzDokument2, pobierzDokumentResponse2) \
    X(sprawdzMozliwoscElektronizacji2, sprawdzMozliwoscElektronizacjiResponse2) \
    X(sprawdzMozliwoscAnulowania2, sprawdzMozliwoscAnulowaniaResponse2) \
    X(sprawdzMozliwoscUniewaznienia2, sprawdzMozliwoscUniewaznieniaResponse2) \
    X(pobierzSlownikPrzyczynAnulowania2, pobierzSlownikPrzyczynAnulowaniaResponse2) \
    X(pobierzSlownikPrzyczynUniewaznienia2, pobierzSlownikPrzyczynUniewaznieniaResponse2) \
    X(notyfikujAnulowanieZla2, notyfikujAnulowanieZlaResponse2) \
    X(pobierzPlatnikowUbezpieczonego2, pobierzPlatnikowUbezpieczonegoResponse2) \
    X(pobierzDaneUbezpieczonego2, pobierzDaneUbezpieczonegoResponse2) \
    X(pobierzCzlonkowRodzinyUbezpieczonego2, pobierzCzlonkowRodzinyUbezpieczonegoResponse2) \
    X(pobierzDanePlatnika2, pobierzDanePlatnikaResponse2) \
    X(pobierzAdresyPlacowek2, pobierzAdresyPlacowekResponse2) \
    X(pobierzDaneLekarza2, pobierzDaneLekarzaResponse2) \
    X(pobierzMiejsceWykonywaniaZawodu2, pobierzMiejsceWykonywaniaZawoduResponse2) \
    X(pobierzKodChoroby2, pobierzKodChorobyResponse2) \
    X(pobierzOpisChoroby2, pobierzOpisChorobyResponse2) \
    X(pobierzLiterowyKodChoroby2, pobierzLiterowyKodChorobyResponse2) \
    X(sprawdzProfilRehabilitacji2, sprawdzProfilRehabilitacjiResponse2) \
    X(pobierzSlownikKodowPokrewienstwa2, pobierzSlownikKodowPokrewienstwaResponse2) \
    X(pobierzDaneAsystentow2, pobierzDaneAsystentowResponse2) \
    X(pobierzListeLekarzyAsystenta2, pobierzListeLekarzyAsystentaResponse2) \
    X(pobierzUprawnieniaAsystentaDoMiejsc2, pobierzUprawnieniaAsystentaDoMiejscResponse2) \
    X(usunUprawnienieAsystentaDoMiejsca2, usunUprawnienieAsystentaDoMiejscaResponse2) \
    X(przywrocUprawnienieAsystentaDoMiejsca2, przywrocUprawnienieAsystentaDoMiejscaResponse2) \
    X(pobierzListeZlaUbezpieczonego2, pobierzListeZlaUbezpieczonegoResponse2) \
    X(pobierzListePrzetworzonychZlaLekarza2, pobierzListePrzetworzonychZlaLekarzaResponse2) \
    X(pobierzListeBiezacychZlaLekarza2, pobierzListeBiezacychZlaLekarzaResponse2) \
    X(pobierzSzczegolyZlaBiezace2, pobierzSzczegolyZlaBiezaceResponse2) \
    X(pobierzSzczegolyZlaPrzetworzone2, pobierzSzczegolyZlaPrzetworzoneResponse2) \
    X(pobierzStatusyDrukowZla2, pobierzStatusyDrukowZlaResponse2) \
    X(pobierzListePowiazanychZla2, pobierzListePowiazanychZlaResponse2) \
    X(pobierzListeZlaPodobnych2, pobierzListeZlaPodobnychResponse2) \
    X(pobierzListePr4Ubezpieczonego2, pobierzListePr4UbezpieczonegoResponse2) \
    X(walidujWniosek2, walidujWniosekResponse2) \
    X(wyslijWniosek2, wyslijWniosekResponse2)

// Defines four overloads for one operation: writing the request, writing it for an edition,
// reading a request of an edition and reading the reply. The templates behind them are local to
// this source, so other code can reach them through these functions alone.
#define QEL_ZUS_OPERACJA(Rq, Rs)                                                                               \
    std::string ZapiszZadanie(const std::string& operation, const Rq& r) { return Zapisz(operation, r); }     \
    std::string ZapiszZadanie(const EdycjaKanalu& edycja, const std::string& operation, const Rq& r)          \
    {                                                                                                          \
        return Zapisz(operation, r, &edycja);                                                                  \
    }                                                                                                          \
    void CzytajZadanie(const EdycjaKanalu& edycja, _xmlNode* element, Rq& out) { Czytaj(edycja, element, out); } \
    void CzytajOdpowiedz(_xmlNode* element, Rs& out) { soap::CzytajElement(DialektZus{}, element, out); }
// With 46 pairs in the list this yields 184 functions. A new operation needs a pair in the list,
// and also a line in the list of port methods further down.
QEL_ZUS_OPERACJE(QEL_ZUS_OPERACJA)
#undef QEL_ZUS_OPERACJA

void CzytajOdpowiedz(const EdycjaKanalu& edycja, _xmlNode* element, pobierzListeLekarzyAsystentaResponse2020& out)
{
    // This record is not in the operation list, so its reader is written by hand; the edition is
    // required because its registration decides whether the type exists.
    Czytaj(edycja, element, out);
}

namespace {

// Collects the registered type names a record's members use (nested records,
// list items, enumerations), for the fields an edition has.
class TypyPol {
public:
    TypyPol(const EdycjaKanalu& e, const char* typ, std::set<std::string>& out) : e_(e), typ_(typ), out_(out) {}

    // The value itself is ignored; the parameter is there so that the compiler can deduce the
    // member's type. A member the edition has no name for is left out together with the types it
    // would bring in.
    template <class T>
    void Pole(const char* pole, T&)
    {
        if (e_.NazwaPola(typ_, pole))
            Dodaj<T>();
    }
    template <class T, class... P>
    void Lista(const char* wrapper, const char*, std::vector<T>&, bool, P...)
    {
        // The wrapper's name decides whether the list exists in the edition, and the item type is
        // what gets collected, not the vector.
        if (e_.NazwaPola(typ_, wrapper))
            Dodaj<T>();
    }
    template <class T, class... P>
    void Atrybut(const char*, T&, P...) {}

    // Peels off pointers, optionals and vectors by calling itself with the inner type until it
    // meets an enumeration or a record. Other types, such as strings and numbers, match no branch
    // and add nothing.
    template <class T>
    void Dodaj()
    {
        if constexpr (std::is_enum_v<T>) {
            out_.insert(Enumeracja<T>::kNazwa);
        } else if constexpr (soap::detail::Wskaznik<T>::value) {
            Dodaj<typename T::element_type>();
        } else if constexpr (soap::detail::Opcjonalny<T> || soap::detail::Wektor<T>::value) {
            Dodaj<typename T::value_type>();
        } else if constexpr (soap::detail::Rekord<T>) {
            // The name is inserted before the members are visited, and a name already present ends
            // the descent. This keeps records that refer to themselves or to each other from
            // recursing forever.
            if (out_.insert(T::kTyp).second) {
                // A default record is created merely to have members to walk through; its values
                // are not read.
                T r;
                // The nested walk needs its own type name for the member lookup but adds to the
                // same set.
                TypyPol inner(e_, T::kTyp, out_);
                r.Pola(inner);
            }
        }
    }

private:
    const EdycjaKanalu& e_;
    const char* typ_;
    std::set<std::string>& out_;
};

} // namespace

// Returns the names of the registered types reachable from an operation's request and reply, those
// two included. The names come sorted and without repeats because they pass through a set. An
// unknown operation matches no pair and gives an empty list.
std::vector<std::string> TypyCzlonkow(const EdycjaKanalu& edycja, const std::string& operation)
{
    std::set<std::string> out;
    // The type name is empty because no member is looked up at this level; Dodaj opens a new walk
    // with the proper name for each record.
    TypyPol typy(edycja, "", out);
#define QEL_ZUS_TYPY(Rq, Rs)                                                                                   \
    if (operation + "2" == Rq::kTyp) {                                                                         \
        typy.Dodaj<Rq>();                                                                                      \
        typy.Dodaj<Rs>();                                                                                      \
    }
    // Expands to one comparison per operation: "usunSesje" plus "2" equals the type name of
    // usunSesje2, so that request and its reply are added.
    QEL_ZUS_OPERACJE(QEL_ZUS_TYPY)
#undef QEL_ZUS_TYPY
    return {out.begin(), out.end()};
}

// ---- The port ----------------------------------------------------------------------------

zla_PortType::zla_PortType(std::string address, std::shared_ptr<HttpTransport> transport,
                           ZusKanalUstawienia settings)
    : settings_(std::move(settings)), namespace_(settings_.Namespace())
{
    // The given transport is wrapped first and the client receives the wrapper, so credentials set
    // later take effect on its following requests.
    auth_ = std::make_shared<ZusBasicTransport>(std::move(transport));
    client_ = std::make_shared<SoapClient>(std::move(address), auth_);
    client_->SetContentType("text/xml; charset=\"utf-8\"");
    // Both hooks hold a pointer to this port, so the object must stay at its address for as long
    // as the client may call them. The request arrives as a modifiable string but is left alone:
    // masking happens in the copy, and the message sent keeps its real values.
    client_->SetBeforeSend([this](const std::string& operation, std::string& request) {
        ZapiszKopie(operation, "_request.xml", request);
    });
    client_->SetAfterReceive([this](const std::string& operation, const std::string& reply) {
        ZapiszKopie(operation, "_response.xml", reply);
    });
}

zla_PortType::~zla_PortType() = default;

void zla_PortType::UstawUwierzytelnienie(const std::string& user, const std::string& password)
{
    auth_->Ustaw(user, password);
}

void zla_PortType::UstawKatalogKopii(const std::string& folder) { folder_ = Trim(folder); }

// Saves the latest message of an operation under a fixed name, such as usunSesje_request.xml,
// replacing the previous one. The text is written to a temporary file and then renamed, so a
// reader finds either the old copy or the complete new one.
void zla_PortType::ZapiszKopie(const std::string& operation, const char* suffix, const std::string& text) const
{
    // An empty folder name turns copies off, which makes this a normal return and not an error.
    if (folder_.empty())
        return;
    struct stat st {};
    if (::stat(folder_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw ZusBladKopii("Katalog kopii komunikatów ZUS " + folder_ + " nie istnieje");
    // The mask 077 covers the group and other permissions. A folder with 0700 passes, while 0750
    // leaves 050 and is refused.
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        throw ZusBladKopii("Katalog kopii komunikatów ZUS " + folder_ +
                           " musi należeć do użytkownika i być dostępny tylko dla niego (0700)");
    const std::string dir = folder_.back() == '/' ? folder_ : folder_ + "/";
    const std::string target = dir + operation + suffix;
    // The temporary file lies in the target folder because rename() works within one file system.
    // mkstemp() writes the generated characters over the six X, hence the modifiable string.
    std::string temp = dir + "." + operation + suffix + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throw ZusBladKopii("Nie można zapisać kopii komunikatu ZUS " + target + " : " + std::strerror(errno));
    const std::string content = TekstKopii(text);
    bool ok = ::fchmod(fd, 0600) == 0;
    // write() may take just part of the data, so the loop goes on from the number of bytes already
    // written. An interruption by a signal is retried; a result of zero counts as failure and ends
    // the loop.
    for (std::size_t done = 0; ok && done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    // close() stands on the left so that it runs even after a failed write, and its own error also
    // counts as a failed copy.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        // The error number is saved first because unlink() may overwrite errno before the message
        // is built.
        const int error = errno;
        ::unlink(temp.c_str());
        throw ZusBladKopii("Nie można zapisać kopii komunikatu ZUS " + target + " : " + std::strerror(error));
    }
}

// Common path of the port methods. Rq is the type the request is written as and Rs the type
// created for the caller, who owns the result. A fault, an unexpected element or an unreadable
// value leaves as an exception, so a returned pointer is not null.
template <class Rq, class Rs>
std::unique_ptr<Rs> zla_PortType::Wywolaj(const char* operation, const Rq& request)
{
    SoapRequest r;
    r.Operation = operation;
    r.Action = settings_.Akcja(operation);
    r.Namespaces = {{kZusPrefix, namespace_}, {"xsi", kXsiNamespace}};
    r.BodyXml = ZapiszZadanie(operation, request);
    SoapReply reply = client_->Call(r);
    // Faults are handled before the body check, since a fault element would otherwise be reported
    // as a reply to the wrong operation.
    if (reply.IsFault()) {
        const SoapFaultParts fault = ReadSoapFault(reply);
        throw SoapFault(fault.faultcode, fault.faultstring, fault.faultactor);
    }
    _xmlNode* element = reply.BodyElement();
    const std::string expected = std::string(operation) + "Response";
    // Both name and namespace must match: for "usunSesje" the body has to be usunSesjeResponse in
    // the namespace of the configured channel. The reader matches children by name and tolerates
    // missing ones, so without this check a foreign element could be read as an empty record.
    if (!element || SoapLocalName(element) != expected || SoapNamespace(element) != namespace_)
        throw ZusBladOdpowiedzi("Odpowiedź usługi ZUS nie jest odpowiedzią na operację " + std::string(operation) +
                                (element ? " (otrzymano " + SoapLocalName(element) + ")" : std::string()));
    auto out = std::make_unique<Rs>();
    CzytajOdpowiedz(element, *out);
    return out;
}

// The template arguments are spelled out because the public types lack the "2" of the types that
// the writer overloads accept; the request is passed on as its "2" type. The operation's name on
// the wire is the macro argument turned into text.
#define QEL_ZUS_PORT(Op)                                                                                        \
    std::unique_ptr<zus::Op##Response> zla_PortType::Op(const zus::Op& request)                                \
    {                                                                                                          \
        return Wywolaj<zus::Op##2, zus::Op##Response>(#Op, request);                                           \
    }
QEL_ZUS_PORT(notyfikujAnulowanieZla)
QEL_ZUS_PORT(zalogujPodpisem)
QEL_ZUS_PORT(sprawdzMozliwoscElektronizacji)
QEL_ZUS_PORT(sprawdzMozliwoscAnulowania)
QEL_ZUS_PORT(pobierzSlownikPrzyczynUniewaznienia)
QEL_ZUS_PORT(pobierzUprawnieniaNaDzien)
QEL_ZUS_PORT(pobierzIdentyfikatorDokumentu)
QEL_ZUS_PORT(walidujDokumenty)
QEL_ZUS_PORT(rezerwujSeriaNumerZla)
QEL_ZUS_PORT(nadajSeriaNumerZla)
QEL_ZUS_PORT(pobierzOswiadczenie)
QEL_ZUS_PORT(pobierzSeriaNumerZla)
QEL_ZUS_PORT(sprawdzMozliwoscUniewaznienia)
QEL_ZUS_PORT(pobierzSlownikPrzyczynAnulowania)
QEL_ZUS_PORT(pobierzDokument)
QEL_ZUS_PORT(pobierzUppDlaDokumentu)
QEL_ZUS_PORT(usunSesje)
QEL_ZUS_PORT(wyslijDokumenty)
QEL_ZUS_PORT(pobierzPlatnikowUbezpieczonego)
QEL_ZUS_PORT(pobierzDaneUbezpieczonego)
QEL_ZUS_PORT(pobierzCzlonkowRodzinyUbezpieczonego)
QEL_ZUS_PORT(pobierzDanePlatnika)
QEL_ZUS_PORT(pobierzAdresyPlacowek)
QEL_ZUS_PORT(pobierzDaneLekarza)
QEL_ZUS_PORT(pobierzMiejsceWykonywaniaZawodu)
QEL_ZUS_PORT(pobierzKodChoroby)
QEL_ZUS_PORT(pobierzOpisChoroby)
QEL_ZUS_PORT(pobierzLiterowyKodChoroby)
QEL_ZUS_PORT(sprawdzProfilRehabilitacji)
QEL_ZUS_PORT(pobierzSlownikKodowPokrewienstwa)
QEL_ZUS_PORT(pobierzDaneAsystentow)
QEL_ZUS_PORT(pobierzListeLekarzyAsystenta)
QEL_ZUS_PORT(pobierzUprawnieniaAsystentaDoMiejsc)
QEL_ZUS_PORT(usunUprawnienieAsystentaDoMiejsca)
QEL_ZUS_PORT(przywrocUprawnienieAsystentaDoMiejsca)
QEL_ZUS_PORT(pobierzListeZlaUbezpieczonego)
QEL_ZUS_PORT(pobierzListePrzetworzonychZlaLekarza)
QEL_ZUS_PORT(pobierzListeBiezacychZlaLekarza)
QEL_ZUS_PORT(pobierzSzczegolyZlaBiezace)
QEL_ZUS_PORT(pobierzSzczegolyZlaPrzetworzone)
QEL_ZUS_PORT(pobierzStatusyDrukowZla)
QEL_ZUS_PORT(pobierzListePowiazanychZla)
QEL_ZUS_PORT(pobierzListeZlaPodobnych)
QEL_ZUS_PORT(pobierzListePr4Ubezpieczonego)
QEL_ZUS_PORT(walidujWniosek)
QEL_ZUS_PORT(wyslijWniosek)
#undef QEL_ZUS_PORT

std::unique_ptr<zla_PortType> GetZlaPortType(const std::string& address, HttpTransport* transport,
                                             const ZusKanalUstawienia& settings)
{
    // A shared pointer covers both cases, a transport lent by the caller and one created here. A
    // lent one gets a deleter that does nothing, so the caller must keep it alive as long as the
    // port.
    std::shared_ptr<HttpTransport> used;
    if (transport) {
        used = std::shared_ptr<HttpTransport>(transport, [](HttpTransport*) {});   // stays the caller's
    } else {
        // The certificate file, the time limits and the reply limit from the settings apply to
        // this transport; one supplied by the caller keeps its own.
        HttpOptions options;
        options.CaFile = settings.CaFile;
        options.ConnectTimeoutMs = settings.ConnectTimeoutMs;
        options.TimeoutMs = settings.TimeoutMs;
        options.MaxReplyBytes = settings.MaxReplyBytes;
        used = std::make_shared<CurlHttpTransport>(options);
    }
    // An explicit address wins over the configured one. The settings are passed along in both
    // cases, because the namespace and the actions still come from them.
    return std::make_unique<zla_PortType>(address.empty() ? settings.Adres() : address, std::move(used), settings);
}

} // namespace qel::zus
