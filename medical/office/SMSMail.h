#pragma once
// What the office asks of the SMS and e-mail notices: the server and provider
// settings, a send list with its entry and recipient, the send queue, the
// error texts and the mail data dialog. The notification module implements
// these; until it is built the program uses the stand-in, which accepts the
// settings and refuses everything else with "Funkcja jeszcze niedostępna :
// Powiadomienia SMS i e-mail".
#include "QelClientDataSet.h"
#include "QelDateTime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qel {

class TdmSystem;
class TQelParamList;

// The notice settings of section "Powiadomienia" of the program variables.
// The two passwords stay in their stored, protected form: the module turns
// them back only for a send.
struct UstawieniaPowiadomien {
    std::string MailHost, MailAdres, MailHaslo;
    int MailPort = 0;
    std::string SMSDostawca, SMSServiceID, SMSNazwa, SMSUser, SMSHaslo;
    bool SMSSSL = false;

    static UstawieniaPowiadomien Czytaj(const TQelParamList* zmienne);
    // An SMS provider is set.
    bool DostepnySMS() const;
    // The mail host and the sender address are both set.
    bool DostepnyMail() const;
};

class TdmSMSMail {
public:
    virtual ~TdmSMSMail() = default;

    // The password arguments are the stored (protected) texts.
    virtual void UstawieniaMail(const std::string& host, const std::string& adres, int port,
                                const std::string& haslo) = 0;
    virtual void UstawieniaSMS(const std::string& dostawca, const std::string& idUslugi,
                               const std::string& nadawca, const std::string& uzytkownik,
                               const std::string& haslo, bool tls) = 0;
    // Both settings at once, as read from the program variables.
    void Ustaw(const UstawieniaPowiadomien& u);

    // Empties the send queue.
    virtual void InicjowanieWysylki() = 0;
    // The send list of the kind ("G" printouts and codes) and unit, empty.
    virtual void ListaWysylekOtwarciePustej(const std::string& rodzaj, std::int64_t zaklad) = 0;
    // A list entry of the type ("S" SMS, "M" mail); the caller sets OPIS,
    // MAIL and, for mail, ZALACZNIK.
    virtual void Lista_wysylekAppend(const std::string& typ) = 0;
    virtual TQelClientDataSet& Lista_wysylek() = 0;
    virtual void Lista_wysylekZapisz() = 0;
    virtual void Lista_wysylekWyczysc() = 0;
    // The packages of the list (nothing when they are open already).
    virtual void Paczki_wysylekOtwarcie(std::int64_t lista) = 0;
    virtual void Wysylki_pacjentaOtwarcie(std::int64_t lista) = 0;
    // A recipient; the caller sets PACJENT, ADRSMS and ADRMAIL.
    virtual void Wysylki_pacjentaAppend() = 0;
    virtual TQelClientDataSet& Wysylki_pacjenta() = 0;
    virtual void Wysylki_pacjentaZapisz() = 0;
    // Queues the current recipient unless already sent; true when queued.
    virtual bool BiezaceDoWysylki() = 0;
    // Queues every recipient of the open list not sent yet; true when all were.
    virtual bool CaloscDoWysylki() = 0;
    // Sends the queue; true when no mail and no package request failed.
    // Each progress text goes to the status callback, which also lets the
    // caller's pending window messages run (an abort request among them).
    virtual bool WyslijDoWysylki(const std::function<void(const std::string&)>& status = {}) = 0;
    // The user's abort request: queueing and sending stop before the next row.
    virtual void Przerwij() = 0;
    virtual std::string BladWysylkiSMS() const = 0;
    virtual std::string BladWysylkiMail() const = 0;

    // The dialog "Dane do maila": true on OK with the edited texts.
    virtual bool DaneDoMaila(std::string& temat, std::string& tresc) = 0;

    // Received SMS stored from the day od to the day do_ (both included),
    // only those not read yet when doOdczytu, by key.
    virtual void Pobrane_SMSOtwarcie(TDateTime od, TDateTime do_, bool doOdczytu) = 0;
    virtual TQelClientDataSet& Pobrane_SMS() = 0;
    // Posts and applies the received messages; a row another workstation
    // changed meanwhile is refused.
    virtual void Pobrane_SMSZapisz() = 0;
    // Fetches the new messages from the gateway and stores them with the
    // patient matched by phone; the number stored.
    virtual int OdczytSMS() = 0;
};

// The module the program uses: the installed maker, else the stand-in.
using SMSMailMaker = std::function<std::unique_ptr<TdmSMSMail>(TdmSystem*)>;
SMSMailMaker SetSMSMailMaker(SMSMailMaker maker);
std::unique_ptr<TdmSMSMail> UtworzSMSMail(TdmSystem* system);
std::unique_ptr<TdmSMSMail> SMSMailNiedostepny();

// A printout mailed to a patient: one list of kind "G" (invoices: "F") for
// the unit, one mail entry with the subject, body and file, one recipient
// (a firm as its key negated), sent at once.
// Of type "S" the entry is an SMS of the body alone (no file), and a failure
// is told with the module's SMS error.
struct WydrukDoWysylki {
    std::string Typ = "M";
    std::string Rodzaj = "G";
    std::int64_t Zaklad = 0;
    std::string Temat, Tresc, Plik;
    std::int64_t Pacjent = 0;
    std::string AdrSMS, AdrMail;
};

struct WynikWysylki {
    bool Wyslano = false;
    std::string Komunikat;   // "Wydruk wysłany" or the error to show
};

// `czekanie` runs the send (the caller shows the wait cursor meanwhile);
// `status` takes the run's progress texts.
WynikWysylki WyslijWydruk(TdmSMSMail& modul, const WydrukDoWysylki& wydruk,
                          const std::function<bool(const std::function<bool()>&)>& czekanie = {},
                          const std::function<void(const std::string&)>& status = {});

} // namespace qel
