/*
 * Keeps the telephone state of one extension: login, the current call and the readiness to dial.
 * With the provider "Slican", commands go out through Wyslij and the answers come back later in
 * Odebrano, which changes the state according to the last command sent. With the other providers
 * the login is a row written by ZapiszKomende. In both cases call events are fetched by Odpytaj,
 * which needs a completed login and opens or closes the call shown by the accessors. The reading
 * methods share one query set, so each of them finishes with it before the next one starts.
 */
#include "dCentralaTel.h"

#include "QelContact.h"
#include "QelDates.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelPasswordHash.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dSystem.h"

#include <atomic>
#include <cmath>
#include <cstdio>

namespace qel {

namespace {

constexpr const char* kSekcja = "CallCenter";
constexpr const char* kColumnZmiennych = "SYSTEMU_DANE.ZMIENNE";
// A TDateTime counts in days and a day has 1440 minutes, so this is 5/1440 of a day.
constexpr TDateTime kPiecMinut = 5.0 / 1440.0;
// What of a refused dial answer goes into the message.
constexpr std::size_t kTrescWKomunikacie = 300;

// A plain-http dial address is noted once per program run.
std::atomic<bool> gOstrzezenieHttp{false};

bool ZaczynaSie(const std::string& tekst, const std::string& poczatek)
{
    // A text shorter than the prefix compares unequal, so no length check is needed.
    return tekst.compare(0, poczatek.size(), poczatek) == 0;
}

bool AdresHttp(const std::string& url)
{
    std::string l;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char may hold.
    for (char c : url.substr(0, 7))
        l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l == "http://";
}

void Linie(const std::string& tekst, std::vector<std::string>& out)
{
    for (const std::string& l : SplitString(tekst, "\n")) {
        const std::string t = Trim(l);
        if (!t.empty())
            out.push_back(t);
    }
}

} // namespace

UstawieniaCentrali CzytajUstawieniaCentrali(const TQelParamList& zmienne, const TQelParamList& ini)
{
    UstawieniaCentrali u;
    u.Dostawca = Trim(zmienne.ReadAsString(kSekcja, "CC_Dostawca"));
    u.Url = Trim(zmienne.ReadAsString(kSekcja, "CC_Url"));
    u.HasloZapisane = Trim(zmienne.ReadAsString(kSekcja, "CC_haslo"));
    u.BALogin = Trim(zmienne.ReadAsString(kSekcja, "CC_BALogin"));
    u.BAHasloZapisane = Trim(zmienne.ReadAsString(kSekcja, "CC_BAhaslo"));
    Linie(zmienne.ReadAsMemo(kSekcja, "CC_Telefony"), u.Telefony);
    u.Grupa = Trim(ini.ReadAsString("PROGRAM", "CC_GRUPA"));
    u.NrWewnetrzny = Trim(ini.ReadAsString("PROGRAM", "CC_NR_WEWNETRZNY"));
    return u;
}

std::string NumerWewnetrznyCentrali(const std::string& numer)
{
    // The extension "12" becomes "12__". The exchange's events are compared with this form too,
    // not with the bare number.
    return PadRightTo(Trim(numer), 4, '_');
}

AdresCentrali PodzielAdresCentrali(const std::string& url)
{
    AdresCentrali a;
    const std::string u = Trim(url);
    const auto p = u.rfind(':');
    if (p == std::string::npos) {
        a.Host = u;
        return a;
    }
    a.Host = u.substr(0, p);
    const std::string port = Trim(u.substr(p + 1));
    // The checks come before stoi, which throws on text without digits and on a number too large
    // for int; five digits always fit.
    if (!port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos)
        a.Port = std::stoi(port);
    return a;
}

std::string DlugoscRozmowy(std::int64_t sekundy)
{
    // A negative length is shown as "0:00"; 125 seconds give "2:05".
    if (sekundy < 0)
        sekundy = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(sekundy / 60),
                  static_cast<long long>(sekundy % 60));
    return buf;
}

double MinutyRozmowy(std::int64_t sekundy)
{
    // Whole hundredths of a minute: 100 * s / 60, halves away from zero.
    const long long s = sekundy;
    // Integer arithmetic avoids binary rounding errors: 100 seconds give (20000 + 60) / 120 = 167,
    // so 1.67. The added 60 is half the divisor and takes the sign of the length, because integer
    // division cuts toward zero; -100 gives -1.67.
    const long long setne = (s * 100 * 2 + (s >= 0 ? 60 : -60)) / 120;
    return static_cast<double>(setne) / 100.0;
}

TdmCentralaTel::TdmCentralaTel(TdmSystem& system, UstawieniaCentrali ustawienia, SrodowiskoCentrali srodowisko)
    : system_(system), ustawienia_(std::move(ustawienia)), srodowisko_(std::move(srodowisko)),
      work_(system_, query_)
{
    // When a constructor throws, the destructor of the object does not run, so the providers
    // already made must be given back here.
    try {
        for (TQelSqlProvider*& p : providers_)
            p = system_.NewProvider();
    } catch (...) {
        for (TQelSqlProvider*& p : providers_)
            system_.FreeProvider(p);
        throw;
    }
    Przygotuj(Kontakty, "Kontakty", "KONTAKTY", providers_[0]);
    Przygotuj(TelefonPacjenci, "TelefonPacjenci", "", providers_[1]);
    // This set serves all the ad hoc reading and deleting; work_ was also built on it.
    Przygotuj(query_, "CentralaZapytanie", "", providers_[2]);
    Przygotuj(komendy_, "KomendyDoCentrali", "KOM_DO_CENTRALI", providers_[3]);
    Kontakty.SaveUserDataOnChanges = true;
    komendy_.SaveUserDataOnChanges = true;
    PolaKontaktow();
    TelefonPacjenci.AddField("NazwImie", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    TelefonPacjenci.AddField("Adres", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    TelefonPacjenci.OnCalcFields = [](TQelFields& f) {
        f.FieldByName("NazwImie").SetAsString(Trim(f.TextOf("NAZWISKO") + " " + f.TextOf("IMIE")));
        std::string adres;
        auto dodaj = [&adres](const std::string& czesc) {
            // Joins the parts with single spaces; an empty part adds neither text nor a space.
            if (!czesc.empty())
                adres += (adres.empty() ? "" : " ") + czesc;
        };
        std::string kod = Trim(f.TextOf("ADRKODPOCZTOWY"));
        // Five bare digits get their dash, "12345" becoming "12-345"; any other form stays as
        // stored. A lone "-" is a code without digits and is left out of the address.
        if (kod.size() == 5 && kod.find_first_not_of("0123456789") == std::string::npos)
            kod = kod.substr(0, 2) + "-" + kod.substr(2);
        if (kod == "-")
            kod.clear();
        dodaj(kod);
        dodaj(Trim(f.TextOf("ADRMIEJSCOWOSC")));
        dodaj(Trim(f.TextOf("ADRULICA")));
        dodaj(Trim(f.TextOf("ADRDOM")));
        const std::string lokal = Trim(f.TextOf("ADRLOKAL"));
        if (!lokal.empty())
            dodaj("m. " + lokal);
        f.FieldByName("Adres").SetAsString(adres);
    };

    // Working copies that the setters may change; ustawienia_ keeps the workstation's own
    // extension for NrWewnetrznyStacji.
    FGrupa = ustawienia_.Grupa;
    FNr_wewn = ustawienia_.NrWewnetrzny;
    // With "Slican" the readiness comes only from an aDRDY event, so it starts false. The other
    // providers report no such event and start ready.
    FGotowoscDzwonienia = ustawienia_.Dostawca != "Slican";
    if (ustawienia_.Dostawca == "Slican") {
        adres_ = PodzielAdresCentrali(ustawienia_.Url);
        // A missing port does not stop the creation: the message is kept for BladUstawien, and
        // Loguj throws it when a login is tried.
        if (adres_.Port == 0)
            bladUstawien_ = kCCBrakPortu;
    }
    // A password stored in clear before still works; the administrator
    // stores it again, protected.
    for (const auto& [nazwa, zapisane] : {std::pair<const char*, const std::string*>{"CC_Haslo", &ustawienia_.HasloZapisane},
                                          {"CC_BAHaslo", &ustawienia_.BAHasloZapisane}})
        if (SecretNeedsProtection(*zapisane))
            Loguj(std::string("Call center: ustawienie ") + nazwa +
                  " jest zapisane jawnie; administrator powinien zapisać je ponownie w parametrach systemu");
}

TdmCentralaTel::~TdmCentralaTel()
{
    // The logout writes a command row and may use the line, so it must come before the data sets
    // are released. No exception may leave a destructor.
    try {
        Wyloguj();
    } catch (...) {
        // Going away: an exchange or database that cannot be told is left.
    }
    // The callbacks hold this object, and linia_ is destroyed after the members declared below it,
    // such as FBlad. A late callback would write to strings that no longer exist.
    if (linia_) {
        linia_->OnLinia = nullptr;
        linia_->OnRozlaczenie = nullptr;
    }
    ReleaseModule(system_, {&Kontakty, &TelefonPacjenci, &query_, &komendy_}, providers_);
}

void TdmCentralaTel::Przygotuj(TQelClientDataSet& ds, const char* nazwa, const char* tabela, TQelSqlProvider* provider)
{
    ds.Name = nazwa;
    ds.SetProvider(provider);
    ds.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    // A set given an empty table name gets no table to update.
    if (*tabela) {
        ds.TableName = tabela;
        ds.UpdateTableName = tabela;
    }
}

void TdmCentralaTel::Loguj(const std::string& tekst) const
{
    if (srodowisko_.Log)
        srodowisko_.Log(tekst);
}

std::string TdmCentralaTel::Ujawnij(const std::string& zapisane) const
{
    if (zapisane.empty())
        return {};
    // The key is asked for only when the stored value is protected; a value in clear goes on with
    // an empty key.
    const SecretKey key = IsProtectedSecret(zapisane) && srodowisko_.Klucz ? srodowisko_.Klucz() : SecretKey();
    return RevealSecret(zapisane, kColumnZmiennych, key);
}

std::string TdmCentralaTel::Haslo() const { return Ujawnij(ustawienia_.HasloZapisane); }

TDateTime TdmCentralaTel::CzasSerwera()
{
    return work_.Value("SELECT CZAS FROM CZAS_SERWERA").AsDateTime();
}

// --- commands to the call-centre service ---------------------------------------

void TdmCentralaTel::ZapiszKomende(const std::string& AKomenda, const std::string& ATelefon)
{
    // Drawn before anything is appended, so a failure here leaves no half-filled row in komendy_.
    const std::int64_t klucz = work_.NewKey("GET_UNIQUE_KEY_GEN", "Nie można nadać klucza komendzie centrali");
    // The set is opened once, to append to, and stays open for later commands.
    if (!komendy_.Active()) {
        komendy_.CommandText = "SELECT * FROM KOM_DO_CENTRALI WHERE KLUCZ = -1";
        komendy_.Params = {};
        komendy_.Open();
    }
    komendy_.Append();
    komendy_.FieldByName("KLUCZ").SetAsInteger(klucz);
    komendy_.FieldByName("CZAS").SetAsDateTime(srodowisko_.CzasStacji ? srodowisko_.CzasStacji() : Now());
    komendy_.FieldByName("TELEFON_WEWNETRZNY").SetAsString(FNr_wewn);
    komendy_.FieldByName("KTO").SetAsInteger(srodowisko_.Uzytkownik ? srodowisko_.Uzytkownik() : 0);
    komendy_.FieldByName("KOMENDA").SetAsString(AKomenda);
    // The telephone and the group are set only when known; otherwise their columns stay as Append
    // left them.
    if (!ATelefon.empty())
        komendy_.FieldByName("TELEFON").SetAsString(ATelefon);
    if (!FGrupa.empty())
        komendy_.FieldByName("GRUPA").SetAsString(FGrupa);
    try {
        work_.SaveRow(komendy_);
    } catch (...) {
        // The rejected row is dropped, or it would still be pending in the set when the next
        // command appends its own. The caller still gets the exception.
        komendy_.Cancel();
        throw;
    }
}

// --- the telnet line ----------------------------------------------------------------

void TdmCentralaTel::Wyslij(const std::string& komenda, const std::string& argumenty, const std::string& doLogu)
{
    if (!linia_ || !linia_->Polaczona())
        throw Error(kCCBrakSerwera);
    const std::string linia = Trim("a" + komenda + " " + argumenty);
    // The answers aOK and aERROR do not name their command, so it is remembered here, before the
    // line goes out. One command is remembered at a time: a second one sent before the answer
    // takes the place of the first. The error of an earlier command is cleared with it.
    FOstatniaKomenda = komenda;
    FBlad.clear();
    // The extension's password and the dialled number stay out of the log.
    Loguj("Centrala <- " + Trim("a" + komenda + " " + doLogu));
    linia_->Wyslij(linia);
}

void TdmCentralaTel::Odebrano(const std::string& linia)
{
    const std::vector<std::string> slowa = SplitString(Trim(linia), " ");
    const std::string pierwsze = slowa.empty() ? std::string() : slowa[0];
    Loguj("Centrala -> " + pierwsze);
    // Events carry the extension in its padded form, so "aDRDY 12__" concerns the extension "12".
    const std::string ext = NumerWewnetrznyCentrali(FNr_wewn);
    if (pierwsze == "aOK") {
        // Only here does a "Slican" login become effective. An accepted dial takes the readiness
        // away until the next aDRDY.
        if (FOstatniaKomenda == "LOGI") {
            FZalogowany = true;
            try {
                // The exchange has already accepted the login, so a command row that cannot be
                // written is logged and does not undo it.
                ZapiszKomende("grp_login", "");
            } catch (const std::exception& e) {
                Loguj(std::string("Centrala: ") + e.what());
            }
        } else if (FOstatniaKomenda == "DIAL")
            FGotowoscDzwonienia = false;
        // The command is answered; a further aOK must not be taken for a second login or dial.
        FOstatniaKomenda.clear();
    } else if (ZaczynaSie(pierwsze, "aERROR") || ZaczynaSie(pierwsze, "aNA")) {
        // A refused login shows the whole answer, a refused dial only its first word. FZalogowany
        // and the readiness stay as they were.
        if (FOstatniaKomenda == "LOGI")
            FBlad = "Błąd połaczenia z centralą : " + Trim(linia);
        else if (FOstatniaKomenda == "DIAL")
            FBlad = "Błąd wybierania numeru zewnętrznego : " + pierwsze;
        FOstatniaKomenda.clear();
    } else if (pierwsze == "aDRDY") {
        if (slowa.size() > 1 && slowa[1] == ext)
            FGotowoscDzwonienia = true;
    } else if (pierwsze == "aSTAT") {
        // A state other than "H" for this extension ends the readiness; "H" leaves it alone. It is
        // never given back here, only by aDRDY.
        if (FGotowoscDzwonienia && slowa.size() > 2 && slowa[1] == ext && slowa[2] != "H")
            FGotowoscDzwonienia = false;
    }
}

void TdmCentralaTel::Rozlaczono()
{
    Loguj("Centrala: połączenie zakończone przez centralę");
    // The panel gets an error only if the loss matters: someone was logged in or a command was
    // still waiting. Otherwise the log entry is enough.
    if (FZalogowany || !FOstatniaKomenda.empty())
        FBlad = kCCBrakSerwera;
    // With the login cleared, Loguj can be called again and will connect anew over the same line
    // object.
    FZalogowany = false;
    FGotowoscDzwonienia = false;
    FOstatniaKomenda.clear();
}

// --- login, logout, dialing ------------------------------------------------------------

void TdmCentralaTel::Loguj()
{
    if (FZalogowany)
        return;
    // All three settings are required whatever the provider, even where the login itself is only a
    // command row.
    if (ustawienia_.Dostawca.empty() || ustawienia_.Url.empty() || ustawienia_.HasloZapisane.empty())
        throw Error(kCCBrakOpisu);
    if (Trim(FNr_wewn).empty())
        throw Error(kCCBrakWewnetrznego);
    if (ustawienia_.Dostawca != "Slican") {
        // Written first: if the row cannot be saved, the exception leaves the extension logged
        // out.
        ZapiszKomende("grp_login", "");
        FZalogowany = true;
        return;
    }
    if (adres_.Port == 0)
        throw Error(kCCBrakPortu);
    const std::string ext = NumerWewnetrznyCentrali(FNr_wewn);
    // The line is made at the first login and reused afterwards, with its callbacks set once.
    if (!linia_ && srodowisko_.NowaLinia) {
        linia_ = srodowisko_.NowaLinia();
        if (linia_) {
            linia_->OnLinia = [this](const std::string& l) { Odebrano(l); };
            linia_->OnRozlaczenie = [this] { Rozlaczono(); };
        }
    }
    if (!linia_)
        throw Error(kCCBrakSerwera);
    if (!linia_->Polaczona() && !linia_->Polacz(adres_.Host, adres_.Port))
        throw Error(kCCBrakSerwera);
    std::string haslo = Haslo();
    try {
        // Returning from here means only that the login was sent; FZalogowany turns true when
        // Odebrano sees the aOK. The third argument is what the log shows in place of the
        // password.
        Wyslij("LOGI", ext + " " + haslo, ext);
    } catch (...) {
        WipeString(haslo);
        throw;
    }
    WipeString(haslo);
}

void TdmCentralaTel::Wyloguj()
{
    if (!FZalogowany)
        return;
    // The logout goes on without its command row, since the local state has to be cleared in any
    // case.
    try {
        ZapiszKomende("grp_logout", "");
    } catch (const std::exception& e) {
        Loguj(std::string("Centrala: ") + e.what());
    }
    ZamknijPolaczenie(true);
    // Set before the exchange is told, so the extension counts as logged out even if the sending
    // below fails.
    FZalogowany = false;
    if (ustawienia_.Dostawca == "Slican" && linia_) {
        try {
            if (linia_->Polaczona()) {
                Wyslij("LOGO", NumerWewnetrznyCentrali(FNr_wewn), NumerWewnetrznyCentrali(FNr_wewn));
                linia_->Rozlacz();
            }
        } catch (...) {
            // The exchange may be gone already; the workstation is out.
        }
        FGotowoscDzwonienia = false;
    }
}

void TdmCentralaTel::Zadzwon(const std::string& ANumer)
{
    if (ustawienia_.Dostawca == "Slican") {
        if (!FGotowoscDzwonienia)
            throw Error(kCCPodniesSluchawke);
        // An outside number goes out with a leading zero: "123" becomes "0123", while "0123"
        // stays. An empty number becomes "0".
        std::string numer = Trim(ANumer);
        if (numer.empty() || numer[0] != '0')
            numer = "0" + numer;
        const std::string ext = NumerWewnetrznyCentrali(FNr_wewn);
        // Sent before the row is written, so a line that is down throws and leaves no record of a
        // dial. A later refusal arrives in Odebrano, when the row already exists.
        Wyslij("DIAL", ext + " " + numer, ext);
        ZapiszKomende("dial", numer);
        return;
    }
    // These providers have no readiness events, so the open call known from the poll is what
    // blocks a second dial.
    if (FPolaczenie)
        throw Error(kCCTrwaPolaczenie);
    // The check runs on the normalized form, which is also the one sent and recorded.
    const std::string numer = NormalizePhoneNumber(ANumer);
    if (numer.empty() || !IsPhoneNumber(numer))
        throw Error(kCCBlednyNumer);
    // The call-centre service of the database mode dials what it reads:
    // the command is its only way to learn of the dial.
    if (ustawienia_.Dostawca != "PanaPRO") {
        ZapiszKomende("dial", numer);
        return;
    }

    // The flag is touched only for an http address, so another address does not use up the single
    // warning. exchange returns the earlier value, which is false just once.
    if (AdresHttp(ustawienia_.Url) && !gOstrzezenieHttp.exchange(true))
        Loguj("Wybieranie numeru: adres CC_Url jest adresem http - klucz CC_Haslo i hasło CC_BAHaslo "
              "są przesyłane bez szyfrowania");
    std::string klucz = Haslo();
    HttpRequest r;
    r.Method = "POST";
    r.Url = ustawienia_.Url;
    r.Headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    // The values are encoded so that a "&" or "=" inside one of them cannot split the form fields.
    r.Body = "command=dial&ext=" + PercentEncode(FNr_wewn) + "&numer=" + PercentEncode(numer) +
             "&klucz=" + PercentEncode(klucz);
    WipeString(klucz);
    const std::string baHaslo = Ujawnij(ustawienia_.BAHasloZapisane);
    // The header is added only when both the login and the password are set.
    if (!ustawienia_.BALogin.empty() && !baHaslo.empty()) {
        std::string para = ustawienia_.BALogin + ":" + baHaslo;
        r.Headers.emplace_back("Authorization", "Basic " + EncodeBase64Utf8(para));
        WipeString(para);
    }
    std::string b = baHaslo;
    WipeString(b);
    // The number is personal data: the log names the fields, not the number.
    Loguj("Wybieranie numeru");
    Loguj("URL=" + ustawienia_.Url);
    Loguj("command=dial");
    Loguj("ext=" + FNr_wewn);
    HttpReply odp;
    try {
        // The transport is made at the first dial and kept in srodowisko_, so later dials reuse it
        // with the same options.
        if (!srodowisko_.Http) {
            HttpOptions o = srodowisko_.OpcjeHttp;
            o.AllowPlainHttp = true;
            o.Http10 = true;
            o.MaxReplyBytes = srodowisko_.MaksOdpowiedzi;
            srodowisko_.Http = std::make_shared<CurlHttpTransport>(o);
        }
        odp = srodowisko_.Http->Send(r);
    } catch (const std::exception& e) {
        WipeString(r.Body);
        Loguj("Wybieranie numeru - błąd");
        Loguj("ResponseCode=" + std::to_string(odp.Status));
        Loguj(std::string("Error=") + e.what());
        throw Error(e.what());
    }
    WipeString(r.Body);
    for (auto& [n, v] : r.Headers)
        if (n == "Authorization")
            WipeString(v);
    Loguj("Wybieranie numeru - odpowiedź");
    Loguj("ResponseCode=" + std::to_string(odp.Status));
    // Any status but 200 counts as a refusal, including other 2xx codes. The exception leaves no
    // dial row behind.
    if (odp.Status != 200) {
        std::string tresc = odp.Body;
        if (tresc.size() > kTrescWKomunikacie)
            tresc = tresc.substr(0, kTrescWKomunikacie) + " ...";
        throw Error("Response code " + std::to_string(odp.Status) + ", " + tresc);
    }
    // Here the row only follows a dial the service has accepted, unlike in the database mode,
    // where the row is the request itself.
    ZapiszKomende("dial", numer);
}

// --- the poll ---------------------------------------------------------------------------

void TdmCentralaTel::ZamknijPolaczenie(bool AWszystko)
{
    FPolaczenie = false;
    FKluczPolaczenia = 0;
    FNumer.clear();
    FKierunek.clear();
    FRozmowa = false;
    // Without AWszystko the callers found and OstatniePolaczenie outlive the call, so they can
    // still be used after it ends. The full form also forgets these and the hold.
    if (AWszystko) {
        FZawieszona = false;
        TelefonPacjenci.Close();
        FOstatniePolaczenie = 0;
        FJestPacjent = false;
    }
}

void TdmCentralaTel::OtworzPolaczenie(const std::string& status, std::int64_t polaczenie, bool& nowe)
{
    nowe = false;
    // Several events belong to one call: after RQ_OFFERING a following RQ_ANSWER finds it open and
    // neither reads it again nor repeats the patient search.
    if (FPolaczenie && FKluczPolaczenia == polaczenie && !FZawieszona)
        return;
    ZamknijPolaczenie(true);
    FKluczPolaczenia = polaczenie;
    query_.Close();
    query_.CommandText = "SELECT TELEFON_ZEWNETRZNY, KIERUNEK FROM POLACZENIA WHERE KLUCZ = ?";
    query_.Params = {Variant(polaczenie)};
    query_.Open();
    const bool jest = !query_.IsEmpty();
    const std::string numer = jest ? Trim(query_.FieldByName("TELEFON_ZEWNETRZNY").AsString()) : std::string();
    const std::string kierunek = jest ? Trim(query_.FieldByName("KIERUNEK").AsString()) : std::string();
    // The values are copied out and the shared set is closed before the possible throw, so it is
    // free for the next query.
    query_.Close();
    if (!jest) {
        // The call is already closed at this point, so the key must not go on naming one without
        // data.
        FKluczPolaczenia = 0;
        throw Error(status + " brak danych połączenia: " + std::to_string(polaczenie));
    }
    FOstatniePolaczenie = polaczenie;
    FPolaczenie = true;
    FNumer = numer.empty() ? "???" : numer;
    FKierunek = kierunek;
    nowe = true;
}

void TdmCentralaTel::DaneNowego()
{
    // Kept apart from opening the call, because RQ_IDLE opens one without needing its patients.
    FJestPacjent = WyszukajPacjentow(FNumer);
}

void TdmCentralaTel::Odpytaj()
{
    // A poll that starts while another is running returns at once, as both would use query_ and
    // the same call state.
    if (!FZalogowany || FOdpytywanie)
        return;
    FOdpytywanie = true;
    // The flag is lowered on every way out, also when reading the server time or the events
    // throws; otherwise no later poll would run.
    struct Reset {
        bool& f;
        ~Reset() { f = false; }
    } reset{FOdpytywanie};
    struct Zdarzenie {
        std::int64_t polaczenie, lp;
        std::string status;
    };
    // A further pass is made only after a finished call. The bound keeps a steady flow of events
    // from holding the caller forever; what is left waits for the next poll.
    for (int przebieg = 0; przebieg < 100; ++przebieg) {
        // Events are written by another machine: their age is the server's.
        const TDateTime od = CzasSerwera() - kPiecMinut;
        // The events are copied first, because handling them reuses query_ for other statements.
        std::vector<Zdarzenie> zdarzenia;
        query_.Close();
        query_.CommandText = "SELECT POLACZENIE, LP, STATUS FROM KOM_Z_CENTRALI WHERE TELEFON_WEWNETRZNY = CAST(? AS VARCHAR(100)) AND "
                             "ODEBRANE = 'N' AND CZAS > ? ORDER BY CZAS, POLACZENIE, LP";
        // Events older than five minutes by the server's clock are passed over, so a workstation
        // started late does not replay old calls.
        query_.Params = {Variant(FNr_wewn), Variant::FromDateTime(od)};
        query_.Open();
        for (query_.First(); !query_.Eof(); query_.Next())
            zdarzenia.push_back({query_.FieldByName("POLACZENIE").AsInteger(), query_.FieldByName("LP").AsInteger(),
                                 Trim(query_.FieldByName("STATUS").AsString())});
        query_.Close();
        bool odNowa = false;
        for (const Zdarzenie& z : zdarzenia) {
            FStatus = z.status;
            try {
                bool nowe = false;
                if (z.status == "RQ_OFFERING" || z.status == "RQ_RINGBACK" || z.status == "RQ_ANSWER") {
                    OtworzPolaczenie(z.status, z.polaczenie, nowe);
                    if (nowe)
                        DaneNowego();
                    // A new event of the call also means it is no longer on hold.
                    FZawieszona = false;
                    if (z.status == "RQ_ANSWER")
                        FRozmowa = true;
                } else if (z.status == "RQ_HOLD") {
                    // The call counts as closed while held, but its callers stay. The flag is set
                    // afterwards, and the next event of the call reads it again.
                    ZamknijPolaczenie(false);
                    FZawieszona = true;
                } else if (z.status == "RQ_IDLE") {
                    // The call may have ended without this workstation seeing its start; opening
                    // it still records it as OstatniePolaczenie. Missing data is only logged, so
                    // that the clean-up below takes place.
                    try {
                        OtworzPolaczenie(z.status, z.polaczenie, nowe);
                    } catch (const std::exception& e) {
                        Loguj(std::string("Centrala: ") + e.what());
                    }
                    // Removes all events of the call, not only this one. If that throws, the outer
                    // catch logs it and the event is marked as received like the others.
                    work_.Run([&] {
                        query_.QuickExecSQL("DELETE FROM KOM_Z_CENTRALI WHERE POLACZENIE = ?", {},
                                            {Variant(z.polaczenie)});
                    });
                    ZamknijPolaczenie(false);
                    FZawieszona = false;
                    FRozmowa = false;
                    // The list may still hold events just deleted, so it is read again. With
                    // offering, answer and idle of call 7 followed by an offering of call 8, the
                    // first pass ends at the idle and the second reads only call 8.
                    odNowa = true;
                    break;
                }
            } catch (const std::exception& e) {
                Loguj(std::string("Centrala: ") + e.what());
            }
            // Marked even when its handling failed, so that a faulty event is not repeated at each
            // poll. If the marking itself fails, the event is read again until it is five minutes
            // old.
            try {
                work_.Run([&] {
                    query_.QuickExecSQL("UPDATE KOM_Z_CENTRALI SET ODEBRANE = 'T' WHERE POLACZENIE = ? AND LP = ?",
                                        {}, {Variant(z.polaczenie), Variant(z.lp)});
                });
            } catch (const std::exception& e) {
                Loguj(std::string("Centrala: ") + e.what());
            }
        }
        if (!odNowa)
            break;
    }
}

} // namespace qel
