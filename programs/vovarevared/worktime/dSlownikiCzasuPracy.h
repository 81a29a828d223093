#pragma once
// The working-time dictionaries: week types (which duty definitions of a
// schedule apply in a week), holidays and days off, kinds of work (payroll
// dictionary rows "TDZ" with their colour and payer) and kinds of absence
// with their settlement fields, and the generator of a year's holidays.
// Headless: the desk and the administrator's program link it unchanged.
#include "QelClientDataSet.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "SlownikiCzasuPracyReguly.h"
#include "SwietaRoku.h"

#include <memory>
#include <string>

namespace qel {

class TdmSystem;
class TQelSqlProvider;
class TransactionRunner;

class TdmSlownikiCzasuPracy {
public:
    explicit TdmSlownikiCzasuPracy(TdmSystem& system);
    ~TdmSlownikiCzasuPracy();
    TdmSlownikiCzasuPracy(const TdmSlownikiCzasuPracy&) = delete;
    TdmSlownikiCzasuPracy& operator=(const TdmSlownikiCzasuPracy&) = delete;

    TQelClientDataSet TypyTygodnia;
    TQelClientDataSet Swieta;
    TQelClientDataSet RodzajePracy;
    TQelClientDataSet RodzajeNieobecnosci;

    // The program's dictionaries: "KodPracy" names a kind of work's work code
    // (the calculated OpisRodzaju).
    TQelParamList ProgramParams;
    // The program's date format for the holiday dates; empty: as stored.
    std::string FormatDaty;
    // Where the writes run (the window's action transaction); null: the
    // system module's.
    std::shared_ptr<TransactionRunner> Runner;

    // Opens the week types by name; on an empty table the standard week
    // "Tydzień standardowy" of type "D" is made and saved first.
    void TypyTygodniaOtwarcie();
    // A new week type with a new key and type "K".
    void TypyTygodniaAppend();
    void TypyTygodniaZapisz();
    void TypyTygodniaAnuluj();
    // Refused for the standard week and for a type a schedule uses.
    void TypyTygodniaUsun();
    void TypyTygodniaWyczysc();
    // Whether the current week type is the standard week (type "D").
    bool TydzienStandardowy() const;

    // Opens all holidays by date and moves to the last one.
    void SwietaOtwarcie();
    // A new holiday of today, type "S", named "Święto".
    void SwietaAppend();
    void SwietaZapisz();
    void SwietaAnuluj();
    void SwietaUsun();
    void SwietaWyczysc();

    void RodzajePracyOtwarcie();
    // A new kind of work of type "TDZ" and work code "E".
    void RodzajePracyAppend();
    void RodzajePracyZapisz();
    void RodzajePracyAnuluj();
    void RodzajePracyUsun();
    void RodzajePracyWyczysc();

    void RodzajeNieobecnosciOtwarcie();
    void RodzajeNieobecnosciAppend();
    void RodzajeNieobecnosciZapisz();
    void RodzajeNieobecnosciAnuluj();
    void RodzajeNieobecnosciUsun();
    void RodzajeNieobecnosciWyczysc();

    // The year of the latest holiday; 0 when there is none.
    int RokOstatniegoSwieta();
    // Whether any holiday lies in the year.
    bool SwietaZdefiniowane(int rok);
    // Refuses ("W podanym roku święta są już zdefiniowane") a year that
    // already holds a holiday; asked before the question to the user.
    void SprawdzRokDoGenerowania(int rok);
    // Writes the holidays of the year in one transaction; when the year is
    // taken meanwhile (another workstation) nothing of it is written and the
    // same refusal is raised. The holiday dataset is opened afresh.
    void GenerujSwieta(int rok);

private:
    TdmSystem& system_;
    TQelSqlProvider* providers_[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    TQelClientDataSet query_;
    ModuleWork work_{system_, query_, &Runner};
};

} // namespace qel
