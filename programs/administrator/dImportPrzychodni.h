#pragma once
// What the clinic activity imports (visits, orders and procedures done in
// the offices) share: the patient and the doctor of an input record found in
// the registers, and the label a rejected record is reported under. The
// imports never create patients or staff.
#include "QelClientDataSet.h"

#include <cstdint>
#include <string>

namespace qel {

class TdmSystem;
class TQelSqlProvider;

class TdmImportPrzychodni {
public:
    explicit TdmImportPrzychodni(TdmSystem& system);
    ~TdmImportPrzychodni();
    TdmImportPrzychodni(const TdmImportPrzychodni&) = delete;
    TdmImportPrzychodni& operator=(const TdmImportPrzychodni&) = delete;

    // The patient of a record from the PESEL and the number as read: the
    // PESEL counts only with its 11 characters, the number is upper-cased.
    // Sought by PESEL, then by number, then, for a 7-character number, as
    // the end of a stored number after three characters of any kind (the
    // number itself is matched literally). Raises "Brak/błędne dane
    // identyfikacyjne" with neither, "Niejednoznaczny identyfikator
    // pacjenta" when two or more stored numbers end with it and "Brak
    // pacjenta w systemie" when none is found.
    std::int64_t Pacjent(const std::string& peselPliku, const std::string& numerPliku);
    // The staff person by number, else by PESEL, else by licence symbol; an
    // empty value is not sought. 0 when none is found.
    std::int64_t Lekarz(const std::string& id, const std::string& pesel, const std::string& symbol);

private:
    TdmSystem& system_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
};

// The label of a rejected record: "Nazwisko Imię", then " (Pesel : …)" with
// the PESEL as read or else " (Numer : …)" with the number as read, then
// `data` (" z dnia : 2026-12-28", " na dzień : …").
std::string OpisRekorduPrzychodni(const std::string& nazwisko, const std::string& imie, const std::string& pesel,
                                  const std::string& numer, const std::string& data);

} // namespace qel
