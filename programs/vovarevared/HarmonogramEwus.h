#pragma once
// The group eWUŚ checks' daily schedule and the rules the wizard's run
// shares with it: the timed remark, the PESEL a patient is checked under,
// the schedule rows with their due rule, the one-second tick that never
// starts a run while one is going, and the log file of the remarks.
// Headless: the wizard's timer calls Tick, its run is handed in.
#include "QelDateTime.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qel {

// "dd-mm-yyyy HH:nn > " and the text.
std::string UwagaCzasowa(TDateTime czas, const std::string& tekst);

// The PESEL a patient is checked under: their own; without one, a patient
// at most 180 days old (rounded) with an insurer goes under the insurer's
// PESEL; else empty.
std::string PeselDoWeryfikacji(const std::string& pesel, std::int64_t ubezpieczyciel, TDateTime dataUrodzenia,
                               TDateTime dzis, const std::string& peselUbezpieczyciela);

// Writes the remarks to the log file: a new file (readable by its owner
// only) holds them alone; an existing one keeps its content and mode and
// gets a line of 62 "-" and the remarks after it. A folder, a link or a
// file that cannot be written is refused with the system's message.
void UwagiDoLogu(const std::string& sciezka, const std::string& uwagi);

struct WierszHarmonogramu {
    int Dzialanie = -1;
    TDateTime Godzina = 0;            // time of day
    TDateTime OstatnioWykonano = 0;   // 0: not yet
};

// A row is due when it last ran before today (or never) and now is at or
// past today's hour of the row.
bool WierszNalezny(const WierszHarmonogramu& w, TDateTime teraz);

class HarmonogramEwus {
public:
    // The run of one action, without the start question; an error is
    // caught by Tick.
    std::function<void(int dzialanie)> Przebieg;
    // A timed remark of the run's page; the remarks' text.
    std::function<void(const std::string&)> DodajUwage;
    std::function<std::string()> Uwagi;
    // "Do logu": the log file's path (empty: none).
    std::string Log;

    // Posting a row: both values needed ("Brak kompletu danych"); an hour
    // later than now runs today, else the first run is tomorrow. The rows
    // stay in the order of their hours.
    void Dodaj(std::optional<int> dzialanie, std::optional<TDateTime> godzina, TDateTime teraz);
    const std::vector<WierszHarmonogramu>& Wiersze() const { return wiersze_; }

    // "START" / "STOP"; while started no password-expiry warning is built.
    void Start() { FHRStarted = true; }
    void Stop() { FHRStarted = false; }
    bool Uruchomiony() const { return FHRStarted; }
    bool BlokadaKomWygasnieciaHasla() const { return FHRStarted; }
    bool PrzebiegHarmonogramu() const { return FHRWorked; }

    // A run by hand is going (the form's WORKING): set and cleared by the
    // wizard around it.
    bool FWorking = false;

    // The one-second tick: nothing while the form is being destroyed, the
    // schedule is stopped, a scheduled run is going or the form works;
    // otherwise every due row runs in the order of the hours. Returns how
    // many rows ran.
    int Tick(TDateTime teraz, bool niszczenie = false);

private:
    std::vector<WierszHarmonogramu> wiersze_;
    bool FHRStarted = false;
    bool FHRWorked = false;
};

} // namespace qel
