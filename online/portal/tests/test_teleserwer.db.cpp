// The portal agent against the service's fake and a database of its own:
// each action committed before it is acknowledged, a failing handler
// leaving nothing behind, and the reservations kept in step with the orders.
#include "QelDates.h"
#include "QelFirebird.h"
#include "IdentyfikatoryTele.h"
#include "TdmTeleSerwer.h"
#include "dSystem.h"
#include "support/FakeTeleSerwis.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;
using qel::portal::SrodowiskoSerwera;
using qel::portal::TdmTeleSerwer;

namespace {

// A TDateTime counts days, so 14 hours are 14 / 24.0 = 0.583. The divisor has to be a
// floating-point number: 14 / 24 in integers would be 0 and lose the hour.
TDateTime Chwila(int rok, int miesiac, int dzien, int godzina)
{
    return EncodeDate(rok, miesiac, dzien) + godzina / 24.0;
}

// Shared by the agent's tests: a fake service, a database and an agent whose clock, log and one
// handler belong to the test.
class TeleSerwer : public ::testing::Test {
protected:
    TeleSerwer() : db_(DbTarget::Embedded, Opcje()), system_(db_.Db(), {}), fake_(ca_)
    {
        fake_.Konto("firma", "tajne-haslo");
        // The default answer is an empty set of actions; a test that needs actions gives its own.
        fake_.Dodaj("PobierzDzialania", {{"dzialania_do_realizacji", FakeJson::object()}});
        // Duty 1 is known to the portal under key 15, duty 2 is not in the portal at all. Both
        // keys stay below 10 because the tests delete and list the handlers' rows with KLUCZ > 10.
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, WPORTALU) VALUES (1, 1, 15)");
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA) VALUES (2, 1)");
    }

    // Static because the constructor calls it while the members are still being initialised.
    static TempDatabaseOptions Opcje()
    {
        TempDatabaseOptions o;
        o.schema = DbSchema::Main;
        return o;
    }

    // With obslugaTestowa false the agent keeps its own handling of CS_RPP, which the tests of
    // patients' accounts need.
    std::unique_ptr<TdmTeleSerwer> Agent(const std::string& login = "firma", const std::string& haslo = "tajne-haslo",
                                         bool obslugaTestowa = true)
    {
        SrodowiskoSerwera s;
        s.Ustawienia.Host = "127.0.0.1";
        s.Ustawienia.Port = fake_.Port();
        // The fake's certificate comes from the test's own authority, so the client has to be
        // pointed at that authority's file.
        s.Tele.Tls.CaFile = ca_.CaFile();
        // A fixed time makes the log's prefix "28-12-2026 14:00" predictable and decides what
        // counts as today for reservations and declarations.
        s.Zegar = [] { return Chwila(2026, 12, 28, 14); };
        s.Log = [this](const std::string& l) { log_.push_back(l); };
        // The agent gets the address of the fixture's object, which therefore has to live as long
        // as the agent.
        s.Identyfikatory = &identyfikatory_;
        // The appended "1" enters the current initial password: Biezace() below repeats it when it
        // works out the expected value.
        s.RodzajBazy = [](const std::string& numer) { return numer + "1"; };
        auto a = std::make_unique<TdmTeleSerwer>(system_, login, haslo, std::move(s));
        if (!obslugaTestowa)
            return a;
        // A handler of ours that writes a row: a "blad" in its data makes it
        // fail after the write.
        a->UstawObsluge("CS_RPP", [this](const TeleJson& info) {
            // The write comes before the possible failure on purpose. A handler that failed first
            // would not show that its row is taken back.
            Exec("INSERT INTO DYZUR (KLUCZ, OSOBA) VALUES (" + info.at("klucz").get<std::string>() + ", 1)");
            if (info.contains("blad"))
                throw Error(info.at("blad").get<std::string>());
            // Gives the reply {"poprawnosc": "T", "opis_dzialania": "Zapisano"} that the
            // acknowledgements are compared with.
            return TdmTeleSerwer::OdpowiedzPoprawna("Zapisano");
        });
        return a;
    }

    void Exec(const std::string& sql)
    {
        // Inside a handler the agent has a write transaction open, and the statement has to join
        // it through the system's provider; that way the row disappears when the action fails.
        // Outside one, as in the fixture's setup, the plain helper does.
        if (system_.WriteTransactionOpen()) {
            TQelClientDataSet q;
            q.SetProvider(&system_.GeneralProvider());
            q.QuickExecSQL(sql);
            return;
        }
        qel::test::Exec(db_.Db(), sql);
    }

    std::vector<std::string> Wartosci(const std::string& sql)
    {
        return Rows(db_.Db(), sql);
    }

    // The functions called since the first `od` calls.
    std::vector<std::string> Funkcje(std::size_t od = 0) const
    {
        std::vector<std::string> f;
        const auto w = fake_.Wywolania();
        for (std::size_t i = od; i < w.size(); ++i)
            f.push_back(w[i].Funkcja);
        return f;
    }

    // Fixed settings make codes and passwords repeatable. The tests work out expected logins with
    // the same object the agent uses, so no value has to be written out.
    static UstawieniaIdentyfikatorow UstawieniaId()
    {
        UstawieniaIdentyfikatorow u;
        u.Przesuniecie = 1000;
        u.Wagi = "73";
        u.Litera = "P";
        u.Alfabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        u.Klucz = "31415926";
        return u;
    }

    // The order of the members matters: system_ is built on db_ and fake_ on ca_, and destruction
    // runs the other way round.
    IdentyfikatoryTele identyfikatory_{UstawieniaId()};
    TempDatabase db_;
    TdmSystem system_;
    TestCa ca_;
    FakeTeleSerwis fake_;
    std::vector<std::string> log_;
};

// Wraps a code and its data as one entry of dzialania_do_realizacji; the caller supplies the
// action's id as the key.
FakeJson Dzialanie(const std::string& kod, const FakeJson& info)
{
    return {{"dzialanie", kod}, {"info", info}};
}

TEST_F(TeleSerwer, ActionRunsInTheirNamedForms)
{
    // One run of the agent: the actions offered, then everything it may leave behind.
    struct Case {
        const char* nazwa;
        FakeJson dzialania;
        // Counts the actions begun, including the one that stopped the run: with an unknown code
        // second of three it is 2.
        int ilosc;
        std::string blad;                   // empty: no error
        std::vector<std::string> wiersze;   // rows the handlers kept
        // One object for each WykonaneDzialania call, since actions are acknowledged singly and
        // not as a batch.
        std::vector<FakeJson> potwierdzenia;
    };
    // Two kinds of failure are kept apart. An action the agent can't recognise, by its code, a
    // missing member or info that is not an object, ends the run: it gets no acknowledgement and
    // a3 is not tried. A handler that throws is an answer like any other: action a1 is
    // acknowledged with N and its text, row 21 is gone, and a2 goes on to keep row 22 with Blad
    // still false.
    const std::vector<Case> cases = {
        {"no actions", FakeJson::object(), 0, "", {}, {}},
        {"unknown code second",
         {{"a1", Dzialanie("CS_RPP", {{"klucz", "11"}})},
          {"a2", Dzialanie("CS_XXX", {{"klucz", "12"}})},
          {"a3", Dzialanie("CS_RPP", {{"klucz", "13"}})}},
         2,
         "Nierozpoznany błąd",
         {"11"},
         {{{"a1", {{"poprawnosc", "T"}, {"opis_dzialania", "Zapisano"}}}}}},
        {"code in another case", {{"a1", Dzialanie("cs_rpp", {{"klucz", "11"}})}}, 1, "Nierozpoznany błąd", {}, {}},
        {"info a string", {{"a1", Dzialanie("CF_RWT", "{}")}}, 1, "Nierozpoznany błąd", {}, {}},
        {"no info", {{"a1", {{"dzialanie", "CS_RPP"}}}}, 1, "Nierozpoznany błąd", {}, {}},
        {"no code", {{"a1", {{"info", FakeJson::object()}}}}, 1, "Nierozpoznany błąd", {}, {}},
        {"a failing handler, then the next",
         {{"a1", Dzialanie("CS_RPP", {{"klucz", "21"}, {"blad", "Rezerwacja do tyłu nie jest możliwa"}})},
          {"a2", Dzialanie("CS_RPP", {{"klucz", "22"}})}},
         2,
         "",
         {"22"},
         {{{"a1", {{"poprawnosc", "N"}, {"opis_bledu", "Rezerwacja do tyłu nie jest możliwa"}}}},
          {{"a2", {{"poprawnosc", "T"}, {"opis_dzialania", "Zapisano"}}}}}},
        {"a cancellation without credentials",
         {{"a1", Dzialanie("CF_AWT", FakeJson::object())}},
         1,
         "",
         {},
         {{{"a1",
            {{"kluczdyzuru", "0"}, {"lpdyzuru", "0"}, {"rezerwacja", "0"}, {"poprawnosc", "N"},
             {"opis_bledu", "Błedne dane pacjenta"}}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        // Removes the rows kept by the previous case, as keys like 11 are used again; duties 1 and
        // 2 stay.
        Exec("DELETE FROM DYZUR WHERE KLUCZ > 10");
        log_.clear();
        fake_.Dodaj("PobierzDzialania", {{"dzialania_do_realizacji", c.dzialania}});
        // Taken before the run, so the sequence of calls is checked for this case alone.
        const std::size_t przed = fake_.Wywolania().size();
        auto agent = Agent();
        agent->WykonajDzialaniaZSerwera(true, false);
        EXPECT_EQ(agent->IloscDzialan, c.ilosc);
        EXPECT_EQ(agent->Blad, !c.blad.empty());
        EXPECT_EQ(agent->OstatniBlad, c.blad);
        EXPECT_EQ(agent->dmTeleClient, nullptr);
        // A run that stops writes exactly one line, the clock's time and the error; a handler's
        // refusal writes none.
        EXPECT_EQ(log_, c.blad.empty() ? std::vector<std::string>{}
                                       : std::vector<std::string>{"28-12-2026 14:00 --> " + c.blad});
        EXPECT_EQ(Wartosci("SELECT KLUCZ FROM DYZUR WHERE KLUCZ > 10 ORDER BY KLUCZ"), c.wiersze);
        std::vector<std::string> funkcje{"LoginFirma", "PobierzDzialania"};
        std::vector<FakeJson> potwierdzenia;
        const auto w = fake_.Wywolania();
        // The first two calls are the login and the fetch, so acknowledgements can start at the
        // third.
        for (std::size_t i = przed + 2; i < w.size(); ++i)
            if (w[i].Funkcja == "WykonaneDzialania")
                potwierdzenia.push_back(w[i].Koperta.at("dzialania_wykonane"));
        for (std::size_t i = 0; i < c.potwierdzenia.size(); ++i)
            funkcje.push_back("WykonaneDzialania");
        // The logout is expected in every case, also after a run cut short by an error.
        funkcje.push_back("LogoutFirma");
        EXPECT_EQ(Funkcje(przed), funkcje);
        EXPECT_EQ(potwierdzenia, c.potwierdzenia);
    }
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

TEST_F(TeleSerwer, NoCredentialsOrNoSwitchesDoNothing)
{
    // An empty password, an empty login, and good credentials with both switches off. None of them
    // is an error: Blad stays false.
    for (auto [login, haslo, dzialania] : {std::tuple{"firma", "", true}, std::tuple{"", "tajne-haslo", true},
                                           std::tuple{"firma", "tajne-haslo", false}}) {
        auto agent = Agent(login, haslo);
        agent->WykonajDzialaniaZSerwera(dzialania, false);
        EXPECT_FALSE(agent->Blad);
        EXPECT_EQ(agent->IloscDzialan, 0);
    }
    // Counted from the start of the test, so not even a login was attempted.
    EXPECT_EQ(Funkcje(), std::vector<std::string>{});
}

TEST_F(TeleSerwer, ARefusedLoginOrAcknowledgementEndsTheRunWithTheActionKept)
{
    // With a wrong password the run ends at the login, although both switches are on, and leaves
    // one line in the log.
    auto agent = Agent("firma", "zle");
    agent->WykonajDzialaniaZSerwera(true, true);
    EXPECT_TRUE(agent->Blad);
    // Has to stop the test on failure, because log_[0] is read next.
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0], "28-12-2026 14:00 --> " + agent->OstatniBlad);
    // The password that was tried must not find its way into the log.
    EXPECT_EQ(log_[0].find("zle"), std::string::npos);

    fake_.Dodaj("PobierzDzialania", {{"dzialania_do_realizacji",
                                      {{"a1", Dzialanie("CS_RPP", {{"klucz", "31"}})},
                                       {"a2", Dzialanie("CS_RPP", {{"klucz", "32"}})}}}});
    // The handler succeeds and its row is committed, then the acknowledgement is refused. That
    // ends the run: IloscDzialan is 1 and the action with key 32 is not begun.
    fake_.Odmowa("WykonaneDzialania", "Serwis zajęty");
    agent = Agent();
    agent->WykonajDzialaniaZSerwera(true, false);
    EXPECT_TRUE(agent->Blad);
    EXPECT_EQ(agent->OstatniBlad, "Serwis zajęty");
    EXPECT_EQ(agent->IloscDzialan, 1);
    // The first action's row stays: the service offers it again and the
    // handler's own duplicate check answers it.
    EXPECT_EQ(Wartosci("SELECT KLUCZ FROM DYZUR WHERE KLUCZ > 10 ORDER BY KLUCZ"), std::vector<std::string>{"31"});
}

TEST_F(TeleSerwer, ReservationsAreOfferedAndWithdrawnFromToday)
{
    // 101 a patient's order for today 08:00 (before the run's 14:00), 102 a
    // booking-portal order, 103 a staff order, 104 yesterday's, 105 on a duty
    // not in the portal, 106 cancelled with reservation 700, 107 refused once.
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, PACJENT, DATA, DYZUR, NA_KIEDY, STAN, UTWORZYL, ZNANYLEKARZ, WPORTALU) "
         "VALUES (101, 'W', 7, '2026-12-20', 1, '2026-12-28 08:00:00', 'D', -7, NULL, NULL)");
    // Qualifies through ZNANYLEKARZ although a member of staff, 5, created it. Its WPORTALU of 0
    // counts as not yet offered, just like the NULL of order 101.
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, PACJENT, DATA, DYZUR, NA_KIEDY, STAN, UTWORZYL, ZNANYLEKARZ, WPORTALU) "
         "VALUES (102, 'W', 8, '2026-12-20', 1, '2026-12-29 09:00:00', 'W', 5, 3, 0)");
    // Differs from 102 by its missing ZNANYLEKARZ: with a positive UTWORZYL, neither a patient nor
    // the booking portal is behind it.
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, PACJENT, DATA, DYZUR, NA_KIEDY, STAN, UTWORZYL, ZNANYLEKARZ, WPORTALU) "
         "VALUES (103, 'W', 9, '2026-12-20', 1, '2026-12-29 10:00:00', 'D', 5, NULL, NULL)");
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, PACJENT, DATA, DYZUR, NA_KIEDY, STAN, UTWORZYL, ZNANYLEKARZ, WPORTALU) "
         "VALUES (104, 'W', 7, '2026-12-20', 1, '2026-12-27 10:00:00', 'D', -7, NULL, NULL)");
    // Duty 2 has no WPORTALU, so there is no portal key to send the reservation under.
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, PACJENT, DATA, DYZUR, NA_KIEDY, STAN, UTWORZYL, ZNANYLEKARZ, WPORTALU) "
         "VALUES (105, 'W', 7, '2026-12-20', 2, '2026-12-29 10:00:00', 'D', -7, NULL, NULL)");
    // State R together with a reservation number is what asks for a withdrawal; 700 is the number
    // that gets sent.
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, PACJENT, DATA, DYZUR, NA_KIEDY, STAN, UTWORZYL, ZNANYLEKARZ, WPORTALU) "
         "VALUES (106, 'W', 7, '2026-12-20', 1, '2026-12-30 10:00:00', 'R', -7, NULL, 700)");
    // Each order goes in a request of its own, so two answers are queued: the first is for 101,
    // the second for 102.
    fake_.Odpowiedz("DopisanieRezerwacji",
                    {{"poprawnosc", "T"},
                     {"wygasa_za_sekund", "600"},
                     {"wykaz_rezerwacji", {{"101", {{"poprawnosc", "T"}, {"rezerwacja", "501"}}}}}});
    fake_.Odpowiedz("DopisanieRezerwacji",
                    {{"poprawnosc", "T"},
                     {"wygasa_za_sekund", "600"},
                     {"wykaz_rezerwacji", {{"102", {{"poprawnosc", "N"}, {"opis_bledu", "Termin zajęty"}}}}}});
    // Refuses the withdrawal inside a reply whose outer part is correct. This text becomes the
    // run's error.
    fake_.Dodaj("UsuniecieRezerwacji", {{"wykaz_rezerwacji", {{"106", {{"poprawnosc", "N"}, {"opis_bledu", "Brak rezerwacji"}}}}}});
    auto agent = Agent();
    // The first switch is off, so no actions are fetched; the second turns on the reservations.
    agent->WykonajDzialaniaZSerwera(false, true);
    EXPECT_TRUE(agent->Blad);
    EXPECT_EQ(agent->OstatniBlad, "Brak rezerwacji");
    // WPORTALU tells the states apart, here for 101 to 106: 501 is the reservation received, -1
    // marks a refused offer, and 700 stays because its withdrawal failed and has to be tried
    // again.
    EXPECT_EQ(Wartosci("SELECT COALESCE(WPORTALU, 0) FROM ZLECENIA ORDER BY KLUCZ"),
              (std::vector<std::string>{"501", "-1", "0", "0", "0", "700"}));
    // Offers and withdrawals use different member names, so both are gathered into one list to
    // check their contents and their order together.
    std::vector<FakeJson> wyslane;
    for (const auto& w : fake_.Wywolania())
        if (w.Funkcja == "DopisanieRezerwacji" || w.Funkcja == "UsuniecieRezerwacji")
            wyslane.push_back(w.Koperta.contains("nowe_rezerwacje") ? w.Koperta.at("nowe_rezerwacje")
                                                                    : w.Koperta.at("usuwane_rezerwacje"));
    // The duty is sent as 15, its key in the portal, not as 1. Order 101 is offered although 08:00
    // is before the clock's 14:00, so the limit is the day and not the moment. The expected times
    // come from the same conversion to UTC, which keeps the test independent of the machine's time
    // zone.
    const std::vector<FakeJson> oczekiwane = {
        {{"101", {{"kluczdyzuru", "15"}, {"ident", "7"}, {"poczatek", DateTimeToIsoUtc("+", ":", Chwila(2026, 12, 28, 8))}}}},
        {{"102", {{"kluczdyzuru", "15"}, {"ident", "8"}, {"poczatek", DateTimeToIsoUtc("+", ":", Chwila(2026, 12, 29, 9))}}}},
        {{"106", {{"rezerwacja", "700"}, {"poczatek", DateTimeToIsoUtc("+", ":", Chwila(2026, 12, 30, 10))}}}},
    };
    EXPECT_EQ(wyslane, oczekiwane);

    // The next run offers nothing new and withdraws 106 again, now accepted.
    fake_.Dodaj("UsuniecieRezerwacji", {{"wykaz_rezerwacji", {{"106", {{"poprawnosc", "T"}}}}}});
    const std::size_t przed = fake_.Wywolania().size();
    agent->WykonajDzialaniaZSerwera(false, true);
    EXPECT_FALSE(agent->Blad) << agent->OstatniBlad;
    // Neither 101 with its 501 nor 102 with its -1 is offered a second time.
    EXPECT_EQ(Funkcje(przed),
              (std::vector<std::string>{"LoginFirma", "UsuniecieRezerwacji", "LogoutFirma"}));
    EXPECT_EQ(Wartosci("SELECT COALESCE(WPORTALU, 0) FROM ZLECENIA ORDER BY KLUCZ"),
              (std::vector<std::string>{"501", "-1", "0", "0", "0", "0"}));
    // COALESCE above hides whether 106 holds 0 or NULL. Four NULLs, for 103, 104, 105 and 106,
    // show that an accepted withdrawal clears the column.
    EXPECT_EQ(Wartosci("SELECT COUNT(*) FROM ZLECENIA WHERE WPORTALU IS NULL"), std::vector<std::string>{"4"});
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

// Uses the agent's own registration handling, with two patients on file whose passwords are in
// different states.
class KontaPacjentow : public TeleSerwer {
protected:
    KontaPacjentow()
    {
        // Patient 50 has no stored password, so the initial ones apply; patient 51 has a value in
        // IHASLO, which shuts them out.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (50, 'Kowal', 'Jan', '44051401359')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, IHASLO) VALUES (51, 'Lis', 'Ewa', '!!!!!!!!!')");
        agent_ = Agent("firma", "tajne-haslo", false);
    }
    // The login is the patient's key with a check digit, so a mistyped one can be told from an
    // unknown patient.
    std::string Kod(std::int64_t klucz) const { return identyfikatory_.IdentWithCheckDigit(klucz); }
    // One of two accepted forms of the initial password, made from the login alone. The other, in
    // Biezace(), is made from the login followed by the "1" that the RodzajBazy callback appends.
    std::string Starsze(std::int64_t klucz) const { return identyfikatory_.HasloPoczatkowePacjenta(Kod(klucz), klucz); }
    std::string Biezace(std::int64_t klucz) const
    {
        return identyfikatory_.HasloPoczatkowePacjenta(Kod(klucz) + "1", klucz);
    }
    static FakeJson Blad(const std::string& opis) { return {{"poprawnosc", "N"}, {"opis_bledu", opis}}; }
    // Strings that are empty stand for data the patient did not give. The login "anna" is not
    // taken over: a new patient gets a login made from the key.
    static FakeJson Rejestracja(const char* pesel, const char* klucz, const char* mail, const char* telefon)
    {
        return {{"login", "anna"}, {"haslo", ""},     {"pesel", pesel}, {"kluczpacjenta", klucz},
                {"nazwisko", "Nowak"}, {"imie", "Anna"}, {"mail", mail}, {"adrtelefon", telefon}};
    }
    std::unique_ptr<TdmTeleSerwer> agent_;
};

TEST_F(KontaPacjentow, RegistrationsAndTheirRefusals)
{
    const FakeJson pierwsza = Rejestracja("", "12345", "anna@example.pl", "+48 601-234-567");
    const FakeJson odp = agent_->PacjentDoPrzychodni(pierwsza);
    // The new patient's key is not known beforehand, so the row is found by the portal's key
    // 12345, which is stored in TELEKLUCZ.
    const std::vector<std::string> nowy = Rows(db_.Db(), "SELECT KLUCZ FROM PACJENCI WHERE TELEKLUCZ = 12345");
    ASSERT_EQ(nowy.size(), 1u) << odp.dump();
    const std::int64_t k = std::stoll(nowy[0]);
    // A new patient gets the current form of the initial password, not the older one, and
    // domyslne_haslo tells the portal that it has not been changed.
    EXPECT_EQ(odp, FakeJson({{"poprawnosc", "T"},
                             {"opis_dzialania", "Zarejestrowano nowego pacjenta w przychodni"},
                             {"domyslne_haslo", "T"},
                             {"login", Kod(k)},
                             {"haslo", Biezace(k)},
                             {"ident", std::to_string(k)}}));
    const std::string ks = std::to_string(k);
    // Spaces and dashes are taken out of the phone number and the +48 is kept. IHASLO stays NULL:
    // the initial password is worked out when needed, not stored. UTWORZYL is the patient's own
    // key negated, and without a PESEL sex and birth date stay empty.
    EXPECT_EQ(Rows(db_.Db(), "SELECT TELEKLUCZ, NAZWISKO, IMIE, PESEL, PLEC, DATAURODZENIA, ADRTELEFON, ADRMAIL, "
                             "IHASLO, UTWORZYL FROM PACJENCI WHERE KLUCZ = " + ks),
              std::vector<std::string>{"12345|Nowak|Anna|-|-|-|+48601234567|anna@example.pl|-|-" + ks});
    // The phone is written a second time as a row of its own, tied to the patient through DOTYCZY.
    EXPECT_EQ(Rows(db_.Db(), "SELECT TELEFON, TYPDOTYCZY, SMSY, AKTUALNY, UTWORZYL FROM TELEFONY WHERE DOTYCZY = " + ks),
              std::vector<std::string>{"+48601234567|C|T|T|-" + ks});

    struct Case {
        const char* nazwa;
        FakeJson info;
        FakeJson odpowiedz;
    };
    // Either a PESEL or a portal key is enough, but one of them is needed. The bad PESEL differs
    // from the good one in its check digit: the weighted sum of 4405140135 is 101, which calls for
    // a 9, not an 8. The good one is refused because patient 50 already has it.
    const Case cases[] = {
        {"the same portal key again", pierwsza, Blad("Pacjent jest juz zarejestrowany w przychodni")},
        {"a phone of five digits", Rejestracja("", "777", "a@example.pl", "12345"), Blad("Brak kompletu danych")},
        {"no PESEL and no portal key", Rejestracja("", "", "a@example.pl", "601234567"), Blad("Brak kompletu danych")},
        {"a bad mail", Rejestracja("", "777", "a@b.c", "601234567"), Blad("Błędny adres mail")},
        {"a bad PESEL", Rejestracja("44051401358", "777", "a@example.pl", "601234567"), Blad("Błędny Pesel")},
        {"a known PESEL", Rejestracja("44051401359", "777", "a@example.pl", "601234567"),
         Blad("Pacjent o podanym pesel jest juz pacjentem przychodni")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(agent_->PacjentDoPrzychodni(c.info), c.odpowiedz) << c.nazwa;
    // Nothing else was written.
    EXPECT_EQ(Rows(db_.Db(), "SELECT COUNT(*) FROM PACJENCI"), std::vector<std::string>{"3"});
    EXPECT_EQ(Rows(db_.Db(), "SELECT COUNT(*) FROM TELEFONY"), std::vector<std::string>{"1"});

    // A PESEL gives the sex and the birth date.
    Exec("DELETE FROM PACJENCI WHERE KLUCZ = 50");
    // With patient 50 deleted the PESEL is free again, and it is enough without a portal key.
    const FakeJson z = agent_->PacjentDoPrzychodni(Rejestracja("44051401359", "", "jan@example.pl", "601 234 567"));
    EXPECT_EQ(z.value("poprawnosc", ""), "T") << z.dump();
    // The digits 440514 give 1944-05-14, and the tenth digit, 5, is odd, which means male. A
    // number given without a country prefix is stored without one.
    EXPECT_EQ(Rows(db_.Db(), "SELECT PLEC, CAST(DATAURODZENIA AS DATE), ADRTELEFON FROM PACJENCI WHERE PESEL = '44051401359'"),
              std::vector<std::string>{"M|1944-05-14|601234567"});
}

TEST_F(KontaPacjentow, VerificationAndPasswordChange)
{
    // The pair logowanie = T turns the call from a registration into a check of login and
    // password.
    auto weryfikacja = [&](const std::string& login, const std::string& haslo) {
        return agent_->PacjentDoPrzychodni({{"logowanie", "T"}, {"login", login}, {"haslo", haslo}});
    };
    // The reply repeats the password that was given; domyslne is T as long as that is an initial
    // one.
    auto zweryfikowany = [&](const std::string& domyslne, const std::string& haslo) {
        return FakeJson({{"poprawnosc", "T"}, {"opis_dzialania", "Zweryfikowano pacjenta w przychodni"},
                         {"domyslne_haslo", domyslne}, {"login", Kod(50)}, {"haslo", haslo}, {"ident", "50"}});
    };
    std::string zlyKod = Kod(50);
    // Moves the last digit on by one, with 9 going round to 0, so that the check digit is certain
    // to be wrong.
    zlyKod.back() = zlyKod.back() == '9' ? '0' : static_cast<char>(zlyKod.back() + 1);
    EXPECT_EQ(weryfikacja(Kod(50), Starsze(50)), zweryfikowany("T", Starsze(50)));
    EXPECT_EQ(weryfikacja(Kod(50), Biezace(50)), zweryfikowany("T", Biezace(50)));
    EXPECT_EQ(agent_->NazwImiePacjenta, "Kowal Jan");
    EXPECT_EQ(weryfikacja(Kod(50), "zgadywane"), Blad("Błędne hasło"));
    // The password belongs to the patient, but the check digit fails first and the login is
    // reported as wrong.
    EXPECT_EQ(weryfikacja(zlyKod, Starsze(50)), Blad("Błędny login"));
    // Once something is stored in IHASLO, the initial password is no longer accepted.
    EXPECT_EQ(weryfikacja(Kod(51), Starsze(51)), Blad("Błędne hasło"));
    // The same login and password without logowanie are taken as a registration, and one that
    // lacks its data.
    EXPECT_EQ(agent_->PacjentDoPrzychodni({{"login", Kod(50)}, {"haslo", Starsze(50)}}),
              Blad("Błędne dane rejestracyjne"));

    // Always signs in as patient 50 with the initial password, so the cases differ only in ident
    // and in the two passwords to exchange.
    auto zmiana = [&](const std::string& ident, const std::string& stare, const std::string& nowe) {
        return agent_->ZmianaHaslaPacjenta({{"logowanie", "T"}, {"login", Kod(50)}, {"haslo", Starsze(50)},
                                            {"ident", ident}, {"stare_haslo", stare}, {"nowe_haslo", nowe}});
    };
    EXPECT_EQ(zmiana("51", Starsze(50), "Nowe-Haslo-1"), Blad("Nie rozpoznano pacjenta"));
    // "Nowe-Haslo-1" is not the patient's password at this point, yet the answer is about equal
    // passwords: that comparison comes before the old password is checked.
    EXPECT_EQ(zmiana("50", "Nowe-Haslo-1", "Nowe-Haslo-1"), Blad("Oba hasła są te same"));
    EXPECT_EQ(zmiana("50", "zle", "Nowe-Haslo-1"), Blad("Błędne stare hasło"));
    EXPECT_EQ(zmiana("50", "", "Nowe-Haslo-1"), Blad("Brak kompletu danych"));
    EXPECT_EQ(zmiana("50", Starsze(50), "Nowe-Haslo-1"),
              FakeJson({{"poprawnosc", "T"}, {"opis_dzialania", "Hasło zostalo zmienione"}, {"haslo", "Nowe-Haslo-1"}}));
    const std::string ihaslo = Rows(db_.Db(), "SELECT IHASLO FROM PACJENCI WHERE KLUCZ = 50").at(0);
    // rfind with position 0 tests for a prefix: what is stored is a PBKDF2 hash, and the next
    // check makes sure that the password itself is not part of it.
    EXPECT_EQ(ihaslo.rfind("PBKDF2-SHA256$", 0), 0u) << ihaslo;
    EXPECT_EQ(ihaslo.find("Nowe-Haslo-1"), std::string::npos);
    // The change ends the use of the initial password, and the next login is answered with
    // domyslne_haslo N.
    EXPECT_EQ(weryfikacja(Kod(50), Starsze(50)), Blad("Błędne hasło"));
    EXPECT_EQ(weryfikacja(Kod(50), "Nowe-Haslo-1"), zweryfikowany("N", "Nowe-Haslo-1"));
}

TEST_F(KontaPacjentow, ARegistrationThroughTheAgentIsKeptAndAcknowledgedWithItsLogin)
{
    // The registration goes through the agent's own CS_RPP handler here, as agent_ was made
    // without the test's replacement.
    fake_.Dodaj("PobierzDzialania",
                {{"dzialania_do_realizacji",
                  {{"r1", Dzialanie("CS_RPP", Rejestracja("", "999", "ola@example.pl", "601234567"))}}}});
    agent_->WykonajDzialaniaZSerwera(true, false);
    EXPECT_FALSE(agent_->Blad) << agent_->OstatniBlad;
    const std::vector<std::string> nowy = Rows(db_.Db(), "SELECT KLUCZ FROM PACJENCI WHERE TELEKLUCZ = 999");
    ASSERT_EQ(nowy.size(), 1u);
    const std::int64_t k = std::stoll(nowy[0]);
    const auto w = fake_.Wywolania();
    // Login, fetch, acknowledgement and logout. The exact number makes w[2] the acknowledgement,
    // and the assertion guards that index.
    ASSERT_EQ(w.size(), 4u);
    // The login and first password were made on this side, so the acknowledgement has to carry
    // them to the portal.
    EXPECT_EQ(w[2].Koperta.at("dzialania_wykonane"),
              FakeJson({{"r1", {{"poprawnosc", "T"},
                                {"opis_dzialania", "Zarejestrowano nowego pacjenta w przychodni"},
                                {"domyslne_haslo", "T"},
                                {"login", Kod(k)},
                                {"haslo", Biezace(k)},
                                {"ident", std::to_string(k)}}}}));
    EXPECT_EQ(log_, std::vector<std::string>{});
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

TEST_F(TeleSerwer, PassThroughOperations)
{
    const TDateTime kiedy = Chwila(2026, 12, 29, 9);
    // Without credentials nothing is sent.
    auto bez = Agent("firma", "");
    // Missing credentials are reported through the return values, false here and 0 below, not
    // through an exception.
    EXPECT_FALSE(bez->UsunRezerwacje(101, 700, kiedy));
    EXPECT_EQ(bez->NowaRezerwacja(101, 7, kiedy, 15), 0);
    EXPECT_EQ(Funkcje(), std::vector<std::string>{});

    // A temporary client per call: logged in and out, and gone afterwards,
    // also when the service refuses.
    auto agent = Agent();
    // This refusal concerns one order inside a correct reply and gives 0. The Odmowa further down
    // refuses the whole call, and that raises an error with the service's text.
    fake_.Odpowiedz("DopisanieRezerwacji", {{"poprawnosc", "T"},
                                            {"wygasa_za_sekund", "600"},
                                            {"wykaz_rezerwacji", {{"101", {{"poprawnosc", "N"}, {"opis_bledu", "Zajęte"}}}}}});
    EXPECT_EQ(agent->NowaRezerwacja(101, 7, kiedy, 15), 0);
    fake_.Odpowiedz("DopisanieRezerwacji", {{"poprawnosc", "T"},
                                            {"wygasa_za_sekund", "600"},
                                            {"wykaz_rezerwacji", {{"101", {{"poprawnosc", "T"}, {"rezerwacja", "812"}}}}}});
    EXPECT_EQ(agent->NowaRezerwacja(101, 7, kiedy, 15), 812);
    fake_.Odmowa("UsuniecieRezerwacji", "Serwis zajęty");
    try {
        agent->UsunRezerwacje(101, 812, kiedy);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Serwis zajęty");
    }
    // The error from the refused withdrawal must not leave the temporary client behind, nor its
    // session open on the service.
    EXPECT_EQ(agent->dmTeleClient, nullptr);
    EXPECT_EQ(fake_.OtwarteSesje(), 0u);
    EXPECT_EQ(Funkcje(), (std::vector<std::string>{"LoginFirma", "DopisanieRezerwacji", "LogoutFirma", "LoginFirma",
                                                   "DopisanieRezerwacji", "LogoutFirma", "LoginFirma",
                                                   "UsuniecieRezerwacji", "LogoutFirma"}));
    // Call 0 is the login, so index 1 is the first offer, keyed by order 101 and naming duty 15
    // and patient 7.
    EXPECT_EQ(fake_.Wywolania()[1].Koperta.at("nowe_rezerwacje"),
              FakeJson({{"101", {{"kluczdyzuru", "15"}, {"ident", "7"}, {"poczatek", DateTimeToIsoUtc("+", ":", kiedy)}}}}));

    // A caller's client that is logged in is used as it is: one login for two
    // operations, and it stays the caller's.
    const std::size_t przed = fake_.Wywolania().size();
    SrodowiskoTele s;
    s.Tls.CaFile = ca_.CaFile();
    UstawieniaTele u;
    u.Host = "127.0.0.1";
    u.Port = fake_.Port();
    // Made by the test without credentials; the first operation below logs it in with the agent's.
    TdmTeleClient wspolny(u, s);
    agent->dmTeleClient = &wspolny;
    fake_.Dodaj("UsuniecieRezerwacji", {{"wykaz_rezerwacji", {{"101", {{"poprawnosc", "T"}}}}}});
    FakeJson dyzury = {{"d1", {{"x", "1"}}}};
    EXPECT_TRUE(agent->UsunRezerwacje(101, 812, kiedy));
    EXPECT_TRUE(agent->AktualizacjaDyzurow(dyzury));
    EXPECT_EQ(agent->dmTeleClient, &wspolny);
    // LoginFirma appears once for two operations and LogoutFirma not at all, because ending the
    // session is left to the client's owner.
    EXPECT_EQ(Funkcje(przed), (std::vector<std::string>{"LoginFirma", "UsuniecieRezerwacji", "AktualizacjaDyzurow"}));
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

TEST_F(KontaPacjentow, LoginCompletesTheContactDataAndDeclarationsAreListed)
{
    // Besides the login this carries a mail address, a phone number and a portal key, none of
    // which patient 50 has on file yet.
    const FakeJson wejscie = {{"logowanie", "T"}, {"login", Kod(50)}, {"haslo", Starsze(50)},
                              {"mail", "jan@example.pl"}, {"adrtelefon", "601234567"}, {"kluczpacjenta", "4321"}};
    // Unlike a plain verification, this reply also gives the surname and first name; the contact
    // data is stored but not sent back.
    EXPECT_EQ(agent_->LogowanieDoPrzychodni(wejscie),
              FakeJson({{"poprawnosc", "T"}, {"opis_dzialania", "Zweryfikowano pacjenta w przychodni"},
                        {"domyslne_haslo", "T"}, {"nazwisko", "Kowal"}, {"imie", "Jan"}, {"login", Kod(50)},
                        {"haslo", Starsze(50)}, {"ident", "50"}}));
    EXPECT_EQ(Rows(db_.Db(), "SELECT TELEKLUCZ, ADRMAIL FROM PACJENCI WHERE KLUCZ = 50"),
              std::vector<std::string>{"4321|jan@example.pl"});
    // The same phone again adds no second row.
    agent_->LogowanieDoPrzychodni(wejscie);
    EXPECT_EQ(Rows(db_.Db(), "SELECT TELEFON, UTWORZYL FROM TELEFONY WHERE DOTYCZY = 50"),
              std::vector<std::string>{"601234567|-50"});
    EXPECT_EQ(agent_->LogowanieDoPrzychodni({{"login", Kod(50)}}), Blad("Brak loginu/hasła"));

    // Person 9 is the OPIEKUN of the declarations below, and the surname is expected in the
    // listing.
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (9, 'Zdrowa', 'Ola')");
    // Active lists of a doctor and a nurse; a list that ended and one that starts tomorrow are not.
    Exec("INSERT INTO DEKLARACJENFZ (NUMER, WERSJA, PACJENT, LISTA, OPIEKUN, POCZATEK, KONIEC) VALUES "
         "(1, 1, 50, 'L', 9, '2026-01-01', NULL)");
    // An end date of 2027-01-01 still counts as active on the clock's 2026-12-28.
    Exec("INSERT INTO DEKLARACJENFZ (NUMER, WERSJA, PACJENT, LISTA, OPIEKUN, POCZATEK, KONIEC) VALUES "
         "(2, 1, 50, 'S', 9, '2026-02-01', '2027-01-01')");
    // KONIEC is 2026-12-29, one day after the clock's date, and this declaration is not in the
    // expected list.
    Exec("INSERT INTO DEKLARACJENFZ (NUMER, WERSJA, PACJENT, LISTA, OPIEKUN, POCZATEK, KONIEC) VALUES "
         "(3, 1, 50, 'P', 9, '2025-01-01', '2026-12-29')");
    Exec("INSERT INTO DEKLARACJENFZ (NUMER, WERSJA, PACJENT, LISTA, OPIEKUN, POCZATEK, KONIEC) VALUES "
         "(4, 1, 50, 'O', 9, '2026-12-29', NULL)");
    const FakeJson d = agent_->DeklaracjePacjenta({{"logowanie", "T"}, {"login", Kod(50)}, {"haslo", Starsze(50)},
                                                   {"ident", "50"}});
    // Stops the test on a refusal, which would have no deklaracje member for the loop to read.
    ASSERT_EQ(d.value("poprawnosc", ""), "T") << d.dump();
    EXPECT_EQ(d.at("opis_dzialania"), "Deklaracje pobrano");
    std::vector<std::string> listy;
    // Each declaration is keyed by its number and flattened to number, list code, list name and
    // surname, for example 1:L:Lekarz:Zdrowa.
    for (const auto& [numer, dekl] : d.at("deklaracje").items())
        listy.push_back(numer + ":" + dekl.at("lista").get<std::string>() + ":" + dekl.at("nazwa_listy").get<std::string>() +
                        ":" + dekl.at("nazwisko").get<std::string>());
    EXPECT_EQ(listy, (std::vector<std::string>{"1:L:Lekarz:Zdrowa", "2:S:Medycyna szkolna:Zdrowa"}));
    // The login is valid, but ident names patient 51: a patient signed in as 50 must not read
    // another's declarations.
    EXPECT_EQ(agent_->DeklaracjePacjenta({{"logowanie", "T"}, {"login", Kod(50)}, {"haslo", Starsze(50)},
                                          {"ident", "51"}}),
              Blad("Błedne dane pacjenta"));
}

} // namespace
