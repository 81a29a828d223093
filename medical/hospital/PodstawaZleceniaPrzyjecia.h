#pragma once
// The admission basis and the procedures of a booking made in the admission
// order dialog, without a window: the one-record basis the orders are
// written from (payer, referral, insurance document, queue, case, diagnosis,
// procedure), filled from the moved order, the stay, the patient or the
// office visit, with the payer a duty type gives and the default queue kept
// as the basis changes; the list of procedures to perform.
#include "QelClientDataSet.h"
#include "ZleceniePrzyjecia.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace qel {

class TDyzurLekPiel;
class TQelSqlProvider;
class TdmSystem;
class TobjPrzychodni;

class TPodstawaZleceniaPrzyjecia {
public:
    static constexpr const char* kJestProcedura = "W wykazie jest już wybrana procedura";

    TPodstawaZleceniaPrzyjecia(TdmSystem& system, const TQelParamList* AParametry = nullptr,
                               const TQelParamList* AZmienne = nullptr);
    ~TPodstawaZleceniaPrzyjecia();
    TPodstawaZleceniaPrzyjecia(const TPodstawaZleceniaPrzyjecia&) = delete;
    TPodstawaZleceniaPrzyjecia& operator=(const TPodstawaZleceniaPrzyjecia&) = delete;

    // One record: the basis of the order(s) to be written.
    TQelClientDataSet Skierowania;
    // The procedures to perform.
    TQelClientDataSet Procedury;

    // The payer letter of each duty type.
    std::map<std::string, std::string> Platnicy;
    // The start duty and the program's queue variables; dzien and the basis
    // fields are filled by UstawKolejke.
    WarunkiKolejki Kolejka;
    // The patient's fund branch (KASACHORYCH) for the payer rule.
    std::string KasaPacjenta;
    // The queue rule rests while the dialog reads its data.
    bool PodczasOdczytu = false;

    // An empty basis with one fresh record being edited: case "1", operated
    // side "N".
    void Nowa();
    // A fresh record filled from ARekord by field name, but the insurance
    // period (DOK_UBEZP_POCZATEK, DOK_UBEZP_KONIEC).
    void ZRekordu(TQelClientDataSet& ARekord);
    // The payer of the duty type, while the record is being edited.
    void UstawPlatnika(const std::string& ATypDyzuru);
    // The default queue for the day booked, while the record is being edited
    // and not read; an AP-KOLCE basis ("K") keeps its queue.
    void UstawKolejke(TDateTime ADzien);
    // Appends and posts a procedure; one already listed is refused.
    void DodajProcedure(std::int64_t AKlucz, const std::string& ANazwa, const std::string& AMKPM,
                        const std::string& ASymbol);

private:
    TdmSystem& system_;
    const TQelParamList* parametry_;
    const TQelParamList* zmienne_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet opisy_;
    bool wKolejce_ = false;
};

// What the basis starts from in the dialog.
struct StartPodstawy {
    std::string typ;                // the kind of the booking ("R", "P", "Y")
    std::int64_t przenoszone = 0;   // the order moved (kinds "P" and "Y")
    std::string typWizytyZakladu;   // TypWizyty of the executing unit's settings
    std::string typDyzuru;          // the duty type the payer comes from
    TDateTime dzien = 0;            // the day booked
};

// The initial basis: the moved order found in the session's orders, else
// (a registration) the current stay or the patient outside the office, or
// the current office visit in it; then the unit's visit type, the payer and
// the default queue.
void InicjujPodstawe(TobjPrzychodni& ASesja, TPodstawaZleceniaPrzyjecia& APodstawa, const StartPodstawy& AStart);

} // namespace qel
