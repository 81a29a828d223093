/*
 * Obtains an access token by posting a signed JWT assertion, then uses that token to post JSON
 * bodies to the service. Install loads the certificates and identity and builds the transport,
 * GenerujTokenJWT runs it and stores the token with its identifier, and COVPost sends both with
 * its request. GenerujTokenJWT must therefore succeed before COVPost can send anything. Both turn
 * standard exceptions into a false result with the text in lastError_, and leave the HTTP status
 * in responseCode_.
 */
#include "dCovid.h"

#include "P1Soap.h"
#include "P1Zrzuty.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "QelText.h"
#include "QelXmlText.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace qel::p1 {

namespace {

// A value that is blank after trimming counts as missing, so the default wins.
std::string Ustawienie(const TQelParamList& z, const char* klucz, const std::string& domyslna)
{
    const std::string v = Trim(z.ReadAsString("P1", klucz));
    return v.empty() ? domyslna : v;
}

// The form body: the pairs in order, each value percent-encoded.
std::string Formularz(const std::vector<std::pair<std::string, std::string>>& pary)
{
    std::string body;
    for (const auto& [nazwa, wartosc] : pary) {
        if (!body.empty())
            body += '&';
        // Names go out unencoded, so they must already be valid in a form. Pairs {a, 1} and {b, 2}
        // give a=1&b=2.
        body += nazwa + "=" + PercentEncode(wartosc);
    }
    return body;
}

} // namespace

UstawieniaCovid UstawieniaCovidZIni(const TQelParamList& z, const TQelParamList& ini)
{
    UstawieniaCovid u;
    u.Host = UstawieniaUslugP1ZIni(z).Host;
    // The default passed in is the field's own initial value, so a blank setting leaves it
    // unchanged.
    u.SciezkaTokenu = Ustawienie(z, "CovidToken", u.SciezkaTokenu);
    u.SciezkaUslugi = Ustawienie(z, "CovidUsluga", u.SciezkaUslugi);
    u.Odbiorca = Ustawienie(z, "CovidOdbiorcaTokenu", u.Odbiorca);
    u.Zakres = Ustawienie(z, "CovidZakres", u.Zakres);
    // The dump directory is read from ini, while the other settings come from z.
    u.KatalogZrzutow = KatalogZrzutowP1(ini);
    return u;
}

// The first seven claims are present even when their values are empty; the five in the loop are
// left out when empty. wygasa is used as given, so the caller works out the expiry.
std::vector<RoszczenieJWT> RoszczeniaCovid(const TozsamoscP1& t, const std::string& odbiorca, const std::string& jti,
                                           std::int64_t wygasa, const std::string& powodUzycia)
{
    std::vector<RoszczenieJWT> r{{"iss", t.IdPodmiotu}, {"sub", t.IdPodmiotu},     {"aud", odbiorca},
                                 {"jti", jti},          {"exp", wygasa},           {"user_id", t.IdUzytkownika},
                                 {"user_role", t.RolaBiznesowa}};
    for (const auto& [nazwa, wartosc] :
         {std::pair<const char*, const std::string*>{"purpose", &powodUzycia},
          {"nrKsiegiRejestrowej", &t.NrKsiegi},
          {"regonZakladu", &t.Regon14},
          {"kodJednostki", &t.KodJednostki},
          {"kodKomorki", &t.KodKomorki}})
        if (!wartosc->empty())
            r.push_back({nazwa, *wartosc});
    return r;
}

TdmCovid::Srodowisko TdmCovid::ZBazy(const P1Context& kontekst, const SecretKey& klucz, UstawieniaCovid ustawienia)
{
    Srodowisko s;
    s.Ustawienia = std::move(ustawienia);
    // Both callbacks capture by value, because they run later, when the arguments of this call may
    // be gone.
    s.Certyfikaty = [kontekst, klucz](CertyfikatyEdm& c) { CertyfikatyEdmDlaP1(kontekst, klucz, c); };
    s.Tozsamosc = [kontekst] {
        TozsamoscP1 t = TozsamoscDlaP1(kontekst);
        // The service takes no purpose unless the caller gives one.
        t.CelUzycia.clear();
        return t;
    };
    return s;
}

TdmCovid::TdmCovid(Srodowisko srodowisko) : s_(std::move(srodowisko))
{
    if (s_.Ustawienia.Host.empty())
        s_.Ustawienia.Host = kHostUslugP1;
}

TdmCovid::~TdmCovid()
{
    for (std::string* s : {&pemWss_, &hasloWss_, &accessToken_})
        WipeString(*s);
}

void TdmCovid::Install()
{
    // After one success the certificates and identity are not read again for this object. A failed
    // attempt leaves installed_ false, so the next call starts over.
    if (installed_)
        return;
    CertyfikatyEdm c;
    // Runs on both the error and the normal path, so the loaded passwords and PEM texts do not
    // linger in c.
    auto wyczysc = [&] {
        for (std::string* s : {&c.HasloWss, &c.HasloTls, &c.PemWss, &c.PemTlsCaly})
            WipeString(*s);
    };
    try {
        if (!s_.Certyfikaty)
            throw Error(kBrakCertyfikatuWss);
        s_.Certyfikaty(c);
        if (Trim(c.PemWss).empty() || c.HasloWss.empty())
            throw Error(kBrakCertyfikatuWss);
        if (Trim(c.PemTlsCaly).empty())
            throw Error(kBrakCertyfikatuTlsEdm);
        PemTlsCzesci pem = PodzielPemTlsNaCzesci(c.PemTlsCaly);
        auto cert = std::make_shared<HttpClientCertificate>();
        cert->CertPem = pem.certyfikat;
        cert->KeyPem = pem.klucz;
        // Without a separate TLS password, the WSS one is assumed to open the TLS key too.
        cert->KeyPassword = c.HasloTls.empty() ? c.HasloWss : c.HasloTls;
        TozsamoscP1 t = s_.Tozsamosc ? s_.Tozsamosc() : TozsamoscP1{};
        HttpOptions o = s_.Ustawienia.Http;
        // CA certificates from the PEM are added to those already configured; the newline keeps
        // two PEM blocks from running together.
        if (!pem.ca.empty())
            o.CaPem += (o.CaPem.empty() ? "" : "\n") + pem.ca;
        // The lambda shares ownership of cert, which keeps it alive for as long as the callback
        // exists.
        o.ClientCertificate = [cert]() -> HttpClientCertificatePtr { return cert; };
        transport_ = std::make_unique<CurlHttpTransport>(std::move(o));
        tozsamosc_ = std::move(t);
        pemWss_ = c.PemWss;
        hasloWss_ = c.HasloWss;
    } catch (...) {
        wyczysc();
        throw;
    }
    wyczysc();
    // Set last, so a setup that threw halfway is never taken as ready.
    installed_ = true;
}

void TdmCovid::Zrzut(const std::string& nazwa, const std::string& tresc) const
{
    ZapiszZrzutP1(s_.Ustawienia.KatalogZrzutow, nazwa, tresc);
}

// Needs a completed Install, since transport_ is created there.
HttpReply TdmCovid::Wyslij(const HttpRequest& r)
{
    return transport_->Send(r);
}

bool TdmCovid::GenerujTokenJWT()
{
    // The old token is dropped before anything can fail, so after a failed attempt COVPost refuses
    // to send instead of using a stale token.
    lastError_.clear();
    WipeString(accessToken_);
    accessToken_.clear();
    responseText_.clear();
    responseCode_ = 0;
    try {
        Install();
        std::string jti = s_.NowyGuid ? s_.NowyGuid() : NewGuidNoBraces();
        if (Trim(jti).empty())
            throw Error(kBladGuid);
        const std::time_t teraz = s_.Zegar ? s_.Zegar() : std::time(nullptr);
        const CertyfikatPtr cert = OdczytajCertyfikatDowolny(pemWss_, hasloWss_);
        // The assertion expires 60 seconds after the clock reading: at 1000 the exp claim is 1060.
        std::string asercja = PodpiszJWT(
            RoszczeniaCovid(tozsamosc_, s_.Ustawienia.Odbiorca, jti, static_cast<std::int64_t>(teraz) + 60, PowodUzycia),
            *cert);
        HttpRequest r;
        r.Method = "POST";
        r.Url = s_.Ustawienia.Host + s_.Ustawienia.SciezkaTokenu;
        r.Headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
        r.Body = Formularz({{"client_assertion_type", "urn:ietf:params:oauth:client-assertion-type:jwt-bearer"},
                            {"grant_type", "client_credentials"},
                            {"client_assertion", asercja},
                            {"scope", s_.Ustawienia.Zakres}});
        WipeString(asercja);
        HttpReply odp;
        try {
            odp = Wyslij(r);
        } catch (...) {
            WipeString(r.Body);
            throw;
        }
        WipeString(r.Body);
        responseCode_ = odp.Status;
        std::string token;
        // Only status 200 is searched for a token. Malformed JSON or a missing or non-string
        // accessToken leaves token empty and ends in the common error below.
        if (odp.Status == 200) {
            try {
                const auto j = nlohmann::json::parse(odp.Body);
                if (j.is_object() && j.contains("accessToken") && j["accessToken"].is_string())
                    token = j["accessToken"].get<std::string>();
            } catch (const std::exception&) {
            }
        }
        // The answer holds the token: it is neither kept nor dumped.
        WipeString(odp.Body);
        if (token.empty()) {
            const std::string blad = kBladTokenuCovid + std::to_string(odp.Status);
            // A 200 or 302 without a token still throws, but writes no dump.
            if (odp.Status < 0 || odp.Status >= 400)
                Zrzut("TokenCOV_Error.txt", std::to_string(odp.Status) + " : \r\n" + blad);
            throw Error(blad);
        }
        accessToken_ = std::move(token);
        // The jti of the assertion is kept with its token, because COVPost sends it in the
        // kNaglowekKontekstu header.
        uuid_ = std::move(jti);
        return true;
    } catch (const std::exception& e) {
        lastError_ = e.what();
        return false;
    }
}

bool TdmCovid::COVPost(const std::string& metoda, const std::string& body)
{
    lastError_.clear();
    responseText_.clear();
    responseCode_ = 0;
    const std::string nazwa = "COVPost_" + XmlElementName(metoda);
    try {
        // No token is fetched here. The 0 in the message shows that no request was sent.
        if (!installed_ || accessToken_.empty())
            throw Error(kBladTokenuCovid + std::to_string(0));
        HttpRequest r;
        r.Method = "POST";
        // metoda is joined directly to the path, so any slash between them must come from one of
        // the two.
        r.Url = s_.Ustawienia.Host + s_.Ustawienia.SciezkaUslugi + metoda;
        r.Headers = {{"Content-Type", "application/json"}, {kNaglowekKontekstu, uuid_}};
        r.Body = body;
        // The request is dumped before sending, so its files are written even if Wyslij throws.
        Zrzut(nazwa + "_url.txt", r.Url);
        Zrzut(nazwa + "_Body.txt", body);
        std::string naglowki;
        for (const auto& [n, v] : r.Headers)
            naglowki += n + ": " + v + "\r\n";
        // The bearer token is never written: the header file names it only.
        naglowki += "Authorization: (pominięto)\r\n";
        Zrzut(nazwa + "_Header.txt", naglowki);
        // Added only after the header dump, and as the last entry, because the wiping below
        // reaches it through back().
        r.Headers.push_back({"Authorization", "Bearer " + accessToken_});
        HttpReply odp;
        try {
            odp = Wyslij(r);
        } catch (...) {
            WipeString(r.Headers.back().second);
            throw;
        }
        WipeString(r.Headers.back().second);
        responseCode_ = odp.Status;
        responseText_ = odp.Body;
        // Statuses 0 to 399 count as success, so a 302 returns true. On an error responseText_
        // still holds the untrimmed body.
        if (odp.Status < 0 || odp.Status >= 400) {
            lastError_ = Trim(odp.Body).empty() ? kBladUslugiEwp + std::to_string(odp.Status) : Trim(odp.Body);
            Zrzut(nazwa + "_Error.txt", std::to_string(odp.Status) + " : \r\n" + lastError_);
            return false;
        }
        Zrzut(nazwa + "_Response.txt", std::to_string(odp.Status) + " : \r\n" + odp.Body);
        return true;
    } catch (const std::exception& e) {
        lastError_ = e.what();
        // Covers an exception with an empty message; responseCode_ is still 0 if Wyslij threw.
        if (lastError_.empty())
            lastError_ = kBladUslugiEwp + std::to_string(responseCode_);
        return false;
    }
}

} // namespace qel::p1
