// The call-centre service faked by writing its rows into the database: the
// poll of the extension's events, the callers of a number and the notes of
// calls, with the commands the workstation leaves for the service.
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "support/CentralaNaBazie.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using namespace qel::test;

namespace {

// Fixture of the poll tests. Each test starts from the same two staff members and three patients,
// adds calls and events through the helpers, lets the link poll the tables, and then compares the
// link's state and the rows left behind as plain text.
class Zdarzenia : public CentralaNaBazie {
protected:
    void SetUp() override
    {
        CentralaNaBazie::SetUp();
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (7, 'Rejestratorka', 'Ewa', 'R')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (8, 'Adamska', 'Ola', 'R')");
        // The three patients cover the address cases. Postal codes 00-950 and 00950 are both
        // expected to display as 00-950, an empty flat number drops the "m." part, and Zych has
        // only a town. The surnames sort in another order than the keys, so a list ordered by name
        // differs from one ordered by key.
        Pacjent(101, "Kowalski", "Jan", "00-950", "Warszawa", "Długa", "5", "12");
        Pacjent(102, "Abacka", "Anna", "00950", "Warszawa", "Krótka", "1", "");
        Pacjent(103, "Zych", "Piotr", "", "Kraków", "", "", "");
        // Two patients share one number, so a single call finds both. The third number is stored
        // with blanks, which the exact look-up depends on.
        Telefon(1, "600100200", 101);
        Telefon(2, "600100200", 102);
        Telefon(3, "600 100 300", 103);
    }
    void Pacjent(int klucz, const char* n, const char* i, const char* kod, const char* m, const char* u,
                 const char* d, const char* l)
    {
        // The PESEL is made from the key so that it differs per patient and has eleven digits: key
        // 101 gives 10101 after the fixed 800101, that is 80010110101.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, "
             "ADRDOM, ADRLOKAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(std::string(n)), Variant(std::string(i)),
              Variant("800101" + std::to_string(10000 + klucz).substr(0, 5)), Variant("N" + std::to_string(klucz)),
              Variant(std::string(kod)), Variant(std::string(m)), Variant(std::string(u)), Variant(std::string(d)),
              Variant(std::string(l))});
    }
    void Telefon(int klucz, const char* numer, int pacjent)
    {
        Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY) VALUES (?, ?, ?, 'C')",
             {Variant(klucz), Variant(std::string(numer)), Variant(pacjent)});
    }
    void Polaczenie(int klucz, const char* numer, const char* kierunek = "I", int dlugosc = 75,
                    const char* poczatek = "2027-03-01 10:00:00", const char* ext = "12", const char* grupa = "REJ")
    {
        // The switchboard's own number is the same in each row; the tests vary only the outside
        // number, the extension, the group, the direction, the start and the length.
        Exec("INSERT INTO POLACZENIA (KLUCZ, TELEFON_ZEWNETRZNY, TELEFON_CENTRALI, TELEFON_WEWNETRZNY, KIERUNEK, "
             "GRUPA, POCZATEK, DLUGOSC) VALUES (?, ?, '221000000', ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(std::string(numer)), Variant(std::string(ext)), Variant(std::string(kierunek)),
              Variant(std::string(grupa)), Variant(std::string(poczatek)), Variant(dlugosc)});
    }
    // An event of the call written the given minutes before the server's now.
    void Zdarzenie(int polaczenie, int lp, const char* status, double minutWstecz = 0.5, const char* ext = "12")
    {
        // The time is computed by the database from its own clock, because the poll measures the
        // age of an event by that clock. The minutes become negative whole milliseconds: 0.5 gives
        // -30000. A new event starts as unread, with ODEBRANE 'N'.
        Exec("INSERT INTO KOM_Z_CENTRALI (POLACZENIE, LP, CZAS, TELEFON_WEWNETRZNY, STATUS, ODEBRANE) "
             "VALUES (?, ?, DATEADD(? MILLISECOND TO CURRENT_TIMESTAMP), ?, ?, 'N')",
             {Variant(polaczenie), Variant(lp), Variant(static_cast<std::int64_t>(-minutWstecz * 60000)),
              Variant(std::string(ext)), Variant(std::string(status))});
    }
    std::vector<std::string> Odebrane()
    {
        // Each row comes back as its columns joined by a bar, for example "501|1|T" for event 1 of
        // call 501 already read. The ORDER BY keeps the comparison independent of the order of
        // insertion.
        return Wiersze("SELECT POLACZENIE, LP, ODEBRANE FROM KOM_Z_CENTRALI ORDER BY POLACZENIE, LP");
    }
    // The link's call state as one line.
    static std::string Stan(const TdmCentralaTel& l)
    {
        // Three flags come first, P for a current call, R for a conversation and Z for a held one,
        // with a dash where the flag is off. The current key and the last key follow, then number,
        // direction and status. Empty texts keep their separating blanks, so a held call reads
        // "--Z 0/502   RQ_HOLD" with three blanks before the status.
        return std::string(l.Polaczenie() ? "P" : "-") + (l.Rozmowa() ? "R" : "-") + (l.Zawieszona() ? "Z" : "-") +
               " " + std::to_string(l.KluczPolaczenia()) + "/" + std::to_string(l.OstatniePolaczenie()) + " " +
               l.Numer() + " " + l.Kierunek() + " " + l.Status() + (l.JestPacjent() ? " pacjent" : "");
    }
    static std::vector<std::string> Dzwoniacy(TdmCentralaTel& l)
    {
        // A list that was never opened counts as no callers. The walk uses the dataset's own
        // cursor and leaves it at the end, so a test that checks the position has to set it after
        // this call.
        std::vector<std::string> out;
        if (!l.TelefonPacjenci.Active())
            return out;
        for (l.TelefonPacjenci.First(); !l.TelefonPacjenci.Eof(); l.TelefonPacjenci.Next())
            out.push_back(std::to_string(l.TelefonPacjenci.FieldByName("KLUCZ").AsInteger()) + " " +
                          l.TelefonPacjenci.FieldByName("NazwImie").AsString() + " / " +
                          l.TelefonPacjenci.FieldByName("Adres").AsString());
        return out;
    }
    TdmCentralaTel& Zalogowany()
    {
        // With "Baza" the link leaves its commands as database rows, which Komendy() reads back.
        // The login has to come before a poll, since without it Odpytaj does nothing.
        TdmCentralaTel& l = Utworz(Ustawienia("Baza", "https://127.0.0.1:1/", "klucz-uslugi-77"), Srodowisko());
        l.Loguj();
        return l;
    }
};

TEST_F(Zdarzenia, TheLoginOfTheServiceModeWritesItsCommandAndTheLogoutItsOwn)
{
    TdmCentralaTel& l = Zalogowany();
    EXPECT_TRUE(l.Zalogowany());
    EXPECT_TRUE(l.GotowoscDzwonienia());
    l.Wyloguj();
    EXPECT_FALSE(l.Zalogowany());
    // A command row reads extension, person, command, number and group. The dash stands where the
    // command has no number, as in both the login and the logout.
    EXPECT_EQ(Komendy(), (std::vector<std::string>{"12|7|grp_login|-|REJ", "12|7|grp_logout|-|REJ"}));
}

TEST_F(Zdarzenia, TheServiceModeDialsThroughItsCommandWithTheNormalisedNumber)
{
    TdmCentralaTel& l = Zalogowany();
    // The leading zero, the blank and the dashes are dropped before the command is written: "0
    // 600-100-200" becomes 600100200.
    l.Zadzwon("0 600-100-200");
    // The eight-digit number has to be refused before its command is written. The list below
    // therefore holds only one dial, and ADD_FAILURE reports the case in which no exception comes.
    try {
        l.Zadzwon("60010020");
        ADD_FAILURE() << "a number of eight digits dialled";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Błędny numer telefonu");
    }
    EXPECT_EQ(Komendy(), (std::vector<std::string>{"12|7|grp_login|-|REJ", "12|7|dial|600100200|REJ"}));
}

TEST_F(Zdarzenia, TwoOfferingEventsMakeTheCallCurrentOnceWithItsCallers)
{
    Polaczenie(501, "600100200");
    // Both offerings wait before the first poll, so one Odpytaj handles them together, the older
    // one first.
    Zdarzenie(501, 1, "RQ_OFFERING", 0.6);
    Zdarzenie(501, 2, "RQ_OFFERING", 0.5);
    TdmCentralaTel& l = Zalogowany();
    l.Odpytaj();
    EXPECT_EQ(Stan(l), "P-- 501/501 600100200 I RQ_OFFERING pacjent");
    // Both patients of that number, by name.
    EXPECT_EQ(Dzwoniacy(l), (std::vector<std::string>{"102 Abacka Anna / 00-950 Warszawa Krótka 1",
                                                      "101 Kowalski Jan / 00-950 Warszawa Długa 5 m. 12"}));
    // The second event did not open the call again: the caller list stays
    // where the user moved it.
    l.TelefonPacjenci.Last();
    // The callers are sorted by name as 102, 101, so Last() stands on 101. A list opened again
    // would start at 102, which is how the check below tells a kept list from a reloaded one.
    Zdarzenie(501, 3, "RQ_RINGBACK", 0.4);
    l.Odpytaj();
    EXPECT_EQ(l.TelefonPacjenci.FieldByName("KLUCZ").AsInteger(), 101);
    EXPECT_EQ(Odebrane(), (std::vector<std::string>{"501|1|T", "501|2|T", "501|3|T"}));
}

TEST_F(Zdarzenia, AnswerHoldAnswerAndIdleFollowTheCall)
{
    Polaczenie(502, "600100200");
    TdmCentralaTel& l = Zalogowany();
    // One step is the status of the new event and the state line expected after the poll that
    // reads it.
    struct Krok {
        const char* status;
        std::string stan;
    };
    // Hold and idle both clear the current key, number and direction but keep 502 as the last
    // call. They differ in the Z flag. The callers stay loaded through all the steps, hence
    // "pacjent" on each line.
    const std::vector<Krok> kroki{
        {"RQ_OFFERING", "P-- 502/502 600100200 I RQ_OFFERING pacjent"},
        {"RQ_ANSWER", "PR- 502/502 600100200 I RQ_ANSWER pacjent"},
        {"RQ_HOLD", "--Z 0/502   RQ_HOLD pacjent"},
        // After the hold the answer reloads the call.
        {"RQ_ANSWER", "PR- 502/502 600100200 I RQ_ANSWER pacjent"},
        // The end keeps the last call for its note.
        {"RQ_IDLE", "--- 0/502   RQ_IDLE pacjent"},
    };
    int lp = 0;
    for (const Krok& k : kroki) {
        SCOPED_TRACE(k.status);
        ++lp;
        // Each event is dated slightly later than the one before, 0.49, 0.48 and so on down to
        // 0.45 minutes back, so the order by time agrees with the order by LP and all stay well
        // inside the five minutes.
        Zdarzenie(502, lp, k.status, 0.5 - lp * 0.01);
        l.Odpytaj();
        EXPECT_EQ(Stan(l), k.stan);
    }
    // The end deleted every event of the call.
    EXPECT_EQ(Odebrane(), std::vector<std::string>{});
}

TEST_F(Zdarzenia, AfterTheEndTheEventsLeftAreReadAgainFromTheStart)
{
    Polaczenie(503, "600100200");
    Polaczenie(504, "700800900", "O");
    // All three events are handled by a single poll. Call 503 opens and ends, its rows are
    // deleted, and the poll still has to reach the event of 504 that lies behind them.
    Zdarzenie(503, 1, "RQ_OFFERING", 0.5);
    Zdarzenie(503, 2, "RQ_IDLE", 0.4);
    Zdarzenie(504, 1, "RQ_RINGBACK", 0.3);
    TdmCentralaTel& l = Zalogowany();
    l.Odpytaj();
    // No phone row holds 700800900, so the line ends without "pacjent": the callers found for 503
    // must not remain with the new call.
    EXPECT_EQ(Stan(l), "P-- 504/504 700800900 O RQ_RINGBACK");
    EXPECT_EQ(Odebrane(), (std::vector<std::string>{"504|1|T"}));
}

TEST_F(Zdarzenia, EventsOlderThanFiveMinutesByTheServersClockAndOfOtherExtensionsAreIgnored)
{
    Polaczenie(505, "600100200");
    Polaczenie(506, "600100200");
    // The limit is tested from both sides: 5.5 minutes back is 330000 milliseconds and too old,
    // while the 4.5 minutes used further down are 270000 and still count. The second event is
    // fresh but belongs to extension 13, not to the 12 of this workstation.
    Zdarzenie(505, 1, "RQ_OFFERING", 5.5);
    Zdarzenie(506, 1, "RQ_OFFERING", 0.5, "13");
    // The workstation's clock is years away: the server's decides.
    TdmCentralaTel& l = Zalogowany();
    l.Odpytaj();
    EXPECT_EQ(Stan(l), "--- 0/0   ");
    // Ignored events stay unread. They are not marked 'T', so the rows of another extension are
    // left for its own workstation.
    EXPECT_EQ(Odebrane(), (std::vector<std::string>{"505|1|N", "506|1|N"}));
    // The newer event opens call 505 although its first event was passed over, so a call does not
    // depend on its event number 1 having been read.
    Zdarzenie(505, 2, "RQ_OFFERING", 4.5);
    l.Odpytaj();
    EXPECT_EQ(Stan(l), "P-- 505/505 600100200 I RQ_OFFERING pacjent");
}

TEST_F(Zdarzenia, AnEventOfAMissingCallIsLoggedAndMarkedReadAndThePollGoesOn)
{
    Polaczenie(508, "600 100 300");
    // Call 507 gets an event but no row in POLACZENIA. It is the older of the two events, so the
    // poll meets the gap first and has to get past it to reach 508.
    Zdarzenie(507, 1, "RQ_OFFERING", 0.5);
    Zdarzenie(508, 1, "RQ_OFFERING", 0.4);
    TdmCentralaTel& l = Zalogowany();
    l.Odpytaj();
    // A number written with blanks matches the phone written so.
    EXPECT_EQ(Stan(l), "P-- 508/508 600 100 300 I RQ_OFFERING pacjent");
    // The event without a call is marked as read too; left at 'N' it would be found and logged
    // again by the following polls.
    EXPECT_EQ(Odebrane(), (std::vector<std::string>{"507|1|T", "508|1|T"}));
    EXPECT_NE(Log().find("Centrala: RQ_OFFERING brak danych połączenia: 507\n"), std::string::npos) << Log();
    // The flag of a running poll has to be cleared after such a gap as well, because a poll asked
    // for while it is set does nothing.
    EXPECT_FALSE(l.Odpytywanie());
}

TEST_F(Zdarzenia, APollAskedForWhileOneRunsDoesNothing)
{
    Zdarzenie(511, 1, "RQ_OFFERING", 0.6);
    Polaczenie(512, "600100200");
    Zdarzenie(512, 1, "RQ_OFFERING", 0.5);
    SrodowiskoCentrali s = Srodowisko();
    std::vector<std::string> wewnatrz;
    // The log of the missing call 511 comes in the middle of the poll: a
    // poll asked for there returns at once, the rows as they were.
    s.Log = [this, &wewnatrz](const std::string& t) {
        log_->LogAppend(t);
        if (t.find("brak danych") == std::string::npos || !link_)
            return;
        // This call is made from inside the outer poll. Event 511 is still unread here, so a
        // nested poll that really ran could meet it, log it and come back to this point again and
        // again.
        link_->Odpytaj();
        for (const std::string& w : Odebrane())
            wewnatrz.push_back(w + (link_->Odpytywanie() ? " w toku" : ""));
    };
    TdmCentralaTel& l = Utworz(Ustawienia("Baza", "https://127.0.0.1:1/", "klucz-w-toku"), s);
    l.Loguj();
    l.Odpytaj();
    // Both rows are still 'N' and the running flag is set at the moment of the log: the nested
    // call changed nothing, and 511 is marked only after its message.
    EXPECT_EQ(wewnatrz, (std::vector<std::string>{"511|1|N w toku", "512|1|N w toku"}));
    EXPECT_EQ(Odebrane(), (std::vector<std::string>{"511|1|T", "512|1|T"}));
    // The outer poll went on after the nested call and made 512 current.
    EXPECT_EQ(l.KluczPolaczenia(), 512);
    EXPECT_FALSE(l.Odpytywanie());
}

TEST_F(Zdarzenia, NothingIsPolledBeforeTheLogin)
{
    Polaczenie(509, "600100200");
    Zdarzenie(509, 1, "RQ_OFFERING", 0.5);
    // The link is created without Loguj here, unlike in Zalogowany(), so the fresh event must stay
    // unread and the state empty.
    TdmCentralaTel& l = Utworz(Ustawienia("Baza", "https://127.0.0.1:1/", "k"), Srodowisko());
    l.Odpytaj();
    EXPECT_EQ(Stan(l), "--- 0/0   ");
    EXPECT_EQ(Odebrane(), (std::vector<std::string>{"509|1|N"}));
}

TEST_F(Zdarzenia, TheCallerLookUpIsExact)
{
    TdmCentralaTel& l = Zalogowany();
    struct P {
        const char* numer;
        std::vector<std::string> dzwoniacy;
    };
    // The number is compared as written: 600100300 does not find the phone stored as "600 100
    // 300". The last text, with its quotes, is looked up as a plain value and matches nobody.
    for (const P& p : {P{"600100200", {"102 Abacka Anna / 00-950 Warszawa Krótka 1",
                                       "101 Kowalski Jan / 00-950 Warszawa Długa 5 m. 12"}},
                       P{"600100300", {}},
                       P{"600 100 300", {"103 Zych Piotr / Kraków"}},
                       P{"600100200' OR '1'='1", {}}}) {
        SCOPED_TRACE(p.numer);
        // The result tells whether somebody was found, and the caller list is replaced either way:
        // after a look-up without a match it is empty and not left with the previous callers.
        EXPECT_EQ(l.WyszukajPacjentow(p.numer), !p.dzwoniacy.empty());
        EXPECT_EQ(Dzwoniacy(l), p.dzwoniacy);
    }
    // The look-up by patient key fills the same caller list with one row and returns false for a
    // key that does not exist.
    EXPECT_TRUE(l.WyszukajPacjenta(103));
    EXPECT_EQ(Dzwoniacy(l), (std::vector<std::string>{"103 Zych Piotr / Kraków"}));
    EXPECT_FALSE(l.WyszukajPacjenta(999));
}

TEST_F(Zdarzenia, TheNoteOfTheLastCallIsWrittenOnceAndItsRemarksSaved)
{
    Polaczenie(510, "600100200", "I", 75);
    Zdarzenie(510, 1, "RQ_OFFERING", 0.5);
    TdmCentralaTel& l = Zalogowany();
    // No call seen yet.
    try {
        // The event is already in the table, but the link has not polled yet and so has no last
        // call to attach a note to.
        l.DoKontaktow("R", 101, 0);
        ADD_FAILURE() << "a note without a call";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak danych połączenia");
    }
    l.Odpytaj();
    // The call and the author are not passed in: 510 comes from the last call of the link and 7
    // from the person logged in. The arguments supply the kind R, the patient 101 and the foreign
    // key 4444.
    l.DoKontaktow("R", 101, 4444);
    EXPECT_EQ(Wiersze("SELECT TYP, POLACZENIE, DOTYCZY, TYPDOTYCZY, RODZAJ, KLUCZ_OBCY, UTWORZYL FROM KONTAKTY"),
              (std::vector<std::string>{"T|510|101|C|R|4444|7"}));
    // The callers became that patient.
    EXPECT_EQ(Dzwoniacy(l), (std::vector<std::string>{"101 Kowalski Jan / 00-950 Warszawa Długa 5 m. 12"}));
    ASSERT_EQ(l.Kontakty.RecordCount(), 1);
    EXPECT_EQ(l.Kontakty.FieldByName("Telefon").AsString(), "600100200");
    // The length is 75 seconds, shown as one minute and fifteen seconds.
    EXPECT_EQ(l.Kontakty.FieldByName("Dlugosc").AsString(), "1:15");
    EXPECT_EQ(l.Kontakty.FieldByName("Rozmowca").AsString(), "Rejestratorka Ewa");
    EXPECT_EQ(l.Kontakty.FieldByName("NazwImieAdres").AsString(), "Kowalski Jan, 00-950 Warszawa Długa 5 m. 12");
    EXPECT_EQ(l.Kontakty.FieldByName("OpisKierunku").AsString(), "Przychodzące");
    // A second note of the same call is refused and nothing is written.
    try {
        // The refusal goes by the call and not by the patient: 102 is another patient with the
        // same number, yet the call already has its note.
        l.DoKontaktow("R", 102, 0);
        ADD_FAILURE() << "a second note";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Opis kontaktu już został utworzony");
    }
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM KONTAKTY"), (std::vector<std::string>{"1"}));
    // The remarks, edited and saved; a cancelled edit leaves them.
    l.Kontakty.Edit();
    l.Kontakty.FieldByName("UWAGI").SetAsString("Prosi o termin po 15:00");
    l.KontaktyZapisz();
    l.Kontakty.Edit();
    l.Kontakty.FieldByName("UWAGI").SetAsString("inaczej");
    // The cancel drops the edited text, so the save after it has nothing to write and the first
    // remark stays in the table.
    l.KontaktyAnuluj();
    l.KontaktyZapisz();
    EXPECT_EQ(Wiersze("SELECT UWAGI FROM KONTAKTY"), (std::vector<std::string>{"Prosi o termin po 15:00"}));
}

TEST(DlugoscRozmowy, MinutesAndSecondsAndTheRoundedMinutes)
{
    struct P {
        std::int64_t sekundy;
        const char* tekst;
        double minuty;
    };
    // Minutes are not turned into hours, so 3600 seconds read "60:00", and seconds are padded to
    // two digits. The decimal minutes are rounded to two places: 59 / 60 = 0.9833 gives 0.98 and 1
    // / 60 = 0.0167 gives 0.02.
    for (const P& p : {P{75, "1:15", 1.25}, P{59, "0:59", 0.98}, P{0, "0:00", 0.0}, P{3, "0:03", 0.05},
                       P{3600, "60:00", 60.0}, P{1, "0:01", 0.02}}) {
        SCOPED_TRACE(p.sekundy);
        EXPECT_EQ(DlugoscRozmowy(p.sekundy), p.tekst);
        EXPECT_DOUBLE_EQ(MinutyRozmowy(p.sekundy), p.minuty);
    }
}

// Fixture of the note lists: on top of the staff and patients it adds finished calls with their
// notes, which the tests then open by period, grouping and filters.
class Statystyka : public Zdarzenia {
protected:
    void SetUp() override
    {
        Zdarzenia::SetUp();
        // Calls of 1 and 2 March; notes by two people about three patients.
        Polaczenie(601, "600100200", "I", 59, "2027-03-01 00:00:00", "12", "REJ");
        Polaczenie(602, "600100200", "O", 75, "2027-03-01 23:59:59", "13", "REJ");
        Polaczenie(603, "600 100 300", "I", 10, "2027-03-02 00:00:00", "12", "POZ");
        Polaczenie(604, "600100200", "I", 10, "2027-02-28 23:59:59", "12", "REJ");
        Notka(701, 601, 101, 8);
        Notka(702, 602, 102, 7);
        Notka(703, 603, 103, 7);
        Notka(704, 604, 101, 7);
        // Note 705 has kind X but shares call 601 and patient 101 with note 701. The lists
        // expected below leave it out, which shows that they hold only notes of kind R.
        Exec("INSERT INTO KONTAKTY (KLUCZ, TYP, POLACZENIE, DOTYCZY, TYPDOTYCZY, RODZAJ, UTWORZYL) "
             "VALUES (705, 'T', 601, 101, 'C', 'X', 7)");
    }
    void Notka(int klucz, int polaczenie, int pacjent, int osoba)
    {
        Exec("INSERT INTO KONTAKTY (KLUCZ, TYP, POLACZENIE, DOTYCZY, TYPDOTYCZY, RODZAJ, UTWORZYL) "
             "VALUES (?, 'T', ?, ?, 'C', 'R', ?)",
             {Variant(klucz), Variant(polaczenie), Variant(pacjent), Variant(osoba)});
    }
    // Opens the notes through the same open-data fields a caller would fill and returns one line
    // per row: key, group caption, length and Jedynka. A zero or an empty text means no filter.
    // Grouping 0 is by day, 1 by author and 2 by patient.
    std::vector<std::string> Otworz(TdmCentralaTel& l, TDateTime od, TDateTime doDnia, int grupowanie,
                                    std::int64_t pacjent = 0, std::int64_t rozmowca = 0, const char* grupa = "",
                                    const char* kierunek = "", const char* ext = "")
    {
        TQelOpenDataObject o;
        o.FieldByName("data_pocz").SetAsDateTime(od);
        o.FieldByName("data_kon").SetAsDateTime(doDnia);
        o.FieldByName("grupowanie").SetAsInteger(grupowanie);
        o.FieldByName("pacjent").SetAsInteger(pacjent);
        o.FieldByName("rozmowca").SetAsInteger(rozmowca);
        o.FieldByName("grupa").SetAsString(grupa);
        o.FieldByName("kierunek").SetAsString(kierunek);
        o.FieldByName("numer_wewnetrzny").SetAsString(ext);
        l.KontaktyOtworz(o);
        std::vector<std::string> out;
        for (l.Kontakty.First(); !l.Kontakty.Eof(); l.Kontakty.Next())
            out.push_back(std::to_string(l.Kontakty.FieldByName("KLUCZ").AsInteger()) + " " +
                          l.Kontakty.FieldByName("OpisGrupowania").AsString() + " " +
                          l.Kontakty.FieldByName("Dlugosc").AsString() + " " +
                          std::to_string(l.Kontakty.FieldByName("Jedynka").AsInteger()));
        return out;
    }
};

TEST_F(Statystyka, OneDayHoldsTheCallsOfThatWholeDayGroupedByDay)
{
    TdmCentralaTel& l = Zalogowany();
    const TDateTime d = EncodeDate(2027, 3, 1);
    // The same date as start and end covers the whole day: 601 at 00:00:00 and 602 at 23:59:59 are
    // in, 603 at the next midnight and 604 one second before the day are out.
    EXPECT_EQ(Otworz(l, d, d, 0), (std::vector<std::string>{"701 01-03-2027 0:59 1", "702 01-03-2027 1:15 1"}));
    // The walk in Otworz ends at the last row, note 702, so this is its 75 seconds as minutes.
    EXPECT_DOUBLE_EQ(l.Kontakty.FieldByName("Minuty").AsFloat(), 1.25);
}

TEST_F(Statystyka, TheGroupingsOrderByAuthorAndByPatient)
{
    TdmCentralaTel& l = Zalogowany();
    const TDateTime od = EncodeDate(2027, 2, 1), doDnia = EncodeDate(2027, 3, 31);
    // Within one author the rows follow the note key and not the time: 704 belongs to the earliest
    // call, of 28 February, and still comes last.
    EXPECT_EQ(Otworz(l, od, doDnia, 1),
              (std::vector<std::string>{"701 Adamska Ola 0:59 1", "702 Rejestratorka Ewa 1:15 1",
                                        "703 Rejestratorka Ewa 0:10 1", "704 Rejestratorka Ewa 0:10 1"}));
    EXPECT_EQ(Otworz(l, od, doDnia, 2),
              (std::vector<std::string>{"702 Abacka Anna, 00-950 Warszawa Krótka 1 1:15 1",
                                        "701 Kowalski Jan, 00-950 Warszawa Długa 5 m. 12 0:59 1",
                                        "704 Kowalski Jan, 00-950 Warszawa Długa 5 m. 12 0:10 1",
                                        "703 Zych Piotr, Kraków 0:10 1"}));
}

TEST_F(Statystyka, EveryFilterNarrowsTheNotes)
{
    TdmCentralaTel& l = Zalogowany();
    const TDateTime od = EncodeDate(2027, 2, 1), doDnia = EncodeDate(2027, 3, 31);
    // Keeps only the first three characters of each line, which is the whole key because the note
    // keys here all have three digits.
    auto klucze = [](const std::vector<std::string>& w) {
        std::string out;
        for (const std::string& s : w)
            out += s.substr(0, 3) + " ";
        return out;
    };
    // Each line sets one filter and leaves the others open: patient, author, group, direction and
    // extension in turn. The last one passes a text with a quote as the group; it is compared as a
    // value and matches no note.
    EXPECT_EQ(klucze(Otworz(l, od, doDnia, 0, 101)), "701 704 ");
    EXPECT_EQ(klucze(Otworz(l, od, doDnia, 0, 0, 8)), "701 ");
    EXPECT_EQ(klucze(Otworz(l, od, doDnia, 0, 0, 0, "POZ")), "703 ");
    EXPECT_EQ(klucze(Otworz(l, od, doDnia, 0, 0, 0, "", "O")), "702 ");
    EXPECT_EQ(klucze(Otworz(l, od, doDnia, 0, 0, 0, "", "", "13")), "702 ");
    EXPECT_EQ(klucze(Otworz(l, od, doDnia, 0, 0, 0, "' OR 1=1 --")), "");
}

TEST_F(Statystyka, ThePatientsHistoryHoldsHisRegistrationCallNotesByCall)
{
    TdmCentralaTel& l = Zalogowany();
    // The four arguments select by type T, kind R, party type C and the party's key 101, so note
    // 705 of kind X is left out of the history.
    l.KontaktyPodmiotu("T", "R", "C", 101);
    std::vector<std::string> w;
    for (l.Kontakty.First(); !l.Kontakty.Eof(); l.Kontakty.Next())
        w.push_back(std::to_string(l.Kontakty.FieldByName("KLUCZ").AsInteger()) + " " +
                    l.Kontakty.FieldByName("Czas").DisplayText() + " " + l.Kontakty.FieldByName("Rozmowca").AsString());
    // Call 604 began before 601 yet stands second, so the order is by call and not by start. The
    // midnight start keeps its 00:00:00 in the display text.
    EXPECT_EQ(w, (std::vector<std::string>{"701 01-03-2027 00:00:00 Adamska Ola",
                                           "704 28-02-2027 23:59:59 Rejestratorka Ewa"}));
}

} // namespace
