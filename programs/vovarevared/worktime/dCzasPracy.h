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
#include "QelDecimal.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "QelWeekCalendar.h"
#include "RegulaTygodnia.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TdmSystem;
class TQelSqlProvider;
class TransactionRunner;

class TdmCzasPracy;
class TdmZnanyLekarz;
class TQelOpenDataObject;

// The name of a booking-portal service in the doctor's services (lines
// "<service id>=<name>"), empty when it is not there.
std::string OpisUslugi(const std::string& specjalnosci, std::int64_t usluga);

// A new duty starts with no bookings (its occupancy counters 0).
void ZeroweZajecie(TQelClientDataSet& ds);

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

    // Duties of a month (person, employment, year, month), generated from
    // the person's schedules or added one by one. Every save checks the kind
    // of work, the unit, the end and the overlap with the person's other
    // duties of the employment.
    void DyzurOtwarcie(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac);
    // The whole month from the schedules, each new duty's bookings blocked
    // when blokada; the duties a check refused are in PominieteDyzury.
    void DyzurUtworzMiesiac(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac, bool blokada);
    // The month per version of the employment, each version with its own
    // unit and its own part of the month; into ds, or into Dyzur (applied)
    // when ds is null.
    void DyzurUtworzDlaAngazu(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac,
                              TQelClientDataSet* ds = nullptr);
    void CzasPracyDlaAngazu(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac,
                            TQelClientDataSet* ds = nullptr)
    {
        DyzurUtworzDlaAngazu(osoba, angaz, rok, miesiac, ds);
    }
    // The generator for the days od..do (whole days, both inclusive) of the
    // month; zaklad is the unit of definitions that name none.
    void CzasPracyZGrafiku(TQelClientDataSet& ds, std::int64_t osoba, std::int64_t angaz, std::int64_t zaklad,
                           int rok, int miesiac, TDateTime od, TDateTime do_, bool blokujNowe);
    // Deletes the open month's duties, or blocks (or frees) their bookings.
    void DyzurUsunMiesiac();
    void DyzurBlokadaMiesiaca(bool blokada);
    // Whether a holiday is defined on or after the first day of the month.
    bool SaSwietaOd(int rok, int miesiac);
    // Refuses removing the open month when an order other than a withdrawn
    // one is booked on its duties or a duty was published.
    void SprawdzUsuniecieMiesiaca();
    // A new duty 08:00-16:00 on the day after the current one, kept inside
    // the open month, with the current duty's unit, visit length, patients
    // per slot and kind of work.
    void DyzurAppend();
    void DyzurZapisz();
    void DyzurAnuluj();
    // Refused while the duty is in a portal or any order names it.
    void DyzurUsun();
    void DyzurWyczysc();
    bool TworzenieGrafikuMiesiecznego() const { return tworzenieMiesiaca_; }
    // Whether the user may change duties that are published or booked on
    // (right "ZMIANYGRAFIKU" of "MEDYCYNA"): with it a guard asks, without
    // it the guard refuses. Read at creation from the running program.
    bool PrawoZmianyGrafiku = false;
    // The booking-portal service of the duty when its edit began (0 for a
    // new duty).
    std::int64_t DyzurZnanyLekarzBefore = 0;
    // The booking-portal link (none without the portal): a saved duty with
    // a service publishes its free slots there once the save has committed
    // (a save or a generation rolled back sends nothing). What failed then
    // is in BledyZnanegoLekarza and the duty stays saved; a duty that was
    // not in the portal before is left without its service.
    TdmZnanyLekarz* dmZnanyLekarz = nullptr;

    // Absences of a person's employment (0: none), by first day. Every save
    // checks the kind, the order of the dates and the whole-day overlap with
    // the person's other absences of the employment, under the same lock as
    // the duties; one sent to a portal is not deleted. The first day, the
    // last day and the calendar days follow one another.
    void NieobecnosciOtworz(std::int64_t osoba, std::int64_t angaz);
    void NieobecnosciAppend();
    void NieobecnosciZapisz();
    void NieobecnosciAnuluj();
    void NieobecnosciUsun();
    void NieobecnosciWyczysc();
    // The kinds of absence a form offers, lines "<ident>=<name>": the
    // program's dictionary "RodzajeNieobecnosci" when it has one, else the
    // kinds stored, by identifier.
    std::vector<std::string> RodzajeNieobecnosciSlownik();
    // The settlement rows and pay bases of the current absence follow it
    // while SynchronizacjaNieobecnosci is on.
    void SynchronizujNieobecnosc();
    // The absences of every person overlapping the period of the object's
    // "NieobecnoscOd"-"NieobecnoscDo", one row per version of the absence's
    // employment, narrowed by the object's employment, person and "Sql"
    // filters (every value bound).
    void WykazNieobecnosciOtworz(const TQelOpenDataObject& warunki);
    // Opens a list narrowed by a saved condition (the framework's checker, in
    // a read-only transaction); null: a list with a condition is refused.
    std::function<void(TQelClientDataSet& dataSet, const std::string& listSql, const std::vector<Variant>& params,
                       const std::string& condition, const std::string& paramLines)>
        OpenWithCondition;

    // Worked hours of a month (person, employment, year, month): typed, or
    // copied from the month's duties no absence covers. Every save checks
    // the kind of work and unit, the open month, the end and the overlap.
    void Godz_pracyOtwarcie(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac);
    // Copies the uncovered duties of the employment's part of the month in
    // one transaction: a refused row leaves nothing of the copy.
    void Godz_pracyUtworzMiesiac(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac);
    void Godz_pracyUsunMiesiac(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac);
    void Godz_pracyAppend();
    void Godz_pracyZapisz();
    void Godz_pracyAnuluj();
    void Godz_pracyUsun();
    void Godz_pracyWyczysc();
    // The month's summary of due hours (duties) and real hours (worked
    // hours) per day, unit, kind of work and kind of absence ("-" none).
    void Czas_pracyOtwarcie(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac);
    void Czas_pracyUsun(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac);
    // Rebuilds the month's summary from the kinds of work counted ("E"),
    // each sum rounded to 4 decimals; the summary is open on it afterwards.
    void ObliczCzas_pracy(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac);

    // The monthly settlement of an absence: its rows by payroll period.
    // Typing the day counts or hours of a row re-prices it (not during a
    // split).
    void RozliczenieNieobecnosciOtworz(std::int64_t nieobecnosc);
    void RozliczenieNieobecnosciAppend();
    void RozliczenieNieobecnosciZapisz();
    void RozliczenieNieobecnosciAnuluj();
    void RozliczenieNieobecnosciUsun();
    void RozliczenieNieobecnosciWyczysc();
    // Splits the current (saved) absence into one row per calendar month:
    // the missing duties and the stale worked hours of a month are offered
    // first (questions before any row is written), then every row is
    // written in one transaction; a failure writes none of them and rows
    // made before are kept.
    void PodzielCzasNieobecnosci();
    bool RozliczanieNieobecnosci() const { return rozliczanie_; }

    // The monthly pay bases of an absence's average: the period ending
    // with the month of data (or the one before it), at most ilMcy months
    // and not before the start of work.
    void SrednieZasUrlOtworz(std::int64_t angaz, int ilMcy, const std::string& rodzaj, TDateTime data,
                             bool biezacyMiesiac);
    void SrednieZasUrlAppend();
    void SrednieZasUrlZapisz();
    void SrednieZasUrlAnuluj();
    void SrednieZasUrlUsun();
    void SrednieZasUrlWyczysc();
    // Adds and computes the months of the period that have no row (for an
    // absence of a sickness or leave code); rows there are kept.
    void SrednieZasUrlUtworz();
    // Computes the current row from the payroll lists and the working time;
    // true when any payroll component was found for it.
    bool SrednieZasUrlWylicz();
    // The current absence's daily rate (hourly for kinds counted in hours)
    // from the open bases, or the previous sickness's rate after a short
    // break when the user takes it; warnings in err. nnKr is the monthly
    // minimum wage (0: none), rokNnKr the last year it tops bases up.
    void WyliczStawke(Decimal& kwota, std::string& err, const Decimal& nnKr, int rokNnKr);
    struct OkresSredniej {
        std::int64_t Angaz = 0, Osoba = 0;
        std::string Rodzaj;
        int RokPocz = 0, MiesPocz = 0, RokKon = 0, MiesKon = 0, Miesiecy = 0;
    };
    const OkresSredniej& Okres() const { return okres_; }

    // The payroll's processed period (section "PLACE") and the decimals of
    // a year's rates (keys "ZaokraglenieSrZasilku", "ZaokraglenieSrUrlopu"
    // of the year's ":Place.Inne"), read from the running program; a test
    // sets them.
    int PlaceRok = 0, PlaceMiesiac = 0;
    std::function<int(int rok, const std::string& klucz)> CyfryRoku;

    // A duty the generation dropped: its start, end and the refusal.
    struct PominietyDyzur {
        TDateTime Od = 0, Do = 0;
        std::string Powod;
        bool operator==(const PominietyDyzur&) const = default;
    };
    std::vector<PominietyDyzur> PominieteDyzury;
    std::vector<std::string> BledyZnanegoLekarza;

private:
    // One duty definition of the person's diagram.
    struct DefinicjaDiagramu {
        int Dzien = 0, OdMinut = 0, IleMinut = 0;
        std::string Typ, Inny, Zaokraglenie, DoPortalu, Video;
        std::int64_t Zaklad = 0, ZnanyLekarz = 0;
        int Limit = 0, Jednorazowo = 1, LpStart = 1;
    };
    void WypelnijRekordCzasu(const DefinicjaDiagramu& def, TQelClientDataSet& ds, std::int64_t osoba,
                             std::int64_t angaz, std::int64_t zaklad, TDateTime dzien, bool blokujNowe);
    void DyzurPrzedZapisem(TQelClientDataSet& ds);
    void DyzurPrzedEdycja(TQelClientDataSet& ds);
    bool PublikujWZnanymLekarzu(TQelClientDataSet& ds) const;
    // The booking-portal office of the duty's unit; raises when the link
    // has none.
    std::string DozodorDyzuru(TQelClientDataSet& ds) const;
    // A duty a save or a generation run is to publish in the booking portal
    // once its transaction has committed: its key and office, and whether it
    // was not there before (a failed send then clears its service).
    struct PublikacjaDyzuru {
        std::int64_t Klucz = 0;
        std::string Dozodor;
        bool Nowa = false;
        bool Generowana = false;
    };
    // The work's after-commit step: sends the duties gathered while it ran,
    // read again from the table (a duty not stored is left out); the
    // failures go to BledyZnanegoLekarza, never raised.
    std::function<void()> PoZapisieDyzurow();
    void OpublikujDyzury(const std::vector<PublikacjaDyzuru>& publikacje, bool paczka);
    // The calculated columns of a duty: its day, hours and length, the kind
    // of work, the absence covering it, the unit, the holiday, the booking
    // lock and the booking load.
    void DodajKolumnyDyzuru();
    void LiczDyzur(TQelFields& fields);
    // The columns a duty and a block of worked hours share: the day, hours
    // and length, the kind of work and its code, the day's name and holiday.
    static void DodajKolumnyCzasu(TQelClientDataSet& ds);
    void LiczCzas(TQelFields& fields);
    std::string KodPracy(const std::string& typ);
    std::pair<std::string, std::string> Swieto(TDateTime dzien);
    // Absences: the calculated columns of the kind, the date rules, the checks.
    struct RodzajNieobecnosci {
        std::string Nazwa, Rodzaj, TypMiesiecy, BiezacyMiesiac, TypDni, GodzZKarty;
        Variant DniNieplatne, DniNieplatneDo, DniFirma, DniFirma50;
    };
    void DodajKolumnyNieobecnosci(TQelClientDataSet& ds, bool wlasne);
    void LiczNieobecnosc(TQelFields& fields, bool wlasne);
    const RodzajNieobecnosci* Rodzaj(const std::string& ident);
    void NieobecnoscPrzedZapisem(TQelClientDataSet& ds);
    void ZmianaDatNieobecnosci(const std::string& pole);
    void RozliczenieNieobecnosciZamknij();
    // An absence with its kind, read by its key.
    struct DaneNieobecnosci {
        std::int64_t Klucz = 0, Osoba = 0, Angaz = 0;
        std::string Typ, Kod, TypDni, TypMiesiecy, GodzZKarty;
        TDateTime Od = 0, Do = 0;
        double Procent = 0;
        Decimal Stawka{0, 2};
        std::int64_t DniFirma = 0, DniFirma50 = 0;
    };
    DaneNieobecnosci CzytajNieobecnosc(std::int64_t klucz);
    DaneNieobecnosci BiezacaNieobecnosc();
    int Cyfry(int rok, bool choroba);
    void DodajKolumnyRozliczenia();
    void LiczRozliczenie(TQelFields& fields);
    void ZmianaRozliczenia(const std::string& pole);
    void OdswiezKorekty();
    std::string NazwaMiesiaca(int miesiac) const;
    struct WierszRozliczenia;
    WierszRozliczenia PoliczMiesiac(const DaneNieobecnosci& n, TDateTime od, TDateTime do_);
    void DodajKolumnySrednich();
    struct CzasMiesiaca;
    CzasMiesiaca CzasPracyMiesiaca(const DaneNieobecnosci& n, int rok, int miesiac);
    // Worked hours.
    void GodzinyPrzedZapisem(TQelClientDataSet& ds);
    std::vector<Variant> MiesiacGodzin(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac) const;
    // The lock of a person's duties of an employment, held by the running
    // write transaction.
    void BlokujOsobe(std::int64_t osoba, std::int64_t angaz);
    // Locks the open month's duties in the running write transaction.
    void ZablokujDyzuryMiesiaca();
    std::vector<Variant> MiesiacParametry() const;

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
    std::int64_t dyzurOsoba_ = 0, dyzurAngaz_ = 0;
    int dyzurRok_ = 0, dyzurMiesiac_ = 0;
    bool tworzenieMiesiaca_ = false;
    // The duties a generation run has posted but not applied yet (start,
    // end), so that its own rows are tested for overlap too.
    std::vector<std::pair<TDateTime, TDateTime>> generowane_;
    bool generowanie_ = false;
    bool aktualizujZnanegoLekarza_ = false;
    // The duties to publish after the commit, and whether a generated month
    // goes in one batch to the link's only office.
    std::vector<PublikacjaDyzuru> doZnanegoLekarza_;
    bool paczkaMiesiaca_ = false;
    // Whether orders named the duty when its edit began (accepted then).
    bool zleceniaPrzyEdycji_ = false;
    std::int64_t godzOsoba_ = 0, godzAngaz_ = 0;
    int godzRok_ = 0, godzMiesiac_ = 0;
    // The blocks the running copy of duties has posted but not applied yet.
    std::vector<std::pair<TDateTime, TDateTime>> kopiowane_;
    bool kopiowanie_ = false;
    bool zmianaDat_ = false;
    std::map<std::string, RodzajNieobecnosci> rodzaje_;
    bool rodzajeWczytane_ = false;
    std::map<std::int64_t, std::string> nazwyJednostek_;
    std::map<std::string, std::string> kodyPracy_;
    bool kodyPracyWczytane_ = false;
    std::map<std::int64_t, std::pair<std::string, std::string>> swieta_;
    bool rozliczanie_ = false;
    DaneNieobecnosci rozliczana_;
    std::map<std::int64_t, int> ostatnieKorekty_;
    std::map<std::int64_t, std::string> opisyList_;
    OkresSredniej okres_;
};

// The booking-portal link's offices: name and unit key, in its order.
std::vector<std::pair<std::string, std::string>> DozodoryZnanegoLekarza(const TdmZnanyLekarz& zl);

} // namespace qel
