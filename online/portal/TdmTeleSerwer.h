#pragma once
// The portal agent: one run logs the firm in to the maker's online service,
// pulls the work the patients' portal queued for the clinic, carries out
// each action through its handler and acknowledges it with the handler's
// reply, then keeps the portal's reservations in step with the local
// orders. Each action runs in a transaction of its own that is committed
// before its acknowledgement goes out, so an acknowledged action is never
// rolled back; a handler that fails leaves nothing behind and answers
// "poprawnosc" "N". Runs on the caller's thread and never raises.
#include "QelDateTime.h"
#include "TdmTeleClient.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class IdentyfikatoryTele;
class TdmSystem;
class TdmZnanyLekarz;
class TQelClientDataSet;
class TQelSqlProvider;

namespace portal {
class TdmTeleDane;
}

// The orders know the portal through their own interface of the same name
// (qel::TdmTeleSerwer); the agent lives apart from it.
namespace portal {

struct SrodowiskoSerwera {
    UstawieniaTele Ustawienia;           // for the clients the module makes
    SrodowiskoTele Tele;
    std::function<TDateTime()> Zegar;    // the workstation's time; empty: Now()
    // A line for the program log, which is then written out; empty: dropped.
    std::function<void(const std::string&)> Log;
    // The patients' login codes and initial passwords; null: no patient
    // can be proven (every check fails with "Błędny login").
    const IdentyfikatoryTele* Identyfikatory = nullptr;
    // The number text followed by the database kind; empty: the session's.
    std::function<std::string(const std::string&)> RodzajBazy;
    // The outside booking portal of the bookings; null: every call to it
    // fails plainly (and only turns the registration desk's note into an
    // error note).
    qel::TdmZnanyLekarz* ZnanyLekarz = nullptr;
    // The firm's key ([Firma] Klucz of the program variables) and the list
    // choice of a branch (items "key=name", the key preselected, the caption;
    // true on OK with the chosen key); empty: no choice can be made.
    std::int64_t Firma = 0;
    std::function<bool(const std::vector<std::string>&, const std::string&, const std::string&, std::string&)>
        WyborZListy{};
};

class TdmTeleSerwer {
public:
    // login and haslo: the firm's portal credentials (the password already
    // turned back from its protected form; it is wiped when the module goes).
    TdmTeleSerwer(TdmSystem& system, std::string login, std::string haslo, SrodowiskoSerwera srodowisko);
    ~TdmTeleSerwer();
    TdmTeleSerwer(const TdmTeleSerwer&) = delete;
    TdmTeleSerwer& operator=(const TdmTeleSerwer&) = delete;

    // One run: with ADzialania the pending actions are carried out, with
    // ARezerwacje the reservations reconciled. An error sets Blad and
    // OstatniBlad and goes to the log as "dd-mm-yyyy HH:nn --> " + text.
    void WykonajDzialaniaZSerwera(bool ADzialania, bool ARezerwacje);

    // A handler answers the action's "info" with its reply object; it may
    // raise, which rolls its writes back and answers "N" with the text.
    using Obsluga = std::function<TeleJson(const TeleJson& info)>;
    // The handler of a code (the codes are compared exactly).
    void UstawObsluge(const std::string& kod, Obsluga obsluga);

    // The patients' accounts. Each answers its reply; a failure is the reply
    // "N" with its text, its writes undone.
    TeleJson PacjentDoPrzychodni(const TeleJson& info);     // "CS_RPP"
    TeleJson ZmianaHaslaPacjenta(const TeleJson& info);     // "CS_ZHP"
    TeleJson LogowanieDoPrzychodni(const TeleJson& info);
    TeleJson DeklaracjePacjenta(const TeleJson& info);

    // A patient's own records. Each checks the credentials and that "ident"
    // is the proven patient, and answers its reply; a failure is the reply
    // "N" with its text, its writes undone.
    TeleJson PomiaryDoFirmy(const TeleJson& info);        // "CF_PMR"
    TeleJson ZdjecieDoFirmy(const TeleJson& info);        // "CF_ZDJ"
    TeleJson ZamowienieRecepty(const TeleJson& info);     // "CF_RCP"
    // "CF_HST": with ASerwerAplikacji empty (as the agent asks) the history
    // object alone, else the whole reply with "wykaz_historii"; a failure
    // while collecting keeps what was collected.
    TeleJson ImportHistorii(const TeleJson& info, const std::string& ASerwerAplikacji = {});
    // The most bytes a photo may have.
    static constexpr std::size_t kNajwiekszeZdjecie = 10u * 1024u * 1024u;

    // Duties, absences and reservations in the portal. Without credentials
    // false (0) and nothing is sent. The module's client is used, or one of
    // the call's own (freed afterwards); it logs in when it is not; a refused
    // login or operation raises the client's error.
    bool RejestracjaDyzurow(TeleJson& AData, TeleJson& AWynik);
    bool AktualizacjaDyzurow(TeleJson& AData);
    bool UsuniecieDyzurow(TeleJson& AData);
    bool PamietajNieobecnosc(TeleJson& AData, std::int64_t& AKluczNieobecnosci);
    bool UsunNieobecnosc(TeleJson& AData);
    bool DopisanieRezerwacji(TeleJson& AData, TeleJson& AWynik);
    bool UsuniecieRezerwacji(TeleJson& AData, TeleJson& AWynik);
    // One order's reservation: its portal key, 0 when refused.
    std::int64_t NowaRezerwacja(std::int64_t AZlecenie, std::int64_t APacjent, TDateTime APoczatek,
                                std::int64_t AWPortalu);
    // True when the portal withdrew the order's reservation.
    bool UsunRezerwacje(std::int64_t AZlecenie, std::int64_t AWPortalu, TDateTime APoczatek);

    // Messages between the logged-in staff member and the patients, kept in
    // dmTeleDane's series. WyslijKomunikat sends one to a patient through the
    // caller's logged-in client and stores it only when the service took it
    // (false with OstatniBlad otherwise; nothing stored). PobierzKomunikaty
    // stores the messages addressed to the staff member whose sender the
    // credentials prove, reports the others back, confirms them, and never
    // raises: true when a new message was stored.
    bool WyslijKomunikat(std::int64_t APacjent, const std::string& ANazwImie, const std::string& ARodzaj,
                         const std::string& APodrodzaj, const std::string& AZawartosc, const std::string& AInfo,
                         bool ASms);
    bool PobierzKomunikaty();

    // Visits booked and cancelled in the portal ("CF_RWT", "CF_AWT"): each
    // checks the credentials and that "ident" is the proven patient; a
    // cancellation touches only an order of that patient. A failure is the
    // reply "N" with its text after the visit's keys, its writes undone.
    TeleJson RezerwacjaWizyty(const TeleJson& info);
    TeleJson AnulowanieWizyty(const TeleJson& info);
    // A payment the portal reports ("CF_ZPL"), recorded in ERozliczenia; a
    // prepayment of a visit also on the patient's order.
    TeleJson ZaplataPacjenta(const TeleJson& info);

    // Payments of a patient through the portal. Each makes a client of its
    // own for the call, logs the firm in and raises "Brak danych logowania
    // portalu" without the firm's credentials, the client's error when the
    // login or the operation is refused, and whatever the client raises.
    // UtworzeniePlatnosciPacjenta creates a payment for the current line of
    // an invoice specification (fields cennik, pozycjacennika,
    // NazwaPozCennika, ilosc, brutto) and records it only once the portal
    // holds it ("Błędna odpowiedź portalu" for a payment key 0).
    bool UtworzeniePlatnosciPacjenta(int AFilia, std::int64_t APacjent, TQelClientDataSet& ASpecyfikacjaFaktury);
    bool CennikiPacjentaDlaFirmy(std::int64_t APacjent, int AFilia, TeleJson& AOdpowiedz);
    bool RabatPacjentaDlaFirmy(std::int64_t APacjent, TeleJson& AData, double& ARabat);
    bool ZlecenieZaplatyPacjentaDlaFirmy(std::int64_t APacjent, TeleJson& AData, TeleJson& AOdpowiedz);
    bool AnulowanieZaplatyPacjentaDlaFirmy(std::int64_t APacjent, std::int64_t AKlucz);
    // The branch a payment is for: 0 (the firm) without asking when no
    // branch is active, else the user's choice; a cancel raises SilentAbort.
    std::int64_t WybierzFilieDlaPortalu(const std::string& ACaption);

    // A client of the module's settings for an owner that keeps its own
    // session (a window), and the staff member's login on it with the
    // module's portal credentials (false with the client's OstatniBlad).
    std::unique_ptr<TdmTeleClient> NowyKlient() const;
    bool ZalogujOsobe(TdmTeleClient& klient) const;

    static TeleJson OdpowiedzPoprawna(const std::string& opis = {});
    static TeleJson OdpowiedzBledna(const std::string& opis);

    const std::string& Login() const { return login_; }
    bool MaDaneLogowania() const { return !login_.empty() && !haslo_.empty(); }

    // The client of the module's operations: set by a caller or, during a
    // run, the run's own; null otherwise.
    TdmTeleClient* dmTeleClient = nullptr;
    // The messages' data module, set by the owner for the two message
    // operations.
    TdmTeleDane* dmTeleDane = nullptr;
    std::int64_t KluczPacjenta = 0;
    std::string OstatniBlad;
    int IloscDzialan = 0;
    bool Blad = false;
    bool NowaSeriaKomunikatow = false;
    bool Dzialania = false;
    bool Rezerwacje = false;
    std::string NazwImiePacjenta;
    bool DomyslneHaslo = false;

private:
    // The credentials of an action or message ("logowanie", "login",
    // "haslo"); false with the reason in OstatniBlad.
    bool WeryfikacjaPacjenta(const TeleJson& info);
    bool HasloPasuje(const std::string& haslo, const std::string& ihaslo, const std::string& kod,
                     std::int64_t klucz) const;
    std::string HasloPoczatkowe(const std::string& kod, std::int64_t klucz) const;
    void DopiszTelefon(std::int64_t pacjent, const std::string& telefon);
    TeleJson Rejestracja(const TeleJson& info);
    TeleJson ZmianaHasla(const TeleJson& info);
    TeleJson Logowanie(const TeleJson& info);
    TeleJson Deklaracje(const TeleJson& info);
    // The credentials checked and "ident" the proven patient, else raises.
    void SprawdzPacjenta(const TeleJson& info);
    TeleJson Pomiary(const TeleJson& info);
    TeleJson Zdjecie(const TeleJson& info);
    TeleJson Zamowienie(const TeleJson& info);
    // Collects the history into `historia`; raises on the first error.
    void Historia(const TeleJson& info, TeleJson& historia);
    std::int64_t NowyKlucz(const char* procedura);
    TeleJson Rezerwuj(const TeleJson& info);
    TeleJson Anuluj(const TeleJson& info);
    TeleJson Zaplata(const TeleJson& info);
    // The registration desk's note of a change in the booking portal.
    void NotatkaRejestracji(bool sukces, const std::string& tytulSukcesu, const std::string& tytulBledu,
                            const std::string& blad, const std::string& lekarz, TDateTime naKiedy);
    qel::TdmZnanyLekarz& ZnanyLekarz();
    bool Platnosc(const std::function<bool(TdmTeleClient&)>& operacja);
    // The work with a client of its own as dmTeleClient (its time-outs set
    // when above 0), the firm logged in (a refusal raises the client's
    // error); the client is freed afterwards, which logs the firm out.
    void ZWlasnymKlientem(int czasOczekiwania, const std::function<void(TdmTeleClient&)>& praca);
    void PobierzKomunikatyKlientem(TdmTeleClient& klient, TdmTeleDane& dane, bool& wynik);
    // Appends and stores the series row copied from the message row.
    void ZapiszSerie(TQelClientDataSet& seria, TQelClientDataSet& komunikat);
    // A handler called directly: its writes kept whole or not at all.
    TeleJson Wykonaj(const std::function<TeleJson(const TeleJson&)>& obsluga, const TeleJson& info);

    bool Przekaz(const std::function<bool(TdmTeleClient&)>& operacja);
    void RealizacjaDzialan();
    void WykonajDzialania(TdmTeleClient& klient);
    void UzgodnijRezerwacje(TdmTeleClient& klient);
    TDateTime Teraz() const;

    TdmSystem& system_;
    std::string login_;
    std::string haslo_;
    SrodowiskoSerwera srodowisko_;
    TQelSqlProvider* provider_ = nullptr;
    std::unique_ptr<TQelClientDataSet> query_;
    std::map<std::string, Obsluga> obslugi_;
    std::unique_ptr<qel::TdmZnanyLekarz> znlStandIn_;
};

} // namespace portal
} // namespace qel
