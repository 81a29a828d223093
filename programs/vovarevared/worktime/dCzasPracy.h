#pragma once
// Staff working time: schedules (standard ones shared by name, individual
// ones of one person), their week rows (one per week type), the duty
// definitions of each weekday of a week row, a person's schedule by
// employment, and the rule of which week row applies to a date. The datasets
// of duties, worked hours, absences, their settlement and the pay bases are
// held here too and filled by the parts that use them. Headless: the desk
// and the administrator's program link it unchanged; each working-time
// window makes its own.
#include "QelClientDataSet.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelWeekCalendar.h"
#include "RegulaTygodnia.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelSqlProvider;
class TransactionRunner;

class TdmCzasPracy;

// One duty definition as an item of the week grid: the base duty with the
// place of work and the booking settings.
class TDutyHours : public TQelDutyHours {
public:
    using TQelDutyHours::TQelDutyHours;
    void Assign(const TQelDutyHours& source) override;
    std::unique_ptr<TQelDutyHours> Clone() const override;

    // Fills the item from the current duty definition of ds (the unit's
    // name, group and service module read through the module), then its
    // description; the item is enabled.
    void ToDuty(TQelClientDataSet& ds, TdmCzasPracy& dm);
    // Writes the item into the current row of ds (edited or inserted).
    void FromDuty(TQelClientDataSet& ds) const;
    // The label text: the day, the place, the hours and the kind of work
    // (its name from the section "TypyDyzurow") with the description.
    void CreateDescription(const TQelParamList& params);

    std::int64_t zaklad = 0;
    std::string OpisZakladu, GrupaZakladu, ModulObslugi, Budynek, Lokal;
    int Limit = 0, Jednorazowo = 1, Lp_start = 1;
    std::string Zaokraglenie = "15";
};

class TdmCzasPracy {
public:
    explicit TdmCzasPracy(TdmSystem& system);
    ~TdmCzasPracy();
    TdmCzasPracy(const TdmCzasPracy&) = delete;
    TdmCzasPracy& operator=(const TdmCzasPracy&) = delete;

    TQelClientDataSet Grafik;
    TQelClientDataSet GrafikTygodniowy;
    TQelClientDataSet DefDyzuru;
    TQelClientDataSet OsobaGraf;
    TQelClientDataSet Dyzur;
    TQelClientDataSet Nieobecnosci;
    TQelClientDataSet WykazNieobecnosci;
    TQelClientDataSet Godz_pracy;
    TQelClientDataSet Czas_pracy;
    TQelClientDataSet RozliczenieNieobecnosci;
    TQelClientDataSet SrednieZasUrl;

    // The program's dictionaries ("DniTygodnia", "TypyDyzurow") and its
    // variables (section "Wskazniki"), read at creation from the running
    // program; a test sets them.
    TQelParamList ProgramParams;
    // Where the writes run (the window's action transaction); null: the
    // system module's.
    std::shared_ptr<TransactionRunner> Runner;

    // Flags other parts consult.
    bool SynchronizacjaGrafikow = false;
    bool PodczasBlokowania = false;
    bool ObslugaPortalu = false;
    bool SynchronizacjaNieobecnosci = false;
    int PobieranieNieobecnosci = 0;
    int RodzajGrafikuPrzychodni() const { return rodzajGrafiku_; }
    int Indywidualny() const { return indywidualny_; }
    // The doctor's services in the booking portal, sections by unit key,
    // lines "<service id>=<name>".
    std::string SpecjalnosciDoktora;
    // Reads the settings of the section "Wskazniki" of the variables.
    void CzytajUstawienia(const TQelParamList& zmienne);

    // Schedules.
    void GrafikOtworz(int indywidualny, std::int64_t klucz);
    void GrafikAppend();
    // Posts and applies; a new schedule gets its standard week row.
    void GrafikZapisz();
    void GrafikAnuluj();
    // Refused while an employment definition names the schedule or a person
    // has it; its week rows go first.
    void GrafikUsun();
    void GrafikWyczysc();

    void GrafikTygodniowyOtworz(std::int64_t grafik);
    // Refused ("W grafiku występuje już wskazany typ tygodnia") when the
    // schedule has a row of the week type, also when another workstation
    // stored one meanwhile; nothing is written then.
    void GrafikTygodniowyAppend(std::int64_t typTygodnia);
    // The week row and all its duty definitions.
    void GrafikTygodniowyUsun();
    void GrafikTygodniowyWyczysc();

    void DefDyzuruOtworz(std::int64_t grafikTygodniowy);
    void DefDyzuruAppend();
    void DefDyzuruZapisz();
    void DefDyzuruAnuluj();
    void DefDyzuruUsun();

    void SynchronizujGrafik();
    void SynchronizujTydzien();

    // A person's schedules for an employment (0: none).
    void OsobaGrafOtworz(std::int64_t osoba, std::int64_t angaz);
    // Assigns schedule grafik; below 1 an individual schedule named nazwa is
    // made (with its standard week row) and assigned.
    void OsobaGrafNowy(std::int64_t grafik, const std::string& nazwa);
    // Removes the assignment; an individual schedule goes with it.
    void OsobaGrafUsun();
    void OsobaGrafWyczysc();

    // The week row of a date over the person's duty diagram (one decision
    // per week, cleared before a generation run), and the holiday test.
    int WyznaczTydzien(const std::vector<WierszDiagramu>& diagram, TDateTime pon, TDateTime data, bool& datowany)
    {
        return regula_.WyznaczTydzien(diagram, pon, data, datowany);
    }
    RegulaTygodnia& Regula() { return regula_; }

    // What the schedule windows list: the week types and the standard
    // schedules by name (key, name), the colours of the kinds of work that
    // have one (ident=colour lines), a person's surname and first name.
    using Pozycje = std::vector<std::pair<std::int64_t, std::string>>;
    Pozycje TypyTygodniaLista();
    Pozycje GrafikiStandardowe();
    std::vector<std::string> KoloryRodzajowPracy();
    std::string NazwaOsoby(std::int64_t osoba);
    // The duty definitions of the open week row as grid items, in row order.
    std::vector<std::unique_ptr<TDutyHours>> DyzuryTygodnia();
    // Moves to the definition of the open week row on that day at that start;
    // raises "Błąd systemu - brak opisu dyżuru" when there is none.
    void ZnajdzDefDyzuru(int dzien, int startMinut);
    // Stores a grid item: a new definition, or the one found by its day and
    // start before the change.
    void ZapiszDyzur(const TDutyHours& dyzur);
    void ZapiszDyzur(const TDutyHours& dyzur, int staryDzien, int staryStart);
    void UsunDyzur(int dzien, int startMinut);
    std::int64_t BiezacyGrafikTygodniowy() const { return grafikTygodniowy_; }

    // A unit's name, group and service module (empty for none).
    struct Zaklad {
        std::string Nazwa, Grupa, ModulObslugi;
    };
    Zaklad OpisZakladu(std::int64_t klucz);

private:
    void LiczDefDyzuru(TQelFields& fields);
    // The rows (KLUCZ, NAZWA) the statement selects.
    Pozycje Lista(const std::string& sql);
    // The item into the definition being edited or inserted, saved.
    void ZapiszWiersz(const TDutyHours& dyzur);

    TdmSystem& system_;
    TQelSqlProvider* providers_[12] = {};
    TQelClientDataSet query_;
    ModuleWork work_{system_, query_, &Runner};
    int indywidualny_ = 0;
    int rodzajGrafiku_ = 0;
    std::int64_t osoba_ = 0, angaz_ = 0;
    std::int64_t grafik_ = 0, grafikTygodniowy_ = 0;
    std::map<std::int64_t, std::string> nazwyTygodni_;
    std::map<std::int64_t, Zaklad> zaklady_;
    RegulaTygodnia regula_;
};

} // namespace qel
