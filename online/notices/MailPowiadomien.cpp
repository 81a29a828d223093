/*
 * Builds a plain-text e-mail, with an optional attachment, and sends it over SMTP with libcurl.
 * UstawieniaMail stores the server and account that WyslijMail uses. WyslijMail checks the
 * addresses, has ZlozWiadomoscMail put the whole message together in memory, turns the stored
 * password back and lets libcurl read the message through a callback. Any failure ends in an
 * exception, and those of the transfer itself are also written to the log. Text and subject travel
 * as iso-8859-2, while an attachment's bytes go unchanged inside base64.
 */
#include "MailPowiadomien.h"

#include "QelCodePages.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelPasswordHash.h"
#include "QelProgramLog.h"
#include "QelText.h"

#include <curl/curl.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>

namespace qel {

namespace {

constexpr const char* kKolumnaZmiennych = "SYSTEMU_DANE.ZMIENNE";
constexpr const char* kCrLf = "\r\n";

std::string Latin2(const std::string& utf8)
{
    return FromUtf8(utf8, kCodePageIso8859_2);
}

// Base64 in lines of 76 characters.
std::string Base64Lines(const std::string& bytes)
{
    // The bytes are encoded as a whole and cut afterwards, so padding can appear only at the very
    // end. 100 bytes give 136 characters, in lines of 76 and 60.
    const std::string b = EncodeBase64(bytes);
    std::string out;
    for (std::size_t i = 0; i < b.size(); i += 76)
        out += b.substr(i, 76) + kCrLf;
    return out;
}

bool Ascii(const std::string& text)
{
    // The unsigned type is needed: where char is signed, bytes from 0x80 up are negative and the
    // test would never find them.
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

// A header value on one line: line breaks would start new headers.
std::string OneLine(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += (c == '\r' || c == '\n') ? ' ' : c;
    return out;
}

// Encoded words of iso-8859-2 text, folded; plain text stays as it is.
std::string HeaderText(const std::string& utf8)
{
    const std::string text = OneLine(utf8);
    if (Ascii(text))
        return text;
    const std::string bytes = Latin2(text);
    std::string out;
    // 36 bytes become 48 base64 characters, 65 with the wrapping, which stays under the limit of
    // 75 for an encoded word. The charset has one byte per character, so a cut never splits a
    // letter. 40 bytes make two words, of 36 and 4.
    for (std::size_t i = 0; i < bytes.size(); i += 36) {
        // The blank after the line end marks a continuation; without it the next word would be
        // read as a new header.
        if (i > 0)
            out += std::string(kCrLf) + " ";
        out += "=?iso-8859-2?B?" + EncodeBase64(bytes.substr(i, 36)) + "?=";
    }
    return out;
}

std::string DateHeader(std::chrono::system_clock::time_point kiedy)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(kiedy);
    std::tm utc{};
    gmtime_r(&t, &utc);
    // The names are fixed in English as mail headers require, which strftime would not ensure
    // under another locale. The time is always UTC, hence the constant +0000.
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[utc.tm_wday], utc.tm_mday,
                  months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return buf;
}

std::string RandomHex(std::size_t bytes)
{
    std::string raw(bytes, '\0');
    // A failure of the generator throws, so identifiers and boundaries are never made from the
    // zero bytes the string starts with. The result has two digits per byte.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        throw Error("Nie można utworzyć identyfikatora wiadomości");
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : raw) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

// The body's lines (CR LF, LF or CR ends) with CRLF ends.
std::string BodyLines(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skips the CR of a pair so that it gives one line end. A lone CR or LF becomes CR LF too:
        // "a\rb" gives "a\r\nb\r\n".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        if (text[i] == '\r' || text[i] == '\n')
            out += kCrLf;
        else
            out += text[i];
    }
    // The last line gets its end if it has none; an empty body stays empty.
    if (!out.empty() && (out.size() < 2 || out.compare(out.size() - 2, 2, kCrLf) != 0))
        out += kCrLf;
    return out;
}

void CheckAddress(const std::string& address)
{
    // The address is put into header lines and, between "<" and ">", into SMTP commands, so
    // characters that would end or split either are refused. The error text shows the address on
    // one line.
    if (address.empty() || address.find_first_of("\r\n<>,") != std::string::npos)
        throw Error("Nieprawidłowy adres e-mail : " + OneLine(address));
}

struct Reader {
    const std::string* text;
    std::size_t at = 0;
};

// libcurl calls this repeatedly, and the return value 0 tells it that the message is complete.
// With a buffer of 100 bytes a message of 250 goes out as 100, 100, 50 and then 0.
std::size_t Read(char* buffer, std::size_t size, std::size_t count, void* user)
{
    auto* r = static_cast<Reader*>(user);
    const std::size_t n = std::min(size * count, r->text->size() - r->at);
    std::memcpy(buffer, r->text->data() + r->at, n);
    r->at += n;
    return n;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

} // namespace

// Uses nothing but its arguments, so the same time, identifier and boundary give the same message.
// Addresses are written as they come; WyslijMail has checked them before.
std::string ZlozWiadomoscMail(const WiadomoscMail& w, std::chrono::system_clock::time_point kiedy,
                              const std::string& identyfikator, const std::string& granica)
{
    std::string to;
    for (const std::string& a : w.Do)
        to += (to.empty() ? "" : ", ") + a;
    // The Message-ID takes the sender's domain: "jan@host" gives "host", and an address without
    // "@" gives "localhost".
    const auto at = w.Od.find('@');
    const std::string domain = at == std::string::npos ? std::string("localhost") : w.Od.substr(at + 1);
    std::string m;
    m += "From: " + OneLine(w.Od) + kCrLf;
    m += "To: " + OneLine(to) + kCrLf;
    m += "Subject: " + HeaderText(w.Temat) + kCrLf;
    m += "Date: " + DateHeader(kiedy) + kCrLf;
    m += "Message-ID: <" + identyfikator + "@" + OneLine(domain) + ">" + kCrLf;
    m += std::string("MIME-Version: 1.0") + kCrLf;
    // This block holds its own headers, the blank line and the body, so it can serve both as the
    // rest of a simple message and as the first part of a multipart one.
    const std::string text = std::string("Content-Type: text/plain; charset=\"iso-8859-2\"") + kCrLf +
                             "Content-Transfer-Encoding: base64" + kCrLf + kCrLf +
                             Base64Lines(Latin2(BodyLines(w.Tresc)));
    if (w.NazwaZalacznika.empty()) {
        m += text;
        return m;
    }
    const std::string name = HeaderText(w.NazwaZalacznika);
    m += "Content-Type: multipart/mixed; boundary=\"" + granica + "\"" + kCrLf + kCrLf;
    // The boundary must not occur inside a part. Both bodies are base64, which has no "_", so a
    // boundary like the one from WyslijMail can't appear in them.
    m += "--" + granica + kCrLf + text;
    m += "--" + granica + kCrLf;
    m += "Content-Type: application/octet-stream; name=\"" + name + "\"" + kCrLf;
    m += std::string("Content-Transfer-Encoding: base64") + kCrLf;
    m += "Content-Disposition: attachment; filename=\"" + name + "\"" + kCrLf + kCrLf;
    m += Base64Lines(w.Zalacznik);
    // The two hyphens after the boundary close the multipart; without them the message would look
    // cut off.
    m += "--" + granica + "--" + kCrLf;
    return m;
}

std::string AdresSerweraPoczty(const std::string& host, int port, const std::string& powitanie)
{
    const int p = port <= 0 ? 25 : port;
    char* path = curl_easy_escape(nullptr, powitanie.c_str(), static_cast<int>(powitanie.size()));
    const std::string greeting = path ? path : "";
    curl_free(path);
    return std::string(p == 465 ? "smtps://" : "smtp://") + host + ":" + std::to_string(p) + "/" + greeting;
}

std::vector<std::string> AdresyOdbiorcow(const std::string& gdzie)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    // The comparison includes the end, where substr still gives an empty piece that is dropped.
    // from then becomes size + 1 and the loop ends, so "a@x, ,b@y," gives two addresses.
    while (from <= gdzie.size()) {
        std::size_t comma = gdzie.find(',', from);
        if (comma == std::string::npos)
            comma = gdzie.size();
        const std::string a = Trim(gdzie.substr(from, comma - from));
        if (!a.empty())
            out.push_back(a);
        from = comma + 1;
    }
    return out;
}

TobjMailPowiadomien::TobjMailPowiadomien(std::function<std::string()> opisListy, std::function<SecretKey()> klucz,
                                         OpcjePoczty opcje, ProgramLog* log)
    : opisListy_(std::move(opisListy)), klucz_(std::move(klucz)), opcje_(std::move(opcje)), log_(log)
{
}

void TobjMailPowiadomien::UstawieniaMail(const std::string& host, const std::string& adres,
                                         const std::string& hasloZapisane, int port)
{
    host_ = Trim(host);
    adres_ = Trim(adres);
    // Kept in stored form; WyslijMail turns it back for each message.
    haslo_ = hasloZapisane;
    port_ = port;
}

void TobjMailPowiadomien::WyslijMail(const std::string& gdzie, const std::string& komunikat,
                                     const std::string& zalacznik)
{
    WiadomoscMail w;
    w.Od = adres_;
    w.Do = AdresyOdbiorcow(gdzie);
    // All addresses are checked before the attachment is read, the password revealed or a
    // connection opened, so one bad recipient stops the message for everybody.
    CheckAddress(w.Od);
    if (w.Do.empty())
        throw Error("Brak adresu e-mail");
    for (const std::string& a : w.Do)
        CheckAddress(a);
    w.Temat = opisListy_ ? opisListy_() : std::string();
    w.Tresc = komunikat;
    std::error_code ec;
    // The error_code form doesn't throw. A path that isn't a regular file leaves the attachment
    // name empty, and the message goes out as plain text.
    if (!zalacznik.empty() && std::filesystem::is_regular_file(zalacznik, ec)) {
        w.NazwaZalacznika = std::filesystem::path(zalacznik).filename().string();
        w.Zalacznik = ReadFileBytes(zalacznik, opcje_.MaxZalacznik);
    }
    const std::string message = ZlozWiadomoscMail(w, std::chrono::system_clock::now(), RandomHex(16),
                                                  "=_qel_" + RandomHex(12));

    std::string password;
    if (!haslo_.empty()) {
        const SecretKey key = IsProtectedSecret(haslo_) && klucz_ ? klucz_() : SecretKey();
        password = RevealSecret(haslo_, kKolumnaZmiennych, key);
    }
    // Declared after password, so it runs before that string is destroyed, on return as well as on
    // an exception.
    struct Wipe {
        std::string& s;
        ~Wipe() { WipeString(s); }
    } wipe{password};

    static std::once_flag once;
    // The global setup of libcurl must not run in several threads at once, so the first message
    // does it and others wait for it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // One connection per message, closed with the handle on every path.
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw Error("Nie można utworzyć połączenia z serwerem poczty");
    CURL* c = curl.get();
    const std::string url = AdresSerweraPoczty(host_, port_, adres_);
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    // Keeps libcurl from using signals for its timeouts, which would disturb other threads of the
    // program.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
#endif
    // The certificate must lead to a trusted CA and carry the host's name, and TLS 1.2 is the
    // lowest version accepted.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!opcje_.CaFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, opcje_.CaFile.c_str());
    // CURL_BLOB_COPY makes libcurl take its own copy, so ca may stay a local variable; the cast is
    // there only because the struct wants a pointer to non-const.
    curl_blob ca{const_cast<char*>(opcje_.CaPem.data()), opcje_.CaPem.size(), CURL_BLOB_COPY};
    if (!opcje_.CaPem.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &ca);
    // With a password nothing goes out unless the connection is encrypted;
    // without one STARTTLS is still used when the server offers it.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(password.empty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    if (!password.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, adres_.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
    }
    const std::string from = "<" + w.Od + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    std::unique_ptr<curl_slist, ListDeleter> rcpt;
    for (const std::string& a : w.Do) {
        // On failure the append returns null and leaves the old list untouched, so rcpt still
        // frees it when the exception leaves.
        curl_slist* next = curl_slist_append(rcpt.get(), ("<" + a + ">").c_str());
        if (!next)
            throw Error("Nie można przygotować listy odbiorców");
        // For a list that already exists the append returns the same head. Without the release,
        // reset would free the very list it has just taken over.
        rcpt.release();
        rcpt.reset(next);
    }
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    // libcurl keeps only pointers to the reader, the recipient list and the error buffer, so these
    // and message have to live until the transfer is over.
    Reader reader{&message};
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &Read);
    curl_easy_setopt(c, CURLOPT_READDATA, &reader);
    // For SMTP this option is what makes libcurl send a message, taken from the read callback.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, opcje_.ConnectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, opcje_.TimeoutMs);
    const CURLcode rc = curl_easy_perform(c);
    // Done before the result is looked at, so the handle gives up its password after success and
    // failure alike.
    curl_easy_setopt(c, CURLOPT_PASSWORD, nullptr);
    if (rc == CURLE_OK)
        return;
    // libcurl doesn't fill the buffer for every error; the general text for the code then stands
    // in.
    const std::string detail = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(rc));
    if (log_)
        log_->LogAppend("SMTP " + OneLine(url) + " : " + detail);
    // Reported when encryption was demanded, that is with a password, and the server didn't
    // provide it. It has its own message and is tested before the certificate errors.
    if (rc == CURLE_USE_SSL_FAILED)
        throw Error(kMailBezSzyfrowania);
    long verify = 0;
    // A failed check can also surface under another result code, so the stored verification result
    // is asked for as well; 0 there means no certificate error.
    if (rc == CURLE_PEER_FAILED_VERIFICATION ||
        (curl_easy_getinfo(c, CURLINFO_SSL_VERIFYRESULT, &verify) == CURLE_OK && verify != 0))
        throw Error("Certyfikat serwera poczty nie jest zaufany : " + detail);
    throw Error("Błąd wysyłki poczty : " + detail);
}

} // namespace qel
