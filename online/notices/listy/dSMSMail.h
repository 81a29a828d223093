#pragma once
// The SMS and e-mail send lists over the database: a list (heading, common
// text, attachment, channel, counters) cut into packages of at most 100
// recipients, each recipient with its channel, address, own text, status and
// result; the in-memory queue and the sending run over the SMS gateways and
// notification mail. Headless: progress goes to the caller's callback.
//
// Every result of a run is committed in a short transaction of its own as
// soon as it is known, with the list's counters changed by increments, so a
// later failure or the rollback of the caller's work never returns a sent
// recipient to "to send". The run is called outside the caller's
// transaction.
#include "BramkiSMS.h"
#include "MailPowiadomien.h"
#include "QelClientDataSet.h"
#include "QelModuleWork.h"
#include "SMSMail.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;
class TQelSqlProvider;
class Connection;
class Transaction;

inline constexpr const char* kBrakNaglowkaListy = "Brak nagłówka / opisu listy";
inline constexpr const char* kBrakNumeruTelefonu = "Brak numeru telefonu";
inline constexpr const char* kBrakAdresuMail = "Brak adresu e-mail";
inline constexpr const char* kBrakTresci = "Brak treści wiadomości";
inline constexpr const char* kZaDlugiSMS = "Za długi komunikat dla SMS";
inline constexpr const char* kBrakPowiadomien = "Brak powiadomień do wysyłki";
inline constexpr const char* kSMSNiePotwierdzony = "SMS nie został wysłany/zaakceptowany";
inline constexpr const char* kPrzeczytane = "Przeczytane";
inline constexpr const char* kDoOdczytu = "Do odczytu";
inline constexpr const char* kWyslanoSMS = "Wysłano -> ";
// The most messages one OdczytSMS takes from the gateway; the rest wait for
// the next call.
inline constexpr int kNajwiecejOdebranychSMS = 500;

// What the module needs beside the settings the callers give: the gateways'
// addresses, the "PLUS" certificate data, the installation's key for the
// stored passwords, TLS and mail limits, the user's date format.
struct UstawieniaModuluSMSMail {
    UstawieniaBramekSMS Bramki;
    DaneCertyfikatuSMS Certyfikat;
    std::function<SecretKey()> Klucz;
    HttpOptions Tls;
    OpcjePoczty Poczta;
    std::string FormatDaty;   // empty: the database's own
    ProgramLog* Log = nullptr;
};

// One row of the queue, ordered by package and recipient.
struct PozycjaDoWysylki {
    std::int64_t Paczka = 0;
    std::int64_t Wysylka = 0;
    std::string telefon;       // the number as sent
    std::string Typ;           // "S" or "M"
    bool WlasnaTresc = false;
    bool OK = false;           // confirmed by the gateway
    std::string Etap = "S";    // "S" queued, "K" confirmed
    std::string Blad;          // error of an individual sending
    std::string NazwaAdres;
    std::string Adres;         // the mail address (trimmed)
    std::string Tresc;         // the text to send
};

// Rules of the queue, without the database.
// The number to send: 9 digits get "48" in front; "+", two characters and 9
// digits go unchanged; anything else is empty (refused).
std::string NumerDoWysylki(const std::string& telefon);
// "@" after the first character, at least five characters after it with a
// "." among them.
bool PoprawnyAdresMail(const std::string& adres);
// The two forms of a sender's number the matching looks for: 9 characters
// give the number and "48" + number; others the 9 characters from the third
// on and the number unchanged.
std::pair<std::string, std::string> FormyNumeru(const std::string& numer);
// The text of a received message: coding "1" URL coding with "+" for a
// blank (UTF-8, or Windows-1250 when the bytes are no UTF-8), else pairs of
// hexadecimal digits.
std::string DekodujSMS(const std::string& kodowanie, const std::string& tekst);
// OpisPrzeczytania ("Przeczytane" for "T", else "Do odczytu") and
// OpisOdKogo (the lines of OD_KOGO joined by ", ", cut to 200 characters).
void LiczPolaPobranego(TQelFields& pola);
// Status of a list from its counters.
std::string StatusListy(std::int64_t wyslane, std::int64_t bledne);
std::string OpisStatusu(const std::string& status);

// The message templates of the office's notices: the reminder or the
// cancellation (odwolanie) of a visit or a vaccination, their date line with
// the hour (zGodzina) or without; one text line each.
std::vector<std::string> SzablonKomunikatu(bool odwolanie, bool szczepienia, bool zGodzina);
// The template merged with a row's data: each "<Name>" naming a field the
// callback knows becomes its text, trimmed; any other, an unclosed one and
// "<>" stay as typed. A placeholder names a field only, never an
// expression, and the result is plain text.
std::string UtworzTresc(const std::string& szablon,
                        const std::function<bool(const std::string& pole, std::string& tekst)>& wartosc);
// The same over the current row of a dataset (the fields' display texts).
std::string UtworzTresc(const std::string& szablon, TQelClientDataSet& dane);
// The checks of a fetch's conditions (the fields of the patient module's
// "SMSMAIL" selection): an age test needs a bound above 0
// ("Niekompletny opis wieku"); whether any condition was given.
void SprawdzOpisWieku(const TQelOpenDataObject& warunki);
bool PodanoWarunkiWyboru(const TQelOpenDataObject& warunki);

// "Kto utworzył / zmieniał warunek Sql": "Utworzono " + time + " przez " +
// creator, and when it was changed a second line "Zmieniano " + time +
// " przez " + changer; times in the format given.
std::string KtoUtworzylWarunek(TDateTime utworzono, const std::string& tworca, TDateTime zmieniano,
                               const std::string& zmieniajacy, const std::string& formatCzasu);

class TdmPacjenci;

class TdmSMSMailBaza : public TdmSMSMail {
public:
    TdmSMSMailBaza(TdmSystem& system, UstawieniaModuluSMSMail ustawienia = {});
    ~TdmSMSMailBaza() override;
    TdmSMSMailBaza(const TdmSMSMailBaza&) = delete;
    TdmSMSMailBaza& operator=(const TdmSMSMailBaza&) = delete;

    TQelClientDataSet Lista_wysylek_;
    TQelClientDataSet Paczki_wysylek;
    TQelClientDataSet Wysylki_pacjenta_;
    TQelClientDataSet WykazWysylek;
    TQelClientDataSet Pobrane_sms;

    // Settings (passwords in their stored form).
    void UstawieniaMail(const std::string& host, const std::string& adres, int port,
                        const std::string& haslo) override;
    void UstawieniaSMS(const std::string& dostawca, const std::string& idUslugi, const std::string& nadawca,
                       const std::string& uzytkownik, const std::string& haslo, bool tls) override;
    const std::string& DostawcaSMS() const { return bramka_.DostawcaSMS(); }
    void SetUrlZapasowy(bool zapasowy) { bramka_.UrlZapasowy = zapasowy; }
    bool UrlZapasowy() const { return bramka_.UrlZapasowy; }
    bool Synchronizacja = true;
    // The file of the "CSV" channel: written only there, at the run's end.
    std::string AdresPlikuCSV;

    // Lists.
    void Lista_wysylekOtwarcie(const std::string& rodzaj, const std::string& status, TDateTime pocz, TDateTime kon,
                               std::int64_t numer);
    void ListaWysylekOtwarciePustej(const std::string& rodzaj, std::int64_t numer) override;
    void Lista_wysylekAppend(const std::string& typ) override;
    TQelClientDataSet& Lista_wysylek() override { return Lista_wysylek_; }
    void Lista_wysylekZapisz() override;
    void Lista_wysylekAnuluj();
    void Lista_wysylekUsun();
    void Lista_wysylekWyczysc() override;
    void Synchronizuj();

    // Packages.
    void Paczki_wysylekOtwarcie(std::int64_t lista) override;
    void Paczki_wysylekAppend();
    void Paczki_wysylekZapisz();
    void Paczki_wysylekAnuluj();
    void Paczki_wysylekUsun();
    // Adds ile (may be negative) to the package's count; the package goes at 0.
    void DoliczDoPaczki(std::int64_t paczka, std::int64_t ile);

    // Recipients.
    void Wysylki_pacjentaOtwarcie(std::int64_t lista) override;
    void Wysylki_pacjentaAppend() override;
    TQelClientDataSet& Wysylki_pacjenta() override { return Wysylki_pacjenta_; }
    void Wysylki_pacjentaZapisz() override;
    void Wysylki_pacjentaAnuluj();
    void Wysylki_pacjentaUsun();

    // Queue and run.
    void InicjowanieWysylki() override;
    bool BiezaceDoWysylki() override;
    bool CaloscDoWysylki() override;
    bool WyslijDoWysylki(const std::function<void(const std::string&)>& status = {}) override;
    void Przerwij() override { przerwanie_ = true; }
    bool Przerwanie() const { return przerwanie_; }
    const std::vector<PozycjaDoWysylki>& DoWysylki() const { return kolejka_; }
    std::string BladWysylkiSMS() const override { return bladSMS_; }
    std::string BladWysylkiMail() const override { return bladMail_; }

    // Fetches the recipients of the open list: the patients the conditions
    // choose (PacjenciOtworz in its "SMSMAIL" state), each one not yet on
    // the list given a row with the patient's SMS phone and e-mail and,
    // with a template, its merged text; a patient met again (a second
    // order) is skipped. Stops at a cancel request before the next patient.
    // Every 10th one reports "Pobrano " + the count. The number added.
    int PobierzWykazOsob(TdmPacjenci& pacjenci, const TQelOpenDataObject& warunki, const std::string& szablon,
                         const std::function<void(const std::string&)>& status = {});
    void WyczyscPrzerwanie() { przerwanie_ = false; }
    // The surname and first name of a person (a user), empty for none.
    std::string NazwiskoImieOsoby(std::int64_t osoba);
    // The name of a unit, empty for none.
    std::string NazwaZakladu(std::int64_t zaklad);

    // The recipients' history: WysylkiPacjent, WysylkiStatusPacjenta and
    // Order ("DATA" the list's date then the sending time, the default;
    // "WYSYLKA" the sending time); closed without a condition.
    void WykazWysylekOtworz(const TQelOpenDataObject& warunki);

    // Received SMS: stored from the day od to the day do_ (both included),
    // only those not read yet when doOdczytu, by key.
    void Pobrane_SMSOtwarcie(TDateTime od, TDateTime do_, bool doOdczytu) override;
    TQelClientDataSet& Pobrane_SMS() override { return Pobrane_sms; }
    // The messages matched to the patient, the oldest first.
    void Pobrane_SMSPacjenta(std::int64_t pacjent);
    void Pobrane_SMSAppend();
    void Pobrane_SMSZapisz() override;
    // Fetches, stores (once per identifier), matches and confirms the
    // messages waiting at the "PLUS" gateway, at most
    // kNajwiecejOdebranychSMS of them; the number stored. Each message is
    // committed before it is confirmed, so the call runs outside the
    // caller's transaction. The dataset stands on the first new message.
    int OdczytSMS() override;

    // The dialog "Dane do maila" of the program; without one the function
    // is not available.
    std::function<bool(std::string& temat, std::string& tresc)> OknoDanychMaila;
    bool DaneDoMaila(std::string& temat, std::string& tresc) override;

private:
    struct Wynik;
    std::int64_t NowyKlucz();
    std::int64_t KluczListy();
    void OtworzListe(const std::string& where, const std::vector<Variant>& params);
    void OdswiezListe(std::int64_t lista);
    void OdswiezWiersz(TQelClientDataSet& ds, std::int64_t klucz, const std::string& sql);
    void SprawdzOdbiorce(TQelClientDataSet& ds);
    void ZapiszBladOdbiorcy(const std::string& blad);
    void LiczPolaOdbiorcy(TQelFields& pola);
    std::string TekstListy(const char* pole);
    // The run's writes, each in a transaction of its own.
    void WKrotkiejTransakcji(const std::function<void(Transaction&)>& praca);
    void OznaczWyslany(std::int64_t wysylka, const std::string& ident, double punkty);
    void OznaczBledny(std::int64_t wysylka, const std::string& blad);
    void Postep(const std::string& tekst);
    bool ZapiszOdebrany(const OdebranySMS& sms);
    void DopasujNadawce(const std::string& numer);

    TdmSystem& system_;
    UstawieniaModuluSMSMail ustawienia_;
    TQelSqlProvider* providers_[6] = {};
    TQelClientDataSet query_;
    ModuleWork work_{system_, query_};
    TobjBramkaSMS bramka_;
    TobjMailPowiadomien mail_;
    std::string rodzaj_;
    std::int64_t numer_ = 0;
    std::int64_t listaPaczki_ = 0;
    std::int64_t listaPacjenta_ = 0;
    bool przerwanie_ = false;
    bool obslugaBledu_ = false;
    bool odswiezanie_ = false;
    std::string bladSMS_, bladMail_;
    std::string opisListyWysylki_;
    std::vector<PozycjaDoWysylki> kolejka_;
    const std::function<void(const std::string&)>* status_ = nullptr;
};

// The real module for a program: its settings from the program variables
// (section "Powiadomienia") and system.ini's key, the client certificate of
// SYSTEMU_DANE read when the module is made.
std::unique_ptr<TdmSMSMailBaza> UtworzModulSMSMail(TdmSystem& system, const TQelParamList* zmienne,
                                               std::function<SecretKey()> klucz, const std::string& formatDaty);

} // namespace qel
