// Fetching a list's recipients by conditions: one row per patient (the
// earliest order of a patient booked twice), the texts merged from a
// template, the progress every 10th, a cancel before the next patient, the
// age and saved-condition checks; the templates and the merge itself.
#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "dPacjenci.h"
#include "support/ListyTestu.h"

#include <gtest/gtest.h>

#include <map>

using namespace qel;
using namespace qel::test;

namespace {

TEST(Tresc, APlaceholderNamingAFieldTakesItsTextAnythingElseStaysAsTyped)
{
    // The values carry spaces at their ends on purpose; the merged text must have them trimmed.
    const std::map<std::string, std::string> pola = {
        {"Nazwisko", "Kowalski  "}, {"Imie", " Jan"}, {"ZK_Nazwa", "Poradnia"}};
    // Returning false says that the name is no field, and the placeholder then stays in the text,
    // brackets included.
    auto wartosc = [&](const std::string& pole, std::string& tekst) {
        const auto it = pola.find(pole);
        if (it == pola.end())
            return false;
        tekst = it->second;
        return true;
    };
    // A placeholder runs from a "<" to the next ">". In "1 < 2 <Imie>" the first bracket therefore
    // opens the name " 2 <Imie", which is no field, and the real placeholder inside it stays
    // unmerged. An unclosed "<" and an empty "<>" stay as well.
    const std::pair<const char*, const char*> przypadki[] = {
        {"<Nazwisko> <Imie>, <Wiek>", "Kowalski Jan, <Wiek>"},
        {"Pan <Nazwisko>\r\nw gabinecie : <ZK_Nazwa>", "Pan Kowalski\r\nw gabinecie : Poradnia"},
        {"Dzień dobry <Imie", "Dzień dobry <Imie"},
        {"a <> b <Imie>", "a <> b Jan"},
        {"1 < 2 <Imie>", "1 < 2 <Imie>"},
        {"", ""},
    };
    for (const auto& [szablon, wynik] : przypadki)
        EXPECT_EQ(UtworzTresc(szablon, wartosc), wynik) << szablon;
}

TEST(Tresc, TheFourTemplatesWithAndWithoutTheHour)
{
    // The line with day and hour is common to several templates. Without the hour only the day's
    // placeholder is left, and " o godz" goes with it.
    const std::string godz = "w dniu <Zl_na_kiedy_bez_godz> o godz <Zl_na_kiedy_godz>";
    // The first two flags choose the wording and the third only changes the date line. Templates
    // for visits name the doctor, those for vaccinations the vaccine, and the cancelling ones add
    // a last line with the reason.
    struct Przypadek {
        bool odwolanie, szczepienia, zGodzina;
        std::vector<std::string> linie;
    } przypadki[] = {
        {false, false, true,
         {"Uprzejmie przypominamy o wizycie zaplanowanej", godz, "w gabinecie : <ZK_Nazwa>",
          "do : <OS_imie> <OS_Nazwisko>"}},
        {false, true, false,
         {"Uprzejmie przypominamy o terminie szczepienia", "<SzczNazwa>", "w dniu <Zl_na_kiedy_bez_godz>",
          "w gabinecie : <ZK_Nazwa>"}},
        {true, false, true,
         {"Z przykrością informujemy, że wizyta zaplanowana", godz, "w gabinecie : <ZK_Nazwa>",
          "do : <OS_imie> <OS_Nazwisko>", "nie może się odbyć z powodu nieobecności lekarza"}},
        {true, true, false,
         {"Z przykrością informujemy, że szczepienie", "<SzczNazwa>", "planowane w dniu <Zl_na_kiedy_bez_godz>",
          "w gabinecie : <ZK_Nazwa>", "nie może się odbyć z powodu nieobecności pielęgniarki"}},
        {true, true, true,
         {"Z przykrością informujemy, że szczepienie", "<SzczNazwa>", "planowane " + godz,
          "w gabinecie : <ZK_Nazwa>", "nie może się odbyć z powodu nieobecności pielęgniarki"}},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(SzablonKomunikatu(p.odwolanie, p.szczepienia, p.zGodzina), p.linie)
            << p.odwolanie << p.szczepienia << p.zGodzina;
}

TEST(Tresc, WhoMadeAndChangedACondition)
{
    // A TDateTime counts days, so hours are added as fractions: 10.5 / 24 is 10:30 and 8.25 / 24
    // is 08:15.
    const TDateTime utworzono = EncodeDate(2026, 3, 4) + 10.5 / 24, zmieniano = EncodeDate(2026, 5, 6) + 8.25 / 24;
    // A change time of 0 means never changed, and the second line is left out.
    EXPECT_EQ(KtoUtworzylWarunek(utworzono, "Lekarz Adam", 0, "", "dd-mm-yyyy hh:nn"),
              "Utworzono 04-03-2026 10:30 przez Lekarz Adam");
    EXPECT_EQ(KtoUtworzylWarunek(utworzono, "Lekarz Adam", zmieniano, "Nowak Ewa", "yyyy-mm-dd hh:nn"),
              std::string("Utworzono 2026-03-04 10:30 przez Lekarz Adam") + kMessageLineBreak +
                  "Zmieniano 2026-05-06 08:15 przez Nowak Ewa");
}

// Adds the patients' module, which PobierzWykazOsob takes as its source, and a selection that has
// a state but no condition, so it takes every patient.
class Pobranie : public ListyTestu {
protected:
    void SetUp() override
    {
        ListyTestu::SetUp();
        pacjenci_ = std::make_unique<TdmPacjenci>(*system_, PatientProgramContext{});
        pacjenci_->SynchronizacjaTelefonow = true;
        wszyscy_.SetState("SMSMAIL");
    }
    void TearDown() override
    {
        // Released before the base class clears up, in the reverse order of SetUp.
        pacjenci_.reset();
        ListyTestu::TearDown();
    }
    // An empty mail is stored as null and an empty phone adds no row. The phone's key is the
    // patient's own key, so each patient can have one phone at most through this helper.
    void Pacjent(int klucz, const std::string& nazwisko, const char* plec, TDateTime urodzony,
                 const char* telefon = "", const char* mail = "")
    {
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PLEC, DATAURODZENIA, ADRMAIL) VALUES (?, ?, ?, ?, ?, ?)",
             {Variant(std::int64_t{klucz}), Variant(nazwisko), Variant("Jan"), Variant(plec),
              Variant::FromDateTime(urodzony), *mail ? Variant(mail) : Variant()});
        if (*telefon)
            Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY, SMSY) VALUES (?, ?, ?, 'C', 'T')",
                 {Variant(std::int64_t{klucz}), Variant(telefon), Variant(std::int64_t{klucz})});
    }
    // The selection with no condition but its state.
    TQelOpenDataObject wszyscy_;
    // PACJENT|ADRSMS|ADRMAIL|MAIL of the list's rows in key order, one a line.
    std::string Wiersze()
    {
        // Empty columns come out as empty text here, and the rows are joined by line feeds.
        return Tekst("SELECT CAST(LIST(W, ASCII_CHAR(10)) AS VARCHAR(8000)) FROM (SELECT PACJENT || '|' || "
                     "COALESCE(ADRSMS, '') || '|' || COALESCE(ADRMAIL, '') || '|' || "
                     "COALESCE(CAST(MAIL AS VARCHAR(400)), '') AS W FROM WYSYLKI_PACJENTA ORDER BY KLUCZ)");
    }
    std::unique_ptr<TdmPacjenci> pacjenci_;
};

// A patient booked twice in the period comes once, with the earlier
// order's data merged; one already on the list is left as it was.
TEST_F(Pobranie, BookedVisitsGiveOneRowPerPatientWithTheEarlierOrdersText)
{
    const TDateTime urodzony = EncodeDate(1980, 5, 5);
    Pacjent(1, "Kowalski", "M", urodzony, "600100200");
    Pacjent(2, "Nowak", "K", urodzony, "", "ewa@example.com");
    Pacjent(3, "Wiśniewska", "K", urodzony, "600300400");
    Pacjent(4, "Zając", "M", urodzony, "600500600");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (7, 'Poradnia ogólna')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lekarz', 'Adam')");
    const TDateTime dzien = Today() + 1;
    int klucz = 10;
    // Patient 1 gets the noon order first and the nine o'clock one second. The earlier order thus
    // has the higher key, and choosing by key instead of by time would merge the wrong hour.
    for (const auto& [pacjent, godzina] : {std::pair{1, 12}, {1, 9}, {2, 10}, {3, 8}, {4, 11}})
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, NA_KIEDY, WYK_ZAKLAD, DO_KOGO) "
             "VALUES (?, ?, 'B', 'D', ?, 7, 5)",
             {Variant(std::int64_t{klucz++}), Variant(std::int64_t{pacjent}),
              Variant::FromDateTime(dzien + godzina / 24.0)});
    NowaLista("O", "");
    // Patient 4 is on the list beforehand with a number that differs from his phone and with no
    // text, so a fetch that overwrote the row would show.
    Odbiorca(4, "600999999", "");
    TQelOpenDataObject w;
    w.SetState("SMSMAIL");
    w.FieldByName("SMSMailUwzgledniajKolejki").SetValue(Variant(true));
    w.FieldByName("SMSMailDataPocz").SetValue(Variant::FromDateTime(dzien));
    // Both bounds are the midnight of the same day, and orders from 8 to 12 o'clock must still be
    // found: the range takes the whole last day.
    w.FieldByName("SMSMailDataKon").SetValue(Variant::FromDateTime(dzien));
    std::string szablon;
    for (const std::string& linia : SzablonKomunikatu(false, false, true))
        szablon += (szablon.empty() ? "" : "\r\n") + linia;
    // Four patients have orders but only three are added, since patient 4 is on the list already.
    // The part put before the template shows that text and placeholders from outside it merge as
    // well.
    EXPECT_EQ(m_->PobierzWykazOsob(*pacjenci_, w, "<Nazwisko>: " + szablon), 3);
    const std::string d = FormatDateTime("dd-mm-yyyy", dzien);
    auto tekst = [&](const std::string& nazwisko, const char* godz) {
        // The placeholders for the person take the data of the order's DO_KOGO, not of the
        // patient.
        return nazwisko + ": Uprzejmie przypominamy o wizycie zaplanowanej\r\nw dniu " + d + " o godz " + godz +
               "\r\nw gabinecie : Poradnia ogólna\r\ndo : Adam Lekarz";
    };
    EXPECT_EQ(Wiersze(), "4|600999999||\n"
                         "1|600100200||" + tekst("Kowalski", "09:00") + "\n"
                         "2||ewa@example.com|" + tekst("Nowak", "10:00") + "\n"
                         "3|600300400||" + tekst("Wiśniewska", "08:00"));
    // Fetched again, nobody is added twice.
    EXPECT_EQ(m_->PobierzWykazOsob(*pacjenci_, w, szablon), 0);
    // Three fetched and one added by hand: the second fetch, which added nobody, left the counter
    // alone.
    EXPECT_EQ(Liczniki(m_->Lista_wysylek().FieldByName("KLUCZ").AsInteger()), "0|4|0|0|0");
}

// Every 10th recipient reaches the status; a cancel asked meanwhile stops
// the fetch before the next patient.
TEST_F(Pobranie, ProgressEveryTenthAndACancelStopsBeforeTheNextPatient)
{
    // The names are padded to two digits, so that sorting by name and by key gives the same order
    // and the cancelled fetch leaves patients 1 to 20.
    for (int i = 1; i <= 25; ++i)
        Pacjent(i, "Pacjent" + std::string(i < 10 ? "0" : "") + std::to_string(i), "K", EncodeDate(1970, 1, 1),
                "600100200");
    NowaLista("S", "Wspólny tekst");
    std::vector<std::string> stany;
    // With an empty template the rows get no text of their own. The callback runs inside the
    // fetch, so the cancel is asked while the loop is still working.
    const int ile = m_->PobierzWykazOsob(*pacjenci_, wszyscy_, "", [&](const std::string& s) {
        stany.push_back(s);
        if (s == "Pobrano 20")
            m_->Przerwij();
    });
    EXPECT_EQ(ile, 20);
    // The 20th row is already stored when the cancel comes and it stays; the 21st patient is never
    // begun.
    EXPECT_EQ(stany, (std::vector<std::string>{"Pobrano 10", "Pobrano 20"}));
    EXPECT_EQ(Tekst("SELECT COUNT(*) || '|' || MAX(PACJENT) FROM WYSYLKI_PACJENTA"), "20|20");
    // Cleared, the cancel no longer stops a fetch.
    m_->WyczyscPrzerwanie();
    // The first 20 are skipped as already on the list, which leaves 5 of the 25.
    EXPECT_EQ(m_->PobierzWykazOsob(*pacjenci_, wszyscy_, ""), 5);
}

// The age test needs a bound; the lower one alone sets no upper one. A
// saved condition is checked and its value bound: one that would do
// anything but narrow the list is refused and nothing is added.
TEST_F(Pobranie, AgeBoundsAndTheSavedConditionNarrowTheFetch)
{
    const TDateTime dzis = Today();
    // The day n years ago. A 29 February becomes the 28th, because the year reached may not have
    // that day.
    auto lat = [&](int n) {
        int y = 0, m = 0, d = 0;
        DecodeDate(dzis, y, m, d);
        return EncodeDate(y - n, m, m == 2 && d == 29 ? 28 : d);
    };
    // He turns 17 tomorrow and must stay out, while the next patient turns 18 today and must be
    // taken: the birthday itself counts.
    Pacjent(1, "Młodszy", "M", lat(17) + 1, "600100201");
    Pacjent(2, "Pełnoletnia", "K", lat(18), "600100202");
    Pacjent(3, "Starsza", "K", lat(90), "600100203");
    NowaLista("S", "Tekst");

    TQelOpenDataObject w;
    w.SetState("SMSMAIL");
    w.FieldByName("WiekPacjenta").SetValue(Variant(true));
    // A bound of 0 means not given, so the age test is switched on here with nothing to test
    // against.
    w.FieldByName("WiekOd").SetValue(Variant(std::int64_t{0}));
    w.FieldByName("WiekDo").SetValue(Variant(std::int64_t{0}));
    EXPECT_EQ(ErrorMessage([&] { SprawdzOpisWieku(w); }), "Niekompletny opis wieku");
    EXPECT_TRUE(PodanoWarunkiWyboru(w));
    EXPECT_FALSE(PodanoWarunkiWyboru(wszyscy_));
    // WiekDo stays 0. Taken as a real upper bound it would shut out everyone, and the 90-year-old
    // is there to show that it does not.
    w.FieldByName("WiekOd").SetValue(Variant(std::int64_t{18}));
    SprawdzOpisWieku(w);
    w.FieldByName("WiekLata").SetValue(Variant(true));
    EXPECT_EQ(m_->PobierzWykazOsob(*pacjenci_, w, ""), 2);
    EXPECT_EQ(Tekst("SELECT CAST(LIST(PACJENT, ',') AS VARCHAR(100)) FROM (SELECT PACJENT FROM WYSYLKI_PACJENTA "
                    "ORDER BY KLUCZ)"),
              "2,3");

    // The rows are removed by SQL behind the module's back, so the recipients are opened again
    // below; otherwise patients 2 and 3 would still seem to be on the list.
    Exec("DELETE FROM WYSYLKI_PACJENTA");
    Exec("DELETE FROM PACZKI_WYSYLEK");
    m_->Wysylki_pacjentaOtwarcie(m_->Lista_wysylek().FieldByName("KLUCZ").AsInteger());
    TQelOpenDataObject s;
    s.SetState("SMSMAIL");
    // The value for :P comes from SqlParams. PLEC = 'K' leaves patients 2 and 3, and the name
    // takes out the second of them, so only patient 2 is added.
    s.FieldByName("Sql").SetValue(Variant("Q.PLEC = :P AND Q.NAZWISKO <> 'Starsza'"));
    s.FieldByName("SqlParams").SetValue(Variant("P=K"));
    EXPECT_TRUE(PodanoWarunkiWyboru(s));
    EXPECT_EQ(m_->PobierzWykazOsob(*pacjenci_, s, ""), 1);
    EXPECT_EQ(Tekst("SELECT CAST(LIST(PACJENT, ',') AS VARCHAR(100)) FROM WYSYLKI_PACJENTA"), "2");
    // The three refused texts close the bracket around the condition to widen it, append a second
    // statement, and read another table through a subquery.
    for (const char* zly : {"1=1) OR (1=1", "1=1; DELETE FROM PACJENCI", "Q.KLUCZ IN (SELECT KLUCZ FROM UZYTKOWNICY)"}) {
        s.FieldByName("Sql").SetValue(Variant(zly));
        EXPECT_NE(ErrorMessage([&] { m_->PobierzWykazOsob(*pacjenci_, s, ""); }), "") << zly;
    }
    // The one recipient fetched earlier and the three patients are still there, so no refused text
    // had an effect.
    EXPECT_EQ(Tekst("SELECT COUNT(*) FROM WYSYLKI_PACJENTA") + "|" + Tekst("SELECT COUNT(*) FROM PACJENCI"), "1|3");
}

} // namespace
