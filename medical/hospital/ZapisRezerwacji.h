#pragma once
// Writing what the admission order dialog prepared: the patient put on the
// executing unit's reserve list for a day, as an order in the state "E" with
// the booking's basis and procedures. The check runs before the write
// transaction and again inside it, under the lock of the patient's row, so
// two workstations never put one patient on one list twice.
#include "QelDateTime.h"
#include "ZaznaczeniaDyzurow.h"

#include <functional>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TPodstawaZleceniaPrzyjecia;
class TQelClientDataSet;
class TQelSqlProvider;
class TdmGrafiki;
class TdmSystem;
class TdmZlecenia;
class TobjPrzychodni;

// The kind of order a unit group books: "G" diagnostics ("D"), "A"
// procedures ("Z"), "B" any other.
std::string TypZleceniaGrupy(const std::string& AGrupa);

// An order of the patient to be done or done, as the overlap check sees it.
struct OpisZlecenia {
    std::int64_t dyzur = 0;
    std::int64_t wyk_zaklad = 0;
    std::int64_t do_kogo = 0;
    std::string do_kogo_opis;
    TDateTime na_kiedy = 0;
};
// A duty row carrying marks: its person, its day and the marked times.
struct WierszZaznaczen {
    std::int64_t osoba = 0;
    TDateTime dzien = 0;
    std::vector<TDateTime> czasy;
};
// The lines of the overlap check: an error refuses the booking, a warning
// asks.
struct Zazebienia {
    std::vector<std::string> bledy;
    std::vector<std::string> ostrzezenia;
    bool operator==(const Zazebienia&) const = default;
};
// A marked time within 9 min 59 s of another order of the patient (both ends
// included, whatever the order's unit) is an error line; another order of
// the executing unit for the row's person on the row's day is a warning
// line. Dates in AFormatDaty, marked times in AFormatCzasu.
Zazebienia ZazebieniaZlecen(const std::vector<OpisZlecenia>& AZlecenia, const std::vector<WierszZaznaczen>& AWiersze,
                            std::int64_t AZakladWykonujacy, const std::string& AFormatDaty,
                            const std::string& AFormatCzasu);
// Raises the error lines joined; asks the warnings; false when the user
// answered No.
bool SprawdzZazebienia(const Zazebienia& AZazebienia);

// The queue needs the patient identified: with the basis to the queue
// ("T") a patient without a PESEL or document, or a baby without the insured
// person's, raises kBezTozsamosci.
inline constexpr const char* kBezTozsamosci =
    "Pacjenta bez podanego nr Pesel/dowodu/paszportu/nr EKUZ\n\rnie mozna zapisać do kolejki";
void SprawdzTozsamoscDoKolejki(TdmZlecenia& AZlecenia, const std::string& AWKolejce, std::int64_t APacjent);

// The slot of a marked time: the half-window searched on either side is the
// duty's slot length less a minute (a length of 0 or less counts as 10).
int PolowaOknaMinut(int ALimitW);
struct TerminDyzuru {
    std::int64_t dyzur = 0;
    std::int64_t pacjent = 0;
    std::int64_t pobyt = 0;
    std::int64_t osoba = 0;        // the duty's person
    TDateTime naKiedy = 0;         // the marked time
    int jednorazowo = 0;           // patients a slot takes
    int limitW = 0;                // the duty's slot length in minutes
    std::int64_t uzytkownik = 0;
    TDateTime teraz = 0;
};
// Takes the slot through REZERWACJA_WIZYTY inside the caller's transaction,
// up to three attempts (a failed call counts as none); the new order's key,
// 0 when the slot has no room.
std::int64_t RezerwujTermin(TQelClientDataSet& AZapytanie, const TerminDyzuru& ATermin);

// The order a booking moved (kinds "P" and "Y") is closed once the first new
// order is written: to be done ("D") it becomes resigned ("T", reason "5"),
// any other state done elsewhere ("G"); an order queued today leaves the
// queue. The orders module's queue test rests meanwhile. Nothing happens when
// the order is not found.
inline constexpr const char* kPrzeniesione = "Przeniesione w rejestracji";
void ZamknijPrzenoszoneZlecenie(TdmZlecenia& AZlecenia, std::int64_t APrzenoszone, std::int64_t AUzytkownik,
                                TDateTime ATeraz);

// A device time chosen for an order, written inside the booking's
// transaction under the lock of the device's row: its reservations at that
// time are counted against its capacity that day (the units in use times the
// patients a slot takes); a full time raises kTerminZajety and writes nothing.
inline constexpr const char* kTerminZajety = "Zaznaczony termin został w międzyczasie zajęty";
void ZarezerwujAparat(TQelClientDataSet& AZapytanie, TdmGrafiki& AGrafiki, std::int64_t AAparat, std::int64_t ADyzur,
                      std::int64_t AZlecenie, TDateTime ADataOd);

// The stay an order of the registration desk is written under (a session of
// kind "P" at a unit of group "R"; elsewhere nothing happens). With
// AZamknijInnyDzien (a booking, the reserve list) a current stay of another
// day than the session's DataPrzyjecia (today when 0) is closed first and
// opening the stay reloads the session's orders; without it (the order
// form) the orders stay as they are. When no stay is current the patient's
// stay of the day is taken, else a new one is begun: AZrodlo's fields by
// name (only those in ATylkoPola when given, never those in APomijane, both
// ",A,B,") and CHOROBAZAS1 from its CHOROBA go into it and it is saved; a failure cancels the stay's edit and raises.
// AUtworzono is set as soon as this call begins making a stay current:
// after a rollback PobytDlaZleceniaWycofaj puts the session back.
void UtworzPobytDlaZlecenia(TobjPrzychodni& ASesja, TQelClientDataSet& AZapytanie, TQelClientDataSet& AZrodlo,
                            bool AZamknijInnyDzien, const std::string& ATylkoPola, const std::string& APomijane,
                            TDateTime ADzis, bool& AUtworzono);
void PobytDlaZleceniaWycofaj(TobjPrzychodni& ASesja);

// After a booking or a reserve-list entry is committed: the session's
// condition WarunkiZlecenRejestracji is cleared, the session's orders are
// read again and AOstatnie becomes the current one.
void ZleceniaSesjiPoZapisie(TobjPrzychodni& ASesja, std::int64_t AOstatnie);

// The reserve-list entry.
struct WpisRezerwy {
    std::int64_t zakladWykonujacy = 0;
    std::int64_t osoba = 0;            // the list's person (OsobaGrafiku)
    std::int64_t dyzur = 0;            // the current duty row's key (0 none)
    std::string grupaZakladu;          // the duty's unit group
    TDateTime dataRezerwy = 0;         // the day the patient waits for
};

class TZapisRezerwy {
public:
    static constexpr const char* kJuzNaLiscie = "Pacjent już jest wpisany na listę rezerwową";

    TZapisRezerwy(TobjPrzychodni& ASesja, TPodstawaZleceniaPrzyjecia& APodstawa);
    ~TZapisRezerwy();
    TZapisRezerwy(const TZapisRezerwy&) = delete;
    TZapisRezerwy& operator=(const TZapisRezerwy&) = delete;

    // The logged-in user (ZLC_OSOBA).
    std::int64_t Uzytkownik = 0;
    // Today's clock; null: the workstation's.
    TDateTime (*Zegar)() = nullptr;

    // Before the transaction: a patient already waiting on the list raises
    // kJuzNaLiscie.
    void Sprawdz(const WpisRezerwy& AWpis);
    // Inside the transaction: the patient's row locked, the check again, the
    // order and its procedures; the order's key.
    std::int64_t Zapisz(const WpisRezerwy& AWpis);
    std::int64_t Zapisane() const { return zapisane_; }
    // After a rollback: a stay made by the attempt goes.
    void PoWycofaniu();

private:
    std::int64_t NaLiscie(const WpisRezerwy& AWpis);
    bool utworzonoPobyt_ = false;
    std::int64_t zapisane_ = 0;

    TobjPrzychodni& sesja_;
    TPodstawaZleceniaPrzyjecia& podstawa_;
    TQelSqlProvider* provider_ = nullptr;
    std::unique_ptr<TQelClientDataSet> zapytanie_;
};

// The booking: every mark of the dialog's duty list becomes an order of the
// patient to be done ("D"), its slot taken through REZERWACJA_WIZYTY inside
// the write transaction; one series key joins the orders of a save, only the
// first carries the queue number; a slot another workstation took goes to
// the end of the queue.
struct RezerwacjaTerminow {
    std::int64_t zakladWykonujacy = 0;
    std::string typZlecenia;            // the dialog's kind ("P", "Y": a move)
    std::int64_t przenoszone = 0;       // the moved order
    std::string uwagi;                  // the remarks memo
    bool trybAparatow = false;
    // The program's display formats of a date and of a date with time.
    std::string formatDaty = "yyyy-mm-dd";
    std::string formatCzasu = "yyyy-mm-dd hh:nn";
    // The session unit's PytanieOSkierowanie: the basis is confirmed first.
    bool pytanieOSkierowanie = false;
    // The executing unit's caption in the dialog.
    std::string opisZakladu;
    // The first free day from today for the dialog's conditions (the
    // urgent-case check); null: not checked.
    std::function<TDateTime()> pierwszaWolna;
    // Device mode: the chosen device times of the duty list's current row.
    std::function<std::vector<CzasAparatu>()> czasyAparatow;
    // The outside form module's acceptance of the booking, asked last;
    // null: no module.
    std::function<bool()> akceptacjaModulu;
    // The "Znany lekarz" box is shown and ticked (the facility is set): a
    // duty row with a ZnanyLekarz service books there too.
    bool znanyLekarz = false;
};

// A booking made in an outside service by an attempt, cancelled there when
// the attempt rolls back.
struct RezerwacjaZewnetrzna {
    bool znanyLekarz = false;      // else the portal
    std::int64_t id = 0;           // the service's booking id
    std::int64_t lekarz = 0;       // ZnanyLekarz: the duty's person and unit
    std::int64_t zaklad = 0;
    std::int64_t zlecenie = 0;     // the portal: the order, its duty's id
    std::int64_t wportalu = 0;
    TDateTime czas = 0;
};

class TZapisRezerwacji {
public:
    static constexpr const char* kZajetyPytanie =
        "Zaznaczony termin został w międzyczasie zajęty\n\rCzy zapisać na końcu kolejki ?\n\r(przy rezygnacji można "
        "odświeżyć grafik i spróbować ponownie)";
    static constexpr const char* kPrzesunieto = "UWAGA : przesunięto część zleceń na koniec kolejki";

    TZapisRezerwacji(TobjPrzychodni& ASesja, TPodstawaZleceniaPrzyjecia& APodstawa, TdmGrafiki& AGrafiki);
    ~TZapisRezerwacji();
    TZapisRezerwacji(const TZapisRezerwacji&) = delete;
    TZapisRezerwacji& operator=(const TZapisRezerwacji&) = delete;

    std::int64_t Uzytkownik = 0;
    TDateTime (*Zegar)() = nullptr;

    // Before the transaction: the queue identity, an urgent case booked
    // later than the first free day, an e-referral registered to another
    // unit, the basis confirmed where the session's unit asks it, the NFZ
    // checks of the basis, the overlaps with the patient's orders to be done
    // or under way, read from the database, and the outside module's
    // acceptance; false when the user answered No to a question or the
    // module refused.
    bool Sprawdz(TQelClientDataSet& AWykaz, const RezerwacjaTerminow& AR);
    // Inside the transaction: the orders of every mark; the first order's
    // key. A single mark whose slot was taken raises SilentAbort with
    // ZajetyPojedynczy() set, so the question is asked after the rollback;
    // NaKoncuKolejki set books it at the end of the queue.
    std::int64_t Zapisz(TQelClientDataSet& AWykaz, const RezerwacjaTerminow& AR);

    // After a rollback: a stay made by the attempt goes and the outside
    // bookings it made are cancelled there; the lines of those that could
    // not be (with their ids).
    std::vector<std::string> PoWycofaniu();
    // After the commit the outside bookings stay.
    void PoZatwierdzeniu() { zewnetrzne_.clear(); }
    // After a rollback because another workstation wrote the same duty at
    // that moment: the attempt is undone as by PoWycofaniu, and the marks it
    // moved to the end of the queue in AWykaz are put back, so that the next
    // attempt books as this one would have. True when it may be made again:
    // every outside booking of the attempt was cancelled there (else their
    // lines are given by the next PoWycofaniu).
    bool PoKonflikcie(TQelClientDataSet& AWykaz);

    static constexpr const char* kZnanyLekarzBlad = "Rejestracja w Znanym lekarzu nie powiodła się";
    static constexpr const char* kPortalBlad = "Rejestracja w portalu nie powiodła się";
    // An outside registration failed: the attempt stopped (SilentAbort) and
    // after the rollback the question is asked; Yes books again without it
    // (BezZnanegoLekarza or BezPortalu set).
    const std::string& PytanieUslugi() const { return pytanieUslugi_; }
    bool UslugaZnanegoLekarza() const { return uslugaZL_; }
    bool BezZnanegoLekarza = false;
    bool BezPortalu = false;
    // Booking again after a question answered after the rollback: the
    // checks before the transaction were answered already.
    bool Ponowienie() const { return NaKoncuKolejki || BezZnanegoLekarza || BezPortalu; }
    void KoniecPonowien() { NaKoncuKolejki = BezZnanegoLekarza = BezPortalu = false; }
    const std::vector<RezerwacjaZewnetrzna>& Zewnetrzne() const { return zewnetrzne_; }

    bool NaKoncuKolejki = false;
    bool ZajetyPojedynczy() const { return zajety_; }
    bool Przesuniete() const { return przesuniete_; }
    std::int64_t PierwszeZlecenie() const { return pierwsze_; }
    std::int64_t OstatnieZlecenie() const { return ostatnie_; }

private:
    std::int64_t ZapiszZlecenie(TQelClientDataSet& AWykaz, const RezerwacjaTerminow& AR, int AZnak, TDateTime ACzas,
                                std::int64_t ABooked, std::int64_t ASeria, bool APierwsze);

    TobjPrzychodni& sesja_;
    TPodstawaZleceniaPrzyjecia& podstawa_;
    TdmGrafiki& grafiki_;
    TQelSqlProvider* provider_ = nullptr;
    std::unique_ptr<TQelClientDataSet> zapytanie_;
    bool zajety_ = false;
    bool utworzonoPobyt_ = false;
    std::string pytanieUslugi_;
    bool uslugaZL_ = false;
    bool zleceniaZmienione_ = false;
    std::vector<RezerwacjaZewnetrzna> zewnetrzne_;
    std::vector<std::string> nieusuniete_;
    // A mark of the duty list the attempt moved to the end of the queue.
    struct PrzesunietyZnak {
        int wiersz = 0;         // the list's RecNo
        int para = 0;
        std::int64_t znak = 0;
        TDateTime czas = 0;
    };
    std::vector<PrzesunietyZnak> przesunieteZnaki_;
    bool przesuniete_ = false;
    std::int64_t pierwsze_ = 0;
    std::int64_t ostatnie_ = 0;
};

} // namespace qel
