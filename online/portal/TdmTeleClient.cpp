#include "TdmTeleClient.h"

#include "QelDates.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelProgramLog.h"
#include "QelText.h"
#include "dDataBase.h"
#include "dZmienneSystemu.h"

#include <openssl/crypto.h>

#include <charconv>
#include <ctime>

namespace qel {

namespace {

constexpr const char* kSekcja = "Telemedycyna";

void Wipe(std::string& s)
{
    if (!s.empty())
        OPENSSL_cleanse(s.data(), s.size());
    s.clear();
}

} // namespace

std::int64_t TeleLiczba(const std::string& text)
{
    std::int64_t v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    const auto [p, ec] = std::from_chars(b, e, v);
    return ec == std::errc() && p == e && !text.empty() ? v : 0;
}

TDateTime TeleChwilaNaDate(std::chrono::system_clock::time_point t)
{
    using namespace std::chrono;
    const std::time_t s = system_clock::to_time_t(time_point_cast<seconds>(t));
    std::tm local{};
    localtime_r(&s, &local);
    long long ms = duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000;
    if (ms < 0)
        ms += 1000;
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms));
}

std::string UstawieniaTele::AdresRest() const { return "https://" + Host + ":" + std::to_string(Port); }

std::string UstawieniaTele::BazaPrzesylek() const
{
    std::string base = AdresPrzesylek.empty() ? AdresRest() + "/datasnap/rest/TServerMethods" : AdresPrzesylek;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

UstawieniaTele UstawieniaTele::Czytaj(const TQelParamList* zmienne)
{
    UstawieniaTele u;
    if (!zmienne)
        return u;
    u.Host = Trim(zmienne->ReadAsString(kSekcja, "SerwerTele"));
    u.Port = zmienne->ReadAsInteger(kSekcja, "PortTele", u.Port);
    u.AdresPrzesylek = Trim(zmienne->ReadAsString(kSekcja, "AdresPrzesylekTele"));
    const std::string partner = Trim(zmienne->ReadAsString(kSekcja, "PartnerMP"));
    if (!partner.empty())
        u.Partner = partner;
    const std::string producent = Trim(zmienne->ReadAsString(kSekcja, "ProducentTele"));
    if (!producent.empty())
        u.Producent = producent;
    return u;
}

LogowaniePortalu::~LogowaniePortalu()
{
    Wipe(Haslo);
}

LogowaniePortalu CzytajLogowaniePortalu(const TQelParamList& zmienne, const std::function<SecretKey()>& klucz)
{
    LogowaniePortalu l;
    l.Login = zmienne.ReadAsString(kSekcja, "Login");
    const std::string stored = zmienne.ReadAsString(kSekcja, "Haslo");
    if (!stored.empty()) {
        const SecretKey key = IsProtectedSecret(stored) && klucz ? klucz() : SecretKey();
        l.Haslo = RevealSecret(stored, kKolumnaZmiennych, key);
    }
    return l;
}

std::string SymbolOsobyUzytkownika(std::int64_t userKey)
{
    std::unique_ptr<TQelQuery> q = NewQuery();
    const TQelQueryField* f = QuickExecSQL(*q, "SELECT SYMBOL FROM OSOBY WHERE KLUCZ = ?", "SYMBOL", {Variant(userKey)});
    return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
}

TdmTeleClient::TdmTeleClient(UstawieniaTele ustawienia, Srodowisko srodowisko)
    : ustawienia_(std::move(ustawienia)), srodowisko_(std::move(srodowisko))
{
    HttpOptions options = srodowisko_.Tls;
    options.ConnectTimeoutMs = 5000;
    options.TimeoutMs = 5000;
    connection_ = std::make_unique<TDSRestConnection>(ustawienia_.AdresRest(), std::move(options));
}

TdmTeleClient::~TdmTeleClient()
{
    try {
        WylogujFirme();
    } catch (...) {
    }
    proxy_.reset();
}

TServerMethodsClient& TdmTeleClient::ServerMethodsClient()
{
    if (!proxy_)
        proxy_ = std::make_unique<TServerMethodsClient>(*connection_, InstanceOwner);
    return *proxy_;
}

std::chrono::system_clock::time_point TdmTeleClient::Teraz() const
{
    return srodowisko_.Zegar ? srodowisko_.Zegar() : std::chrono::system_clock::now();
}

void TdmTeleClient::Zapisz(const std::string& text) const
{
    if (srodowisko_.Log)
        srodowisko_.Log->LogAppend(text);
}

TDateTime TdmTeleClient::WygasaKiedy() const
{
    return wygasaUstawione_ ? TeleChwilaNaDate(wygasa_) : 0;
}

bool TdmTeleClient::MinalCzasSesji() const
{
    return zalogowany_ && Teraz() > wygasa_ - std::chrono::seconds(5);
}

bool TdmTeleClient::Zalogowany()
{
    if (MinalCzasSesji())
        zalogowany_ = false;
    return zalogowany_;
}

std::string TdmTeleClient::OpisPolaczenia()
{
    if (!Zalogowany())
        return kTeleNieZalogowany;
    const long long n = std::chrono::duration_cast<std::chrono::seconds>(wygasa_ - Teraz()).count() - 5;
    std::string text = kTeleWygasnieZa;
    if (n / 60 > 0)
        text += std::to_string(n / 60) + "' ";
    return text + std::to_string(n % 60) + "''";
}

void TdmTeleClient::CzasOczekiwania(long ACzas)
{
    connection_->SetTimeouts(ACzas, ACzas);
}

void TdmTeleClient::DodajSesje(TeleJson& request)
{
    if (!Zalogowany())
        throw Error(kTeleZaloguj);
    if (Sesja.empty() || KluczSesji.empty())
        throw Error(kTeleBrakSesji);
    request["sesja"] = Sesja;
    request["kluczsesji"] = KluczSesji;
}

bool TdmTeleClient::SprawdzOdpowiedz(const TeleJson& reply)
{
    ostatniBlad_.clear();
    ostatniWynik_.clear();
    const auto it = reply.find("poprawnosc");
    if (it == reply.end())
        throw Error("Odpowiedź serwera nie zawiera pola \"poprawnosc\"");
    if (!it->is_string())
        throw Error("Pole \"poprawnosc\" odpowiedzi serwera nie jest tekstem");
    auto text = [&](const char* name, const char* def) {
        const auto m = reply.find(name);
        return m != reply.end() && m->is_string() ? m->get<std::string>() : std::string(def);
    };
    if (it->get<std::string>() != "T") {
        ostatniBlad_ = text("opis_bledu", kTeleNierozpoznany);
        return false;
    }
    const auto w = reply.find("wygasa_za_sekund");
    if (w == reply.end())
        throw Error("Odpowiedź serwera nie zawiera pola \"wygasa_za_sekund\"");
    if (!w->is_string())
        throw Error("Pole \"wygasa_za_sekund\" odpowiedzi serwera nie jest tekstem");
    ostatniWynik_ = text("opis_dzialania", kTelePoprawne);
    wygasaZa_ = static_cast<int>(TeleLiczba(w->get<std::string>()));
    wygasa_ = Teraz() + std::chrono::seconds(wygasaZa_);
    wygasaUstawione_ = true;
    return true;
}

std::string TdmTeleClient::Bezpieczny(const std::string& message, const std::string& envelope) const
{
    if (envelope.empty())
        return message;
    std::string m = message;
    for (const std::string& s : {envelope, PercentEncode(envelope)}) {
        for (std::size_t at = m.find(s); at != std::string::npos; at = m.find(s))
            m.replace(at, s.size(), "...");
    }
    return m;
}

TeleJson TdmTeleClient::Wywolaj(const std::string& function, const TeleJson& request)
{
    const std::string aData = EncodeBase64Utf8(request.dump());
    std::string result;
    bladPolaczenia_ = false;
    try {
        result = ServerMethodsClient().Call(function, aData);
    } catch (const std::exception& e) {
        bladPolaczenia_ = true;
        const std::string m = Bezpieczny(e.what(), aData);
        throw Error(m.rfind(function + " : ", 0) == 0 ? m : function + " : " + m);
    }
    std::string text;
    try {
        text = DecodeBase64Utf8(result);
    } catch (const std::exception&) {
        throw Error(function + " : odpowiedź serwera nie jest tekstem Base64");
    }
    if (!JsonNestingWithin(text, kTeleMaxJsonDepth))
        throw Error(function + " : odpowiedź serwera zagnieżdżona zbyt głęboko");
    TeleJson reply = TeleJson::parse(text, nullptr, false);
    if (!reply.is_object())
        throw Error(function + " : odpowiedź serwera nie jest obiektem JSON");
    return reply;
}

bool TdmTeleClient::Operacja(const std::string& function, const std::function<void(TeleJson&)>& members,
                             const std::function<void(const TeleJson&)>& reply, bool sesja)
{
    ostatniBlad_.clear();
    ostatniWynik_.clear();
    if (sesja && !Zalogowany())
        return false;
    TeleJson r;
    try {
        TeleJson request = TeleJson::object();
        if (sesja)
            DodajSesje(request);
        if (members)
            members(request);
        r = Wywolaj(function, request);
        if (!SprawdzOdpowiedz(r))
            return false;
    } catch (const std::exception& e) {
        ostatniBlad_ = e.what();
        Zapisz("TServerMethods." + function + " : " + ostatniBlad_);
        return false;
    }
    if (reply) {
        try {
            reply(r);
        } catch (const std::exception& e) {
            ostatniBlad_ = e.what();
        }
    }
    return true;
}

bool TdmTeleClient::Logowanie(const std::string& function, const std::string& ALogin, const std::string& AHaslo,
                              bool osoba)
{
    zalogowany_ = false;
    Sesja.clear();
    return Operacja(
        function,
        [&](TeleJson& q) {
            q["login"] = ALogin;
            q["haslo"] = AHaslo;
            q["partnermp"] = ustawienia_.Partner;
            if (osoba)
                q["symbol"] = srodowisko_.SymbolOsoby ? srodowisko_.SymbolOsoby() : std::string();
        },
        [&](const TeleJson& r) {
            zalogowany_ = true;
            auto text = [&](const char* name) {
                const auto m = r.find(name);
                if (m == r.end() || !m->is_string())
                    throw Error(std::string("Odpowiedź serwera nie zawiera tekstu \"") + name + "\"");
                return m->get<std::string>();
            };
            Sesja = text("sesja");
            KluczSesji = text("kluczsesji");
            const auto z = r.find("ost_zm_hasla");
            ostZmHasla_ = z != r.end() && z->is_string() ? IsoToDateTime(z->get<std::string>(), 0) : 0;
            const auto d = r.find("domyslne_haslo");
            domyslneHaslo_ = d != r.end() && d->is_string() && d->get<std::string>() == "T";
        },
        false);
}

bool TdmTeleClient::LogowanieFirmy(const std::string& ALogin, const std::string& AHaslo)
{
    return Logowanie("LoginFirma", ALogin, AHaslo, false);
}

bool TdmTeleClient::Logowanieosoby(const std::string& ALogin, const std::string& AHaslo)
{
    return Logowanie("LoginOsoba", ALogin, AHaslo, true);
}

bool TdmTeleClient::Wylogowanie(const std::string& function)
{
    ostatniBlad_.clear();
    ostatniWynik_.clear();
    if (!Zalogowany())
        return false;
    bool ok = false;
    try {
        TeleJson request = TeleJson::object();
        DodajSesje(request);
        ok = SprawdzOdpowiedz(Wywolaj(function, request));
    } catch (const std::exception& e) {
        ostatniBlad_ = e.what();
        Zapisz("TServerMethods." + function + " : " + ostatniBlad_);
        return false;
    }
    zalogowany_ = false;
    Sesja.clear();
    return ok;
}

bool TdmTeleClient::WylogujFirme() { return Wylogowanie("LogoutFirma"); }
bool TdmTeleClient::WylogujOsobe() { return Wylogowanie("LogoutOsoba"); }

namespace {

HttpReply Post(const std::string& url, const std::string& body, HttpOptions options)
{
    // A client of its own for the post, without cookies or authentication.
    CurlHttpTransport transport(std::move(options));
    HttpRequest request;
    request.Method = "POST";
    request.Url = url;
    request.Headers = {{"Content-Type", "application/json"}};
    request.Body = body;
    return transport.Send(request);
}

} // namespace

std::int64_t TdmTeleClient::WyslijPrzesylke(const std::string& APrzesylka)
{
    responseText_.clear();
    responseCode_ = 0;
    TeleJson body = TeleJson::object();
    body["kluczsesji"] = KluczSesji;
    body["przesylka"] = APrzesylka;
    const HttpReply reply = Post(ustawienia_.BazaPrzesylek() + "/Przesylka", body.dump(), connection_->Options());
    responseText_ = reply.Body;
    responseCode_ = reply.Status;
    if (!reply.Ok() || !JsonNestingWithin(reply.Body, kTeleMaxJsonDepth))
        return 0;
    const TeleJson r = TeleJson::parse(reply.Body, nullptr, false);
    if (!r.is_object())
        return 0;
    const auto k = r.find("kluczprzesylki");
    return k != r.end() && k->is_string() ? TeleLiczba(k->get<std::string>()) : 0;
}

std::int64_t TdmTeleClient::FirmaTarvel(std::int64_t AKlucz, const std::string& ANip)
{
    responseText_.clear();
    responseCode_ = 0;
    TeleJson firma = TeleJson::object();
    firma["tarvel"] = std::to_string(AKlucz);
    firma["nip"] = ANip;
    TeleJson body = TeleJson::object();
    body["dane_firmy"] = firma;
    const HttpReply reply =
        Post(ustawienia_.BazaPrzesylek() + "/FirmaTarvel", EncodeBase64Utf8(body.dump()), connection_->Options());
    responseCode_ = reply.Status;
    if (!reply.Ok()) {
        responseText_ = reply.Body;
        ostatniBlad_ = std::to_string(reply.Status) + " : " + reply.Body;
        return 0;
    }
    std::int64_t id = 0;
    try {
        responseText_ = DecodeBase64Utf8(reply.Body);
        if (JsonNestingWithin(responseText_, kTeleMaxJsonDepth)) {
            const TeleJson r = TeleJson::parse(responseText_, nullptr, false);
            if (r.is_object()) {
                const auto t = r.find("telefirma");
                if (t != r.end() && t->is_string())
                    id = TeleLiczba(t->get<std::string>());
            }
        }
    } catch (const Error&) {
        responseText_ = reply.Body;
    }
    if (id == 0)
        ostatniBlad_ = kTeleNierozpoznany;
    return id;
}

} // namespace qel
