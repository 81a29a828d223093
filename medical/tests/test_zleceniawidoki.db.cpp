// The order views: every statement builder against its golden file and,
// once, against a database made by the updater's scripts with orders chosen
// to sit on each side of every rule; hostile input; the procedures of an
// order; the cursor synchronisation of doctor's orders.
#include "ZleceniaPola.h"
#include "ZleceniaZapytania.h"
#include "dZlecenia.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelIndexStatistics.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

using namespace qel;

namespace {

// The whole suite runs on a frozen date, Sunday 15 March 2026. The seeded dates and the expected
// keys are chosen around it, so moving it shifts which orders count as planned, overdue or due
// today.
const TDateTime kDzis = EncodeDate(2026, 3, 15);

// The time parts default to midnight, so D(2026, 3, 15) is the bare day and D(2026, 3, 15, 10, 47,
// 30) a moment within it. Seeded orders use both, which shows whether a rule compares whole days
// or moments.
TDateTime D(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return EncodeDate(y, m, d) + EncodeTime(h, n, s, 0);
}
Variant V(TDateTime t) { return Variant::FromDateTime(t); }

// One input that the screen would hand over: the field's name and the value put into it. A field a
// case leaves out is not set at all, which is different from setting it to 0.
struct Pole {
    const char* name;
    Variant value;
};

// A case is shared by the golden-file, the query plan and the database tests. The name is also the
// golden file's name and the key of the plan table, so it must stay unique and valid as a file
// name. `wykaz` chooses the builder: true for the order lists, false for the orders of a working
// context, and only the latter reads naDzisiaj, skrRoot and skrExtension. `keys` is compared in
// row order, so it fixes the sorting as well as the selection.
struct Przypadek {
    const char* name;
    bool wykaz;
    const char* state;
    std::vector<Pole> pola;
    std::vector<std::int64_t> keys;
    bool naDzisiaj = false;
    const char* skrRoot = "";
    const char* skrExtension = "";
    // Nothing to select: the dataset stays closed.
    bool closed = false;
};

// Both the builder tests and the database tests fill their input here, so a statement compared
// with its golden file comes from the same fields as the one that is run.
void Fill(TQelOpenDataObject& o, const Przypadek& c)
{
    o.SetState(c.state);
    for (const Pole& p : c.pola)
        o.FieldByName(p.name).SetValue(p.value);
}

// The text form that the golden files hold: the statement, then one line per parameter in binding
// order. A parameter of 15 March becomes "date 2026-03-15 00:00:00", a text one "text W", and 777
// becomes "int 777". The kind is written out so that a number bound as text shows up as a
// difference. Any kind other than date and text falls under "int", so a new kind needs its own
// branch to be told apart. Changing this layout means regenerating every golden file.
std::string Describe(const ZapytanieZlecen& q)
{
    std::ostringstream out;
    out << q.sql << "\n";
    for (const Variant& v : q.params) {
        if (v.Kind() == VariantKind::DateTime)
            out << "date " << FormatDateTime("yyyy-mm-dd hh:nn:ss", v.AsDateTime()) << "\n";
        else if (v.Kind() == VariantKind::Text)
            out << "text " << v.AsString() << "\n";
        else
            out << "int " << v.AsString() << "\n";
    }
    return out.str();
}

// The units whose settings ask for a referral in the database below.
UstawieniaWykazuZlecen Ustawienia()
{
    // Unit 50 has to match the unit seeded with SkierowanieWymagalne=T under [Domyslne]. The
    // builders get the list from here, without a database, while the tests through the data module
    // start from the seeded rows.
    UstawieniaWykazuZlecen u;
    u.ZakladyWymagajaceSkierowania = {50};
    return u;
}

// Turns a case into its statement without touching a database. The date is passed in rather than
// taken from the clock, which keeps the text and the parameters the same on every run.
ZapytanieZlecen Build(const Przypadek& c)
{
    TQelOpenDataObject o;
    Fill(o, c);
    if (c.wykaz)
        return ZapytanieWykazuZlecenDla(o, kDzis, Ustawienia());
    return ZapytanieZlecenKontekstu(o, c.naDzisiaj, c.skrRoot, c.skrExtension, kDzis);
}

// The expected keys can be traced to the rows in Seed. For example, desk_planned_from_today gives
// only 103, planned for 20 March, while desk_planned_before_today gives 104, 120, 121, 122 and
// 140, planned between 1 and 14 March. In laboratory_bar_code the typed B12 finds 140 because its
// code is AB123, so the match is on a part of the code. An empty key list alone means an open list
// without rows, as in the theatre case; where the dataset must stay closed, the last member is set
// to true as well.
const std::vector<Przypadek>& Cases()
{
    // Built once and handed out by reference. The members are filled by position, so a case that
    // sets `closed` must also spell out the three members before it, and a new member put in the
    // middle of the struct would shift the values of these cases.
    static const std::vector<Przypadek> cases = {
        // Orders of a working context.
        {"desk_no_patient", false, "REJESTRACJAPRZYCHODNI", {{"WarunkiZlecenRejestracji", Variant(0)}}, {}, false, "", "", true},
        {"desk_current_no_stay", false, "REJESTRACJAPRZYCHODNI", {{"Pacjent", Variant(1)}}, {101, 103, 104, 120, 121, 122, 140}},
        {"desk_current_with_stay", false, "REJESTRACJAPRZYCHODNI",
         {{"Pacjent", Variant(1)}, {"Pobyt", Variant(777)}}, {101, 103, 104, 120, 121, 122, 140}},
        {"desk_planned_from_today", false, "REJESTRACJAPRZYCHODNI",
         {{"Pacjent", Variant(1)}, {"WarunkiZlecenRejestracji", Variant(1)}}, {103}},
        {"desk_planned_before_today", false, "REJESTRACJAPRZYCHODNI",
         {{"Pacjent", Variant(1)}, {"WarunkiZlecenRejestracji", Variant(2)}}, {104, 120, 121, 122, 140}},
        {"desk_reserve", false, "REJESTRACJAPRZYCHODNI",
         {{"Pacjent", Variant(1)}, {"WarunkiZlecenRejestracji", Variant(3)}}, {101}},
        {"desk_p1_referrals", false, "REJESTRACJAPRZYCHODNI",
         {{"Pacjent", Variant(1)}, {"WarunkiZlecenRejestracji", Variant(4)}}, {105}},
        {"waiting_patient_ignores_filters", false, "LISTYOCZEKUJACYCH",
         {{"PacjentOczekujacych", Variant(2)},
          {"DataOdOczekujacych", V(D(2027, 1, 1))},
          {"StanZlecOczekujacych", Variant("W")}},
         {106, 150, 151, 110, 111}},
        {"waiting_queue_period", false, "LISTYOCZEKUJACYCH",
         {{"DataOdOczekujacych", V(D(2026, 3, 25))},
          {"DataDoOczekujacych", V(D(2026, 3, 31))},
          {"KolejkiNFZ", Variant(1)},
          {"ZakladOczekujacych", Variant(50)}},
         {110, 111}},
        {"waiting_paid_count_as_outside_queue", false, "LISTYOCZEKUJACYCH",
         {{"DataOdOczekujacych", V(D(2026, 3, 25))}, {"DataDoOczekujacych", V(D(2026, 3, 25))}, {"KolejkiNFZ", Variant(3)}},
         {113}},
        {"waiting_hospital_list", false, "LISTYOCZEKUJACYCH",
         {{"TypListyOczekujacych", Variant("S")}, {"IzbaPrzyjecOczekujacych", Variant(30)}}, {160}},
        {"treatment_room_unit", false, "ZABIEGOWODIAGNOSTYCZNY",
         {{"Pacjent", Variant(1)}, {"Dozodor", Variant(10)}, {"DataPrzyjecia", V(D(2026, 3, 12))}}, {102, 103}},
        {"treatment_room_ereferral", false, "ZABIEGOWODIAGNOSTYCZNY",
         {{"Pacjent", Variant(1)}, {"Pobyt", Variant(900)}, {"Dozodor", Variant(10)}, {"DataPrzyjecia", V(D(2026, 3, 12))}},
         {102, 103, 123}, false, "2.16.840.1", "P1-77"},
        {"office_to_do", false, "DOZODORLEKARSKI",
         {{"Pacjent", Variant(1)}, {"Pobyt", Variant(900)}, {"WarunkiZlecenDozodoru", Variant(1)},
          {"DataPrzyjecia", V(D(2026, 3, 12))}},
         {103, 120, 121, 140}},
        {"office_written_in_period", false, "DOZODORLEKARSKI",
         {{"Pacjent", Variant(1)}, {"WarunkiZlecenDozodoru", Variant(2)},
          {"DataOdZlecenDozodoru", V(D(2026, 3, 1))}, {"DataDoZlecenDozodoru", V(D(2026, 3, 1))}},
         {102, 103, 104, 105, 120, 121, 122, 123, 140}},
        {"office_condition3_no_stay_no_restriction", false, "DOZODORLEKARSKI",
         {{"Pacjent", Variant(3)}, {"WarunkiZlecenDozodoru", Variant(3)}, {"RodzajZlecenDozodoru", Variant(2)}},
         {142, 143, 144}},
        {"ward_due_today", false, "ODDZIAL",
         {{"Pacjent", Variant(3)}, {"Pobyt", Variant(900)}, {"WarunkiZlecenDozodoru", Variant(3)},
          {"RodzajZlecenDozodoru", Variant(6)}},
         {130}, true},
        {"nurse_stay_only", false, "PIELEGNIARKA",
         {{"Pacjent", Variant(3)}, {"Pobyt", Variant(900)}, {"RodzajZlecenDozodoru", Variant(0)}}, {130, 131, 144}},
        {"ward_wide_on_ward", false, "ZLECENIASZPITALNE", {{"WarunkiZlecenDozodoru", Variant(0)}}, {120, 130, 131, 144}},
        {"ward_wide_standing_only", false, "ZLECENIASZPITALNE",
         {{"WarunkiZlecenDozodoru", Variant(0)}, {"WaznoscZlecenia", Variant(2)}}, {130, 131}},
        {"unknown_place", false, "MAGAZYN", {{"Pacjent", Variant(1)}}, {}, false, "", "", true},
        // Order lists.
        {"duty", true, "ZLECENIADYZURU", {{"DyzurGrafiku", Variant(5)}}, {106, 107, 103}},
        {"duty_without_duty", true, "ZLECENIADYZURU", {}, {}, false, "", "", true},
        {"duty_printout", true, "DRUKZLECENLEKARZY", {{"DyzurGrafiku", Variant(5)}}, {107, 103}},
        {"duty_printout_period_missing_referral", true, "DRUKZLECENLEKARZY",
         {{"data_pocz", V(D(2026, 3, 1))}, {"data_kon", V(D(2026, 3, 31))}, {"BrakSkierowania", Variant(true)}},
         {114}},
        {"reserve_group_d", true, "ZLECENIAREZERWOWE",
         {{"GrupaZakladowGrafiku", Variant("D")}, {"RezerwaOd", V(D(2026, 3, 1))}, {"RezerwaDo", V(D(2026, 3, 31))}},
         {150}},
        {"patient_bookings_from_today", true, "ZLECENIAPACJENTAREJESTRACJI",
         {{"Pacjent", Variant(1)}, {"Rejestracja", Variant(40)}, {"WarunkiZlecenRejestracji", Variant(1)}}, {103}},
        {"office_day", true, "ZLECENIADOZODORU",
         {{"Dozodor", Variant(10)}, {"NaKiedy", V(D(2026, 3, 15))}}, {106, 107}},
        {"laboratory_plain", true, "ZLECENIALABORATORIUM", {{"Laboratorium", Variant(20)}}, {140, 141, 144}},
        {"laboratory_surname_prefix", true, "ZLECENIALABORATORIUM",
         {{"Laboratorium", Variant(20)}, {"NazwiskoImie", Variant("kow")}}, {140, 141}},
        {"laboratory_surname_and_name", true, "ZLECENIALABORATORIUM",
         {{"Laboratorium", Variant(20)}, {"NazwiskoImie", Variant("kowalski jan")}}, {140}},
        {"laboratory_pesel_ignores_dates", true, "ZLECENIALABORATORIUM",
         {{"Laboratorium", Variant(20)}, {"Pesel", Variant("850101")}}, {142, 143, 144}},
        {"laboratory_bar_code", true, "ZLECENIALABORATORIUM",
         {{"Laboratorium", Variant(20)}, {"KodKreskowy", Variant("B12")}}, {140}},
        {"queues_missing_referral", true, "KOLEJKIOCZEKUJACYCH",
         {{"KolejkiNFZ", Variant(1)}, {"TypKolejki", Variant("B")}, {"BrakWymaganegoSkierowania", Variant(true)}}, {110}},
        {"queues_multiple_bookings", true, "KOLEJKIOCZEKUJACYCH",
         {{"KolejkiNFZ", Variant(1)}, {"TypKolejki", Variant("B")}, {"StanKolejki", Variant("D")},
          {"WielokrotneZapisy", Variant(true)}, {"Order", Variant("NA_KIEDY")}},
         {110, 111}},
        {"queues_multiple_ignored_outside_queue_1", true, "KOLEJKIOCZEKUJACYCH",
         {{"KolejkiNFZ", Variant(2)}, {"WielokrotneZapisy", Variant(true)}, {"StanKolejki", Variant("D")}}, {115}},
        {"queues_absence", true, "KOLEJKIOCZEKUJACYCH",
         {{"WCzasieUrlopuChoroby", Variant(true)}, {"Order", Variant("ZL.KLUCZ DESC")}}, {103}},
        {"admission_room_day", true, "ZLECENIAIZBYPRZYJEC", {{"IzbaPrzyjec", Variant(30)}, {"NaKiedy", V(D(2026, 5, 1))}},
         {160}},
        {"admissions_to_ward", true, "ZLECENIANAODDZIAL", {{"Oddzial", Variant(30)}, {"NaKiedy", V(D(2026, 5, 1))}},
         {160}},
        {"theatre", true, "ZLECENIANABLOK",
         {{"Blok", Variant(30)}, {"NaKiedy", V(D(2026, 5, 1))}, {"SalaBloku", Variant("2")}}, {}},
        {"ward_diets", true, "ZLECENIASZPITALNE",
         {{"ZleceniaDiety", Variant(true)}, {"ZlecLekowNaKiedy", V(D(2026, 3, 15))}, {"ZlecLekowOstatnieZDnia", Variant(true)},
          {"OddzialSzpitala", Variant(30)}},
         {}},
        {"patient_p1_referrals", true, "ZLECENIAPACJENTAREJESTRACJI",
         {{"Pacjent", Variant(1)}, {"WarunkiZlecenRejestracji", Variant(7)}}, {}},
        {"queues_hospital", true, "KOLEJKIOCZEKUJACYCH",
         {{"TypKolejki", Variant("C")}, {"JednostkaWykonujaca", Variant(30)}, {"PacjenciOnkologiczni", Variant(false)}},
         {160}},
        {"queues_written_and_planned_in_periods", true, "KOLEJKIOCZEKUJACYCH",
         {{"TypKolejki", Variant("B")}, {"WystawioneWOkresie", Variant(true)}, {"WystawioneOd", V(D(2026, 3, 1))},
          {"WystawioneDo", V(D(2026, 3, 1))}, {"RealizacjaWOkresie", Variant(true)}, {"RealizacjaOd", V(D(2026, 3, 25))},
          {"RealizacjaDo", V(D(2026, 3, 26))}},
         {110, 111}},
        {"queues_active_in_period", true, "KOLEJKIOCZEKUJACYCH",
         {{"TypKolejki", Variant("A")}, {"AktualneWOkresie", Variant(true)}, {"AktualneOd", V(D(2026, 4, 1))},
          {"AktualneDo", V(D(2026, 4, 30))}},
         {115}},
        {"unknown_list", true, "NIEZNANY", {{"DyzurGrafiku", Variant(5)}}, {}, false, "", "", true},
    };
    return cases;
}

// Each test gets its own fixture with freshly seeded tables, so rows that one test adds, renames
// or deletes do not reach the next. The counts of 28 orders further down depend on that.
class WidokiZlecen : public qel::test::RegisterDatabaseTest {
protected:
    // The order matters: the base class prepares the database and system_, the rows go in next,
    // and the data module is created on top of them.
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Seed();
        dm_ = std::make_unique<TdmZlecenia>(*system_);
        // Half a day is added to make it noon. The module therefore works with a current moment
        // that has a time part, while Build passes midnight, and both must lead to the same choice
        // of orders for the day.
        dm_->DataDzisiejsza = kDzis + 0.5;
    }
    void TearDown() override { dm_.reset(); }

    // Inserts an order with only the columns the case needs. Column names are joined into the
    // statement and the values are bound; names, marks and values grow in the same loop, so they
    // stay aligned whatever order the map gives. KLUCZ is added separately and must not appear in
    // `cols`.
    void Order(std::int64_t klucz, std::map<std::string, Variant> cols)
    {
        // An order without its own DATA is written on 1 March 2026, as many minutes after midnight
        // as its key: 103 gives 01:43 and 171 gives 02:51. Sorting by DATA then follows the keys
        // without ties, and keys below 1440 all stay on that one day, which
        // office_written_in_period relies on when it asks for 1 March only.
        if (!cols.count("DATA"))
            cols["DATA"] = V(D(2026, 3, 1) + static_cast<double>(klucz) / 1440.0);
        std::string names = "KLUCZ", marks = "?";
        std::vector<Variant> values = {Variant(klucz)};
        for (const auto& [name, value] : cols) {
            names += ", " + name;
            marks += ", ?";
            values.push_back(value);
        }
        Exec("INSERT INTO ZLECENIA (" + names + ") VALUES (" + marks + ")", values);
    }

    void Seed()
    {
        // The surnames are stored in different letter case on purpose: the typed "kow" has to find
        // both KOWALSKI and Kowalczyk, and "kowalski jan" only the first. The third patient's
        // PESEL starts with 850101, the prefix used by laboratory_pesel_ignores_dates.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, ADRULICA) VALUES (1, 'KOWALSKI', 'JAN', "
             "'70010112345', 'LIPOWA')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (2, 'Kowalczyk', 'Anna', '80010112345')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (3, 'Nowak', 'Ewa', '85010112345')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (7, 'Lekarz', 'Adam')");
        // Units 10 to 60 have rows here, but 11 has none, although orders 104 and 123 name it as
        // their WYK_ZAKLAD. Those orders must still be listed, so the unit's data may not be a
        // condition for showing an order.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Poradnia', 'P')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (20, 'Laboratorium', 'L')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (30, 'Oddział', 'O')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (40, 'Rejestracja', 'R')");
        // The settings of a unit are kept as INI text in DANE, with a section line before the key,
        // so the section counts as much as the key.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, DANE) VALUES (50, 'Poradnia ze skierowaniem', ?)",
             {Variant("[Domyslne]\r\nSkierowanieWymagalne=T\r\n")});
        // The key under another section must not switch the rule on.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, DANE) VALUES (60, 'Poradnia bez skierowania', ?)",
             {Variant("[Archiwum]\r\nSkierowanieWymagalne=T\r\n")});
        // Stay 900 is still open and stay 901 ended on 5 March. Orders 143 and 144 differ in
        // practice only by this: the plain laboratory list shows 144, of the open stay, and leaves
        // out 143. Stay 777, used by orders 121 and 122, has no row here.
        Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, STAN, PRZ_DATA) VALUES (1, 900, 'O', ?)",
             {V(D(2026, 3, 10))});
        Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, STAN, PRZ_DATA, WYP_DATA) VALUES (2, 901, 'W', ?, ?)",
             {V(D(2026, 3, 1)), V(D(2026, 3, 5))});
        Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, ROK, NUMER, STAN) VALUES (900, 0, 30, 2024, 1, 'O')");
        Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, ROK, NUMER, STAN) VALUES (901, 0, 30, 2024, 2, 'W')");
        // Person 7 is away on 19 and 20 March. Order 103 is booked with that person for 20 March
        // at 9:00, later than the stored end of the absence, which is midnight of that day, so the
        // last day has to count in full. Order 106 has the same person on 15 March and stays out
        // of queues_absence.
        Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, POCZATEK, KONIEC) VALUES (1, 7, 1, ?, ?)",
             {V(D(2026, 3, 19)), V(D(2026, 3, 20))});

        using M = std::map<std::string, Variant>;
        // These two short forms fix the type of each bound value: text for codes and flags, a
        // 64-bit integer for keys.
        auto T = [](const char* s) { return Variant(s); };
        auto I = [](std::int64_t i) { return Variant(i); };
        // Desk and office orders of patient 1.
        Order(101, M{{"PACJENT", I(1)}, {"TYP", T("B")}, {"STAN", T("E")}, {"NA_KIEDY", V(D(2025, 3, 10))},
                     {"ZAKLAD", I(40)}, {"WYK_ZAKLAD", I(10)}, {"DATA", V(D(2025, 3, 1))}});
        // STAN is W here, so the desk's lists pass it over, although its date and unit would fit.
        // The treatment room and the office's list by date of writing still show it.
        Order(102, M{{"PACJENT", I(1)}, {"TYP", T("B")}, {"STAN", T("W")}, {"NA_KIEDY", V(D(2026, 3, 14))},
                     {"ZAKLAD", I(40)}, {"WYK_ZAKLAD", I(10)}});
        // It belongs to duty 5 through DYZUR although its date is 20 March and not the 15th, so
        // the duty list has to select by the duty's key. It comes last there, after 106 and 107,
        // because of that later date.
        Order(103, M{{"PACJENT", I(1)}, {"TYP", T("B")}, {"STAN", T("D")}, {"NA_KIEDY", V(D(2026, 3, 20, 9))},
                     {"ZAKLAD", I(40)}, {"WYK_ZAKLAD", I(10)}, {"DYZUR", I(5)}, {"DO_KOGO", I(7)}});
        // Performed at unit 11, so treatment_room_unit, asked for unit 10, must leave it out,
        // while the desk, which asks about no unit, lists it.
        Order(104, M{{"PACJENT", I(1)}, {"TYP", T("G")}, {"STAN", T("D")}, {"NA_KIEDY", V(D(2026, 3, 10))},
                     {"ZAKLAD", I(40)}, {"WYK_ZAKLAD", I(11)}});
        // It has no NA_KIEDY. The desk shows it only under condition 4, and a rule that compares
        // planned dates must not let it slip into another list.
        Order(105, M{{"PACJENT", I(1)}, {"TYP", T("T")}, {"STAN", T("O")}, {"ZAKLAD", I(40)}});
        // The duty of 15 March: a cancelled booking, a ZnanyLekarz one, one
        // of a patient whose row is gone.
        Order(106, M{{"PACJENT", I(2)}, {"TYP", T("B")}, {"STAN", T("D")}, {"NA_KIEDY", V(D(2026, 3, 15, 10, 47, 30))},
                     {"WYK_ZAKLAD", I(10)}, {"DYZUR", I(5)}, {"DO_KOGO", I(7)}, {"ANULOWANO", T("T")}});
        // With patient -1 the name is carried by the order itself, in ZNL_NAZWISKO and ZNL_IMIE.
        // Both duty lists must include it even though no PACJENCI row exists for it.
        Order(107, M{{"PACJENT", I(-1)}, {"TYP", T("B")}, {"STAN", T("D")}, {"NA_KIEDY", V(D(2026, 3, 15, 11))},
                     {"WYK_ZAKLAD", I(10)}, {"DYZUR", I(5)}, {"ZNL_NAZWISKO", T("Zielinski")}, {"ZNL_IMIE", T("Olaf")}});
        // Same duty and day as the previous order, but a patient key with neither a row nor a name
        // on the order, so no duty list expects it.
        Order(108, M{{"PACJENT", I(9999)}, {"TYP", T("B")}, {"STAN", T("D")}, {"NA_KIEDY", V(D(2026, 3, 15, 12))},
                     {"WYK_ZAKLAD", I(10)}, {"DYZUR", I(5)}});
        // Queue entries.
        Order(110, M{{"PACJENT", I(2)}, {"TYP", T("B")}, {"STAN", T("D")}, {"NA_KIEDY", V(D(2026, 3, 25))},
                     {"WYK_ZAKLAD", I(50)}, {"W_KOLEJCE", T("T")}, {"DOK_UBEZP_TYP_INSTYTUCJI", T("N")},
                     {"PODSTAWA", T("X")}});
        // The pair to 110: same patient, unit and kind of insurer, one day later. Together they
        // make the repeated booking that queues_multiple_bookings looks for. This one carries
        // referral data, so queues_missing_referral returns 110 alone.
        Order(111, M{{"PACJENT", I(2)}, {"TYP", T("B")}, {"STAN", T("D")}, {"NA_KIEDY", V(D(2026, 3, 26))},
                     {"WYK_ZAKLAD", I(50)}, {"W_KOLEJCE", T("T")}, {"DOK_UBEZP_TYP_INSTYTUCJI", T("N")},
                     {"PODSTAWA", T("S")}, {"SKR_LEK_NR", T("1234567")}, {"SKR_DOSTARCZONE", T("T")}});
        // Like 110 it is in the queue with PODSTAWA X and has no referral data, but unit 60 has
        // the setting only under [Archiwum]. It must therefore not be reported as missing a
        // required referral.
        Order(112, M{{"PACJENT", I(3)}, {"TYP", T("B")}, {"STAN", T("D")}, {"NA_KIEDY", V(D(2026, 4, 20))},
                     {"WYK_ZAKLAD", I(60)}, {"W_KOLEJCE", T("T")}, {"PODSTAWA", T("X")}});
        // Marked as in the queue, yet with P as the type of insurer, so it counts with the entries
        // outside the queue: KolejkiNFZ 3 returns it and KolejkiNFZ 1 does not. Its time is 8:00
        // on the last day of the asked period, which checks that the period's end covers the whole
        // day.
        Order(113, M{{"PACJENT", I(3)}, {"TYP", T("G")}, {"STAN", T("D")}, {"NA_KIEDY", V(D(2026, 3, 25, 8))},
                     {"WYK_ZAKLAD", I(50)}, {"W_KOLEJCE", T("T")}, {"DOK_UBEZP_TYP_INSTYTUCJI", T("P")}});
        // For the printout over a period instead of a single duty: it belongs to duty 6, is
        // planned in March at unit 50, which requires a referral, and has no referral data.
        Order(114, M{{"PACJENT", I(3)}, {"TYP", T("B")}, {"STAN", T("D")}, {"NA_KIEDY", V(D(2026, 3, 27))},
                     {"WYK_ZAKLAD", I(50)}, {"DYZUR", I(6)}, {"PODSTAWA", T("S")}});
        // W_KOLEJCE is K rather than T, so it is found with KolejkiNFZ 2. The patient has no
        // second entry of this kind, and it is still expected there with WielokrotneZapisy set,
        // since that filter applies only to KolejkiNFZ 1.
        Order(115, M{{"PACJENT", I(3)}, {"TYP", T("A")}, {"STAN", T("D")}, {"NA_KIEDY", V(D(2026, 4, 2))},
                     {"WYK_ZAKLAD", I(60)}, {"W_KOLEJCE", T("K")}});
        // Office and ward orders.
        Order(120, M{{"PACJENT", I(1)}, {"POBYT", I(900)}, {"TYP", T("B")}, {"STAN", T("D")},
                     {"NA_KIEDY", V(D(2026, 3, 1))}});
        // The office's to-do list is asked for stay 900 and admission on 12 March. Order 120 is
        // planned earlier, for 1 March, but belongs to that stay and is kept; this one belongs to
        // another stay and is kept because 13 March is not before the admission.
        Order(121, M{{"PACJENT", I(1)}, {"POBYT", I(777)}, {"TYP", T("B")}, {"STAN", T("D")},
                     {"NA_KIEDY", V(D(2026, 3, 13))}});
        // The other side of the same rule: another stay and a plan for 11 March, one day before
        // the admission, so office_to_do leaves it out.
        Order(122, M{{"PACJENT", I(1)}, {"POBYT", I(777)}, {"TYP", T("B")}, {"STAN", T("D")},
                     {"NA_KIEDY", V(D(2026, 3, 11))}, {"ZAKLAD", I(40)}});
        // Already in state W, planned long before the admission and at another unit, so by the
        // plain rules the treatment room would not see it. It is listed only when the root and
        // extension passed with the call match its SKR_ROOT and SKR_EXTENSION.
        Order(123, M{{"PACJENT", I(1)}, {"TYP", T("G")}, {"STAN", T("W")}, {"NA_KIEDY", V(D(2026, 2, 1))},
                     {"WYK_ZAKLAD", I(11)}, {"SKR_ROOT", T("2.16.840.1")}, {"SKR_EXTENSION", T("P1-77")}});
        // Two standing orders, repeated every 3 days and valid to 31 March. The rows are alike
        // apart from their keys; what tells them apart is the last entry in HISTORIA.
        Order(130, M{{"PACJENT", I(3)}, {"POBYT", I(900)}, {"TYP", T("P")}, {"STAN", T("D")}, {"RODZAJ", T("S")},
                     {"PODRODZAJ", T("C")}, {"CO_DNI", I(3)}, {"NA_KIEDY", V(D(2026, 3, 31))}});
        Order(131, M{{"PACJENT", I(3)}, {"POBYT", I(900)}, {"TYP", T("P")}, {"STAN", T("D")}, {"RODZAJ", T("S")},
                     {"PODRODZAJ", T("C")}, {"CO_DNI", I(3)}, {"NA_KIEDY", V(D(2026, 3, 31))}});
        // Last carried out on 12 March, and 12 + 3 = 15, so order 130 is due today. The entry
        // below is a day younger, 13 + 3 = 16, so 131 is due tomorrow and ward_due_today must not
        // return it.
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, ZLECENIE, DATA) VALUES (1, 3, 130, ?)", {V(D(2026, 3, 12, 9))});
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, ZLECENIE, DATA) VALUES (2, 3, 131, ?)", {V(D(2026, 3, 13, 9))});
        // Laboratory.
        Order(140, M{{"PACJENT", I(1)}, {"TYP", T("L")}, {"STAN", T("D")}, {"NA_KIEDY", V(D(2026, 3, 14, 8))},
                     {"WYK_ZAKLAD", I(20)}, {"ZLC_ZAKLAD", I(10)}, {"KODKRESKOWY", T("AB123")}});
        Order(141, M{{"PACJENT", I(2)}, {"TYP", T("L")}, {"STAN", T("D")}, {"NA_KIEDY", V(D(2026, 3, 14, 9))},
                     {"WYK_ZAKLAD", I(20)}, {"ZLC_ZAKLAD", I(10)}});
        // Planned for 1 January 2025, too old for the plain laboratory list. The search by PESEL
        // must still find it, because that search drops the limit on dates.
        Order(142, M{{"PACJENT", I(3)}, {"TYP", T("L")}, {"STAN", T("D")}, {"NA_KIEDY", V(D(2025, 1, 1))},
                     {"WYK_ZAKLAD", I(20)}});
        Order(143, M{{"PACJENT", I(3)}, {"POBYT", I(901)}, {"WIZYTA", I(0)}, {"TYP", T("L")}, {"STAN", T("D")},
                     {"NA_KIEDY", V(D(2026, 3, 14, 9, 30))}, {"WYK_ZAKLAD", I(20)}, {"ZLC_ZAKLAD", I(30)}});
        Order(144, M{{"PACJENT", I(3)}, {"POBYT", I(900)}, {"WIZYTA", I(0)}, {"TYP", T("L")}, {"STAN", T("D")},
                     {"NA_KIEDY", V(D(2026, 3, 14, 10))}, {"WYK_ZAKLAD", I(20)}, {"ZLC_ZAKLAD", I(30)}});
        // Reserve and hospital queue.
        Order(150, M{{"PACJENT", I(2)}, {"TYP", T("G")}, {"STAN", T("E")}, {"NA_KIEDY", V(D(2026, 3, 20))}});
        // In reserve like 150, but of type B and not G. The waiting patient's list shows both,
        // while the reserve list of group D returns only 150.
        Order(151, M{{"PACJENT", I(2)}, {"TYP", T("B")}, {"STAN", T("E")}, {"NA_KIEDY", V(D(2026, 3, 21))}});
        // The single hospital order, of type C, planned for 1 May at unit 30. The admission room,
        // ward and hospital queue cases all expect it, while the theatre case asks about the same
        // unit and day and must stay empty.
        Order(160, M{{"PACJENT", I(3)}, {"TYP", T("C")}, {"STAN", T("D")}, {"NA_KIEDY", V(D(2026, 5, 1))},
                     {"WYK_ZAKLAD", I(30)}, {"ZLC_ZAKLAD", I(30)}});
    }

    // Returns the keys in the order of the dataset's rows and leaves its cursor at the end. A
    // closed dataset gives the same empty result as an open one without rows, so callers that need
    // the difference check Active as well.
    static std::vector<std::int64_t> Keys(TQelClientDataSet& ds)
    {
        std::vector<std::int64_t> keys;
        if (!ds.Active())
            return keys;
        for (ds.First(); !ds.Eof(); ds.Next())
            keys.push_back(ds.FieldByName("KLUCZ").AsInteger());
        return keys;
    }

    std::unique_ptr<TdmZlecenia> dm_;
};

// Needs no database: it compares the text of Describe with a file named after the case. A changed
// statement fails here even when it would return the same rows.
TEST(ZapytaniaZlecen, StatementsAndParametersEqualTheirGoldenFiles)
{
    const std::string folder = std::string(QEL_SOURCE_DIR) + "/medical/tests/golden/zlecenia/";
    // The variable's presence is enough, whatever its value. In this mode the files are rewritten
    // and nothing is compared, so the test passes without checking the statements; the differences
    // in the files have to be read by a person.
    const bool update = std::getenv("QEL_UPDATE_GOLDEN") != nullptr;
    for (const Przypadek& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::string got = Describe(Build(c));
        const std::string path = folder + c.name + ".txt";
        if (update) {
            // Binary mode on writing and on reading keeps line ends as they are, so the files have
            // the same bytes on Windows and Linux. A file whose line ends were converted on the
            // way will not match.
            std::ofstream(path, std::ios::binary) << got;
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good()) << path;
        std::ostringstream want;
        want << in.rdbuf();
        EXPECT_EQ(got, want.str());
    }
}

// The laboratory's search by a patient starts from the patients' index and
// reaches the orders by the patient's, whether the index statistics were
// never computed (as in a database filled after its indexes were made) or
// are fresh; a search by bar code walks the laboratory's orders.
TEST_F(WidokiZlecen, TheLaboratorysSearchByPatientStartsFromThePatients)
{
    // The tail of the plan for the bar code search, which starts from the orders (ZL) and fetches
    // each patient by primary key. In the other two plans the patients (P) come first and the
    // orders follow through ZLECENIA_PACJENT.
    const std::string joins = "P INDEX (PK_PACJENCI)), Z INDEX (PK_ZAKLADY)), ZO INDEX (PK_OSOBY)), ZZ INDEX "
                              "(PK_ZAKLADY)), ZF INDEX (PK_FIRMY)), DK INDEX (PK_OSOBY)), WO INDEX (PK_OSOBY)), WZ "
                              "INDEX (PK_ZAKLADY)), WF INDEX (PK_FIRMY)))";
    // The plans are compared as whole texts, so renaming an index or an alias, or adding a join,
    // calls for new texts here even if the search stays as fast. The keys must equal names from
    // Cases.
    const std::map<std::string, std::string> plans = {
        {"laboratory_surname_prefix", "PLAN SORT (JOIN (JOIN (JOIN (JOIN (JOIN (JOIN (JOIN (JOIN (JOIN (P INDEX "
                                      "(IX_PACJENCI_NAZWISKO, IX_PACJENCI_NAZWISKO, IX_PACJENCI_NAZWISKO_UPPER, "
                                      "IX_PACJENCI_NAZWISKO), ZL INDEX (ZLECENIA_PACJENT)), Z INDEX (PK_ZAKLADY)), ZO "
                                      "INDEX (PK_OSOBY)), ZZ INDEX (PK_ZAKLADY)), ZF INDEX (PK_FIRMY)), DK INDEX "
                                      "(PK_OSOBY)), WO INDEX (PK_OSOBY)), WZ INDEX (PK_ZAKLADY)), WF INDEX (PK_FIRMY)))"},
        {"laboratory_pesel_ignores_dates", "PLAN SORT (JOIN (JOIN (JOIN (JOIN (JOIN (JOIN (JOIN (JOIN (JOIN (P "
                                           "INDEX (IX_PACJENCI_PESEL), ZL INDEX (ZLECENIA_PACJENT)), Z INDEX "
                                           "(PK_ZAKLADY)), ZO INDEX (PK_OSOBY)), ZZ INDEX (PK_ZAKLADY)), ZF INDEX "
                                           "(PK_FIRMY)), DK INDEX (PK_OSOBY)), WO INDEX (PK_OSOBY)), WZ INDEX "
                                           "(PK_ZAKLADY)), WF INDEX (PK_FIRMY)))"},
        {"laboratory_bar_code", "PLAN SORT (JOIN (JOIN (JOIN (JOIN (JOIN (JOIN (JOIN (JOIN (JOIN (ZL INDEX "
                                "(ZLECENIA_WYK_ZAKLAD), " + joins},
    };
    // Counts the plans really compared. A case renamed in Cases but not in the table would
    // otherwise be skipped without a sound; three plans in two rounds must give 6.
    std::size_t checked = 0;
    // The round without statistics has to come first: once they are recomputed, the database no
    // longer shows the state in which they were never computed.
    for (const bool fresh : {false, true}) {
        if (fresh)
            qel::RecomputeIndexStatistics(db_->Db());
        for (const Przypadek& c : Cases()) {
            const auto plan = plans.find(c.name);
            if (plan == plans.end())
                continue;
            ++checked;
            SCOPED_TRACE(c.name + std::string(fresh ? ", fresh statistics" : ", statistics never computed"));
            // Only the plan is asked for. The statement is not executed and no parameters are
            // bound, so the plan depends on the text, the indexes and their statistics alone.
            qel::Transaction t(db_->Db(), {qel::TransactionMode::ReadOnly});
            qel::Statement st(t, Build(c).sql);
            EXPECT_EQ(st.Plan(), plan->second);
            t.Commit();
        }
    }
    EXPECT_EQ(checked, 2 * plans.size());
}

// Runs every case through the same data module, one after another. A case that expects a closed
// dataset therefore also proves that the list opened by an earlier case was closed and does not
// keep showing old rows.
TEST_F(WidokiZlecen, EachVariantReturnsTheExpectedOrders)
{
    for (const Przypadek& c : Cases()) {
        SCOPED_TRACE(c.name);
        TQelOpenDataObject o;
        Fill(o, c);
        if (c.wykaz) {
            dm_->WykazZlecenOtworz(o);
            EXPECT_EQ(Keys(dm_->WykazZlecen), c.keys);
            // Checked separately because Keys cannot tell a closed list from an open one with no
            // rows.
            EXPECT_EQ(dm_->WykazZlecen.Active(), !c.closed);
        } else {
            dm_->ZleceniaOtworz(o, c.naDzisiaj, c.skrRoot, c.skrExtension);
            EXPECT_EQ(Keys(dm_->Zlecenia), c.keys);
            EXPECT_EQ(dm_->Zlecenia.Active(), !c.closed);
        }
    }
}

// What the orders' calculated fields read of units, persons and patients
// is read once per open of the list: each open shows them as they are then.
TEST_F(WidokiZlecen, EveryOpenOfTheListShowsTheUnitsPersonsAndPatientsAsTheyAreThen)
{
    // Opens the list again for a single order and joins five calculated fields into one text, so
    // one comparison covers both units, the person and the patient.
    auto opis = [&](std::int64_t klucz) {
        dm_->ZleceniaOtworz(klucz);
        TQelClientDataSet& z = dm_->Zlecenia;
        return TrimmedText(z, "wyk_NazwaZakladu") + "|" + TrimmedText(z, "wyk_GrupaZakladu") + "|" +
               TrimmedText(z, "NazwaZakladu") + "|" + TrimmedText(z, "Do_OsobyNazwImie") + "|" +
               TrimmedText(z, "NazwImie");
    };
    // For order 103 the parts come from WYK_ZAKLAD 10 (name and group), ZAKLAD 40, DO_KOGO 7 and
    // PACJENT 1. This first open also gives the module the old names to remember, without which
    // the second comparison would prove little.
    EXPECT_EQ(opis(103), "Poradnia|P|Rejestracja|Lekarz Adam|KOWALSKI JAN");
    Exec("UPDATE ZAKLADY SET NAZWA = 'Poradnia ogólna' WHERE KLUCZ = 10");
    Exec("UPDATE OSOBY SET NAZWISKO = 'Lekarski' WHERE KLUCZ = 7");
    Exec("UPDATE PACJENCI SET NAZWISKO = 'KOWALSKI-NOWAK' WHERE KLUCZ = 1");
    // The same module must now show the three new names, while the group P and the name of unit
    // 40, which were not changed, stay. Values kept from the previous open would fail here.
    EXPECT_EQ(opis(103), "Poradnia ogólna|P|Rejestracja|Lekarski Adam|KOWALSKI-NOWAK JAN");
}

TEST_F(WidokiZlecen, TypedWordsNeverReachTheStatementText)
{
    // A quote, an attempt to append a second statement, and a bare wildcard. The last one would
    // find the laboratory's orders if it worked as a pattern, so it has to be matched as an
    // ordinary character.
    for (const char* typed : {"O'Brien %", "'; DELETE FROM ZLECENIA --", "%"}) {
        SCOPED_TRACE(typed);
        TQelOpenDataObject o;
        o.SetState("ZLECENIALABORATORIUM");
        o.FieldByName("Laboratorium").SetAsInteger(20);
        o.FieldByName("NazwiskoImie").SetAsString(typed);
        const ZapytanieWykazuZlecen q = ZapytanieWykazuZlecenDla(o, kDzis, {});
        EXPECT_EQ(q.sql.find("Brien"), std::string::npos);
        // This holds for the builder's own text too: a search pattern with % must be put together
        // in a parameter and not written into the statement.
        EXPECT_EQ(q.sql.find('%'), std::string::npos);
        EXPECT_EQ(q.sql.find("DELETE"), std::string::npos);
        dm_->WykazZlecenOtworz(o);
        EXPECT_TRUE(Keys(dm_->WykazZlecen).empty());
    }
    // Seed inserts 28 orders. The count shows that running the list with the typed words removed
    // none of them.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA").AsInteger(), 28);
}

TEST_F(WidokiZlecen, OrderIsTakenOnlyFromTheListsColumns)
{
    struct Case {
        const char* order;
        const char* expected; // empty: refused
    };
    // An empty order falls back to ZL.DATA. Accepted names may be in any letter case and without
    // the table's alias, and come back in one fixed form: "na_kiedy desc" becomes "ZL.NA_KIEDY
    // DESC". A second statement, a subquery, a repeated direction and an unknown column are
    // refused as a whole, without keeping the usable part.
    const Case cases[] = {
        {"", "ZL.DATA"},
        {"na_kiedy desc, Nazwisko", "ZL.NA_KIEDY DESC, P.NAZWISKO"},
        {"ZL.KLUCZ", "ZL.KLUCZ"},
        {"ZL.DATA; DELETE FROM ZLECENIA", ""},
        {"(SELECT 1 FROM RDB$DATABASE)", ""},
        {"DATA DESC DESC", ""},
        {"PASSWORD", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        if (*c.expected) {
            EXPECT_EQ(KolejnoscWykazuZlecen(c.order), c.expected);
            continue;
        }
        // ADD_FAILURE reports a value that was let through and lets the loop go on to the next
        // one. The message must repeat the typed order, trimmed, so the user sees what was
        // refused.
        try {
            KolejnoscWykazuZlecen(c.order);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Niedozwolona kolejność sortowania: " + Trim(c.order));
        }
        // The same text is sent again through the data module, to show that the list itself uses
        // the check and does not pass the field on unchecked.
        TQelOpenDataObject o;
        o.SetState("ZLECENIADYZURU");
        o.FieldByName("DyzurGrafiku").SetAsInteger(5);
        o.FieldByName("Order").SetAsString(c.order);
        EXPECT_THROW(dm_->WykazZlecenOtworz(o), Error);
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA").AsInteger(), 28);
}

TEST_F(WidokiZlecen, BadInputGivesAClearMessageAndKeepsTheOpenList)
{
    TQelOpenDataObject dobry;
    dobry.SetState("REJESTRACJAPRZYCHODNI");
    dobry.FieldByName("Pacjent").SetAsInteger(1);
    dm_->ZleceniaOtworz(dobry, false);
    // Remembers the rows of a list opened with good input; after each refused attempt below they
    // must be unchanged. The assertion that follows keeps the comparison from passing on two empty
    // lists.
    const std::vector<std::int64_t> przed = Keys(dm_->Zlecenia);
    ASSERT_FALSE(przed.empty());
    struct Case {
        const char* state;
        const char* field;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"REJESTRACJAPRZYCHODNI", "Pacjent", "abc", "Niepoprawna wartość liczbowa w polu Pacjent: abc"},
        {"LISTYOCZEKUJACYCH", "DataOdOczekujacych", "wczoraj", "Niepoprawna data w polu DataOdOczekujacych: wczoraj"},
        {"DOZODORLEKARSKI", "PodTypDod", "1 OR 1=1", "Niepoprawna wartość liczbowa w polu PodTypDod: 1 OR 1=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TQelOpenDataObject o;
        o.SetState(c.state);
        // Set first so that each case has a patient; in the first case the next line overwrites it
        // with the bad text.
        o.FieldByName("Pacjent").SetAsInteger(1);
        o.FieldByName(c.field).SetAsString(c.text);
        try {
            dm_->ZleceniaOtworz(o, false);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The error must come before the dataset is closed or refilled, otherwise the user would
        // lose the list on the screen because of a typing mistake.
        EXPECT_EQ(Keys(dm_->Zlecenia), przed);
    }
    TQelOpenDataObject lista;
    lista.SetState("ZLECENIADOZODORU");
    // Starts with a valid number, so a conversion that stops at the first wrong character would
    // take it for unit 10. The whole text has to be numeric.
    lista.FieldByName("Dozodor").SetAsString("10x");
    EXPECT_THROW(dm_->WykazZlecenOtworz(lista), Error);
}

TEST_F(WidokiZlecen, FormConditionRunsOnlyThroughTheSavedConditionFilter)
{
    TQelOpenDataObject o;
    o.SetState("ZLECENIAPRZYJECIANAODDZIAL");
    dm_->WykazZlecenOtworz(o);
    // Without a condition this list has nothing to select by and stays closed, without an error.
    EXPECT_FALSE(dm_->WykazZlecen.Active());
    o.FieldByName("Sql").SetAsString("Q.TYP = :TYP");
    o.FieldByName("SqlParams").SetAsString("TYP=C");
    // As long as OpenWithCondition is not set, a list with a condition must be refused. Opening it
    // without the condition would show orders that the user had filtered out.
    try {
        dm_->WykazZlecenOtworz(o);
        ADD_FAILURE() << "opened without the filter";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Funkcja jeszcze niedostępna : wykaz zleceń z warunkiem");
    }
    std::string seenCondition, seenParams;
    dm_->OpenWithCondition = [&](TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params,
                                 const std::string& condition, const std::string& paramLines) {
        seenCondition = condition;
        seenParams = paramLines;
        ds.CommandText = sql;
        ds.Params = params;
        ds.Open();
    };
    dm_->WykazZlecenOtworz(o);
    EXPECT_EQ(seenCondition, "Q.TYP = :TYP");
    EXPECT_EQ(seenParams, "TYP=C");
    EXPECT_TRUE(dm_->WykazZlecen.Active());
}

// --- procedures of an order ------------------------------------------------------

TEST_F(WidokiZlecen, ProceduresOfReservedDevicesAreAddedOnce)
{
    // Procedure 7 has both MKPM and SYMBOL, procedure 9 only SYMBOL. Two devices, one for each
    // procedure, are reserved for order 103, whose items already include procedure 7, so only 9 is
    // left to add.
    Exec("INSERT INTO PROCEDURY (KLUCZ, SYMBOL, MKPM, NAZWA) VALUES (7, 'S7', 'M7', 'Procedura siedem')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, SYMBOL, MKPM, NAZWA) VALUES (9, 'S9', NULL, 'Procedura dziewięć')");
    Exec("INSERT INTO APARATURA_MEDYCZNA (KLUCZ, TYP, NAZWA, PROCEDURA) VALUES (1, 'USG', 'Aparat 7', 7)");
    Exec("INSERT INTO APARATURA_MEDYCZNA (KLUCZ, TYP, NAZWA, PROCEDURA) VALUES (2, 'RTG', 'Aparat 9', 9)");
    Exec("INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) VALUES (1, 1, 5, 103, ?)", {V(D(2026, 3, 20, 9))});
    Exec("INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) VALUES (2, 2, 5, 103, ?)", {V(D(2026, 3, 20, 9))});
    Exec("INSERT INTO PROCEDURY_ZLECENIA (ZLECENIE, POZYCJA, PROCEDURA) VALUES (103, 1, 7)");
    dm_->ZleceniaOtworz(103);

    // With true the items are only shown: the reservation for procedure 9 adds nothing, in the
    // dataset or in the table.
    dm_->OtwarcieProcedurZlecenia(true);
    EXPECT_EQ(dm_->Procedury_zlecenia.RecordCount(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROCEDURY_ZLECENIA").AsInteger(), 1);

    // With false the missing procedure is added after the existing item, at position 2, and 7 is
    // not added a second time.
    dm_->OtwarcieProcedurZlecenia(false);
    ASSERT_EQ(dm_->Procedury_zlecenia.RecordCount(), 2);
    EXPECT_EQ(Value("SELECT PROCEDURA FROM PROCEDURY_ZLECENIA WHERE ZLECENIE = 103 AND POZYCJA = 2").AsInteger(), 9);
    dm_->Procedury_zlecenia.First();
    // MKPMLubSymbol takes MKPM when there is one, here M7, and otherwise the symbol, as for S9
    // below.
    EXPECT_EQ(dm_->Procedury_zlecenia.FieldByName("MKPMLubSymbol").AsString(), "M7");
    dm_->Procedury_zlecenia.Next();
    EXPECT_EQ(dm_->Procedury_zlecenia.FieldByName("OpisProcedury").AsString(), "Procedura dziewięć");
    EXPECT_EQ(dm_->Procedury_zlecenia.FieldByName("MKPMLubSymbol").AsString(), "S9");

    // Inside a caller's transaction the added items go with it.
    Exec("DELETE FROM PROCEDURY_ZLECENIA WHERE POZYCJA = 2");
    // The exception leaves RunTransaction and rolls back the caller's work. Inside, the dataset
    // already shows 2 items; afterwards the table must be back to 1, so the items may not be
    // written in a transaction of their own.
    try {
        system_->RunTransaction([&] {
            dm_->OtwarcieProcedurZlecenia(false);
            EXPECT_EQ(dm_->Procedury_zlecenia.RecordCount(), 2);
            throw Error("wycofane");
        });
    } catch (const Error&) {
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROCEDURY_ZLECENIA").AsInteger(), 1);
    // After the rollback the item has to be added again. A note kept in the module that this order
    // was already handled would leave the count at 1.
    dm_->OtwarcieProcedurZlecenia(false);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROCEDURY_ZLECENIA").AsInteger(), 2);

    // Opened again, nothing more to add.
    dm_->OtwarcieProcedurZlecenia(false);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROCEDURY_ZLECENIA").AsInteger(), 2);
}

TEST_F(WidokiZlecen, ProceduresAreNumberedOneTwoThreeAndAfterExistingItems)
{
    for (int k : {7, 8, 9})
        Exec("INSERT INTO PROCEDURY (KLUCZ, SYMBOL, NAZWA) VALUES (?, ?, ?)",
             {Variant(k), Variant("S" + std::to_string(k)), Variant("P" + std::to_string(k))});
    dm_->ZleceniaOtworz(104);
    // Takes no order key: it works on the order opened just before. The first item of an order
    // gets position 1.
    dm_->NowaProceduraZlecenia(8);
    EXPECT_EQ(Value("SELECT POZYCJA FROM PROCEDURY_ZLECENIA WHERE ZLECENIE = 104").AsInteger(), 1);

    TQelClientDataSet wybrane;
    wybrane.AddField("procedura", TFieldType::ftInteger, 0, TFieldKind::fkData);
    wybrane.AddField("uwagi", TFieldType::ftString, 100, TFieldKind::fkData);
    wybrane.CreateDataSet();
    // An empty selection is allowed and inserts nothing.
    dm_->UtworzProcedury(103, wybrane);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROCEDURY_ZLECENIA WHERE ZLECENIE = 103").AsInteger(), 0);
    // The keys are deliberately unsorted. Positions must follow the order of the rows in the
    // selection, which gives 9, 7, 8 at 1, 2, 3.
    for (int k : {9, 7, 8}) {
        wybrane.Append();
        wybrane.FieldByName("procedura").SetAsInteger(k);
        wybrane.FieldByName("uwagi").SetAsString("u" + std::to_string(k));
        wybrane.Post();
    }
    // After the last Post the cursor stands on the third row, so the method has to go through the
    // selection from its first row. The same holds for the second use with order 104.
    dm_->UtworzProcedury(103, wybrane);
    EXPECT_EQ(Value("SELECT LIST(PROCEDURA || ':' || POZYCJA || ':' || UWAGI, ' ') FROM (SELECT * FROM "
                    "PROCEDURY_ZLECENIA WHERE ZLECENIE = 103 ORDER BY POZYCJA)")
                  .AsString(),
              "9:1:u9 7:2:u7 8:3:u8");
    // An order that has items gets the new ones after them.
    dm_->UtworzProcedury(104, wybrane);
    // Order 104 already had procedure 8 at position 1, and the three new items take 2 to 4. The
    // selection contains 8 as well and it is added again: unlike the items from reserved devices,
    // chosen procedures are not checked for repeats.
    EXPECT_EQ(Value("SELECT LIST(POZYCJA, ',') FROM (SELECT POZYCJA FROM PROCEDURY_ZLECENIA WHERE ZLECENIE = 104 ORDER "
                    "BY POZYCJA)")
                  .AsString(),
              "1,2,3,4");

    TQelClientDataSet kopia;
    for (const char* n : {"OpisProcedury", "MKPM", "Symbol", "Uwagi"})
        kopia.AddField(n, TFieldType::ftString, 120, TFieldKind::fkData);
    kopia.AddField("procedura", TFieldType::ftInteger, 0, TFieldKind::fkData);
    kopia.CreateDataSet();
    // Copies the items of order 103 into a dataset the caller has prepared. The description and
    // symbol come from PROCEDURY, the remarks from the item, and the rows keep the order of the
    // positions.
    dm_->PrzepiszProcedury(103, kopia);
    ASSERT_EQ(kopia.RecordCount(), 3);
    kopia.First();
    EXPECT_EQ(kopia.FieldByName("procedura").AsInteger(), 9);
    EXPECT_EQ(kopia.FieldByName("OpisProcedury").AsString(), "P9");
    EXPECT_EQ(kopia.FieldByName("Symbol").AsString(), "S9");
    EXPECT_EQ(kopia.FieldByName("Uwagi").AsString(), "u9");
}

// --- doctor's orders and their drug items ------------------------------------------

TEST_F(WidokiZlecen, HeaderSynchronisationMovesTheDrugItemsToTheOrder)
{
    for (std::int64_t k : {170, 171})
        Order(k, {{"PACJENT", Variant(3)}, {"POBYT", Variant(900)}, {"TYP", Variant("F")}, {"STAN", Variant("D")},
                  {"ZAKLAD", Variant(30)}});
    // Numbers the drug items 1 to 4 across both orders. Values in braces are evaluated from left
    // to right, so ++lp takes effect before the date is computed: the first item is "lek 1" from
    // 11 March and the last "lek 4" from 14 March.
    int lp = 0;
    for (std::int64_t z : {170, 171})
        for (int p = 1; p <= 2; ++p)
            Exec("INSERT INTO POZ_ZLEC_LEKOW (POBYT, ZLECENIE, POZYCJA, NAZWAIOPIS, DATA_OD) VALUES (900, ?, ?, ?, ?)",
                 {Variant(z), Variant(p), Variant("lek " + std::to_string(++lp)), V(D(2026, 3, 10 + lp))});
    // After opening, the cursor stands on the last order, 171, and the items on its first one. The
    // header leads at this point, so moving among the orders moves the items.
    dm_->ZleceniaLekarskieOtworz(3, 900, 30, true, true, "N");
    EXPECT_TRUE(dm_->SynchronizacjaNaglowka);
    // Moving one dataset from the other's scroll event could call back without end. The flag marks
    // that the move is in progress and must be cleared once it is over, or later moves would be
    // ignored.
    EXPECT_FALSE(dm_->WCzasieSynchronizacji);
    EXPECT_EQ(dm_->Zlecenia.FieldByName("KLUCZ").AsInteger(), 171);
    EXPECT_EQ(dm_->Poz_zlec_lekow.FieldByName("ZLECENIE").AsInteger(), 171);
    EXPECT_EQ(dm_->Poz_zlec_lekow.FieldByName("POZYCJA").AsInteger(), 1);
    dm_->Zlecenia.First();
    EXPECT_EQ(dm_->Poz_zlec_lekow.FieldByName("ZLECENIE").AsInteger(), 170);

    // Now the items lead: going to the last item, which belongs to 171, must bring the header over
    // from 170.
    dm_->Synchronizuj("P");
    dm_->Poz_zlec_lekow.Last();
    EXPECT_EQ(dm_->Zlecenia.FieldByName("KLUCZ").AsInteger(), 171);
    // Any other letter, such as this one, switches both directions off. The items then go to the
    // first one, of order 170, while the header stays at 171.
    dm_->Synchronizuj("x");
    EXPECT_FALSE(dm_->SynchronizacjaNaglowka);
    EXPECT_FALSE(dm_->SynchronizacjaPozycji);
    dm_->Poz_zlec_lekow.First();
    EXPECT_EQ(dm_->Zlecenia.FieldByName("KLUCZ").AsInteger(), 171);
    EXPECT_EQ(dm_->Zlecenia.FieldByName("OpisStanu").AsString(), "BIEŻĄCE");
}

} // namespace
