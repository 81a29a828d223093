// Visits booked and cancelled by patients in the portal, and the payments the
// portal reports, on a database of their own against the booking portal's
// fake: each reply asserted whole, the orders, stays, notes and payment rows
// read back.
#include "QelDates.h"
#include "QelFirebird.h"
#include "IdentyfikatoryTele.h"
#include "TdmTeleSerwer.h"
#include "dSystem.h"
#include "support/FakeTeleSerwis.h"
#include "support/FakeZnanyLekarz.h"
#include "support/ModulZnanegoLekarza.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"
#include "support/UstawieniaPortaluTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace qel;
using namespace qel::test;
using qel::portal::SrodowiskoSerwera;
using SerwerPortalu = qel::portal::TdmTeleSerwer;

namespace {

// The day after the test clock, which the stamped rows below show as 2026-12-28 14:00. The same
// moment reads back from NA_KIEDY as 2026-12-29 10:00:00.0000, so a change here has to be carried
// into kZlecenie8, the case table and the expected notes.
constexpr const char* kJutro = "2026-12-29T10:00:00";
// Expected both when the claim procedure keeps answering 0 and when another workstation holds the
// slot.
constexpr const char* kZajety = "Przepraszamy, termin został juz zarezerwowany przez kogoś innego";

// Builds the reply expected from the agent. The text goes under opis_dzialania for "T" and under
// opis_bledu otherwise, so a reply that puts it in the wrong field fails the whole comparison. The
// keys come by value, so a caller can use its own set again.
FakeJson Odpowiedz(FakeJson klucze, const std::string& poprawnosc, const std::string& opis)
{
    klucze["poprawnosc"] = poprawnosc;
    klucze[poprawnosc == "T" ? "opis_dzialania" : "opis_bledu"] = opis;
    return klucze;
}

class WizytyPortalu : public ::testing::Test {
protected:
    // The keys inserted here return in the expected texts: patient 50, doctor 100 and institution
    // 15, for example, all stand in kZlecenie8.
    WizytyPortalu() : db_(DbTarget::Embedded, OpcjeBazyPortalu(DbSchema::Main)), system_(db_.Db(), {}), fake_(ca_),
                      znl_(ca_, znlFake_, &znlLog_)
    {
        fake_.Konto("firma", "tajne-haslo");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (50, 'Wójcik', 'Helena')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (51, 'Lis', 'Ewa')");
        {
            // The rights text is bound as a parameter instead of being pasted into the SQL. The
            // 303 in it is the value the booking portal's fake must later show for the booking on
            // duty 7, whose ZAKLAD is 15.
            Transaction t(db_.Db());
            ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL, PRAWA) VALUES (100, 'Nowak', 'Anna', "
                          "'LEK07', ?)",
                       {Variant(FakeZnanyLekarz::PrawaLekarza("202", "303=15"))});
            t.Commit();
        }
        // One institution for each GRUPA the bookings tell apart: the orders expected for D, Z and
        // P carry TYP G, A and B.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (15, 'Poradnia rodzinna', 'D')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (16, 'Poradnia chirurgiczna', 'Z')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (17, 'Pracownia USG', 'P')");
        // Duty 7 is offered in the booking portal too (service 11).
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ZAKLAD, ZNANYLEKARZ) VALUES (7, 100, 15, 11)");
        // Duties 8 to 10 have no ZNANYLEKARZ, so bookings on them are expected to write no note.
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ZAKLAD) VALUES (8, 100, 15)");
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ZAKLAD) VALUES (9, 100, 16)");
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ZAKLAD) VALUES (10, 100, 17)");
        agent_ = Agent(system_, &znl_.Zlecenia());
    }

    // Builds an agent on the given system and booking link, where null stands for no link. The
    // link is a plain pointer that stays with the caller, so it has to outlive the agent.
    std::unique_ptr<SerwerPortalu> Agent(TdmSystem& system, qel::TdmZnanyLekarz* znl)
    {
        SrodowiskoSerwera s = SrodowiskoPortaluTest(fake_, ca_, identyfikatory_);
        s.ZnanyLekarz = znl;
        return std::make_unique<SerwerPortalu>(system, "firma", "tajne-haslo", std::move(s));
    }

    void Exec(const std::string& sql) { qel::test::Exec(db_.Db(), sql); }
    std::vector<std::string> Wiersze(const std::string& sql) { return Rows(db_.Db(), sql); }

    // Info derives the starting password from this text and the key together, so both must belong
    // to the same patient.
    std::string Kod(std::int64_t klucz) const { return identyfikatory_.IdentWithCheckDigit(klucz); }
    // A booking of the patient on a duty, with the patient's credentials.
    FakeJson Info(const FakeJson& dane, std::int64_t pacjent = 50) const
    {
        // Login and password follow pacjent, while ident is a plain field a test can override.
        // With {"ident", "51"} the request carries the credentials of 50 and claims to be 51,
        // which the agent must refuse.
        FakeJson i = {{"logowanie", "T"},
                      {"login", Kod(pacjent)},
                      {"haslo", identyfikatory_.HasloPoczatkowePacjenta(Kod(pacjent), pacjent)},
                      {"ident", std::to_string(pacjent)},
                      {"kluczdyzuru", "41"},
                      {"lpdyzuru", "5"},
                      {"rezerwacja", "333"},
                      {"dyzurwfirmie", "8"},
                      {"jednorazowo", "1"},
                      {"na_kiedy", kJutro},
                      {"symbol", "LEK07"},
                      {"video", "N"},
                      {"link_video", ""},
                      {"uwagi", "Proszę o wizytę rano"}};
        // A null value takes the field out of the request, which is how missing fields are tested;
        // another value replaces or adds one. So {"dyzurwfirmie", nullptr} leaves no duty, and
        // {"rezerwacjawfirmie", "12"} adds an order number.
        for (const auto& [k, v] : dane.items()) {
            if (v.is_null())
                i.erase(k);
            else
                i[k] = v;
        }
        return i;
    }
    // The fields a booking reply gives back, taken from the request itself so that overrides such
    // as a video link follow. Time and duty are not among them, so requests differing just there
    // share the same keys.
    static FakeJson KluczeRezerwacji(const FakeJson& info)
    {
        return {{"kluczdyzuru", info.value("kluczdyzuru", "0")}, {"lpdyzuru", info.value("lpdyzuru", "0")},
                {"rezerwacja", info.value("rezerwacja", "0")}, {"video", info.value("video", "")},
                {"link_video", info.value("link_video", "")}};
    }
    void Wyczysc()
    {
        // Orders point at stays through POBYT, so they go first. The sequences keep their values,
        // so a test that expects stay 1 has to restart GEN_POBYTY as well.
        Exec("DELETE FROM ZLECENIA");
        Exec("DELETE FROM POBYTY");
        Exec("DELETE FROM KOMUNIKATY");
    }
    // The orders, stays and notes written, as text.
    std::vector<std::string> Zlecenia()
    {
        // The column order is tied to kZlecenie8 and the case table: a column added or moved here
        // shifts every expected text. A column without a value reads as "-".
        return Wiersze("SELECT PACJENT, POBYT, ROK, MIESIAC, RODZAJ, TYP, PODTYP, STAN, WYK_ZAKLAD, DO_KOGO, "
                       "CAST(NA_KIEDY AS VARCHAR(24)), DYZUR, LP_DYZURU, WPORTALU, UWAGI, ZNANYLEKARZ, UTWORZYL, "
                       "PRZYCZYNA_REZYGNACJI, ZMIENIAL FROM ZLECENIA ORDER BY KLUCZ");
    }
    std::vector<std::string> Pobyty()
    {
        return Wiersze("SELECT PACJENT, RODZAJ, CAST(ZGL_DATA AS VARCHAR(24)), UTWORZYL FROM POBYTY ORDER BY KLUCZ");
    }
    std::vector<std::string> Notatki()
    {
        return Wiersze("SELECT NADAWCA_PROGRAM, ODBIORCA_PROGRAM, CAST(UTWORZONY AS VARCHAR(24)), PIERWSZYZAMYKA, "
                       "TYTUL, TRESC FROM KOMUNIKATY ORDER BY KLUCZ");
    }
    // The newest order by key. It needs at least one row, since MAX over an empty table is null,
    // which std::stoll cannot turn into a number.
    std::int64_t Zlecenie() { return std::stoll(Wiersze("SELECT MAX(KLUCZ) FROM ZLECENIA").at(0)); }

    // Members are built in this order and destroyed in reverse. ca_ therefore exists before the
    // two fakes that take it, and agent_, being last, goes first, while the system and the link it
    // works with still exist.
    IdentyfikatoryTele identyfikatory_{UstawieniaIdPortalu()};
    TempDatabase db_;
    TdmSystem system_;
    TestCa ca_;
    FakeTeleSerwis fake_;
    FakeZnanyLekarz znlFake_{ca_};
    std::vector<std::string> znlLog_;
    ZnanyLekarzNaFake znl_;
    std::unique_ptr<SerwerPortalu> agent_;
};

// The order expected for an unchanged Info request: patient 50 on stay 1, state D, duty 8, slot 5.
// The -50 is UTWORZYL, the patient's key with a minus sign, as on the stays.
const std::string kZlecenie8 = "50|1|2026|12|J|G|-|D|15|100|2026-12-29 10:00:00.0000|8|5|333|Proszę o wizytę rano|-|-50|-|-";

// Sends each case through the same agent and compares the reply, stays, orders and notes. A
// refusal must leave all three tables empty, so a check made too late, after a stay is written,
// would show up here.
TEST_F(WizytyPortalu, BookingsInTheirNamedCases)
{
    struct Case {
        const char* nazwa;
        FakeJson dane;
        std::string blad;                   // empty: booked
        std::vector<std::string> zlecenia;  // POBYT 1 stands for the stay made
    };
    // Each refusal changes one field of a valid request, so its message belongs to that field. The
    // past case is 13:59 against a clock of 14:00. With jednorazowo at 2 the order has "-" for
    // LP_DYZURU where the first case has 5.
    const std::vector<Case> cases = {
        {"booked", FakeJson::object(), "", {kZlecenie8}},
        {"one minute in the past", {{"na_kiedy", "2026-12-28T13:59:00"}}, "Rezerwacja do tyłu nie jest możliwa", {}},
        {"no duty", {{"dyzurwfirmie", nullptr}}, "Błedne dane dyżuru", {}},
        {"no time", {{"na_kiedy", nullptr}}, "Błedne dane dyżuru", {}},
        {"no person for the symbol", {{"symbol", "XX"}}, "Błędne dane lekarza", {}},
        {"another patient's ident", {{"ident", "51"}}, "Błedne dane pacjenta", {}},
        {"a wrong password", {{"haslo", "zgadywane"}}, "Błędne hasło", {}},
        {"no credentials", {{"logowanie", nullptr}}, "Błedne dane pacjenta", {}},
        {"several a slot: no slot number", {{"jednorazowo", "2"}}, "",
         {"50|1|2026|12|J|G|-|D|15|100|2026-12-29 10:00:00.0000|8|-|333|Proszę o wizytę rano|-|-50|-|-"}},
        {"a video visit of group Z", {{"dyzurwfirmie", "9"}, {"video", "T"}, {"link_video", "https://v/1"}}, "",
         {"50|1|2026|12|J|A|1|D|16|100|2026-12-29 10:00:00.0000|9|5|333|Proszę o wizytę rano|-|-50|-|-"}},
        {"group P", {{"dyzurwfirmie", "10"}, {"uwagi", nullptr}}, "",
         {"50|1|2026|12|J|B|-|D|17|100|2026-12-29 10:00:00.0000|10|5|333|-|-|-50|-|-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        Wyczysc();
        // The first key after a restart with 0 is 1, the POBYT in the expected orders. Without the
        // restart a later booked case would get a higher one.
        Exec("ALTER SEQUENCE GEN_POBYTY RESTART WITH 0");
        const FakeJson info = Info(c.dane);
        const FakeJson odpowiedz = agent_->RezerwacjaWizyty(info);
        FakeJson klucze = KluczeRezerwacji(info);
        // A booked reply names its order under rezerwacjawfirmie. A refused one must lack the
        // field, as the objects are compared whole.
        if (c.blad.empty()) {
            klucze["rezerwacjawfirmie"] = std::to_string(Zlecenie());
            EXPECT_EQ(odpowiedz, Odpowiedz(klucze, "T", "Wizyta została zarezerwowana"));
            EXPECT_EQ(Pobyty(), std::vector<std::string>{"50|T|2026-12-28 14:00:00.0000|-50"});
        } else {
            EXPECT_EQ(odpowiedz, Odpowiedz(klucze, "N", c.blad));
            EXPECT_EQ(Pobyty(), std::vector<std::string>{});
        }
        EXPECT_EQ(Zlecenia(), c.zlecenia);
        EXPECT_EQ(Notatki(), std::vector<std::string>{});
    }
}

// The limit is per duty and not per hour: with 10:00 booked, 11:00 on the same duty is refused
// while the first order is in state D or W. It is accepted once the order is in R, the state a
// cancellation writes.
TEST_F(WizytyPortalu, OneBookingPerDutyAndTodaysStayShared)
{
    const FakeJson info = Info(FakeJson::object());
    ASSERT_EQ(agent_->RezerwacjaWizyty(info).value("poprawnosc", ""), "T");
    const std::int64_t pierwsze = Zlecenie();
    for (const char* stan : {"D", "W"}) {
        Exec(std::string("UPDATE ZLECENIA SET STAN = '") + stan + "'");
        EXPECT_EQ(agent_->RezerwacjaWizyty(Info({{"na_kiedy", "2026-12-29T11:00:00"}})),
                  Odpowiedz(KluczeRezerwacji(info), "N", "Jest już rezerwacja wizyty dla Pana/Pani na wskazany dyżur"))
            << stan;
    }
    Exec("UPDATE ZLECENIA SET STAN = 'R'");
    ASSERT_EQ(agent_->RezerwacjaWizyty(Info({{"na_kiedy", "2026-12-29T11:00:00"}})).value("poprawnosc", ""), "T");
    // A higher key shows that a new order was added and the cancelled one was not taken up again.
    EXPECT_GT(Zlecenie(), pierwsze);
    // Both bookings of today hang on one stay.
    EXPECT_EQ(Wiersze("SELECT COUNT(*), COUNT(DISTINCT POBYT) FROM ZLECENIA"), std::vector<std::string>{"2|1"});
    EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM POBYTY"), std::vector<std::string>{"1"});
}

// The claim procedure is replaced by one driven by a sequence, so the test chooses which attempt
// succeeds. A rollback does not undo sequence values, so the sequence also counts the attempts of
// a failed booking.
TEST_F(WizytyPortalu, TheSlotClaimRetriedAndAFailedBookingLeavesNothing)
{
    // A procedure that answers 0 twice, then holds the slot with a row.
    Exec("CREATE SEQUENCE PROBY_REZERWACJI");
    {
        Transaction t(db_.Db());
        // Values 1 and 2 answer 0, which claims nothing. The third call draws 3, inserts a row
        // under key 1003 and returns that key. GEN_ID with step 0 reads the sequence without
        // moving it, so the count stays true.
        Statement(t,
                  "CREATE OR ALTER PROCEDURE REZERWACJA_WIZYTY (KLUCZ INTEGER, PACJENT INTEGER, POBYT INTEGER, "
                  "OSOBA INTEGER, NAKIEDY TIMESTAMP, JEDNORAZOWO INTEGER, MINDATA TIMESTAMP, MAXDATA TIMESTAMP, "
                  "KTO INTEGER, KIEDY TIMESTAMP) RETURNS (ZLECENIE INTEGER) AS BEGIN ZLECENIE = 0; "
                  "IF (NEXT VALUE FOR PROBY_REZERWACJI > 2) THEN BEGIN ZLECENIE = GEN_ID(PROBY_REZERWACJI, 0) + 1000; "
                  "INSERT INTO ZLECENIA (KLUCZ, PACJENT, DYZUR, NA_KIEDY, STAN, UTWORZYL) "
                  "VALUES (:ZLECENIE, :PACJENT, :KLUCZ, :NAKIEDY, 'D', :KTO); END SUSPEND; END",
                  false)
            .Execute();
        t.Commit();
    }
    Exec("ALTER SEQUENCE GEN_POBYTY RESTART WITH 0");
    const FakeJson info = Info(FakeJson::object());
    FakeJson klucze = KluczeRezerwacji(info);
    const FakeJson odpowiedz = agent_->RezerwacjaWizyty(info);
    klucze["rezerwacjawfirmie"] = std::to_string(Zlecenie());
    EXPECT_EQ(odpowiedz, Odpowiedz(klucze, "T", "Wizyta została zarezerwowana"));
    // This read takes a value itself, so 4 means the booking used 1, 2 and 3.
    EXPECT_EQ(Wiersze("SELECT NEXT VALUE FOR PROBY_REZERWACJI FROM RDB$DATABASE"), std::vector<std::string>{"4"});
    // The placeholder row is gone: only the order itself is left.
    EXPECT_EQ(Zlecenia(), std::vector<std::string>{kZlecenie8});

    // Three refusals: no stay, no order, no placeholder.
    Wyczysc();
    // From -100 the calls draw -99, -98 and -97, none above 2, so each answers 0. The -96 read
    // afterwards shows that the agent gives up after three attempts.
    Exec("ALTER SEQUENCE PROBY_REZERWACJI RESTART WITH -100");
    EXPECT_EQ(agent_->RezerwacjaWizyty(info), Odpowiedz(KluczeRezerwacji(info), "N", kZajety));
    EXPECT_EQ(Wiersze("SELECT NEXT VALUE FOR PROBY_REZERWACJI FROM RDB$DATABASE"), std::vector<std::string>{"-96"});
    EXPECT_EQ(Zlecenia(), std::vector<std::string>{});
    EXPECT_EQ(Pobyty(), std::vector<std::string>{});

    // A step failing after the claim takes the claim and the stay back.
    Exec("ALTER SEQUENCE PROBY_REZERWACJI RESTART WITH 10");
    // The claim now succeeds on its first call, which draws 11. Moving GEN_ZLECENIA below zero is
    // what makes the booking fail later on.
    Exec("ALTER SEQUENCE GEN_ZLECENIA RESTART WITH -5");
    EXPECT_EQ(agent_->RezerwacjaWizyty(info), Odpowiedz(KluczeRezerwacji(info), "N", "Nierozpoznany błąd"));
    EXPECT_EQ(Zlecenia(), std::vector<std::string>{});
    EXPECT_EQ(Pobyty(), std::vector<std::string>{});
}

// Patient 51 asks for the slot while the booking of patient 50 is not yet committed. A different
// patient keeps the limit of one booking per duty out of play, so the refusal is about the slot.
TEST_F(WizytyPortalu, TwoWorkstationsBookingOneSlotAtOnceGiveOneOrder)
{
    auto drugie = db_.OpenAnother();
    TdmSystem system2(*drugie, {});
    auto agent2 = Agent(system2, &znl_.Zlecenia());
    FakeJson odpowiedz1;
    FakeJson odpowiedz2;
    std::thread watek;
    // The agent books inside an outer transaction on its own system_, so the rows stay uncommitted
    // until the lambda ends. The pause gives the other thread time to run into them.
    system_.RunTransaction([&] {
        odpowiedz1 = agent_->RezerwacjaWizyty(Info(FakeJson::object(), 50));
        // The second workstation meets the slot held by this transaction.
        watek = std::thread([&] { odpowiedz2 = agent2->RezerwacjaWizyty(Info(FakeJson::object(), 51)); });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    });
    // Joined after the transaction, because the second booking may be waiting for rows the first
    // one holds, and a join inside the lambda could leave both waiting. The thread writes
    // odpowiedz2, so it may be read only from here on.
    watek.join();
    EXPECT_EQ(odpowiedz1.value("poprawnosc", ""), "T");
    EXPECT_EQ(odpowiedz2, Odpowiedz(KluczeRezerwacji(Info(FakeJson::object(), 51)), "N", kZajety));
    EXPECT_EQ(Wiersze("SELECT PACJENT, STAN FROM ZLECENIA"), std::vector<std::string>{"50|D"});
}

TEST_F(WizytyPortalu, TheBookingPortalBlockedAndFreedWithANoteForTheDesk)
{
    const FakeJson info = Info({{"dyzurwfirmie", "7"}});
    FakeJson klucze = KluczeRezerwacji(info);
    FakeJson odpowiedz = agent_->RezerwacjaWizyty(info);
    const std::int64_t zlecenie = Zlecenie();
    klucze["rezerwacjawfirmie"] = std::to_string(zlecenie);
    EXPECT_EQ(odpowiedz, Odpowiedz(klucze, "T", "Wizyta została zarezerwowana"));
    // The id of the fake's booking must land in the order's ZNANYLEKARZ, which ties the two
    // together until the cancellation empties the column.
    const auto rezerwacje = znlFake_.Bookings();
    ASSERT_EQ(rezerwacje.size(), 1u);
    const std::string id = rezerwacje.begin()->first;
    EXPECT_EQ(rezerwacje.begin()->second.first, "303");
    EXPECT_EQ(Wiersze("SELECT ZNANYLEKARZ FROM ZLECENIA"), std::vector<std::string>{id});
    // The closing lines shared by the notes of this test. They show the time day first and without
    // seconds: 2026-12-29T10:00:00 becomes 29-12-2026 10:00.
    const std::string linie =
        "\n- Lekarz : Nowak Anna\n- na kiedy : 29-12-2026 10:00\n- Pacjent : Wójcik Helena";
    EXPECT_EQ(Notatki(), std::vector<std::string>{"OBSŁUGA PORTALU|REJESTRACJA|2026-12-28 14:00:00.0000|T|Komunikat ZL|"
                                                  "Zablokowano termin Znanego Lekarza po rejestracji w portalu" +
                                                  linie});

    // The cancellation frees it there and leaves the order cancelled.
    Exec("DELETE FROM KOMUNIKATY");
    const FakeJson anulowanie = Info({{"rezerwacjawfirmie", std::to_string(zlecenie)}});
    // A cancellation gives back three keys, without the video and link_video of a booking reply.
    EXPECT_EQ(agent_->AnulowanieWizyty(anulowanie),
              Odpowiedz({{"kluczdyzuru", "41"}, {"lpdyzuru", "5"}, {"rezerwacja", "333"}}, "T",
                        "Wizyta została anulowana"));
    EXPECT_EQ(znlFake_.Bookings().size(), 0u);
    // The row is kept: state R, reason 2, no booking id, and the patient and clock time recorded
    // as the change.
    EXPECT_EQ(Wiersze("SELECT STAN, PRZYCZYNA_REZYGNACJI, ZNANYLEKARZ, ZMIENIAL, CAST(WYK_DATA AS VARCHAR(24)) "
                      "FROM ZLECENIA"),
              std::vector<std::string>{"R|2|-|-50|2026-12-28 14:00:00.0000"});
    EXPECT_EQ(Notatki(), std::vector<std::string>{"OBSŁUGA PORTALU|REJESTRACJA|2026-12-28 14:00:00.0000|T|Komunikat ZL|"
                                                  "Odblokowano termin Znanego Lekarza po rezygnacji w portalu" +
                                                  linie});

    // The portal refusing: the order is made all the same, the note tells.
    Wyczysc();
    // This stays set for the rest of the test; the links tried further down do not lead to this
    // fake.
    znlFake_.BookStatus = 400;
    odpowiedz = agent_->RezerwacjaWizyty(info);
    EXPECT_EQ(odpowiedz.value("poprawnosc", ""), "T");
    EXPECT_EQ(Wiersze("SELECT STAN, ZNANYLEKARZ FROM ZLECENIA"), std::vector<std::string>{"D|-"});
    EXPECT_EQ(Notatki(), std::vector<std::string>{"OBSŁUGA PORTALU|REJESTRACJA|2026-12-28 14:00:00.0000|T|Błąd ZL|"
                                                  "Błąd blokady terminu Znanego Lekarza po rejestracji w portalu : "
                                                  "Prawdopodobnie termin jest zajęty" +
                                                  linie});

    // The portal unreachable, or no link at all: the same, with the error.
    booking::ZnanyLekarzZlecen nieosiagalny([this] {
        // The fake's own credentials with a different Url, so the failure comes from the
        // connection and not from the login data.
        booking::UstawieniaZnanegoLekarza u;
        u.ClientId = znlFake_.ClientId;
        u.Secret = znlFake_.Secret;
        u.Facility = znlFake_.Facility;
        u.Url = "https://127.0.0.1:1/";
        booking::SrodowiskoZnanegoLekarza s;
        s.Log = [](const std::vector<std::string>&) {};
        return std::make_unique<booking::TdmZnanyLekarz>(u, s);
    });
    const std::string poczatek = "OBSŁUGA PORTALU|REJESTRACJA|2026-12-28 14:00:00.0000|T|Błąd ZL|"
                                 "Błąd blokady terminu Znanego Lekarza po rejestracji w portalu : ";
    // The casts give both elements one type, which a braced list in a range loop needs.
    for (qel::TdmZnanyLekarz* link : {static_cast<qel::TdmZnanyLekarz*>(&nieosiagalny),
                                      static_cast<qel::TdmZnanyLekarz*>(nullptr)}) {
        SCOPED_TRACE(link ? "unreachable" : "no link");
        Wyczysc();
        auto agent = Agent(system_, link);
        odpowiedz = agent->RezerwacjaWizyty(info);
        klucze["rezerwacjawfirmie"] = std::to_string(Zlecenie());
        EXPECT_EQ(odpowiedz, Odpowiedz(klucze, "T", "Wizyta została zarezerwowana"));
        EXPECT_EQ(Wiersze("SELECT STAN, ZNANYLEKARZ FROM ZLECENIA"), std::vector<std::string>{"D|-"});
        const auto notatki = Notatki();
        ASSERT_EQ(notatki.size(), 1u);
        if (link) {
            EXPECT_EQ(notatki[0].rfind(poczatek + "Błąd autoryzacji: ", 0), 0u) << notatki[0];
            // The wording of a connection error can vary, so only its frame is checked. "Błąd
            // autoryzacji: " takes 20 bytes in UTF-8, so a greater size means some detail stands
            // between it and the closing lines.
            EXPECT_GT(notatki[0].size(), poczatek.size() + linie.size() + 20) << notatki[0];
            EXPECT_EQ(notatki[0].substr(notatki[0].size() - linie.size()), linie);
        } else {
            EXPECT_EQ(notatki[0], poczatek + "Funkcja jeszcze niedostępna : rezerwacja w Znanym Lekarzu" + linie);
        }
    }
}

// Patient 50, with valid credentials, tries to cancel an order made by patient 51. What counts is
// the order itself, compared with the snapshot after each case.
TEST_F(WizytyPortalu, ACancellationChangesOnlyTheProvenPatientsOrder)
{
    ASSERT_EQ(agent_->RezerwacjaWizyty(Info(FakeJson::object(), 51)).value("poprawnosc", ""), "T");
    const std::string obce = std::to_string(Zlecenie());
    const auto przed = Zlecenia();
    const FakeJson klucze = {{"kluczdyzuru", "41"}, {"lpdyzuru", "5"}, {"rezerwacja", "333"}};
    struct Case {
        const char* nazwa;
        FakeJson dane;
        FakeJson odpowiedz;
    };
    // The first case is answered "T" although nothing changes, so the reply alone does not show
    // whether an order was cancelled. In the last one ident 51 does not fit the login of 50, and
    // the request is refused.
    const std::vector<Case> cases = {
        {"another patient's order", {{"rezerwacjawfirmie", obce}}, Odpowiedz(klucze, "T", "Wizyta została anulowana")},
        {"no order", {{"rezerwacjawfirmie", "0"}}, Odpowiedz(klucze, "N", "Błędne dane rezerwacji")},
        {"the other patient's ident", {{"rezerwacjawfirmie", obce}, {"ident", "51"}},
         Odpowiedz(klucze, "N", "Błedne dane pacjenta")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(agent_->AnulowanieWizyty(Info(c.dane)), c.odpowiedz) << c.nazwa;
        EXPECT_EQ(Zlecenia(), przed) << c.nazwa;
    }
    EXPECT_EQ(Notatki(), std::vector<std::string>{});
}

} // namespace
