// Status texts of orders and of the order list, computed over field sets as
// the datasets hand them over: the state in words, the standing orders, the
// doctor's orders and their signature, ZnanyLekarz bookings, the P1 texts,
// the waiting days and the booking time as the duty shows it.
#include "ZleceniaPola.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelFields.h"
#include "QelParamList.h"

#include <gtest/gtest.h>

#include <map>

using namespace qel;

namespace {

// The fixed day makes the results independent of the clock; the dates in the cases are chosen
// around 15 March 2026.
const TDateTime kDzis = EncodeDate(2026, 3, 15);

// The year is fixed at 2026, so cases give just month and day, and a time where it matters.
TDateTime D(int m, int d, int h = 0, int n = 0, int s = 0)
{
    return EncodeDate(2026, m, d) + EncodeTime(h, n, s, 0);
}

// The stored columns a case may fill. They are defined for each case, so the calculations find the
// field even where the case gives it no value.
const char* const kDataFields[] = {"KLUCZ", "PACJENT", "POBYT", "TYP", "STAN", "RODZAJ", "PODRODZAJ", "CO_DNI",
                                   "NA_KIEDY", "DATA", "WYK_DATA", "ANULOWANO", "GOTOWOSC", "ZNL_NAZWISKO", "ZNL_IMIE",
                                   "ZNL_TELEFON", "P1_RODZAJ", "P1_KOD_DOSTEPU", "P1_KLUCZ", "P1_STATUS",
                                   "P1_ID_ZADANIA", "SKR_ROOT", "SKR_EXTENSION", "PILNOSC", "UTWORZYL", "PODTYP",
                                   "UTWORZONO", "ZMIENIANO", "NAZWISKO", "IMIE", "UWAGI", "PROCEDURA"};

// The constructor does the whole run: it defines the fields, fills them, sets the switches and
// computes, so a test just reads the result. The field set and the context receive pointers to the
// members, which therefore have to live as long as the calculation.
struct Fixture {
    TQelFields fields;
    TQelParamList state;
    TQelParamList params;
    TQelParamList formats;

    // wykaz picks the order list instead of the order form: another set of calculated fields and
    // another calculation. The switches are the names to turn on in the CALCULATE section.
    Fixture(bool wykaz, const std::map<std::string, Variant>& values, const std::vector<const char*>& switches = {})
    {
        std::vector<std::pair<std::string, TFieldKind>> defs;
        // For the list NAZWISKO and IMIE are held back here and added after the other stored
        // fields.
        for (const char* n : kDataFields)
            if (!(wykaz && (std::string(n) == "NAZWISKO" || std::string(n) == "IMIE")))
                defs.emplace_back(n, TFieldKind::fkData);
        if (wykaz) {
            defs.emplace_back("NAZWISKO", TFieldKind::fkData);
            defs.emplace_back("IMIE", TFieldKind::fkData);
        }
        // In the list NAZWISKO and IMIE are already defined as stored fields, so they are skipped
        // among the calculated ones to avoid defining a name twice.
        for (const auto& [name, size] : wykaz ? PolaWyliczaneWykazuZlecen() : PolaWyliczaneZlecen())
            if (!wykaz || (name != "NAZWISKO" && name != "IMIE"))
                defs.emplace_back(name, TFieldKind::fkCalculated);
        fields.Define(defs);
        // Values can be set only after Define, since FieldByName needs the field to exist.
        for (const auto& [name, value] : values)
            fields.FieldByName(name).SetAsVariant(value);
        // The switches must be in place before the calculation below, which reads them through the
        // state handed to the fields.
        for (const char* s : switches)
            state.WriteAsBoolean("CALCULATE", s, true);
        fields.SetQelDataSetCustomState(&state);
        // The list shows the dictionary's own text where the form has one of its own.
        params.WriteAsString("StanZlecenia", "O", "W obsłudze");
        params.WriteAsString("StanZlecenia", "D", "Do realizacji");
        params.WriteAsString("StanZlecenia", "W", "Wykonane");
        formats.WriteAsString("Display", "DateFormat", "dd.mm.yyyy");
        ZleceniaCalcContext c;
        c.Params = &params;
        c.Formats = &formats;
        // 0.4 of a day is 09:36, so the current time is not midnight. A visit planned for 08:00
        // the same day is already past by the clock but still counts as to be done, which shows
        // that days are compared, not times.
        c.Today = kDzis + 0.4;
        if (wykaz)
            WyliczPolaWykazuZlecen(fields, c);
        else
            WyliczPolaZlecenia(fields, c);
    }
    std::string Text(const char* name) { return fields.FieldByName(name).AsString(); }
};

// Short makers of text, integer and date values keep each case of the table below to a line or
// two.
Variant T(const char* s) { return Variant(s); }
Variant I(std::int64_t i) { return Variant(i); }
Variant W(TDateTime t) { return Variant::FromDateTime(t); }

// One case: the stored values, the calculated field to read and its exact text. switches comes
// last with an empty default, so cases that need none leave it out.
struct TextCase {
    const char* name;
    bool wykaz;
    std::map<std::string, Variant> values;
    const char* field;
    const char* text;
    std::vector<const char*> switches = {};
};

class StatusTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(StatusTexts, Exact)
{
    const TextCase& c = GetParam();
    Fixture f(c.wykaz, c.values, c.switches);
    EXPECT_EQ(f.Text(c.field), c.text);
}

// Several cases differ in one value to show which rule wins. State D planned for 14 March reads
// "Nie zrealizowane", but ANULOWANO turns it into "Anulowano". A doctor's order in state W is
// "ZAMKNIĘTE" when carried out on 14 March or without a date, and "DOSTĘPNE" when carried out
// today. An endless order shows its interval until state W replaces the text. State O reads
// differently in form and list, since the list uses the dictionary. In remarks the CR and the LF
// each become a space, hence the two spaces.
INSTANTIATE_TEST_SUITE_P(
    Zlecenia, StatusTexts,
    ::testing::Values(
        TextCase{"PlannedYesterday", false, {{"STAN", T("D")}, {"NA_KIEDY", W(D(3, 14, 9))}}, "OpisStanu",
                 "Nie zrealizowane"},
        TextCase{"PlannedYesterdayInList", true, {{"STAN", T("D")}, {"NA_KIEDY", W(D(3, 14, 9))}}, "OpisStanu",
                 "Nie zrealizowane"},
        TextCase{"Cancelled", false, {{"STAN", T("D")}, {"NA_KIEDY", W(D(3, 14, 9))}, {"ANULOWANO", T("T")}},
                 "OpisStanu", "Anulowano"},
        TextCase{"CancelledInList", true, {{"STAN", T("D")}, {"NA_KIEDY", W(D(3, 20))}, {"ANULOWANO", T("T")}},
                 "OpisStanu", "Anulowano"},
        TextCase{"Ready", false, {{"STAN", T("D")}, {"NA_KIEDY", W(D(3, 16, 9))}, {"GOTOWOSC", T("T")}}, "OpisStanu",
                 "Gotowy do wizyty"},
        TextCase{"LaterToday", false, {{"STAN", T("D")}, {"NA_KIEDY", W(D(3, 15, 8))}}, "OpisStanu", "Do realizacji"},
        TextCase{"ServedInForm", false, {{"STAN", T("O")}}, "OpisStanu", "Obsługiwane"},
        TextCase{"ServedInList", true, {{"STAN", T("O")}}, "OpisStanu", "W obsłudze"},
        TextCase{"DoctorsCurrent", false, {{"STAN", T("D")}, {"DATA", W(D(3, 1))}}, "OpisStanu", "BIEŻĄCE",
                 {"ZLECENIALEKARSKIE"}},
        TextCase{"DoctorsClosed", false, {{"STAN", T("W")}, {"DATA", W(D(3, 1))}, {"WYK_DATA", W(D(3, 14))}},
                 "OpisStanu", "ZAMKNIĘTE", {"ZLECENIALEKARSKIE"}},
        TextCase{"DoctorsClosedWithoutDate", false, {{"STAN", T("W")}, {"DATA", W(D(3, 1))}}, "OpisStanu",
                 "ZAMKNIĘTE", {"ZLECENIALEKARSKIE"}},
        TextCase{"DoctorsAvailable", false, {{"STAN", T("W")}, {"DATA", W(D(3, 1))}, {"WYK_DATA", W(D(3, 15, 7))}},
                 "OpisStanu", "DOSTĘPNE", {"ZLECENIALEKARSKIE"}},
        TextCase{"AsNeeded", false, {{"STAN", T("D")}, {"RODZAJ", T("S")}, {"PODRODZAJ", T("D")}}, "OpisZlecenia",
                 "Doraźne"},
        TextCase{"EndlessEveryTwoDays", false,
                 {{"STAN", T("D")}, {"RODZAJ", T("S")}, {"PODRODZAJ", T("B")}, {"CO_DNI", I(2)}}, "OpisZlecenia",
                 "Bezterminowe co dni 2"},
        TextCase{"EndlessCarriedOut", false,
                 {{"STAN", T("W")}, {"RODZAJ", T("S")}, {"PODRODZAJ", T("B")}, {"CO_DNI", I(2)}}, "OpisZlecenia",
                 "Wykonane"},
        TextCase{"Endless", false, {{"STAN", T("D")}, {"RODZAJ", T("S")}, {"PODRODZAJ", T("B")}}, "OpisZlecenia",
                 "Bezterminowe"},
        TextCase{"StandingUntil", false, {{"STAN", T("D")}, {"RODZAJ", T("S")}, {"NA_KIEDY", W(D(3, 31))}},
                 "OpisZlecenia", "Stałe do 31.03.2026"},
        TextCase{"StandingUntilWithInterval", false,
                 {{"STAN", T("D")}, {"RODZAJ", T("S")}, {"NA_KIEDY", W(D(3, 31))}, {"CO_DNI", I(3)}}, "OpisZlecenia",
                 "Do 31.03.2026 co dni 3"},
        TextCase{"P1KindAndState", false,
                 {{"STAN", T("D")}, {"NA_KIEDY", W(D(3, 20))}, {"P1_RODZAJ", T("SPC")}}, "OpisZlecenia",
                 "P1 - skier. do specjalisty, Do realizacji"},
        TextCase{"ZnanyLekarzBooking", false,
                 {{"PACJENT", I(-1)}, {"ZNL_NAZWISKO", T("Zieliński")}, {"ZNL_IMIE", T("Olaf")}}, "NazwImie",
                 "Znany Lekarz : Zieliński Olaf"},
        TextCase{"ZnanyLekarzBookingInList", true,
                 {{"PACJENT", I(-1)}, {"ZNL_NAZWISKO", T("Zieliński")}, {"ZNL_IMIE", T("Olaf")}}, "NazwImie",
                 "Znany Lekarz : Zieliński Olaf"},
        TextCase{"ZnanyLekarzPhone", false,
                 {{"PACJENT", I(-1)}, {"ZNL_NAZWISKO", T("Zieliński")}, {"ZNL_IMIE", T("Olaf")},
                  {"ZNL_TELEFON", T("600100200")}},
                 "ZNL_NazwImieTel", "Zieliński Olaf, tel. 600100200"},
        TextCase{"P1TaskPending", false, {{"P1_ID_ZADANIA", T("zad-1")}, {"P1_KLUCZ", T("k-1")}}, "OpisP1",
                 "Skierowanie zostało wysłane i oczekuje na akceptację w P1"},
        TextCase{"P1Accepted", false, {{"P1_KLUCZ", T("k-1")}}, "OpisP1",
                 "Skierowanie zostało wysłane i zaakceptowane w P1"},
        TextCase{"P1Number", false, {{"KLUCZ", I(1234)}}, "P1_numer", "S000000000000000001234"},
        TextCase{"P1ShortPin", false, {{"P1_KOD_DOSTEPU", T("12")}}, "P1_PIN_opis", "PIN : 12"},
        TextCase{"P1Access", false, {{"P1_KOD_DOSTEPU", T("9876")}, {"P1_KLUCZ", T("k-1")}}, "DaneDostepuP1",
                 "kod P1 : 9876, klucz P1 : k-1"},
        TextCase{"P1Status", false, {{"P1_STATUS", T("ZREALIZOWANE")}}, "OpisStatusuP1", "Status w P1 : ZREALIZOWANE"},
        TextCase{"EReferralMark", false, {{"SKR_ROOT", T("2.16")}, {"SKR_EXTENSION", T("X1")}}, "P1", "E"},
        TextCase{"RehabilitationInList", true, {{"P1_RODZAJ", T("REH")}}, "OpisRodzajuP1",
                 "P1 - skier. na rehabilitację"},
        TextCase{"VideoBooking", false, {{"UTWORZYL", I(-1)}, {"PODTYP", I(1)}}, "OpisTypuWizyty", "wideo konsultacja"},
        TextCase{"OnlineBooking", false, {{"UTWORZYL", I(-1)}}, "OpisTypuWizyty", "e-rezerwacja"},
        TextCase{"StandingDateInList", true, {{"STAN", T("D")}, {"RODZAJ", T("S")}, {"NA_KIEDY", W(D(3, 31))}},
                 "OpisRodzajuIStanu", "Stałe do 31-03-2026"},
        TextCase{"StateAndDayInList", true, {{"STAN", T("D")}, {"NA_KIEDY", W(D(3, 20))}}, "OpisRodzajuIStanu",
                 "Do realizacji na 20-03-2026"},
        TextCase{"RemarksMark", true, {{"UWAGI", T("  na czczo ")}}, "SaUwagi", "U"},
        TextCase{"RemarksOnOneLine", true, {{"UWAGI", T("na czczo\r\nrano")}}, "OpisProceduryIUwagi",
                 "na czczo  rano"},
        TextCase{"MobileStopsAfterTheDictionary", true, {{"STAN", T("D")}, {"NA_KIEDY", W(D(3, 14))}}, "OpisStanu", "",
                 {"MOBILE"}}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(ZleceniaPola, DoctorsOrderSignatureTexts)
{
    // podpisano of 0 means never signed; jest, zmiany and opisPodpisu are the values expected in
    // the separate signature fields.
    struct Case {
        const char* name;
        TDateTime podpisano;
        TDateTime zmiana;
        const char* opis;
        bool jest;
        bool zmiany;
        const char* opisPodpisu;
    };
    // A change an hour after the signature adds the second date and sets the flag, while a change
    // at the very same moment does not count as later. Without a signature just the last change is
    // shown and the signature text stays empty.
    const Case cases[] = {
        {"changed after signing", D(3, 14, 10), D(3, 14, 11), "Podpisano 14.03.2026 10:00, zmieniano : 14.03.2026 11:00",
         true, true, "PODPISANE"},
        {"unchanged since", D(3, 14, 10), D(3, 14, 10), "Podpisano 14.03.2026 10:00", true, false, "PODPISANE"},
        {"never signed", 0, D(3, 14, 11), "Ostatnie zmiany 14.03.2026 11:00", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQelFields f;
        // These four calculated fields are all the function needs; no stored order stands behind
        // them.
        f.Define({{"JestPodpis", TFieldKind::fkCalculated},
                  {"OpisPodpisu", TFieldKind::fkCalculated},
                  {"ZmianyPoPodpisie", TFieldKind::fkCalculated},
                  {"OpisZleceniaLekarskiego", TFieldKind::fkCalculated}});
        // The format covers the date alone; the hours and minutes in the expected texts are added
        // by the function.
        OpisPodpisuZlecenia(f, c.podpisano, c.zmiana, "dd.mm.yyyy");
        EXPECT_EQ(f.FieldByName("OpisZleceniaLekarskiego").AsString(), c.opis);
        EXPECT_EQ(f.FieldByName("JestPodpis").AsBoolean(), c.jest);
        EXPECT_EQ(f.FieldByName("ZmianyPoPodpisie").AsBoolean(), c.zmiany);
        EXPECT_EQ(f.FieldByName("OpisPodpisu").AsString(), c.opisPodpisu);
    }
}

TEST(ZleceniaPola, BookingTimeAsTheDutyShowsIt)
{
    // krok is the rounding step in minutes, as text. od and doKiedy bound the duty, limit is the
    // length of a visit in minutes, and jednorazowo is the number of patients taken at once.
    struct Case {
        const char* name;
        TDateTime naKiedy;
        const char* krok;
        TDateTime od, doKiedy;
        std::int64_t limit, jednorazowo;
        TDateTime expected;
    };
    // Rounding goes down: 10:47:30 becomes 10:40 with step 20, 10:00 with 60 and 10:45 with an
    // empty step. Step 7 is not one of the accepted values, so the minutes stay and just the
    // seconds go. Then the duty bounds apply: 07:50 moves up to the start at 08:00. Past the end,
    // a group duty gives its last slot, 14:00 less 20 minutes = 13:40, while a single duty gives
    // the end itself, 14:00.
    const Case cases[] = {
        {"twenty", D(3, 15, 10, 47, 30), "20", D(3, 15, 8), D(3, 15, 14), 15, 1, D(3, 15, 10, 40)},
        {"hour", D(3, 15, 10, 47, 30), "60", D(3, 15, 8), D(3, 15, 14), 15, 1, D(3, 15, 10)},
        {"empty counts as fifteen", D(3, 15, 10, 47, 30), "", D(3, 15, 8), D(3, 15, 14), 15, 1, D(3, 15, 10, 45)},
        {"other value keeps the minutes", D(3, 15, 10, 47, 30), "7", D(3, 15, 8), D(3, 15, 14), 15, 1,
         D(3, 15, 10, 47)},
        {"before the duty", D(3, 15, 7, 50), "10", D(3, 15, 8), D(3, 15, 14), 15, 1, D(3, 15, 8)},
        {"past the end of a group duty", D(3, 15, 14, 5), "15", D(3, 15, 8), D(3, 15, 14), 20, 2, D(3, 15, 13, 40)},
        {"past the end of a single duty", D(3, 15, 14, 5), "15", D(3, 15, 8), D(3, 15, 14), 20, 1, D(3, 15, 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDateTime got = ZaokraglijNaKiedy(c.naKiedy, c.krok, c.od, c.doKiedy, c.limit, c.jednorazowo);
        // The times are compared as text to the second, because date values are floating-point and
        // may differ in the last digits after the arithmetic.
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", got), FormatDateTime("yyyy-mm-dd hh:nn:ss", c.expected));
    }
}

TEST(ZleceniaPola, WaitingDays)
{
    struct Case {
        TDateTime data, naKiedy;
        std::int64_t dni;
    };
    // Calendar days are counted, not full 24-hour spans: from 1 March 15:00 to 11 March 08:00 is
    // less than ten full days but gives 10. A date before the order gives 0 instead of a negative
    // number, and so does a later hour of the same day.
    const Case cases[] = {{D(3, 1, 15), D(3, 11, 8), 10}, {D(3, 12), D(3, 11), 0}, {D(3, 11, 8), D(3, 11, 17), 0}};
    for (const Case& c : cases) {
        // The planned and the actual date get the same value, so one expected number serves both
        // waiting-day fields of the list.
        Fixture f(true, {{"DATA", W(c.data)}, {"NA_KIEDY", W(c.naKiedy)}, {"WYK_DATA", W(c.naKiedy)}});
        EXPECT_EQ(f.fields.FieldByName("Dni_oczek_plan").AsInteger(), c.dni);
        EXPECT_EQ(f.fields.FieldByName("Dni_oczek_realizacja").AsInteger(), c.dni);
    }
}

} // namespace
