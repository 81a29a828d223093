// The visit lists on a database made by the updater's scripts: a table of
// filter objects, each turned into its statement and parameters (compared
// with the golden file) and run once on a small clinic, whose rows are
// checked against the rule of the case; the refusals of unsafe filter
// values; the saved condition going only through the controls' filter.
#include "RuchPrzychodniWykazy.h"

#include "QelConditionQuery.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <tuple>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace qel;

namespace {

// TDateTime counts days, so an hour is added as a fraction: Day(2024, 3, 5, 10) is 5 March plus
// 10/24, that is 10:00. The divisor must stay 24.0, because an integer division would turn any
// hour below 24 into midnight.
TDateTime Day(int y, int m, int d, int h = 0) { return EncodeDate(y, m, d) + h / 24.0; }

// The fixed day handed to both the statement options and the module, so that the expected rows and
// the golden text do not move with the calendar. A filter with year 0 resolves to 2024 through it.
const TDateTime kToday = Day(2024, 6, 10);

// Renders one statement parameter for the golden file. Dates are cut to the day, so two parameters
// that differ only in their hour look the same there.
std::string ParamText(const Variant& v)
{
    // Null is tested before the kind, so an absent value appears as a word and not as an empty
    // pair of brackets.
    if (v.IsNull())
        return "null";
    if (v.Kind() == VariantKind::DateTime)
        return FormatDateTime("yyyy-mm-dd", v.AsDateTime());
    return v.AsString();
}

// Fills one small clinic before each test; the rows expected in Cases() depend on these exact keys
// and dates. A visit with key n belongs to stay n + 1000 and has visit number 1, which is how the
// services and records below find their visit.
class VisitLists : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Doctors 5 and 6 are told apart by the doctor filter and by the receiving person's texts.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (6, 'Wrona', 'Piotr')");
        // Each unit is packed as key|name|group and split below. Units 10 and 20 share group P,
        // while unit 30 has group D.
        for (const char* u : {"10|Poradnia A|P", "20|Poradnia B|P", "30|Pracownia RTG|D"}) {
            std::vector<std::string> p;
            std::stringstream ss(u);
            // getline returns the pieces between the bars, so p always gets three entries for
            // these literals and the indexes 0 to 2 are valid.
            for (std::string part; std::getline(ss, part, '|');)
                p.push_back(part);
            Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (?, ?, ?)",
                 {Variant(std::stoi(p[0])), Variant(p[1]), Variant(p[2])});
        }
        // Patient 1 carries error code 0034 himself. Visits 102 and 103, which have no code of
        // their own, are found by it in the error-code case.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, DATAURODZENIA, BLEDY_NFZ) VALUES (1, 'Kowalski', 'Jan', "
             "'1980-01-01', '0034')");
        // Born on 10 June 2006, so this patient is 17 at visit 104 on 9 June 2024 and 18 at visit
        // 105 a day later.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, DATAURODZENIA) VALUES (2, 'Nowak', 'Anna', '2006-06-10')");
        // Born one day before visit 106: an age of 1 in days but of 0 in full years, although the
        // calendar year differs.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, DATAURODZENIA) VALUES (3, 'Mały', 'Adam', '2023-12-31')");
        // id, patient, unit, visit time, doctor, payer, errors, cancelled
        Visit(101, 1, 10, Day(2024, 3, 5, 10), 5, "N", "0012");
        // The earliest 2024 visit of patient 1, but in unit 20. Visit 101 therefore still counts
        // as his first in unit 10. It is also the one 2024 visit with payer P.
        Visit(102, 1, 20, Day(2024, 2, 1, 9), 6, "P", "");
        Visit(103, 1, 10, Day(2024, 3, 20, 9), 5, "N", "");
        Visit(104, 2, 10, Day(2024, 6, 9, 9), 5, "N", "");
        // The only cancelled visit. It is a follow-up of patient 2 in unit 10, so the follow-up
        // case loses it solely through the cancellation filter.
        Visit(105, 2, 10, Day(2024, 6, 10, 9), 5, "N", "", "T");
        Visit(106, 3, 10, Day(2024, 1, 1, 9), 6, "N", "");
        // A visit of December 2023, absent from the lists of 2024. Its row still gets ROK 2024
        // from Visit, so only the visit time puts it in the earlier year.
        Visit(107, 1, 30, Day(2023, 12, 15, 9), 6, "P", "");
        // The visit of 15 February whose record 701 is dated 31 March. The period by record date
        // and the period by visit date give different answers for it.
        Visit(108, 2, 10, Day(2024, 2, 15, 9), 5, "N", "");
        // Card 77 names visit 101 alone, so the history through the card must drop the other
        // visits of patient 1.
        Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, WYKONANIE) VALUES (77, 'W', 1, 101)");
        // The portal error points at stay 1103 and visit 1, which is visit 103; status 4 is
        // expected to find exactly that one.
        Exec("INSERT INTO BLEDY_PORTALU (KLUCZ, POBYT, WIZYTA, OPIS) VALUES (1, 1103, 1, 'Błąd portalu')");
        // Only visit 103 has a medical event, so the ZDM filter separates it from 101, the other
        // visit of March.
        Exec("INSERT INTO ZDARZENIA_MEDYCZNE (KLUCZ, PACJENT, ORYG_TYP, ORYG_KLUCZ) VALUES (1, 1, 'RPR', 103)");
        // Services: own contract 3; no contract, a product of contract 3; contract 4.
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL) VALUES (9, '5.01')");
        // Three packages of service 9 compete for the name shown in the services list. Packages 1
        // and 2 are active, package 3 has the highest id but is inactive, so the expected name is
        // that of package 2.
        Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, NAZWA, AKTYWNY) VALUES (1, 9, 2024, 1, "
             "'Pakiet stary', 'T')");
        Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, NAZWA, AKTYWNY) VALUES (2, 9, 2024, 2, "
             "'Pakiet nowy', 'T')");
        Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, NAZWA, AKTYWNY) VALUES (3, 9, 2024, 3, "
             "'Pakiet nieaktywny', 'N')");
        Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, KOD_PROD, NAZWA) VALUES (2, 1, 'P2', 'Porada specjalistyczna')");
        // Links product 2 to contract 3. Service 502 has no contract of its own and reaches
        // contract 3 only through this row.
        Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, PRODUKT, WYROZNIK) VALUES (1, 3, 2, 1)");
        Service(501, 1, 1101, 10, "3", 1);
        // The empty contract text becomes null in Service; product 2 then has to supply the
        // contract.
        Service(502, 1, 1103, 10, "", 2);
        // A service of contract 4 for visit 104, which the lists of contract 3 must leave out.
        Service(503, 2, 1104, 10, "4", 1);
        // Procedures: the visit's own, one of 31 March for the visit of 15
        // February, one recorded in the X-ray room for an order of visit 101.
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, TYP) VALUES (200, 'Porada', '89.00', 'POR', 'Z')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, TYP) VALUES (201, 'Zdjęcie RTG', '87.0', 'RTG', 'G')");
        Record(700, 1, 1101, 10, Day(2024, 3, 5, 10), 200, 0);
        // Dated 31 March but attached to stay 1108, the visit of 15 February: in by the record's
        // date, out by the visit's date.
        Record(701, 2, 1108, 10, Day(2024, 3, 31, 10), 200, 0);
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, STAN, RODZAJ, WYK_ZAKLAD, PROCEDURA, "
             "DATA) VALUES (900, 1, 1101, 1, 10, 'G', 'W', 'J', 30, 201, '2024-03-05 10:30:00')");
        // Stay 2101 is not among the stays made by Visit. Order 900 is the only link from this
        // record in unit 30 back to visit 101.
        Record(702, 1, 2101, 30, Day(2024, 3, 6, 8), 201, 900);
    }

    // Inserts a stay and its single visit with the same patient, unit and time. The errors and
    // cancelled arguments must not be null pointers, since their first character is read; an empty
    // text is stored as null.
    void Visit(int id, int patient, int unit, TDateTime at, int doctor, const char* payer, const char* errors,
               const char* cancelled = "")
    {
        // Visit 101 gives stay 1101. Service and Record are called with these stay keys, so a
        // change of the offset has to be made there too.
        const int stay = id + 1000;
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ZAKLAD) VALUES (?, ?, 'A', ?, ?)",
             {Variant(stay), Variant(patient), Variant::FromDateTime(at), Variant(unit)});
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PRZ_OSOBA, "
             "DOK_UBEZP_TYP_INSTYTUCJI, BLEDY_NFZ, ANULOWANO) VALUES (?, ?, 1, ?, ?, 2024, ?, ?, ?, ?, ?, ?)",
             {Variant(id), Variant(stay), Variant(patient), Variant(unit), Variant(id), Variant::FromDateTime(at),
              Variant(doctor), Variant(payer), *errors ? Variant(errors) : Variant(),
              *cancelled ? Variant(cancelled) : Variant()});
    }
    // The contract is passed as text so that an empty one can stand for null; any other text must
    // start with a number, or stoi throws. Points 2.5 and quantity 2 are fixed, which gives the
    // 5.0 checked in SUMAPUNKTOW.
    void Service(int key, int patient, int stay, int unit, const char* contract, int product)
    {
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DOKASY, UMOWA_NFZ, PRODUKT, "
             "WYROZNIK, SWIADCZENIE, PUNKTY, ILOSC, DATA_DO) VALUES (?, ?, ?, 1, ?, 'T', ?, ?, 1, 9, 2.5, 2, "
             "'2024-03-05')",
             {Variant(key), Variant(patient), Variant(stay), Variant(unit),
              *contract ? Variant(std::stoi(contract)) : Variant(), Variant(product)});
    }
    // Adds one performed procedure by person 5 for visit number 1. An order of 0 is stored as
    // null, so that the record does not point at an order with key 0.
    void Record(int key, int patient, int stay, int unit, TDateTime at, int procedure, int order)
    {
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, OSOBA, DATA, PROCEDURA, ILOSC, ZLECENIE) "
             "VALUES (?, ?, ?, 1, ?, 5, ?, ?, 1, ?)",
             {Variant(key), Variant(patient), Variant(stay), Variant(unit), Variant::FromDateTime(at),
              Variant(procedure), order ? Variant(order) : Variant()});
    }

    // Builds the data module on the fixture's system. The context holds the addresses of params_
    // and formats_, so these members must outlive the module; a module local to a test body is
    // destroyed before the fixture.
    std::unique_ptr<TdmRuchPrzychodni> Module(bool vovarevared = false)
    {
        RuchPrzychodniContext c;
        c.Params = &params_;
        c.Formats = &formats_;
        c.Today = kToday;
        auto m = std::make_unique<TdmRuchPrzychodni>(*system_, c);
        // Set before any list is opened, because the flag decides which filters and columns the
        // lists have.
        m->ListyVovarevared = vovarevared;
        return m;
    }

    // The keys of the opened list, as the list keeps them.
    static std::vector<std::int64_t> Keys(TQelClientDataSet& ds, const char* column)
    {
        // Walks the whole set in its present order, so the result also shows the sorting. The
        // cursor is left at the end: a test that reads fields afterwards has to position it again.
        std::vector<std::int64_t> k;
        for (ds.First(); !ds.Eof(); ds.Next())
            k.push_back(ds.FieldByName(column).AsInteger());
        return k;
    }

    TQelParamList params_;
    TQelParamList formats_{"[Display]\r\nDateFormat=dd.mm.yyyy\r\n"};
};

// Chooses, in the golden test, the statement builder, the opening method and the key column that
// belong together.
enum class Lista { Wizyty, Procedury, Swiadczenia };

// One row of the filter table. The two flags come last and have defaults, so that most rows can
// omit them; a row that sets sorted must also write vovarevared, as the values are given by
// position.
struct Case {
    const char* name;
    Lista lista;
    // The state decides which filters apply. The same period filled in under INNY or
    // ZESTAWIENIADOZODORU uses different fields: explicit dates in the first, year and month in
    // the second.
    const char* state;
    // Receives a fresh filter object whose state is already set, and sets only the fields the case
    // is about.
    std::function<void(TQelOpenDataObject&)> fill;
    std::vector<std::int64_t> rows;   // ID_NFZ of the visits, KLUCZHISTORII, KLUCZSWIADCZENIA
    // Goes to both the statement options and the module, so that the printed statement and the
    // opened list follow the same variant.
    bool vovarevared = false;
    // Rows the list orders on the client with ties: compared in key order.
    bool sorted = false;
};

void Set(TQelOpenDataObject& w, const char* name, std::int64_t v) { w.FieldByName(name).SetAsInteger(v); }
void SetS(TQelOpenDataObject& w, const char* name, const char* v) { w.FieldByName(name).SetAsString(v); }
// Can only switch a flag on; a flag that is off is simply left unset in the case.
void SetB(TQelOpenDataObject& w, const char* name) { w.FieldByName(name).SetAsBoolean(true); }
void SetD(TQelOpenDataObject& w, const char* name, TDateTime v) { w.FieldByName(name).SetValue(Variant::FromDateTime(v)); }

// The table is built at the first call and shared by two tests, so it must stay constant. The case
// names are also the headings of the golden file, which means that renaming or reordering cases
// changes the expected text.
const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"year 0 lists the current calendar year", Lista::Wizyty, "ZESTAWIENIADOZODORU", [](auto&) {},
         {106, 102, 108, 101, 103, 104, 105}},
        {"a registration day whatever the month", Lista::Wizyty, "POBYTYDOZODORU",
         [](auto& w) {
             Set(w, "rok", 2024);
             // January contradicts the registration day of 5 March set next. Visit 101 is still
             // expected, so the day takes precedence over the month.
             Set(w, "miesiac", 1);
             SetD(w, "DataRejestracji", Day(2024, 3, 5));
         },
         {101}},
        {"first visits in the unit", Lista::Wizyty, "ZESTAWIENIADOZODORU",
         [](auto& w) {
             Set(w, "rok", 2024);
             Set(w, "zaklad", 10);
             // One first visit for each patient of unit 10: 106, 108 and 101. The earlier visit
             // 102 of patient 1 does not count, being in another unit.
             Set(w, "KtoraWizyta", 1);
         },
         {106, 108, 101}},
        {"follow-up visits of not cancelled", Lista::Wizyty, "ZESTAWIENIADOZODORU",
         [](auto& w) {
             Set(w, "rok", 2024);
             // Follow-ups are counted within a unit: 103 follows 101, while 104 and 105 follow
             // 108. Visit 102 is the first in unit 20 and stays out.
             Set(w, "KtoraWizyta", 2);
             Set(w, "WskaznikAnulowania", 1);
         },
         {103, 104}},
        {"from the 18th birthday on", Lista::Wizyty, "ZESTAWIENIADOZODORU",
         [](auto& w) {
             Set(w, "rok", 2024);
             Set(w, "miesiac", 6);
             SetB(w, "WiekWCzasieWizyty");
             // The lower bound is inclusive on the birthday itself: 10 June 2006 to 10 June 2024
             // is 18 years, so 105 is in and 104 is out.
             Set(w, "WiekOd", 18);
         },
         {105}},
        {"up to 17 years, the day before the birthday", Lista::Wizyty, "ZESTAWIENIADOZODORU",
         [](auto& w) {
             Set(w, "rok", 2024);
             Set(w, "miesiac", 6);
             SetB(w, "WiekWCzasieWizyty");
             // The same two visits seen from the other side. Together with the previous case it
             // shows that each visit falls in exactly one of the ranges "to 17" and "from 18".
             Set(w, "WiekDo", 17);
         },
         {104}},
        {"a child born on 31 December is not a year old on 1 January", Lista::Wizyty, "ZESTAWIENIADOZODORU",
         [](auto& w) {
             Set(w, "rok", 2024);
             Set(w, "miesiac", 1);
             SetB(w, "WiekWCzasieWizyty");
             // Subtracting the years alone would give 2024 - 2023 = 1 and wrongly list visit 106;
             // the empty result asks for completed years.
             Set(w, "WiekOd", 1);
         },
         {}},
        {"age in days", Lista::Wizyty, "ZESTAWIENIADOZODORU",
         [](auto& w) {
             Set(w, "rok", 2024);
             Set(w, "miesiac", 1);
             SetB(w, "WiekWCzasieWizyty");
             // Switches the unit of both bounds from years to days. From 31 December to 1 January
             // is 1 day, which fits the bounds 1 and 1.
             SetB(w, "WiekDni");
             Set(w, "WiekOd", 1);
             Set(w, "WiekDo", 1);
         },
         {106}},
        {"age bounds both 0 are ignored", Lista::Wizyty, "ZESTAWIENIADOZODORU",
         [](auto& w) {
             Set(w, "rok", 2024);
             Set(w, "miesiac", 3);
             // The age switch is on but WiekOd and WiekDo are left unset. Taken literally, bounds
             // of 0 and 0 would drop both adult visits of March.
             SetB(w, "WiekWCzasieWizyty");
         },
         {101, 103}},
        {"own or the patient's NFZ error codes", Lista::Wizyty, "ZESTAWIENIADOZODORU",
         [](auto& w) {
             Set(w, "rok", 2024);
             // Two codes in one text, separated by a semicolon: 0012 matches visit 101 itself,
             // 0034 matches patient 1 and so brings in 102 and 103.
             SetS(w, "ListaBledowNFZ", "0012;0034");
             SetB(w, "UwzgledniajBledyNFZ");
         },
         {102, 101, 103}},
        {"payer, doctor, unit group and referring firm none", Lista::Wizyty, "ZESTAWIENIADOZODORU",
         [](auto& w) {
             Set(w, "rok", 2024);
             SetS(w, "platnik", "N");
             Set(w, "osoba", 5);
             Set(w, "TypZakladu", 1);
             SetB(w, "BezFirmKierujacych");
             // Mixed directions: Kowalski's visits come before Nowak's, and inside a name the
             // newest is first, hence 103, 101 and then 105, 104, 108.
             SetS(w, "Order", "NAZWISKO, PRZ_DATA DESC");
         },
         {103, 101, 105, 104, 108}},
        {"reported as a medical event", Lista::Wizyty, "ZESTAWIENIADOZODORU",
         [](auto& w) {
             Set(w, "rok", 2024);
             Set(w, "ZDM", 1);
         },
         {103}},
        {"Vovarevared has no medical-event filter", Lista::Wizyty, "ZESTAWIENIADOZODORU",
         [](auto& w) {
             Set(w, "rok", 2024);
             Set(w, "miesiac", 3);
             // Only 103 has an event, yet 101 is expected as well: in this variant the field is
             // ignored and not refused.
             Set(w, "ZDM", 1);
         },
         {101, 103},
         true},
        {"a patient's visits", Lista::Wizyty, "POBYTYPACJENTA", [](auto& w) { Set(w, "pacjent", 2); },
         {108, 104, 105}},
        {"a patient's history through the card", Lista::Wizyty, "HISTORIAPACJENTA",
         [](auto& w) {
             Set(w, "pacjent", 1);
             Set(w, "KartaPacjenta", 77);
         },
         {101}},
        {"NFZ set by keys with portal errors", Lista::Wizyty, "EKSPORTNFZ",
         [](auto& w) {
             // The blank after the first comma is deliberate: keys are accepted with spaces around
             // them.
             SetS(w, "IdentyfikatoryZestawuNFZ", "101, 102,103");
             Set(w, "NumerStatusuWizyty", 4);
         },
         {103}},
        {"NFZ set of a contract's services", Lista::Wizyty, "ZESTAWIENIADOZODORU",
         [](auto& w) {
             Set(w, "rok", 2024);
             SetB(w, "UwzgledniacNFZ");
             // Only the part before the semicolon is the contract's key, the rest is its
             // description. Visit 101 comes through service 501's own contract, 103 through the
             // product of service 502.
             SetS(w, "UmowaNFZ", "3;Umowa 2024");
         },
         {101, 103}},
        {"NFZ set without services to settle", Lista::Wizyty, "ZESTAWIENIADOZODORU",
         [](auto& w) {
             Set(w, "rok", 2024);
             SetB(w, "UwzgledniacNFZ");
             // Visits 101, 103 and 104 have services and drop out. Visit 102, also without
             // services, is missing because its payer is P.
             Set(w, "RodzajZestawu", 2);
         },
         {106, 108, 105}},
        {"other states take an explicit period only", Lista::Wizyty, "INNY",
         [](auto& w) {
             SetD(w, "data_pocz", Day(2024, 3, 5));
             // The end day counts in full: the bound is midnight of 20 March, and visit 103 at
             // 9:00 of that day is still expected.
             SetD(w, "data_kon", Day(2024, 3, 20));
         },
         {101, 103}},
        {"procedures of the records", Lista::Procedury, "ZESTAWIENIADOZODORU",
         [](auto& w) {
             Set(w, "rok", 2024);
             Set(w, "miesiac", 3);
             // Without the orders option the period follows the record's own date, so 701 of 31
             // March is listed although its visit was in February. Record 702 belongs to unit 30.
             Set(w, "zaklad", 10);
         },
         {700, 701}},
        {"procedures with orders widen the visit window by 50 days", Lista::Procedury, "ZESTAWIENIADOZODORU",
         [](auto& w) {
             Set(w, "rok", 2024);
             Set(w, "miesiac", 3);
             Set(w, "zaklad", 10);
             // Adds record 702 through order 900, although it was made in unit 30. Record 701
             // survives because its visit of 15 February is only 15 days before 1 March, inside
             // the widened window.
             SetB(w, "DolaczajProceduryZlecone");
         },
         {700, 701, 702},
         false,
         true},
        {"procedures with orders by the visit date", Lista::Procedury, "ZESTAWIENIADOZODORU",
         [](auto& w) {
             Set(w, "rok", 2024);
             Set(w, "miesiac", 3);
             SetB(w, "DolaczajProceduryZlecone");
             // The period now follows the visit: 701 drops out with its February visit, and 702
             // stays because the ordering visit 101 was on 5 March.
             SetB(w, "OkresWgWizyty");
         },
         {700, 702},
         false,
         true},
        {"procedures of a contract not yet reported", Lista::Procedury, "ZESTAWIENIADOZODORU",
         [](auto& w) {
             Set(w, "rok", 2024);
             SetB(w, "UwzgledniacNFZ");
             SetS(w, "UmowaNFZ", "3");
             Set(w, "NumerStatusuWizyty", 1);
         },
         {700}},
        {"services of a contract", Lista::Swiadczenia, "ZESTAWIENIADOZODORU",
         [](auto& w) {
             Set(w, "rok", 2024);
             SetB(w, "UwzgledniacNFZ");
             // A key without a description is accepted too. Service 503 of contract 4 is left out.
             SetS(w, "UmowaNFZ", "3");
         },
         {501, 502}},
        {"services of a period in another state", Lista::Swiadczenia, "INNY",
         [](auto& w) {
             SetD(w, "data_pocz", Day(2024, 3, 1));
             SetD(w, "data_kon", Day(2024, 6, 30));
         },
         {501, 502, 503},
         true},
    };
    return cases;
}

// Each case is checked twice: the opened list against the rows in the table, and the statement
// text with its parameters against the golden file. The row check does not depend on the golden
// file, so a wrong filter still fails after that file has been rewritten.
TEST_F(VisitLists, FilterObjectsGiveTheirStatementsAndRows)
{
    std::string golden;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new filter object for each case, so no field set by an earlier case can leak into the
        // next statement.
        TQelOpenDataObject w;
        w.SetState(c.state);
        c.fill(w);
        auto m = Module(c.vovarevared);
        // Carries the same variant and day as the module; otherwise the printed statement could
        // differ from the one behind the rows.
        const OpcjeWykazowRuchu o{c.vovarevared, kToday};
        ZapytanieWykazuRuchu z;
        // Points into the module m of this iteration and must not be used once m is gone.
        TQelClientDataSet* ds = nullptr;
        const char* key = "ID_NFZ";
        switch (c.lista) {
        case Lista::Wizyty:
            z = WykazRuchuPrzychodniSQL(w, o);
            m->WykazRuchuPrzychodniOtworz(w);
            ds = &m->WykazRuchuPrzychodni;
            break;
        case Lista::Procedury:
            // The empty second argument means that no sort order is asked for here; the
            // alphabetical test passes one in the same place.
            z = RuchPrzychodniIProcedurySQL(w, "", o);
            m->RuchPrzychodniIProceduryOtworz(w, "");
            ds = &m->RuchPrzychodniIProcedury;
            key = "KLUCZHISTORII";
            break;
        case Lista::Swiadczenia:
            z = RuchPrzychodniISwiadczeniaSQL(w, "", o);
            m->RuchPrzychodniISwiadczeniaOtworz(w, "");
            ds = &m->RuchPrzychodniISwiadczenia;
            key = "KLUCZSWIADCZENIA";
            break;
        }
        std::vector<std::int64_t> rows = Keys(*ds, key);
        // Sorts only the cases marked for it. In the others the position of every row is part of
        // the expectation.
        if (c.sorted)
            std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, c.rows);
        golden += std::string("## ") + c.name + "\n" + z.sql + "\n--";
        for (const Variant& p : z.params)
            golden += " [" + ParamText(p) + "]";
        // The rows are written into the golden text as well, so a reader of that file sees the
        // outcome beside each statement.
        golden += "\n-- rows:";
        for (std::int64_t r : rows)
            golden += " " + std::to_string(r);
        golden += "\n\n";
    }
    const std::string path = std::string(QEL_TEST_DATA_DIR) + "/wykazy_ruchu.txt";
    // With the variable set, even to an empty value, the file is rewritten first and then read
    // back, so the text comparison passes in that run. The temporary stream is closed at the end
    // of the statement, before the reading starts.
    if (std::getenv("QEL_UPDATE_GOLDEN"))
        std::ofstream(path, std::ios::binary) << golden;
    std::ifstream in(path, std::ios::binary);
    // Stops here with a plain message, since comparing with an unreadable file would only print
    // the whole golden text as a difference.
    ASSERT_TRUE(in.good()) << "golden file missing";
    EXPECT_EQ(golden, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

TEST_F(VisitLists, ListColumnsAndTheirTexts)
{
    auto m = Module();
    TQelOpenDataObject w;
    w.SetState("ZESTAWIENIADOZODORU");
    Set(w, "rok", 2024);
    // Status 4 together with the NFZ switch makes the list carry the portal errors; the flag read
    // below tells the client side to show them.
    Set(w, "NumerStatusuWizyty", 4);
    SetB(w, "UwzgledniacNFZ");
    m->WykazRuchuPrzychodniOtworz(w);
    TQelClientDataSet& ds = m->WykazRuchuPrzychodni;
    // The default false differs from the expected true, so the flag must really have been written.
    // The later check for the second variant reverses both values for the same reason.
    EXPECT_TRUE(ds.QelDataSetCustomState().ReadAsBoolean("CALCULATE", "BLEDYZNFZ", false));
    // Moves the cursor to visit 103, the row read by the following lines; without it they would
    // look at another row.
    ASSERT_TRUE(ds.Locate("ID_NFZ", {Variant(103)}));
    EXPECT_EQ(ds.FieldByName("BledyZPortaluNFZ").AsString(), "Błąd portalu");
    EXPECT_EQ(ds.FieldByName("NazwImie").AsString(), "Kowalski Jan");
    EXPECT_EQ(ds.FieldByName("OSOBYNAZWISKO").AsString(), "Lis");
    EXPECT_EQ(ds.FieldByName("NAZWAZAKLADU").AsString(), "Poradnia A");
    EXPECT_NE(ds.FindField("KTOZMIENIAL"), nullptr);

    // A second module for the other variant, with the same filter object reused; only the status
    // is put back to 0.
    auto v = Module(true);
    w.FieldByName("NumerStatusuWizyty").SetAsInteger(0);
    v->WykazRuchuPrzychodniOtworz(w);
    EXPECT_EQ(v->WykazRuchuPrzychodni.FindField("KTOZMIENIAL"), nullptr);
    EXPECT_FALSE(v->WykazRuchuPrzychodni.QelDataSetCustomState().ReadAsBoolean("CALCULATE", "BLEDYZNFZ", true));

    TQelOpenDataObject s;
    s.SetState("ZESTAWIENIADOZODORU");
    Set(s, "rok", 2024);
    m->RuchPrzychodniISwiadczeniaOtworz(s, "");
    TQelClientDataSet& sw = m->RuchPrzychodniISwiadczenia;
    // Service 502 is the telling row: it has no contract of its own, so its product name has to
    // come through product 2.
    ASSERT_TRUE(sw.Locate("KLUCZSWIADCZENIA", {Variant(502)}));
    EXPECT_EQ(sw.FieldByName("NAZWASWIADCZENIA").AsString(), "Pakiet nowy") << "the active one with the highest id";
    EXPECT_EQ(sw.FieldByName("NAZWA_PROD").AsString(), "Porada specjalistyczna");
    EXPECT_EQ(sw.FieldByName("SYMBOL").AsString(), "5.01");
    // Points times quantity: 2.5 * 2 = 5.0.
    EXPECT_DOUBLE_EQ(sw.FieldByName("SUMAPUNKTOW").AsFloat(), 5.0);

    // The NFZ-set look-up of the office: one visit by its unit and key.
    m->WykazRuchuPrzychodniOtworz(10, 103, "");
    EXPECT_EQ(Keys(m->WykazRuchuPrzychodni, "ID_NFZ"), std::vector<std::int64_t>{103});
    // Visit 103 is in unit 10, so the same key with unit 20 must find nothing: both arguments have
    // to match.
    m->WykazRuchuPrzychodniOtworz(20, 103, "");
    EXPECT_TRUE(m->WykazRuchuPrzychodni.IsEmpty());
    // Clearing closes the list altogether, which is more than leaving it open without rows.
    m->WykazRuchuPrzychodniWyczysc();
    EXPECT_FALSE(m->WykazRuchuPrzychodni.Active());
}

// The receiving person's texts on every row of its visits, read as they are
// when the list is opened.
TEST_F(VisitLists, ReceivingPersonOfEachRowAsOfTheOpening)
{
    // Only doctor 5 gets the extra data. Doctor 6 keeps nulls in these columns and shows how
    // missing values come out.
    Exec("UPDATE OSOBY SET SYMBOL = '1234567', TYP_PERSONELU = '11', PESEL = '70010112345', SPECJALNOSC = 'interna' "
         "WHERE KLUCZ = 5");
    auto m = Module();
    TQelOpenDataObject w;
    w.SetState("ZESTAWIENIADOZODORU");
    Set(w, "rok", 2024);
    // Joins the person's texts of each row into one string. It reads whatever list is open at the
    // moment of the call, so it can be used again after a reopening.
    auto persons = [&] {
        std::vector<std::string> rows;
        TQelClientDataSet& ds = m->WykazRuchuPrzychodni;
        // Sorting by key makes the expected order independent of the list's own order, and makes
        // row 0 visit 101 later on.
        ds.SetIndexFieldNames("ID_NFZ");
        for (ds.First(); !ds.Eof(); ds.Next())
            rows.push_back(ds.FieldByName("ID_NFZ").AsString() + " " + ds.FieldByName("Prz_osoba_opis").AsString() +
                           "|" + ds.FieldByName("Prz_osoba_symbol").AsString() + "|" +
                           ds.FieldByName("Prz_osoba_typ_personelu").AsString() + "|" +
                           ds.FieldByName("Prz_osoba_pesel").AsString() + "|" +
                           ds.FieldByName("Prz_osoba_specjalnosc").AsString());
        return rows;
    };
    m->WykazRuchuPrzychodniOtworz(w);
    // The bars stay even when the columns are null, so Wrona's text ends in four of them with
    // nothing between.
    const std::string lis = "Lis Ewa|1234567|11|70010112345|interna", wrona = "Wrona Piotr||||";
    EXPECT_EQ(persons(), (std::vector<std::string>{"101 " + lis, "102 " + wrona, "103 " + lis, "104 " + lis,
                                                   "105 " + lis, "106 " + wrona, "108 " + lis}));
    // Changed after the first opening, so only a second reading of the person can give the new
    // surname.
    Exec("UPDATE OSOBY SET NAZWISKO = 'Lis-Nowa' WHERE KLUCZ = 5");
    m->WykazRuchuPrzychodniOtworz(w);
    EXPECT_EQ(persons()[0], "101 Lis-Nowa Ewa|1234567|11|70010112345|interna") << "read again at the next opening";
}

// The statement printout's alphabetical order of the records' procedures
// ends with the record's own year, month and day: the list takes it and
// orders its rows so; the visit lists know no such columns.
TEST_F(VisitLists, ProceduresInTheStatementsAlphabeticalOrder)
{
    const char* alfabetycznie = "NAZWISKO, IMIE, PACJENT, ROK_PROC, MIESIAC_PROC, DZIEN_PROC";
    const Case* procedury = nullptr;
    // Takes the first procedure case of the table, whose rows are 700 and 701; its filter and
    // expected rows are reused with a different order.
    for (const Case& c : Cases())
        if (c.lista == Lista::Procedury && !procedury)
            procedury = &c;
    ASSERT_NE(procedury, nullptr);
    TQelOpenDataObject w;
    w.SetState(procedury->state);
    procedury->fill(w);
    auto m = Module(procedury->vovarevared);
    m->RuchPrzychodniIProceduryOtworz(w, alfabetycznie);
    TQelClientDataSet& ds = m->RuchPrzychodniIProcedury;
    std::vector<std::tuple<std::string, std::string, std::int64_t, TDateTime>> rows;
    std::vector<std::int64_t> keys;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // Tuples compare from left to right, just as the sort order does. DateOf drops the hour
        // because the order ends with the day: two records of one day may come in either sequence.
        rows.emplace_back(ds.FieldByName("NAZWISKO").AsString(), ds.FieldByName("IMIE").AsString(),
                          ds.FieldByName("PACJENT").AsInteger(), DateOf(ds.FieldByName("DATA").AsDateTime()));
        keys.push_back(ds.FieldByName("KLUCZHISTORII").AsInteger());
    }
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    // The order has been checked above, so the keys are now compared only as a set. The case's
    // rows are copied before sorting, since the table is shared and constant.
    std::sort(keys.begin(), keys.end());
    std::vector<std::int64_t> expected = procedury->rows;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);
    try {
        TQelOpenDataObject v;
        v.SetState("ZESTAWIENIADOZODORU");
        SetS(v, "Order", "ROK_PROC");
        // Building the statement is enough to provoke the refusal; no list is opened.
        WykazRuchuPrzychodniSQL(v, {false, kToday});
        ADD_FAILURE() << "a visit list took the records' day columns";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Niedozwolona kolejność sortowania: ROK_PROC");
    }
}

// Keys and sort orders take part in the statement and are refused when malformed, while text
// filters travel as parameters and simply match nothing.
TEST_F(VisitLists, UnsafeFilterValuesAreRefused)
{
    struct Bad {
        const char* name;
        std::function<void(TQelOpenDataObject&)> fill;
        const char* message;
    };
    // The messages show how the input is split first: at the comma for keys, so 101 passes and
    // only "1) OR (1=1" is named, and at the semicolon for the contract, so "x" is not part of the
    // message.
    const Bad cases[] = {
        {"a key that is not a number", [](auto& w) { SetS(w, "IdentyfikatoryZestawuNFZ", "101,1) OR (1=1"); },
         "Niepoprawny klucz (identyfikator zestawu NFZ) : 1) OR (1=1"},
        {"a contract that is not a number", [](auto& w) { SetS(w, "UmowaNFZ", "3 OR 1=1;x"); },
         "Niepoprawny klucz (umowa NFZ) : 3 OR 1=1"},
        {"an order outside the list", [](auto& w) { SetS(w, "Order", "NAZWISKO; DROP TABLE PACJENCI"); },
         "Niedozwolona kolejność sortowania: NAZWISKO; DROP TABLE PACJENCI"},
    };
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.name);
        TQelOpenDataObject w;
        w.SetState("EKSPORTNFZ");
        b.fill(w);
        try {
            // The refusal has to come from the builder itself, before any statement could run.
            WykazRuchuPrzychodniSQL(w, {});
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), b.message);
        }
    }
    // Text filters never reach the statement text.
    TQelOpenDataObject w;
    w.SetState("ZESTAWIENIADOZODORU");
    SetS(w, "platnik", "N' OR '1'='1");
    SetS(w, "ListaBledowNFZ", "0012' OR '1'='1");
    SetB(w, "UwzgledniajBledyNFZ");
    const ZapytanieWykazuRuchu z = WykazRuchuPrzychodniSQL(w, {false, kToday});
    // Both text values contain this fragment, so one search covers the payer and the error codes.
    EXPECT_EQ(z.sql.find("OR '1'"), std::string::npos);
    auto m = Module();
    m->WykazRuchuPrzychodniOtworz(w);
    // The statement also runs: the quotes are ordinary characters of a value that no visit has.
    EXPECT_TRUE(m->WykazRuchuPrzychodni.IsEmpty());
}

// Without an installed handler a saved condition makes the opening fail, so that the user never
// gets the unfiltered list by mistake. With a handler, the condition and its parameter lines are
// passed on unchanged.
TEST_F(VisitLists, TheSavedConditionGoesOnlyThroughTheControlsFilter)
{
    auto m = Module();
    TQelOpenDataObject w;
    w.SetState("POBYTYPACJENTA");
    Set(w, "pacjent", 1);
    // The condition has a named placeholder, and SqlParams gives its value as a name=value line.
    SetS(w, "Sql", "ZAKLAD = :z");
    SetS(w, "SqlParams", "z=20");
    try {
        m->WykazRuchuPrzychodniOtworz(w);
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Funkcja jeszcze niedostępna : wykaz wizyt z warunkiem");
    }
    std::string seenCondition, seenParams;
    // Records what the module hands over and then opens the list for real, so both the arguments
    // and the rows can be checked.
    m->OpenWithCondition = [&](TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params,
                               const std::string& condition, const std::string& paramLines) {
        seenCondition = condition;
        seenParams = paramLines;
        OpenListWithCondition(ds, db_->Db(), sql, params, condition, paramLines);
    };
    m->WykazRuchuPrzychodniOtworz(w);
    EXPECT_EQ(seenCondition, "ZAKLAD = :z");
    EXPECT_EQ(seenParams, "z=20");
    // Patient 1 has visits in three units; only 102 is in unit 20. A list of all unit 20 visits
    // would give the same row, so the condition text above is checked separately.
    EXPECT_EQ(Keys(m->WykazRuchuPrzychodni, "ID_NFZ"), std::vector<std::int64_t>{102})
        << "the patient's visits narrowed by the condition";
}

} // namespace
