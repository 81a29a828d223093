#pragma once
// What the clinic activity imports (visits, orders and procedures done in
// the offices) share: the patient and the doctor of an input record found in
// the registers, and the label a rejected record is reported under. The
// imports never create patients or staff.
#include "QelClientDataSet.h"
#include "oDaneWizyty.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TdmSystem;
class TQelImportMapping;
class TQelSqlProvider;
class TobjPrzychodni;
class TdmProcedury;

// The earliest day an imported visit, order or procedure may carry.
TDateTime NajwczesniejszaDataImportu();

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
    // Whether a visit of the patient in the unit with that admitting person
    // and admission time is stored.
    bool JestWizyta(std::int64_t pacjent, std::int64_t zaklad, std::int64_t lekarz, TDateTime data);
    // The first visit of the patient in the unit on the day: its key (ID_NFZ),
    // stay, visit number and admitting person; all 0 when there is none.
    struct Wizyta {
        std::int64_t id = 0, pobyt = 0, wizyta = 0, osoba = 0;
    };
    Wizyta PierwszaWizytaDnia(std::int64_t pacjent, std::int64_t zaklad, TDateTime dzien);
    // The procedure of the dictionary with the symbol, 0 when there is none.
    std::int64_t Procedura(const std::string& symbol);
    // Whether the visit's medical record holds the procedure on that date.
    bool JestProcedura(const Wizyta& wizyta, std::int64_t zaklad, std::int64_t procedura, TDateTime data);
    std::string GrupaZakladu(std::int64_t zaklad);
    std::string NazwaZakladu(std::int64_t zaklad);
    // The first duty of the doctor of that type starting on the day in the
    // unit, 0 when there is none.
    std::int64_t Dyzur(std::int64_t zaklad, std::int64_t osoba, const std::string& typ, TDateTime dzien);
    // Whether an order of the patient on the duty for that day is stored.
    bool JestZlecenie(std::int64_t pacjent, std::int64_t dyzur, TDateTime dzien);
    std::vector<std::pair<std::string, std::string>> TypyDyzurow(std::int64_t zaklad, TDateTime dzien);

private:
    // The smallest first column the statement finds for the value (bound
    // `razy` times); 0 for an empty value or no row.
    std::int64_t Klucz(const std::string& sql, const std::string& value, int razy = 1);

    TdmSystem& system_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
};

// One visit of a file as the import reads it.
struct WizytaImportu {
    std::string nazwisko, imie, pesel, numer;     // as read
    TDateTime data = 0;                           // admission; 0 when unreadable
    std::string lekarzId, lekarzPesel, lekarzPrawo;
};

// The visits import into one office: for each record a new stay (kind "A")
// and its visit 1, numbered in the office's book, written through the clinic
// visit controller marked as data from outside.
class TdmImportWizyt {
public:
    // osoba: the current user's person (the controller's own).
    TdmImportWizyt(TdmSystem& system, std::int64_t osoba, KontekstWizyty kontekst = {});
    ~TdmImportWizyt();
    TdmImportWizyt(const TdmImportWizyt&) = delete;
    TdmImportWizyt& operator=(const TdmImportWizyt&) = delete;

    TdmImportPrzychodni& Rejestry() { return rejestry_; }
    TobjPrzychodni& Obiekt() { return *obiekt_; }
    TQelClientDataSet& Pacjenci();
    TQelClientDataSet& Wizyty();
    TQelClientDataSet& WizytyMemo();

    // The office the visits go to (0: none chosen): also the controller's
    // unit, with its open-data fields "Dozodor" and "NazwaDozodoru".
    void UstawDozodor(std::int64_t klucz);
    std::int64_t Dozodor() const { return dozodor_; }
    // The doctor's number taken when a record gives none; empty: no default.
    std::string DomyslnyNumerLekarza;

    // Checks before the run: "Brak dozodoru" without an office.
    void SprawdzPrzedImportem() const;
    // Writes one record; `przepisz` copies the schema's visit and memo
    // targets once the defaults are set. Every check comes before the first
    // write; a visit of the same patient, office, doctor and admission time
    // already stored is refused with "Wizyta jest już zapisana", so a rerun
    // of a file adds nothing. Raises qel::Error with the record's reason.
    void Zapisz(const WizytaImportu& w, const std::function<void(TQelClientDataSet&, TQelClientDataSet&)>& przepisz);
    // Drops the pending patient, stay and visit edits of a refused record.
    void Anuluj();
    // The mapping's current record (targets "PC.", "RC.", "RM.") written
    // whole or not at all, as the window runs it; a refused record raises
    // qel::Error with its label and reason ("… z dnia : … --> …").
    void Rekord(const TQelImportMapping& mapping, const std::vector<std::string>& cele);

private:
    TdmSystem& system_;
    TdmImportPrzychodni rejestry_;
    std::unique_ptr<TobjPrzychodni> obiekt_;
    std::int64_t dozodor_ = 0;
};

// One procedure of a file as the import reads it.
struct ProceduraImportu {
    std::string pesel, numer;                     // as read
    std::string icd9, symbol, nazwa;
    TDateTime data = 0;                           // 0 when unreadable
    long long ilosc = 0;
    std::string uwagi;
    std::string lekarzId, lekarzPesel, lekarzPrawo;
};

// The procedures import of one office: each record a medical-record entry
// on the patient's first visit in the office that day, under the procedure
// of the dictionary whose symbol is "ICD9_SYMBOL" (upper-cased), added to
// the dictionary when the record names it and the dictionary has none.
class TdmImportProcedur {
public:
    TdmImportProcedur(TdmSystem& system, std::int64_t osoba, KontekstWizyty kontekst = {});
    ~TdmImportProcedur();
    TdmImportProcedur(const TdmImportProcedur&) = delete;
    TdmImportProcedur& operator=(const TdmImportProcedur&) = delete;

    TdmImportPrzychodni& Rejestry() { return rejestry_; }
    void UstawDozodor(std::int64_t klucz);
    std::int64_t Dozodor() const { return dozodor_; }
    // "Brak dozodoru" without an office.
    void SprawdzPrzedImportem() const;
    // Writes one record. Every check comes before the first write, so a
    // refused record adds no procedure to the dictionary either; a
    // procedure already recorded on that visit with that date is refused
    // with "Procedura jest już zapisana". Raises qel::Error with the reason.
    void Zapisz(const ProceduraImportu& p);
    // Drops a pending medical-record or dictionary edit of a refused record.
    void Anuluj();
    // The mapping's current record (targets "PC.", "PR.") written whole or
    // not at all, as the window runs it; a refused record raises qel::Error
    // with its label and reason ("… z dnia : … --> …").
    void Rekord(const TQelImportMapping& mapping);

private:
    TdmSystem& system_;
    TdmImportPrzychodni rejestry_;
    std::unique_ptr<TobjPrzychodni> obiekt_;
    std::unique_ptr<TdmProcedury> procedury_;
    std::int64_t dozodor_ = 0;
};

// One order of a file as the import reads it.
struct ZlecenieImportu {
    std::string nazwisko, imie, pesel, numer;     // as read
    TDateTime data = 0;                           // registration; 0 when unreadable
    TDateTime naKiedy = 0;                        // the visit's day and hour
    std::string lekarzId, lekarzPesel, lekarzPrawo;
};

// The orders import: each current record a stay in the registration unit
// and an order booked on the doctor's duty of the chosen type that day in
// the office.
class TdmImportZlecen {
public:
    TdmImportZlecen(TdmSystem& system, std::int64_t osoba, KontekstWizyty kontekst = {});
    ~TdmImportZlecen();
    TdmImportZlecen(const TdmImportZlecen&) = delete;
    TdmImportZlecen& operator=(const TdmImportZlecen&) = delete;

    TdmImportPrzychodni& Rejestry() { return rejestry_; }
    TobjPrzychodni& Obiekt() { return *obiekt_; }
    TQelClientDataSet& Zlecenia();
    // The office and its unit group (D, Z or another).
    void UstawDozodor(std::int64_t klucz);
    void UstawRejestracje(std::int64_t klucz) { rejestracja_ = klucz; }
    void UstawTypDyzuru(const std::string& typ) { typDyzuru_ = typ; }
    // The duty types (ident, name) of the office's duties from `dzien` on
    // whose doctor is of staff group L, P, O or T, by name.
    std::vector<std::pair<std::string, std::string>> TypyDyzurow(TDateTime dzien);
    // Today; tests replace it.
    std::function<TDateTime()> Dzis;

    // "Brak dozodoru", "Brak typu dyżuru", "Brak rejestracji".
    void SprawdzPrzedImportem() const;
    // Writes one record; false for an order before today (skipped without
    // a remark). Every check comes before the first write; an order of the
    // patient on the same duty and day already stored is refused with
    // "Zlecenie jest już zapisane". Raises qel::Error with the reason.
    bool Zapisz(const ZlecenieImportu& z, const std::function<void(TQelClientDataSet&)>& przepisz);
    void Anuluj();
    // The mapping's current record (targets "PC.", "ZC.") written whole or
    // not at all, as the window runs it; false for an order before today.
    // A refused record raises qel::Error with its label and reason
    // ("… na dzień : … --> …").
    bool Rekord(const TQelImportMapping& mapping, const std::vector<std::string>& cele);

private:
    TdmSystem& system_;
    TdmImportPrzychodni rejestry_;
    std::unique_ptr<TobjPrzychodni> obiekt_;
    std::int64_t osoba_ = 0;
    std::int64_t dozodor_ = 0, rejestracja_ = 0;
    std::string grupa_, typDyzuru_;
};

// The dictionary symbol of an imported procedure: "ICD9_SYMBOL" upper-cased.
std::string SymbolProceduryImportu(const std::string& icd9, const std::string& symbol);

// The label of a rejected record: "Nazwisko Imię", then " (Pesel : …)" with
// the PESEL as read or else " (Numer : …)" with the number as read, then
// `data` (" z dnia : 2026-12-28", " na dzień : …").
std::string OpisRekorduPrzychodni(const std::string& nazwisko, const std::string& imie, const std::string& pesel,
                                  const std::string& numer, const std::string& data);

} // namespace qel
