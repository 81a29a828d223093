/*
 * Sends SMS texts through the gateway picked by the provider code and, for "PLUS", also fetches
 * received messages. UstawieniaSMS must run first: it stores the account data that WyslijSMS and
 * OdbierzSMS act on, and without a provider code both throw. WyslijSMS passes numbers and text to
 * one function per gateway, which builds the request and returns items for the accepted numbers or
 * throws the gateway's reason. Passwords stay in stored form in the object; Reveal turns them back
 * for a request, and the Wipe guards overwrite the local copies afterwards. The "CSV" path
 * contacts nobody and only adds lines to a buffer that the caller reads and clears.
 */
#include "BramkiSMS.h"

#include "BibliotekiHttp.h"
#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "QelProgramLog.h"
#include "QelText.h"
#include "QelXmlText.h"

#include <openssl/evp.h>

#include <memory>
#include <utility>

namespace qel {

namespace {

constexpr const char* kKolumnaZmiennych = "SYSTEMU_DANE.ZMIENNE";

// Blank pieces are dropped, so "601, ,602," gives "601" and "602". Order and duplicates are kept,
// and a blank text gives an empty list.
std::vector<std::string> Numbers(const std::string& gdzie)
{
    std::vector<std::string> out;
    for (const std::string& n : SplitString(gdzie, ","))
        if (!Trim(n).empty())
            out.push_back(Trim(n));
    return out;
}

// The lines of a text (CR LF, LF or CR ends), the last one without an end.
std::vector<std::string> TextLines(const std::string& text)
{
    // Starting with one empty line means the result is never empty, even for an empty text;
    // PlusPost and Csv rely on no special case here.
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // The LF of a CR LF pair is skipped, otherwise the pair would count as two line ends.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out.emplace_back();
        } else {
            out.back() += text[i];
        }
    }
    // Only one empty line is removed at the end: "a\r\nb\n" gives "a" and "b", while "a\n\n" gives
    // "a" and an empty line.
    if (out.size() > 1 && out.back().empty())
        out.pop_back();
    return out;
}

std::string Replace(std::string text, char from, char to)
{
    for (char& c : text)
        if (c == from)
            c = to;
    return text;
}

// What survives the system's ANSI code page (Windows-1250).
std::string Ansi(const std::string& utf8)
{
    return ToUtf8(FromUtf8(utf8, kCodePageWindows1250), kCodePageWindows1250);
}

// The value is percent-encoded, so a "&" or "=" inside a password or text can't start another form
// field. The name goes in as it is and must be a plain literal.
std::string Field(const char* name, const std::string& value)
{
    return std::string(name) + "=" + PercentEncode(value);
}

// Overwrites the string when the scope ends, also when an exception leaves it. It holds a
// reference, so it must be declared after its string in order to run before that string is
// destroyed.
struct Wipe {
    std::string& s;
    ~Wipe() { WipeString(s); }
};

} // namespace

UstawieniaBramekSMS UstawieniaBramekSMS::Czytaj(const TQelParamList* v)
{
    UstawieniaBramekSMS u;
    if (!v)
        return u;
    const char* const s = "Powiadomienia";
    // A setting that is missing or blank after trimming leaves the field alone, so the default
    // from the struct survives. Without program variables all defaults are returned.
    auto read = [&](const char* key, std::string& field) {
        const std::string value = Trim(v->ReadAsString(s, key));
        if (!value.empty())
            field = value;
    };
    read("PowSMSApiUrl", u.SmsApiUrl);
    read("PowSMSApiUrlZapasowy", u.SmsApiUrlZapasowy);
    read("PowSMSApiPartnerId", u.SmsApiPartnerId);
    read("PowPlaySMSUrl", u.PlaySmsUrl);
    read("PowPlaySMSCompanyId", u.PlaySmsCompanyId);
    read("PowPlusSMSUrl", u.PlusUrl);
    return u;
}

// The certificate text is kept even when there are no program variables; then the Polish letters
// are off and the certificate password is empty.
DaneCertyfikatuSMS DaneCertyfikatuSMS::Czytaj(const TQelParamList* v, const std::string& certWlasny)
{
    DaneCertyfikatuSMS d;
    d.CertWlasny = certWlasny;
    if (!v)
        return d;
    d.PolskieZnaki = v->ReadAsBoolean("Powiadomienia", "PowSMSPolskieZnaki", false);
    d.CertHasloZapisane = v->ReadAsString("Powiadomienia", "PowSMSCertHaslo");
    return d;
}

// Every line keeps its end, so the two parts joined give the input again. A text without a
// certificate block lands wholly in Klucz, and one that begins with the certificate leaves Klucz
// empty; SprawdzCertyfikat refuses both.
CzesciPem PodzielPem(const std::string& pem)
{
    CzesciPem out;
    std::size_t at = 0;
    bool certificate = false;
    while (at < pem.size()) {
        std::size_t end = pem.find('\n', at);
        end = end == std::string::npos ? pem.size() : end + 1;
        const std::string line = pem.substr(at, end - at);
        // The flag is never reset, so further certificates of a chain, and anything else after the
        // first one, stay in Certyfikat.
        if (!certificate && TrimLeft(line).rfind("-----BEGIN CERTIFICATE-----", 0) == 0)
            certificate = true;
        (certificate ? out.Certyfikat : out.Klucz) += line;
        at = end;
    }
    return out;
}

std::string MD5(const std::string& source)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(source.data(), source.size(), digest, &size, EVP_md5(), nullptr) != 1)
        throw Error("Nie można obliczyć skrótu MD5");
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: the byte 0xAF gives index 10, "A", then index 15, "F". The 16 bytes of
        // the digest make 32 digits.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

TobjBramkaSMS::TobjBramkaSMS(UstawieniaBramekSMS bramki, std::function<SecretKey()> klucz, HttpOptions tls,
                             ProgramLog* log)
    : bramki_(std::move(bramki)), klucz_(std::move(klucz)), tls_(std::move(tls)), log_(log)
{
}

TobjBramkaSMS::~TobjBramkaSMS()
{
    WipeString(pem_.Klucz);
}

void TobjBramkaSMS::UstawieniaSMS(const std::string& dostawca, const std::string& serviceId,
                                  const std::string& nadawca, const std::string& uzytkownik,
                                  const std::string& hasloZapisane, bool ssl, const DaneCertyfikatuSMS& dodatkowe)
{
    // The code is compared exactly and with case later on, so surrounding blanks have to go here.
    dostawca_ = Trim(dostawca);
    serviceId_ = serviceId;
    nadawca_ = nadawca;
    uzytkownik_ = uzytkownik;
    haslo_ = hasloZapisane;
    ssl_ = ssl;
    // Everything that depends on the provider is reset first, so a switch from "PLUS" to another
    // gateway leaves no key, certificate password or letter setting behind. The key is overwritten
    // before the assignment drops it. Lines already gathered for "CSV" stay.
    polskie_ = false;
    WipeString(pem_.Klucz);
    pem_ = {};
    certHaslo_.clear();
    if (dostawca_ == "SMSAPI" || dostawca_ == "PLAYSMS" || dostawca_ == "PLUS")
        polskie_ = dodatkowe.PolskieZnaki;
    if (dostawca_ == "PLUS") {
        pem_ = PodzielPem(dodatkowe.CertWlasny);
        certHaslo_ = dodatkowe.CertHasloZapisane;
    }
}

std::string TobjBramkaSMS::Reveal(const std::string& stored) const
{
    if (stored.empty())
        return {};
    // klucz_ is called only for a protected value and only if it was given; otherwise an empty key
    // goes to RevealSecret.
    const SecretKey key = IsProtectedSecret(stored) && klucz_ ? klucz_() : SecretKey();
    return RevealSecret(stored, kKolumnaZmiennych, key);
}

std::string TobjBramkaSMS::WyslijSMS(const std::string& gdzie, const std::string& komunikat)
{
    if (dostawca_.empty())
        throw Error(kSMSBrakKoduDostawcy);
    // "SMSAPI" gets the number list as the caller wrote it, commas included; the other gateways
    // need the numbers one by one. A code that matches none of the four sends nothing and gives an
    // empty string.
    if (dostawca_ == "SMSAPI")
        return SmsApi(gdzie, komunikat);
    if (dostawca_ == "PLAYSMS")
        return PlaySms(Numbers(gdzie), komunikat);
    if (dostawca_ == "PLUS")
        return Plus(Numbers(gdzie), komunikat);
    if (dostawca_ == "CSV")
        return Csv(Numbers(gdzie), komunikat);
    return {};
}

std::string TobjBramkaSMS::SmsApi(const std::string& gdzie, const std::string& komunikat)
{
    const std::string& url = UrlZapasowy ? bramki_.SmsApiUrlZapasowy : bramki_.SmsApiUrl;
    std::string password = Reveal(haslo_);
    Wipe wipe{password};
    // The gateway gets the MD5 digest of the password here, not the password itself.
    std::vector<std::string> lines{"username=" + uzytkownik_, "password=" + MD5(password)};
    if (!nadawca_.empty())
        lines.push_back("from=" + nadawca_);
    if (!bramki_.SmsApiPartnerId.empty())
        lines.push_back("partner_id=" + bramki_.SmsApiPartnerId);
    lines.push_back("to=" + gdzie);
    lines.push_back("encoding=utf-8");
    lines.push_back("message=" + komunikat);
    // Without the Polish letters setting the gateway is asked to replace them; "PLAYSMS" gets the
    // same wish as clear_polish.
    if (!polskie_)
        lines.push_back("normalize=1");
    std::string body;
    for (const std::string& l : lines)
        body += l + "\r\n";
    std::string answer;
    int code = 0;
    TarvelHttp_PostText(url, body, answer, code);
    // An answer can mix refused and accepted numbers. It counts as a failure only without a single
    // "OK:", since an exception would hide the numbers already sent. The reason starts after the
    // six characters of "ERROR:", so "ERROR:11" gives "11".
    if (answer.rfind("ERROR:", 0) == 0 && answer.find("OK:") == std::string::npos)
        throw Error(kSMSBladWysylki + answer.substr(6));
    return answer;
}

std::string TobjBramkaSMS::PlaySms(const std::vector<std::string>& numery, const std::string& komunikat)
{
    std::string password = Reveal(haslo_);
    Wipe wipe{password};
    // Escaping keeps a "<" or "&" in a text or password from changing the structure of the
    // document.
    auto element = [](const std::string& indent, const char* name, const std::string& value) {
        return indent + "<" + name + ">" + XmlEscape(XmlCharacterData(value)) + "</" + name + ">\r\n";
    };
    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<data>\r\n";
    doc += element("  ", "key", uzytkownik_);
    doc += element("  ", "password", password);
    if (!bramki_.PlaySmsCompanyId.empty())
        doc += element("  ", "company_id", bramki_.PlaySmsCompanyId);
    doc += "  <sms>\r\n";
    if (!nadawca_.empty())
        doc += element("    ", "from", nadawca_);
    doc += element("    ", "msg", komunikat);
    for (const std::string& n : numery)
        doc += element("    ", "to", n);
    if (!polskie_)
        doc += element("    ", "clear_polish", "1");
    doc += "  </sms>\r\n</data>\r\n";
    // One line: every line break a single blank.
    std::string line = "xmldata=";
    // Characters outside Windows-1250 are settled here for the whole document, before it is
    // joined. The last line end of doc adds no line, so exactly one blank is left over at the end
    // and pop_back removes it.
    for (const std::string& l : TextLines(Ansi(doc)))
        line += l + " ";
    line.pop_back();
    // doc contains the password, and its content now lives on in line, which has its own guard
    // below.
    WipeString(doc);
    std::string answer;
    int code = 0;
    Wipe wipeLine{line};
    TarvelHttp_PostText(bramki_.PlaySmsUrl, line, answer, code);
    // The answer is read as text: no parser, so no entity of a DTD is expanded.
    const std::string text = Ansi(answer);
    // A missing result is treated like a refusal, because anything but "OK" throws.
    const std::string result = XmlTagValue(text, "result");
    if (result != "OK")
        throw Error(kSMSBladWysylki + XmlTagValue(text, "errorCode") + " " + XmlTagValue(text, "errorMsg"));
    const std::string id = XmlTagValue(text, "messageId");
    std::string items;
    // The gateway gives one identifier for the whole request, so each number gets the same one:
    // identifier 77 for 601 and 602 gives "OK:77:1:601;OK:77:1:602".
    for (const std::string& n : numery)
        items += (items.empty() ? "" : ";") + std::string("OK:") + id + ":1:" + n;
    return items;
}

// Called before the transport is made, so an incomplete certificate stops the work before any
// connection. Text of blanks only counts as missing.
void TobjBramkaSMS::SprawdzCertyfikat() const
{
    if (Trim(pem_.Klucz).empty() || Trim(pem_.Certyfikat).empty())
        throw Error(kSMSBrakCertyfikatu);
}

HttpOptions TobjBramkaSMS::OpcjePlus() const
{
    HttpOptions options = tls_;
    // From memory only: the key and its password never reach a file.
    options.ClientCertificate = [this]() -> HttpClientCertificatePtr {
        auto c = std::make_shared<HttpClientCertificate>();
        c->CertPem = pem_.Certyfikat;
        c->KeyPem = pem_.Klucz;
        c->KeyPassword = Reveal(certHaslo_);
        return c;
    };
    return options;
}

std::vector<std::string> TobjBramkaSMS::PlusPost(HttpTransport& transport, const std::string& name, std::string form)
{
    HttpRequest r;
    r.Method = "POST";
    r.Url = bramki_.PlusUrl + name;
    r.Headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    r.Body = std::move(form);
    HttpReply reply;
    try {
        reply = transport.Send(r);
    } catch (...) {
        // The form carries the login and password, so it is overwritten on the failure path too.
        // The log gets only the address, never the form.
        WipeString(r.Body);
        if (log_)
            log_->LogAppend("SMS PLUS " + r.Url + " : błąd połączenia");
        throw;
    }
    WipeString(r.Body);
    // A bad HTTP status is only logged. The callers decide by the first line of the body, and an
    // empty body gives an empty first line, which is not "0" and so makes them throw.
    if (!reply.Ok() && log_)
        log_->LogAppend("SMS PLUS " + r.Url + " : status " + std::to_string(reply.Status));
    std::vector<std::string> lines = TextLines(reply.Body);
    WipeString(reply.Body);
    if (lines.size() < 2)
        lines.resize(2);
    lines[0] = Trim(lines[0]);
    lines[1] = Trim(lines[1]);
    return lines;
}

int TobjBramkaSMS::OdbierzSMS(const std::function<void(const OdebranySMS&)>& kazdy, int najwiecej)
{
    if (dostawca_.empty())
        throw Error(kSMSBrakKoduDostawcy);
    if (dostawca_ != "PLUS")
        throw Error(kSMSBrakOdbioru);
    SprawdzCertyfikat();
    CurlHttpTransport transport(OpcjePlus());
    std::string password = Reveal(haslo_);
    Wipe wipe{password};
    const std::string login = Field("login", uzytkownik_) + "&" + Field("password", password);
    int ile = 0;
    // With najwiecej of zero or less nothing is fetched and 0 is returned, but the checks above
    // still apply.
    while (ile < najwiecej) {
        const std::vector<std::string> lines =
            PlusPost(transport, "getsms.aspx",
                     login + "&" + Field("serviceId", serviceId_) + "&timeout=3000&manualconfirm=true");
        if (lines[0] != "0")
            throw Error(kSMSBladOdbioru + lines[0]);
        // Status "0" with "-1" in place of an identifier means that no message is waiting.
        if (lines[1] == "-1")
            break;
        // The answer may end early; a line that is not there reads as empty instead of going past
        // the end.
        auto line = [&lines](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };
        const OdebranySMS sms{lines[1], Trim(line(2)), Trim(line(4)), line(5)};
        // The order matters: if kazdy throws, the message has not been confirmed, so it isn't
        // given up before the caller has dealt with it.
        kazdy(sms);
        ++ile;
        const std::vector<std::string> answer =
            PlusPost(transport, "confirmsms.aspx", login + "&" + Field("smsId", sms.Ident));
        if (answer[0] != "0")
            throw Error(kSMSBladPotwierdzenia + answer[0]);
    }
    return ile;
}

std::string TobjBramkaSMS::Plus(const std::vector<std::string>& numery, const std::string& komunikat)
{
    SprawdzCertyfikat();
    CurlHttpTransport transport(OpcjePlus());
    std::string password = Reveal(haslo_);
    Wipe wipe{password};
    // Each request must report "0" in its first line; the second line is then the message
    // identifier. One refusal ends the whole send with an exception.
    auto post = [&](const std::string& name, const std::string& form) {
        const std::vector<std::string> lines = PlusPost(transport, name, form);
        if (lines[0] != "0")
            throw Error(kSMSBladWysylki + lines[0]);
        return lines[1];
    };
    const std::string head = Field("login", uzytkownik_) + "&" + Field("password", password) + "&" +
                             Field("serviceId", serviceId_) + "&" + Field("text", komunikat);
    const std::string orig = nadawca_.empty() ? std::string() : "&" + Field("orig", nadawca_);
    std::string items;
    auto add = [&items](const std::string& id, const std::string& n) {
        items += (items.empty() ? "" : ";") + std::string("OK:") + id + ":1:" + n;
    };
    if (polskie_) {
        // With Polish letters each number needs its own request and gets its own identifier. A
        // refusal at the third number throws after two have been sent, and their items are not
        // returned.
        for (const std::string& n : numery) {
            std::string form = head + "&" + Field("dest", n) + orig + "&advancedEncoding=true";
            Wipe wipeForm{form};
            add(post("sendsms.aspx", form), n);
        }
        return items;
    }
    std::string form = head;
    Wipe wipeForm{form};
    // Without Polish letters one request carries all numbers as repeated dest fields, and the
    // single identifier returned is shared by all items.
    for (const std::string& n : numery)
        form += "&" + Field("dest", n);
    form += orig;
    const std::string id = post("package.aspx", form);
    for (const std::string& n : numery)
        add(id, n);
    return items;
}

std::string TobjBramkaSMS::Csv(const std::vector<std::string>& numery, const std::string& komunikat)
{
    std::string text;
    const std::vector<std::string> lines = TextLines(komunikat);
    // A line break would split the record, so the text's lines are joined by blanks.
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : " ") + lines[i];
    std::string items;
    for (const std::string& n : numery) {
        // ";" separates the three fields, so in the sender and the text it becomes ",": sender
        // "A;B", number 601 and text "x;y" give "A,B;601;x,y". Lines pile up over several calls
        // until WyczyscCSV.
        csv_.push_back(Replace(nadawca_, ';', ',') + ";" + n + ";" + Replace(text, ';', ','));
        items += (items.empty() ? "" : ";") + std::string("OK:CSV:0:") + n;
    }
    return items;
}

} // namespace qel
