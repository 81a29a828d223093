#pragma once
// The firm in the maker's online portal, as the administration program keeps
// it: the firm's description (its data, the address and login of its
// application server, the eight notification settings, its telephones) with
// the checks made before it is sent, the branches the portal gave
// (FILIE_DLA_PORTALU), the firm's portal login and password among the system
// variables (the password stored protected), and the registration and
// unregistration of the whole firm. Headless: the windows only show and
// edit what is here.
//
// Every portal call that fails raises qel::Error with the client's last
// error text and changes nothing local; local writes follow only what the
// portal accepted.
#include "TdmTeleClient.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TQelProgram;

// A field of the description: its name (upper case, as the record holds
// it), its longest text (0: a whole number), whether it is a time of day.
struct PoleOpisuFirmy {
    const char* nazwa;
    int rozmiar;
    bool czas = false;
};
// The firm's fields sent at the top of the description, in order.
const std::vector<PoleOpisuFirmy>& PolaFirmyPortalu();
// The fields of its "system" part: PRODUCENT, HOST, PORT, UZYTKOWNIK, HASLO, PING.
const std::vector<PoleOpisuFirmy>& PolaSystemuPortalu();
// The fields of the registration request, in order.
const std::vector<PoleOpisuFirmy>& PolaRejestracjiFirmy();

// The caption of a field of the description or the registration.
const char* EtykietaPolaFirmy(const std::string& pole);

// The notification settings: key, label on the page, whom it informs.
struct WskaznikPowiadomien {
    const char* klucz;
    const char* etykieta;
    const char* kogo;
};
const std::vector<WskaznikPowiadomien>& WskaznikiPowiadomien();
// The values of a setting with their texts ("BRAK" first, the default).
const std::vector<std::pair<std::string, std::string>>& WartosciPowiadomien();
// The reminder status's values with their texts.
const std::vector<std::pair<std::string, std::string>>& StatusyPrzypomnien();

struct TelefonFirmy {
    std::string Telefon, Opis;
    std::string Smsy = "N", Aktualny = "T", DlaPacjentow = "N";
    bool operator==(const TelefonFirmy&) const = default;
};

struct OpisFirmyPortalu {
    // The firm's and "system" fields by name ("" for empty); the settings by key.
    std::map<std::string, std::string> Firma;
    std::map<std::string, std::string> Wskazniki;
    std::vector<TelefonFirmy> Telefony;

    // An empty description: PRODUCENT given, every setting "BRAK".
    static OpisFirmyPortalu Pusty(const std::string& producent);
    std::string Pole(const std::string& nazwa) const;
    bool operator==(const OpisFirmyPortalu&) const = default;
};

// The description as the portal takes it (ZapiszDaneFirmy): the firm's
// fields in lower case (texts and numbers as texts, empty ones null, the
// time "hh:mm"), "system", "info"."wskazniki_powiadomien", "telefony".
TeleJson ZbudujOpisFirmy(const OpisFirmyPortalu& opis);
// A downloaded description read into an empty one: pairs of other names are
// left out; "info", "telefony" and "system" may be missing. A received
// POW_WIZYT_GODZ (minutes) sets POW_WIZYT_TGODZ.
OpisFirmyPortalu CzytajOpisFirmy(const TeleJson& dane, const std::string& producent);

// The reminder hour: "hh:mm" and the whole minutes after midnight.
std::string GodzinaZMinut(int minuty);
int MinutyZGodziny(const std::string& hhmm);
// The user sets the reminder time: POW_WIZYT_GODZ follows it. A text that is
// no time of day raises "Błędna godzina".
void UstawGodzinePrzypomnienia(OpisFirmyPortalu& opis, const std::string& hhmm);
// The user sets the reminder status: "T" fills an empty time with 16:00, an
// empty or zero count before with 1 and after the reservation with 7; any
// other value sets the time to 00:00 and empties both counts.
void UstawStatusPrzypomnien(OpisFirmyPortalu& opis, const std::string& status);

// The checks of the send in their order; "" when it may go. filia: the
// description of a branch (only its name is required).
std::string SprawdzOpisFirmy(const OpisFirmyPortalu& opis, bool filia);
// A telephone row before it is posted: "" or "Błędny numer telefonu".
std::string SprawdzTelefonFirmy(const TelefonFirmy& telefon);
// The registration's checks in their order; "" when it may go.
std::string SprawdzRejestracjeFirmy(const std::map<std::string, std::string>& dane);
// The registration request's firm object (RejestracjaFirmy adds the partner).
TeleJson ZbudujRejestracjeFirmy(const std::map<std::string, std::string>& dane);

// The columns of the firm's own row (Firmy, key [Firma] Klucz of the
// program variables) whose names match the given fields.
std::map<std::string, std::string> FirmaZSystemu(TQelProgram& program, const std::vector<PoleOpisuFirmy>& pola);

// A branch of FILIE_DLA_PORTALU.
struct FiliaPortalu {
    int Klucz = 0;
    std::string Nazwa;
    std::string Aktywna;   // "T" active, "N" deactivated
    // Nazwa followed by " - aktywna" or " - nieaktywna".
    std::string NazwaPelna() const;
    bool operator==(const FiliaPortalu&) const = default;
};

// How the portal windows make their client: the installation's settings
// (section "Telemedycyna") and the TLS trust; a test puts its own.
std::function<SrodowiskoTele(TQelProgram&)>& SrodowiskoPortaluFirmy();
UstawieniaTele UstawieniaPortaluFirmy(TQelProgram& program);

// The firm's work with the portal behind the window "Firma w portalu
// Telemedycyny": its connection, branches and description.
class TdmTeleFirma {
public:
    explicit TdmTeleFirma(TQelProgram& program);
    ~TdmTeleFirma();

    // Reads the stored portal login and password and the branches.
    void Otworz();
    bool JestLogin() const { return !login_.Login.empty(); }
    const std::string& Login() const { return login_.Login; }
    // Forgets the login and password held (the stored ones stay).
    void WyczyscLogin();

    // A client exists (a failed or expired login drops nothing but the session).
    bool JestKlient() const { return klient_ != nullptr; }
    bool Polaczono();
    // "Nie zalogowany", or the client's count-down of the session.
    std::string OpisPolaczenia();

    // Logs in with the held login, or with the one typed when none is held;
    // a login typed is stored (password protected) with the database kind
    // (Baza.Rodzaj) once the portal accepted it. Returns the client's result
    // text, with "Proszę zmienić domyślne hasło" after LF, CR when the portal
    // says the default password is in use. A client of an expired session
    // is dropped first. Without rodzajBazy the database kind is left as it is.
    std::string Polacz(const std::string& wpisanyLogin = {}, const std::string& wpisaneHaslo = {},
                       bool rodzajBazy = true);
    // Logs out; the client is dropped whatever the portal answered.
    std::string Odlacz();
    // The held password changed to nowe, then stored protected.
    std::string ZmianaHasla(const std::string& nowe);

    const std::vector<FiliaPortalu>& Filie() const { return filie_; }
    void CzytajFilie();
    // The branch passed to every call (0: the main installation).
    int Filia() const { return filia_; }
    void UstawFilie(int klucz) { filia_ = klucz; }
    const FiliaPortalu* BiezacaFilia() const;
    bool FiliaAktywna() const;

    std::string Producent() const { return ustawienia_.Producent; }
    OpisFirmyPortalu Pobierz(std::string* wynik = nullptr);
    // Sends after the checks (a refusal raised with its message, nothing
    // sent); a branch whose stored name differs takes the description's
    // name first. Returns the result text.
    std::string Przekaz(const OpisFirmyPortalu& opis);
    // A new branch: the portal's number, the description of "Filia - "
    // and the current name without NIP and REGON sent for it, its row
    // written active; on any error no row stays. The new branch becomes
    // the current one; opis holds what was sent.
    int NowaFilia(OpisFirmyPortalu& opis);
    // Deactivates or reactivates the current branch in the portal, then its row.
    std::string UsunFilie();
    std::string PrzywrocFilie();

    // The patient terms of the current branch: the portal's own text, or its
    // default text when domyslny. komunikat: "Pobrano regulamin domyślny"
    // when the portal answered with its default, else "Pobrano regulamin
    // dla pacjenta".
    std::string PobierzRegulamin(bool domyslny, std::string& komunikat);
    // Sends the terms; "Regulamin przekazano do portalu".
    std::string PrzekazRegulamin(const std::string& tekst);

    TdmTeleClient* Klient() { return klient_.get(); }

private:
    TdmTeleClient& WymaganyKlient();
    void ZapiszLogowanie(const std::string& login, const std::string& haslo, bool rodzajBazy);
    void ZapiszFilie(const FiliaPortalu& f);
    // The current branch deactivated or reactivated, the portal first.
    void ZmienAktywnosc(bool aktywna);
    [[noreturn]] void Blad();

    TQelProgram& program_;
    UstawieniaTele ustawienia_;
    LogowaniePortalu login_;
    std::unique_ptr<TdmTeleClient> klient_;
    std::vector<FiliaPortalu> filie_;
    int filia_ = 0;
};

// [Telemedycyna] Login and Haslo as stored now (the password revealed).
LogowaniePortalu CzytajLogowanieFirmy(TQelProgram& program);

// Registers the firm with the request's fields (checked first): on the
// portal's success Systemu_dane.WPortalu = 'T' and the program's portal flag
// set. Returns the result text. Needs no login.
std::string RejestrujFirmeWPortalu(TQelProgram& program, TdmTeleClient& klient,
                                   const std::map<std::string, std::string>& dane);
// Logs in with the stored login ("Brak loginu lub hasła" before any call
// when either is missing), unregisters the main installation, then clears
// the stored login and password and WPortalu together and the program's
// flag. Returns the result text.
std::string WyrejestrujFirmeZPortalu(TQelProgram& program, TdmTeleClient& klient);

inline constexpr const char* kDomyslneHaslo = "Proszę zmienić domyślne hasło";
inline constexpr const char* kBrakLoginu = "Brak loginu lub hasła";

} // namespace qel
